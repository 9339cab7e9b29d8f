// The tutorial's forms of game windows: the state panel draws the tutorial
// player's bars and ignores clicks, the centre text blinks in its 10-second
// cycle, and the social, system, world map and top panel forms stay inert.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestRenderer.h"
#include "TipDumpTestSupport.h"
#include "TutorialWindowsTestSupport.h"
#include "pawn/KPlayerBase.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"
#include "tutorial/KOrvanTutorialSocialDlg.h"
#include "tutorial/KOrvanTutorialStateDlg.h"
#include "tutorial/KOrvanTutorialSystemDlg.h"
#include "tutorial/KOrvanTutorialTopPanelDlg.h"
#include "tutorial/KOrvanTutorialWorldMapDlg.h"
#include "ui/KButtonBase.h"

namespace {

class TutorialFormsPlayer : public KPlayerBase {
public:
    TutorialFormsPlayer() { m_bDestroyed = 0; }
    ~TutorialFormsPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

std::string TutorialStateLayout(int children = 59) {
    std::string t = R"(<Layout><Dialog Class="KOrvanTutorialStateDlg" X="0" Y="0" Width="300" Height="120">)";
    for (int i = 0; i < children; ++i) {
        const bool button = i < 3 || i == 45 || i == 58;
        // Child 55 is the bar picture, a picture of its own, 6 px high.
        t += button      ? R"(<Child Kind="KButton" X="0" Y="0" Width="20" Height="20"/>)"
             : i == 55 ? R"(<Child Kind="KSimplePicture" X="81" Y="36" Width="139" Height="6" Hidden="1" )"
                         R"(CutPicSet="TUTORIAL.LIFEBAR" CutPicWidth="139" CutPicHeight="6"/>)"
                       : R"(<Child Kind="KSimplePicture" X="81" Y="36" Width="139" Height="8"/>)";
    }
    return t + "</Dialog></Layout>";
}

class TutorialFormsTest : public TutorialWindowsFixture {
protected:
    TutorialFormsTest() : TutorialWindowsFixture("tutorial-forms", {14228, 14229, 14300, 14301}) {
        m_Player.SetPlayerLev(3);
        m_Player.m_strName = KBasicString(u"Newcomer");
        m_pManager->SetPlayer(&m_Player);
    }
    ~TutorialFormsTest() noexcept override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->SetPlayer(nullptr);
    }
    template <class T>
    T* LoadText(const std::string& text) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), text);
        T* form = made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
        if (form) form->ShowWindow(0x12, 0);
        return form;
    }
    // The bar tiles of one drawing: (y, width) in drawing order.
    std::vector<std::pair<double, double>> Bars(EngineTestRenderer& renderer) {
        std::vector<std::pair<double, double>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"TUTORIAL.LIFEBAR") out.emplace_back(call.args[3], std::round(call.args[4] * call.args[6] * 1000) / 1000);
        return out;
    }
    TutorialFormsPlayer m_Player;
};

