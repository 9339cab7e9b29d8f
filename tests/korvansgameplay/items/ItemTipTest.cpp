// The tip builder: its runs, number formats and colours, and the item tips
// against golden dumps (tests/korvansgameplay/items/tips/*.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "GameTextTablesTestSupport.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "ui/KTip.h"
#include "ui/KTextImageViewer.h"
#include "ui/KTipContentViewer.h"
#include "TipDumpTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "items/ItemMergeManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "engine/KGamePlayEngine.h"
#include "character/PlayerAttrManager.h"
#include "items/ItemManager.h"
#include "skills/ConstSet.h"
#include "items/PlayerItemState.h"
#include "ui/KOrvanTipReferenceData.h"
#include "items/RentManager.h"
#include "items/WeaponManager.h"
#include "engine/KEngine.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "guild/GuildManager.h"
#include "pawn/KPet.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"
#include "skills/TalentManager.h"
#include "skills/SkillManager.h"
#include "SkillTableFill.h"
#include "trade/NpcTradeManager.h"
#include "ui/KWindowManager.h"

namespace {

// The output starts as "<" so that appending can be told from assigning. A formatter that replaced
// the string would lose the mark, and one that hides zero leaves exactly "<" behind.
std::string Format(void (*append)(KBasicString&, float, int32_t), float value, int32_t bracketed) {
    KBasicString out(u"<");
    append(out, value, bracketed);
    return TipDump::Utf8(out);
}

// The int32_t twin of the helper above. The formatters differ in their value type, so one function
// pointer type cannot serve both.
std::string FormatInt(void (*append)(KBasicString&, int32_t, int32_t), int32_t value, int32_t bracketed) {
    KBasicString out(u"<");
    append(out, value, bracketed);
    return TipDump::Utf8(out);
}

// One table covers all four formatters: the plain sign number, its zero-hiding form, the percent
// form and the two thousandths forms. A row names the lambda to run, the value, the bracket switch
// and the whole expected text, with the leading "<" included.
TEST(TipNumberFormatTest, EachFormatWritesSignBracketsAndDigits) {
    using T = KOrvanTipReferenceData;
    // The value is a float for every row so that integer and float formatters share a table. The
    // two sign lambdas cut it to int32_t before the call, and their rows use whole numbers, so
    // nothing is lost there.
    struct Case {
        std::string (*run)(float, int32_t);
        float value;
        int32_t bracketed;
        const char* expected;
    };
    auto sign = [](float v, int32_t b) { return FormatInt(&T::AppendSignNumber, int32_t(v), b); };
    auto signHide = [](float v, int32_t b) { return FormatInt(&T::AppendSignNumber_HideZero, int32_t(v), b); };
    auto percent = [](float v, int32_t b) { return Format(&T::AppendPercentNumber_HideZero, v, b); };
    auto thousandths = [](float v, int32_t b) { return Format(&T::AppendThousandthsNumber_HideZero, v, b); };
    auto avoid = [](float v, int32_t b) { return Format(&T::AppendThousandthsNumber_AvoidZero, v, b); };
    // The percent rows print the value with six decimals, while the thousandths rows divide by
    // ten, so 25 reads 2.5%. The avoid-zero rows agree with rounding up to a whole thousandth
    // first: 24.2 becomes 25 and reads 2.5%, and 0.4 becomes 1 and reads 0.1%. A value of -0.4
    // goes up to zero, which reads 0.0% and takes the plus sign in brackets. Only an exact 0
    // writes nothing.
    const Case cases[] = {
        {sign, 0, 0, "<0"},          {sign, 0, 1, "<(0)"},        {sign, 12, 1, "<(+12)"},
        {sign, -12, 1, "<(-12)"},    {sign, 7, 0, "<+7"},         {signHide, 0, 1, "<"},
        {signHide, -3, 0, "<-3"},    {signHide, 3, 1, "<(+3)"},   {percent, 0, 1, "<"},
        {percent, 12.5f, 0, "<+12.500000%"}, {percent, -12.5f, 1, "<(-12.500000%)"},
        {thousandths, 0, 1, "<"},    {thousandths, 25, 0, "<2.5%"}, {thousandths, 25, 1, "<(+2.5%)"},
        {thousandths, -25, 1, "<(-2.5%)"}, {thousandths, -25, 0, "<-2.5%"},
        {avoid, 0, 0, "<"},          {avoid, 0.4f, 0, "<0.1%"},   {avoid, 0.4f, 1, "<(+0.1%)"},
        {avoid, -0.4f, 0, "<0.0%"},  {avoid, -0.4f, 1, "<(+0.0%)"}, {avoid, 0.3f, 0, "<0.1%"},
        {avoid, -0.3f, 0, "<0.0%"},  {avoid, -25, 1, "<(-2.5%)"},  {avoid, 24.2f, 0, "<2.5%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(c.value, c.bracketed), c.expected) << c.value << " bracketed " << c.bracketed;
}

// The range value is the full width in thousandths, so half of it goes to each side. Base 200 with
// range 100 gives 200 minus and plus 5 percent, which is 190 to 210. Base 15 gives 14.25 and
// 15.75, cut to 14 and 15. For a negative base the low result is the one nearer zero, as -20
// giving -19 and -21 shows.
TEST(TipDamageRangeTest, RangesAreCutTowardZero) {
    struct Case {
        int32_t base, range, low, high;
    } const cases[] = {
        {200, 100, 190, 210}, {200, 0, 200, 200}, {200, 200, 180, 220}, {15, 100, 14, 15},
        {0, 100, 0, 0},       {-20, 100, -19, -21}, {1000, 2000, 0, 2000}, {7, 3, 6, 7},
        // Beyond 32 bits the range is held to the int32_t limits.
        {2147483647, 2000, 0, 2147483647}, {2147483647, 6000, -2147483648, 2147483647},
    };
    for (const Case& c : cases) {
        // Both results start at -99, a value that no row expects, so a call that left one of them
        // unwritten would fail its row.
        int32_t low = -99, high = -99;
        KOrvanTipReferenceData::CalcDamageRange(c.base, c.range, low, high);
        EXPECT_EQ(low, c.low) << c.base << "/" << c.range;
        EXPECT_EQ(high, c.high) << c.base << "/" << c.range;
    }
}

// For grown items the same range value counts in full on each side. Base 200 with range 100 now
// spans 180 to 220, where the ordinary form gives 190 to 210. Range 1000 takes the low end to 0
// and doubles the high end, so 65535 gives 131070, and larger results stop at the int32_t limits.
TEST(TipDamageRangeTest, GrownRangesUseTheFullRangeValue) {
    struct Case {
        int32_t base, range, low, high;
    } const cases[] = {
        {200, 100, 180, 220}, {200, 0, 200, 200}, {1000, 0, 1000, 1000}, {0, 300, 0, 0}, {65535, 1000, 0, 131070},
        {2147483647, 1000, 0, 2147483647}, {2000, 2147483647, -2147483648, 2147483647},
    };
    for (const Case& c : cases) {
        int32_t low = -99, high = -99;
        KOrvanTipReferenceData::CalcGrowDamageRange(c.base, c.range, low, high);
        EXPECT_EQ(low, c.low) << c.base << "/" << c.range;
        EXPECT_EQ(high, c.high) << c.base << "/" << c.range;
    }
}

// The rows sit on the edges of each band: 5 and more is red, 1 to 4 orange red, 0 orange, -1 to -4
// light orange, -5 to -9 white, -10 and less grey. The outermost rows are the limits of a signed
// byte.
TEST(TipColourTest, LevelDifferencesTakeTheirColour) {
    struct Case {
        int32_t difference;
        uint32_t colour;
    } const cases[] = {
        {127, TipColors::kLevelRed},          {5, TipColors::kLevelRed},         {4, TipColors::kLevelOrangeRed},
        {1, TipColors::kLevelOrangeRed},      {0, TipColors::kLevelOrange},      {-1, TipColors::kLevelLightOrange},
        {-4, TipColors::kLevelLightOrange},   {-5, TipColors::kWhite},           {-9, TipColors::kWhite},
        {-10, TipColors::kLevelGrey},         {-128, TipColors::kLevelGrey},
    };
    for (const Case& c : cases) EXPECT_EQ(KOrvanTipReferenceData::GetLevelColor(c.difference), c.colour) << c.difference;
}

// From its highest byte down, a colour word holds blue, green, red and alpha, which a
// little-endian machine stores as alpha, red, green, blue. For example 0x0096DCFF is blue 0, green
// 150, red 220, alpha 255, matching the KColor {255, 220, 150, 0}. Both directions of the
// conversion are checked, so a swapped pair of channels cannot cancel out.
TEST(TipColourTest, ColourWordsHoldAlphaRedGreenBlueInMemoryOrder) {
    struct Case {
        uint32_t word;
        KColor colour;
    } const cases[] = {
        {0xFFFFFFFF, {255, 255, 255, 255}}, {0x00DC00FF, {255, 0, 220, 0}}, {0x0000FFFF, {255, 255, 0, 0}},
        {0x8C8282FF, {255, 130, 130, 140}}, {0xFF00FFFF, {255, 255, 0, 255}}, {0x0096DCFF, {255, 220, 150, 0}},
    };
    for (const Case& c : cases) {
        // The temporary text data lives until the end of the full expression, so the builder view
        // is only used while its data exists. Fresh data seen through that view must count as
        // empty.
        EXPECT_EQ(KOrvanTipReferenceData::AsTipBuilder(*std::make_unique<KFormattedTextData>()).IsEmpty(), 1);
        EXPECT_TRUE(TipColor(c.word) == c.colour) << std::hex << c.word;
        EXPECT_EQ(TipColorWord(c.colour), c.word);
    }
}

// Bit n of the flags, for n from 0 to 5, stands for text 14096 + n, and the texts come out in bit
// order. So 0x12, bits 1 and 4, gives 14097 and 14100. Bits 6 and up name no text and must not
// push an id past 14101.
TEST(UserFunctionFlagTest, EachForbiddenBitNamesItsText) {
    struct Case {
        uint32_t flags;
        std::vector<int32_t> ids;
    } const cases[] = {
        {0, {}},
        {0x01, {14096}},
        {0x20, {14101}},
        {0x3F, {14096, 14097, 14098, 14099, 14100, 14101}},
        {0x12, {14097, 14100}},
        {0xC0, {}},
        {0xFFFFFF00, {}},
    };
    for (const Case& c : cases) {
        // The list already holds a 7, which must still be in front afterwards: the function
        // appends to the caller's list and does not clear it.
        std::vector<int32_t> ids{7};
        CItemManager::GetUserFunctionFlagStringID(c.flags, ids);
        std::vector<int32_t> expected{7};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected) << std::hex << c.flags;
    }
}

// The rows also pin the order in which the facts are asked. Without a main player nothing else
// counts, then death wins over the rest. In peace only the camp relation decides, so the hostile
// and team facts set in those rows change nothing. In a fight hostility comes first, then team
// membership, and the camp is ignored.
TEST(PawnTipColourTest, PlayersTakeTheColourOfTheirStateCampHostilityAndTeam) {
    using Facts = KOrvanTipReferenceData::SPlayerTipFacts;
    struct Case {
        const char* name;
        Facts facts;
        uint32_t colour;
    } const cases[] = {
        {"no main player", {0, 1, 1, 1, 1, 1, 50, 10}, TipColors::kPlayerYellow},
        {"dead before all else", {1, 1, 1, 1, 1, 1, 50, 10}, TipColors::kDeadGrey},
        {"peace: own camp", {1, 0, 0, 1, 1, 1, 50, 10}, TipColors::kCampPink},
        {"peace: friendly camp", {1, 0, 0, 2, 1, 0, 50, 10}, TipColors::kFriendBlue},
        {"peace: other camp", {1, 0, 0, 3, 1, 1, 50, 10}, TipColors::kPlayerYellow},
        {"fight: hostile five above", {1, 0, 1, 1, 1, 1, 15, 10}, TipColors::kLevelRed},
        {"fight: hostile same level", {1, 0, 1, 0, 1, 0, 10, 10}, TipColors::kLevelOrange},
        {"fight: hostile ten below", {1, 0, 1, 0, 1, 0, 10, 20}, TipColors::kLevelGrey},
        {"fight: levels as bytes", {1, 0, 1, 0, 1, 0, 250, 5}, TipColors::kLevelRed},
        {"fight: team", {1, 0, 1, 1, 0, 1, 50, 10}, TipColors::kFriendBlue},
        {"fight: neither", {1, 0, 1, 1, 0, 0, 50, 10}, TipColors::kPlayerYellow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KOrvanTipReferenceData::GetPlayerTipColor(c.facts), c.colour) << c.name;
}

// Kinds 1 to 8 map to text 15599 + kind, so kind 3 gives 15602. Any other tested kind, negative
// ones included, gives 0, which callers take as no text.
TEST(PawnTipColourTest, MonsterKindsOneToEightNameTheirText) {
    const std::pair<int32_t, uint32_t> cases[] = {{-1, 0}, {0, 0}, {1, 15600}, {3, 15602}, {8, 15607}, {9, 0}, {1000, 0}};
    for (const auto& [kind, id] : cases) EXPECT_EQ(KOrvanTipReferenceData::GetMonsterKindStringID(kind), id) << kind;
}

// Items of the tip tables.
constexpr uint32_t kSword = 1001;       // class 0, rank 3, attack 200/100, range 100
constexpr uint32_t kHelm = 1101;        // class 100, defence 30/12
constexpr uint32_t kRing = 1111;        // class 111, defence 8/6
constexpr uint32_t kEverSword = 1002;   // class 0, does not wear
constexpr uint32_t kGrowSword = 1003;   // class 0, grow weapon
constexpr uint32_t kDraught = 2101;     // class 200, sells for 1,234,567
constexpr uint32_t kLamp = 2201;        // class 201, durability 50, rentable 30 hours
// The id also has to fit 16 bits, because the socket test stores it through a uint16_t stone id.
constexpr uint32_t kStone = 2301;       // class 509, mount stone (PHYATK 20)
constexpr uint32_t kOdd = 1501;         // class 150: no tip
constexpr uint32_t kTicket = 2401;      // class 519, a ticket of 50 hours

// Gives each test its own string tables on disk, fresh managers and a small set of items, and one
// tip builder to fill. GoogleTest constructs the fixture anew for each test, so a test may change
// a table row without disturbing the next one. Tests then either call GenerateItemTipData and
// compare the whole dump with a golden file, or call a single Tip_ method and compare its runs.
class ItemTipTest : public GameTestFixture {
protected:
    // The order matters here. The string files must exist before the string manager's Init reads
    // them, and the item and weapon managers must be the fresh ones before FillTables writes rows
    // into them.
    ItemTipTest()
        : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
        // A fixed character width keeps any measured text width the same from run to run, whatever
        // fonts the machine has.
        m_Renderer.m_fCharWidth = 10.0f;
        m_pTree = std::make_unique<ScratchGameTree>("tips");
        WriteStrings();
        // The check is an EXPECT because GoogleTest's ASSERT macros return from the function,
        // which a constructor does not allow.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        m_pItems = Singletons().Fresh<CItemManager>();
        Singletons().Fresh<CWeaponManager>();
        Singletons().Fresh<CItemMergeManager>();
        Singletons().Fresh<CTipManager>();
        SetUIStrings({{6561, u" Lv."}, {6402, u"Lv."}});
        FillTables();
    }

    // The texts are short stand-alone words so that a test can search a dump for them. Some ids
    // are missing and tests depend on that: 16803, the label of add-on number 3, and 15850, the
    // word for scroll 0. Adding either would change what those tests see.
    static std::vector<std::pair<int, std::string>> Strings() {
        return {
            {14095, "Cannot"},        {14096, "trade"},          {14097, "sell"},          {14098, "drop"},
            {14248, "only"},          {14249, "Level"},          {14281, "Max level"},     {14350, "Speed"},
            {14356, "Attack"},        {14357, "Magic attack"},   {14358, "Defence"},       {14359, "Magic defence"},
            {15608, "Item"},          {15851, "Flint"},          {15862, "Wind"},         {16811, "Attack"},        {16814, "Evasion"},
            {18500, "Common"},         {18503, "Rare"},          {18933, "Sell price"},
            {18965, "days"},          {18966, "h"},              {18971, "Bound on use"},  {18972, "Binds on equip"},
            {18975, "Rentable"},      {18976, "Rent time"},      {18999, "Worn"},          {19054, "Bound on take"},  {18974, "Bound to another"}, {18978, "Rented by another"},
            {18979, "Rented by you"}, {18980, "Due"},          {18959, "y"},             {18960, "m"},
            {18961, "d"},             {18962, ":"},              {18963, "min"},           {18964, "(game)"},
            {18981, "Left"},          {18984, "Under an hour"},  {18985, "Expired"},       {19000, "Under a minute"},  {6600, "gold"},
            {19311, "Empty socket"},  {19306, "Socket"},         {19500, "Sword"},         {19550, "Helm"},
            {19561, "Ring"},          {13909, "Grow level"},     {13910, "Exp "},          {13915, "Stages"},
            {13916, " marks"},        {13917, "Grown"},          {16809, "Intellect"},     {16810, "Spirit"},          {16806, "Strength"},       {16839, "Run"},           {18918, "(set)"},
            {19017, "Set of "},       {19018, ": "},             {19019, "Wear "},         {19020, " for "},          {19600, "Draught"},        {19601, "Lamp"},          {50203, "Never wears"},
            {50204, "Durability"},    {50205, "Broken"},
            {19066, "Unbound"},       {19067, "Unbind left"},    {8157, "Ticket running"}, {8158, "Ticket left"},
            {14270, "Careers"},       {3183, "Guild rank fits"}, {3184, "Guild rank too low"}, {15602, "Beast"},         {19003, "Ticket time"},   {19132, "Identifiable"},   {19133, "Identified"},   {19136, "Holes"},
            {2397, "made this"},      {11500, "Found in"},       {11509, "Used for"},
        };
    }

    // Writes every text except those listed in `without`. An id gets one row in the base file and
    // one in the home-language file, and a left-out id is skipped before both, so the manager
    // finds no trace of it.
    void WriteStrings(std::initializer_list<int> without = {}) {
        GameTextTables strings;
        auto list = Strings();
        // Sorting here puts the rows in id order in the files, so the list above may stay in any
        // order.
        std::sort(list.begin(), list.end());
        for (const auto& [id, text] : list) {
            if (std::find(without.begin(), without.end(), id) != without.end()) continue;
            strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + text + "\n";
        }
        strings.Write(*m_pTree);
    }
    // The string table again, without the texts of some ids.
    void ReloadStringsWithout(std::initializer_list<int> without) {
        // The files must be rewritten before the manager is made again, because Init is what reads
        // them. The item tables are untouched by this.
        WriteStrings(without);
        // A failed ASSERT leaves only this helper, not the test that called it. The test would go
        // on, but it is already marked as failed.
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }

    // Creates the item row whose index is the id, growing the table when needed. The returned
    // reference survives later growth, since the rows are separate heap objects, but a second call
    // with the same id replaces the row and ends the old reference.
    SITEMATTR& Item(uint32_t id, uint16_t itemClass, const char16_t* name) {
        auto& table = m_pItems->m_arrpItemAttr;
        if (table.size() <= id) table.resize(id + 1);
        table[id] = std::make_unique<SITEMATTR>();
        SITEMATTR& attr = *table[id];
        attr.unItemID = id;
        attr.wClassify = itemClass;
        attr.strItemName = name;
        attr.strItemHelp = u"Help text";
        attr.strIconName = u"ICON.R0";
        attr.byFunction = 8;
        // The career test clears this entry and sets two others to make a career line appear. With
        // it set, the other tips need no career names.
        attr.pbCareer[0] = 1;
        return attr;
    }
    // The same scheme for equipment rows. A call for an id that already has a row replaces it by
    // one with these defaults, so values set earlier are gone. Rank 1 is the unranked case: the
    // maker line and the lowered level are left out for it.
    SEQUIPMENTATTR& Equip(uint32_t id) {
        auto& table = m_pItems->m_arrpEquipmentAttr;
        if (table.size() <= id) table.resize(id + 1);
        table[id] = std::make_unique<SEQUIPMENTATTR>();
        table[id]->unItemID = id;
        table[id]->byEquipRank = 1;
        table[id]->nMaxDamage = 100;
        return *table[id];
    }
    // Writes straight into the current weapon manager, so the constructor has to install the fresh
    // one before FillTables runs.
    void Weapon(uint32_t id, uint8_t speed) {
        auto& table = CWeaponManager::Instance()->m_arrpWeaponAttr;
        if (table.size() <= id) table.resize(id + 1);
        table[id] = std::make_unique<SWEAPONATTR>();
        table[id]->unItemID = id;
        table[id]->byAtkSpeed = speed;
    }

    // Fills one row per kind of tip the tests need. Many expected numbers elsewhere are derived
    // from the values here, so a changed value has to be followed into the tests and into the
    // golden files.
    void FillTables() {
        auto& names = m_pItems->m_arrstrItemClassName;
        // Every class first gets a common name, so an item of a class not named below still has a
        // class text.
        for (auto& name : names) name = u"Item";
        names[0] = u"Sword";
        names[100] = u"Helm";
        names[111] = u"Ring";
        names[200] = u"Draught";
        names[201] = u"Lamp";

        SITEMATTR& swordAttr = Item(kSword, 0, u"Long Sword");
        // Flag 0x08 is what makes the minimum level a requirement line. The lowered-level test
        // starts from the 10 set below it.
        swordAttr.dwItemUseFlag = 0x08;
        swordAttr.byMinLev = 10;
        SEQUIPMENTATTR& sword = Equip(kSword);
        sword.byEquipRank = 3;
        sword.nAttack1 = 200;
        sword.nAttack2 = 100;
        // Each pair is an attribute number and its value. The pairs are not in display order: the
        // tip has to bring number 11 (Strength+5) in front of number 16 (Attack+2.5%), which is
        // what the display order test looks for.
        sword.vecAddOn = {{47, 100}, {16, 25}, {11, 5}};
        // Three holes is the table maximum that the hole line compares against: an item with 5
        // reads "Holes 3(+2)".
        sword.nMaxHole = 3;
        Weapon(kSword, 125);

        Item(kEverSword, 0, u"Ever Sword");
        // This flag replaces the durability numbers by the "Never wears" text.
        Equip(kEverSword).bNoConsume1 = 1;
        Weapon(kEverSword, 100);

        // The flag is what makes this a grow weapon. A grow block on an item without it is not
        // enough: the item-info line for the plain sword with a block reads "Non GrowWeapon".
        Item(kGrowSword, 0, u"Young Sword").dwSystemFunctionFlag = 0x2000000;
        Equip(kGrowSword);
        Weapon(kGrowSword, 100);

        Item(kHelm, 100, u"Iron Helm").dwSystemFunctionFlag = 0x01;
        SEQUIPMENTATTR& helm = Equip(kHelm);
        helm.nDefence1 = 30;
        helm.nDefence2 = 12;

        Item(kRing, 111, u"Ring of Stone");
        SEQUIPMENTATTR& ring = Equip(kRing);
        ring.nDefence1 = 8;
        ring.nDefence2 = 6;
        // Number 3 has no label text, number 16 is negative and shown as -2.50%, and number 44 is
        // a percent value shown as +3%. One ring therefore covers a missing label, a minus sign
        // and a unit.
        ring.vecAddOn = {{3, 2}, {16, -25}, {44, 3}};

        SITEMATTR& draught = Item(kDraught, 200, u"Red Draught");
        // The shop price in the tip is a fifth of this: 6172835 / 5 = 1234567, long enough to need
        // two thousands separators.
        draught.nPrice = 6172835;
        draught.byRareLevel = 3;
        // Bits 0 and 1 name the texts 14096 and 14097, so the forbidden actions of this item are
        // "trade" and "sell".
        draught.dwUserFunctionFlag = 0x03;

        SITEMATTR& lamp = Item(kLamp, 201, u"Oil Lamp");
        // Bit 0x80 brings the rent lines. The lock test clears it to keep them out of its
        // comparison.
        lamp.dwSystemFunctionFlag = 0x1000000 | 0x80;
        lamp.wMaxOtherDurability = 50;
        // Thirty hours lies below the limit of 48, so a rent deadline of this item counts in
        // minutes. The rent test raises it to 72 to get a deadline in hours.
        lamp.wRentHours = 30;

        Item(kStone, 509, u"Red Stone").strIconName = u"ICON.STONE";
        auto& stones = m_pItems->m_arrpMountStoneData;
        if (stones.size() <= kStone) stones.resize(kStone + 1);
        stones[kStone] = std::make_unique<SMOUNTSTONEDATA>();
        stones[kStone]->unItemID = kStone;
        // The stone raises the same attribute, number 16, that the sword already has in its own
        // add-ons.
        stones[kStone]->vecAddOn = {{16, 20}};

        Item(kOdd, 150, u"Odd Thing");

        SITEMATTR& ticket = Item(kTicket, 519, u"Arena Pass");
        // The second argument is the ticket's running time of 50 hours. The count has to be set
        // beside the list because the row keeps the two separately.
        ticket.pnArgument = {5, 50, 0};
        ticket.nArgumentCount = 3;

        // The set of the helm: five pieces, stages for 3 to 6 worn pieces.
        const std::pair<uint32_t, uint16_t> pieces[] = {{1102, 101}, {1103, 102}, {1104, 107}, {1105, 109}};
        for (const auto& [id, itemClass] : pieces) {
            // The name follows the class, with "Iron Boots" as the remaining case for class 109.
            Item(id, itemClass, itemClass == 101 ? u"Iron Coat" : itemClass == 102 ? u"Iron Legs"
                                : itemClass == 107 ? u"Iron Gloves" : u"Iron Boots");
            // One set id per race, of which only race 1 has one. A pawn of any other race
            // therefore wears no piece of set 7, even with all of them on.
            Equip(id).arrnSetIDByRace = {0, 7, 0, 0, 0};
        }
        Equip(kHelm).arrnSetIDByRace = {0, 7, 0, 0, 0};
        auto& sets = m_pItems->m_arrpEquipmentSetAttr;
        // The set id is the index, so eight entries are the least that hold set 7. The missing-set
        // test relies on 8 having no record.
        if (sets.size() <= 7) sets.resize(8);
        sets[7] = std::make_unique<SEQUIPMENTSETATTR>();
        SEQUIPMENTSETATTR& set = *sets[7];
        set.nEquipmentSetID = 7;
        set.strSetName = u"Iron Guard";
        // The list has six places and the last one is 0, an unused place that does not disturb the
        // count. A test later puts an unknown id there, which does.
        set.arrnItemID = {int32_t(kHelm), 1102, 1103, 1104, 1105, 0};
        // Index 0 belongs to three worn pieces, index 1 to four, and so on. With two pieces no
        // stage is reached, with four the first two are.
        set.arrvecStageAddOn[0] = {{11, 5}};
        set.arrvecStageAddOn[1] = {{16, 25}, {44, 3}};
        set.arrvecStageAddOn[2] = {{11, -2}, {12, 4}};
        set.arrvecStageAddOn[3] = {{47, 10}};
        // The tip takes the names of these two talents from the talent manager, so a test that
        // wants them has to create records 41 and 42.
        set.wTalentID1 = 41;
        set.wTalentID2 = 42;
    }

    // Builds just the packed item header, as a tip request without a full record has it. Rent
    // data, sockets, merges and grow blocks live in CCompItemData and cannot be expressed here.
    static SPLAYERITEM Head(uint32_t id, uint16_t endurance = 0, uint8_t count = 1) {
        SPLAYERITEM head{};
        head.SetItemID(id);
        head.SetCount(count);
        head.SetEndurance(endurance);
        return head;
    }
    // The golden files are read from the source folder, next to this test, not from the build
    // folder.
    static std::filesystem::path Golden(const std::string& name) {
        return KorvansSourceDir() / "tests" / "korvansgameplay" / "items" / "tips" / (name + ".txt");
    }
    // Compares everything the builder holds at this moment. When a test builds two tips without
    // clearing in between, the golden file contains both, one after the other.
    void ExpectTip(const std::string& name) { TipDump::ExpectMatchesGolden(TipDump::Dump(m_Tip), Golden(name)); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    EngineTestRenderer m_Renderer;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    // Kept as a member because ReloadStringsWithout writes into the same folder during a test.
    std::unique_ptr<ScratchGameTree> m_pTree;
    CItemManager* m_pItems = nullptr;
    // The builder appends: each Generate or Tip_ call adds to what is there. Loops over cases
    // therefore call ClearTipData before each build, or the earlier case's text would still be
    // found by a search.
    KOrvanTipReferenceData m_Tip;
};

// Runs the helm's tip for a pawn wearing two and then four of the five pieces. Two is below the
// first stage and four reaches the second, so the two golden files show the stages both unlit and
// partly lit.
TEST_F(ItemTipTest, ASetShowsItsWornPiecesStagesAndTalents) {
    CTalentManager* talents = Singletons().Fresh<CTalentManager>();
    for (uint32_t id : {41u, 42u}) {
        auto* talent = new STalentData();
        talent->strName = id == 41 ? u"Iron Will" : u"Iron Skin";
        talents->m_mapTalent[id].value = talent;
    }
    KPlayerBase player;
    ASSERT_EQ(player.CreateUnfixDBData_NonLogin(), 0);
    player.m_byCharType = 2;  // race 1
    const uint32_t worn[] = {kHelm, 1102, 1103, 1104};
    const int32_t positions[] = {0, 1, 2, 3};
    // The smaller count runs first, and each pass writes all four positions, so no pass depends on
    // what the previous one left on the pawn.
    for (int32_t count : {2, 4}) {
        for (int32_t k = 0; k < 4; ++k) {
            CCompItemData record;
            // A record without an item id empties its position. That keeps positions 2 and 3 bare
            // in the first pass.
            if (k < count) record.SetItemID(worn[k]);
            ASSERT_EQ(player.SetDollEquip(positions[k], &record, 0), 0);
        }
        EXPECT_EQ(player.GetPackageEquipMatchCount(kHelm), count);
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kHelm, 50), nullptr, &player), 0);
        ExpectTip(count == 2 ? "set-worn-2" : "set-worn-4");
    }
    // A race beyond the five of the table (the type comes from the server) has no set.
    player.m_byCharType = 11;
    // The race is half the character type, so type 11 gives race 5, one past the last index of the
    // five set ids. It has to be treated as a race without a set.
    m_Tip.ClearTipData();
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kHelm, 50), nullptr, &player), 0);
    EXPECT_EQ(TipDump::Dump(m_Tip).find("Iron Guard"), std::string::npos);
    EXPECT_EQ(player.GetPackageEquipMatchCount(kHelm), 0);
}

