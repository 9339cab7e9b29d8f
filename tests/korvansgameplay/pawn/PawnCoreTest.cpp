// The pawn core: the controller's queue and chase record, the pawn states,
// the server's move and attack records, motion numbers and the fade.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "actors/ActorManager.h"
#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LevelTestSupport.h"
#include "MaterialTestSupport.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "ParticleTestSupport.h"
#include "bridge/GameClientBridge.h"
#include "character/CharacterMotionManager.h"
#include "character/HeadInfo.h"
#include "files/EngineManagers.h"
#include "engine/KGamePlayEngine.h"
#include "items/WeaponManager.h"
#include "pawn/ControllerCmd.h"
#include "pawn/FightMessages.h"
#include "pawn/KAIController.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "input/InputManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PawnDataChangeManager.h"
#include "pawn/KPet.h"
#include "pets/PlayerPetState.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"
#include "team/TeamSignManager.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "world/NPCManager.h"

namespace {

// An NPC whose skeleton is not loaded: the motions it is asked to play are
// recorded, and a test ends the running one.
class PawnCoreNPC : public KNPCBase {
public:
    int SetPlayMotion(int32_t endEvent, const KBasicString& name, double trackTime, uint8_t blend,
                      float blendTime) override {
        (void)blend;
        (void)blendTime;
        played.push_back(endEvent);
        playTimes.push_back(trackTime);
        m_strPlayMotion = name;
        m_nPlayMotionEndEvent = endEvent;
        m_nMotionState = 2;
        return 0;
    }
    int GetMotionDefaultTrackTime(int32_t motion, double& seconds) override {
        if (!FindMotionEntry(motion)) return 0;
        seconds = 1.5;
        return 1;
    }
    void EndMotion() {
        m_nMotionState = 0;
        PlayMotionEndingFun(m_nPlayMotionEndEvent, m_strPlayMotion);
    }
    int32_t LastMotion() const { return played.empty() ? -1 : played.back(); }
    std::vector<int32_t> played;
    std::vector<double> playTimes;
};

SCHARACTER_MOTION* Entry(int32_t key, const char16_t* name) {
    auto* m = new SCHARACTER_MOTION;
    m->nMotionKey = key;
    m->strAnimName = KBasicString(name);
    return m;
}

// Type 0's motions as the sample table has them: basic 0, 4, 5, 9, 24, 30;
// weapon set 0 indices 0-11 in the first list, 0-3 in the second.
SCHARACTERTYPE_MOTION_ATTR* MakeMotionTable() {
    auto* attr = new SCHARACTERTYPE_MOTION_ATTR;
    attr->vecCommon.Resize(31);
    for (int32_t n : {0, 4, 5, 9, 24, 30}) {
        std::u16string name = u"B" + std::u16string(1, char16_t(u'0' + n / 10)) + char16_t(u'0' + n % 10);
        attr->vecCommon[n] = Entry(n, name.c_str());
    }
    auto* set = new SCHARACTER_MOTIONTYPE_ATTR;
    for (int32_t i = 0; i < 12; ++i) set->vecMotion.PushBack(Entry(100 + i, u"W1"));
    for (int32_t i = 0; i < 4; ++i) set->vecMotionHigh.PushBack(Entry(140 + i, u"W2"));
    attr->vecWeaponGroup.PushBack(set);
    return attr;
}

// A command that records the controller's calls on it.
class RecordingCmd : public ControllerCmdBase {
public:
    RecordingCmd(KOrvansController* c, std::vector<std::string>& log, std::string name, uint8_t flags, int execute,
                 uint64_t target = 0)
        : ControllerCmdBase(c), m_Log(log), m_Name(std::move(name)), m_Flags(flags), m_Execute(execute),
          m_Target(target) {}
    ~RecordingCmd() override { m_Log.push_back(m_Name + ".delete"); }
    uint8_t Init() override { return m_Flags; }
    int Execute() override {
        m_Log.push_back(m_Name + ".Execute");
        return m_Execute;
    }
    void Interrupt() override { m_Log.push_back(m_Name + ".Interrupt"); }
    void Exit() override { m_Log.push_back(m_Name + ".Exit"); }
    int IsTargetPawn(KPawnBase* pawn) override { return pawn && m_Target == pawn->GetObjectID() ? 1 : 0; }
    std::vector<std::string>& m_Log;
    std::string m_Name;
    uint8_t m_Flags;
    int m_Execute;
    uint64_t m_Target;
};

class PawnCoreTest : public GameTestFixture {
protected:
    void SetUp() override {
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
        KOrvansController::s_pBridge = &Bridge();
        // NPC id 0's record and the default weapon effect the pawns are built from.
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        auto* record = new SNPCData;
        record->m_wSpeed1 = 40;
        record->m_wSpeed2 = 40;
        record->m_wCollision[0] = record->m_wCollision[1] = record->m_wCollision[2] = 20;
        npcs->m_vecNPCData.PushBack(record);
        CWeaponManager* weapons = Singletons().Fresh<CWeaponManager>();
        weapons->m_arrpWeaponAttr.resize(70000);
        weapons->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
        m_pTable = MakeMotionTable();
        m_pNPC = MakeNPC(1001, KVector3{0.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        for (PawnCoreNPC* npc : m_vecNPC) {
            Bridge().UnBind(static_cast<uint32_t>(npc->m_nObjectID), 0);
            npc->m_pLevel = nullptr;
            delete npc;
        }
        delete m_pTable;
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
    PawnCoreNPC* MakeNPC(int64_t id, const KVector3& at) {
        auto* npc = new PawnCoreNPC;
        npc->m_pLevel = m_pLevel;
        npc->m_Pos = at;
        npc->m_nObjectID = id;
        npc->m_fMoveSpeed = 40.0f;
        npc->m_fAtkInterval = 1.2f;
        npc->m_wAtkRange = 30;
        npc->m_bDestroyed = 0;  // live, as CreateObject leaves it
        npc->m_pMotionAttr = m_pTable;
        npc->m_nNPCID = 0;  // the fixture's one record
        npc->InitProperties();
        Bridge().BindKActor(static_cast<uint32_t>(id), 0, npc);
        m_vecNPC.push_back(npc);
        return npc;
    }
    // A live pet of the fixture's one record, bound to the bridge; the
    // caller unbinds and deletes it.
    KPet* MakePet(int64_t id, uint16_t atkRange = 0) {
        auto* pet = new KPet;
        pet->m_pLevel = m_pLevel;
        pet->m_nObjectID = id;
        pet->m_bDestroyed = 0;
        pet->m_pMotionAttr = m_pTable;
        pet->m_nNPCID = 0;
        if (atkRange) pet->m_wAtkRange = atkRange;
        pet->InitProperties();
        Bridge().BindKActor(static_cast<uint32_t>(id), 0, pet);
        return pet;
    }
    KAIController& AI(PawnCoreNPC* npc = nullptr) {
        return *static_cast<KAIController*>((npc ? npc : m_pNPC)->GetController());
    }
    // The next draws of CProbabilityManager::GetRandomNumber, in order.
    void QueueDraws(std::initializer_list<int32_t> draws) {
        CProbabilityManager* p = CProbabilityManager::Instance();
        int32_t at = p->m_nNumberCursor;
        for (int32_t d : draws) {
            if (++at >= CProbabilityManager::kNumberCount) at = 0;
            p->m_vecNumbers[at] = d;
        }
    }
    // A 35/1 record behind the object id; positions in world units.
    static std::vector<uint8_t> MoveRecord(uint8_t kind, uint8_t idle, uint8_t range, float curX, float curY,
                                           float dstX, float dstY) {
        CMessageWriter w;
        w.WriteU8(kind);
        w.WriteU8(0);
        w.WriteU8(idle);
        w.WriteU8(range);
        for (float v : {curX, curY, dstX, dstY}) w.WriteU16(static_cast<uint16_t>((v + 128.0f) * 8.0f));
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    static std::vector<uint8_t> StartAtkRecord(uint8_t kind, uint16_t value, float x, float y, uint64_t target) {
        CMessageWriter w;
        w.WriteU8(0);
        w.WriteU8(kind);
        w.WriteU16(value);
        w.WriteU16(static_cast<uint16_t>(x + 128.0f));
        w.WriteU16(static_cast<uint16_t>(y + 128.0f));
        w.WriteU64(target);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    int Move(PawnCoreNPC* npc, const std::vector<uint8_t>& record) {
        CMessageReader r(record.data(), record.size());
        return AI(npc).S2CSpawnMove(r);
    }
    int StartAtk(PawnCoreNPC* npc, const std::vector<uint8_t>& record) {
        CMessageReader r(record.data(), record.size());
        return AI(npc).S2CStartAtk(r);
    }
    void TickAll(int frames, double dt) {
        for (int i = 0; i < frames; ++i) AI().Tick(dt);
    }

    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    SCHARACTERTYPE_MOTION_ATTR* m_pTable = nullptr;
    PawnCoreNPC* m_pNPC = nullptr;
    std::vector<PawnCoreNPC*> m_vecNPC;
    ScopedRandomTables m_Random{0.0f};
    TestClockScope m_Clock;
};

TEST_F(PawnCoreTest, AnNPCIdlesWith105And106AsTheDrawsSay) {
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
    // The idle-wait flag holds the long motion back until the timer passes it.
    EXPECT_EQ(m_pNPC->LastMotion(), 105);
    m_pNPC->m_bIdleWait = 0;
    struct {
        int32_t draw;
        int32_t motion;
    } const cases[] = {{7, 106}, {9, 106}, {6, 105}, {0, 105}};
    for (const auto& c : cases) {
        QueueDraws({c.draw});
        m_pNPC->EndMotion();
        EXPECT_EQ(m_pNPC->LastMotion(), c.motion) << "draw " << c.draw;
    }
    // The Idle state's timer is not counted down.
    AI().m_IdleState.m_fTimer = 3.0f;
    m_pNPC->m_nMotionState = 2;
    TickAll(10, 0.5);
    EXPECT_FLOAT_EQ(AI().m_IdleState.m_fTimer, 3.0f);
    // An NPC with the fight state set picks no idle motion.
    AI().m_bFightState = 1;
    const size_t before = m_pNPC->played.size();
    m_pNPC->m_nMotionState = 0;
    TickAll(3, 0.1);
    EXPECT_EQ(m_pNPC->played.size(), before);
}

TEST_F(PawnCoreTest, AMoveRecordWalksThePawnWithASpeedByDistance) {
    struct {
        float startX;
        float speed;
        bool placed;
    } const cases[] = {{10.0f, 1.0f, false}, {14.0f, 1.0f, false}, {15.0f, 2.0f, false},
                       {29.0f, 2.0f, false}, {30.0f, 3.0f, false}, {49.0f, 3.0f, false},
                       {50.0f, 1.0f, true},  {70.0f, 1.0f, true}};
    for (const auto& c : cases) {
        AI().ClearCmd();
        AI().SetCurrentState(ePawnState_Idle, 1, 0.0f);
        m_pNPC->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
        ASSERT_EQ(Move(m_pNPC, MoveRecord(0, 0, 2, c.startX, 0.0f, 100.0f, 20.0f)), 0);
        EXPECT_EQ(m_pNPC->m_Pos.x, c.placed ? c.startX : 0.0f) << c.startX;
        ASSERT_EQ(AI().GetCmdQueue().Count(), 1);
        auto* cmd = static_cast<UpdatePosCmd*>(AI().GetCmdQueue()[0]);
        EXPECT_EQ(cmd->GetType(), eCtrlCmd_UpdatePos);
        EXPECT_FLOAT_EQ(cmd->m_fSpeed, c.speed) << c.startX;
        EXPECT_EQ(AI().GetCurrentState(), ePawnState_UpdatePos);
        EXPECT_FLOAT_EQ(m_pNPC->m_vDestPos.x, 100.0f);
        EXPECT_FLOAT_EQ(m_pNPC->m_vDestPos.y, 20.0f);
        EXPECT_EQ(m_pNPC->LastMotion(), 109);
    }
    // A second record retargets the queued walk instead of adding one.
    ASSERT_EQ(Move(m_pNPC, MoveRecord(0, 0, 2, 70.0f, 0.0f, -50.0f, -60.0f)), 0);
    EXPECT_EQ(AI().GetCmdQueue().Count(), 1);
    EXPECT_FLOAT_EQ(m_pNPC->m_vDestPos.x, -50.0f);
    // The idle-time byte goes to the Idle state's timer.
    ASSERT_EQ(Move(m_pNPC, MoveRecord(0, 9, 2, 70.0f, 0.0f, -50.0f, -60.0f)), 0);
    EXPECT_FLOAT_EQ(AI().m_IdleState.m_fTimer, 9.0f);
}

TEST_F(PawnCoreTest, FlashRecordsJumpThenStopOrWalkOn) {
    // Kind 4: flash and stop; kind 5: flash and walk on.
    ASSERT_EQ(Move(m_pNPC, MoveRecord(4, 0, 2, 60.0f, 0.0f, 100.0f, 0.0f)), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
    EXPECT_EQ(AI().GetCmdQueue().Count(), 0);
    const KVector3 after4 = m_pNPC->m_Pos;
    ASSERT_EQ(Move(m_pNPC, MoveRecord(5, 0, 2, after4.x, after4.y, 100.0f, 0.0f)), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_UpdatePos);
    ASSERT_EQ(AI().GetCmdQueue().Count(), 1);
    EXPECT_FLOAT_EQ(static_cast<UpdatePosCmd*>(AI().GetCmdQueue()[0])->m_fSpeed, 1.0f);
    // A flash that stops gives the local player his input back; another
    // pawn's flash leaves the lock alone.
    CInputManager* input = Singletons().Fresh<CInputManager>();
    for (int32_t main : {0, 1}) {
        SCOPED_TRACE(main);
        input->LockSwitch(1);
        m_pNPC->m_bMainPlayer = main;
        ASSERT_EQ(Move(m_pNPC, MoveRecord(4, 0, 2, m_pNPC->m_Pos.x, m_pNPC->m_Pos.y, 100.0f, 0.0f)), 0);
        EXPECT_EQ(input->IsLock(), main ? 0 : 1);
    }
    m_pNPC->m_bMainPlayer = 0;
}

// 36/4 kind 36: the entry's motion plays and its standing motion becomes
// the pawn's; an entry without one keeps the pawn's standing motion.
TEST_F(PawnCoreTest, TheServersMotionKindSetsThePlayedAndTheStandingMotion) {
    m_pTable->vecCommon[9]->strSecondName = KBasicString(u"B09L");
    auto record = [](uint8_t motion) {
        std::vector<uint8_t> b(16, 0);
        b[8] = 36;
        b[9] = motion;
        return b;
    };
    m_pNPC->m_nDefaultMotionEndEvent = 0;
    std::vector<uint8_t> nine = record(9);
    CMessageReader first(nine.data(), nine.size());
    ASSERT_EQ(m_pNPC->S2CSetMotion(first), 0);
    EXPECT_EQ(m_pNPC->m_nDefaultMotionEndEvent, 9);
    std::vector<uint8_t> four = record(4);
    CMessageReader second(four.data(), four.size());
    ASSERT_EQ(m_pNPC->S2CSetMotion(second), 0);
    EXPECT_EQ(m_pNPC->m_nDefaultMotionEndEvent, 9) << "entry 4 has no standing motion";
    // From 40 on the motion is entry m - 40 of weapon group 0's motions 0 to
    // 39: 41 plays that group's entry 1; 81 names entry 41, which such a
    // list never holds, so nothing plays (not the group's motions from 40 on).
    std::vector<uint8_t> fortyOne = record(41);
    CMessageReader third(fortyOne.data(), fortyOne.size());
    ASSERT_EQ(m_pNPC->S2CSetMotion(third), 0);
    EXPECT_EQ(m_pNPC->LastMotion(), 41);
    EXPECT_EQ(m_pNPC->m_strPlayMotion.View(), u"W1");
    const size_t playedBefore = m_pNPC->played.size();
    std::vector<uint8_t> eightyOne = record(81);
    CMessageReader fourth(eightyOne.data(), eightyOne.size());
    ASSERT_EQ(m_pNPC->S2CSetMotion(fourth), 0);
    EXPECT_EQ(m_pNPC->played.size(), playedBefore) << "motion 81 has no entry";
}

TEST_F(PawnCoreTest, ArrivalReturnsTheWalkerToIdle) {
    // The walker turns toward where it walks, as a pawn turned at once
    // toward that point from the same place faces.
    PawnCoreNPC* compass = MakeNPC(2003, KVector3{0.0f, 0.0f, 0.0f});
    compass->TurnPawn(KVector3{20.0f, 0.0f, 0.0f}, 0.0);
    KRotation away = m_pNPC->m_Rot;
    away.yaw = compass->m_Rot.yaw + 20000;
    m_pNPC->SetRotation(away);
    ASSERT_EQ(Move(m_pNPC, MoveRecord(0, 0, 1, 0.0f, 0.0f, 20.0f, 0.0f)), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_UpdatePos);
    TickAll(10, 0.25);  // 40 units a second: 20 units in half a second
    EXPECT_EQ(m_pNPC->m_Rot.yaw % 65536, compass->m_Rot.yaw % 65536);
    EXPECT_NEAR(m_pNPC->m_Pos.x, 19.0f, 1.01f);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
    EXPECT_EQ(AI().GetCmdQueue().Count(), 0);
    EXPECT_EQ(m_pNPC->LastMotion(), 105);
    // A move ban holds the walker where it is.
    ASSERT_EQ(Move(m_pNPC, MoveRecord(0, 0, 1, m_pNPC->m_Pos.x, 0.0f, -20.0f, 0.0f)), 0);
    m_pNPC->m_byBanState = 0x10;
    const float x = m_pNPC->m_Pos.x;
    TickAll(5, 0.25);
    EXPECT_EQ(m_pNPC->m_Pos.x, x);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_UpdatePos);
}

TEST_F(PawnCoreTest, ShortAndOutOfMapRecordsAreDroppedAndTheStateStays) {
    KLogCapture log;
    std::vector<uint8_t> shortMove = MoveRecord(0, 0, 1, 0.0f, 0.0f, 20.0f, 0.0f);
    shortMove.pop_back();
    EXPECT_EQ(Move(m_pNPC, shortMove), -1);
    EXPECT_TRUE(log.Contains(u"KOrvansController::S2CSpawnMove")) << log.Dump();
    // The destination's x / 8 one past the terrain's width.
    CMessageWriter w;
    w.WriteU8(0);
    w.WriteU8(0);
    w.WriteU8(0);
    w.WriteU8(1);
    w.WriteU16(1024);
    w.WriteU16(1024);
    w.WriteU16(257 * 8);
    w.WriteU16(1024);
    std::vector<uint8_t> outside(w.Data(), w.Data() + w.Length());
    EXPECT_EQ(Move(m_pNPC, outside), -1);
    EXPECT_TRUE(log.Contains(u"outside the map")) << log.Dump();
    // Exactly the width is accepted.
    outside[8] = static_cast<uint8_t>((256 * 8) & 0xFF);
    outside[9] = static_cast<uint8_t>((256 * 8) >> 8);
    EXPECT_EQ(Move(m_pNPC, outside), 0);
    AI().ClearCmd();
    AI().SetCurrentState(ePawnState_Idle, 1, 0.0f);
    std::vector<uint8_t> shortAtk = StartAtkRecord(0, 0, 0.0f, 0.0f, 1001);
    shortAtk.resize(15);
    EXPECT_EQ(StartAtk(m_pNPC, shortAtk), -1);
    std::vector<uint8_t> shortStop(11, 0);
    CMessageReader stop(shortStop.data(), shortStop.size());
    EXPECT_EQ(AI().S2CStopAtk(stop), -1);
    EXPECT_TRUE(log.Contains(u"KOrvansController::S2CStartAtk")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KOrvansController::S2CStopAtk")) << log.Dump();
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
    // An unknown skill in UseSkill: a log line, nothing changes.
    std::vector<uint8_t> skill(36, 0);
    skill[14] = 0x39;
    skill[15] = 0x30;
    CMessageReader use(skill.data(), skill.size());
    EXPECT_EQ(AI().UseSkill(use), -1);
    EXPECT_TRUE(log.Contains(u"not in the skill table")) << log.Dump();
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
}

TEST_F(PawnCoreTest, StartAttackPlays100Or101OverTheIntervalAndQueuesAtMostTwo) {
    PawnCoreNPC* target = MakeNPC(2002, KVector3{10.0f, 0.0f, 0.0f});
    // An attack on a pawn nobody knows is refused: nothing queued or played.
    AI().SetCurrentState(ePawnState_Idle, 1, 0.0f);
    ASSERT_EQ(StartAtk(m_pNPC, StartAtkRecord(3, 77, 0.0f, 0.0f, 9999)), 0);
    EXPECT_EQ(AI().GetCmdQueue().Count(), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
    EXPECT_EQ(AI().m_bAttacking, 0);
    // The attacker faces its target as the blow starts.
    PawnCoreNPC* compass = MakeNPC(2003, KVector3{0.0f, 0.0f, 0.0f});
    compass->TurnPawn(target->m_Pos, 0.0);
    for (int32_t draw : {0, 1}) {
        AI().SetCurrentState(ePawnState_Idle, 1, 0.0f);
        QueueDraws({draw});
        KRotation away = m_pNPC->m_Rot;
        away.yaw = compass->m_Rot.yaw + 20000;
        m_pNPC->SetRotation(away);
        ASSERT_EQ(StartAtk(m_pNPC, StartAtkRecord(3, 77, 0.0f, 0.0f, 2002)), 0);
        EXPECT_EQ(m_pNPC->m_Rot.yaw % 65536, compass->m_Rot.yaw % 65536);
        EXPECT_EQ(AI().GetCurrentState(), ePawnState_Motion);
        EXPECT_EQ(m_pNPC->LastMotion(), draw ? 101 : 100);
        EXPECT_DOUBLE_EQ(m_pNPC->playTimes.back(), 1.2f);
        EXPECT_EQ(m_pNPC->m_byPendingAtkKind, 3);
        EXPECT_EQ(m_pNPC->m_dwPendingAtkValue, 77u);
        EXPECT_EQ(m_pNPC->GetMotionFocusPawn(), target);
        EXPECT_EQ(AI().m_bAttacking, 1);
    }
    // The motion's end reports event 1: back to Idle.
    m_pNPC->EndMotion();
    AI().Tick(0.1);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Idle);
    EXPECT_EQ(AI().m_bAttacking, 0);
    // The first record places the pawn at the attacker's place (90 units or
    // more away, the target out of reach) and leaves its walk queued; the
    // attacks wait behind it, two at most.
    ASSERT_EQ(Move(m_pNPC, MoveRecord(0, 0, 1, 0.0f, 0.0f, -100.0f, 0.0f)), 0);
    target->m_Pos = KVector3{-100.0f, 50.0f, 0.0f};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(StartAtk(m_pNPC, StartAtkRecord(0, 0, 95.0f, 0.0f, 2002)), 0);
    const auto& q = AI().GetCmdQueue();
    ASSERT_EQ(q.Count(), 3);
    EXPECT_EQ(q[0]->GetType(), eCtrlCmd_UpdatePos);
    EXPECT_EQ(q[1]->GetType(), eCtrlCmd_Motion);
    EXPECT_EQ(q[2]->GetType(), eCtrlCmd_Motion);
    EXPECT_FLOAT_EQ(m_pNPC->m_Pos.x, 95.0f);
}

TEST_F(PawnCoreTest, AMotionCommandsInitHandsBackTheTargetItTestedAndNothingElse) {
    PawnCoreNPC* target = MakeNPC(2002, KVector3{10.0f, 0.0f, 0.0f});
    struct {
        int32_t type;
        uint64_t id;
        int32_t done;
        uint8_t flags;
        bool found;
    } const cases[] = {
        {MotionCmd::kAttack, 2002, 0, KOrvansController::kQueueAppend, true},
        {MotionCmd::kAttack, 9999, 0, KOrvansController::kQueueRefuse, false},
        {MotionCmd::kAttack, 2002, 1, KOrvansController::kQueueRefuse, false},
        {MotionCmd::kSkillMotion, 2002, 0, KOrvansController::kQueueAppend, false},
        {MotionCmd::kHeldSkillMotion, 2002, 0, KOrvansController::kQueueEndAll, false},
    };
    for (const auto& c : cases) {
        MotionCmd cmd(&AI(), c.type);
        cmd.m_TargetID = c.id;
        cmd.m_bDone = c.done;
        KPawnBase* found = m_pNPC;  // overwritten whatever Init answers
        EXPECT_EQ(cmd.Init(found), c.flags) << c.type << " " << c.id << " " << c.done;
        EXPECT_EQ(found, c.found ? target : nullptr) << c.type << " " << c.id << " " << c.done;
        EXPECT_EQ(cmd.Init(), c.flags) << c.type << " " << c.id << " " << c.done;
    }
}

TEST_F(PawnCoreTest, DeadPlays4Or5AndTheEndHoldsTheLastFrame) {
    struct {
        int32_t draw;
        int32_t motion;
    } const cases[] = {{1, 4}, {0, 5}};
    for (const auto& c : cases) {
        QueueDraws({c.draw});
        AI().SetCurrentState(ePawnState_Dead, 1, 0.0f);
        EXPECT_EQ(m_pNPC->LastMotion(), c.motion);
        EXPECT_EQ(m_pNPC->GetHP(), 0);
    }
    m_pNPC->EndMotion();
    EXPECT_EQ(m_pNPC->m_bMotionHold, 1);
    EXPECT_EQ(m_pNPC->m_bEmitterStateLocked, 1);
    EXPECT_FLOAT_EQ(AI().m_DeadState.m_fTimer, 0.5f);
    EXPECT_EQ(m_pNPC->PossessResource(), 0);
}

TEST_F(PawnCoreTest, ADeadNPCStaysGoneAfterItsFadeUntilTheServerSpawnsItAgain) {
    // The scene's walk asks every near actor for its resources each frame:
    // a living NPC whose body was let go comes back.
    m_pNPC->m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
    m_pNPC->QueryResource();
    EXPECT_EQ(m_pNPC->m_pResourceState, CSkelMeshActorStateQueryResource::Instance());

    // The server's death (36/4 type 14) and the end of the death motion,
    // which lets the body fade out.
    std::vector<uint8_t> death(16, 0);
    std::memcpy(death.data(), &m_pNPC->m_nObjectID, 4);
    death[8] = 14;
    CMessageReader reader(death.data(), death.size());
    QueueDraws({1});
    ASSERT_EQ(m_pNPC->UpdatePawnInfo(reader), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Dead);
    m_pNPC->EndMotion();
    m_pNPC->m_pResourceState = CSkelMeshActorStateLoseResource::Instance();  // where the fade-out ends
    // Six seconds of frames at 30 a second, the walk asking each frame: no
    // body comes back (it stood up again at 3 s with its name plate).
    for (int frame = 0; frame < 180; ++frame) {
        m_pNPC->Tick(1.0 / 30.0);
        m_pNPC->QueryResource();
        ASSERT_EQ(m_pNPC->m_pResourceState, CSkelMeshActorStateLoseResource::Instance()) << "frame " << frame;
    }
    EXPECT_EQ(m_pNPC->PossessResource(), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Dead);
}

TEST_F(PawnCoreTest, ADeathReleasesEveryPawnThatPointsAtTheDeadOne) {
    CPawnDataChangeManager* observers = Singletons().Fresh<CPawnDataChangeManager>();
    ASSERT_EQ(observers->Init(), 0);
    PawnCoreNPC* dying = m_pNPC;
    dying->m_strNickName = u"Wolf";
    dying->m_Pos = KVector3{12.0f, -7.0f, 3.0f};
    PawnCoreNPC* hunter = MakeNPC(2002, KVector3{40.0f, 0.0f, 0.0f});
    PawnCoreNPC* bystander = MakeNPC(3003, KVector3{80.0f, 0.0f, 0.0f});
    // The hunter fights the dying pawn and aims its motion at it; setting
    // the same enemy twice registers the pair once.
    EXPECT_EQ(hunter->SetEnemyPawn(dying), 0);
    EXPECT_EQ(hunter->SetEnemyPawn(dying), 0);
    hunter->SetMotionFocusPawn(dying);
    EXPECT_EQ(observers->GetSubject(0)->Observers(dying), (std::vector<KActor*>{hunter}));
    EXPECT_EQ(observers->GetSubject(0)->Observers(hunter), (std::vector<KActor*>{dying}));
    // Its own enemy: no registration with itself.
    EXPECT_EQ(bystander->SetEnemyPawn(bystander), 0);
    EXPECT_TRUE(observers->GetSubject(0)->Observers(bystander).empty());
    EXPECT_EQ(bystander->SetEnemyPawn(hunter), 0);
    std::vector<std::string> log;
    KAIController& c = AI(hunter);
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "other", 1, 1));
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "at", 1, 1, 1001));
    log.clear();

    QueueDraws({1});
    AI().SetCurrentState(ePawnState_Dead, 1, 0.0f);

    EXPECT_EQ(hunter->GetEnemyPawn(), nullptr);
    EXPECT_EQ(hunter->m_qwEnemyID, 0u);
    EXPECT_EQ(hunter->GetMotionFocusPawn(), nullptr);
    EXPECT_EQ(hunter->m_qwMotionFocusID, 0u);
    // The hits still to land find the place and the name of the dead focus.
    EXPECT_FLOAT_EQ(hunter->m_vDeadFocusPos.x, 12.0f);
    EXPECT_FLOAT_EQ(hunter->m_vDeadFocusPos.y, -7.0f);
    EXPECT_FLOAT_EQ(hunter->m_vDeadFocusPos.z, 3.0f);
    EXPECT_EQ(hunter->m_strDeadFocusName.View(), u"Wolf");
    EXPECT_EQ(log, (std::vector<std::string>{"at.Interrupt", "at.Exit", "at.delete"}));
    ASSERT_EQ(c.GetCmdQueue().Count(), 1);
    EXPECT_EQ(static_cast<RecordingCmd*>(c.GetCmdQueue()[0])->m_Name, "other");
    // Neither watches the other any more; the bystander's fight goes on.
    EXPECT_TRUE(observers->GetSubject(0)->Observers(dying).empty());
    EXPECT_EQ(observers->GetSubject(0)->Observers(hunter), (std::vector<KActor*>{bystander}));
    EXPECT_EQ(bystander->GetEnemyPawn(), hunter);
    c.ClearCmd();
    log.clear();
}

TEST_F(PawnCoreTest, TheQueueFollowsItsFlags) {
    std::vector<std::string> log;
    KAIController& c = AI();
    // Refused: deleted without Exit.
    EXPECT_EQ(c.InsertCtrlCmd(new RecordingCmd(&c, log, "a", 0, 1)), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.delete"}));
    log.clear();
    // Empty queue and Execute 0: Exit and delete, result 0.
    EXPECT_EQ(c.InsertCtrlCmd(new RecordingCmd(&c, log, "b", 1, 0)), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Execute", "b.Exit", "b.delete"}));
    EXPECT_EQ(c.GetCmdQueue().Count(), 0);
    log.clear();
    // Appended behind the running one, whatever the low bits.
    for (uint8_t flags : {1, 2, 3, 0x10, 0x40}) {
        EXPECT_EQ(c.InsertCtrlCmd(new RecordingCmd(&c, log, "q" + std::to_string(flags), flags, 1)), 0);
    }
    EXPECT_EQ(c.GetCmdQueue().Count(), 5);
    EXPECT_EQ(c.GetCurCmd(), c.GetCmdQueue()[0]);
    log.clear();
    // Bit 0x20 ends every queued command, oldest first, before its Execute.
    EXPECT_EQ(c.InsertCtrlCmd(new RecordingCmd(&c, log, "n", 0x21, 1)), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"q1.Interrupt", "q1.Exit", "q1.delete", "q2.Interrupt", "q2.Exit",
                                             "q2.delete", "q3.Interrupt", "q3.Exit", "q3.delete", "q16.Interrupt",
                                             "q16.Exit", "q16.delete", "q64.Interrupt", "q64.Exit", "q64.delete",
                                             "n.Execute"}));
    ASSERT_EQ(c.GetCmdQueue().Count(), 1);
    log.clear();
    // ClearCmd: deletion only.
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "m", 1, 1));
    log.clear();
    c.ClearCmd();
    EXPECT_EQ(log, (std::vector<std::string>{"n.delete", "m.delete"}));
    EXPECT_EQ(c.GetCurCmd(), nullptr);
}

TEST_F(PawnCoreTest, ClearTargetCmdKeepsTheOthersInOrder) {
    PawnCoreNPC* target = MakeNPC(3003, KVector3{10.0f, 0.0f, 0.0f});
    std::vector<std::string> log;
    KAIController& c = AI();
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "a", 1, 1));
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "t1", 1, 1, 3003));
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "t2", 1, 1, 3003));
    c.InsertCtrlCmd(new RecordingCmd(&c, log, "b", 1, 1));
    log.clear();
    c.ClearTargetCmd(target);
    EXPECT_EQ(log, (std::vector<std::string>{"t2.Interrupt", "t2.Exit", "t2.delete", "t1.Interrupt", "t1.Exit",
                                             "t1.delete"}));
    ASSERT_EQ(c.GetCmdQueue().Count(), 2);
    EXPECT_EQ(static_cast<RecordingCmd*>(c.GetCmdQueue()[0])->m_Name, "a");
    EXPECT_EQ(static_cast<RecordingCmd*>(c.GetCmdQueue()[1])->m_Name, "b");
    log.clear();
    c.ClearCmd();
}

