// The mission list changes: the login initialisations (56/3, 56/4), the
// single change (56/2) and the give-up request.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MissionTestSupport.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanTextImageDescriptionDlg.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "items/ItemAreaMain.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/MissionMessages.h"
#include "missions/PlayerMissionState.h"
#include "npc/EventTipManager.h"
#include "ui/GuideTipMessages.h"
#include "ui/KOrvansWindowManager.h"
#include "world/MapManager.h"

namespace {

SMissionProgressEntry Entry(uint16_t slot, uint16_t id, uint8_t first = 0) {
    SMissionProgressEntry e;
    e.wQuestIndex = slot;
    e.wMissionID = id;
    e.byProgress[0] = first;
    return e;
}

// A login initialisation: its head, then the entries as given.
struct SFixInit {
    SMissionFixInitHead head;
    std::vector<SMissionProgressEntry> entries;
    void Write(CMessageWriter& w) const {
        head.Write(w);
        for (const SMissionProgressEntry& e : entries) e.Write(w);
    }
};
SFixInit FixInit(uint8_t act, uint8_t count0, uint8_t count1, std::vector<SMissionProgressEntry> entries) {
    return {{act, count0, count1}, std::move(entries)};
}
struct SUnfixInit {
    SMissionUnfixInitHead head;
    std::vector<SMissionProgressEntry> entries;
    void Write(CMessageWriter& w) const {
        head.Write(w);
        for (const SMissionProgressEntry& e : entries) e.Write(w);
    }
};
SUnfixInit UnfixInit(uint8_t count, std::vector<SMissionProgressEntry> entries) { return {{count}, std::move(entries)}; }

SMissionChangeRecord Change(uint8_t act, uint16_t slot, uint16_t id, uint8_t first = 0) {
    SMissionChangeRecord r;
    r.byActType = act;
    r.wQuestIndex = slot;
    r.wMissionID = id;
    r.byProgress[0] = first;
    return r;
}

class MissionListChangeTest : public MissionFilesTest {
protected:
    MissionListChangeTest()
        : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0), m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        // 60 the normal list, 61 the unfixed list, 62 list type 3.
        WriteAttr({MissionAttrRow(60), MissionAttrRow(61, 0, 1, 2), MissionAttrRow(62, 0, 1, 3)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        KPlayerBase& player = StartPlayer(30);
        player.m_bMainPlayer = 1;
        m_Tables.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n7009\tx\t0\t0\n7010\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s\n7009\tDone:\n7010\tDropped:\n");
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 40, 0}});  // kinds up to 0x0827
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        CMissionMsgManager* quests = Singletons().Fresh<CMissionMsgManager>();
        EXPECT_EQ(quests->SetQuestMsg(60, 1, u"Wolves", 0, 0, {}, {}, u"Q_WOLVES"), 0);
        EXPECT_EQ(quests->SetQuestMsg(61, 1, u"Guild", 0, 0, {}, {}, u"Q_GUILD"), 0);
        Singletons().Fresh<CNPCClientQuestManager>();
    }
    KPlayerBase& P() { return *m_pPlayer; }
    int SendUnfix(const SUnfixInit& init) {
        CMessageWriter payload;
        init.Write(payload);
        return Dispatch(eMainFuncType_Mission, 4, payload);
    }
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    void MakeTimed(uint16_t id) {
        SNPCClientQuest timer;
        timer.wNpcID = 5;
        timer.wQuestID = id;
        timer.byType = ECQCT_TIMER_USABLE;
        CNPCClientQuestManager::Instance()->AddQuest(timer);
    }

    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    GameTextTables m_Tables;
    CMissionManager* m_pMissions = nullptr;
};

