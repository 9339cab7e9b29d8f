// The tutorial's chat window and maps as the tutorial layout builds them:
// the chat window's fixed set-up, its Enter against the chat manager's flood
// counter and a recording engine, its dropped commands; the display-only
// life-skill page; the minimap's disabled buttons, tutorial map, demo
// picture, arrow and marks; the zone map without marks; short layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../chat/ChatTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "KLogCapture.h"
#include "LargeMapFrameTestSupport.h"
#include "PackageWriter.h"
#include "SkinWriter.h"
#include "TestPaths.h"
#include "ConfigTreeWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/GamePlaySettings.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KChannelBoard.h"
#include "chat/KChannelTab.h"
#include "engine/KEngine.h"
#include "options/KInterfaceConfig.h"
#include "files/KSystemConfig.h"
#include "team/PlayerTeamState.h"
#include "tutorial/KOrvanTutorialChannelSetDlg.h"
#include "tutorial/KOrvanTutorialEmotionDlg.h"
#include "tutorial/KOrvanTutorialLargeMapDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/KTutorialLivingSkillPage.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KGamePictures.h"
#include "ui/KSpellTileFun.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// An engine that takes the console lines beginning with "!take" and keeps
// every line it is offered.
class RecordingEngine : public KEngine {
public:
    int ProcessCommand(KBasicString line) override {
        m_vecLines.push_back(std::u16string(line.View()));
        return line.View().starts_with(u"!take") ? 1 : 0;
    }
    std::vector<std::u16string> m_vecLines;
};

class TutorialChatAndMapsTest : public ChatWorldFixture {
protected:
    TutorialChatAndMapsTest()
        : m_Tree("tutorialforms"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        m_pMap->m_eInstanceType = 3;
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error, nullptr))
            << error;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        auto* tutorialMap = new SMapData();
        tutorialMap->m_dwMapID = 120000;
        tutorialMap->m_strMapID = u"S012R000";
        tutorialMap->m_strMapName = u"Newborn Field";
        tutorialMap->m_eInstanceType = 3;
        m_pMaps->m_vecMapData.PushBack(tutorialMap);
        m_pTutorialMap = tutorialMap;
        Switches().Set(FO_ENABLETUTORIAL, 1);
        m_Tutorial.m_strName = u"Pupil";
        m_Tutorial.m_nObjectID = 0xF0000001u;
        CTutorialManager::Instance()->SetPlayer(&m_Tutorial);
        Sent().Clear();
    }
    ~TutorialChatAndMapsTest() override {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CloseAllDialog();
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->SetPlayer(nullptr);
    }
    // The tutorial layout built afresh.
    void BuildTutorialLayout() {
        UI();
        KOrvansWindowManager* windows = Singletons().Fresh<KOrvansWindowManager>();
        ASSERT_EQ(windows->Init(eWindowState_Tutorial), 0);
    }
    template <class T>
    T* Dialog(uint16_t kind) {
        KDialogBase* dialog = UI().Manager()->GetDialog(kind);
        EXPECT_NE(dialog, nullptr) << "dialog " << kind;
        T* form = dynamic_cast<T*>(dialog);
        EXPECT_NE(form, nullptr) << "dialog " << kind << " is not the tutorial form";
        return form;
    }
    KOrvanTutorialChannelSetDlg* Chat() { return Dialog<KOrvanTutorialChannelSetDlg>(513); }
    KOrvanTutorialMapDlg* Minimap() { return Dialog<KOrvanTutorialMapDlg>(1793); }
    KOrvanTutorialLargeMapDlg* ZoneMap() { return Dialog<KOrvanTutorialLargeMapDlg>(1794); }
    static int32_t State(KWindowBase* w) { return KOrvanMapDlg::ButtonState(w); }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    SMapData* m_pTutorialMap = nullptr;
    std::unique_ptr<KPlayerBase> m_pTutorial{new KPlayerBase()};
    KPlayerBase& m_Tutorial = *m_pTutorial;
};

