#pragma once
// CPlayerShortcut: the player's shortcut set: the cool-down timers of the
// shortcut bar and the links of the bar's buttons to backpack slots and
// equipment positions.
//
// Least form so far: the ten timers (keyed by a skill's cool-down key) and
// the item links, which the item code re-points when items move. The bar's
// buttons and their server records come with the shortcut bar itself.
#include <cstdint>

#include "core/KVector.h"

struct SCoolDownData;
struct SBackpackTransaction;
class KPlayerBase;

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

    // ---- cool-downs
    // 100 and a copy of the running timer of the key, 101 when none runs.
    int32_t GetCoolDownData(int32_t key, SCoolDownData& out) const;
    // Starts (or restarts) the key's timer; a full bar drops the start. 0 or -1.
    int32_t StartCoolDown(int32_t key, float totalSeconds);
    // The cool-down a skill use starts (accelerated starts count the same).
    int32_t SetAccelCountDown(int32_t key, float totalSeconds, int32_t accel) {
        (void)accel;
        return StartCoolDown(key, totalSeconds);
    }
    // Ends every running timer (a skill that refreshes all cool-downs).
    void FinishAllCountDown() {
        for (STimer& timer : m_arrTimer) timer = STimer{};
    }
    // Counts the timers on; an ended timer stops.
    void TickCoolDown(float elapsedSeconds);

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
    struct STimer {
        int32_t nKey = -1;
        float fFullTime = 0.0f;
        float fElapsed = 0.0f;
    };
    STimer m_arrTimer[kTimerCount];
    KVector<SItemLink> m_vecItemLink;
    int32_t m_nSentUpdates = 0;    // link changes to be told to the server
    int32_t m_nRefreshCount = 0;   // UpdateShortcut calls
};
