// The sample main layout in both of its forms: without the new mission tips
// and NPC menu the quest log has its show-tip caption and box and the NPC
// menu 13 line buttons; with them (the English regions' switches) each
// mission list begins with its check-all box, the log's help button
// follows its fourth page, and the NPC menu binds 11 line buttons and then
// its scroll bar.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "missions/KMissionListBox.h"
#include "missions/KOrvanRecordDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"

namespace {

class QuestLogLayoutTest : public GameTestFixture {
protected:
    QuestLogLayoutTest()
        : m_Tree("questloglayout"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
    }
    ~QuestLogLayoutTest() override {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CloseAllDialog();
    }
    // The sample RiriData written for the switches, and the main layout.
    KOrvansWindowManager* MainLayout(bool renewed) {
        const std::string value = renewed ? "1" : "0";
        const GameTreeWriter::ConfigFile switches = GameTreeWriter::ConfigFile::FromUtf8(
            "[OPTION]\nENABLENEWMISSIONTIP=" + value + "\nENABLENEWNPCMENU=" + value + "\n");
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error, &switches))
            << error;
        Switches().Set(FO_ENABLENEWMISSIONTIP, renewed ? 1 : 0);
        Switches().Set(FO_ENABLENEWNPCMENU, renewed ? 1 : 0);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI();
        KOrvansWindowManager* windows = Singletons().Fresh<KOrvansWindowManager>();
        EXPECT_EQ(windows->Init(eWindowState_Main), 0);
        return windows;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
};

TEST_F(QuestLogLayoutTest, BothFormsBindEveryChild) {
    for (bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "new tips and menu" : "old tips and menu");
        MainLayout(renewed);
        KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->m_pShowTipCheck != nullptr, !renewed);
        EXPECT_EQ(log->m_pShowTipCaption != nullptr, !renewed);
        ASSERT_NE(log->m_pHelpBtn, nullptr);
        EXPECT_EQ(log->m_pHelpBtn->GetStaticText(0), KBasicString(u"Help"));
        ASSERT_NE(log->m_pAcceptBtn, nullptr);
        EXPECT_EQ(log->m_pAcceptBtn->GetStaticText(0), KBasicString(u"Accept"));
        ASSERT_NE(log->m_pGiveupBtn, nullptr);
        EXPECT_EQ(log->m_pGiveupBtn->GetStaticText(0), KBasicString(u"Hand in"));
        for (int32_t page = 0; page < KOrvanRecordDlg::kPages; ++page) {
            ASSERT_NE(log->m_pMissionTypePage[page], nullptr) << page;
            KMissionListBox* list = log->m_pMissionTypePage[page]->m_pMissionListBox;
            ASSERT_NE(list, nullptr) << page;
            EXPECT_EQ(list->m_pCheckAllBox != nullptr, renewed) << page;
            EXPECT_EQ(list->m_pFailMark != nullptr, renewed) << page;
            EXPECT_NE(list->m_pFoldAllBtn, nullptr) << page;
            EXPECT_NE(list->m_pScrollBar, nullptr) << page;
        }
        KOrvanNpcMenuDlg* menu =
            KWindowManager::Instance()->FindDialog<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind);
        ASSERT_NE(menu, nullptr);
        const int32_t buttons = renewed ? KOrvanNpcMenuDlg::kNewMenuLineButtons : KOrvanNpcMenuDlg::kMaxLineButtons;
        for (int32_t j = 0; j < KOrvanNpcMenuDlg::kMaxLineButtons; ++j)
            EXPECT_EQ(menu->m_pLineButton[j] != nullptr, j < buttons) << j;
        ASSERT_NE(menu->m_pScrollBar, nullptr);
        KOrvansWindowManager::Instance()->CloseAllDialog();
    }
}

}  // namespace
