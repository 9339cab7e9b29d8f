// The NPC talk: the function requests and the view toggle, the talk reply
// and its record, the talk window's walk over a reply and its answers, the
// NPC menu's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include "EngineTestRenderer.h"
#include "BackPictureTestSupport.h"
#include "audio/KAudioManager.h"
#include "GameMessageTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "../minigames/MonsterBookTestSupport.h"
#include "items/ItemAreaMain.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KMissingNames.h"
#include "files/KSystemConfig.h"
#include "ui/KOrvansWindowManager.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "MissionTestSupport.h"
#include "TestPaths.h"
#include "base/StringInfoManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "guild/GuildManager.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/KNPCTalkContent.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionMessages.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/QuestMsgManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/KNPCBase.h"
#include "pawn/MissionRequire.h"
#include "team/PlayerTeamState.h"
#include "team/RAIDManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kNpcObject = 0x0807060504030201ull;
constexpr uint16_t kNpcId = 30;

SMissionScriptCmd Cmd(int32_t code, std::initializer_list<int64_t> args) {
    SMissionScriptCmd cmd;
    cmd.nFuncType1 = code;
    cmd.nArguCount = int32_t(args.size());
    int i = 0;
    for (int64_t a : args) cmd.i64Argu[i++] = a;
    return cmd;
}

MissionScriptList Script(std::initializer_list<SMissionScriptCmd> cmds) {
    MissionScriptList list;
    for (const SMissionScriptCmd& cmd : cmds) list.PushBack(cmd);
    return list;
}

std::vector<uint8_t> Reply(const STalkReplyHead& head, const std::vector<uint16_t>& indexes, size_t cut = 0) {
    CMessageWriter w;
    head.Write(w);
    for (uint16_t index : indexes) w.WriteU16(index);
    std::vector<uint8_t> bytes(w.Data(), w.Data() + w.Length());
    if (cut) bytes.resize(bytes.size() - cut);
    return bytes;
}

class NpcTalkTest : public MissionFilesTest {
protected:
    void SetUp() override {
        // Group 8 reaches the description window (0x820), group 3 the
        // siege manufacture window (0x328).
        UI().Layouts({{8, 16, 24, 48, 16, 8, 8, 16, 40, 0}});
        KPlayerBase& player = StartPlayer(10);
        player.m_bMainPlayer = 1;
        player.m_pController = &m_Controller;
        m_pMissions = Singletons().Fresh<CMissionManager>();
        Singletons().Fresh<CStringInfoManager>();
        LoadQuestMsg();
        AddNpcs({kNpcId});
        m_pMenu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 1, 1));
        ASSERT_NE(m_pMenu, nullptr);
        m_pNpc = new KNPCBase;
        m_pNpc->m_bDestroyed = 0;
        m_pNpc->SetupProperties();
        m_pNpc->m_nObjectID = int64_t(kNpcObject);
        m_pNpc->m_nNPCID = kNpcId;
        Bridge().BindKActor(uint32_t(kNpcObject), uint32_t(kNpcObject >> 32), m_pNpc);
        m_pMenu->SetTalkNpcID(kNpcObject);
        Sent().Clear();
    }
    void TearDown() override {
        Bridge().UnBind(uint32_t(kNpcObject), uint32_t(kNpcObject >> 32));
        m_pNpc->Destroy();
        delete m_pNpc;
        m_pPlayer->m_pController = nullptr;
    }
    // The talk window with its content view and the content's children in
    // layout order.
    KOrvanNPCTalkDlg* MakeTalk() {
        auto* talk = static_cast<KOrvanNPCTalkDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
        EXPECT_NE(talk, nullptr);
        if (!talk) return nullptr;
        talk->AddClientWindow(u"KWindowBase", 0, 0, 420, 30, 0, 1);
        talk->AddClientWindow(u"KRichEditor", 27, 59, 360, 74, 0, 1);
        KWindowBase* content = talk->AddClientWindow(u"KNPCTalkContent", 20, 52, 380, 370, 0, 0);
        for (const char16_t* kind : {u"KRichEditor", u"KRichEditor", u"KRichEditor"}) content->AddClientWindow(kind, 8, 0, 340, 16, 0, 1);
        content->AddClientWindow(u"KMissionRequire", 8, 0, 340, 0, 0, 1);
        content->AddClientWindow(u"KMissionReward", 8, 0, 340, 0, 0, 1);
        content->AddClientWindow(u"KScrollBar", 358, 0, 19, 370, 0, 1);
        content->AddClientWindow(u"KWindowBase", 0, 0, 350, 26, 0, 1);
        content->InitWindow();
        for (int b = 0; b < 5; ++b) talk->AddClientWindow(u"KButton", 40 + 60 * b, 440, 50, 24, 0, 1);
        talk->InitWindow();
        return talk;
    }
    int Talk(const std::vector<uint8_t>& bytes) {
        CMessageReader message(bytes.data(), bytes.size());
        return m_pPlayer->S2CTalkResponse(message);
    }
    static STalkReplyHead Head(uint32_t script, uint16_t count, uint32_t code = 0, uint8_t result = 0) {
        STalkReplyHead head;
        head.byMissionType = 12;
        head.byResult = result;
        head.wCount = count;
        head.wNpcID = kNpcId;
        head.dwTalkCode = code;
        head.dwScriptID = script;
        return head;
    }
    // The mission message table the talk reads its names from (the one the
    // fixture's files loaded, or a fresh one).
    CMissionMsgManager* MissionNames() {
        return CMissionMsgManager::Exists() ? CMissionMsgManager::Instance() : Singletons().Fresh<CMissionMsgManager>();
    }
    std::vector<SSentGameMessage> Npc54() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == eMainFuncType_NPCTalk) out.push_back(m);
        return out;
    }

    KMainPlayerController m_Controller;
    CMissionManager* m_pMissions = nullptr;
    KOrvanNpcMenuDlg* m_pMenu = nullptr;
    KNPCBase* m_pNpc = nullptr;
};

std::vector<uint8_t> Func(uint8_t function, uint8_t v1, uint8_t v2) {
    return {function, v1, v2, 0, 1, 2, 3, 4, 5, 6, 7, 8};
}

// ---- the function requests -------------------------------------------------------

TEST_F(NpcTalkTest, ToggleNpcFuncViewSendsByItsFlag) {
    struct SCase {
        int32_t flag, function, request;
        SSentGameMessage sent;
    };
    for (const SCase& c : {SCase{2, 59, 0, {3, 54, 2, Func(59, 0, 0)}}, SCase{2, 59, 1, {3, 54, 1, Func(59, 1, 0)}},
                           SCase{3, 0, 0, {3, 54, 3, Func(112, 0, 0)}}, SCase{4, 7, 1, {3, 54, 4, Func(112, 0, 0)}}}) {
        Sent().Clear();
        m_pPlayer->ToggleNpcFuncView(c.flag, c.function, c.request);
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{c.sent}) << c.flag << " " << c.request;
    }
    // A function chosen for the talking NPC: opened with 54/1, closed with
    // 54/2, both values 0.
    for (const auto& [open, sub] : {std::pair{1, uint8_t(1)}, std::pair{0, uint8_t(2)}}) {
        Sent().Clear();
        m_pPlayer->SelectNpcFuncByTarget(9, open);
        EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 54, sub, Func(9, 0, 0)}})) << open;
    }
    // Without a talking NPC nothing goes; the click begins the talk (54/0
    // with 112) and names the NPC as the talking one.
    m_pMenu->SetTalkNpcID(0);
    Sent().Clear();
    m_pPlayer->ToggleNpcFuncView(2, 59, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pPlayer->NpcFuncForClickEvent(m_pNpc), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 54, 0, Func(112, 0, 0)}}));
    EXPECT_EQ(m_pMenu->GetTalkNpcID(), kNpcObject);
    // A flag other than 2 to 4 is the caller's fault: fatal.
    EXPECT_ANY_THROW(m_pPlayer->ToggleNpcFuncView(5, 0, 0));
    // The calls are kept, the last 64 of them, oldest first.
    m_pPlayer->m_vecNpcFuncViewRequest.Resize(0);
    for (int32_t i = 0; i < 70; ++i) m_pPlayer->ToggleNpcFuncView(2, i, 0);
    ASSERT_EQ(m_pPlayer->m_vecNpcFuncViewRequest.Count(), KPlayerBase::kKeptNpcFuncViewRequests);
    EXPECT_EQ(m_pPlayer->m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{2, 6, 0}));
    EXPECT_EQ(m_pPlayer->m_vecNpcFuncViewRequest[63], (KPlayerBase::SNpcFuncViewRequest{2, 69, 0}));
    // The state that forbids command 16 sends nothing.
    Sent().Clear();
    m_pPlayer->m_qwForbiddenCommands = 1ull << KPlayerBase::kLegalCommandNpcFunc;
    EXPECT_EQ(KPlayerBase::C2SNPCFuncBegin(kNpcObject, 112, 0, 0, 0), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    m_pPlayer->m_qwForbiddenCommands = 0;
}

// A function view that opens after the server asked for a fresh menu
// (56/25) shows the NPC's menu again first, with the new menu only, and
// only for an NPC of more than one first-level function; the mark is
// cleared either way and the open request still goes. The new menu of an
// NPC with missions shows itself by asking for its mission lines (54/1,
// function 0, value 2 set).
TEST_F(NpcTalkTest, AFunctionViewShowsTheMenuAgainWhenTheServerAskedForIt) {
    const std::string several = "[MAIN]\nDESCRIBETEXTID=1\n[MISSION]\nENABLE=TRUE\n[STORAGE]\nENABLE=TRUE\n"
                                "[TRADE]\nENABLE=TRUE\n";
    const std::string one = "[MAIN]\nDESCRIBETEXTID=1\n[STORAGE]\nENABLE=TRUE\n";
    const SSentGameMessage menuAgain{3, 54, 1, Func(0, 0, 1)}, open{3, 54, 1, Func(5, 1, 0)};
    struct SCase {
        const char* name;
        int32_t newMenu;
        std::string describe;
        int32_t markAfter;
        std::vector<SSentGameMessage> sent;
    } cases[] = {
        {"new menu, several functions", 1, several, 0, {menuAgain, open}},
        {"new menu, one function", 1, one, 0, {open}},
        {"classic menu", 0, several, 1, {open}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLENEWNPCMENU, c.newMenu);
        WriteUtf16("RiriData/Common1/NPCDescribe/30.Des", c.describe);
        KNPCDescribe loaded;
        ASSERT_EQ(loaded.LoadNPCDescribe(KBasicString(u"30")), 0);
        CNPCManager::Instance()->m_DescribeMap.InsertUnique(uint32_t(kNpcId), &loaded);
        m_pNpc->m_pNPCDescribe = &loaded;
        m_pPlayer->m_bNeedRefreshNPCMenu = 1;
        Sent().Clear();
        m_pPlayer->ToggleNpcFuncView(2, 5, 1);
        EXPECT_EQ(m_pPlayer->m_bNeedRefreshNPCMenu, c.markAfter);
        EXPECT_EQ(Npc54(), c.sent);
        m_pNpc->m_pNPCDescribe = nullptr;
        CNPCManager::Instance()->m_DescribeMap.Erase(uint32_t(kNpcId));
        m_pMenu->ClearData();
    }
    m_pPlayer->m_bNeedRefreshNPCMenu = 0;
}