TEST_F(TutorialFormsTest, TheStatePanelDrawsTheTutorialPlayersBarsByTheirShare) {
    auto* panel = LoadText<KOrvanTutorialStateDlg>(TutorialStateLayout());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_pBarPic, nullptr);
    EngineTestRenderer renderer;
    struct Case {
        const char* why;
        int32_t hp, maxHP, mp, maxMP;
        std::vector<std::pair<double, double>> bars;  // (y, width): life at 37, mana at 46
    } const cases[] = {
        {"full", 500, 500, 80, 80, {{37, 139}, {46, 139}}},
        {"half and a quarter", 250, 500, 20, 80, {{37, 69}, {46, 34}}},
        {"above the maximum draws the whole bar", 900, 500, 81, 80, {{37, 139}, {46, 139}}},
        {"no life, no life bar", 0, 500, 40, 80, {{46, 69}}},
        {"no mana, no mana bar", 1, 500, 0, 80, {{37, 0 + 139 * 1 / 500}}},
        {"a maximum of 0 counts as 1", 3, 0, 1, 0, {{37, 139}, {46, 139}}},
        {"negative values draw nothing", -4, 500, -1, 80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_Player.m_nHP = c.hp;
        m_Player.m_nMaxHP = c.maxHP;
        m_Player.m_nMP = c.mp;
        m_Player.m_nMaxMP = c.maxMP;
        renderer.ClearCalls();
        panel->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<double, double>> expected;
        for (const auto& bar : c.bars)
            if (bar.second > 0) expected.push_back(bar);
        EXPECT_EQ(Bars(renderer), expected);
    }
    // The bars keep their opaque colours while the panel is faded.
    m_Player.m_nHP = 250;
    m_Player.m_nMaxHP = 500;
    m_Player.m_nMP = 40;
    m_Player.m_nMaxMP = 80;
    panel->m_byAlphaMode = 2;
    panel->m_byAlphaLevel = 128;
    panel->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(panel->GetAlphaLevel(0), 128);
    renderer.ClearCalls();
    panel->RenderWindow(KPoint{0, 0}, 0);
    std::vector<uint32_t> colours;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"TUTORIAL.LIFEBAR") {
            colours.push_back(uint32_t(call.args[9]));
            // The bar picture keeps its own height, stretched over the share.
            EXPECT_NEAR(call.args[5] * call.args[7], 6, 1e-3);
            EXPECT_EQ(call.args[2], 81);
        }
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFFFF3737u, 0xFF1A44FFu}));
    panel->m_byAlphaMode = 0;
    panel->m_bNeedCalculateAlpha = 1;
    // The debug numbers only while debug texts are on.
    auto numbers = [&] {
        int n = 0;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.args[0] == 320) ++n;
        return n;
    };
    m_Player.m_nHP = 10;
    renderer.ClearCalls();
    panel->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(numbers(), 0);
    DebugLevel().Show(true);
    renderer.ClearCalls();
    panel->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(numbers(), 3);
}

// The DNA key sign (its two layers while shown, else the picture for the
// sign not shown), the bulbs that are on and, in a team, the team sign are
// the panel's own pictures: drawn at their own places by the game panel's
// flags even while their windows are hidden (as the layout keeps the team
// sign); the level and the name stand at (87, 14) and (115, 14).
TEST(TutorialStatePanelBars, AShareOfLargeFiguresIsWorkedOutWithoutOverflow) {
    // 139 x 100000000 lies past the 32-bit range: the share is still half.
    EXPECT_EQ(KOrvanTutorialStateDlg::BarWidth(100000000, 200000000), 69);
    EXPECT_EQ(KOrvanTutorialStateDlg::BarWidth(2147483000, 2147483647), 138);
    EXPECT_EQ(KOrvanTutorialStateDlg::BarWidth(2147483647, 2147483647), 139);
    // A maximum of 0 counts as 1 (as a pawn reports it); no figure, no bar.
    EXPECT_EQ(KOrvanTutorialStateDlg::BarWidth(5, 0), 139);
    EXPECT_EQ(KOrvanTutorialStateDlg::BarWidth(0, 0), 0);
}