// The worn pieces count only for the set the piece names for the pawn's own
// race: a race without one wears none of its pieces, even where the tip
// names the piece's single set (`nSetID`).
TEST_F(ItemTipTest, WornSetPiecesCountOnlyForTheSetOfThePawnsRace) {
    // With the single set id filled in, the tip could name a set for any race. The count must
    // still come from the per-race ids alone, which is why the rows for race 0 and race 4 expect
    // 0.
    for (uint32_t id : {uint32_t(kHelm), 1102u}) m_pItems->m_arrpEquipmentAttr[id]->nSetID = 7;
    KPlayerBase player;
    ASSERT_EQ(player.CreateUnfixDBData_NonLogin(), 0);
    const uint32_t worn[] = {kHelm, 1102};
    for (int32_t k = 0; k < 2; ++k) {
        CCompItemData record;
        record.SetItemID(worn[k]);
        ASSERT_EQ(player.SetDollEquip(k, &record, 0), 0);
    }
    // Two neighbouring character types share a race: 2 and 3 both halve to race 1, while 0 gives
    // race 0 and 8 gives race 4.
    const struct {
        uint8_t byCharType;
        int32_t nCount;
    } rows[] = {
        {2, 2},  // race 1: the pieces' set 7
        {3, 2},  // race 1, the other sex
        {0, 0},  // race 0: no set of its own
        {8, 0},  // race 4: no set of its own
    };
    for (const auto& row : rows) {
        player.m_byCharType = row.byCharType;
        EXPECT_EQ(player.GetPackageEquipMatchCount(kHelm), row.nCount) << "character type " << int(row.byCharType);
    }
    // A piece of the set that the item table lacks is a missing row: nothing counts.
    player.m_byCharType = 2;
    // Id 1199 has no item row. The pawn still wears the two known pieces, but the count falls from
    // 2 to 0 and not to a partial number.
    m_pItems->m_arrpEquipmentSetAttr[7]->arrnItemID[5] = 1199;
    EXPECT_EQ(player.GetPackageEquipMatchCount(kHelm), 0);
}

