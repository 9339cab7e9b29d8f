// The little-game protocol over recording game windows: every sender's
// bytes; the start and end answers with their texts and window calls; the
// item outcomes; rank lists only for a shown window; short payloads,
// unterminated names, unknown subs and game types dropped with a line.
// Then the quick question window on an injected clock (the frame times
// given to TickWindow): the count-down, right answers scored by the seconds
// left, four misses ending the game with the final report 3 s later, the
// periodic report only after a change, the rank-mode cool-down, the score's
// bounds and the quit box's answers.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "LittleGameGLSupport.h"
#include "RecordingSoundInterface.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "../chat/ChatTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/JewelKingManager.h"
#include "minigames/JewelRoundManager.h"
#include "minigames/KOrvanJewelRoundDlg.h"
#include "minigames/KOrvanQuickQADlg.h"
#include "minigames/LittleGameTables.h"
#include "minigames/QuickQAManager.h"
#include "minigames/LittleGameWindow.h"
#include "minigames/MinigameMessages.h"
#include "minigames/PlayerMiniGameState.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvansWindowManager.h"

// A game window of any kind that records the calls the protocol makes.
class KRecordingLittleGameDlg : public KDialogBase, public ILittleGameWindow {
    // The runtime class entry lets the window manager build this dialog from its name, so it is
    // created through the same CreateKDialog path as the real game windows.
    DECLARE_KRUNTIME_CLASS(KRecordingLittleGameDlg)
public:
    // CreateKDialog builds by class name and passes no kind, so the kind for the next instance
    // waits here and the constructor copies it. Game() sets it just before a creation and puts
    // 0xFF00 back after it.
    static uint16_t s_wNextKind;
    KRecordingLittleGameDlg() : m_wKind(s_wNextKind) {}
    void class_PropertiesSetup() override {}
    // The kind belongs to the instance, not to the class: one recording class can stand for 2070,
    // 2071, 2081, 2082 and 2083 in the same test, and the protocol finds the one it wants by this
    // number.
    uint16_t GetDialogKind() override { return m_wKind; }

    // Records the call and resets nothing. The numbers a test put into the fields below stay as
    // they are after the protocol has asked for a reset.
    void SetDefaultProp() override { Call("SetDefaultProp"); }
    void QuitGame() override { Call("QuitGame"); }
    void EndGame() override { Call("EndGame"); }
    void EndStage() override { Call("EndStage"); }
    // The list is copied before the call is recorded, so a test can compare the decoded entries
    // after the message that carried them is gone.
    void UpdateRank(const SLittleGameRankList& list) override {
        m_Rank = list;
        Call("UpdateRank");
    }
    // The getters hand out the plain fields and leave no entry in the call list. A handler may
    // read them as often as it likes without changing what the tests compare.
    int32_t IsQuitSent() const override { return m_bQuitSent; }
    int32_t GetScore() const override { return m_nScore; }
    void AddScore(int32_t d) override { Call("AddScore " + std::to_string(d)); }
    int32_t GetLevel() const override { return m_nLevel; }
    double GetTimeLeft() const override { return m_dTimeLeft; }
    void InitialGame(uint8_t columns) override { Call("InitialGame " + std::to_string(columns)); }
    void SetPlayLocked(int32_t on) override { Call("SetPlayLocked " + std::to_string(on)); }
    void StartCountDown(uint8_t seconds) override { Call("StartCountDown " + std::to_string(seconds)); }
    void SetLeftChanceNum(int32_t n) override { Call("SetLeftChanceNum " + std::to_string(n)); }
    void SetLeftDestinyNum(int32_t n) override { Call("SetLeftDestinyNum " + std::to_string(n)); }
    void AddLeftDestinyNum(int32_t n) override { Call("AddLeftDestinyNum " + std::to_string(n)); }
    void CalcAfterClearLev() override { Call("CalcAfterClearLev"); }
    void DirectClearLev() override { Call("DirectClearLev"); }
    void SetFreezeTime(int32_t s) override { Call("SetFreezeTime " + std::to_string(s)); }
    void AddLeftTime(int32_t s) override { Call("AddLeftTime " + std::to_string(s)); }
    void UpdateInfo() override { Call("UpdateInfo"); }
    void FallTopJewel(int32_t n) override { Call("FallTopJewel " + std::to_string(n)); }
    void StartSwapMode(int32_t n) override { Call("StartSwapMode " + std::to_string(n)); }
    void StartColorBomb() override { Call("StartColorBomb"); }
    void PlayClearLevEffect() override { Call("PlayClearLevEffect"); }
    void SetUnEffectable(int32_t n) override { Call("SetUnEffectable " + std::to_string(n)); }
    void Random5BallToStone() override { Call("Random5BallToStone"); }
    void SetItemKind(int32_t k) override { Call("SetItemKind " + std::to_string(k)); }
    int32_t GetChanceEffectKind() const override { return m_nChanceEffect; }
    int32_t GetDestinyEffectKind() const override { return m_nDestinyEffect; }
    // The second argument is left out of the recorded text here and in SetDestinyEffect, so the
    // tests pin the effect's kind but not the number passed with it.
    void SetChanceEffect(int32_t k, double) override { Call("SetChanceEffect " + std::to_string(k)); }
    void SetDestinyEffect(int32_t k, double) override { Call("SetDestinyEffect " + std::to_string(k)); }

    void Call(const std::string& what) { m_vecCalls.push_back(what); }
    // Hands over the calls and leaves the list empty, so a check covers just what happened since
    // the previous TakeCalls. A forgotten call to it makes the next comparison fail with older
    // entries in front.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        out.swap(m_vecCalls);
        return out;
    }

    uint16_t m_wKind;
    std::vector<std::string> m_vecCalls;
    // Level 1 and score 0 lie below the limits at which an end answer prints 18328. Tests that
    // want that line raise the level to 61 or the score to 1000000 themselves.
    int32_t m_bQuitSent = 0, m_nScore = 0, m_nLevel = 1;
    double m_dTimeLeft = 10.0;
    int32_t m_nChanceEffect = 105, m_nDestinyEffect = 105;
    SLittleGameRankList m_Rank;
};
// The name given here must match the one in DECLARE_KRUNTIME_CLASS and the string Game() passes to
// CreateKDialog, or no dialog is made.
IMPLEMENT_KRUNTIME_CLASS(KRecordingLittleGameDlg, KDialogBase, 0)
uint16_t KRecordingLittleGameDlg::s_wNextKind = 0xFF00;

namespace {

using Calls = std::vector<std::string>;
using Lines = std::vector<std::u16string>;

// Shared world of the tests below: text and quiz tables written to a scratch tree, fresh managers
// that load them, a chat window that collects the printed lines, and a player with a known id. A
// test sends bytes in with Send or Dispatch and then looks at three places: the recorded window
// calls, the chat lines and the messages sent out.
class LittleGameProtocolTest : public ChatWorldFixture {
protected:
    LittleGameProtocolTest()
        : m_Tree("littlegames"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        std::string base, texts;
        // The text of an id is "#" and the id, so an expected line shows how it was put together.
        // "#18309#18318,#1831230#18321" is the texts 18309 and 18318, a comma, text 18312, the
        // number 30 and text 18321.
        for (int id = 18300; id <= 18373; ++id) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t#" + std::to_string(id) + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Set(GameTextTables::kBRX, "1\t18300\tnote\n");
        // The quiz tables have to join the others before Write puts them on disk. The quiz manager
        // is not loaded here: tests that need questions call its Init themselves.
        AddQuizTables();
        // The files must exist before the managers' Init calls that follow, since these read their
        // tables from the scratch tree.
        m_Tables.Write(m_Tree);
        {
            // The capture lives for this one Init, so that a failure prints the loader's own log
            // lines and not just a non-zero result.
            KLogCapture log;
            EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        }
        EXPECT_EQ(Singletons().Fresh<CJewelRoundManager>()->Init(), 0);
        EXPECT_EQ(Singletons().Fresh<CJewelKingManager>()->Init(), 0);
        m_pGames = Singletons().Fresh<CActivityLittleGameManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // A real channel window takes the printed lines, and TakeLines reads them back from it.
        // The static pointer set after this is how the game code finds the window, so without it
        // the expected lines would be missing.
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        // This id is what the end request carries: its eight bytes appear in the tests as 0x91, 0,
        // 0, 0, 3, 0, 0, 0.
        m_Player.m_nObjectID = int64_t(kMainId);
        // The quiz opens on a start answer while this switch is on, so it is on for all tests and
        // the start test turns it off for a moment.
        Switches().Set(FO_ENABLELGQUESTION, 1);
        DebugLevel().Show(true);
    }

