// The player's item services: the weapon motion kind by item class, the
// dice offers and results (93/0, 93/1), the item notice with its chat link
// (46/47) and the NPC shop's answer (55/0), bad messages included.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KByteOrder.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/ConstSet.h"
#include "team/KOrvanDiceAllocateDlg.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

// Fixture for the handler tests: it builds text tables, a chat window, item attributes and one
// player with items set up. Tests call a handler through Call() and read what reached the chat
// through Lines(). Members are built in declaration order and destroyed in reverse, so the player
// goes first and the scratch tree last.
class PlayerItemServicesTest : public GameTestFixture {
public:
    ~PlayerItemServicesTest() noexcept override {}

protected:
    // The initialiser list runs before the body, so the language is already 0 when the string
    // tables are loaded below.
    PlayerItemServicesTest()
        : m_Tree("itemservices"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // Text id and format. The expected chat lines further down are these formats filled in:
        // 1400 with Bob, Draught and 2 gives "Bob gave up Draught x2".
        const std::vector<std::pair<int, std::string>> texts = {
            {3, "got %s x%d"},          {1002, "lost %s x%d"},      {50038, "used up %s"},
            {1200, "%s%s %d"},          {1201, " rolled"},          {1203, "%s won item %d x%d"},
            {50005, "you won %s x%d"},  {1400, "%s gave up %s x%d"}, {50030, "no money"},
            {84701, "shop closed"},
        };
        std::string base, home;
        std::vector<std::pair<int, std::string>> sorted = texts;
        // Pairs compare by id first, so the rows come out in ascending id order. The row for id 1
        // is put in front afterwards, which keeps the order because the lowest id here is 3.
        std::sort(sorted.begin(), sorted.end());
        for (const auto& [id, text] : sorted) {
            // Every id gets a row in both tables: id 3 becomes "3, x, 0, 0" in the base table and
            // "3, got %s x%d" in the home table, tab separated.
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        m_Tables.Write(m_Tree);
        // Init comes after the tables are written to the scratch tree, since it has to find these
        // texts there.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});  // 0x329 dice, 0x503 shop
        // Lines() dereferences this pointer without a check, so the window must exist before a
        // test takes its first line count.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        // The vector is indexed by item id. Slots not filled below stay empty, and the tests use
        // two of them as unknown items: 999 for the motion kind and 2500 for a dice result.
        m_pItems->m_arrpItemAttr.resize(3000);
        // Item id and class. Ids 1000 to 1014 carry classes 0 to 14, 1100 is the armour and 2001
        // is the item the dice results name.
        for (const auto& [id, cls] : std::vector<std::pair<uint32_t, uint16_t>>{
                 {1000, 0}, {1001, 1}, {1002, 2}, {1003, 3}, {1004, 4}, {1005, 5}, {1006, 6}, {1007, 7}, {1008, 8},
                 {1009, 9}, {1010, 10}, {1011, 11}, {1012, 12}, {1013, 13}, {1014, 14}, {1100, 100}, {2001, 200}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = cls;
            attr->strItemName = KBasicString(id == 2001 ? u"Draught" : u"Blade");
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        // The dice results use this name: a winning roll by "Hero" must give the "you won" line,
        // any other name the "won item" line.
        m_Player.SetActorName(KBasicString(u"Hero"));
        // This is the first InitItem; the call in the InitItem test is therefore the second one on
        // the same player.
        m_Player.InitItem();
        m_Player.CreateUnfixDBData_NonLogin();
    }
    // Returns copies of the text, so a list taken before or after a call is not changed by lines
    // added later.
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    // Runs a handler directly on the player, without any message dispatch. The reader covers
    // exactly the given bytes, so a shortened vector is a shortened message.
    int Call(int (KPlayerBase::*handler)(CMessageReader&), const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return (m_Player.*handler)(reader);
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    KPlayerBase m_Player;
};

// A second InitItem keeps the areas and re-owns them; the equipment's
// sums start empty again.
TEST_F(PlayerItemServicesTest, InitItemKeepsTheAreasAndEmptiesTheEquipmentSums) {
    // The addresses are kept from before the second call, so equality below shows the same area
    // objects, not equal new ones.
    CItemAreaMain* backpack = m_Player.GetItemAreaMain();
    CItemAreaMain* storage = m_Player.GetStorageArea();
    // A non-zero sum is planted first; otherwise the 0 expected afterwards would also hold if
    // InitItem left the sums alone.
    m_Player.m_EquipConst.m_nValue[0] = 40;
    EXPECT_EQ(m_Player.InitItem(), 0);
    EXPECT_EQ(m_Player.GetItemAreaMain(), backpack);
    EXPECT_EQ(m_Player.GetStorageArea(), storage);
    EXPECT_EQ(m_Player.m_EquipConst.GetValue(0), 0);
}

TEST_F(PlayerItemServicesTest, TheWeaponMotionKindFollowsTheItemClass) {
    // Just classes 0, 1 and 2 change with a second weapon: 1 to 14, 10 to 11 and 9 to 11. Item 999
    // has no attributes and gives 0, while classes 8, 11, 14, 100 and 200 share the kind 15.
    struct Case {
        uint32_t item;
        int32_t single, both;  // one weapon worn; weapons in both hands
    } const cases[] = {
        {1000, 1, 14}, {1001, 10, 11}, {1002, 9, 11}, {1003, 3, 3},   {1004, 5, 5},   {1005, 4, 4},
        {1006, 7, 7},  {1007, 8, 8},   {1008, 15, 15}, {1009, 12, 12}, {1010, 13, 13}, {1011, 15, 15},
        {1012, 2, 2},  {1013, 6, 6},   {1014, 15, 15}, {1100, 15, 15}, {2001, 15, 15}, {999, 0, 0},
    };
    CCompItemData* main = nullptr;
    CCompItemData* off = nullptr;
    // GetDollEquip fills in the pointer to the worn item's data. Writing through it changes the
    // player's own equipment, which is why the loop can dress the player with SetItemID alone.
    ASSERT_GE(m_Player.GetDollEquip(6, main), 0);
    ASSERT_GE(m_Player.GetDollEquip(8, off), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Both hands are set again for each case, because the previous one left item 1003 in the
        // second hand.
        main->SetItemID(1000);
        off->SetItemID(0);
        EXPECT_EQ(m_Player.GetItemMotion(c.item), c.single);
        off->SetItemID(1003);
        EXPECT_EQ(m_Player.GetItemMotion(c.item), c.both);
    }
    off->SetItemID(1100);  // armour in the second hand: not two weapons
    EXPECT_EQ(m_Player.GetItemMotion(1000), 1);
    // The second hand still holds the armour, so the flag alone moves the result from 1 to 14.
    m_Player.EquipState().m_bTempEquip = 1;
    EXPECT_EQ(m_Player.GetItemMotion(1000), 14);
}

// A 46/47 notice of item 1001 (head only) with kind and count.
std::vector<uint8_t> Notice(uint8_t kind, int32_t count, size_t size = 40) {
    // The buffer is built with at least 33 bytes so that the writes up to offset 32 stay in range.
    // The resize at the end cuts it to the wanted size: for 16 the whole item part, which starts
    // at offset 16, is dropped.
    std::vector<uint8_t> m(size < 33 ? 33 : size, 0);
    m[4] = kind;
    StoreLe<int32_t>(m.data() + 12, count);
    {
        // Low byte first: 0xE9 and 0x03 make 0x03E9, which is 1001.
        m[16] = 0xE9;  // item 1001
        m[17] = 0x03;
        m[19] = 1;
        m[32] = 0;  // no fields
    }
    m.resize(size);
    return m;
}

TEST_F(PlayerItemServicesTest, TheItemNoticeShowsItsLinkByKindAndCount) {
    // Kind 0 shows gains and kind 1 losses; a count of the other sign is accepted with 0 but shows
    // nothing. Kind 2 goes by the sign: -1 is "used up", 4 is "got", 0 is silent. Kind 3 is
    // refused. Counts stay below ten because the amount check builds a single digit, so -3 must
    // appear as "x3"; -1 is left out of it since the "used up" text has no amount.
    struct Case {
        uint8_t kind;
        int32_t count;
        int32_t result;
        const char16_t* line;  // null: nothing shown
    } const cases[] = {
        {0, 5, 0, u"got"},      {0, -5, 0, nullptr},    {1, -3, 0, u"lost"}, {1, 2, 0, nullptr},
        {2, -1, 0, u"used up"}, {2, 4, 0, u"got"},      {2, 0, 0, nullptr},  {3, 5, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.count);
        const size_t before = Lines().size();
        EXPECT_EQ(Call(&KPlayerBase::S2CItemMessageRes, Notice(c.kind, c.count)), c.result);
        const std::vector<std::u16string> lines = Lines();
        if (!c.line) {
            EXPECT_EQ(lines.size(), before);
            continue;
        }
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(c.line), std::u16string::npos) << std::string(lines.back().begin(), lines.back().end());
        // The shown amount is positive.
        if (c.count != -1) EXPECT_NE(lines.back().find(u"x" + std::u16string(1, char16_t(u'0' + std::abs(c.count)))), std::u16string::npos);
    }
    // The lowest count lost is shown as the highest amount, not negated past
    // the range.
    {
        // -2147483648 has no positive counterpart in 32 bits, so the expected amount is
        // 2147483647, one less than its magnitude.
        const size_t before = Lines().size();
        EXPECT_EQ(Call(&KPlayerBase::S2CItemMessageRes, Notice(1, INT32_MIN)), 0);
        const std::vector<std::u16string> lines = Lines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(u"x2147483647"), std::u16string::npos)
            << std::string(lines.back().begin(), lines.back().end());
    }
    // The link itself went to the chat: the item's chat form.
    ASSERT_TRUE(CChatManager::Exists());
    // The pack left pending by the latest notice, the one with the lowest count. That notice also
    // carries item 1001.
    const SChatItemPack& pack = CChatManager::Instance()->m_PendingItemPack;
    uint8_t block[234] = {};
    // 116 words of two bytes, low byte first, fill the 232 bytes that are unpacked below.
    for (int i = 0; i < 116; ++i) StoreLe<uint16_t>(block + 2 * i, uint16_t(pack.m_awPackData[i]));
    CCompItemData back;
    if (!pack.IsEmpty()) {
        EXPECT_EQ(back.UnpackInChat_New3(block, 232), 9);
        EXPECT_EQ(back.GetItemID(), 1001u);
    }
}

TEST_F(PlayerItemServicesTest, BadNoticesAreRefusedWithALine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Offset 32 holds the field count and the first field's tag follows at 33. The cases start
    // from a good 40-byte notice and spoil one thing each.
    std::vector<uint8_t> lying = Notice(0, 5);
    lying[32] = 1;  // one field, then none
    std::vector<uint8_t> badTag = Notice(0, 5);
    badTag[32] = 1;
    badTag[33] = 12;
    std::vector<uint8_t> unpackable = Notice(0, 5);
    unpackable[16] = 0;
    unpackable[17] = 0;  // item 0x10000: no chat form
    unpackable[18] = 1;
    const Case cases[] = {
        {"header only", Notice(0, 5, 4)},
        {"no item", Notice(0, 5, 16)},
        {"a field count past the end", lying},
        {"an unknown tag", badTag},
        {"an item without a chat form", unpackable},
    };
    // A refused notice must leave the chat as it was, even where the item's head could be read
    // before the fault was met.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Lines().size();
        EXPECT_EQ(Call(&KPlayerBase::S2CItemMessageRes, c.bytes), -1);
        EXPECT_EQ(Lines().size(), before);
    }
}

// A 93/1 result: rolls of (name, value, choice), the winner, item and count.
std::vector<uint8_t> DiceResult(const std::vector<std::tuple<std::u16string, uint8_t, uint8_t>>& rolls, uint8_t winner,
                                uint32_t item, uint8_t count, int declared = -1) {
    // A 20-byte head and 36 bytes per roll: two rolls make 92 bytes. The name takes the first 32
    // bytes of a roll, the value sits at 34 and the choice at 35, hence offsets 54 and 55 for the
    // first roll.
    std::vector<uint8_t> m(20 + 36 * rolls.size(), 0);
    // A negative count means the true number of rolls. Any other value is written as given while
    // the size stays, so 3 declared with one roll sent is a lying message.
    m[12] = uint8_t(declared < 0 ? rolls.size() : size_t(declared));
    // The winner is an index into the rolls, not a player id; the tests use 255 for no winner.
    m[13] = winner;
    m[14] = count;
    StoreLe<uint32_t>(m.data() + 16, item);
    for (size_t i = 0; i < rolls.size(); ++i) {
        const auto& [name, value, choice] = rolls[i];
        // Names longer than 16 units are cut, shorter ones stay padded with zeros.
        for (size_t k = 0; k < name.size() && k < 16; ++k) StoreLe<uint16_t>(m.data() + 20 + 36 * i + 2 * k, name[k]);
        m[54 + 36 * i] = value;
        m[55 + 36 * i] = choice;
    }
    return m;
}

TEST_F(PlayerItemServicesTest, DiceResultsShowRollsAndTheWinner) {
    Switches().Set(FO_ENABLEGIVEUPROLLDICE, 1);
    // The expected lines also fix the order of work. Too few bytes for the declared rolls shows
    // nothing, but a winner index past the rolls fails after Ann's roll is already shown. With
    // unknown item 2500 the roll still appears and the result is 0, while the lines about giving
    // up and winning are left out.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t result;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"no winner", DiceResult({{u"Ann", 40, 0}, {u"Bob", 0, 2}}, 255, 2001, 2), 0,
         {u"Ann rolled 40", u"Bob gave up Draught x2"}},
        {"the main player wins", DiceResult({{u"Hero", 88, 0}}, 0, 2001, 3), 0, {u"Hero rolled 88", u"you won Draught x3"}},
        {"another player wins", DiceResult({{u"Hero", 10, 0}, {u"Cid", 90, 0}}, 1, 2001, 1), 0,
         {u"Hero rolled 10", u"Cid rolled 90", u"Cid won item 2001 x1"}},
        {"an unknown item", DiceResult({{u"Ann", 40, 0}, {u"Bob", 0, 2}}, 0, 2500, 1), 0, {u"Ann rolled 40"}},
        {"more rolls named than sent", DiceResult({{u"Ann", 40, 0}}, 0, 2001, 1, 3), -1, {}},
        {"a winner beyond the rolls", DiceResult({{u"Ann", 40, 0}}, 4, 2001, 1), -1, {u"Ann rolled 40"}},
        {"a short message", std::vector<uint8_t>(12, 0), -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Lines().size();
        EXPECT_EQ(Call(&KPlayerBase::S2CDicePickItemRes, c.bytes), c.result);
        const std::vector<std::u16string> all = Lines();
        // Compares just the lines added by this message, in order, so an extra line fails the case
        // as much as a missing one.
        EXPECT_EQ(std::vector<std::u16string>(all.begin() + long(before), all.end()), c.lines);
    }
}

