// The stall and portable trade lists of the player: the trim's single
// pass, the 47/2, 47/4 and 55/2 messages byte for byte with their client
// refusals, the stall collision over the ground, and the server's 47/x
// applied to the owner's list, bad places, counts and slots dropped with a
// log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "pawn/StallItem.h"
#include "trade/NpcTradeMessages.h"
#include "trade/PlayerTradeState.h"
#include "trade/TradeMessages.h"

namespace {

// Drives two players against one stall protocol: the main player makes the client calls, and a
// second player under this id owns the list that server messages name. Client calls run directly,
// and what they send is read back from Sent(), where a refusal shows as no message plus a negative
// result or an item report. Server messages take the other way: Bytes() lays out wire records,
// Apply() dispatches them, and the test then reads the list, the state or the log. Several tests
// run their cases in order on the same entry or player, so a case can depend on the one before it.
constexpr uint64_t kOwnerId = 0x2000000000000042ull;

class StallListTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        m_pMain->InitItem();
        // Five usable places in a list of twenty: places 0 to 4 can be opened for sale, while the
        // server may still fill places 5 to 19. Tests lean on this gap between size and list.
        m_pMain->TradeState().m_byStallSize = 5;
        m_pOwner = MakePlayer(kOwnerId, KVector3{-100.0f, -150.0f, 0.0f}, false);
        m_pOwner->CreateStallItemList();
        // Tests read Sent()[0] and exact message counts, so whatever the set-up itself sent has to
        // be gone first.
        Sent().Clear();
    }
    void TearDown() override {
        // Empty after a normal run, as the collision test pops each player it removes. A player
        // left by an early exit must leave the octree before the base fixture takes the level
        // down.
        for (KPlayerBase* player : m_vecFiled) m_pLevel->m_Octree.DelKActor(player);
        WalkFixture::TearDown();
    }
    // Merge id and endurance are fixed at 0x0A0B and 77, so expected wire entries can name them
    // outright. The slot is the backpack slot the item comes from, not its place in the stall.
    static SStallItem Entry(uint32_t item, uint8_t count, uint32_t price, uint8_t slot) {
        SStallItem entry;
        entry.sItem.SetItemID(item);
        entry.sItem.SetCount(count);
        entry.sItem.SetMergeID(0x0A0B);
        entry.sItem.SetEndurance(77);
        entry.unPrice = price;
        entry.bySlot = slot;
        return entry;
    }
    // The comma fold writes the records in argument order with nothing between them, so a head
    // followed by entries gives a whole payload. The four-byte message header is not part of it,
    // hence the "+ 4" in the size checks.
    static std::vector<uint8_t> Bytes(const auto&... records) {
        CMessageWriter w;
        (records.Write(w), ...);
        return w.Bytes();
    }
    // Takes raw bytes rather than a record, so a test can send a payload that is cut short or
    // altered. The result is the dispatcher's, -1 for a refused message.
    int Apply(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(eMainFuncType_StallItem, sub, w);
    }
    KPlayerBase* m_pOwner = nullptr;
    std::vector<KPlayerBase*> m_vecFiled;
};

TEST_F(StallListTest, TheTrimMovesEachEmptyPlaceToTheEndInOnePass) {
    KVector<SStallItem*>& list = m_pMain->TradeState().m_vecStallItem;
    ASSERT_EQ(list.Count(), 20);
    m_pMain->S2CStallUpdateOne(0, Entry(100, 1, 5, 0));
    m_pMain->S2CStallUpdateOne(3, Entry(103, 1, 5, 3));
    // Copies the pointers, not the entries: the trim reorders the places themselves, so identity
    // shows where each one went.
    std::vector<SStallItem*> before(list.begin(), list.end());
    m_pMain->TrimStallItem();
    // An empty usable place goes to the end of the whole list; the entry
    // that moved up into a place just emptied is not looked at again.
    EXPECT_EQ(list[0], before[0]);
    // Place 1 is empty and goes last, which brings old 2 to place 1 and old 3 to place 2. Place 3
    // now holds old 4, also empty, and goes last in turn. Old 6 then stands at place 4 and stays
    // there, since old 1 and old 4 still end the list.
    EXPECT_EQ(list[1], before[2]);
    EXPECT_EQ(list[2], before[3]);
    EXPECT_EQ(list[3], before[5]);
    EXPECT_EQ(list[18], before[1]);
    EXPECT_EQ(list[19], before[4]);
    EXPECT_EQ(m_pMain->GetStallItemCount(), 2);
    // One pass can leave a gap: old 2 slid into place 1 unexamined, so the first empty place lies
    // before the item at place 2.
    EXPECT_EQ(m_pMain->GetStallFirstEmptyIndex(), 1);
    // A list of five places: 0, 2, 3, 1, 4.
    for (int32_t i = 5; i < 20; ++i) delete list[i];
    list.Resize(5);
    // Clearing empties the entries but keeps the five places, which the next two updates fill.
    m_pMain->ClearStallItemList();
    m_pMain->S2CStallUpdateOne(0, Entry(100, 1, 5, 0));
    m_pMain->S2CStallUpdateOne(3, Entry(103, 1, 5, 3));
    before.assign(list.begin(), list.end());
    m_pMain->TrimStallItem();
    EXPECT_EQ(std::vector<SStallItem*>(list.begin(), list.end()),
              (std::vector<SStallItem*>{before[0], before[2], before[3], before[1], before[4]}));
}