    // Five questions with answers "right", "w0", "w1", "w2"; ten seconds a
    // question; k seconds left score 10 k.
    void AddQuizTables() {
        // Twelve score rows: the first is the ten seconds of a question, the other eleven are the
        // points for 0 to 10 whole seconds left. An answer with 7.4 s left takes the row of 7 and
        // scores 70.
        std::string score, texts, questions;
        for (int v : {10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) {
            // The nine columns of a row hold the same value, so the score does not depend on which
            // column the game picks.
            for (int r = 0; r < 9; ++r) score += (r ? "\t" : "") + std::to_string(v);
            score += "\n";
        }
        // Question q owns the text ids from 10 q + 1 to 10 q + 5. For question 3 these are 31 for
        // the question, 32 for "right" and 33 to 35 for "w0" to "w2".
        for (int q = 1; q <= 5; ++q) {
            texts += std::to_string(q * 10 + 1) + "\tQuestion " + std::to_string(q) + "\n";
            texts += std::to_string(q * 10 + 2) + "\tright\n";
            for (int w = 0; w < 3; ++w) texts += std::to_string(q * 10 + 3 + w) + "\tw" + std::to_string(w) + "\n";
            // Apart from their number the five rows are equal, so whichever question is drawn next
            // has no effect on a test's outcome.
            questions += std::to_string(q) + "\t0";
            for (int c = 0; c < 27; ++c) questions += "\t1";
            questions += "\t-\n";
        }
        m_Tables.m_Files["RiriData/Common1/LittleGame/QuickQA_Score.KDat"] = score;
        m_Tables.m_Files["RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/QuickQA_Trans_R0.KDat"] = texts;
        m_Tables.m_Files["RiriData/ClientSide1/LittleGame/QuickQA_Question.KDat"] = questions;
    }

    // Makes a recording window of the given kind: 2070 is the jewel round, 2071 the jewel king,
    // 2081 find the difference, 2082 the sniper and 2083 the quiz. The kind has to be set before
    // the creation because the constructor reads it.
    KRecordingLittleGameDlg* Game(uint16_t kind, bool shown) {
        KRecordingLittleGameDlg::s_wNextKind = kind;
        auto* dialog = static_cast<KRecordingLittleGameDlg*>(
            UI().Manager()->CreateKDialog(u"KRecordingLittleGameDlg", 0, 0, 800, 600, 2, shown ? 0 : 1, 1));
        // Back to the neutral kind, so a later window made without Game() does not pose as one of
        // the games.
        KRecordingLittleGameDlg::s_wNextKind = 0xFF00;
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Copies the chat lines as plain strings and clears the window, so the next call returns just
    // the newer ones. Tests also call it for the clearing alone, to drop lines they don't check.
    Lines TakeLines() {
        Lines out;
        for (const auto& line : m_pChat->Lines()) out.emplace_back(line.m_strText.View());
        m_pChat->ClearHoverBoardMessage();
        return out;
    }
    // Sends raw bytes instead of a message struct, which lets a test build payloads no struct
    // would write: one byte short, or a name without its terminator. The result is the handler's,
    // 0 when taken and -1 when dropped.
    int Send(uint8_t main, uint8_t sub, const std::vector<uint8_t>& bytes) {
        CMessageWriter w;
        for (uint8_t b : bytes) w.WriteU8(b);
        return Dispatch(main, sub, w);
    }
    // Lays out an item outcome: a zero-filled name field of 16-bit units, then item, index, result
    // and target. With 17 units that is 34 + 4 = 38 bytes; the sniper's field has 16 units, so its
    // message is 36 bytes.
    static std::vector<uint8_t> ItemBytes(uint8_t item, uint8_t index, uint8_t result, uint8_t target,
                                          const std::u16string& name = u"Rival", size_t nameUnits = 17) {
        std::vector<uint8_t> bytes(nameUnits * 2, 0);
        // Units go low byte first. A name as long as the field or longer fills it to the last unit
        // and leaves no terminator, which the test of unterminated names relies on.
        for (size_t i = 0; i < name.size() && i < nameUnits; ++i) bytes[2 * i] = uint8_t(name[i]), bytes[2 * i + 1] = uint8_t(name[i] >> 8);
        bytes.insert(bytes.end(), {item, index, result, target});
        return bytes;
    }

    // Both 32-bit halves are non-zero, so a sender that wrote half of the id, or wrote the halves
    // in the wrong order, would show in the expected bytes.
    static constexpr uint64_t kMainId = 0x0000000300000091ull;
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    CActivityLittleGameManager* m_pGames = nullptr;
};

// Sends each struct through its sender and compares the one recorded message whole: route, main
// type, sub command and payload. The payloads are spelled out byte by byte, so a changed field
// order or width in a struct breaks its row.
TEST_F(LittleGameProtocolTest, EverySenderWritesItsRouteMainTypeAndBytes) {
    // Eight different bytes in the id show its order on the wire: it must come out as 8, 7, 6 down
    // to 1, followed by the request and the game type.
    SLittleGameRequest request{0x0102030405060708ull, 1, 0};
    SLittleGameUseItem item{2, 7, 0};
    SLittleGameUseItem sniperItem{1, 0, 101};
    // 1234 is 0x04D2 and 2.5 is the double 0x4004000000000000. The double follows the score at
    // offset 4 with no gap, which puts the last field, the update reason 2, at byte 16. Other
    // tests read the reason from there.
    SJewelRoundPlayerData round{1234, 2.5, 3, 2, 9, 1, 2};
    // A negative score checks the sign: -5 is sent as FB FF FF FF.
    SJewelKingPlayerData king{-5, 1, 2, 3, 1, 3};
    SFindDifferentPlayerData find;
    find.nScore = 700, find.nMisses = 2, find.byHints = 3, find.byStage = 4, find.byCount = 1, find.byLives = 5;
    find.fElapsed = 1.5f, find.aSpot[0] = {105, 12, -3, 5}, find.byUpdateReason = 1;
    SJewelSniperPlayerData sniper{999, 1};
    // The fields are 4, 2 and 1 bytes wide, so the update reason lands at byte 6. The quiz tests
    // read payload[6] for it.
    SQuickQAPlayerData quiz{0x01020304, 0x0506, 1};
    SLittleGameRankMode mode{2};
    // The senders take different struct types, so a row keeps its call in a std::function and the
    // loop below can treat them alike.
    struct Case {
        const char* what;
        std::function<int()> send;
        uint8_t route, main, sub;
        std::vector<uint8_t> bytes;
    };
    auto m = m_pGames;
    const std::vector<uint8_t> roundBytes = {0xD2, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40, 3, 2, 9, 1, 2, 0, 0, 0};
    std::vector<uint8_t> findBytes(100, 0);
    // Just the bytes that are not zero, as offset and value. 700 is 0x02BC at 0, 1.5f is
    // 0x3FC00000 with its high bytes at 14 and 15, and the first spot takes eight bytes from 16,
    // where -3 is FD FF at 20. Spots of that size leave room for ten before the update reason at
    // 96.
    for (auto [at, v] : std::vector<std::pair<int, uint8_t>>{{0, 0xBC}, {1, 0x02}, {4, 2}, {8, 3}, {9, 4}, {10, 1}, {11, 5},
                                                             {14, 0xC0}, {15, 0x3F}, {16, 105}, {18, 12}, {20, 0xFD},
                                                             {21, 0xFF}, {22, 5}, {96, 1}})
        findBytes[size_t(at)] = v;
    // The expected payloads are filled with zeros to a multiple of four bytes. The item rows start
    // with eight zero bytes before the item, and the sniper's kind 101 goes into the third byte
    // after them. The question columns row shows 300 as 0x2C, 1 and then its other two fields.
    const std::vector<Case> cases = {
        {"end request", [&] { return m->C2SLittleGameRequest(&request); }, 2, 90, 0, {8, 7, 6, 5, 4, 3, 2, 1, 1, 0, 0, 0}},
        {"count-down", [&] { SLittleGameCountDown r; return m->C2SLittleGameCountDownRequest(&r); }, 3, 90, 1, {1, 0, 0, 0}},
        {"question columns", [&] { SJewelRoundQuestionColNum r{300, 1, 12}; return m->C2SJewelRoundQuestionColNum(&r); }, 3, 90, 2, {0x2C, 1, 0, 0, 1, 12, 0, 0}},
        {"level cleared", [&] { SJewelRoundClearLevel r; return m->C2SJewelRoundClearLevel(&r); }, 3, 90, 3, {1, 0, 0, 0}},
        {"jewel round item", [&] { return m->C2SJewelRoundUseItem(&item); }, 3, 90, 4, {0, 0, 0, 0, 0, 0, 0, 0, 2, 7, 0, 0}},
        {"jewel round data", [&] { return m->C2SJewelRoundUpdatePlayerData(&round); }, 2, 90, 7, roundBytes},
        {"jewel round mode", [&] { return m->C2CSJewelRoundSetRankMode(&mode); }, 2, 90, 8, {2, 0, 0, 0}},
        {"jewel king item", [&] { return m->C2CSJewelKingUseItem(&item); }, 2, 92, 9, {0, 0, 0, 0, 0, 0, 0, 0, 2, 7, 0, 0}},
        {"jewel king data", [&] { return m->C2CSJewelKingUpdatePlayerData(&king); }, 2, 92, 11, {0xFB, 0xFF, 0xFF, 0xFF, 1, 2, 3, 1, 3, 0, 0, 0}},
        {"jewel king mode", [&] { return m->C2CSJewelKingSetRankMode(&mode); }, 2, 92, 12, {2, 0, 0, 0}},
        {"differences data", [&] { return m->C2CSFindDifferentUpdatePlayerData(&find); }, 2, 94, 13, findBytes},
        {"differences mode", [&] { return m->C2CSFindDifferentSetRankMode(&mode); }, 2, 94, 15, {2, 0, 0, 0}},
        {"sniper item", [&] { return m->C2CSJewelSniperUseItem(&sniperItem); }, 2, 95, 16, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 101, 0}},
        {"sniper data", [&] { return m->C2CSJewelSniperUpdatePlayerData(&sniper); }, 2, 95, 18, {0xE7, 0x03, 0, 0, 1, 0, 0, 0}},
        {"quiz data", [&] { return m->C2CSQuickQAUpdatePlayerData(&quiz); }, 2, 96, 20, {4, 3, 2, 1, 6, 5, 1, 0}},
        {"quiz mode", [&] { return m->C2CSQuickQASetRankMode(&mode); }, 2, 96, 22, {2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Clearing first makes the size check below mean that this one sender sent exactly one
        // message.
        Sent().Clear();
        EXPECT_EQ(c.send(), 0) << c.what;
        // An ASSERT and not an EXPECT, because the next line reads element 0 and must not run on
        // an empty list.
        ASSERT_EQ(Sent().Sent().size(), 1u) << c.what;
        EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{c.route, c.main, c.sub, c.bytes})) << c.what;
    }
    // The end request's main type follows the game type; 2 and 4 send nothing.
    struct TypeCase {
        uint8_t type;
        int result;
        uint8_t main;
    } const types[] = {{0, 0, 90}, {1, 0, 92}, {3, 0, 95}, {2, -1, 0}, {4, -1, 0}, {9, -1, 0}};
    for (const TypeCase& t : types) {
        Sent().Clear();
        // The same request is sent again with another game type, so a different main type can come
        // from nothing else.
        request.byLittleGameType = t.type;
        EXPECT_EQ(m->C2SLittleGameRequest(&request), t.result) << int(t.type);
        EXPECT_EQ(Sent().Sent().size(), t.result == 0 ? 1u : 0u);
        if (t.result == 0) EXPECT_EQ(Sent().Sent()[0].mainType, t.main);
    }
    // A null struct is refused with -1 like an unknown game type.
    EXPECT_EQ(m->C2CSQuickQAUpdatePlayerData(nullptr), -1);
}

// An end answer is three bytes: result, request (1 ends, 0 starts) and game type. The result
// selects the line, but the window is told to quit and the player's busy mark is cleared whatever
// the result, even when no line is printed.
TEST_F(LittleGameProtocolTest, EndAnswersShowTheirTextsAndQuitTheGame) {
    KRecordingLittleGameDlg* round = Game(2070, true);
    // Level and time matter for result 1 alone. Level 61 with time left prints 18328, level 61
    // with none left prints 18311, and level 60 prints nothing. Result 2 at level 61 prints
    // nothing either.
    struct Case {
        uint8_t result;
        int32_t level;
        double timeLeft;
        Lines lines;
    } const cases[] = {
        {4, 5, 1.0, {u"#18324"}}, {5, 5, 1.0, {u"#18325"}}, {6, 5, 1.0, {u"#18326"}}, {7, 5, 1.0, {u"#18329"}},
        {8, 5, 1.0, {u"#18330"}}, {1, 61, 1.0, {u"#18328"}}, {1, 61, 0.0, {u"#18311"}}, {1, 60, 1.0, {}},
        {2, 61, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        round->m_nLevel = c.level, round->m_dTimeLeft = c.timeLeft;
        // Set again before every answer, so that the 0 checked below was written by the handler
        // and is not left from the previous row.
        m_Player.MiniGameState().m_bLittleGameBusy = 1;
        EXPECT_EQ(Send(90, 0, {c.result, 1, 0}), 0);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(round->TakeCalls(), Calls{"QuitGame"});
        EXPECT_EQ(m_Player.MiniGameState().m_bLittleGameBusy, 0);
    }
    // The start answer asks for the first board's columns with the level.
    round->m_nLevel = 7;
    Sent().Clear();
    EXPECT_EQ(Send(90, 0, {1, 0, 0}), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    // The start answer shows no board yet. It asks for the special columns with the score (four
    // zero bytes), a 1 and the level 7, and the board follows with the answer to that.
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 90, 2, {0, 0, 0, 0, 1, 7, 0, 0}}));
    // Unknown request codes and game types: a line, -1.
    KLogCapture log;
    // Request 2 is neither start nor end, and game type 9 in the next line has no game. Both are
    // dropped, with a log line that names the value at fault.
    EXPECT_EQ(Send(90, 0, {1, 2, 0}), -1);
    EXPECT_EQ(Send(92, 0, {1, 3, 9}), -1);
    EXPECT_TRUE(log.Contains(u"byLittleGameType is JewelRound, byRequest = 2")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"byLittleGameType is unknown")) << log.Dump();

    // The jewel king's end: 18328 above level 60; the sniper's above 999999 points.
    KRecordingLittleGameDlg* king = Game(2071, true);
    king->m_nLevel = 61;
    EXPECT_EQ(Send(92, 0, {1, 1, 1}), 0);
    EXPECT_EQ(TakeLines(), Lines{u"#18328"});
    EXPECT_EQ(king->TakeCalls(), Calls{"QuitGame"});
    KRecordingLittleGameDlg* sniper = Game(2082, true);
    // One point above the score's limit of 999999. The sniper is judged by its score where the
    // jewel round and the jewel king are judged by their level.
    sniper->m_nScore = 1000000;
    EXPECT_EQ(Send(95, 0, {1, 1, 3}), 0);
    EXPECT_EQ(Send(95, 0, {5, 1, 3}), 0);  // result 5 names nothing for the sniper
    EXPECT_EQ(TakeLines(), Lines{u"#18328"});
    // Two quits for two answers: result 5 prints nothing for the sniper but still ends its game.
    EXPECT_EQ(sniper->TakeCalls(), (Calls{"QuitGame", "QuitGame"}));
}

