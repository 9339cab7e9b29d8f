/*
 * Feeds small tag scripts to a text and image viewer and compares what it builds, line by line,
 * with short text dumps. Most tests go through a whole page: clear the viewer, parse the script,
 * read its lines back. The refusal test hands single tags to the parser instead and checks the
 * return value and the log. Fixed character widths make each wrapping point computable by hand.
 * Switches, region and debug level are set before the parse they should affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "ViewerTestSupport.h"
#include "WindowTestSupport.h"
#include "PlatformText.h"
#include "base/StringInfoManager.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"

namespace {

class OrvanTextImageViewerTest : public GameTestFixture {
protected:
    OrvanTextImageViewerTest() {
        m_Renderer.m_fCharWidth = 10.0f;  // 10 pixels a character at size 14
        UI().Layouts({{4, 0, 8, 0, 0, 0, 0, 0, 40}});
    }
    // A viewer of the width in a dialog of the kind.
    KOrvanTextImageViewer* Viewer(int32_t width, uint16_t dialogKind = 0x0200) {
        // gtest's ASSERT macros need a function returning void, so this helper passes a failure on
        // as null and each test asserts on the pointer before using it.
        KTestDialog* dialog = UI().Dialog(dialogKind, 0, 0, 600, 400, 2);
        if (!dialog) return nullptr;
        // The window is created from its class name and the cast is unchecked, so the string and
        // the cast type must name the same class.
        auto* viewer = static_cast<KOrvanTextImageViewer*>(
            dialog->AddClientWindow(u"KOrvanTextImageViewer", 0, 0, width, 300, 0, 1));
        return viewer;
    }
    // Returns one string per line of the page. The viewer is reused from script to script, so it
    // is cleared first; otherwise the lines of the earlier page could mix with the new ones.
    std::vector<std::string> Page(KOrvanTextImageViewer* viewer, const std::u16string& script) {
        viewer->ClearSubWindow();
        viewer->ParseHelpScript_AddWindow(KBasicString(script));
        return ViewerLineTexts(viewer);
    }

    EngineTestRenderer m_Renderer;
};

TEST_F(OrvanTextImageViewerTest, MarkupBecomesLinesOfLabelsAndPictures) {
    KOrvanTextImageViewer* viewer = Viewer(216);  // 200 pixels of room: 20 characters at size 14
    ASSERT_NE(viewer, nullptr);
    struct Case {
        const char* name;
        std::u16string script;
        std::vector<std::string> lines;
    };
    // In the expected lines "B@16" is text and font size, "#ff0010" is the colour (r255 g0 b16,
    // and 16 is hex 10), and "_4 [UI.PIC 40x20]" is the left space, picture name and size.
    // Wrapping counts pixels, and width grows with font size: after ABCDE 150 of 200 pixels
    // remain, and at size 20 a character takes about 14.3, so ten fit. Sixteen A's take 160, and 4
    // + 40 more make 204, so that picture moves down a line.
    const std::vector<Case> cases = {
        {"font size and end", u"A<FONT_SIZE=16>B</FONT>C", {"A@14 B@16 C@14", ""}},
        {"lower case", u"A<font_size=16>B</font>C", {"A@14 B@16 C@14", ""}},
        {"size 15 refused", u"<FONT_SIZE=15>B", {"B@14", ""}},
        {"size twice", u"<FONT_SIZE=16>A<FONT_SIZE=18>B", {"A@16 B@16", ""}},
        {"end with nothing set", u"A</FONT>B", {"A@14 B@14", ""}},
        {"colour", u"<FONT_COLOR=r255g0b16>A</FONT>B", {"A@14#ff0010 B@14", ""}},
        {"colour above 255", u"<FONT_COLOR=R256G0B0>A", {"A@14", ""}},
        {"line breaks", u"one<BR>two", {"one@14", "two@14", ""}},
        {"break at the end", u"one<br>", {"one@14", ""}},
        {"two breaks at the end", u"one<BR><BR>", {"one@14", "", ""}},
        {"empty page", u"", {""}},
        {"open tag runs to the line end", u"A<FONT_SIZE=16 B<BR>C", {"A@14", "C@16", ""}},  // "16 B" reads as 16
        {"unknown command", u"A<B_C=1>D", {"A@14 D@14", ""}},
        {"img with src only", u"<IMG_SRC=UI.PIC>", {"_0", ""}},
        {"img", u"A<IMG_SRC=UI.PIC_WIDTH=40_HEIGHT=20_LEFTSPACE=4>B", {"A@14 _4 [UI.PIC 40x20] B@14", ""}},
        {"img on a full line starts a new line",
         u"AAAAAAAAAAAAAAAA<IMG_SRC=UI.PIC_WIDTH=40_HEIGHT=20_LEFTSPACE=4>",
         {"AAAAAAAAAAAAAAAA@14", "_4 [UI.PIC 40x20]", ""}},
        {"img end tag", u"</IMG>A", {"A@14", ""}},
        {"wrap by characters", u"ABCDEFGHIJKLMNOPQRSTUVWXY", {"ABCDEFGHIJKLMNOPQRST@14", "UVWXY@14", ""}},
        {"wrap after a label", u"ABCDE<FONT_SIZE=20>FGHIJKLMNOPQRSTUVWXY",
         {"ABCDE@14 FGHIJKLMNO@20", "PQRSTUVWXY@20", ""}},
    };
    // A font left open must not reach the next script: "size twice" ends at size 16, yet the case
    // after it expects 14 again.
    for (const Case& c : cases) EXPECT_EQ(Page(viewer, c.script), c.lines) << c.name;
}

TEST_F(OrvanTextImageViewerTest, WordBreakingAndACharacterWiderThanALine) {
    KOrvanTextImageViewer* viewer = Viewer(216);
    ASSERT_NE(viewer, nullptr);
    // With word breaking on, "one two three four " takes 19 of the 20 characters, so "five" moves
    // down whole and the space before it stays on the first line.
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 1);
    EXPECT_EQ(Page(viewer, u"one two three four five six"),
              (std::vector<std::string>{"one two three four @14", "five six@14", ""}));
    // A viewer narrower than one character still places one a line; every
    // cut piece ends its line, the last one too.
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 0);
    KOrvanTextImageViewer* narrow = Viewer(20, 0x0202);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(Page(narrow, u"ABC"), (std::vector<std::string>{"A@14", "B@14", "C@14", "", ""}));
    // Word breaking changes nothing here: a word wider than the line is still cut between
    // characters.
    Switches().Set(FO_ENABLEENGLISHBREAKLINE, 1);
    EXPECT_EQ(Page(narrow, u"ABC"), (std::vector<std::string>{"A@14", "B@14", "C@14", "", ""}));
}

TEST_F(OrvanTextImageViewerTest, RefusalsAreShownOnlyWithDebugOutput) {
    KOrvanTextImageViewer* viewer = Viewer(216);
    ASSERT_NE(viewer, nullptr);
    struct Case {
        std::u16string tag;
        std::u16string text;
    };
    // The nine letters after FONT_SIZE=12 make 11 pieces, one over the limit of 10. The range in
    // the WIDTH and LEFTSPACE messages comes from the viewer's width of 216, not the 200 pixels of
    // text room, and both ends are refused: 216 as a width, 0 as a left space.
    const std::vector<Case> cases = {
        {u"", u"DEBUG:KOrvanTextImageViewer::Cmd \"_\"Text separate count <1 或 >10 \n"},
        {u"FONT_SIZE=12_a_b_c_d_e_f_g_h_i", u"DEBUG:KOrvanTextImageViewer::Cmd \"_\"Text separate count <1 或 >10 \n"},
        {u"/FONT_SIZE=12", u"DEBUG:KOrvanTextImageViewer::Cmd EndCmd(\"/\") Text separate count must be 1  \n"},
        {u"FONT", u"DEBUG:KOrvanTextImageViewer::Cmd StartCmd(\"/\") Text separate count must > 1  \n"},
        {u"BOLD_X=1", u"DEBUG:KOrvanTextImageViewer::Cmd Undefined Cmd, Please use FONT or IMG\n"},
        {u"FONT_SIZE", u"DEBUG:KOrvanTextImageViewer::Argu \"=\" Text separate count must be 2\n"},
        {u"/FONT", u"DEBUG:KOrvanTextImageViewer::Argu \"FONT\" attr no setup\n"},
        {u"FONT_SIZE=13", u"DEBUG:KOrvanTextImageViewer::Argu \"FONT\" SIZE must be 12, 14, 16, 18, 20\n"},
        {u"FONT_COLOR=R1B2", u"DEBUG:KOrvanTextImageViewer::Argu \"FONT\" COLOR RGB no setup\n"},
        {u"FONT_COLOR=R1G-1B2", u"DEBUG:KOrvanTextImageViewer::Argu \"FONT\" COLOR G is not between 1～255\n"},
        {u"FONT_WEIGHT=1", u"DEBUG:KOrvanTextImageViewer::Argu \"FONT\" Undefined Argu, Please use SIZE, COLOR\n"},
        {u"/IMG", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" no EndCmd\n"},
        {u"IMG_SRC=A.B_SRC=C.D", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" SRC repeat\n"},
        {u"IMG_WIDTH=216", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" WIDTH out of range 0-216"},
        {u"IMG_HEIGHT=0", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" HEIGHT can't be 0\n"},
        {u"IMG_LEFTSPACE=1_LEFTSPACE=2", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" LEFTSPACE repeat\n"},
        {u"IMG_LEFTSPACE=0", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" LEFTSPACE out of range 0-216"},
        {u"IMG_ALT=1", u"DEBUG:KOrvanTextImageViewer::Argu \"IMG\" Undefined Argu, Please use SRC, WIDTH, HEIGHT, LEFTSPACE\n"},
        {u"IMG_SRC=A.B", u"DEBUG:KOrvanTextImageViewer::AddImage size\n"},
        {u"IMG_SRC=_WIDTH=4", u"DEBUG:KOrvanTextImageViewer::AddImage name empty\n"},
        {u"IMG_WIDTH=4", u"DEBUG:KOrvanTextImageViewer::AddImage name\n"},
    };
    Singletons().Fresh<CStringInfoManager>();  // no chat window: shown lines go to the log
    for (const Case& c : cases) {
        std::u16string line = u"ShowGameMessage " + c.text;
        // Not every message ends in a line break, so one is removed only where present, before
        // searching the log.
        if (!line.empty() && line.back() == u'\n') line.pop_back();
        for (bool debug : {false, true}) {
            DebugLevel().Show(debug);
            viewer->ClearSubWindow();
            // Each tag runs twice, and label and image settings outlive a parse. Without these
            // resets the second run of IMG_SRC=A.B would meet the SRC of the first and be refused
            // as a repeat.
            viewer->m_Label.Init();
            viewer->m_Image.Reset();
            KLogCapture log;
            // A refused tag returns -1. The AddImage messages come later, once the arguments have
            // been accepted, so those tags still return 0 although no picture is added.
            EXPECT_EQ(viewer->ParseScriptCmd(KBasicString(c.tag)), c.text.find(u"AddImage") == std::u16string::npos ? -1 : 0)
                << Platform::Utf16ToUtf8(c.tag);
            if (debug)
                EXPECT_TRUE(log.Contains(line)) << Platform::Utf16ToUtf8(c.tag) << "\n" << log.Dump();
            else
                EXPECT_FALSE(log.Contains(u"ShowGameMessage")) << Platform::Utf16ToUtf8(c.tag);  // level 14: silent
        }
    }
}

TEST_F(OrvanTextImageViewerTest, HelpDialogsShowRegionalPicturesAndNoneInRegionThree) {
    KOrvanTextImageViewer* viewer = Viewer(216, 0x807);
    ASSERT_NE(viewer, nullptr);
    Region().Set(3);
    // Width and height are given, so the missing picture is due to the region and not to a missing
    // size. The empty left space remains as "_0".
    EXPECT_EQ(Page(viewer, u"<IMG_SRC=UI.PIC_WIDTH=40_HEIGHT=20>"), (std::vector<std::string>{"_0", ""}));
    // Region 2 looks for "UIJP.PIC": without it the name stays as written.
    Region().Set(2);
    EXPECT_EQ(Page(viewer, u"<IMG_SRC=UI.PIC_WIDTH=40_HEIGHT=20>"), (std::vector<std::string>{"_0 [UI.PIC 40x20]", ""}));
    // Any other holder shows the name as written, in every region.
    KOrvanTextImageViewer* other = Viewer(216, 0x0201);
    ASSERT_NE(other, nullptr);
    Region().Set(3);
    EXPECT_EQ(Page(other, u"<IMG_SRC=UI.PIC_WIDTH=40_HEIGHT=20>"), (std::vector<std::string>{"_0 [UI.PIC 40x20]", ""}));
}

TEST_F(OrvanTextImageViewerTest, TheDescriptionDialogShowsRegionalPicturesOnlyOutsideRegionsZeroToTwoAndFour) {
    KOrvanTextImageViewer* viewer = Viewer(216, 0x820);
    ASSERT_NE(viewer, nullptr);
    struct Case {
        int32_t region;
        std::vector<std::string> lines;
    } const cases[] = {
        {0, {"_0 [UI.PIC 40x20]", ""}},
        {2, {"_0 [UI.PIC 40x20]", ""}},
        {3, {"_0", ""}},  // regional, and region 3 has no regional pictures
        {4, {"_0 [UI.PIC 40x20]", ""}},
        {5, {"_0 [UI.PIC 40x20]", ""}},  // regional: "UIQAV.PIC" is not there, so as written
        {6, {"_0", ""}},
    };
    // One viewer serves all regions, so the region has to be looked up again for each page and not
    // kept from the viewer's creation.
    for (const Case& c : cases) {
        Region().Set(c.region);
        EXPECT_EQ(Page(viewer, u"<IMG_SRC=UI.PIC_WIDTH=40_HEIGHT=20>"), c.lines) << "region " << c.region;
    }
}

}  // namespace
