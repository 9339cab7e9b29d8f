// The combo box: its list's scroll set-up, where the list opens, choosing by
// mouse (the command and its words), the wheel, Escape, the lock, English
// shortening with its tip, clearing, and bad layouts (a shown count of 0 or
// less, missing children and pictures).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"

namespace {

using ComboCommands = std::vector<std::pair<uint32_t, intptr_t>>;

// The box's children as a layout gives them: field, button, list bar.
const char* const kComboChildren =
    "<Child Kind=\"KEdit\" Width=\"104\" Height=\"16\"/>"
    "<Child Kind=\"KButton\" X=\"104\" Width=\"16\" Height=\"16\"/>"
    "<Child Kind=\"KScrollBar\" X=\"104\" Y=\"15\" Width=\"16\" Height=\"162\"/>";

// The entries are numbered from 0, so the number in a text is also its index: "Entry 7" is the
// entry that selection 7 must show. A count of 0 gives an empty string.
std::string ComboItems(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) items += "<ComboItem Text=\"Entry " + std::to_string(i) + "\"/>";
    return items;
}

// Each test gets a fresh region, recording renderer, window scope and dialog, and builds its own
// boxes with Combo(). Input goes through the window manager, so capture, focus and hit testing
// take part. Results are read from the box's fields, the dialog's recorded commands and the
// renderer's recorded calls.
class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        // A fixed character width makes text widths a matter of counting: the 24 characters of "A
        // rather long entry name" are 240 pixels. The shortening and AutoWidth tests depend on
        // this value.
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{2, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 200, 2, 0, {0}, "D");
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_pDialog
        // without checking it again.
        ASSERT_NE(m_pDialog, nullptr);
    }

    // A box at (10, 10) in the dialog (screen 110, 110), 120 x 16.
    KComboBox* Combo(const std::string& inner, const std::string& attributes = "", const char* children = kComboChildren) {
        // The 8 x 8 size is a placeholder that the layout below replaces with 120 x 16.
        auto* box = static_cast<KComboBox*>(m_pDialog->AddClientWindow(u"KComboBox", 0, 0, 8, 8, 0, 0));
        if (!box) return nullptr;
        // The children are written before the entries. Attributes from the caller join the fixed
        // ones in the same tag, so they should not name Width, Height, X or Y again.
        const std::string xml = "<C Width=\"120\" Height=\"16\" X=\"10\" Y=\"10\" " + attributes + ">" + children +
                                inner + "</C>";
        // The document is local and ends with this call, so the box has to have taken what it
        // needs from the elements by the time it is returned.
        TiXmlDocument document;
        if (!LayoutParseText(document, xml.c_str(), u"combo")) return nullptr;
        box->XMLSetProperties(document.RootElement());
        box->InitWindow();
        return box;
    }
    // Hands over the selection commands in the order sent and empties the dialog's whole list,
    // other commands included. A second call therefore reports just what came after the first,
    // which lets a test check one step at a time.
    ComboCommands TakeCommands() {
        ComboCommands out;
        for (const auto& c : m_pDialog->m_vecCommand)
            if (c.first == KComboBox::kSelChangeCommand) out.push_back(c);
        m_pDialog->m_vecCommand.clear();
        return out;
    }
    void Move(int32_t x, int32_t y) {
        // The scope's cursor and the point given to the manager are set alike, so code that asks
        // for the cursor and code that uses the message agree.
        m_ui.Cursor(x, y);
        m_ui.Manager()->OnMouseMove(KPoint{x, y}, 0, 0);
    }
    void Click(int32_t x, int32_t y) {
        // The move comes first so that the hover state belongs to the point being pressed, as it
        // would with a real mouse.
        Move(x, y);
        m_ui.Manager()->OnLButtonDown(KPoint{x, y});
        m_ui.Manager()->OnLButtonUp(KPoint{x, y});
    }
    // The texts drawn by a live frame of the box, in order.
    std::vector<std::u16string> DrawnTexts(KComboBox* box) {
        // Without this the texts of earlier frames would be returned too. The (100, 100) below is
        // the dialog's corner, to which the box adds its own (10, 10).
        m_Renderer.ClearCalls();
        box->RenderWindow(KPoint{100, 100}, 0);
        std::vector<std::u16string> texts;
        for (const auto& call : m_Renderer.Calls("DrawText")) texts.push_back(call.text);
        return texts;
    }

    // Members are destroyed in reverse order, so the window scope goes first, while the renderer
    // and the region setting still exist. Keep m_ui after both.
    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(ComboBoxTest, ListScrollRangeAndPageFollowTheEntriesAndTheShownCount) {
    KComboBox* box = Combo(ComboItems(25), "MaxShowList=\"10\"");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_pScrollBar, nullptr);
    EXPECT_EQ(box->GetCount(), 25);
    // The range is the number of entries that do not fit: 25 - 10 = 15. It is also the highest
    // index that can stand at the top with all ten rows filled.
    EXPECT_EQ(box->m_pScrollBar->m_nRange, 15);
    EXPECT_EQ(box->m_pScrollBar->m_nPage, 2);
    EXPECT_EQ(box->m_nIndicator, 0);  // no "Indicator"
    EXPECT_TRUE(box->m_pScrollBar->IsHidden());

    box->SetPullDown(1);
    EXPECT_FALSE(box->m_pScrollBar->IsHidden());
    EXPECT_EQ(box->m_nListX, 110);
    // The list starts on the box's last pixel row, 110 + 16 - 1 = 125, so the borders overlap by
    // one. m_nListX and m_nListY are screen positions, while the bar's m_nY of 15 is relative to
    // the box.
    EXPECT_EQ(box->m_nListY, 125);
    EXPECT_EQ(box->m_pScrollBar->m_nY, 15);
    EXPECT_EQ(KWindowManager::GetCapture(), box);
    EXPECT_EQ(KWindowManager::GetFocus(), box);
    // The bar's position becomes the index of the first entry shown, so the ten rows drawn next
    // must be entries 5 to 14.
    box->m_pScrollBar->SetPosition(5);
    EXPECT_EQ(box->m_nTopIndex, 5);
    std::vector<std::u16string> texts = DrawnTexts(box);
    // The rows are drawn first, and further texts may follow them. This has to be an ASSERT
    // because the loop indexes the vector.
    ASSERT_GE(texts.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        KBasicString want;
        want.sprintf(u"Entry %d", 5 + i);
        EXPECT_EQ(texts[size_t(i)], std::u16string(want.View()));
    }
    // A position past the entries keeps the last page.
    box->OnScrollBarNotify(40);
    EXPECT_EQ(box->m_nTopIndex, 15);
}

