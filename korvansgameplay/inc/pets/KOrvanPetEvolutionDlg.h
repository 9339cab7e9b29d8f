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
#include "pets/KOrvanPetStoneDlgBase.h"
#include "pets/PetItemSlot.h"
#include "ui/KDialogBase.h"

class KButtonBase;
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

protected:
    // The evolution window the list belongs to (found by its kind): a row's
    // click selects its entry there, and a scroll shows that window's
    // entries. Null entries without the window.
    virtual void SelectInWindow(int32_t entry);
    virtual const std::vector<std::unique_ptr<SPetEvolutionEntry>>* WindowEntries() const;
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

class KOrvanPetEvolutionDlg : public KOrvanPetStoneDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionDlg)
public:
    static constexpr uint16_t kKind = 1046;
    static constexpr int32_t kEvolveParam = 2461;
    static constexpr int32_t kCloseParam = 2462;
    static constexpr int32_t kFirstSlotSubId = 16;
    static constexpr int32_t kSecondSlotSubId = 17;
    static constexpr int32_t kMoneyRightX = 273;
    static constexpr int32_t kNeedMoneyY = 428;
    static constexpr int32_t kOwnMoneyY = 453;

    KOrvanPetEvolutionDlg() : KOrvanPetStoneDlgBase(kFirstSlotSubId, kSecondSlotSubId) {}
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    // Lets go of the entries, then the dialog base's Destroy.
    void Destroy() override;
    // The cache: over the back picture the title and the two money lines,
    // then the children.
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    static KOrvanPetEvolutionDlg* Find();
    void SetTitle(const KBasicString& text) { m_strTitle = text; }
    void RefreshUI() override;
    void UpdatePetEvolutionState();
    void UpdateRenderString();
    void UpdateStoneIcon() override;
    void UpdateBtnState(int32_t entry);
    void OnPetEvolution() override;
    // Selecting a list entry (the row's value).
    void SelectEntry(int32_t entry);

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
    // The interface string table's text of an id and the string table's
    // (empty without their managers); a game message of the string table.
    static KBasicString UIText(uint32_t id);
    static KBasicString GameText(uint32_t id);
    static void Message(int32_t id);
    // The state lines of the chosen entry (summary, state, level, familiar,
    // money, experience, stone range, success rate) in white at `alpha`,
    // and its money into `needMoney`; the lines are cleared first, and stay
    // empty without a chosen entry.
    static void ShowEntryState(KOrvanPetEvolutionState* state,
                               const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries, int32_t chosen,
                               uint8_t alpha, KBasicString& needMoney);
    static int32_t EntryOf(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries, uint64_t petId);
    // The pet of an entry, found by its id; null for no entry or a pet gone.
    static SPetAttrInfo* PetOfEntry(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries, int32_t entry);
    // The entries built again (BuildEntries) with the chosen entry following
    // its pet: answers its new entry, -1 once it went (with a warning line
    // naming `window` when one is given); the list then shows the entries
    // with that choice.
    static int32_t RebuildEntries(uint32_t firstStone, uint32_t secondStone,
                                  std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries, int32_t chosen,
                                  KOrvanPetEvolutionList* list, const char16_t* window);
    // A list shown afresh: nothing chosen, from its first row.
    static void ResetList(KOrvanPetEvolutionList* list, int32_t& chosen);
    // The backpack shown beside an evolution window, or hidden with its drag
    // counts cleared.
    static void ShowBackpackBeside(bool shown);
    // The title and the two money lines (needed, owned; right-aligned) of an
    // evolution window, drawn into its cache in the window's own
    // coordinates, at the window's alpha.
    static void DrawTexts(KWindowBase* window, const KBasicString& title, const KBasicString& needMoney,
                          const KBasicString& ownMoney);

    KButtonBase* m_pButton2 = nullptr;
    KButtonBase* m_pButton3 = nullptr;
    KButtonBase* m_pEvolveBtn = nullptr;
    KOrvanPetEvolutionList* m_pList = nullptr;
    KOrvanPetEvolutionState* m_pState = nullptr;
    KBasicString m_strTitle;
    KBasicString m_strNeedMoney;
    KBasicString m_strOwnMoney;
    std::vector<std::unique_ptr<SPetEvolutionEntry>> m_vecEntry;
    int32_t m_nSelected = -1;  // the selected entry

protected:
    bool StonePetChosen() const override { return m_nSelected >= 0; }
    const SPetEvoData* StonePetRecord() const override { return EntryRecord(m_nSelected); }
};
