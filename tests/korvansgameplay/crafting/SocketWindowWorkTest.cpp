/*
 * Drives the punch, mount and dismount windows through their steps: items lie in the backpack,
 * slots are filled by hand or through PutIn, CheckAgree judges them, a send writes a message, and
 * the answer appears as chat text. CheckAgree's refusals use the same codes that
 * ShowResponseMessage turns into text. Order matters at the end: the text takes its names from the
 * slots, so it must be shown before ClearStepData resets them. Sent bytes and new chat lines are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include "ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"
#include "items/ItemMergeManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "base/ItemRecords.h"

namespace {

std::vector<int> SocketTextIds() {
    return {18956, 19330, 19332, 19333, 19340, 19341, 19342, 19343, 19347, 19348, 19349, 19350, 19354, 19355, 19373, 19374, 19375, 19377, 51812};
}
// The placeholders fix the argument order: the punched text takes tool, equipment, opened sockets
// and limit, the mounted text stone and then equipment, and the removed text the stone alone.
std::vector<std::pair<int, std::string>> SocketTexts() {
    return {{19345, "punched %s %s %d/%d"}, {19346, "punch failed %s %s"}, {19351, "mounted %s %s"},
            {19352, "mount failed %s %s"},  {19376, "removed %s"}};
}

// A level-21 weapon (limit 3), tools, level-1 and level-5 stones and pliers
// in a 40-slot backpack; the windows are made directly (no layout).
class SocketWindowWorkTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kWeapon = 30, kLucky = 500, kTool = 513, kToolGrade5 = 514, kStone = 2301, kStone5 = 2305,
                      kPliers = KOrvanItemDismountDlg::kPliersItemID };
    SocketWindowWorkTest() : ItemOperationFixture("socketwork", SocketTextIds(), SocketTexts()) {
        m_pItems->m_arrpMountStoneData.resize(kItemIdSlots);
        Singletons().Fresh<CItemMountManager>();
        Singletons().Fresh<CItemMergeManager>();
        Item(kWeapon, 0, {}, 21).strItemName = KBasicString(u"Blade");
        m_pItems->m_arrpEquipmentAttr[kWeapon]->nMaxHole = 3;
        m_pItems->m_arrpEquipmentAttr[kWeapon]->byEquipRank = 1;
        Item(kLucky, 500, {150, 1});
        Item(kTool, 513, {1}).strItemName = KBasicString(u"Drill");
        Item(kToolGrade5, 513, {5});
        Item(kStone, 508, {1}).strItemName = KBasicString(u"Ruby");
        Item(kStone5, 508, {5});
        Item(kPliers, 600);
        // Both stones get a record, so kStone5 is refused for its level and not for lacking a row.
        for (uint32_t id : {kStone, kStone5}) {
            auto row = std::make_unique<SMOUNTSTONEDATA>();
            row->unItemID = id;
            row->nEquipKind = CItemManager::GetMountStoneEquipKind(0);
            row->vecAddOn = AddOnList{{16, 5}};
            m_pItems->m_arrpMountStoneData[id] = std::move(row);
        }
        m_Main.m_nGold = 100000;
    }
    // Changes the sockets behind a window's back: a dialog's slot holds an index and an id, so its
    // next check reads the new list from the backpack item.
    static void Sockets(CCompItemData* item, std::initializer_list<uint16_t> entries) {
        if (!item->pvecwMountStone) item->pvecwMountStone = new KVector<uint16_t>;
        item->pvecwMountStone->Resize(0);
        for (uint16_t e : entries) item->pvecwMountStone->PushBack(e);
    }
    // Does not look whether the item is there; a slot can name an id that the backpack does not
    // hold at that index, as the punch test does with 514 at index 7.
    static SItemOpSlot Slot(uint8_t index, uint32_t id) { return SItemOpSlot{index, id}; }
};

TEST_F(SocketWindowWorkTest, PunchChecksSendsTheExactRecordAndNamesTheAnswer) {
    KOrvanItemPunchHoleDlg dlg;
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE});
    Put(7, kTool, 3);
    Put(20, kTool, 2);
    dlg.m_oOriginEquip = Slot(2, kWeapon);
    dlg.m_oPunchHoleTool = Slot(7, kTool);
    EXPECT_EQ(dlg.CheckAgree(), 0);

    // The cost (2000 at level 21) comes before the tool.
    m_Main.m_nGold = 1999;
    EXPECT_EQ(dlg.CheckAgree(), 8);
    m_Main.m_nGold = 100000;
    dlg.m_oPunchHoleTool = Slot(7, kToolGrade5);
    EXPECT_EQ(dlg.CheckAgree(), -1);  // not at that index: silent
    dlg.m_oPunchHoleTool = Slot(7, kTool);
    Sockets(weapon, {0xFFFE, 0xFFFE, 0xFFFE});
    EXPECT_EQ(dlg.CheckAgree(), 12);  // the limit is reached
    Sockets(weapon, {0xFFFE});

    Sent().Clear();
    dlg.SendMergeBDL();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 48);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 4);
    // The tool id 513 is 0x0201, so its low byte 1 comes first and 2 second. The record is 24
    // bytes: backpack index 2 at offset 1, index 7 at offset 4, the weapon id at 8 and the tool id
    // at 20, both ids four bytes long.
    const uint8_t tool0 = kTool & 0xFF, tool1 = kTool >> 8;
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 2, 0, 0, 7, 0, 0, 0, kWeapon, 0, 0, 0, 0, 0, 0, 0,
                                                              0, 0, 0, 0, tool0, tool1, 0, 0}));

    // The message comes before the reset, with both names and the counts.
    const size_t before = ChatLines().size();
    // The success text counts the sockets when it is shown, so the second one is added first; two
    // sockets with a limit of 3 give 2/3.
    Sockets(weapon, {0xFFFE, 0xFFFE});
    dlg.ShowResponseMessage(0);
    dlg.ShowResponseMessage(9);
    dlg.ShowResponseMessage(13);
    dlg.ShowResponseMessage(16);  // no message
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"punched Drill Blade 2/3", u"punch failed Drill Blade", S(19343)}));

    // After the answer the tool is found again in the highest slot.
    dlg.ClearStepData();
    // Index 7 still holds three drills, yet the slot moves to 20: the search goes by item id and
    // does not keep the old place.
    EXPECT_EQ(dlg.m_oPunchHoleTool.byIndex, 20);
    EXPECT_EQ(dlg.m_oOriginEquip.unItemID, kWeapon);
    m_Main.GetItemAreaMain()->RemoveItem(20);
    m_Main.GetItemAreaMain()->RemoveItem(7);
    dlg.ClearStepData();
    EXPECT_TRUE(dlg.m_oPunchHoleTool.IsEmpty());
    EXPECT_EQ(dlg.CheckAgree(), -1);
}

TEST_F(SocketWindowWorkTest, MountChecksInOrderAndKeepsEquipmentWithAnEmptySocket) {
    KOrvanItemMountDlg dlg;
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE, 0xFFFE});
    Put(4, kStone5);
    Put(5, kStone);
    dlg.m_oOriginEquip = Slot(2, kWeapon);
    dlg.m_oMountStone = Slot(4, kStone5);
    EXPECT_EQ(dlg.CheckAgree(), 13);  // a level-5 stone on a level-21 weapon
    m_Main.m_nGold = 10;
    EXPECT_EQ(dlg.CheckAgree(), 8);   // the cost comes first
    m_Main.m_nGold = 100000;
    dlg.m_oMountStone = Slot(5, kStone);
    EXPECT_EQ(dlg.CheckAgree(), 0);
    Sockets(weapon, {});
    EXPECT_EQ(dlg.CheckAgree(), 16);  // silent at agree
    Sockets(weapon, {0xFFFE, 0xFFFE});

    Sent().Clear();
    dlg.SendMergeBDL();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 5);
    // 2301 is 0x08FD, sent as 253 and then 8. This record is 16 bytes and is laid out differently
    // from the punch one: indexes at offsets 1 and 3, ids at 4 and 12.
    const uint8_t s0 = kStone & 0xFF, s1 = kStone >> 8;
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{0, 2, 0, 5, kWeapon, 0, 0, 0, 0, 0, 0, 0, s0, s1, 0, 0}));

    const size_t before = ChatLines().size();
    dlg.ShowResponseMessage(0);
    dlg.ShowResponseMessage(14);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"mounted Ruby Blade", S(19354)}));

    // One socket still empty: the weapon stays; none left: it goes.
    Sockets(weapon, {kStone, 0xFFFE});
    dlg.ClearStepData();
    EXPECT_EQ(dlg.m_oOriginEquip.unItemID, kWeapon);
    // The stone slot is emptied although index 5 still holds a stone; the punch window instead
    // looks its tool up again.
    EXPECT_TRUE(dlg.m_oMountStone.IsEmpty());
    Sockets(weapon, {kStone, kStone});
    dlg.ClearStepData();
    EXPECT_TRUE(dlg.m_oOriginEquip.IsEmpty());
}

TEST_F(SocketWindowWorkTest, DismountTakesTheHighestPliersWholeAndChecksTheChoiceAgain) {
    KOrvanItemDismountDlg dlg;
    size_t before = ChatLines().size();
    EXPECT_FALSE(dlg.FindPliers());
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19377)});
    EXPECT_TRUE(dlg.m_oPliers.IsEmpty());

    Put(3, kPliers, 2);
    Put(15, kPliers, 5);
    ASSERT_TRUE(dlg.FindPliers());
    EXPECT_EQ(dlg.m_oPliers.byIndex, 15);
    // This is the size of the stack in slot 15, not the seven pliers carried in both stacks.
    EXPECT_EQ(dlg.m_byPliersCount, 5);

    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE, kStone});
    dlg.m_oOriginEquip = Slot(2, kWeapon);
    // The window keeps both the socket index and the stone found in it, so that the send can
    // notice when that socket has changed.
    dlg.m_nSocketIndex = 1;
    dlg.m_wStoneID = kStone;
    EXPECT_EQ(dlg.CheckAgree(), 0);
    m_Main.m_nGold = 999;
    EXPECT_EQ(dlg.CheckAgree(), 3);
    m_Main.m_nGold = 100000;
    // Fills the free slots and skips the occupied ones, so weapon and pliers keep their places.
    // With no slot left for the removed stone CheckAgree gives 4; the gold is put back first so
    // that code 3 cannot get in the way.
    for (int32_t k = 0; k < 40; ++k)
        if (!m_Main.GetItemAreaMain()->GetItemCountByIndex(k)) Put(k, kWeapon);
    EXPECT_EQ(dlg.CheckAgree(), 4);
    before = ChatLines().size();
    dlg.ShowResponseMessage(3);
    dlg.ShowResponseMessage(4);
    dlg.ShowResponseMessage(0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(19349), S(19374), u"removed Ruby"}));

    Sent().Clear();
    // The backpack is still full and the message goes out all the same: the free slot is judged in
    // CheckAgree, while the send looks again at the chosen socket.
    dlg.SendDismountBDL();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 6);
    // p2 takes what is left of the pliers id above 16 bits. The ids start at offsets 4, 8 and 12,
    // low byte first, and the backpack indexes 2 and 15 are at offsets 1 and 2.
    const uint8_t p0 = kPliers & 0xFF, p1 = (kPliers >> 8) & 0xFF, p2 = kPliers >> 16;
    const uint8_t s0 = kStone & 0xFF, s1 = kStone >> 8;
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{0, 2, 15, 1, kWeapon, 0, 0, 0, p0, p1, p2, 0, s0, s1, 0, 0}));

    // The socket emptied while the bar ran: nothing is sent, message 19375.
    Sockets(weapon, {0xFFFE, 0xFFFE});
    Sent().Clear();
    before = ChatLines().size();
    // 0 comes back although nothing was sent, so this return value does not show that a message
    // left. The cycle must not stay busy either, since no answer will come to end it.
    EXPECT_EQ(dlg.SendDismountBDL(), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19375)});
    EXPECT_FALSE(dlg.m_Cycle.IsBusy());
}

TEST_F(SocketWindowWorkTest, TheAnswerShowsItsMessageBeforeTheReset) {
    // The answer handler gets nothing but the bytes, so the window has to be one the UI manager
    // knows, not a local object as in the tests above. The cast is unchecked: the name in the
    // string must create this very class.
    auto* dlg = static_cast<KOrvanItemMountDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemMountDlg", 0, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {kStone, 0xFFFE});
    Put(5, kStone);
    dlg->m_oOriginEquip = Slot(2, kWeapon);
    dlg->m_oMountStone = Slot(5, kStone);
    auto answer = [](uint8_t result) {
        CMessageWriter w;
        SItemMountResult{0x0102030405060708ull, 0, result, 2, kWeapon}.Write(w);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    };
    const size_t before = ChatLines().size();
    std::vector<uint8_t> bytes = answer(0);
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemMountStone(reader), 0);
    // Named from the slots before they were reset; the weapon still has an
    // empty socket, so it stays for the next stone.
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"mounted Ruby Blade"});
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, kWeapon);
    EXPECT_TRUE(dlg->m_oMountStone.IsEmpty());

    // A short answer changes nothing.
    dlg->m_oMountStone = Slot(5, kStone);
    // Nine bytes hold the leading 64-bit number and one byte more, so the reader runs out before
    // the weapon id. The stone slot was filled again just above, or a wrong reset would go
    // unnoticed.
    std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + 9);
    CMessageReader shortReader(shortBytes.data(), shortBytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemMountStone(shortReader), -1);
    EXPECT_EQ(dlg->m_oMountStone.unItemID, kStone);
}

TEST_F(SocketWindowWorkTest, PuttingItemsInFollowsEachWindowsOrderAndMessages) {
    auto* punch = static_cast<KOrvanItemPunchHoleDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemPunchHoleDlg", 0, 0, 200, 100, 2, 0, 1));
    auto* mount = static_cast<KOrvanItemMountDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemMountDlg", 0, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(punch, nullptr);
    ASSERT_NE(mount, nullptr);
    punch->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(punch->PutIn(kWeapon, 2, true), 0);  // hidden
    punch->ShowWindow(eShow_Show, 0);
    mount->ShowWindow(eShow_Show, 0);
    Item(kLucky + 1, 500, {50, 0});  // a merge lucky stone
    Item(506, 506, {0, 1, 1});       // anti-destroy stone of level 1 (up to MinLev 10)
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE});
    Put(3, kTool, 4);
    Put(4, kLucky + 1);
    Put(6, 506);
    Put(8, kStone);
    Put(9, kLucky);

    size_t before = ChatLines().size();
    // 1 means that the window dealt with the item, not that it was placed: the refused stones
    // below return 1 as well, while the hidden window returned 0.
    EXPECT_EQ(punch->PutIn(kWeapon, 2, true), 1);
    EXPECT_EQ(punch->m_oOriginEquip.unItemID, kWeapon);
    EXPECT_EQ(m_pBackpack->GetDragCount(kWeapon, 2), 1);
    EXPECT_EQ(punch->PutIn(kTool, 3, true), 1);
    EXPECT_EQ(punch->m_oPunchHoleTool.byIndex, 3);
    EXPECT_EQ(m_pBackpack->GetDragCount(kTool, 3), 0);  // the tool is never marked
    // kLucky + 1 carries 0 as its second value where kLucky carries 1, and the punch window takes
    // the latter.
    EXPECT_EQ(punch->PutIn(kLucky + 1, 4, true), 1);     // type 0: 19330
    EXPECT_EQ(punch->PutIn(506, 6, true), 1);            // level 1 cannot protect level 21: 19333
    EXPECT_TRUE(punch->m_oAntiDestroyStone.IsEmpty());
    EXPECT_EQ(punch->PutIn(kLucky, 9, false), 1);
    EXPECT_EQ(punch->m_oLuckyStone.unItemID, kLucky);
    Sockets(weapon, {0xFFFE, 0xFFFE, 0xFFFE});
    EXPECT_EQ(punch->PutIn(kWeapon, 2, true), 1);  // the limit is reached: 19341
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"s19330", u"s19333", S(19341)}));

    // The mount window: full sockets 19347, none 19348, a flagged item 18956.
    before = ChatLines().size();
    Sockets(weapon, {kStone, kStone, kStone});
    EXPECT_EQ(mount->PutIn(kWeapon, 2, true), 1);
    Sockets(weapon, {});
    EXPECT_EQ(mount->PutIn(kWeapon, 2, false), 1);
    EXPECT_TRUE(mount->m_oOriginEquip.IsEmpty());
    Sockets(weapon, {kStone, 0xFFFE});
    EXPECT_EQ(mount->PutIn(kWeapon, 2, true), 1);
    EXPECT_EQ(mount->m_oOriginEquip.unItemID, kWeapon);
    EXPECT_EQ(mount->PutIn(kStone, 8, true), 1);
    EXPECT_EQ(mount->m_oMountStone.byIndex, 8);
    EXPECT_EQ(mount->PutIn(kTool, 3, true), 1);  // ignored
    CCompItemData* flagged = Put(10, kStone);
    CItemManager::SetPlayerItem_DynamicFlag(flagged, 5, 1);
    EXPECT_EQ(mount->PutIn(kStone, 10, false), 1);
    // The refused stone leaves the earlier one at index 8 in place instead of emptying the slot.
    EXPECT_EQ(mount->m_oMountStone.byIndex, 8);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(19347), S(19348), u"s18956"}));
}

TEST_F(SocketWindowWorkTest, UnknownResultsLeaveALogLine) {
    KLogCapture log;
    KOrvanItemMountDlg mount;
    KOrvanItemPunchHoleDlg punch;
    KOrvanItemDismountDlg dismount;
    const size_t before = ChatLines().size();
    mount.ShowResponseMessage(200);
    punch.ShowResponseMessage(-3);
    dismount.ShowResponseMessage(77);
    // 16 is a known code without a text, so it is passed over quietly; that is why four calls
    // leave three log lines.
    mount.ShowResponseMessage(16);
    EXPECT_EQ(NewLines(before).size(), 0u);
    EXPECT_EQ(log.Count(u"has no message"), 3u);
}

}  // namespace