class NpcTalkWithoutMenuTest : public MissionFilesTest {};

TEST_F(NpcTalkWithoutMenuTest, TheToggleIsFatal) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 16, 8, 0}});
    KPlayerBase& player = StartPlayer(10);
    ASSERT_EQ(KOrvanNpcMenuDlg::Find(), nullptr);
    EXPECT_ANY_THROW(player.ToggleNpcFuncView(2, 5, 0));
}

// ---- the talk reply ----------------------------------------------------------------

TEST_F(NpcTalkTest, TheReplyTakesItsScriptAndRefusesBadIndexesAndLengths) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    KOrvanNPCTalkDlg::s_pTalkDlg = talk;
    m_pMissions->SetScript(1, 5, Script({Cmd(200, {1}), Cmd(215, {0})}));
    m_pMissions->SetScript(0, 5, Script({Cmd(200, {2})}));
    struct SCase {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        size_t cached;  // the replies the talk window holds afterwards
    };
    const SCase cases[] = {
        {"quest script 5", Reply(Head(5, 2), {0, 1}), 0, 1},
        {"NPC script 5", Reply(Head(1000000005u, 1, 4), {0}), 0, 2},
        {"unknown script", Reply(Head(6, 1, 14), {0}), -1, 2},
        {"an index equal to the count", Reply(Head(5, 1, 24), {2}), -1, 2},
        {"more than 768 commands", Reply(Head(5, 769, 34), std::vector<uint16_t>(769, 0)), -1, 2},
        {"shorter than its commands", Reply(Head(5, 2, 44), {0, 1}, 1), -1, 2},
        {"a mission type other than 12", [] {
             STalkReplyHead h = Head(5, 1, 54);
             h.byMissionType = 11;
             return Reply(h, {0});
         }(), -1, 2},
    };
    KLogCapture log;
    for (const SCase& c : cases) {
        EXPECT_EQ(Talk(c.bytes), c.result) << c.what;
        EXPECT_EQ(talk->CachedReplyCount(), c.cached) << c.what;
    }
    EXPECT_TRUE(log.Contains(u"769 commands, at most 768 taken; dropped"));
    EXPECT_TRUE(log.Contains(u"(28 needed); dropped"));
    // The quest script's items reached the window: the speech, then the
    // offer buttons (Decline left, Accept right).
    const SNpcTalkResponse* first = talk->GetMissionMsgData(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->wCount, 2);
    EXPECT_EQ(first->arrItem[0], (SNpcTalkItem{200, 0, 0, 1, 0}));
    const SNpcTalkResponse* npcScript = talk->GetMissionMsgData(4);
    ASSERT_NE(npcScript, nullptr);
    EXPECT_EQ(npcScript->arrItem[0].qwPARAM1, 2u);
    KOrvanNPCTalkDlg::s_pTalkDlg = nullptr;
}

TEST_F(NpcTalkTest, ResultCodesShowTheirStringAndAWrongStateShowsNothing) {
    const std::vector<int> ids = {1253,  7201,  19175, 50045, 51601, 51606, 51607,
                                  51608, 51609, 51610, 51612, 51613, 51614, 51616};
    std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
    for (int id : ids) {
        base += std::to_string(id) + "\tx\t0\t0\n";
        home += std::to_string(id) + "\ts" + std::to_string(id) + "\n";
    }
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, base);
    tables.Set(GameTextTables::kHome, home);
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ValueScope<KOrvanChannelSetDlg*> chat(KOrvansWindowManager::s_pChannelSetDlg,
                                          static_cast<KOrvanChannelSetDlg*>(UI().Manager()->CreateKDialog(
                                              u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1)));
    auto last = [] {
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        return lines.empty() ? std::u16string() : std::u16string(lines.back().m_strText.View());
    };
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    m_pMissions->SetScript(1, 5, Script({Cmd(200, {1})}));
    struct SCase {
        uint8_t result;
        int answer;
        const char16_t* shown;  // the chat's last line afterwards
    };
    const SCase cases[] = {{1, 0, u"s51607"},  {2, 0, u"s51606"},  {3, 0, u"s51608"},  {4, 0, u"s51609"},
                           {5, 0, u"s51610"},  {6, 0, u"s51612"},  {7, 0, u"s1253"},   {11, 0, u"s51613"},
                           {12, 0, u"s51601"}, {13, 0, u"s51614"}, {14, 0, u"s7201"},  {15, 0, u"s50045"},
                           {16, 0, u"s51616"}, {17, 0, u"s51613"}, {19, 0, u"s19175"}, {8, -1, u"s19175"},
                           {18, -1, u"s19175"}};
    for (const SCase& c : cases) {
        EXPECT_EQ(Talk(Reply(Head(5, 1, 0, c.result), {0})), c.answer) << int(c.result);
        EXPECT_EQ(last(), c.shown) << int(c.result);
    }
    EXPECT_TRUE(talk->IsHidden());
    // Result 0 in a state other than standing (2) or talking (7): nothing
    // reaches the window.
    m_Controller.m_eCurPlayerState = 5;
    EXPECT_EQ(Talk(Reply(Head(5, 1), {0})), 0);
    EXPECT_TRUE(talk->IsHidden());
    EXPECT_EQ(talk->CachedReplyCount(), 0u);
    m_Controller.m_eCurPlayerState = 7;
    EXPECT_EQ(Talk(Reply(Head(5, 1), {0})), 0);
    EXPECT_FALSE(talk->IsHidden());
    EXPECT_EQ(talk->CachedReplyCount(), 1u);
}

// With the new menu the reply's display mode picks the window: 0 the talk
// window, 1 the NPC menu's mission lines, 2 the NPC menu again (without a
// talking NPC the menu dialog is simply shown); without the new menu
// every reply goes to the talk window.
TEST_F(NpcTalkTest, TheDisplayModeOfAReplyPicksTheTalkWindowOrTheMenu) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    ValueScope<KOrvanNPCTalkDlg*> talkScope(KOrvanNPCTalkDlg::s_pTalkDlg, talk);
    m_pMissions->SetScript(1, 5, Script({Cmd(200, {1})}));
    struct SCase {
        const char* name;
        int32_t newMenu;
        uint8_t mode;
        bool talkingNpc;
        bool talkShown, menuShown;
    } cases[] = {
        {"new menu, mode 0", 1, 0, true, true, false},
        {"new menu, mode 1", 1, 1, true, false, true},
        {"new menu, mode 2 without a talking NPC", 1, 2, false, false, true},
        {"classic menu, mode 1", 0, 1, true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLENEWNPCMENU, c.newMenu);
        talk->ShowWindow(eShow_Hide, 0);
        m_pMenu->ShowWindow(eShow_Hide, 0);
        m_pMenu->SetTalkNpcID(c.talkingNpc ? kNpcObject : 0);
        STalkReplyHead head = Head(5, 1, 4);
        head.byDisplayMode = c.mode;
        EXPECT_EQ(Talk(Reply(head, {0})), 0);
        EXPECT_EQ(!talk->IsHidden(), c.talkShown);
        EXPECT_EQ(!m_pMenu->IsHidden(), c.menuShown);
    }
    m_pMenu->SetTalkNpcID(kNpcObject);
}

// ---- the talk window -----------------------------------------------------------------

TEST_F(NpcTalkTest, TheCheckLimitsTextsByPageKindAndRegionZeroOnly) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    SNpcTalkResponse reply;
    reply.wCount = 1;
    struct SCase {
        const char* what;
        int32_t page;       // the dialog's current page
        uint32_t code;      // its talk code
        uint16_t type;
        int32_t region;
        int result;
    };
    const SCase cases[] = {
        {"an objective on the classic talk page", KOrvanNPCTalkDlg::kTalkPage, 0, 205, 0, -1},
        {"an objective on the mission page", KOrvanNPCTalkDlg::kMissionPage, 1041, 205, 0, 0},
        {"the same in region 1", KOrvanNPCTalkDlg::kTalkPage, 0, 205, 1, 0},
        {"a battleground line (no check)", KOrvanNPCTalkDlg::kMissionPage, 1041, 431, 0, 0},
        {"a kill line on the talk page", KOrvanNPCTalkDlg::kTalkPage, 0, 207, 0, -1},
        {"an unknown type ends the check", KOrvanNPCTalkDlg::kTalkPage, 0, 999, 0, 0},
    };
    for (const SCase& c : cases) {
        talk->m_nCurPage = c.page;
        talk->m_dwTalkCode = c.code;
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        reply.arrItem[0] = SNpcTalkItem{c.type, 0, 0, 1, 0};
        EXPECT_EQ(talk->HandleMissionMsg_ParseCheckValid(reply), c.result) << c.what;
    }
    KSystemConfig::Instance()->m_nRegionNo = 0;
}

TEST_F(NpcTalkTest, TheWalkFillsTheViewsAndTheButtons) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    AddNpcs({10}, 12);
    SNPCData* wolf = nullptr;
    ASSERT_EQ(CNPCManager::Instance()->GetNPCData(10, wolf), 0);
    wolf->m_strName = KBasicString(u"Wolf");
    m_pPlayer->m_nSilver = 40;
    m_pPlayer->m_nGold = 500;
    talk->m_nCurPage = KOrvanNPCTalkDlg::kMissionPage;
    talk->m_dwTalkCode = 1041;
    SNpcTalkResponse reply;
    reply.dwTalkCode = 1041;
    const SNpcTalkItem items[] = {
        {207, 0, 0, 10, 3},   // kill slot 0
        {207, 0, 0, 999, 2},  // an unknown monster: slot 1 used up
        {207, 0, 0, 10, 1},   // kill slot 2
        {208, 0, 0, 100, 1},  // 100 silver: the player has 40 silver
        {212, 0, 0, 200, 0},  // experience
        {215, 0, 0, 0, 0},    // the offer buttons
    };
    reply.wCount = uint16_t(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) reply.arrItem[i] = items[i];
    // The hunt's kill slots: slot 0 has 1, slot 2 has 1.
    m_pPlayer->GetMissionData(0)->wMissionID[0] = 104;
    m_pPlayer->GetMissionData(0)->byProgress[0] = {1, 0, 1};
    EXPECT_EQ(talk->HandleMissionMsg_Parse(reply), 0);
    KMissionRequire* require = talk->m_pContent->GetRequire();
    ASSERT_EQ(require->m_vecLine.Count(), 3);
    EXPECT_EQ(require->m_vecLine[0]->nRequired, 3);
    EXPECT_EQ(require->m_vecLine[0]->nCurrent, 1);
    EXPECT_EQ(require->m_vecLine[1]->nRequired, 1);
    EXPECT_EQ(require->m_vecLine[1]->nCurrent, 1) << "the third kill line reads slot 2";
    EXPECT_TRUE(require->m_vecLine[1]->bDone);
    // The money line counts the kind asked: 40 silver of 100, not the gold.
    EXPECT_EQ(require->m_vecLine[2]->nCurrent, 40);
    EXPECT_FALSE(require->m_vecLine[2]->bDone);
    EXPECT_EQ(talk->m_pContent->GetReward()->m_nExp, 200);
    EXPECT_EQ(talk->m_nSlot[0], KOrvanNPCTalkDlg::eBtn_Decline);
    EXPECT_EQ(talk->m_nSlot[1], KOrvanNPCTalkDlg::eBtn_Accept);
    // 214 closes the talk and asks for the main talk (56/1 kind 0).
    Sent().Clear();
    reply.wCount = 1;
    reply.arrItem[0] = SNpcTalkItem{214, 0, 0, 0, 0};
    EXPECT_EQ(talk->HandleMissionMsg_Parse(reply), KOrvanNPCTalkDlg::kParseClosed);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 1);
    EXPECT_EQ(Sent().Sent()[0].payload[1], 0);
    EXPECT_EQ(talk->m_dwTalkCode, 4u);
}