TEST_F(ItemTipTest, ASetIdWithoutASetRecordIsLoggedAndLeavesTheSetOut) {
    KPlayerBase player;
    ASSERT_EQ(player.CreateUnfixDBData_NonLogin(), 0);
    player.m_byCharType = 2;  // race 1
    // The three ids miss the table in different ways: 8 has no record just after set 7, 70000 lies
    // far past the end, and -3 would be a negative index.
    for (int32_t setId : {8, 70000, -3}) {
        // The row is made anew in each round, which drops the fixture's set 7 for the helm and
        // leaves only the bad id for race 1.
        Equip(kHelm).arrnSetIDByRace = {0, setId, 0, 0, 0};
        KLogCapture log;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kHelm, 50), nullptr, &player), 0);
        EXPECT_EQ(TipDump::Dump(m_Tip).find("(set)"), std::string::npos) << setId;
        // The log has to carry the whole id with its sign. Cut to 16 bits, 70000 would read 4464
        // and point the reader to the wrong set.
        std::u16string line = u"Tip_AddEquipPackage() EquipmentSet Data NotFound. wItemID=1101, wEquipmentSetID=";
        for (char c : std::to_string(setId)) line += char16_t(c);
        // Exactly one error is expected. The tip itself still succeeds, so the set section is
        // simply left out.
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << setId << log.Dump();
        EXPECT_TRUE(log.Contains(line)) << setId << log.Dump();
    }
}

// The ring checks sign and unit, the sword checks order. Both are searched in the dump rather than
// compared with a golden file, so a change in other lines does not matter here.
TEST_F(ItemTipTest, AddOnsShowTheirUnitsInDisplayOrder) {
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kRing, 10), nullptr, nullptr), 0);
    const std::string dump = TipDump::Dump(m_Tip);
    EXPECT_NE(dump.find("T \"Attack-2.50%\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("T \"Run+3%\""), std::string::npos) << dump;
    // STR (row 6) comes before the base values (row 2), then the rest.
    m_Tip.ClearTipData();
    ASSERT_EQ(m_Tip.GenerateItemTipData(kSword), 0);
    const std::string sword = TipDump::Dump(m_Tip);
    ASSERT_NE(sword.find("Strength+5"), std::string::npos) << sword;
    // The positions in the dump are compared because the sword's table lists number 16 before
    // number 11. Keeping the table order would fail here.
    EXPECT_LT(sword.find("Strength+5"), sword.find("Attack+2.5%")) << sword;
}

// The ring's add-on of number 3 has a label (16803) without text in these
// tables: the line takes the string table's answer for it, the edition's
// error text, so a missing label shows as one (an edition without an error
// text leaves the label empty).
TEST_F(ItemTipTest, AnAddOnLabelWithoutTextTakesTheStringTablesAnswer) {
    struct Case {
        int32_t edition;
        const char* line;
    };
    for (const Case& c : {Case{1, "T \"[ERRORSTRING=16803]+2\""}, Case{5, "T \"ERRORSTRING+2\""},
                          Case{7, "T \"+2\""}}) {
        // The edition changes without reloading the string table, so the error text must be chosen
        // when a text is looked up, not when the table is read.
        KSystemConfig::Instance()->m_nOpenVersion = c.edition;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kRing, 10), nullptr, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_NE(dump.find(c.line), std::string::npos) << c.edition << "\n" << dump;
    }
}

