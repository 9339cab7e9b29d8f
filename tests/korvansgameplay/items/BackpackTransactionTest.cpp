// The backpack's requests and answers: the wire layouts of their records,
// 46/12's forms into a transaction, the transaction's phases on the
// backpack (sums, page loads, kept extension data), the count list, the
// sort, size and modify answers, and what each handler does with bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "RecordingSoundInterface.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "base/PlayerWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "character/ModifyManager.h"
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/ItemMessages.h"
#include "skills/PlayerShortcut.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PlayerItemHelpers.h"

namespace {

constexpr uint64_t kBackpackOwnerId = 0x0000000A00000042ull;

// Item ids: 7 stacks to 20; 10, 11 do not stack; 12 is a grow weapon.
class BackpackTransactionTest : public BackpackTestBase {
protected:
    BackpackTransactionTest() : BackpackTestBase(kBackpackOwnerId, 2000) {
        Add(7, ESFF_Pushable, 20);
        Add(10, 0, 1);
        Add(11, 0, 1);
        Add(12, ESFF_GrowWeapon, 1);
        StartMainPlayer();
    }
    std::array<uint32_t, 8> Sums() {
        std::array<uint32_t, 8> s{};
        for (int i = 0; i < 8; ++i) s[size_t(i)] = Backpack().GenerateCheckSum(i);
        return s;
    }
    // (slot, id, count) of every occupied slot.
    std::vector<std::tuple<int, uint32_t, int>> Slots() {
        std::vector<std::tuple<int, uint32_t, int>> out;
        for (int i = 0; i < Backpack().GetTotalSize(); ++i) {
            CCompItemData* r = nullptr;
            if (Backpack().GetItemByIdx(i, r) == 0) out.emplace_back(i, r->GetItemID(), r->GetCount());
        }
        return out;
    }
    static SPLAYERITEM Head(uint32_t id, uint8_t count = 1) {
        SPLAYERITEM h;
        h.SetItemID(id);
        h.SetCount(count);
        return h;
    }
    // A 46/12 of the list form (slots, full heads) with the given sums.
    static std::vector<uint8_t> ListTransaction(uint8_t kind, const std::vector<std::tuple<int, uint32_t, int>>& commands,
                                          const std::array<uint32_t, 8>& sums, uint8_t showMode = 2) {
        CMessageWriter w;
        SBackpackTransactionHead head;
        std::copy(sums.begin(), sums.end(), head.unCheckSum);
        head.byFlags = SBackpackTransactionHead::kSlot;
        head.byProcType = kind;
        head.byShowMode = showMode;
        head.Write(w);
        w.WriteU8(uint8_t(commands.size()));
        for (const auto& [slot, id, count] : commands) {
            SItemHeadField item;
            std::memcpy(item.abyHead, Head(id, uint8_t(count > 0 ? count : 1)).m_abyHead, 16);
            item.Write(w);
            SItemSlotField{slot < 0 ? SItemSlotField::kAnySlot : uint16_t(slot)}.Write(w);
            SItemCountField{int16_t(count)}.Write(w);
        }
        return Bytes(w);
    }
    static std::vector<uint8_t> Bytes(const CMessageWriter& w) {
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    // The sums the backpack would have after the commands (tried on a copy).
    std::array<uint32_t, 8> SumsAfter(const std::vector<std::tuple<int, uint32_t, int>>& commands) {
        CItemAreaMain copy(140, 20);
        for (auto [slot, id, count] : Slots()) copy.PutItem(slot, id, uint8_t(count));
        std::vector<SItemTransCmd> list;
        for (const auto& [slot, id, count] : commands) list.push_back(SItemTransCmd{0xFF, slot, count, Head(id)});
        EXPECT_EQ(copy.SimSetAllItem_FULL(list, ESST_SIM), 0);
        EXPECT_EQ(copy.SimSetAllItem_FULL(list, ESST_SET), 0);
        std::array<uint32_t, 8> s{};
        for (int i = 0; i < 8; ++i) s[size_t(i)] = copy.GenerateCheckSum(i);
        return s;
    }
    std::vector<uint8_t> PagesAsked() {
        std::vector<uint8_t> pages;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 46 && m.byCmdType == 14 && !m.payload.empty()) pages.push_back(m.payload[0]);
        return pages;
    }

};

TEST_F(BackpackTransactionTest, RecordsKeepTheirWireLayout) {
    SBackpackSortAnswer sort;
    sort.byPage = 2;
    sort.unCheckSum[0] = 0x01020304;
    std::vector<uint8_t> sortWire(36, 0);
    sortWire[1] = 2;
    sortWire[4] = 4, sortWire[5] = 3, sortWire[6] = 2, sortWire[7] = 1;
    SBackpackTransactionHead head;
    head.unCheckSum[7] = 0x11223344;
    head.byFlags = 0x45;
    head.byProcType = 63;
    head.byShowMode = 2;
    std::vector<uint8_t> headWire(36, 0);
    headWire[28] = 0x44, headWire[29] = 0x33, headWire[30] = 0x22, headWire[31] = 0x11;
    headWire[32] = 0x45, headWire[33] = 63, headWire[34] = 2;
    SAccountPlayerNameRecord name;
    name.qwPlayerID = 5;
    name.strName = u"Ab";
    std::vector<uint8_t> nameWire(44, 0);
    nameWire[0] = 5;
    nameWire[8] = 'A', nameWire[10] = 'b';
    const SRecordLayoutCase cases[] = {
        RecordLayout("46/0: from, to, count, item at 8", SBackpackMoveRequest{0x0102, 0x0304, 5, 0x0A0B0C0D},
                     {2, 1, 4, 3, 5, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}),
        RecordLayout("46/1, 46/14: the page", SBackpackPageRequest{6}, {6, 0, 0, 0}),
        RecordLayout("46/2, 46/4: slot, count, third byte, item", SBackpackSlotRequest{0x0102, 3, 0, 0x11},
                     {2, 1, 3, 0, 0x11, 0, 0, 0}),
        RecordLayout("46/1 answer: result, page, sums from 4", sort, sortWire),
        RecordLayout("46/3: result, slot at 4, item at 8", SBackpackDropAnswer{9, 0x0102, 0x0A},
                     {9, 0, 0, 0, 2, 1, 0, 0, 0x0A, 0, 0, 0}),
        RecordLayout("46/6: type, result, count", SBackpackModifyHead{1, 0, 2}, {1, 0, 2, 0}),
        RecordLayout("46/6 entry: slot, argument at 2", SBackpackModifyEntry{7, 0x0102}, {7, 0, 2, 1, 0, 0, 0, 0}),
        RecordLayout("46/12: sums, flags at 32, kind, show mode", head, headWire),
        RecordLayout("46/15: forbid, page", SForbidPackRequest{1, 3}, {1, 3, 0, 0}),
        RecordLayout("46/16: forbid at 8, page, result", SForbidPackAnswer{1, 3, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0}),
        RecordLayout("48/3: block, kind", SBlockNonStateItemRequest{1, 2}, {1, 2, 0, 0}),
        RecordLayout("50/14: area, page, link, target at 4", SItemExtensionRequest{0, 2, 0, 0x0807060504030201ull},
                     {0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
        RecordLayout("50/14 answer: length at 2, count at 4, target at 8",
                     SItemExtensionAnswerHead{5, 1, 0x0102, 3, 1, 9}, {5, 1, 2, 1, 3, 1, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}),
        RecordLayout("50/18: count at 8", SAccountPlayerNameHead{2}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}),
        RecordLayout("50/18 record: id, 18 units of name", name, nameWire),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

TEST_F(BackpackTransactionTest, TheFormsOfATransactionMessage) {
    struct SCase {
        const char* name;
        uint8_t flags;
        std::vector<uint8_t> body;  // from offset 36
        int result;
        int commands;
        int slot;       // command 0
        int count;      // command 0
        uint32_t item;  // command 0
        uint8_t byResult;
        uint32_t partnerLow;
    };
    const SCase cases[] = {
        {"single, id only, slot, unit gain", 0x04 | 0x08 | 0x40 | 0x10 | 0x20, {5, 0, 0, 0, 3, 0}, 0, 1, 3, 1, 5, 0, 0},
        {"single, unit loss", 0x04 | 0x08 | 0x40 | 0x10, {5, 0, 0, 0, 3, 0}, 0, 1, 3, -1, 5, 0, 0},
        {"single with its count", 0x04 | 0x08, {7, 0, 0, 0, 0xFE, 0xFF}, 0, 1, -1, -2, 7, 0, 0},
        // The single form keeps its slot as sent: 0xFFFF is no "any slot"
        // there, and a slot past the backpack is left to the simulation.
        {"single, 0xFFFF kept", 0x04 | 0x08 | 0x40, {7, 0, 0, 0, 0xFF, 0xFF, 1, 0}, 0, 1, 0xFFFF, 1, 7, 0, 0},
        {"single, slot 140 kept", 0x04 | 0x08 | 0x40, {7, 0, 0, 0, 140, 0, 1, 0}, 0, 1, 140, 1, 7, 0, 0},
        {"partner first", 0x02 | 0x04 | 0x08 | 0x10, {0x21, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}, 0, 1, -1, -1, 7, 0, 0x21},
        {"short form with its item", 0x01 | 0x08, {11, 10, 0, 0, 0}, 0, 1, -1, 0, 10, 11, 0},
        {"short form", 0x01, {3}, 0, 1, -1, 0, 0, 3, 0},
        {"list, any slot", 0x08 | 0x40, {2, 7, 0, 0, 0, 0xFF, 0xFF, 3, 0, 10, 0, 0, 0, 4, 0, 1, 0}, 0, 2, -1, 3, 7, 0, 0},
        {"list, slot 140", 0x08 | 0x40, {1, 7, 0, 0, 0, 140, 0, 3, 0}, -1, 0, 0, 0, 0, 0, 0},
        {"list, count 0", 0x08, {1, 7, 0, 0, 0, 0, 0}, -1, 0, 0, 0, 0, 0, 0},
        {"list of none", 0x08, {0}, -1, 0, 0, 0, 0, 0, 0},
        {"list, unknown item", 0x08, {1, 99, 0, 0, 0, 1, 0}, -1, 0, 0, 0, 0, 0, 0},
        {"list, count past the message", 0x08, {3, 7, 0, 0, 0, 1, 0}, -1, 0, 0, 0, 0, 0, 0},
        {"list, full heads", 0x40, {1, 7, 0, 0, 5, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 2, 0, 1, 0}, 0, 1, 2, 1, 7, 0, 0},
        {"single, cut head", 0x04, {7, 0, 0, 5}, -1, 0, 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageWriter w;
        SBackpackTransactionHead head;
        head.byFlags = c.flags;
        head.byProcType = 31;
        head.Write(w);
        w.WriteBytes(c.body.data(), c.body.size());
        CMessageReader r(w.Data(), size_t(w.Length()));
        auto t = std::make_unique<SBackpackTransaction>();
        KLogCapture log;
        ASSERT_EQ(ReadBackpackTransaction(r, *t), c.result) << log.Dump();
        if (c.result != 0) continue;
        EXPECT_EQ(t->byProcType, 31);
        EXPECT_EQ(t->byCmdCount, c.commands);
        EXPECT_EQ(t->byResult, c.byResult);
        EXPECT_EQ(t->dwPartnerLow, c.partnerLow);
        EXPECT_EQ(t->arrCmd[0].nIndex, c.slot);
        EXPECT_EQ(t->arrCmd[0].nCount, c.count);
        EXPECT_EQ(t->arrCmd[0].sItem.GetItemID(), c.item);
        EXPECT_EQ(t->arrCmd[1].nIndex, c.commands > 1 ? 4 : -1);  // the rest stay blank
    }
    // A full head is kept whole (bytes 8-15 too).
    CMessageWriter w;
    SBackpackTransactionHead head;
    head.byFlags = 0x40;
    head.Write(w);
    const std::vector<uint8_t> body = {1, 7, 0, 0, 5, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 2, 0, 1, 0};
    w.WriteBytes(body.data(), body.size());
    CMessageReader r(w.Data(), size_t(w.Length()));
    auto t = std::make_unique<SBackpackTransaction>();
    ASSERT_EQ(ReadBackpackTransaction(r, *t), 0);
    EXPECT_EQ(t->arrCmd[0].sItem.GetKey64(), 0x0909090909090909ll);
    EXPECT_EQ(t->arrCmd[0].sItem.GetCount(), 5);
}

TEST_F(BackpackTransactionTest, ATransactionAppliesWhenItsSumsAgreeAndReloadsWhenTheyDoNot) {
    Backpack().PutItem(0, 7, 5);
    Backpack().PutItem(21, 10, 1);
    const std::vector<std::tuple<int, uint32_t, int>> gain = {{0, 7, 3}, {22, 11, 1}};
    const auto sums = SumsAfter(gain);
    EXPECT_EQ(Send(46, 12, ListTransaction(13, gain, sums)), 0);
    EXPECT_EQ(Slots(), (std::vector<std::tuple<int, uint32_t, int>>{{0, 7, 8}, {21, 10, 1}, {22, 11, 1}}));
    EXPECT_EQ(Sums(), sums);
    EXPECT_TRUE(PagesAsked().empty());  // no backpack window: no page asked

    // Sums that differ: the commands stay, and the page of the block that
    // differs is asked for again, once until it arrives.
    Sent().Clear();
    KLogCapture log;
    auto wrong = SumsAfter({{0, 7, 1}});
    wrong[3] += 1;
    EXPECT_EQ(Send(46, 12, ListTransaction(13, {{0, 7, 1}}, wrong)), -1);
    EXPECT_TRUE(log.Contains(u"ERROR: Backpack unCheckSum[3] ERROR")) << log.Dump();
    EXPECT_EQ(Slots(), (std::vector<std::tuple<int, uint32_t, int>>{{0, 7, 9}, {21, 10, 1}, {22, 11, 1}}));
    EXPECT_EQ(PagesAsked(), (std::vector<uint8_t>{3}));
    Sent().Clear();
    wrong = SumsAfter({{0, 7, 1}});
    wrong[3] += 1;
    EXPECT_EQ(Send(46, 12, ListTransaction(13, {{0, 7, 1}}, wrong)), -1);
    EXPECT_TRUE(PagesAsked().empty());  // still waited for
    // Its page load ends the wait.
    const std::vector<std::tuple<int, uint32_t, int>> page3 = {{60, 10, 1}};
    EXPECT_EQ(Send(46, 12, ListTransaction(63, page3, SumsAfter(page3))), 0);
    EXPECT_EQ(m_Player.ItemState().m_dwBackpackReloadPages, 0u);

    // A simulation that fails (taking more than the slot holds) changes
    // nothing, and asks again for the page of its commands.
    Sent().Clear();
    Backpack().PutItem(0, 7, 5);
    const auto before = Slots();
    EXPECT_EQ(Send(46, 12, ListTransaction(13, {{0, 7, -9}}, Sums())), -1);
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(PagesAsked(), (std::vector<uint8_t>{0}));
}

// A reload that falls due while a warp holds the messages back (restricted
// mode) waits for the bridge: the backpack keeps its pages, so a page
// transaction that arrives in between finds every block's sum as the
// server has it (an emptied backpack would differ on its other pages), and
// the request goes out, the backpack emptied for its answer, once the
// bridge sends again. Both forms of the upgrade switch.
TEST_F(BackpackTransactionTest, AReloadDueDuringAWarpWaitsForTheBridgeAndKeepsTheOtherPages) {
    struct Case {
        int32_t upgrade;
        bool itemsKeptAfterRequest;
    };
    auto reloadRequests = [&] {
        size_t n = 0;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 46 && m.byCmdType == 34) ++n;
        return n;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.upgrade);
        Switches().Set(FO_ENABLEIBBACKPACKUPGRADE, c.upgrade);
        Backpack().SetMaxArea(140);
        Backpack().PutItem(0, 7, 5);
        Backpack().PutItem(21, 10, 1);
        Backpack().SetLoadedPageData(0);
        Backpack().SetLoadedPageData(1);
        const auto held = Slots();
        Sent().Clear();
        Bridge().SetRestrictedMode(true);
        m_Player.StartReloadBackpack();
        m_Player.TickReloadBackpack(5.0);
        m_Player.TickReloadBackpack(1.0);
        EXPECT_EQ(reloadRequests(), 0u);
        EXPECT_EQ(Slots(), held);
        EXPECT_EQ(Backpack().IsLoadedPageData(1), 1);
        EXPECT_EQ(m_Player.ItemState().m_bReloadBackpack, 1);

        Bridge().SetRestrictedMode(false);
        KLogCapture log;
        const std::vector<std::tuple<int, uint32_t, int>> page0 = {{0, 7, 5}};
        EXPECT_EQ(Send(46, 12, ListTransaction(63, page0, Sums())), 0);
        EXPECT_FALSE(log.Contains(u"unCheckSum")) << log.Dump();
        EXPECT_EQ(Slots(), held);

        m_Player.TickReloadBackpack(0.0);
        EXPECT_EQ(reloadRequests(), 1u);
        EXPECT_EQ(m_Player.ItemState().m_bReloadBackpack, 0);
        EXPECT_EQ(Slots() == held, c.itemsKeptAfterRequest);
        EXPECT_EQ(Backpack().IsLoadedPageData(0), 0);
        Backpack().EraseAll();
    }
}

TEST_F(BackpackTransactionTest, ShowModesAndPageLoads) {
    Backpack().PutItem(3, 10, 1);
    // Show mode 1: after-texts only, nothing applied or compared.
    std::array<uint32_t, 8> junk{};
    junk.fill(77);
    EXPECT_EQ(Send(46, 12, ListTransaction(13, {{5, 11, 1}}, junk, 1)), 0);
    EXPECT_EQ(Slots(), (std::vector<std::tuple<int, uint32_t, int>>{{3, 10, 1}}));

    // A page load empties its page, marks it loaded and asks its extension.
    Backpack().PutItem(25, 10, 1);
    const std::vector<std::tuple<int, uint32_t, int>> page1 = {{20, 7, 4}, {21, 11, 1}};
    std::array<uint32_t, 8> sums = Sums();
    {
        CItemAreaMain copy(140, 20);
        copy.PutItem(3, 10, 1);
        copy.PutItem(20, 7, 4);
        copy.PutItem(21, 11, 1);
        for (int i = 0; i < 8; ++i) sums[size_t(i)] = copy.GenerateCheckSum(i);
    }
    Sent().Clear();
    EXPECT_EQ(Backpack().IsLoadedPageData(1), 0);
    EXPECT_EQ(Send(46, 12, ListTransaction(63, page1, sums)), 0);
    EXPECT_EQ(Slots(), (std::vector<std::tuple<int, uint32_t, int>>{{3, 10, 1}, {20, 7, 4}, {21, 11, 1}}));
    EXPECT_EQ(Backpack().IsLoadedPageData(1), 1);
    ASSERT_FALSE(Sent().Sent().empty());
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 50, 14, {0, 1, 0, 0, 0x42, 0, 0, 0, 0x0A, 0, 0, 0}}));