TEST_F(TutorialFormsTest, TheStatePanelDrawsItsSignsByTheirFlagsAndItsTexts) {
    auto* panel = LoadText<KOrvanTutorialStateDlg>(TutorialStateLayout());
    ASSERT_NE(panel, nullptr);
    const int named[] = {4, 5, 6, 7, 8, 14};
    const char16_t* names[] = {u"T.OFF", u"T.LAYER1", u"T.LAYER2", u"T.BULB1", u"T.BULB2", u"T.TEAM"};
    for (int i = 0; i < 6; ++i) {
        KWindowBase* picture = panel->Named(named[i]);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->m_pSpellTile, nullptr);
        picture->m_pSpellTile->CutPicSetName(names[i]);
        picture->SetRelativePos(10 * i, 5 + i);
        picture->ShowWindow(eShow_Hide, 0);
    }
    panel->SetRelativePos(4, 2);
    EngineTestRenderer renderer;
    using Drawn = std::vector<std::tuple<std::u16string, double, double>>;
    auto drawn = [&] {
        panel->m_bCacheValid = 0;
        renderer.ClearCalls();
        panel->RenderWindow(KPoint{0, 0}, 0);
        Drawn out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"T.", 0) == 0) out.emplace_back(call.text, call.args[2], call.args[3]);
        return out;
    };
    // In the cache (at the pictures' own places); the team sign live, at
    // the window's position plus its own place.
    EXPECT_EQ(drawn(), (Drawn{{u"T.OFF", 0, 5}}));
    // The panel's own picture comes first in the cache, over the whole
    // panel at the cache's corner, with the panel's fade.
    {
        const auto calls = renderer.Calls("DrawTileName");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].text, u"NEWBORN2.USER");
        EXPECT_EQ((std::vector<double>{calls[0].args[2], calls[0].args[3], calls[0].args[4] * calls[0].args[6],
                                       calls[0].args[5] * calls[0].args[7]}),
                  (std::vector<double>{0, 0, 300, 120}));
        EXPECT_EQ(uint32_t(calls[0].args[9]), (uint32_t(panel->GetAlphaLevel(0)) << 24) | 0xFFFFFFu);
    }
    panel->m_bDNAKeyShown = 1;
    panel->m_bBulbShown[1] = 1;
    EXPECT_EQ(drawn(), (Drawn{{u"T.LAYER1", 10, 6}, {u"T.LAYER2", 20, 7}, {u"T.BULB2", 40, 9}}));
    panel->m_bBulbShown[0] = 1;
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    team->m_bInTeam = 1;
    EXPECT_EQ(drawn(), (Drawn{{u"T.LAYER1", 10, 6},
                              {u"T.LAYER2", 20, 7},
                              {u"T.BULB1", 30, 8},
                              {u"T.BULB2", 40, 9},
                              {u"T.TEAM", 4 + 50, 2 + 10}}));
    team->m_bInTeam = 0;
    // The level and the name, white, size 14, in the cache.
    using Text = std::vector<std::tuple<std::u16string, double, double, double>>;
    Text texts;
    for (const auto& call : renderer.Calls("DrawText"))
        texts.emplace_back(call.text, call.args[0], call.args[1], call.args[5]);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(std::get<1>(texts[0]), 87);
    EXPECT_EQ(std::get<2>(texts[0]), 14);
    EXPECT_NE(std::get<0>(texts[0]).find(u"3"), std::u16string::npos) << "the level";
    EXPECT_EQ(texts[1], (std::tuple<std::u16string, double, double, double>{u"Newcomer", 115, 14, 14}));
    // The signs are the panel's own: drawn also while there is no tutorial
    // player (no level, no name then).
    team->m_bInTeam = 1;
    m_pManager->SetPlayer(nullptr);
    EXPECT_EQ(drawn(), (Drawn{{u"T.LAYER1", 10, 6},
                              {u"T.LAYER2", 20, 7},
                              {u"T.BULB1", 30, 8},
                              {u"T.BULB2", 40, 9},
                              {u"T.TEAM", 4 + 50, 2 + 10}}));
    EXPECT_TRUE(renderer.Calls("DrawText").empty());
    m_pManager->SetPlayer(&m_Player);
    team->m_bInTeam = 0;
}

// The debug numbers: life in red, mana and the object id in light blue, at
// x + 320 and y + 37, 46 and 59.
TEST_F(TutorialFormsTest, TheStatePanelsDebugLinesNameLifeManaAndTheObjectId) {
    auto* panel = LoadText<KOrvanTutorialStateDlg>(TutorialStateLayout());
    ASSERT_NE(panel, nullptr);
    panel->SetRelativePos(4, 2);
    m_Player.m_nHP = 12;
    m_Player.m_nMaxHP = 50;
    m_Player.m_nMP = 7;
    m_Player.m_nMaxMP = 9;
    m_Player.m_nObjectID = 0xF0000003ll;
    DebugLevel().Show(true);
    EngineTestRenderer renderer;
    panel->RenderWindow(KPoint{0, 0}, 0);
    using Line = std::tuple<std::u16string, double, double, uint32_t>;
    std::vector<Line> lines;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.args[0] == 324) lines.emplace_back(call.text, call.args[0], call.args[1], uint32_t(call.args[2]));
    const uint32_t alpha = uint32_t(panel->GetAlphaLevel(0)) << 24;
    EXPECT_EQ(lines, (std::vector<Line>{{u"12 / 50", 324, 39, alpha | 0xFF0000u},
                                        {u"7 / 9", 324, 48, alpha | 0x9696FFu},
                                        {u"UID 4026531843", 324, 61, alpha | 0x9696FFu}}));
}

