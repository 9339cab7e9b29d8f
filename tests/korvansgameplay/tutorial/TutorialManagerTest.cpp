// The tutorial's state machine: state switches, lesson records, the timers
// of Tick driven by the frame time the test hands in, the timed message-box
// commands and the completion message.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QuietLessonActions.h"
#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "input/KControllerBase.h"
#include "pawn/KNPCBase.h"
#include "tutorial/LessonScript.h"
#include "MaterialTestSupport.h"
#include "particles/EmitterManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/KOrvanTutorialNPCTradeDlg.h"
#include "ui/KWindowManager.h"

namespace {

class TutorialManagerTest : public GameTestFixture {
protected:
    TutorialManagerTest() {
        Sent();  // an open bridge for the completion message
        m_Engine.SetCurrentState(GameState_Tutorial::Instance());
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetLessonActions(QuietLessonActions());  // these tests drive the states and timers by hand
    }
    ~TutorialManagerTest() override {
        m_Engine.SetCurrentState(nullptr);
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }
    CTutorialState* Lesson(int32_t index) { return m_pManager->GetLessonState(index); }
    // The lesson of that index at that step and sub-step.
    CTutorialState* Place(int32_t lessonIndex, int32_t step, int32_t subStep) {
        m_pManager->GotoLesson(lessonIndex);
        CTutorialState* state = m_pManager->GetCurrentState();
        state->RestartLesson(m_pManager);  // step 1, sub-step 1, also when it was current
        while (state->GetStep() < step) state->NextStep(m_pManager);
        while (state->GetSubStep() < subStep) state->NextSubStep(m_pManager);
        return state;
    }
    // One frame after another, each of the given seconds.
    void Frames(const std::vector<double>& seconds) {
        for (double dt : seconds) m_pManager->Tick(dt, 0);
    }

    KLogCapture m_Log;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    CTutorialManager* m_pManager = nullptr;
};

TEST_F(TutorialManagerTest, SwitchingRunsExitThenEnterAndALessonStartsAtItsFirstSubStep) {
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr);
    EXPECT_EQ(m_pManager->GetNowLessonID(), -1);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: GetNowLessonID NULL"));

    m_pManager->SetCurrentState(nullptr);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: CTutorialManager::SetCurrentState NULL"));
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr);

    // The lessons in index order; entering one runs its step 1, sub-step 1.
    const std::vector<CTutorialState*> lessons = {
        CTutorialLesson1::Instance(), CTutorialLesson2::Instance(), CTutorialLesson4::Instance(),
        CTutorialLesson5::Instance(), CTutorialLesson6::Instance(), CTutorialLesson7::Instance(),
        CTutorialLesson8::Instance(), CTutorialLesson9::Instance()};
    for (int32_t i = 0; i < CTutorialManager::kLessonCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Lesson(i), lessons[size_t(i)]);
        m_pManager->GotoLesson(i);
        EXPECT_EQ(m_pManager->GetCurrentState(), lessons[size_t(i)]);
        EXPECT_EQ(m_pManager->GetNowLessonID(), i);
        EXPECT_EQ(lessons[size_t(i)]->GetStep(), 1);
        EXPECT_EQ(lessons[size_t(i)]->GetSubStep(), 1);
    }

    // The current state again: neither exit nor enter, so its counters stay.
    CTutorialState* last = m_pManager->GetCurrentState();
    last->NextSubStep(m_pManager);
    last->NextSubStep(m_pManager);
    m_pManager->SetCurrentState(last);
    EXPECT_EQ(last->GetSubStep(), 3);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: CTutorialManager::SetCurrentState SameState Skip"));
    // Step and sub-step: restart of the step, of the lesson.
    last->NextStep(m_pManager);
    EXPECT_EQ(last->GetStep(), 2);
    EXPECT_EQ(last->GetSubStep(), 1);
    last->NextSubStep(m_pManager);
    last->RestartStep(m_pManager);
    EXPECT_EQ(last->GetStep(), 2);
    EXPECT_EQ(last->GetSubStep(), 1);
    last->RestartLesson(m_pManager);
    EXPECT_EQ(last->GetStep(), 1);
    EXPECT_EQ(last->GetSubStep(), 1);

    // Indexes outside 0-7 change nothing.
    for (int32_t bad : {-1, -100, 8, 9, 1000}) {
        m_pManager->GotoLesson(bad);
        EXPECT_EQ(m_pManager->GetCurrentState(), last) << bad;
    }
    // A movie or the lesson selection is no lesson.
    m_pManager->SetCurrentState(CTutorialNewCreateMovie::Instance());
    EXPECT_EQ(m_pManager->GetNowLessonID(), -1);
    EXPECT_EQ(CTutorialNewCreateMovie::Instance()->GetStep(), 1);
    m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
    EXPECT_EQ(m_pManager->GetNowLessonID(), -1);
    // Without the player and the guide the selection only says so.
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: OnEnterLessonSelect NULL"));
}