// The ring's own add-on of number 3 (defence value, table 8 + 2 = 10) with
// an item value from the server near the 32-bit limit: the item's sum and
// its difference from the table show the nearest limit, never a wrapped
// (negative) number.
TEST_F(ItemTipTest, IdentifiedAddOnsHoldHugeItemValuesToThe32BitRange) {
    // The expected ends can be traced. With base 100 plus 2147483647 the sum is held at
    // 2147483647, and minus the table's 10 that leaves +2147483637. With a table value of -10 the
    // difference would be 2147483657 and is held at 2147483647. With 5 + 7 = 12 against 10 it is
    // +2.
    struct Case {
        const char* name;
        uint16_t base;        // arrwBaseValue[2], added to number 3
        uint32_t additive;    // the record's own entry of number 3
        int32_t tableValue;   // 0: the ring's table; else a table set of its own
        const char* expected;  // the line's end (its label, 16803, has no text here)
    } const cases[] = {
        {"sum past the limit", 100, 0x7FFFFFFFu, 0, "+10(+2147483637)\""},
        {"difference past the limit", 0, 0x7FFFFFFFu, -10, "-10(+2147483647)\""},
        {"small values unchanged", 5, 7, 0, "+10(+2)\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompItemData item;
        item.SetItemID(kRing);
        item.pEquipInfo = new SEQUIPINFODATA;
        // Base value index 2 counts towards attribute number 3, the same number as the entry
        // pushed next, so the two add up.
        item.pEquipInfo->arrwBaseValue[2] = c.base;
        item.pEquipInfo->vecAdditive.PushBack(SEQUIPADDITIVE{3, c.additive});
        m_Tip.ClearTipData();
        // A sum already held at the limit, minus the ring's positive 10, can never pass the limit
        // again. The second overflow needs a negative table value, so that case hands its own two
        // value sets to the inner method and leaves the item's record unused.
        if (c.tableValue == 0) {
            m_Tip.Tip_AddEquipAddon4FullData(m_pItems->m_arrpItemAttr[kRing].get(), &item);
        } else {
            SConstSet table;
            SetConstValue(table, 3, c.tableValue);
            SConstSet own;
            SetConstValue(own, 3, INT32_MAX);
            m_Tip.Tip_AddEquipAddonAll4IdentifiedEquip(kRing, table, own, 0, TipColor(TipColors::kWhite), 1);
        }
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_NE(dump.find(c.expected), std::string::npos) << dump;
    }
}

// Goes the whole way from a window to the screen: a dialog holds the built tip, the tip manager
// asks it for one, and the viewer turns the runs into lines. The other tests stop at the builder.
TEST_F(ItemTipTest, TheTipManagerShowsTheWeaponNameInItsRankColour) {
    UI().Layouts({{2, 0, 8}});
    KTestDialog* dialog = UI().Dialog(0x0200, 100, 100, 200, 100, 2, 0, {0}, "D");
    ASSERT_NE(dialog, nullptr);
    // Both tip set-ups have to come before ShowTip, which needs the tip window and viewer read
    // below.
    UI().Manager()->InitTip(WindowTestLayouts());
    CTipManager::Instance()->InitTip2(WindowTestLayouts());
    // The dialog answers its tip query with the item tip, as an item window does.
    ASSERT_EQ(KOrvanTipReferenceData::AsTipBuilder(dialog->m_Tip).GenerateItemTipData(kSword), 0);
    // Without this switch the test dialog would not hand out the tip built into it above.
    dialog->m_bAnswerTip = 1;
    EXPECT_EQ(CTipManager::Instance()->ShowTip(KPoint{150, 150}, dialog, 0, 0, 0), 0);
    KTip* tip = UI().Manager()->GetTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_FALSE(tip->IsHidden());
    ASSERT_NE(tip->m_pViewer, nullptr);
    ASSERT_GE(tip->m_pViewer->m_vecLines.Count(), 3);
    KViewerLine* first = tip->m_pViewer->m_vecLines[0];
    ASSERT_GE(first->m_vecSubWindows.Count(), 1);
    KWindowBase* name = first->m_vecSubWindows[0];
    ASSERT_EQ(name->GetStaticTextCount(), 1);
    EXPECT_EQ(TipDump::Utf8(name->m_vecStaticText[0]->m_strText), "Long Sword");
    // Alpha is forced to 0xFF on the left, so the check covers the rank colour only and not how
    // opaque the window draws it.
    EXPECT_EQ(TipColorWord(name->m_vecStaticText[0]->m_Color) | 0xFF, 0xFF6432FFu);  // rank 3
    EXPECT_EQ(TipDump::Utf8(first->GetString()).find("Long Sword"), 0u);
    // Joining the lines with "|" lets the search below demand that the attack text starts a line.
    // Its 190 - 210 is the sword's 200 with range 100, five percent to each side.
    std::string shown;
    for (KViewerLine* line : tip->m_pViewer->m_vecLines) shown += TipDump::Utf8(line->GetString()) + "|";
    EXPECT_NE(shown.find("|Attack 190 - 210"), std::string::npos) << shown;
}

// The experience line needs the table's experience of the grow level up to
// level 100 and 63340000 above it; a grow level of 0 has no line.
TEST_F(ItemTipTest, TheGrowExperienceLineTakesItsLevelsTableEntry) {
    // The experience table is indexed by level minus one, so level 30 reads entry 29. Entry 100 is
    // filled with 888 so that a lookup for level 101 would show up at once instead of the fixed
    // 63340000.
    CPlayerAttrManager* attr = Singletons().Fresh<CPlayerAttrManager>();
    attr->m_anLevelExp[29] = 55;    // level 30
    attr->m_anLevelExp[99] = 777;   // level 100
    attr->m_anLevelExp[100] = 888;  // level 101, not used
    struct Case {
        uint8_t level;
        const char* expected;
    } const cases[] = {
        {30, "N|T Exp 12 / 55|"},
        {100, "N|T Exp 12 / 777|"},
        {101, "N|T Exp 12 / 63340000|"},
        {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        CCompItemData item;
        item.SetItemID(kGrowSword);
        SGROWWEAPONDATA* grow = item.EnsureGrowWeapon();
        grow->byLev = c.level;
        grow->unExp = 12;
        m_Tip.ClearTipData();
        m_Tip.Tip_AddGrowWeapon_ExpLine(&item);
        // Flattens the runs to "N|" for a line break and "T text|" for a text. The one expected
        // string then checks order and count of the runs as well as their wording.
        std::string shown;
        for (const SFormattedTextItem* run : m_Tip.m_vecItems)
            shown += run->m_nType == SFormattedTextItem::eNewLine ? std::string("N|") : "T " + TipDump::Utf8(run->m_strText) + "|";
        EXPECT_EQ(shown, c.expected);
    }
}

// A grown accessory (classes 109-113) shows its defence and magic defence
// as the sums of the two parts, in white (parts summing above 65535 are
// not cut to 16 bits); a helm (class 100) or an item without a grow block
// shows no grown defence.
TEST_F(ItemTipTest, GrownDefenceSumsItsPartsForAccessoriesOnly) {
    // The parts have defaults, so only the row with large values spells them out: 40000 + 30000 =
    // 70000 and 65535 + 65535 = 131070. The default rows give 150 + 50 = 200 and 30 + 40 = 70.
    struct Case {
        const char* name;
        uint32_t itemId;
        bool grows;
        const char* expected;
        uint16_t parts[4] = {150, 50, 30, 40};  // physical 1, 2; magic 1, 2
    } const cases[] = {
        {"ring", kRing, true,
         "N\nT \"Defence 200\" w=0/0 c=0xFFFFFFFF wrap=0 align=0 font=14/15\n"
         "N\nT \"Magic defence 70\" w=0/0 c=0xFFFFFFFF wrap=0 align=0 font=14/15\n"},
        {"ring whose parts pass 65535", kRing, true,
         "N\nT \"Defence 70000\" w=0/0 c=0xFFFFFFFF wrap=0 align=0 font=14/15\n"
         "N\nT \"Magic defence 131070\" w=0/0 c=0xFFFFFFFF wrap=0 align=0 font=14/15\n",
         {40000, 30000, 65535, 65535}},
        {"helm", kHelm, true, ""},
        {"ring without a grow block", kRing, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompItemData item;
        item.SetItemID(c.itemId);
        if (c.grows) {
            SGROWWEAPONDATA* grow = item.EnsureGrowWeapon();
            grow->byLev = 3;
            // An accessory's grow block carries its defence in the fields named for attack. The
            // same two sums are attack on a grow weapon.
            grow->wPhyAtk1 = c.parts[0];
            grow->wPhyAtk2 = c.parts[1];
            grow->wMagAtk1 = c.parts[2];
            grow->wMagAtk2 = c.parts[3];
        }
        m_Tip.ClearTipData();
        m_Tip.Tip_AddEquipDefence_Grow(m_pItems->m_arrpItemAttr[c.itemId].get(), &item);
        EXPECT_EQ(TipDump::Dump(m_Tip), c.expected);
    }
}

// The grow information of the item-info mode: one line naming why there is
// none (switch off, no record, no grow block, not a grow item), else the
// heading and the block's values; nothing outside that mode.
TEST_F(ItemTipTest, GrowInformationOfTheItemInfoMode) {
    // A local engine stands in for the global one, because the debug mode that selects the
    // item-info lines is read from there.
    KEngine engine;
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    CCompItemData grown;
    grown.SetItemID(kGrowSword);
    SGROWWEAPONDATA* grow = grown.EnsureGrowWeapon();
    grow->byLev = 12;
    grow->unExp = 345;
    grow->wPhyAtk1 = 10;
    grow->wPhyAtk2 = 5;
    grow->wMagAtk1 = 7;
    grow->wBefPhyAtk = 9;
    grow->wBefMagAtk = 4;
    grow->vecoTalent_Rank.PushBack(51);
    CCompItemData bare;
    bare.SetItemID(kGrowSword);
    CCompItemData sword;
    sword.SetItemID(kSword);
    sword.EnsureGrowWeapon();
    // The reasons are tested from the outermost inwards. The row with the switch off uses a
    // complete grow weapon, so the switch must be asked before the item is. The expected attack 15
    // is 10 + 5, and magic attack is 7 alone because its second part was never set.
    struct Case {
        const char* name;
        int32_t mode;
        int32_t growSwitch;
        const CCompItemData* item;
        std::string expected;
    } const cases[] = {
        {"switch off", 7, 0, &grown, "(DEBUG)FuncOption GrowWeapon OFF|"},
        {"no record", 7, 1, nullptr, "(DEBUG)Item NULL|"},
        {"no grow block", 7, 1, &bare, "(DEBUG)GrowWeapon NULL|"},
        {"not a grow item", 7, 1, &sword, "(DEBUG)Non GrowWeapon|"},
        {"grow weapon", 7, 1, &grown,
         "(DEBUG)GrowWeapon|(Debug)byLev=12|(Debug)unExp=345|(Debug)wPhyAtk=15|(Debug)wMagAtk=7|"
         "(Debug)wBefPhyAtk=9|(Debug)wBefMagAtk=4|(Debug)vecoTalent_Rank[0]=51|"},
        {"outside the item-info mode", 0, 1, &grown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 7 is the item-info mode. The last row uses mode 0 with everything else in order, so
        // the mode alone accounts for its empty result.
        engine.m_nDebugMode = c.mode;
        Switches().Set(FO_ENABLEGROWWEAPON, c.growSwitch);
        m_Tip.ClearTipData();
        m_Tip.Tip_AddGrowWeaponInfo(c.item);
        std::string shown;
        for (const SFormattedTextItem* run : m_Tip.m_vecItems)
            if (run->m_nType == SFormattedTextItem::eText) shown += TipDump::Utf8(run->m_strText) + "|";
        EXPECT_EQ(shown, c.expected);
    }
}

// A talent id without a record ends the talent section: the talents before
// it stay, none after it is listed.
TEST_F(ItemTipTest, AMissingGrowTalentEndsTheTalentList) {
    CTalentManager* talents = Singletons().Fresh<CTalentManager>();
    for (const auto& [id, name] : {std::pair<uint16_t, const char16_t*>{51, u"Keen Edge"}, {53, u"Iron Will"}}) {
        auto* talent = new STalentData();
        talent->strName = name;
        talents->m_mapTalent[id].value = talent;
    }
    CCompItemData item;
    item.SetItemID(kGrowSword);
    SGROWWEAPONDATA* grow = item.EnsureGrowWeapon();
    grow->vecwTalentID.PushBack(51);
    // An id of 0 is an empty place and is passed over, unlike 60, which is a real id without a
    // record and ends the section.
    grow->vecwTalentID.PushBack(0);
    grow->vecwTalentID.PushBack(60);  // no such talent
    grow->vecwTalentID.PushBack(53);
    // Talent 53 exists and stands in both lists. It must stay hidden in both, which shows that the
    // missing record ends the whole section and not just the first list.
    grow->vecoTalent_Rank.PushBack(53);
    m_Tip.ClearTipData();
    m_Tip.Tip_AddGrowWeapon_Talent(&item);
    std::string shown;
    for (const SFormattedTextItem* run : m_Tip.m_vecItems)
        shown += run->m_nType == SFormattedTextItem::eNewLine ? std::string("N|") : "T " + TipDump::Utf8(run->m_strText) + "|";
    EXPECT_EQ(shown, "N|T Keen Edge|");
}

// CREA18 is a lit mark and CREA19 an unlit one, so level 30 with two lit gives two and three. The
// level 101 row has nine marks in place of five. One finished stage counts 5 marks and three count
// 15, but seven count 39 and not 35. A single grown value stands alone, while several are written
// as a sum with its total.
TEST_F(ItemTipTest, StageMarksAndStageSums) {
    struct Case {
        uint8_t level, lit;
        std::vector<uint8_t> stages;
        const char* expected;
    } const cases[] = {
        {30, 2, {}, "N|P NSTATE.CREA18|P NSTATE.CREA18|P NSTATE.CREA19|P NSTATE.CREA19|P NSTATE.CREA19|"},
        {101, 9, {4}, "N|P NSTATE.CREA18|P NSTATE.CREA18|P NSTATE.CREA18|P NSTATE.CREA18|P NSTATE.CREA18|"
                      "P NSTATE.CREA18|P NSTATE.CREA18|P NSTATE.CREA18|P NSTATE.CREA18|T Stages 5 marks|N|T Grown 4|"},
        {5, 0, {2, 3, 4}, "N|P NSTATE.CREA19|P NSTATE.CREA19|P NSTATE.CREA19|P NSTATE.CREA19|P NSTATE.CREA19|"
                          "T Stages 15 marks|N|T Grown2+3+4=9|"},
        {5, 0, {1, 1, 1, 1, 1, 1, 1}, "N|P NSTATE.CREA19|P NSTATE.CREA19|P NSTATE.CREA19|P NSTATE.CREA19|"
                                      "P NSTATE.CREA19|T Stages 39 marks|N|T Grown1+1+1+1+1+1+1=7|"},
    };
    for (const Case& c : cases) {
        CCompItemData item;
        item.SetItemID(kGrowSword);
        SGROWWEAPONDATA* grow = item.EnsureGrowWeapon();
        grow->byLev = c.level;
        // The first grow attribute holds the number of lit marks in the current stage.
        grow->arrbyGrowAttr[0] = c.lit;
        for (uint8_t v : c.stages) grow->vecbyGrowValue.PushBack(v);
        m_Tip.ClearTipData();
        m_Tip.Tip_AddGrowWeapon_Stage(&item);
        std::string shown;
        for (const SFormattedTextItem* run : m_Tip.m_vecItems)
            shown += run->m_nType == SFormattedTextItem::eNewLine ? std::string("N|")
                     : run->m_nType == SFormattedTextItem::ePicture ? "P " + TipDump::Utf8(run->m_strPicName) + "|"
                                                                     : "T " + TipDump::Utf8(run->m_strText) + "|";
        EXPECT_EQ(shown, c.expected) << int(c.level);
    }
}

// Runs the complete grow weapon through the full tip, where the tests above call one section each.
// It pins how the sections follow one another.
TEST_F(ItemTipTest, GrowWeaponWithItsRecord) {
    CTalentManager* talents = Singletons().Fresh<CTalentManager>();
    auto* talent = new STalentData();
    talent->strName = u"Keen Edge";
    talents->m_mapTalent[51].value = talent;
    auto* skill = new STalentData();
    skill->strName = u"Skill Talent";
    skill->byCol8 = 7;
    talents->m_mapTalent[52].value = skill;
    SITEMATTR& attr = *m_pItems->m_arrpItemAttr[kGrowSword];
    attr.dwItemUseFlag = 0x08;
    CCompItemData item;
    item.SetItemID(kGrowSword);
    item.SetEndurance(70);
    item.AddEquipInfo_AdditiveData({47, 100});
    SGROWWEAPONDATA* grow = item.EnsureGrowWeapon();
    grow->byLev = 101;
    grow->arrbyGrowAttr[0] = 3;
    grow->unExp = 1234;
    grow->wPhyAtk1 = 150;
    grow->wPhyAtk2 = 50;
    grow->wMagAtk1 = 40;
    grow->vecbyGrowValue.PushBack(2);
    grow->vecbyGrowValue.PushBack(3);
    // Number 11 comes twice with different values, and talent 51 comes twice in the rank list
    // below. The golden file fixes how such repeats are shown.
    for (const SGROWPAIR& pair : {SGROWPAIR{11, 5}, SGROWPAIR{14, 3}, SGROWPAIR{15, 2}, SGROWPAIR{11, 6}, SGROWPAIR{16, 9}})
        grow->vecoGrowPair1.PushBack(pair);
    grow->vecwTalentID.PushBack(51);
    grow->vecoTalent_Rank.PushBack(51);
    grow->vecoTalent_Rank.PushBack(52);
    grow->vecoTalent_Rank.PushBack(51);
    SItemTipArgument arg;
    // The grow block is only reachable through the argument. The header passed to the call does
    // not contain it, so without this line no grow section would appear.
    arg.pItem = &item;
    ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
    ExpectTip("grow-weapon-record");
}

// The deadline is inclusive: a rent ending in the present minute still runs, and one that ended a
// minute earlier is over.
TEST_F(ItemTipTest, ARentWhoseDeadlineIsNowStillRuns) {
    // Minute 600000 is exactly hour 10000, so the minute-counted and hour-counted rows can both
    // name the present moment.
    Singletons().Fresh<CRentManager>()->SetNowPassedMinute(600000);
    SITEMATTR& lamp = *m_pItems->m_arrpItemAttr[kLamp];
    // The unit of the deadline depends on the item's rent time. At 30 hours the value is in
    // minutes, and at 72 hours it is in hours, so 10000 there means 10000 * 60 = 600000 minutes,
    // which is now.
    struct Case {
        uint16_t rentHours;  // above 48: counted in hours
        uint32_t deadline;
        uint64_t renter;
        const char* golden;
    } const cases[] = {
        {30, 600000, 0, "rented-by-minute-now"},
        {72, 10000, 0, "rented-by-hour-now"},
        {30, 599999, 0, "rented-over"},
    };
    for (const Case& c : cases) {
        lamp.wRentHours = c.rentHours;
        CCompItemData item;
        item.SetItemID(kLamp);
        item.SetEndurance(10);
        // Flag 7 marks the item as rented. The rent data set next only gives the renter and the
        // deadline.
        item.Head().SetDynamicFlag(7, 1);
        item.SetRentData(SITEMRENTDATA{c.renter, c.deadline});
        SItemTipArgument arg;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        ExpectTip(c.golden);
    }
}

TEST_F(ItemTipTest, BoundItemsNameTheirBinder) {
    KPlayerBase player;
    player.m_strName = u"Aria";
    player.m_qwObjectId = 0x1122334455ull;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    // The binder is recognised in steps: the main player by object id, then one of the account's
    // characters by the name list, else a stranger. The second row repeats the first in region 3,
    // where the wording is the English one.
    struct Case {
        uint64_t binder;
        int32_t region;
        const char* golden;
    } const cases[] = {
        {0x1122334455ull, 0, "bound-to-player"},
        {0x1122334455ull, 3, "bound-to-player-english"},
        {0x99ull, 0, "bound-to-another"},
        {0x77ull, 0, "bound-to-another-named"},
    };
    // One of the account's characters (50/18) is known by name.
    auto account = std::make_unique<CItemManager::SACCOUNTPLAYERNAME>();
    account->n64PlayerUID = 0x77ull;
    // The copy writes four letters and no terminator, so the end of the name is whatever
    // make_unique left in the rest of the buffer.
    std::u16string(u"Bryn").copy(account->szName, 4);
    m_pItems->m_vecpAccountPlayerName.push_back(std::move(account));
    for (const Case& c : cases) {
        Region().Set(c.region);
        CCompItemData item;
        item.SetItemID(kHelm);
        item.SetEndurance(50);
        // Flag 4 says that the item is bound to somebody. The id set below says to whom.
        item.Head().SetDynamicFlag(4, 1);
        item.n64BindUID = c.binder;
        SItemTipArgument arg;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        ExpectTip(c.golden);
    }
}

// A helm bound on take and unbound once: its bind comes back when no unbind
// period of the player's list names it any more.
TEST_F(ItemTipTest, PaymentUnbindPeriodsAndTheRevertedBind) {
    Singletons().Fresh<CRentManager>()->SetNowPassedMinute(600000);  // hour 10000
    KPlayerBase player;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    // With the present hour at 10000, an end hour of 10025 still has 25 hours to run, 10000 is the
    // last hour, and 9999 is over. For the far-off row 71582789 * 60 is 4294967340, which wrapped
    // to 32 bits would be a period of 44 minutes.
    struct Case {
        int64_t endHour;  // -1: the list holds no entry for the helm
        const char* golden;
    } const cases[] = {
        {-1, "unbind-reverted"},
        {10025, "unbind-running"},
        {10000, "unbind-last-hour"},
        {9999, "unbind-over"},
        // An end hour far off: its minutes past 32 bits do not wrap into a
        // short period.
        {10000 + 71582789, "unbind-far-off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The list belongs to the player and outlives a round. It is emptied first so that index 0
        // means this round's entry, or no entry at all.
        player.ItemState().m_vecPaymentUnbind.Resize(0);
        CCompItemData item;
        item.SetItemID(kHelm);
        item.SetEndurance(50);
        // Flag 3 is the bind on take and flag 1 says that it was undone. The tip needs both to
        // look for an unbind period.
        item.Head().SetDynamicFlag(3, 1);
        item.Head().SetDynamicFlag(1, 1);
        // The index points to the first entry of the player's list. In the round with -1 that list
        // is empty, so the index leads nowhere and the bind counts as restored.
        item.nPaymentUnbindIdx = 0;
        if (c.endHour >= 0)
            player.ItemState().m_vecPaymentUnbind.PushBack(SPaymentUnbindData{4, 0, uint32_t(c.endHour)});
        SItemTipArgument arg;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        ExpectTip(c.golden);
    }
}

// The remaining minutes of a running ticket drop their last minute; above a
// day they are shown in days and hours, up to a day in hours and minutes.
TEST_F(ItemTipTest, TicketsShowTheirRemainingTime) {
    CRentManager* rent = Singletons().Fresh<CRentManager>();
    rent->SetNowPassedMinute(600000);
    KPlayerBase player;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    CItemAreaMain* pack = player.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->PutItem(3, kTicket, 1), 0);
    // The pointer leads to the item inside the player's own area, so the ticket index set in the
    // loop is seen by anything that looks the slot up.
    CCompItemData* item = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(3, item), 0);
    // One minute is dropped from the remainder. An end 1441 minutes away therefore shows 1440,
    // exactly a day and still in hours and minutes, while 1442 shows 1441 and changes to days and
    // hours. The last row has a running ticket but another area type, since only a ticket in the
    // backpack counts down.
    struct Case {
        int32_t areaType;
        uint32_t endMinute;
        const char* golden;
    } const cases[] = {
        {0, 600000 + 1441, "ticket-1440-minutes-left"},
        {0, 600000 + 1442, "ticket-1441-minutes-left"},
        {0, 599999, "ticket-over"},
        {6, 600000 + 1441, "ticket-outside-the-backpack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        player.ItemState().m_vecTimeLimitTicket.Resize(0);
        // The leading 3 is the slot the ticket lies in. It matches the slot used in PutItem and
        // the area index of the argument below.
        player.ItemState().m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{3, 0, c.endMinute});
        item->nTimeLimitTicketIdx = 0;
        SItemTipArgument arg;
        arg.pItem = item;
        arg.nAreaType = c.areaType;
        arg.byAreaIndex = 3;
        arg.unTargetItemID = kTicket;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item->Head(), &arg, nullptr), 0);
        ExpectTip(c.golden);
    }
}

// A ticket at its last minute says so with string 19000 alone: a table
// without that text leaves the line out, as every one-id run does, rather
// than an empty line under the end date.
TEST_F(ItemTipTest, ATicketAtItsLastMinuteWithoutItsTextAddsNoEmptyLine) {
    // Has to run before the tip is built. Only the text of the last minute is removed, so the end
    // date above it still appears.
    ReloadStringsWithout({19000});
    CRentManager* rent = Singletons().Fresh<CRentManager>();
    rent->SetNowPassedMinute(600000);
    KPlayerBase player;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    CItemAreaMain* pack = player.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->PutItem(3, kTicket, 1), 0);
    CCompItemData* item = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(3, item), 0);
    // The end minute equals the present one. This is the last minute, in which the single text
    // takes the place of a remaining time.
    player.ItemState().m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{3, 0, 600000});
    item->nTimeLimitTicketIdx = 0;
    SItemTipArgument arg;
    arg.pItem = item;
    arg.nAreaType = 0;
    arg.byAreaIndex = 3;
    arg.unTargetItemID = kTicket;
    ASSERT_EQ(m_Tip.GenerateItemTipData(item->Head(), &arg, nullptr), 0);
    ExpectTip("ticket-last-minute-without-its-text");
}

