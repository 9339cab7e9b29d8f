// The main player's system and game-master messages: the requests it sends
// (73/x, 70 in its text and cell forms) and the servers' replies (GM
// replies with broadcasts, the drop causes, versions).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KMissingNames.h"
#include "engine/KEngine.h"
#include "items/ItemAreaMain.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"

namespace {

// Marks the object as live for as long as it exists. The constructor clears m_bDestroyed after the
// base part is built, and the destructor sets it again before the base destructor runs.
class LiveMainPlayer : public KPlayerBase {
public:
    LiveMainPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    ~LiveMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Each test gets a fresh player that is registered as the main player before the test body runs.
// Messages then go through Dispatch, and results are read from the player's state, the
// sent-message list or the captured log.
class PlayerSystemMessagesTest : public GameTestFixture {
protected:
    PlayerSystemMessagesTest() : m_MainScope(&m_Main) { Bridge(); }
    ~PlayerSystemMessagesTest() noexcept override {}

    // A GM reply: command id at 4, value at 8, second value at 12.
    static std::vector<uint8_t> Reply(uint16_t id, int32_t value, float second = 0.0f, uint8_t word = 0,
                                      uint8_t small = 0, size_t size = 16) {
        std::vector<uint8_t> p(size, 0);
        p[0] = word;
        p[1] = small;
        p[4] = uint8_t(id);
        p[5] = uint8_t(id >> 8);
        // The value is made unsigned before the shifts, so negative values also give their plain
        // 32-bit pattern.
        for (int i = 0; i < 4; ++i) p[size_t(8 + i)] = uint8_t(uint32_t(value) >> (8 * i));
        uint32_t bits;
        // Copies the float's bits rather than its number, so NaN and huge values reach the handler
        // exactly as given.
        std::memcpy(&bits, &second, 4);
        for (int i = 0; i < 4; ++i) p[size_t(12 + i)] = uint8_t(bits >> (8 * i));
        return p;
    }
    // Returns what Dispatch returns, so tests see the handler's own 0 or -1. The bytes go in
    // unchanged, which allows payloads of a wrong length.
    int Send(uint8_t main, uint8_t sub, const std::vector<uint8_t>& bytes) {
        CMessageWriter payload;
        payload.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(main, sub, payload);
    }

    // Must stay declared before m_MainScope: members are built in this order and destroyed in
    // reverse, so the player outlives the scope that points to it.
    LiveMainPlayer m_Main;
    MainPlayerScope m_MainScope;
};

TEST_F(PlayerSystemMessagesTest, TheRequestsGoOutWhole) {
    EXPECT_EQ(m_Main.C2SSystemCmd(1), 0);
    EXPECT_EQ(m_Main.C2SGMCmd(1010, KBasicString(u"1"), 3), 0);
    KVector<SGMTextCell> cells;
    SGMTextCell cell;
    cell.wChar = u'A';
    cell.fWidth = 7.0f;
    cells.PushBack(cell);
    EXPECT_EQ(m_Main.C2SGMCmd(3, cells, 2), 0);
    const std::vector<SSentGameMessage>& sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 3u);
    // 73/1: two bytes the server does not read.
    EXPECT_EQ(sent[0].route, eDestServerType_Game);
    EXPECT_EQ(sent[0].mainType, 73);
    EXPECT_EQ(sent[0].byCmdType, 1);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0}));
    // 70, text form: 16 + 2 x (1 + 1) bytes; count 1, command 1010, "1".
    EXPECT_EQ(sent[1].mainType, 70);
    // The recorded payload leaves out the first 4 bytes of the message: 20 bytes in all, 16 here.
    // Offsets in these checks are therefore 4 lower than in the whole message.
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{0, 0, 0, 1, 0xF2, 0x03, 0, 0, 0, 0, 0, 0, '1', 0, 0, 0}));
    // 70, cell form: 80 + 12 bytes, the cell at 80.
    ASSERT_EQ(sent[2].payload.size(), 80u - 4u + 12u);
    EXPECT_EQ(sent[2].route, 2);
    EXPECT_EQ(sent[2].payload[3], 1);
    // The cell starts at 80 - 4 = 76, and its character is 2 bytes into the cell.
    EXPECT_EQ(sent[2].payload[76 + 2], 'A');

    // Longer than the request holds: refused with a line, nothing sent.
    Sent().Clear();
    KLogCapture log;
    // One character past the limit. The text form needs 16 + 2 x (3110 + 1) = 6238 bytes, while
    // the 3109 characters accepted below need 6236.
    EXPECT_EQ(m_Main.C2SGMCmd(1010, KBasicString(std::u16string(3110, u'x').c_str()), 3), -1);
    KVector<SGMTextCell> many;
    // 514 cells need 80 + 12 x 514 = 6248 bytes; 513 would come to 6236, the same size as the
    // longest text accepted below.
    for (int i = 0; i < 514; ++i) many.PushBack(cell);
    EXPECT_EQ(m_Main.C2SGMCmd(3, many, 2), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(log.Count(u"KPlayerBase::C2SGMCmd"), 2u) << log.Dump();
    // Comes after the check for an empty list because this call is accepted.
    EXPECT_EQ(m_Main.C2SGMCmd(1010, KBasicString(std::u16string(3109, u'x').c_str()), 3), 0);
}

