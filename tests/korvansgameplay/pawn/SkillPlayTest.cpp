// The play of a skill use on a pawn: the phases of 42/1 on a slot, results
// that wait for the effect, the numbers and combat lines by perspective,
// the skill movements on an injected tick, the small skill messages and
// the bad input that must leave no slot busy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "SkillWorld.h"
#include "WalkFixture.h"
#include "actors/ActorManager.h"
#include "base/StringInfoManager.h"
#include "pawn/KNPCBase.h"
#include "scene/KViewport.h"
#include "skills/KSkillEmitterBase.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kSkillPlayOtherId = 0x3000000000000007ull;
constexpr uint16_t kPlaySkillId = 410;

struct SPlayRecord {
    uint64_t id = 0;
    int32_t hp = 0;
    int32_t mp = 0;
    uint8_t kind = 2;
};

class SkillPlayTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pOther = MakePlayer(kSkillPlayOtherId, KVector3{-100.0f, -150.0f, 0.0f}, false);
        m_pOther->m_strNickName = KBasicString(u"Wolf");
        m_pMain->m_strNickName = KBasicString(u"Hero");
        // Shown pawns (their body is ready): the numbers spawn over them.
        for (KPlayerBase* player : {m_pMain, m_pOther})
            player->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        // Opposite camps: each is hostile to the other.
        m_pMain->SetCampMask(1);
        m_pOther->SetCampMask(2);
    }
    void TearDown() override {
        for (KPlayerBase* player : m_vecPlayers)
            for (int32_t i = 0; i < KPawnBase::kSkillEffectSlots; ++i) player->ClearSkillInfo(i);
        WalkFixture::TearDown();
    }
    // The skill record of the manager at level 1 (a track ball by default).
    SSkillAttr* Skill(uint8_t kind = 0, uint8_t launch = 1, std::vector<int32_t> params = {0, 100, 0, 0, 0},
                      uint16_t targetType = 6) {
        SSkillAttr* skill = m_pSkills->GetSkillData(kPlaySkillId, 1);
        if (!skill) {
            skill = new SSkillAttr;
            m_pSkills->m_mapSkill.InsertUnique((uint32_t(kPlaySkillId) << 4) | 1, skill);
        }
        skill->wSkillID = kPlaySkillId;
        skill->byLev = 1;
        skill->strName = KBasicString(u"Bite");
        skill->bySkillKind = kind;
        skill->byLaunchKind = launch;
        skill->wTargetType = targetType;
        skill->wMotionID = 0xFFFF;
        // A cast time: a result keeps the launch's emitter.
        skill->fCastTime = 1.0f;
        skill->vecParam.Resize(0);
        for (int32_t p : params) skill->vecParam.PushBack(p);
        return skill;
    }
    // A 42/1 payload of the caster for slot 1.
    static std::vector<uint8_t> Use(uint64_t caster, uint8_t phase, uint16_t tenths, uint64_t target, float x, float y,
                                    const std::vector<SPlayRecord>& records = {}) {
        std::vector<uint8_t> m(36 + 28 * records.size(), 0);
        std::memcpy(m.data(), &caster, 8);
        m[9] = 1;
        m[10] = 1;
        m[11] = 1;
        m[12] = phase;
        m[13] = uint8_t(records.size());
        std::memcpy(m.data() + 14, &kPlaySkillId, 2);
        std::memcpy(m.data() + 16, &tenths, 2);
        std::memcpy(m.data() + 20, &target, 8);
        std::memcpy(m.data() + 28, &x, 4);
        std::memcpy(m.data() + 32, &y, 4);
        for (size_t i = 0; i < records.size(); ++i) {
            uint8_t* r = m.data() + 36 + 28 * i;
            std::memcpy(r, &records[i].id, 8);
            std::memcpy(r + 8, &records[i].hp, 4);
            std::memcpy(r + 12, &records[i].mp, 4);
            r[16] = records[i].kind;
        }
        return m;
    }
    int Play(KPawnBase* caster, SSkillAttr* skill, const std::vector<uint8_t>& m) {
        return caster->SetSkillData(skill, m.data(), m.size());
    }
    // Ticks of 40 ms for the seconds given.
    static void Tick(KPawnBase* pawn, double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.04) pawn->SkillTick(0.04);
    }

    CSkillManager* m_pSkills = nullptr;
    KPlayerBase* m_pOther = nullptr;
};

