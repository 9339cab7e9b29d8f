// Spawn messages (main type 7) through the dispatcher: wrong sizes, unknown
// kinds and failed factories are dropped with one line and nothing is
// registered; a bridge whose factories make actors binds them by id and
// name, and a second spawn of an id only updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "EngineScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "WorldMessages.h"
#include "bridge/GameClientBridge.h"
#include "base/GamePlaySettings.h"
#include "bridge/SpawnMessages.h"
#include "character/PlayerAttrManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "skills/KOrvanShortcutDlg.h"
#include "ui/KWindowManager.h"
#include "team/TeamManager.h"
#include "tutorial/KTutorialPlayer.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"

namespace {

// A bridge whose NPC factory makes bare NPCs (no level), and none for id 0.
class NPCFactoryBridge : public GameClientBridge {
public:
    // Returning null for id 0 lets a test drive the failed-factory path with a message of the
    // right size. The position, the rotation and the kind are ignored.
    KNPCBase* CreateKNPCBase(int32_t kind, const KVector3& position, const KRotation& rotation, uint16_t npcId) override {
        if (npcId == 0) return nullptr;
        auto* npc = static_cast<KNPCBase*>(KObject::CreateObject(KRUNTIME_CLASS(KNPCBase)));
        npc->m_nNPCID = npcId;
        // The name must be on the NPC before the bridge binds it, because the test later looks the
        // NPC up by this text as well as by its id.
        npc->SetActorName(KBasicString(u"NPC_A"));
        created.push_back(npc);
        return npc;
    }
    // Raw pointers in order of creation. A test compares the size before and after a message to
    // tell a new spawn from an update.
    std::vector<KNPCBase*> created;
};

class SpawnMessagesTest : public GameTestFixture {
protected:
    // What the login record needs to dress the main player: a look for its
    // character type and this client's version.
    SSPAWNLOGINPLAYERINFO DressableLoginRecord() {
        // The look is filed under 0 and the record below leaves its character type at its default,
        // so the two have to agree. A test that sets another type must file a look for that type
        // too.
        CPlayerAttrManager* looks = Singletons().Fresh<CPlayerAttrManager>();
        SPCAttrData look;
        look.m_strDefaultSkelAnim = KBasicString(u"MAN.ANIM");
        looks->SetSkelMeshData(0, look);
        SSPAWNLOGINPLAYERINFO record;
        record.dwServerVersion = uint32_t(SGamePlaySettings::kClientVersion);
        return record;
    }
    // Takes the message apart for the fixture's plain bridge: byte 2 is the main type, byte 3 the
    // kind, and the payload starts at byte 4. The message must hold at least those four header
    // bytes, since a shorter one would make size() - 4 wrap around.
    int Send(const std::vector<uint8_t>& message) {
        CMessageWriter payload;
        payload.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], payload);
    }
    // A whole message (header and payload) through a bridge of the test's own.
    static int DispatchTo(GameClientBridge& bridge, const std::vector<uint8_t>& message) {
        // The same split as in Send, but the reader is built here and the bridge is the caller's,
        // so a test can supply its own factories.
        CMessageReader reader(message.data() + 4, message.size() - 4);
        return bridge.DispatchMessage(message[2], message[3], reader);
    }
};