    // Commands on two pages: the line, no page emptied, the commands applied.
    KLogCapture log;
    const std::vector<std::tuple<int, uint32_t, int>> two = {{40, 11, 1}, {60, 11, 1}};
    EXPECT_EQ(Send(46, 12, ListTransaction(63, two, SumsAfter(two))), 0);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage ERROR: Backpack nPageID_Init")) << log.Dump();
    EXPECT_EQ(Slots().size(), 5u);
}

TEST_F(BackpackTransactionTest, MovesAndSwapsKeepTheItemsExtensionData) {
    Backpack().PutItem(0, 10, 1);
    Backpack().PutItem(1, 11, 1);
    Backpack().PutItem(2, 7, 10);
    auto bind = [&](int slot, uint64_t uid) {
        CCompItemData* r = nullptr;
        ASSERT_EQ(Backpack().GetItemByIdx(slot, r), 0);
        r->n64BindUID = uid;
        r->SetNeedExtension(0);
    };
    auto uidAt = [&](int slot) -> uint64_t {
        CCompItemData* r = nullptr;
        return Backpack().GetItemByIdx(slot, r) == 0 ? r->GetUID() : ~0ull;
    };
    bind(0, 100);
    bind(1, 200);
    bind(2, 300);
    // A move to an empty slot.
    const std::vector<std::tuple<int, uint32_t, int>> move = {{0, 10, -1}, {5, 10, 1}};
    ASSERT_EQ(Send(46, 12, ListTransaction(EIPT_PackMoveEmpty, move, SumsAfter(move))), 0);
    EXPECT_EQ(uidAt(5), 100u);
    // A swap: both records go with their items.
    const std::vector<std::tuple<int, uint32_t, int>> swap = {{5, 10, -1}, {1, 11, -1}, {5, 11, 1}, {1, 10, 1}};
    ASSERT_EQ(Send(46, 12, ListTransaction(EIPT_PackMoveSwap, swap, SumsAfter(swap))), 0);
    EXPECT_EQ(uidAt(5), 200u);
    EXPECT_EQ(uidAt(1), 100u);
    // A part of a stack moves with its data and keeps its own count.
    const std::vector<std::tuple<int, uint32_t, int>> part = {{2, 7, -4}, {9, 7, 4}};
    ASSERT_EQ(Send(46, 12, ListTransaction(EIPT_PackMoveEmpty, part, SumsAfter(part))), 0);
    EXPECT_EQ(uidAt(9), 300u);
    EXPECT_EQ(Backpack().GetItemCountByIndex(9), 4);
    EXPECT_EQ(Backpack().GetItemCountByIndex(2), 6);
}

