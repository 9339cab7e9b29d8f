// The map-position panel: the position text of a ground position, the
// function switch that keeps the panel away, folding and unfolding by its
// toggle (children, dragging, the tip of the next click), the toggle's tip
// while hovered, the labels following the player once its map record
// exists, and the folded panel drawing its toggle alone, only while shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanPlayerMapPosDlg.h"
#include "ui/KLabel.h"
#include "world/MapManager.h"

namespace {

// The toggle takes the top right corner, x 140 to 160 and y 0 to 20, of a 160 by 60 panel. The
// mouse test picks its points from these numbers, so moving a child here can change its answers.
std::string MapPosLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanPlayerMapPosDlg" Width="160" Height="60" )";
    t += R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64">)";
    t += R"(<Child Kind="KButton" X="140" Y="0" Width="20" Height="20" CutPicSet="NCOMPO.UIBUT" CutPicWidth="24")";
    t += R"( CutPicHeight="24" CutPicJambWidth="8" CutPicJambHeight="8"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="140" Height="20"/>)";
    t += R"(<Child Kind="KLabel" X="0" Y="20" Width="140" Height="16" Title="pos"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="40" Width="140" Height="20"/>)";
    t += R"(<Child Kind="KLabel" X="0" Y="40" Width="140" Height="16" Title="map"/>)";
    return t + "</Dialog></Layout>";
}

// Joins the text items in order and skips null entries and items of other types. Null data reads
// as an empty string, the same as a tip without text.
std::u16string TipText(const KFormattedTextData* data) {
    std::u16string out;
    if (!data) return out;
    for (int32_t i = 0; i < data->m_vecItems.Count(); ++i)
        if (const SFormattedTextItem* item = data->m_vecItems[i]; item && item->m_nType == SFormattedTextItem::eText)
            out += item->m_strText.View();
    return out;
}

// The label's text as laid out.
std::u16string LabelText(const KLabel* label) {
    // The cast is needed because the text getter is called on a const label; a null label reads as
    // empty.
    return label ? std::u16string(const_cast<KLabel*>(label)->GetStaticText(0).View()) : std::u16string();
}

