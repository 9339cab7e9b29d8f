#pragma once
// KOrvanChosPetDlg: the pet choice window (dialog kind 1042). The code that
// starts a pet function sets the window's function type (SetFunctionType)
// and shows it; the player picks one of his pets in four lines and
// confirms with OK, which checks the pet and the function's item and sends
// the function's request, opens the next window or asks in a box.
//
// Function types: 0 learn pet skills at an NPC (82/10 code 4), 1 no action,
// 2 release (box 62), 3 and 4 an item of function kind 66 or 67 used on the
// pet (boxes 57 and 58, then 82/14 or 82/15), 5 a skill book (the pet skill
// window), 6 a pet into a player trade, 7 the pet potential window, 8 a
// level item (82/24), 9 a contract stone (82/34), 10 the soul pact at an
// NPC, 11 a fusion item (82/35); 12 is none.
//
// The chosen pet is kept by its pet id as well: the box answers and every
// request act on that id, and a pet that went meanwhile is logged and left
// alone.
//
// Children by position: those of KOrvanPetListDlgBase, child 2 the OK
// button.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "pets/KOrvanPetListDlgBase.h"

struct SITEMATTR;

class KOrvanChosPetDlg : public KOrvanPetListDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChosPetDlg)
public:
    static constexpr uint16_t kKind = 1042;
    static constexpr int32_t kNoFunction = 12;
    static constexpr int32_t kOKParam = 2001;
    static constexpr int32_t kCancelParam = 2002;
    enum EFunctionType : int32_t {
        EPFT_PetTrade_SkillLearn = 0,
        EPFT_PetTrade_Evolution = 1,
        EPFT_PetTrade_Release = 2,
        EPFT_ItemFunc66 = 3,
        EPFT_ItemFunc67 = 4,
        EPFT_SkillBook = 5,
        EPFT_P2PTrade = 6,
        EPFT_Potential = 7,
        EPFT_LevelItem = 8,
        EPFT_ContractStone = 9,
        EPFT_SoulPact = 10,
        EPFT_FuseItem = 11,
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Over the cached picture and under the children: the title, the two
    // information lines and, with debug texts on, the type and the choice.
    void RenderOverCache(const KPoint& at, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void OnOK() override;

    static KOrvanChosPetDlg* Find();
    // Types above 11 are ignored; otherwise stored, then RefreshUI.
    void SetFunctionType(int32_t type);
    void UpdatePetListData() override;
    void UpdateRenderString() override;
    void UpdateAllBtnState() override;
    uint64_t ChosenPetID() const { return m_qwSelectedPetID; }
    // The answer of boxes 57 and 58 (Yes: 82/14 or 82/15 for the chosen pet
    // and the backpack's pending item); 57 hides the window either way.
    static void ItemUseAnswer(uint16_t code, bool yes);
    // The answer of box 62: Yes releases the chosen pet (a pet in an active
    // soul pact: message 13892 instead); No, and after 13892, back to the
    // NPC's function view while the player talks.
    static void ReleaseAnswer(bool yes);

    KButtonBase* m_pOKBtn = nullptr;
    KBasicString m_strInfo1;
    KBasicString m_strInfo2;
    int32_t m_nFunctionType = kNoFunction;

protected:
    void OnListAction() override { OnOK(); }

private:
    // The backpack's pending item and its record, when there are both.
    const SITEMATTR* PendingItem(uint32_t* itemId, uint8_t* slot) const;
    void ShowAgain();
};
