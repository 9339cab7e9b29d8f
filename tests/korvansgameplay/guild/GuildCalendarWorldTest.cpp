// The test server's guild calendar, through the session world: the page's
// opening gives the date and the calendar right, the month's marks, a
// day's list and an activity are answered from the kept activities, and
// an add, a change and a delete change them with their notices.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "SessionWorldEntry.h"
#include "SessionWorld.h"

namespace guild_calendar_world_test {

testserver::Message Request(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

std::vector<std::pair<int, int>> Kinds(const testserver::Reaction& r) {
    std::vector<std::pair<int, int>> out;
    for (const auto& reply : r.replies)
        if (reply.size() >= 4) out.push_back({reply[2], reply[3]});
    return out;
}

// An add (26/59) of place, name and comment on 2024-11-20, kind 1.
std::vector<uint8_t> Add(const std::u16string& place, const std::u16string& name, const std::u16string& comment) {
    std::vector<uint8_t> b = {2, 0, 26, 59, 0xE8, 0x07, 11, 20, 9, 3, 1, uint8_t(place.size()),
                              uint8_t(comment.size()), 0, uint8_t(name.size()), 0};
    b.resize(100 + 2 * (comment.size() + 1), 0);
    for (size_t i = 0; i < place.size(); ++i) b[16 + 2 * i] = uint8_t(place[i]);
    for (size_t i = 0; i < name.size(); ++i) b[50 + 2 * i] = uint8_t(name[i]);
    for (size_t i = 0; i < comment.size(); ++i) b[100 + 2 * i] = uint8_t(comment[i]);
    return b;
}

TEST(GuildCalendarWorld, TheCalendarIsAnsweredFromTheKeptActivities) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    const std::vector<uint8_t> open = {2, 0, 26, 62, 63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Outside the guild nothing answers.
    for (const auto& kind : Kinds(world.React(Request(open), false))) EXPECT_NE(kind, (std::pair<int, int>{26, 52}));
    world.React(Request({2, 0, 26, 3, 0, 0, 0, 0, 0x77, 0x07, 0, 0, 1, 0, 0, 0}), false);
    const testserver::Reaction opened = world.React(Request(open), false);
    ASSERT_EQ(Kinds(opened), (std::vector<std::pair<int, int>>{{26, 17}, {26, 52}, {26, 54}}));
    EXPECT_EQ((std::vector<uint8_t>(opened.replies[0].begin() + 4, opened.replies[0].end())),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0}));
    const std::vector<uint8_t>& date = opened.replies[1];
    ASSERT_EQ(date.size(), 8u);
    EXPECT_EQ((std::vector<uint8_t>(date.begin() + 4, date.end())), (std::vector<uint8_t>{0xE8, 0x07, 11, 12}));
    // The 12th is marked with kind 2 and lists "Muster" (id 1).
    const testserver::Reaction marks = world.React(Request({2, 0, 26, 53, 0xE8, 0x07, 11, 0, 0, 0, 0, 0}), false);
    ASSERT_EQ(Kinds(marks), (std::vector<std::pair<int, int>>{{26, 54}}));
    EXPECT_EQ((std::vector<uint8_t>(marks.replies[0].begin() + 4, marks.replies[0].end())),
              (std::vector<uint8_t>{0x00, 0x08, 0, 0, 1, 2}));
    const testserver::Reaction day = world.React(Request({2, 0, 26, 55, 0xE8, 0x07, 11, 12, 0, 0, 0, 0}), false);
    ASSERT_EQ(Kinds(day), (std::vector<std::pair<int, int>>{{26, 56}}));
    ASSERT_EQ(day.replies[0].size(), 4u + 4u + 88u);
    EXPECT_EQ(day.replies[0][5], 1);   // on this page
    EXPECT_EQ(day.replies[0][6], 1);   // of the day
    EXPECT_EQ(day.replies[0][11], 1);  // the id
    EXPECT_EQ(Kinds(world.React(Request({2, 0, 26, 57, 0xE8, 0x07, 11, 12, 0, 1, 0, 0}), false)),
              (std::vector<std::pair<int, int>>{{26, 58}}));
    EXPECT_TRUE(Kinds(world.React(Request({2, 0, 26, 57, 0xE8, 0x07, 11, 12, 0, 9, 0, 0}), false)).empty());
    // The add of 108 bytes: kept, notice 56 for its day; a cut one: nothing.
    const testserver::Reaction added = world.React(Request(Add(u"Hall", u"Raid", u"abc")), false);
    ASSERT_EQ(Kinds(added), (std::vector<std::pair<int, int>>{{26, 62}}));
    EXPECT_EQ(added.replies[0][4], 56);
    EXPECT_EQ(added.replies[0][6], 11);
    EXPECT_EQ(added.replies[0][7], 20);
    std::vector<uint8_t> cut = Add(u"Hall", u"Raid", u"abc");
    cut.pop_back();
    EXPECT_TRUE(Kinds(world.React(Request(cut), false)).empty());
    const testserver::Reaction twentieth =
        world.React(Request({2, 0, 26, 55, 0xE8, 0x07, 11, 20, 0, 0, 0, 0}), false);
    ASSERT_EQ(twentieth.replies[0].size(), 4u + 4u + 88u);
    EXPECT_EQ(twentieth.replies[0][8], 9);  // hour
    EXPECT_EQ(twentieth.replies[0][11], 2);  // the next id
    // Change (id 2) and delete answer with their notices.
    std::vector<uint8_t> change = Add(u"Gate", u"Raid", u"abc");
    change.insert(change.begin() + 4, {11, 20, 0, 2});
    change[3] = 61;
    const testserver::Reaction changed = world.React(Request(change), false);
    ASSERT_EQ(changed.replies.size(), 2u);
    EXPECT_EQ(changed.replies[0][4], 59);
    EXPECT_EQ(changed.replies[1][4], 58);
    const testserver::Reaction deleted = world.React(Request({2, 0, 26, 60, 11, 20, 0, 2}), false);
    ASSERT_EQ(deleted.replies.size(), 2u);
    EXPECT_EQ(deleted.replies[0][4], 57);
    EXPECT_EQ(deleted.replies[1][4], 54);
    EXPECT_TRUE(Kinds(world.React(Request({2, 0, 26, 60, 11, 20, 0, 2}), false)).empty());
}

}  // namespace guild_calendar_world_test