TEST_F(TutorialChatAndMapsTest, ChatWindowStaysFixedAndDropsCommands) {
    BuildTutorialLayout();
    KOrvanTutorialChannelSetDlg* chat = Chat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->HasFullLayout());
    EXPECT_EQ(chat->GetDialogKind(), 513);
    for (int32_t i = 0; i < KOrvanChannelSetDlg::kBoardCount; ++i) {
        ASSERT_NE(chat->Tab(i), nullptr);
        EXPECT_EQ(chat->Tab(i)->m_bCanDragDrop, 0) << "tab " << i;
    }
    for (KWindowBase* button : {chat->m_pFoldButton, chat->m_pFocusModeButton, chat->m_pSystemChannelButton})
        EXPECT_EQ(State(button), 2);
    EXPECT_EQ(chat->GetInputEdit()->m_bNeedKeyFocus, 0);
    EXPECT_EQ(chat->m_bBulletinHidden, 1);
    EXPECT_TRUE(chat->Tab(4)->IsHidden());
    EXPECT_TRUE(chat->Board(4)->IsHidden());

    // The disabled buttons do nothing when pressed: still unfolded, the
    // system channel still hidden.
    const int32_t height = chat->m_nHeight;
    for (KWindowBase* button : {chat->m_pFoldButton, chat->m_pSystemChannelButton}) {
        KPoint origin{chat->m_nX, chat->m_nY};
        KPoint at{origin.x + button->m_nX + 2, origin.y + button->m_nY + 2};
        button->OnLButtonDown(origin, at);
        button->OnLButtonUp(origin, at);
    }
    EXPECT_EQ(chat->m_bFolded, 0);
    EXPECT_TRUE(chat->Tab(4)->IsHidden());

    // A press outside the children is kept by the window and starts no
    // height drag.
    const KPoint inside{chat->m_nX + chat->m_nWidth - 3, chat->m_nY + 60};
    EXPECT_EQ(chat->OnLButtonDown(KPoint{0, 0}, inside), 1);
    EXPECT_EQ(chat->m_bResizing, 0);
    EXPECT_EQ(chat->m_nHeight, height);

    // Every command is dropped: a menu item, a link click, anything.
    const int32_t type = chat->GetNowChatType();
    for (uint32_t command : {uint32_t(eCmd_MenuItem), uint32_t(eCmd_LClick), 0x00070001u})
        EXPECT_EQ(chat->OnCommand(command, 0), 0);
    EXPECT_EQ(chat->GetNowChatType(), type);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialChatAndMapsTest, EnterCountsLinesButNeverSendsOrShowsThem) {
    BuildTutorialLayout();
    KOrvanTutorialChannelSetDlg* chat = Chat();
    ASSERT_NE(chat, nullptr);
    KOrvanChannelEdit* edit = chat->GetInputEdit();
    ASSERT_NE(edit, nullptr);
    RecordingEngine engine;
    ValueScope<KEngine*> engineScope(g_pKEngine, &engine);
    struct Case {
        const char* why;
        std::u16string typed;
        int32_t floodBefore;    // the chat manager's count before Enter
        std::u16string left;    // the line afterwards
        bool focused;           // the line keeps the key focus
        int32_t floodAfter;
        bool offered;           // the engine saw the (trimmed) line
    } const cases[] = {
        {"an empty line gives up the focus", u"", 0, u"", false, 0, false},
        {"spaces only stay as they were", u"   ", 0, u"   ", false, 0, false},
        {"a word is counted and cleared", u"  hello  ", 0, u"", true, 1, false},
        {"a taken \"!\" line is not counted", u" !take map ", 2, u"", true, 2, true},
        {"a \"!\" line nobody takes is a line", u"!nothing", 2, u"", true, 3, true},
        {"a slash command is only a line", u"/wave", 0, u"", true, 1, false},
        {"the flood check keeps the line", u"hello", 6, u"hello", false, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine.m_vecLines.clear();
        m_pChat->m_nSendCount = c.floodBefore;
        UI().Manager()->SetFocus(edit);
        edit->SetWindowText(S(c.typed), 0);
        chat->OnEditNotify(1, edit);
        EXPECT_EQ(U(edit->GetWindowText()), c.left);
        EXPECT_EQ(KWindowManager::GetFocus() == edit, c.focused);
        EXPECT_EQ(m_pChat->m_nSendCount, c.floodAfter);
        if (c.offered) {
            ASSERT_EQ(engine.m_vecLines.size(), 1u);
            std::u16string trimmed = c.typed;
            trimmed.erase(0, trimmed.find_first_not_of(u' '));
            trimmed.erase(trimmed.find_last_not_of(u' ') + 1);
            EXPECT_EQ(engine.m_vecLines[0], trimmed);
        } else {
            EXPECT_TRUE(engine.m_vecLines.empty());
        }
        EXPECT_TRUE(Sent().Sent().empty());
        for (int32_t i = 0; i < KOrvanChannelSetDlg::kBoardCount; ++i) {
            KChannelBoard* board = chat->Board(i);
            if (board && board->m_pViewer) {
                std::vector<KBasicString> lines;
                for (const auto& line : chat->Lines()) EXPECT_EQ(U(line.m_strText).find(u"hello"), std::u16string::npos);
            }
        }
    }
    // Other edit events and other senders are ignored.
    edit->SetWindowText(KBasicString(u"hello"), 0);
    m_pChat->m_nSendCount = 0;
    chat->OnEditNotify(2, edit);
    chat->OnEditNotify(1, chat);
    EXPECT_EQ(U(edit->GetWindowText()), u"hello");
    EXPECT_EQ(m_pChat->m_nSendCount, 0);
}

TEST_F(TutorialChatAndMapsTest, LifeSkillPageNeitherRefreshesNorPassesCommandsOn) {
    UI();
    KTestDialog* parent = UI().Dialog(0x0250, 0, 0, 300, 300, 2);
    ASSERT_NE(parent, nullptr);
    auto* page = dynamic_cast<KTutorialLivingSkillPage*>(
        parent->AddClientWindow(u"KTutorialLivingSkillPage", 0, 0, 200, 200, 0, 1));
    ASSERT_NE(page, nullptr);
    auto* game = dynamic_cast<KLivingSkillPage*>(parent->AddClientWindow(u"KLivingSkillPage", 0, 0, 200, 200, 0, 1));
    ASSERT_NE(game, nullptr);
    // The score label the game page fills from the main player on showing.
    m_Player.TeamState().m_dwBattleScore = 77;
    for (KLivingSkillPage* p : {static_cast<KLivingSkillPage*>(page), game}) {
        p->m_pScoreLabel = p->AddClientWindow(u"KWindowBase", 0, 0, 40, 16, 0, 1);
        ASSERT_NE(p->m_pScoreLabel, nullptr);
        p->m_pScoreLabel->AddStaticText(KBasicString(u"kept"), 0, 0, KColor(255, 255, 255, 255), KColor(255, 0, 0, 0));
    }
    for (int i = 0; i < 3; ++i) {
        page->OnShowWindow(1);
        page->OnShowWindow(0);
    }
    game->OnShowWindow(1);
    EXPECT_EQ(U(page->m_pScoreLabel->GetStaticText(0)), u"kept");
    EXPECT_EQ(U(game->m_pScoreLabel->GetStaticText(0)), u"77");
    parent->m_vecCommand.clear();
    EXPECT_EQ(page->OnCommand(0x00010001u, 7), 0);
    EXPECT_TRUE(parent->m_vecCommand.empty());
    game->OnCommand(0x00010001u, 7);  // the game page hands it on
    EXPECT_EQ(parent->m_vecCommand.size(), 1u);
}

TEST_F(TutorialChatAndMapsTest, MinimapShowsTheTutorialMapWithItsButtonsDisabled) {
    BuildTutorialLayout();
    KOrvanTutorialMapDlg* map = Minimap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetDialogKind(), 1793);
    EXPECT_EQ(U(map->m_strTitle), u"Newborn Field(0)");
    EXPECT_EQ(U(map->m_strMapPicName), u"NEWBORN2.NS012M000");
    EXPECT_EQ(map->GetShowMode(), KOrvanTutorialMapDlg::kShowKinds);
    EXPECT_EQ(map->IsShowDemoPic(), 0);
    EXPECT_EQ(map->m_pBtnBranch, nullptr);
    KWindowBase* const mapButtons[] = {map->m_pBtnLargeMap, map->m_pBtnWorldMap, map->m_pBtnZoomOut, map->m_pBtnZoomIn,
                                       map->m_pBtnRaid};
    KWindowBase* const others[] = {map->m_pBtnBattleScore, map->m_pBtnTeamSearch, map->m_pBtnHelp, map->m_pBeacon[0],
                                   map->m_pBeacon[1], map->m_pBeacon[2]};
    for (KWindowBase* b : mapButtons) EXPECT_EQ(State(b), 2);
    for (KWindowBase* b : others) EXPECT_EQ(State(b), 2);
    struct Step {
        int32_t enable;
        int32_t mapState;
    } const steps[] = {{1, 0}, {0, 2}, {7, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.enable);
        map->EnalbedDialogFunction(s.enable);
        for (KWindowBase* b : mapButtons) EXPECT_EQ(State(b), s.mapState);
        for (KWindowBase* b : others) EXPECT_EQ(State(b), 2);
    }
    // Zooming does nothing, even with the buttons enabled.
    const int32_t zoom = map->GetZoomLevel();
    for (KWindowBase* b : {map->m_pBtnZoomIn, map->m_pBtnZoomOut})
        if (b && b->m_pfnClickHandler) b->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(map->GetZoomLevel(), zoom);
    EXPECT_EQ(map->OnCommand(0x00040001u, 0), 0);
    EXPECT_TRUE(Sent().Sent().empty());

    // The demonstration picture, on and off.
    struct Demo {
        int32_t on, second;
        const char16_t* picture;
        int32_t width, height;
    } const demos[] = {{1, 0, u"NEWBORN2.NS012A", 187, 201},
                       {1, 1, u"NEWBORN2.NS012B", 187, 201},
                       {0, 1, u"NMINIMAP.MAPFRM03", 181, 199}};
    for (const Demo& d : demos) {
        map->SetShowDemoPic(d.on, d.second);
        EXPECT_EQ(map->IsShowDemoPic(), d.on);
        EXPECT_EQ(U(map->GetShownPicture()), d.picture);
        EXPECT_EQ(map->GetShownPictureWidth(), d.width);
        EXPECT_EQ(map->GetShownPictureHeight(), d.height);
    }
}

