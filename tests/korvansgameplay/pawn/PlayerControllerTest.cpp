// The player controller's state table: changes, the server's state type,
// the end of actions, fights, the state notice and the skill-use record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "WalkFixture.h"
#include "bridge/GameMessage.h"
#include "pawn/ControllerCmd.h"
#include "pawn/PlayerState.h"
#include "MessageWriter.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"

namespace {

class PlayerControllerTest : public WalkFixture {
protected:
    KPlayerController* Other() {
        if (!m_pOther) m_pOther = MakePlayer(0x2000000000000002ull, KVector3{40.0f, -32.0f, 0.0f}, false);
        return m_pOther->GetPlayerController();
    }
    KPlayerBase* m_pOther = nullptr;
};

TEST_F(PlayerControllerTest, ChangingToTheCurrentStateEndsAndBeginsItAgain) {
    KPlayerController* c = Other();
    c->SetCurrentState(5, 1, 0.0f);
    c->m_PC2PCTradeState.m_fTime = 3.0f;
    EXPECT_EQ(c->SetCurrentState(5, 1, 0.0f), 0);
    EXPECT_EQ(c->m_PC2PCTradeState.m_fTime, 0.0f);  // begun again
    EXPECT_EQ(c->m_ePrevPlayerState, 5);
    EXPECT_EQ(c->GetCurrentState(), 5);
    EXPECT_EQ(c->GetCurPlayerState(), &c->m_PC2PCTradeState);
    EXPECT_EQ(m_pOther->m_nPlayerStateId, 5);
}

TEST_F(PlayerControllerTest, EveryIdAnswersItsStateObjectAndUnknownIdsAreLoggedAndIgnored) {
    KPlayerController* c = Other();
    for (int32_t id : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16, 17, 36, 37}) {
        PlayerStateBase* state = c->GetPlayerState(id);
        ASSERT_NE(state, nullptr) << id;
        EXPECT_EQ(state->GetStateId(), id);
    }
    // The main player answers its own run and attack states.
    EXPECT_EQ(Main()->GetPlayerState(0), &Main()->m_RunState);
    EXPECT_EQ(Main()->GetPlayerState(1), &Main()->m_AttackState);
    KLogCapture log;
    for (int32_t id : {6, 13, 15, 18, 35, 38, 255, -1}) {
        EXPECT_EQ(c->GetPlayerState(id), nullptr) << id;
        EXPECT_EQ(c->SetCurrentState(id, 1, 0.0f), -1) << id;
    }
    EXPECT_TRUE(log.Contains(u"EPLAYERSTATE = 13\n"));
    EXPECT_EQ(c->GetCurrentState(), 2);
}

TEST_F(PlayerControllerTest, TheServersStateTypeTable) {
    struct Case {
        int32_t start, action, type, expected;
    };
    const Case cases[] = {
        {5, 0, 5, 5},      // the current id changes nothing
        {2, 0, 8, 8},      // any other id is entered
        {5, 129, 255, 3},  // forced dead
        {5, 0, 255, 2},    // forced end without a command: stand
        {2, 0, 255, 2},    // 255 always acts
        {5, 0, 13, 5},     // an unknown id is ignored
    };
    KPlayerController* c = Other();
    for (const Case& k : cases) {
        c->SetCurrentState(k.start, 0, 0.0f);
        EXPECT_EQ(c->SetCurrentType(k.action, k.type, 0.0f), 0);
        EXPECT_EQ(c->GetCurrentState(), k.expected) << k.start << " " << k.type;
    }
}

TEST_F(PlayerControllerTest, EndActionStandsForFinishedActionsAndLogsOtherIds) {
    KPlayerController* c = Other();
    for (int32_t id : {0, 1, 8, 14, 36, 37}) {
        c->SetCurrentState(5, 0, 0.0f);
        c->EndAction(id);
        EXPECT_EQ(c->GetCurrentState(), 2) << id;
    }
    KLogCapture log;
    c->SetCurrentState(5, 0, 0.0f);
    c->EndAction(5);
    EXPECT_EQ(c->GetCurrentState(), 5);
    EXPECT_TRUE(log.Contains(u"ePrevState = 5\n"));
    // 37 passes through the stand state before the next command.
    c->SetCurrentState(37, 0, 0.0f);
    c->EndAction(37);
    EXPECT_EQ(c->m_ePrevPlayerState, 2);
}