// Each message goes through the plain bridge with a log capture of its own. Two kinds of failure
// are covered: payloads stopped by a size or kind check, and well-formed NPC and pet spawns that
// get past those checks and then find no factory.
TEST_F(SpawnMessagesTest, WrongSizesUnknownKindsAndFailedFactoriesAreDropped) {
    SSPAWNKNPCMONSTERINFO npc;
    npc.wNPCID = 10;
    std::vector<uint8_t> good = testserver::SpawnNPC(1, npc);
    // One byte less and, below, one byte more than a good message, so that both sides of the exact
    // length check are tried.
    std::vector<uint8_t> shortOne(good.begin(), good.end() - 1);
    std::vector<uint8_t> longOne = good;
    longOne.push_back(0);
    // 879 is one byte under the login record's minimum of 880, and 343 in the next line is one
    // under the 344 that another player's spawn needs.
    std::vector<uint8_t> shortLogin = testserver::WorldMessage(7, 0, std::vector<uint8_t>(879, 0));
    std::vector<uint8_t> shortOther = testserver::WorldMessage(7, 1, std::vector<uint8_t>(343, 0));
    std::vector<uint8_t> longInteractive = testserver::WorldMessage(7, 3, std::vector<uint8_t>(29, 0));
    std::vector<uint8_t> unknown = testserver::WorldMessage(7, 6, std::vector<uint8_t>(40, 0));
    SSPAWNKPETINFO petRecord;
    petRecord.wNPCID = 11;
    std::vector<uint8_t> pet = testserver::SpawnPet(2, petRecord);
    struct Case {
        const char* name;
        // A reference, not a copy: the vectors above must live as long as the table. It also lets
        // one message serve two rows, as a failed creation writes two different lines.
        const std::vector<uint8_t>& message;
        const char16_t* line;
    } cases[] = {
        {"39 bytes", shortOne, u"(src\\GameClientBridge:1093) m_pmbRecv->length() == sizeof(SSPAWNKNPCMONSTERINFO)!!"},
        {"41 bytes", longOne, u"(src\\GameClientBridge:1093) m_pmbRecv->length() == sizeof(SSPAWNKNPCMONSTERINFO)!!"},
        {"a login record under 880 bytes", shortLogin, u"SSPAWNLOGINPLAYERINFO"},
        {"another player under 344 bytes", shortOther, u"(src\\GameClientBridge:884)"},
        {"an interactive actor of 29 bytes", longInteractive, u"(src\\GameClientBridge:1150)"},
        {"kind 6", unknown, u"(src\\GameClientBridge:1249) Fatal error!! byCmdType=6"},
        {"the plain bridge makes no NPC", good, u"CreateKNPCBase NPCID[10] error!!!"},
        {"then the NPC check's report", good,
         u"(src\\GameClientBridge:1119) m_pmbRecv->length() == sizeof(SSPAWNKNPCMONSTERINFO)!! pMonsterInitVar->wNPCID Error!!"},
        {"the plain bridge makes no pet", pet, u"CreateKpet NPCID[11] error!!!"},
        {"then the pet check's report", pet,
         u"(src\\GameClientBridge:1055) m_pmbRecv->length() == sizeof(SSPAWNKPETINFO)!! pPetInitVar->wNPCID Error!!"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the count below from including lines of earlier rows.
        KLogCapture log;
        EXPECT_EQ(Send(c.message), 0) << c.name;
        // Counting instead of searching also catches a line that is reported twice for one
        // message.
        EXPECT_EQ(log.Count(c.line), 1u) << c.name << "\n" << log.Dump();
        EXPECT_EQ(Bridge().GetKActorHashMap().GetIdCount(), 0u) << c.name;
    }
    // The tutorial player only while the tutorial is on: nothing, silently.
    KLogCapture log;
    // This test never turns FO_ENABLETUTORIAL on, so kind 4 has to end before any size check or
    // factory could log. ANewActorDropsOntoGroundFarBelowItsPlace sets the switch and spawns the
    // same kind.
    EXPECT_EQ(Send(testserver::WorldMessage(7, 4, std::vector<uint8_t>(10, 0))), 0);
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
}

// Follows one NPC through its whole life on one bridge: spawn, lookup by id and by name, update, a
// failed spawn of another id, and destruction.
TEST_F(SpawnMessagesTest, ACreatedNPCIsBoundByIdAndNameAndASecondSpawnOnlyUpdates) {
    // Declared before the bridge so that it is destroyed after it; the factory creates its objects
    // inside this scope.
    KObjectSystemScope objects;
    NPCFactoryBridge bridge;
    ASSERT_EQ(bridge.Open(), 1);
    bridge.SetSender(&Sent());
    SSPAWNKNPCMONSTERINFO npc;
    npc.wNPCID = 10;
    npc.byHostilityRule = 0;
    // The hostility rule chooses where this value goes. With rule 0 the 3 ends up in m_nCampMask;
    // the second spawn has rule 1, and its 9 ends up in m_nFightMask.
    npc.nFightValue = 3;
    npc.qwOwnerID = 77;
    npc.byState = 2;
    auto dispatch = [&](const std::vector<uint8_t>& message) { return DispatchTo(bridge, message); };
    EXPECT_EQ(dispatch(testserver::SpawnNPC(0x55, npc)), 0);
    ASSERT_EQ(bridge.created.size(), 1u);
    KNPCBase* made = bridge.created[0];
    KActor* found = nullptr;
    // The id is looked up as a low and a high half. 0x55 fits into the low one, so the high half
    // is 0.
    EXPECT_EQ(bridge.FindKActor(0x55, 0, &found), 1);
    EXPECT_EQ(found, made);
    EXPECT_EQ(bridge.FindKActor(KBasicString(u"NPC_A"), &found), 1);
    EXPECT_EQ(found, made);
    EXPECT_EQ(made->m_nObjectID, 0x55);
    EXPECT_EQ(made->m_nCampMask, 3u);
    EXPECT_EQ(made->m_qwOwnerID, 77u);
    EXPECT_EQ(made->m_bFriendly, 2) << "byte 16 is the friendly flag";
    // The state value comes through unchanged: 2 stays 2 and is not reduced to 1, so callers must
    // not compare the result with 1.
    EXPECT_EQ(made->IsPeaceful(), 2);
    // Again for the same id: no new NPC; hostility, owner and state change.
    npc.byHostilityRule = 1;
    npc.nFightValue = 9;
    npc.qwOwnerID = 78;
    EXPECT_EQ(dispatch(testserver::SpawnNPC(0x55, npc)), 0);
    // The factory was not asked again. The new values therefore have to show up on the NPC that
    // was made first.
    EXPECT_EQ(bridge.created.size(), 1u);
    EXPECT_EQ(made->m_nFightMask, 9u);
    EXPECT_EQ(made->m_qwOwnerID, 78u);
    // A failed factory (id 0): logged, nothing bound.
    npc.wNPCID = 0;
    KLogCapture log;
    // A new object id is needed here. 0x55 is already bound, so a spawn for it would only update
    // and never reach the factory.
    EXPECT_EQ(dispatch(testserver::SpawnNPC(0x56, npc)), 0);
    EXPECT_TRUE(log.Contains(u"CreateKNPCBase NPCID[0] error!!!"));
    EXPECT_EQ(bridge.FindKActor(0x56, 0, &found), 0);
    // 8/0 unbinds and destroys it.
    EXPECT_EQ(dispatch(testserver::DestroyActor(0x55)), 0);
    EXPECT_EQ(bridge.FindKActor(0x55, 0, &found), 0);
    EXPECT_EQ(bridge.FindKActor(KBasicString(u"NPC_A"), &found), 0);
    // The NPC is still read through the raw pointer after its destruction, so destroying it must
    // mark the object and not free it at once.
    EXPECT_TRUE(made->IsDestroyed());
    bridge.Close();
}

// A bridge whose player factory makes bare players (no level) for one kind
// (1, another player, unless the test asks for another).
class PlayerFactoryBridge : public GameClientBridge {
public:
    // The kind is a spawn message's second type byte: 1 for 7/1, another player, and 0 for 7/0,
    // the main player, which the shortcut bar test asks for.
    explicit PlayerFactoryBridge(int32_t kindMade = 1) : m_nKindMade(kindMade) {}
    KActor* CreateKActor(uint32_t, int32_t kind, const KVector3&, const KRotation&, uint8_t) override {
        if (kind != m_nKindMade) return nullptr;
        auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        // The player gets its properties here, set up first and then initialised, because no level
        // is there to prepare it.
        player->SetupProperties();
        player->InitProperties();
        created.push_back(player);
        return player;
    }
    // The tests unbind and destroy these players themselves before they close the bridge.
    std::vector<KPlayerBase*> created;
    int32_t m_nKindMade;
};

// Pins the wire form of the record byte by byte. The fields have mostly different values, so two
// swapped fields or a wrong width change the bytes.
TEST(SpawnRecordLayoutTest, AnotherPlayersRecordKeepsEveryFieldAtItsOffset) {
    SSPAWNOTHERPAWNINFO r;
    r.byScriptState = 1;
    r.byHostilityRule = 2;
    r.byFacing = 3;
    r.byLevel = 21;
    r.byArmyRank = 5;
    r.byPotentialLevel = 6;
    r.sPVPValue = -3;
    r.byTurnItem = 2;
    r.byTurnChanged = 1;
    r.byPotentialKind = 26;
    r.byElement = 4;
    r.nFightValue = 0x0A0B0C0D;
    r.dwLowBodyID = 0x1617;
    r.dwUpperBodyID = 0x2021;
    r.wX = 280;
    r.wY = 230;
    r.fRateValueA = 1.5f;
    r.fMoveSpeed = 64.0f;
    r.byPawnFlag = 1;
    r.strName = u"Ab";
    r.abyBaseRecord[1] = 3;
    r.abyBaseRecord[259] = 0x7E;
    // Starts as zeros, so a field or a gap that is not filled in below must also be written as
    // zero.
    std::vector<uint8_t> wire(336, 0);
    // Copies without a bounds check: offset plus length must stay within the 336 bytes.
    auto at = [&wire](size_t offset, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), wire.begin() + std::ptrdiff_t(offset));
    };
    // Multi-byte values are little-endian. The -3 at offset 6 is FD FF in two's complement, and
    // the fight value 0x0A0B0C0D at offset 12 reads 0D 0C 0B 0A.
    at(0, {1, 2, 3, 21, 5, 6, 0xFD, 0xFF, 2, 1, 26, 4, 0x0D, 0x0C, 0x0B, 0x0A});
    // Two four-byte body ids, then two-byte coordinates: 280 is 0x0118, written 18 01, and 230 is
    // 0x00E6, written E6 00.
    at(16, {0x17, 0x16, 0, 0, 0x21, 0x20, 0, 0, 0x18, 0x01, 0xE6, 0});
    // Floats by their bit patterns: 1.5 is 0x3FC00000 and 64 is 0x42800000. The pawn flag follows
    // at offset 36, and bytes 37 to 39 stay zero before the name.
    at(28, {0, 0, 0xC0, 0x3F, 0, 0, 0x80, 0x42, 1});
    // The name takes two bytes per character.
    at(40, {'A', 0, 'b', 0});
    // The base record starts at offset 76, so its byte 1 lies at 77 and its byte 259 at 335, the
    // last byte of the record.
    at(77, {3});
    at(335, {0x7E});
    const SRecordLayoutCase c = RecordLayout("7/1: another player's 336 bytes", r, wire);
    EXPECT_EQ(c.written, c.wire);
    EXPECT_TRUE(c.readsBack);
    EXPECT_EQ(r.FactoryByte(), 3) << "the factory byte is the base record's character type";
}

