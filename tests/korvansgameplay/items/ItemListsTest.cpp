// The payment-unbind and time-limit ticket lists on the player: whole-list
// replacement, single adds and deletes with the items' index fields kept in
// step, the service requests (unbind, identify, grow weapon) and their
// answers, and bad payloads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/ItemUseMessages.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerItemHelpers.h"
#include "skills/PlayerShortcut.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// A player that passes for the main player without a loaded game: the constructor sets the
// destroyed flag to 0 and the main-player flag to 1 by hand.
class ListMainPlayer : public KPlayerBase {
public:
    ListMainPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    // The body runs before the KPlayerBase destructor, which therefore finds m_bDestroyed already
    // 1. The looser noexcept(false) compiles only because the base destructor may throw as well.
    ~ListMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Which list a case works on: the sub commands and the item's index field.
struct SListKind {
    const char* name;
    uint8_t wholeSub;
    uint8_t singleSub;
    // A pointer to member lets one test body read or write either index field, as in
    // At(5)->*list.index.
    int32_t CCompItemData::* index;
};
// EntryCount and EntrySlot tell the lists apart by wholeSub == 22 and take anything else for the
// ticket list, so a third row here would need changes there too.
const SListKind kLists[] = {
    {"payment unbind", 22, 21, &CCompItemData::nPaymentUnbindIdx},
    {"ticket", 26, 25, &CCompItemData::nTimeLimitTicketIdx},
};

class ItemListsTest : public GameTestFixture {
public:
    // Declared by hand because m_Main's destructor may throw: the implicit destructor would then
    // be noexcept(false), which is looser than the virtual one of the gtest base class allows, and
    // would not compile.
    ~ItemListsTest() noexcept override {}

protected:
    // The members are built before the body runs, so m_Chat is constructed from the channel dialog
    // pointer as it was before the body replaces it.
    ItemListsTest()
        : m_Tree("itemlists"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        // These are the text ids the grow weapon answers show. Only 13900 has a %s, which takes an
        // item name; each of the others reads "text" and its own id, so a chat line tells which id
        // was picked.
        for (int id : {13900, 13901, 13902, 13904, 13905, 13913}) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + (id == 13900 ? "\tnew %s\n" : "\ttext " + std::to_string(id) + "\n");
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        // The tables have to be in the scratch tree before CStringInfoManager's Init below, whose
        // result is checked.
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 24, 24, 16, 4, 0, 40, 8, 8, 0}});
        // ChatLines reads through this pointer without a null check, so the dialog has to exist
        // before a test asks for lines.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        // The table needs its size before a record is stored at ids 50 to 52.
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        for (uint32_t id : {50u, 51u, 52u}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = 0;
            // Item 52 alone has another name, so a chat line with "Great Blade" proves that the
            // text was made from the new item of an answer and not from old item 51.
            attr->strItemName = id == 52 ? u"Great Blade" : u"Blade";
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        // With 140 slots the last valid one is 139; the tests use 140 as the first slot past the
        // end.
        m_Main.GetItemAreaMain()->SetMaxArea(140);
    }

    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    // The check is not fatal and the callers dereference the result at once, so ask only for slots
    // that hold an item.
    CCompItemData* At(int32_t slot) {
        CCompItemData* item = nullptr;
        EXPECT_EQ(m_Main.GetItemAreaMain()->GetItemByIdx(slot, item), 0) << "slot " << slot;
        return item;
    }
    int32_t EntryCount(const SListKind& list) const {
        return list.wholeSub == 22 ? m_Main.ItemState().m_vecPaymentUnbind.Count()
                                   : m_Main.ItemState().m_vecTimeLimitTicket.Count();
    }
    uint16_t EntrySlot(const SListKind& list, int32_t i) const {
        return list.wholeSub == 22 ? m_Main.ItemState().m_vecPaymentUnbind[i].wBackpackIndex
                                   : m_Main.ItemState().m_vecTimeLimitTicket[i].wBackpackIndex;
    }
    using Bytes = std::vector<uint8_t>;
    // Without a count the head states the true number of entries; an explicit count makes it lie.
    // WholeList({{9, 0, 1}}, 2) announces two entries and carries one. The bytes are cut at
    // Length(), the part really written.
    static Bytes WholeList(const std::vector<SItemListEntry>& entries, int32_t count = -1) {
        CMessageWriter payload;
        SItemListHead{uint8_t(count < 0 ? int32_t(entries.size()) : count)}.Write(payload);
        for (const SItemListEntry& entry : entries) entry.Write(payload);
        return Bytes(payload.Bytes().begin(), payload.Bytes().begin() + payload.Length());
    }
    // Copies the bytes one at a time, so a payload of any length can be sent, also one that no
    // message struct would write. The result is that of the dispatched handler.
    int Send(uint8_t sub, const Bytes& bytes) {
        CMessageWriter payload;
        for (uint8_t b : bytes) payload.WriteU8(b);
        return Dispatch(eMainFuncType_Backpack, sub, payload);
    }
    // The meaning of value depends on type: for type 0, an add, it is a backpack slot; for type 1,
    // a delete, it is a position in the list.
    int Single(const SListKind& list, uint8_t type, uint16_t value, uint32_t end = 100) {
        return Dispatch(eMainFuncType_Backpack, list.singleSub, SItemListUpdate{type, value, end});
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    ListMainPlayer m_Main;
    // Declared after m_Main and so destroyed before it: the scope ends while the player it points
    // to is still alive.
    MainPlayerScope m_MainScope{&m_Main};
};

