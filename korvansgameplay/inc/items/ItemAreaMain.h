#pragma once

// CItemAreaMain: the client's copy of one paged item container (the
// backpack 140 slots in pages of 20, the storage 400 in pages of 40, the
// guild storage 320 in pages of 80). Global index = page x slots per page +
// slot. Pages are CItemArea (items/ItemArea.h); each slot owns its item
// record.
//
// Item changes arrive as lists of SItemTransCmd (items/ItemHead.h): ESST_SIM simulates a list
// on a scratch copy and rewrites it into per-page commands; ESST_SET then
// applies that list. Answers: 0 done, 4 bad index, slot, count, page or
// mode, 5 empty slot, other item or unknown item, 6 no room, 7 bad count or
// not enough of the item.
#include <cstring>
#include <cstdint>
#include <vector>

#include "core/KVector.h"
#include "items/CompItemData.h"
#include "items/ItemArea.h"

class KPlayerBase;

// One entry of a modify list: global index (byte 0), modify argument (bytes 2-3).
struct SItemModifyEntry {
    uint8_t byIndex = 0;
    uint8_t bySpare = 0;
    uint16_t wArgument = 0;
    uint32_t dwSpare = 0;
};
static_assert(sizeof(SItemModifyEntry) == 8);

enum ESimSetType : int32_t { ESST_SIM = 0, ESST_SET = 1 };

class CItemAreaMain {
public:
    static constexpr int32_t kFound = 0;
    static constexpr int32_t kOutOfRange = 4;
    static constexpr int32_t kEmptySlot = 5;
    static constexpr int32_t kNoRoom = 6;
    static constexpr int32_t kNotEnough = 7;
    static constexpr int32_t kRequestFlagPages = 7;
    static constexpr int32_t kBlockSlots = 20;

    CItemAreaMain(int32_t totalSlots, int32_t slotsPerPage);
    ~CItemAreaMain();
    CItemAreaMain(const CItemAreaMain&) = delete;
    CItemAreaMain& operator=(const CItemAreaMain&) = delete;

    // Owner type 0 backpack, 1 storage, 2 accepted; above 2 or a null
    // player is refused with a log line.
    void SetOwner(uint32_t ownerType, KPlayerBase* player);
    int32_t GetOwnerType() const { return m_nOwnerType; }
    KPlayerBase* GetOwner() const { return m_pOwner; }
    int32_t GetTotalSize() const { return m_nTotalSize; }
    int32_t GetPageSize() const { return m_nPageSize; }
    int32_t GetPageCount() const { return m_vecpPage.Count(); }
    int32_t GetCapacity() const;
    CItemArea* GetPage(int32_t page) const { return page >= 0 && page < GetPageCount() ? m_vecpPage[page] : nullptr; }

    int32_t TransLocalIndex2Global(int32_t page, int32_t slot) const { return page * m_nPageSize + slot; }
    int32_t TransGlobalIndex2Page(int32_t index) const { return index / m_nPageSize; }
    int32_t TransGlobalIndex2Local(int32_t index) const { return index % m_nPageSize; }

    // ---- page states
    // The usable slots; 0 keeps the size and more than the area holds is cut
    // to its capacity (both logged).
    void SetMaxArea(int32_t slots);
    uint8_t GetMaxPage() const;
    int32_t GetMaxAreaByPage(int32_t page) const;
    int32_t GetItemSavedByPage(int32_t page) const;
    void SetSentPageReq(int32_t page);
    int32_t IsSentPageReq(int32_t page) const;
    void SetLoadedPageData(int32_t page);
    int32_t IsLoadedPageData(int32_t page) const;
    // Every page counts as not received and not asked for (a reload).
    void ClearLoadedPageData();
    int32_t IsNeedReceiveDirty(int32_t page) const;
    int32_t IsPackForbid(int32_t page) const;

