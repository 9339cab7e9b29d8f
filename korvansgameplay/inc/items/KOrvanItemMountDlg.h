#pragma once
// The socket windows: punch (801, and 817 in English regions), mount (800)
// and dismount (803).
//
// Each window takes its item and stone (or punch tool) from the backpack,
// sends its request and answers the socket result the server sends back:
// the result code, and with ENABLEAUTOPUTIBITEM the equipment slot and item
// id of the result.
//
// The rules every form shares live here as static operations, so the
// windows and their tests read one table: the socket pictures (the six
// pictures under the equipment), the punch rate and the mount chance, and
// each window's result messages.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "items/ItemOperationCycle.h"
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
    // Agree: nothing while busy or with agree off; the boxes' choices
    // (CheckAutoPutItem: not 0 stops), then CheckAgree: below 0 stops
    // silently, another code shows its message (unless ShowsAgreeCode says
    // no) and 0 starts the bar.
    virtual void OnAgree();
    virtual int32_t CheckAutoPutItem() { return 0; }
    virtual int32_t CheckAgree() const { return -1; }
    virtual bool ShowsAgreeCode(int32_t code) const {
        (void)code;
        return true;
    }
    // A backpack item dropped in (drag type 0 from the backpack): refused
    // while busy (0); else BeforeDropPutIn, PutIn and every refresh.
    int OnDrop(SDragData* data) override;
    virtual void BeforeDropPutIn() {}
    // The backpack's double click: PutIn, and every refresh when it took it.
    void PutInFromBackpack(const SPLAYERITEM& slot, int32_t backpackIndex);
    // Commands: nothing while hidden (0); the full bar (event 9) sends
    // (SendOnTimeUp) and refreshes, a slot's double click (event 3) empties
    // its slot; then the window's own (OnOwnCommand: true when it handled
    // the event, 1), else the dialog's.
    int OnCommand(uint32_t command, intptr_t param) override;
    virtual void SendOnTimeUp() {}
    virtual bool OnOwnCommand(uint32_t event, uint32_t sub, intptr_t param) {
        (void)event, (void)sub, (void)param;
        return false;
    }
    // The list rows' scroll bar (mount and punch; ScrollsRows false leaves
    // the wheel and the bar to the dialog).
    virtual bool ScrollsRows() const { return false; }
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    // The equipment's icon: its picture and count (EquipIconShowsCount
    // false: count 1) while the equipment is at its index, else cleared.
    void UpdateEquipIcon();
    virtual bool EquipIconShowsCount() const { return true; }
    // Whether the slot icons keep their backpack slot record's link value
    // (its 16-bit merge id), which a link into chat carries.
    virtual bool IconsKeepLinkValue() const { return false; }
    // Agree off (2), on (0) when AgreeReady; then the busy buttons.
    void UpdateBtnState();
    virtual bool AgreeReady() const { return false; }
    // A guide trigger shown over its icon while the icon is empty (nothing
    // with automatic placement).
    void ShowTriggerOverEmpty(KOrvanTriggerTipWindow* trigger, const KItemPicture* icon);
    // The children the mount and punch windows share from child `first` on:
    // a busy button, agree, a busy button, the ten list rows (hidden), the
    // scroll bar, the material's icon (sub id 0: the stone, the punch
    // tool), four kept children, the icons of the equipment (5), the lucky
    // stone (6) and the anti-destroy stone (7). False at the first missing
    // one (the rest stay unbound).
    static constexpr int32_t kStoneWindowRows = 10;
    bool BindStoneWindowRun(int32_t first, KWindowBase** rows, KItemPicture*& material);
    // A guide trigger from its child: enabled, clickable, its guide type as
    // its command, hidden. False when the child is not one.
    static bool BindGuideTrigger(KWindowBase* child, KOrvanTriggerTipWindow*& trigger, int32_t guideType);
    // The automatic placement boxes bound to their slots when all of them
    // exist; with automatic placement the triggers are hidden and disabled
    // and each box shows with its guide type, else the boxes hide.
    void SetUpAutoPutBoxes(KOrvanAutoPutItem* const* boxes, SItemOpSlot* const* slots, const int32_t* guideTypes,
                           int32_t count, KOrvanTriggerTipWindow* const* triggers, int32_t triggerCount);
    // A box's ticked choice, or an empty slot.
    static SItemOpSlot BoxChoice(KOrvanAutoPutItem* box);
    // The texts every form starts with: the NPC's name and title, and the
    // player's gold as the money line; with `rates` the money and the cost
    // are cleared and the rate line holds its caption (51817).
    void BeginRenderTexts(bool rates);
    // The lucky stone's raise when its function type is `funcType`, else 0.
    int32_t LuckyRaise(int32_t funcType) const;
    // The shown rate ("%d%%") behind the rate line's caption.
    void AppendRate(int32_t rate);
    // The cost and the money right-aligned at 208 (lines 357 and 382).
    void DrawCostAndMoney() const;
    // The icon a backpack item docks on in the mount and punch windows:
    // equipment, the lucky and anti-destroy stones of the function type, the
    // material of its class.
    KItemPicture* StoneWindowDockIcon(const SITEMATTR& attr, int32_t funcType, uint16_t materialClass,
                                      KItemPicture* material) const;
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
    // The socket tip of a sub id, 1 for a sub id that is no socket picture.
    int32_t SocketTipAt(int32_t subId, KFormattedTextData** data);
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
    // The six socket pictures from child `first` on: sub ids from
    // FirstSocketSubId, their layout places kept, hidden. False when one is
    // missing (the rest stay unbound).
    bool BindSocketPictures(int32_t first);

    // ---- dragging out (items/KOrvanItemSocketDlg_Window.cpp) ----
    // Nothing while busy; an item of the window's own slots dragged out onto
    // the backpack empties the slot of its sub id (TakeOutSlot).
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Nothing while busy; else the drag record of the slot DragSlot names.
    int AskDragData(int32_t element, SDragData* data) override;
    // Nothing while busy; a backpack item dragged over the icon DockIcon
    // names for its record docks there.
    int AskDragDock(SDragData* data, KPoint* dock) override;
    // The icon a backpack item of this record docks on, or null.
    virtual KItemPicture* DockIcon(const SITEMATTR& attr) const {
        (void)attr;
        return nullptr;
    }
    // The slot a sub id drags out of, or null for none.
    virtual const SItemOpSlot* DragSlot(int32_t element) const {
        (void)element;
        return nullptr;
    }
    // A slot's double click (command 3, sub 7 with the sub id in the
    // parameter's low half): unless busy, the backpack's guide time parts
    // and the slot is emptied (TakeOutSlot). Always handled (1).
    int OnSlotDoubleClick(uint32_t sub, intptr_t param);
    // The slot of a sub id emptied, its item given back.
    virtual void TakeOutSlot(int32_t subId) { (void)subId; }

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
    KBasicString m_strCost, m_strMoney, m_strTitle, m_strRate;
    KItemPicture* m_pLuckyIcon = nullptr;        // mount and punch
    KItemPicture* m_pAntiDestroyIcon = nullptr;  // mount and punch
    KScrollBarBase* m_pScrollBar = nullptr;      // mount and punch
    int32_t m_nScrollPos = 0;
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
    static const uint16_t kKind;  // eDialog_ItemMountDlg, defined in its source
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
    // first code (0 to go on; 16 shows nothing: agree is off for it).
    int32_t CheckAgree() const override;
    bool ShowsAgreeCode(int32_t code) const override { return code != 16; }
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

    // ---- the window (items/KOrvanItemMountDlg.cpp) ----
    static constexpr uint16_t kStoneSubId = 0, kEquipSubId = 5, kLuckySubId = 6, kAntiDestroySubId = 7;
    static constexpr int32_t kGuideType = 12, kRows = kStoneWindowRows, kChildren = 38;
    static constexpr int32_t kNoChoice = 13;
    void InitWindow() override;
    void OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) { PutInFromBackpack(slot, backpackIndex); }
    const SItemOpSlot* DragSlot(int32_t element) const override;
    KItemPicture* DockIcon(const SITEMATTR& attr) const override {
        return StoneWindowDockIcon(attr, 1, 508, m_pStoneIcon);
    }
    void SendOnTimeUp() override { SendMergeBDL(); }
    bool OnOwnCommand(uint32_t event, uint32_t sub, intptr_t param) override;
    bool ScrollsRows() const override { return true; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void RefreshAll() override;
    void DrawTexts(uint8_t alpha) override;
    const char16_t* TitleSection() const override { return u"EQUIPMOUNTSTONE"; }
    void UpdateRenderString() override;
    void UpdateFixRenderString();
    void UpdateMaterialIcon();
    void UpdateLuckyStoneIcon();
    void UpdateTriggerTip() { ShowTriggerOverEmpty(m_pGuideTrigger, m_pLuckyIcon); }
    bool AgreeReady() const override;
    void UpdateAutoPutItem();
    // The window's row list is never filled: refreshing it only marks the
    // window for redrawing.
    void UpdateScrollList() { OnDirtyNotify(); }
    // The lucky stone from the box: 0 to go on, -1 (19380) to stop.
    int32_t CheckAutoPutItem() override;
    void TakeOutSlot(int32_t subId) override;

    // Children (the lucky stone's icon is child 24, the anti-destroy
    // stone's 25, the scroll bar 17).
    KWindowBase* m_pRateHidden = nullptr;            // 2
    KOrvanTriggerTipWindow* m_pGuideTrigger = nullptr;  // 3
    KWindowBase* m_apRow[kRows] = {};                // 7-16
    KItemPicture* m_pStoneIcon = nullptr;            // 18
    KWindowBase* m_apCaption[2] = {};                // 28, 29: 19309, 19310
    KWindowBase* m_pGoldCaption = nullptr;           // 30
    KOrvanAutoPutItem* m_pAutoPut = nullptr;         // 38
    KBasicString m_strEquipCaption, m_strStoneCaption;
    int32_t m_nListChoice = kNoChoice;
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
    int32_t CheckAgree() const override;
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
    static constexpr int32_t kRows = kStoneWindowRows, kChildren = 42, kLabels = 4;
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
    // Opening: the cycle's opening, the full ClearData, the fixed texts,
    // then every refresh; closing: the cycle's closing. Both end with the
    // cost caption (19303) and the title in their labels.
    int OnShowWindow(int32_t shown) override;
    // Where the cost text starts (817: behind its caption, whose text is cut
    // to 300 pixels) or ends (801: right-aligned to x 208).
    int32_t CostX() const;
    void OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) { PutInFromBackpack(slot, backpackIndex); }
    const SItemOpSlot* DragSlot(int32_t element) const override;
    KItemPicture* DockIcon(const SITEMATTR& attr) const override {
        return StoneWindowDockIcon(attr, GetStoneFuncType(), 513, m_pToolIcon);
    }
    void SendOnTimeUp() override { SendMergeBDL(); }
    bool OnOwnCommand(uint32_t event, uint32_t sub, intptr_t param) override;
    bool ScrollsRows() const override { return true; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void RefreshAll() override;
    void DrawTexts(uint8_t alpha) override;
    const char16_t* TitleSection() const override { return u"EQUIPMOUNTPUNCH"; }
    void ShowSuccessEffect() override;
    void ShowFailureEffect() override;
    void UpdateRenderString() override;
    void UpdateFixRenderString();
    bool EquipIconShowsCount() const override { return false; }
    bool IconsKeepLinkValue() const override { return true; }
    void UpdateLuckyStoneIcon();
    void UpdateAntiDestroyIcon();
    void UpdateMaterialIcon();
    void UpdateTriggerTip();
    bool AgreeReady() const override;
    void UpdateAutoPutItem();
    // The three boxes' choices: 0 to go on, -1 (19379 for the tool, 19380
    // for a stone, 19333 for a stone below the equipment's level) to stop.
    int32_t CheckAutoPutItem() override;
    void TakeOutSlot(int32_t subId) override;

    // Children (the scroll bar is child 9, the lucky stone's icon 13, the
    // anti-destroy stone's 14).
    KWindowBase* m_pRateHidden = nullptr;                   // 2
    KOrvanTriggerTipWindow* m_apGuideTrigger[2] = {};       // 3, 4: guide types 10, 11
    KWindowBase* m_apRow[kRows] = {};                       // 8
    KItemPicture* m_pToolIcon = nullptr;                    // 10
    KWindowBase* m_pAutoPutHidden = nullptr;                // 15
    KOrvanAutoPutItem* m_apAutoPut[3] = {};                 // 19: lucky, anti-destroy, tool
    KWindowBase* m_apLabel[kLabels] = {};                   // the four labels after the boxes
    KBasicString m_strEquipCaption, m_strToolCaption;
};