TEST_F(MissionListChangeTest, FixedInitialisationChecksItsCountsAndSlots) {
    struct SCase {
        const char* name;
        SFixInit payload;
        int result;
        int count;                                // filled slots after it
        std::vector<std::pair<int, int>> stored;  // (list, slot) holding mission 60
        const char16_t* line;
    };
    std::vector<SMissionProgressEntry> forty;
    for (uint16_t i = 0; i < 40; ++i) forty.push_back(Entry(uint16_t(i % 20), 60));
    std::vector<SMissionProgressEntry> fortyOne = forty;
    fortyOne.push_back(Entry(0, 60));
    const SCase cases[] = {
        {"counts 20 and 20", FixInit(4, 20, 20, forty), 0, 40, {{0, 0}, {0, 19}, {1, 0}, {1, 19}}, nullptr},
        {"count 21", FixInit(4, 21, 0, fortyOne), -1, 0, {}, u"a list count above 20"},
        {"counts 21 and 20", FixInit(4, 21, 20, fortyOne), -1, 0, {}, u"a list count above 20"},
        {"not action 4", FixInit(1, 1, 0, {Entry(3, 60)}), -1, 0, {}, u"not a login initialisation"},
        {"fewer entries than counted", FixInit(4, 2, 0, {Entry(3, 60)}), -1, 0, {},
         u"2 entries announced, 14 bytes left"},
        {"slot 20 keeps the entries before it", FixInit(4, 3, 0, {Entry(3, 60), Entry(20, 60), Entry(4, 60)}), -1, 1,
         {{0, 3}}, u"a slot of 20 or more ends the list"},
        {"list 1 follows list 0", FixInit(4, 1, 1, {Entry(3, 60), Entry(5, 60)}), 0, 2, {{0, 3}, {1, 5}}, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        P().MissionState().m_arrMissionData = {};
        KLogCapture log;
        CMessageWriter payload;
        c.payload.Write(payload);
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 3, payload), c.result);
        int stored = 0;
        for (int list = 0; list < 2; ++list)
            for (uint16_t id : P().MissionState().m_arrMissionData[size_t(list)].wMissionID) stored += id != 0;
        EXPECT_EQ(stored, c.count);
        for (auto [list, slot] : c.stored)
            EXPECT_EQ(P().MissionState().m_arrMissionData[size_t(list)].wMissionID[size_t(slot)], 60);
        if (c.line) EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(MissionListChangeTest, UnfixedInitialisationRebuildsTheRecordsAndEndsWithTheWholeList) {
    P().AddUnfixMissionData(0)->wMissionID[0] = 99;
    EXPECT_EQ(SendUnfix(UnfixInit(2, {Entry(4, 61, 3), Entry(7, 61)})), 0);
    ASSERT_EQ(P().MissionState().m_vecUnfixMissionData.size(), 3u) << "a copy per entry, then the whole list";
    EXPECT_EQ(P().MissionState().m_vecUnfixMissionData[0].sData.wMissionID[7], 0)
        << "the first copy has the first entry only";
    EXPECT_EQ(P().MissionState().m_vecUnfixMissionData[0].sData.wMissionID[0], 0) << "the old records are gone";
    const SPlayerMissionData* list = P().GetMissionData(2);
    EXPECT_EQ(list->wMissionID[4], 61);
    EXPECT_EQ(list->wMissionID[7], 61);
    EXPECT_EQ(list->byProgress[4][0], 3);

    KLogCapture log;
    EXPECT_EQ(SendUnfix(UnfixInit(21, {})), -1);
    EXPECT_TRUE(P().MissionState().m_vecUnfixMissionData.empty()) << "a count of 21 leaves the list empty";
    EXPECT_TRUE(log.Contains(u"a count above 20"));
    EXPECT_EQ(SendUnfix(UnfixInit(2, {Entry(1, 61), Entry(20, 61)})), -1);
    ASSERT_EQ(P().MissionState().m_vecUnfixMissionData.size(), 1u) << "the copy of the entry before the bad slot stays";
    EXPECT_EQ(P().GetMissionData(2)->wMissionID[1], 61);
    EXPECT_EQ(SendUnfix(UnfixInit(3, {Entry(1, 61)})), -1);
    EXPECT_EQ(P().GetMissionData(2)->wMissionID[1], 61) << "a short message changes nothing";
}

TEST_F(MissionListChangeTest, ChangesStoreClearAndTellThePlayer) {
    struct SCase {
        const char* name;
        SMissionChangeRecord change;
        int result;
        int list;           // list type to look at
        uint16_t expected;  // the mission id then in the change's slot
        std::vector<std::u16string> lines;
    };
    const SCase cases[] = {
        {"accept", Change(0, 2, 60, 1), 0, 0, 60, {}},
        {"progress", Change(1, 2, 60, 2), 0, 0, 60, {}},
        {"give up", Change(2, 2, 60), 0, 0, 0, {u"Dropped:Wolves"}},
        {"accept again", Change(0, 2, 60), 0, 0, 60, {}},
        {"complete", Change(3, 2, 60), 0, 0, 0, {u"Done:Wolves"}},
        {"an unfixed accept makes its record", Change(0, 6, 61), 0, 2, 61, {}},
        {"list type 3", Change(0, 1, 62), -1, 0, 0, {}},
        {"slot 20", Change(0, 20, 60), -1, 0, 0, {}},
        {"action 4", Change(4, 3, 60), -1, 0, 0, {}},
        {"action 9", Change(9, 3, 60), -1, 0, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = ChatLines().size();
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, c.change), c.result);
        const std::vector<std::u16string> lines = ChatLines();
        EXPECT_EQ(std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(before), lines.end()), c.lines);
        if (c.result != 0) {
            EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CSetMission: ")) << "a refusal is logged";
            continue;
        }
        const SPlayerMissionData* list = P().GetMissionData(c.list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->wMissionID[c.change.wQuestIndex], c.expected);
        EXPECT_EQ(list->byProgress[c.change.wQuestIndex][0], c.expected ? c.change.byProgress[0] : 0);
    }
    EXPECT_EQ(P().GetMissionData(0)->wMissionID, SPlayerMissionData{}.wMissionID) << "nothing else was written";
}

