// Scroll bars: geometry, the position derived from the thumb's pixel offset,
// arrows, paging, dragging, the end flag, the notifications and the wheel
// window.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "ui/KButton.h"
#include "ui/KLayoutReader.h"
#include "ui/KScrollBar.h"

namespace {


class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 300, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    // A vertical bar at (0, 0) in the dialog, 16 x 200, from the layout
    // attributes, with two arrow buttons of 15 pixels.
    template <class Bar>
    Bar* MakeBar(const char16_t* className, const std::string& attributes, int32_t width, int32_t height) {
        auto* bar = static_cast<Bar*>(m_pDialog->AddClientWindow(className, 0, 0, width, height, 0, 0));
        if (!bar) return nullptr;
        bar->AddClientWindow(u"KButton", 0, 0, 15, 15, 0, 1);
        bar->AddClientWindow(u"KButton", 0, 0, 15, 15, 0, 1);
        if (!attributes.empty()) {
            TiXmlDocument document;
            const std::string xml = "<S Width=\"" + std::to_string(width) + "\" Height=\"" +
                                    std::to_string(height) + "\" " + attributes + "/>";
            if (!LayoutParseText(document, xml.c_str(), u"bar")) return nullptr;
            bar->XMLSetProperties(document.RootElement());
        }
        bar->InitWindow();
        return bar;
    }
    KScrollBarBase* Bar(const std::string& attributes = "ViewRange=\"20\" Range=\"100\"") {
        return MakeBar<KScrollBarBase>(u"KScrollBar", attributes, 16, 200);
    }

    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(ScrollBarTest, GeometryOfThumbAndTrackAndTheMinimumThumb) {
    KScrollBarBase* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_nArrowSize, 15);
    EXPECT_EQ(bar->m_nBarSize, 28);  // (200 - 32) x 20 / 120
    EXPECT_EQ(bar->m_rcBarTrack.top, 16);
    EXPECT_EQ(bar->m_rcBarTrack.bottom, 184);
    EXPECT_EQ(bar->m_nBarTravel, 140);
    EXPECT_FLOAT_EQ(bar->m_fUnitsPerPixel, 100.0f / 140.0f);
    ASSERT_NE(bar->m_pDownButton, nullptr);
    EXPECT_EQ(bar->m_pDownButton->m_nY, 185);
    EXPECT_EQ(bar->m_pDownButton->m_nWidth, 16);

    bar->SetRange(1000);
    bar->SetViewRange(1);
    EXPECT_EQ(bar->m_nBarSize, 10);

    // A range and view range that add up to nothing keep the full track,
    // and large values do not overflow.
    struct Case {
        int32_t range;
        int32_t view;
        int32_t thumb;
    } const cases[] = {{100, -100, 168}, {2000000000, 2000000000, 84}, {0, 0, 168}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        bar->SetRange(c.range);
        bar->SetViewRange(c.view);
        EXPECT_EQ(bar->m_nBarSize, c.thumb);
    }
}

TEST_F(ScrollBarTest, PositionRoundTripsEndFlagStaysAndNotificationsGoUp) {
    KScrollBarBase* bar = Bar();
    ASSERT_NE(bar, nullptr);
    m_ui.ClearEvents();
    m_pDialog->m_nDirty = 0;
    for (int32_t p : {0, 1, 37, 99}) {
        bar->SetPosition(p);
        EXPECT_EQ(bar->GetPosition(), p);
    }
    EXPECT_EQ(bar->m_bReachEnd, 0);
    bar->SetPosition(100);
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_FLOAT_EQ(bar->m_fBarPos, 140.0f);
    EXPECT_EQ(bar->m_bReachEnd, 1);
    bar->OnLineUp();
    EXPECT_EQ(bar->GetPosition(), 99);
    EXPECT_EQ(bar->m_bReachEnd, 1);  // kept for good
    EXPECT_GE(m_pDialog->m_nDirty, 6);

    // At the end a line down stays there and still notifies.
    bar->SetPosition(100);
    const int32_t dirty = m_pDialog->m_nDirty;
    bar->OnLineDown();
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty + 1);

    EXPECT_EQ(KScrollBarBase::GetPosition(nullptr), 0);

    // A position past the range stops the bar at the end of its track; one
    // below 0 at its start (a layout can name either).
    bar->SetPosition(2000000000);
    EXPECT_FLOAT_EQ(bar->m_fBarPos, 140.0f);
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->SetPosition(-7);
    EXPECT_FLOAT_EQ(bar->m_fBarPos, 0.0f);
    EXPECT_EQ(bar->GetPosition(), 0);
}

