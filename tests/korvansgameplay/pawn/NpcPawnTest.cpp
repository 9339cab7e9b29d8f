// The NPC pawn: built from its record (refused without one or without a
// weapon effect), its server messages (36/1, 36/4, 42/4, 42/5, 43/4), the
// skill states and what they change, transformations, hostility, damage
// emitters and hit messages, and bad server input dropped with a log line.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "GameTestFixture.h"
#include "core/ClassPropertiesRiri.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "LevelTestSupport.h"
#include "MessageWriter.h"
#include "ResourceTestSupport.h"
#include "actors/KMeshActor.h"
#include "items/PlayerItemState.h"
#include "resources/KMaterial.h"
#include "particles/KEmitterActor.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshSection.h"
#include "bridge/GameClientBridge.h"
#include "character/HeadInfo.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "pawn/KAIController.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerController.h"
#include "ValueScope.h"
#include "ChatWindowLines.h"
#include "base/StringInfoManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PawnDataChangeManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"
#include "files/Archive.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "skills/TurnManager.h"
#include "pawn/KStateBase.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr int32_t kMonster = 101;
constexpr int32_t kFunctionNPC = 102;

SStateData* State(uint16_t id, uint16_t func, std::vector<int32_t> params, uint16_t group = 0, uint16_t pile = 0,
                  int32_t duration = 60) {
    auto* s = new SStateData;
    s->wStateID = id;
    s->wStateFuncType = func;
    for (int32_t p : params) s->vecFuncParam.PushBack(p);
    s->wGroupID = group;
    s->wPileType = pile;
    s->nContinueTime = duration;
    s->wTickPeriod = 2;
    return s;
}

class NpcPawnTest : public GameTestFixture {
protected:
    void SetUp() override {
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
        KOrvansController::s_pBridge = &Bridge();
        m_pNPCs = Singletons().Fresh<CNPCManager>();
        while (m_pNPCs->m_vecNPCData.Count() <= kFunctionNPC) m_pNPCs->m_vecNPCData.PushBack(nullptr);
        m_pNPCs->m_vecNPCData[kMonster] = Record(kMonster, 12, 0);
        m_pNPCs->m_vecNPCData[kFunctionNPC] = Record(kFunctionNPC, 51, 777);
        m_pWeapons = Singletons().Fresh<CWeaponManager>();
        m_pWeapons->m_arrpWeaponAttr.resize(70000);
        m_pWeapons->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
        m_pStates = Singletons().Fresh<CStateManager>();
        Add(State(1, 3, {150}));                  // size x1.5
        Add(State(2, 28, {100, 500, 500, 1, 0}));  // transparent
        Add(State(3, 28, {100, 500, 500, 1}));     // four parameters: not transparent
        SStateData* ban = State(4, 0, {});
        ban->byCol14 = 0x18;
        Add(ban);
        Add(State(6, 0, {}, 7, 6, 8 * 3600));     // pile kind 6
        SStateData* capped = State(8, 0, {}, 9, 8, 3600);
        capped->nMaxPileTime = 2 * 3600;
        Add(capped);
        SStateData* excl = State(9, 0, {}, 11, 3);
        excl->bExclusive = true;
        Add(excl);
        Add(State(10, 0, {}, 11, 0));
        SStateData* turn = State(20, 0, {});
        turn->wTurnID = 500;
        Add(turn);
        SStateData* turn2 = State(21, 0, {});
        turn2->wTurnID = 501;
        Add(turn2);
        m_pTurns = Singletons().Fresh<CTurnManager>();
        AddTurn(500, 3, 5);
        AddTurn(501, 3, 2);
        m_pNPC = Make(kMonster, 0x3000000000000003ull);
    }
    void TearDown() override {
        for (KNPCBase* npc : m_vecNPC) {
            Bridge().UnBind(uint32_t(npc->m_nObjectID), uint32_t(uint64_t(npc->m_nObjectID) >> 32));
            if (!npc->IsDestroyed()) npc->Destroy();
            npc->m_pLevel = nullptr;
            delete npc;
        }
        KOrvansController::s_pBridge = nullptr;
        m_pActive.reset();
        // The level came from the object registry: destroyed, the registry
        // deletes it; a delete here would leave the registry a freed object.
        if (m_pLevel) {
            m_pLevel->Destroy();
            if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
        }
        m_pLevel = nullptr;
    }
    static SNPCData* Record(int32_t id, uint8_t kind, uint32_t weapon) {
        auto* r = new SNPCData;
        r->wNpcID = uint16_t(id);
        r->m_strName = KBasicString(u"Wolf");
        r->m_byKind = kind;
        r->m_dwWeaponEffectID = weapon;
        r->m_wCollision[0] = 20;
        r->m_wCollision[1] = 20;
        r->m_wCollision[2] = 20;
        r->m_wSpeed1 = 30;
        r->m_wSpeed2 = 50;
        return r;
    }
    void Add(SStateData* s) { m_pStates->m_mapState.InsertUniqueResize(s->wStateID, s); }
    void AddTurn(uint16_t id, uint8_t kind, uint16_t priority) {
        auto* t = new STurnData;
        t->wTurnID = id;
        t->byTurnType = kind;
        t->wTurnKind = priority;
        m_pTurns->m_mapTurn.InsertUnique(id, t);
    }
    KNPCBase* Make(int32_t npcId, uint64_t objectId) {
        auto* npc = new KNPCBase;
        npc->m_bDestroyed = 0;  // live, as CreateObject leaves it
        npc->m_pLevel = m_pLevel;
        npc->m_nObjectID = int64_t(objectId);
        npc->m_nNPCID = npcId;
        npc->InitProperties();
        Bridge().BindKActor(uint32_t(objectId), uint32_t(objectId >> 32), npc);
        m_vecNPC.push_back(npc);
        return npc;
    }
    CMessageWriter& Id(CMessageWriter& w, KNPCBase* npc) {
        w.WriteU64(uint64_t(npc->m_nObjectID));
        return w;
    }
    // 42/4 of one state.
    int State42(uint8_t count, uint8_t action, uint8_t index, uint16_t id, uint32_t remain,
                std::vector<uint16_t> pairs = {}, uint8_t scale = 0, int32_t cut = 0, KPawnBase* to = nullptr) {
        CMessageWriter w;
        w.WriteU64(uint64_t((to ? to : m_pNPC)->m_nObjectID));
        w.WriteU8(uint8_t(pairs.size() / 2));
        w.WriteU8(count);
        w.WriteU8(action);
        w.WriteU8(index);
        w.WriteU32(remain);
        w.WriteU64(0x77);
        w.WriteU16(uint16_t(-5));
        w.WriteU16(3);
        w.WriteU16(1280 + 50);
        w.WriteU16(1280 + 20);
        w.WriteU16(id);
        w.WriteU8(1);
        w.WriteU8(scale);
        for (uint16_t v : pairs) w.WriteU16(v);
        if (cut > 0) {
            CMessageWriter shorter;
            shorter.WriteBytes(w.Data(), size_t(cut));
            return Dispatch(42, 4, shorter);
        }
        return Dispatch(42, 4, w);
    }
    int FullList(std::vector<std::pair<uint16_t, uint32_t>> states, int32_t claimed = -1) {
        CMessageWriter w;
        Id(w, m_pNPC);
        w.WriteU8(uint8_t(claimed >= 0 ? claimed : int32_t(states.size())));
        w.WriteU8(0);
        w.WriteU16(0);
        for (auto [id, remain] : states) {
            w.WriteU16(id);
            w.WriteU16(0);
            w.WriteU32(remain);
            w.WriteU16(7);
            w.WriteU16(8);
            w.WriteU32(0);
        }
        return Dispatch(42, 5, w);
    }
    std::vector<uint16_t> Ids(KPawnBase* pawn) {
        std::vector<uint16_t> out;
        for (KStateBase* s : pawn->m_vecpSkillState) out.push_back(s->GetStateID());
        return out;
    }

    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    CNPCManager* m_pNPCs = nullptr;
    CWeaponManager* m_pWeapons = nullptr;
    CStateManager* m_pStates = nullptr;
    CTurnManager* m_pTurns = nullptr;
    KNPCBase* m_pNPC = nullptr;
    std::vector<KNPCBase*> m_vecNPC;
};

TEST_F(NpcPawnTest, TheRecordBuildsThePawnAndBadRecordsRefuseIt) {
    ASSERT_TRUE(m_pNPC->IsInitialised());
    EXPECT_EQ(m_pNPC->m_strNickName, KBasicString(u"Wolf"));
    EXPECT_EQ(m_pNPC->GetHP(), 100);
    EXPECT_EQ(m_pNPC->GetMaxHP(), 1);
    EXPECT_EQ(m_pNPC->GetMaxMP(), 1);
    EXPECT_EQ(m_pNPC->m_fMoveSpeed, 50.0f);
    ASSERT_NE(m_pNPC->GetController(), nullptr);
    EXPECT_EQ(m_pNPC->GetController()->m_pCurState, &m_pNPC->GetController()->m_IdleState);
    EXPECT_TRUE(m_pNPC->IsMonster());
    EXPECT_FALSE(m_pNPC->IsFunctionNPC());

    KLogCapture log;
    KNPCBase* unknown = Make(4000, 0x11);
    KNPCBase* negative = Make(-3, 0x12);
    KNPCBase* noEffect = Make(kFunctionNPC, 0x13);  // weapon effect 777 is missing
    for (KNPCBase* npc : {unknown, negative, noEffect}) {
        EXPECT_FALSE(npc->IsInitialised());
        EXPECT_EQ(npc->GetController(), nullptr) << "no half-built pawn";
    }
    EXPECT_TRUE(log.Contains(u"KNPCBase::InitProperties() no NPC record for NPCID[4000]")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KNPCBase::InitProperties() NPCID[102] has no weapon effect 777")) << log.Dump();
}

// The record's friendly flag makes the NPC peaceful at once (before any
// info update); an NPC id that is changed to one without a record lets the
// record go and refuses the pawn, a negative one keeps the pawn as it is; a
// new pawn starts on NPC 59999; Destroy ends the controller.
TEST_F(NpcPawnTest, FriendlyRecordsHeldRecordsPropertyAndTheControllersEnd) {
    m_pNPCs->m_vecNPCData[50] = Record(50, 12, 0);
    m_pNPCs->m_vecNPCData[50]->m_bN = 1;
    KNPCBase* friendly = Make(50, 0x21);
    ASSERT_TRUE(friendly->IsInitialised());
    EXPECT_EQ(friendly->IsFriendly(), 1);
    EXPECT_EQ(friendly->IsPeaceful(), 1);
    KNPCBase* other = Make(50, 0x22);
    friendly->m_bFightMode = other->m_bFightMode = 1;
    friendly->m_nFightMask = 0x1;
    other->m_nFightMask = 0x2;
    EXPECT_EQ(friendly->IsHostile(other), 0) << "two friendly NPCs are never hostile";
    EXPECT_EQ(m_pNPC->IsPeaceful(), 0);

    KNPCBase* held = Make(kMonster, 0x23);
    SNPCData* record = held->m_pNPCData;
    ASSERT_NE(record, nullptr);
    held->m_nNPCID = -1;
    {
        KLogCapture log;
        held->InitProperties();
        EXPECT_EQ(held->m_pNPCData, record) << "a negative id leaves the record held";
        EXPECT_TRUE(held->IsInitialised());
        EXPECT_FALSE(log.Contains(u"no NPC record")) << log.Dump();
    }
    held->m_nNPCID = 4001;
    {
        KLogCapture log;
        held->InitProperties();
        EXPECT_EQ(held->m_pNPCData, nullptr) << "an id without a record lets the record go";
        EXPECT_FALSE(held->IsInitialised());
        EXPECT_TRUE(log.Contains(u"KNPCBase::InitProperties() no NPC record for NPCID[4001]")) << log.Dump();
    }

    auto fresh = std::make_unique<KNPCBase>();
    EXPECT_EQ(fresh->m_nNPCID, 59999);
    fresh.reset();

    KNPCBase* ending = Make(kMonster, 0x24);
    ASSERT_NE(ending->GetController(), nullptr);
    ending->Destroy();
    EXPECT_EQ(ending->GetController(), nullptr) << "the controller ends with the pawn's Destroy";
}

// The NPC id is the class's one editable property, in its editor group.
TEST(NpcPawnPropertyTest, TheNpcIdIsFiledUnderItsEditorGroup) {
    KObjectSystemScope objects{true};
    SClassVarInfo* property = CClassPropertiesRiri::Instance()->GetVarStructByName(u"KNPCBase", u"m_nNPCID");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->m_strLabel.View(), u"NPCID");
    EXPECT_EQ(property->m_strGroup.View(), u"敵人寵物ID");
    EXPECT_EQ(property->m_nType, CLASSVAR_INT);
}

