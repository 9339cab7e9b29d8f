// The husband-and-wife page: the wedding day by status, the familiarity,
// the online line by map kind and line, the spouse's level, career and
// map line, the offline colours, and the spouse on an unknown map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "BackPictureTestSupport.h"
#include "WindowTestSupport.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanHusbandWifePage.h"
#include "chat/KOrvanSocialDlg.h"
#include "mail/KOrvanFacebookCancelDlg.h"
#include "mail/MarriageManager.h"
#include "ui/KRichEditor.h"
#include "ui/KLabel.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

// The order of the children matters, because the tests reach the page's parts by child index: 0 is
// a plain window, 1 to 7 are the labels, 8 is a plain window, 9 the text box, 10 the scroll bar
// and 11 to 14 the buttons. A child added in the middle shifts the ones after it.
std::string PageLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanFacebookCancelDlg" Width="450" Height="480">)";
    t += R"(<Child Kind="KOrvanHusbandWifePage" X="0" Y="0" Width="450" Height="480">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
    // Label i starts at Y = 20 * i, so label 3 starts at 60. The tests later find it at 46 or 29,
    // which shows that the page itself moved it.
    for (int i = 1; i <= 7; ++i)
        t += R"(<Child Kind="KLabel" X="20" Y=")" + std::to_string(20 * i) + R"(" Width="300" Height="16"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
    // Six rows of 16 take 96 of the 100 units of height; the scroll test below counts on these six
    // visible rows.
    t += R"(<Child Kind="KRichEditor" X="20" Y="200" Width="300" Height="100" HeightOfRow="16" MaxShowRow="6"/>)";
    t += R"(<Child Kind="KScrollBar" X="330" Y="200" Width="16" Height="100"/>)";
    // The loop variable keeps count of the child indexes alone; the four buttons lie at the same
    // place.
    for (int i = 11; i <= 14; ++i) t += R"(<Child Kind="KButton" X="20" Y="400" Width="80" Height="24"/>)";
    return t + "</Child></Dialog></Layout>";
}

// Keeps the low byte of each UTF-16 unit and stops at the first zero, so it suits the plain ASCII
// captions used here and would garble other text.
std::string Narrow(const KBasicString& text) {
    std::string out;
    for (const char16_t* p = text.c_str(); *p; ++p) out.push_back(char(*p));
    return out;
}

class HusbandWifePageTest : public WalkFixture {
public:
    ~HusbandWifePageTest() noexcept override {}

protected:
    // A failed ASSERT here leaves SetUp early; googletest then skips the test body, so the tests
    // may use m_pPage without a null check of their own.
    void SetUp() override {
        WalkFixture::SetUp();
        Switches().Set(FO_ENABLESWEETHEART, 1);
        UI().Layouts({{8, 24, 24, 16, 8, 0, 40, 8, 8, 0}});
        Singletons().Fresh<CMarriageManager>();
        m_pMaps = Singletons().Fresh<CMapManager>();
        // The two maps differ in kind because the online line depends on it: kind 12 shows the
        // caption "City", kind 0 the line number. 30000 is left out of the table on purpose and
        // serves as the unknown map.
        const struct {
            uint32_t id;
            const char16_t* name;
            int32_t kind;
        } maps[] = {{10000, u"Meadow", 0}, {20000, u"Capital", 12}};
        for (const auto& m : maps) {
            auto* map = new SMapData;
            map->m_dwMapID = m.id;
            map->m_strMapName = m.name;
            map->m_eInstanceType = m.kind;
            m_pMaps->m_vecMapData.PushBack(map);
        }
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PageLayout());
        ASSERT_EQ(made.size(), 1u);
        ASSERT_GE(made[0]->m_vecChild.Count(), 1);
        // The cast gives null if the layout built another class for the first child, and the next
        // line turns that into a failed setup.
        m_pPage = dynamic_cast<KOrvanHusbandWifePage*>(made[0]->m_vecChild[0]);
        ASSERT_NE(m_pPage, nullptr);
        // The index decides where a caption turns up: 0 before the familiarity, 2 and 3 before the
        // dates, 5 and 6 for offline and online, 7 as the format for the line number, 8 for the
        // city, 9 and 10 inside the spouse line. Reordering them breaks the expected strings.
        const char16_t* texts[11] = {u"Fam", u"State:", u"Date", u"Day", u"Notes", u"Offline",
                                     u"Online", u"Line %d", u"City", u"Lv", u"No"};
        for (int i = 0; i < 11; ++i) m_pPage->m_strText[i] = texts[i];
    }
    // Reads the string stored in the label, so the texts can be checked without drawing the page.
    std::string Text(int child) const { return Narrow(m_pPage->Label(child)->m_pText->m_strOriginal); }

    CMapManager* m_pMaps = nullptr;
    KOrvanHusbandWifePage* m_pPage = nullptr;
};