TEST_F(BackpackTransactionTest, TheUnbindAndTicketEntriesFollowTheirItemsThroughAMoveAndASwap) {
    Backpack().PutItem(0, 10, 1);
    Backpack().PutItem(1, 11, 1);
    auto at = [&](int slot) {
        CCompItemData* r = nullptr;
        return Backpack().GetItemByIdx(slot, r) == 0 ? r : nullptr;
    };
    SPlayerItemState& lists = m_Player.ItemState();
    lists.m_vecPaymentUnbind.PushBack(SPaymentUnbindData{0, 0, 500});
    lists.m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{1, 0, 900});
    at(0)->nPaymentUnbindIdx = 0;
    at(1)->nTimeLimitTicketIdx = 0;
    // The unbound item moves to slot 5: its entry names slot 5 now.
    const std::vector<std::tuple<int, uint32_t, int>> move = {{0, 10, -1}, {5, 10, 1}};
    ASSERT_EQ(Send(46, 12, ListTransaction(EIPT_PackMoveEmpty, move, SumsAfter(move))), 0);
    ASSERT_NE(at(5), nullptr);
    EXPECT_EQ(at(5)->nPaymentUnbindIdx, 0);
    EXPECT_EQ(m_Player.GetPaymentUnbindData(0)->wBackpackIndex, 5);
    // The ticket item swaps with it: both entries go with their items, and a
    // renumbering of either list gives each item its own entry back.
    const std::vector<std::tuple<int, uint32_t, int>> swap = {{5, 10, -1}, {1, 11, -1}, {5, 11, 1}, {1, 10, 1}};
    ASSERT_EQ(Send(46, 12, ListTransaction(EIPT_PackMoveSwap, swap, SumsAfter(swap))), 0);
    EXPECT_EQ(m_Player.GetTimeLimitTicketData(0)->wBackpackIndex, 5);
    EXPECT_EQ(m_Player.GetPaymentUnbindData(0)->wBackpackIndex, 1);
    m_Player.RefreshTimeLimitTicketData();
    m_Player.RefreshPaymentUnbindDataByUnfix();
    EXPECT_EQ(at(5)->nTimeLimitTicketIdx, 0);
    EXPECT_EQ(at(1)->nPaymentUnbindIdx, 0);
    EXPECT_EQ(at(1)->GetItemID(), 10u);
}