// A start answer shows the hidden window of its game and marks the player busy. The recorded calls
// tell the games apart: the jewel king is reset here because its last game was quit, the sniper
// without that condition, and find the difference and the quiz get no reset call.
TEST_F(LittleGameProtocolTest, StartAnswersShowTheWindowsInTheirMode) {
    KRecordingLittleGameDlg* king = Game(2071, false);
    KRecordingLittleGameDlg* sniper = Game(2082, false);
    KRecordingLittleGameDlg* quiz = Game(2083, false);
    KRecordingLittleGameDlg* find = Game(2081, false);
    // The mark of an earlier game that was quit. It is what makes the start reset this window
    // before showing it.
    king->m_bQuitSent = 1;
    EXPECT_EQ(Send(92, 0, {1, 0, 1}), 0);
    EXPECT_TRUE(king->IsVisible());
    EXPECT_EQ(king->TakeCalls(), Calls{"SetDefaultProp"});
    EXPECT_EQ(m_Player.MiniGameState().m_bLittleGameBusy, 1);
    // Cleared between the two starts, so the sniper's answer has to set it by itself for the check
    // below to pass.
    m_Player.MiniGameState().m_bLittleGameBusy = 0;
    EXPECT_EQ(Send(95, 0, {1, 0, 3}), 0);  // the sniper always resets
    EXPECT_TRUE(sniper->IsVisible());
    EXPECT_EQ(sniper->TakeCalls(), Calls{"SetDefaultProp"});
    EXPECT_EQ(m_Player.MiniGameState().m_bLittleGameBusy, 1);
    EXPECT_EQ(Send(94, 0, {1, 0, 2}), 0);
    EXPECT_TRUE(find->IsVisible());
    EXPECT_TRUE(find->TakeCalls().empty());
    // The quiz opens only while its switch is on; a refused start opens nothing.
    Switches().Set(FO_ENABLELGQUESTION, 0);
    EXPECT_EQ(Send(96, 0, {1, 0, 4}), 0);
    EXPECT_FALSE(quiz->IsVisible());
    Switches().Set(FO_ENABLELGQUESTION, 1);
    EXPECT_EQ(Send(96, 0, {0, 0, 4}), 0);
    EXPECT_FALSE(quiz->IsVisible());
    EXPECT_EQ(Send(96, 0, {1, 0, 4}), 0);
    EXPECT_TRUE(quiz->IsVisible());
    EXPECT_TRUE(quiz->TakeCalls().empty());
    // The quiz's ends while shown: 6 quits, 8 ends with the report; hidden, nothing.
    EXPECT_EQ(Send(96, 0, {6, 1, 4}), 0);
    EXPECT_EQ(Send(96, 0, {8, 1, 4}), 0);
    // The same result has another text per game: 6 is 18326 for the jewel round and 18358 for the
    // quiz, while 8 is 18330 for both.
    EXPECT_EQ(TakeLines(), (Lines{u"#18358", u"#18330"}));
    EXPECT_EQ(quiz->TakeCalls(), (Calls{"QuitGame", "EndGame"}));
    // Mode 1 hides a window and mode 18 shows it, here and in the tests below.
    quiz->ShowWindow(1, 0);
    EXPECT_EQ(Send(96, 0, {8, 1, 4}), 0);
    EXPECT_TRUE(quiz->TakeCalls().empty());
    // Request 7 is unknown for the quiz too and gives -1.
    EXPECT_EQ(Send(96, 0, {1, 7, 4}), -1);
    // Find the difference: 3-6 end the game, 8 the stage.
    EXPECT_EQ(Send(94, 0, {3, 1, 2}), 0);
    EXPECT_EQ(Send(94, 0, {8, 1, 2}), 0);
    EXPECT_EQ(find->TakeCalls(), (Calls{"EndGame", "EndStage"}));
}

// Follows the jewel round from its columns to a cleared level. The columns answer shows and deals
// the board, locks it and asks for the count-down; the count-down answer starts the clock; a
// cleared level reports and asks for the next columns, until the level passes 60.
TEST_F(LittleGameProtocolTest, TheJewelRoundsBoardAndLevelMessages) {
    KRecordingLittleGameDlg* round = Game(2070, false);
    // As with the jewel king, a window whose last game was quit is reset before it is dealt a new
    // board.
    round->m_bQuitSent = 1;
    // Columns with result 0 are dropped and open nothing.
    EXPECT_EQ(Send(90, 2, {4, 0}), -1);
    EXPECT_FALSE(round->IsVisible());
    Sent().Clear();
    EXPECT_EQ(Send(90, 2, {4, 1}), 0);
    EXPECT_TRUE(round->IsVisible());
    // The order matters: a reset after InitialGame would undo the deal. The lock comes last and
    // holds until the count-down is over, so nobody can turn a corner early.
    EXPECT_EQ(round->TakeCalls(), (Calls{"SetDefaultProp", "InitialGame 4", "SetPlayLocked 1"}));
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 90, 1, {1, 0, 0, 0}}));
    EXPECT_EQ(m_Player.MiniGameState().m_bLittleGameBusy, 1);
    // The count-down: only result 1; game types 1 and 3 take it silently.
    EXPECT_EQ(Send(90, 1, {1, 3, 0}), 0);
    EXPECT_EQ(round->TakeCalls(), Calls{"StartCountDown 3"});
    EXPECT_EQ(Send(90, 1, {0, 3, 0}), -1);
    EXPECT_EQ(Send(92, 1, {1, 3, 1}), 0);
    EXPECT_EQ(Send(92, 1, {1, 3, 7}), -1);
    // A cleared level: the counts, the report with reason 2, the next columns;
    // above level 60 the end request instead.
    round->m_nLevel = 8, round->m_nScore = 50;
    Sent().Clear();
    EXPECT_EQ(Send(90, 3, {1, 2, 4}), 0);
    // The answer's second byte is the destiny count and the third the chance count, yet chances
    // are set first. Equal numbers in the message would hide a mix-up of the two.
    EXPECT_EQ(round->TakeCalls(), (Calls{"SetLeftChanceNum 4", "SetLeftDestinyNum 2", "CalcAfterClearLev"}));
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 7);
    // Byte 16 of the jewel round's player data is the update reason; 2 stands for a cleared level.
    EXPECT_EQ(Sent().Sent()[0].payload[16], 2);
    EXPECT_EQ(Sent().Sent()[1], (SSentGameMessage{3, 90, 2, {50, 0, 0, 0, 1, 8, 0, 0}}));
    round->m_nLevel = 61;
    Sent().Clear();
    EXPECT_EQ(Send(90, 3, {1, 2, 4}), 0);
    // Above level 60 the end request is the one message sent: neither the report nor a request for
    // more columns goes with it.
    ASSERT_EQ(Sent().Sent().size(), 1u);
    // The player's id, then request 1 (end) and game type 0.
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{2, 90, 0, {0x91, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}}));
}

// Item 1 is a chance and item 2 a destiny; the index picks its record, result 1 means it was
// granted, and target 1 means a destiny hits this player. For these two jewel games a destiny with
// target 0 prints who was hit and leaves the window alone.
TEST_F(LittleGameProtocolTest, ChanceAndDestinyOutcomesApplyTheirRecords) {
    KRecordingLittleGameDlg* round = Game(2070, true);
    // In the lines the number follows its text directly: "#1831710" is text 18317 and the amount
    // 10, which goes with the call "AddScore -10". A destiny refused with result 10 gives the item
    // back through "AddLeftDestinyNum 1".
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Calls calls;
        Lines lines;
    } const cases[] = {
        {"chance 0 freezes", ItemBytes(1, 0, 1, 0), {"SetFreezeTime 30"}, {u"#18309#18318,#1831230#18321"}},
        {"chance 1 adds time", ItemBytes(1, 1, 1, 0), {"AddLeftTime 30"}, {u"#18309#18319,#1831330#18321"}},
        {"chance 2 clears", ItemBytes(1, 2, 1, 0), {"DirectClearLev"}, {u"#18309#18320:#18315"}},
        {"chance 3 has no record", ItemBytes(1, 3, 1, 0), {}, {}},
        {"a refused chance", ItemBytes(1, 0, 9, 0), {}, {}},
        {"destiny on me", ItemBytes(2, 1, 1, 1), {"AddScore -10"}, {u"Rival#18305#18307,#1831710"}},
        {"destiny takes time", ItemBytes(2, 2, 1, 1), {"AddLeftTime -30"}, {u"Rival#18305#18308,#1831430#18321"}},
        {"destiny elsewhere", ItemBytes(2, 0, 1, 0), {}, {u"#18304Rival#18322#18306"}},
        {"destiny refused", ItemBytes(2, 0, 10, 0), {"AddLeftDestinyNum 1"}, {u"#18336"}},
        {"an unknown result", ItemBytes(2, 0, 3, 0), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The return value is left unchecked, since some rows hold outcomes that are not applied.
        // What counts is the calls and the lines.
        Send(90, 4, c.bytes);
        EXPECT_EQ(round->TakeCalls(), c.calls);
        EXPECT_EQ(TakeLines(), c.lines);
    }
    // A name without its terminator stays within its field.
    Send(90, 4, ItemBytes(2, 0, 1, 0, u"ABCDEFGHIJKLMNOPQRSTU"));
    EXPECT_EQ(TakeLines(), Lines{u"#18304ABCDEFGHIJKLMNOP#18322#18306"});
    // The jewel king's kinds.
    KRecordingLittleGameDlg* king = Game(2071, true);
    // The same item and index mean something else here: chance 0 is a colour bomb and not a
    // freeze. A refusal with result 11 prints 18338 and, unlike the jewel round's result 10, gives
    // no item back.
    struct KingCase {
        std::vector<uint8_t> bytes;
        Calls calls;
        Lines lines;
    } const kings[] = {
        {ItemBytes(1, 0, 1, 0), {"StartColorBomb"}, {u"#18341,#18353"}},
        {ItemBytes(1, 1, 1, 0), {"StartSwapMode 10"}, {u"#18342,#18352"}},
        {ItemBytes(1, 3, 1, 0), {"SetUnEffectable 30"}, {u"#18344,#18350"}},
        {ItemBytes(2, 2, 1, 1), {"AddScore -500", "UpdateInfo"}, {u"Rival#18305#18347,#18317500"}},
        {ItemBytes(2, 3, 1, 1), {"FallTopJewel 2"}, {u"Rival#18305#18348,#18349"}},
        {ItemBytes(2, 0, 1, 0), {}, {u"#18304Rival#18322#18345"}},
        {ItemBytes(2, 0, 11, 0), {}, {u"#18338"}},
    };
    for (const KingCase& c : kings) {
        Send(92, 9, c.bytes);
        EXPECT_EQ(king->TakeCalls(), c.calls);
        EXPECT_EQ(TakeLines(), c.lines);
    }
    // The sniper: effects by kind, refusals give the item back.
    KRecordingLittleGameDlg* sniper = Game(2082, true);
    // The sniper's message has the kind where the others have the index, and a name field one unit
    // shorter. With 17 units the four bytes after the name would be read from the wrong place.
    auto sniperBytes = [](uint8_t item, uint8_t kind, uint8_t result, uint8_t target) {
        return ItemBytes(item, kind, result, target, u"Rival", 16);
    };
    Send(95, 16, sniperBytes(1, 101, 1, 0));
    Send(95, 16, sniperBytes(2, 104, 1, 1));
    Send(95, 16, sniperBytes(2, 103, 1, 0));
    Send(95, 16, sniperBytes(2, 102, 9, 0));
    // One call and one line for each of the four messages, in the order they were sent. The last
    // was refused with result 9, so its item 102 goes back into the player's hand through
    // SetItemKind.
    EXPECT_EQ(sniper->TakeCalls(), (Calls{"SetChanceEffect 101", "SetDestinyEffect 104", "Random5BallToStone", "SetItemKind 102"}));
    EXPECT_EQ(TakeLines(), (Lines{u"#18372", u"#18364", u"#18361", u"#18335"}));
    // With chance effect 101 running, a destiny on this player prints 18373 and changes nothing. A
    // granted chance still works: kind 100 is handed over as an item.
    sniper->m_nChanceEffect = 101;
    Send(95, 16, sniperBytes(2, 102, 1, 1));
    Send(95, 16, sniperBytes(1, 100, 1, 0));
    EXPECT_EQ(sniper->TakeCalls(), Calls{"SetItemKind 100"});
    EXPECT_EQ(TakeLines(), (Lines{u"#18373", u"#18370"}));
    // The shield refuses a destiny on this player whatever its kind.
    Send(95, 16, sniperBytes(2, 105, 1, 1));
    EXPECT_TRUE(sniper->TakeCalls().empty());
    EXPECT_EQ(TakeLines(), Lines{u"#18373"});
    // Hidden windows take no outcome.
    round->ShowWindow(1, 0);
    // The message is well formed, so the answer is 0 and not -1, although the hidden window gets
    // no call.
    EXPECT_EQ(Send(90, 4, ItemBytes(1, 0, 1, 0)), 0);
    EXPECT_TRUE(round->TakeCalls().empty());
}