// The tutorial frame's own places: the large-map and world-map buttons
// stand lower than on the game minimap, the two level-up prompts keep the
// small frame's places and plain pictures whatever the big-picture switch
// says, and the saved zoom level is not read.
TEST_F(TutorialChatAndMapsTest, MinimapPlacesItsButtonsAndPromptsOnTheTutorialFrame) {
    const struct {
        int32_t bigPictures, region;
    } cases[] = {{0, 0}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bigPictures << " " << c.region);
        Switches().Set(FO_ENABLEGUIDETIPBTNBIGPIC, c.bigPictures);
        Switches().Set(FO_ENABLEPLAYERMAPZOOMLEVEL, 1);
        Region().Set(c.region);
        KInterfaceConfig* config = Singletons().Fresh<KInterfaceConfig>();
        config->SetSectionValue(KBasicString(u"UIOPTIONSAVE"));
        config->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"MAPZOOMLEVEL"), KBasicString(u"0"));
        BuildTutorialLayout();
        KOrvanTutorialMapDlg* map = Minimap();
        ASSERT_NE(map, nullptr);
        const struct {
            KWindowBase* button;
            int32_t x, y;
        } buttons[] = {{map->m_pBtnLargeMap, 152, 142},
                       {map->m_pBtnWorldMap, 121, 167},
                       {map->m_pBtnZoomIn, 129, 26},
                       {map->m_pBtnZoomOut, 151, 54}};
        for (const auto& b : buttons) {
            ASSERT_NE(b.button, nullptr);
            EXPECT_EQ(b.button->m_nX, b.x);
            EXPECT_EQ(b.button->m_nY, b.y);
            EXPECT_EQ(b.button->m_nWidth, 32);
            EXPECT_EQ(b.button->m_nHeight, 32);
        }
        auto* attribute = dynamic_cast<KFlashPicture*>(map->GetLevelUpPrompt(0));
        auto* skill = dynamic_cast<KFlashPicture*>(map->GetLevelUpPrompt(1));
        ASSERT_NE(attribute, nullptr);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(attribute->m_nX, 52);
        EXPECT_EQ(skill->m_nX, 97);
        EXPECT_EQ(attribute->m_nY, 199);
        EXPECT_EQ(std::u16string(attribute->m_strSecondPic.View()), u"NFRESTMAN.FMT003L");
        EXPECT_EQ(std::u16string(skill->m_strSecondPic.View()), u"NFRESTMAN.FMT002L");
        EXPECT_TRUE(attribute->IsHidden());
        EXPECT_TRUE(skill->IsHidden());
        EXPECT_EQ(map->GetSavedZoomLevel(), 2);
        EXPECT_EQ(map->GetZoomLevel(), 2);
    }
}

