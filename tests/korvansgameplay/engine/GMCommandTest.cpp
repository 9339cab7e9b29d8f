// Game-master commands typed into the chat: the gate, the split of a line,
// the three server tables (the bytes each line sends and whether it was
// consumed) and the local commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/DebugBoundingBoxMode.h"
#include "ConfigTestTree.h"
#include "GameTestFixture.h"
#include "HelpWindowTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "MessageReader.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "character/KOrvanCharStateDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "deity/PlayerDeityState.h"
#include "ui/KOrvansWindowManager.h"
#include "mail/KOrvanBulletinDlg.h"
#include "activity/KOrvanTopPanel.h"
#include "engine/GMCommandTable.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "files/KSystemConfig.h"
#include "options/KOrvansInputMapper.h"
#include "input/InputManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pets/KPetInfoPage.h"
#include "actors/KActor.h"
#include "scene/KViewport.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "FontTestSupport.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "base/SocialWindowHooks.h"
#include "chat/KOrvanSocialDlg.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "items/CompItemData.h"
#include "items/ItemMergeManager.h"
#include "scene/KLevel.h"
#include <memory>

namespace {

// The GM command message as it leaves: main type 70, no sub command, the
// count byte, the id, then the text and its terminator.
SSentGameMessage GM(uint8_t route, uint16_t id, std::u16string text = u"") {
    SSentGameMessage m{route, 70, 0, {0, 0, 0, uint8_t(text.size()), uint8_t(id), uint8_t(id >> 8), 0, 0, 0, 0, 0, 0}};
    for (char16_t c : text) {
        m.payload.push_back(uint8_t(c));
        m.payload.push_back(uint8_t(c >> 8));
    }
    m.payload.push_back(0);
    m.payload.push_back(0);
    return m;
}

class GMCommandTest : public GameTestFixture {
public:
    ~GMCommandTest() noexcept override {}

protected:
    GMCommandTest() {
        Sent();  // the bridge is open before the first line
        m_Main.Set(&m_Player);
    }
    // A line through the engine with the edition, GM level and link given.
    int Line(const char16_t* line, int32_t openVersion = 1, int32_t gmLevel = 0, int32_t connected = 0) {
        KSystemConfig::Instance()->m_nOpenVersion = openVersion;
        m_Player.m_nGMLevel = gmLevel;
        g_bConnectToServer = connected;
        return m_Engine.ProcessCommand(KBasicString(line));
    }

