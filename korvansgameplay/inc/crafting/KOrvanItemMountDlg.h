#pragma once
// The socket windows: punch (801, and 817 in English regions), mount (800)
// and dismount (803).
//
// The least form: the answer operations the socket results call. Each keeps
// the last result code, and with ENABLEAUTOPUTIBITEM the equipment slot and
// item id of the result, until the windows' feature fills them in.
//
// The rules every form shares live here as static operations, so the
// windows and their tests read one table: the socket pictures (the six
// pictures under the equipment), the punch rate and the mount chance, and
// each window's result messages.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "base/OrvansDialogKinds_Crafting.h"
#include "core/KBasicString.h"
#include "crafting/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class CCompItemData;
class CMessageReader;
class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;
class KOrvanTipReferenceData;
class KOrvanTriggerTipWindow;
class KScrollBarBase;
class KTimeBar;
struct SPLAYERITEM;
struct SItemDismountStoneRequest;
struct SItemMountStoneRequest;
struct SItemPunchHoleRequest;

// What one of the six socket pictures shows.
enum ESocketPicture : uint8_t {
    eSocketPicture_Hidden = 0,
    eSocketPicture_Empty = 1,      // an opened socket without a stone ("INLAY.INLAY005", 24 x 24)
    eSocketPicture_Stone = 2,      // a mounted stone: the stone's icon, 32 x 32
    eSocketPicture_Punchable = 3,  // a socket that can still be opened ("INLAY.INLAY003", 24 x 24)
};
struct SSocketPicture {
    uint8_t byKind = eSocketPicture_Hidden;
    uint16_t wStoneID = 0;  // the socket list's entry (0xFFFE for an empty socket)
};

class KOrvanItemSocketDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemSocketDlgBase)
public:
    KOrvanItemSocketDlgBase();
    ~KOrvanItemSocketDlgBase() override;
    void class_PropertiesSetup() override;

    // ---- the window (items/KOrvanItemSocketDlg_Window.cpp) ----
    // Opening: the cycle's opening steps, the full ClearData and every
    // refresh; closing: the cycle's closing steps.
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    void OnCancel() override;
    void OnOK() override { OnAgree(); }
    // The cache: background, children, then DrawTexts.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The window's own texts into the cache (window coordinates).
    virtual void DrawTexts(uint8_t alpha) { (void)alpha; }
    // Agree: the window's checks, then the bar.
    virtual void OnAgree() {}
    // Every icon, the sockets, the texts and the buttons.
    virtual void RefreshAll() {}
    // The six socket pictures from the equipment at its index; a stone in
    // socket `pressed` is drawn pressed (the dismount choice).
    virtual void UpdateEquipHole();
    // The socket pictures' sub ids start here (8 for punch and mount, 2
    // for dismount).
    virtual int32_t FirstSocketSubId() const { return 8; }
    // The configuration section of the title text ("EQUIPMOUNTPUNCH", ...).
    virtual const char16_t* TitleSection() const { return u""; }
    // The NPC's name into the name label and the title from the NPC's
    // configuration, when there is a talking NPC.
    void UpdateNpcTexts();
    // A socket picture's tip (sub id at FirstSocketSubId + k); 0 when built.
    int32_t SocketTipData(int32_t k, KFormattedTextData** data);
    // An item tip for a backpack slot (the equipment with its argument).
    int32_t SlotTipData(const SItemOpSlot& slot, bool withArgument, KFormattedTextData** data);
    // A guide trigger's tip (ENABLEIBITEMGUIDEINFO, without automatic
    // placement); 0 when built.
    int32_t GuideTipData(int32_t guideType, KFormattedTextData** data);
    // The item's picture and count on an icon, shown; or the icon cleared and
    // hidden.
    static void ShowIcon(KItemPicture* icon, const SITEMATTR* attr, uint16_t count);
    static void ClearIcon(KItemPicture* icon);
    // A caption centred over an icon, 16 pixels above it.
    static void DrawCaptionOver(const KBasicString& text, const KWindowBase* icon, uint8_t alpha);
    // The equipment at its index, or null.
    CCompItemData* EquipAtIndex() const;

    // Children shared by the three windows (bound by each InitWindow).
    KWindowBase* m_pNameLabel = nullptr;
    KWindowBase* m_pTitleLabel = nullptr;
    KButtonBase* m_pAgreeButton = nullptr;
    KButtonBase* m_apBusyButton[2] = {};
    KTimeBar* m_pTimeBar = nullptr;
    KItemPicture* m_pEquipIcon = nullptr;
    KItemPicture* m_apSocketPic[6] = {};
    KPoint m_aptSocketAt[6] = {};  // the layout's places of the socket pictures
    // A child the window does not use otherwise, whose picture is drawn as
    // the frame under each slot icon (and under each socket picture).
    KWindowBase* m_pSlotFrame = nullptr;
    KWindowBase* m_apFramed[4] = {};
    int32_t m_nPressedSocket = -1;
    KBasicString m_strCost, m_strMoney, m_strTitle;
    KBasicString m_strLastTip;  // the last socket tip's line
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_nCacheRebuilds = 0;
    // The screen effects' offset over the window.
    int32_t m_nEffectX = 124, m_nEffectY = 194;

    virtual void ShowResponseMessage(int32_t result) { m_nLastResult = result; }
    // Flag 1: with ENABLEAUTOPUTIBITEM the equipment slot takes the
    // result's equipment (id and index), then ClearStepData; flag 0: the
    // full ClearData. A result too short to read changes no slot.
    virtual void ClearData4Response(int32_t keep, const CMessageReader& payload);
    // A backpack item put in by a drop (byDrop) or a double click (the
    // backpack's routing): 0 while hidden or busy, else 1. Refusals show
    // their message; the unbind check of a double click comes only for
    // equipment, after the socket checks.
    virtual int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) {
        (void)itemId, (void)index, (void)byDrop;
        return 0;
    }
    // The reset after an answer (each window's own) and the full one: every
    // slot empty, the bar stopped.
    virtual void ClearStepData() { m_Cycle.StopTimeBar(); }
    virtual void ClearData();
    virtual void ShowSuccessEffect();
    virtual void ShowFailureEffect();
    virtual void UpdateRenderString() { ++m_nRenderUpdates; }

    static constexpr int32_t kSocketPictures = 6;
    // The socket limit of an equipment: value 4 of its additive record with
    // EQUIPIDENTIFYNPC on, else its equipment record's maximum; -1 without
    // the records.
    static int32_t SocketLimit(const CCompItemData* equip);
    // The six pictures for an equipment (all hidden without it). The
    // sockets it has come first, then the ones it can still open, up to its
    // limit; nothing beyond six is shown, and a longer list leaves a log
    // line. A stone without a mount-stone row leaves a log line; with
    // stopAtUnknownStone (the mount window) the display ends there, else its
    // picture still shows the stone.
    static void PlanSockets(const CCompItemData* equip, bool stopAtUnknownStone,
                            SSocketPicture out[kSocketPictures]);
    // The tip of socket picture k: 19304 (not opened yet, below the limit),
    // 19305 (empty), 0 with *stoneId set for a stone that has a mount-stone
    // row, or 0 with *stoneId 0 for no tip.
    static uint32_t SocketTip(const CCompItemData* equip, int32_t k, uint16_t* stoneId);

    // The equipment and the lucky stone every form holds; the cycle's busy
    // state and bar.
    SItemOpSlot m_oOriginEquip;
    SItemOpSlot m_oLuckyStone;
    CItemOperationCycle m_Cycle;

    int32_t m_nLastResult = -1;
    int32_t m_nSuccessEffects = 0;
    int32_t m_nFailureEffects = 0;
    int32_t m_nRenderUpdates = 0;
    uint8_t m_byEquipIndex = 0;
    uint32_t m_unEquipID = 0;
};

class KOrvanItemMountDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMountDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemMountDlg;
    static constexpr int32_t kStoneLevels = 13, kSockets = 6;
    // The chance table in tenths of a percent, by stone level (0-12) and
    // socket index (0-5); -1 outside.
    static int32_t ChanceEntry(int32_t stoneLevel, int32_t socket);
    // The success rate shown: luckyRaise (tenths of a percent, 0 for no
    // stone) / 10 + entry / 10 + prob, truncated toward zero, clamped to
    // 1-100. False outside the table.
    static bool MountRate(int32_t stoneLevel, int32_t socket, int32_t luckyRaise, int32_t prob, int32_t* rate);
    // The message of a result code (0 none).
    static uint32_t ResponseMessageId(int32_t code);

    KOrvanItemMountDlg() { m_Cycle.Bind(this, u"KOrvanItemMountDlg", nullptr, nullptr, nullptr, nullptr); }
    // Stones of class 508; lucky stones of type 1 (19330, none with
    // automatic placement); equipment with an empty socket (19347, 19348).
    // Other classes are ignored.
    int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) override;
    // Agree's checks in order: equipment, cost, stone level, match, same
    // attribute. -1 stops silently (an item gone from its index), else the
    // first code (0 to go on; 16 shows nothing).
    int32_t CheckAgree() const;
    void FillRequest(SItemMountStoneRequest* request) const;
    // The full bar; without the backpack window nothing is sent and the
    // window is idle again.
    int SendMergeBDL();
    // Names for codes 0 and 9: the stone's and the equipment's.
    void ShowResponseMessage(int32_t result) override;
    // After an answer: the equipment stays (marked again) while it is at its
    // index and still has an empty socket; the stones are emptied (the lucky
    // stone stays with automatic placement); the bar stops.
    void ClearStepData() override;
    void ClearData() override;

    SItemOpSlot m_oAntiDestroyStone;  // never filled by this window
    SItemOpSlot m_oMountStone;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // ---- the window (items/KOrvanItemSocketDlg_Mount.cpp) ----
    static constexpr uint16_t kStoneSubId = 0, kEquipSubId = 5, kLuckySubId = 6, kAntiDestroySubId = 7;
    static constexpr int32_t kGuideType = 12, kRows = 10, kChildren = 38;
    static constexpr int32_t kNoChoice = 13;
    void InitWindow() override;
    int OnDrop(SDragData* data) override;
    void OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnAgree() override;
    void RefreshAll() override;
    void DrawTexts(uint8_t alpha) override;
    const char16_t* TitleSection() const override { return u"EQUIPMOUNTSTONE"; }
    void UpdateRenderString() override;
    void UpdateFixRenderString();
    void UpdateEquipIcon();
    void UpdateMaterialIcon();
    void UpdateLuckyStoneIcon();
    void UpdateTriggerTip();
    void UpdateBtnState();
    void UpdateAutoPutItem();
    // The lucky stone from the box: 0 to go on, -1 (19380) to stop.
    int32_t CheckAutoPutItem();
    void TakeOutSlot(int32_t subId);

    KWindowBase* m_pRateHidden = nullptr;            // 2
    KOrvanTriggerTipWindow* m_pGuideTrigger = nullptr;  // 3
    KWindowBase* m_apRow[kRows] = {};                // 7-16
    KScrollBarBase* m_pScrollBar = nullptr;          // 17
    KItemPicture* m_pStoneIcon = nullptr;            // 18
    KItemPicture* m_pLuckyIcon = nullptr;            // 24
    KItemPicture* m_pAntiDestroyIcon = nullptr;      // 25
    KWindowBase* m_apCaption[2] = {};                // 28, 29: 19309, 19310
    KWindowBase* m_pGoldCaption = nullptr;           // 30
    KOrvanAutoPutItem* m_pAutoPut = nullptr;         // 38
    KBasicString m_strRate, m_strEquipCaption, m_strStoneCaption;
    int32_t m_nListChoice = kNoChoice;
    int32_t m_nScrollPos = 0;
};