TEST_F(TutorialManagerTest, LessonRecordsFollowTheCurrentLesson) {
    struct Case {
        int32_t index;
        int32_t expected;
    };
    // Bad indexes answer 0 with a debug line.
    for (int32_t bad : {-1, 8, 42}) {
        EXPECT_EQ(m_pManager->IsLessonFinished(bad), 0);
    }
    EXPECT_EQ(m_Log.Count(u"DEBUG: IsLessonFinished ID Error"), 3u);

    // Recording without a lesson changes nothing.
    m_pManager->SetCurrentState(CTutorialBeginMovie::Instance());
    m_pManager->RecordNowLessonFinished();
    EXPECT_EQ(m_pManager->m_arrbLessonFinished, (std::array<int32_t, 8>{}));

    // The game-master command sets lessons 0-6, not the last one.
    m_pManager->DebugLessonFinished();
    for (const Case& c : std::vector<Case>{{0, 1}, {3, 1}, {6, 1}, {7, 0}})
        EXPECT_EQ(m_pManager->IsLessonFinished(c.index), c.expected) << c.index;
    EXPECT_EQ(m_pManager->IsAllLessonFinished(), 0);
    EXPECT_EQ(m_pManager->GetCurrentState(), CTutorialBeginMovie::Instance());

    // Finishing lesson index 2 again goes back to the selection; the last
    // lesson finished goes to the finish movie.
    m_pManager->GotoLesson(2);
    m_pManager->GotoSelectByLessonFinish();
    EXPECT_EQ(m_pManager->GetCurrentState(), CTutorialLessonSelect::Instance());
    m_pManager->GotoLesson(7);
    m_pManager->GotoSelectByLessonFinish();
    EXPECT_EQ(m_pManager->IsAllLessonFinished(), 1);
    EXPECT_EQ(m_pManager->GetCurrentState(), CTutorialFinishMovie::Instance());

    // A fresh Init starts with no finished lesson.
    EXPECT_EQ(m_pManager->Init(), 0);
    EXPECT_EQ(m_pManager->IsAllLessonFinished(), 0);
    EXPECT_EQ(m_pManager->IsLessonFinished(0), 0);
}

