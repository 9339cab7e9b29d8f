// Check boxes, radio buttons, radio-button boxes and option boxes: what a
// click changes and sends, how the boxes read their layout and choose, the
// frame with its title gap, and bad layouts (IDs absent or unlike positions).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KCheckBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KOptionBox.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KSpellTileFun.h"

namespace {

using ChoiceCommands = std::vector<std::pair<uint32_t, intptr_t>>;

// Members are destroyed in reverse order, so the windows in m_ui go first, while the renderer and
// the region setting still exist.
class ChoiceBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        // Ten units per character keep text widths easy to follow: "Mode" is 40 wide.
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 200, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }

    // A window of the class in the dialog, read from the element and initialised.
    template <class T>
    T* Make(const char16_t* className, const std::string& xml) {
        // The 8 x 8 size at (0, 0) is only a start, replaced by whatever the element gives. An
        // element without X and Y leaves the window in the dialog's corner. T has to match
        // className, as the cast is not checked.
        auto* window = static_cast<T*>(m_pDialog->AddClientWindow(className, 0, 0, 8, 8, 0, 0));
        if (!window) return nullptr;
        TiXmlDocument document;
        if (!LayoutParseText(document, xml.c_str(), u"choices")) return nullptr;
        // The properties are read first and InitWindow comes after, so the window starts up with
        // its layout values in place.
        window->XMLSetProperties(document.RootElement());
        window->InitWindow();
        return window;
    }
    // A left click in the middle of a button whose parent sits at origin.
    static void Click(KButtonBase* button, const KPoint& origin) {
        // origin must be the screen position of the button's direct parent. A 20 x 20 button at
        // (10, 10) in the dialog is hit at 100 + 10 + 10 = 120 on both axes; a button inside a box
        // needs the box's corner instead.
        const KPoint inside{origin.x + button->m_nX + button->m_nWidth / 2,
                            origin.y + button->m_nY + button->m_nHeight / 2};
        button->OnLButtonDown(origin, inside);
        button->OnLButtonUp(origin, inside);
    }
    ChoiceCommands TakeCommands() {
        ChoiceCommands out;
        // The swap empties the dialog's record, so each call returns only what was sent since the
        // one before.
        out.swap(m_pDialog->m_vecCommand);
        return out;
    }

    const KPoint m_Origin{100, 100};
    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

// The "KButton" stands between the radio buttons on purpose: an index counted over the elements
// would differ from one counted over the radio buttons.
const char* const kThreeRadios =
    "<Box Width=\"200\" Height=\"100\" X=\"10\" Y=\"10\">"
    "<Child Kind=\"KRadioButton\" ID=\"0\" X=\"0\" Y=\"0\" Width=\"20\" Height=\"20\"/>"
    "<Child Kind=\"KButton\" X=\"0\" Y=\"30\" Width=\"20\" Height=\"20\"/>"
    "<Child Kind=\"KRadioButton\" ID=\"1\" X=\"30\" Y=\"0\" Width=\"20\" Height=\"20\"/>"
    "<Child Kind=\"KRadioButton\" ID=\"2\" X=\"60\" Y=\"0\" Width=\"20\" Height=\"20\"/>"
    "</Box>";

}  // namespace

