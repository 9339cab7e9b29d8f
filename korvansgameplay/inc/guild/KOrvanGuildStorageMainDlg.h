#pragma once
// KOrvanGuildStorageMainDlg: the guild storage window (dialog kind 2059 =
// 0x80B), the twin of the personal storage window for the storage the
// player's guild shares.
//
// Four pages of 80 slots (global index = page x 80 + slot; 320 is the first
// invalid one), shown as 8 rows of 10 below one row of page tabs. Every
// page is a rented floor of the guild (CRentManager::CheckGuildRentState):
// an overdue floor's items can be neither dragged nor taken.
//
// Three views: 0 the items, 1 the deposit records, 2 the take records (the
// record buttons; a tab click or UpdateStorage comes back to the items). In
// the record views the icons and the gold buttons are hidden and drags are
// refused.
//
// Drag and drop: a shown icon's item is dragged as drag type 23; backpack
// items (type 1, mark clear) are deposited on the icon under the cursor or,
// off the icons, into the shown page's first empty slot; guild items are
// moved. A guild item let go outside every window does nothing (the guild
// storage has no destroy by drag).
//
// The window sends its requests through the guild manager and never
// changes items itself; the guild manager's handlers call UpdateStorage,
// UpdateRenderString and UpdateAccessRecord.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "items/KOrvanStorageWindowBase.h"
#include "ui/KOrvanTipReferenceData.h"

class CGuildManager;
class CItemAreaMain;
class KButtonBase;
class KItemPicture;
class KLabel;
class KOrvanGuildStorageSubDlgBase;
class KPlayerFace;
class KWindowBase;
struct SDragData;

