// The foothold holders of 78/1: records stored by map and overwritten, the
// held test, the records read within the payload, and 78/0's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "../chat/ChatLinesSupport.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "guild/GuildManager.h"
#include "pvp/FootholdWarManager.h"

namespace {

// Lays out one 48-byte record, low byte first: 8 bytes of guild, 4 of map, 34 of name (17 UTF-16
// units) and 2 of badge version. A shorter name is filled with zeros, so "Lions" leaves 12 zero
// units; a name of 17 units fills the field and has no terminator.
std::vector<uint8_t> Record(uint64_t guild, uint32_t map, const std::u16string& name, uint16_t badge = 3) {
    std::vector<uint8_t> b;
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(guild >> (8 * i)));
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(map >> (8 * i)));
    for (size_t i = 0; i < 17; ++i) {
        const uint16_t u = i < name.size() ? uint16_t(name[i]) : 0;
        b.insert(b.end(), {uint8_t(u), uint8_t(u >> 8)});
    }
    b.insert(b.end(), {uint8_t(badge), uint8_t(badge >> 8)});
    return b;
}

class FootholdWarTest : public GameTestFixture {
protected:
    // The switch has to be on before a test sends 78/1, because with it off the manager keeps no
    // record.
    FootholdWarTest() {
        m_pFootholds = Singletons().Fresh<CFootholdWarManager>();
        Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
    }
    // Sends 78/1 with a 4-byte head: the count and three zero bytes. The count is passed apart
    // from the records, so a test can claim more records than the payload carries.
    int Update(uint8_t count, const std::vector<std::vector<uint8_t>>& records) {
        CMessageWriter w;
        w.WriteU8(count);
        w.WriteZeros(3);
        for (const auto& r : records)
            for (uint8_t b : r) w.WriteU8(b);
        return Dispatch(78, 1, w);
    }
    CFootholdWarManager* m_pFootholds = nullptr;
};

TEST_F(FootholdWarTest, HoldersAreKeptByMapAndTestedWhole) {
    // The record for map 20001 is stored although its name is empty, so the lookup finds it and
    // only the held test turns it down.
    Update(3, {Record(0x77, 20000, u"Lions"), Record(0x78, 0, u"Nowhere"), Record(0x79, 20001, u"")});
    EXPECT_EQ(m_pFootholds->FootholdCount(), 2u) << "map 0 is skipped";
    struct Case {
        uint32_t map;
        int32_t held;
        std::u16string name;
    };
    // A holder without a name is not held.
    const Case cases[] = {{20000, 1, u"Lions"}, {20001, 0, u""}};
    for (const Case& c : cases) {
        const SFootholdData* data = m_pFootholds->GetFootholdDataByMapID(c.map);
        ASSERT_NE(data, nullptr) << c.map;
        EXPECT_EQ(CFootholdWarManager::IsFootholdOwned(data), c.held) << c.map;
        EXPECT_EQ(data->OwnerName().View(), c.name) << c.map;
    }
    // A map no record named gives null, and the held test takes null as not held, so a lookup's
    // result can be passed to it directly.
    EXPECT_EQ(m_pFootholds->GetFootholdDataByMapID(5), nullptr);
    EXPECT_EQ(CFootholdWarManager::IsFootholdOwned(nullptr), 0);
    // A record of holder 0 clears the map's holder.
    Update(1, {Record(0, 20000, u"Lions")});
    // The record still carries the name "Lions", so guild 0 alone is enough to make the map not
    // held.
    EXPECT_EQ(CFootholdWarManager::IsFootholdOwned(m_pFootholds->GetFootholdDataByMapID(20000)), 0);
    // An unterminated name is cut at its field.
    Update(1, {Record(0x77, 20002, std::u16string(17, u'n'))});
    // All 17 units must come back, and the badge version that follows the name in the record must
    // not be read as an 18th.
    EXPECT_EQ(m_pFootholds->GetFootholdDataByMapID(20002)->OwnerName().View(), std::u16string(17, u'n'));
}

// A holder's badge is asked for (26/87 with the version held) unless the
// badge held already has the version the record names; holder 0 asks for
// none.
TEST_F(FootholdWarTest, AHoldersBadgeIsAskedForUnlessItsVersionIsHeld) {
    CGuildManager* guilds = Singletons().Fresh<CGuildManager>();
    auto held = std::make_unique<SGuildIcon>();
    // This is the version a request has to carry: when a record names version 4, the bytes sent
    // still end in 3, 0.
    held->wVersion = 3;
    guilds->m_mapGuildIcon[0x77] = std::move(held);
    const auto badgeRequests = [&] {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 26 && m.byCmdType == 87) out.push_back(m);
        return out;
    };
    struct Case {
        const char* why;
        uint64_t guild;
        uint16_t badge;
        // Ten bytes: the guild id in eight, low byte first, then the held version in two, which is
        // 0 when no badge is held.
        std::vector<uint8_t> sent;  // the request's payload, empty for none
    } const cases[] = {
        {"the version held", 0x77, 3, {}},
        {"a newer version", 0x77, 4, {0x77, 0, 0, 0, 0, 0, 0, 0, 3, 0}},
        {"no badge held", 0x78, 1, {0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no holder", 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sent().Clear();
        // The first two cases name the same guild for the same map, so it is the badge version and
        // not a change of holder that brings the request.
        Update(1, {Record(c.guild, 20000, u"Lions", c.badge)});
        const auto sent = badgeRequests();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(std::vector<uint8_t>(sent[0].payload.begin(), sent[0].payload.begin() + 10), c.sent);
    }
}

TEST_F(FootholdWarTest, RecordsPastThePayloadAreDroppedWithALine) {
    KLogCapture log;
    // The payload is 4 + 48 = 52 bytes, so one of the four claimed records can be read; that one
    // is still stored.
    Update(4, {Record(0x77, 20000, u"Lions")});
    EXPECT_EQ(m_pFootholds->FootholdCount(), 1u);
    EXPECT_TRUE(log.Contains(u"4 records, the payload holds 1")) << log.Dump();
    CMessageWriter cut;
    cut.WriteU8(1);
    Dispatch(78, 1, cut);
    EXPECT_TRUE(log.Contains(u"payload of 1 bytes, 4 needed")) << log.Dump();
    // With the switch off nothing is kept.
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
    // No earlier record named map 30000, so a null here cannot be confused with an entry kept from
    // before.
    Update(1, {Record(0x77, 30000, u"Lions")});
    EXPECT_EQ(m_pFootholds->GetFootholdDataByMapID(30000), nullptr);
}

// 78/0: code 2 shows the string tables' text 4083 as its game message;
// the other codes show nothing.
class FootholdResultTest : public ChatLinesFixture {};

TEST_F(FootholdResultTest, CodeTwoShowsItsGameText) {
    m_Tables.Set(GameTextTables::kBase, "4083\tx\t0\t4\n");
    m_Tables.Set(GameTextTables::kHome, "4083\t#4083 no foothold\n");
    // The tables must be written out before Init, which loads the text that code 2 looks up.
    m_Tables.Write(m_Tree);
    ASSERT_EQ(m_pStrings->Init(), 0);
    Singletons().Fresh<CFootholdWarManager>();
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
    TakeLines();
    // Code 2 goes last and the lines are compared as a whole list, so a line from any of the other
    // three codes would fail the check.
    for (const uint8_t code : {0, 1, 3, 2}) {
        CMessageWriter w;
        w.WriteU8(code);
        EXPECT_EQ(Dispatch(78, 0, w), 0) << int(code);
    }
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#4083 no foothold"}));
}

}  // namespace