    KObjectSystemScope m_Objects;
    KLogCapture m_Log;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    ValueScope<int32_t> m_Connect{g_bConnectToServer, 0};
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
};

TEST_F(GMCommandTest, OneTableDrivesTheGateTheTablesAndTheConsoleFallBack) {
    struct Case {
        const char16_t* line;
        int32_t openVersion, gmLevel, connected;
        int consumed;
        std::vector<SSentGameMessage> sent;
    };
    const std::vector<Case> cases = {
        // The gate: editions 1, 2, 4, 5 open; 3, 6, 7 only with a GM level.
        {u"!Gold 100", 1, 0, 1, 1, {GM(3, 1002, u"100")}},
        {u"!Gold 100", 3, 0, 1, 1, {}},
        {u"!FPS", 3, 0, 1, 1, {}},
        {u"!Gold 100", 6, 2, 1, 1, {GM(3, 1002, u"100")}},
        {u"!Gold 100", 5, 0, 0, 1, {GM(3, 1002, u"100")}},
        // "!Hp" alone: an empty text, 18 bytes in all.
        {u"!Hp", 2, 0, 1, 1, {GM(3, 8)}},
        // An argument text that begins with "!" is empty.
        {u"!Gold !x", 1, 0, 1, 1, {GM(3, 1002)}},
        // Rows of each table and route.
        {u"!InstKey 7", 1, 0, 1, 1, {GM(2, 2, u"7")}},
        {u"!KickOut bob", 1, 0, 1, 1, {GM(2, 1011, u"bob")}},
        {u"!SetMarriage 1 2", 1, 0, 1, 1, {GM(3, 3131, u"1 2")}},
        {u"!BlockTarget", 1, 0, 1, 1, {GM(2, 1019)}},
        // Rows that send an empty text whatever was typed.
        {u"!DeathCall me", 1, 0, 1, 1, {GM(3, 2006)}},
        {u"!GetSerPlayerNum 5", 1, 0, 1, 1, {GM(2, 1007)}},
        // Word counts: exactly two for "!PetFood", at least four for "!PetEvo".
        {u"!PetFood a b", 1, 0, 1, 1, {GM(3, 3111, u"a b")}},
        {u"!PetFood a b c", 1, 0, 1, 0, {}},
        {u"!PetEvo 1 2 3 4 5", 1, 0, 1, 1, {GM(3, 3105, u"1 2 3 4 5")}},
        {u"!PetEvo 1 2 3", 1, 0, 1, 0, {}},
        {u"!AddPet", 1, 0, 1, 0, {}},
        {u"!PetFood a  b", 1, 0, 1, 0, {}},  // two spaces make three words
        // "!RankInfo": route 2 when its first word is 3.
        {u"!RankInfo 3 a b", 1, 0, 1, 1, {GM(2, 3096, u"3 a b")}},
        {u"!RankInfo 4 a b", 1, 0, 1, 1, {GM(3, 3096, u"4 a b")}},
        // "!SetBulletinTime a b": only 0 < a <= b <= 30; b is sent.
        {u"!SetBulletinTime 5 30", 1, 0, 1, 1, {GM(2, 3043, u"30")}},
        {u"!SetBulletinTime 30 30", 1, 0, 1, 1, {GM(2, 3043, u"30")}},
        {u"!SetBulletinTime 6 5", 1, 0, 1, 0, {}},
        {u"!SetBulletinTime 5 31", 1, 0, 1, 0, {}},
        {u"!SetBulletinTime 0 5", 1, 0, 1, 0, {}},
        // Twice, one to each server.
        {u"!RentItemEnd", 1, 0, 1, 1, {GM(3, 3037), GM(2, 3037)}},
        // Nothing sent without the PvP data or a target; consumed.
        {u"!PVPInfo", 1, 0, 1, 1, {}},
        {u"!ObserveThreat", 1, 0, 1, 1, {}},
        {u"!XMove", 1, 0, 1, 1, {}},
        {u"!SetGuildConstMember 4", 1, 0, 1, 1, {}},
        {u"!SetGuildConstMember 4 5", 1, 0, 1, 0, {}},
        // Names are case-sensitive: a lower-case name is no GM command and
        // reaches the console (its words are upper-cased there).
        {u"!gold 100", 1, 0, 1, 0, {}},
        {u"!fps", 1, 0, 1, 1, {}},
        // The local table: open offline or with a GM level, swallowed for a
        // connected player without one.
        {u"!ApplyGuild 7", 1, 0, 1, 1, {}},
        {u"!ApplyGuild 7", 1, 1, 1, 1, {{2, 26, 46, {7, 0, 0, 0, 0, 0, 0, 0}}}},
        {u"!ApplyGuild 7", 1, 0, 0, 1, {{2, 26, 46, {7, 0, 0, 0, 0, 0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        m_Engine.m_nDebugMode = KEngine::DEBUG_NONE;
        EXPECT_EQ(Line(c.line, c.openVersion, c.gmLevel, c.connected), c.consumed)
            << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
        EXPECT_EQ(Sent().Sent(), c.sent) << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    }
}

// "!SetBulletinTime a b" gives the top panel's ticker the scroll time a; the
// server's answer (reply 3043, b as its second value) recomputes the speed
// and sets the show time, so a message scrolls in over a seconds and stops
// scrolling at b. Times that are no positive number are refused.
TEST_F(GMCommandTest, TheBulletinTimesReachTheTopPanelsTicker) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* panel = static_cast<KOrvanTopPanel*>(UI().Manager()->CreateKDialog(u"KOrvanTopPanel", 0, 0, 400, 40, 2, 0, 1));
    ASSERT_NE(panel, nullptr);
    auto* ticker = dynamic_cast<KOrvanBulletin*>(panel->AddClientWindow(u"KOrvanBulletin", 0, 0, 300, 20, 0, 1));
    ASSERT_NE(ticker, nullptr);
    EXPECT_DOUBLE_EQ(ticker->GetScrollTime(), KOrvanBulletin::kDefaultScrollTime);
    EXPECT_DOUBLE_EQ(ticker->m_dScrollSpeed, 300.0 / 9.0);
    Sent().Clear();
    EXPECT_EQ(Line(u"!SetBulletinTime 10 12", 1, 0, 1), 1);
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{GM(2, 3043, u"12")});
    EXPECT_DOUBLE_EQ(ticker->GetScrollTime(), 10.0);
    EXPECT_DOUBLE_EQ(ticker->m_dScrollSpeed, 300.0 / 9.0) << "the speed waits for the answer";
    auto reply = [&](float second) {
        std::vector<uint8_t> p(16, 0);
        p[4] = uint8_t(3043 & 0xFF);
        p[5] = uint8_t(3043 >> 8);
        std::memcpy(&p[12], &second, 4);
        CMessageReader reader(p.data(), p.size());
        return m_Player.S2CGMCmd(0, reader);
    };
    EXPECT_EQ(reply(12.0f), 0);
    EXPECT_DOUBLE_EQ(ticker->m_dScrollSpeed, 30.0);
    EXPECT_DOUBLE_EQ(ticker->GetShowTime(), 12.0);
    // A message: in at 10 s, scrolling over at 12 s (15 s by default).
    SBulletinContent content;
    content.m_wCount = 1;
    content.m_aCells[0].m_wChar = u'x';
    ticker->SetContent(content, 0);
    ticker->TickWindow(nullptr, 5.0);
    EXPECT_EQ(ticker->m_nOffset, 150);
    ticker->TickWindow(nullptr, 4.5);
    EXPECT_EQ(ticker->m_bFinished, 0);
    ticker->TickWindow(nullptr, 2.0);  // 11.5 s: in, still scrolling
    EXPECT_EQ(ticker->m_bFinished, 1);
    EXPECT_EQ(ticker->m_bScrolling, 1);
    ticker->TickWindow(nullptr, 1.0);  // 12.5 s: past the show time
    EXPECT_EQ(ticker->m_bScrolling, 0);
    EXPECT_EQ(ticker->m_bFinished, 1) << "the message stays until its clear delay";
    // Bad times from the server: logged, the show time kept.
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        KLogCapture log;
        EXPECT_EQ(reply(bad), 0);
        EXPECT_DOUBLE_EQ(ticker->GetShowTime(), 12.0);
        EXPECT_TRUE(log.Contains(u"show time")) << log.Dump();
    }
    // Out of range the command keeps the scroll time and sends nothing.
    Sent().Clear();
    EXPECT_EQ(Line(u"!SetBulletinTime 6 5", 1, 0, 1), 0);
    EXPECT_DOUBLE_EQ(ticker->GetScrollTime(), 10.0);
    EXPECT_TRUE(Sent().Sent().empty());
}

// The tutorial clears the network-mode flag too, yet its player logged in:
// the local table stays closed to it without a GM level. Only a start
// without the servers opens it.
TEST_F(GMCommandTest, TheLocalTableOpensForAnOfflineStartNotForTheTutorial) {
    struct Case {
        const char* name;
        bool tutorial;
        int32_t gmLevel, connected;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"offline start", false, 0, 0, true},
        {"tutorial", true, 0, 0, false},
        {"tutorial with a GM level", true, 1, 0, true},
        {"connected", false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        m_Engine.SetCurrentState(c.tutorial ? GameState_Tutorial::Instance() : nullptr);
        EXPECT_EQ(Line(u"!ApplyGuild 7", 1, c.gmLevel, c.connected), 1);
        EXPECT_EQ(m_Engine.IsOfflineStart(), !c.tutorial && c.connected == 0);
        EXPECT_EQ(Sent().Sent().size(), c.sent ? 1u : 0u);
    }
    m_Engine.SetCurrentState(nullptr);
}

TEST_F(GMCommandTest, TheTableHoldsEveryNameOnceAndTheMessageKeepsItsForm) {
    std::vector<std::u16string> names;
    for (const SGMServerCommand& row : GMServerCommands()) {
        names.push_back(row.name);
        EXPECT_FALSE(KGamePlayEngine::IsLocalGMCommand(KBasicString(row.name)));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 142u);

    // "!Hp" alone is an 18-byte message; a long text still goes whole, a
    // text that does not fit the message is refused with a log line.
    Sent().Clear();
    Line(u"!Hp");
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(4 + Sent().Sent()[0].payload.size(), 18u);
    Sent().Clear();
    const std::u16string huge(5000, u'x');
    EXPECT_EQ(Line((u"!Gold " + huge).c_str()), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(m_Log.Contains(u"at most 3109")) << m_Log.Dump();
    Sent().Clear();
    const std::u16string fits(3109, u'y');
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    EXPECT_EQ(m_Player.C2SGMCmd(1002, KBasicString(fits.c_str(), int32_t(fits.size())), 3), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload.size(), 12u + 2u * 3110u);
    EXPECT_EQ(Sent().Sent()[0].payload[3], uint8_t(3109 % 256));
}

TEST_F(GMCommandTest, HidePlayerSetsTheSharedSwitchAndTheSpecialRowsActApart) {
    ValueScope<int32_t> hidden(KOrvansInputMapper::s_bHideOtherPlayers, 0);
    EXPECT_EQ(Line(u"!HidePlayer"), 1);
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 1);
    EXPECT_EQ(Line(u"!HidePlayer"), 1);
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 0);
    EXPECT_TRUE(Sent().Sent().empty());

    // "!SetMergeItem" without a merge id sends nothing.
    EXPECT_EQ(Line(u"!SetMergeItem"), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(Line(u"!SetMergeItem 12"), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{GM(3, 2009, u"12")}));

    // "!ObserveThreat" sends the target's low id word, signed.
    Sent().Clear();
    KPlayerBase target;
    target.m_nObjectID = int64_t(0x00000005FFFFFFFEull);
    m_Player.SetTargetPawn(&target);
    EXPECT_EQ(Line(u"!ObserveThreat"), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{GM(3, 3029, u"-2")}));
    m_Player.SetTargetPawn(nullptr);

