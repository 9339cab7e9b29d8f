// The function bar and its strip: button places per switch and width, the
// latency icon, the tips of its children, its requests, the hide-players
// button, the tracked mission tips (list, moves, the 5-s send-all timer,
// the saved order), and the windows it carries (experience bar, clock, tip
// heights and paragraphs, the outer panel's fade and grip).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "NumberedStringTable.h"
#include "RecordingUrlOpener.h"
#include "KLogCapture.h"
#include "ExceptionHistoryCases.h"
#include "KThrowingLog.h"
#include "WindowTestSupport.h"
#include "base/FunctionBarHooks.h"
#include "base/GamePlaySettings.h"
#include "base/MapRecords.h"
#include "base/MissionTipHooks.h"
#include "character/KOrvanTimeBarDlg.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "mall/IBLuckyBarManager.h"
#include "files/KConfigTokenBase.h"
#include "hud/HudMeasures.h"
#include "hud/KBattleGroundStatus.h"
#include "hud/KMissionTip.h"
#include "missions/NPCClientQuestManager.h"
#include "hud/KOrvanFunctionDlg.h"
#include "hud/KSubExpBar.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "input/InputManager.h"
#include "mall/IBShopManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerJobState.h"
#include "render/CutPicture.h"
#include "render/Font.h"
#include "team/BattleGroundManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"
#include "scene/KViewport.h"
#include "ValueScope.h"
#include "missions/PlayerMissionState.h"

namespace {

// ---- pure measures ----------------------------------------------------------------------------

TEST(HudMeasuresTest, LatencyIconCutsCompareTheSinglePrecisionLimitsInDouble) {
    const struct {
        double latency;
        int32_t cut;
    } cases[] = {{0.0, 128},  {0.1, 128},  {double(0.1f), 170}, {0.15, 170},
                 {0.2, 170},  {double(0.2f), 149}, {0.5, 149}};
    for (const auto& c : cases) EXPECT_EQ(HudMeasures::LatencyCutX(c.latency), c.cut) << c.latency;
}

TEST(HudMeasuresTest, ExperienceFillsAndTicks) {
    EXPECT_EQ(HudMeasures::ExpFillWidth(0, 500, 1000), 504);  // half on 1024
    EXPECT_EQ(HudMeasures::ExpFillWidth(256, 1000, 1000), 1264);
    EXPECT_EQ(HudMeasures::ExpFillWidth(0, 500, 0), 0);
    EXPECT_EQ(HudMeasures::ExpFillWidth(0, 0, 1000), 0);
    // An experience above the need (server figures) fills the bar, no more:
    // 1.5 times the need, and the largest figure over a need of 1, whose
    // product would be no 32-bit width at all.
    EXPECT_EQ(HudMeasures::ExpFillWidth(0, 1500, 1000), 1008);
    EXPECT_EQ(HudMeasures::ExpFillWidth(256, INT32_MAX, 1), 1264);
    EXPECT_EQ(HudMeasures::ExpFillWidth(0, 999, 1000), 1006);
    EXPECT_EQ(HudMeasures::ExpTickX(10, 256, 1), 10 + 63);
    EXPECT_EQ(HudMeasures::ExpTickX(10, 256, 19), 10 + 1212);
    EXPECT_EQ(HudMeasures::ExpTickX(0, 0, 10), 510);
}

TEST(HudMeasuresTest, BattleClockTextAndColour) {
    const KBasicString label(u"T ");
    EXPECT_EQ(HudMeasures::BattleClockText(label, 125.0f), KBasicString(u"T 2:5'0"));
    EXPECT_EQ(HudMeasures::BattleClockText(label, 61.25f), KBasicString(u"T 1:1'25"));
    const struct {
        float remaining;
        KColor colour;
    } cases[] = {{600.5f, {255, 0, 255, 0}}, {600.0f, {255, 255, 255, 0}}, {300.5f, {255, 255, 255, 0}},
                 {300.0f, {255, 255, 0, 0}}, {0.0f, {255, 255, 0, 0}}};
    for (const auto& c : cases) {
        const KColor got = HudMeasures::BattleClockColor(c.remaining);
        EXPECT_EQ((std::vector<int>{got.a, got.r, got.g, got.b}),
                  (std::vector<int>{c.colour.a, c.colour.r, c.colour.g, c.colour.b}))
            << c.remaining;
    }
}

TEST(HudMeasuresTest, TipHeights) {
    using In = HudMeasures::STipHeightInput;
    auto in = [](auto set) {
        In v;
        set(v);
        return v;
    };
    const struct {
        const char* name;
        In input;
        int32_t height;
    } cases[] = {
        {"reduced, whatever its lines", in([](In& v) { v.bReduced = true; v.nLines = 4; }), 36},
        {"no strip", in([](In& v) { v.bHasStrip = false; }), 36},
        {"remaining time", in([](In& v) { v.bShowRemainTime = true; }), 54},
        {"empty name", in([](In& v) { v.bEmptyName = true; }), 0},
        {"completion NPC", in([](In& v) { v.bCompletionNpc = true; v.nLines = 3; }), 54},
        {"no lines", in([](In&) {}), 36},
        {"three lines", in([](In& v) { v.nLines = 3; }), 18 + 3 * 18 + 18},
        {"wide English: the text area", in([](In& v) { v.bEnglish = true; v.nLines = 3; v.nTextAreaHeight = 90; }),
         18 + 90 + 18},
        {"narrow English: 18 per line", in([](In& v) { v.bEnglish = true; v.bWide = false; v.nLines = 2; }),
         18 + 36 + 18},
    };
    for (const auto& c : cases) EXPECT_EQ(HudMeasures::MissionTipHeight(c.input), c.height) << c.name;
}

TEST(HudMeasuresTest, TextColumnsCountWideCharactersTwice) {
    EXPECT_EQ(CD3DCacheFont::CalcTextWidth(u"abc"), 3);
    EXPECT_EQ(CD3DCacheFont::CalcTextWidth(u"\x4E00\x9FA3\xFF01\x3001"), 8);
    EXPECT_EQ(CD3DCacheFont::CalcTextWidth(u"\x9FA4\x3000\x3040"), 3);
    EXPECT_EQ(CD3DCacheFont::CalcTextWidth(nullptr), 0);
}

// ---- the bar ----------------------------------------------------------------------------------

// A settings table standing in for Interface.ini.
class InterfaceSettingsScope {
public:
    InterfaceSettingsScope()
        : m_Get(SGamePlaySettings::s_pfnInterfaceSettings, [] { return s_pConfig; }),
          m_Save(SGamePlaySettings::s_pfnSaveInterfaceSettings, [] { return ++s_nSaves, int32_t(0); }) {
        s_pConfig = &m_Config;
        s_nSaves = 0;
        m_Config.SetSectionValue(u"QUESTTIPSAVE");
    }
    ~InterfaceSettingsScope() { s_pConfig = nullptr; }
    KConfigTokenBase& Config() { return m_Config; }
    static inline KConfigTokenBase* s_pConfig = nullptr;
    static inline int32_t s_nSaves = 0;

private:
    KConfigTokenBase m_Config;
    ValueScope<KConfigTokenBase* (*)()> m_Get;
    ValueScope<int32_t (*)()> m_Save;
};

class FunctionBarTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_Player.m_bMainPlayer = 1;
        KPlayerBase::s_pMainPlayer = &m_Player;
    }
    void TearDown() override {
        m_pStrings.reset();
        KPlayerBase::s_pMainPlayer = m_pPreviousMain;
        GameTestFixture::TearDown();
    }

    // A time bar at (100, 500), 310 x 60, with its four picture children,
    // set up; null when it could not be made.
    KOrvanTimeBarDlg* TimeBar() {
        auto* bar = static_cast<KOrvanTimeBarDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanTimeBarDlg", 100, 500, 310, 60, 2, 1, 0));
        if (!bar) return nullptr;
        for (int32_t i = 0; i < 4; ++i) bar->AddClientWindow(u"KWindowBase", 0, 0, 16, 16, 0, 1);
        bar->InitWindow();
        return bar;
    }

    // The bar with the layout's children in order, for the switches set.
    KOrvanFunctionDlg* BuildBar(int32_t buttons = -1) {
        auto* bar = static_cast<KOrvanFunctionDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanFunctionDlg", 0, 728, 1024, 40, 2, 0, 0));
        EXPECT_NE(bar, nullptr);
        const bool petGuild = Switches().Get(FO_ENABLEPETGUILDFUNCBTN) != 0;
        const int32_t count = buttons >= 0 ? buttons : (petGuild ? 13 : 11);
        for (int32_t i = 0; i < count; ++i) bar->AddClientWindow(u"KButton", 10 * i, 2, 30, 30, 0, 1);
        if (buttons >= 0) {
            bar->InitWindow();
            return bar;
        }
        bar->AddClientWindow(u"KSubExpBar", 0, 0, 1024, 18, 0, 1);
        KWindowBase* panel = bar->AddClientWindow(u"KTotalMissionTipControlPanel", 741, -520, 220, 400, 0, 0);
        for (int32_t i = 0; i < 7; ++i) panel->AddClientWindow(u"KButton", 100 + 15 * i, 2, 15, 15, 0, 1);
        panel->AddClientWindow(u"KMissionTip", 0, 21, 206, 0, 0, 0);
        panel->InitWindow();
        bar->AddClientWindow(u"KBattleGroundStatus", 0, -300, 200, 200, 0, 1);
        for (int32_t i = 0; i < 5; ++i) bar->AddClientWindow(u"KWindowBase", 400 + 40 * i, 20, 40, 14, 0, 1);
        if (Switches().Get(FO_ENABLENEWIBSHOPUI)) {
            bar->AddClientWindow(u"KButton", 500, 2, 30, 30, 0, 1);
            bar->AddClientWindow(u"KWindowBase", 540, 20, 40, 14, 0, 1);
        }
        bar->InitWindow();
        return bar;
    }
    // The main player holds these missions (the tips accept them).
    void Accept(std::initializer_list<uint16_t> ids) {
        int32_t slot = 0;
        for (uint16_t id : ids) m_Player.MissionState().m_arrMissionData[0].wMissionID[size_t(slot++)] = id;
    }
    // The tip window, with a string table holding the given ids ("T<id>").
    KTip* TipWindowWithStrings(std::initializer_list<int> ids) {
        KLogCapture log;
        m_pStrings = std::make_unique<NumberedStringTable>(Singletons(), ids);
        EXPECT_EQ(m_pStrings->InitResult(), 0) << log.Dump();
        UI().Manager()->InitTip(WindowTestLayouts());
        return UI().Manager()->GetTip();
    }
    // The texts of tip data, one after the other.
    static std::u16string TipDataText(const KFormattedTextData& data) {
        std::u16string out;
        for (int32_t i = 0; i < data.m_vecItems.Count(); ++i)
            if (const SFormattedTextItem* item = data.m_vecItems[i]) out += item->m_strText.c_str();
        return out;
    }
    static std::vector<int32_t> Order(const KOrvanFunctionDlg& bar) {
        std::vector<int32_t> ids;
        for (KMissionTip* tip : bar.MissionTips()) ids.push_back(tip->GetMissionID());
        return ids;
    }

    // Three cart answers (50/3) from a count of 2: 1, 0, and never below 0.
    void ExpectCartAnswersCountDown(KOrvanIBShopDlg& mall) {
        mall.m_nCartTempCount = 2;
        for (int32_t left : {1, 0, 0}) {
            const std::vector<uint8_t> cart(20, 0);
            CMessageReader reader(cart.data(), cart.size());
            EXPECT_EQ(m_Player.S2CCartTemp(reader), 0);
            EXPECT_EQ(mall.m_nCartTempCount, left);
        }
    }

    std::unique_ptr<KPlayerBase> m_pPlayer = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Player = *m_pPlayer;
    KPlayerBase* m_pPreviousMain = KPlayerBase::s_pMainPlayer;
    std::unique_ptr<NumberedStringTable> m_pStrings;
};

// With the new mall on, the bar's mall button asks through the new mall's
// window (811) with no goods guide (guide byte 0, as the mall key asks),
// and each cart answer (50/3) lowers its count of bought items waiting by
// one, never below 0.
TEST_F(FunctionBarTest, TheNewMallsWindowTakesTheButtonAndTheCartAnswers) {
    Switches().Set(FO_ENABLEIBSHOP, 1);
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    KOrvanFunctionDlg* bar = BuildBar();
    auto* mall = static_cast<KOrvanIBShopDlg_CN*>(
        UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg_CN", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(mall, nullptr);
    ASSERT_EQ(KOrvanIBShopDlg::FindKind(811), mall);
    EXPECT_EQ(mall->m_bToggleReady, 1);
    Sent().Clear();
    bar->OnOpenZuStoreDlg();
    EXPECT_EQ(mall->m_bToggleReady, 0) << "the button took the new mall's flag";
    const std::vector<SSentGameMessage> sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, 3);
    EXPECT_EQ(sent[0].mainType, 28);
    EXPECT_EQ(sent[0].byCmdType, 101);
    ASSERT_GE(sent[0].payload.size(), 2u);
    EXPECT_EQ(sent[0].payload[0], 3) << "three lucky-bar check values";
    EXPECT_EQ(sent[0].payload[1], 0) << "no goods guide";
    ExpectCartAnswersCountDown(*mall);
}