TEST_F(PawnCoreTest, TheChaseRecordIsStoppedOnlyByItsCommand) {
    KAIController& c = AI();
    ControllerCmdBase owner(&c), other(&c);
    c.StartChase(999999, 10, &owner);  // nobody: nothing changes
    EXPECT_EQ(c.m_bChase, 0);
    c.StartChase(1001, 12, &owner);
    EXPECT_EQ(c.m_bChase, 1);
    EXPECT_EQ(c.m_ChaseTargetID, 1001u);
    EXPECT_EQ(c.m_dwChaseRangeSq, 144u);
    c.StopChase(&other);
    EXPECT_EQ(c.m_bChase, 1);
    c.StopChase(&owner);
    EXPECT_EQ(c.m_bChase, 0);
    EXPECT_EQ(c.m_ChaseTargetID, 0u);
    EXPECT_EQ(c.m_pChaseCmd, &owner);
    c.StartChasePos(5.0f, 6.0f, 3, &other);
    EXPECT_EQ(c.m_bChase, 1);
    EXPECT_FLOAT_EQ(c.m_fChaseX, 5.0f);
    EXPECT_EQ(c.m_ChaseTargetID, 0u);
    EXPECT_EQ(c.m_dwChaseRangeSq, 9u);
    c.ClearCmd();
    EXPECT_EQ(c.m_pChaseCmd, nullptr);
    EXPECT_EQ(c.m_bChase, 1);  // the rest of the record stays
}