// The sub-step timers fire at most once a frame, carrying the overdue time.
TEST_F(TutorialManagerTest, TimersFireOncePerFrameAndKeepTheirRhythm) {
    struct Case {
        const char* name;
        int32_t oneSecond;
        float period;  // the float timer's period; 0 leaves it off
        float firstLeft;
        std::vector<double> frames;
        int32_t firings;
        float leftAfter;  // of the timer that is on
    };
    const std::vector<Case> cases = {
        {"float 2 s, frames of 0.5 s", 0, 2.0f, 2.0f, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 2, 2.0f},
        {"float 2 s, frames of 0.5 s, not yet", 0, 2.0f, 2.0f, {0.5, 0.5, 0.5}, 0, 0.5f},
        {"one long frame with 1.5 s left", 0, 2.0f, 1.5f, {3.0}, 1, 0.5f},
        {"two long frames", 0, 2.0f, 2.0f, {5.0, 5.0}, 2, -4.0f},
        {"one second, frames of 0.25 s", 1, 0.0f, 1.0f, {0.25, 0.25, 0.25, 0.25, 0.25}, 1, 0.75f},
        {"one second, one frame of 2.5 s", 1, 0.0f, 1.0f, {2.5}, 1, -0.5f},
        {"both on, a frame of 2 s", 1, 2.0f, 2.0f, {2.0}, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->GotoLesson(0);
        CTutorialState* lesson = m_pManager->GetCurrentState();
        lesson->RestartLesson(m_pManager);  // sub-step 1
        m_pManager->EnableOneSecondSubStep(c.oneSecond);
        m_pManager->EnableFloatTimerSubStep(c.period > 0.0f ? 1 : 0, c.period, 0);
        if (c.period > 0.0f) m_pManager->m_fFloatTimerLeft = c.firstLeft;
        Frames(c.frames);
        EXPECT_EQ(lesson->GetSubStep(), 1 + c.firings);
        if (c.period > 0.0f && !c.oneSecond) EXPECT_FLOAT_EQ(m_pManager->m_fFloatTimerLeft, c.leftAfter);
        if (c.oneSecond && c.period == 0.0f) EXPECT_FLOAT_EQ(m_pManager->m_fOneSecondLeft, c.leftAfter);
        m_pManager->EnableOneSecondSubStep(0);
        m_pManager->EnableFloatTimerSubStep(0, 0.0f, 0);
        // Switched off, nothing fires any more.
        const int32_t before = lesson->GetSubStep();
        Frames({5.0});
        EXPECT_EQ(lesson->GetSubStep(), before);
    }
}

TEST_F(TutorialManagerTest, NoTimerMovesWhilePausedOrOutsideTheTutorialState) {
    struct Case {
        const char* name;
        bool paused;
        bool tutorialState;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"running", false, true, true},
        {"paused", true, true, false},
        {"another game state", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->GotoLesson(1);
        CTutorialState* lesson = m_pManager->GetCurrentState();
        lesson->RestartLesson(m_pManager);
        m_pManager->EnableFloatTimerSubStep(1, 1.0f, 0);
        m_pManager->SetMessageBoxTimerCmd(9, 1);  // a command that changes no state
        m_pManager->SetTutorialPause(c.paused ? 1 : 0);
        m_Engine.SetCurrentState(c.tutorialState ? static_cast<GameStateBase*>(GameState_Tutorial::Instance())
                                                 : GameState_Playing::Instance());
        Frames({1.5});
        EXPECT_EQ(lesson->GetSubStep() > 1, c.moves);
        EXPECT_EQ(m_pManager->m_nMsgBoxCmd == 0, c.moves);
        m_pManager->SetTutorialPause(0);
        m_pManager->EnableFloatTimerSubStep(0, 0.0f, 0);
        m_pManager->SetMessageBoxTimerCmd(0, 1);
        m_Engine.SetCurrentState(GameState_Tutorial::Instance());
    }
}

TEST_F(TutorialManagerTest, MessageBoxCommandsRunOnceAboutATenthLaterByTheirAnswer) {
    struct Case {
        const char* name;
        int32_t command, argument;
        CTutorialState* expected;  // null: the lesson stays (No shows the step help again)
    };
    const std::vector<Case> cases = {
        {"3: a lesson finished", 3, 1, CTutorialLessonSelect::Instance()},
        {"6 with Yes: back to the selection", 6, 8, CTutorialLessonSelect::Instance()},
        {"6 with No: the lesson goes on", 6, 16, nullptr},
        {"6 with Cancel: the lesson goes on", 6, 32, nullptr},
        {"4 without the selection window", 4, 8, nullptr},
        {"an unknown command", 9, 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->Init();
        m_pManager->GotoLesson(3);
        CTutorialState* lesson = m_pManager->GetCurrentState();
        m_pManager->SetMessageBoxTimerCmd(c.command, c.argument);
        Frames({0.05, 0.04});
        EXPECT_EQ(m_pManager->m_nMsgBoxCmd, c.command);
        EXPECT_EQ(m_pManager->GetCurrentState(), lesson);
        Frames({0.02});
        EXPECT_EQ(m_pManager->m_nMsgBoxCmd, 0);
        EXPECT_EQ(m_pManager->m_nMsgBoxArg, 1);
        EXPECT_NEAR(m_pManager->m_fMsgBoxSeconds, -0.01f, 1e-4f);  // the count-down as it ran out, not re-armed
        EXPECT_EQ(m_pManager->GetCurrentState(), c.expected ? c.expected : lesson);
        EXPECT_EQ(m_pManager->IsTutorialPaused(), 0);
        // Exactly once: later frames run nothing more.
        CTutorialState* after = m_pManager->GetCurrentState();
        Frames({1.0, 1.0});
        EXPECT_EQ(m_pManager->GetCurrentState(), after);
    }
}

TEST_F(TutorialManagerTest, ArmingTwiceInOneSubStepOnlyLogsAndTheInputLockRunsOut) {
    CInputManager* input = CInputManager::Instance();
    m_pManager->GotoLesson(4);
    CTutorialState* lesson = m_pManager->GetCurrentState();
    m_pManager->EnableFloatTimerSubStep(1, 2.0f, 1);
    EXPECT_EQ(input->m_bKeyboardLock, 1);
    EXPECT_FALSE(m_Log.Contains(u"DEBUG: CTutorialManager::CheckDoubleNextSubStepError"));
    // The same sub-step again: the line, and the lock timer is armed all the same.
    m_pManager->EnableFloatTimerAutoLockAndUnlock(1.5f);
    EXPECT_EQ(m_Log.Count(u"DEBUG: CTutorialManager::CheckDoubleNextSubStepError"), 1u);
    EXPECT_FLOAT_EQ(m_pManager->m_fInputLockSeconds, 1.5f);
    EXPECT_EQ(input->m_bMouseLock, 1);
    // Values not above 0 are ignored.
    for (float ignored : {0.0f, -1.0f}) {
        m_pManager->EnableFloatTimerAutoLockAndUnlock(ignored);
        EXPECT_FLOAT_EQ(m_pManager->m_fInputLockSeconds, 1.5f);
    }
    m_pManager->EnableFloatTimerSubStep(0, 0.0f, 0);
    EXPECT_EQ(input->m_bKeyboardLock, 0);
    input->SetKeyboardLock(1);
    // Frames of 1 s: unlocked on the second.
    Frames({1.0});
    EXPECT_EQ(input->m_bMouseLock, 1);
    EXPECT_EQ(input->m_bKeyboardLock, 1);
    Frames({1.0});
    EXPECT_EQ(input->m_bMouseLock, 0);
    EXPECT_EQ(input->m_bKeyboardLock, 0);
    EXPECT_FLOAT_EQ(m_pManager->m_fInputLockSeconds, 0.0f);
    // A new sub-step arms without the line.
    lesson->NextSubStep(m_pManager);
    m_pManager->EnableOneSecondSubStep(1);
    m_pManager->EnableFloatTimerSubStep(1, 1.0f, 0);
    EXPECT_EQ(m_Log.Count(u"DEBUG: CTutorialManager::CheckDoubleNextSubStepError"), 1u);
}

TEST_F(TutorialManagerTest, TheCompletionMessageIsSixteenBytesQueuedNotFlushed) {
    struct Case {
        const char* name;
        bool allFinished;
        uint32_t lastField;
    };
    const std::vector<Case> cases = {{"declined or given up", false, 0}, {"all eight lessons", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        m_pManager->m_arrbLessonFinished.fill(c.allFinished ? 1 : 0);
        EXPECT_EQ(m_pManager->C2SCompleteTutorial(0xF0000001u, 0x00000002u), 0);
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& sent = Sent().Sent()[0];
        EXPECT_EQ(sent.route, 3);
        EXPECT_EQ(sent.mainType, 7);
        EXPECT_EQ(sent.byCmdType, 4);
        ASSERT_EQ(sent.payload.size(), 12u);
        uint32_t fields[3] = {};
        std::memcpy(fields, sent.payload.data(), sizeof(fields));
        EXPECT_EQ(fields[0], 0xF0000001u);
        EXPECT_EQ(fields[1], 0x00000002u);
        EXPECT_EQ(fields[2], c.lastField);
        EXPECT_EQ(Sent().Flushes(), 0);
    }
    // A refused message is reported, not taken for sent.
    Sent().SetPutResult(-1);
    EXPECT_EQ(m_pManager->C2SCompleteTutorial(1, 0), -1);
    EXPECT_TRUE(m_Log.Contains(u"CTutorialManager::C2SCompleteTutorial not sent")) << m_Log.Dump();
}

// The item hooks by (lesson, step, sub-step): the value leaves its list
// (the first equal entry, the others keep their order) and the sub-step
// advances when the list is down to what the row says.
TEST_F(TutorialManagerTest, PlayerEventsAdvanceOnlyAtTheirLessonStepAndSubStep) {
    enum Hook { eUse, eBuy, eSell };
    struct Case {
        const char* name;
        Hook hook;
        int32_t lesson, step, subStep;
        std::vector<uint32_t> before;
        uint32_t value;
        std::vector<uint32_t> after;
        bool advances;
        const char16_t* debug;  // the wrong lesson's line, or null
    };
    const std::vector<Case> cases = {
        {"use: first of two", eUse, 4, 10, 1, {501, 502}, 501, {502}, true, nullptr},
        {"use: not listed, one left", eUse, 4, 10, 1, {502}, 777, {502}, true, nullptr},
        {"use: not listed, two left", eUse, 4, 10, 1, {501, 502}, 777, {501, 502}, false, nullptr},
        {"use: the second", eUse, 4, 10, 4, {502}, 502, {}, true, nullptr},
        {"use: the second, another item", eUse, 4, 10, 4, {502}, 501, {502}, false, nullptr},
        {"use: another sub-step", eUse, 4, 10, 2, {501, 502}, 501, {501, 502}, false, nullptr},
        {"use: another lesson", eUse, 3, 10, 1, {501, 502}, 501, {501, 502}, false, nullptr},
        {"buy: the last one", eBuy, 5, 9, 3, {601, 602, 601}, 601, {602, 601}, false, nullptr},
        {"buy: empties the list", eBuy, 5, 9, 3, {602}, 602, {}, true, nullptr},
        {"buy: empty list advances at once", eBuy, 5, 9, 3, {}, 602, {}, true, nullptr},
        {"buy: wrong sub-step", eBuy, 5, 9, 4, {602}, 602, {602}, false, nullptr},
        {"buy: another lesson", eBuy, 4, 9, 3, {602}, 602, {602}, false, u"DEBUG: OnPlayerBuyNpcItem Unknown Lesson"},
        {"sell: empties the list", eSell, 5, 9, 4, {701}, 701, {}, true, nullptr},
        {"sell: empty list advances at once", eSell, 5, 9, 4, {}, 1, {}, true, nullptr},
        {"sell: wrong sub-step", eSell, 5, 9, 3, {701}, 701, {701}, false, nullptr},
        {"sell: another lesson", eSell, 0, 9, 4, {701}, 701, {701}, false, u"DEBUG: OnPlayerSellItem2Npc Unknown Lesson"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTutorialState* state = Place(c.lesson, c.step, c.subStep);
        std::vector<uint32_t>& list = c.hook == eUse   ? m_pManager->m_vecUseItems
                                      : c.hook == eBuy ? m_pManager->m_vecBuyItems
                                                       : m_pManager->m_vecSellItems;
        list = c.before;
        const size_t lines = c.debug ? m_Log.Count(c.debug) : 0;
        switch (c.hook) {
        case eUse: m_pManager->OnPlayerUseItem(c.value); break;
        case eBuy: m_pManager->OnPlayerBuyNpcItem(c.value); break;
        case eSell: m_pManager->OnPlayerSellItem2Npc(c.value); break;
        }
        EXPECT_EQ(list, c.after);
        EXPECT_EQ(state->GetSubStep(), c.subStep + (c.advances ? 1 : 0));
        if (c.debug) EXPECT_EQ(m_Log.Count(c.debug), lines + 1);
        list.clear();
    }
}

// An item used in the practice takes the pointing effect of index 0 away;
// elsewhere it stays.
TEST_F(TutorialManagerTest, AnItemUsedInThePracticeClearsTheFirstPointingEffect) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    Singletons().Fresh<CEmitterManager>();
    struct Case {
        int32_t subStep;
        bool cleared;
    };
    for (const Case& c : {Case{1, true}, Case{4, true}, Case{2, false}}) {
        SCOPED_TRACE(c.subStep);
        Place(4, 10, c.subStep);
        m_pManager->ClearTutorialEffect();
        m_pManager->ShowTutorialEffect(0, 100.0f, 0.0f, 100.0f, 0.0f, 0);
        ASSERT_NE(m_pManager->GetTutorialEffect(0), nullptr);
        m_pManager->m_vecUseItems = {501, 502};
        m_pManager->OnPlayerUseItem(501);
        EXPECT_EQ(m_pManager->GetTutorialEffect(0) == nullptr, c.cleared);
        m_pManager->ClearTutorialEffect();
        m_pManager->m_vecUseItems.clear();
    }
}

// The attack list holds whole object ids: two monsters whose ids differ
// only above the low word are told apart; the debug line names each left
// modulo 10000. Clicks advance only on the lesson's own NPC.
TEST_F(TutorialManagerTest, AttacksKeepWholeIdsAndClicksNeedTheLessonsNpc) {
    DebugLevel().Show(true);
    Place(7, 4, 1);
    const uint64_t first = 0x00000001F0000003ull, second = 0x00000002F0000003ull;
    m_pManager->m_vecAttackIds = {first, second};
    m_pManager->OnPlayerAttackMob(second);
    EXPECT_EQ(m_pManager->m_vecAttackIds, (std::vector<uint64_t>{first}));
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: Tick L9 Prac AtkUID= 9139")) << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"8321499139")) << m_Log.Dump();
    // Elsewhere in lesson 9 nothing is taken; another lesson says so.
    Place(7, 4, 2);
    m_pManager->OnPlayerAttackMob(first);
    EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 1u);
    Place(6, 4, 1);
    m_pManager->OnPlayerAttackMob(first);
    EXPECT_EQ(m_pManager->m_vecAttackIds.size(), 1u);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: OnPlayerAttackMob Unknown Lesson"));

    KObjectSystemScope objects;
    KNPCBase quest, shop;
    quest.m_nNPCID = 52052;
    shop.m_nNPCID = 50109;
    struct Case {
        const char* name;
        int32_t lesson, step, subStep;
        bool withNpcs;
        int32_t npcId;
        bool advances;
    };
    const std::vector<Case> cases = {
        {"lesson 4: the quest NPC", 2, 4, 1, true, 52052, true},
        {"lesson 4: another NPC", 2, 4, 1, true, 50109, false},
        {"lesson 4: no NPCs made", 2, 4, 1, false, 52052, false},
        {"lesson 4: another step", 2, 3, 1, true, 52052, false},
        {"lesson 7: the shop NPC", 5, 9, 1, true, 50109, true},
        {"lesson 7: the quest NPC", 5, 9, 1, true, 52052, false},
        {"lesson 1", 0, 4, 1, true, 52052, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, c.withNpcs ? &quest : nullptr);
        m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, c.withNpcs ? &shop : nullptr);
        CTutorialState* state = Place(c.lesson, c.step, c.subStep);
        m_pManager->OnPlayerClickNpc(c.npcId);
        EXPECT_EQ(state->GetSubStep(), c.subStep + (c.advances ? 1 : 0));
    }
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: OnPlayerClickNpc Unknown Lesson"));
    for (int32_t bad : {-1, 7, 100}) EXPECT_EQ(m_pManager->GetOfflineActor(bad), nullptr);
    EXPECT_EQ(m_pManager->GetOfflineActor(CTutorialManager::eOffline_Shop), &shop);
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, nullptr);
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, nullptr);
}

