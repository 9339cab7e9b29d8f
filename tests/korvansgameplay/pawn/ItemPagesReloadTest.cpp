// The backpack's reload 5 s after a warp (both forms of the upgrade
// switch), the item-mall page counts from the game-function flags, and the
// hair type under head equipment.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameMessageTestSupport.h"
#include "base/SysFunctionManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/PlayerItemState.h"
#include "items/ItemManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

// Runs the backpack, the item-mall page counts and the hair type on one main player with a test
// item table. The reload tests arm a timer, tick it past five seconds and then look at both the
// sent messages and the backpack's own page flags. The page test sets two game-function flags and
// compares the derived counts. The hair test writes the worn records directly and compares the
// computed type with the stored one.
constexpr uint64_t kReloadOwner = 0x0A0B0C0D01020304ull;
constexpr uint32_t kReloadOre = 7;

class ItemPagesReloadTest : public BackpackTestBase {
protected:
    ItemPagesReloadTest() : BackpackTestBase(kReloadOwner, 300) {
        StartMainPlayer();
        m_Player.CreateUnfixDBData_NonLogin();  // the worn records
        m_Player.CreateUnfixDBData();           // the flag groups
        Add(kReloadOre, ESFF_Pushable, 20);
    }
    // Counts the 46/34 messages recorded since the last Clear of the sent list, so a test must
    // clear that list before it starts the timer.
    size_t ReloadRequests() {
        size_t n = 0;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 46 && m.byCmdType == 34) ++n;
        return n;
    }
};

TEST_F(ItemPagesReloadTest, OneReloadFiveSecondsAfterTheWarpInBothForms) {
    struct Case {
        int32_t upgrade;
        bool itemsKept;
    };
    // With the switch at 0 the reload empties the area; with 1 the items stay and only the page
    // flags and the transfer record are reset.
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.upgrade);
        Switches().Set(FO_ENABLEIBBACKPACKUPGRADE, c.upgrade);
        Backpack().SetMaxArea(140);
        Backpack().PutItem(3, kReloadOre, 5);
        // Marks page 0 as loaded, so that the 0 read after the reload shows that the flag was
        // cleared.
        Backpack().SetLoadedPageData(0);
        Sent().Clear();
        m_Player.StartReloadBackpack();
        m_Player.TickReloadBackpack(2.5);
        // The ticks add up to 4.9 seconds, still short of the five, so nothing may be sent and the
        // ore must still be there.
        m_Player.TickReloadBackpack(2.4);
        EXPECT_EQ(ReloadRequests(), 0u);
        EXPECT_EQ(Backpack().GetItemIDByIndex(3), kReloadOre);
        // Brings the total to 5.0, and the request must go out in this very tick.
        m_Player.TickReloadBackpack(0.1);
        ASSERT_EQ(ReloadRequests(), 1u);
        // The reload clears the area's transfer record to zeroes.
        SItemTransCmd zero;
        // Filled with zero bytes so the comparison does not rest on what a default-constructed
        // SItemTransCmd holds. The cast to void* keeps compilers from warning about memset on a
        // class type.
        std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
        EXPECT_EQ(Backpack().GetTransRecord(), zero);
        EXPECT_EQ(Sent().Sent().back().payload, (std::vector<uint8_t>{0, 0, 0, 0}));
        EXPECT_EQ(Backpack().GetItemIDByIndex(3) == kReloadOre, c.itemsKept);
        EXPECT_EQ(Backpack().IsLoadedPageData(0), 0);
        // It fires once.
        m_Player.TickReloadBackpack(10.0);
        // Ten more seconds are twice the delay, so a timer that was still armed would have sent a
        // second request.
        EXPECT_EQ(ReloadRequests(), 1u);
        Backpack().EraseAll();
    }
    // Only the main player reloads.
    KPlayerBase other;
    // This player was never made the main one, so the call must leave the reload flag at 0.
    other.StartReloadBackpack();
    EXPECT_EQ(other.ItemState().m_bReloadBackpack, 0);
}

// A page asked for before the reload is asked for again after it, in both
// forms: the reload clears the pages' request flags with their loaded
// flags (or empties the area), and a page is asked for only once until then.
TEST_F(ItemPagesReloadTest, APageAskedForBeforeTheReloadIsAskedForAgainAfterIt) {
    // The first payload byte is the page. The empty check comes first because payload[0] on an
    // empty vector is undefined.
    auto pageRequests = [&](uint8_t page) {
        size_t n = 0;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 46 && m.byCmdType == 14 && !m.payload.empty() && m.payload[0] == page) ++n;
        return n;
    };
    for (const int32_t upgrade : {0, 1}) {
        SCOPED_TRACE(upgrade);
        Switches().Set(FO_ENABLEIBBACKPACKUPGRADE, upgrade);
        Backpack().SetMaxArea(140);
        // Pages hold 20 slots, so slot 21 lies on page 1 (21 / 20 = 1), the page asked for below.
        Backpack().PutItem(21, kReloadOre, 2);
        Sent().Clear();
        m_Player.C2SUpdateBackpackPage(1);
        m_Player.C2SUpdateBackpackPage(1);
        ASSERT_EQ(pageRequests(1), 1u) << "once until the reload";
        EXPECT_EQ(Backpack().IsSentPageReq(1), 1);
        m_Player.StartReloadBackpack();
        m_Player.TickReloadBackpack(5.0);
        ASSERT_EQ(ReloadRequests(), 1u);
        // If this flag stayed at 1, the next C2SUpdateBackpackPage(1) would send nothing and the
        // page would never be filled again.
        EXPECT_EQ(Backpack().IsSentPageReq(1), 0);
        EXPECT_EQ(Backpack().IsLoadedPageData(1), 0);
        m_Player.C2SUpdateBackpackPage(1);
        EXPECT_EQ(pageRequests(1), 2u) << "asked for again after the reload";
        Backpack().EraseAll();
    }
}

