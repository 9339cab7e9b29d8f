// The tutorial player's controller: the simulated skill use of the combat
// lesson (phase times by race, the records fed to the pawn, the use lock),
// the locks that refuse input while a fight runs, select-then-attack on a
// monster and the hint cursor. Every frame time is handed in by the test.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "QuietLessonActions.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "skills/PlayerShortcut.h"
#include "tutorial/KTutorialPlayer.h"
#include "skills/SkillManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace {

constexpr uint16_t kSkill = 300, kInstantSkill = 301;
constexpr uint16_t kCoolDownGroup = 7;
constexpr uint64_t kPlayerId = 0x0000000500000001ull, kMonsterId = 0x00000002F0000003ull;

// The tutorial player with the skill records it is fed kept for the test
// (the emitters of a real use need resources a test has not).
class RecordingTutorialPlayer : public KTutorialPlayer {
public:
    int SetSkillEffect(SSkillAttr*, const uint8_t* message, size_t length) override {
        m_vecPhases.push_back(message[12]);
        m_vecLengths.push_back(length);
        m_vecFrames.push_back(m_nFrame);
        return message[12] == m_nRefusedPhase ? -1 : 0;
    }
    std::vector<uint8_t> m_vecPhases;
    std::vector<size_t> m_vecLengths;
    std::vector<int32_t> m_vecFrames;
    int32_t m_nFrame = 0;
    int32_t m_nRefusedPhase = -1;
};

class TutorialControllerTest : public GameTestFixture {
protected:
    TutorialControllerTest() {
        KOrvansController::s_pBridge = &Bridge();
        Singletons().Fresh<CSkillManager>();
        AddSkill(kSkill, 0.8f);
        AddSkill(kInstantSkill, 0.0f);
        m_pPlayer = new RecordingTutorialPlayer;
        m_pPlayer->m_bDestroyed = 0;
        m_pPlayer->m_nObjectID = int64_t(kPlayerId);
        m_pPlayer->m_bMainPlayer = 1;
        for (auto& slot : m_pPlayer->m_pSkillEffect) slot = std::make_unique<SSkillSlot>();  // as InitProperties makes them
        m_pController = new KTutorialManagerController;
        m_pController->SetPawn(m_pPlayer);
        m_pPlayer->SetController(m_pController);
        m_pController->Init();
        m_pMonster = new KNPCBase;
        m_pMonster->m_bDestroyed = 0;
        m_pMonster->m_nObjectID = int64_t(kMonsterId);
        m_pMonster->m_nNPCID = 11031;
        m_pMonster->m_byNPCKind = 12;
        m_pMonster->SetPosition(KVector3{5.0f, 0.0f, 0.0f});
        Bridge().BindKActor(uint32_t(kPlayerId), uint32_t(kPlayerId >> 32), m_pPlayer);
        Bridge().BindKActor(uint32_t(kMonsterId), uint32_t(kMonsterId >> 32), m_pMonster);
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetPlayer(m_pPlayer);
        m_pManager->SetLessonActions(QuietLessonActions());
        PlaceInCombatPractice();
    }
    ~TutorialControllerTest() override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
        Bridge().UnBindAllKActor();
        KOrvansController::s_pBridge = nullptr;
        m_pPlayer->SetEnemyPawn(nullptr);
        m_pPlayer->SetTargetPawn(nullptr);
        m_pPlayer->SetController(nullptr);
        delete m_pController;
        m_pPlayer->m_pLevel = nullptr;
        m_pPlayer->m_bDestroyed = 1;  // as Destroy leaves it
        m_pMonster->m_bDestroyed = 1;
        delete m_pPlayer;
        delete m_pMonster;
    }
    static void AddSkill(uint16_t id, float castTime) {
        auto* skill = new SSkillAttr;
        skill->wSkillID = id;
        skill->byLev = 1;
        skill->wTargetType = 0;
        skill->wMaxDistance = 50;
        skill->fCastTime = castTime;
        skill->wCoolDownID = kCoolDownGroup;
        skill->fCoolDown = 4.0f;
        CSkillManager::Instance()->m_mapSkill.InsertUniqueResize(skill->GetKey(), skill);
    }
    // The combat lesson's practice: lesson index 7, step 4, sub-step 1.
    void PlaceInCombatPractice() {
        m_pManager->GotoLesson(7);
        CTutorialState* state = m_pManager->GetCurrentState();
        state->RestartLesson(m_pManager);
        while (state->GetStep() < 4) state->NextStep(m_pManager);
    }
    // Frames of dt seconds until the use is no longer pending (at most n).
    int32_t RunUntilDone(double dt, int32_t n) {
        for (int32_t frame = 1; frame <= n; ++frame) {
            m_pPlayer->m_nFrame = frame;
            m_pController->Tick(dt);
            if (!m_pController->m_bUseSkillPending) return frame;
        }
        return -1;
    }

    KLogCapture m_Log;
    RecordingTutorialPlayer* m_pPlayer = nullptr;
    KTutorialManagerController* m_pController = nullptr;
    KNPCBase* m_pMonster = nullptr;
    CTutorialManager* m_pManager = nullptr;
    ValueScope<KPlayerBase*> m_Main{KPlayerBase::s_pMainPlayer, nullptr};
};