// A mission given up or completed leaves the talk window's list of
// missions to hand in; an accept or a progress leaves the list alone.
TEST_F(MissionListChangeTest, AGiveUpOrACompletionLeavesTheTalkWindowsHandInList) {
    auto* talk = static_cast<KOrvanNPCTalkDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
    ASSERT_NE(talk, nullptr);
    ValueScope<KOrvanNPCTalkDlg*> talkScope(KOrvanNPCTalkDlg::s_pTalkDlg, talk);
    struct SCase {
        const char* name;
        SMissionChangeRecord change;
        std::vector<uint16_t> left;
    };
    const SCase cases[] = {
        {"accept", Change(0, 2, 60), {59, 60, 61}},
        {"progress", Change(1, 2, 60, 1), {59, 60, 61}},
        {"complete", Change(3, 2, 60), {59, 61}},
        {"give up", Change(2, 2, 60), {59, 61}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        talk->m_vecCompletedQuest = {59, 60, 61};
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, c.change), 0);
        EXPECT_EQ(talk->m_vecCompletedQuest, c.left);
    }
}

// The same reaches the talk window of the layout (no window set by hand).
TEST_F(MissionListChangeTest, ACompletionLeavesTheHandInListOfTheLayoutsTalkWindow) {
    ValueScope<KOrvanNPCTalkDlg*> noneSet(KOrvanNPCTalkDlg::s_pTalkDlg, nullptr);
    auto* talk = static_cast<KOrvanNPCTalkDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
    ASSERT_NE(talk, nullptr);
    talk->m_vecCompletedQuest = {59, 60, 61};
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, Change(3, 2, 60)), 0);
    EXPECT_EQ(talk->m_vecCompletedQuest, (std::vector<uint16_t>{59, 61}));
}

