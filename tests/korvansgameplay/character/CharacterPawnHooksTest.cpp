// What the character area reads of a pawn through base/CharacterPawnHooks.h
// and base/PawnHooks.h
// answers the pawn's own members, for a player and for an NPC, and nothing
// for no pawn.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "base/CharacterPawnHooks.h"
#include "base/PawnHooks.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"

namespace {

using S = SCharacterPawnHooks;
using P = SPawnHooks;

class CharacterPawnHooksTest : public GameTestFixture {
protected:
    CharacterPawnHooksTest() { UI(); }
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    SNPCData m_NPCData;
};

TEST_F(CharacterPawnHooksTest, ReadingsAnswerThePawnsOwnMembers) {
    KPlayerBase* player = m_Pawns.MainPlayer(u"Hero", 12, 77);
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    player->m_Pos = KVector3{1.0f, 2.0f, 3.0f};
    player->m_nCampMask = 2;
    player->m_bFightMode = 0;
    player->m_nFightID = 41;
    player->m_bPartyMember = 1;
    npc->m_nFightID = 7;
    npc->m_byNPCKind = 22;  // a function NPC

    for (KPawnBase* pawn : {static_cast<KPawnBase*>(player), static_cast<KPawnBase*>(npc)}) {
        ASSERT_EQ(P::ActorOf(pawn), static_cast<KActor*>(pawn));
        EXPECT_EQ(P::ActorOf(pawn)->m_Pos, pawn->m_Pos);
        EXPECT_FLOAT_EQ(P::PawnHeight(pawn), pawn->GetPawnHeight());
        EXPECT_EQ(S::CampMask(pawn), pawn->m_nCampMask);
        EXPECT_EQ(S::MainPlayer(pawn), pawn->m_bMainPlayer);
        EXPECT_EQ(S::FightMode(pawn), pawn->m_bFightMode);
        EXPECT_EQ(S::FightID(pawn), pawn->m_nFightID);
        EXPECT_EQ(S::PartyMember(pawn), pawn->m_bPartyMember);
    }
    EXPECT_EQ(S::MainPlayer(player), 1);
    EXPECT_GT(P::PawnHeight(npc), 0.0f);
    EXPECT_FALSE(S::IsNPC(player));
    EXPECT_EQ(S::RecordLevel(player), 0);
    EXPECT_FALSE(S::IsFunctionNPC(player));
    EXPECT_TRUE(S::IsNPC(npc));
    EXPECT_EQ(S::RecordLevel(npc), npc->RecordLevel());
    EXPECT_EQ(S::RecordLevel(npc), 3);
    EXPECT_TRUE(S::IsFunctionNPC(npc));
    npc->m_byNPCKind = 52;  // past the function kinds
    EXPECT_FALSE(S::IsFunctionNPC(npc));

    // The kind codes are the pawn's.
    EXPECT_EQ(P::ActorOf(player)->GetActorKind(), P::kPlayerActorKind);
    EXPECT_TRUE(P::IsNPCKind(P::ActorOf(npc)->GetActorKind()));
    EXPECT_TRUE(P::IsNPCKind(P::kPetActorKind));
    EXPECT_FALSE(P::IsNPCKind(P::kPlayerActorKind));
}

TEST_F(CharacterPawnHooksTest, NoPawnReadsAsNothing) {
    EXPECT_EQ(P::ActorOf(nullptr), nullptr);
    EXPECT_EQ(P::PawnHeight(nullptr), 0.0f);
    EXPECT_EQ(S::CampMask(nullptr), 0u);
    EXPECT_EQ(S::MainPlayer(nullptr), 0);
    EXPECT_EQ(S::FightMode(nullptr), 0);
    EXPECT_EQ(S::FightID(nullptr), 0);
    EXPECT_EQ(S::PartyMember(nullptr), 0);
    EXPECT_FALSE(S::IsNPC(nullptr));
    EXPECT_EQ(S::RecordLevel(nullptr), 0);
    EXPECT_FALSE(S::IsFunctionNPC(nullptr));
}

}  // namespace