// Two spawns with the same default record differ only in their id, so the party mark can only come
// from the team's member list.
TEST_F(SpawnMessagesTest, AnotherPlayerInTheMainPlayersTeamIsAPartyMember) {
    KObjectSystemScope objects;
    PlayerFactoryBridge bridge;
    ASSERT_EQ(bridge.Open(), 1);
    bridge.SetSender(&Sent());
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    team->m_bInTeam = 1;
    team->SetMemberIds({0x71});
    auto dispatch = [&](const std::vector<uint8_t>& message) { return DispatchTo(bridge, message); };
    SSPAWNOTHERPAWNINFO other;
    EXPECT_EQ(dispatch(testserver::SpawnOtherPawn(0x71, other)), 0);
    EXPECT_EQ(dispatch(testserver::SpawnOtherPawn(0x72, other)), 0);
    ASSERT_EQ(bridge.created.size(), 2u);
    EXPECT_EQ(bridge.created[0]->m_bPartyMember, 1);
    EXPECT_EQ(bridge.created[1]->m_bPartyMember, 0);
    // Outside a team nobody is marked.
    team->m_bInTeam = 0;
    EXPECT_EQ(dispatch(testserver::SpawnOtherPawn(0x73, other)), 0);
    ASSERT_EQ(bridge.created.size(), 3u);
    EXPECT_EQ(bridge.created[2]->m_bPartyMember, 0);
    for (KPlayerBase* player : bridge.created) {
        // Unbinding comes before destroying, so the bridge's map never points at a destroyed
        // player. The high half is 0 because these ids fit into 32 bits.
        bridge.UnBind(uint32_t(player->m_nObjectID), 0);
        player->Destroy();
    }
    bridge.Close();
}