TEST_F(NpcTalkTest, AcceptAndCompleteSendTheirRequests) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    WriteAttr({MissionAttrRow(104)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    struct SCase {
        bool newMenu;
        uint8_t byte9;
    };
    for (const SCase& c : {SCase{false, 0}, SCase{true, 2}}) {
        Switches().Set(FO_ENABLENEWNPCMENU, c.newMenu ? 1 : 0);
        talk->m_bItemTalk = 0;
        talk->m_dwTalkCode = 1041;
        Sent().Clear();
        talk->OnAccept();
        ASSERT_EQ(Sent().Sent().size(), 1u) << c.newMenu;
        const std::vector<uint8_t> accept = {0xFF, 5, 104, 0, 0, 0, 0, 0, 0, c.byte9, 0, 0, 0, 0, 0, 0,
                                             1,    2, 3,   4, 5, 6, 7, 8, 0, 0,       0, 0};
        EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 56, 1, accept})) << c.newMenu;
        EXPECT_EQ(m_pMenu->m_nTalkAction, 1);
    }
    // A hand-in with a key pair chosen and an item: bytes 6 to 8 and 12.
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    KMissionReward* reward = talk->m_pContent->GetReward();
    auto* pair = new KMissionReward::SRewardKeyPair;
    pair->nKeyID1 = 0x105;
    pair->nKeyID2 = 0x207;
    reward->m_vecKeyPair.PushBack(pair);
    reward->m_nSelectKey = 0;
    talk->m_dwTalkCode = 1043;
    Sent().Clear();
    talk->OnComplete();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const std::vector<uint8_t> complete = {0xFF, 6, 104, 0, 0, 0, 0x05, 0x07, 1, 0, 0, 0, 0, 0, 0, 0,
                                           1,    2, 3,   4, 5, 6, 7,    8,    0, 0, 0, 0};
    EXPECT_EQ(Sent().Sent()[0].payload, complete);
    EXPECT_EQ(m_pMenu->m_nTalkAction, 2);
    // Escape on the menu ends the talk: 54/3 with 112.
    Sent().Clear();
    m_pMenu->OnCancel();
    EXPECT_EQ(Npc54(), (std::vector<SSentGameMessage>{{3, 54, 3, Func(112, 0, 0)}}));
    EXPECT_EQ(m_pMenu->m_nTalkAction, 0);
}

// Declining a talk page in the new menu has the NPC complain; the
// client-side end of a talk has it say good-bye. Neither line is numbered.
TEST_F(NpcTalkTest, ADeclineComplainsAndTheTalksEndSaysGoodbye) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    talk->m_bItemTalk = 0;
    talk->m_dwTalkCode = 1041;
    m_pNpc->m_strLastSequenceKey = KBasicString();
    talk->OnDecline();
    EXPECT_EQ(std::u16string(m_pNpc->m_strLastSequenceKey.View()), u"COMPLAIN");
    EXPECT_TRUE(talk->IsHidden());
    m_pPlayer->StopClientNpcTalk(1);
    EXPECT_EQ(std::u16string(m_pNpc->m_strLastSequenceKey.View()), u"GOODBYE");
    // The writing window of the mail interface in use closes with the talk;
    // the other interface's stays.
    KDialogBase* classic = UI().Manager()->CreateKDialog(u"KOrvanWriteMailDlg", 0, 0, 300, 300, 2, 1, 1);
    KDialogBase* current = UI().Manager()->CreateKDialog(u"KOrvanWriteMailDlg_NEW", 0, 0, 300, 300, 2, 1, 1);
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(UI().Manager()->GetDialog(0x070E), current);
    ASSERT_EQ(UI().Manager()->GetDialog(0x0706), classic);
    for (int32_t newMail : {1, 0}) {
        SCOPED_TRACE(newMail);
        Switches().Set(FO_ENABLENEWMAILUI, newMail);
        classic->ShowWindow(eShow_Show, 0);
        current->ShowWindow(eShow_Show, 0);
        m_pPlayer->StopClientNpcTalk(1);
        EXPECT_EQ(current->IsHidden(), newMail != 0);
        EXPECT_EQ(classic->IsHidden(), newMail == 0);
    }
    // Without a talking NPC nothing plays.
    m_pMenu->SetTalkNpcID(0);
    m_pNpc->m_strLastSequenceKey = KBasicString();
    m_pPlayer->StopClientNpcTalk(1);
    EXPECT_TRUE(m_pNpc->m_strLastSequenceKey.IsEmpty());
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
}

// Escape leaves the talk open while a movie runs (the movie dialog is shown)
// and ends it once the movie is over; an item talk only hides.
TEST_F(NpcTalkTest, EscapeWaitsWhileAMovieRuns) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    KTestDialog* movie = UI().Dialog(0x200, 0, 0, 100, 100, 2);
    ASSERT_NE(movie, nullptr);
    talk->m_bItemTalk = 0;
    talk->m_bTalkOpen = 1;
    talk->ShowWindow(eShow_Show, 0);
    movie->ShowWindow(eShow_Show, 0);
    talk->OnCancel();
    EXPECT_FALSE(talk->IsHidden());
    EXPECT_EQ(talk->m_bTalkOpen, 1);
    movie->ShowWindow(eShow_Hide, 0);
    talk->OnCancel();
    EXPECT_TRUE(talk->IsHidden());
    EXPECT_EQ(talk->m_bTalkOpen, 0);

    talk->m_bItemTalk = 1;
    talk->ShowWindow(eShow_Show, 0);
    movie->ShowWindow(eShow_Show, 0);
    talk->OnCancel();
    EXPECT_TRUE(talk->IsHidden());
    EXPECT_EQ(talk->m_bItemTalk, 0);
}