TEST_F(TutorialControllerTest, ASkillUseRunsItsFourPhasesOnTheRacesClock) {
    KPlayerBase::s_pMainPlayer = m_pPlayer;
    struct Case {
        const char* name;
        uint8_t characterType;
        uint16_t skill;
        std::vector<uint8_t> fed;        // phases handed to the pawn's effects (the finish takes none)
        std::vector<int32_t> fedFrames;  // frames of 0.1 s at which they were fed
        int32_t doneFrame;               // the frame the finish came
    };
    const std::vector<Case> cases = {
        {"race 1: 0.6 + 0.1 + 0.1 + 1.4 s", 3, kSkill, {0, 32, 16}, {6, 7, 8}, 22},
        {"race 2: 0.6 + 0.6 + 0.6 + 1.0 s", 4, kSkill, {0, 32, 16}, {6, 12, 18}, 28},
        {"race 4: 0.6 + 0.1 + 0.1 + 1.0 s", 9, kSkill, {0, 32, 16}, {6, 7, 8}, 18},
        {"race 5: no times, a phase a frame", 10, kSkill, {0, 32, 16}, {1, 2, 3}, 4},
        {"no cast time: the cast is skipped", 3, kInstantSkill, {32, 16}, {1, 2}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pPlayer->SetCharacterType(c.characterType);
        m_pPlayer->GetPlayerShortcut()->FinishAllCountDown();
        m_pPlayer->m_vecPhases.clear();
        m_pPlayer->m_vecFrames.clear();
        m_pPlayer->m_vecLengths.clear();
        m_pPlayer->SetEnemyPawn(m_pMonster);
        m_pManager->m_vecAttackIds = {kMonsterId, kMonsterId};
        ASSERT_EQ(m_pController->UseSkill(c.skill, 1), 1) << m_Log.Dump();
        EXPECT_TRUE(m_pController->IsLocked());
        EXPECT_EQ(RunUntilDone(0.1, 40), c.doneFrame) << m_Log.Dump();
        EXPECT_EQ(m_pPlayer->m_vecPhases, c.fed);
        EXPECT_EQ(m_pPlayer->m_vecFrames, c.fedFrames);
        for (size_t length : m_pPlayer->m_vecLengths)
            EXPECT_EQ(length, KTutorialManagerController::kUseRecordBytes);
        EXPECT_FALSE(m_pController->IsLocked());
        // The finish tells the lesson of the hit (the whole id) and starts
        // the cool-down on the player's own timers.
        EXPECT_EQ(m_pManager->m_vecAttackIds, (std::vector<uint64_t>{kMonsterId}));
        SAccelCountDown running;
        EXPECT_EQ(m_pPlayer->GetPlayerShortcut()->GetCoolDownData(kCoolDownGroup, running),
                  CPlayerShortcut::kTimerFound);
    }
}

TEST_F(TutorialControllerTest, TheUseLockRefusesASecondUseUntilTheFinishOrThreeSeconds) {
    KPlayerBase::s_pMainPlayer = m_pPlayer;
    m_pPlayer->SetCharacterType(3);
    m_pPlayer->SetEnemyPawn(m_pMonster);
    // A refused record (the hit phase) ends the use there: no later phase,
    // and the lock holds until three seconds have passed.
    m_pPlayer->m_nRefusedPhase = 32;
    ASSERT_EQ(m_pController->UseSkill(kSkill, 1), 1);
    for (int32_t frame = 0; frame < 29; ++frame) m_pController->Tick(0.1);
    EXPECT_EQ(m_pPlayer->m_vecPhases, (std::vector<uint8_t>{0, 32}));
    EXPECT_EQ(m_pController->m_bUseSkillPending, 1);
    EXPECT_FALSE(m_pController->IsLocked()) << "the phases ended, only the use lock holds";
    EXPECT_EQ(m_pController->UseSkill(kSkill, 1), 0) << "a second use within three seconds";
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: UseSkill Lock"));
    m_pController->Tick(0.1);
    EXPECT_EQ(m_pController->m_bUseSkillPending, 0);
    m_pPlayer->m_nRefusedPhase = -1;
    EXPECT_EQ(m_pController->UseSkill(kSkill, 1), 1);

    // Outside the combat lesson a use is refused and nothing is set: no
    // phase could run there and the controller would stay locked.
    KTutorialManagerController fresh;
    fresh.SetPawn(m_pPlayer);
    for (int32_t lesson : {0, 4, 6}) {
        SCOPED_TRACE(lesson);
        m_pManager->GotoLesson(lesson);
        EXPECT_EQ(fresh.UseSkill(kSkill, 1), 0);
        EXPECT_EQ(fresh.m_bUseSkillPending, 0);
        EXPECT_EQ(fresh.m_pUseSkillData, nullptr);
        EXPECT_FALSE(fresh.IsLocked());
        for (int32_t frame = 0; frame < 40; ++frame) fresh.Tick(0.1);
        EXPECT_FALSE(fresh.IsLocked());
    }
}

TEST_F(TutorialControllerTest, ARunningFightRefusesKeysClicksAndTargetActions) {
    struct Case {
        const char* name;
        int32_t KTutorialManagerController::*flag;  // null: the chase record
    };
    const std::vector<Case> cases = {
        {"approach for a skill", &KTutorialManagerController::m_bHuntBySkill},
        {"cast", &KTutorialManagerController::m_bCastPhase},
        {"hit", &KTutorialManagerController::m_bHitPhase},
        {"launch", &KTutorialManagerController::m_bLaunchPhase},
        {"finish", &KTutorialManagerController::m_bFinishPhase},
        {"chase", nullptr},
    };
    const char16_t* lines[] = {u"DEBUG: OnKeyDown UseSkill Lock", u"DEBUG: OnKeyUp UseSkill Lock",
                               u"DEBUG: TargetAction UseSkill Lock", u"DEBUG: OnSelectDownEvent Lock"};
    m_pPlayer->SetEnemyPawn(m_pMonster);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.flag)
            m_pController->*c.flag = 1;
        else
            m_pController->m_bChase = 1;
        EXPECT_TRUE(m_pController->IsLocked());
        std::vector<size_t> before;
        for (const char16_t* line : lines) before.push_back(m_Log.Count(line));
        EXPECT_EQ(m_pController->OnKeyDown(0x1E), 1);
        EXPECT_EQ(m_pController->OnKeyUp(0x1E), 1);
        EXPECT_EQ(m_pController->TargetAction(), 1);
        m_pController->m_nCursorType = KMainPlayerController::kCursorNormal;
        m_pController->m_pHoverActor = m_pMonster;
        m_pController->OnSelectDownEvent(KVector3{});
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m_Log.Count(lines[i]), before[i] + 1) << i;
        EXPECT_EQ(m_pController->m_pHuntMob, nullptr) << "no click reached the monster";
        if (c.flag)
            m_pController->*c.flag = 0;
        else
            m_pController->m_bChase = 0;
    }
    m_pController->m_pHoverActor = nullptr;
    EXPECT_FALSE(m_pController->IsLocked());
    const size_t before = m_Log.Count(u"DEBUG: OnKeyUp UseSkill Lock");
    EXPECT_EQ(m_pController->OnKeyUp(0x1E), 1);
    EXPECT_EQ(m_Log.Count(u"DEBUG: OnKeyUp UseSkill Lock"), before);
}