class KOrvanItemPunchHoleDlg : public KOrvanItemPunchHoleVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleDlg)
public:
    static const uint16_t kKind;  // eDialog_ItemPunchHoleDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanItemPunchHoleExtendDlg : public KOrvanItemPunchHoleVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleExtendDlg)
public:
    static const uint16_t kKind;  // eDialog_ItemPunchHoleExtendDlg, defined in its source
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
    static const uint16_t kKind;  // eDialog_ItemDismountDlg, defined in its source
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
    int32_t CheckAgree() const override;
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
    void OnItemDismountByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
        PutInFromBackpack(slot, backpackIndex);
    }
    const SItemOpSlot* DragSlot(int32_t element) const override;
    KItemPicture* DockIcon(const SITEMATTR& attr) const override;
    void SendOnTimeUp() override { SendDismountBDL(); }
    // Event 1 with sub 7: a socket picture chosen (taken while busy too:
    // the full bar checks it again).
    bool OnOwnCommand(uint32_t event, uint32_t sub, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void RefreshAll() override;
    void DrawTexts(uint8_t alpha) override;
    int32_t FirstSocketSubId() const override { return 2; }
    const char16_t* TitleSection() const override { return u"EQUIPDISMOUNTSTONE"; }
    void UpdateRenderString() override;
    void UpdateEquipHole() override;
    // A click on socket picture sub id (2-7): the socket and its stone.
    void ChooseSocket(int32_t subId);
    void UpdatePliersIcon();
    void UpdateTriggerTip() { ShowTriggerOverEmpty(m_pGuideTrigger, m_pPliersIcon); }
    bool AgreeReady() const override;
    void UpdateAutoPutItem();
    int32_t CheckAutoPutItem() override;
    void TakeOutEquip();
    void TakeOutSlot(int32_t subId) override {
        if (subId == kEquipSubId) TakeOutEquip();
    }

    KOrvanTriggerTipWindow* m_pGuideTrigger = nullptr;  // 6
    KItemPicture* m_pPliersIcon = nullptr;              // 11
    KOrvanAutoPutItem* m_pAutoPut = nullptr;            // 19
};
