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
// The window reads the backpack, the item table and the player, so its
// operations are defined with the item area (items/KOrvanItemManufactDlg*.cpp);
// docs/crafting.md tells its rules.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrvansDialogKinds_Crafting.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"

class KButtonBase;
class KComboBox;
class KItemPicture;
class KOrvanAutoPutItem;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;
class KPictureBase;
class KTimeBar;
struct SItemManufactData;
struct SPLAYERITEM;

inline constexpr EOrvansDialogKinds eDialog_ItemManufactDlg = EOrvansDialogKinds(0x0305);

class KOrvanItemManufactDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemManufactDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemManufactDlg;
    static constexpr int32_t kFormulaButtons = 12;
    static constexpr int32_t kMaterials = 5;
    static constexpr int32_t kHelpPictures = 4;
    static constexpr int32_t kChildren = 49;
    static constexpr int32_t kMaxShownTimes = 99;
    static constexpr int32_t kMaxLifeSkillLev = 10;
    // Sub ids of the item pictures.
    static constexpr int32_t kMainProductSubId = 5, kLuckyStoneSubId = 6, kCaptionSubId = 8, kSubProductSubId = 9;
    // Commands of the window's own buttons (event 1, second word the child).
    static constexpr uint16_t kFormulaEvent = 21;
    static constexpr uint16_t kPlusButton = 40, kMinusButton = 41, kMaxButton = 42;
    static constexpr uint16_t kLuckyClass = 500, kKernelClass = 507;
    static constexpr uint16_t kBackpackKind = 775;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu, kGrey = 0xC8C8C8FFu;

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

    KOrvanItemManufactDlg();
    ~KOrvanItemManufactDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    // The manufacture button (a KOKButton) starts a run.
    void OnOK() override { OnAgree(); }

    // ---- opening ----
    void SetManufactInfo(int32_t eManufactType);
    void UpdateLifeSkillFlag(int32_t eLifeSkillFlag);
    void UpdateManufactUI();
    void ItemManufactByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);

    // ---- refreshes ----
    void UpdateCombo(int32_t selectFirst);
    void UpdateLifeSkillLev(int32_t level);
    void UpdateBtnFormulaList();
    void ChooseFormulaBtn(int32_t shownIndex);
    bool IsStuffEnough(int32_t formulaIndex) const;
    void UpdatePicMaterial();
    void UpdatePicMainProduct();
    void UpdatePicSubProduct();
    void UpdatePicProduct();
    void UpdatePicLuckyStone();
    void UpdateRenderString();
    void UpdateFixRenderString();
    void UpdateBtnState();
    void UpdateAutoPutItem();
    void UpdateTriggerTip();
    void ShowHelpItemPath(int32_t kind);
    void ClearFlowPath();
    void ClearFormula();
    void ClearAllData();

    // ---- the run ----
    void OnAgree();
    int32_t CheckAutoPutItem();
    void ResetTimeBar();
    void SendManufactBDL();
    void ExecuteAutoProcess(int32_t bIsInterupt);
    bool IsRunning() const;

    // The formula count of the current type, group and level (type 3: the
    // chosen talent's value); -1 when there is none.
    int32_t FormulaCount() const;
    const SItemManufactData* CurrentFormula() const;
    const SManufactFlowPath* FlowPath(int32_t count) const;
    const KBasicString& CountText() const { return m_strCount; }

    // Children by position.
    KButtonBase* m_pGuideButton = nullptr;                  // 0
    KButtonBase* m_pButton1 = nullptr;                      // 1
    KButtonBase* m_pAgreeButton = nullptr;                  // 2
    KButtonBase* m_pStopButton = nullptr;                   // 3
    KComboBox* m_pCombo = nullptr;                          // 4
    KButtonBase* m_apFormulaButton[kFormulaButtons] = {};   // 5-16
    KScrollBarBase* m_pScrollBar = nullptr;                 // 17
    KItemPicture* m_apMaterial[kMaterials] = {};            // 18-22
    KPictureBase* m_apFlowPath[kMaterials] = {};             // 23-27
    KPictureBase* m_pArrow = nullptr;                        // 28
    KPictureBase* m_apHelpPath[kHelpPictures] = {};          // 29-32
    KItemPicture* m_pMainProduct = nullptr;                 // 33
    KItemPicture* m_pMainCaption = nullptr;                 // 34
    KRichEditorBase* m_pMainName = nullptr;                 // 35
    KItemPicture* m_pSubProduct = nullptr;                  // 36
    KRichEditorBase* m_pSubName = nullptr;                  // 37
    KItemPicture* m_pLuckyStone = nullptr;                  // 38
    KPictureBase* m_pLuckyOverlay = nullptr;                 // 39
    KButtonBase* m_pPlusButton = nullptr;                   // 40
    KButtonBase* m_pMinusButton = nullptr;                  // 41
    KButtonBase* m_pMaxButton = nullptr;                    // 42
    KTimeBar* m_pTimeBar = nullptr;                         // 43
    KPictureBase* m_pLifeSkillIcon = nullptr;                // 44
    KPictureBase* m_pSlotFrame = nullptr;                    // 45
    KWindowBase* m_pTitleLabel = nullptr;                   // 46
    KWindowBase* m_pKindLabel = nullptr;                    // 47
    KOrvanAutoPutItem* m_pAutoPut = nullptr;                // 48

    int32_t m_eManufactType = 4;
    int32_t m_eLifeSkillFlag = 22;
    int32_t m_eProductType = 5;
    uint8_t m_byLifeJobLev = 1;
    int32_t m_nFormulaRealIndex = -1;
    int32_t m_nScrollOffset = 0;
    int32_t m_nProcessTimes = 0;
    int32_t m_nProcessTimesMax = 0;
    SLuckyStone m_oLuckyStone;
    uint32_t m_unMainProductID = 0;
    uint32_t m_unSubProductID = 0;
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
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
};