// Another player's spawn holds the id and the 336-byte record, then the
// further data (the skill states), which may be empty: 343 bytes are
// dropped with the size check's line, 344 and 352 spawn the pawn.
TEST_F(SpawnMessagesTest, AnotherPlayersSpawnNeedsTheIdAndTheRecordOnly) {
    KObjectSystemScope objects;
    PlayerFactoryBridge bridge;
    ASSERT_EQ(bridge.Open(), 1);
    bridge.SetSender(&Sent());
    const SSPAWNOTHERPAWNINFO other;
    // Eight bytes of id and 336 of record make 344, the base for the three sizes below.
    ASSERT_EQ(testserver::IdAndRecord(0x61, other).size(), 344u);
    struct Case {
        const char* what;
        size_t bytes;
        bool spawned;
    } const cases[] = {
        {"343 bytes: the record's last byte missing", 343, false},
        {"344 bytes: the record without further data", 344, true},
        {"352 bytes: an empty skill-state list and more", 352, true},
    };
    uint64_t id = 0x61;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> payload = testserver::IdAndRecord(id, other);
        // Cuts the payload to 343 bytes or fills it up with zeros to 352; at 344 it changes
        // nothing.
        payload.resize(c.bytes, 0);
        // The list grows over the rows, so each row is measured against its own starting size.
        const size_t before = bridge.created.size();
        KLogCapture log;
        EXPECT_EQ(DispatchTo(bridge, testserver::WorldMessage(7, 1, payload)), 0);
        EXPECT_EQ(bridge.created.size(), before + (c.spawned ? 1u : 0u));
        KActor* found = nullptr;
        EXPECT_EQ(bridge.FindKActor(uint32_t(id), 0, &found), c.spawned ? 1 : 0);
        // Checked in both directions: the dropped message must log the line, and the accepted ones
        // must not.
        EXPECT_EQ(log.Contains(u"(src\\GameClientBridge:884)"), !c.spawned) << log.Dump();
        // Each row needs an id that is not bound yet, otherwise the spawn would be an update and
        // the factory would not run.
        ++id;
    }
    for (KPlayerBase* player : bridge.created) {
        bridge.UnBind(uint32_t(player->m_nObjectID), 0);
        player->Destroy();
    }
    bridge.Close();
}

