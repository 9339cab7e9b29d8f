#pragma once
// CPlayerShortcut: the player's shortcut set: sixty links (six pages of ten
// icons) to backpack items, equipped items, skills, emotions, battle
// messages and macros; the ten cool-down timers every icon and skill check
// reads; and the server's copy of the links (main type 51, sub command 0).
// The server owns the links: it sends all sixty once after spawn, every
// local change is applied at once and sent, and replies are applied again.
#include <cstdint>

#include "base/CoolDownData.h"
#include "core/KVector.h"
#include "skills/ShortcutMessages.h"

struct SBackpackTransaction;
struct SDragData;
class CMessageReader;
class KBasicString;
class KPlayerBase;

// A diagnostic of the shortcut set (shown while debug output is on).
void ShortcutDebugLine(const char16_t* text);

class CPlayerShortcut {
public:
    static constexpr int32_t kTimerCount = 10;
    static constexpr int32_t kTimerFound = 100;
    static constexpr int32_t kTimerNotFound = 101;
    static constexpr int32_t kPageCount = 6;
    static constexpr int32_t kIconCount = 10;
    static constexpr int32_t kSlotCount = kPageCount * kIconCount;
    // Drag types a link can have.
    static constexpr uint8_t kPlaceBackpack = 1;   // PackItem
    static constexpr uint8_t kPlaceEquipment = 2;  // EquipedItem
    static constexpr uint8_t kTypeSkill = 3;
    static constexpr uint8_t kTypeEmotSymbol = 5;
    static constexpr uint8_t kTypeEmotAnimat = 6;
    static constexpr uint8_t kTypeMacro = 15;
    static constexpr uint8_t kTypeBattleMessage = 22;
    static constexpr uint8_t kRequestRoute = 3;
    static constexpr uint8_t kMainType = 51;

    explicit CPlayerShortcut(KPlayerBase* owner = nullptr) : m_pOwner(owner) {}
    virtual ~CPlayerShortcut() = default;
    CPlayerShortcut(const CPlayerShortcut&) = default;
    CPlayerShortcut& operator=(const CPlayerShortcut&) = default;

    // ---- cool-downs (ten timers keyed by cool-down group)
    // 100 and a copy of the first running timer of the group, 101 when none
    // runs (out untouched).
    int32_t GetCoolDownData(int32_t key, SAccelCountDown& out) const;
    // Starts the group's timer: its running timer is restarted in place, else
    // the first free one is taken. 0, or -1 when all ten run for other groups.
    int32_t SetAccelCountDown(int32_t key, float length, int32_t active);
    // Advances the running timers; one stops once its length is below the
    // elapsed time (elapsed == length still runs).
    void UpdateCountDown(double dt);
    virtual void Tick(double dt) { UpdateCountDown(dt); }
    // Ends every timer (elapsed = length, stopped).
    void FinishAllCountDown();

    // ---- entries (page 0-5, icon 0-9; slot = page * 10 + icon)
    // 0, or -1 on a bad page or icon: the entry's type, id and index.
    int32_t GetShortcutData(int32_t page, int32_t icon, SDragData& out) const;
    void AddLinkData(int32_t page, int32_t icon, uint8_t byType, uint32_t unID, uint8_t byIndex);
    void DelLinkData(int32_t page, int32_t icon);
    void SwapLinkData(int32_t page1, int32_t icon1, int32_t page2, int32_t icon2);
    // Empties the entries and the page-loaded flags (the timers stay).
    void ClearAllShortcutData();
    void SetLoadedPageData(int32_t page);
    int32_t IsLoadedPageData(int32_t page) const {
        return page >= 0 && page < kPageCount ? m_bLoadedPage[page] : 0;
    }
    void ClearLoadedPageData() {
        for (int32_t& flag : m_bLoadedPage) flag = 0;
    }
    // The link of a slot; an empty link for a slot outside 0-59.
    const SShortcutData& Entry(int32_t slot) const;

    // ---- admission, pictures, states
    // 0 when the link may stand on the bar, else -1 (with its diagnostic).
    static int32_t CheckAddShortcutData(uint8_t byType, uint32_t unID, uint8_t byIndex);
    // 1 with the picture filled (untouched for kinds without one), 0 when the
    // link points to nothing.
    static int32_t GetShortcutPic(const SShortcutData& entry, KBasicString& picture);
    // The refresh mask an entry gives its slot, or -1 when it leaves it.
    static int32_t ShortcutUpdateType(const SShortcutData& entry);
    // Writes the entry's refresh mask on its slot (and on the icon of the bar
    // showing the slot's page).
    void SetShortcutUpdateType(const SShortcutData& entry, int32_t slot);
    // The slot's refresh mask; 0 for a slot outside 0-59.
    uint16_t GetSlotUpdateType(int32_t slot) const;
    // Redraws one page (below 0: all six).
    void UpdateShortcut(int32_t page);
    virtual void RefreshShortcutState(int32_t page, int32_t icon);
    // Refreshes every slot whose mask holds every bit of mask (0: all).
    void RefreshShortcutStateAll(uint16_t mask);
    // The usable state, damage picture kind and count the last refresh
    // computed for a slot.
    struct SSlotState {
        int32_t nUsable = 1;
        int32_t nEquipPicShowType = 0;
        int32_t nCount = -1;  // -1: none shown
        bool operator==(const SSlotState&) const = default;
    };
    // A fresh state (usable, no damage picture, no count) for a slot
    // outside 0-59.
    const SSlotState& SlotState(int32_t slot) const;