TEST_F(PlayerControllerTest, IntoFightStatePlacesThePawnFrom200Units) {
    KPlayerController* c = Other();
    const KVector3 start = m_pOther->m_Pos;
    c->IntoFightState(KVector3{start.x + 199.0f, start.y, 0.0f}, 1);
    EXPECT_EQ(m_pOther->m_Pos.x, start.x);
    EXPECT_EQ(c->m_bFightState, 1);
    EXPECT_EQ(m_pOther->m_bFightState, 1);  // the pawn's copy, which the event table reads
    c->IntoFightState(KVector3{start.x + 200.0f, start.y, 0.0f}, 0);
    EXPECT_EQ(m_pOther->m_Pos.x, start.x + 200.0f);
    EXPECT_EQ(c->m_bFightState, 0);
    EXPECT_EQ(m_pOther->m_bFightState, 0);
}

TEST_F(PlayerControllerTest, StopWarpKeepsAPause) {
    KPlayerController* c = Other();
    c->SetCurrentState(9, 0, 0.0f);
    c->StopWarpThePawn();
    EXPECT_EQ(c->GetCurrentState(), 9);
    c->SetCurrentState(7, 0, 0.0f);
    c->StopWarpThePawn();
    EXPECT_EQ(c->GetCurrentState(), 2);
}

TEST_F(PlayerControllerTest, TheStateNoticeAlwaysCarries19) {
    Sent().Clear();
    EXPECT_EQ(Other()->NotifyMessage(7, 0x01020304), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& m = Sent().Sent()[0];
    EXPECT_EQ(m.route, 3);
    EXPECT_EQ(m.mainType, 36);
    EXPECT_EQ(m.byCmdType, 4);
    EXPECT_EQ(m.payload, (std::vector<uint8_t>{19, 0, 0, 0, 4, 3, 2, 1}));
}

TEST_F(PlayerControllerTest, StateNamesLeaveOutIBServiceAndPause) {
    KBasicString name;
    EXPECT_EQ(PlayerStateBase::FindPlayerStateString(0, name), 0);
    EXPECT_EQ(name, KBasicString(u"EPS_Run"));
    EXPECT_EQ(PlayerStateBase::FindPlayerStateString(255, name), 0);
    EXPECT_EQ(name, KBasicString(u"EPS_ForceState"));
    EXPECT_EQ(PlayerStateBase::FindPlayerStateString(4, name), -1);
    EXPECT_EQ(PlayerStateBase::FindPlayerStateString(9, name), -1);
}

TEST_F(PlayerControllerTest, BadSkillUseRecordsAreDroppedWithALogLine) {
    KPlayerController* c = Other();
    KLogCapture log;
    std::vector<uint8_t> record(18, 0);
    record[9] = 1;
    record[10] = 5;  // slot out of range
    auto useSkill = [&](size_t size) {
        CMessageReader message(record.data(), size);
        return m_pOther->S2CUseSkill(message);
    };
    EXPECT_EQ(useSkill(record.size()), -1);
    record[10] = 0;
    record[14] = 0xEE;  // no such skill
    EXPECT_EQ(useSkill(record.size()), -1);
    EXPECT_EQ(useSkill(17), -1);  // short
    EXPECT_EQ(c->GetCurrentState(), 2);
    EXPECT_TRUE(log.Contains(u"skill slot 5 out of range")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"no skill 238 level 0")) << log.Dump();
}

