#pragma once
// KOrvanTutorialBackpackMainDlg: the backpack window of the offline lessons
// (the tutorial layout's form of KOrvanBackpackMainDlg, same dialog kind
// 775). It shows the tutorial player's backpack, gold and silver, and does
// locally what the game window asks a server to do: every change (move,
// swap, drop, use, sell, the lessons' contents) is one list of item-change
// records that the backpack simulates first and applies only when the
// simulation passed, so a refused list changes nothing and refreshes
// nothing. Lessons 6 and 7 lock some actions (they answer 0 and change
// nothing); uses and sales are reported to the tutorial manager.
//
// The lesson steps, the tutorial page windows (776-787), the role page, the
// shortcut bar and the tutorial shop reach it as dialog 775 and call the
// operations below. docs/tutorial-forms.md holds the choices.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KColor.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"

class KPlayerBase;

class KOrvanTutorialBackpackMainDlg : public KOrvanBackpackMainDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackMainDlg)
public:
    static constexpr float kSellFactor = 0.2f;
    static constexpr int32_t kLockedLessonA = 4, kLockedLessonB = 5;  // lessons 6 and 7
    static constexpr uint16_t kCoolDownGroupPotion = 200, kCoolDownGroupOther = 202;
    static constexpr int32_t kPracticeGold = 10000;
    static constexpr uint8_t kEscapeKey = 1;
    static constexpr int32_t kCareerCount = 5;
    static constexpr uint32_t kLesson7SellItem = 11;

    // The tutorial shop's purchase of goods line index and count, and the
    // refresh of its texts; the shop's form sets them (null: nothing).
    static inline int32_t (*s_pfnBuyNpcItem4Tutorial)(int32_t index, int32_t count) = nullptr;
    static inline void (*s_pfnRefreshTutorialShop)() = nullptr;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void UpdateRenderString() override;
    void RefreshSwitchPage(int32_t page) override;
    void RefreshDockPage() override;
    void OnSortItem() override;
    void OnDropItem() override;
    int32_t GetInsideBoardCount() override;
    void UpdateBackPackBtn_InsidePage() override;
    void RefreshSelectIcon_InsidePage() override;

    // ---- the local item operations: 0 done or refused by the lesson, -1 failed ----
    // Source and target are taken as 8-bit global indexes; an occupied
    // target swaps the two stacks.
    int32_t MovePackItem4Tutorial(uint32_t item, int32_t source, int32_t target, int32_t count);
    int32_t DropPackItem4Tutorial(int32_t index);
    int32_t SortPackItem4Tutorial(int32_t page);
    int32_t UsePackItem4Tutorial(int32_t index);
    int32_t SellPackItem4Tutorial(int32_t index);

    // ---- the lessons' contents ----
    void ClearTutorialData();
    void UpdateTutorialData_Lesson5();
    void UpdateTutorialData_Lesson6();
    void UpdateTutorialData_Lesson6_Practice();
    void UpdateTutorialData_Lesson7();
    void UpdateTutorialData_Lesson7_Practice();
    void UpdateTutorialData_Lesson7_PracticeB();
    void UpdateTutorialData_Lesson9();

    // The money colour by the digits of a text ("$" and "," skipped, any
    // other character counts as none).
    static const KColor* GetMoneyAmountDifferColor(const KBasicString& text);

    // The record of a change made from scratch: item id, count change and,
    // when v >= 0, the 10-bit endurance.
    static SItemTransCmd MakeRecord(int32_t index, int32_t count, uint32_t itemId, int32_t v = -1);
    // The lists of the operations (0, or -1 with the list left empty when
    // the slot holds nothing): a move (two records, four for a swap), a
    // drop of the whole stack and a sale (a fresh head with the id only).
    static int32_t MoveRecords(const CItemAreaMain& area, int32_t from, int32_t to, std::vector<SItemTransCmd>& out);
    static int32_t DropRecords(const CItemAreaMain& area, int32_t index, std::vector<SItemTransCmd>& out);
    static int32_t SellRecords(const CItemAreaMain& area, int32_t index, std::vector<SItemTransCmd>& out);
    // The gold a sale brings: trunc(price x count x 0.2f) in single precision.
    static int64_t SellGold(int32_t price, int32_t count);
    // Simulates the list, then applies it: 0, or the failing answer.
    static int32_t ApplyList(CItemAreaMain& area, std::vector<SItemTransCmd>& list);
    // Career 0-4 of a character type (type / 2), -1 past the tables.
    static int32_t CareerOf(uint8_t characterType);
    // The lesson tables: the lesson 5 items (slot 10, slot 8, third item)
    // and the lesson 6 practice items by career.
    static constexpr uint32_t kLesson5Items[kCareerCount][3] = {
        {30002, 35002, 40001}, {31002, 36002, 42001}, {32002, 37002, 45001}, {33002, 38002, 41001},
        {34002, 39002, 51001}};
    static constexpr uint32_t kLesson6Items[kCareerCount][2] = {
        {30030, 35030}, {31030, 36030}, {32030, 37030}, {33010, 38010}, {34030, 39030}};
    // The slot the third lesson 5 item goes to.
    static constexpr int32_t kLesson5ThirdSlot = 12;

    // The refresh after every change: icons, sort buttons, texts, page
    // buttons and page windows.
    void FullRefresh();

    // The comparison (second) tip of the item at a global backpack index:
    // the worn piece of the same class, while the player's career may wear
    // it. 0 with *data set, 1 without a tip. The page windows use it too.
    int QueryCompareTip(int32_t globalIndex, KFormattedTextData** data);
    // With debug output on, the grey line naming an item's id and backpack
    // index at the end of its tip.
    static void AddPackItemDebugLine(KOrvanTipReferenceData& tip, uint32_t itemId, int32_t globalIndex);

    // ---- what this window and the page windows do alike, each on its own
    // grid of kSlotsPerPage icons showing one page of the lesson's
    // backpack ----
    // The icons of the page's items (data, count, equipment look), shown
    // when `show`. An item without a table row is skipped with the line
    // `badRow`; the rest of the page still shows.
    static void FillPageIcons(KAcceleratePicture* const* icons, CItemAreaMain& area, int32_t page, bool show,
                              const char16_t* badRow);
    // The dock of a drag over the page: 1 with the icon's position under
    // the cursor when its slot is in the backpack, else 0.
    static int DockOnPage(KAcceleratePicture* const* icons, const CItemAreaMain& area, int32_t page, KPoint* dock);
    // A drop onto the page: a backpack item moves to the slot under the
    // cursor (the backpack window `main` moves it; none, or a window
    // attached to it: nothing), shop goods are bought. The drop's answer.
    static int DropOnPage(KOrvanTutorialBackpackMainDlg* main, const SDragData& data,
                          KAcceleratePicture* const* icons, int32_t page);
    // A backpack item dropped outside `window` and every window that took
    // it is destroyed without asking (by `main`; none: kept).
    static void DropOutside(KOrvanTutorialBackpackMainDlg* main, KWindowBase& window, const SDragData* data,
                            const KPoint& point, int32_t result, int32_t cancelled);
    // The tip of the item at a global backpack index into `tip`: 0 with
    // *data set, 1 for an empty slot. The tip manager learns that a
    // backpack item of the window of tipKind is shown.
    static int PackItemTip(KOrvanTipReferenceData& tip, CItemAreaMain& area, int32_t globalIndex, uint16_t tipKind,
                           KFormattedTextData** data);

private:
    void SetLockButtons(int32_t state, int32_t withSort);
    void RefreshTutorialSortBtn();
    // Adds the lesson's records and applies them; false on failure.
    bool ApplyLessonList(std::vector<SItemTransCmd>& list);
    // Lessons 6 and 7 lock the moves, drops and sorts.
    static bool LessonLocksPack();
    // An operation's list: refused with the line `badInput` when it could
    // not be built (built != 0), nothing when empty, else simulated,
    // applied and shown. 0, or -1 when refused or failed.
    int32_t ApplyOperation(CItemAreaMain& area, int32_t built, std::vector<SItemTransCmd>& list,
                           const char16_t* badInput);
};