TEST_F(ComboBoxTest, AShortListOpensDownOrUpByTheScreenHeightAndShowsNoBar) {
    // Three rows make a list 3 * 16 + 2 = 50 high. From 702 it opens at 717 and ends at 767, which
    // still fits. From 703 it would end at 718 + 50 = 768, so it opens upward at 703 - 50 + 1 =
    // 654, again sharing one pixel row with the box.
    struct Case {
        int32_t screenY;
        int32_t listY;
    } const cases[] = {{110, 125}, {702, 717}, {703, 654}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenY);
        KComboBox* box =
            Combo(ComboItems(3) + "<ItemListPic CutPicSet=\"NCOMPO.UIBUT\" CutPicWidth=\"24\" CutPicHeight=\"24\"/>");
        ASSERT_NE(box, nullptr);
        // Positions are relative to the dialog, whose top is at 100.
        box->SetRelativePos(10, c.screenY - 100);
        box->SetPullDown(1);
        EXPECT_EQ(box->m_nListY, c.listY);
        EXPECT_TRUE(box->m_pScrollBar->IsHidden());
        // The list background covers 120 x 50 pixels from the list's corner.
        m_Renderer.ClearCalls();
        box->RenderWindow(KPoint{100, 100}, 0);
        // The loop joins the rectangles of all drawn tiles, taking position plus size times scale
        // for the far edges. If no tile is drawn, the start values remain and the checks below
        // fail.
        double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
        for (const auto& call : m_Renderer.Calls("DrawTileName")) {
            top = std::min(top, call.args[3]);
            bottom = std::max(bottom, call.args[3] + call.args[5] * call.args[7]);
            left = std::min(left, call.args[2]);
            right = std::max(right, call.args[2] + call.args[4] * call.args[6]);
        }
        EXPECT_NEAR(top, c.listY, 0.01);
        EXPECT_NEAR(bottom, c.listY + 50, 0.01);
        EXPECT_NEAR(left, 110, 0.01);
        EXPECT_NEAR(right, 230, 0.01);
        box->SetPullDown(0);
        EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
        // Each pass puts its box in the same place, so the old one has to go before the next is
        // built.
        box->Destroy();
    }
}

