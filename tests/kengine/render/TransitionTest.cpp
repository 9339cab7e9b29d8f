// The transition manager's lists, ticks, pruning, default slots and load
// frames; the transition base's end callback; the movie and blur transitions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/CommonResource.h"
#include "EngineTestRenderer.h"
#include "core/FrameTimer.h"
#include "render/KBlurTransition.h"
#include "KLogCapture.h"
#include "render/KBoardTransition.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "render/KMovieTransition.h"
#include "KObjectSystemScope.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"
#include "WindowTestSupport.h"
#include "MaterialTestSupport.h"
#include "render/TransitionManager.h"

namespace {

// Drives the transition manager and its board, movie and blur transitions without a real device,
// then checks their state and the draw calls that the test renderer recorded. A test spawns a
// transition into the normal or the top-level list, starts it, advances it with Tick and draws it
// through Render, TopLevelRender or SinglyPresentRender. Drawing through the manager also prunes
// finished transitions, so a pointer may be to a destroyed object afterwards. The manager, the
// settled flag and the list of recorded callbacks live outside the fixture, so TearDown resets the
// first two and the tests that read the list clear it first.
class TransitionTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~TransitionTest() noexcept override {}

protected:
    // The expected bar and blur numbers below rest on this 800 x 600 size: a bar of 0.025 is 15
    // pixels high because 0.025 * 600 = 15.
    void SetUp() override {
        KWindowRecord record;
        record.nWidth = 800;
        record.nHeight = 600;
        m_Viewport.SetWindowRecord(record);
    }
    // Runs before the fixture's members are destroyed, so the manager goes while the object
    // system, renderer and viewport still stand.
    void TearDown() override {
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->Destroy();
        // PreTransition sets this global to 0; putting it back keeps one test's state from
        // reaching the next.
        g_bTransitionSettled = 1;
    }
    CTransitionManager* Manager() { return CTransitionManager::Instance(); }
    // By default the movie goes to the end of the normal list. The cast is unchecked and relies on
    // TRANSITION_MOVIE giving a KMovieTransition.
    KMovieTransition* SpawnMovie(int32_t topLevel = 0, int32_t atBack = 1) {
        return static_cast<KMovieTransition*>(Manager()->SpawnTransition(TRANSITION_MOVIE, topLevel, atBack));
    }

    // Declared first and therefore destroyed last: the viewport below is an engine object and must
    // go before the object system does.
    KObjectSystemScope m_Objects{true};
    EngineTestRenderer m_Renderer;
    KViewport m_Viewport;
};

// Values passed to RecordCallBack, in call order. It is global because the callback is a plain
// function pointer with no access to the fixture, so it keeps its contents from test to test until
// cleared.
std::vector<uintptr_t> g_Callbacks;
int RecordCallBack(uintptr_t value) {
    g_Callbacks.push_back(value);
    return 0;
}

TEST_F(TransitionTest, SpawnFillsTheListsByKindAndPlace) {
    KTransition* first = Manager()->SpawnTransition(TRANSITION_MOVIE, 0, 0);
    // With atBack 0 a new transition goes in at index 0, so the second one spawned pushes the
    // first to index 1.
    KTransition* second = Manager()->SpawnTransition(TRANSITION_MOVIE, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Manager()->m_vecNormal.Count(), 2);
    EXPECT_EQ(Manager()->m_vecNormal[0], second);  // drawn under the first
    EXPECT_EQ(Manager()->m_vecNormal[1], first);

    struct Case {
        int32_t kind;
        const char16_t* className;
    } const cases[] = {{0, u"KBoardTransition"}, {1, u"KMovieTransition"}, {2, u"KBlurTransition"}};
    for (const Case& c : cases) {
        KTransition* t = Manager()->SpawnTransition(c.kind, 1, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetTransitionKind(), c.kind);
        EXPECT_STREQ(reinterpret_cast<const char*>(t->GetRuntimeClass()->m_pszClassName),
                     reinterpret_cast<const char*>(c.className));
        EXPECT_EQ(Manager()->m_vecTopLevel[Manager()->m_vecTopLevel.Count() - 1], t);
        // A new transition is inactive and has auto-destroy set, which is just the state that
        // pruning looks for. Unless it is started or auto-destroy is cleared, the next render of
        // its list removes it.
        EXPECT_EQ(t->m_bActive, 0);
        EXPECT_EQ(t->m_bAutoDestroy, 1);
    }
    // A kind outside 0 to 2 gives null and leaves both lists as they were: two normal entries from
    // above and three top-level ones from the loop.
    EXPECT_EQ(Manager()->SpawnTransition(3, 0, 1), nullptr);
    EXPECT_EQ(Manager()->SpawnTransition(-1, 1, 1), nullptr);
    EXPECT_EQ(Manager()->m_vecNormal.Count(), 2);
    EXPECT_EQ(Manager()->m_vecTopLevel.Count(), 3);
}

