// Server broadcasts (main type 64): each sub command's text and arguments,
// the look-ups that drop a broadcast, the width modes, and bad payloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "KLogCapture.h"
#include "activity/ActivityManager.h"
#include "activity/KOrvanTopPanel.h"
#include "pvp/CountryWarManager.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "npc/KOrvanGMBroadcastDlg.h"

namespace {

// Sets up what the payloads refer to: map instance 9 named Cave, a fresh career manager and the
// dialog that queues the finished messages. The tests read accepted broadcasts back from that
// queue; they never tick the dialog, so messages stay there.
class BroadcastMessageTest : public ChatLinesFixture {
protected:
    BroadcastMessageTest() {
        auto* instance = new SMapInstanceInfo();
        instance->m_nInstanceID = 9;
        instance->m_strName = KBasicString(u"Cave");
        m_pMaps->m_vecInstance.PushBack(instance);
        Singletons().Fresh<CCareerManager>();
        m_pBroadcast = static_cast<KOrvanGMBroadcastDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGMBroadcastDlg", 0, 0, 400, 20, 2, 0, 1));
    }
    // [0] word type 3, [2] the text id, [4] the width mode, then arguments.
    static std::vector<uint8_t> Payload(uint16_t textId, uint32_t widthMode, const std::vector<uint8_t>& args) {
        // The text id goes out low byte first: 5032 is 0x13A8 and becomes A8 13. Just the low byte
        // of the width mode is written, so modes up to 255 fit. The arguments start at offset 8.
        std::vector<uint8_t> p = {3, 0, uint8_t(textId), uint8_t(textId >> 8), uint8_t(widthMode), 0, 0, 0};
        p.insert(p.end(), args.begin(), args.end());
        return p;
    }
    // UTF-16 text, low byte first, closed by a two-byte zero: "Ann" gives eight bytes.
    static std::vector<uint8_t> Units(const std::u16string& text) {
        std::vector<uint8_t> out;
        for (char16_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        out.insert(out.end(), {0, 0});
        return out;
    }
    std::u16string LastText() const {
        // The marker tells an empty queue apart from a message whose text is empty.
        if (!m_pBroadcast || m_pBroadcast->Messages().empty()) return u"<none>";
        std::u16string out;
        for (const SGMTextCell& cell : m_pBroadcast->Messages().back().cells) out += char16_t(cell.wChar);
        return out;
    }
    KOrvanGMBroadcastDlg* m_pBroadcast = nullptr;
};

TEST_F(BroadcastMessageTest, EachSubCommandFormatsItsArguments) {
    ASSERT_NE(m_pBroadcast, nullptr);
    // The first two bytes are instance id 9. In the five after them zeros are skipped, so 3, 0, 7,
    // 0, 12 shows as 3,7,12; five zeros give a fixed text in place of the list.
    std::vector<uint8_t> dna = {9, 0, 3, 0, 7, 0, 12};
    std::vector<uint8_t> noDna = {9, 0, 0, 0, 0, 0, 0};
    // The number comes before the name in the payload but after it in the finished text, "Ann 5".
    std::vector<uint8_t> sub3 = {5, 0};
    const std::vector<uint8_t> ann = Units(u"Ann");
    sub3.insert(sub3.end(), ann.begin(), ann.end());
    struct Case {
        const char* why;
        uint8_t sub;
        std::vector<uint8_t> payload;
        int result;
        std::u16string shown;
    } const cases[] = {
        {"plain text", 0, Payload(5032, 1, {}), 0, u"pay"},
        {"the DNA list 3,7,12", 1, Payload(7101, 1, dna), 0, u"Cave: 3,7,12"},
        {"no DNA", 1, Payload(7101, 0, noDna), 0, u"Cave: NONE DNA DATA"},
        {"an unknown instance", 1, Payload(7101, 1, {8, 0, 1, 0, 0, 0, 0}), -1, u""},
        {"a text and a byte", 3, Payload(7102, 1, sub3), 0, u"Ann 5"},
        {"a byte alone", 5, Payload(7104, 1, {4}), 0, u"lv 4"},
        {"width mode 2", 0, Payload(5032, 2, {}), -1, u""},
        {"an unknown sub command", 11, Payload(5032, 1, {}), -1, u""},
        {"a career out of the table", 2, Payload(7100, 1, {200, 0, 'A', 0, 0, 0}), -1, u""},
        {"cut before its arguments", 1, Payload(7101, 1, {9}), -1, u""},
        {"shorter than its head", 0, {3, 0, 1}, -1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Earlier rows leave their messages in the queue, so growth is measured from here: one
        // more for an accepted broadcast, none for a refused one.
        const size_t before = m_pBroadcast->Messages().size();
        EXPECT_EQ(DispatchBytes(64, c.sub, c.payload), c.result);
        if (c.result == 0) {
            ASSERT_EQ(m_pBroadcast->Messages().size(), before + 1);
            EXPECT_EQ(LastText(), c.shown);
            // The word type 3 from the payload's first byte arrives as the message's kind.
            EXPECT_EQ(m_pBroadcast->Messages().back().kind, 3);
        } else {
            EXPECT_EQ(m_pBroadcast->Messages().size(), before);
        }
    }
}

TEST_F(BroadcastMessageTest, TheWeekSoldierTextFollowsItsSwitch) {
    EXPECT_EQ(DispatchBytes(64, 0, Payload(5032, 1, {})), 0);
    EXPECT_EQ(LastText(), u"pay");
    // The same bytes now give another text, so the switch takes effect on the next broadcast
    // without the dialog being made again.
    Switches().Set(FO_ENABLEWEEKSOLDIERPAY, 1);
    EXPECT_EQ(DispatchBytes(64, 0, Payload(5032, 1, {})), 0);
    EXPECT_EQ(LastText(), u"week pay");
}

TEST_F(BroadcastMessageTest, AWrongWidthModeSaysSoWhileDebugLinesAreOn) {
    DebugLevel().Show(true);
    TakeLines();
    EXPECT_EQ(DispatchBytes(64, 0, Payload(5032, 2, {})), -1);
    const std::vector<std::u16string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"EGMBROADCASTWORDTYPE"), std::u16string::npos);
}

TEST_F(BroadcastMessageTest, ActivityAndWarBroadcastsNameWhatTheyLookUp) {
    // The handler finds a record by the id in the payload and puts the record's name into the
    // text. Activity 4 and war 2 must therefore be stored before anything is dispatched.
    CActivityManager* activities = Singletons().Fresh<CActivityManager>();
    SActivityData fair;
    fair.m_wActivityID = 4;
    fair.m_dwNameStringID = 7108;
    ASSERT_EQ(activities->SetActivityData(fair), 0);
    CCountryWarManager* wars = Singletons().Fresh<CCountryWarManager>();
    SCountryWarListData war2;
    war2.m_nSerialID = 2;
    war2.m_dwNameID = 7107;
    ASSERT_EQ(wars->SetCountryWarListData(war2), 0);
    std::vector<uint8_t> war = {0, 0, 2, 0};  // [8] unused, [10] the serial id
    war.resize(4, 0);
    const std::vector<uint8_t> ann = Units(u"Ann"), bob = Units(u"Bob");
    war.insert(war.end(), ann.begin(), ann.end());
    // The second name has a fixed place: argument byte 38, which is payload byte 46. The first
    // starts at argument byte 4, which leaves it 34 bytes, or 17 UTF-16 units with the terminator.
    war.resize(38, 0);
    war.insert(war.end(), bob.begin(), bob.end());
    std::vector<uint8_t> otherWar = war;
    // This is the low byte of the serial id. Slot 3 holds no war and 8 lies past the slots; both
    // must be dropped with a log line.
    otherWar[2] = 3;
    std::vector<uint8_t> pastWars = war;
    pastWars[2] = 8;
    struct Case {
        const char* why;
        uint8_t sub;
        std::vector<uint8_t> payload;
        int result;
        std::u16string shown;
        // Null means the log is not checked for that row. Ids in the rows are low byte first, so
        // {0, 1} is activity 256.
        const char16_t* logged;
    } const cases[] = {
        {"an activity by id", 6, Payload(7106, 1, {4, 0}), 0, u"the fair opens", nullptr},
        {"an unknown activity", 6, Payload(7106, 1, {5, 0}), -1, u"", u"no activity 5"},
        {"an activity id past the table", 6, Payload(7106, 1, {0, 1}), -1, u"", u"no activity 256"},
        {"an activity cut", 6, Payload(7106, 1, {4}), -1, u"", u"ProcessBroadcastCommand"},
        {"a war by serial id", 8, Payload(7105, 1, war), 0, u"Ann and Bob at the war", nullptr},
        {"an empty war slot", 8, Payload(7105, 1, otherWar), -1, u"", u"no war 3"},
        {"a serial id past the slots", 8, Payload(7105, 1, pastWars), -1, u"", u"no war 8"},
        {"a war cut before its serial id", 8, Payload(7105, 1, {0, 0}), -1, u"", u"ProcessBroadcastCommand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KLogCapture log;
        const size_t before = m_pBroadcast->Messages().size();
        EXPECT_EQ(DispatchBytes(64, c.sub, c.payload), c.result);
        if (c.result == 0) {
            ASSERT_EQ(m_pBroadcast->Messages().size(), before + 1);
            EXPECT_EQ(LastText(), c.shown);
        } else {
            EXPECT_EQ(m_pBroadcast->Messages().size(), before);
        }
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
    }
}

// With the switch on, the broadcast clears the activity's new flag, and the button stops shining
// if no prizes wait. With two prizes waiting the flag is still cleared but the button stays lit.
// With the switch off both keep their values.
TEST_F(BroadcastMessageTest, ANewActivityStopsTheShiningButtonOnce) {
    CActivityManager* activities = Singletons().Fresh<CActivityManager>();
    auto* panel = static_cast<KOrvanTopPanel*>(UI().Manager()->CreateKDialog(u"KOrvanTopPanel", 0, 0, 400, 40, 2, 0, 1));
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* why;
        bool shrink;
        int32_t prizes;
        int32_t shiningAfter;
        int32_t newAfter;
    } const cases[] = {
        {"switch on, no prizes: stops", true, 0, 0, 0},
        {"switch on, prizes waiting: keeps shining", true, 2, 1, 0},
        {"switch off: nothing changes", false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SActivityData fair;
        fair.m_wActivityID = 4;
        fair.m_dwNameStringID = 7108;
        fair.m_bNewActivity = 1;
        // Storing id 4 again renews the record: the second row leaves the flag at 0, yet the third
        // needs it at 1.
        ASSERT_EQ(activities->SetActivityData(fair), 0);
        Switches().Set(FO_ENABLESHRINKACTIVITYBTN, c.shrink ? 1 : 0);
        m_Player.m_nPrizeSize = c.prizes;
        panel->KOrvanTopPanelSetActivityBtnIsShining(1);
        EXPECT_EQ(DispatchBytes(64, 6, Payload(7106, 1, {4, 0})), 0);
        EXPECT_EQ(LastText(), u"the fair opens");
        EXPECT_EQ(panel->IsActivityBtnShining(), c.shiningAfter);
        SActivityData* activity = nullptr;
        ASSERT_EQ(activities->GetActivityDataByID(4, activity), 0);
        EXPECT_EQ(activity->m_bNewActivity, c.newAfter);
    }
}

}  // namespace

namespace {

class TeamSearchResultTest : public ChatLinesFixture {};

TEST_F(TeamSearchResultTest, EachResultCodeShowsItsMessage) {
    // Indexed by result code 0 to 20; the zero at index 10 marks a code that shows no message.
    const uint32_t expected[21] = {14312, 14313, 14314, 51014, 51020, 51021, 51022, 51023, 51024, 51025, 0,
                                   51031, 51032, 51033, 51034, 51035, 51036, 51037, 51004, 51004, 51038};
    for (int form = 0; form < 2; ++form) {
        Switches().Set(FO_ENABLENEWSEARCHTEAM, form);
        for (uint8_t code = 0; code <= 21; ++code) {
            // The cast makes the trace print a number, as a uint8_t would be streamed as a
            // character.
            SCOPED_TRACE(::testing::Message() << "form " << form << " code " << int(code));
            TakeLines();
            EXPECT_EQ(DispatchBytes(66, 9, {code}), 0);
            const std::vector<std::u16string> lines = TakeLines();
            // The range check has to come first, because code 21 would index past the 21 entries.
            // With the switch off codes 0, 1 and 2 show a line; with it on, codes 0 to 20 do,
            // except 10. A code that shows nothing still returns 0.
            const bool shows = code <= 20 && expected[code] && (form == 1 || code <= 2);
            ASSERT_EQ(lines.size(), shows ? 1u : 0u);
        }
    }
    KLogCapture log;
    // Without a code byte the dispatch fails, unlike an unknown code, and sub command 3 is refused
    // even with a payload.
    EXPECT_EQ(DispatchBytes(66, 9, {}), -1);
    EXPECT_EQ(DispatchBytes(66, 3, {1}), -1);
}

}  // namespace