// A built NPC's height is its record's collision box (the height in tenths,
// times the record's scale): the sample's wolf and guide, a scaled guide
// and a box raised off the ground. The name plate's anchor floats 2 units
// over that height, and the character window's doll framing reads the
// box's unscaled top.
TEST_F(NpcPawnTest, TheHeightIsTheRecordsCollisionBoxTimesItsScale) {
    struct Case {
        const char* figure;
        uint16_t box[4];
        float scale;
        float height, unscaledTop;
    } const cases[] = {
        {"wolf", {220, 80, 420, 0}, 1.0f, 22.0f, 22.0f},
        {"guide", {450, 180, 110, 0}, 1.0f, 45.0f, 45.0f},
        {"large guide", {450, 180, 110, 0}, 1.5f, 67.5f, 45.0f},
        {"raised box", {200, 20, 20, 30}, 1.0f, 20.0f, 23.0f},
    };
    int32_t id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        while (m_pNPCs->m_vecNPCData.Count() <= id) m_pNPCs->m_vecNPCData.PushBack(nullptr);
        SNPCData* record = Record(id, 12, 0);
        for (int k = 0; k < 4; ++k) record->m_wCollision[k] = c.box[k];
        record->m_fScale = c.scale;
        m_pNPCs->m_vecNPCData[id] = record;
        KNPCBase* npc = Make(id, 0x3000000000000100ull + uint64_t(id));
        ++id;
        ASSERT_TRUE(npc->IsInitialised());
        EXPECT_FLOAT_EQ(npc->GetPawnHeight(), c.height);
        EXPECT_FLOAT_EQ(npc->GetUnscaledCollisionTop(), c.unscaledTop);
        CHeadInfo* plate = npc->GetHeadInfo();
        ASSERT_NE(plate, nullptr);
        plate->UpdatePos(nullptr);
        EXPECT_FLOAT_EQ(plate->m_vAnchor.z, npc->m_Pos.z + c.height + 2.0f) << "the plate over the figure's top";
    }
}

TEST_F(NpcPawnTest, AStateAddedUpdatedAndRemovedBy42_4) {
    ASSERT_EQ(State42(0, 0, 0, 1, 30, {1, 2, 3, 4, 5, 6}, 25), 0);
    ASSERT_EQ(Ids(m_pNPC), (std::vector<uint16_t>{1}));
    KStateBase* s = m_pNPC->m_vecpSkillState[0];
    EXPECT_EQ(s->m_nRemainSec, 30u);
    EXPECT_FLOAT_EQ(s->m_fEffectScale, 0.5f);
    EXPECT_EQ(s->m_nValue1, -5);
    EXPECT_EQ(s->m_CasterUid[0], 0x77u);
    EXPECT_FLOAT_EQ(s->m_vPullPos.x, 5.0f);  // 133.0 - 128
    EXPECT_FLOAT_EQ(s->m_vPullPos.y, 2.0f);
    // Three pairs sent: the first two kept, the rest applied.
    EXPECT_EQ(s->m_wValuePair[0][0], 1);
    EXPECT_EQ(s->m_wValuePair[1][1], 4);
    EXPECT_FLOAT_EQ(m_pNPC->m_fSizeRate, 1.5f) << "the buff scales the pawn";
    EXPECT_FLOAT_EQ(m_pNPC->m_vScaleSize.x, 1.5f);

    ASSERT_EQ(State42(1, 1, 0, 9, 99), 0);
    EXPECT_EQ(s->m_nRemainSec, 99u);
    EXPECT_EQ(s->m_byPileCount, 9);
    EXPECT_FLOAT_EQ(s->m_fEffectScale, 0.5f) << "an update keeps the scale";

    // Stale count: dropped silently.
    ASSERT_EQ(State42(3, 2, 0, 0, 0), 0);
    EXPECT_EQ(m_pNPC->m_vecpSkillState.Count(), 1);
    ASSERT_EQ(State42(1, 2, 0, 0, 0), 0);
    EXPECT_TRUE(m_pNPC->m_vecpSkillState.IsEmpty());
    EXPECT_FLOAT_EQ(m_pNPC->m_fSizeRate, 1.0f);
}

