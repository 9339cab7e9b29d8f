// The account dialog and its sub-menu: the remembered account, the edits'
// limits, Enter and the login button, and the account web page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "login/KOrvanVerIDDlg.h"
#include "ui/KSpellTileFun.h"
#include "login/LoginManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KEdit.h"
#include "ui/KWindowManager.h"

namespace {

// The tests load a dialog from layout text, drive it through the window manager or by calling its
// handlers directly, and read the result back from its edits, the option settings, the log and the
// recorded draw calls. The settings and the region are shared state that a dialog reads while it
// is made or shown, so a test sets them up before that step. The two layout strings stand in for
// the game's own layout data and carry just the child windows these tests need.
constexpr char kVerIDLayout[] = R"(<Layout>
  <Dialog Class="KOrvanVerIDDlg" X="362" Y="440" Width="300" Height="160">
    <Child Kind="KSimplePicture" X="0" Y="0" Width="300" Height="160"/>
    <Child Kind="KSimplePicture" X="50" Y="0" Width="200" Height="80"/>
    <Child Kind="KEdit" X="90" Y="30" Width="180" Height="20"/>
    <Child Kind="KEdit" X="90" Y="60" Width="180" Height="20"/>
    <Child Kind="KCheckBox" X="90" Y="90" Width="16" Height="16"/>
    <Child Kind="KButton" X="110" Y="120" Width="85" Height="24"/>
    <Child Kind="KSimplePicture" X="20" Y="90" Width="60" Height="16"/>
  </Dialog>
</Layout>)";

// Each row starts 43 pixels below the one before but is 44 high, so neighbours share one pixel
// line; the last row ends at 86 + 44 = 130, inside the height of 132.
constexpr char kSubMenuLayout[] = R"(<Layout>
  <Dialog Class="KOrvanVerIDSubMenu" X="880" Y="560" Width="124" Height="132">
    <Child Kind="KButton" X="0" Y="0" Width="124" Height="44"/>
    <Child Kind="KButton" X="0" Y="43" Width="124" Height="44"/>
    <Child Kind="KButton" X="0" Y="86" Width="124" Height="44"/>
  </Dialog>
</Layout>)";

// Holds what the account tests share: making the dialog and reading the remembered name straight
// from the options, so that a check does not depend on what the dialog shows.
class VerIDDlgTest : public GameTestFixture {
protected:
    // Gives null when the text yields no dialog or one of another class, so a caller asserts on
    // the result before it touches a member.
    KOrvanVerIDDlg* Make() {
        UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
        const auto dialogs = LoadLayoutText(UI().Manager(), kVerIDLayout);
        return dialogs.empty() ? nullptr : dynamic_cast<KOrvanVerIDDlg*>(dialogs[0]);
    }
    KOptionConfig* Options() { return KOptionConfig::Instance(); }
    // The result of the lookup is not looked at: the string starts empty, and callers judge by the
    // text alone.
    KBasicString Remembered() {
        KBasicString value;
        Options()->GetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTLOGINNAME"), value);
        return value;
    }
};

// One dialog serves all four cases, which shows that the account is filled in at each show and not
// just when the dialog is made. The limit of 12 decides between filling and leaving empty: a
// stored name of 13 characters still ticks the box and sends the focus to the password.
TEST_F(VerIDDlgTest, TheRememberedAccountFillsTheEditWhenItFits) {
    Singletons().Fresh<KOptionConfig>();
    KOrvanVerIDDlg* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pRememberCheck, nullptr);
    EXPECT_EQ(dialog->m_pAccountEdit->nMaxLength, 12);
    EXPECT_TRUE(dialog->m_pPasswordEdit->m_bPassword);
    struct Case {
        const char16_t* stored;
        const char16_t* shown;
        int32_t checked;
        bool passwordFocus;
    } const cases[] = {
        {u"tester", u"tester", 1, true},
        {u"a%3Db", u"a=b", 1, true},                 // stored escaped
        {u"abcdefghijklm", u"", 1, true},            // 13: ticked, not filled
        {u"", u"", 0, false},
    };
    for (const Case& c : cases) {
        // The stored texts are plain ASCII, so narrowing them character by character loses nothing
        // in the trace.
        SCOPED_TRACE(std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
        // The value has to be in the options before the show, because the show is what reads it.
        Options()->SetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTLOGINNAME"), KBasicString(c.stored));
        UI().Manager()->ShowDialog(eShow_Show, KOrvanVerIDDlg::kKind, 0);
        EXPECT_EQ(dialog->m_pAccountEdit->GetWindowText(), c.shown);
        EXPECT_EQ(dialog->m_pRememberCheck->GetCheck(), c.checked);
        EXPECT_EQ(dialog->m_pPasswordEdit->HasFocus() != 0, c.passwordFocus);
        EXPECT_EQ(dialog->m_pAccountEdit->HasFocus() != 0, !c.passwordFocus);
        // Puts something into the password edit, so that the check after the hide proves the text
        // was cleared and not merely never set.
        dialog->m_pPasswordEdit->SetWindowText(KBasicString(u"pw"), 2);
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanVerIDDlg::kKind, 0);
        EXPECT_TRUE(dialog->m_pAccountEdit->GetWindowText().IsEmpty());
        EXPECT_TRUE(dialog->m_pPasswordEdit->GetWindowText().IsEmpty());
    }
}