// The notify kind selects the change command: kinds 1 to 4 give 7, 52, 53 and 54, while 0 and 5
// give none. The plain click command follows in each case, so the order of the two is checked as
// well.
TEST_F(ChoiceBoxTest, ACheckBoxTogglesAndSendsItsChangeCommandByNotifyKindThenTheClick) {
    struct Case {
        int32_t notifyKind;
        uint32_t change;  // 0: none
    } const cases[] = {{1, 7}, {2, 52}, {3, 53}, {4, 54}, {0, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notifyKind);
        auto* box = Make<KCheckBox>(u"KCheckBox", "<C ID=\"3\" X=\"10\" Y=\"10\" Width=\"20\" Height=\"20\"/>");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetWindowKind(), eWindowKind_TextButton);
        box->m_nNotifyKind = c.notifyKind;
        // Drops what was sent while the box was made, and also what the previous row's second
        // click may have left.
        TakeCommands();
        Click(box, m_Origin);
        EXPECT_EQ(box->GetCheck(), 1);
        EXPECT_EQ(box->m_nButtonState, eButtonState_Pressed);
        ChoiceCommands expected;
        // The param holds the box's ID in the high 16 bits and the new check in the low 16: ID 3
        // switched on is 0x30001, switched off 0x30000.
        if (c.change) expected.emplace_back(c.change, 0x30001);
        expected.emplace_back(1u, 0);
        EXPECT_EQ(TakeCommands(), expected);
        Click(box, m_Origin);  // off again
        EXPECT_EQ(box->GetCheck(), 0);
        EXPECT_EQ(box->m_nButtonState, eButtonState_Normal);
        if (c.change) {
            // Only the first command is compared, since the click command comes behind it.
            EXPECT_EQ(TakeCommands().front(), (std::pair<uint32_t, intptr_t>(c.change, 0x30000)));
        }
        m_pDialog->DelClientWindow(box);
    }
}

TEST_F(ChoiceBoxTest, DisabledAndLockedCheckBoxesIgnoreClicksAndDirtyNoticesStayWithTheBox) {
    auto* box = Make<KCheckBox>(u"KCheckBox", "<C ID=\"3\" Checked=\"1\" Width=\"20\" Height=\"20\"/>");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCheck(), 1);
    // Locking changes the state but not the check, so a locked box can still be a ticked one.
    box->SetCheckLock();
    EXPECT_EQ(box->m_nButtonState, eButtonState_Locked);
    TakeCommands();
    Click(box, m_Origin);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_TRUE(TakeCommands().empty());
    // The result tells whether the change was taken: 1 here, 0 for the disabled box below.
    EXPECT_EQ(box->SetCheck(0), 1);  // SetCheck unlocks
    EXPECT_EQ(box->m_nButtonState, eButtonState_Normal);

    box->SetButtonDefaultState(eButtonState_Disabled);
    EXPECT_EQ(box->SetCheck(1), 0);  // shown disabled: ignored
    EXPECT_EQ(box->GetCheck(), 0);
    Click(box, m_Origin);
    EXPECT_TRUE(TakeCommands().empty());

    // The counter is compared before and after instead of with a fixed number, because earlier
    // steps may have raised it.
    const int32_t dirty = m_pDialog->m_nDirty;
    box->SetButtonDefaultState(eButtonState_Normal);
    box->SetCheck(1);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty);

    // "ButtonState" in the element overrides "Checked".
    auto* overridden = Make<KCheckBox>(u"KCheckBox", "<C Checked=\"1\" ButtonState=\"0\"/>");
    ASSERT_NE(overridden, nullptr);
    // The check and the button state are separate values: the box counts as ticked while it shows
    // the normal look.
    EXPECT_EQ(overridden->GetCheck(), 1);
    EXPECT_EQ(overridden->m_nButtonState, eButtonState_Normal);
}