TEST_F(ComboBoxTest, AClickOnARowSelectsTopIndexPlusRowAndSendsTheCommand) {
    KComboBox* box = Combo(ComboItems(25), "Indicator=\"3\"");
    ASSERT_NE(box, nullptr);
    box->SetPullDown(1);
    box->m_pScrollBar->SetPosition(5);
    ASSERT_EQ(box->m_nTopIndex, 5);
    // One pixel of border, two full rows of 16, then 5 pixels into the row.
    const int32_t x = box->m_nListX + 20, y = box->m_nListY + 1 + 2 * 16 + 5;  // the third row
    Move(x, y);
    // The hover index counts rows from the top of the visible part, not entries. The entry chosen
    // is the top index plus this row: 5 + 2 = 7.
    EXPECT_EQ(box->m_nHoverIndex, 2);
    m_ui.Manager()->OnLButtonDown(KPoint{x, y});
    m_ui.Manager()->OnLButtonUp(KPoint{x, y});
    EXPECT_EQ(box->GetCurSel(), 7);
    // The command's value packs the box's "Indicator" into the high word and the chosen index into
    // the low word: 3 << 16 | 7 is 196615.
    EXPECT_EQ(TakeCommands(), (ComboCommands{{0x10005u, intptr_t(3 << 16 | 7)}}));
    EXPECT_EQ(box->m_bPullDown, 0);
    EXPECT_EQ(box->m_nHoverIndex, -1);
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
    ASSERT_NE(box->m_pEditBox, nullptr);
    EXPECT_EQ(box->m_pEditBox->GetWindowText(), KBasicString(u"Entry 7"));
    // The field is not locked: it takes the focus the list had.
    EXPECT_EQ(KWindowManager::GetFocus(), box->m_pEditBox);
}

TEST_F(ComboBoxTest, SelectionCommandsAndBadIndices) {
    KComboBox* box = Combo(ComboItems(10), "Indicator=\"2\"");
    ASSERT_NE(box, nullptr);
    // The second argument decides whether the parent is told: 0 changes the selection silently, 1
    // also sends the command.
    box->SetCurSel(7, 0);
    EXPECT_EQ(box->GetCurSel(), 7);
    EXPECT_TRUE(TakeCommands().empty());
    // An index outside 0 to 9 is ignored, so the earlier selection stays and no command goes out,
    // even with notification asked for. Passing -1 does not clear the selection; ClearSel does
    // that.
    for (int32_t bad : {-1, 10, 1000}) box->SetCurSel(bad, 1);
    EXPECT_EQ(box->GetCurSel(), 7);
    EXPECT_TRUE(TakeCommands().empty());
    box->SetCurSel(4, 1);
    EXPECT_EQ(TakeCommands(), (ComboCommands{{0x10005u, intptr_t(2 << 16 | 4)}}));
    box->ClearSel();
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_TRUE(box->m_pEditBox->GetWindowText().IsEmpty());
    box->ClearSel();  // always sent
    // No selection is -1, sent as 0xFFFF in the low word. The cut to 16 bits matters: a
    // sign-extended -1 would overwrite the indicator in the high word. The second clear changes
    // nothing but is still reported.
    EXPECT_EQ(TakeCommands(), (ComboCommands{{0x10005u, intptr_t(2 << 16 | 0xFFFF)}, {0x10005u, intptr_t(2 << 16 | 0xFFFF)}}));

    KBasicString out(u"kept");
    // Index 12 is past the ten entries, so the output string keeps what the caller had in it.
    box->GetString(12, out);
    EXPECT_EQ(out, KBasicString(u"kept"));
    box->GetString(3, out);
    EXPECT_EQ(out, KBasicString(u"Entry 3"));

    // Replacing the selected text without a selection is fatal; with one it
    // changes the full text and the field, not the list's text.
    EXPECT_ANY_THROW(box->SetNowString(KBasicString(u"New")));
    box->SetCurSel(3, 0);
    box->SetNowString(KBasicString(u"New"));
    box->GetString(3, out);
    EXPECT_EQ(out, KBasicString(u"New"));
    EXPECT_EQ(box->m_pEditBox->GetWindowText(), KBasicString(u"New"));
    EXPECT_EQ(box->m_vecItems[3]->m_strShowText, KBasicString(u"Entry 3"));
}