// Half a second comes off the two started movies, 2.0 to 1.5 and 4.0 to 3.5, while the one never
// started stays at 0 and does not go negative.
TEST_F(TransitionTest, TickRunsOnlyActiveTransitionsNormalListFirst) {
    KMovieTransition* idle = SpawnMovie(0);
    KMovieTransition* normal = SpawnMovie(0);
    KMovieTransition* top = SpawnMovie(1);
    normal->MovieIn(2.0f, 1);
    top->MovieIn(4.0f, 1);
    Manager()->Tick(0.5, 500000);
    EXPECT_FLOAT_EQ(idle->m_fRemainTime, 0.0f);
    EXPECT_FLOAT_EQ(normal->m_fRemainTime, 1.5f);
    EXPECT_FLOAT_EQ(top->m_fRemainTime, 3.5f);
}

TEST_F(TransitionTest, RenderDrawsEveryEntryThenPrunesFinishedAutoDestroyOnes) {
    // A movie draws nothing without this material, so the count of bars below depends on it. It is
    // a static that outlives the fixture, hence the explicit release at the end of the test.
    CCommonResource::s_pTransitionMaterial = CreateMaterialProperity();
    CCommonResource::s_pTransitionMaterial->SetFullPkgName(u"SYS.007");
    KMovieTransition* finished = SpawnMovie(0);  // inactive, auto-destroy
    KMovieTransition* kept = SpawnMovie(0);
    kept->m_bAutoDestroy = 0;                    // finished but kept
    KMovieTransition* running = SpawnMovie(0);
    running->MovieIn(1.0f, 1);

    // Drawing comes before pruning, so three movies with two bars each give 6 calls. Pruning needs
    // both conditions, inactive and auto-destroy: 'kept' fails the second and 'running' the first.
    Manager()->Render(&m_Viewport);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 6u);  // two bars each, the finished one included
    EXPECT_TRUE(finished->IsDestroyed());
    EXPECT_EQ(Manager()->IsTransitionExist(finished), 0);
    EXPECT_EQ(Manager()->IsTransitionExist(kept), 1);
    EXPECT_EQ(Manager()->IsTransitionExist(running), 1);
    EXPECT_EQ(Manager()->DestroyTransition(finished), -1);  // already pruned

    // Clearing auto-destroy hands the lifetime to the caller, who has to destroy the transition by
    // hand. The result is 0 when it was found in a list and -1 when it was not, which covers a
    // repeated call and null.
    EXPECT_EQ(Manager()->DestroyTransition(kept), 0);
    EXPECT_TRUE(kept->IsDestroyed());
    EXPECT_EQ(Manager()->DestroyTransition(kept), -1);
    EXPECT_EQ(Manager()->DestroyTransition(nullptr), -1);
    EXPECT_EQ(Manager()->IsTransitionExist(nullptr), 0);
    DestroyMaterialProperity(CCommonResource::s_pTransitionMaterial);
}

TEST_F(TransitionTest, MovesBetweenAndWithinLists) {
    KTransition* a = SpawnMovie(0);
    KTransition* b = SpawnMovie(0);
    KTransition* c = SpawnMovie(1);
    // The lists start as normal {a, b} and top-level {c}. A transition that changes lists goes in
    // at index 0 of the new one, so this gives {b} and {a, c}.
    Manager()->MoveToTopLevel(a, 1);
    ASSERT_EQ(Manager()->m_vecTopLevel.Count(), 2);
    EXPECT_EQ(Manager()->m_vecTopLevel[0], a);
    EXPECT_EQ(Manager()->m_vecNormal.Count(), 1);
    Manager()->MoveToTopLevel(b, 0);  // not in the top-level list: stays
    EXPECT_EQ(Manager()->m_vecNormal[0], b);
    // The front is the end of the list: 1 moves a to the last index, {c, a}, and 0 moves it to
    // index 0, {a, c}. The transition stays in the list it was in.
    Manager()->MoveToFront(a, 1);
    EXPECT_EQ(Manager()->m_vecTopLevel[1], a);
    Manager()->MoveToFront(a, 0);
    EXPECT_EQ(Manager()->m_vecTopLevel[0], a);
    EXPECT_EQ(Manager()->m_vecTopLevel[1], c);
    Manager()->MoveToTopLevel(c, 0);
    EXPECT_EQ(Manager()->m_vecNormal[0], c);
    Manager()->MoveToFront(nullptr, 1);
    Manager()->MoveToTopLevel(nullptr, 1);
    // Null is ignored by both calls, and no move has lost or doubled an entry: normal holds {c, b}
    // and top-level holds {a}.
    EXPECT_EQ(Manager()->m_vecNormal.Count() + Manager()->m_vecTopLevel.Count(), 3);
}