// A refused change shows the debug line of the first check it fails: the
// mission's list, then the slot, then the action.
TEST_F(MissionListChangeTest, ARefusedChangeShowsTheLineOfItsFirstFailedCheck) {
    DebugLevel().Show(true);
    struct SCase {
        const char* name;
        SMissionChangeRecord change;
        const char16_t* line;
    };
    const SCase cases[] = {
        {"no list, bad slot and action", Change(9, 20, 62), u"DEBUG: pPlayerData is NULL"},
        {"an accept of list type 3", Change(0, 1, 62), u"DEBUG: pPlayerData is NULL"},
        {"bad slot and action", Change(9, 20, 60), u"DEBUG: S2CSetMission() wQuestIndex"},
        {"bad action", Change(9, 3, 60), u"DEBUG: S2CSetMission() byActType"},
        {"action 4", Change(4, 3, 60), u"DEBUG: S2CSetMission() byActType"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = ChatLines().size();
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, c.change), -1);
        const std::vector<std::u16string> lines = ChatLines();
        EXPECT_EQ(std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(before), lines.end()),
                  std::vector<std::u16string>{c.line});
    }
    EXPECT_EQ(P().GetMissionData(0)->wMissionID, SPlayerMissionData{}.wMissionID) << "nothing was stored";
}

