// The tutorial's presentation and movies: the window sets, the pointing
// effects by kind, the pictures, the keys a step leaves usable, the script
// controller with its stack, the four movies' first ticks and their ends
// (with and without the movie and option windows), and the movie window's
// Escape and message-box answers. Frames are the times the test hands in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../npc/NpcWindowsTestSupport.h"
#include "../script/ScriptTestSupport.h"
#include "QuietLessonActions.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KActor.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "render/KBoardTransition.h"
#include "resources/KMaterial.h"
#include "render/TransitionManager.h"
#include "script/ScriptController.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"

namespace {

// The states by name: the manager's Destroy deletes them, so a table holds
// these and asks for the state when it is needed.
enum EState { eNewCreate, eBegin, eFinish, eGiveup, eSelect, eLesson1 };
CTutorialState* StateOf(EState state) {
    switch (state) {
    case eNewCreate: return CTutorialNewCreateMovie::Instance();
    case eBegin: return CTutorialBeginMovie::Instance();
    case eFinish: return CTutorialFinishMovie::Instance();
    case eGiveup: return CTutorialGiveupMovie::Instance();
    case eSelect: return CTutorialLessonSelect::Instance();
    case eLesson1: return CTutorialLesson1::Instance();
    }
    return nullptr;
}

// The tutorial layout's slot counts by group (groups 0 to 9).
const std::vector<uint8_t> kTutorialSlots = {7, 32, 18, 52, 42, 12, 37, 17, 40, 2};

class TutorialShowTest : public ScriptTestFixture {
protected:
    TutorialShowTest() {
        Sent();  // an open bridge for the completion message
        UI().Layouts({kTutorialSlots});
        m_Engine.SetCurrentState(GameState_Tutorial::Instance());
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetLessonActions(QuietLessonActions());
        CTransitionManager::Instance();
    }
    ~TutorialShowTest() override {
        m_Engine.SetCurrentState(nullptr);
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }
    KDialogBase* Window(uint16_t kind, int32_t hidden = 1) {
        return UI().Dialog(kind, 100, 50, 200, 100, 2, hidden, {0});
    }
    KOrvanTutorialMovieDlg* MovieWindow() {
        auto* movie = static_cast<KOrvanTutorialMovieDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanTutorialMovieDlg", 0, 0, 1024, 768, 2, 1, 1));
        EXPECT_NE(movie, nullptr);
        return movie;
    }
    // The option window with its children, as the layout gives them.
    KOrvanCommonOptionDlg* OptionWindow() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), OptionWindowLayout());
        EXPECT_EQ(made.size(), 1u);
        auto* options = made.empty() ? nullptr : dynamic_cast<KOrvanCommonOptionDlg*>(made[0]);
        EXPECT_NE(options, nullptr);
        return options;
    }
    // Scripts of probe lines; each probe answers the results given.
    void LoadProbes(const std::u16string& text) { ASSERT_EQ(Load("T.Scp", text), 0); }
    void Answer(const char16_t* script, int32_t index, std::vector<int32_t> results) {
        const KScriptCmdList* list = Scripts()->FindScript(KBasicString(script));
        ASSERT_NE(list, nullptr);
        ASSERT_LT(index, list->Count());
        auto* probe = dynamic_cast<ScriptTestProbe*>((*list)[index]);
        ASSERT_NE(probe, nullptr);
        probe->results = std::move(results);
    }
    // How many 7/4 messages the bridge was handed.
    size_t Completions() {
        size_t n = 0;
        for (const SSentGameMessage& m : Sent().Sent()) n += m.mainType == 7 && m.byCmdType == 4;
        return n;
    }

    KLogCapture m_Log;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    CTutorialManager* m_pManager = nullptr;
};

// ---- window sets ------------------------------------------------------------------------------