TEST_F(TransitionTest, DefaultBoardSlotsGrowReuseRecreateAndWrap) {
    // The second argument is the slot. Asking for slot 3 grows the empty list to four entries and
    // leaves slots 0 to 2 null; a second request for the slot gives the same board back.
    KBoardTransition* board = Manager()->GetDefaultBoardTransition(0, 3);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Manager()->m_vecDefaultBoard.Count(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Manager()->m_vecDefaultBoard[i], nullptr);
    EXPECT_EQ(Manager()->m_vecTopLevel[Manager()->m_vecTopLevel.Count() - 1], board);
    EXPECT_EQ(Manager()->GetDefaultBoardTransition(0, 3), board);

    // A first argument of 1 forces a new board: the old one is destroyed and taken out of the
    // manager's lists, so pointers to it must not be kept across such a call.
    KBoardTransition* fresh = Manager()->GetDefaultBoardTransition(1, 3);
    EXPECT_NE(fresh, board);
    EXPECT_TRUE(board->IsDestroyed());
    EXPECT_EQ(Manager()->IsTransitionExist(board), 0);

    // Slot numbers wrap at 256: 260 - 256 = 4, so the list grows to five entries and not to 261.
    KBoardTransition* slot4 = Manager()->GetDefaultBoardTransition(0, 260);
    EXPECT_EQ(Manager()->m_vecDefaultBoard.Count(), 5);
    EXPECT_EQ(Manager()->m_vecDefaultBoard[4], slot4);

    // A pruned default board is re-created on the next call, and its slot
    // never keeps the address of the destroyed board.
    fresh->m_bShowPicture = 0;
    slot4->m_bShowPicture = 0;
    Manager()->TopLevelRender(&m_Viewport);
    EXPECT_TRUE(fresh->IsDestroyed());
    EXPECT_EQ(Manager()->m_vecDefaultBoard[3], nullptr);
    // The slot is null after pruning, so a new board is made even though the first argument is 0.
    KBoardTransition* again = Manager()->GetDefaultBoardTransition(0, 3);
    EXPECT_EQ(Manager()->IsTransitionExist(again), 1);
    EXPECT_FALSE(again->IsDestroyed());
}

TEST_F(TransitionTest, DefaultMovieIsKeptUntilPrunedThenRecreated) {
    KMovieTransition* movie = Manager()->GetDefaultMovieTransition();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(Manager()->GetDefaultMovieTransition(), movie);
    // The default movie sits in the top-level list, so this call can prune it. The manager must
    // null its own pointer then, or the next request would return a destroyed movie.
    Manager()->TopLevelRender(&m_Viewport);  // inactive with auto-destroy: pruned
    EXPECT_EQ(Manager()->m_pDefaultMovie, nullptr);
    KMovieTransition* next = Manager()->GetDefaultMovieTransition();
    EXPECT_EQ(Manager()->IsTransitionExist(next), 1);
}

TEST_F(TransitionTest, TopLevelRenderFadesTheFirstTwoDefaultBoardsOutWhenAsked) {
    KBoardTransition* board0 = Manager()->GetDefaultBoardTransition(0, 0);
    KBoardTransition* board1 = Manager()->GetDefaultBoardTransition(0, 1);
    board0->m_bShowPicture = board1->m_bShowPicture = 0;
    board0->ShowInOut(0.0f, 10.0f, 0.0f, 0, 0, 0);
    board1->ShowInOut(0.0f, 10.0f, 0.0f, 0, 0, 0);
    // The request works once: TopLevelRender clears the flag after starting the fade. The boards
    // were given a time of 10 seconds, so the 2.0 left below comes from the fade itself.
    // Auto-destroy is set as well, which lets the boards be pruned once faded.
    Manager()->m_bFadeOutDefaultBoards = 1;
    Manager()->TopLevelRender(&m_Viewport);
    EXPECT_EQ(Manager()->m_bFadeOutDefaultBoards, 0);
    for (KBoardTransition* b : {board0, board1}) {
        EXPECT_EQ(b->m_nPhase, KBoardTransition::BOARD_PHASE_OUT);
        EXPECT_EQ(b->m_nOutType, KBoardTransition::BOARD_EFFECT_FADE);
        EXPECT_FLOAT_EQ(b->m_fRemainTime, 2.0f);
        EXPECT_EQ(b->m_bAutoDestroy, 1);
    }
}