TEST_F(HusbandWifePageTest, TheWeddingDayAndTheFamiliarity) {
    const struct {
        int32_t status;
        const char* day;
        const char* state;
    } cases[] = {{1, "Day", "State:"}, {2, "Day", "State:"}, {3, "Day : 2026/6/21", "State:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The year counts from 1900 and the month from 0, while the day is taken as it is: {126,
        // 5, 21} becomes 2026/6/21. Status 3 alone adds the date; 1 and 2 leave the bare caption.
        m_pPage->SetMarryDay(SMarriageDate{126, 5, 21}, c.status);
        EXPECT_EQ(Text(7), c.day);
    }
    m_pPage->SetFamiliar(250);
    EXPECT_EQ(Text(5), "Fam : 250/1000");
    SHusbandWifeRecord record;
    record.nStatus = 3;
    record.date = {125, 0, 2};
    record.text = u"Together";
    record.spouse.byOnline = 0;
    // One call fills several labels: the date goes to label 6 ({125, 0, 2} reads 2025/1/2), and
    // the spouse block, being offline, sets label 3 and hides child 2.
    m_pPage->SetHusbandWifeInfo(record);
    EXPECT_EQ(Text(6), "Date : 2025/1/2");
    EXPECT_EQ(Text(3), "Offline");
    EXPECT_TRUE(m_pPage->m_pChild[2]->IsHidden());
    EXPECT_EQ(Text(1), "...") << "an empty spouse name";
}

TEST_F(HusbandWifePageTest, TheOnlineLineAndTheSpouseLine) {
    const struct {
        uint32_t map;
        uint16_t line;
        const char* online;
    } cases[] = {{20000, 4, "Online[City]"}, {10000, 0, "Online[Line 1]"}, {10000, 2, "Online[Line 3]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.online);
        SSpouseBlock spouse;
        spouse.dwMapID = c.map;
        spouse.byOnline = 1;
        spouse.wLine = c.line;
        ASSERT_EQ(m_pPage->SetHusbandWifeData(spouse), 0);
        EXPECT_EQ(Text(3), c.online);
        EXPECT_EQ(m_pPage->Label(3)->m_nY, 46);
        EXPECT_FALSE(m_pPage->m_pChild[2]->IsHidden());
    }
    // Level 0 and career 0 on a known map.
    EXPECT_EQ(Text(2), "[Lv...][....][Meadow][No0]");
    // A fresh block, so the fields not set here keep their defaults. Level 42 now replaces the
    // dots that stood for level 0, the career stays as dots, and byNumber fills the "No" part.
    SSpouseBlock spouse;
    spouse.dwMapID = 10000;
    spouse.byOnline = 1;
    spouse.byLevel = 42;
    spouse.byNumber = 7;
    ASSERT_EQ(m_pPage->SetHusbandWifeData(spouse), 0);
    EXPECT_EQ(Text(2), "[Lv42][....][Meadow][No7]");
    // An unknown map, or online without a map: the labels stay.
    spouse.dwMapID = 30000;
    // The refusal has to come before any label is written; otherwise the spouse line checked below
    // would no longer show level 42 and Meadow.
    EXPECT_EQ(m_pPage->SetHusbandWifeData(spouse), -1);
    spouse.dwMapID = 0;
    EXPECT_EQ(m_pPage->SetHusbandWifeData(spouse), -1);
    EXPECT_EQ(Text(2), "[Lv42][....][Meadow][No7]");
    // Offline: grey name and line, lower place.
    spouse.byOnline = 0;
    // The map id is still 0 from the step above, yet the call succeeds: a map is required only
    // while the spouse is online.
    ASSERT_EQ(m_pPage->SetHusbandWifeData(spouse), 0);
    EXPECT_EQ(m_pPage->Label(3)->m_nY, 29);
    EXPECT_EQ(m_pPage->Label(1)->m_pText->m_Color, KColor(255, 130, 130, 140));
    // A flag that is neither 0 nor 1 is refused.
    EXPECT_EQ(m_pPage->SetLabOnLine(2, nullptr, 0), -1);
}

// The record's text scrolls by the rows past the box's visible ones (6 in
// this layout), whatever page the scroll bar itself was given.
TEST_F(HusbandWifePageTest, TheTextScrollsByTheRowsPastTheBoxsVisibleOnes) {
    ASSERT_NE(m_pPage->m_pTextBox, nullptr);
    ASSERT_NE(m_pPage->m_pScrollBar, nullptr);
    // A decoy: a page that took the visible rows from the bar would set the range to lines - 2
    // instead of lines - 6.
    m_pPage->m_pScrollBar->m_nViewRange = 2;
    SHusbandWifeRecord record;
    record.nStatus = 3;
    std::u16string text;
    for (int i = 0; i < 10; ++i) text += u"line\n";
    record.text = text.c_str();
    m_pPage->SetHusbandWifeInfo(record);
    const int32_t lines = m_pPage->m_pTextBox->GetLineCount();
    // With six lines or fewer nothing would need scrolling, and the next check would prove little.
    ASSERT_GT(lines, 6);
    EXPECT_EQ(m_pPage->m_pScrollBar->m_nRange, lines - 6);
}

TEST_F(HusbandWifePageTest, TheWheelTipAndEscapeDoNothingWhileTheSwitchIsOff) {
    auto* dialog = static_cast<KDialogBase*>(m_pPage->m_pParent);
    ASSERT_NE(m_pPage->m_pScrollBar, nullptr);
    // The range must leave room past position 2, so that a wheel step can reach 3 in the pass with
    // the switch on.
    m_pPage->m_pScrollBar->SetRange(5);
    Singletons().Fresh<CTipManager>();
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        Switches().Set(FO_ENABLESWEETHEART, on);
        // OnCancel hides the page when the switch is on, so each pass shows it again and puts the
        // bar back to 2 before testing.
        m_pPage->ShowWindow(eShow_Show, 0);
        m_pPage->m_pScrollBar->SetPosition(2);
        // The wheel answers 1 in both passes; the switch shows only in whether the bar moved.
        EXPECT_EQ(m_pPage->OnMouseWheel(-1), 1);
        EXPECT_EQ(m_pPage->m_pScrollBar->GetPosition(), on ? 3 : 2);
        // 7 and the -1 below are markers: they survive while the switch is off and are replaced by
        // the parent dialog's kind and by mode 3 while it is on.
        CTipManager::Instance()->m_nTipDialogKind = 7;
        int32_t mode = -1;
        EXPECT_EQ(m_pPage->QueryTipData(m_pPage->m_pChild[1], nullptr, &mode, nullptr, 0), 1);
        EXPECT_EQ(CTipManager::Instance()->m_nTipDialogKind, on ? uint32_t(dialog->GetDialogKind()) : 7u);
        EXPECT_EQ(mode, on ? 3 : -1);
        m_pPage->OnCancel();
        EXPECT_EQ(m_pPage->IsHidden(), on == 1);
    }
}

// With the switch off the bar's notice moves no text and the close button
// leaves the social window open.
TEST_F(HusbandWifePageTest, TheBarAndTheCloseButtonDoNothingWhileTheSwitchIsOff) {
    ASSERT_NE(m_pPage->m_pTextBox, nullptr);
    // The social window is a separate dialog here, not the page's parent, so OnClose has to reach
    // it by another way than m_pParent.
    KWindowBase* social = UI().Dialog(KOrvanSocialDlg::kKind, 0, 0, 300, 200, 2);
    ASSERT_NE(social, nullptr);
    SHusbandWifeRecord record;
    std::u16string text;
    for (int i = 0; i < 10; ++i) text += u"line\n";
    record.text = text.c_str();
    m_pPage->SetHusbandWifeInfo(record);
    // Row 1 has to exist, or the text box could not move to it.
    ASSERT_GT(m_pPage->m_pTextBox->GetLineCount(), 2);
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        Switches().Set(FO_ENABLESWEETHEART, on);
        // Both passes start from row 0, so the row found afterwards comes from this pass's notice.
        m_pPage->m_pTextBox->SetCurrentPos(0);
        m_pPage->OnScrollBarNotify(1);
        EXPECT_EQ(m_pPage->m_pTextBox->m_wCurrentPos, on ? 1 : 0);
        social->ShowWindow(eShow_Show, 0);
        m_pPage->OnClose();
        EXPECT_EQ(social->IsHidden(), on == 1);
    }
}


