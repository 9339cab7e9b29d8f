// The item record: head bits, blocks, copy and clear, identification ranges,
// and its two wire forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "base/HyperLinkData.h"
#include "character/CharacterTables.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "team/BattleGroundManager.h"

namespace {

// ---------------------------------------------------------------- head

TEST(CompItemDataTest, TheHeadKeepsItsBitsApart) {
    // A new record counts as one item, asks for its dirty data and has no list index. The same
    // record then goes through all the steps below, so each row's bytes hold what the earlier rows
    // set, and moving a row changes what the rows after it must expect.
    CCompItemData r;
    EXPECT_EQ(r.GetCount(), 1);
    EXPECT_EQ(r.IsNeedReceiveDirty(), 1u);
    EXPECT_EQ(r.nPaymentUnbindIdx, -1);
    EXPECT_EQ(r.nLowerLevIdx, -1);
    // The bytes pin the head's layout. The id's low 16 bits sit in bytes 0 and 1, its bit 16 in
    // bit 0 of byte 2 and its bit 17 in bit 6 of byte 5. Byte 3 is the count, byte 4 the low
    // endurance bits, bit 2 of byte 5 the identify flag, and bytes 6 and 7 the merge id, low byte
    // first. Endurance 0x4FF is cut to 0x0FF, so byte 4 turns 0xFF while byte 5 keeps 0x44.
    struct Step {
        const char* name;
        void (*apply)(CCompItemData&);
        uint8_t bytes[8];
        uint32_t id;
        uint16_t endurance;
        // Any non-zero flag is stored as one bit and reads back as 1, as the 5 set below shows.
        int32_t identified;
    } const steps[] = {
        {"id 0x3FFFF", [](CCompItemData& x) { x.SetItemID(0x3FFFF); }, {0xFF, 0xFF, 0x01, 1, 0, 0x40, 0, 0}, 0x3FFFF, 0, 0},
        {"identify flag", [](CCompItemData& x) { x.SetSPlayerItemIdentifyFlag(5); },
         {0xFF, 0xFF, 0x01, 1, 0, 0x44, 0, 0}, 0x3FFFF, 0, 1},
        {"endurance 0x4FF keeps 10 bits", [](CCompItemData& x) { x.SetEndurance(0x4FF); },
         {0xFF, 0xFF, 0x01, 1, 0xFF, 0x44, 0, 0}, 0x3FFFF, 0xFF, 1},
        {"id 0x1FFFF clears bit 17", [](CCompItemData& x) { x.SetItemID(0x1FFFF); },
         {0xFF, 0xFF, 0x01, 1, 0xFF, 0x04, 0, 0}, 0x1FFFF, 0xFF, 1},
        {"flag 7 beside id bit 16", [](CCompItemData& x) { EXPECT_EQ(CItemManager::SetPlayerItem_DynamicFlag(&x, 7, 1), 1); },
         {0xFF, 0xFF, 0x81, 1, 0xFF, 0x04, 0, 0}, 0x1FFFF, 0xFF, 1},
        {"flags 0 and 8 change nothing", [](CCompItemData& x) {
             // Byte 2 is shared by id bit 16 and dynamic flag 7, so a flag number outside 1 to 7
             // must leave the whole head as it was; the unchanged bytes of this row check that.
             EXPECT_EQ(CItemManager::SetPlayerItem_DynamicFlag(&x, 0, 1), 0) << "a bad flag number answers 0";
             EXPECT_EQ(CItemManager::SetPlayerItem_DynamicFlag(&x, 8, 1), 0);
         }, {0xFF, 0xFF, 0x81, 1, 0xFF, 0x04, 0, 0}, 0x1FFFF, 0xFF, 1},
        {"an id above 18 bits is cut", [](CCompItemData& x) { x.SetItemID(0x7FFFF); },
         {0xFF, 0xFF, 0x81, 1, 0xFF, 0x44, 0, 0}, 0x3FFFF, 0xFF, 1},
        {"merge id, identify off", [](CCompItemData& x) {
             // The merge id fills its own two bytes, while turning identify off drops only bit 2
             // of byte 5: 0x44 becomes 0x40 and id bit 17 stays.
             x.SetMergeID(0x1234);
             x.SetSPlayerItemIdentifyFlag(0);
         }, {0xFF, 0xFF, 0x81, 1, 0xFF, 0x40, 0x34, 0x12}, 0x3FFFF, 0xFF, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.apply(r);
        // Only the first eight head bytes are compared; the setters used here write nowhere else
        // that the getters below read.
        EXPECT_EQ(std::vector<uint8_t>(r.Head().m_abyHead, r.Head().m_abyHead + 8),
                  std::vector<uint8_t>(s.bytes, s.bytes + 8));
        EXPECT_EQ(r.GetItemID(), s.id);
        EXPECT_EQ(r.GetEndurance(), s.endurance);
        EXPECT_EQ(r.GetSPlayerItemIdentifyFlag(), s.identified);
    }
    // Flag 7 is still set after the later id, merge id and identify changes. Reading flag 0 or 8
    // answers 0, the same as a clear flag, so a caller can't tell a bad number from an unset flag.
    EXPECT_EQ(CItemManager::GetPlayerItem_DynamicFlag(&r, 7), 1);
    EXPECT_EQ(CItemManager::GetPlayerItem_DynamicFlag(&r, 6), 0);
    EXPECT_EQ(CItemManager::GetPlayerItem_DynamicFlag(&r, 0), 0);
    EXPECT_EQ(CItemManager::GetPlayerItem_DynamicFlag(&r, 8), 0);
}

// Each part of the record is filled first, so that the checks after Clear separate what it resets
// (head, blocks' content, bind uid) from what it leaves alone.
TEST(CompItemDataTest, ClearLeavesNoBitOfTheLastItemInTheHead) {
    CCompItemData r;
    // 0x2ABCD has bit 17 set, which lives in byte 5 beside the endurance and identify bits; a
    // clear that reset only the low id bytes would leave the id at 0x20000.
    r.SetItemID(0x2ABCD);
    r.SetSPlayerItemIdentifyFlag(1);
    r.SetEndurance(0x3FF);
    r.SetCount(9);
    r.SetMergeID(77);
    // Fills the second half of the 16-byte head directly, as none of the setters above is checked
    // to reach it; the comparison with a fresh head covers these bytes too.
    std::memset(r.Head().m_abyHead + 8, 0x5A, 8);
    r.AddMountStone_StoneID(5);
    r.SetEquipInfo_AdditiveValue(4, 3);
    r.EnsureGrowWeapon()->byLev = 4;
    r.n64BindUID = 99;
    r.wItemStateUID = 12;
    r.nTimeLimitTicketIdx = 3;
    // Starts from 0 so that the 1 checked at the end has to come from Clear.
    r.SetNeedExtension(0);
    r.Clear();
    // A default-built head is the yardstick, so Clear must give back the defaults and not merely
    // zero bytes.
    SPLAYERITEM fresh;
    EXPECT_EQ(r.Head(), fresh);
    EXPECT_EQ(r.GetItemID(), 0u);
    EXPECT_EQ(r.GetSPlayerItemIdentifyFlag(), 0);
    // Blocks are kept, emptied; the state uid and list indexes stay.
    ASSERT_NE(r.pvecwMountStone, nullptr);
    // The blocks stay allocated after Clear, so a non-null pointer does not mean that there is
    // content; callers have to ask for the count or the empty check.
    EXPECT_EQ(r.GetMountStoneCount(), 0);
    ASSERT_NE(r.pEquipInfo, nullptr);
    EXPECT_EQ(r.IsEquipInfoEmpty(), 1);
    ASSERT_NE(r.pGrowWeapon, nullptr);
    EXPECT_EQ(r.pGrowWeapon->byLev, 0);
    EXPECT_EQ(r.n64BindUID, 0u);
    EXPECT_EQ(r.wItemStateUID, 12);
    EXPECT_EQ(r.nTimeLimitTicketIdx, 3);
    EXPECT_EQ(r.IsNeedReceiveDirty(), 1u);
}

TEST(CompItemDataTest, ACopyOwnsItsBlocksAndOutlivesItsClearedSource) {
    // Made on the heap so that it can be destroyed before the copy is read. If the copy shared a
    // block with it, the checks below would read freed memory.
    auto* source = new CCompItemData;
    source->SetItemID(1500);
    // Creates the block when the record has none and hands back the record's own, so the writes
    // through this pointer change the source.
    SGROWWEAPONDATA* grow = source->EnsureGrowWeapon();
    grow->byLev = 3;
    grow->vecwTalentID.PushBack(71);
    grow->vecoGrowPair1.PushBack(SGROWPAIR{12, 40});
    source->SetRentData(SITEMRENTDATA{5, 600});
    source->AddEquipInfo_AdditiveData(SEQUIPADDITIVE{2, 9});
    SEXTMERGEINFO* merge = nullptr;
    {
        // GetExtMergeInfo takes its upper limit from this option: with 3, the kinds 0 to 2 are
        // accepted. Only this call needs it; copying the record afterwards does not.
        FeatureSwitchScope switches;
        switches.Options().m_nMAXITEMMERGEKIND = 3;
        ASSERT_EQ(source->GetExtMergeInfo(1, &merge), 0);
        // The pointer leads into the record's own entry, so this write is what the copy must carry
        // over as entry 1.
        merge->wMergeID = 8;
    }
    CCompItemData copy(*source);
    // Clearing before deleting empties the blocks in place. A shared block would show level 0 and
    // no talents here even if its memory were not yet reused.
    source->Clear();
    delete source;
    ASSERT_NE(copy.pGrowWeapon, nullptr);
    EXPECT_EQ(copy.pGrowWeapon->byLev, 3);
    ASSERT_EQ(copy.pGrowWeapon->vecwTalentID.Count(), 1);
    EXPECT_EQ(copy.pGrowWeapon->vecwTalentID[0], 71);
    EXPECT_EQ(copy.pGrowWeapon->vecoGrowPair1[0], (SGROWPAIR{12, 40}));
    EXPECT_EQ(copy.GetRentEnd(), 600u);
    EXPECT_EQ(copy.GetEquipInfo_AdditiveDataCount(), 1);
    ASSERT_NE(copy.pvecpExtMergeInfo, nullptr);
    // The merge list holds pointers, so a copy has to duplicate each entry as well as the list;
    // entry 1 must still read 8 after its source is gone.
    EXPECT_EQ((*copy.pvecpExtMergeInfo)[1]->wMergeID, 8);
    // Assigning a record without blocks frees the target's.
    copy = CCompItemData{};
    EXPECT_EQ(copy.pGrowWeapon, nullptr);
    EXPECT_EQ(copy.pRentData, nullptr);
    EXPECT_EQ(copy.pvecpExtMergeInfo, nullptr);
}

// Adding past a limit drops the surplus silently, and reading past one answers 0 or -1, so the
// adders themselves give callers no sign of a full list.
TEST(CompItemDataTest, SocketsAdditivesAndMergeKindsKeepTheirLimits) {
    CCompItemData r;
    // Seven stones, 0x100 to 0x106, are offered and six are kept: the last kept is 0x105 at index
    // 5, and 0x106 is dropped.
    for (int i = 0; i < 7; ++i) r.AddMountStone_StoneID(uint16_t(0x100 + i));
    EXPECT_EQ(r.GetMountStoneCount(), 6);
    EXPECT_EQ(r.GetMountStone_StoneID(5), 0x105);
    // An index just past the end and a negative one both read 0.
    EXPECT_EQ(r.GetMountStone_StoneID(6), 0);
    EXPECT_EQ(r.GetMountStone_StoneID(-1), 0);
    // 0xFFFE counts as no stone when looking for the first one. In {0xFFFE, 0xFFFE, 0x1234} the
    // answer is index 2, and a list with nothing but 0xFFFE answers -1, like an empty one.
    struct Holes {
        std::vector<uint16_t> entries;
        int32_t first;
    } const holes[] = {{{0xFFFE, 0xFFFE, 0x1234}, 2}, {{0xFFFE}, -1}, {{}, -1}, {{7}, 0}};
    for (const Holes& h : holes) {
        CCompItemData s;
        for (uint16_t e : h.entries) s.AddMountStone_StoneID(e);
        EXPECT_EQ(s.FindFirstMountStone(), h.first);
    }
    // Of twelve entries with attributes 0 to 11 the first ten stay, so index 9 holds attribute 9
    // and index 10 is already refused.
    for (int i = 0; i < 12; ++i) r.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{uint32_t(i), 1});
    EXPECT_EQ(r.GetEquipInfo_AdditiveDataCount(), 10);
    const SEQUIPADDITIVE* entry = nullptr;
    EXPECT_EQ(r.GetEquipInfo_AdditiveData(10, &entry), -1);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(r.GetEquipInfo_AdditiveData(9, &entry), 0);
    EXPECT_EQ(entry->dwAttr, 9u);
    // The fixed values have the indexes 0 to 4, so 5 reads 0. They are separate from the list of
    // up to ten entries checked above.
    EXPECT_EQ(r.GetEquipInfo_AdditiveValue(5), 0);

    FeatureSwitchScope switches;
    switches.Options().m_nMAXITEMMERGEKIND = 3;
    CCompItemData m;
    SEXTMERGEINFO* info = nullptr;
    // Asking for a kind creates its entry when it is not there yet, so after kinds 0, 1 and 2 the
    // list has grown from nothing to three.
    for (int32_t kind : {0, 1, 2}) EXPECT_EQ(m.GetExtMergeInfo(kind, &info), 0) << kind;
    EXPECT_EQ(m.pvecpExtMergeInfo->Count(), 3);
    // The pointer still leads to the entry of kind 2 at this point, so the null checked next shows
    // that a refused call resets it and leaves no stale entry in the caller's hands.
    EXPECT_EQ(m.GetExtMergeInfo(3, &info), -1);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(m.GetExtMergeInfo(4, &info), -1);
    EXPECT_EQ(m.GetExtMergeInfo(-1, &info), -1);
}

// The percents become an offset that is cut towards zero and then added to the value. For value
// -200 with 2 and 30 percent, 0.02f lies just below 0.02, so the first offset is 3.99 cut to 3 and
// the minimum is -197; 0.30f gives 60 and the maximum is -140. The offset is taken from the
// value's size, so a negative value still moves upwards.
TEST(CompItemDataTest, IdentifyRangesAreBitExact) {
    FeatureSwitchScope switches;
    struct Case {
        // The state of FO_ENABLEIDENTIFYEQUIPMENTCHINAONLY. Without it the plain range lies on
        // both sides of the value; with it the range starts above the value, except for attribute
        // 47, whose range is the value itself.
        int32_t china;
        // The assure-plus option shifts both ends of a plain range: 0.05 turns -10 to 10 percent
        // into -5 to 15. Attribute 48 shows no shift even at 0.5.
        float g;
        // The attribute picks the width. Without switch and card, attribute 12 spreads by 40
        // percent each way where attribute 2 spreads by 10.
        uint32_t attr;
        int32_t value;
        int32_t card;  // 0: no card
        // The percents the record remembers are whole numbers free of the float cut: with the
        // switch, attribute 2 and value 100 the record reports 2 percent, yet the minimum is 101,
        // because 100 x 0.02f is cut to 1.
        int32_t minimum, maximum, lo, hi;
    } const cases[] = {
        {0, 0.0f, 2, 100, 0, 90, 110, -10, 10},
        {0, 0.05f, 2, 100, 0, 95, 115, -5, 15},
        {1, 0.0f, 12, -200, 0, -197, -140, 2, 30},
        {1, 0.5f, 47, 80, 0, 80, 80, 0, 0},
        {0, 0.5f, 48, 100, 0, 90, 110, -10, 10},
        {0, 0.0f, 12, 100, 0, 60, 140, -40, 40},
        {0, 0.0f, 12, 100, 3, 100, 160, 0, 60},
        {0, 0.0f, 2, 100, 1, 91, 110, -9, 11},  // 100 x 0.11f is just below 11
        {0, 0.0f, 2, 100, 4, 90, 110, -10, 10},
        {1, 0.0f, 2, 100, 2, 107, 115, 8, 16},  // 0.08f and 0.16f lie just below
        {1, 0.0f, 47, 100, 2, 100, 100, 0, 0},
        // The card tables row by row: without the switch cards 1 and 2 are
        // symmetric, card 3 additive; with it every card is additive.
        {0, 0.0f, 12, 100, 1, 66, 144, -35, 45},
        {0, 0.0f, 12, 100, 2, 70, 150, -30, 50},
        {0, 0.0f, 2, 100, 3, 100, 115, 0, 15},
        {0, 0.0f, 2, 100, 2, 93, 112, -7, 13},
        {0, 0.5f, 47, 100, 2, 93, 112, -7, 13},  // g taken as 0
        {1, 0.0f, 12, 100, 1, 110, 140, 10, 40},
        {1, 0.0f, 12, 100, 2, 120, 150, 20, 50},
        {1, 0.0f, 12, 100, 3, 130, 160, 30, 60},
        {1, 0.0f, 2, 100, 1, 105, 112, 5, 13},
        {1, 0.0f, 2, 100, 3, 111, 120, 12, 20},
        {1, 0.0f, 2, 100, 0, 101, 110, 2, 10},
        {1, 0.0f, 2, 100, 5, 101, 110, 2, 10},  // no such card: the plain range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.china << " " << c.g << " " << c.attr << " " << c.value << " " << c.card);
        switches.Set(FO_ENABLEIDENTIFYEQUIPMENTCHINAONLY, c.china);
        switches.Options().m_fIDENTIFYASSUREPLUS = c.g;
        CCompItemData r;
        // Both start at a value that is no row's answer, so a call that wrote nothing would fail
        // the checks.
        int32_t minimum = 1, maximum = 1;
        // Card 0 goes through the plain reading. The other cards go through the card reading,
        // which for a number it doesn't know (4 and 5 here) gives the plain range and still
        // answers 0.
        const int32_t result = c.card ? r.GetEquipCapRangeValueByIdentifyQualityCard(c.attr, c.value, minimum, maximum, c.card)
                                      : r.GetEquipCapRangeValue(c.attr, c.value, minimum, maximum);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        // The last percents are kept in the record as a side effect of either reading, so they
        // belong to the latest call only; a fresh record per row keeps the rows apart.
        EXPECT_EQ(r.m_nLastRangePercentLo, c.lo);
        EXPECT_EQ(r.m_nLastRangePercentHi, c.hi);
    }
}

// ---------------------------------------------------------------- identification with the tables

// Weapons 700 (rank 3), 701 (rank 4), 702 (rank 10); 703 class 111 rank 3;
// 704 without an equipment row; 705 class 200.
class CompItemDataTableTest : public GameTestFixture {
public:
    ~CompItemDataTableTest() noexcept override {}

protected:
    // Builds a small item table whose rows are found by using the id as the index. Both tables end
    // at 799, so the id 999 used by the tests lies past their end, while 704 is inside but has no
    // equipment row.
    CompItemDataTableTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(800);
        m_pItems->m_arrpEquipmentAttr.resize(800);
        struct Row {
            uint32_t id;
            uint16_t cls;
            int rank;  // -1: no equipment row
        } const rows[] = {{700, 0, 3}, {701, 5, 4}, {702, 0, 10}, {703, 111, 3}, {704, 0, -1}, {705, 200, 1}};
        for (const Row& r : rows) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = r.id;
            attr->wClassify = r.cls;
            m_pItems->m_arrpItemAttr[r.id] = std::move(attr);
            // Leaves the equipment slot null while the item row exists, so that a lookup can fail
            // on the second table after succeeding on the first.
            if (r.rank < 0) continue;
            auto equip = std::make_unique<SEQUIPMENTATTR>();
            equip->unItemID = r.id;
            equip->byEquipRank = uint8_t(r.rank);
            equip->nAttack1 = 0x10005;  // cut to 16 bits: 5
            equip->nAttack2 = 7;
            equip->nDefence1 = 2;
            equip->nDefence2 = 3;
            // The hole count becomes additive value 4 when the defaults are set up, which the
            // identification test reads back.
            equip->nMaxHole = 4;
            // Attribute 11 with 30 and attribute 47 with 9 become the entries 0 and 1 of an item's
            // additive list; the identification test changes entry 1 and puts its 9 back.
            equip->vecAddOn = {{11, 30}, {47, 9}};
            m_pItems->m_arrpEquipmentAttr[r.id] = std::move(equip);
        }
    }
    // Borrowed from the singleton scope; the fixture does not delete it.
    CItemManager* m_pItems = nullptr;
};