// The count sent is the number of occupied places within the stall size, here 3 for places 0, 1
// and 3, and it also decides how many places go out from 0 upward. Only a list packed from place 0
// is therefore sent whole.
TEST_F(StallListTest, OpeningTheStallSendsPlacesZeroToNMinusOne) {
    m_pMain->S2CStallUpdateOne(0, Entry(100, 3, 50, 7));
    m_pMain->S2CStallUpdateOne(1, Entry(101, 1, 60, 8));
    m_pMain->S2CStallUpdateOne(3, Entry(103, 2, 70, 9));
    m_pMain->S2CStallUpdateOne(6, Entry(106, 2, 70, 9));  // past the stall size: never sent
    ASSERT_EQ(m_pMain->C2SStallItem(KBasicString(u"Shop"), KBasicString(u"Cheap")), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& sent = Sent().Sent()[0];
    EXPECT_EQ(sent.mainType, 47);
    EXPECT_EQ(sent.byCmdType, 2);
    ASSERT_EQ(sent.payload.size() + 4, 108u + 3 * 64);
    SStallOpenHead head{3, u"Shop", u"Cheap"};
    // Field order on the wire: place, backpack slot, count, merge id, endurance, item id, price,
    // note, note length, extra value.
    SStallWireEntry first{0, 7, 3, 0x0A0B, 77, 100, 50, u"", 0, 0};
    SStallWireEntry second{1, 8, 1, 0x0A0B, 77, 101, 60, u"", 0, 0};
    std::vector<uint8_t> expected = Bytes(head, first, second);
    expected.resize(expected.size() + 64, 0);  // place 2 is empty; place 3 is not sent
    EXPECT_EQ(sent.payload, expected);
    EXPECT_EQ(m_pMain->TradeState().m_strStallName.View(), u"Shop");
    // Nothing occupied: nothing sent.
    Sent().Clear();
    m_pMain->ClearStallItemList();
    EXPECT_EQ(m_pMain->C2SStallItem(KBasicString(u"Shop"), KBasicString()), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(StallListTest, APurchaseIsCheckedForTheEntryAndTheMoneyIn64Bits) {
    // The first case costs 3,000,000,000, less than this gold, so its refusal comes from the limit
    // on a total and not from the purse. In signed 32 bits that product would turn negative and
    // look affordable.
    m_pMain->m_nGold = 5000000000LL;
    m_pOwner->S2CStallUpdateOne(2, Entry(300, 200, 30000000, 11));
    m_pOwner->S2CStallUpdateOne(4, Entry(301, 10, 100, 12));
    struct Case {
        const char* name;
        // A purchase names the place, the count and, last, the item id. The request built from it
        // adds the owner and the unit price taken from the owner's list.
        SStallPurchase purchase;
        bool sent;
        KPlayerBase::SItemResponseReport report;
    } const cases[] = {
        {"100 x 30,000,000 is past the limit", {2, 100, 0, 300}, false, {22, 8, 0, 255}},
        {"an empty place", {3, 1, 0, 300}, false, {22, 11, 300, 3}},
        {"5 x 100", {4, 5, 0, 301}, true, {}},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        // Reset for each case, or the purchase that goes through would still show the refusal
        // before it.
        m_pMain->ItemState().m_LastItemResponse = {};
        EXPECT_EQ(m_pMain->C2SStallTrade(c.purchase, kOwnerId) >= 0, c.sent) << c.name;
        EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, c.report) << c.name;
        ASSERT_EQ(Sent().Sent().size(), c.sent ? 1u : 0u) << c.name;
    }
    // Reads what the last case left, because each round clears the log first. The case that sends
    // must stay at the end of the table.
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 47, 4, Bytes(SStallTradeRequest{kOwnerId, 100, 4, 5, 0, 301})}));
    EXPECT_EQ(Sent().Sent()[0].payload.size() + 4, 24u);
    // Not enough gold: the same refusal.
    m_pMain->m_nGold = 400;
    Sent().Clear();
    EXPECT_EQ(m_pMain->C2SStallTrade({4, 5, 0, 301}, kOwnerId), -1);
    EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, (KPlayerBase::SItemResponseReport{22, 8, 0, 255}));
    EXPECT_TRUE(Sent().Sent().empty());
}

