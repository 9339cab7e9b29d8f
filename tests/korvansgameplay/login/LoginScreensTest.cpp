// The login screens' windows one by one: the world and branch lists with
// their states, the saved world row, the character list's New and Delete,
// the summary lines, the name rules, the face and hair wrap and the Create
// button, each over the test login layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "LoginScreensLayout.h"
#include "PlatformClock.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/IgnoreWordManager.h"
#include "base/SysFunctionManager.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "login/KOrvanChosCharDlg.h"
#include "login/KOrvanCreateCharDlg.h"
#include "login/KOrvanSelectVWDlg.h"
#include "login/LoginManager.h"
#include "render/Font.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KListCtrl.h"
#include "ui/KWindowManager.h"

namespace {

SLoginPlayerInfo ScreenCharacter(const std::u16string& name, uint8_t type) {
    SLoginPlayerInfo player;
    for (size_t i = 0; i < name.size() && i < kLoginNameMaxChars; ++i) player.szName[i] = name[i];
    player.byCharType = type;
    player.byLevel = 12;
    return player;
}

class LoginScreensTest : public GameTestFixture {
protected:
    LoginScreensTest() {
        Singletons().Fresh<KSystemConfig>();
        Region().Set(0);
        Singletons().Fresh<KOptionConfig>()->Init();
        m_pLogin = Singletons().Fresh<CLoginManager>();
        UI().Layouts({loginscreens::kLoginScreensGroups});
        m_Dialogs = LoadLayoutText(UI().Manager(), loginscreens::Layout(), "login screens layout");
        KWindowManager* windows = UI().Manager();
        m_pWorlds = dynamic_cast<KOrvanSelectVWDlg*>(windows->GetDialog(KOrvanSelectVWDlg::kKind));
        m_pChoice = dynamic_cast<KOrvanChosCharDlg*>(windows->GetDialog(KOrvanChosCharDlg::kKind));
        m_pCreate = dynamic_cast<KOrvanCreateCharDlg*>(windows->GetDialog(KOrvanCreateCharDlg::kKind));
    }
    // Worlds from the world text and one state entry per branch.
    void Worlds(const char16_t* text, std::vector<SLoginWorldEntry> states) {
        m_pLogin->m_pVWorldStateList = new SLoginWorldStateList();
        for (const SLoginWorldEntry& entry : states) m_pLogin->m_pVWorldStateList->vecEntry.PushBack(entry);
        m_pLogin->SetWorldList(text);
        m_pWorlds->SetVWData(&m_pLogin->m_vecVWorld);
    }
    std::u16string Cell(KListCtrl* list, int32_t row, int32_t cell) {
        KBasicString text;
        list->GetListItem(row)->GetContent(cell)->GetString(text);
        return std::u16string(text.View());
    }
    void Characters(std::vector<SLoginPlayerInfo> players) {
        m_pLogin->m_vecPlayerList.Resize(0);
        for (const SLoginPlayerInfo& p : players) m_pLogin->m_vecPlayerList.PushBack(p);
        m_pLogin->m_pCurLoginState = CLoginChosChar::Instance();
    }
    CLoginManager* m_pLogin;
    std::vector<KDialogBase*> m_Dialogs;
    KOrvanSelectVWDlg* m_pWorlds = nullptr;
    KOrvanChosCharDlg* m_pChoice = nullptr;
    KOrvanCreateCharDlg* m_pCreate = nullptr;
};

TEST_F(LoginScreensTest, TheLayoutBuildsEveryLoginWindowWithItsChildren) {
    ASSERT_NE(m_pWorlds, nullptr);
    EXPECT_NE(m_pWorlds->m_pWorldList, nullptr);
    EXPECT_NE(m_pWorlds->m_pBranchList, nullptr);
    ASSERT_NE(m_pChoice, nullptr);
    ASSERT_NE(m_pChoice->m_pCharListDlg, nullptr);
    EXPECT_NE(m_pChoice->m_pCharListDlg->m_pCharList, nullptr);
    EXPECT_NE(m_pChoice->m_pEnterButton, nullptr);
    ASSERT_NE(m_pCreate, nullptr);
    ASSERT_NE(m_pCreate->m_pSettingDlg, nullptr);
    EXPECT_NE(m_pCreate->m_pSettingDlg->m_pCheckNameButton, nullptr);
    EXPECT_NE(m_pCreate->m_pRaceHelp, nullptr);
    EXPECT_NE(m_pCreate->m_pRaceHelp->m_pHelpViewer, nullptr);
    // 1024 x 768: Create at (452, 652), zoom at (830, 646), list panel at (783, 284).
    EXPECT_EQ(m_pCreate->m_pCreateButton->m_nX, 452);
    EXPECT_EQ(m_pCreate->m_pCreateButton->m_nY, 652);
    EXPECT_EQ(m_pCreate->m_pZoomButton->m_nX, 830);
    EXPECT_EQ(m_pCreate->m_pZoomButton->m_nY, 646);
    EXPECT_EQ(m_pChoice->m_pCharListDlg->m_nX, 783);
    EXPECT_EQ(m_pChoice->m_pCharListDlg->m_nY, 284);
}

// Status 2 worlds are not listed; the default branch is the first of the
// lowest status below 2; status 4 disables OK; 5 ends the list (and disables OK when it comes first); an unknown
// status is listed as 4 with a line.
TEST_F(LoginScreensTest, WorldAndBranchRowsFollowTheirStates) {
    struct Case {
        const char* name;
        std::vector<uint8_t> states;
        int32_t rows;
        int32_t selected;
        int32_t okState;
    } const cases[] = {
        {"1 0 0", {1, 0, 0}, 3, 1, 0}, {"3 2", {3, 2}, 2, 0, 0},  {"0 5 0", {0, 5, 0}, 1, 0, 0},
        {"4", {4}, 1, 0, 2},           {"9", {9}, 1, 0, 2},       {"6 1", {6, 1}, 2, 1, 0},
        {"5 0", {5, 0}, 0, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text = u"Hidden,0,0,0,H1;Alpha(New)X,1,0,0";
        std::vector<SLoginWorldEntry> entries{SLoginWorldEntry{0, 0, 2, 0, 0}};
        for (size_t b = 0; b < c.states.size(); ++b) {
            text += u",B" + std::u16string(1, char16_t(u'1' + b));
            entries.push_back(SLoginWorldEntry{1, uint8_t(b), 1, c.states[b], uint8_t(b == 0 ? 1 : 0)});
        }
        KLogCapture log;
        Worlds(text.c_str(), entries);
        ASSERT_EQ(m_pWorlds->m_pWorldList->GetItemCount(), 1);
        EXPECT_EQ(m_pWorlds->GetWorldRealIndex(0), 1);
        EXPECT_EQ(m_pWorlds->GetWorldRealIndex(1), -1);
        m_pWorlds->SetBranchData(0);
        EXPECT_EQ(m_pWorlds->m_pBranchList->GetItemCount(), c.rows);
        EXPECT_EQ(m_pWorlds->m_pBranchList->GetSelectItemIndex(), c.selected);
        EXPECT_EQ(m_pWorlds->m_pOKButton->m_nButtonState, c.okState);
        EXPECT_EQ(log.Contains(u"branch status 9"), c.states[0] == 9) << log.Dump();
    }
}

TEST_F(LoginScreensTest, WorldNamesColourTheBracketAndPKColumnsFollowTheSwitch) {
    for (int pkSwitch : {0, 1}) {
        SCOPED_TRACE(pkSwitch);
        Switches().Set(FO_ENABLENEWBRANCHPKTYPE, pkSwitch);
        Worlds(u"Alpha(New)X,1,0,0,B1;Plain)(,0,0,0,C1", {SLoginWorldEntry{0, 0, 1, 0, 1}, SLoginWorldEntry{1, 0, 1, 0, 0}});
        KListCtrl* list = m_pWorlds->m_pWorldList;
        ASSERT_EQ(list->GetItemCount(), 2);
        auto* composite = dynamic_cast<KListItemCompositeContent*>(list->GetListItem(0)->GetContent(1));
        ASSERT_NE(composite, nullptr);
        KBasicString part;
        composite->m_Item.GetContent(0)->GetString(part);
        EXPECT_EQ(part, u"Alpha(");
        composite->m_Item.GetContent(1)->GetString(part);
        EXPECT_EQ(part, u"New");
        composite->m_Item.GetContent(2)->GetString(part);
        EXPECT_EQ(part, u")");
        EXPECT_EQ(Cell(list, 1, 1), u"Plain)(");
        EXPECT_EQ(list->GetListItem(0)->GetContentCount(), pkSwitch ? 2 : 3);
        m_pWorlds->SetBranchData(0);
        EXPECT_EQ(m_pWorlds->m_pBranchList->GetListItem(0)->GetContentCount(), pkSwitch ? 3 : 2);
    }
}

TEST_F(LoginScreensTest, RegionFourWorldsSortByKeyKeepingListOrderForTies) {
    Region().Set(4);
    Worlds(u"W0,0,5,0,A;W1,0,2,0,A;W2,0,5,0,A;W3,0,2,0,A;W4,0,1,0,A",
           {SLoginWorldEntry{0, 0, 1, 0, 0}, SLoginWorldEntry{1, 0, 1, 0, 0}, SLoginWorldEntry{2, 0, 1, 0, 0},
            SLoginWorldEntry{3, 0, 1, 0, 0}, SLoginWorldEntry{4, 0, 1, 0, 0}});
    std::vector<int32_t> order;
    for (int32_t row = 0; row < m_pWorlds->m_vecWorldIndex.Count(); ++row) order.push_back(m_pWorlds->GetWorldRealIndex(row));
    EXPECT_EQ(order, (std::vector<int32_t>{4, 1, 3, 0, 2}));
}

// The saved world row: a row of the list is chosen and its branches shown;
// text or a row past the list chooses nothing and shows no branches, with a
// line.
TEST_F(LoginScreensTest, TheSavedWorldRowIsChosenOnlyWhenItNamesARow) {
    struct Case {
        const char16_t* saved;
        int32_t world;
        bool logged;
    } const cases[] = {{u"1", 1, false}, {u"abc", -1, true}, {u"300", -1, true}, {u"", -1, false}, {u"2", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved, c.saved + std::char_traits<char16_t>::length(c.saved)));
        Worlds(u"One,0,0,0,A1;Two,0,0,0,B1,B2", {SLoginWorldEntry{0, 0, 1, 0, 0}, SLoginWorldEntry{1, 0, 1, 1, 0},
                                                 SLoginWorldEntry{1, 1, 1, 0, 0}});
        KOptionConfig::Instance()->SetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTVIEWWORLD"),
                                               KBasicString(c.saved));
        KLogCapture log;
        m_pWorlds->OnShowWindow(1);
        EXPECT_EQ(m_pWorlds->m_pWorldList->GetSelectItemIndex(), c.world < 0 ? -1 : c.world);
        EXPECT_EQ(log.Contains(u"DEFAULTVIEWWORLD"), c.logged) << log.Dump();
        if (c.world >= 0) {
            EXPECT_EQ(m_pWorlds->m_pBranchList->GetItemCount(), 2);
            EXPECT_EQ(m_pWorlds->m_pBranchList->GetSelectItemIndex(), 1);
        } else {
            EXPECT_EQ(m_pWorlds->m_pOKButton->m_nButtonState, 2);
            EXPECT_EQ(m_pWorlds->OnKey(28), 1);  // consumed, nothing sent
            // The branches of the row chosen before are gone.
            if (c.logged) EXPECT_EQ(m_pWorlds->m_pBranchList->GetItemCount(), 0);
        }
    }
}