TEST_F(NpcPawnTest, BadStateMessagesAreDroppedAndLogged) {
    ASSERT_EQ(State42(0, 0, 0, 1, 30), 0);
    KLogCapture log;
    EXPECT_EQ(State42(1, 0, 0, 1, 30, {}, 0, 20), -1) << "short 42/4";
    EXPECT_EQ(State42(1, 1, 4, 0, 30), -1) << "index past the list";
    EXPECT_EQ(State42(1, 7, 0, 0, 30), -1) << "unknown action";
    EXPECT_EQ(State42(1, 0, 0, 999, 30), -1) << "unknown state";
    EXPECT_EQ(m_pNPC->m_vecpSkillState.Count(), 1);
    EXPECT_TRUE(log.Contains(u"KPawnBase::S2CState() index 4 past the 1 states")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KPawnBase::S2CState() byAction=7")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"Status Data Error !!!, nStateID = 999 !!!")) << log.Dump();
    // A pair count past the received bytes reads only what came.
    CMessageWriter w;
    Id(w, m_pNPC);
    for (uint8_t b : {uint8_t(40), uint8_t(1), uint8_t(1), uint8_t(0)}) w.WriteU8(b);
    for (int i = 0; i < 20; ++i) w.WriteU8(0);
    w.WriteU16(3);
    w.WriteU8(0);
    w.WriteU8(0);
    w.WriteU16(11);
    w.WriteU16(12);
    ASSERT_EQ(Dispatch(42, 4, w), 0);
    EXPECT_EQ(m_pNPC->m_vecpSkillState[0]->m_wValuePair[0][0], 11);
    EXPECT_EQ(m_pNPC->m_vecpSkillState[0]->m_wValuePair[1][0], 0);
    // 42/5 claiming more records than it holds: dropped whole.
    EXPECT_EQ(FullList({{1, 5}}, 3), -1);
    EXPECT_EQ(m_pNPC->m_vecpSkillState.Count(), 1);
    EXPECT_TRUE(log.Contains(u"KPawnBase::S2CUpdateSkillState() 3 states need 60 bytes, 28 came")) << log.Dump();
    // 36/1 with more entries than bytes: dropped.
    CMessageWriter info;
    Id(info, m_pNPC);
    info.WriteU8(0);
    info.WriteU8(5);
    for (int i = 0; i < 18; ++i) info.WriteU8(0);
    EXPECT_EQ(Dispatch(36, 1, info), -1);
    EXPECT_TRUE(log.Contains(u"KNPCBase::S2CUpdateInfo() 5 states need 88 bytes, 28 came")) << log.Dump();
}

TEST_F(NpcPawnTest, TheFullListResyncsAndDerivedFlagsFollow) {
    ASSERT_EQ(State42(0, 0, 0, 1, 30), 0);
    ASSERT_EQ(FullList({{2, 40}, {4, 50}}), 0);
    EXPECT_EQ(Ids(m_pNPC), (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(m_pNPC->m_vecpSkillState[1]->m_nRemainSec, 50u);
    EXPECT_EQ(m_pNPC->m_vecpSkillState[1]->m_nValue2, 8);
    EXPECT_EQ(m_pNPC->m_bTransparent, 1);
    EXPECT_EQ(m_pNPC->m_nFadePhase, KPawnBase::kFadeOut);
    EXPECT_FLOAT_EQ(m_pNPC->m_fSizeRate, 1.0f);
    EXPECT_EQ(m_pNPC->CanMove(), 0);
    EXPECT_EQ(m_pNPC->CanAttack(), 0);
    EXPECT_FLOAT_EQ(m_pNPC->GetRunRate(), 0.0f);
    ASSERT_EQ(FullList({{3, 40}}), 0);
    EXPECT_EQ(m_pNPC->m_bTransparent, 0) << "four parameters do not make it transparent";
    EXPECT_EQ(m_pNPC->m_nFadePhase, KPawnBase::kFadeIn);
    EXPECT_EQ(m_pNPC->CanMove(), 1);
    ASSERT_EQ(FullList({}), 0);
    EXPECT_TRUE(m_pNPC->m_vecpSkillState.IsEmpty());
}

// After a model change the pawn first re-spawns its own effects (the
// skeletal actor's: its attached emitters are dropped and made again), then
// each state's start effect.
TEST_F(NpcPawnTest, ReSpawnEffectStartsWithTheSkeletalActorsOwn) {
    auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
    ASSERT_NE(record, nullptr);
    m_pNPC->m_vecpAttachEmitter.PushBack(record);
    ASSERT_EQ(State42(0, 0, 0, 1, 30), 0);
    m_pNPC->ReSpawnEffect();
    EXPECT_TRUE(m_pNPC->m_vecpAttachEmitter.IsEmpty()) << "the actor's own emitters were spawned anew";
    EXPECT_TRUE(record->IsDestroyed());
    EXPECT_EQ(Ids(m_pNPC), (std::vector<uint16_t>{1})) << "the states stay";
}

TEST_F(NpcPawnTest, The36_1StatesMatchInOrder) {
    ASSERT_EQ(FullList({{1, 10}, {4, 10}, {1, 10}}), 0);
    KStateBase* firstOne = m_pNPC->m_vecpSkillState[0];
    CMessageWriter w;
    Id(w, m_pNPC);
    w.WriteU8(0);
    w.WriteU8(2);    // two entries
    w.WriteU8(7);    // head number 7
    w.WriteU8(0);    // apply
    w.WriteU8(32);   // motion below 33: none
    w.WriteU8(0);
    w.WriteU16(0);
    float f[3] = {12.0f, 1.5f, 66.0f};
    for (float v : f) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        w.WriteU32(bits);
    }
    for (uint16_t id : {uint16_t(1), uint16_t(6)}) {
        w.WriteU16(id);
        w.WriteU16(0);
        w.WriteU32(77);
        w.WriteU16(uint16_t(-2));
        w.WriteU16(4);
    }
    ASSERT_EQ(Dispatch(36, 1, w), 0);
    EXPECT_EQ(Ids(m_pNPC), (std::vector<uint16_t>{1, 6})) << "4 and the second 1 end; 6 is new";
    EXPECT_EQ(m_pNPC->m_vecpSkillState[0], firstOne);
    EXPECT_EQ(firstOne->m_nRemainSec, 77u);
    EXPECT_EQ(firstOne->m_nValue1, -2);
    EXPECT_EQ(m_pNPC->m_vecpSkillState[1]->m_nRemainSec, 77u);
    EXPECT_FLOAT_EQ(m_pNPC->m_fMoveSpeed, 66.0f);
    EXPECT_FLOAT_EQ(m_pNPC->m_fRemainTime, 12.0f);
    ASSERT_NE(m_pNPC->GetHeadInfo(), nullptr);
    EXPECT_EQ(m_pNPC->GetHeadInfo()->m_strKeyCount, KBasicString(u"7")) << "the head info's number";
    // The team sign the leader put on the NPC shows over it.
    CTeamSignManager* signs = Singletons().Fresh<CTeamSignManager>();
    signs->m_bEnabled = 1;
    ValueScope<uint64_t> sign(CTeamSignManager::s_aTeamSignSlots[6].m_qwActorId, uint64_t(m_pNPC->m_nObjectID));
    ASSERT_NE(m_pNPC->GetHeadInfo(), nullptr);
    ASSERT_EQ(Dispatch(36, 1, w), 0);
    EXPECT_EQ(m_pNPC->GetHeadInfo()->m_nTeamSign, 6);
}

TEST_F(NpcPawnTest, PileAndExclusionResults) {
    struct Row {
        uint16_t listed;
        uint32_t remain;
        uint16_t asked;
        int pile;
        int exclusive;
    };
    const Row rows[] = {
        {6, 40 * 3600, 6, 0, 0},          // 48 hours in all: allowed
        {6, 40 * 3600 + 1, 6, 2, 0},      // one second more
        {8, 3600, 8, 0, 0},               // two hours: the maximum
        {8, 3601, 8, 5, 0},               // past the maximum
        {9, 10, 10, 0, 0},                // exclusive group member, other pile kind
        {10, 10, 9, 0, 4},                // 9 is exclusive with pile 3, 10 shares the group
        {1, 10, 999, 1, 0},               // unknown state
    };
    for (const Row& r : rows) {
        ASSERT_EQ(FullList({{r.listed, r.remain}}), 0);
        EXPECT_EQ(m_pNPC->CheckSkillStatePileResult(r.asked), r.pile) << r.listed << " then " << r.asked;
        EXPECT_EQ(m_pNPC->CheckSkillStateExculsiveResult(r.asked), r.exclusive) << r.listed << " then " << r.asked;
    }
}

TEST_F(NpcPawnTest, StatesTickDownAndFireTheirPeriod) {
    ASSERT_EQ(FullList({{1, 10}}), 0);
    KStateBase* s = m_pNPC->m_vecpSkillState[0];
    for (int i = 0; i < 10; ++i) m_pNPC->Tick_SkillState(0.5);
    EXPECT_EQ(s->m_nRemainSec, 5u);
    EXPECT_EQ(s->m_nPeriodicCount, 3) << "without a delay the first effect comes at once, then every 2 s";
}

TEST_F(NpcPawnTest, TransformationsFollowTheirPriorities) {
    SStateData* low = m_pStates->GetStateData(20);   // priority 5
    SStateData* high = m_pStates->GetStateData(21);  // priority 2
    ASSERT_EQ(FullList({{20, 10}}), 0);
    ASSERT_NE(m_pNPC->m_pNowTurnAttr, nullptr);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr->wTurnID, 500);
    ASSERT_EQ(State42(1, 0, 0, 21, 10), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr->wTurnID, 501) << "the smaller number is shown";
    ASSERT_EQ(m_pNPC->m_vecTurnModel.Count(), 2);
    EXPECT_EQ(m_pNPC->m_vecTurnModel[1], high);
    // A larger number goes behind the shown one.
    ASSERT_EQ(State42(2, 0, 0, 20, 10), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr->wTurnID, 501);
    EXPECT_EQ(m_pNPC->m_vecTurnModel[0], low);
    EXPECT_EQ(m_pNPC->m_vecTurnModel[1], low);
    // Ending the shown one shows the next; ending all shows the own look.
    ASSERT_EQ(State42(3, 2, 1, 0, 0), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr->wTurnID, 500);
    ASSERT_EQ(FullList({}), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, nullptr);
    EXPECT_TRUE(m_pNPC->m_vecTurnModel.IsEmpty());
    EXPECT_EQ(m_pNPC->TurnProcess(low, 1), -1) << "ending a state that holds no request";
}

TEST_F(NpcPawnTest, TurnRequestsWithoutControllerOrRecordAreIgnored) {
    KLogCapture log;
    auto* bare = new KNPCBase;
    bare->m_bDestroyed = 0;
    EXPECT_EQ(bare->TurnRequest(m_pStates->GetStateData(20), 0), 0);
    EXPECT_EQ(bare->m_pNowTurnAttr, nullptr);
    SStateData* ghost = State(30, 0, {});
    ghost->wTurnID = 4444;
    Add(ghost);
    EXPECT_EQ(m_pNPC->TurnRequest(ghost, 0), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, nullptr);
    EXPECT_TRUE(log.Contains(u"KPawnBase::TurnRequest() no controller, turn 500 ignored")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KPawnBase::TurnRequest() unknown turn 4444 ignored")) << log.Dump();
    // Naming the state's transformation directly: none, and the id logged.
    m_pNPC->SetNowTurnAttr(ghost);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, nullptr);
    EXPECT_TRUE(log.Contains(u"KPawnBase::SetNowTurnAttr() unknown turn 4444 ignored")) << log.Dump();
    bare->Destroy();
    delete bare;
}

TEST_F(NpcPawnTest, TurnPawnWrapsAndSnaps) {
    struct Row {
        int32_t yaw;
        KVector3 point;
        int32_t target;
    };
    // acos(1) = 0: facing +x with ny = 0 gives 32768 - 0.
    const Row rows[] = {
        {0, {10.0f, 0.0f, 0.0f}, 32768},
        {0, {0.0f, 10.0f, 0.0f}, (16384 + 32768 - 65535) % 65536},  // ny > 0, more than half a turn away
        {-100, {-10.0f, 0.0f, 0.0f}, 65535},  // 0 lifted by 65535: the wrap kept as it is
    };
    for (const Row& r : rows) {
        m_pNPC->m_vLastTurnTarget = KVector3{-1e30f, -1e30f, -1e30f};
        KRotation rot;
        rot.yaw = r.yaw;
        m_pNPC->SetRotation(rot);
        EXPECT_EQ(m_pNPC->TurnPawn(r.point, 0.0), 0);
        EXPECT_NEAR(m_pNPC->m_Rot.yaw, r.target, 2) << r.point.x << "," << r.point.y;
    }
    KRotation rot;
    m_pNPC->SetRotation(rot);
    m_pNPC->m_vLastTurnTarget = KVector3{-1e30f, -1e30f, -1e30f};
    EXPECT_EQ(m_pNPC->TurnPawn(KVector3{10.0f, 0.0f, 0.0f}, 0.05), 201);
    EXPECT_EQ(m_pNPC->TurnPawn(KVector3{10.0f, 0.0f, 0.0f}, 0.05), 201);
    EXPECT_EQ(m_pNPC->m_Rot.yaw, 32768) << "after 0.1 s the target";
    EXPECT_EQ(m_pNPC->TurnPawn(KVector3{10.0f, 0.0f, 0.0f}, 0.05), 0);
}

// A pawn walking toward the point it turns to moves at every step; the turn
// toward the same yaw goes on and ends within its tenth of a second (started
// again at every step it crept a sixth of the rest each frame and stopped a
// few units short, still turning), and after it the walk sets no rotation.
TEST_F(NpcPawnTest, TurnPawnWhileWalkingEndsWithinATenth) {
    KRotation rot;
    m_pNPC->SetRotation(rot);
    m_pNPC->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
    m_pNPC->m_vLastTurnTarget = KVector3{-1e30f, -1e30f, -1e30f};
    const KVector3 dest{200.0f, 0.0f, 0.0f};
    const double dt = 1.0 / 60.0;
    int steps = 0;
    while (m_pNPC->TurnPawn(dest, dt) == 201 && steps < 100) {
        ++steps;
        m_pNPC->SetPosition(m_pNPC->m_Pos + KVector3{0.5f, 0.0f, 0.0f});
    }
    EXPECT_EQ(m_pNPC->m_Rot.yaw, 32768);
    EXPECT_LE(steps, 7) << "the turn of a walking pawn ends within 0.1 s";
    m_pNPC->m_bFrameCacheValid = 1;
    for (int i = 0; i < 5; ++i) {
        m_pNPC->SetPosition(m_pNPC->m_Pos + KVector3{0.5f, 0.0f, 0.0f});
        m_pNPC->m_bFrameCacheValid = 1;
        EXPECT_EQ(m_pNPC->TurnPawn(dest, dt), 0);
        EXPECT_EQ(m_pNPC->m_bFrameCacheValid, 1) << "no rotation set for a yaw that stays";
    }
}

// A turn with no time toward the way the pawn already faces (an attack's
// start facing its target, again and again) sets no rotation; toward
// another way it snaps.
TEST_F(NpcPawnTest, TurnPawnAtOnceSetsNoRotationThatStays) {
    KRotation rot;
    rot.yaw = 32768;
    m_pNPC->SetRotation(rot);
    m_pNPC->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
    m_pNPC->m_vLastTurnTarget = KVector3{-1e30f, -1e30f, -1e30f};
    m_pNPC->m_bFrameCacheValid = 1;
    EXPECT_EQ(m_pNPC->TurnPawn(KVector3{10.0f, 0.0f, 0.0f}, 0.0), 0);
    EXPECT_EQ(m_pNPC->m_Rot.yaw, 32768);
    EXPECT_EQ(m_pNPC->m_bFrameCacheValid, 1);
    EXPECT_EQ(m_pNPC->TurnPawn(KVector3{10.0f, 0.0f, 0.0f}, 0.0), 0);
    EXPECT_EQ(m_pNPC->m_bFrameCacheValid, 1);
    EXPECT_EQ(m_pNPC->TurnPawn(KVector3{-10.0f, 0.0f, 0.0f}, 0.0), 0);
    EXPECT_EQ(m_pNPC->m_Rot.yaw, 0);
    EXPECT_EQ(m_pNPC->m_bFrameCacheValid, 0) << "a new yaw is set";
}

TEST_F(NpcPawnTest, HostilityRules) {
    KNPCBase* other = Make(kMonster, 0x44);
    struct Row {
        int32_t fightMode;
        uint32_t campA, campB, fightA, fightB;
        int32_t peacefulA, peacefulB;
        int hostile;
    };
    const Row rows[] = {
        {0, 0x3, 0x4, 0, 0, 0, 0, 1},       // camps without common bit
        {0, 0x3, 0x2, 0, 0, 0, 0, 0},
        {1, 0, 0, 0x1, 0xFFFF, 0, 0, 0},    // neutral fight mask
        {1, 0, 0, 0x1, 0x2, 0, 0, 1},
        {1, 0, 0, 0x1, 0x3, 0, 0, 0},
        {1, 0, 0, 0x1, 0x2, 1, 1, 0},       // both peaceful
        {1, 0, 0, 0x1, 0x2, 1, 0, 1},
    };
    for (const Row& r : rows) {
        m_pNPC->m_bFightMode = r.fightMode;
        m_pNPC->m_nCampMask = r.campA;
        other->m_nCampMask = r.campB;
        m_pNPC->m_nFightMask = r.fightA;
        other->m_nFightMask = r.fightB;
        m_pNPC->m_bFriendly = r.peacefulA;
        other->m_bFriendly = r.peacefulB;
        EXPECT_EQ(m_pNPC->IsHostile(other), r.hostile) << r.campA << " " << r.campB << " " << r.fightA << " " << r.fightB;
    }
    EXPECT_EQ(m_pNPC->IsHostile(m_pNPC), 0);
    EXPECT_EQ(m_pNPC->IsHostile(nullptr), 0);
    m_pNPC->SetCampMask(0);
    EXPECT_EQ(m_pNPC->m_bFightMode, 1);
    m_pNPC->SetCampMask(5);
    EXPECT_EQ(m_pNPC->m_bFightMode, 0);
}

TEST_F(NpcPawnTest, DamageEmittersHitMessagesAndBattlegroundEffects) {
    struct Row {
        int32_t kind, region, hostile;
        const char16_t* name;
    };
    const Row rows[] = {
        {0, 0, 1, u"FONT.DAM001A"},   {0, 0, 0, u"FONT.DAM001B"},   {1, 4, 1, u"FONT.CRI001A"},
        {3, 0, 0, u"FONT.HEAL001B"},  {4, 4, 1, u"FONT.MIS001BCN"}, {4, 6, 0, u"FONT.MIS001BTR"},
        {4, 0, 1, u"FONT.MIS001A"},   {5, 4, 0, u"FONT.BLO001BCN"}, {5, 0, 1, u"FONT.BLO001A"},
        {6, 4, 1, u"FONT.RES001ACN"}, {7, 6, 1, u"FONT.IMM001BTR"}, {7, 0, 0, u"FONT.IMM001B"},
        {8, 0, 1, u"FONT.SCR001A"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(KBasicString(KPawnBase::DamageEmitterName(r.kind, r.region, r.hostile)), KBasicString(r.name));
    EXPECT_EQ(KPawnBase::DamageEmitterName(9, 0, 1), nullptr);
    const std::pair<uint8_t, uint32_t> messages[] = {{0, 57201}, {1, 57202}, {2, 0},     {3, 0},
                                                     {4, 57203}, {5, 57204}, {6, 0},     {7, 57205}};
    for (auto [result, id] : messages) EXPECT_EQ(KNPCBase::HitMessageId(result), id);
    EXPECT_EQ(KBasicString(KNPCBase::BGEffectName(11025)), KBasicString(u"SYSTEM02.BAT21"));
    EXPECT_EQ(KBasicString(KNPCBase::BGEffectName(11029)), KBasicString(u"SYSTEM02.BAT25"));
    EXPECT_TRUE(KBasicString(KNPCBase::BGEffectName(11023)).IsEmpty());
    // 36/4 type 21 shows an HP number; a hidden pawn shows none.
    CMessageWriter w;
    Id(w, m_pNPC);
    w.WriteU8(21);
    w.WriteU8(0);
    w.WriteU16(0);
    w.WriteU32(uint32_t(-42));
    ASSERT_EQ(Dispatch(36, 4, w), 0);
    EXPECT_EQ(m_pNPC->m_nLastDamageShown, 42);
    EXPECT_EQ(m_pNPC->m_strLastDamageEmitter, KBasicString(u"FONT.DAM001B"));
    // The most negative change shows the largest number (no overflow).
    CMessageWriter lowest;
    Id(lowest, m_pNPC);
    lowest.WriteU8(21);
    lowest.WriteU8(0);
    lowest.WriteU16(0);
    lowest.WriteI32(INT32_MIN);
    lowest.WriteU32(0);
    ASSERT_EQ(Dispatch(36, 4, lowest), 0);
    EXPECT_EQ(m_pNPC->m_nLastDamageShown, INT32_MAX);
    m_pNPC->m_nLastDamageShown = 0;
    m_pNPC->SetHide(1);
    EXPECT_EQ(m_pNPC->SpawnDamageEffect(0, 5), 1);
    EXPECT_EQ(m_pNPC->m_nLastDamageShown, 0);
}

TEST_F(NpcPawnTest, PawnInfoUpdatesAndFightState) {
    auto info = [&](uint8_t type, uint8_t byteValue, int32_t value) {
        CMessageWriter w;
        Id(w, m_pNPC);
        w.WriteU8(type);
        w.WriteU8(byteValue);
        w.WriteU16(uint16_t(value));
        w.WriteU32(uint32_t(value));
        w.WriteU32(0);
        return Dispatch(36, 4, w);
    };
    EXPECT_EQ(info(3, 0, 55), 0);
    EXPECT_EQ(m_pNPC->GetHP(), 55);
    EXPECT_EQ(info(10, 0, 6), 0);
    EXPECT_EQ(m_pNPC->m_nFightMask, 6u);
    EXPECT_EQ(info(23, 1, 0), 0);
    EXPECT_EQ(m_pNPC->m_bFriendly, 1);
    KLogCapture log;
    EXPECT_EQ(info(99, 0, 0), -1);
    EXPECT_TRUE(log.Contains(u"byGamePlay_ConstType = 99")) << log.Dump();
    EXPECT_EQ(info(14, 0, 0), 0);
    EXPECT_EQ(m_pNPC->IsDead(), 1);

    // 43/4: the attacker becomes the enemy.
    KNPCBase* attacker = Make(kMonster, 0x55);
    CMessageWriter f;
    Id(f, m_pNPC);
    f.WriteU8(1);
    f.WriteU8(0);
    f.WriteU16(0);
    f.WriteU16(130);
    f.WriteU16(120);
    f.WriteU64(0x55);
    ASSERT_EQ(Dispatch(43, 4, f), 0);
    EXPECT_EQ(m_pNPC->GetEnemyPawn(), attacker);

    // The motion focus by id: a pawn is taken; a plain actor clears it, logged.
    EXPECT_EQ(m_pNPC->SetMotionFocusPawnByRid(0x55), 0);
    EXPECT_EQ(m_pNPC->GetMotionFocusPawn(), attacker);
    KActor plain;
    Bridge().BindKActor(0x99, 0, &plain);
    EXPECT_EQ(m_pNPC->SetMotionFocusPawnByRid(0x99), -1);
    EXPECT_EQ(m_pNPC->GetMotionFocusPawn(), nullptr);
    EXPECT_TRUE(log.Contains(u"KPawnBase::SetMotionFocusPawnByRid() actor 153:0 is no pawn; focus cleared")) << log.Dump();
    Bridge().UnBind(0x99, 0);
}

TEST_F(NpcPawnTest, TheDeathMessageFreesThePawnsThatFightTheNPC) {
    CPawnDataChangeManager* observers = Singletons().Fresh<CPawnDataChangeManager>();
    ASSERT_EQ(observers->Init(), 0);
    KNPCBase* attacker = Make(kMonster, 0x55);
    KNPCBase* other = Make(kMonster, 0x56);
    ASSERT_EQ(attacker->SetEnemyPawn(m_pNPC), 0);
    ASSERT_EQ(other->SetEnemyPawn(attacker), 0);
    CMessageWriter w;
    Id(w, m_pNPC);
    w.WriteU8(14);
    w.WriteZeros(7);
    ASSERT_EQ(Dispatch(36, 4, w), 0);
    EXPECT_EQ(m_pNPC->IsDead(), 1);
    EXPECT_EQ(attacker->GetEnemyPawn(), nullptr);
    EXPECT_EQ(attacker->m_qwEnemyID, 0u);
    EXPECT_EQ(other->GetEnemyPawn(), attacker);
    EXPECT_TRUE(observers->GetSubject(0)->Observers(m_pNPC).empty());
    // The NPC that went leaves no registration behind.
    other->Destroy();
    EXPECT_TRUE(observers->GetSubject(0)->Observers(attacker).empty());
}

TEST_F(NpcPawnTest, SequenceLinesShareOneCounter) {
    KNPCBase::s_nNpcSequenceCounter = 0;
    KNPCBase* other = Make(kMonster, 0x66);
    std::vector<std::u16string> keys;
    for (int i = 0; i < 8; ++i) {
        KNPCBase* npc = i % 2 ? other : m_pNPC;
        npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"SOLILOQUIZE"));
        keys.push_back(npc->m_strLastSequenceKey.c_str());
    }
    EXPECT_EQ(keys.front(), u"SOLILOQUIZE1");
    EXPECT_EQ(keys[5], u"SOLILOQUIZE6");
    EXPECT_EQ(keys[6], u"SOLILOQUIZE0");
    EXPECT_EQ(keys[7], u"SOLILOQUIZE1");
}

TEST_F(NpcPawnTest, BadHitKindsAndSkillSlotsAreIgnored) {
    KLogCapture log;
    m_pNPC->PHitEventFun(KBasicString(u"W0"), 9, 0);
    EXPECT_TRUE(log.Contains(u"KNPCBase::PHitEventFun() hit kind 9 ignored")) << log.Dump();
    CMessageWriter w;
    Id(w, m_pNPC);
    w.WriteU8(0);
    w.WriteU8(2);  // end a skill
    w.WriteU8(5);  // slot 5: none
    ASSERT_EQ(Dispatch(42, 1, w), 0);
    EXPECT_EQ(m_pNPC->m_nSkillEnds, 0);
    EXPECT_TRUE(log.Contains(u"KNPCBase::S2CUseSkill() skill slot 5 ignored")) << log.Dump();
}

// 36/4 type 6: a mount item (class 501) mounts the pawn, a second mount is
// ignored until the pawn dismounts, colours 0/0/0 take the item's own, other
// colours change only what differs, and items that are not mounts or not in
// the table change nothing.
TEST_F(NpcPawnTest, RidingMountsRecoloursAndDismounts) {
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(6000);
    auto item = [&](uint32_t id, uint16_t cls, uint32_t useFlags) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->byFunction = 2;
        attr->pnArgument = {120, 0, 10, 20, 30, 1, 1, 0};
        attr->nArgumentCount = 8;
        attr->dwItemUseFlag = useFlags;
        attr->strResourceName1 = KBasicString(u"NPCMESH.WOLFANIM");
        attr->strResourceName2 = KBasicString(u"NPCMESH.WOLF");
        attr->strResourceName3 = KBasicString(u"NPCMESH.WOLFMAT");
        items->m_arrpItemAttr[id] = std::move(attr);
    };
    item(5001, 501, 0x20);
    item(5002, 501, 0x20);
    item(5003, 501, 0);  // no form of its own: an NPC does not mount it
    item(5004, 100, 0x20);  // not a mount
    auto ride = [&](int32_t id, uint8_t bonus, uint8_t c1 = 0, uint8_t c2 = 0, uint8_t c3 = 0, int32_t cut = 0) {
        CMessageWriter w;
        Id(w, m_pNPC);
        w.WriteU8(6);
        w.WriteU8(c1);
        w.WriteU8(c2);
        w.WriteU8(c3);
        w.WriteI32(id);
        w.WriteU8(bonus);
        w.WriteZeros(3);
        if (cut > 0) {
            CMessageWriter shorter;
            shorter.WriteBytes(w.Data(), size_t(cut));
            return Dispatch(36, 4, shorter);
        }
        return Dispatch(36, 4, w);
    };
    auto colour = [&]() {
        uint32_t c = 0;
        return m_pNPC->GetHorseColor(c) == 0 ? c : 0u;
    };
    KLogCapture log;
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    // Not a mount, not in the table, or no form of its own: nothing.
    for (int32_t id : {5003, 5004, 4444}) {
        EXPECT_EQ(ride(id, 0), 0) << id;
        EXPECT_EQ(m_pNPC->IsRiding(), 0) << id;
        EXPECT_EQ(m_pNPC->m_pMountActor, nullptr) << id;
    }
    EXPECT_TRUE(log.Contains(u"item 5004 is no mount")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"no item 4444")) << log.Dump();
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：S2CUpdateRidingInfo() wClassify",
                                                        u"Debug：S2CUpdateRidingInfo() GetItemData"}));

    ASSERT_EQ(ride(5001, 5), 0);
    ASSERT_EQ(m_pNPC->IsRiding(), 1);
    ASSERT_NE(m_pNPC->GetMount(), nullptr);
    EXPECT_EQ(m_pNPC->m_nRideItemID, 5001);
    EXPECT_FLOAT_EQ(m_pNPC->GetRideSpeed(), 125.0f);
    EXPECT_EQ(m_pNPC->m_nRideRestriction, 0) << "argument 5 is 1: the weapon stays";
    EXPECT_EQ(colour(), 0x1E140AFFu) << "255 and the item's colours 10, 20, 30";
    ASSERT_EQ(m_pNPC->GetMount()->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(m_pNPC->GetMount()->m_vecpMeshSection[0]->m_strSkelMeshResname, u"NPCMESH.WOLF");
    KSkeletalMeshActor* mount = m_pNPC->GetMount();
    EXPECT_EQ(mount->m_pLevel, m_pLevel);
    // Its packages are asked for at once on mounting, not left for a later
    // frame (this fixture has none: the ask fails there and then).
    ASSERT_NE(mount->m_pAnimResName, nullptr);
    EXPECT_TRUE(mount->m_pAnimResName->IsFailed() || mount->m_pAnimResName->GetHeldResource());
    // The mount goes with its rider into a new level.
    auto* other = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    m_pNPC->m_pLevel = other;
    m_pNPC->OnChangeLevel();
    EXPECT_EQ(mount->m_pLevel, other);
    m_pNPC->m_pLevel = m_pLevel;
    m_pNPC->OnChangeLevel();
    other->Destroy();
    if (!KObject::IsObjectFiled(other)) delete other;

    // A second mount while riding: ignored.
    EXPECT_EQ(ride(5002, 0), 0);
    EXPECT_EQ(m_pNPC->m_nRideItemID, 5001);
    EXPECT_EQ(m_pNPC->GetMount(), mount);
    // The same mount with colours: recoloured; with 0/0/0: the item's again.
    EXPECT_EQ(ride(5001, 9, 1, 2, 3), 0);
    EXPECT_EQ(colour(), 0x030201FFu);
    EXPECT_FLOAT_EQ(m_pNPC->GetRideSpeed(), 129.0f);
    EXPECT_EQ(ride(5001, 0), 0);
    EXPECT_EQ(colour(), 0x1E140AFFu);
    // A short record: dropped, the mount stays.
    EXPECT_EQ(ride(0, 0, 0, 0, 0, 14), -1);
    EXPECT_EQ(m_pNPC->IsRiding(), 1);
    // The ridden mount gone from the table (the second form of the lines).
    chat.Take();
    std::unique_ptr<SITEMATTR> ridden = std::move(items->m_arrpItemAttr[5001]);
    EXPECT_EQ(ride(5001, 0), 0);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：S2CUpdateRidingInfo()2 GetItemData"}));
    items->m_arrpItemAttr[5001] = std::move(ridden);
    items->m_arrpItemAttr[5001]->wClassify = 100;
    EXPECT_EQ(ride(5001, 0), 0);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：S2CUpdateRidingInfo()2 wClassify"}));
    items->m_arrpItemAttr[5001]->wClassify = 501;
    EXPECT_EQ(m_pNPC->IsRiding(), 1);

    // Item 0: the mount goes.
    EXPECT_EQ(ride(0, 0), 0);
    EXPECT_EQ(m_pNPC->IsRiding(), 0);
    EXPECT_EQ(m_pNPC->m_pMountActor, nullptr);
    EXPECT_TRUE(mount->IsDestroyed());
    EXPECT_EQ(ride(0, 0), 0) << "not riding and 0: nothing";
    EXPECT_EQ(ride(5002, 0), 0);
    EXPECT_EQ(m_pNPC->m_nRideItemID, 5002) << "after dismounting another mount is taken";
    EXPECT_EQ(ride(0, 0), 0);

    // The main player's camera looks at three tenths of the box's height
    // (the record's 20 tenths) when he mounts and when he dismounts.
    KViewport camera;
    ValueScope<KViewport*> active(g_pActiveViewport, &camera);
    ValueScope<uint8_t> main(m_pNPC->m_bMainPlayer, uint8_t(1));
    EXPECT_EQ(ride(5002, 0), 0);
    EXPECT_FLOAT_EQ(camera.m_vChaseOffset.z, 0.6f);
    camera.m_vChaseOffset = KVector3{};
    EXPECT_EQ(ride(0, 0), 0);
    EXPECT_FLOAT_EQ(camera.m_vChaseOffset.z, 0.6f);
}