TEST_F(TransitionTest, SinglyPresentRenderDrawsAtMostOneFramePerSecond) {
    TestClockScope clock;
    KMovieTransition* movie = SpawnMovie(1);
    movie->MovieIn(10.0f, 0);
    // A board made ready but not shown yet: the frames do not tick it, so
    // it neither finishes nor runs the callback its game code already set.
    auto* waiting = static_cast<KBoardTransition*>(Manager()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    ASSERT_NE(waiting, nullptr);
    waiting->m_bShowPicture = 0;
    waiting->m_bAutoDestroy = 0;
    waiting->m_pfnEndCallBack = &RecordCallBack;
    waiting->m_pEndCallBackData = 7;
    g_Callbacks.clear();
    // The wait is measured from this time, so it is set to the current clock to make the first
    // call start from zero.
    Manager()->m_dLastPresentTime = GetElapsedSeconds();
    int frames = 0;
    for (int call = 0; call < 25; ++call) {  // a call every 100 ms during a load
        clock.AdvanceMs(100);
        const size_t before = m_Renderer.Count("Present");
        Manager()->SinglyPresentRender(&m_Viewport);
        if (m_Renderer.Count("Present") > before) {
            ++frames;
            // A frame needs more than a second since the last one. At steps of 100 ms the tenth
            // call stands at 1.0 s and is not enough, so the eleventh draws, and the count starts
            // again. Of calls 0 to 24, those are 10 and 21.
            EXPECT_EQ(call % 11, 10) << "call " << call;
        }
    }
    EXPECT_EQ(frames, 2);
    // The tick is a fixed second and not the 1.1 s that really passed: 10 - 2 * 1 = 8.
    EXPECT_FLOAT_EQ(movie->m_fRemainTime, 8.0f);  // one second per drawn frame
    const std::vector<std::string> frame = {"Lock", "Clear"};
    const auto clear = m_Renderer.Last("Clear");
    EXPECT_EQ(clear.args[0], 0);  // no stencil
    EXPECT_EQ(clear.args[1], 1);  // the target
    EXPECT_EQ(clear.args[2], 0);  // no depth
    EXPECT_EQ(clear.args[3], 0);  // black, alpha 0
    EXPECT_EQ(m_Renderer.Count("Lock"), 2u);
    EXPECT_EQ(m_Renderer.Count("UnLock"), 2u);
    EXPECT_TRUE(g_Callbacks.empty());
    EXPECT_EQ(waiting->m_pfnEndCallBack, &RecordCallBack);

    Manager()->DestroyTransition(waiting);
    Manager()->DestroyTransition(movie);
    clock.AdvanceMs(5000);
    // Five seconds have passed, so a frame would be due; the empty list alone holds it back.
    Manager()->SinglyPresentRender(&m_Viewport);  // empty top-level list: nothing
    EXPECT_EQ(m_Renderer.Count("Present"), 2u);
}

TEST_F(TransitionTest, PreTransitionClearsTheSettledFlagAndHidesTips) {
    WindowTestScope ui(1024, 768, false);
    ui.Layouts({{7}});
    KTestDialog* tip = ui.Dialog(0, 0, 0, 10, 10, KWindowManager::kMessageLayer);
    KTestDialog* tip2 = ui.Dialog(1, 0, 0, 10, 10, KWindowManager::kMessageLayer);
    ASSERT_TRUE(tip && tip2);
    // Just 'tip' is registered as the manager's tip. The other dialog merely shares the message
    // layer, and it has to be hidden too.
    ui.Manager()->m_pTip = tip;
    Manager()->PreTransition();
    EXPECT_EQ(g_bTransitionSettled, 0);
    EXPECT_TRUE(tip->IsHidden());
    EXPECT_TRUE(tip2->IsHidden());
    KBoardTransition* board = static_cast<KBoardTransition*>(Manager()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    Manager()->DestroyTransition(board);
    // Destroying the board settles the flag again even though it was never shown, so cancelling a
    // transition does not leave the flag at 0.
    EXPECT_EQ(g_bTransitionSettled, 1);
}

TEST_F(TransitionTest, EndCallBackRunsOnceOnlyWithCallbackAndValueAndKeepsPointerSizedValues) {
    g_Callbacks.clear();
    KMovieTransition* movie = SpawnMovie();
    int local = 0;
    // A stack address serves as the value because on a 64-bit platform it would not survive being
    // narrowed to 32 bits on its way to the callback.
    const uintptr_t pointer = reinterpret_cast<uintptr_t>(&local);
    movie->m_pfnEndCallBack = &RecordCallBack;
    movie->m_pEndCallBackData = pointer;
    movie->EndCallBack();
    movie->EndCallBack();
    ASSERT_EQ(g_Callbacks.size(), 1u);
    EXPECT_EQ(g_Callbacks[0], pointer);

    movie->m_pfnEndCallBack = &RecordCallBack;
    // A value of 0 counts as no value: the callback is not run, yet both fields are cleared. A
    // callback that must run therefore needs a nonzero value.
    movie->m_pEndCallBackData = 0;
    movie->EndCallBack();
    EXPECT_EQ(g_Callbacks.size(), 1u);
    EXPECT_EQ(movie->m_pfnEndCallBack, nullptr);
    EXPECT_EQ(movie->m_pEndCallBackData, 0u);

    movie->m_pEndCallBackData = 7;  // a value without a callback: nothing
    movie->EndCallBack();
    EXPECT_EQ(movie->m_pEndCallBackData, 0u);
    EXPECT_EQ(g_Callbacks.size(), 1u);
}

TEST_F(TransitionTest, MovieBarsGrowTickByTickAndFinishWithOneCallback) {
    g_Callbacks.clear();
    KMovieTransition* movie = SpawnMovie();
    movie->m_pfnEndCallBack = &RecordCallBack;
    movie->m_pEndCallBackData = 1;
    // The 1 also starts a fade of the user interface that lasts as long as the bars do, 2 seconds
    // here.
    movie->MovieIn(2.0f, 1);
    EXPECT_EQ(KWindowManager::Instance()->m_byUIFadeMode, KWindowManager::UIFADE_OUT);
    EXPECT_FLOAT_EQ(KWindowManager::Instance()->m_fUIFadeTotal, 2.0f);
    EXPECT_EQ(KWindowManager::Instance()->m_byUIFadeLayer, 255);

    struct Step {
        float bar;
        int alpha;
    } const steps[] = {{0.025f, 63}, {0.05f, 127}, {0.075f, 191}, {0.1f, 255}};
    // Half a second is a quarter of the 2 seconds, so a tick adds a quarter of the full bar, 0.1 /
    // 4 = 0.025. Alpha is cut and not rounded: 255 / 4 = 63.75 gives 63.
    for (const Step& s : steps) {
        movie->Tick(0.5);
        EXPECT_NEAR(movie->m_fTopBar, s.bar, 1e-6f);
        EXPECT_NEAR(movie->m_fBottomBar, s.bar, 1e-6f);
        EXPECT_EQ(movie->m_byAlpha, s.alpha);
        EXPECT_EQ(movie->m_bActive, 1);
    }
    EXPECT_TRUE(g_Callbacks.empty());
    // The fourth tick used up the time but left the movie active with full bars, so they can still
    // be drawn. This extra tick ends it and runs the callback, and later ticks do not run it
    // again.
    movie->Tick(0.5);
    EXPECT_EQ(movie->m_bActive, 0);
    EXPECT_EQ(g_Callbacks.size(), 1u);
    movie->Tick(0.5);
    EXPECT_EQ(g_Callbacks.size(), 1u);

    // Out on the same object starts from full bars.
    movie->MovieOut(1.0f, 1);
    EXPECT_EQ(KWindowManager::Instance()->m_byUIFadeMode, KWindowManager::UIFADE_IN);
    movie->Tick(0.5);
    EXPECT_NEAR(movie->m_fTopBar, 0.05f, 1e-6f);
    movie->Tick(0.5);
    EXPECT_NEAR(movie->m_fTopBar, 0.0f, 1e-6f);
    EXPECT_EQ(movie->m_byAlpha, 0);
}

TEST_F(TransitionTest, MovieEdgeCases) {
    KMovieTransition* instant = SpawnMovie();
    instant->MovieIn(0.0f, 1);
    // With no time to run, the first tick ends the movie and leaves the bars at 0, not at their
    // full height.
    instant->Tick(0.5);
    EXPECT_EQ(instant->m_bActive, 0);
    EXPECT_FLOAT_EQ(instant->m_fTopBar, 0.0f);

    KMovieTransition* frozen = SpawnMovie();
    frozen->MovieIn(1.0f, 1);
    frozen->Tick(0.5);
    // 2 is neither in nor out: the time goes on falling, 0.5 to 0.25, but the bar stays at the
    // 0.05 it had reached.
    frozen->m_nDirection = 2;
    frozen->Tick(0.25);
    EXPECT_NEAR(frozen->m_fTopBar, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(frozen->m_fRemainTime, 0.25f);

    // The history is global, so it is emptied to keep earlier messages from satisfying the
    // searches. The messages say ShowIn and ShowOut although the methods are MovieIn and MovieOut.
    ResetExceptionHistory();
    EXPECT_THROW(frozen->MovieIn(-1.0f, 1), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"KMovieTransition::ShowIn error!"), std::u16string::npos);
    EXPECT_THROW(frozen->MovieOut(-1.0f, 1), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"KMovieTransition::ShowOut error!"), std::u16string::npos);
}

TEST_F(TransitionTest, MovieDrawsTwoBarsOfTheLoadingPicture) {
    KMovieTransition* movie = SpawnMovie();
    EXPECT_EQ(movie->Render(&m_Viewport), -1);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);  // no loading picture: nothing

    CCommonResource::s_pTransitionMaterial = CreateMaterialProperity();
    CCommonResource::s_pTransitionMaterial->SetFullPkgName(u"SYS.007");
    movie->MovieIn(2.0f, 1);
    movie->Tick(0.5);
    movie->Render(&m_Viewport);
    const auto bars = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].text, u"SYS.007");
    // src x, y, dst x, y, width, height, scale x, y, rotation, colour, alpha write, alpha ref, blend
    EXPECT_EQ(bars[0].args[3], 0.0);
    EXPECT_EQ(bars[0].args[4], 1.0);
    // The source is one pixel wide and the scale stretches it over the viewport, so the scale
    // equals the bar's size in pixels. The bottom bar starts at 600 - 15 = 585, and the colour's
    // top byte 0x3F is the alpha of 63.
    EXPECT_EQ(bars[0].args[6], 800.0);
    EXPECT_NEAR(bars[0].args[7], 15.0, 1e-3);
    EXPECT_EQ(bars[0].args[9], double(0x3FFFFFFFu));
    EXPECT_EQ(bars[0].args[10], 1.0);
    EXPECT_GT(bars[0].args[11], 255.0);
    EXPECT_NEAR(bars[1].args[3], 585.0, 1e-3);
    EXPECT_NEAR(bars[1].args[7], 15.0, 1e-3);
    // A taller bottom bar (game code sets its full height) grows on its own
    // and stands on the bottom edge; the top bar keeps 0.1.
    movie->m_fBottomBarMax = 0.2f;
    movie->Tick(0.5);  // half way: top 0.05, bottom 0.1 of the height
    movie->Render(&m_Viewport);
    const auto taller = m_Renderer.Calls("DrawTileName");
    // The recorded calls pile up over both renders, so the new bars are entries 2 and 3. Their
    // heights are 0.05 * 600 = 30 and 0.1 * 600 = 60, and the bottom one starts at 600 - 60 = 540.
    ASSERT_EQ(taller.size(), 4u);
    EXPECT_NEAR(taller[2].args[7], 30.0, 1e-3);
    EXPECT_NEAR(taller[3].args[3], 540.0, 1e-3);
    EXPECT_NEAR(taller[3].args[7], 60.0, 1e-3);
    DestroyMaterialProperity(CCommonResource::s_pTransitionMaterial);
}