// The skill-use record by phase: 0 casts (36) and 16 launches (37) for the
// record's time, 18 interrupts a cast and stands; the stop record ends a
// cast or launch; the attrition of a hit shortens them; the operating types;
// a play motion of the server stands the player first.
TEST_F(PlayerControllerTest, SkillPhasesAttritionPlayMotionsAndWarps) {
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto* attr = new SSkillAttr;  // the manager owns its records
    attr->wSkillID = 70;
    skills->m_mapSkill.InsertUnique((uint32_t(70) << 4) | 1, attr);
    KMainPlayerController* c = Main();
    auto use = [&](uint8_t phase, uint16_t tenths, bool stop = false) {
        std::vector<uint8_t> record(18, 0);
        record[9] = 1;  // the result code: used
        record[10] = 2;  // skill slot
        record[11] = 1;  // level
        record[12] = phase;
        record[14] = 70;
        record[16] = uint8_t(tenths);
        record[17] = uint8_t(tenths >> 8);
        return stop ? c->StopSkill(MessageOver(record.data(), int32_t(record.size())))
                    : c->UseSkill(MessageOver(record.data(), int32_t(record.size())));
    };
    ASSERT_EQ(use(0, 25), 0);
    EXPECT_EQ(c->GetCurrentState(), 36);
    EXPECT_FLOAT_EQ(c->m_CastState.m_fTime, 2.5f);
    EXPECT_EQ(c->m_CastState.m_bySkillSlot, 2);
    // A hit's attrition: 2.5 - 0.5 = 2.0; then 1.2 - 1.0 = 0.2, not above 1.0: 0.
    m_pMain->m_fSpellAttritRate = 0.5f;
    c->SpellAttrit();
    EXPECT_FLOAT_EQ(c->m_CastState.m_fTime, 2.0f);
    c->m_CastState.m_fTime = 1.2f;
    m_pMain->m_fSpellAttritRate = 1.0f;
    c->SpellAttrit();
    EXPECT_FLOAT_EQ(c->m_CastState.m_fTime, 0.0f);
    ASSERT_EQ(use(18, 0), 0);
    EXPECT_EQ(c->GetCurrentState(), 2) << "phase 18 interrupts the cast";
    ASSERT_EQ(use(16, 40), 0);
    EXPECT_EQ(c->GetCurrentState(), 37);
    EXPECT_FLOAT_EQ(c->m_LaunchState.m_fTime, 4.0f);
    m_pMain->m_fSpellAttritRate = 1.0f;
    c->SpellAttrit();
    EXPECT_FLOAT_EQ(c->m_LaunchState.m_fTime, 4.0f) << "a launch without its bar keeps its time";
    c->m_LaunchState.m_bLaunchBar = 1;
    m_pMain->m_fSpellAttritRate = 5.0f;
    c->SpellAttrit();
    EXPECT_FLOAT_EQ(c->m_LaunchState.m_fTime, 0.0f);
    ASSERT_EQ(use(0, 0, true), 0);
    EXPECT_EQ(c->GetCurrentState(), 2) << "the stop record ends the launch";
    ASSERT_EQ(use(17, 0), 0);
    EXPECT_EQ(c->GetCurrentState(), 2) << "phase 17 is the effect alone";

    // The operating type 2 switches the ground projector on for twice the
    // skill's area; back to 1 switches it off; the same type changes nothing.
    SSkillAttr area;
    area.byRange1 = 12;
    c->m_pSkillConfirmData = &area;
    EXPECT_EQ(c->SetControllerType(KMainPlayerController::kTypeNormal), 0);
    EXPECT_EQ(c->SetControllerType(KMainPlayerController::kTypeSkillTarget), 1);
    EXPECT_EQ(c->m_bProjectorOn, 1);
    EXPECT_FLOAT_EQ(c->m_fProjectorSize, 24.0f);
    EXPECT_EQ(c->SetControllerType(KMainPlayerController::kTypeNormal), 1);
    EXPECT_EQ(c->m_bProjectorOn, 0);
    EXPECT_EQ(c->SetControllerType(KMainPlayerController::kTypeLargeMap), 1);
    EXPECT_EQ(c->m_bProjectorOn, 0);
    c->SetControllerType(KMainPlayerController::kTypeNormal);
    c->m_pSkillConfirmData = nullptr;

    // A play motion from the server: only while the state may change; it
    // stands the player first.
    c->SetCurrentState(8, 1, 0.0f);
    c->ServerEvent_PlayMotion(30);
    EXPECT_EQ(c->GetCurrentState(), 2);
}

