#pragma once
// The cycle every item operation window goes through (merge, stone mount
// and dismount, socket punch, unbind, decompose, repair, level lowering,
// grow weapon, poison making): items come in from the backpack, the window
// shows what they cost, agree starts a work time bar, the full bar sends one
// request, and the server's answer resets the window for the next attempt.
//
// Each window keeps its own class, slots, checks, costs, request and answer
// codes; it owns one CItemOperationCycle and hands it its widgets once
// (Bind). The cycle holds no slots of its own: the window passes its slots
// (SItemOpSlot, SItemOpMainSlot) to the operations below.
//
//   window state       closed -> idle (open, bar hidden) -> busy (bar shown)
//   Agree              StartWork: buttons off, boxes off, bar started/shown
//   ClearStepData      StopTimeBar: idle again (the window resets its choices)
//
// What a window calls, and when:
//   - Refused(name): first line of every operation the busy state blocks
//     (AskDragData, AskDragDock, OnDrop, OnDropped, the backpack entry,
//     the slot removal and list choice of OnCommand, OnAgree, Agree,
//     OnCancel). True while hidden or busy; busy writes the developer line
//     "Debug：<name>() TimeBar SKIP!!" in debug mode. The player sees nothing.
//   - CheckPutIn: the shared put-in steps (backpack window, the item still
//     at its index or worn, dynamic flag 5 -> 18956, an unbind entry ->
//     50045, the table row). The window then makes its own slot checks and
//     calls PutInto, which gives the slot's old item back, stores the new one
//     and marks it taken (SetDragCount +1; a worn item presses its slot in
//     the equipment window instead).
//   - TakeOut: a double click on the slot icon (OnCommand event 3,
//     sub-command EUE_UseSelf) or OnDropped with the drop point outside the
//     window (DroppedOutside). Gives the item back and empties the slot.
//   - The drag contract: FillDragData (flag 1, drag type MergeItem 12, the
//     slot's sub id as index) and AcceptsDock (flag 0 with drag type 1, or 2
//     with ENABLEMERGEIDENTIFYFROMEQUIPED), so a window's own drags never dock
//     into this or another item window; DockOnIcon places the dock point.
//   - Automatic placement (ENABLEAUTOPUTIBITEM): AutoPutBoxes binds the
//     boxes to slots; UpdateAutoPutBoxes and CheckAutoPutBoxes (19380) are
//     the box steps. While such a window is open the backpack's stack
//     splitting is off (Open/Close).
//   - The answer: ResponseSourceKind reads the answer's position type
//     (0 backpack -> 1, 1 worn -> 2; anything else logs the window's line and
//     the window runs its full ClearData).
//   - A send that finds nothing to send (no backpack window, an item gone
//     from its index, a negative send result): SendFailed logs one line; the
//     window then runs ClearStepData, so it is idle again.
//   - Effects: ShowEffect spawns the window's package at its offset over
//     the window; FollowMove (from OnMoved) keeps it there; Close destroys it.
//     CharacterEffectName gives the character's "SYSTEM.SUCCESS"/"FAILURE"
//     package by region.
//   - Gold type (GoldType, GoldIconPlan), the list wheel (WheelLine), money
//     colour (MoneyColour) and the tip request's start (BeginTip).
//   - Open/Close/Cancel: the opening and closing steps of every window
//     (show sound, the backpack beside it, attach, splitting, drag counts
//     given back, the NPC function view ended).
//
// The cycle reads the backpack, the player and the equipment window, so its
// operations are defined with the item area (items/ItemOperationCycle.cpp);
// docs/crafting.md ("The item operation cycle") tells the rules.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "particles/KEmitterActor.h"
#include "ui/KDragDrop.h"

class CCompItemData;
class KButtonBase;
class KDialogBase;
class KFormattedTextData;
class KOrvanAutoPutItem;
class KOrvanBackpackMainDlg;
class KOrvanTipReferenceData;
class KTimeBar;
class KWindowBase;
struct SITEMATTR;