// The panel's animation: its current frame beside the bars while it plays.
TEST_F(TutorialFormsTest, TheStatePanelDrawsItsAnimationOnlyWhileItPlays) {
    auto* panel = LoadText<KOrvanTutorialStateDlg>(TutorialStateLayout());
    ASSERT_NE(panel, nullptr);
    auto* anim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    auto* frame = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->m_strTextureFrameResNameProp = KBasicString(u"USERINFO.F01");
    frame->GetTextureFrameByPkgName();
    anim->m_vcepTextureAnim.PushBack(frame);
    anim->m_pCurrentFrame = frame;
    KTextureAnim* before = panel->m_pAnimation;
    panel->m_pAnimation = anim;
    EngineTestRenderer renderer;
    auto frames = [&] {
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"USERINFO.F01") out.push_back({call.args[2], call.args[3], call.args[4], call.args[5]});
        return out;
    };
    // The animation is the panel's own: it plays with or without the
    // tutorial player (whose bars need it).
    struct Case {
        const char* why;
        int32_t playing;
        bool withPlayer;
    } const cases[] = {
        {"stopped", 0, true},
        {"playing", 1, true},
        {"playing, no tutorial player", 1, false},
        {"stopped, no tutorial player", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pManager->SetPlayer(c.withPlayer ? &m_Player : nullptr);
        panel->m_bAnimationPlaying = c.playing;
        renderer.ClearCalls();
        panel->RenderWindow(KPoint{0, 0}, 0);
        if (c.playing)
            EXPECT_EQ(frames(), (std::vector<std::vector<double>>{{226, 41, 42, 34}}));
        else
            EXPECT_TRUE(frames().empty());
    }
    m_pManager->SetPlayer(&m_Player);
    panel->m_bAnimationPlaying = 0;
    panel->m_pAnimation = before;
    anim->Destroy();
}

TEST_F(TutorialFormsTest, TheStatePanelKeepsItsButtonsDisabledAndSwallowsClicksAndCommands) {
    auto* panel = LoadText<KOrvanTutorialStateDlg>(TutorialStateLayout());
    ASSERT_NE(panel, nullptr);
    for (KWindowBase* button : panel->m_arrpMenuBtn)
        EXPECT_EQ(static_cast<KButtonBase*>(button)->m_nButtonState, eButtonState_Disabled);
    // The game panel's beacon set-up: still, with the beacons' pictures.
    EXPECT_EQ(panel->m_astrBeaconPic[0].View(), u"NUSERINFO.PUI35");
    EXPECT_EQ(panel->m_astrBeaconBlinkPic[2].View(), u"NUSERINFO.PUI37S");
    EXPECT_EQ(panel->m_abBlinking[1], 0);
    EXPECT_EQ(panel->OnCommand(1, 0), 1);
    EXPECT_EQ(panel->OnLButtonUp(KPoint{0, 0}, KPoint{10, 10}), 1) << "a click on the panel stays on it";
    EXPECT_EQ(panel->OnLButtonUp(KPoint{0, 0}, KPoint{600, 600}), 0);
    // The presentation switches the two switch windows.
    auto* first = static_cast<KButtonBase*>(panel->FirstSwitch());
    auto* second = static_cast<KButtonBase*>(panel->SecondSwitch());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (int32_t enable : {0, 1, 0}) {
        panel->EnalbedDialogFunction(enable);
        EXPECT_EQ(first->m_nButtonState, enable ? eButtonState_Normal : eButtonState_Disabled);
        EXPECT_EQ(second->m_nButtonState, enable ? eButtonState_Normal : eButtonState_Disabled);
    }
    // A short layout: no bar picture, nothing drawn for the bars, no crash.
    auto* shortPanel = LoadText<KOrvanTutorialStateDlg>(
        std::string(R"(<Layout><Dialog Class="KOrvanTutorialStateDlg" X="0" Y="0" Width="300" Height="120">)") +
        R"(<Child Kind="KButton" X="0" Y="0" Width="20" Height="20"/></Dialog></Layout>)");
    if (shortPanel) {
        EngineTestRenderer renderer;
        shortPanel->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(Bars(renderer).empty());
        shortPanel->EnalbedDialogFunction(1);
    }
}