TEST_F(TutorialControllerTest, TheFirstClickOnAMonsterSelectsItAndTheSecondAttacks) {
    struct Case {
        const char* name;
        float monsterX;
        bool attacks;  // in reach: the attack starts; out of reach: the chase
    };
    const std::vector<Case> cases = {
        {"in reach", 2.0f, true},
        {"out of reach", 400.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pPlayer->SetEnemyPawn(nullptr);
        m_pController->SetCurrentState(2, 1, 0.0f);
        m_pController->StopChase(m_pController->m_pChaseCmd);
        m_pController->m_bHuntMob = 0;
        m_pMonster->SetPosition(KVector3{c.monsterX, 0.0f, 0.0f});
        m_pManager->m_vecAttackIds = {kMonsterId, kMonsterId};

        m_pController->ClickMob(m_pMonster);
        EXPECT_EQ(m_pPlayer->GetEnemyPawn(), m_pMonster);
        EXPECT_EQ(m_pController->m_bHuntMob, 0) << "the first click only selects";
        EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 2u);

        m_pController->ClickMob(m_pMonster);
        if (c.attacks) {
            EXPECT_EQ(m_pController->GetCurrentStateID(), 1) << "attack";
            EXPECT_EQ(m_pController->m_bHuntMob, 0);
            EXPECT_EQ(m_pManager->m_vecAttackIds, (std::vector<uint64_t>{kMonsterId}));
            EXPECT_EQ(m_pPlayer->m_nHitValue, 1);
        } else {
            EXPECT_EQ(m_pController->m_bHuntMob, 1);
            EXPECT_EQ(m_pController->m_bChase, 1);
            EXPECT_EQ(m_pController->m_ChaseTargetID, kMonsterId);
            EXPECT_TRUE(m_pController->IsLocked()) << "a chase refuses input";
            EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 2u);
        }
    }
    EXPECT_EQ(m_pController->CheckDistance(KVector3{3.0f, 4.0f, 0.0f}, 5), 200);
    EXPECT_EQ(m_pController->CheckDistance(KVector3{3.0f, 4.1f, 0.0f}, 5), 201);
}