// The button needs text in both edits: the account alone leaves it disabled, adding the password
// enables it, and emptying the account disables it again although the password is still there.
TEST_F(VerIDDlgTest, TheLoginButtonFollowsTheEditsAndEnterNeedsText) {
    Singletons().Fresh<KOptionConfig>();
    KOrvanVerIDDlg* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanVerIDDlg::kKind, 0);
    dialog->m_pAccountEdit->SetWindowText(KBasicString(u"tester"), 6);
    EXPECT_EQ(dialog->m_pLoginButton->m_nButtonState, eButtonState_Disabled);
    dialog->m_pPasswordEdit->SetWindowText(KBasicString(u"pw"), 2);
    EXPECT_EQ(dialog->m_pLoginButton->m_nButtonState, eButtonState_Normal);
    dialog->m_pAccountEdit->SetWindowText(KBasicString(), 0);
    EXPECT_EQ(dialog->m_pLoginButton->m_nButtonState, eButtonState_Disabled);
    // Enter in the empty account edit does nothing; pressing the disabled
    // button does nothing either (no login, nothing remembered).
    dialog->m_pAccountEdit->ObtainFocus();
    dialog->m_pAccountEdit->OnChar(u"\r");
    EXPECT_TRUE(dialog->m_pAccountEdit->HasFocus());
    // The value "old" is a marker. A login that went ahead would write the option, either emptying
    // it or storing the account, so finding "old" afterwards shows that OnOK stopped before that.
    Options()->SetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTLOGINNAME"), KBasicString(u"old"));
    dialog->OnOK();
    EXPECT_EQ(Remembered(), u"old");
}

// Tab as a person presses it: the key types its control character (which
// the input manager hands to the focus window first), then the key itself
// reaches the focus window. The focus goes from the account to the
// password and back, the texts keep no tab.
TEST_F(VerIDDlgTest, TabMovesBetweenTheAccountAndThePasswordAsTheKeyboardDeliversIt) {
    Singletons().Fresh<KOptionConfig>();
    KOrvanVerIDDlg* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    KWindowManager* windows = UI().Manager();
    windows->ShowDialog(eShow_Show, KOrvanVerIDDlg::kKind, 0);
    ASSERT_TRUE(dialog->m_pAccountEdit->HasFocus());
    // Goes through the window manager and not to an edit, so the focus decides who receives each
    // part. The key is released too, so no step starts with it held down.
    auto pressTab = [&] {
        windows->OnChar(u"\t");
        windows->OnKeyDown(15);
        windows->OnKeyUp(15);
    };
    // The steps build on one another, and their order matters: each types into the edit where the
    // previous Tab left the focus, starting at the account.
    struct Step {
        const char16_t* typed;
        bool accountFocusAfterTab;
    } const steps[] = {
        {u"tester", false},  // account -> password
        {u"secret", true},   // password -> account (the Tab order wraps)
        {u"", false},        // an untouched field moves on as well
    };
    for (const Step& step : steps) {
        TypeChars(windows, step.typed);
        pressTab();
        // Both edits are checked, so a Tab that left the focus on neither or on both would fail.
        EXPECT_EQ(dialog->m_pAccountEdit->HasFocus() != 0, step.accountFocusAfterTab);
        EXPECT_EQ(dialog->m_pPasswordEdit->HasFocus() != 0, !step.accountFocusAfterTab);
    }
    // A tab character that reached an edit as text would show up here as an extra character at the
    // end.
    EXPECT_EQ(dialog->m_pAccountEdit->GetWindowText(), u"tester");
    EXPECT_EQ(dialog->m_pPasswordEdit->GetWindowText(), u"secret");
}