TEST_F(PlayerSystemMessagesTest, GMRepliesAndBroadcasts) {
    // 4: the debug overlay goes off.
    KEngine engine;
    // The scope is declared after the engine and so ends first; the global pointer is not left on
    // a dead engine. It covers the table of cases below as well.
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    engine.m_nDebugMode = 0;
    EXPECT_EQ(Send(70, 0, Reply(4, 0)), 0);
    EXPECT_EQ(engine.m_nDebugMode, KEngine::DEBUG_NONE);

    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        int result;
        const char16_t* line;  // a line the reply writes, or null
    };
    // A valid broadcast that the bad ones are copied from: byte 0 is 32, the kind is 2.0 and the
    // length is 32 + 12 x 3 = 68 bytes.
    std::vector<uint8_t> three = Reply(3, 1, 2.0f, 32, 0, 32 + 36);
    // In this form byte 2 is the number of cells, and the payload length must agree with it
    // exactly.
    three[2] = 3;
    for (int i = 0; i < 3; ++i) {
        // Cells start at 20 and are 12 bytes apart, so the characters land at 22, 34 and 46. Their
        // high bytes stay zero, which is enough for ASCII.
        three[size_t(20 + 12 * i + 2)] = uint8_t(u"GMs"[i]);
        three[size_t(20 + 12 * i + 8)] = 0xFF;
    }
    std::vector<uint8_t> threeShort(three.begin(), three.end() - 1);
    std::vector<uint8_t> threeLong = three;
    threeLong.push_back(0);
    std::vector<uint8_t> badType = three;
    // Bytes 12 to 15 hold the kind as a float, low byte first: 0x40400000 is 3.0. It fits an int,
    // but is still refused.
    badType[12] = 0; badType[13] = 0; badType[14] = 0x40; badType[15] = 0x40;  // 3.0
    // Kinds from the wire that no int holds are no kind (never converted).
    std::vector<uint8_t> typePast32Bits = three;
    // 0x50000000 is 2^33. Converting such a float to int is undefined in C++, so the range has to
    // be checked before the conversion.
    typePast32Bits[12] = 0; typePast32Bits[13] = 0; typePast32Bits[14] = 0; typePast32Bits[15] = 0x50;  // 2^33
    std::vector<uint8_t> typeNaN = three;
    // 0x7FC00000 is a quiet NaN. It compares false with every bound, so a check written only as
    // "too low or too high" would let it pass.
    typeNaN[12] = 0; typeNaN[13] = 0; typeNaN[14] = 0xC0; typeNaN[15] = 0x7F;
    std::vector<uint8_t> typeMinus2 = three;
    typeMinus2[12] = 0; typeMinus2[13] = 0; typeMinus2[14] = 0; typeMinus2[15] = 0xC0;  // -2.0
    const Case cases[] = {
        {"flag query", Reply(3008, 12, 0.0f, 0, 1), 0, u"ShowGameMessage GetMissionFlag FlagID=12, Settings 1"},
        {"key count", Reply(3012, 4, 9.7f), 0, u"ShowGameMessage GetMonKeyCount Monster Index=4, Count 9"},
        // Floats no int holds end at the nearest end of an int; NaN counts 0.
        {"key count past 32 bits", Reply(3012, 4, 2.3e20f), 0,
         u"ShowGameMessage GetMonKeyCount Monster Index=4, Count 2147483647"},
        {"key count under 32 bits", Reply(3012, 4, -3.0e9f), 0,
         u"ShowGameMessage GetMonKeyCount Monster Index=4, Count -2147483648"},
        {"key count NaN", Reply(3012, 4, std::numeric_limits<float>::quiet_NaN()), 0,
         u"ShowGameMessage GetMonKeyCount Monster Index=4, Count 0"},
        {"function flag past 32 bits", Reply(3056, 2, 1.0e10f, 0, 5), 0,
         u"ShowGameMessage GetFunFlag Common Func MainID=2, SubID=2147483647, Settings 5"},
        {"function flag", Reply(3056, 2, 3.0f, 0, 5), 0, u"ShowGameMessage GetFunFlag Common Func MainID=2, SubID=3, Settings 5"},
        {"broadcast of three cells, as a chat line", three, 0, u"ShowGameMessage GMs"},
        {"one byte short", threeShort, -1, u"KPlayerBase::S2CGMCmd broadcast of 3 cells in 67 bytes, dropped"},
        {"one byte long", threeLong, -1, u"KPlayerBase::S2CGMCmd broadcast of 3 cells in 69 bytes, dropped"},
        {"broadcast type 3", badType, -1, nullptr},
        {"broadcast type 2^33", typePast32Bits, -1, nullptr},
        {"broadcast type NaN", typeNaN, -1, nullptr},
        {"broadcast type -2", typeMinus2, -1, nullptr},
        // Nothing is shown; the text id the (empty) table lacks is named once.
        {"word type 2 shows nothing", Reply(3, 0, 0.0f, 2), 0, u"Missing from the game tree: text id 0 (asked by code)\n"},
        {"an unknown command", Reply(9999, 0), -1, u"(src\\GameClientBridge:550) Fatal error!!"},
        {"short", std::vector<uint8_t>(15, 0), -1, u"payload of 15 bytes, 16 needed"},
    };
    for (const Case& c : cases) {
        // Missing names are logged once until reset, so an id already asked for earlier would
        // otherwise leave no line here.
        CMissingNames::Reset();
        KLogCapture log;
        EXPECT_EQ(Send(70, 0, c.payload), c.result) << c.name;
        // A case with a line expects it exactly once; a case without one expects an empty log, so
        // the bad kinds are refused silently with -1.
        if (c.line) EXPECT_EQ(log.Count(c.line), 1u) << c.name << "\n" << log.Dump();
        else EXPECT_EQ(log.Size(), 0u) << c.name << "\n" << log.Dump();
        // Showing nothing: that line alone.
        if (c.line && std::u16string_view(c.line).rfind(u"Missing from", 0) == 0)
            EXPECT_EQ(log.Size(), 1u) << c.name << "\n" << log.Dump();
    }
    // The cells of the valid broadcast are still there after the refused and text-form replies
    // that follow it in the table. The count is asserted first because the next check indexes the
    // list.
    ASSERT_EQ(m_Main.PawnState().m_vecLastBroadcast.Count(), 3);
    EXPECT_EQ(m_Main.PawnState().m_vecLastBroadcast[1].wChar, u'M');
}