TEST_F(TutorialShowTest, TheWindowSetsHideTheGameWindowsAndShowTheLessonsStartingOnes) {
    const std::vector<uint16_t> hidden = {0x100, 0x101, 0x102, 0x104, 0x201, 0x202, 0x203, 0x20A, 0x20F, 0x307,
                                          0x308, 0x309, 0x30A, 0x30B, 0x406, 0x600, 0x700, 0x701, 0x702, 0x807,
                                          0x900, 0x901};
    const std::vector<uint16_t> shown = {0x203, 0x201, 0x102, 0x202, 0x701, 0x20F};
    std::vector<KDialogBase*> windows;
    for (uint16_t kind : hidden) windows.push_back(Window(kind, 0));
    KDialogBase* english = Window(0x825, 0);
    KDialogBase* other = Window(0x503, 0);  // the shop is not one of them
    m_pManager->ShowAllDialog(0);
    for (KDialogBase* w : windows) EXPECT_TRUE(w->IsHidden()) << std::hex << w->GetDialogKind();
    EXPECT_FALSE(english->IsHidden()) << "not an English region: its help window stays";
    EXPECT_FALSE(other->IsHidden());

    m_pManager->ShowAllDialog(1);
    for (KDialogBase* w : windows) {
        const bool expected = std::find(shown.begin(), shown.end(), w->GetDialogKind()) != shown.end();
        EXPECT_EQ(!w->IsHidden(), expected) << std::hex << w->GetDialogKind();
    }

    // An English region hides the other help window.
    Region().Set(3);
    m_pManager->ShowAllDialog(0);
    EXPECT_TRUE(english->IsHidden());
    // A layout without one of the windows: the others all the same.
    m_pManager->ShowAllDialog(1);
}

// ---- pointing effects --------------------------------------------------------------------------

TEST_F(TutorialShowTest, EachEffectKindHasItsEmitterAndItsPointOnTheScreenOrOnItsWindow) {
    struct Case {
        uint32_t kind;
        const char16_t* emitter;  // null: not shown
        float x, y;
    };
    // The screen is 1024 x 768; the minimap (0x701) stands at (100, 50),
    // the other windows named are missing.
    Window(0x701);
    const std::vector<Case> cases = {
        {0, u"UIEM03.001", 45, 63},          {4, u"UIEM03.004", 245, 75},
        {5, u"UIEM03.012", 1024 - 45, 60},    {9, u"UIEM03.004", 1024 - 355, 768 - 63},
        {16, u"UIEM03.034", 1024 - 28, 758}, {18, u"UIEM03.006", 1024 - 83, 758},
        {19, u"UIEM03.012", 23, 768 - 11},   {22, u"UIEM03.030", 298.5f, 768 - 13},
        {25, u"UIEM03.011", 446, 755},       {29, u"UIEM03.015", 0, 0},
        {31, u"UIEM03.024", 100 + 88, 50 + 109},  // on the minimap
        {30, nullptr, 0, 0},                 {32, nullptr, 0, 0},  // the skill tree, the shortcut bar: missing
        {50, nullptr, 0, 0},                 {51, nullptr, 0, 0},
        {60, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CTutorialManager::SEffectPlace place;
        const bool found = CTutorialManager::TutorialEffectPlace(c.kind, 1024.0f, 768.0f, place);
        ASSERT_EQ(found, c.emitter != nullptr);
        if (!found) continue;
        EXPECT_EQ(std::u16string(place.emitter), std::u16string(c.emitter));
        EXPECT_FLOAT_EQ(place.x, c.x);
        EXPECT_FLOAT_EQ(place.y, c.y);
    }
}

TEST_F(TutorialShowTest, EffectsAreAddedClearedAndRemovedByIndex) {
    // Three effects at placements of their own, the first clearing nothing.
    m_pManager->ShowTutorialEffect(0, 1, 2, 3, 4, 0);
    m_pManager->ShowTutorialEffect(1, 1, 2, 3, 4, 0);
    m_pManager->ShowTutorialEffect(2, 1, 2, 3, 4, 0);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 3);
    // By index: the count stays, later indexes keep their meaning; an index
    // outside the list does nothing.
    m_pManager->ClearTutorialEffectByIndex(1);
    m_pManager->ClearTutorialEffectByIndex(3);
    m_pManager->ClearTutorialEffectByIndex(-1);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 3);
    EXPECT_EQ(m_pManager->GetTutorialEffect(1), nullptr);
    // A window-relative kind whose window is missing adds nothing and
    // clears nothing.
    m_pManager->ShowTutorialEffect(33);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 3);
    // A kind of its own point clears first: one effect; kind 22 shows
    // itself twice with clearing, so one effect too.
    m_pManager->ShowTutorialEffect(4);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 1);
    // Each effect keeps the screen point it was shown at (the session's
    // screen check looks there).
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_pManager->GetTutorialEffectPoint(0, x, y));
    EXPECT_FLOAT_EQ(x, 245.0f);
    EXPECT_FLOAT_EQ(y, 75.0f);
    EXPECT_FALSE(m_pManager->GetTutorialEffectPoint(1, x, y));
    m_pManager->ShowTutorialEffect(22);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 1);
    // Kinds above 50: with clearing every effect goes and none comes.
    m_pManager->ShowTutorialEffect(60, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 1);
    m_pManager->ShowTutorialEffect(60, 0, 0, 0, 0, 1);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 0);
    m_pManager->ShowTutorialEffect(51);
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 0);
    m_pManager->ShowTutorialEffect(0, 1, 2, 3, 4, 0);
    m_pManager->ClearTutorialEffect();
    EXPECT_EQ(m_pManager->GetTutorialEffectCount(), 0);
}

