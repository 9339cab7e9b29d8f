// The battleground's messages (main type 29) as the server sends them: the
// routing by object and actor kind, the team phase on the main player, the
// results of the centre server and of the battle, the running battle's
// score, flags, grabs, bomb, notices and clock, the score answer's order and
// closing title; every message of a wrong length is a log line and -1. The
// bodies of the war, sign-in and little-game handlers (76-79, 90-96) too.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "RecordingSoundInterface.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "audio/SystemSoundManager.h"
#include "base/FunctionBarHooks.h"
#include "base/SysFunctionManager.h"
#include "../chat/ChatLinesSupport.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/PlayerBattle.h"
#include "pawn/PlayerPawnState.h"
#include "team/BattleGroundManager.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "team/PlayerTeamState.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint64_t kMainId = 0x0000000500000011ull;
constexpr uint64_t kOtherId = 0x0000000500000022ull;
constexpr uint64_t kNpcId = 0x0000000500000033ull;

class BattleNpc : public KNPCBase {
public:
    BattleNpc() { m_bDestroyed = 0; }
    ~BattleNpc() noexcept(false) override { m_bDestroyed = 1; }
};

class BattlePlayer : public KPlayerBase {
public:
    BattlePlayer() { m_bDestroyed = 0; }
    ~BattlePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

std::vector<int32_t> g_StatusShown;
bool g_bStatus = false;
KDialogBase* g_pBar = nullptr;

class BattleGroundProtocolTest : public ChatLinesFixture {
protected:
    BattleGroundProtocolTest()
        : m_Bridge(KOrvansController::s_pBridge, &Bridge()),
          m_Bar(SFunctionBarHooks::s_pfnFunctionBar, []() { return g_pBar; }),
          m_Show(SFunctionBarHooks::s_pfnShowBattleGroundStatus,
                 [](KDialogBase*, int32_t show) {
                     g_StatusShown.push_back(show);
                     g_bStatus = show != 0;
                 }),
          m_IsShown(SFunctionBarHooks::s_pfnIsBattleGroundStatusShown, [](KDialogBase*) { return g_bStatus; }) {
        g_StatusShown.clear();
        g_bStatus = false;
        m_Player.m_bDestroyed = 0;
        m_Player.m_nObjectID = int64_t(kMainId);
        m_Player.m_nCampMask = 1;
        m_Other.m_nObjectID = int64_t(kOtherId);
        m_Other.m_strNickName = u"Ri\\cho";
        Bridge().BindKActor(uint32_t(kMainId), uint32_t(kMainId >> 32), &m_Player);
        Bridge().BindKActor(uint32_t(kOtherId), uint32_t(kOtherId >> 32), &m_Other);
        Bridge().BindKActor(uint32_t(kNpcId), uint32_t(kNpcId >> 32), &m_Npc);
        m_pBattle = Singletons().Fresh<CBattleGroundManager>();
        // The game's own sound path: the system-sound manager asks the
        // audio manager for the slot's sound, which the recorder sees.
        Singletons().Fresh<CSystemSoundManager>();
        SoundRequestRecorder::NameSystemSounds({32, 55, 127, 128, 129, 130, 131, 132, 140});
    }
    ~BattleGroundProtocolTest() noexcept override {
        Bridge().UnBindAllKActor();
        m_Player.m_bDestroyed = 1;
        g_pBar = nullptr;
    }
    KDialogBase* MakeDialog(uint16_t kind) {
        KTestDialog::s_wNextKind = kind;
        KDialogBase* d = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 100, 2, 0, 1);
        if (d) d->ShowWindow(1, 0);
        return d;
    }
    // A payload of 'size' bytes naming 'id' in its first 8, with the bytes
    // given from 'at'.
    static std::vector<uint8_t> Payload(size_t size, uint64_t id, size_t at = 8, std::vector<uint8_t> bytes = {}) {
        std::vector<uint8_t> p(size, 0);
        for (int i = 0; i < 8 && size >= 8; ++i) p[size_t(i)] = uint8_t(id >> (8 * i));
        for (size_t i = 0; i < bytes.size() && at + i < size; ++i) p[at + i] = bytes[i];
        return p;
    }
    static void Put64(std::vector<uint8_t>& p, size_t at, uint64_t v) {
        for (int i = 0; i < 8; ++i) p[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    int Send29(uint8_t sub, const std::vector<uint8_t>& p) { return DispatchBytes(29, sub, p); }

    ValueScope<GameClientBridge*> m_Bridge;
    ValueScope<KDialogBase* (*)()> m_Bar;
    ValueScope<void (*)(KDialogBase*, int32_t)> m_Show;
    ValueScope<bool (*)(KDialogBase*)> m_IsShown;
    SoundRequestRecorder m_Sounds;
    BattlePlayer m_Other;
    BattleNpc m_Npc;
    CBattleGroundManager* m_pBattle = nullptr;
};

// (sub, actor) -> what runs: the player's handlers on a player, the grab
// point's count and the battleground effect on an NPC, a log line for the
// rest; an unknown object drops silently.
TEST_F(BattleGroundProtocolTest, SubCommandsRouteByObjectAndActorKind) {
    struct Case {
        const char* name;
        uint8_t sub;
        uint64_t id;
        size_t size;
        int result;
        const char16_t* line;  // in the log, or null for none of the two below
    } const cases[] = {
        {"73 on a player is logged", 73, kMainId, 8, -1, u"byBattleGroundType = 73"},
        {"9 on a player is logged", 9, kMainId, 16, -1, u"byBattleGroundType = 9"},
        {"52 on an NPC is logged", 52, kNpcId, 24, -1, u"byBattleGroundType = 52"},
        {"unknown object: nothing", 52, 0x77, 24, 0, nullptr},
        {"74 on a player sets its state", 74, kMainId, 9, 0, nullptr},
        {"73 on an NPC spawns its effect", 73, kNpcId, 8, 0, nullptr},
        {"4 on an NPC counts its grab point", 4, kNpcId, 32, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        std::vector<uint8_t> p = Payload(c.size, c.id);
        if (c.sub == 74) p[8] = 3;
        EXPECT_EQ(Send29(c.sub, p), c.result);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        else EXPECT_FALSE(log.Contains(u"byBattleGroundType")) << log.Dump();
        EXPECT_FALSE(log.Contains(u"not built yet: yMainFuncType[29]")) << log.Dump();
    }
    EXPECT_EQ(m_Player.GetBattleGroundState(), 3);
}

// Every message shorter (or longer) than its fixed length: a log line, -1.
TEST_F(BattleGroundProtocolTest, MessagesOfTheWrongLengthAreDropped) {
    struct Case {
        uint8_t sub;
        size_t size;
        uint64_t id;
    } const cases[] = {{4, 31, kMainId},  {5, 15, kMainId},  {6, 15, kMainId},  {6, 17, kMainId},  {7, 19, kMainId},  {8, 11, kMainId},
                       {8, 13, kMainId},  {23, 13, kMainId}, {42, 11, kMainId}, {52, 23, kMainId}, {80, 15, kMainId},
                       {100, 1, 0},       {100, 3, 0},       {101, 51, 0},      {102, 59, 0},      {103, 11, 0},
                       {104, 13, 0},      {106, 11, 0},      {107, 59, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sub) + " of " + std::to_string(c.size));
        KLogCapture log(LOG_WARNING);
        EXPECT_EQ(Send29(c.sub, Payload(c.size, c.id)), -1);
        EXPECT_FALSE(log.Dump().empty());
    }
    // Counts past the payload: 29/7 of two entries with one received, 29/42
    // of three marks with two.
    KLogCapture log;
    std::vector<uint8_t> score = Payload(20 + 60, kMainId);
    score[9] = 2;
    EXPECT_EQ(Send29(7, score), -1);
    std::vector<uint8_t> flags = Payload(12 + 32, kMainId);
    flags[9] = 3;
    EXPECT_EQ(Send29(42, flags), -1);
    EXPECT_TRUE(log.Contains(u"S2CBattleInfoRes")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"S2CBattleFlagInfo")) << log.Dump();
}

// Member counts above 40 are logged and capped; only whole records count.
TEST_F(BattleGroundProtocolTest, TeamListsReadAtMostFortyWholeMembers) {
    MakeDialog(1546);
    struct Case {
        const char* name;
        uint8_t sub;
        size_t size;
        size_t countAt;
        uint8_t count;
        const char16_t* line;
    } const cases[] = {
        {"101 of 41", 101, 52 + 56 * 41, 1, 41, u"41 members, at most 40 read"},
        {"101 of 3 with 2 received", 101, 52 + 56 * 2 + 10, 1, 3, u"3 members, 2 whole records received"},
        {"107 of 200", 107, 2300, 0, 200, u"200 members, at most 40 read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        std::vector<uint8_t> p(c.size, 0);
        p[c.countAt] = c.count;
        EXPECT_EQ(Send29(c.sub, p), 0);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

// 29/100: code 6 shows the battleground window, 7 hides it, 29 a box.
TEST_F(BattleGroundProtocolTest, CentreServerCodeSixShowsTheBattlegroundWindow) {
    KDialogBase* window = MakeDialog(1546);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsHidden());
    EXPECT_EQ(Send29(100, {0, 6}), 0);
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(Send29(100, {0, 7}), 0);
    EXPECT_TRUE(window->IsHidden());
    KLogCapture log;
    EXPECT_EQ(Send29(100, {0, 25}), -1);
    EXPECT_TRUE(log.Contains(u"pBattleRes->byResult = 25")) << log.Dump();
}

// 29/8 results 25 (enter) and 38 (leave) and the table of messages.
TEST_F(BattleGroundProtocolTest, EnteringAndLeavingTheBattle) {
    KDialogBase* bar = MakeDialog(514);
    g_pBar = bar;
    auto* raid = dynamic_cast<KOrvanRaidMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRaidMapDlg", 0, 0, 200, 200, 2, 0, 1));
    ASSERT_NE(raid, nullptr);
    raid->ShowWindow(1, 0);
    auto* score = dynamic_cast<KOrvanBattleGroundScoreDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBattleGroundScoreDlg", 0, 0, 500, 400, 2, 0, 1));
    ASSERT_NE(score, nullptr);
    m_Player.PawnState().m_nShownKeyNum = 4;
    m_Player.PawnState().m_nKeyTarget = 6;
    KPawnBase::s_bHideAllPawns = 1;
    EXPECT_EQ(Send29(8, Payload(12, kMainId, 9, {25, 7, 0})), 0);
    KPawnBase::s_bHideAllPawns = 0;
    EXPECT_EQ(m_pBattle->m_byBattleGroundType, 7);
    EXPECT_EQ(g_StatusShown, std::vector<int32_t>{1});
    EXPECT_FALSE(raid->IsHidden());
    EXPECT_EQ(m_Player.PawnState().m_nKeyTarget, 0);
    EXPECT_EQ(m_Player.PawnState().m_nShownKeyNum, 0);

    score->ShowWindow(0, 0);
    m_Player.TeamState().m_wBattleGroundState = 0;
    EXPECT_EQ(Send29(8, Payload(12, kMainId, 9, {38, 0, 0})), 0);
    EXPECT_TRUE(raid->IsHidden());
    EXPECT_TRUE(score->IsHidden());
    EXPECT_EQ(g_StatusShown, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(m_Player.GetBattleGroundState(), 0);  // value 0: the state stays
    EXPECT_EQ(Send29(8, Payload(12, kMainId, 9, {38, 1, 0})), 0);
    EXPECT_EQ(m_Player.GetBattleGroundState(), 1);

    KLogCapture log;
    EXPECT_EQ(Send29(8, Payload(12, kMainId, 9, {9, 0, 0})), -1);
    EXPECT_TRUE(log.Contains(u"pBattleResult->byResult = 9")) << log.Dump();
    EXPECT_EQ(Send29(8, Payload(12, kMainId, 9, {35, 0, 0})), 0);
    EXPECT_EQ(m_Player.GetBattleGroundState(), 0);
}

// 29/52 with every byte 255: 255 in the 8-bit values, 65535 in the 16-bit
// ones; the status and the raid map come up when the status was hidden.
TEST_F(BattleGroundProtocolTest, ScoreValuesAreUnsigned) {
    g_pBar = MakeDialog(514);
    std::vector<uint8_t> p = Payload(24, kMainId);
    for (size_t i = 8; i < 24; ++i) p[i] = 255;
    EXPECT_EQ(Send29(52, p), 0);
    // In the manager's order: side values 1-2, side points 1-2, the value
    // limits 1-2, the point limit, percentages 1-4.
    const uint32_t expected[11] = {255, 255, 65535, 65535, 255, 255, 65535, 255, 255, 255, 255};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(m_pBattle->ScoreValue(i), expected[i]) << i;
    EXPECT_EQ(g_StatusShown, std::vector<int32_t>{1});
    EXPECT_EQ(Send29(52, p), 0);
    EXPECT_EQ(g_StatusShown, std::vector<int32_t>{1});  // already shown
    // 29/42 of a side-value type writes only the two side values; type 4
    // changes nothing.
    EXPECT_EQ(Send29(42, Payload(16, kMainId, 9, {0, 5, 0, 0, 0, 7, 9})), 0);
    EXPECT_EQ(m_pBattle->m_dwSideValue1, 7u);
    EXPECT_EQ(m_pBattle->m_dwSideValue2, 9u);
    EXPECT_EQ(m_pBattle->m_dwSideValueMax1, 255u);
    EXPECT_EQ(Send29(42, Payload(16, kMainId, 9, {0, 4, 0, 0, 0, 1, 1})), 0);
    EXPECT_EQ(m_pBattle->m_dwSideValue1, 7u);
}

// The team map sign (29/6) plays 32, the battle's count-down title (29/8
// result 46) 140 and closing the score window 55, each through the
// system-sound manager the game loads (no hook in between).
TEST_F(BattleGroundProtocolTest, SignTitleAndScoreCloseSoundsPlayThroughTheSoundManager) {
    std::vector<uint8_t> sign = Payload(16, kMainId);
    const float x = 120.0f, y = 340.0f;
    std::memcpy(&sign[8], &x, sizeof x);
    std::memcpy(&sign[12], &y, sizeof y);
    EXPECT_EQ(Send29(6, sign), 0);
    EXPECT_EQ(m_Sounds.Requests(), std::vector<std::string>{"SYSSOUND.S32"});
    m_Sounds.Clear();
    EXPECT_EQ(Send29(8, Payload(12, kMainId, 9, {46, 0, 0})), 0);
    EXPECT_EQ(m_Sounds.Requests(), std::vector<std::string>{"SYSSOUND.S140"});
    m_Sounds.Clear();
    auto* score = dynamic_cast<KOrvanBattleGroundScoreDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBattleGroundScoreDlg", 0, 0, 500, 400, 2, 0, 1));
    ASSERT_NE(score, nullptr);
    score->ShowWindow(eShow_Show, 0);
    score->OnCancel();
    EXPECT_TRUE(score->IsHidden());
    EXPECT_EQ(m_Sounds.Requests(), std::vector<std::string>{"SYSSOUND.S55"});
    // Shown, the window plays its own show sound.
    Singletons().Fresh<KOrvansWindowManager>();
    score->m_strShowSound = KBasicString(u"MSYS.SCORE");
    m_Sounds.Clear();
    score->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_Sounds.Requests(), std::vector<std::string>{"MSYS.SCORE"});
}

// 29/4: the line, colour and sound by kind and side; names lose their
// backslashes inside the name markup; unknown kinds are logged.
TEST_F(BattleGroundProtocolTest, GrabsShowTheirSidesLineAndSound) {
    struct Case {
        const char* name;
        uint8_t kind, side;
        const char* sound;
    } const cases[] = {
        {"captured, own side", 1, 0, "SYSSOUND.S127"}, {"captured, other side", 1, 1, "SYSSOUND.S130"},
        {"finished, own side", 0, 0, "SYSSOUND.S128"}, {"finished, other", 0, 1, "SYSSOUND.S131"},
        {"rescued, own", 3, 0, "SYSSOUND.S129"},       {"rescued, other", 3, 1, "SYSSOUND.S132"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Sounds.Clear();
        std::vector<uint8_t> p = Payload(32, kMainId, 9, {c.kind, 0, c.side});
        Put64(p, 24, kOtherId);
        EXPECT_EQ(Send29(4, p), 0);
        EXPECT_EQ(m_Sounds.Requests(), std::vector<std::string>{c.sound});
    }
    EXPECT_EQ(BattleNameMarkup(u"a\\Nb\\"), KBasicString(u"\\NaNb\\"));
    EXPECT_EQ(BattleNameMarkup(u""), KBasicString(u"\\N\\"));
    KLogCapture log;
    EXPECT_EQ(Send29(4, Payload(32, kMainId, 9, {4})), -1);
    EXPECT_EQ(Send29(4, Payload(32, kMainId, 9, {6})), -1);
    EXPECT_TRUE(log.Contains(u"byType = 4")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"byType = 6")) << log.Dump();
}

// The texts: 29/4 kind 1 on the own side shows 9000 in 0x2ef800ff (the
// other side 9001 in 0x2e1de8ff) with both names in their markup; a
// resource that is no crystal and no known NPC is named by 9200; 29/102
// names the joining player; 29/80 formats its table text with the number
// into a system chat line.
TEST_F(BattleGroundProtocolTest, GrabAndNoticeTexts) {
    const std::vector<std::pair<int, std::string>> rows = {
        {9000, "#9000 %s %s"}, {9001, "#9001 %s %s"}, {9055, "#9055 %s"}, {9067, "#9067"},
        {9200, "Crystal"},     {9300, "#9300 %d left"}, {9301, "#9301"},
    };
    std::string base, texts;
    for (const auto& [id, text] : rows) {
        // 9300's own entry is a centre text that stays: a notice with a
        // number is a system chat line all the same.
        base += std::to_string(id) + (id == 9300 ? "\tx\t2\t4\n" : "\tx\t0\t4\n");
        texts += std::to_string(id) + "\t" + text + "\n";
    }
    m_Tables.Set(GameTextTables::kBase, base);
    m_Tables.Set(GameTextTables::kHome, texts);
    m_Tables.Write(m_Tree);
    ASSERT_EQ(m_pStrings->Init(), 0);
    TakeLines();
    struct Case {
        uint8_t side;
        int32_t color;
        const char16_t* line;
    } const cases[] = {{0, int32_t(0x2ef800ffu), u"#9000 \\NCrystal\\ \\NRicho\\"},
                       {1, int32_t(0x2e1de8ffu), u"#9001 \\NCrystal\\ \\NRicho\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.side));
        std::vector<uint8_t> p = Payload(32, kMainId, 9, {1, 0, c.side, 0, 0x44, 0x33, 0x22, 0x11});
        Put64(p, 24, kOtherId);
        ASSERT_EQ(Send29(4, p), 0);
        ASSERT_FALSE(m_pWindow->Lines().empty());
        EXPECT_EQ(std::u16string(m_pWindow->Lines().back().m_strText.View()), c.line);
        EXPECT_EQ(m_pWindow->Lines().back().m_nColor, c.color);
        TakeLines();
    }
    std::vector<uint8_t> joined(60, 0);
    const std::u16string name = u"Ay\\la";
    for (size_t i = 0; i < name.size(); ++i) joined[24 + 2 * i] = uint8_t(name[i]);
    EXPECT_EQ(Send29(102, joined), 0);
    EXPECT_EQ(Send29(80, Payload(16, kMainId, 10, {3, 0, 0x54, 0x24, 0, 0})), 0);
    EXPECT_EQ(Send29(80, Payload(16, kMainId, 10, {0, 0, 0x55, 0x24, 0, 0})), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#9055 \\NAyla\\", u"#9300 3 left", u"#9301"}));
}

// 29/4 kind 5: a nonzero side hides the key count; otherwise the count is
// shown (no track effect installed: at once) and becomes the target.
TEST_F(BattleGroundProtocolTest, KeysShowTheirCount) {
    EXPECT_EQ(Send29(4, Payload(32, kMainId, 9, {5, 0, 0, 6})), 0);
    EXPECT_EQ(m_Player.PawnState().m_nKeyTarget, 6);
    EXPECT_EQ(m_Player.PawnState().m_nShownKeyNum, 6);
    m_Player.PawnState().m_nKeyTarget = 8;
    m_Player.ToAddKeyNum(5);  // 11, shown capped at the target
    EXPECT_EQ(m_Player.PawnState().m_nShownKeyNum, 11);
    KPlayerBase::FeedbackAddKeyNum(nullptr, 1);  // no player: nothing
}

// 29/5 opens one box at a time; Yes sends 29/5 with the value (12 bytes).
TEST_F(BattleGroundProtocolTest, TheBossBombAsksAndSends) {
    EXPECT_EQ(Send29(5, Payload(16, kMainId, 12, {0x78, 0x56, 0x34, 0x12})), 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    const uint8_t data[8] = {0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 40, const_cast<uint8_t*>(data), 8);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 29, 5, {0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}}}));
    // No: nothing sent. The exit box's Yes sends 29/51.
    KPlayerBase::MessageDlgCallBack(&m_Player, 4, 40, const_cast<uint8_t*>(data), 8);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 1, nullptr, 0);
    EXPECT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[1], (SSentGameMessage{3, 29, 51, {0, 0, 0, 0}}));
    // A second offer while a box is open is dropped.
    m_Player.m_bConfirmBoxOpen = 1;
    EXPECT_EQ(Send29(5, Payload(16, kMainId)), 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
}

// The grab request carries the crystal's id at message offset 8.
TEST_F(BattleGroundProtocolTest, TheGrabRequestNamesTheCrystal) {
    Sent().Clear();
    m_Player.C2SGrabResourceReq(0x0102030405060708ull);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 29, 4, {0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}}}));
}