// The panel's own tips: the two switch windows one narrow white line each,
// the second button a wrapped two-line tip; the first button's entry (the
// new-mail tip flag) is cleared and it has no tip, nor has anything else.
TEST_F(TutorialFormsTest, TheStatePanelsTipsNameTheSwitchesAndTheSecondButton) {
    auto* panel = LoadText<KOrvanTutorialStateDlg>(TutorialStateLayout());
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* name;
        KWindowBase* hovered;
        int result;
        std::vector<std::string> lines;
    } const cases[] = {
        {"the second switch", panel->SecondSwitch(), 0,
         {"T \"s14228\" w=100/0 c=0xFFFFFFFF wrap=0 align=0"}},
        {"the first switch", panel->FirstSwitch(), 0, {"T \"s14229\" w=100/0 c=0xFFFFFFFF wrap=0 align=0"}},
        {"the second button", panel->m_arrpMenuBtn[1], 0,
         {"T \"s14300\" w=290/0 c=0xFF9696FF wrap=1 align=0", "T \"s14301\" w=290/0 c=0xFFFFFFFF wrap=1 align=0"}},
        {"the first button", panel->m_arrpMenuBtn[0], 1, {}},
        {"the third button", panel->m_arrpMenuBtn[2], 1, {}},
        {"the bar", panel->m_pBarPic, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.hovered, nullptr);
        panel->m_bNewMailTip = 1;
        KFormattedTextData* data = nullptr;
        int32_t kind = -5, flag = -5;
        EXPECT_EQ(panel->QueryTipData(c.hovered, &data, &kind, &flag, -1), c.result);
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(panel->m_bNewMailTip, c.hovered == panel->m_arrpMenuBtn[0] ? 0 : 1);
        if (c.lines.empty()) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_EQ(data, static_cast<KFormattedTextData*>(&panel->m_TipData));
        const std::string dump = TipDump::Dump(*data);
        size_t from = 0;
        for (const std::string& line : c.lines) {
            const size_t at = dump.find(line, from);
            EXPECT_NE(at, std::string::npos) << line << " in\n" << dump;
            if (at != std::string::npos) from = at + line.size();
        }
    }
    // Without the engine's main player the icon and bar tips give nothing.
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(panel->QueryTipData(panel->m_pBarPic, &data, nullptr, nullptr, 44), 1);
    EXPECT_EQ(data, nullptr);
    // With one, the bar's sub id gives the game panel's HP tip.
    MainPlayerScope main(&m_Player);
    m_Player.m_nMaxHP = 80;
    m_Player.SetHP(20);
    ASSERT_EQ(panel->QueryTipData(panel->m_pBarPic, &data, nullptr, nullptr, 44), 0);
    ASSERT_EQ(data, static_cast<KFormattedTextData*>(&panel->m_TipData));
    EXPECT_NE(TipDump::Dump(*data).find("\"20 / 80\""), std::string::npos) << TipDump::Dump(*data);
}

TEST_F(TutorialFormsTest, TheCentreTextBlinksInATenSecondCycle) {
    auto* centre = LoadText<KOrvanTutorialCenterInfoDlg>(
        R"(<Layout><Dialog Class="KOrvanTutorialCenterInfoDlg" X="262" Y="180" Width="500" Height="60"/></Layout>)");
    ASSERT_NE(centre, nullptr);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    centre->ShowCenterKeepInfo(KBasicString(u"Go"));
    EXPECT_FLOAT_EQ(centre->BlinkTimer(), 10.0f);
    // Eighths of a second add up exactly.
    const double dt = 0.125;
    struct Point {
        double at;
        float factor;
    } const points[] = {
        {0.125, 0.125f / 0.3f}, {0.25, 0.25f / 0.3f}, {0.5, 1.0f},   {9.875, 1.0f},
        {10.0, 1.0f},  // the fade-out begins
        {10.5, 0.5f},  {11.0, 0.0f}, {16.875, 0.0f},
        {17.0, 0.0f},  // 3 s before the period ends: fading in again
        {17.125, 0.125f / 0.3f}, {17.5, 1.0f}, {20.5, 0.5f},
    };
    double now = 0.0;
    for (const Point& p : points) {
        SCOPED_TRACE(p.at);
        while (now < p.at - 1e-9) {
            centre->TickWindow(nullptr, dt);
            now += dt;
        }
        EXPECT_NEAR(centre->KeepFactor(), p.factor, 1e-4);
        renderer.ClearCalls();
        centre->RenderWindow(KPoint{0, 0}, 0);
        const auto texts = renderer.Calls("DrawText");
        ASSERT_EQ(texts.size(), 1u) << "only the kept line is drawn";
        EXPECT_EQ(texts[0].args[0], (1024 - 22) / 2);
        EXPECT_EQ(texts[0].args[1], 307);
        EXPECT_EQ(texts[0].args[5], 22);
        const uint32_t argb = uint32_t(texts[0].args[2]);
        EXPECT_EQ(argb >> 24, uint32_t(p.factor * 255.0f));
        EXPECT_EQ(argb & 0xFFFFFFu, 0xFF0000u) << "red unless the tutorial sets a colour";
    }
}