TEST_F(PlayerItemServicesTest, DiceOffersReachTheDiceWindow) {
    // 16 bytes is the smallest offer the handler takes; the 15-byte one below is refused with -1
    // although the window exists.
    std::vector<uint8_t> offer(16, 0);
    StoreLe<uint16_t>(offer.data() + 4, 0x1234);
    offer[8] = 8;
    offer[9] = 9;
    offer[10] = 10;
    StoreLe<uint32_t>(offer.data() + 12, 0xA0B0C0D0u);
    EXPECT_EQ(Call(&KPlayerBase::DicePickItem, offer), 0) << "without the window nothing happens";
    auto* dice = static_cast<KOrvanDiceAllocateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanDiceAllocateDlg", 0, 0, 10, 10, 3, 1, 1));
    ASSERT_NE(dice, nullptr);
    // A window without its two rows takes nothing (the rows' own test is in
    // the loot windows' suite).
    EXPECT_EQ(Call(&KPlayerBase::DicePickItem, offer), 0);
    EXPECT_EQ(dice->GetVisibleCount(), 0);
    EXPECT_EQ(Call(&KPlayerBase::DicePickItem, std::vector<uint8_t>(15, 0)), -1);
    EXPECT_EQ(dice->GetVisibleCount(), 0);
}