    // "!LogPage" fills the log with thirty lines after sending.
    m_Log.Clear();
    EXPECT_EQ(Line(u"!LogPage x"), 1);
    EXPECT_EQ(m_Log.Count(u"LOG PAGE....TO FILL LOG FILE"), 30u);
}

TEST_F(GMCommandTest, WarpStandsARunningPlayerAndLocksTheInputFirst) {
    auto* controller = new KMainPlayerController();
    controller->SetPawn(&m_Player);
    m_Player.SetController(controller);
    m_Player.m_nPlayerStateId = 0;  // running
    CInputManager* input = Singletons().Fresh<CInputManager>();
    EXPECT_EQ(Line(u"!Warp 5 100 200"), 1);
    EXPECT_EQ(controller->GetCurrentStateID(), 2);
    EXPECT_EQ(input->m_bLockSwitch, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{GM(3, 1006, u"5 100 200")}));
    m_Player.SetController(nullptr);
    delete controller;
}

TEST_F(GMCommandTest, JJ911EndsInTheFatalReportOffline) {
    EXPECT_ANY_THROW(Line(u"!JJ911"));
    // Connected without a GM level the local table is out of reach.
    EXPECT_EQ(Line(u"!JJ911", 1, 0, 1), 1);
}

// The local commands, with the sample tree's texts: a shown message goes to
// the log while no chat window exists.
class GMLocalCommandTest : public GMCommandTest {
public:
    ~GMLocalCommandTest() noexcept override {}

protected:
    GMLocalCommandTest() {
        m_Tree.BuildSample();
        EXPECT_EQ(KSystemConfig::Instance()->Init(), 0);
        EXPECT_EQ(CStringInfoManager::Instance()->Init(), 0) << m_Log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
    }
    // How often the text of the id shows in the chat.
    size_t Shown(uint32_t id) {
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(id, text);
        size_t n = 0;
        for (const auto& line : m_pChat->Lines()) n += line.m_strText == text ? 1 : 0;
        return n;
    }
    ConfigTestTree m_Tree;
    ValueScope<KOrvanChannelSetDlg*> m_ChatScope{KOrvansWindowManager::s_pChannelSetDlg, nullptr};
    KOrvanChannelSetDlg* m_pChat = nullptr;
};