TEST_F(ComboBoxTest, TheButtonTogglesTheListUnlessLockedAndEscapeClosesIt) {
    for (int lock : {0, 1}) {
        SCOPED_TRACE(lock);
        KComboBox* box = Combo(ComboItems(3), lock ? "LockPullDown=\"1\"" : "");
        ASSERT_NE(box, nullptr);
        // The button spans 214 to 230 across and 110 to 126 down, so this is its middle. With the
        // lock set, the same press must leave the list closed.
        Click(110 + 112, 118);  // the pull-down button
        EXPECT_EQ(box->m_bPullDown, lock ? 0 : 1);
        if (!lock) {
            EXPECT_EQ(box->OnKey(28), 0);  // other keys are not taken
            // Escape goes through the manager, so this also checks that the open box is the one
            // receiving keys. The result 1 means the key was taken.
            EXPECT_EQ(m_ui.Manager()->OnKeyDown(1), 1);
            EXPECT_EQ(box->m_bPullDown, 0);
            EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
            Click(110 + 112, 118);
            EXPECT_EQ(box->m_bPullDown, 1);
            Click(110 + 112, 118);  // a second press closes it
            EXPECT_EQ(box->m_bPullDown, 0);
        }
        box->Destroy();
    }
}

TEST_F(ComboBoxTest, AClickOutsideTheOpenListClosesItAndAStaleHoverChoosesNothing) {
    KComboBox* box = Combo(ComboItems(5));
    ASSERT_NE(box, nullptr);
    box->SetPullDown(1);
    Move(box->m_nListX + 20, box->m_nListY + 1 + 16 + 3);
    EXPECT_EQ(box->m_nHoverIndex, 1);
    // Escape closes the list while row 1 is still hovered. If the hover index outlived the list,
    // the next click could choose entry 1.
    m_ui.Manager()->OnKeyDown(1);
    Click(150, 113);  // on the field: no entry is chosen by the row hovered before
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_TRUE(TakeCommands().empty());

    box->SetPullDown(1);
    // The point is inside the dialog but clear of the list, which ends at x 230 and y 125 + 5 * 16
    // + 2 = 207. The press still reaches the box because the open list holds the capture.
    Click(390, 290);  // nothing takes it
    EXPECT_EQ(box->m_bPullDown, 0);
    EXPECT_EQ(box->GetCurSel(), -1);
}

TEST_F(ComboBoxTest, TheWheelMovesTheListByOneAndStopsAtTheEnds) {
    // 13 entries with 10 shown leave a highest top index of 3, so five more steps down from 1 stop
    // at 3 rather than reach 6.
    KComboBox* box = Combo(ComboItems(13), "MaxShowList=\"10\"");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->OnMouseWheel(-120), 1);
    EXPECT_EQ(box->m_nTopIndex, 1);  // closed too
    for (int i = 0; i < 5; ++i) box->OnMouseWheel(-120);
    EXPECT_EQ(box->m_nTopIndex, 3);
    box->OnMouseWheel(120);
    EXPECT_EQ(box->m_nTopIndex, 2);
    for (int i = 0; i < 5; ++i) box->OnMouseWheel(120);
    EXPECT_EQ(box->m_nTopIndex, 0);
    // A wheel message without movement is reported as not taken.
    EXPECT_EQ(box->OnMouseWheel(0), 0);
}