// The page's back picture goes into the cache pass over the whole social
// window (its parent's width and height, from the parent's corner), with
// the page's alpha, and not while the page holds the key focus; the live
// pass draws none of it.
TEST_F(HusbandWifePageTest, TheBackPictureCoversTheParentInTheCachePassOnly) {
    auto* dialog = static_cast<KDialogBase*>(m_pPage->m_pParent);
    ASSERT_NE(dialog, nullptr);
    // The page gets a place and a size unlike its parent's. A picture laid out by the page itself
    // would start away from (5, 7) or end at the wrong width and height.
    m_pPage->MoveTo(10, 30, 0);
    m_pPage->m_nWidth = 300;
    m_pPage->m_nHeight = 200;
    ASSERT_TRUE(GiveBackPicture(m_pPage, u"NSOCIAL.MARRY"));
    m_pPage->m_bHidden = 0;
    struct Case {
        const char* name;
        int32_t pass;
        bool focus;
        bool drawn;
    };
    // The focused case must stay last: ObtainFocus is not undone inside the loop, so a case after
    // it would run with the focus too.
    const Case cases[] = {
        {"cache pass", 1, false, true},
        {"live pass", 0, false, false},
        {"cache pass, focused", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focus) m_pPage->ObtainFocus();
        // A new renderer for each case, so a tile drawn in the cache pass cannot count for the
        // live one.
        EngineTestRenderer renderer;
        m_pPage->RenderWindow(KPoint{5, 7}, c.pass);
        if (!c.drawn) {
            EXPECT_TRUE(TilePlaces(renderer, u"NSOCIAL.MARRY").empty());
            continue;
        }
        EXPECT_TRUE(DrewTileAt(renderer, u"NSOCIAL.MARRY", 5, 7));
        // With the layout's 450 by 480 the picture reaches from (5, 7) to (455, 487); the page's
        // own 300 by 200 would end at 305 and 207.
        const STileExtent extent = TileExtent(renderer, u"NSOCIAL.MARRY");
        EXPECT_NEAR(extent.right, 5.0 + dialog->m_nWidth, 0.01) << "over the parent's width";
        EXPECT_NEAR(extent.bottom, 7.0 + dialog->m_nHeight, 0.01) << "and its height";
    }
}

}  // namespace