// The NPC manager's spawns: one template per kind (a second material only
// when named), the refusals, the map check against the main player's map,
// and the interactive kinds (a resource kind other than 0 has no template).
TEST_F(NpcPawnTest, SpawnsShareTheKindsTemplateAndCheckTheMap) {
    SNPCData* monster = m_pNPCs->m_vecNPCData[kMonster];
    monster->m_strMeshName = KBasicString(u"NPCMESH.WOLF");
    monster->m_strAnimName = KBasicString(u"NPCMESH.WOLFANIM");
    monster->m_strMaterialName = KBasicString(u"NPCMESH.WOLFMAT");
    monster->m_strMaterialName2 = KBasicString(u"NONE");
    constexpr int32_t kOwned = 103;
    while (m_pNPCs->m_vecNPCData.Count() <= kOwned) m_pNPCs->m_vecNPCData.PushBack(nullptr);
    m_pNPCs->m_vecNPCData[kOwned] = Record(kOwned, 62, 0);
    m_pNPCs->m_vecNPCData[kOwned]->m_strMaterialName = KBasicString(u"NPCMESH.WOLFMAT");
    m_pNPCs->m_vecNPCData[kOwned]->m_strMaterialName2 = KBasicString(u"NPCMESH.GUIDEMAT");
    const KRotation facing;
    auto actors = [&] {  // the level's live actors (destroyed ones wait for its sweep)
        int32_t live = 0;
        for (KActor* a : m_pLevel->GetActorList()) live += a && !a->IsDestroyed() ? 1 : 0;
        return live;
    };
    std::vector<KActor*> spawned;  // the level's, destroyed through it at the end
    auto keep = [&](KActor* actor) {
        if (actor) spawned.push_back(actor);
        return actor;
    };
    KLogCapture log;

    auto* first = static_cast<KNPCBase*>(
        keep(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), kMonster, KVector3{10.0f, 10.0f, 0.0f}, facing, 1)));
    auto* second = static_cast<KNPCBase*>(
        keep(m_pNPCs->SpawnTutorialNPC(KRUNTIME_CLASS(KNPCBase), kMonster, KVector3{20.0f, 10.0f, 0.0f}, facing, 0)));
    ASSERT_NE(first, nullptr) << log.Dump();
    ASSERT_NE(second, nullptr);
    // Both stand in the scene once set up (rays and heights find them); the
    // spawn value marks the server's pawn only, so the level's removal of
    // the server's actors leaves the tutorial's.
    EXPECT_EQ(first->m_bInOctree, 1);
    EXPECT_EQ(second->m_bInOctree, 1);
    EXPECT_EQ(first->m_bNetworkSpawn, 1);
    EXPECT_EQ(second->m_bNetworkSpawn, 0);
    EXPECT_EQ(first->m_nNPCID, kMonster);
    EXPECT_EQ(first->m_pMapData, nullptr) << "no main player: no map check and no map record";
    KSkeletalMeshActor* kind = monster->m_pResourceTemplate;
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(kind->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(kind->m_vecpMeshSection[0]->m_vecpSectionMaterialProp.Count(), 1) << "second material NONE";
    EXPECT_EQ(first->m_vecpMeshSection[0], second->m_vecpMeshSection[0]) << "both wear the kind's sections";
    ASSERT_NE(keep(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), kOwned, KVector3{}, facing, 1)), nullptr);
    ASSERT_NE(m_pNPCs->m_vecNPCData[kOwned]->m_pResourceTemplate, nullptr);
    EXPECT_EQ(m_pNPCs->m_vecNPCData[kOwned]->m_pResourceTemplate->m_vecpMeshSection[0]->m_vecpSectionMaterialProp.Count(),
              2);

    // No record, or a record the pawn refuses (no weapon effect 777): no
    // pawn, nothing left in the level, a line each.
    const int32_t before = actors();
    EXPECT_EQ(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), 4321, KVector3{}, facing, 1), nullptr);
    EXPECT_EQ(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), kFunctionNPC, KVector3{}, facing, 1), nullptr);
    EXPECT_EQ(actors(), before);
    EXPECT_TRUE(log.Contains(u"CNPCManager::SpawnNPC no record for NPCID[4321]")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"CNPCManager::SpawnNPC NPCID[102] refused")) << log.Dump();

    // With a main player the level's map must be the player's: a mismatch
    // destroys the new pawn (logged), a match gives the pawn the map record.
    SMapData map;
    map.m_dwMapID = 7;
    auto* main = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(main, nullptr);
    main->m_pNowMapData = &map;
    {
        ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, main);
        m_pLevel->m_nMapNo = 3;
        EXPECT_EQ(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), kMonster, KVector3{}, facing, 1), nullptr);
        EXPECT_EQ(m_pNPCs->SpawnTutorialNPC(KRUNTIME_CLASS(KNPCBase), kMonster, KVector3{}, facing, 0), nullptr);
        EXPECT_EQ(actors(), before);
        EXPECT_TRUE(log.Contains(u"CNPCManager::SpawnNPC: the level shows map 3, the main player is on map 7"))
            << log.Dump();
        m_pLevel->m_nMapNo = 7;
        auto* matched = static_cast<KNPCBase*>(
            keep(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), kMonster, KVector3{}, facing, 1)));
        ASSERT_NE(matched, nullptr);
        EXPECT_EQ(matched->m_pMapData, &map);
        // A map that loads another map's level (map 7 on level 3): the
        // level is the map's, so its pawns stay.
        map.m_strSceneName = KBasicString(u"S000R003");
        map.m_dwSceneMapID = 3;
        m_pLevel->m_nMapNo = 3;
        auto* shared = static_cast<KNPCBase*>(
            keep(m_pNPCs->SpawnNPC(KRUNTIME_CLASS(KNPCBase), kMonster, KVector3{}, facing, 1)));
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->m_pMapData, &map);
    }
    main->m_pNowMapData = nullptr;
    main->Destroy();

    // Interactive kinds: no record gives nothing; resource kind 1 spawns
    // without a template; a crystal takes its record like an actor.
    auto* mesh = new SInterActiveNPCData;
    mesh->wInteractiveID = 5;
    mesh->m_strMeshName = KBasicString(u"NPCMESH.WOLF");
    mesh->m_strMaterialName2 = KBasicString(u"NONE");
    auto* plain = new SInterActiveNPCData;
    plain->wInteractiveID = 6;
    plain->m_byResourceKind = 1;
    m_pNPCs->m_InterActiveMap.InsertUniqueResize(5, mesh);
    m_pNPCs->m_InterActiveMap.InsertUniqueResize(6, plain);
    EXPECT_EQ(m_pNPCs->SpawnInterActiveNPC(KRUNTIME_CLASS(KInteractiveActor), 99, KVector3{}, facing, 1), nullptr);
    KInteractiveActor* actor =
        m_pNPCs->SpawnInterActiveNPC(KRUNTIME_CLASS(KInteractiveActor), 5, KVector3{}, facing, 1);
    ASSERT_NE(actor, nullptr) << log.Dump();
    EXPECT_NE(mesh->m_pResourceTemplate, nullptr);
    KCrystal* crystal = m_pNPCs->SpawnCrystal(KRUNTIME_CLASS(KCrystal), 6, KVector3{}, facing, 1);
    ASSERT_NE(crystal, nullptr) << log.Dump();
    EXPECT_EQ(plain->m_pResourceTemplate, nullptr);
    EXPECT_EQ(actor->m_bInOctree, 1);
    EXPECT_EQ(crystal->m_bInOctree, 1);

    // Leaving the map: every template goes; the next spawn builds anew.
    KSkeletalMeshActor* interactiveKind = mesh->m_pResourceTemplate;
    m_pNPCs->ReleaseAllNpcResource();
    m_pNPCs->ReleaseAllInterActiveNPCResource();
    EXPECT_EQ(monster->m_pResourceTemplate, nullptr);
    EXPECT_EQ(mesh->m_pResourceTemplate, nullptr);
    EXPECT_TRUE(kind->IsDestroyed());
    EXPECT_TRUE(interactiveKind->IsDestroyed());
    ASSERT_EQ(m_pNPCs->InitNpcResource(kMonster), 0);
    EXPECT_NE(monster->m_pResourceTemplate, nullptr);
    EXPECT_EQ(m_pNPCs->InitNpcResource(4321), -1);
    spawned.push_back(actor);
    spawned.push_back(crystal);
    for (KActor* a : spawned) m_pLevel->DestroyKActor(a);
}

