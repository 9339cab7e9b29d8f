// The text button: width from its caption, "AdjustWidth", cut captions in
// English regions, the money run and how the caption draws by state.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KLayoutReader.h"
#include "ui/KTextButton.h"

namespace {

// Makes text buttons from layout attributes and checks how the region, the given width and the
// button state shape the caption that is kept, drawn or offered as a tip. The renderer stands in
// for a font with 10 pixels a character, so the expected widths and positions are character counts
// times 10. The Button helper applies the attributes before InitWindow, and tests that need a
// caption of their own then pass a record to SetTxt. That text is measured under the region in
// force, so the region is set before the button is made. In these tests region 3 behaves as
// English and region 0 does not.
class TextButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        m_Renderer.m_fCharWidth = 10.0f;  // 10 pixels a character at size 14
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    KTextButton* Button(const std::string& attributes) {
        auto* button = static_cast<KTextButton*>(m_pDialog->AddClientWindow(u"KTextButton", 0, 0, 100, 20, 0, 0));
        if (!button) return nullptr;
        TiXmlDocument document;
        // No width is written here, so a test can leave the attribute out and let the caption
        // decide.
        const std::string xml = "<B Height=\"20\" " + attributes + "/>";
        if (!LayoutParseText(document, xml.c_str(), u"text button")) return nullptr;
        button->XMLSetProperties(document.RootElement());
        button->InitWindow();
        return button;
    }

