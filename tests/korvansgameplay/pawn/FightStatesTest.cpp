// The fight and other player states: blow orders, the strong blow, the
// attack interval, cast and launch with their bad inputs, the deity-key
// launch, the stand state's idle motions, the freeze, the dead state, sitting
// and pausing. Random numbers and time are injected (Platform::SRand, the
// pre-drawn number table, the frame times given to the ticks).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "SkillTableFill.h"
#include "PlatformClock.h"
#include "ReplayCountingPlayerState.h"
#include "WalkFixture.h"
#include "ValueScope.h"
#include "base/SysFunctionManager.h"
#include "base/StringInfoManager.h"
#include "base/PlayerChatHooks.h"
#include "character/CharacterMotionManager.h"
#include "character/KOrvanTimeBarDlg.h"
#include "WindowTestSupport.h"
#include "deity/PlayerDeityState.h"
#include "files/EngineManagers.h"
#include "hud/KOrvanStateDlg.h"
#include "input/InputManager.h"
#include "minigames/PlayerMiniGameState.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KViewport.h"
#include "skills/SkillManager.h"
#include "skills/TurnManager.h"
#include "team/TeamManager.h"

namespace {

constexpr uint64_t kOtherId = 0x2000000000000002ull;
constexpr uint16_t kSkill = 700;

// Every basic motion 0-39 and the weapon set's 100-139, so any number plays.
SCHARACTERTYPE_MOTION_ATTR* MakeFullMotionTable() {
    auto* attr = new SCHARACTERTYPE_MOTION_ATTR;
    for (int32_t n = 0; n < 40; ++n) {
        auto* m = new SCHARACTER_MOTION;
        m->nMotionKey = n;
        m->strAnimName = KBasicString(u"B00");
        attr->vecCommon.PushBack(m);
    }
    auto* set = new SCHARACTER_MOTIONTYPE_ATTR;
    for (int32_t i = 0; i < 40; ++i) {
        auto* m = new SCHARACTER_MOTION;
        m->nMotionKey = 100 + i;
        m->strAnimName = KBasicString(u"W1");
        set->vecMotion.PushBack(m);
    }
    attr->vecWeaponGroup.PushBack(set);
    return attr;
}

// The 42/1 record from the object id: result 1, slot, level 1, phase, skill, time.
std::vector<uint8_t> SkillUse(uint64_t id, uint8_t slot, uint8_t phase, uint16_t skill, uint16_t tenths) {
    std::vector<uint8_t> b(18, 0);
    for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(id >> (8 * i));
    b[9] = 1;
    b[10] = slot;
    b[11] = 1;
    b[12] = phase;
    b[14] = uint8_t(skill);
    b[15] = uint8_t(skill >> 8);
    b[16] = uint8_t(tenths);
    b[17] = uint8_t(tenths >> 8);
    return b;
}

class FightStatesTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        m_pTable = MakeFullMotionTable();
        m_pMain->m_pMotionAttr = m_pTable;
        m_pOther = MakePlayer(kOtherId, KVector3{-140.0f, -150.0f, 0.0f}, false);
        m_pOther->m_pMotionAttr = m_pTable;
        m_pOther->m_nHP = 100;
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pNumbers = Singletons().Fresh<CProbabilityManager>();
        m_pNumbers->m_vecNumbers.Resize(CProbabilityManager::kNumberCount);
        for (int32_t i = 0; i < m_pNumbers->m_vecNumbers.Count(); ++i) m_pNumbers->m_vecNumbers[i] = 0;
        m_pNumbers->m_nNumberCursor = 0;
    }
    void TearDown() override {
        m_pMain->m_pNowTurnAttr = nullptr;
        WalkFixture::TearDown();
        delete m_pTable;
    }
    SSkillAttr* AddSkill(uint16_t id) {
        SkillTableFill::AddSkill(id, 1, 0, {});
        return m_pSkills->GetSkillData(id, 1);
    }
    // The motion the pawn plays now and its play time.
    static int32_t Motion(KPlayerBase* pawn) { return pawn->m_nPlayMotionEndEvent; }

    SCHARACTERTYPE_MOTION_ATTR* m_pTable = nullptr;
    KPlayerBase* m_pOther = nullptr;
    CSkillManager* m_pSkills = nullptr;
    CProbabilityManager* m_pNumbers = nullptr;
};

