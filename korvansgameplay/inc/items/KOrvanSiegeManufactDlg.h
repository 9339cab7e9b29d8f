#pragma once
// The siege manufacture window (dialog 808): guild members make siege items
// from the formulas of CSiegeManufactureManager.
//
// Each siege type is opened by a guild skill; the combo lists the types the
// player's guild skills allow, the formula list shows up to 11 of the type's
// formulas the skill's level reaches (grey when a material is short), then
// the materials with held and needed counts, the main product and its
// description, and the repeat count. A run fills the time bar for one
// second per repetition, then sends one 48/7; the server's answer
// (KPlayerBase::S2CSiegeManufact) calls ExecuteAutoProcess, which starts the
// next repetition or ends the run. Escape interrupts.
//
// It shares its children, pictures, formula rows, count buttons, tips and
// drawing with the item manufacture window (items/KOrvanManufactDlgBase.h)
// and the repeat rules (crafting/ManufactRepeat.h); its operations are
// defined with the item area (items/KOrvanSiegeManufactDlg.cpp).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "items/KOrvanManufactDlgBase.h"

class KButtonBase;
class KComboBox;
class KPictureBase;
struct SSiegeManufactData;
struct SPLAYERITEM;

class KOrvanSiegeManufactDlg : public KOrvanManufactDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSiegeManufactDlg)
public:
    static constexpr uint16_t kKind = 808;
    static constexpr int32_t kViewRows = 11;
    static constexpr int32_t kChildren = 44;
    static constexpr int32_t kMaxTypesShown = 5;
    // Where the cached picture holds the product board.
    static constexpr int32_t kProductBoardX = 237, kProductBoardY = 155;

    struct SLuckyStone {
        uint16_t wOccurrence = 0;  // which of the backpack slots holding the item
        uint32_t unItemID = 0;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnCancel() override;

    // ---- opening ----
    void UpdateManufactType(int32_t eManufactType);
    void SetLifeSkillFlag(int32_t flag) { m_eLifeSkillFlag = uint8_t(flag); }
    void UpdateManufactUI();
    void ItemManufactByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);

    // ---- refreshes ----
    void UpdateCombo(int32_t selectFirst);
    // The 1-based siege type of a guild skill, 5 when no type has it.
    int32_t TransSkillIDToCountryWarItemType(uint16_t skillId) const;
    void UpdateLifeSkillLev(int32_t siegeType);
    // Up to 11 rows; a formula whose product the item table does not know
    // leaves its row hidden and the rows after it keep their formulas.
    void UpdateBtnFormulaList() override;
    void ChooseFormulaBtn(int32_t shownIndex);
    // Every material held in its count (no level rule: the skill decides).
    bool IsStuffEnough(int32_t formulaIndex) const;
    // An unknown material is skipped with a log line; the others show.
    void UpdatePicMaterial() override;
    // The sub product is kept for its tip only (no icon).
    void UpdatePicSubProduct() override;
    void UpdatePicLuckyStone() override;
    // The title T(14370), the product board and description, the count.
    void UpdateRenderString() override;
    void UpdateFixRenderString() override;
    // Agree only while the materials are paid; the run and first buttons normal.
    void UpdateBtnState() override;
    void ShowHelpItemPath(int32_t kind);
    void ClearFlowPath();
    void ClearFormula();
    void ClearAllData() override;

    // ---- the run ----
    void OnAgree();
    void OnProcessTimesPlusCallBack();
    void OnProcessTimesMinusCallBack();
    void OnProcessTimesMaxCallBack();
    void ResetTimeBar();
    void SendManufactBDL();
    void ExecuteAutoProcess(int32_t bIsInterupt) override;

    // The guild skill of the selected siege type (0 when none is shown).
    uint16_t SelectedSkill() const;
    // The formulas of the selected type the player's skill level reaches; -1 none.
    int32_t FormulaCount() const override;
    const SSiegeManufactData* FormulaAt(int32_t index) const;
    const SSiegeManufactData* CurrentFormula() const;
    const KBasicString& CountText() const { return m_astrText[13]; }

    // Children by position (4-37 and 38-41 are the base's: the formula
    // buttons, scroll bar, materials, paths, the arrow (the connector), help
    // path, the main product with its caption and text (the description),
    // the sub product and its text, the lucky stone; the count buttons and
    // the time bar).
    KButtonBase* m_pFirstButton = nullptr;                 // 0
    KButtonBase* m_pAgreeButton = nullptr;                 // 1
    KButtonBase* m_pRunButton = nullptr;                   // 2
    KComboBox* m_pCombo = nullptr;                         // 3
    KPictureBase* m_pProductBoard = nullptr;               // 42
    KPictureBase* m_pSlotFrame = nullptr;                  // 43

    uint8_t m_eManufactType = 0;
    uint8_t m_eLifeSkillFlag = 0;
    uint8_t m_bySiegeType = 1;
    SLuckyStone m_oLuckyStone;
    int32_t m_abHelpPathHidden[2] = {1, 1};
    // Set while the repetition's 48/7 waits for its answer: one request per bar.
    int32_t m_bRequestOut = 0;
    // 1-12: the fixed texts; 13: the repeat count "count/max".
    KBasicString m_astrText[14];
    KBasicString m_strMaterialTitle;
    std::vector<uint16_t> m_vecShownSkill;   // the combo's entries
    std::vector<int32_t> m_vecTypeStringID;  // per siege type (1-based)
    std::vector<uint16_t> m_vecTypeSkillID;  // per siege type (1-based)

protected:
    void BindChildren() override;
    void PrepareChildren() override;
    // Shown: the combo, list, pictures, texts and buttons of the guild's
    // types.
    void AfterShowWindow(int32_t shown) override;
    bool FormulaMainProduct(uint32_t& id) const override;
    // The list waits for a type the guild's skills open.
    bool ListsFormulas() const override;
    int HeldLuckyStoneTip(KFormattedTextData** data) override;
    void ReleaseLuckyStone(const SDragData& data) override;
    // Logged and skipped.
    void OnUnknownItem(const char16_t* what, uint32_t id) override;
    // The title, the product board at its fixed place, the count's caption
    // and the count, the slot frames around the chosen main product and the
    // shown materials, the line under the product and the materials'
    // heading, under the children.
    void DrawTexts(KRenderInterface& renderer, const KColor& white) override;
};