TEST_F(TutorialControllerTest, AClickOnAFarNpcWalksToItsReachAndATalkNpcOneUnitFarther) {
    struct Case {
        const char* name;
        uint8_t kind;
        float extra;  // beyond both radii and the reach of 25
    };
    const std::vector<Case> cases = {
        {"an NPC whose function runs on reaching it", 51, 1.0f},
        {"another NPC", 30, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pController->SetCurrentState(2, 1, 0.0f);
        m_pMonster->m_byNPCKind = c.kind;
        m_pMonster->SetPosition(KVector3{400.0f, 0.0f, 0.0f});
        m_pPlayer->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
        m_pController->ClientEvent_ClickNPC(m_pMonster);
        // The approach's first step heads for the point one unit inside its
        // range on the player's side of the NPC.
        const float range =
            float(uint16_t(m_pMonster->GetCollisionRadius() + 25.0f + m_pPlayer->GetCollisionRadius() + c.extra));
        EXPECT_FLOAT_EQ(m_pController->m_vMoveGoal.x, 400.0f - (range - 1.0f));
        EXPECT_EQ(m_pController->GetCurrentStateID(), 0);
    }
}

TEST_F(TutorialControllerTest, EachBlowEndsAfterItsIntervalSoFiveTargetActionsLandFiveHits) {
    // The combat practice: the selected monster in reach, five hits to land.
    // A target action during a blow lands nothing; once the blow's interval
    // has run (the player state's frames, on the clock handed in) the next
    // one lands a hit.
    m_pPlayer->m_fAtkInterval = 1.5f;
    m_pMonster->SetPosition(KVector3{2.0f, 0.0f, 0.0f});
    m_pManager->m_vecAttackIds.assign(5, kMonsterId);
    m_pController->SetCurrentState(2, 1, 0.0f);
    m_pController->ClickMob(m_pMonster);
    ASSERT_EQ(m_pManager->m_vecAttackIds.size(), 5u) << "the first click only selects";
    for (size_t hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        m_pController->TargetAction();
        EXPECT_EQ(m_pController->GetCurrentStateID(), 1) << "the blow";
        EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 5u - hit);
        for (int32_t frame = 0; frame < 14; ++frame) m_pController->KPlayerController::Tick(0.1);
        m_pController->TargetAction();
        EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 5u - hit) << "1.4 s into a 1.5 s blow: no hit";
        for (int32_t frame = 0; frame < 2; ++frame) m_pController->KPlayerController::Tick(0.1);
        EXPECT_NE(m_pController->GetCurrentStateID(), 1) << "the blow is over";
    }
    EXPECT_TRUE(m_pManager->m_vecAttackIds.empty());
}

