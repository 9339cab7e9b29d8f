// The tips of skills, skill states, DNA team buffs, talents, emotions, deity
// keys, guild furniture and guild stock, against golden dumps
// (tests/korvansgameplay/items/tips/*.txt) and tables of their edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "SkillTableFill.h"
#include "TestPaths.h"
#include "TipDumpTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "items/ItemMergeManager.h"
#include "deity/DeityKeyManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "pets/PlayerPetState.h"
#include "ui/KOrvanTipReferenceData.h"
#include "mail/MarriageManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MotionManager.h"
#include "pets/PetManager.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "ui/KWindowManager.h"

namespace {

// Builds tips with KOrvanTipReferenceData and checks them as text, either whole against a golden
// file or by searching the dump for single runs. A test fills a record or registers it with its
// manager, points KPlayerBase::s_pMainPlayer at the fixture's player where the tip depends on one,
// and calls a generator, which appends to the shared m_Tip. Because generators append,
// ClearTipData has to come between two tips of one test. Texts come from tables on disk, so a test
// that changes them must write them and then initialise a fresh CStringInfoManager before it
// generates.
constexpr uint32_t kStockItem = 2101;

// Holds the world that a tip reads: text tables in a scratch tree, fresh managers, two items, a
// player and the tip itself. gtest builds a new fixture for each test, so records a test registers
// go into managers that the constructor renewed for it.
class SkillTipTest : public GameTestFixture {
protected:
    // The order matters: the scratch tree must exist before WriteStrings writes into it, and the
    // files must be there before CStringInfoManager::Init loads them. m_pItems has to be set
    // before the class names and the calls of Item, which both go through it. Language, open
    // version and debug output get fixed values first, so that the dumps do not depend on the
    // configuration.
    SkillTipTest()
        : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_Debug(DebugMessageLevel, kDebugMessageLevelOff) {
        Region().Set(0);
        // One width for every character keeps measured text independent of a real font, which the
        // golden dumps need to stay stable.
        m_Renderer.m_fCharWidth = 10.0f;
        m_pTree = std::make_unique<ScratchGameTree>("skilltips");
        WriteStrings();
        // The capture starts before Init so that a failed load can print what was logged in the
        // message of the expectation.
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        m_pItems = Singletons().Fresh<CItemManager>();
        Singletons().Fresh<CItemMergeManager>();
        Singletons().Fresh<CTipManager>();
        Singletons().Fresh<CSkillManager>();
        Singletons().Fresh<CStateManager>();
        Singletons().Fresh<CTalentManager>();
        Singletons().Fresh<CMotionManager>();
        Singletons().Fresh<CPetManager>();
        Singletons().Fresh<CGuildManager>();
        Singletons().Fresh<CMarriageManager>();
        // Every class gets a filler name first, so a class a test did not think of still prints
        // something. Classes 0 and 3 are the weapon classes the skill tests require, and 200 is
        // the class of the two draughts.
        auto& names = m_pItems->m_arrstrItemClassName;
        for (auto& name : names) name = u"Item";
        names[0] = u"Sword";
        names[3] = u"Staff";
        names[200] = u"Draught";
        Item(kStockItem, 200, u"Red Draught");
        Item(2102, 200, u"Blue Draught");
    }

    // The ids the tips look up, with short English texts that the expectations can quote. Skill
    // times and state times have unit texts of their own (1128 to 1130 and 14243 to 14246), so a
    // change to one set leaves the other kind of time as it was.
    static std::vector<std::pair<int, std::string>> Strings() {
        return {
            {1076, " bond"},       {1119, "(Skill)"},      {1120, "(Passive)"},     {1121, "Lv."},
            {1122, "Needs"},       {1123, "Next level"},   {1124, "Type: "},        {1125, " HP"},
            {1126, " MP"},         {1127, "Cool-down "},   {1128, "h"},             {1129, "m"},
            {1130, "s"},           {1131, "No cool-down"}, {1132, "Cast "},         {1133, "Instant"},
            {1134, "Range "},      {1135, "Weapons: "},    {1136, ", "},            {1137, "Uses"},
            {1138, "Ready in "},   {14241, "State "},      {14242, "Left "},        {14243, "d"},
            {14244, "h"},          {14245, "m"},           {14246, "s"},            {18404, "Table"},
            {18412, "Lamp"},       {18413, "Comfort "},    {18429, "No comfort"},   {18444, "Upkeep "},
            {22001, "Team talents"}, {14249, "Level"},     {18500, "Common"},       {15608, "Item"},
            {16800, "Strength"},   {16839, "Run speed"},   {16811, "Attack"},
        };
    }