// The order of a score answer's entries, and the closing title and music.
TEST_F(BattleGroundProtocolTest, ScoreOrderAndClosingTitle) {
    auto entry = [](uint8_t side, uint16_t place) {
        SBattleScoreEntry e;
        e.bySide = side;
        e.wPlace = place;
        return e;
    };
    struct Case {
        const char* name;
        uint8_t mode;
        std::vector<SBattleScoreEntry> entries;
        std::vector<uint32_t> order;
    } const cases[] = {
        {"ties keep the message order", 0, {entry(0, 2), entry(1, 1), entry(0, 2), entry(1, 1)}, {1, 3, 0, 2}},
        {"mode 1 sorts too", 1, {entry(0, 3), entry(0, 1)}, {1, 0}},
        {"a mode above 2 sorts as mode 0", 7, {entry(1, 5), entry(0, 4)}, {1, 0}},
        {"no place: own side first", 0, {entry(1, 0), entry(0, 0), entry(1, 0), entry(0, 0)}, {1, 3, 0, 2}},
        {"mode 2 by side despite places", 2, {entry(1, 1), entry(0, 9)}, {1, 0}},
        {"places past 255 order by both bytes, ties kept",
         0,
         {entry(0, 0x0102), entry(0, 0x0201), entry(1, 0x0102), entry(0, 3), entry(1, 0x0201), entry(0, 0x0103)},
         {3, 0, 2, 5, 1, 4}},
        {"high places in a narrow span, ties kept",
         0,
         {entry(0, 0x0105), entry(1, 0x0100), entry(0, 0x01FF), entry(1, 0x0100)},
         {1, 3, 0, 2}},
        {"a span of 257 places, ties kept", 0, {entry(0, 300), entry(0, 44), entry(1, 300), entry(0, 44)}, {1, 3, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BattleScoreOrder(c.entries, c.mode, 0), c.order);
    }
    // More entries than a byte counts, over a span of either size: the
    // order of a stable sort by place.
    for (const uint32_t spread : {200u, 5000u}) {
        SCOPED_TRACE(spread);
        std::vector<SBattleScoreEntry> many;
        for (uint32_t i = 0; i < 300; ++i) many.push_back(entry(uint8_t(i % 2), uint16_t(1 + (i * 7919u) % spread)));
        std::vector<uint32_t> expected(many.size());
        for (uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](uint32_t a, uint32_t b) { return many[a].wPlace < many[b].wPlace; });
        EXPECT_EQ(BattleScoreOrder(many, 0, 0), expected);
    }
    struct Title {
        uint8_t outcome;
        int32_t region;
        const char16_t* picture;
    } const titles[] = {{1, 6, u"TITLE.BTLST04TK"}, {1, 4, u"TITLE.BTLST04CN"}, {1, 0, u"TITLE.BTLST04"},
                        {1, 2, u"TITLE.BTLST04"},   {0, 6, u"TITLE.BTLST05TK"}, {0, 4, u"TITLE.BTLST05CN"},
                        {0, 1, u"TITLE.BTLST05"}};
    for (const Title& t : titles) EXPECT_EQ(std::u16string(BattleTitlePicture(t.outcome, t.region)), t.picture);
    EXPECT_EQ(std::u16string(KPlayerBase::BattleTitleMusic(1)), u"S011");
    EXPECT_EQ(std::u16string(KPlayerBase::BattleTitleMusic(0)), u"S012");

    // Mode 1 through the handler: rows by place, finished, the title.
    auto* score = dynamic_cast<KOrvanBattleGroundScoreDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBattleGroundScoreDlg", 0, 0, 500, 400, 2, 0, 1));
    ASSERT_NE(score, nullptr);
    Region().Set(6);
    SBattleScoreAnswer answer;
    answer.qwObjectID = kMainId;
    answer.byOutcome = 1;
    answer.byMode = 1;
    answer.vecEntry = {entry(0, 2), entry(1, 1)};
    answer.vecEntry[0].strName = u"b";
    answer.vecEntry[1].strName = u"a";
    answer.byCount = 2;
    CMessageWriter w;
    answer.Write(w);
    EXPECT_EQ(Dispatch(29, 7, w), 0);
    ASSERT_EQ(score->m_vecScore.size(), 2u);
    EXPECT_EQ(score->m_vecScore[0].strName, KBasicString(u"a"));
    EXPECT_EQ(score->m_bFinished, 1);
    EXPECT_FALSE(score->IsHidden());
    EXPECT_EQ(m_Player.PawnState().m_strLastBattleTitle, KBasicString(u"TITLE.BTLST04TK"));
}