// Cast, launch, result and end: the result waits for the effect; the end
// frees the slot once both phases ended and the numbers were shown.
TEST_F(SkillPlayTest, AResultWaitsForTheEffectAndTheEndFreesTheSlot) {
    SSkillAttr* skill = Skill();
    const uint64_t other = kSkillPlayOtherId;
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 0, 15, other, 0, 0)), 0);
    SSkillSlot& slot = *m_pMain->GetSkillEffect(1);
    EXPECT_EQ(slot.bActive, 1);
    ASSERT_NE(slot.pEmitter, nullptr);
    KSkillEmitterBase* emitter = slot.pEmitter;
    EXPECT_EQ(slot.nTargetID, other);
    EXPECT_EQ(m_pMain->m_byCurSkillEffect, 1);
    EXPECT_EQ(m_pMain->m_bSkillInProgress, 1);
    EXPECT_FLOAT_EQ(m_pMain->m_fCastTime, 1.5f);

    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 16, 8, other, 0, 0)), 0);
    EXPECT_EQ(slot.pEmitter, emitter) << "the launch keeps the cast's emitter";
    EXPECT_FLOAT_EQ(m_pMain->m_fProcessTime, 0.8f);
    EXPECT_EQ(emitter->m_bFired, 1);
    EXPECT_FLOAT_EQ(emitter->m_fProcessTime, 0.8f);

    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 32, 0, other, 0, 0, {{other, -120, 0, 2}})), 0);
    EXPECT_EQ(slot.bResultPending, 1);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 0) << "no numbers before the effect ends";
    EXPECT_EQ(m_pMain->m_dwLastSkillLine, 0u);

    m_pMain->SkillEffectFinish(1);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 120);
    EXPECT_EQ(m_pMain->m_dwLastSkillLine, 56601u);
    EXPECT_EQ(slot.bActive, 1) << "the process phase still runs";

    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 17, 0, other, 0, 0)), 0);
    EXPECT_EQ(slot.bActive, 0);
    EXPECT_EQ(slot.pEmitter, nullptr);
    EXPECT_TRUE(emitter->IsDestroyed());
    EXPECT_EQ(m_pMain->m_byCurSkillEffect, 255);
    EXPECT_EQ(m_pMain->m_bSkillInProgress, 0);
}

// A result after the effect ended is shown at once; with the process
// phase ended too the slot is freed by it.
TEST_F(SkillPlayTest, AResultAfterTheEffectIsShownAtOnce) {
    SSkillAttr* skill = Skill();
    const uint64_t other = kSkillPlayOtherId;
    ASSERT_EQ(Play(m_pOther, skill, Use(other, 16, 5, kMainId, 0, 0)), 0);
    m_pOther->SkillEffectFinish(1);
    m_pOther->SkillProcessFinish(1);
    SSkillSlot& slot = *m_pOther->GetSkillEffect(1);
    ASSERT_EQ(slot.bActive, 1) << "nothing shown yet: the slot waits for its results";
    ASSERT_EQ(Play(m_pOther, skill, Use(other, 32, 0, kMainId, 0, 0, {{kMainId, -33, 0, 2}})), 0);
    EXPECT_EQ(m_pMain->m_nLastDamageShown, 33);
    EXPECT_EQ(m_pOther->m_dwLastSkillLine, 57401u) << "the main player hit by a hostile caster";
    EXPECT_EQ(slot.bActive, 0);
    EXPECT_EQ(slot.vecTarget.Num(), 0);
}