// The frame of an NPC: a function NPC's mission marks every 2 s (the first
// after 1 s, not at exactly 0), nothing while paused; an owned NPC shown to
// its master's group only; the side test of drawing; a new NPC id rebuilds
// name, body and size; the level record ends with the NPC id.
TEST_F(NpcPawnTest, FrameSideTestNewIdAndLevelRecord) {
    m_pNPCs->m_vecNPCData[kFunctionNPC]->m_dwWeaponEffectID = 0;
    KNPCBase* guide = Make(kFunctionNPC, 0x71);
    ASSERT_TRUE(guide->IsInitialised());
    EXPECT_EQ(guide->m_bIdleWait, 0) << "a function NPC plays no alternative idle motions";
    const struct {
        double dt;
        int32_t refreshes;
    } marks[] = {{0.5, 0}, {0.5, 0}, {0.01, 1}, {1.0, 1}, {1.0, 1}, {0.5, 2}, {1.5, 2}, {0.6, 3}};
    for (const auto& step : marks) {
        guide->Tick(step.dt);
        EXPECT_EQ(guide->m_nQuestMarkRefreshes, step.refreshes) << step.dt;
    }
    guide->m_bPause = 1;
    guide->Tick(5.0);
    EXPECT_EQ(guide->m_nQuestMarkRefreshes, 3) << "a paused NPC does nothing";
    guide->m_bPause = 0;
    m_pNPC->Tick(5.0);
    EXPECT_EQ(m_pNPC->m_nQuestMarkRefreshes, 0) << "monsters carry no mission marks";

    // An owned NPC (kind 62) of player 0x900: shown to that player, to its
    // team and its raid, hidden from others and while the master is not in view.
    constexpr int32_t kOwned = 103;
    while (m_pNPCs->m_vecNPCData.Count() <= kOwned) m_pNPCs->m_vecNPCData.PushBack(nullptr);
    m_pNPCs->m_vecNPCData[kOwned] = Record(kOwned, 62, 0);
    KNPCBase* wolf = Make(kOwned, 0x72);
    wolf->m_qwOwnerID = 0x900;
    auto* main = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(main, nullptr);
    auto* master = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(master, nullptr);
    master->m_nObjectID = 0x900;
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    Singletons().Fresh<CRAIDManager>();
    {
        ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, main);
        main->m_nObjectID = 0x800;
        wolf->Tick(0.1);
        EXPECT_EQ(wolf->m_bHide, 1) << "the master is not in view";
        Bridge().BindKActor(0x900, 0, master);
        wolf->Tick(0.1);
        EXPECT_EQ(wolf->m_bHide, 1) << "a stranger's wolf";
        team->m_bInTeam = 1;
        team->SetMemberIds({0x900});
        wolf->Tick(0.1);
        EXPECT_EQ(wolf->m_bHide, 0) << "the master is in the main player's team";
        team->SetMemberIds({});
        wolf->Tick(0.1);
        EXPECT_EQ(wolf->m_bHide, 1);
        // Either sight state of the main player shows a stranger's wolf in
        // view: the one its states give and the one its information update gives.
        for (int32_t sight = 0; sight < 2; ++sight) {
            SCOPED_TRACE(sight == 0 ? "state sight" : "information-update sight");
            auto set = [&](int32_t on) {
                if (sight == 0) main->m_bTransparent = on;
                else main->m_bPawnFlag = uint8_t(on);
            };
            set(1);
            wolf->Tick(0.1);
            EXPECT_EQ(wolf->m_bHide, 0);
            set(0);
            wolf->Tick(0.1);
            EXPECT_EQ(wolf->m_bHide, 1);
        }
        main->m_nObjectID = 0x900;
        wolf->Tick(0.1);
        EXPECT_EQ(wolf->m_bHide, 0) << "the main player's own wolf";
        Bridge().UnBind(0x900, 0);

        // Drawing: an NPC that is not always visible is drawn for the main
        // player's side only.
        SNPCData* record = m_pNPCs->m_vecNPCData[kMonster];
        record->m_bS = 0;
        main->SetFightID(3);
        m_pNPC->SetFightID(3);
        EXPECT_TRUE(m_pNPC->IsOnMainPlayersSide());
        m_pNPC->SetFightID(4);
        EXPECT_FALSE(m_pNPC->IsOnMainPlayersSide());
        EXPECT_EQ(m_pNPC->Render(nullptr, nullptr, 0), 0) << "not drawn";
        m_pNPC->SetFightID(0);  // side 0: the master's team
        m_pNPC->m_qwOwnerID = 0x901;
        EXPECT_FALSE(m_pNPC->IsOnMainPlayersSide());
        team->SetMemberIds({0x901});
        EXPECT_TRUE(m_pNPC->IsOnMainPlayersSide());
        m_pNPC->m_qwOwnerID = 0;
        main->SetCampMask(5);
        m_pNPC->SetCampMask(5);  // the camp was set last
        EXPECT_TRUE(m_pNPC->IsOnMainPlayersSide());
        m_pNPC->SetCampMask(6);
        EXPECT_FALSE(m_pNPC->IsOnMainPlayersSide());
        record->m_bS = 1;
    }
    EXPECT_TRUE(m_pNPC->IsOnMainPlayersSide()) << "without a main player every NPC is drawn";
    main->Destroy();
    master->Destroy();

    // A new NPC id: name, size and scale of the new record.
    SNPCData* other = m_pNPCs->m_vecNPCData[kOwned];
    other->m_strName = KBasicString(u"Spirit");
    other->m_fScale = 2.0f;
    // Its speeds are other than the pawn's: a rebuild keeps the pawn's own.
    other->m_wSpeed1 = uint16_t(m_pNPC->m_wWalkSpeed + 7);
    other->m_wSpeed2 = uint16_t(m_pNPC->m_wFightSpeed + 9);
    const float moveSpeed = m_pNPC->m_fMoveSpeed, baseSpeed = m_pNPC->m_fBaseSpeed;
    const uint16_t walkSpeed = m_pNPC->m_wWalkSpeed, fightSpeed = m_pNPC->m_wFightSpeed;
    m_pNPC->m_nNPCID = kOwned;
    KNPCBase::ReSetNPCIDCallBackFun(m_pNPC);
    EXPECT_EQ(m_pNPC->m_strNickName, KBasicString(u"Spirit"));
    EXPECT_EQ(m_pNPC->m_fMoveSpeed, moveSpeed) << "the speeds are not the rebuild's";
    EXPECT_EQ(m_pNPC->m_fBaseSpeed, baseSpeed);
    EXPECT_EQ(m_pNPC->m_wWalkSpeed, walkSpeed);
    EXPECT_EQ(m_pNPC->m_wFightSpeed, fightSpeed);
    EXPECT_EQ(m_pNPC->m_pNPCData, other);
    EXPECT_FLOAT_EQ(m_pNPC->m_vScaleSize.x, 2.0f);
    KLogCapture log;
    m_pNPC->m_nNPCID = 4321;
    m_pNPC->ReSetNPCID();
    EXPECT_TRUE(log.Contains(u"KNPCBase::ReSetNPCID() no record for 4321")) << log.Dump();
    EXPECT_EQ(m_pNPC->m_pNPCData, other) << "a missing record changes nothing";

    // The level record: the pawn's, then the NPC id; a record cut before the
    // id is refused with a line.
    m_pNPC->m_nNPCID = 0x12345;
    const std::vector<uint8_t> bytes =
        CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(m_pNPC->SaveActorProperties(a), 0); });
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 4, bytes.end())), (std::vector<uint8_t>{0x45, 0x23, 0x01, 0x00}));
    const std::vector<uint8_t> bare = CKArchive::SaveToBytes(
        [&](CKArchive* a) { EXPECT_EQ(m_pNPC->KPawnBase::SaveActorProperties(a), 0); });
    EXPECT_EQ(bytes.size(), bare.size() + 4);
    constexpr size_t kLevelHead = 25;  // position, rotation and switch: the level's
    ASSERT_GT(bytes.size(), kLevelHead);
    KNPCBase copy;
    {
        CKArchive archive;
        archive.AttachLoadedCopy(u"NPC", bytes.data() + kLevelHead, bytes.size() - kLevelHead);
        EXPECT_EQ(copy.LoadActorProperties(&archive), 0);
    }
    EXPECT_EQ(copy.m_nNPCID, 0x12345);
    {
        CKArchive archive;
        archive.AttachLoadedCopy(u"NPC", bytes.data() + kLevelHead, bytes.size() - kLevelHead - 2);
        EXPECT_EQ(copy.LoadActorProperties(&archive), -1);
    }
    EXPECT_TRUE(log.Contains(u"the record is cut short")) << log.Dump();
}