// The detail is byte 2 and the cause is the 32-bit value at byte 4. Of the causes listed only 2
// gives code 3; the others give 23, including the unknown 7, which also logs an error and leaves
// the text empty.
TEST_F(PlayerSystemMessagesTest, DropCausesChooseTheirTextAndCode) {
    struct Case {
        uint8_t detail;
        int32_t cause;
        int32_t code;
        bool errorLine;
    } cases[] = {
        {0, 0, 23, false}, {0, 1, 23, false}, {0, 2, 3, false}, {40, 3, 23, false},
        {53, 4, 23, false}, {0, 5, 23, false}, {0, 7, 23, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> p(12, 0);
        p[2] = c.detail;
        for (int i = 0; i < 4; ++i) p[size_t(4 + i)] = uint8_t(uint32_t(c.cause) >> (8 * i));
        KLogCapture log;
        EXPECT_EQ(Send(73, 3, p), 0) << c.cause;
        EXPECT_EQ(m_Main.PawnState().m_nLastDropFunctionCode, c.code) << c.cause;
        EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CDropPlayer() Player is kicked. EDROPCAUSE=")) << log.Dump();
        // The line about the kick has other words before EDROPCAUSE=, so this search finds only
        // the separate error line.
        EXPECT_EQ(log.Contains(u"KPlayerBase::S2CDropPlayer() EDROPCAUSE=7"), c.errorLine) << c.cause;
        if (c.errorLine) {
            EXPECT_TRUE(m_Main.PawnState().m_strLastDropText.IsEmpty());
        }
    }
    // Not the main player: nothing.
    m_Main.m_bMainPlayer = 0;
    // Cause 0 would set 23, so a code that stays 0 shows the message was passed over, even though
    // the result is still 0.
    m_Main.PawnState().m_nLastDropFunctionCode = 0;
    EXPECT_EQ(Send(73, 3, std::vector<uint8_t>(12, 0)), 0);
    EXPECT_EQ(m_Main.PawnState().m_nLastDropFunctionCode, 0);
    m_Main.m_bMainPlayer = 1;
    // 73/2 loads the local patch version; 73/1 is ignored.
    EXPECT_EQ(Send(73, 2, std::vector<uint8_t>(8, 0)), 0);
    // The payload is all zeros; the version is compared with the local one, not with anything
    // sent.
    EXPECT_EQ(m_Main.PawnState().m_nLocalPatchVersion, GetPatchVersion());
    EXPECT_EQ(Send(73, 1, std::vector<uint8_t>(8, 0)), -1);
}

}  // namespace