TEST_F(BackpackTransactionTest, TheCountListIsCheckedWholeBeforeTheBackpackEmpties) {
    // Entries of 34 bits (id 18, slot 8, count 8), least significant bit first.
    auto list = [](const std::vector<std::array<uint32_t, 3>>& entries, int cut = 0) {
        CMessageWriter w;
        SBackpackCountListHead{uint8_t(entries.size())}.Write(w);
        std::vector<uint8_t> bits(SBackpackCountListHead::BitBytes(int32_t(entries.size())), 0);
        size_t at = 0;
        for (const auto& e : entries) {
            const uint64_t v = uint64_t(e[0]) | uint64_t(e[1]) << 18 | uint64_t(e[2]) << 26;
            for (int b = 0; b < 34; ++b, ++at)
                if ((v >> b) & 1) bits[at / 8] |= uint8_t(1u << (at % 8));
        }
        w.WriteBytes(bits.data(), bits.size() - size_t(cut));
        return Bytes(w);
    };
    Backpack().PutItem(4, 11, 1);
    EXPECT_EQ(Send(46, 13, list({{7, 0, 20}, {10, 139, 1}, {1500, 5, 1}})), -1);  // unknown id
    Add(1500, 0, 1);
    EXPECT_EQ(Send(46, 13, list({{7, 0, 20}, {10, 139, 1}, {1500, 5, 1}})), 0);
    EXPECT_EQ(Slots(), (std::vector<std::tuple<int, uint32_t, int>>{{0, 7, 20}, {5, 1500, 1}, {139, 10, 1}}));

    // A refused list shows the simulation's line with its code (debug mode).
    DebugLevel().Show(true);
    struct SCase {
        const char* name;
        std::vector<uint8_t> message;
        std::u16string shown;  // empty: no line of the simulation
    };
    SCase bad[] = {
        {"unknown item", list({{7, 1, 2}, {99, 2, 1}}),
         u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SIM ERROR, eEir=5"},
        {"slot 140", list({{7, 140, 1}}), u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SIM ERROR, eEir=4"},
        {"count 0", list({{7, 1, 0}}), u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SIM ERROR, eEir=7"},
        {"one byte short", list({{7, 1, 1}, {10, 2, 1}}, 1), u""},
        {"more than a stack holds", list({{7, 1, 21}}),
         u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SIM ERROR, eEir=4"},
    };
    for (SCase& c : bad) {
        KLogCapture log;
        EXPECT_EQ(Send(46, 13, c.message), -1) << c.name;
        EXPECT_GT(log.CountAtLevel(LOG_ERROR), 0u) << c.name;
        EXPECT_EQ(Slots().size(), 3u) << c.name;
        if (c.shown.empty()) continue;
        std::vector<std::u16string> shown;
        for (const std::u16string& m : log.Messages())
            if (m.rfind(u"ShowGameMessage ", 0) == 0) shown.push_back(m.substr(16, m.size() - 17));
        EXPECT_EQ(shown, std::vector<std::u16string>{c.shown}) << c.name << log.Dump();
    }
}

// The texts a refused answer shows in debug mode are the bare texts (the
// log line adds what was found); a single command's slot outside the
// backpack is refused by the simulation, and nothing changes.
TEST_F(BackpackTransactionTest, RefusalsShowTheirBareDebugTexts) {
    Backpack().PutItem(0, 7, 5);
    DebugLevel().Show(true);
    auto single = [](uint16_t slot, uint8_t kind = 13) {
        CMessageWriter w;
        SBackpackTransactionHead head;
        head.byFlags = SBackpackTransactionHead::kSingle | SBackpackTransactionHead::kIdOnly |
                       SBackpackTransactionHead::kSlot | SBackpackTransactionHead::kUnitCount |
                       SBackpackTransactionHead::kUnitGain;
        head.byProcType = kind;
        head.byShowMode = 2;
        head.Write(w);
        w.WriteBytes(std::vector<uint8_t>{7, 0, 0, 0, uint8_t(slot), uint8_t(slot >> 8)}.data(), 6);
        return Bytes(w);
    };
    // A sort of page 0 whose block 0 sum (1) differs from the sorted backpack's.
    std::vector<uint8_t> sortWire(36, 0);
    sortWire[4] = 1;
    struct SCase {
        const char* name;
        uint8_t sub;
        std::vector<uint8_t> payload;
        std::u16string shown;
    };
    const SCase cases[] = {
        {"single command on slot 0xFFFF", 12, single(0xFFFF), u"ERROR: Backpack ESST_SIM"},
        {"single command on slot 140", 12, single(140), u"ERROR: Backpack ESST_SIM"},
        // A page load whose one command lies past the backpack's pages
        // names no page to empty, mark loaded or ask extensions for.
        {"page load of a single command on slot 300", 12, single(300, 63), u"ERROR: Backpack nPageID_Init"},
        {"list command on slot 140", 12, ListTransaction(13, {{140, 7, 1}}, Sums()), u"Debug：S2CRecvItemCmd_Backpack() nIndex"},
        {"list command of an unknown item", 12, ListTransaction(13, {{1, 99, 1}}, Sums()),
         u"Debug：S2CRecvItemCmd_Backpack() GetItemID"},
        {"sort of an unknown result", 1, std::vector<uint8_t>(36, 2), u"Debug：S2CSortPackItem() TYPE"},
        {"sort whose sums differ", 1, sortWire, u"Debug：S2CSortPackItem() S2CSortPackItem() unCheckSum"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Slots();
        KLogCapture log;
        Sent().Clear();
        EXPECT_EQ(Send(46, c.sub, c.payload), -1);
        // A refused message asks no item extension.
        for (const SSentGameMessage& m : Sent().Sent()) EXPECT_FALSE(m.mainType == 50 && m.byCmdType == 14);
        std::vector<std::u16string> shown;
        for (const std::u16string& m : log.Messages())
            if (m.rfind(u"ShowGameMessage ", 0) == 0) shown.push_back(m.substr(16, m.size() - 17));
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.shown), shown.end()) << log.Dump();
        if (c.sub == 12) EXPECT_EQ(Slots(), before);
    }
}

// In region 7 every command of a noticed item plays the gain sound once,
// when the message is a single command or carries the gain bit (0x20); a
// single command of an unknown item drops the message silently.
TEST_F(BackpackTransactionTest, NoticedGainsPlayTheGainSoundOncePerCommand) {
    Add(13, ESFF_Pushable, 20);
    Add(14, ESFF_Pushable, 20);
    m_pItems->m_arrpItemAttr[13]->bGainNotice = 1;
    m_pItems->m_arrpItemAttr[14]->bGainNotice = 1;
    auto withGain = [](std::vector<uint8_t> wire) {
        wire[32] |= SBackpackTransactionHead::kUnitGain;
        return wire;
    };
    auto single = [](uint32_t id) {
        CMessageWriter w;
        SBackpackTransactionHead head;
        head.byFlags = SBackpackTransactionHead::kSingle | SBackpackTransactionHead::kIdOnly |
                       SBackpackTransactionHead::kUnitCount | SBackpackTransactionHead::kUnitGain;
        head.byProcType = 13;
        head.byShowMode = 2;
        head.Write(w);
        w.WriteBytes(std::vector<uint8_t>{uint8_t(id), 0, 0, 0}.data(), 4);
        return Bytes(w);
    };
    const std::vector<std::tuple<int, uint32_t, int>> three = {{-1, 13, 2}, {-1, 7, 1}, {-1, 14, 1}};
    struct SCase {
        const char* name;
        int32_t region;
        std::vector<uint8_t> payload;
        size_t sounds;
    };
    const SCase cases[] = {
        {"list with the gain bit", 7, withGain(ListTransaction(13, three, Sums())), 2},
        {"list without the gain bit", 7, ListTransaction(13, three, Sums()), 0},
        {"single command", 7, single(13), 1},
        {"single command of an unknown item", 7, single(99), 0},
        {"another region", 0, withGain(ListTransaction(13, three, Sums())), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Region().Set(c.region);
        SoundRequestRecorder sounds;
        Send(46, 12, c.payload);
        EXPECT_EQ(sounds.Requests(), std::vector<std::string>(c.sounds, "MSYS01.0141"));
    }
}

// Equipment lost in combat is neither applied nor kept across: a move
// kind's extension data is not looked for in the backpack.
TEST_F(BackpackTransactionTest, EquipmentLostInCombatKeepsNoExtensionData) {
    DebugLevel().Show(true);
    auto t = std::make_unique<SBackpackTransaction>();
    t->byProcType = EIPT_PackMoveEmpty;
    t->byShowMode = 0;
    t->byCmdCount = 2;
    t->arrCmd[0] = SItemTransCmd{0xFF, 3, -1, Head(10)};
    t->arrCmd[1] = SItemTransCmd{0xFF, 4, 1, Head(10)};
    const auto sums = Sums();
    std::copy(sums.begin(), sums.end(), t->unCheckSum);
    KLogCapture log;
    EXPECT_EQ(m_Player.ProcTransaction_Backpack_PVPDropEquip(*t), 0);
    EXPECT_FALSE(log.Contains(u"ReserveBackpackExtData() NotFound")) << log.Dump();
    EXPECT_TRUE(Slots().empty()) << "nothing applied";
}

// After equipping or taking off, the extension data of the pages where
// commands 0 and 1 put a single item is asked for (50/14, area 0); other
// kinds, other counts and later commands ask nothing.
TEST_F(BackpackTransactionTest, EquipKindsAskForTheExtensionsOfTheirFirstTwoSingleItems) {
    struct SCase {
        const char* name;
        uint8_t kind;
        std::vector<std::tuple<int, uint32_t, int>> commands;
        std::vector<uint8_t> pages;
    };
    const SCase cases[] = {
        {"equipping: one item in, one out", EIPT_UseEquip, {{25, 10, 1}, {3, 11, -1}}, {1}},
        {"taking off: two items in", EIPT_UnuseEquip, {{45, 10, 1}, {4, 10, 1}}, {2, 0}},
        {"only the first two commands", EIPT_UseEquip, {{25, 10, 1}, {45, 10, 1}, {65, 10, 1}}, {1, 2}},
        {"a count other than 1", EIPT_UseEquip, {{25, 7, 2}}, {}},
        {"another kind", 13, {{25, 10, 1}, {45, 10, 1}}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Backpack().EraseAll();
        Backpack().PutItem(3, 11, 1);
        const auto sums = SumsAfter(c.commands);
        Sent().Clear();
        EXPECT_EQ(Send(46, 12, ListTransaction(c.kind, c.commands, sums)), 0);
        std::vector<uint8_t> pages;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 50 && m.byCmdType == 14 && m.payload.size() >= 2 && m.payload[0] == 0)
                pages.push_back(m.payload[1]);
        EXPECT_EQ(pages, c.pages);
    }
}

// An applied transaction tells the character data what changed by its first
// command's item: equipment (class 116 or below) as type 3, anything else
// as type 2.
TEST_F(BackpackTransactionTest, TheFirstItemsClassNamesTheCharacterUpdate) {
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    Add(15, 0, 1);
    Add(16, 0, 1);
    Add(17, 0, 1);
    m_pItems->m_arrpItemAttr[15]->wClassify = 5;
    m_pItems->m_arrpItemAttr[16]->wClassify = 116;
    m_pItems->m_arrpItemAttr[17]->wClassify = 117;
    struct SCase {
        const char* name;
        uint32_t first;
        int32_t type;
    };
    const SCase cases[] = {
        {"a weapon first", 15, 3},
        {"the last equipment class first", 16, 3},
        {"the first class past equipment", 17, 2},
        {"an item of class 200 before a weapon", 7, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Backpack().EraseAll();
        const std::vector<std::tuple<int, uint32_t, int>> commands = {{6, c.first, 1}, {7, 15, 1}};
        const auto sums = SumsAfter(commands);
        modify->m_vecUpdates.clear();
        EXPECT_EQ(Send(46, 12, ListTransaction(13, commands, sums)), 0);
        // The pick-up's own texts may tell their update first; the
        // transaction's refresh comes last.
        ASSERT_FALSE(modify->m_vecUpdates.empty());
        EXPECT_EQ(modify->m_vecUpdates.back().second, c.type);
    }
}

// Every answer that changed the backpack refreshes the backpack windows
// once; an answer that changed nothing refreshes none.
TEST_F(BackpackTransactionTest, AnswersThatChangeTheBackpackRefreshItsWindows) {
    if (!KOrvansWindowManager::Exists()) Singletons().Fresh<KOrvansWindowManager>();
    static int32_t s_refreshes = 0;
    ValueScope<void (*)(KPlayerBase*)> hook(SPlayerWindowHooks::s_pfnUpdateBackpack,
                                            [](KPlayerBase*) { ++s_refreshes; });
    // One count-list entry: item 7, slot 1, count 2 in 34 bits.
    std::vector<uint8_t> countList = {1, 0, 0, 0};
    {
        const uint64_t v = 7ull | 1ull << 18 | 2ull << 26;
        for (int b = 0; b < 5; ++b) countList.push_back(uint8_t(v >> (8 * b)));
    }
    std::vector<uint8_t> sortRefused(36, 0);
    sortRefused[0] = 1;
    // The sort of page 0 that takes slot 4's item to slot 0.
    std::vector<uint8_t> sorted(36, 0);
    {
        CItemAreaMain copy(140, 20);
        copy.PutItem(0, 11, 1);
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 4; ++b) sorted[size_t(4 + 4 * i + b)] = uint8_t(copy.GenerateCheckSum(i) >> (8 * b));
    }
    Backpack().EraseAll();
    Backpack().PutItem(4, 11, 1);
    const std::vector<std::tuple<int, uint32_t, int>> gain = {{6, 10, 1}};
    const std::vector<uint8_t> transaction = ListTransaction(13, gain, SumsAfter(gain));
    struct SCase {
        const char* name;
        uint8_t sub;
        std::vector<uint8_t> payload;
        int32_t refreshes;
    };
    const SCase cases[] = {
        {"a count list", 13, countList, 1},
        {"a count list of an unknown item", 13, {1, 0, 0, 0, 99, 0, 0x04, 0x08, 0}, 0},
        {"a merge value set in place", 6, {1, 0, 1, 0, 4, 0, 3, 0, 0, 0, 0, 0}, 1},
        {"a modify answer not applied", 6, {1, 1, 1, 0, 4, 0, 3, 0, 0, 0, 0, 0}, 0},
        {"a modify of an empty slot", 6, {1, 0, 1, 0, 5, 0, 3, 0, 0, 0, 0, 0}, 0},
        {"a pack size", 5, {60}, 1},
        {"a pack size of 0", 5, {0}, 0},
        {"a refused sort", 1, sortRefused, 0},
        {"a sort", 1, sorted, 1},
        {"a sort whose sums differ", 1, std::vector<uint8_t>(36, 0), 0},
        {"a transaction", 12, transaction, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Backpack().EraseAll();
        Backpack().PutItem(4, 11, 1);
        s_refreshes = 0;
        Send(46, c.sub, c.payload);
        EXPECT_EQ(s_refreshes, c.refreshes);
    }
}

// A request refused for the item in its slot reports its kind, its code,
// the item and the slot to the item texts (the texts of code 11 and 15 are
// those the server's own refusals show), and sends nothing.
TEST_F(BackpackTransactionTest, RefusedRequestsReportTheirKindAndCode) {
    Bridge();
    Add(18, 0, 1);
    m_pItems->m_arrpItemAttr[18]->dwUserFunctionFlag = 4;  // may not be dropped
    Backpack().PutItem(3, 11, 1);
    Backpack().PutItem(8, 18, 1);
    Backpack().PutItem(9, 10, 1);
    CCompItemData* locked = nullptr;
    ASSERT_EQ(Backpack().GetItemByIdx(9, locked), 0);
    CItemManager::SetPlayerItem_DynamicFlag(locked, 6, 1);
    struct SCase {
        const char* name;
        std::function<int()> request;
        SItemResponseReport report;
    };
    const SCase cases[] = {
        {"a move of another item", [&] { return m_Player.C2SMovePackItem(10, 3, 9, 1); }, {33, 11, 10, 3}},
        {"a split of an empty slot", [&] { return m_Player.C2SCutPackItem(7, 5, 1); }, {39, 11, 7, 5}},
        {"a drop of an empty slot", [&] { return m_Player.ProcDropItem(10, 6, 1); }, {11, 11, 10, 6}},
        {"a drop of an item that may not be dropped", [&] { return m_Player.ProcDropItem(18, 8, 1); }, {11, 15, 18, 8}},
        {"a drop of a locked item", [&] { return m_Player.ProcDropItem(10, 9, 1); }, {11, 34, 10, 9}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.ItemState().m_LastItemResponse = {};
        Sent().Clear();
        EXPECT_EQ(c.request(), -1);
        EXPECT_EQ(m_Player.ItemState().m_LastItemResponse, c.report);
        EXPECT_TRUE(Sent().Sent().empty());
    }
}

TEST_F(BackpackTransactionTest, RequestsGoOutAsTheWindowsCallThem) {
    Bridge();  // the open bridge the requests go through
    Backpack().PutItem(3, 7, 10);
    EXPECT_EQ(m_Player.C2SMovePackItem(7, 3, 9, 4), 0);
    EXPECT_EQ(m_Player.C2SMovePackItem(10, 3, 9, 1), -1);   // another item there
    EXPECT_EQ(m_Player.C2SMovePackItem(7, 3, 140, 1), -1);  // past the backpack
    EXPECT_EQ(m_Player.C2SCutPackItem(7, 3, 2), 0);
    Backpack().PutItem(4, 10, 1);
    EXPECT_EQ(m_Player.C2SCutPackItem(10, 4, 1), -1);  // does not stack
    EXPECT_EQ(m_Player.C2SSortPackItem(2), 0);
    m_Player.C2SUpdateBackpackPage(1);
    m_Player.C2SUpdateBackpackPage(1);  // once
    m_Player.C2SUpdateBackpackPage(7);  // no such page
    m_Player.m_qwForbiddenCommands = 1ull << 7;
    EXPECT_EQ(m_Player.C2SSortPackItem(2), -1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 46, 0, {3, 0, 9, 0, 4, 0, 0, 0, 7, 0, 0, 0}},
                                 {3, 46, 4, {3, 0, 2, 0, 7, 0, 0, 0}},
                                 {3, 46, 1, {2, 0, 0, 0}},
                                 {3, 46, 14, {1, 0, 0, 0}},
                             }));
    EXPECT_EQ(Backpack().IsLoadedPageData(1), 1);  // an empty page is loaded at once
}

TEST_F(BackpackTransactionTest, SortSizeDropAndModifyAnswers) {
    Backpack().PutItem(5, 12, 1);  // the grow weapon
    Backpack().PutItem(2, 11, 1);
    {
        CCompItemData* grow = nullptr;
        ASSERT_EQ(Backpack().GetItemByIdx(5, grow), 0);
        grow->Head().m_abyHead[8] = 1;
    }
    Backpack().PutItem(9, 10, 1);
    CPlayerShortcut* shortcut = m_Player.GetPlayerShortcut();
    shortcut->m_bLoadedShortcut = 1;
    shortcut->AddLinkData(0, 0, CPlayerShortcut::kPlaceBackpack, 12, 5);
    // The sums after the page is sorted: 10, 11, 12 from slot 0.
    CItemAreaMain sorted(140, 20);
    sorted.PutItem(0, 10, 1);
    sorted.PutItem(1, 11, 1);
    sorted.PutItem(2, 12, 1);
    SBackpackSortAnswer answer;
    for (int i = 0; i < 8; ++i) answer.unCheckSum[i] = sorted.GenerateCheckSum(i);
    KLogCapture log;
    EXPECT_EQ(Dispatch(46, 1, answer), 0);
    EXPECT_EQ(Slots(), (std::vector<std::tuple<int, uint32_t, int>>{{0, 10, 1}, {1, 11, 1}, {2, 12, 1}}));
    // The grow weapon's shortcut follows it (from slot 5 to slot 2), and the
    // server is told.
    EXPECT_EQ(shortcut->Entry(0), (SShortcutData{CPlayerShortcut::kPlaceBackpack, 2, {}, 12}));
    int adds = 0;
    for (const SSentGameMessage& m : Sent().Sent())
        if (m.mainType == 51 && m.payload.size() == 20 && m.payload[8] == 1 && m.payload[10] == 2) ++adds;
    EXPECT_EQ(adds, 1);
    answer.unCheckSum[1] += 1;
    EXPECT_EQ(Dispatch(46, 1, answer), -1);
    EXPECT_EQ(PagesAsked(), (std::vector<uint8_t>{1}));

    struct SCase {
        const char* name;
        uint8_t sub;
        std::vector<uint8_t> payload;
        int result;
    };
    Backpack().PutItem(4, 10, 1);
    std::vector<uint8_t> refused(36, 0);
    refused[0] = 1;
    const SCase cases[] = {
        {"size 50", 5, {50}, 0},
        {"size 0 is dropped", 5, {0}, -1},
        {"size 141 is dropped", 5, {141}, -1},
        {"drop answer 0", 3, {0, 0, 0, 0, 4, 0, 0, 0, 10, 0, 0, 0}, 0},
        {"drop answer refused", 3, {5, 0, 0, 0, 4, 0, 0, 0, 10, 0, 0, 0}, -1},
        {"drop answer short", 3, {5, 0, 0, 0, 4, 0, 0, 0, 10, 0, 0}, -1},
        {"sort refused", 1, refused, 0},
        {"sort of an unknown result", 1, std::vector<uint8_t>(36, 2), -1},
        {"modify with an entry past the message", 6, {0, 0, 2, 0, 4, 0, 1, 0, 0, 0, 0, 0}, -1},
        {"modify of slot 140", 6, {0, 0, 1, 0, 140, 0, 1, 0, 0, 0, 0, 0}, -1},
        {"modify not applied", 6, {0, 1, 9, 0}, 0},
    };
    for (const SCase& c : cases) {
        CMessageWriter w;
        w.WriteBytes(c.payload.data(), c.payload.size());
        EXPECT_EQ(Dispatch(46, c.sub, w), c.result) << c.name;
    }
    EXPECT_EQ(m_Player.ItemState().m_byBackpackSize, 50);
    EXPECT_EQ(Backpack().GetTotalSize(), 50);
}

}  // namespace