// A rank list is applied to a shown window and ignored by a hidden one, with result 0 in both
// cases. A payload that is too short is an error instead: -1, a log line and no partial update.
TEST_F(LittleGameProtocolTest, RankListsReachOnlyShownWindowsAndShortOnesAreDropped) {
    KRecordingLittleGameDlg* quiz = Game(2083, false);
    SLittleGameRankList list;
    // The values differ from entry to entry and one number is negative, so a list decoded with
    // shifted fields or a lost sign cannot equal the one sent.
    for (size_t i = 0; i < 10; ++i) list.aEntry[i] = {int32_t(i), -int32_t(i), int32_t(100 * i), u"P" + std::u16string(1, char16_t(u'0' + i))};
    CMessageWriter w;
    list.Write(w);
    // Ten entries of 48 bytes: three 4-byte numbers and a name of 18 units, so 12 + 36.
    ASSERT_EQ(w.Length(), 480);
    EXPECT_EQ(Dispatch(96, 21, list), 0);
    EXPECT_TRUE(quiz->TakeCalls().empty());
    quiz->ShowWindow(18, 0);
    // Any main type carries it: the sub command decides.
    EXPECT_EQ(Dispatch(90, 21, list), 0);
    EXPECT_EQ(quiz->TakeCalls(), Calls{"UpdateRank"});
    EXPECT_EQ(quiz->m_Rank, list);
    // 479 bytes: a line, nothing applied.
    std::vector<uint8_t> bytes(479, 0x41);
    KLogCapture log;
    EXPECT_EQ(Send(96, 21, bytes), -1);
    EXPECT_TRUE(quiz->TakeCalls().empty());
    EXPECT_TRUE(log.Contains(u"byCmdType=21 payload of 479 bytes, 480 needed")) << log.Dump();
    // Unterminated names are cut within their 18 units.
    bytes.push_back(0x41);
    EXPECT_EQ(Send(96, 21, bytes), 0);
    // 17 of the 18 units are kept. The last one is reserved for the terminator even when the
    // sender put a letter there.
    EXPECT_EQ(quiz->m_Rank.aEntry[9].strName.size(), 17u);
    // Short answers of every other handler, unknown subs: a line, -1.
    struct Case {
        // Sizes just below the limit where the tests above show it: 2 of 3 bytes for an answer, 1
        // of 2 for the columns, 37 of 38 for an item outcome and 35 of 36 for the sniper's.
        uint8_t sub;
        size_t bytes;
    } const shorts[] = {{0, 2}, {1, 2}, {2, 1}, {3, 2}, {4, 37}, {9, 37}, {16, 35}, {6, 0}, {10, 100}, {14, 479}, {17, 1}};
    for (const Case& c : shorts) EXPECT_EQ(Send(95, c.sub, std::vector<uint8_t>(c.bytes, 1)), -1) << int(c.sub);
    // Drops whatever the short messages printed, so the next check sees the lines of the two
    // unknown subs alone.
    TakeLines();
    EXPECT_EQ(Send(94, 5, {}), -1);
    EXPECT_EQ(Send(94, 19, {}), -1);
    EXPECT_EQ(TakeLines(), (Lines{u"Debug：GameClientBridge::ProcessActivityLittleGameCommand() ERROR byCmdType=5",
                                  u"Debug：GameClientBridge::ProcessActivityLittleGameCommand() ERROR byCmdType=19"}));
}


// Drives the real quiz window by hand. Time passes only through Tick, answers go in through
// OnCommand as a check box would send them, and the outcome is read from the window's fields and
// from the sent messages.
class QuickQAWindowTest : public LittleGameProtocolTest {
protected:
    QuickQAWindowTest() {
        // The base fixture has written the quiz tables but not loaded them. The questions must be
        // there before a game starts, because without one the window quits.
        EXPECT_EQ(Singletons().Fresh<CQuickQAManager>()->Init(), 0);
        m_pQuiz = static_cast<KOrvanQuickQADlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanQuickQADlg", 0, 0, 800, 620, 2, 1, 1));
        EXPECT_NE(m_pQuiz, nullptr);
        m_pQuiz->ShowWindow(18, 0);
        // Whatever was sent while the window was made and shown must not count as the test's own
        // messages.
        Sent().Clear();
    }
    void Tick(double seconds) { m_pQuiz->TickWindow(nullptr, seconds); }
    // Start, then the 3-second count-down: the first question is up.
    void StartAndCountDown() {
        // The ASSERTs in here leave this helper and not the calling test, so after a failure the
        // test goes on with a window in the wrong state and its later failures are only a result
        // of that.
        m_pQuiz->OnStartGame();
        ASSERT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_CountDown);
        // 2.5 and 0.5 add up to 3.0 without rounding, so the count-down ends exactly on the second
        // tick and not one tick later.
        Tick(2.5);
        ASSERT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_CountDown);
        Tick(0.5);
        ASSERT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_Playing);
    }
    // abyOrder tells which answer stands at a place, and answer 0 is the right one. With true this
    // finds its place, with false the first place that holds a wrong one, so tests need not know
    // how the answers were shuffled.
    int32_t Position(bool right) const {
        for (int32_t p = 0; p < 4; ++p)
            if ((m_pQuiz->m_Current.abyOrder[size_t(p)] == 0) == right) return p;
        return -1;
    }
    // The command carries the place in the high word and 1 in the low word: place 2 is 0x00020001.
    void Answer(bool right) { m_pQuiz->OnCommand(7, intptr_t(Position(right) << 16 | 1)); }
    // The result shows for 3 s, then the next question.
    void NextQuestion() { Tick(3.0); }
    // Keeps the quiz's player data, both periodic and final, and leaves out mode changes and other
    // traffic. Byte 6 of the payload tells the two kinds apart: 1 is periodic, 0 is final.
    std::vector<SSentGameMessage> Reports() {
        std::vector<SSentGameMessage> out;
        for (const auto& m : Sent().Sent())
            if (m.mainType == 96 && m.byCmdType == 20) out.push_back(m);
        return out;
    }

    KOrvanQuickQADlg* m_pQuiz = nullptr;
};

// While playing, the time label is drawn black with the whole seconds left
// in red right after it; the score is red and ends at x 590, its label black
// right in front of it. Nothing of this is drawn before the game starts.
TEST_F(QuickQAWindowTest, ThePlayingWindowDrawsTheTimeAndTheScoreBesideTheirLabels) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // 12 pixels a character at size 24
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    // Known labels give known widths. "Time" is 4 characters of 12 pixels, so the seconds must
    // start at 55 + 48 = 103 from the window's left edge.
    m_pQuiz->m_strTimeLabel = u"Time";
    m_pQuiz->m_strScoreLabel = u"Score";
    m_pQuiz->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawText"))
        EXPECT_NE(call.text, u"Time") << "not drawn while idle";
    StartAndCountDown();
    // A right answer gives a score to draw. With 9.5 s left it is worth 90, and two digits are
    // needed to see that the number ends at 590 and does not start there.
    Answer(true);
    const int32_t score = m_pQuiz->GetScore();
    ASSERT_GT(score, 9);
    const auto digits = [](int32_t n) {
        const std::string text = std::to_string(n);
        return std::u16string(text.begin(), text.end());
    };
    const std::u16string scoreText = digits(score);
    // The cast cuts the fraction, as the label does: 9.5 s left reads "9".
    const std::u16string seconds = digits(int32_t(m_pQuiz->m_dQuestionTimeLeft));
    // Forgets the idle drawing, so the texts found below come from the frame drawn while playing.
    renderer.ClearCalls();
    m_pQuiz->RenderWindow(KPoint{0, 0}, 0);
    const double x = m_pQuiz->m_nX, y = m_pQuiz->m_nY;
    // Opaque colours with alpha in the top byte. The renderer records its arguments as doubles, so
    // the colours are compared as doubles too.
    constexpr double kBlack = double(0xFF000000u), kRed = double(0xFFFF0000u);
    // Right-aligned at 590: for "90" this is 590 - 24 = 566, and the label "Score" of five
    // characters begins 60 further left, at 506.
    const double scoreX = x + 590 - 12.0 * double(scoreText.size());
    struct SText {
        std::u16string text;
        double x, y, colour;
    };
    const SText texts[] = {{u"Time", x + 55, y + 580, kBlack},
                           {seconds, x + 55 + 4 * 12, y + 580, kRed},
                           {scoreText, scoreX, y + 535, kRed},
                           {u"Score", scoreX - 5 * 12, y + 535, kBlack}};
    for (const SText& t : texts) {
        SCOPED_TRACE(std::string(t.text.begin(), t.text.end()));
        bool found = false;
        // Text and height must both match, since the same digits may be drawn elsewhere in the
        // window. Among the recorded arguments 0 and 1 are the position, 2 the colour and 5 the
        // text size.
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == t.text && call.args[1] == t.y) {
                found = true;
                EXPECT_EQ(call.args[0], t.x);
                EXPECT_EQ(call.args[2], t.colour);
                EXPECT_EQ(call.args[5], 24);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(QuickQAWindowTest, RightAnswersScoreTheSecondsLeft) {
    StartAndCountDown();
    EXPECT_EQ(m_pQuiz->m_wQuestionNum, 1);
    // The tick that ends the count-down runs the question's clock too.
    EXPECT_DOUBLE_EQ(m_pQuiz->m_dQuestionTimeLeft, 9.5);
    // The first question has 9.5 s: minus 2.1 leaves 7.4, which scores 70. The later ones start
    // with the full ten seconds, so a wait of 9.0 leaves 1 s for 10 points, and no wait at all
    // gives 100. A wrong answer takes nothing away.
    struct Case {
        double wait;
        bool right;
        int32_t score;  // after the answer
    } const cases[] = {{2.1, true, 70}, {0.5, false, 70}, {9.0, true, 80}, {0.0, true, 180}};
    for (const Case& c : cases) {
        Tick(c.wait);
        Answer(c.right);
        EXPECT_EQ(m_pQuiz->GetScore(), c.score) << c.wait;
        EXPECT_EQ(m_pQuiz->m_bShowResult, 1);
        // While the result is shown, the question just answered counts as answered.
        EXPECT_EQ(m_pQuiz->AnsweredCount(), m_pQuiz->m_wQuestionNum);
        NextQuestion();
        EXPECT_EQ(m_pQuiz->m_bShowResult, 0);
    }
    EXPECT_EQ(m_pQuiz->m_wQuestionNum, 5);
    // The score's bounds.
    m_pQuiz->SetScore(1000000);
    EXPECT_EQ(m_pQuiz->GetScore(), 999999);
    m_pQuiz->AddScore(5);
    EXPECT_EQ(m_pQuiz->GetScore(), 999999);
    m_pQuiz->AddScore(-2000000);
    EXPECT_EQ(m_pQuiz->GetScore(), 0);
}

// The misses have to come in a row. A time-out counts as one, and a right answer sets the count
// back to 0, which is why six misses pass here before the game ends with the next one.
TEST_F(QuickQAWindowTest, FourMissesInARowEndTheGameWithTheFinalReport) {
    StartAndCountDown();
    // Three misses (one a time-out), a right answer, three misses: still on.
    Answer(false), NextQuestion();
    Tick(10.0);  // the clock runs out: a miss, the wrong mark for 3 s
    EXPECT_EQ(m_pQuiz->m_nMisses, 2);
    EXPECT_EQ(m_pQuiz->m_bShowResult, 1);
    NextQuestion();
    Answer(false), NextQuestion();
    Answer(true), NextQuestion();
    EXPECT_EQ(m_pQuiz->m_nMisses, 0);
    // These and the final miss bring the game to its eighth question, although the table has five,
    // so running through the table does not end a game.
    for (int i = 0; i < 3; ++i) Answer(false), NextQuestion();
    EXPECT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_Playing);
    const int32_t score = m_pQuiz->GetScore();
    Sent().Clear();
    // Made right before the last answer, so the sounds of the earlier misses are not in its list.
    SoundRequestRecorder sounds;
    Answer(false);
    EXPECT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_GameOver);
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"MAGHIT.FAILURE"})) << "the fourth miss sounds once";
    // The fourth miss goes straight to the game over state and skips the 3 s result display of an
    // ordinary answer.
    EXPECT_EQ(m_pQuiz->m_bShowResult, 0);
    // The final report waits for the full 3 s. At 2.5 s nothing has been sent and the window is
    // still shown.
    Tick(2.5);
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(m_pQuiz->IsVisible());
    Tick(0.5);
    // The open question of the game over counts out of the answered number.
    const std::vector<SSentGameMessage> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    SQuickQAPlayerData data;
    // The payload is read back with the struct's own reader, so the fields are checked by name and
    // not by offset.
    CMessageReader in(reports[0].payload.data(), reports[0].payload.size());
    ASSERT_TRUE(data.Read(in));
    EXPECT_EQ(data.nScore, score);
    EXPECT_EQ(data.wAnswered, m_pQuiz->m_wQuestionNum - 1);
    // Reason 0 marks the final report, where the periodic ones carry 1.
    EXPECT_EQ(data.byUpdateReason, 0);
    EXPECT_EQ(reports[0].route, 2);
    EXPECT_FALSE(m_pQuiz->IsVisible());
    EXPECT_EQ(m_Player.MiniGameState().m_bLittleGameBusy, 0);
}

// When a click ends the game, the 3 s begin with the next tick. When the clock ends it, the ending
// tick itself already counts, so a long tick shortens the wait that is left.
TEST_F(QuickQAWindowTest, AGameEndedByATimeOutCountsThatTickTowardsItsThreeSeconds) {
    StartAndCountDown();
    for (int i = 0; i < 3; ++i) Answer(false), NextQuestion();
    ASSERT_EQ(m_pQuiz->m_nMisses, 3);
    const double left = m_pQuiz->m_dQuestionTimeLeft;
    // Leaves exactly one second on the question, so the next tick of 1.0 is the one that runs it
    // out.
    Tick(left - 1.0);
    Sent().Clear();
    Tick(1.0);  // the fourth miss, by the clock
    ASSERT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_GameOver);
    // The whole ending tick of 1.0 s is on the timer already. Another 1.5 s make 2.5 and the last
    // 0.5 reaches 3.0.
    EXPECT_DOUBLE_EQ(m_pQuiz->m_dGameOverTimer, 1.0);
    Tick(1.5);
    EXPECT_TRUE(m_pQuiz->IsVisible());
    Tick(0.5);  // 3 s from the start of the ending tick: the final report
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].payload[6], 0);
    EXPECT_FALSE(m_pQuiz->IsVisible());
}