// A mesh transformation changes the collision box to the turn's and back to
// the NPC's own when it ends; an assigned equipment transformation goes
// with the state that shows it.
TEST_F(NpcPawnTest, MeshTurnsSwapTheBoxAndAssignmentsEndWithTheirState) {
    auto* stone = new STurnData;  // the manager owns its records
    stone->wTurnID = 510;
    stone->byTurnType = 2;
    stone->wTurnKind = 5;
    stone->strMeshName = KBasicString(u"STONE.STATUE01");
    stone->wCol11 = 200;  // height 10 units
    stone->wCol12 = 400;  // half width 20
    stone->wCol13 = 600;  // half depth 30
    m_pTurns->m_mapTurn.InsertUnique(510, stone);
    SStateData* petrify = State(40, 0, {});
    petrify->wTurnID = 510;
    Add(petrify);
    // The pawn is the level's, as a spawned one is (the box changes while
    // the level holds it out of its octree).
    m_pLevel->AddKActor(m_pNPC);
    const KVector3 own = m_pNPC->m_OBB.m_vExtent;
    ASSERT_EQ(State42(0, 0, 0, 40, 10), 0);
    ASSERT_EQ(m_pNPC->m_pNowTurnAttr, stone);
    EXPECT_EQ(m_pNPC->IsTurnModel(), 1);
    EXPECT_FLOAT_EQ(m_pNPC->m_OBB.m_vExtent.x, 30.0f);
    EXPECT_FLOAT_EQ(m_pNPC->m_OBB.m_vExtent.y, 20.0f);
    EXPECT_EQ(m_pNPC->m_bMeshTransformed, 0) << "no resource manager answers for the mesh: no mesh form";
    ASSERT_EQ(State42(1, 2, 0, 0, 0), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, nullptr);
    EXPECT_EQ(m_pNPC->m_OBB.m_vExtent, own) << "the NPC's own box again";

    // An equipment transformation (priority 15, group 1) is assigned; the
    // stone is shown and the assigned state joins the list behind it; when
    // the assigned state ends under the stone (no equipment turn) the
    // assignment goes with it and the stone stays.
    auto* armour = new STurnData;
    armour->wTurnID = 511;
    armour->byTurnType = 3;
    armour->wTurnKind = 15;
    armour->byItemGroup = 1;
    m_pTurns->m_mapTurn.InsertUnique(511, armour);
    SStateData* dress = State(41, 0, {});
    dress->wTurnID = 511;
    Add(dress);
    m_pNPC->AssignTurnModel(dress);
    EXPECT_EQ(m_pNPC->m_pAssignTurnState, dress);
    EXPECT_EQ(m_pNPC->m_bAssignTurnChanged, 1);
    m_pNPC->AssignTurnModel(petrify);  // not an equipment turn: the assignment stays
    EXPECT_EQ(m_pNPC->m_pAssignTurnState, dress);
    ASSERT_EQ(State42(0, 0, 0, 40, 10), 0);
    ASSERT_EQ(State42(1, 0, 0, 41, 10), 0);
    ASSERT_EQ(m_pNPC->m_vecTurnModel.Count(), 2);
    EXPECT_EQ(m_pNPC->m_vecTurnModel[0], dress) << "the assigned group joins the list in front";
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, stone);
    ASSERT_EQ(State42(2, 2, 1, 0, 0), 0);  // the assigned state ends
    EXPECT_EQ(m_pNPC->m_pAssignTurnState, nullptr) << "the assignment ended with its state";
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, stone);
    EXPECT_FLOAT_EQ(m_pNPC->m_OBB.m_vExtent.x, 30.0f);
    ASSERT_EQ(State42(1, 2, 0, 0, 0), 0);
    EXPECT_EQ(m_pNPC->m_pNowTurnAttr, nullptr);
    EXPECT_EQ(m_pNPC->m_OBB.m_vExtent, own);
    EXPECT_EQ(m_pNPC->GetTurnEquipGroupByState(dress), 2);
    EXPECT_EQ(m_pNPC->GetTurnEquipGroupByState(nullptr), 0);
    m_pLevel->RemoveKActor(m_pNPC);
}

