// The board transition: its phase timeline tick by tick, the wipe and zoom
// masks, texts and pictures, the drawing of the picture and the quad, scene
// capture and what the board releases when it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/CommonResource.h"
#include "EngineFeatureSwitchesScope.h"
#include "EngineTestRenderer.h"
#include "render/KBoardTransition.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "KObjectSystemScope.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"
#include "MaterialTestSupport.h"
#include "resources/ResourceManager.h"
#include "render/TransitionManager.h"

namespace {

// Drives board transitions through the shared transition manager, or by calling a board's own Tick
// and Render, and compares the result with fixed numbers and with the calls a recording renderer
// took down. A test spawns a board, sets its picture or texts, starts it with one of the Show
// calls, ticks it and then draws it. The first fixture works without sample packages, so its
// boards switch the main picture off or are not drawn; the second writes the packages and looks at
// materials as well. The callback list is file-wide state, which the first fixture clears before
// each test.
std::vector<uintptr_t> g_BoardCallbacks;
// Stands in for a board's end callback. It keeps the data word it was given, so a test can tell
// how often a board ended and which board it was.
int BoardCallBack(uintptr_t value) {
    g_BoardCallbacks.push_back(value);
    return 0;
}

// Boards without pictures: timelines, texts, quads.
class BoardTransitionTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~BoardTransitionTest() noexcept override {}

protected:
    // The size matters to later numbers: 800 by 600 gives the quad its corners at 400 and 300 from
    // the middle. The callback list is emptied because it outlives the fixture, and a test that
    // counts its entries would otherwise see those of an earlier one.
    void SetUp() override {
        KWindowRecord record;
        record.nWidth = 800;
        record.nHeight = 600;
        m_Viewport.SetWindowRecord(record);
        g_BoardCallbacks.clear();
    }
    // Runs before the fixture's members are destroyed, so the manager is taken down while the
    // renderer, the viewport and the object system still stand.
    void TearDown() override {
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->Destroy();
    }
    // The cast is unchecked and is right because the type asked for is TRANSITION_BOARD. The
    // manager keeps track of the board and destroys it, so tests must not delete the pointer.
    KBoardTransition* Spawn() {
        return static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    }

    // Declared first on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so the object system is there before the viewport, an engine object, and is still
    // there when it goes.
    KObjectSystemScope m_Objects{true};
    EngineTestRenderer m_Renderer;
    KViewport m_Viewport;
};

// One second in, two held and one out, in steps of half a second, make 2 + 4 + 2 = 8 ticks. A
// ninth tick is needed to finish, because the end of a phase is acted on by the tick after its
// remaining time reached zero.
TEST_F(BoardTransitionTest, FadeInHoldOutTimelineTickByTick) {
    KBoardTransition* board = Spawn();
    board->m_bShowPicture = 0;
    board->m_pfnEndCallBack = &BoardCallBack;
    board->m_pEndCallBackData = 42;
    board->ShowInOut(1.0f, 2.0f, 1.0f, 2, 2, 1);
    // The state expected after one tick; remain is the time left in the current phase. Alpha is
    // cut to a whole number: half of 255 is 127.5, which gives 127 both on the way in and on the
    // way out.
    struct Step {
        int phase;
        int alpha;
        float remain;
        int active;
    } const steps[] = {
        {0, 127, 0.5f, 1}, {0, 255, 0.0f, 1},                                          // fade in
        {1, 255, 1.5f, 1}, {1, 255, 1.0f, 1}, {1, 255, 0.5f, 1}, {1, 255, 0.0f, 1},  // hold
        {2, 127, 0.5f, 1}, {2, 0, 0.0f, 1},                                            // fade out
        {2, 0, 0.0f, 0},                                                               // finished
    };
    int tick = 0;
    for (const Step& s : steps) {
        ++tick;
        CTransitionManager::Instance()->Tick(0.5, 500000);
        EXPECT_EQ(board->m_nPhase, s.phase) << "tick " << tick;
        EXPECT_EQ(board->m_byAlpha, s.alpha) << "tick " << tick;
        EXPECT_FLOAT_EQ(board->m_fRemainTime, s.remain) << "tick " << tick;
        EXPECT_EQ(board->m_bActive, s.active) << "tick " << tick;
        // The callback belongs to the tick that clears the active flag, not to the one before it,
        // where the alpha is already 0 and the remaining time has run out.
        EXPECT_EQ(g_BoardCallbacks.size(), tick == 9 ? 1u : 0u) << "tick " << tick;
    }
    CTransitionManager::Instance()->Tick(0.5, 500000);  // no longer ticked
    EXPECT_EQ(g_BoardCallbacks.size(), 1u);
    EXPECT_EQ(g_BoardCallbacks[0], 42u);
    // Ending and removal are two steps. The finished board is still registered after its last
    // tick, and it is the manager's top level render that takes it off the list and destroys it.
    EXPECT_EQ(CTransitionManager::Instance()->IsTransitionExist(board), 1);
    CTransitionManager::Instance()->TopLevelRender(&m_Viewport);
    EXPECT_EQ(CTransitionManager::Instance()->IsTransitionExist(board), 0);
    EXPECT_TRUE(board->IsDestroyed());
}