TEST_F(TutorialControllerTest, EveryTargetActionOfThePracticeLandsItsBlowEvenDuringTheBlowBefore) {
    // A player presses the target action once a second while each blow lasts
    // 1.5 s: the presses that come during a blow strike when it is over, so
    // five presses land the practice's five hits, and no blow is left over
    // once the practice has them all.
    m_pPlayer->m_fAtkInterval = 1.5f;
    m_pMonster->SetPosition(KVector3{2.0f, 0.0f, 0.0f});
    m_pManager->m_vecAttackIds.assign(5, kMonsterId);
    m_pController->SetCurrentState(2, 1, 0.0f);
    m_pController->ClickMob(m_pMonster);
    ASSERT_EQ(m_pManager->m_vecAttackIds.size(), 5u) << "the first click only selects";
    auto frames = [&](int32_t n) {
        for (int32_t frame = 0; frame < n; ++frame) {
            // The player state's frame (the blow's clock), then the tutorial
            // controller's own part of the frame.
            m_pController->KPlayerController::Tick(0.1);
            m_pController->Tick(0.0);
        }
    };
    for (int32_t press = 0; press < 5; ++press) {
        SCOPED_TRACE(press);
        m_pController->TargetAction();
        frames(10);
    }
    frames(100);
    EXPECT_TRUE(m_pManager->m_vecAttackIds.empty()) << m_pManager->m_vecAttackIds.size() << " hits not landed";
    // Presses beyond the practice's hits wait for nothing: once the blow is
    // over the player stands.
    m_pController->TargetAction();
    m_pController->TargetAction();
    frames(40);
    EXPECT_NE(m_pController->GetCurrentStateID(), 1);
    EXPECT_EQ(m_pController->m_nPendingBlows, 0);
}

