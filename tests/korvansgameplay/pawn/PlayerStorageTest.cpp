// The personal storage's messages: the requests and their local checks, the
// open and destroy boxes, the result texts, the sort answer, 44/11's forms
// and the transaction's phases on the storage (refusals, sums, rebuilds,
// the extension request), and what every handler does with bad input.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <memory>
#include <tuple>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/StorageMessages.h"
#include "items/StorageTransaction.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PlayerItemHelpers.h"

namespace {

// Both 32-bit halves are non-zero, so a lost or swapped half shows up on the wire. The extension
// request in this suite ends with this id as 0x43, 0, 0, 0, 0x0B, 0, 0, 0, low half first.
constexpr uint64_t kStorageOwnerId = 0x0000000B00000043ull;

using SlotList = std::vector<std::tuple<int, uint32_t, int>>;

// Widens byte by byte, which is right only for ASCII text such as the numbers passed here.
std::u16string StorageU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The level and the text must match in the same entry, so the right text logged at another level
// does not count.
bool StorageLoggedAt(const KLogCapture& log, int level, std::u16string_view text) {
    for (const KLogCaptureEntry& e : log.Entries())
        if (e.level == level && e.message.find(text) != std::u16string::npos) return true;
    return false;
}

// Item ids: 7 stacks to 20; 10 and 11 do not stack.
class PlayerStorageTest : public BackpackTestBase {
protected:
    PlayerStorageTest() : BackpackTestBase(kStorageOwnerId, 2000) {
        Add(7, ESFF_Pushable, 20);
        Add(10, 0, 1);
        Add(11, 0, 1);
        StartMainPlayer();
        // Opens slots 0 to 399. With 40 slots to a page that makes pages 0 to 9, and a slot's page
        // is slot / 40.
        Storage().SetMaxArea(400);
    }
    CItemAreaMain& Storage() { return *m_Player.GetStorageArea(); }
    // One sum per page, in page order, the same order as the ten sums a transaction or a sort
    // answer carries.
    std::array<uint32_t, 10> Sums() {
        std::array<uint32_t, 10> s{};
        for (int i = 0; i < 10; ++i) s[size_t(i)] = Storage().GenerateCheckSum(i);
        return s;
    }
    // Walks the slots upwards and skips those that give no item, so an expected list must be
    // written in ascending slot order, whatever order the commands had.
    SlotList Slots() {
        SlotList out;
        for (int i = 0; i < Storage().GetTotalSize(); ++i) {
            CCompItemData* r = nullptr;
            if (Storage().GetItemByIdx(i, r) == 0) out.emplace_back(i, r->GetItemID(), r->GetCount());
        }
        return out;
    }
    static SPLAYERITEM Head(uint32_t id, uint8_t count = 1) {
        SPLAYERITEM h;
        h.SetItemID(id);
        h.SetCount(count);
        return h;
    }
    // The sums after the commands, tried on a copy (empty first for a load).
    std::array<uint32_t, 10> SumsAfter(const SlotList& commands, bool fromEmpty = false) {
        // Working on a copy leaves the player's storage as it is, so a test can work out the sums
        // to put in a message before it sends that message.
        CItemAreaMain copy(400, 40);
        copy.SetMaxArea(400);
        if (!fromEmpty)
            for (auto [slot, id, count] : Slots()) copy.PutItem(slot, id, uint8_t(count));
        // The signed change in count travels beside the head, which keeps its default count of 1.
        // The amount gained or lost is therefore the command's own count, not the head's.
        std::vector<SItemTransCmd> list;
        for (const auto& [slot, id, count] : commands) list.push_back(SItemTransCmd{0xFF, slot, count, Head(id)});
        // The same list is simulated first and then set. A list that cannot be applied fails the
        // calling test here, and does not pass unnoticed as wrong sums.
        EXPECT_EQ(copy.SimSetAllItem_FULL(list, ESST_SIM), 0);
        EXPECT_EQ(copy.SimSetAllItem_FULL(list, ESST_SET), 0);
        std::array<uint32_t, 10> s{};
        for (int i = 0; i < 10; ++i) s[size_t(i)] = copy.GenerateCheckSum(i);
        return s;
    }
    // A 44/11 of the list form (4-byte ids, slots) with the given sums.
    static std::vector<uint8_t> ListTransaction(uint8_t kind, const SlotList& commands,
                                                const std::array<uint32_t, 10>& sums) {
        CMessageWriter w;
        // The flags chosen here fix the layout of what follows: a 4-byte entry count, then 8 bytes
        // per entry (id 4, slot 2, count 2). Changing a flag means changing the loop below with
        // it.
        SStorageTransactionHead head;
        std::copy(sums.begin(), sums.end(), head.unCheckSum);
        head.byFlags = SStorageTransactionHead::kIdOnly | SStorageTransactionHead::kSlot;
        head.byProcType = kind;
        head.Write(w);
        SStorageEntryCount{uint32_t(commands.size())}.Write(w);
        for (const auto& [slot, id, count] : commands) {
            SItemIDField{id}.Write(w);
            // A negative slot means "wherever it fits" and goes out as kAnySlot. The list form
            // reads that back as slot -1.
            SItemSlotField{slot < 0 ? SItemSlotField::kAnySlot : uint16_t(slot)}.Write(w);
            // The count is signed 16 bits, so a negative one takes items away: -10 travels as
            // 0xFFF6.
            SItemCountField{int16_t(count)}.Write(w);
        }
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    static std::vector<uint8_t> WithBody(uint8_t flags, uint8_t kind, const std::vector<uint8_t>& body) {
        // No sums are filled in, so this suits messages that are only parsed, are refusals, or
        // fail before the sums matter. The body follows the 44-byte head unchecked, which lets a
        // case be cut off at any byte.
        CMessageWriter w;
        SStorageTransactionHead head;
        head.byFlags = flags;
        head.byProcType = kind;
        head.Write(w);
        w.WriteBytes(body.data(), body.size());
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    // Keeps the order of sending but drops other main types, so an empty result says nothing about
    // messages outside this one.
    std::vector<SSentGameMessage> SentOf(uint8_t main) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main) out.push_back(m);
        return out;
    }
    // Needed before a test that expects a message box to appear.
    void OpenBoxes() { UI().Manager()->InitMessageBox(WindowTestLayouts()); }
    uint16_t BoxTag() {
        KMessageBox* box = UI().Manager()->GetMessageBox();
        // 0 stands for "no box", so comparing the tag with a box constant also checks that the box
        // exists.
        return box ? box->m_wCallBackTag : 0;
    }
};

TEST_F(PlayerStorageTest, RecordsKeepTheirWireLayout) {
    SStorageSortAnswer sort;
    sort.byPage = 3;
    // The last sum starts at 4 + 9 * 4 = 40 and ends the 44-byte record. Its four different bytes
    // expose a wrong offset as well as a wrong byte order: 0x01020304 is written 4, 3, 2, 1.
    sort.unCheckSum[9] = 0x01020304;
    std::vector<uint8_t> sortWire(44, 0);
    sortWire[1] = 3;
    sortWire[40] = 4, sortWire[41] = 3, sortWire[42] = 2, sortWire[43] = 1;
    SStorageTransactionHead head;
    // Here the sums start at offset 0 and take 40 bytes, which puts the flags at 40 and the kind
    // at 41. In the sort answer above they start at 4.
    head.unCheckSum[0] = 0x11223344;
    head.byFlags = 0x4C;
    head.byProcType = 64;
    std::vector<uint8_t> headWire(44, 0);
    headWire[0] = 0x44, headWire[1] = 0x33, headWire[2] = 0x22, headWire[3] = 0x11;
    headWire[40] = 0x4C, headWire[41] = 64;
    const SRecordLayoutCase cases[] = {
        RecordLayout("44/2, 44/7: one byte and three", SStorageByteRequest{5}, {5, 0, 0, 0}),
        RecordLayout("44/4, 44/5: target, source at 4, count, zero, item at 8",
                     SStorageItemRequest{0x0102, 0x0304, 6, 0x0A0B0C0D},
                     {2, 1, 0, 0, 4, 3, 6, 0, 0x0D, 0x0C, 0x0B, 0x0A}),
        RecordLayout("44/6: from, to, count, item at 8", SStorageMoveRequest{0x0190, 0x0005, 3, 7},
                     {0x90, 1, 5, 0, 3, 0, 0, 0, 7, 0, 0, 0}),
        RecordLayout("44/8, 44/9: slot, count, zero, item", SStorageSlotRequest{0x018F, 2, 7}, {0x8F, 1, 2, 0, 7, 0, 0, 0}),
        RecordLayout("44/7 answer: result, page, sums from 4", sort, sortWire),
        RecordLayout("44/11: ten sums, flags at 40, kind", head, headWire),
    };
    // Writing and reading are checked apart, since a writer and reader with the same mistake would
    // still agree with each other.
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

TEST_F(PlayerStorageTest, TheFormsOfATransactionMessage) {
    struct SCase {
        const char* name;
        // As the cases show, 0x01 puts a result code first, 0x04 means one entry with no entry
        // count, 0x08 a 4-byte id in place of a whole head, and 0x40 a slot. 0x10 drops the count
        // field and makes the change one unit, a gain with 0x20 and a loss without it.
        uint8_t flags;
        std::vector<uint8_t> body;  // from offset 48
        int result;
        int entries;
        uint8_t response;
        // -1 stands for no slot given. It is also the value in a blank entry, as the refusal
        // without an item shows.
        int slot;   // entry 0
        int count;  // entry 0
        uint32_t item;
    };
    // The fullest single form, traced: item 7 from {7, 0, 0, 0}, slot 5 + 1 * 256 = 261 from {5,
    // 1}, and a count of +1 from the flags alone. Slot 0xFFFF differs by form: a list turns it
    // into -1, a single entry keeps 65535. Lists hold 1 to 400 entries, so {0x91, 1}, which is
    // 401, is dropped, as are slots from 400 up and counts of 0.
    const SCase cases[] = {
        {"refusal with its item", 0x01 | 0x08, {11, 10, 0, 0, 0}, 0, 1, 11, -1, 0, 10},
        {"refusal alone", 0x01, {3}, 0, 0, 3, -1, 0, 0},
        {"single, unit loss, no count field", 0x04 | 0x08 | 0x10, {7, 0, 0, 0}, 0, 1, 0, -1, -1, 7},
        {"single, unit gain with its slot", 0x04 | 0x08 | 0x10 | 0x20 | 0x40, {7, 0, 0, 0, 5, 1}, 0, 1, 0, 261, 1, 7},
        {"single, slot 0xFFFF stays 65535", 0x04 | 0x08 | 0x40, {7, 0, 0, 0, 0xFF, 0xFF, 2, 0}, 0, 1, 0, 65535, 2, 7},
        {"single with its count", 0x04 | 0x08, {7, 0, 0, 0, 0xFE, 0xFF}, 0, 1, 0, -1, -2, 7},
        {"single, cut item", 0x04, {7, 0, 0, 5}, -1, 0, 0, 0, 0, 0},
        {"single, no count", 0x04 | 0x08, {7, 0, 0, 0}, -1, 0, 0, 0, 0, 0},
        {"list, slot 0xFFFF is none", 0x08 | 0x40, {1, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 3, 0}, 0, 1, 0, -1, 3, 7},
        {"list, slot 399", 0x08 | 0x40, {1, 0, 0, 0, 7, 0, 0, 0, 0x8F, 1, 3, 0}, 0, 1, 0, 399, 3, 7},
        {"list, slot 400", 0x08 | 0x40, {1, 0, 0, 0, 7, 0, 0, 0, 0x90, 1, 3, 0}, -1, 0, 0, 0, 0, 0},
        {"list of none", 0x08, {0, 0, 0, 0}, -1, 0, 0, 0, 0, 0},
        {"list of 401", 0x08, {0x91, 1, 0, 0}, -1, 0, 0, 0, 0, 0},
        {"list, unknown item", 0x08, {1, 0, 0, 0, 99, 0, 0, 0, 1, 0}, -1, 0, 0, 0, 0, 0},
        {"list, count 0", 0x08, {1, 0, 0, 0, 7, 0, 0, 0, 0, 0}, -1, 0, 0, 0, 0, 0},
        {"list longer than the message", 0x08, {3, 0, 0, 0, 7, 0, 0, 0, 1, 0}, -1, 0, 0, 0, 0, 0},
        {"list, full heads", 0x00, {1, 0, 0, 0, 7, 0, 0, 4, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 1, 0}, 0, 1, 0, -1, 1, 7},
        {"refusal without its code", 0x01, {}, -1, 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = WithBody(c.flags, 17, c.body);
        CMessageReader r(bytes.data(), bytes.size());
        auto t = std::make_unique<SStorageTransaction>();
        KLogCapture log;
        ASSERT_EQ(ReadStorageTransaction(r, *t), c.result) << log.Dump();
        // For a dropped message only the return value and the log line are checked. The remaining
        // columns of those rows are fillers.
        if (c.result != 0) {
            EXPECT_TRUE(log.Contains(u"S2CRecvItemCmd_Storage")) << log.Dump();
            continue;
        }
        EXPECT_EQ(t->byProcType, 17);
        EXPECT_EQ(t->wCmdCount, c.entries);
        EXPECT_EQ(t->byResult, c.response);
        EXPECT_EQ(t->arrCmd[0].nIndex, c.slot);
        EXPECT_EQ(t->arrCmd[0].nCount, c.count);
        EXPECT_EQ(t->arrCmd[0].sItem.GetItemID(), c.item);
        // No case has more than one entry, so the second must still equal a default command. A
        // reader that writes past its entry count is caught here.
        EXPECT_EQ(t->arrCmd[1], SItemTransCmd{});  // the rest stay blank
    }
    // A whole head is kept, count and bytes 8-15 with it.
    const std::vector<uint8_t> bytes =
        WithBody(0, 17, {1, 0, 0, 0, 7, 0, 0, 4, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 1, 0});
    CMessageReader r(bytes.data(), bytes.size());
    auto t = std::make_unique<SStorageTransaction>();
    ASSERT_EQ(ReadStorageTransaction(r, *t), 0);
    // The head is 16 bytes here, and its byte 3 is a count of its own, 4. The entry's count of 1
    // follows the head and is a separate value.
    EXPECT_EQ(t->arrCmd[0].sItem.GetCount(), 4);
    EXPECT_EQ(t->arrCmd[0].sItem.GetKey64(), 0x0909090909090909ll);
}

TEST_F(PlayerStorageTest, ATransactionAppliesWhenItsSumsAgree) {
    Storage().PutItem(0, 7, 5);
    // Covers three ways to gain: adding to a stack (5 + 3 = 8 in slot 0), filling a named slot on
    // page 1, and an item with no slot, which lands in slot 1, the first free one.
    const SlotList gain = {{0, 7, 3}, {45, 10, 1}, {-1, 11, 1}};
    const auto sums = SumsAfter(gain);
    KLogCapture log;
    EXPECT_EQ(Send(44, 11, ListTransaction(13, gain, sums)), 0) << log.Dump();
    EXPECT_EQ(Slots(), (SlotList{{0, 7, 8}, {1, 11, 1}, {45, 10, 1}}));
    EXPECT_EQ(Sums(), sums);
}

TEST_F(PlayerStorageTest, AWholeMessageIsDroppedAtItsFirstBadEntry) {
    Storage().PutItem(0, 7, 5);
    const SlotList before = Slots();
    struct SCase {
        const char* name;
        SlotList entries;
    };
    const SCase cases[] = {
        {"third entry count 0", {{0, 7, 1}, {1, 10, 1}, {2, 11, 0}}},
        {"unknown item", {{0, 7, 1}, {1, 99, 1}}},
        {"slot 400", {{0, 7, 1}, {400, 10, 1}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries before the bad one are valid by themselves. Were they applied while the
        // message is still being read, slot 0 would hold 6 and not 5, so the whole message has to
        // be parsed before the storage changes.
        EXPECT_EQ(Send(44, 11, ListTransaction(13, c.entries, Sums())), -1);
        EXPECT_EQ(Slots(), before);
    }
}

TEST_F(PlayerStorageTest, ARefusalChangesNothingAWholeLoadRebuilds) {
    Storage().PutItem(3, 10, 1);
    Storage().PutItem(50, 7, 2);
    const SlotList before = Slots();
    // Refusals of any kind, the whole-storage load included: nothing changes.
    for (uint8_t kind : {uint8_t(13), uint8_t(64)}) {
        SCOPED_TRACE(int(kind));
        // The body is result code 11 followed by item 10. The message parses correctly, yet the
        // handler returns -1 because the server refused the transaction.
        EXPECT_EQ(Send(44, 11, WithBody(0x01 | 0x08, kind, {11, 10, 0, 0, 0})), -1);
        EXPECT_EQ(Slots(), before);
    }
    // A load empties the storage first, then fills it.
    const SlotList load = {{0, 7, 9}, {41, 11, 1}};
    // The sums must be built from an empty copy. Slots 3 and 50 are still filled at this point,
    // and their items would otherwise be counted in sums the load is going to clear.
    const auto sums = SumsAfter(load, true);
    EXPECT_EQ(Send(44, 11, ListTransaction(64, load, sums)), 0);
    EXPECT_EQ(Slots(), (SlotList{{0, 7, 9}, {41, 11, 1}}));
    // A simulation that fails (taking more than the slot holds) changes
    // nothing; so does a single entry whose slot is 0xFFFF (65535).
    EXPECT_EQ(Send(44, 11, ListTransaction(13, {{0, 7, -10}}, Sums())), -1);
    // Being a single entry, its 65535 is not read as "any slot". It names a slot far past 399, so
    // the simulation turns it down.
    EXPECT_EQ(Send(44, 11, WithBody(0x04 | 0x08 | 0x40, 13, {7, 0, 0, 0, 0xFF, 0xFF, 1, 0})), -1);
    EXPECT_EQ(Slots(), (SlotList{{0, 7, 9}, {41, 11, 1}}));
}

TEST_F(PlayerStorageTest, ASumThatDiffersIsReportedAndTheChangeStays) {
    auto sums = SumsAfter({{2, 10, 1}});
    // Slot 2 lies on page 0, so the difference is put into the sum of the very page that changes.
    sums[0] += 5;
    KLogCapture log;
    // -1 reports the mismatch but does not undo anything: sums are compared after the items are
    // set, so callers must not take -1 to mean that the storage is unchanged.
    EXPECT_EQ(Send(44, 11, ListTransaction(13, {{2, 10, 1}}, sums)), -1);
    EXPECT_EQ(Slots(), (SlotList{{2, 10, 1}}));
    // The client's figure is the true sum, 5 below the server's. The subtraction is unsigned, so
    // it also holds if adding 5 wrapped around.
    const std::u16string line = u"KPlayerBase::ProcTransaction_Storage page 0 sum: server " +
                                StorageU16(std::to_string(sums[0])) + u", client " +
                                StorageU16(std::to_string(sums[0] - 5));
    EXPECT_TRUE(StorageLoggedAt(log, LOG_WARNING, line)) << log.Dump();
    EXPECT_TRUE(SentOf(44).empty());  // no re-request
}

TEST_F(PlayerStorageTest, AGainOfOneAsksForItsPagesExtension) {
    struct SCase {
        const char* name;
        uint8_t kind;
        int slot;
        int count;
        bool asks;
        uint8_t page;
    };
    // Both the kind and the count decide: kind 17 with two gained asks nothing, nor does one
    // gained under kind 13. The page comes from the slot, 85 / 40 = 2.
    const SCase cases[] = {
        {"kind 17, one gained on page 2", 17, 85, 1, true, 2},
        {"kind 17, two gained", 17, 130, 2, false, 0},
        {"another kind", 13, 170, 1, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        // The storage keeps the gains of earlier cases. Each case therefore uses a slot of its
        // own, and its sums are worked out from the storage as it stands at that moment.
        const SlotList gain = {{c.slot, 7, c.count}};
        EXPECT_EQ(Send(44, 11, ListTransaction(c.kind, gain, SumsAfter(gain))), 0);
        const auto asked = SentOf(50);
        if (!c.asks) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1u);
        // The payload is 2, the page, two zero bytes, then the owner's 64-bit id with its low byte
        // first.
        EXPECT_EQ(asked[0], (SSentGameMessage{3, 50, 14, {2, c.page, 0, 0, 0x43, 0, 0, 0, 0x0B, 0, 0, 0}}));
    }
}

// The result texts in a scratch string table: each shows as "<id>".
class PlayerStorageTextTest : public PlayerStorageTest {
protected:
    PlayerStorageTextTest()
        : m_Tree("storagetexts"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // Each id needs a row in both tables: the base row carries the id and its columns, the
        // home row the text to show.
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id : {2213, 2214, 2215, 2216, 2217, 2218, 2219, 2220, 2221, 50041, 50045}) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t<" + std::to_string(id) + ">\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        // Init has to come after the tables are written to the scratch tree, since it is what
        // loads them.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
        // The result texts are looked for in this dialog's lines, so it must exist before a
        // message is sent or Shown is called.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    }
    // The angle brackets keep one id from matching inside a longer number or a debug text.
    bool Shown(int32_t id) const { return InChat(u"<" + StorageU16(std::to_string(id)) + u">"); }
    bool InChat(const std::u16string& text) const {
        // Searches the lines of the whole test, not just the newest. This works for the result
        // cases because no two of them expect the same text.
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines())
            if (std::u16string(line.m_strText.View()).find(text) != std::u16string::npos) return true;
        return false;
    }
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
};

TEST_F(PlayerStorageTextTest, TheResultTextsByCode) {
    struct SCase {
        uint8_t sub;
        uint8_t code;
        int result;
        int32_t string;          // 0: none shown
        const char16_t* debug;   // the debug text, with debug output on
    };
    // A code has meaning only together with its message: 14 shows text 2213 for 44/4 but is
    // unknown to 44/5. An unknown code returns -1 and leaves only a debug text naming the handler
    // and the code.
    const SCase cases[] = {
        {4, 0, 0, 0, nullptr},        {4, 12, 0, 50041, nullptr},  {4, 13, 0, 50045, nullptr},
        {4, 14, 0, 2213, nullptr},    {4, 15, -1, 0, u"Debug：S2CDepositStorage() byResult=15"},
        {4, 16, 0, 2214, nullptr},    {5, 14, -1, 0, u"Debug：S2CTakeStorage() byResult=14"},
        {5, 15, 0, 2215, nullptr},    {5, 16, 0, 2216, nullptr},   {6, 12, -1, 0, u"Debug：S2CMoveStorageItem() byResult=12"},
        {6, 16, 0, 2217, nullptr},    {8, 12, 0, 2219, nullptr},   {8, 16, 0, 2220, nullptr},
        {8, 99, -1, 0, u"Debug：S2CDropStorageItem() byRetval=99"},
        {9, 13, -1, 0, u"Debug：S2CCutStorageItem() byResult=13"}, {9, 16, 0, 2218, nullptr},
    };
    // Without this the unknown codes would leave nothing in the chat to look for.
    DebugLevel().Set(kDebugMessageLevelOn);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "44/" << int(c.sub) << " code " << int(c.code));
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->Lines().size();
        KLogCapture log;
        EXPECT_EQ(Send(44, c.sub, {c.code}), c.result);
        if (c.string != 0) EXPECT_TRUE(Shown(c.string)) << log.Dump();
        if (c.debug) EXPECT_TRUE(InChat(c.debug)) << log.Dump();
        // Success is silent, so a code of 0 must not add a line of any kind.
        if (c.code == 0) EXPECT_EQ(KOrvansWindowManager::s_pChannelSetDlg->Lines().size(), before);
    }
    // A short answer is dropped.
    EXPECT_EQ(Send(44, 4, {}), -1);
}

TEST_F(PlayerStorageTest, TheSortAnswerSortsThePageItself) {
    // The three slots lie on page 1 (slots 40 to 79), out of order and with gaps, and item 7 is
    // split over two stacks, so sorting has something to change.
    Storage().PutItem(47, 10, 1);
    Storage().PutItem(41, 7, 3);
    Storage().PutItem(44, 7, 4);
    std::array<uint32_t, 10> sums{};
    {
        // Sorting a copy gives the sums the server would send. The block ends the copy's life
        // before the real answer is dispatched.
        CItemAreaMain copy(400, 40);
        copy.SetMaxArea(400);
        for (auto [slot, id, count] : Slots()) copy.PutItem(slot, id, uint8_t(count));
        ASSERT_EQ(copy.SortAreaByPage(1), 0);
        for (int i = 0; i < 10; ++i) sums[size_t(i)] = copy.GenerateCheckSum(i);
    }
    SStorageSortAnswer answer;
    answer.byPage = 1;
    std::copy(sums.begin(), sums.end(), answer.unCheckSum);
    // The answer carries a page and ten sums but no items. The client has to sort the page itself
    // and arrive at the same sums.
    EXPECT_EQ(Dispatch(44, 7, answer), 0);
    EXPECT_EQ(Sums(), sums);
    // A page past the area, a differing sum: dropped, reported.
    answer.byPage = 10;
    KLogCapture log;
    // Pages run from 0 to 9, so 10 is the first one past the area.
    EXPECT_EQ(Dispatch(44, 7, answer), -1);
    answer.byPage = 1;
    // The altered sum belongs to page 2 while page 1 is the one sorted, which shows that the check
    // is not limited to the sorted page.
    answer.unCheckSum[2] += 1;
    EXPECT_EQ(Dispatch(44, 7, answer), -1);
    EXPECT_TRUE(StorageLoggedAt(log, LOG_WARNING, u"S2CSortStorageItem page 2 sum")) << log.Dump();
    // Result 1 shows its text with debug texts off.
    answer.byResult = 1;
    // The sum of page 2 is still wrong here and the return is 0 all the same, so with result 1 the
    // sums do not decide the outcome.
    EXPECT_EQ(Dispatch(44, 7, answer), 0);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage DebugMessage：S2CSortStorageItem() Sorting ERROR")) << log.Dump();
    answer.byResult = 3;
    EXPECT_EQ(Dispatch(44, 7, answer), -1);
}

// The rent and open progress (44/0, 44/3): which states end the NPC's
// storage function (life flag 2, function 5, no request), which open the
// rent notice box, and which are refused.
TEST_F(PlayerStorageTest, TheRentAndOpenStatesEndTheStorageFunctionOrAreRefused) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    OpenBoxes();
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1), nullptr);
    const KPlayerBase::SNpcFuncViewRequest endStorage{2, 5, 0};
    struct SCase {
        uint8_t sub;
        uint8_t state;
        int result;
        bool ends;  // the storage function ends
        bool box;   // the rent notice box opens
    };
    // The two messages number their states separately. State 4 ends the function for 44/0 but is
    // refused for 44/3, and state 5 is the other way round: refused for 44/0, accepted for 44/3.
    // Only state 2 of 44/0 opens the box.
    const SCase cases[] = {
        {0, 1, 0, false, false}, {0, 2, 0, true, true},    {0, 3, 0, false, false}, {0, 4, 0, true, false},
        {0, 5, -1, false, false}, {3, 5, 0, false, false},  {3, 6, 0, true, false},  {3, 7, 0, false, false},
        {3, 10, 0, true, false}, {3, 11, 0, true, false},  {3, 4, -1, false, false}, {3, 12, -1, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "44/" << int(c.sub) << " state " << int(c.state));
        // The request list and the box outlive a case, so both are reset here. Otherwise a request
        // or box from an earlier state would be taken for this one's.
        m_Player.m_vecNpcFuncViewRequest.Resize(0);
        if (KMessageBox* box = UI().Manager()->GetMessageBox()) box->ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(Send(44, c.sub, {c.state}), c.result);
        EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), c.ends ? 1 : 0);
        // The count is tested again before indexing because EXPECT_EQ does not stop the test, and
        // a failed case would read an element that is not there.
        if (c.ends && m_Player.m_vecNpcFuncViewRequest.Count() == 1)
            EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[0], endStorage);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        EXPECT_EQ(box && !box->IsHidden(), c.box);
    }
    m_Player.m_vecNpcFuncViewRequest.Resize(0);
}

