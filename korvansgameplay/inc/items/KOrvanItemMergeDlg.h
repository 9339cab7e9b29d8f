#pragma once
// The item merge windows: the old one (dialog kind 769) and the two new
// ones (815, and 819 in English regions) over their common base.
//
// KOrvanItemMergeDlg::RefreshOpen refreshes the one the feature switches
// choose, when the layout has it and it is shown. The new windows derive
// from KOrvanItemMergeVirClass, whose operations (the item taken from the
// backpack, the answer, the texts and effects) they fill in.
//
// Main thread only.
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "items/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class CCompItemData;
class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;
class KOrvanTipReferenceData;
class KScrollBarBase;
class KTextButton;
class KTimeBar;
struct SITEMATTR;
struct SItemMergeRequest;
struct SPLAYERITEM;

// The old merge window (769): one equipment, a merge scroll type chosen
// from a list of 13, optional lucky, anti-destroy and assurance stones.
// It follows the item operation cycle (items/ItemOperationCycle.h): the
// work time bar, drag and drop and the backpack's double click, automatic
// placement boxes (ENABLEAUTOPUTIBITEM, only in layouts that carry them,
// BASETABLEREGION 4), the 32-byte 48/0 request and the answer's reset.
// Only the configuration without ENABLENEWMERGESYSTEM uses it.
//
// Its operations read the backpack, the player and the merge table, so
// they are defined with the item area (items/KOrvanItemMergeDlg*.cpp);
// docs/crafting.md ("The merge window (769)") tells the rules.
class KOrvanItemMergeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeDlg)
public:
    static const uint16_t kKind;  // eDialog_ItemMergeDlg, defined in its source
    static constexpr int32_t kScrollTypes = 13, kNoScroll = 13, kLines = 10, kMaterials = 5;
    static constexpr uint16_t kEquipSubId = 5, kLuckySubId = 6, kAntiDestroySubId = 7, kAssuranceSubId = 8;
    static constexpr uint16_t kLuckyClass = 500, kAntiDestroyClass = 506, kAssuranceClass = 518;
    static constexpr int32_t kEffectX = 134, kEffectY = 203;
    static constexpr int32_t kCostRight = 184, kMoneyRight = 390, kMoneyY = 455;
    static constexpr int32_t kNpcFunction = 6;
    // The answer's fields, counted from the payload (the 8-byte object id
    // first).
    static constexpr int32_t kAnswerResult = 9, kAnswerPosition = 13, kAnswerIndex = 14, kAnswerItemId = 20;
    static constexpr int32_t kAnswerSize = 24;

    KOrvanItemMergeDlg();
    ~KOrvanItemMergeDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    void OnOK() override { OnAgree(); }

    // ---- the cycle ----
    void OnAgree();
    void OnConfirmMessage();
    static void UpdateMessage(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    void Agree();
    void ResetTimeBar() { m_Cycle.ResetTimeBar(); }
    // Builds the request and sends it; the player object's send result, or
    // -1 when nothing was sent (the window is then idle again).
    int32_t SendMergeBDL();
    // The 32-byte request record for the window's items (false: the
    // equipment cannot be found).
    bool BuildMergeRecord(SItemMergeRequest& record) const;
    void ShowResponseMessage(int32_t result);
    void ShowSuccessEffect();
    void ShowFailureEffect();
    // flag 0 the full ClearData; 1 the step reset (the answer's payload, or
    // null, gives the equipment's new place with automatic placement).
    void ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size);
    void ClearStepData();
    void ClearData();
    void ClearChoice();
    int32_t RegetMergeItem();
    // Re-checks the scroll choice (with automatic placement) and refreshes.
    void RefreshUI();
    int32_t CheckAutoPutItem();
    void UpdateAutoPutItem();
    void OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);

    // ---- checks and texts ----
    int32_t CheckSelectScroll(uint16_t& mergeId, int32_t scrollType) const;
    void UpdateScrollList();
    void UpdateEquipIcon();
    void UpdateLuckyStoneIcon();
    void UpdateAntiDestroyIcon();
    void UpdateAssuranceStoneIcon();
    void UpdateMaterialIcon();
    void UpdateFixRenderString();
    void UpdateRenderString();
    void UpdateTriggerTip();
    void UpdateBtnState();
    int32_t GetGoldType() const { return CItemOperationCycle::GoldType(m_nGoldType); }
    void SetGoldType(int32_t type);
    // The client's chance in percent for the chosen merge id (-1: none).
    float ClientChance() const;
    static int32_t RoundChance(float chance) { return int32_t(std::floor(chance + 0.5f)); }
    // The message id a result code shows (0: none).
    static uint32_t ResponseMessageId(int32_t result, bool debug);

    // The equipment's item record (backpack at its index, or worn), or null.
    const CCompItemData* EquipInstance() const;
    bool AutoPutOn() const { return m_Cycle.AutoPutOn(); }
    bool IsBusy() const { return m_Cycle.IsBusy(); }
    CItemOperationCycle& Cycle() { return m_Cycle; }

    // Children by order.
    KButtonBase* m_apGuideButton[3] = {};   // 0-2: guide types 2, 3, 4
    KButtonBase* m_pButton3 = nullptr;      // 3
    KButtonBase* m_pAgreeButton = nullptr;  // 4
    KButtonBase* m_pButton5 = nullptr;      // 5
    KTextButton* m_apLine[kLines] = {};     // 6-15
    KScrollBarBase* m_pScrollBar = nullptr; // 16
    KItemPicture* m_apMaterialIcon[kMaterials] = {};  // 17-21
    KItemPicture* m_pEquipIcon = nullptr;   // 22
    KItemPicture* m_pLuckyIcon = nullptr;   // 23
    KWindowBase* m_pLuckyFrame = nullptr;   // 24
    KItemPicture* m_pAntiDestroyIcon = nullptr;  // 25
    KWindowBase* m_pAntiDestroyFrame = nullptr;  // 26
    KItemPicture* m_pAssuranceIcon = nullptr;    // 27
    KWindowBase* m_pAssuranceFrame = nullptr;    // 28
    KTimeBar* m_pTimeBar = nullptr;         // 29
    KWindowBase* m_pSlotFrame = nullptr;    // 30
    KWindowBase* m_apGoldIcon[4] = {};      // 31-34
    KOrvanAutoPutItem* m_apBox[3] = {};     // 35-37 (BASETABLEREGION 4): lucky, assurance, anti-destroy
    KWindowBase* m_apMaterialLabel[kMaterials] = {};
    KWindowBase* m_pGoldLabel = nullptr;
    KWindowBase* m_pFixedLabel = nullptr;   // text 15902
    KWindowBase* m_pTitleLabel = nullptr;

    SItemOpMainSlot m_oOriginEquip;
    SItemOpSlot m_oLuckyStone, m_oAntiDestroyStone, m_oAssuranceStone;
    int32_t eNewScrollType = kNoScroll;
    uint16_t m_wNewMergeID = 0;
    int32_t m_nFirstLine = 0;
    int32_t m_nMergeKind = 0;
    int32_t m_nGoldType = 0;
    KBasicString m_strLine[3];
    KBasicString m_strCost, m_strMoney, m_strRate, m_strDetailA, m_strDetailB;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_nRefreshCount = 0;  // RefreshUI calls
    int32_t m_nRenderRebuilds = 0;  // cache rebuilds (RenderWindow)

    // After an equipment's merge value changed: with the new merge system
    // (ENABLENEWMERGESYSTEM) window 819 in English regions and 815
    // elsewhere, without it window 769; nothing when that window is absent
    // or hidden.
    static void RefreshOpen();