// Distance counts x and y only and must be below 20: an offset of (12, 16) gives exactly 20 and
// passes, while 19.9 blocks even with 15 units of height between the two.
TEST_F(StallListTest, AStallWithinTwentyUnitsOverTheGroundBlocksANewOne) {
    Switches().Set(FO_ENABLESTALLBUY, 1);
    struct Case {
        float dx, dy, dz;
        bool stalling;
        bool blocked;
    } const cases[] = {
        {19.9f, 0.0f, 0.0f, true, true},   {20.0f, 0.0f, 0.0f, true, false}, {0.0f, 19.9f, 15.0f, true, true},
        {12.0f, 16.0f, -19.0f, true, false},  // 20.0 over the ground
        {5.0f, 5.0f, 0.0f, false, false},     // standing, not stalling
    };
    uint64_t id = 0x3000000000000001ull;
    for (const Case& c : cases) {
        KPlayerBase* other = MakePlayer(id++, m_pMain->m_Pos + KVector3{c.dx, c.dy, c.dz}, false);
        other->m_vWorldCenter = other->m_Pos;
        ASSERT_EQ(m_pLevel->m_Octree.AddKActor(other), 1);
        m_vecFiled.push_back(other);
        if (c.stalling) other->GetPlayerController()->SetCurrentState(EPS_Stall, 1, 0.0f);
        EXPECT_EQ(m_pMain->CheckStallCollision(), c.blocked ? -1 : 0) << c.dx << "," << c.dy << "," << c.dz;
        Sent().Clear();
        // The request runs the same check itself: a blocked player gets a negative result, a free
        // one sends 47/0.
        EXPECT_EQ(m_pMain->C2SKeepStall(0) >= 0, !c.blocked);
        if (!c.blocked) EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 47, 0, {0, 0, 0, 0}}}));
        // Each player must go before the next case, since the first one, stalling at 19.9, would
        // block the cases that expect a free place.
        m_pLevel->m_Octree.DelKActor(other);
        m_vecFiled.pop_back();
    }
}

// The bad entries stand between two good ones, so the last one arriving at place 1 shows that
// reading goes on, still aligned, after a dropped entry. Place 20 is just past the list's 0 to 19.
TEST_F(StallListTest, TheWholeStallFilesEntriesByTheirOwnPlaceAndDropsBadOnes) {
    SStallWireEntry good{7, 30, 4, 0x0102, 55, 500, 25, u"note", 4, 9};
    SStallWireEntry farPlace{20, 31, 1, 0, 0, 501, 1, u"", 0, 0};
    SStallWireEntry longText{3, 32, 1, 0, 0, 502, 1, u"long", 17, 0};
    SStallWireEntry second{1, 33, 2, 0, 0, 503, 8, u"", 0, 0};
    KLogCapture log;
    EXPECT_EQ(Apply(10, Bytes(SStallUpdateAllHead{kOwnerId, 4}, good, farPlace, longText, second)), 0);
    SStallItem* entry = nullptr;
    ASSERT_EQ(m_pOwner->GetStallListItem(7, &entry), 0);
    EXPECT_EQ(entry->sItem.GetItemID(), 500u);
    EXPECT_EQ(entry->GetCount(), 4);
    EXPECT_EQ(entry->sItem.GetMergeID(), 0x0102);
    EXPECT_EQ(entry->sItem.GetEndurance(), 55);
    EXPECT_EQ(entry->unPrice, 25u);
    EXPECT_EQ(entry->strText.View(), u"note");
    EXPECT_EQ(entry->unExtra, 9u);
    EXPECT_EQ(m_pOwner->GetStallListItem(1, &entry), 0);
    // A note length past its field keeps the item on sale, without the note.
    ASSERT_EQ(m_pOwner->GetStallListItem(3, &entry), 0);
    EXPECT_EQ(entry->sItem.GetItemID(), 502u);
    EXPECT_TRUE(entry->strText.IsEmpty());
    EXPECT_EQ(entry->unTextLength, 0u);
    // Places 7, 3 and 1: the entry with the overlong note counts, the one for place 20 does not.
    EXPECT_EQ(m_pOwner->GetStallItemCount(), 3);
    EXPECT_EQ(log.Count(u"KPlayerBase::S2CStallUpdateAll() entry of place 20 dropped\n"), 1u) << log.Dump();
    EXPECT_EQ(log.Count(u"KPlayerBase::S2CStallUpdateAll() entry of place 3: a note of 17 characters not kept\n"), 1u)
        << log.Dump();

    struct Bad {
        const char* name;
        std::vector<uint8_t> payload;
    } const bad[] = {
        {"21 entries", Bytes(SStallUpdateAllHead{kOwnerId, 21})},
        {"two entries named, one sent", Bytes(SStallUpdateAllHead{kOwnerId, 2}, good)},
        {"short head", {1, 2, 3}},
    };
    for (const Bad& b : bad) {
        KLogCapture badLog;
        EXPECT_EQ(Apply(10, b.payload), -1) << b.name;
        EXPECT_GE(badLog.Size(), 1u) << b.name;
    }
    // The list was cleared by the message whose count was refused.
    EXPECT_EQ(m_pOwner->GetStallItemCount(), 0);
}