TEST_F(TransitionTest, ABoardWhosePictureIsMissingNamesItOnceAndShowsWithoutIt) {
    KLogCapture log(LOG_ERROR);
    KBoardTransition* board = Manager()->GetDefaultBoardTransition(0, 0);
    ASSERT_NE(board, nullptr);
    board->SetMaterial(0, 0, KBasicString(u"NOSUCH.TITLE"));
    board->m_bShowPicture = 1;
    EXPECT_NO_THROW(board->Render(&m_Viewport));
    EXPECT_EQ(log.Count(u"no picture NOSUCH.TITLE"), 1u);
    // Clearing the flag is what keeps the log from filling up: the second render no longer looks
    // for the picture and adds no line.
    EXPECT_EQ(board->m_bShowPicture, 0);
    EXPECT_NO_THROW(board->Render(&m_Viewport));
    EXPECT_EQ(log.Count(u"no picture"), 1u);
}

// Adds a blur transition in the normal list and a texture that the renderer hands out as the copy
// of the current frame. Blur rendering throws without that copy, so it is set up before any test
// draws.
class BlurTransitionTest : public TransitionTest {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        m_pFrame = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        m_Renderer.m_pTmpTexture = m_pFrame;
        m_pBlur = static_cast<KBlurTransition*>(Manager()->SpawnTransition(TRANSITION_BLUR, 0, 1));
    }
    KRenderTexture* m_pFrame = nullptr;
    KBlurTransition* m_pBlur = nullptr;
};