// Puts the tips of a helm and of a running ticket into the same builder, with the item-info mode
// on. The golden file therefore shows the unbind index, the ticket index and the bind flags in one
// dump.
TEST_F(ItemTipTest, ItemInfoModeAddsTheListIndexesAndBindFlags) {
    Singletons().Fresh<CRentManager>()->SetNowPassedMinute(600000);
    KEngine engine;
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    engine.m_nDebugMode = 7;
    KPlayerBase player;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    player.ItemState().m_vecPaymentUnbind.PushBack(SPaymentUnbindData{4, 0, 10025});
    CCompItemData helm;
    helm.SetItemID(kHelm);
    helm.SetEndurance(50);
    helm.Head().SetDynamicFlag(3, 1);
    helm.Head().SetDynamicFlag(1, 1);
    helm.nPaymentUnbindIdx = 0;
    // A binder id is set although flag 4, bound to somebody, is not. The info lines show the
    // stored values and not only the ones in force.
    helm.n64BindUID = 0x77;
    // The context binds of the table (none of them applies outside the
    // loot, quest and shop windows) and the loot's bind probability.
    m_pItems->m_arrpItemAttr[kHelm]->bBind4TakeMission = 1;
    m_pItems->m_arrpItemAttr[kHelm]->bBind4TakeMob = 1;
    CTipManager::Instance()->m_nMobDropBindProb = 30;
    SItemTipArgument arg;
    arg.pItem = &helm;
    ASSERT_EQ(m_Tip.GenerateItemTipData(helm.Head(), &arg, nullptr), 0);
    CItemAreaMain* pack = player.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->PutItem(3, kTicket, 1), 0);
    CCompItemData* ticket = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(3, ticket), 0);
    player.ItemState().m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{3, 0, 600000 + 90});
    ticket->nTimeLimitTicketIdx = 0;
    SItemTipArgument ticketArg;
    ticketArg.pItem = ticket;
    ticketArg.nAreaType = 0;
    ticketArg.byAreaIndex = 3;
    ticketArg.unTargetItemID = kTicket;
    // There is no ClearTipData before this second build, so its lines follow those of the helm in
    // the golden file.
    ASSERT_EQ(m_Tip.GenerateItemTipData(ticket->Head(), &ticketArg, nullptr), 0);
    ExpectTip("item-info-mode");
}

// With identification on, a weapon not yet identified says it may be; an
// identified one says so; armour is never identified.
TEST_F(ItemTipTest, TheIdentificationLineFollowsTheIdentifyFlag) {
    Switches().Set(FO_EQUIPIDENTIFYNPC, 1);
    struct Case {
        uint32_t id;
        int32_t identified;
        bool identifiable;
        bool done;
    } const cases[] = {
        {kSword, 0, true, false},
        {kSword, 1, false, true},
        {kHelm, 0, false, false},
    };
    for (const Case& c : cases) {
        // Makes one number out of id and flag for the failure message: 10010 and 10011 are the two
        // sword rows, 11010 the helm.
        SCOPED_TRACE(c.id * 10 + uint32_t(c.identified));
        CCompItemData item;
        item.SetItemID(c.id);
        item.SetEndurance(50);
        // Gives the item an equipment block of its own. The 200 equals the table's attack, so no
        // difference is shown beside it.
        item.SetEquipInfo_AdditiveValue(0, 200);
        item.SetSPlayerItemIdentifyFlag(c.identified);
        SItemTipArgument arg;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_EQ(dump.find("\"Identifiable\" w=0/0 c=0xFFFFFFFF") != std::string::npos, c.identifiable) << dump;
        EXPECT_EQ(dump.find("\"Identified\"") != std::string::npos, c.done) << dump;
    }
}

// With identification on, an item's hole count (the low byte of its base
// value 4) shows beside the table's maximum, the difference signed in
// parentheses and hidden when 0; without holes, or with identification off,
// there is no hole line.
TEST_F(ItemTipTest, AnIdentifiedItemShowsItsHolesBesideTheTablesMaximum) {
    // The table's maximum is printed first and the difference after it: 5 holes against 3 read
    // "Holes 3(+2)". In 0x0105 the high byte is ignored, which leaves the same 5. The ring's
    // maximum is 0 and is printed without a space, as "Holes0(+2)".
    struct Case {
        const char* name;
        uint32_t id;
        int32_t identify;
        uint16_t value;
        const char* line;  // null: no hole line
    } const cases[] = {
        {"two more than the table", kSword, 1, 5, "\"Holes 3(+2)\""},
        {"as many as the table", kSword, 1, 3, "\"Holes 3\""},
        {"only the low byte counts", kSword, 1, 0x0105, "\"Holes 3(+2)\""},
        {"a table without holes", kRing, 1, 2, "\"Holes0(+2)\""},
        {"no holes", kSword, 1, 0, nullptr},
        {"identification off", kSword, 0, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_EQUIPIDENTIFYNPC, c.identify);
        CCompItemData item;
        item.SetItemID(c.id);
        item.SetEndurance(50);
        item.SetEquipInfo_AdditiveValue(0, 200);
        // Index 4 is the fifth base value, the place of the item's hole count.
        item.SetEquipInfo_AdditiveValue(4, c.value);
        SItemTipArgument arg;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        // A null line means that the word must not occur at all. The other rows search with the
        // run's "T " in front, so the match starts at the beginning of a run.
        if (c.line)
            EXPECT_NE(dump.find(std::string("T ") + c.line), std::string::npos) << dump;
        else
            EXPECT_EQ(dump.find("Holes"), std::string::npos) << dump;
    }
}

