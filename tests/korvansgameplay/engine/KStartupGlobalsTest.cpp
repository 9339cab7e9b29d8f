#include <gtest/gtest.h>

#include "pawn/KPlayerBase.h"
#include "team/TeamSignManager.h"

// The game's global objects are in place before any test runs.
TEST(KStartupGlobals, TeamSignSlotsStartEmpty) {
    for (const STeamSignSlot& slot : CTeamSignManager::s_aTeamSignSlots) {
        EXPECT_EQ(slot.m_nMiniMapReady, 0);
        EXPECT_EQ(slot.m_nLargeMapReady, 0);
        EXPECT_EQ(slot.m_nRaidMapReady, 0);
        EXPECT_EQ(slot.m_qwActorId, 4294000000ull);
        EXPECT_EQ(slot.m_pPicture, nullptr);
    }
    // A slot frees the picture it owns.
    {
        STeamSignSlot slot;
        slot.m_pPicture = new KBasicString(u"MINIMAP02.POINT11");
    }
}

TEST(KStartupGlobals, PlayerEquipListStartsWithoutStorage) {
    EXPECT_EQ(KPlayerBase::s_vecEquipList.Count(), 0);
    EXPECT_EQ(KPlayerBase::s_vecEquipList.GetArraySize(), 0);
    EXPECT_EQ(KPlayerBase::s_vecEquipList.GetData(), nullptr);
}