TEST_F(StallListTest, OnePlaceChangesOnlyWithinTheListAndTheBackpack) {
    m_pOwner->S2CStallUpdateOne(2, Entry(300, 5, 10, 11));
    struct Case {
        const char* name;
        // Fields are place, backpack slot, new count, check word and owner. The cases share one
        // entry: three refusals must leave its count at 5 before the fourth sets 3 and the fifth,
        // with count 0, empties the place.
        SStallUpdateOneRecord record;
        int result;
        int count;  // of place 2 afterwards, -1 for empty
    } const cases[] = {
        {"slot 140", {2, 140, 3, 1, kOwnerId}, -1, 5},
        {"check word 0", {2, 11, 3, 0, kOwnerId}, -1, 5},
        {"place 20", {20, 11, 3, 1, kOwnerId}, -1, 5},
        {"new count 3", {2, 11, 3, 1, kOwnerId}, 0, 3},
        {"nothing left", {2, 11, 0, 1, kOwnerId}, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(11, Bytes(c.record)), c.result) << c.name;
        SStallItem* entry = nullptr;
        const int found = m_pOwner->GetStallListItem(2, &entry);
        EXPECT_EQ(found == 0 ? int(entry->GetCount()) : -1, c.count) << c.name;
    }
}

TEST_F(StallListTest, TheStallSizeAndStateComeFromTheServer) {
    m_pMain->TradeState().m_byStallSize = 0;
    // The first field picks what the record changes: 1 sets the size from the second field, 2 sets
    // the state from the third, and 5 is refused.
    EXPECT_EQ(Apply(12, Bytes(SStallSizeRecord{1, 10, 0})), 0);
    EXPECT_EQ(m_pMain->TradeState().m_byStallSize, 10);
    EXPECT_EQ(Apply(12, Bytes(SStallSizeRecord{1, 60, 0})), 0);
    EXPECT_EQ(m_pMain->TradeState().m_byStallSize, 20);  // never past the list
    EXPECT_EQ(Apply(12, Bytes(SStallSizeRecord{2, 0, 3})), 0);
    EXPECT_EQ(m_pMain->TradeState().m_wStallState, 3);
    EXPECT_EQ(Apply(12, Bytes(SStallSizeRecord{5, 0, 0})), -1);
}

