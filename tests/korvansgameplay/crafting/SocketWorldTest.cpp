// The test server's socket services: the say line "jeweller" calls the
// jeweller (NPC 44) with a weapon whose extension carries its sockets and
// limit, and a socket answer of result 0 changes those sockets and sends the
// weapon's extension before the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SessionWorldEntry.h"
#include "ItemWorld.h"
#include "SessionWorld.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"
#include "items/CompItemData.h"

namespace {

testserver::Message Login() {
    testserver::Message login = SessionWorldEntryMessage();
    return login;
}

testserver::Message Say(const std::u16string& text) {
    testserver::Message m;
    m.bytes = {3, 0, 20, 0x10, 0, 0, 0, 0};
    for (char16_t c : text) {
        m.bytes.push_back(uint8_t(c));
        m.bytes.push_back(uint8_t(c >> 8));
    }
    m.bytes.push_back(0);
    m.bytes.push_back(0);
    return m;
}

template <class R>
testserver::Message Request(uint8_t sub, const R& record) {
    CMessageWriter w;
    record.Write(w);
    testserver::Message m;
    m.bytes = {3, 0, 48, sub};
    m.bytes.insert(m.bytes.end(), w.Data(), w.Data() + w.Length());
    return m;
}

bool Is(const std::vector<uint8_t>& message, uint8_t main, uint8_t sub) {
    return message.size() >= 4 && message[2] == main && message[3] == sub;
}

// The sockets an extension message gives its one item (read as the client
// reads it).
std::vector<uint16_t> SocketsOf(const std::vector<uint8_t>& message, uint16_t* limit) {
    // route, pad, type, sub; head: area, page, data length, count, re-show, 2 pad, target; then link.
    const size_t data = 4 + 16;
    CCompItemData item;
    const int32_t used = item.Unpack_New3(0, message.data() + data + 2, int32_t(message.size() - data - 2));
    if (used < 0) return {0xDEAD};
    if (limit) *limit = item.GetEquipInfo_AdditiveValue(4);
    std::vector<uint16_t> out;
    for (int32_t k = 0; k < item.GetMountStoneCount(); ++k) out.push_back(item.GetMountStone_StoneID(k));
    return out;
}

TEST(SocketWorld, TheJewellerComesWithTheWeaponAndASocketAnswerChangesItsSockets) {
    using testserver::SessionWorld;
    SessionWorld::Options options;
    options.spawnSample = true;
    SessionWorld world(options);
    world.React(Login(), true);
    const testserver::Reaction call = world.React(Say(u"jeweller"), false);
    const auto find = [&](uint8_t main, uint8_t sub) {
        return std::find_if(call.replies.begin(), call.replies.end(), [&](const auto& m) { return Is(m, main, sub); });
    };
    ASSERT_NE(find(7, 2), call.replies.end()) << "the jeweller's spawn";
    const auto extension = find(50, 14);
    ASSERT_NE(extension, call.replies.end());
    uint16_t limit = 0;
    EXPECT_EQ(SocketsOf(*extension, &limit), std::vector<uint16_t>{});
    EXPECT_EQ(limit, SessionWorld::kJewellerSocketLimit);
    const auto begin = find(54, 0);
    ASSERT_NE(begin, call.replies.end());
    EXPECT_EQ((*begin)[8], uint8_t(SessionWorld::kJewellerId & 0xFF));
    EXPECT_EQ((*begin)[15], uint8_t(SessionWorld::kJewellerId >> 56));
    // Called once only: the line again is only said.
    for (const auto& reply : world.React(Say(u"jeweller"), false).replies) EXPECT_TRUE(Is(reply, 20, 16));

    const uint8_t slot = SessionWorld::kJewellerWeaponSlot;
    SItemPunchHoleRequest punch;
    punch.byEquipIndex = slot;
    punch.byToolIndex = slot + 1;
    punch.unEquipID = SessionWorld::kJewellerWeaponId;
    punch.unToolID = SessionWorld::kJewellerToolId;
    const testserver::Reaction punched = world.React(Request(4, punch), false);
    ASSERT_EQ(punched.replies.size(), 2u);
    ASSERT_TRUE(Is(punched.replies[0], 50, 14));  // the sockets first, then the answer
    EXPECT_EQ(SocketsOf(punched.replies[0], nullptr), std::vector<uint16_t>{0xFFFE});
    EXPECT_TRUE(Is(punched.replies[1], 48, 4));

    SItemMountStoneRequest mount;
    mount.byEquipIndex = slot;
    mount.byStoneIndex = slot + 2;
    mount.unEquipID = SessionWorld::kJewellerWeaponId;
    mount.unStoneID = SessionWorld::kJewellerStoneId;
    const testserver::Reaction mounted = world.React(Request(5, mount), false);
    ASSERT_EQ(mounted.replies.size(), 2u);
    EXPECT_EQ(SocketsOf(mounted.replies[0], nullptr), std::vector<uint16_t>{uint16_t(SessionWorld::kJewellerStoneId)});

    SItemDismountStoneRequest dismount;
    dismount.byEquipIndex = slot;
    dismount.bySocketIndex = 0;
    dismount.unEquipID = SessionWorld::kJewellerWeaponId;
    dismount.unStoneID = SessionWorld::kJewellerStoneId;
    const testserver::Reaction removed = world.React(Request(6, dismount), false);
    ASSERT_EQ(removed.replies.size(), 2u);
    EXPECT_EQ(SocketsOf(removed.replies[0], nullptr), std::vector<uint16_t>{0xFFFE});
    // An empty socket has nothing to take off: the answer alone.
    EXPECT_EQ(world.React(Request(6, dismount), false).replies.size(), 1u);
}

}  // namespace