// The login is attempted for real but has no engine to connect with, so what remains to check is
// what OnOK does on the way: it writes or clears the remembered name and logs a line with a sum
// over the account's characters.
TEST_F(VerIDDlgTest, AnUntickedBoxForgetsTheAccountAndATickedOneKeepsItEscaped) {
    Singletons().Fresh<KOptionConfig>();
    KSystemConfig* config = Singletons().Fresh<KSystemConfig>();
    config->SetSectionValue(KBasicString(u"IDSCSERVERINFO"));
    config->SetVarValue(KBasicString(u"IDSCSERVERINFO"), KBasicString(u"IDSCSERVER0"), KBasicString(u"127.0.0.1:1"));
    CLoginManager* login = Singletons().Fresh<CLoginManager>();
    // The count is a field of its own next to the vector, so both are filled by hand to describe
    // the same single server.
    login->m_nNumIDSCServers = 1;
    login->m_vecIDSCServer.PushBack(new SIDSCServerInfo{"127.0.0.1", 1});
    KOrvanVerIDDlg* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanVerIDDlg::kKind, 0);
    // The '=' has the character code 0x3D, which is why the account comes back from the options as
    // a%3Db.
    dialog->m_pAccountEdit->SetWindowText(KBasicString(u"a=b"), 3);
    dialog->m_pPasswordEdit->SetWindowText(KBasicString(u"pw"), 2);
    dialog->m_pRememberCheck->SetCheck(1);
    // Made after the setup, so it holds the lines of the login attempts.
    KLogCapture log;
    dialog->OnOK();  // no engine: the login ends in the connect-error text
    EXPECT_EQ(Remembered(), u"a%3Db");
    // The codes are 97 + 61 + 98 = 256, so the logged number is a sum of the characters and not
    // the account's length, which is 3.
    EXPECT_TRUE(log.Contains(u"IDPwdProcess nMemberCount[256] m_nNumIDSCServers[1]")) << log.Dump();  // a + = + b
    EXPECT_FALSE(log.Contains(u"pw\n"));
    dialog->m_pRememberCheck->SetCheck(0);
    // The edits still hold their text after the first failed login, so the second one differs in
    // the tick alone.
    dialog->OnOK();
    EXPECT_TRUE(Remembered().IsEmpty());
    // The login button's click logs in as OK does.
    dialog->m_pRememberCheck->SetCheck(1);
    // The handler is called directly below, so it must be set. The option is empty at this point,
    // and finding the escaped name again can only come from the click.
    ASSERT_TRUE(dialog->m_pLoginButton->m_pfnClickHandler);
    dialog->m_pLoginButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_EQ(Remembered(), u"a%3Db");
}

// The region is set before the dialog is made, since the width is checked without a show. The
// dialog grows from the layout's 300 to 420 and the account edit from 180 to 247, so the edit does
// not grow by the same amount or in the same ratio.
TEST_F(VerIDDlgTest, RegionSixWidensTheDialogButStopsTheAccountAtTwelve) {
    Singletons().Fresh<KOptionConfig>();
    Region().Set(6);
    KOrvanVerIDDlg* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_nWidth, 420);
    EXPECT_EQ(dialog->m_pAccountEdit->nMaxLength, 12);
    EXPECT_EQ(dialog->m_pPasswordEdit->nMaxLength, 20);
    EXPECT_EQ(dialog->m_pAccountEdit->m_nWidth, 247);
    ASSERT_NE(dialog->m_pSpellTile, nullptr);
    ASSERT_NE(dialog->m_pSpellTile->AccessCutPic(0), nullptr);
    EXPECT_EQ(dialog->m_pSpellTile->AccessCutPic(0)->m_strPicName, u"NLOGIN.SIG006TK");
    EXPECT_FLOAT_EQ(dialog->m_pSpellTile->CutPicWidth(0, -1.0f), 420.0f);
    // Making the dialog in region 1 after region 6 must still work within the same test.
    Region().Set(1);
    KOrvanVerIDDlg* first = Make();
    ASSERT_NE(first, nullptr);
}

// The region is passed as an argument, so neither a dialog nor a region setting is needed. Region
// 5 gets the page stored for 0, while 7 has its own entry.
TEST_F(VerIDDlgTest, TheAccountWebPageIsASettingOfTheRegion) {
    KSystemConfig* config = Singletons().Fresh<KSystemConfig>();
    config->SetSectionValue(KBasicString(u"SYSTEMOPTION"));
    config->SetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"ACCOUNTWEBPAGE0"), KBasicString(u"https://example.org/a"));
    config->SetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"ACCOUNTWEBPAGE7"), KBasicString(u"https://example.org/b"));
    EXPECT_EQ(KOrvanVerIDSubMenu::AccountWebPage(0), u"https://example.org/a");
    EXPECT_EQ(KOrvanVerIDSubMenu::AccountWebPage(5), u"https://example.org/a");
    EXPECT_EQ(KOrvanVerIDSubMenu::AccountWebPage(7), u"https://example.org/b");
    EXPECT_TRUE(KOrvanVerIDSubMenu::AccountWebPage(1).IsEmpty());  // not configured
    EXPECT_TRUE(KOrvanVerIDSubMenu::AccountWebPage(2).IsEmpty());  // no page in region 2
}

