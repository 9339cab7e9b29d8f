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
// Children by position: 0 unused, 1 cancel, 2 OK, 3 unused, 4 the count
// label, 5-8 the pet lines (command word "ItemManufact"), 9 the scroll bar.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KScrollBarBase;
class KTextButton;
struct SPetAttrInfo;
struct SITEMATTR;

class KOrvanChosPetDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChosPetDlg)
public:
    static constexpr uint16_t kKind = 1042;
    static constexpr int32_t kLines = 4;
    static constexpr int32_t kNoFunction = 12;
    static constexpr uint16_t kLineCommand = 6;  // "ItemManufact"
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
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void OnOK() override;

    static KOrvanChosPetDlg* Find();
    // Types above 11 are ignored; otherwise stored, then RefreshUI.
    void SetFunctionType(int32_t type);
    void RefreshUI();
    void UpdatePetListData();
    void UpdateRenderString();
    void UpdateAllBtnState();
    // The selection: the pet at a list index (kept by its id).
    void SelectPet(int32_t index);
    // The chosen pet: the kept id resolved in the player's list; null when
    // none is chosen or it went.
    SPetAttrInfo* SelectedPet();
    uint64_t ChosenPetID() const { return m_qwSelectedPetID; }
    // The answer of boxes 57 and 58 (Yes: 82/14 or 82/15 for the chosen pet
    // and the backpack's pending item); 57 hides the window either way.
    static void ItemUseAnswer(uint16_t code, bool yes);
    // The answer of box 62: Yes releases the chosen pet (a pet in an active
    // soul pact: message 13892 instead); No, and after 13892, back to the
    // NPC's function view while the player talks.
    static void ReleaseAnswer(bool yes);

    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pOKBtn = nullptr;
    KButtonBase* m_pCancelBtn = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nTopIndex = 0;
    KWindowBase* m_pFourthChild = nullptr;
    KWindowBase* m_pCountLabel = nullptr;
    KTextButton* m_apLine[kLines] = {};
    KBasicString m_strTitle;
    KBasicString m_strInfo1;
    KBasicString m_strInfo2;
    int32_t m_nSelectedIndex = -1;
    uint64_t m_qwSelectedPetID = 0;
    int32_t m_nFunctionType = kNoFunction;

private:
    // The backpack's pending item and its record, when there are both.
    const SITEMATTR* PendingItem(uint32_t* itemId, uint8_t* slot) const;
    void ShowAgain();
};