// In item-info mode the record's non-zero base values and its additive
// entries each get a grey line naming the attribute number, the value and
// the number's label and key, whether identification is on or not.
TEST_F(ItemTipTest, ItemInfoModeListsTheBaseValuesAndAdditiveEntries) {
    KEngine engine;
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    CCompItemData item;
    item.SetItemID(kSword);
    item.SetEndurance(50);
    item.SetEquipInfo_AdditiveValue(0, 200);
    item.SetEquipInfo_AdditiveValue(4, 7);
    item.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{11, 30});
    SItemTipArgument arg;
    arg.pItem = &item;
    // The key of number 11 is asked from the merge manager and not written out here, so the test
    // follows that table when it changes.
    SAdditiveToken eleven;
    ASSERT_EQ(CItemMergeManager::Instance()->GetAddiTokenDataByType(11, eleven), 0);
    // Each 16-bit unit is narrowed to a char, which is only right as long as the key is plain
    // ASCII.
    const std::string key(eleven.wszEngName, eleven.wszEngName + std::char_traits<char16_t>::length(eleven.wszEngName));
    // Both modes use the same item and the same searches. Mode 0 must give none of the lines, so
    // they cannot come from the ordinary tip.
    for (int32_t mode : {0, 7}) {
        SCOPED_TRACE(mode);
        engine.m_nDebugMode = mode;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_EQ(dump.find("\"(Debug)5Value[0] Type=2 Value=200 C.Name=") != std::string::npos, mode == 7) << dump;
        // False in either mode: base value 1 was never set and stays 0, and a zero gets no line
        // even with the information on.
        EXPECT_EQ(dump.find("(Debug)5Value[1]") != std::string::npos, false) << "a zero value has no line";
        EXPECT_EQ(dump.find("\"(Debug)5Value[4] Type=NONE Value=7 C.Name=") != std::string::npos, mode == 7) << dump;
        EXPECT_EQ(dump.find("\"(Debug)Addi[0/1] Type=11 Value=30 C.Name=") != std::string::npos, mode == 7) << dump;
        EXPECT_EQ(dump.find(" E.Name=" + key + "\"") != std::string::npos, mode == 7) << dump;
    }
}

// A monster's lines take the colour of its level against the main player's;
// a kind outside 1-8 adds no third line.
// A fault in the renderer's measure leaves the builder's operation in the
// exception history on its way out.
TEST_F(ItemTipTest, AThrowingMeasureIsRecordedInTheExceptionHistory) {
    // Fails inside the measuring call, the deepest point that the two width helpers reach. It
    // throws a text pointer, not a class derived from std::exception.
    struct SThrowingWidth : EngineTestRenderer {
        float CalcTextWidth(const char16_t*, int32_t, uint32_t) override { throw u"width failed"; }
    };
    SThrowingWidth renderer;
    // Each entry pairs the operation name that must appear in the history with a call that makes
    // it throw.
    ExpectEachOperationRecorded({
        {u"KOrvanTipReferenceData::TextWidth", [] { KOrvanTipReferenceData::TextWidth(KBasicString(u"Wolf"), 14); }},
        {u"KOrvanTipReferenceData::CharWidth", [] { KOrvanTipReferenceData::CharWidth(); }},
    });
}

// Level 22 against the main player's 20 is two above, so each line is orange red. Kind 3 has the
// text "Beast", and kind 9 has none and must leave out the third line together with its line
// break.
TEST_F(ItemTipTest, MonsterTipsShowTheirKindOnlyWhenItIsKnown) {
    KPlayerBase player;
    player.SetPlayerLev(20);
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    SNPCData data;
    data.m_wLevel = 22;
    auto* npc = new KNPCBase;
    npc->m_pNPCData = &data;
    npc->m_strNickName = u"Wolf";
    struct Case {
        int32_t kind;
        const char* dump;
    } const cases[] = {
        {3,
         "N\nT \"Wolf\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"
         "N\nT \"Lv. 22\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"
         "N\nT \"Beast\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"},
        {9,
         "N\nT \"Wolf\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"
         "N\nT \"Lv. 22\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"},
    };
    for (const Case& c : cases) {
        data.m_nMonsterKind = c.kind;
        m_Tip.ClearTipData();
        m_Tip.GeneratePawnTipData(npc);
        EXPECT_EQ(TipDump::Dump(m_Tip), c.dump) << c.kind;
    }
    // Without a main player a monster has no tip.
    KPlayerBase::s_pMainPlayer = nullptr;
    m_Tip.ClearTipData();
    m_Tip.GeneratePawnTipData(npc);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
    // The record is a local variable. The pointer is cleared before the delete so that the pawn's
    // destruction cannot reach it.
    npc->m_pNPCData = nullptr;
    delete npc;
}

// A pawn answers the tip manager with its own tip: the lines of its kind,
// placed by the interface option SHOWTIPONCURSOR.
TEST_F(ItemTipTest, APawnsTipQueryBuildsItsLinesPlacedByTheOption) {
    KGamePlayEngine engine;
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    KPlayerBase player;
    player.SetPlayerLev(20);
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    SNPCData data;
    data.m_wLevel = 22;
    data.m_nMonsterKind = 3;
    auto* npc = new KNPCBase;
    npc->m_pNPCData = &data;
    npc->m_strNickName = u"Wolf";
    const std::string lines = "N\nT \"Wolf\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"
                              "N\nT \"Lv. 22\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n"
                              "N\nT \"Beast\" w=0/0 c=0x225BFFFF wrap=0 align=0 font=14/15\n";
    // With the option off the tip starts in mode 1 with direction 7, and with it on both are 0.
    struct Case {
        int32_t onCursor, startMode, direction;
    } const cases[] = {{0, 1, 7}, {1, 0, 0}};
    for (const Case& c : cases) {
        engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowTipOnCursor] = c.onCursor;
        KFormattedTextData* tip = nullptr;
        // Neither row expects -1, so an output that the query leaves alone is noticed.
        int32_t startMode = -1, direction = -1;
        ASSERT_EQ(npc->QueryTipData(npc, &tip, &startMode, &direction), 0);
        // The query hands out the pawn's own tip data and makes no copy. The caller must not
        // delete it and loses its content at the next query.
        EXPECT_EQ(tip, &npc->m_TipData);
        // The same pawn is asked twice. If the query appended, the second round would find the
        // three lines doubled.
        EXPECT_EQ(TipDump::Dump(npc->m_TipData), lines) << "rebuilt, not appended";
        EXPECT_EQ(startMode, c.startMode);
        EXPECT_EQ(direction, c.direction);
    }
    npc->m_pNPCData = nullptr;
    delete npc;
}

// NPCs show their level as a byte, ghost NPCs their record's full level;
// pets take the monster's lines.
TEST_F(ItemTipTest, EachPawnKindBuildsItsOwnLines) {
    KPlayerBase player;
    player.SetPlayerLev(40);
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    SNPCData data;
    // A level above 255 separates the kinds: the NPC shows 300 cut to a byte, 300 - 256 = 44,
    // while the ghost and the pet show 300.
    data.m_wLevel = 300;
    data.m_nMonsterKind = 3;
    auto* npc = new KNPCBase;
    npc->m_byNPCKind = 30;  // a function NPC
    auto* pet = new KPet;
    auto* ghost = new KGhostNPC;
    npc->m_pNPCData = &data;
    pet->m_pNPCData = &data;
    ghost->m_pNPCData = &data;
    npc->m_strNickName = u"Smith";
    pet->m_strNickName = u"Pup";
    ghost->m_strNickName = u"Shade";
    // Writes the expected dump for a name, a level and an optional third line, all in one colour.
    // A null third line leaves out its line break too.
    auto lines = [](const char* name, const char* level, const char* colour, const char* third) {
        std::string out = std::string("N\nT \"") + name + "\" w=0/0 c=" + colour + " wrap=0 align=0 font=14/15\n" +
                          "N\nT \"Lv. " + level + "\" w=0/0 c=" + colour + " wrap=0 align=0 font=14/15\n";
        if (third) out += std::string("N\nT \"") + third + "\" w=0/0 c=" + colour + " wrap=0 align=0 font=14/15\n";
        return out;
    };
    struct Case {
        KPawnBase* pawn;
        std::string dump;
    } const cases[] = {
        {npc, lines("Smith", "44", "0x66FF00FF", nullptr)},
        {ghost, lines("Shade", "300", "0x66FF00FF", nullptr)},
        // 300 - 40 wraps as a byte to 4: four levels above.
        {pet, lines("Pup", "300", "0x225BFFFF", "Beast")},
    };
    for (const Case& c : cases) {
        m_Tip.ClearTipData();
        m_Tip.GeneratePawnTipData(c.pawn);
        EXPECT_EQ(TipDump::Dump(m_Tip), c.dump);
    }
    // The three pawns share one local record, so every pointer to it is cleared before the first
    // delete. The cast gives the braced list a single element type, and the ghost is handled by
    // itself below.
    for (KNPCBase* pawn : {npc, static_cast<KNPCBase*>(pet)}) pawn->m_pNPCData = nullptr;
    ghost->m_pNPCData = nullptr;
    delete npc;
    delete pet;
    delete ghost;
}

TEST_F(ItemTipTest, APlayerInPeaceModeTakesItsCampColour) {
    KPlayerBase self;
    // Outside fight mode the camp decides the colour, so the level of 12 has no influence on it.
    self.m_bFightMode = 0;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &self);
    KPlayerBase other;
    other.m_strName = u"Brand";
    other.SetPlayerLev(12);
    other.m_nCampMask = 1;
    m_Tip.GeneratePawnTipData(&other);
    // The third line (race and career names) comes from the character tables.
    const std::string dump = TipDump::Dump(m_Tip);
    const std::string head = "N\nT \"Brand\" w=0/0 c=0xFF99FFFF wrap=0 align=0 font=14/15\n"
                             "N\nT \"Lv. 12\" w=0/0 c=0xFF99FFFF wrap=0 align=0 font=14/15\n"
                             "N\nT \"";
    // Only the first two lines are compared in full. Of the third just the colour is checked
    // below, by searching after the end of the known part.
    EXPECT_EQ(dump.substr(0, head.size()), head) << dump;
    EXPECT_NE(dump.find("c=0xFF99FFFF", head.size()), std::string::npos) << dump;
}

// The requirement lines after the levels: the guild ranks that may use the
// item, the careers; an exploit rank without its record ends the section.
TEST_F(ItemTipTest, GuildRankAndCareerRequirements) {
    SITEMATTR& draught = *m_pItems->m_arrpItemAttr[kDraught];
    // Entry 0 is switched off so that the list really restricts the item, here to careers 2 and 5.
    // Neither has a name in these tables, which is why the expected line reads "No Such Career"
    // twice.
    draught.pbCareer[0] = 0;
    draught.pbCareer[2] = 1;
    draught.pbCareer[5] = 1;
    // The guild ranks that may use the item. Rank 1 is in the list and rank 4 is not.
    draught.vecbyValueList1 = {0, 1};
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    KPlayerBase player;
    // Flag 0x400 asks for the guild rank and 0x04 for an exploit rank. The last row fits in every
    // other respect, but the exploit rank without a record comes first and takes both later lines
    // away. Without a main player there is nobody to judge, so the careers stay white instead of
    // turning red.
    struct Case {
        const char* name;
        uint32_t useFlags;
        bool mainPlayer;
        uint16_t career;
        int32_t guildRank;
        const char* guildLine;   // null: none
        const char* careerLine;  // null: none
    } const cases[] = {
        {"both fit", 0x400, true, 5, 1, "T \"Guild rank fits\" w=0/0 c=0xFFFFFFFF",
         "T \"Careers No Such Career No Such Career\" w=0/0 c=0xFFFFFFFF"},
        {"neither fits", 0x400, true, 3, 4, "T \"Guild rank too low\" w=0/0 c=0x0000FFFF",
         "T \"Careers No Such Career No Such Career\" w=0/0 c=0x0000FFFF"},
        {"no main player", 0, false, 3, 4, nullptr, "T \"Careers No Such Career No Such Career\" w=0/0 c=0xFFFFFFFF"},
        {"an exploit rank without record ends them", 0x404, true, 5, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        draught.dwItemUseFlag = c.useFlags;
        player.m_wCareer = c.career;
        guild->m_nRank = c.guildRank;
        // Made inside the loop because the main player differs from row to row, including the one
        // that has none.
        ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, c.mainPlayer ? &player : nullptr);
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kDraught, 0, 1), nullptr, nullptr), 0) << c.name;
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_EQ(dump.find("Guild rank") != std::string::npos, c.guildLine != nullptr) << c.name << dump;
        if (c.guildLine) EXPECT_NE(dump.find(c.guildLine), std::string::npos) << c.name << dump;
        EXPECT_EQ(dump.find("Careers") != std::string::npos, c.careerLine != nullptr) << c.name << dump;
        if (c.careerLine) EXPECT_NE(dump.find(c.careerLine), std::string::npos) << c.name << dump;
    }
}