TEST_F(GMLocalCommandTest, DisplaysSwitchesAndTheirMessages) {
    // "!GameInfo" twice gives mode 3 back, whatever it was.
    m_Engine.m_nDebugMode = KEngine::DEBUG_FPS;
    EXPECT_EQ(Line(u"!GameInfo"), 1);
    EXPECT_EQ(m_Engine.m_nDebugMode, KGamePlayEngine::kDebugGamePlay);
    EXPECT_EQ(Line(u"!GameInfo"), 1);
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_NONE);
    EXPECT_EQ(Line(u"!ItemInfo"), 1);
    EXPECT_EQ(m_Engine.m_nDebugMode, KGamePlayEngine::kDebugItem);
    // "!QuestInfo" takes over from any mode and gives mode 3 back.
    EXPECT_EQ(Line(u"!QuestInfo"), 1);
    EXPECT_EQ(m_Engine.m_nDebugMode, KGamePlayEngine::kDebugQuest);
    EXPECT_EQ(Line(u"!QuestInfo"), 1);
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_NONE);

    // An unknown actor: 14181 five times.
    EXPECT_EQ(Line(u"!FindActor 12345"), 1);
    EXPECT_EQ(Shown(14181), 5u) << m_Log.Dump();

    // Brightness outside 0..255: 14187 each time, and nothing else.
    EXPECT_EQ(Line(u"!GammaTest 256"), 1);
    EXPECT_EQ(Line(u"!GammaTest -1"), 1);
    EXPECT_EQ(Shown(14187), 2u) << m_Log.Dump();

    // "!Debug" switches the debug texts 14 <-> 13.
    EXPECT_EQ(Line(u"!Debug"), 1);
    EXPECT_EQ(DebugMessageLevel, kDebugMessageLevelOn);
    EXPECT_EQ(Line(u"!Debug"), 1);
    EXPECT_EQ(DebugMessageLevel, kDebugMessageLevelOff);

    // "!Logout" with another argument: the usage message.
    EXPECT_EQ(Line(u"!Logout 2"), 1);
    EXPECT_EQ(Shown(14186), 1u);

    // Word checks that pass the line on.
    EXPECT_EQ(Line(u"!SetMyColor 1 2"), 0);
    EXPECT_EQ(Line(u"!SetFontInfo 1 2 3"), 0);
    EXPECT_EQ(Line(u"!MsgTest 1 2"), 1);
    EXPECT_EQ(Line(u"!TutorialFinish"), 0);
}