// New is refused at six characters; Delete only for a selected character
// not marked for deletion and without restriction; the tip says why.
TEST_F(LoginScreensTest, NewDeleteAndEnterFollowTheSelectedCharacter) {
    SetUIStrings({{11032, u"R1"}, {11033, u"R2"}, {11035, u"R4"}});
    KCharListDlg* panel = m_pChoice->m_pCharListDlg;
    struct Case {
        const char* name;
        int32_t count;
        uint8_t restriction, deleting, rename;
        int32_t row;
        int32_t newState, deleteState, enterState;
        const char16_t* tip;
    } const cases[] = {
        {"plain", 2, 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"restricted 2", 2, 2, 0, 0, 0, 0, 2, 0, u"R2"},
        {"restricted 3", 2, 3, 0, 0, 0, 0, 2, 0, nullptr},
        {"restricted 4", 2, 4, 0, 0, 0, 0, 2, 0, u"R4"},
        {"deleting", 2, 0, 1, 0, 0, 0, 2, 0, nullptr},
        {"six", 6, 0, 0, 0, 0, 2, 0, 0, nullptr},
        {"none", 0, 0, 0, 0, 255, 0, 2, 2, nullptr},
        {"rename", 2, 0, 0, 1, 0, 2, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SLoginPlayerInfo> players;
        for (int32_t i = 0; i < c.count; ++i) {
            SLoginPlayerInfo p = ScreenCharacter(u"Hero" + std::u16string(1, char16_t(u'0' + i)), 2);
            if (i == 0) {
                p.byDeleteRestrict = c.restriction;
                p.byWaitDelete = c.deleting;
                p.byReName = c.rename;
            }
            players.push_back(p);
        }
        Characters(players);
        m_pLogin->m_bySelChar = uint8_t(c.row);
        ASSERT_EQ(m_pChoice->InitPlayer(&m_pLogin->m_vecPlayerList), 0);
        EXPECT_EQ(panel->m_pNewButton->m_nButtonState, c.newState);
        EXPECT_EQ(panel->m_pDeleteButton->m_nButtonState, c.deleteState);
        EXPECT_EQ(m_pChoice->m_pEnterButton->m_nButtonState, c.enterState);
        KFormattedTextData* tip = nullptr;
        const int answer = panel->QueryTipData(panel->m_pDeleteButton, &tip, nullptr, nullptr, -1);
        EXPECT_EQ(answer, c.tip ? 0 : 1);
    }
}

// The character list panel is drawn into the character screen's cache. A
// change of its own (a row chosen) keeps the screen's cache and drops the
// panel's mark of being in it, so the panel draws itself as it is now over
// the cache; a notice of the screen passes down to the panel, and the
// screen's next cache takes the panel in again.
TEST_F(LoginScreensTest, TheListPanelsChangeShowsOverTheScreensCacheUntilTheScreenCachesAgain) {
    KCharListDlg* panel = m_pChoice->m_pCharListDlg;
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* what;
        bool fromPanel;       // the notice starts at the panel's list (else at the screen)
        int32_t screenCache;  // the screen's cache still valid afterwards
    } const cases[] = {
        {"a row of the panel chosen", true, 1},
        {"the screen changed", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pChoice->m_bCacheValid = 1;
        panel->m_bCached = 1;  // drawn into the screen's cache
        if (c.fromPanel)
            panel->m_pCharList->OnDirtyNotify();
        else
            m_pChoice->OnDirtyNotify();
        EXPECT_EQ(m_pChoice->m_bCacheValid, c.screenCache);
        EXPECT_EQ(panel->m_bCached, 0) << "the panel draws itself";
    }
}

// The back and enter buttons are drawn live over the screen's cache in
// every frame, each with its frame picture 14 pixels out to the left and
// above, in white; the summary goes under the screen's cache and children.
TEST_F(LoginScreensTest, TheBackAndEnterButtonsAreDrawnLiveInTheirFrames) {
    EngineTestRenderer renderer;
    KButtonBase* back = m_pChoice->m_pPrevButton;
    KButtonBase* enter = m_pChoice->m_pEnterButton;
    ASSERT_TRUE(back && enter && m_pChoice->m_pPrevFrameWnd && m_pChoice->m_pEnterFrameWnd);
    ASSERT_TRUE(back->m_pSpellTile && enter->m_pSpellTile && m_pChoice->m_pPrevFrameWnd->m_pSpellTile &&
                m_pChoice->m_pEnterFrameWnd->m_pSpellTile);
    back->m_pSpellTile->CutPicSetName(u"T.BACK");
    enter->m_pSpellTile->CutPicSetName(u"T.ENTER");
    m_pChoice->m_pPrevFrameWnd->m_pSpellTile->CutPicSetName(u"T.BACKFRAME");
    m_pChoice->m_pEnterFrameWnd->m_pSpellTile->CutPicSetName(u"T.ENTERFRAME");
    Characters({ScreenCharacter(u"Hero", 2)});
    m_pLogin->m_bySelChar = 0;
    ASSERT_EQ(m_pChoice->InitPlayer(&m_pLogin->m_vecPlayerList), 0);
    m_pChoice->SetRelativePos(5, 7);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->RenderWindow(KPoint{0, 0}, 0);  // builds the screen's cache
    ASSERT_EQ(m_pChoice->m_bCacheValid, 1);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer.ClearCalls();
        m_pChoice->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::u16string> buttons;
        std::vector<std::vector<double>> frames;
        size_t name = 0, cache = 0, index = 0;
        for (const auto& call : renderer.m_vecCalls) {
            ++index;
            if (call.name == "DrawText" && call.text == u"Hero") name = index;
            if (call.name == "DrawTileTexture" && !cache) cache = index;
            if (call.name != "DrawTileName") continue;
            if (call.text == u"T.BACK" || call.text == u"T.ENTER") buttons.push_back(call.text);
            if (call.text == u"T.BACKFRAME" || call.text == u"T.ENTERFRAME")
                frames.push_back({call.args[2], call.args[3], call.args[9]});
        }
        EXPECT_EQ(buttons, (std::vector<std::u16string>{u"T.BACK", u"T.ENTER"})) << "drawn live";
        const double white = double(0xFFFFFFFFu);
        EXPECT_EQ(frames, (std::vector<std::vector<double>>{
                              {double(back->m_nX + 5 - 14), double(back->m_nY + 7 - 14), white},
                              {double(enter->m_nX + 5 - 14), double(enter->m_nY + 7 - 14), white}}));
        EXPECT_TRUE(name && cache && name < cache) << "the summary under the cache";
    }
}