TEST_F(FightStatesTest, TheFourBlowOrdersAreThe24OrdersOfFourMotionsInLexicographicOrder) {
    EXPECT_EQ((std::vector<int32_t>{PlayerState_Attack::FourBlowMotion(0, 0), PlayerState_Attack::FourBlowMotion(0, 1),
                                    PlayerState_Attack::FourBlowMotion(0, 2), PlayerState_Attack::FourBlowMotion(0, 3)}),
              (std::vector<int32_t>{100, 101, 102, 103}));
    EXPECT_EQ(PlayerState_Attack::FourBlowMotion(1, 2), 103);
    EXPECT_EQ(PlayerState_Attack::FourBlowMotion(1, 3), 102);
    EXPECT_EQ((std::vector<int32_t>{PlayerState_Attack::FourBlowMotion(23, 0), PlayerState_Attack::FourBlowMotion(23, 1),
                                    PlayerState_Attack::FourBlowMotion(23, 2), PlayerState_Attack::FourBlowMotion(23, 3)}),
              (std::vector<int32_t>{103, 102, 101, 100}));
    std::set<std::vector<int32_t>> orders;
    for (int32_t c = 0; c < 24; ++c) {
        std::vector<int32_t> o;
        for (int32_t s = 0; s < 4; ++s) o.push_back(PlayerState_Attack::FourBlowMotion(c, s));
        EXPECT_EQ(std::set<int32_t>(o.begin(), o.end()), (std::set<int32_t>{100, 101, 102, 103})) << c;
        if (c > 0) EXPECT_LT(*orders.rbegin(), o) << c;
        orders.insert(o);
    }
    EXPECT_EQ(orders.size(), 24u);
    EXPECT_EQ(PlayerState_Attack::TwoBlowMotion(0, 0), 100);
    EXPECT_EQ(PlayerState_Attack::TwoBlowMotion(0, 1), 101);
    EXPECT_EQ(PlayerState_Attack::TwoBlowMotion(1, 0), 101);
    EXPECT_EQ(PlayerState_Attack::TwoBlowMotion(1, 1), 100);
}

TEST_F(FightStatesTest, TwentyFiveBlowsWalkThroughOneOrderAndDrawANewOneAfterEveryFourth) {
    Platform::SRand(12345);
    m_pMain->m_fAtkInterval = 0.8f;
    m_pMain->SetMotionFocusPawn(m_pOther);
    PlayerState_AttackM& attack = Main()->m_AttackState;
    std::vector<int32_t> blows;
    std::vector<int32_t> combos;
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(Main()->SetCurrentState(1, 1, 0.0f), 0);
        blows.push_back(Motion(m_pMain));
        combos.push_back(attack.m_byCombo);
        EXPECT_LT(attack.m_byCombo, 24);
        EXPECT_EQ(attack.m_byComboStep, i % 4 + 1) << i;
        EXPECT_DOUBLE_EQ(m_pMain->m_dPlayTrackTime, double(0.8f));  // the blow lasts the interval
        EXPECT_FLOAT_EQ(attack.m_fActTime, 0.8f);
    }
    for (int g = 0; g < 6; ++g) {
        std::set<int32_t> group(blows.begin() + 4 * g, blows.begin() + 4 * g + 4);
        EXPECT_EQ(group, (std::set<int32_t>{100, 101, 102, 103})) << g;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(blows[size_t(4 * g + s)], PlayerState_Attack::FourBlowMotion(combos[size_t(4 * g)], s));
    }
    EXPECT_EQ(m_pMain->GetMotionFocusPawn(), m_pOther);  // the local form keeps the focus
}

TEST_F(FightStatesTest, TheStrongBlowPlays104OrWithTheTwoBlowWord100AndLeavesTheOrder) {
    m_pMain->SetMotionFocusPawn(m_pOther);
    m_pMain->m_fAtkInterval = 1.0f;
    PlayerState_AttackM& attack = Main()->m_AttackState;
    attack.m_byCombo = 5;
    attack.m_byComboStep = 2;
    m_pMain->m_byPendingAtkKind = 1;
    Main()->SetCurrentState(1, 1, 0.0f);
    EXPECT_EQ(Motion(m_pMain), 104);
    EXPECT_EQ(attack.m_byCombo, 5);
    EXPECT_EQ(attack.m_byComboStep, 2);
    // A used-up order stays as it is through a strong blow: only the next
    // ordinary blow draws a new one.
    attack.m_byComboStep = 4;
    Main()->SetCurrentState(1, 1, 0.0f);
    EXPECT_EQ(Motion(m_pMain), 104);
    EXPECT_EQ(attack.m_byCombo, 5);
    EXPECT_EQ(attack.m_byComboStep, 4);
    attack.m_byComboStep = 2;
    STurnData turn;
    turn.wTwoBlow = 1;
    m_pMain->m_pNowTurnAttr = &turn;
    Main()->SetCurrentState(1, 1, 0.0f);
    EXPECT_EQ(Motion(m_pMain), 100);
    // With the two-blow word the ordinary blows walk the two-blow orders.
    m_pMain->m_byPendingAtkKind = 0;
    Main()->SetCurrentState(1, 1, 0.0f);
    EXPECT_LT(attack.m_byCombo, 2);
    EXPECT_EQ(attack.m_byComboStep, 1);
    m_pMain->m_pNowTurnAttr = nullptr;
}

// The plain attack state turns the attacker to its target at once; when the
// attacker is the engine's main player it tells the server the new facing
// (36/4 kind 17 with the facing byte), another player sends nothing.
TEST_F(FightStatesTest, APlainAttackTurnsToItsTargetAndTheMainPlayerSendsItsFacing) {
    const struct {
        const char* what;
        bool engineMain;
        size_t facingMessages;
    } cases[] = {{"another player", false, 0}, {"the engine's main player", true, 1}};
    for (const auto& c : cases) {
        ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, c.engineMain ? m_pOther : m_pMain);
        Sent().Clear();
        m_pOther->m_fAtkInterval = 0.5f;
        KRotation away = m_pOther->m_Rot;
        away.yaw = 16384;  // facing north, away from the main player in the west
        m_pOther->SetRotation(away);
        m_pOther->SetMotionFocusPawn(m_pMain);
        KPlayerController* other = m_pOther->GetPlayerController();
        other->SetCurrentState(1, 1, 0.0f);
        const int32_t turned = m_pOther->m_Rot.yaw;
        EXPECT_NE(turned, 16384) << c.what;
        std::vector<SSentGameMessage> facing;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 36 && m.byCmdType == 4) facing.push_back(m);
        ASSERT_EQ(facing.size(), c.facingMessages) << c.what;
        if (!facing.empty()) {
            ASSERT_GE(facing[0].payload.size(), 2u) << c.what;
            EXPECT_EQ(facing[0].payload[0], 17) << c.what;
            EXPECT_EQ(facing[0].payload[1], uint8_t(turned >> 8)) << c.what;
        }
        other->SetCurrentState(2, 1, 0.0f);
    }
}