// The numbers and the combat line of one record, by the main player's
// point of view.
TEST_F(SkillPlayTest, NumbersAndCombatLinesFollowThePerspective) {
    enum Who { kMain, kOther };
    struct Case {
        const char* name;
        Who caster, hit;
        bool hostile;
        SPlayRecord record;
        uint32_t line;
        int32_t number;  // on the hit pawn (-1: none spawned; 0: a word)
    } const cases[] = {
        {"main hits another", kMain, kOther, true, {0, -40, 0, 2}, 56601, 40},
        {"main heals another", kMain, kOther, true, {0, 25, 0, 3}, 56602, 25},
        {"main drains mana only", kMain, kOther, true, {0, 0, -5, 2}, 56609, 5},
        {"main heals itself", kMain, kMain, true, {0, 30, 0, 3}, 56606, 30},
        {"main misses: no number", kMain, kOther, true, {0, 0, 0, 4}, 56604, 0},
        {"main hits for nothing: nothing spawned", kMain, kOther, true, {0, 0, 0, 2}, 56603, -1},
        {"hostile hits main", kOther, kMain, true, {0, -12, 0, 8}, 57401, 12},
        {"friend hits main", kOther, kMain, false, {0, -9, 0, 2}, 59401, 9},
        {"friend restores main's mana", kOther, kMain, false, {0, 0, 6, 3}, 59406, 6},
    };
    SSkillAttr* skill = Skill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPlayerBase* caster = c.caster == kMain ? m_pMain : m_pOther;
        KPawnBase* hit = c.hit == kMain ? static_cast<KPawnBase*>(m_pMain) : m_pOther;
        m_pOther->SetCampMask(c.hostile ? 2 : 1);
        m_pMain->m_nLastDamageShown = m_pOther->m_nLastDamageShown = -1;
        caster->m_dwLastSkillLine = 0;
        SPlayRecord record = c.record;
        record.id = hit->GetObjectID();
        ASSERT_EQ(Play(caster, skill, Use(caster->GetObjectID(), 16, 5, record.id, 0, 0)), 0);
        caster->SkillEffectFinish(1);
        ASSERT_EQ(Play(caster, skill, Use(caster->GetObjectID(), 32, 0, record.id, 0, 0, {record})), 0);
        EXPECT_EQ(caster->m_dwLastSkillLine, c.line);
        EXPECT_EQ(hit->m_nLastDamageShown, c.number);
        caster->ClearSkillInfo(1);
    }
}

// A damage-immune pawn shows no loss: the change counts as 0.
TEST_F(SkillPlayTest, ADamageImmunePawnShowsNoLoss) {
    SSkillAttr* skill = Skill();
    m_pOther->m_bDamageImmune = 1;
    m_pOther->m_nLastDamageShown = -1;
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 16, 5, kSkillPlayOtherId, 0, 0)), 0);
    m_pMain->SkillEffectFinish(1);
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 32, 0, kSkillPlayOtherId, 0, 0, {{kSkillPlayOtherId, -70, -4, 2}})),
              0);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, -1) << "no number spawned";
    EXPECT_EQ(m_pMain->m_dwLastSkillLine, 56603u) << "the no-number line";
}

// The show-at-once flag is cleared after the combat lines: the messages that
// follow wait for an opening level again, whatever the flag held before.
TEST_F(SkillPlayTest, CombatLinesLeaveTheShowAtOnceFlagCleared) {
    CStringInfoManager* strings = Singletons().Fresh<CStringInfoManager>();
    SSkillAttr* skill = Skill();
    CStringInfoManager::BeginQueueGameMessage();
    strings->m_bShowAtOnce = 1;
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 16, 5, kSkillPlayOtherId, 0, 0)), 0);
    m_pMain->SkillEffectFinish(1);
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 32, 0, kSkillPlayOtherId, 0, 0, {{kSkillPlayOtherId, -70, 0, 2}})),
              0);
    EXPECT_EQ(m_pMain->m_dwLastSkillLine, 56601u);
    EXPECT_EQ(strings->m_bShowAtOnce, 0);
    strings->ShowChannelMessage(KBasicString(u"next"), 0, -1);
    EXPECT_EQ(strings->QueuedCount(), 1) << "the next message waits for the level";
    CStringInfoManager::EndQueueGameMessage();
}

// A transfer skill gives the caster the first record's change reversed.
TEST_F(SkillPlayTest, ATransferSkillReturnsTheFirstChangeToTheCaster) {
    SSkillAttr* skill = Skill(11);
    m_pMain->m_nLastDamageShown = -1;
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 16, 5, kSkillPlayOtherId, 0, 0)), 0);
    ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 32, 0, kSkillPlayOtherId, 0, 0, {{kSkillPlayOtherId, -60, 0, 2}})),
              0);
    m_pMain->SkillEffectFinish(1);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 60);
    EXPECT_EQ(m_pMain->m_nLastDamageShown, 60) << "the target's loss is the caster's gain";
    EXPECT_EQ(m_pMain->m_nSkillResultsTransferred, 1);
    EXPECT_EQ(m_pMain->GetSkillEffect(1)->bResultPending, 0);
}