// The creation screen draws its two highlights 14 pixels out to the left
// of and above the back and Create buttons, whatever place the layout gives
// the highlight windows themselves.
TEST_F(LoginScreensTest, TheCreationHighlightsSitBesideTheirButtonsWhereverTheLayoutPutsThem) {
    ASSERT_NE(m_pCreate, nullptr);
    KWindowBase* highlights[2] = {m_pCreate->m_pPrevHighlight, m_pCreate->m_pCreateHighlight};
    KWindowBase* buttons[2] = {m_pCreate->m_pPrevButton, m_pCreate->m_pCreateButton};
    const char16_t* names[2] = {u"T.BACKLIGHT", u"T.CREATELIGHT"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(highlights[i] && buttons[i] && highlights[i]->m_pSpellTile);
        highlights[i]->m_pSpellTile->CutPicSetName(names[i]);
        highlights[i]->m_nX = 300 + 10 * i;  // away from the screen's corner
        highlights[i]->m_nY = 200 + 10 * i;
        highlights[i]->m_bHidden = 1;  // drawn by the screen only
    }
    m_pCreate->SetRelativePos(5, 7);
    m_pCreate->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    m_pCreate->RenderWindow(KPoint{0, 0}, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        bool found = false;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != names[i]) continue;
            found = true;
            EXPECT_EQ(call.args[2], double(buttons[i]->m_nX + 5 - 14));
            EXPECT_EQ(call.args[3], double(buttons[i]->m_nY + 7 - 14));
            break;
        }
        EXPECT_TRUE(found);
    }
}