TEST_F(TutorialShowTest, LessonObjectsGoneWithTheirLevelAreOnlyForgotten) {
    // Three lesson objects: one alive, one destroyed, one destroyed and
    // swept away by the object registry (its level went first).
    KActor* alive = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    KActor* destroyed = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    KActor* swept = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_TRUE(alive && destroyed && swept);
    swept->Destroy();
    const uint32_t sweeps = KObject::GetSweepCount();
    KObject::RoutineWork(3600.0);
    ASSERT_NE(KObject::GetSweepCount(), sweeps);
    ASSERT_FALSE(KObject::IsObjectFiled(swept));
    destroyed->Destroy();
    m_pManager->m_arrpLessonObject = {alive, destroyed, swept};
    m_pManager->HideAllEmitter();
    EXPECT_TRUE(alive->IsDestroyed());
    for (KActor* slot : m_pManager->m_arrpLessonObject) EXPECT_EQ(slot, nullptr);
}

// ---- pictures and keys -------------------------------------------------------------------------

TEST_F(TutorialShowTest, ALessonPictureTakesItsDrawnSizeForANegativeSourceAndFollowsTheScreenWhenAsked) {
    struct Case {
        float srcWidth, srcHeight;
        float expectedWidth, expectedHeight;
    };
    for (const Case& c : std::vector<Case>{{32, 16, 32, 16}, {-1, 16, 64, 16}, {32, -5, 32, 48}, {-1, -1, 64, 48}}) {
        m_pManager->SetRenderPic(KBasicString(u"PIC.A"), 10, 20, 64, 48, 1, 2, c.srcWidth, c.srcHeight, 3, 4);
        const SCutPicData& pic = m_pManager->GetLessonPicture();
        EXPECT_EQ(pic.m_strPicName.View(), u"PIC.A");
        EXPECT_FLOAT_EQ(pic.m_fSrcWidth, c.expectedWidth);
        EXPECT_FLOAT_EQ(pic.m_fSrcHeight, c.expectedHeight);
        EXPECT_FLOAT_EQ(pic.m_fSrcX, 1);
        EXPECT_FLOAT_EQ(pic.m_fBorderY, 4);
        EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[2], 10);
        EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[3], 20);
    }
    // Scaled by the window manager's screen factors.
    ValueScope<float> sx(UI().Manager()->m_fUIScaleX, 2.0f);
    ValueScope<float> sy(UI().Manager()->m_fUIScaleY, 0.5f);
    m_pManager->m_bScaleToScreen = 1;
    m_pManager->SetRenderPic(KBasicString(u"PIC.A"), 10, 20, 64, 48, 0, 0, -1, -1, 0, 0);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[2], 20);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[3], 10);
    // A material without frames builds no animated picture.
    m_pManager->SetAniPic(KBasicString(u"NONE.NONE"), 0, 0, 10, 10);
    EXPECT_EQ(m_pManager->GetAniPicture(), nullptr);
    m_pManager->m_bPicOn = 1;
    m_pManager->SetEnableRenderAniPic(1);
    EXPECT_EQ(m_pManager->Render(), 0);
}