class KOrvanGuildStorageMainDlg : public KOrvanStorageWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildStorageMainDlg)
public:
    static constexpr uint16_t kKind = 0x80B;
    static constexpr uint16_t kBackpackKind = 775, kCalculatorKind = 518;
    static constexpr int32_t kPages = 4;
    static constexpr int32_t kPageSlots = 80;
    static constexpr int32_t kSlots = 320;
    static constexpr int32_t kIconCommand = 7;
    static constexpr int32_t kTabCommand = 19;
    static constexpr uint16_t kDragPackItem = 1, kDragGuildStorage = 23;
    static constexpr uint16_t kNoSlot = 0xFFFF;
    static constexpr uint16_t kAutomaticBackpackSlot = 255;
    static constexpr int32_t kGuildNpcFunction = 35;
    enum EPageType : int32_t { ePage_Item = 0, ePage_DepositRecord = 1, ePage_TakeRecord = 2 };
    enum ERentState : int32_t { kRentNone = 0, kRentRunning = 1, kRentOverdue = 2, kRentError = 4, kRentStart = 5 };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    // Binds the layout's children in their order: 1 close, 2-5 the tabs,
    // 6-7 the record buttons, 8-9 the gold buttons, 10-89 the icons (placed
    // at 48 + 39 x column, 84 + 39 x row), 90 the overdue board, 91-93 its
    // three windows, 94 the picture under it, 95-96 the record pages. A
    // missing child leaves its member null. Then the rent label at
    // (16, 462) and the first refresh.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Shown: the shown floor's items again, its extension asked for (area
    // 5) when it still needs it; hidden: the backpack and the floor windows
    // hidden too.
    int OnShowWindow(int32_t shown) override;
    // After a move in the item view the floor windows left over this one
    // come back and everything is refreshed; in the record views nothing
    // more.
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Escape: hides the window, ends the guild NPC's function in NPC talk
    // and tells the server the storage is closed (44/28).
    void OnCancel() override;
    // The window-tree dump's texts: the count, the rent texts and the gold.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- requests ----
    // A backpack item into the guild storage (target kNoSlot: the shown
    // page's first empty slot). 0 sent, -1 refused.
    int32_t SavePackItem2Storage(uint32_t itemId, int32_t backpackSlot, int32_t storageIndex);
    // A guild item out to the backpack (target 255: the backpack window's
    // shown page's first empty slot). 0 sent, -1 refused.
    int32_t LoadStorageItem2Pack(uint32_t itemId, int32_t backpackIndex, int32_t storageIndex);
    // The backpack's asks (KOrvanStorageWindowBase): the two requests above.
    void PutFromBackpack(uint32_t itemId, int32_t backpackSlot) override {
        SavePackItem2Storage(itemId, backpackSlot, kNoSlot);
    }
    void TakeToBackpack(uint32_t itemId, int32_t backpackIndex, int32_t storageIndex) override {
        LoadStorageItem2Pack(itemId, backpackIndex, storageIndex);
    }
    void OnCutItem4Real(int32_t index);
    static void UpdateCutItemCount(void* owner, const void* data, int32_t size);
    void OnBtn_SaveMoney();
    void OnBtn_TakeMoney();
    static void OnSaveMoney(void* owner, const void* data, int32_t size);
    static void OnTakeMoney(void* owner, const void* data, int32_t size);
    void OnDepositeRecord();
    void OnTakeRecord();
    // The calculators' largest number: the low 32 bits of what is held,
    // never above the most either side may hold.
    static int32_t GoldCalculatorMaximum(int64_t held);

    // ---- refreshes ----
    // After the server's answer: the item view, rent state, texts and icons.
    void UpdateStorage();
    int32_t m_nStorageUpdates = 0;
    void UpdateRenderString() override;
    // A record page arrived or was already held (kind 1 deposits, 0 takes).
    void UpdateAccessRecord(int32_t page, int32_t kind);
    int32_t m_nLastRecordPage = -1, m_nLastRecordKind = -1;
    void RefreshSwitchPage(int32_t page) override;
    // The floor windows of inside floors hidden, those of pulled-out floors
    // shown.
    void RefreshDockPage();
    // A tab's caption by its floor's rent state: 1 white, 2 red, 0 kept,
    // another a debug line (the floor is not read).
    void RefreshRentButtonPicture(int32_t page, int32_t rentState, KButtonBase* tab);
    void RefreshButton_InsidePage(int32_t shown);
    void UpdateRentState() override;
    void UpdateRentState_InsidePage();
    void UpdateStorageBtn() override;
    void UpdateStorageBtn_InsidePage(int32_t fill);
    // The selection mark of the shown floor's grid, then of every shown
    // floor window.
    void SetSelectRealIndex();
    // The grid's part: a selection outside -1 .. area size - 1 or a missing
    // icon ends it with a debug line.
    void RefreshSelectIcon_InsidePage();
    // The first inside page that is rented or holds items; -1 for none.
    int32_t AutoGenerateSwitchPage() const override;
    // A floor outside 0-3: 0 (read) or nothing written, with a debug line.
    int32_t IsInsidePage(int32_t page) const override;
    void SetInsidePage(int32_t page, int32_t inside) override;

    // The rent text of a page: T(2222) page T(2223) not rented, T(3201)
    // rented (with T(3202) formatted with the whole days left), T(2224) page
    // T(2223) overdue; false for another state (the texts stay).
    static bool RentTexts(int32_t page, int32_t rentState, uint32_t hoursLeft, KBasicString& text, KBasicString& days);
    // Hours of rent left: 0 once the end has passed.
    static uint32_t HoursLeft(uint32_t endHour, uint32_t nowHour) { return endHour > nowHour ? endHour - nowHour : 0; }
    // The drop table of a drag type nobody else handles: 0 not taken, 1
    // consumed.
    static int32_t DropResultOfType(uint16_t dragType);

    CItemAreaMain* Area() const;
    bool IsShownPageUsable() const { return m_eRentState != kRentOverdue && m_ePageType == ePage_Item; }

    // ---- the floor windows (guild/KOrvanGuildStorageSubDlg.h) ----
    // The window of floor 0-3 (dialog kind 0x80C + floor); null for none.
    static KOrvanGuildStorageSubDlgBase* GetItemSubDlg(int32_t page);
    // The floor goes back inside: its window hides and the tabs, icons and
    // texts are rebuilt.
    void HideItemPage(int32_t page) override;
    // Inside floors that can hold items (rented, or holding items).
    int32_t GetInsideBoardCount() const;
    // The rent state a floor's tab and the opening choice go by: its
    // window's own (5 until that window's first rent update), the rent
    // manager's when the floor has no window.
    static int32_t GetPageRentState(int32_t page);

    KButtonBase* m_pCloseBtn = nullptr;
    KBasicString m_strItemCount;
    KButtonBase* m_pSwitchBtn[kPages] = {};
    int32_t m_bInsidePage[kPages] = {1, 1, 1, 1};
    KItemPicture* m_pItemIcon[kPageSlots] = {};
    int32_t m_ePageType = ePage_Item;
    KBasicString m_strRentText;
    KBasicString m_strRentDays;
    int32_t m_eRentState = kRentStart;
    KWindowBase* m_pForbidBoard = nullptr;
    KWindowBase* m_pForbidBoardChild[3] = {};
    KWindowBase* m_pForbidBoardBack = nullptr;
    KButtonBase* m_pDepositRecordBtn = nullptr;
    KButtonBase* m_pTakeRecordBtn = nullptr;
    KButtonBase* m_pSaveMoneyBtn = nullptr;
    KButtonBase* m_pTakeMoneyBtn = nullptr;
    KWindowBase* m_pDepositRecordPage = nullptr;
    KWindowBase* m_pTakeRecordPage = nullptr;
    KOrvanTipReferenceData m_TipData;
    KBasicString m_strCalculatorPrompt;
    KLabel* m_pRentLabel = nullptr;

protected:
    int32_t PageCount() const override { return kPages; }
    KWindowBase* PageWindow(int32_t page) const override;

private:
    void MarkDirty() { OnDirtyNotify(); }
    void FullRefresh() override;
    KPlayerFace Player() const;
    CGuildManager* Guild() const;
    // The icon under the cursor: -1 for none, kMissingIcon when the layout
    // lacks one of the 80 before it.
    static constexpr int32_t kMissingIcon = -2;
    int32_t IconUnderCursor() const;
    // The item extension of a floor (area 5) when the floor still needs it.
    void ExtensionRequest(int32_t page);
    // While the debug output is on: the quotas, rights, record counts and
    // auto check-in time at the window's right edge.
    void RenderDebugLines(const KPoint& abs);
};