// The texel (B, G, R, A) at x, y of a sample skin picture, or all zero.
std::array<uint8_t, 4> SkinTexel(const char16_t* package, const char16_t* object, int32_t width, int32_t height,
                                 int32_t x, int32_t y) {
    std::vector<PackageWriter::SamplePackage> packages;
    SkinWriter::AddSkinPictures(packages);
    for (const PackageWriter::SamplePackage& p : packages) {
        if (p.name != package) continue;
        for (const GameTreeWriter::ArchiveObject& o : p.objects) {
            const size_t texels = size_t(width) * size_t(height) * 4;
            if (o.name != object || o.block.size() < texels || x < 0 || y < 0 || x >= width || y >= height) continue;
            const uint8_t* t = o.block.data() + (o.block.size() - texels) + (size_t(y) * size_t(width) + size_t(x)) * 4;
            return {t[0], t[1], t[2], t[3]};
        }
    }
    return {};
}

TEST_F(TutorialChatAndMapsTest, TheLessonsPointersLandOnWhatTheirTextsNameInTheTutorialsPictures) {
    // Lesson 1 points at places of the tutorial's own pictures, and each
    // pointer's screen point, taken into the picture as its window draws
    // it, lands on what the step's text names: over the minimap's first
    // demonstration (kDemoShift left of the window's place) the player's
    // arrow (effect 31, "The arrow in the middle of the map"), the map
    // itself (5, "The map in the corner"), the zoom buttons (7) and the
    // world map's button (8), over the second a mark (6); on the state panel's picture (drawn
    // at the panel's place, cut from its top left corner) a sign of the
    // effects row under the bars (2 and 3: the tutorial player has no
    // effects of his own, so the row would be empty).
    BuildTutorialLayout();
    KOrvanTutorialMapDlg* map = Minimap();
    ASSERT_NE(map, nullptr);
    KDialogBase* panel = Dialog<KDialogBase>(0x102);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_pSpellTile, nullptr);
    const SCutPicData* cut = panel->m_pSpellTile->AccessCutPic(0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(U(cut->m_strPicName), u"NEWBORN2.USER");
    EXPECT_EQ(int32_t(cut->m_fSrcWidth), SkinWriter::kTutorialStatePanelWidth);
    EXPECT_EQ(int32_t(cut->m_fSrcHeight), SkinWriter::kTutorialStatePanelHeight);
    EXPECT_EQ(panel->m_nWidth, SkinWriter::kTutorialStatePanelWidth);
    EXPECT_EQ(panel->m_nHeight, SkinWriter::kTutorialStatePanelHeight);
    using Texel = std::array<uint8_t, 4>;
    // The demonstration's ground (B, G, R) and the panel's plain fill, read
    // where nothing is drawn on it.
    const Texel plainPanel = SkinTexel(u"NEWBORN2", u"USER", SkinWriter::kTutorialStatePanelWidth,
                                       SkinWriter::kTutorialStatePanelHeight, 40, 100);
    ASSERT_GT(plainPanel[3], 0);
    // A sign or a button: opaque, and not the plain ground under it.
    const auto opaqueOtherThan = [](const Texel& t, const Texel& plain) { return t[3] == 255 && t != plain; };
    const Texel ground{60, 48, 40, 255};
    struct Case {
        uint32_t effect;
        const char16_t* picture;
        int32_t width, height;
        bool onPanel;  // else on the minimap's demonstration
        std::function<bool(const Texel&)> seen;
    };
    const int32_t demoW = KOrvanTutorialMapDlg::kDemoWidth, demoH = KOrvanTutorialMapDlg::kDemoHeight;
    const int32_t panelW = SkinWriter::kTutorialStatePanelWidth, panelH = SkinWriter::kTutorialStatePanelHeight;
    const std::vector<Case> cases = {
        {31, u"NS012A", demoW, demoH, false,
         [](const Texel& t) { return t[3] == 255 && t[2] > 200 && t[1] > 200 && t[0] < 100; }},
        // The round view itself (its meadow, road, water or rim), not the
        // caption above it nor the frame's ground: "The map in the corner
        // shows where you are." once rang the words "HERE" over a view
        // too small to reach the pointer.
        {5, u"NS012A", demoW, demoH, false,
         [](const Texel& t) {
             const Texel view[] = {{70, 140, 86, 255}, {120, 170, 196, 255}, {190, 120, 70, 255}, {90, 170, 200, 255}};
             return std::find(std::begin(view), std::end(view), t) != std::end(view);
         }},
        {6, u"NS012B", demoW, demoH, false,
         [](const Texel& t) { return t[3] == 255 && t[2] > 200 && t[1] < 100 && t[0] < 100; }},
        {7, u"NS012A", demoW, demoH, false, [&](const Texel& t) { return opaqueOtherThan(t, ground); }},
        {8, u"NS012A", demoW, demoH, false, [&](const Texel& t) { return opaqueOtherThan(t, ground); }},
        {2, u"USER", panelW, panelH, true, [&](const Texel& t) { return opaqueOtherThan(t, plainPanel); }},
        {3, u"USER", panelW, panelH, true, [&](const Texel& t) { return opaqueOtherThan(t, plainPanel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        CTutorialManager::SEffectPlace place;
        ASSERT_TRUE(CTutorialManager::TutorialEffectPlace(c.effect, 1024.0f, 768.0f, place));
        const int32_t x = c.onPanel ? int32_t(place.x) - panel->m_nX + int32_t(cut->m_fSrcX)
                                    : int32_t(place.x) - (map->m_nX - KOrvanTutorialMapDlg::kDemoShift);
        const int32_t y = c.onPanel ? int32_t(place.y) - panel->m_nY + int32_t(cut->m_fSrcY) : int32_t(place.y) - map->m_nY;
        const Texel texel = SkinTexel(u"NEWBORN2", c.picture, c.width, c.height, x, y);
        EXPECT_TRUE(c.seen(texel)) << "at " << x << ", " << y << ": B G R A " << int(texel[0]) << " " << int(texel[1])
                                   << " " << int(texel[2]) << " " << int(texel[3]);
        if (c.effect != 31) continue;
        // The arrow's body round the point, not a stroke of a caption's
        // letters (the pointer once rang the words "YOU ARE HERE").
        for (int32_t d = -5; d <= 5; ++d) {
            EXPECT_TRUE(c.seen(SkinTexel(u"NEWBORN2", c.picture, c.width, c.height, x + d / 2, y))) << d;
            EXPECT_TRUE(c.seen(SkinTexel(u"NEWBORN2", c.picture, c.width, c.height, x, y + d))) << d;
        }
    }
}

TEST_F(TutorialChatAndMapsTest, TheScreenToursMapPointersRingInsideTheDemonstrationAsTheMinimapDrawsIt) {
    // While the screen tour explains the minimap, the window draws its
    // demonstration alone, 9 pixels left of its place, at 187 x 201 (no map,
    // marks or buttons), and each of the tour's pointers on it (the arrow
    // 31, the map's corner 5, the marks 6 over the second picture, the zoom
    // buttons 7, the world map's button 8) rings its spot with the whole
    // ring (the 32 x 32 ring picture centred on the point) inside what is
    // drawn: none of them stands over the panel's edge.
    BuildTutorialLayout();
    KOrvanTutorialMapDlg* map = Minimap();
    ASSERT_NE(map, nullptr);
    map->ShowWindow(eShow_Show, 0);
    const float screenW = float(UI().Manager()->m_nScreenWidth), screenH = float(UI().Manager()->m_nScreenHeight);
    ASSERT_GT(screenW, 0.0f);
    constexpr double kRingHalf = 16.0;
    struct Case {
        uint32_t effect;
        int32_t second;  // the demonstration picture the step shows
        const char16_t* picture;
    } const cases[] = {{31, 0, u"NEWBORN2.NS012A"},
                       {5, 0, u"NEWBORN2.NS012A"},
                       {6, 1, u"NEWBORN2.NS012B"},
                       {7, 0, u"NEWBORN2.NS012A"},
                       {8, 0, u"NEWBORN2.NS012A"}};
    EngineTestRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        map->SetShowDemoPic(1, c.second);
        renderer.ClearCalls();
        map->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_EQ(renderer.m_vecCalls.size(), 1u) << "the demonstration alone";
        const RecordingRenderInterface::Call& drawn = renderer.m_vecCalls.front();
        ASSERT_EQ(drawn.name, "DrawTileName");
        EXPECT_EQ(drawn.text, c.picture);
        const std::vector<double>& a = drawn.args;  // src x, y, dst x, y, width, height
        EXPECT_EQ(a[2], double(map->m_nX - 9));
        EXPECT_EQ(a[3], double(map->m_nY));
        EXPECT_EQ(a[4], 187.0);
        EXPECT_EQ(a[5], 201.0);
        CTutorialManager::SEffectPlace place;
        ASSERT_TRUE(CTutorialManager::TutorialEffectPlace(c.effect, screenW, screenH, place));
        EXPECT_GE(place.x - kRingHalf, a[2]);
        EXPECT_LE(place.x + kRingHalf, a[2] + a[4]);
        EXPECT_GE(place.y - kRingHalf, a[3]);
        EXPECT_LE(place.y + kRingHalf, a[3] + a[5]);
    }
    map->SetShowDemoPic(0, 0);
}

TEST_F(TutorialChatAndMapsTest, MinimapFollowsTheTutorialPlayerAndMarksEveryShownPawn) {
    BuildTutorialLayout();
    KOrvanTutorialMapDlg* map = Minimap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->GetPawnIcons().empty());
    // The own player's arrow turns with the tutorial player, not the main player.
    m_Player.m_Rot.yaw = 1000;
    ASSERT_EQ(map->AddPawnIcon(1, 0xF0, 0.0f, 0.0f, KBasicString(u"Pupil"), 32), 0);
    struct Turn {
        int32_t yaw, arrow;
    } const turns[] = {{0, 32768}, {16384, 49152}, {32768, 0}, {40000, 7232}};
    for (const Turn& t : turns) {
        m_Tutorial.m_Rot.yaw = t.yaw;
        EXPECT_EQ(map->UpdatePawnIcon(1, 0xF0, 10.0f, 20.0f), 0);
        EXPECT_EQ(map->GetPlayerArrowYaw(), t.arrow) << t.yaw;
    }
    EXPECT_NE(map->UpdatePawnIcon(99, 0, 0.0f, 0.0f), 0);  // no such mark

    // Marks by kind: NPCs (16) whatever the mask, others by the mask; with
    // kind 2 shown the own player's mark is kept too (the game minimap
    // drops it).
    map->SetShowMode(2u);
    struct Mark {
        uint32_t id;
        int32_t kind;
        const char16_t* name;
        bool kept;
        const char16_t* label;
    } const marks[] = {
        {uint32_t(m_Player.m_nObjectID), 2, u"Hero", true, u"Hero"},
        {0x200, 16, u"Guide", true, u"Guide"},
        {0x201, 8, u"Bob", true, u"Bob[dead]"},
        {0x202, 1, u"Slime", false, u""},
        {0x203, 65536, u"Far", false, u""},
        {0x204, 4096, u"Gate", true, u"Gate"},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.kind);
        const size_t before = map->GetPawnIcons().size();
        map->AddPawnIcon(m.id, 0, 0.0f, 0.0f, KBasicString(m.name), m.kind);
        ASSERT_EQ(map->GetPawnIcons().size(), before + (m.kept ? 1 : 0));
        if (m.kept) EXPECT_EQ(U(map->GetPawnIcons().back()->strName), m.label);
    }

    // The view's centre is the tutorial player's place.
    m_Tutorial.m_Pos = KVector3(100.0f, -50.0f, 3.0f);
    m_Player.m_Pos = KVector3(900.0f, 900.0f, 0.0f);
    map->m_bHidden = 0;
    map->TickWindow(&UI().Viewport(), 0.1);
    EXPECT_FLOAT_EQ(map->m_vPlayerPos[0], 100.0f);
    EXPECT_FLOAT_EQ(map->m_vPlayerPos[1], -50.0f);
}

