/*
 * Calls the merge and socket rules on item records built in memory, then sends socket results
 * through the bridge to the client's windows. One fixture fills the item manager's tables, which
 * the static rule functions look up by item id, so a test changes a rule's outcome by replacing a
 * record between calls. A second fixture adds two bound players and three dialogs, and its tests
 * check which results reach a window and which are dropped. The last test takes its results from
 * the test server's item world instead of writing them by hand. Zero is the passing code in most
 * checks, while the stone-level checks answer 1 for a fit and 0 for a refusal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "crafting/CraftingMessages.h"
#include "items/ItemMergeManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

// The two ids differ in both 32-bit halves. The bridge is given an id as low word and high word,
// here 0x05060708 and 0x01020304 for the main player, so swapped or dropped halves would not
// match.
constexpr uint64_t kMainId = 0x0102030405060708ull;
constexpr uint64_t kOtherId = 0x1112131415161718ull;

// A player that counts as alive for exactly as long as the object exists: the destroyed flag is
// cleared on construction and set again before the base destructor runs.
class LivePlayer : public KPlayerBase {
public:
    LivePlayer() { m_bDestroyed = 0; }
    ~LivePlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Item records made in place: a sword (class 0), an armour (109), boots
// (112), growing weapon 60, tools and stones with their arguments.
class CraftingRulesTest : public GameTestFixture {
protected:
    // These ids are also indexes into tables sized to 200, so a new id must stay below 200 or the
    // tables must grow with it.
    enum : uint32_t {
        kSword = 10, kArmour = 20, kBoots = 25, kGrowing = 60, kTool = 70, kStoneA = 80, kStoneB = 81,
        kStoneSameAsA = 82, kHighStone = 83, kPliers = 90
    };
    CraftingRulesTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        // The tables get their size before the first Item or Stone call, because both write by
        // index and neither makes room.
        m_pItems->m_arrpItemAttr.resize(200);
        m_pItems->m_arrpEquipmentAttr.resize(200);
        m_pItems->m_arrpMountStoneData.resize(200);
        Singletons().Fresh<CItemMergeManager>();
        m_pMount = Singletons().Fresh<CItemMountManager>();
        Item(kSword, 0, 11);
        Item(kArmour, 109, 55);
        Item(kBoots, 112, 1);
        // Item returns the stored record, so a field it has no parameter for can still be set
        // afterwards. This flag marks the record as a growing weapon.
        Item(kGrowing, 0, 5).dwSystemFunctionFlag = 0x2000000;
        Item(kTool, 600, 0, {4});
        Item(kStoneA, 507, 0, {4});
        Item(kStoneB, 507, 0, {4});
        Item(kStoneSameAsA, 507, 0, {4});
        Item(kHighStone, 507, 0, {6});
        Item(kPliers, 600, 0, {1});
        Stone(kStoneA, 2, {{16, 5}});
        Stone(kStoneB, 2, {{17, 5}});
        // The first attribute number is 16, as on kStoneA, but its value is 9 instead of 5. The
        // same-attribute check can therefore be seen to compare the number and not the value.
        Stone(kStoneSameAsA, 2, {{16, 9}, {11, 0}});
        Stone(kHighStone, 1, {{18, 3}});
    }
    // Stores an item record and an equipment record under the same id. Calling it again for an id
    // replaces both, which sets rank and socket capacity back to 5 and 2 and ends any reference
    // returned earlier for that id. CCompItemData objects hold the id, so the rules find the new
    // record on their next lookup.
    SITEMATTR& Item(uint32_t id, uint16_t itemClass, uint8_t level, std::vector<int32_t> args = {}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byMinLev = level;
        attr->byFunction = 2;  // eight arguments
        attr->pnArgument = std::move(args);
        attr->strItemName = KBasicString(u"Item");
        // The reference is taken before the pointer is moved into the table. The move leaves the
        // record where it is in memory, so the reference stays good.
        SITEMATTR& out = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = id;
        equip->byEquipRank = 5;
        equip->nMaxHole = 2;
        m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
        return out;
    }
    // Stones have a table of their own. An item with a record but no row here, such as kTool, is
    // not a stone to the socket rules.
    void Stone(uint32_t id, int32_t kind, AddOnList addOn) {
        auto row = std::make_unique<SMOUNTSTONEDATA>();
        row->unItemID = id;
        row->nEquipKind = kind;
        row->vecAddOn = std::move(addOn);
        m_pItems->m_arrpMountStoneData[id] = std::move(row);
    }
    // Replaces the item's whole socket list, one entry for each socket already punched. An entry
    // is a stone's id, or 0xFFFE for a socket still open. An item that never went through here has
    // no list at all, which the rules treat differently from a full one.
    static void Sockets(CCompItemData& item, std::initializer_list<uint16_t> entries) {
        if (!item.pvecwMountStone) item.pvecwMountStone = new KVector<uint16_t>;
        item.pvecwMountStone->Resize(0);
        for (uint16_t e : entries) item.pvecwMountStone->PushBack(e);
    }
    CItemManager* m_pItems = nullptr;
    CItemMountManager* m_pMount = nullptr;
};

// A merge id is type * 1000 + equipment type * 100 + level, so 25, 5 and 12 give 25512. Composing
// accepts types up to 25, equipment types up to 5 and levels 1 to 12; the four refusals each step
// just outside one of those limits.
TEST_F(CraftingRulesTest, MergeIdsComposeAndDecode) {
    uint16_t id = 0;
    ASSERT_EQ(CItemMergeManager::ComposeEquipMergeID(id, 25, 5, 12), 0);
    EXPECT_EQ(id, 25512);
    EXPECT_EQ(CItemMergeManager::ComposeEquipMergeID(id, 25, 5, 0), -1);
    EXPECT_EQ(CItemMergeManager::ComposeEquipMergeID(id, 25, 5, 13), -1);
    EXPECT_EQ(CItemMergeManager::ComposeEquipMergeID(id, 26, 0, 1), -1);
    EXPECT_EQ(CItemMergeManager::ComposeEquipMergeID(id, 0, 6, 1), -1);
    int32_t type = -1, equip = -1, level = -1;
    // Id 0 means no merge and decodes with success, to type 26, equipment type 6 and level 0. The
    // first two are one past the last real value.
    EXPECT_EQ(CItemMergeManager::GetMargeTypeByMergeID(0, type), 0);
    EXPECT_EQ(CItemMergeManager::GetEquipTypeByMergeID(0, equip), 0);
    EXPECT_EQ(CItemMergeManager::GetMargeLevByMergeID(0, level), 0);
    EXPECT_EQ(std::make_tuple(type, equip, level), std::make_tuple(26, 6, 0));
    EXPECT_EQ(CItemMergeManager::GetMargeTypeByMergeID(1312, type), 0);
    EXPECT_EQ(CItemMergeManager::GetEquipTypeByMergeID(1312, equip), 0);
    EXPECT_EQ(CItemMergeManager::GetMargeLevByMergeID(1312, level), 0);
    EXPECT_EQ(std::make_tuple(type, equip, level), std::make_tuple(1, 3, 12));
    // Each of these ids has one digit group out of range: level 0 in 1300, equipment type 6 in
    // 1600 and type 26 in 26101. Only the getter that reads that group is asked, and it must
    // refuse.
    EXPECT_EQ(CItemMergeManager::GetMargeLevByMergeID(1300, level), -1);
    EXPECT_EQ(CItemMergeManager::GetEquipTypeByMergeID(1600, equip), -1);
    EXPECT_EQ(CItemMergeManager::GetMargeTypeByMergeID(26101, type), -1);
}

TEST_F(CraftingRulesTest, TranslationsFollowTheMergeTypeTable) {
    struct Case {
        int32_t equip, scroll, mergeType;
    };
    // 26 is the answer for no merge type. It comes back for equipment type 5 with either scroll,
    // for equipment type 6, which is out of range, and for scroll 13, one past the last.
    for (const Case c : {Case{3, 0, 26}, Case{1, 0, 1}, Case{0, 6, 12}, Case{5, 0, 26}, Case{5, 6, 26}, Case{4, 12, 24},
                         Case{3, 12, 25}, Case{4, 6, 13}, Case{6, 0, 26}, Case{0, 13, 26}})
        EXPECT_EQ(CItemMergeManager::TransMergeScroll_Equip2Additive(c.equip, c.scroll), c.mergeType)
            << c.equip << "/" << c.scroll;
    EXPECT_EQ(CItemMergeManager::CheckEquipAdditivePair(0, 0), 1);
    EXPECT_EQ(CItemMergeManager::CheckEquipAdditivePair(5, 1), 0);  // shields take no merge
    EXPECT_EQ(CItemMergeManager::CheckEquipAdditivePair(1, 0), 0);
    EXPECT_EQ(CItemMergeManager::TransMergeType2Additive(13), 36);
    EXPECT_EQ(CItemMergeManager::TransMergeType2Additive(26), 93);
    EXPECT_EQ(CItemMergeManager::TransMergeType2Scroll(25), 12);
    EXPECT_EQ(CItemMergeManager::TransMergeType2Scroll(26), 13);

    // Item classes by their switches: off gives 6 without a debug line.
    DebugLevel().Show(true);
    Singletons().Fresh<CStringInfoManager>();
    KLogCapture log;
    EXPECT_EQ(CItemMergeManager::TransEquipClassify2MergeEquipType(109), 6);
    // The same class 109 answered 6 just above and answers 1 once its switch is on, so the
    // switches have to be set before the classes are asked about. Class 15 stays at 6 even with
    // both on.
    Switches().Set(FO_ENABLEMERGEEQUIPTYPE_ARMOR, 1);
    Switches().Set(FO_ENABLEMERGEEQUIPTYPE_WEAPON, 1);
    EXPECT_EQ(CItemMergeManager::TransEquipClassify2MergeEquipType(109), 1);
    EXPECT_EQ(CItemMergeManager::TransEquipClassify2MergeEquipType(14), 0);
    EXPECT_EQ(CItemMergeManager::TransEquipClassify2MergeEquipType(15), 6);
    KBasicString name;
    EXPECT_EQ(CItemMergeManager::GetMergeScrollName(12, name), 0);
    EXPECT_EQ(CItemMergeManager::GetMergeScrollName(13, name), -1);
}

// The new level is the current level plus the step when the merge type is the same, and starts
// again from 0 when the type changes. The armour holds 7112, so type 7 would reach 13, past the
// limit of 12, and gives result 5, while type 0 begins at 1.
TEST_F(CraftingRulesTest, NewLevelsAndProtectiveStonesFollowTheEquipmentLevel) {
    LivePlayer player;
    player.m_bMainPlayer = 1;
    CItemAreaMain* area = player.GetItemAreaMain();
    ASSERT_NE(area, nullptr);
    area->SetMaxArea(40);
    area->PutItem(0, kArmour, 1, 7112);  // type 7, armour, level 12
    int32_t level = 0;
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 0, 7, 1), 5);
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 0, 0, 1), 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 3, 0, 1), 1);  // not there
    // The last argument picks an extended merge slot. Before the merge kinds are raised to 3 the
    // item has no slot 1, so the answer is 16.
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 0, 0, 1, 1), 16);  // no slot record
    // With three extended kinds, an item that carries no extended merges yet
    // has an empty slot 1: the next level there is 1. A slot's own merge
    // is built on; a slot past the kinds has no record.
    Switches().Set(FO_MAXITEMMERGEKIND, 3);
    level = 0;
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 0, 7, 1, 1), 0);
    EXPECT_EQ(level, 1);
    CCompItemData* worn = nullptr;
    ASSERT_EQ(area->GetItemByIDIndex(kArmour, 0, worn), 0);
    SEXTMERGEINFO* slot = nullptr;
    ASSERT_EQ(worn->GetExtMergeInfo(1, &slot), 0);
    // 7102 is type 7 at level 2, written into slot 1 only. One step of the same type there gives
    // 3, although the item's main merge already stands at level 12.
    slot->wMergeID = 7102;
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 0, 7, 1, 1), 0);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(CItemMergeManager::GenerateNewMergeLev(level, &player, kArmour, 0, 7, 1, 3), 16);

    // Assure-value stone argument 0 = 4 fits level 3 only; anti-destroy
    // argument 2 = 4 fits levels 0-3.
    Item(kStoneA, 501, 0, {4, 0, 4});
    for (int32_t current = 0; current <= 4; ++current) {
        CCompItemData item;
        item.SetItemID(kArmour);
        // An unmerged item is written as id 0 and not as 7100, since a composed id has no level 0.
        item.SetMergeID(current ? uint16_t(7100 + current) : 0);
        EXPECT_EQ(CItemMergeManager::CheckAssureValueStoneLev(&item, kStoneA), current == 3 ? 1 : 0) << current;
        EXPECT_EQ(CItemMergeManager::CheckAntiDestroyStoneLev(&item, kStoneA), current <= 3 ? 1 : 0) << current;
    }
    // With no equipment there is nothing to compare, so the stone passes. The second call takes
    // the level directly, and a stone id without a record is refused.
    EXPECT_EQ(CItemMergeManager::CheckAntiDestroyStoneLev(nullptr, kStoneA), 1);
    EXPECT_EQ(CItemMergeManager::CheckAntiDestroyStoneLev(4, 999), 0);
}

// Type 1 holds its values in thousandths, so 50 and 125 read as 5.0% and 12.5%. Type 24 holds
// whole percent and prints no decimals. A type outside the table fails and must leave the caller's
// text as it was.
TEST_F(CraftingRulesTest, RangesShowThousandthsOrWholePercent) {
    const KBasicString to(u"to");
    KBasicString out(u"kept");
    ASSERT_EQ(CItemMergeManager::ComposeRangeText(1, 50, 125, to, out), 0);
    EXPECT_EQ(out, u"5.0% to 12.5%");
    ASSERT_EQ(CItemMergeManager::ComposeRangeText(24, 3, 8, to, out), 0);
    EXPECT_EQ(out, u"3% to 8%");
    EXPECT_EQ(CItemMergeManager::ComposeRangeText(26, 3, 8, to, out), -1);
    EXPECT_EQ(out, u"3% to 8%");
}

TEST_F(CraftingRulesTest, PaymentNeedsEveryMaterialAndThePrice) {
    LivePlayer player;
    SItemMergeData row;
    row.wMergeID = 7101;
    row.nPayGold = 500;
    row.nOptionCount = 1;
    row.unzMaterialItemID[0] = kTool;
    row.zwMaterialCount[0] = 2;
    CItemMergeManager* merges = CItemMergeManager::Instance();
    merges->AddMergeData(row);
    // Result 16 stands for input that cannot be looked up: no player, 13 as the second argument,
    // an item without a record, or a merge id without a row. None of these gets as far as counting
    // materials.
    EXPECT_EQ(merges->CheckMergePay_Material(nullptr, 3, kArmour, 7101), 16);
    EXPECT_EQ(merges->CheckMergePay_Material(&player, 13, kArmour, 7101), 16);
    EXPECT_EQ(merges->CheckMergePay_Material(&player, 3, 999, 7101), 16);
    EXPECT_EQ(merges->CheckMergePay_Material(&player, 3, kArmour, 7102), 16);
    player.GetItemAreaMain()->SetMaxArea(40);
    // One tool is one short of the two that the row asks for, hence 7. The second tool goes into
    // another slot, so the count has to be summed over the bag. Materials are checked before gold:
    // the player has not been given any gold yet, and the answer is still 7.
    player.GetItemAreaMain()->PutItem(4, kTool, 1);
    EXPECT_EQ(merges->CheckMergePay_Material(&player, 3, kArmour, 7101), 7);
    player.GetItemAreaMain()->PutItem(5, kTool, 1);
    // 499 is one short of the row's 500 and gives 9. Holding exactly the price is enough.
    player.m_nGold = 499;
    EXPECT_EQ(merges->CheckMergePay_Material(&player, 3, kArmour, 7101), 9);
    player.m_nGold = 500;
    EXPECT_EQ(merges->CheckMergePay_Material(&player, 3, kArmour, 7101), 0);
}

// The price starts at 1000 and rises by 500 after each full ten levels: levels 0 to 10 cost 1000
// and level 11 costs 1500. Id 0 and an id without a record give -1 in place of a price.
TEST_F(CraftingRulesTest, PricesGrowEveryTenLevels) {
    Item(kBoots, 112, 0);
    EXPECT_EQ(CItemMountManager::GetPunchCost(kBoots), 1000);
    Item(kBoots, 112, 1);
    EXPECT_EQ(CItemMountManager::GetPunchCost(kBoots), 1000);
    Item(kBoots, 112, 10);
    EXPECT_EQ(CItemMountManager::GetPunchCost(kBoots), 1000);
    Item(kBoots, 112, 11);
    EXPECT_EQ(CItemMountManager::GetPunchCost(kBoots), 1500);
    EXPECT_EQ(CItemMountManager::GetPunchCost(0), -1);
    EXPECT_EQ(CItemMountManager::GetPunchCost(999), -1);
    CCompItemData growing;
    growing.SetItemID(kGrowing);
    growing.pGrowWeapon = new SGROWWEAPONDATA;
    // A growing weapon is priced by the level in its growing data, not by its record's level 5.
    // Level 25 lies in the third band of ten, so the price is 1000 + 2 * 500 = 2000.
    growing.pGrowWeapon->byLev = 25;
    EXPECT_EQ(CItemMountManager::GetMountCost(kGrowing, &growing), 2000);
    LivePlayer player;
    player.m_nGold = 1999;
    EXPECT_EQ(CItemMountManager::CheckMountCost(&player, &growing), 8);
    player.m_nGold = 2000;
    EXPECT_EQ(CItemMountManager::CheckMountCost(&player, &growing), 0);
    EXPECT_EQ(CItemMountManager::CheckDismountCost(&player, &growing), 0);
    // Dismounting has a lower price than mounting this weapon and its own codes: too little gold
    // is 3 here but 8 for mounting, and a missing player is 5.
    player.m_nGold = 999;
    EXPECT_EQ(CItemMountManager::CheckDismountCost(&player, &growing), 3);
    EXPECT_EQ(CItemMountManager::CheckDismountCost(nullptr, &growing), 5);
}

TEST_F(CraftingRulesTest, ToolsAndStonesMustReachTheEquipmentLevel) {
    CCompItemData equip, tool;
    equip.SetItemID(kArmour);
    tool.SetItemID(kTool);
    struct Case {
        uint8_t rank;
        int32_t toolArg;
        int32_t result;
    };
    // The tool argument a rank needs does not rise with the rank: rank 7 takes 4 but not 3, rank 6
    // takes 3, and rank 5 takes 5 but not 4. Do not replace these rows by a formula that grows
    // with rank.
    for (const Case c : {Case{7, 4, 0}, Case{7, 3, 13}, Case{5, 4, 13}, Case{6, 3, 0}, Case{5, 5, 0}}) {
        // The table gives out const records, so the rank is changed in place through a cast.
        // Calling Item for the armour would put the rank back to 5.
        const_cast<SEQUIPMENTATTR*>(m_pItems->m_arrpEquipmentAttr[kArmour].get())->byEquipRank = c.rank;
        Item(kTool, 600, 0, {c.toolArg});
        EXPECT_EQ(CItemMountManager::CheckPunchHoleTool(&equip, &tool), c.result) << int(c.rank) << "/" << c.toolArg;
    }
    // An anti-destroy stone covers equipment up to ten times its argument 2;
    // none chosen always passes, an unknown stone never does.
    constexpr uint32_t kAnti = 95, kUnknownAnti = 96;
    Item(kAnti, 506, 0, {0, 0, 4});
    const struct {
        // With argument 2 at 4 the stone covers levels up to 40, so 40 passes and 41 fails. The
        // rows after that cover stone 0, which stands for none chosen, missing equipment, and a
        // stone id without a record.
        uint8_t level;
        const CCompItemData* equipment;
        uint32_t stone;
        int32_t result;
    } antis[] = {{40, &equip, kAnti, 1}, {41, &equip, kAnti, 0}, {0, &equip, kAnti, 1},
                 {41, &equip, 0, 1},     {41, nullptr, kAnti, 1}, {1, &equip, kUnknownAnti, 0}};
    for (const auto& a : antis) {
        // Replacing the armour's record is enough to change its level for the check, because equip
        // carries only the item id.
        Item(kArmour, 109, a.level);
        EXPECT_EQ(CItemMountManager::CheckAntiDestroyStoneLev(a.equipment, a.stone), a.result)
            << int(a.level) << "/" << a.stone;
    }
    // A level-6 stone needs equipment of level 51; a level-4 stone fits any.
    CCompItemData high, low;
    high.SetItemID(kHighStone);
    low.SetItemID(kStoneA);
    Item(kArmour, 109, 50);
    EXPECT_EQ(CItemMountManager::CheckMountStone(&equip, &high), 13);
    Item(kArmour, 109, 51);
    EXPECT_EQ(CItemMountManager::CheckMountStone(&equip, &high), 0);
    Item(kArmour, 109, 1);
    EXPECT_EQ(CItemMountManager::CheckMountStone(&equip, &low), 0);
    CCompItemData growing;
    growing.SetItemID(kGrowing);
    // This growing weapon has no growing data attached, so there is no level to compare with the
    // stone and the answer is 17.
    EXPECT_EQ(CItemMountManager::CheckMountStone(&growing, &high), 17);
    // Stone groups: armour is group 2.
    EXPECT_EQ(CItemMountManager::CheckMountStoneMatchEquip(kArmour, kStoneA), 0);
    // A stone of the wrong group gives 14, whereas an item with no stone row at all gives 17.
    EXPECT_EQ(CItemMountManager::CheckMountStoneMatchEquip(kSword, kStoneA), 14);
    EXPECT_EQ(CItemMountManager::CheckMountStoneMatchEquip(kSword, kTool), 17);
}

TEST_F(CraftingRulesTest, SocketListsDecideWhereAStoneGoes) {
    CCompItemData equip, stone;
    equip.SetItemID(kArmour);
    stone.SetItemID(kStoneB);
    // An item without a socket list cannot take a stone, which gives 16, but it can still be
    // punched.
    EXPECT_EQ(CItemMountManager::CheckMountEquipment(&equip), 16);
    EXPECT_EQ(CItemMountManager::CheckPunchEquipment(&equip), 0);
    Sockets(equip, {kStoneA, 0xFFFE});
    // The stone goes into the first open socket: index 1 when socket 0 is filled, index 0 when
    // both are open, and -1 when none is left.
    EXPECT_EQ(CItemMountManager::GetEquipHoleIndex4Mount(&equip), 1);
    EXPECT_EQ(CItemMountManager::CheckMountEquipment(&equip), 0);
    EXPECT_EQ(CItemMountManager::CheckPunchEquipment(&equip), 12);  // capacity 2 reached
    Sockets(equip, {0xFFFE, 0xFFFE});
    EXPECT_EQ(CItemMountManager::GetEquipHoleIndex4Mount(&equip), 0);
    Sockets(equip, {kStoneA, kStoneB});
    EXPECT_EQ(CItemMountManager::GetEquipHoleIndex4Mount(&equip), -1);
    EXPECT_EQ(CItemMountManager::CheckMountEquipment(&equip), 12);
    // Dismounting names both the stone and its socket, and the two must agree. Socket 1 holds
    // kStoneB, so naming kStoneA there gives 2, as does a socket index past the list.
    EXPECT_EQ(CItemMountManager::CheckDismountEquipment(&equip, kStoneB, 1), 0);
    EXPECT_EQ(CItemMountManager::CheckDismountEquipment(&equip, kStoneA, 1), 2);
    EXPECT_EQ(CItemMountManager::CheckDismountEquipment(&equip, kStoneB, 6), 2);
    // The same attribute as a stone already set gives 15.
    Sockets(equip, {kStoneA, 0xFFFE});
    EXPECT_EQ(CItemMountManager::CheckMountStoneSameAttr(&equip, &stone), 0);
    stone.SetItemID(kStoneSameAsA);
    // A stone's attribute type is the number of its first pair. This stone also carries 11, but
    // the answer is 16, which clashes with the kStoneA already set.
    EXPECT_EQ(CItemMountManager::GetMountStoneAttrType(kStoneSameAsA), 16);
    EXPECT_EQ(CItemMountManager::CheckMountStoneSameAttr(&equip, &stone), 15);
    stone.SetItemID(kTool);
    EXPECT_EQ(CItemMountManager::CheckMountStoneSameAttr(&equip, &stone), 17);
    // Capacity 0 takes no socket.
    const_cast<SEQUIPMENTATTR*>(m_pItems->m_arrpEquipmentAttr[kArmour].get())->nMaxHole = 0;
    EXPECT_EQ(CItemMountManager::CheckPunchEquipment(&equip), 14);
}

// Pins the payload size and a few byte positions of the three socket requests, which share main
// type 48 and use commands 4, 5 and 6 in the order they are sent here. The item ids are below 256,
// so looking at a field's lowest byte is enough to place it.
TEST_F(CraftingRulesTest, RequestsHaveTheirWireSizes) {
    Bridge();
    SItemPunchHoleRequest punch;
    punch.byEquipIndex = 3;
    punch.unEquipID = kArmour;
    punch.unToolID = kTool;
    CItemMountManager::C2SItemPunchHole(punch);
    CItemMountManager::C2SItemMountStone(SItemMountStoneRequest{0, 3, 0, 4, kArmour, 0, kStoneA});
    CItemMountManager::C2SItemDismountStone(SItemDismountStoneRequest{0, 3, 5, 1, kArmour, kPliers, kStoneA});
    const auto& sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].payload.size(), 24u);
    EXPECT_EQ(sent[0].payload[1], 3);
    EXPECT_EQ(sent[0].payload[8], kArmour);
    EXPECT_EQ(sent[0].payload[20], kTool);
    EXPECT_EQ(sent[1].payload.size(), 16u);
    EXPECT_EQ(sent[2].payload.size(), 16u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].mainType, 48);
        EXPECT_EQ(sent[i].byCmdType, 4 + i);
    }
}

// The results reach the windows of the main player only.
class SocketResultTest : public CraftingRulesTest {
protected:
    // Makes one main player and one other player known to the bridge by id, then creates the three
    // result windows. CreateKDialog's answer is cast without a check here, so a test asserts the
    // windows it uses before touching them.
    SocketResultTest() : m_MainScope(&m_Main) {
        m_Main.m_bMainPlayer = 1;
        Bridge().BindKActor(uint32_t(kMainId), uint32_t(kMainId >> 32), &m_Main);
        Bridge().BindKActor(uint32_t(kOtherId), uint32_t(kOtherId >> 32), &m_Other);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        m_pMountDlg = static_cast<KOrvanItemMountDlg*>(toolkit->CreateKDialog(u"KOrvanItemMountDlg", 0, 0, 200, 100, 2, 0, 1));
        m_pPunch = static_cast<KOrvanItemPunchHoleDlg*>(toolkit->CreateKDialog(u"KOrvanItemPunchHoleDlg", 0, 0, 200, 100, 2, 0, 1));
        m_pDismount =
            static_cast<KOrvanItemDismountDlg*>(toolkit->CreateKDialog(u"KOrvanItemDismountDlg", 0, 0, 200, 100, 2, 0, 1));
    }
    // The bindings are dropped in the destructor's body, which runs before the player members are
    // destroyed. The bridge is thus never left holding pointers to dead players.
    ~SocketResultTest() noexcept override { Bridge().UnBindAllKActor(); }
    // Delivers one socket result as if it came from the server and returns the handler's answer: 0
    // when a window took it, -1 when it was dropped.
    int Result(uint8_t sub, uint64_t id, uint8_t result) { return Dispatch(48, sub, SItemMountResult{id, 0, result, 4, 0x55}); }

    // The players are declared before the scope that points at m_Main. Members are built in this
    // order and destroyed in reverse, so the scope ends while the player still exists.
    LivePlayer m_Main, m_Other;
    MainPlayerScope m_MainScope;
    KOrvanItemMountDlg* m_pMountDlg = nullptr;
    KOrvanItemPunchHoleDlg* m_pPunch = nullptr;
    KOrvanItemDismountDlg* m_pDismount = nullptr;
};

TEST_F(SocketResultTest, EffectsFollowTheResultAndTheRegion) {
    ASSERT_NE(m_pMountDlg, nullptr);
    ASSERT_NE(m_pDismount, nullptr);
    // One window is shown and the other hidden, so that the counts at the end can tell a result
    // that was merely stored from one that also played an effect in its window.
    m_pMountDlg->ShowWindow(eShow_Show, 0);
    m_pDismount->ShowWindow(eShow_Hide, 0);
    struct Case {
        uint8_t sub;
        int32_t region;
        uint8_t result;
        const char16_t* effect;
    };
    const Case cases[] = {
        {4, 0, 0, u"SYSTEM.SUCCESS"},      {4, 4, 0, u"SYSTEM.SUCCESSCCN"}, {4, 4, 9, u"SYSTEM.FAILURECCN"},
        {4, 0, 6, u""},                    {5, 4, 11, u"SYSTEM.FAILUREDCN"}, {5, 0, 9, u"SYSTEM.FAILURE"},
        {5, 4, 0, u"SYSTEM.SUCCESSDCN"},   {5, 6, 0, u"SYSTEM.SUCCESSTR"},
        {6, 6, 0, u"SYSTEM.SUCCESSTR"},    {6, 4, 0, u"SYSTEM.SUCCESSFCN"}, {6, 0, 9, u""},
    };
    for (const Case& c : cases) {
        Region().Set(c.region);
        EXPECT_EQ(Result(c.sub, kMainId, c.result), 0) << int(c.sub);
        // The effect name belongs to the latest result alone. A case expecting an empty name
        // follows one that set a name, so a result without an effect has to clear the old one.
        EXPECT_EQ(m_pMount->LastEffectName(), c.effect) << int(c.sub) << "/" << c.region << "/" << int(c.result);
    }
    // Four of the cases use command 5: results 11 and 9 fail, then 0 and 0 succeed. That makes two
    // failure effects, two success effects and a last result of 0.
    EXPECT_EQ(m_pMountDlg->m_nLastResult, 0);
    EXPECT_EQ(m_pMountDlg->m_nSuccessEffects, 2);
    EXPECT_EQ(m_pMountDlg->m_nFailureEffects, 2);
    EXPECT_EQ(m_pDismount->m_nSuccessEffects, 0);  // hidden: no window effect
    // A hidden window still stores its result. The last dismount case carries 9, and that is what
    // remains.
    EXPECT_EQ(m_pDismount->m_nLastResult, 9);
}

TEST_F(SocketResultTest, ShortResultsAndOtherPlayersAreDropped) {
    ASSERT_NE(m_pPunch, nullptr);
    for (uint8_t sub : {uint8_t(4), uint8_t(5), uint8_t(6)}) {
        KLogCapture log;
        EXPECT_EQ(Result(sub, kOtherId, 0), -1);
        EXPECT_EQ(log.Count(u"for another player dropped"), 1u) << log.Dump();
        // The short payload carries the main player's own id, lowest byte first, so it can only be
        // refused for its length. It has 8 + 11 = 19 bytes, one fewer than the 20-byte payloads
        // the test server sends.
        CMessageWriter shortPayload;
        for (int i = 0; i < 8; ++i) shortPayload.WriteU8(uint8_t(kMainId >> (8 * i)));
        for (int i = 0; i < 11; ++i) shortPayload.WriteU8(0);
        EXPECT_EQ(Dispatch(48, sub, shortPayload), -1) << int(sub);
    }
    EXPECT_EQ(m_pPunch->m_nLastResult, -1);
    // Without its window a result is dropped.
    Region().Set(3);  // English regions answer through window 817
    // The id is the main player's and the length is right, so -1 comes from the region alone: the
    // window it answers through was not created by this fixture.
    EXPECT_EQ(Result(4, kMainId, 0), -1);
}

// The test server answers each socket request for the main player, after a
// copy for a player standing by: the client drops the copy with its log line
// and hands the main player's result to the window.
TEST_F(SocketResultTest, TheWorldsAnswersForABystanderAreDroppedAndTheMainPlayersShown) {
    ASSERT_NE(m_pPunch, nullptr);
    ASSERT_NE(m_pMountDlg, nullptr);
    ASSERT_NE(m_pDismount, nullptr);
    testserver::ItemWorld world;  // the sword 1001 in slot 1
    world.SetMainId(kMainId);
    world.m_qwSocketBystander = kOtherId;
    SItemPunchHoleRequest punch;
    punch.byEquipIndex = 1;
    punch.unEquipID = 1001;
    // Each request expects a different result, 6, 9 and 0, so a result delivered to the wrong
    // window or left over from an earlier round would be noticed.
    struct Case {
        uint8_t sub;
        uint8_t result;
        std::function<void()> send;
        KOrvanItemSocketDlgBase* window;
    } const cases[] = {
        {4, 6, [&] { CItemMountManager::C2SItemPunchHole(punch); }, m_pPunch},
        {5, 9, [] { CItemMountManager::C2SItemMountStone(SItemMountStoneRequest{0, 1, 0, 25, 1001, 0, 2301}); }, m_pMountDlg},
        {6, 0, [] { CItemMountManager::C2SItemDismountStone(SItemDismountStoneRequest{0, 1, 3, 0, 1001, 0, 2301}); },
         m_pDismount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        world.m_bySocketResult = c.result;
        // The queue is emptied first, so the message read below is the one this round sent.
        Sent().Clear();
        c.send();
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& s = Sent().Sent()[0];
        testserver::Message request;
        request.bytes = {s.route, 0, s.mainType, s.byCmdType};
        request.bytes.insert(request.bytes.end(), s.payload.begin(), s.payload.end());
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(world.React(request, replies));
        ASSERT_EQ(replies.size(), 2u);
        KLogCapture log;
        std::vector<int> taken;
        for (const std::vector<uint8_t>& m : replies) {
            ASSERT_EQ(m.size(), 24u);
            EXPECT_EQ(m[2], 48);
            EXPECT_EQ(m[3], c.sub);
            CMessageWriter payload;
            payload.WriteBytes(m.data() + 4, m.size() - 4);
            // The window is set back to -1 before each reply. After the bystander's copy it must
            // still be -1, and only the main player's reply may put the case's result there.
            c.window->m_nLastResult = -1;
            taken.push_back(Dispatch(m[2], m[3], payload));
            // The bystander's copy leaves the window as it was.
            if (taken.size() == 1) EXPECT_EQ(c.window->m_nLastResult, -1);
        }
        // The order matters: the bystander's copy comes first and is refused, and the reply after
        // it is still taken.
        EXPECT_EQ(taken, (std::vector<int>{-1, 0}));
        EXPECT_EQ(log.Count(u"for another player dropped"), 1u) << log.Dump();
        EXPECT_EQ(c.window->m_nLastResult, c.result);
    }
    // A request for equipment the slot does not hold gets no answer.
    Sent().Clear();
    // The index still points at slot 1, which holds item 1001, so the request names equipment that
    // is not in that slot.
    punch.unEquipID = 2001;
    CItemMountManager::C2SItemPunchHole(punch);
    const SSentGameMessage& s = Sent().Sent().at(0);
    testserver::Message request;
    request.bytes = {s.route, 0, s.mainType, s.byCmdType};
    request.bytes.insert(request.bytes.end(), s.payload.begin(), s.payload.end());
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_FALSE(world.React(request, replies));
    EXPECT_TRUE(replies.empty());
}

}  // namespace