TEST_F(FightStatesTest, AnAttackHoldsForTheIntervalThenTheNextCommandOrStand) {
    m_pOther->m_fAtkInterval = 0.5f;
    m_pOther->SetMotionFocusPawn(m_pMain);
    KPlayerController* other = m_pOther->GetPlayerController();
    other->SetCurrentState(1, 1, 0.0f);
    EXPECT_EQ(other->NeedQue(), 1);
    other->Tick(0.3);
    EXPECT_EQ(other->GetCurrentState(), 1);
    EXPECT_EQ(other->NeedQue(), 1);
    other->Tick(0.3);
    EXPECT_EQ(other->GetCurrentState(), 2);
    EXPECT_EQ(other->NeedQue(), 0);
    // The plain form gives up the focus at the end.
    EXPECT_EQ(m_pOther->GetMotionFocusPawn(), nullptr);
}

TEST_F(FightStatesTest, ALocalAttackWithoutFocusIsLoggedAndThePlayerStands) {
    KLogCapture log;
    m_pMain->SetMotionFocusPawn(nullptr);
    Main()->SetCurrentState(1, 1, 0.0f);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_TRUE(log.Contains(u"no motion focus")) << testing::PrintToString(log.Messages());
}

TEST_F(FightStatesTest, CastRunsItsTimeAndAdjustRemainTimeScalesWhatIsLeft) {
    SSkillAttr* skill = AddSkill(kSkill);
    skill->wCastMotion = 5;
    const std::vector<uint8_t> use = SkillUse(kMainId, 2, 0, kSkill, 40);
    ASSERT_EQ(Main()->UseSkill(MessageOver(use.data(), int32_t(use.size()))), 0);
    PlayerState_Cast& cast = Main()->m_CastState;
    ASSERT_EQ(Main()->GetCurrentState(), 36);
    EXPECT_EQ(cast.m_bySkillSlot, 2);
    EXPECT_FLOAT_EQ(cast.m_fTime, 4.0f);
    EXPECT_EQ(Motion(m_pMain), 105);  // the cast motion as a skill motion (+100)
    EXPECT_EQ(Main()->NeedQue(), 1);
    for (int i = 0; i < 4; ++i) Main()->Tick(0.5);
    EXPECT_NEAR(cast.m_fPassTime, 2.0f, 1e-5f);
    cast.AdjustRemainTime(0.5f);  // halfway through a 4 s cast: 1 s left
    EXPECT_NEAR(cast.m_fTime - cast.m_fPassTime, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m_pMain->m_fCastTime, cast.m_fTime);  // the pawn's cast time follows
    Main()->Tick(0.5);
    EXPECT_EQ(Main()->NeedQue(), 1);
    Main()->Tick(0.6);
    EXPECT_EQ(cast.m_bDone, 1);
    EXPECT_EQ(Main()->GetCurrentState(), 36);  // finished, the state stays until phase 18
    EXPECT_EQ(cast.CanChange(), 1);
    const std::vector<uint8_t> end = SkillUse(kMainId, 2, 18, kSkill, 0);
    Main()->UseSkill(MessageOver(end.data(), int32_t(end.size())));
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    EXPECT_EQ(cast.m_bySkillSlot, PlayerState_Cast::kNoSlot);
}

// A stop (42/1 result 12) ends the slot's use: without an emitter whose
// main phase runs it ends at once; the skill-movement words go.
TEST_F(FightStatesTest, AStoppedSkillEndsItsSlotAndTheMovementWords) {
    SSkillAttr* skill = AddSkill(kSkill);
    SSkillSlot* slot = m_pMain->GetSkillEffect(1);
    ASSERT_NE(slot, nullptr);
    slot->bActive = 1;
    slot->pSkill = skill;
    m_pMain->m_anSkillMoveWord[0] = 3;
    m_pMain->m_anSkillMoveWord[1] = 4;
    std::vector<uint8_t> stop = SkillUse(kMainId, 1, 0, kSkill, 0);
    stop[9] = 12;
    ASSERT_EQ(Main()->StopSkill(MessageOver(stop.data(), int32_t(stop.size()))), 0);
    EXPECT_EQ(m_pMain->GetSkillEffect(1)->bActive, 0);
    EXPECT_EQ(m_pMain->m_anSkillMoveWord[0], 0);
    EXPECT_EQ(m_pMain->m_anSkillMoveWord[1], 0);
}