// The old mall's window (768) lowers its count of bought items waiting too,
// whether or not its bought-items page is there.
TEST_F(FunctionBarTest, TheOldMallsWindowCountsTheCartAnswersDown) {
    Switches().Set(FO_ENABLEIBSHOP, 1);
    auto* mall = static_cast<KOrvanIBShopDlg*>(UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(mall, nullptr);
    ASSERT_EQ(KOrvanIBShopDlg::FindKind(768), mall);
    ExpectCartAnswersCountDown(*mall);
}

// The battleground score window's clock (seconds passed) moves the bar's
// battleground clock; hiding the status sets both to 0 passed. Without the
// score window hiding the status leaves its clock running where it was.
TEST_F(FunctionBarTest, TheScoreWindowsClockMovesTheBattlegroundClock) {
    static double s_dNow = 1000.0;
    ValueScope<double (*)()> clock(KBattleGroundStatus::s_pfnNow, [] { return s_dNow; });
    KOrvanFunctionDlg* bar = BuildBar();
    KBattleGroundStatus* status = bar->m_pBattleGroundStatus;
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(KOrvanBattleGroundScoreDlg::Find(), nullptr);
    status->SetTotalTime(600, 125);
    bar->ShowBattleGroundStatus(1);
    bar->ShowBattleGroundStatus(0);
    EXPECT_EQ(bar->IsBattleGroundStatusShown(), 0);
    EXPECT_NEAR(status->m_fRemainTime, 125.0f, 1e-3f) << "no score window: the clock is left as it is";
    EXPECT_EQ(status->m_fTotalTime, 600.0f);
    auto* score = static_cast<KOrvanBattleGroundScoreDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBattleGroundScoreDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(KOrvanBattleGroundScoreDlg::Find(), score);
    const struct {
        double passed;
        float remain;
    } cases[] = {{0.0, 600.0f}, {100.0, 500.0f}, {599.5, 0.5f}, {30.0, 570.0f}};
    for (const auto& c : cases) {
        status->SetTotalTime(600, 600);
        score->TickWindow(c.passed);
        EXPECT_EQ(score->m_dPassedTime, c.passed);
        EXPECT_NEAR(status->m_fRemainTime, c.remain, 1e-3f) << c.passed;
    }
    bar->ShowBattleGroundStatus(1);
    bar->ShowBattleGroundStatus(0);
    EXPECT_EQ(score->m_dPassedTime, 0.0);
    EXPECT_NEAR(status->m_fRemainTime, 600.0f, 1e-3f);
    EXPECT_EQ(bar->IsBattleGroundStatusShown(), 0);
}

TEST_F(FunctionBarTest, ButtonsStandPerSwitchesAndScreenWidth) {
    const struct {
        bool petGuild, random;
        int32_t width;
        int32_t character, social, mall;
    } cases[] = {
        {true, true, 1024, 630, 795, 960},   {true, true, 1280, 886, 1051, 1216}, {false, true, 1024, 696, 795, 960},
        {false, false, 1024, 696, 795, 960}, {true, false, 1024, 630, 795, 960}, {false, false, 1280, 952, 1051, 1216},
    };
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLEPETGUILDFUNCBTN, c.petGuild);
        Switches().Set(FO_ENABLENONPCMISSIONACCEPT, c.random);
        KOrvanFunctionDlg* bar = BuildBar();
        bar->OnAdjustLayout(c.width, 768);
        EXPECT_EQ(bar->m_nWidthOffset, c.width - 1024);
        ASSERT_NE(bar->m_pZuStoreBtn, nullptr);
        EXPECT_EQ(bar->m_pCharacterBtn->m_nX, c.character) << c.petGuild << c.random << c.width;
        EXPECT_EQ(bar->m_pSocialBtn->m_nX, c.social) << c.petGuild << c.random << c.width;
        EXPECT_EQ(bar->m_pZuStoreBtn->m_nX, c.mall) << c.petGuild << c.random << c.width;
        EXPECT_EQ(bar->m_pBattleGroundStatus->m_nX, c.width - 200);
        // The sixth child is the social button without the pet and guild roles.
        EXPECT_EQ(bar->m_pSocialBtn == bar->m_vecChild[5], !c.petGuild);
        UI().Manager()->DestroyKDialog(bar);
    }
}

TEST_F(FunctionBarTest, ALayoutMissingChildrenLeavesRolesEmptyAndLogs) {
    KLogCapture log;
    Switches().Set(FO_ENABLEIBSHOP, 1);
    KOrvanFunctionDlg* bar = BuildBar(3);
    EXPECT_TRUE(log.Contains(u"the layout has 3 children"));
    EXPECT_EQ(bar->m_pItemBtn, nullptr);
    EXPECT_EQ(bar->m_pZuStoreBtn, nullptr);
    bar->OnAdjustLayout(1280, 800);
    bar->UpdateRenderString();
    bar->RefreshMissionTipPos();
    bar->OnOpenItemDlg();
    bar->OnOpenZuStoreDlg();
    bar->ShowBattleGroundStatus(1);
    bar->TickWindow(nullptr, 0.1);
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(bar->IsBattleGroundStatusShown(), 0);
}

TEST_F(FunctionBarTest, TextsShowFullAmountsAndTheMissionCounterOfTwenty) {
    KOrvanFunctionDlg* bar = BuildBar();
    m_Player.m_nGold = 5000000000LL;
    m_Player.m_nSilver = 4294967297LL;
    Accept({60, 61});
    bar->UpdateRenderString();
    EXPECT_EQ(bar->m_pGoldLabel->GetStaticText(0), KBasicString(u"5000000000"));
    EXPECT_EQ(bar->m_pSilverLabel->GetStaticText(0), KBasicString(u"4294967297"));
    EXPECT_EQ(bar->m_pMissionLabel->GetStaticText(0), KBasicString(u"2/20"));
    Accept({});
    m_Player.MissionState().m_arrMissionData[0] = SPlayerMissionData{};
    bar->UpdateRenderString();
    EXPECT_EQ(bar->m_pMissionLabel->GetStaticText(0), KBasicString(u"0/20"));
}

TEST_F(FunctionBarTest, TipsPerChildNameTheirKeysAndTheSystemButtonEsc) {
    KOrvanFunctionDlg* bar = BuildBar();
    ValueScope<int (*)(const KBasicString&, KBasicString&)> keys(
        KOrvanFunctionDlg::s_pfnKeyStrByCmdStr, [](const KBasicString& command, KBasicString& text) {
            if (command == KBasicString(u"TOGGLE_SYSTEM")) return 0;
            text = command == KBasicString(u"TOGGLE_INVENTORY") ? KBasicString(u"I") : KBasicString(u"K");
            return 1;
        });
    auto texts = [bar](KWindowBase* hovered, int32_t index) {
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        const int rc = bar->QueryTipData(hovered, &data, &start, &direction, index);
        std::vector<std::u16string> out;
        if (rc == 0 && data)
            for (SFormattedTextItem* item : data->m_vecItems)
                if (item->m_nType == SFormattedTextItem::eText) out.push_back(std::u16string(item->m_strText.View()));
        return std::make_pair(rc, out);
    };
    const struct {
        KWindowBase* hovered;
        int32_t index;
        int rc;
        std::vector<std::u16string> texts;
    } cases[] = {
        {bar->m_pItemBtn, -1, 0, {u"( I )"}},
        {bar->m_pSkillBtn, -1, 0, {u"( K )"}},
        {bar->m_pSystemBtn, -1, 0, {u"( ESC )"}},
        {bar->m_pBackpackLabel, -1, 1, {}},
        {bar->m_pItemBtn, 24, 1, {}},
        {bar->m_pItemBtn, 0, 0, {}},  // an index of 0: the empty tip
        {bar->m_pItemBtn, 31, 1, {}},
    };
    for (const auto& c : cases) {
        const auto got = texts(c.hovered, c.index);
        EXPECT_EQ(got.first, c.rc) << c.index;
        EXPECT_EQ(got.second, c.texts) << c.index;
    }
    m_Player.m_dwExp = 50;
    m_Player.m_nMaxExp = 0;
    EXPECT_EQ(texts(bar->m_pExpBar, 0).first, 0);
    KPlayerBase::s_pMainPlayer = nullptr;
    EXPECT_EQ(texts(bar->m_pExpBar, 0).first, 1);  // no main player: no tip
}

// The tips by index and of the hide-players button: titles in light blue,
// lines in white, the network tip's channel in cyan on the title's line,
// the jewel tip in purple only with both mall switches; "|" marks a new
// line.
TEST_F(FunctionBarTest, TheExperienceTipsPrintTheirFiguresAsTheBarHoldsThem) {
    KOrvanFunctionDlg* bar = BuildBar();
    ScratchGameTree tree("strings");
    GameTextTables tables;
    tables.AddStrings({{14158, "%d/%d"}, {14205, "%d/%d"}});
    tables.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    auto tip = [bar](int32_t half) {
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        EXPECT_EQ(bar->QueryTipData(bar->m_pExpBar, &data, &start, &direction, half), 0);
        return data ? TipDataText(*data) : std::u16string();
    };
    const struct {
        uint32_t exp;
        int32_t need;
        uint32_t job;
        int32_t jobNeed;
        std::u16string upper, lower;
    } cases[] = {
        {500, 1000, 30, 60, u"500/1000", u"30/60"},
        {500, -1, 30, 0, u"500/0", u"30/0"},
        // An unsigned figure past the 32-bit range of the text: held at its
        // top, as the bar holds it, never printed as a negative sum.
        {3000000000u, 2000000000, 4294967295u, 100, u"2147483647/2000000000", u"2147483647/100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exp << "/" << c.need);
        m_Player.m_dwExp = c.exp;
        m_Player.m_nMaxExp = c.need;
        m_Player.JobState().m_dwJobExp = c.job;
        m_Player.JobState().m_nMaxJobExp = c.jobNeed;
        EXPECT_EQ(tip(0), c.upper);
        EXPECT_EQ(tip(1), c.lower);
    }
}

TEST_F(FunctionBarTest, IndexedTipsAndTheHideButtonsTipShowTheirLinesInTheirColours) {
    m_pStrings = std::make_unique<NumberedStringTable>(
        Singletons(), std::initializer_list<int>{8063, 14103, 14104, 14230, 14231, 14267, 14271, 14272, 14322, 14323,
                                                 14327, 14328});
    ASSERT_EQ(m_pStrings->InitResult(), 0);
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    Switches().Set(FO_ENABLENEWIBSHOPSHOWJEWEL, 1);
    ValueScope<int32_t> shown(SGamePlaySettings::s_bHideOtherPlayers, 0);
    KOrvanFunctionDlg* bar = BuildBar();
    auto tip = [bar](KWindowBase* hovered, int32_t index) {
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        const int rc = bar->QueryTipData(hovered, &data, &start, &direction, index);
        std::u16string out;
        if (rc == 0 && data)
            for (SFormattedTextItem* item : data->m_vecItems) {
                if (item->m_nType == SFormattedTextItem::eNewLine) out += u"|";
                if (item->m_nType != SFormattedTextItem::eText) continue;
                const KColor c = item->m_Color;
                const char16_t* colour = c == KColor{255, 150, 150, 255} ? u"blue:"
                                         : c == KColor{255, 255, 255, 255} ? u"white:"
                                         : c == KColor{255, 70, 243, 237}  ? u"cyan:"
                                         : c == KColor{255, 255, 0, 255}   ? u"purple:"
                                                                           : u"other:";
                out += colour;
                out += item->m_strText.View();
            }
        EXPECT_EQ(start, 3) << index;
        return std::make_pair(rc, out);
    };
    auto without = [](std::u16string text) {
        text.erase(std::remove(text.begin(), text.end(), u'|'), text.end());
        return text;
    };
    const struct {
        KWindowBase* hovered;
        int32_t index;
        std::u16string texts;
    } cases[] = {
        {bar->m_pItemBtn, 21, u"blue:T14103white:T14104"},
        {bar->m_pItemBtn, 29, u"blue:T14230cyan:T8063white:T14231white:T14267"},
        {bar->m_pItemBtn, 30, u"blue:T14271white:T14272"},
        {bar->m_pItemBtn, 31, u"purple:T14327white:T14328"},
        {bar->m_pStorageWebBtn, -1, u"purple:T14327white:T14328"},
        {bar->m_pHidePlayerBtn, -1, u"white:T14323"},
    };
    for (const auto& c : cases) {
        const auto got = tip(c.hovered, c.index);
        EXPECT_EQ(got.first, 0) << c.index;
        EXPECT_EQ(without(got.second), c.texts) << c.index;
    }
    // The channel stands on the title's line; the two latencies each start one.
    const std::u16string network = tip(bar->m_pItemBtn, 29).second;
    EXPECT_EQ(network.find(u"|cyan:"), std::u16string::npos) << std::string(network.begin(), network.end());
    EXPECT_NE(network.find(u"|white:T14231"), std::u16string::npos);
    EXPECT_NE(network.find(u"|white:T14267"), std::u16string::npos);

    {
        ValueScope<int32_t> hidden(SGamePlaySettings::s_bHideOtherPlayers, 1);
        EXPECT_EQ(without(tip(bar->m_pHidePlayerBtn, -1).second), u"white:T14322");
    }
    Switches().Set(FO_ENABLENEWIBSHOPSHOWJEWEL, 0);
    EXPECT_EQ(tip(bar->m_pItemBtn, 31).first, 1) << "no jewel tip without the jewel switch";
    EXPECT_EQ(tip(bar->m_pStorageWebBtn, -1).first, 1);
}

TEST_F(FunctionBarTest, RequestsOfTheGuildAndTheMallAreByteExact) {
    Sent().Clear();
    KOrvanFunctionDlg* bar = BuildBar();
    // The guild window: no guild gives no request.
    UI().Dialog(1538, 0, 0, 100, 100, 3, 1);
    bar->OnOpenGuildDlg();
    EXPECT_TRUE(Sent().Sent().empty());
    CGuildManager::Instance()->m_bHasGuild = 7;
    bar->OnOpenGuildDlg();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 26, 62, {46, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                            {2, 26, 62, {111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}));

    // The old mall with 0 to 3 lucky bars; its window re-arms 2 s later.
    Switches().Set(FO_ENABLEIBSHOP, 1);
    auto* mall = static_cast<KOrvanIBShopDlg*>(UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(mall, nullptr);
    CIBLuckyBarManager::Instance()->m_adwCheckSum[0] = 0x01020304;
    CIBLuckyBarManager::Instance()->m_adwCheckSum[1] = 0x0A0B0C0D;
    CIBLuckyBarManager::Instance()->m_adwCheckSum[2] = 0xFFFFFFFF;
    const struct {
        bool one, two, three;
        std::vector<uint8_t> payload;
    } opens[] = {
        {false, false, false, {0, 0, 0, 0}},
        {true, false, false, {1, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1}},
        {false, true, true, {2, 0, 0, 0, 2, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {true, true, true, {3, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1, 2, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0, 0, 0, 0xFF,
                            0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : opens) {
        Switches().Set(FO_ENABLEFRUITMACHINE1, c.one);
        Switches().Set(FO_ENABLEFRUITMACHINE2, c.two);
        Switches().Set(FO_ENABLEFRUITMACHINE3, c.three);
        Sent().Clear();
        bar->OnOpenZuStoreDlg();
        mall->TickWindow(nullptr, 1.5);
        bar->OnOpenZuStoreDlg();  // within 2 s: nothing
        EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 1, c.payload}}));
        mall->TickWindow(nullptr, 0.5);  // 2 s of ticks after the request: allowed again
    }
    // A shown mall is closed with the visit's two values.
    mall->ShowWindow(eShow_Show, 0);
    CIBShopManager::Instance()->SessionKey[0] = 0x11223344;
    CIBShopManager::Instance()->SessionKey[1] = 9;
    CIBShopManager::Instance()->bNoLuckyPrize = 0;  // a lucky-bar prize waits
    Sent().Clear();
    bar->OnOpenZuStoreDlg();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 3, {0x44, 0x33, 0x22, 0x11, 9, 0, 0, 0}}}));
    EXPECT_EQ(CIBShopManager::Instance()->bNoLuckyPrize, 1) << "the close handed the waiting prize to the holding area";
    // On a battleground map the mall stays shut.
    SMapData battleground;
    battleground.m_eInstanceType = 12;
    m_Player.m_pNowMapData = &battleground;
    mall->TickWindow(nullptr, 5.0);
    Sent().Clear();
    bar->OnOpenZuStoreDlg();
    EXPECT_TRUE(Sent().Sent().empty());
    m_Player.m_pNowMapData = nullptr;
}

