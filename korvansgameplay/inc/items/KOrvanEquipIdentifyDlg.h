#pragma once
// The equipment identify window (dialog 804) and its two text frames.
//
// It opens at an NPC that offers identification (NPC function 52) beside
// the backpack. The player drops one unidentified weapon or armour piece
// into it (reserved in the backpack while it lies there) and may add an
// identify quality card (class 521); the frames show the equipment's values
// now and the ranges identification can give them, the cost and the gold
// carried are drawn at the bottom, and agree sends the 46/32 request. The
// server's 46/33 result is shown as a game message and clears the window.
//
// The window reads the backpack, the worn equipment and the item records,
// so its operations are defined with the item area
// (items/KOrvanEquipIdentifyDlg*.cpp). docs/crafting.md tells its rules.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Crafting_EquipIdentify.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"

class CCompItemData;
class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBar;
class KTimeBar;
struct SConstSet;
struct SPLAYERITEM;
struct SEquipIdentifyRequest;

// The two scrolling text frames: child 0 a rich editor, child 1 a scroll
// bar; five rows show at a time.
class KSubEquipFrameBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubEquipFrameBase)
public:
    static constexpr int32_t kShownRows = 5;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;

    // Adds the text as one paragraph and shows it from its first row.
    void AddMessage(const KBasicString& text, const KColor& color);
    void ClearMessage();
    int32_t ScrollRange() const { return m_nRange; }
    int32_t ScrollPosition() const { return m_nPosition; }

    KRichEditorBase* m_pEditor = nullptr;
    KScrollBar* m_pScrollBar = nullptr;
    int32_t m_nRange = 0;
    int32_t m_nPosition = 0;
};

class KSubNowEquipFrame : public KSubEquipFrameBase {
    DECLARE_KRUNTIME_CLASS(KSubNowEquipFrame)
public:
    void class_PropertiesSetup() override;
};

class KSubAfterEquipFrame : public KSubEquipFrameBase {
    DECLARE_KRUNTIME_CLASS(KSubAfterEquipFrame)
public:
    void class_PropertiesSetup() override;
};

class KOrvanEquipIdentifyDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEquipIdentifyDlg)
public:
    static constexpr uint16_t kKind = eDialog_EquipIdentifyDlg;
    static constexpr uint16_t kEquipSubId = 5, kCardSubId = 6;
    static constexpr uint16_t kCardClass = 521;
    static constexpr uint32_t kGrowWeaponFlag = 0x2000000;
    static constexpr int32_t kMoneyRight = 269, kCostY = 428, kGoldY = 454;

    // One item in the window: its backpack (or worn) index and id.
    struct SItemRef {
        uint8_t byIndex = 0;
        uint32_t unItemID = 0;
    };

    KOrvanEquipIdentifyDlg();
    ~KOrvanEquipIdentifyDlg() override;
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
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    // The agree button (a KOKButton) agrees.
    void OnOK() override { OnAgree(); }

    void UpdateEquipIcon();
    void UpdateIdentifyQualityCardIcon();
    void UpdateTriggerTip();
    void UpdateAutoPutItem();
    void UpdateRenderString();
    void UpdateBtnState();
    void UpdateTitle();
    void OnAgree();
    void SendCommitBDL();
    void ShowResponseMessage(int32_t result);
    void ClearData();
    void ClearStepData();
    void ClearData4Response(int32_t keep);
    void OnEquipIdentifyByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);
    void SetCapRangePercent(int32_t low, int32_t high) {
        m_nRangePercentLow = low;
        m_nRangePercentHigh = high;
    }

    // The identify texts (both end every line with a row break when the
    // flag is 1).
    void UpdateEqupAddonString();
    void GenEquipNowAddonString(KBasicString& text, const CCompItemData* item, const SConstSet& now, int32_t breaks);
    void GenEquipAfterAddonString(KBasicString& text, const CCompItemData* item, const SConstSet& now, int32_t breaks);
    // The card level 1-3 of the card in the window, else 0.
    int32_t CardLevel() const;

    // The equipment instance in the window (backpack or worn); null for none.
    const CCompItemData* EquipInstance() const;

    // Children by position.
    KButtonBase* m_pGuideButton = nullptr;  // 0
    KButtonBase* m_pButton1 = nullptr;      // 1
    KButtonBase* m_pAgreeButton = nullptr;  // 2
    KButtonBase* m_pButton3 = nullptr;      // 3
    KItemPicture* m_pEquipIcon = nullptr;   // 4, sub id 5
    KItemPicture* m_pCardIcon = nullptr;    // 5, sub id 6
    KTimeBar* m_pTimeBar = nullptr;         // 6
    KWindowBase* m_pSeventh = nullptr;      // 7
    KRichEditorBase* m_apFixedEditor[3] = {};  // 8, 9, 10
    KSubNowEquipFrame* m_pNowFrame = nullptr;      // 11
    KSubAfterEquipFrame* m_pAfterFrame = nullptr;  // 12
    KOrvanAutoPutItem* m_pAutoPut = nullptr;       // 22

    SItemRef m_oOriginEquip;
    SItemRef m_oIdentifyQualityCard;
    SItemRef m_oUnused;  // sent as zeros
    SDragData m_oEquipDrag;
    KBasicString m_strCost;
    KBasicString m_strGold;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_nEffectX = 0, m_nEffectY = 0;
    int32_t m_nRangePercentLow = 0;
    int32_t m_nRangePercentHigh = 0;
};