// While debug messages are shown, the mission state's refusals and the
// monster-flag message say what they saw, as chat lines in this order.
TEST_F(MissionListChangeTest, TheMissionStatesDebugLines) {
    DebugLevel().Show(true);
    struct SCase {
        const char* name;
        std::function<void()> run;
        std::vector<std::u16string> lines;
    };
    const std::vector<SCase> cases = {
        {"a monster flag byte",
         [this] { Dispatch(eMainFuncType_Mission, 10, SMissionFlagByteRecord{3, 5}); },
         {u"Debug：S2CSetMonsterFlag() nIndex=5, byMissionFlag=3"}},
        {"a refused monster flag byte, told before the refusal",
         [this] { Dispatch(eMainFuncType_Mission, 10, SMissionFlagByteRecord{1, 200}); },
         {u"Debug：S2CSetMonsterFlag() nIndex=200, byMissionFlag=1"}},
        {"list type 3 counted", [this] { P().GetMissionAcceptNum(3); }, {u"Debug：GetMissionAcceptNum() eType"}},
        {"kill slot 10", [this] { P().GetQuestKillCountBySlot(60, 10); }, {u"Debug：GetQuestKillCountBySlot() nSlot"}},
        {"no list of type 3", [this] { P().CheckEmptyMission(62); }, {u"DEBUG: pPlayerData is NULL"}},
        {"a login list of another action",
         [this] {
             CMessageWriter payload;
             FixInit(0, 0, 0, {}).Write(payload);
             Dispatch(eMainFuncType_Mission, 3, payload);
         },
         {u"DEBUG: S2CInitFixMissionState() Recv", u"DEBUG: S2CInitFixMissionState() byActType"}},
        {"an unfixed list of 21", [this] { SendUnfix(UnfixInit(21, {})); },
         {u"DEBUG: S2CInitUnfixMissionState() Recv", u"DEBUG: S2CInitUnfixMissionState() eMISSION_LoginInit CHECK"}},
        {"sub command 9", [this] { Dispatch(eMainFuncType_Mission, 9, SMissionFlagByteRecord{}); },
         {u"Debug：ProcessMissionCommand() Undefine Type"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = ChatLines().size();
        c.run();
        const std::vector<std::u16string> lines = ChatLines();
        EXPECT_EQ(std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(before), lines.end()), c.lines);
    }
}

TEST_F(MissionListChangeTest, EndingTheTimedMissionStopsItsTimerAndOnlyThatOne) {
    MakeTimed(60);
    struct SCase {
        const char* name;
        uint16_t timedSlot;  // 0: the timed mission is not accepted
        uint16_t endedSlot;
        uint16_t endedId;
        bool timerStops;
        const char16_t* line;
    };
    const SCase cases[] = {
        {"the timed mission completes", 4, 4, 60, true, nullptr},
        {"another mission completes", 4, 9, 61, false, nullptr},
        {"the timed mission completes under another slot", 4, 9, 60, true, nullptr},
        {"a timer but no timed mission", 0, 9, 61, false, u"a running timer without a timed mission"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        P().MissionState().m_arrMissionData = {};
        if (c.timedSlot) P().MissionState().m_arrMissionData[0].wMissionID[c.timedSlot] = 60;
        P().MissionState().m_arrMissionData[0].wMissionID[c.endedSlot] = c.endedId;
        P().MissionState().m_FixMissionDataExt = {1, 2, 60, 3, 7, 8};
        // 61 is an unfixed mission; keep it in the fixed list for this case
        // by giving it the fixed list's type.
        m_pMissions->GetMissionAttrForWrite(61)->nAcceptType = 0;
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, Change(3, c.endedSlot, c.endedId)), 0);
        EXPECT_EQ(P().MissionState().m_arrMissionData[0].wMissionID[c.endedSlot], 0)
            << "the slot is cleared in every case";
        if (c.timerStops) {
            EXPECT_EQ(P().MissionState().m_FixMissionDataExt, (SMissionDataExt{0, 2, 60, 3, 0, 0}));
        } else {
            EXPECT_EQ(P().MissionState().m_FixMissionDataExt, (SMissionDataExt{1, 2, 60, 3, 7, 8}));
        }
        if (c.line) EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(MissionListChangeTest, AGiveUpRequestIsByteExact) {
    Sent().Clear();
    EXPECT_EQ(KPlayerBase::C2SSetMission(0x1234), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 2,
                                  {0, 2, 0, 0, 0, 0, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}));
}

TEST_F(MissionListChangeTest, TheOtherRequestsHaveTheirLayouts) {
    Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
    Sent().Clear();
    SNpcTalkRequest talk;
    talk.byKind = 6;
    talk.wQuestID = 0x0105;
    talk.byRewardKey1 = 7;
    talk.byRewardKey2 = 8;
    talk.byRewardKeyChosen = 1;
    talk.byMenuMode = 2;
    talk.dwRewardItemID = 0x11223344;
    talk.qwNpcObjectID = 0x3000000000000014ull;
    talk.dwTalkCode = 0x0A0B0C0D;
    EXPECT_EQ(KPlayerBase::SendNPCTalk(talk), 0);
    EXPECT_EQ(KPlayerBase::C2SSetMissionTip(4, {0x0105, 0x0206}), 0);
    EXPECT_EQ(KPlayerBase::C2SNPCFuncBegin(0x3000000000000014ull, 112, 0, 1, 2), 0);
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{
                  {eDestServerType_Game, eMainFuncType_Mission, 1,
                   {0xFF, 6, 0x05, 0x01, 0, 0, 7, 8, 1, 2, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x14, 0, 0, 0, 0, 0, 0, 0x30,
                    0x0D, 0x0C, 0x0B, 0x0A}},
                  {eDestServerType_Game, eMainFuncType_Mission, 22, {4, 2, 0x05, 0x01, 0x06, 0x02}},
                  {eDestServerType_Game, eMainFuncType_NPCTalk, 0, {112, 1, 2, 0, 0x14, 0, 0, 0, 0, 0, 0, 0x30}}}));
    Sent().Clear();
    KLogCapture log;
    EXPECT_EQ(KPlayerBase::C2SSetMissionTip(3, {}), -1);
    EXPECT_EQ(KPlayerBase::C2SSetMissionTip(4, std::vector<uint16_t>(128, 1)), -1);
    EXPECT_EQ(KPlayerBase::C2SNPCFuncBegin(1, 112, 5, 0, 0), -1);
    Switches().Set(FO_ENABLENEWMISSIONTIP, 0);
    EXPECT_EQ(KPlayerBase::C2SSetMissionTip(4, {0x0105}), -1) << "the old tips send nothing";
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(log.Count(u"1-127 sent"), 2u);
    EXPECT_TRUE(log.Contains(u"sub command 5, 0-4 sent"));
}