// One item in a window: its 8-bit global backpack index (page x slots per
// page + slot; the equipment slot for a worn item) and its id (0: empty).
struct SItemOpSlot {
    uint8_t byIndex = 0;
    uint32_t unItemID = 0;
    bool IsEmpty() const { return unItemID == 0; }
};

// Where a window's main item came from.
enum EItemOpSource : uint8_t { eItemOpSource_None = 0, eItemOpSource_Backpack = 1, eItemOpSource_Worn = 2 };

// The main slot of a window that also takes worn equipment: the slot, its
// source kind and the drag record it came with.
struct SItemOpMainSlot : SItemOpSlot {
    uint8_t bySource = eItemOpSource_None;
    SDragData oDrag;
    void Reset() {
        unItemID = 0;
        bySource = eItemOpSource_None;
        oDrag.Clear();
    }
};

class CItemOperationCycle {
public:
    static constexpr uint16_t kBackpackKind = 775;
    static constexpr uint16_t kWornEquipKind = 810;
    static constexpr uint16_t kDragTypeMergeItem = 12;
    static constexpr uint32_t kFlag5Message = 18956, kUnbindMessage = 50045, kEmptyBoxMessage = 19380;
    static constexpr int32_t kMaxBoxes = 3;
    static constexpr float kDefaultTimeMax = 10.0f;

    // The widgets the cycle drives (any may be null). ownerName is the
    // window's class name, used in log lines ("KOrvanItemMergeDlg").
    void Bind(KDialogBase* owner, const char16_t* ownerName, KTimeBar* timeBar, KButtonBase* agree,
              KButtonBase* busyButton1, KButtonBase* busyButton2);
    // The window's automatic placement boxes (ENABLEAUTOPUTIBITEM), each
    // bound to one optional slot; boxes beyond kMaxBoxes are ignored.
    void AutoPutBoxes(KOrvanAutoPutItem* const* boxes, SItemOpSlot* const* slots, int32_t count);
    // Box k, when it takes over its slot's item (UpdateAutoPutBoxes), empties
    // the slot and holds the choice until agree takes it back. Boxes do not
    // unless told so: the windows that keep their slot filled say so.
    void SetBoxEmptiesSlot(int32_t k, bool empties) {
        if (k >= 0 && k < kMaxBoxes) m_abBoxEmptiesSlot[k] = empties;
    }
    int32_t BoxCount() const { return m_nBoxes; }
    KOrvanAutoPutItem* Box(int32_t k) const { return k >= 0 && k < m_nBoxes ? m_apBox[k] : nullptr; }
    // Boxes bound and ENABLEAUTOPUTIBITEM on.
    bool AutoPutOn() const;

    // ---- busy state ----
    bool IsBusy() const;
    // True (refuse) while the window is hidden or busy; busy writes the
    // developer line "Debug：<operation>() TimeBar SKIP!!" in debug mode.
    bool Refused(const char16_t* operation) const;
    // The same with a full developer line ("Debug：OnCommand() eCmd_LDBClick
    // TimeBar SKIP!!").
    bool RefusedWithLine(const char16_t* line) const;

    // ---- the work time bar ----
    // Starts the bar (running, elapsed 0) and shows it (show and focus).
    void ResetTimeBar();
    // Hides the bar and clears its running flag: the window is idle again.
    void StopTimeBar();
    // Agree's last step: agree and the two further buttons disabled, the
    // boxes' check boxes disabled and their search flags cleared, the bar
    // started.
    void StartWork();
    // The two further buttons: normal while idle, disabled while busy.
    void UpdateBusyButtons();