    // ---- re-pointing links when items or skills move
    // The matching slots (type 3: exact level; else id 0 or equal and index
    // 255 or equal). A type 0, or id and index both 0, leaves slots as it was.
    void QueryDragItem(KVector<uint8_t>& slots, uint16_t wType, uint32_t unItemID, uint8_t byIndex) const;
    // Item links (types 1 and 2) move to a new type and index; each keeps its
    // own item id (UpdateDragItem2 gives them a new one).
    void UpdateDragItem(uint32_t unItemID, uint16_t wType, uint8_t oldIndex, uint16_t newType, uint8_t newIndex,
                        int32_t bSend);
    void UpdateDragItem2(uint16_t wType, uint32_t unItemID, uint8_t oldIndex, uint16_t newType, uint32_t newID,
                         uint8_t newIndex, int32_t bSend);
    void UpdateDragSkill(uint32_t skillID, uint8_t oldLevel, uint32_t newSkillID, uint8_t newLevel, int32_t bSend);
    void BackupDragItem(uint32_t unItemID, uint16_t wType, uint8_t byIndex, KVector<uint8_t>& slots) const;
    void UpdateDragItemByBackup(uint32_t unItemID, const KVector<uint8_t>& slots, uint16_t newType,
                                uint8_t newIndex, int32_t bSend);
    // Removes the item's links on the pages shown in visible bars.
    void CleanDragItem(uint16_t wType, uint32_t unItemID, uint8_t byIndex);
    // A stackable item ran out in oldIndex: its links move to another slot
    // holding it, and the slots whose links moved are refreshed.
    void OutOfDragItemInPack(uint32_t unItemID, uint8_t oldIndex);
    // After a backpack transaction: the links follow the items that moved
    // between backpack slots and equipment positions, by the kind. Only for
    // the main player while the function bar exists.
    void RelinkItemShortCut(KPlayerBase* player, const SBackpackTransaction& transaction);

    // ---- the server's copy (51/0)
    int32_t C2SAddShortCut(int32_t page, int32_t icon, uint8_t byType, uint32_t unID, uint8_t byIndex);
    int32_t C2SDelShortCut(int32_t page, int32_t icon, uint8_t byType, uint32_t unID, uint8_t byIndex,
                           int32_t bCheck);
    int32_t C2SSwapShortCut(int32_t page1, int32_t icon1, int32_t page2, int32_t icon2);
    // Each takes the received payload (from the object id on); -1 when it is
    // short or names a bad slot, with a log line, nothing changed.
    int32_t S2CUpdateShortcut(CMessageReader& message);
    int32_t S2CAddShortcut(CMessageReader& message);
    int32_t S2CDelShortcut(CMessageReader& message);
    int32_t S2CSwapShortcut(CMessageReader& message);

    KPlayerBase* m_pOwner = nullptr;
    int32_t m_bLoadedShortcut = 0;
    SShortcutData m_arrShortcut[kSlotCount];
    SAccelCountDown m_arrCountDown[kTimerCount];
    int32_t m_bLoadedPage[kPageCount] = {};
    uint16_t m_awUpdateType[kSlotCount] = {};
    SSlotState m_arrState[kSlotCount];
    // Swaps this client made and sent, each as its (low slot, high slot)
    // pair: the server's reply to one of them only clears it.
    KVector<uint16_t> m_vecPendingSwap;
    int32_t m_nRefreshCount = 0;  // UpdateShortcut calls

private:
    static bool ValidPlace(int32_t page, int32_t icon) { return page >= 0 && page < kPageCount && icon >= 0 && icon < kIconCount; }
    void RepointSlot(uint8_t slot, const SShortcutData& entry, int32_t bSend);
    // The item links of QueryDragItem (wType, unItemID, oldIndex) get the new
    // type and index, and the new id when one is given (else each keeps its
    // own).
    void MoveItemLinks(uint16_t wType, uint32_t unItemID, uint8_t oldIndex, uint16_t newType, const uint32_t* newID,
                       uint8_t newIndex, int32_t bSend);
};