TEST_F(FunctionBarTest, HidePlayersGoesThroughTheMappersSwitchAndBattlegroundsRefuse) {
    Switches().Set(FO_ENABLEHIDEPLAYERBTN, 1);
    KOrvanFunctionDlg* bar = BuildBar();
    static std::vector<int32_t> s_vecSet;
    s_vecSet.clear();
    ValueScope<void (*)(int32_t)> set(KOrvanFunctionDlg::s_pfnSetHideOtherPlayers, [](int32_t hide) {
        s_vecSet.push_back(hide);
        SGamePlaySettings::s_bHideOtherPlayers = hide;
    });
    ValueScope<int32_t> flag(SGamePlaySettings::s_bHideOtherPlayers, 0);
    bar->OnSysShortcutCallBack_HidePlayer();
    EXPECT_EQ(SGamePlaySettings::s_bHideOtherPlayers, 1);
    EXPECT_EQ(s_vecSet, (std::vector<int32_t>{1}));
    bar->OnSysShortcutCallBack_HidePlayer();
    EXPECT_EQ(s_vecSet, (std::vector<int32_t>{1, 0}));
    SMapData battleground;
    battleground.m_eInstanceType = 12;
    m_Player.m_pNowMapData = &battleground;
    bar->OnSysShortcutCallBack_HidePlayer();
    EXPECT_EQ(SGamePlaySettings::s_bHideOtherPlayers, 0);  // refused: the flag is 0
    EXPECT_EQ(s_vecSet, (std::vector<int32_t>{1, 0, 0}));
    for (int32_t type : {1, 7, 8, 12}) {
        battleground.m_eInstanceType = type;
        EXPECT_EQ(bar->UpdateSysShortcutBtn_HidePlayer(&battleground), 0) << type;
    }
    battleground.m_eInstanceType = 3;
    EXPECT_EQ(bar->UpdateSysShortcutBtn_HidePlayer(&battleground), 1);
    EXPECT_EQ(bar->UpdateSysShortcutBtn_HidePlayer(nullptr), 1);
    m_Player.m_pNowMapData = nullptr;
}

// A fault in what a button or a key text asks of another area leaves the
// bar's operation in the exception history on its way out.
TEST_F(FunctionBarTest, AThrowingButtonOrKeyTextIsRecordedInTheExceptionHistory) {
    Switches().Set(FO_ENABLEHIDEPLAYERBTN, 1);
    Switches().Set(FO_ENABLENONPCMISSIONACCEPT, 1);
    KOrvanFunctionDlg* bar = BuildBar();
    UI().Dialog(1030, 0, 0, 100, 100, 3, 1);
    ValueScope<int32_t> flag(SGamePlaySettings::s_bHideOtherPlayers, 0);
    ValueScope<void (*)(int32_t)> hide(KOrvanFunctionDlg::s_pfnSetHideOtherPlayers,
                                       [](int32_t) { throw u"hide failed"; });
    ValueScope<int (*)(const KBasicString&, KBasicString&)> keys(
        KOrvanFunctionDlg::s_pfnKeyStrByCmdStr, [](const KBasicString&, KBasicString&) -> int { throw u"keys failed"; });
    ValueScope<bool (*)()> randomPage(SMissionTipHooks::s_pfnQuestLogOpenRandomPage,
                                      []() -> bool { throw u"page failed"; });
    SMapData battleground;
    battleground.m_eInstanceType = 12;
    KBasicString key;
    ExpectEachOperationRecorded({
        {u"KOrvanFunctionDlg::UpdateSysShortcutBtn_HidePlayer",
         [&] { bar->UpdateSysShortcutBtn_HidePlayer(&battleground); }},
        {u"KOrvanFunctionDlg::GetShortCutKey", [&] { bar->GetShortCutKey(KBasicString(u"TOGGLE_SKILL"), key); }},
        {u"KOrvanFunctionDlg::OnOpenRandomMissionDlg", [&] { bar->OnOpenRandomMissionDlg(); }},
    });
}

// A fault in the battleground status window while the bar shows or hides it
// leaves the bar's operation in the exception history on its way out.
TEST_F(FunctionBarTest, AThrowingBattlegroundStatusShowIsRecordedInTheExceptionHistory) {
    KOrvanFunctionDlg* bar = BuildBar();
    struct SFailsOnShow : KBattleGroundStatus {
        int OnShowWindow(int32_t) override { throw kOperationFault; }
    } failing;
    ValueScope<KBattleGroundStatus*> status(bar->m_pBattleGroundStatus, &failing);
    ExpectEachOperationRecorded(
        {
            {u"KOrvanFunctionDlg::ShowBattleGroundStatus", [&] { bar->ShowBattleGroundStatus(0); },
             {u"KWindowBase::ShowWindow"}, "hide"},
            {u"KOrvanFunctionDlg::ShowBattleGroundStatus", [&] { bar->ShowBattleGroundStatus(1); },
             {u"KWindowBase::ShowWindow"}, "show"},
        },
        kOperationFault);
}

// A child that fails while the bar is destroyed leaves the bar's Destroy in
// the exception history on its way out (the child goes last, so the bar's
// other children are destroyed before it).
TEST_F(FunctionBarTest, AThrowingChildAtTheBarsDestroyIsRecordedInTheExceptionHistory) {
    KOrvanFunctionDlg* bar = BuildBar();
    struct SFailsOnDestroy : KWindowBase {
        SFailsOnDestroy() { m_bDestroyed = 0; }  // a live child, as one made through its class
        void Destroy() override { throw kOperationFault; }
    } failing;
    bar->m_vecChild.PushBack(&failing);
    ExpectEachOperationRecorded({{u"KOrvanFunctionDlg::Destroy", [&] { bar->Destroy(); }, {u"KWindowBase::Destroy"}}},
                                kOperationFault);
    failing.m_bDestroyed = 1;  // the stand-in is gone with the test
}

// A fault in what a tracked tip or its strip asks of the quest data leaves
// the tip's operation in the exception history on its way out.
TEST_F(FunctionBarTest, AThrowingTipOperationIsRecordedInTheExceptionHistory) {
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    Switches().Set(FO_ENABLEMISSIONTIPSHOWCOMPLETENPC, 1);
    Accept({1});
    KOrvanFunctionDlg* bar = BuildBar();
    bar->m_pMissionTipPanel->m_nHeight = 400;
    bar->SetMissionTipData(1, KBasicString(u"Q"), 0, 0);
    ASSERT_EQ(bar->GetMissionTipCount(), 1);
    KMissionTip* tip = bar->MissionTips()[0];
    KMissionTipControlPanel* strip = tip->m_pControlPanel;
    ASSERT_NE(strip, nullptr);
    ValueScope<int32_t (*)(int32_t)> npc(SMissionTipHooks::s_pfnCompleteMissionNpc,
                                         [](int32_t) -> int32_t { throw u"npc failed"; });
    ValueScope<int32_t (*)(int32_t)> type(SMissionTipHooks::s_pfnMissionAttrType,
                                          [](int32_t) -> int32_t { throw u"type failed"; });
    ValueScope<void (*)(int32_t)> open(SMissionTipHooks::s_pfnQuestLogOpenMission,
                                       [](int32_t) { throw u"open failed"; });
    float seconds = 0.0f;
    KBasicString quest;
    ExpectEachOperationRecorded({
        {u"KMissionTip::AddCompleteMissionNpc", [&] { tip->AddCompleteMissionNpc(); }},
        {u"KMissionTip::QueryRemainTime", [&] { tip->QueryRemainTime(seconds, quest); }},
        {u"KMissionTipControlPanel::OnHelp", [&] { strip->OnHelp(); }},
        {u"KPlayerBase::C2SSetMissionTip",
         [&] {
             Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
             KThrowingLog fault(u"1-127 sent");
             KPlayerBase::C2SSetMissionTip(3, {});
         }},
    });
}

TEST_F(FunctionBarTest, TheStorageAddressOpensOnlyAsHttp) {
    KOrvanFunctionDlg* bar = BuildBar();
    RecordingUrlOpener opener;
    KLogCapture log;
    bar->OnOpenStorageWeb();  // no string table: an empty address
    EXPECT_TRUE(RecordingUrlOpener::Opened().empty());
    EXPECT_TRUE(log.Contains(u"is no http(s) address"));
}

// ---- the tracked mission tips -------------------------------------------------------------------

TEST_F(FunctionBarTest, TipListAddsRemovesMovesAndReusesFreedTips) {
    Accept({1, 2, 3, 4, 5});
    using Ids = std::vector<int32_t>;
    const struct {
        const char* name;
        Ids start;
        void (*act)(KOrvanFunctionDlg& bar);
        Ids after;
    } cases[] = {
        {"remove the first", {1, 2, 3}, [](KOrvanFunctionDlg& b) { b.DelMissionTipData(1, 0); }, {2, 3, -1}},
        {"a fourth fills the freed tip",
         {1, 2, 3},
         [](KOrvanFunctionDlg& b) {
             b.DelMissionTipData(1, 0);
             b.SetMissionTipData(4, KBasicString(u"D"), 0, 0);
         },
         {2, 3, 4}},
        {"front add", {1, 2, 3},
         [](KOrvanFunctionDlg& b) {
             b.DelMissionTipData(3, 0);
             b.SetMissionTipData(5, KBasicString(u"E"), 0, 1);
         },
         {5, 1, 2}},
        {"toggle removes", {1, 2}, [](KOrvanFunctionDlg& b) { b.SetMissionTipData(1, KBasicString(u"A"), 0, 0); }, {2, -1}},
        {"move 0 to 2", {1, 2, 3}, [](KOrvanFunctionDlg& b) { b.MoveMissionTipIndexTo(0, 2); }, {2, 1, 3}},
        {"move 2 to 0", {1, 2, 3}, [](KOrvanFunctionDlg& b) { b.MoveMissionTipIndexTo(2, 0); }, {3, 1, 2}},
        {"move 0 to the end", {1, 2, 3}, [](KOrvanFunctionDlg& b) { b.MoveMissionTipIndexTo(0, -1); }, {2, 3, 1}},
        {"move from outside", {1, 2}, [](KOrvanFunctionDlg& b) { b.MoveMissionTipIndexTo(5, 0); }, {1, 2}},
        {"move past the end", {1, 2}, [](KOrvanFunctionDlg& b) { b.MoveMissionTipIndexTo(0, 4); }, {1, 2}},
        {"an unknown mission", {1}, [](KOrvanFunctionDlg& b) { b.SetMissionTipData(99, KBasicString(u"Z"), 0, 0); }, {1}},
    };
    for (const auto& c : cases) {
        KOrvanFunctionDlg* bar = BuildBar();
        for (int32_t id : c.start) bar->SetMissionTipData(id, KBasicString(u"Q"), 0, 0);
        c.act(*bar);
        EXPECT_EQ(Order(*bar), c.after) << c.name;
        EXPECT_EQ(bar->GetMissionTipCount(), int32_t(std::count_if(c.after.begin(), c.after.end(),
                                                                   [](int32_t id) { return id != -1; })))
            << c.name;
        UI().Manager()->DestroyKDialog(bar);
    }
}

TEST_F(FunctionBarTest, TipsAreLaidOutAndHiddenAtThePanelsBottom) {
    Accept({1, 2, 3});
    KOrvanFunctionDlg* bar = BuildBar();
    bar->m_pMissionTipPanel->m_nHeight = 21 + 36 + 36;
    for (int32_t id : {1, 2, 3}) bar->SetMissionTipData(id, KBasicString(u"Q"), 0, 0);
    const auto& tips = bar->MissionTips();
    ASSERT_EQ(tips.Count(), 3);
    EXPECT_EQ(tips[0]->m_nY, 21);
    EXPECT_EQ(tips[1]->m_nY, 57);
    EXPECT_FALSE(tips[0]->IsHidden());
    EXPECT_TRUE(tips[1]->IsHidden());  // its bottom reaches the height exactly
    EXPECT_TRUE(tips[2]->IsHidden());
    EXPECT_EQ(bar->GetMissionTipIndex(tips[2]), 2);
    EXPECT_EQ(bar->GetMissionTipIndex(nullptr), -1);
}