// With the fight-info switch the main player hears entering (56406) and
// leaving (56407) a fight in the centre, white; no change says nothing.
TEST_F(FightStatesTest, EnteringAndLeavingAFightIsToldInTheCentre) {
    static std::vector<int32_t> s_Colours;
    s_Colours.clear();
    ValueScope<void (*)(const KBasicString&, int32_t)> hook(
        SPlayerChatHooks::s_pfnShowColorCenterInfo, [](const KBasicString&, int32_t colour) { s_Colours.push_back(colour); });
    Singletons().Fresh<CStringInfoManager>();
    ASSERT_EQ(m_pMain->m_bMainPlayer, 1);
    Main()->IntoFightState(m_pMain->m_Pos, 1);
    EXPECT_TRUE(s_Colours.empty()) << "the switch is off";
    Main()->IntoFightState(m_pMain->m_Pos, 0);
    Switches().Set(FO_ENABLESHOWFIGHTINFO, 1);
    Main()->IntoFightState(m_pMain->m_Pos, 1);
    Main()->IntoFightState(m_pMain->m_Pos, 1);
    Main()->IntoFightState(m_pMain->m_Pos, 0);
    EXPECT_EQ(s_Colours, (std::vector<int32_t>{0xFFFFFF, 0xFFFFFF}));
}

// The end of the main player's use (phases 17 and 18) of a skill that hunts
// on locks on and attacks the target its slot was aimed at (43/0 mode 3)
// while that pawn is still the target and the player may attack; in every
// other case the hunt goes on against the enemy (a HuntCmd, target slot).
TEST_F(FightStatesTest, TheEndOfAHuntingSkillLocksOnItsTargetElseHuntsTheEnemy) {
    SSkillAttr* skill = AddSkill(kSkill);
    ASSERT_NE(skill, nullptr);
    struct Case {
        const char* what;
        bool hunts, stillTarget;
        uint8_t ban, phase;
        bool locks;
    } const cases[] = {
        {"a hunting skill ends", true, true, 0, 17, true},
        {"a hunting skill is interrupted", true, true, 0, 18, true},
        {"a skill that does not hunt", false, true, 0, 17, false},
        {"the target changed", true, false, 0, 17, false},
        {"attacks banned", true, true, 0x08, 18, false},
    };
    const std::vector<uint8_t> lockOn = {3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main()->ClearCmd();
        skill->bEndContinue = c.hunts;
        m_pMain->m_byBanState = c.ban;
        m_pMain->m_byCurSkillEffect = 2;
        m_pMain->GetSkillEffect(2)->nTargetID = kOtherId;
        m_pMain->m_pTargetPawn = c.stillTarget ? m_pOther : m_pMain;
        m_pMain->m_pEnemyPawn = m_pOther;
        Sent().Clear();
        const std::vector<uint8_t> end = SkillUse(kMainId, 2, c.phase, kSkill, 10);
        ASSERT_EQ(Main()->UseSkill(MessageOver(end.data(), int32_t(end.size()))), 0);
        std::vector<std::vector<uint8_t>> locks;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 43 && m.byCmdType == 0) locks.push_back(m.payload);
        EXPECT_EQ(locks, c.locks ? std::vector<std::vector<uint8_t>>{lockOn} : std::vector<std::vector<uint8_t>>{});
        ControllerCmdBase* hunt = Main()->GetTargetCmd();
        EXPECT_EQ(hunt && hunt->GetType() == eCtrlCmd_Hunt, !c.locks);
        m_pMain->m_pTargetPawn = nullptr;
        m_pMain->m_pEnemyPawn = nullptr;
        m_pMain->m_byBanState = 0;
    }
    Main()->ClearCmd();
}

TEST_F(FightStatesTest, ARescaleToNothingFinishesTheCastAtOnce) {
    AddSkill(kSkill);
    const std::vector<uint8_t> use = SkillUse(kMainId, 0, 0, kSkill, 30);
    Main()->UseSkill(MessageOver(use.data(), int32_t(use.size())));
    Main()->Tick(1.0);
    m_pMain->AdjustCastTimeRatio(0.0f);
    EXPECT_EQ(Main()->m_CastState.m_bDone, 1);
    EXPECT_FLOAT_EQ(Main()->m_CastState.m_fTime, 0.0f);
    EXPECT_EQ(Main()->NeedQue(), 0);
}

TEST_F(FightStatesTest, CastOrLaunchWithoutARecordOrWithSlotFiveIsLoggedAndThePlayerStands) {
    AddSkill(kSkill);
    struct Case {
        uint8_t slot;
        uint8_t phase;
        uint16_t skill;
    };
    for (const Case c : {Case{5, 0, kSkill}, Case{9, 16, kSkill}, Case{1, 0, 999}, Case{1, 16, 999}}) {
        KLogCapture log;
        const std::vector<uint8_t> use = SkillUse(kMainId, c.slot, c.phase, c.skill, 20);
        EXPECT_EQ(Main()->UseSkill(MessageOver(use.data(), int32_t(use.size()))), -1);
        EXPECT_EQ(Main()->GetCurrentState(), 2);
        EXPECT_GT(log.Entries().size(), 0u);
    }
    // A state entered for a slot that holds no skill record.
    for (int32_t id : {36, 37}) {
        KLogCapture log;
        m_pMain->GetSkillEffect(3)->pSkill = nullptr;
        if (id == 36) Main()->m_CastState.m_bySkillSlot = 3;
        else Main()->m_LaunchState.m_bySkillSlot = 3;
        Main()->SetCurrentState(id, 1, 0.0f);
        EXPECT_EQ(Main()->GetCurrentState(), 2) << id;
        EXPECT_TRUE(log.Contains(u"holds no skill record")) << id;
        Main()->Tick(0.1);
    }
}