// The link hooks the item table installs pack a link's item again: the bytes
// a writer left behind the item's fields give way to the item's own fill.
TEST_F(CompItemDataTableTest, TheLinkHooksPackALinksItemAgain) {
    // What the install replaces is put back at once.
    const SItemLinkHooks saved = SItemLinkHooks::Installed();
    // SetItemLookup answers the lookup it replaces, so the current one is read by setting null and
    // then putting the old one back on the next line.
    const CharacterTables::FIdLookup savedLookup = CharacterTables::SetItemLookup(nullptr);
    CharacterTables::SetItemLookup(savedLookup);
    const auto savedKnown = CBattleGroundManager::s_pfnItemKnown;
    // Replaces process-wide hooks: the link hooks, the character tables' item lookup and the
    // battle ground's item check. All three have to be put back, or later tests would run with
    // this test's lookups.
    m_pItems->InstallTableLookups();
    // Takes a copy of what was just installed, so that the hooks can still be called after the
    // earlier ones are back in place.
    const SItemLinkHooks hooks = SItemLinkHooks::Installed();
    // The restoring comes before the first ASSERT, because a failing ASSERT returns from the test
    // at once and would leave the hooks installed.
    SItemLinkHooks::Install(saved);
    CharacterTables::SetItemLookup(savedLookup);
    CBattleGroundManager::s_pfnItemKnown = savedKnown;
    ASSERT_NE(hooks.RepackItem, nullptr);
    CCompItemData item;
    item.SetItemID(700);
    uint8_t own[SHyperLinkData::kPackedBytes] = {};
    ASSERT_GE(item.PackInChat_New(own, SHyperLinkData::kPackedBytes), 0);
    uint8_t written[SHyperLinkData::kPackedBytes];
    std::memcpy(written, own, sizeof(written));
    // Bytes from 200 on lie behind this item's few fields, so changing them leaves the item itself
    // as it was. A hook that only copied its input would hand these 0x11 bytes on and fail the
    // comparison.
    std::fill(written + 200, written + SHyperLinkData::kPackedBytes, uint8_t(0x11));
    uint8_t again[SHyperLinkData::kPackedBytes] = {};
    EXPECT_GE(hooks.RepackItem(written, again, SHyperLinkData::kPackedBytes), 0);
    EXPECT_EQ(std::memcmp(again, own, sizeof(own)), 0);
    // Bytes that hold no item pack nothing.
    const uint8_t empty[SHyperLinkData::kPackedBytes] = {};
    // A block of zeros has a field count of 0, which the chat decoder refuses, so a negative
    // answer is expected.
    EXPECT_LT(hooks.RepackItem(empty, again, SHyperLinkData::kPackedBytes), 0);
}

