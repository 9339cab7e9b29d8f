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
// It shares the material layout, the item helpers and the repeat rules
// with the item manufacture window (crafting/ManufactRepeat.h); its
// operations are defined with the item area (items/KOrvanSiegeManufactDlg.cpp).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"

class KButtonBase;
class KComboBox;
class KItemPicture;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;
class KPictureBase;
class KTimeBar;
struct SSiegeManufactData;
struct SPLAYERITEM;

class KOrvanSiegeManufactDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSiegeManufactDlg)
public:
    static constexpr uint16_t kKind = 808;
    static constexpr int32_t kFormulaButtons = 12;
    static constexpr int32_t kViewRows = 11;
    static constexpr int32_t kMaterials = 5;
    static constexpr int32_t kHelpPictures = 4;
    static constexpr int32_t kChildren = 44;
    static constexpr int32_t kMaxTypesShown = 5;
    // Tip indexes of the item pictures.
    static constexpr int32_t kMainProductSubId = 5, kLuckyStoneSubId = 6, kCaptionSubId = 8, kSubProductSubId = 9;
    static constexpr uint16_t kFormulaEvent = 21;
    static constexpr uint16_t kPlusButton = 40, kMinusButton = 41, kMaxButton = 42;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu, kGrey = 0xC8C8C8FFu;

    struct SLuckyStone {
        uint16_t wOccurrence = 0;  // which of the backpack slots holding the item
        uint32_t unItemID = 0;
    };

    KOrvanSiegeManufactDlg();
    ~KOrvanSiegeManufactDlg() override;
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
    void ShowHelpItemPath(int32_t kind);
    void ClearFlowPath();
    void ClearFormula();
    void ClearAllData();

    // ---- the run ----
    void OnAgree();
    void OnProcessTimesPlusCallBack();
    void OnProcessTimesMinusCallBack();
    void OnProcessTimesMaxCallBack();
    void ResetTimeBar();
    void SendManufactBDL();
    void ExecuteAutoProcess(int32_t bIsInterupt);
    bool IsRunning() const;

    // The guild skill of the selected siege type (0 when none is shown).
    uint16_t SelectedSkill() const;
    // The formulas of the selected type the player's skill level reaches; -1 none.
    int32_t FormulaCount() const;
    const SSiegeManufactData* FormulaAt(int32_t index) const;
    const SSiegeManufactData* CurrentFormula() const;
    const KBasicString& CountText() const { return m_astrText[13]; }

    // Children by position.
    KButtonBase* m_pFirstButton = nullptr;                 // 0
    KButtonBase* m_pAgreeButton = nullptr;                 // 1
    KButtonBase* m_pRunButton = nullptr;                   // 2
    KComboBox* m_pCombo = nullptr;                         // 3
    KButtonBase* m_apFormulaButton[kFormulaButtons] = {};  // 4-15
    KScrollBarBase* m_pScrollBar = nullptr;                // 16
    KItemPicture* m_apMaterial[kMaterials] = {};           // 17-21
    KPictureBase* m_apFlowPath[kMaterials] = {};           // 22-26
    KPictureBase* m_pConnector = nullptr;                  // 27
    KPictureBase* m_apHelpPath[kHelpPictures] = {};        // 28-31
    KItemPicture* m_pMainProduct = nullptr;                // 32
    KItemPicture* m_pProductDisplay = nullptr;             // 33
    KRichEditorBase* m_pProductText = nullptr;             // 34
    KItemPicture* m_pSubProduct = nullptr;                 // 35
    KRichEditorBase* m_pSubText = nullptr;                 // 36
    KItemPicture* m_pLuckyStone = nullptr;                 // 37
    KButtonBase* m_pPlusButton = nullptr;                  // 38
    KButtonBase* m_pMinusButton = nullptr;                 // 39
    KButtonBase* m_pMaxButton = nullptr;                   // 40
    KTimeBar* m_pTimeBar = nullptr;                        // 41
    KPictureBase* m_pProductBoard = nullptr;               // 42
    KPictureBase* m_pSlotFrame = nullptr;                  // 43

    int32_t m_nScrollOffset = 0;
    uint8_t m_eManufactType = 0;
    uint8_t m_eLifeSkillFlag = 0;
    uint8_t m_bySiegeType = 1;
    int32_t m_nFormulaRealIndex = -1;
    int32_t m_nProcessTimes = 0;
    int32_t m_nProcessTimesMax = 0;
    SLuckyStone m_oLuckyStone;
    uint32_t m_unMainProductID = 0;
    uint32_t m_unSubProductID = 0;
    int32_t m_abHelpPathHidden[2] = {1, 1};
    // Set while the repetition's 48/7 waits for its answer: one request per bar.
    int32_t m_bRequestOut = 0;
    // 1-12: the fixed texts; 13: the repeat count "count/max".
    KBasicString m_astrText[14];
    KBasicString m_strMaterialTitle;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    std::vector<uint16_t> m_vecShownSkill;   // the combo's entries
    std::vector<int32_t> m_vecTypeStringID;  // per siege type (1-based)
    std::vector<uint16_t> m_vecTypeSkillID;  // per siege type (1-based)
};