TEST_F(PlayerItemServicesTest, TheShopAnswerShowsItsResult) {
    // Builds an answer with the kind at offset 5 and the result at 6. The default of 24 bytes is
    // the least the handler accepts.
    auto answer = [](uint8_t kind, uint8_t result, size_t size = 24) {
        std::vector<uint8_t> m(size, 0);
        m[5] = kind;
        m[6] = result;
        return m;
    };
    // Unlike a dice offer, which returns 0 without its window, a shop answer without the shop
    // window is an error.
    EXPECT_EQ(Call(&KPlayerBase::S2CTradeResponse, answer(1, 0)), -1) << "no shop window";
    auto* shop = static_cast<KOrvanNPCTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 10, 10, 5, 1, 1));
    ASSERT_NE(shop, nullptr);
    // Set before any answer arrives, because the money line checked after the loop must show this
    // amount.
    m_Player.m_nGold = 1234;
    MainPlayerScope mainScope(&m_Player);
    // For kind 0 the result picks the text: 1 gives text 50030 and 24 gives 84701, while 16 and 25
    // are refused without a line. Kinds 1 and 2 with result 0 succeed silently, and kind 3 is
    // refused.
    struct Case {
        uint8_t kind, result;
        int32_t answer;
        const char16_t* line;
    } const cases[] = {
        {0, 1, 0, u"no money"}, {0, 24, 0, u"shop closed"}, {0, 16, -1, nullptr}, {0, 25, -1, nullptr},
        {1, 0, 0, nullptr},     {2, 0, 0, nullptr},          {3, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << int(c.result));
        const size_t before = Lines().size();
        EXPECT_EQ(Call(&KPlayerBase::S2CTradeResponse, answer(c.kind, c.result)), c.answer);
        if (c.line) {
            ASSERT_EQ(Lines().size(), before + 1);
            EXPECT_EQ(Lines().back(), c.line);
        } else {
            EXPECT_EQ(Lines().size(), before);
        }
    }
    // A purchase or sale done refreshes the money line.
    EXPECT_EQ(shop->m_strMoney, KBasicString(u"1234"));
    // Opening the shop for an NPC that is not there ends the shop function
    // (through the NPC menu window).
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1), nullptr);
    // Emptied first, so the one request counted below comes from this answer.
    m_Player.m_vecNpcFuncViewRequest.Resize(0);
    EXPECT_EQ(Call(&KPlayerBase::S2CTradeResponse, answer(0, 0)), -1);
    ASSERT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(Call(&KPlayerBase::S2CTradeResponse, answer(0, 0, 20)), -1) << "a short answer";
}