// A tracked tip of the narrow layout draws live at its own corner: the
// title there in yellow at size 14, each requirement line 18 lower (green
// when met, else grey), then 24 lower the "SYS.008" separator, 196 x 1 in
// 0x8CCAFFFF. Every alpha byte is full while the outer panel rests at alpha
// 0; the cache pass draws nothing of the tip.
TEST_F(FunctionBarTest, ATrackedTipDrawsAtItsCornerInFullColoursWhileThePanelRests) {
    Accept({100});
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    bar->SetMissionTipData(100, KBasicString(u"Quest"), 0, 0);
    ASSERT_EQ(bar->MissionTips().Count(), 1);
    KMissionTip* tip = bar->MissionTips()[0];
    ASSERT_NE(tip->m_pControlPanel, nullptr);
    SMissionRequireEntry open;
    open.nKind = 0;
    open.nKey = 5;
    SMissionRequireEntry met = open;
    met.nKey = 6;
    met.bComplete = 1;
    tip->AddRequire(open, 1);
    tip->AddRequire(met, 1);
    ASSERT_EQ(tip->RequireLineCount(), 2);
    EXPECT_EQ(panel->m_byAlphaLevel, 0) << "the panel rests";
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    const KPoint origin = panel->GetWindowPos();
    tip->RenderWindow(origin, 0);
    const double x = origin.x + tip->m_nX, y = origin.y + tip->m_nY;
    const std::vector<RecordingRenderInterface::Call> texts = renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"Quest");
    const std::vector<std::vector<double>> placed = {
        {texts[0].args[0], texts[0].args[1], texts[0].args[2], texts[0].args[5]},
        {texts[1].args[0], texts[1].args[1], texts[1].args[2], texts[1].args[5]},
        {texts[2].args[0], texts[2].args[1], texts[2].args[2], texts[2].args[5]}};
    EXPECT_EQ(placed, (std::vector<std::vector<double>>{
                          {x, y, double(KColor(255, 255, 255, 0).ToARGB()), 14},
                          {x, y + 18, double(KColor(255, 200, 200, 200).ToARGB()), 14},
                          {x, y + 36, double(KColor(255, 0, 255, 0).ToARGB()), 14}}));
    // The separator's picture is laid in 1 x 1 cells: together one row from
    // x to x + 196, all in the separator's colour.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    std::vector<double> colours;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"SYS.008") {
            left = std::min(left, call.args[2]);
            right = std::max(right, call.args[2] + call.args[4]);
            top = std::min(top, call.args[3]);
            bottom = std::max(bottom, call.args[3] + call.args[5]);
            if (colours.empty() || colours.back() != call.args[9]) colours.push_back(call.args[9]);
        }
    EXPECT_EQ((std::vector<double>{left, right, top, bottom}), (std::vector<double>{x, x + 196, y + 60, y + 61}));
    EXPECT_EQ(colours, (std::vector<double>{double(KColor(255, 255, 202, 140).ToARGB())}));
    renderer.ClearCalls();
    tip->RenderWindow(origin, 1);
    EXPECT_TRUE(renderer.Calls("DrawText").empty());
    EXPECT_TRUE(renderer.Calls("DrawTileName").empty());
}

// The remaining-time tip of a running timed mission: the quest's text at
// its corner, 18 lower the time of string 7012 from the whole seconds
// (125.9 s: 2 minutes, 5 seconds), both white, and 24 lower the separator.
TEST_F(FunctionBarTest, TheRemainingTimeTipShowsTheWholeMinutesAndSecondsLeft) {
    ScratchGameTree tree("strings");
    GameTextTables tables;
    tables.AddStrings({{7012, "%d min %d s"}});
    tables.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    SNPCClientQuest timedQuest;
    timedQuest.wNpcID = 3;
    timedQuest.wQuestID = 80;
    timedQuest.byType = ECQCT_TIMER_USABLE;
    Singletons().Fresh<CNPCClientQuestManager>()->AddQuest(timedQuest);
    Accept({80});
    m_Player.MissionState().m_FixMissionDataExt.byTimerRunning = 1;
    m_Player.MissionState().m_afMissionTimer[0] = 125.9f;
    ValueScope<int32_t (*)(int32_t)> type(SMissionTipHooks::s_pfnMissionAttrType, [](int32_t) { return int32_t(0); });
    ValueScope<KBasicString (*)(int32_t)> quest(SMissionTipHooks::s_pfnQuestName,
                                                [](int32_t id) { return KBasicString(id == 80 ? u"Race" : u"?"); });
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    KMissionTip* timed = bar->RemainTimeTip();
    ASSERT_NE(timed, nullptr);
    timed->InitWindow();
    ASSERT_NE(timed->m_pControlPanel, nullptr);
    timed->SetMissionID(80);
    panel->ShowWindow(eShow_Display, 0);
    timed->ShowWindow(eShow_Display, 0);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    const KPoint origin = panel->GetWindowPos();
    timed->RenderWindow(origin, 0);
    EXPECT_EQ(timed->m_pControlPanel->m_bExpanded, 1) << "the tip shows while the timer runs";
    const double x = origin.x + timed->m_nX, y = origin.y + timed->m_nY;
    const double white = double(KColor(255, 255, 255, 255).ToARGB());
    std::vector<std::pair<std::u16string, std::vector<double>>> texts;
    for (const auto& call : renderer.Calls("DrawText"))
        texts.push_back({call.text, {call.args[0], call.args[1], call.args[2]}});
    EXPECT_EQ(texts, (std::vector<std::pair<std::u16string, std::vector<double>>>{
                         {u"Race", {x, y, white}}, {u"2 min 5 s", {x, y + 18, white}}}));
    double top = 1e9;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"SYS.008") top = std::min(top, call.args[3]);
    EXPECT_EQ(top, y + 18 + 24);
}

// Wide layout: a Shift press on the quest name removes the mission; a press
// elsewhere in the strip (Shift or not) keeps it and holds the mouse until
// the release.
TEST_F(FunctionBarTest, AShiftPressOnTheNameRemovesTheMissionAndOtherPressesHoldTheMouse) {
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    Accept({1, 2});
    KOrvanFunctionDlg* bar = BuildBar();
    bar->m_pMissionTipPanel->m_nHeight = 400;
    for (int32_t id : {1, 2}) bar->SetMissionTipData(id, KBasicString(u"Q"), 0, 0);
    KMissionTipControlPanel* strip = bar->MissionTips()[0]->m_pControlPanel;
    ASSERT_NE(strip, nullptr);
    const KPoint at = strip->GetWindowPos();
    const KPoint parent{at.x - strip->m_nX, at.y - strip->m_nY};
    ValueScope<uint8_t> shift(CInputManager::Instance()->m_byInputState, uint8_t(0x40));
    const struct {
        const char* name;
        bool shift;
        KPoint cursor;
        std::vector<int32_t> order;
    } cases[] = {
        {"Shift below the name row", true, KPoint{at.x, at.y + 40}, {1, 2}},
        {"no Shift on the name", false, at, {1, 2}},
    };
    for (const auto& c : cases) {
        CInputManager::Instance()->m_byInputState = c.shift ? 0x40 : 0;
        EXPECT_EQ(strip->OnLButtonDown(parent, c.cursor), 1) << c.name;
        EXPECT_EQ(Order(*bar), c.order) << c.name;
        EXPECT_EQ(KWindowManager::GetCapture(), strip) << c.name;
        strip->OnLButtonUp(parent, c.cursor);
        EXPECT_NE(KWindowManager::GetCapture(), strip) << c.name;
    }
    CInputManager::Instance()->m_byInputState = 0x40;
    EXPECT_EQ(strip->OnLButtonDown(parent, at), 1);
    EXPECT_EQ(Order(*bar), (std::vector<int32_t>{2, -1}));
    EXPECT_NE(KWindowManager::GetCapture(), strip);
}

// Wide layout: the cursor over the quest name shows the strip's tip (7098);
// off the name and off every button, and on leaving the strip, it goes.
TEST_F(FunctionBarTest, TheQuestNameShowsTheStripsTipUntilTheCursorLeavesIt) {
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    Accept({1});
    KLogCapture log;
    KTip* tip = TipWindowWithStrings({7098});
    ASSERT_NE(tip, nullptr);
    Singletons().Fresh<CTipManager>();
    KOrvanFunctionDlg* bar = BuildBar();
    bar->m_pMissionTipPanel->m_nHeight = 400;
    bar->SetMissionTipData(1, KBasicString(u"Q"), 0, 0);
    KMissionTipControlPanel* strip = bar->MissionTips()[0]->m_pControlPanel;
    ASSERT_NE(strip, nullptr);
    const KPoint at = strip->GetWindowPos();
    const KPoint parent{at.x - strip->m_nX, at.y - strip->m_nY};
    auto tipText = [strip] { return TipDataText(strip->m_TipData); };
    strip->OnMouseMove(parent, at, 0, 0);
    EXPECT_FALSE(tip->IsHidden());
    EXPECT_EQ(tipText(), u"T7098");
    strip->OnMouseMove(parent, KPoint{at.x, at.y + 40}, 0, 0);
    EXPECT_TRUE(tip->IsHidden()) << "off the name";
    strip->OnMouseMove(parent, at, 0, 0);
    ASSERT_FALSE(tip->IsHidden());
    strip->OnLeaveWindow();
    EXPECT_TRUE(tip->IsHidden()) << "left the strip";
    EXPECT_FALSE(log.Contains(u"MissionName ShowTip")) << log.Dump();
}

// The outer panel's position and its reset: shown again and handed out;
// without a panel the bar's own position and null.
TEST_F(FunctionBarTest, ThePanelsPositionAndResetFallBackToTheBar) {
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    panel->m_nX = 12;
    panel->m_nY = 34;
    EXPECT_EQ(bar->GetMissionTipPanelPos().x, 12);
    EXPECT_EQ(bar->GetMissionTipPanelPos().y, 34);
    panel->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(bar->ResetMissionTipPanel(), panel);
    EXPECT_FALSE(panel->IsHidden());
    UI().Manager()->DestroyKDialog(bar);
    KOrvanFunctionDlg* bare = BuildBar(3);
    ASSERT_EQ(bare->m_pMissionTipPanel, nullptr);
    EXPECT_EQ(bare->GetMissionTipPanelPos().x, bare->m_nX);
    EXPECT_EQ(bare->GetMissionTipPanelPos().y, bare->m_nY);
    EXPECT_EQ(bare->ResetMissionTipPanel(), nullptr);
}

// The strip's text area: rows of 18 pixels in font type 1, hidden until a
// paragraph gives it a row, then as high as its rows; the strip carries one
// empty static text.
TEST_F(FunctionBarTest, TheStripsTextAreaGrowsByRowsOfEighteen) {
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    Accept({1});
    KOrvanFunctionDlg* bar = BuildBar();
    bar->SetMissionTipData(1, KBasicString(u"Q"), 0, 0);
    KMissionTipControlPanel* strip = bar->MissionTips()[0]->m_pControlPanel;
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->m_pRequireText, nullptr);
    EXPECT_EQ(strip->GetStaticTextCount(), 1);
    EXPECT_TRUE(strip->GetStaticText(0).IsEmpty());
    EXPECT_EQ(strip->m_pRequireText->m_byRowHeight, 18);
    EXPECT_EQ(strip->m_pRequireText->m_nFontType, 1);
    EXPECT_TRUE(strip->m_pRequireText->IsHidden());
    strip->AddTextParagraph(KBasicString(u"Wolf - 1/5"), KMissionTipControlPanel::RequireColor(0));
    strip->AddTextParagraph(KBasicString(u"Bear - 0/1"), KMissionTipControlPanel::RequireColor(0));
    EXPECT_FALSE(strip->m_pRequireText->IsHidden());
    const int32_t rows = strip->m_pRequireText->GetLineCount();
    EXPECT_GE(rows, 2);
    EXPECT_EQ(strip->GetRequireTextHeight(), rows * 18);
}

// The strip's help button draws from 27 x 26 picture cells in every state;
// the hidden close button has pictures for states 0, 1 and 3, none for the
// disabled state.
TEST_F(FunctionBarTest, TheStripsHelpCellsAndTheCloseButtonsThreeStates) {
    Accept({1});
    KOrvanFunctionDlg* bar = BuildBar();
    bar->SetMissionTipData(1, KBasicString(u"Q"), 0, 0);
    KMissionTipControlPanel* strip = bar->MissionTips()[0]->m_pControlPanel;
    ASSERT_NE(strip, nullptr);
    auto* help = dynamic_cast<KButtonBase*>(strip->m_pHelpBtn);
    ASSERT_NE(help, nullptr);
    for (int32_t state : {0, 1, 3}) {
        SCutPicData* cell = help->GetPic(state);
        ASSERT_NE(cell, nullptr) << state;
        EXPECT_EQ(cell->m_fSrcWidth, 27.0f) << state;
        EXPECT_EQ(cell->m_fSrcHeight, 26.0f) << state;
    }
    EXPECT_EQ(help->GetPic(3)->m_strPicName, KBasicString(u"NMISSION.MIS005L"));
    auto* close = dynamic_cast<KButtonBase*>(strip->m_apHiddenBtn[5]);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsHidden());
    EXPECT_EQ(close->GetPic(0)->m_strPicName, KBasicString(u"NCOMPO.UIBUT"));
    EXPECT_EQ(close->GetPic(1)->m_strPicName, KBasicString(u"NCOMPO.UIBUTP"));
    EXPECT_EQ(close->GetPic(3)->m_strPicName, KBasicString(u"NCOMPO.UIBUTL"));
    ASSERT_NE(close->GetPic(2), nullptr);
    EXPECT_NE(close->GetPic(2)->m_strPicName, KBasicString(u"NCOMPO.UIBUTD"));
    // The other hidden buttons keep all four states.
    auto* up = dynamic_cast<KButtonBase*>(strip->m_apHiddenBtn[0]);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetPic(2)->m_strPicName, KBasicString(u"NHOTKEY.HKPGUD"));
    // Their slots change nothing: the strip keeps its place in the list and
    // its buttons stay as they were.
    KMissionTip* tip = bar->MissionTips()[0];
    const int32_t index = bar->GetMissionTipIndex(tip);
    strip->OnMoveUp();
    strip->OnMoveDown();
    strip->OnMoveToShowFrist();
    strip->OnMoveToShowLast();
    strip->OnClose();
    strip->OnRecover();
    EXPECT_EQ(bar->GetMissionTipIndex(tip), index);
    EXPECT_EQ(tip->GetMissionID(), 1);
    EXPECT_TRUE(close->IsHidden());
    EXPECT_TRUE(up->IsHidden());
}

