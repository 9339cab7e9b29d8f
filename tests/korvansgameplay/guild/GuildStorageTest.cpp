// The guild storage: the requests' bytes and their checks (quotas, gold,
// slots), the item commands' forms and their transaction against the test
// server's model (the 16 sums after the fill and each change), refusals,
// access records and their pages, the rented services of the three owners,
// and what every handler does with bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BackpackTestSupport.h"
#include "ChatWindowLines.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "GuildStorageWorld.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "base/StringInfoManager.h"
#include "core/KMissingNames.h"
#include "guild/GuildManager.h"
#include "guild/GuildStorage.h"
#include "guild/KAccessRecordPage.h"
#include "guild/PlayerGuildState.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "items/RentManager.h"
#include "items/RentService.h"
#include "ui/KSpellTileFun.h"

namespace {

// Both 32-bit halves of the id are non-zero, 0x0B above and 0x51 below. The rent messages write it
// low byte first, as 51 00 00 00 0B 00 00 00, so a swapped or dropped half would give a different
// owner.
constexpr uint64_t kGuildStorageOwnerId = 0x0000000B00000051ull;

// Writes low byte first at a byte offset and grows the buffer with zeros when it is too short; it
// never shrinks it. Passing b.size() as the offset therefore appends, while an offset inside the
// buffer overwrites. The slot 320 (0x0140) becomes the bytes 40 01.
void GsPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// The same rule for four bytes: the loop shifts by 0, 8, 16 and 24, so the lowest byte comes first
// whatever the host's own order is.
void GsPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Builds the exact payload a request is compared with: one word is four bytes and there is no
// padding or count. Words({0x0100}) is 00 01 00 00, which is how a byte 0 of 0 and a byte 1 of 1
// are written in the record page requests below.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> b;
    for (uint32_t w : words) GsPut32(b, b.size(), w);
    return b;
}
// The level and the text must meet in the same entry, so a matching text logged at another level
// does not count. The text may stand anywhere in the message.
bool LoggedAt(const KLogCapture& log, int level, std::u16string_view text) {
    for (const KLogCaptureEntry& e : log.Entries())
        if (e.level == level && e.message.find(text) != std::u16string::npos) return true;
    return false;
}

// Items 2001 (stacks to 20), 2002 (stacks to 20), 2101 (alone), as the
// test server's sample knows them.
class GuildStorageTest : public BackpackTestBase {
protected:
    // Registers the items with their stack limits: 2101 has no flag and a limit of 1, which makes
    // it the lone item the split tests refuse. An id that is not added here, such as 1999 or 9999,
    // serves as the unknown item in the message tests.
    GuildStorageTest() : BackpackTestBase(kGuildStorageOwnerId, 2200) {
        Add(2001, ESFF_Pushable, 20);
        Add(2002, ESFF_Pushable, 20);
        Add(2101, 0, 1);
        StartMainPlayer();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        // Level 3 lets the storage open and makes floor index 3 one too many to rent. The request
        // test lowers it to 1 to see the open refused.
        m_pGuild->m_pGuildInfo->m_byLevel = 3;
        m_pGuild->m_upGuildStorageArea =
            std::make_unique<CItemAreaMain>(GuildStorage::kSlots, GuildStorage::kPageSlots);
        // The raw pointer is a second view of the area that the unique pointer on the line above
        // owns. It must be set again if that area is ever replaced, since Area() goes through the
        // raw one.
        m_pGuild->m_pGuildStorageArea = m_pGuild->m_upGuildStorageArea.get();
        m_pRent = Singletons().Fresh<CRentManager>();
        // The clock is given in minutes, and 100 * 60 puts it at hour 100. That is day 4 of
        // 24-hour days, which began at hour 96, so a stamp of 99 is the same day and one of 95 the
        // day before. Rent end times are measured against the same hour.
        m_pRent->SetNowPassedMinute(100 * 60);
        // Starting the player may have sent messages; the list is emptied so that a test sees just
        // its own requests.
        Sent().Clear();
    }
    CItemAreaMain& Area() { return *m_pGuild->m_pGuildStorageArea; }
    // The sums are worked out anew from the area at each call and returned by value. A result kept
    // from before a message can thus be compared with a later call to show that no slot changed.
    std::array<uint32_t, GuildStorage::kSums> ClientSums() {
        std::array<uint32_t, GuildStorage::kSums> s{};
        for (int j = 0; j < GuildStorage::kSums; ++j) s[size_t(j)] = Area().GenerateCheckSum(j);
        return s;
    }
    // A server message (whole, as the test server writes it) handed to
    // the bridge.
    int Deliver(const std::vector<uint8_t>& message) {
        // Byte 2 is the main type, byte 3 the sub type and the payload starts at byte 4, so a
        // message of exactly four bytes has an empty payload. A shorter one gives -1, the same
        // value a refusing handler gives.
        if (message.size() < 4) return -1;
        return Send(message[2], message[3], std::vector<uint8_t>(message.begin() + 4, message.end()));
    }
    int DeliverAll(const std::vector<std::vector<uint8_t>>& messages) {
        int worst = 0;
        for (const auto& m : messages) worst = std::min(worst, Deliver(m));
        return worst;
    }
    // The request the client sent last, as the test server receives it.
    testserver::Message LastRequest() {
        // Rebuilds the four-byte head as route, 0, main type, sub type, the same layout Deliver()
        // takes apart. Something must have been sent first, because back() has no meaning on an
        // empty list; callers assert that the request returned 0 before they come here.
        testserver::Message m;
        const SSentGameMessage& s = Sent().Sent().back();
        m.bytes = {s.route, 0, s.mainType, s.byCmdType};
        m.bytes.insert(m.bytes.end(), s.payload.begin(), s.payload.end());
        return m;
    }
    // Searches from the newest message backwards, so a later request of the same sub type hides an
    // earlier one. No match gives an empty vector, which differs from the one-word payloads the
    // tests expect.
    std::vector<uint8_t> SentPayload(uint8_t sub) {
        for (auto it = Sent().Sent().rbegin(); it != Sent().Sent().rend(); ++it)
            if (it->mainType == 44 && it->byCmdType == sub) return it->payload;
        return {};
    }
    size_t SentCount(uint8_t sub) {
        size_t n = 0;
        for (const auto& s : Sent().Sent()) n += s.mainType == 44 && s.byCmdType == sub;
        return n;
    }
    CGuildManager* m_pGuild = nullptr;
    CRentManager* m_pRent = nullptr;
};

// ---------------------------------------------------------------- requests