TEST_F(ScrollBarTest, SetRangeKeepsThePixelOffsetAndAnUnchangedRangeSendsNothing) {
    KScrollBarBase* bar = Bar();
    ASSERT_NE(bar, nullptr);
    bar->SetPosition(50);
    const float pixels = bar->m_fBarPos;
    const int32_t dirty = m_pDialog->m_nDirty;
    bar->SetRange(100);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty);
    EXPECT_EQ(bar->m_nBarSize, 28);
    bar->SetRange(200);
    EXPECT_FLOAT_EQ(bar->m_fBarPos, pixels);
    EXPECT_NE(bar->GetPosition(), 50);
    bar->SetRange(-5);
    EXPECT_EQ(bar->m_nRange, 0);
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->OnLineDown();  // a range of 0 keeps the thumb at the start
    EXPECT_FLOAT_EQ(bar->m_fBarPos, 0.0f);
}

TEST_F(ScrollBarTest, TrackClicksPageArrowsStepAndTheThumbDrags) {
    KScrollBarBase* bar = Bar();  // layout: page 20
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_nPage, 20);
    const KPoint origin{100, 100};
    // Below the thumb (at 16..44): forward by 20 x 140 / 101 pixels.
    EXPECT_EQ(bar->OnLButtonDown(origin, KPoint{108, 150}), 1);
    EXPECT_FLOAT_EQ(bar->m_fBarPos, 20.0f * 140.0f / 101.0f);
    EXPECT_EQ(bar->GetPosition(), 20);
    EXPECT_EQ(bar->OnLButtonDown(origin, KPoint{108, 120}), 1);  // above: back
    EXPECT_FLOAT_EQ(bar->m_fBarPos, 0.0f);

    // The down arrow's click runs the bar's line step; its command stops at the bar.
    auto* down = static_cast<KButtonBase*>(bar->m_pDownButton);
    m_ui.ClearEvents();
    down->OnLButtonDown(origin, KPoint{108, 290});
    down->OnLButtonUp(origin, KPoint{108, 290});
    EXPECT_EQ(bar->GetPosition(), 1);
    EXPECT_EQ(m_ui.Events(), std::vector<std::string>{"D.Scroll"});  // no command
    EXPECT_EQ(m_pDialog->m_nLastScroll, 1);

    // Drag: grab the thumb at its top, move 70 pixels down.
    bar->SetPosition(0);
    EXPECT_EQ(bar->OnLButtonDown(origin, KPoint{108, 116}), 1);
    EXPECT_TRUE(bar->m_bDragBar);
    EXPECT_EQ(bar->HasCapture(), 1);
    bar->OnMouseMove(origin, KPoint{108, 186}, 0, 70);
    EXPECT_EQ(bar->GetPosition(), 50);
    bar->OnMouseMove(origin, KPoint{108, 900}, 0, 0);  // clamped at the end
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->OnLButtonUp(origin, KPoint{108, 900});
    EXPECT_FALSE(bar->m_bDragBar);
    EXPECT_EQ(bar->HasCapture(), 0);

    // Made by code: page 1, view range 0.
    auto* coded = static_cast<KScrollBarBase*>(m_pDialog->AddClientWindow(u"KScrollBar", 0, 0, 16, 200, 0, 1));
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(coded->m_nPage, 1);
    EXPECT_EQ(coded->m_nViewRange, 0);
}

TEST_F(ScrollBarTest, TheHorizontalBarRunsAlongX) {
    auto* bar = MakeBar<KHScrollBarBase>(u"KHScrollBar", "ViewRange=\"20\" Range=\"100\"", 200, 16);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWindowKind(), eWindowKind_HScrollBar);
    EXPECT_EQ(bar->m_nBarSize, 28);
    EXPECT_EQ(bar->m_rcBarTrack.left, 16);
    EXPECT_EQ(bar->m_rcBarTrack.right, 184);
    EXPECT_EQ(bar->m_pDownButton->m_nX, 185);
    bar->SetPosition(100);
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->OnLButtonDown(KPoint{100, 100}, KPoint{120, 108});  // before the thumb: back a page
    EXPECT_EQ(bar->GetPosition(), 80);
}

TEST_F(ScrollBarTest, TheWheelWindowSendsItsIndexedCommandOrNothingAndAlwaysConsumes) {
    struct Case {
        const char* attributes;
        bool sends;
    } const cases[] = {{"Index=\"3\"", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* wheel = static_cast<KOnMouseWheelWindow*>(
            m_pDialog->AddClientWindow(u"KOnMouseWheelWindow", 0, 0, 50, 50, 0, 0));
        ASSERT_NE(wheel, nullptr);
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, (std::string("<W ") + c.attributes + "/>").c_str(), u"wheel"));
        wheel->XMLSetProperties(document.RootElement());
        m_ui.ClearEvents();
        m_pDialog->m_uLastCommand = 0;
        EXPECT_EQ(wheel->OnMouseWheel(-120), 1);
        if (c.sends) {
            EXPECT_EQ(m_pDialog->m_uLastCommand, (3u << 16) | 13u);
            EXPECT_EQ(m_pDialog->m_nLastParam, -120);
        } else {
            EXPECT_EQ(m_ui.Events(), std::vector<std::string>{});
        }
    }
}