// "!ChasingDist near far" sets the chase camera's range; a range whose far
// end is not beyond its near end, or no number, is refused with its line and
// the camera keeps its range.
TEST_F(GMLocalCommandTest, TheChasingDistanceTakesARangeWhoseFarEndLiesBeyondItsNearEnd) {
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(camera, nullptr);
    ValueScope<KViewport*> active(g_pActiveViewport, camera);
    const struct {
        const char16_t* line;
        float nearest, farthest;  // the range after it
        bool refused;
    } cases[] = {
        {u"!ChasingDist 20 300", 20.0f, 300.0f, false},
        {u"!ChasingDist 50 30", 20.0f, 300.0f, true},
        {u"!ChasingDist 40 40", 20.0f, 300.0f, true},
        {u"!ChasingDist", 20.0f, 300.0f, true},
        {u"!ChasingDist 10 inf", 20.0f, 300.0f, true},
        {u"!ChasingDist -5 16", -5.0f, 16.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        m_Log.Clear();
        EXPECT_EQ(Line(c.line), 1);
        EXPECT_FLOAT_EQ(camera->m_fDistMin, c.nearest);
        EXPECT_FLOAT_EQ(camera->m_fDistMax, c.farthest);
        EXPECT_EQ(m_Log.Contains(u"the far distance must lie beyond the near one"), c.refused) << m_Log.Dump();
        EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
    }
    camera->Destroy();
}

// "!FreeCamera" frees the camera and gives the chase back; with the actor it
// chased gone the camera stays free, with its line, and nothing ends.
TEST_F(GMLocalCommandTest, TheFreeCameraGivesTheChaseBackOnlyWhileTheChasedActorIsThere) {
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    auto* target = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(target, nullptr);
    ValueScope<KViewport*> active(g_pActiveViewport, camera);
    ValueScope<int32_t> free(m_Engine.m_bFreeCamera, 0);
    camera->Chasing(target, camera->m_Rot, 60.0f, KVector3{}, -1);
    EXPECT_EQ(Line(u"!FreeCamera"), 1);
    EXPECT_EQ(camera->m_nCameraMode, 0);
    EXPECT_EQ(Line(u"!FreeCamera"), 1);
    EXPECT_EQ(camera->m_nCameraMode, 1);
    EXPECT_EQ(m_Engine.m_bFreeCamera, 0);
    EXPECT_EQ(Line(u"!FreeCamera"), 1);
    target->Destroy();
    m_Log.Clear();
    EXPECT_EQ(Line(u"!FreeCamera"), 1);
    EXPECT_EQ(camera->m_nCameraMode, 0);
    EXPECT_EQ(m_Engine.m_bFreeCamera, 1);
    EXPECT_TRUE(m_Log.Contains(u"the camera's chased actor is gone")) << m_Log.Dump();
    EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
    camera->Destroy();
}

TEST_F(GMLocalCommandTest, GuideTipsHelpAndMapMarksReachTheirWindows) {
    auto* tips = static_cast<KOrvanGuideTipDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuideTipDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(tips, nullptr);
    ValueScope<KOrvanGuideTipDlg*> tipScope(KOrvansWindowManager::s_pGuideTipDlg, tips);
    EXPECT_EQ(Line(u"!ShowGuideTip walking 612.9"), 1);
    ASSERT_EQ(tips->m_vecTipButtons.size(), 1u);
    EXPECT_EQ(tips->m_vecTipButtons[0].m_pData->m_nHelpStringID, 612);
    EXPECT_EQ(tips->m_vecTipButtons[0].m_pData->m_strText, KBasicString(u"walking"));

    // The help window of the region opens on the tag.
    auto* help = static_cast<KOrvanHelpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanHelpDlg", 0, 0, 600, 500, 2, 0, 0));
    ASSERT_NE(help, nullptr);
    help->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(Line(u"!GotoHelpTag Basics\\Moving"), 1);
    EXPECT_FALSE(help->IsHidden());

    // Map marks go through the interface options window; without it, or
    // with index 0 or 7, nothing happens. The line is consumed either way.
    EXPECT_EQ(Line(u"!SetMapShow 1 TRUE"), 1);
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanUIOptionDlg", 0, 0, 400, 600, 2, 0, 0), nullptr);
    for (const char16_t* line : {u"!SetMapShow 1 TRUE", u"!SetMapShow 0 1", u"!SetMapShow 7 1", u"!SetMapShow 3 0"})
        EXPECT_EQ(Line(line), 1);
    EXPECT_FALSE(m_Log.Contains(u"has no data in this game tree")) << m_Log.Dump();
}

// "!GotoHelpTag" opens the tag in the region's help window: 2055, or 2085
// in the English regions, shown with focus either way.
TEST_F(GMLocalCommandTest, GotoHelpTagUsesTheRegionsHelpWindow) {
    RegionHelpWindows help(UI().Manager());
    ASSERT_TRUE(help.Made());
    for (int32_t region : {1, 3}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        help.Reset();
        EXPECT_EQ(Line(u"!GotoHelpTag Basics\\Moving"), 1);
        EXPECT_EQ(help.Requests(), RegionHelpWindows::Expected(region, "tag Basics\\Moving \\"));
    }
    EXPECT_EQ(m_Log.CountAtLevel(LOG_ERROR), 0u) << m_Log.Dump();
}

TEST_F(GMLocalCommandTest, DirectMessagesOfOtherMainTypes) {
    m_Player.DeityState().m_abyDNAData[0] = 0x2A;
    EXPECT_EQ(Line(u"!FeedDNAOrb"), 1);
    ASSERT_EQ(Sent().Sent().size(), 49u);
    for (uint8_t n = 1; n <= 49; ++n)
        EXPECT_EQ(Sent().Sent()[n - 1], (SSentGameMessage{3, 31, 19, {n, 0, 0, 0}}));

    Sent().Clear();
    EXPECT_EQ(Line(u"!ChangeDNAOrb 0 9"), 1);
    EXPECT_EQ(Line(u"!ChangeDNAOrb 1 7"), 1);
    EXPECT_EQ(Line(u"!ChangeDNAOrb 1 8"), 1);  // outside 1..7: nothing
    EXPECT_EQ(Line(u"!ActivateDNAOrb"), 1);
    EXPECT_EQ(Line(u"!ActivateMobCollection"), 1);
    EXPECT_EQ(Line(u"!OpenZone"), 1);
    EXPECT_EQ(Line(u"!ApplyGuild -2"), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 31, 10, {0, 0, 0x2A, 0}},
                                 {3, 31, 10, {1, 7, 0x2A, 0}},
                                 {3, 31, 18, {0, 0, 0, 0}},
                                 {3, 33, 8, {0, 0, 0, 0}},
                                 {3, 33, 10, {0, 0, 0, 0}},
                                 {2, 26, 46, {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
                             }));

    // "!Const 1 2 3 4 5 6": the values in the order a, d, b, c, e, then f.
    Sent().Clear();
    EXPECT_EQ(Line(u"!Const 1 2 3 4 5 6"), 1);
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{3, 36, 4, {2, 0, 1, 0, 4, 0, 2, 0, 3, 0, 5, 0, 6, 0}}}));
}