TEST_F(PlayerStorageTest, TheOpenQuestionAnswersYesOrNo) {
    OpenBoxes();
    EXPECT_EQ(Send(44, 1, {}), 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(BoxTag(), KPlayerBase::kStorageOpenBox);
    // The question alone sends nothing. The answer goes out from the callback.
    EXPECT_TRUE(SentOf(44).empty());
    // Button 8 is Yes and 4 is No. They become 5 and 6 in the 44/2 answer.
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kStorageOpenBox, nullptr, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(SentOf(44), (std::vector<SSentGameMessage>{{3, 44, 2, {5, 0, 0, 0}}}));
    Sent().Clear();
    // Asking again works only because the callback cleared m_bConfirmBoxOpen. While that flag is
    // set, a new question is answered No without being shown.
    EXPECT_EQ(Send(44, 1, {}), 0);
    KPlayerBase::MessageDlgCallBack(&m_Player, 4, KPlayerBase::kStorageOpenBox, nullptr, 0);
    EXPECT_EQ(SentOf(44), (std::vector<SSentGameMessage>{{3, 44, 2, {6, 0, 0, 0}}}));
}

TEST_F(PlayerStorageTest, TheOpenQuestionWhileADestroyBoxIsOpenIsAnsweredNo) {
    OpenBoxes();
    Storage().PutItem(260, 7, 3);
    EXPECT_EQ(m_Player.C2SDropStorageItem(7, 260, 3), 0);
    EXPECT_EQ(BoxTag(), KPlayerBase::kStorageDropBox);
    EXPECT_EQ(Send(44, 1, {}), 0);
    // This is the sole 44 message so far, so the destroy request has sent nothing yet and waits
    // for its box. The server still gets an answer to its question at once, and the destroy box
    // stays in place.
    EXPECT_EQ(SentOf(44), (std::vector<SSentGameMessage>{{3, 44, 2, {6, 0, 0, 0}}}));
    EXPECT_EQ(BoxTag(), KPlayerBase::kStorageDropBox);
    // A second destroy is ignored while the box is open; Yes sends the
    // first, its slot whole (260 needs 16 bits).
    Storage().PutItem(5, 10, 1);
    // The return is 0 even though the request is ignored, so 0 does not prove that a box was
    // opened for this item.
    EXPECT_EQ(m_Player.C2SDropStorageItem(10, 5, 1), 0);
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kStorageDropBox, nullptr, 0);
    // Slot 260 is 0x0104, written 4, 1. Cut to one byte it would become slot 4 and name another
    // item. The count 3 and item 7 are those of the first request, not the ignored one.
    EXPECT_EQ(SentOf(44), (std::vector<SSentGameMessage>{{3, 44, 8, {4, 1, 3, 0, 7, 0, 0, 0}}}));
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    // No sends nothing.
    EXPECT_EQ(m_Player.C2SDropStorageItem(10, 5, 1), 0);
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(&m_Player, 4, KPlayerBase::kStorageDropBox, nullptr, 0);
    EXPECT_TRUE(SentOf(44).empty());
}