// The race help window draws its background window's picture at its own
// corner, whatever place the layout gives the background window (which takes
// the help window's size), at 60 % of the help's alpha, 90 % in region 6.
TEST_F(LoginScreensTest, TheRaceHelpBackgroundLiesAtTheHelpCornerWithTheRegionsAlpha) {
    ASSERT_NE(m_pCreate, nullptr);
    KRaceHelpWindow* help = m_pCreate->m_pRaceHelp;
    ASSERT_TRUE(help && help->m_pBackground && help->m_pBackground->m_pSpellTile);
    help->m_pBackground->m_pSpellTile->CutPicSetName(u"T.RACEBACK");
    help->m_pBackground->m_nX = 12;  // away from the help window's corner
    help->m_pBackground->m_nY = 34;
    help->m_pBackground->m_bHidden = 1;  // drawn by the help window only
    m_pCreate->SetRaceHelpFade(1);
    m_pCreate->m_fRaceHelpFadeTime = 0.0f;  // the fade in is over: full alpha
    struct Case {
        int32_t region;
        uint32_t alpha;
    } const cases[] = {{0, 153}, {6, 229}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        EngineTestRenderer renderer;
        help->RenderWindow(KPoint{5, 7}, 0);
        bool found = false;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != u"T.RACEBACK") continue;
            found = true;
            EXPECT_EQ(call.args[2], double(help->m_nX + 5));
            EXPECT_EQ(call.args[3], double(help->m_nY + 7));
            EXPECT_EQ(uint32_t(call.args[9]) >> 24, c.alpha);
            break;
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(LoginScreensTest, TheSummaryLinesNameLevelMapAndCountdown) {
    // The unit texts bring their own gaps (the time windows write a number
    // straight before them); the deletion line spaces its parts once.
    SetUIStrings({{16232, u"Lv"}, {16233, u"Map"}, {16234, u"Deleting in"}, {16235, u" days "}, {16236, u" hours "}});
    m_pChoice->InitWindow();
    struct Case {
        uint8_t days, hours;
        const char16_t* line4;
    } const cases[] = {{3, 0, u"Deleting in 3 days"}, {0, 5, u"Deleting in 5 hours"}, {1, 2, u"Deleting in 1 days 2 hours"}};
    for (const Case& c : cases) {
        SLoginPlayerInfo p = ScreenCharacter(u"Hero", 3);
        p.byWaitDelete = 1;
        p.byDeleteDays = c.days;
        p.byDeleteHours = c.hours;
        p.dwMapNo = 9999;  // not in the map table: line 3 empty
        Characters({p});
        m_pLogin->m_bySelChar = 0;
        m_pChoice->InitPlayer(&m_pLogin->m_vecPlayerList);
        EXPECT_EQ(m_pChoice->m_strInfoName, u"Hero");
        EXPECT_EQ(std::u16string(m_pChoice->m_strInfoLevel.View()).substr(0, 6), u"Lv 12 ");
        EXPECT_TRUE(m_pChoice->m_strInfoMap.IsEmpty());
        EXPECT_EQ(m_pChoice->m_strInfoDelete, c.line4);
        EXPECT_EQ(m_pChoice->m_bDeleting, 1);
        EXPECT_EQ(m_pLogin->m_bySelChar, 0);
    }
}

// Each summary line starts at half the screen less half its width,
// truncated once: a line 9 wide on a screen 1024 wide starts at 507.
TEST_F(LoginScreensTest, TheSummaryLinesAreCentredOnHalfTheScreen) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 1.5f;  // "Hero" at size 21: 9 wide
    UI().Manager()->m_nScreenWidth = 1024;
    Characters({ScreenCharacter(u"Hero", 2)});
    m_pLogin->m_bySelChar = 0;
    ASSERT_EQ(m_pChoice->InitPlayer(&m_pLogin->m_vecPlayerList), 0);
    ASSERT_EQ(KWindowManager::MeasureText(u"Hero", 4, 21), 9);
    EXPECT_EQ(m_pChoice->m_wInfoX[0], 507);
}