// The manager's frame draws the lesson picture at its rectangle, opaque
// white, only while the lesson has it on.
TEST_F(TutorialShowTest, TheLessonPictureIsDrawnAtItsRectangleOnlyWhileItIsOn) {
    EngineTestRenderer renderer;
    m_pManager->SetRenderPic(KBasicString(u"PIC.A"), 10, 20, 64, 48, 0, 0, -1, -1, 0, 0);
    for (const int32_t on : {0, 1, 0}) {
        SCOPED_TRACE(on);
        m_pManager->m_bPicOn = on;
        renderer.ClearCalls();
        EXPECT_EQ(m_pManager->Render(), 0);
        std::vector<RecordingRenderInterface::Call> drawn;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"PIC.A") drawn.push_back(call);
        if (!on) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        const std::vector<double>& a = drawn[0].args;  // source x, y, then x, y, width, height, ..., colour
        EXPECT_DOUBLE_EQ(a[2], 10.0);
        EXPECT_DOUBLE_EQ(a[3], 20.0);
        EXPECT_DOUBLE_EQ(a[4], 64.0);
        EXPECT_DOUBLE_EQ(a[5], 48.0);
        EXPECT_DOUBLE_EQ(a[9], double(0xFFFFFFFFu));
    }
}

TEST_F(TutorialShowTest, TheTitleBoardCrossesTheScreenWithItsTextAndGoes) {
    CTransitionManager* transitions = CTransitionManager::Instance();
    const int32_t before = transitions->m_vecNormal.Count();
    m_pManager->ShowBoardTransitionTitleTxt(KBasicString(u"Lesson 1"));
    ASSERT_EQ(transitions->m_vecNormal.Count(), before + 1);
    KBoardTransition* board = nullptr;
    for (int32_t i = 0; i < transitions->m_vecNormal.Count(); ++i)
        if (auto* b = dynamic_cast<KBoardTransition*>(transitions->m_vecNormal[i]); b && b->m_vecText.Count() == 1)
            board = b;
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_pMaterialProp, nullptr);
    EXPECT_EQ(board->m_pMaterialProp->GetFullName().View(), u"SYS.014");
    EXPECT_EQ(board->m_vecText[0]->m_strText.View(), u"Lesson 1");
    EXPECT_EQ(board->m_vecText[0]->m_nFontSize, 50);
    EXPECT_EQ(board->m_vecText[0]->m_nDrawMode, 2);
    // No renderer here measures the text (width 0): centred at x 512, at
    // 40 % of the height, 100 wider than the text, 64 high.
    EXPECT_EQ(board->m_bUseRect, 1);
    EXPECT_EQ(board->m_rcBoard.nX, 512);
    EXPECT_EQ(board->m_rcBoard.nY, int32_t(768 * 0.4f));
    EXPECT_EQ(board->m_rcBoard.nWidth, 100);
    EXPECT_EQ(board->m_rcBoard.nHeight, 64);
    // In over 1.5 s, held 2 s, out over 1 s, both fades; it goes by itself.
    EXPECT_FLOAT_EQ(board->m_fInTime, 1.5f);
    EXPECT_FLOAT_EQ(board->m_fHoldTime, 2.0f);
    EXPECT_FLOAT_EQ(board->m_fOutTime, 1.0f);
    EXPECT_EQ(board->m_nInType, KBoardTransition::BOARD_EFFECT_FADE);
    EXPECT_EQ(board->m_nOutType, KBoardTransition::BOARD_EFFECT_FADE);
}