// The mark belongs to the creation of a pawn and not to the message, so sending the same message
// twice must leave one mark in the queue.
TEST_F(SpawnMessagesTest, EachNewPawnQueuesItsMapMarkOnceAndAKnownIdQueuesNone) {
    KObjectSystemScope objects;
    PlayerFactoryBridge bridge;
    ASSERT_EQ(bridge.Open(), 1);
    bridge.SetSender(&Sent());
    // A fresh manager starts without marks from other tests, which the exact counts below depend
    // on.
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    auto dispatch = [&](const std::vector<uint8_t>& message) { return DispatchTo(bridge, message); };
    SSPAWNOTHERPAWNINFO other;
    // An id above 32 bits shows that both halves are kept: 0x100000081 splits into low 0x81 and
    // high 1.
    EXPECT_EQ(dispatch(testserver::SpawnOtherPawn(0x1'0000'0081ull, other)), 0);
    ASSERT_EQ(maps->m_vecPendingMark.size(), 1u);
    EXPECT_EQ(maps->m_vecPendingMark[0].dwIDLow, 0x81u);
    EXPECT_EQ(maps->m_vecPendingMark[0].dwIDHigh, 1u);
    EXPECT_EQ(maps->m_vecPendingMark[0].nIconType, 2) << "another player";
    // The same id again only updates the pawn: no second mark.
    EXPECT_EQ(dispatch(testserver::SpawnOtherPawn(0x1'0000'0081ull, other)), 0);
    EXPECT_EQ(maps->m_vecPendingMark.size(), 1u);
    for (KPlayerBase* player : bridge.created) {
        // The high half is 1 here, so it has to be taken from the id; with a fixed 0, as in the
        // other tests, the unbind would name a different actor.
        bridge.UnBind(uint32_t(player->m_nObjectID), uint32_t(uint64_t(player->m_nObjectID) >> 32));
        player->Destroy();
    }
    bridge.Close();
}