TEST_F(PawnCoreTest, SetCurrentStateWithAndWithoutForce) {
    KAIController& c = AI();
    const size_t before = m_pNPC->played.size();
    EXPECT_EQ(c.SetCurrentState(ePawnState_Idle, 0, 0.0f), -1);
    EXPECT_EQ(m_pNPC->played.size(), before);
    EXPECT_EQ(c.SetCurrentState(ePawnState_Idle, 1, 0.0f), 0);
    EXPECT_EQ(m_pNPC->played.size(), before + 1);
    EXPECT_EQ(c.m_byPrevState, ePawnState_Idle);
    // Ids 4 and above 5 are the Idle state.
    EXPECT_EQ(c.GetPawnState(4), &c.m_IdleState);
    EXPECT_EQ(c.GetPawnState(9), &c.m_IdleState);
    EXPECT_EQ(c.SetCurrentState(ePawnState_Sitdown, 0, 0.0f), 0);
    EXPECT_EQ(c.m_byPrevState, ePawnState_Idle);
    EXPECT_EQ(c.GetCurrentState(), ePawnState_Sitdown);
    EXPECT_EQ(m_pNPC->LastMotion(), 0);
}

// The NPC record's idle-action switch stops only the standing idle motions:
// with it off, Idle plays nothing, while Sitdown still plays motion 0.
TEST_F(PawnCoreTest, TheIdleActionSwitchStopsIdleButNotSitdown) {
    KAIController& c = AI();
    m_pNPC->m_bIdleAction = 0;
    struct Case {
        uint8_t state;
        std::vector<int32_t> played;
    } const cases[] = {{ePawnState_Idle, {}}, {ePawnState_Sitdown, {0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.state));
        const size_t before = m_pNPC->played.size();
        EXPECT_EQ(c.SetCurrentState(k.state, 1, 0.0f), 0);
        EXPECT_EQ(std::vector<int32_t>(m_pNPC->played.begin() + std::ptrdiff_t(before), m_pNPC->played.end()),
                  k.played);
    }
}

