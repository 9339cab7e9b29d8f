// The jewel sniper's window on injected frame times and an injected pointer:
// the count-down on showing, the periodic report and the end request as
// sent messages, the buttons' and keys' rules (the 3000-point rule of the
// buttons only, aiming mode, the destiny target), the test keys' gate, the
// box answers, the cannon following the pointer from where aiming started,
// and what the drawing hands the renderer (ball pictures and rotations,
// clipping at row 106, the combo digits).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "KLogCapture.h"
#include "LittleGameGLSupport.h"
#include "RecordingRenderInterface.h"
#include "ResourceTestSupport.h"
#include "SniperTrackWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "../chat/ChatTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/EngineSettings.h"
#include "files/KSystemConfig.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/KOrvanJewelSniperDlg.h"
#include "minigames/LittleGameAnimation.h"
#include "minigames/LittleGameTables.h"
#include "minigames/MinigameMessages.h"
#include "minigames/PlayerMiniGameState.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "resources/KTextureAnim.h"

namespace {

// Records the named tiles: name, source y, target x, y, height, rotation.
class SniperTileRenderer : public RecordingRenderInterface {
public:
    struct Tile {
        std::u16string name;
        float srcY, x, y, height;
        int32_t rotation;
    };
    void DrawTile(const KBasicString& name, float, float srcY, float x, float y, float, float height, float, float,
                  int32_t rotation, const KColor*, int32_t, uint32_t, int32_t) override {
        tiles.push_back({std::u16string(name.View()), srcY, x, y, height, rotation});
    }
    std::vector<Tile> tiles;
};

// The pointer put back on the cannon, recorded.
std::vector<std::pair<int32_t, int32_t>> g_Warps;
bool g_bFocus = true;
// The effect emitters' places: name, screen x, y.
std::vector<std::tuple<std::u16string, float, float>> g_EmitterPlaces;

class JewelSniperWindowTest : public ChatWorldFixture {
protected:
    JewelSniperWindowTest()
        : m_Tree("sniperwindow"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_Connect(g_bConnectToServer, 1),
          m_Warp(KOrvanJewelSniperDlg::s_pWarp, [](int32_t x, int32_t y) { g_Warps.push_back({x, y}); }),
          m_Focus(KOrvanJewelSniperDlg::s_pFocus, [] { return g_bFocus; }),
          m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        std::string base, texts;
        for (int id = 18300; id <= 18373; ++id) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t#" + std::to_string(id) + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Set(GameTextTables::kBRX, "1\t18300\tnote\n");
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Singletons().Fresh<CActivityLittleGameManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        m_Player.m_nObjectID = int64_t(kMainId);
        DebugLevel().Show(true);
        g_Warps.clear();
        g_bFocus = true;
        CJewelSniperGame::s_nComboCounter = CJewelSniperGame::s_nComboShown = 1;
        CJewelSniperGame::s_nSameColorRun = 0;
        CJewelSniperGame::s_bRestoreStones = 0;
        KOrvanJewelSniperDlg::s_nMouseX = 0;

        m_pDlg = static_cast<KOrvanJewelSniperDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanJewelSniperDlg", 0, 0, 786, 680, 2, 1, 1));
        EXPECT_NE(m_pDlg, nullptr);
        // The layout's 24 children come first: the pool the first start made
        // without them goes.
        for (KSniperBallData* ball : m_pDlg->m_Game.m_vecPool) m_pDlg->DelClientWindow(ball);
        m_pDlg->m_Game.m_vecPool.clear();
        for (int i = 0; i < 24; ++i) {
            const char16_t* cls = i < 3                 ? u"KButtonBase"
                                  : i >= 15 && i <= 18 ? u"KSniperBallData"
                                  : i >= 3 && i <= 14  ? u"KSimplePicture"
                                  : i == 22            ? u"KListCtrl"
                                                       : u"KWindowBase";
            auto* w = static_cast<KWindowBase*>(KObject::CreateObject(cls));
            if (i == 14) w->m_nWidth = 70, w->m_nHeight = 80;  // the cannon
            // The rank list, tall enough for its ten rows, right of the
            // game so that the pointer's moves never reach it.
            if (i == 22) w->m_nX = 800, w->m_nWidth = 200, w->m_nHeight = 400;
            if (i >= 3 && i <= 13) {  // the combo picture and the digits
                w->m_nWidth = w->m_nHeight = 40;
                static_cast<KPictureBase*>(w)->SetPic(KBasicString(i == 3 ? std::u16string(u"SNIPE.COMBO")
                                                                          : u"SNIPE.DIGIT" + std::u16string(1, char16_t(u'0' + i - 4))));
            }
            m_pDlg->AttachClientWindow(w);
            if (i == 22) w->InitWindow();
        }
        m_pDlg->InitWindow();
        const auto bytes = GameTreeWriter::SniperTrackFile(GameTreeWriter::SniperSpiral(10000));
        EXPECT_EQ(m_pDlg->m_Game.LoadTrack(bytes.data(), bytes.size()), 0);
        m_Row.nHighScore = 999999;
        m_Row.nBallSpeed = 30;
        m_Row.nCannonSpeed = 900;
        m_Row.vecOutletKind = {0, 1, 2, 11, 12};
        m_Row.vecOutletProbability = {30, 30, 40, 0, 0};
        m_Row.vecCannonKind = m_Row.vecOutletKind;
        m_Row.vecCannonProbability = m_Row.vecOutletProbability;
        m_pDlg->m_Game.SetConfig({&m_Row});
        m_Previous = LittleGameTables::SetRandom([this] { return m_nRandom++ % 97; });
        m_pDlg->SetDefaultProp();
        m_pDlg->ShowWindow(18, 0);
        Sent().Clear();
        TakeLines();
    }
    ~JewelSniperWindowTest() override { LittleGameTables::SetRandom(m_Previous); }