TEST_F(GMLocalCommandTest, ThePetCameraCommandSetsThePetPagesDollCamera) {
    auto* window = static_cast<KOrvanCharStateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 440, 520, 2, 0, 0));
    ASSERT_NE(window, nullptr);
    // Without the page the line is still taken.
    EXPECT_EQ(Line(u"!PetBotCamAdj 30 120"), 1);
    auto* page = static_cast<KPetInfoPage*>(window->AddClientWindow(u"KPetInfoPage", 0, 0, 376, 436, 0, 1));
    window->m_apPage[KOrvanCharStateDlg::ePage_Pet] = page;
    EXPECT_EQ(Line(u"!PetBotCamAdj 30.5 120"), 1);
    EXPECT_EQ(page->m_bCameraByHand, 1);
    EXPECT_FLOAT_EQ(page->m_fDollCameraHeight, 30.5f);
    EXPECT_FLOAT_EQ(page->m_fDollCameraDistance, 120.0f);
    EXPECT_EQ(page->m_bDollLoaded, 0) << "the next load takes them";
    EXPECT_FALSE(m_Log.Contains(u"has no data in this game tree")) << m_Log.Dump();
}

TEST_F(GMLocalCommandTest, TheCacheColourTakesItsBytesWordByWord) {
    ValueScope<KColor> colour(KDialogBase::s_CacheClearColor, KColor{9, 9, 9, 9});
    auto bytes = [] {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&KDialogBase::s_CacheClearColor);
        return std::vector<int>{b[0], b[1], b[2], b[3]};
    };
    struct Case {
        const char16_t* line;
        std::vector<int> bytes;  // lowest first
    };
    const std::vector<Case> cases = {
        {u"!ShowCache 1", {9, 1, 9, 9}},
        {u"!ShowCache 1 2", {9, 1, 2, 9}},
        {u"!ShowCache 1 2 3", {9, 1, 2, 3}},
        {u"!ShowCache 1 2 3 4", {4, 1, 2, 3}},
        {u"!ShowCache 1  3", {9, 1, 0, 3}},     // an empty word reads 0
        {u"!ShowCache 257 2 3 4 5", {4, 1, 2, 3}},  // truncated to a byte; the rest read as one number
    };
    for (const Case& c : cases) {
        KDialogBase::s_CacheClearColor = KColor{9, 9, 9, 9};
        EXPECT_EQ(Line(c.line), 1);
        EXPECT_EQ(bytes(), c.bytes) << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    }
}

TEST_F(GMLocalCommandTest, TypedNamesNeverLeaveTheSceneFolder) {
    // Offline with an active level: a map name must be a plain name of an
    // existing scene, else a log line and no change.
    ASSERT_NE(m_Engine.AddKLevel(KBasicString(u"S000R000"), 1), nullptr);
    for (const char16_t* line : {u"!LoadMap ../x", u"!LoadMap ..", u"!LoadMap NOSUCHMAP", u"!LoadMap a/b"}) {
        m_Log.Clear();
        EXPECT_EQ(Line(line), 1);
        EXPECT_TRUE(m_Log.Contains(u"refused the map name")) << m_Log.Dump();
        EXPECT_EQ(m_Engine.GetKLevelCount(), 1);
    }
    m_Engine.m_strCommandLine = KBasicString(u"..\\..\\etc");
    m_Log.Clear();
    EXPECT_EQ(Line(u"!ReloadScript"), 1);
    EXPECT_TRUE(m_Log.Contains(u"refused the map name")) << m_Log.Dump();
    // Bad numbers are no crash.
    EXPECT_EQ(Line(u"!SetPos a b c"), 1);
    const std::u16string huge = u"!SetPos " + std::u16string(5000, u'9');
    EXPECT_EQ(Line(huge.c_str()), 1);
}

}  // namespace

namespace {

TEST_F(GMLocalCommandTest, BroadcastOpensTheBulletinWindowInGMMode) {
    auto* window = static_cast<KOrvanBulletinDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBulletinDlg", 0, 0, 500, 300, 2, 0, 1));
    ASSERT_NE(window, nullptr);
    window->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(Line(u"!Broadcast"), 1);
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(window->m_bGMMode, 1);
    EXPECT_FALSE(m_Log.Contains(u"has no data in this game tree")) << m_Log.Dump();
}

}  // namespace