TEST_F(ChoiceBoxTest, ChoiceButtonsDrawTheirLastingStateAndCaptionOverTheCacheOnly) {
    auto* box = Make<KCheckBox>(u"KCheckBox",
                                "<C X=\"10\" Y=\"10\" Width=\"20\" Height=\"20\" Text=\"Tick\">"
                                "<PressedPic CutPicSet=\"UI.ON\"/></C>");
    ASSERT_NE(box, nullptr);
    // Without TextX a check box's caption starts at the box's own left edge.
    EXPECT_EQ(box->m_Caption.m_nX, 0);
    auto* placed = Make<KCheckBox>(u"KCheckBox", "<C Width=\"20\" Height=\"20\" Text=\"Tick\" TextX=\"20\"/>");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_Caption.m_nX, 20);

    m_Renderer.ClearCalls();
    // The second argument chooses the pass: 1 fills the dialog's cache, 0 draws to the screen.
    // Choice buttons skip the first and draw themselves in the second.
    box->RenderWindow(m_Origin, 1);  // into the cache: nothing
    EXPECT_EQ(m_Renderer.m_vecCalls.size(), 0u);
    box->RenderWindow(m_Origin, 0);
    ASSERT_EQ(m_Renderer.Count("DrawText"), 1u);
    // The caption lands at 100 for the dialog plus 10 for the box plus a caption offset of 0.
    EXPECT_EQ(m_Renderer.Calls("DrawText")[0].args[0], 110);
    EXPECT_EQ(m_Renderer.Calls("DrawText")[0].args[1], 110);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);  // no picture named for state 0

    // Ticking makes the lasting state the pressed one, which is the state that has a picture in
    // this layout.
    box->SetCheck(1);
    box->m_bHovered = 1;
    box->OnIntoWindow();  // no hover picture: the lasting state draws
    m_Renderer.ClearCalls();
    box->RenderWindow(m_Origin, 0);
    ASSERT_EQ(m_Renderer.Count("DrawTileName"), 9u);  // the nine pieces of the pressed picture
    for (const auto& call : m_Renderer.Calls("DrawTileName")) EXPECT_EQ(call.text, u"UI.ON");
}

TEST_F(ChoiceBoxTest, ARadioBoxReadsItsRadioButtonsStartsOnTheFirstAndAClickChoosesAndTellsTheParent) {
    KLogCapture log;
    auto* box = Make<KRadioButtonBox>(u"KRadioButtonBox", kThreeRadios);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetItemCount(), 3);
    // The box makes windows only for radio buttons; the other child is logged and skipped, so
    // items and children match one to one.
    EXPECT_EQ(box->m_vecChild.Count(), 3);  // the "KButton" child is not made
    EXPECT_EQ(log.Count(u"is not a radio button"), 1u) << log.Dump();
    EXPECT_EQ(box->GetSelectIndex(), 0);
    EXPECT_EQ(box->GetItem(0)->GetCheck(), 1);

    TakeCommands();
    // Items are placed relative to the box, so the click needs the box's corner, (110, 110). Item
    // 2 is then hit at 110 + 60 + 10 = 180 across and 110 + 0 + 10 = 120 down.
    const KPoint boxOrigin{m_Origin.x + box->m_nX, m_Origin.y + box->m_nY};
    Click(box->GetItem(2), boxOrigin);
    // Choosing an item switches the former one off and sends command 56 to the dialog. The param's
    // low 16 bits hold the chosen index, 2; the high 16 are 0xFFFF for this box, whose element has
    // no ID.
    EXPECT_EQ(box->GetSelectIndex(), 2);
    EXPECT_EQ(box->GetItem(0)->GetCheck(), 0);
    EXPECT_EQ(box->GetItem(2)->GetCheck(), 1);
    // Only the box's choice reaches the parent, not the items' commands.
    EXPECT_EQ(TakeCommands(), (ChoiceCommands{{56u, intptr_t(0xFFFF0002u)}}));

    // A radio button placed outside the box is moved to its corner.
    auto* moved = Make<KRadioButtonBox>(
        u"KRadioButtonBox",
        "<Box Width=\"200\" Height=\"100\"><Child Kind=\"KRadioButton\" X=\"300\" Y=\"5\" Width=\"20\" "
        "Height=\"20\"/></Box>");
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->GetItemCount(), 1);
    // X = 300 lies beyond the box's width of 200. Both coordinates go to 0, even though Y = 5
    // would have fitted.
    EXPECT_EQ(moved->GetItem(0)->m_nX, 0);
    EXPECT_EQ(moved->GetItem(0)->m_nY, 0);
    // An empty box has no choice.
    auto* empty = Make<KRadioButtonBox>(u"KRadioButtonBox", "<Box Width=\"200\" Height=\"100\"/>");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSelectIndex(), -1);
}