// A mesh transformation whose model the static mesh packages hold makes the
// stand-in of that model, with the record's material, and shows it.
TEST_F(NpcPawnTest, AMeshTurnMakesItsStandInOfTheModelAndItsMaterial) {
    std::optional<ResourceTestEnvironment> resources;
    resources.emplace(false);  // the fixture's objects stay
    resources->WritePackage(eResKind_StaticMesh, "STONE", 5000,
                            {{u"STATUE01", ResourceTestRecord(u"STONE", u"STATUE01", 64, u"mesh")}});
    auto* stone = new STurnData;
    stone->wTurnID = 512;
    stone->byTurnType = 2;
    stone->wTurnKind = 5;
    stone->strMeshName = KBasicString(u"STONE.STATUE01");
    stone->strTextureName = KBasicString(u"STONE.GREY");
    m_pTurns->m_mapTurn.InsertUnique(512, stone);
    SStateData* petrify = State(42, 0, {});
    petrify->wTurnID = 512;
    Add(petrify);
    m_pLevel->AddKActor(m_pNPC);  // spawned into the level
    ASSERT_EQ(State42(0, 0, 0, 42, 10), 0);
    ASSERT_EQ(m_pNPC->m_bMeshTransformed, 1);
    auto* standIn = dynamic_cast<KStaticMeshActor*>(m_pNPC->m_pTransformMeshActor);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->m_strMeshResProp, KBasicString(u"STONE.STATUE01")) << "the stand-in names the model";
    ASSERT_NE(standIn->m_pMeshProp, nullptr);
    EXPECT_EQ(standIn->m_pMeshProp->GetFullName(), KBasicString(u"STONE.STATUE01"));
    ASSERT_GE(standIn->m_vecpMeshMaterialProp.Count(), 1);
    ASSERT_NE(standIn->m_vecpMeshMaterialProp[0], nullptr);
    EXPECT_EQ(standIn->m_vecpMeshMaterialProp[0]->GetFullName(), KBasicString(u"STONE.GREY"));
    ASSERT_EQ(State42(1, 2, 0, 0, 0), 0);
    EXPECT_EQ(m_pNPC->m_bMeshTransformed, 0);
    m_pNPC->m_pTransformMeshActor->Destroy();
    m_pNPC->m_pTransformMeshActor = nullptr;
    m_pLevel->RemoveKActor(m_pNPC);
    resources->DropAllResources();
}

// A skeletal transformation hangs each of its record's attachments with
// the record's three names in the order they are stored: model, material,
// bone.
TEST_F(NpcPawnTest, ASkeletalTurnHangsItsAttachmentsOnTheirBones) {
    std::optional<ResourceTestEnvironment> resources;
    resources.emplace(false);  // the fixture's objects stay
    resources->WritePackage(eResKind_StaticMesh, "HORN", 5000,
                            {{u"HORN01", ResourceTestRecord(u"HORN", u"HORN01", 64, u"mesh")}});
    auto* beast = new STurnData;  // the manager owns its records
    beast->wTurnID = 513;
    beast->byTurnType = 1;
    beast->wTurnKind = 5;
    auto* horn = new STurnPart;
    horn->strName[0] = KBasicString(u"HORN.HORN01");
    horn->strName[1] = KBasicString(u"HORN.BONE");
    horn->strName[2] = KBasicString(u"Bip01 Head");
    horn->fValue[2] = 4.0f;
    beast->vecPart.PushBack(horn);
    m_pTurns->m_mapTurn.InsertUnique(513, beast);
    SStateData* grow = State(43, 0, {});
    grow->wTurnID = 513;
    Add(grow);
    m_pLevel->AddKActor(m_pNPC);  // spawned into the level
    const int32_t before = m_pNPC->m_vecpStaticMeshAttachment.Count();
    ASSERT_EQ(State42(0, 0, 0, 43, 10), 0);
    ASSERT_EQ(m_pNPC->m_vecpStaticMeshAttachment.Count(), before + 1);
    const SStaticMeshAttachment* hung = m_pNPC->m_vecpStaticMeshAttachment[before];
    EXPECT_EQ(hung->m_strAttachBoneName, KBasicString(u"Bip01 Head"));
    EXPECT_FLOAT_EQ(hung->m_vPosOffset.z, 4.0f);
    EXPECT_EQ(hung->m_bTurnedForm, 1);
    auto* mesh = dynamic_cast<KStaticMeshActor*>(hung->m_pMeshActor);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GE(mesh->m_vecpMeshMaterialProp.Count(), 1);
    ASSERT_NE(mesh->m_vecpMeshMaterialProp[0], nullptr);
    EXPECT_EQ(mesh->m_vecpMeshMaterialProp[0]->GetFullName(), KBasicString(u"HORN.BONE"));
    ASSERT_EQ(State42(1, 2, 0, 0, 0), 0);
    m_pLevel->RemoveKActor(m_pNPC);
    resources->DropAllResources();
}

// A state whose transformation the turn table lacks has no equipment
// group: 0, with its debug line while debug output is on.
TEST_F(NpcPawnTest, AnUnknownTransformationHasNoEquipmentGroup) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    SStateData* unknown = State(70, 0, {});
    unknown->wTurnID = 999;
    Add(unknown);
    EXPECT_EQ(m_pNPC->GetTurnEquipGroupByState(unknown), 0);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"(DEBUG)KPawnBase::GetTurnEquipGroupByState() NotFound"}));
    EXPECT_EQ(m_pNPC->GetTurnEquipGroupByState(nullptr), 0);
    EXPECT_TRUE(chat.Take().empty()) << "no state: no line";
}

// The hit frames of an NPC's attack on the main player: the hit flashes
// the target, the number and the message name the NPC (57201 with the
// value, 57204 for a block, none for kinds that show no message), a target
// that blocks turns the hit into a block, kind 1 shows no number or message;
// a hit of the main player's own NPC on another pawn shows the number only.
TEST_F(NpcPawnTest, HitFramesFlashNumberAndNameTheHit) {
    m_pWeapons->m_arrpWeaponAttr[63000]->strHitEmitter1 = KBasicString(u"FFX001.013");
    m_pWeapons->m_arrpWeaponAttr[63000]->strBoneName = KBasicString(u"NONE");
    auto* main = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(main, nullptr);
    main->m_nObjectID = 0x700;
    main->m_pLevel = m_pLevel;
    main->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();  // shown: numbers appear over it
    ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, main);
    m_pNPC->SetMotionFocusPawn(main);
    struct Case {
        uint8_t kind, result;
        int32_t value;
        int32_t block;
        uint32_t message;
        int32_t number;
        bool flash;
    } const cases[] = {
        {0, 0, 25, 0, 57201, 25, true},  {0, 1, 40, 0, 57202, 40, true},  {0, 4, 0, 0, 57203, 0, false},
        {0, 0, 25, 1, 57204, 0, false},  // the target blocks: a block
        {0, 2, 0, 0, 0, 0, false},       {1, 0, 30, 0, 0, -1, true},      // kind 1: the flash alone
    };
    for (const Case& c : cases) {
        main->m_bHitFlash = 0;
        main->m_bHitBlock = c.block;
        main->m_nLastDamageShown = -1;
        m_pNPC->m_nLastHitMessage = 0;
        m_pNPC->m_byHitResult = c.result;
        m_pNPC->m_nHitValue = c.value;
        m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), c.kind, 0);
        EXPECT_EQ(m_pNPC->m_nLastHitMessage, c.message) << int(c.kind) << "/" << int(c.result);
        EXPECT_EQ(main->m_nLastDamageShown, c.number) << int(c.kind) << "/" << int(c.result);
        EXPECT_EQ(main->m_bHitFlash != 0, c.flash) << int(c.kind) << "/" << int(c.result);
    }
    main->m_bHitBlock = 0;

    // The main player's own NPC hits another pawn: the number, no message.
    KNPCBase* other = Make(kMonster, 0x701);
    other->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pNPC->m_qwOwnerID = 0x700;
    m_pNPC->SetMotionFocusPawn(other);
    m_pNPC->m_byHitResult = 0;
    m_pNPC->m_nHitValue = 12;
    m_pNPC->m_nLastHitMessage = 0;
    m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_EQ(other->m_nLastDamageShown, 12);
    EXPECT_EQ(m_pNPC->m_nLastHitMessage, 0u);
    EXPECT_NE(other->m_bHitFlash, 0);
    m_pNPC->m_qwOwnerID = 0;
    m_pNPC->SetMotionFocusPawn(nullptr);
    main->m_pLevel = nullptr;
    main->Destroy();
}

}  // namespace

namespace {

KSkillEmitter_TrackBall* NewNpcTrackBall() {
    return static_cast<KSkillEmitter_TrackBall*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitter_TrackBall)));
}

// A hit frame while a skill slot is current goes to that slot: its emitter
// takes the hit step; the emitters that hand results over themselves
// (launch kinds 1, 4, 5) end it there, the others show the pending results
// (and a transfer skill's transfer). No weapon hit, number or line then.
TEST_F(NpcPawnTest, AHitFrameOfASkillGoesToTheCurrentSkillSlot) {
    KNPCBase* target = Make(kMonster, 0x801);
    m_pNPC->SetMotionFocusPawn(target);
    const struct {
        uint8_t launch, skillKind;
        int32_t pending;
        int32_t shown, transferred;
    } cases[] = {
        {1, 0, 1, 0, 0}, {4, 0, 1, 0, 0}, {5, 0, 1, 0, 0}, {2, 0, 1, 1, 0},
        {6, 11, 1, 1, 1}, {2, 0, 0, 0, 0},  // nothing pending: nothing shown
    };
    SSkillAttr skill;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.launch));
        skill.byLaunchKind = c.launch;
        skill.bySkillKind = c.skillKind;
        KSkillEmitter_TrackBall* emitter = NewNpcTrackBall();
        SSkillSlot& slot = *m_pNPC->GetSkillEffect(2);
        slot.bActive = 1;
        slot.pSkill = &skill;
        slot.pEmitter = emitter;
        slot.bResultPending = c.pending;
        slot.vecTarget.PushBackEmpty();
        m_pNPC->m_byCurSkillEffect = 2;
        m_pNPC->m_nSkillResultsApplied = 0;
        m_pNPC->m_nSkillResultsTransferred = 0;
        m_pNPC->m_byHitResult = 0;
        m_pNPC->m_nHitValue = 10;
        target->m_bHitFlash = 0;
        target->m_bInjureRecoil = 0;
        m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
        EXPECT_EQ(emitter->m_bLaunched, 1) << "the emitter took the hit step";
        EXPECT_EQ(m_pNPC->m_nSkillResultsApplied, c.shown);
        EXPECT_EQ(m_pNPC->m_nSkillResultsTransferred, c.transferred);
        EXPECT_EQ(target->m_bHitFlash, 0) << "no weapon hit on the target";
        m_pNPC->SkillDirectFinish(2);
        EXPECT_TRUE(emitter->IsDestroyed());
    }
    m_pNPC->SetMotionFocusPawn(nullptr);
}