// A replacement numbers the items it lists and leaves the index fields of
// the others as they were.
TEST_F(ItemListsTest, AReplacedListIndexesItsItemsAndLeavesTheRest) {
    for (const SListKind& list : kLists) {
        SCOPED_TRACE(list.name);
        CItemAreaMain* pack = m_Main.GetItemAreaMain();
        // Both lists are run on the same backpack, so the second round must not start with the
        // items of the first.
        pack->EraseAll();
        pack->PutItem(5, 50, 1);
        pack->PutItem(9, 51, 1);
        pack->PutItem(12, 50, 1);
        At(12)->*list.index = 2;  // listed before, not any more
        // The index an item gets is its entry's position in the list, 0 and 1 here, not the
        // entry's second value, 1 and 2. Slot 30 holds no item, which does not make the message
        // fail.
        ASSERT_EQ(Send(list.wholeSub, WholeList({{5, 1, 700}, {9, 2, 800}, {30, 3, 900}})),
                  0);
        EXPECT_EQ(At(5)->*list.index, 0);
        EXPECT_EQ(At(9)->*list.index, 1);
        EXPECT_EQ(At(12)->*list.index, 2) << "not reset";
        ASSERT_EQ(EntryCount(list), 3) << "an entry whose slot is empty is kept";
        EXPECT_EQ(EntrySlot(list, 2), 30);
        // A second replacement starts from an empty list.
        ASSERT_EQ(Send(list.wholeSub, WholeList({{9, 0, 1}})), 0);
        EXPECT_EQ(At(5)->*list.index, 0) << "not reset";
        // Slot 9 goes from 1 to 0 while slot 5 keeps its old 0, so two items now carry index 0
        // although the list has one entry.
        EXPECT_EQ(At(9)->*list.index, 0);
        EXPECT_EQ(EntryCount(list), 1);
    }
    // The ticket list came last in the loop and still holds its one entry. Position 1, equal to
    // the count, and position -1 both give null.
    const STimeLimitTicketData* ticket = m_Main.GetTimeLimitTicketData(0);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(*ticket, (STimeLimitTicketData{9, 0, 1}));
    EXPECT_EQ(m_Main.GetTimeLimitTicketData(1), nullptr);
    EXPECT_EQ(m_Main.GetPaymentUnbindData(-1), nullptr);
}