// A bridge whose factories put every actor into one level at (300, 300,
// 2500), where the collision map holds 2000 over a standing surface near 0:
// a drop that reaches 1000 from 20 above the collision height leaves the
// actor where it is, one that reaches 5000 lands it on the surface.
class HighGroundBridge : public GameClientBridge {
public:
    // Builds the level by hand. It creates objects, so a KObjectSystemScope must already exist
    // when the bridge is constructed.
    HighGroundBridge() {
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pLevel->m_Octree.CreateOctree(1024, 1024);
        m_pLevel->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
        m_pLevel->m_pTerrain->m_nTerrainWidth = 1024;
        m_pLevel->m_pTerrain->m_nTerrainHeight = 1024;
        // One cell covers 4 by 4 units, so a terrain 1024 wide has 256 cells on each side.
        m_pLevel->m_vecnCollisionHeight.Resize(256 * 256);
        for (int32_t& h : m_pLevel->m_vecnCollisionHeight) h = 0;
        // Position 300 becomes 812 when counted from the terrain's edge, half of 1024 away from
        // the centre. 812 >> 2 is cell 203 on both axes, so the index is 203 + 203 * 256 = 52171.
        // Only this cell is raised, and it must match the place used in Place.
        m_pLevel->m_vecnCollisionHeight[(812 >> 2) + (812 >> 2) * 256] = 2000;
        // The surface to land on is an actor that can be stood on, centred under the spawn place.
        // It is not added to created, so the tests still see exactly one spawned actor.
        KActor* floor = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
        floor->SetCanbeStand(1);
        floor->SetupCollectionData(10.0f, 10.0f);
        floor->SetPosition(KVector3{300, 300, 0});
        m_pLevel->RegKActor(floor, 1);
    }
    KActor* CreateKActor(uint32_t, int32_t kind, const KVector3&, const KRotation&, uint8_t) override {
        // Kind 4 gets the tutorial player's class; the other kinds that arrive here share the
        // plain player class.
        auto* player = static_cast<KPlayerBase*>(
            KObject::CreateObject(kind == 4 ? KRUNTIME_CLASS(KTutorialPlayer) : KRUNTIME_CLASS(KPlayerBase)));
        player->SetupProperties();
        player->InitProperties();
        return Place(player);
    }
    KNPCBase* CreateKNPCBase(int32_t, const KVector3&, const KRotation&, uint16_t) override {
        return Place(static_cast<KNPCBase*>(KObject::CreateObject(KRUNTIME_CLASS(KNPCBase))));
    }
    KPet* CreateKPet(int32_t, const KVector3&, const KRotation&, uint16_t) override {
        return Place(static_cast<KPet*>(KObject::CreateObject(KRUNTIME_CLASS(KPet))));
    }
    KInteractiveActor* CreateKInterActiveActor(int32_t, const KVector3&, const KRotation&, uint16_t, uint8_t) override {
        return Place(static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor))));
    }
    // A template, so each factory gets its own actor type back without a cast.
    template <class A>
    A* Place(A* actor) {
        // Through the base pointer the name is looked up in KActor, so a method of the same name
        // in a derived class cannot hide it.
        static_cast<KActor*>(actor)->SetupCollectionData(1.0f, 1.0f);
        // The position is set before the actor is registered, so that it is filed where it stands.
        // From 2020, 20 above the raised cell, a reach of 1000 ends at 1020 and misses the
        // surface, while 5000 goes well below 0 and meets it.
        actor->SetPosition(KVector3{300, 300, 2500});
        m_pLevel->AddKActor(actor);  // listed and filed, as a spawned actor is
        m_pLevel->RegKActor(actor, 1);
        created.push_back(actor);
        return actor;
    }
    std::vector<KActor*> created;
    KLevel* m_pLevel = nullptr;
};

