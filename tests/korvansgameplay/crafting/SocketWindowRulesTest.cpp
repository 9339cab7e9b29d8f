/*
 * Checks the rules that the punch, mount and dismount windows use to compute rates, pick answer
 * texts, plan socket pictures and confirm a choice, mostly through static functions that need no
 * open window. The rate and message tests run rows of inputs against expected numbers. The picture
 * tests share a fixture with item tables and one weapon; a test rewrites the weapon's socket list,
 * then asks the dialogs what they make of it. In that list 0xFFFE is an opened socket without a
 * stone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"

namespace {

using Punch = KOrvanItemPunchHoleVirClass;

// The band is (minLev - 1) / 10 in whole numbers: 41 gives 4, 120 gives 11 and 121 gives 12, which
// is refused. The raise counts in tenths of a percent, so 155 adds 15.5; on a table value of 5
// that makes 20.5, shown as 21. The clamp to 1..100 comes last, so a bonus of -5 still shows 1.
TEST(SocketPunchRate, FollowsTheTableRoundsTheLuckyRaiseAndClamps) {
    struct Case {
        int32_t grade, minLev, sockets, raise, prob, rate;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 100},     // no socket yet
        {1, 1, 4, 0, 0, 30},      // band 0, four sockets
        {1, 1, 5, 0, 0, 1},       // five sockets: 0 raised to 1
        {5, 1, 0, 0, 0, 1},       // grade 5 never opens one
        {0, 1, 0, 0, 0, 1},       // nor grade 0
        {7, 11, 1, 0, 0, 80},     // band 1
        {3, 120, 1, 0, 0, 10},    // band 11 shares the last row
        {1, 0, 0, 0, 0, 100},     // level 0 truncates to band 0
        {1, 41, 4, 150, 0, 20},   // 5 + 15
        {1, 41, 4, 155, 0, 21},   // 5 + 15.5 rounds up
        {1, 41, 4, 155, 3, 24},   // rounded before the bonus is added
        {1, 1, 0, 150, 0, 100},   // never above 100
        {1, 1, 5, 0, -5, 1},      // never below 1
    };
    for (const Case& c : cases) {
        int32_t rate = -1;
        ASSERT_TRUE(Punch::PunchRate(c.grade, c.minLev, c.sockets, c.raise, c.prob, &rate))
            << c.grade << " " << c.minLev << " " << c.sockets;
        EXPECT_EQ(rate, c.rate) << c.grade << " " << c.minLev << " " << c.sockets << " " << c.raise;
    }
    // Outside the table nothing is shown.
    int32_t rate = 77;
    EXPECT_FALSE(Punch::PunchRate(8, 1, 0, 0, 0, &rate));
    EXPECT_FALSE(Punch::PunchRate(-1, 1, 0, 0, 0, &rate));
    EXPECT_FALSE(Punch::PunchRate(1, 121, 0, 0, 0, &rate));  // band 12
    EXPECT_FALSE(Punch::PunchRate(1, 1, 6, 0, 0, &rate));
    // One comparison covers the four refused calls above: a failed lookup must leave the caller's
    // number as it was.
    EXPECT_EQ(rate, 77);
    EXPECT_EQ(Punch::RateEntry(2, 8, 1), 100);
    EXPECT_EQ(Punch::RateEntry(2, 4, 4), 50);
}

// The count is held to 0..255 rather than cut to eight bits, which would turn 256 into 0 and
// 100000 into 160.
TEST(SocketPunchRate, ToolCountIsCappedAndTheStoneTypeIsOne) {
    EXPECT_EQ(Punch::ToolCount(3), 3);
    EXPECT_EQ(Punch::ToolCount(255), 255);
    EXPECT_EQ(Punch::ToolCount(256), 255);
    EXPECT_EQ(Punch::ToolCount(100000), 255);
    EXPECT_EQ(Punch::ToolCount(-1), 0);
    KOrvanItemPunchHoleDlg plain;
    KOrvanItemPunchHoleExtendDlg extend;
    EXPECT_EQ(plain.GetStoneFuncType(), 1);
    EXPECT_EQ(extend.GetStoneFuncType(), 1);
    EXPECT_EQ(plain.GetDialogKind(), 801);
    EXPECT_EQ(extend.GetDialogKind(), 817);
}

// Unlike the punch rate, the fraction is dropped: 5 + 15.5 gives 20 here and 21 there. The clamp
// works alike, so 60 + 100 shows 100. Level 12 and socket 5 are still accepted; level 13, level -1
// and socket 6 are refused without writing the rate.
TEST(SocketMountRate, TruncatesItsSumAndClamps) {
    struct Case {
        int32_t level, socket, raise, prob, rate;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 60},  {1, 2, 0, 0, 20},    {1, 3, 0, 0, 1},     {8, 0, 0, 0, 1},  {12, 5, 0, 0, 1},
        {8, 4, 150, 0, 16}, {0, 0, 0, 0, 1},    {1, 0, 1000, 0, 100}, {3, 2, 0, 0, 5},  {7, 0, 0, 0, 5},
        {7, 0, 155, 0, 20},  // 5 + 15.5 truncates to 20
        {2, 1, 0, 3, 43},
    };
    for (const Case& c : cases) {
        int32_t rate = -1;
        ASSERT_TRUE(KOrvanItemMountDlg::MountRate(c.level, c.socket, c.raise, c.prob, &rate));
        EXPECT_EQ(rate, c.rate) << c.level << " " << c.socket << " " << c.raise;
    }
    int32_t rate = 9;
    EXPECT_FALSE(KOrvanItemMountDlg::MountRate(13, 0, 0, 0, &rate));
    EXPECT_FALSE(KOrvanItemMountDlg::MountRate(1, 6, 0, 0, &rate));
    EXPECT_FALSE(KOrvanItemMountDlg::MountRate(-1, 0, 0, 0, &rate));
    EXPECT_EQ(rate, 9);
}

// A 0 in a column means that the window has no text for the code. Codes are local to their window:
// 8 gives 19342 when punching, 19349 when mounting and nothing when dismounting, where 3 leads to
// 19349. A code from one window must therefore not be looked up in another's table.
TEST(SocketResponseMessages, EachWindowHasItsOwnTable) {
    struct Case {
        int32_t code;
        uint32_t punch, mount, dismount;
    };
    const Case cases[] = {
        {0, 19345, 19351, 19376}, {1, 0, 0, 0},         {2, 0, 0, 19375},         {3, 0, 0, 19349},
        {4, 0, 0, 19374},         {5, 0, 0, 19373},     {6, 19340, 19340, 0},     {8, 19342, 19349, 0},
        {9, 19346, 19352, 0},     {11, 19356, 0, 0},    {12, 19341, 19347, 0},    {13, 19343, 19350, 0},
        {14, 0, 19354, 0},        {15, 51812, 19355, 0}, {16, 0, 0, 0},           {17, 0, 51812, 0},
        {255, 0, 0, 0},           {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Punch::ResponseMessageId(c.code), c.punch) << c.code;
        EXPECT_EQ(KOrvanItemMountDlg::ResponseMessageId(c.code), c.mount) << c.code;
        EXPECT_EQ(KOrvanItemDismountDlg::ResponseMessageId(c.code), c.dismount) << c.code;
    }
}

// A weapon with a socket list, a limit and stone records made in place.
class SocketPicturesTest : public GameTestFixture {
protected:
    enum : uint32_t { kWeapon = 30, kStone = 2301, kStoneWithoutRow = 2399 };
    SocketPicturesTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        // The tables are indexed by item id, so 2400 slots reach exactly to kStoneWithoutRow at
        // 2399; a larger id in the enum needs a larger size here.
        m_pItems->m_arrpItemAttr.resize(2400);
        m_pItems->m_arrpEquipmentAttr.resize(2400);
        m_pItems->m_arrpMountStoneData.resize(2400);
        Singletons().Fresh<CItemMountManager>();
        Row(kWeapon, 0, 21);
        Row(kStone, 508, 1);
        Row(kStoneWithoutRow, 508, 1);
        auto stone = std::make_unique<SMOUNTSTONEDATA>();
        stone->unItemID = kStone;
        m_pItems->m_arrpMountStoneData[kStone] = std::move(stone);
        m_oWeapon.SetItemID(kWeapon);
    }
    // The identify test attaches pEquipInfo with new and it is released here; where it is null,
    // delete does nothing. The pointer is cleared because m_oWeapon itself is destroyed after this
    // body.
    ~SocketPicturesTest() override { delete m_oWeapon.pEquipInfo; m_oWeapon.pEquipInfo = nullptr; }
    void Row(uint32_t id, uint16_t itemClass, uint8_t level) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byMinLev = level;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = id;
        equip->nMaxHole = 3;
        m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
    }
    // Replaces the whole list: it is allocated on the first call, then emptied and refilled. An
    // empty argument leaves a list of length 0, not a null pointer.
    void Sockets(std::vector<uint16_t> entries) {
        if (!m_oWeapon.pvecwMountStone) m_oWeapon.pvecwMountStone = new KVector<uint16_t>;
        m_oWeapon.pvecwMountStone->Resize(0);
        for (uint16_t e : entries) m_oWeapon.pvecwMountStone->PushBack(e);
    }
    // Gives the six picture kinds as numbers: 0 hidden, 1 empty, 2 stone, 3 still to punch.
    // stopAtUnknown decides whether the plan ends at a stone without a mount-stone record or goes
    // on past it.
    std::vector<uint8_t> Kinds(bool stopAtUnknown) {
        SSocketPicture out[KOrvanItemSocketDlgBase::kSocketPictures];
        KOrvanItemSocketDlgBase::PlanSockets(&m_oWeapon, stopAtUnknown, out);
        std::vector<uint8_t> kinds;
        for (const SSocketPicture& p : out) kinds.push_back(p.byKind);
        return kinds;
    }
    CItemManager* m_pItems = nullptr;
    CCompItemData m_oWeapon;
};

TEST_F(SocketPicturesTest, AnEmptySocketAStoneAndTheOnesLeftToPunch) {
    Sockets({0xFFFE, kStone});
    SSocketPicture out[KOrvanItemSocketDlgBase::kSocketPictures];
    KOrvanItemSocketDlgBase::PlanSockets(&m_oWeapon, true, out);
    EXPECT_EQ(out[0].byKind, eSocketPicture_Empty);
    EXPECT_EQ(out[0].wStoneID, 0xFFFE);
    EXPECT_EQ(out[1].byKind, eSocketPicture_Stone);
    EXPECT_EQ(out[1].wStoneID, kStone);
    EXPECT_EQ(out[2].byKind, eSocketPicture_Punchable);
    EXPECT_EQ(out[3].byKind, eSocketPicture_Hidden);

    // Tips: 19305 for the empty one, the stone by id, 19304 below the limit.
    uint16_t stone = 0;
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketTip(&m_oWeapon, 0, &stone), 19305u);
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketTip(&m_oWeapon, 1, &stone), 0u);
    EXPECT_EQ(stone, kStone);
    // A tip comes back either as a text id or as a stone id. The stone is reset to 0 on this path,
    // or the id from the call before would still be there.
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketTip(&m_oWeapon, 2, &stone), 19304u);
    EXPECT_EQ(stone, 0);
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketTip(&m_oWeapon, 3, &stone), 0u);
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketTip(&m_oWeapon, 6, &stone), 0u);

    // Without an equipment every picture is hidden.
    KOrvanItemSocketDlgBase::PlanSockets(nullptr, true, out);
    for (const SSocketPicture& p : out) EXPECT_EQ(p.byKind, eSocketPicture_Hidden);
}

TEST_F(SocketPicturesTest, TheIdentifySwitchTakesTheLimitFromTheItem) {
    Sockets({});
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketLimit(&m_oWeapon), 3);
    // Until this switch is set the limit is nMaxHole from the equipment row; afterwards it is
    // arrwBaseValue[4] of the item's own record, and 0 while the item has none.
    Switches().Set(FO_EQUIPIDENTIFYNPC, 1);
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketLimit(&m_oWeapon), 0);  // no identify record yet
    m_oWeapon.pEquipInfo = new SEQUIPINFODATA;
    m_oWeapon.pEquipInfo->arrwBaseValue[4] = 5;
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketLimit(&m_oWeapon), 5);
    EXPECT_EQ(Kinds(true), (std::vector<uint8_t>{3, 3, 3, 3, 3, 0}));
    m_oWeapon.pEquipInfo->arrwBaseValue[4] = 9;  // more than six: six shown
    EXPECT_EQ(Kinds(true), (std::vector<uint8_t>{3, 3, 3, 3, 3, 3}));
}

TEST_F(SocketPicturesTest, BadListsLeaveALogLineAndNeverMoreThanSixPictures) {
    KLogCapture log;
    Sockets({0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE});
    // The weapon's limit is 3, yet six sockets show: listed entries are drawn even above the
    // limit, and it is the size of the picture array that cuts the eight down.
    EXPECT_EQ(Kinds(true), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(log.Contains(u"lists 8 sockets"));

    // A stone without a mount-stone row: the mount form ends there, the
    // punch form still shows the stone; both leave a line.
    Sockets({kStone, kStoneWithoutRow, 0xFFFE});
    EXPECT_EQ(Kinds(true), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Kinds(false), (std::vector<uint8_t>{2, 2, 1, 0, 0, 0}));
    EXPECT_TRUE(log.Contains(u"without a record"));
    uint16_t stone = 7;
    EXPECT_EQ(KOrvanItemSocketDlgBase::SocketTip(&m_oWeapon, 1, &stone), 0u);
    EXPECT_EQ(stone, 0);  // no tip for a stone without its row
}

TEST_F(SocketPicturesTest, TheDismountChoiceIsCheckedAgainWhenTheBarIsFull) {
    Sockets({kStone, 0xFFFE});
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, kStone, 0), 0);
    // The socket changed while the bar ran, or the choice is not a stone.
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, kStone, 1), 2);
    // The entry at index 1 equals the choice here, so comparing alone would accept it; the empty
    // marker is refused in its own right. The same holds below for the stone without a record. The
    // dismount table turns code 2 into text 19375 and code 5 into 19373.
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, 0xFFFE, 1), 2);
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, 0, 0), 2);
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, kStone, 5), 2);
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, kStone, -1), 2);
    Sockets({kStoneWithoutRow});
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(&m_oWeapon, kStoneWithoutRow, 0), 2);
    EXPECT_EQ(KOrvanItemDismountDlg::CheckChoiceAtSend(nullptr, kStone, 0), 5);
}

}  // namespace