// Bad input is logged and leaves no slot busy.
TEST_F(SkillPlayTest, BadSkillUsesAreLoggedAndLeaveNoSlotBusy) {
    struct Case {
        const char* name;
        uint8_t launch;
        std::vector<int32_t> params;
        uint8_t phase;
        size_t cut;  // bytes dropped from the end
        uint8_t claimedRecords;
        const char16_t* log;
    } const cases[] = {
        {"unknown launch kind", 9, {0, 100, 0, 0, 0}, 0, 0, 0, u"Invalid byEffectType = 9"},
        {"track ball short of parameters", 1, {0, 100}, 16, 0, 0, u"param size < 5"},
        {"cast without its target", 1, {0, 100, 0, 0, 0}, 0, 10, 0, u"phase 0 of 26 bytes"},
        {"records past the message", 1, {0, 100, 0, 0, 0}, 32, 0, 3, u"3 target records past the 64 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSkillAttr* skill = Skill(0, c.launch, c.params);
        std::vector<SPlayRecord> records;
        if (c.claimedRecords) records.push_back(SPlayRecord{kSkillPlayOtherId, -1, 0, 2});
        std::vector<uint8_t> m = Use(kMainId, c.phase, 5, kSkillPlayOtherId, 0, 0, records);
        if (c.claimedRecords) m[13] = c.claimedRecords;
        m.resize(m.size() - c.cut);
        m_pMain->m_bSkillInProgress = 0;
        KLogCapture log;
        EXPECT_EQ(Play(m_pMain, skill, m), -1);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(m_pMain->m_bSkillInProgress, 0) << "a refused use leaves the pawn free to cast";
        const SSkillSlot& slot = *m_pMain->GetSkillEffect(1);
        EXPECT_EQ(slot.bActive, 0);
        EXPECT_EQ(slot.pEmitter, nullptr);
        EXPECT_EQ(slot.bResultPending, 0);
    }
}

// The cast turns the caster to its target pawn by the pawn's own turn,
// which keeps a monster whose record forbids turning facing the way it
// faces; a player and a monster that may turn face the target at once.
TEST_F(SkillPlayTest, TheCastTurnsTheCasterUnlessItsRecordForbidsTurning) {
    struct Case {
        const char* name;
        bool npc;
        int32_t mayTurn;  // the monster record's turn flag
        bool turns;
    } const cases[] = {
        {"player", false, 1, true},
        {"monster that may turn", true, 1, true},
        {"monster that may not turn", true, 0, false},
    };
    const KVector3 at{-100.0f, -100.0f, 0.0f};  // north of the target
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSkillAttr* skill = Skill();
        SNPCData record;
        record.m_bO = c.mayTurn;
        KNPCBase* npc = nullptr;
        KPawnBase* caster = nullptr;
        constexpr uint64_t kNpcId = 0x4000000000000009ull;
        if (c.npc) {
            npc = new KNPCBase;
            npc->m_bDestroyed = 0;
            // The pawn's own set-up (its skill slots); the monster's set-up
            // needs a record of the NPC table.
            npc->KPawnBase::InitProperties();
            npc->m_pLevel = m_pLevel;
            npc->m_pNPCData = &record;
            npc->m_nObjectID = int64_t(kNpcId);
            caster = npc;
        } else {
            caster = m_pMain;
        }
        caster->m_Pos = at;
        KRotation facing = caster->m_Rot;
        facing.yaw = 0;
        caster->SetRotation(facing);
        const uint64_t casterId = c.npc ? kNpcId : kMainId;
        ASSERT_EQ(Play(caster, skill, Use(casterId, 0, 10, kSkillPlayOtherId, 0, 0)), 0);
        EXPECT_EQ(caster->m_Rot.yaw != 0, c.turns) << "yaw " << caster->m_Rot.yaw;
        for (int32_t i = 0; i < KPawnBase::kSkillEffectSlots; ++i) caster->ClearSkillInfo(i);
        if (npc) {
            npc->m_pNPCData = nullptr;
            npc->m_pLevel = nullptr;
            npc->Destroy();
            delete npc;
        }
    }
}