// The outer panel draws its title alone, at its place, in its own colour
// and at font size 14, whatever the panel's fade level.
TEST_F(FunctionBarTest, ThePanelsTitleIsDrawnInItsColourAtSizeFourteen) {
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->GetStaticTextCount(), 1);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    panel->m_byAlphaLevel = 0;
    panel->RenderStaticText(KPoint{100, 200}, 0, 0, 0);
    const std::vector<RecordingRenderInterface::Call> texts = renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, std::u16string(panel->GetStaticText(0).View()));
    EXPECT_EQ(texts[0].args[0], 100.0 + panel->m_vecStaticText[0]->m_nX);
    EXPECT_EQ(texts[0].args[1], 200.0 + panel->m_vecStaticText[0]->m_nY);
    EXPECT_EQ(texts[0].args[2], double(panel->m_vecStaticText[0]->m_Color.ToARGB()));
    EXPECT_EQ(texts[0].args[5], 14.0);
}

// The outer panel's two pictures, read from the recording device with the
// panel away from its layout corner (a panel at 0, 0 would hide a wrong
// offset): the nine-part "NCHAT.CHS01" from 8 pixels left of the panel over
// (width + 7) x height in white at alpha max(window alpha, 20), and not
// while the panel is closed; the title strip "NWINDOW.UIBACK" from
// (x + title x - 8, y - 5), (width - title x + 7) x 27, white at the window
// alpha, and not at alpha 0.
TEST_F(FunctionBarTest, ThePanelsBackgroundAndTitleStripStandLeftOfAndAboveThePanel) {
    Accept({100});
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    bar->SetMissionTipData(100, KBasicString(u"Quest"), 0, 0);
    ASSERT_EQ(bar->GetMissionTipCount(), 1);
    panel->ShowWindow(eShow_Display, 0);
    panel->m_nX = 30;
    panel->m_nY = 40;
    panel->m_nWidth = 200;
    panel->m_nHeight = 120;
    panel->m_nTitleX = 50;
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    struct SBox {
        size_t pieces = 0;
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9, colour = -1.0;
    };
    auto box = [&](const std::u16string& name) {
        SBox out;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != name) continue;
            ++out.pieces;
            out.left = std::min(out.left, call.args[2]);
            out.top = std::min(out.top, call.args[3]);
            // Each piece is its source size stretched by its scale.
            out.right = std::max(out.right, call.args[2] + call.args[4] * call.args[6]);
            out.bottom = std::max(out.bottom, call.args[3] + call.args[5] * call.args[7]);
            out.colour = call.args[9];
        }
        return out;
    };
    auto draw = [&](uint8_t alpha) {
        renderer.ClearCalls();
        panel->m_byAlphaLevel = alpha;
        panel->RenderWindow(KPoint{100, 200}, 0);
    };
    const int32_t x = 100 + 30, y = 200 + 40;
    draw(128);
    const SBox back = box(u"NCHAT.CHS01");
    ASSERT_GT(back.pieces, 0u);
    EXPECT_EQ(back.left, double(x - 8));
    EXPECT_EQ(back.top, double(y));
    EXPECT_NEAR(back.right, double(x - 8 + 200 + 7), 0.01);
    EXPECT_NEAR(back.bottom, double(y + 120), 0.01);
    EXPECT_EQ(back.colour, double(KColor(128, 255, 255, 255).ToARGB()));
    const SBox strip = box(u"NWINDOW.UIBACK");
    ASSERT_GT(strip.pieces, 0u);
    EXPECT_EQ(strip.left, double(x + 50 - 8));
    EXPECT_EQ(strip.top, double(y - 5));
    EXPECT_NEAR(strip.right, double(x + 50 - 8 + 200 - 50 + 7), 0.01);
    EXPECT_NEAR(strip.bottom, double(y - 5 + 27), 0.01);
    EXPECT_EQ(strip.colour, double(KColor(128, 255, 255, 255).ToARGB()));
    // A faint panel keeps its background at alpha 20; at alpha 0 the strip
    // is gone.
    draw(10);
    EXPECT_EQ(box(u"NCHAT.CHS01").colour, double(KColor(20, 255, 255, 255).ToARGB()));
    EXPECT_EQ(box(u"NWINDOW.UIBACK").colour, double(KColor(10, 255, 255, 255).ToARGB()));
    draw(0);
    EXPECT_EQ(box(u"NCHAT.CHS01").colour, double(KColor(20, 255, 255, 255).ToARGB()));
    EXPECT_EQ(box(u"NWINDOW.UIBACK").pieces, 0u);
    // Closed: no background.
    panel->OnClose();
    draw(128);
    EXPECT_EQ(box(u"NCHAT.CHS01").pieces, 0u);
    EXPECT_GT(box(u"NWINDOW.UIBACK").pieces, 0u);
}

// The account's mall money is drawn live by the bar, 448 right and 25 down
// from its corner, in yellow at size 14, only while the jewel switch is on.
TEST_F(FunctionBarTest, TheMallMoneyIsDrawnBesideTheCountersOnlyWithTheJewelSwitch) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    Switches().Set(FO_ENABLENEWIBSHOPSHOWJEWEL, 1);
    KOrvanFunctionDlg* bar = BuildBar();
    ASSERT_NE(bar->m_pBRXMoneyLabel, nullptr);
    bar->SetBRXMoney(1234);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    auto money = [&] {
        renderer.ClearCalls();
        bar->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> out;
        // The label draws its own text too, at its own place.
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"1234" && call.args[0] == double(bar->m_nX + 448)) out.push_back(call);
        return out;
    };
    const auto drawn = money();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].args[0], double(bar->m_nX + 448));
    EXPECT_EQ(drawn[0].args[1], double(bar->m_nY + 25));
    EXPECT_EQ(drawn[0].args[2], double(KColor(255, 255, 255, 0).ToARGB()));
    EXPECT_EQ(drawn[0].args[5], 14.0);
    Switches().Set(FO_ENABLENEWIBSHOPSHOWJEWEL, 0);
    EXPECT_TRUE(money().empty());
}

// Each draw of the bar and of its experience bar leaves them to work their
// alpha out again, as every window's draw does: while the interface fades
// in, the bar's background and the experience bar's ticks follow it frame by
// frame instead of keeping the alpha of the first frame drawn.
// The bar's background goes into its cache 17 rows down from the cache's own
// corner, over the bar's width and its height less those rows; the cache is
// then put on the screen at the bar's place (0, 728 here), at the bar's size.
TEST_F(FunctionBarTest, TheBackgroundGoesIntoTheCacheSeventeenRowsDownAndTheCacheAtTheBarsPlace) {
    KOrvanFunctionDlg* bar = BuildBar();
    ASSERT_TRUE(GiveBackPicture(bar, u"BAR.BACK", 1024.0f, 40.0f));
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    bar->OnDirtyNotify();
    renderer.ClearCalls();
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"BAR.BACK", 0, 17));
    EXPECT_NEAR(TileExtent(renderer, u"BAR.BACK").right, 1024.0, 1e-3);
    EXPECT_NEAR(TileExtent(renderer, u"BAR.BACK").bottom, 40.0, 1e-3);
    const auto caches = renderer.Calls("DrawTileTexture");
    ASSERT_FALSE(caches.empty()) << "the cache is put on the screen";
    EXPECT_EQ(caches.back().args[2], double(bar->m_nX));
    EXPECT_EQ(caches.back().args[3], 728.0);
    EXPECT_EQ(caches.back().args[4], 1024.0);
    EXPECT_EQ(caches.back().args[5], 40.0);
    EXPECT_EQ(uint32_t(caches.back().args[9]), 0xFFFFFFFFu) << "in white";
}

TEST_F(FunctionBarTest, TheBarsAndTheExperienceBarsAlphaFollowTheInterfaceFromOneDrawToTheNext) {
    KOrvanFunctionDlg* bar = BuildBar();
    ASSERT_TRUE(GiveBackPicture(bar, u"BAR.BACK", 1024.0f, 40.0f));
    KSubExpBar* exp = bar->m_pExpBar;
    ASSERT_NE(exp, nullptr);
    ASSERT_TRUE(GiveBackPicture(exp, u"EXP.BACK", 1024.0f, 18.0f));
    SCutPicData* tick = exp->m_pSpellTile->CutPicSetName(1, KBasicString(u"EXP.TICK"));
    ASSERT_NE(tick, nullptr);
    tick->m_fSrcWidth = 2.0f;
    tick->m_fSrcHeight = 16.0f;
    exp->ShowWindow(eShow_Display, 0);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    auto alphas = [&](const char16_t* picture) {
        std::vector<uint32_t> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == picture) out.push_back(uint32_t(call.args[9]) >> 24);
        return out;
    };
    bar->m_bNeedCalculateAlpha = 1;
    bar->OnDirtyNotify();
    renderer.ClearCalls();
    bar->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(alphas(u"BAR.BACK"), (std::vector<uint32_t>{128u}));
    ASSERT_EQ(alphas(u"EXP.TICK"), std::vector<uint32_t>(19, 128u));
    UI().Manager()->m_byUIAlpha = 255;
    bar->OnDirtyNotify();
    renderer.ClearCalls();
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(alphas(u"BAR.BACK"), (std::vector<uint32_t>{255u})) << "the background at the interface's alpha";
    EXPECT_EQ(alphas(u"EXP.TICK"), std::vector<uint32_t>(19, 255u)) << "the ticks at the interface's alpha";
    EXPECT_EQ(bar->GetAlphaLevel(0), 255);
}

TEST_F(FunctionBarTest, SinglesAreMutedWhileTheSendAllTimerRunsThenTheWholeListGoes) {
    Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
    Accept({100, 205, 300});
    KOrvanFunctionDlg* bar = BuildBar();
    Sent().Clear();
    bar->SetMissionTipData(100, KBasicString(u"A"), 1, 0);
    bar->SetMissionTipData(205, KBasicString(u"B"), 1, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 56, 22, {1, 1, 100, 0}}, {3, 56, 22, {2, 1, 205, 0}}}));
    Sent().Clear();
    bar->EnableSendAllMissionTipTimer();
    bar->SetMissionTipData(300, KBasicString(u"C"), 1, 0);
    bar->DelMissionTipData(205, 1);
    bar->TickWindow(nullptr, 4.9);
    EXPECT_TRUE(Sent().Sent().empty());
    bar->TickWindow(nullptr, 0.2);
    // [100, 300, free]: the free tip goes as 0xFFFF.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 56, 22, {4, 3, 100, 0, 0x2C, 0x01, 0xFF, 0xFF}}}));
    EXPECT_EQ(bar->m_dSendAllTipsTimer, 0.0);
}

TEST_F(FunctionBarTest, SendAllNeverWritesPastItsRecord) {
    Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
    KOrvanFunctionDlg* bar = BuildBar();
    KMissionTip* tips[128] = {};
    for (auto& tip : tips) {
        tip = static_cast<KMissionTip*>(bar->m_pMissionTipPanel->AddClientWindow(u"KMissionTip", 0, 0, 206, 0, 0, 1));
        bar->m_vecMissionTip.PushBack(tip);
    }
    KLogCapture log;
    Sent().Clear();
    bar->SendAllMissionTip();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(log.Contains(u"128 tips, at most 127 sent; none sent"));
    bar->m_vecMissionTip.Resize(127);
    bar->SendAllMissionTip();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload.size(), 2u + 2u * 127u);
}

TEST_F(FunctionBarTest, TheSavedOrderWritesEveryIndexAndIsRestored) {
    InterfaceSettingsScope settings;
    Accept({100, 205, 7});
    KOrvanFunctionDlg* bar = BuildBar();
    bar->SetMissionTipData(100, KBasicString(u"A"), 1, 0);
    bar->SetMissionTipData(205, KBasicString(u"B"), 1, 0);
    bar->SetMissionTipData(7, KBasicString(u"C"), 1, 0);
    bar->DelMissionTipData(7, 1);
    auto key = [&settings](int32_t i) {
        KBasicString k, v;
        k.sprintf(u"QUESTTIPINDEX%dTIPOPENEDQUESTID", i);
        settings.Config().GetVarValue(KBasicString(u"QUESTTIPSAVE"), k, v);
        return std::u16string(v.View());
    };
    EXPECT_EQ((std::vector<std::u16string>{key(0), key(1), key(2)}), (std::vector<std::u16string>{u"100", u"205", u"-1"}));
    EXPECT_GT(InterfaceSettingsScope::s_nSaves, 0);
    // The quest log's saved order puts the tips back; an untracked id
    // changes nothing.
    EXPECT_EQ(SFunctionBarHooks::UpdateOpenedTipQuestID({205, 999}), 0);
    EXPECT_EQ(Order(*bar), (std::vector<int32_t>{100, 205, -1}));
    EXPECT_EQ(SFunctionBarHooks::UpdateOpenedTipQuestID({205, 100}), 1);
    EXPECT_EQ(Order(*bar), (std::vector<int32_t>{205, 100, -1}));
    // With the server's tips on nothing is saved or restored here.
    Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
    EXPECT_EQ(SFunctionBarHooks::UpdateOpenedTipQuestID({100, 205}), 0);
}

// ---- the windows it carries -------------------------------------------------------------------