TEST_F(GuildStorageTest, RequestsCarryTheirWordsAndEverySlotOfTheFourFloorsMayBeNamed) {
    // The deposit right and the unlimited item quota are switched on so that the refusals in the
    // table come from the slot, the item or the floor and not from the player's rights.
    m_pGuild->m_bAllowSaveItem = 1;
    m_pGuild->m_wItemTakeQuota = GuildStorage::kNoItemQuota;
    // With 80 slots to a floor, slot 300 is place 60 of the fourth floor. It also lies above 255,
    // so a slot number cut to one byte anywhere on the way would come out as 44 and fail the
    // payload check.
    Area().PutItem(300, 2001, 4);
    Area().PutItem(5, 2101, 1);
    struct Case {
        const char* what;
        // The call is stored and not run when the table is built. The loop can so empty the sent
        // list first and tie what was sent to one case.
        std::function<int()> call;
        int result;
        uint8_t sub;  // 0: nothing sent
        std::vector<uint8_t> payload;
    };
    // A position word holds the slot in its low 16 bits and the count in its top byte: 0x0400012C
    // is 4 items at slot 300 (0x012C), and 0x0200012C is 2 of them. Deposit, move and take put the
    // target slot first, then the source word, then the item id; a split has no target. Slot 319
    // is the last one accepted and 320 the first refused.
    const std::vector<Case> cases = {
        {"open", [&] { return m_pGuild->C2SOpenStorage(); }, 0, 27, Words({0})},
        {"close", [&] { return m_pGuild->C2SCloseStorage(); }, 0, 28, Words({0})},
        {"deposit to slot 255", [&] { return m_pGuild->C2SDepositItem(0x05000007, 2001, 255); }, 0, 13,
         Words({255, 0x05000007, 2001})},
        {"deposit to slot 300", [&] { return m_pGuild->C2SDepositItem(0x05000007, 2001, 300); }, 0, 13,
         Words({300, 0x05000007, 2001})},
        {"deposit to slot 320", [&] { return m_pGuild->C2SDepositItem(0x05000007, 2001, 320); }, -1, 0, {}},
        {"move from 300 to 319", [&] { return m_pGuild->C2SMoveStorageItem(2001, 300, 319, 4); }, 0, 15,
         Words({319, 0x0400012C, 2001})},
        {"move to 320", [&] { return m_pGuild->C2SMoveStorageItem(2001, 300, 320, 4); }, -1, 0, {}},
        {"move of another item", [&] { return m_pGuild->C2SMoveStorageItem(2002, 300, 3, 4); }, -1, 0, {}},
        {"take from 300", [&] { return m_pGuild->C2STakeItem(0x0400012C, 2001, 12); }, 0, 14,
         Words({12, 0x0400012C, 2001})},
        {"split 2 off slot 300", [&] { return m_pGuild->C2SCutStorageItem(2001, 300, 2); }, 0, 18,
         Words({0x0200012C, 2001})},
        {"split a lone item", [&] { return m_pGuild->C2SCutStorageItem(2101, 5, 1); }, -1, 0, {}},
        {"sort floor 2", [&] { return m_pGuild->C2SSortStorageItem(2); }, 0, 16, Words({2})},
        {"rent floor 4 of 3", [&] { return m_pGuild->C2CSRentStorage(3); }, -1, 0, {}},
        {"rent floor 9", [&] { return m_pGuild->C2CSRentStorage(9); }, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        EXPECT_EQ(c.call(), c.result);
        // A refused request must leave the sent list empty altogether, so a message of some other
        // type would fail here too.
        if (c.sub == 0) {
            EXPECT_TRUE(Sent().Sent().empty());
            continue;
        }
        // This has to be an ASSERT: the next line reads element 0, which does not exist when
        // nothing was sent.
        ASSERT_EQ(Sent().Sent().size(), 1u);
        EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 44, c.sub, c.payload}));
    }
    // A guild below level 2 opens nothing; the deposit right refuses.
    m_pGuild->m_pGuildInfo->m_byLevel = 1;
    // From here the deposit right is off as well as the level being low, and neither call may
    // reach the sent list.
    m_pGuild->m_bAllowSaveItem = 0;
    Sent().Clear();
    EXPECT_EQ(m_pGuild->C2SOpenStorage(), -1);
    EXPECT_EQ(m_pGuild->C2SDepositItem(0x05000007, 2001, 3), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// A split names a real item and a slot of the area, or the program stops:
// the FATAL line names the storage's source, the history the operation.
// A lone item is refused with its ERROR line and sends nothing.
TEST_F(GuildStorageTest, ASplitWithoutAnItemOrASlotIsFatalAndALoneItemIsRefusedWithItsLine) {
    Area().PutItem(5, 2101, 1);
    // Each call has one wrong argument: an id of 0 with the filled slot 5, then the first slot
    // past the end, then a negative slot. The valid slots run from 0 to kSlots - 1.
    const std::function<int()> fatal[] = {
        [&] { return m_pGuild->C2SCutStorageItem(0, 5, 1); },
        [&] { return m_pGuild->C2SCutStorageItem(2001, GuildStorage::kSlots, 1); },
        [&] { return m_pGuild->C2SCutStorageItem(2001, -1, 1); },
    };
    for (const auto& call : fatal) {
        // A new capture for each call keeps the FATAL line of one call from satisfying the checks
        // of the next.
        KLogCapture log;
        // The history outlives a call, so it is cleared before the throw to hold this operation
        // alone. It is copied before the second reset, which would otherwise wipe what the last
        // check reads.
        ResetExceptionHistory();
        // The program stop arrives as a thrown const char16_t*. EXPECT_THROW looks at the type, so
        // an exception of another type fails the test even though the call did not return.
        EXPECT_THROW(call(), const char16_t*);
        const std::u16string history = GetExceptionHistory();
        ResetExceptionHistory();
        // The text ends at the colon before the line number, so the source may gain or lose lines
        // without breaking this check.
        EXPECT_TRUE(LoggedAt(log, LOG_FATAL, u"(src\\GuildManager_Storage:")) << log.Dump();
        EXPECT_TRUE(LoggedAt(log, LOG_FATAL, u"C2SCutStorageItem() argument ERROR")) << log.Dump();
        EXPECT_NE(history.find(u"CGuildManager::C2SCutStorageItem"), std::u16string::npos);
    }
    Sent().Clear();
    KLogCapture log;
    // Slot 5 does hold item 2101 and the arguments are in range, so this takes the ordinary
    // refusal: the call returns -1 and does not throw.
    EXPECT_EQ(m_pGuild->C2SCutStorageItem(2101, 5, 1), -1);
    EXPECT_TRUE(LoggedAt(log, LOG_ERROR,
                         u"C2SCutStorageItem() Execute the cutting option to the non-stackable Item. unItemID= 2101, "
                         u"nIndex= 5, nCutCount= 1"))
        << log.Dump();
    EXPECT_TRUE(Sent().Sent().empty());
}

// Runs the quota check directly on a table of starting counters. An accepted request adds to the
// counters at once and stamps the hour, while a refused one leaves both counters as they were.
TEST_F(GuildStorageTest, TheDailyTakeQuotaCountsItemsAndGoldAndStartsAgainOnANewDay) {
    struct Case {
        const char* what;
        uint16_t itemQuota;
        uint16_t taken;
        uint32_t goldQuota;
        uint32_t goldTaken;
        uint32_t stampHour;  // the clock stands at hour 100 (day 4)
        int accessType;
        int count;
        uint32_t gold;
        int result;
        uint16_t takenAfter;
        uint32_t goldAfter;
        bool quotaText;  // the refusal shows 3280
    };
    // On an earlier day the old count is dropped first: 5 taken at hour 95 (day 3) becomes 0 and
    // then 1. The wrap case asks for 4294967000 on top of 900, which is 604 in 32 bits and would
    // pass under a quota of 1000, so the sum must not be compared after wrapping. Without an item
    // limit the count still runs on, from 60000 to 60001. The last three cases are refused for
    // their form, without the quota text.
    const Case cases[] = {
        {"5 of 5 taken", 5, 5, 0, 0, 99, eAT_TakeItem, 1, 0, -1, 5, 0, true},
        {"4 of 5 taken", 5, 4, 0, 0, 99, eAT_TakeItem, 1, 0, 0, 5, 0, false},
        {"no item limit", 0xFFFF, 60000, 0, 0, 99, eAT_TakeItem, 1, 0, 0, 60001, 0, false},
        {"5 of 5 on an earlier day", 5, 5, 0, 0, 95, eAT_TakeItem, 1, 0, 0, 1, 0, false},
        {"gold over its quota", 0, 0, 1000, 900, 99, eAT_TakeGold, 0, 101, -1, 0, 900, true},
        {"gold up to its quota", 0, 0, 1000, 900, 99, eAT_TakeGold, 0, 100, 0, 0, 1000, false},
        {"gold that would wrap past 32 bits", 0, 0, 1000, 900, 99, eAT_TakeGold, 0, 4294967000u, -1, 0, 900, true},
        {"no gold limit", 0, 0, 9999999, 4000000000u, 99, eAT_TakeGold, 0, 200000000, 0, 0, 4200000000u, false},
        {"nothing asked", 5, 0, 0, 0, 99, eAT_TakeItem, 0, 0, -1, 0, 0, false},
        {"100 items at once", 0xFFFF, 0, 0, 0, 99, eAT_TakeItem, 100, 0, -1, 0, 0, false},
        {"a deposit kind", 5, 0, 0, 0, 99, eAT_SaveItem, 1, 0, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the line for text 3280, so whatever was noted about it in an
        // earlier case is cleared before each one.
        CMissingNames::Reset();
        KLogCapture log;
        // All of the quota state is set anew for each case, because an accepted check changes the
        // counters and the stamp that the next case would otherwise start from.
        m_pGuild->m_wItemTakeQuota = c.itemQuota;
        m_pGuild->m_dwGoldTakeQuota = c.goldQuota;
        m_Player.GuildState().m_wGStorageItemTaken = c.taken;
        m_Player.GuildState().m_dwGStorageGoldTaken = c.goldTaken;
        m_Player.GuildState().m_dwGStorageQuotaHour = c.stampHour;
        EXPECT_EQ(m_pGuild->Check_UpdateQuotaData(c.accessType, c.count, c.gold), c.result);
        EXPECT_EQ(m_Player.GuildState().m_wGStorageItemTaken, c.takenAfter);
        EXPECT_EQ(m_Player.GuildState().m_dwGStorageGoldTaken, c.goldAfter);
        // The stamp is the full hour of the clock, 100, and not the day or the start of the day.
        // It is checked only after an accepted request.
        if (c.result == 0) {
            EXPECT_EQ(m_Player.GuildState().m_dwGStorageQuotaHour, 100u);
        }
        EXPECT_EQ(log.Count(u"text id 3280"), c.quotaText ? 1u : 0u) << log.Dump();
    }
    // A refused take sends nothing.
    m_pGuild->m_wItemTakeQuota = 5;
    m_Player.GuildState().m_wGStorageItemTaken = 5;
    // With a stamp of the present hour the 5 taken still count against the quota of 5. An older
    // stamp would start a new day and the take below would no longer be over its quota.
    m_Player.GuildState().m_dwGStorageQuotaHour = 100;
    Sent().Clear();
    EXPECT_EQ(m_pGuild->C2STakeItem(0x01000000, 2001, 3), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// Walks both directions of the gold transfer along their limits. The side that gives must hold the
// amount, the side that receives may not pass 2140000000, and an amount of 0 is refused.
TEST_F(GuildStorageTest, GoldIsUnsignedAndNeitherSideMayHoldMoreThan2140000000) {
    struct Case {
        const char* what;
        bool deposit;
        // The three widths differ on purpose of the cases: the player's gold is signed 64-bit, the
        // storage's unsigned 64-bit and the amount in the message unsigned 32-bit. Values at 2^31
        // and above reveal a step that goes through a signed 32-bit number.
        int64_t playerGold;
        uint64_t storageGold;
        uint32_t amount;
        int result;
    };
    // In the two cases of 2^31 the giving side holds enough, 4294967296 and exactly 2147483648, so
    // the refusal has to come from the cap and not from a shortage. Read as a signed 32-bit number
    // the amount would be negative and would slip under a plain comparison with the cap.
    const Case cases[] = {
        {"deposit to the cap", true, 2140000000, 0, 2140000000u, 0},
        {"deposit past the cap", true, 2140000000, 1, 2140000000u, -1},
        {"deposit of 2^31", true, 4294967296ll, 0, 0x80000000u, -1},
        {"deposit of more than held", true, 10, 0, 11, -1},
        {"deposit of 0", true, 10, 0, 0, -1},
        {"take to the cap", false, 0, 2140000000, 2140000000u, 0},
        {"take past the player's cap", false, 1, 2140000000, 2140000000u, -1},
        {"take of 2^31", false, 0, 0x80000000u, 0x80000000u, -1},
        {"take of more than stored", false, 0, 5, 6, -1},
        {"take of 0", false, 0, 5, 0, -1},
    };
    // The deposit right is on and the daily gold quota is off, so the amounts alone decide the
    // results below.
    m_pGuild->m_bAllowSaveGold = 1;
    m_pGuild->m_dwGoldTakeQuota = GuildStorage::kNoGoldQuota;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Player.m_nGold = c.playerGold;
        m_pGuild->m_qwStorageGold = c.storageGold;
        Sent().Clear();
        EXPECT_EQ(c.deposit ? m_pGuild->C2SSaveGold(c.amount) : m_pGuild->C2STakeGold(c.amount), c.result);
        if (c.result == 0) {
            ASSERT_EQ(Sent().Sent().size(), 1u);
            // A deposit goes out as sub type 20 and a take as 21; both carry the amount as their
            // single word.
            EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 44, uint8_t(c.deposit ? 20 : 21), Words({c.amount})}));
        } else {
            EXPECT_TRUE(Sent().Sent().empty());
        }
    }
    // The calculators' maximum: what is held, never above the cap, in 64 bits.
    const std::pair<int64_t, int32_t> maxima[] = {
        {0, 0}, {-5, 0}, {2139999999, 2139999999}, {2140000000, 2140000000}, {4294967296ll + 7, 2140000000}};
    // The last pair holds 4294967303, which is 7 when cut to 32 bits, yet the maximum must be
    // 2140000000. A negative holding gives 0, so the calculator never gets a range below zero.
    for (const auto& [held, most] : maxima) EXPECT_EQ(KOrvanGuildStorageMainDlg::GoldCalculatorMaximum(held), most) << held;
}