TEST_F(LoginScreensTest, AStaleSelectionRowSelectsNothingWithALine) {
    Characters({ScreenCharacter(u"Hero", 2)});
    m_pLogin->m_bySelChar = 4;
    KLogCapture log;
    ASSERT_EQ(m_pChoice->InitPlayer(&m_pLogin->m_vecPlayerList), 0);
    EXPECT_TRUE(log.Contains(u"row 4 is past the 1 characters")) << log.Dump();
    EXPECT_EQ(m_pChoice->m_pCharListDlg->m_bySelectIndex, 255);
    EXPECT_EQ(m_pChoice->m_pEnterButton->m_nButtonState, 2);
    m_pChoice->m_pCharListDlg->SetIndex(9);
    EXPECT_EQ(m_pChoice->m_pCharListDlg->m_bySelectIndex, 255);
}

// A name that fills its field without a terminator is read at most 16 units.
TEST_F(LoginScreensTest, ANameWithoutTerminatorIsCutAtSixteenUnits) {
    SLoginPlayerInfo p = ScreenCharacter(u"", 2);
    for (char16_t& unit : p.szName) unit = u'A';
    Characters({p});
    m_pLogin->m_bySelChar = 0;
    ASSERT_EQ(m_pChoice->InitPlayer(&m_pLogin->m_vecPlayerList), 0);
    KBasicString shown;
    m_pChoice->m_pCharListDlg->m_pCharList->GetListItem(0)->GetContent(0)->GetString(shown);
    EXPECT_EQ(shown, u"AAAAAAAAAAAAAAAA");
    EXPECT_EQ(m_pChoice->m_strInfoName, u"AAAAAAAAAAAAAAAA");
}