TEST_F(TutorialFormsTest, ANewTextRestartsTheCycleAndAnEmptyOneRemovesTheLineAtOnce) {
    auto* centre = LoadText<KOrvanTutorialCenterInfoDlg>(
        R"(<Layout><Dialog Class="KOrvanTutorialCenterInfoDlg" X="262" Y="180" Width="500" Height="60"/></Layout>)");
    ASSERT_NE(centre, nullptr);
    EngineTestRenderer renderer;
    centre->ShowCenterKeepInfo(KBasicString(u"First"));
    for (int i = 0; i < 96; ++i) centre->TickWindow(nullptr, 0.125);  // 12 s: faded out
    EXPECT_EQ(centre->KeepFactor(), 0.0f);
    centre->SetKeepInfoColor(KOrvanTutorialCenterInfoDlg::kWhite);
    centre->ShowCenterKeepInfo(KBasicString(u"Next"));
    EXPECT_FLOAT_EQ(centre->BlinkTimer(), 10.0f);
    for (int i = 0; i < 3; ++i) centre->TickWindow(nullptr, 0.125);
    EXPECT_FLOAT_EQ(centre->KeepFactor(), 1.0f);
    centre->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(renderer.Calls("DrawText").size(), 1u);
    EXPECT_EQ(renderer.Calls("DrawText")[0].text, u"Next");
    EXPECT_EQ(uint32_t(renderer.Calls("DrawText")[0].args[2]), 0xFFFFFFFFu);
    // Empty: gone at once, no fade-out; the timer stands still meanwhile.
    centre->ShowCenterKeepInfo(KBasicString());
    renderer.ClearCalls();
    centre->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.Count("DrawText"), 0u);
    const float timer = centre->BlinkTimer();
    for (int i = 0; i < 40; ++i) centre->TickWindow(nullptr, 0.125);
    EXPECT_EQ(centre->BlinkTimer(), timer);
    centre->ShowCenterKeepInfo(KBasicString(u"Again"));
    EXPECT_FLOAT_EQ(centre->BlinkTimer(), 10.0f);
}

TEST_F(TutorialFormsTest, TheInertFormsSwallowTheirButtonsClicksAndCommands) {
    std::string buttons;
    for (int i = 0; i < 11; ++i) buttons += R"(<Child Kind="KButton" X="10" Y="10" Width="40" Height="20"/>)";
    const std::string social = R"(<Layout><Dialog Class="KOrvanTutorialSocialDlg" X="0" Y="0" Width="460" Height="500">)" +
                               buttons + "</Dialog></Layout>";
    const std::string system = R"(<Layout><Dialog Class="KOrvanTutorialSystemDlg" X="0" Y="0" Width="323" Height="360">)" +
                               buttons + "</Dialog></Layout>";
    const std::string top = R"(<Layout><Dialog Class="KOrvanTutorialTopPanelDlg" X="0" Y="0" Width="1024" Height="32">)" +
                            buttons + "</Dialog></Layout>";
    std::vector<KDialogBase*> forms = {LoadText<KOrvanTutorialSocialDlg>(social),
                                       LoadText<KOrvanTutorialSystemDlg>(system),
                                       LoadText<KOrvanTutorialTopPanelDlg>(top)};
    for (size_t f = 0; f < forms.size(); ++f) {
        SCOPED_TRACE(f);
        KDialogBase* form = forms[f];
        ASSERT_NE(form, nullptr);
        form->ShowWindow(0x12, 0);
        for (int32_t i = 0; i < form->m_vecChild.Count(); ++i) {
            auto* button = static_cast<KButtonBase*>(form->m_vecChild[i]);
            EXPECT_EQ(button->m_pfnClickHandler, nullptr);
            button->OnAction(KPoint{0, 0}, KPoint{0, 0});
        }
        for (uint32_t command : {1u, 5u, 47u, 0x10001u}) EXPECT_EQ(form->OnCommand(command, 0), 1);
        EXPECT_EQ(BoxText(), u"") << "no button asked anything";
        EXPECT_TRUE(Sent().Sent().empty()) << "nothing reaches a server";
    }
    // The top panel's first child follows the presentation's switch.
    auto* panel = static_cast<KOrvanTutorialTopPanelDlg*>(forms[2]);
    auto* first = static_cast<KButtonBase*>(panel->m_vecChild[0]);
    panel->EnalbedDialogFunction(0);
    EXPECT_EQ(first->m_nButtonState, eButtonState_Disabled);
    panel->EnalbedDialogFunction(1);
    EXPECT_EQ(first->m_nButtonState, eButtonState_Normal);
}

