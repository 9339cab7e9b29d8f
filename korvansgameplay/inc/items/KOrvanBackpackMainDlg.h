#pragma once
// KOrvanBackpackMainDlg: the backpack window (dialog kind 0x307).
//
// It shows one page of the player's backpack (pages of 20 slots) on a grid
// of 20 icons, chosen with eight page tabs, and the player's gold, silver
// and the page's used/usable count. Pages 0-7 can also stand alone in page
// windows of their own (dialog kinds 776-783; the page windows forward
// their clicks here). The window never changes an item: every change is a
// request through the player pawn or through the window that takes the
// item; the backpack handlers refresh it once the server answered.
//
// Drag and drop: a shown icon's item can be dragged out (source kind 1);
// the window takes backpack items (moved), storage and guild storage items
// (taken out) and shop goods (bought). Windows that hold an amount of a
// backpack stack record it here (the drag counts) and the grid shows the
// stack less that amount.
//
// The item actions (double click, menu entries, split, confirmations) are
// in KOrvanBackpackMainDlg_Actions.cpp; the item-select modes'
// confirmations in KOrvanBackpackMainDlg_Select.cpp.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KAcceleratePicture;
class KButtonBase;
class KMenuItemData;
class CItemAreaMain;
class KPlayerBase;
struct SDragData;

// What the backpack window asks of a page window (kinds 776-787). The page
// windows implement it beside their dialog base; the backpack finds them by
// dialog kind (KWindowManager::GetDialog) and reaches this face with a
// dynamic_cast.
class IBackpackPageWindow {
public:
    // Not noexcept: the windows that implement it have throwing destructors.
    virtual ~IBackpackPageWindow() noexcept(false) = default;
    // The page the window shows (0-11).
    virtual int32_t GetPageID() const = 0;
    // Grid icon 0-19 of the window, null outside that range.
    virtual KAcceleratePicture* GetPageIcon(int32_t icon) = 0;
    virtual KButtonBase* GetPageSortBtn() = 0;
    virtual KButtonBase* GetPageDropBtn() = 0;
    virtual void RefreshSelectIcon() = 0;
    virtual void RefreshSortBtn() = 0;
    virtual void UpdateBackPackBtn() = 0;
    virtual void UpdateRenderString() = 0;
};

class KOrvanBackpackMainDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackMainDlg)
public:
    // eDialog_BackpackMainDlg (base/OrvansDialogKinds_Items_Backpack.h),
    // defined in the source: most of the game includes this header, and an
    // edited row then recompiles the row's own users only.
    static const uint16_t kKind;
    static constexpr int32_t kSlotsPerPage = 20;
    static constexpr int32_t kTabCount = 8;
    static constexpr int32_t kPageWindowCount = 12;
    static constexpr uint16_t kFirstPageKind = 776;
    static constexpr uint8_t kNoTarget = 255;
    static constexpr uint16_t kStorageKind = 1033, kGuildStorageKind = 2059, kShopKind = 1283;
    static constexpr uint16_t kCalculatorKind = 518, kPopupMenuKind = 3;
    static constexpr uint16_t kHelpKind = 2055, kHelpExtendKind = 2085;
    static constexpr int32_t kHelpTopic = 1002;
    static constexpr uint32_t kForbiddenPageMessage = 50061, kNoDestroyMessage = 50043;
    static constexpr uint32_t kForbidText1 = 14297, kForbidText2 = 14298;
    static constexpr uint32_t kSortTip = 14069, kDropTip = 14070, kTabTip = 19252, kTabDisabledTip = 19253;
    // Drag source kinds (SDragData::m_wSourceKind) the window acts on.
    static constexpr uint16_t kDragPackItem = 1, kDragStorage = 7, kDragShopGoods = 14, kDragGuildStorage = 23;
    // Button states of KButtonBase::SetButtonDefaultState.
    static constexpr int32_t kBtnNormal = 0, kBtnPressed = 1, kBtnDisabled = 2;
    static constexpr int32_t kShowFocus = 18, kHide = 1;
    static constexpr uint32_t kWindowTextColorRGB = 0xFFFFFF;

    KOrvanBackpackMainDlg();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnCancel() override;
    // The window-tree dump's texts: gold, silver and the page count.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- the ten operations added by this window (the tutorial form overrides some) ----
    virtual void UpdateRenderString();
    virtual void RefreshSwitchPage(int32_t page);
    virtual void RefreshDockPage();
    virtual void OnSortItem();
    virtual void OnDropItem();
    virtual int32_t GetInsideBoardCount();
    virtual void UpdateBackPackBtn_InsidePage();
    virtual void RefreshSelectIcon_InsidePage();
    virtual void RefreshSwitchPage_CN(int32_t page);
    virtual void RefreshDockPage_CN();

    // ---- item-mall guide mode (ENABLEIBITEMGUIDEINFO,
    // KOrvanBackpackMainDlg_IBGuide.cpp) ----
    static constexpr double kIBGuidePauseSeconds = 5.0;
    // The inside pages among all eight tabs (guide mode shows every tab).
    int32_t GetInsideBoardCount_CN();
    // A tab click in guide mode: the page, its docking, icons and texts,
    // the guide button, and the page's data when not yet received.
    void ClickPackPageBtn_CN(int32_t page);
    // The board over a forbidden page, or over a page not yet open (with
    // flag 1) together with the guide button.
    void RenderForbidBoard_IBGuide(const KPoint& position, int32_t flag);
    void RenderForbidBoard_CN(const KPoint& position, int32_t flag);
    // The guide function type of the guide button for the current page
    // (k = page, less IB when the page is not open; 2 <= k < 6 - IB gives
    // k + 13, else 21).
    static int32_t IBShopFuncType(int32_t currentPage, int32_t maxPage, int32_t ibPages);
    // The guide lock CItemFunctionManager asks: -1 no backpack window,
    // 1 paused, 0 free (and the pause starts).
    static int BackpackGuideLock();

    // ---- refreshes other windows call ----
    void UpdateBackPackBtn();
    void RefreshSortBtn();
    void RefreshSortBtn_InsidePage();
    void SetSelectRealIndex();
    void SetSortBtnState(int32_t state);
    void SetDropBtnState(int32_t state);
    void UpdateMenuData(int32_t slot);
    void OnOpenHelpDlg();
    void OnLinkIBShop();

    // ---- attachment, pages, docking ----
    // 1 while a window that works on backpack items is shown beside it.
    void SetAttachDialog(int32_t attach);
    int32_t IsAttachDialog() const { return m_bNoAttachDialog == 0 ? 1 : 0; }
    void ReceiveAllAlonePage();
    int32_t GetCurrentPage() const { return m_nSwitchPage; }
    int32_t GetSelectRealIndex() const { return m_nSelectRealIndex; }
    int32_t IsInsidePage(int32_t page) const;
    void SetInsidePage(int32_t page, int32_t inside);
    void HideItemPage(int32_t page);
    void HideItemPage_MoveOverlap();
    int32_t AutoGenerateSwitchPage();
    // The page window of page 0-11 (kind 776 + page), or null.
    KDialogBase* GetItemSubDlg(int32_t page);
    // Its page-window face, or null.
    IBackpackPageWindow* GetItemSubPage(int32_t page);
    // Position of slot g's icon relative to this window.
    bool GetGridPosByIndex(int32_t realIndex, KPoint& out);
    void OnSpawnEffect(uint32_t itemId, int32_t realIndex);
    // Plays a use effect over the interface at a screen point (through the
    // emitter manager); a test puts a recorder in its place.
    using UseEffectSpawner = void (*)(const KBasicString& package, float x, float y);
    static UseEffectSpawner s_pfnSpawnUseEffect;

    // ---- drag and drop ----
    // A global index, or 255 for none. In query mode no tip, message or
    // forbidden-page test, and a full page answers its slot 0.
    int32_t DecideDragItemTargetGrid(const KPoint& cursor, uint32_t itemId, int32_t page,
                                     KAcceleratePicture* const* icons, int32_t query);
    void SetDragTargetPage(int32_t flag, int32_t page);
    void UpdateDragTargetPage(const SDragData* data);
    void RenderDragTargetPage(const KPoint& origin);
    int32_t InsertHyperLink(int32_t realIndex);

    // ---- drag counts: amounts of backpack stacks another window holds ----
    struct SDragCountInfo {
        uint8_t byIndex = 0;
        uint8_t byLentCount = 0;
        uint8_t byReserved = 0;
        uint32_t unItemID = 0;
        bool operator==(const SDragCountInfo&) const = default;
    };
    static constexpr int32_t kMaxLentCount = 99;
    int32_t FindIndex4DragCount(uint32_t itemId, int32_t index) const;
    void SetDragCount(uint32_t itemId, int32_t index, int32_t delta);
    int32_t GetDragCount(uint32_t itemId, int32_t index) const;
    void ClearDragCount();

    // With ENABLEIBITEMGUIDEINFO on, starts the guide pause: the item-mall
    // guide stays shut for kIBGuidePauseSeconds of shown frame time.
    void EnableSeparateIBGuideTime();

    // ---- item actions on one backpack item (global index g;
    // KOrvanBackpackMainDlg_Actions.cpp). None changes the backpack: each
    // sends a request, asks a confirmation or hands the item to the window
    // that works on it. ----
    // The double click: the first shown item window takes the item (storage,
    // guild storage, shop, repair, merge, punch, mount, dismount,
    // manufacture, identify, siege manufacture, stall setup, portable trade,
    // crystallize; a player trade takes nothing; the deity-key feeding and
    // life-skill input windows may decline), else the item is used.
    void OnDBClickItem4Real(int32_t g);
    // The shortcut bar's use of slot g (a stall being set up decides).
    void OnUseLinkItem4Real(int32_t g);
    void OnUsingItem4Real(int32_t g);
    void OnUsingItemInStall4Real(int32_t g);
    // Whether slot g can be used now, without a window and without messages
    // but 50061: 0 usable, -1 not.
    static int32_t CheckUsingItem4Real(int32_t g);
    void OnSaveItem2Storage4Real(int32_t g);
    void OnSaveItem2GuildStorage4Real(int32_t g);
    void OnSell2Npc4Real(int32_t g);
    void OnRepairEquip4Real(int32_t g);
    void OnItemMerge4Real(int32_t g);
    void OnItemPunch4Real(int32_t g);
    void OnItemMount4Real(int32_t g);
    void OnItemDismount4Real(int32_t g);
    void OnItemManufact4Real(int32_t g);
    void OnEquipIdentify4Real(int32_t g);
    void OnSiegeItemManufact4Real(int32_t g);
    void OnEquipLowerLev4Real(int32_t g);
    void OnSelectGWUpgradeItem(int32_t g);
    void OnSelectGWDogradeItem(int32_t g);
    void OnCrystalizeItemDlg4Real(int32_t g);
    // A double click turned into a drop onto the stall setup (1280) or the
    // portable trade (1290) window, exactly as a drag from the backpack.
    void OnStallDBClick4Real(int32_t g);
    void OnPortableTradeDBClick4Real(int32_t g);
    // Destroy: the player's confirmation and request (ProcDropItem).
    void OnDropItem4Real(int32_t g);
    // Split: the calculator (518) asks 1 to count - 1; its answer comes to
    // UpdateCutItemCount, applied to the slot then selected.
    void OnCutItem4Real(int32_t g);
    void UpdateCutItemCount(const void* data, int32_t size);
    static void OnCutCalculatorCallBack(void* owner, const void* data, int32_t size);
    // Crystallize (box 27) and the empty experience key (box 55): the
    // player's confirmation boxes; one at a time.
    void OnCrystalize4Real(int32_t g);
    void OnUseEmptyExpKey4Real(int32_t g);
    // The keypad item function: remembers the item and asks 50/15; the
    // server's 50/16 opens the keypad, whose code goes to OnItemKeyPadCallBack.
    void OnItemKeyPadFunc4Real(int32_t g);
    // Every left click on an item: a class outside the known ones is told
    // in a debug line.
    void OnGuildTip44Real(int32_t g);
    static constexpr uint16_t kBoxCrystalize = 27, kBoxUseEmptyExpKey = 55;
    static constexpr uint32_t kStallGoodsMessage = 2824, kCutOffMessage = 50082, kCutZeroText = 2802;
    static constexpr uint32_t kPaymentUnbindMessage = 50045, kExpKeyBusyMessage = 18886;
    static constexpr uint32_t kNoUseMessage = 18267, kNoUseLegalText = 1265, kNoRepairNeededText = 19264;
    static constexpr uint32_t kCutPromptText = 19202, kCrystalizeText = 18934, kEmptyExpKeyText = 18892;
    static constexpr int32_t kCommandUseItem = 8, kCommandDestroyItem = 6;
    static constexpr int32_t kEquipPositionByItem = 17;

    // ---- the item-select modes' confirmations (a left click on an item
    // while the window manager's select mode is on;
    // KOrvanBackpackMainDlg_Select.cpp). Each acts only in its own mode: it
    // writes the chosen item into the pending record and, when the item
    // fits the tool, opens the wide Yes/No box of its code (48 repair, 50
    // mount repair, 51 identification undo, 60 pet hatching tool), whose
    // answer the player's callback sends. 1 when the box opened, else 0
    // (every refusal is silent and the mode stays on). ----
    static constexpr uint16_t kBoxManualRepair = 48, kBoxManualRepairHorse = 50, kBoxIdentifyUndo = 51,
                              kBoxPetHatchTool = 60;
    int32_t OnSelectManualRepairItem(int32_t index);
    int32_t OnSelectManualRepairHorseItem(int32_t index);
    int32_t OnSelectIdentifyUndoItem(int32_t index);
    int32_t OnSelectPetHatchToolItem(int32_t index);
    // The repair box's text: 19027, a line break, 19021, the name, 19022,
    // the current endurance, 19023, the shown maximum, 19024 and 19025 each
    // with the target endurance, two line breaks, 19026.
    static KBasicString ManualRepairText(const KBasicString& name, int32_t current, int32_t shownMax, int32_t target);

    // ---- the input window's answers (KOrvanBackpackMainDlg_InputCallBacks.cpp) ----
    // Class functions: the pop-up input window calls them with its
    // SPopupCallbackData. 50/4's name of the player to warp to: 34/1 (a
    // name of at most 16 characters); an empty name shows string 4513 and
    // the player's own name the text of warp result 25; nothing is sent then.
    static void WarpToActorCallBack(void* owner, const void* data, int32_t size);
    // 50/16's key-pad code for the remembered item-function item: 50/6 with
    // its backpack slot, item id and the code (17 bytes). An empty code or
    // one with a character outside printable ASCII shows string 18938; a
    // slot that no longer holds the remembered item sends nothing.
    static void OnItemKeyPadCallBack(void* owner, const void* data, int32_t size);
    static constexpr int32_t kKeyPadCodeBytes = 17;

    // ---- the item waiting for its confirmation box (a drop: the use part
    // holds slot, count, 0 and the item id); written and read by the
    // player's item operations, never by the window itself ----
    struct SConfirmItemInfo {
        uint8_t byUseSlot = 0;
        uint8_t byUseCount = 0;
        uint8_t byUseExtra = 0;
        uint32_t dwUseItemID = 0;
        // The item a select mode picked (repair, identify undo, pet hatch):
        // its slot, its record's fourth byte and its id; the boxes those
        // modes ask read it.
        uint8_t byTargetSlot = 0;
        uint8_t byTargetExtra = 0;
        uint32_t dwTargetItemID = 0;
        bool operator==(const SConfirmItemInfo&) const = default;
    };
    void SetConfirmItemInfo(const SConfirmItemInfo& info) { m_ConfirmItemInfo = info; }
    const SConfirmItemInfo& GetConfirmItemInfo() const { return m_ConfirmItemInfo; }
    SConfirmItemInfo* GetUseItemInfo() { return &m_ConfirmItemInfo; }

    // The gold, silver and count texts as last built.
    const KBasicString& GetGoldString() const { return m_strGold; }
    const KBasicString& GetSilverString() const { return m_strSilver; }
    const KBasicString& GetItemCountString() const { return m_strItemCount; }
    int32_t GetDragTargetPage() const { return m_nDragTargetPage; }
    KAcceleratePicture* GetItemIcon(int32_t icon) const {
        return icon >= 0 && icon < kSlotsPerPage ? m_pItemIcon[icon] : nullptr;
    }
    KButtonBase* GetSwitchBtn(int32_t tab) const { return tab >= 0 && tab < kTabCount ? m_pSwitchBtn[tab] : nullptr; }

    // ---- members ----
    KWindowBase* m_pLinkIBShopBtn = nullptr;
    int32_t m_bSeparateIBGuide = 0;
    double m_dIBGuideTime = 0.0;
    KButtonBase* m_pCloseBtn = nullptr;
    int32_t m_nSelectRealIndex = -1;
    KMenuItemData* m_pMenuItemData = nullptr;  // owned
    KBasicString m_strItemCount;
    KButtonBase* m_pSwitchBtn[kTabCount] = {};
    int32_t m_nSwitchPage = 0;
    int32_t m_bInsidePage[kTabCount] = {1, 1, 1, 1, 1, 1, 1, 1};
    KAcceleratePicture* m_pItemIcon[kSlotsPerPage] = {};
    KButtonBase* m_pSortBtn = nullptr;
    KButtonBase* m_pDropBtn = nullptr;
    int32_t m_bCanCut = 1;
    // Set while the double click hands an item to the life-skill input
    // window: that step asks AskDragData with the icon index as the click
    // carried it, outside 0-19 for a detached page's item by design, and
    // such a refusal then writes no log or debug line.
    bool m_bDragHandOver = false;
    int32_t m_nDragTargetPage = -1;
    KButtonBase* m_pHelpBtn = nullptr;
    KBasicString m_strGold;
    KBasicString m_strSilver;
    int32_t m_bNoAttachDialog = 1;
    int32_t m_bCanSort = 1;
    int32_t m_bSortWait = 0;
    std::vector<SDragCountInfo> m_vecDragCount;
    SConfirmItemInfo m_ConfirmItemInfo;
    KWindowBase* m_pForbidBoard = nullptr;
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_CompareTipData;
    KBasicString m_strCalculatorPrompt;