// The maker line and the lowered level requirement of ranked equipment:
// the player's records in the list the argument names, else the names and
// levels the argument carries; never for an unranked item.
TEST_F(ItemTipTest, MakerAndLoweredLevelLines) {
    // Covers two things found in the same way: an index in the item, a data source that selects
    // the player's list, and the argument's own values when there is no list.
    KPlayerBase player;
    player.SetPlayerLev(50);
    SForgeNameData forge;
    // Five letters are copied and no terminator is written, so the name's end depends on how
    // SForgeNameData starts out.
    std::u16string(u"Smith").copy(forge.m_szName, 5);
    // The record at index 4 of the list (the entries before it are holes).
    player.ItemState().m_vecForgeNameData.resize(4);
    player.ItemState().m_vecForgeNameData.push_back(std::make_unique<SForgeNameData>(forge));
    player.ItemState().m_vecStorageForgeNameData.resize(4);  // the storage list holds it at 4 too
    player.ItemState().m_vecStorageForgeNameData.push_back(std::make_unique<SForgeNameData>(forge));
    // Both lists hold, at positions 6 and 7, records of 4 and 12 levels
    // (the positions before them are holes).
    SPlayerItemState& items = player.ItemState();
    for (CEquipLowerLevList* list : {&items.m_vecEquipLowerLevData, &items.m_vecStorageEquipLowerLevData}) {
        // Adding and freeing six entries leaves holes at positions 0 to 5. The two real records
        // then land at 6 and 7, so a lookup that counted only the used entries would miss them.
        for (int32_t i = 0; i < 6; ++i) list->Free(list->PushBack(SEquipLowerLevData{}));
        list->PushBack(SEquipLowerLevData{0, 4, 0});
        list->PushBack(SEquipLowerLevData{0, 12, 0});
    }
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    const std::string yellow = " w=0/0 c=" + TipDump::ColourWord(TipColor(TipColors::kYellow));
    // The sword asks for level 10. A record of 4 levels makes that 6, the argument's 3 make it 7,
    // and a record of 12 would make it -2 but stops at 1. Source 19 has no list, so the argument's
    // values are used although the item carries valid indexes. Index 9 lies past both lists and
    // changes nothing.
    struct Case {
        const char* what;
        bool forgeSwitch, lowerSwitch, debug;
        uint8_t rank;
        int32_t source, forgeIdx, lowerIdx, argFlag, argLevels;
        const char* maker;  // null: no maker line
        int32_t level;
        bool debugLine;
    } const cases[] = {
        {"both records", true, true, false, 3, 0, 4, 6, 0, 0, "Smith made this", 6, false},
        {"switches off", false, false, false, 3, 0, 4, 6, 0, 0, nullptr, 10, false},
        {"an unranked item", true, true, false, 1, 0, 4, 6, 0, 0, nullptr, 10, false},
        {"no list to search: the argument's name and levels", true, true, false, 3, 19, 4, 6, 1, 3,
         "Mail Smith made this", 7, false},
        {"no record, no argument name", true, true, false, 3, 0, 9, 9, 0, 0, nullptr, 10, false},
        {"lowered below one stays one", true, true, false, 3, 1, -1, 7, 0, 0, nullptr, 1, false},
        {"the second list, debug output on", true, true, true, 2, 1, 4, 6, 0, 0, "Smith made this", 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLEFORGENAME, c.forgeSwitch);
        Switches().Set(FO_ENABLEEQUIPLOWERLEV, c.lowerSwitch);
        ValueScope<int32_t> debug(DebugMessageLevel, c.debug ? kDebugMessageLevelOn : kDebugMessageLevelOff);
        // Rank 1 turns both effects off even with matching records, as the row for the unranked
        // item expects.
        m_pItems->m_arrpEquipmentAttr[kSword]->byEquipRank = c.rank;
        CCompItemData item;
        item.SetItemID(kSword);
        item.SetEndurance(60);
        item.nForgeNameIdx = c.forgeIdx;
        item.nLowerLevIdx = c.lowerIdx;
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 0;
        arg.unTargetItemID = kSword;
        arg.pItem = &item;
        arg.nDataSource = c.source;
        arg.nForgeNameFlag = c.argFlag;
        arg.strForgeName = u"Mail Smith";
        arg.nLowerLev = c.argLevels;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_EQ(dump.find("made this") != std::string::npos, c.maker != nullptr) << dump;
        // The colour is part of the search, so a maker line in anything but yellow fails.
        if (c.maker) EXPECT_NE(dump.find(std::string("T \"") + c.maker + "\"" + yellow), std::string::npos) << dump;
        EXPECT_NE(dump.find("T \"Level " + std::to_string(c.level) + "\""), std::string::npos) << dump;
        EXPECT_EQ(dump.find("(DEBUG)LowerLev=4") != std::string::npos, c.debugLine) << dump;
    }
    m_pItems->m_arrpEquipmentAttr[kSword]->byEquipRank = 3;
}

// A text looked up by id and a text passed in behave differently. A missing id adds nothing and
// returns 0, so the line break must not be written before the lookup succeeds. A passed string is
// used as it is, and even an empty one adds a break and an empty run.
TEST_F(ItemTipTest, AnIdWithoutTextAddsNeitherRunNorLineBreak) {
    const KColor white = TipColor(TipColors::kWhite);
    EXPECT_EQ(m_Tip.AddNewLineTipString(31999u, white, 0, 0), 0);
    EXPECT_EQ(m_Tip.AddTipString(31999u, 290, 290, white, 1, 0), 0);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
    EXPECT_EQ(m_Tip.AddNewLineTipString(14356u, 290, 290, white, 1, 0), 1);
    m_Tip.AddNewLineTipString(KBasicString(), white, 0, 0);
    EXPECT_EQ(TipDump::Dump(m_Tip),
              "N\nT \"Attack\" w=290/290 c=0xFFFFFFFF wrap=1 align=0 font=14/15\n"
              "N\nT \"\" w=0/0 c=0xFFFFFFFF wrap=0 align=0 font=14/15\n");
}

// The flag lives in the tip manager, not in the builder, so a value left by an earlier tip would
// otherwise carry over to this one.
TEST_F(ItemTipTest, BuildingClearsTheFollowCursorFlag) {
    CTipManager::Instance()->m_bFollowCursor = 1;
    EXPECT_EQ(m_Tip.GenerateItemTipData(kDraught), 0);
    EXPECT_EQ(CTipManager::Instance()->m_bFollowCursor, 0);
}

TEST_F(ItemTipTest, ItemsWithoutATipLeaveTheBuilderAsItWas) {
    m_Tip.AddTipString(KBasicString(u"kept"), TipColor(TipColors::kWhite), 0, 0);
    const std::string before = TipDump::Dump(m_Tip);
    // The ids fail in different ways: a class without a tip, an id far past the table, the zero
    // id, the largest id that 18 bits can hold, and the largest 32-bit number.
    for (uint32_t id : {kOdd, 77777u, 0u, 0x3FFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(m_Tip.GenerateItemTipData(id), -1) << id;
        // The earlier text must survive, so an item is rejected before the first run is added. The
        // unknown stone further down is different: it is found late and leaves its lines behind.
        EXPECT_EQ(TipDump::Dump(m_Tip), before) << id;
    }
}

TEST_F(ItemTipTest, WeaponById) {
    ASSERT_EQ(m_Tip.GenerateItemTipData(kSword), 0);
    ExpectTip("weapon-by-id");
}

// An id alone has no current durability, so the form assumes a full one. For the helm the maximum
// of 5000 does not fit the header's 10-bit field, so the current value stops at 1023 while the
// maximum is still shown whole.
TEST_F(ItemTipTest, TheIdFormShowsFullDurabilityOfWearingEquipmentOnly) {
    Equip(kHelm).nMaxDamage = 5000;  // clamped to the 10-bit field
    struct Case {
        uint32_t id;
        const char* durability;
    } const cases[] = {
        {kSword, "T \"Durability 100 / 100\""},
        {kHelm, "T \"Durability 1023 / 5000\""},
        {kEverSword, "T \"Never wears\""},
    };
    for (const Case& c : cases) {
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(c.id), 0);
        EXPECT_NE(TipDump::Dump(m_Tip).find(c.durability), std::string::npos) << c.id << "\n" << TipDump::Dump(m_Tip);
    }
}

TEST_F(ItemTipTest, WeaponWithItsOwnValues) {
    // Attack values of 212 and 188 against the table's 200 show the difference in both directions.
    for (int32_t own : {12, -12}) {
        CCompItemData item;
        item.SetItemID(kSword);
        item.SetEndurance(60);
        item.SetEquipInfo_AdditiveValue(0, uint16_t(200 + own));
        item.SetEquipInfo_AdditiveValue(1, 100);
        item.AddEquipInfo_AdditiveData({47, 100});
        // The item has 30 where the table has 25, so this entry differs by 5. The entries around
        // it equal the table.
        item.AddEquipInfo_AdditiveData({16, 30});
        item.AddEquipInfo_AdditiveData({11, 5});
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 0;
        arg.unTargetItemID = kSword;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
        ExpectTip(own > 0 ? "weapon-own-plus12" : "weapon-own-minus12");
        // Asking for an extra merge entry can create one, as the merge test shows. Building a tip
        // must not change the item, so the list has to be null still.
        EXPECT_EQ(item.pvecpExtMergeInfo, nullptr) << "a tip never adds merge entries";
    }
}

TEST_F(ItemTipTest, ArmourOfClass100And111) {
    CCompItemData ring;
    ring.SetItemID(kRing);
    ring.SetEndurance(0);
    ring.SetEquipInfo_AdditiveValue(2, 12);
    ring.SetEquipInfo_AdditiveValue(3, 6);
    SItemTipArgument arg;
    arg.pItem = &ring;
    // Both tips go into the same builder. The helm comes from a bare header and the ring from a
    // record with its own defence values, 12 against the table's 8 and 6 against 6.
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kHelm, 40), nullptr, nullptr), 0);
    ASSERT_EQ(m_Tip.GenerateItemTipData(ring.Head(), &arg, nullptr), 0);
    ExpectTip("armour-100-and-111");
}

TEST_F(ItemTipTest, OtherItemWithSellPriceAndForbiddenActions) {
    // The price line needs both flags: an open shop and an item that lies in the backpack. The
    // second half of the test withdraws only the second flag, and the line must go.
    CTipManager::Instance()->m_bNpcShopOpen = 1;
    CTipManager::Instance()->m_bBackpackItem = 1;
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kDraught, 0, 1), nullptr, nullptr), 0);
    ExpectTip("draught-sell-price");
    CTipManager::Instance()->m_bBackpackItem = 0;
    m_Tip.ClearTipData();
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kDraught, 0, 1), nullptr, nullptr), 0);
    EXPECT_EQ(TipDump::Dump(m_Tip).find("Sell price"), std::string::npos);
}

// In an edition without an error text a label or unit the table lacks adds
// nothing to its line: it never repeats the text of the label looked up
// before it (the race label before the level's, the rent label before the
// days' unit).
TEST_F(ItemTipTest, ALabelWithoutTextNeverRepeatsTheLabelBeforeIt) {
    // Edition 0 has no error text, so a missing string is truly empty here. In the fixture's
    // edition 1 the error text would fill the gap and hide a repeated label.
    KSystemConfig::Instance()->m_nOpenVersion = 0;
    ReloadStringsWithout({14249, 18965});
    Singletons().Fresh<CPlayerAttrManager>();
    SITEMATTR& lamp = *m_pItems->m_arrpItemAttr[kLamp];
    // Flag 0x20 adds the race requirement, whose label is looked up just before the level's. It is
    // the text that would be repeated if the level label kept the old buffer.
    lamp.dwItemUseFlag = 0x20 | 0x08;
    lamp.byMinLev = 10;
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kLamp, 20), nullptr, nullptr), 0);
    const std::string dump = TipDump::Dump(m_Tip);
    EXPECT_NE(dump.find("T \" 10\""), std::string::npos) << dump;
    // Thirty hours are 1 day and 6 hours. With the text for days missing, the "1" is followed
    // directly by "6h", which reads "16h".
    EXPECT_NE(dump.find("T \"Rent time 16h\""), std::string::npos) << dump;
}

// The lock texts are runs of one string id on a line of their own: a table
// without the text leaves the line out as well, rather than an empty line.
TEST_F(ItemTipTest, ALockTextWithoutItsStringAddsNoEmptyLine) {
    // Neither id is in the fixture's list, so this repeats the same tables. Naming them keeps the
    // test valid if the texts are ever added.
    ReloadStringsWithout({19051, 19052});
    SITEMATTR& lamp = *m_pItems->m_arrpItemAttr[kLamp];
    lamp.dwSystemFunctionFlag &= ~0x80u;  // no rent lines after it
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kLamp, 20), nullptr, nullptr), 0);
    // The dump of an unlocked lamp is the measure. Both lock states below must give the very same
    // dump, so even a lone line break is noticed.
    const std::string plain = TipDump::Dump(m_Tip);
    SPLAYERITEM locked = Head(kLamp, 20);
    // Flag 6 means locked now. The system flag 0x400 further down means that the item can be
    // locked, which has a text of its own.
    locked.SetDynamicFlag(6, 1);
    m_Tip.ClearTipData();
    ASSERT_EQ(m_Tip.GenerateItemTipData(locked, nullptr, nullptr), 0);
    EXPECT_EQ(TipDump::Dump(m_Tip), plain);
    lamp.dwSystemFunctionFlag |= 0x400u;  // can be locked
    m_Tip.ClearTipData();
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kLamp, 20), nullptr, nullptr), 0);
    EXPECT_EQ(TipDump::Dump(m_Tip), plain);
}

TEST_F(ItemTipTest, OtherDurabilityAndRentable) {
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kLamp, 20), nullptr, nullptr), 0);
    // The second tip, with durability 0, is appended to the first, so the golden file shows a
    // usable lamp followed by a used-up one.
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kLamp, 0), nullptr, nullptr), 0);
    ExpectTip("lamp-durability-rentable");
}

TEST_F(ItemTipTest, SocketsEmptyAndStone) {
    CCompItemData item;
    item.SetItemID(kSword);
    item.SetEndurance(100);
    // The order of the calls is the order of the sockets: first an empty one, then one with the
    // stone.
    item.AddMountStone_StoneID(CCompItemData::kEmptyHole);
    item.AddMountStone_StoneID(uint16_t(kStone));
    SItemTipArgument arg;
    arg.pItem = &item;
    ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
    ExpectTip("weapon-sockets");
}