TEST_F(FightStatesTest, ADeityKeyLaunchWithALevelOneChipLastsFiveSeconds) {
    EXPECT_FLOAT_EQ(PlayerState_Launch::DeityChipLaunchTime(1), 5.0f);
    EXPECT_FLOAT_EQ(PlayerState_Launch::DeityChipLaunchTime(98), 10.0f);
    AddSkill(0x5001);
    m_pMain->DeityState().m_vecDeityKeyChip.PushBack(SPlayerDeityState::SDeityKeyChip{1, 40});  // another kind: ignored
    m_pMain->DeityState().m_vecDeityKeyChip.PushBack(SPlayerDeityState::SDeityKeyChip{2, 1});
    const std::vector<uint8_t> use = SkillUse(kMainId, 1, 16, 0x5001, 20);
    ASSERT_EQ(Main()->UseSkill(MessageOver(use.data(), int32_t(use.size()))), 0);
    ASSERT_EQ(Main()->GetCurrentState(), 37);
    EXPECT_FLOAT_EQ(Main()->m_LaunchState.m_fTime, 5.0f);
    for (int i = 0; i < 24; ++i) Main()->Tick(0.2);
    EXPECT_EQ(Main()->GetCurrentState(), 37);
    Main()->Tick(0.21);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
}

TEST_F(FightStatesTest, ALaunchWithItsBarEndsEarlyWhenItsTargetIsGoneOrDead) {
    SSkillAttr* skill = AddSkill(kSkill);
    skill->byLaunchBar = 1;
    struct Case {
        bool bound;
        int32_t hp;
        int32_t stateAfter;
    };
    for (const Case c : {Case{true, 100, 37}, Case{true, 0, 2}, Case{false, 100, 2}}) {
        const uint64_t target = c.bound ? kOtherId : 0x7777ull;
        m_pOther->m_nHP = c.hp;
        const std::vector<uint8_t> use = SkillUse(kMainId, 4, 16, kSkill, 50);
        ASSERT_EQ(Main()->UseSkill(MessageOver(use.data(), int32_t(use.size()))), 0);
        m_pMain->GetSkillEffect(4)->nTargetID = target;
        ASSERT_EQ(Main()->GetCurrentState(), 37);
        EXPECT_EQ(Main()->m_LaunchState.m_bLaunchBar, 1);
        Main()->Tick(0.1);
        EXPECT_EQ(Main()->GetCurrentState(), c.stateAfter) << c.bound << " " << c.hp;
        Main()->SetCurrentState(2, 1, 0.0f);
    }
}

TEST_F(FightStatesTest, StandPlaysAnIdleMotionOnlyWhenTheTimerFallsBelowZero) {
    struct Case {
        int32_t draw;  // the 1-100 draw after the timer's
        int32_t motion;
    };
    for (const Case c : {Case{59, 110}, Case{60, 111}}) {
        m_pNumbers->m_nNumberCursor = 0;
        m_pNumbers->m_vecNumbers[1] = 0;           // the timer: 20 s
        m_pNumbers->m_vecNumbers[3] = c.draw - 1;  // the draw (1 + n mod 100)
        Main()->SetCurrentState(2, 1, 0.0f);
        EXPECT_FLOAT_EQ(Main()->m_StandState.m_fIdleTimer, 20.0f);
        m_pMain->m_nPlayMotionEndEvent = -1;
        Main()->Tick(20.0);  // exactly the timer: it reaches 0, nothing plays
        EXPECT_EQ(Motion(m_pMain), -1);
        Main()->Tick(0.02);
        EXPECT_EQ(Motion(m_pMain), c.motion) << c.draw;
    }
    // In a fight the timer stands still.
    Main()->m_bFightState = 1;
    const float timer = Main()->m_StandState.m_fIdleTimer;
    Main()->Tick(100.0);
    EXPECT_EQ(Main()->m_StandState.m_fIdleTimer, timer);
    Main()->m_bFightState = 0;
}

TEST_F(FightStatesTest, ATimedFreezeEndsOnTheFrameThatPassesItsTime) {
    PlayerState_Freeze& freeze = Main()->m_FreezeState;
    freeze.m_nFreezeMotion = 9;
    Main()->SetCurrentState(14, 1, 0.0f);
    EXPECT_EQ(Motion(m_pMain), 9);
    freeze.SetTimedEnd();
    freeze.m_fTime = 0.3f;
    Main()->Tick(0.2);
    EXPECT_EQ(Main()->GetCurrentState(), 14);
    Main()->Tick(0.2);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    // SetTimedEnd without a time ends on the next tick with a frame time.
    Main()->SetCurrentState(14, 1, 0.0f);
    freeze.SetTimedEnd();
    Main()->Tick(0.0);
    EXPECT_EQ(Main()->GetCurrentState(), 14);
    Main()->Tick(0.02);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
}

