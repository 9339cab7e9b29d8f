// The login notice: paragraphs from the notice rows (lengths, the 64
// paragraph bound, over-long rows), the check box and the OK state, the
// keys and the wheel, OK by region (the recorded key of region 4) and
// Escape, which never quits.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "engine/KEngine.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "login/LoginManager.h"
#include "npc/KOrvanNoticeDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace {

KVector<KBasicString> NoticeRows(const std::vector<size_t>& lengths) {
    KVector<KBasicString> rows;
    for (size_t n : lengths) rows.PushBack(KBasicString(std::u16string(n, u'x').c_str()));
    return rows;
}

TEST(NoticeParagraphsTest, RowsFillParagraphsOfAtMost2048Characters) {
    const struct {
        const char* name;
        std::vector<size_t> rows;
        std::vector<size_t> paragraphs;  // lengths with the line breaks
        bool cut;
        const char16_t* logged;
    } cases[] = {
        {"1500 and 700", {1500, 700}, {1501, 701}, false, nullptr},
        {"1000 and 1000 share", {1000, 1000}, {2002}, false, nullptr},
        {"exactly 2048 with the first break", {1000, 1047}, {2049}, false, nullptr},
        {"one past", {1000, 1048}, {1001, 1049}, false, nullptr},
        {"no rows", {}, {0}, false, nullptr},
        {"an over-long row left out", {10, 3000, 20}, {32}, false, u"3000 characters"},
        {"65 paragraphs keep the first 64", std::vector<size_t>(65, 2000), std::vector<size_t>(64, 2001), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        bool cut = false;
        const KVector<KBasicString> paragraphs = KOrvanNoticeDlg::BuildParagraphs(NoticeRows(c.rows), cut);
        std::vector<size_t> lengths;
        for (const KBasicString& p : paragraphs) lengths.push_back(p.View().size());
        EXPECT_EQ(lengths, c.paragraphs);
        EXPECT_EQ(cut, c.cut);
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
    }
}

class NoticeDlgTest : public GameTestFixture {
protected:
    NoticeDlgTest() : m_Tree("notice") {}
    void SetUp() override {
        UI().Layouts({{16, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
        std::string t = R"(<Layout><Dialog Class="KOrvanNoticeDlg" Width="500" Height="400">)";
        t += R"(<Child Kind="KRichEditor" X="20" Y="20" Width="440" Height="300" HeightOfRow="16" MaxShowRow="18"/>)";
        t += R"(<Child Kind="KScrollBar" X="470" Y="20" Width="19" Height="300"/>)";
        t += R"(<Child Kind="KCheckBox" X="20" Y="340" Width="16" Height="16" ID="0"/>)";
        t += R"(<Child Kind="KButton" X="200" Y="360" Width="90" Height="24"/>)";
        t += R"(<Child Kind="KCancelButton" X="300" Y="360" Width="90" Height="24"/>)";
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        ASSERT_EQ(made.size(), 1u);
        m_pNotice = dynamic_cast<KOrvanNoticeDlg*>(made[0]);
        ASSERT_NE(m_pNotice, nullptr);
        ASSERT_NE(m_pNotice->m_pCheckBox, nullptr);
        ASSERT_NE(m_pNotice->m_pOKButton, nullptr);
        m_pNotice->ShowWindow(eShow_Show, 0);
    }
    int32_t OKState() const { return m_pNotice->m_pOKButton->m_nButtonState; }

    ScratchGameTree m_Tree;
    KOrvanNoticeDlg* m_pNotice = nullptr;
};

TEST_F(NoticeDlgTest, TheBoxDecidesTheOKStateAndTheKeys) {
    EXPECT_EQ(m_pNotice->m_pEditor->m_wMaxLine, KOrvanNoticeDlg::kMaxLines);
    // A notice that fits its editor is read to its end at once: the bar's
    // position 0 is its range, and OK follows the unticked box.
    const struct {
        const char* name;
        uint8_t key;
        int handled;
        int32_t checked, state;
        bool shown;
    } steps[] = {
        {"Enter unchecked is swallowed", KOrvanNoticeDlg::kKeyEnter, 1, 0, eButtonState_Disabled, true},
        {"Escape does nothing", 1, 0, 0, eButtonState_Disabled, true},
        {"Space checks and enables", KOrvanNoticeDlg::kKeySpace, 0, 1, eButtonState_Normal, true},
        {"Space unchecks and disables", KOrvanNoticeDlg::kKeySpace, 0, 0, eButtonState_Disabled, true},
        {"keypad Enter unchecked", KOrvanNoticeDlg::kKeyPadEnter, 1, 0, eButtonState_Disabled, true},
        {"Space again", KOrvanNoticeDlg::kKeySpace, 0, 1, eButtonState_Normal, true},
        {"Enter checked accepts", KOrvanNoticeDlg::kKeyEnter, 1, 1, eButtonState_Normal, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(m_pNotice->OnKey(s.key), s.handled);
        EXPECT_EQ(m_pNotice->m_pCheckBox->GetCheck(), s.checked);
        EXPECT_EQ(OKState(), s.state);
        EXPECT_EQ(m_pNotice->IsVisible() != 0, s.shown);
    }
}

TEST_F(NoticeDlgTest, TheBoxCommandUpdatesOKUnlessItNamesAnotherOption) {
    m_pNotice->m_pCheckBox->SetCheck(1);
    {
        KLogCapture log;
        m_pNotice->OnCommand(KOrvanNoticeDlg::kCheckCommand, intptr_t(5 << 16 | 1));
        EXPECT_TRUE(log.Contains(u"KOrvanNoticeDlg::OnCommand() wOptionID=5")) << log.Dump();
    }
    m_pNotice->m_pCheckBox->SetCheck(0);
    m_pNotice->OnCommand(KOrvanNoticeDlg::kCheckCommand, 0);
    EXPECT_EQ(OKState(), eButtonState_Disabled);
    // OK with the box unchecked does nothing.
    m_pNotice->OnOK();
    EXPECT_TRUE(m_pNotice->IsVisible());
    // Other commands are not the notice's.
    EXPECT_EQ(m_pNotice->OnCommand(55, 0), 0);
}

TEST_F(NoticeDlgTest, TheWheelMovesOneLineWithinTheRange) {
    KScrollBarBase* bar = m_pNotice->m_pScrollBar;
    ASSERT_NE(bar, nullptr);
    bar->SetRange(2);
    const struct {
        int32_t delta, position;
    } steps[] = {{0, 0}, {1, 0}, {-1, 1}, {-1, 2}, {-1, 2}, {1, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.delta);
        EXPECT_EQ(m_pNotice->OnMouseWheel(s.delta), 1);
        EXPECT_EQ(bar->GetPosition(), s.position);
    }
}

TEST_F(NoticeDlgTest, OKInRegionFourRecordsThePatchForTheEscapedAccount) {
    const std::vector<uint8_t> version = {37, 0, 0, 0};
    {
        std::ofstream file(m_Tree.Path("PatchVersion.dat"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(version.data()), std::streamsize(version.size()));
    }
    ResetPatchVersion();
    KOptionConfig* options = Singletons().Fresh<KOptionConfig>();
    options->m_strFileName = KBasicString(u"../Game/Option.ini");
    CLoginManager* login = Singletons().Fresh<CLoginManager>();
    const struct {
        int32_t region;
        const char* account;
        const char16_t* key;  // empty: nothing recorded
    } cases[] = {
        {4, "abc", u"LASTPATCHVERSIONabc"},
        {4, "a=b]\n", u"LASTPATCHVERSIONa%3Db%5D%0A"},
        {0, "abc", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        Region().Set(c.region);
        options->SetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"LASTPATCHVERSIONabc"), KBasicString(u"1"));
        std::memset(login->m_szAccountID, 0, sizeof(login->m_szAccountID));
        std::strncpy(login->m_szAccountID, c.account, sizeof(login->m_szAccountID) - 1);
        m_pNotice->ShowWindow(eShow_Show, 0);
        m_pNotice->m_pCheckBox->SetCheck(1);
        m_pNotice->UpdateOKButtonState();
        std::filesystem::remove(m_Tree.Path("Game/Option.ini"));
        m_pNotice->OnOK();
        EXPECT_TRUE(m_pNotice->IsHidden());
        KBasicString value;
        if (*c.key) {
            ASSERT_EQ(options->GetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(c.key), value), KCONFIG_FOUND);
            EXPECT_EQ(value, u"37");
            EXPECT_TRUE(m_Tree.Exists("Game/Option.ini"));
            EXPECT_EQ(options->BuildFileText().find(u"a=b]"), std::u16string::npos);
        } else {
            options->GetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"LASTPATCHVERSIONabc"), value);
            EXPECT_EQ(value, u"1");  // another region records nothing
        }
    }
    ResetPatchVersion();
}

}  // namespace