    // The tip strings merged into the default tables in id order (the
    // tables hold a few low ids of their own).
    // omit: ids left out of the tables (texts the tables lack).
    void WriteStrings(const std::set<int>& omit = {}) {
        // Starts from the default tables on each call, so nothing an earlier call merged is
        // carried over. That is why a second call with omit really loses the ids that the
        // constructor's call had written.
        GameTextTables strings;
        for (const char* file : {GameTextTables::kBase, GameTextTables::kHome}) {
            // The map keeps the rows sorted by id and lets a tip string replace a default row with
            // the same id instead of standing beside it.
            std::map<int, std::string> rows;
            std::string header, line;
            std::istringstream in(strings.m_Files[file]);
            while (std::getline(in, line)) {
                if (line.empty()) continue;
                // Lines starting with # are collected apart and put back in front of the rows. The
                // other lines are keyed by their leading number, which std::stoi reads up to the
                // first character that is no digit; a line without a number there would throw.
                if (line[0] == '#') header += line + "\n";
                else rows[std::stoi(line)] = line;
            }
            // Both tables get a row for each id, but only the second carries the text: 1121
            // becomes "1121, x, 0, 0" in the base table and "1121, Lv." in the home table, with
            // tabs between the columns. An id in omit is just not added, so a default row with
            // that id would stay.
            for (const auto& [id, text] : Strings())
                if (!omit.count(id))
                rows[id] = std::to_string(id) + (file == GameTextTables::kBase ? std::string("\tx\t0\t0") : "\t" + text);
            std::string out = header;
            for (const auto& [id, row] : rows) out += row + "\n";
            strings.m_Files[file] = out;
        }
        strings.Write(*m_pTree);
    }

    // Adds an item record, or replaces the one the id already has. The table is indexed by item id
    // and grows to id + 1 entries, so 2101 needs at least 2102 of them, and the ids skipped in
    // between have no record. The returned reference lets a test adjust the record; it ends when
    // the same id is added again.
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
        return attr;
    }

    // A skill with a name, help text and the given times and range.
    static void Fill(SSkillAttr& skill, float coolDown, float cast, uint16_t minRange, uint16_t maxRange) {
        // Id 300 is the one the talent tests give, and level 2 is only a start value that they
        // overwrite for each record.
        skill.wSkillID = 300;
        skill.byLev = 2;
        skill.strName = u"Fire Bolt";
        skill.strIconName = u"SKILL.FIRE";
        skill.strMemo = u"Burns a foe.";
        skill.fCoolDown = coolDown;
        skill.fCastTime = cast;
        skill.wMinDistance = minRange;
        skill.wMaxDistance = maxRange;
        // The cool-down test starts its countdown under this same id, 7; the two must agree for
        // the skill to count as cooling down.
        skill.wCoolDownID = 7;
    }

    // The golden is read from the source tree and not from the scratch tree, so its name is the
    // file name without the extension.
    static std::filesystem::path Golden(const std::string& name) {
        return KorvansSourceDir() / "tests" / "korvansgameplay" / "items" / "tips" / (name + ".txt");
    }
    // Compares everything m_Tip holds at that moment, so lines left from an earlier tip would show
    // up as a difference.
    void ExpectTip(const std::string& name) { TipDump::ExpectMatchesGolden(TipDump::Dump(m_Tip), Golden(name)); }
    std::string Dump() const { return TipDump::Dump(m_Tip); }

    EngineTestRenderer m_Renderer;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<int32_t> m_Debug;
    std::unique_ptr<ScratchGameTree> m_pTree;
    CItemManager* m_pItems = nullptr;
    // Declared before m_Player, which is bound to the object it owns; members are initialised in
    // the order of their declaration, so swapping the two would bind the reference through a
    // pointer not yet set.
    std::unique_ptr<KPlayerBase> m_pPlayer = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Player = *m_pPlayer;
    KOrvanTipReferenceData m_Tip;
};

// Appends to an empty string, so the result is the label 1127 followed by the time and nothing
// else.
std::string SkillTime(float seconds) {
    KBasicString out;
    KOrvanTipReferenceData::AppendSkillTimeText(out, 1127, seconds);
    return TipDump::Utf8(out);
}

// Takes no label id, unlike the skill time: the word "Left " comes from the function's own choice
// of string.
std::string StateTime(uint32_t seconds) {
    KBasicString out;
    KOrvanTipReferenceData::AppendStateTimeText(out, seconds);
    return TipDump::Utf8(out);
}

// Zero hours and minutes are dropped wherever they stand, while the seconds are always printed, so
// 3600 gives 1h0s. Fractions are cut and not rounded: 59.9 stays 59s and does not become a minute.
// The 4464 seconds of the last row are 3600 + 14 * 60 + 24.
TEST_F(SkillTipTest, TimeTextsShowOnlyTheirNonZeroLargeUnits) {
    const std::pair<float, const char*> skill[] = {
        {90.5f, "Cool-down 1m30s"}, {59.9f, "Cool-down 59s"},  {3600.0f, "Cool-down 1h0s"},
        {3725.9f, "Cool-down 1h2m5s"}, {0.4f, "Cool-down 0s"},
        // Cut to 16 bits as the timers hold it: 70000 s is 4464 s.
        {70000.0f, "Cool-down 1h14m24s"},
    };
    for (const auto& [seconds, text] : skill) EXPECT_EQ(SkillTime(seconds), text) << seconds;
    // State times also have days and keep the full 32 bits: 90061 is 86400 + 3600 + 60 + 1. The
    // largest value is 49710 days, which take 4294944000 seconds, and the remaining 23295 seconds
    // are 6h28m15s.
    const std::pair<uint32_t, const char*> state[] = {
        {90061, "Left 1d1h1m1s"}, {59, "Left 59s"}, {86400, "Left 1d0s"}, {3660, "Left 1h1m0s"},
        {4294967295u, "Left 49710d6h28m15s"},
    };
    for (const auto& [seconds, text] : state) EXPECT_EQ(StateTime(seconds), text) << seconds;
}