// Idle and Sitdown drop the pawn onto the ground from up to 5000 units
// above it: under (0, 0) the collision map holds 2000 over the flat
// terrain at 0, a drop from 2020 the usual 1000-unit reach would miss.
TEST_F(PawnCoreTest, IdleAndSitdownDropThePawnFromFarAboveTheGround) {
    m_pLevel->m_vecnCollisionHeight.Resize((256 / 4) * (256 / 4));
    for (int32_t& h : m_pLevel->m_vecnCollisionHeight) h = 0;
    m_pLevel->m_vecnCollisionHeight[(128 >> 2) + (128 >> 2) * (256 / 4)] = 2000;
    for (const uint8_t state : {uint8_t(ePawnState_Idle), uint8_t(ePawnState_Sitdown)}) {
        SCOPED_TRACE(int(state));
        m_pNPC->SetPosition(KVector3{0.0f, 0.0f, 2500.0f});
        ASSERT_EQ(AI().SetCurrentState(state, 1, 0.0f), 0);
        EXPECT_LT(m_pNPC->m_Pos.z, 30.0f);
        EXPECT_GE(m_pNPC->m_Pos.z, 0.0f);
    }
}

TEST_F(PawnCoreTest, MotionNumbersFindTheirLists) {
    struct {
        int32_t motion;
        bool found;
        int32_t key;
    } const cases[] = {{0, true, 0},     {4, true, 4},      {30, true, 30},   {31, false, 0},  {99, false, 0},
                       {100, true, 100}, {111, true, 111},  {112, false, 0},  {139, false, 0}, {140, true, 140},
                       {143, true, 143}, {144, false, 0},   {150, false, 0},  {-1, false, 0}};
    for (const auto& c : cases) {
        SCHARACTER_MOTION* e = m_pNPC->FindMotionEntry(c.motion);
        EXPECT_EQ(e != nullptr, c.found) << c.motion;
        if (e) EXPECT_EQ(e->nMotionKey, c.key) << c.motion;
    }
    // A number without an entry plays nothing but still sets the idle flag.
    const size_t before = m_pNPC->played.size();
    m_pNPC->SetMotion(150, 0.0, 1, 0.1f);
    EXPECT_EQ(m_pNPC->played.size(), before);
    m_pNPC->SetMotion(30, 0.0, 1, 0.1f);
    EXPECT_EQ(m_pNPC->m_bIdleMotion, 1);
    EXPECT_EQ(m_pNPC->CheckMotionExistence(77), 1);
    // A motion command with motion 2 plays 105 and records 205.
    auto* cmd = new MotionCmd(&AI(), MotionCmd::kSkillMotion);
    cmd->m_byMotion = 2;
    AI().InsertCtrlCmd(cmd);
    EXPECT_EQ(m_pNPC->LastMotion(), 105);
    EXPECT_EQ(AI().m_MotionState.m_nMotionID, 205);
    EXPECT_EQ(AI().m_MotionState.m_bHold, 1);
}