TEST_F(LoginScreensTest, RegionFourNameRules) {
    SetUIStrings({{29130, u"short"}, {29131, u"digit"}, {29132, u"three"}, {11031, u"word"}});
    Singletons().Fresh<CIgnoreWordManager>()->AddCreateIgnoreWord(u"bad");
    KCharSettingDlg* setting = m_pCreate->m_pSettingDlg;
    struct Case {
        int32_t region;
        const char16_t* name;
        int accepted;
    } const cases[] = {
        {4, u"ab", 0},       {4, u"\u4E00\u4E01", 1}, {4, u"1abc", 0}, {4, u"abbbc", 0},
        {4, u"abbc", 1},     {4, u"xbadx", 0},        {1, u"a", 1},    {1, u"1aaa", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " " << std::string(c.name, c.name + 1));
        Region().Set(c.region);
        EXPECT_EQ(setting->CheckCreateName(KBasicString(c.name)), c.accepted);
    }
    // The rules measure with the font's column count, which counts kana
    // double only in region 2.
    Region().Set(2);
    EXPECT_EQ(CD3DCacheFont::CalcTextWidth(u"\u30A2a"), 3);
    Region().Set(4);
    EXPECT_EQ(CD3DCacheFont::CalcTextWidth(u"\u30A2a"), 2);
}

TEST_F(LoginScreensTest, FacesAndHairStylesWrapAndTheTypeFollowsGender) {
    KCharSettingDlg* setting = m_pCreate->m_pSettingDlg;
    struct Case {
        int32_t race;
        void (KCharSettingDlg::*step)();
        int32_t from;
        int32_t face, hair;
    } const cases[] = {
        {4, &KCharSettingDlg::OnChooseFaceL, 0, 4, 0}, {1, &KCharSettingDlg::OnChooseFaceL, 0, 7, 0},
        {1, &KCharSettingDlg::OnChooseFaceR, 7, 0, 0}, {4, &KCharSettingDlg::OnChooseFaceR, 4, 0, 0},
        {2, &KCharSettingDlg::OnChooseHairStyleR, 4, 0, 0}, {2, &KCharSettingDlg::OnChooseHairStyleL, 0, 0, 4},
    };
    for (const Case& c : cases) {
        setting->m_nRace = c.race;
        setting->m_nGender = 1;
        setting->m_anFace[1] = c.from;
        setting->m_anHairStyle[1] = c.from;
        (setting->*c.step)();
        if (c.step == &KCharSettingDlg::OnChooseFaceL || c.step == &KCharSettingDlg::OnChooseFaceR)
            EXPECT_EQ(setting->m_anFace[1], c.face);
        else
            EXPECT_EQ(setting->m_anHairStyle[1], c.hair);
    }
    setting->m_nRace = 2;
    setting->m_nGender = 1;
    EXPECT_EQ(setting->GetCharType(), 4);
    setting->m_nGender = 0;
    EXPECT_EQ(setting->GetCharType(), 5);
    EXPECT_EQ(setting->GetRaceGenderKey(), 2);
    setting->m_nGender = 1;
    EXPECT_EQ(setting->GetRaceGenderKey(), 12);
}

