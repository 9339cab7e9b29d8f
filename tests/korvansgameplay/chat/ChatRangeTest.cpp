// The players a range line names: those within 150 units of the main
// player over the ground (the octree's answer for the box around it), at
// most the 25 nearest, their ids in the 20/16 message after the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "GameMessageTestSupport.h"
#include "chat/ChatManager.h"

namespace {

class ChatRangeTest : public WalkFixture {
protected:
    void TearDown() override {
        for (KPlayerBase* player : m_vecFiled) m_pLevel->m_Octree.DelKActor(player);
        WalkFixture::TearDown();
    }
    KPlayerBase* Around(uint64_t id, float dx, float dy) {
        KPlayerBase* player = MakePlayer(id, KVector3{-150.0f + dx, -150.0f + dy, 0.0f}, false);
        player->m_vWorldCenter = player->m_Pos;  // where the octree files it
        EXPECT_EQ(m_pLevel->m_Octree.AddKActor(player), 1);
        m_vecFiled.push_back(player);
        return player;
    }
    // What the octree finds round the speaker (the range's box), as (squared
    // ground distance, id) in its order; a stable sort of it by distance when
    // it holds more than 25 gives the named, nearest first.
    std::vector<std::pair<float, uint64_t>> FoundInTheBox() {
        KOBB box;
        box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = m_pMain->m_Pos;
        box.m_vExtent = KVector3{150.0f, 150.0f, 150.0f};
        KVector<KActor*> found;
        m_pLevel->m_Octree.GetActorByRegion(box, 2, 1, found);
        std::vector<std::pair<float, uint64_t>> ordered;
        for (KActor* actor : found) {
            const float dx = actor->m_Pos.x - m_pMain->m_Pos.x, dy = actor->m_Pos.y - m_pMain->m_Pos.y;
            ordered.push_back({dx * dx + dy * dy, static_cast<KPlayerBase*>(actor)->GetObjectID()});
        }
        return ordered;
    }
    std::vector<KPlayerBase*> m_vecFiled;
};

TEST_F(ChatRangeTest, PlayersWithinOneHundredFiftyUnitsAreNamed) {
    struct Case {
        float dx, dy;
        bool named;
    } const cases[] = {
        {100.0f, 0.0f, true},
        {0.0f, 149.0f, true},
        {-60.0f, -80.0f, true},     // 100 units
        {150.0f, 0.0f, false},      // exactly 150: not below
        {106.1f, 106.1f, false},    // 150.05 units on the diagonal
        {140.0f, 140.0f, false},    // inside the box, outside the circle
    };
    // The speaker's own actor is named too (distance 0): the server echoes
    // the line to it through the list.
    m_pMain->m_vWorldCenter = m_pMain->m_Pos;
    ASSERT_EQ(m_pLevel->m_Octree.AddKActor(m_pMain), 1);
    m_vecFiled.push_back(m_pMain);
    std::vector<uint64_t> expected{m_pMain->GetObjectID()};
    uint64_t id = 0x2000000000000100ull;
    for (const Case& c : cases) {
        Around(id, c.dx, c.dy);
        if (c.named) expected.push_back(id);
        ++id;
    }
    std::vector<uint64_t> named = CChatManager::RangeRecipients();
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);