TEST_F(SkillTipTest, APlainSkillPutsItsCoolDownOnALineOfItsOwnAndItsRangeBesideTheCastTime) {
    // The scope is a local of the test body, so it ends before the fixture destroys the player it
    // points at. The skill tip needs a main player; without one it stays empty.
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    SSkillAttr skill;
    Fill(skill, 90.5f, 0.0f, 15, 120);
    m_Tip.GenerateSkillTipData(&skill, 0, 0);
    ExpectTip("skill-plain");
}

// The costs are chosen around the player's means: 40 of 50 HP can be paid, 20 MP out of 5 and 100
// bond out of 10 cannot. The same record is then shown with both flags set, where the same
// shortfalls must leave no red run.
TEST_F(SkillTipTest, RequirementsTurnRedOnlyWhenTheMainPlayerFallsShortAndTheTipIsNotEmbedded) {
    m_Player.m_nHP = 50;
    m_Player.SetMP(5);
    CMarriageManager::Instance()->m_nMarriageExp = 10;
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    SSkillAttr skill;
    Fill(skill, 0.0f, 2.5f, 0, 0);
    skill.wCostFlag = 0x01 | 0x02 | 0x04 | 0x08 | 0x100;
    skill.wCostHP = 40;            // the player has 50
    skill.wCostMP = 20;            // 5
    skill.wCostFamiliarity = 100;  // 10
    // These are indexes into the item class names that the constructor set, Sword for 0 and Staff
    // for 3.
    skill.vecEquipClass.PushBack(0);
    skill.vecEquipClass.PushBack(3);
    skill.nCostItemID = int32_t(kStockItem);
    skill.byCostItemCount = 2;      // the player has no backpack to take it from
    m_Tip.GenerateSkillTipData(&skill, 0, 0);
    ExpectTip("skill-costs");
    // The colour is turned into the dump's own notation, so that text, width and colour can be
    // searched for as one piece. Searching for the red colour alone would not tell which
    // requirement has it.
    const std::string red = "c=" + TipDump::ColourWord(TipColor(TipColors::kRed));
    const std::string dump = Dump();
    EXPECT_EQ(dump.find("\"40 HP\" w=0/0 " + red), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"20 MP\" w=0/0 " + red), std::string::npos) << dump;

    m_Tip.ClearTipData();
    // The record and the player are unchanged, so the differences from the first tip come from the
    // two flags alone. The skill's name is gone as well as the red.
    m_Tip.GenerateSkillTipData(&skill, 1, 1);
    ExpectTip("skill-costs-embedded-preview");
    EXPECT_EQ(Dump().find(red), std::string::npos) << Dump();
    EXPECT_EQ(Dump().find("Fire Bolt"), std::string::npos) << Dump();
}

TEST_F(SkillTipTest, DebugOutputAndARunningCoolDownAddTheirLines) {
    // Covers the level the fixture set to off, for this test only; the golden therefore holds the
    // debug lines too.
    ValueScope<int32_t> debug(DebugMessageLevel, kDebugMessageLevelOn);
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    CPlayerShortcut* shortcut = m_Player.GetPlayerShortcut();
    // The countdown belongs to the player's shortcut object and not to the skill record, so the
    // tip has to look it up through the main player. It is advanced once before the tip is built,
    // so the golden shows a countdown that is already under way.
    shortcut->SetAccelCountDown(7, 90.5f, 1);
    shortcut->UpdateCountDown(20.0);
    SSkillAttr skill;
    Fill(skill, 90.5f, 1.0f, 0, 50);
    m_Tip.GenerateSkillTipData(&skill, 0, 0);
    ExpectTip("skill-debug-running");
}

TEST_F(SkillTipTest, WithoutAMainPlayerOrARecordTheSkillTipAddsNothing) {
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, nullptr);
    SSkillAttr skill;
    Fill(skill, 1.0f, 1.0f, 0, 0);
    m_Tip.GenerateSkillTipData(&skill, 0, 0);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
    // Puts a player back so that the second half tests the null record alone; with the main player
    // still null the tip would stay empty for the first reason. No clearing is needed in between,
    // since the first call has just been shown to add nothing.
    KPlayerBase::s_pMainPlayer = &m_Player;
    m_Tip.GenerateSkillTipData(nullptr, 0, 0);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
}

