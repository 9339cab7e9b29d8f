// The slider: value from the switch bar's offset, clamping, the gap jump,
// dragging, the vertical set-up and bad sizes.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "ui/KLayoutReader.h"
#include "ui/KSlider.h"
#include "ui/KSpellTileFun.h"

namespace {

// Drives a slider through layout attributes, direct calls and mouse points, and checks the bar's
// pixel offset, the value read back and what the owning dialog hears. The Slider helper adds a
// window to the test dialog, applies the attributes and child elements, and only then calls
// InitWindow. The default gap of 142 pixels less a bar of 25 leaves 117 pixels of travel, and with
// a range of 100 most expected numbers follow from that. The dialog records the last scroll value
// and a dirty count, and the window scope collects the events, so tests clear the events before
// the step they check.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    // A slider at (0, 0) in the dialog, 180 x 20.
    KSlider* Slider(const std::string& attributes = "", const std::string& children = "") {
        auto* slider = static_cast<KSlider*>(m_pDialog->AddClientWindow(u"KSlider", 0, 0, 180, 20, 0, 0));
        if (!slider) return nullptr;
        TiXmlDocument document;
        const std::string xml = "<S Width=\"180\" Height=\"20\" " + attributes + ">" + children + "</S>";
        if (!LayoutParseText(document, xml.c_str(), u"slider")) return nullptr;
        slider->XMLSetProperties(document.RootElement());
        slider->InitWindow();
        return slider;
    }

    // The dialog's place on the screen. The slider stands at (0, 0) in it, so a mouse point less
    // 100 is a point in the slider.
    const KPoint m_Origin{100, 100};
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(SliderTest, SetPositionPlacesTheBarClampsAndNotifiesWithTheSender) {
    KSlider* slider = Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetWindowKind(), eWindowKind_Slider);
    // The offset is value / range x 117, so 50 gives 58.5. The values 150 and -5 are clamped to
    // 100 and 0 first, and the dialog receives the clamped value, in exactly one event.
    struct Case {
        int32_t value;
        int32_t expected;
        float pixels;
    } const cases[] = {{50, 50, 58.5f}, {150, 100, 117.0f}, {-5, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m_ui.ClearEvents();
        slider->SetPosition(c.value);
        EXPECT_NEAR(slider->m_fSwitchBarPos, c.pixels, 0.001f);
        EXPECT_EQ(slider->GetValue(), c.expected);
        EXPECT_EQ(m_pDialog->m_nLastScroll, c.expected);
        EXPECT_EQ(m_ui.Events(), std::vector<std::string>{"D.Scroll"});
    }
    // A new range leaves the bar and sends nothing; the value read changes.
    slider->SetPosition(50);
    m_ui.ClearEvents();
    slider->SetRange(200);
    EXPECT_NEAR(slider->m_fSwitchBarPos, 58.5f, 0.001f);
    // The offset stays at half the travel, and half of 200 is 100.
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(m_ui.Events(), std::vector<std::string>{});
    // The percent moves only the drawn bar.
    slider->SetPositionPercent(100);
    EXPECT_FLOAT_EQ(slider->m_fSwitchBarPos, 117.0f);
    // An offset of 117 would read as 200 with this range. The value staying at 100 shows that it
    // is kept apart from the drawn offset.
    EXPECT_EQ(slider->GetValue(), 100);
}

TEST_F(SliderTest, AGapClickCentresOnceAndADragFollowsAndStopsAtTheEnds) {
    KSlider* slider = Slider();
    ASSERT_NE(slider, nullptr);
    // Gap click at x 16 + 60: the bar's centre there, start 47.5 -> value 40.
    m_ui.ClearEvents();
    EXPECT_EQ(slider->OnLButtonDown(m_Origin, KPoint{176, 110}), 1);
    EXPECT_EQ(m_ui.Events(), std::vector<std::string>{"D.Scroll"});
    // The click is 60 pixels into the gap; less half the bar, 12.5, the bar starts at 47.5. Times
    // 100 / 117 that is 40.6, and the cast cuts it to 40.
    EXPECT_EQ(m_pDialog->m_nLastScroll, int32_t(47.5f * (100.0f / 117.0f)));
    EXPECT_FALSE(slider->m_bDragBar);

    // Puts the bar back at the start of the gap, so that the next press lands on the bar and
    // starts a drag.
    slider->SetPosition(0);
    // Grab the bar (16..41 along, 3.5..16.5 across) at 10 pixels in.
    EXPECT_EQ(slider->OnLButtonDown(m_Origin, KPoint{126, 110}), 1);
    ASSERT_TRUE(slider->m_bDragBar);
    // The picture states match the cut pictures of the same number: 1 enabled, 2 pressed, 3 hover.
    EXPECT_EQ(slider->m_nBarPicState, 2);
    EXPECT_EQ(slider->HasCapture(), 1);
    slider->OnMouseMove(m_Origin, KPoint{900, 110}, 0, 0);
    EXPECT_EQ(m_pDialog->m_nLastScroll, 100);
    slider->OnMouseMove(m_Origin, KPoint{0, 110}, 0, 0);
    EXPECT_EQ(m_pDialog->m_nLastScroll, 0);
    EXPECT_EQ(slider->OnLButtonUp(m_Origin, KPoint{0, 110}), 1);
    EXPECT_FALSE(slider->m_bDragBar);
    EXPECT_EQ(slider->m_nBarPicState, 1);
    EXPECT_EQ(slider->HasCapture(), 0);

    // The drag left the bar at offset 0, so x 20 in the slider is still over it.
    slider->OnMouseMove(m_Origin, KPoint{120, 110}, 0, 0);  // hover over the bar
    EXPECT_EQ(slider->m_nBarPicState, 3);
    slider->OnLeaveWindow();
    EXPECT_EQ(slider->m_nBarPicState, 1);
}

TEST_F(SliderTest, TypeVIsVerticalWithItsPicturesAndOtherWordsStayHorizontal) {
    KSlider* vertical = Slider("Type=\"V\"");
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->m_nSliderType, 0);
    EXPECT_FLOAT_EQ(vertical->m_fGapHeight, 142.0f);
    EXPECT_FLOAT_EQ(vertical->m_fSwitchBarHeight, 25.0f);
    EXPECT_EQ(vertical->m_pSpellTile->AccessCutPic(1)->m_strPicName, KBasicString(u"NCREATE.CRE010"));
    EXPECT_EQ(vertical->m_pSpellTile->AccessCutPic(3)->m_strPicName, KBasicString(u"NCREATE.CRE010L"));
    vertical->SetPosition(50);
    // The vertical gap and bar have the same lengths along the slide, 142 and 25, so 50 gives the
    // same offset as on a horizontal slider.
    EXPECT_NEAR(vertical->m_fSwitchBarPos, 58.5f, 0.001f);