TEST_F(TutorialChatAndMapsTest, ZoneMapShowsTheTutorialPictureWithoutMarks) {
    BuildTutorialLayout();
    KOrvanTutorialLargeMapDlg* zone = ZoneMap();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetDialogKind(), 1794);
    EXPECT_EQ(U(zone->m_strMapPicName), u"NEWBORN2.NS012R000");
    EXPECT_EQ(zone->GetShowMode(), KOrvanTutorialLargeMapDlg::kShowKinds);
    zone->SetShowMode(0xFFFFFFFFu);
    for (int32_t kind : {1, 2, 4, 8, 16, 32, 64, 128, 256, 1024, 2048, 65536})
        zone->AddPawnIcon(uint32_t(kind), 0, 0.0f, 0.0f, KBasicString(u"x"), kind);
    EXPECT_TRUE(zone->GetPawnIcons().empty());
    EXPECT_EQ(zone->OnCommand(0x00010001u, 0), 0);
    // The map manager's reload keeps the tutorial's picture and record.
    zone->UpdateMapData();
    EXPECT_EQ(U(zone->m_strMapName), u"Newborn Field");
    zone->ShowWindow(18, 0);
    zone->ShowWindow(1, 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialChatAndMapsTest, ZoneMapDrawsItsFrameAtTheFramesPlacesAndNoMapName) {
    // The seven frame pieces (children 5 to 11) are listed at other places
    // than the frame's: they still land on the frame's own, in the window's
    // cache with the map. The map's name is not drawn.
    const std::string layout = LargeMapFrameLayout("KOrvanTutorialLargeMapDlg");
    UI();
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* zone = dynamic_cast<KOrvanTutorialLargeMapDlg*>(made[0]);
    ASSERT_NE(zone, nullptr);
    zone->m_strMapName = KBasicString(u"Newborn Field");
    zone->ShowWindow(18, 0);
    EngineTestRenderer renderer;
    zone->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
    size_t map = calls.size();
    for (size_t k = 0; k < calls.size(); ++k) {
        EXPECT_NE(calls[k].text, u"Newborn Field") << "the map's name is drawn";
        if (calls[k].text == u"NEWBORN2.NS012R000" && map == calls.size()) map = k;
    }
    ASSERT_LT(map, calls.size()) << "the map picture is drawn";
    // Frame and map go into the window's cache, at the cache's origin; the
    // cached picture is then drawn at the window's place.
    ExpectFramePiecesBeforeFrom(calls, 0, 0, map, "the piece is drawn before the map");
    ASSERT_GE(calls[map].args.size(), 4u);
    EXPECT_EQ(calls[map].args[2], double(KOrvanTutorialLargeMapDlg::kAreaMin));
    EXPECT_EQ(calls[map].args[3], 0.0);
    size_t target = calls.size(), restore = calls.size();
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].name == "SetRenderTarget" && target == calls.size()) target = k;
        if (calls[k].name == "RestoreRenderTarget") restore = k;
    }
    ASSERT_LT(target, map) << "the map is drawn into the cache";
    ASSERT_LT(map, restore) << "the map is drawn into the cache";
    bool cacheDrawn = false;
    for (size_t k = restore + 1; k < calls.size(); ++k)
        if (calls[k].name == "DrawTileTexture" && calls[k].args.size() >= 4 && calls[k].args[2] == double(zone->m_nX) &&
            calls[k].args[3] == double(zone->m_nY))
            cacheDrawn = true;
    EXPECT_TRUE(cacheDrawn) << "the cached picture is drawn at the window's place";
    // A valid cache is drawn again as it is: neither the frame nor the map
    // is drawn a second time.
    renderer.ClearCalls();
    zone->RenderWindow(KPoint{0, 0}, 0);
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        EXPECT_NE(call.text, u"NEWBORN2.NS012R000") << "the map is drawn again past the cache";
        EXPECT_NE(call.text, u"FRAME.P0") << "the frame is drawn again past the cache";
    }
    KVector<KBasicString> texts;
    zone->GetDrawnTexts(texts);
    EXPECT_EQ(texts.Count(), 0);
}