TEST_F(TutorialShowTest, OnlyTheUnlockedKeysStayUsableAndADisplayEndsWithOneSubStep) {
    CInputManager* input = CInputManager::Instance();
    const uint8_t first[] = {0x1E, 0x1F};
    m_pManager->SetUnlockKey(first, 2);
    const uint8_t second[] = {0x39};
    m_pManager->SetUnlockKey(second, 1);
    EXPECT_EQ(input->CheckLockKey(0x39), 1);
    EXPECT_EQ(input->CheckLockKey(0x1E), 0) << "the table is cleared first";
    EXPECT_EQ(input->CheckLockKey(0x10), 0);

    m_pManager->GotoLesson(0);
    CTutorialState* lesson = m_pManager->GetCurrentState();
    m_pManager->PreDisplayProcess();
    EXPECT_EQ(input->m_bKeyboardLock, 1);
    m_pManager->EndDisplayProcess();
    EXPECT_EQ(input->m_bKeyboardLock, 0);
    EXPECT_EQ(lesson->GetSubStep(), 2);
    m_pManager->m_nKeyboardLockRestore = 1;
    m_pManager->EndDisplayProcess();
    EXPECT_EQ(input->m_bKeyboardLock, 1) << "the kept lock comes back";
    EXPECT_EQ(m_pManager->m_nKeyboardLockRestore, -1);
    // Each pointer move is one sub-step.
    for (int32_t i = 0; i < 3; ++i) m_pManager->MouseMove(5, 5, 0.1f);
    EXPECT_EQ(lesson->GetSubStep(), 6);
}

// ---- the script controller ---------------------------------------------------------------------