namespace {

// "!TargetInfo" switches the target panel's information mode: on, a click
// on the panel asks the server for the target (GM command 1009, route 3).
TEST_F(GMLocalCommandTest, TargetInfoSwitchesThePanelsRequestOnAndOff) {
    auto* panel = static_cast<KOrvanTargetBloodDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTargetBloodDlg", 0, 0, 250, 80, 2, 0, 0));
    ASSERT_NE(panel, nullptr);
    Sent().Clear();
    EXPECT_EQ(Line(u"!TargetInfo"), 1);
    EXPECT_EQ(panel->m_bGMInfoMode, 1);
    EXPECT_EQ(Shown(14183), 1u) << m_Log.Dump();
    panel->OnLButtonUp(KPoint{0, 0}, KPoint{1, 1});
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{GM(3, 1009)}));
    EXPECT_EQ(Line(u"!TargetInfo"), 1);
    EXPECT_EQ(panel->m_bGMInfoMode, 0);
    EXPECT_EQ(Shown(14184), 1u);
    Sent().Clear();
    panel->OnLButtonUp(KPoint{0, 0}, KPoint{1, 1});
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_FALSE(m_Log.Contains(u"has no data in this game tree")) << m_Log.Dump();
}

// "!SetBBPos" flips the bounding-box mode that the key mapper's camera and
// movement keys and the state window's box line read; the pawns' own box
// display stays as it was.
TEST_F(GMLocalCommandTest, SetBBPosFlipsTheBoundingBoxMode) {
    ValueScope<int32_t> mode(SDebugBoundingBoxMode::s_bOn, 0);
    for (const int32_t expected : {1, 0, 1}) {
        EXPECT_EQ(Line(u"!SetBBPos"), 1);
        EXPECT_EQ(SDebugBoundingBoxMode::s_bOn, expected);
    }
    EXPECT_EQ(KOrvansInputMapper::s_bCSCameraMode, 0) << "the camera mode is a switch of its own";
}

// "!ShowBounding" marks the boxes of NPCs, pets, players, interactive
// actors and furniture of the active level; other actors keep theirs.
TEST_F(GMLocalCommandTest, ShowBoundingMarksTheWorldsPawnsAndObjects) {
    KLevel* level = m_Engine.AddKLevel(KBasicString(u"S000R000"), 1);
    ASSERT_NE(level, nullptr);
    struct Kind : KActor {
        uint32_t kind = 0;
        uint32_t GetActorKind() override { return kind; }
    };
    const struct {
        uint32_t kind;
        uint8_t shown;
    } cases[] = {{0x12200000u, 1}, {0x11100000u, 1}, {0x11100001u, 1}, {0x11200000u, 1},
                 {0x12400000u, 1}, {0x12200001u, 0}, {0x11400000u, 0}, {0x10000000u, 0}};
    std::vector<std::unique_ptr<Kind>> actors;
    for (const auto& c : cases) {
        actors.push_back(std::make_unique<Kind>());
        actors.back()->kind = c.kind;
        level->AddKActor(actors.back().get());
    }
    EXPECT_EQ(Line(u"!ShowBounding"), 1);
    for (size_t i = 0; i < actors.size(); ++i)
        EXPECT_EQ(actors[i]->m_bDrawBoundingBox, cases[i].shown) << std::hex << cases[i].kind;
    for (auto& actor : actors) level->RemoveKActor(actor.get());
}

// The offline NPC commands: a spawn that fails leaves the id counter as it
// was; the script command runs the script on the first offline NPC only.
TEST_F(GMLocalCommandTest, OfflineNPCsKeepTheirCounterAndTakeTheScript) {
    ValueScope<uint32_t> counter(g_dwOfflineNPCID, 0xF0000000u);
    EXPECT_EQ(Line(u"!BornOfflineNPC 4321"), 1);  // no record of the id
    EXPECT_EQ(g_dwOfflineNPCID, 0xF0000000u);
    EXPECT_EQ(Line(u"!BornOfflineNPC 0"), 1);
    EXPECT_EQ(g_dwOfflineNPCID, 0xF0000000u);

    KPawnBase other, first;
    Bridge().BindKActor(0xF0000001u, 0, &other);
    EXPECT_EQ(Line(u"!TestOfflineNPC WALK01"), 1);
    EXPECT_TRUE(first.m_strScriptName.IsEmpty());
    Bridge().BindKActor(0xF0000000u, 0, &first);
    EXPECT_EQ(Line(u"!TestOfflineNPC WALK01"), 1);
    EXPECT_EQ(first.m_strScriptName, KBasicString(u"WALK01"));
    EXPECT_TRUE(other.m_strScriptName.IsEmpty());
    Bridge().UnBind(0xF0000000u, 0);
    Bridge().UnBind(0xF0000001u, 0);
    EXPECT_FALSE(m_Log.Contains(u"has no data in this game tree")) << m_Log.Dump();
}