    void Tick(double seconds) { m_pDlg->TickWindow(nullptr, seconds); }
    // Past the count-down and the start animation.
    void StartPlay() {
        for (int i = 0; i < 60; ++i) Tick(0.1);
        ASSERT_FALSE(m_pDlg->m_Game.IsStarting());
    }
    std::vector<SSentGameMessage> SentOf(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const auto& m : Sent().Sent())
            if (m.mainType == 95 && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    std::vector<std::u16string> TakeLines() {
        std::vector<std::u16string> out;
        for (const auto& line : m_pChat->Lines()) out.emplace_back(line.m_strText.View());
        m_pChat->ClearHoverBoardMessage();
        return out;
    }
    void Key(uint8_t key, bool ctrl = false) {
        CInputManager::Instance()->m_byInputState = ctrl ? 0x20 : 0;
        m_pDlg->OnKey(key);
        CInputManager::Instance()->m_byInputState = 0;
    }

    static constexpr uint64_t kMainId = 0x0000000300000091ull;
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<int32_t> m_Connect;
    ValueScope<KOrvanJewelSniperDlg::FWarp> m_Warp;
    ValueScope<KOrvanJewelSniperDlg::FFocus> m_Focus;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    KOrvanJewelSniperDlg* m_pDlg = nullptr;
    SJewelSniperConfig m_Row;
    int32_t m_nRandom = 0;
    LittleGameTables::FRandom m_Previous;
};

TEST_F(JewelSniperWindowTest, ShowingCountsDownAndTheReportsAndTheEndRequestGoOut) {
    EXPECT_DOUBLE_EQ(m_pDlg->m_Game.m_dReadyCountdown, 3.1);
    EXPECT_EQ(m_pDlg->m_Game.m_vecPool.size() + m_pDlg->m_Game.m_vecChain.size(), 200u);
    Tick(0.1);
    ASSERT_EQ(SentOf(18).size(), 1u) << "the first tick reports";
    EXPECT_EQ(SentOf(18)[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(m_pDlg->m_Game.m_vecChain.empty()) << "the chain rolls in during the count-down";
    for (int i = 0; i < 249; ++i) Tick(0.1);
    EXPECT_EQ(SentOf(18).size(), 1u) << "24.9 s later";
    Tick(0.11);
    EXPECT_EQ(SentOf(18).size(), 2u) << "25 s later";
    // A game over: the end request 3 s later, once.
    m_pDlg->m_Game.SetGameOver(1);
    for (int i = 0; i < 29; ++i) Tick(0.1);
    EXPECT_TRUE(SentOf(0).empty());
    Tick(0.11);
    ASSERT_EQ(SentOf(0).size(), 1u);
    const std::vector<uint8_t> end = SentOf(0)[0].payload;
    ASSERT_GE(end.size(), 10u);
    EXPECT_EQ(end[8], 1) << "request";
    EXPECT_EQ(end[9], 3) << "game type";
    for (int i = 0; i < 40; ++i) Tick(0.1);
    EXPECT_EQ(SentOf(0).size(), 1u);
}

TEST_F(JewelSniperWindowTest, ButtonsKeepTheirRulesAndTheKeysTheirs) {
    // While the count-down runs: the buttons and keys refuse with 18355.
    m_pDlg->m_Game.SetItemKind(100);
    m_pDlg->OnUseChance();
    Key(KOrvanJewelSniperDlg::kKeyC);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#18355", u"#18355"}));
    StartPlay();
    TakeLines();
    // Aiming mode: the buttons refuse, the quit button does nothing.
    m_pDlg->OnUseChance();
    m_pDlg->OnQuitGame();
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#18355"}));
    // Ctrl+C frees the mouse; below 3001 points the button shows 18357.
    Key(KOrvanJewelSniperDlg::kKeyC, true);
    EXPECT_EQ(m_pDlg->m_Game.m_bAiming, 0);
    m_pDlg->m_Game.SetScore(3000);
    m_pDlg->OnUseChance();
    EXPECT_EQ(TakeLines().size(), 1u);
    EXPECT_TRUE(SentOf(16).empty());
    EXPECT_EQ(m_pDlg->m_Game.m_nChanceItem, 100);
    // The C key takes no such rule.
    Key(KOrvanJewelSniperDlg::kKeyC);
    ASSERT_EQ(SentOf(16).size(), 1u);
    EXPECT_EQ(SentOf(16)[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 100, 0}));
    EXPECT_EQ(m_pDlg->m_Game.m_nChanceItem, 105);
    EXPECT_EQ(m_pDlg->m_Frame.m_pChanceBtn->m_bHidden, 1);
    // A destiny without a selected row shows 18327 and keeps the item.
    m_pDlg->m_Game.SetItemKind(103);
    Key(KOrvanJewelSniperDlg::kKeyB);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#18327"}));
    EXPECT_EQ(m_pDlg->m_Game.m_nDestinyItem, 103);
    EXPECT_EQ(SentOf(16).size(), 1u);
    m_pDlg->m_nSelectedRow = 4;
    Key(KOrvanJewelSniperDlg::kKeyB);
    ASSERT_EQ(SentOf(16).size(), 2u);
    EXPECT_EQ(SentOf(16)[1].payload, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 103, 0}));
    // The tips follow the held items.
    m_pDlg->m_Game.SetItemKind(101);
    m_pDlg->m_Game.SetItemKind(104);
    EXPECT_EQ(m_pDlg->TipTextOf(m_pDlg->m_Frame.m_pChanceBtn), 18366);
    EXPECT_EQ(m_pDlg->TipTextOf(m_pDlg->m_Frame.m_pDestinyBtn), 18369);
}

// A rank row clicked while the mouse is free is shown selected, and the
// rank lists that follow keep the destiny target on that selected row: an
// empty row becomes the target once it has a score.
TEST_F(JewelSniperWindowTest, AClickedRankRowIsSelectedAndTheRankListsFollowIt) {
    KListCtrl* list = m_pDlg->m_Frame.m_pRankList;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 10);
    StartPlay();
    SLittleGameRankList ranks;
    ranks.aEntry[2].nScore = 500;
    ranks.aEntry[2].strName = u"Rival";
    m_pDlg->UpdateRank(ranks);
    list->OnItemClick(2);
    EXPECT_EQ(list->GetSelectItemIndex(), -1) << "aiming: the click is ignored";
    EXPECT_EQ(m_pDlg->m_nSelectedRow, -1);
    Key(KOrvanJewelSniperDlg::kKeyC, true);
    list->OnItemClick(2);
    EXPECT_EQ(list->GetSelectItemIndex(), 2);
    EXPECT_EQ(m_pDlg->m_nSelectedRow, 2);
    m_pDlg->UpdateRank(ranks);
    EXPECT_EQ(m_pDlg->m_nSelectedRow, 2) << "still someone else's row with a score";
    list->OnItemClick(3);
    EXPECT_EQ(list->GetSelectItemIndex(), 3);
    EXPECT_EQ(m_pDlg->m_nSelectedRow, -1) << "an empty row is no target";
    ranks.aEntry[3].nScore = 40;
    ranks.aEntry[3].strName = u"Late";
    m_pDlg->UpdateRank(ranks);
    EXPECT_EQ(m_pDlg->m_nSelectedRow, 3);
    m_pDlg->m_Game.SetItemKind(103);
    Key(KOrvanJewelSniperDlg::kKeyB);
    ASSERT_EQ(SentOf(16).size(), 1u);
    EXPECT_EQ(SentOf(16)[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 103, 0}));
    // A new game selects no row.
    m_pDlg->SetDefaultProp();
    EXPECT_EQ(list->GetSelectItemIndex(), -1);
    m_pDlg->UpdateRank(ranks);
    EXPECT_EQ(m_pDlg->m_nSelectedRow, -1);
}