TEST_F(BoardTransitionTest, ShortFormsAndImmediateTypes) {
    KBoardTransition* shown = Spawn();
    // With no fade-in time the board is opaque at once, before any tick.
    shown->ShowInOut(0.0f, 5.0f, 0.0f, 0, 0, 1);
    EXPECT_EQ(shown->m_byAlpha, 255);
    shown->ShowOut(2.0f, 2, 1);  // straight to the out phase
    EXPECT_EQ(shown->m_nPhase, KBoardTransition::BOARD_PHASE_OUT);
    // Two seconds out in half-second ticks leave 3/4, 1/2, 1/4 and nothing of 255: 191.25, 127.5,
    // 63.75 and 0, each cut to a whole number.
    const int expected[] = {191, 127, 63, 0};
    for (int alpha : expected) {
        shown->Tick(0.5);
        EXPECT_EQ(shown->m_byAlpha, alpha);
    }

    KBoardTransition* never = Spawn();
    never->m_pfnEndCallBack = &BoardCallBack;
    never->m_pEndCallBackData = 1;
    // No time and a last argument of 0 leave nothing to show: the type 3 asked for becomes
    // immediate, and the board has ended and called back before ShowIn returns, without a tick.
    // The count is 1 because the board above has no callback set.
    never->ShowIn(0.0f, 3, 0);
    EXPECT_EQ(never->m_nInType, KBoardTransition::BOARD_EFFECT_IMMEDIATE);
    EXPECT_EQ(never->m_bActive, 0);
    EXPECT_EQ(never->m_byAlpha, 0);
    EXPECT_EQ(g_BoardCallbacks.size(), 1u);

    KBoardTransition* held = Spawn();
    held->ShowInOut(0.0f, 1.0f, 0.0f, 0, 5, 1);  // out type 5 with no time becomes 1
    EXPECT_EQ(held->m_nOutType, KBoardTransition::BOARD_EFFECT_IMMEDIATE);
    // The first tick uses up the one-second hold and the short second one notices it. With no out
    // time the board then ends directly, so the alpha stays where the hold left it.
    held->Tick(1.0);
    held->Tick(0.1);
    EXPECT_EQ(held->m_bActive, 0);
    EXPECT_EQ(held->m_byAlpha, 255);  // finished from the hold: no out phase ran

    KBoardTransition* cut = Spawn();
    // An immediate type does not fade: after half the out time the alpha is still 255. Two ticks
    // use up the second, and the third ends the board and sets the alpha to 0.
    cut->ShowInOut(0.0f, 0.0f, 1.0f, 0, 1, 1);  // an immediate out phase of one second
    cut->Tick(0.5);
    EXPECT_EQ(cut->m_byAlpha, 255);
    cut->Tick(0.5);
    cut->Tick(0.5);
    EXPECT_EQ(cut->m_bActive, 0);
    EXPECT_EQ(cut->m_byAlpha, 0);  // it drops the alpha at its end

    // The history is cleared first so that the message found below must come from this throw. A
    // negative time is refused with an exception instead of being taken as zero.
    ResetExceptionHistory();
    EXPECT_THROW(cut->ShowInOut(-1.0f, 0.0f, 0.0f, 2, 2, 1), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"KBoardTransition::ShowInOut error!"), std::u16string::npos);
}