TEST_F(StallListTest, TheStallStatesFollowTheAnswers) {
    struct Step {
        uint8_t sub;
        std::vector<uint8_t> payload;
        int32_t state;
    } const steps[] = {
        {1, Bytes(SKeepStallAnswer{kMainId, 0, 0}), EPS_PreStall},
        {3, Bytes(SStallOpenedRecord{kMainId, kMainId, u"Shop", u"Cheap"}), EPS_Stall},
        {1, Bytes(SKeepStallAnswer{kMainId, 2, 0}), EPS_Stand},
        {1, Bytes(SKeepStallAnswer{kMainId, 0, 1}), EPS_Stand},  // refused: 2810 only
        {6, Bytes(SStallViewAnswer{kMainId, 0, kOwnerId}), EPS_Stand},  // an empty stall
    };
    for (const Step& s : steps) {
        // Results are not compared here; the state after each answer is what counts. The steps
        // build on each other, so the refused answer and the empty stall both have to leave the
        // player standing.
        Apply(s.sub, s.payload);
        EXPECT_EQ(Main()->GetCurrentStateID(), s.state) << int(s.sub);
    }
    // A stall with items: the viewer browses it; 47/8 ends that.
    m_pOwner->S2CStallUpdateOne(0, Entry(300, 5, 10, 11));
    Apply(6, Bytes(SStallViewAnswer{kMainId, 0, kOwnerId}));
    EXPECT_EQ(Main()->GetCurrentStateID(), EPS_StallBuy);
    KLogCapture log;
    EXPECT_EQ(Apply(8, Bytes(SStallStopAnswer{kMainId, 4})), -1);
    EXPECT_EQ(log.Count(u"KPlayerBase::S2CStopUpdateStall() , byRetval=4\n"), 1u);
    EXPECT_EQ(Apply(8, Bytes(SStallStopAnswer{kMainId, 0})), 0);
    EXPECT_EQ(Main()->GetCurrentStateID(), EPS_Stand);
    // An unterminated stall name stays inside its field.
    std::vector<uint8_t> opened = Bytes(SStallOpenedRecord{kMainId, kOwnerId, u"", u""});
    // Bytes 16 to 49 are the name field, after two 8-byte ids: 34 bytes, or 17 characters of two
    // bytes. Filling each byte leaves no terminator, so the length of 17 below shows that reading
    // stops at the field's end.
    for (size_t i = 16; i < 50; ++i) opened[i] = 'A';
    EXPECT_EQ(Apply(3, opened), 0);
    EXPECT_EQ(m_pOwner->TradeState().m_strStallName.Length(), 17);
    // Forty bytes end inside the name field, so the record cannot be read: -1 and a log line.
    opened.resize(40);
    KLogCapture shortLog;
    EXPECT_EQ(Apply(3, opened), -1);
    EXPECT_GE(shortLog.Size(), 1u);
}

TEST_F(StallListTest, ThePortableTradeListSellsInOneMessageOrNotAtAll) {
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(400);
    for (uint32_t id : {300u, 301u}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->byMaxStack = 20;
        // Item 301 carries the flag that forbids this sale; item 300 is free of it and serves as
        // the good case.
        attr->dwUserFunctionFlag = id == 301 ? 0x10 : 0;
        items->m_arrpItemAttr[id] = std::move(attr);
    }
    CItemAreaMain* pack = m_pMain->GetItemAreaMain();
    pack->SetMaxArea(40);
    pack->PutItem(4, 300, 20);
    pack->PutItem(5, 301, 1);
    SStallItem* entry = nullptr;
    // The list has ten places, 0 to 9, so 10 is the first index refused.
    EXPECT_EQ(m_pMain->GetPortableTradeItem(10, &entry), -1);
    EXPECT_EQ(m_pMain->C2SSellPortableTradeItem(), 0);  // empty: nothing sent
    EXPECT_TRUE(Sent().Sent().empty());
    // Filed at place 1 with place 0 empty: the sale skips the gap and sends one record, whose
    // index is backpack slot 4 and not the list place.
    m_pMain->ModifyPortableTradeItem(1, Entry(300, 6, 1, 4));
    ASSERT_EQ(m_pMain->C2SSellPortableTradeItem(), 0);
    SNPCTRADEREQ record;
    record.byTradeKind = 2;
    record.byPage = 255;
    record.byIndex = 4;
    record.byCount = 6;
    record.unItemID = 300;
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 55, 2, Bytes(SPortableTradeSaleHead{1}, record)}}));
    // Header and sale head take 8 bytes together, and each record adds 20.
    EXPECT_EQ(Sent().Sent()[0].payload.size() + 4, 8u + 20u);
    struct Case {
        const char* name;
        SStallItem entry;
        KPlayerBase::SItemResponseReport report;
    } const cases[] = {
        {"no such item at the slot", Entry(300, 1, 1, 9), {88, 11, 300, 9}},
        {"user-function flag 0x10", Entry(301, 1, 1, 5), {88, 17, 301, 5}},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        // Both cases use place 3, so the second bad entry does not add to the first and each
        // report has one cause.
        m_pMain->ModifyPortableTradeItem(3, c.entry);
        EXPECT_EQ(m_pMain->C2SSellPortableTradeItem(), -1) << c.name;
        EXPECT_EQ(m_pMain->ItemState().m_LastItemResponse, c.report) << c.name;
        EXPECT_TRUE(Sent().Sent().empty()) << c.name;
    }
}

}  // namespace