// In debug output the sockets not punched yet are named up to the socket
// maximum; a maximum the server sends (the fifth equipment value) stops at
// socket 63.
TEST_F(ItemTipTest, DebugNoPunchLinesStopAtSocket63) {
    DebugLevel().Show(true);
    // The item's own socket maximum is only used with identification on. Otherwise the table's 3
    // would end the list long before 63.
    Switches().Set(FO_EQUIPIDENTIFYNPC, 1);
    CCompItemData item;
    item.SetItemID(kSword);
    item.SetEndurance(100);
    // Whether taken whole or by its low byte, which is 232, this lies far above 63. The stop must
    // therefore come from the limit and not from the value.
    item.SetEquipInfo_AdditiveValue(4, 1000);
    item.AddMountStone_StoneID(CCompItemData::kEmptyHole);
    SItemTipArgument arg;
    arg.pItem = &item;
    ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
    const std::string dump = TipDump::Dump(m_Tip);
    // An added but empty socket counts as punched, so the list of missing ones starts at 1. The
    // two checks at 63 and 64 fix its last entry from both sides.
    EXPECT_EQ(dump.find("\"(Debug)[0]Mount NoPunch\""), std::string::npos) << "socket 0 is punched";
    EXPECT_NE(dump.find("\"(Debug)[1]Mount NoPunch\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"(Debug)[63]Mount NoPunch\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"(Debug)[64]Mount NoPunch\""), std::string::npos) << dump;
}

TEST_F(ItemTipTest, AnUnknownStoneEndsTheTipWithItsEarlierLines) {
    CCompItemData item;
    item.SetItemID(kSword);
    // No stone has the id 4321. The name and the other early lines are already written when the
    // sockets are reached, so the call returns -1 with them still in the builder.
    item.AddMountStone_StoneID(4321);
    SItemTipArgument arg;
    arg.pItem = &item;
    EXPECT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), -1);
    EXPECT_NE(TipDump::Dump(m_Tip).find("Long Sword"), std::string::npos);
}

TEST_F(ItemTipTest, MergesShowOneNameLineEachAndTheirBonuses) {
    // Raises the number of merge kinds to three, so that the extra entry at index 2 is within the
    // limit.
    Switches().Set(FO_MAXITEMMERGEKIND, 3);
    CItemMergeManager::Instance()->AddMergeData({.wMergeID = 3005});
    CCompItemData item;
    item.SetItemID(kSword);
    item.SetEndurance(100);
    // A merge id is the type times 1000 plus the level: 3005 is type 3 at level 5 and 24012 is
    // type 24 at level 12.
    item.SetMergeID(3005);   // type 3 (scroll 1), level 5
    item.wMergeValue = 15;
    SEXTMERGEINFO* entry = nullptr;
    // The item has no extra entries yet, so this call creates the one it returns. The values are
    // then written through the pointer into the item.
    ASSERT_EQ(item.GetExtMergeInfo(2, &entry), 0);
    ASSERT_NE(entry, nullptr);
    entry->wMergeID = 24012;  // type 24 (scroll 12), level 12
    entry->wMergeValue = 15;
    SItemTipArgument arg;
    arg.pItem = &item;
    ASSERT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), 0);
    ExpectTip("weapon-merges");
}

// The scroll word before a merged equipment's name is a string id's text as
// the string table answers it (here scroll 0, 15850, has no text): the
// edition's error text shows, as the add-on labels' does, where an empty
// text would hide that the word is missing.
TEST_F(ItemTipTest, AMergedNamesScrollWordWithoutTextTakesTheStringTablesAnswer) {
    CItemMergeManager::Instance()->AddMergeData({.wMergeID = 1005});
    struct Case {
        int32_t edition;
        const char* shown;
    };
    for (const Case& c : {Case{1, "[ERRORSTRING=15850] "}, Case{5, "ERRORSTRING "}}) {
        KSystemConfig::Instance()->m_nOpenVersion = c.edition;
        CCompItemData item;
        item.SetItemID(kSword);
        item.SetMergeID(1005);  // type 1, scroll 0
        SItemTipArgument arg;
        arg.pItem = &item;
        m_Tip.ClearTipData();
        // The result is not looked at. This test is about the scroll word in the name line, which
        // is written early on.
        m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr);
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_NE(dump.find(c.shown), std::string::npos) << c.edition << "\n" << dump;
    }
}

TEST_F(ItemTipTest, AMergeWhoseLabelHasNoTextEndsTheTip) {
    CItemMergeManager::Instance()->AddMergeData({.wMergeID = 5001});
    CCompItemData item;
    item.SetItemID(kSword);
    // The merge row itself exists, so the lookup succeeds and the tip fails only at the
    // attribute's label. Unlike an add-on label, which takes the error text, a missing merge label
    // returns -1 and keeps the lines before it.
    item.SetMergeID(5001);  // type 5 raises 21, whose label has no text here
    item.wMergeValue = 10;
    SItemTipArgument arg;
    arg.pItem = &item;
    EXPECT_EQ(m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr), -1);
    const std::string dump = TipDump::Dump(m_Tip);
    EXPECT_NE(dump.find("Attack 190 - 210"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Socket"), std::string::npos) << dump;
}

TEST_F(ItemTipTest, DebugOutputAddsGreyLines) {
    DebugLevel().Show(true);
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kDraught, 0, 1), nullptr, nullptr), 0);
    ExpectTip("draught-debug");
}

TEST_F(ItemTipTest, GrowWeaponWithoutArgumentShowsNoGrowSections) {
    // Debug output is on, so the golden file also fixes what the grow weapon reports when there is
    // no argument to take a record from.
    DebugLevel().Show(true);
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kGrowSword, 100), nullptr, nullptr), 0);
    ExpectTip("grow-weapon-no-argument");
}

TEST_F(ItemTipTest, BoundOnTakeShowsItsText) {
    SPLAYERITEM head = Head(kHelm, 50);
    // Flag 3 is part of the header, so this bind shows without a record or an argument. Once the
    // item is bound, the text announcing a later bind must be gone.
    head.SetDynamicFlag(3, 1);
    ASSERT_EQ(m_Tip.GenerateItemTipData(head, nullptr, nullptr), 0);
    const std::string dump = TipDump::Dump(m_Tip);
    EXPECT_NE(dump.find("Bound on take"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Binds on equip"), std::string::npos) << dump;
}

// With item information on, an item's sources and purposes each get a
// heading with their number of entries and a line of the entries.
TEST_F(ItemTipTest, ItemInformationListsSourcesAndPurposes) {
    // Region 3 decides the separator between the entries, which the expected "Monsters, Lamp"
    // contains.
    Region().Set(3);  // ", " between entries
    m_pItems->m_arrstrItemSource[1] = u"Monsters";
    m_pItems->m_arrstrItemPurpose[2] = u"Crafting";
    auto& infos = m_pItems->m_arrpItemInfo;
    if (infos.size() <= kDraught) infos.resize(kDraught + 1);
    infos[kDraught] = std::make_unique<SITEMINFO>();
    SITEMINFO& info = *infos[kDraught];
    info.unItemID = kDraught;
    // Sources come in two forms: flags that index the source names, here 1 for "Monsters", and a
    // list of string ids, here "Lamp". The heading counts both, which makes the 2 in the expected
    // text.
    info.abySource[1] = 1;
    info.bySourceCount = 1;
    info.vecnSourceStringID = {19601};  // "Lamp"
    const std::string white = " w=290/290 c=0xFFFFFFFF wrap=1 align=0 font=14/15\n";
    const std::string yellow = " w=290/290 c=0x00FFFFFF wrap=1 align=0 font=14/15\n";
    const std::string sources = "N\nT \"Found in\"" + yellow + "T \"2\"" + white + "N\nT \"Monsters, Lamp\"" + white;
    // The expected block holds the heading, the count and the entries as one piece, so nothing may
    // stand between them.
    const std::string purposes = "N\nT \"Used for\"" + yellow + "T \"1\"" + white + "N\nT \"Crafting\"" + white;
    struct Case {
        const char* what;
        bool on;
        uint8_t purposeFlag;
        bool sourcesShown, purposesShown;
    } const cases[] = {
        {"sources only", true, 0, true, false},
        {"both lists", true, 1, true, true},
        {"switch off", false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLEITEMINFO, c.on ? 1 : 0);
        info.abyPurpose[2] = c.purposeFlag;
        // The flag doubles as the count, since there is at most one purpose: 0 hides the section
        // and 1 shows one entry.
        info.byPurposeCount = c.purposeFlag;
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kDraught, 0, 1), nullptr, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        EXPECT_EQ(dump.find(sources) != std::string::npos, c.sourcesShown) << dump;
        EXPECT_EQ(dump.find(purposes) != std::string::npos, c.purposesShown) << dump;
        // With both lists present the sources have to stand in front of the purposes.
        if (c.sourcesShown && c.purposesShown) EXPECT_LT(dump.find(sources), dump.find(purposes));
    }
    // An item without an information record shows neither.
    Switches().Set(FO_ENABLEITEMINFO, 1);
    m_Tip.ClearTipData();
    ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kLamp, 5, 1), nullptr, nullptr), 0);
    EXPECT_EQ(TipDump::Dump(m_Tip).find("Found in"), std::string::npos);
}

// The debug tail of a skill book names the skill it teaches when the skill
// table holds it; the career form names both skills.
TEST_F(ItemTipTest, TheDebugTailNamesTheSkillsOfASkillItem) {
    DebugLevel().Show(true);
    Singletons().Fresh<CSkillManager>();
    // Only level 2 of skill 40 is created. Level 3 of the same skill and skill 41 are therefore
    // unknown, and their lines must end after the level without a name.
    SkillTableFill::AddSkill(40, 2, 0, {});
    CSkillManager::Instance()->GetSkillData(40, 2)->strName = u"Whirl";
    SITEMATTR& draught = *m_pItems->m_arrpItemAttr[kDraught];
    const uint8_t function = draught.byFunction;
    const auto arguments = draught.pnArgument;
    const auto count = draught.nArgumentCount;
    // Function 1 takes a skill and its level. Function 25 takes a career, then skill and level for
    // the own career, then skill and level for the others. The closing quotation mark in each
    // expected line proves that no name follows where none is known.
    struct Case {
        uint8_t function;
        std::vector<int32_t> arguments;
        std::vector<std::string> lines;
    } const cases[] = {
        {1, {40, 2}, {"(DEBUG)SkillID=40 Lev=2 Name=Whirl\""}},
        {1, {40, 3}, {"(DEBUG)SkillID=40 Lev=3\""}},
        {25, {7, 40, 2, 41, 1, 0},
         {"(DEBUG)CareerID=7\"", "(DEBUG)SameCareer SkillID=40 Lev=2 Name=Whirl\"",
          "(DEBUG)OtherCareer SkillID=41 Lev=1\""}},
    };
    for (const Case& c : cases) {
        draught.byFunction = c.function;
        draught.pnArgument.assign(c.arguments.begin(), c.arguments.end());
        draught.nArgumentCount = int32_t(c.arguments.size());
        m_Tip.ClearTipData();
        ASSERT_EQ(m_Tip.GenerateItemTipData(Head(kDraught, 0, 1), nullptr, nullptr), 0);
        const std::string dump = TipDump::Dump(m_Tip);
        for (const std::string& line : c.lines) EXPECT_NE(dump.find("T \"" + line), std::string::npos) << dump;
    }
    draught.byFunction = function;
    draught.pnArgument = arguments;
    draught.nArgumentCount = count;
}

// Feeds random bytes through the unpacker and builds a tip from each record it accepts. The
// content is not checked, only that the call comes back with 0 or -1 and does not crash with debug
// output on.
TEST_F(ItemTipTest, FuzzedRecordsGiveATipOrMinusOne) {
    // The seed is fixed, so every run builds the same records and a failing round number can be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&]() {
        // A linear congruential step on an unsigned number, whose overflow is well defined. The
        // byte is taken from bits 16 to 23 because the low bits of such a generator repeat
        // quickly.
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    DebugLevel().Show(true);
    for (int round = 0; round < 300; ++round) {
        // Gives 1 to 256 bytes, so an empty input never occurs but records that are far too short
        // do.
        std::vector<uint8_t> bytes(size_t(next()) + 1);
        for (uint8_t& b : bytes) b = next();
        // Point most rounds at a known item so the sections run.
        if (bytes.size() >= 4 && round % 3) {
            // Every third round keeps its random id. The others get one of seven known items,
            // since a random id would mostly miss the table and end the tip at once.
            const uint32_t ids[] = {kSword, kHelm, kRing, kDraught, kLamp, kGrowSword, kStone};
            const uint32_t id = ids[round % 7];
            bytes[0] = uint8_t(id);
            bytes[1] = uint8_t(id >> 8);
            // The id takes 18 bits: two whole bytes and the low two bits of the third. The other
            // six bits belong to further fields and stay random. The sword's 1001 is 0x3E9, so its
            // bytes are 0xE9, 0x03 and two zero bits.
            bytes[2] = uint8_t((bytes[2] & 0xFC) | ((id >> 16) & 3));
        }
        CCompItemData item;
        // A negative result means that the bytes do not form a record. There is nothing to show
        // then, so the round is skipped and not counted as a failure.
        if (item.Unpack_New3(1, bytes.data(), int32_t(bytes.size())) < 0) continue;
        SItemTipArgument arg;
        arg.pItem = &item;
        // Alternates between the backpack and another area, so the sections that depend on the
        // area run both ways.
        arg.nAreaType = round % 2 ? 0 : 6;
        arg.unTargetItemID = item.GetItemID();
        m_Tip.ClearTipData();
        const int32_t result = m_Tip.GenerateItemTipData(item.Head(), &arg, nullptr);
        EXPECT_TRUE(result == 0 || result == -1) << round;
    }
}

}  // namespace