// The minimum is the capacity passed in, but at least 1; the maximum grows with the rank, 4 for
// rank 3 and 5 for rank 4. So item 700 gives 3 to 4 for capacity 3 and 1 to 4 for capacity 0.
// Class 111 succeeds with an empty range of 0 to 0, which differs from a failure only by the
// result.
TEST_F(CompItemDataTableTest, HoleCapacityRangesByRankAndClass) {
    struct Case {
        uint32_t item;
        int32_t capacity;
        int32_t result, minimum, maximum;
    } const cases[] = {
        {700, 3, 0, 3, 4}, {700, 0, 0, 1, 4}, {701, 3, 0, 3, 5}, {703, 3, 0, 0, 0},
        {702, 3, -1, 0, 0}, {704, 3, -1, 0, 0}, {999, 3, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CCompItemData r;
        r.SetItemID(c.item);
        // Starts at 9 to show that a failing call also writes both outputs, as 0.
        int32_t minimum = 9, maximum = 9;
        EXPECT_EQ(r.GetEquipCapRangeValue_CanPunchHold(c.capacity, minimum, maximum), c.result);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
}

TEST_F(CompItemDataTableTest, AnEquipmentIsIdentifiedOnceItsValuesLeaveTheTable) {
    CCompItemData r;
    r.SetItemID(700);
    // Copies the equipment row into a new additive block: value 0 is the first attack cut to 5,
    // value 4 the hole count, and the two add-ons become the list. The block is the record's own,
    // so later changes don't touch the table.
    ASSERT_EQ(r.SetupEquipmentDefaultValue(), 0);
    EXPECT_EQ(r.GetEquipInfo_AdditiveValue(0), 5);
    EXPECT_EQ(r.GetEquipInfo_AdditiveValue(4), 4);
    EXPECT_EQ(r.GetEquipInfo_AdditiveDataCount(), 2);
    EXPECT_EQ(r.SetupEquipmentDefaultValue(), -1) << "the block is there already";
    EXPECT_EQ(r.IsItemEverIdentified(), 0);
    // Raises the second add-on from the table's 9 to 10; one differing list entry is enough to
    // count as identified.
    r.pEquipInfo->vecAdditive[1].dwValue = 10;
    EXPECT_EQ(r.IsItemEverIdentified(), 1);
    // Puts the table's 9 back first, so that the next check rests on the changed fixed value
    // alone.
    r.pEquipInfo->vecAdditive[1].dwValue = 9;
    r.SetEquipInfo_AdditiveValue(3, 4);
    EXPECT_EQ(r.IsItemEverIdentified(), 1);
    // Three ways to have no defaults: 704 has no equipment row, 705 has one but is of class 200,
    // and 999 is in no table.
    for (uint32_t id : {704u, 705u, 999u}) {
        CCompItemData other;
        other.SetItemID(id);
        EXPECT_EQ(other.SetupEquipmentDefaultValue(), -1) << id;
        // No table defaults to compare with: not taken for the table's values.
        other.SetEquipInfo_AdditiveValue(0, 5);
        EXPECT_EQ(other.IsItemEverIdentified(), 1) << id;
    }
    // Without a block there is nothing to compare, and the answer is 1. A record therefore has to
    // go through SetupEquipmentDefaultValue before it can count as not yet identified.
    CCompItemData bare;
    bare.SetItemID(700);
    EXPECT_EQ(bare.IsItemEverIdentified(), 1) << "no additive block";
}

// ---------------------------------------------------------------- server form

TEST(CompItemDataTest, TheServerFormReadsItsByteCases) {
    // After an optional 16-byte head the form is a count byte and then that many fields, each a
    // tag byte and its body. The result is the number of bytes used. The merge value row takes 1
    // for the count, 1 for the tag and 2 for the value, so 4; a bare head takes 16 and a count of
    // 0, so 17.
    struct Case {
        const char* name;
        int32_t withHead;
        std::vector<uint8_t> bytes;
        int32_t length;  // -1: the bytes' size
        int32_t result;
    } const cases[] = {
        {"merge value 5", 0, {0x01, 0x03, 0x05, 0x00}, -1, 4},
        {"eight sockets read as six", 0, {0x02, 0x05, 0x08, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0x04, 0x10, 0x00}, -1, 18},
        {"additive block of no entries", 0, {0x01, 0x06, 0x00, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0}, -1, 13},
        {"tag 10", 0, {0x01, 0x0A, 0x00}, -1, -1},
        {"a field past the length", 0, {0x01, 0x00, 1, 2, 3}, -1, -1},
        {"no fields", 0, {0x00}, -1, 1},
        {"empty buffer", 0, {}, -1, -1},
        {"head only", 1, {1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 17},
        {"head cut", 1, {1, 0, 0, 3}, -1, -1},
        {"merge list of one", 0, {0x01, 0x09, 0x01, 7, 0, 9, 0}, -1, 7},
        {"merge list past the length", 0, {0x01, 0x09, 0x02, 7, 0, 9, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompItemData r;
        r.SetItemID(42);
        // The empty row passes length 0, where the vector's pointer may be null, so the decoder
        // has to check the length before it reads the count byte.
        const int32_t length = c.length < 0 ? int32_t(c.bytes.size()) : c.length;
        EXPECT_EQ(r.Unpack_New3(c.withHead, c.bytes.data(), length), c.result);
    }
    CCompItemData r;
    r.SetItemID(42);
    const uint8_t merge[] = {0x01, 0x03, 0x05, 0x00};
    // Without a head in the bytes the record keeps the one it had, so the id 42 set before must
    // still be there afterwards.
    ASSERT_EQ(r.Unpack_New3(0, merge, 4), 4);
    EXPECT_EQ(r.wMergeValue, 5);
    EXPECT_EQ(r.GetItemID(), 42u);
    // The socket count says 8 but only six stones follow, so the next tag sits right after the
    // sixth: 1 + 1 + 1 + 12 + 3 = 18. Reading on the strength of the 8 would swallow the endurance
    // field as stones.
    const uint8_t sockets[] = {0x02, 0x05, 0x08, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0x04, 0x10, 0x00};
    ASSERT_EQ(r.Unpack_New3(0, sockets, int32_t(sizeof(sockets))), 18);
    EXPECT_EQ(r.GetMountStoneCount(), 6);
    EXPECT_EQ(r.GetMountStone_StoneID(5), 0x0606);
    EXPECT_EQ(r.wMaxEndurance, 0x10);
    EXPECT_EQ(r.wMergeValue, 0) << "the extension part is cleared first";
    // A with-head form shorter than the head: the record keeps its own head.
    r.wMergeValue = 9;
    const uint8_t cutHead[] = {1, 0, 0, 3};
    EXPECT_EQ(r.Unpack_New3(1, cutHead, int32_t(sizeof(cutHead))), -1);
    EXPECT_EQ(r.GetItemID(), 42u);
    EXPECT_EQ(r.GetCount(), 1);
    EXPECT_EQ(r.wMergeValue, 0);
}

// ---------------------------------------------------------------- chat-link form

std::vector<uint8_t> Pack(const CCompItemData& r, int32_t& result) {
    // 232 bytes of form and two for the terminator. The 0xAA filling shows callers which bytes the
    // packer wrote and whether a refused form left them alone.
    std::vector<uint8_t> out(234, 0xAA);
    result = r.PackInChat_New(out.data(), 232);
    return out;
}

TEST(CompItemDataTest, TheChatFormOfABareItem) {
    CCompItemData r;
    r.SetItemID(1);
    int32_t result = 0;
    const std::vector<uint8_t> block = Pack(r, result);
    ASSERT_EQ(result, 9);
    // The form is read as 16-bit units and none may be zero, so zeros are disguised: the marker
    // bit 0x80 in byte 5 fills the unit of a zero endurance, merge id 0 goes out as 0xFFFF, and
    // the field count goes out one higher, so 0 fields are sent as 1.
    const std::vector<uint8_t> head = {0x01, 0x00, 0x00, 0x01, 0x00, 0x80, 0xFF, 0xFF, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 9), head);
    // The 9 bytes of the form are followed by 0xEF up to 232, which keeps the unused units from
    // being zero too; 232 - 9 = 223.
    EXPECT_EQ(std::count(block.begin() + 9, block.begin() + 232, uint8_t(0xEF)), 223);
    // The two bytes behind the block are the one zero unit, and the decoder refuses a block
    // without it.
    EXPECT_EQ(block[232], 0);
    EXPECT_EQ(block[233], 0);
    CCompItemData back;
    // Both are set to something else first, so that the -1 and the 1 checked below must come from
    // the decoder.
    back.nForgeNameIdx = 4;
    back.SetNeedExtension(0);
    ASSERT_EQ(back.UnpackInChat_New3(block.data(), 232), 9);
    EXPECT_EQ(back.GetItemID(), 1u);
    EXPECT_EQ(back.GetMergeID(), 0);
    EXPECT_EQ(back.GetCount(), 1);
    // The marker belongs to the wire form only and has to be taken off, or the record's head would
    // differ from the sender's.
    EXPECT_EQ(back.Head().GetChatMarker(), 0);
    EXPECT_EQ(back.nForgeNameIdx, -1);
    EXPECT_EQ(back.IsNeedReceiveDirty(), 1u);
}

TEST(CompItemDataTest, TheChatFormMarksAndRefusesAsItsTableSays) {
    // A refusal comes from a unit that would be zero. The id 0x10000 has only zeros in its low 16
    // bits, which are the first unit, and the same holds for 0x20000 and 0x30000. The bind uid
    // lies at 10 to 17, so each of its four 16-bit parts is a unit and its zero top part refuses
    // the form.
    struct Case {
        const char* name;
        void (*setup)(CCompItemData&);
        int32_t result;
    } const cases[] = {
        {"id 0x10000", [](CCompItemData& r) { r.SetItemID(0x10000); }, -1},
        {"id 0x20000", [](CCompItemData& r) { r.SetItemID(0x20000); }, -1},
        {"id 0x30000", [](CCompItemData& r) { r.SetItemID(0x30000); }, -1},
        {"a bind uid with a zero half", [](CCompItemData& r) { r.n64BindUID = 0x0000000100010001ull; }, -1},
        {"a bind uid without one", [](CCompItemData& r) { r.n64BindUID = 0x0001000100010001ull; }, 18},
        {"seven stones send six", [](CCompItemData& r) {
             // Filled directly because AddMountStone_StoneID would stop at six by itself; here the
             // packer has to apply the limit. The record takes over the vector made here.
             r.pvecwMountStone = new KVector<uint16_t>;
             for (int i = 0; i < 7; ++i) r.pvecwMountStone->PushBack(uint16_t(0x0101 * (i + 1)));
         }, 9 + 2 + 12},
        {"an endurance maximum alone", [](CCompItemData& r) { r.wMaxEndurance = 0x0101; }, 12},
        {"a raw merge value with a zero byte beside the filler", [](CCompItemData& r) { r.wMergeValue = 0x0100; }, 12},
        // Tag 7 at 9: its one entry's raw value 0 is the unit at 22.
        {"a raw additive value 0 at an even offset", [](CCompItemData& r) {
             // The tag is at 9, the count at 10, the five fixed values at 11 to 20 and the
             // attribute at 21, which puts the entry's value on 22 and 23. That is exactly one
             // unit, and this value is sent as it is, without a +1.
             r.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{3, 0});
         }, -1},
        {"a raw additive value 0x0100", [](CCompItemData& r) {
             // The low byte is zero but the high byte is 1, so the unit is not zero; the form ends
             // at 24.
             r.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{3, 0x0100});
         }, 24},
        // Its count byte 0 pairs with the filler: the unit 0x00 0xEF is not zero.
        {"an empty merge list is still written", [](CCompItemData& r) {
             // Having the list at all decides whether the field is written, not its length: 9
             // bytes, a tag and a count give 11.
             r.pvecpExtMergeInfo = new KVector<SEXTMERGEINFO*>;
         }, 11},
        // The grow body's first pair list sends at most five pairs, the
        // second at most six: 48 bytes of field with five first pairs, 51
        // with no first pair and six second ones.
        {"seven first grow pairs send five", [](CCompItemData& r) {
             // Each pair takes 3 bytes, one for the type and two for the value, so the five pairs
             // sent account for 15 of the field's 48 bytes.
             SGROWWEAPONDATA* g = r.EnsureGrowWeapon();
             g->byLev = 1;
             for (int i = 0; i < 7; ++i) g->vecoGrowPair1.PushBack(SGROWPAIR{1, 0x0101});
         }, 9 + 48},
        {"seven second grow pairs send six", [](CCompItemData& r) {
             SGROWWEAPONDATA* g = r.EnsureGrowWeapon();
             g->byLev = 1;
             for (int i = 0; i < 7; ++i) g->vecoGrowPair2.PushBack(SGROWPAIR{1, 0x0101});
         }, 9 + 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompItemData r;
        r.SetItemID(0x1234);
        c.setup(r);
        int32_t result = 0;
        const std::vector<uint8_t> block = Pack(r, result);
        EXPECT_EQ(result, c.result);
        // The packer has to know that the form is acceptable before it writes into the caller's
        // buffer.
        if (result < 0) EXPECT_EQ(block[0], 0xAA) << "a refused form writes nothing";
        if (std::string(c.name) == "seven stones send six") EXPECT_EQ(block[10], 6);
        // The pair counts are sent one higher. The first list's count is at 39; with that list
        // empty the second count follows at once at 40, where six pairs show as 7.
        if (std::string(c.name) == "seven first grow pairs send five") EXPECT_EQ(block[39], 5 + 1);
        if (std::string(c.name) == "seven second grow pairs send six") EXPECT_EQ(block[40], 6 + 1);
    }
    // A form that fits the block but not a smaller limit is refused the
    // same way: -1, and the caller's bytes stay as they were.
    CCompItemData r;
    r.SetItemID(0x1234);
    r.wMaxEndurance = 0x0101;
    // The form takes 9 + 3 = 12 bytes, so a limit of 12 just fits and 11 is one short.
    for (const int32_t limit : {11, 12}) {
        SCOPED_TRACE(limit);
        std::vector<uint8_t> out(234, 0xAA);
        const int32_t result = r.PackInChat_New(out.data(), limit);
        EXPECT_EQ(result, limit >= 12 ? 12 : -1);
        if (result < 0) EXPECT_EQ(std::count(out.begin(), out.end(), uint8_t(0xAA)), 234);
    }
}

TEST(CompItemDataTest, TheChatFormCarriesRentMarkersAndColours) {
    // A zero half of the rent end is sent as 1, with bit 31 marking a replaced low half and bit 30
    // a replaced high half. So 0x10000 becomes 0x80010001, 7 becomes 0x40010007 and 0 becomes
    // 0xC0010001, while 0x00070003 needs no marker.
    struct Case {
        uint32_t end;
        uint32_t sent;
    } const cases[] = {{0x10000, 0x80010001}, {0, 0xC0010001}, {0x00050000, 0x80050001}, {0x7, 0x40010007},
                       {0x00070003, 0x00070003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        CCompItemData r;
        r.SetItemID(0x1234);
        r.SetRentData(SITEMRENTDATA{0x0102030405060708ull, c.end});
        int32_t result = 0;
        const std::vector<uint8_t> block = Pack(r, result);
        // The field is a tag, 8 bytes of uid and 4 of end, 13 in all; with the tag at 9 the end
        // starts at 18.
        ASSERT_EQ(result, 9 + 13);
        EXPECT_EQ(LoadLe<uint32_t>(block.data() + 18), c.sent);
        CCompItemData back;
        ASSERT_EQ(back.UnpackInChat_New3(block.data(), 232), 22);
        EXPECT_EQ(back.GetRentEnd(), c.end);
        EXPECT_EQ(back.GetRentUID(), 0x0102030405060708ull);
    }
    CCompItemData r;
    r.SetItemID(0x1234);
    // Colours have no marker, so a 0 does not survive the trip: 0, 5, 0 comes back as 1, 5, 1. The
    // random records therefore use colours from 1 up.
    r.SetDyeColor(0, 5, 0);
    int32_t result = 0;
    const std::vector<uint8_t> block = Pack(r, result);
    ASSERT_EQ(result, 13);
    CCompItemData back;
    ASSERT_EQ(back.UnpackInChat_New3(block.data(), 232), 13);
    EXPECT_EQ(back.GetDyeColor1(), 1);
    EXPECT_EQ(back.GetDyeColor2(), 5);
    EXPECT_EQ(back.GetDyeColor3(), 1);
}

// The chat form's coders refuse a size above the block with their DEBUG
// line; the server form names a field past a long buffer on the console,
// and neither an unknown tag nor a short buffer's cut field does.
TEST(CompItemDataTest, TheWireFormsNameTheirRefusals) {
    {
        KLogCapture log;
        CCompItemData r;
        r.SetItemID(0x1234);
        // The buffer really holds 240 bytes, so the refusal of 233 comes from the fixed block size
        // and not from a lack of room.
        std::vector<uint8_t> out(240, 0xAA);
        EXPECT_EQ(r.PackInChat_New(out.data(), 233), -1);
        EXPECT_EQ(r.UnpackInChat_New3(out.data(), 233), -1);
        const std::vector<KLogCaptureEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 2u) << log.Dump();
        EXPECT_EQ(entries[0].message, u"CCompItemData::PackInChat_New3 nBufferSize\n");
        EXPECT_EQ(entries[1].message, u"CCompItemData::UnpackInChat nBufferSize\n");
        for (const KLogCaptureEntry& e : entries) EXPECT_EQ(e.level, LOG_DEBUG);
        // The size is checked before the record is touched, so the refused decoding leaves the id
        // in place.
        EXPECT_EQ(r.GetItemID(), 0x1234u);
    }
    struct Case {
        const char* name;
        uint8_t tag;       // the one field: 9 with 100 merge entries runs past the buffer
        // The console line depends on the length: a cut field is named at 241 bytes but not at
        // 240.
        int32_t length;
        bool named;
    } const cases[] = {
        {"cut field, 241 bytes", 9, 241, true},
        {"cut field, 240 bytes", 9, 240, false},
        {"unknown tag, 241 bytes", 10, 241, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field whose list claims 100 entries of 4 bytes, 400 in all, which neither length can
        // hold.
        std::vector<uint8_t> form(size_t(c.length), 0);
        form[0] = 1;
        form[1] = c.tag;
        form[2] = 100;
        CCompItemData r;
        // This refusal goes to standard output and not to the log the first part captures, so the
        // stream itself has to be caught.
        testing::internal::CaptureStdout();
        EXPECT_EQ(r.Unpack_New3(0, form.data(), c.length), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        // Compares presence with the expected flag, so a line that appears where none should also
        // fails the row.
        EXPECT_EQ(out.find("[ERROR]CCompItemData::Unpack3 nNowOffset\n") != std::string::npos, c.named) << out;
    }
}

// A refusal leaves the record in one of three states, depending on how far decoding got:
// untouched, its own head with the extension cleared, or filled with what was read before the cut.
// Only a result above 0 means that the record can be used.
TEST(CompItemDataTest, TheChatDecoderRefusesBadBlocks) {
    CCompItemData seed;
    seed.SetItemID(0x1234);
    seed.wMergeValue = 0x0303;
    seed.wMaxEndurance = 0x0404;
    int32_t result = 0;
    // The block holds the head in 0 to 7, the field count at 8, the merge value field at 9 to 11
    // and the endurance field at 12 to 14, 15 bytes in all. The edits below aim at these offsets.
    const std::vector<uint8_t> good = Pack(seed, result);
    ASSERT_EQ(result, 15);
    struct Case {
        const char* name;
        void (*edit)(std::vector<uint8_t>&);
        int32_t length;
        int32_t result;
        // Holds where the length or the terminator is wrong, since both are checked before the
        // record is changed.
        bool unchanged;   // the record keeps its head and extension
        // Holds where the count or a tag is bad. With the count byte set to 9, filler 0xEF stands
        // where the third field's tag would be.
        bool keepsHead;   // the record keeps its head, extension cleared
        // Read only in the branch where the block's head was taken over. With length 14 the second
        // field is cut, but the first is already in the record, so 0x0303 stays despite the -1.
        uint16_t mergeValue;
    } const cases[] = {
        {"whole block", [](std::vector<uint8_t>&) {}, 232, 15, false, false, 0x0303},
        {"length 233", [](std::vector<uint8_t>&) {}, 233, -1, true, false, 0},
        {"no terminator", [](std::vector<uint8_t>& b) { b[233] = 1; }, 232, -1, true, false, 0},
        {"field count 0", [](std::vector<uint8_t>& b) { b[8] = 0; }, 232, -1, false, true, 0},
        {"tag 11", [](std::vector<uint8_t>& b) { b[9] = 11; }, 232, -1, false, true, 0},
        {"second field past the length", [](std::vector<uint8_t>&) {}, 14, -1, false, false, 0x0303},
        {"field count beyond the fields", [](std::vector<uint8_t>& b) { b[8] = 9; }, 232, -1, false, true, 0},
        {"no room for the head and the count", [](std::vector<uint8_t>&) {}, 8, -1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> block = good;
        c.edit(block);
        CCompItemData r;
        // Values unlike those in the block, so that each check can tell the old content from the
        // decoded one.
        r.SetItemID(77);
        r.wMergeValue = 0x0909;
        EXPECT_EQ(r.UnpackInChat_New3(block.data(), c.length), c.result);
        if (c.unchanged) {
            EXPECT_EQ(r.GetItemID(), 77u);
            EXPECT_EQ(r.wMergeValue, 0x0909);
        } else if (c.keepsHead) {
            EXPECT_EQ(r.GetItemID(), 77u);
            EXPECT_EQ(r.wMergeValue, 0);
        } else {
            EXPECT_EQ(r.GetItemID(), 0x1234u);
            EXPECT_EQ(r.wMergeValue, c.mergeValue);
        }
    }
}

// A record of random content that the chat form carries without loss:
// colours not 0, values below their +1 overflow, pair lists within the
// caps, rent ends without marker bits.
CCompItemData RandomRecord(std::mt19937& rng) {
    // Both ends are included, so a limit of 0xFFFE keeps 0xFFFF out.
    auto any = [&rng](uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); };
    CCompItemData r;
    r.SetItemID(any(1, 0x3FFFF));
    r.SetCount(uint8_t(any(1, 255)));
    r.SetEndurance(uint16_t(any(0, 1023)));
    r.SetSPlayerItemIdentifyFlag(int32_t(any(0, 1)));
    r.Head().SetDynamicFlag(int32_t(any(1, 7)), 1);
    // 0xFFFF is left out because the chat form uses it for merge id 0 and the two could not be
    // told apart.
    r.SetMergeID(uint16_t(any(0, 0xFFFE)));
    // Each 16-bit quarter is drawn from 1 up, because a zero quarter makes the chat packer refuse
    // the whole record.
    if (any(0, 1)) r.n64BindUID = (uint64_t(any(1, 0xFFFF)) << 48) | (uint64_t(any(1, 0xFFFF)) << 32) | (any(1, 0xFFFF) << 16) | any(1, 0xFFFF);
    // Ends stop at 0x3FFFFFFF because bits 30 and 31 carry the chat form's markers.
    if (any(0, 1)) r.SetRentData(SITEMRENTDATA{0x0101010101010101ull * any(1, 200), any(0, 0x3FFFFFFF)});
    if (any(0, 1)) r.SetDyeColor(uint8_t(any(1, 255)), uint8_t(any(1, 255)), uint8_t(any(1, 255)));
    if (any(0, 1)) r.wMergeValue = uint16_t(any(0x101, 0xFFFF));
    if (any(0, 1)) r.wMaxEndurance = uint16_t(any(0x101, 0xFFFF));
    if (any(0, 1))
        for (uint32_t i = any(1, 6); i > 0; --i) r.AddMountStone_StoneID(uint16_t(any(0x101, 0xFFFE)));
    if (any(0, 1)) {
        // These values are sent one higher in the chat form, so 0xFFFF would wrap to 0; the
        // entries added below are sent as they are and may reach 0xFFFF.
        for (int i = 0; i < 5; ++i) r.SetEquipInfo_AdditiveValue(i, uint16_t(any(0, 0xFFFE)));
        for (uint32_t i = any(0, 10); i > 0; --i)
            r.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{any(0, 254), any(0x101, 0xFFFF)});
    }
    if (any(0, 1)) r.wItemStateUID = uint16_t(any(0x101, 0xFFFF));
    if (any(0, 1)) {
        SGROWWEAPONDATA& g = *r.EnsureGrowWeapon();
        g.byLev = uint8_t(any(1, 254));
        for (uint8_t& b : g.arrbyGrowAttr) b = uint8_t(any(0, 254));
        g.unExp = any(0, 0x7FFF0000);
        g.wGrowAttr = uint16_t(any(0, 0xFFFE));
        for (KVector<uint16_t>* list : {&g.vecwTalentID, &g.vecwGrowValue1, &g.vecoTalent_Rank, &g.vecwGrowValue3,
                                        &g.vecwGrowValue2})
            for (uint32_t i = any(0, 3); i > 0; --i) list->PushBack(uint16_t(any(0, 0xFFFE)));
        g.wPhyAtk1 = uint16_t(any(0, 0xFFFE));
        g.wMagAtk2 = uint16_t(any(0, 0xFFFE));
        g.wPhyAtk2 = uint16_t(any(0, 0xFFFE));
        g.wMagAtk1 = uint16_t(any(0, 0xFFFE));
        // The two signed values stop at 0x7FFE, which leaves room for one more below the signed
        // limit.
        g.wBefPhyAtk = int16_t(any(0, 0x7FFE));
        g.wBefMagAtk = int16_t(any(0, 0x7FFE));
        // Five and six are the most the chat form sends of the two pair lists; longer ones would
        // come back shortened and fail the comparison.
        for (uint32_t i = any(0, 5); i > 0; --i) g.vecoGrowPair1.PushBack(SGROWPAIR{any(0, 254), any(0, 0xFFFE)});
        for (uint32_t i = any(0, 6); i > 0; --i) g.vecoGrowPair2.PushBack(SGROWPAIR{any(0, 254), any(0, 0xFFFE)});
        for (uint32_t i = any(0, 4); i > 0; --i) g.vecbyGrowValue.PushBack(uint8_t(any(0, 254)));
    }
    if (any(0, 1)) {
        // The list and its entries are made here and belong to the record afterwards, as with the
        // other blocks.
        r.pvecpExtMergeInfo = new KVector<SEXTMERGEINFO*>;
        for (uint32_t i = any(1, 3); i > 0; --i)
            r.pvecpExtMergeInfo->PushBack(new SEXTMERGEINFO{uint16_t(any(0, 0xFFFE)), uint16_t(any(0, 0xFFFE))});
    }
    return r;
}

template <class T>
std::vector<T> ListOf(const KVector<T>* v) {
    // A missing list gives an empty vector, so null and an empty list compare as equal; where the
    // difference matters, the caller has to compare the pointers itself.
    std::vector<T> out;
    if (v)
        for (int32_t i = 0; i < v->Count(); ++i) out.push_back((*v)[i]);
    return out;
}

// Field by field; `headBytes` of the head are compared.
void ExpectSameRecord(const CCompItemData& a, const CCompItemData& b, int headBytes) {
    // The chat form carries only the first 8 bytes of the head, the server form all 16, so the
    // caller says how many can be expected to match.
    EXPECT_EQ(std::vector<uint8_t>(a.Head().m_abyHead, a.Head().m_abyHead + headBytes),
              std::vector<uint8_t>(b.Head().m_abyHead, b.Head().m_abyHead + headBytes));
    EXPECT_EQ(a.n64BindUID, b.n64BindUID);
    EXPECT_EQ(a.IsRentDataEmpty(), b.IsRentDataEmpty());
    EXPECT_EQ(a.GetRentUID(), b.GetRentUID());
    EXPECT_EQ(a.GetRentEnd(), b.GetRentEnd());
    EXPECT_EQ(std::vector<uint8_t>(a.arrbyColor, a.arrbyColor + 3), std::vector<uint8_t>(b.arrbyColor, b.arrbyColor + 3));
    EXPECT_EQ(a.wMergeValue, b.wMergeValue);
    EXPECT_EQ(a.wMaxEndurance, b.wMaxEndurance);
    EXPECT_EQ(ListOf(a.pvecwMountStone), ListOf(b.pvecwMountStone));
    EXPECT_EQ(a.IsEquipInfoEmpty(), b.IsEquipInfoEmpty());
    // Values are read only if both sides have them; a one-sided block has already failed the check
    // above and must not crash the rest.
    if (!a.IsEquipInfoEmpty() && !b.IsEquipInfoEmpty()) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a.GetEquipInfo_AdditiveValue(i), b.GetEquipInfo_AdditiveValue(i));
        EXPECT_EQ(ListOf(&a.pEquipInfo->vecAdditive), ListOf(&b.pEquipInfo->vecAdditive));
    }
    EXPECT_EQ(a.wItemStateUID, b.wItemStateUID);
    EXPECT_EQ(a.pGrowWeapon != nullptr, b.pGrowWeapon != nullptr);
    if (a.pGrowWeapon && b.pGrowWeapon) EXPECT_TRUE(*a.pGrowWeapon == *b.pGrowWeapon);
    EXPECT_EQ(a.pvecpExtMergeInfo != nullptr, b.pvecpExtMergeInfo != nullptr);
    if (a.pvecpExtMergeInfo && b.pvecpExtMergeInfo) {
        // An ASSERT, since the loop indexes both lists by the first one's count and would run past
        // the end of a shorter second one.
        ASSERT_EQ(a.pvecpExtMergeInfo->Count(), b.pvecpExtMergeInfo->Count());
        for (int32_t i = 0; i < a.pvecpExtMergeInfo->Count(); ++i) {
            EXPECT_EQ((*a.pvecpExtMergeInfo)[i]->wMergeID, (*b.pvecpExtMergeInfo)[i]->wMergeID);
            EXPECT_EQ((*a.pvecpExtMergeInfo)[i]->wMergeValue, (*b.pvecpExtMergeInfo)[i]->wMergeValue);
        }
    }
}

TEST(CompItemDataTest, RandomRecordsRoundTripThroughTheChatForm) {
    // A fixed seed gives the same records on each run, so a failing round can be found again by
    // its number.
    std::mt19937 rng(87);
    int packed = 0;
    for (int round = 0; round < 400; ++round) {
        const CCompItemData r = RandomRecord(rng);
        int32_t result = 0;
        const std::vector<uint8_t> block = Pack(r, result);
        // Random offsets can put a zero unit into some records, and some are too long; those are
        // skipped here, and the count at the end makes sure that enough were really compared.
        if (result < 0) continue;  // a zero unit or too long: refused as a whole
        ++packed;
        // Checks the rule over the whole block, filler included, because the first zero unit would
        // end the text early.
        for (int unit = 0; unit < 232; unit += 2) ASSERT_FALSE(block[unit] == 0 && block[unit + 1] == 0) << unit;
        CCompItemData back;
        ASSERT_EQ(back.UnpackInChat_New3(block.data(), 232), result) << round;
        SCOPED_TRACE(round);
        ExpectSameRecord(r, back, 8);
    }
    EXPECT_GT(packed, 100);
}

// The server form of a record, written from its field table.
std::vector<uint8_t> ServerForm(const CCompItemData& r) {
    // The 16 head bytes are followed by a placeholder for the field count at index 16, as the
    // number of fields is known only at the end.
    std::vector<uint8_t> out(r.Head().m_abyHead, r.Head().m_abyHead + 16);
    out.push_back(0);
    auto u8 = [&out](uint32_t v) { out.push_back(uint8_t(v)); };
    // Low byte first, as in the head; the 32-bit writer below sends its low half first for the
    // same reason.
    auto u16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    int fields = 0;
    // The comma chain makes the tag, the body and the count one statement under the if. The plain
    // values are left out when 0, while the blocks further down are written whenever their pointer
    // is set, even if empty.
    if (r.n64BindUID) u8(0), u32(uint32_t(r.n64BindUID)), u32(uint32_t(r.n64BindUID >> 32)), ++fields;
    if (r.pRentData) u8(1), u32(uint32_t(r.GetRentUID())), u32(uint32_t(r.GetRentUID() >> 32)), u32(r.GetRentEnd()), ++fields;
    if (!r.IsDyeColorEmpty()) u8(2), u8(r.arrbyColor[0]), u8(r.arrbyColor[1]), u8(r.arrbyColor[2]), ++fields;
    if (r.wMergeValue) u8(3), u16(r.wMergeValue), ++fields;
    if (r.wMaxEndurance) u8(4), u16(r.wMaxEndurance), ++fields;
    if (r.pvecwMountStone) {
        u8(5), u8(uint32_t(r.GetMountStoneCount()));
        for (int i = 0; i < r.GetMountStoneCount(); ++i) u16(r.GetMountStone_StoneID(i));
        ++fields;
    }
    if (r.pEquipInfo) {
        u8(6), u8(uint32_t(r.GetEquipInfo_AdditiveDataCount()));
        for (int i = 0; i < 5; ++i) u16(r.GetEquipInfo_AdditiveValue(i));
        for (int i = 0; i < r.GetEquipInfo_AdditiveDataCount(); ++i) {
            const SEQUIPADDITIVE* e = nullptr;
            r.GetEquipInfo_AdditiveData(i, &e);
            // The attribute is cut to one byte and the value to two, so only entries within these
            // sizes come back equal; RandomRecord keeps to them.
            u8(e->dwAttr), u16(e->dwValue);
        }
        ++fields;
    }
    if (r.wItemStateUID) u8(7), u16(r.wItemStateUID), ++fields;
    if (const SGROWWEAPONDATA* g = r.pGrowWeapon) {
        // The length of vecwGrowValue2 stands at the start of the field, but its entries come
        // last, after the other lists; a reader has to remember the count until then.
        u8(8), u8(uint32_t(g->vecwGrowValue2.Count())), u8(g->byLev);
        for (uint8_t b : g->arrbyGrowAttr) u8(b);
        u32(g->unExp), u16(g->wGrowAttr);
        for (const KVector<uint16_t>* list : {&g->vecwTalentID, &g->vecwGrowValue1, &g->vecoTalent_Rank, &g->vecwGrowValue3}) {
            u8(uint32_t(list->Count()));
            for (int32_t i = 0; i < list->Count(); ++i) u16((*list)[i]);
        }
        // The order on the wire is not the order of the names: the two Bef values stand between
        // the two pairs of attack values. Two values swapped here would still give the right
        // length and show only in the comparison.
        for (uint32_t v : {uint32_t(g->wPhyAtk1), uint32_t(g->wMagAtk2), uint32_t(uint16_t(g->wBefPhyAtk)),
                           uint32_t(uint16_t(g->wBefMagAtk)), uint32_t(g->wPhyAtk2), uint32_t(g->wMagAtk1)})
            u16(v);
        for (const KVector<SGROWPAIR>* pairs : {&g->vecoGrowPair1, &g->vecoGrowPair2}) {
            u8(uint32_t(pairs->Count()));
            for (int32_t i = 0; i < pairs->Count(); ++i) u8((*pairs)[i].dwType), u16((*pairs)[i].dwValue);
        }
        u8(uint32_t(g->vecbyGrowValue.Count()));
        for (int32_t i = 0; i < g->vecbyGrowValue.Count(); ++i) u8(g->vecbyGrowValue[i]);
        for (int32_t i = 0; i < g->vecwGrowValue2.Count(); ++i) u16(g->vecwGrowValue2[i]);
        ++fields;
    }
    if (r.pvecpExtMergeInfo) {
        u8(9), u8(uint32_t(r.pvecpExtMergeInfo->Count()));
        for (int32_t i = 0; i < r.pvecpExtMergeInfo->Count(); ++i)
            u16((*r.pvecpExtMergeInfo)[i]->wMergeID), u16((*r.pvecpExtMergeInfo)[i]->wMergeValue);
        ++fields;
    }
    // Fills in the placeholder behind the head.
    out[16] = uint8_t(fields);
    return out;
}

TEST(CompItemDataTest, RandomRecordsRoundTripThroughTheServerForm) {
    std::mt19937 rng(8787);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const CCompItemData r = RandomRecord(rng);
        std::vector<uint8_t> bytes = ServerForm(r);
        const int32_t size = int32_t(bytes.size());
        // One byte more than the form is offered, and the result must still be the form's own
        // size, since a reader of several items uses it to find the next one.
        bytes.push_back(0x77);  // the next item of a message
        CCompItemData back;
        ASSERT_EQ(back.Unpack_New3(1, bytes.data(), size + 1), size);
        ExpectSameRecord(r, back, 16);
        // Every cut of the form is refused.
        CCompItemData cut;
        // The length is drawn from 0 to one byte short, so over the rounds the cut falls into the
        // head, the count and different fields.
        EXPECT_EQ(cut.Unpack_New3(1, bytes.data(), int32_t(std::uniform_int_distribution<int>(0, size - 1)(rng))), -1);
    }
}

TEST(CompItemDataTest, AnyBytesToTheUnpackersStayWithinTheirLength) {
    std::mt19937 rng(4647);
    std::vector<uint8_t> bytes(300);
    for (int round = 0; round < 3000; ++round) {
        // Every third round uses only bytes below 12, which are mostly valid tags and small
        // counts, so decoding gets deep into the fields instead of stopping at the first unknown
        // tag.
        for (uint8_t& b : bytes) b = uint8_t(rng() % (round % 3 == 0 ? 12 : 256));
        // At most 249, so the claimed length stays within the 300 bytes that exist.
        const int32_t length = int32_t(rng() % 250);
        CCompItemData r;
        // Odd rounds read a head first and even rounds start at the field count. A success uses at
        // least the count byte and no more than the given length.
        const int32_t server = r.Unpack_New3(int32_t(round & 1), bytes.data(), length);
        EXPECT_TRUE(server == -1 || (server >= 1 && server <= length)) << server;
        // The terminator has to be there, or nearly every random block would be refused before a
        // field is read.
        bytes[232] = bytes[233] = 0;
        // Lengths above 232 are refused outright, so they are lowered to the full block. A success
        // is at least 9, for the 8 head bytes and the count.
        const int32_t chat = r.UnpackInChat_New3(bytes.data(), length > 232 ? 232 : length);
        EXPECT_TRUE(chat == -1 || (chat >= 9 && chat <= 232)) << chat;
    }
}

}  // namespace