TEST_F(BlurTransitionTest, TicksDownAndEndsWithoutCallback) {
    g_Callbacks.clear();
    m_pBlur->m_pfnEndCallBack = &RecordCallBack;
    m_pBlur->m_pEndCallBackData = 1;
    m_pBlur->Setup(KBlurTransition::BLUR_ZOOM_GROW, 1.0f);
    m_pBlur->Tick(0.75);
    EXPECT_FLOAT_EQ(m_pBlur->m_fRemainTime, 0.25f);
    EXPECT_EQ(m_pBlur->m_bActive, 1);
    // Only 0.25 is left when 0.75 more is taken off, so the time is held at 0. The callback has a
    // nonzero value and could run, but unlike a movie a blur does not call it on ending.
    m_pBlur->Tick(0.75);
    EXPECT_FLOAT_EQ(m_pBlur->m_fRemainTime, 0.0f);
    EXPECT_EQ(m_pBlur->m_bActive, 0);
    EXPECT_TRUE(g_Callbacks.empty());
}

TEST_F(BlurTransitionTest, ZoomModesDrawSixPassesThenTheAccumulation) {
    m_pBlur->Setup(KBlurTransition::BLUR_ZOOM_GROW, 1.0f);
    m_pBlur->Tick(0.5);
    // The result is -1 even though eight tiles are drawn, so it must not be read as a failure.
    EXPECT_EQ(m_pBlur->Render(&m_Viewport), -1);
    const auto tiles = m_Renderer.Calls("DrawTileTexture");
    ASSERT_EQ(tiles.size(), 8u);  // the copy, six passes, the result
    EXPECT_EQ(tiles[0].object, m_pFrame);
    EXPECT_EQ(tiles[1].args[2], -60.0);  // n = 5: d = 5 * 24 * 0.5
    // The picture grows by d on both sides, (800 + 2 * 60) / 800 = 1.15, and the offset of -60
    // keeps it centred. The last pass, n = 0, has its normal place and size.
    EXPECT_NEAR(tiles[1].args[6], (800.0 + 120.0) / 800.0, 1e-6);
    EXPECT_EQ(tiles[6].args[2], 0.0);    // n = 0
    EXPECT_EQ(tiles[1].args[9], double(0x40FFFFFFu));
    EXPECT_EQ(tiles[1].args[12], 1.0);
    EXPECT_EQ(tiles[7].object, m_pBlur->m_pBlurTexture);
    EXPECT_EQ(tiles[7].args[9], double((96u << 24) | 0xFFFFFFu));  // 0.5 * 192
    // The render target is switched once and restored once; a missing restore would send later
    // drawing into the blur texture.
    EXPECT_EQ(m_Renderer.Count("SetRenderTarget"), 1u);
    EXPECT_EQ(m_Renderer.Count("RestoreRenderTarget"), 1u);

    KRenderTexture* first = m_pBlur->m_pBlurTexture;
    m_Renderer.ClearCalls();
    m_pBlur->Render(&m_Viewport);
    EXPECT_EQ(m_pBlur->m_pBlurTexture, first);  // same size: reused
    KWindowRecord bigger;
    bigger.nWidth = 1024;
    bigger.nHeight = 768;
    m_Viewport.SetWindowRecord(bigger);
    // The texture is kept while the viewport's size stays the same. A new size destroys it and
    // makes another, so the pointer must be read again after a render.
    m_pBlur->Render(&m_Viewport);
    EXPECT_NE(m_pBlur->m_pBlurTexture, first);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(m_pBlur->m_pBlurTexture->m_nWidth, 1024);
}