// The talk page's lines: an offered line for a mission not held, a line
// per completable item (its quest counted once), chat lines with their
// event tips (1-254 only); each line a 16-pixel cell background with the
// two cuts of the button sheet; a tip line shows its tip instead of talking.
TEST_F(NpcTalkTest, TheTalkPageListsItsLinesAndATipLineOnlyShowsItsTip) {
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    WriteAttr({MissionAttrRow(101), MissionAttrRow(102)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    CMissionMsgManager* names = MissionNames();
    for (uint32_t id : {101u, 102u})
        names->SetQuestMsg(id, 1, KBasicString(u"Hunt"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    CQuestMsgManager* texts = CQuestMsgManager::Instance();
    texts->SetMsg(KBasicString(u"900001"), KBasicString(u"Weather?"));
    texts->SetMsg(KBasicString(u"900002"), KBasicString(u"News?"));
    m_pPlayer->GetMissionData(0)->wMissionID[0] = 102;
    talk->m_nCurPage = KOrvanNPCTalkDlg::kTalkPage;
    talk->m_dwTalkCode = 0;
    SNpcTalkResponse reply;
    const SNpcTalkItem items[] = {{201, 0, 0, 101, 0}, {201, 0, 0, 102, 0},   {202, 0, 0, 102, 0},
                                  {202, 0, 0, 102, 0}, {203, 7, 0, 900001, 31}, {204, 255, 0, 900002, 32}};
    reply.wCount = uint16_t(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) reply.arrItem[i] = items[i];
    ASSERT_EQ(talk->HandleMissionMsg_Parse(reply), 0);
    KNPCTalkContent* content = talk->m_pContent;
    ASSERT_EQ(content->m_vecOffered.size(), 1u) << "102 is held: not offered";
    ASSERT_EQ(content->m_vecCompletable.size(), 2u);
    EXPECT_EQ(content->m_vecCompletedQuest, (std::vector<uint32_t>{102}));
    ASSERT_EQ(content->m_vecChat.size(), 2u);
    EXPECT_EQ(content->m_vecChat[0]->m_nEventTip, 7);
    EXPECT_EQ(content->m_vecChat[1]->m_nEventTip, 0) << "255 is no tip";
    KSpellTileFun* tile = content->m_vecOffered[0]->m_pSpellTile;
    ASSERT_NE(tile, nullptr);
    const SCutPicData* cut6 = tile->AccessCutPic(6);
    const SCutPicData* cut5 = tile->AccessCutPic(5);
    const SCutPicData* cell = tile->AccessCutPic(0);
    ASSERT_TRUE(cut6 && cut5 && cell);
    EXPECT_EQ(std::u16string(cut6->m_strPicName.View()), u"NCOMPO.UIBUT");
    EXPECT_EQ(std::make_tuple(cut6->m_fSrcX, cut6->m_fSrcY, cut6->m_fSrcWidth, cut6->m_fBorderX, cut6->m_fBorderY),
              std::make_tuple(40.0f, 61.0f, 26.0f, 9.0f, 4.0f));
    EXPECT_EQ(std::make_tuple(cut5->m_fSrcX, cut5->m_fBorderX, cut5->m_fBorderY), std::make_tuple(66.0f, 9.0f, 9.0f));
    EXPECT_EQ(std::make_pair(cell->m_fSrcWidth, cell->m_fSrcHeight), std::make_pair(16.0f, 16.0f));
    // Three groups of 1, 2 and 2 lines: 26 a line and 30 a group.
    EXPECT_EQ(content->CalcTotalHeight(), 10 + (26 + 30) + (52 + 30) + (52 + 30) + 30);
    // The tip line talks not; the other chat line asks for its option talk.
    Sent().Clear();
    content->OnCommand(eCmd_LClick, content->m_vecChat[0]->m_nParam);
    EXPECT_TRUE(Sent().Sent().empty());
    content->OnCommand(eCmd_LClick, content->m_vecChat[1]->m_nParam);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[1], 1) << "option talk";
    EXPECT_EQ(Sent().Sent()[0].payload[4], 32) << "option id";
}

// A mission far below the player's level marks its line; while the tutorial
// runs, the tutorial player's level is the one compared.
TEST_F(NpcTalkTest, TheLowLevelMarkComparesTheTutorialPlayersLevelInTheTutorial) {
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    WriteAttr({MissionAttrRow(101)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    CMissionMsgManager* names = MissionNames();
    names->SetQuestMsg(101, 1, KBasicString(u"Hunt"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    KGamePlayEngine engine;
    ValueScope<KEngine*> engineScope(g_pKEngine, &engine);
    KPlayerBase tutor;
    tutor.SetPlayerLev(3);
    Singletons().Fresh<CTutorialManager>()->SetPlayer(&tutor);
    const struct {
        const char* what;
        bool tutorial;
        int32_t lowLevel;
    } cases[] = {
        {"the main player of level 10 against level 1", false, 1},
        {"the tutorial player of level 3 against level 1", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetCurrentState(c.tutorial ? GameState_Tutorial::Instance() : nullptr);
        talk->m_nCurPage = KOrvanNPCTalkDlg::kTalkPage;
        talk->m_dwTalkCode = 0;
        SNpcTalkResponse reply;
        reply.wCount = 1;
        reply.arrItem[0] = {201, 0, 0, 101, 0};
        ASSERT_EQ(talk->HandleMissionMsg_Parse(reply), 0);
        // The content keeps the lines of earlier talks: the newest is this one.
        ASSERT_FALSE(talk->m_pContent->m_vecOffered.empty());
        EXPECT_EQ(talk->m_pContent->m_vecOffered.back()->m_bLowLevel, c.lowLevel);
    }
    engine.SetCurrentState(nullptr);
    CTutorialManager::Instance()->SetPlayer(nullptr);
}

// The talk page's groups are drawn under their headers: each header (size
// 18, the header colour with the content's alpha) at the cursor row of the
// content, its lines 30 below it and 26 apart; the far-below offered line
// draws its low-level mark against its own right edge, at its top.
TEST_F(NpcTalkTest, TheTalkPageDrawsItsGroupHeadersAndTheLowLevelMark) {
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n7017\tx\t0\t0\n7019\tx\t0\t0\n7020\tx\t0\t0\n7103\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome, "1\tone\n7017\tOffered\n7019\tTo hand in\n7020\tTalk\n7103\tLow\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    WriteAttr({MissionAttrRow(101), MissionAttrRow(102)});  // level 1 against the player's 10
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    CMissionMsgManager* names = MissionNames();
    for (uint32_t id : {101u, 102u})
        names->SetQuestMsg(id, 1, KBasicString(u"Hunt"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    CQuestMsgManager::Instance()->SetMsg(KBasicString(u"900001"), KBasicString(u"Weather?"));
    m_pPlayer->GetMissionData(0)->wMissionID[0] = 102;
    talk->m_nCurPage = KOrvanNPCTalkDlg::kTalkPage;
    talk->m_dwTalkCode = 0;
    SNpcTalkResponse reply;
    const SNpcTalkItem items[] = {{201, 0, 0, 101, 0}, {202, 0, 0, 102, 0}, {203, 0, 0, 900001, 31}};
    reply.wCount = uint16_t(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) reply.arrItem[i] = items[i];
    ASSERT_EQ(talk->HandleMissionMsg_Parse(reply), 0);
    KNPCTalkContent* content = talk->m_pContent;
    ASSERT_EQ(std::make_tuple(content->m_nX, content->m_nY), std::make_tuple(20, 141)) << "the talk page's place";
    content->CalcTotalHeight();
    talk->ShowClientWindows(1);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // "Low" is 21 wide at size 14
    content->RenderWindow(KPoint{100, 50}, 0);
    const int32_t left = 100 + 20, top = 50 + 141;
    const double header = double(content->GetAlphaLevel(0)) * 16777216.0 + 0xFF * 65536.0 + 0xCA * 256.0 + 0x8C;
    const double mark = 0xFF * 16777216.0 + 0x82 * 65536.0 + 0x82 * 256.0 + 0x8C;
    std::vector<std::tuple<std::u16string, double, double, double, double>> drawn;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls)
        if (call.name == "DrawText") drawn.emplace_back(call.text, call.args[0], call.args[1], call.args[2], call.args[5]);
    const std::vector<std::tuple<std::u16string, double, double, double, double>> expected = {
        {u"Offered", left, top + 10, header, 18},
        {u"To hand in", left, top + 10 + 30 + 26, header, 18},
        {u"Talk", left, top + 10 + 2 * (30 + 26), header, 18},
    };
    std::vector<std::tuple<std::u16string, double, double, double, double>> headers, marks;
    for (const auto& d : drawn) (std::get<0>(d) == u"Low" ? marks : headers).push_back(d);
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [](const auto& d) { return std::get<4>(d) != 18; }),
                  headers.end());
    EXPECT_EQ(headers, expected);
    KResponseButton* offered = content->m_vecOffered.at(0);
    EXPECT_EQ(offered->m_nY, 10 + 30) << "the line 30 below its header";
    ASSERT_EQ(marks.size(), 1u) << "only the offered line is far below the player";
    EXPECT_EQ(marks[0], std::make_tuple(std::u16string(u"Low"), double(left + offered->m_nWidth - 21),
                                        double(top + offered->m_nY), mark, 14.0));
}

// The mission page stacks its parts from the top of the content: the
// title picture and the title at row 10 (the title 16 in), each section's
// header at the cursor and its text 30 below it, then the requirement
// view; with ENABLENEWMISSIONUIORDER the description comes after the
// requirement view.
TEST_F(NpcTalkTest, TheMissionPageStacksTitleSectionsAndRequirements) {
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n7021\tx\t0\t0\n7022\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome, "1\tone\n7021\tObjective\n7022\tStory\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    for (const int32_t descriptionLast : {0, 1}) {
        SCOPED_TRACE(descriptionLast ? "description last" : "description before the requirements");
        Switches().Set(FO_ENABLENEWMISSIONUIORDER, descriptionLast);
        talk->ResetUIComponent();
        talk->m_nRequestPage = KOrvanNPCTalkDlg::kMissionPage;
        talk->SwitchPage();
        KNPCTalkContent* content = talk->m_pContent;
        ASSERT_EQ(std::make_tuple(content->m_nY, content->m_nHeight), std::make_tuple(52, 370));
        content->SetName(KBasicString(u"Hunt"), KBasicString());
        content->SetObjective(KBasicString(u"Ten wolves"));
        content->SetDescript(KBasicString(u"The wolves came back."));
        KMissionRequire* require = content->GetRequire();
        ASSERT_NE(require, nullptr);
        require->AddRequire(KBasicString(u"Wolf 0 / 10"), 10, 0, 0);
        talk->ShowClientWindows(1);
        EngineTestRenderer renderer;
        content->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<std::u16string, double>> headers;
        for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls)
            if (call.name == "DrawText" && call.args[5] == 18 && (call.text == u"Objective" || call.text == u"Story"))
                headers.emplace_back(call.text, call.args[1] - 52);
        KWindowBase* back = content->m_pTitleBack;
        KRichEditorBase* title = content->m_pTitle;
        KRichEditorBase* objective = content->m_pObjective;
        KRichEditorBase* story = content->m_pDescript;
        ASSERT_TRUE(back && title && objective && story);
        EXPECT_EQ(back->m_nY, 10);
        EXPECT_FALSE(back->IsHidden()) << "a title shows its picture";
        EXPECT_EQ(std::make_tuple(title->m_nX, title->m_nY), std::make_tuple(16, 10));
        int32_t y = title->m_nHeight + 20;
        std::vector<std::pair<std::u16string, double>> expected{{u"Objective", y}};
        EXPECT_EQ(objective->m_nY, y + 30);
        y += objective->m_nHeight + 40;
        auto storyAt = [&] {
            expected.emplace_back(u"Story", y);
            EXPECT_EQ(story->m_nY, y + 30);
            y += story->m_nHeight + 40;
        };
        if (!descriptionLast) storyAt();
        EXPECT_EQ(require->m_nY, y);
        y += require->GetHeight() + 10;
        if (descriptionLast) storyAt();
        EXPECT_EQ(headers, expected);
    }
}

// An NPC's talk: its first reply opens the talk page; a reply of one speech
// item gets Continue in the right slot beside Quit; a second reply under the
// talk code shown is ignored (the shown reply stays, cached), another code is
// shown. The new menu ignores the shown code the same way.
TEST_F(NpcTalkTest, AReplyUnderTheShownTalkCodeIsIgnored) {
    CQuestMsgManager* texts = CQuestMsgManager::Instance();
    texts->SetMsg(KBasicString(u"900001"), KBasicString(u"Hello."));
    texts->SetMsg(KBasicString(u"900002"), KBasicString(u"Weather?"));
    auto reply = [](uint32_t code, std::initializer_list<SNpcTalkItem> items) {
        auto r = std::make_unique<SNpcTalkResponse>();
        r->dwTalkCode = code;
        r->wNpcID = kNpcId;
        r->wCount = uint16_t(items.size());
        size_t i = 0;
        for (const SNpcTalkItem& item : items) r->arrItem[i++] = item;
        return r;
    };
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    for (const int32_t newMenu : {0, 1}) {
        SCOPED_TRACE(newMenu ? "new menu" : "classic");
        Switches().Set(FO_ENABLENEWNPCMENU, newMenu);
        // A chat talk under the new menu, the main talk else; then another.
        const uint32_t code = newMenu ? 44 : 0, other = newMenu ? 54 : 4;
        NpcTalkResponsePtr first = reply(code, {{200, 0, 0, 900001, 0}});
        const SNpcTalkResponse* shown = first.get();
        talk->ResponseNpcTalk(kNpcId, std::move(first));
        EXPECT_FALSE(talk->IsHidden());
        EXPECT_EQ(talk->m_dwTalkCode, code);
        EXPECT_EQ(talk->m_nSlot[0], KOrvanNPCTalkDlg::eBtn_Quit);
        EXPECT_EQ(talk->m_nSlot[1], KOrvanNPCTalkDlg::eBtn_Continue);
        talk->ResponseNpcTalk(kNpcId, reply(code, {{203, 0, 0, 900002, 31}}));
        EXPECT_TRUE(talk->m_pContent->m_vecChat.empty()) << "the duplicate is not shown";
        EXPECT_EQ(talk->GetMissionMsgData(code), shown) << "nor cached";
        EXPECT_EQ(talk->m_nSlot[1], KOrvanNPCTalkDlg::eBtn_Continue);
        talk->ResponseNpcTalk(kNpcId, reply(other, {{203, 0, 0, 900002, 31}}));
        EXPECT_EQ(talk->m_pContent->m_vecChat.size(), 1u) << "another code is shown";
        EXPECT_EQ(talk->m_nSlot[1], -1);
        talk->execDo_close();
    }
}

// An item line of a monster card counts the pack and what the book
// registered of the card's monster; without that entry of the book no
// line; without the switch the pack alone counts.
TEST_F(NpcTalkTest, AMonsterCardLineCountsTheBooksEntry) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    ValueScope<KOrvanMonsterCollectBookDlg*> bookScope(KOrvanMonsterCollectBookDlg::s_pBook, nullptr);
    MonsterBookHolder book;
    SITEMATTR& card = AddItem(509);
    card.wClassify = 509;
    card.pnArgument = {3, 5};  // zone page 2, monster 4
    card.byMaxStack = 99;
    m_pPlayer->InitItem();
    m_pPlayer->GetItemAreaMain()->PutItem(2, 509, 2);
    talk->m_nCurPage = KOrvanNPCTalkDlg::kMissionPage;
    talk->m_dwTalkCode = 1041;
    SNpcTalkResponse reply;
    reply.dwTalkCode = 1041;
    reply.wCount = 1;
    reply.arrItem[0] = SNpcTalkItem{206, 0, 0, 509, 5};
    struct SCase {
        const char* name;
        bool switchOn, bookShown, entry;
        int32_t lines, held;
        bool done;
    };
    const SCase cases[] = {
        {"pack and book", true, true, true, 1, 5, true},
        {"no entry for the monster", true, true, false, 0, 0, false},
        {"no book", true, false, true, 0, 0, false},
        {"switch off: the pack alone", false, true, true, 1, 2, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLECHINAMOBCOLLECT, c.switchOn ? 1 : 0);
        book.Get()->m_aPages[2]->m_vecNodes = {{c.entry ? 4 : 3, 3}};
        KOrvanMonsterCollectBookDlg::s_pBook = c.bookShown ? book.Get() : nullptr;
        talk->ResetUIComponent();
        EXPECT_EQ(talk->HandleMissionMsg_Parse(reply), 0);
        KMissionRequire* require = talk->m_pContent->GetRequire();
        ASSERT_EQ(require->m_vecItem.Count(), c.lines);
        if (c.lines == 0) continue;
        EXPECT_EQ(require->m_vecItem[0]->nCurrent, c.held);
        EXPECT_EQ(require->m_vecItem[0]->bDone != 0, c.done);
    }
    Switches().Set(FO_ENABLECHINAMOBCOLLECT, 0);
}

// A shown talk takes part in the comparison tips; hiding it, or releasing
// its replies, drops a tip waiting to be shown again over a line.
TEST_F(NpcTalkTest, TheTalkJoinsTheSecondTipsAndDropsAPendingTip) {
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    talk->ShowWindow(eShow_Show, 0);
    EXPECT_NE(tips->FindTip2Dialog(KOrvanNPCTalkDlg::kKind), -1);
    tips->SetReshowTip(10, 10, talk, 0, 0, 0);
    talk->ClearMissionMsgData();
    EXPECT_EQ(tips->GetReshowTip(), nullptr) << "released replies";
    tips->SetReshowTip(10, 10, talk, 0, 0, 0);
    talk->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(tips->GetReshowTip(), nullptr) << "hidden";
}

// A guild raid: the player is in a guild and a raid, and every member of
// the raid's teams is a member of the guild.
TEST_F(NpcTalkTest, AGuildRaidHasOnlyGuildMembersInItsTeams) {
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    CRAIDManager* raid = Singletons().Fresh<CRAIDManager>();
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    for (uint64_t id : {0x101ull, 0x102ull}) {
        auto member = std::make_unique<SGuildMemberInfo>();
        member->m_qwMemberId = id;
        guild->m_pGuildInfo->m_apMembers[id & 0xF] = std::move(member);
    }
    auto join = [&](int32_t team, uint64_t id) {
        auto member = std::make_unique<SRaidMemberInfo>();
        member->qwId = id;
        raid->m_aTeams[team].vecMembers.push_back(std::move(member));
    };
    join(0, 0x101);
    join(9, 0x102);
    EXPECT_EQ(talk->IsGuildRaid(), 0) << "no guild, no raid";
    guild->m_bHasGuild = 1;
    EXPECT_EQ(talk->IsGuildRaid(), 0) << "no raid";
    raid->m_bInRaid = 1;
    EXPECT_EQ(talk->IsGuildRaid(), 1);
    join(4, 0x203);
    EXPECT_EQ(talk->IsGuildRaid(), 0) << "a member from outside the guild";
}

// ---- the NPC menu ----------------------------------------------------------------------

// The classic menu of an NPC's describe file: a line per function whose
// section names a text (a section without its text id leaves the line
// out), in its message colour, under the header; the mission line
// under its own header; no function with a text: no menu (0).
TEST_F(NpcTalkTest, TheClassicMenuListsTheDescribesFunctionsWithTheirTexts) {
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n"
                                      "1296\tx\t0\t0\n1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n"
                                      "16550\tx\t0\t0\n16551\tx\t0\t0\n20406\tx\t0\t0\n20407\tx\t0\t0\n"
                                      "20408\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s\n2\tDone\n1199\t%d seconds\n1296\tOK\n1297\tCancel\n"
                                      "1298\tYes\n1299\tNo\n16550\tServices\n16551\tMissions\n20406\tAsk\n"
                                      "20407\tStorage\n20408\tGoods\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    const std::string describe = "[MAIN]\nDESCRIBETEXTID=20406\n[MISSION]\nENABLE=TRUE\nDESCRIBETEXTID=20406\n"
                                 "[STORAGE]\nENABLE=TRUE\nDESCRIBETEXTID=20407\n[TRADE]\nENABLE=TRUE\n"
                                 "DESCRIBETEXTID=20408\nMSGCOLOR=255,220,120\n";
    struct SCase {
        const char* name;
        std::string file;
        int32_t shown;
        std::vector<int32_t> functions;  // -1: a header
        KColor goods = KColor{255, 255, 220, 120};
    } cases[] = {
        {"three functions", describe, 1, {-1, 1, 5, -1, 0}},
        {"sections without a text id", "[STORAGE]\nENABLE=TRUE\n[TRADE]\nENABLE=TRUE\n", 0, {}},
        // A colour of two parts leaves white.
        {"two-part colour",
         "[STORAGE]\nENABLE=TRUE\nDESCRIBETEXTID=20407\n[TRADE]\nENABLE=TRUE\nDESCRIBETEXTID=20408\n"
         "MSGCOLOR=255,220\n",
         1, {-1, 1, 5}, KColor{255, 255, 255, 255}},
        // "true" in lower case tests nothing; "TRUE" asks the switch, and
        // storage has none: left out.
        {"the option's case",
         "[STORAGE]\nENABLE=TRUE\nDESCRIBETEXTID=20407\nCHECKFUNCOPTION=TRUE\n[TRADE]\nENABLE=TRUE\n"
         "DESCRIBETEXTID=20408\nCHECKFUNCOPTION=true\n",
         1, {-1, 1}, KColor{255, 255, 255, 255}},
        // A mission section for PvP servers only, read false: no mission line.
        {"mission for PvP servers only",
         "[MISSION]\nENABLE=TRUE\nDESCRIBETEXTID=20406\nPVPSERVERONLY=FALSE\n[TRADE]\nENABLE=TRUE\n"
         "DESCRIBETEXTID=20408\nMSGCOLOR=255,220,120\n",
         1, {-1, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUtf16("RiriData/Common1/NPCDescribe/30.Des", c.file);
        KNPCDescribe loaded;
        ASSERT_EQ(loaded.LoadNPCDescribe(KBasicString(u"30")), 0);
        CNPCManager::Instance()->m_DescribeMap.InsertUnique(uint32_t(kNpcId), &loaded);
        m_pNpc->m_pNPCDescribe = &loaded;
        EXPECT_EQ(m_pMenu->ShowNpcMenu(m_pNpc), c.shown);
        std::vector<int32_t> functions;
        for (const auto& line : m_pMenu->m_vecMenuItem) functions.push_back(line->nNpcFunc);
        EXPECT_EQ(functions, c.functions);
        if (c.shown) {
            EXPECT_EQ(m_pMenu->m_vecMenuItem[1]->stCaption.m_strText.View(), u"Goods");
            EXPECT_EQ(m_pMenu->m_vecMenuItem[1]->stCaption.m_Color, c.goods);
            if (c.functions.size() > 2)
                EXPECT_EQ(m_pMenu->m_vecMenuItem[2]->stCaption.m_strText.View(), u"Storage");
        }
        m_pNpc->m_pNPCDescribe = nullptr;
        CNPCManager::Instance()->m_DescribeMap.Erase(uint32_t(kNpcId));
        m_pMenu->ClearData();
    }
}

// An NPC of one function, the sample tree's storekeeper (32.Des: the
// storage alone): the talk's start (54/0) skips the menu and asks for the
// storage at once (54/1: open function 5), in both menu modes.
TEST_F(NpcTalkTest, AOneFunctionNpcsTalkOpensItsFunctionWithoutTheMenu) {
    std::ifstream source(KorvansSourceDir() / "data" / "RiriData" / "Common1" / "NPCDescribe" / "32.Des");
    ASSERT_TRUE(source.good());
    std::stringstream keeper;
    keeper << source.rdbuf();
    WriteUtf16("RiriData/Common1/NPCDescribe/30.Des", keeper.str());
    KNPCDescribe loaded;
    ASSERT_EQ(loaded.LoadNPCDescribe(KBasicString(u"30")), 0);
    CNPCManager::Instance()->m_DescribeMap.InsertUnique(uint32_t(kNpcId), &loaded);
    m_pNpc->m_pNPCDescribe = &loaded;
    for (int32_t newMenu : {0, 1}) {
        SCOPED_TRACE(newMenu);
        Switches().Set(FO_ENABLENEWNPCMENU, newMenu);
        m_pMenu->ShowWindow(1, 0);
        Sent().Clear();
        CMessageWriter begin;
        begin.WriteU8(112);
        begin.WriteU8(0);
        begin.WriteZeros(2);
        begin.WriteU64(kNpcObject);
        EXPECT_EQ(Dispatch(54, 0, begin), 0);
        const std::vector<SSentGameMessage> sent = Npc54();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].byCmdType, 1);
        EXPECT_EQ(sent[0].payload, Func(5, 0, 0));
        EXPECT_TRUE(m_pMenu->IsHidden());
    }
    // The menu's own pawn form starts that one function as well and leaves
    // the menu hidden: it has no line to show.
    Switches().Set(FO_ENABLENEWNPCMENU, 0);
    m_pMenu->ShowWindow(1, 0);
    Sent().Clear();
    EXPECT_EQ(m_pMenu->ShowNpcMenu(m_pNpc), 1);
    const std::vector<SSentGameMessage> started = Npc54();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].byCmdType, 1);
    EXPECT_EQ(started[0].payload, Func(5, 0, 0));
    EXPECT_TRUE(m_pMenu->IsHidden()) << "no empty menu over the function's window";
    EXPECT_TRUE(m_pMenu->m_vecMenuItem.empty());
    m_pNpc->m_pNPCDescribe = nullptr;
    CNPCManager::Instance()->m_DescribeMap.Erase(uint32_t(kNpcId));
}

TEST_F(NpcTalkTest, IsEnableNpcFuncFollowsItsSwitch) {
    struct SCase {
        int32_t function;
        int32_t key;  // -1: no switch
    };
    for (const SCase& c : {SCase{19, FO_ENABLEJEWELARTISAN}, SCase{35, FO_GUILDSTORAGENPC}, SCase{59, FO_ENABLEGUIDE},
                           SCase{64, FO_ENABLECOUNTRYWAR}, SCase{63, FO_ENABLEPETTRAINING}, SCase{5, -1},
                           SCase{0, -1}}) {
        if (c.key >= 0) {
            Switches().Set(c.key, 0);
            EXPECT_EQ(m_pMenu->IsEnableNpcFunc(c.function), -1) << c.function;
            Switches().Set(c.key, 1);
        }
        EXPECT_EQ(m_pMenu->IsEnableNpcFunc(c.function), c.key >= 0 ? 0 : -1) << c.function;
    }
}

// The guild storage's function asks the guild first: no guild id or no
// guild refuses with 3037, a guild below level 2 with 3288; any other
// function passes unasked.
TEST_F(NpcTalkTest, TheGuildStoragesPreCheckWantsAGuildOfLevelTwo) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    struct SCase {
        uint64_t guildId;
        int32_t hasGuild;
        uint8_t level;
        int32_t result;
        const char16_t* refusal;  // the text id shown, or none
    };
    for (const SCase& c : {SCase{0, 1, 3, -1, u"3037"}, SCase{7, 0, 3, -1, u"3037"}, SCase{7, 1, 1, -1, u"3288"},
                           SCase{7, 1, 2, 0, nullptr}}) {
        SCOPED_TRACE(int(c.level));
        m_pPlayer->m_qwGuildID = c.guildId;
        guild->m_bHasGuild = c.hasGuild;
        guild->m_pGuildInfo->m_byLevel = c.level;
        CMissingNames::Reset();  // the sample tables hold neither text: each shown id is reported as missing
        EXPECT_EQ(m_pMenu->PreCheckNPCFunc(KOrvanNpcMenuDlg::eFunc_GuildStorage), c.result);
        for (const char16_t* id : {u"3037", u"3288"})
            EXPECT_EQ(CMissingNames::WasReported(eMissingName_Text, id), c.refusal && std::u16string_view(c.refusal) == id)
                << std::string(id, id + 4);
    }
    m_pPlayer->m_qwGuildID = 0;
    EXPECT_EQ(m_pMenu->PreCheckNPCFunc(5), 0);
}

// The guild's name change (48) is there while the main player is in a
// guild.
TEST_F(NpcTalkTest, TheGuildsNameChangeWantsAGuild) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    Switches().Set(FO_ENABLEGUILDCHANGENAME, 1);
    guild->m_bHasGuild = 0;
    EXPECT_EQ(m_pMenu->IsEnableNpcFunc(48), -1);
    guild->m_bHasGuild = 1;
    EXPECT_EQ(m_pMenu->IsEnableNpcFunc(48), 0);
}