TEST_F(FunctionBarTest, TheClockCountsOnTheInjectedTimeAndBadMessagesAreDropped) {
    static double s_dNow = 50.0;
    ValueScope<double (*)()> clock(KBattleGroundStatus::s_pfnNow, [] { return s_dNow; });
    KOrvanFunctionDlg* bar = BuildBar();
    KBattleGroundStatus* status = bar->m_pBattleGroundStatus;
    status->m_strRemainLabel = u"";
    status->SetTotalTime(600, 125);
    EXPECT_EQ(status->ClockText(), KBasicString(u"2:5'0"));
    s_dNow += 5.5;
    bar->TickWindow(nullptr, 5.5);
    EXPECT_NEAR(status->m_fRemainTime, 119.5f, 1e-3f);
    s_dNow += 200.0;
    bar->TickWindow(nullptr, 200.0);
    EXPECT_EQ(status->m_fTotalTime, 0.0f);  // run out: the clock stops
    EXPECT_EQ(status->ClockText(), KBasicString());

    // 29/23 to a player: remaining at payload 10, total at 12; a short one
    // is dropped.
    KPlayerBase clockPlayer;
    clockPlayer.m_bDestroyed = 0;
    Bridge().BindKActor(0x77, 0, &clockPlayer);
    CMessageWriter time;
    const std::vector<uint8_t> bytes = {0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 0, 0x58, 0x02};
    time.WriteBytes(bytes.data(), bytes.size());
    EXPECT_EQ(Dispatch(29, 23, time), 0);
    EXPECT_EQ(status->m_fTotalTime, 600.0f);
    EXPECT_NEAR(status->m_fRemainTime, 90.0f, 1e-3f);
    KLogCapture log;
    CMessageWriter shortTime;
    shortTime.WriteBytes(bytes.data(), 13);
    EXPECT_EQ(Dispatch(29, 23, shortTime), -1);
    EXPECT_GT(log.Size(), 0u);
    EXPECT_NEAR(status->m_fRemainTime, 90.0f, 1e-3f);
    Bridge().UnBind(0x77, 0);
    clockPlayer.m_bDestroyed = 1;
    // Unknown battleground types draw only the headers and the clock.
    for (uint8_t type : {4, 14, 200}) {
        CBattleGroundManager::Instance()->m_byBattleGroundType = type;
        status->ShowWindow(eShow_Display, 0);
        status->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(status->m_vecDrawn.size(), 2u) << int(type);  // the side headers (no minimap: no clock)
    }
}

// The status window's rows: the side headers in red and cyan with the row
// of the main player's side 1 on top, the score lines of the type under
// each header in score yellow (shifted right 36 for the types with one
// number), and the point lines of types 5 and 9 at fixed heights whatever
// the window's position.
TEST_F(FunctionBarTest, TheStatusWindowDrawsItsRowsByTypeAndSide) {
    m_pStrings = std::make_unique<NumberedStringTable>(
        Singletons(), std::initializer_list<int>{16104, 16105, 16106, 16107, 16108, 16311, 16312, 16325, 16326, 16328,
                                                 16329, 16653, 16654});
    ASSERT_EQ(m_pStrings->InitResult(), 0);
    KOrvanFunctionDlg* bar = BuildBar();
    KBattleGroundStatus* status = bar->m_pBattleGroundStatus;
    ASSERT_NE(status, nullptr);
    status->ShowWindow(eShow_Display, 0);
    CBattleGroundManager* ground = CBattleGroundManager::Instance();
    for (int32_t i = 0; i < CBattleGroundManager::kScoreValues; ++i) ground->SetScoreValue(i, uint32_t(i + 1));
    const int32_t x0 = status->m_nX, y0 = status->m_nY;
    const KColor red{255, 248, 0, 33}, cyan{255, 63, 241, 239}, score{255, 247, 247, 153};
    struct SLine {
        std::u16string text;
        int32_t x, y;
        KColor colour;
    };
    struct SCase {
        uint8_t type;
        int32_t side;
        std::vector<SLine> lines;
    };
    const int32_t xs = x0 + 36;  // types 1, 7, 11
    const SCase cases[] = {
        {1, 1, {{u"T16104", xs + 10, y0 + 15, red}, {u"T16105", xs + 10, y0 + 105, cyan},
                {u"T16108", xs + 10, y0 + 30, score}, {u"  1", xs + 10, y0 + 45, score},
                {u"T16108", xs + 10, y0 + 120, score}, {u"  2", xs + 10, y0 + 135, score}}},
        {12, 2, {{u"T16104", x0 + 10, y0 + 105, red}, {u"T16105", x0 + 10, y0 + 15, cyan},
                 {u"T16311", x0 + 10, y0 + 120, score}, {u"  1", x0 + 10, y0 + 135, score},
                 {u"T16311", x0 + 10, y0 + 30, score}, {u"  2", x0 + 10, y0 + 45, score}}},
        {0, 1, {{u"T16104", x0 + 10, y0 + 15, red}, {u"T16105", x0 + 10, y0 + 105, cyan},
                {u"T16106", x0 + 10, y0 + 30, score}, {u"   1/   5", x0 + 10, y0 + 45, score},
                {u"T16106", x0 + 10, y0 + 120, score}, {u"   2/   6", x0 + 10, y0 + 135, score},
                {u"T16107", x0 + 10, y0 + 60, score}, {u"     3/   7", x0 + 10, y0 + 75, score},
                {u"T16107", x0 + 10, y0 + 150, score}, {u"     4/   7", x0 + 10, y0 + 165, score}}},
        {8, 1, {{u"T16104", x0 + 10, y0 + 15, red}, {u"T16105", x0 + 10, y0 + 105, cyan},
                {u"T16653", x0 + 10, y0 + 30, score}, {u"     3/   7", x0 + 10, y0 + 45, score},
                {u"T16653", x0 + 10, y0 + 120, score}, {u"     4/   7", x0 + 10, y0 + 135, score},
                {u"T16654", x0 + 10, y0 + 165, score}, {u"   1/   5", x0 + 10, y0 + 180, score}}},
        {5, 1, {{u"T16325  3%", x0 - 10, 235, score}, {u"T16326  4%", x0 - 10, 265, score},
                {u"T16104", x0 + 10, y0 + 75, red}, {u"T16105", x0 + 10, y0 + 165, cyan},
                {u"T16312  1/  5", x0 + 10, y0 + 90, score}, {u"T16312  2/  6", x0 + 10, y0 + 180, score}}},
        {9, 2, {{u"T16328  8%", x0 - 10, 235, score}, {u"T16328  9%", x0 - 10, 250, score},
                {u"T16328 10%", x0 - 10, 265, score}, {u"T16328 11%", x0 - 10, 280, score},
                {u"T16329  4%", x0 - 10, 295, score},
                {u"T16104", x0 + 10, y0 + 195, red}, {u"T16105", x0 + 10, y0 + 105, cyan},
                {u"T16312  1/  5", x0 + 10, y0 + 210, score}, {u"T16312  2/  6", x0 + 10, y0 + 120, score}}},
    };
    for (const SCase& c : cases) {
        ground->m_byBattleGroundType = c.type;
        m_Player.SetCampMask(c.side);
        status->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_EQ(status->m_vecDrawn.size(), c.lines.size()) << int(c.type);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const auto& drawn = status->m_vecDrawn[i];
            EXPECT_EQ(std::u16string(drawn.text.View()), c.lines[i].text) << int(c.type) << " line " << i;
            EXPECT_EQ(drawn.x, c.lines[i].x) << int(c.type) << " line " << i;
            EXPECT_EQ(drawn.y, c.lines[i].y) << int(c.type) << " line " << i;
            EXPECT_EQ(drawn.color, c.lines[i].colour) << int(c.type) << " line " << i;
        }
    }
    status->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_TRUE(status->m_vecDrawn.empty()) << "nothing in the cache pass";
}

TEST_F(FunctionBarTest, TheExperienceBarAsksForATipOnlyWhenTheHalfChanges) {
    KOrvanFunctionDlg* bar = BuildBar();
    KSubExpBar* exp = bar->m_pExpBar;
    ASSERT_NE(exp, nullptr);
    const KPoint at = exp->GetWindowPos();
    exp->OnMouseMove(KPoint{0, 0}, KPoint{20, at.y + 2}, 0, 0);
    exp->OnMouseMove(KPoint{0, 0}, KPoint{40, at.y + 5}, 0, 0);
    EXPECT_EQ(exp->m_nTipRequests, 1);
    EXPECT_EQ(exp->m_nHoveredHalf, 0);
    exp->OnMouseMove(KPoint{0, 0}, KPoint{40, at.y + 12}, 0, 0);
    EXPECT_EQ(exp->m_nTipRequests, 2);
    EXPECT_EQ(exp->m_nHoveredHalf, 1);
    exp->OnLeaveWindow();
    EXPECT_EQ(exp->m_nHoveredHalf, -1);
}

// The bar draws its own background at the parent's corner plus (2, -1) over
// its whole size, the two fills at their share of the width in their own
// opaque colours, and the 19 ticks in twentieths of the width.
TEST_F(FunctionBarTest, TheExperienceBarDrawsItsBackgroundFillsAndTicks) {
    KOrvanFunctionDlg* bar = BuildBar();
    KSubExpBar* exp = bar->m_pExpBar;
    ASSERT_NE(exp, nullptr);
    KWindowBase* fill = exp->AddClientWindow(u"KSimplePicture", 0, 0, 1000, 5, 0, 1);
    exp->InitWindow();
    ASSERT_EQ(exp->m_pFillPic, fill);
    ASSERT_TRUE(GiveBackPicture(exp, u"EXP.BACK", 1024.0f, 18.0f));
    ASSERT_TRUE(GiveBackPicture(fill, u"EXP.FILL", 8.0f, 5.0f));
    SCutPicData* tick = exp->m_pSpellTile->CutPicSetName(1, KBasicString(u"EXP.TICK"));
    ASSERT_NE(tick, nullptr);
    tick->m_fSrcWidth = 2.0f;
    tick->m_fSrcHeight = 16.0f;
    exp->m_nShift = 0;
    exp->m_nX = 0;
    exp->m_nY = 0;
    exp->m_nWidth = 1024;
    exp->m_nExp = 500;
    exp->m_nNeedExp = 1000;
    exp->m_nJobExp = 30;
    exp->m_nNeedJobExp = 120;
    exp->m_bCached = 0;
    exp->ShowWindow(eShow_Display, 0);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    const KPoint origin{40, 700};
    exp->RenderWindow(origin, 1);
    EXPECT_TRUE(DrewTileAt(renderer, u"EXP.BACK", 42, 699));
    EXPECT_DOUBLE_EQ(TileExtent(renderer, u"EXP.BACK").right, 42.0 + 1024);
    EXPECT_DOUBLE_EQ(TileExtent(renderer, u"EXP.BACK").bottom, 699.0 + exp->m_nHeight);
    std::vector<std::pair<double, double>> fills = TilePlaces(renderer, u"EXP.FILL");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front(), (std::pair<double, double>{50, 702}));
    std::vector<uint32_t> colours;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"EXP.FILL" && (colours.empty() || colours.back() != uint32_t(call.args[9])))
            colours.push_back(uint32_t(call.args[9]));
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF8E31FEu, 0xFF42D1FEu}));
    EXPECT_EQ(TilePlaces(renderer, u"EXP.FILL").back().second, 711.0);
    const std::vector<std::pair<double, double>> ticks = TilePlaces(renderer, u"EXP.TICK");
    ASSERT_EQ(ticks.size(), 19u);
    EXPECT_EQ(ticks.front(), (std::pair<double, double>{40 + 51, 700}));
    EXPECT_EQ(ticks.back(), (std::pair<double, double>{40 + 969, 700}));
}

// The bar copies the main player's four values, a needed experience that is
// not known yet (negative) as 0, which draws no fill.
TEST_F(FunctionBarTest, TheExperienceBarCopiesThePlayersValuesWithUnknownNeedsAsZero) {
    KOrvanFunctionDlg* bar = BuildBar();
    KSubExpBar* exp = bar->m_pExpBar;
    ASSERT_NE(exp, nullptr);
    const struct {
        uint32_t exp;
        int32_t need;
        uint32_t job;
        int32_t jobNeed;
        int32_t wantNeed, wantJobNeed;
    } cases[] = {
        {500, 1000, 30, 60, 1000, 60},
        {500, -1, 30, -1, 0, 0},
        {0, 1000, 0, 0, 1000, 0},
        {7, -200, 9, 12, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exp << "/" << c.need << ", " << c.job << "/" << c.jobNeed);
        m_Player.m_dwExp = c.exp;
        m_Player.m_nMaxExp = c.need;
        m_Player.JobState().m_dwJobExp = c.job;
        m_Player.JobState().m_nMaxJobExp = c.jobNeed;
        exp->UpdateRenderString();
        EXPECT_EQ(exp->m_nExp, int32_t(c.exp));
        EXPECT_EQ(exp->m_nNeedExp, c.wantNeed);
        EXPECT_EQ(exp->m_nJobExp, int32_t(c.job));
        EXPECT_EQ(exp->m_nNeedJobExp, c.wantJobNeed);
        EXPECT_EQ(HudMeasures::ExpFillWidth(0, exp->m_nExp, exp->m_nNeedExp) > 0, c.exp > 0 && c.wantNeed > 0);
    }
}

TEST_F(FunctionBarTest, RequirementParagraphsByKind) {
    SMissionTipTexts texts;
    texts.strDone = u" (done)";
    texts.strItem = u"Item";
    texts.strNpc = u"Kill";
    texts.strArea = u"Area ";
    texts.strAreaKill = u"Slain";
    SMissionTipTarget target;
    target.bFound = true;
    target.strName = u"Wolf";
    target.bMapKnown = true;
    target.nMapID = 3;
    target.nX = 10;
    target.nY = 20;
    SMissionTipTarget lost = target;
    lost.bMapKnown = false;
    auto entry = [](int32_t kind, int32_t current, int32_t required, int32_t done) {
        SMissionRequireEntry e;
        e.nKind = kind;
        e.nCurrent = current;
        e.nRequired = required;
        e.bComplete = done;
        e.nIndex = 1;
        return e;
    };
    const struct {
        const char* name;
        SMissionRequireEntry entry;
        SMissionTipTarget target;
        bool english;
        std::u16string paragraph;
    } cases[] = {
        {"NPC", entry(0, 1, 2, 0), target, false, u"Kill2\xFF1A\\m3X10Y20SWolf\\ - 1/2"},
        {"NPC done: no link", entry(0, 2, 2, 1), target, false, u"Kill2\xFF1AWolf - 2/2 (done)"},
        {"NPC on an unknown map", entry(0, 1, 2, 0), lost, false, u"Kill2\xFF1AWolf - 1/2"},
        {"item in English", entry(1, 0, 5, 0), target, true, u"\\m3X10Y20SWolf\\ - 0/5"},
        {"area", entry(30, 3, 9, 0), target, false, u"Area \\m3X10Y20SWolf\\Slain\xFF1A" u"3/9"},
        {"area in English", entry(30, 3, 9, 0), target, true, u"Area \\m3X10Y20SWolf\\3/9"},
        {"other kind", entry(7, 0, 1, 0), target, false, u"Composed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(KMissionTipControlPanel::ComposeRequireParagraph(c.entry, c.target,
                                                                                 KBasicString(u"Composed"), texts,
                                                                                 c.english, 266)
                                     .View()),
                  c.paragraph)
            << c.name;
    SMissionTipTarget missing;
    EXPECT_TRUE(KMissionTipControlPanel::ComposeRequireParagraph(entry(1, 0, 1, 0), missing, KBasicString(), texts,
                                                                 false, 266)
                    .IsEmpty());
}