// Each mask type is run for half of one second, in and out. A wipe out has the values of the
// opposite wipe in: 3 out equals 4 in, and 5 out equals 6 in. The angles are 3.1415193 and its
// half, which are far enough from the exact pi and half pi that the float comparison would fail if
// the board's constants were replaced by those.
TEST_F(BoardTransitionTest, WipeAndZoomMaskValuesAtHalfTime) {
    // Scale -1 stands for no scaling and goes with the wipes, which turn and shift their mask. The
    // zoom is the reverse: scale 1 at half time, with no angle and no offset.
    struct Case {
        int type;
        bool out;
        float angle, u, v, scale;
        const char16_t* mask;
    } const cases[] = {
        {3, false, 3.1415193f, 0.375f, 0.0f, -1.0f, u"SYS.045"},
        {3, true, 0.0f, -0.375f, 0.0f, -1.0f, u"SYS.045"},
        {4, false, 0.0f, -0.375f, 0.0f, -1.0f, u"SYS.045"},
        {4, true, 3.1415193f, 0.375f, 0.0f, -1.0f, u"SYS.045"},
        {5, false, 1.5707597f, 0.0f, 0.375f, -1.0f, u"SYS.045"},
        {5, true, -1.5707597f, 0.0f, -0.375f, -1.0f, u"SYS.045"},
        {6, false, -1.5707597f, 0.0f, -0.375f, -1.0f, u"SYS.045"},
        {6, true, 1.5707597f, 0.0f, 0.375f, -1.0f, u"SYS.045"},
        {7, false, 0.0f, 0.0f, 0.0f, 1.0f, u"SYS.044"},
        {7, true, 0.0f, 0.0f, 0.0f, 1.0f, u"SYS.044"},
    };
    for (const Case& c : cases) {
        KBoardTransition* board = Spawn();
        if (c.out)
            board->ShowOut(1.0f, c.type, 1);
        else
            board->ShowIn(1.0f, c.type, 1);
        // Half of the one second, the moment the table's values belong to.
        board->Tick(0.5);
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.out ? " out" : " in"));
        EXPECT_EQ(board->m_bUseMask, 1);
        EXPECT_FLOAT_EQ(board->m_fMaskAngle, c.angle);
        EXPECT_FLOAT_EQ(board->m_fMaskOffsetU, c.u);
        EXPECT_FLOAT_EQ(board->m_fMaskOffsetV, c.v);
        EXPECT_FLOAT_EQ(board->m_fMaskScale, c.scale);
        // A masked board stays opaque while it runs; the mask does the revealing, so the alpha
        // must not fade as well.
        EXPECT_EQ(board->m_byAlpha, 255);
        // Asserted, not just expected, because the next line reads through the pointer.
        ASSERT_NE(board->m_pMaskCombiner, nullptr);
        EXPECT_EQ(board->m_pMaskCombiner->m_pInputProp1->GetFullName(), KBasicString(c.mask));
    }
    // Zoom in, wipe out: the combiner is reused and its mask renamed.
    KBoardTransition* both = Spawn();
    both->ShowInOut(1.0f, 0.0f, 1.0f, 7, 3, 1);
    // Kept to compare after the phase change: the out phase must put its mask into this same
    // combiner and not build another.
    KCombiner* combiner = both->m_pMaskCombiner;
    EXPECT_EQ(combiner->m_pInputProp1->GetFullName(), KBasicString(u"SYS.044"));
    // The first tick uses up the zoom; the second finds no hold time and goes straight into the
    // out phase, where the wipe's mask replaces the zoom's.
    both->Tick(1.0);
    both->Tick(0.25);
    EXPECT_EQ(both->m_nPhase, KBoardTransition::BOARD_PHASE_OUT);
    EXPECT_EQ(both->m_pMaskCombiner, combiner);
    EXPECT_EQ(combiner->m_pInputProp1->GetFullName(), KBasicString(u"SYS.045"));
    // Types outside 3..7 draw like 0: no mask.
    KBoardTransition* odd = Spawn();
    odd->ShowIn(1.0f, 9, 1);
    EXPECT_EQ(odd->m_bUseMask, 0);
    EXPECT_EQ(odd->m_pMaskCombiner, nullptr);
}