TEST_F(NpcTalkTest, TheMissionLinesOfAReply) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    WriteAttr({MissionAttrRow(101), MissionAttrRow(102), MissionAttrRow(103, 0x08)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    CMissionMsgManager* names = MissionNames();
    for (int id : {101, 102, 103})
        names->SetQuestMsg(uint32_t(id), 1, KBasicString(u"M") + KBasicString(std::u16string(1, char16_t(u'0' + id % 10))),
                           0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    // The player holds 102 and 103; the elder has quest conditions for both
    // (its in-progress lines), and its reply lets 102 be handed in.
    m_pPlayer->GetMissionData(0)->wMissionID[0] = 102;
    m_pPlayer->GetMissionData(0)->wMissionID[1] = 103;
    CNPCClientQuestManager* clientQuests = Singletons().Fresh<CNPCClientQuestManager>();
    for (uint16_t id : {102, 103}) {
        SNPCClientQuest quest;
        quest.wNpcID = kNpcId;
        quest.wQuestID = id;
        quest.byType = ECQCT_LEVEL;
        clientQuests->AddQuest(quest);
    }
    SNpcTalkResponse reply;
    const SNpcTalkItem items[] = {{201, 0, 0, 103, 0}, {201, 0, 0, 101, 0}, {202, 0, 0, 102, 0}, {202, 0, 0, 101, 0}};
    reply.wCount = uint16_t(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) reply.arrItem[i] = items[i];
    EXPECT_EQ(m_pMenu->HandleMissionMsg_Parse(reply), 0);
    // One header (7114), then category 0: 101 offered, 102 to hand in (one
    // line: not also in progress; 101 is not held, so its 202 gives none);
    // then category 2: 103 held, so in progress, not offered.
    std::vector<int32_t> functions;
    for (const auto& line : m_pMenu->m_vecMenuItem) functions.push_back(line->nNpcFunc);
    EXPECT_EQ(functions, (std::vector<int32_t>{-1, 67, 65, 66}));
    EXPECT_EQ(m_pMenu->m_vecMenuItem[1]->dwTalkEntry.qwPARAM1, 101u);
    EXPECT_EQ(m_pMenu->m_vecMenuItem[2]->dwTalkEntry.qwPARAM1, 102u);
    ASSERT_NE(m_pMenu->m_vecMenuItem[3]->pMissionAttr, nullptr);
    EXPECT_EQ(m_pMenu->m_vecMenuItem[3]->pMissionAttr->nMissionID, 103);
    EXPECT_TRUE(m_pMenu->m_bHasCanAccept);
    // A reply with an objective (205) anywhere builds no line at all.
    m_pMenu->ClearData();
    reply.arrItem[2] = SNpcTalkItem{205, 0, 0, 1, 0};
    EXPECT_EQ(m_pMenu->HandleMissionMsg_Parse(reply), 0);
    EXPECT_TRUE(m_pMenu->m_vecMenuItem.empty());
}

// The reply's other parts: a random-group mission takes the random suffix
// (7111) whatever its category, the conversation header stands even when no
// conversation text is found, and of two descriptions the later one shows.
TEST_F(NpcTalkTest, RandomSuffixConversationHeaderAndTheLastDescription) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    Switches().Set(FO_ENABLENEWRANDOMMISSION, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    m_pMenu->InitWindow();
    ASSERT_NE(m_pMenu->m_pDescript, nullptr);
    Region().Set(0);
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n7020\tx\t0\t0\n7109\tx\t0\t0\n7111\tx\t0\t0\n7114\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome, "1\tone\n7020\tTalk\n7109\t (main)\n7111\t (random)\n7114\tMissions\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    WriteAttr({MissionAttrRow(101), MissionAttrRow(102)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    const KBasicString group[2] = {u"1", u"102"};
    ASSERT_EQ(m_pMissions->ReadMissionRandomGroupRow(group, 2), 0);
    CMissionMsgManager* names = MissionNames();
    for (uint32_t id : {101u, 102u})
        names->SetQuestMsg(id, 1, KBasicString(u"Hunt"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    CQuestMsgManager* texts = CQuestMsgManager::Instance();
    texts->SetMsg(KBasicString(u"900011"), KBasicString(u"First words"));
    texts->SetMsg(KBasicString(u"900012"), KBasicString(u"Last words"));
    SNpcTalkResponse reply;
    const SNpcTalkItem items[] = {{201, 0, 0, 101, 0}, {201, 0, 0, 102, 0}, {203, 0, 0, 900099, 0},
                                  {200, 0, 0, 900011, 0}, {200, 0, 0, 900012, 0}};
    reply.wCount = uint16_t(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) reply.arrItem[i] = items[i];
    EXPECT_EQ(m_pMenu->HandleMissionMsg_Parse(reply), 0);
    std::vector<std::pair<int32_t, std::u16string>> lines;
    for (const auto& line : m_pMenu->m_vecMenuItem)
        lines.emplace_back(line->nNpcFunc, std::u16string(line->stCaption.m_strText.View()));
    // The conversation's header stands, though its one text is missing.
    EXPECT_EQ(lines, (std::vector<std::pair<int32_t, std::u16string>>{
                         {-1, u"Missions"}, {67, u"Hunt (main)"}, {67, u"Hunt (random)"}, {-1, u"Talk"}}));
    KBasicString description;
    m_pMenu->m_pDescript->DebugGetVecSeparateText(description);
    EXPECT_NE(std::u16string(description.View()).find(u"Last words"), std::u16string::npos);
    EXPECT_EQ(std::u16string(description.View()).find(u"First words"), std::u16string::npos);
}

// A mission line takes the colour of its name's key in the mission string
// table, a conversation line that of its quest message: the colour record
// (alpha, red, green, blue) read from its 32-bit form, first byte first. A
// name whose key has no colour leaves the line opaque white.
TEST_F(NpcTalkTest, MissionAndConversationLinesTakeTheirTextsColours) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    Region().Set(0);
    GameTextTables tables;
    tables.Set(GameTextTables::kMissionKeys, "K_HUNT\t100\n");
    tables.Set(GameTextTables::MissionTrans(0, 0), "100\tHunt\t10\t20\t30\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    WriteAttr({MissionAttrRow(101), MissionAttrRow(102)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    CMissionMsgManager* names = MissionNames();
    names->SetQuestMsg(101, 1, KBasicString(u"Hunt"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString(u"K_HUNT"));
    names->SetQuestMsg(102, 1, KBasicString(u"Walk"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString(u"K_NONE"));
    uint32_t record = 0;
    ASSERT_EQ(names->GetQuestMsgColor(101, record), 0);
    CQuestMsgManager* texts = CQuestMsgManager::Instance();
    texts->SetMsg(KBasicString(u"900011"), KBasicString(u"Words"));
    texts->SetMsgColor(KBasicString(u"900011"), record);
    SNpcTalkResponse reply;
    const SNpcTalkItem items[] = {{201, 0, 0, 101, 0}, {201, 0, 0, 102, 0}, {203, 0, 0, 900011, 0}};
    reply.wCount = uint16_t(std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) reply.arrItem[i] = items[i];
    EXPECT_EQ(m_pMenu->HandleMissionMsg_Parse(reply), 0);
    ASSERT_EQ(m_pMenu->m_vecMenuItem.size(), 5u);  // header, 101, 102, header, the words
    const KColor hunt{255, 10, 20, 30};
    const KColor white{255, 255, 255, 255};
    EXPECT_EQ(m_pMenu->m_vecMenuItem[1]->stCaption.m_Color, hunt) << "the name key's colour";
    EXPECT_EQ(m_pMenu->m_vecMenuItem[2]->stCaption.m_Color, white) << "a key without a colour";
    EXPECT_EQ(m_pMenu->m_vecMenuItem[4]->nNpcFunc, 68);
    EXPECT_EQ(m_pMenu->m_vecMenuItem[4]->stCaption.m_Color, hunt) << "the quest message's colour";
}

// A reply after a hand-in (talk action 2) with two offered missions: the
// title becomes the name of the mission the talk code names, and with the
// automatic menu on the first offered line in display order goes straight
// to the talk window (its name line, the offer page asked for) and the menu
// hides. After an accept with nothing left to offer, the menu ends the talk
// while the description window is hidden; a reply that is not a mission
// talk keeps the NPC's name as the title.
TEST_F(NpcTalkTest, AReplyAfterAHandInOpensTheFirstOfferOrEndsTheTalk) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    Switches().Set(FO_ENABLEAUTOMISSIONMENU, 1);
    KOrvanNPCTalkDlg* talk = MakeTalk();
    ASSERT_NE(talk, nullptr);
    WriteAttr({MissionAttrRow(101), MissionAttrRow(102)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    CMissionMsgManager* names = MissionNames();
    names->SetQuestMsg(101, 1, KBasicString(u"Alpha"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    names->SetQuestMsg(102, 1, KBasicString(u"Beta"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
    m_pNpc->m_strNickName = u"Elder";
    m_pMenu->AddStaticText(KBasicString(u"title"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    auto reply = std::make_unique<SNpcTalkResponse>();
    // Offered in the reply's order 102, 101: the menu lists them so.
    reply->arrItem[0] = SNpcTalkItem{201, 0, 0, 102, 0};
    reply->arrItem[1] = SNpcTalkItem{201, 0, 0, 101, 0};
    reply->wCount = 2;
    reply->wNpcID = 1;
    reply->dwTalkCode = 1011;
    m_pMenu->m_nTalkAction = 2;
    Sent().Clear();
    m_pMenu->SetNPCMenu2(std::move(reply));
    ASSERT_GT(m_pMenu->m_vecStaticText.Count(), 0);
    EXPECT_EQ(m_pMenu->m_vecStaticText[0]->m_strText, KBasicString(u"Alpha")) << "the mission 1011 / 10 names";
    ASSERT_NE(m_pMenu->m_pFirstCanAccept, nullptr);
    EXPECT_EQ(m_pMenu->m_pFirstCanAccept->dwTalkEntry.qwPARAM1, 102u);
    EXPECT_TRUE(m_pMenu->IsHidden());
    EXPECT_EQ(talk->m_pContent->m_strNamePicture, KBasicString(u"MISSION.MIS008"));
    EXPECT_NE(std::u16string(talk->m_pContent->m_strName.View()).find(u"Beta"), std::u16string::npos);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 56);
    EXPECT_EQ(Sent().Sent()[0].payload[1], 4) << "a mission page";
    EXPECT_EQ(Sent().Sent()[0].payload[2], 102) << "the first offer in display order";

    // After an accept, nothing offered: the menu closes and ends the talk
    // only while the description window is hidden; the title stays the
    // NPC's when the reply is not a mission talk.
    auto* description = UI().Manager()->CreateKDialog(u"KOrvanTextImageDescriptionDlg", 0, 0, 300, 300, 2, 1, 1);
    ASSERT_NE(description, nullptr);
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        description->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
        m_pMenu->m_nTalkAction = 1;
        auto plain = std::make_unique<SNpcTalkResponse>();
        plain->wNpcID = 0;
        plain->dwItemID = 0;
        m_pMenu->SetNPCMenu2(std::move(plain));
        EXPECT_EQ(m_pMenu->m_vecStaticText[0]->m_strText, KBasicString(u"Elder"));
        EXPECT_EQ(m_pMenu->IsHidden(), !shown);
        EXPECT_EQ(m_pMenu->m_nTalkAction, shown ? 1 : 0);
    }
}

TEST_F(NpcTalkTest, LinesAreLaidOutFrom160AndCutAt426) {
    // A layout's worth of line buttons and a scroll bar.
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    for (int j = 0; j < 13; ++j) m_pMenu->AddClientWindow(u"KTextButton", 32, 160, 265, 22, 0, 1);
    m_pMenu->AddClientWindow(u"KScrollBar", 300, 160, 16, 260, 0, 1);
    m_pMenu->InitWindow();
    ASSERT_NE(m_pMenu->m_pLineButton[12], nullptr);
    const KColor white{255, 255, 255, 255};
    m_pMenu->AddData(-1, KBasicString(u"Services"), 0, nullptr, 0, white);
    for (int i = 1; i <= 11; ++i) m_pMenu->AddData(5, KBasicString(u"Storage"), 0, nullptr, 0, white);
    m_pMenu->AddData(112, KBasicString(u"refused"), 0, nullptr, 0, white);
    ASSERT_EQ(m_pMenu->m_vecMenuItem.size(), 12u);
    m_pMenu->RefreshTxtBtnState();
    // The header takes 30, each line 25: line k at 190 + 25 (k - 1); the
    // tenth line (y 415 + 22 > 426) and later stay hidden.
    EXPECT_TRUE(m_pMenu->m_pLineButton[0]->IsHidden());
    EXPECT_EQ(m_pMenu->m_pLineButton[1]->m_nY, 190);
    EXPECT_FALSE(m_pMenu->m_pLineButton[1]->IsHidden());
    EXPECT_EQ(m_pMenu->m_pLineButton[9]->m_nY, 390);
    EXPECT_FALSE(m_pMenu->m_pLineButton[9]->IsHidden());
    EXPECT_TRUE(m_pMenu->m_pLineButton[10]->IsHidden());
    EXPECT_TRUE(m_pMenu->m_pLineButton[12]->IsHidden()) << "no line for it";
    EXPECT_EQ(m_pMenu->m_pLineButton[1]->m_nParam, 1);
    // A long list scrolls past 255 lines.
    for (int i = 0; i < 300; ++i) m_pMenu->AddData(5, KBasicString(u"Storage"), 0, nullptr, 0, white);
    m_pMenu->OnScrollBarNotify(280);
    EXPECT_EQ(m_pMenu->m_byTopLine, 280);
    EXPECT_EQ(m_pMenu->m_pLineButton[0]->m_nParam, 280);
}

// The in-progress line opens the quest log on its mission and leaves the
// way back: closing the quest log under the new menu shows the menu again.
TEST_F(NpcTalkTest, AnInProgressLineOpensTheQuestLogThatLeadsBackToTheMenu) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    WriteAttr({MissionAttrRow(101)});
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    auto* questLog = dynamic_cast<KOrvanRecordDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRecordDlg", 0, 0, 420, 500, 2, 0, 0));
    ASSERT_NE(questLog, nullptr);
    questLog->ShowWindow(eShow_Hide, 0);
    m_pMenu->AddData(KOrvanNpcMenuDlg::eFunc_InProcess, KBasicString(u"Hunt"), 101, nullptr, 0,
                     KColor{255, 255, 255, 255});
    m_pMenu->ShowWindow(eShow_Show, 0);
    m_pMenu->OnCommand(eCmd_LClick, 0);
    EXPECT_TRUE(m_pMenu->IsHidden());
    EXPECT_FALSE(questLog->IsHidden());
    // No talking NPC left: the menu is shown as it stands.
    m_pMenu->SetTalkNpcID(0);
    questLog->ShowWindow(eShow_Hide, 0);
    EXPECT_FALSE(m_pMenu->IsHidden()) << "closing the quest log shows the menu again";
    EXPECT_EQ(questLog->m_bBackToNpcMenu, 0);
}

// A header's caption is drawn by the menu itself, live over its cached
// picture and under its children: at the button's place, in size 18 and
// the header colour (the window's alpha, red 255, green 202, blue 140).
TEST_F(NpcTalkTest, HeaderCaptionsAreDrawnLiveUnderTheChildren) {
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    for (int j = 0; j < 13; ++j) m_pMenu->AddClientWindow(u"KTextButton", 32, 160, 265, 22, 0, 1);
    m_pMenu->AddClientWindow(u"KScrollBar", 300, 160, 16, 260, 0, 1);
    m_pMenu->InitWindow();
    m_pMenu->MoveTo(40, 30, 0);
    const KColor white{255, 255, 255, 255};
    m_pMenu->AddData(-1, KBasicString(u"Services"), 0, nullptr, 0, white);
    m_pMenu->AddData(5, KBasicString(u"Storage"), 0, nullptr, 0, white);
    m_pMenu->RefreshTxtBtnState();
    m_pMenu->ShowWindow(eShow_Show, 0);
    // A child that draws a text of its own on the screen each frame.
    SLiveTextChild child;
    m_pMenu->AttachClientWindow(&child);
    EngineTestRenderer renderer;
    m_pMenu->RenderWindow(KPoint{0, 0}, 0);
    child.DetachFrom(m_pMenu);
    // Where each text was drawn: in the cache or on the screen, in order.
    std::vector<std::tuple<std::u16string, bool, double, double, double, double, double>> texts;
    bool inCache = false;
    size_t header = 0, live = 0;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") inCache = true;
        else if (call.name == "RestoreRenderTarget") inCache = false;
        else if (call.name == "DrawText") {
            if (call.text == u"Services") header = texts.size() + 1;
            if (call.text == u"live" && !inCache) live = texts.size() + 1;
            texts.emplace_back(call.text, inCache, call.args[0], call.args[1], call.args[2], call.args[5],
                               call.args[4]);
        }
    }
    ASSERT_NE(header, 0u) << "the header caption is drawn";
    const auto& drawn = texts[header - 1];
    EXPECT_FALSE(std::get<1>(drawn)) << "live, not into the cache";
    EXPECT_EQ(std::get<2>(drawn), 40 + 32);
    EXPECT_EQ(std::get<3>(drawn), 30 + 160);
    const double argb = double(m_pMenu->GetAlphaLevel(0)) * 16777216.0 + 255 * 65536.0 + 202 * 256.0 + 140;
    EXPECT_EQ(std::get<4>(drawn), argb);
    EXPECT_EQ(std::get<5>(drawn), 18);
    EXPECT_EQ(std::get<6>(drawn), 0) << "blended over the screen (text flag 0)";
    ASSERT_NE(live, 0u) << "the live child drew";
    EXPECT_LT(header, live) << "the header under the live children";
}

// The header caption the menu draws is the button's caption: in an English
// region a header too long for its button is drawn cut with "...", as the
// text button cut it, not as the line's whole text.
TEST_F(NpcTalkTest, AHeaderCaptionIsDrawnAsItsButtonCutIt) {
    Region().Set(3);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    for (int j = 0; j < 13; ++j) m_pMenu->AddClientWindow(u"KTextButton", 32, 160, 120, 22, 0, 1);
    m_pMenu->AddClientWindow(u"KScrollBar", 300, 160, 16, 260, 0, 1);
    m_pMenu->InitWindow();
    ASSERT_EQ(m_pMenu->m_pLineButton[0]->m_nWidth, 120) << "English: the layout's width";
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    const std::u16string whole = u"The services of the elder of the village";
    m_pMenu->AddData(-1, KBasicString(whole.c_str()), 0, nullptr, 0, KColor{255, 255, 255, 255});
    m_pMenu->RefreshTxtBtnState();
    const std::u16string cut(m_pMenu->m_pLineButton[0]->m_Caption.m_strText.View());
    ASSERT_NE(cut, whole) << "the button cut the caption";
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
    m_pMenu->ShowWindow(eShow_Show, 0);
    renderer.m_vecCalls.clear();
    m_pMenu->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::u16string> drawn;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls)
        if (call.name == "DrawText") drawn.push_back(call.text);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), cut), drawn.end()) << "the button's caption";
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), whole), drawn.end()) << "not the line's whole text";
}

// A shown line's caption takes its line's colour (a describe file's
// MSGCOLOR, a mission name's colour) in the English regions too, where the
// text button's SetTxt takes only the text and its place from the record.
TEST_F(NpcTalkTest, ALinesColourReachesItsButtonInEveryRegion) {
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    for (int j = 0; j < 13; ++j) m_pMenu->AddClientWindow(u"KTextButton", 32, 160, 265, 22, 0, 1);
    m_pMenu->AddClientWindow(u"KScrollBar", 300, 160, 16, 260, 0, 1);
    m_pMenu->InitWindow();
    const KColor red{255, 200, 20, 30};
    m_pMenu->AddData(5, KBasicString(u"Storage"), 0, nullptr, 0, red);
    for (int region : {0, 3}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        m_pMenu->m_pLineButton[0]->m_Caption.m_Color = KColor{255, 255, 255, 255};
        m_pMenu->RefreshTxtBtnState();
        EXPECT_EQ(m_pMenu->m_pLineButton[0]->m_Caption.m_Color, red);
        EXPECT_EQ(std::u16string(m_pMenu->m_pLineButton[0]->m_Caption.m_strText.View()), u"Storage");
    }
}

// FORFEIT carries string 9208 while the player is in a battleground; the
// wheel stops at 0 and at the range; Escape ends the talk.
TEST_F(NpcTalkTest, ForfeitInABattlegroundTheWheelsBoundsAndEscape) {
    Region().Set(0);
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n9208\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome, "1\tone\n9208\t (battle)\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    for (int b = 0; b < KOrvanNpcMenuDlg::kMaxLineButtons; ++b) m_pMenu->AddClientWindow(u"KTextButton", 32, 160, 265, 20, 0, 1);
    m_pMenu->AddClientWindow(u"KScrollBar", 300, 160, 19, 260, 0, 1);
    m_pMenu->InitWindow();
    ASSERT_NE(m_pMenu->m_pScrollBar, nullptr);
    m_pMenu->AddData(KOrvanNpcMenuDlg::eFunc_Forfeit, KBasicString(u"Give up"), 0, nullptr, 0, KColor{255, 255, 255, 255});
    m_pPlayer->TeamState().m_wBattleGroundState = 2;
    m_pMenu->AddData(KOrvanNpcMenuDlg::eFunc_Forfeit, KBasicString(u"Give up"), 0, nullptr, 0, KColor{255, 255, 255, 255});
    m_pPlayer->TeamState().m_wBattleGroundState = 0;
    ASSERT_EQ(m_pMenu->m_vecMenuItem.size(), 2u);
    EXPECT_EQ(m_pMenu->m_vecMenuItem[0]->stCaption.m_strText, KBasicString(u"Give up"));
    EXPECT_EQ(m_pMenu->m_vecMenuItem[1]->stCaption.m_strText, KBasicString(u"Give up (battle)"));

    for (int i = 0; i < 12; ++i) m_pMenu->AddData(7, KBasicString(u"line"), 0, nullptr, 0, KColor{255, 255, 255, 255});
    ASSERT_EQ(m_pMenu->ScrollRange(), 4);  // 14 lines, 11 shown
    m_pMenu->OnMouseWheel(120);
    EXPECT_EQ(m_pMenu->m_byTopLine, 0) << "wheel up at 0 keeps 0";
    for (int i = 0; i < 6; ++i) m_pMenu->OnMouseWheel(-120);
    EXPECT_EQ(m_pMenu->m_byTopLine, 4) << "wheel down stops at the range";
    m_pMenu->OnMouseWheel(-120);
    EXPECT_EQ(m_pMenu->m_byTopLine, 4);

    // Escape hides the menu, forgets the talk action and ends the talk
    // with 54/3, function 112.
    m_pMenu->ShowWindow(eShow_Show, 0);
    m_pMenu->m_nTalkAction = 2;
    Sent().Clear();
    m_pMenu->OnCancel();
    EXPECT_TRUE(m_pMenu->IsHidden());
    EXPECT_EQ(m_pMenu->m_nTalkAction, 0);
    EXPECT_EQ(Npc54(), (std::vector<SSentGameMessage>{{3, 54, 3, Func(112, 0, 0)}}));
}

// The function-limit records: a player at (or below) the record's level is
// refused, one above it passes unless a mission flag of the record is not
// set; another function and the switch off always pass. The title is
// given as the talking NPC's name only while that NPC is in view.
TEST_F(NpcTalkTest, TheLimitRecordsRefuseUpToTheirLevelAndWithoutTheirFlags) {
    ASSERT_EQ(m_pPlayer->GetLev(), 10);
    CNPCManager* npcs = CNPCManager::Instance();
    npcs->ClearLimitNPCFunctionData();
    while (npcs->m_vecLimitNPCFunction.Count() <= int32_t(kNpcId)) npcs->m_vecLimitNPCFunction.PushBack(nullptr);
    auto* list = new KVector<SLimitNPCFunctionData*>;
    auto* record = new SLimitNPCFunctionData;
    record->wNpcID = kNpcId;
    record->m_eNPCFunc = 5;
    record->m_byLevelLimit = 10;
    list->PushBack(record);
    npcs->m_vecLimitNPCFunction[kNpcId] = list;
    EXPECT_EQ(m_pMenu->IsLimitNPCFunctionPermitOpen(5, m_pNpc), 1) << "switch off";
    Switches().Set(FO_ENABLELIMITNPCFUNCTION, 1);
    EXPECT_EQ(m_pMenu->IsLimitNPCFunctionPermitOpen(5, m_pNpc), 0) << "level equal to the record's";
    EXPECT_EQ(m_pMenu->IsLimitNPCFunctionPermitOpen(6, m_pNpc), 1) << "another function";
    record->m_byLevelLimit = 9;
    EXPECT_EQ(m_pMenu->IsLimitNPCFunctionPermitOpen(5, m_pNpc), 1);
    record->m_vecMission.PushBack(uint16_t(77));
    EXPECT_EQ(m_pMenu->IsLimitNPCFunctionPermitOpen(5, m_pNpc), 0) << "a mission flag not set";
    npcs->ClearLimitNPCFunctionData();

    KBasicString name(u"untouched");
    EXPECT_EQ(m_pMenu->GetTalkNpcName(name), 0);
    m_pMenu->SetTalkNpcID(0x0102030405060708ull);
    name = KBasicString(u"untouched");
    EXPECT_EQ(m_pMenu->GetTalkNpcName(name), -1);
    EXPECT_EQ(name, KBasicString(u"untouched"));
    m_pMenu->SetTalkNpcID(kNpcObject);
}

// The new menu binds 11 line buttons, the child after them is its scroll
// bar, shown; outside the English regions every line button is 265 wide.
TEST_F(NpcTalkTest, TheNewMenuBindsElevenButtonsShowsItsBarAndWidensOutsideEnglish) {
    Switches().Set(FO_ENABLENEWNPCMENU, 1);
    Region().Set(0);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    m_pMenu->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
    std::vector<KWindowBase*> buttons;
    for (int b = 0; b < KOrvanNpcMenuDlg::kNewMenuLineButtons; ++b)
        buttons.push_back(m_pMenu->AddClientWindow(u"KTextButton", 32, 160, 200, 20, 0, 1));
    KWindowBase* bar = m_pMenu->AddClientWindow(u"KScrollBar", 300, 160, 19, 260, 0, 1);
    bar->ShowWindow(eShow_Hide, 0);
    m_pMenu->InitWindow();
    EXPECT_EQ(static_cast<KWindowBase*>(m_pMenu->m_pScrollBar), bar);
    EXPECT_FALSE(bar->IsHidden());
    for (int b = 0; b < KOrvanNpcMenuDlg::kNewMenuLineButtons; ++b) {
        EXPECT_EQ(static_cast<KWindowBase*>(m_pMenu->m_pLineButton[b]), buttons[size_t(b)]);
        EXPECT_EQ(buttons[size_t(b)]->m_nWidth, 265);
        buttons[size_t(b)]->m_nWidth = 200;
    }
    EXPECT_EQ(m_pMenu->m_pLineButton[11], nullptr);
    Region().Set(3);
    m_pMenu->InitWindow();
    EXPECT_EQ(buttons[0]->m_nWidth, 200) << "an English region keeps the layout's width";
}

// Showing the menu plays its show sound (once a conversation, the window
// manager's rule); hiding it plays nothing.
TEST_F(NpcTalkTest, ShowingTheMenuPlaysItsShowSound) {
    KOrvansWindowManager* windows = KOrvansWindowManager::Exists() ? KOrvansWindowManager::Instance()
                                                                   : Singletons().Fresh<KOrvansWindowManager>();
    windows->SetNpcMenuSoundPlayed(0);
    std::vector<std::u16string> played;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&played](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
        });
    m_pMenu->m_strShowSound = u"SND.OPEN";
    m_pMenu->ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(played.empty());
    m_pMenu->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(played, std::vector<std::u16string>{u"SND|OPEN"});
    m_pMenu->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(played.size(), 1u);
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

// Only an NPC proper is the talking NPC: a player pawn under the id gives
// none, with its notice.
TEST_F(NpcTalkTest, APlayerUnderTheTalkIdIsNoTalkingNpc) {
    constexpr uint64_t kPlayerObject = 0x0A0B0C0D00000001ull;
    Bridge().BindKActor(uint32_t(kPlayerObject), uint32_t(kPlayerObject >> 32), m_pPlayer.get());
    DebugLevel().Show(true);
    KLogCapture log;
    m_pMenu->SetTalkNpcID(kPlayerObject);
    EXPECT_EQ(m_pMenu->GetTalkNpcPawn(), nullptr);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug: KOrvanNpcMenuDlg::GetTalkNpcPawn() NULL")) << log.Dump();
    // An id not in view gives the second notice; no talk (id 0) gives null
    // without one.
    for (uint64_t id : {uint64_t(0), uint64_t(0x0102030400000009ull)}) {
        SCOPED_TRACE(id);
        KLogCapture unknown;
        m_pMenu->SetTalkNpcID(id);
        EXPECT_EQ(m_pMenu->GetTalkNpcPawn(), nullptr);
        EXPECT_EQ(unknown.Contains(u"ShowGameMessage Debug: KOrvanNpcMenuDlg::GetTalkNpcPawn()2 NULL"), id != 0)
            << unknown.Dump();
    }
    m_pMenu->SetTalkNpcID(kNpcObject);
    EXPECT_EQ(m_pMenu->GetTalkNpcPawn(), m_pNpc);
    Bridge().UnBind(uint32_t(kPlayerObject), uint32_t(kPlayerObject >> 32));
}

}  // namespace