// Clicked items are matched by ID, but the box stores and reports their position. The rows cover
// missing IDs, IDs far from the positions, and IDs that are a permutation of them. In the last,
// item 0 carries ID 2, so taking the ID for an index would choose the wrong item.
TEST_F(ChoiceBoxTest, RadioIDsAbsentOrUnlikePositionsStillChooseTheClickedItemAndUnknownIDsAreLogged) {
    struct Case {
        const char* ids[3];
        int32_t clicked;
    } const cases[] = {
        {{"", "", ""}, 2},
        {{" ID=\"10\"", " ID=\"20\"", " ID=\"30\""}, 1},
        {{" ID=\"2\"", " ID=\"0\"", " ID=\"1\""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids[0]);
        std::string xml = "<Box Width=\"200\" Height=\"100\">";
        // The items stand at 0, 30 and 60 with a width of 20, so a click in the middle of one
        // cannot touch its neighbour.
        for (int i = 0; i < 3; ++i)
            xml += "<Child Kind=\"KRadioButton\"" + std::string(c.ids[i]) + " X=\"" + std::to_string(30 * i) +
                   "\" Width=\"20\" Height=\"20\"/>";
        xml += "</Box>";
        auto* box = Make<KRadioButtonBox>(u"KRadioButtonBox", xml);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->GetItemCount(), 3);
        TakeCommands();
        // This box has no X or Y and sits in the dialog's corner, so m_Origin serves as its origin
        // too.
        Click(box->GetItem(c.clicked), m_Origin);
        EXPECT_EQ(box->GetSelectIndex(), c.clicked);
        EXPECT_EQ(box->GetItem(c.clicked)->GetCheck(), 1);
        // The index is added as an unsigned number, so only the low half changes: clicking item 1
        // gives 0xFFFF0001.
        EXPECT_EQ(TakeCommands(), (ChoiceCommands{{56u, intptr_t(0xFFFF0000u + uint32_t(c.clicked))}}));
    }
    // An ID no item carries: a log line, no choice, nothing sent.
    auto* box = Make<KRadioButtonBox>(u"KRadioButtonBox", kThreeRadios);
    ASSERT_NE(box, nullptr);
    KLogCapture log;
    // The param is built like an item's own notice: 0x63 = 99 in the high half is the ID, and 1 in
    // the low half is the check. The command counts as handled even though the choice stays at 0.
    EXPECT_EQ(box->OnCommand(55, intptr_t(0x00630001)), 1);
    EXPECT_EQ(box->GetSelectIndex(), 0);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(log.Count(u"no radio button carries ID 99"), 1u) << log.Dump();
    EXPECT_EQ(box->OnCommand(1, 0), 0);  // other commands stop at the box
    // From code: a bad index is a fatal error; SetNowSelectIndex ignores it.
    EXPECT_THROW(box->SetSelectIndex(3), const char16_t*);
    EXPECT_TRUE(log.Contains(u"KRadioButtonBox::SetSelectIndex() nIndex out of range!! nIndex = 3"));
    box->SetNowSelectIndex(-1);
    box->SetNowSelectIndex(2);
    EXPECT_EQ(box->GetSelectIndex(), 2);
}