private:
    // The common steps of a stone put in (drop or double click).
    void PutStone(const SITEMATTR* attr, uint32_t itemId, int32_t index);
    // The equipment put in (checks made).
    void TakeEquip(uint32_t itemId, int32_t index, uint8_t source, const SDragData* drag);
    void TakeOutSlot(int32_t subId);
    bool StoneFitsChoice(uint16_t stoneClass, uint32_t stoneId) const;

    CItemOperationCycle m_Cycle;
};

// The base of the two new merge windows: ten operations the backpack and
// the answer handler reach them by (their windows fill them).
class KOrvanItemMergeVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeVirClass)
public:
    void class_PropertiesSetup() override;
    virtual int32_t ReservedOperation() { return 0; }
    virtual int QueryTipData_CN(KWindowBase*, KFormattedTextData**, int32_t*, int32_t*, int32_t) { return 1; }
    virtual void OnItemMergeByItemDlg(const SPLAYERITEM&, int32_t) {}
    virtual void ClearData4Response(int32_t, const uint8_t*, int32_t) {}
    virtual void UpdateRenderString() {}
    virtual void ShowSuccessEffect() {}
    virtual void ShowFailureEffect() {}
    virtual void ShowResponseMessage(int32_t) {}
    virtual void OnConfirmMessage() {}
    virtual void RefreshUI() { ++m_nRefreshCount; }

    int32_t m_nRefreshCount = 0;
};