// 29/23: the clock's total at payload 12, passed at 10.
TEST_F(BattleGroundProtocolTest, TheClockTakesTotalAndPassed) {
    g_pBar = MakeDialog(514);
    static uint32_t s_total = 0, s_passed = 0;
    ValueScope<void (*)(KDialogBase*, uint32_t, uint32_t)> time(
        SFunctionBarHooks::s_pfnSetBattleTime, [](KDialogBase*, uint32_t total, uint32_t passed) {
            s_total = total;
            s_passed = passed;
        });
    EXPECT_EQ(Send29(23, Payload(14, kMainId, 10, {30, 0, 0x58, 0x02})), 0);
    EXPECT_EQ(s_total, 600u);
    EXPECT_EQ(s_passed, 30u);
}

// 29/52: the score words S0-S10 from their bytes into the battleground
// manager; a hidden status window is shown, and with it the raid map
// (1795) with key focus; a shown one is left as it is.
TEST_F(BattleGroundProtocolTest, TheBattleScoreFillsTheScoresAndShowsTheStatusWithTheRaidMap) {
    g_pBar = MakeDialog(514);
    auto* raid = dynamic_cast<KOrvanRaidMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRaidMapDlg", 0, 0, 200, 200, 2, 0, 1));
    ASSERT_NE(raid, nullptr);
    ASSERT_EQ(raid->GetDialogKind(), 1795);
    raid->ShowWindow(1, 0);
    // Bytes 10-23: S0, S1, S4, S5 (u8), S6, S2, S3 (u16), S7-S10 (u8).
    std::vector<uint8_t> p = Payload(24, kMainId, 10,
                                     {11, 22, 33, 44, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 71, 72, 73, 74});
    EXPECT_EQ(Send29(52, p), 0);
    const struct {
        int32_t word;
        uint32_t value;
    } scores[] = {{0, 11},      {1, 22},      {2, 0x5678}, {3, 0x9ABC}, {4, 33}, {5, 44},
                  {6, 0x1234}, {7, 71},      {8, 72},     {9, 73},     {10, 74}};
    for (const auto& c : scores) EXPECT_EQ(m_pBattle->ScoreValue(c.word), c.value) << "S" << c.word;
    EXPECT_EQ(g_StatusShown, std::vector<int32_t>{1});
    EXPECT_FALSE(raid->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), raid);
    // Shown already: the status and the raid map stay as they are.
    raid->ShowWindow(1, 0);
    EXPECT_EQ(Send29(52, p), 0);
    EXPECT_EQ(g_StatusShown, std::vector<int32_t>{1});
    EXPECT_TRUE(raid->IsHidden());
}

