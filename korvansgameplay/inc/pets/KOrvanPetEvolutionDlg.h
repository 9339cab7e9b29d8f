#pragma once
// KOrvanPetEvolutionDlg: the pet evolution window (dialog kind 1046), opened
// by the NPC's pet services (their evolution line) while
// ENABLENEWPETEVOLUTION is off. It lists the player's pets whose kind has an
// evolution record, shows for the chosen one line by line whether it meets
// the record's requirements, takes up to two evolution stones from the
// backpack (item classes 215 and 216; the second only for a record with an
// evolution item value) and its evolve button opens the pet test window
// (1047) as the lock dialog with the pet and the stones; the test sends the
// request.
//
// Every entry keeps its pet's id: the requirement lines, the button rule,
// the second-stone check and the test window find the pet by that id, so a
// list with pets that cannot evolve (no entry) never mixes entries and
// pets. Stone slots keep the full backpack index.
//
// KOrvanPetEvolutionList: the four rows and the scroll bar. KOrvanPetEvolutionState:
// the requirement lines (a text box and its scroll bar).
//
// Children by position: 0 and 1 the stones' item-mall guide buttons, 2 and
// 3 buttons enabled with the evolve button (3 also guards Escape), 4 the
// evolve button, 5-13 unused, 14 the list, 15 the lines, 16 and 17 the
// stone pictures.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "pets/PetItemSlot.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanTriggerTipWindow;
class KRichEditorBase;
class KScrollBarBase;
class KTextButton;
struct SPetAttrInfo;
struct SPetEvoData;

// One row of the evolution list.
struct SPetEvolutionEntry {
    uint64_t qwPetID = 0;
    KBasicString strName;
    float fQuality = 0.0f;
    KBasicString strSummary;
    KBasicString strState;
    KBasicString strLevel;
    KBasicString strFamiliar;
    KBasicString strMoney;
    KBasicString strExp;
    KBasicString strStoneRange;
    KBasicString strSuccessRate;
    int32_t nMoney = 0;
};

class KOrvanPetEvolutionList : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionList)
public:
    static constexpr int32_t kRows = 4;
    static constexpr uint16_t kRowCommand = 21;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void UpdatePetEvolutionList(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries);

    KTextButton* m_apRow[kRows] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nFirst = 0;
    int32_t m_nSelected = -1;
};

class KOrvanPetEvolutionState : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionState)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    void ClearPetEvolutionState();
    void AddPetEvolutionState(const KBasicString& text, const KColor& colour);

    KRichEditorBase* m_pText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nRowsOff = 4;  // lines less than this scroll not
    std::vector<KBasicString> m_vecLines;  // the lines shown
};

class KOrvanPetEvolutionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionDlg)
public:
    static constexpr uint16_t kKind = 1046;
    static constexpr uint16_t kFirstStoneClass = 215;
    static constexpr uint16_t kSecondStoneClass = 216;
    static constexpr int32_t kEvolveParam = 2461;
    static constexpr int32_t kCloseParam = 2462;
    static constexpr int32_t kFirstSlotSubId = 16;
    static constexpr int32_t kSecondSlotSubId = 17;
    static constexpr int32_t kMoneyRightX = 273;
    static constexpr int32_t kNeedMoneyY = 428;
    static constexpr int32_t kOwnMoneyY = 453;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    void OnCancel() override;

    static KOrvanPetEvolutionDlg* Find();
    void SetTitle(const KBasicString& text) { m_strTitle = text; }
    void RefreshUI();
    void UpdatePetEvolutionState();
    void UpdateRenderString();
    void UpdateStoneIcon();
    void UpdateTriggerTip();
    void CleanStoneData();
    void UpdateBtnState(int32_t entry);
    void OnPetEvolution();
    // Selecting a list entry (the row's value).
    void SelectEntry(int32_t entry);
    // Puts a backpack item into a stone slot (the drop's steps): false when
    // refused.
    bool PutStone(int32_t subId, uint32_t itemId, int32_t index);

    // The entry's pet, found by its id; null for no entry or a pet gone.
    SPetAttrInfo* EntryPet(int32_t entry) const;
    const SPetEvoData* EntryRecord(int32_t entry) const;
    // Whether a pet meets every requirement of its record.
    static bool Ready(const SPetAttrInfo& pet, const SPetEvoData& record, int64_t gold);
    // The stone range's lower bound: -20 without a first stone, else its
    // argument 0 / 10 (toward zero).
    static int32_t StoneRangeLow(uint32_t firstStone);
    // The success rate (PETEVOLUTIONRATE x 5, + 10 with a second stone).
    static double SuccessRate(float rate, bool secondStone);
    // The entries of the player's pets whose kind has an evolution record,
    // in list order, with the stones' lines (0: no stone).
    static void BuildEntries(uint32_t firstStone, uint32_t secondStone,
                             std::vector<std::unique_ptr<SPetEvolutionEntry>>& out);
    // Whether each stone put in is still at its backpack place; a line
    // naming the window for the first that is not.
    static bool StonesStillThere(const SPetItemSlot& first, const SPetItemSlot& second, const char16_t* window);
    // The entry of a pet id, or -1.
    static int32_t EntryOf(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries, uint64_t petId);

    KOrvanTriggerTipWindow* m_apGuide[2] = {};
    KButtonBase* m_pButton2 = nullptr;
    KButtonBase* m_pButton3 = nullptr;
    KButtonBase* m_pEvolveBtn = nullptr;
    KOrvanPetEvolutionList* m_pList = nullptr;
    KOrvanPetEvolutionState* m_pState = nullptr;
    KItemPicture* m_apStonePic[2] = {};
    KBasicString m_strTitle;
    KBasicString m_strNeedMoney;
    KBasicString m_strOwnMoney;
    std::vector<std::unique_ptr<SPetEvolutionEntry>> m_vecEntry;
    SPetItemSlot m_oOriginAssureValueStone;
    SPetItemSlot m_oDevineBeastStone;
    int32_t m_nSelected = -1;  // the selected entry
};