// The tick that brings the fourth miss must not stop before the report clock has been looked at.
// If it did, the change of score would go without its periodic report.
TEST_F(QuickQAWindowTest, TheMissThatEndsTheGameStillRunsTheReportClock) {
    StartAndCountDown();
    // A right answer changes the score; three misses follow.
    Answer(true), NextQuestion();
    for (int i = 0; i < 3; ++i) Answer(false), NextQuestion();
    ASSERT_EQ(m_pQuiz->m_nMisses, 3);
    // Shows that no periodic report has been due so far, so the right answer's change is still
    // waiting to be reported.
    ASSERT_LT(m_pQuiz->m_dReportTimer, KOrvanQuickQADlg::kReportTime);
    // Bring the report clock to its mark, then the fourth miss by the clock
    // in the tick that finds the mark reached.
    m_pQuiz->m_dReportTimer = KOrvanQuickQADlg::kReportTime;
    m_pQuiz->m_dQuestionTimeLeft = 0.5;
    Sent().Clear();
    Tick(0.5);
    ASSERT_EQ(m_pQuiz->m_byState, KOrvanQuickQADlg::eState_GameOver);
    const std::vector<SSentGameMessage> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // Kind 1, the periodic report. The final one with kind 0 would follow when the game over time
    // has passed.
    EXPECT_EQ(reports[0].payload[6], 1);
    // Sending the report starts its clock again from zero.
    EXPECT_EQ(m_pQuiz->m_dReportTimer, 0.0);
}

TEST_F(QuickQAWindowTest, APeriodicReportFollowsOnlyAChange) {
    StartAndCountDown();
    // A step waits, then answers if asked to. The report counts are totals since the start,
    // because the sent messages are not cleared between the steps.
    struct Step {
        double wait;
        bool answer, right;
        size_t reports;  // periodic reports sent so far
    } const steps[] = {
        {7.0, true, false, 0},   // a miss at 7 s
        {3.0, false, false, 0},  // 10 s
        {5.0, false, false, 0},  // 15 s: the mark, nothing changed
        {0.1, false, false, 0},  // the timer starts over
        {1.0, true, true, 0},    // a right answer
        {3.0, false, false, 0},
        {10.0, false, false, 0},  // the clock runs out on the next question
        {1.0, false, false, 0},   // 15 s reached...
        {0.5, false, false, 1},   // ...and the next tick sends one report, kind 1
        {15.1, false, false, 1},  // nothing changed since
    };
    for (const Step& s : steps) {
        // Long waits are cut into ticks of at most half a second, as a running game would deliver
        // them, so the clock, the result display and the report timer take turns as they do in
        // play. The 1e-9 keeps a rounding rest of 0.1 or 15.1 from adding one more tiny tick.
        for (double left = s.wait; left > 1e-9; left -= std::min(left, 0.5)) Tick(std::min(left, 0.5));
        // An answer makes sense while a question is open. During the result display or after the
        // game there is none, so the step goes on without it.
        if (s.answer && m_pQuiz->m_byState == KOrvanQuickQADlg::eState_Playing && !m_pQuiz->m_bShowResult) Answer(s.right);
        const std::vector<SSentGameMessage> reports = Reports();
        EXPECT_EQ(reports.size(), s.reports) << s.wait;
        for (const auto& r : reports) EXPECT_EQ(r.payload[6], 1);
    }
}

TEST_F(QuickQAWindowTest, TwoModeChangesWithinFiveSecondsAreRefused) {
    // Index 0 is mode 1 and index 1 is mode 2. The change after 4.9 s is refused; 0.1 s later the
    // five seconds are over and it goes through. The refused try did not start the wait again.
    struct Step {
        double wait;
        int32_t index;
        bool sent;
        int32_t mode;
    } const steps[] = {{0.0, 1, true, 2}, {4.9, 0, false, 2}, {0.1, 0, true, 1}, {0.0, 0, false, 1}, {1.0, 1, false, 1}};
    for (const Step& s : steps) {
        Tick(s.wait);
        Sent().Clear();
        TakeLines();
        m_pQuiz->OnCommand(56, intptr_t(s.index));
        EXPECT_EQ(Sent().Sent().size(), s.sent ? 1u : 0u) << s.wait;
        if (s.sent) EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{2, 96, 22, {uint8_t(s.index + 1), 0, 0, 0}}));
        EXPECT_EQ(m_pQuiz->m_Frame.m_nRankMode, s.mode);
        // Tells a refusal from a choice that changes nothing: index 0 while mode 1 is set sends
        // nothing either, but must not print a line.
        const bool refused = !s.sent && s.index != s.mode - 1;
        EXPECT_EQ(TakeLines(), refused ? Lines{u"#18356"} : Lines{}) << s.wait;
    }
}

// Answer 8 is yes and 16 is no. Other numbers, such as 3, are logged and treated like a no. The
// yes must be the last row, since it ends the game the rows before it need.
TEST_F(QuickQAWindowTest, TheQuitBoxEndsTheGameOnlyOnYes) {
    StartAndCountDown();
    struct Case {
        int32_t answer;
        bool ends;
        const char16_t* log;
    } const cases[] = {{16, false, nullptr}, {3, false, u"src\\KOrvanQuickQADlg:686) message box answer 3 ignored"}, {8, true, nullptr}};
    for (const Case& c : cases) {
        Sent().Clear();
        // Set before each answer to show that the callback clears it in all three cases. If it
        // stayed set, the game would believe a box is still open.
        m_Player.m_bConfirmBoxOpen = 1;
        KLogCapture log;
        KOrvanQuickQADlg::MessageDlgCallBack(m_pQuiz, c.answer);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
        EXPECT_EQ(Reports().size(), c.ends ? 1u : 0u) << c.answer;
        EXPECT_EQ(m_pQuiz->IsVisible(), !c.ends) << c.answer;
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
    // No question left: the game is quit without a report.
    m_pQuiz->ShowWindow(18, 0);
    StartAndCountDown();
    Sent().Clear();
    // With the manager gone there is no next question to fetch. The answer to the open one still
    // works, and it is the step to the following question that quits the window.
    CQuickQAManager::DestroyInstance();
    Answer(true), NextQuestion();
    EXPECT_FALSE(m_pQuiz->IsVisible());
    EXPECT_TRUE(Reports().empty());
}

// The count-down draws the ready child's own back picture at (271, 266),
// with the count-down's fading alpha; once the questions start it is gone.
TEST_F(LittleGameProtocolTest, TheQuizCountDownDrawsTheReadyChildsPicture) {
    std::string layout = R"(<Layout><Dialog Class="KOrvanQuickQADlg" Width="800" Height="620">)";
    // The window takes its children by their place in the layout: the one at 16 becomes m_pReady,
    // and 1 and 2 have to be buttons. The rest are small plain windows that fill the places
    // between them.
    for (int i = 0; i < 20; ++i) {
        if (i == 16)
            layout += R"(<Child Kind="KWindowBase" Width="120" Height="60" CutPicSet="QUIZ.READY"/>)";
        else if (i == 1 || i == 2)
            layout += R"(<Child Kind="KButton" Width="20" Height="20"/>)";
        else
            layout += R"(<Child Kind="KWindowBase" Width="10" Height="10"/>)";
    }
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* quiz = dynamic_cast<KOrvanQuickQADlg*>(made[0]);
    ASSERT_NE(quiz, nullptr);
    ASSERT_NE(quiz->m_pReady, nullptr);
    quiz->ShowWindow(18, 0);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    auto readyDraws = [&] {
        // Collects x, y and the colour of the draws of this one picture, so the other children's
        // drawing does not disturb the checks.
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"QUIZ.READY") out.push_back({call.args[2], call.args[3], call.args[9]});
        return out;
    };
    quiz->OnStartGame();
    // Half a second of the count-down is left. That is also the share of the alpha: 0.5 of 255 is
    // 127.5, cut to 127.
    quiz->TickWindow(nullptr, 2.5);
    renderer.ClearCalls();
    quiz->RenderWindow(KPoint{0, 0}, 0);
    const auto draws = readyDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back()[0], quiz->m_nX + 271);
    EXPECT_EQ(draws.back()[1], quiz->m_nY + 266);
    // Half a second left: alpha 127 (0x7F) over white.
    EXPECT_EQ(uint32_t(draws.back()[2]), 0x7FFFFFFFu);
    // The count-down ends on this tick, and from here on the picture must not be drawn even once.
    quiz->TickWindow(nullptr, 0.5);
    renderer.ClearCalls();
    quiz->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(readyDraws().empty());
    UI().Manager()->DestroyKDialog(made[0]);
}

// The sample main layout's quiz window, as a layout of its own.
std::string QuizSampleLayout() {
    // Opened as binary, so the text arrives as stored and line ends are not translated on the way.
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"KOrvanQuickQADlg\"";
    const size_t start = all.find(head);
    // A missing file ends here too, since nothing is found in an empty text. The empty result then
    // fails the callers' ASSERTs before they use a window.
    if (start == std::string::npos) return std::string();
    // Takes the text from the opening tag up to, but without, the first closing Window tag after
    // it.
    std::string text = all.substr(start, all.find("</Window>", start) - start);
    // Just the start of the tag is replaced. The attributes behind it, with the window's position
    // and size, stay and now belong to the Dialog element that the last line closes.
    text.replace(0, head.size(), "<Dialog Class=\"KOrvanQuickQADlg\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// Shows the whole tree below a window, child before grandchildren, and passes over empty places in
// the list. The window given is not touched itself.
void ShowEveryChild(KWindowBase* window) {
    for (KWindowBase* child : window->m_vecChild) {
        if (!child) continue;
        child->ShowWindow(18, 0);
        ShowEveryChild(child);
    }
}

// Each question stacks its four answers from y 242: a check box, its answer
// 8 below it and exactly as high as its lines, the next box 22 below that
// answer. The playing state shows the quit button, the question number and
// the question, and hides the start button and the idle panel.
TEST_F(LittleGameProtocolTest, TheSampleQuizStacksTheAnswersOfEachQuestion) {
    EXPECT_EQ(Singletons().Fresh<CQuickQAManager>()->Init(), 0);
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), QuizSampleLayout(), "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* quiz = dynamic_cast<KOrvanQuickQADlg*>(made[0]);
    ASSERT_NE(quiz, nullptr);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    quiz->ShowWindow(18, 0);
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_NE(quiz->m_apCheck[k], nullptr) << k;
        ASSERT_NE(quiz->m_apAnswer[k], nullptr) << k;
    }
    // The places from the layout are kept before the game starts, because stacking the answers may
    // change the y but not the x.
    std::array<int32_t, 4> boxX{};
    for (size_t k = 0; k < 4; ++k) boxX[k] = quiz->m_apCheck[k]->m_nX;
    quiz->OnStartGame();
    // A single tick as long as the count-down is enough to bring up the first question.
    quiz->TickWindow(nullptr, 3.0);
    ASSERT_EQ(quiz->m_byState, KOrvanQuickQADlg::eState_Playing);
    // With one line of height h, the first answer stands at 250 and the second box at 250 + h +
    // 22. Each box depends on the height of the answer above it, so y is carried through the loop.
    int32_t y = 242;
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        KCheckBox* box = quiz->m_apCheck[k];
        KRichEditorBase* answer = quiz->m_apAnswer[k];
        EXPECT_EQ(box->m_nY, y);
        EXPECT_EQ(box->m_nX, boxX[k]) << "only moved down";
        // A new question starts with its boxes released and unticked, or the last question's
        // choice would still be seen.
        EXPECT_EQ(box->m_nButtonState, 0);
        EXPECT_EQ(box->m_bCheck, 0);
        EXPECT_EQ(answer->m_nY, y + 8);
        const int32_t lines = answer->GetLineCount();
        EXPECT_GE(lines, 1);
        // Height and shown rows both follow the wrapped text. A longer answer pushes the ones
        // below it down and is not cut off.
        EXPECT_EQ(answer->m_nHeight, lines * answer->m_byRowHeight);
        EXPECT_EQ(answer->m_byShowRows, lines);
        EXPECT_FALSE(answer->IsHidden());
        EXPECT_FALSE(box->IsHidden());
        y = answer->m_nY + answer->m_nHeight + 22;
    }
    EXPECT_FALSE(quiz->m_pQuitBtn->IsHidden());
    EXPECT_TRUE(quiz->m_pStartBtn->IsHidden());
    // A layout may do without the idle panel, so its state is checked only if there is one.
    if (quiz->m_pIdlePanel) EXPECT_TRUE(quiz->m_pIdlePanel->IsHidden());
    ASSERT_NE(quiz->m_pQuestionNum, nullptr);
    EXPECT_FALSE(quiz->m_pQuestionNum->IsHidden());
    EXPECT_EQ(quiz->m_pQuestionNum->GetStaticText(0), KBasicString(u"1."));
    ASSERT_NE(quiz->m_pQuestion, nullptr);
    EXPECT_FALSE(quiz->m_pQuestion->IsHidden());
    UI().Manager()->DestroyKDialog(made[0]);
}