// The new merge window (815): one equipment, a scroll type, an
// anti-destroy stone (class 528); no time bar, the request goes out at
// once. Agree, request and answer in items/KOrvanItemMergeDlgNew.cpp
// (rules in crafting/NewItemMergeRules.h); children, lists, icons, texts,
// tips and drawing in items/KOrvanItemMergeDlgNew_Texts.cpp.
class KOrvanItemMergeDlgNew : public KOrvanItemMergeVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeDlgNew)
public:
    static const uint16_t kKind;  // eDialog_ItemMergeDlgNew, defined in its source
    static constexpr int32_t kNoScroll = 13, kScrollTypes = 13, kMaxLines = 10, kMaterials = 5, kResults = 6;
    static constexpr uint16_t kStoneClass = 528;
    static constexpr uint16_t kEquipSubId = 5, kStoneSubId = 7;
    static constexpr int32_t kGuideType = 35;
    static constexpr int32_t kEffectX = 134, kEffectY = 203;
    static constexpr int32_t kCostRight = 184, kMoneyRight = 390, kMoneyY = 497;
    static constexpr int32_t kExtendCostY = 608, kExtendCostX = 65, kExtendCaptionWidth = 250;

    KOrvanItemMergeDlgNew();
    ~KOrvanItemMergeDlgNew() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    int QueryTipData_CN(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                        int32_t index) override;
    void OnCancel() override;

    // A backpack item dropped in: equipment (class up to 116) or the
    // anti-destroy stone (528, without automatic placement).
    int OnDrop(SDragData* data) override;
    // Event 20: a scroll row chosen (the parameter is the row); 3/7 a slot
    // taken out; 7 the box changed; 58 a guide.
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override { OnAgree(); }
    // The backpack's double click.
    void OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) override;

    void OnAgree();
    // Agree's first step with automatic placement: 0 to go on, -1 to stop.
    int32_t CheckAutoPutItem();
    void OnConfirmMessage() override;
    static void UpdateMessage(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    // The callback of a confirmation of paying with silver (not offered:
    // docs/crafting.md): clears the player's confirmation flag; Yes (8)
    // runs `Agree` of window 815. 819 has its own, for its own window.
    static void OnConfirmAgree(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    void Agree();
    // Sends the request: the player object's send result, or -1 when
    // nothing went out (the agree button is then refreshed again).
    int32_t SendMergeBDL();
    void ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size) override;
    void ClearStepData();
    void ClearData();
    void ClearChoice();
    int32_t RegetMergeItem();
    // With automatic placement and a scroll chosen: re-checks the choice.
    void RefreshUI() override;
    int32_t CheckSelectScroll(uint16_t& mergeId, int32_t scrollType) const;
    void UpdateBtnState();
    void ShowResponseMessage(int32_t result) override;
    void ShowSuccessEffect() override;
    void ShowFailureEffect() override;

    // ---- the display ----
    void UpdateScrollList();
    void UpdateEquipIcon();
    void UpdateAntiDestroyIcon();
    void UpdateMaterialIcon();
    void UpdateAutoPutItem();
    void UpdateTriggerTip();
    void UpdateFixRenderString();
    void UpdateRenderString() override;
    void SetGoldType(int32_t type);
    // The client's chance in percent for the chosen merge (-1: none).
    float ClientChance() const;

    // The merge id of a kind on an item (0: none or no such entry).
    static uint16_t KindMergeId(CCompItemData& item, int32_t kind);
    CCompItemData* EquipInstance() const;
    bool AutoPutOn() const;
    // The class name the log lines carry.
    virtual const char16_t* LogName() const { return u"KOrvanItemMergeDlgNew"; }
    // The merge kind the menu sets (819 keeps 0).
    virtual void SetMergeKind(int32_t kind) { m_nMergeKind = kind; }
    // The shown list rows (819: 5).
    virtual int32_t Lines() const { return kMaxLines; }
    virtual bool IsExtend() const { return false; }
    // Where the success and failure effects play, from the window's corner.
    virtual KPoint EffectOffset() const { return KPoint{kEffectX, kEffectY}; }
    // Where the cost text is drawn (the right edge for 815, the left for 819).
    int32_t CostX() const;
    CItemOperationCycle& Cycle() { return m_Cycle; }

    // Children by order (819: five rows, so the later ones move up by five).
    KWindowBase* m_pGuideButton = nullptr;       // 0 (guide type 35)
    KWindowBase* m_pKept1 = nullptr;             // 1
    KButtonBase* m_pAgreeButton = nullptr;       // 2
    KWindowBase* m_pKept3 = nullptr;             // 3
    KTextButton* m_apLine[kMaxLines] = {};       // 4-13 (819: 4-8)
    KScrollBarBase* m_pScrollBar = nullptr;      // 14 (819: 9)
    KItemPicture* m_apMaterialIcon[kMaterials] = {};
    KItemPicture* m_pEquipIcon = nullptr;        // sub id 5
    KWindowBase* m_pStoneFrame = nullptr;
    KItemPicture* m_pStoneIcon = nullptr;        // sub id 7
    KWindowBase* m_pKeptStone = nullptr;
    KWindowBase* m_pSlotFrame = nullptr;
    KWindowBase* m_apGoldIcon[4] = {};
    KOrvanAutoPutItem* m_pAutoPutBox = nullptr;  // the stone's box (BASETABLEREGION 4)
    KWindowBase* m_apMaterialLabel[kMaterials] = {};
    KWindowBase* m_pCaptionLabel = nullptr;
    KWindowBase* m_pFixedLabel = nullptr;
    KWindowBase* m_pTitleLabel = nullptr;
    KWindowBase* m_apResultLabel[kResults] = {};  // 1-6
    int32_t m_nBound = 0;                         // children bound

    SItemOpMainSlot m_oOriginEquip;
    SItemOpSlot m_oMergeStickyStone;
    int32_t eNewScrollType = kNoScroll;
    uint16_t m_wNewMergeID = 0;
    int32_t m_nMergeKind = 0;
    int32_t m_nFirstLine = 0;
    int32_t m_nGoldType = 2;
    int32_t m_nSendFailures = 0;  // requests that sent nothing
    KBasicString m_strCost, m_strMoney, m_strRate;
    KBasicString m_strResult[kResults];
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_nRenderRebuilds = 0;

private:
    void TakeEquip(uint32_t itemId, int32_t index, uint8_t source, const SDragData* drag);
    void PutStone(uint32_t itemId, int32_t index);
    void TakeOutSlot(int32_t subId);
    // The tips of rows, icons and slots (tab: the detail's parts split by a
    // tab, as the guide-information form shows them).
    int PlainTip(KWindowBase* hovered, KFormattedTextData** data, int32_t index, bool tab);
    bool KindAllows(CCompItemData& item) const;

    CItemOperationCycle m_Cycle;
};

// The English-region form (819): the same cycle; its merge kind stays 0.
class KOrvanItemMergeExtendDlgNew : public KOrvanItemMergeDlgNew {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMergeExtendDlgNew)
public:
    static const uint16_t kKind;  // eDialog_ItemMergeExtendDlgNew, defined in its source

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    const char16_t* LogName() const override { return u"KOrvanItemMergeExtendDlgNew"; }
    void SetMergeKind(int32_t) override {}
    int32_t Lines() const override { return kExtendLines; }
    bool IsExtend() const override { return true; }
    // The centre of the equipment icon.
    KPoint EffectOffset() const override;
    // As 815's, for window 819.
    static void OnConfirmAgree(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    static constexpr int32_t kExtendLines = 5;
};