TEST_F(ChoiceBoxTest, TheFrameLeavesTheTitleGapIsClosedWithoutATitleAndIsNeverDrawnIntoTheCache) {
    // Half of this height, 7, is what places the frame's top line at the middle of the title.
    m_Renderer.m_fFontHeight = 14.0f;
    auto* titled = Make<KRadioButtonBox>(
        u"KRadioButtonBox",
        "<Box Width=\"200\" Height=\"100\" X=\"10\" Y=\"20\" Title=\"Mode\" TitleX=\"80\" TitleY=\"2\" "
        "IsShowOutLine=\"1\" OutLineColorR=\"255\"/>");
    ASSERT_NE(titled, nullptr);
    ASSERT_EQ(titled->GetStaticTextCount(), 1);
    EXPECT_EQ(titled->GetStaticTextPos(0).x, 80);
    titled->RenderWindow(m_Origin, 1);
    EXPECT_EQ(m_Renderer.Count("Draw2DLine"), 0u);
    titled->RenderWindow(m_Origin, 0);
    ASSERT_EQ(m_Renderer.Count("Draw2DLine"), 1u);
    // KColor takes alpha first. The layout gives only red, so green and blue are 0 and the line is
    // opaque.
    EXPECT_EQ(m_Renderer.Calls("Draw2DLine")[0].args[0], double(KColor{255, 255, 0, 0}.ToARGB()));
    EXPECT_EQ(m_Renderer.Calls("Draw2DLine")[0].args[1], 3.0);
    // The box's corner is 100 + 10 across and 100 + 20 down. The top line runs at 120 + 2 for
    // TitleY + 7 for half the font, which is 129.
    const float x = 110.0f, y = 120.0f, lineY = y + 2.0f + 7.0f;
    // The path starts at the title's left edge, x + 80, and goes left, down, right and up, then
    // back left to the title's right edge. That edge is 80 + 4 * 10 = 120 from the corner, so the
    // line stays open over the text.
    const std::vector<std::pair<float, float>> gap = {{x + 80, lineY}, {x, lineY},       {x, y + 100},
                                                      {x + 200, y + 100}, {x + 200, lineY}, {x + 120, lineY}};
    // An ASSERT, because the loop below indexes the recorded points by the expected count.
    ASSERT_EQ(m_Renderer.m_vec2DLinePoints.size(), gap.size());
    for (size_t i = 0; i < gap.size(); ++i) {
        EXPECT_FLOAT_EQ(m_Renderer.m_vec2DLinePoints[i].x, gap[i].first) << i;
        EXPECT_FLOAT_EQ(m_Renderer.m_vec2DLinePoints[i].y, gap[i].second) << i;
    }

    auto* plain = Make<KRadioButtonBox>(u"KRadioButtonBox",
                                        "<Box Width=\"50\" Height=\"40\" IsShowOutLine=\"1\"/>");
    ASSERT_NE(plain, nullptr);
    m_Renderer.ClearCalls();
    // The points are kept apart from the calls and are emptied on their own, so the count below
    // belongs to this box alone.
    m_Renderer.m_vec2DLinePoints.clear();
    plain->RenderWindow(m_Origin, 0);
    // Four corners plus a return to the first: without a title the outline is closed.
    ASSERT_EQ(m_Renderer.m_vec2DLinePoints.size(), 5u);
    EXPECT_FLOAT_EQ(m_Renderer.m_vec2DLinePoints[4].x, m_Renderer.m_vec2DLinePoints[0].x);
    // The third point is the corner opposite the first: 100 + 50.
    EXPECT_FLOAT_EQ(m_Renderer.m_vec2DLinePoints[2].x, 150.0f);
    // With no colour in the layout the line is opaque black.
    EXPECT_EQ(m_Renderer.Calls("Draw2DLine")[0].args[0], double(KColor{255, 0, 0, 0}.ToARGB()));

    auto* none = Make<KRadioButtonBox>(u"KRadioButtonBox", "<Box Width=\"50\" Height=\"40\" IsShowOutLine=\"0\"/>");
    ASSERT_NE(none, nullptr);
    m_Renderer.ClearCalls();
    none->RenderWindow(m_Origin, 0);
    EXPECT_EQ(m_Renderer.Count("Draw2DLine"), 0u);
}

TEST_F(ChoiceBoxTest, RadioCaptionsStandRightOfTheirPictureKeepTextXAndAreCutByTextWidthInEnglishRegions) {
    auto* byPicture = Make<KRadioButton>(
        u"KRadioButton", "<R Width=\"16\" Height=\"16\" Text=\"One\" CutPicSet=\"UI.RB\" CutPicWidth=\"12.7\"/>");
    ASSERT_NE(byPicture, nullptr);
    EXPECT_EQ(byPicture->m_Caption.m_nX, 17);
    // An explicit TextX is used as it stands, whatever the picture's width.
    auto* byTextX = Make<KRadioButton>(u"KRadioButton", "<R Width=\"16\" Height=\"16\" Text=\"One\" TextX=\"40\"/>");
    ASSERT_NE(byTextX, nullptr);
    EXPECT_EQ(byTextX->m_Caption.m_nX, 40);

    // At 10 per character the text is 100 wide against a TextWidth of 60. Region 3 shortens it to
    // "AB...", which is 50 wide; region 0 keeps it whole. The last field is the result expected
    // from QueryTipData.
    struct Case {
        int32_t region;
        const char16_t* shown;
        int32_t tip;
    } const cases[] = {{3, u"AB...", 0}, {0, u"ABCDEFGHIJ", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // Set before the button is made, because the caption is checked right after reading,
        // without a frame being drawn.
        m_Region.Set(c.region);
        auto* radio = Make<KRadioButton>(u"KRadioButton",
                                         "<R Width=\"16\" Height=\"16\" TextWidth=\"60\" TextX=\"20\" "
                                         "Text=\"ABCDEFGHIJ\"/>");
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->m_Caption.m_strText == c.shown);
        EXPECT_EQ(radio->m_Caption.m_nX, 20);
        KFormattedTextData* tip = nullptr;
        EXPECT_EQ(radio->QueryTipData(radio, &tip, nullptr, nullptr, -1), c.tip);
    }
}

