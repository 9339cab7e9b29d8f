// The main player's messages, byte for byte (unwritten bytes zero), and the
// packing of map values into the move message.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "WalkFixture.h"

namespace {

// Checks the bytes that the main player's senders put on the wire, and the two static helpers that
// prepare map values and the facing for them. The packing tests need no world, so they use plain
// TEST. The message tests call each sender with the connection open, read the single recorded
// message, and then repeat two senders with the connection closed.
class MainPlayerMessagesTest : public WalkFixture {
protected:
    const SSentGameMessage& Last() { return Sent().Sent().back(); }
};

// The packed value is (world + half) * 8, cut to an integer and held to 0..65535. For -0.1 with
// half 512 that is 511.9 * 8 = 4095.2, so 4095. For 7679.875 it is 8191.875 * 8 = 65535, the last
// value that fits.
TEST(MainPlayerPackingTest, MapValuesAreTruncatedTowardZeroAndHeldToSixteenBits) {
    struct Case {
        float world;
        int32_t half;
        uint16_t packed;
    };
    const Case cases[] = {
        {0.0f, 512, 4096},       {-512.0f, 512, 0},          {511.99f, 512, 8191},
        {-0.1f, 512, 4095},      {0.12f, 512, 4096},         {-0.124f, 512, 4095},
        {0.0f, 1025 / 2, 4096},  // odd width 1025: half 512
        {7680.0f, 512, 65535},   // 8192 units from the corner and beyond: the edge
        {100000.0f, 512, 65535}, {-513.0f, 512, 0},          // off the low edge
        {-600.0f, 512, 0},       {7679.875f, 512, 65535},    {7679.75f, 512, 65534},
    };
    for (const Case& k : cases)
        EXPECT_EQ(KMainPlayerController::PackMapCoord(k.world, k.half), k.packed) << k.world << " " << k.half;
}

// Bits 8 to 15 are kept and the rest dropped, so a full turn of 0x10000 gives 0 again. Negative
// yaws work through their two's complement bits: -256 ends in 0xFF00 and gives 255.
TEST(MainPlayerPackingTest, TheFacingByteIsTheYawsHighByte) {
    struct Case {
        int32_t yaw;
        uint8_t facing;
    };
    const Case cases[] = {{0, 0}, {0x8000, 128}, {-256, 255}, {0xFF, 0}, {0x10000, 0}, {0x4080, 0x40}, {-1, 255}};
    for (const Case& k : cases) EXPECT_EQ(KMainPlayerController::FacingByte(k.yaw), k.facing) << k.yaw;
}

TEST_F(MainPlayerMessagesTest, EverySenderWritesItsBytes) {
    // This yaw is where the facing byte 128 in the move row comes from.
    m_pMain->m_Rot.yaw = 0x8000;
    KPlayerBase* target = MakePlayer(0x0807060504030201ull, KVector3{0.0f, 0.0f, 0.0f}, false);
    // The id's bytes are 1 to 8 from the lowest up, so the skill interruption row shows both that
    // the target's id is sent and that it is little-endian.
    m_pMain->SetTargetPawn(target);
    struct Case {
        const char* what;
        // Held as a callable so that the message is sent inside the loop, after the list has been
        // cleared.
        std::function<int()> send;
        uint8_t mainType, sub;
        std::vector<uint8_t> payload;
    };
    // Half the map is 256 here. The start's x of 0 packs to 256 * 8 = 0x0800 and its y of -0.1 to
    // 2047.2, cut to 0x07FF; both go out low byte first, and z is not sent. The launch move sends
    // plain floats from the map's corner instead, so a y of 0 becomes 256.0f, the bytes 0, 0,
    // 0x80, 0x43.
    const Case cases[] = {
        {"move: kind, facing, flag, packed start and target",
         [&] { return Main()->SendMove(KVector3{0.0f, -0.1f, 9.0f}, KVector3{-256.0f, 255.99f, 0.0f}, 2, 1); }, 35, 1,
         {2, 128, 0, 1, 0x00, 0x08, 0xFF, 0x07, 0x00, 0x00, 0xFF, 0x0F}},
        {"launch move: 8 zero bytes, map floats",
         [&] { return Main()->SendLaunchMove(KVector3{-256.0f, 0.0f, 0.0f}); }, 42, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x43}},
        {"skill with option -1",
         [&] { return Main()->SendSkill(0x1234, 3, 0x1122334455667788ull, 1.0f, -2.0f, -1); }, 42, 1,
         {3, 255, 0x34, 0x12, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0}},
        {"skill interruption: kind 2, the target's id",
         [&] { return Main()->SendInterruptSkill(); }, 43, 2, {0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"walk interruption: kind 0, serial, enemy",
         [&] { return Main()->SendInterruptMove(0xBEEF, 9); }, 43, 2, {0, 0, 0xEF, 0xBE, 9, 0, 0, 0, 0, 0, 0, 0}},
        {"gather", [&] { return Main()->C2SGather(0x0102); }, 39, 0, {1, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0}},
        {"sit down in style 3", [&] { return Main()->SendSitdown(1, 3); }, 36, 4, {16, 1, 3, 0}},
        {"stand up leaves the style unwritten", [&] { return Main()->SendSitdown(0, 3); }, 36, 4, {16, 0, 0, 0}},
        {"furniture information", [&] { return Main()->SendFurnitureInfo(7, 0x0203); }, 26, 99, {7, 0, 3, 2}},
    };
    for (const Case& k : cases) {
        Sent().Clear();
        EXPECT_EQ(k.send(), 0) << k.what;
        ASSERT_EQ(Sent().Sent().size(), 1u) << k.what;
        EXPECT_EQ(Last().route, 3) << k.what;
        EXPECT_EQ(Last().mainType, k.mainType) << k.what;
        EXPECT_EQ(Last().byCmdType, k.sub) << k.what;
        EXPECT_EQ(Last().payload, k.payload) << k.what;
    }
}

TEST_F(MainPlayerMessagesTest, WithoutAConnectionTheSendersAnswerMinusOne) {
    // With the connection closed a sender must return -1 and record nothing.
    Sent().SetOpen(false);
    EXPECT_EQ(Main()->SendMove(m_pMain->m_Pos, m_pMain->m_Pos, 1, 1), -1);
    EXPECT_EQ(Main()->C2SGather(1), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