TEST_F(TutorialFormsTest, TheSystemFormDrawsItsPictureOnlyWhenAsked) {
    auto* system = LoadText<KOrvanTutorialSystemDlg>(
        R"(<Layout><Dialog Class="KOrvanTutorialSystemDlg" X="10" Y="204" Width="323" Height="360"/></Layout>)");
    ASSERT_NE(system, nullptr);
    system->ShowWindow(0x12, 0);
    EngineTestRenderer renderer;
    auto pictures = [&] {
        int n = 0;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NEWBORN3.SYSTEM") {
                EXPECT_EQ(call.args[2], 10);
                EXPECT_EQ(call.args[3], 204);
                EXPECT_EQ(call.args[4], 323);
                EXPECT_EQ(call.args[5], 360);
                ++n;
            }
        return n;
    };
    system->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(pictures(), 0);
    system->m_bPictureOnly = 1;
    renderer.ClearCalls();
    system->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(pictures(), 1);
    // The picture stays opaque white while the window is faded.
    system->m_byAlphaMode = 2;
    system->m_byAlphaLevel = 128;
    system->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(system->GetAlphaLevel(0), 128);
    renderer.ClearCalls();
    system->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(pictures(), 1);
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NEWBORN3.SYSTEM") EXPECT_EQ(uint32_t(call.args[9]), 0xFFFFFFFFu);
    system->m_byAlphaMode = 0;
    system->m_bNeedCalculateAlpha = 1;
}

TEST_F(TutorialFormsTest, TheWorldMapFormShowsNoPawnAndKeepsItsThreeShowModes) {
    auto* map = LoadText<KOrvanTutorialWorldMapDlg>(
        R"(<Layout><Dialog Class="KOrvanTutorialWorldMapDlg" X="0" Y="0" Width="1024" Height="768">)"
        R"(<Child Kind="KSimplePicture" X="0" Y="0" Width="768" Height="768"/></Dialog></Layout>)");
    ASSERT_NE(map, nullptr);
    // The game map's three kinds, without its fourth (0x10000).
    EXPECT_EQ(map->GetShowMode(), 0x20u | 0x4u | 0x8u);
    // Opening it tells the window manager (the scene's overlay goes).
    map->ShowWindow(eShow_Hide, 0);
    const uint8_t overlay = g_bySceneOverlayAlpha;
    g_bySceneOverlayAlpha = 128;
    map->ShowWindow(0x12, 0);
    EXPECT_EQ(g_bySceneOverlayAlpha, 0);
    g_bySceneOverlayAlpha = overlay;
    EXPECT_EQ(map->AddPawnIcon(1, 0, 10.0f, 10.0f, KBasicString(u"Guide"), 16, 52074), -1);
    EXPECT_EQ(map->OnCommand(1, 0), 1);
    KOrvanMapMarkDlg* marks = map;
    EXPECT_EQ(marks->AddPawnIcon(2, 0, 5.0f, 5.0f, KBasicString(u"Someone"), 1), -1);
}

}  // namespace