TEST_F(PlayerStorageTest, RequestsCheckBeforeTheySend) {
    Storage().PutItem(12, 7, 6);
    Storage().PutItem(13, 10, 1);
    struct SCase {
        const char* name;
        std::function<int()> request;
        int result;
        std::vector<SSentGameMessage> sent;
    };
    // A refused request must return -1 and send nothing. Item ids are checked against what the
    // slot really holds: slot 12 has item 7, so asking for item 10 there fails. In the deposit and
    // take records the target comes first whatever the argument order, so deposit writes slot 399
    // as 0x8F, 1 at the front and source 3 at offset 4.
    const SCase cases[] = {
        {"move", [&] { return m_Player.C2SMoveStorageItem(7, 12, 301, 6); }, 0,
         {{3, 44, 6, {12, 0, 0x2D, 1, 6, 0, 0, 0, 7, 0, 0, 0}}}},
        {"move, another item there", [&] { return m_Player.C2SMoveStorageItem(10, 12, 20, 1); }, -1, {}},
        {"split", [&] { return m_Player.C2SCutStorageItem(7, 12, 2); }, 0, {{3, 44, 9, {12, 0, 2, 0, 7, 0, 0, 0}}}},
        {"split, does not stack", [&] { return m_Player.C2SCutStorageItem(10, 13, 1); }, -1, {}},
        {"split, empty slot", [&] { return m_Player.C2SCutStorageItem(7, 14, 1); }, -1, {}},
        {"destroy, no count", [&] { return m_Player.C2SDropStorageItem(7, 12, 0); }, -1, {}},
        {"destroy, slot 400", [&] { return m_Player.C2SDropStorageItem(7, 400, 1); }, -1, {}},
        {"destroy, another item", [&] { return m_Player.C2SDropStorageItem(10, 12, 1); }, -1, {}},
        {"sort", [&] { return m_Player.C2SSortStorageItem(9); }, 0, {{3, 44, 7, {9, 0, 0, 0}}}},
        {"deposit", [&] { return m_Player.C2SDepositItem(3, 2, 7, 399); }, 0,
         {{3, 44, 4, {0x8F, 1, 0, 0, 3, 0, 2, 0, 7, 0, 0, 0}}}},
        {"take", [&] { return m_Player.C2STakeItem(399, 2, 7, 19); }, 0,
         {{3, 44, 5, {19, 0, 0, 0, 0x8F, 1, 2, 0, 7, 0, 0, 0}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        EXPECT_EQ(c.request(), c.result);
        EXPECT_EQ(SentOf(44), c.sent);
    }
}

TEST_F(PlayerStorageTest, BadInputIsDroppedNeverFatal) {
    KLogCapture log;
    // 44/1 is left out because it is complete with an empty body and returns 0.
    for (uint8_t sub : {0, 3, 4, 5, 6, 7, 8, 9, 11}) {
        SCOPED_TRACE(int(sub));
        EXPECT_EQ(Send(44, sub, {}), -1);
    }
    // A 44/11 shorter than its fields; one whose list runs past the message.
    std::vector<uint8_t> cut = ListTransaction(13, {{0, 7, 1}}, Sums());
    // The lost byte is the upper half of the last entry's count. All before it is valid, so only
    // the length check can stop this message.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Send(44, 11, cut), -1);
    // 30 bytes end inside the 40 bytes of sums, before the flags that say how to read the rest.
    cut.resize(30);
    EXPECT_EQ(Send(44, 11, cut), -1);
    EXPECT_TRUE(Slots().empty());
    // States the handlers do not know.
    EXPECT_EQ(Send(44, 0, {9}), -1);
    // 12 and 4 lie just outside the states 5 to 11, so they test both edges of what 44/3 takes.
    EXPECT_EQ(Send(44, 3, {12}), -1);
    EXPECT_EQ(Send(44, 3, {4}), -1);
}

}  // namespace