TEST_F(TutorialControllerTest, APressDuringTheWalkUpToTheMonsterStrikesAfterTheBlowTheWalkEndsIn) {
    // The first press walks the player up to the monster out of reach; the
    // presses made on the way are blows of their own, each after the one
    // before, as far as the practice still needs hits, and never one more.
    struct Case {
        const char* name;
        int32_t pressesOnTheWay;
        size_t hitsLeft;  // of the practice's five once every blow is over
    };
    const std::vector<Case> cases = {
        {"none", 0, 4},
        {"two", 2, 2},
        {"more than the hits left", 7, 0},
    };
    m_pPlayer->m_fAtkInterval = 1.5f;
    auto frames = [&](int32_t n) {
        for (int32_t frame = 0; frame < n; ++frame) {
            m_pController->KPlayerController::Tick(0.1);
            m_pController->Tick(0.0);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pPlayer->SetEnemyPawn(nullptr);
        m_pController->SetCurrentState(2, 1, 0.0f);
        m_pController->StopChase(m_pController->m_pChaseCmd);
        m_pController->m_bHuntMob = 0;
        m_pController->m_nPendingBlows = 0;
        m_pMonster->SetPosition(KVector3{400.0f, 0.0f, 0.0f});
        m_pManager->m_vecAttackIds.assign(5, kMonsterId);
        m_pController->ClickMob(m_pMonster);  // selects
        m_pController->TargetAction();        // walks up to it
        ASSERT_EQ(m_pController->m_bChase, 1);
        const size_t refused = m_Log.Count(u"DEBUG: TargetAction UseSkill Lock");
        for (int32_t press = 0; press < c.pressesOnTheWay; ++press) {
            EXPECT_EQ(m_pController->TargetAction(), 1);
            frames(3);
        }
        EXPECT_EQ(m_Log.Count(u"DEBUG: TargetAction UseSkill Lock"), refused) << "no press on the way is refused";
        EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 5u) << "no hit before the walk's end";
        // The walk arrives: the monster is in reach.
        m_pMonster->SetPosition(KVector3{2.0f, 0.0f, 0.0f});
        frames(150);
        EXPECT_EQ(m_pManager->m_vecAttackIds.size(), c.hitsLeft);
        EXPECT_NE(m_pController->GetCurrentStateID(), 1) << "every blow is over";
        EXPECT_EQ(m_pController->m_nPendingBlows, 0);
    }
}

TEST_F(TutorialControllerTest, TheUseRecordNamesCasterSkillAndTarget) {
    struct Case {
        uint8_t phase, characterType;
        uint16_t time;
    };
    const std::vector<Case> cases = {
        {0, 3, 10}, {32, 3, 10}, {16, 3, 12}, {16, 4, 10}, {16, 7, 10}, {16, 8, 12}, {17, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.phase) * 100 + c.characterType);
        const std::vector<uint8_t> r = KTutorialManagerController::BuildUseRecord(
            kPlayerId, kMonsterId, KVector3{12.5f, -3.0f, 0.0f}, 0x1234, c.phase, c.characterType);
        ASSERT_EQ(r.size(), 36u + 198u * 28u);
        auto u16 = [&](size_t at) { return uint16_t(r[at] | r[at + 1] << 8); };
        auto u64 = [&](size_t at) {
            uint64_t v = 0;
            std::memcpy(&v, r.data() + at, 8);
            return v;
        };
        auto f32 = [&](size_t at) {
            float v = 0;
            std::memcpy(&v, r.data() + at, 4);
            return v;
        };
        EXPECT_EQ(u64(0), kPlayerId);
        EXPECT_EQ(u16(10), 256);
        EXPECT_EQ(r[12], c.phase);
        EXPECT_EQ(r[13], 1);
        EXPECT_EQ(u16(14), 0x1234);
        EXPECT_EQ(u16(16), c.time);
        EXPECT_EQ(u64(20), kMonsterId);
        EXPECT_FLOAT_EQ(f32(28), 12.5f);
        EXPECT_FLOAT_EQ(f32(32), -3.0f);
        EXPECT_EQ(u64(36), kMonsterId);
        EXPECT_EQ(int32_t(r[44] | r[45] << 8 | r[46] << 16 | r[47] << 24), -1);
        EXPECT_EQ(r[52], 2);
        size_t nonZeroAfter = 0;
        for (size_t i = 64; i < r.size(); ++i) nonZeroAfter += r[i] ? 1 : 0;
        EXPECT_EQ(nonZeroAfter, 0u) << "the other 197 entries are empty";
    }
}