TEST_F(FightStatesTest, AFreezeBeforeAnyStoredMotionSetsNone) {
    EXPECT_EQ(Main()->m_FreezeState.m_nFreezeMotion, PlayerState_Freeze::kNoMotion);
    m_pMain->SetMotion(24, 0.0, 0, 0.1f);
    Main()->SetCurrentType(0, 14, 0.0f);  // the server's change to 14 carries no motion
    ASSERT_EQ(Main()->GetCurrentState(), 14);
    Main()->Tick(0.1);
    EXPECT_EQ(Motion(m_pMain), 24);  // the current motion plays on
}

TEST_F(FightStatesTest, LeavingTheDeadStateDeclinesTheReviveOffer) {
    m_pMain->MiniGameState().m_bLittleGameBusy = 1;
    Main()->SetCurrentType(KPlayerController::kActionForceDead, KPlayerController::kStateForce, 0.0f);
    ASSERT_EQ(Main()->GetCurrentState(), 3);
    EXPECT_EQ(Main()->m_DeadState.m_bDeadMsgShown, 0);
    EXPECT_EQ(m_pMain->MiniGameState().m_bLittleGameBusy, 0) << "death ends the mini-game mode";
    // The dying motion's end holds the animation on its last frame; the
    // pawn's own tick (its skill states) is not paused.
    Main()->MotionEnd(4);
    EXPECT_EQ(m_pMain->m_bMotionHold, 1);
    EXPECT_EQ(m_pMain->m_bPause, 0);
    m_pMain->PawnState().m_bReviveAsked = 1;
    Sent().Clear();
    Main()->SetCurrentState(2, 1, 0.0f);
    EXPECT_EQ(m_pMain->m_bMotionHold, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 42);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 9);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(m_pMain->PawnState().m_bReviveAsked, 0);
    // Without an offer pending the decline still goes out, answer 0.
    Main()->SetCurrentState(3, 1, 0.0f);
    Main()->SetCurrentState(2, 1, 0.0f);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[1].mainType, 42);
    EXPECT_EQ(Sent().Sent()[1].byCmdType, 9);
    EXPECT_EQ(Sent().Sent()[1].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(FightStatesTest, SetTypeShowsTheNewPostureOnlyWhileSeated) {
    Main()->m_SitdownState.SetType(1);  // not current: stored only
    EXPECT_EQ(Main()->m_SitdownState.m_bySitType, 1);
    m_pMain->m_nPlayMotionEndEvent = -1;
    EXPECT_EQ(Motion(m_pMain), -1);
    Main()->m_SitdownState.SetType(0);
    Main()->SetCurrentState(8, 1, 0.0f);
    EXPECT_EQ(Motion(m_pMain), 0);
    Main()->m_SitdownState.SetType(1);
    EXPECT_EQ(Motion(m_pMain), 30);
    Main()->SetCurrentState(2, 1, 0.0f);
    EXPECT_EQ(Main()->m_SitdownState.m_bySitType, 0);  // EndState clears it
}

// The seated main player's camera sinks within the frame, in steps of 0.2,
// to the first step at or below the root bone's height + 8 (race 0) or + 10
// (the other races); race 2 leaves the camera alone, and it never rises.
TEST_F(FightStatesTest, TheSeatedCameraSinksWithinTheFrameToTheSeatedBody) {
    ValueScope<KViewport*> active(g_pActiveViewport, nullptr);
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(camera, nullptr);
    g_pActiveViewport = camera;
    const struct {
        const char* what;
        uint8_t charType;
        float lookAt;
        float low;
        float high;
    } cases[] = {
        {"race 0: 8 above the bone", 0, 100.0f, 7.8f, 8.0f},
        {"race 1: 10 above the bone", 3, 100.0f, 9.8f, 10.0f},
        {"race 2: untouched", 4, 100.0f, 100.0f, 100.0f},
        {"already below the bound: it never rises", 0, 5.0f, 5.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pMain->m_byCharType = c.charType;
        // Without a loaded skeleton the bone lies at the pawn's centre.
        m_pMain->m_vWorldCenter = KVector3{m_pMain->m_Pos.x, m_pMain->m_Pos.y, 0.0f};
        camera->ChasePoint(KVector3{m_pMain->m_Pos.x, m_pMain->m_Pos.y, c.lookAt}, camera->m_Rot, camera->m_fDist,
                           KVector3{});
        Main()->SetCurrentState(8, 1, 0.0f);
        double dt = 0.02;
        Main()->GetCurPlayerState()->Process(&dt);
        const float z = camera->GetChasingTarget().z;
        EXPECT_GE(z, c.low - 1e-3f);
        EXPECT_LE(z, c.high + 1e-3f);
        Main()->SetCurrentState(2, 1, 0.0f);
    }
    m_pMain->m_byCharType = 0;
    camera->Destroy();
}

TEST_F(FightStatesTest, APauseLocksTheInputOfATeamMemberWhoDoesNotLead) {
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    for (const bool leader : {false, true}) {
        team->m_bInTeam = 1;
        team->m_bLeader = leader ? 1 : 0;
        CInputManager::Instance()->m_bLockSwitch = 0;
        Main()->SetCurrentState(9, 1, 0.0f);
        EXPECT_EQ(m_pMain->m_bPause, 1);
        EXPECT_EQ(m_pMain->m_bMotionHold, 1) << "the animation stops too";
        EXPECT_EQ(CInputManager::Instance()->m_bLockSwitch, leader ? 0 : 1) << leader;
        Main()->SetCurrentState(2, 1, 0.0f);
        EXPECT_EQ(CInputManager::Instance()->m_bLockSwitch, 0);
        EXPECT_EQ(m_pMain->m_bPause, 0);
        EXPECT_EQ(m_pMain->m_bMotionHold, 0);
    }
    team->m_bInTeam = 0;
}

}  // namespace

namespace {

// 36/4 type 5 (the change-state message): flag byte, parameter, then the
// state id with the action above it.
void ChangeState(CMessageWriter& w, uint64_t id, uint8_t state, uint8_t param, uint32_t action = 0) {
    w.WriteU64(id);
    w.WriteU8(5);
    w.WriteU8(0);
    w.WriteU8(param);
    w.WriteU8(0);
    w.WriteU32(uint32_t(state) | (action << 8));
}

void SkillUseMessage(CMessageWriter& w, uint64_t id, uint8_t result, uint8_t slot, uint8_t phase, uint16_t skill,
                     uint16_t tenths) {
    w.WriteU64(id);
    w.WriteU8(0);
    w.WriteU8(result);
    w.WriteU8(slot);
    w.WriteU8(1);
    w.WriteU8(phase);
    w.WriteU8(0);
    w.WriteU16(skill);
    w.WriteU16(tenths);
}

TEST_F(FightStatesTest, TheServersChangeStateMessageEntersEachStateOfTheTable) {
    auto change = [&](uint8_t state, uint8_t param, uint32_t action = 0) {
        CMessageWriter w;
        ChangeState(w, kMainId, state, param, action);
        return Dispatch(eMainFuncType_UpdateInfo, 4, w);
    };
    for (const uint8_t id : {3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16, 17}) {
        Main()->SetCurrentState(2, 1, 0.0f);
        EXPECT_EQ(change(id, 0), 0) << int(id);
        EXPECT_EQ(Main()->GetCurrentState(), id) << int(id);
    }
    Main()->SetCurrentState(2, 1, 0.0f);
    // A seated change carries the posture; an id outside the table changes nothing.
    change(8, 1);
    EXPECT_EQ(Main()->m_SitdownState.m_bySitType, 1);
    EXPECT_EQ(Motion(m_pMain), 30);
    KLogCapture log;
    change(13, 0);
    EXPECT_EQ(Main()->GetCurrentState(), 8);
    // 255 with action 129 forces the dead state.
    change(255, 0, 129);
    EXPECT_EQ(Main()->GetCurrentState(), 3);
}

TEST_F(FightStatesTest, SkillUseMessagesRunCastLaunchAndStopThroughTheBridge) {
    auto use = [&](uint8_t result, uint8_t slot, uint8_t phase, uint16_t skill, uint16_t tenths) {
        CMessageWriter w;
        SkillUseMessage(w, kMainId, result, slot, phase, skill, tenths);
        return Dispatch(eMainFuncType_Skill, 1, w);
    };
    AddSkill(kSkill);
    ASSERT_EQ(use(1, 0, 0, kSkill, 20), 0);
    EXPECT_EQ(Main()->GetCurrentState(), 36);
    // A stop result (12) breaks the cast off.
    use(12, 0, 0, kSkill, 0);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    use(1, 1, 16, kSkill, 10);
    EXPECT_EQ(Main()->GetCurrentState(), 37);
    for (int i = 0; i < 6; ++i) Main()->Tick(0.2);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    // A short record is dropped before any field is read.
    CMessageWriter shortRecord;
    shortRecord.WriteU64(kMainId);
    shortRecord.WriteU8(0);
    EXPECT_NE(Dispatch(eMainFuncType_Skill, 1, shortRecord), 0);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
}

TEST_F(FightStatesTest, TheServersAttackPlaysTheOrderAndAnAttackWithoutItsTargetDoesNothing) {
    m_pMain->m_fAtkInterval = 0.3f;
    CMessageWriter attack;
    attack.WriteU64(kMainId);
    attack.WriteU8(0);
    attack.WriteU8(0);  // an ordinary blow
    attack.WriteU16(0);
    attack.WriteU16(106);
    attack.WriteU16(106);
    attack.WriteU64(kOtherId);
    std::set<int32_t> blows;
    for (int i = 0; i < 4; ++i) {
        Dispatch(eMainFuncType_Skill2, 1, attack);
        EXPECT_EQ(Main()->GetCurrentState(), 1) << i;
        blows.insert(Motion(m_pMain));
        Main()->Tick(0.31);
    }
    EXPECT_EQ(blows, (std::set<int32_t>{100, 101, 102, 103}));
    EXPECT_EQ(Main()->GetCurrentState(), 2);
    CMessageWriter stranger;
    stranger.WriteU64(kMainId);
    stranger.WriteU8(0);
    stranger.WriteU8(0);
    stranger.WriteU16(0);
    stranger.WriteU16(106);
    stranger.WriteU16(106);
    stranger.WriteU64(0x9999);
    Dispatch(eMainFuncType_Skill2, 1, stranger);
    EXPECT_EQ(Main()->GetCurrentState(), 2);
}

}  // namespace

namespace {

TEST_F(FightStatesTest, TheCastBarFollowsTheCastAndContinuesFromWhereItStoodAfterARescale) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* bar = dynamic_cast<KOrvanTimeBarDlg*>(UI().Manager()->CreateKDialog(u"KOrvanTimeBarDlg", 0, 0, 200, 20, 2, 1, 1));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(KOrvanTimeBarDlg::Find(), bar);
    AddSkill(kSkill);
    const std::vector<uint8_t> use = SkillUse(kMainId, 0, 0, kSkill, 40);
    Main()->UseSkill(MessageOver(use.data(), int32_t(use.size())));
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_EQ(bar->m_eTimeBarType, 0);
    EXPECT_EQ(bar->m_eTimeBarCommonType, 5);
    EXPECT_FLOAT_EQ(bar->GetBarLength(), 4.0f);
    for (int i = 0; i < 4; ++i) Main()->Tick(0.5);
    EXPECT_NEAR(bar->GetPassTime(), 2.0f, 1e-5f);
    Main()->m_CastState.AdjustRemainTime(0.5f);  // 1 s left of 3
    Main()->Tick(0.5);
    // Half of what is left: the bar goes half the rest of its length.
    EXPECT_NEAR(bar->GetPassTime(), 3.0f, 1e-4f);
    // The dead state hides the bar and sets the state window's dead flag.
    auto* state = dynamic_cast<KOrvanStateDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 300, 120, 2, 0, 0));
    ASSERT_NE(state, nullptr);
    Main()->SetCurrentState(3, 1, 0.0f);
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_EQ(state->m_bPlayerDead, 1);
    Main()->SetCurrentState(2, 1, 0.0f);
    EXPECT_EQ(state->m_bPlayerDead, 0);
}

}  // namespace