TEST_F(TutorialChatAndMapsTest, MissingRecordAndShortLayoutsLeaveTheMapsInert) {
    // No map record: a log line, a title without a name, the rest loaded.
    m_pTutorialMap->m_strMapID = u"S099R000";
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KLogCapture log;
    auto* full = dynamic_cast<KOrvanTutorialMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTutorialMapDlg", 0, 0, 181, 199, 2, 0, 1));
    ASSERT_NE(full, nullptr);
    for (int32_t i = 0; i < 12; ++i)
        full->AddClientWindow(i == 11 ? u"KEquipDamageIconSet" : u"KButton", 0, 0, 32, 32, 0, 1);
    full->InitWindow();
    EXPECT_TRUE(log.Contains(u"no map record S012R000")) << log.Dump();
    EXPECT_TRUE(full->m_strTitle.IsEmpty());
    EXPECT_EQ(U(full->m_strMapPicName), u"NEWBORN2.NS012M000");
    EXPECT_EQ(KOrvanMapDlg::ButtonState(full->m_pBtnLargeMap), 2);

    // Three children only: the later buttons stay unbound and every
    // operation skips them.
    auto* shortMap = dynamic_cast<KOrvanTutorialMapDlg*>(KObject::CreateObject(u"KOrvanTutorialMapDlg"));
    ASSERT_NE(shortMap, nullptr);
    for (int32_t i = 0; i < 3; ++i) shortMap->AddClientWindow(u"KButton", 0, 0, 24, 24, 0, 1);
    shortMap->InitWindow();
    EXPECT_EQ(shortMap->m_pBtnLargeMap, nullptr);
    shortMap->EnalbedDialogFunction(1);
    shortMap->SetShowDemoPic(1, 1);
    shortMap->AddPawnIcon(5, 0, 0.0f, 0.0f, KBasicString(u"x"), 32);
    shortMap->UpdatePawnIcon(5, 0, 1.0f, 1.0f);
    shortMap->TickWindow(&UI().Viewport(), 0.1);

    auto* shortZone = dynamic_cast<KOrvanTutorialLargeMapDlg*>(KObject::CreateObject(u"KOrvanTutorialLargeMapDlg"));
    ASSERT_NE(shortZone, nullptr);
    shortZone->AddClientWindow(u"KCancelButton", 0, 0, 20, 20, 0, 1);
    shortZone->InitWindow();
    EXPECT_EQ(shortZone->m_pMonsterCheck, nullptr);
    EXPECT_EQ(U(shortZone->m_strMapPicName), u"NEWBORN2.NS012R000");
    shortZone->UpdateMapData();
    shortZone->Destroy();
    shortMap->Destroy();

    // Without a tutorial player the arrow keeps a yaw of 0.
    CTutorialManager::Instance()->SetPlayer(nullptr);
    full->AddPawnIcon(9, 0, 0.0f, 0.0f, KBasicString(u"me"), 32);
    full->UpdatePawnIcon(9, 0, 0.0f, 0.0f);
    EXPECT_EQ(full->GetPlayerArrowYaw(), 32768);
    full->TickWindow(&UI().Viewport(), 0.1);
}