    Sent().Clear();
    CChatManager::Instance()->C2GSProcessChat_SendRange(0x10, KBasicString(u"hi"));
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const std::vector<uint8_t>& payload = Sent().Sent()[0].payload;
    ASSERT_EQ(payload.size(), 8u + 8u * expected.size() + 2u * 2u);
    EXPECT_EQ(payload[0], 2);
    EXPECT_EQ(payload[1], expected.size());
    std::vector<uint64_t> written;
    for (size_t k = 0; k < expected.size(); ++k) {
        uint64_t v = 0;
        for (int b = 7; b >= 0; --b) v = (v << 8) | payload[4 + 8 * k + size_t(b)];
        written.push_back(v);
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(payload[4 + 8 * expected.size()], 'h');
}

TEST_F(ChatRangeTest, OfMoreThanTwentyFiveTheNearestAreNamed) {
    std::vector<uint64_t> nearest;
    for (int i = 0; i < 30; ++i) {
        const uint64_t id = 0x2000000000000200ull + uint64_t(i);
        Around(id, 10.0f + 4.0f * float(29 - i), 0.0f);  // the last made is the nearest
        if (i >= 5) nearest.push_back(id);
    }
    std::vector<uint64_t> named = CChatManager::RangeRecipients();
    ASSERT_EQ(named.size(), 25u);
    EXPECT_EQ(named.front(), nearest.back()) << "nearest first";
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, nearest);
}

TEST_F(ChatRangeTest, AmongEqualDistancesTheOrderFoundDecides) {
    // Thirty-two players at eight distances, four at each (on the two axes,
    // so that each four are exactly as far): the 25 named are the nearest,
    // nearest first, in the octree's order among equals, as a stable sort
    // of what it found gives.
    uint64_t id = 0x2000000000000300ull;
    for (float d : {50.0f, 20.0f, 80.0f, 35.0f, 65.0f, 10.0f, 95.0f, 120.0f}) {
        Around(id++, d, 0.0f);
        Around(id++, 0.0f, -d);
        Around(id++, -d, 0.0f);
        Around(id++, 0.0f, d);
    }
    std::vector<std::pair<float, uint64_t>> ordered = FoundInTheBox();
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(ordered.size(), 32u);
    std::vector<uint64_t> expected;
    for (size_t k = 0; k < 25; ++k) expected.push_back(ordered[k].second);
    EXPECT_EQ(CChatManager::RangeRecipients(), expected);
}

// Around the bound of 25: up to 25 players are named in the octree's order,
// more are cut to the nearest 25, nearest first, the octree's order among
// equal distances (a stable sort of what it found). The distances repeat
// in threes, so ties fall across the cut.
TEST_F(ChatRangeTest, AroundTwentyFiveTheNamedAreAStableSortOfTheFound) {
    for (int players : {0, 1, 24, 25, 26, 27, 40}) {
        for (KPlayerBase* player : m_vecFiled) m_pLevel->m_Octree.DelKActor(player);
        m_vecFiled.clear();
        for (int i = 0; i < players; ++i) {
            const float d = 10.0f + 7.0f * float((i * 5) % 9);
            const int side = i % 4;
            Around(0x2000000000000500ull + uint64_t(players) * 64u + uint64_t(i), side == 0 ? d : side == 2 ? -d : 0.0f,
                   side == 1 ? d : side == 3 ? -d : 0.0f);
        }
        std::vector<std::pair<float, uint64_t>> ordered = FoundInTheBox();
        ASSERT_EQ(ordered.size(), size_t(players));
        if (ordered.size() > 25)
            std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<uint64_t> expected;
        for (size_t k = 0; k < ordered.size() && k < 25; ++k) expected.push_back(ordered[k].second);
        EXPECT_EQ(CChatManager::RangeRecipients(), expected) << players << " players";
    }
}

TEST_F(ChatRangeTest, TheRangeFollowsTheSpeaker) {
    const KPlayerBase* before = Around(0x2000000000000400ull, 20.0f, 0.0f);
    const KPlayerBase* after = Around(0x2000000000000401ull, 20.0f, 200.0f);
    EXPECT_EQ(CChatManager::RangeRecipients(), std::vector<uint64_t>{before->GetObjectID()});
    const KVector3 home = m_pMain->m_Pos;
    m_pMain->m_Pos.y += 200.0f;
    EXPECT_EQ(CChatManager::RangeRecipients(), std::vector<uint64_t>{after->GetObjectID()});
    m_pMain->m_Pos = home;
    EXPECT_EQ(CChatManager::RangeRecipients(), std::vector<uint64_t>{before->GetObjectID()});
}

}  // namespace