// Charge and jump on an injected tick: speed, wait, arrival; faulty rows
// start no movement.
TEST_F(SkillPlayTest, ChargeAndJumpMoveByTheirRowsAndFaultyRowsDoNot) {
    struct Case {
        const char* name;
        uint8_t kind;
        std::vector<int32_t> params;
        bool moves;
        float speed;
        float wait;
        float xAfterTwelveTicks;  // the target lies 100 units to the right
        const char16_t* line = nullptr;  // the table fault's log line
    } const cases[] = {
        // The wait ends after 8 ticks of 40 ms: 5 ticks of flight.
        {"jump 1.5 s, 0.3 s wait, 0.2 s landing", 26, {1, 15, 3, 2}, true, 100.0f, 0.3f, -130.0f},
        {"charge at 50 per second", 26, {0, 50, 0, 0}, true, 50.0f, 0.0f, -126.0f},
        {"jump without flight time", 26, {1, 5, 3, 2}, false, 0, 0, -150.0f},
        {"jump without its wait and landing", 26, {1, 15}, false, 0, 0, -150.0f},
        {"jump of time 0", 26, {1, 0, 0, 0}, false, 0, 0, -150.0f,
         u"(src\\KPawnBase_GamePlay_Skill:1209) Jump skill time == 0! Table error!"},
        {"charge of speed 0", 26, {0, 0, 0, 0}, false, 0, 0, -150.0f,
         u"(src\\KPawnBase_GamePlay_Skill:1199) Charge skill speed == 0! Table error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLevel->MoveKActorPos(m_pMain, KVector3{-150.0f, -150.0f, 0.0f});
        m_pLevel->MoveKActorPos(m_pOther, KVector3{-50.0f, -150.0f, 0.0f});
        // The track ball reads its own parameters at the cast; the launch
        // reads the movement's.
        SSkillAttr* skill = Skill(c.kind, 1, {0, 100, 0, 0, 0});
        ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 0, 10, kSkillPlayOtherId, 0, 0)), 0);
        KLogCapture log;
        skill->vecParam.Resize(0);
        for (int32_t p : c.params) skill->vecParam.PushBack(p);
        ASSERT_EQ(Play(m_pMain, skill, Use(kMainId, 16, 20, kSkillPlayOtherId, 0, 0)), 0);
        EXPECT_EQ(m_pMain->m_bCharging, c.moves ? 1 : 0);
        if (!c.moves) EXPECT_GT(log.CountAtLevel(LOG_ERROR), 0u);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        if (c.moves) {
            EXPECT_FLOAT_EQ(m_pMain->m_fChargeSpeed, c.speed);
            EXPECT_FLOAT_EQ(m_pMain->m_fJumpWait, c.wait);
        }
        Tick(m_pMain, 0.48);
        EXPECT_NEAR(m_pMain->m_Pos.x, c.xAfterTwelveTicks, 0.01f);
        if (c.moves) {
            Tick(m_pMain, 2.0);
            EXPECT_NEAR(m_pMain->m_Pos.x, -50.0f, 0.01f) << "arrived";
            EXPECT_EQ(m_pMain->m_bCharging, 0);
        }
        m_pMain->ClearSkillInfo(1);
        m_pMain->m_bCharging = 0;
    }
}