// Loading the tutorial's map (at the start and on the map manager's reload)
// changes the buttons' states only: whatever the record's kind, the
// battle-score and battleground buttons stay shown or hidden as they were.
TEST_F(TutorialChatAndMapsTest, MinimapLoadLeavesTheButtonsShownOrHiddenWhateverTheMapKind) {
    BuildTutorialLayout();
    KOrvanTutorialMapDlg* map = Minimap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->m_pBtnBattleScore, nullptr);
    ASSERT_NE(map->m_pBeacon[2], nullptr);
    // The layout's: the battle-score button hidden, the battleground button shown.
    EXPECT_TRUE(map->m_pBtnBattleScore->IsHidden());
    EXPECT_FALSE(map->m_pBeacon[2]->IsHidden());
    struct Case {
        int32_t kind;
        bool scoreShown, battlegroundShown;
    } const cases[] = {{1, false, true}, {12, true, false}, {3, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_pTutorialMap->m_eInstanceType = c.kind;
        map->m_pBtnBattleScore->ShowWindow(c.scoreShown ? eShow_Show : eShow_Hide, 0);
        map->m_pBeacon[2]->ShowWindow(c.battlegroundShown ? eShow_Show : eShow_Hide, 0);
        map->UpdateMapData();
        EXPECT_EQ(!map->m_pBtnBattleScore->IsHidden(), c.scoreShown);
        EXPECT_EQ(!map->m_pBeacon[2]->IsHidden(), c.battlegroundShown);
        EXPECT_EQ(State(map->m_pBtnBattleScore), 2);
        EXPECT_EQ(State(map->m_pBeacon[2]), 2);
    }
}