TEST_F(FunctionBarTest, OuterPanelFadesAfterAHoverAndKeepsItsMinimumHeight) {
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    // A hover shorter than 0.1 s starts no fade.
    panel->SetTitleHovered(1);
    panel->TickWindow(nullptr, 0.05);
    panel->SetTitleHovered(0);
    panel->TickWindow(nullptr, 0.05);
    EXPECT_EQ(panel->m_dAlpha, 0.0);
    // A hover of 0.1 s, then 0.4 s of fade: fully shown.
    panel->SetTitleHovered(1);
    panel->TickWindow(nullptr, 0.1);
    EXPECT_EQ(panel->m_dAlpha, 0.0);
    panel->TickWindow(nullptr, 0.2);
    EXPECT_NEAR(panel->m_dAlpha, 127.5, 0.01);
    panel->TickWindow(nullptr, 0.2);
    EXPECT_EQ(panel->m_byAlphaLevel, 255);
    // Each step of the fade-out lets go of the grip's hover and state.
    panel->SetTitleHovered(0);
    panel->m_pGrip->m_bHovered = 1;
    panel->TickWindow(nullptr, 0.2);
    EXPECT_NEAR(panel->m_dAlpha, 127.5, 0.01);
    EXPECT_EQ(panel->m_pGrip->m_bHovered, 0) << "the grip's hover ends with the first step";
    panel->TickWindow(nullptr, 0.2);
    EXPECT_EQ(panel->m_byAlphaLevel, 0);
    // The grip: never below 26 pixels, never past the game window.
    panel->StartGripDrag(panel->m_nY + panel->m_nHeight);
    panel->DragGripTo(panel->m_nY - 50, 768);
    EXPECT_EQ(panel->m_nHeight, KTotalMissionTipControlPanel::kMinHeight);
    const int32_t before = panel->m_nHeight;
    panel->DragGripTo(5000, 768);
    EXPECT_EQ(panel->m_nHeight, before);
    // Closed: reduce and expand all are disabled, the grip hidden.
    panel->OnClose();
    EXPECT_EQ(panel->m_bClosed, 1);
    EXPECT_EQ(bar->IsMissionTipPanelOpen(), 0);
    EXPECT_TRUE(panel->m_pGrip->IsHidden());
}

// With no tracked tip the panel hides itself, but not while the
// remaining-time tip shows its countdown: it stays and draws that tip, which
// checks its timer there (none runs here, so it folds); the next frame, with
// no countdown showing, the panel hides.
TEST_F(FunctionBarTest, ThePanelStaysWhileTheRemainingTimeTipShowsWithoutTrackedTips) {
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    KMissionTip* timed = bar->RemainTimeTip();
    ASSERT_NE(timed, nullptr);
    timed->InitWindow();  // its strip, as the layout's build gives it
    ASSERT_NE(timed->m_pControlPanel, nullptr);
    ASSERT_EQ(bar->GetMissionTipCount(), 0);
    panel->ShowWindow(eShow_Display, 0);
    timed->ShowWindow(eShow_Display, 0);
    timed->m_pControlPanel->m_bExpanded = 1;
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    panel->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FALSE(panel->IsHidden()) << "the remaining-time tip still shows";
    EXPECT_EQ(timed->m_pControlPanel->m_bExpanded, 0) << "the tip was drawn and found no timer";
    panel->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(panel->IsHidden());
}

// The grip's drag from the press on: the press takes the capture, the first
// move with the left button down starts the adjusting, the next ones move
// the bottom, the release ends it and gives the capture back. A press off
// the grip and off the title strip keeps no capture; a press while the
// hover delay runs is ignored and restarts the delay.
TEST_F(FunctionBarTest, AGripPressDragsThePanelsHeightUntilTheRelease) {
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_pGrip, nullptr);
    panel->m_pGrip->ShowWindow(eShow_Show, 0);
    panel->m_pGrip->m_bHovered = 1;
    const KPoint origin{panel->GetWindowPos().x - panel->m_nX, panel->GetWindowPos().y - panel->m_nY};
    const KPoint grip = panel->m_pGrip->GetWindowPos();
    const KPoint onGrip{grip.x + 2, grip.y + 1};
    ValueScope<uint8_t> buttons(CInputManager::Instance()->m_byInputState, uint8_t(0x01));
    ValueScope<SClientPoint> inputCursor(CInputManager::Instance()->m_ptCursor, SClientPoint{onGrip.x, onGrip.y});
    ValueScope<KPoint> windowCursor(UI().Manager()->m_ptCursor, onGrip);
    // A move: the cursor as the managers keep it (the grip's move makes the
    // window manager replay it), then the panel's move.
    auto move = [&](const KPoint& to) {
        CInputManager::Instance()->m_ptCursor = SClientPoint{to.x, to.y};
        UI().Manager()->m_ptCursor = to;
        panel->OnMouseMove(origin, to, 0, 0);
    };

    // Faded in, the cursor over the grip: the adjusting cursor is on before the press.
    panel->m_byAlphaLevel = 255;
    panel->m_bHovered = 1;
    move(onGrip);
    ASSERT_EQ(panel->m_nCursorState, 1);
    panel->m_fHoverDelay = 0.0f;
    EXPECT_EQ(panel->OnLButtonDown(origin, onGrip), 1);
    EXPECT_EQ(panel->m_bGripCapture, 1);
    EXPECT_EQ(KWindowManager::GetCapture(), panel);
    const int32_t height = panel->m_nHeight;
    move(onGrip);
    EXPECT_EQ(panel->m_bHeightAdjusting, 1) << "the first move starts it";
    EXPECT_EQ(panel->m_nHeight, height);
    move(KPoint{onGrip.x, onGrip.y - 10});
    EXPECT_EQ(panel->m_nHeight, height - 10);
    EXPECT_EQ(panel->OnLButtonUp(origin, KPoint{onGrip.x, onGrip.y - 10}), 1);
    EXPECT_EQ(panel->m_bHeightAdjusting, 0);
    EXPECT_EQ(panel->m_bGripCapture, 0);
    EXPECT_NE(KWindowManager::GetCapture(), panel);
    // Without the press the moves do not drag.
    move(KPoint{onGrip.x, onGrip.y - 30});
    EXPECT_EQ(panel->m_nHeight, height - 10);

    // Off the grip and the title strip: no capture is kept.
    panel->m_pGrip->m_bHovered = 0;
    panel->ObtainCapture();
    const KPoint below{panel->GetWindowPos().x + 1, panel->GetWindowPos().y + 40};
    panel->OnLButtonDown(origin, below);
    EXPECT_NE(KWindowManager::GetCapture(), panel);
    EXPECT_EQ(panel->m_bGripCapture, 0);

    // While the hover delay runs the press is ignored.
    panel->SetTitleHovered(0);
    panel->SetTitleHovered(1);
    panel->m_fHoverDelay = 0.05f;
    EXPECT_EQ(panel->OnLButtonDown(origin, onGrip), 0);
    EXPECT_EQ(panel->m_bGripCapture, 0);
    EXPECT_FLOAT_EQ(panel->m_fHoverDelay, 0.1f);
}

// The grip's height cursor: switched on, the viewport shows cursor 14 and
// the tip of string 14406 stands at the cursor; off, cursor 0, the
// adjusting ends and the tip goes. Only a change does anything; a move over
// the shown grip switches it on.
TEST_F(FunctionBarTest, TheGripsHeightCursorIs14WithTip14406) {
    KViewport view;
    ValueScope<KViewport*> active(g_pActiveViewport, &view);
    KTip* tip = TipWindowWithStrings({14406});
    ASSERT_NE(tip, nullptr);
    KOrvanFunctionDlg* bar = BuildBar();
    KTotalMissionTipControlPanel* panel = bar->m_pMissionTipPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_pGrip, nullptr);
    auto tipText = [&panel] { return TipDataText(panel->m_TipData); };
    panel->SetHeightAdjustingCursor(1);
    EXPECT_EQ(view.GetCursorType(), KTotalMissionTipControlPanel::kHeightCursor);
    EXPECT_EQ(view.GetCursorType(), 14);
    EXPECT_EQ(tipText(), u"T14406");
    EXPECT_FALSE(tip->IsHidden());
    view.SetCursorType(3);
    panel->SetHeightAdjustingCursor(1);
    EXPECT_EQ(view.GetCursorType(), 3) << "no change, nothing done";
    panel->m_bHeightAdjusting = 1;
    panel->SetHeightAdjustingCursor(0);
    EXPECT_EQ(view.GetCursorType(), 0);
    EXPECT_EQ(panel->m_bHeightAdjusting, 0);
    EXPECT_TRUE(tip->IsHidden());
    // A move over the grip of the shown panel; none while it is faded out.
    const KPoint grip = panel->m_pGrip->GetWindowPos();
    const KPoint origin{panel->GetWindowPos().x - panel->m_nX, panel->GetWindowPos().y - panel->m_nY};
    panel->m_pGrip->ShowWindow(eShow_Show, 0);
    panel->m_byAlphaLevel = 0;
    panel->OnMouseMove(origin, KPoint{grip.x + 2, grip.y + 1}, 0, 0);
    EXPECT_EQ(view.GetCursorType(), 0) << "faded out";
    panel->m_byAlphaLevel = 255;
    panel->OnMouseMove(origin, KPoint{grip.x + 2, grip.y + 1}, 0, 0);
    EXPECT_EQ(view.GetCursorType(), 14);
    panel->OnMouseMove(origin, KPoint{grip.x - 500, grip.y - 500}, 0, 0);
    EXPECT_EQ(view.GetCursorType(), 0) << "off the grip";
}

TEST_F(FunctionBarTest, TheTimeBarFillsHoldsAndFades) {
    auto* bar = static_cast<KOrvanTimeBarDlg*>(UI().Manager()->CreateKDialog(u"KOrvanTimeBarDlg", 100, 500, 310, 60, 2, 1, 0));
    ASSERT_NE(bar, nullptr);
    for (int32_t i = 0; i < 4; ++i) bar->AddClientWindow(u"KWindowBase", 0, 0, 16, 16, 0, 1);
    bar->InitWindow();
    // Shown without BeginBar: no layer (its type and flow are not known).
    bar->ShowWindow(eShow_Display, 0);
    {
        KLogCapture log;
        bar->RenderWindow(KPoint{0, 0}, 0);
    }
    EXPECT_TRUE(bar->m_vecDrawn.empty());
    // A gathering bar is half full after 3 s of its 6.
    bar->BeginBar(2, 0, 6.0f, 1);
    bar->SetPassTime(0.0f);
    bar->TickWindow(nullptr, 3.0);
    bar->RenderWindow(KPoint{0, 0}, 0);  // fills the cache
    bar->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_FALSE(bar->m_vecDrawn.empty());
    EXPECT_EQ(bar->m_vecDrawn[0].name, KBasicString(u"NTIMEKEEP.TIKE011"));
    EXPECT_EQ(bar->m_vecDrawn[0].w, 139);
    // Past its length a type 2 bar is full.
    bar->TickWindow(nullptr, 4.0);
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(bar->m_vecDrawn[0].w, 278);
    // CloseBar(0): the frame and the full fill for 0.5 s, then the fade.
    bar->CloseBar(0);
    bar->RenderWindow(KPoint{0, 0}, 0);
    bar->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::u16string> names;
    for (const auto& pic : bar->m_vecDrawn) names.push_back(std::u16string(pic.name.View()));
    EXPECT_NE(std::find(names.begin(), names.end(), u"NTIMEKEEP.TIKE012"), names.end());
    bar->TickWindow(nullptr, 0.5);
    EXPECT_EQ(bar->m_eTimeBarFlow, KOrvanTimeBarDlg::eFlow_Fading);
    bar->TickWindow(nullptr, 0.25);
    EXPECT_EQ(bar->m_byAlphaLevel, 127);
    EXPECT_FALSE(bar->IsHidden());
    bar->TickWindow(nullptr, 0.25);
    EXPECT_TRUE(bar->IsHidden());
    // CloseBar(1): only the background for 1 s.
    bar->BeginBar(0, 5, 4.0f, 0);
    bar->SetPassTime(1.0f);
    bar->CloseBar(1);
    bar->RenderWindow(KPoint{0, 0}, 0);
    bar->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(bar->m_vecDrawn.empty());
    bar->TickWindow(nullptr, 0.9);
    EXPECT_EQ(bar->m_eTimeBarFlow, KOrvanTimeBarDlg::eFlow_HeldBroken);
}

