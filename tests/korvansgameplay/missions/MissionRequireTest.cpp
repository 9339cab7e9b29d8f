/*
 * Checks how a held mission's requirements are evaluated and how the objective lines are worded
 * from the result. The first fixture writes text tables, mission attributes, quest messages, one
 * item and one NPC, then gives the player quest 70 in mission slot 2. Tests add conditions to the
 * quest, set what the player owns or has done, and read the numbered entries of the returned
 * record. The second fixture adds a renderer with a known character width, a named map and an open
 * monster book, then turns hand-made entries into text. Both work through singletons, so a test
 * that replaces the quest message manager must fetch its pointer again before adding conditions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTestRenderer.h"
#include "MessageReader.h"
#include "MissionTestSupport.h"
#include "items/ItemAreaMain.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "../minigames/MonsterBookTestSupport.h"
#include "missions/PlayerMissionState.h"
#include "render/KRenderInterface.h"
#include "team/TeamManager.h"
#include "world/MapManager.h"

namespace {

// The texts the objective lines use.
constexpr const char* kRequireTexts[][2] = {
    {"2400", " down"},    {"6600", "copper"},   {"6601", "silver"},   {"7038", "Get "},     {"7039", " (done)"},
    {"7040", "Slay "},    {"7041", "Money"},    {"7045", "Book: "},   {"7046", " of "},     {"7047", " keys"},
    {"7050", " found"},   {"7051", "zone "},    {"7070", "[t1]"},     {"7071", "[t2]"},     {"7072", "[t3]"},
    {"7073", "[t4]"},     {"7074", "[t5]"},     {"7202", "Be in a team"}, {"7203", "Be in a raid"},
    {"7204", "Be in a guild team"}, {"7205", "Be in a guild raid"}, {"7206", "Team members"},
    {"7207", "Raid members"}, {"13951", "In "}, {"13952", " join"},   {"13953", " lose"},   {"13954", " win"},
    {"13955", "Field"},   {"13956", "Fort"},    {"13957", "Arena"},   {"13958", "Isle"},    {"13959", "Pass"},
    {"13960", "Vale"},    {"13961", "20+ "},    {"13962", "15+ "},    {"13986", "10+ "},    {"13987", "5+ "},
    {"13988", "0+ "},     {"13989", "Camp"},
};

// Holds the smallest world in which a requirement can be evaluated. Item 600 and NPC 40 are the
// known ids; tests use 777 and 41 as ids that have no data behind them.
class MissionRequireTest : public MissionFilesTest {
protected:
    // The static book pointer starts as null here, so a test that needs an open book has to
    // install m_OpenBook itself.
    MissionRequireTest() : m_Book(KOrvanMonsterCollectBookDlg::s_pBook, nullptr) {
        // Both tables are built as strings with the same ids in the same order: one row per id in
        // the base table and one text per id in the home table. An id added to one needs its
        // partner in the other.
        GameTextTables tables;
        // The set's own texts first (ids ascending), then the objective texts.
        std::string base = "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n"
                           "1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n";
        std::string home = "#id\ttext\n1\tHello %s\n2\tDone\n1199\t%d seconds\n1296\tOK\n1297\tCancel\n1298\tYes\n"
                           "1299\tNo\n";
        // The ids in kRequireTexts ascend from 2400, so appending them after 1299 keeps the whole
        // table ascending. A new text has to go at its sorted place in that array.
        for (const auto& t : kRequireTexts) {
            base += std::string(t[0]) + "\tx\t0\t0\n";
            home += std::string(t[0]) + "\t" + t[1] + "\n";
        }
        tables.Set(GameTextTables::kBase, base);
        tables.Set(GameTextTables::kHome, home);
        tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);

        // Mission 71 differs from 70 and 72 by attribute 0x04, which makes its completion depend
        // on the follow state as well.
        WriteAttr({MissionAttrRow(70), MissionAttrRow(71, 0x04), MissionAttrRow(72)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        m_pQuests = Singletons().Fresh<CMissionMsgManager>();
        // The shared title becomes the "Wolves : " prefix of an objective line when the caller
        // asks for the quest name.
        for (int id : {70, 71, 72})
            m_pQuests->SetQuestMsg(uint32_t(id), 1, KBasicString(u"Wolves"), 0, 0, SQuestBonus(), SQuestMonsterKey(),
                                   KBasicString());
        // A stack limit of 99 lets a test put more pelts in one slot than a requirement asks for.
        SITEMATTR& pelt = AddItem(600);
        pelt.strItemName = u"Pelt";
        pelt.byMaxStack = 99;
        AddNpcs({40});
        // The vector is indexed by NPC id, so the entry exists only after AddNpcs has run for 40.
        CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Wolf";
        KPlayerBase& player = StartPlayer(30);
        player.m_bMainPlayer = 1;
        player.InitItem();
        // Slot 2 is the index that ties the mission to its kill counters: tests write
        // byProgress[2] to set the progress of quest 70.
        player.GetMissionData(0)->wMissionID[2] = 70;
    }
    // Adds one condition to the end of the quest's list, so the order of calls is the list order
    // that decides kill slots. The count means the needed amount for kills and items, but for a
    // gold condition it selects the money kind.
    void Need(uint16_t quest, uint8_t kind, int64_t value, int64_t count = 0) {
        SQuestCondition c;
        c.byType = kind;
        c.nValue = value;
        c.nCount = count;
        m_pQuests->SetRequest(quest, c);
    }
    // Starts from a blank record on each call and hands it back even when -1 is expected, so a
    // test can look at what was written before the evaluation ended. A null progress pointer makes
    // the player's stored counters the source.
    SMissionRequireState Evaluate(uint16_t quest, int32_t expected = 0, const uint8_t* progress = nullptr) {
        SMissionRequireState state;
        EXPECT_EQ(m_pPlayer->QueryMissionCompleteByQuest(quest, progress, state), expected);
        return state;
    }

    ValueScope<KOrvanMonsterCollectBookDlg*> m_Book;
    // The book is built with the fixture but stays unseen by the player code until a test stores
    // its pointer in s_pBook.
    MonsterBookHolder m_OpenBook;
    CMissionManager* m_pMissions = nullptr;
    // Points at the current singleton. After Fresh has replaced that manager this pointer is
    // stale, and Need writes through it.
    CMissionMsgManager* m_pQuests = nullptr;
};

// Kills and map kills share the kill slot in list order; other groups fill
// from their first entry.
TEST_F(MissionRequireTest, KillsAndMapKillsShareTheSlotsInListOrder) {
    // The item condition stands between the kills on purpose: it must not use up a kill slot. Kill
    // 40 takes slot 0, map kill 9000 slot 1 and kill 41 slot 2.
    Need(70, eXQCT_RequestKill, 40, 3);
    Need(70, eXQCT_RequestItem, 600, 5);
    Need(70, eXQCT_RequestMapKill, 9000, 4);
    Need(70, eXQCT_RequestKill, 41, 2);
    Need(70, eXQCT_RewardGold, 100, 0);
    auto& progress = m_pPlayer->GetMissionData(0)->byProgress[2];
    // The third counter is above its need of 2, so entry 12 must show 2 and not 9.
    progress[0] = 3, progress[1] = 1, progress[2] = 9;
    const SMissionRequireState s = Evaluate(70);
    // Kill entries start at 10 and map kill entries at 60, each offset by the shared slot. Slot 1
    // therefore lands in entry 61 while entry 11 stays blank. Items start at entry 0.
    const struct {
        int entry, kind, key, current, required, index, complete;
    } cases[] = {
        {10, 0, 40, 3, 3, 0, 1}, {61, 30, 9000, 1, 4, 1, 0}, {12, 0, 41, 2, 2, 2, 1}, {0, 1, 600, 0, 5, 1, 0},
    };
    for (const auto& c : cases) {
        const SMissionRequireEntry& e = s.arrEntry[size_t(c.entry)];
        EXPECT_EQ(e.nKind, c.kind) << c.entry;
        EXPECT_EQ(e.nKey, c.key) << c.entry;
        EXPECT_EQ(e.nCurrent, c.current) << c.entry;
        EXPECT_EQ(e.nRequired, c.required) << c.entry;
        EXPECT_EQ(e.nIndex, c.index) << c.entry;
        EXPECT_EQ(e.bComplete, c.complete) << c.entry;
    }
    EXPECT_EQ(s.arrEntry[11], SMissionRequireEntry{}) << "slot 1 was a map kill";
    EXPECT_EQ(s.arrEntry[1], SMissionRequireEntry{});
    // The map kill stands at 1 of 4 and the pack holds none of the 5 pelts, so the two finished
    // kills are not enough.
    EXPECT_EQ(s.nOverallState, 0);
    EXPECT_EQ(s.nTimerState, 1);

    // The progress of a message entry (its bytes from 4 on) counts instead.
    const uint8_t message[14] = {0, 0, 0, 0, 3, 4, 2};
    // Skipping four bytes leaves 3, 4, 2 as the counters. Slot 1 now reads 4 of 4 and is complete,
    // although the player's stored counter still says 1.
    const SMissionRequireState m = Evaluate(70, 0, message);
    EXPECT_EQ(m.arrEntry[61].nCurrent, 4);
    EXPECT_EQ(m.arrEntry[61].bComplete, 1);
}

TEST_F(MissionRequireTest, ItemsCountUpToTheNeedOnOpenPagesOnly) {
    Need(70, eXQCT_RequestItem, 600, 5);
    CItemAreaMain* pack = m_pPlayer->GetItemAreaMain();
    // Eight pelts against a need of 5 must be reported as 5, so the shown amount never passes the
    // requirement.
    pack->PutItem(3, 600, 8);
    EXPECT_EQ(Evaluate(70).arrEntry[0].nCurrent, 5);
    EXPECT_EQ(Evaluate(70).nOverallState, 1);
    // Closing page 0 hides the stack in slot 3, and the count drops from 5 to 0 while the pelts
    // stay in the pack.
    CItemManager::Instance()->m_arrbPackForbid[0] = 1;
    EXPECT_EQ(Evaluate(70).arrEntry[0].nCurrent, 0) << "a forbidden page does not count";
    CItemManager::Instance()->m_arrbPackForbid[0] = 0;
}

// Money kinds: 0 the total, 1 silver as a whole unsigned amount, others 0.
TEST_F(MissionRequireTest, MoneyComparesByKindAndWholeAmounts) {
    // Kind 0 adds both purses: 100 gold and 50 silver give 150 of 300. Kind 1 has to compare
    // before narrowing: 3000000000 silver meets 2500000000, and only the displayed value is held
    // at 2147483647. Read as a signed 32-bit number the need would be -1794967296, and the
    // 2000000000 silver of the next case would wrongly pass.
    const struct {
        int64_t gold, silver, required;
        int kind;
        int32_t current, complete;
    } cases[] = {
        {500, 0, 300, 0, 300, 1},
        {100, 50, 300, 0, 150, 0},
        {0, 3000000000LL, 2500000000LL, 1, 2147483647, 1},
        {0, 2000000000LL, 2500000000LL, 1, 2000000000, 0},
        {900, 900, 10, 2, 0, 0},
    };
    for (const auto& c : cases) {
        // A new manager drops the condition of the previous case, which would otherwise still be
        // in the quest's list. The quest message has to be set again for the same reason.
        Singletons().Fresh<CMissionMsgManager>();
        m_pQuests = CMissionMsgManager::Instance();
        m_pQuests->SetQuestMsg(70, 1, KBasicString(u"Coins"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
        Need(70, eXQCT_RequestGold, c.required, c.kind);
        m_pPlayer->m_nGold = c.gold;
        m_pPlayer->m_nSilver = c.silver;
        const SMissionRequireState s = Evaluate(70);
        const SMissionRequireEntry& e = s.arrEntry[20];
        EXPECT_EQ(e.nKind, 2);
        EXPECT_EQ(e.nDisplay, c.kind);
        EXPECT_EQ(e.nCurrent, c.current) << c.silver;
        EXPECT_EQ(e.bComplete, c.complete) << c.silver;
        // The query by gold is given no quest id. It has to find quest 70 among the held missions,
        // report its id and fill entry 20 exactly as the query by quest does.
        SMissionRequireState gold;
        EXPECT_EQ(m_pPlayer->QueryMissionCompleteByGold(gold), 0);
        EXPECT_EQ(gold.wMissionID, 70);
        EXPECT_EQ(gold.arrEntry[20], e);
    }
}

// A change of gold (36/4 type 1, gold) tells a met money requirement once:
// its mark is set when it is met and cleared when the gold falls below it.
// Silver does not re-evaluate it.
TEST_F(MissionRequireTest, AGoldChangeMarksTheMetMoneyRequirementOnce) {
    Need(70, eXQCT_RequestGold, 300, 0);
    // Builds the money message by hand: the purse type sits in byte 9 (0 for gold, 1 for silver)
    // and the amount in bytes 12 to 15.
    auto setMoney = [this](uint8_t type, int32_t amount) {
        std::vector<uint8_t> bytes(16, 0);
        bytes[9] = type;
        // The amount is written low byte first, so 500 becomes F4 01 00 00. The cast to unsigned
        // keeps the shift well defined for a negative amount.
        for (int i = 0; i < 4; ++i) bytes[size_t(12 + i)] = uint8_t(uint32_t(amount) >> (8 * i));
        CMessageReader message(bytes.data(), bytes.size());
        EXPECT_EQ(m_pPlayer->S2CSetGold(message), 0);
    };
    // The mark is reached through static functions and not through the player, so it is cleared
    // here and again at the end to keep other tests independent of this one.
    CMissionManager::SetMissionItemCompleteIsShown(70, 10, 0);
    setMoney(0, 100);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(70, 10), 0);
    // Gold goes from 100 to 500 and crosses the need of 300, which sets the mark. The later drop
    // to 200 crosses it the other way and clears it.
    setMoney(0, 500);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(70, 10), 1);
    setMoney(1, 0);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(70, 10), 1) << "silver leaves the mark";
    setMoney(0, 200);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(70, 10), 0);
    CMissionManager::SetMissionItemCompleteIsShown(70, 10, 0);
}

TEST_F(MissionRequireTest, TeamFlagsAndBattlegroundsFillTheirGroups) {
    // The member count is added before the plain team condition, so it takes entry 30 and the team
    // condition entry 31. The sub-kind (4 and 0 here) tells them apart inside the shared group.
    Need(70, eXQCT_RequestTeamMemberCount, 3);
    Need(70, eXQCT_RequestTeam, 0);
    Need(70, eXQCT_RequestMissionEven, 12);
    // A battleground key packs three numbers: kind times 100000, band times 1000, then the needed
    // count. This one is 305002, for kind 3, band 5 and a need of 2.
    Need(70, eXQCT_RequestBGVictory, 3 * 100000 + 5 * 1000 + 2);
    // Each record holds quest, battleground kind, band, result and count. The two differ in
    // result, so a victory condition must take the 7 and leave the 9 joins alone.
    m_pPlayer->MissionState().m_vecMissionBGData = {{70, 3, 5, 2, 7}, {70, 3, 5, 1, 9}};
    SetEvenMissionFlag(*m_pPlayer, 12, true);
    const SMissionRequireState s = Evaluate(70);
    EXPECT_EQ(s.arrEntry[30].nSubKind, 4);
    EXPECT_EQ(s.arrEntry[30].nCurrent, 0) << "outside a team no member counts";
    EXPECT_EQ(s.arrEntry[30].bComplete, 0);
    EXPECT_EQ(s.arrEntry[31].nSubKind, 0);
    // An even-mission entry carries the mission's id in place of a count: with the flag set the
    // current value equals the required 12.
    EXPECT_EQ(s.arrEntry[40].nRequired, 12);
    EXPECT_EQ(s.arrEntry[40].nCurrent, 12);
    const SMissionRequireEntry& bg = s.arrEntry[50];
    EXPECT_EQ(bg.nBGKind, 3);
    EXPECT_EQ(bg.nBGBand, 5);
    EXPECT_EQ(bg.nBGRequired, 2);
    EXPECT_EQ(bg.nBGCount, 2) << "limited to the need";
    EXPECT_EQ(bg.bComplete, 1);
    // The battleground and even-mission parts are met, but the player has no team, and one unmet
    // entry keeps the whole quest at 0.
    EXPECT_EQ(s.nOverallState, 0);
}

// A battleground condition is met once the count of its result (1 joined,
// 2 won, 3 lost) for the key's kind and band reaches the key's need; bad
// arguments are never met.
TEST_F(MissionRequireTest, BattlegroundConditionsCountTheirResult) {
    m_pPlayer->MissionState().m_vecMissionBGData = {{70, 3, 5, 2, 7}, {70, 3, 5, 1, 1}, {71, 3, 5, 3, 4}};
    // The key splits back by division: 305002 / 100000 is 3, the remaining 5002 / 1000 is 5, and 2
    // is left as the need.
    const int64_t key = 3 * 100000 + 5 * 1000 + 2;
    struct SCase {
        uint16_t quest;
        int32_t result;
        int64_t value;
        int32_t met;
    };
    // The final row holds the bad arguments: quest 0, results 0 and 4 just outside the range 1 to
    // 3, and a negative key. They must give 0 and not an error code.
    const SCase cases[] = {
        {70, 2, key, 1},                     // 7 victories, 2 needed
        {70, 1, key, 0},                     // 1 join, 2 needed
        {70, 3, key, 0},                     // no defeat of quest 70
        {71, 3, key, 1},                     // another quest's record
        {70, 2, 4 * 100000 + 5 * 1000 + 2, 0},  // another battleground kind
        {70, 2, 3 * 100000 + 10 * 1000 + 2, 0}, // another band
        {70, 2, 3 * 100000 + 5 * 1000 + 0, 1},  // nothing needed
        {0, 2, key, 0},   {70, 0, key, 0}, {70, 4, key, 0}, {70, 2, -1, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(m_pPlayer->CheckBattleGroundCondition(c.quest, c.result, c.value), c.met)
            << c.quest << " " << c.result << " " << c.value;
}

// Rewards alone: complete when held (and the follow state agrees), 2 when not
// held.
TEST_F(MissionRequireTest, TheOverallStateFollowsHoldingAndAttributes) {
    // A reward is no requirement, so holding the quest is enough for state 1.
    Need(70, eXQCT_RewardItem, 600, 1);
    EXPECT_EQ(Evaluate(70).nOverallState, 1);
    // Quest 72 exists but is in no mission slot. That is a valid question with the answer 2,
    // unlike an unknown quest id.
    const SMissionRequireState other = Evaluate(72);
    EXPECT_EQ(other.nOverallState, 2);
    EXPECT_EQ(other.nTimerState, 2);
    // Quest 71 has no conditions at all, so the change from 0 to 1 below comes from the follow
    // state alone.
    m_pPlayer->GetMissionData(0)->wMissionID[4] = 71;  // a follow mission not yet followed
    EXPECT_EQ(Evaluate(71).nOverallState, 0);
    m_pPlayer->MissionState().SetFollowMissionState(71, 1);
    EXPECT_EQ(Evaluate(71).nOverallState, 1);
    // Quest 0 and quest 999 have no quest message. The check is the expected -1 inside Evaluate,
    // so the returned record is dropped.
    Evaluate(0, -1);
    Evaluate(999, -1);
}

// A requirement that cannot be answered ends the evaluation with -1 and an
// incomplete record, even when everything before it was met. An unknown
// item takes no entry (its entry stays fresh); a monster key of 0 has its
// kind and key written before the evaluation ends.
TEST_F(MissionRequireTest, AnUnanswerableRequirementLeavesTheRecordIncomplete) {
    // The blank entry with just its kind set is what the evaluation leaves behind for key 0,
    // because a written key of 0 equals the default.
    SMissionRequireEntry monsterKeyZero;
    monsterKeyZero.nKind = eXQCT_RequestMonsterKeyFinish;
    const struct {
        uint8_t kind;
        int64_t value;
        int32_t entry;
        SMissionRequireEntry left;
    } cases[] = {{eXQCT_RequestItem, 777, 0, SMissionRequireEntry{}},
                 {eXQCT_RequestMonsterKeyFinish, 0, 20, monsterKeyZero}};
    for (const auto& c : cases) {
        Singletons().Fresh<CMissionMsgManager>();
        m_pQuests = CMissionMsgManager::Instance();
        m_pQuests->SetQuestMsg(70, 1, KBasicString(u"W"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
        // This condition is added first and is met through m_bInTeam. Entry 30 must therefore be
        // complete, which shows that the evaluation reached the second condition before it gave
        // up.
        Need(70, eXQCT_RequestTeam, 0);
        m_pPlayer->GetMissionData(0)->byProgress[2][0] = 0;
        Need(70, c.kind, c.value, 1);
        CTeamManager* team = Singletons().Fresh<CTeamManager>();
        team->m_bInTeam = 1;
        const SMissionRequireState s = Evaluate(70, -1);
        EXPECT_EQ(s.arrEntry[30].bComplete, 1);
        // The completed team entry must not leak into the overall state: an evaluation that ends
        // early leaves it at 0.
        EXPECT_EQ(s.nOverallState, 0) << int(c.kind);
        EXPECT_EQ(s.arrEntry[size_t(c.entry)], c.left) << int(c.kind);
    }
}

// Monster-book requirements: a zone outside the book is never collected.
TEST_F(MissionRequireTest, MonsterBookKeysReadTheBook) {
    KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
    // Keys count zones and types from 1, the book from 0. Page 1 is zone 2, and collected type 2
    // answers key 2003999, which is zone 2, type 3. Type 4 of the same zone is not in the list.
    m_OpenBook->m_aPages[1]->m_vecCollectedTypes = {2};
    m_OpenBook->m_aPages[1]->m_bZoneCollected = true;
    // A tail of 999 asks for a whole type and 999000 for a whole zone. Zones 31 and 40 lie outside
    // the book and must read as not collected without ending the evaluation.
    const struct {
        int32_t key, collected;
    } cases[] = {{2003999, 1}, {2004999, 0}, {2999000, 1}, {31999000, 0}, {40999000, 0}};
    for (const auto& c : cases) {
        Singletons().Fresh<CMissionMsgManager>();
        m_pQuests = CMissionMsgManager::Instance();
        m_pQuests->SetQuestMsg(70, 1, KBasicString(u"W"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
        Need(70, eXQCT_RequestMonsterKeyFinish, c.key);
        const SMissionRequireState s = Evaluate(70);
        EXPECT_EQ(s.arrEntry[20].nCurrent, c.collected) << c.key;
        EXPECT_EQ(s.arrEntry[20].nRequired, 1);
        // The query by key must agree with the query by quest, but it puts its answer in entry 22
        // where the other uses entry 20.
        SMissionRequireState byKey;
        EXPECT_EQ(m_pPlayer->QueryMissionCompleteByMonster(c.key, byKey), 0);
        EXPECT_EQ(byKey.arrEntry[22].bComplete, c.collected) << c.key;
    }
    SMissionRequireState none;
    // Key 0 names no zone, so this query refuses it with -1, as the evaluation by quest does.
    EXPECT_EQ(m_pPlayer->QueryMissionCompleteByMonster(0, none), -1);
}

// A group is running only for a held mission of it: empty slots hold none.
TEST_F(MissionRequireTest, EmptySlotsRunNoRandomGroup) {
    EXPECT_EQ(m_pPlayer->CheckMissionRandomByGroup(0), 0);
}

// ---- objective lines -------------------------------------------------------------

class MissionObjectiveTest : public MissionRequireTest {
protected:
    MissionObjectiveTest() : m_Renderer(g_KRenderInterface, &m_Fonts) {
        // The expression gives 7.0, a width stated for a font height of 14. Scaled to the lines'
        // height of 12 it becomes 6 pixels, the number the width cases below are worked out with.
        m_Fonts.m_fCharWidth = 14.0f * 6 / kFontHeight;  // six pixels a character at the lines' height
        CMapManager* maps = Singletons().Fresh<CMapManager>();
        auto* map = new SMapData();
        map->m_dwMapID = 9000;
        map->m_strMapName = u"Marsh";
        maps->m_vecMapData.PushBack(map);
        KOrvanMonsterCollectBookDlg::s_pBook = m_OpenBook.Get();
        // The node has number 6 and type 0 and names NPC 40. It answers key 2001007 (zone 2, type
        // 1, node 7), again one lower than the key's numbers.
        m_OpenBook->m_aPages[1]->m_vecNodes = {{6, 0, 40}};
    }
    // The text starts as "kept", so a call that fails without touching its output can be told from
    // one that clears it. The result is copied out because the view ends with the local string.
    std::u16string Line(SMissionRequireEntry e, int32_t name, int32_t width, int32_t result = 0) {
        KBasicString text(u"kept");
        EXPECT_EQ(m_pPlayer->ComposeMissionCompleteByQuest(text, 70, e, name, width), result);
        return std::u16string(text.View());
    }
    // Derives the completion flag from the two counts, so a case cannot contradict itself.
    // Battleground entries set their own counts and flag afterwards, since their lines do not use
    // these fields.
    static SMissionRequireEntry Entry(int kind, int key, int current, int required, int display = 2) {
        SMissionRequireEntry e;
        e.nKind = kind;
        e.nKey = key;
        e.nCurrent = current;
        e.nRequired = required;
        e.nDisplay = display;
        e.bComplete = current >= required ? 1 : 0;
        return e;
    }
    static constexpr int kFontHeight = 12;
    // Declared before m_Renderer, which stores its address in the global renderer pointer. Members
    // are destroyed in reverse order, so the scope ends while the renderer still exists.
    EngineTestRenderer m_Fonts;
    ValueScope<KRenderInterface*> m_Renderer;
};

TEST_F(MissionObjectiveTest, LinesByKindWithAndWithoutTheQuestName) {
    // Three victories against a need of 2 must print as 2/2: the composer limits the count itself.
    SMissionRequireEntry bg = Entry(14, 0, 0, 0);
    bg.nBGKind = 3, bg.nBGBand = 5, bg.nBGRequired = 2, bg.nBGCount = 3, bg.bComplete = 1;
    // Kinds that count print " - current/required" after the label, while yes-or-no kinds go
    // straight to " (done)". Kind 12 succeeds with an empty line. In the book lines the key picks
    // the wording: 2003999 names zone and type, 2999000 the zone alone, and 2001007 the NPC of the
    // node.
    const struct {
        SMissionRequireEntry entry;
        int32_t name;
        const char16_t* line;
    } cases[] = {
        {Entry(1, 600, 3, 5), 0, u"Get Pelt - 3/5"},
        {Entry(1, 600, 5, 5), 1, u"Wolves : Get Pelt - 5/5 (done)"},
        {Entry(0, 40, 1, 4), 1, u"Wolves : Slay Wolf - 1/4"},
        {Entry(30, 9000, 2, 4), 1, u"In Marsh down - 2/4"},
        {Entry(2, 0, 150, 300, 1), 0, u"Money - 150/300 silver"},
        {Entry(4, 0, 0, 3), 0, u"Book: test mob of  - 0/3 keys"},
        {Entry(10, 0, 1, 3), 0, u"Team members - 1/3"},
        {Entry(6, 0, 1, 1), 1, u"Wolves : Be in a team (done)"},
        {Entry(7, 0, 0, 1), 0, u"Be in a raid"},
        {Entry(12, 12, 12, 12), 1, u""},
        {Entry(5, 2003999, 0, 1), 0, u"Book: zone 2[t3]  found"},
        {Entry(5, 2999000, 1, 1), 0, u"Book: zone 2 found (done)"},
        {Entry(5, 2001007, 0, 1), 0, u"Book: Wolf found"},
        {bg, 0, u"In 5+ Arena win - 2/2 (done)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Line(c.entry, c.name, -1), c.line) << int(c.entry.nKind);
}

// The team kinds' labels, and a battleground line's label: the band's text,
// the battleground's text and the result's text, each by its table; a band
// or a battleground outside its table adds no text.
TEST_F(MissionObjectiveTest, TeamAndBattlegroundLinesTakeTheirTexts) {
    const struct {
        SMissionRequireEntry entry;
        const char16_t* line;
    } team[] = {
        {Entry(8, 0, 0, 1), u"Be in a guild team"},
        {Entry(9, 0, 1, 1), u"Be in a guild raid (done)"},
        {Entry(11, 0, 2, 10), u"Raid members - 2/10"},
    };
    for (const auto& c : team) EXPECT_EQ(Line(c.entry, 0, -1), c.line) << c.entry.nKind;
    // The need is fixed at 2, so the count alone decides completion. The kinds 13, 14 and 15
    // choose the join, win and lose texts.
    auto bg = [](int kind, int bgKind, int band, int count) {
        SMissionRequireEntry e = Entry(kind, 0, 0, 0);
        e.nBGKind = bgKind, e.nBGBand = band, e.nBGRequired = 2, e.nBGCount = count;
        e.bComplete = count >= 2 ? 1 : 0;
        return e;
    };
    // Battleground kinds 0 to 6 and the five bands from 0 to 20 have texts. Band 25 and
    // battleground 7 lie just past their tables: the line is still built, with that part left out.
    const struct {
        SMissionRequireEntry entry;
        const char16_t* line;
    } cases[] = {
        {bg(13, 0, 0, 0), u"In 0+ Camp join - 0/2"},
        {bg(13, 1, 5, 1), u"In 5+ Field join - 1/2"},
        {bg(14, 2, 10, 2), u"In 10+ Fort win - 2/2 (done)"},
        {bg(15, 4, 15, 5), u"In 15+ Isle lose - 2/2 (done)"},
        {bg(15, 5, 20, 0), u"In 20+ Pass lose - 0/2"},
        {bg(14, 6, 25, 0), u"In Vale win - 0/2"},
        {bg(13, 7, 0, 0), u"In 0+  join - 0/2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Line(c.entry, 0, -1), c.line) << c.entry.nBGKind << " " << c.entry.nBGBand;
}

TEST_F(MissionObjectiveTest, LinesThatCannotBeBuiltKeepTheText) {
    // Each entry lacks one thing the line needs: a wording for kind 3, item 777, NPC 41, map 1, a
    // usable book key, a sixth type text, a node 8 in the book, or a zone 40.
    const SMissionRequireEntry cases[] = {
        Entry(3, 0, 0, 1),        Entry(1, 777, 0, 1),      Entry(0, 41, 0, 1),     Entry(30, 1, 0, 1),
        Entry(5, 0, 0, 1),        Entry(5, 2006999, 0, 1),  Entry(5, 2001008, 0, 1), Entry(5, 40001001, 0, 1),
    };
    for (const auto& e : cases) EXPECT_EQ(Line(e, 0, -1, -1), u"kept") << e.nKind << " " << e.nKey;
    // This entry names the known item 600, so the two failures below can come only from the quest
    // ids.
    SMissionRequireEntry e = Entry(1, 600, 0, 1);
    KBasicString text(u"kept");
    EXPECT_EQ(m_pPlayer->ComposeMissionCompleteByQuest(text, 0, e, 0, -1), -1);
    EXPECT_EQ(m_pPlayer->ComposeMissionCompleteByQuest(text, 999, e, 0, -1), -1);
    EXPECT_EQ(text, u"kept");
}

// With a width the head is cut to fit and the progress stays whole; kinds
// without a progress part ignore the width.
TEST_F(MissionObjectiveTest, AWidthCutsTheHeadAndKeepsTheProgress) {
    // At 6 pixels a character, "Wolves...- 3/5" takes 84 of 90 pixels, and "Slay...- 4/4 (done)"
    // takes 114 of 120 where the uncut line would need 132. With 30 pixels even the shortest form
    // does not fit, yet the dots and the progress are still written in full (48 pixels).
    const struct {
        SMissionRequireEntry entry;
        int32_t name, width;
        const char16_t* line;
    } cases[] = {
        {Entry(1, 600, 3, 5), 0, 1000, u"Get Pelt - 3/5"},
        {Entry(1, 600, 3, 5), 1, 90, u"Wolves...- 3/5"},
        {Entry(1, 600, 3, 5), 1, 30, u"...- 3/5"},
        {Entry(0, 40, 4, 4), 0, 120, u"Slay...- 4/4 (done)"},
        {Entry(6, 0, 1, 1), 1, 10, u"Wolves : Be in a team (done)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Line(c.entry, c.name, c.width), c.line) << c.width;
}

}  // namespace