TEST_F(ItemListsTest, DeletingAnEntryRenumbersTheItemsAfterIt) {
    for (const SListKind& list : kLists) {
        SCOPED_TRACE(list.name);
        CItemAreaMain* pack = m_Main.GetItemAreaMain();
        pack->EraseAll();
        pack->PutItem(5, 50, 1);
        pack->PutItem(9, 51, 1);
        pack->PutItem(11, 50, 1);
        // A list of no entries is a valid message and returns 0.
        ASSERT_EQ(Send(list.wholeSub, WholeList({})), 0);
        // The steps build on each other, so their order matters. Three adds number the slots 0, 1,
        // 2; deleting entry 0 sets slot 5 to -1 and moves the other two down to 0 and 1. Two
        // entries are left then, which is why deleting entry 2 fails.
        struct Step {
            uint8_t type;
            uint16_t value;
            int ret;
            std::vector<int32_t> indexes;  // of slots 5, 9, 11
        } const steps[] = {
            {0, 5, 0, {0, -1, -1}},
            {0, 9, 0, {0, 1, -1}},
            {0, 11, 0, {0, 1, 2}},
            {0, 20, -1, {0, 1, 2}},   // the slot holds no item
            {0, 140, -1, {0, 1, 2}},  // past the backpack
            {1, 0, 0, {-1, 0, 1}},
            {1, 2, -1, {-1, 0, 1}},   // no such entry
            {1, 1, 0, {-1, 0, -1}},
            {2, 0, 0, {-1, 0, -1}},   // another type changes nothing
            {1, 0, 0, {-1, -1, -1}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "type " << int(step.type) << " value " << step.value);
            EXPECT_EQ(Single(list, step.type, step.value), step.ret);
            // Comparing the three slots together also catches a step that changes an item it
            // should have left alone. A freshly put item starts at -1, as the first step shows.
            EXPECT_EQ((std::vector<int32_t>{At(5)->*list.index, At(9)->*list.index, At(11)->*list.index}),
                      step.indexes);
        }
        // Three adds and three deletes succeeded, so a count of 0 also shows that the two refused
        // adds stored nothing.
        EXPECT_EQ(EntryCount(list), 0);
    }
}

TEST_F(ItemListsTest, AnUnbindDeleteFollowsTheItemToItsNewSlot) {
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(5, 50, 1);
    pack->PutItem(6, 51, 1);
    ASSERT_EQ(Send(22, WholeList({{5, 0, 10}, {6, 0, 20}})), 0);
    // The first item moved to slot 40; its entry still names slot 5.
    CCompItemData moved = *At(5);
    // Item id 0 with count 0 empties the slot. The record was copied beforehand because its index
    // is still needed for slot 40.
    pack->PutItem(5, 0, 0);
    ASSERT_EQ(pack->PutItem(40, 50, 1), 0);
    At(40)->nPaymentUnbindIdx = moved.nPaymentUnbindIdx;
    // Entry 0 still names slot 5, now empty, so the item can only be found by its own index field.
    // The item in slot 6 then drops from 1 to 0.
    ASSERT_EQ(Single(kLists[0], 1, 0), 0);
    EXPECT_EQ(At(40)->nPaymentUnbindIdx, -1);
    EXPECT_EQ(At(6)->nPaymentUnbindIdx, 0);
    // Both lists take their items' slots after the items move.
    ASSERT_EQ(pack->PutItem(41, 51, 1), 0);
    At(41)->nPaymentUnbindIdx = 0;
    // Slot 6 is emptied before the refresh so that slot 41 is the only one whose item carries
    // index 0; the entry's slot then changes from 6 to 41.
    pack->PutItem(6, 0, 0);
    m_Main.RefreshPaymentUnbindDataByBackpack();
    EXPECT_EQ(m_Main.GetPaymentUnbindData(0)->wBackpackIndex, 41);
    ASSERT_EQ(Send(26, WholeList({{41, 0, 5}})), 0);
    ASSERT_EQ(pack->PutItem(42, 51, 1), 0);
    // The same move for the ticket list: the replacement gave the item in slot 41 index 0, and the
    // item in slot 42 takes that over before slot 41 is emptied.
    At(42)->nTimeLimitTicketIdx = 0;
    pack->PutItem(41, 0, 0);
    RefreshTimeLimitTicketDataByBackpack(m_Main);
    EXPECT_EQ(m_Main.GetTimeLimitTicketData(0)->wBackpackIndex, 42);
}