TEST_F(JewelSniperWindowTest, TestKeysActOnlyInAnOpenVersionThroughTheLocalGate) {
    struct Case {
        int32_t openVersion, gmLevel, connect;
        bool acts;
    };
    const Case cases[] = {{3, 5, 0, false}, {1, 0, 1, false}, {1, 2, 1, true}, {2, 0, 0, true}, {0, 9, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.openVersion) + "/" + std::to_string(c.gmLevel) + "/" + std::to_string(c.connect));
        ValueScope<int32_t> version(KSystemConfig::Instance()->m_nOpenVersion, c.openVersion);
        ValueScope<int32_t> connect(g_bConnectToServer, c.connect);
        ValueScope<int32_t> level(m_Player.m_nGMLevel, c.gmLevel);
        m_pDlg->m_Game.SetScore(0);
        m_pDlg->m_Game.m_bPaused = 0;
        Key(KOrvanJewelSniperDlg::kKeyA);
        Key(KOrvanJewelSniperDlg::kKeyP);
        EXPECT_EQ(m_pDlg->m_Game.m_nScore, c.acts ? 3000 : 0);
        EXPECT_EQ(m_pDlg->m_Game.m_bPaused, c.acts ? 1 : 0);
    }
}

TEST_F(JewelSniperWindowTest, TheQuitBoxAnswersActByTagAndOthersAreLogged) {
    struct Case {
        int32_t answer;
        uint16_t tag;
        size_t ends;
        const char16_t* log;
    };
    const Case cases[] = {{8, 0, 1, nullptr}, {16, 0, 0, nullptr}, {3, 0, 0, u"3774"}, {99, 2, 0, u"3774"}};
    for (const Case& c : cases) {
        Sent().Clear();
        KLogCapture log;
        KOrvanJewelSniperDlg::MessageDlgCallBack(m_pDlg, c.answer, c.tag, nullptr, 0);
        EXPECT_EQ(SentOf(0).size(), c.ends) << c.answer;
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
    // The end answer's quit: the final report (reason 0) and the window hidden.
    Sent().Clear();
    m_pDlg->m_Game.SetScore(77);
    m_Player.MiniGameState().m_bLittleGameBusy = 1;
    m_pDlg->QuitGame();
    EXPECT_EQ(m_Player.MiniGameState().m_bLittleGameBusy, 0)
        << "the sniper's quit ends the player's mini-game mode itself";
    ASSERT_EQ(SentOf(18).size(), 1u);
    EXPECT_EQ(SentOf(18)[0].payload, (std::vector<uint8_t>{77, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(m_pDlg->IsVisible());
}

TEST_F(JewelSniperWindowTest, TheCannonFollowsThePointerFromWhereAimingStarted) {
    const int32_t rest = m_pDlg->m_Game.m_nCannonX;
    EXPECT_EQ(rest, 393 - 35);
    // The first aiming tick takes the pointer's x as it is: no jump.
    m_pDlg->OnMouseMove(KPoint{0, 0}, KPoint{600, 400}, 0, 0);
    Tick(0.01);
    EXPECT_EQ(m_pDlg->m_Game.m_nCannonX, rest);
    ASSERT_FALSE(g_Warps.empty());
    EXPECT_EQ(g_Warps.back(), (std::pair<int32_t, int32_t>{393, 400})) << "the pointer back on the cannon's centre";
    m_pDlg->OnMouseMove(KPoint{0, 0}, KPoint{393 + 50, 400}, 50, 0);
    Tick(0.01);
    EXPECT_EQ(m_pDlg->m_Game.m_nCannonX, rest + 50);
    EXPECT_EQ(m_pDlg->m_Game.m_nSlot1X, rest + 50 + 18);
    // Held within 41 .. 745 - width.
    m_pDlg->OnMouseMove(KPoint{0, 0}, KPoint{744, 400}, 0, 0);
    Tick(0.01);
    EXPECT_EQ(m_pDlg->m_Game.m_nCannonX, 745 - 70);
    // Without the focus, or outside aiming mode, the cannon stands.
    g_bFocus = false;
    const size_t warps = g_Warps.size();
    m_pDlg->OnMouseMove(KPoint{0, 0}, KPoint{100, 400}, 0, 0);
    Tick(0.01);
    EXPECT_EQ(m_pDlg->m_Game.m_nCannonX, 745 - 70);
    EXPECT_EQ(g_Warps.size(), warps);
    // The shield and the no-shooting mark stand on the cannon where the
    // tick's steering put it (50 to the left here), not a tick behind.
    g_bFocus = true;
    g_EmitterPlaces.clear();
    ValueScope<KOrvanJewelSniperDlg::FEmitterPlaced> places(
        KOrvanJewelSniperDlg::s_pEmitterPlaced,
        [](const char16_t* name, float x, float y) { g_EmitterPlaces.emplace_back(name, x, y); });
    m_pDlg->m_Game.m_ChanceEffect.Start(CJewelSniperGame::kShield, 10.0);
    m_pDlg->m_Game.m_DestinyEffect.Start(CJewelSniperGame::kNoShooting, 10.0);
    m_pDlg->OnMouseMove(KPoint{0, 0}, KPoint{745 - 35 - 50, 400}, -50, 0);
    Tick(0.01);
    const int32_t cannonX = 745 - 70 - 50;
    ASSERT_EQ(m_pDlg->m_Game.m_nCannonX, cannonX);
    const KPoint at = m_pDlg->GetWindowPos();
    const float y = float(at.y + m_pDlg->m_Game.m_nCannonY + 45);
    const std::vector<std::tuple<std::u16string, float, float>> expected = {
        {u"UIEM05.008A", float(at.x + cannonX + 32), y}, {u"UIEM05.003A", float(at.x + cannonX + 35), y}};
    EXPECT_EQ(g_EmitterPlaces, expected);
}

TEST_F(JewelSniperWindowTest, TheDrawingHandsTheRendererBallsClippedShotsAndComboDigits) {
    struct Case {
        int32_t kind, frame;
        const char16_t* name;
    };
    const Case names[] = {{0, 1, u"SNIPE3.RED30"}, {2, 29, u"SNIPE.YELLOW02"}, {13, 30, u"SNIPE2.STONE01"},
                          {14, 1, nullptr},        {0, 0, nullptr},           {0, 31, nullptr}};
    for (const Case& c : names) {
        KBasicString name;
        EXPECT_EQ(KOrvanJewelSniperDlg::GetBallPicName(c.kind, c.frame, name), c.name ? 1 : 0) << c.kind;
        if (c.name) EXPECT_EQ(std::u16string(name.View()), c.name);
    }
    StartPlay();
    CJewelSniperGame& game = m_pDlg->m_Game;
    SniperTileRenderer renderer;
    // The chain: one tile per ball at its point, rotated by the point's angle.
    renderer.tiles.clear();
    m_pDlg->RenderBallList(KPoint{10, 20});
    ASSERT_EQ(renderer.tiles.size(), game.m_vecChain.size());
    ASSERT_FALSE(game.m_vecChain.empty());
    const KSniperBallData* back = game.m_vecChain[0];
    const SSniperMapPoint& p = game.m_vecTrack[size_t(back->Point())];
    EXPECT_FLOAT_EQ(renderer.tiles[0].x, 10 + p.x - 16);
    EXPECT_FLOAT_EQ(renderer.tiles[0].y, 20 + p.y - 16);
    EXPECT_EQ(renderer.tiles[0].rotation, int32_t(p.angle));
    // A shot at y 90 is drawn from its source row 16 at row 106.
    KSniperBallData* shot = game.GetBallFromPool(1);
    shot->MoveTo(300, 90, 0);
    game.m_vecFlying.push_back(shot);
    renderer.tiles.clear();
    m_pDlg->RenderOther(KPoint{0, 0});
    ASSERT_FALSE(renderer.tiles.empty());
    EXPECT_EQ(renderer.tiles[0].name, u"SNIPE3.GREEN30");
    EXPECT_FLOAT_EQ(renderer.tiles[0].srcY, 16.0f);
    EXPECT_FLOAT_EQ(renderer.tiles[0].y, 106.0f);
    EXPECT_FLOAT_EQ(renderer.tiles[0].height, 16.0f);
    game.m_vecFlying.clear();
    game.PutBallToPool(shot);
    // The combo digits of N - 1: 3 draws 2 alone at x 244, 11 draws 1 and 0, 1 none.
    struct Combo {
        int32_t shown;
        std::vector<std::pair<std::u16string, float>> digits;
    };
    const Combo combos[] = {{3, {{u"SNIPE.DIGIT2", 244.0f}}},
                            {11, {{u"SNIPE.DIGIT1", 197.0f}, {u"SNIPE.DIGIT0", 244.0f}}},
                            {1, {}},
                            {101, {}}};
    for (const Combo& c : combos) {
        CJewelSniperGame::s_nComboShown = c.shown;
        game.m_dComboTime = 1.0;
        renderer.tiles.clear();
        m_pDlg->RenderOther(KPoint{0, 0});
        std::vector<std::pair<std::u16string, float>> digits;
        bool combo = false;
        for (const auto& t : renderer.tiles) {
            if (t.name.rfind(u"SNIPE.DIGIT", 0) == 0) digits.push_back({t.name, t.x});
            combo = combo || t.name == u"SNIPE.COMBO";
        }
        EXPECT_EQ(digits, c.digits) << c.shown;
        EXPECT_TRUE(combo) << c.shown;
    }
}

// The start animation is the window's own copy of "STONEKING.START": once
// the count-down ends it plays from its first frame, and its current
// texture is drawn at (271, 266) at the texture's own size (2 x 2 here).
TEST_F(JewelSniperWindowTest, TheStartAnimationDrawsItsCurrentTextureAtItsSize) {
    ResourceTestEnvironment resources{false};
    ASSERT_NE(resources.AddTexture(u"STONEKING", u"GO0"), nullptr);
    auto* anim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    auto* frame = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
    frame->m_strTextureFrameResNameProp = u"STONEKING.GO0";
    frame->m_fKeyTime = 1000.0f;
    anim->m_vcepTextureAnim.PushBack(frame);
    uint32_t id = 0;
    KBasicString package(u"STONEKING"), object(u"START");
    ASSERT_EQ(resources.Manager()->AddResourceObject(package, object, eResKind_Material, anim, id), 0);
    m_pDlg->BuildStartAnimation();
    ASSERT_NE(m_pDlg->m_pStartAnim, nullptr);
    EXPECT_NE(m_pDlg->m_pStartAnim, anim) << "the window plays its own copy";
    for (int i = 0; i < 32 && m_pDlg->m_Game.m_dStartTime <= 0.0; ++i) Tick(0.1);
    ASSERT_GT(m_pDlg->m_Game.m_dStartTime, 0.0);
    SniperTileRenderer renderer;
    m_pDlg->RenderOther(KPoint{0, 0});
    std::vector<SniperTileRenderer::Tile> start;
    for (const auto& t : renderer.tiles)
        if (t.name.rfind(u"STONEKING.", 0) == 0) start.push_back(t);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].name, u"STONEKING.GO0");
    EXPECT_FLOAT_EQ(start[0].x, 271.0f);
    EXPECT_FLOAT_EQ(start[0].y, 266.0f);
    EXPECT_FLOAT_EQ(start[0].height, 2.0f);
    LittleGameAnimation::FreeAnimation(m_pDlg->m_pStartAnim);
}

// The drawing on the OpenGL device, read back. Every ball picture is the
// test texture's first column, whose red rises 8 per row (row r: 8 r + 7);
// digit k is column k + 1 (green 40 + 20 k, blue 255); the combo picture and
// the cannon are black.
class JewelSniperGLTest : public JewelSniperWindowTest {
protected:
    static std::vector<LittleGameGL::SRgb> Columns() {
        std::vector<LittleGameGL::SRgb> columns{{0, 0, 0}};
        for (int k = 0; k < 10; ++k) columns.push_back({0, uint8_t(40 + 20 * k), 255});
        columns.push_back({0, 0, 0});
        return columns;
    }
    static uint32_t Digit(int k) { return LittleGameGL::Rgb(0, uint8_t(40 + 20 * k), 255); }
    JewelSniperGLTest() : m_GL(1024, 768, Columns(), 32, 0) {
        if (!m_GL.Ready()) return;
        for (int k = 0; k < 10; ++k) {
            m_pDlg->m_apDigit[size_t(k)]->m_nWidth = m_pDlg->m_apDigit[size_t(k)]->m_nHeight = 24;
            m_GL.Paint(m_pDlg->m_apDigit[size_t(k)], k + 1, 4);
        }
        m_GL.Paint(m_pDlg->m_pComboPic, 11);
        if (m_pDlg->m_pCannon) m_GL.Paint(m_pDlg->m_pCannon, 11);
    }
    LittleGameGL m_GL;
};

TEST_F(JewelSniperGLTest, TheSeededChainLiesOnTheSpiral) {
    if (m_GL.NoDevice()) GTEST_SKIP() << m_GL.Why();
    ASSERT_TRUE(m_GL.Ready()) << m_GL.Why();
    StartPlay();
    const CJewelSniperGame& game = m_pDlg->m_Game;
    ASSERT_GE(game.m_vecChain.size(), 3u);
    const KPoint origin{10, 20};
    const std::vector<uint32_t> px = m_GL.Frame([&] { m_pDlg->RenderBallList(origin); });
    // Each ball's centre is its point on the track; the ball's middle row
    // (16: red 135) shows there, whatever the point's angle.
    for (size_t i = 0; i < game.m_vecChain.size(); ++i) {
        SCOPED_TRACE(i);
        const SSniperMapPoint& p = game.m_vecTrack[size_t(game.m_vecChain[i]->Point())];
        const uint32_t at = m_GL.At(px, origin.x + int32_t(p.x), origin.y + int32_t(p.y));
        EXPECT_NEAR(int((at >> 16) & 0xFF), 135, 24) << std::hex << at;
        EXPECT_EQ(at & 0xFFFF, 0u) << std::hex << at;
    }
    // Nothing but the balls: each covers its 32 x 32 tile (turned, so the
    // tiles of neighbours may overlap at their corners a little).
    size_t lit = 0;
    for (uint32_t word : px) lit += (word & 0xFFFFFF) != 0 ? 1 : 0;
    const double tiles = double(game.m_vecChain.size()) * 32.0 * 32.0;
    EXPECT_GT(double(lit), 0.75 * tiles);
    EXPECT_LT(double(lit), 1.05 * tiles);
}

TEST_F(JewelSniperGLTest, AShotAtRow90IsDrawnFromItsRow16AtRow106AndCombo3DrawsDigit2) {
    if (m_GL.NoDevice()) GTEST_SKIP() << m_GL.Why();
    ASSERT_TRUE(m_GL.Ready()) << m_GL.Why();
    StartPlay();
    CJewelSniperGame& game = m_pDlg->m_Game;
    game.m_dComboTime = 0.0;
    KSniperBallData* shot = game.GetBallFromPool(1);
    shot->MoveTo(300, 90, 0);
    game.m_vecFlying.push_back(shot);
    std::vector<uint32_t> px = m_GL.Frame([&] { m_pDlg->RenderOther(KPoint{0, 0}); });
    game.m_vecFlying.clear();
    game.PutBallToPool(shot);
    const uint32_t row16 = LittleGameGL::Rgb(135, 0, 0), row31 = LittleGameGL::Rgb(255, 0, 0);
    EXPECT_EQ(m_GL.At(px, 316, 105), 0u) << "nothing above row 106";
    EXPECT_PIXEL_NEAR(m_GL, px, 316, 106, row16);
    EXPECT_PIXEL_NEAR(m_GL, px, 316, 121, row31);
    EXPECT_EQ(m_GL.At(px, 316, 122), 0u) << "the shot's lower half only: 16 rows";

    struct Combo {
        int32_t shown;
        int tens, ones;  // -1: no digit there
    } const combos[] = {{3, -1, 2}, {11, 1, 0}, {1, -1, -1}};
    for (const Combo& c : combos) {
        SCOPED_TRACE(c.shown);
        CJewelSniperGame::s_nComboShown = c.shown;
        game.m_dComboTime = 1.0;
        game.m_dComboAlpha = 255.0;
        px = m_GL.Frame([&] { m_pDlg->RenderOther(KPoint{0, 0}); });
        const int32_t y = int32_t(game.m_dDigitY) + 12;
        if (c.ones >= 0) EXPECT_PIXEL_NEAR(m_GL, px, KOrvanJewelSniperDlg::kOnesX + 12, y, Digit(c.ones));
        else EXPECT_EQ(m_GL.At(px, KOrvanJewelSniperDlg::kOnesX + 12, y), 0u);
        if (c.tens >= 0) EXPECT_PIXEL_NEAR(m_GL, px, KOrvanJewelSniperDlg::kTensX + 12, y, Digit(c.tens));
        else EXPECT_EQ(m_GL.At(px, KOrvanJewelSniperDlg::kTensX + 12, y), 0u);
    }
}

}  // namespace
