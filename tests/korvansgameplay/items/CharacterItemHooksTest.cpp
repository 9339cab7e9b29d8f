// What the role page reads of the worn records and the item tables through
// base/CharacterItemHooks.h: each reading answers the record's or the item
// manager's own, a null record reads 0 and packs nothing, and without the
// item manager a position has no name, no equipment row is found and no item
// is checked.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "GameTestFixture.h"
#include "base/CharacterItemHooks.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"

namespace {

using H = SCharacterItemHooks;

class CharacterItemHooksTest : public GameTestFixture {};

TEST_F(CharacterItemHooksTest, TheRecordReadingsAnswerTheRecordsOwn) {
    struct Case {
        uint32_t id;
        uint16_t merge, endurance, ownMaximum;
        uint8_t count;
    } const cases[] = {
        {4101, 0, 0, 0, 1},
        {4102, 7, 513, 1023, 20},
        {60001, 0xFFFE, 1023, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCompItemData record;
        record.SetItemID(c.id);
        record.SetMergeID(c.merge);
        record.SetEndurance(c.endurance);
        record.SetCount(c.count);
        record.wMaxEndurance = c.ownMaximum;
        EXPECT_EQ(H::GetMergeID(&record), record.GetMergeID());
        EXPECT_EQ(H::GetCount(&record), record.GetCount());
        EXPECT_EQ(H::GetEndurance(&record), record.GetEndurance());
        EXPECT_EQ(H::GetMaxEndurance(&record), record.GetMaxEndurance());
        // The chat link: the record's own bytes and answer, for the whole
        // link and for a limit past it (refused, nothing written).
        for (int32_t limit : {H::kChatLinkSize, H::kChatLinkSize + 1}) {
            std::array<uint8_t, H::kChatLinkSize + 2> own{}, asked{};
            const int32_t expected = record.PackInChat_New(own.data(), limit);
            EXPECT_EQ(H::PackInChat_New(&record, asked.data(), limit), expected) << limit;
            EXPECT_EQ(asked, own) << limit;
        }
    }
    std::array<uint8_t, 4> untouched{1, 2, 3, 4};
    EXPECT_EQ(H::GetMergeID(nullptr), 0);
    EXPECT_EQ(H::GetCount(nullptr), 0);
    EXPECT_EQ(H::GetEndurance(nullptr), 0);
    EXPECT_EQ(H::GetMaxEndurance(nullptr), 0);
    EXPECT_EQ(H::PackInChat_New(nullptr, untouched.data(), 4), -1);
    EXPECT_EQ(untouched, (std::array<uint8_t, 4>{1, 2, 3, 4}));
}

TEST_F(CharacterItemHooksTest, TheTableReadingsAnswerTheItemManagersOwnAndNothingWithoutIt) {
    constexpr uint32_t kWears = 300, kNoWear = 301, kNoEquipment = 302, kUnknown = 399;
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(400);
    items->m_arrpEquipmentAttr.resize(400);
    for (uint32_t id : {kWears, kNoWear, kNoEquipment}) {
        auto row = std::make_unique<SITEMATTR>();
        row->unItemID = id;
        row->wClassify = 0;
        items->m_arrpItemAttr[id] = std::move(row);
    }
    for (uint32_t id : {kWears, kNoWear}) {
        auto row = std::make_unique<SEQUIPMENTATTR>();
        row->unItemID = id;
        row->nMaxDamage = 200;
        row->bNoConsume1 = id == kNoWear ? 1 : 0;
        items->m_arrpEquipmentAttr[id] = std::move(row);
    }
    for (int32_t region = 0; region < CItemManager::kRegionNameCount; ++region)
        items->m_arrstrRegionName[size_t(region)].sprintf(u"Region %d", region);

    for (uint32_t id : {kWears, kNoWear, kNoEquipment, kUnknown}) {
        SCOPED_TRACE(id);
        const SEQUIPMENTATTR* own = nullptr;
        if (items->GetEquipmentData(id, own) != 0) own = nullptr;
        EXPECT_EQ(H::EquipmentRow(id), own);
        EXPECT_EQ(H::IsNoConsumeEquip(id), items->IsNoConsumeEquip(id));
    }
    EXPECT_EQ(H::IsNoConsumeEquip(kNoWear), 201);
    EXPECT_EQ(H::IsNoConsumeEquip(kWears), 200);
    EXPECT_EQ(H::EquipmentRow(kNoEquipment), nullptr);
    // A position past the names answers the manager's first name, as the
    // manager does.
    for (int32_t region : {0, 11, 16, 17, -1})
        EXPECT_EQ(H::GetRegionName(region), items->GetRegionName(region)) << region;

    CItemManager::DestroyInstance();
    ASSERT_FALSE(CItemManager::Exists());
    EXPECT_TRUE(H::GetRegionName(11).IsEmpty());
    EXPECT_EQ(H::EquipmentRow(kWears), nullptr);
    EXPECT_EQ(H::IsNoConsumeEquip(kNoWear), -1);
}

}  // namespace