// Knock-back (42/8) over 50 units with distance 100 and time 40: 0.2 s,
// linear; a row without distance moves nothing.
TEST_F(SkillPlayTest, AKnockBackMovesLinearlyOverItsTime) {
    auto knock = [&](float x, float y) {
        std::vector<uint8_t> m(19, 0);
        const uint64_t id = kMainId;
        std::memcpy(m.data(), &id, 8);
        // From the map's corner (the walk map is 512 x 512).
        const float cx = x + 256.0f, cy = y + 256.0f;
        std::memcpy(m.data() + 8, &cx, 4);
        std::memcpy(m.data() + 12, &cy, 4);
        std::memcpy(m.data() + 16, &kPlaySkillId, 2);
        m[18] = 1;
        return m_pMain->S2CSnockBack(MessageOver(m.data(), int32_t(m.size())));
    };
    Skill(0, 1, {100, 40});
    // The level's camera is marked for an update by every step that moves
    // the main player.
    KViewport viewport;
    m_pLevel->m_pViewport = &viewport;
    ASSERT_EQ(knock(-200.0f, -150.0f), 0);
    EXPECT_FLOAT_EQ(m_pMain->m_fKnockTotal, 0.2f);
    viewport.m_bDirty = 0;
    m_pMain->SkillTick(0.1);
    EXPECT_NEAR(m_pMain->m_Pos.x, -175.0f, 0.01f);
    EXPECT_EQ(viewport.m_bDirty, 1) << "the camera follows the knocked-back main player";
    viewport.m_bDirty = 0;
    m_pMain->SkillTick(0.1);
    EXPECT_NEAR(m_pMain->m_Pos.x, -200.0f, 0.01f);
    EXPECT_EQ(m_pMain->m_bKnockBack, 0);
    EXPECT_EQ(viewport.m_bDirty, 1);
    m_pLevel->m_pViewport = nullptr;

    Skill(0, 1, {0, 40});
    KLogCapture log;
    knock(-250.0f, -150.0f);
    EXPECT_EQ(m_pMain->m_bKnockBack, 0);
    EXPECT_TRUE(log.Contains(u"KnockBack distance 0"));
    Skill(10, 1, {100, 40});
    EXPECT_EQ(knock(-250.0f, -150.0f), -1);
    EXPECT_TRUE(log.Contains(u"ChargeKnockBack skill params num < 4"));
}

// The pull (42/3) of the current skill moves the pawn to the point at its
// speed; a skill without pull speed ignores it.
TEST_F(SkillPlayTest, APullMovesThePawnAtThePullSpeed) {
    SSkillAttr* skill = Skill();
    auto pull = [&](float x, float y) {
        std::vector<uint8_t> m(16, 0);
        const uint64_t id = kSkillPlayOtherId;
        std::memcpy(m.data(), &id, 8);
        const float cx = x + 256.0f, cy = y + 256.0f;
        std::memcpy(m.data() + 8, &cx, 4);
        std::memcpy(m.data() + 12, &cy, 4);
        return m_pOther->S2CSkillPull(MessageOver(m.data(), int32_t(m.size())));
    };
    ASSERT_EQ(Play(m_pOther, skill, Use(kSkillPlayOtherId, 16, 5, kMainId, 0, 0)), 0);
    skill->wCol22 = 0;
    ASSERT_EQ(pull(-60.0f, -150.0f), 0);
    EXPECT_EQ(m_pOther->m_bPulled, 0);
    skill->wCol22 = 20;
    ASSERT_EQ(pull(-60.0f, -150.0f), 0);
    ASSERT_EQ(m_pOther->m_bPulled, 1);
    m_pOther->SkillTick(1.0);
    EXPECT_NEAR(m_pOther->m_Pos.x, -80.0f, 0.01f);
    m_pOther->SkillTick(2.0);
    EXPECT_NEAR(m_pOther->m_Pos.x, -60.0f, 0.01f);
    EXPECT_EQ(m_pOther->m_bPulled, 0);
    // The end of the use stops a pull at once.
    ASSERT_EQ(pull(-90.0f, -150.0f), 0);
    ASSERT_EQ(Play(m_pOther, skill, Use(kSkillPlayOtherId, 17, 0, kMainId, 0, 0)), 0);
    EXPECT_EQ(m_pOther->m_bPulled, 0);
}