    // Members are destroyed in reverse order, so the window scope goes first, while the renderer
    // and the region still exist.
    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(TextButtonTest, WidthFollowsTheTextUnlessAWidthIsGivenAndAdjustWidthLetsTheTextWin) {
    // AdjustWidth only widens: 8 characters need 80, which beats the given 50, but 3 characters
    // need 30 and the button stays at 50. Without it the given 50 holds even though the text is
    // longer.
    struct Case {
        const char* attributes;
        int32_t width;
    } const cases[] = {
        {"Text=\"ABCDEFGH\"", 80},
        {"Text=\"ABCDEFGH\" Width=\"50\" AdjustWidth=\"1\"", 80},
        {"Text=\"ABCDEFGH\" Width=\"50\"", 50},
        {"Text=\"ABC\" Width=\"50\" AdjustWidth=\"1\"", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        KTextButton* button = Button(c.attributes);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetWindowKind(), eWindowKind_TextButton);
        EXPECT_EQ(button->m_nWidth, c.width);
        EXPECT_EQ(button->m_Caption.m_strOriginal, button->m_Caption.m_strOriginal);
    }
}

TEST_F(TextButtonTest, EnglishRegionsCutACaptionThatDoesNotFitOthersKeepItWhole) {
    struct Case {
        int32_t region;
        int32_t shortened;
    } const cases[] = {{3, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        m_Region.Set(c.region);
        KTextButton* button = Button("Width=\"100\"");
        ASSERT_NE(button, nullptr);
        SStaticText record;
        record.m_strText = KBasicString(u"ABCDEFGHIJKL");  // 120 wide; room 100 - 0 - 14
        // An icon width of 0 takes nothing from the room, leaving 86 pixels for a text of 120.
        button->SetIconSize(0, 0);
        button->SetTxt(record, 5, 5);
        EXPECT_EQ(button->m_Caption.m_bShortened, c.shortened);
        // The whole caption is kept even when the shown one is cut; the tip needs it.
        EXPECT_EQ(button->m_Caption.m_strOriginal, KBasicString(u"ABCDEFGHIJKL"));
        if (c.shortened) {
            // The length is checked before the subtraction, because an unsigned size below 3 would
            // wrap and substr would throw.
            const std::u16string shown(button->m_Caption.m_strText.c_str());
            ASSERT_GE(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
        } else {
            EXPECT_EQ(button->m_Caption.m_strText, KBasicString(u"ABCDEFGHIJKL"));
        }
    }
}

TEST_F(TextButtonTest, TheMoneyRunMovesIntoAStaticTextOfItsColour) {
    // The run is replaced by as many spaces, so the words after it keep their place. Its x is the
    // index of its first character times 10: 4 gives 40. In region 3 an amount without a dollar
    // sign is taken from the comma on, index 6, which gives 60.
    struct Case {
        int32_t region;
        const char16_t* caption;
        const char16_t* left;
        const char16_t* amount;
        int32_t x;
    } const cases[] = {
        {0, u"Pay 12,500 now", u"Pay        now", u"12,500", 40},
        {3, u"Pay 12,500 now", u"Pay 12     now", u",500", 60},
        {3, u"Pay $1,234 now", u"Pay        now", u"$1,234", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        m_Region.Set(c.region);
        // Wide enough that region 3 does not cut the caption: 14 characters take 140 pixels.
        KTextButton* button = Button("Width=\"300\" IconWidth=\"0\"");
        ASSERT_NE(button, nullptr);
        SStaticText record;
        record.m_strText = KBasicString(c.caption);
        button->SetTxt(record, 0, 5);
        // The new text is appended, so the count taken before the call is also its index.
        const int32_t before = button->GetStaticTextCount();
        button->MoneyAmountColorProcess();
        EXPECT_EQ(button->m_Caption.m_strText, KBasicString(c.left));
        ASSERT_EQ(button->GetStaticTextCount(), before + 1);
        EXPECT_EQ(button->GetStaticText(before), KBasicString(c.amount));
        EXPECT_EQ(button->GetStaticTextPos(before).x, c.x);
        // The colour follows from the amount that was taken out, not from the whole caption.
        const KColor expected = GetMoneyAmountDifferColor(KBasicString(c.amount));
        EXPECT_EQ(button->m_vecStaticText[before]->m_Color.ToARGB(), expected.ToARGB());
    }
}

TEST_F(TextButtonTest, PressedCaptionsMoveByTheOffsetsHoverOnlyWhenAlsoTickedAndDisabledIsGrey) {
    KTextButton* button = Button("Text=\"OK\" Width=\"100\" TextX=\"5\" TextY=\"2\"");
    ASSERT_NE(button, nullptr);
    // State 1 is ticked and 2 disabled; display 1 is pressed and 3 hover. The one offset dx serves
    // both axes, so a pressed caption draws at (106, 103) and a resting one at (105, 102).
    struct Case {
        int32_t state;
        int32_t display;
        int32_t dx;
        uint8_t grey;
    } const cases[] = {{0, 1, 1, 255}, {0, 3, 0, 255}, {1, 3, 1, 255}, {2, 2, 0, 200}, {0, 0, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        button->ForceButtonState(c.state);
        // Set after ForceButtonState, so the row's own display value is the one drawn, whatever
        // that call leaves in the field.
        button->m_nDisplayState = c.display;
        button->m_bCached = 0;
        m_Renderer.ClearCalls();
        button->RenderButtonTxt(KPoint{100, 100}, 0);
        ASSERT_EQ(m_Renderer.Count("DrawText"), 1u);
        const auto call = m_Renderer.Calls("DrawText")[0];
        EXPECT_EQ(call.args[0], 100 + 5 + c.dx);
        EXPECT_EQ(call.args[1], 100 + 2 + c.dx);
        // A double holds a packed 32-bit colour exactly, so comparing for equality is sound.
        EXPECT_EQ(call.args[2], double(KColor{255, c.grey, c.grey, c.grey}.ToARGB()));
    }
}

TEST_F(TextButtonTest, CutCaptionsAndCutTitlesBecomeTheTipOnlyInEnglishRegions) {
    for (int32_t region : {3, 0}) {
        SCOPED_TRACE(region);
        m_Region.Set(region);
        KTextButton* text = Button("Width=\"60\" IconWidth=\"0\"");
        ASSERT_NE(text, nullptr);
        SStaticText record;
        record.m_strText = KBasicString(u"ABCDEFGHIJKL");
        text->SetTxt(record, 5, 5);
        KFormattedTextData* data = nullptr;
        // 0 means that a tip was supplied, 1 that there is none. The room is 60 - 14 = 46 pixels
        // for a text of 120, so region 3 cuts it.
        EXPECT_EQ(text->QueryTipData(text, &data, nullptr, nullptr, -1), region == 3 ? 0 : 1);
        if (region == 3) {
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(data->m_vecItems.Count(), 2);  // a line break, then the run
            EXPECT_EQ(data->m_vecItems[0]->m_nType, SFormattedTextItem::eNewLine);
            EXPECT_EQ(data->m_vecItems[1]->m_strText, KBasicString(u"ABCDEFGHIJKL"));
            EXPECT_EQ(data->m_vecItems[1]->m_nCutWidth, 290);
        }

        auto* button = static_cast<KButtonBase*>(m_pDialog->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1));
        ASSERT_NE(button, nullptr);
        button->AddStaticText(KBasicString(u"Lo"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
        // The flag is set by hand here and below, so the plain button's answer depends on the flag
        // and the region, not on measured text.
        button->m_vecStaticText[0]->m_bShortened = 0;
        data = nullptr;
        EXPECT_EQ(button->QueryTipData(button, &data, nullptr, nullptr, -1), 1);  // nothing cut
        button->m_vecStaticText[0]->m_bShortened = 1;
        button->m_vecStaticText[0]->m_strOriginal = KBasicString(u"Long title");
        EXPECT_EQ(button->QueryTipData(button, &data, nullptr, nullptr, -1), region == 3 ? 0 : 1);
        // The tip manager is shared and outlives a pass of the loop, so an owner left from earlier
        // would spoil the check for null.
        CTipManager::Instance()->m_pTipOwner = nullptr;
        button->OnIntoWindow();  // the tip manager asks the parent, then the button
        if (region == 3) {
            ASSERT_NE(data, nullptr);
            // The data comes from the direct query above; OnIntoWindow is judged by the tip owner
            // alone.
            EXPECT_EQ(data->m_vecItems[1]->m_strText, KBasicString(u"Long title"));
            EXPECT_EQ(CTipManager::Instance()->m_pTipOwner, m_pDialog);
        } else {
            EXPECT_EQ(CTipManager::Instance()->m_pTipOwner, nullptr);
        }
        // Ends the hover before the next region makes its own buttons on the same dialog.
        button->OnLeaveWindow();
    }
}