TEST_F(BoardTransitionTest, FixedDisplayKeepsItsAlphaAndIsNeverPruned) {
    KBoardTransition* board = Spawn();
    board->m_bShowPicture = 0;
    // No Show call is made, so there is no timeline to run out. Five one-second ticks leave the
    // alpha at 64, and the top level render, which removes finished boards, leaves this one
    // registered.
    board->SetFixedAlpha(64);
    for (int i = 0; i < 5; ++i) {
        board->Tick(1.0);
        CTransitionManager::Instance()->TopLevelRender(&m_Viewport);
    }
    EXPECT_EQ(board->m_byAlpha, 64);
    EXPECT_EQ(CTransitionManager::Instance()->IsTransitionExist(board), 1);
}

// Checks a board straight after it is spawned. A scale of -1 and a rectangle of width 0 both mean
// not set: no mask scaling, and a quad over the whole viewport.
TEST_F(BoardTransitionTest, NeutralDefaultsBeforeAnySetting) {
    KBoardTransition* board = Spawn();
    EXPECT_EQ(board->m_bCaptureScene, 0);
    EXPECT_EQ(board->m_nInType, 0);
    EXPECT_EQ(board->m_nOutType, 0);
    EXPECT_EQ(board->m_nPhase, 0);
    EXPECT_EQ(board->m_fMaskAngle, 0.0f);
    EXPECT_EQ(board->m_fMaskOffsetU, 0.0f);
    EXPECT_EQ(board->m_fMaskScale, -1.0f);
    EXPECT_EQ(board->m_rcBoard.nWidth, 0);
    EXPECT_EQ(board->m_bShowPicture, 1);
    // A board of texts only draws its texts and no picture.
    board->m_bShowPicture = 0;
    board->AddTxt(KBasicString(u"Loading"), 10, 20, 200, 12, KColor(255, 1, 2, 3), 0, KColor());
    EXPECT_EQ(board->Render(&m_Viewport), 0);
    EXPECT_EQ(m_Renderer.Count("DrawPrimitiveVB"), 0u);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 1u);
}

TEST_F(BoardTransitionTest, TextsWrapUpwardAndDrawWithTheBoardAlpha) {
    KBoardTransition* board = Spawn();
    board->m_bShowPicture = 0;
    // An empty text is not added. The return value is the number of texts held so far, which is
    // why the later calls give 1 and 2.
    EXPECT_EQ(board->AddTxt(KBasicString(), 0, 0, 100, 12, KColor(), 0, KColor()), 0);
    // Sets how many lines the renderer reports when a text is measured. Three lines move the
    // text's start from 100 up to 90; a single line below stays at its 6.
    m_Renderer.m_byResizeLines = 3;
    EXPECT_EQ(board->AddTxt(KBasicString(u"three lines"), 50, 100, 120, 12, KColor(255, 10, 20, 30), 2,
                            KColor(255, 9, 9, 9)),
              1);
    EXPECT_EQ(board->m_vecText[0]->m_nY, 90);
    m_Renderer.m_byResizeLines = 1;
    EXPECT_EQ(board->AddTxt(KBasicString(u"one"), 5, 6, 120, 14, KColor(255, 40, 50, 60), 0, KColor()), 2);
    EXPECT_EQ(board->m_vecText[1]->m_nY, 6);

    board->ShowIn(1.0f, 2, 1);
    board->Tick(0.5);
    // Drops whatever was recorded while the texts were added and the board ticked, so the sequence
    // compared below holds the calls of Render alone.
    m_Renderer.ClearCalls();
    board->Render(&m_Viewport);
    const std::vector<std::string> expected = {"SetTransitionStreamBuffer", "SetTextColorOutline", "DrawText",
                                               "SetTextColorOutline", "DrawText"};
    EXPECT_EQ(m_Renderer.Sequence(), expected);
    const auto texts = m_Renderer.Calls("DrawText");
    // The board's alpha of 127 at half time fills the top byte over the text's own 10, 20 and 30.
    // The outline colours checked below keep their full alpha, and the default colour arrives as
    // opaque black.
    EXPECT_EQ(texts[0].args[2], double((127u << 24) | (10u << 16) | (20u << 8) | 30u));
    EXPECT_EQ(texts[0].args[3], 2.0);  // outlined
    EXPECT_EQ(texts[1].args[3], 0.0);
    EXPECT_EQ(texts[1].args[5], 14.0);
    const auto outlines = m_Renderer.Calls("SetTextColorOutline");
    EXPECT_EQ(outlines[0].args[0], double(0xFF090909u));
    EXPECT_EQ(outlines[1].args[0], double(0xFF000000u));
}

