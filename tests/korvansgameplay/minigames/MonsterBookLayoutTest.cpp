// The sample main layout's monster book (2053): with the title tab the
// book binds its title page and the title information panel from the
// layout, each with its children in the order their code takes them, and
// the title tab shows both; without the title tab the book leaves both
// places unbound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

namespace {

class MonsterBookLayoutTest : public GameTestFixture {
protected:
    MonsterBookLayoutTest()
        : m_Tree("monsterbooklayout"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Book(KOrvanMonsterCollectBookDlg::s_pBook, nullptr) {
        Region().Set(0);
    }
    ~MonsterBookLayoutTest() override {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CloseAllDialog();
    }
    // The sample RiriData and its main layout, the title tab on or off.
    KOrvanMonsterCollectBookDlg* SampleBook(bool titleTab) {
        std::string error;
        EXPECT_TRUE(
            GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"), &error))
            << error;
        Switches().Set(FO_ENABLEDELMCBENTITLETAB, titleTab ? 0 : 1);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI();
        KOrvansWindowManager* windows = Singletons().Fresh<KOrvansWindowManager>();
        EXPECT_EQ(windows->Init(eWindowState_Main), 0);
        return KWindowManager::Instance()->FindDialog<KOrvanMonsterCollectBookDlg>(KOrvanMonsterCollectBookDlg::kKind);
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanMonsterCollectBookDlg*> m_Book;
};

std::u16string Text(const KLabel* label) {
    return label && label->m_pText ? std::u16string(label->m_pText->m_strText.c_str()) : std::u16string();
}

TEST_F(MonsterBookLayoutTest, TheTitlePagesAreBoundWithTheirChildren) {
    KOrvanMonsterCollectBookDlg* book = SampleBook(true);
    ASSERT_NE(book, nullptr);
    // The back, thirty zone pages and the monster panel come first.
    ASSERT_GE(book->m_vecChild.Count(), 34);
    EXPECT_EQ(static_cast<KWindowBase*>(book->m_pPanel), book->m_vecChild[31]);
    ASSERT_NE(book->m_pEntitlePage, nullptr);
    ASSERT_NE(book->m_pEntitleInfo, nullptr);
    EXPECT_EQ(static_cast<KWindowBase*>(book->m_pEntitlePage), book->m_vecChild[32]);
    EXPECT_EQ(static_cast<KWindowBase*>(book->m_pEntitleInfo), book->m_vecChild[33]);
    EXPECT_EQ(book->m_pMonsterTab, book->m_vecChild[34]);
    EXPECT_EQ(book->m_pTitleTab, book->m_vecChild[35]);
    EXPECT_EQ(book->m_pEntitlePage->m_pInfo, book->m_pEntitleInfo);
    EXPECT_TRUE(book->m_pEntitlePage->IsHidden());
    EXPECT_TRUE(book->m_pEntitleInfo->IsHidden());

    // The page's children by position, each of its kind.
    KOrvanMCollectBookEntitlePage* page = book->m_pEntitlePage;
    const struct {
        const char* name;
        KWindowBase* bound;
        int32_t child;
    } pageChildren[] = {
        {"type box", page->m_pTypeCombo, 0},     {"title list", page->m_pList, 1},
        {"previous area", page->m_pPrevBtn, 2},  {"next area", page->m_pNextBtn, 3},
        {"type label", page->m_pTypeLabel, 4},   {"area label", page->m_pAreaLabel, 5},
        {"count label", page->m_pCountLabel, 6}, {"score label", page->m_pScoreLabel, 7},
    };
    ASSERT_EQ(page->m_vecChild.Count(), 8);
    for (const auto& c : pageChildren) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.bound, nullptr);
        EXPECT_EQ(c.bound, page->m_vecChild[c.child]);
    }
    // The type box lists the three title types by their texts, in type order.
    ASSERT_EQ(page->m_pTypeCombo->GetCount(), 3);
    const std::u16string types[] = {u"Boss titles", u"Instance titles", u"Area titles"};
    for (int32_t t = 0; t < 3; ++t) {
        KBasicString name;
        page->m_pTypeCombo->GetString(t, name);
        EXPECT_EQ(std::u16string(name.c_str()), types[t]) << t;
    }
    // The title list holds the check box column and a scroll bar.
    EXPECT_GT(page->m_pList->m_vecColumnWidth.Count(), KOrvanMCollectBookEntitlePage::kCheckColumn);
    EXPECT_GT(page->m_pList->m_vecColumnWidth[KOrvanMCollectBookEntitlePage::kCheckColumn], 14);
    EXPECT_NE(page->m_pList->m_pScrollBar, nullptr);

    // The information panel's children by position.
    KOrvanMCollectBookEntitleInfo* info = book->m_pEntitleInfo;
    const struct {
        const char* name;
        KWindowBase* bound;
        int32_t child;
    } infoChildren[] = {
        {"close", info->m_pCloseBtn, 0},       {"complete mark", info->m_pCompleteMark, 1},
        {"first turn", info->m_pTurnBtn1, 2},  {"second turn", info->m_pTurnBtn2, 3},
        {"grade list", info->m_pGradeList, 4}, {"count label", info->m_pCountLabel, 5},
        {"text label", info->m_pTextLabel, 6},
    };
    ASSERT_EQ(info->m_vecChild.Count(), 7);
    for (const auto& c : infoChildren) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.bound, nullptr);
        EXPECT_EQ(c.bound, info->m_vecChild[c.child]);
    }
    EXPECT_TRUE(info->m_pCompleteMark->IsHidden());
    // The grade list: the reached mark in column 0, the texts in column 3.
    ASSERT_GE(info->m_pGradeList->m_vecColumnWidth.Count(), 4);
    EXPECT_GE(info->m_pGradeList->m_vecColumnWidth[0], 12);
    EXPECT_GT(info->m_pGradeList->m_vecColumnWidth[3], 0);

    // The title tab shows both and hides the monster side; the monster tab
    // hides them again.
    book->ShowWindow(eShow_Display, 0);
    book->OnSwitchEnTitlePage();
    EXPECT_TRUE(book->m_bEntitlePageShown);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_FALSE(info->IsHidden());
    EXPECT_TRUE(book->m_pPanel->IsHidden());
    EXPECT_EQ(Text(book->m_apLabel[0]), u"Titles of the book");
    EXPECT_EQ(Text(book->m_apLabel[1]), u"Title details");
    // The page was updated: no titles are loaded here, so none are earned.
    EXPECT_EQ(Text(page->m_pCountLabel), u"0");
    EXPECT_EQ(Text(page->m_pScoreLabel), u"0");
    book->RefreshShowPage(0, 0);
    EXPECT_FALSE(book->m_bEntitlePageShown);
    EXPECT_TRUE(page->IsHidden());
    EXPECT_TRUE(info->IsHidden());
    EXPECT_FALSE(book->m_pPanel->IsHidden());
}

TEST_F(MonsterBookLayoutTest, WithoutTheTitleTabThePlacesStayUnbound) {
    KOrvanMonsterCollectBookDlg* book = SampleBook(false);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->m_pEntitlePage, nullptr);
    EXPECT_EQ(book->m_pEntitleInfo, nullptr);
    EXPECT_EQ(book->m_pTitleTab, nullptr);
    book->OnSwitchEnTitlePage();
    EXPECT_FALSE(book->m_bEntitlePageShown);
}

}  // namespace