TEST_F(PawnCoreTest, ASkillMotionTurnsTheCasterToItsFocusOnlyWhenItsRecordLetsItTurn) {
    PawnCoreNPC* target = MakeNPC(2002, KVector3{10.0f, 0.0f, 0.0f});
    PawnCoreNPC* compass = MakeNPC(2003, KVector3{0.0f, 0.0f, 0.0f});
    compass->TurnPawn(target->m_Pos, 0.0);
    struct {
        int32_t canTurn;
        bool turned;
    } const cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        CNPCManager::Instance()->m_vecNPCData[0]->m_bO = c.canTurn;
        AI().SetCurrentState(ePawnState_Idle, 1, 0.0f);
        KRotation away = m_pNPC->m_Rot;
        away.yaw = compass->m_Rot.yaw + 20000;
        m_pNPC->SetRotation(away);
        const int32_t before = m_pNPC->m_Rot.yaw;
        ASSERT_EQ(m_pNPC->SetMotionFocusPawn(target), 0);
        auto* cmd = new MotionCmd(&AI(), MotionCmd::kSkillMotion);
        cmd->m_byMotion = 3;
        AI().InsertCtrlCmd(cmd);
        EXPECT_EQ(AI().GetCurrentState(), ePawnState_Motion) << c.canTurn;
        if (c.turned) EXPECT_EQ(m_pNPC->m_Rot.yaw % 65536, compass->m_Rot.yaw % 65536) << c.canTurn;
        else EXPECT_EQ(m_pNPC->m_Rot.yaw, before) << c.canTurn;
    }
}

TEST_F(PawnCoreTest, TransparencyPhasesRunZeroTwoZeroOneFour) {
    std::vector<int32_t> phases{m_pNPC->m_nFadePhase};
    m_pNPC->SetTransparent(1, 60, 0.5f, 0.5f);
    phases.push_back(m_pNPC->m_nFadePhase);
    m_pNPC->TickPawnTransparent(0.25);
    EXPECT_EQ(m_pNPC->m_nFadePhase, 2);
    m_pNPC->TickPawnTransparent(0.25);
    phases.push_back(m_pNPC->m_nFadePhase);
    EXPECT_EQ(m_pNPC->m_byAlphaLevel, 60);
    m_pNPC->SetTransparent(0, 60, 0.5f, 0.5f);
    phases.push_back(m_pNPC->m_nFadePhase);
    m_pNPC->TickPawnTransparent(0.5);
    phases.push_back(m_pNPC->m_nFadePhase);
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 2, 0, 1, 4}));
    EXPECT_EQ(m_pNPC->m_byAlphaLevel, 255);
}

// A plate that counts what its pawn asks of it.
class CountingPlate : public CHeadInfo {
public:
    explicit CountingPlate(KPawnBase* owner) : CHeadInfo(owner) {}
    void Tick(double dt) override {
        (void)dt;
        ++ticks;
    }
    void Render(KViewport* viewport) override {
        (void)viewport;
        ++draws;
    }
    int32_t ticks = 0;
    int32_t draws = 0;
};