// The siege workshop (function 53) opens the siege manufacture window with
// the input focus, also when its layout keeps it from taking the keys as it
// is shown, as the emotion window's macro does.
// The workshops' windows take the keys as they open, even where their
// layout keeps them from taking them as they are shown; the deity-key
// repair window (27, with the deity-key flag) is shown and focused even
// when it is already up.
TEST_F(NpcTalkTest, TheWorkshopsOpenTheirWindowsWithTheInputFocus) {
    const struct {
        uint8_t function;
        uint16_t dialog;
        bool alreadyShown;  // shown (and then left) before the talk's function
    } cases[] = {{53, 808, false}, {13, 773, false}, {16, 773, false}, {27, 265, true}};
    m_pPlayer->SetGameFunctionFlag(6, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.function));
        KDialogBase* window = UI().Manager()->GetDialog(c.dialog);
        if (!window) window = UI().Dialog(c.dialog, 0, 0, 100, 100, 2, 1);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(UI().Manager()->GetDialog(c.dialog), window);
        window->ShowWindow(eShow_Hide, 0);
        if (c.alreadyShown) {
            window->ShowWindow(eShow_Show, 0);
        } else {
            window->m_bNeedKeyFocus = 0;
        }
        m_pMenu->ObtainFocus();
        ASSERT_NE(KWindowManager::GetFocus(), window);
        const uint8_t payload[] = {c.function, 0};
        CMessageReader message(payload, sizeof payload);
        m_pPlayer->S2CNpcTalk_BeginFunc(message);
        EXPECT_FALSE(window->IsHidden());
        EXPECT_EQ(KWindowManager::GetFocus(), window);
    }
}