    // ---- putting items in, giving them back ----
    // The backpack window, or null.
    static KOrvanBackpackMainDlg* Backpack();
    // The item at a global index when it still holds that id (backpack), or
    // in the equipment slot (worn); null otherwise.
    static CCompItemData* BackpackItem(uint32_t itemId, int32_t index);
    static CCompItemData* WornItem(int32_t slot);
    // The item table's row, or null.
    static const SITEMATTR* ItemRow(uint32_t itemId);
    // The shared put-in steps for an item (source kind 1 or 2). Null when it
    // is refused; a refusal with a message (18956, 50045) shows it. flag5 and
    // unbind choose which of the two message steps the window makes. The row
    // comes back through attr.
    CCompItemData* CheckPutIn(uint32_t itemId, int32_t index, uint8_t source, bool flag5, bool unbind,
                              const SITEMATTR** attr) const;
    // Gives a slot's item back to the backpack (SetDragCount -1), or, for a
    // worn main item, refreshes the equipment window's pictures.
    static void GiveBack(const SItemOpSlot& slot, uint8_t source = eItemOpSource_Backpack);
    // Marks an item taken (SetDragCount +1); a worn item presses its slot
    // in the equipment window instead.
    static void MarkTaken(const SItemOpSlot& slot, uint8_t source = eItemOpSource_Backpack);
    // Puts an item into a slot: the old item given back, the new one stored
    // and marked taken.
    static void PutInto(SItemOpSlot& slot, uint32_t itemId, int32_t index, uint8_t oldSource = eItemOpSource_Backpack,
                        uint8_t newSource = eItemOpSource_Backpack);
    // Takes the item out: given back, slot emptied. An empty slot: false.
    static bool TakeOut(SItemOpSlot& slot, uint8_t source = eItemOpSource_Backpack);

    // ---- drag and drop ----
    // Fills a record for the slot's item (flag 1, drag type 12, index = the
    // sub id, this window, the icon name); 0 for an empty slot or a missing
    // row.
    int FillDragData(int32_t subId, const SItemOpSlot& slot, SDragData* data) const;
    // Flag 0 with drag type 1, or 2 when ENABLEMERGEIDENTIFYFROMEQUIPED is on.
    static bool AcceptsDock(const SDragData* data);
    // 1 with the icon's screen position when the cursor lies on the icon.
    static int DockOnIcon(const KWindowBase* icon, KPoint* dock);
    // OnDropped's test: the drop point lies outside the window.
    bool DroppedOutside(const KPoint& point) const;
    // OnDropped's whole test: the drag came from the owner's own slots and
    // was let go outside it (the item goes back to the backpack).
    bool DraggedOutOfOwner(const SDragData* data, const KPoint& point) const;

    // ---- automatic placement ----
    // Busy: every check box off. Idle with a main item: check boxes on, each
    // box searches again, selects its slot's item (ticked; the slot emptied
    // for a box told so) or shows its first fitting item. Idle without:
    // every box cleared.
    void UpdateAutoPutBoxes(bool hasMainItem);
    // Agree's first step, before the window's own validation: each ticked box
    // with an item fills its slot; ticked without an item shows 19380 and
    // gives -1; not ticked empties the slot. 0 to go on.
    int32_t TakeBoxChoices();
    // One box's step of the same: ticked with an item fills its slot, ticked
    // without one shows emptyMessage and gives -1; not ticked empties the
    // slot, or leaves it as it is with keepUnticked.
    int32_t TakeBoxChoice(int32_t k, uint32_t emptyMessage, bool keepUnticked);
    // After the window's validation: -1 without the backpack window, else
    // every bound slot's item is marked taken and 0.
    int32_t MarkBoxSlotsTaken();
    // Empties every bound slot (a failed validation).
    void EmptyBoxSlots();
    void ClearBoxes();

    // ---- the answer ----
    // The source kind for an answer's position type: 0 -> 1 (backpack),
    // 1 -> 2 (worn); anything else logs "<window>::ClearData4Response()
    // ServerResponseData ERROR!! byOriginEquipPositionType=%d" and gives 0.
    uint8_t ResponseSourceKind(uint8_t positionType) const;
    // A send that sent nothing: one log line naming the window and why.
    void SendFailed(const char16_t* why) const;
    // The character's result package: "SYSTEM.SUCCESS"/"SYSTEM.FAILURE",
    // region 4 "...ECN", region 6 "...TR".
    static KBasicString CharacterEffectName(bool success, int32_t region);
    // Plays it on the main player's character.
    static void PlayCharacterEffect(bool success);