// The name plate goes with the body: a pawn still loading shows no plate
// (it neither ticks nor draws it); once the body is there it does both.
TEST_F(PawnCoreTest, TheNamePlateTicksAndDrawsOnlyOverABodyThatIsThere) {
    struct {
        uint8_t ready;
        int32_t ticks;
        int32_t draws;
    } const cases[] = {{0, 0, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        auto* plate = new CountingPlate(m_pNPC);
        m_pNPC->SetHeadInfo(plate);
        // (The frame's own resource work, with no packages here, may drop
        // the flag again: it is set for each step.)
        m_pNPC->m_bPossessResource = c.ready;
        m_pNPC->KPawnBase::Tick(0.0);
        m_pNPC->m_bPossessResource = c.ready;
        m_pNPC->KPawnBase::PostRender(nullptr, nullptr);
        EXPECT_EQ(plate->ticks, c.ticks) << int(c.ready);
        EXPECT_EQ(plate->draws, c.draws) << int(c.ready);
        m_pNPC->m_bPossessResource = 0;
    }
}

// Asked as a pawn, each pawn class answers its own MP, death and
// controller: the NPC its MP (100 at first) and dead flag, the player its
// stored controller.
TEST_F(PawnCoreTest, APawnAnswersItsClassesMPDeathAndController) {
    KPawnBase* npc = m_pNPC;
    EXPECT_EQ(npc->GetMP(), 100);
    npc->SetMP(40);
    EXPECT_EQ(m_pNPC->GetMP(), 40);
    EXPECT_EQ(npc->IsDead(), 0);
    m_pNPC->m_bDead = 1;
    EXPECT_EQ(npc->IsDead(), 1);
    m_pNPC->m_bDead = 0;
    KPlayerBase player;
    player.m_bDestroyed = 0;
    KPlayerController controller;
    KPawnBase* pawn = &player;
    pawn->SetController(&controller);
    EXPECT_EQ(player.GetController(), &controller);
    pawn->SetMP(7);
    EXPECT_EQ(player.GetMP(), 7);
    pawn->SetController(nullptr);
}

TEST_F(PawnCoreTest, AStealthedPawnIsGivenUpAsTargetAndEnemy) {
    // The main player (not in a level) and another pawn it may have chosen.
    KPlayerBase main;
    main.m_bDestroyed = 0;
    main.m_bMainPlayer = 1;
    ValueScope<KPlayerBase*> mainScope(KPlayerBase::s_pMainPlayer, &main);
    PawnCoreNPC* other = MakeNPC(1002, KVector3{50.0f, 0.0f, 0.0f});
    enum Who { kNone, kThis, kOther };
    struct Case {
        Who target, enemy;
        Who targetAfter, enemyAfter;
        std::vector<uint8_t> modes;  // the 43/0 modes sent, in order
    };
    const Case cases[] = {
        {kThis, kThis, kNone, kNone, {1, 1}},   // the target goes with 1, then the enemy with 1
        {kThis, kNone, kNone, kNone, {1}},
        {kThis, kOther, kThis, kNone, {0}},     // the other enemy is given up
        {kNone, kThis, kNone, kNone, {1}},
        {kOther, kThis, kNone, kThis, {0}},     // only the target goes
        {kOther, kOther, kOther, kOther, {}},   // nothing of this pawn
    };
    auto pawn = [&](Who who) -> KPawnBase* { return who == kThis ? m_pNPC : who == kOther ? other : nullptr; };
    m_pNPC->m_bStealth = 1;
    for (const Case& c : cases) {
        Sent().Clear();
        main.SetTargetPawn(pawn(c.target));
        main.SetEnemyPawn(pawn(c.enemy));
        m_pNPC->TickPawnTransparent(0.1);
        EXPECT_EQ(main.GetTargetPawn(), pawn(c.targetAfter));
        EXPECT_EQ(main.GetEnemyPawn(), pawn(c.enemyAfter));
        std::vector<uint8_t> modes;
        for (const SSentGameMessage& m : Sent().Sent()) {
            EXPECT_EQ(m.mainType, 43);
            EXPECT_EQ(m.byCmdType, 0);
            ASSERT_EQ(m.payload.size(), 12u);
            modes.push_back(m.payload[0]);
        }
        EXPECT_EQ(modes, c.modes);
    }
    // Not stealthed, or the main player itself: nothing changes.
    m_pNPC->m_bStealth = 0;
    main.SetTargetPawn(m_pNPC);
    m_pNPC->TickPawnTransparent(0.1);
    EXPECT_EQ(main.GetTargetPawn(), m_pNPC);
    main.m_bStealth = 1;
    main.SetTargetPawn(&main);
    Sent().Clear();
    main.TickPawnTransparent(0.1);
    EXPECT_EQ(main.GetTargetPawn(), &main);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(PawnCoreTest, DestroyLeavesTheRegistryAndTheTeamSigns) {
    PawnCoreNPC* npc = MakeNPC(1003, KVector3{20.0f, 0.0f, 0.0f});
    npc->m_strNickName = KBasicString(u"Wolf");
    Bridge().BindKActor(npc->m_strNickName, npc);
    // A name bound since to another actor stays bound.
    PawnCoreNPC* other = MakeNPC(1004, KVector3{30.0f, 0.0f, 0.0f});
    other->m_strNickName = KBasicString(u"Bear");
    CTeamSignManager::Instance();
    ValueScope<uint64_t> sign3(CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId, 1003);
    ValueScope<uint64_t> sign4(CTeamSignManager::s_aTeamSignSlots[4].m_qwActorId, 1004);
    ValueScope<int32_t> ready3(CTeamSignManager::s_aTeamSignSlots[3].m_nMiniMapReady, 1);
    ValueScope<int32_t> ready4(CTeamSignManager::s_aTeamSignSlots[4].m_nMiniMapReady, 1);
    npc->Destroy();
    KActor* found = nullptr;
    EXPECT_EQ(Bridge().FindKActor(1003, 0, &found), 0);
    EXPECT_EQ(Bridge().FindKActor(KBasicString(u"Wolf"), &found), 0);
    EXPECT_EQ(Bridge().FindKActor(1004, 0, &found), 1);
    // The destroyed pawn's sign stays registered (it returns with the pawn);
    // only its map positions go.
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId, 1003u);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[3].m_nMiniMapReady, 0);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[4].m_qwActorId, 1004u);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[4].m_nMiniMapReady, 1);
}

TEST_F(PawnCoreTest, APetsSkillRefillsItsOnDutyCoolDownsAndTheSummonedPetsWindow) {
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto* attr = new SSkillAttr;  // the manager owns its records
    attr->wSkillID = 70;
    attr->wCoolDownID = 12;
    attr->fCoolDown = 4.5f;
    attr->wMotionID = 0x0203;
    skills->m_mapSkill.InsertUnique((uint32_t(70) << 4) | 1, attr);
    KPlayerBase main;
    main.m_bDestroyed = 0;
    main.m_bMainPlayer = 1;
    ValueScope<KPlayerBase*> mainScope(KPlayerBase::s_pMainPlayer, &main);
    KPet* pet = MakePet(2001);
    auto* controller = dynamic_cast<KPetAIController*>(pet->GetController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetPawn(), pet);
    auto use = [&](uint8_t phase, uint16_t coolDownLeft) {
        std::vector<uint8_t> r(36, 0);
        r[11] = 1;
        r[12] = phase;
        r[14] = 70;
        r[16] = uint8_t(coolDownLeft);
        r[17] = uint8_t(coolDownLeft >> 8);
        CMessageReader reader(r.data(), r.size());
        return controller->UseSkill(reader);
    };
    // Not on duty for the player: nothing recorded.
    EXPECT_EQ(use(0, 0), 0);
    // On duty but not the summoned pet: the record's cool-down list only,
    // emptied and refilled with the skill's group and time.
    SPetAttrInfo record;
    record.qwPetID = 77;
    record.vecCoolDown = {SPetSkillCoolDown{1, 1.0f}, SPetSkillCoolDown{2, 2.0f}};
    main.PetState().m_PetList.vecPet.push_back(record);
    main.PetState().m_vecSummonedPet.PushBack(SPetPawnLink{77, 2001});
    SPetAttrInfo* duty = main.GetPetAttrInfo(uint64_t(77));
    EXPECT_EQ(use(17, 30), 0);
    ASSERT_EQ(duty->vecCoolDown.size(), 1u);
    EXPECT_EQ(duty->vecCoolDown[0], (SPetSkillCoolDown{12, 4.5f}));
    // Phase 5: neither the list nor anything else.
    duty->vecCoolDown.clear();
    EXPECT_EQ(use(5, 0), 0);
    EXPECT_EQ(duty->vecCoolDown.size(), 0u);
    // The summoned pet without its window: the list still follows.
    main.PetState().m_qwOnDutyPetActorID = 2001;
    EXPECT_EQ(use(16, 0), 0);
    EXPECT_EQ(duty->vecCoolDown.size(), 1u);
    Bridge().UnBind(2001, 0);
    pet->m_pLevel = nullptr;
    delete pet;
}

TEST_F(PawnCoreTest, APetKeepsTheEnemyIDOfTheServersAttackAndStopAttackRecords) {
    PawnCoreNPC* target = MakeNPC(2002, KVector3{10.0f, 0.0f, 0.0f});
    (void)target;
    KPet* pet = MakePet(2001, 30);
    auto* controller = dynamic_cast<KPetAIController*>(pet->GetController());
    ASSERT_NE(controller, nullptr);
    auto attack = [&](uint64_t id) {
        const std::vector<uint8_t> record = StartAtkRecord(0, 0, 0.0f, 0.0f, id);
        CMessageReader r(record.data(), record.size());
        return controller->S2CStartAtk(r);
    };
    auto stop = [&](uint64_t id) {
        CMessageWriter w;
        w.WriteU8(0);
        w.WriteU8(1);
        w.WriteU16(5);
        w.WriteU64(id);
        CMessageReader r(w.Data(), w.Length());
        return controller->S2CStopAtk(r);
    };
    // The attack's target, also when the attack itself is refused (a pawn
    // nobody knows).
    struct {
        uint64_t id;
        uint64_t kept;
    } const attacks[] = {{2002, 2002}, {9999, 9999}, {2002, 2002}};
    for (const auto& c : attacks) {
        controller->SetCurrentState(ePawnState_Idle, 1, 0.0f);
        ASSERT_EQ(attack(c.id), 0) << c.id;
        EXPECT_EQ(pet->m_qwEnemyID, c.kept) << c.id;
    }
    // The stop-attack's second id.
    ASSERT_EQ(stop(3003), 0);
    EXPECT_EQ(pet->m_qwEnemyID, 3003u);
    ASSERT_EQ(stop(0), 0);
    EXPECT_EQ(pet->m_qwEnemyID, 0u);
    // An NPC keeps no such copy: its enemy stays as it was.
    m_pNPC->m_qwEnemyID = 0;
    ASSERT_EQ(StartAtk(m_pNPC, StartAtkRecord(0, 0, 0.0f, 0.0f, 2002)), 0);
    EXPECT_EQ(m_pNPC->m_qwEnemyID, 0u);
    Bridge().UnBind(2001, 0);
    pet->m_pLevel = nullptr;
    delete pet;
}