// The two punch forms share their base: the stone function type, the rate
// table and the result messages.
class KOrvanItemPunchHoleVirClass : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleVirClass)
public:
    static constexpr int32_t kGrades = 8, kBands = 12, kSockets = 6;
    static constexpr int32_t kMaxToolCount = 255;
    void class_PropertiesSetup() override;
    // The function type a lucky or anti-destroy stone needs here.
    virtual int32_t GetStoneFuncType() const { return 1; }

    // The rate table in tenths of a percent, by tool grade (0-7), level
    // band ((MinLev - 1) / 10, 0-11) and current socket count (0-5); -1
    // outside.
    static int32_t RateEntry(int32_t grade, int32_t band, int32_t sockets);
    // The band of an equipment level, truncated toward zero (level 0 is 0).
    static int32_t LevelBand(int32_t minLev) { return (minLev - 1) / 10; }
    // The success rate shown: floor(luckyRaise / 10 + entry / 10 + 0.5) in
    // single precision, then prob added, clamped to 1-100. False outside
    // the table.
    static bool PunchRate(int32_t grade, int32_t minLev, int32_t sockets, int32_t luckyRaise, int32_t prob,
                          int32_t* rate);
    // The number on the tool icon: the tool's total backpack count, at most 255.
    static int32_t ToolCount(int64_t total) { return total < 0 ? 0 : total > kMaxToolCount ? kMaxToolCount : int32_t(total); }
    // The message of a result code (0 none).
    static uint32_t ResponseMessageId(int32_t code);

    KOrvanItemPunchHoleVirClass() { m_Cycle.Bind(this, u"KOrvanItemPunchHoleDlg", nullptr, nullptr, nullptr, nullptr); }
    // Equipment: socket checks (19341, 19357), the anti-destroy stone's
    // level (19332); lucky stones of type 1 (19330), anti-destroy stones of
    // type 1 (19331) protecting the equipment (19333); the tool is not
    // marked. With automatic placement only equipment is taken.
    int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) override;
    // Agree's checks: -1 stops silently (an item gone from its index),
    // else the first code of the equipment, the cost and the tool (0 to go
    // on). A code goes to ShowResponseMessage.
    int32_t CheckAgree() const;
    // The request from the slots as they are (the server checks them).
    void FillRequest(SItemPunchHoleRequest* request) const;
    // The full bar: sends the request; without the backpack window nothing
    // is sent and the window is idle again. The send's result.
    int SendMergeBDL();
    // The message of a local check or an answer, with the tool's and the
    // equipment's names and the socket count and limit (code 0).
    void ShowResponseMessage(int32_t result) override;
    // After an answer: every mark cleared, the equipment marked again while
    // it is still at its index, the stones emptied, and the tool slot takes
    // the highest backpack slot that still holds the tool (empty when none
    // is left); the bar stops.
    void ClearStepData() override;
    void ClearData() override;

    SItemOpSlot m_oAntiDestroyStone;
    SItemOpSlot m_oPunchHoleTool;

    // ---- the window (items/KOrvanItemSocketDlg_Punch.cpp) ----
    static constexpr uint16_t kToolSubId = 0, kEquipSubId = 5, kLuckySubId = 6, kAntiDestroySubId = 7;
    static constexpr int32_t kRows = 10, kChildren = 42, kLabels = 4;
    // The window's fixed label places and widths (both forms).
    struct SLabelPlace {
        int32_t x, y, width;
    };
    virtual SLabelPlace LabelPlace(int32_t k) const;
    virtual const char16_t* AutoPutBackground() const { return u"INLAY.INLAY001CN"; }
    virtual bool CostBehindCaption() const { return false; }
    // The screen effects' offset (the short form: over the window).
    virtual KPoint EffectOffset() const { return KPoint{124, 194}; }
    void InitWindow() override;
    int OnDrop(SDragData* data) override;
    void OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnAgree() override;
    void RefreshAll() override;
    void DrawTexts(uint8_t alpha) override;
    const char16_t* TitleSection() const override { return u"EQUIPMOUNTPUNCH"; }
    void ShowSuccessEffect() override;
    void ShowFailureEffect() override;
    void UpdateRenderString() override;
    void UpdateFixRenderString();
    void UpdateEquipIcon();
    void UpdateLuckyStoneIcon();
    void UpdateAntiDestroyIcon();
    void UpdateMaterialIcon();
    void UpdateTriggerTip();
    void UpdateBtnState();
    void UpdateAutoPutItem();
    // The three boxes' choices: 0 to go on, -1 (19379 for the tool, 19380
    // for a stone, 19333 for a stone below the equipment's level) to stop.
    int32_t CheckAutoPutItem();
    void TakeOutSlot(int32_t subId);

    KWindowBase* m_pRateHidden = nullptr;                   // 2
    KOrvanTriggerTipWindow* m_apGuideTrigger[2] = {};       // 3, 4: guide types 10, 11
    KWindowBase* m_apRow[kRows] = {};                       // 8
    KScrollBarBase* m_pScrollBar = nullptr;                 // 9
    KItemPicture* m_pToolIcon = nullptr;                    // 10
    KItemPicture* m_pLuckyIcon = nullptr;                   // 13
    KItemPicture* m_pAntiDestroyIcon = nullptr;             // 14
    KWindowBase* m_pAutoPutHidden = nullptr;                // 15
    KOrvanAutoPutItem* m_apAutoPut[3] = {};                 // 19: lucky, anti-destroy, tool
    KWindowBase* m_apLabel[kLabels] = {};                   // the four labels after the boxes
    KBasicString m_strRate, m_strEquipCaption, m_strToolCaption;
    int32_t m_nScrollPos = 0;
};