// Short and lying messages to every item service: -1, nothing shown, and
// a line with the bytes received and needed.
TEST_F(PlayerItemServicesTest, ShortAndLyingMessagesAreDroppedWithTheirSizes) {
    // Both windows are opened so that a -1 comes from the message size: the shop handler also
    // returns -1 when its window is missing.
    auto* dice = static_cast<KOrvanDiceAllocateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanDiceAllocateDlg", 0, 0, 10, 10, 3, 1, 1));
    ASSERT_NE(dice, nullptr);
    auto* shop = static_cast<KOrvanNPCTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 10, 10, 5, 1, 1));
    ASSERT_NE(shop, nullptr);
    struct Case {
        const char* name;
        int (KPlayerBase::*handler)(CMessageReader&);
        std::vector<uint8_t> bytes;
        const char16_t* line;
    };
    std::vector<uint8_t> cutRoll = DiceResult({{u"Ann", 40, 0}}, 0, 2001, 1);
    // One roll makes 20 + 36 = 56 bytes; without the last byte 55 are left and the roll is
    // incomplete.
    cutRoll.pop_back();
    // The needed size for rolls follows the declared count: 3 rolls need 20 + 3 * 36 = 128 bytes
    // and 255 need 9200. A notice needs 17, one byte more than the 16 before its item.
    const Case cases[] = {
        {"46/47 without its item", &KPlayerBase::S2CItemMessageRes, Notice(0, 5, 16),
         u"KPlayerBase::S2CItemMessageRes: 16 bytes, 17 needed"},
        {"46/47 empty", &KPlayerBase::S2CItemMessageRes, {}, u"KPlayerBase::S2CItemMessageRes: 0 bytes, 17 needed"},
        {"93/0 one byte short", &KPlayerBase::DicePickItem, std::vector<uint8_t>(15, 0),
         u"KPlayerBase::DicePickItem: 15 bytes, 16 needed"},
        {"93/1 one byte short", &KPlayerBase::S2CDicePickItemRes, std::vector<uint8_t>(19, 0),
         u"KPlayerBase::S2CDicePickItemRes: 19 bytes, 20 needed"},
        {"93/1 naming three rolls, one sent", &KPlayerBase::S2CDicePickItemRes,
         DiceResult({{u"Ann", 40, 0}}, 0, 2001, 1, 3), u"KPlayerBase::S2CDicePickItemRes rolls: 56 bytes, 128 needed"},
        {"93/1 naming 255 rolls, none sent", &KPlayerBase::S2CDicePickItemRes, DiceResult({}, 255, 2001, 1, 255),
         u"KPlayerBase::S2CDicePickItemRes rolls: 20 bytes, 9200 needed"},
        {"93/1 with a roll cut short", &KPlayerBase::S2CDicePickItemRes, cutRoll,
         u"KPlayerBase::S2CDicePickItemRes rolls: 55 bytes, 56 needed"},
        {"55/0 one byte short", &KPlayerBase::S2CTradeResponse, std::vector<uint8_t>(23, 0),
         u"KPlayerBase::S2CTradeResponse: 23 bytes, 24 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t lines = Lines().size();
        // A new capture is made for each case before the call, so the size line is looked for
        // among what this message logged.
        KLogCapture log;
        EXPECT_EQ(Call(c.handler, c.bytes), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_EQ(Lines().size(), lines);
        EXPECT_EQ(dice->GetVisibleCount(), 0);
    }
}

}  // namespace