TEST_F(LoginScreensTest, CreateIsEnabledOnlyForANameOutsideTheFirstChoice) {
    KCharSettingDlg* setting = m_pCreate->m_pSettingDlg;
    struct Case {
        const char16_t* name;
        int32_t first;
        int32_t state;
    } const cases[] = {{u"", 0, 2}, {u"Hero", 1, 2}, {u"Hero", 0, 0}};
    for (const Case& c : cases) {
        setting->m_pNameEdit->SetWindowText(KBasicString(c.name), 0);
        m_pLogin->m_bFirstChoose = c.first;
        m_pCreate->RefreshEnableButton();
        EXPECT_EQ(m_pCreate->m_pCreateButton->m_nButtonState, c.state);
    }
    m_pCreate->RefreshEnableButton(1);
    EXPECT_EQ(m_pCreate->m_pCreateButton->m_nButtonState, 2);
    // Enter in the edit asks for creation on the next tick only with a name.
    setting->m_pNameEdit->SetWindowText(KBasicString(), 0);
    m_pCreate->OnEditNotify(1, setting->m_pNameEdit);
    EXPECT_EQ(m_pCreate->m_bCreatePending, 0);
    setting->m_pNameEdit->SetWindowText(KBasicString(u"Hero"), 0);
    m_pCreate->OnEditNotify(1, setting->m_pNameEdit);
    EXPECT_EQ(m_pCreate->m_bCreatePending, 1);
}

// The name check gives the name edit and its button back whatever the
// answer: here a name over 16 characters, which sends nothing.
TEST_F(LoginScreensTest, TheNameCheckUnlocksTheNameEditForTheNextName) {
    KCharSettingDlg* setting = m_pCreate->m_pSettingDlg;
    setting->OnCheckCharNameState(1);
    ASSERT_EQ(setting->m_pNameEdit->IsInputLocked(), 1);
    m_pLogin->CheckCharName(KBasicString(u"SeventeenLetters7"));
    EXPECT_EQ(setting->m_pNameEdit->IsInputLocked(), 0);
    EXPECT_EQ(setting->m_pCheckNameButton->m_nButtonState, 0);
    EXPECT_EQ(m_pLogin->m_bCheckNameFailed, 0);
}

TEST_F(LoginScreensTest, TheAutoRotationAccumulatorTurnsEveryFiftiethOfASecond) {
    ValueScope<double> accumulator(KOrvanCreateCharDlg::s_dAutoRotateAccum, 0.0);
    EXPECT_EQ(KOrvanCreateCharDlg::AutoRotateSteps(0.07), -3);
    EXPECT_NEAR(KOrvanCreateCharDlg::s_dAutoRotateAccum, 0.01, 1e-9);
    KOrvanCreateCharDlg::s_dAutoRotateAccum = 0.0;
    EXPECT_EQ(KOrvanCreateCharDlg::AutoRotateSteps(0.019), 0);
    EXPECT_NEAR(KOrvanCreateCharDlg::s_dAutoRotateAccum, 0.019, 1e-9);
}

TEST_F(LoginScreensTest, ZoomAndAutoRotateDoNothingDuringTheFirstChoice) {
    m_pLogin->m_bFirstChoose = 1;
    m_pCreate->OnAutoRotate();
    EXPECT_EQ(m_pCreate->m_bAutoRotate, 0);
    m_pLogin->m_bFirstChoose = 0;
    m_pCreate->OnAutoRotate();
    EXPECT_EQ(m_pCreate->m_bAutoRotate, 1);
    EXPECT_EQ(m_pCreate->m_pAutoRotateButton->m_nButtonState, 1);
    m_pCreate->m_pZoomButton->SetButtonDefaultState(1);
    m_pCreate->OnAutoRotate();
    EXPECT_EQ(m_pCreate->m_bAutoRotate, 0);
    EXPECT_EQ(m_pCreate->m_pZoomButton->m_nButtonState, 0);
    m_pCreate->DisableRotateAndZoom();
    EXPECT_EQ(m_pCreate->SetZoomPicState(1), 1);
}

// Dialogs of a layout that lacks their panels answer with lines, never
// fatally, and leave their entries empty.
class LoginScreensBareLayoutTest : public GameTestFixture {};