// A normal hit makes the target react (injure recoil and hit flash), NPC or
// player alike; a miss does not.
TEST_F(NpcPawnTest, ANormalHitMakesTheTargetReact) {
    KNPCBase* npc = Make(kMonster, 0x802);
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->m_nObjectID = 0x803;
    for (KPawnBase* target : {static_cast<KPawnBase*>(npc), static_cast<KPawnBase*>(player)}) {
        for (uint8_t result : {uint8_t(0), uint8_t(1), uint8_t(4)}) {
            target->m_bHitFlash = 0;
            target->m_bInjureRecoil = 0;
            m_pNPC->SetMotionFocusPawn(target);
            m_pNPC->m_byHitResult = result;
            m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), 1, 0);
            const bool reacts = result != 4;
            EXPECT_EQ(target->m_bHitFlash != 0, reacts) << int(result);
            EXPECT_EQ(target->m_bInjureRecoil != 0, reacts) << int(result);
        }
    }
    m_pNPC->SetMotionFocusPawn(nullptr);
    player->Destroy();
}

// An NPC whose record names an on-hit skill launches a track ball of it from
// slot 0 at the target with each hit: a running use of slot 0 ends first;
// the ball's end hands the result over and frees the slot. A skill the
// table lacks, or one with too few parameters, launches nothing (logged).
TEST_F(NpcPawnTest, AHitLaunchesTheOnHitSkillAtTheTarget) {
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto* ball = new SSkillAttr;  // the manager owns its records
    ball->wSkillID = 900;
    ball->byLaunchKind = 1;
    for (int32_t p : {0, 120, 1, 0, 0}) ball->vecParam.PushBack(p);
    skills->m_mapSkill.InsertUnique((uint32_t(900) << 4) | 1, ball);
    auto* thin = new SSkillAttr;
    thin->wSkillID = 901;
    thin->vecParam.PushBack(1);
    skills->m_mapSkill.InsertUnique((uint32_t(901) << 4) | 1, thin);

    KNPCBase* target = Make(kMonster, 0x804);
    target->m_Pos = KVector3{10.0f, 5.0f, 2.0f};
    target->m_OBB.m_vExtent.z = 8.0f;
    m_pNPC->SetMotionFocusPawn(target);
    m_pNPC->m_pNPCData->m_wOnHitSkillID = 900;
    KSkillEmitter_TrackBall* running = NewNpcTrackBall();
    m_pNPC->GetSkillEffect(0)->bActive = 1;
    m_pNPC->GetSkillEffect(0)->pEmitter = running;
    m_pNPC->m_byHitResult = 0;
    m_pNPC->m_nHitValue = 10;
    m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_TRUE(running->IsDestroyed()) << "the running use of slot 0 ended first";
    SSkillSlot& slot = *m_pNPC->GetSkillEffect(0);
    auto* emitter = dynamic_cast<KSkillEmitter_TrackBall*>(slot.pEmitter);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->m_pCaster, m_pNPC);
    EXPECT_EQ(emitter->m_nTargetID, 0x804u);
    EXPECT_EQ(emitter->m_vTargetPos, (KVector3{10.0f, 5.0f, 18.0f})) << "raised by the target's height";
    EXPECT_EQ(emitter->m_wSpeed, 120);
    EXPECT_EQ(emitter->m_bLaunched, 1);
    EXPECT_EQ(slot.pSkill, ball);
    EXPECT_EQ(slot.bActive, 1);
    EXPECT_EQ(slot.bResultPending, 1);
    ASSERT_EQ(slot.vecTarget.Num(), 1);
    EXPECT_EQ(slot.vecTarget[0].byHitKind, 0x12);
    EXPECT_EQ(m_pNPC->m_byCurSkillEffect, 0);
    EXPECT_NE(target->m_bHitFlash, 0) << "the weapon hit happened too";
    // The ball's end: the result is handed over and the slot is free.
    m_pNPC->m_nSkillResultsApplied = 0;
    m_pNPC->SkillTick(0.05);
    EXPECT_EQ(m_pNPC->m_nSkillResultsApplied, 1);
    EXPECT_TRUE(emitter->IsDestroyed());
    EXPECT_EQ(slot.pEmitter, nullptr);
    EXPECT_EQ(slot.bActive, 0);
    EXPECT_EQ(m_pNPC->m_byCurSkillEffect, 255);
    // The next hit is a weapon hit again, with a new ball.
    target->m_bHitFlash = 0;
    m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_NE(target->m_bHitFlash, 0);
    EXPECT_NE(m_pNPC->GetSkillEffect(0)->pEmitter, nullptr);
    m_pNPC->SkillDirectFinish(0);

    const struct {
        uint16_t skill;
        const char16_t* line;
    } refused[] = {{902, u"on-hit skill 902"}, {901, u"SKILLTYPE_TRACKBALL param size < 5"}};
    for (const auto& c : refused) {
        KLogCapture log;
        m_pNPC->m_pNPCData->m_wOnHitSkillID = c.skill;
        m_pNPC->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_EQ(m_pNPC->GetSkillEffect(0)->pEmitter, nullptr);
        EXPECT_EQ(m_pNPC->GetSkillEffect(0)->bActive, 0);
        EXPECT_EQ(m_pNPC->m_byCurSkillEffect, 255);
    }
    m_pNPC->m_pNPCData->m_wOnHitSkillID = 0;
    m_pNPC->SetMotionFocusPawn(nullptr);
}

}  // namespace

namespace {

// A player turned by a server state (42/4 of a state with a turn) takes the
// turn's model: the pawn's one turn record names it (for the player's race
// and sex), the skeleton is the turn's and the box the turn's; the state's
// end gives the player its own skeleton and box back. The dress-up after it
// still reads the same record.
TEST_F(NpcPawnTest, AServerStatesTurnChangesAPlayersModelAndRestoresIt) {
    auto* wolf = new STurnData;  // the manager owns its records
    wolf->wTurnID = 530;
    wolf->byTurnType = 1;
    wolf->wTurnKind = 4;
    wolf->wCol11 = 300;  // height 15 units
    wolf->wCol12 = 500;  // half width 25
    wolf->wCol13 = 700;  // half depth 35
    wolf->wRaceSexTurnID[1][1] = 531;  // race 1, sex 1 has its own form
    wolf->byItemGroup = 1;  // the wolf is the transformation of equipment group 1
    m_pTurns->m_mapTurn.InsertUnique(530, wolf);
    auto* wolfOther = new STurnData;
    wolfOther->wTurnID = 531;
    wolfOther->byTurnType = 1;
    wolfOther->wTurnKind = 4;
    wolfOther->wCol11 = 300;
    wolfOther->wCol12 = 500;
    wolfOther->wCol13 = 700;
    wolfOther->byItemGroup = 0;  // a fitting-room form (255 would be none)
    m_pTurns->m_mapTurn.InsertUnique(531, wolfOther);
    m_pTurns->m_mapTurnResource.InsertUnique(531, new STurnResource);
    SStateData* howl = State(42, 0, {});
    howl->wTurnID = 530;
    Add(howl);

    auto* player = new KPlayerBase;
    player->m_bDestroyed = 0;
    player->SetupProperties();
    player->InitProperties();
    auto* controller = new KPlayerController;
    controller->SetPawn(player);
    player->SetController(controller);
    controller->Init();
    player->m_pLevel = m_pLevel;
    player->m_nObjectID = 0x900;
    player->SetCharacterType(3);  // race 1, sex 1
    Bridge().BindKActor(0x900u, 0u, player);
    m_pLevel->AddKActor(player);  // as a spawned player is
    ASSERT_EQ(player->GetRace(), 1);
    ASSERT_EQ(player->GetGender(), 1);
    const KVector3 own = player->m_OBB.m_vExtent;
    ASSERT_EQ(player->m_bOwnSkeleton, 1);
    // The local player, with the glow of its armour.
    player->m_bMainPlayer = 1;
    ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, player);
    auto* glow = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(glow, nullptr);
    player->ItemState().m_apDefenseItemEmitter[0] = glow;
    Sent().Clear();

    ASSERT_EQ(State42(0, 0, 0, 42, 10, {}, 0, 0, player), 0);
    EXPECT_EQ(player->ItemState().m_apDefenseItemEmitter[0], nullptr) << "no armour glow on the wolf";
    if (!glow->IsDestroyed()) glow->Destroy();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 29, {2, 1, 0, 0}}}))
        << "the first transformation of a group asks the server to assign group 1 (+1)";
    Sent().Clear();
    EXPECT_EQ(player->m_pNowTurnAttr, wolfOther) << "the record of the player's race and sex";
    EXPECT_EQ(player->IsTurnModel(), 1);
    EXPECT_EQ(player->m_bOwnSkeleton, 0) << "the turn's skeleton is worn";
    EXPECT_FLOAT_EQ(player->m_OBB.m_vExtent.x, 35.0f);
    EXPECT_FLOAT_EQ(player->m_OBB.m_vExtent.y, 25.0f);

    ASSERT_EQ(State42(1, 2, 0, 0, 0, {}, 0, 0, player), 0);
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 17, {0x00, 0x09, 0, 0, 0, 0, 0, 0}}}))
        << "the player shows its equipment again: the hidden pieces of 0x900 are asked for";
    EXPECT_EQ(player->m_pNowTurnAttr, nullptr);
    EXPECT_EQ(player->IsTurnModel(), 0);
    EXPECT_EQ(player->m_bOwnSkeleton, 1) << "the player's own skeleton again";
    EXPECT_NE(player->m_OBB.m_vExtent, (KVector3{35.0f, 25.0f, 7.5f}));

    // The fitting room's dress-up of a transformation item (class 209 or
    // 210, function kind 1) reaches the same record through the item's
    // skill (arguments id and level) and that skill's first state; an item,
    // skill or state short of the chain changes nothing.
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(3000);
    auto turnItem = [&](uint32_t id, uint16_t cls, uint8_t function, int32_t skillId) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->byFunction = function;
        attr->pnArgument = {skillId, 1};
        attr->nArgumentCount = 2;
        items->m_arrpItemAttr[id] = std::move(attr);
    };
    turnItem(2090, 209, 1, 77);
    turnItem(2091, 210, 1, 77);
    turnItem(2092, 100, 1, 77);  // not a transformation item
    turnItem(2093, 209, 2, 77);  // another function kind
    turnItem(2094, 209, 1, 78);  // a skill the table lacks
    turnItem(2095, 209, 1, 79);  // a skill that gives no state
    turnItem(2096, 209, 1, 80);  // a skill whose state the table lacks
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto skill = [&](uint16_t id, std::vector<uint16_t> states) {
        auto* record = new SSkillAttr;
        record->wSkillID = id;
        record->byLev = 1;
        for (uint16_t s : states) record->vecGiveState.PushBack(s);
        skills->m_mapSkill.InsertUniqueResize(record->GetKey(), record);
    };
    skill(77, {42, 43});
    skill(79, {});
    skill(80, {999});
    for (uint32_t refused : {2092u, 2093u, 2094u, 2095u, 2096u, 530u, 2999u}) {
        EXPECT_EQ(player->DressUpTurnEquipment(refused), 0) << refused;
        EXPECT_EQ(player->m_pNowTurnAttr, nullptr) << refused;
    }
    EXPECT_EQ(player->DressUpTurnEquipment(2091), 1);
    EXPECT_EQ(player->m_pNowTurnAttr, wolfOther);
    player->UnDressUpTurnEquipment();
    EXPECT_EQ(player->DressUpTurnEquipment(2090), 1);
    EXPECT_EQ(player->m_pNowTurnAttr, wolfOther);
    EXPECT_EQ(player->m_bOwnSkeleton, 0);
    player->UnDressUpTurnEquipment();
    EXPECT_EQ(player->m_pNowTurnAttr, nullptr);
    EXPECT_EQ(player->m_bOwnSkeleton, 1);
    (void)own;

    Bridge().UnBind(0x900u, 0u);
    m_pLevel->RemoveKActor(player);
    player->m_pLevel = nullptr;
    player->Destroy();
    delete player;
}

}  // namespace
