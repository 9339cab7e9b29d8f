/*
 * Loads EventTip tables written row by row and checks which rows survive, then fires triggers and
 * looks at the windows the tips land in. The fixture supplies what loading depends on: help
 * strings, a main player and the event tip switch. A test that shows tips makes the windows first,
 * loads its table and then reports a level, mission flag, mission id or pet level to the manager.
 * Conditions are read from the live player at the time of the trigger, so tests change the player
 * between calls without loading again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "HelpTestTables.h"
#include "KLogCapture.h"
#include "PublishTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanEventTipButtonDlg.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "activity/KOrvanTextImageDescriptionDlg.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "engine/GameStates.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "missions/MissionManager.h"
#include "missions/PlayerMissionState.h"
#include "pawn/KPlayerBase.h"
#include "pets/PlayerPetState.h"
#include "npc/EventTipManager.h"
#include "ui/GuideTipMessages.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "base/StringInfoManager.h"
#include "world/NPCManager.h"

namespace {

// A row of EventTip.KDat: the given columns, "1" in every switch column
// unless switches are given (27 values).
struct EventTipRow {
    // The defaults form a valid type-1 row, so a test names just the columns it cares about.
    // Designated initializers must follow the order of declaration here, which is also the column
    // order apart from the "-" that Text puts after the mission.
    int id = 1001, flag = 1, type = 1, level = 0, job = 0, pet = 0, missionFlag = 0, monsterFlag = 0;
    std::string mission = "-";
    int npc = 0, subject = 16612;
    std::string content = "16613";
    std::string switches{};  // empty: all "1"
    // Thirteen columns, 0 to 12, come before the switches, and 27 switches fill columns 13 to 39,
    // which gives the 40 columns the loader expects. A caller that sets switches must supply all
    // 27 values with tabs between them, since they are appended as they are.
    std::string Text() const {
        std::string row = std::to_string(id) + "\t" + std::to_string(flag) + "\t" + std::to_string(type) + "\t" +
                          std::to_string(level) + "\t" + std::to_string(job) + "\t" + std::to_string(pet) + "\t" +
                          std::to_string(missionFlag) + "\t" + std::to_string(monsterFlag) + "\t" + mission + "\t-\t" +
                          std::to_string(npc) + "\t" + std::to_string(subject) + "\t" + content;
        if (!switches.empty()) return row + "\t" + switches + "\n";
        for (int i = 0; i < 27; ++i) row += "\t1";
        return row + "\n";
    }
};

class EventTipManagerTest : public GameTestFixture {
protected:
    EventTipManagerTest()
        : m_Tree("eventtip"),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_pPlayer(new KPlayerBase()),
          m_MainPlayer(m_pPlayer.get()) {
        // With this switch off, Init reads no rows and still returns 0, so tests that expect tips
        // or load errors need it on.
        Switches().Set(FO_ENABLEEVENTTIP, 1);
        // The per-login flag buffers the tips read.
        EXPECT_EQ(m_pPlayer->CreateUnfixDBData(), 0);
        // 16612 and 16613 are the default subject and content of a row, 16614 is five characters
        // over the subject limit of 80, and 16615 serves as a second content page. They have to be
        // written before the string manager's Init below, because a row whose subject or content
        // id is unknown stops the load.
        m_Help.AddString(16612, "Your first level");
        m_Help.AddString(16613, "Level up page");
        m_Help.AddString(16614, std::string(85, 'x'));
        m_Help.AddString(16615, "Second page");
        m_Help.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    // The leading "#" line is skipped as a comment, so the rows given are the whole table. Each
    // call makes a fresh manager, and tips of an earlier load are gone from m_pTips.
    int Load(const std::string& rows) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide1/EventTip.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8("# event tips\n" + rows));
        m_pTips = Singletons().Fresh<CEventTipManager>();
        return m_pTips->Init();
    }
    // Ids come in table order, so comparing them shows both which rows were kept and that their
    // order was.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& tip : m_pTips->m_vecEventTipData) ids.push_back(tip->m_wID);
        return ids;
    }
    // The windows the tips show in.
    void MakeWindows() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        // The casts are unchecked and rely on the class name given to CreateKDialog matching the
        // target type.
        m_pButtons = static_cast<KOrvanEventTipButtonDlg*>(
            toolkit->CreateKDialog(u"KOrvanEventTipButtonDlg", 0, 0, 100, 100, 2, 0, 1));
        m_pCenter = static_cast<KOrvanCenterInfoDlg*>(toolkit->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 300, 60, 2, 0, 1));
        m_pGuide = static_cast<KOrvanGuideTipDlg*>(toolkit->CreateKDialog(u"KOrvanGuideTipDlg", 0, 0, 1024, 768, 2, 0, 1));
        m_pDescription = static_cast<KOrvanTextImageDescriptionDlg*>(
            toolkit->CreateKDialog(u"KOrvanTextImageDescriptionDlg", 0, 0, 300, 300, 2, 1, 1));
        m_pPublish = static_cast<KOrvanFacebookLinkPublishDlg*>(
            toolkit->CreateKDialog(u"KOrvanFacebookLinkPublishDlg", 0, 0, 100, 100, 2, 1, 1));
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(m_pButtons && m_pCenter && m_pGuide && m_pDescription && m_pPublish);
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    HelpTestTables m_Help;
    // The player is declared before the scope that makes it the main player: the scope is
    // constructed from its pointer and must be destroyed before it.
    std::unique_ptr<KPlayerBase> m_pPlayer;
    MainPlayerScope m_MainPlayer;
    CEventTipManager* m_pTips = nullptr;
    KOrvanEventTipButtonDlg* m_pButtons = nullptr;
    KOrvanCenterInfoDlg* m_pCenter = nullptr;
    KOrvanGuideTipDlg* m_pGuide = nullptr;
    KOrvanTextImageDescriptionDlg* m_pDescription = nullptr;
    KOrvanFacebookLinkPublishDlg* m_pPublish = nullptr;
};

TEST_F(EventTipManagerTest, TheLoaderStopsOrDropsRowsByItsRules) {
    // Both rows sit on an upper limit: flag 64 is the highest for type 3, where 65 is refused
    // below, and 1999 with flag 255 still loads as type 1.
    EventTipRow type3{.id = 3001, .flag = 64, .type = 3};
    EventTipRow id1999{.id = 1999, .flag = 255};
    EventTipRow off{.id = 1002};
    off.switches = "0";
    for (int i = 1; i < 27; ++i) off.switches += "\t0";
    EventTipRow mission{.id = 4001, .type = 4, .mission = "1,9"};  // mission 9 is not in the table: dropped
    EventTipRow publish{.id = 5001, .type = 5, .level = 5};          // switches 83, 204 off: dropped
    // Dropping a row is not an error. Three of the five rows go, for a switch column that is off,
    // a missing mission and disabled publishing switches, yet the result is 0.
    ASSERT_EQ(Load(type3.Text() + id1999.Text() + off.Text() + mission.Text() + publish.Text()), 0);
    EXPECT_EQ(Ids(), (std::vector<int>{3001, 1999}));

    struct Case {
        const char* name;
        EventTipRow row;
        std::u16string line;
    };
    // Each row breaks one rule, and unlike a dropped row it ends the load. The mission column
    // shows the difference: "1,9" has a valid trigger and an absent mission and is just dropped,
    // while a single value or trigger 2 makes the table fail.
    const std::vector<Case> cases = {
        {"flag 65 of type 3", {.id = 3001, .flag = 65, .type = 3},
         u"CEventTipManager::LoadEventTipData() EventTipData wFlag=65, Correct=64, Type=3"},
        {"id 2005 of type 1", {.id = 2005}, u"CEventTipManager::LoadEventTipData() EventTipData wID=2005 , byType=1"},
        {"type 6", {.id = 6001, .type = 6}, u"CEventTipManager::LoadEventTipData() EventTipData byType=6"},
        {"mission flag", {.missionFlag = 2305}, u"CEventTipManager::LoadEventTipData() EventTipData MissionFlag=2305"},
        {"monster flag", {.monsterFlag = 1025},
         u"CEventTipManager::LoadEventTipData() EventTipData MonsterMissionFlag=1025"},
        {"mission column", {.id = 4001, .type = 4, .mission = "1"},
         u"CEventTipManager::LoadEventTipData() EventTipData MissionID Count=1, Correct=2"},
        {"mission trigger", {.id = 4001, .type = 4, .mission = "2,9"},
         u"CEventTipManager::LoadEventTipData() EventTipData MissionID Trigger=2"},
        {"type 2 without NPC", {.id = 2001, .type = 2},
         u"CEventTipManager::LoadEventTipData() EventTipData MessageType=2, NpcID=0"},
        {"unknown subject", {.subject = 16999}, u"CEventTipManager::LoadEventTipData() EventTipData Subject ID=16999"},
        {"unknown content", {.content = "16999"}, u"CEventTipManager::LoadEventTipData() EventTipData Content ID=16999"},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        // The good row goes first, so the check on the ids below can show that a failure keeps
        // what was read before it.
        EXPECT_EQ(Load(id1999.Text() + c.row.Text()), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << "\n" << log.Dump();
        EXPECT_TRUE(log.Contains(u"CEventTipManager::Init() LoadEventTipData!")) << c.name;
        EXPECT_EQ(Ids(), std::vector<int>{1999}) << c.name;  // the rows before stay
    }
    // Wrong column counts and over-long lines fail too.
    for (const std::string& table : {std::string("1001\t1\t1\n"), id1999.Text() + std::string(1100, 'x') + "\n"}) {
        KLogCapture log;
        EXPECT_EQ(Load(table), -1);
        EXPECT_TRUE(log.Contains(u"Correct Column=40") || log.Contains(u"longer than")) << log.Dump();
    }
    // Switch 102 off: nothing is read, and nothing fails.
    Switches().Set(FO_ENABLEEVENTTIP, 0);
    // This one-column line would fail the column count if the file were read.
    EXPECT_EQ(Load("broken\n"), 0);
    EXPECT_TRUE(m_pTips->m_vecEventTipData.empty());
}

TEST_F(EventTipManagerTest, TheSwitchColumnFollowsRegionAndEditionAndLongSubjectsAreCut) {
    // Region 2, edition 4: column 20.
    Region().Set(2);
    // Region and edition together choose the column, so both must be set before the load.
    KSystemConfig::Instance()->m_nOpenVersion = 4;
    EventTipRow on{.id = 1001}, offRow{.id = 1002};
    // The loop counts in columns of the whole row, so i == 20 is the column under test and no tab
    // goes before column 13. The two rows are opposites: one is on in column 20 alone, the other
    // everywhere else. Reading a wrong column would therefore swap which of them is kept. "True"
    // counts as on, just like "1".
    for (int i = 13; i < 40; ++i) {
        on.switches += std::string(i == 13 ? "" : "\t") + (i == 20 ? "True" : "0");
        offRow.switches += std::string(i == 13 ? "" : "\t") + (i == 20 ? "0" : "1");
    }
    // A type-2 tip (it needs a known NPC) with an 85-character subject keeps 80.
    CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
    while (npcs->m_vecNPCData.Count() <= 3) npcs->m_vecNPCData.PushBack(nullptr);
    // Entries up to index 2 that the loop added are null, so NPC 3 is known, while NPC 2, used by
    // the stranger row, is not.
    npcs->m_vecNPCData[3] = new SNPCData();
    EventTipRow talk{.id = 2001, .type = 2, .npc = 3, .subject = 16614};
    talk.switches = on.switches;
    EventTipRow stranger{.id = 2002, .type = 2, .npc = 2};  // an unknown NPC drops the row
    stranger.switches = on.switches;
    KLogCapture log;
    // The load succeeds although one subject is too long: that is logged and cut, not refused. Of
    // the four rows, 1002 falls to its switch and 2002 to its NPC.
    ASSERT_EQ(Load(on.Text() + offRow.Text() + talk.Text() + stranger.Text()), 0);
    EXPECT_EQ(Ids(), (std::vector<int>{1001, 2001}));
    EXPECT_EQ(m_pTips->m_vecEventTipData[1]->m_strSubject, KBasicString(std::u16string(80, u'x')));
    EXPECT_TRUE(log.Contains(u"CEventTipManager::LoadEventTipData() EventTipData Subject Length error, Length[85] > "
                             u"System define[80], StringID=16614, EventTipID=2001"))
        << log.Dump();
}

TEST_F(EventTipManagerTest, TriggersShowEachTypeInItsWindow) {
    MakeWindows();
    // Both switches must be on before the load, or the type-5 row is dropped from the table.
    Switches().Set(FO_ENABLEFACEBOOKCONNECT, 1);
    Switches().Set(FO_ENABLEFACEBOOKBROADCAST, 1);
    // Mission 7 has to be registered before the load as well, since a type-4 row that names an
    // absent mission is dropped. The manager takes over the object, and attr is empty after the
    // move.
    auto attr = std::make_unique<SMISSIONATTR>();
    attr->nMissionID = 7;
    CMissionManager::Instance()->SetMissionAttr(std::move(attr));
    // The flags differ on purpose: 3 for the type-1 tip and 2 for the guide tip are the numbers
    // marked on the player further down.
    EventTipRow level{.id = 1001, .flag = 3, .level = 10};
    EventTipRow guide{.id = 3001, .flag = 2, .type = 3, .level = 10, .job = 3};
    EventTipRow exact{.id = 5001, .type = 5, .level = 10};
    EventTipRow described{.id = 4001, .type = 4, .mission = "1,7", .content = "16613,16615"};
    EventTipRow flagged{.id = 1002, .flag = 4, .missionFlag = 12};
    ASSERT_EQ(Load(level.Text() + guide.Text() + exact.Text() + described.Text() + flagged.Text()), 0);
    ASSERT_EQ(Ids(), (std::vector<int>{1001, 3001, 5001, 4001, 1002}));
    m_pPublish->m_dwLinkWord = 1;
    PublishJobsKept jobs;
    ScratchHelperProgram helper("eventtip");
    m_pPublish->m_Helper = helper.Path();  // the runtime is there

    // Level 11: the type-1 tip (level 10 passes at 11); the guide tip needs
    // job level 3; the type-5 tip only at exactly 10.
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 11, 0), 0);
    ASSERT_EQ(m_pButtons->m_vecItems.size(), 1u);
    EXPECT_EQ(m_pButtons->m_vecItems[0]->m_wID, 1001);
    EXPECT_EQ(std::u16string(m_pCenter->EventTipText().View()), u"Your first level");
    EXPECT_TRUE(m_pGuide->m_vecTipButtons.empty());
    EXPECT_TRUE(m_pPublish->m_vecPublished.empty());

    // The job level now meets the guide tip's condition, and level 10 is the exact value the
    // type-5 tip waits for, so this one trigger reaches both windows.
    m_pPlayer->m_nJobLevel = 3;
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 10, 0), 0);
    ASSERT_EQ(m_pGuide->m_vecTipButtons.size(), 1u);
    EXPECT_EQ(m_pGuide->FirstTip()->m_nKind, 2);
    EXPECT_EQ(m_pGuide->FirstTip()->m_nHelpStringID, 16613);
    EXPECT_EQ(m_pGuide->FirstTip()->m_bForced, 1);
    EXPECT_EQ(m_pPublish->m_vecPublished, (std::vector<std::pair<int32_t, int32_t>>{{1, 5001}}));

    // Once the server marks the flags (groups 7 and 8), the tips stay away.
    m_pPlayer->SetGameFunctionFlag(7, 3, 1);
    // Group 7 holds the mark for the type-1 tip with flag 3, group 8 the one for the guide tip
    // with flag 2.
    m_pPlayer->SetGameFunctionFlag(8, 2, 1);
    // The button list keeps earlier tips, so it is emptied to make the next check see new ones
    // only. Level 12 would otherwise bring tip 1001 back. The guide list is not emptied, and its
    // count staying at 1 shows that nothing was added.
    m_pButtons->m_vecItems.clear();
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 12, 0);
    EXPECT_TRUE(m_pButtons->m_vecItems.empty());
    EXPECT_EQ(m_pGuide->m_vecTipButtons.size(), 1u);

    // A mission flag fires only once the player has it; a mission id by its trigger.
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_MissionFlag, 12, 0);
    EXPECT_TRUE(m_pButtons->m_vecItems.empty());
    SetMissionFlag(*m_pPlayer, 12, true);
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_MissionFlag, 12, 0);
    ASSERT_EQ(m_pButtons->m_vecItems.size(), 1u);
    EXPECT_EQ(m_pButtons->m_vecItems[0]->m_wID, 1002);
    // The last argument is the trigger. 2 is outside the accepted values and gives 1. 0 is
    // accepted and gives 0, but shows nothing because the row says "1,7". Only trigger 1 with
    // mission 7 fills the description window, so a result of 0 does not mean that a tip was shown.
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_MissionID, 7, 2), 1);
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_MissionID, 7, 0), 0);
    EXPECT_EQ(m_pDescription->m_pEventTip, nullptr);
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_MissionID, 7, 1), 0);
    ASSERT_NE(m_pDescription->m_pEventTip, nullptr);
    // The content column "16613,16615" is split at the comma, and its pages keep their order.
    EXPECT_EQ(m_pDescription->m_pEventTip->m_vecContents, (std::vector<int32_t>{16613, 16615}));
    EXPECT_FALSE(m_pDescription->IsHidden());

    // Value 0, an unknown kind, or switch 102 off: nothing.
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 0, 0), 1);
    EXPECT_EQ(m_pTips->ShowEventTip(9, 10, 0), 1);
    EXPECT_EQ(m_pTips->ShowEventTipByTypeID(7, 1), 7);
    Switches().Set(FO_ENABLEEVENTTIP, 0);
    // The same call returned 0 earlier in this test; the switch is checked at the trigger too, not
    // just at the load.
    EXPECT_EQ(m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 10, 0), 1);
}

// A tip's pet level asks the levels of the pets in the main player's pet
// list: one pet at that level or above is enough; a pet-level trigger
// takes the reported level instead.
TEST_F(EventTipManagerTest, APetLevelConditionReadsThePetsOfThePetList) {
    MakeWindows();
    // This row needs both a player level of 10 and a pet of level 20. The next one has the pet
    // condition alone and stays silent on level triggers, even when a pet is high enough.
    EventTipRow level{.id = 1001, .flag = 3, .level = 10, .pet = 20};
    EventTipRow pet{.id = 1002, .flag = 4, .pet = 20};
    ASSERT_EQ(Load(level.Text() + pet.Text()), 0);
    // A reference to the player's own list, so pets added here count at the next trigger.
    std::vector<SPetAttrInfo>& pets = m_pPlayer->PetState().m_PetList.vecPet;
    pets.clear();
    // Returns the tips shown since the last call and empties the list, so that each check stands
    // alone. Nothing marks the tips as seen in this test, which is why the same one can fire
    // again.
    auto fired = [&] {
        std::vector<int> ids;
        for (const auto& item : m_pButtons->m_vecItems) ids.push_back(item->m_wID);
        m_pButtons->m_vecItems.clear();
        return ids;
    };
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 11, 0);
    EXPECT_TRUE(fired().empty()) << "no pet";
    pets.emplace_back().byLevel = 15;
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 11, 0);
    EXPECT_TRUE(fired().empty()) << "a pet below the level";
    // The first pet, at 15, stays in the list. The tip fires because 21 reaches 20, so a low pet
    // in front does not end the search.
    pets.emplace_back().byLevel = 21;
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_Lev, 11, 0);
    EXPECT_EQ(fired(), (std::vector<int>{1001})) << "the second pet is above it";
    // With no pets and a player level of 6, neither the pet list nor the level row can produce a
    // tip. What fires must come from the reported level 20, which also shows that an equal level
    // is enough.
    pets.clear();
    m_pPlayer->SetPlayerLev(6);
    m_pTips->ShowEventTip(CEventTipManager::eEventTip_PetLev, 20, 0);
    EXPECT_EQ(fired(), (std::vector<int>{1002})) << "the trigger's own pet level";
}

TEST_F(EventTipManagerTest, ATalkTipAsksTheServerWithItsFlag) {
    // The tip is filled in by hand and passed straight to the manager, so no table or window is
    // needed.
    SEventTipData talk;
    talk.m_wID = 2001;
    talk.m_byType = 2;
    talk.m_byFlag = 9;
    talk.m_bEnabled = 1;
    Sent();  // the bridge before the message
    CEventTipManager::Instance()->ShowGuildMessage(talk);
    // Flag 9 travels in the payload; the tip's id 2001 does not appear in it.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, kGuideTipMainType, 4, {0, 9, 0, 1}}}));
}

TEST_F(EventTipManagerTest, EnteringTheWorldShowsTheLevelTips) {
    MakeWindows();
    ASSERT_EQ(Load(EventTipRow{.id = 1001, .flag = 3, .level = 2}.Text()), 0);
    m_pPlayer->SetPlayerLev(1);
    // Leaving the spawn state is what fires the level trigger. At level 1 the row's level 2 is not
    // reached; after the change to 2 the same call shows the tip.
    GameState_SpawnMainPlayer::Instance()->EndState(nullptr);
    EXPECT_TRUE(m_pButtons->m_vecItems.empty());
    m_pPlayer->SetPlayerLev(2);
    GameState_SpawnMainPlayer::Instance()->EndState(nullptr);
    ASSERT_EQ(m_pButtons->m_vecItems.size(), 1u);
    EXPECT_EQ(m_pButtons->m_vecItems[0]->m_wID, 1001);
}

}  // namespace