// What a change tells the player of its requirements: an item or money
// requirement already met is noticed once (its mark remembers it), a kill
// met is noticed on every accept, and a kill's progress is a chat line when
// it completes and, with the current-state tips on, a centre-screen line
// whenever its count moved.
TEST_F(MissionListChangeTest, RequirementNoticesAreShownOnceAndProgressReachesTheCentre) {
    ValueScope<KOrvanCenterInfoDlg*> centreScope(KOrvansWindowManager::s_pCenterInfoDlg);
    auto* centre = static_cast<KOrvanCenterInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 300, 60, 2, 0, 1));
    ASSERT_NE(centre, nullptr);
    KOrvansWindowManager::s_pCenterInfoDlg = centre;
    m_Tables.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n6600\tx\t0\t0\n6601\tx\t0\t0\n"
                                        "7009\tx\t0\t0\n7010\tx\t0\t0\n7038\tx\t0\t0\n7039\tx\t0\t0\n7040\tx\t0\t0\n"
                                        "7041\tx\t0\t0\n");
    m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s\n6600\tcopper\n6601\tsilver\n7009\tDone:\n"
                                        "7010\tDropped:\n7038\tGet \n7039\t (done)\n7040\tSlay \n7041\tMoney\n");
    m_Tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    SITEMATTR& pelt = AddItem(600);
    pelt.strItemName = u"Pelt";
    pelt.byMaxStack = 99;
    AddNpcs({40});
    CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Wolf";
    P().InitItem();
    P().GetItemAreaMain()->PutItem(3, 600, 8);
    CMissionMsgManager* quests = CMissionMsgManager::Instance();
    auto need = [&](uint8_t kind, int64_t value, int64_t count) {
        SQuestCondition c;
        c.byType = kind;
        c.nValue = value;
        c.nCount = count;
        ASSERT_EQ(quests->SetRequest(60, c), 0);
    };
    need(eXQCT_RequestKill, 40, 3);
    need(eXQCT_RequestItem, 600, 5);  // requirement 1: its mark is slot 1
    need(eXQCT_RequestGold, 100, 0);
    P().m_nGold = 50;
    CMissionManager::SetMissionItemCompleteIsShown(60, 10, 1);  // an old money mark
    auto contains = [](const std::u16string& line, const char16_t* part) {
        return line.find(part) != std::u16string::npos;
    };
    auto send = [&](const SMissionChangeRecord& change) {
        const size_t before = ChatLines().size();
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, change), 0);
        const std::vector<std::u16string> lines = ChatLines();
        return std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(before), lines.end());
    };

    std::vector<std::u16string> lines = send(Change(0, 2, 60));
    ASSERT_EQ(lines.size(), 1u) << "the met item requirement only";
    EXPECT_TRUE(contains(lines[0], u"Pelt"));
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(60, 1), 1);
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(60, 10), 0) << "the accept clears the money mark";
    EXPECT_TRUE(send(Change(0, 2, 60)).empty()) << "a marked notice is not shown again";

    // Progress without the centre-screen tips: a chat line once the kill is met.
    Switches().Set(FO_ENABLEMISSIONCURRENTSTATETIP, 0);
    EXPECT_TRUE(send(Change(1, 2, 60, 1)).empty()) << "a kill count moved but not met";
    EXPECT_TRUE(centre->CenterText().IsEmpty());
    Switches().Set(FO_ENABLEMISSIONCURRENTSTATETIP, 1);
    EXPECT_TRUE(send(Change(1, 2, 60, 2)).empty()) << "still not met: no chat line";
    const std::u16string moved(centre->CenterText().View());
    EXPECT_TRUE(contains(moved, u"Wolf")) << "the moved count reaches the centre of the screen";
    EXPECT_EQ(centre->m_nCenterColor, 16777215) << "in white";
    lines = send(Change(1, 2, 60, 3));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], u"Wolf"));
    EXPECT_EQ(std::u16string(centre->CenterText().View()), lines[0]);
    centre->ShowColorCenterInfo(KBasicString(), 0);
    EXPECT_TRUE(send(Change(1, 2, 60, 3)).empty()) << "an unchanged count shows nothing";
    EXPECT_TRUE(centre->CenterText().IsEmpty());

    // The money reached: the next accept notices it (its mark was cleared),
    // together with the met kill; the item stays marked.
    P().m_nGold = 200;
    const SMissionChangeRecord again = Change(0, 2, 60, 3);
    lines = send(again);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(contains(lines[0], u"Wolf"));
    EXPECT_TRUE(contains(lines[1], u"Money"));
    EXPECT_EQ(CMissionManager::IsMissionItemCompleteShown(60, 10), 1);
    // Clearing a set money mark clears the mission's marks: the next accept
    // notices everything met again.
    lines = send(again);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(contains(lines[0], u"Pelt"));
    EXPECT_TRUE(contains(lines[1], u"Wolf"));
    EXPECT_TRUE(contains(lines[2], u"Money"));
}

