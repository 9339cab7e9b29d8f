#include "items/ItemAreaMain.h"

void CItemAreaMain::SetTotalSize(int32_t slots) { m_vecSlot.assign(size_t(slots > 0 ? slots : 0), SPLAYERITEM{}); }

int32_t CItemAreaMain::PutItem(int32_t index, uint32_t itemId, uint8_t count, uint16_t mergeId) {
    if (index < 0 || index >= GetTotalSize()) return -1;
    SPLAYERITEM head;
    if (itemId != 0 && count != 0) {
        head.SetItemID(itemId);
        head.SetCount(count);
        head.SetMergeID(mergeId);
    }
    m_vecSlot[size_t(index)] = head;
    return 0;
}

void CItemAreaMain::EraseAll() {
    for (SPLAYERITEM& slot : m_vecSlot) slot = SPLAYERITEM{};
}

int32_t CItemAreaMain::GetItemByIdx(int32_t index, const SPLAYERITEM*& out) const {
    out = nullptr;
    if (index < 0 || index >= GetTotalSize()) return kOutOfRange;
    const SPLAYERITEM& slot = m_vecSlot[size_t(index)];
    if (slot.GetItemID() == 0) return kEmptySlot;
    out = &slot;
    return kFound;
}

int32_t CItemAreaMain::GetItemByIdx_ITEM(int32_t index, SPLAYERITEM& out) const {
    const SPLAYERITEM* slot = nullptr;
    const int32_t result = GetItemByIdx(index, slot);
    if (result == kFound) out = *slot;
    return result;
}

int32_t CItemAreaMain::GetItemByIDIndex(uint32_t itemId, int32_t index, const SPLAYERITEM*& out) const {
    const int32_t result = GetItemByIdx(index, out);
    if (result != kFound) return result;
    if (itemId == 0 || out->GetItemID() != itemId) {
        out = nullptr;
        return kEmptySlot;
    }
    return kFound;
}

int32_t CItemAreaMain::GetItemByIDIndex_ITEM(uint32_t itemId, int32_t index, SPLAYERITEM& out) const {
    const SPLAYERITEM* slot = nullptr;
    const int32_t result = GetItemByIDIndex(itemId, index, slot);
    if (result == kFound) out = *slot;
    return result;
}

int32_t CItemAreaMain::IsEmpty(int32_t index) const {
    const SPLAYERITEM* slot = nullptr;
    return GetItemByIdx(index, slot) != kFound;
}

uint32_t CItemAreaMain::GetItemIDByIndex(int32_t index) const {
    const SPLAYERITEM* slot = nullptr;
    return GetItemByIdx(index, slot) == kFound ? slot->GetItemID() : 0;
}

int32_t CItemAreaMain::GetTotalPushedByItemID(uint32_t itemId) const {
    if (itemId == 0) return 0;
    int32_t total = 0;
    for (const SPLAYERITEM& slot : m_vecSlot)
        if (slot.GetItemID() == itemId) total += slot.GetCount();
    return total;
}
