#pragma once
// The manufacture window (dialog 773) and its automatic runs.
//
// It opens beside the backpack at an NPC's manufacture functions (13-15
// smithing skills, type 1; 16-20 life skills, type 2) or after the server
// unblocks the talent manufacture (type 3). The player picks a level (or a
// talent) in the combo, a formula among the twelve formula buttons, sees
// the materials with how many the backpack holds, the products and the
// count of repetitions, and starts a run: each repetition fills the time
// bar for one second, then sends one 48/1 request; the server's answer
// (KPlayerBase::S2CItemManufact) calls ExecuteAutoProcess, which starts the
// next repetition or ends the run. Escape or the stop button interrupts.
//
// The window reads the backpack, the item table and the player, so it lives
// in the item area (items/KOrvanItemManufactDlg*.cpp); what it shares with
// the siege manufacture window is items/KOrvanManufactDlgBase.h, and
// docs/crafting.md tells its rules.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "items/KOrvanManufactDlgBase.h"

class KButtonBase;
class KComboBox;
class KOrvanAutoPutItem;
class KPictureBase;
struct SItemManufactData;
struct SPLAYERITEM;

class KOrvanItemManufactDlg : public KOrvanManufactDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemManufactDlg)
public:
    static const uint16_t kKind;  // eDialog_ItemManufactDlg, defined in its source
    static constexpr int32_t kChildren = 49;
    static constexpr int32_t kMaxShownTimes = 99;
    // The highest life-skill level the combo offers: the feature switch
    // MAXPLAYERLIFESKILLLEV, held to the 8-bit level the requests carry.
    static int32_t MaxLifeSkillLev();
    // The item-mall guide button's command and its guide kind at start.
    static constexpr uint16_t kGuideCommand = 58;
    static constexpr int32_t kGuideKind = 6;
    // Where the life-skill icon is drawn, whatever the layout's place.
    static constexpr int32_t kLifeSkillIconX = 237, kLifeSkillIconY = 155;

    struct SLuckyStone {
        uint8_t byBackPackIndex = 0;
        uint32_t unItemID = 0;
    };
    // The material and path positions of one material count.
    struct SFlowPathPic {
        KBasicString strName;
        int32_t nX = 0, nY = 0;
    };
    struct SManufactFlowPath {
        int32_t nCount = 0;
        int32_t anMaterialX[kMaterials] = {};
        int32_t nMaterialY = 98;
        std::vector<SFlowPathPic> vecPath;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    // The manufacture button (a KOKButton) starts a run.
    void OnOK() override { OnAgree(); }
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnCancel() override;

    // ---- opening ----
    void SetManufactInfo(int32_t eManufactType);
    void UpdateLifeSkillFlag(int32_t eLifeSkillFlag);
    void UpdateManufactUI();
    void ItemManufactByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);

    // ---- refreshes ----
    void UpdateCombo(int32_t selectFirst);
    void UpdateLifeSkillLev(int32_t level);
    void UpdateBtnFormulaList() override;
    void ChooseFormulaBtn(int32_t shownIndex);
    bool IsStuffEnough(int32_t formulaIndex) const;
    void UpdatePicMaterial() override;
    void UpdatePicSubProduct() override;
    void UpdatePicLuckyStone() override;
    void UpdateRenderString() override;
    void UpdateFixRenderString() override;
    void UpdateBtnState() override;
    void UpdateAutoPutItem();
    void UpdateTriggerTip();
    void ShowHelpItemPath(int32_t kind);
    void ClearFlowPath();
    void ClearFormula();
    void ClearAllData() override;
    // The diagnostic of a level (or talent entry) the choice refuses.
    void RefuseLifeSkillLev(int32_t level);

    // ---- the run ----
    void OnAgree();
    int32_t CheckAutoPutItem();
    void ResetTimeBar();
    void SendManufactBDL();
    void ExecuteAutoProcess(int32_t bIsInterupt) override;

    // The formula count of the current type, group and level (type 3: the
    // chosen talent's value); -1 when there is none.
    int32_t FormulaCount() const override;
    const SItemManufactData* CurrentFormula() const;
    const SManufactFlowPath* FlowPath(int32_t count) const;
    const KBasicString& CountText() const { return m_strCount; }

    // Children by position (5-38 and 40-43 are the base's: the formula
    // buttons, scroll bar, materials, paths, arrow, help path, products and
    // lucky stone; the count buttons and the time bar).
    KButtonBase* m_pGuideButton = nullptr;                  // 0
    KButtonBase* m_pButton1 = nullptr;                      // 1
    KButtonBase* m_pAgreeButton = nullptr;                  // 2
    KButtonBase* m_pStopButton = nullptr;                   // 3
    KComboBox* m_pCombo = nullptr;                          // 4
    KPictureBase* m_pLuckyOverlay = nullptr;                 // 39
    KPictureBase* m_pLifeSkillIcon = nullptr;                // 44
    KPictureBase* m_pSlotFrame = nullptr;                    // 45
    KWindowBase* m_pTitleLabel = nullptr;                   // 46
    KWindowBase* m_pKindLabel = nullptr;                    // 47
    KOrvanAutoPutItem* m_pAutoPut = nullptr;                // 48

    int32_t m_eManufactType = 4;
    int32_t m_eLifeSkillFlag = 22;
    int32_t m_eProductType = 5;
    uint8_t m_byLifeJobLev = 1;
    // Type 3: the chosen talent's whole id (m_byLifeJobLev is its low byte).
    uint16_t m_wTalentID = 1;
    SLuckyStone m_oLuckyStone;
    int32_t m_bHelpPathHidden = 1;
    int32_t m_bGuideOff = 0;
    int32_t m_nVisibleRows = 12;
    KBasicString m_strTitleLabel;
    KBasicString m_strKindText;
    KBasicString m_strCount;
    KBasicString m_strStopIdle;
    KBasicString m_strStopRunning;
    KBasicString m_strUnderProduct;
    KBasicString m_strMaterialHeading;
    KBasicString m_strIconName;
    SManufactFlowPath m_aFlowPath[kMaterials];

protected:
    void BindChildren() override;
    // The guide button hidden, the auto-put box by its switch, the five
    // flow-path layouts.
    void PrepareChildren() override;
    // Shown: the agree and stop buttons placed, the auto-put box; hidden:
    // the talent manufacture's items unblocked.
    void AfterShowWindow(int32_t shown) override;
    bool FormulaMainProduct(uint32_t& id) const override;
    // The guide button's tip: its item-mall guide text.
    bool OwnTip(KWindowBase* hovered, int32_t index, KFormattedTextData** data, int& answer) override;
    int HeldLuckyStoneTip(KFormattedTextData** data) override;
    void ReleaseLuckyStone(const SDragData& data) override;
    // The life-skill icon, the count, the slot frames (and the lucky-stone
    // overlay), the line under the product and the materials' heading, under
    // the children.
    void DrawTexts(KRenderInterface& renderer, const KColor& white) override;
};