TEST_F(BoardTransitionTest, WithEnglishLineBreakingOnACaptionIsBrokenAtSpacesToTheWidth) {
    EngineFeatureSwitchesScope switches;
    // Seven characters of 10 pixels are 70 wide, more than the 55 allowed, while each word alone
    // is 30. With the switch on, the space between them is replaced by a line break.
    m_Renderer.m_fCharWidth = 10.0f;  // 10 pixels a character at size 14
    KBoardTransition* board = Spawn();
    // The loop value is also the index of the text just added, so the order 0, then 1, has to
    // stay.
    for (int32_t on : {0, 1}) {
        switches.Set({.bEnglishBreakLine = on != 0});
        board->AddTxt(KBasicString(u"abc def"), 0, 0, 55, 14, KColor(), 0, KColor());
        EXPECT_EQ(board->m_vecText[on]->m_strText, KBasicString(on ? u"abc\ndef" : u"abc def"));
    }
    m_Renderer.m_fCharWidth = 0.0f;
}

TEST_F(BoardTransitionTest, PicturesDrawInNinePartsTintedByTheBoardAlpha) {
    KBoardTransition* board = Spawn();
    // Turns off the board's main picture only; pictures added with AddPic are still drawn.
    board->m_bShowPicture = 0;
    // The name is emptied but the entry stays in the list, so the frame added next has index 1.
    board->AddPic(KBasicString(u"NONE.NONE"), 0, 0, 10, 10);
    EXPECT_TRUE(board->m_vecPicture[0]->m_CutPic.m_strPicName.IsEmpty());
    // Positions lose their fraction: 10.7 becomes 10 and 20.2 becomes 20. The source piece is 32
    // by 32 from (1, 2) with borders of 8, which leaves a middle of 16 by 16 to repeat.
    board->AddPic(KBasicString(u"UI.FRAME"), 10.7f, 20.2f, 100.0f, 50.0f, 32.0f, 32.0f, 8.0f, 8.0f, 1.0f, 2.0f);
    const SBoardPicture* pic = board->m_vecPicture[1];
    EXPECT_EQ(pic->m_nX, 10);
    EXPECT_EQ(pic->m_nY, 20);
    EXPECT_EQ(pic->m_CutPic.m_fSrcX, 1.0f);
    EXPECT_EQ(pic->m_CutPic.m_fBorderX, 8.0f);
    board->AddPic(KBasicString(u"UI.PLAIN"), 0, 0, 64, 32);
    board->SetFixedAlpha(200);
    board->Render(&m_Viewport);
    const auto tiles = m_Renderer.Calls("DrawTileName");
    // Nothing for the empty name; the frame in 8 columns by 5 rows (corners
    // native, the 16-wide middle repeated, the last repeat scaled); the
    // plain picture in one tile.
    ASSERT_EQ(tiles.size(), 41u);
    EXPECT_EQ(tiles[0].text, u"UI.FRAME");
    EXPECT_EQ(tiles[0].args[9], double((200u << 24) | 0xFFFFFFu));
    EXPECT_EQ(tiles[0].args[10], 1.0);
    // Of the 100 pixels the two borders take 16. The other 84 are five repeats of 16 and a rest of
    // 4, drawn at 4/16 = 0.25, and the right border starts at 10 + 100 - 8 = 102.
    const double columnX[8] = {10, 18, 34, 50, 66, 82, 98, 102};
    const double columnScale[8] = {1, 1, 1, 1, 1, 1, 0.25, 1};
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(tiles[c].args[2], columnX[c]);
        EXPECT_EQ(tiles[c].args[6], columnScale[c]);
    }
    EXPECT_EQ(tiles[1].args[0], 9.0);  // the middle starts after the jamb in the source
    // The same sum downwards: 50 - 16 = 34 is two repeats of 16 and a rest of 2, scaled by 2/16 =
    // 0.125. Tiles come row by row, so every eighth one starts a row.
    const double rowY[5] = {20, 28, 44, 60, 62};
    const double rowScale[5] = {1, 1, 1, 0.125, 1};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(tiles[8 * r].args[3], rowY[r]);
        EXPECT_EQ(tiles[8 * r].args[7], rowScale[r]);
    }
    EXPECT_EQ(tiles[40].text, u"UI.PLAIN");
    EXPECT_EQ(tiles[40].args[4], 64.0);
    EXPECT_EQ(tiles[40].args[6], 1.0);  // unscaled
}