TEST_F(ComboBoxTest, EnglishRegionsShortenLongEntriesAndShowTheFullTextAsTip) {
    const std::string items = "<ComboItem Text=\"Short\"/><ComboItem Text=\"A rather long entry name\"/>";
    // The tip window has to exist before any hover, since the checks below read whether it is
    // hidden.
    m_ui.Manager()->InitTip(WindowTestLayouts());
    KDialogBase* tipDialog = m_ui.Manager()->m_pTip;
    ASSERT_NE(tipDialog, nullptr);
    // Region 3 shortens long entries, region 0 does not. The region is set before the box is built
    // because the shown text is checked without any later refresh.
    for (int32_t region : {0, 3}) {
        SCOPED_TRACE(region);
        m_Region.Set(region);
        KComboBox* box = Combo(items);
        ASSERT_NE(box, nullptr);
        const SComboItem* longItem = box->m_vecItems[1];
        box->SetPullDown(1);
        Move(box->m_nListX + 20, box->m_nListY + 1 + 16 + 3);
        ASSERT_EQ(box->m_nHoverIndex, 1);
        KFormattedTextData* tip = nullptr;
        if (region == 3) {
            EXPECT_EQ(longItem->m_bShortened, 1);
            EXPECT_EQ(longItem->m_strShowText, KBasicString(u"A rathe..."));  // 102 px less 30 for "...", 10 per character
            EXPECT_EQ(box->m_vecItems[0]->m_bShortened, 0);
            // 0 means tip data was supplied, 1 that there is none, as the other region's branch
            // expects.
            ASSERT_EQ(box->QueryTipData(box, &tip, nullptr, nullptr, 0), 0);
            ASSERT_NE(tip, nullptr);
            ASSERT_EQ(tip->m_vecItems.Count(), 2);  // the line break and the text
            EXPECT_EQ(tip->m_vecItems[1]->m_strText, KBasicString(u"A rather long entry name"));
            EXPECT_FALSE(tipDialog->IsHidden());  // the hovered row's tip
            // Row 0 holds "Short", which fits in full, so moving onto it has to take the tip away.
            Move(box->m_nListX + 20, box->m_nListY + 1 + 3);
            EXPECT_TRUE(tipDialog->IsHidden());
            const std::vector<std::u16string> texts = DrawnTexts(box);
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[1], u"A rathe...");
        } else {
            EXPECT_EQ(longItem->m_bShortened, 0);
            EXPECT_EQ(longItem->m_strShowText, longItem->m_strText);
            EXPECT_EQ(box->QueryTipData(box, &tip, nullptr, nullptr, 0), 1);
            EXPECT_TRUE(tipDialog->IsHidden());
        }
        box->SetPullDown(0);
        // Entering the closed box shows the selected entry's tip.
        box->SetCurSel(1, 0);
        box->OnIntoWindow();
        // The tip stays hidden in region 0, where the field's entry was not shortened.
        EXPECT_EQ(tipDialog->IsHidden(), region != 3);
        box->OnLeaveWindow();
        EXPECT_TRUE(tipDialog->IsHidden());
        box->Destroy();
    }
}

TEST_F(ComboBoxTest, ClearAllStringLeavesNothingSelectedOrToScroll) {
    KComboBox* box = Combo(ComboItems(25));
    ASSERT_NE(box, nullptr);
    box->SetCurSel(20, 0);
    // The scroll position is moved as well as the selection, so that clearing has both to reset.
    box->m_pScrollBar->SetPosition(12);
    ASSERT_EQ(box->m_nTopIndex, 12);
    box->ClearAllString();
    EXPECT_EQ(box->GetCount(), 0);
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_TRUE(box->m_pEditBox->GetWindowText().IsEmpty());
    EXPECT_EQ(box->m_pScrollBar->m_nRange, 0);
    EXPECT_EQ(box->m_nTopIndex, 0);
    EXPECT_ANY_THROW(box->SetNowString(KBasicString(u"x")));
    box->SetPullDown(1);
    EXPECT_NO_THROW(DrawnTexts(box));
    // The first entry added after clearing gets index 0 again, and the emptied box works as
    // before.
    box->AddString(KBasicString(u"Again"));
    box->SetCurSel(0, 0);
    EXPECT_EQ(box->m_pEditBox->GetWindowText(), KBasicString(u"Again"));
}

