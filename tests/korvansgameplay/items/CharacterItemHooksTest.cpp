// The item area's answers to the dress-up window (base/CharacterItemHooks.h):
// the item manager's, the worn record's and the grow-weapon table's own
// answers, and the face's answers while a hook is unset.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "ValueScope.h"
#include "base/CharacterItemHooks.h"
#include "items/CompItemData.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemManager.h"

namespace {

using H = SCharacterItemHooks;

class CharacterItemHooksTest : public GameTestFixture {};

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
    ValueScope<decltype(H::s_pfnIsTurnEquipItem)> turn(H::s_pfnIsTurnEquipItem, nullptr);
    ValueScope<decltype(H::s_pfnIsModelEquipPos)> position(H::s_pfnIsModelEquipPos, nullptr);
    ValueScope<decltype(H::s_pfnAutoRenameItemResource)> rename(H::s_pfnAutoRenameItemResource, nullptr);
    ValueScope<decltype(H::s_pfnIsGrowWeaponEmpty)> empty(H::s_pfnIsGrowWeaponEmpty, nullptr);
    ValueScope<decltype(H::s_pfnGrowWeaponLev)> lev(H::s_pfnGrowWeaponLev, nullptr);
    ValueScope<decltype(H::s_pfnGetUpgrateInfo)> info(H::s_pfnGetUpgrateInfo, nullptr);
    ValueScope<decltype(H::s_pfnGrowTurnLowestLevel)> lowest(H::s_pfnGrowTurnLowestLevel, nullptr);
    ValueScope<decltype(H::s_pfnGrowTurnVector1)> offset(H::s_pfnGrowTurnVector1, nullptr);
    ValueScope<decltype(H::s_pfnGrowTurnVector2)> scale(H::s_pfnGrowTurnVector2, nullptr);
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
