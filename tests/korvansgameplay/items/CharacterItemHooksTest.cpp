// What the character window's pages read of the worn records and the item
// tables through base/CharacterItemHooks.h: each reading answers the
// record's, the item manager's or the grow-weapon table's own; a null record
// reads 0 and packs nothing, and without the item manager a position has no
// name, no equipment row is found, no item is checked and no item is a
// transformation.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "GameTestFixture.h"
#include "ValueScope.h"
#include "base/CharacterItemHooks.h"
#include "items/CompItemData.h"
#include "items/GrowWeaponManager.h"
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

TEST_F(CharacterItemHooksTest, TheModelPositionsAndNamesAreTheItemManagers) {
    for (int32_t position = -1; position <= 20; ++position)
        EXPECT_EQ(H::IsModelEquipPos(position), CItemManager::IsModelEquipPos(position)) << position;
    EXPECT_EQ(H::kNoEquipPosition, CItemManager::kNoEquipPosition);
    for (const char16_t* name : {u"NONE", u"AEQ.MA0", u"BODY.X5", u""}) {
        for (uint8_t build : {uint8_t(0), uint8_t(2), uint8_t(9)}) {
            KBasicString viaHook(name), own(name);
            EXPECT_EQ(H::AutoRenameItemResource(viaHook, build), CItemManager::AutoRenameItemResource(own, build));
            EXPECT_EQ(viaHook, own) << int(build);
        }
    }
    // A transformation item is known only to an item manager.
    CItemManager::DestroyInstance();
    EXPECT_EQ(H::IsTurnEquipItem(10), 0);
    auto* items = Singletons().Fresh<CItemManager>();
    for (uint32_t id : {0u, 10u, 5000u}) EXPECT_EQ(H::IsTurnEquipItem(id), items->IsTurnEquipItem(id)) << id;
}

TEST_F(CharacterItemHooksTest, TheGrowReadingsAreTheRecordsAndTheTablesOwn) {
    CCompItemData plain;
    plain.m_sHead.SetItemID(60);
    EXPECT_EQ(H::IsGrowWeaponEmpty(plain), plain.IsGrowWeaponEmpty());
    EXPECT_EQ(H::GrowWeaponLev(plain), 0);
    CCompItemData growing;
    growing.m_sHead.SetItemID(60);
    growing.pGrowWeapon = new SGROWWEAPONDATA;  // the record's own
    growing.pGrowWeapon->byLev = 25;
    EXPECT_EQ(H::IsGrowWeaponEmpty(growing), growing.IsGrowWeaponEmpty());
    EXPECT_EQ(H::IsGrowWeaponEmpty(growing), 0);
    EXPECT_EQ(H::GrowWeaponLev(growing), growing.pGrowWeapon->byLev);

    // Without the table no row; with it, the table's own answer.
    const SGrowWeaponTurn* row = nullptr;
    KBasicString name(u"old");
    CGrowWeaponManager::DestroyInstance();
    EXPECT_EQ(H::GetUpgrateInfo(&growing, row, name), -1);
    EXPECT_EQ(row, nullptr);
    auto* table = Singletons().Fresh<CGrowWeaponManager>();
    const CCompItemData* const records[] = {nullptr, &plain, &growing};
    for (const CCompItemData* record : records) {
        const SGrowWeaponTurn* ownRow = nullptr;
        KBasicString ownName;
        EXPECT_EQ(H::GetUpgrateInfo(record, row, name), table->GetUpgrateInfo(record, ownRow, ownName));
        EXPECT_EQ(row, ownRow);
        EXPECT_EQ(name, ownName);
    }

    // The glow row's lowest level, offset (vector 1) and scale (vector 2).
    SGrowWeaponTurn turn;
    turn.nLowestLevel = 12;
    turn.arrfVector1[0] = 1.5f;
    turn.arrfVector1[1] = -2.0f;
    turn.arrfVector1[2] = 3.25f;
    turn.arrfVector2[0] = 0.5f;
    turn.arrfVector2[1] = 0.75f;
    turn.arrfVector2[2] = 2.0f;
    EXPECT_EQ(H::GrowTurnLowestLevel(turn), 12);
    EXPECT_EQ(H::GrowTurnVector1(turn), (KVector3{1.5f, -2.0f, 3.25f}));
    EXPECT_EQ(H::GrowTurnVector2(turn), (KVector3{0.5f, 0.75f, 2.0f}));
}

// Unset, nothing is known: no transformation, no model position, names as
// they are, no grow weapon and no glow row.
TEST_F(CharacterItemHooksTest, UnsetHooksAnswerNothing) {
    Singletons().Fresh<CItemManager>();
    NullScopes unset(H::s_pfnIsTurnEquipItem, H::s_pfnIsModelEquipPos, H::s_pfnAutoRenameItemResource,
                     H::s_pfnIsGrowWeaponEmpty, H::s_pfnGrowWeaponLev, H::s_pfnGetUpgrateInfo,
                     H::s_pfnGrowTurnLowestLevel, H::s_pfnGrowTurnVector1, H::s_pfnGrowTurnVector2);
    EXPECT_EQ(H::IsTurnEquipItem(10), 0);
    EXPECT_EQ(H::IsModelEquipPos(3), 0);
    KBasicString name(u"AEQ.MA0");
    EXPECT_EQ(H::AutoRenameItemResource(name, 2), 0);
    EXPECT_EQ(name, u"AEQ.MA0");
    CCompItemData growing;
    growing.pGrowWeapon = new SGROWWEAPONDATA;  // the record's own
    growing.pGrowWeapon->byLev = 25;
    EXPECT_EQ(H::IsGrowWeaponEmpty(growing), 1);
    EXPECT_EQ(H::GrowWeaponLev(growing), 0);
    const SGrowWeaponTurn* row = nullptr;
    EXPECT_EQ(H::GetUpgrateInfo(&growing, row, name), -1);
    EXPECT_EQ(row, nullptr);
    SGrowWeaponTurn glow;
    glow.nLowestLevel = 12;
    glow.arrfVector1[0] = 1.0f;
    EXPECT_EQ(H::GrowTurnLowestLevel(glow), 0);
    EXPECT_EQ(H::GrowTurnVector1(glow), (KVector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(H::GrowTurnVector2(glow), (KVector3{0.0f, 0.0f, 0.0f}));
}

}  // namespace