TEST_F(PawnCoreTest, DestinationsStayInsideTheMap) {
    struct {
        KVector3 point;
        bool stored;
    } const cases[] = {{{128.0f, -128.0f, 0.0f}, true}, {{129.0f, 0.0f, 0.0f}, false}, {{0.0f, -129.0f, 0.0f}, false}};
    for (const auto& c : cases) {
        m_pNPC->m_vDestPos = KVector3{1.0f, 1.0f, 1.0f};
        m_pNPC->SetDestPosition(c.point);
        EXPECT_EQ(m_pNPC->m_vDestPos.x == c.point.x && m_pNPC->m_vDestPos.y == c.point.y, c.stored);
    }
    EXPECT_TRUE(KPawnBase::IsPawnKind(m_pNPC->GetActorKind()));
    EXPECT_TRUE(KPawnBase::IsNPCKind(m_pNPC->GetActorKind()));
    EXPECT_EQ(m_pNPC->GetClassKind(), 2);
}

TEST_F(PawnCoreTest, InjureConsoleCommandStartsAPawnsRecoil) {
    KGamePlayEngine engine;
    engine.StartHitReaction(m_pNPC);
    EXPECT_EQ(m_pNPC->m_bInjureRecoil, 1);
}

}  // namespace

namespace {

TEST_F(PawnCoreTest, AMoveWithoutTurningBuildsTheSameFrameAsAFullRebuild) {
    KRotation rot;
    rot.yaw = 9000;
    rot.pitch = 300;
    m_pNPC->SetRotation(rot);
    m_pNPC->SetPosition(KVector3{1.0f, 2.0f, 3.0f});  // full build
    m_pNPC->SetPosition(KVector3{-40.5f, 17.25f, 6.0f});  // translation only
    const KMatrix world = m_pNPC->m_matWorld;
    const KCoords frame = m_pNPC->m_oActorCoords;
    m_pNPC->m_bFrameCacheValid = 0;
    m_pNPC->SetPosition(KVector3{-40.5f, 17.25f, 6.0f});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(world.m[r][c], m_pNPC->m_matWorld.m[r][c], 1e-4f) << r << c;
    EXPECT_NEAR(frame.origin.x, m_pNPC->m_oActorCoords.origin.x, 1e-3f);
    EXPECT_NEAR(frame.origin.y, m_pNPC->m_oActorCoords.origin.y, 1e-3f);
    EXPECT_NEAR(frame.origin.z, m_pNPC->m_oActorCoords.origin.z, 1e-3f);
    EXPECT_EQ(m_pNPC->m_vWorldCenter.x, m_pNPC->m_vWorldCenter.x);
}

}  // namespace

namespace {

TEST_F(PawnCoreTest, FightSwitchesTheRunMotionAndTheBaseSpeedAndKeepsTheServersSpeed) {
    m_pNPC->m_wWalkSpeed = 30;
    m_pNPC->m_wFightSpeed = 70;
    struct {
        bool running;
        int32_t fight;
        int32_t defaultMotion;
        int32_t played;  // -1: no motion started
        float base;
    } const cases[] = {
        {true, 1, 109, 108, 70.0f},  // entering fight while running restarts with 108
        {true, 1, 108, 108, 70.0f},
        {true, 0, 108, 109, 30.0f},  // leaving it starts 109 ...
        {true, 0, 109, -1, 30.0f},   // ... unless 109 already plays
        {false, 1, 0, -1, 70.0f},    // a standing pawn keeps its motion
        {false, 0, 0, -1, 30.0f},
    };
    for (const auto& c : cases) {
        AI().SetCurrentState(c.running ? ePawnState_UpdatePos : ePawnState_Idle, 1, 0.0f);
        m_pNPC->m_nDefaultMotionEndEvent = c.defaultMotion;
        m_pNPC->m_fMoveSpeed = 55.0f;  // the server's speed information
        const size_t before = m_pNPC->played.size();
        AI().IntoFightState(m_pNPC->m_Pos, c.fight);
        EXPECT_EQ(AI().m_UpdatePosState.m_nMotionID, c.fight ? 108 : 109) << c.running << c.fight;
        if (c.played < 0) {
            EXPECT_EQ(m_pNPC->played.size(), before) << c.running << c.fight;
        } else {
            ASSERT_EQ(m_pNPC->played.size(), before + 1) << c.running << c.fight;
            EXPECT_EQ(m_pNPC->LastMotion(), c.played) << c.running << c.fight;
        }
        EXPECT_FLOAT_EQ(m_pNPC->m_fBaseSpeed, c.base) << c.running << c.fight;
        EXPECT_FLOAT_EQ(m_pNPC->m_fMoveSpeed, 55.0f) << c.running << c.fight;
        EXPECT_EQ(AI().m_bFightState, c.fight) << c.running << c.fight;
    }
}

TEST_F(PawnCoreTest, AnAttackCommandWaitsWhileAnAttackPlays) {
    PawnCoreNPC* target = MakeNPC(4004, KVector3{5.0f, 0.0f, 0.0f});
    AtkCmd refused(&AI(), 1, 2, 4004);
    EXPECT_EQ(refused.Init(), 0);  // an NPC's controller takes no AtkCmd
    AI().m_bAttacking = 1;
    AtkCmd waiting(&AI(), 1, 2, 4004);
    EXPECT_EQ(waiting.Execute(), 1);
    AI().m_bAttacking = 0;
    EXPECT_EQ(waiting.Execute(), 0);
    EXPECT_EQ(AI().GetCurrentState(), ePawnState_Motion);
    EXPECT_EQ(m_pNPC->GetMotionFocusPawn(), target);
    EXPECT_EQ(m_pNPC->m_dwPendingAtkValue, 2u);
}

// A target the pawn refuses as its motion focus (a function NPC, kind 30)
// is not attacked: no attack state, no pending attack, no focus.
TEST_F(PawnCoreTest, AnAttackCommandOnAFunctionNPCDoesNothing) {
    PawnCoreNPC* teller = MakeNPC(4005, KVector3{5.0f, 0.0f, 0.0f});
    teller->m_byNPCKind = 30;
    ASSERT_TRUE(teller->IsFunctionNPC());
    const int32_t before = AI().GetCurrentState();
    ASSERT_NE(before, ePawnState_Motion);
    m_pNPC->m_byPendingAtkKind = 0;
    m_pNPC->m_dwPendingAtkValue = 0;
    AtkCmd attack(&AI(), 1, 9, 4005);
    EXPECT_EQ(attack.Execute(), 0);
    EXPECT_EQ(AI().GetCurrentState(), before);
    EXPECT_EQ(m_pNPC->GetMotionFocusPawn(), nullptr);
    EXPECT_EQ(m_pNPC->m_byPendingAtkKind, 0);
    EXPECT_EQ(m_pNPC->m_dwPendingAtkValue, 0u);
}

}  // namespace

namespace {

KSkillEmitter_TrackBall* NewCoreTrackBall() {
    return static_cast<KSkillEmitter_TrackBall*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitter_TrackBall)));
}

// Destroy ends every skill use at once (its emitter with it), frees the five
// slots and the damage list, and leaves no current slot.
TEST_F(PawnCoreTest, DestroyEndsTheSkillEffectSlotsAndFreesTheDamageList) {
    PawnCoreNPC* npc = MakeNPC(1005, KVector3{20.0f, 0.0f, 0.0f});
    KSkillEmitter_TrackBall* active = NewCoreTrackBall();
    KSkillEmitter_TrackBall* stray = NewCoreTrackBall();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(stray, nullptr);
    npc->GetSkillEffect(0)->bActive = 1;
    npc->GetSkillEffect(0)->pEmitter = active;
    npc->GetSkillEffect(2)->pEmitter = stray;  // an emitter on a slot never marked active
    npc->GetSkillEffect(4)->bActive = 1;
    npc->m_byCurSkillEffect = 4;
    npc->m_bSkillInProgress = 1;
    npc->m_vecpDamage.PushBack(SPawnDamage{77, 12});
    npc->m_vecpDamage.PushBack(SPawnDamage{78, 30});
    npc->Destroy();
    EXPECT_TRUE(active->IsDestroyed());
    EXPECT_TRUE(stray->IsDestroyed());
    for (int32_t slot = 0; slot < KPawnBase::kSkillEffectSlots; ++slot) EXPECT_EQ(npc->GetSkillEffect(slot), nullptr);
    EXPECT_EQ(npc->m_byCurSkillEffect, 255);
    EXPECT_EQ(npc->m_bSkillInProgress, 0);
    EXPECT_EQ(npc->m_vecpDamage.Num(), 0);
    // A pawn destroyed before its properties were made has no slots to end.
    auto* bare = new PawnCoreNPC;
    bare->m_bDestroyed = 0;
    bare->Destroy();
    delete bare;
}