// The states a skill needs (rules 0, 1, 2, others), the cool-down of 42/14
// (the 64-bit time narrowed, the group key at offset 22, players only, short
// records dropped) and the state counter of 42/13.
TEST_F(PlayerControllerTest, RequiredStatesCoolDownsAndTheStateCounter) {
    CStateManager* states = Singletons().Fresh<CStateManager>();
    for (uint16_t id : {1, 2, 3}) {
        auto* s = new SStateData;  // the manager owns its records
        s->wStateID = id;
        s->nContinueTime = 60;
        states->m_mapState.InsertUniqueResize(id, s);
    }
    ASSERT_NE(m_pMain->SetSkillState(1, 0, 0, 0, 0, 1), nullptr);
    ASSERT_NE(m_pMain->SetSkillState(2, 0, 0, 0, 0, 1), nullptr);
    auto skill = [](SSkillAttr& attr, uint16_t rule, const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        attr.wStateCheckMode = rule;
        for (uint16_t id : a) attr.vecNeedStateA.PushBack(id);
        for (uint16_t id : b) attr.vecNeedStateB.PushBack(id);
    };
    const struct {
        uint16_t rule;
        std::vector<uint16_t> a, b;
        int expected;
    } cases[] = {
        {0, {}, {}, 1},        {7, {}, {}, 1},         // nothing needed
        {0, {3, 2}, {}, 1},    {0, {3}, {}, 14},       // any
        {1, {1, 2}, {}, 1},    {1, {1, 3}, {}, 14},    // all
        {2, {1}, {3, 2}, 1},   {2, {1}, {3}, 14},      // all, and one of the second
        {2, {1}, {}, 14},      {2, {3}, {2}, 14},      //
        {3, {1}, {}, 14},                              // no such rule
    };
    for (const auto& c : cases) {
        SSkillAttr attr;
        skill(attr, c.rule, c.a, c.b);
        EXPECT_EQ(m_pMain->CheckSkillState(&attr), c.expected) << "rule " << c.rule;
    }
    EXPECT_EQ(m_pMain->CheckSkillState(nullptr), 14);

    auto coolDown = [&](uint64_t id, double seconds, uint16_t key, int32_t cut = 0) {
        CMessageWriter w;
        w.WriteU64(id);
        w.WriteF64(seconds);
        w.WriteZeros(6);
        w.WriteU16(key);
        if (cut > 0) {
            CMessageWriter shorter;
            shorter.WriteBytes(w.Data(), size_t(cut));
            return Dispatch(42, 14, shorter);
        }
        return Dispatch(42, 14, w);
    };
    m_pMain->SkillAreaState().m_vecSkillCoolDown.Resize(0);
    EXPECT_EQ(coolDown(kMainId, 12.5, 33), 0);
    ASSERT_EQ(m_pMain->SkillAreaState().m_vecSkillCoolDown.Count(), 1);
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecSkillCoolDown[0].wGroup, 33);
    EXPECT_FLOAT_EQ(m_pMain->SkillAreaState().m_vecSkillCoolDown[0].fSeconds, 12.5f);
    KLogCapture log;
    coolDown(kMainId, 1.0, 34, 23);
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecSkillCoolDown.Count(), 1) << "a short record starts nothing";
    EXPECT_TRUE(log.Contains(u"KPawnBase::SetSkillCoolDown")) << log.Dump();

    // 42/13: a value while the counter runs becomes its value; 0 (or a
    // counter that does not run) clears it.
    auto counter = [&](int32_t value) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteI32(value);
        return Dispatch(42, 13, w);
    };
    m_pMain->m_bPendingSkillValue = 1;
    m_pMain->m_nPendingSkillCompanion = 9;
    counter(5);
    EXPECT_EQ(m_pMain->m_bPendingSkillValue, 1);
    EXPECT_EQ(m_pMain->m_nPendingSkillValue, 5);
    counter(0);
    EXPECT_EQ(m_pMain->m_bPendingSkillValue, 0);
    EXPECT_EQ(m_pMain->m_nPendingSkillValue, 0);
    EXPECT_EQ(m_pMain->m_nPendingSkillCompanion, 0);
    counter(6);
    EXPECT_EQ(m_pMain->m_nPendingSkillValue, 0) << "a counter that does not run stays clear";
}

}  // namespace

namespace {

// Another player's attack motion on the local player wears down the local
// player's cast (not for attack kinds 4 and 7), and its skill motion turns
// the attacker to face the pawn it aims at.
// The attrition a hit takes off the cast is the player's spell-attrition
// rate, which the talents set (0.2 after a reset).
TEST_F(PlayerControllerTest, AHitWearsTheCastByThePlayersSpellAttritionRate) {
    KMainPlayerController* local = Main();
    m_pMain->ResetTalentData();
    local->m_eCurPlayerState = 36;  // casting
    local->m_CastState.m_fTime = 2.5f;
    local->SpellAttrit();
    EXPECT_FLOAT_EQ(local->m_CastState.m_fTime, 2.3f);
}

TEST_F(PlayerControllerTest, AnAttackMotionOnTheLocalPlayerWearsItsCastAndTheCasterFacesItsFocus) {
    KPlayerController* attacker = Other();
    struct Case {
        uint8_t kind;
        float castLeft;
    };
    for (const Case& k : {Case{1, 2.0f}, Case{4, 2.5f}, Case{7, 2.5f}}) {
        KMainPlayerController* local = Main();
        local->m_CastState.m_fTime = 2.5f;
        local->m_eCurPlayerState = 36;  // casting
        m_pMain->m_fSpellAttritRate = 0.5f;
        MotionCmd hit(attacker, MotionCmd::kAttack);
        hit.m_byAtkKind = k.kind;
        hit.m_TargetID = m_pMain->GetObjectID();
        EXPECT_EQ(hit.Execute(), 0);
        EXPECT_FLOAT_EQ(local->m_CastState.m_fTime, k.castLeft) << int(k.kind);
    }
    // A skill motion: the attacker, facing away, turns to its focus at once.
    m_pOther->SetRotation(KRotation{0, 0, 0});
    m_pOther->SetMotionFocusPawn(m_pMain);
    MotionCmd skill(attacker, MotionCmd::kSkillMotion);
    skill.m_byMotion = 3;
    EXPECT_EQ(skill.Execute(), 0);
    const KVector3 toFocus = m_pMain->m_Pos - m_pOther->m_Pos;
    // Its front (the figure's -x) towards the focus: half a turn from the
    // direction's own yaw.
    EXPECT_EQ(uint16_t(m_pOther->m_Rot.yaw), uint16_t(toFocus.ToRotation().yaw + 32768));
    EXPECT_NE(m_pOther->m_Rot.yaw, 0);
}

}  // namespace
