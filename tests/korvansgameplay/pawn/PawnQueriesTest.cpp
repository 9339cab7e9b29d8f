// The three one-line questions the controllers, the states and the windows
// ask a pawn before they act: is it turned into another model, may it
// attack, may it move. Asked of an NPC and of a player, whose own turn
// record (dress-up, the turn key) answers for it when it has one.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "base/KPlayerFace.h"
#include "pawn/KNPCBase.h"
#include "skills/TurnManager.h"

namespace {

class PawnQueriesTest : public GameTestFixture {
protected:
    HudPawns m_Pawns;
    SNPCData m_Data;
};

TEST_F(PawnQueriesTest, TurnModelByTheTurnKind) {
    KNPCBase* npc = m_Pawns.NPC(u"Wolf", 10, 100, &m_Data);
    KPawnBase* player = KPlayerFace(m_Pawns.Player(u"Hero", 10, 5)).AsPawn();
    STurnData turn;
    struct SCase {
        int32_t kind;  // -1: no turn record
        int expected;
    };
    const SCase cases[] = {{-1, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        turn.byTurnType = uint8_t(c.kind < 0 ? 0 : c.kind);
        STurnData* record = c.kind < 0 ? nullptr : &turn;
        npc->m_pNowTurnAttr = record;
        EXPECT_EQ(npc->IsTurnModel(), c.expected);
        // A player has the same one record, whoever set it.
        player->m_pNowTurnAttr = record;
        EXPECT_EQ(player->IsTurnModel(), c.expected);
    }
    npc->m_pNowTurnAttr = nullptr;
    player->m_pNowTurnAttr = nullptr;
}

TEST_F(PawnQueriesTest, AttackAndMoveByTheBanBits) {
    KNPCBase* npc = m_Pawns.NPC(u"Wolf", 10, 100, &m_Data);
    struct SCase {
        uint8_t bans;
        int attack, move;
    };
    const SCase cases[] = {{0x00, 1, 1}, {0x07, 1, 1}, {0x08, 0, 1}, {0x10, 1, 0}, {0x18, 0, 0}, {0xFF, 0, 0}, {0xE7, 1, 1}};
    for (const SCase& c : cases) {
        npc->m_byBanState = c.bans;
        EXPECT_EQ(npc->CanAttack(), c.attack) << int(c.bans);
        EXPECT_EQ(npc->CanMove(), c.move) << int(c.bans);
    }
    npc->m_byBanState = 0;
}

}  // namespace