TEST_F(BoardTransitionTest, QuadCoversTheViewportOrTheRectangle) {
    KBoardTransition* board = Spawn();
    // Set directly, as the vertices are filled without showing or ticking the board. It becomes
    // the top byte of each vertex colour, over white.
    board->m_byAlpha = 0x80;
    STransitionVertex v[4];
    board->FillVertexBuffer(v, &m_Viewport);
    // The origin is the middle of the viewport and y grows upward, so the upper corners, at y 300,
    // take v 0, the top of the picture. The columns are x, y, u and v.
    const float full[4][4] = {{-400, -300, 0, 1}, {-400, 300, 0, 0}, {400, -300, 1, 1}, {400, 300, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, full[i][0]);
        EXPECT_EQ(v[i].y, full[i][1]);
        EXPECT_EQ(v[i].u, full[i][2]);
        EXPECT_EQ(v[i].v, full[i][3]);
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].color, 0x80FFFFFFu);
    }
    // The rectangle is given from the upper left corner of the viewport. Its left edge is 100 -
    // 400 = -300 and its right edge 300 - 400 = -100; its top is 300 - 50 = 250 and its bottom 300
    // - 150 = 150.
    board->SetRect(100, 50, 200, 100);
    board->FillVertexBuffer(v, &m_Viewport);
    EXPECT_EQ(v[0].x, -300.0f);
    EXPECT_EQ(v[0].y, 150.0f);
    EXPECT_EQ(v[3].x, -100.0f);
    EXPECT_EQ(v[3].y, 250.0f);
}

// Boards with the sample tree's pictures.
class BoardPictureTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~BoardPictureTest() noexcept override {}

protected:
    // The packages are written before anything asks for a material. The callback list is left
    // alone here, as no test of this fixture sets an end callback.
    void SetUp() override {
        m_Env.WriteSamplePackages();
        CCommonResource::Instance()->Init();
        KWindowRecord record;
        record.nWidth = 800;
        record.nHeight = 600;
        m_Viewport.SetWindowRecord(record);
    }
    // The boards go first, while the common resources and the environment's resource manager are
    // still there for the pictures they release.
    void TearDown() override {
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->Destroy();
        if (CCommonResource::Exists()) CCommonResource::Instance()->Destroy();
    }
    KBoardTransition* Spawn() {
        return static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    }
    // Asks the material table for the joined name without loading anything. The object part may
    // hold a dot itself: BT and BT.SCENE0 are looked up as BT.BT.SCENE0. The id is needed by the
    // call and not used.
    bool Known(const char16_t* package, const char16_t* object) {
        uint32_t id = 0;
        KBasicString name(package);
        name += u".";
        name += object;
        return m_Env.Manager()->GetResourceHashTable(eResKind_Material)->QueryResourceIDBy(name, id) == RESOURCE_FOUND;
    }

    RecordTestEnvironment m_Env;
    EngineTestRenderer m_Renderer;
    KViewport m_Viewport;
};

TEST_F(BoardPictureTest, DefaultBoardShowsTheLoadingPictureThroughTheTransitionStates) {
    KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
    ASSERT_NE(board->m_pMaterialProp, nullptr);
    EXPECT_EQ(board->m_pMaterialProp->GetFullName(), KBasicString(u"SYS.007"));
    KMaterial* picture = board->m_pMaterialProp->DirectGetResource();
    ASSERT_NE(picture, nullptr);
    board->ShowIn(1.0f, 2, 1);
    board->Tick(0.5);
    CTransitionManager::Instance()->TopLevelRender(&m_Viewport);
    const std::vector<std::string> expected = {"SetTransitionStreamBuffer", "SetCurrentState", "SetTransitionState",
                                               "DrawPrimitiveVB"};
    // The whole record is compared, so an extra state call or a different order fails as well.
    // Half of a one-second fade gives alpha 127, which is the 0x7F in the vertex colour.
    EXPECT_EQ(m_Renderer.Sequence(), expected);
    EXPECT_EQ(m_Renderer.Last("SetCurrentState").object, picture);
    EXPECT_EQ(m_Renderer.Last("SetTransitionState").args[2], 127.0);
    EXPECT_EQ(m_Renderer.Last("DrawPrimitiveVB").args, (std::vector<double>{5, 0, 2}));
    EXPECT_EQ(m_Renderer.m_LastQuad[0].color, 0x7FFFFFFFu);

    // Makes the renderer's stream call fail; Render must hand that result on to its caller.
    m_Renderer.m_nStreamResult = -1;
    EXPECT_EQ(board->Render(&m_Viewport), -1);
}