// While lesson 7's practice buys (sub-step 3) or sells (4), a click on any
// NPC opens the shop again, also one the player closed; elsewhere it stays
// as it is.
TEST_F(TutorialManagerTest, APracticeClickOpensTheShopAgain) {
    UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});
    auto* shop = static_cast<KOrvanTutorialNPCTradeDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTutorialNPCTradeDlg", 0, 0, 400, 400, 5, 1, 1));
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(UI().Manager()->GetDialog(0x0503), shop);
    struct Case {
        const char* name;
        int32_t lesson, step, subStep;
        bool shownBefore, shownAfter;
    };
    const Case cases[] = {
        {"buying, the shop closed", 5, 9, 3, false, true},
        {"selling, the shop closed", 5, 9, 4, false, true},
        {"buying, the shop open", 5, 9, 3, true, true},
        {"after the practice", 5, 9, 6, false, false},
        {"before the practice", 5, 8, 1, false, false},
        {"another lesson", 2, 4, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.lesson, c.step, c.subStep);
        UI().Manager()->ShowDialog(c.shownBefore ? 0x12 : 1, 0x0503, 0);
        ASSERT_EQ(shop->IsHidden() == 0, c.shownBefore);
        m_pManager->OnPlayerClickNpc(52074);
        EXPECT_EQ(shop->IsHidden() == 0, c.shownAfter);
    }
}

