// The colour palette (524) as a player meets it: the colour area's corners
// and edges, the HSL conversion's corners, the preview each frame while
// picking or after a slider move, OK as the one decision, every other hide
// as one cancel, and an opener that goes away first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KSlider.h"
#include "ui/KWindowManager.h"

namespace {

struct SCalls {
    std::vector<uint32_t> preview, decide;
    int cancels = 0;
};

void Preview(void* owner, uint32_t colour) { static_cast<SCalls*>(owner)->preview.push_back(colour); }
void Decide(void* owner, uint32_t colour) { static_cast<SCalls*>(owner)->decide.push_back(colour); }
void Cancel(void* owner) { ++static_cast<SCalls*>(owner)->cancels; }

class PaletteDlgTest : public GameTestFixture {
protected:
    PaletteDlgTest() {
        UI().Layouts({{8, 16, 16, 16, 8, 0, 40, 8, 8, 0}});
        const std::vector<KDialogBase*> made = LoadLayoutText(
            UI().Manager(),
            R"(<Layout><Dialog Class="KOrvanPaletteDlg" X="100" Y="50" Width="200" Height="230">)"
            R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)"
            R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)"
            R"(<Child Kind="KButton" X="20" Y="200" Width="40" Height="20"/>)"
            R"(<Child Kind="KButton" X="80" Y="200" Width="40" Height="20"/>)"
            R"(<Child Kind="KSlider" X="170" Y="38" Width="16" Height="128"/>)"
            R"(</Dialog></Layout>)");
        m_pPalette = made.size() == 1 ? dynamic_cast<KOrvanPaletteDlg*>(made[0]) : nullptr;
        if (m_pPalette) m_pPalette->ShowWindow(eShow_Hide, 0);
    }
    void Open() {
        m_pPalette->SetOriginalColor(0x0C0B0AFFu);
        m_pPalette->SetDecideCallback(&m_Calls, &Decide);
        m_pPalette->SetCancelCallback(&m_Calls, &Cancel);
        m_pPalette->SetPreviewCallback(&m_Calls, &Preview);
        m_pPalette->ShowWindow(0x12, 0);
    }
    // A point relative to the window.
    KPoint At(int32_t dx, int32_t dy) const { return KPoint{100 + dx, 50 + dy}; }
    void Tick() { m_pPalette->TickWindow(nullptr, 0.033); }

    KOrvanPaletteDlg* m_pPalette = nullptr;
    SCalls m_Calls;
};

TEST_F(PaletteDlgTest, TheAreaAndTheConversionHaveTheirCorners) {
    EXPECT_EQ(KOrvanPaletteDlg::HueAt(31), 0);
    EXPECT_EQ(KOrvanPaletteDlg::SaturationAt(165), 2);
    EXPECT_EQ(KOrvanPaletteDlg::HueAt(158), 254);
    EXPECT_EQ(KOrvanPaletteDlg::SaturationAt(39), 254);
    // The top row reads full saturation, not the 256 that wraps to grey.
    EXPECT_EQ(KOrvanPaletteDlg::SaturationAt(38), 255);
    for (auto [x, y, in] : {std::tuple{31, 165, true}, {158, 38, true}, {30, 100, false}, {159, 100, false},
                            {100, 37, false}, {100, 166, false}})
        EXPECT_EQ(KOrvanPaletteDlg::InArea(x, y), in) << x << "," << y;
    struct Case {
        uint8_t h, s, l;
        uint32_t colour;
    } cases[] = {{0, 254, 0, 0x000000FFu},      // lightness 0: black whatever the hue
                 {200, 0, 255, 0xFFFFFFFFu},    // no saturation, full lightness: white
                 {90, 0, 127, 0x7F7F7FFFu},     // no saturation: a grey of the lightness
                 {0, 255, 127, 0x0000FEFFu}};   // hue 0: red
    for (const Case& c : cases)
        EXPECT_EQ(KOrvanPaletteDlg::HslToColour(c.h, c.s, c.l, 255), c.colour) << int(c.h) << " " << int(c.s) << " " << int(c.l);
}