// An accept tells every met kill before every met map kill, whatever
// kill slots they hold: a map kill listed first (slot 0) still comes
// after the kill of slot 1.
TEST_F(MissionListChangeTest, AnAcceptTellsTheMetKillsBeforeTheMetMapKills) {
    m_Tables.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n2400\tx\t0\t0\n7009\tx\t0\t0\n"
                                        "7010\tx\t0\t0\n7039\tx\t0\t0\n7040\tx\t0\t0\n13951\tx\t0\t0\n");
    m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s\n2400\t monsters\n7009\tDone:\n7010\tDropped:\n"
                                        "7039\t (done)\n7040\tSlay \n13951\tIn \n");
    m_Tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    AddNpcs({40});
    CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Wolf";
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    auto* map = new SMapData();
    map->m_dwMapID = 9000;
    map->m_strMapName = u"Marsh";
    maps->m_vecMapData.PushBack(map);
    CMissionMsgManager* quests = CMissionMsgManager::Instance();
    for (auto [kind, value] : {std::pair<uint8_t, int64_t>{eXQCT_RequestMapKill, 9000}, {eXQCT_RequestKill, 40}}) {
        SQuestCondition c;
        c.byType = kind;
        c.nValue = value;
        c.nCount = 1;
        ASSERT_EQ(quests->SetRequest(60, c), 0);
    }
    SMissionChangeRecord accept = Change(0, 2, 60, 1);
    accept.byProgress[1] = 1;
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, accept), 0);
    const std::vector<std::u16string> lines = ChatLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"Wolves : Slay Wolf - 1/1 (done)");
    EXPECT_EQ(lines[1], u"In Marsh monsters - 1/1 (done)");
}

// An evaluation that stops at an item it cannot count keeps what it met
// before: the accept still tells the met kill.
TEST_F(MissionListChangeTest, AnAcceptTellsWhatWasMetBeforeAnItemItCannotCount) {
    m_Tables.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n7009\tx\t0\t0\n7010\tx\t0\t0\n"
                                        "7039\tx\t0\t0\n7040\tx\t0\t0\n");
    m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s\n7009\tDone:\n7010\tDropped:\n7039\t (done)\n"
                                        "7040\tSlay \n");
    m_Tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    AddNpcs({40});
    CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Wolf";
    CMissionMsgManager* quests = CMissionMsgManager::Instance();
    for (auto [kind, value] : {std::pair<uint8_t, int64_t>{eXQCT_RequestKill, 40}, {eXQCT_RequestItem, 777}}) {
        SQuestCondition c;
        c.byType = kind;
        c.nValue = value;
        c.nCount = 1;
        ASSERT_EQ(quests->SetRequest(60, c), 0);
    }
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 2, Change(0, 2, 60, 1)), 0);
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"Wolves : Slay Wolf - 1/1 (done)"});
    EXPECT_EQ(P().GetMissionData(0)->wMissionID[2], 60);
}