    // The match is exact: a lower-case v counts as any other word and gives type 1.
    for (const char* word : {"v", "X"}) {
        SCOPED_TRACE(word);
        KSlider* slider = Slider(std::string("Type=\"") + word + "\"");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->m_nSliderType, 1);
    }
}

TEST_F(SliderTest, AGapNoLongerThanTheBarOrARangeOfZeroKeepsTheBarAtTheStart) {
    // The first case has a travel of 25 - 25 = 0, the second has 0 units per pixel. Either would
    // put a zero divisor into a plain conversion between pixels and values.
    struct Case {
        const char* attributes;
    } const cases[] = {{"SizeSliderGapWidth=\"25\" Range=\"100\""}, {"Range=\"0\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        KSlider* slider = Slider(c.attributes);
        ASSERT_NE(slider, nullptr);
        slider->SetPosition(50);
        EXPECT_FLOAT_EQ(slider->m_fSwitchBarPos, 0.0f);
        EXPECT_EQ(slider->GetValue(), 0);
        slider->OnLButtonDown(m_Origin, KPoint{150, 110});
        // The press may move the bar when only the range is 0, so the offset need only be finite;
        // the value must stay 0.
        EXPECT_TRUE(std::isfinite(slider->m_fSwitchBarPos));
        EXPECT_EQ(slider->GetValue(), 0);
        slider->OnLButtonUp(m_Origin, KPoint{150, 110});
    }
}

TEST_F(SliderTest, LayoutBarPicturesReplaceTheVerticalOnesAndOnlyAGapSizeMarksTheOwnerDirty) {
    KSlider* slider = Slider("Type=\"V\"",
                             "<BarEnabledPic CutPicSet=\"UI.BARN\"/><BarPressedPic CutPicSet=\"UI.BARP\"/>"
                             "<BarHoverPic CutPicSet=\"UI.BARH\"/>");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->m_nSliderType, 0);
    EXPECT_EQ(slider->m_pSpellTile->AccessCutPic(1)->m_strPicName, KBasicString(u"UI.BARN"));
    EXPECT_EQ(slider->m_pSpellTile->AccessCutPic(2)->m_strPicName, KBasicString(u"UI.BARP"));
    EXPECT_EQ(slider->m_pSpellTile->AccessCutPic(3)->m_strPicName, KBasicString(u"UI.BARH"));

    // The gap's size tells the owner; the switch bar's does not. Neither
    // recomputes the units per pixel.
    const float units = slider->m_fUnitsPerPixel;
    const int32_t dirty = m_pDialog->m_nDirty;
    // A vertical slider takes its length from the second argument: 142 - 20 = 122 here, then 160 -
    // 20 = 140 after the gap changes.
    slider->SetSizeSwitchBar(13, 20);
    EXPECT_EQ(slider->m_nSlideLengthV, 122);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty);
    slider->SetSizeSliderGap(7, 160);
    EXPECT_EQ(slider->m_nSlideLengthV, 140);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty + 1);
    EXPECT_FLOAT_EQ(slider->m_fUnitsPerPixel, units);
}