// The passes of the other three modes, halfway through a one-second blur on
// an 800 x 600 viewport: pass n = 5 (the first) and n = 0 (the last), each
// with its position, source size and scale.
TEST_F(BlurTransitionTest, EachModeLaysItsPassesOutByItsOwnGeometry) {
    // The fields match arguments 2 to 7 of a recorded tile draw, in that order.
    struct Pass {
        double x, y, sourceW, sourceH, scaleX, scaleY;
    };
    // Mode 3's camera: the view matrix moves the last position (1, 2, 5) to
    // (2, 3, 6), so the direction is -(2, 3, 6) / 7.
    const double mx = -2.0 / 7.0, my = -3.0 / 7.0, mz = -6.0 / 7.0;
    // 40 * -3 / 7 is about -17.14. Being negative, it makes the source larger, 800 - g = 817.14,
    // and the scale slightly more than 1.
    const double g = 5.0 * 8.0 * my;
    const struct {
        int32_t mode;
        Pass first, last;
    } cases[] = {
        // d = 5 * 8 * 0.5 = 20
        {KBlurTransition::BLUR_ZOOM_SHRINK,
         {-20.0, -20.0, 800.0, 600.0, 840.0 / 800.0, 640.0 / 600.0},
         {0.0, 0.0, 800.0, 600.0, 1.0, 1.0}},
        // s = 5 * 16 * 0.5 = 40, z = 1.5 * 2 * 40 = 120; x = 5 * (-24 * 0.5 - 16) * 0.5,
        // y = 5 * (-24 * -0.25 - 16) * 0.5
        {KBlurTransition::BLUR_ZOOM_OFFSET,
         {-70.0, -25.0, 880.0, 680.0, 920.0 / 800.0, 720.0 / 600.0},
         {0.0, 0.0, 800.0, 600.0, 1.0, 1.0}},
        {KBlurTransition::BLUR_CAMERA_MOTION,
         {-20.0 * mx, 20.0 * mz, 800.0 - g, 600.0 - g, 1.0 - g / 800.0, 1.0 - g / 600.0},
         {0.0, 0.0, 800.0, 600.0, 1.0, 1.0}},
    };
    // Setup is given no viewport, so the camera position for mode 3 has to come from the active
    // one.
    SetActiveViewport(&m_Viewport);
    m_Viewport.m_matView.m[3][0] = 1.0f;
    m_Viewport.m_matView.m[3][1] = 1.0f;
    m_Viewport.m_matView.m[3][2] = 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_Renderer.ClearCalls();
        // Must come before Setup, which records it as the last camera position. It is set again in
        // each round because the round before left the camera at (20, 0, 0).
        m_Viewport.m_Pos = KVector3{1.0f, 2.0f, 5.0f};
        m_pBlur->Setup(c.mode, 1.0f);
        m_pBlur->m_fCenterX = 0.5f;
        m_pBlur->m_fCenterY = -0.25f;
        m_pBlur->m_fZoom = 1.5f;
        m_Viewport.m_Pos = KVector3{20.0f, 0.0f, 0.0f};  // the camera moved since the set-up
        m_pBlur->Tick(0.5);
        m_pBlur->Render(&m_Viewport);
        const auto tiles = m_Renderer.Calls("DrawTileTexture");
        ASSERT_EQ(tiles.size(), 8u);
        const Pass* expected[] = {&c.first, &c.last};
        // Tile 0 is the copy of the frame and tile 7 the result, so the six passes are tiles 1 to
        // 6, with n falling from 5 to 0.
        const size_t index[] = {1, 6};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "n = 5" : "n = 0");
            const auto& args = tiles[index[i]].args;
            EXPECT_NEAR(args[2], expected[i]->x, 1e-4);
            EXPECT_NEAR(args[3], expected[i]->y, 1e-4);
            EXPECT_NEAR(args[4], expected[i]->sourceW, 1e-3);
            EXPECT_NEAR(args[5], expected[i]->sourceH, 1e-3);
            EXPECT_NEAR(args[6], expected[i]->scaleX, 1e-5);
            EXPECT_NEAR(args[7], expected[i]->scaleY, 1e-5);
            EXPECT_EQ(args[9], double(0x40FFFFFFu));
        }
        EXPECT_EQ(tiles[7].args[9], double((96u << 24) | 0xFFFFFFu));  // 0.5 * 192 in every mode
    }
    EXPECT_FLOAT_EQ(m_pBlur->m_vLastCameraPos.x, 20.0f);  // mode 3 keeps the new position
    // The active viewport is a member of this fixture, and the global pointer must not outlive it.
    SetActiveViewport(nullptr);
}