TEST_F(ItemPagesReloadTest, MallPagesFollowTheFlagsAndCountTheLastPages) {
    // 140 slots at 20 a page give pages 0 to 6, so slot 139 is on page 6 and slot 60 on page 3.
    Backpack().SetMaxArea(140);
    Backpack().PutItem(139, kReloadOre, 1);  // the last page
    Backpack().PutItem(60, kReloadOre, 1);   // page 3: a bonus page
    Backpack().PutItem(10, kReloadOre, 1);   // page 0: never a mall page
    // The paid flag adds one page and the bonus flag three, and open plus disabled pages come to
    // four in each row. With both flags there are 80 slots, two of them used, which leaves 78
    // empty.
    struct Case {
        int32_t paid, bonus;
        int32_t pages, disabled, used;
    };
    const Case cases[] = {
        {0, 0, 0, 4, 0}, {1, 0, 1, 3, 1}, {0, 1, 3, 1, 1}, {1, 1, 4, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paid " << c.paid << " bonus " << c.bonus);
        m_Player.SetGameFunctionFlag(5, 18, c.paid);
        m_Player.SetGameFunctionFlag(5, 21, c.bonus);
        EXPECT_EQ(m_Player.GetIBBackpackPageNum(), c.pages);
        EXPECT_EQ(m_Player.GetIBBackpackPageNum_Disabled(), c.disabled);
        EXPECT_EQ(m_Player.IsEnalbeIBBackpack(), c.pages > 0 ? 1 : 0);
        EXPECT_EQ(m_Player.GetIBBackpackGridNum(), 20 * c.pages);
        EXPECT_EQ(m_Player.GetIBBackpackUsedGridNum(), c.used);
        EXPECT_EQ(m_Player.GetIBBackpackEmptyGridNum(), 20 * c.pages - c.used);
        // No item named (the backpack's debug line asks so): the empty grids.
        EXPECT_EQ(m_Player.GetIBBackpackEmptyItemNum_AssignItemID(), 20 * c.pages - c.used);
    }
}

TEST_F(ItemPagesReloadTest, HairTypeUnderHeadEquipment) {
    const uint32_t kHides = 150, kShort = 151, kPlain = 152;
    Add(kHides, 0x800, 1);
    Add(kShort, 0x1000, 1);
    Add(kPlain, 0, 1);
    // Clears the worn record before writing the id, and an id of 0 leaves the position empty.
    // ASSERT_NE returns only from this lambda, so the test body goes on after a failure here.
    auto wear = [&](int32_t position, uint32_t id) {
        CCompItemData* record = nullptr;
        m_Player.GetDollEquip(position, record);
        ASSERT_NE(record, nullptr);
        record->Clear();
        if (id) record->SetItemID(id);
    };
    struct Case {
        const char* name;
        uint32_t worn[3];
        uint16_t hiddenMask;
        uint8_t type;
    };
    // The mask's bits follow the index that TransEquipIndex2EquipBDLIndex gives, not the worn
    // position, so position 0 has to be converted before the shift.
    const uint16_t hide0 = uint16_t(1u << CItemManager::TransEquipIndex2EquipBDLIndex(0));
    // Type 2 is the default, 1 comes from the 0x1000 flag and 0 from the 0x800 flag. Hiding wins
    // even when the short-hair item sits in an earlier position, and a masked position is passed
    // over, so the next item decides.
    const Case cases[] = {
        {"nothing worn", {0, 0, 0}, 0, 2},
        {"a plain helmet", {kPlain, 0, 0}, 0, 2},
        {"short hair first, hiding later", {kShort, 0, kHides}, 0, 0},
        {"short hair", {0, kShort, kPlain}, 0, 1},
        {"the hiding helmet's position masked", {kHides, kShort, 0}, hide0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes all three positions, including the empty ones, so nothing worn in the previous
        // row remains.
        for (int32_t p = 0; p < 3; ++p) wear(p, c.worn[p]);
        EXPECT_EQ(m_Player.ComputeHairType(0, c.hiddenMask), c.type);
        // ComputeHairType only returns the type; RefreshHairType stores it in the equip state, and
        // both must agree.
        m_Player.RefreshHairType(0, c.hiddenMask);
        EXPECT_EQ(m_Player.EquipState().m_byHairType, c.type);
    }
}

}  // namespace