// "!Enchant id" gives the worn weapon a merge id of the merge table; an id
// the table lacks changes nothing.
TEST_F(GMLocalCommandTest, EnchantGivesTheWornWeaponAMergeIdOfTheTable) {
    m_Player.CreateUnfixDBData_NonLogin();
    CCompItemData sword;
    sword.SetItemID(10);
    ASSERT_EQ(m_Player.SetDollEquip(6, &sword, 0), 0);
    SItemMergeData row;
    row.wMergeID = 1105;
    CItemMergeManager::Instance()->AddMergeData(row);
    CCompItemData* worn = nullptr;
    EXPECT_EQ(Line(u"!Enchant 1106"), 1);
    ASSERT_EQ(m_Player.GetDollEquip(6, worn), 100);
    EXPECT_EQ(worn->GetMergeID(), 0);
    EXPECT_EQ(Line(u"!Enchant 1105"), 1);
    ASSERT_EQ(m_Player.GetDollEquip(6, worn), 100);
    EXPECT_EQ(worn->GetMergeID(), 1105);
    EXPECT_EQ(worn->GetItemID(), 10u);
    EXPECT_TRUE(Sent().Sent().empty()) << "local only";
}

// "!NpcEndMain" closes the exclusive windows and the mail windows of the
// mail form in use.
TEST_F(GMLocalCommandTest, NpcEndMainClosesTheMailWindowsOfTheMailFormInUse) {
    std::vector<KDialogBase*> mails;
    for (uint16_t kind : {1797, 1798, 1805, 1806}) mails.push_back(UI().Dialog(kind, 0, 0, 10, 10, 2));
    for (const bool newMail : {false, true}) {
        SCOPED_TRACE(newMail);
        Switches().Set(FO_ENABLENEWMAILUI, newMail ? 1 : 0);
        for (KDialogBase* d : mails) d->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(Line(u"!NpcEndMain"), 1);
        EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), 0) << "no NPC menu, no view to close";
        EXPECT_EQ(mails[0]->IsHidden(), !newMail);
        EXPECT_EQ(mails[1]->IsHidden(), !newMail);
        EXPECT_EQ(mails[2]->IsHidden(), newMail);
        EXPECT_EQ(mails[3]->IsHidden(), newMail);
    }
}

// "!SetFontInfo s a b c d t" opens the engine's face again with the
// scale, pixel size, offsets and advance factor; the fifth word is unused.
TEST_F(GMCommandTest, SetFontInfoOpensTheEnginesFaceAgain) {
    FontTestWorld world(0);
    if (!world.Ready()) GTEST_SKIP() << world.Why();
    ASSERT_EQ(world.OpenFace(), 0);
    EXPECT_EQ(Line(u"!SetFontInfo 1.0 14 5 2 99 1.5"), 1);
    EXPECT_EQ(world.Face()->GetPixelSize(), 14);
    EXPECT_EQ(world.Face()->GetBaselineOffset(), 5);
    EXPECT_EQ(world.Face()->GetVerticalOffset(), 2);
    EXPECT_FLOAT_EQ(world.Face()->GetAdvanceFactor(), 1.5f);
}

// "!AStarTest" and "!DeleteEquip" reach the player: the path query returns
// 0 (the console sees the line too), an empty slot is no removal.
TEST_F(GMLocalCommandTest, DeleteEquipFeedsTheRemovalOfTheSlot) {
    EXPECT_EQ(Line(u"!AStarTest S000R000 100 200"), 0);
    m_Player.CreateUnfixDBData_NonLogin();
    CCompItemData sword;
    sword.SetItemID(10);
    ASSERT_EQ(m_Player.SetDollEquip(6, &sword, 0), 0);
    EXPECT_EQ(Line(u"!DeleteEquip 99"), 1);
    EXPECT_TRUE(m_Log.Contains(u"KPlayerBase::S2CDeleteEquip() position 99 out of range")) << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"has no data in this game tree")) << m_Log.Dump();
}

// "!ChangeGuildName" opens the guild page's rename input: the shared input
// window takes the rename callback and its prompt.
TEST_F(GMLocalCommandTest, ChangeGuildNameOpensTheGuildPagesRenameInput) {
    EXPECT_EQ(Line(u"!ChangeGuildName"), 1);  // no social window: taken, nothing opens
    auto* input = static_cast<KOrvanPopupInputDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanPopupInputDlg", 0, 0, 300, 120, 2, 0, 0));
    ASSERT_NE(input, nullptr);
    auto* social = static_cast<KOrvanSocialDlg*>(UI().Manager()->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 300, 400, 2, 0, 0));
    ASSERT_NE(social, nullptr);
    ASSERT_NE(social->AddClientWindow(u"KGuildPage", 0, 0, 300, 380, 0, 1), nullptr);
    EXPECT_EQ(Line(u"!ChangeGuildName"), 1);
    EXPECT_EQ(input->m_pfnCallback, &SSocialWindowHooks::ChangeGuildNameInput);
    EXPECT_EQ(input->m_pCallbackOwner, static_cast<void*>(social));
}

}  // namespace