TEST_F(BlurTransitionTest, CameraModeDrawsNothingWhileTheCameraStandsStill) {
    SetActiveViewport(&m_Viewport);
    m_Viewport.m_Pos = KVector3{10.0f, 0.0f, 0.0f};
    m_pBlur->Setup(KBlurTransition::BLUR_CAMERA_MOTION, 1.0f);
    // The position still equals the one Setup recorded, so there is no direction to blur along and
    // even the copy of the frame is skipped.
    EXPECT_EQ(m_pBlur->Render(&m_Viewport), -1);
    EXPECT_EQ(m_Renderer.Count("DrawTileTexture"), 0u);
    m_Viewport.m_Pos = KVector3{20.0f, 0.0f, 0.0f};
    // The move makes the positions differ, so all eight tiles are drawn. The new position then
    // becomes the last one, and the next blur is measured from there.
    m_pBlur->Render(&m_Viewport);
    EXPECT_EQ(m_Renderer.Count("DrawTileTexture"), 8u);
    EXPECT_FLOAT_EQ(m_pBlur->m_vLastCameraPos.x, 20.0f);
    SetActiveViewport(nullptr);
}

// The renderer hands out no frame copy here, and Render throws a message instead of skipping the
// effect quietly.
TEST_F(BlurTransitionTest, MissingFrameCopyIsFatal) {
    m_Renderer.m_pTmpTexture = nullptr;
    m_pBlur->Setup(KBlurTransition::BLUR_ZOOM_SHRINK, 1.0f);
    ResetExceptionHistory();
    EXPECT_THROW(m_pBlur->Render(&m_Viewport), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"KBlurTransition::Render error!"), std::u16string::npos);
}

}  // namespace