// "!ClearItem"'s reply: value 0 empties the main player's backpack, any
// other value leaves it alone.
TEST_F(PlayerSystemMessagesTest, TheClearItemReplyEmptiesTheBackpackOnlyWithValueZero) {
    struct Case {
        int32_t value;
        bool emptied;
    };
    // The value that keeps the items runs first, and PutItem must return 0 in both passes. Slot 39
    // is the last of the 40, so the emptying is checked up to the end of the area.
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        CItemAreaMain* backpack = m_Main.GetItemAreaMain();
        backpack->SetMaxArea(40);
        ASSERT_EQ(backpack->PutItem(2, 3001, 5), 0);
        ASSERT_EQ(backpack->PutItem(39, 3002, 1), 0);
        EXPECT_EQ(Send(70, 0, Reply(3091, c.value)), 0) << c.value;
        EXPECT_EQ(backpack->IsEmpty(2) != 0, c.emptied) << c.value;
        EXPECT_EQ(backpack->IsEmpty(39) != 0, c.emptied) << c.value;
        EXPECT_EQ(backpack->GetTotalSize(), 40) << c.value;  // the area keeps its size
        if (!c.emptied) EXPECT_EQ(backpack->GetItemIDByIndex(2), 3001u);
    }
}

namespace {

// A text broadcast of id 5032 (the week soldiers) reads the text of 5053
// (their pay) while ENABLEWEEKSOLDIERPAY is on, as the broadcast messages
// do; the empty table names the id it was asked for.
TEST_F(PlayerSystemMessagesTest, TheWeekSoldierBroadcastFollowsItsSwitch) {
    std::vector<uint8_t> reply = Reply(3, 1, 0.0f, 2);
    // With byte 0 set to 2, bytes 2 and 3 carry the text id instead of a cell count: 5032 is
    // 0x13A8, sent as A8 13.
    reply[2] = uint8_t(5032 & 0xFF);
    reply[3] = uint8_t(5032 >> 8);
    for (const bool pay : {false, true}) {
        SCOPED_TRACE(pay);
        Switches().Set(FO_ENABLEWEEKSOLDIERPAY, pay ? 1 : 0);
        CMissingNames::Reset();
        KLogCapture log;
        // The result is 0 even though the table has no such text; only the log tells which id was
        // looked up.
        EXPECT_EQ(Send(70, 0, reply), 0);
        EXPECT_EQ(log.Count(pay ? u"Missing from the game tree: text id 5053 (asked by code)\n"
                                : u"Missing from the game tree: text id 5032 (asked by code)\n"),
                  1u)
            << log.Dump();
    }
}

}  // namespace