TEST_F(SkillTipTest, AWornItemTheTablesDoNotKnowEndsTheTipAtTheWeaponLine) {
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    m_Player.SetupProperties();
    m_Player.InitProperties();
    // The id is stored with the low byte first: 0x0F + 0x27 * 256 = 15 + 9984 = 9999.
    uint8_t unknown[16] = {0x0F, 0x27, 0, 1};  // item 9999, no attribute record
    m_Player.SetDollEquip(6, unknown, 0);
    CCompItemData* worn = nullptr;
    // Stops the test if the item is not in the slot. With an empty slot the tip would take another
    // path, and the checks below would say nothing about an unknown item.
    ASSERT_EQ(m_Player.GetDollEquip(6, worn), 100);
    SSkillAttr skill;
    Fill(skill, 0.0f, 0.0f, 0, 0);
    skill.wCostFlag = 0x08;
    skill.vecEquipClass.PushBack(0);
    m_Tip.GenerateSkillTipData(&skill, 0, 0);
    const std::string dump = Dump();
    // The cast time is written before the weapon line, so it stays in the tip. The weapon line and
    // the memo that follows it are missing: the generator leaves what it has already appended and
    // goes no further.
    EXPECT_NE(dump.find("Instant"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Weapons"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Burns a foe."), std::string::npos) << dump;
}

