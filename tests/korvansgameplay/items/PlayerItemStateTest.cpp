// The player's item state (items/PlayerItemState.h): each player's own,
// made with it; the ticket and unbind getters answer within their lists;
// and the player's header stays off the state and the item headers it
// holds, so an edit of them does not recompile every file that knows the
// player.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HeaderReach.h"
#include "items/PlayerItemState.h"
#include "pawn/KPlayerBase.h"

TEST(PlayerItemState, EachPlayerHoldsItsOwnStateMadeWithIt) {
    KPlayerBase first;
    KPlayerBase second;
    ASSERT_NE(&first.ItemState(), &second.ItemState());
    first.ItemState().m_vecItemCoolDown.PushBack(SItemCoolDownEntry{5001, 3.0f});
    first.ItemState().m_nBackpackSize = 40;
    EXPECT_EQ(second.ItemState().m_vecItemCoolDown.Count(), 0);
    EXPECT_EQ(second.ItemState().m_nBackpackSize, 0);
    EXPECT_EQ(second.GetItemCoolDown(5001), 0.0f);
    EXPECT_EQ(first.GetItemCoolDown(5001), 3.0f);
    // The item areas are made on first use and kept.
    EXPECT_FALSE(second.ItemState().m_pItemAreaMain);
    EXPECT_EQ(second.GetItemAreaMain(), second.GetItemAreaMain());
    EXPECT_NE(second.GetItemAreaMain(), first.GetItemAreaMain());
}

TEST(PlayerItemState, TheTicketAndUnbindGettersAnswerWithinTheirLists) {
    KPlayerBase player;
    player.ItemState().m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{3, 0, 100});
    player.ItemState().m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{7, 0, 200});
    player.ItemState().m_vecPaymentUnbind.PushBack(SPaymentUnbindData{4, 0, 10});
    const struct {
        int32_t index;
        int32_t ticketSlot, unbindSlot;  // -1: null
    } cases[] = {{-1, -1, -1}, {0, 3, 4}, {1, 7, -1}, {2, -1, -1}};
    for (const auto& c : cases) {
        const STimeLimitTicketData* ticket = player.GetTimeLimitTicketData(c.index);
        const SPaymentUnbindData* unbind = player.GetPaymentUnbindData(c.index);
        EXPECT_EQ(ticket ? int32_t(ticket->wBackpackIndex) : -1, c.ticketSlot) << c.index;
        EXPECT_EQ(unbind ? int32_t(unbind->wBackpackIndex) : -1, c.unbindSlot) << c.index;
    }
}

TEST(PlayerItemState, ThePlayersHeaderReachesNeitherTheStateNorTheItemHeadersItHolds) {
    const std::set<std::string> seen = HeadersReachedFrom("pawn/KPlayerBase.h", LibraryIncludeFolders());
    ASSERT_TRUE(seen.count("pawn/KPawnBase.h")) << "the player's header was not read";
    for (const char* header : {"items/PlayerItemState.h", "items/ItemAreaMain.h", "items/CompItemData.h",
                               "items/RentService.h", "items/ItemUseMessages.h", "base/EquipLowerLevData.h"})
        EXPECT_FALSE(seen.count(header)) << header;
}