// The war, domestic-affairs, foothold and sign-in handlers: their
// operation (or its seam), the debug line only in debug mode, unknown subs a log
// line and -1; the little games by sub command whatever their main type.
TEST_F(BattleGroundProtocolTest, WarSignAndLittleGameBodies) {
    struct Case {
        uint8_t main, sub;
        int result;
        const char16_t* log;
    } const cases[] = {
        {76, 0, -1, nullptr},  // a result takes 8 bytes: 4 are dropped (CountryWarMessagesTest has it)
        {76, 1, 0, nullptr},
        {76, 10, -1, u"ProcessCountryWarCommand() byCmdType (=10) OUT OF RANGE"},
        {77, 15, 0, nullptr},
        {77, 9, -1, u"ProcessDomesticAffairsCommand() byCmdType (=9) OUT OF RANGE"},
        {78, 1, 0, nullptr},  // no foothold manager here: nothing to keep (FootholdWarTest has it)
        {78, 2, -1, u"ProcessFootholdWarCommand() byCmdType (=2) OUT OF RANGE"},
        {79, 4, 0, nullptr},
        {79, 5, -1, u"ProcessSignCommand() byCmdType (=5) OUT OF RANGE"},
        // After the ERROR line, each handler's report of the sub command.
        {76, 10, -1, u"ProcessCountryWarCommand() byCmdType OUT OF RANGE byCmdType=10"},
        {77, 9, -1, u"ProcessDomesticAffairsCommand() byCmdType OUT OF RANGE byCmdType=9"},
        {78, 2, -1, u"ProcessFootholdWarCommand() byCmdType OUT OF RANGE byCmdType=2"},
        {79, 5, -1, u"ProcessSignCommand() byCmdType OUT OF RANGE byCmdType=5"},
        {92, 14, -1, u"byCmdType=14 payload of 4 bytes, 480 needed, message dropped"},  // a rank list is 480 bytes
        {90, 14, -1, u"byCmdType=14 payload of 4 bytes, 480 needed, message dropped"},
        {96, 5, -1, nullptr},
    };
    for (int32_t gate : {FO_ENABLECOUNTRYWAR, FO_ENABLEDOMESTICAFFAIRS, FO_ENABLEFOOTHOLDWAR, FO_ENABLESIGN})
        Switches().Set(gate, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.main) + "/" + std::to_string(c.sub));
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(c.main, c.sub, {1, 2, 3, 4}), c.result);
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
    TakeLines();
    DebugLevel().Show(false);
    DispatchBytes(76, 1, {});
    EXPECT_TRUE(TakeLines().empty());
    DebugLevel().Show(true);
    DispatchBytes(76, 1, {});
    DispatchBytes(94, 30, {});
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{
                               u"Debug: eCountryWar_Command_JoinAtkDefSide",
                               u"Debug：GameClientBridge::ProcessActivityLittleGameCommand() ERROR byCmdType=30"}));
}

}  // namespace
