// The guild skills: the two tables' rows and their refusals, the lists and
// highest levels, the use rule, the skill page (lists, captions, learn
// requests, learned icons, details), its panels and the learn
// confirmation, and the guild skill messages (83/5-8).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "GameConfigTestTree.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "EngineTestRenderer.h"
#include "RecordingRenderInterface.h"
#include "ValueScope.h"
#include "guild/PlayerGuildState.h"
#include "render/KRenderInterface.h"
#include "base/KPlayerFace.h"
#include "base/MapRecords.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KGuildSkillPanels.h"
#include "guild/KOrvanGuildSkillLearnConfirmDlg.h"
#include "items/ItemManager.h"
#include "pvp/CountryWarManager.h"
#include "skills/KSkillInfo.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "pawn/KStateBase.h"

namespace guild_skill_test {

// Copies the text into a std::u16string, so the expectations compare contents with u"" literals
// and do not depend on how long the KBasicString lives.
std::u16string U(const KBasicString& s) { return std::u16string(s.View()); }

// A GuildSkill.KDat line's 16 columns, the ones a case changes set.
struct SRowText {
    // The defaults form a row that loads as it stands, provided a record for skill 600 level 1
    // exists. Type 7 is the one the use rule allows on any map and without a guild, so cases about
    // ranks or columns are not disturbed by the war map checks.
    std::u16string id = u"600", level = u"1", group = u"0", type = u"7", reqA = u"0", reqB = u"50";
    std::u16string learn = u"0,1", item1 = u"0", count1 = u"0", item2 = u"0", count2 = u"0", use = u"NONE",
                   flags = u"1";
    // Builds the columns anew on each call, so a case may change any field first. The caller has
    // to keep the returned vector alive while the table reads from its data pointer.
    std::vector<KBasicString> Columns() const {
        // The order is the table's own: 0 id, 1 level, 3 group, 4 type, 6 and 7 the two
        // requirements, 8 learn ranks, 9 to 12 two item and count pairs, 14 use ranks, 15 the page
        // flag. Columns 2, 5 and 13 are fixed fillers. Moving one entry shifts the meaning of all
        // that follow it.
        const std::u16string c[16] = {id,     level,  u"note", group,  type,   u"0",  reqA,  reqB,
                                      learn,  item1,  count1,  item2,  count2, u"1",  use,   flags};
        std::vector<KBasicString> out;
        for (const auto& s : c) out.emplace_back(s.c_str());
        return out;
    }
};

// The texts a window draws, with the line each stands on.
struct TextRecorder : RecordingRenderInterface {
    // Keeps the text and its y only; the x, the colour and the rest are dropped, so tests with
    // this recorder cannot notice a sideways shift. A null text is recorded as an empty one,
    // because building a std::u16string from null is undefined.
    int DrawText(int32_t, int32_t y, const char16_t* text, const KColor*, int32_t, int32_t, int32_t) override {
        drawn.push_back({std::u16string(text ? text : u""), y});
        return 0;
    }
    // Stands in drawing order and grows until a test clears it, so a test that renders several
    // times clears it before each pass.
    std::vector<std::pair<std::u16string, int32_t>> drawn;
};

// The shared ground of the tests: fresh managers, one known item, a guild with six named ranks and
// a player standing on a map. Skill records are left to each test and must be made with Skill
// before Row, since a row whose skill and level have no record is refused.
class GuildSkillTest : public SocialFixture {
protected:
    // The text numbers handed to the base come back in the expectations as the number in angle
    // brackets, for example <1127> or <3174>. That lets a test check which text was chosen without
    // knowing its wording.
    GuildSkillTest()
        : SocialFixture({1121, 1123, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 3103, 3105, 3106, 3107,
                         3108, 3109, 3110, 3111, 3112, 3113, 3151, 3152, 3153, 3154, 3155, 3156, 3157, 3158, 3159,
                         3160, 3161, 3162, 3163, 3164, 3167, 3168, 3169, 3170, 3171, 3172, 3173, 3174, 8061},
                        {}) {
        // The switch has to be on for the tests: with it off the manager's Init loads no rows and
        // the 83 messages are turned down with -1.
        Switches().Set(FO_ENABLEGUILDSKILL, 1);
        OpenBridge();
        // These four are the words the page tests look for: the three captions of the learn button
        // and the first entry of the type filter.
        SetUIStrings({{58, u"Top"}, {162, u"Learn"}, {163, u"Raise"}, {15184, u"All"}});
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // The array has 200 places but only 101 is filled. Number 150, which the tests use as the
        // unknown item, is therefore inside the array with an empty entry, not past its end.
        m_pItems->m_arrpItemAttr.resize(200);
        auto item = std::make_unique<SITEMATTR>();
        item->unItemID = 101;
        item->strItemName = KBasicString(u"Oak log");
        m_pItems->m_arrpItemAttr[101] = std::move(item);
        m_pTable = Singletons().Fresh<CGuildSkillManager>();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_nRank = 0;
        // Gives the names R0 to R5, so a text such as R4 tells directly which rank was picked.
        // Adding the rank to the character u'0' works for single digits only.
        for (int r = 0; r < 6; ++r) m_pGuild->m_astrRankName[r] = KBasicString(std::u16string(u"R") + char16_t(u'0' + r));
        // Type 3 is an ordinary map to the use rule; its cases switch to 12 for the war map.
        m_Map.m_eInstanceType = 3;
        // The player only borrows the address of this fixture's map, which is why the destructor
        // takes it back.
        m_Player.m_pNowMapData = &m_Map;
        // Forgets whatever the set-up sent, so a test counts its own messages only.
        Sent().Clear();
    }
    // Members of this class are destroyed before those of the base, where the player lives, so the
    // player must not keep the address of m_Map. The state list is emptied because it may hold
    // addresses of a test's local states, which are gone by now, also when an ASSERT left the test
    // early.
    ~GuildSkillTest() noexcept override {
        m_Player.m_pNowMapData = nullptr;
        m_Player.m_vecpSkillState.Resize(0);
    }
    // A skill record per level (cool-down and cast of the level's case).
    SSkillAttr* Skill(uint16_t id, uint8_t level, const char16_t* name = u"Banner,of old", float cool = 0.0f,
                      float cast = 0.0f) {
        // The record is created with plain new and goes into the manager's map by pointer; this
        // helper does not free it. The returned pointer lets a caller go on changing the same
        // record.
        auto* s = new SSkillAttr;
        s->wSkillID = id;
        s->byLev = level;
        s->strName = KBasicString(name);
        s->strIconName = KBasicString(u"UI.ICON");
        s->strMemo = KBasicString(u"Raises the banner.");
        // Shows up in the detail texts as "7<1126>".
        s->wCostMP = 7;
        s->fCoolDown = cool;
        s->fCastTime = cast;
        // The key is asked for only after the id and the level are set, as those two tell the
        // records apart.
        m_pSkills->m_mapSkill.InsertUniqueResize(s->GetKey(), s);
        return s;
    }
    // Gives 0 when the row was taken and -1 when it was refused. The named vector keeps the
    // columns alive during the call.
    int Row(const SRowText& r) {
        const std::vector<KBasicString> c = r.Columns();
        return m_pTable->ProduceGuildSkillRow(c.data(), int32_t(c.size()));
    }
    int Dispatch83(uint8_t sub, const SocialPayload& p) { return Send(83, sub, p); }