// Every actor a spawn creates is dropped onto its standing point with a
// reach of 5000, whatever its kind.
TEST_F(SpawnMessagesTest, ANewActorDropsOntoGroundFarBelowItsPlace) {
    // Runs the same check over all six spawn kinds. The result is read from the height alone,
    // which tells a landed actor from one left in the air.
    KObjectSystemScope objects;
    const SSPAWNLOGINPLAYERINFO login = DressableLoginRecord();
    // Without the switch the 7/4 row would be dropped silently and no actor would be created.
    Switches().Set(FO_ENABLETUTORIAL, 1);
    SSPAWNKNPCMONSTERINFO npc;
    npc.wNPCID = 10;
    SSPAWNKPETINFO pet;
    pet.wNPCID = 11;
    struct Case {
        const char* kind;
        std::vector<uint8_t> message;
    } const cases[] = {
        {"7/1 another player", testserver::SpawnOtherPawn(0x91, SSPAWNOTHERPAWNINFO{})},
        {"7/2 an NPC", testserver::SpawnNPC(0x92, npc)},
        {"7/3 an interactive actor", testserver::SpawnInteractive(0x93, SSPAWNINTERACTIVEACTORINFO{})},
        {"7/4 the tutorial player", testserver::SpawnTutorialPlayer(0x94, SSPAWNTUTORIALPLAYERINFO{})},
        {"7/5 a pet", testserver::SpawnPet(0x95, pet)},
        {"7/0 the main player", testserver::SpawnLoginPlayer(0x90, login)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each row gets a new bridge and level, so created holds one actor and nothing from an
        // earlier row can be landed on.
        HighGroundBridge bridge;
        ASSERT_EQ(bridge.Open(), 1);
        bridge.SetSender(&Sent());
        // Declared after the bridge, so it ends before the bridge that holds the level pointer is
        // gone.
        ActiveLevelScope active(bridge.m_pLevel);
        EXPECT_EQ(DispatchTo(bridge, c.message), 0);
        ASSERT_EQ(bridge.created.size(), 1u);
        KActor* made = bridge.created[0];
        // The bounds leave room for the actor's own extent above a surface near 0, and still
        // exclude both 2500 and the raised height of 2000.
        EXPECT_LT(made->m_Pos.z, 60.0f) << "landed on the surface, not left at 2500";
        EXPECT_GT(made->m_Pos.z, 0.0f);
        // The bridge lets go of the actor before it is destroyed, in the same order as in the
        // other tests.
        bridge.UnBindAllKActor();
        made->Destroy();
        bridge.Close();
    }
}

// The hook is a plain function pointer and cannot carry state, so the count has to be a global.
int g_nSpawnBarRefreshes = 0;
void CountSpawnBarRefresh() { ++g_nSpawnBarRefreshes; }

// The main player's spawn redraws the shortcut bar (527) once the login
// record filled its links; another player's spawn leaves the bar alone.
TEST_F(SpawnMessagesTest, TheMainPlayersSpawnRedrawsTheShortcutBar) {
    KObjectSystemScope objects;
    ValueScope<void (*)()> hook(KOrvanShortcutDlg::s_pfnRefreshPetBotPics, &CountSpawnBarRefresh);
    // The global outlives a test run, so a repeated run in the same process must start from 0
    // again.
    g_nSpawnBarRefreshes = 0;
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KDialogBase* bar = UI().Manager()->CreateKDialog(u"KOrvanShortcutDlg", 0, 0, 400, 40, 2, 0, 1);
    ASSERT_NE(bar, nullptr);
    // Makes sure the manager can find the bar by its kind; otherwise a count of 0 might mean a
    // missing bar and not a missing redraw.
    ASSERT_EQ(KWindowManager::Instance()->FindDialog<KOrvanShortcutDlg>(KOrvanShortcutDlg::kKind), bar);

    const SSPAWNLOGINPLAYERINFO record = DressableLoginRecord();

    // Makes players for kind 0 only, so the player counted below can only come from the login
    // message.
    PlayerFactoryBridge login(0);
    ASSERT_EQ(login.Open(), 1);
    login.SetSender(&Sent());
    EXPECT_EQ(DispatchTo(login, testserver::SpawnLoginPlayer(0x31, record)), 0);
    ASSERT_EQ(login.created.size(), 1u) << "the main player";
    EXPECT_EQ(g_nSpawnBarRefreshes, 1);
    // A spawn that makes no main player redraws nothing.
    PlayerFactoryBridge other;
    ASSERT_EQ(other.Open(), 1);
    other.SetSender(&Sent());
    EXPECT_EQ(DispatchTo(other, testserver::SpawnOtherPawn(0x32, SSPAWNOTHERPAWNINFO{})), 0);
    ASSERT_EQ(other.created.size(), 1u);
    // Still 1 from the login spawn; a redraw for the other player would make it 2.
    EXPECT_EQ(g_nSpawnBarRefreshes, 1);

    // Both bridges stay open until here, so each one unbinds its own players before it closes.
    for (PlayerFactoryBridge* bridge : {&login, &other}) {
        for (KPlayerBase* player : bridge->created) {
            bridge->UnBind(uint32_t(player->m_nObjectID), 0);
            player->Destroy();
        }
        bridge->Close();
    }
    UI().Manager()->DestroyKDialog(bar);
}

}  // namespace