TEST_F(SkillTipTest, StateTipsShowTitleBodyAndTheirTimeWhileTheTipManagerAsks) {
    SStateData state;
    state.wStateID = 410;
    state.strIconName = u"STATE.HASTE";
    // The memo carries two texts in one string: the part before the comma becomes the title and
    // the part after it the body, which wraps at a width of 290.
    state.strSkillMemo = u"Haste,Runs faster.";
    struct Case {
        const char* what;
        int32_t showTime;
        uint32_t seconds;
        bool timeLine;
    } const cases[] = {
        {"time shown", 1, 90061, true},
        {"no time left", 1, 0, false},
        {"the target window asked for none", 0, 90061, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTipManager::Instance()->m_bShowStateTime = c.showTime;
        m_Tip.ClearTipData();
        EXPECT_EQ(m_Tip.GenerateSkillStateTipData(&state, c.seconds, 0, 0), 0);
        const std::string dump = Dump();
        EXPECT_NE(dump.find("T \"Haste\" w=0/0 c=" + TipDump::ColourWord(TipColor(TipColors::kLightBlue))),
                  std::string::npos)
            << dump;
        EXPECT_NE(dump.find("T \"Runs faster.\" w=290/0"), std::string::npos) << dump;
        // Comparing the result of the search with timeLine checks presence and absence with the
        // same line.
        EXPECT_EQ(dump.find("Left 1d1h1m1s") != std::string::npos, c.timeLine) << dump;
    }
    // The last case left the flag at 0, and both the golden and the "Left 59s" of the team buff
    // below need the time line.
    CTipManager::Instance()->m_bShowStateTime = 1;
    m_Tip.ClearTipData();
    ValueScope<int32_t> debug(DebugMessageLevel, kDebugMessageLevelOn);
    EXPECT_EQ(m_Tip.GenerateSkillStateTipData(&state, 59, 0, 1), 0);
    ExpectTip("state-debug-grey");
    // The null record is reported by the return value; what the call may leave in m_Tip does not
    // matter, as it is cleared next.
    EXPECT_EQ(m_Tip.GenerateSkillStateTipData(nullptr, 59, 0, 0), -1);

    // The DNA team buff: the same lines without the title.
    m_Tip.ClearTipData();
    m_Tip.GenerateDNATeamBuffTipData(&state, 59, 0, 0);
    EXPECT_EQ(Dump().find("\"Haste\""), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("Runs faster."), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("Left 59s"), std::string::npos) << Dump();
}

TEST_F(SkillTipTest, APetGroupTalentStateListsTheSumsOfThePactInForce) {
    SStateData state;
    state.wStateID = 411;
    // This kind sends the state to the pet group talents. Its body is made from the pets, so the
    // memo's part after the comma is not printed, which the exact dump below shows.
    state.wStateKind = 41;
    state.strSkillMemo = u"Pack bond,unused";
    // Without a pet whose pact is in force: the title only, and -1.
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    EXPECT_EQ(m_Tip.GenerateSkillStateTipData(&state, 10, 0, 0), -1);
    EXPECT_EQ(Dump(), "N\nT \"Pack bond\" w=0/0 c=" + TipDump::ColourWord(TipColor(TipColors::kLightBlue)) +
                          " wrap=0 align=0 font=14/15\n");

    // The labels of additive types 0, 44 and 16 are 16800, 16839 and 16811.
    auto effect = [](uint8_t type, int32_t first, int32_t second) {
        auto talent = std::make_unique<SPetTalentData>();
        talent->byTalentID = type;
        // The argument order and the field names cross: first goes to vecBonus2 and second to
        // vecBonus1.
        talent->vecBonus2 = {{type, first}};
        talent->vecBonus1 = {{type, second}, {type, 999}};  // only the first element counts
        return talent;
    };
    CPetManager* pets = CPetManager::Instance();
    pets->m_mapPetTalent[1] = effect(0, 3, 12);
    pets->m_mapPetTalent[2] = effect(44, 7, 5);
    pets->m_mapPetTalent[3] = effect(16, 25, 15);
    auto group = [&](int32_t kind, std::vector<uint32_t> talents) {
        auto g = std::make_unique<SPetGroupTalentData>();
        g->nGroupKind = kind;
        // The group holds plain pointers to talents that m_mapPetTalent owns. The talents
        // therefore have to be in the map before a group is made from them, and replacing one
        // later would leave the group with a dangling pointer.
        for (uint32_t t : talents) g->vecTalent.push_back(pets->m_mapPetTalent[t].get());
        return g;
    };
    // Talent 1 is in group 10 and in group 12, so its type is met twice when both groups count,
    // which gives the sums something to add up.
    pets->m_mapPetGroupTalent[10] = group(1, {1, 2});
    pets->m_mapPetGroupTalent[11] = group(3, {3});
    pets->m_mapPetGroupTalent[12] = group(2, {1});
    // The first pet has no fuse record, the second one's pact is not in
    // force: the groups of the third pet's contract stones count (an
    // unknown group id is skipped).
    auto pactPet = [](uint8_t state, std::vector<std::vector<uint8_t>> stones) {
        SPetAttrInfo pet;
        pet.oFuse = SPetFuseInfo{};
        pet.oFuse->byPactState = state;
        for (std::vector<uint8_t>& ids : stones) pet.oFuse->vecStone.push_back(SPetContractStone{2, std::move(ids)});
        return pet;
    };
    std::vector<SPetAttrInfo>& list = m_Player.PetState().m_PetList.vecPet;
    list.emplace_back();
    // This pet carries group 10 like the next one, so counting it in spite of its pact state would
    // bring that group in a second time and change the sums.
    list.push_back(pactPet(0, {{10}}));
    list.push_back(pactPet(1, {{10, 11}, {}, {12, 77}}));
    m_Tip.ClearTipData();
    EXPECT_EQ(m_Tip.GenerateSkillStateTipData(&state, 10, 0, 0), 0);
    ExpectTip("state-pet-group-talents");

    // Without the text of the second list's heading (22001) the heading is
    // left out with its line break; the second list still follows.
    WriteStrings({22001});
    // Rewriting the files alone changes nothing for a manager that has already loaded them, hence
    // the fresh one. Without a successful load the checks below would have no meaning, so a
    // failure ends the test.
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    m_Tip.ClearTipData();
    EXPECT_EQ(m_Tip.GenerateSkillStateTipData(&state, 10, 0, 0), 0);
    const std::string dump = Dump();
    // With its text gone, the heading can only be recognised by its colour. The pink run of the
    // next check belongs to the list that has to stay.
    EXPECT_EQ(dump.find("c=" + TipDump::ColourWord(TipColor(0xC000C0FF))), std::string::npos) << dump;
    EXPECT_NE(dump.find("c=" + TipDump::ColourWord(TipColor(TipColors::kPink))), std::string::npos) << dump;
}

TEST_F(SkillTipTest, TalentTipsEmbedTheSkillTheyGiveAndPreviewTheNextLevel) {
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    SkillTableFill::AddSkill(300, 1, 0, {});
    SkillTableFill::AddSkill(300, 2, 0, {});
    for (uint8_t level : {1, 2}) {
        SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(300, level);
        ASSERT_NE(skill, nullptr);
        // The cool-downs of 10 and 8 seconds let the golden tell the skill of the current level
        // from that of the next. Fill sets the level to 2 for both, so the level has to be written
        // after it.
        Fill(*skill, level == 1 ? 10.0f : 8.0f, 0.0f, 0, 0);
        skill->byLev = level;
    }
    // The next level of a talent is the record with the following id: 0x1231 after 0x1230. A
    // preview needs both in the table.
    SkillTableFill::AddTalent(0x1230);
    SkillTableFill::AddTalent(0x1231);
    STalentData* talent = CTalentManager::Instance()->GetTalentData(0x1230);
    talent->strName = u"Fire";
    talent->strMemo = u"Learn to burn.";
    talent->strIconName = u"TALENT.FIRE";
    // With 7 here the record gives a skill, and wCol11 names it. The last part of the test changes
    // the next level to 3, which gives a state, and leaves wCol11 alone.
    talent->byCol8 = 7;
    talent->wCol11 = 300;
    STalentData* next = CTalentManager::Instance()->GetTalentData(0x1231);
    next->byCol8 = 7;
    next->wCol11 = 300;
    STalentTipArgument arg;
    arg.byNowLev = 1;
    arg.byMaxLev = 3;
    arg.byRequireCount = 2;
    arg.arrRequire[0] = {u"Spark", 2, 1};
    arg.arrRequire[1] = {u"Flame", 3, 0};
    arg.bGiveSkill = 1;
    arg.wGiveID = 300;
    m_Tip.GenerateTalentTipData(talent, arg, 1);
    ExpectTip("talent-skill-next-level");

    // Four requirements: the tip stops after the level line.
    arg.byRequireCount = 4;
    m_Tip.ClearTipData();
    m_Tip.GenerateTalentTipData(talent, arg, 1);
    EXPECT_EQ(Dump().find("Needs"), std::string::npos) << Dump();
    EXPECT_EQ(Dump().find("Learn to burn."), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("Lv. 1 / 3"), std::string::npos) << Dump();

    // A next level that gives a state shows the heading and nothing more.
    arg.byRequireCount = 0;
    // Only the next level's record changes; the current level still embeds its skill, which is why
    // the memo is expected once and not gone.
    next->byCol8 = 3;
    m_Tip.ClearTipData();
    m_Tip.GenerateTalentTipData(talent, arg, 1);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Next level"), std::string::npos) << dump;
    // The first and the last place of the text being the same means that it is not repeated under
    // the heading.
    EXPECT_EQ(dump.rfind("Burns a foe."), dump.find("Burns a foe.")) << dump;  // only the current level's
}

// A run of one string id is left out, with its line break, when the tables
// lack its text: the talent kind, the next-level heading, the emotion
// label, the texts for no cool-down and no cast time, and a furniture's
// text for no value.
TEST_F(SkillTipTest, RunsOfOneStringIdWithoutTextAreLeftOut) {
    // In the order of the comment above: 1119 is the talent kind, 1123 the next-level heading,
    // 1124 the emotion label, 1131 and 1133 the texts for no cool-down and no cast time, and 18429
    // the furniture text for no value.
    WriteStrings({1119, 1123, 1124, 1131, 1133, 18429});
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    SkillTableFill::AddTalent(0x1230);
    SkillTableFill::AddTalent(0x1231);
    STalentData* talent = CTalentManager::Instance()->GetTalentData(0x1230);
    talent->strName = u"Fire";
    talent->byCol8 = 7;
    STalentTipArgument arg;
    arg.byNowLev = 1;
    arg.byMaxLev = 3;
    m_Tip.GenerateTalentTipData(talent, arg, 1);
    std::string dump = Dump();
    // An omitted run must not survive as an empty one, so the search is for an empty text with the
    // width and colour of the talent kind. The heading is searched for by its colour, amber,
    // alone.
    EXPECT_EQ(dump.find("T \"\" w=40/0 c=" + TipDump::ColourWord(TipColor(TipColors::kYellow))), std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("c=" + TipDump::ColourWord(TipColor(TipColors::kAmber))), std::string::npos) << dump;
    // The level of the next level stands on the blank line before it.
    EXPECT_NE(dump.find("T \"\" w=300/0 c=0xFFFFFFFF wrap=0 align=0 font=14/15\nT \"Lv.2 / 3\""), std::string::npos)
        << dump;

    SSkillAttr skill;
    // Both times are zero, which is what selects the two omitted texts; any other time would be
    // printed with its units instead.
    Fill(skill, 0.0f, 0.0f, 0, 0);
    m_Tip.ClearTipData();
    m_Tip.GenerateSkillTipData(&skill, 0, 0);
    dump = Dump();
    EXPECT_EQ(dump.find("T \"\" w=0/0 c=0xFFFFFFFF wrap=0 align=1"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("N\nT \"\" w=0/0 c=0xFFFFFFFF"), std::string::npos) << dump;

    SMotionData wave;
    wave.m_unMotionID = 6;
    wave.m_strName = u"wave";
    wave.m_strCode = u"wv";
    CMotionManager::Instance()->AddMotionData(wave);
    m_Tip.ClearTipData();
    m_Tip.GenerateEmotionTipData(6);
    dump = Dump();
    // The emotion tip has no blank line of its own, so any empty text here would be the omitted
    // label.
    EXPECT_EQ(dump.find("T \"\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("N\nT \"/wave;   /wv\""), std::string::npos) << dump;

    // wValue16 is left unset, which leads to the text for no value. The row goes straight to the
    // generator, so it need not be registered with the guild manager.
    SFurnitureData row;
    row.wFurnitureID = 12;
    row.strName = u"Oak Table";
    row.strDescription = u"Sturdy.";
    row.byKind = 1;
    m_Tip.ClearTipData();
    m_Tip.GenerateFurnitureTipData(&row);
    dump = Dump();
    EXPECT_NE(dump.find("T \"Sturdy.\" w=290/290"), std::string::npos) << dump;
    // The description has the same widths as the omitted run, so it must still be found while an
    // empty run of that size must not.
    EXPECT_EQ(dump.find("T \"\" w=290/290"), std::string::npos) << dump;
}

TEST_F(SkillTipTest, ATalentWhoseGivenRecordIsMissingEndsAfterItsDescription) {
    SkillTableFill::AddTalent(0x2000);
    STalentData* talent = CTalentManager::Instance()->GetTalentData(0x2000);
    talent->strName = u"Ward";
    talent->strMemo = u"Guards.";
    STalentTipArgument arg;
    arg.byNowLev = 1;
    arg.byMaxLev = 2;
    // bGiveSkill is left at its default, so the id is looked up as a state and the kind is printed
    // as passive. The lookup fails after the memo is written, and the next-level part is not
    // reached although the call asks for it.
    arg.wGiveID = 555;  // a state no table holds
    m_Tip.GenerateTalentTipData(talent, arg, 1);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("(Passive)\" w=40/0 c=" + TipDump::ColourWord(TipColor(TipColors::kGreen))),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Guards."), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Next level"), std::string::npos) << dump;
}