class KOrvanItemPunchHoleDlg : public KOrvanItemPunchHoleVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemPunchHoleDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanItemPunchHoleExtendDlg : public KOrvanItemPunchHoleVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemPunchHoleExtendDlg;
    void class_PropertiesSetup() override;
    SLabelPlace LabelPlace(int32_t k) const override;
    const char16_t* AutoPutBackground() const override { return u"TK.INLAY001TK"; }
    bool CostBehindCaption() const override { return true; }
    KPoint EffectOffset() const override;
    uint16_t GetDialogKind() override { return kKind; }
};

// The dismount window has no failure effect.
class KOrvanItemDismountDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemDismountDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemDismountDlg;
    static constexpr uint32_t kPliersItemID = 100047;
    static constexpr int64_t kCost = 1000;
    // The message of a result code (0 none).
    static uint32_t ResponseMessageId(int32_t code);
    // The full bar's second look at the socket choice, which may have
    // changed while the bar ran: 0 when the socket still holds that stone
    // (CheckDismountEquipment), else its code (2: the socket is empty, 0 or
    // holds another stone), and nothing may be sent.
    static int32_t CheckChoiceAtSend(const CCompItemData* equip, uint16_t stoneId, int32_t socket);

    KOrvanItemDismountDlg() { m_Cycle.Bind(this, u"KOrvanItemDismountDlg", nullptr, nullptr, nullptr, nullptr); }
    // Takes the pliers: the stack in the highest backpack slot, whole
    // (marked with its count). None: 19377 and the slot emptied. True when
    // found.
    bool FindPliers();
    // Agree's checks: -1 stops silently (the equipment gone), else the first
    // code of the socket choice, the cost and the room for the stone (4).
    int32_t CheckAgree() const;
    void FillRequest(SItemDismountStoneRequest* request) const;
    // The full bar: the socket choice is checked again; a choice that no
    // longer holds its stone shows code 2's message and sends nothing. No
    // backpack window sends nothing. Either way the window is idle again.
    int SendDismountBDL();
    // The stone's name for code 0.
    void ShowResponseMessage(int32_t result) override;
    // After an answer: the equipment stays (marked again) while it is at
    // its index and still holds a stone; the pliers are taken again; the
    // stone choice is cleared (the socket index stays); the bar stops.
    void ClearStepData() override;
    void ClearData() override;

    SItemOpSlot m_oPliers;
    uint8_t m_byPliersCount = 0;
    int32_t m_nSocketIndex = -1;
    uint16_t m_wStoneID = 0;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // ---- the window (items/KOrvanItemSocketDlg_Dismount.cpp) ----
    static constexpr uint16_t kEquipSubId = 0, kPliersSubId = 1;
    static constexpr int32_t kGuideType = 13, kChildren = 19;
    void InitWindow() override;
    // Opening also finds the pliers (19377 without them).
    int OnShowWindow(int32_t shown) override;
    // Equipment that holds a stone (19375 otherwise).
    int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) override;
    int OnDrop(SDragData* data) override;
    void OnItemDismountByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex);
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnAgree() override;
    void RefreshAll() override;
    void DrawTexts(uint8_t alpha) override;
    int32_t FirstSocketSubId() const override { return 2; }
    const char16_t* TitleSection() const override { return u"EQUIPDISMOUNTSTONE"; }
    void UpdateRenderString() override;
    void UpdateEquipHole() override;
    // A click on socket picture sub id (2-7): the socket and its stone.
    void ChooseSocket(int32_t subId);
    void UpdateEquipIcon();
    void UpdatePliersIcon();
    void UpdateTriggerTip();
    void UpdateBtnState();
    void UpdateAutoPutItem();
    int32_t CheckAutoPutItem();
    void TakeOutEquip();

    KOrvanTriggerTipWindow* m_pGuideTrigger = nullptr;  // 6
    KItemPicture* m_pPliersIcon = nullptr;              // 11
    KOrvanAutoPutItem* m_pAutoPut = nullptr;            // 19
};
