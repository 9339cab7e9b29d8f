#include "skills/PlayerShortcut.h"

#include "ui/KAcceleratePicture.h"

int32_t CPlayerShortcut::GetCoolDownData(int32_t key, SCoolDownData& out) const {
    for (const STimer& timer : m_arrTimer) {
        if (timer.nKey != key || timer.nKey < 0) continue;
        out.m_nKey = timer.nKey;
        out.m_fFullTime = timer.fFullTime;
        out.m_fElapsed = timer.fElapsed;
        out.m_bActive = 1;
        return kTimerFound;
    }
    return kTimerNotFound;
}

int32_t CPlayerShortcut::StartCoolDown(int32_t key, float totalSeconds) {
    if (key < 0 || !(totalSeconds > 0.0f)) return -1;
    STimer* free = nullptr;
    for (STimer& timer : m_arrTimer) {
        if (timer.nKey == key) {
            free = &timer;
            break;
        }
        if (!free && timer.nKey < 0) free = &timer;
    }
    if (!free) return -1;
    *free = STimer{key, totalSeconds, 0.0f};
    return 0;
}

void CPlayerShortcut::TickCoolDown(float elapsedSeconds) {
    for (STimer& timer : m_arrTimer) {
        if (timer.nKey < 0) continue;
        timer.fElapsed += elapsedSeconds;
        if (timer.fElapsed >= timer.fFullTime) timer = STimer{};
    }
}

void CPlayerShortcut::UpdateDragItem(uint32_t itemId, uint8_t oldKind, uint8_t oldPlace, uint8_t newKind,
                                     uint8_t newPlace, int32_t send) {
    UpdateDragItem2(oldKind, itemId, oldPlace, newKind, itemId, newPlace, send);
}

void CPlayerShortcut::UpdateDragItem2(uint8_t oldKind, uint32_t oldItemId, uint8_t oldPlace, uint8_t newKind,
                                      uint32_t newItemId, uint8_t newPlace, int32_t send) {
    bool changed = false;
    for (SItemLink& link : m_vecItemLink) {
        if (link.dwItemID != oldItemId || link.byPlaceKind != oldKind || link.byPlace != oldPlace) continue;
        link = SItemLink{newItemId, newKind, newPlace};
        changed = true;
    }
    if (changed) {
        UpdateShortcut(-1);
        if (send) ++m_nSentUpdates;
    }
}

void CPlayerShortcut::BackupDragItem(uint32_t itemId, uint8_t kind, uint8_t place, KVector<int32_t>& out) const {
    out.Resize(0);
    for (int32_t i = 0; i < m_vecItemLink.Count(); ++i) {
        const SItemLink& link = m_vecItemLink[i];
        if (link.dwItemID == itemId && link.byPlaceKind == kind && link.byPlace == place) out.PushBack(i);
    }
}

void CPlayerShortcut::UpdateDragItemByBackup(uint32_t itemId, const KVector<int32_t>& backup, uint8_t newKind,
                                             uint8_t newPlace, int32_t send) {
    bool changed = false;
    for (int32_t index : backup) {
        if (index < 0 || index >= m_vecItemLink.Count() || m_vecItemLink[index].dwItemID != itemId) continue;
        m_vecItemLink[index].byPlaceKind = newKind;
        m_vecItemLink[index].byPlace = newPlace;
        changed = true;
    }
    if (changed) {
        UpdateShortcut(-1);
        if (send) ++m_nSentUpdates;
    }
}

void CPlayerShortcut::CleanDragItem(uint8_t kind, uint32_t itemId, uint8_t place) {
    for (int32_t i = m_vecItemLink.Count() - 1; i >= 0; --i) {
        const SItemLink& link = m_vecItemLink[i];
        if (link.dwItemID == itemId && link.byPlaceKind == kind && (place == 0xFF || link.byPlace == place))
            m_vecItemLink.EraseAt(i);
    }
    UpdateShortcut(-1);
}

void CPlayerShortcut::UpdateShortcut(int32_t) { ++m_nRefreshCount; }