TEST(PlayerMapPosText, TruncatesEachCoordinateAndAddsHalfTheMap) {
    // Each number is the truncated coordinate plus the integer half of the size. In the first case
    // y gives -3 + 512 = 509 and x gives 10 + 512 = 522. In the second, rounding down instead of
    // toward zero would turn x into 255. With size 0 nothing is added, so a negative coordinate
    // keeps its sign.
    const struct {
        float x, y;
        int32_t size;
        const char16_t* text;
    } cases[] = {
        {10.7f, -3.2f, 1024, u"509,522"},  // y first, each truncated toward zero
        {-0.9f, 0.9f, 512, u"256,256"},
        {0.0f, 0.0f, 1025, u"512,512"},    // half the size toward zero
        {-150.0f, 40.5f, 0, u"40,-150"},
        {-106.0f, -106.0f, 424, u"106,106"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KOrvanPlayerMapPosDlg::PositionText(c.x, c.y, c.size).View(), c.text) << c.x << "," << c.y;
}

class PlayerMapPosWindowTest : public WalkFixture {
protected:
    PlayerMapPosWindowTest() : m_Tree("mapposwindow"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {}

    void SetUp() override {
        WalkFixture::SetUp();
        Region().Set(0);
        // 14333 is the tip offered while the panel is unfolded and 14334 the one while it is
        // folded. The home table carries the wording that the tests compare.
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n14333\tx\t0\t0\n14334\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome, "1\tone\n14333\tFold the panel\n14334\tShow the position\n");
        // The tables must be in the tree before the string manager is initialised below, or the
        // tips would have no text to come from.
        m_Tables.Write(m_Tree);
        KLogCapture log;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    void TearDown() override {
        // Cleared before the base class tears down, so that no pointer to a test's own map record
        // is left on the player by then.
        m_pMain->m_pNowMapData = nullptr;
        WalkFixture::TearDown();
    }
    // Sets the function switch first and loads the layout afterwards, so the panel meets the
    // switch's value from its creation on. Returns null unless the layout made exactly one dialog
    // and it is of this class, which is why the tests assert the result before using it.
    KOrvanPlayerMapPosDlg* Make(int32_t switchOn, bool toggleHidden = false) {
        m_Switches.Set(FO_ENABLESHOWPLAYERCOORDINATE, switchOn);
        std::string layout = MapPosLayout();
        // 21 is the length of the searched text, so the replacement puts the same opening back
        // with the hidden attribute added and leaves the rest of the button's attributes as they
        // were.
        if (toggleHidden) layout.replace(layout.find("<Child Kind=\"KButton\""), 21, "<Child Kind=\"KButton\" Hidden=\"1\"");
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        auto* w = made.size() == 1 ? dynamic_cast<KOrvanPlayerMapPosDlg*>(made[0]) : nullptr;
        // The texts the labels show before the player's map is known.
        if (w && w->m_pPositionLabel) w->m_pPositionLabel->SetText(KBasicString(u"pos"));
        if (w && w->m_pMapNameLabel) w->m_pMapNameLabel->SetText(KBasicString(u"map"));
        return w;
    }
    // Reads the own hidden flag of the four children that fold away, in layout order. A child that
    // is missing counts as not shown, and the toggle is left out because it stays when the panel
    // folds.
    std::vector<bool> ContentsShown(KOrvanPlayerMapPosDlg* w) {
        std::vector<bool> out;
        for (KWindowBase* c : {w->m_pContents1, static_cast<KWindowBase*>(w->m_pPositionLabel), w->m_pContents3,
                               static_cast<KWindowBase*>(w->m_pMapNameLabel)})
            out.push_back(c && !c->m_bHidden);
        return out;
    }
    // Asks for the tip as if the mouse were over the given child. A result of 0 means there is a
    // tip; otherwise the returned text is empty and the data is not read.
    std::u16string Hovered(KOrvanPlayerMapPosDlg* w, KWindowBase* over, int* result) {
        KFormattedTextData* data = nullptr;
        // Both start at -1 so that the checks below prove the query wrote them, also when it
        // answers that there is no tip.
        int32_t start = -1, direction = -1;
        *result = w->QueryTipData(over, &data, &start, &direction, 0);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(direction, 0);
        return *result == 0 ? TipText(data) : std::u16string();
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    FeatureSwitchScope m_Switches;
};

TEST_F(PlayerMapPosWindowTest, WithTheSwitchOffThePanelStaysHidden) {
    KOrvanPlayerMapPosDlg* w = Make(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->m_bHidden);
    w->RenderWindow(KPoint{0, 0}, 0);  // draws nothing and changes nothing
    EXPECT_EQ(LabelText(w->m_pPositionLabel), u"pos");
}

TEST_F(PlayerMapPosWindowTest, TheToggleFoldsAndUnfoldsWithTheTipOfTheNextClick) {
    KOrvanPlayerMapPosDlg* w = Make(1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_pToggleButton, nullptr);
    ASSERT_TRUE(w->m_pToggleButton->m_pfnClickHandler);
    // With the switch on the panel still starts folded, and a folded panel cannot be dragged.
    EXPECT_FALSE(w->IsUnfolded());
    EXPECT_EQ(w->m_bCanMove, 0);
    EXPECT_EQ(ContentsShown(w), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(w->m_pToggleButton->m_bHidden);
    int result = 0;
    EXPECT_EQ(Hovered(w, w->m_pToggleButton, &result), u"Show the position");
    EXPECT_EQ(result, 0);
    // Only the toggle has a tip: over another child the query answers -1.
    EXPECT_EQ(Hovered(w, w->m_pPositionLabel, &result), u"");
    EXPECT_EQ(result, -1);
    // (unfolded after the click, draggable, contents shown, tip shown at once)
    const struct {
        // The tip names what the next click will do, so an unfolded panel offers folding. The
        // third click shows that the cycle repeats.
        bool unfolded;
        const char16_t* tip;
    } clicks[] = {{true, u"Fold the panel"}, {false, u"Show the position"}, {true, u"Fold the panel"}};
    for (const auto& c : clicks) {
        // The handler is called directly, so the click does not depend on hit testing or on the
        // button's own state.
        w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{150, 10}, 0);
        EXPECT_EQ(w->IsUnfolded(), c.unfolded);
        EXPECT_EQ(w->m_bCanMove, c.unfolded ? 1 : 0);
        EXPECT_EQ(ContentsShown(w), std::vector<bool>(4, c.unfolded));
        // Read before the hover query on the next line, so it is the click itself that must have
        // refreshed the tip, not the query.
        EXPECT_EQ(TipText(&w->m_TipData), c.tip);
        EXPECT_EQ(Hovered(w, w->m_pToggleButton, &result), c.tip);
    }
}

// A toggle the layout hides at first still folds and unfolds the panel
// once it is shown.
TEST_F(PlayerMapPosWindowTest, AToggleHiddenByTheLayoutStillTakesItsClick) {
    KOrvanPlayerMapPosDlg* w = Make(1, true);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_pToggleButton, nullptr);
    // Makes sure the changed layout really took effect; otherwise this would only repeat the
    // ordinary toggle test.
    ASSERT_TRUE(w->m_pToggleButton->m_bHidden);
    w->m_pToggleButton->ShowWindow(eShow_Show, 0);
    // The handler must be attached even though the button was hidden when the layout was loaded.
    ASSERT_TRUE(bool(w->m_pToggleButton->m_pfnClickHandler));
    w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_TRUE(w->IsUnfolded());
}

TEST_F(PlayerMapPosWindowTest, TheLabelsFollowThePlayerOnceItsMapIsKnown) {
    KOrvanPlayerMapPosDlg* w = Make(1);
    ASSERT_NE(w, nullptr);
    w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);  // unfolded
    w->ShowWindow(eShow_Show, 0);  // as the game's layout shows it
    // The labels are refreshed while rendering, so each change below needs a render before its
    // text can be checked.
    w->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(LabelText(w->m_pPositionLabel), u"pos");  // no map record yet
    EXPECT_EQ(LabelText(w->m_pMapNameLabel), u"map");
    SMapData map;
    map.m_strMapName = u"Green Field";
    map.m_nMapSize = 512;
    m_pMain->m_pNowMapData = &map;
    m_pMain->m_Pos = KVector3{-150.5f, 20.25f, 0.0f};
    w->RenderWindow(KPoint{0, 0}, 0);
    // y is 20 + 256 = 276 and x is -150 + 256 = 106.
    EXPECT_EQ(LabelText(w->m_pPositionLabel), u"276,106");
    EXPECT_EQ(LabelText(w->m_pMapNameLabel), u"Green Field");
    // Folded, the hidden position label is left alone; the name follows.
    w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    // A refreshed position label would now read 256,256, so the old text below proves that it was
    // skipped.
    m_pMain->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    // The record is changed in place and the player's pointer stays the same, so the name has to
    // be read again at each render, not just when the map changes.
    map.m_strMapName = u"Stone Pass";
    w->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(LabelText(w->m_pPositionLabel), u"276,106");
    EXPECT_EQ(LabelText(w->m_pMapNameLabel), u"Stone Pass");
    // The record is local to this test and is gone before TearDown runs, so the pointer must not
    // outlive the body.
    m_pMain->m_pNowMapData = nullptr;
}

TEST_F(PlayerMapPosWindowTest, FoldedOnlyTheToggleTakesTheMouse) {
    KOrvanPlayerMapPosDlg* w = Make(1);
    ASSERT_NE(w, nullptr);
    w->ShowWindow(eShow_Show, 0);
    // The points are offsets from the panel's own position: on the toggle, on the lower contents,
    // on the upper contents, and beyond the 160 wide panel.
    const int32_t x = w->m_nX, y = w->m_nY;
    // (point, folded answer, unfolded answer)
    const struct {
        int32_t px, py;
        int folded, unfolded;
    } cases[] = {{x + 150, y + 10, 1, 1}, {x + 50, y + 40, 0, 1}, {x + 10, y + 5, 0, 1}, {x + 200, y + 10, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(w->MouseCursorInWindow(0, 0, c.px, c.py), c.folded) << c.px << "," << c.py;
    w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    for (const auto& c : cases) EXPECT_EQ(w->MouseCursorInWindow(0, 0, c.px, c.py), c.unfolded) << c.px << "," << c.py;
    w->ShowWindow(eShow_Hide, 0);
    // The panel is unfolded here and the point lies on the toggle, yet a hidden panel takes no
    // mouse at all.
    EXPECT_EQ(w->MouseCursorInWindow(0, 0, x + 150, y + 10), 0);
}

TEST_F(PlayerMapPosWindowTest, FoldedTheToggleIsDrawnOnlyWhileItIsShown) {
    KOrvanPlayerMapPosDlg* w = Make(1);
    ASSERT_NE(w, nullptr);
    w->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    // (the toggle's hidden flag, whether its picture is drawn; folded, then
    // unfolded and folded again)
    const struct {
        int32_t hidden;
        bool drawn;
    } cases[] = {{0, true}, {1, false}, {0, true}};
    // The second round clicks twice to return to the folded state, so it also covers a panel that
    // has been unfolded before.
    for (const int32_t unfoldFirst : {0, 1}) {
        if (unfoldFirst) {
            w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
            w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
        }
        ASSERT_FALSE(w->IsUnfolded());
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << unfoldFirst << " " << c.hidden);
            // The flag is set directly, without a show or hide call, so the render must look at it
            // each time.
            w->m_pToggleButton->m_bHidden = c.hidden;
            // Drops the calls of the earlier renders, which would otherwise be counted for this
            // case.
            renderer.ClearCalls();
            w->RenderWindow(KPoint{0, 0}, 0);
            size_t tiles = 0;
            for (const auto& call : renderer.Calls("DrawTileName"))
                if (call.text == u"NCOMPO.UIBUT") ++tiles;
            // Only whether the picture appears matters, since one button may take several tile
            // draws.
            EXPECT_EQ(tiles > 0, c.drawn);
        }
    }
}

// The panel's back picture (and its cached picture) is drawn only while
// the panel is unfolded; folded, the toggle alone.
TEST_F(PlayerMapPosWindowTest, TheBackPictureIsDrawnOnlyWhileUnfolded) {
    KOrvanPlayerMapPosDlg* w = Make(1);
    ASSERT_NE(w, nullptr);
    w->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    const auto drawn = [&](const char16_t* name) {
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) return true;
        return false;
    };
    // (unfolded after the click before the drawing, the back drawn, the
    // cached picture drawn)
    for (const bool unfolded : {false, true, false}) {
        SCOPED_TRACE(unfolded);
        // Clicks only when the state differs: the first round is already folded and needs none,
        // the next two take one click each.
        if (w->IsUnfolded() != unfolded) w->m_pToggleButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
        // Marks the panel's cached picture as out of date, so an unfolded render has to draw the
        // back picture by name again and not just reuse the cache.
        w->OnDirtyNotify();
        renderer.ClearCalls();
        w->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(drawn(u"NWINDOW.UIBACK"), unfolded);
        EXPECT_EQ(renderer.Count("DrawTileTexture") > 0, unfolded);
        EXPECT_TRUE(drawn(u"NCOMPO.UIBUT")) << "the toggle";
    }
}

}  // namespace