// 42/2, 42/6 and 42/10: counts past the message are dropped and logged.
TEST_F(SkillPlayTest, ShareSpawnAndRunSpeedMessagesReadWithinTheirLength) {
    auto message = [](size_t bytes, uint64_t id) {
        std::vector<uint8_t> m(bytes, 0);
        std::memcpy(m.data(), &id, 8);
        return m;
    };
    // 42/2: one sharer, amount 17.
    std::vector<uint8_t> share = message(40, kMainId);
    share[11] = 1;
    const int32_t amount = 17;
    std::memcpy(share.data() + 12, &amount, 4);
    const uint64_t other = kSkillPlayOtherId;
    std::memcpy(share.data() + 32, &other, 8);
    EXPECT_EQ(m_pMain->S2CShareDamage(MessageOver(share.data(), int32_t(share.size()))), 0);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 17);
    share[11] = 2;
    {
        KLogCapture log;
        EXPECT_EQ(m_pMain->S2CShareDamage(MessageOver(share.data(), int32_t(share.size()))), -1);
        EXPECT_TRUE(log.Contains(u"2 sharers past the 40 bytes"));
    }
    // 42/6: a count past the entries.
    std::vector<uint8_t> spawn = message(52, kMainId);
    spawn[9] = 2;
    {
        KLogCapture log;
        EXPECT_EQ(m_pMain->S2CSpawnEffect(MessageOver(spawn.data(), int32_t(spawn.size()))), -1);
        EXPECT_TRUE(log.Contains(u"2 entries past the 52 bytes"));
    }
    // 42/10: the run-speed bonus, signed.
    std::vector<uint8_t> run = message(10, kMainId);
    const int16_t bonus = -7;
    std::memcpy(run.data() + 8, &bonus, 2);
    EXPECT_EQ(m_pMain->S2CSetSkillRunSpeed(MessageOver(run.data(), int32_t(run.size()))), 0);
    EXPECT_FLOAT_EQ(m_pMain->m_fRunSpeedBonus, -7.0f);
    EXPECT_EQ(m_pMain->S2CSetSkillRunSpeed(MessageOver(run.data(), 9)), -1);
}

// The test server's round of a use (cast, launch, result, end) through the
// bridge: the main player's use on the wolf shows its number and line when
// the effect ends and frees the slot at the end; a refusal shows its
// message; the small messages reach the pawn.
TEST_F(SkillPlayTest, TheTestServersSkillMessagesPlayThroughTheBridge) {
    SSkillAttr* skill = Skill();
    auto deliver = [&](const std::vector<uint8_t>& whole) {
        CMessageWriter payload;
        payload.WriteBytes(whole.data() + 4, whole.size() - 4);
        return Dispatch(whole[2], whole[3], payload);
    };
    testserver::SSkillUse use;
    use.qwCasterID = kMainId;
    use.bySlot = 2;
    use.wSkillID = kPlaySkillId;
    use.wCastTenths = 10;
    use.wProcessTenths = 5;
    use.qwTargetID = kSkillPlayOtherId;
    use.hits = {testserver::SSkillHit{kSkillPlayOtherId, -42, 0, 2}};
    const std::vector<std::vector<uint8_t>> round = testserver::SkillUseRound(use);
    ASSERT_EQ(round.size(), 4u);
    EXPECT_EQ(round[0][4 + 12], 0);
    EXPECT_EQ(round[3][4 + 12], 17);
    SSkillSlot& slot = *m_pMain->GetSkillEffect(2);
    ASSERT_EQ(deliver(round[0]), 0);
    EXPECT_EQ(slot.pSkill, skill);
    EXPECT_EQ(slot.bActive, 1);
    ASSERT_EQ(deliver(round[1]), 0);
    ASSERT_EQ(deliver(round[2]), 0);
    EXPECT_EQ(slot.bResultPending, 1);
    m_pMain->SkillEffectFinish(2);  // the emitter's end
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 42);
    EXPECT_EQ(m_pMain->m_dwLastSkillLine, 56601u);
    ASSERT_EQ(deliver(round[3]), 0);
    EXPECT_EQ(slot.bActive, 0);
    EXPECT_EQ(m_pMain->m_bSkillInProgress, 0);

    ASSERT_EQ(deliver(testserver::SkillRefusal(kMainId, kPlaySkillId, 1, 10)), 0);
    EXPECT_EQ(m_pMain->SkillAreaState().m_dwLastSkillError, 1066u);

    skill->vecParam.Resize(0);
    for (int32_t p : {100, 40}) skill->vecParam.PushBack(p);
    ASSERT_EQ(deliver(testserver::SkillKnockBack(kSkillPlayOtherId, 56.0f + 50.0f, 106.0f, kPlaySkillId, 1)), 0);
    EXPECT_EQ(m_pOther->m_bKnockBack, 1);
    ASSERT_EQ(deliver(testserver::SkillRunSpeed(kSkillPlayOtherId, 12)), 0);
    EXPECT_FLOAT_EQ(m_pOther->m_fRunSpeedBonus, 12.0f);
    ASSERT_EQ(deliver(testserver::SkillShareDamage(kMainId, 9, {kSkillPlayOtherId})), 0);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 9);
}

}  // namespace