TEST_F(TutorialControllerTest, TheHintCursorHoldsTheCursorUntilItIsTurnedOff) {
    UI();
    m_pController->UpdateCursorState(1);
    EXPECT_EQ(m_pController->m_bHintCursor, 1);
    EXPECT_EQ(KWindowManager::Instance()->m_byUICursor, 15);
    SClientPoint point{};
    m_pController->UpdateCursorState(&point);  // left alone while the hint shows
    EXPECT_EQ(KWindowManager::Instance()->m_byUICursor, 15);
    m_pController->UpdateCursorState(0);
    EXPECT_EQ(m_pController->m_bHintCursor, 0);
    EXPECT_EQ(KWindowManager::Instance()->m_byUICursor, 0);
    // The lessons' end of the screen scaling turns the hint off as well, but
    // only while the step help window exists.
    m_pController->UpdateCursorState(1);
    m_pManager->EnableMonitorScale(0);
    EXPECT_EQ(m_pController->m_bHintCursor, 1) << "no step help window";
    UI().Layouts({{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}});
    ASSERT_NE(UI().Dialog(0x901, 0, 0, 100, 100, 2, 1, {0}), nullptr);
    m_pManager->EnableMonitorScale(1);
    EXPECT_EQ(m_pController->m_bHintCursor, 1);
    m_pManager->EnableMonitorScale(0);
    EXPECT_EQ(m_pController->m_bHintCursor, 0);
    EXPECT_EQ(KWindowManager::Instance()->m_byUICursor, 0);
}

TEST_F(TutorialControllerTest, TheTutorialControllerSendsNoneOfTheMainPlayersMessages) {
    // The tutorial plays offline: a walk, a cast or a sit of its player
    // builds nothing for the server, while the game's own controller of the
    // same pawn sends each of them while connected.
    ValueScope<int32_t> connected(g_bConnectToServer, 1);
    KMainPlayerController online;
    online.SetPawn(m_pPlayer);
    struct SCase {
        const char* what;
        std::function<int(KMainPlayerController&)> send;
    };
    const SCase cases[] = {
        {"walk leg", [](KMainPlayerController& c) { return c.SendMove(KVector3{}, KVector3{10.0f, 0.0f, 0.0f}, 2, 1); }},
        {"launch move", [](KMainPlayerController& c) { return c.SendLaunchMove(KVector3{}); }},
        {"skill", [](KMainPlayerController& c) { return c.SendSkill(kSkill, 1, kMonsterId, 0.0f, 0.0f, -1); }},
        {"skill interruption", [](KMainPlayerController& c) { return c.SendInterruptSkill(); }},
        {"walk interruption", [](KMainPlayerController& c) { return c.SendInterruptMove(1, kMonsterId); }},
        {"gather", [](KMainPlayerController& c) { return c.C2SGather(kMonsterId); }},
        {"sit down", [](KMainPlayerController& c) { return c.SendSitdown(1, 0); }},
        {"furniture", [](KMainPlayerController& c) { return c.SendFurnitureInfo(1, 2); }},
    };
    for (const SCase& c : cases) {
        Sent().Clear();
        EXPECT_EQ(c.send(*m_pController), 0) << c.what;
        EXPECT_TRUE(Sent().Sent().empty()) << c.what;
        EXPECT_EQ(c.send(online), 0) << c.what;
        EXPECT_EQ(Sent().Sent().size(), 1u) << c.what;
    }
    online.SetPawn(nullptr);
}

}  // namespace