// The background picture lies under the dialog's cache and the logo over
// its children, both at the dialog's corner whatever place the layout gives
// their windows; regions 5 and 6 draw no background.
TEST_F(VerIDDlgTest, TheBackgroundAndTheLogoLieAtTheDialogsCorner) {
    struct Case {
        int32_t region;
        bool background;
    } const cases[] = {{0, true}, {1, true}, {5, false}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Singletons().Fresh<KOptionConfig>();
        Region().Set(c.region);
        KOrvanVerIDDlg* dialog = Make();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->m_pBackPicWnd && dialog->m_pLogoPicWnd && dialog->m_pBackPicWnd->m_pSpellTile &&
                    dialog->m_pLogoPicWnd->m_pSpellTile);
        // Marker names let the draw calls of the two pictures be told apart from everything else
        // that is drawn.
        dialog->m_pBackPicWnd->m_pSpellTile->CutPicSetName(u"T.LOGINBACK");
        dialog->m_pLogoPicWnd->m_pSpellTile->CutPicSetName(u"T.LOGINLOGO");
        for (KWindowBase* window : {dialog->m_pBackPicWnd, dialog->m_pLogoPicWnd}) {
            window->m_nX = 30;  // away from the dialog's corner
            window->m_nY = 20;
            window->m_bHidden = 1;  // drawn by the dialog only
        }
        UI().Manager()->ShowDialog(eShow_Show, KOrvanVerIDDlg::kKind, 0);
        // Made after the show, so the render call below is what fills its list.
        EngineTestRenderer renderer;
        dialog->RenderWindow(KPoint{0, 0}, 0);
        // The index is raised before it is used, so positions start at 1 and 0 means that no such
        // call was found.
        size_t back = 0, logo = 0, cache = 0, index = 0;
        for (const auto& call : renderer.m_vecCalls) {
            ++index;
            // Keeps the first cache draw only; a later one would shift the mark that the two
            // pictures are compared with.
            if (call.name == "DrawTileTexture" && !cache) cache = index;
            if (call.name != "DrawTileName") continue;
            // Arguments 2 and 3 are the position. A picture drawn at its own window's 30, 20 does
            // not match and is not counted.
            const bool atCorner = call.args[2] == double(dialog->m_nX) && call.args[3] == double(dialog->m_nY);
            if (call.text == u"T.LOGINBACK" && atCorner) back = index;
            if (call.text == u"T.LOGINLOGO" && atCorner) logo = index;
        }
        EXPECT_EQ(back != 0, c.background);
        ASSERT_NE(cache, 0u);
        if (c.background) EXPECT_LT(back, cache) << "under the cache";
        // This also proves that the logo was drawn: a missing one leaves 0, which cannot be
        // greater than a cache position of at least 1.
        EXPECT_GT(logo, cache) << "over the cache and the children";
        UI().Manager()->ShowDialog(eShow_Hide, KOrvanVerIDDlg::kKind, 0);
    }
}

// The sub-menu's picture is three button rows, 43 pixels apart, 124 x 44.
TEST_F(VerIDDlgTest, TheSubMenuPictureIsThreeRows) {
    // Loaded here and not through Make, which accepts the account dialog's class alone.
    UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
    const auto dialogs = LoadLayoutText(UI().Manager(), kSubMenuLayout);
    auto* menu = dialogs.empty() ? nullptr : dynamic_cast<KOrvanVerIDSubMenu*>(dialogs[0]);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->m_pSpellTile, nullptr);
    // A picture tile without any cut picture gets one, so that there is an entry to carry the
    // marker name.
    if (menu->m_pSpellTile->Count() == 0) menu->m_pSpellTile->CreateCutPicDataSize(1);
    menu->m_pSpellTile->CutPicSetName(u"T.MENUROW");
    menu->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    menu->RenderWindow(KPoint{0, 0}, 0);
    // Each row is x, y, width and height. The drawn size is a size argument times its scale,
    // rounded because the product need not be a whole number.
    std::vector<std::vector<double>> rows;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"T.MENUROW") rows.push_back({call.args[2], call.args[3], std::round(call.args[4] * call.args[6]), std::round(call.args[5] * call.args[7])});
    // Comparing whole vectors checks the number of rows and their order as well. The positions
    // count from the menu's own corner, not from the 880, 560 of the layout.
    EXPECT_EQ(rows, (std::vector<std::vector<double>>{{0, 0, 124, 44}, {0, 43, 124, 44}, {0, 86, 124, 44}}));
    EXPECT_FALSE(renderer.Calls("DrawTileTexture").empty()) << "the cache is drawn";
}

}  // namespace
