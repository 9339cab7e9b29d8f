#pragma once
// KOrvanStorageMainDlg: the storage window (dialog kind 0x409).
//
// Ten pages of 40 slots (global index = page x 40 + slot). A page is closed
// (state 0), a rent page (1, usable while its rent is not overdue) or a
// mission page (2, usable with game-function flag 5/4). One page is shown
// inside the window, chosen with its tab; any page can be pulled out by its
// tab into its page window (KOrvanStorageSubDlg1-10, kinds 0x40A-0x40E and
// 0x424-0x428) and comes back when that window closes or is left over this
// one after a move.
//
// The window sends requests through the main player and never changes
// items itself; the storage handlers call UpdateStorage once the server's
// answer is applied. The item actions it ran (destroy asked, split opened)
// are also listed in m_vecActions, which the menu's tests read.
//
// Drag and drop: a shown icon's item is dragged as drag type 7 ("Stroage");
// backpack items (type 1, mark clear) are deposited, storage items moved. A
// storage item let go outside every window asks to destroy it.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "items/KOrvanStorageWindowBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KLabel;
class KMenuItemData;
class KOrvanStorageSubDlgBase;
class KPlayerBase;
class KRenderInterface;
class KWindowBase;
struct SDragData;

class KOrvanStorageMainDlg : public KOrvanStorageWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStorageMainDlg)
public:
    static constexpr uint16_t kKind = 0x409;
    static constexpr uint16_t kBackpackKind = 775, kCalculatorKind = 518, kPopupMenuKind = 3;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void Destroy() override;
    // Binds the layout's children in their order: 1 close, 2-11 the tabs,
    // 12 drop, 13 sort, 14-53 the icons (row x 10 + column, placed at
    // 34 + 39 x column, 98 + 39 x row), 54 the closed-page board, 55-56 its
    // two children, 57 the mission board, 58 the item-mall link (hidden).
    // A missing child leaves its member null. Then the rent label and the
    // first refresh.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Shown: the backpack beside it, the opening page. Hidden: the backpack
    // and the page windows too.
    int OnShowWindow(int32_t shown) override;
    // The icons' commands (sub-command 7, the icon index in param): a left
    // click selects (with Alt, a stack above 1 is split); a right click
    // selects and opens the item menu; a double click takes the item out to
    // the backpack's shown page; Shift + click links it into the chat line;
    // the menu's choice (event 6) runs on the selection. A tab's click
    // (sub-command 19, the page) shows an inside page below the area's page
    // count. Answers the sub-command.
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Escape: hides the window and ends what opened it (the NPC's storage
    // function in NPC talk, the item-mall service).
    void OnCancel() override;
    // The window-tree dump's texts: the count and the rent text.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static constexpr int32_t kIconCommand = 7;
    static constexpr int32_t kTabCommand = 19;
    static constexpr int32_t kLinkEvent = 51;
    static constexpr uint16_t kDragPackItem = 1, kDragStorage = 7;

    enum EAction : int32_t { eAction_Drop = 1, eAction_Cut = 2 };
    struct SAction {
        int32_t nAction = 0;
        int32_t nIndex = 0;
        bool operator==(const SAction&) const = default;
    };
    // Asks to destroy the item at a global index (the destroy box).
    void OnDropItem4Real(int32_t index);
    // Opens the split calculator for the stack at a global index (largest
    // number: its count less 1).
    void OnCutItem4Real(int32_t index);
    // The calculator's answer ({confirmed, number}): 0 shows string 2802,
    // else the split of the selected stack is asked.
    static void UpdateCutItemCount(void* owner, const void* data, int32_t size);
    std::vector<SAction> m_vecActions;

    // After the server's answer: rent state, texts and icons again, the
    // drag-target mark cleared. Counted in m_nStorageUpdates.
    void UpdateStorage();
    int32_t m_nStorageUpdates = 0;
    // Brings every detached page back inside and shows the page
    // AutoGenerateSwitchPage chooses.
    void ReceiveAllAlonePage();

    static constexpr int32_t kPages = 10;
    static constexpr int32_t kPageSlots = 40;
    static constexpr int32_t kSlots = 400;
    static constexpr uint16_t kNoSlot = 0xFFFF;
    static constexpr uint16_t kAutomaticBackpackSlot = 255;
    enum EPageState : uint32_t { kPageClosed = 0, kPageRent = 1, kPageMission = 2 };
    enum EStorageRentState : int32_t {
        kRentNone = 0,
        kRentRunning = 1,
        kRentOverdue = 2,
        kRentMission = 3,
        kRentError = 4,
        kRentStart = 5
    };
    // A tab caption's colour.
    enum ECaption : int32_t { eCaption_Keep = 0, eCaption_White = 1, eCaption_Red = 2, eCaption_Error = 3 };

    // A page may be used: a rent page not overdue, or a mission page with
    // its flag.
    static bool IsUsablePage(uint32_t pageState, int32_t rentState, bool missionFlag);
    // Why a page may not be used: "Mission Need", "Rent Overdue",
    // "InitForbid"; null for a usable page.
    static const char16_t* RefusalReason(uint32_t pageState, int32_t rentState, bool missionFlag);
    // The page number the rent texts show: [1, 2, 3, 4, 0, 5-9].
    static int32_t RentPageNumber(int32_t page);
    // Hours of rent left: 0 once the end has passed.
    static uint32_t HoursLeft(uint32_t endHour, uint32_t nowHour);
    // T(2225), days + T(2226), hours + T(2227), or T(2228) for none left.
    static KBasicString RentTimeText(uint32_t hoursLeft);
    struct SRentView {
        int32_t nRentState = -1;  // -1: the window keeps its own
        KBasicString strText;
        bool bKeepText = false;
        bool bRed = false;
    };
    // The rent label of a page: its text, colour and the rent state kept.
    static SRentView RentView(int32_t page, uint32_t pageState, int32_t rentState, bool missionFlag,
                              uint32_t hoursLeft);
    // The rent state and hours left of a page of a player's account
    // (CRentManager::CheckAccRentState and the rent record's end hour).
    static int32_t AccountRentState(KPlayerBase* player, int32_t page, uint32_t& hoursLeft);
    // Where the tabs stand: mission pages first, six a row, rows upward;
    // only inside pages are placed (a detached page still takes its place).
    struct STabPlace {
        int32_t x = 0;
        int32_t y = 0;
        bool bPlaced = false;
        bool operator==(const STabPlace&) const = default;
    };
    static std::array<STabPlace, kPages> TabPlaces(const uint32_t (&states)[kPages], const int32_t (&inside)[kPages]);
    // Reads every page's state into `states` and moves the inside pages'
    // tabs to their places, mission pages first. A missing tab among the
    // other pages ends it (false): the tabs before it in that order are
    // placed, the rest are not; a mission page's missing tab is passed over.
    bool PlaceTabs(uint32_t (&states)[kPages]);
    // Whether a page's tab shows: rent pages while rented (or overdue and
    // holding items), mission pages always, closed pages never; -1 for a
    // rent state out of range.
    static int32_t TabShown(uint32_t pageState, int32_t rentState, int32_t itemsHeld);
    // The caption colour of a tab by its page's state, rent state and the
    // mission flag.
    static ECaption TabCaptionColor(uint32_t pageState, int32_t rentState, bool missionFlag);

    // The main player's page state, rent state (as the page window keeps
    // it) and mission flag.
    uint32_t PageState(int32_t page) const;
    bool MissionFlag() const;
    int32_t GetPageRentState(int32_t page) const;
    void SetPageRentState(int32_t page, int32_t state);
    bool IsUsable(int32_t page) const;
    // The shown page with this window's own rent state.
    bool IsShownPageUsable() const;
    int32_t IsInsidePage(int32_t page) const override;
    void SetInsidePage(int32_t page, int32_t inside) override;
    // The page shown on opening: the first inside mission page, else the
    // first inside rent page that is rented or holds items; -1 for none.
    int32_t AutoGenerateSwitchPage() const override;
    // Inside pages below the area's page count that can hold items.
    int32_t GetInsideBoardCount() const;
    // The page window of page 0-9 (kinds 1034-1038, 1060-1064), or null.
    KOrvanStorageSubDlgBase* GetItemSubDlg(int32_t page) const;
    static uint16_t PageWindowKind(int32_t page);
    // A detached page comes back inside (its window's close).
    void HideItemPage(int32_t page) override;

    // ---- item-mall guide forms (ENABLEIBITEMGUIDEINFO) ----
    // Every inside page's tab shows; the link button shows over a page that
    // can be bought (a closed page or a rent page not running).
    void RefreshSwitchPage_CN(int32_t page);
    // Every page window hidden (a missing one ends it), then those of the
    // pages that are not inside shown.
    void RefreshDockPage_CN();
    // The first inside mission page, else the first inside rent or closed
    // page; -1 for none.
    int32_t AutoGenerateSwitchPage_CN() const;
    int32_t GetInsideBoardCount_CN() const;
    // White for an open mission page or a running rent page; else light red
    // on the shown page, red on the others.
    void RefreshRentButtonPicture_CN(int32_t page, int32_t rentState, KButtonBase* tab);
    void ClickPackPageBtn_CN(int32_t page);
    // The board over a page the player cannot use yet: the mission board
    // over a locked mission page, else (a page neither open nor rented) the
    // item-mall board (string 2233) with the link button.
    // RenderForbidBoard_IBGuide draws RenderForbidBoard_CN: the board of the
    // current page, its picture only with flag 1 (the cache pass), its
    // texts and the link button in either pass.
    void RenderForbidBoard_IBGuide(const KPoint& origin, int32_t flag);
    void RenderForbidBoard_CN(const KPoint& origin, int32_t flag);
    // A shown link button drawn by a board: its present state's picture from
    // the origin, then its texts at its place.
    static void DrawLinkButton(KWindowBase* link, const KPoint& origin, int32_t flag);
    // A board's notice that the page is closed: the text in red, 22 high,
    // outlined in black, centred over the window's width and height.
    static void DrawForbidNotice(KRenderInterface& renderer, const KBasicString& text, const KPoint& origin,
                                 int32_t width, int32_t height);
    // The link button: the item-mall guide of the shown page (type page + 22)
    // when its record offers any goods.
    void OnLinkIBShop();
    // The same for any page (the page windows' link buttons).
    static void LinkIBShopOfPage(int32_t page);
    // Whether the guide forms run (the switch; the tab form also needs a
    // region above 2).
    static bool IBGuideOn();
    static bool IBGuideTabsOn();

    // ---- refreshes ----
    void RefreshSwitchPage(int32_t page) override;
    void RefreshDockPage();
    void RefreshRentButtonPicture(int32_t page, int32_t rentState, KButtonBase* tab);
    void UpdateRentState() override;
    void UpdateRentState_InsidePage();
    void UpdateStorageBtn() override;
    // Fills the shown page's icons from the storage (all hidden first). An
    // item the item table does not know is skipped with a log line; the
    // others are filled. The sort button comes back unless a sort waits.
    void UpdateStorageBtn_InsidePage();
    void SetSelectRealIndex();
    void RefreshSelectIcon_InsidePage();
    void SetDropBtnState(int32_t state);
    void UpdateRenderString() override;
    // RefreshSwitchPage(shown page), RefreshDockPage, UpdateStorageBtn,
    // UpdateRentState, UpdateRenderString.
    void FullRefresh() override;
    void UpdateMenuData(int32_t slot);
    // The item's link into the focused chat line: 1 when inserted.
    int32_t InsertHyperLink(int32_t global);

    // ---- where an item lands ----
    // Where an item dropped on a page goes: a stack of it with room, else
    // the first empty slot, else slot 0 (automatic) or none (34/6 shown).
    int32_t DecideAutoTargetSlot(int32_t page, uint32_t itemId, int32_t automatic) const;
    // The target of a drop at the cursor: a usable page's tab (placed
    // automatically), else the icon under the cursor on the page, else
    // automatic placement on the page. A global index or 0xFFFF.
    int32_t DecideDragItemTargetGrid(const KPoint& cursor, uint32_t itemId, int32_t page, KItemPicture* const* icons,
                                     int32_t automatic);
    void SetDragTargetPage(int32_t flag, int32_t page);
    int32_t GetDragTargetPage() const { return m_nDragTargetPage; }
    void RenderDragTargetPage(const KPoint& origin);

    // Deposit (0xFFFF: the shown page's first empty slot) and take-out (255:
    // the backpack's shown page's first empty slot): 0 sent, -1 refused.
    int32_t SavePackItem2Storage(uint32_t itemId, uint16_t backpackSlot, uint16_t storageIndex);
    int32_t LoadStorageItem2Pack(uint32_t itemId, uint16_t backpackIndex, uint16_t storageIndex);
    // Sort the shown page: 1 when asked (the storage holds items).
    int32_t OnSortItem();
    // The drop button: destroy the selected item.
    void OnDropItem();
    void ReleasedOutside(uint32_t itemId, int32_t sourceSlot);
    // Asks to destroy the dragged storage item (44/9 with its whole count)
    // while its slot still holds it; the page windows use it too.
    static void DropHeldStorageItem(KPlayerBase* owner, uint32_t itemId, int32_t sourceSlot);

    const KBasicString& GetItemCountString() const { return m_strItemCount; }
    const KBasicString& GetRentText() const { return m_strRentText; }
    int32_t GetSwitchPage() const { return m_bySwitchPage; }

    // The player whose storage this is (the main player unless set).
    KPlayerBase* Owner() const;
    KPlayerBase* m_pOwner = nullptr;

    // ---- members ----
    KWindowBase* m_pLinkIBShopBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KMenuItemData* m_pMenuItemData = nullptr;  // owned
    KBasicString m_strItemCount;
    KButtonBase* m_pSwitchBtn[kPages] = {};
    int32_t m_bInsidePage[kPages] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    KItemPicture* m_pItemIcon[kPageSlots] = {};
    KButtonBase* m_pSortBtn = nullptr;
    KButtonBase* m_pDropBtn = nullptr;
    int32_t m_nDragTargetPage = -1;
    int32_t m_bSortWait = 0;
    KBasicString m_strRentText;
    int32_t m_eRentState = kRentStart;
    KWindowBase* m_pForbidBoard = nullptr;
    KWindowBase* m_pForbidBoardChild[2] = {};
    KWindowBase* m_pMissionBoard = nullptr;
    KOrvanTipReferenceData m_TipData;
    KBasicString m_strCalculatorPrompt;
    KLabel* m_pRentLabel = nullptr;
    // The rent state of a page that has no page window.
    int32_t m_aePageRentState[kPages] = {};

protected:
    int32_t PageCount() const override { return kPages; }
    KWindowBase* PageWindow(int32_t page) const override;

private:
    void MarkDirty() { OnDirtyNotify(); }
    void ExtensionRequest(int32_t page);
    void RenderBoards(const KPoint& abs);
};
