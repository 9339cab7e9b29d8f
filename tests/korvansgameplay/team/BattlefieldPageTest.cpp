// The battlefield page of the extended character window: its three labels
// by child position, and the rank, score and bonus it shows when shown.
#include <gtest/gtest.h>

#include <string>

#include "../hud/CharStateTestSupport.h"
#include "team/BattleGroundManager.h"
#include "team/KBattlefieldPage.h"
#include "team/PlayerTeamState.h"
#include "ui/KLabel.h"

namespace {

// Builds the inner layout of a page as count identical labels. Only their number matters, since
// the page finds its labels by child position: 8 gives positions 0 to 7.
std::string Labels(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += R"(<Child Kind="KLabel" Width="80" Height="14"/>)";
    return text;
}

class BattlefieldPageTest : public CharStateWindowTest {
protected:
    // Opens the extended window with seven pages and returns the one at index 6. The two lists run
    // in parallel, so the labels must stay in the seventh entry to land in the battlefield page.
    // Returns null when the window does not open or page 6 is of another class; the kind check is
    // what makes the downcast valid.
    KBattlefieldPage* Page(int children) {
        SCharStateLayout layout;
        layout.extended = true;
        layout.pageClasses = {"KRolePage",         "KStatePage",        "KPropertyPageBase", "KPropertyPageBase",
                              "KPropertyPageBase", "KPropertyPageBase", "KBattlefieldPage"};
        layout.pageInner = {"", "", "", "", "", "", Labels(children)};
        if (!Open(layout)) return nullptr;
        KPropertyPageBase* page = m_pDlg->GetPage(6);
        return page && page->IsKindOf(KRUNTIME_CLASS(KBattlefieldPage)) ? static_cast<KBattlefieldPage*>(page) : nullptr;
    }
    // Dereferences the label unchecked, so callers must rule out null first.
    static std::u16string Text(KLabel* label) { return std::u16string(label->GetStaticText(0).View()); }
};

TEST_F(BattlefieldPageTest, ShowingThePageShowsTheRankScoreAndBonus) {
    CBattleGroundManager* ranks = Singletons().Fresh<CBattleGroundManager>();
    SExploitRankData sergeant;
    sergeant.wRankID = 4;
    sergeant.strName = u"Sergeant";
    // Rank 4 is the only record set here, which is why the row with rank 9 expects an empty rank
    // text.
    ranks->SetExploitRank(sergeant);
    // Eight is the smallest count that includes position 7, where the bonus label sits.
    KBattlefieldPage* page = Page(8);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pLabelRank, nullptr);
    EXPECT_EQ(page->m_pLabelRank, page->m_vecChild[3]);
    EXPECT_EQ(page->m_pLabelScore, page->m_vecChild[5]);
    EXPECT_EQ(page->m_pLabelBonus, page->m_vecChild[7]);
    const struct {
        uint8_t rank;
        // A zero shows as empty text, not as "0". The last row is the largest 32-bit value, which
        // a signed conversion would print as -1.
        uint32_t score, bonus;
        const char16_t *rankText, *scoreText, *bonusText;
    } cases[] = {
        {4, 1250, 37, u"Sergeant", u"1250", u"37"},
        {4, 0, 37, u"", u"", u"37"},            // no score: no rank either
        {9, 800, 0, u"", u"800", u""},          // a rank without a record
        {4, 4294967295u, 4294967295u, u"Sergeant", u"4294967295", u"4294967295"},
    };
    for (const auto& c : cases) {
        Player().m_byExploitRank = c.rank;
        Player().TeamState().m_dwBattleScore = c.score;
        Player().m_CharRecord.dwBonusPoint = c.bonus;
        // Leaving for page 0 first hides the page, so that the switch to 6 is a new showing that
        // has to pick up this row's values.
        ASSERT_EQ(m_pDlg->RefreshSwitchPage(0), 0);
        EXPECT_FALSE(page->IsVisible());
        ASSERT_EQ(m_pDlg->RefreshSwitchPage(6), 0);
        EXPECT_TRUE(page->IsVisible());
        EXPECT_EQ(Text(page->m_pLabelRank), c.rankText) << c.score;
        EXPECT_EQ(Text(page->m_pLabelScore), c.scoreText) << c.score;
        EXPECT_EQ(Text(page->m_pLabelBonus), c.bonusText) << c.score;
    }
}

TEST_F(BattlefieldPageTest, AShortLayoutBindsOnlyTheLabelsItHas) {
    // Different values, so that swapped score and bonus labels would be noticed.
    Player().TeamState().m_dwBattleScore = 5;
    Player().m_CharRecord.dwBonusPoint = 6;
    const struct {
        int children;
        bool rank, score, bonus;
    } cases[] = {{3, false, false, false}, {4, true, false, false}, {6, true, true, false}, {8, true, true, true}};
    // The counts sit around positions 3, 5 and 7: three children end at position 2 and bind
    // nothing, while six end at 5 and bind rank and score but no bonus.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        auto* page = static_cast<KBattlefieldPage*>(KObject::CreateObject(KRUNTIME_CLASS(KBattlefieldPage)));
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < c.children; ++i) page->AddClientWindow(u"KLabel", 0, 0, 80, 14, 0, 1);
        // The children must be in place before this call, which binds the labels.
        page->InitWindow();
        EXPECT_EQ(page->m_pLabelRank != nullptr, c.rank);
        EXPECT_EQ(page->m_pLabelScore != nullptr, c.score);
        EXPECT_EQ(page->m_pLabelBonus != nullptr, c.bonus);
        // The refresh skips what is missing; without a manager no rank name.
        page->UpdateSubDetailData();
        // The expectations above do not stop the test, so each label is checked for null before
        // its text is read.
        if (page->m_pLabelRank) EXPECT_EQ(Text(page->m_pLabelRank), u"");
        if (page->m_pLabelScore) EXPECT_EQ(Text(page->m_pLabelScore), u"5");
        if (page->m_pLabelBonus) EXPECT_EQ(Text(page->m_pLabelBonus), u"6");
        // The object system deletes it.
        page->Destroy();
    }
}

}  // namespace