TEST_F(ComboBoxTest, AShownCountOfZeroOrLessIsTakenAsOneWithALogLine) {
    for (const char* value : {"0", "-3"}) {
        SCOPED_TRACE(value);
        // The capture has to start before the box is built, because the line is logged while the
        // layout is read. It is new in each pass, so the count of 1 belongs to one value.
        KLogCapture log;
        KComboBox* box = Combo(ComboItems(4), std::string("MaxShowList=\"") + value + "\"");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_nMaxShowList, 1);
        EXPECT_EQ(log.Count(u"\"MaxShowList\""), 1u);
        // With one row shown, the other three of the four entries are left to scroll: 4 - 1 = 3.
        EXPECT_EQ(box->m_pScrollBar->m_nRange, 3);
        EXPECT_EQ(box->m_pScrollBar->m_nPage, 3);
        box->SetPullDown(1);
        EXPECT_EQ(box->ShownRows(), 1);
        box->SetMaxShowList(0);
        EXPECT_EQ(box->m_nMaxShowList, 1);
        // One row of 16 plus the two border pixels.
        EXPECT_EQ(box->m_pScrollBar->m_nHeight, 18);
        box->SetMaxListStringNum(2);
        box->Destroy();
    }
}

TEST_F(ComboBoxTest, LayoutsWithoutOptionalChildrenOrPicturesWork) {
    // No list bar: long lists open without one; no children at all: nothing
    // to show the text in or to press, but choosing still works.
    const char* const childrenSets[] = {
        "<Child Kind=\"KEdit\" Width=\"104\" Height=\"16\"/><Child Kind=\"KButton\" X=\"104\" Width=\"16\" Height=\"16\"/>",
        ""};
    for (const char* children : childrenSets) {
        SCOPED_TRACE(children);
        KComboBox* box = Combo(ComboItems(25), "AutoWidth=\"1\"", children);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_pScrollBar, nullptr);
        box->SetPullDown(1);
        EXPECT_NO_THROW(DrawnTexts(box));
        EXPECT_EQ(box->OnMouseWheel(-120), 1);
        Move(box->m_nListX + 20, box->m_nListY + 5);
        m_ui.Manager()->OnLButtonDown(KPoint{box->m_nListX + 20, box->m_nListY + 5});
        m_ui.Manager()->OnLButtonUp(KPoint{box->m_nListX + 20, box->m_nListY + 5});
        // The wheel message was taken, yet the first row still chooses entry 0: without a bar the
        // top index has not moved.
        EXPECT_EQ(box->GetCurSel(), 0);
        box->SetMaxShowList(5);
        // With room for no entries, index 0 is no longer valid and the selection falls back to -1.
        box->SetMaxListStringNum(0);
        EXPECT_EQ(box->GetCurSel(), -1);
        box->ClearAllString();
        m_Renderer.ClearCalls();
        box->RenderWindow(KPoint{100, 100}, 1);
        box->Destroy();
    }
    // Icons without "HoverPic" and "ItemListPic" still come after them.
    KComboBox* icons = Combo("<ComboItem Text=\"I\" Pic=\"NCOMPO.UIBUT\" CutPicX=\"3\"/><ComboItem Text=\"T\"/>",
                             "Type=\"1\"");
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->m_vecItems.Count(), 2);
    EXPECT_EQ(icons->m_vecItems[0]->m_nPicIndex, 3);
    // The slot number and "CutPicX" are both 3 here but are separate values. This check shows that
    // slot 3 holds the entry's own picture.
    EXPECT_EQ(icons->m_pSpellTile->m_vecCutPic[3]->m_fSrcX, 3.0f);
    EXPECT_EQ(icons->m_vecItems[1]->m_nPicIndex, -1);
    // A type-1 entry without a picture draws its text and no icon.
    icons->SetPullDown(1);
    m_Renderer.ClearCalls();
    icons->RenderWindow(KPoint{100, 100}, 0);
    std::vector<RecordingRenderInterface::Call> tiles;
    // The 13 x 13 size picks the entry icons out from the other tiles drawn. One match is
    // expected, since only the first entry has a picture.
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        if (call.args[4] == 13.0 && call.args[5] == 13.0) tiles.push_back(call);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].args[3], double(icons->m_nListY + 2));
    const auto texts = m_Renderer.Calls("DrawText");
    // Just the two rows draw text, as nothing is selected for the field to show. The second keeps
    // the indent of 14 pixels although it has no icon.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].args[0], double(icons->m_nListX + 14));
    EXPECT_EQ(texts[1].text, u"T");
}