// The sample window (at 112, 74) with every child shown (a layout may leave
// any of them shown) draws in every state and is destroyed cleanly; while a
// question runs its clock and score are drawn from the window's top-left
// corner.
TEST_F(LittleGameProtocolTest, TheSampleQuizDrawsWithEveryChildShown) {
    EXPECT_EQ(Singletons().Fresh<CQuickQAManager>()->Init(), 0);
    const std::string layout = QuizSampleLayout();
    ASSERT_FALSE(layout.empty());
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* quiz = dynamic_cast<KOrvanQuickQADlg*>(made[0]);
    ASSERT_NE(quiz, nullptr);
    EngineTestRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    quiz->ShowWindow(18, 0);
    // Shown again after each change of state below, because the state change itself hides some
    // children and would take them out of the test.
    ShowEveryChild(quiz);
    quiz->RenderWindow(KPoint{0, 0}, 0);
    // Drawn with both values of the second argument, so that neither path can fail on a child that
    // is normally hidden.
    quiz->RenderWindow(KPoint{0, 0}, 1);
    quiz->OnStartGame();
    ShowEveryChild(quiz);
    quiz->TickWindow(nullptr, 2.0);
    quiz->RenderWindow(KPoint{0, 0}, 0);
    // The count-down ends within this tick and the question is charged with all 1.5 s of it: 10 -
    // 1.5 = 8.5, hence the "8" below.
    quiz->TickWindow(nullptr, 1.5);
    ASSERT_EQ(quiz->m_byState, KOrvanQuickQADlg::eState_Playing);
    ShowEveryChild(quiz);
    renderer.ClearCalls();
    quiz->RenderWindow(KPoint{0, 0}, 0);
    quiz->RenderWindow(KPoint{0, 0}, 1);
    ASSERT_EQ(quiz->m_nX, 112);
    ASSERT_EQ(quiz->m_nY, 74);
    // Looks for one draw that matches text, position and size 24 together, so a right text in the
    // wrong place does not pass.
    auto drawnAt = [&](const std::u16string& text, double x, double y) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text && call.args[0] == x && call.args[1] == y && call.args[5] == 24) return true;
        return false;
    };
    // 8.5 s left: the tick that ends the count-down runs the clock too (no
    // text is wide with this renderer: each follows its label at once).
    EXPECT_TRUE(drawnAt(u"8", 112 + 55, 74 + 580));
    // The right-aligned score starts at 590 itself, since its text has no width with this
    // renderer.
    EXPECT_TRUE(drawnAt(u"0", 112 + 590, 74 + 535));
    UI().Manager()->DestroyKDialog(made[0]);
}

