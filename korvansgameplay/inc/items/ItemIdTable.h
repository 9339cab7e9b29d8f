#pragma once
// KItemIdTable: the records of an item table by id, as a flat array of
// `size()` slots answers (an empty slot for every id never stored), held in
// pages of 1,024 slots that are made when the first record lands on them.
// The item tables have 0x40000 slots each and a few thousand records; a flat
// array wrote 2 MiB of zeros per table at start-up, this writes the pages
// the records use. A look-up is a bounds test and two array reads; the page
// list of a full-size table is 256 pointers. Main thread only.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class KItemIdTable {
public:
    using Slot = std::unique_ptr<T>;
    static constexpr size_t kPageBits = 10;
    static constexpr size_t kPageSlots = size_t(1) << kPageBits;

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    void clear() {
        m_vecpPages.clear();
        m_nSize = 0;
    }
    // Grows with empty slots, or drops the records at `count` and above.
    void resize(size_t count) {
        if (count < m_nSize) {
            const size_t keep = (count + kPageSlots - 1) >> kPageBits;
            if (m_vecpPages.size() > keep) m_vecpPages.resize(keep);
            if (keep > 0 && m_vecpPages[keep - 1])
                for (size_t i = count & (kPageSlots - 1); i != 0 && i < kPageSlots; ++i) (*m_vecpPages[keep - 1])[i].reset();
        }
        m_nSize = count;
        m_vecpPages.resize((count + kPageSlots - 1) >> kPageBits);
    }
    // The slot of an id below size(); its page is made on first use.
    Slot& operator[](size_t id) {
        std::unique_ptr<Page>& page = m_vecpPages[id >> kPageBits];
        if (!page) page = std::make_unique<Page>();
        return (*page)[id & (kPageSlots - 1)];
    }
    // The slot of an id below size(); a page never made reads as empty.
    const Slot& operator[](size_t id) const {
        const std::unique_ptr<Page>& page = m_vecpPages[id >> kPageBits];
        return page ? (*page)[id & (kPageSlots - 1)] : EmptySlot();
    }
    // The record of an id, null when it has none or is beyond size().
    T* Get(size_t id) const {
        if (id >= m_nSize) return nullptr;
        const Page* page = m_vecpPages[id >> kPageBits].get();
        return page ? (*page)[id & (kPageSlots - 1)].get() : nullptr;
    }
    // The first id at `from` or above that has a record, else size(): the
    // stored records by rising id, skipping the pages never made.
    //   for (size_t id = t.NextId(1); id < t.size(); id = t.NextId(id + 1)) ...
    size_t NextId(size_t from) const {
        for (size_t id = from; id < m_nSize;) {
            const std::unique_ptr<Page>& page = m_vecpPages[id >> kPageBits];
            if (!page) {
                id = ((id >> kPageBits) + 1) << kPageBits;
                continue;
            }
            if ((*page)[id & (kPageSlots - 1)]) return id;
            ++id;
        }
        return m_nSize;
    }
    // The pages made so far (what the table holds beyond its page list).
    size_t PageCount() const {
        size_t n = 0;
        for (const auto& page : m_vecpPages) n += page ? 1 : 0;
        return n;
    }

private:
    using Page = std::array<Slot, kPageSlots>;
    static const Slot& EmptySlot() {
        static const Slot empty;
        return empty;
    }
    std::vector<std::unique_ptr<Page>> m_vecpPages;
    size_t m_nSize = 0;
};