TEST_F(TutorialManagerTest, InputPassesToTheStateAndDestroyEndsTheManager) {
    const SClientPoint point{};
    // No state: nothing is taken.
    EXPECT_EQ(m_pManager->OnKeyUp(0x1B), 0);
    EXPECT_EQ(m_pManager->OnKeyDown(0x1B), 0);
    EXPECT_EQ(m_pManager->OnLButtonDown(point), 0);
    EXPECT_EQ(m_pManager->OnLButtonUp(point), 0);
    EXPECT_EQ(m_pManager->OnMouseMove(1, 2, 3), 0);
    EXPECT_EQ(m_pManager->OnMouseWheel(120, 0), 0);
    EXPECT_EQ(m_pManager->Render(), 0);
    // The states take no event either.
    m_pManager->GotoLesson(7);
    EXPECT_EQ(m_pManager->OnKeyDown(0x41), 0);
    EXPECT_EQ(m_pManager->OnLButtonDown(point), 0);
    EXPECT_EQ(m_pManager->Render(), 0);
    Frames({0.016});  // lesson 9's own tick

    // Destroy deletes the states and the manager: the next Instance is new
    // and knows no state, and the states are made afresh.
    m_pManager->SetPlayerID(0x1234);
    m_pManager->Destroy();
    EXPECT_FALSE(CTutorialManager::Exists());
    EXPECT_FALSE(CTutorialLesson9::Exists());
    EXPECT_FALSE(CTutorialNewCreateMovie::Exists());
    m_pManager = CTutorialManager::Instance();
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr);
    EXPECT_EQ(m_pManager->GetPlayerID(), 0u);
    EXPECT_EQ(m_pManager->GetLessonState(0), nullptr);
    EXPECT_EQ(m_pManager->Init(), 0);
    EXPECT_NE(m_pManager->GetLessonState(0), nullptr);
}

}  // namespace