// The tutorial minimap has no branch-change button: a thirteenth layout
// child is no button of the map's, even with the branch switch on (it keeps
// the layout's look and click, and the damage icons stay where they are).
TEST_F(TutorialChatAndMapsTest, MinimapBindsNoBranchButtonFromALongerLayout) {
    Switches().Set(FO_ENABLEBRANCHBTN, 1);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* map = dynamic_cast<KOrvanTutorialMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTutorialMapDlg", 0, 0, 181, 199, 2, 0, 1));
    ASSERT_NE(map, nullptr);
    for (int32_t i = 0; i < 13; ++i)
        map->AddClientWindow(i == 11 ? u"KEquipDamageIconSet" : u"KButton", 0, 40, 32, 32, 0, 1);
    // The dialog's own level-up prompts come first; the layout's children follow.
    const int32_t count = map->m_vecChild.Count();
    ASSERT_GE(count, 13);
    KWindowBase* extra = map->m_vecChild[count - 1];
    KWindowBase* damage = map->m_vecChild[count - 2];
    extra->ShowWindow(eShow_Hide, 0);
    map->InitWindow();
    EXPECT_EQ(map->m_pBtnBranch, nullptr);
    EXPECT_TRUE(extra->IsHidden());
    EXPECT_FALSE(extra->m_pfnClickHandler);
    EXPECT_EQ(damage->m_nY, 40);
}

// With its picture switch on, the tutorial emotion window draws only its
// own picture over its rectangle (no caption, no children, no cache); with
// it off, the window's usual drawing through its cache.
TEST_F(TutorialChatAndMapsTest, EmotionWindowInPictureModeDrawsOnlyItsPicture) {
    BuildTutorialLayout();
    auto* emotions = Dialog<KOrvanTutorialEmotionDlg>(257);
    ASSERT_NE(emotions, nullptr);
    EXPECT_EQ(emotions->m_nPictureMode, 0);
    EngineTestRenderer renderer;
    emotions->ShowWindow(18, 0);
    const double left = emotions->m_nX, top = emotions->m_nY;
    const double right = left + emotions->m_nWidth, bottom = top + emotions->m_nHeight;

    emotions->m_nPictureMode = 1;
    renderer.ClearCalls();
    emotions->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_FALSE(renderer.m_vecCalls.empty());
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        ASSERT_EQ(call.name, "DrawTileName");
        EXPECT_EQ(call.text, u"NWINDOW.UIBACK");
        const std::vector<double>& a = call.args;  // src x, y, dst x, y, width, height, scale x, y
        EXPECT_TRUE(a[2] >= left && a[3] >= top && a[2] + a[4] * a[6] <= right && a[3] + a[5] * a[7] <= bottom);
    }
    EXPECT_EQ(renderer.Calls("DrawTileName").front().args[2], left);
    EXPECT_EQ(renderer.Calls("DrawTileName").front().args[3], top);

    emotions->m_nPictureMode = 0;
    renderer.ClearCalls();
    emotions->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.Count("DrawTileTexture"), 1u);  // the cache
    ASSERT_EQ(renderer.Count("DrawText"), 1u);
    EXPECT_EQ(renderer.Last("DrawText").text, u"Emotions");
    // Hidden, nothing.
    emotions->ShowWindow(eShow_Hide, 0);
    emotions->m_nPictureMode = 1;
    renderer.ClearCalls();
    emotions->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
}

TEST_F(TutorialChatAndMapsTest, EmotionWindowShowsEmotionsButEveryUseIsInert) {
    BuildTutorialLayout();
    auto* emotions = Dialog<KOrvanTutorialEmotionDlg>(257);
    ASSERT_NE(emotions, nullptr);
    EXPECT_EQ(emotions->m_pHelpBtn, nullptr);
    ASSERT_NE(emotions->m_pCloseBtn, nullptr);
    KSubEmotPageBase* const pages[] = {emotions->m_pSymbolPage, emotions->m_pMotionPage, emotions->m_pBattlePage};
    ASSERT_NE(dynamic_cast<KTutorialSubEmotSymbol*>(pages[0]), nullptr);
    ASSERT_NE(dynamic_cast<KTutorialSubEmotAnimat*>(pages[1]), nullptr);
    ASSERT_NE(dynamic_cast<KTutorialSubBattleMessage*>(pages[2]), nullptr);
    emotions->ShowWindow(18, 0);
    // The window's emotion words (a symbol, a motion, a battle message, a
    // macro) and the pages' clicks, scroll bars and tips do nothing.
    for (uint32_t word : {0x00000000u, 0x00010000u, 0x00020000u, 0x00030001u, 0x01020028u})
        EXPECT_EQ(emotions->OnCommand(0x00000001u, intptr_t(word)), 0);
    for (KSubEmotPageBase* page : pages) {
        page->m_nFirstRow = 0;
        page->OnScrollBarNotify(1);
        EXPECT_EQ(page->m_nFirstRow, 0);
        EXPECT_EQ(page->OnCommand(0x00000001u, 0), 0);
        KFormattedTextData* tip = nullptr;
        int32_t start = 0, direction = 0;
        EXPECT_EQ(page->QueryTipData(page, &tip, &start, &direction, 0), 1);
        EXPECT_EQ(tip, nullptr);
    }
    EXPECT_TRUE(Sent().Sent().empty());
    // The close button still closes it.
    emotions->OnCancel();
    EXPECT_TRUE(emotions->IsHidden());
}

}  // namespace