TEST_F(TutorialShowTest, AScriptSwitchStacksTheRunningOneAndAnEndResumesIt) {
    LoadProbes(u"BEGIN_SCRIPT A\nProbe\nProbe\nEND_SCRIPT\n"
               u"BEGIN_SCRIPT B\nProbe\nProbe\nEND_SCRIPT\n"
               u"BEGIN_SCRIPT C\nProbe\nProbe\nEND_SCRIPT\n");
    // A's first command asks for a switch (6), its second waits (1); B's
    // first returns (7); C returns at once.
    Answer(u"A", 0, {eScriptRun_Jump});
    Answer(u"A", 1, {eScriptRun_Wait});
    Answer(u"B", 0, {eScriptRun_Return});
    Answer(u"C", 0, {eScriptRun_Return});
    struct Case {
        const char* name;
        const char16_t* next;   // the script to switch to
        int32_t dropLevels;
        int32_t result;         // of the first tick
        int32_t stack;          // suspended controllers after it
    };
    const std::vector<Case> cases = {
        // An empty name: the switch is ignored and A goes on to its wait.
        {"no next script", u"", 0, 1, 0},
        // B runs on top of A; B's return resumes A.
        {"switch to B", u"B", 0, 1, 1},
        // A script the manager lacks: A waits on the stack, none runs.
        {"missing script", u"Nowhere", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->SetScript(KBasicString(u"A"));
        m_pManager->EnableScript(1, 0);
        ASSERT_NE(m_pManager->GetScriptController(), nullptr);
        m_pManager->m_strNextScriptName = KBasicString(c.next);
        m_pManager->m_nScriptDropLevels = c.dropLevels;
        EXPECT_EQ(m_pManager->ScriptTick(0.0), c.result);
        EXPECT_EQ(m_pManager->GetSuspendedScriptCount(), c.stack);
        EXPECT_TRUE(m_pManager->m_strNextScriptName.IsEmpty());
        if (c.result == 0) {
            EXPECT_EQ(m_pManager->GetScriptController(), nullptr);
            EXPECT_EQ(m_pManager->m_bScriptEnabled, 0);
        } else {
            EXPECT_EQ(m_pManager->m_bScriptEnabled, 1);
            m_pManager->ScriptTick(0.0);
            ASSERT_NE(m_pManager->GetScriptController(), nullptr);
            EXPECT_EQ(m_pManager->GetSuspendedScriptCount(), 0);
        }
        m_pManager->SetScript(KBasicString());
        m_pManager->Destroy();
        m_pManager = CTutorialManager::Instance();
        m_pManager->Init();
    }
}

TEST_F(TutorialShowTest, AReturnDropsItsLevelsAndAnEndedScriptLeavesNoController) {
    LoadProbes(u"BEGIN_SCRIPT Top\nProbe\nProbe\nEND_SCRIPT\n"
               u"BEGIN_SCRIPT Mid\nProbe\nProbe\nEND_SCRIPT\n"
               u"BEGIN_SCRIPT Deep\nProbe\nEND_SCRIPT\n"
               u"BEGIN_SCRIPT Short\nProbe\nEND_SCRIPT\n");
    Answer(u"Top", 0, {eScriptRun_Jump});
    Answer(u"Top", 1, {eScriptRun_Wait});
    Answer(u"Mid", 0, {eScriptRun_Jump});
    Answer(u"Mid", 1, {eScriptRun_Wait});
    Answer(u"Deep", 0, {eScriptRun_Return});
    m_pManager->SetScript(KBasicString(u"Top"));
    m_pManager->EnableScript(1, 0);
    m_pManager->m_strNextScriptName = KBasicString(u"Mid");
    EXPECT_EQ(m_pManager->ScriptTick(0.0), 1);
    m_pManager->m_strNextScriptName = KBasicString(u"Deep");
    EXPECT_EQ(m_pManager->ScriptTick(0.0), 1);
    EXPECT_EQ(m_pManager->GetSuspendedScriptCount(), 2);
    // Deep returns two levels: Mid is dropped, Top resumes at its wait.
    m_pManager->m_nScriptDropLevels = 2;
    EXPECT_EQ(m_pManager->ScriptTick(0.0), 1);
    EXPECT_EQ(m_pManager->GetSuspendedScriptCount(), 0);
    ASSERT_NE(m_pManager->GetScriptController(), nullptr);
    EXPECT_EQ(m_pManager->GetScriptController()->m_nCurIndex, 1);

    // A script that runs through its end: no controller, not enabled.
    m_pManager->SetScript(KBasicString(u"Short"));
    m_pManager->EnableScript(1, 0);
    EXPECT_EQ(m_pManager->ScriptTick(0.0), 0);
    EXPECT_EQ(m_pManager->GetScriptController(), nullptr);
    EXPECT_EQ(m_pManager->m_bScriptEnabled, 0);
    // Enabling leaves the index where the start asks only while enabled,
    // and a start beyond the list changes nothing.
    m_pManager->SetScript(KBasicString(u"Top"));
    m_pManager->EnableScript(0, 1);
    EXPECT_EQ(m_pManager->GetScriptController()->m_nCurIndex, 0);
    m_pManager->EnableScript(1, 1);
    EXPECT_EQ(m_pManager->GetScriptController()->m_nCurIndex, 1);
    m_pManager->EnableScript(1, 5);
    EXPECT_EQ(m_pManager->GetScriptController()->m_nCurIndex, 0) << "reset to the first, 5 is beyond the list";
    // No controller: ticking does nothing, enabling clears the flag.
    m_pManager->SetScript(KBasicString(u"Nowhere"));
    EXPECT_EQ(m_pManager->GetScriptController(), nullptr);
    m_pManager->EnableScript(1, 0);
    EXPECT_EQ(m_pManager->m_bScriptEnabled, 0);
    EXPECT_EQ(m_pManager->ScriptTick(0.0), 0);
}

// ---- the movies --------------------------------------------------------------------------------

TEST_F(TutorialShowTest, EachMovieEndsOnItsFirstTickAsItsBranchSaysWithAndWithoutItsWindows) {
    struct Case {
        const char* name;
        EState movie;
        bool windows;  // the layout has the movie and option windows
    };
    // The cases without the windows first: the layout gets them after.
    const std::vector<Case> cases = {
        {"new character, no windows", eNewCreate, false},
        {"begin, no windows", eBegin, false},
        {"finish, no windows", eFinish, false},
        {"give up, no windows", eGiveup, false},
        {"new character", eNewCreate, true},
        {"begin", eBegin, true},
        {"finish", eFinish, true},
        {"give up", eGiveup, true},
    };
    KOrvanTutorialMovieDlg* movie = nullptr;
    KOrvanCommonOptionDlg* options = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.windows && !movie) {
            movie = MovieWindow();
            options = OptionWindow();
        }
        if (movie) movie->ShowWindow(eShow_Show, 0);
        if (options) options->ShowWindow(eShow_Hide, 0);
        // The state's own tick, the game state's change without the
        // tutorial state's end (whose closing of the layout the window
        // tests leave out).
        m_Engine.SetCurrentState(nullptr);
        m_pManager->Destroy();
        m_pManager = CTutorialManager::Instance();
        m_pManager->Init();
        m_pManager->SetPlayerID(0x00000002F0000001ull);
        Sent().Clear();
        CTransitionManager::Instance()->m_bFadeOutDefaultBoards = 0;

        CTutorialState* state = StateOf(c.movie);
        m_pManager->SetCurrentState(state);
        state->OnTick(m_pManager, 0.0, 0);
        if (movie) EXPECT_TRUE(movie->IsHidden());
        if (c.movie == eNewCreate) {
            // The black board under the windows, the question on it.
            KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(m_pManager->GetCurrentState(), state);
            if (options) {
                EXPECT_FALSE(options->IsHidden());
                EXPECT_EQ(options->GetCurrentOptionKind(), uint32_t(KOrvanCommonOptionDlg::eOption_NewChar));
                EXPECT_EQ(Completions(), 0u);
            } else {
                // Nobody to answer the question: left as a declined tutorial.
                EXPECT_TRUE(m_Log.Contains(u"has no option window (0x106): the tutorial is left"));
                EXPECT_EQ(m_Engine.GetState(), GameState_SpawnMainPlayer::Instance());
                EXPECT_EQ(Completions(), 1u);
            }
        } else if (c.movie == eBegin) {
            EXPECT_EQ(m_pManager->GetCurrentState(), StateOf(eSelect));
            EXPECT_EQ(CTransitionManager::Instance()->m_bFadeOutDefaultBoards, 1);
            EXPECT_EQ(Completions(), 0u);
        } else {
            // The tutorial ends, also without the movie window: back to the
            // spawn state, then exactly one report with the player's id.
            EXPECT_EQ(m_Engine.GetState(), GameState_SpawnMainPlayer::Instance());
            ASSERT_EQ(Completions(), 1u);
            EXPECT_EQ(Sent().Sent().back().payload,
                      (std::vector<uint8_t>{0x01, 0, 0, 0xF0, 0x02, 0, 0, 0, 0, 0, 0, 0}));
        }
        // The first tick runs once per entry into the game.
        m_Engine.SetCurrentState(nullptr);
        const size_t before = Completions();
        m_pManager->SetCurrentState(state);
        state->OnTick(m_pManager, 0.0, 0);
        EXPECT_EQ(Completions(), before);
    }
}

