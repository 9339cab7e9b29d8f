#pragma once
// CPlayerShortcut: the player's shortcut set: the cool-down timers of the
// shortcut bar and the links of the bar's buttons to backpack slots and
// equipment positions.
//
// Least form so far: the ten timers (keyed by a skill's cool-down key) and
// the item links, which the item code re-points when items move. The bar's
// buttons and their server records come with the shortcut bar itself.
#include <cstdint>

#include "base/CoolDownData.h"
#include "core/KVector.h"

struct SBackpackTransaction;
class KPlayerBase;

// A diagnostic of the shortcut set (shown while debug output is on).
void ShortcutDebugLine(const char16_t* text);

class CPlayerShortcut {
public:
    static constexpr int32_t kTimerCount = 10;
    static constexpr int32_t kTimerFound = 100;
    static constexpr int32_t kTimerNotFound = 101;
    // Place kinds of an item link.
    static constexpr uint8_t kPlaceBackpack = 1;
    static constexpr uint8_t kPlaceEquipment = 2;

    // One button showing an item at a place.
    struct SItemLink {
        uint32_t dwItemID = 0;
        uint8_t byPlaceKind = 0;
        uint8_t byPlace = 0;
        bool operator==(const SItemLink&) const = default;
    };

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

    // ---- item links
    void AddItemLink(const SItemLink& link) { m_vecItemLink.PushBack(link); }
    // Every link showing the item at the old place moves to the new place;
    // the send flag asks for the server's record (counted until the bar's
    // records exist).
    void UpdateDragItem(uint32_t itemId, uint8_t oldKind, uint8_t oldPlace, uint8_t newKind, uint8_t newPlace,
                        int32_t send);
    void UpdateDragItem2(uint8_t oldKind, uint32_t oldItemId, uint8_t oldPlace, uint8_t newKind, uint32_t newItemId,
                         uint8_t newPlace, int32_t send);
    // The indexes of the links showing the item at the place.
    void BackupDragItem(uint32_t itemId, uint8_t kind, uint8_t place, KVector<int32_t>& out) const;
    void UpdateDragItemByBackup(uint32_t itemId, const KVector<int32_t>& backup, uint8_t newKind, uint8_t newPlace,
                                int32_t send);
    // Removes every link of the item (place 0xFF: at any place).
    void CleanDragItem(uint8_t kind, uint32_t itemId, uint8_t place);
    // Redraws the buttons (-1: all).
    void UpdateShortcut(int32_t button);
    // After a backpack transaction: the links follow the items that moved
    // between backpack slots and equipment positions, by the kind. Only for
    // the main player while the function bar exists.
    void RelinkItemShortCut(KPlayerBase* player, const SBackpackTransaction& transaction);

    KPlayerBase* m_pOwner = nullptr;
    SAccelCountDown m_arrCountDown[kTimerCount];
    KVector<SItemLink> m_vecItemLink;
    int32_t m_nSentUpdates = 0;    // link changes to be told to the server
    int32_t m_nRefreshCount = 0;   // UpdateShortcut calls
};
