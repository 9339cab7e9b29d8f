// KItemIdTable answers as the flat array of slots it stands for: stores,
// look-ups, growing and shrinking, the walk over stored ids, and the pages
// it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "items/ItemIdTable.h"
#include "base/ItemRecords.h"

namespace {

struct IdRecord {
    uint32_t id = 0;
};

// Every answer of the table against a flat array of the records' ids
// (-1 for an empty slot) after the same steps.
void ExpectSameAsFlat(const KItemIdTable<IdRecord>& table, const std::vector<int64_t>& flat, const char* step) {
    ASSERT_EQ(table.size(), flat.size()) << step;
    EXPECT_EQ(table.empty(), flat.empty()) << step;
    std::vector<size_t> walked, stored;
    for (size_t id = table.NextId(0); id < table.size(); id = table.NextId(id + 1)) walked.push_back(id);
    for (size_t id = 0; id < flat.size(); ++id) {
        if (flat[id] >= 0) stored.push_back(id);
        const IdRecord* got = table.Get(id);
        ASSERT_EQ(got ? int64_t(got->id) : -1, flat[id]) << step << " id " << id;
        ASSERT_EQ(table[id].get(), got) << step << " id " << id;
    }
    EXPECT_EQ(walked, stored) << step;
    EXPECT_EQ(table.Get(flat.size()), nullptr) << step;
    EXPECT_EQ(table.Get(size_t(1) << 40), nullptr) << step;
}

TEST(ItemIdTable, AnswersAsTheFlatArrayThroughStoresResizesAndClears) {
    std::mt19937 random(163);
    KItemIdTable<IdRecord> table;
    std::vector<int64_t> flat;
    ExpectSameAsFlat(table, flat, "empty");
    // Sizes on and beside page edges, shrinking and growing, as tests and a
    // loaded game size their tables.
    const size_t sizes[] = {kItemIdSlots, 2000, 1024, 1025, 1023, 0, 70000, kItemIdSlots, 3000, 1};
    for (size_t round = 0; round < std::size(sizes); ++round) {
        const size_t size = sizes[round];
        table.resize(size);
        flat.resize(size, -1);
        ExpectSameAsFlat(table, flat, "resized");
        if (size == 0) continue;
        for (int i = 0; i < 300; ++i) {
            // Clustered ids (as the tables' rows are) and a few anywhere.
            const size_t id = i % 3 == 0 ? random() % size : (random() % 64 + round * 997) % size;
            if (random() % 5 == 0) {
                table[id].reset();
                flat[id] = -1;
            } else {
                table[id] = std::make_unique<IdRecord>(IdRecord{uint32_t(id)});
                flat[id] = int64_t(id);
            }
        }
        ExpectSameAsFlat(table, flat, "stored");
    }
    table.clear();
    flat.clear();
    ExpectSameAsFlat(table, flat, "cleared");
}

TEST(ItemIdTable, AFullSizeTableMakesOnlyThePagesItsRecordsUse) {
    KItemIdTable<IdRecord> table;
    table.resize(kItemIdSlots);
    EXPECT_EQ(table.PageCount(), 0u);
    const KItemIdTable<IdRecord>& read = table;
    for (size_t id = 0; id < kItemIdSlots; id += 4099) EXPECT_EQ(read[id].get(), nullptr);
    EXPECT_EQ(table.PageCount(), 0u) << "reading makes no page";
    EXPECT_EQ(table.NextId(0), table.size());
    // Ids as the sample tables have them: 101-310, 1001-1015, 39851, 63000.
    for (uint32_t id = 101; id <= 310; ++id) table[id] = std::make_unique<IdRecord>(IdRecord{id});
    for (uint32_t id : {1001u, 1015u, 39851u, 63000u, 0x3FFFFu}) table[id] = std::make_unique<IdRecord>(IdRecord{id});
    EXPECT_EQ(table.PageCount(), 4u);
    EXPECT_EQ(table.NextId(311), 1001u);
    EXPECT_EQ(table.NextId(39852), 63000u);
    EXPECT_EQ(table.NextId(63001), 0x3FFFFu);
    // Shrinking drops the records beyond and their pages.
    table.resize(1002);
    EXPECT_EQ(table.Get(1001)->id, 1001u);
    EXPECT_EQ(table.NextId(1002), 1002u);
    table.resize(kItemIdSlots);
    EXPECT_EQ(table.Get(39851), nullptr);
    EXPECT_EQ(table.Get(1015), nullptr) << "a slot past the cut on a kept page is emptied too";
    EXPECT_EQ(table.PageCount(), 1u);
}

}  // namespace