TEST_F(PaletteDlgTest, PickingPreviewsEachFrameAndOkDecidesOnce) {
    ASSERT_NE(m_pPalette, nullptr);
    Open();
    Tick();
    EXPECT_TRUE(m_Calls.preview.empty());  // nothing until the first pick
    EXPECT_EQ(m_pPalette->OnLButtonDown(KPoint{0, 0}, At(31, 165)), 1);
    EXPECT_EQ(m_pPalette->m_byHue, 0);
    EXPECT_EQ(m_pPalette->m_bySaturation, 2);
    Tick();
    Tick();
    EXPECT_EQ(m_Calls.preview.size(), 2u);
    // Outside the area the colour stays; back inside it follows again.
    m_pPalette->OnMouseMove(KPoint{0, 0}, At(170, 100), 1, 0);
    EXPECT_EQ(m_pPalette->m_byHue, 0);
    m_pPalette->OnMouseMove(KPoint{0, 0}, At(81, 100), 1, 0);
    EXPECT_EQ(m_pPalette->m_byHue, 100);
    m_pPalette->OnLButtonUp(KPoint{0, 0}, At(81, 100));
    const size_t previews = m_Calls.preview.size();
    Tick();
    EXPECT_EQ(m_Calls.preview.size(), previews);
    // A slider move previews every frame until the next press or move.
    m_pPalette->OnScrollBarNotify(0, m_pPalette->m_pSlider);
    Tick();
    Tick();
    EXPECT_EQ(m_Calls.preview.size(), previews + 2);
    EXPECT_EQ(m_Calls.preview.back(), 0x000000FFu);
    m_pPalette->OnScrollBarNotify(200, m_pPalette->m_pOkButton);  // not the slider: ignored
    EXPECT_EQ(m_pPalette->m_byLightness, 0);
    m_pPalette->OnScrollBarNotify(127, m_pPalette->m_pSlider);
    m_pPalette->OnBtnPaletteOk();
    EXPECT_EQ(m_Calls.decide.size(), 1u);
    EXPECT_EQ(m_Calls.cancels, 0);
    EXPECT_TRUE(m_pPalette->IsHidden());
    // Reopened: the last hue, saturation and lightness stay.
    Open();
    EXPECT_EQ(m_pPalette->m_byHue, 100);
    EXPECT_EQ(m_pPalette->m_byLightness, 127);
}

TEST_F(PaletteDlgTest, AReleaseOffTheWindowEndsThePick) {
    ASSERT_NE(m_pPalette, nullptr);
    Open();
    KWindowManager* manager = UI().Manager();
    manager->OnLButtonDown(At(81, 100));
    ASSERT_EQ(m_pPalette->m_bPicking, 1);
    // The button is let go far off the window: the pick ends all the same.
    manager->OnMouseMove(KPoint{5, 5}, 0, 0);
    manager->OnLButtonUp(KPoint{5, 5});
    EXPECT_EQ(m_pPalette->m_bPicking, 0);
    EXPECT_EQ(manager->GetCapture(), nullptr);
    const size_t previews = m_Calls.preview.size();
    Tick();
    EXPECT_EQ(m_Calls.preview.size(), previews);
    // Back over the area without the button: the colour stays.
    manager->OnMouseMove(At(131, 100), 0, 0);
    EXPECT_EQ(m_pPalette->m_byHue, 100);
}

TEST_F(PaletteDlgTest, EveryOtherCloseCancelsOnce) {
    ASSERT_NE(m_pPalette, nullptr);
    Open();
    m_pPalette->OnCancel();  // Escape
    EXPECT_EQ(m_Calls.cancels, 1);
    EXPECT_TRUE(m_pPalette->IsHidden());
    Open();
    m_pPalette->ShowWindow(eShow_Hide, 0);  // the opener's toggle
    EXPECT_EQ(m_Calls.cancels, 2);
    // A disabled cancel button keeps the window open and calls nothing.
    Open();
    m_pPalette->m_pCancelButton->ForceButtonState(2);
    m_pPalette->OnCancel();
    EXPECT_EQ(m_Calls.cancels, 2);
    EXPECT_FALSE(m_pPalette->IsHidden());
    m_pPalette->m_pCancelButton->ForceButtonState(0);
    // The opener goes away while the palette shows: one cancel, then no
    // callback reaches it.
    m_pPalette->ReleaseOwner(&m_Calls);
    EXPECT_EQ(m_Calls.cancels, 3);
    EXPECT_TRUE(m_pPalette->IsHidden());
    EXPECT_EQ(m_pPalette->Owner(), nullptr);
    m_pPalette->OnBtnPaletteOk();
    EXPECT_TRUE(m_Calls.decide.empty());
}

}  // namespace
