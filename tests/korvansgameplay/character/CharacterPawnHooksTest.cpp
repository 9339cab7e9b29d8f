// What the character area reads of a pawn through base/CharacterPawnHooks.h
// and base/PawnHooks.h
// answers the pawn's own members, for a player and for an NPC, and nothing
// for no pawn.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "ValueScope.h"
#include "actors/KMeshActor.h"
#include "base/CharacterPawnHooks.h"
#include "base/PawnHooks.h"
#include "items/CompItemData.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"

namespace {

using S = SCharacterPawnHooks;
using P = SPawnHooks;

// Most checks put the same question twice, once through a hook and once straight to the pawn,
// player or static field behind it, and expect equal answers. Agreement alone could hide two
// matching zeros, so fixed values are checked beside it in places. The first two tests cover pawn
// readings with real pawns and with null. The last two cover the doll helpers and the hide-all
// switch, first with their function pointers as they stand and then with them cleared.
// s_bHideAllPawns is static state that both of those tests change, so each puts it under a
// ValueScope first.
class CharacterPawnHooksTest : public GameTestFixture {
protected:
    CharacterPawnHooksTest() { UI(); }
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    // Passed to the NPC by address, so it is a fixture member that lasts for the whole test body.
    SNPCData m_NPCData;
};

TEST_F(CharacterPawnHooksTest, ReadingsAnswerThePawnsOwnMembers) {
    KPlayerBase* player = m_Pawns.MainPlayer(u"Hero", 12, 77);
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    player->m_Pos = KVector3{1.0f, 2.0f, 3.0f};
    // The values set here differ from what a null pawn reads as, so a hook that fell back to its
    // empty answer would fail in the loop.
    player->m_nCampMask = 2;
    player->m_bFightMode = 0;
    player->m_nFightID = 41;
    player->m_bPartyMember = 1;
    // Differs from the player's 41, so an answer taken from the wrong pawn shows up.
    npc->m_nFightID = 7;
    npc->m_byNPCKind = 22;  // a function NPC

    // The casts give both elements one type, which the braced list needs for its deduction.
    for (KPawnBase* pawn : {static_cast<KPawnBase*>(player), static_cast<KPawnBase*>(npc)}) {
        // An assert rather than an expect, because the next line dereferences the result.
        ASSERT_EQ(P::ActorOf(pawn), static_cast<KActor*>(pawn));
        EXPECT_EQ(P::ActorOf(pawn)->m_Pos, pawn->m_Pos);
        EXPECT_FLOAT_EQ(P::PawnHeight(pawn), pawn->GetPawnHeight());
        EXPECT_EQ(S::CampMask(pawn), pawn->m_nCampMask);
        EXPECT_EQ(S::MainPlayer(pawn), pawn->m_bMainPlayer);
        EXPECT_EQ(S::FightMode(pawn), pawn->m_bFightMode);
        EXPECT_EQ(S::FightID(pawn), pawn->m_nFightID);
        EXPECT_EQ(S::PartyMember(pawn), pawn->m_bPartyMember);
    }
    // The loop only proves that hook and field agree; this pins the flag itself at 1.
    EXPECT_EQ(S::MainPlayer(player), 1);
    // Zero is the answer for no pawn, so a real NPC has to read above it.
    EXPECT_GT(P::PawnHeight(npc), 0.0f);
    EXPECT_FALSE(S::IsNPC(player));
    EXPECT_EQ(S::RecordLevel(player), 0);
    EXPECT_FALSE(S::IsFunctionNPC(player));
    EXPECT_TRUE(S::IsNPC(npc));
    EXPECT_EQ(S::RecordLevel(npc), npc->RecordLevel());
    // The literal matches the 3 the NPC was made with, so hook and member cannot both be wrong in
    // the same way.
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

// The dress-up window's doll helpers are the player's and the pawn's own.
TEST_F(CharacterPawnHooksTest, TheDollHelpersAreThePlayersAndThePawnsOwn) {
    struct Dyes {
        uint8_t a, b, c;
    };
    // Covers no dye, three unequal channels that would expose a swapped order, the last channel
    // alone, and the top of the uint8_t range.
    for (const Dyes d : {Dyes{0, 0, 0}, Dyes{200, 100, 50}, Dyes{0, 0, 9}, Dyes{255, 255, 255}}) {
        CCompItemData record;
        record.SetDyeColor(d.a, d.b, d.c);
        // The int casts make a failure print numbers, since a uint8_t would stream as a character.
        EXPECT_EQ(S::DyeColourOf(record), KPlayerBase::DyeColourOf(record)) << int(d.a) << int(d.b) << int(d.c);
    }
    // The cloak's tint as the player gives it, and a missing actor left alone.
    KMeshActor viaHook, own;
    // Two fresh actors get the same colour by the two routes, so any difference in their fields
    // comes from the hook.
    S::DyeCloak(&viaHook, 0x326496FFu);
    KPlayerBase::DyeCloak(&own, 0x326496FFu);
    EXPECT_EQ(viaHook.m_bUseSectionColor, own.m_bUseSectionColor);
    EXPECT_EQ(viaHook.m_SectionColor, own.m_SectionColor);
    // Null actors carry no expectation; the calls only have to return.
    S::DyeCloak(nullptr, 0x326496FFu);
    S::SetCloakAlpha(nullptr, 40);
    S::SetCloakAlpha(&viaHook, 40);  // no cloak: left alone
    // No alpha call was made on own, so its level is still the starting one.
    EXPECT_EQ(viaHook.m_byAlphaLevel, own.m_byAlphaLevel);
    // No doll or attachment: nothing made, nothing spawned.
    KEmitterActor* glows[S::kDefenseEmitters] = {};
    // Both calls share one array, so the loop below covers the hook and the player's function
    // together.
    EXPECT_EQ(S::SpawnDollDefenseEmitter(nullptr, 2, 4, 40, 104, glows),
              KPlayerBase::SpawnDollDefenseEmitter(nullptr, 2, 4, 40, 104, glows));
    S::EraseDollDefenseEmitter(nullptr, 4, glows);
    for (KEmitterActor* glow : glows) EXPECT_EQ(glow, nullptr);
    EXPECT_EQ(S::SpawnDollWeaponEffect(nullptr, 10, 104), KPlayerBase::SpawnDollWeaponEffect(nullptr, 10, 104));

    // The hide-all switch is the pawn's: read and written.
    ValueScope<int32_t> hidden(KPawnBase::s_bHideAllPawns, 1);
    EXPECT_EQ(S::HideAllPawns(), 1);
    // Writes 0 and then 1, so a setter that ignored its argument would fail one of the two.
    S::SetHideAllPawns(0);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
    EXPECT_EQ(S::HideAllPawns(), 0);
    S::SetHideAllPawns(1);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 1);
}

// Unset, the doll helpers do nothing and answer 0.
TEST_F(CharacterPawnHooksTest, UnsetDollHelpersDoNothing) {
    // One pointer for each of the eight hooks called below, cleared before the first call.
    NullScopes unset(S::s_pfnDyeColourOf, S::s_pfnDyeCloak, S::s_pfnSetCloakAlpha, S::s_pfnSpawnDollDefenseEmitter,
                     S::s_pfnEraseDollDefenseEmitter, S::s_pfnSpawnDollWeaponEffect, S::s_pfnHideAllPawns,
                     S::s_pfnSetHideAllPawns);
    // Starting from 1 separates the unset getter's 0 from the real value, and would reveal a write
    // by the unset setter.
    ValueScope<int32_t> hidden(KPawnBase::s_bHideAllPawns, 1);
    CCompItemData record;
    record.SetDyeColor(200, 100, 50);
    EXPECT_EQ(S::DyeColourOf(record), 0u);
    KMeshActor cloak;
    S::DyeCloak(&cloak, 0x326496FFu);
    EXPECT_EQ(cloak.m_bUseSectionColor, 0);
    S::SetCloakAlpha(&cloak, 40);
    KEmitterActor* glows[S::kDefenseEmitters] = {};
    EXPECT_EQ(S::SpawnDollDefenseEmitter(nullptr, 2, 4, 40, 104, glows), 0);
    S::EraseDollDefenseEmitter(nullptr, 4, glows);
    // A real actor is passed, so the 0 does not depend on a missing one.
    EXPECT_EQ(S::SpawnDollWeaponEffect(&cloak, 10, 104), 0);
    EXPECT_EQ(S::HideAllPawns(), 0);
    S::SetHideAllPawns(0);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 1);
}

}  // namespace