TEST_F(ComboBoxTest, TheLayoutsSelectionShowsInTheFieldAndNotifiesByChoice) {
    KComboBox* told = Combo(ComboItems(5), "Indicator=\"1\" SelectIndex=\"2\"");
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->GetCurSel(), 2);
    EXPECT_EQ(told->m_pEditBox->GetWindowText(), KBasicString(u"Entry 2"));
    // A selection made by the layout is reported unless "Notify" is 0: 1 << 16 | 2. Taking the
    // commands here also empties the list for the quiet box.
    EXPECT_EQ(TakeCommands(), (ComboCommands{{0x10005u, intptr_t(1 << 16 | 2)}}));
    KComboBox* quiet = Combo(ComboItems(5), "SelectIndex=\"4\" Notify=\"0\"");
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->GetCurSel(), 4);
    EXPECT_TRUE(TakeCommands().empty());
    KComboBox* bad = Combo(ComboItems(5), "SelectIndex=\"9\"");
    ASSERT_NE(bad, nullptr);
    // Index 9 is outside the five entries, so the box starts with no selection instead of failing.
    EXPECT_EQ(bad->GetCurSel(), -1);
}

TEST_F(ComboBoxTest, AutoWidthFitsTheWidestEntryWithinMaxWidth) {
    // The widest entry needs 240 pixels of text, 16 for the button and 2 more, 258 in all, which
    // fits within 300. A limit of 200 cuts it to 200. A limit of 50 is below the box's own 120,
    // which then stays the width.
    struct Case {
        const char* maxWidth;
        int32_t width;
    } const cases[] = {{"300", 10 * 24 + 16 + 2}, {"200", 200}, {"50", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        KComboBox* box = Combo("<ComboItem Text=\"A rather long entry name\"/>",
                               std::string("AutoWidth=\"1\" MaxWidth=\"") + c.maxWidth + "\"");
        ASSERT_NE(box, nullptr);
        box->AdjustComboBoxWidth();
        EXPECT_EQ(box->m_nWidth, c.width);
        // The button keeps to the right edge, while the field is stretched over the full width and
        // so runs beneath it.
        EXPECT_EQ(box->m_pPullDownButton->m_nX, c.width - 16);
        EXPECT_EQ(box->m_pEditBox->m_nWidth, c.width);
        box->Destroy();
    }
}

TEST_F(ComboBoxTest, ASelectionMarksTheParentDirtyAndAChildsDirtyNoticeStopsAtTheBox) {
    KComboBox* box = Combo(ComboItems(3));
    ASSERT_NE(box, nullptr);
    // Building the box may already have raised the counter, so the checks compare with a value
    // taken just before each step.
    int32_t dirty = m_pDialog->m_nDirty;
    box->SetCurSel(1, 0);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty + 1);
    // The list bar's notice only makes the box draw its static texts again.
    dirty = m_pDialog->m_nDirty;
    // Set by hand so that the reset done by the notice can be seen; the flag might already be 0
    // otherwise.
    box->m_bCached = 1;
    ASSERT_NE(box->m_pScrollBar, nullptr);
    box->m_pScrollBar->OnDirtyNotify();
    EXPECT_EQ(box->m_bCached, 0);
    EXPECT_EQ(m_pDialog->m_nDirty, dirty);
}