    // ---- slots by global index (an index outside the area answers 4)
    int32_t GetItemByIdx(int32_t index, CCompItemData*& out) const;
    int32_t GetItemByIdx_ITEM(int32_t index, SPLAYERITEM& out) const;
    int32_t GetItemByIDIndex(uint32_t itemId, int32_t index, CCompItemData*& out) const;
    int32_t GetItemByIDIndex_ITEM(uint32_t itemId, int32_t index, SPLAYERITEM& out) const;
    // 1 for an empty slot or an index outside the usable slots.
    int32_t IsEmpty(int32_t index) const;
    // 0 for an empty slot or an index outside the usable slots.
    uint32_t GetItemIDByIndex(int32_t index) const;
    // 0 for an empty slot or an index outside the usable slots.
    int32_t GetItemCountByIndex(int32_t index) const;
    int32_t GetItemByUID(uint32_t keyLow, uint32_t keyHigh, CCompItemData*& out, int32_t& index) const;

    // ---- searches and counts
    int32_t GetFirstEmptyIndex() const;
    int32_t GetFirstEmptyIndexByPage(int32_t page) const;
    int32_t GetLastUnemptyIndex() const;
    int32_t GetNextPushIndexByItemID(int32_t page, uint32_t itemId) const;
    int32_t GetPrevIndexByItemID(int32_t index, uint32_t itemId) const;
    int32_t GetAllIndexByItemID(uint32_t itemId, KVector<int32_t>& out) const;
    int32_t GetItemSaved() const;
    int32_t GetItemSaved_Enable() const;
    int32_t GetTotalPushedByItemID(uint32_t itemId) const;
    int32_t GetTotalPushedByItemID(int32_t page, uint32_t itemId) const;
    int32_t GetTotalEmptyByItemID(uint32_t itemId) const;
    int32_t GetTotalEmptyByItemIDByPage(int32_t page, uint32_t itemId) const;
    int32_t GetTotalPushedByItemID_Enable(uint32_t itemId) const;
    int32_t GetTotalEmptyByItemID_Enable(uint32_t itemId) const;
    int32_t GetMaxArea_Enable() const;

    // ---- changes
    void EraseAll();
    // Zeroes the area's transfer record (all 28 bytes); the backpack reload
    // of the main player clears it with the area.
    void ClearTransRecord() { std::memset(static_cast<void*>(&m_TransRecord), 0, sizeof(m_TransRecord)); }
    const SItemTransCmd& GetTransRecord() const { return m_TransRecord; }
    void ErasePageItem(int32_t page);
    int32_t AutoSetItem(uint8_t page, const SPLAYERITEM& item, int32_t slot, int32_t count);
    int32_t SimSetAllItem_FULL(std::vector<SItemTransCmd>& list, int32_t mode);
    int32_t SimModifyAllItem(const std::vector<SItemModifyEntry>& list, uint32_t type);
    int32_t DefragPushItem(int32_t page);
    int32_t SortAreaByPage(int32_t page);
    uint32_t GenerateCheckSum(int32_t block) const;

    // Places a head into a slot by global index (count 0 or item id 0
    // empties it): 0, or -1 for an index outside the usable slots. For
    // loading a whole area and for tests.
    int32_t PutItem(int32_t index, uint32_t itemId, uint8_t count, uint16_t mergeId = 0);
    void RemoveItem(int32_t index) { PutItem(index, 0, 0); }

private:
    bool PageOfIndex(int32_t index, CItemArea*& page, int32_t& slot) const;
    int32_t SimOne(CItemAreaMain& scratch, const SItemTransCmd& cmd, std::vector<SItemTransCmd>& out) const;

    int32_t m_nTotalSize = 0;
    int32_t m_nPageSize = 0;
    KVector<CItemArea*> m_vecpPage;
    int32_t m_nOwnerType = 3;
    KPlayerBase* m_pOwner = nullptr;
    int32_t m_arrbSentPageReq[kRequestFlagPages] = {};
    // The area's transfer record (seven 32-bit words): cleared by
    // ClearTransRecord; the changes themselves go through their own lists.
    SItemTransCmd m_TransRecord;
};