TEST_F(ItemListsTest, BadPayloadsChangeNothing) {
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(5, 50, 1);
    ASSERT_EQ(Send(22, WholeList({{5, 0, 10}})), 0);
    ASSERT_EQ(Send(26, WholeList({{5, 0, 10}})), 0);
    const auto bytes = [](int n) { return Bytes(size_t(n), 0); };
    struct Case {
        const char* what;
        uint8_t sub;
        Bytes payload;
    };
    // The first two cases have a readable head whose count is one too high. Applying the ticket
    // case in part would leave two entries, where the checks below expect the one stored before.
    const Case cases[] = {
        {"unbind list: count past the payload", 22, WholeList({{9, 0, 1}}, 2)},
        {"ticket list: count past the payload", 26, WholeList({{9, 0, 1}, {9, 0, 1}}, 3)},
        {"unbind list: no head", 22, bytes(11)},
        {"ticket list: no head", 26, bytes(8)},
        {"unbind update: short", 21, bytes(15)},
        {"ticket update: short", 25, bytes(12)},
        {"unbind result: short", 23, bytes(15)},
        {"identify result: empty", 33, bytes(0)},
        {"grow result: short", 44, bytes(35)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the log line must come from that case's own message.
        KLogCapture log;
        EXPECT_EQ(Send(c.sub, c.payload), -1);
        EXPECT_TRUE(log.Contains(u"needed")) << "a log line names the short payload";
        EXPECT_EQ(m_Main.ItemState().m_vecPaymentUnbind.Count(), 1);
        EXPECT_EQ(m_Main.ItemState().m_vecTimeLimitTicket.Count(), 1);
        EXPECT_EQ(At(5)->nPaymentUnbindIdx, 0);
        EXPECT_EQ(At(5)->nTimeLimitTicketIdx, 0);
    }
    EXPECT_TRUE(Sent().Sent().empty());
    // A list entry that names slot 140 or beyond is kept and never looked up.
    ASSERT_EQ(Send(22, WholeList({{140, 0, 1}, {0xFFFF, 0, 2}})), 0);
    EXPECT_EQ(m_Main.ItemState().m_vecPaymentUnbind.Count(), 2);
    EXPECT_EQ(At(5)->nPaymentUnbindIdx, 0) << "no longer listed, not reset";
    // The entry deleted names slot 0xFFFF, so the delete has to succeed without an item to
    // renumber.
    EXPECT_EQ(m_Main.DelPaymentUnbindData(1), 0);
}

TEST_F(ItemListsTest, ServiceRequestsCarryTheirWindowsRecords) {
    struct Case {
        const char* what;
        bool mergeSwitch;
        std::function<void(KPlayerBase&)> send;
        SSentGameMessage sent;
    };
    // The expected bytes are little-endian: 0x01020304 is sent as 4, 3, 2, 1. Some request fields
    // are not sent: both 9s of the unbind request and the 5 of the grow request leave zeros. The
    // grow request's 1 lands in byte 13, counted from 0, with byte 12 left at 0.
    const Case cases[] = {
        {"unbind", false,
         [](KPlayerBase& p) { p.C2SPaymentUnbindCommit(SPaymentUnbindRequest{7, 9, 0x01020304, 12, 9, 0x0A0B0C0D}); },
         {3, eMainFuncType_Backpack, 24, {7, 0, 0, 0, 4, 3, 2, 1, 12, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}}},
        {"identify, merge switch off", false,
         [](KPlayerBase& p) {
             p.C2SEquipIdentifyCommit(SEquipIdentifyRequest{{{1, 1, 0, 0, 0x11}, {2, 1, 0, 0, 0x22}, {3, 0, 0, 0, 0x33}}});
         },
         {3, eMainFuncType_Backpack, 32, {1, 0, 0, 0, 0x11, 0, 0, 0, 2, 0, 0, 0, 0x22, 0, 0, 0, 3, 0, 0, 0, 0x33, 0, 0, 0}}},
        {"identify, merge switch on", true,
         [](KPlayerBase& p) {
             // The first two records both have 1 as their second value, yet with the switch on
             // only the first is sent with a 1 in its third byte. With the switch off neither is.
             p.C2SEquipIdentifyCommit(SEquipIdentifyRequest{{{1, 1, 0, 0, 0x11}, {2, 1, 0, 0, 0x22}, {3, 0, 0, 0, 0x33}}});
         },
         {3, eMainFuncType_Backpack, 32, {1, 0, 1, 0, 0x11, 0, 0, 0, 2, 0, 0, 0, 0x22, 0, 0, 0, 3, 0, 0, 0, 0x33, 0, 0, 0}}},
        {"grow upgrade", false,
         [](KPlayerBase& p) { p.C2SGrowWeaponUpgradeCommit(SGrowWeaponUpgradeRequest{2, 5, 30, 0x0100, 1, 0x0200}); },
         {3, eMainFuncType_Backpack, 45, {2, 0, 0, 0, 30, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, so that the grow case does not inherit the switch from the identify
        // case before it.
        Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, c.mergeSwitch ? 1 : 0);
        Sent().Clear();
        c.send(m_Main);
        // Comparing with a list of one also fails when a request sends nothing or sends twice.
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{c.sent});
    }
}

TEST_F(ItemListsTest, GrowWeaponAnswersShowTheirTextsAndMoveTheShortcuts) {
    // The shortcut follows the item only when the changed flag is set and the result is a known
    // one: operation 1 with result 8 and operation 0 with result 1 have the flag set but return -1
    // and leave the link alone. Result 1 of operation 1 without the flag shows its text and keeps
    // the link.
    struct Case {
        uint8_t operation, result, changed;
        int ret;
        std::vector<std::u16string> lines;
        bool relinked;
    } const cases[] = {
        {1, 0, 0, 0, {}, false},
        {1, 1, 1, 0, {u"new Great Blade"}, true},
        {1, 1, 0, 0, {u"new Great Blade"}, false},
        {1, 2, 1, 0, {u"text 13901"}, true},
        {1, 3, 0, 0, {u"text 13905"}, false},
        {1, 4, 0, 0, {u"text 13904"}, false},
        {1, 5, 0, 0, {u"text 13913"}, false},
        {1, 6, 0, 0, {u"text 13902"}, false},
        {1, 7, 0, 0, {u"text 13902"}, false},
        {1, 8, 1, -1, {}, false},
        {0, 0, 0, 0, {u"GrowWeapon DowngradeResult OK"}, false},
        {0, 2, 1, 0, {u"text 13901"}, true},
        {0, 6, 0, 0, {u"GrowWeapon DowngradeResult FAIL"}, false},
        {0, 7, 0, 0, {u"text 13902"}, false},
        {0, 1, 1, -1, {}, false},
        {0, 3, 0, -1, {}, false},
        {0, 9, 0, -1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << int(c.operation) << " result " << int(c.result));
        CPlayerShortcut* bar = m_Main.GetPlayerShortcut();
        // A relinked case leaves the bar on item 52 in slot 9, so the link is made anew, to the
        // old item and slot that the answer names.
        bar->ClearAllShortcutData();
        bar->AddLinkData(0, 0, CPlayerShortcut::kPlaceBackpack, 51, 8);
        // The chat window keeps the lines of earlier cases; only those added after this count
        // belong to the current one.
        const size_t before = ChatLines().size();
        SGrowWeaponUpgradeResult answer;
        answer.byOperation = c.operation;
        answer.byResult = c.result;
        answer.byItemChanged = c.changed;
        answer.dwNewItemID = 52;
        answer.nNewSlot = 9;
        answer.dwOldItemID = 51;
        answer.byOldSlot = 8;
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 44, answer), c.ret);
        const std::vector<std::u16string> lines = ChatLines();
        EXPECT_EQ(std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(before), lines.end()), c.lines);
        const SShortcutData expected = c.relinked ? SShortcutData{1, 9, {}, 52} : SShortcutData{1, 8, {}, 51};
        EXPECT_EQ(bar->Entry(0), expected);
    }
    // A new slot below 0 is no item change.
    SGrowWeaponUpgradeResult answer{1, 2, 1, 52, -1, 51, 8, 0, 0};
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 44, answer), 0);
    // The last case of the loop left the link on item 51. Operation 1, result 2 with the changed
    // flag did relink in the table above, so slot -1 is what prevents it here.
    EXPECT_EQ(m_Main.GetPlayerShortcut()->Entry(0).unID, 51u);
}

// The fixture creates no dialog but the chat one. These answers are complete, unlike the short
// ones in BadPayloadsChangeNothing, and are still refused with -1, whereas the grow weapon answer
// (44) works without a window of its own.
TEST_F(ItemListsTest, ServiceAnswersWithoutTheirWindowsAreDropped) {
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 23, SPaymentUnbindResult{{}, 0, 0, 0, 0}), -1);
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 33, SEquipIdentifyResult{0}), -1);
}

}  // namespace