TEST_F(TutorialShowTest, TheNewCharacterMovieShowsItsScriptsFirstCommandsAndHandsOver) {
    LoadProbes(u"BEGIN_SCRIPT NewCreateMovie\nProbe\nProbe\nProbe\nEND_SCRIPT\n");
    Answer(u"NewCreateMovie", 1, {eScriptRun_Wait});
    m_pManager->SetCurrentState(CTutorialNewCreateMovie::Instance());
    m_pManager->Tick(0.0, 0);
    // The first command ran, the second waits: the script stays, the movie
    // handed over all the same.
    ASSERT_NE(m_pManager->GetScriptController(), nullptr);
    EXPECT_EQ(m_pManager->GetScriptController()->m_nCurIndex, 1);
    EXPECT_EQ(m_pManager->m_bStopPending, 0);
    EXPECT_EQ(m_pManager->m_arrbMovieStarted[0], 1);
    EXPECT_EQ(m_pManager->GetScriptName().View(), u"NewCreateMovie");
}

// ---- the movie window --------------------------------------------------------------------------

TEST_F(TutorialShowTest, TheMovieWindowsAnswersDriveTheTutorialByCommandAndAnswer) {
    constexpr int32_t kYes = 8, kNo = 16;
    struct Case {
        const char* name;
        uint16_t command;
        int32_t answer;
        bool allFinished;
        EState state;           // the current state after it (lesson 1 before)
        int32_t timerCommand;   // the armed command, 0 none
        int32_t timerArgument;
        int32_t paused;
    };
    const EState lesson = eLesson1;
    const std::vector<Case> cases = {
        {"give up, yes", 2, kYes, false, eGiveup, 0, 1, 1},
        {"give up, yes, all finished", 2, kYes, true, lesson, 0, 1, 1},
        {"give up, no", 2, kNo, false, lesson, 0, 1, 1},
        {"start a finished lesson, no", 4, kNo, false, lesson, 4, kNo, 1},
        {"start a finished lesson, yes (high bits dropped)", 4, 0x100 | kYes, false, lesson, 4, kYes, 1},
        {"step help, yes", 6, kYes, false, lesson, 6, kYes, 1},
        {"leave the lesson, no", 5, kNo, false, lesson, 0, 1, 0},
        {"leave the lesson, yes", 5, kYes, false, eSelect, 0, 1, 0},
        {"another command", 9, kYes, false, lesson, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->Destroy();
        m_pManager = CTutorialManager::Instance();
        m_pManager->Init();
        m_pManager->GotoLesson(0);
        m_pManager->m_arrbLessonFinished.fill(c.allFinished ? 1 : 0);
        m_pManager->SetTutorialPause(1);
        KOrvanTutorialMovieDlg::MessageDlgCallBack(nullptr, c.answer, c.command, nullptr, 0);
        EXPECT_EQ(m_pManager->GetCurrentState(), StateOf(c.state));
        EXPECT_EQ(m_pManager->m_nMsgBoxCmd, c.timerCommand);
        EXPECT_EQ(m_pManager->m_nMsgBoxArg, c.timerArgument);
        EXPECT_EQ(m_pManager->IsTutorialPaused(), c.paused);
    }
}

TEST_F(TutorialShowTest, TheMovieWindowShowsWithoutTheGamesBarsAndEscapeRunsOnlyARegisteredEndScript) {
    LoadProbes(u"BEGIN_SCRIPT End\nProbe\nEND_SCRIPT\n");
    KOrvanTutorialMovieDlg* movie = MovieWindow();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetDialogKind(), 0x200);
    EXPECT_EQ(UI().Manager()->FindDialog<KOrvanMovieDlg>(0x200), movie);
    movie->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(movie->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty()) << "offline: no script-state report";
    // Escape without an end script: nothing.
    movie->OnCancel();
    EXPECT_EQ(m_pManager->GetScriptController(), nullptr);
    EXPECT_FALSE(movie->IsHidden());
    // With one: the tutorial manager runs it, once.
    movie->RegMovieEndScript(nullptr, KBasicString(u"End"), 0, 1);
    movie->OnCancel();
    ASSERT_NE(m_pManager->GetScriptController(), nullptr);
    EXPECT_EQ(m_pManager->GetScriptName().View(), u"End");
    m_pManager->SetScript(KBasicString());
    movie->OnCancel();
    EXPECT_EQ(m_pManager->GetScriptController(), nullptr);
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
