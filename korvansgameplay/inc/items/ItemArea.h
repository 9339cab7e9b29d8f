#pragma once
// CItemArea: one page of an item area (CItemAreaMain builds its pages), a
// fixed number of slots SITEMSTATUS, each owning one item record.
//
// Operations take local slot numbers 0 .. usable size - 1. Results: 0 done,
// 4 bad argument (slot outside the usable slots, a count that does not fit),
// 5 empty slot or another item, 6 no empty slot left, 7 nothing to remove.
// Broken invariants of program code (capacity 0, item id 0 where one is
// needed, a bad index in the fatal forms) raise the fatal report; values
// that come from the server never do (see docs/items.md).
#include <cstdint>

#include "core/KVector.h"
#include "items/CompItemData.h"

class CItemAreaMain;

// One slot: the empty flag, two spare fields that only copies carry, and the
// owned item record (kept while the slot is empty).
struct SITEMSTATUS {
    uint8_t byEmpty = 1;
    uint8_t bySpare = 0;
    int32_t nSpare = 0;
    CCompItemData* pItem = nullptr;

    SITEMSTATUS() = default;
    SITEMSTATUS(const SITEMSTATUS& other) { *this = other; }
    SITEMSTATUS& operator=(const SITEMSTATUS& other);
    ~SITEMSTATUS() { delete pItem; }
};

class CItemArea {
public:
    explicit CItemArea(int32_t capacity);
    ~CItemArea();
    CItemArea(const CItemArea&) = delete;
    CItemArea& operator=(const CItemArea&) = delete;

    // ---- page state (the owning area's)
    void SetPageClosed(uint8_t closed) { m_byClosed = closed; }
    uint8_t IsPageClosed() const { return m_byClosed; }
    int32_t GetCapacity() const { return m_vecpSlot.Count(); }
    int32_t GetMaxArea() const { return m_nMaxArea; }
    // Usable slots 1 .. capacity; 0 keeps the size and a larger value is cut
    // to the capacity (both logged). Newly usable slots become empty.
    void SetMaxArea(int32_t size);
    int32_t GetGlobalIndex(int32_t local) const { return m_nPageNumber * GetCapacity() + local; }
    void SetLoadedPageData() { m_bLoaded = 1; }
    void ClearLoadedPageData() { m_bLoaded = 0; }
    int32_t IsLoadedPageData() const { return m_bLoaded; }
    void SetOwner(CItemAreaMain* owner, int32_t page) {
        m_pOwner = owner;
        m_nPageNumber = page;
    }
    int32_t GetPageNumber() const { return m_nPageNumber; }

    // ---- slots
    SITEMSTATUS* Slot(int32_t local) { return local >= 0 && local < GetCapacity() ? m_vecpSlot[local] : nullptr; }
    const SITEMSTATUS* Slot(int32_t local) const {
        return local >= 0 && local < GetCapacity() ? m_vecpSlot[local] : nullptr;
    }

    // ---- lookups
    int32_t IsEmpty(int32_t local) const;
    int32_t GetItemByIdx(int32_t local, CCompItemData*& out) const;
    int32_t GetItemByIdx(int32_t local, SPLAYERITEM& out) const;
    int32_t GetItemByIDIndex(uint32_t itemId, int32_t local, CCompItemData*& out) const;
    int32_t GetItemByIDIndex(uint32_t itemId, int32_t local, SPLAYERITEM& out) const;
    uint32_t GetItemIDByIndex(int32_t local) const;
    int32_t GetItemCountByIndex(int32_t local) const;
    int32_t GetFristIndexByItemID(uint32_t itemId) const;
    int32_t GetPrevIndexByItemID(int32_t start, uint32_t itemId) const;
    int32_t GetNextPushIndexByItemID(int32_t start, uint32_t itemId) const;
    int32_t GetAllIndexByItemID(uint32_t itemId, KVector<int32_t>& out) const;
    int32_t GetFirstEmptyIndex() const;
    int32_t GetLastUnemptyIndex() const;
    int32_t GetItemSaved() const;
    int32_t GetTotalPushedByItemID(uint32_t itemId) const;
    int32_t GetTotalEmptyByItemID(uint32_t itemId) const;
    int32_t IsNeedReceiveDirty() const;
    uint32_t GenerateCheckSum(uint8_t local) const;

    // ---- changes
    int32_t SetItem(uint32_t itemId, int32_t delta);
    int32_t SetItem(uint32_t itemId, int32_t local, int32_t delta);
    int32_t SetNewItem(uint32_t itemId, int32_t count);
    int32_t SetNewItem(uint32_t itemId, int32_t local, int32_t count);
    int32_t SetNewItem(const SPLAYERITEM& head, int32_t copies);
    int32_t SetNewItem(const SPLAYERITEM& head, int32_t local, int32_t copies);
    int32_t SetAddItem(uint32_t itemId, int32_t local, int32_t delta);
    int32_t SetMinusItem(uint32_t itemId, int32_t local, int32_t delta);
    int32_t SetEraseItem(int32_t local);
    int32_t SetEraseItemByID(uint32_t itemId);
    void EraseAll();
    int32_t SimModifyAllItem(uint32_t type, uint8_t local, uint16_t argument);
    int32_t SortArea();

    // The maximum stack of an item (1 for an item that does not stack or
    // that the item table does not know).
    static int32_t MaxStackOf(uint32_t itemId);
    static bool IsPushable(uint32_t itemId);

private:
    void EraseSlot(SITEMSTATUS& slot);
    void FillSlot(SITEMSTATUS& slot, uint32_t itemId, int32_t count);

    uint8_t m_byClosed = 1;
    KVector<SITEMSTATUS*> m_vecpSlot;
    int32_t m_nMaxArea = 0;
    int32_t m_bLoaded = 0;
    CItemAreaMain* m_pOwner = nullptr;
    int32_t m_nPageNumber = 0;
};
