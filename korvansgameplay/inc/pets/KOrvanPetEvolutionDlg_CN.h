#pragma once
// The evolution windows of the ENABLENEWPETEVOLUTION flow:
//
// KOrvanPetEvolutionDlg_CN (1052): the pet list and the requirement lines of
// the evolution window without stones (the stone range always -20 to 20,
// the success rate without a stone bonus); its evolve button hands the
// chosen pet to the type window and shows it.
//
// KOrvanPetEvolutionTypeDlg_CN (1053): the evolution type (combo entries 0-3
// send the type codes 1, 3, 2 and 4), the four predicted attributes
// (physical attack and defence, magic attack and defence: "now → low ~ high",
// the separator " ~ " in the English regions and "～" elsewhere), the success
// rate, the two stones (drag and drop, or the auto-put widgets with
// ENABLEAUTOPUTIBITEM), and the evolve button that sends 82/12 with the type
// code. It keeps the four current values and the type code for the result.
//
// KOrvanPetResultDlg_CN (1054): the evolution report the server's 82/13
// writes into its text box.
//
// Each window keeps the chosen pet by its id: a pet gone sends nothing,
// closes the window and logs a line. Stone slots keep the full backpack
// index.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "pets/KOrvanPetEvolutionDlg.h"
#include "pets/PetItemSlot.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KComboBox;
class KOrvanAutoPutItem;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanPetEvolutionList_CN : public KOrvanPetEvolutionList {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionList_CN)
public:
    void class_PropertiesSetup() override;

protected:
    void SelectInWindow(int32_t entry) override;
    const std::vector<std::unique_ptr<SPetEvolutionEntry>>* WindowEntries() const override;
};

class KOrvanPetEvolutionState_CN : public KOrvanPetEvolutionState {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionState_CN)
public:
    KOrvanPetEvolutionState_CN() { m_nRowsOff = 7; }
    void class_PropertiesSetup() override;
};

class KOrvanPetEvolutionStateType : public KOrvanPetEvolutionState {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionStateType)
public:
    KOrvanPetEvolutionStateType() { m_nRowsOff = 6; }
    void class_PropertiesSetup() override;
};

class KOrvanPetEvolutionDlg_CN : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionDlg_CN)
public:
    static constexpr uint16_t kKind = 1052;
    static constexpr int32_t kEvolveParam = 2521;
    static constexpr int32_t kCloseParam = 2522;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The entries go before the dialog base's own teardown, so a window
    // destroyed ahead of its deletion holds no pet entries.
    void Destroy() override;
    void InitWindow() override;
    // The cache: the title and the two money lines as the evolution window
    // draws them.
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    static KOrvanPetEvolutionDlg_CN* Find();
    void RefreshUI();
    void SetTitle(const KBasicString& text) { m_strTitle = text; }
    void UpdatePetEvolutionState();
    void UpdateRenderString();
    void UpdateBtnState(int32_t entry);
    void SelectEntry(int32_t entry);
    void OnPetEvolution();
    SPetAttrInfo* EntryPet(int32_t entry) const;

    KButtonBase* m_pButton0 = nullptr;
    KButtonBase* m_pButton1 = nullptr;
    KButtonBase* m_pEvolveBtn = nullptr;
    KOrvanPetEvolutionList_CN* m_pList = nullptr;
    KOrvanPetEvolutionState_CN* m_pState = nullptr;
    KBasicString m_strTitle;
    KBasicString m_strNeedMoney;
    KBasicString m_strOwnMoney;
    std::vector<std::unique_ptr<SPetEvolutionEntry>> m_vecEntry;
    int32_t m_nSelected = -1;
};

class KOrvanPetEvolutionTypeDlg_CN : public KOrvanPetStoneDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetEvolutionTypeDlg_CN)
public:
    static constexpr uint16_t kKind = 1053;
    static constexpr int32_t kEvolveParam = 2531;
    static constexpr int32_t kCloseParam = 2532;
    static constexpr int32_t kFirstSlotSubId = 12;
    static constexpr int32_t kSecondSlotSubId = 13;
    static constexpr uint32_t kComboCommand = 5;
    static constexpr uint32_t kAutoPutCommand = 7;

    KOrvanPetEvolutionTypeDlg_CN() : KOrvanPetStoneDlgBase(kFirstSlotSubId, kSecondSlotSubId) {}
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    static KOrvanPetEvolutionTypeDlg_CN* Find();
    // The chosen pet, handed over by the evolution window.
    void SetPet(uint64_t petId) { m_qwPetID = petId; }
    SPetAttrInfo* ChosenPet() const;
    // The type code of a combo entry: 0-3 give 1, 3, 2, 4; another entry 0.
    static int32_t TypeCode(int32_t entry);
    // One prediction line: the label, the current value, the low and the
    // high predicted values.
    static KBasicString PredictionLine(const KBasicString& label, float now, double low, double high, bool english);
    // The current value of an attribute: v + s x v / 10 x 0.2 + f x c / 100.
    static float CurrentValue(float value, int32_t step, int32_t feed, float cap);
    void UpdatePetEvolutionTypeState(int32_t entry);
    void UpdatePetEvolutionState();
    void UpdateRenderString();
    void UpdateStoneIcon() override;
    void UpdateBtnState();
    void RefreshUI() override;
    void TakeAutoPutStones();
    void OnPetEvolution() override;
    void OnLeave();
    int32_t ComboEntry() const;

    KButtonBase* m_pButton2 = nullptr;
    KButtonBase* m_pButton3 = nullptr;
    KButtonBase* m_pEvolveBtn = nullptr;
    KComboBox* m_pCombo = nullptr;
    KWindowBase* m_apAutoHidden[2] = {};
    KOrvanPetEvolutionStateType* m_pState = nullptr;
    KWindowBase* m_pRateLabel = nullptr;
    KOrvanAutoPutItem* m_apAutoPut[2] = {};
    float m_afCurrent[4] = {};
    KBasicString m_astrLine[6];  // header 1, two lines, header 2, two lines
    uint64_t m_qwPetID = 0;
    int32_t m_nEvoType = 0;

protected:
    // Not while the auto-put widgets take the stones (ENABLEAUTOPUTIBITEM).
    bool StonesByHand() const override;
    bool StonePetChosen() const override { return ChosenPet() != nullptr; }
    const SPetEvoData* StonePetRecord() const override;
};

class KOrvanPetResultDlg_CN : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetResultDlg_CN)
public:
    static constexpr uint16_t kKind = 1054;
    static constexpr int32_t kCloseParam = 2541;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void OnExit() { ShowWindow(eShow_Hide, 0); }
    // The scroll range for a number of lines and the bar's visible span.
    static int32_t ScrollRange(int32_t lines, int32_t span);

    KButtonBase* m_pCloseBtn = nullptr;
    KRichEditorBase* m_pText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
};