    // ---- screen effects ----
    void ShowEffect(const KBasicString& package, int32_t offsetX, int32_t offsetY);
    // OnMoved: the live effect follows the window (new position relative to
    // the parent).
    void FollowMove(int32_t x, int32_t y);
    void DestroyEffect();
    const SEmitterInfo& Effect() const { return m_oEffect; }
    // The last effect asked for and its screen point (whether or not the
    // package could be spawned).
    const KBasicString& LastEffectName() const { return m_strLastEffect; }
    KPoint LastEffectPoint() const { return m_ptLastEffect; }

    // ---- gold type, list, money, tips ----
    // The stored type when 0 or 1, else SETGENERALNPCGOLDTYPE.
    static int32_t GoldType(int32_t stored);
    // Which of the four gold icons (two pairs, one per type) show, and the
    // caption id (15908, 15909, 0 none), for a gold type.
    struct SGoldPlan {
        bool abShow[4] = {};
        uint32_t unCaption = 0;
    };
    static SGoldPlan GoldIconPlan(int32_t goldType);
    // The list's first line after a wheel turn: down one for a negative
    // delta (up to range), up one for a positive one (not below 0).
    static int32_t WheelLine(int32_t first, int32_t delta, int32_t range);
    // A money text's colour by its digits, opaque: a faded window fades its
    // background and captions, never its amounts.
    static KColor MoneyColour(const KBasicString& money);
    // Draws a money text right-aligned so that it ends at x (font size 14).
    static void DrawMoneyRight(const KBasicString& money, int32_t right, int32_t y);
    // The tip request's start: tip kind 3, direction 0, the builder cleared.
    static void BeginTip(KOrvanTipReferenceData* tip, int32_t* startMode, int32_t* direction);

    // ---- opening and closing ----
    // After the KDialogBase behaviour: the show sound, the backpack (and with
    // ENABLEMERGEIDENTIFYFROMEQUIPED and takesWorn the equipment window)
    // shown, attached; with automatic placement splitting off. The window
    // then sets its gold type, runs ClearData and refreshes. The backpack is
    // shown with `backpackFlags`: display and focus, or display alone for a
    // window that keeps the key focus itself.
    void Open(bool takesWorn, int32_t backpackFlags = eShow_Show);
    // The backpack hidden and detached, every drag count given back,
    // splitting on again, the effect destroyed.
    void Close();
    // OnCancel: false while busy; else hides the window (its closing step
    // runs). The window runs ClearData, then EndNpcFunction.
    bool Cancel();
    static void EndNpcFunction(int32_t function);

    // Writes a developer line as a chat system line in debug mode.
    static void DebugLine(const KBasicString& text);
    static void ShowMessage(uint32_t id);

    KDialogBase* Owner() const { return m_pOwner; }
    KTimeBar* TimeBar() const { return m_pTimeBar; }
    KButtonBase* AgreeButton() const { return m_pAgree; }

private:
    KDialogBase* m_pOwner = nullptr;
    const char16_t* m_pszOwner = u"";
    KTimeBar* m_pTimeBar = nullptr;
    KButtonBase* m_pAgree = nullptr;
    KButtonBase* m_apBusy[2] = {};
    KOrvanAutoPutItem* m_apBox[kMaxBoxes] = {};
    SItemOpSlot* m_apBoxSlot[kMaxBoxes] = {};
    bool m_abBoxEmptiesSlot[kMaxBoxes] = {};
    int32_t m_nBoxes = 0;
    SEmitterInfo m_oEffect;
    int32_t m_nEffectX = 0, m_nEffectY = 0;
    KBasicString m_strLastEffect;
    KPoint m_ptLastEffect{};
};