TEST_F(BoardPictureTest, MaskedBoardTransformsTheMaskStage) {
    KBoardTransition* board = Spawn();
    board->SetMaterial(0, 1, KBasicString(u"SYS.008"));
    board->ShowIn(1.0f, 3, 1);
    board->Tick(0.5);
    board->Render(&m_Viewport);
    // With a mask the combiner is drawn in place of the picture: its first input is the mask and
    // its second the board's picture.
    EXPECT_EQ(m_Renderer.Last("SetCurrentState").object, board->m_pMaskCombiner);
    EXPECT_EQ(board->m_pMaskCombiner->m_pInputProp2->GetFullName(), KBasicString(u"SYS.008"));
    EXPECT_EQ(m_Renderer.Last("SetTransitionState").args[1], 1.0);
    EXPECT_EQ(m_Renderer.Last("SetMaterialRotate").args,
              (std::vector<double>{0, 0, double(3.1415193f), 0.5, 0.5, 0}));
    // The type 3 wipe at half time: turned by its angle about the middle, 0.5 and 0.5, and shifted
    // by 0.375. Its scale of -1 means that no scale call may be made.
    EXPECT_EQ(m_Renderer.Last("SetMaterialShift").args, (std::vector<double>{0.375, 0, 0, 1}));
    EXPECT_EQ(m_Renderer.Count("SetMaterialScale"), 0u);

    KBoardTransition* zoom = Spawn();
    zoom->SetMaterial(0, 0, KBasicString(u"SYS.008"));
    zoom->ShowIn(1.0f, 7, 1);
    zoom->Tick(0.5);
    // Without this the wipe's rotate call from above would still be counted in the check for none
    // below.
    m_Renderer.ClearCalls();
    zoom->Render(&m_Viewport);
    // About 1.333, so the first scale argument is about 0.75. The arguments are compared exactly,
    // which is why the test repeats the division in float.
    const float aspect = 800.0f / 600.0f;
    EXPECT_EQ(m_Renderer.Last("SetMaterialScale").args,
              (std::vector<double>{1.0f / aspect, 1.0, 1.0, aspect, 0}));
    EXPECT_EQ(m_Renderer.Count("SetMaterialRotate"), 0u);
}

TEST_F(BoardPictureTest, CaptureRegistersNumberedTexturesAndForgetsThemWhenDestroyed) {
    // The counter is static and goes on across boards, so it must start at 0 for the names SCENE0
    // and SCENE1 to hold.
    KBoardTransition::s_dwCaptureCounter = 0;
    KBoardTransition* first = Spawn();
    first->SetMaterial(1, 0, KBasicString());
    first->ShowIn(1.0f, 2, 1);
    first->Render(&m_Viewport);
    ASSERT_NE(first->m_pCaptureTexture, nullptr);
    EXPECT_EQ(first->m_strCaptureName, KBasicString(u"BT.SCENE0"));
    EXPECT_TRUE(Known(u"BT", u"BT.SCENE0"));
    // The scene is copied into the board's own texture, and that texture is then set as the
    // picture to draw.
    EXPECT_EQ(m_Renderer.Last("CopySceneToRenderTexture").object, first->m_pCaptureTexture);
    EXPECT_EQ(m_Renderer.Last("DrawTileName").text, u"SYS.007");
    EXPECT_EQ(m_Renderer.Last("DrawTileName").args[12], 2.0);
    EXPECT_EQ(m_Renderer.Last("SetCurrentState").object, first->m_pCaptureTexture);

    KBoardTransition* second = Spawn();
    second->SetMaterial(1, 0, KBasicString());
    second->ShowIn(1.0f, 5, 1);
    second->Render(&m_Viewport);
    EXPECT_EQ(second->m_strCaptureName, KBasicString(u"BT.SCENE1"));
    // This board has a mask, so its capture reaches the drawing as the combiner's second input, by
    // full name: the package BT and then the object name BT.SCENE1.
    EXPECT_EQ(second->m_pMaskCombiner->m_pInputProp2->GetFullName(), KBasicString(u"BT.BT.SCENE1"));

    CTransitionManager::Instance()->DestroyTransition(first);
    CTransitionManager::Instance()->DestroyTransition(second);
    EXPECT_FALSE(Known(u"BT", u"BT.SCENE0"));
    EXPECT_FALSE(Known(u"BT", u"BT.SCENE1"));
    m_Env.Manager()->DigestResource(eResKind_Material);
}