TEST_F(SkillTipTest, EmotionTipsShowTheChatCommandsOfTheirKind) {
    SMotionData symbol;
    symbol.m_unMotionID = 5;
    symbol.m_strName = u"smile";
    symbol.m_strCode = u"sm";
    symbol.m_byKind = 2;
    CMotionManager::Instance()->AddMotionData(symbol);
    // Copying the first record leaves the fields assigned below as the only differences, so the
    // change of form comes from m_byKind: kind 2 puts each command between "\S" and "\", kind 0
    // puts a slash before it.
    SMotionData body = symbol;
    body.m_unMotionID = 6;
    body.m_strName = u"wave";
    body.m_strCode = u"wv";
    body.m_byKind = 0;
    CMotionManager::Instance()->AddMotionData(body);
    m_Tip.GenerateEmotionTipData(5);
    EXPECT_NE(Dump().find("T \"\\Ssmile\\;   \\Ssm\\\""), std::string::npos) << Dump();
    m_Tip.ClearTipData();
    m_Tip.GenerateEmotionTipData(6);
    ExpectTip("emotion-body");
    // An id without a row shows no tip (and the game goes on).
    m_Tip.ClearTipData();
    m_Tip.GenerateEmotionTipData(77);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
}

TEST_F(SkillTipTest, FurnitureTipsShowKindValueAndUpkeep) {
    SFurnitureData row;
    row.wFurnitureID = 12;
    row.strName = u"Oak Table";
    row.strDescription = u"Sturdy.";
    row.strIconName = u"FURN.TABLE";
    row.byKind = 1;
    row.wValue16 = 5;
    row.dwValue32 = 300;
    // The tip for an entry finds the row by its id, so the row has to be registered first. The
    // overload that takes a row uses the one it is handed.
    CGuildManager::Instance()->SetFurnitureData(row);
    // The entry carries a 9 of its own where the row has 5. The last case below uses this
    // difference: a tip made from the row must show 5 and not 9.
    const SGuildFurnitureEntry entry{12, 9};
    m_Tip.GenerateFurnitureTipData(&entry);
    ExpectTip("furniture-entry");
    struct Case {
        const char* what;
        uint8_t kind;
        uint16_t v16;
        uint32_t v32;
        const char* present;
        const char* absent;
    } const cases[] = {
        {"kind 9", 9, 5, 0, "\"  [Lamp]\"", "Upkeep"},
        {"a kind outside 1 to 9", 10, 5, 0, "\"  []\"", "Upkeep"},
        {"no value", 1, 0, 1, "No comfort", "Comfort 5"},
        {"the row's own value", 1, 5, 1, "Comfort 5", "Comfort 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on a copy, so the values of one do not reach the next and the registered
        // row stays as it was.
        SFurnitureData r = row;
        r.byKind = c.kind;
        r.wValue16 = c.v16;
        r.dwValue32 = c.v32;
        m_Tip.ClearTipData();
        m_Tip.GenerateFurnitureTipData(&r);
        EXPECT_NE(Dump().find(c.present), std::string::npos) << Dump();
        EXPECT_EQ(Dump().find(c.absent), std::string::npos) << Dump();
    }
    // Unknown ids (and the reserved 0 and 0xFFFF) and null arguments add nothing.
    m_Tip.ClearTipData();
    for (uint16_t id : {uint16_t(0), uint16_t(13), uint16_t(0xFFFF)}) {
        const SGuildFurnitureEntry other{id, 1};
        m_Tip.GenerateFurnitureTipData(&other);
    }
    // The casts choose the overload; a bare nullptr would fit both pointer types and not compile.
    // The tip is not cleared between these calls, so the single check at the end covers them all.
    m_Tip.GenerateFurnitureTipData(static_cast<const SGuildFurnitureEntry*>(nullptr));
    m_Tip.GenerateFurnitureTipData(static_cast<const SFurnitureData*>(nullptr));
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
}

TEST_F(SkillTipTest, GuildStockShowsTheItemWithItsCount) {
    m_Tip.GenerateGuildStockTipData(kStockItem, 14);
    ExpectTip("guild-stock");
    m_Tip.ClearTipData();
    // No item is registered under 4444, so there is no name to show and the tip stays empty in
    // spite of the count.
    m_Tip.GenerateGuildStockTipData(4444, 1);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
}

TEST_F(SkillTipTest, DeityKeyCompositionAndFunctionTipsAddNothingWhileTheirSwitchIsOff) {
    // The fixture does not create this manager, so the tests that ask for deity keys have to do it
    // themselves. A fresh one holds no keys, which makes the ids used here unknown.
    Singletons().Fresh<CDeityKeyManager>();
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, false);
    m_Tip.GenerateDeityKeyComposeTipData(32);
    m_Tip.GenerateDeityKeyFuncKeyTipData(32);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
    EXPECT_EQ(m_Tip.m_vecItems.Count(), 0);
    // Unknown keys and elves add nothing either.
    m_Tip.GenerateDeityKeyTipData(3);
    m_Tip.GenerateDeityKeyElfTipData(3);
    EXPECT_EQ(m_Tip.IsEmpty(), 1);
}