// The fade is the background's alpha: each step of it rebuilds the cache
// with the bar's picture at the fade level (the alpha written into the
// cache) and draws the cache in that same frame, so the bar fades out over
// its 0.5 s instead of vanishing when its hold ends.
TEST_F(FunctionBarTest, AFadingTimeBarIsDrawnAtTheFadeLevelInEveryFrame) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    bar->BeginBar(2, 0, 6.0f, 0);
    bar->SetPassTime(6.0f);
    bar->RenderWindow(KPoint{0, 0}, 0);
    bar->CloseBar(0);
    bar->RenderWindow(KPoint{0, 0}, 0);
    bar->TickWindow(nullptr, 0.5);  // the hold ends: 0.5 s of fade
    ASSERT_EQ(bar->m_eTimeBarFlow, KOrvanTimeBarDlg::eFlow_Fading);
    const struct {
        double dt;
        uint32_t level;
    } steps[] = {{0.125, 191}, {0.125, 127}, {0.125, 63}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "level " << step.level);
        bar->TickWindow(nullptr, step.dt);
        EngineTestRenderer renderer;
        bar->RenderWindow(KPoint{0, 0}, 0);
        int32_t background = -1, cache = -1, restored = -1;
        for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i) {
            const auto& call = renderer.m_vecCalls[i];
            if (call.name == "DrawTileName" && call.text == u"NTIMEKEEP.TIKE010") {
                background = int32_t(i);
                EXPECT_EQ(uint32_t(call.args[9]), (step.level << 24) | 0xFFFFFFu);
                EXPECT_EQ(call.args[10], 1.0) << "its alpha is written into the cache";
            }
            if (call.name == "RestoreRenderTarget" && restored < 0) restored = int32_t(i);
            if (call.name == "DrawTileTexture") {
                cache = int32_t(i);
                EXPECT_EQ(call.args[2], 100.0);
                EXPECT_EQ(call.args[3], 500.0);
                EXPECT_EQ(uint32_t(call.args[9]), 0xFFFFFFFFu);
                EXPECT_EQ(call.args[12], double(kTileBlendPremultiplied));
            }
        }
        EXPECT_GE(background, 0) << "the background is cached at the fade level";
        EXPECT_LT(background, restored);
        EXPECT_GT(cache, restored) << "the rebuilt cache is drawn in the same frame";
    }
    bar->TickWindow(nullptr, 0.125);
    EXPECT_TRUE(bar->IsHidden());
}

// The bar's alpha level is worked out in every frame: the interface's fade
// (which drops every dialog's cache while it runs) reaches the cached
// background and the running fill in the next frame.
TEST_F(FunctionBarTest, TheTimeBarFollowsTheInterfacesFadeFromFrameToFrame) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    bar->BeginBar(2, 0, 4.0f, 0);
    bar->SetPassTime(1.0f);
    for (uint32_t ui : {255u, 128u, 64u}) {
        SCOPED_TRACE(testing::Message() << "interface alpha " << ui);
        UI().Manager()->m_byUIAlpha = uint8_t(ui);
        UI().Manager()->ClearAllCache();
        EngineTestRenderer renderer;
        bar->RenderWindow(KPoint{0, 0}, 0);
        bool background = false, fill = false;
        for (const auto& draw : renderer.Calls("DrawTileName")) {
            if (draw.text == u"NTIMEKEEP.TIKE010") background = true;
            else if (draw.text == u"NTIMEKEEP.TIKE011") fill = true;
            else continue;
            EXPECT_EQ(uint32_t(draw.args[9]) >> 24, ui)
                << (draw.text == u"NTIMEKEEP.TIKE011" ? "the fill" : "the background");
        }
        EXPECT_TRUE(background);
        EXPECT_TRUE(fill);
    }
    UI().Manager()->m_byUIAlpha = 255;
}

// A bar shown before any BeginBar has no type for its background: the cache
// pass logs the type (error) and the frame ends; the frames after draw the
// empty cache and the running layer logs the idle flow, the frame ending
// there. The layout's picture is never drawn.
TEST_F(FunctionBarTest, ATimeBarShownBeforeAnyBeginBarLogsItsTypeAndFlowAndDrawsNoPicture) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_pSpellTile, nullptr);
    bar->m_pSpellTile->CheckSize(0);
    bar->m_pSpellTile->CutPicSetName(0, KBasicString(u"NTIMEKEEP.LAYOUTBACK"));  // the layout's picture
    bar->ShowWindow(eShow_Display, 0);
    const char16_t* frames[] = {u"RenderBGround() m_eTimeBarType=4 NotFound.\n",
                                u"RenderProgress() Process.. m_eTimeBarFlow=4 NotFound.\n",
                                u"RenderProgress() Process.. m_eTimeBarFlow=4 NotFound.\n"};
    for (int32_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const char16_t* line = frames[frame];
        EngineTestRenderer renderer;
        KLogCapture log;
        bar->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(renderer.Count("DrawTileName"), 0u);
        EXPECT_TRUE(bar->m_vecDrawn.empty());
        ASSERT_EQ(log.Size(), 1u) << log.Dump();
        EXPECT_EQ(log.Entries()[0].level, LOG_ERROR);
        EXPECT_EQ(log.Entries()[0].message, line);
    }
}

// A bar of no length (a skill of no cast time): the slim rising bar is
// full as soon as any time has passed, the other types draw no fill.
TEST_F(FunctionBarTest, ATimeBarOfNoLengthIsFullOnlyWhenItIsTheSlimRisingOne) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int32_t type, common;
        int32_t fillW;
    };
    const Case cases[] = {{2, 2, 278}, {0, 5, 0}, {1, 5, 0}, {3, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        bar->BeginBar(c.type, c.common, 0.0f, 0);
        bar->SetPassTime(0.5f);
        bar->RenderWindow(KPoint{0, 0}, 0);  // fills the cache
        bar->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_FALSE(bar->m_vecDrawn.empty());
        EXPECT_EQ(bar->m_vecDrawn[0].w, c.fillW);
    }
}

// Each type's pictures and its running fill: the skill bar 310 wide with the
// head 16 left of the fill's end, the slim bar 278 wide inside (8, 7) with
// the head 8 left of it; types 1 and 3 run down.
TEST_F(FunctionBarTest, TheTimeBarsPicturesAndRunningFillFollowItsType) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int32_t type, common;
        const char16_t *background, *fill, *frame;
        int32_t fillX, fillY, fillW, fillH, headX, headY;
    };
    // Length 4 s, 1 s passed.
    const Case cases[] = {
        {0, 5, u"NTIMEKEEP.TIKE001", u"NTIMEKEEP.TIKE002", u"NTIMEKEEP.TIKE007", 100, 500, 77, 60, 161, 517},
        {1, 5, u"NTIMEKEEP.TIKE001", u"NTIMEKEEP.TIKE002", u"NTIMEKEEP.TIKE007", 100, 500, 232, 60, 316, 517},
        {2, 0, u"NTIMEKEEP.TIKE010", u"NTIMEKEEP.TIKE011", u"NTIMEKEEP.TIKE012", 108, 507, 69, 12, 161, 497},
        {2, 1, u"NTIMEKEEP.TIKE010", u"NTIMEKEEP.TIKE003", u"NTIMEKEEP.TIKE012", 108, 507, 69, 12, 161, 497},
        {2, 4, u"NTIMEKEEP.TIKE010", u"NTIMEKEEP.TIKE020", u"NTIMEKEEP.TIKE012", 108, 507, 69, 12, 161, 497},
        {3, 2, u"NTIMEKEEP.TIKE010", u"NTIMEKEEP.TIKE011", u"NTIMEKEEP.TIKE012", 108, 507, 208, 12, 300, 497},
    };
    auto name = [](KWindowBase* w) {
        const SCutPicData* cut = w && w->m_pSpellTile ? w->m_pSpellTile->AccessCutPic(0) : nullptr;
        return cut ? std::u16string(cut->m_strPicName.View()) : std::u16string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", common type " << c.common);
        bar->BeginBar(c.type, c.common, 4.0f, 0);
        bar->SetPassTime(1.0f);
        EXPECT_EQ(name(bar), c.background);
        EXPECT_EQ(name(bar->m_pFill), c.fill);
        EXPECT_EQ(name(bar->m_pFrame), c.frame);
        {
            // The background: the bar's own picture over its size, white,
            // into the bar's cache at (0, 0).
            EngineTestRenderer renderer;
            bar->RenderWindow(KPoint{0, 0}, 0);
            bool drawn = false;
            for (const auto& draw : renderer.Calls("DrawTileName")) {
                if (draw.text != c.background) continue;
                drawn = true;
                EXPECT_EQ(draw.args[2], 0.0);
                EXPECT_EQ(draw.args[3], 0.0);
                EXPECT_EQ(uint32_t(draw.args[9]), 0xFFFFFFFFu);
            }
            EXPECT_TRUE(drawn) << "the background is drawn";
            EXPECT_NEAR(TileExtent(renderer, c.background).right, c.type <= 1 ? 310.0 : 283.0, 0.01);
            EXPECT_NEAR(TileExtent(renderer, c.background).bottom, c.type <= 1 ? 60.0 : 26.0, 0.01);
        }
        bar->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_EQ(bar->m_vecDrawn.size(), 2u) << "the fill and the head";
        const auto& fill = bar->m_vecDrawn[0];
        EXPECT_EQ(fill.x, c.fillX);
        EXPECT_EQ(fill.y, c.fillY);
        EXPECT_EQ(fill.w, c.fillW);
        EXPECT_EQ(fill.h, c.fillH);
        EXPECT_EQ(bar->m_vecDrawn[1].x, c.headX);
        EXPECT_EQ(bar->m_vecDrawn[1].y, c.headY);
        // Held after a finish: types 1 and 3 draw the fill alone, 0 and 2
        // add the frame and the full fill.
        bar->CloseBar(0);
        bar->RenderWindow(KPoint{0, 0}, 0);
        bar->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(bar->m_vecDrawn.size(), (c.type == 1 || c.type == 3) ? 1u : 3u);
    }
}


// Each drawing layer checks its own flow and type: a value it does not know
// is one error line, the layer draws nothing and answers false. The running
// layer counts the idle flow as unknown, the others do not; the falling
// types have no completed picture whatever the flow.
TEST_F(FunctionBarTest, EachTimeBarLayerLogsAFlowOrTypeItDoesNotKnowAndDrawsNothing) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    bar->BeginBar(0, 5, 4.0f, 0);
    enum ELayer { eProgress, eProgressStop, eStopNormal };
    struct Case {
        ELayer layer;
        int32_t type, flow;
        const char16_t* line;  // null: none, the layer answers true
    };
    const Case cases[] = {
        {eProgress, 0, 4, u"RenderProgress() Process.. m_eTimeBarFlow=4 NotFound.\n"},
        {eProgress, 2, 9, u"RenderProgress() Process.. m_eTimeBarFlow=9 NotFound.\n"},
        {eProgress, 7, 0, u"RenderProgress() Process.. m_eTimeBarType=7 NotFound.\n"},
        {eProgress, 7, 1, nullptr},  // not its flow: the type is not looked at
        {eProgressStop, 0, 9, u"RenderProgressStop() Process.. m_eTimeBarFlow=9 NotFound.\n"},
        {eProgressStop, -1, 1, u"RenderProgressStop() Process.. m_eTimeBarType=-1 NotFound.\n"},
        {eProgressStop, 0, 4, nullptr},
        {eStopNormal, 7, 1, u"RenderStopNormal() m_eTimeBarType=7 NotFound.\n"},
        {eStopNormal, 0, 9, u"RenderStopNormal() SKILL m_eTimeBarFlow=9 NotFound.\n"},
        {eStopNormal, 2, -1, u"RenderStopNormal() Common m_eTimeBarFlow=-1 NotFound.\n"},
        {eStopNormal, 1, 9, nullptr},
        {eStopNormal, 2, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << ", type " << c.type << ", flow " << c.flow);
        bar->m_eTimeBarType = c.type;
        bar->m_eTimeBarFlow = c.flow;
        bar->SetPassTime(1.0f);
        bar->m_vecDrawn.clear();
        KLogCapture log;
        const bool drawn = c.layer == eProgress       ? bar->RenderProgress(100, 500)
                           : c.layer == eProgressStop ? bar->RenderProgressStop(100, 500)
                                                      : bar->RenderStopNormal(100, 500);
        EXPECT_EQ(drawn, c.line == nullptr);
        EXPECT_TRUE(bar->m_vecDrawn.empty());
        if (!c.line) {
            EXPECT_EQ(log.Size(), 0u) << log.Dump();
            continue;
        }
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << log.Dump();
        EXPECT_EQ(entries[0].level, LOG_ERROR);
        EXPECT_EQ(entries[0].message, c.line);
    }
}

// A bad type or flow that reaches the drawing stops the frame at the layer
// that meets it: nothing more is drawn and no later layer logs.
TEST_F(FunctionBarTest, ATimeBarFrameStopsAtTheFirstLayerThatMeetsAnUnknownValue) {
    KOrvanTimeBarDlg* bar = TimeBar();
    ASSERT_NE(bar, nullptr);
    auto frame = [&](const char16_t* expected) {
        KLogCapture log;
        bar->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(bar->m_vecDrawn.empty());
        ASSERT_EQ(log.Size(), 1u) << log.Dump();
        EXPECT_EQ(log.Entries()[0].level, LOG_ERROR);
        EXPECT_EQ(log.Entries()[0].message, expected);
    };
    {
        KLogCapture log;
        bar->BeginBar(7, 0, 4.0f, 0);
        EXPECT_TRUE(log.Contains(u"RefreshPic() m_eTimeBarType=7 NotFound.\n")) << log.Dump();
    }
    bar->SetPassTime(1.0f);
    frame(u"RenderBGround() m_eTimeBarType=7 NotFound.\n");  // the cache, nothing more
    frame(u"RenderProgress() Process.. m_eTimeBarType=7 NotFound.\n");
    bar->CloseBar(0);
    bar->SetPassTime(1.0f);
    frame(u"RenderBGround() m_eTimeBarType=7 NotFound.\n");  // closing marks the bar dirty
    frame(u"RenderProgressStop() Process.. m_eTimeBarType=7 NotFound.\n");
    bar->SetPassTime(0.0f);  // no held fill: the completed layer meets it
    frame(u"RenderStopNormal() m_eTimeBarType=7 NotFound.\n");
    // A known type in a flow nobody sets.
    bar->BeginBar(2, 0, 4.0f, 0);
    bar->SetPassTime(1.0f);
    bar->RenderWindow(KPoint{0, 0}, 0);  // fills the cache
    bar->m_eTimeBarFlow = 9;
    frame(u"RenderProgress() Process.. m_eTimeBarFlow=9 NotFound.\n");
}

}  // namespace