// A fault inside the current state leaves the manager's (or the state's)
// operation that reached it in the exception history on its way out.
TEST_F(TutorialManagerTest, AThrowingStateIsRecordedUnderTheManagersOperation) {
    struct SThrowingState : CTutorialState {
        int OnEnter(CTutorialManager*) override { return 0; }
        void OnExit(CTutorialManager*) override {}
        void NextSubStep(CTutorialManager*) override { throw u"state failed"; }
        int OnLButtonDown(CTutorialManager*, const SClientPoint&) override { throw u"state failed"; }
        int OnMouseMove(CTutorialManager*, int32_t, int32_t, int32_t) override { throw u"state failed"; }
        int OnKeyUp(CTutorialManager*, int32_t) override { throw u"state failed"; }
        int OnKeyDown(CTutorialManager*, int32_t) override { throw u"state failed"; }
        int OnMouseWheel(CTutorialManager*, int32_t, int32_t) override { throw u"state failed"; }
    } throwing;
    CTutorialState* before = m_pManager->GetCurrentState();
    m_pManager->SetCurrentState(&throwing);
    ASSERT_EQ(m_pManager->GetCurrentState(), &throwing);
    ExpectEachOperationRecorded(
        {
            {u"CTutorialManager::OnKeyUp", [&] { m_pManager->OnKeyUp(13); }},
            {u"CTutorialManager::OnKeyDown", [&] { m_pManager->OnKeyDown(13); }},
            {u"CTutorialManager::OnMouseWheel", [&] { m_pManager->OnMouseWheel(120, 0); }},
            {u"CTutorialManager::OnLButtonDown", [&] { m_pManager->OnLButtonDown(SClientPoint{}); }},
            {u"CTutorialManager::OnMouseMove", [&] { m_pManager->OnMouseMove(10, 10, 0); }},
            {u"CTutorialState::NextStep", [&] { throwing.NextStep(m_pManager); }},
            {u"CTutorialState::RestartStep", [&] { throwing.RestartStep(m_pManager); }},
        },
        u"state failed");
    if (before)
        m_pManager->SetCurrentState(before);
    else
        m_pManager->GotoLesson(0);
    EXPECT_NE(m_pManager->GetCurrentState(), &throwing);
}