// A tip the player points at stays where the tip manager placed it: every
// generator clears the manager's follow-cursor flag before it appends, the
// tips it builds and the ones that find nothing to show alike.
TEST_F(SkillTipTest, EveryGeneratorKeepsAFreshTipWhereTheTipManagerPlacedIt) {
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &m_Player);
    Singletons().Fresh<CDeityKeyManager>();
    // With the switch on, the composition and function key generators get past the test for it.
    // Their rows below still expect no lines, as the fresh manager has no key 32.
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, true);
    SSkillAttr skill;
    Fill(skill, 0.0f, 0.0f, 0, 0);
    SStateData state;
    state.wStateID = 410;
    state.strSkillMemo = u"Haste,Runs faster.";
    SkillTableFill::AddTalent(0x1230);
    STalentData* talent = CTalentManager::Instance()->GetTalentData(0x1230);
    ASSERT_NE(talent, nullptr);
    talent->strName = u"Fire";
    const STalentTipArgument arg;
    SMotionData wave;
    wave.m_unMotionID = 6;
    wave.m_strName = u"wave";
    CMotionManager::Instance()->AddMotionData(wave);
    SFurnitureData row;
    row.wFurnitureID = 12;
    row.strName = u"Oak Table";
    CGuildManager::Instance()->SetFurnitureData(row);
    const SGuildFurnitureEntry entry{12, 9};
    // The generators take different arguments, so each is wrapped in a function that needs only
    // the tip. The lambdas refer to the records above, which live until the end of the test.
    struct Case {
        const char* what;
        std::function<void(KOrvanTipReferenceData&)> generate;
        bool addsLines;
    } const cases[] = {
        {"skill", [&](KOrvanTipReferenceData& t) { t.GenerateSkillTipData(&skill, 0, 0); }, true},
        {"skill state", [&](KOrvanTipReferenceData& t) { t.GenerateSkillStateTipData(&state, 0, 0, 0); }, true},
        {"DNA team buff", [&](KOrvanTipReferenceData& t) { t.GenerateDNATeamBuffTipData(&state, 0, 0, 0); }, true},
        {"talent", [&](KOrvanTipReferenceData& t) { t.GenerateTalentTipData(talent, arg, 0); }, true},
        {"emotion", [](KOrvanTipReferenceData& t) { t.GenerateEmotionTipData(6); }, true},
        {"furniture entry", [&](KOrvanTipReferenceData& t) { t.GenerateFurnitureTipData(&entry); }, true},
        {"furniture row", [&](KOrvanTipReferenceData& t) { t.GenerateFurnitureTipData(&row); }, true},
        {"guild stock", [](KOrvanTipReferenceData& t) { t.GenerateGuildStockTipData(kStockItem, 3); }, true},
        {"unknown deity key", [](KOrvanTipReferenceData& t) { t.GenerateDeityKeyTipData(3); }, false},
        {"unknown key elf", [](KOrvanTipReferenceData& t) { t.GenerateDeityKeyElfTipData(3); }, false},
        {"key composition", [](KOrvanTipReferenceData& t) { t.GenerateDeityKeyComposeTipData(32); }, false},
        {"function key", [](KOrvanTipReferenceData& t) { t.GenerateDeityKeyFuncKeyTipData(32); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Tip.ClearTipData();
        // Raised again before each generator, since the one before has already cleared it;
        // otherwise only the first case would prove anything. The tip is emptied as well, so that
        // addsLines is judged for this generator alone.
        CTipManager::Instance()->m_bFollowCursor = 1;
        c.generate(m_Tip);
        EXPECT_EQ(CTipManager::Instance()->m_bFollowCursor, 0);
        EXPECT_EQ(m_Tip.IsEmpty(), c.addsLines ? 0 : 1) << Dump();
    }
}

}  // namespace
