#pragma once
// KOrvanStorageMainDlg: the storage window (dialog kind 0x409).
//
// Ten pages of 40 slots (global index = page x 40 + slot). A page is closed
// (state 0), a rent page (1, usable while its rent is not overdue) or a
// mission page (2, usable with game-function flag 5/4). The window sends
// requests through the main player and never changes items itself; the
// item menu's drop and split are recorded in m_vecActions as well.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KItemPicture;
class KPlayerBase;
class KWindowBase;

class KOrvanStorageMainDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStorageMainDlg)
public:
    static constexpr uint16_t kKind = 0x409;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Binds the layout's children in their order: 1 close, 2-11 the tabs,
    // 12 drop, 13 sort, 14-53 the icons (row x 10 + column, placed at
    // 34 + 39 x column, 98 + 39 x row), 54 the closed-page board, 55-56 its
    // two children, 57 the mission board, 58 the item-mall link (hidden).
    // A missing child leaves its member null.
    void InitWindow() override;
    // The icons' commands (sub-command 7, the icon index in param): a left
    // click selects (with Alt, a stack above 1 is split); a double click
    // takes the item out to the backpack's shown page. A tab's click
    // (sub-command 19, the page) shows an inside page below the area's
    // page count. Answers the sub-command.
    int OnCommand(uint32_t command, intptr_t param) override;
    // Escape: hides the window and ends what opened it (the NPC's storage
    // function in NPC talk, the item-mall service).
    void OnCancel() override;
    static constexpr int32_t kIconCommand = 7;
    static constexpr int32_t kTabCommand = 19;

    enum EAction : int32_t { eAction_Drop = 1, eAction_Cut = 2 };
    struct SAction {
        int32_t nAction = 0;
        int32_t nIndex = 0;
        bool operator==(const SAction&) const = default;
    };
    void OnDropItem4Real(int32_t index);
    void OnCutItem4Real(int32_t index) { m_vecActions.push_back(SAction{eAction_Cut, index}); }

    std::vector<SAction> m_vecActions;

    // Refreshes the rent times of the pages (the rent manager runs it once a
    // minute while the window is shown); the least form counts the calls.
    void UpdateStorage() { ++m_nStorageUpdates; }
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
    enum ERentState : int32_t { kRentNone = 0, kRentRunning = 1, kRentOverdue = 2, kRentMission = 3, kRentStart = 5 };

    // A page may be used: a rent page not overdue, or a mission page with
    // its flag.
    static bool IsUsablePage(uint32_t pageState, int32_t rentState, bool missionFlag);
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
    // Where the tabs stand: mission pages first, six a row, rows upward;
    // only inside pages are placed (a detached page still takes its place).
    struct STabPlace {
        int32_t x = 0;
        int32_t y = 0;
        bool bPlaced = false;
        bool operator==(const STabPlace&) const = default;
    };
    static std::array<STabPlace, kPages> TabPlaces(const uint32_t (&states)[kPages], const int32_t (&inside)[kPages]);

    // The main player's page state, rent state (as the page windows keep
    // it) and mission flag.
    uint32_t PageState(int32_t page) const;
    bool MissionFlag() const;
    int32_t GetPageRentState(int32_t page) const;
    void SetPageRentState(int32_t page, int32_t state);
    bool IsUsable(int32_t page) const;
    int32_t IsInsidePage(int32_t page) const;
    void SetInsidePage(int32_t page, int32_t inside);
    // The page shown on opening: the first inside mission page, else the
    // first inside rent page that is rented or holds items; -1 for none.
    int32_t AutoGenerateSwitchPage() const;
    // Inside pages below the area's page count that can hold items.
    int32_t GetInsideBoardCount() const;

    // Where an item dropped on a page goes: a stack of it with room, else
    // the first empty slot, else slot 0 (automatic) or none (34/6 shown).
    int32_t DecideAutoTargetSlot(int32_t page, uint32_t itemId, int32_t automatic) const;
    // Deposit (0xFFFF: the shown page's first empty slot) and take-out (255:
    // the backpack's shown page's first empty slot): 0 sent, -1 refused.
    int32_t SavePackItem2Storage(uint32_t itemId, uint16_t backpackSlot, uint16_t storageIndex);
    int32_t LoadStorageItem2Pack(uint32_t itemId, uint16_t backpackIndex, uint16_t storageIndex);
    // Sort the shown page: 1 when asked (the storage holds items).
    int32_t OnSortItem();
    void ReleasedOutside(uint32_t itemId, int32_t sourceSlot);

    // Fills the shown page's icons from the storage (all hidden first). An
    // item the item table does not know is skipped with a log line; the
    // others are filled. The sort button comes back unless a sort waits.
    void UpdateStorageBtn_InsidePage();

    // The player whose storage this is (the main player unless set).
    KPlayerBase* Owner() const;
    KPlayerBase* m_pOwner = nullptr;
    uint8_t m_bySwitchPage = 0;
    int32_t m_nSelectRealIndex = -1;
    int32_t m_bSortWait = 0;
    int32_t m_bInsidePage[kPages] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t m_aePageRentState[kPages] = {};
    KWindowBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pSwitchBtn[kPages] = {};
    KWindowBase* m_pDropBtn = nullptr;
    KWindowBase* m_pSortBtn = nullptr;
    KItemPicture* m_pItemIcon[kPageSlots] = {};
    KWindowBase* m_pForbidBoard = nullptr;
    KWindowBase* m_pForbidBoardChild[2] = {};
    KWindowBase* m_pMissionBoard = nullptr;
    KWindowBase* m_pLinkIBShopBtn = nullptr;
};