protected:
    // Kind of the item menu: 2 shop shown, 1 storage shown, else 0.
    static int32_t MenuKind();
    void MarkDirty() { OnDirtyNotify(); }
    // The icon of this window under the screen cursor, or -1.
    int32_t IconUnderCursor(const KPoint& cursor, KAcceleratePicture* const* icons) const;
    // The board of a forbidden page: the picture at the position and the
    // two texts of the forbidden page.
    void RenderForbidBoard_Normal(const KPoint& position);
    // The board over the shown page: the guide form with ENABLEIBITEMGUIDEINFO,
    // else the plain board of a forbidden page.
    void RenderForbidBoard(const KPoint& at, int32_t flag);
    // The children: all of them when `all`, else only the close, page,
    // sort and drop buttons (this window: the shown page's data is loaded;
    // the tutorial form: the lesson's player has a backpack).
    void RenderVisibleChildren(const KPoint& origin, int32_t mode, bool all);
    void FullPageRefresh(int32_t page);

    // ---- the pieces this window and its tutorial form share; each works
    // on the backpack it is given (the main player's or the lesson's) ----
    // Puts the inside tabs in their rows (the front row holds the page's
    // row, the pressed tab `pressedDrop` pixels lower), shows and enables
    // those below maxPage, hides and disables the rest, presses the page's
    // tab and makes it current. False, with nothing changed after the
    // debug line, when a tab is missing.
    bool LayOutTabs(int32_t page, int32_t maxPage, int32_t pressedDrop);
    // A tab's caption: the page number `number` (none for an item-mall
    // tab) at (6, 4), (6, 5) for an item-mall tab, and its four state
    // pictures, the item-mall ones for an item-mall tab.
    static void SetTabLook(KButtonBase* tab, int32_t number, bool mall);
    // Hides every page window, then shows the separate pages below the
    // backpack's page count.
    void DockPageWindows(CItemAreaMain* area);
    // Every grid icon emptied and hidden.
    void ClearPageIcons();
    // The selection mark on each shown icon, the drop button enabled over
    // the selected one; false when an icon is missing.
    bool MarkSelectedIcons();
    // A sort that waits for its answer ends its wait; else the page can be
    // sorted again and the sort button takes `state`.
    void ApplySortRefresh(int32_t state);
    // The gold, silver and page count texts of the player's backpack (none
    // without one), passed on to the shown page windows.
    void BuildRenderStrings(KPlayerBase* player);
    // The cached face (back picture, static texts, money and page count),
    // built when stale, drawn at abs. The backpack's own face
    // (`backpackFace`) draws the money texts in their amount's colour as it
    // is and also puts the children (as `loaded` allows) and the board into
    // the cache; the tutorial form's money texts take the window's alpha and
    // its cache holds neither.
    void RenderCachedFace(const KPoint& abs, uint8_t alpha, bool backpackFace = false, bool loaded = false);
    // The drag target page given up once the cursor left this window.
    void DropDragTargetOutside();
    // The tip text of a page tab under the cursor, or 0.
    uint32_t TabTipText(const KWindowBase* hovered) const;
    // Every page window hidden.
    void HidePageWindows();
};