// ---------------------------------------------------------------- item commands

TEST_F(GuildStorageTest, TheFillAndEveryChangeLeaveTheSixteenSumsEqualToTheServers) {
    testserver::ItemWorld backpack;
    testserver::GuildStorageWorld world(backpack);
    // The open: the load's three items, the floor's rent and the quotas.
    std::vector<std::vector<uint8_t>> replies;
    testserver::Message open;
    // The open request as the server receives it: route 3, main type 44, sub type 27 and one word
    // of 0, the payload C2SOpenStorage() sends in the request test.
    open.bytes = {3, 0, 44, 27, 0, 0, 0, 0};
    ASSERT_TRUE(world.React(open, replies));
    // The model may also answer with messages of other main types; they are passed over here, and
    // each message of type 44 must be accepted by its handler.
    for (const auto& m : replies)
        if (m[2] == 44) EXPECT_EQ(Deliver(m), 0) << int(m[3]);
    // Equal sums show that the client's whole area agrees with the model's, beyond the few slots
    // read on the next lines.
    EXPECT_EQ(ClientSums(), world.CheckSums());
    EXPECT_EQ(Area().GetItemIDByIndex(0), 2001u);
    EXPECT_EQ(Area().GetItemIDByIndex(2), 2002u);
    EXPECT_EQ(m_pRent->CheckGuildRentState(0), 1);
    EXPECT_EQ(m_pGuild->m_bAllowSaveItem, 1);
    EXPECT_EQ(m_pGuild->m_wItemTakeQuota, 0xFFFF);
    EXPECT_EQ(m_pGuild->m_qwStorageGold, 120000u);
    // Each change the client asks for, answered by the model and applied.
    struct Step {
        const char* what;
        std::function<int()> ask;
    };
    // The steps build on each other and must stay in this order. The 5 items of slot 0 go to slot
    // 300, come back to slot 1 through the swap, and lose 2 to the split, which leaves 3 in slot
    // 1. The last step carries slot 2 to slot 259, which is place 19 of the fourth floor.
    const Step steps[] = {
        {"move 0 to 300", [&] { return m_pGuild->C2SMoveStorageItem(2001, 0, 300, 5); }},
        {"swap 300 and 1", [&] { return m_pGuild->C2SMoveStorageItem(2001, 300, 1, 5); }},
        {"split 2 off 1", [&] { return m_pGuild->C2SCutStorageItem(2001, 1, 2); }},
        {"move 2 to 259", [&] { return m_pGuild->C2SMoveStorageItem(2002, 2, 259, 3); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Sent().Clear();
        // Asserted because LastRequest() below needs a message: after a refusal the list just
        // cleared would still be empty.
        ASSERT_EQ(s.ask(), 0);
        replies.clear();
        ASSERT_TRUE(world.React(LastRequest(), replies));
        KLogCapture log;
        for (const auto& m : replies) EXPECT_EQ(Deliver(m), 0) << int(m[3]);
        EXPECT_FALSE(log.Contains(u"sum: server"));
        // Compared after each step, so a difference is reported at the change that caused it and
        // cannot be hidden by a later one.
        EXPECT_EQ(ClientSums(), world.CheckSums());
    }
    EXPECT_EQ(Area().GetItemIDByIndex(259), 2002u);
    EXPECT_EQ(Area().GetItemCountByIndex(1), 3);
    // A floor's sort: the model sorts as the client does, so the answer's
    // sums agree once the client has sorted its copy; the split stacks join
    // at the front of the floor.
    int32_t held = 0;
    // Counts item 2001 over the 80 slots of floor 0 before the sort. The total is what the joined
    // stack must hold afterwards, wherever the split had put its 2 items.
    for (int32_t i = 0; i < 80; ++i)
        if (Area().GetItemIDByIndex(i) == 2001u) held += Area().GetItemCountByIndex(i);
    Sent().Clear();
    ASSERT_EQ(m_pGuild->C2SSortStorageItem(0), 0);
    replies.clear();
    ASSERT_TRUE(world.React(LastRequest(), replies));
    // The sort is answered by a single message, and it is asserted because replies[0] is read
    // next.
    ASSERT_EQ(replies.size(), 1u);
    KLogCapture log;
    EXPECT_EQ(Deliver(replies[0]), 0);
    EXPECT_FALSE(log.Contains(u"sum: server"));
    EXPECT_EQ(ClientSums(), world.CheckSums());
    EXPECT_EQ(Area().GetItemIDByIndex(0), 2001u);
    // The stacks must have joined without loss: slot 0 holds the whole count and slot 1 is empty.
    // This needs a total within the stack limit of 20.
    EXPECT_EQ(Area().GetItemCountByIndex(0), held);
    EXPECT_EQ(Area().GetItemIDByIndex(1), 0u);
}

TEST_F(GuildStorageTest, ItemCommandFormsAreReadByTheirFlags) {
    // Builds the fixed part of 68 bytes, with the flags at byte 64 and the kind at byte 65.
    // Whatever the flags call for is appended after it.
    auto head = [](uint8_t flags, uint8_t kind) {
        std::vector<uint8_t> b(68, 0);
        b[64] = flags;
        b[65] = kind;
        return b;
    };
    // Appends the 16-byte item head, the form used when flag 0x08 is not set. With 0x08 an entry
    // carries the bare four-byte id instead.
    auto item = [](std::vector<uint8_t>& b, uint32_t id, uint8_t count) {
        SPLAYERITEM h;
        h.SetItemID(id);
        h.SetCount(count);
        b.insert(b.end(), h.m_abyHead, h.m_abyHead + 16);
    };
    // The expected values describe the first entry only. An index0 of -1 means that no slot was
    // given, and count0 is signed: positive for a gain, negative for a loss.
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        int read;
        uint8_t result;
        uint16_t entries;
        int32_t index0;
        int32_t count0;
        uint32_t item0;
    };
    // The flags as these cases use them: 0x01 is a result byte, 0x04 a single entry, 0x08 a bare
    // item id, 0x40 a slot, 0x10 a change of one unit without a count word, and 0x20 turns that
    // unit into a gain. With neither 0x01 nor 0x04 the body is a list that starts with its count
    // byte.
    std::vector<Case> cases;
    {
        // A result still counts as one entry: 13 is the result, the four bytes after it give item
        // 2001, and the entry's slot and count stay at -1 and 0.
        auto b = head(0x01 | 0x08, 35);
        b.push_back(13);
        GsPut32(b, b.size(), 2001);
        cases.push_back({"result with the item id", b, 0, 13, 1, -1, 0, 2001});
    }
    {
        auto b = head(0x01, 35);
        b.push_back(4);
        cases.push_back({"result alone", b, 0, 4, 1, -1, 0, 0});
    }
    {
        // In the single form the slot 0xFFFF is kept as 65535, whereas the list form below accepts
        // the same value as any slot. Flag 0x20 makes the unit +1; the next case leaves it out and
        // gets -1.
        auto b = head(0x04 | 0x08 | 0x40 | 0x10 | 0x20, 17);
        GsPut32(b, b.size(), 2002);
        GsPut16(b, b.size(), 0xFFFF);
        cases.push_back({"single, bare id, slot 0xFFFF kept, unit gain", b, 0, 0, 1, 0xFFFF, 1, 2002});
    }
    {
        auto b = head(0x04 | 0x10, 17);
        item(b, 2001, 3);
        cases.push_back({"single, head, unit loss", b, 0, 0, 1, -1, -1, 2001});
    }
    {
        // Without the unit flag the change is a signed 16-bit word. Minus 7 travels as 0xFFF9 and
        // must come back as -7, not 65529.
        auto b = head(0x04, 17);
        item(b, 2001, 3);
        GsPut16(b, b.size(), uint16_t(-7));
        cases.push_back({"single, counted", b, 0, 0, 1, -1, -7, 2001});
    }
    {
        // An entry here is 16 bytes of head, 2 of slot and 2 of count, so the two entries take 40
        // bytes after the count byte. Slot 319 is the highest one a list may name.
        auto b = head(0x40, 35);
        b.push_back(2);
        item(b, 2001, 3);
        GsPut16(b, b.size(), 319);
        GsPut16(b, b.size(), 3);
        item(b, 2002, 1);
        GsPut16(b, b.size(), 0xFFFF);
        GsPut16(b, b.size(), 1);
        cases.push_back({"list, slots 319 and any", b, 0, 0, 2, 319, 3, 2001});
    }
    {
        auto b = head(0x40, 35);
        b.push_back(1);
        item(b, 2001, 3);
        GsPut16(b, b.size(), 320);
        GsPut16(b, b.size(), 3);
        cases.push_back({"list, slot 320", b, -1, 0, 0, -1, 0, 0});
    }
    {
        // Flag 0x40 is off in this case, so the entry has no slot word and the zero is read as the
        // count.
        auto b = head(0x00, 35);
        b.push_back(1);
        item(b, 2001, 3);
        GsPut16(b, b.size(), 0);
        cases.push_back({"list, a count of 0", b, -1, 0, 0, -1, 0, 0});
    }
    {
        auto b = head(0x00, 35);
        b.push_back(1);
        item(b, 1999, 3);
        GsPut16(b, b.size(), 1);
        cases.push_back({"list, an unknown item", b, -1, 0, 0, -1, 0, 0});
    }
    {
        auto b = head(0x00, 35);
        b.push_back(0);
        cases.push_back({"list of none", b, -1, 0, 0, -1, 0, 0});
    }
    {
        // The count byte promises 3 entries but the body ends after the first. That first entry is
        // valid, so the reader has to refuse the whole message on running out of bytes, not return
        // what it has.
        auto b = head(0x40, 35);
        b.push_back(3);
        item(b, 2001, 3);
        GsPut16(b, b.size(), 1);
        GsPut16(b, b.size(), 1);
        cases.push_back({"list, a count past the message", b, -1, 0, 0, -1, 0, 0});
    }
    // One byte less than the 68 of the fixed part.
    cases.push_back({"no head", std::vector<uint8_t>(67, 0), -1, 0, 0, -1, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new transaction for each case, because the checks on the entry after the last one read
        // look for the reset values. A reused one could show entries of an earlier case.
        auto t = std::make_unique<SGuildStorageTransaction>();
        CMessageReader reader(c.body.data(), c.body.size());
        KLogCapture log;
        EXPECT_EQ(m_pGuild->ReadStorageTransaction(reader, *t), c.read);
        if (c.read != 0) {
            EXPECT_TRUE(LoggedAt(log, LOG_WARNING, u"S2CRecvItemCmd_Storage")) << log.Dump();
            continue;
        }
        EXPECT_EQ(t->byResult, c.result);
        EXPECT_EQ(t->wCmdCount, c.entries);
        EXPECT_EQ(t->arrCmd[0].nIndex, c.index0);
        EXPECT_EQ(t->arrCmd[0].nCount, c.count0);
        EXPECT_EQ(t->arrCmd[0].sItem.GetItemID(), c.item0);
        // The entries past those read stay as reset: any slot, no count,
        // a head of count 1.
        EXPECT_EQ(t->arrCmd[c.entries].nIndex, -1);
        EXPECT_EQ(t->arrCmd[c.entries].sItem.GetCount(), 1);
    }
}

TEST_F(GuildStorageTest, ARefusedWholeLoadChangesNothingAndADifferentSumIsLoggedAndKept) {
    Area().PutItem(4, 2001, 2);
    // A copy of the sums while slot 4 is filled; the refused load must leave them the same.
    const auto before = ClientSums();
    testserver::GuildStorageWorld::Sums sums{};
    KLogCapture log;
    EXPECT_EQ(Deliver(testserver::GuildStorageWorld::RefusedTransaction(64, 11, sums)), -1);
    EXPECT_EQ(Area().GetItemIDByIndex(4), 2001u);
    EXPECT_EQ(ClientSums(), before);
    // A load whose sums the client does not reach: applied, the first
    // differing block logged with both values.
    testserver::ItemWorld backpack;
    testserver::GuildStorageWorld world(backpack);
    // Empties the three slots the model is filled with at the start, so that its sums describe
    // slot 65 alone, the one slot the load names.
    for (int slot : {0, 1, 2}) world.Put(slot, 0, 0);
    world.Put(65, 2002, 2);
    auto wrong = world.CheckSums();
    // Only block 5 is altered and the other fifteen sums stay right. The log and the debug text
    // must then name block 5, with 77 from the server and the client's own 0.
    wrong[5] = 77;
    std::vector<testserver::GuildStorageWorld::SCommand> commands = {{65, 2, world.At(65).head}};
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    // Takes away the lines already in the chat window, since the comparison below wants the debug
    // line and nothing else.
    chat.Take();
    // The result is -1 although the load has been applied: the lines below find slot 4 emptied and
    // slot 65 filled. A caller cannot read -1 as a sign that nothing changed.
    EXPECT_EQ(Deliver(testserver::GuildStorageWorld::Transaction(64, commands, wrong)), -1);
    EXPECT_TRUE(LoggedAt(log, LOG_WARNING, u"block 5 sum: server 77, client 0")) << log.Dump();
    EXPECT_EQ(Area().GetItemIDByIndex(4), 0u);
    EXPECT_EQ(Area().GetItemIDByIndex(65), 2002u);
    // A transaction names the differing block in its debug text; with the
    // server's sums it says all agree.
    EXPECT_EQ(chat.Take(), std::vector<std::u16string>{u"Debug: GStorage unCheckSum[5] ERROR, Srv=77, Cli=0"});
    // The same load is sent again with the right sums. It replaces the area instead of adding to
    // it, so the 2 items do not become 4 and all sums agree.
    EXPECT_EQ(Deliver(testserver::GuildStorageWorld::Transaction(64, commands, world.CheckSums())), 0);
    EXPECT_EQ(chat.Take(), std::vector<std::u16string>{u"Debug: GStorage All CheckSum OK"});
}


// ---------------------------------------------------------------- access records

TEST_F(GuildStorageTest, AccessRecordsPackIn41Or42BytesAndTenItemRecordsFillTheArea) {
    struct Case {
        eAccessType type;
        uint32_t item;
        uint8_t count;
        uint16_t merge;
        uint8_t page;
        uint32_t gold;
        int32_t length;
    };
    // The first row takes large values in each item field: 0x3FFFF needs 18 bits, so an id cut to
    // 16 would come back as 0xFFFF. Item records take 42 bytes and gold records 41, whatever
    // values they carry.
    const Case cases[] = {
        {eAT_SaveItem, 0x3FFFF, 255, 0xFFFF, 3, 0, 42},
        {eAT_TakeItem, 2001, 7, 12, 1, 0, 42},
        {eAT_SaveGold, 0, 0, 0, 0, 0xFFFFFFFFu, 41},
        {eAT_TakeGold, 0, 0, 0, 0, 2140000000u, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SACCESSRECORD r;
        r.eType = c.type;
        // Exactly 16 characters. The copy below brings no terminator, so reading the name back as
        // a string depends on a zero that is already in the record behind them.
        std::u16string name = u"Sixteen-letters!";
        std::copy(name.begin(), name.end(), r.szName);
        r.dwTime = 123456;
        r.dwItemID = c.item, r.byCount = c.count, r.wMergeID = c.merge, r.byPage = c.page, r.dwGold = c.gold;
        uint8_t bytes[64] = {};
        ASSERT_EQ(r.Pack(bytes, 64), c.length);
        SACCESSRECORD back;
        EXPECT_EQ(back.Unpack(bytes, c.length), c.length);
        EXPECT_EQ(back.eType, c.type);
        EXPECT_EQ(std::u16string(back.szName), name);
        EXPECT_EQ(back.dwTime, 123456u);
        EXPECT_EQ(back.dwItemID, c.item);
        EXPECT_EQ(back.byCount, c.count);
        EXPECT_EQ(back.wMergeID, c.merge);
        EXPECT_EQ(back.byPage, c.page);
        EXPECT_EQ(back.dwGold, c.gold);
        // One byte short does not fit and leaves an empty record.
        EXPECT_EQ(back.Unpack(bytes, c.length - 1), -1);
        // The record still held the values unpacked before, so eAT_None here shows that a failed
        // Unpack() clears them and leaves no half-read mixture.
        EXPECT_EQ(back.eType, eAT_None);
    }
    // A page of ten item records fills the 420 bytes exactly.
    std::vector<uint8_t> page(8, 0);
    // The head of a record page is 8 bytes: the page number, the list (1 for the deposits), then
    // two 16-bit numbers, the records in this message and the total of the list.
    page[0] = 0, page[1] = 1;
    GsPut16(page, 2, 10);
    GsPut16(page, 4, 10);
    for (int i = 0; i < 10; ++i) {
        SACCESSRECORD r;
        r.eType = eAT_SaveItem;
        r.dwItemID = uint32_t(2000 + i);
        uint8_t bytes[42];
        ASSERT_EQ(r.Pack(bytes, 42), 42);
        page.insert(page.end(), bytes, bytes + 42);
    }
    ASSERT_EQ(page.size(), 8u + 420u);
    EXPECT_EQ(Send(44, 32, page), 0);
    ASSERT_EQ(m_pGuild->m_vecSaveRecord.size(), 10u);
    EXPECT_EQ(m_pGuild->GetAccessRecord(1, 9)->dwItemID, 2009u);
}

TEST_F(GuildStorageTest, RecordPagesKeepTheirPlacesInAnyOrderAndATotalTrimsTheList) {
    // Builds a page of gold deposits whose amounts count up from firstGold, so an amount tells
    // which page and line it came from. The records in the message and the total are separate, as
    // a page is a part of the whole list.
    auto pageOf = [](uint8_t page, uint16_t total, int records, uint32_t firstGold) {
        std::vector<uint8_t> b(8, 0);
        b[0] = page;
        b[1] = 1;
        GsPut16(b, 2, uint16_t(records));
        GsPut16(b, 4, total);
        for (int i = 0; i < records; ++i) {
            SACCESSRECORD r;
            r.eType = eAT_SaveGold;
            r.dwGold = firstGold + uint32_t(i);
            uint8_t bytes[41];
            r.Pack(bytes, 41);
            b.insert(b.end(), bytes, bytes + 41);
        }
        return b;
    };
    // Page 2 before page 0: each record at page x 10 + line.
    EXPECT_EQ(Send(44, 32, pageOf(2, 25, 5, 200)), 0);
    EXPECT_EQ(Send(44, 32, pageOf(0, 25, 10, 0)), 0);
    // Page 2 with 5 records reaches place 2 x 10 + 5 = 25. Places 10 to 19 stay null until page 1
    // arrives, so users of the list must expect null entries inside its size.
    ASSERT_EQ(m_pGuild->m_vecSaveRecord.size(), 25u);
    EXPECT_EQ(m_pGuild->GetAccessRecord(1, 20)->dwGold, 200u);
    EXPECT_EQ(m_pGuild->GetAccessRecord(1, 24)->dwGold, 204u);
    EXPECT_EQ(m_pGuild->GetAccessRecord(1, 3)->dwGold, 3u);
    EXPECT_EQ(m_pGuild->GetAccessRecord(1, 15), nullptr);  // page 1 not come yet
    int32_t pages = 0, current = 0;
    m_pGuild->GetPageInfo_SaveRecord(pages, current);
    // The count is rounded up: 25 records at 10 to a page are 3 pages.
    EXPECT_EQ(pages, 3);
    // Page 0 is held: no request; page 2 is not (its list is shorter than 30).
    Sent().Clear();
    EXPECT_EQ(m_pGuild->C2SGetStroageAccessRecordPage(0, 1, 0), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    // A third argument of 1 sends the request even though the page is held. The word 0x0100 has
    // the page, 0, in its low byte and the list, 1, in the next.
    EXPECT_EQ(m_pGuild->C2SGetStroageAccessRecordPage(0, 1, 1), 0);
    EXPECT_EQ(SentPayload(32), Words({0x0100}));
    EXPECT_EQ(m_pGuild->C2SGetStroageAccessRecordPage(1001, 1, 1), -1);
    // Next page asks for page 1, once; at the last page it stays.
    Sent().Clear();
    m_pGuild->NextPage_SaveRecord(pages, current);
    EXPECT_EQ(current, 1);
    // The low byte is now page 1. The two further calls below move to page 2 and then stay there,
    // as 3 pages end at index 2.
    EXPECT_EQ(SentPayload(32), Words({0x0101}));
    m_pGuild->NextPage_SaveRecord(pages, current);
    m_pGuild->NextPage_SaveRecord(pages, current);
    EXPECT_EQ(current, 2);
    // A total of 3 trims the cached records from 24 down to 3.
    EXPECT_EQ(Send(44, 32, pageOf(0, 3, 3, 50)), 0);
    EXPECT_EQ(m_pGuild->m_vecSaveRecord.size(), 3u);
    EXPECT_EQ(m_pGuild->m_nSaveRecordTotal, 3);
    // Place 2 held an amount of 2 from the first delivery of page 0 and now holds 50 + 2, so a
    // page that arrives again replaces the records it had.
    EXPECT_EQ(m_pGuild->GetAccessRecord(1, 2)->dwGold, 52u);
}

// ---------------------------------------------------------------- rented services

TEST_F(GuildStorageTest, RentUpdatesOfEveryKindForEachOwner) {
    using Handler = std::function<int(CMessageReader&)>;
    struct Owner {
        const char* name;
        // Returns the owner's own list by reference, so that clearing it and checking it touch the
        // list the handlers work on. The lambdas below need their written return type for this;
        // without it they would return a copy.
        std::function<CRentServiceList&()> list;
        Handler single, all;
    };
    const Owner owners[] = {
        {"character", [&]() -> CRentServiceList& { return m_Player.ItemState().m_vecRentService; },
         [&](CMessageReader& r) { return m_Player.S2CUpdateRentService(r); },
         [&](CMessageReader& r) { return m_Player.S2CUpdateAllRentService(r); }},
        {"account", [&]() -> CRentServiceList& { return m_Player.ItemState().m_vecAccRentService; },
         [&](CMessageReader& r) { return m_Player.S2CUpdateAccRentService(r); },
         [&](CMessageReader& r) { return m_Player.S2CUpdateAllAccRentService(r); }},
        {"guild", [&]() -> CRentServiceList& { return m_pGuild->m_vecGuildRentService; },
         [&](CMessageReader& r) { return m_pGuild->S2CUpdateGuildRentService(r); },
         [&](CMessageReader& r) { return m_pGuild->S2CUpdateAllGuildRentService(r); }},
    };
    auto handle = [](const Handler& h, const std::vector<uint8_t>& b) {
        CMessageReader reader(b.data(), b.size());
        return h(reader);
    };
    auto single = [&](const Owner& o, uint8_t kind, uint16_t type, uint32_t end) {
        // A single update is 20 bytes: the owner's id in bytes 0 to 7, the kind at 10, the service
        // type at 12 and the end hour at 16. The bytes between stay 0.
        std::vector<uint8_t> b(20, 0);
        for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(kGuildStorageOwnerId >> (8 * i));
        b[10] = kind;
        GsPut16(b, 12, type);
        GsPut32(b, 16, end);
        return handle(o.single, b);
    };
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.name);
        CRentServiceList& list = o.list();
        list.clear();
        struct Step {
            uint8_t kind;
            uint16_t type;
            uint32_t end;
            int result;
            std::vector<SRentServiceRaw> after;
        };
        // Each step starts from the list the one before it left, and the whole list is compared
        // each time. A removal keeps the record in its place with an end of 0, which marks it as
        // free, so the start of type 7 takes place 0 and does not grow the list. The overdue and
        // over-maximum kinds are accepted but change nothing. A continue of a type that is not
        // held, a type of 10 and an unknown kind are refused.
        const Step steps[] = {
            {EURT_Starting, 2, 500, 0, {{2, 0, 500}}},
            {EURT_Starting, 3, 600, 0, {{2, 0, 500}, {3, 0, 600}}},
            // A second start of type 2 frees the first and reuses it.
            {EURT_Starting, 2, 700, 0, {{2, 0, 700}, {3, 0, 600}}},
            {EURT_Continue, 3, 900, 0, {{2, 0, 700}, {3, 0, 900}}},
            {EURT_Continue, 5, 900, -1, {{2, 0, 700}, {3, 0, 900}}},
            {EURT_Overdue, 3, 0, 0, {{2, 0, 700}, {3, 0, 900}}},
            {EURT_Error_OverMax, 3, 0, 0, {{2, 0, 700}, {3, 0, 900}}},
            {EURT_Remove, 2, 0, 0, {{2, 0, 0}, {3, 0, 900}}},
            // The freed record is the next start's.
            {EURT_Starting, 7, 100, 0, {{7, 0, 100}, {3, 0, 900}}},
            {EURT_Starting, 10, 100, -1, {{7, 0, 100}, {3, 0, 900}}},
            {9, 3, 100, -1, {{7, 0, 100}, {3, 0, 900}}},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(::testing::Message() << "kind " << int(s.kind) << " type " << s.type);
            EXPECT_EQ(single(o, s.kind, s.type, s.end), s.result);
            EXPECT_EQ(list, s.after);
        }
        // Thirty distinct records fill the list; a thirty-first fails and
        // changes nothing.
        list.clear();
        // Set() is called directly here, and it takes the same type more than once: types repeat
        // every ten while the end hours 1 to 30 keep the records distinct. The hours start at 1
        // because an end of 0 would mark a record as free and let the next one take its place.
        for (uint16_t i = 0; i < RentServices::kMaxRecords; ++i) {
            int32_t index = -1;
            ASSERT_EQ(RentServices::Set(list, SRentServiceRaw{uint16_t(i % 10), 0, uint32_t(i + 1)}, index), 0);
        }
        const CRentServiceList full = list;
        int32_t index = -1;
        EXPECT_EQ(RentServices::Set(list, SRentServiceRaw{1, 0, 99}, index), -1);
        EXPECT_EQ(list, full);
        // Replace-all: a count of 0, of 31 or past the message changes
        // nothing; 2 records replace the list.
        auto all = [&](uint8_t count, int records) {
            // The replace-all message has a 12-byte head with the count at byte 10, then 8 bytes
            // for each record. The count written and the records appended are separate arguments,
            // so a message can claim more than it holds.
            std::vector<uint8_t> b(12, 0);
            for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(kGuildStorageOwnerId >> (8 * i));
            b[10] = count;
            for (int i = 0; i < records; ++i) {
                GsPut16(b, b.size(), uint16_t(i % 4));
                GsPut16(b, b.size(), 0);
                GsPut32(b, b.size(), uint32_t(1000 + i));
            }
            return handle(o.all, b);
        };
        KLogCapture log;
        EXPECT_EQ(all(0, 0), -1);
        // All 31 records are present in this message, so it is the limit of 30 that refuses it and
        // not its length. The next call is the opposite: 3 is within the limit, but only 2 records
        // follow.
        EXPECT_EQ(all(31, 31), -1);
        EXPECT_EQ(all(3, 2), -1);
        EXPECT_EQ(list, full);
        EXPECT_TRUE(LoggedAt(log, LOG_WARNING, u"31 records, a list holds 30")) << log.Dump();
        EXPECT_EQ(all(2, 2), 0);
        EXPECT_EQ(list, (CRentServiceList{{0, 0, 1000}, {1, 0, 1001}}));
    }
    // The rent states the windows read: the clock stands at hour 100.
    m_pGuild->m_vecGuildRentService = {{0, 0, 150}, {1, 0, 99}, {2, 0, 0}};
    // The states by example: an end of 150 is still rented (1), 99 has passed (2), and both an end
    // of 0 and a type with no record are not rented (0).
    EXPECT_EQ(m_pRent->CheckGuildRentState(0), 1);
    EXPECT_EQ(m_pRent->CheckGuildRentState(1), 2);
    EXPECT_EQ(m_pRent->CheckGuildRentState(2), 0);
    EXPECT_EQ(m_pRent->CheckGuildRentState(3), 0);
    // Service types run to 9 like the account's; a type above (or below 0)
    // is an error, not an overdue floor.
    EXPECT_EQ(m_pRent->CheckGuildRentState(9), 0);
    EXPECT_EQ(m_pRent->CheckGuildRentState(10), 4);
    EXPECT_EQ(m_pRent->CheckGuildRentState(-1), 4);
    m_Player.ItemState().m_vecAccRentService = {{4, 0, 100}};
    // The end hour itself still counts as rented: the end is 100 and the clock stands at 100.
    EXPECT_EQ(m_pRent->CheckAccRentState(&m_Player, 4), 1);
    EXPECT_EQ(m_pRent->CheckAccRentState(&m_Player, 5), 0);
}

// ---------------------------------------------------------------- bad input

TEST_F(GuildStorageTest, ShortAndOversizedMessagesAreLoggedAndDropped) {
    // One filled slot gives sums that would change if a refused message touched the area.
    Area().PutItem(4, 2001, 2);
    const auto before = ClientSums();
    std::vector<uint8_t> records(8, 0);
    records[1] = 1;
    GsPut16(records, 2, 3);  // three records in a message that holds none
    GsPut16(records, 4, 3);
    std::vector<uint8_t> tooMany(8, 0);
    // One record more than the ten a page may hold.
    GsPut16(tooMany, 2, 11);
    std::vector<uint8_t> name0(8, 0);
    // The 40 bytes have room for 16 characters and a terminator from byte 4 on, 4 + 34 = 38. The
    // length of 16 is therefore refused for its value and not because the message is short.
    std::vector<uint8_t> name16(40, 0);
    name16[0] = 16;
    std::vector<uint8_t> unterminated(40, 0);
    unterminated[0] = 3;
    // A length of 3 puts the terminator at byte 10, but the fourth letter is written there. A
    // handler that trusted the length alone would accept the name.
    for (size_t i = 0; i < 4; ++i) GsPut16(unterminated, 4 + 2 * i, u'A');
    struct Case {
        const char* what;
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    };
    const Case cases[] = {
        {"deposit result of none", 13, {}, u"S2CDepositStorage"},
        {"take result of none", 14, {}, u"S2CTakeStorage"},
        {"sort answer of 10 bytes", 16, std::vector<uint8_t>(10, 0), u"S2CSortStorageItem"},
        {"gold of 4 bytes", 22, std::vector<uint8_t>(4, 0), u"S2CUpdateGold"},
        {"quota of 12 bytes", 29, std::vector<uint8_t>(12, 0), u""},
        {"records past the message", 32, records, u"nItemLen"},
        {"eleven records", 32, tooMany, u"wRecordNumThisPage"},
        {"a name of length 0", 33, name0, u"S2CGetCheckoutPlayerName() Len 0"},
        {"a name of length 16", 33, name16, u"S2CGetCheckoutPlayerName() Len 16"},
        {"a name without its end", 33, unterminated, u"S2CGetCheckoutPlayerName() Len 3"},
        {"item commands of 20 bytes", 19, std::vector<uint8_t>(20, 0), u"no head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KLogCapture log;
        EXPECT_EQ(Send(44, c.sub, c.payload), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // Checked after each case, so a handler that changes the area before it refuses shows up
        // under its own case name.
        EXPECT_EQ(ClientSums(), before);
        EXPECT_TRUE(m_pGuild->m_strCheckoutPlayerName.IsEmpty());
    }
    // None of the refused record pages may leave entries behind, not even empty ones made from the
    // total they announced.
    EXPECT_TRUE(m_pGuild->m_vecSaveRecord.empty());
}


TEST_F(GuildStorageTest, RefusedMessagesShowTheirDebugTextsAsTheyAreAndLogWhatWasRefused) {
    // Writes the head alone, with no record behind it. Each case can so put one field out of
    // range, and a count of 3 becomes a page whose records are past the end.
    auto recordPage = [](uint8_t page, uint8_t list, uint16_t inMessage, uint16_t total) {
        std::vector<uint8_t> b(8, 0);
        b[0] = page;
        b[1] = list;
        GsPut16(b, 2, inMessage);
        GsPut16(b, 4, total);
        return b;
    };
    // 44/19 in list form, one entry: an item id and a slot, count 1.
    auto oneEntry = [](uint32_t item, uint16_t slot) {
        std::vector<uint8_t> b(68, 0);
        b[64] = 0x48;  // a bare item id, with a slot
        b.push_back(1);
        GsPut32(b, b.size(), item);
        GsPut16(b, b.size(), slot);
        GsPut16(b, b.size(), 1);
        return b;
    };
    // 44/16: result 0, floor 0, sixteen sums no floor gives.
    std::vector<uint8_t> sortAnswer(4, 0);
    // Sixteen words of 0xFFFFFFFF after the four-byte head make an answer of 68 bytes, which has
    // the full length and fails on the comparison of the sums.
    for (int j = 0; j < GuildStorage::kSums; ++j) GsPut32(sortAnswer, sortAnswer.size(), 0xFFFFFFFFu);
    struct Case {
        const char* what;
        uint8_t sub;
        std::vector<uint8_t> payload;
        int result;
        const char16_t* shown;   // the chat line, exactly
        const char16_t* logged;  // what the log line adds ("" for none)
    };
    // The chat lines are compared whole, and their prefix here ends in the full-width colon; the
    // checksum lines of a transaction use the plain one, so the two cannot be exchanged. The first
    // two cases return 0: the message was handled although its result byte led to a debug text.
    // The limits shown are 10 records in a message, a total below 1001 and a page below 101.
    const Case cases[] = {
        {"rent state refused", 25, {1}, 0, u"Debug：CGuildManager::S2CGetStroageRentState() byResult", nullptr},
        {"rent answer of no text", 26, {5}, 0, u"Debug：CGuildManager::S2CRentStorage() byResult", nullptr},
        {"open state 50", 12, {50}, -1, u"Debug：CGuildManager::S2COpenStorage() byResult=50", nullptr},
        {"eleven records", 32, recordPage(0, 1, 11, 11), -1,
         u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() wRecordNumThisPage", u"wRecordNumThisPage 11"},
        {"a total of 1001", 32, recordPage(0, 1, 0, 1001), -1,
         u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() wRecordNumTotol", u"wRecordNumTotol 1001"},
        {"page 101", 32, recordPage(101, 1, 0, 0), -1,
         u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() byPageID", u"byPageID 101"},
        {"list flag 2", 32, recordPage(0, 2, 0, 0), -1,
         u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() byIsSaveRecord", u"byIsSaveRecord 2"},
        {"records past the message", 32, recordPage(0, 1, 3, 3), -1,
         u"Debug：S2CGetStroageAccessRecordPage() nItemLen", u"record 0 of 3"},
        {"a name of length 0", 33, std::vector<uint8_t>(8, 0), -1,
         u"Debug：CGuildManager::S2CGetCheckoutPlayerName() Len", u"Len 0, 8 bytes"},
        {"an unknown item", 19, oneEntry(9999, 3), -1, u"Debug：S2CRecvItemCmd_Storage() GetItemID", u"GetItemID 9999"},
        {"slot 320", 19, oneEntry(2001, 320), -1, u"Debug：S2CRecvItemCmd_Storage() nIndex", u"nIndex 320"},
        // A sort whose sums differ shows the sort's own text alone (the
        // block and its two sums go to the log).
        {"sort sums differ", 16, sortAnswer, -1, u"Debug：S2CSortStorageItem() unCheckSum ERROR=",
         u"S2CSortStorageItem block 0 sum: server 4294967295"},
    };
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops any line still in the window, so that the text read after the message belongs to
        // this case alone.
        chat.Take();
        KLogCapture log;
        EXPECT_EQ(Send(44, c.sub, c.payload), c.result);
        EXPECT_EQ(chat.Take(), std::vector<std::u16string>{c.shown});
        // A null text skips the log check; it does not claim that nothing was logged.
        if (c.logged) EXPECT_TRUE(LoggedAt(log, LOG_WARNING, c.logged)) << log.Dump();
    }
}

// ---------------------------------------------------------------- the record page

TEST_F(GuildStorageTest, TheAttributeTableHoldsItsEightyEightKindsWithTheLastTenPermuted) {
    const KAccessRecordPage::SAttributeRow* rows = KAccessRecordPage::AttributeTable();
    // The additive kinds leave out 6 to 10. Rows 0 to 5 match their kind and later rows lie 5
    // behind it, so row 6 is kind 11 and row 87 is kind 92.
    for (int i = 0; i < KAccessRecordPage::kAttributeRows; ++i) EXPECT_EQ(rows[i].nAdditive, i < 6 ? i : i + 5) << i;
    EXPECT_EQ(std::u16string(rows[0].pszCode), u"HP");
    EXPECT_EQ(std::u16string(rows[87].pszCode), u"MAGAVORATEFINCALVAL");
    // From kind 11 the string id is mostly the kind plus 16795, as in 82 to 16877 and 92 to 16887.
    // Kind 83 breaks the run with 16882, and 84 and 87 each sit one lower than the rule, so the
    // ids of these kinds cannot be worked out by adding and must come from the table.
    const std::pair<int32_t, uint32_t> strings[] = {{0, 16800}, {5, 16805}, {11, 16806}, {82, 16877}, {83, 16882},
                                                    {84, 16878}, {87, 16881}, {88, 16883}, {92, 16887}};
    for (const auto& [kind, id] : strings) EXPECT_EQ(KAccessRecordPage::AttributeString(kind), id) << kind;
    // Both ends of the gap, the first kind past the table and a negative kind give 0, which stands
    // for no string.
    for (int32_t kind : {6, 10, 93, -1}) EXPECT_EQ(KAccessRecordPage::AttributeString(kind), 0u) << kind;
}

TEST_F(GuildStorageTest, ARecordPageDrawsItsBackAndItsPageTextAtItsOwnPlaceAndNothingWhileHidden) {
    EngineTestRenderer renderer;
    UI();  // the window system, its runtime classes with it
    // Any window will do as the parent: its offset is what the page is given.
    auto* parent = static_cast<KWindowBase*>(KObject::CreateObject(u"KSimplePicture"));
    ASSERT_NE(parent, nullptr);
    auto* page = static_cast<KAccessRecordPage*>(parent->AddClientWindow(u"KAccessRecordPage", 16, 70, 448, 360, 0, 1));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pSpellTile, nullptr);
    // The name marks the tile calls of this page's back, so the loop below can tell them from
    // other drawing.
    page->m_pSpellTile->CutPicSetName(0, KBasicString(u"NPACK.RECORDS"));
    page->m_pSpellTile->CutPicWidth(0, 24.0f);
    page->m_pSpellTile->CutPicHeight(0, 24.0f);
    // Two origins separate the possible mistakes in placing. At (200, 110) the corner must be
    // (216, 180), and adding the page's offset twice would give (232, 250). At (0, 0) only the
    // offset itself remains.
    for (const KPoint origin : {KPoint{200, 110}, KPoint{0, 0}}) {
        SCOPED_TRACE(origin.x);
        renderer.ClearCalls();
        page->RenderWindow(origin, 0);
        const double x = origin.x + 16, y = origin.y + 70;
        // The back is drawn in several tiles, so its corner is the smallest x and y among them. If
        // no tile was drawn the values stay at 1e9 and the comparisons fail.
        double left = 1e9, top = 1e9;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NPACK.RECORDS") {
                left = std::min(left, call.args[2]);
                top = std::min(top, call.args[3]);
            }
        EXPECT_EQ(left, x);  // the page's own corner, not its offset twice
        EXPECT_EQ(top, y);
        bool pageText = false;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == std::u16string(page->m_strPage.View()))
                pageText = call.args[0] == x + 21 && call.args[1] == y + 333 && call.args[5] == 14;
        EXPECT_TRUE(pageText);
    }
    // The page was drawn at this same origin a moment ago, so empty call lists can only come from
    // the hidden flag.
    page->m_bHidden = 1;
    renderer.ClearCalls();
    page->RenderWindow(KPoint{200, 110}, 0);
    EXPECT_TRUE(renderer.Calls("DrawTileName").empty());
    EXPECT_TRUE(renderer.Calls("DrawText").empty());
    parent->Destroy();
}

// Checks the text of single records first, then how a page picks its ten places out of the guild's
// cached list and writes its page number.
TEST_F(GuildStorageTest, ARecordPageShowsItsTenPlacesAndPassesOverWhatItCannotRead) {
    auto record = [](eAccessType type, uint32_t item, uint32_t gold) {
        auto r = std::make_unique<SACCESSRECORD>();
        r->eType = type;
        std::u16string name = u"Ann";
        std::copy(name.begin(), name.end(), r->szName);
        r->dwItemID = item;
        r->byCount = 4;
        r->byPage = 2;
        r->dwGold = gold;
        // Times count in hours. Day 40 at 7 o'clock is shown below as 2008/02/10 07h, which puts
        // hour 0 at the start of 2008/01/01: 31 days of January and 9 more.
        r->dwTime = 24 * 40 + 7;
        return r;
    };
    KBasicString text;
    ASSERT_TRUE(KAccessRecordPage::RecordLine(*record(eAT_SaveItem, 2001, 0), true, true, text));
    std::u16string s(text.View());
    // The floor is stored from 0 and shown from 1, so byPage 2 reads 3F.
    EXPECT_NE(s.find(u"Ann (3F) "), std::u16string::npos) << std::string(s.begin(), s.end());
    EXPECT_NE(s.find(u" 4"), std::u16string::npos);
    EXPECT_NE(s.find(u" 2008/02/10 07h "), std::u16string::npos);
    ASSERT_TRUE(KAccessRecordPage::RecordLine(*record(eAT_TakeGold, 0, 120000), false, true, text));
    s = std::u16string(text.View());
    EXPECT_NE(s.find(u"Ann 120000"), std::u16string::npos);
    // The record has a byPage of 2 as well, but a gold record must not show a floor.
    EXPECT_EQ(s.find(u"F)"), std::u16string::npos);
    EXPECT_EQ(s.find(u"/"), std::u16string::npos);  // the numbered form off the English deposit page
    const char16_t* failed = nullptr;
    EXPECT_FALSE(KAccessRecordPage::RecordLine(*record(eAT_None, 0, 1), true, false, text, &failed));
    // Asserted before the string is built from it, since a null pointer cannot be turned into a
    // string.
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(std::u16string(failed), u"eAccessType");  // the check the debug line names
    // 23 records are three pages; the third shows its three; a hole and an
    // unreadable record are passed over.
    m_pGuild->m_vecSaveRecord.clear();
    // The amount equals the place in the list, so the line that is shown tells which record it
    // came from.
    for (int i = 0; i < 23; ++i) m_pGuild->m_vecSaveRecord.push_back(record(eAT_SaveGold, 0, uint32_t(i)));
    m_pGuild->m_nSaveRecordTotal = 23;
    m_pGuild->m_vecSaveRecord[21].reset();
    // With place 21 empty and place 22 unreadable, the third page, places 20 to 22, has one line
    // left: the record with the amount 20.
    m_pGuild->m_vecSaveRecord[22]->eType = eAT_None;
    KAccessRecordPage page;
    page.m_nRecordKind = 1;
    m_pGuild->m_nSaveRecordPage = 2;
    page.UpdateAccessRecord_Save(2);
    ASSERT_EQ(page.m_vecShownLines.Count(), 1);
    EXPECT_NE(std::u16string(page.m_vecShownLines[0].View()).find(u" 20"), std::u16string::npos);
    // The pages are counted from the total of 23 and not from the lines that could be shown.
    EXPECT_EQ(page.m_nPageCount, 3);
    EXPECT_EQ(page.m_nCurrentPage, 2);
    // Page numbers are kept from 0 and shown from 1, so page index 2 reads as 3 of 3.
    EXPECT_TRUE(std::u16string(page.m_strPage.View()).ends_with(u"3 / 3"));
    // Only the first ten held while the second page is current: no lines.
    m_pGuild->m_vecSaveRecord.resize(10);
    // The total is still 23, so the second page exists, but its places 10 to 19 lie past the end
    // of a list of 10. The page must check the list's size before reading, and must also drop the
    // line it showed before.
    m_pGuild->m_nSaveRecordPage = 1;
    page.UpdateAccessRecord_Save(1);
    EXPECT_EQ(page.m_vecShownLines.Count(), 0);
    // No records at all: page 1 of 1.
    m_pGuild->m_vecSaveRecord.clear();
    m_pGuild->m_nSaveRecordTotal = 0;
    // With a total of 0 the page count is shown as 1 and not 0, so the text always names a page
    // that can be current.
    page.UpdateAccessRecord_Save(0);
    EXPECT_TRUE(std::u16string(page.m_strPage.View()).ends_with(u"1 / 1"));
}
}  // namespace