    CSkillManager* m_pSkills = nullptr;
    CItemManager* m_pItems = nullptr;
    CGuildSkillManager* m_pTable = nullptr;
    CGuildManager* m_pGuild = nullptr;
    SMapData m_Map;
};

// ---- the tables ----

TEST_F(GuildSkillTest, RowsLoadWithTheirChecksAndEachRefusalNamesItsReason) {
    // Records for levels 1 and 2 exist but none for level 3, which is what the case without a
    // skill record relies on.
    Skill(600, 1);
    Skill(600, 2);
    // 70000 - 65536 is 4464. With a record for 4464 in place, an id cut to 16 bits would find its
    // skill and load, so the refusal has to come from the range check.
    Skill(70000 & 0xFFFF, 1);  // the id an over-long id would wrap to
    struct Case {
        const char* name;
        SRowText row;
        int count;  // columns handed (16 unless said)
        int expected;
        // An empty text means that the log is not looked at.
        std::u16string log;
    };
    // Starts from the sound row and changes only what the case names, so a refusal can be put down
    // to that one change.
    auto with = [](auto change) {
        SRowText r;
        change(r);
        return r;
    };
    // The limits are tested from both sides: ten ranks load and eleven do not, and repeated ranks
    // are no reason to refuse. Ranks run from 0 to 5, so 6 is the first one refused, in the learn
    // column as in the use column. Group 0 knows types up to 7 and group 1 only up to 3, so type 4
    // is fine in one and refused in the other.
    const std::vector<Case> cases = {
        {"a sound row", {}, 16, 0, u""},
        {"15 columns", {}, 15, -1, u"Field Count=15, Max=16"},
        {"learn rank 6", with([](SRowText& r) { r.learn = u"0,6"; }), 16, -1, u"會階超過範圍[6]"},
        {"eleven learn ranks", with([](SRowText& r) { r.learn = u"0,1,2,3,4,5,0,1,2,3,4"; }), 16, -1,
         u"more than 10 ranks"},
        {"ten learn ranks", with([](SRowText& r) { r.learn = u"0,1,2,3,4,5,0,1,2,3"; }), 16, 0, u""},
        {"no skill record", with([](SRowText& r) { r.level = u"3"; }), 16, -1, u"UnKNowSkillID[600] Error"},
        {"an unknown item", with([](SRowText& r) { r.item2 = u"150"; r.count2 = u"1"; }), 16, -1,
         u"UnKNowItem[150] Error"},
        {"an id over 65535", with([](SRowText& r) { r.id = u"70000"; }), 16, -1, u"SKILLID[70000] > MAXWORD[65535]\n"},
        {"group 0 type 8", with([](SRowText& r) { r.type = u"8"; }), 16, -1, u"UnKnowSkillType[8]"},
        {"group 1 type 4", with([](SRowText& r) { r.group = u"1"; r.type = u"4"; }), 16, -1,
         u"UnKnowSkillLinitType[4]"},
        {"use rank 6", with([](SRowText& r) { r.use = u"6"; }), 16, -1, u"會階超過範圍[6]"},
        {"eleven use ranks", with([](SRowText& r) { r.use = u"0,0,0,0,0,0,0,0,0,0,0"; }), 16, -1,
         u"more than 10 ranks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table before each case, so that its size afterwards speaks of this row
        // alone.
        m_pTable->Clear();
        // A new capture per case keeps a message of an earlier case from satisfying this one; two
        // cases expect the same rank text.
        KLogCapture log;
        std::vector<KBasicString> columns = c.row.Columns();
        // The count comes from the case and not from the vector. With 15 the last column is still
        // there in memory but not announced, so the read stays inside the vector.
        EXPECT_EQ(m_pTable->ProduceGuildSkillRow(columns.data(), c.count), c.expected);
        if (!c.log.empty()) EXPECT_TRUE(log.Contains(c.log.c_str()));
        // A refused row must leave nothing behind, not even a half-filled entry.
        EXPECT_EQ(m_pTable->m_mapGuildSkill.size(), c.expected == 0 ? 1u : 0u);
    }
    // A sound row keeps its columns.
    m_pTable->Clear();
    SRowText full;
    // Only the first item pair is filled; the second keeps id 0, which means no item, so one
    // needed item is expected below and not two.
    full.level = u"2", full.reqA = u"100", full.reqB = u"20000", full.item1 = u"101", full.count1 = u"5";
    full.use = u"0,3";
    ASSERT_EQ(Row(full), 0);
    const SGuildSkillRow* row = nullptr;
    ASSERT_EQ(m_pTable->GetGuildSkill(600, 2, &row), 0);
    EXPECT_EQ(row->nRequireA, 100);
    EXPECT_EQ(row->nRequireB, 20000);
    ASSERT_EQ(row->vecNeedItem.Count(), 1);
    EXPECT_EQ(row->vecNeedItem[0], (SGuildSkillNeedItem{101, 5}));
    ASSERT_EQ(row->vecRank.Count(), 2);
    EXPECT_EQ(row->vecRank[1], 3);
    ASSERT_EQ(row->vecLearnRank.Count(), 2);
    // Level 1 is not in the table after the Clear. The pointer still holds the level 2 row from
    // the successful call, so the null check that follows proves that a failed search resets it.
    EXPECT_EQ(m_pTable->GetGuildSkill(600, 1, &row), -1);
    EXPECT_EQ(row, nullptr);
}

TEST_F(GuildSkillTest, EffectRowsTakeTwoValueColumnsOfAtMostTenEach) {
    // Hands over the columns in the table's order: id, two comma lists of values, a note. The
    // converted strings live in the lambda until the call is done.
    auto effect = [&](std::vector<std::u16string> cols) {
        std::vector<KBasicString> c;
        for (const auto& s : cols) c.emplace_back(s.c_str());
        return m_pTable->ProduceGuildSkillSpEff(c.data(), int32_t(c.size()));
    };
    KLogCapture log;
    // Both value columns end up in one list, the first column's values first: 1, 2, 3 and then 9,
    // which is why index 3 is checked for 9 below.
    EXPECT_EQ(effect({u"4", u"1,2,3", u"9", u"note"}), 0);
    EXPECT_EQ(effect({u"5", u"1", u"2"}), -1);
    EXPECT_TRUE(log.Contains(u"Field Count=3, Max=4"));
    // Ten values is the limit of a single column. The eleventh makes the whole row fail instead of
    // being cut off, so record 6 must not exist afterwards.
    EXPECT_EQ(effect({u"6", u"1,2,3,4,5,6,7,8,9,10,11", u"1", u"x"}), -1);
    EXPECT_TRUE(log.Contains(u"more than 10 values"));
    // 65540 is past the 16-bit key: refused, never taken as record 4.
    EXPECT_EQ(effect({u"65540", u"7", u"7", u"x"}), -1);
    EXPECT_TRUE(log.Contains(u"SpEff ID[65540] out of range"));
    // Record 4 is looked at after the refusal of 65540, because 65540 - 65536 is 4. Had the id
    // wrapped, the values 7 and 7 could have replaced the four loaded first.
    ASSERT_NE(m_pTable->GetGuildSkillSpEff(4), nullptr);
    const KVector<int32_t>& values = m_pTable->GetGuildSkillSpEff(4)->vecValue;
    ASSERT_EQ(values.Count(), 4);
    EXPECT_EQ(values[3], 9);
    EXPECT_EQ(m_pTable->GetGuildSkillSpEff(6), nullptr);
}

TEST_F(GuildSkillTest, ListsFollowGroupAndTypeAndTheHighestLevelTakesEitherOrder) {
    for (uint8_t level : {3, 1}) Skill(600, level);
    Skill(601, 1);
    Skill(602, 1);
    SRowText a;
    // Level 3 goes in before level 1, so a highest level that simply followed the last row loaded
    // would come out as 1.
    a.level = u"3";
    ASSERT_EQ(Row(a), 0);
    a.level = u"1";
    ASSERT_EQ(Row(a), 0);
    SRowText b;
    b.id = u"601", b.type = u"2";
    ASSERT_EQ(Row(b), 0);
    SRowText c;
    c.id = u"602", c.group = u"1", c.type = u"3";
    ASSERT_EQ(Row(c), 0);
    EXPECT_EQ(m_pTable->GetGuildSkillLearnMaxLev(600), 3);
    EXPECT_EQ(m_pTable->GetGuildSkillLearnMaxLev(601), 1);
    EXPECT_EQ(m_pTable->GetGuildSkillLearnMaxLev(603), 0);
    EXPECT_EQ(m_pTable->GetGuildSkillLearnMaxLev(70000), 0);
    std::vector<const SGuildSkillRow*> out;
    // List 0 stands for all types and counts rows, not skills: group 0 gives three, two levels of
    // 600 and one of 601. A valid type without rows, such as personal type 1, is a success with an
    // empty list, while a type outside the range gives -1.
    struct Case {
        int group, list, result;
        size_t rows;
    } const cases[] = {{0, 0, 0, 3}, {0, 7, 0, 2}, {0, 2, 0, 1}, {0, 8, -1, 0}, {1, 0, 0, 1},
                       {1, 3, 0, 1}, {1, 1, 0, 0}, {1, 4, -1, 0}, {0, -1, -1, 0}};
    for (const Case& k : cases) {
        // The null entry makes sure the list is never empty on entry. If a call only appended, or
        // returned early without clearing, the size would be one too large, also in the refused
        // cases.
        out.push_back(nullptr);  // emptied first in every case
        // The group decides which of the two functions is asked; each one knows only its own
        // group's rows.
        const int r = k.group == 0 ? m_pTable->InitGuildSkillPageInfo(k.list, out)
                                   : m_pTable->GetAllGuildSkillPerson(k.list, out);
        EXPECT_EQ(r, k.result) << k.group << "/" << k.list;
        EXPECT_EQ(out.size(), k.rows) << k.group << "/" << k.list;
    }
    EXPECT_TRUE(m_pTable->IsGuildSkill(600, 3));
    EXPECT_FALSE(m_pTable->IsGuildSkill(600, 2));
}

TEST_F(GuildSkillTest, TheSampleTablesLoadWithTheSwitchOnAndNothingWithItOff) {
    m_pTable->Clear();
    GameConfigTestTree tree;
    tree.BuildSample(0, false, false);
    KSystemConfig::Instance()->Init();
    // The records have to exist before the tables load, since a line without one would make the
    // load fail.
    for (uint16_t id : {600, 601})
        for (uint8_t level : {1, 2}) Skill(id, level);
    // The siege types' skills: the rams' three levels, the ballistae's one.
    for (uint8_t level : {1, 2, 3}) Skill(900, level);
    Skill(901, 1);
    // One capture serves the rest of the test, so messages add up in it. The later checks stay
    // distinct because each looks for a different count or function name.
    KLogCapture log;
    EXPECT_EQ(m_pTable->LoadGuildSkillInfo(), 0);
    EXPECT_EQ(m_pTable->LoadGuildSkillSPEffInfo(), 0);
    EXPECT_TRUE(m_pTable->IsGuildSkill(600, 2));
    EXPECT_TRUE(m_pTable->IsGuildSkill(601, 1));
    EXPECT_TRUE(m_pTable->IsGuildSkill(900, 3));
    EXPECT_TRUE(m_pTable->IsGuildSkill(901, 1));
    EXPECT_FALSE(m_pTable->IsGuildSkill(901, 2));
    EXPECT_NE(m_pTable->GetGuildSkillSpEff(1), nullptr);
    // Switched off, Init empties everything and reads nothing.
    Switches().Set(FO_ENABLEGUILDSKILL, 0);
    // Having the feature off is not an error: Init answers 0 but drops the rows loaded a moment
    // ago.
    EXPECT_EQ(m_pTable->Init(), 0);
    EXPECT_TRUE(m_pTable->m_mapGuildSkill.empty());
    // A line of more columns than a row takes is logged with its own count.
    Switches().Set(FO_ENABLEGUILDSKILL, 1);
    // The first column plus 19 more, each led by a tab, gives the 20 columns that the log must
    // name.
    std::string line = "600";
    for (int k = 1; k < 20; ++k) line += "\t0";
    GameTreeWriter::WriteFileBytes(tree.Path("RiriData/Common1/GuildSkill.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8(line + "\n"));
    EXPECT_EQ(m_pTable->LoadGuildSkillInfo(), -1);
    EXPECT_TRUE(log.Contains(u"CGuildSkillManager::Init() Field Count=20, Max=16")) << log.Dump();
    // Six columns for a table that takes four; the count in the message again has to be that of
    // the line.
    GameTreeWriter::WriteFileBytes(tree.Path("RiriData/Common1/GuildSkillSpEff.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("4\t1\t2\tx\ty\tz\n"));
    EXPECT_EQ(m_pTable->LoadGuildSkillSPEffInfo(), -1);
    EXPECT_TRUE(log.Contains(u"CGuildSkillManager::Init() Field Count=6, Max=4")) << log.Dump();
    // A missing table names its file.
    std::filesystem::remove(tree.Path("RiriData/Common1/GuildSkill.KDat"));
    // The result is the same -1 as for a bad line, so only the log tells a missing file from a
    // faulty one.
    EXPECT_EQ(m_pTable->LoadGuildSkillInfo(), -1);
    EXPECT_TRUE(log.Contains(u"LoadGuildSkillInfo() Cant Find File[..\\RiriData\\Common1\\GuildSkill.KDat]"));
}

// ---- the use rule ----

TEST_F(GuildSkillTest, TheUseRuleChecksTheWarMapTheCastleTheStatesAndTheRanks) {
    Skill(600, 1);
    auto* war = Singletons().Fresh<CCountryWarManager>();
    // The rule recognises a held state by the id in its state data, so two states with nothing but
    // that id are enough. They are locals whose addresses go into the player's list, which is
    // emptied again before they end.
    SStateData guard, bannerState;
    guard.wStateID = 8416;
    bannerState.wStateID = 8400;
    KStateBase guardState, bannerHeld;
    guardState.m_pStateData = &guard;
    bannerHeld.m_pStateData = &bannerState;
    // Each case sets the row, the map and the player completely, so the cases do not depend on
    // their order.
    struct Case {
        const char* name;
        int group, type;
        std::u16string use;
        int mapType;
        uint64_t guild;   // the player's guild id
        int castleAt;     // the entry holding that guild (-1 none)
        uint16_t state;   // a state the player holds (0 none)
        int rank;
        int expected;
    };
    // 1 means allowed, and the other numbers name the reason for the refusal. Entries 0 to 2 are
    // one side and the later ones the other: a guild at entry 1 passes type 2 but gets 26 for type
    // 1, while one at entry 4 or 5 is on the opposite side. For types 4 and 5 the state held
    // decides, and holding the other type's state does not help, as 8416 under type 5 shows.
    const std::vector<Case> cases = {
        {"type 2 outside the war map", 0, 2, u"NONE", 3, 9, 1, 0, 0, 25},
        {"type 2 by a guild not among entries 0-2", 0, 2, u"NONE", 12, 9, 4, 0, 0, 27},
        {"type 2 by a guild of entry 1", 0, 2, u"NONE", 12, 9, 1, 0, 0, 1},
        {"type 1 by a guild of entry 1", 0, 1, u"NONE", 12, 9, 1, 0, 0, 26},
        {"type 1 by a guild of entry 5", 0, 1, u"NONE", 12, 9, 5, 0, 0, 1},
        {"type 3 without a guild", 0, 3, u"NONE", 12, 0, 0, 0, 0, 28},
        {"type 3 by any castle guild", 0, 3, u"NONE", 12, 9, 4, 0, 0, 1},
        {"type 4 without its state", 0, 4, u"NONE", 12, 9, -1, 0, 0, 29},
        {"type 4 with state 8416", 0, 4, u"NONE", 12, 9, -1, 8416, 0, 1},
        {"type 5 without its state", 0, 5, u"NONE", 12, 9, -1, 8416, 0, 30},
        {"type 5 with state 8400", 0, 5, u"NONE", 12, 9, -1, 8400, 0, 1},
        {"type 6 outside the war map", 0, 6, u"NONE", 3, 9, -1, 0, 0, 25},
        {"type 6 on it", 0, 6, u"NONE", 12, 9, -1, 0, 0, 1},
        {"type 7 anywhere", 0, 7, u"NONE", 3, 0, -1, 0, 0, 1},
        {"personal limit 1 outside the war map", 1, 1, u"NONE", 3, 0, -1, 0, 0, 5},
        {"personal limit 2 anywhere", 1, 2, u"NONE", 3, 0, -1, 0, 0, 1},
        {"ranks 0 and 1, rank 2", 0, 7, u"0,1", 3, 0, -1, 0, 2, 32},
        {"ranks 0 and 1, rank 1", 0, 7, u"0,1", 3, 0, -1, 0, 1, 1},
        {"NONE lets every rank", 0, 7, u"NONE", 3, 0, -1, 0, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases all use skill 600 level 1, so the row of the previous case has to go before
        // the new one is loaded.
        m_pTable->Clear();
        SRowText r;
        r.group = c.group == 0 ? u"0" : u"1";
        r.type = std::u16string(1, char16_t(u'0' + c.type));
        r.use = c.use;
        ASSERT_EQ(Row(r), 0);
        m_Map.m_eInstanceType = c.mapType;
        m_Player.m_qwGuildID = c.guild;
        // Clears every entry first, or the guild of an earlier case would still hold its place. In
        // the case without a guild all entries are 0 and so is the player's guild id; the rule
        // must answer 28 there and not take the equal zeros for a match.
        for (uint64_t& id : war->m_aqwLeadingGuildIds) id = 0;
        if (c.castleAt >= 0) war->m_aqwLeadingGuildIds[c.castleAt] = c.guild;
        m_Player.m_vecpSkillState.Resize(0);
        if (c.state == 8416) m_Player.m_vecpSkillState.PushBack(&guardState);
        if (c.state == 8400) m_Player.m_vecpSkillState.PushBack(&bannerHeld);
        m_pGuild->m_nRank = c.rank;
        EXPECT_EQ(m_pTable->IsCanUseGuildSkillByRank(0, 600, 1, &m_Player), c.expected);
    }
    m_Player.m_vecpSkillState.Resize(0);
    // No row, no player, no map record: not allowed.
    EXPECT_EQ(m_pTable->IsCanUseGuildSkillByRank(0, 601, 1, &m_Player), 5);
    EXPECT_EQ(m_pTable->IsCanUseGuildSkillByRank(0, 600, 1, nullptr), 5);
    // The row left from the last case is of type 7, which needs no particular map, and yet a
    // player without a map record is refused.
    m_Player.m_pNowMapData = nullptr;
    EXPECT_EQ(m_pTable->IsCanUseGuildSkillByRank(0, 600, 1, &m_Player), 5);
}

// An exception inside the use rule (here the player's map lookup) names the
// rule in the exception history and goes on.
TEST_F(GuildSkillTest, AFailureInsideTheUseRuleNamesIt) {
    Skill(600, 1);
    SRowText r;
    ASSERT_EQ(Row(r), 0);
    ASSERT_NE(KPlayerFace::s_pAnswers, nullptr);
    // Works on a copy, so all other answers stay as they are and the shared table itself is not
    // changed.
    SPlayerFaceAnswers failing = *KPlayerFace::s_pAnswers;
    // Throwing a literal gives an exception of type const char16_t*, the type the EXPECT_THROW
    // below asks for. It has to arrive unchanged after the rule has added its name.
    failing.GetNowMapData = [](KPlayerBase*) -> SMapData* { throw u"map lookup failed"; };
    // Puts the old table back when the test ends. It is declared after the copy and is therefore
    // undone first, so the global pointer never refers to a destroyed copy.
    ValueScope<const SPlayerFaceAnswers*> answers(KPlayerFace::s_pAnswers, &failing);
    ResetExceptionHistory();
    EXPECT_THROW(m_pTable->IsCanUseGuildSkillByRank(0, 600, 1, &m_Player), const char16_t*);
    // Takes the text out and resets the history before checking it, so nothing of this provoked
    // failure is left for later tests.
    const std::u16string history = GetExceptionHistory();
    ResetExceptionHistory();
    EXPECT_NE(history.find(u"map lookup failed"), std::u16string::npos);
    EXPECT_NE(history.find(u"CGuildSkillManager::IsCanUseGuildSkillByRank"), std::u16string::npos);
}

// ---- the panels ----

TEST_F(GuildSkillTest, RequirementPanelHeightsFollowItsLinesAndItems) {
    KTestDialog* host = Make<KTestDialog>(u"KTestDialog");
    ASSERT_NE(host, nullptr);
    // The window is made by its class name and returned as a base pointer, so the cast is right
    // only as long as the name and the type agree.
    auto* panel = static_cast<KGuildSkillRequire*>(host->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 10, 0, 1));
    ASSERT_NE(panel, nullptr);
    struct Case {
        // Lines take 10 + 26 each and items 10 + 32 each, with the 10 counted only if there is one
        // of the kind. Two lines give 10 + 52 = 62, three items 10 + 96 = 106. With neither, the
        // height is 0.
        int lines, items, height;
    } const cases[] = {{0, 0, 0}, {1, 0, 36}, {0, 1, 42}, {1, 1, 78}, {2, 3, 62 + 106}};
    for (const Case& c : cases) {
        panel->ClearRequire();
        for (int i = 0; i < c.lines; ++i) panel->AddRequire(KBasicString(u"A"), 5);
        // The same item is added up to three times and each one counts; equal items are not
        // merged.
        for (int i = 0; i < c.items; ++i) panel->AddRequireItem(101, 2);
        EXPECT_EQ(panel->GetHeight(), c.height) << c.lines << " lines, " << c.items << " items";
        EXPECT_EQ(panel->IsEmpty() != 0, c.lines + c.items == 0);
    }
    // The line's text runs straight into its value; an unknown item adds nothing.
    panel->ClearRequire();
    panel->AddRequire(KBasicString(u"A"), 5);
    // Item 150 has no record, so neither a text nor a picture may appear for it; it stands between
    // the two good entries to show that the later one still follows.
    panel->AddRequireItem(150, 1);
    panel->AddRequireItem(101, 3);
    KVector<KBasicString> drawn;
    panel->GetDrawnTexts(drawn);
    ASSERT_EQ(drawn.Count(), 2);
    EXPECT_EQ(U(drawn[0]), u"A5");
    EXPECT_EQ(U(drawn[1]), u"Oak log × 3");
    EXPECT_EQ(panel->m_vecChild.Count(), 1) << "one picture for the one known item";
    // The item's tip names the panel's dialog as its owner; an index past
    // the items gives none.
    {
        Singletons().Fresh<CTipManager>();
        host->m_wKind = 0x0777;
        // Starts from a value that differs from the dialog's kind, so the 0x0777 found afterwards
        // must have been set by the query.
        CTipManager::Instance()->m_nTipDialogKind = 0xFFFF;
        KFormattedTextData* tip = nullptr;
        int32_t start = 0, direction = 0;
        EXPECT_EQ(panel->QueryTipData(panel->m_vecChild[0], &tip, &start, &direction, 0), 0);
        EXPECT_EQ(tip, &panel->m_TipData);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(CTipManager::Instance()->m_nTipDialogKind, 0x0777u);
        // The last argument is the index of the item. The panel has one, so index 1 is already
        // past the end and answers 1, where a found tip answers 0.
        EXPECT_EQ(panel->QueryTipData(panel->m_vecChild[0], &tip, &start, &direction, 1), 1);
    }
    // Clearing also removes the picture windows that the items had created as children.
    panel->ClearRequire();
    EXPECT_EQ(panel->m_vecChild.Count(), 0);
}

// The panel draws its lines and items inside its parent's height only: an
// item whose 35 pixels do not fit has its picture hidden. They are drawn
// in the full pass (1) and in the other pass only without a cache.
TEST_F(GuildSkillTest, RequirementPanelsClipToTheParentAndDrawInTheFullPass) {
    TextRecorder renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    KTestDialog* host = Make<KTestDialog>(u"KTestDialog");
    ASSERT_NE(host, nullptr);
    // The parent's height is the limit for drawing in this test.
    host->m_nHeight = 100;
    auto* panel = static_cast<KGuildSkillRequire*>(host->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 10, 0, 1));
    ASSERT_NE(panel, nullptr);
    panel->AddRequire(KBasicString(u"A"), 5);
    panel->AddRequireItem(101, 3);
    KWindowBase* picture = panel->m_vecChild[0];
    struct SCase {
        int32_t top, mode, cached;
        std::vector<std::u16string> texts;
        bool pictureShown;
    };
    // The item stands 36 below the panel's top, after the line. At top 0 it reaches 36 + 35 = 71
    // and fits into 100; at top 40 it does not, while the line still does. At top -20 the line is
    // above the parent's edge and left out, but the item at 16 is drawn.
    const SCase cases[] = {
        {0, 1, 0, {u"A5", u"Oak log × 3"}, true},
        {0, 0, 0, {u"A5", u"Oak log × 3"}, true},
        {0, 0, 1, {}, true},
        {40, 1, 1, {u"A5"}, false},   // the item at 76: 76 + 35 > 100
        {-20, 1, 0, {u"Oak log × 3"}, true},
    };
    for (const SCase& c : cases) {
        panel->m_nY = c.top;
        panel->m_bCached = c.cached;
        // Sets the picture to the opposite of what the case expects, so the check passes only if
        // the drawing itself changed it.
        picture->ShowWindow(c.pictureShown ? eShow_Hide : eShow_Show, 0);
        renderer.drawn.clear();
        panel->RenderWindow(KPoint{0, 0}, c.mode);
        std::vector<std::u16string> texts;
        for (const auto& t : renderer.drawn) texts.push_back(t.first);
        EXPECT_EQ(texts, c.texts) << c.top << " " << c.mode << " " << c.cached;
        if (c.texts.empty()) continue;
        EXPECT_EQ(!picture->IsHidden(), c.pictureShown) << c.top;
    }
}

TEST_F(GuildSkillTest, DescriptionScrollRangeIsTheOverflowInSixteenPixelSteps) {
    KTestDialog* host = Make<KTestDialog>(u"KTestDialog");
    auto* d = static_cast<KGuildSkillDescription*>(host->AddClientWindow(u"KGuildSkillDescription", 0, 0, 200, 100, 0, 0));
    ASSERT_NE(d, nullptr);
    // The six children are added in a fixed order, panel, editor, two panels, editor, scroll bar,
    // and InitWindow comes only when all are there. The page tests build their descriptions in the
    // same order.
    d->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
    d->AddClientWindow(u"KRichEditor", 0, 0, 200, 0, 0, 1);
    d->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
    d->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
    d->AddClientWindow(u"KRichEditor", 0, 0, 200, 0, 0, 1);
    d->AddClientWindow(u"KScrollBar", 0, 0, 16, 100, 0, 1);
    d->InitWindow();
    ASSERT_NE(d->m_pScrollBar, nullptr);
    // Empty: 10 + 36 + 30 = 76 of 100 pixels.
    d->CalcTotalHeight();
    EXPECT_EQ(d->m_nContentHeight, 76);
    EXPECT_EQ(d->m_nScrollRange, 0);
    // With a name line the content is 102 pixels; the range is the
    // overflow in steps of 16, rounded up (100 pixels taller: 7).
    d->m_strName = KBasicString(u"Banner");
    struct Case {
        // The overflow is 102 minus the window's height. Height 86 leaves 16 pixels, exactly one
        // step; 85 leaves 17 and needs two; 2 leaves 100, which is 6.25 steps and so 7. A window
        // taller than the content gives 0, not a negative range.
        int32_t windowHeight, range;
    } const cases[] = {{102, 0}, {150, 0}, {101, 1}, {86, 1}, {85, 2}, {2, 7}, {0, 7}};
    for (const Case& c : cases) {
        d->m_nHeight = c.windowHeight;
        d->CalcTotalHeight();
        EXPECT_EQ(d->m_nContentHeight, 102);
        EXPECT_EQ(d->m_nScrollRange, c.range) << c.windowHeight;
    }
    d->m_nHeight = 2;
    d->CalcTotalHeight();
    EXPECT_EQ(d->m_pScrollBar->GetPosition(), 0);
    // The wheel walks the bar inside 0 and the range.
    for (int i = 0; i < 9; ++i) d->OnMouseWheel(-120);
    EXPECT_EQ(d->m_pScrollBar->GetPosition(), 7);
    d->OnMouseWheel(120);
    EXPECT_EQ(d->m_pScrollBar->GetPosition(), 6);
    for (int i = 0; i < 9; ++i) d->OnMouseWheel(120);
    EXPECT_EQ(d->m_pScrollBar->GetPosition(), 0);
    // Position 3 becomes an offset of 3 × 16 = 48 pixels.
    d->OnScrollBarNotify(3);
    EXPECT_EQ(d->m_nScrollOffset, 48);
    d->ClearDescription();
    EXPECT_EQ(d->m_nScrollRange, 0);
    EXPECT_TRUE(d->m_strName.IsEmpty());
}

// Drawn, the next-level block starts 10 below the current block, one line
// lower when the next-level header shows; the content height counts the
// header's line either way, so the scroll range does not change with it.
TEST_F(GuildSkillTest, TheNextLevelBlockStandsBelowTheHeaderOnlyWhenOneShows) {
    TextRecorder renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    KTestDialog* host = Make<KTestDialog>(u"KTestDialog");
    ASSERT_NE(host, nullptr);
    auto* d = static_cast<KGuildSkillDescription*>(
        host->AddClientWindow(u"KGuildSkillDescription", 0, 0, 200, 400, 0, 0));
    ASSERT_NE(d, nullptr);
    struct SCase {
        const char16_t* header;
        const char16_t* next;  // the next cast time, the block's one line
        int32_t scroll;
        // Expected texts with the y of each, in drawing order. A line takes 26 pixels: the name at
        // 10 puts the cast time at 36, that ends at 62, and 10 more give 72. A header there moves
        // the next block by one line to 98.
        std::vector<std::pair<std::u16string, int32_t>> drawn;
    } const cases[] = {
        // name at 10, the cast time at 36, the gap: the next block from 72.
        {u"", u"Next cast", 0, {{u"Banner", 10}, {u"Cast", 36}, {u"Next cast", 72}}},
        {u"Next level", u"Next cast", 0, {{u"Banner", 10}, {u"Cast", 36}, {u"Next level", 72}, {u"Next cast", 98}}},
        // Scrolled by 16: the name's line would stand above the view.
        {u"", u"Next cast", 16, {{u"Cast", 20}, {u"Next cast", 56}}},
        {u"Next level", u"", 0, {{u"Banner", 10}, {u"Cast", 36}, {u"Next level", 72}}},
    };
    for (const SCase& c : cases) {
        d->ClearDescription();
        d->m_strName = KBasicString(u"Banner");
        d->m_strCastTime = KBasicString(u"Cast");
        d->m_strNextHeader = KBasicString(c.header);
        d->m_strNextCastTime = KBasicString(c.next);
        // Set directly, without the scroll bar, as only the drawing is tested. With 16 the name
        // would stand at 10 - 16 = -6 and is left out, while the cast time moves from 36 to 20.
        d->m_nScrollOffset = c.scroll;
        d->m_bCached = 0;
        renderer.drawn.clear();
        d->RenderWindow(KPoint{0, 0}, 1);
        EXPECT_EQ(renderer.drawn, c.drawn) << std::u16string(c.header).size() << " " << c.scroll;
        // 10 + name 26 + cast 26 + gap and header 36 + the next line + 30.
        d->CalcTotalHeight();
        // With a next cast time this is 154, with or without a header, and without one 128. The
        // header's text is deliberately absent from the sum.
        EXPECT_EQ(d->m_nContentHeight, 10 + 26 + 26 + 36 + (std::u16string(c.next).empty() ? 0 : 26) + 30);
    }
}

TEST_F(GuildSkillTest, DetailTextsOfCoolDownsCastsTypesAndRanks) {
    // The fraction of a second is dropped and parts that are 0 are left out: 3661.7 becomes 1, 1
    // and 1, and 120 only the 2 minutes. Less than a second has a text of its own. 70000 is 19 ×
    // 3600 + 26 × 60 + 40; cut to 16 bits it would be 4464 and show one hour.
    struct Cool {
        float seconds;
        std::u16string text;
    } const cools[] = {
        {3661.7f, u"<1127>1<1128>1<1129>1<1130>"},
        {120.0f, u"<1127>2<1129>"},
        {0.5f, u"<1131>"},
        {70000.0f, u"<1127>19<1128>26<1129>40<1130>"},  // a count past 16 bits splits whole
    };
    for (const Cool& c : cools) EXPECT_EQ(U(KGuildSkillPage::CoolDownText(c.seconds)), c.text) << c.seconds;
    // One decimal, padded to five characters, hence the two blanks before 1.5. A cast time of 0
    // gets its own text instead of a number.
    EXPECT_EQ(U(KGuildSkillPage::CastTimeText(1.5f)), u"<1132>  1.5<1130>");
    EXPECT_EQ(U(KGuildSkillPage::CastTimeText(0.0f)), u"<1133>");
    // For kind 0 the two ends are tested: type 1 gives text 3168 and type 7 gives 3174. Types
    // outside the range, personal type 1 and an unknown kind give an empty text, not an error.
    struct Type {
        int kind, type;
        std::u16string text;
    } const types[] = {{0, 1, u"<3168>"}, {0, 7, u"<3174>"}, {0, 0, u""}, {0, 8, u""},
                       {1, 1, u""},       {1, 2, u"國戰攻城限定"}, {1, 3, u"國戰限定"}, {2, 1, u""}};
    for (const Type& t : types) EXPECT_EQ(U(KGuildSkillPage::TypeText(t.kind, t.type)), t.text) << t.kind << t.type;
    KVector<int32_t> ranks;
    EXPECT_EQ(U(KGuildSkillPage::RankText(ranks)), u"R0") << "an empty list shows rank 0";
    ranks.PushBack(1);
    // The largest value stands in the middle, so neither the first nor the last entry of the list
    // can pass for the highest rank.
    ranks.PushBack(4);
    ranks.PushBack(2);
    EXPECT_EQ(U(KGuildSkillPage::RankText(ranks)), u"R4");
}

// ---- the page ----

class GuildSkillPageTest : public GuildSkillTest {
protected:
    GuildSkillPageTest() {
        m_pHost = Make<KTestDialog>(u"KTestDialog");
        m_pConfirm = Make<KOrvanGuildSkillLearnConfirmDlg>(u"KOrvanGuildSkillLearnConfirmDlg");
        // The order matters: first the requirement panel, then the OK and the Cancel button, and
        // InitWindow only when the three are there.
        m_pConfirm->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
        m_pConfirm->AddClientWindow(u"KButton", 0, 0, 60, 20, 0, 1);
        m_pConfirm->AddClientWindow(u"KButton", 0, 0, 60, 20, 0, 1);
        m_pConfirm->InitWindow();
        // Starts hidden, so that the tests can tell from IsHidden whether the page opened it.
        m_pConfirm->ShowWindow(eShow_Hide, 0);
    }
    // Rows 600 (group, levels 1-4), 601 (personal, level 1), 602 (level 1
    // without its page flag); learn ranks 0 and 1.
    void Table() {
        for (uint8_t level = 1; level <= 4; ++level) {
            // The record comes before the row of the same level, or the row would be refused.
            Skill(600, level);
            SRowText r;
            r.level = std::u16string(1, char16_t(u'0' + level));
            ASSERT_EQ(Row(r), 0);
        }
        Skill(601, 1, u"Oath");
        SRowText own;
        own.id = u"601", own.group = u"1", own.type = u"2", own.learn = u"0,1,2,3,4,5";
        ASSERT_EQ(Row(own), 0);
        Skill(602, 1, u"Hidden");
        SRowText hidden;
        // The row itself is sound and loads with 0; it is only the page that passes over it.
        hidden.id = u"602", hidden.flags = u"0";
        ASSERT_EQ(Row(hidden), 0);
    }
    KGuildSkillPage* Page(int children = 50) {
        auto* page = static_cast<KGuildSkillPage*>(m_pHost->AddClientWindow(u"KGuildSkillPage", 0, 0, 700, 500, 0, 0));
        for (int i = 0; i < children; ++i) {
            // The layout is two sections of 25 children each: combo box, list, picture, learn
            // button, description and then 20 skill icons. Child 28, for example, is 28 % 25 = 3,
            // the second section's button. A smaller count cuts the layout off at that point.
            const int at = i % 25;
            const char16_t* kind = at == 0 ? u"KComboBox" : at == 1 ? u"KListCtrl" : at == 2 ? u"KPictureBase"
                                 : at == 3 ? u"KButton" : at == 4 ? u"KGuildSkillDescription" : u"KSkillInfo";
            KWindowBase* child = page->AddClientWindow(kind, 0, 0, 200, 300, 0, at == 4 ? 0 : 1);
            // The description needs its own six children before it is initialised, so it is made
            // with 0 as the last argument and InitWindow is called by hand after them.
            if (at == 4) {
                child->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
                child->AddClientWindow(u"KRichEditor", 0, 0, 200, 0, 0, 1);
                child->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
                child->AddClientWindow(u"KGuildSkillRequire", 0, 0, 200, 0, 0, 1);
                child->AddClientWindow(u"KRichEditor", 0, 0, 200, 0, 0, 1);
                child->AddClientWindow(u"KScrollBar", 0, 0, 16, 300, 0, 1);
                child->InitWindow();
            }
        }
        // Comes last, as the page binds its members from the children it finds at this moment.
        page->InitWindow();
        return page;
    }
    void Held(int32_t id, int32_t level) {
        // Replaces the whole list, so the player holds at most this one skill. Level 0 leaves the
        // list empty, which is how "not learned" looks.
        m_Player.GuildState().m_vecGuildSkill.Resize(0);
        if (level > 0) m_Player.GuildState().m_vecGuildSkill.PushBack(SGuildSkill{id, level});
    }
    void Select(KGuildSkillPage* page, int section, int row) {
        // Takes the same way as a click on the list, so the selection, the caption and the details
        // are all brought up to date. The rows must have been filled with OnCommand before.
        page->ListCtrl_CanSelClickCallback(page->m_apList[section], row);
    }

    KTestDialog* m_pHost = nullptr;
    KOrvanGuildSkillLearnConfirmDlg* m_pConfirm = nullptr;
};

TEST_F(GuildSkillPageTest, EntriesTakeTheFirstFlaggedRowPerSkillAndFiltersPickTypes) {
    Table();
    KGuildSkillPage* page = Page();
    ASSERT_EQ(page->m_avecEntry[0].Count(), 1) << "600 once; 602 has no page flag";
    EXPECT_EQ(page->m_avecEntry[0][0].nSkillID, 600);
    EXPECT_EQ(U(page->m_avecEntry[0][0].strName), u"Banner") << "the name up to its comma";
    EXPECT_EQ(page->m_avecEntry[0][0].nMaxLevel, 4);
    ASSERT_EQ(page->m_avecEntry[1].Count(), 1);
    EXPECT_EQ(U(page->m_avecEntry[1][0].strName), u"Oath");
    ASSERT_NE(page->m_apCombo[0], nullptr);
    // Seven group types and the entry for all of them.
    EXPECT_EQ(page->m_apCombo[0]->GetCount(), 8);
    KBasicString first;
    page->m_apCombo[1]->GetString(0, first);
    EXPECT_EQ(U(first), u"All");
    struct Case {
        int section, filter;
        int32_t rows;
    } const cases[] = {{0, 0, 1}, {0, 7, 1}, {0, 3, 0}, {1, 0, 1}, {1, 2, 1}, {1, 5, 0}};
    for (const Case& c : cases) {
        // The section goes into the upper 16 bits and the filter into the lower ones: personal
        // type 2 is (1 << 16) | 2. Filter 0 keeps every type; 600 is of type 7 and 601 of type 2,
        // so the filters 3 and 5 leave no row.
        page->OnCommand(5, intptr_t((c.section << 16) | c.filter));
        EXPECT_EQ(page->m_avecRowSkill[c.section].Count(), c.rows) << c.section << "/" << c.filter;
        EXPECT_EQ(page->m_apList[c.section]->GetItemCount(), c.rows);
    }
}

TEST_F(GuildSkillPageTest, TheLearnButtonCaptionAndStateFollowTheLevelAndTheRank) {
    Table();
    KGuildSkillPage* page = Page();
    page->OnCommand(5, 0);
    // State 0 is the usable button and 2 the blocked one. The rank matters as well as the level:
    // rank 2 is not among the learn ranks 0 and 1, so the caption stays the same but the button is
    // blocked. At level 4 no further row exists.
    struct Case {
        const char* name;
        int32_t held;
        int32_t rank;
        std::u16string caption;
        int32_t state;
    } const cases[] = {
        {"not learned, a learner rank", 0, 1, u"Learn", 0},
        {"not learned, another rank", 0, 2, u"Learn", 2},
        {"level 3 with a next level", 3, 0, u"Raise", 0},
        {"the highest level", 4, 0, u"Top", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held(600, c.held);
        m_pGuild->m_nRank = c.rank;
        // Selecting again makes the page work out the caption for the level and rank just set.
        Select(page, 0, 0);
        EXPECT_EQ(page->m_anSkillID[0], 600);
        EXPECT_EQ(U(page->m_apLearnBtn[0]->GetStaticText(0)), c.caption);
        EXPECT_EQ(page->m_apLearnBtn[0]->m_nButtonState, c.state);
    }
    // A click beyond the rows keeps the selection.
    Select(page, 0, 5);
    EXPECT_EQ(page->m_anSkillID[0], 600);
}

TEST_F(GuildSkillPageTest, LearnAndRaiseSendOneRequestAfterTheConfirmation) {
    Table();
    KGuildSkillPage* page = Page();
    page->OnCommand(5, 0);
    Select(page, 0, 0);
    // The id 600 is 0x0258, low byte first, in four bytes. Then comes the level asked for, one
    // above the level held, and a byte that is 0 for learning and 1 for raising. Holding 3 thus
    // asks for 4 with a 1.
    struct Case {
        int32_t held;
        std::vector<uint8_t> bytes;  // after the header
    } const cases[] = {
        {0, {0x58, 0x02, 0, 0, 1, 0, 0, 0}},
        {3, {0x58, 0x02, 0, 0, 4, 1, 0, 0}},
        {4, {}},  // no level 5: nothing
    };
    for (const Case& c : cases) {
        // The level changes after the row was selected and the row is not clicked again, so the
        // request has to use the level held now and not the one at the time of the selection.
        Held(600, c.held);
        Sent().Clear();
        page->OnLearnGroupSkill();
        EXPECT_FALSE(m_pConfirm->IsHidden());
        EXPECT_EQ(m_pConfirm->m_pOwner, page);
        EXPECT_EQ(m_pConfirm->m_nHeight, 180) << "an empty panel: only the question";
        // The request leaves only here. With level 4 held the dialog opens all the same, but no
        // message follows.
        m_pConfirm->OnOK();
        EXPECT_TRUE(m_pConfirm->IsHidden());
        // The dialog lets go of the page when it closes, so it keeps no pointer to a page that may
        // be gone at the next opening.
        EXPECT_EQ(m_pConfirm->m_pOwner, nullptr);
        const auto sent = SentOf(83);
        if (c.bytes.empty()) {
            EXPECT_TRUE(sent.empty()) << "held " << c.held;
        } else {
            ASSERT_EQ(sent.size(), 1u) << "held " << c.held;
            EXPECT_EQ(sent[0], (SSentGameMessage{2, 83, 0, c.bytes}));
        }
    }
    // Cancel sends nothing; no selection opens nothing.
    Held(600, 0);
    Sent().Clear();
    page->OnLearnGroupSkill();
    m_pConfirm->OnCancel();
    EXPECT_TRUE(SentOf(83).empty());
    // Id 0 is the page's sign for no selection in that section.
    page->m_anSkillID[1] = 0;
    page->OnLearnPersonSkill();
    EXPECT_TRUE(m_pConfirm->IsHidden());
}

TEST_F(GuildSkillPageTest, TheConfirmationSizesItselfToItsPanel) {
    // One line makes the panel 36 high, so the dialog grows from 180 to 216. The buttons keep
    // their distance of 50 from the lower edge: 216 - 50 = 166, and 180 - 50 = 130 without a line.
    m_pConfirm->m_pRequire->AddRequire(KBasicString(u"A"), 5);
    m_pConfirm->ShowWindow(eShow_Display, 0);
    EXPECT_EQ(m_pConfirm->m_nHeight, 216);
    EXPECT_EQ(m_pConfirm->m_pOkBtn->m_nY, 166);
    EXPECT_EQ(m_pConfirm->m_pCancelBtn->m_nY, 166);
    // Cancel also empties the panel, which is why the next opening is back at the small size.
    m_pConfirm->OnCancel();
    EXPECT_TRUE(m_pConfirm->m_pRequire->IsEmpty());
    m_pConfirm->ShowWindow(eShow_Display, 0);
    EXPECT_EQ(m_pConfirm->m_nHeight, 180);
    EXPECT_EQ(m_pConfirm->m_pOkBtn->m_nY, 130);
}

// The question and the panel's title are drawn into the cached picture at
// window-relative places: with a panel line the title at (60, 50), the panel
// at y 76 and the question below the panel; without one the question alone,
// centred 50 pixels above the middle. A second opening with another panel
// height draws the picture anew.
TEST_F(GuildSkillPageTest, TheConfirmationDrawsItsTextsIntoItsCacheAroundThePanel) {
    EngineTestRenderer renderer;
    // With this width the empty case can be worked out: the question starts at (300 - 60) / 2 =
    // 120, and 50 above the middle of 180 is 40. With a line the panel ends at 76 + 36 = 112, and
    // the question follows 10 below.
    renderer.m_fCharWidth = 10.0f;  // "<3111>" is 60 wide at size 14
    m_pConfirm->m_nWidth = 300;
    struct Case {
        const char* name;
        bool line;
        std::vector<std::vector<double>> places;  // x, y of each text in order
        std::vector<std::u16string> texts;
        int32_t panelY;
    } const cases[] = {
        {"a requirement line", true, {{60, 50}, {60, 122}}, {u"<3110>", u"<3111>"}, 76},
        {"an empty panel", false, {{120, 40}}, {u"<3111>"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value that no layout gives, so the 76 found later must come from this drawing.
        m_pConfirm->m_pRequire->m_nY = -1;
        if (c.line) m_pConfirm->m_pRequire->AddRequire(KBasicString(u"A"), 5);
        m_pConfirm->ShowWindow(eShow_Display, 0);
        renderer.ClearCalls();
        m_pConfirm->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::vector<double>> places;
        std::vector<std::u16string> texts;
        // The panel and the buttons may draw texts too, so only the dialog's own two are
        // collected.
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"<3110>" || call.text == u"<3111>") {
                places.push_back({call.args[0], call.args[1]});
                texts.push_back(call.text);
            }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(places, c.places);
        if (c.panelY >= 0) EXPECT_EQ(m_pConfirm->m_pRequire->m_nY, c.panelY);
        // A frame with the cache kept draws no text of its own again.
        renderer.ClearCalls();
        m_pConfirm->RenderWindow(KPoint{0, 0}, 0);
        for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, u"<3111>");
        // Clears the panel for the next case; otherwise the empty case would still have the line.
        m_pConfirm->OnCancel();
    }
}

TEST_F(GuildSkillPageTest, DetailsShowTheCurrentAndTheNextLevel) {
    Table();
    // Level 1 gets a cool-down and level 2 a cast time, so the texts reveal which level's record
    // filled which block.
    m_pSkills->GetSkillData(600, 1)->fCoolDown = 120.0f;
    m_pSkills->GetSkillData(600, 2)->fCastTime = 1.5f;
    KGuildSkillPage* page = Page();
    page->OnCommand(5, 0);
    KGuildSkillDescription* d = page->m_apDescription[0];
    // Not learned: the level text with 0 and only the next block (level 1).
    Held(600, 0);
    Select(page, 0, 0);
    EXPECT_EQ(U(d->m_strName), u"Banner,of old");
    EXPECT_EQ(U(d->m_strLevel), u"<1121> 0");
    EXPECT_TRUE(d->m_strCoolDown.IsEmpty());
    EXPECT_EQ(U(d->m_strNextHeader), u"<1123>");
    EXPECT_EQ(U(d->m_strNextCoolDown), u"<1127>2<1129>");
    EXPECT_EQ(U(d->m_strNextCastTime), u"<1133>");
    EXPECT_EQ(U(d->m_strNextRequireValue), u"7<1126>");
    // The learn ranks of the row are 0 and 1, and the higher one is shown.
    EXPECT_EQ(U(d->m_strLearnRank), u"R1");
    EXPECT_EQ(U(d->m_strNextType), u"<3174>");
    ASSERT_EQ(d->m_pNextRequire->m_vecLine.Count(), 1) << "requirement B only (A is 0)";
    EXPECT_EQ(U(d->m_pNextRequire->m_vecLine[0].strText), u"<3113>");
    EXPECT_EQ(d->m_pNextRequire->m_vecLine[0].nValue, 50);
    // Level 1 held: both blocks.
    Held(600, 1);
    Select(page, 0, 0);
    EXPECT_EQ(U(d->m_strCoolDown), u"<1127>2<1129>");
    EXPECT_EQ(U(d->m_strType), u"<3174>");
    // The row's use column is NONE, so there is no rank to choose from and rank 0 is shown.
    EXPECT_EQ(U(d->m_strUserRank), u"R0");
    EXPECT_EQ(U(d->m_strNextCastTime), u"<1132>  1.5<1130>");
    // The highest level: no next block.
    Held(600, 4);
    Select(page, 0, 0);
    EXPECT_TRUE(d->m_strNextHeader.IsEmpty());
    EXPECT_FALSE(d->m_strType.IsEmpty());
    // A held level without a guild skill row: the record's lines, no type.
    Skill(600, 5);
    Held(600, 5);
    Select(page, 0, 0);
    EXPECT_EQ(U(d->m_strLevel), u"<1121> 5");
    EXPECT_TRUE(d->m_strType.IsEmpty());
    EXPECT_TRUE(d->m_strUserRank.IsEmpty());
    EXPECT_FALSE(d->m_strCoolDown.IsEmpty());
    // Not learned, but the skill table holds a level-0 record: its lines
    // are the current block (the held level's record, whatever the level).
    Skill(600, 0, u"Banner,of old", 120.0f);
    Held(600, 0);
    Select(page, 0, 0);
    EXPECT_EQ(U(d->m_strLevel), u"<1121> 0");
    EXPECT_EQ(U(d->m_strCoolDown), u"<1127>2<1129>");
    EXPECT_EQ(U(d->m_strNextHeader), u"<1123>");
}

TEST_F(GuildSkillPageTest, LearnedIconsFollowTheListsAtMostTwentyASection) {
    Table();
    KGuildSkillPage* page = Page();
    // Counts the icons that are bound and visible, so empty places of a short layout do no harm.
    auto shown = [&](int section) {
        int n = 0;
        for (KSkillInfo* slot : page->m_aapSlot[section]) n += slot && !slot->IsHidden() ? 1 : 0;
        return n;
    };
    m_pGuild->m_vecGuildSkill = {{600, 2}, {699, 1}};  // 699 has no skill record
    m_Player.GuildState().m_vecPersonalGuildSkill.Resize(0);
    // The same skill 22 times: repeated entries each take an icon of their own, so the section
    // fills up to its 20 places and two are left over.
    for (int i = 0; i < 22; ++i) m_Player.GuildState().m_vecPersonalGuildSkill.PushBack(SGuildSkill{601, 1});
    KLogCapture log;
    page->ClearSkillInfo_Group(&m_Player);
    EXPECT_EQ(shown(0), 1);
    EXPECT_EQ(shown(1), 20);
    EXPECT_TRUE(log.Contains(u"22 personal guild skills, 20 shown"));
    // Without guild information every icon stays hidden; another player changes nothing.
    m_pGuild->m_bHasGuild = 0;
    page->ClearSkillInfo_Group(&m_Player);
    EXPECT_EQ(shown(0) + shown(1), 0);
    m_pGuild->m_bHasGuild = 1;
    SocialTestPlayer other;
    // All icons are hidden from the step before and the guild is back. Had the call for another
    // player been carried out, the group's icon would show again.
    page->ClearSkillInfo_Group(&other);
    EXPECT_EQ(shown(0) + shown(1), 0);
}

TEST_F(GuildSkillPageTest, AShortLayoutBindsWhatItHas) {
    Table();
    KLogCapture log;
    // 27 children are the complete first section plus the combo box and the list of the second.
    // The second section's button, description and icons are missing, so its members for them stay
    // null.
    KGuildSkillPage* page = Page(27);
    EXPECT_TRUE(log.Contains(u"the layout gives 27 of 50 children"));
    EXPECT_NE(page->m_apList[1], nullptr);
    EXPECT_EQ(page->m_apLearnBtn[1], nullptr);
    // Filtering the second section must work with the list alone, without the parts that were not
    // bound.
    page->OnCommand(5, 1 << 16);
    page->OnLearnPersonSkill();  // nothing bound: nothing happens
    EXPECT_TRUE(m_pConfirm->IsHidden());
}

// ---- the messages ----

TEST_F(GuildSkillTest, LearnResultCodesShowTheirTexts) {
    // The texts do not simply follow the codes: 3, 7, 12 and 13 are 3150 plus the code, but 0 and
    // 1 give 3151 and 3152, and 2 gives 3164. The unknown code 14 is accepted with 0 and shows
    // nothing.
    struct Case {
        uint8_t code;
        int text;  // 0: none
    } const cases[] = {{0, 3151}, {1, 3152}, {2, 3164}, {3, 3153}, {7, 3157}, {12, 3162}, {13, 3163}, {14, 0}};
    for (const Case& c : cases) {
        const size_t before = ChatLines();
        EXPECT_EQ(Dispatch83(6, SocialPayload(9).U8(8, c.code)), 0);
        if (c.text) EXPECT_TRUE(Shown(c.text)) << int(c.code);
        else EXPECT_EQ(ChatLines(), before) << int(c.code);
    }
    KLogCapture log;
    // The code is the ninth byte, so a message of 8 bytes ends just before it and is refused.
    EXPECT_EQ(Dispatch83(6, SocialPayload(8)), -1);
    EXPECT_TRUE(log.Contains(u"83/6 of 8 bytes"));
}

TEST_F(GuildSkillTest, TheListsOfTheMessagesTakeWhatFitsAndLogTheRest) {
    Skill(600, 1);
    Skill(601, 1);
    SRowText g;
    ASSERT_EQ(Row(g), 0);
    SRowText own;
    own.id = u"601", own.group = u"1", own.type = u"2";
    ASSERT_EQ(Row(own), 0);
    // 83/5: a count of 25 with room for three pairs.
    SocialPayload five(52);
    five.U8(16, 25);
    for (size_t k = 0; k < 3; ++k) five.U8(20 + k, uint8_t(k + 1)).U32(40 + 4 * k, uint32_t(600 + 10 * k));
    KLogCapture log;
    EXPECT_EQ(Dispatch83(5, five), 0);
    EXPECT_TRUE(log.Contains(u"25 skills listed, 20 taken"));
    EXPECT_TRUE(log.Contains(u"17 of 20 skills past the message"));
    ASSERT_EQ(m_pGuild->m_vecGuildSkill.size(), 3u);
    EXPECT_EQ(m_pGuild->m_vecGuildSkill[2].dwSkillID, 620u);
    // The same list has to reach both the guild and the main player, as the page tests set the
    // held level through the player's copy.
    ASSERT_EQ(m_Player.GuildState().m_vecGuildSkill.Count(), 3) << "the main player's copy";
    EXPECT_EQ(m_Player.GuildState().m_vecGuildSkill[0], (SGuildSkill{600, 1}));
    // 83/7 for the main player: 21 listed, two in the message.
    SocialPayload seven(28);
    seven.U64(0, kHeroId).U8(8, 21).U32(12, 601).U8(16, 1).U32(20, 601).U8(24, 1);
    EXPECT_EQ(Dispatch83(7, seven), 0);
    EXPECT_TRUE(log.Contains(u"83/7 lists 21 skills, 20 taken"));
    EXPECT_TRUE(log.Contains(u"83/7 holds 2 of its 20 skills"));
    ASSERT_EQ(m_Player.GuildState().m_vecPersonalGuildSkill.Count(), 1) << "the second pair updates the first";
    // Another object's list changes nothing.
    seven.U64(0, kHeroId + 1);
    // Emptied first, so an entry afterwards could only come from the other object's message.
    m_Player.GuildState().m_vecPersonalGuildSkill.Resize(0);
    EXPECT_EQ(Dispatch83(7, seven), 0);
    EXPECT_EQ(m_Player.GuildState().m_vecPersonalGuildSkill.Count(), 0);
    // 83/8: add, delete, an unknown operation, past 20 held.
    SocialPayload eight(14);
    // The id of the player at 0, the skill at 8, the level at 12 and the operation at 13, where 0
    // adds and 2 deletes. The later calls change that last byte in the same payload.
    eight.U64(0, kHeroId).U32(8, 601).U8(12, 1).U8(13, 0);
    EXPECT_EQ(Dispatch83(8, eight), 0);
    EXPECT_EQ(m_Player.GuildState().m_vecPersonalGuildSkill.Count(), 1);
    EXPECT_EQ(Dispatch83(8, eight.U8(13, 2)), 0);
    EXPECT_EQ(m_Player.GuildState().m_vecPersonalGuildSkill.Count(), 0);
    EXPECT_EQ(Dispatch83(8, eight.U8(13, 7)), -1);
    // The ids 700 to 719 differ from 601, so the add that follows is a new entry and not an
    // update.
    for (int i = 0; i < 20; ++i) m_Player.GuildState().m_vecPersonalGuildSkill.PushBack(SGuildSkill{700 + i, 1});
    EXPECT_EQ(Dispatch83(8, eight.U8(13, 0)), 0);
    EXPECT_TRUE(log.Contains(u"83/8 past 20 personal guild skills (20 held)"));
    // Going past 20 is logged, but the skill is added all the same.
    EXPECT_EQ(m_Player.GuildState().m_vecPersonalGuildSkill.Count(), 21);
    EXPECT_EQ(Dispatch83(8, SocialPayload(13)), -1);
    // With the switch off nothing is read: the message is dropped.
    Switches().Set(FO_ENABLEGUILDSKILL, 0);
    // Emptied beforehand, so the list can only stay empty if the message that filled it earlier is
    // now ignored.
    m_pGuild->m_vecGuildSkill.clear();
    EXPECT_EQ(Dispatch83(5, five), -1);
    EXPECT_TRUE(m_pGuild->m_vecGuildSkill.empty());
}

}  // namespace guild_skill_test