// A board whose picture is a texture animation starts it again, with every
// frame loaded: a run that ended on an earlier board plays from its first
// frame on the new one.
TEST_F(BoardPictureTest, AnAnimatedPictureStartsAgainWithEveryFrameLoaded) {
    // Remembered for the end of the test, which either puts the old time back or destroys the
    // timer that this test brought into being.
    const bool hadTimer = CFrameTimer::Exists();
    CFrameTimer* timer = CFrameTimer::Instance();
    const double savedTime = timer->m_dTotalTime;
    timer->m_dTotalTime = 100.0;
    KBoardTransition* first = Spawn();
    first->SetMaterial(0, 0, KBasicString(u"NALLIANCE.PICRTN"));
    ASSERT_NE(first->m_pMaterialProp, nullptr);
    KMaterial* picture = first->m_pMaterialProp->DirectGetResource();
    ASSERT_NE(picture, nullptr);
    // Must hold before the cast below, which is unchecked.
    ASSERT_EQ(picture->GetClassKind(), eClassKind_TextureAnim);
    auto* anim = static_cast<KTextureAnim*>(picture);
    EXPECT_EQ(anim->IsPlaying(), 1);
    timer->m_dTotalTime = 101.0;  // four frames of 0.1 s, not repeated: over
    EXPECT_EQ(anim->IsPlaying(), 0);

    KBoardTransition* second = Spawn();
    second->SetMaterial(0, 0, KBasicString(u"NALLIANCE.PICRTN"));
    // Both boards share one material, so it is the same animation that the second SetMaterial
    // starts again, at the timer's present 101.0.
    ASSERT_EQ(second->m_pMaterialProp->DirectGetResource(), picture);
    EXPECT_EQ(anim->IsPlaying(), 1);
    EXPECT_DOUBLE_EQ(anim->GetStartTime(), 101.0);
    ASSERT_EQ(anim->m_vcepTextureAnim.Count(), 4);
    for (KTextureFrame* frame : anim->m_vcepTextureAnim) {
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->m_pTextureProp, nullptr);
        EXPECT_NE(frame->m_pTextureProp->m_pResource, nullptr);
    }
    if (hadTimer)
        timer->m_dTotalTime = savedTime;
    else
        CFrameTimer::DestroyInstance();
}

// Two boards show the same picture. Destroying one must leave it registered for the other;
// destroying the last one takes it out of the material table.
TEST_F(BoardPictureTest, DestroyUnloadsAPictureOnlyItsLastBoardShowed) {
    KBoardTransition* a = Spawn();
    KBoardTransition* b = Spawn();
    a->SetMaterial(0, 0, KBasicString(u"SYS.045"));
    b->SetMaterial(0, 0, KBasicString(u"SYS.045"));
    ASSERT_TRUE(Known(u"SYS", u"045"));
    CTransitionManager::Instance()->DestroyTransition(a);
    EXPECT_TRUE(Known(u"SYS", u"045"));
    CTransitionManager::Instance()->DestroyTransition(b);
    EXPECT_FALSE(Known(u"SYS", u"045"));
    KBoardTransition* none = Spawn();
    CTransitionManager::Instance()->DestroyTransition(none);  // no picture: nothing to unload
    EXPECT_TRUE(Known(u"SYS", u"007"));
}

}  // namespace