TEST_F(LoginScreensBareLayoutTest, MissingPanelsAndLookRecordsAreLoggedNotFatal) {
    Singletons().Fresh<KSystemConfig>();
    Singletons().Fresh<KOptionConfig>()->Init();
    CLoginManager* login = Singletons().Fresh<CLoginManager>();
    UI().Layouts({loginscreens::kLoginScreensGroups});
    KLogCapture log;
    LoadLayoutText(UI().Manager(),
                   R"(<Layout><Dialog Class="KOrvanChosCharDlg" Width="10" Height="10"/>)"
                   R"(<Dialog Class="KOrvanCreateCharDlg" Width="10" Height="10">)"
                   R"(<Child Kind="KCharSettingDlg" Width="10" Height="10"/></Dialog>)"
                   R"(<Dialog Class="KOrvanSelectVWDlg" Width="10" Height="10"/></Layout>)");
    KWindowManager* windows = UI().Manager();
    auto* choice = dynamic_cast<KOrvanChosCharDlg*>(windows->GetDialog(KOrvanChosCharDlg::kKind));
    auto* create = dynamic_cast<KOrvanCreateCharDlg*>(windows->GetDialog(KOrvanCreateCharDlg::kKind));
    auto* worlds = dynamic_cast<KOrvanSelectVWDlg*>(windows->GetDialog(KOrvanSelectVWDlg::kKind));
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(create, nullptr);
    ASSERT_NE(worlds, nullptr);
    EXPECT_TRUE(log.Contains(u"the layout has no character list panel")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"the layout has no world list")) << log.Dump();
    // No look records: the face and hair tables stay empty.
    ASSERT_NE(create->m_pSettingDlg, nullptr);
    EXPECT_TRUE(log.Contains(u"no look record for character type 0")) << log.Dump();
    EXPECT_EQ(create->m_pSettingDlg->CurrentFace().dwItemID, 0u);

    SLoginPlayerInfo player;
    login->m_vecPlayerList.PushBack(player);
    login->m_pCurLoginState = CLoginChosChar::Instance();
    EXPECT_EQ(choice->InitPlayer(&login->m_vecPlayerList), -1);
    choice->OnShowWindow(1);
    choice->OnEnter();
    choice->SelectCharacter(0);
    create->m_pSettingDlg = nullptr;
    EXPECT_EQ(create->InitPlayer(), -1);
    create->OnShowWindow(1);
    create->OnCreate();
    worlds->SetVWData(&login->m_vecVWorld);
    worlds->OnOK();
    EXPECT_TRUE(log.Contains(u"KOrvanCreateCharDlg::OnCreate without the setting panel")) << log.Dump();
    login->m_pCurLoginState = nullptr;
}

// The branch's PK type as the choice asks for it, and region 6's rule that
// a character of level 61 or more does not enter a branch of PK type 0: the
// refusal is a message, Enter stays usable and nothing starts.
TEST_F(LoginScreensTest, RegionSixKeepsHighLevelsOutOfPeacefulBranches) {
    m_pWorlds->m_vecBranchType.Resize(0);
    m_pWorlds->m_vecBranchType.PushBack(0);
    m_pWorlds->m_vecBranchType.PushBack(1);
    const struct {
        uint8_t index;
        int32_t type;
    } types[] = {{0, 0}, {1, 1}, {2, -1}, {255, -1}};
    for (const auto& t : types) {
        m_pWorlds->m_byBranchIndex = t.index;
        EXPECT_EQ(m_pWorlds->GetBranchType(), t.type) << int32_t(t.index);
    }
    Region().Set(6);
    SLoginPlayerInfo strong = ScreenCharacter(u"Strong", 2);
    strong.byLevel = 61;
    Characters({strong});
    m_pLogin->m_bySelChar = 0;
    m_pChoice->m_pEnterButton->m_nButtonState = 0;
    m_pWorlds->m_byBranchIndex = 0;
    m_pChoice->OnEnterGame();
    EXPECT_EQ(m_pChoice->m_pEnterButton->m_nButtonState, 0) << "refused before anything starts";
    EXPECT_EQ(m_pLogin->m_pCurLoginState, CLoginChosChar::Instance());
    KBasicString role;
    KOptionConfig::Instance()->GetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTROLEID"), role);
    EXPECT_TRUE(role.IsEmpty()) << "no entry was started";
}

// The random look draws the face and then the hair style from the seedable
// generator (0-32767), within the race's faces and the hair styles, for the
// shown gender only.
TEST_F(LoginScreensTest, TheRandomLookDrawsFaceThenHairFromTheGenerator) {
    KCharSettingDlg* setting = m_pCreate->m_pSettingDlg;
    setting->m_nRace = 1;
    setting->m_nGender = 0;
    setting->m_anFace[1] = 3;
    setting->m_anHairStyle[1] = 2;
    Platform::SRand(77);
    const int face = Platform::Rand() % setting->GetFaceCount(1);
    const int hair = Platform::Rand() % KCharSettingDlg::kHairStyles;
    Platform::SRand(77);
    setting->OnRandom();
    EXPECT_EQ(setting->m_anFace[0], face);
    EXPECT_EQ(setting->m_anHairStyle[0], hair);
    EXPECT_EQ(setting->m_anFace[1], 3) << "the other gender keeps its look";
    EXPECT_EQ(setting->m_anHairStyle[1], 2);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Platform::SRand(seed);
        setting->OnRandom();
        EXPECT_GE(setting->m_anFace[0], 0);
        EXPECT_LT(setting->m_anFace[0], setting->GetFaceCount(1));
        EXPECT_LT(setting->m_anHairStyle[0], KCharSettingDlg::kHairStyles);
    }
}

}  // namespace
