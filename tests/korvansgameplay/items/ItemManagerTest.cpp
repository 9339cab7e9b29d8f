/*
 * Writes UTF-16 item and string tables into a scratch folder, starts fresh managers on them and
 * checks what the item manager loads, refuses, logs and answers. A test either builds small tables
 * by hand and passes them to Load, or copies the repository's sample data through LoadSampleTree,
 * which starts the other managers the item checks read. Later sections parse single cells and
 * rows, check the static queries and feed in one bad row at a time. Region, edition, singletons,
 * installed look-ups and exception history are process-wide, so tests set them before loading and
 * put back what they changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "ChatWindowLines.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "SkillTableFill.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "character/CareerManager.h"
#include "chat/ChatManager.h"
#include "character/CharacterTables.h"
#include "character/EntitleManager.h"
#include "character/ItemFunctionManager.h"
#include "pets/KOrvanPetHatchDlg.h"
#include "core/KException.h"
#include "deity/DeityKeyManager.h"
#include "deity/KOrvanDeityKeyFeedDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemMountManager.h"
#include "items/CompItemData.h"
#include "items/ItemDump.h"
#include "items/ItemManager.h"
#include "items/ItemTableSupport.h"
#include "items/WeaponManager.h"
#include "mail/KOrvanProposDlg.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "base/StringInfoManager.h"
#include "GameScopes.h"
#include "items/ItemAreaMain.h"
#include "pawn/KPlayerBase.h"

namespace {

using Cells = ItemTestTables::Cells;

// The string tables with the ids the item tables name.
void WriteItemStrings(const ScratchGameTree& tree) {
    // Each string id gets two rows: one in the base file with only numbers behind the id, and one
    // in the home file that carries the text. An id such as 100 becomes "100, x, 0, 0" in the
    // first and "100, text" in the second.
    GameTextTables strings;
    for (const auto& [id, text] : ItemTestTables::Strings()) {
        strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
        strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
    }
    // The region is read at the time of writing, so a test that wants another region must set it
    // before Load. Region 0 is served by the home file; another region gets language 0 added, the
    // same language number the fixture selects.
    const int region = KSystemConfig::Instance()->m_nRegionNo;
    if (region != 0) strings.AddLanguage(region, 0);
    strings.Write(tree);
}

// Gives every test the same start: language 0, edition 1, name dump off and region 0. A test then
// calls Load or LoadSampleTree and reads the result through m_pItems and Item.
class ItemManagerTest : public GameTestFixture {
protected:
    // The name dump must be off here because Init returns -1 when it is on, after writing the
    // dump. Edition 1 matters too: the open columns of an item row are read for other editions,
    // while in edition 1 an item counts as open.
    ItemManagerTest()
        : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_SaveNames(KSystemConfig::Instance()->m_bSaveItemNameTrans, 0) {
        Region().Set(0);
    }

    // Writes the string tables and the item tables, loads the strings and
    // runs Init on a fresh item manager.
    int Load(const ItemTestTables& tables) {
        m_pTree.reset();  // the old tree goes before a new one takes its folder
        m_pTree = std::make_unique<ScratchGameTree>("items");
        // Strings are written and loaded before the items because item rows, sets and information
        // rows name their texts by string id. Started the other way round, the rows would find no
        // strings.
        WriteItemStrings(*m_pTree);
        tables.Write(m_pTree->Root());
        // The value -100 keeps a failed string start apart from the item manager's own -1. The
        // tests of bad rows expect exactly -1, so a broken string table cannot make them pass by
        // accident.
        if (Singletons().Fresh<CStringInfoManager>()->Init() != 0) return -100;
        // The pointer is stored before Init runs, so it can be used after a failed start as well.
        // The bad-row tests rely on this when they look up the rows loaded ahead of the one that
        // failed.
        m_pItems = Singletons().Fresh<CItemManager>();
        return m_pItems->Init();
    }
    // The sample tree's item tables with the tables their checks read, in
    // start order (the log captures every line).
    void LoadSampleTree(KLogCapture& log);
    // Returns the record, or nullptr when the look-up leaves none. The return code is dropped on
    // purpose, so a caller that goes on to read fields should check the pointer first.
    const SITEMATTR* Item(uint32_t id) const {
        const SITEMATTR* attr = nullptr;
        m_pItems->GetItemData(id, attr);
        return attr;
    }

    // Declared ahead of the value scopes, so it is destroyed after them. The folder lives as long
    // as the test, which lets a test read a file back or run a loader a second time.
    std::unique_ptr<ScratchGameTree> m_pTree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<int32_t> m_SaveNames;
    // Not owned by the fixture: it is the object Singletons().Fresh returned last. Each Load
    // replaces it, so records fetched from an earlier load should not be kept across a new one.
    CItemManager* m_pItems = nullptr;
};

// --- the sample tables ---------------------------------------------------------------------------------------

// Copies the sample sources (UTF-8) of the item and string tables into the tree as UTF-16.
void WriteSampleTables(const ScratchGameTree& tree) {
    // Paths are taken relative to this folder further down, so a file in data/RiriData/Common1
    // lands in RiriData/Common1 under the tree's root, where the loaders look for it.
    const std::filesystem::path data = KorvansSourceDir() / "data";
    for (const char* folder : {"RiriData/Common1", "RiriData/Common2", "RiriData/ClientSide1", "RiriData/ClientSide2"}) {
        std::error_code ec;
        // The error code form keeps a missing folder from throwing: the loop for that folder does
        // not run and the next folder is tried. The code is tested before the iterator is
        // compared, so a failed step also ends the walk. A folder that is absent shows up later as
        // a failed Init.
        for (std::filesystem::recursive_directory_iterator it(data / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::filesystem::path& path = it->path();
            const std::filesystem::path ext = path.extension();
            // Directories and other files, such as notes lying beside the tables, are left out;
            // what remains is converted as text.
            if (!it->is_regular_file() || (ext != ".KDat" && ext != ".dat" && ext != ".tran")) continue;
            // Opened in binary mode so that line ends reach the conversion as they are in the
            // source and are not changed by the platform.
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            GameTreeWriter::WriteFileBytes(tree.Root() / std::filesystem::relative(path, data),
                                           GameTreeWriter::Utf16TextFromUtf8(text));
        }
    }
}

// A failed ASSERT leaves only this function, not the test that called it. That is why each caller
// tests HasFatalFailure straight afterwards and returns; without that it would go on to use
// m_pItems when it may still be null.
void ItemManagerTest::LoadSampleTree(KLogCapture& log) {
    // Expects a test that has not loaded anything yet: the new tree is constructed before the
    // assignment lets go of an older one, the order that Load avoids with its reset.
    m_pTree = std::make_unique<ScratchGameTree>("items");
    WriteSampleTables(*m_pTree);
    // The strings come first, then careers, states, talents and skills, and the items last. Item
    // rows are checked against those tables, for example a skill item against the skill and the
    // state it applies, so a table started too late would make good rows fail. The log is printed
    // with each failure because the return code alone does not name the row.
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ASSERT_EQ(Singletons().Fresh<CCareerManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(Singletons().Fresh<CStateManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(Singletons().Fresh<CTalentManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(Singletons().Fresh<CSkillManager>()->Init(), 0) << log.Dump();
    m_pItems = Singletons().Fresh<CItemManager>();
    ASSERT_EQ(m_pItems->Init(), 0) << log.Dump();
}

// Puts the look-ups the loaded tables installed back to their defaults at
// the end of a test (the scope deletes the managers without Destroy).
struct SLookupReset {
    // Declared as the first local of a test, so its destructor runs after those of the other
    // locals. The look-ups are static hooks that outlive the test; left in place they would make
    // the character tables ask a deleted manager in the next test.
    ~SLookupReset() {
        CItemManager::RemoveTableLookups();
        CharacterTables::SetStateLookup(nullptr);
    }
};

// The proposal window takes a ring of its class only: the sample offers one
// beside the ordinary rings.
TEST_F(ItemManagerTest, TheSampleHasARingTheProposalTakes) {
    SLookupReset reset;
    KLogCapture log;
    LoadSampleTree(log);
    if (HasFatalFailure()) return;
    // The window accepts by class and not by name, so the class is compared with the window's own
    // constant. If either side changes its number, this comparison fails.
    const SITEMATTR* wedding = Item(1203);
    ASSERT_NE(wedding, nullptr);
    EXPECT_EQ(wedding->strItemName, u"Wedding Ring");
    EXPECT_EQ(wedding->wClassify, KOrvanProposDlg::kRingClass);
    // The counter-example: ring 1202 exists but has another class. Without it the test would still
    // pass if every ring of the sample carried the proposal class.
    ASSERT_NE(Item(1202), nullptr);
    EXPECT_NE(Item(1202)->wClassify, KOrvanProposDlg::kRingClass);
}

TEST_F(ItemManagerTest, TheSampleTablesLoadAndAnswerLookUps) {
    SLookupReset reset;
    KLogCapture log;
    LoadSampleTree(log);
    if (HasFatalFailure()) return;
    // The two counts are unsigned, so their sum is 0 only when both are. A table may load with
    // return code 0 and still log a complaint, which this catches.
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    // The rows whose checks read the skill, state, talent and career tables.
    for (uint32_t id : {3001u, 3002u, 3003u, 3004u, 3005u, 3101u, 3102u}) EXPECT_NE(Item(id), nullptr) << id;
    // Function 1 is the skill function, whose arguments name a skill; rows like this load only
    // because the skill and state tables were started before. The next lines read arguments by
    // index: 107 is the fourth argument of item 3002, since counting starts at 0.
    EXPECT_EQ(Item(3001)->byFunction, 1);
    EXPECT_EQ(Item(3002)->GetArgument(3), 107);
    EXPECT_EQ(Item(3101)->wClassify, 211);
    EXPECT_EQ(Item(3102)->GetArgument(0), 16);
    // The loaded item and state tables now answer the character tables'
    // checks: an unknown id is refused, and the sample's own rows still load.
    EXPECT_TRUE(CharacterTables::ItemExists(1001));
    // Id 5 is unused in the sample and -1 can never be an item, so both must be refused now that
    // the loaded table answers. Without installed look-ups id 5 would count as known, as the chat
    // test shows at its end.
    EXPECT_FALSE(CharacterTables::ItemExists(5));
    EXPECT_FALSE(CharacterTables::ItemExists(-1));
    EXPECT_TRUE(CharacterTables::StateExists(3));
    EXPECT_FALSE(CharacterTables::StateExists(99));
    // These three start after the items on purpose. Their rows name items, and the check behind
    // that goes through the look-ups which the item manager's start installed.
    ASSERT_EQ(Singletons().Fresh<CItemFunctionManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(Singletons().Fresh<CEntitleManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(Singletons().Fresh<CDeityKeyManager>()->Init(), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    const SITEMATTR* sword = Item(1001);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->strItemName, u"Traveller's Sword");
    // The value 0x08 is bit 3 on its own: flag cells list bit numbers, so a cell "3" gives 1
    // shifted left by 3. The key in the next line is the id times 64, here 1001 * 64 = 64064.
    EXPECT_EQ(sword->dwItemUseFlag, 0x08u);
    EXPECT_EQ(sword->unItemKey, 1001u * 64);
    EXPECT_EQ(m_pItems->GetItemClassName(0), u"Edged weapon");
    // A consumable that stacks and a weapon that does not, so both answers of the stack query are
    // seen: 99 for the tonic and 1 for the sword.
    EXPECT_EQ(m_pItems->GetMaxStack(2001), 99);
    EXPECT_EQ(m_pItems->GetMaxStack(1001), 1);
    const SEQUIPMENTATTR* ring = nullptr;
    ASSERT_EQ(m_pItems->GetEquipmentData(1201, ring), 0);
    // An add-on is a pair of number and value, kept in the order of the cell. The ring therefore
    // carries number 11 with value 5 and then number 16 with value 25.
    EXPECT_EQ(ring->vecAddOn, (AddOnList{{11, 5}, {16, 25}}));
    const SEQUIPMENTSETATTR* set = nullptr;
    ASSERT_EQ(m_pItems->GetEquipmentSetData(1, set), 0);
    EXPECT_EQ(set->strSetName, u"Wanderer's Garb");
    const SEQUIPMENTATTR* coat = nullptr;
    ASSERT_EQ(m_pItems->GetEquipmentData(1102, coat), 0);
    // The link between set and piece is checked from both ends: set 1 was found by its number
    // above, and the coat's own record points back to 1.
    EXPECT_EQ(coat->nSetID, 1);
    const SMOUNTSTONEDATA* stone = nullptr;
    ASSERT_EQ(m_pItems->GetMountStoneData(2301, stone), 0);
    EXPECT_EQ(stone->vecAddOn, (AddOnList{{16, 20}}));
    ASSERT_NE(m_pItems->GetLinkExchangeItemDataByNPCID(20), nullptr);
    // Both texts are filled by one call. The parts of the source are joined by the ideographic
    // comma in region 0; the look-up test further down shows that region 3 uses a comma and a
    // blank instead.
    KBasicString source, purpose;
    m_pItems->GenItemInfo(2001, source, purpose);
    EXPECT_EQ(source, u"Monster drop、Quest、Dropped by the wolves of the eastern field");
    EXPECT_EQ(purpose, u"Consumable");
    const SEQUIPLOWERLEVKEY* key = nullptr;
    EXPECT_EQ(m_pItems->GetEquipLowerLevIndexData(1, key), 0);
    EXPECT_EQ(m_pItems->CheckItemTypeCanAuction(509), 1);
    EXPECT_EQ(m_pItems->GetItemTypeAuctionSearchCombine(509), 18516);
    // Started after the items because weapon effects belong to item ids; the dump below prints the
    // effect record beside the equipment record of the same bow.
    ASSERT_EQ(Singletons().Fresh<CWeaponManager>()->Init(), 0) << log.Dump();
    const SWEAPONATTR* bareHands = nullptr;
    EXPECT_EQ(CWeaponManager::Instance()->GetWeaponEffectData(62009, bareHands), 0);

    // The dump prints every record of a sample item.
    const std::string bow = DumpItemRecords(1003);
    // Each expected piece ends in a line break, so a longer value cannot pass for it: a speed of
    // 900 would not match "speed: 90" followed by the end of the line.
    for (const char* line : {"[item 1003]\n", "name: Hunter's Bow\n", "[equipment]\n", "add-ons: 47=4,13=2,18=15",
                             "[weapon effect]\n", "attack range: 18 speed: 90\n"})
        EXPECT_NE(bow.find(line), std::string::npos) << line << "\n" << bow;
    // The set is printed with six piece places, and the unused ones show as 0. The three pieces in
    // front of them are 1101, 1102 and 1103.
    const std::string coatDump = DumpItemRecords(1102);
    EXPECT_NE(coatDump.find("[set 1]\nname: Wanderer's Garb\npieces: 1101,1102,1103,0,0,0\n"), std::string::npos) << coatDump;
    EXPECT_NE(DumpItemRecords(2301).find("[mount stone]\nequipment kind: 1 add-ons: 16=20\n"), std::string::npos);
    EXPECT_NE(DumpItemRecords(2002).find("[exchange 1]\n"), std::string::npos);
    // An unknown id gives one plain line in place of the records, so the dump can be called with
    // any id.
    EXPECT_EQ(DumpItemRecords(5), "item 5: no such item\n");
}

// The crafting windows pick their items by class and argument: the sample
// holds a lucky stone, a kernel stone, two quality cards and a piece of
// armour for every class from 109 to 113, and a stone fits only its group.
TEST_F(ItemManagerTest, TheSampleStonesCardsAndArmourAreWhatTheCraftingWindowsTake) {
    SLookupReset reset;
    KLogCapture log;
    LoadSampleTree(log);
    if (HasFatalFailure()) return;
    // One row for each kind of item the windows pick. The index says which argument is read,
    // because the kinds differ: the lucky stone is told by argument 1, the kernel stone and the
    // cards by argument 0.
    struct SCase {
        uint32_t id;
        uint16_t itemClass;
        int32_t argument;  // the argument the windows read (index below)
        int index;
        const char16_t* name;
    };
    // The first two rows share class 500 and differ only in argument 1, which is 2 for the stone
    // and 0 for the scroll. A window that looked at the class alone would accept both.
    const SCase cases[] = {
        {2502, 500, 2, 1, u"Lucky Stone"},  // a lucky stone: argument 1 is 2
        {2501, 500, 0, 1, u"Unbinding Scroll"},  // class 500 but no lucky stone
        {3102, 507, 16, 0, u"Kernel Stone"},
        {3105, 521, 1, 0, u"Quality Card"},  // argument 0: the card level
        {3106, 521, 2, 0, u"Fine Quality Card"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        const SITEMATTR* item = Item(c.id);
        // Fatal, because the lines below read through the pointer. It ends the whole test and not
        // just this case, so later rows are not tried after a missing item.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->wClassify, c.itemClass);
        EXPECT_EQ(item->GetArgument(c.index), c.argument);
        EXPECT_EQ(item->strItemName, c.name);
    }
    // Passing the class test is not enough for the crafting windows: an item also needs an
    // equipment record, so both are asked for each piece.
    for (uint32_t id : {1104u, 104u, 1201u, 1107u, 1106u}) {
        ASSERT_NE(Item(id), nullptr) << id;
        EXPECT_TRUE(Item(id)->IsEquipClass109To113()) << id;
        const SEQUIPMENTATTR* equip = nullptr;
        EXPECT_EQ(m_pItems->GetEquipmentData(id, equip), 0) << id;
    }
    EXPECT_FALSE(Item(1105)->IsEquipClass109To113());  // class 114
    EXPECT_EQ(Item(1107)->wClassify, 112);
    // The sharpening stone (equipment kind 1) fits weapons only.
    EXPECT_EQ(CItemMountManager::CheckMountStoneMatchEquip(1001, 2301), 0);
    // The codes tell the reasons apart. Stone 2301 is of kind 1, while item 1107 has class 112,
    // which maps to kind 5, so the answer is 14. Code 17 comes when the second item has no stone
    // record at all, whatever the equipment is.
    EXPECT_EQ(CItemMountManager::CheckMountStoneMatchEquip(1107, 2301), 14);
    EXPECT_EQ(CItemMountManager::CheckMountStoneMatchEquip(1001, 3105), 17);  // a card has no stone record
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
}

// The point reduction (36/4 sub-code 27) goes out only while the backpack
// holds the item of item function 71: the sample tables name the reduction
// scroll for it, which the item table knows.
TEST_F(ItemManagerTest, TheSampleReductionScrollIsWhatThePointReductionLooksFor) {
    SLookupReset reset;
    KLogCapture log;
    LoadSampleTree(log);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Singletons().Fresh<CItemFunctionManager>()->Init(), 0) << log.Dump();
    // The id is found by function and not by a fixed number. The request asks the same table, so
    // the sample can move the scroll to another id as long as both tables agree; the expected id
    // is checked on top.
    const uint32_t scroll = CItemFunctionManager::Instance()->GetItemIDByFunType(71);
    EXPECT_EQ(scroll, 3103u);
    ASSERT_NE(Item(scroll), nullptr);
    EXPECT_EQ(Item(scroll)->strItemName, u"Reduction Scroll");

    // Holds one backpack and the outcome it must lead to. "sent" is separate from "result" because
    // a refused call must also send nothing, which the return code alone would not prove.
    struct SCase {
        const char* what;
        uint32_t held;  // the item in the backpack's first slot (0: none)
        int result;
        bool sent;
    };
    const SCase cases[] = {
        {"the reduction scroll", 3103, 0, true},
        {"another item", 3102, -1, false},
        {"an empty backpack", 0, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case, so an item put in the backpack by one case is gone in the
        // next. It is marked as the main player and gets its item areas before the scope makes it
        // the current one; without InitItem there would be no backpack to fill.
        KPlayerBase player;
        player.m_bMainPlayer = 1;
        player.InitItem();
        MainPlayerScope main(&player);
        ASSERT_NE(player.GetItemAreaMain(), nullptr);
        if (c.held) player.GetItemAreaMain()->PutItem(0, c.held, 1);
        // Anything sent while the player was being set up is thrown away, so the list compared
        // below holds only what the reduction call itself sent.
        Sent().Clear();
        EXPECT_EQ(player.C2SReductionConst(SConstPoint{3, -2, 0, 1, 0}, 0x0102), c.result);
        // The payload is a run of 16-bit values, low byte first: sub-code 27 as 27, 0; then the
        // five points, where -2 becomes 0xFE, 0xFF; then 0x0102 as 0x02, 0x01. That makes 14
        // bytes. A refused call expects an empty list.
        const std::vector<SSentGameMessage> expected =
            c.sent ? std::vector<SSentGameMessage>{{3, 36, 4, {27, 0, 3, 0, 0xFE, 0xFF, 0, 0, 1, 0, 0, 0, 0x02, 0x01}}}
                   : std::vector<SSentGameMessage>{};
        EXPECT_EQ(Sent().Sent(), expected);
    }
}

// The pet skill book is the sample's item of the skill-book function (68);
// the hatch window takes the egg by its class; the survival trial's second
// ticket list names the survival ticket; the deity-key feed window takes
// the key essence by its class; the passport is the passports' function
// (67) item.
TEST_F(ItemManagerTest, TheSamplePetBookEggAndSurvivalTicketAreWhatTheirWindowsTake) {
    SLookupReset reset;
    KLogCapture log;
    LoadSampleTree(log);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Singletons().Fresh<CItemFunctionManager>()->Init(), 0) << log.Dump();
    // Checked apart from the table below because the book is reached by its function: its class,
    // 200, is shared with the ticket and the passport and could not single it out.
    EXPECT_EQ(CItemFunctionManager::Instance()->GetItemIDByFunType(68), 2646u);
    // Two of the classes are taken from the windows' own constants and not written as numbers, so
    // a change in a window shows here as a mismatch with the sample.
    const struct {
        uint32_t id;
        const char16_t* name;
        uint16_t itemClass;
    } cases[] = {
        {2645, u"Pet Egg", KOrvanPetHatchDlg::kEggClass},
        {2646, u"Pet Skill Book", 200},
        {2902, u"Survival Ticket", 200},
        {2671, u"Key Essence", KOrvanDeityKeyFeedDlg::kExpItemClass},
        {2661, u"Passport", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const SITEMATTR* item = Item(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->strItemName, c.name);
        EXPECT_EQ(item->wClassify, c.itemClass);
    }
}

TEST_F(ItemManagerTest, TheSampleItemsLinkInChatThroughTheLoadedTables) {
    SLookupReset reset;
    KLogCapture log;
    LoadSampleTree(log);
    if (HasFatalFailure()) return;
    // The chat parser reaches the item table only through these hooks. Asserted first, because
    // without them each item code would be refused and the failures below would point at the
    // parser instead.
    ASSERT_TRUE(CItemManager::AreTableLookupsInstalled());
    // Started after the items are loaded, and only created, not initialised: the link parser needs
    // the installed look-ups here and no table of its own.
    CChatManager* chat = Singletons().Fresh<CChatManager>();
    const KColor white{255, 255, 255, 255};
    // Describes a link code without its surrounding marks: "I", the item id and, for equipment, an
    // optional "C" with the rank. "I1002C2" thus asks for item 1002 in the colour of rank 2.
    struct Case {
        const char16_t* body;
        int result;
        const char16_t* text;
        KColor color;
    } const cases[] = {
        {u"I1002C2", 1, u"[Iron Mace]", KColor(255, 0, 0xDC, 0)},  // rank 2 equipment: its rank colour
        {u"I1001", 1, u"[Traveller's Sword]", white},               // rank 1: white
        {u"I2001", 1, u"[Healing Tonic]", white},                 // not equipment
        {u"I5", 0, u"", white},                                     // no such item
    };
    for (const Case& c : cases) {
        // Taking the distance to the start of the array gives the case number, from 0, without a
        // separate counter.
        SCOPED_TRACE(int(&c - cases));
        SHyperLinkData link;
        EXPECT_EQ(chat->ParseSingleHyperLink(std::u16string_view(c.body), &link, white), c.result);
        // For a refused code only the return value is defined here; the link's fields are not
        // compared, since the parser had nothing to fill in.
        if (c.result != 1) continue;
        EXPECT_EQ(link.m_wKind, HyperLinkItem);
        EXPECT_TRUE(std::u16string(link.m_strText.View()) == c.text);
        EXPECT_EQ(link.m_Color, c.color);
    }

    // A chat-link block of item 1002 (its head, no fields, the filler) in a
    // line: the "T" code reads its id and names it.
    uint8_t block[CCompItemData::kChatLinkSize];
    // Everything behind the head is filler, so the block looks like an item with no further
    // fields. The nine head bytes then overwrite the beginning; the first two, 0xEA and 0x03, read
    // low byte first give 0x03EA, which is 1002.
    std::fill(std::begin(block), std::end(block), uint8_t(0xEF));
    const uint8_t head[9] = {0xEA, 0x03, 0x00, 0x01, 0x00, 0x80, 0xFF, 0xFF, 0x01};
    std::copy(std::begin(head), std::end(head), block);
    std::u16string line = u"see \\T";
    // Two bytes are packed into one text unit, low byte first, so the first unit is 0x03EA. The
    // step of two reads block[i + 1], which stays inside the array only because the size of a chat
    // link is even.
    for (int i = 0; i < CCompItemData::kChatLinkSize; i += 2) line += char16_t(block[i] | (block[i + 1] << 8));
    // The closing backslash marks the end of the block. The units in between are raw data and may
    // hold any value, so the line is built by hand and not written as a literal.
    line += u"\\";
    KBasicString text{std::u16string_view(line)};
    // Must run before the link is parsed. It takes the block from the line and keeps it; the
    // parser below is given nothing but "T", so the id 1002 it reports can only come from what
    // this call kept.
    ASSERT_EQ(chat->SeparateItemPackdata4String(text), 0);
    SHyperLinkData packed;
    ASSERT_EQ(chat->ParseSingleHyperLink(std::u16string_view(u"T"), &packed, white), 1);
    EXPECT_EQ(packed.m_wKind, HyperLinkPackedItem);
    EXPECT_EQ(packed.m_dwItemId, 1002u);
    EXPECT_EQ(std::u16string(packed.m_strText.View()), u"[Iron Mace]");

    // An item that is not open in the configured edition does not link.
    SITEMATTR closed;
    // Only the edition flag is changed and the other fields stay at their defaults. Together with
    // the null case below it shows that the query answers 0 for both and does not read through a
    // null pointer.
    closed.bOpenInVersion = 0;
    EXPECT_EQ(CItemManager::IsLinkableItem(&closed), 0);
    EXPECT_EQ(CItemManager::IsLinkableItem(nullptr), 0);

    // Without the item tables no item code is accepted.
    CItemManager::RemoveTableLookups();
    // The managers are still alive at this point; only the hooks are gone. The code "I1002" that
    // linked above is therefore refused now, which proves that the parser goes through the hooks.
    EXPECT_FALSE(CItemManager::AreTableLookupsInstalled());
    SHyperLinkData none;
    EXPECT_EQ(chat->ParseSingleHyperLink(std::u16string_view(u"I1002"), &none, white), 0);
    EXPECT_TRUE(CharacterTables::ItemExists(5));  // every id counts as known again
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
}

// --- parsers ---------------------------------------------------------------------------------------------------

TEST_F(ItemManagerTest, CellParsersFollowTheirRules) {
    // The cell lists bit numbers. "0,3,31" gives 1 + 8 + 0x80000000 = 0x80000009. In "1,40,2" the
    // 40 stops the reading, so bit 2 is not set and 0x2 remains; a negative first number leaves
    // nothing.
    struct BitCase {
        const char16_t* cell;
        uint32_t bits;
        bool logged;
    };
    for (const BitCase& c : std::vector<BitCase>{{u"NONE", 0, false},
                                                 {u"0,3,31", 0x80000009u, false},
                                                 {u"1,40,2", 0x2u, true},
                                                 {u"-1,2", 0u, true}}) {
        // A log of its own for each case: a line left by an earlier bad cell would otherwise make
        // a good one look as if it had complained.
        KLogCapture log;
        EXPECT_EQ(CItemManager::ParseStringData_BitField(KBasicString(c.cell)), c.bits) << Platform::Utf16ToUtf8(c.cell);
        EXPECT_EQ(log.Contains(u"CItemManager::ParseStringData_BitField() nFlagID="), c.logged);
    }
    KLogCapture log;
    EXPECT_EQ(CItemManager::ParseStringData_BitField(KBasicString(u"1,40,2")), 0x2u);
    EXPECT_TRUE(log.Contains(u"CItemManager::ParseStringData_BitField() nFlagID=40 >= MAX=32\n"));

    // Starts with a byte in it to show that old contents are dropped. A "NONE" anywhere among the
    // parts read empties the whole list, so the 1 in front of it is lost too.
    std::vector<uint8_t> bytes{9};
    CItemManager::ParseStringData_ByteList(KBasicString(u"1,NONE,3"), bytes);
    EXPECT_TRUE(bytes.empty());
    CItemManager::ParseStringData_ByteList(KBasicString(u"1,258,3"), bytes);
    // A byte keeps the low eight bits of its number: 258 - 256 = 2. The cell is not refused for
    // it.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));

    // One entry per career, and entry 0 stands for no limit: "NONE" sets it. The next cell names
    // careers, so entry 0 goes back to 0, which shows that the array is cleared first. The numbers
    // 34 and -1 lie outside the array and must be passed over without being written.
    std::array<uint32_t, kItemCareerCount> careers{};
    CItemManager::ParseCareerStringData_BoolArray(KBasicString(u"NONE"), careers);
    EXPECT_EQ(careers[0], 1u);
    CItemManager::ParseCareerStringData_BoolArray(KBasicString(u"3,33,34,-1"), careers);
    EXPECT_EQ(careers[0], 0u);
    EXPECT_EQ(careers[3], 1u);
    EXPECT_EQ(careers[33], 1u);

    // The number of arguments held and the number the item may be asked for are two different
    // things. The count comes from the cell; the bound comes from the function or, for function 8,
    // from the class. GetArgument answers 0 when an index passes either of them.
    SITEMATTR attr;
    attr.ParseStringData_pArgument(KBasicString(u"NONE"));
    EXPECT_EQ(attr.nArgumentCount, 0);
    attr.ParseStringData_pArgument(KBasicString(u"5,7"));
    EXPECT_EQ(attr.nArgumentCount, 2);
    // With function 1 the bound and the count are both 2, so indexes 0 and 1 answer 5 and 7. Index
    // 2 and index -1 are the first ones outside on each side.
    attr.byFunction = 1;  // two arguments
    EXPECT_EQ(attr.GetArgument(0), 5);
    EXPECT_EQ(attr.GetArgument(1), 7);
    EXPECT_EQ(attr.GetArgument(2), 0);
    EXPECT_EQ(attr.GetArgument(-1), 0);
    attr.byFunction = 8;
    attr.wClassify = 500;  // three arguments by its class, two held: the third reads 0
    EXPECT_EQ(attr.GetArgument(2), 0);
}

// An argument past the bound is 0 either way; the debug line that says which
// bound it passed (the kind's or, for kind 8, the class's) shows only while
// the debug output is on.
TEST_F(ItemManagerTest, AnArgumentPastItsBoundShowsWhichBoundWhileDebugIsOn) {
    // Created without Init: the debug lines are fixed texts and need no string table, but the code
    // may ask for the manager.
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    SITEMATTR attr;
    // Two values are held throughout. Since class 106 allows one argument, index 1 is refused
    // although a value for it is stored, so the line must come from the bound and not from the
    // count.
    attr.ParseStringData_pArgument(KBasicString(u"5,7"));
    attr.byFunction = 1;
    EXPECT_EQ(attr.GetArgument(2), 0);
    // The same call is made with the output off first. Were a line shown here, the quiet cases
    // below could not be trusted either.
    EXPECT_TRUE(chat.Take().empty());
    DebugLevel().Show(true);
    struct Case {
        uint8_t function;
        uint16_t itemClass;
        int32_t index;
        std::vector<std::u16string> lines;
    };
    // The digit at the end of the line names the bound: 1 for the function's and 2 for the
    // class's. For class 106 index 0 is quiet and index 1 is not, so its bound is 1; for function
    // 1 index 1 is the last quiet one.
    for (const Case& c : std::vector<Case>{{1, 0, 2, {u"Debug: SITEMATTR::GetArgument() 1"}},
                                           {1, 0, -1, {u"Debug: SITEMATTR::GetArgument() 1"}},
                                           {8, 106, 1, {u"Debug: SITEMATTR::GetArgument() 2"}},
                                           {8, 106, 0, {}},
                                           {1, 0, 1, {}}}) {
        SCOPED_TRACE(int(c.function) * 1000 + c.index);
        attr.byFunction = c.function;
        attr.wClassify = c.itemClass;
        // The value was checked above, so it is dropped here. Take returns the lines shown since
        // the last call and empties the list, which keeps the cases apart.
        attr.GetArgument(c.index);
        EXPECT_EQ(chat.Take(), c.lines);
    }
}

// The item queries answer a neutral value for a number outside their lists;
// each shows its own debug line then, and only while the debug output is on.
TEST_F(ItemManagerTest, QueriesOutsideTheirListsShowTheirDebugLinesWhileDebugIsOn) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    CItemManager* items = Singletons().Fresh<CItemManager>();
    // Shared by the cases through capture by reference, like the colour and the unit. The queries
    // outside their lists must not change what the quiet checks at the end rely on.
    CCompItemData record;
    uint32_t colour = 0;
    int32_t unit = 0;
    struct Case {
        const char* name;
        std::function<void()> query;
        const char16_t* line;
    };
    // Each query is asked for a number its list does not hold, in several cases the first one past
    // the end, and still has to return its neutral value: 17 for no position, 9 for no model part,
    // 0 or -1 elsewhere. The returned values are tested inside the calls, so they are checked with
    // the output on and off.
    const std::vector<Case> cases{
        {"set flag 8", [&] { CItemManager::SetPlayerItem_DynamicFlag(&record, 8, 1); },
         u"DEBUG:CItemManager::SetPlayerItem_DynamicFlag"},
        {"get flag 0", [&] { EXPECT_EQ(CItemManager::GetPlayerItem_DynamicFlag(&record, 0), 0); },
         u"DEBUG:CItemManager::GetPlayerItem_DynamicFlag"},
        {"class 115", [] { EXPECT_EQ(CItemManager::TransEquipClassify2Index(115), 17); },
         u"Debug: TransEquipIndex2LinkPos() eClassify"},
        {"position 3", [] { EXPECT_EQ(CItemManager::TransEquipIndex2EquipBDLIndex(3), 9); },
         u"Debug: TransEquipIndex2EquipBDLIndex() eIndex"},
        {"model 9", [] { EXPECT_EQ(CItemManager::TransEquipBDLIndex2EquipIndex(9), 17); },
         u"Debug: TransEquipBDLIndex2EquipIndex() eIndex"},
        {"rank 8", [&] { EXPECT_EQ(CItemManager::GetEquipColorByRank(8, colour), -1); },
         u"Debug: CItemManager::GetEquipColorByRank() byEquipRank ERROR"},
        {"unit 93", [&] { EXPECT_EQ(CItemManager::GetItemAdditiveUnit(93, unit, 0), -1); },
         u"DEBUG: CItemManager::GetItemAdditiveUnit"},
        {"region 17", [&] { items->GetRegionName(17); }, u"Debug: GetRegionName() eRegion"},
    };
    // Off comes first and on second, over the same calls. The answers must not depend on the debug
    // output; only the line in the chat window may.
    for (const bool on : {false, true}) {
        DebugLevel().Show(on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? " on" : " off"));
            c.query();
            EXPECT_EQ(chat.Take(), on ? std::vector<std::u16string>{c.line} : std::vector<std::u16string>{});
        }
    }
    // Inside their lists they answer quietly.
    CItemManager::SetPlayerItem_DynamicFlag(&record, 7, 1);
    // Flag 7 is the highest the record takes, as 8 was refused above; 0 is refused as well, so the
    // flags count from 1. Rank 7 and model part 8 are the upper ends of their lists in the same
    // way.
    EXPECT_EQ(CItemManager::GetPlayerItem_DynamicFlag(&record, 7), 1);
    EXPECT_EQ(CItemManager::GetEquipColorByRank(7, colour), 0);
    EXPECT_EQ(CItemManager::TransEquipBDLIndex2EquipIndex(8), 13);
    EXPECT_TRUE(chat.Take().empty());
}

// The cell parsers read the parts of a cell as views into it: the parts, the
// count and each part's number must be those of the copying split.
TEST_F(ItemManagerTest, CellPartsAreThoseOfTheCopyingSplit) {
    // Builds "0,1,2" up to 119: 120 parts, more than the limit of 100 parts. Each part's number
    // equals its place, so a cut list shows by its last value how many parts were read.
    std::u16string many;
    for (int i = 0; i < 120; ++i) many += (i ? u"," : u"") + Platform::Utf8ToUtf16(std::to_string(i));
    // The blanks make the part longer than usual for a number, so a conversion that copied a fixed
    // short piece of it would lose the -42 at the end.
    const std::u16string longPart = std::u16string(70, u' ') + u"-42";
    struct Case {
        KBasicString cell;
        int32_t maxParts;
    };
    // Empty cells, separators at either end, doubled separators, limits below, at and above the
    // number of parts, limits of 0 and -1, a zero unit inside the cell, and numbers with signs,
    // blanks, letters and too many digits. The expected result is not written down: the copying
    // split is run on the same cell and sets it.
    const std::vector<Case> cases{
        {KBasicString(u""), 5},          {KBasicString(u","), 5},           {KBasicString(u"a,"), 5},
        {KBasicString(u",a"), 5},        {KBasicString(u"a,,b"), 5},        {KBasicString(u"1,2,3"), 1},
        {KBasicString(u"1,2,3"), 2},     {KBasicString(u"1,2,3"), 3},       {KBasicString(u"1,2,3,"), 3},
        {KBasicString(u"1,2"), 0},       {KBasicString(u"1,2"), -1},        {KBasicString(many), 200},
        {KBasicString(many), 34},        {KBasicString(u"7,8\0,9", 6), 5},  {KBasicString(longPart + u",5"), 5},
        {KBasicString(u" 7,-3,+4,x,12ab,99999999999,-99999999999,0x10,\t5"), 20},
    };
    for (const Case& c : cases) {
        const std::string name = Platform::Utf16ToUtf8(c.cell.View()) + " / " + std::to_string(c.maxParts);
        // The copying split writes into this array, so it must hold as many parts as may be asked
        // for. That is also why the limit passed to it is capped: for 200 asked, both ways stop at
        // 100.
        std::vector<KBasicString> copied(ItemTable::Parts::kMax);
        const int32_t want = KParseWideStringToToken(c.cell.c_str(), copied.data(), u',',
                                                     std::min(c.maxParts, ItemTable::Parts::kMax));
        std::vector<std::u16string> views;
        const int32_t got = ItemTable::ForEachPart(c.cell, u',', c.maxParts, [&views](std::u16string_view part) {
            views.emplace_back(part);
            return true;
        });
        // Fatal, because the loop below indexes both lists up to this count. With different counts
        // it would read past the end of the shorter one.
        ASSERT_EQ(got, want) << name;
        ASSERT_EQ(int32_t(views.size()), want) << name;
        EXPECT_EQ(ItemTable::PartCount(c.cell, u',', c.maxParts), want) << name;
        for (int32_t i = 0; i < want; ++i) {
            EXPECT_EQ(views[size_t(i)], copied[size_t(i)].View()) << name << " part " << i;
            // Comparing the numbers as well as the texts covers the case where a view is not ended
            // by a zero: the conversion must stop at the part's end and not run on into the next
            // part.
            EXPECT_EQ(ItemTable::PartInt(views[size_t(i)]), ItemTable::Int(copied[size_t(i)])) << name << " part " << i;
        }
        // Stopping early hands over no more parts.
        int32_t handed = 0;
        // The callback returns true for the first part and false for the second, which ends the
        // walk. The count includes the part that said stop, hence 2 for a longer cell, 1 for a
        // single part and 0 when there is none.
        EXPECT_EQ(ItemTable::ForEachPart(c.cell, u',', c.maxParts, [&handed](std::u16string_view) { return ++handed < 2; }),
                  std::min(want, 2)) << name;
    }
    EXPECT_EQ(ItemTable::PartInt(longPart), -42);

    // Only the first ten parts of a byte list are read: a "NONE" beyond
    // them leaves the list, one among them empties it; bytes before an
    // early "NONE" are not kept.
    struct ByteCase {
        // Each result is read into a list that already holds three nines, so an answer that only
        // appended or overwrote part of it would be noticed.
        const char16_t* cell;
        std::vector<uint8_t> bytes;
    };
    // In "3,,300,-1" the empty part reads as 0, 300 keeps 300 - 256 = 44 and -1 becomes 255.
    // "NONE1" is not the word NONE: it is read as a number, finds no digits and gives 0. With
    // "NONE" in tenth place the list is emptied, in eleventh place it is not seen.
    for (const ByteCase& c : std::vector<ByteCase>{
             {u"1,2,3,4,5,6,7,8,9,10,NONE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
             {u"1,2,3,4,5,6,7,8,9,NONE", {}},
             {u"NONE", {}},
             {u"4,NONE,", {}},
             {u"", {}},
             {u"3,,300,-1", {3, 0, 44, 255}},
             {u"NONE1,5", {0, 5}},
         }) {
        std::vector<uint8_t> bytes{9, 9, 9};
        CItemManager::ParseStringData_ByteList(KBasicString(c.cell), bytes);
        EXPECT_EQ(bytes, c.bytes) << Platform::Utf16ToUtf8(c.cell);
    }
    // Careers past the 34th part are not read; bits stop at the first bad one.
    std::array<uint32_t, kItemCareerCount> careers{};
    // The first 34 parts of the long cell are 0 to 33, one for each career, so the whole array is
    // set. The remaining 86 parts lie beyond what is read.
    CItemManager::ParseCareerStringData_BoolArray(KBasicString(many), careers);
    for (int32_t career = 0; career < kItemCareerCount; ++career) EXPECT_EQ(careers[size_t(career)], 1u) << career;
    // The empty part counts as 0, so entries 0, 2 and 5 are set. The sum shows that these three
    // hold 1, and the count of ones shows that no other does.
    CItemManager::ParseCareerStringData_BoolArray(KBasicString(u"2,,5"), careers);
    EXPECT_EQ(careers[0] + careers[2] + careers[5], 3u);
    EXPECT_EQ(std::count(careers.begin(), careers.end(), 1u), 3);
    // Bit 0 is set twice, once by the empty part, and 4 adds 0x10, which makes 0x11. The 32 is out
    // of range and ends the reading; had it gone on, the 5 would have given 0x31.
    EXPECT_EQ(CItemManager::ParseStringData_BitField(KBasicString(u"0,,4,32,5")), 0x11u);
    SITEMATTR attr;
    // Asks for 200 parts, yet 100 come back: the general limit wins over the caller's. The last
    // value is 99 because the parts count from 0.
    attr.ParseStringData_IntArray(KBasicString(many), attr.pnArgument, 200);
    ASSERT_EQ(attr.pnArgument.size(), size_t(ItemTable::Parts::kMax));
    EXPECT_EQ(attr.pnArgument.back(), 99);
    // The same vector is used again, so an empty cell has to clear the hundred numbers left from
    // the call above.
    attr.ParseStringData_IntArray(KBasicString(u""), attr.pnArgument, 20);
    EXPECT_TRUE(attr.pnArgument.empty());
}

// The loaders read cells as views into the line: each conversion of a view
// gives what the same conversion of the cell as a string of its own gives,
// the widest numbers and the empty cell included.
TEST_F(ItemManagerTest, CellConversionsOfViewsAreThoseOfStrings) {
    // A number behind 70 blanks, as in the test above, tried here against the three conversions.
    const std::u16string blanks = std::u16string(70, u' ') + u"-42";
    for (const std::u16string& text : std::vector<std::u16string>{
             u"", u"0", u"7", u"999999999", u"1000000000", u"0000000001", u"2147483647", u"2147483648",
             u"-2147483648", u"-2147483649", u"4294967296", u"99999999999", u"+5", u"-0", u" 12", u"\x0b3", u"12ab",
             u"0x10", u"1.5e3", u"-2.25", u".5", u"inf", u"1", u"True", u"TRUE", u"true", u"tRUE", u"yes", u"NONE",
             u"-", u"+", blanks}) {
        SCOPED_TRACE(Platform::Utf16ToUtf8(text));
        // This copy ends where the text ends and serves as the reference. The expected numbers are
        // not spelled out, so the test holds the two ways equal without saying what a case such as
        // "1.5e3" gives as a whole number.
        const KBasicString cell{std::u16string_view(text)};
        // The view ends where the cell does: the line's next units are not read.
        const std::u16string line = text + u"\t9,8";
        const std::u16string_view view(line.data(), text.size());
        EXPECT_EQ(ItemTable::PartInt(view), ItemTable::Int(cell));
        const float got = ItemTable::PartFloat(view), want = ItemTable::Float(cell);
        // The second half is for results that are not a number: such a value differs even from
        // itself, so a plain comparison would fail although both ways agree. The first half covers
        // infinity, which does equal itself.
        EXPECT_TRUE(got == want || (got != got && want != want)) << got << " " << want;
        EXPECT_EQ(ItemTable::PartBool(view), ItemTable::Bool(cell));
    }
}

// A row with empty cells, the widest numbers and cells past the last
// column loads as the cells read one by one give it.
TEST_F(ItemManagerTest, EmptyCellsAndTheWidestNumbersLoadAsTheirCellsRead) {
    // The cells are chosen at the edges of their types: an empty one for a price, a whole number
    // one above the largest, one below the smallest, and a 0 in front of a digit nine times over.
    ItemTestTables tables;
    const std::string row = ItemTestTables::ItemRow(50, 0, 8,
                                                    {{7, "3,5"}, {15, "9"}, {16, "0000000003"}, {19, "2147483647"}, {20, ""},
                                                     {21, "2147483648"}, {22, ""}, {24, ""}, {27, ""},
                                                     {28, "999999999"}, {29, "-2147483649"}, {38, "A,,B"}, {69, ""},
                                                     {70, ""}});
    // The row's line end is cut off, two more cells are added and the end is put back. A row may
    // have more than its 71 columns; only fewer are an error.
    tables.Append(ItemTestTables::kItemset, row.substr(0, row.size() - 1) + "\textra\tmore\n");
    // Item 50 has class 0, a weapon. Without an equipment row of the same id the whole-table check
    // would refuse it after the rows are read.
    tables.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(50));
    KLogCapture log;
    ASSERT_EQ(Load(tables), 0) << log.Dump();
    const SITEMATTR* attr = Item(50);
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->dwItemUseFlag, 0x28u);
    EXPECT_EQ(attr->byMinRank, 3);
    EXPECT_EQ(attr->nPrice, 2147483647);
    // An empty number cell gives 0. Numbers too large are held at the limit and do not wrap:
    // 2147483648 becomes 2147483647 two lines below, and -2147483649 becomes the smallest value
    // for the confirm string. The empty silver price also keeps the row within the rule of one
    // price only.
    EXPECT_EQ(attr->nSilverPrice, 0);
    EXPECT_EQ(attr->nExtraPrice, 2147483647);
    EXPECT_EQ(attr->byRareLevel, 0);
    EXPECT_EQ(attr->bBind4TakeNpc, 0u);
    EXPECT_EQ(attr->fCoolDownTime, 0.0f);
    // This field has 16 bits and keeps the low part of the number: 999999999 leaves 51711 after
    // taking out whole multiples of 65536. It is cut, where the 32-bit fields are held at their
    // limits.
    EXPECT_EQ(attr->wMaxOtherDurability, uint16_t(999999999));
    EXPECT_EQ(attr->nUseConfirmStringID, INT32_MIN);
    // The empty name between the two commas is kept as a part. The place in the list therefore
    // stays right for the names after it.
    ASSERT_EQ(attr->vecstrStatMesh1PkName.size(), 3u);
    EXPECT_EQ(attr->vecstrStatMesh1PkName[0], u"A");
    EXPECT_TRUE(attr->vecstrStatMesh1PkName[1].IsEmpty());
    EXPECT_EQ(attr->vecstrStatMesh1PkName[2], u"B");
    EXPECT_EQ(attr->bGainNotice, 0u);
    EXPECT_EQ(attr->strItemName, u"Item 50");
    EXPECT_EQ(attr->strItemHelp, u"Help 50");
}

TEST_F(ItemManagerTest, ResourceNamesAreRenamedByBuild) {
    // The first letter carries the build. Build 2 gives C and build 1 gives B further down, but
    // build 9 gives K and not J, so the letter is not simply A plus the build number.
    KBasicString name(u"ABC01");
    CItemManager::AutoRenameItemResource(name, 9);
    EXPECT_EQ(name, u"KBC01");
    // The name already starts with K from the call before. The letter is replaced whatever it was,
    // so a name can be renamed again for another build.
    CItemManager::AutoRenameItemResource(name, 2);
    EXPECT_EQ(name, u"CBC01");
    KBasicString none(u"NONE");
    CItemManager::AutoRenameItemResource(none, 3);
    EXPECT_EQ(none, u"NONE");
    KBasicString empty;
    // An empty name has no first letter to replace; the call must answer 0 without touching it.
    EXPECT_EQ(CItemManager::AutoRenameItemResource(empty, 3), 0);
    {
        KLogCapture log;
        // 10 is the first build outside the range, since 9 was accepted above. The complaint is
        // thrown as a text pointer, so the test names that type, and the exception history is
        // cleared afterwards to keep the throw from showing in later checks.
        EXPECT_THROW(CItemManager::AutoRenameItemResource(name, 10), const char16_t*);
        EXPECT_TRUE(log.Contains(u"AutoRenameItemResource() Illegal build = 10 \n"));
        ResetExceptionHistory();
    }
    // One record is changed step by step from here on, and each step adds one condition to those
    // before it. The order of the blocks matters: moving one would test another mix of flags.
    SITEMATTR attr;
    attr.unItemID = 5;
    attr.wClassify = 100;
    KBasicString out;
    CItemManager::GetItemResourceName_AutoRename(&attr, 1, KBasicString(u"AHOOD"), out);
    EXPECT_EQ(out, u"BHOOD");
    attr.dwItemUseFlag = EIUF_Race | EIUF_Gender;  // limited both ways: one build only
    CItemManager::GetItemResourceName_AutoRename(&attr, 1, KBasicString(u"AHOOD"), out);
    EXPECT_EQ(out, u"AHOOD");
    // With the same two flags set, the mesh name above stayed as it was while the material name is
    // still renamed. The limits by race and gender act on the one and not on the other.
    CItemManager::GetItemResourceName_AutoRenameMaterial(&attr, 1, KBasicString(u"AHOOD"), out);
    EXPECT_EQ(out, u"BHOOD");
    // This flag is what keeps the material name. It is set on top of the race and gender limits,
    // which by themselves did not stop the renaming.
    attr.dwSystemFunctionFlag = ESFF_KeepMaterialName;
    CItemManager::GetItemResourceName_AutoRenameMaterial(&attr, 1, KBasicString(u"AHOOD"), out);
    EXPECT_EQ(out, u"AHOOD");
    attr.wClassify = 0;  // weapons keep their names
    CItemManager::GetItemResourceName_AutoRename(&attr, 1, KBasicString(u"ASWORD"), out);
    EXPECT_EQ(out, u"ASWORD");
    // A null record is reported by a throw; it is not passed over in silence as an empty name is.
    EXPECT_THROW(CItemManager::GetItemResourceName_AutoRename(nullptr, 1, KBasicString(u"A"), out), const char16_t*);
    ResetExceptionHistory();
}

// --- the item table -------------------------------------------------------------------------------------------

TEST_F(ItemManagerTest, ItemRowsAreReadColumnByColumn) {
    // The row of item 50 gives many columns a value of its own, so a field filled from a
    // neighbouring column would show a wrong number. The line in front of it begins with 0 and has
    // far too few columns: it may only be skipped, as any other such line fails the table.
    ItemTestTables tables;
    tables.Append(ItemTestTables::kItemset,
                  "0 a line that begins with 0 is passed over\n" +
                      ItemTestTables::ItemRow(50, 0, 8,
                                              {{7, "3,5"}, {8, "0,6"}, {9, "0,25"}, {10, "1,2"}, {13, "2"}, {15, "9"},
                                               {19, "100"}, {21, "7"}, {22, "3"}, {24, "True"}, {27, "2.5"},
                                               {30, "12,34,56"}, {38, "A,B,NONE"}, {69, "1"}, {70, "extra"}}) +
                      ItemTestTables::ItemRow(60, 0, 8).substr(0, ItemTestTables::ItemRow(60, 0, 8).size() - 1) +
                      "\tignored\n");
    // Both rows have class 0 and so need their equipment rows, or the check over all tables would
    // fail the start.
    tables.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(50) + ItemTestTables::EquipmentRow(60));
    KLogCapture log;
    ASSERT_EQ(Load(tables), 0) << log.Dump();
    const SITEMATTR* attr = Item(50);
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->strItemName, u"Item 50");
    EXPECT_EQ(attr->strItemHelp, u"Help 50");
    // The flag cells list bit numbers: "3,5" gives 0x08 + 0x20 = 0x28, "0,6" gives 0x01 + 0x40 =
    // 0x41 and "0,25" gives 0x2000001.
    EXPECT_EQ(attr->dwItemUseFlag, 0x28u);
    EXPECT_EQ(attr->dwUserFunctionFlag, 0x41u);
    EXPECT_EQ(attr->dwSystemFunctionFlag, 0x2000001u);
    EXPECT_EQ(attr->vecbyValueList1, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(attr->byRace, 2);
    // Column 15 is given a level because use flag 3 is set: a row with that flag and level 0 is
    // refused as Err.300.
    EXPECT_EQ(attr->byMinLev, 9);
    EXPECT_EQ(attr->nPrice, 100);
    EXPECT_EQ(attr->nExtraPrice, 7);
    EXPECT_EQ(attr->byRareLevel, 3);
    EXPECT_EQ(attr->bBind4TakeNpc, 1u);
    EXPECT_FLOAT_EQ(attr->fCoolDownTime, 2.5f);
    EXPECT_EQ(attr->nSceneID, 12);
    EXPECT_EQ(attr->nSceneY, 56);
    EXPECT_EQ(attr->strIconName, u"ICON.R0");
    // Here "NONE" is an ordinary third part of the list, unlike in a byte list, where it would
    // empty everything.
    EXPECT_EQ(attr->vecstrStatMesh1PkName.size(), 3u);
    EXPECT_EQ(attr->bGainNotice, 1u);
    EXPECT_EQ(attr->bOpenInVersion, 1);
    EXPECT_NE(Item(60), nullptr);  // more than 71 columns: the rest is ignored
    // Item 10 leaves the scene column at its plain value, and the three numbers then stay 0. A
    // column that is given needs all three parts.
    const SITEMATTR* noScene = Item(10);
    EXPECT_EQ(noScene->nSceneID, 0);
    EXPECT_EQ(noScene->nSceneX, 0);
}

// The columns the test above leaves at their plain values, each given one
// of its own, land in their own fields.
TEST_F(ItemManagerTest, TheOtherItemColumnsLandInTheirOwnFields) {
    // The columns are numbered from 0 in the row helper. Prices are split over the two tests
    // because a row with both the price and the silver price set is refused as Err.150.
    ItemTestTables tables;
    tables.Append(ItemTestTables::kItemset,
                  ItemTestTables::ItemRow(70, 0, 8,
                                          {{11, "4,5"}, {12, "6"}, {14, "1"}, {16, "3"}, {18, "1,33"}, {20, "5"},
                                           {25, "1"}, {26, "true"}, {28, "40"}, {29, "777"}, {35, "RES.ONE"},
                                           {36, "RES.TWO"}, {37, "RES.THREE"}, {39, "MAT.A,MAT.B"}, {40, "MESH.TWO"},
                                           {41, "MAT.TWO"}}));
    tables.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(70));
    KLogCapture log;
    ASSERT_EQ(Load(tables), 0) << log.Dump();
    const SITEMATTR* attr = Item(70);
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->vecbyValueList2, (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(attr->vecbyValueList3, (std::vector<uint8_t>{6}));
    EXPECT_EQ(attr->byGender, 1);
    EXPECT_EQ(attr->byMinRank, 3);
    // The whole array is walked, so a career set by mistake is found too. Entry 0 must be 0,
    // because the cell names careers.
    for (int32_t career = 0; career < kItemCareerCount; ++career)
        EXPECT_EQ(attr->pbCareer[size_t(career)], career == 1 || career == 33 ? 1u : 0u) << career;
    EXPECT_EQ(attr->nPrice, 0);
    EXPECT_EQ(attr->nSilverPrice, 5);
    // Column 24 stays at its plain value while 25 and 26 are set. With the three flags next to
    // each other, this shows that none is read from its neighbour. The cells "1" and "true" both
    // count as yes.
    EXPECT_EQ(attr->bBind4TakeNpc, 0u);
    EXPECT_EQ(attr->bBind4TakeMission, 1u);
    EXPECT_EQ(attr->bBind4TakeMob, 1u);
    EXPECT_EQ(attr->wMaxOtherDurability, 40);
    EXPECT_EQ(attr->nUseConfirmStringID, 777);
    EXPECT_EQ(attr->strResourceName1, u"RES.ONE");
    EXPECT_EQ(attr->strResourceName2, u"RES.TWO");
    EXPECT_EQ(attr->strResourceName3, u"RES.THREE");
    ASSERT_EQ(attr->strStatMeshMaterial1PkName.size(), 2u);
    EXPECT_EQ(attr->strStatMeshMaterial1PkName[1], u"MAT.B");
    ASSERT_EQ(attr->vecstrStatMesh2PkName.size(), 1u);
    EXPECT_EQ(attr->vecstrStatMesh2PkName[0], u"MESH.TWO");
    ASSERT_EQ(attr->vecstrStatMeshMaterial2PkName.size(), 1u);
    EXPECT_EQ(attr->vecstrStatMeshMaterial2PkName[0], u"MAT.TWO");
    // 70 * 64 = 4480, the same rule as for the sample's sword, here for a row written by hand.
    EXPECT_EQ(attr->unItemKey, 70u * 64u);
}

TEST_F(ItemManagerTest, IconAndEditionColumnsFollowRegionAndEdition) {
    // Gives a region and an edition with the icon and the open value they must lead to. The open
    // value is the number of the column it was read from, or 1 where no column is read.
    struct Case {
        int region, edition;
        std::u16string icon;
        int32_t open;
    };
    // Each region has three open columns from column 42 on, one each for editions 3, 4 and 5.
    // Region 2 in edition 4 reads 42 + 2 * 3 + 1 = 49, and region 1 in edition 5 reads 42 + 3 + 2
    // = 47. Editions 1 and 7 read none and give 1. Region 7 falls back to the icon of region 0.
    for (const Case& c : std::vector<Case>{{5, 1, u"ICON.R5", 1}, {7, 1, u"ICON.R0", 1}, {4, 1, u"ICON.R4", 1},
                                           {2, 4, u"ICON.R0", 49}, {0, 3, u"ICON.R0", 42}, {1, 5, u"ICON.R0", 47},
                                           {2, 7, u"ICON.R0", 1}}) {
        SCOPED_TRACE(c.region * 10 + c.edition);
        // Set before the tables are written and loaded, because the string files, the path of the
        // names file and the columns read all follow the region.
        Region().Set(c.region);
        KSystemConfig::Instance()->m_nOpenVersion = c.edition;
        ItemTestTables tables;
        // The item names are looked for in the folder of the region, so the home table is copied
        // there. Without it no item would have a name and the first row would fail.
        const std::string lang = tables.Get(ItemTestTables::kMultiLang);
        tables.Set("RiriData/Common2/MultiLangData_Common/R" + std::to_string(c.region) + "/L0/Itemset_R" +
                       std::to_string(c.region) + "_L0.KDat",
                   lang);
        Cells cells;
        // Fills the 27 open columns, nine regions with three each, with their own numbers. The
        // loaded value then tells which column was read.
        for (int k = 42; k < 69; ++k) cells[k] = std::to_string(k);
        tables.Set(ItemTestTables::kItemset, ItemTestTables::ItemRow(10, 0, 8, cells));
        // The item table is cut down to item 10. Sets and stones are emptied because their rows
        // name items that no longer exist, which would fail the start; the equipment is cut to the
        // one row left.
        tables.Set(ItemTestTables::kEquipmentSet, "# none\n");
        tables.Set(ItemTestTables::kMountStone, "# none\n");
        tables.Set(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(10));
        KLogCapture log;
        ASSERT_EQ(Load(tables), 0) << log.Dump();
        EXPECT_EQ(std::u16string(Item(10)->strIconName.View()), c.icon);
        EXPECT_EQ(Item(10)->bOpenInVersion, c.open);
    }
}

TEST_F(ItemManagerTest, ALongNameIsCutAndTheRowStillLoads) {
    ItemTestTables tables;
    tables.Append(ItemTestTables::kItemset, ItemTestTables::ItemRow(70, 0, 8));
    tables.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(70));
    KLogCapture log;
    ASSERT_EQ(Load(tables), 0);
    // The name is shortened to 50 and the row is kept. The log names the item, and the return code
    // stays 0, so a long name is a complaint and not an error; item 10 shows that other rows are
    // untouched.
    EXPECT_EQ(Item(70)->strItemName.Length(), 50);
    EXPECT_TRUE(log.Contains(u"ItemSet.dat strItemName Len out-of-range, unItemID=70\n"));
    EXPECT_EQ(Item(10)->strItemName, u"Item 10");
}

// One bad row after the valid set: Init fails with the row's line and its
// summary line, and the rows before it stay.
struct SBadRow {
    // "change" puts the fault into otherwise good tables. "line" is compared with whole log
    // messages, while "summary" may be part of one.
    const char* name;
    std::function<void(ItemTestTables&)> change;
    std::u16string line;
    std::u16string summary;
    // The item that must still be found after the failed start. 0 turns the check off, for cases
    // where no item was loaded at all.
    uint32_t keptItem = 10;
};

// A free function, so that the cases can add a row in one short call. The row goes behind the
// valid ones, which is what lets the test check that those were kept.
void AddItem(ItemTestTables& t, const std::string& row) { t.Append(ItemTestTables::kItemset, row); }

// One entry for each rule an item row can break, in three groups: the shape of the row, the rules
// for a single item, and the checks over all tables at the end. Entries of the last group expect
// item 50 itself to be found, because its row was read without complaint before the check failed.
std::vector<SBadRow> ItemRowCases() {
    // The summary shared by nearly all entries. It is logged after the line of the broken rule, so
    // a failing row leaves two lines. The entry for function 81 has no line of its own and expects
    // this one twice.
    const std::u16string itemFail = u"[CItemManager::Init] LoadItemData open fail\n";
    // Builds the change for a row with id 50 or another, its class, its function and a few cells
    // that differ from the plain row. Class and function decide which rule is reached: class 200
    // with function 8 passes the checks by itself, so the given cells are what breaks it.
    auto item = [](int id, int cls, int function, Cells cells = {}) {
        // Captures by copy because the result is stored in the list and called long after this
        // function has returned; references to the arguments would then point at nothing.
        return [=](ItemTestTables& t) { AddItem(t, ItemTestTables::ItemRow(id, cls, function, cells)); };
    };
    // Values are mostly one step past a limit: probability 1001 where 1000 passes, level 1000,
    // class 227. Skill 65537 would become skill 1, which exists, if cut to 16 bits, and pet level
    // 257 would become 1 in 8 bits, so the check must see the full number. The cool-down is logged
    // as a whole number: 32400.5 prints as 32400, a value that is no number as 0 and 1e30 as
    // 2000000000.
    return {
        {"columns", [](ItemTestTables& t) { AddItem(t, "50\tonly\tthree\n"); },
         u"CItemManager::LoadItemData() Column=3, Correct Column=71\n", itemFail},
        {"empty line", [](ItemTestTables& t) { AddItem(t, "\n" + ItemTestTables::ItemRow(50, 200, 8)); },
         u"CItemManager::LoadItemData() Column=0, Correct Column=71\n", itemFail},
        {"no name", item(55, 200, 8), u"m_arrpItemMultiLangData[55] = NULL\n", itemFail},
        {"scene parts", item(50, 200, 8, {{30, "1,2"}}),
         u"CItemManager::GetItemDataParserToken() SceneID,X,Y TokenCount=2, Correct=3\n", itemFail},
        {"scene 1200000", item(50, 200, 8, {{30, "1200000,5,5"}}),
         u"CItemManager::GetItemDataParserToken() SceneID=1200000, ItemID=50\n", itemFail},
        {"mesh list", item(50, 200, 8, {{40, ""}}),
         u"CItemManager::GetItemDataParserToken() vecstrStatMesh2PkName size = 0\n", itemFail},
        {"Err.100", item(50, 227, 8), u"ItemSet.dat (Err.100) wClassify is out-of-range, ItemID=50, wClassify=227)\n",
         itemFail},
        {"Err.540", item(50, 500, 8, {{5, "1001,0,0"}}),
         u"ItemSet.dat (Err.540) EIC_LuckyStone Prob OutOfRange. ItemID=50, nRaiseProb=1001)\n", itemFail},
        {"Err.542", item(50, 500, 8, {{5, "0,4,0"}}),
         u"ItemSet.dat (Err.542) EIC_LuckyStone FuncType OutOfRange. ItemID=50, nType=4)\n", itemFail},
        {"Err.543", item(50, 500, 8, {{5, "0,0,1000"}}),
         u"ItemSet.dat (Err.543) EIC_LuckyStone Lev OutOfRange. ItemID=50, nLev=1000)\n", itemFail},
        {"Err.541 stone", item(50, 506, 8, {{5, "-1,0,0,0"}}),
         u"ItemSet.dat (Err.541) EIC_AntiDestroyStone Prob OutOfRange. ItemID=50, nRaiseProb=-1)\n", itemFail},
        {"Err.542 stone", item(50, 506, 8, {{5, "0,9,0,0"}}),
         u"ItemSet.dat (Err.542) EIC_AntiDestroyStone FuncType OutOfRange. ItemID=50, nType=9)\n", itemFail},
        {"Err.544", item(50, 506, 8, {{5, "0,0,-5,0"}}),
         u"ItemSet.dat (Err.544) EIC_AntiDestroyStone Lev OutOfRange. ItemID=50, nLev=-5)\n", itemFail},
        {"Err.545", item(50, 506, 8, {{5, "0,0,0,2"}}),
         u"ItemSet.dat (Err.545) EIC_AntiDestroyStone Punish Error. ItemID=50, nEnable1=2)\n", itemFail},
        {"Err.560", item(50, 211, 8, {{5, "77"}}),
         u"ItemSet.dat (Err.560) EIC_ReviverStone StateNotFound. ItemID=50, nSkillStateID=77)\n", itemFail},
        {"Err.150", item(50, 200, 8, {{19, "10"}, {20, "5"}}), u"ItemSet.dat (Err.150) TWO Price. unItemID=50 error!\n",
         itemFail},
        {"Err.200", item(50, 200, 95), u"ItemSet.dat (Err.200) ItemFunc OutOfRange. ItemID=50, byFunction=95)\n",
         itemFail},
        {"Err.201", item(50, 501, 2, {{5, "0,0,0,0,0,0,1,0"}}),
         u"ItemSet.dat (Err.201) EIF_ExchangePet Must ESFF_UsingLockItem. ItemID=50\n", itemFail},
        {"pet type", item(50, 501, 2, {{5, "0,0,0,0,0,0,13,0"}, {9, "10"}}),
         u"ItemSet.dat 寵物種類不在定義範圍內,程式需新增新坐騎 ItemID=50 PetType=13\n", itemFail},
        {"Err.202", item(50, 200, 41, {{5, "20,20,20"}}),
         u"ItemSet.dat (Err.202) Can't be NonInstant Item, ItemID=50\n", itemFail},
        {"Err.203", item(50, 200, 8, {{27, "32400.5"}}),
         u"ItemSet.dat (Err.203) CoolDownTime OutOfRange. ItemID=50, CoolDownTime=32400\n", itemFail},
        {"Err.203 not a number", item(50, 200, 8, {{27, "nan"}}),
         u"ItemSet.dat (Err.203) CoolDownTime OutOfRange. ItemID=50, CoolDownTime=0\n", itemFail},
        {"Err.203 huge", item(50, 200, 8, {{27, "1e30"}}),
         u"ItemSet.dat (Err.203) CoolDownTime OutOfRange. ItemID=50, CoolDownTime=2000000000\n", itemFail},
        {"Err.204", item(50, 200, 1, {{5, "1,1"}, {27, "3"}}),
         u"ItemSet.dat (Err.204) CoolDownTime, But Not SkillItem. ItemID=50, CoolDownTime=3\n", itemFail},
        {"Err.300", item(50, 200, 8, {{7, "3"}}), u"ItemSet.dat (Err.300) MinLev=0. ItemID=50\n", itemFail},
        {"Err.301", item(50, 200, 8, {{7, "2"}}), u"ItemSet.dat (Err.301) MinRank=0. ItemID=50\n", itemFail},
        {"Err.400", item(50, 200, 8, {{9, "3,10"}, {17, "5"}}),
         u"ItemSet.dat (Err.400) UsingLock Must Pushable. ItemID=50\n", itemFail},
        {"Err.401", item(50, 200, 8, {{9, "3"}, {17, "1"}}), u"ItemSet.dat (Err.401) Pushable Must Stack>1. ItemID=50\n",
         itemFail},
        {"Err.401.B", item(50, 200, 8, {{17, "5"}}),
         u"ItemSet.dat (Err.401.B) ItemID=50, Nonstack item has MaxStack that not equal to 1\n", itemFail},
        {"Err.402", item(50, 300, 8, {{9, "3,7,14"}, {17, "5"}, {23, "5"}}),
         u"ItemSet.dat (Err.402) RentItem is equip or (NonPashable and (UsingLock or ConntFixed)). ItemID=50\n",
         itemFail},
        {"Err.403", item(50, 300, 8, {{9, "7,14"}, {23, "5"}}),
         u"ItemSet.dat (Err.403) RentItem is equip or (NonPashable and (UsingLock or ConntFixed)). ItemID=50\n",
         itemFail},
        {"Err.404", item(50, 300, 8, {{9, "7,10"}, {23, "5"}}),
         u"ItemSet.dat (Err.404) RentItem Must RentBegin4Use. ItemID=50\n", itemFail},
        {"Err.405", item(50, 300, 8, {{9, "7,10,14"}}), u"ItemSet.dat (Err.405) RentItem Must RentHours. ItemID=50\n",
         itemFail},
        {"Err.409", item(50, 300, 8, {{9, "14"}}), u"ItemSet.dat (Err.409) NonRentItem Must No RentBegin4Use. ItemID=50\n",
         itemFail},
        {"Err.410", item(50, 300, 8, {{23, "4"}}), u"ItemSet.dat (Err.410) NonRentItem Must No RentHours. ItemID=50\n",
         itemFail},
        {"Err.406", item(50, 200, 8, {{9, "0,3"}, {17, "5"}}),
         u"ItemSet.dat (Err.406) BindByEquip Must NonPushable. ItemID=50\n", itemFail},
        {"Err.407", item(50, 200, 8, {{9, "0"}}),
         u"ItemSet.dat (Err.407) BindByEquip Must UsingLock or CountFixed. ItemID=50\n", itemFail},
        {"Err.408", item(50, 200, 8, {{9, "9"}}), u"ItemSet.dat (Err.408) ItemID=50\n", itemFail},
        {"Err.411", item(50, 200, 8, {{9, "16"}}), u"ItemSet.dat (Err.411) ItemID=50, CoolDownTime=0\n", itemFail},
        {"Err.413", item(50, 519, 8, {{5, "1,2,3"}}), u"ItemSet.dat (Err.413) ItemID=50\n", itemFail},
        {"one-time ticket", item(50, 524, 8, {{5, "0,0,1"}, {9, "3"}, {17, "5"}}),
         u"ItemSet.dat EIC_BattleTicket OneTimeTicket is Pushable and Common item. ItemID=50\n", itemFail},
        {"time ticket", item(50, 524, 8, {{5, "0,0,0"}}),
         u"ItemSet.dat EIC_BattleTicket TImeTicket is Pushable and UsingLockItem and Common item. ItemID=50\n",
         itemFail},
        {"grow material", item(50, 525, 8, {{5, "1000"}}),
         u"ItemSet.dat EIC_GrowEquipUpgradeMaterial MinEquipLev OutOfRange. ItemID=50)\n", itemFail},
        {"Err.501 function", item(50, 200, 5),
         u"ItemSet.dat (Err.501) Functional Item's argument count is wrong, ItemID=50, Now=0, Must=1\n", itemFail},
        {"Err.501 class", item(50, 500, 8, {{5, "1,2"}}),
         u"ItemSet.dat (Err.501) Non-Functional Item's argument count is wrong, ItemID=50, Now=2, Must=3\n", itemFail},
        {"Err.510", item(50, 200, 1, {{5, "9,1"}}), u"ItemSet.dat (Err.510) EIF_UseSkill SkillNotFound. ItemID=50\n",
         itemFail},
        {"Err.510 skill past 16 bits", item(50, 200, 1, {{5, "65537,1"}}),
         u"ItemSet.dat (Err.510) EIF_UseSkill SkillNotFound. ItemID=50\n", itemFail},
        {"Err.510a", item(50, 200, 1, {{5, "2,1"}}), u"ItemSet.dat (Err.510a) EIF_UseSkill StateNotFound. ItemID=50\n",
         itemFail},
        {"Err.511", item(50, 200, 2, {{5, "0,0,0,0,0,0,1,0"}, {9, "10"}}),
         u"ItemSet.dat (Err.511) ExchangePet Item Classfiy NotMatch, ItemID=50\n", itemFail},
        {"Err.512", item(50, 501, 2, {{5, "0,0,0,0,0,0,1,0"}, {9, "10,18"}}),
         u"ItemSet.dat (Err.512) ExchangePet Item, who is Non-Rent and BindbyTake, MUST Setting BindbyEquip too, "
         u"ItemID=50\n",
         itemFail},
        {"Err.600", item(50, 200, 7, {{5, "11,0"}}),
         u"ItemSet.dat (Err.600) value is out-of-range for GameFunctionFlag-MainFlag's Min/Max, ItemID=50\n", itemFail},
        {"Err.601", item(50, 200, 7, {{5, "4,24"}}),
         u"ItemSet.dat (Err.601) value is out-of-range for GameFunctionFlag-SubFlag's Min/Max, ItemID=50\n", itemFail},
        {"skill stone talent", item(50, 507, 8, {{5, "99,0,0"}}),
         u"ItemSet.dat (Err.540) EIC_SkillStone TalentNotFound. ItemID=50\n", itemFail},
        {"skill stone percent", item(50, 507, 8, {{5, "5,1001,0"}}),
         u"ItemSet.dat (Err.541) EIC_SkillStone MinusPercent OutOfRange. ItemID=50\n", itemFail},
        {"Err.500", item(50, 200, 12), u"ItemSet.dat (Err.500) ItemID=50, byFunction=12, Argu=[])\n", itemFail},
        {"Err.520 career", item(50, 200, 25, {{5, "9,1,1,1,1"}}), u"ItemSet.dat (Err.520) ItemID=50\n", itemFail},
        {"Err.521", item(50, 200, 25, {{5, "3,9,1,1,1"}}), u"ItemSet.dat (Err.521) ItemID=50\n", itemFail},
        {"Err.522", item(50, 200, 25, {{5, "3,1,1,9,1"}}), u"ItemSet.dat (Err.522) ItemID=50\n", itemFail},
        {"Err.571", item(50, 200, 41, {{5, "30,20,20"}, {9, "5"}}),
         u"ItemSet.dat (Err.571) Grid(plus) out of range, ItemID=50\n", itemFail},
        {"Err.572 min", item(50, 200, 49, {{5, "40,260,20"}, {9, "5"}}),
         u"ItemSet.dat (Err.572) Grid(min) out of range, ItemID=50\n", itemFail},
        {"Err.572 max", item(50, 200, 49, {{5, "40,20,0"}, {9, "5"}}),
         u"ItemSet.dat (Err.572) Grid(max) out of range, ItemID=50\n", itemFail},
        {"Err.573", item(50, 200, 42, {{5, "1000,0,0"}}),
         u"ItemSet.dat (Err.573) EIF_PaymentUnbind Lev outofrange, ItemID=50\n", itemFail},
        {"Err.574", item(50, 200, 42, {{5, "1,2,0"}}),
         u"ItemSet.dat (Err.574) EIF_PaymentUnbind IsOnlyRideItem outofrange, ItemID=50\n", itemFail},
        {"Err.575", item(50, 200, 42, {{5, "1,1,-2"}}),
         u"ItemSet.dat (Err.575) EIF_PaymentUnbind Hours outofrange, ItemID=50\n", itemFail},
        {"modify type", item(50, 200, 44, {{5, "6,0,0,0"}}),
         u"ItemSet.dat EIF_ModifyPlayerValue Argu1 Type out-of-range, ItemID=50\n", itemFail},
        {"modify level", item(50, 200, 44, {{5, "2,0,100,0"}}),
         u"ItemSet.dat EIF_ModifyPlayerValue Argu2 Level out-of-range, ItemID=50\n", itemFail},
        {"Err.520 kind 54", item(50, 200, 54, {{5, "101"}}), u"ItemSet.dat (Err.520) ItemID=50\n", itemFail},
        {"pet hp", item(50, 200, 60, {{5, "9,9"}}), u"ItemSet.dat EIF_PetHpPotion ERROR ItemID=50\n", itemFail},
        {"pet hp level past 8 bits", item(50, 200, 60, {{5, "1,257"}}),
         u"ItemSet.dat EIF_PetHpPotion ERROR ItemID=50\n", itemFail},
        {"pet mp", item(50, 200, 61, {{5, "9,9"}}), u"ItemSet.dat EIF_PetMpPotion ERROR ItemID=50\n", itemFail},
        {"pet buff", item(50, 200, 82, {{5, "9,9"}}), u"ItemSet.dat EIF_PetBuffPotion ERROR ItemID=50\n", itemFail},
        {"hatch tool", item(50, 200, 70, {{5, "5,4"}}), u"EIF_PetHatchTool Range ERROR Min/Max[5/4], ItemID=50\n",
         itemFail},
        {"growth fruit", item(50, 200, 73, {{5, "0,101"}}),
         u"寵物成長果實 Range ERROR MaxLev[100] ArgumentLev[101], ItemID=50\n", itemFail},
        {"random mission", item(50, 200, 79, {{5, "0,-1"}}),
         u"ERROR ITEMID[50] EIF_IBClearRandomMission[79] 參數錯誤(< 0)\n", itemFail},
        {"fuse stone", item(50, 200, 83, {{5, "0"}}),
         u"ItemSet.dat EIF_PetFuseLuckyStone 寵物融合幸運石機率設定錯誤(1~ 1000)\n", itemFail},
        {"kind 81", item(50, 200, 81, {{5, "3,5"}}), itemFail, itemFail},
        {"taken id", [](ItemTestTables& t) { AddItem(t, ItemTestTables::ItemRow(40, 509, 8)); },
         u"CItemManager::LoadItemData() nItemID=40 Error\n", itemFail},
        {"over-long line", [](ItemTestTables& t) { AddItem(t, std::string(5000, 'x') + "\n"); },
         u"..\\RiriData\\Common2\\Itemset.KDat: line 6 is longer than 4095 characters\n", itemFail},
        {"missing table", [](ItemTestTables& t) { t.Remove(ItemTestTables::kItemset); }, itemFail, itemFail, 0},
        // A broken names file is not LoadItemData's failure: the first item then has no name.
        {"names: columns", [](ItemTestTables& t) { t.Set(ItemTestTables::kMultiLang, "10\tname\n"); },
         u"CItemManager::LoadItemMultiLangData() Column=2, Correct Column=3\n", u"m_arrpItemMultiLangData[10] = NULL\n",
         0},
        // Whole-table checks.
        {"Err.2", item(50, 0, 8), u"ItemSet.dat (Err.2) ItemID=50\n", u"[CItemManager::Init] CheckAllData fail\n", 50},
        {"Err.532", item(50, 200, 32, {{5, "0,77"}}), u"ItemSet.dat (Err.532) ItemID=50\n",
         u"[CItemManager::Init] CheckAllData fail\n", 50},
        {"Err.590", item(50, 200, 43, {{5, "77,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}}),
         u"ItemSet.dat (Err.590) ItemID=77\n", u"[CItemManager::Init] CheckAllData fail\n", 50},
        {"Err.591", item(50, 200, 43, {{5, "30,1,10,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}}),
         u"ItemSet.dat (Err.591) ItemID=10\n", u"[CItemManager::Init] CheckAllData fail\n", 50},
        {"Err.592", item(50, 200, 43, {{5, "30,1,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}}),
         u"ItemSet.dat (Err.592) ItemID=0\n", u"[CItemManager::Init] CheckAllData fail\n", 50},
    };
}

// The same kind of list for the tables behind the item table. The items themselves are good here,
// so item 10 stays loaded in each of them, and the summary names the table that stopped the start.
std::vector<SBadRow> OtherTableCases() {
    // Takes the row by value and captures by copy, since the stored change is run after this
    // function has ended.
    auto append = [](const char* file, std::string row) {
        return [=](ItemTestTables& t) { t.Append(file, row); };
    };
    const std::u16string equipFail = u"[CItemManager::Init] LoadEquipmentData open fail\n";
    const std::u16string setFail = u"[CItemManager::Init] LoadEquipmentSetData open fail\n";
    const std::u16string stoneFail = u"[CItemManager::Init] LoadMountStoneData  fail\n";
    const std::u16string exchangeFail = u"[CItemManager::Init] LoadExchangeItemData  fail\n";
    const std::u16string lowerFail = u"[CItemManager::Init] LoadEquipLowerLevData  fail\n";
    const std::u16string keyFail = u"[CItemManager::Init] LoadEquipLowerLevIndexData  fail\n";
    // The summaries keep the spelling and the blanks of the logged texts, such as the two blanks
    // before "fail" in some of them, because they are searched for letter by letter.
    const std::u16string identifyFail = u"[CItemManager::Init] LoadIdentifyTheAttribute open fail\n";
    const std::u16string classifyFail = u"[CItemManager::Init] LoadItemClassifyData open fail\n";
    // Changes single cells of a row with serial 5 that is valid by itself, so the cell given is
    // the only reason for the failure.
    auto exchange = [](Cells cells) {
        return [=](ItemTestTables& t) { t.Append(ItemTestTables::kExchange, ItemTestTables::ExchangeRow(5, cells)); };
    };
    // The limits can be read from the entries. Item ids end below 262144, which is 0x40000;
    // exchange serials end at 2047, the lowering tables at 31. An exchange count must be 1 to 99,
    // so 0, -1 and 100 fail. A lowering cell is stored times ten, and 101 therefore gives 1010,
    // over the limit of 1000. A row that repeats an id is refused as taken.
    return {
        {"equipment columns", append(ItemTestTables::kEquipment, "30\t1\n"),
         u"CItemManager::LoadEquipmentData() Column=2, Correct Column=22\n", equipFail},
        {"equipment item", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(55)),
         u"CItemManager::CheckEquipmentData() Equipment.dat ItemID NotFound, ItemID=55\n", equipFail},
        {"equipment id", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(0x40000)),
         u"CItemManager::CheckEquipmentData() Equipment.dat pEquipmentAttr->unItemID=262144\n", equipFail},
        {"durability", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(30, {{13, "0"}})),
         u"CItemManager::CheckEquipmentData() Equipment.dat Decreasing Durability Item, MAXIMUM DRUABILITY=0, "
         u"ItemID=30\n",
         equipFail},
        {"rank", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(30, {{8, "8"}})),
         u"CItemManager::CheckEquipmentData() Equipment.dat ID=30, byEquipRank=8\n", equipFail},
        {"add-on sub column", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(30, {{20, "STR"}})),
         u"CItemManager::ItemAddOnPraser() THE SUB COLUMN NUMBER OF POWER COLUMN NO MATCH. Now=1, Max=2\n", equipFail},
        {"add-on name", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(30, {{20, "STRONG_5"}})),
         u"CItemManager::ItemAddOnPraser() GetAddiTokenDataByEngName\n", equipFail},
        {"add-on empty", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(30, {{20, ""}})),
         u"CItemManager::ItemAddOnPraser() POWER =0\n", equipFail},
        {"equipment taken", append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(20)),
         u"CItemManager::LoadEquipmentData nEquipmentID=20 Error\n", equipFail},
        {"equipment long line", append(ItemTestTables::kEquipment, std::string(1100, 'x') + "\n"),
         u"..\\RiriData\\Common1\\Equipment.KDat: line 4 is longer than 1023 characters\n", equipFail},
        {"set name", append(ItemTestTables::kEquipmentSet, "2\t-\t77\t20\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n"),
         u"CItemManager::GetEquipmentSetParserToken Interactor A1 ID=2)\n", setFail},
        {"set race", append(ItemTestTables::kEquipmentSet, "2\t-\t18900\t10\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n"),
         u"此套裝組成的Item物品中沒有任何一件是限制種族的 EquipmentSetID[2]\n", setFail},
        {"set twice", append(ItemTestTables::kEquipmentSet, "2\t-\t18900\t20\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n"),
         u"此套裝的物品對應的Equipment的套裝ID不能同一種族對應兩件以上套裝 EquipmentSetID[2] EquipmentID[20] "
         u"Race[0]\n",
         setFail},
        // A race past the five race entries of the pieces is refused, not stored.
        {"set race past 4",
         [](ItemTestTables& t) {
             // The item is made complete first, with its race flag, race 5 and an equipment row,
             // so that the set row is the first to fail. The pieces hold entries for races 0 to 4,
             // and 5 is the first number past them.
             t.Append(ItemTestTables::kItemset, ItemTestTables::ItemRow(60, 101, 8, {{7, "5"}, {13, "5"}}));
             t.Append(ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(60));
             t.Append(ItemTestTables::kEquipmentSet, "2\t-\t18900\t60\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n");
         },
         u"CItemManager::GetEquipmentSetParserToken EquipmentSetID[2] Race[5] > 4\n", setFail},
        {"set id", append(ItemTestTables::kEquipmentSet, "10000\t-\t18900\t40\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n"),
         u"CItemManager::CheckEquipmentSetData() pEquipmentSetAttr->nEquipmentSetID=10000\n", setFail},
        {"set piece", append(ItemTestTables::kEquipmentSet, "2\t-\t18900\t40,60\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n"),
         u"CItemManager::CheckEquipmentSetData() Project setting Error!! ItemID NotFound, SetID=2, ItemID=60)\n",
         setFail},
        {"set taken", append(ItemTestTables::kEquipmentSet, "1\t-\t18900\t40\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n"),
         u"CItemManager::LoadEquipmentSetData nEquipmentSetID=1 Error\n", setFail},
        {"set stage add-on", append(ItemTestTables::kEquipmentSet, "2\t-\t18900\t40\tSTR_1\tBAD_2\tNONE\tNONE\t0\t0\t0\n"),
         u"CItemManager::ItemAddOnPraser() GetAddiTokenDataByEngName\n", setFail},
        {"stone add-on", append(ItemTestTables::kMountStone, "50\t-\t-\t1\tSTR5\n"),
         u"CItemManager::ItemAddOnPraser() THE SUB COLUMN NUMBER OF POWER COLUMN NO MATCH. Now=1, Max=2\n", stoneFail},
        {"stone columns", append(ItemTestTables::kMountStone, "50\t1\n"),
         u"CItemManager::LoadMountStoneData() Column=2, Correct Column=5\n", stoneFail},
        {"stone taken", append(ItemTestTables::kMountStone, "40\t-\t-\t1\tNONE\n"),
         u"CItemManager::LoadMountStoneData() Item ID error! [40]\n", stoneFail},
        {"stone beyond", append(ItemTestTables::kMountStone, "262144\t-\t-\t1\tNONE\n"),
         u"CItemManager::LoadMountStoneData() Item ID error! [262144]\n", stoneFail},
        {"identify columns", append(ItemTestTables::kIdentify, "16\t1\n"),
         u"CItemManager::LoadIdentifyTheAttribute() LoadIdentifyTheAttribute=2, Correct Column=3\n", identifyFail},
        {"classify columns", append(ItemTestTables::kClassify, "3\t-\n"),
         u"CItemManager::Init() ClassifyInfo nIndex=2, Correct Column=30\n", classifyFail},
        {"classify empty class",
         append(ItemTestTables::kClassify, ItemTestTables::Join(ItemTestTables::Filled(30, "1", {{0, ""}}))),
         u"CItemManager::Init() ClassifyInfo szstrParserData[0].isempty\n", classifyFail},
        {"exchange columns", append(ItemTestTables::kExchange, "5\t-\n"),
         u"CItemManager::LoadExchangeItemData() Column=2, Correct Column=38\n", exchangeFail},
        {"exchange npcs", exchange({{2, ""}}), u"CItemManager::GetExchangeItemDataParserToken() vecwNPCID size = 0\n",
         exchangeFail},
        {"exchange given parts", exchange({{6, "30"}}),
         u"CItemManager::GetExchangeItemDataParserToken() nTokenCount2 size != 2\n", exchangeFail},
        {"exchange given item", exchange({{6, "55,1"}}),
         u"CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = 55 || Size > 99, Size = 1\n",
         exchangeFail},
        {"exchange given empty", exchange({{6, ""}}),
         u"CItemManager::GetExchangeItemDataParserToken() vecoExchangeItem size = 0\n", exchangeFail},
        {"exchange need parts", exchange({{7, "10,1"}}),
         u"CItemManager::GetExchangeItemDataParserToken() nTokenCount2 size != 3\n", exchangeFail},
        {"exchange need count", exchange({{7, "10,100,0"}}),
         u"CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = 10 || Size > 99, Size = 100\n",
         exchangeFail},
        {"exchange given count 0", exchange({{6, "30,0"}}),
         u"CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = 30 || Size > 99, Size = 0\n",
         exchangeFail},
        {"exchange need count -1", exchange({{7, "10,-1,0"}}),
         u"CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = 10 || Size > 99, Size = -1\n",
         exchangeFail},
        {"exchange must count 0", exchange({{8, "30,0,0"}}),
         u"2 CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = 30 || Size > 99, Size = 0\n",
         exchangeFail},
        {"exchange need twice", exchange({{7, "10,1,0;10,2,0"}}),
         u"CItemManager::GetExchangeItemDataParserToken() SameItemID in Single Row Data, SerialID = 5, ItemID = 10\n",
         exchangeFail},
        {"exchange must parts", exchange({{8, "30,1"}}),
         u"2 CItemManager::GetExchangeItemDataParserToken() nTokenCount2 size != 3\n", exchangeFail},
        {"exchange must item", exchange({{8, "55,1,0"}}),
         u"2 CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = 55 || Size > 99, Size = 1\n",
         exchangeFail},
        {"exchange must twice", exchange({{8, "30,1,0;30,1,0"}}),
         u"2A CItemManager::GetExchangeItemDataParserToken() SameItemID in Single Row Data, SerialID = 5, ItemID = "
         u"30\n",
         exchangeFail},
        {"exchange must in need", exchange({{8, "10,1,0"}}),
         u"2B CItemManager::GetExchangeItemDataParserToken() SameItemID in Single Row Data, SerialID = 5, ItemID = "
         u"10\n",
         exchangeFail},
        {"exchange sizes", exchange({{7, "NONE"}, {9, "0"}}),
         u"CItemManager::GetExchangeItemDataParserToken() unCompleteSize(0) > vecoNeedItemsize(0) || "
         u"(unCompleteSize(>0) && vecoNeedItemsize(=0)) (pExchangeItemAttr->unCompleteSize + "
         u"pExchangeItemAttr->vecoMustHaveItem.size()) > 10 || <= 0\n",
         exchangeFail},
        {"exchange complete size", exchange({{9, "3"}}),
         u"CItemManager::GetExchangeItemDataParserToken() unCompleteSize(3) > vecoNeedItemsize(2) || "
         u"(unCompleteSize(>0) && vecoNeedItemsize(=0)) (pExchangeItemAttr->unCompleteSize + "
         u"pExchangeItemAttr->vecoMustHaveItem.size()) > 10 || <= 0\n",
         exchangeFail},
        {"exchange group string",
         [](ItemTestTables& t) {
             // Row 5 ties group 7 to string 100. Row 6 names the same group with string 101, so
             // the second row is the one reported.
             t.Append(ItemTestTables::kExchange,
                      ItemTestTables::ExchangeRow(5, {{3, "7"}, {4, "100"}}) +
                          ItemTestTables::ExchangeRow(6, {{3, "7"}, {4, "101"}}));
         },
         u"CItemManager::LoadExchangeItemData() GroupStrID Not The Same As Before! SerialID=[6], GroupID=[7], "
         u"GroupStrID=[101]\n",
         exchangeFail},
        {"exchange group id",
         [](ItemTestTables& t) {
             // The other direction: string 100 belongs to group 7 and is then claimed by group 8.
             // Together the two entries hold groups and strings to a one-to-one match.
             t.Append(ItemTestTables::kExchange,
                      ItemTestTables::ExchangeRow(5, {{3, "7"}, {4, "100"}}) +
                          ItemTestTables::ExchangeRow(6, {{3, "8"}, {4, "100"}}));
         },
         u"CItemManager::LoadExchangeItemData() GroupID Not The Same As Before! SerialID=[6], GroupID=[8], "
         u"GroupStrID=[100]\n",
         exchangeFail},
        {"exchange taken",
         [](ItemTestTables& t) {
             // The same serial twice is not a falling order, so it is reported as taken and fails
             // with -1. A smaller serial after a larger one throws instead, as the test of rising
             // ids shows.
             t.Append(ItemTestTables::kExchange, ItemTestTables::ExchangeRow(5) + ItemTestTables::ExchangeRow(5));
         },
         u"CItemManager::LoadExchangeItemData() SerialID Have Data Before! [5]\n", exchangeFail},
        {"exchange beyond", exchange({{0, "2048"}}),
         u"CItemManager::LoadExchangeItemData() SerialID[2048] out of range 0-2047\n", exchangeFail},
        {"lowering value", append(ItemTestTables::kLowerLev, ItemTestTables::LowerLevRow(1, "101")),
         u"CItemManager::GetEquipLowerLevParserToken pEquipLowerLevAttr->arryEquipLowerLevProb[i] > 1000\n",
         lowerFail},
        {"lowering columns", append(ItemTestTables::kLowerLev, "1\t-\n"),
         u"CItemManager::LoadEquipLowerLevData() Column=2, Correct Column=12\n", lowerFail},
        {"lowering taken",
         append(ItemTestTables::kLowerLev, ItemTestTables::LowerLevRow(1) + ItemTestTables::LowerLevRow(1)),
         u"CItemManager::LoadEquipLowerLevData() SerialID Have Data Before! [1]\n", lowerFail},
        {"lowering beyond", append(ItemTestTables::kLowerLev, ItemTestTables::LowerLevRow(32)),
         u"CItemManager::LoadEquipLowerLevData() SerialID[32] out of range 0-31\n", lowerFail},
        {"lowering long line", append(ItemTestTables::kLowerLev, std::string(5000, 'x') + "\n"),
         u"wszBuff is too short 16, nReadLen = 4096\n", lowerFail},
        {"lowering missing", [](ItemTestTables& t) { t.Remove(ItemTestTables::kLowerLev); },
         u"OpenFile[..\\RiriData\\Common1\\EquipLowerLev.KDat] fall !!!\n)\n", lowerFail},
        {"key columns", append(ItemTestTables::kLowerLevKey, "1\t-\n"),
         u"CItemManager::LoadEquipLowerLevIndexData() Column=2, Correct Column=12\n", keyFail},
        {"key names no row", append(ItemTestTables::kLowerLevKey, ItemTestTables::LowerLevRow(1, "5")),
         u"GetEquipLowerLevData ID[1 Key[5] error\n", keyFail},
        {"key taken",
         append(ItemTestTables::kLowerLevKey, ItemTestTables::LowerLevRow(1, "0") + ItemTestTables::LowerLevRow(1, "0")),
         u"CItemManager::LoadEquipLowerLevIndexData() SerialID Have Data Before! [1]\n", keyFail},
        {"key beyond", append(ItemTestTables::kLowerLevKey, ItemTestTables::LowerLevRow(32, "0")),
         u"CItemManager::LoadEquipLowerLevIndexData() SerialID[32] out of range 0-31\n", keyFail},
        {"key long line", append(ItemTestTables::kLowerLevKey, std::string(5000, 'x') + "\n"),
         u"wszBuff is too short 17, nReadLen = 4096\n", keyFail},
        {"info columns", append(ItemTestTables::kItemInfo, "30\t-\n"),
         u"CItemManager::LoadItemInfo() Column=2, Correct Column=22\n", u"CItemManager::LoadItemInfo() Column=2"},
        {"info source string", append(ItemTestTables::kItemInfo, ItemTestTables::ItemInfoRow(30, {{10, "77"}})),
         u"CItemManager::LoadItemInfo() ItemID get source StringID=30 error\n",
         u"CItemManager::LoadItemInfo() nItemID=30 Error\n"},
        {"info purpose string", append(ItemTestTables::kItemInfo, ItemTestTables::ItemInfoRow(30, {{21, "11520;77"}})),
         u"CItemManager::LoadItemInfo() ItemID get purpose StringID=30 error\n",
         u"CItemManager::LoadItemInfo() nItemID=30 Error\n"},
        {"info order",
         append(ItemTestTables::kItemInfo, ItemTestTables::ItemInfoRow(30) + ItemTestTables::ItemInfoRow(20)),
         u"CItemManager::LoadItemInfo() error unItemID=20\n", u"CItemManager::LoadItemInfo() error unItemID=20\n"},
        {"info beyond", append(ItemTestTables::kItemInfo, ItemTestTables::ItemInfoRow(0x40000)),
         u"CItemManager::LoadItemInfo() nItemID=262144 Error\n", u"CItemManager::LoadItemInfo() nItemID=262144 Error\n"},
    };
}

// Adds a loop over bad rows to the item fixture, shared by the two lists above. The tests that use
// it decide beforehand what the skill, state, talent and career tables hold.
class ItemTableErrorsTest : public ItemManagerTest {
protected:
    // Each case starts from unchanged sample tables, so only one fault is present at a time. The
    // log is opened before the load to catch each line of it, and it is new for each case.
    void Run(const std::vector<SBadRow>& cases) {
        for (const SBadRow& c : cases) {
            SCOPED_TRACE(c.name);
            ItemTestTables tables;
            c.change(tables);
            KLogCapture log;
            // Exactly -1 is expected: Load answers -100 when the strings fail, which would mean
            // that the item tables were never reached.
            EXPECT_EQ(Load(tables), -1);
            // The rule's line is logged as it stands, nothing appended.
            const std::vector<std::u16string> messages = log.Messages();
            // Looks for a message equal to the expected one, not for a part of it. The summary
            // below is searched as a part, because some entries give only the beginning of a line.
            EXPECT_NE(std::find(messages.begin(), messages.end(), c.line), messages.end()) << log.Dump();
            EXPECT_TRUE(log.Contains(c.summary)) << log.Dump();
            // Rows read before the bad one must still be there. This works after a failed start
            // because Load stores the manager before it runs Init.
            if (c.keptItem) EXPECT_NE(Item(c.keptItem), nullptr);
        }
    }
};

TEST_F(ItemTableErrorsTest, EveryItemRuleFailsInitWithItsLineAndKeepsTheRowsBefore) {
    // The tables the checks read: skill 1/1 (no states), skill 2/1 applying
    // the unknown state 88, skill 3/1; state 5; talent 5; career 3.
    SkillTableFill::AddSkill(1, 1, 0, {});
    // Skill 2 exists but applies state 88, which is never added. It separates the two answers: an
    // unknown skill 9 fails as Err.510, and skill 2 passes that check and fails as Err.510a.
    SkillTableFill::AddSkill(2, 1, 4, {88});
    SkillTableFill::AddSkill(3, 1, 0, {});
    SkillTableFill::AddState(5);
    SkillTableFill::AddTalent(5);
    SkillTableFill::AddCareer(3, 0);
    // Run comes after the tables are filled. Load starts only the string and item managers anew,
    // so these entries serve the whole list of cases.
    Run(ItemRowCases());
}

TEST_F(ItemTableErrorsTest, EveryOtherTableErrorFailsInitWithItsLine) { Run(OtherTableCases()); }

// A doubled key row is said on the console as well as in the log.
TEST_F(ItemTableErrorsTest, ADoubledLoweringKeyRowIsSaidOnTheConsoleToo) {
    ItemTestTables tables;
    tables.Append(ItemTestTables::kLowerLevKey,
                  ItemTestTables::LowerLevRow(1, "0") + ItemTestTables::LowerLevRow(1, "0"));
    // The capture is opened just before the load and closed by fetching the text, so only what the
    // load prints is searched. The expectation between the two does not leave the test, so the
    // capture is closed even if it fails.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Load(tables), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "CItemManager::LoadEquipLowerLevIndexData() SerialID Have Data Before! [1]\n"),
              std::string::npos);
}

// The counterpart to the bad rows: the same functions and classes with values that pass. Skill 1
// now applies state 5, which exists.
TEST_F(ItemManagerTest, RowsThatPassTheChecksWithTheirTablesLoad) {
    SkillTableFill::AddSkill(1, 1, 8, {5});
    SkillTableFill::AddState(5);
    SkillTableFill::AddTalent(5);
    SkillTableFill::AddCareer(1, 0);
    SkillTableFill::AddCareer(3, 1);
    ItemTestTables tables;
    // The values sit at the accepted end of the limits: 1000 percent for the skill stone, where
    // 1001 is refused, and 99 pieces of item 30, which stacks. In the bad rows 100 pieces of item
    // 10 failed.
    tables.Append(ItemTestTables::kItemset,
                  ItemTestTables::ItemRow(50, 200, 1, {{5, "1,1"}}) + ItemTestTables::ItemRow(60, 211, 8, {{5, "5"}}) +
                      ItemTestTables::ItemRow(70, 507, 8, {{5, "5,1000,0"}}) +
                      ItemTestTables::ItemRow(80, 200, 25, {{5, "3,1,1,1,1"}}) +
                      ItemTestTables::ItemRow(90, 200, 43, {{5, "0,0,30,99,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}}));
    ASSERT_EQ(Load(tables), 0);
    for (uint32_t id : {50u, 60u, 70u, 80u, 90u}) EXPECT_NE(Item(id), nullptr) << id;
}

// Tables whose ids must rise: a smaller id after a larger one stops the start with a throw, where
// other bad rows return -1. The last entry shows that a set row with the wrong number of columns
// is treated in the same hard way.
TEST_F(ItemManagerTest, IdsThatDoNotRiseAreFatal) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::u16string line;
    };
    const std::vector<Case> cases = {
        {"items", ItemTestTables::kItemset, ItemTestTables::ItemRow(30, 200, 8) + ItemTestTables::ItemRow(10, 0, 8),
         u"CItemManager::LoadItemData() error unItemID=10\n"},
        {"names", ItemTestTables::kMultiLang, "20\ta\tb\n10\ta\tb\n", u"CItemManager::LoadItemMultiLangData() error nID=10\n"},
        {"equipment", ItemTestTables::kEquipment, ItemTestTables::EquipmentRow(20) + ItemTestTables::EquipmentRow(10),
         u"CItemManager::LoadEquipmentData error unItemID=10\n"},
        {"sets", ItemTestTables::kEquipmentSet,
         "3\t-\t18900\t20\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n2\t-\t18900\t40\tNONE\tNONE\tNONE\tNONE\t0\t0\t0\n", u"CItemManager::LoadEquipmentSetData error nEquipmentSetID=2\n"},
        {"stones", ItemTestTables::kMountStone, "40\t-\t-\t1\tNONE\n30\t-\t-\t1\tNONE\n",
         u"CItemManager::LoadMountStoneData() error unMountStoneID=30\n"},
        {"classes", ItemTestTables::kClassify,
         ItemTestTables::Join(ItemTestTables::Filled(30, "1", {{0, "5"}})) +
             ItemTestTables::Join(ItemTestTables::Filled(30, "1", {{0, "3"}})),
         u"CItemManager::LoadItemClassifyData error nSerialID=3\n"},
        {"exchange", ItemTestTables::kExchange, ItemTestTables::ExchangeRow(6) + ItemTestTables::ExchangeRow(5),
         u"CItemManager::LoadExchangeItemData() error unSerialID=5\n"},
        {"set columns", ItemTestTables::kEquipmentSet, "1\t2\n",
         u"CItemManager::LoadEquipmentSetData() Columns=2, Correct Columns=11\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemTestTables tables;
        // Replaces the whole file and does not append to it, so the two rows given are the only
        // ones and the order between them is what is tested.
        tables.Set(c.file, c.text);
        KLogCapture log;
        // The throw passes through Load itself, so no return code is seen. The manager was stored
        // before that, but the cases do not use it.
        EXPECT_THROW(Load(tables), const char16_t*);
        if (!c.line.empty()) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_TRUE(log.Contains(u"Fatal error!!") || log.Contains(u"ERROR")) << log.Dump();
        // Needed inside the loop: the next case expects a throw of its own and should start from
        // an empty history.
        ResetExceptionHistory();
    }
}

// --- equipment tables ------------------------------------------------------------------------------------------

TEST_F(ItemManagerTest, EquipmentSetsStonesAndLoweringTablesAreRead) {
    ItemTestTables tables;
    Switches().Set(FO_ENABLEBOWATTACKCONSTANT, 0);
    // The options are stored as plain words, and this one is read as a float, so 1.5 is written
    // through a float view of the block. The bow's attack cell of 100 then loads as 150.
    reinterpret_cast<float*>(&Switches().Options())[FO_ENABLEBOWATTACKCONSTANT] = 1.5f;
    tables.Append(ItemTestTables::kItemset, ItemTestTables::ItemRow(50, 10, 8) +
                                                ItemTestTables::ItemRow(60, 101, 8, {{7, "5"}}) +
                                                ItemTestTables::ItemRow(80, 102, 8, {{7, "5"}}));
    // Names of add-ons are read in any case, so "str_2" counts as STR. An entry with value 0 is
    // dropped, and negative values are kept. Items 60 and 80 get plain rows because they are
    // pieces of the set below.
    tables.Append(ItemTestTables::kEquipment,
                  ItemTestTables::EquipmentRow(50, {{16, "100"}, {17, "5"}, {19, "0"}, {20, "str_2,PHYATK_0,MP_-3"}}) +
                      ItemTestTables::EquipmentRow(60) + ItemTestTables::EquipmentRow(80));
    // The four stage cells are STR_1, NONE, none and CON_2. The middle two add nothing, and the
    // small spelling shows that case does not matter here either.
    tables.Set(ItemTestTables::kEquipmentSet,
               "1\t-\t18900\t20,60,80\tSTR_1\tNONE\tnone\tCON_2\t0\t4\t0\n");
    // Number 200 lies outside the list and must be passed over without failing the table. The
    // cells "1" and "TRUE" are both taken as yes.
    tables.Set(ItemTestTables::kIdentify, "16\tPHYATK\t1\n200\tX\t1\n44\tRUNRATE\tTRUE\n");
    // Row 3 stands before row 0 and the table still loads, so this table does not need rising ids,
    // unlike the ones tested above.
    tables.Set(ItemTestTables::kLowerLev, ItemTestTables::LowerLevRow(3, "100") + ItemTestTables::LowerLevRow(0, "0"));
    // Names lowering row 3, which must exist: a key that points to a missing row fails the start.
    // Row 31 is the last one the table holds.
    tables.Set(ItemTestTables::kLowerLevKey, ItemTestTables::LowerLevRow(31, "3"));
    ASSERT_EQ(Load(tables), 0);
    const SEQUIPMENTATTR* bow = nullptr;
    ASSERT_EQ(m_pItems->GetEquipmentData(50, bow), 0);
    EXPECT_EQ(bow->nAttack1, 150);
    // Number 47 comes in front with value 5, the number given in column 17, ahead of the add-ons
    // named in the list. PHYATK_0 is missing from the result because its value is 0.
    EXPECT_EQ(bow->vecAddOn, (AddOnList{{47, 5}, {11, 2}, {1, -3}}));
    EXPECT_EQ(bow->bHasAddOn, 1u);
    const SEQUIPMENTSETATTR* set = nullptr;
    ASSERT_EQ(m_pItems->GetEquipmentSetData(1, set), 0);
    EXPECT_EQ(set->strSetName, u"Test Set");
    // The totals add up the stages: entry 0 holds number 11 with 1, entry 2 still holds the same,
    // and entry 3 adds number 12 with 2. The stage list two lines on holds only what the last
    // stage itself brings.
    EXPECT_TRUE(set->arrvecTotalAddOn[0] == (AddOnList{{11, 1}}));
    EXPECT_TRUE(set->arrvecTotalAddOn[2] == (AddOnList{{11, 1}}));
    EXPECT_TRUE(set->arrvecTotalAddOn[3] == (AddOnList{{11, 1}, {12, 2}}));
    EXPECT_TRUE(set->arrvecStageAddOn[3] == (AddOnList{{12, 2}}));
    EXPECT_EQ(set->wTalentID2, 4);
    const SEQUIPMENTATTR* piece = nullptr;
    ASSERT_EQ(m_pItems->GetEquipmentData(60, piece), 0);
    // The loader of the sets writes back into the equipment records. Piece 60 therefore knows set
    // 1, both under race 0 and as its plain set number, although its own row did not say so.
    EXPECT_EQ(piece->arrnSetIDByRace[0], 1);
    EXPECT_EQ(piece->nSetID, 1);
    EXPECT_EQ(m_pItems->GetIdentifyTheAttribute(16), 1);
    EXPECT_EQ(m_pItems->GetIdentifyTheAttribute(44), 1);
    EXPECT_EQ(m_pItems->GetIdentifyTheAttribute(93), 0);
    EXPECT_EQ(m_pItems->IsIdentifyTheAttribute(16), 1);
    EXPECT_EQ(m_pItems->IsIdentifyTheAttribute(93), 0);
    const SEQUIPLOWERLEVATTR* lower = nullptr;
    ASSERT_EQ(m_pItems->GetEquipLowerLevData(3, lower), 0);
    // The cell "100" is stored as 1000, ten times the number given.
    EXPECT_EQ(lower->arryEquipLowerLevProb[0], 1000);
    // 32 is the first number outside the table. The pointer held a good record from the call
    // before and must be null now, so a caller who ignores the code does not go on with the old
    // row.
    EXPECT_EQ(m_pItems->GetEquipLowerLevData(32, lower), -1);
    EXPECT_EQ(lower, nullptr);
    const SEQUIPLOWERLEVKEY* key = nullptr;
    ASSERT_EQ(m_pItems->GetEquipLowerLevIndexData(31, key), 0);
    EXPECT_EQ(key->arrnLowerLevSerial[9], 3);
    const SMOUNTSTONEDATA* stone = nullptr;
    EXPECT_EQ(m_pItems->GetMountStoneData(40, stone), 0);
    EXPECT_EQ(m_pItems->GetMountStoneData(0xFFFF, stone), -1);
}

// --- look-ups and queries ----------------------------------------------------------------------------------------

TEST_F(ItemManagerTest, LookUpsAnswerInsideTheirKeyRanges) {
    ItemTestTables tables;
    // Row 0 stands between 5 and 9 and does not count as a falling id, so the table loads. Row 9
    // is closed by a 0 in column 11, which is the column edition 1 reads for region 0.
    tables.Set(ItemTestTables::kExchange, ItemTestTables::ExchangeRow(5) + ItemTestTables::ExchangeRow(0) +
                                              ItemTestTables::ExchangeRow(9, {{11, "0"}, {2, "7"}}));
    tables.Set(ItemTestTables::kItemInfo, ItemTestTables::ItemInfoRow(30, {{2, "1"}, {4, "1"}, {10, "11520"}, {13, "1"}}));
    ASSERT_EQ(Load(tables), 0);
    // A pointer that is neither null nor valid, never read through. It shows that a failed look-up
    // sets the result to null and does not leave it as it was.
    const SITEMATTR* attr = reinterpret_cast<const SITEMATTR*>(1);
    EXPECT_EQ(m_pItems->GetItemData(0, attr), -1);
    EXPECT_EQ(attr, nullptr);
    // 0x40000 is the first id past the table; ids 0 and 0x40000 are the two ends that must be
    // refused.
    EXPECT_EQ(m_pItems->GetItemData(0x40000, attr), -1);
    EXPECT_EQ(m_pItems->GetItemData(10, attr), 0);
    EXPECT_EQ(m_pItems->GetExchangeItemData(2048), nullptr);
    EXPECT_NE(m_pItems->GetExchangeItemData(5), nullptr);
    EXPECT_EQ(m_pItems->GetExchangeItemData(9), nullptr);  // closed in this edition: not kept
    const auto* npc = m_pItems->GetLinkExchangeItemDataByNPCID(7);
    ASSERT_NE(npc, nullptr);
    // Rows 5 and 9 both name this NPC, yet only one is linked: the closed row is left out of the
    // links as well.
    EXPECT_EQ(npc->size(), 1u);
    EXPECT_EQ(m_pItems->GetLinkExchangeItemDataByNPCID(9), nullptr);
    KBasicString source, purpose;
    // The source comes from the flags in columns 2 and 4, which stand for texts 1 and 3, and from
    // the extra string in column 10. The purpose flags have columns of their own, and column 13
    // gives the third.
    m_pItems->GenItemInfo(30, source, purpose);
    EXPECT_EQ(source, u"Source 1、Source 3、Extra source");
    EXPECT_EQ(purpose, u"Purpose 3");
    // The region is changed after loading. The joining mark is chosen when the text is made, so no
    // new load is needed.
    Region().Set(3);
    KBasicString english;
    m_pItems->GenItemInfo(30, english, purpose);
    EXPECT_EQ(english, u"Source 1, Source 3, Extra source");
    KBasicString none(u"x");
    // Item 10 has no information row, so the text passed in stays as it was. The same object is
    // given for both results, which does no harm as neither is written.
    m_pItems->GenItemInfo(10, none, none);
    EXPECT_EQ(none, u"x");

    EXPECT_EQ(m_pItems->GetItemClassName(116), u"Back");
    EXPECT_EQ(m_pItems->GetItemClassName(514), u"Class 514");
    // Class 150 has no name of its own and is shown by the general one. Class 606 is past the 606
    // names, counted from 0, and throws.
    EXPECT_EQ(m_pItems->GetItemClassName(150), u"Item");
    EXPECT_EQ(m_pItems->GetItemMainClassName(527), u"Special");
    EXPECT_THROW(m_pItems->GetItemClassName(606), const char16_t*);
    ResetExceptionHistory();
    // A class below 0 is as far outside the 606 names as one above 605:
    // both look-ups report it over the range instead of reading before the
    // table.
    for (const int32_t outside : {-1, -100, 606}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(m_pItems->GetItemClassName(outside), const char16_t*);
        ResetExceptionHistory();
        EXPECT_THROW(m_pItems->GetItemMainClassName(outside), const char16_t*);
        ResetExceptionHistory();
    }
    EXPECT_EQ(m_pItems->GetMaxStack(30), 99);
    EXPECT_EQ(m_pItems->GetMaxStack(10), 1);
    // The stack query throws for id 0 and for an unknown id, while the flag queries below answer 0
    // for the same. A caller with an id that may be wrong has to check it before asking for the
    // stack.
    EXPECT_THROW(m_pItems->GetMaxStack(0), const char16_t*);
    ResetExceptionHistory();
    EXPECT_THROW(m_pItems->GetMaxStack(55), const char16_t*);
    ResetExceptionHistory();
    // Item 30 is not equipment, so its greatest damage is 0 and its durability type, asked for
    // below, is 0 too.
    EXPECT_EQ(m_pItems->GetMaxDamage(10), 100);
    EXPECT_EQ(m_pItems->GetMaxDamage(30), 0);
    // The answer depends on the greatest damage of 100 and a bound of 5 in 100: 5 is still low and
    // gives 2, 6 gives 1, and 0 gives 3 for broken.
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(10, 5), 2);
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(10, 6), 1);
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(10, 0), 3);
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(30, 0), 0);
    // A second query over the same numbers with other codes: 1 for broken and 2 for low.
    EXPECT_EQ(m_pItems->GetEquipPicShowType(10, 0), 1);
    EXPECT_EQ(m_pItems->GetEquipPicShowType(10, 5), 2);
    // Two forms of one query: the one with an id answers 200, and the one with a record answers
    // 201. The suffix on 10u picks the form with the id. Item 30 gives -1.
    EXPECT_EQ(m_pItems->IsNoConsumeEquip(10u), 200);
    EXPECT_EQ(m_pItems->IsNoConsumeEquip(30u), -1);
    EXPECT_EQ(m_pItems->IsNoConsumeEquip(Item(10)), 201);
    EXPECT_EQ(m_pItems->IsNoConsumeEquip2(10), 201);
    EXPECT_EQ(m_pItems->CheckSystemFunctionFlag(30, ESFF_Pushable), 1);
    // Item 0 does not exist, and the query answers 0 for it, the same as for a flag that is not
    // set.
    EXPECT_EQ(m_pItems->CheckSystemFunctionFlag(0, ESFF_Pushable), 0);
    EXPECT_EQ(m_pItems->CheckItemUseFlag(20, EIUF_Race), 1);
    EXPECT_EQ(m_pItems->CheckUserFunctionFlag(20, 0xFF), 0);
    EXPECT_EQ(m_pItems->CheckItemTypeCanAuction(0), 1);
    EXPECT_EQ(m_pItems->GetItemTypeAuctionSearchCombine(0), 4);
    EXPECT_EQ(m_pItems->CheckItemTypeCanAuction(3), 0);
    EXPECT_EQ(m_pItems->IsPackForbid(8), 0);
    EXPECT_EQ(m_pItems->IsAnyPackForbid(), 0);
    m_pItems->SetItemFunctionUseItem(30, 4);
    EXPECT_EQ(m_pItems->GetItemFunctionUseItemID(), 30);
    EXPECT_EQ(m_pItems->GetItemFunctionUseItemIndex(), 4);
}

// The open flag of an exchange row is read from one of three columns per
// region 0-8. An edition with no open column leaves every row closed, in any
// region; only an edition that reads a column fails a region outside 0-8.
TEST_F(ItemManagerTest, ExchangeOpenFlagNeedsARegionColumnOnlyWhereOneIsRead) {
    // The tables are loaded in region 0 and edition 1 before the settings change, because the row
    // names items and the parser looks them up. The parser is then called directly on a row
    // already split.
    ItemTestTables tables;
    ASSERT_EQ(Load(tables), 0);
    std::vector<KBasicString> cols(38);
    std::string text = ItemTestTables::ExchangeRow(12);
    text.pop_back();  // the line's end
    // The row is plain ASCII, so each character can be widened to a text unit by itself.
    const KBasicString row(std::u16string(text.begin(), text.end()));
    ASSERT_EQ(KParseWideStringToToken(row.c_str(), cols.data(), u'\t', 38), 38);
    struct Case {
        int region, edition;
        int32_t rc;
        uint32_t open;
        bool columnLine;
    };
    // Columns 11 to 37 are the open columns: three for each of nine regions make 27, and 11 + 27 =
    // 38, the width of the row. Editions 7 and 0 read none of them, so even regions 9 and -1 pass
    // and the row is closed. Editions 1 and 5 do read one, and regions 9 and 12 have none.
    for (const Case& c : std::vector<Case>{{9, 7, 0, 0, false}, {-1, 0, 0, 0, false}, {9, 1, -1, 0, true},
                                           {12, 5, -1, 0, true}, {0, 2, 0, 1, false}}) {
        SCOPED_TRACE(c.region * 10 + c.edition);
        Region().Set(c.region);
        KSystemConfig::Instance()->m_nOpenVersion = c.edition;
        // A new record for each case, so an open flag set by one cannot be seen by the next.
        SEXCHANGEITEMATTR attr;
        KLogCapture log;
        EXPECT_EQ(m_pItems->GetExchangeItemDataParserToken(attr, cols.data()), c.rc);
        // The flag is compared only after success: a refused row leaves it without meaning.
        if (c.rc == 0) EXPECT_EQ(attr.bOpenInVersion, c.open);
        EXPECT_EQ(log.Contains(u"CItemManager::GetExchangeItemDataParserToken error! [11][38]\n"), c.columnLine);
    }
}

// An information row reads no region column: a region of 9 or more fails it,
// any region below 9 (a negative one too) reads it.
TEST_F(ItemManagerTest, InformationRowIsRefusedOnlyForARegionPastNine) {
    ItemTestTables tables;
    ASSERT_EQ(Load(tables), 0);
    // 22 is the column count the loader asks for; the split must give exactly this many before the
    // parser may index the cells.
    std::vector<KBasicString> cols(22);
    std::string text = ItemTestTables::ItemInfoRow(30);
    text.pop_back();  // the line's end
    const KBasicString row(std::u16string(text.begin(), text.end()));
    ASSERT_EQ(KParseWideStringToToken(row.c_str(), cols.data(), u'\t', 22), 22);
    // Regions 8 and 9 are the two sides of the limit. The region -1 passes, unlike in the item row
    // test below, because no column is chosen by it here.
    for (const auto& [region, rc] : std::vector<std::pair<int, int32_t>>{{-1, 0}, {0, 0}, {8, 0}, {9, -1}}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        SITEMINFO info;
        EXPECT_EQ(m_pItems->GetItemInfoParserToken(info, cols.data()), rc);
        if (rc == 0) EXPECT_EQ(info.unItemID, 30u);
    }
}

// The identification table reads no column by region: its rows fail only in
// a region of 9 or more, and every row clears the table first.
TEST_F(ItemManagerTest, IdentificationRowsAreRefusedOnlyForARegionPastNine) {
    ItemTestTables tables;
    // One row is enough: if the loader refuses it, there is nothing else that could leave the
    // number set.
    tables.Set(ItemTestTables::kIdentify, "16\tPHYATK\t1\n");
    ASSERT_EQ(Load(tables), 0);
    for (const auto& [region, rc] : std::vector<std::pair<int, int32_t>>{{-1, 0}, {0, 0}, {8, 0}, {9, -1}}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        // Reads the file again from the scratch folder, which is still there, this time under the
        // new region. The start was made in region 0 so that Load itself succeeds.
        EXPECT_EQ(m_pItems->LoadIdentifyTheAttribute(), rc);
        // In region 9 the value is 0 although the load before had set it to 1. The table is
        // cleared ahead of the refusal, so a failed reading does not keep the old values.
        EXPECT_EQ(m_pItems->GetIdentifyTheAttribute(16), rc == 0 ? 1 : 0);
    }
}

// An item row reads its icon and open columns by region: a region below 0
// fails the row as one of 9 or more does, instead of reading before it.
TEST_F(ItemManagerTest, AnItemRowIsRefusedForARegionOutsideZeroToEight) {
    ItemTestTables tables;
    ASSERT_EQ(Load(tables), 0);
    std::string text = ItemTestTables::ItemRow(10, 0, 8);
    text.pop_back();  // the line's end
    // The cells below are views into this string, so it must live, unchanged, as long as they are
    // used. The other tests of this kind split into strings of their own.
    const std::u16string row(text.begin(), text.end());
    std::u16string_view cols[71];
    ASSERT_EQ(KSplitWideStringView(row, cols, u'\t', 71), 71);
    for (const auto& [region, rc] : std::vector<std::pair<int, int32_t>>{{-1, -1}, {0, 0}, {8, 0}, {9, -1}}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        // The record starts empty for each region, and the id 10 in it proves that the row was
        // really read when the code is 0.
        SITEMATTR attr;
        EXPECT_EQ(m_pItems->GetItemDataParserToken(attr, cols), rc);
        if (rc == 0) EXPECT_EQ(attr.unItemID, 10u);
    }
}

// A class, main class or region whose string is missing keeps what the string
// manager answers for it: the edition's error text, or, in an edition without
// one, the general item name the class names start from. A tip that names
// such a class shows a text; it does not stop the game.
TEST_F(ItemManagerTest, AClassWithoutItsStringKeepsTheStringManagersAnswer) {
    // For each edition, the texts expected for a class and for a region whose strings are missing.
    // The class falls back to the general item name in edition 0, while the region has no such
    // fallback and stays empty.
    struct SCase {
        const char* name;
        int32_t edition;
        std::u16string className200;   // string 19600 is not in the table
        std::u16string region0;        // nor is 19400
    };
    const SCase cases[] = {
        {"edition 1 names the missing id", 1, u"[ERRORSTRING=19600]", u"[ERRORSTRING=19400]"},
        {"edition 5 says so", 5, u"ERRORSTRING", u"ERRORSTRING"},
        {"edition 0 keeps the general name", 0, u"Item", u""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A scope inside the loop, so the edition goes back to the fixture's value after each
        // case. It is set before the load, as the strings and the names are read under it.
        ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, c.edition);
        ASSERT_EQ(Load(ItemTestTables()), 0);
        // Clears what loading may have recorded, so the look-ups below start clean. They must
        // return a text and not throw.
        ResetExceptionHistory();
        EXPECT_EQ(std::u16string(m_pItems->GetItemClassName(200).c_str()), c.className200);
        // A class whose string does exist is asked in between. It shows that the error texts
        // belong to the missing strings and not to the edition as a whole.
        EXPECT_EQ(std::u16string(m_pItems->GetItemClassName(116).c_str()), u"Back");
        EXPECT_EQ(std::u16string(m_pItems->GetRegionName(0).c_str()), c.region0);
        EXPECT_EQ(std::u16string(m_pItems->GetItemMainClassName(527).c_str()), u"Special");
    }
}

TEST_F(ItemManagerTest, DurabilityBoundRoundsUp) {
    ItemTestTables tables;
    // With 30 as the greatest damage the bound is 30 * 5 / 100 = 1.5, rounded up to 2. An
    // endurance of 2 is therefore still low, and 3 is not.
    tables.Set(ItemTestTables::kEquipment,
               ItemTestTables::EquipmentRow(10, {{13, "30"}}) + ItemTestTables::EquipmentRow(20));
    ASSERT_EQ(Load(tables), 0);
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(10, 2), 2);
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(10, 3), 1);
    // The forms over an item record read its id and endurance from the head:
    // the identify flag beside the endurance does not count.
    CCompItemData record;
    // The first bytes hold the id 10. Byte 4 is the endurance, here 2, and the 0x04 in byte 5 is
    // the flag that must not be added to it.
    const uint8_t head[6] = {10, 0, 0, 1, 2, 0x04};
    std::memcpy(record.Head().m_abyHead, head, sizeof(head));
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(&record), 2);
    EXPECT_EQ(m_pItems->GetEquipPicShowType(&record), 2);
    // Only the endurance byte is changed from here on, so the answers move from low to broken and
    // then to normal while the id stays the same.
    record.Head().m_abyHead[4] = 0;
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(&record), 3);
    EXPECT_EQ(m_pItems->GetEquipPicShowType(&record), 1);
    record.Head().m_abyHead[4] = 3;
    EXPECT_EQ(m_pItems->GetEquipPicShowType(&record), 0);
    record.Head().m_abyHead[5] |= 0x40;  // id bit 17: item 0x2000A, which does not exist
    // The id reaches into byte 5: the bit adds 0x20000 to 10. If only the low bytes were read,
    // item 10 would be found and the type would not be 0.
    EXPECT_EQ(record.GetItemID(), 0x2000Au);
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(&record), 0);
    // The cast picks the form that takes a record; a bare nullptr would leave the choice of
    // overload unclear. The answer is 0, without a throw.
    EXPECT_EQ(m_pItems->GetEquipDurabilityType(static_cast<const CCompItemData*>(nullptr)), 0);
}

// Needs no fixture: these queries are static and work from fixed lists, with no table loaded.
TEST(ItemQueriesTest, ClassesPositionsColoursAndUnits) {
    struct Position {
        int32_t itemClass;
        uint8_t position;
    };
    // 17 means no position and is the answer for classes 15, 115 and 200 as well as for -1.
    // Several classes share a position, such as 100, 103 and 105 at 0, so the way back from a
    // position to a class is not unique.
    for (const Position& p : std::vector<Position>{{1, 8}, {113, 8}, {14, 6}, {15, 17}, {0, 6}, {100, 0}, {104, 1},
                                                   {102, 2}, {107, 3}, {109, 4}, {106, 5}, {110, 7}, {111, 9},
                                                   {112, 10}, {108, 11}, {114, 12}, {116, 16}, {115, 17}, {200, 17},
                                                   {2, 6}, {13, 6}, {103, 0}, {105, 0}, {101, 1}, {-1, 17}})
        EXPECT_EQ(CItemManager::TransEquipClassify2Index(p.itemClass), p.position) << p.itemClass;
    EXPECT_EQ(CItemManager::TransEquipIndex2EquipBDLIndex(3), 9);
    // Positions and model parts are two numberings of the same places. Position 13 is part 8, and
    // part 8 led back to 13 in the debug test. Position 3 has no model part and gets 9; part 9 in
    // turn gives 17, no position.
    EXPECT_EQ(CItemManager::TransEquipIndex2EquipBDLIndex(13), 8);
    EXPECT_EQ(CItemManager::TransEquipBDLIndex2EquipIndex(7), 12);
    EXPECT_EQ(CItemManager::TransEquipBDLIndex2EquipIndex(9), 17);
    // Agrees with the lines above: position 3 has no model part and answers 0, position 13 has one
    // and answers 1.
    EXPECT_EQ(CItemManager::IsModelEquipPos(3), 0);
    EXPECT_EQ(CItemManager::IsModelEquipPos(13), 1);
    EXPECT_EQ(CItemManager::IsMainHandWeaponClass(3), 1);
    EXPECT_EQ(CItemManager::IsMainHandWeaponClass(8), 0);
    EXPECT_EQ(CItemManager::IsEitherHandWeaponClass(6), 1);
    EXPECT_EQ(CItemManager::GetMountStoneEquipKind(15), 1);
    EXPECT_EQ(CItemManager::GetMountStoneEquipKind(112), 5);
    EXPECT_EQ(CItemManager::GetMountStoneEquipKind(114), 7);
    // Starts with a value that is no rank colour. Ranks 0 and 8 are refused, and the 7 must still
    // be there, so a refused call does not write the result.
    uint32_t colour = 7;
    EXPECT_EQ(CItemManager::GetEquipColorByRank(0, colour), -1);
    EXPECT_EQ(CItemManager::GetEquipColorByRank(8, colour), -1);
    EXPECT_EQ(colour, 7u);
    EXPECT_EQ(CItemManager::GetEquipColorByRank(2, colour), 0);
    // On a little-endian machine the word lies in memory as FF, 00, DC, 00: full alpha, no red,
    // green 0xDC, no blue. This is the same colour the chat test expects for a link with rank 2.
    EXPECT_EQ(colour, 0x00DC00FFu);
    // Every rank's colour word (bytes alpha, red, green, blue in memory).
    const uint32_t rankColours[8] = {0,          0xFFFFFFFFu, 0x00DC00FFu, 0xFF6432FFu,
                                     0xFF96C8FFu, 0x0061EBFFu, 0xFF6432FFu, 0xFF96C8FFu};
    for (uint8_t rank = 1; rank <= 7; ++rank) {
        // Set to 0 each time. Ranks 3 and 6 share a colour, as do 4 and 7, and a value left over
        // from an earlier round could otherwise hide a missing write.
        colour = 0;
        EXPECT_EQ(CItemManager::GetEquipColorByRank(rank, colour), 0) << int(rank);
        EXPECT_EQ(colour, rankColours[rank]) << int(rank);
    }
    for (const auto& [weaponClass, mainHand] :
         std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {3, 1}, {6, 0}, {11, 0}, {12, 1}, {13, 1}, {14, 0}})
        EXPECT_EQ(CItemManager::IsMainHandWeaponClass(weaponClass), mainHand) << weaponClass;
    for (const auto& [weaponClass, either] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {6, 1}, {7, 0}})
        EXPECT_EQ(CItemManager::IsEitherHandWeaponClass(weaponClass), either) << weaponClass;
    struct Unit {
        int32_t number, flag, unit, result;
    };
    // The same number 3 has unit 3 with flag 0 and unit 0 with flag 1, so the flag can change the
    // answer. Numbers without an entry return -1 and still write the unit 4, unlike the colour
    // query, which leaves its result alone.
    for (const Unit& u : std::vector<Unit>{{3, 0, 3, 0}, {3, 1, 0, 0}, {8, 1, 4, -1}, {44, 0, 1, 0}, {16, 0, 2, 0},
                                           {47, 0, 3, 0}, {83, 0, 4, -1}, {-1, 0, 4, -1}, {12, 0, 0, 0}}) {
        int32_t unit = -9;
        EXPECT_EQ(CItemManager::GetItemAdditiveUnit(u.number, unit, u.flag), u.result) << u.number;
        EXPECT_EQ(unit, u.unit) << u.number;
    }
    // Class 116 counts as armour and 106 does not. Neither answer depends on the other fields,
    // which stay at their defaults.
    SITEMATTR armour;
    armour.wClassify = 116;
    EXPECT_TRUE(armour.IsArmourClass());
    armour.wClassify = 106;
    EXPECT_FALSE(armour.IsArmourClass());
    // The static form takes a null record and answers 0, so a caller may pass on the result of a
    // failed look-up.
    EXPECT_EQ(SITEMATTR::HasSystemFunctionFlag(nullptr, 1), 0);
}

// --- exchange requests ------------------------------------------------------------------------------------------

TEST_F(ItemManagerTest, ExchangeRequestsCompleteByTheirLists) {
    ItemTestTables tables;
    // Row 5 wants item 10 as one of its needs and item 30 twice as an item that must be there. Row
    // 6 asks for three completed needs from a list of two, which the loader accepts only because
    // column 10 allows an item to be repeated; without it such a row is refused.
    tables.Set(ItemTestTables::kExchange,
               ItemTestTables::ExchangeRow(5, {{8, "30,2,0"}}) +
                   ItemTestTables::ExchangeRow(6, {{7, "10,1,0;20,1,0"}, {9, "3"}, {10, "1"}}));
    ASSERT_EQ(Load(tables), 0);
    // The count is taken from the whole list while at most ten entries are copied, because the
    // request has room for ten. The third member of an entry is left at its default.
    auto request = [](uint32_t serial, uint16_t npc, std::vector<std::pair<int32_t, uint8_t>> items) {
        SExchangeRequest r;
        r.unSerialID = serial;
        r.wNPCID = npc;
        r.byCount = uint8_t(items.size());
        for (size_t i = 0; i < items.size() && i < 10; ++i) r.aItem[i] = {items[i].first, items[i].second, {}};
        return r;
    };
    struct Case {
        const char* name;
        SExchangeRequest r;
        int32_t result;
    };
    // Only the count is raised to 11; two entries are filled. The request must be refused for its
    // count, since entries past the tenth do not exist.
    SExchangeRequest tooMany = request(5, 7, {{10, 1}, {30, 2}});
    tooMany.byCount = 11;
    // The first case is the complete request, and the others change one thing each: the NPC, a
    // missing item, a count, one need too many, a repeated item, the serial. The last one gives
    // item 10 three times to row 6, where repeating is allowed, and passes.
    for (const Case& c : std::vector<Case>{
             {"complete", request(5, 7, {{10, 1}, {30, 2}}), 0},
             {"other npc", request(5, 9, {{10, 1}, {30, 2}}), -1},
             {"without the must-have", request(5, 7, {{10, 1}}), -1},
             {"wrong count", request(5, 7, {{10, 2}, {30, 2}}), -1},
             {"two needs of one", request(5, 7, {{10, 1}, {20, 2}, {30, 2}}), -1},
             {"repeated item", request(5, 7, {{10, 1}, {10, 1}, {30, 2}}), -1},
             {"unknown serial", request(4, 7, {{10, 1}}), -1},
             {"more than ten", tooMany, -1},
             {"repeat allowed", request(6, 8, {{10, 1}, {10, 1}, {10, 1}}), 0},
         }) {
        EXPECT_EQ(m_pItems->CheckExchangeItem(c.r), c.result) << c.name;
    }
}

// --- the name dump -------------------------------------------------------------------------------------------------

TEST_F(ItemManagerTest, TheNameDumpIsWrittenInsteadOfStarting) {
    Region().Set(2);
    // This switch turns the start into a dump. The fixture holds a scope over it, so the tests
    // that follow load normally again.
    KSystemConfig::Instance()->m_bSaveItemNameTrans = 1;
    ItemTestTables tables;
    std::string lang = tables.Get(ItemTestTables::kMultiLang);
    // 49 characters of three UTF-8 bytes each. The name is long enough to show that the dump does
    // not cut the 147 bytes down.
    const std::string cjk = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九";
    // Replaces the first "Item 10" only; 7 is its length. The row keeps its id and its other
    // cells, so just the name of item 10 changes.
    lang.replace(lang.find("Item 10"), 7, cjk);
    tables.Set("RiriData/Common2/MultiLangData_Common/R2/L0/Itemset_R2_L0.KDat", lang);
    KLogCapture log;
    // Here -1 is the wanted result and no error: the manager writes the dump and then refuses to
    // go on. The log line tells this stop apart from a failed table.
    EXPECT_EQ(Load(tables), -1);
    EXPECT_TRUE(log.Contains(u"[CItemManager::Init] TransSave stop execute\n"));
    const std::vector<uint8_t> bytes = m_pTree->Read("Game/ItemNameTrans.KDat");
    // Fatal, as the text below is cut at fixed places. Eight bytes are the four units of the
    // file's head: the byte order mark, "#" and the line end.
    ASSERT_GE(bytes.size(), 8u);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | bytes[i + 1] << 8);
    EXPECT_EQ(text.substr(0, 4), u"\xFEFF#\r\n");
    // 49 CJK characters: 147 UTF-8 bytes, each byte of 0x80 and above widened to 0xFF80-0xFFFF.
    const size_t tab = text.find(u'\t');
    // The name lies between the first and the second tab, so the distance less one is its length
    // in units. Were there no tab, the length compared below would not fit.
    const size_t second = text.find(u'\t', tab + 1);
    EXPECT_EQ(text.substr(4, tab - 4), u"10");
    EXPECT_EQ(second - tab - 1, 147u);
    // The first character is encoded as E4 B8 80. The byte 0xE4 is taken as a signed number and
    // widened, which gives 0xFFE4 and not 0x00E4; a change in the way bytes are widened would show
    // here.
    EXPECT_EQ(text[tab + 1], char16_t(0xFFE4));
    // A plain ASCII name is not altered by the widening, since its bytes lie below 0x80. The row
    // begins behind a line break and ends with one, so it stands whole in the file.
    EXPECT_NE(text.find(u"\n20\tItem 20\tItem 20\r\n"), std::u16string::npos);
}

}  // namespace