TEST_F(ChoiceBoxTest, AnOptionBoxTakesItsCheckBoxesKeepsOneOnAndTellsTheParent) {
    auto* options = Make<KOptionBox>(
        u"KOptionBox",
        "<O Width=\"200\" Height=\"60\">"
        "<Child Kind=\"KCheckBox\" X=\"0\" Width=\"20\" Height=\"20\"/>"
        "<Child Kind=\"KTestWindow\" X=\"0\" Y=\"30\" Width=\"20\" Height=\"20\"/>"
        "<Child Kind=\"KCheckBox\" X=\"30\" Width=\"20\" Height=\"20\"/>"
        "<Child Kind=\"KCheckBox\" ID=\"9\" X=\"60\" Width=\"20\" Height=\"20\"/>"
        "</O>");
    ASSERT_NE(options, nullptr);
    // The "KTestWindow" child is made but does not count as an item. The children are therefore
    // check box, test window, check box, check box, and item 1 is child 2.
    ASSERT_EQ(options->GetItemCount(), 3);
    // Unlike a radio-button box, an option box starts without a choice.
    EXPECT_EQ(options->GetSelectIndex(), -1);
    TakeCommands();
    auto* second = static_cast<KCheckBox*>(options->m_vecChild[2]);
    Click(second, m_Origin);
    EXPECT_EQ(options->GetSelectIndex(), 1);
    // Command 8 carries the item's index in the low half, and the check boxes' own commands do not
    // get through to the dialog.
    EXPECT_EQ(TakeCommands(), (ChoiceCommands{{8u, intptr_t(0xFFFF0001u)}}));
    auto* third = static_cast<KCheckBox*>(options->m_vecChild[3]);  // ID 9: found by its ID
    Click(third, m_Origin);
    EXPECT_EQ(options->GetSelectIndex(), 2);
    EXPECT_EQ(second->GetCheck(), 0);
    EXPECT_EQ(third->GetCheck(), 1);
    // The click switches the check box off by itself, so the option box has to switch it back on
    // to keep one chosen.
    Click(third, m_Origin);  // a click on the chosen one keeps it on
    EXPECT_EQ(third->GetCheck(), 1);
    // Both clicks on the third box told the dialog, including the one that changed nothing.
    EXPECT_EQ(TakeCommands().size(), 2u);

    KLogCapture log;
    // Command 7 is the change command that a check box of notify kind 1 sends. Its param names ID
    // 0x28 = 40, which no item has, so it is logged, counted as handled and not passed on.
    EXPECT_EQ(options->OnCommand(7, intptr_t(0x00280001)), 1);
    EXPECT_EQ(log.Count(u"no check box carries ID 40"), 1u) << log.Dump();
    EXPECT_TRUE(TakeCommands().empty());
    // With three items, 3 is one past the last index. The error is thrown as a const char16_t* and
    // also logged.
    EXPECT_THROW(options->SetSelectIndex(3), const char16_t*);
    EXPECT_TRUE(log.Contains(u"KOptionBox::SetSelectIndex() nIndex out of range!! nIndex = 3"));
}