// A pawn that goes is forgotten by every pawn of its level that pointed at
// it (as enemy or motion focus), whatever else they point at stays.
TEST_F(PawnCoreTest, DestroyIsForgottenByThePawnsOfItsLevelThatPointedAtIt) {
    PawnCoreNPC* hunter = MakeNPC(1006, KVector3{10.0f, 0.0f, 0.0f});
    PawnCoreNPC* watcher = MakeNPC(1007, KVector3{-10.0f, 0.0f, 0.0f});
    PawnCoreNPC* gone = MakeNPC(1008, KVector3{0.0f, 10.0f, 0.0f});
    for (PawnCoreNPC* npc : {hunter, watcher, gone}) m_pLevel->AddKActor(npc);
    hunter->SetEnemyPawn(gone);
    hunter->SetMotionFocusPawn(watcher);
    watcher->SetMotionFocusPawn(gone);
    watcher->SetEnemyPawn(hunter);
    gone->Destroy();
    EXPECT_EQ(hunter->GetEnemyPawn(), nullptr);
    EXPECT_EQ(hunter->m_qwEnemyID, 0u);
    EXPECT_EQ(hunter->m_pMotionFocusPawn, watcher);
    EXPECT_EQ(watcher->m_pMotionFocusPawn, nullptr);
    EXPECT_EQ(watcher->GetEnemyPawn(), hunter);
    for (PawnCoreNPC* npc : {hunter, watcher, gone}) m_pLevel->RemoveKActor(npc);
}

// How a slot ends: the direct finish ends an active use at once; the
// process and effect finishes mark their phase and clear the slot when
// both phases ended and the results were shown; the effect finish shows
// pending results first (a transfer skill's transfer too).
TEST_F(PawnCoreTest, ASkillSlotEndsWhenBothPhasesEndedAndItsResultsWereShown) {
    enum Call { kDirect, kProcess, kEffect };
    struct Case {
        const char* name;
        uint8_t active, effectDone, processDone;
        int32_t applied, pending;
        uint8_t skillKind;
        Call call;
        bool cleared;
        int32_t shown, transferred;
    } const cases[] = {
        {"direct, active", 1, 0, 0, 0, 1, 0, kDirect, true, 0, 0},
        {"direct, free slot", 0, 0, 0, 0, 0, 0, kDirect, false, 0, 0},
        {"process, effect ended and shown", 1, 1, 0, 1, 0, 0, kProcess, true, 0, 0},
        {"process, results not shown", 1, 1, 0, 0, 0, 0, kProcess, false, 0, 0},
        {"process, effect running", 1, 0, 0, 1, 0, 0, kProcess, false, 0, 0},
        {"effect, pending results shown, process done", 1, 0, 1, 0, 1, 0, kEffect, true, 1, 0},
        {"effect, pending results, process running", 1, 0, 0, 0, 1, 0, kEffect, false, 1, 0},
        {"effect, transfer skill", 1, 0, 1, 0, 1, 11, kEffect, true, 1, 1},
        {"effect, nothing pending", 1, 0, 1, 0, 0, 0, kEffect, false, 0, 0},
    };
    SSkillAttr skill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skill.bySkillKind = c.skillKind;
        SSkillSlot& slot = *m_pNPC->GetSkillEffect(1);
        KSkillEmitter_TrackBall* emitter = NewCoreTrackBall();
        slot.bActive = c.active;
        slot.bEffectDone = c.effectDone;
        slot.bProcessDone = c.processDone;
        slot.bResultApplied = c.applied;
        slot.bResultPending = c.pending;
        slot.pSkill = &skill;
        slot.pEmitter = c.active ? emitter : nullptr;
        slot.vecTarget.PushBackEmpty();
        m_pNPC->m_byCurSkillEffect = 1;
        m_pNPC->m_bSkillInProgress = 1;
        m_pNPC->m_nSkillResultsApplied = 0;
        m_pNPC->m_nSkillResultsTransferred = 0;
        switch (c.call) {
        case kDirect: m_pNPC->SkillDirectFinish(1); break;
        case kProcess: m_pNPC->SkillProcessFinish(1); break;
        case kEffect: m_pNPC->SkillEffectFinish(1); break;
        }
        EXPECT_EQ(slot.pSkill == nullptr, c.cleared);
        EXPECT_EQ(emitter->IsDestroyed(), c.cleared && c.active);
        EXPECT_EQ(m_pNPC->m_byCurSkillEffect, c.cleared ? 255 : 1);
        EXPECT_EQ(m_pNPC->m_bSkillInProgress, c.cleared ? 0 : 1);
        EXPECT_EQ(m_pNPC->m_nSkillResultsApplied, c.shown);
        EXPECT_EQ(m_pNPC->m_nSkillResultsTransferred, c.transferred);
        if (c.cleared) EXPECT_EQ(slot.vecTarget.Num(), 0);
        if (!emitter->IsDestroyed()) emitter->Destroy();
        m_pNPC->ClearSkillInfo(1);
    }
    // Clearing another slot leaves the current one alone.
    m_pNPC->m_byCurSkillEffect = 3;
    m_pNPC->m_bSkillInProgress = 1;
    m_pNPC->ClearSkillInfo(1);
    EXPECT_EQ(m_pNPC->m_byCurSkillEffect, 3);
    EXPECT_EQ(m_pNPC->m_bSkillInProgress, 1);
    // Indexes outside 0-4 name no slot.
    m_pNPC->SkillDirectFinish(5);
    m_pNPC->SkillEffectFinish(-1);
    EXPECT_EQ(m_pNPC->GetSkillEffect(5), nullptr);
}

// The current slot index changes only from a valid index or from none.
TEST_F(PawnCoreTest, TheCurrentSkillSlotChangesOnlyFromAValidIndexOrNone) {
    const struct {
        uint8_t stored;
        int32_t asked;
        uint8_t expected;
    } cases[] = {{255, 2, 2}, {0, 4, 4}, {4, 0, 0}, {7, 1, 7}, {254, 3, 254}};
    for (const auto& c : cases) {
        m_pNPC->m_byCurSkillEffect = c.stored;
        m_pNPC->SetCurSkillSlot(c.asked);
        EXPECT_EQ(m_pNPC->m_byCurSkillEffect, c.expected) << int(c.stored) << " <- " << c.asked;
    }
    m_pNPC->m_byCurSkillEffect = 255;
}

}  // namespace

// The collision radius that reach, talk and ghost gaps use is the collision
// box's x half-extent (scaled), whatever its y and height.
TEST_F(PawnCoreTest, TheCollisionRadiusIsTheXHalfExtentOfTheCollisionBox) {
    struct {
        uint16_t box[4];  // height, y, x, lift (twentieths of a unit)
        float scale;
        float radius;
    } const cases[] = {
        {{200, 100, 160, 0}, 1.0f, 8.0f},
        {{200, 160, 100, 0}, 1.0f, 5.0f},
        {{40, 100, 160, 30}, 2.0f, 16.0f},
        {{200, 100, 0, 0}, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        m_pNPC->m_vScaleSize = KVector3{c.scale, c.scale, c.scale};
        m_pNPC->SetupCollectionData(c.box);
        EXPECT_FLOAT_EQ(m_pNPC->GetCollisionRadius(), c.radius) << c.box[2] << " x " << c.scale;
    }
    m_pNPC->m_vScaleSize = KVector3{1.0f, 1.0f, 1.0f};
}

// The NPC's 42/1 is one record with the pawn's: byte 10 names the slot the
// pawn plays the skill on (and nothing else), the u16 at 16 its cast time.
TEST_F(PawnCoreTest, AnNpcSkillUsePlaysOnTheRecordsSlot) {
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto* attr = new SSkillAttr;  // the manager owns its records
    attr->wSkillID = 71;
    attr->byLev = 1;
    attr->wMotionID = 0x0203;
    skills->m_mapSkill.InsertUnique((uint32_t(71) << 4) | 1, attr);
    for (uint8_t slot : {uint8_t(0), uint8_t(3)}) {
        SNpcSkillUseRecord use;
        use.head.qwObjectID = 1001;
        use.head.byResult = 1;
        use.head.bySlot = slot;
        use.byLevel = 1;
        use.byPhase = 0;
        use.wSkillID = 71;
        use.wTime = 5;
        const std::vector<uint8_t> bytes = RecordBytes(use);
        ASSERT_EQ(bytes.size(), size_t(KAIController::kSkillRecordSize));
        CMessageReader reader(bytes.data(), bytes.size());
        ASSERT_EQ(AI().UseSkill(reader), 0) << int(slot);
        EXPECT_EQ(m_pNPC->GetSkillEffect(slot)->pSkill, attr) << int(slot);
        EXPECT_FLOAT_EQ(m_pNPC->m_fCastTime, 0.5f) << int(slot);
        EXPECT_EQ(m_pNPC->LastMotion(), 103) << "the cast motion (byte 3 of the motion word)";
        for (int32_t other = 0; other < KPawnBase::kSkillEffectSlots; ++other)
            if (other != slot) EXPECT_EQ(m_pNPC->GetSkillEffect(other)->pSkill, nullptr) << other;
        m_pNPC->ClearSkillInfo(slot);
        AI().ClearCmd();
    }
}