// What the mission messages make the player hear and see besides the
// chat: every system sound played and every event tip shown, recorded per
// message. Accepting plays 101 and shows the mission's accept tip,
// completing plays 104 and its complete tip, giving up plays 103 alone; a
// flag byte whose one bit was set shows that flag's tip, a cleared bit or
// two changed bits show none.
TEST_F(MissionListChangeTest, MessagesRecordTheirSoundsAndEventTips) {
    Switches().Set(FO_ENABLEEVENTTIP, 1);
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/missionsounds.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("101\taccept\tSND.ACCEPT\n103\tgive up\tSND.GIVEUP\n"
                                                                     "104\tcomplete\tSND.COMPLETE\n"));
    ASSERT_EQ(Singletons().Fresh<CSystemSoundManager>()->LoadTable(KBasicString(u"..\\RiriData\\missionsounds.KDat")), 0);
    std::vector<std::string> tape;
    KAudioManager::Instance()->Set2DPlayRequestObserver([&tape](const KBasicString&, const KBasicString& object, int32_t) {
        tape.push_back("sound " + std::string(object.View().begin(), object.View().end()));
    });
    auto* description = static_cast<KOrvanTextImageDescriptionDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTextImageDescriptionDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(description, nullptr);
    CEventTipManager* tips = Singletons().Fresh<CEventTipManager>();
    auto tip = [&](uint16_t id, uint8_t type, uint8_t flag) -> SEventTipData& {
        tips->m_vecEventTipData.push_back(std::make_unique<SEventTipData>());
        SEventTipData& t = *tips->m_vecEventTipData.back();
        t.m_wID = id;
        t.m_byType = type;
        t.m_byFlag = flag;
        t.m_bEnabled = 1;
        return t;
    };
    SEventTipData& accepted = tip(4001, 4, 1);
    accepted.m_wMissionID = 60;
    accepted.m_byMissionTrigger = 0;
    SEventTipData& completed = tip(4002, 4, 2);
    completed.m_wMissionID = 60;
    completed.m_byMissionTrigger = 1;
    tip(2001, 2, 5).m_nMissionFlag = 9;   // byte 1, bit 0
    tip(2002, 2, 6).m_nMonsterFlag = 17;  // byte 2, bit 0
    // The shown tips: the description window's record, and the server
    // requests of the request tips (40/4, the tip's flag in byte 1).
    auto record = [&] {
        if (description->m_pEventTip) tape.push_back("tip " + std::to_string(description->m_pEventTip->m_wID));
        description->m_pEventTip = nullptr;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == kGuideTipMainType && m.byCmdType == 4 && m.payload.size() > 1)
                tape.push_back("tip request " + std::to_string(int(m.payload[1])));
        Sent().Clear();
    };
    struct SCase {
        const char* name;
        std::function<int()> send;
        std::vector<std::string> recorded;
    };
    auto change = [&](uint8_t act) { return [this, act] { return Dispatch(eMainFuncType_Mission, 2, Change(act, 2, 60)); }; };
    auto flagByte = [&](uint8_t sub, int32_t index, uint8_t value) {
        return [this, sub, index, value] { return Dispatch(eMainFuncType_Mission, sub, SMissionFlagByteRecord{value, index}); };
    };
    const std::vector<SCase> cases = {
        {"accept", change(0), {"sound ACCEPT", "tip 4001"}},
        {"progress", change(1), {}},
        {"give up", change(2), {"sound GIVEUP"}},
        {"accept again", change(0), {"sound ACCEPT", "tip 4001"}},
        {"complete", change(3), {"sound COMPLETE", "tip 4002"}},
        {"a mission flag set", flagByte(7, 1, 0x01), {"tip request 5"}},
        {"the same flag cleared", flagByte(7, 1, 0x00), {}},
        {"two flags set at once", flagByte(7, 1, 0x06), {}},
        {"a monster flag set", flagByte(10, 2, 0x01), {"tip request 6"}},
    };
    Sent().Clear();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        tape.clear();
        EXPECT_EQ(c.send(), 0);
        record();
        EXPECT_EQ(tape, c.recorded);
    }
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

}  // namespace