namespace {

// 36/4 type 7 from the object id: start flag, motion kind, tool, target.
void GatherUpdate(CMessageWriter& w, uint64_t id, uint8_t start, uint8_t kind, uint32_t tool, uint64_t target) {
    w.WriteU64(id);
    w.WriteU8(7);
    w.WriteU8(start);
    w.WriteU8(kind);
    w.WriteU8(0);
    w.WriteU32(tool);
    w.WriteU64(target);
}

TEST_F(FightStatesTest, TheServersGatherUpdatePlaysTheKindsMotionAndFinishesTheGatherState) {
    // The motion of each kind.
    const std::pair<int32_t, int32_t> kinds[] = {{0, 7}, {1, 6}, {2, 8}, {3, 9}, {4, 105}, {200, 105}};
    for (const auto& [kind, motion] : kinds) {
        m_pOther->SetGatherMotion(kind);
        EXPECT_EQ(Motion(m_pOther), motion) << kind;
    }
    // The main player gathering at the other pawn: the kind's motion, and
    // the gather state is told the gathering is under way.
    CMessageWriter change;
    ChangeState(change, kMainId, 10, 0);
    Dispatch(eMainFuncType_UpdateInfo, 4, change);
    ASSERT_EQ(Main()->GetCurrentState(), 10);
    CMessageWriter start;
    GatherUpdate(start, kMainId, 1, 1, 0, kOtherId);
    EXPECT_EQ(Dispatch(eMainFuncType_UpdateInfo, 4, start), 0);
    EXPECT_EQ(Motion(m_pMain), 6);
    EXPECT_EQ(Main()->m_GatherState.m_bFinished, 1);
    // Another player gathering: the end of his gathering stops the motion.
    m_pOther->GetPlayerController()->SetCurrentState(10, 0, 0.0f);
    CMessageWriter other;
    GatherUpdate(other, kOtherId, 1, 2, 77, kMainId);
    Dispatch(eMainFuncType_UpdateInfo, 4, other);
    EXPECT_EQ(Motion(m_pOther), 8);
    CMessageWriter end;
    GatherUpdate(end, kOtherId, 0, 2, 77, kMainId);
    Dispatch(eMainFuncType_UpdateInfo, 4, end);
    EXPECT_EQ(Motion(m_pOther), 105);
    // An update too short for its target is logged and changes nothing.
    KLogCapture log;
    m_pOther->SetGatherMotion(0);
    CMessageWriter shortUpdate;
    shortUpdate.WriteU64(kOtherId);
    shortUpdate.WriteU8(7);
    shortUpdate.WriteU8(1);
    shortUpdate.WriteU8(2);
    shortUpdate.WriteU8(0);
    Dispatch(eMainFuncType_UpdateInfo, 4, shortUpdate);
    EXPECT_EQ(Motion(m_pOther), 7);
    EXPECT_TRUE(log.Contains(u"short update"));
}

}  // namespace

namespace {

// A transformation's weapon refresh: the weapon record, then the current
// player state shows its motion again, then the after-image.
TEST_F(FightStatesTest, ATransformationsWeaponRefreshReplaysTheStatesMotion) {
    ReplayCountingPlayerState probe;
    ValueScope<PlayerStateBase*> current(Main()->m_pCurPlayerState, &probe);
    // A mesh transformation takes the weapon away (bare hands).
    m_pMain->TurnMeshModel();
    EXPECT_EQ(probe.m_nPlayed, 1);
}

}  // namespace