// The jewel round on an injected generator and injected frame times. The
// generator hands out a fixed list of numbers, then 0 for good.
class JewelRoundWindowTest : public LittleGameProtocolTest {
protected:
    // Makes the real jewel round window and brings it to its starting values. The generator is
    // already in place by then, because the member initialisers run before this body.
    JewelRoundWindowTest() {
        m_pRound = static_cast<KOrvanJewelRoundDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanJewelRoundDlg", 0, 0, 880, 640, 2, 1, 1));
        EXPECT_NE(m_pRound, nullptr);
        // Corner pictures of 24 x 24 (the layout's), so clicks can hit them.
        for (size_t k = 0; k < m_apCorner.size(); ++k) {
            // The fixture owns these pictures and the window keeps plain pointers to them. Tests
            // compare those pointers to see which picture a corner shows.
            m_apCorner[k] = std::make_unique<KWindowBase>();
            m_apCorner[k]->m_nWidth = m_apCorner[k]->m_nHeight = 24;
            m_pRound->m_apCornerPic[k] = m_apCorner[k].get();
        }
        m_pRound->ShowWindow(18, 0);
        // Gives level, score, time and item counts their starting values, so tests do not depend
        // on what the creation left.
        m_pRound->SetDefaultProp();
        Sent().Clear();
    }
    // The generator set below captures this fixture. It has to be taken out again, or the next
    // random number would be drawn through an object that no longer exists.
    ~JewelRoundWindowTest() override { LittleGameTables::SetRandom(m_PreviousRandom); }
    // Replaces the list and starts reading it from the front. It must be called before
    // InitialGame, which uses up the numbers as it deals.
    void Draws(std::vector<int32_t> numbers) {
        m_vecDraws = std::move(numbers);
        m_nNextDraw = 0;
    }
    void Tick(double seconds) { m_pRound->TickWindow(nullptr, seconds); }
    std::vector<SSentGameMessage> SentOf(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const auto& m : Sent().Sent())
            if (m.mainType == 90 && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    // The kinds of one column from the top row down.
    std::vector<int32_t> Column(int32_t c) {
        std::vector<int32_t> kinds;
        for (int32_t r = 0; r < KOrvanJewelRoundDlg::kRows; ++r) kinds.push_back(m_pRound->Cell(r, c).nKind);
        return kinds;
    }
    // Level 1 (counter-clockwise), no special column: kinds 0 and 1 drawn,
    // targets 0 1 0 1 0 1 0, no swap; the first scramble turns corner (3, 5)
    // (column drawn first), the other 99 turn corner (0, 0), three turns net.
    void DealKnownBoard() {
        // Seven numbers choose the kinds and the targets, twenty zeros ask for no swap, and 5 and
        // 3 are the column and row of the first scramble turn. After that the list is empty and
        // the generator gives 0, so the other 99 turns hit corner (0, 0). 99 is 24 times 4 plus 3,
        // and four turns cancel out, so three remain.
        std::vector<int32_t> draws{0, 0, 0, 1, 0, 1, 0};
        draws.resize(draws.size() + 20, 0);
        draws.push_back(5), draws.push_back(3);
        Draws(draws);
        m_pRound->InitialGame(0);
    }
    // A press and a release at window points.
    void Click(KPoint down, KPoint up) {
        m_pRound->OnLButtonDown(KPoint{0, 0}, down);
        m_pRound->OnLButtonUp(KPoint{0, 0}, up);
    }
    static KPoint CornerPoint(int32_t r, int32_t c) {
        // Five pixels inside the 24-pixel picture. Corner (3, 5) has its home at 475, 476, so the
        // click goes to 480, 481.
        const KPoint home = KOrvanJewelRoundDlg::CornerHome(r, c);
        return KPoint{home.x + 5, home.y + 5};
    }

    KOrvanJewelRoundDlg* m_pRound = nullptr;
    std::array<std::unique_ptr<KWindowBase>, 8> m_apCorner;
    std::vector<int32_t> m_vecDraws;
    // This and the list stand before m_PreviousRandom on purpose: members are set up in the order
    // they are declared, and the generator reads both as soon as it is asked.
    size_t m_nNextDraw = 0;
    // Installs the generator and keeps the one it replaces for the destructor. When the list is
    // used up it returns 0 without end, so a test needs to list just the numbers it cares about.
    LittleGameTables::FRandom m_PreviousRandom = LittleGameTables::SetRandom(
        [this] { return m_nNextDraw < m_vecDraws.size() ? m_vecDraws[m_nNextDraw++] : 0; });
};

// The number of target kinds grows with the level, and special columns of kind 7 take places of
// their own. A board has seven columns: level 51 with its seven kinds has no room for even one
// special column, while level 10 with 2 kinds and 5 special columns fits exactly.
TEST_F(JewelRoundWindowTest, TheDealFollowsTheLevelAndTheSpecialColumns) {
    struct Case {
        int32_t level;
        uint8_t special;
        int32_t direction;     // -1: nothing dealt
        int32_t cornerKind;
        int32_t kinds;         // different target kinds besides kind 7
        bool refused;          // 18331 and the end after 0.5 s
    } const cases[] = {
        {1, 0, 1, 8, 2, false},  {2, 0, 0, 9, 2, false},  {1, 2, 1, 8, 2, false}, {11, 0, 0, 9, 3, false},
        {51, 0, 0, 9, 7, false}, {51, 1, -1, 0, 0, true}, {10, 5, 0, 9, 2, false},
    };
    for (const Case& c : cases) {
        m_pRound->SetDefaultProp();
        m_pRound->SetLevel(c.level);
        Draws({});
        // Wipes the corner kinds, so the 8 or 9 checked later must come from this deal and not
        // from the previous row's.
        for (auto& piece : m_pRound->m_aCorner) piece.nKind = 0;
        Sent().Clear();
        TakeLines();
        m_pRound->InitialGame(c.special);
        if (c.refused) {
            EXPECT_EQ(TakeLines(), Lines{u"#18331"}) << c.level;
            // 0.4 s is too early for the end request; another 0.2 s passes the half second.
            Tick(0.4);
            EXPECT_TRUE(SentOf(0).empty());
            Tick(0.2);
            ASSERT_EQ(SentOf(0).size(), 1u) << c.level;
            EXPECT_EQ(SentOf(0)[0].payload, (std::vector<uint8_t>{0x91, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}));
            continue;
        }
        EXPECT_EQ(m_pRound->m_nDirection, c.direction) << c.level;
        // The last of the 24 corners, four rows of six between the five rows and seven columns of
        // jewels. If it has the kind, the deal has filled the list to its end.
        EXPECT_EQ(m_pRound->m_aCorner[23].nKind, c.cornerKind) << c.level;
        // Every column holds five of one target kind before the scramble:
        // the board keeps five jewels of each column's target.
        std::map<int32_t, int32_t> targets, board;
        // A turn moves jewels around and does not change any, so after the scramble the count per
        // kind must still be five for each column with that target.
        for (const auto& q : m_pRound->m_aQuestion) targets[q.nKind] += 5;
        for (const auto& cell : m_pRound->m_aBoard) board[cell.nKind] += 1;
        EXPECT_EQ(board, targets) << c.level;
        // Kind 7 marks the special columns, so their number is the number of columns that ask for
        // it.
        EXPECT_EQ(targets.count(7) ? targets[7] / 5 : 0, c.special) << c.level;
        EXPECT_EQ(int32_t(targets.size()) - (c.special ? 1 : 0), c.kinds) << c.level;
        for (const auto& [kind, count] : targets) EXPECT_LE(kind, 7);
    }
    // More than seven special columns: nothing is dealt, a line says so.
    KLogCapture log;
    m_pRound->InitialGame(9);
    EXPECT_TRUE(log.Contains(u"9 special columns ignored")) << log.Dump();
}

// Works on the dealt board, where two corners are off: (3, 5) by one turn and (0, 0) by three. As
// four turns of a corner change nothing, three more at the first and one at the second solve it.
TEST_F(JewelRoundWindowTest, TurnsMoveFourJewelsAndRecheckTwoColumns) {
    DealKnownBoard();
    // After (3, 5) counter-clockwise: column 5 reads 1 1 1 0 1, column 6
    // 0 0 0 0 1; corner (0, 0) turned three times (one clockwise turn).
    EXPECT_EQ(Column(5), (std::vector<int32_t>{1, 1, 1, 0, 1}));
    EXPECT_EQ(Column(6), (std::vector<int32_t>{0, 0, 0, 0, 1}));
    EXPECT_EQ(Column(0), (std::vector<int32_t>{0, 1, 0, 0, 0}));
    EXPECT_EQ(Column(1), (std::vector<int32_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(m_pRound->m_abColumnClear, (std::array<int32_t, 7>{0, 0, 1, 1, 1, 0, 0}));
    // Every piece stands at its home after the instant turns.
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 7; ++c) {
            EXPECT_EQ(m_pRound->Cell(r, c).nX, KOrvanJewelRoundDlg::CellHome(r, c).x);
            EXPECT_EQ(m_pRound->Cell(r, c).nY, KOrvanJewelRoundDlg::CellHome(r, c).y);
        }
    m_pRound->SetPlayLocked(0);
    // A flag of a column the turn does not touch stays as it is.
    m_pRound->m_abColumnClear[2] = 0;
    // Unlike the instant turns of the scramble, a turn in play is animated over 0.3 s.
    m_pRound->TurnChess(3, 5);
    Tick(0.15);
    // 0.15 s of 0.3: half of the 80-pixel way (within the rounding of the halves).
    EXPECT_NEAR(m_pRound->Cell(3, 5).nY, 202 + 240 + 40, 1);
    EXPECT_NEAR(m_pRound->Cell(3, 6).nX, 39 + 480 - 40, 1);
    EXPECT_NEAR(m_pRound->Cell(4, 6).nY, 202 + 320 - 40, 1);
    EXPECT_NEAR(m_pRound->Cell(4, 5).nX, 39 + 400 + 40, 1);
    EXPECT_EQ(m_pRound->Cell(3, 5).nX, 39 + 400);
    Tick(0.15);
    EXPECT_EQ(m_pRound->m_bTurning, 0);
    // With the animated turn above this makes three, and the scramble's turn is the fourth, so
    // columns 5 and 6 are back at their targets.
    for (int k = 0; k < 2; ++k) m_pRound->TurnChess(3, 5), Tick(0.3);
    EXPECT_EQ(Column(5), (std::vector<int32_t>(5, 1)));
    EXPECT_EQ(Column(6), (std::vector<int32_t>(5, 0)));
    EXPECT_EQ(m_pRound->m_abColumnClear, (std::array<int32_t, 7>{0, 0, 0, 1, 1, 1, 1}));
    // Rechecks the whole board and so repairs the flag of column 2. Without it the board could not
    // count as solved after the last turn.
    m_pRound->UpdateColumnIsClear(true, 0);
    // The last turn solves the board: locked, and the report 5 s later.
    m_pRound->TurnChess(0, 0), Tick(0.3);
    EXPECT_TRUE(m_pRound->IsAllColumnClear());
    // The solved board is locked at once, so it cannot be turned again during the 5 s before the
    // level is reported.
    EXPECT_EQ(m_pRound->m_Frame.m_bBusy, 1);
    Tick(4.9);
    EXPECT_TRUE(SentOf(3).empty());
    Tick(0.1);
    ASSERT_EQ(SentOf(3).size(), 1u);
    EXPECT_EQ(SentOf(3)[0].payload, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(JewelRoundWindowTest, CornersTurnOnlyOnAReleaseOverThePressedCornerWhileFree) {
    // All the cases but one must leave the board as it is, so they can share one deal.
    DealKnownBoard();
    struct Case {
        const char* what;
        int32_t busy;
        KPoint down, up;
        // Corner (3, 5) covers 475 to 498 across and 476 to 499 down. A point 23 pixels from its
        // home is the last inside and 24 is outside. The turning case stands last, because the
        // check after the loop needs a turn that is still running.
        bool turns;
    } const cases[] = {
        {"locked", 1, CornerPoint(3, 5), CornerPoint(3, 5), false},
        {"released elsewhere", 0, CornerPoint(3, 5), CornerPoint(3, 4), false},
        {"released outside", 0, CornerPoint(3, 5), KPoint{5, 5}, false},
        {"pressed outside", 0, KPoint{5, 5}, CornerPoint(3, 5), false},
        {"pressed a pixel left", 0, KPoint{475 - 1, 476}, CornerPoint(3, 5), false},
        {"pressed a pixel above", 0, KPoint{475, 476 - 1}, CornerPoint(3, 5), false},
        {"released a pixel beyond", 0, KPoint{475, 476}, KPoint{475 + 24, 476 + 23}, false},
        {"same corner, edge to edge", 0, KPoint{475, 476}, KPoint{475 + 23, 476 + 23}, true},
    };
    for (const Case& c : cases) {
        m_pRound->SetPlayLocked(c.busy);
        Click(c.down, c.up);
        EXPECT_EQ(m_pRound->m_bTurning, c.turns ? 1 : 0) << c.what;
        // A release ends the press wherever it happens. If the mark stayed, a later release over
        // the corner would turn it without a new press.
        EXPECT_EQ(m_pRound->m_bPressed, 0) << c.what;
        for (const auto& corner : m_pRound->m_aCorner) EXPECT_EQ(corner.pPicture, m_apCorner[0].get()) << c.what;
    }
    // A second click during the turn starts nothing new.
    Click(CornerPoint(0, 0), CornerPoint(0, 0));
    // Still the corner of the first click: the second one has neither replaced the running turn
    // nor been queued.
    EXPECT_EQ(m_pRound->m_nTurnRow, 3);
    EXPECT_EQ(m_pRound->m_nTurnColumn, 5);
    // Hover and press pictures of the counter-clockwise set.
    Tick(0.3);
    m_pRound->OnMouseMove(KPoint{0, 0}, CornerPoint(2, 2), 0, 0);
    // In this set picture 0 is at rest, 2 is pressed and 3 is under the mouse. The neighbour
    // checked below keeps picture 0, so a press changes just its own corner.
    EXPECT_EQ(m_pRound->Corner(2, 2).pPicture, m_apCorner[3].get());
    m_pRound->OnLButtonDown(KPoint{0, 0}, CornerPoint(2, 2));
    EXPECT_EQ(m_pRound->Corner(2, 2).pPicture, m_apCorner[2].get());
    EXPECT_EQ(m_pRound->Corner(2, 3).pPicture, m_apCorner[0].get());
}

// A press, release and click on the board are the board's (1), whether a
// corner takes them or they are refused; elsewhere they are the window's
// (0 here: no child holds the point), so only the board keeps them from the
// world behind the window.
TEST_F(JewelRoundWindowTest, TheBoardTakesItsPressesReleasesAndClicks) {
    DealKnownBoard();
    // The board covers 39 to 598 across and 202 to 601 down, seven cells of 80 by five cells of
    // 80. The table tests its last pixel and the first ones beyond it.
    struct Case {
        const char* what;
        int32_t locked;
        KPoint at;
        int taken;
    } const cases[] = {
        {"a corner", 0, CornerPoint(3, 5), 1},
        {"a corner while locked", 1, CornerPoint(3, 5), 1},
        {"a cell between corners", 0, KPoint{41, 204}, 1},
        {"the board's last pixel", 0, KPoint{39 + 560 - 1, 202 + 400 - 1}, 1},
        {"a pixel right of the board", 0, KPoint{39 + 560, 300}, 0},
        {"a pixel above the board", 0, KPoint{100, 201}, 0},
        {"the window's corner", 0, KPoint{5, 5}, 0},
    };
    for (const Case& c : cases) {
        // Locked or not, the result is the same: the lock decides whether a corner turns, not
        // whether the board takes the press.
        m_pRound->SetPlayLocked(c.locked);
        EXPECT_EQ(m_pRound->OnLButtonDown(KPoint{0, 0}, c.at), c.taken) << c.what;
        EXPECT_EQ(m_pRound->OnLButtonUp(KPoint{0, 0}, c.at), c.taken) << c.what;
        EXPECT_EQ(m_pRound->OnLButtonClick(KPoint{0, 0}, c.at), c.taken) << c.what;
        // The unlocked corner row starts a turn, which must be over before the next row presses
        // again.
        Tick(0.3);  // a turn the corner started ends
    }
    // A corner pressed and released beside the board: the release ends the
    // press and is taken too.
    m_pRound->SetPlayLocked(0);
    EXPECT_EQ(m_pRound->OnLButtonDown(KPoint{0, 0}, CornerPoint(0, 0)), 1);
    EXPECT_EQ(m_pRound->OnLButtonUp(KPoint{0, 0}, KPoint{5, 5}), 1);
    EXPECT_EQ(m_pRound->m_bPressed, 0);
    EXPECT_EQ(m_pRound->m_bTurning, 0);
}

// Clearing a level adds points, raises the level by one, gives back the three resets and adds 30
// s, with the time held at 600 s: 155 becomes 185, while 580 becomes 600 and not 610.
TEST_F(JewelRoundWindowTest, ALevelScoresItsTimeAndAddsHalfAMinute) {
    struct Case {
        int32_t level;
        double timeLeft;
        int32_t score;
        double timeAfter;
    } const cases[] = {{7, 155.0, 240, 185.0}, {10, 600.0, 1010, 600.0}, {1, 100.9, 140, 130.9}, {60, 580.0, 1000, 600.0}};
    for (const Case& c : cases) {
        m_pRound->SetDefaultProp();
        m_pRound->SetLevel(c.level);
        m_pRound->SetLeftTime(c.timeLeft);
        // Emptied first, so that the 3 checked below is given back by the call and is not left
        // from the reset.
        m_pRound->m_nResetsLeft = 0;
        m_pRound->CalcAfterClearLev();
        EXPECT_EQ(m_pRound->GetScore(), c.score) << c.level;
        EXPECT_EQ(m_pRound->GetLevel(), c.level + 1);
        EXPECT_EQ(m_pRound->m_nResetsLeft, 3);
        EXPECT_DOUBLE_EQ(m_pRound->GetTimeLeft(), c.timeAfter) << c.level;
    }
    m_pRound->SetScore(1000000);
    EXPECT_EQ(m_pRound->GetScore(), 999999);
    m_pRound->AddScore(-2000000);
    EXPECT_EQ(m_pRound->GetScore(), 0);
}

// Here the tick that ends the count-down or the freeze takes nothing off the clock, unlike in the
// quiz. After 2.0 and 1.0 s of count-down the time is still 10.0, and it first falls with the next
// tick.
TEST_F(JewelRoundWindowTest, TheClockRunsOnlyUnlockedAndUnfrozen) {
    m_pRound->SetLeftTime(10.0);
    m_pRound->SetPlayLocked(1);
    m_pRound->StartCountDown(3);
    // Player data and end requests are totals over the whole run. Freezing for 2 s at 8.5 holds
    // the clock for 1.5 and 0.5 s and sends one report. The last row shows that the end request is
    // not repeated.
    struct Step {
        double wait;
        void (*before)(KOrvanJewelRoundDlg*);
        double timeLeft;
        size_t playerData, endRequests;
    } const steps[] = {
        {2.0, nullptr, 10.0, 0, 0},                                             // the count-down holds it
        {1.0, nullptr, 10.0, 0, 0},                                             // the count-down ends: unlocked
        {1.5, nullptr, 8.5, 0, 0},
        {1.5, [](KOrvanJewelRoundDlg* w) { w->SetFreezeTime(2); }, 8.5, 0, 0},  // frozen 2 s
        {0.5, nullptr, 8.5, 1, 0},                                              // the tick that ends the freeze
        {0.5, nullptr, 8.0, 1, 0},
        {7.9, nullptr, 0.1, 1, 0},
        {0.1, nullptr, 0.0, 1, 0},                                              // time out: locked
        {2.5, nullptr, 0.0, 1, 0},
        {0.5, nullptr, 0.0, 1, 1},                                              // the end request 3 s later
        {5.0, nullptr, 0.0, 1, 1},
    };
    for (const Step& s : steps) {
        // The action comes before the step's time passes, so a freeze already holds during that
        // same tick.
        if (s.before) s.before(m_pRound);
        Tick(s.wait);
        // Compared with a small tolerance, since 8.0 - 7.9 is not exactly 0.1 in doubles.
        EXPECT_NEAR(m_pRound->GetTimeLeft(), s.timeLeft, 1e-9) << s.wait;
        EXPECT_EQ(SentOf(7).size(), s.playerData) << s.wait;
        EXPECT_EQ(SentOf(0).size(), s.endRequests) << s.wait;
    }
    ASSERT_EQ(SentOf(7).size(), 1u);
    EXPECT_EQ(SentOf(7)[0].payload[16], 1);  // reason 1: the freeze ended
    EXPECT_EQ(m_pRound->m_Frame.m_bBusy, 1);
}

// The tag says which question the box asked: 0 is quit, 1 a reset and 2 a chance item. Only a yes
// (8) acts on it. An unknown tag such as 7 does nothing, even with a yes.
TEST_F(JewelRoundWindowTest, TheBoxAnswersActByTagAndOthersAreLoggedAndIgnored) {
    DealKnownBoard();
    m_pRound->SetPlayLocked(0);
    // The counts carry over from row to row: the yes to tag 1 takes a reset from 3 to 2, the one
    // to tag 2 takes a chance from 3 to 2 and sends sub 4, and the quit at the end sends the end
    // request.
    struct Case {
        int32_t answer;
        uint16_t tag;
        uint8_t sentSub;  // 0xFF nothing
        int32_t resetsLeft, chanceLeft;
        const char16_t* log;
    } const cases[] = {
        {16, 0, 0xFF, 3, 3, nullptr},
        {3, 0, 0xFF, 3, 3, u"src\\KOrvanJewelRoundDlg:852) message box answer 3 ignored"},
        {8, 1, 0xFF, 2, 3, nullptr},
        {8, 2, 4, 2, 2, nullptr},
        {8, 7, 0xFF, 2, 2, nullptr},
        {8, 0, 0, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        // Set before each answer to show that even an ignored one clears it.
        m_Player.m_bConfirmBoxOpen = 1;
        KLogCapture log;
        KOrvanJewelRoundDlg::MessageDlgCallBack(m_pRound, c.answer, c.tag, nullptr, 0);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
        if (c.sentSub == 0xFF) EXPECT_TRUE(Sent().Sent().empty()) << c.answer << " " << c.tag;
        else EXPECT_EQ(SentOf(c.sentSub).size(), 1u) << c.answer << " " << c.tag;
        EXPECT_EQ(m_pRound->m_nResetsLeft, c.resetsLeft) << c.tag;
        EXPECT_EQ(m_pRound->GetLeftChanceNum(), c.chanceLeft) << c.tag;
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
}

// The jewel games ask with the game's box of a string id: its text is
// formatted before it is shown, so "%%" reads as one percent sign.
TEST_F(JewelRoundWindowTest, TheBoxesAreTheGamesBoxesOfTheirStringIds) {
    std::string texts;
    for (int id = 18300; id <= 18373; ++id)
        texts += std::to_string(id) + "\t" + (id == 18303 ? std::string("Quit at 100%%?") : "#" + std::to_string(id)) + "\n";
    // Replaces the texts of the base fixture. They must be written and loaded by a fresh manager
    // before the box is asked for, or it would still show "#18303".
    m_Tables.Set(GameTextTables::kHome, texts);
    m_Tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_pEditor, nullptr);
    m_pRound->SetPlayLocked(0);
    // Goes through the frame that the jewel games share, with the window as owner and its callback
    // for the answer.
    m_pRound->m_Frame.OnQuitGame(m_pRound, &KOrvanJewelRoundDlg::MessageDlgCallBack);
    KBasicString text;
    box->m_pEditor->GetTextContent(text);
    // The editor may end its content with line breaks that are not part of the text, so they are
    // cut off before the comparison.
    std::u16string shown(text.View());
    while (!shown.empty() && (shown.back() == u'\n' || shown.back() == u'\r')) shown.pop_back();
    EXPECT_EQ(shown, u"Quit at 100%?");
    // Tag 0 is what MessageDlgCallBack reads as the quit question, so a yes to this box sends the
    // end request.
    EXPECT_EQ(box->m_wCallBackTag, 0);
    EXPECT_EQ(box->m_pCallBackOwner, static_cast<void*>(m_pRound));
}

// A chance item is asked for only with more than 3000 points: 3000 is refused with 18357 and 3001
// opens the box. A locked board refuses with 18310, even with points enough.
TEST_F(JewelRoundWindowTest, ItemsAskFirstAboveThreeThousandPointsAndADestinyNeedsATarget) {
    struct Case {
        int32_t busy, score;
        Lines lines;
        int32_t boxOpen;
    } const cases[] = {{1, 5000, {u"#18310"}, 0}, {0, 3000, {u"#18357"}, 0}, {0, 3001, {}, 1}};
    for (const Case& c : cases) {
        TakeLines();
        // Cleared before each try, so a 1 afterwards means that this try opened a box.
        m_Player.m_bConfirmBoxOpen = 0;
        m_pRound->SetPlayLocked(c.busy);
        m_pRound->SetScore(c.score);
        m_pRound->m_Frame.OnUseChance(m_pRound, &KOrvanJewelRoundDlg::MessageDlgCallBack);
        EXPECT_EQ(TakeLines(), c.lines) << c.score;
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, c.boxOpen) << c.score;
    }
    // No target: 18327 and the item stays; a target row sends item 2 and the row.
    Sent().Clear();
    // Refused before anything is spent: no message goes out and the count stays at 3.
    EXPECT_FALSE(m_pRound->m_Frame.UseDestiny());
    EXPECT_EQ(TakeLines(), Lines{u"#18327"});
    EXPECT_EQ(m_pRound->GetLeftDestinyNum(), 3);
    m_pRound->m_Frame.m_nDestinyTarget = 4;
    EXPECT_TRUE(m_pRound->m_Frame.UseDestiny());
    ASSERT_EQ(SentOf(4).size(), 1u);
    // In an item message byte 8 is the item, 2 for a destiny, and byte 9 is the row of the target
    // in the rank list.
    EXPECT_EQ(SentOf(4)[0].payload[8], 2);
    EXPECT_EQ(SentOf(4)[0].payload[9], 4);
    EXPECT_EQ(m_pRound->GetLeftDestinyNum(), 2);
    // The last chance item: none left, nothing more is sent.
    m_pRound->SetLeftChanceNum(1);
    EXPECT_TRUE(m_pRound->m_Frame.UseChance());
    EXPECT_FALSE(m_pRound->m_Frame.UseChance());
    EXPECT_EQ(SentOf(4).size(), 2u);
}

// Success names depend on the region alone, failure names on the region and the game: in region 4
// the jewel round has two failure emitters and the jewel king one. Region 3 falls back to the
// plain names. No window is needed, so this runs without a fixture.
TEST(LittleGameFrameEffects, TheResultEmittersFollowTheRegion) {
    using Names = std::array<const char16_t*, 2>;
    // Compares the texts and not the pointers, since equal literals may stand at different
    // addresses. An empty place is a null pointer and matches only another null, so it is tested
    // before any text is read.
    auto same = [](const Names& a, const Names& b) {
        for (size_t k = 0; k < 2; ++k)
            if ((a[k] == nullptr) != (b[k] == nullptr) || (a[k] && std::u16string_view(a[k]) != b[k])) return false;
        return true;
    };
    struct Case {
        uint16_t dialog;
        int32_t region;
        Names success, failure;
    } const cases[] = {
        {2070, 0, {u"SYSTEM.SUCCESS", nullptr}, {u"SYSTEM.FAILURE", nullptr}},
        {2070, 4, {u"SYSTEM.SUCCESSCN", nullptr}, {u"SYSTEM.FAILUREACN", u"SYSTEM.FAILURECN"}},
        {2070, 6, {u"SYSTEM.SUCCESSTR", nullptr}, {u"SYSTEM.FAILURETR", nullptr}},
        {2071, 4, {u"SYSTEM.SUCCESSCN", nullptr}, {u"SYSTEM.FAILURECN", nullptr}},
        {2071, 3, {u"SYSTEM.SUCCESS", nullptr}, {u"SYSTEM.FAILURE", nullptr}},
    };
    for (const Case& c : cases) {
        const CLittleGameFrame frame(c.dialog);
        EXPECT_TRUE(same(CLittleGameFrame::SuccessEffectNames(c.region), c.success)) << c.dialog << " " << c.region;
        EXPECT_TRUE(same(frame.FailureEffectNames(c.region), c.failure)) << c.dialog << " " << c.region;
    }
}

TEST_F(JewelRoundWindowTest, TheStartAnswersDealAndQuitHidesTheWindow) {
    // 90/2 answered with nine columns: the window shows, nothing is dealt.
    m_pRound->ShowWindow(1, 0);
    {
        KLogCapture log;
        // The answer counts as taken, with result 0, although the number of columns is refused.
        // The protocol shows the window and the deal then ignores the nine.
        EXPECT_EQ(Send(90, 2, {9, 1}), 0);
        EXPECT_TRUE(log.Contains(u"9 special columns ignored")) << log.Dump();
    }
    EXPECT_TRUE(m_pRound->IsVisible());
    Sent().Clear();
    m_pRound->QuitGame();
    ASSERT_EQ(SentOf(7).size(), 1u);
    // Quitting sends the player data once more with reason 0, then hides the window and sets the
    // mark that makes the next start reset it.
    EXPECT_EQ(SentOf(7)[0].payload[16], 0);
    EXPECT_FALSE(m_pRound->IsVisible());
    EXPECT_EQ(m_pRound->IsQuitSent(), 1);
    // A disabled quit button quits nothing.
    KButtonBase quit;
    // State 2 is a disabled button. It makes QuitGame return before it sends or hides anything.
    quit.ForceButtonState(2);
    m_pRound->m_Frame.m_pQuitBtn = &quit;
    m_pRound->ShowWindow(18, 0);
    Sent().Clear();
    m_pRound->QuitGame();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(m_pRound->IsVisible());
    // The button lives on this function's stack, so the window must let go of it before the
    // function returns.
    m_pRound->m_Frame.m_pQuitBtn = nullptr;
}

// The jewel round's board on the OpenGL device, read back: kind k's picture
// (32 x 32) is column k of the test texture, the corners' (24 x 24) column
// 8, each of its own colour. A cell (r, c) stands at (39 + 80 c,
// 202 + 80 r), a corner at (75 + 80 c, 236 + 80 r), the question row at
// (44 + 80 c, 154) drawn at 0.7 of its size.
class JewelRoundGLTest : public JewelRoundWindowTest {
protected:
    // Entry k is the colour of column k in the test texture, so a pixel read back tells which
    // picture was drawn there. The nine are well apart, so small rounding on the device does not
    // turn one into another.
    static constexpr LittleGameGL::SRgb kColour[9] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                                      {255, 255, 0}, {255, 0, 255}, {0, 255, 255},
                                                      {255, 128, 0}, {255, 255, 255}, {128, 128, 128}};
    // The window of the base fixture exists by now. Here its jewels get pictures from the test
    // texture, and the corner pictures it already holds are painted with column 8.
    JewelRoundGLTest() : m_GL(1024, 768, {std::begin(kColour), std::end(kColour)}, 32) {
        // Without a device the pictures are left out. The test itself checks again and then skips
        // or fails with the reason, before it draws.
        if (!m_GL.Ready()) return;
        for (size_t k = 0; k < m_apJewel.size(); ++k) {
            m_apJewel[k] = m_GL.Picture(int32_t(k), 32, 32);
            m_pRound->m_apJewelPic[k] = m_apJewel[k].get();
        }
        for (auto& corner : m_apCorner) m_GL.Paint(corner.get(), 8);
    }
    static uint32_t Colour(int32_t column) { return LittleGameGL::Rgb(kColour[size_t(column)]); }
    std::array<std::unique_ptr<KWindowBase>, 8> m_apJewel;
    LittleGameGL m_GL;
};

TEST_F(JewelRoundGLTest, TheSeededBoardIsDrawnAtItsCellsCornersAndQuestionRow) {
    // A machine without a graphics device skips the test, but a device that is there and could not
    // be set up is a failure.
    if (m_GL.NoDevice()) GTEST_SKIP() << m_GL.Why();
    ASSERT_TRUE(m_GL.Ready()) << m_GL.Why();
    DealKnownBoard();
    // Makes sure the scramble took place: a board of uniform columns would look the same with two
    // rows exchanged.
    ASSERT_EQ(Column(5), (std::vector<int32_t>{1, 1, 1, 0, 1}));
    const std::vector<uint32_t> px = m_GL.Frame([&] { m_pRound->RenderWindow(KPoint{0, 0}, 0); });
    for (int32_t c = 0; c < KOrvanJewelRoundDlg::kColumns; ++c) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        for (int32_t r = 0; r < KOrvanJewelRoundDlg::kRows; ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r);
            const uint32_t kind = Colour(m_pRound->Cell(r, c).nKind);
            // Two points near opposite corners of the 32-pixel picture show both its place and its
            // size. The next check, 34 pixels in, lies in the gap before the next cell and must
            // still be background.
            EXPECT_PIXEL_NEAR(m_GL, px, 39 + 80 * c + 3, 202 + 80 * r + 3, kind);
            EXPECT_PIXEL_NEAR(m_GL, px, 39 + 80 * c + 28, 202 + 80 * r + 28, kind);
            EXPECT_EQ(m_GL.At(px, 39 + 80 * c + 34, 202 + 80 * r + 16), 0u) << "right of the cell's picture";
        }
        // The question row: the column's target at 0.7 (22 pixels).
        const uint32_t target = Colour(m_pRound->m_aQuestion[size_t(c)].nKind);
        // 0.7 of 32 is 22.4, so the pixel at 19 is inside the scaled piece. The one at 26 is
        // outside it but would be covered at full size, which proves the scaling.
        EXPECT_PIXEL_NEAR(m_GL, px, 44 + 80 * c + 3, 154 + 3, target);
        EXPECT_PIXEL_NEAR(m_GL, px, 44 + 80 * c + 19, 154 + 19, target);
        EXPECT_EQ(m_GL.At(px, 44 + 80 * c + 26, 154 + 26), 0u) << "the question piece is scaled down";
    }
    // The four rows of six corners stand between the cells. Points 2 and 21 pixels into the
    // 24-pixel picture check its two ends.
    for (int32_t r = 0; r < KOrvanJewelRoundDlg::kCornerRows; ++r)
        for (int32_t c = 0; c < KOrvanJewelRoundDlg::kCornerColumns; ++c) {
            SCOPED_TRACE(testing::Message() << "corner " << r << ", " << c);
            EXPECT_PIXEL_NEAR(m_GL, px, 75 + 80 * c + 2, 236 + 80 * r + 2, Colour(8));
            EXPECT_PIXEL_NEAR(m_GL, px, 75 + 80 * c + 21, 236 + 80 * r + 21, Colour(8));
        }
}

}  // namespace
