// The quest log as a player meets it: the login lists fill the pages by
// catalog, a click fills the detail view, progress colours the line, the
// give-up box sends 56/2 and the answer removes line and detail; the list
// box's order, folding, rows and scrolling; page 4's random missions; bad
// input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/MissionTipHooks.h"
#include "BackPictureTestSupport.h"
#include "HelpWindowTestSupport.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "render/CutPicture.h"
#include "ui/KSpellTileFun.h"
#include "MissionTestSupport.h"
#include "MissionWorld.h"
#include "WindowTestSupport.h"
#include "ui/KRichEditor.h"
#include "missions/NPCClientQuestManager.h"
#include "world/NPCManager.h"
#include "world/MapManager.h"
#include "ui/KOrvanRichEditor.h"
#include "base/FunctionBarHooks.h"
#include "base/GamePlaySettings.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KConfigTokenBase.h"
#include "guild/GuildManager.h"
#include "hud/KMissionTip.h"
#include "hud/KOrvanFunctionDlg.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "input/InputManager.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionListBox.h"
#include "ui/KDragDrop.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionMessages.h"
#include "missions/PlayerMissionState.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KCheckBox.h"
#include "ui/KGameButtons.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr const char* kQuestLogTexts[][2] = {
    {"2400", " down"},  {"7002", " EXP"},       {"7004", "Missions"}, {"7005", "Lv"},        {"7008", "New: "},
    {"7014", "!"},      {"7021", "Objective"},  {"7022", "Story"},    {"7024", "Rewards"},   {"7025", "You get"},
    {"7030", "Drop "},  {"7031", "Needs"},      {"7039", "-done"},    {"7040", "Slay "},     {"7041", "Money"},
    {"7061", "Main"},   {"7065", " (bonus lost)"}, {"7096", "Report to "}, {"14169", "Your missions"},
    {"51602", "Choose a reward"},
};

SMissionProgressEntry LogEntry(uint16_t slot, uint16_t id, uint8_t first = 0) {
    SMissionProgressEntry e;
    e.wQuestIndex = slot;
    e.wMissionID = id;
    e.byProgress[0] = first;
    return e;
}

struct SLogFixInit {
    std::vector<SMissionProgressEntry> entries;
    void Write(CMessageWriter& w) const {
        SMissionFixInitHead{eMISSION_LoginInit, uint8_t(entries.size()), 0}.Write(w);
        for (const SMissionProgressEntry& e : entries) e.Write(w);
    }
};

SMissionChangeRecord LogChange(uint8_t act, uint16_t slot, uint16_t id, uint8_t first = 0) {
    SMissionChangeRecord r;
    r.byActType = act;
    r.wQuestIndex = slot;
    r.wMissionID = id;
    r.byProgress[0] = first;
    return r;
}

class QuestLogTest : public MissionFilesTest {
protected:
    QuestLogTest()
        : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0), m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        GameTextTables tables;
        std::string base = "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1233\tx\t0\t0\n"
                           "1296\tx\t0\t0\n"
                           "1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n";
        std::string home = "#id\ttext\n1\tHello %s\n2\tDone\n1199\t%d seconds\n1233\tOut of step: %d\n"
                           "1296\tOK\n1297\tCancel\n1298\tYes\n"
                           "1299\tNo\n";
        for (const auto& t : kQuestLogTexts) {
            base += std::string(t[0]) + "\tx\t0\t0\n";
            home += std::string(t[0]) + "\t" + t[1] + "\n";
        }
        tables.Set(GameTextTables::kBase, base);
        tables.Set(GameTextTables::kHome, home);
        tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        WriteAttr({MissionAttrRow(60), MissionAttrRow(61, 0x02), MissionAttrRow(62)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        m_pQuests = Singletons().Fresh<CMissionMsgManager>();
        Quest(60, u"Q1", u"Hunt", u"Slay two wolves.");
        Quest(61, u"Q2", u"Hunt", u"Slay a bear.");
        Quest(62, u"Q3", u"Home", u"Go home.");
        Need(60, eXQCT_RequestKill, 40, 2);
        Need(61, eXQCT_RequestKill, 40, 1);
        Reward(60, eXQCT_RewardGold, 1234, 0);
        Reward(60, eXQCT_RewardExp, 50, 0);
        AddNpcs({40});
        CNPCManager::Instance()->m_vecNPCData[40]->m_strName = u"Wolf";
        Singletons().Fresh<CNPCClientQuestManager>();
        KPlayerBase& player = StartPlayer(30);
        player.m_bMainPlayer = 1;
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 40, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pLog = BuildLog();
    }

    void Quest(uint16_t id, const char16_t* name, const char16_t* catalog, const char16_t* objective) {
        m_pQuests->SetQuestMsg(id, 3, KBasicString(name), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
        m_pQuests->SetClass(id, 1, KBasicString(catalog));
        m_pQuests->SetObjective(id, KBasicString(objective));
    }
    void Need(uint16_t quest, uint8_t kind, int64_t value, int64_t count) {
        SQuestCondition c;
        c.byType = kind;
        c.nValue = value;
        c.nCount = count;
        m_pQuests->SetRequest(quest, c);
    }
    void Reward(uint16_t quest, uint8_t kind, int64_t value, int64_t count) {
        SQuestCondition c;
        c.byType = kind;
        c.nValue = value;
        c.nCount = count;
        m_pQuests->SetReward(quest, c);
    }
    // The quest log with its layout's children, in the layout's order.
    // A log made by name only (not the window manager's) for layouts of
    // fewer children.
    // With tipBoxes the layout of ENABLENEWMISSIONTIP: each list begins with
    // its check-all box and the log has no show-tip caption and box.
    KOrvanRecordDlg* BuildLog(int32_t pages = 4, bool registered = true, bool tipBoxes = false) {
        KObject* made = registered ? UI().Manager()->CreateKDialog(u"KOrvanRecordDlg", 0, 0, 420, 500, 2, 0, 0)
                                   : KObject::CreateObject(u"KOrvanRecordDlg");
        EXPECT_NE(made, nullptr);
        auto* log = static_cast<KOrvanRecordDlg*>(made);
        log->AddClientWindow(u"KWindowBase", 0, 0, 420, 30, 0, 1);
        log->AddClientWindow(u"KButton", 330, 466, 80, 24, 0, 1);
        log->AddClientWindow(u"KWindowBase", 10, 60, 400, 400, 0, 1);
        for (int32_t i = 0; i < pages; ++i) {
            log->AddClientWindow(u"KButton", 10 + 100 * i, 34, 96, 24, 0, 1);
            KWindowBase* page = log->AddClientWindow(u"KMissionTypePage", 10, 62, 400, 400, 0, 0);
            KWindowBase* list = page->AddClientWindow(u"KMissionListBox", 0, 0, 400, 120, 0, 0);
            if (tipBoxes) list->AddClientWindow(u"KCheckBox", 4, 4, 12, 12, 0, 1);
            list->AddClientWindow(u"KButton", 4, 4, 15, 13, 0, 1);
            list->AddClientWindow(u"KScrollBar", 384, 16, 16, 101, 0, 1);
            list->InitWindow();
            KWindowBase* detail = page->AddClientWindow(u"KMissionDetail", 0, 126, 400, 267, 0, 0);
            detail->AddClientWindow(u"KOrvanRichEditor", 8, 0, 370, 16, 0, 1);
            detail->AddClientWindow(u"KOrvanRichEditor", 8, 0, 370, 16, 0, 1);
            detail->AddClientWindow(u"KMissionRequire", 4, 0, 376, 0, 0, 1);
            detail->AddClientWindow(u"KMissionReward", 4, 0, 376, 0, 0, 1);
            detail->AddClientWindow(u"KScrollBar", 384, 0, 16, 267, 0, 1);
            detail->AddClientWindow(u"KSimplePicture", 0, 0, 16, 16, 0, 1);
            detail->InitWindow();
            static_cast<KMissionDetail*>(detail)->ClearDetailData();
            page->InitWindow();
        }
        if (pages == 4) {
            if (!tipBoxes) {
                log->AddClientWindow(u"KWindowBase", 34, 470, 80, 16, 0, 1);
                log->AddClientWindow(u"KCheckBox", 14, 470, 16, 16, 0, 1);
            }
            for (int32_t i = 0; i < 3; ++i) log->AddClientWindow(u"KButton", 150 + 90 * i, 466, 80, 24, 0, 1);
        }
        log->InitWindow();
        return log;
    }
    int Login(const std::vector<SMissionProgressEntry>& entries) {
        CMessageWriter payload;
        SLogFixInit{entries}.Write(payload);
        for (size_t i = 0; i < entries.size(); ++i) {
            m_pPlayer->GetMissionData(0)->wMissionID[entries[i].wQuestIndex] = 0;
        }
        return Dispatch(eMainFuncType_Mission, 3, payload);
    }
    KMissionListBox* List(int32_t page = 0) { return m_pLog->m_pMissionTypePage[page]->m_pMissionListBox; }
    KMissionDetail* Detail(int32_t page = 0) { return m_pLog->m_pMissionTypePage[page]->m_pMissionDetail; }
    std::vector<std::u16string> Drawn(KWindowBase* window) {
        m_Renderer.ClearCalls();
        window->RenderWindow(KPoint{0, 0}, 1);
        std::vector<std::u16string> out;
        for (const auto& call : m_Renderer.Calls("DrawText")) out.push_back(call.text);
        return out;
    }
    static bool Has(const std::vector<std::u16string>& texts, const std::u16string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Clicks a listed line as the player does: the line button's command.
    void Click(uint32_t missionId, int32_t page = 0) {
        SMISSIONLISTBOXINFO* line = nullptr;
        ASSERT_GE(List(page)->QueryMissionCatalog(missionId, line), 0);
        ASSERT_NE(line->pButton, nullptr);
        List(page)->OnCommand(line->pButton->LClickCommandWord(), line->pButton->m_nParam);
    }

    // The function bar with its twelve buttons and its mission tip panel,
    // both set up; null when the bar is not made. 'panel' (when given) gets
    // the panel.
    KOrvanFunctionDlg* FunctionBarWithTipPanel(KWindowBase** panel = nullptr) {
        auto* bar = static_cast<KOrvanFunctionDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanFunctionDlg", 0, 716, 1024, 52, 2, 0, 0));
        if (!bar) return nullptr;
        for (int32_t i = 0; i < 12; ++i) bar->AddClientWindow(u"KButton", 30 * i, 18, 30, 30, 0, 1);
        KWindowBase* tips = bar->AddClientWindow(u"KTotalMissionTipControlPanel", 741, -496, 220, 300, 0, 0);
        tips->InitWindow();
        bar->InitWindow();
        if (panel) *panel = tips;
        return bar;
    }

    HudTestRenderer m_Renderer;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CMissionManager* m_pMissions = nullptr;
    CMissionMsgManager* m_pQuests = nullptr;
    KOrvanRecordDlg* m_pLog = nullptr;
};

// The detail lists the kill, then the battleground line (kind 3, band 5,
// two joins; one joined); an event flag has no line.
TEST_F(QuestLogTest, TheDetailListsBattlegroundLinesButNoEventFlag) {
    Need(61, eXQCT_RequestMissionEven, 12, 0);
    Need(61, eXQCT_RequestBGJoin, 3 * 100000 + 5 * 1000 + 2, 0);
    m_pPlayer->MissionState().m_vecMissionBGData.push_back(SMissionBGData{61, 3, 5, 1, 1});
    ASSERT_EQ(Login({LogEntry(0, 61)}), 0);
    Click(61);
    const KMissionRequire* require = Detail()->m_pRequire;
    ASSERT_EQ(require->m_vecLine.Count(), 2);
    EXPECT_EQ(require->m_vecLine[1]->nRequired, 2);
    EXPECT_EQ(require->m_vecLine[1]->nCurrent, 1);
    EXPECT_EQ(require->m_vecLine[1]->bDone, 0);
}

TEST_F(QuestLogTest, ALoginListFillsThePageByCatalogAndAClickShowsTheMission) {
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    KMissionListBox* list = List();
    EXPECT_EQ(list->LineCount(), 2);
    EXPECT_EQ(list->m_mapCatalog.Count(), 1u);
    EXPECT_TRUE(Has(Drawn(list), u"Missions2/20"));

    Click(60);
    ASSERT_NE(list->GetSelectLine(), nullptr);
    EXPECT_EQ(list->GetSelectLine()->dwMissionID, 60u);
    KMissionDetail* detail = Detail();
    EXPECT_EQ(detail->m_nMissionID, 60);
    EXPECT_EQ(detail->m_strName.View(), u"Q1");
    KBasicString objective;
    detail->m_pObjective->DebugGetVecSeparateText(objective);
    EXPECT_NE(objective.View().find(u"Slay two wolves."), std::u16string_view::npos);
    ASSERT_EQ(detail->m_pRequire->m_vecLine.Count(), 1);
    EXPECT_EQ(detail->m_pRequire->m_vecLine[0]->nRequired, 2);
    EXPECT_EQ(detail->m_pRequire->m_vecLine[0]->nCurrent, 0);
    EXPECT_EQ(detail->m_pReward->m_nMoney, 1234);
    EXPECT_EQ(detail->m_pReward->m_nExp, m_pMissions->MinusMissionExp4Difficulty(50, 60));
    const auto texts = Drawn(detail);
    EXPECT_FALSE(Has(texts, u"Story")) << "no description, no block";
    EXPECT_TRUE(Has(texts, u"Q1"));
    EXPECT_TRUE(Has(texts, u"Objective"));
    EXPECT_TRUE(Has(texts, u"Rewards"));
    EXPECT_TRUE(Has(texts, u"1234"));
}

// A tip's help button: the log shown on that very mission is only brought
// up again (its detail is not opened anew); otherwise the detail opens.
TEST_F(QuestLogTest, ATipsHelpOnTheShownMissionOnlyBringsTheLogUp) {
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    m_pLog->ShowWindow(eShow_Show, 0);
    Click(60);
    ASSERT_EQ(List()->GetSelectLine()->dwMissionID, 60u);
    Detail()->m_nMissionID = -5;  // marks a detail not opened again
    SMissionTipHooks::QuestLogOpenMission(60);
    EXPECT_EQ(Detail()->m_nMissionID, -5);
    EXPECT_FALSE(m_pLog->IsHidden());
    SMissionTipHooks::QuestLogOpenMission(61);
    EXPECT_EQ(Detail()->m_nMissionID, 61);
    m_pLog->ShowWindow(eShow_Hide, 0);
    Detail()->m_nMissionID = -5;
    SMissionTipHooks::QuestLogOpenMission(61);
    EXPECT_EQ(Detail()->m_nMissionID, 61) << "hidden: the detail opens";
    EXPECT_FALSE(m_pLog->IsHidden());
}

// 56/17 marks the listed escort failed; 56/22, with the new mission tips
// and a function bar, goes through the log for the ids with quest data and
// then refills the bar's tip panel once (the tips are placed again twice
// for each of the two and once at the end); tips off or no bar: nothing.
TEST_F(QuestLogTest, ServerEscortFailuresAndMissionTipsReachTheLog) {
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    CMessageWriter failed;
    const std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 61, 0};
    failed.WriteBytes(bytes.data(), bytes.size());
    ASSERT_EQ(Dispatch(eMainFuncType_Mission, 17, failed), 0);
    int32_t failedLines = 0;
    for (SMISSIONCATALOGINFO* catalog : List()->CatalogsInOrder())
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
            EXPECT_EQ(line->bFailed, line->dwMissionID == 61 ? 1 : 0) << line->dwMissionID;
            failedLines += line->bFailed;
        }
    EXPECT_EQ(failedLines, 1);

    static KOrvanFunctionDlg* s_pBar = nullptr;
    KOrvanFunctionDlg bar;
    ValueScope<KOrvanFunctionDlg*> barScope(s_pBar, nullptr);
    ValueScope<KDialogBase* (*)()> hook(SFunctionBarHooks::s_pfnFunctionBar, [] { return static_cast<KDialogBase*>(s_pBar); });
    const struct {
        bool tipsOn, withBar;
        int32_t refreshes, resets;
    } cases[] = {{true, true, 5, 1}, {false, true, 0, 0}, {true, false, 0, 0}};
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLENEWMISSIONTIP, c.tipsOn ? 1 : 0);
        s_pBar = c.withBar ? &bar : nullptr;
        bar.m_nMissionTipRefreshes = bar.m_nMissionTipPanelResets = 0;
        CMessageWriter tips;
        const std::vector<uint8_t> ids = {3, 0, 60, 0, 99, 0, 61, 0};
        tips.WriteBytes(ids.data(), ids.size());
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 22, tips), 0);
        EXPECT_EQ(bar.m_nMissionTipRefreshes, c.refreshes) << c.tipsOn << c.withBar;
        EXPECT_EQ(bar.m_nMissionTipPanelResets, c.resets) << c.tipsOn << c.withBar;
    }
}

// The main player losing the guild (the guild dismissed, the player leaving
// it, the player expelled) disables the guild page's switch button at once,
// while the log is open; another member leaving or being expelled leaves it.
TEST_F(QuestLogTest, LosingTheGuildDisablesTheGuildPageAtOnce) {
    Switches().Set(FO_ENABLEGUILD, 1);
    m_pPlayer->m_strName = u"Mira";
    const auto named = [](uint8_t code, const std::u16string& name, size_t at) {
        std::vector<uint8_t> p(at + 34, 0);
        p[0] = code;
        for (size_t i = 0; i < name.size(); ++i) {
            p[at + 2 * i] = uint8_t(name[i]);
            p[at + 2 * i + 1] = uint8_t(name[i] >> 8);
        }
        return p;
    };
    const struct {
        const char* what;
        uint8_t sub;
        std::vector<uint8_t> payload;
        int32_t state;
    } cases[] = {
        {"guild dismissed", 5, std::vector<uint8_t>(4, 0), 2},
        {"the player left", 7, named(0, u"Mira", 0), 2},
        {"another member left", 7, named(0, u"Oren", 0), 0},
        {"the player expelled", 63, named(12, u"Mira", 4), 2},
        {"another member expelled", 63, named(12, u"Oren", 4), 0},
    };
    for (const auto& c : cases) {
        CGuildManager* guild = Singletons().Fresh<CGuildManager>();
        guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        guild->m_bHasGuild = 1;
        m_pLog->RefreshSwitchBtnState();  // as the open log shows it
        ASSERT_NE(m_pLog->m_pSwitchBtn[2], nullptr);
        ASSERT_EQ(m_pLog->m_pSwitchBtn[2]->m_nButtonState, 0) << c.what;
        CMessageReader reader(c.payload.data(), c.payload.size());
        EXPECT_EQ(guild->ProcRecvGuildCommand(c.sub, reader), 0) << c.what;
        EXPECT_EQ(m_pLog->m_pSwitchBtn[2]->m_nButtonState, c.state) << c.what;
    }
}

TEST_F(QuestLogTest, ProgressTurnsTheLineYellowAndAGiveUpRemovesLineAndDetail) {
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    Click(60);
    ASSERT_EQ(Dispatch(eMainFuncType_Mission, 2, LogChange(eMISSION_Update, 0, 60, 2)), 0);
    KMissionRequire* require = Detail()->m_pRequire;
    ASSERT_EQ(require->m_vecLine.Count(), 1);
    EXPECT_EQ(require->m_vecLine[0]->bDone, 1);
    EXPECT_EQ(require->m_vecLine[0]->nCurrent, 2);
    m_Renderer.ClearCalls();
    require->RenderWindow(KPoint{0, 0}, 1);
    bool yellow = false;
    for (const auto& call : m_Renderer.Calls("DrawText"))
        if (call.text.find(u"-done") != std::u16string::npos || call.text.find(u"Slay") != std::u16string::npos)
            yellow = yellow || uint32_t(call.args[2]) == 0xFFFFFF00u;
    EXPECT_TRUE(yellow);
    EXPECT_EQ(List()->GetSelectLine()->nState, 1);

    // Give up: the box, then Yes sends 56/2 action 2 for the mission.
    Sent().Clear();
    m_pLog->OnDropCallBack();
    EXPECT_EQ(m_pPlayer->m_bConfirmBoxOpen, 1);
    m_pLog->OnDropCallBack();  // a second box is not opened while one is
    const uint8_t data[2] = {60, 0};
    KPlayerBase::MessageDlgCallBack(m_pPlayer.get(), 8, KOrvanRecordDlg::kGiveUpFunctionCode,
                                    const_cast<uint8_t*>(data), 2);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 2,
                                  {0, 2, 0, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}));
    // The server's answer removes the line and empties the detail.
    ASSERT_EQ(Dispatch(eMainFuncType_Mission, 2, LogChange(eMISSION_GiveUp, 0, 60)), 0);
    EXPECT_EQ(List()->LineCount(), 0);
    EXPECT_EQ(List()->m_mapCatalog.Count(), 0u);
    EXPECT_EQ(List()->GetSelectLine(), nullptr);
    EXPECT_EQ(Detail()->m_nMissionID, 0);
    EXPECT_TRUE(Detail()->m_strName.IsEmpty());
    EXPECT_TRUE(Has(Drawn(List()), u"Missions0/20"));
}

// Opening the log pops its guide tip while the player has not learned it
// (game-function flag 40 of group 0 clear), and not once it is learned.
TEST_F(QuestLogTest, OpeningTheLogPopsItsGuideTipUntilItIsLearned) {
    auto* tips = static_cast<KOrvanGuideTipDlg*>(UI().Manager()->CreateKDialog(u"KOrvanGuideTipDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(tips, nullptr);
    ValueScope<KOrvanGuideTipDlg*> tipScope(KOrvansWindowManager::s_pGuideTipDlg, tips);
    m_pPlayer->SetGameFunctionFlag(0, 40, 0);
    m_pLog->ShowWindow(eShow_Hide, 0);
    m_pLog->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(tips->m_vecTipButtons.size(), 1u);
    EXPECT_EQ(tips->m_vecTipButtons[0].m_pData->m_nHelpStringID, 0xFE0B);
    EXPECT_EQ(tips->m_vecTipButtons[0].m_pData->m_strText, KBasicString(u"Your missions"));
    m_pPlayer->SetGameFunctionFlag(0, 40, 1);
    m_pLog->ShowWindow(eShow_Hide, 0);
    m_pLog->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(tips->m_vecTipButtons.size(), 1u) << "a learned tip is not popped again";
}

// The give-up question names the mission as its line lists it, and warns
// when the mission has bonus rewards (attribute flag 0x02).
TEST_F(QuestLogTest, TheGiveUpQuestionNamesTheMissionAndWarnsOfItsBonus) {
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    const struct {
        uint32_t mission;
        const char16_t* warning;
    } cases[] = {{60, u""}, {61, u" (bonus lost)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        m_pPlayer->m_bConfirmBoxOpen = 0;
        Click(c.mission);
        SMISSIONLISTBOXINFO* line = List()->GetSelectLine();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->dwMissionID, c.mission);
        m_pLog->OnDropCallBack();
        KMessageBox* box = UI().Manager()->GetMessageBox();
        ASSERT_TRUE(box && box->m_pEditor);
        EXPECT_FALSE(box->IsHidden());
        KBasicString question;
        box->m_pEditor->GetTextContent(question);
        EXPECT_EQ(std::u16string(question.View()), u"Drop " + std::u16string(line->strText.View()) + c.warning + u"\r\n");
    }
}

// While debug messages are shown, a progress message has the list box
// check every line against the player's completion test: a line whose
// state the test does not give is reported with string 1233.
TEST_F(QuestLogTest, ProgressReportsLinesOutOfStepWhileDebugMessagesAreShown) {
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    SMISSIONLISTBOXINFO* bear = nullptr;
    ASSERT_GE(List()->QueryMissionCatalog(61, bear), 0);
    ASSERT_NE(bear, nullptr);
    auto lines = [] {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    };
    const struct {
        const char* name;
        bool debug;
        int32_t bearState;
        std::vector<std::u16string> shown;
    } cases[] = {
        {"in step", true, 0, {}},
        {"out of step, debug messages hidden", false, 1, {}},
        {"out of step", true, 1, {u"Out of step: 61"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLevel().Show(c.debug);
        bear->nState = c.bearState;
        const size_t before = lines().size();
        ASSERT_EQ(Dispatch(eMainFuncType_Mission, 2, LogChange(eMISSION_Update, 0, 60, 1)), 0);
        const std::vector<std::u16string> now = lines();
        std::vector<std::u16string> added(now.begin() + std::ptrdiff_t(before), now.end());
        added.erase(std::remove_if(added.begin(), added.end(),
                                   [](const std::u16string& l) { return l.rfind(u"Out of step", 0) != 0; }),
                    added.end());
        EXPECT_EQ(added, c.shown);
    }
    DebugLevel().Show(false);
}

// The monster-mission key (56/19) changes which lines may be taken now:
// the log's mission lines take their colours anew.
TEST_F(QuestLogTest, TheMonsterKeyMessageColoursTheLinesAnew) {
    KMissionListBox* list = List();
    ASSERT_EQ(list->AddMission(KBasicString(u"Hunt"), 60, 3, u"Q1", 1, 0), 0);
    SMISSIONLISTBOXINFO* line = nullptr;
    ASSERT_GE(list->QueryMissionCatalog(60, line), 0);
    ASSERT_NE(line, nullptr);
    const uint32_t colour = line->dwColor;
    ASSERT_NE(colour, 0u);
    line->dwColor = 0;
    const uint8_t key[4] = {2, 0, 0, 0};
    CMessageReader message(key, sizeof key);
    EXPECT_EQ(m_pMissions->S2CUpdateMonsterMissionRandomKey(message), 0);
    EXPECT_EQ(line->dwColor, colour);
}

TEST_F(QuestLogTest, ARepeatedAddCountsOnce) {
    KMissionListBox* list = List();
    const KBasicString catalog(u"Hunt");
    EXPECT_EQ(list->AddMission(catalog, 60, 3, u"Q1", 1, 0), 0);
    EXPECT_EQ(list->AddMission(catalog, 60, 3, u"Q1", 1, 0), 1);
    EXPECT_EQ(list->AddMission(catalog, 61, 3, u"Q2", 1, 2), 0);  // offered: not counted
    EXPECT_EQ(list->GetMissionRealNum(), 1);
    list->DiscardMission(61);
    list->DiscardMission(60);
    EXPECT_EQ(list->GetMissionRealNum(), 0);
    list->DiscardMission(60);
    EXPECT_EQ(list->GetMissionRealNum(), 0);
}

TEST_F(QuestLogTest, CatalogsAreWalkedInBucketOrder) {
    KMissionListBox* list = List();
    // Unit sums: "B" 66, "A" 65, "AA" 130, "a" 97 - walked 65, 66, 97, 130.
    for (const char16_t* name : {u"B", u"AA", u"a", u"A"}) list->AddMission(KBasicString(name), 60, 1, u"Q", 1, 0);
    std::vector<std::u16string> order;
    for (SMISSIONCATALOGINFO* c : list->CatalogsInOrder()) {
        for (auto it = list->m_mapCatalog.Begin(); !it.IsEnd(); it.Next())
            if (it.Value() == c) order.push_back(std::u16string(it.Key().View()));
    }
    EXPECT_EQ(order, (std::vector<std::u16string>{u"A", u"B", u"a", u"AA"}));
    // 193 buckets: a sum of 258 ("AA" is 130) wraps past 193.
    list->ClearMission();
    for (const char16_t* name : {u"\u00C1", u"\u0102"}) list->AddMission(KBasicString(name), 60, 1, u"Q", 1, 0);
    order.clear();
    for (auto it = list->m_mapCatalog.Begin(); !it.IsEnd(); it.Next()) order.push_back(std::u16string(it.Key().View()));
    EXPECT_EQ(order, (std::vector<std::u16string>{u"\u00C1", u"\u0102"}));  // 193 % 193 = 0, 258 % 193 = 65
}

TEST_F(QuestLogTest, RowsShowFromSixteenToOneHundredSeventeen) {
    KMissionListBox* list = List();
    for (uint32_t id = 1; id <= 8; ++id) list->AddMission(KBasicString(u"Hunt"), id, 1, u"Q", 1, 0);
    Drawn(list);
    // Title at y 21, lines at 37, 53, ..., 149: those ending past 117 are hidden.
    SMISSIONCATALOGINFO* catalog = list->CatalogsInOrder()[0];
    const struct {
        int32_t line;
        bool shown;
    } cases[] = {{0, true}, {4, true}, {5, false}, {7, false}};
    for (const auto& c : cases) {
        KWindowBase* button = static_cast<KWindowBase*>(catalog->vecLine[c.line]->pButton);
        EXPECT_EQ(!button->IsHidden(), c.shown) << c.line << " at y " << button->m_nY;
    }
    // The row at 101 (101 + 16 = 117) is the last shown; scrolled by 5 rows
    // the title (21 - 80) is hidden at -59, line 4 at 21.
    EXPECT_EQ(static_cast<KWindowBase*>(catalog->vecLine[4]->pButton)->m_nY, 101);
    list->OnScrollBarNotify(5);
    Drawn(list);
    EXPECT_TRUE(static_cast<KWindowBase*>(catalog->pTitle)->IsHidden());
    EXPECT_FALSE(static_cast<KWindowBase*>(catalog->vecLine[7]->pButton)->IsHidden());
    // y 15 is hidden: one pixel of scrolling more than a row.
    list->m_nScrollOffset = 22;  // the first line at 15
    Drawn(list);
    EXPECT_TRUE(static_cast<KWindowBase*>(catalog->vecLine[0]->pButton)->IsHidden());
    EXPECT_FALSE(static_cast<KWindowBase*>(catalog->vecLine[1]->pButton)->IsHidden());  // at 31
}

TEST_F(QuestLogTest, FoldingHidesLinesAndTheLastFoldSwitchesTheFoldAllButton) {
    KMissionListBox* list = List();
    list->AddMission(KBasicString(u"A"), 60, 1, u"Q1", 1, 0);
    list->AddMission(KBasicString(u"B"), 61, 1, u"Q2", 1, 0);
    EXPECT_EQ(list->m_nOpenCatalogNum, 2);
    auto catalogs = list->CatalogsInOrder();
    list->ClickTree(KMissionListBox::kCmdCatalog, catalogs[0]->nIndex, 0);
    Drawn(list);
    EXPECT_TRUE(static_cast<KWindowBase*>(catalogs[0]->vecLine[0]->pButton)->IsHidden());
    // The second title moves up a row: the folded lines take none.
    EXPECT_EQ(static_cast<KWindowBase*>(catalogs[1]->pTitle)->m_nY, 37);
    EXPECT_EQ(list->m_bAllFolded, 0);
    list->ClickTree(KMissionListBox::kCmdCatalog, catalogs[1]->nIndex, 0);
    EXPECT_EQ(list->m_nOpenCatalogNum, 0);
    EXPECT_EQ(list->m_bAllFolded, 1);
    list->OnFoldingAllCallBack();  // everything folded: unfold all
    EXPECT_EQ(list->m_nOpenCatalogNum, 2);
    EXPECT_EQ(list->m_bAllFolded, 0);
    // A click on a line of a folded catalog unfolds it.
    list->ClickTree(KMissionListBox::kCmdCatalog, catalogs[0]->nIndex, 0);
    list->ClickTree(KMissionListBox::kCmdLine, catalogs[0]->nIndex, 60);
    EXPECT_EQ(catalogs[0]->bFolded, 0);
    EXPECT_EQ(list->GetSelectLine()->dwMissionID, 60u);
}

TEST_F(QuestLogTest, UpdateScrollbarKeepsTheSelectedLineInView) {
    KMissionListBox* list = List();
    const struct {
        int32_t lines, selected, range, position;
    } cases[] = {{5, 4, 0, 1}, {6, 5, 1, 2}, {12, 11, 7, 8}, {12, 0, 7, 0}};  // rows counted from 1
    for (const auto& c : cases) {
        list->ClearMission();
        for (int32_t id = 1; id <= c.lines; ++id) list->AddMission(KBasicString(u"Hunt"), uint32_t(id), 1, u"Q", 1, 0);
        list->ClickTree(KMissionListBox::kCmdLine, list->CatalogsInOrder()[0]->nIndex, uint32_t(c.selected + 1));
        list->UpdateScrollbar();
        EXPECT_EQ(list->GetScrollRange(), c.range) << c.lines << "/" << c.selected;
        EXPECT_EQ(list->GetScrollPosition(), c.position) << c.lines << "/" << c.selected;
    }
}

TEST_F(QuestLogTest, AnUnknownClassTypeStopsTheListsDrawingThatFrame) {
    KMissionListBox* list = List();
    list->AddMission(KBasicString(u"A"), 60, 1, u"Q1", 2, 0);
    list->AddMission(KBasicString(u"B"), 61, 1, u"Q2", 7, 0);
    const auto texts = Drawn(list);
    EXPECT_TRUE(Has(texts, u"Missions2/20"));
    EXPECT_EQ(texts.size(), 1u);  // the header only; no children drawn
}

// The line of an unknown kind is still placed and shown, and its failed
// mark still written, before the drawing stops at it.
TEST_F(QuestLogTest, AnUnknownClassTypeStopsAfterItsLineIsPlacedAndMarked) {
    KMissionListBox* list = List();
    list->AddMission(KBasicString(u"A"), 60, 1, u"Q1", 2, 0);
    list->SetFailMissionInfo(60);
    SMISSIONLISTBOXINFO* line = nullptr;
    ASSERT_GE(list->QueryMissionCatalog(60, line), 0);
    const auto texts = Drawn(list);
    EXPECT_TRUE(Has(texts, u"!"));  // 7014, the failed mark without the tip boxes
    EXPECT_EQ(texts.size(), 2u);    // the header and the mark; no kind label, no children
    EXPECT_FALSE(static_cast<KWindowBase*>(line->pButton)->IsHidden());
    EXPECT_EQ(line->pButton->m_nX, 32);
}

TEST_F(QuestLogTest, ShiftAndAClickTracksInsteadOfSelecting) {
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    CInputManager* input = Singletons().Fresh<CInputManager>();
    input->m_byInputState = 0x40;
    Click(60);
    EXPECT_EQ(List()->GetSelectLine(), nullptr);
    input->m_byInputState = 0;
    Click(60);
    EXPECT_NE(List()->GetSelectLine(), nullptr);
}

// With ENABLEMISSIONAUTOFINDPATH the objective ends with where the
// completing NPC stands: a link to its place when its map is known (two
// spaces after the label in English regions), else its name alone.
TEST_F(QuestLogTest, TheObjectiveEndsWithWhereTheCompletingNpcStands) {
    Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, 1);
    SNPCClientQuest complete;
    complete.wNpcID = 40;
    complete.wQuestID = 60;
    complete.bComplete = 1;
    complete.byType = ECQCT_NONE;
    CNPCClientQuestManager::Instance()->AddQuest(complete);
    ASSERT_EQ(m_pMissions->GetCompleteMissionNpcID(60), 40);
    SNPCData* npc = CNPCManager::Instance()->m_vecNPCData[40];
    npc->m_nSceneID = 100;
    npc->m_nX = 12;
    npc->m_nY = 34;
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    struct Case {
        int32_t region;
        bool mapKnown;
        const char16_t* ending;
        int32_t links;  // -1: not counted
    } cases[] = {
        {3, true, u"Slay two wolves.Report to   Wolf", 1},
        {3, false, u"Slay two wolves.Report to Wolf", 0},
        // Elsewhere the chat formatting pads the text; no spaces follow the label.
        {0, true, u" Slay two wolves.Report to Wolf ", -1},
    };
    for (const Case& c : cases) {
        Region().Set(c.region);
        for (SMapData* map : maps->m_vecMapData) delete map;
        maps->m_vecMapData.Resize(0);
        if (c.mapKnown) {
            auto* map = new SMapData;
            map->m_dwMapID = 100;
            map->m_strMapName = u"Vale";
            maps->m_vecMapData.PushBack(map);
        }
        Click(60);
        auto* editor = static_cast<KOrvanRichEditor*>(Detail()->m_pObjective);
        KBasicString objective;
        editor->DebugGetVecSeparateText(objective);
        std::u16string shown(objective.View());
        shown.erase(std::remove(shown.begin(), shown.end(), u'\n'), shown.end());
        EXPECT_EQ(shown, std::u16string(c.ending)) << c.region << " " << c.mapKnown;
        if (c.links >= 0) EXPECT_EQ(editor->GetLinkCount(), c.links) << c.region << " " << c.mapKnown;
    }
}

// A line is timed out only while the list's timer runs for a timed mission
// and exactly 0.0 seconds are left.
TEST_F(QuestLogTest, ALineIsTimedOutAtExactlyNoTimeLeft) {
    SNPCClientQuest timer;
    timer.wNpcID = 40;
    timer.wQuestID = 60;
    timer.byType = ECQCT_TIMER_USABLE;
    CNPCClientQuestManager::Instance()->AddQuest(timer);
    struct Case {
        uint32_t mission;
        uint8_t running;
        float left;
        int32_t timedOut;
    } cases[] = {
        {60, 1, 0.0f, 1},
        {60, 1, 0.5f, 0},
        {60, 0, 0.0f, 0},
        {61, 1, 0.0f, 0},  // not a timed mission
    };
    for (const Case& c : cases) {
        m_pPlayer->MissionState().m_FixMissionDataExt.byTimerRunning = c.running;
        m_pPlayer->MissionState().m_afMissionTimer[0] = c.left;
        SMISSIONLISTBOXINFO line;
        line.dwMissionID = c.mission;
        line.bTimeOut = 1 - c.timedOut;
        line.RefreshMissionTimer();
        EXPECT_EQ(line.bTimeOut, c.timedOut) << c.mission << " " << int(c.running) << " " << c.left;
    }
}

// Dropping the offers the player did not take: an offer he holds by now
// stays listed, the others go, and the page forgets them all.
TEST_F(QuestLogTest, DroppingTheOffersKeepsTheOnesThePlayerHolds) {
    ASSERT_EQ(Login({LogEntry(0, 61)}), 0);
    KMissionTypePage* page = m_pLog->m_pMissionTypePage[3];
    page->InsertMission(60, 2, 0);
    page->InsertMission(61, 2, 0);
    ASSERT_EQ(page->m_vecInsertedMissionID.Count(), 2);
    page->RemoveMissionNotYetAccept();
    SMISSIONLISTBOXINFO* line = nullptr;
    EXPECT_LT(List(3)->QueryMissionCatalog(60, line), 0);
    EXPECT_GE(List(3)->QueryMissionCatalog(61, line), 0);
    EXPECT_EQ(page->m_vecInsertedMissionID.Count(), 0);
}

// A click reported for another mission than the selected line changes
// neither the line nor the detail.
TEST_F(QuestLogTest, AClickForAnotherMissionThanTheSelectedLineChangesNothing) {
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    Click(60);
    KMissionTypePage* page = m_pLog->m_pMissionTypePage[0];
    SMISSIONLISTBOXINFO* line = List()->GetSelectLine();
    ASSERT_NE(line, nullptr);
    const int32_t state = line->nState;
    Detail()->m_nScrollOffset = 16;
    page->UpdateMissionDetailByClick(state + 1, 61);
    EXPECT_EQ(line->nState, state);
    EXPECT_EQ(Detail()->m_nMissionID, 60);
    EXPECT_EQ(Detail()->m_nScrollOffset, 16) << "the detail was not filled again";
}

// A drag let go where nothing took it forgets its source kind at the list;
// one that was taken keeps it.
TEST_F(QuestLogTest, ARefusedDropForgetsItsSourceKindAtTheList) {
    struct Case {
        int32_t result;
        uint16_t sourceKind;
    } cases[] = {{0, 0}, {1, 7}};
    for (const Case& c : cases) {
        SDragData data;
        data.m_wSourceKind = 7;
        List()->OnDropped(&data, KPoint{10, 10}, c.result, 0);
        EXPECT_EQ(data.m_wSourceKind, c.sourceKind) << c.result;
    }
}

TEST_F(QuestLogTest, TheRandomPageListsOfferedLinesAndDropsABadCount) {
    Switches().Set(FO_ENABLENONPCMISSIONACCEPT, 1);
    KLogCapture log;
    CMessageWriter bad;
    bad.WriteU16(5);  // five ids announced, one sent
    bad.WriteU16(0);
    bad.WriteU16(60);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 34, bad), 0);
    EXPECT_EQ(List(3)->LineCount(), 0);
    EXPECT_NE(log.Dump().find("5 ids announced"), std::string::npos) << log.Dump();
    CMessageWriter empty;
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 34, empty), 0);  // too short: nothing
}

TEST_F(QuestLogTest, HandInWithAChoiceUnchosenShowsAMessageAndSendsNothing) {
    Switches().Set(FO_ENABLENONPCMISSIONACCEPT, 1);
    AddItem(500).strItemName = u"Sword";
    KMissionListBox* list = List(3);
    list->AddMission(KBasicString(u"Hunt"), 60, 1, u"Q1", 1, 1);
    m_pLog->OnSwitchPage(3);
    ASSERT_EQ(m_pLog->GetSelectPage(), m_pLog->m_pMissionTypePage[3]);
    list->ClickTree(KMissionListBox::kCmdLine, list->CatalogsInOrder()[0]->nIndex, 60);
    KMissionReward* reward = Detail(3)->m_pReward;
    reward->AddSelectGetItem(500, 1, 0, 0, 0);
    reward->AddSelectGetItem(500, 2, 0, 0, 0);
    Sent().Clear();
    m_pLog->OnGiveupMission();
    EXPECT_TRUE(Sent().Sent().empty());
    reward->m_nSelectItem = 1;
    m_pLog->OnGiveupMission();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 33, {32, 1, 60, 0, 0xF4, 1, 0, 0}},
                                 {eDestServerType_Game, eMainFuncType_Mission, 34, {0, 0, 0, 0, 0, 0, 0, 0}}}));
    // Accept answers only an offered line.
    Sent().Clear();
    m_pLog->OnAcceptMission();
    EXPECT_TRUE(Sent().Sent().empty());
    list->GetSelectLine()->nState = 2;
    m_pLog->OnAcceptMission();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 32, {32, 0, 60, 0, 0, 0, 0, 0}},
                                 {eDestServerType_Game, eMainFuncType_Mission, 34, {0, 0, 0, 0, 0, 0, 0, 0}}}));
}

TEST_F(QuestLogTest, UnknownRewardKindsAndItemsAreSkippedAndTheRestShown) {
    Reward(60, 5, 1, 1);                 // not a reward kind
    Reward(60, 40, 1, 1);                // nor this
    Reward(60, eXQCT_RewardItem, 999, 1);  // no such item
    Reward(60, eXQCT_RewardJobExp, 30, 0);
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    Click(60);
    KMissionReward* reward = Detail()->m_pReward;
    EXPECT_EQ(reward->m_nMoney, 1234);
    EXPECT_GT(reward->m_nJobExp, 0);
    EXPECT_EQ(reward->m_vecAlwaysItem.Count(), 0);
}

TEST_F(QuestLogTest, OpeningTheRandomPageAsksForItsList) {
    Switches().Set(FO_ENABLENONPCMISSIONACCEPT, 1);
    Sent().Clear();
    m_pLog->OnSwitchPage(3);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 34, {0, 0, 0, 0, 0, 0, 0, 0}}}));
    Sent().Clear();
    Switches().Set(FO_ENABLENONPCMISSIONACCEPT, 0);
    m_pLog->OnSwitchPage(3);  // no random page without the switch
    EXPECT_TRUE(Sent().Sent().empty());
}

// Escape on a log in a locked layer group lets the group close it: under
// a layout that keeps unlocked dialogs shown it goes back to its own layer
// and stays; a log in its own layer is hidden.
TEST_F(QuestLogTest, EscapeLetsALockedLayerGroupCloseTheLog) {
    KWindowManager* windows = UI().Manager();
    ValueScope<int32_t> keep(windows->m_bUnlockKeepShown, 1);
    ASSERT_EQ(windows->LockDialog(KOrvanRecordDlg::kKind, 0, 1, 0), m_pLog);
    ASSERT_GT(m_pLog->m_byCurrentLayer, KWindowManager::kBaseTopLayer);
    m_pLog->OnCancel();
    EXPECT_FALSE(m_pLog->IsHidden());
    EXPECT_EQ(m_pLog->m_byCurrentLayer, m_pLog->m_byHomeLayer);
    EXPECT_FALSE(windows->IsLockActive(0));
    m_pLog->OnCancel();
    EXPECT_TRUE(m_pLog->IsHidden());
}

// The log's back picture goes into its cached picture in white and fully
// opaque, also while the interface is translucent; the log itself follows
// the interface's alpha.
TEST_F(QuestLogTest, TheBackPictureGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    ASSERT_TRUE(GiveBackPicture(m_pLog, u"NMISSION.BACK"));
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pLog->ShowWindow(eShow_Show, 0);
    m_pLog->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pLog->GetAlphaLevel(0), 128) << "the log itself follows the interface";
    m_pLog->OnDirtyNotify();
    m_Renderer.ClearCalls();
    m_pLog->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : m_Renderer.Calls("DrawTileName"))
        if (draw.text == u"NMISSION.BACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    m_pLog->ShowWindow(eShow_Hide, 0);
}

TEST_F(QuestLogTest, EachVisibleLineShowsItsOwnKindIconInEnglishRegions) {
    Region().Set(3);
    KMissionListBox* list = List();
    list->AddMission(KBasicString(u"A"), 60, 1, u"Q1", 1, 0);
    list->AddMission(KBasicString(u"B"), 61, 1, u"Q2", 3, 0);
    list->AddMission(KBasicString(u"B"), 62, 1, u"Q3", 0, 0);  // no kind: no icon
    Drawn(list);
    int32_t shown = 0;
    for (KItemPicture* icon : list->m_vecpKindIcon) shown += !icon->IsHidden();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(list->m_vecKindIconTip.Count(), 2);
}

KConfigTokenBase* g_pQuestLogInterface = nullptr;
KConfigTokenBase* QuestLogInterface() { return g_pQuestLogInterface; }

TEST_F(QuestLogTest, TheSavedTipListStopsAtItsFirstGapAndAtItsBound) {
    ValueScope<KConfigTokenBase* (*)()> face(SGamePlaySettings::s_pfnInterfaceSettings, &QuestLogInterface);
    const struct {
        const char* name;
        const char* show;  // SHOWMISSIONTIP, or null for none
        std::vector<std::pair<int, int>> keys;
        std::vector<uint32_t> loaded;
    } cases[] = {
        {"tips off", "0", {{0, 60}}, {}},
        {"no switch", nullptr, {{0, 60}, {1, 61}}, {60, 61}},
        {"a gap ends the list", "1", {{0, 60}, {2, 61}}, {60}},
        {"-1 and unknown ids are skipped", "1", {{0, -1}, {1, 999}, {2, 62}}, {62}},
    };
    for (const auto& c : cases) {
        KConfigTokenBase config;
        config.SetSectionValue(u"UIOPTIONSAVE");
        config.SetSectionValue(u"QUESTTIPSAVE");
        if (c.show) config.SetVarValue(u"UIOPTIONSAVE", u"SHOWMISSIONTIP", KBasicString(std::u16string(c.show, c.show + 1).c_str()));
        for (const auto& [n, id] : c.keys) {
            KBasicString key, value;
            key.sprintf(u"QUESTTIPINDEX%dTIPOPENEDQUESTID", n);
            value.sprintf(u"%d", id);
            config.SetVarValue(u"QUESTTIPSAVE", key, value);
        }
        g_pQuestLogInterface = &config;
        m_pLog->LoadOpenedTipQuestID();
        std::vector<uint32_t> loaded(m_pLog->m_vecOpenedTipQuestID.begin(), m_pLog->m_vecOpenedTipQuestID.end());
        EXPECT_EQ(loaded, c.loaded) << c.name;
    }
    // 200 keys: the list stops at the 127 the tips can hold.
    KConfigTokenBase config;
    config.SetSectionValue(u"QUESTTIPSAVE");
    for (int n = 0; n < 200; ++n) {
        KBasicString key;
        key.sprintf(u"QUESTTIPINDEX%dTIPOPENEDQUESTID", n);
        config.SetVarValue(u"QUESTTIPSAVE", key, u"60");
    }
    g_pQuestLogInterface = &config;
    m_pLog->LoadOpenedTipQuestID();
    EXPECT_EQ(m_pLog->m_vecOpenedTipQuestID.Count(), KOrvanRecordDlg::kMaxSavedTips);
    g_pQuestLogInterface = nullptr;
}

// The saved tip list serves one login: the login's lines track the saved
// missions, the bar then takes the list into its order and the log empties
// it, so a later InsertMission of one of them no longer counts as a saved
// tip. A list the bar refuses (a saved mission no longer held) stays.
TEST_F(QuestLogTest, TheSavedTipListIsEmptiedOnceTheFunctionBarTookIt) {
    KOrvanFunctionDlg* bar = FunctionBarWithTipPanel();
    ASSERT_NE(bar, nullptr);
    // In order: the first login tracks 61 and 60 from the saved list; the
    // second one's list names 62, which the player does not hold.
    const struct {
        const char* name;
        std::vector<uint32_t> saved;
        std::vector<uint32_t> kept;
    } cases[] = {
        {"every saved mission is held", {61, 60}, {}},
        {"a saved mission is not held", {62}, {62}},
    };
    for (const auto& c : cases) {
        m_pLog->m_vecOpenedTipQuestID.Resize(0);
        for (uint32_t id : c.saved) m_pLog->m_vecOpenedTipQuestID.PushBack(id);
        ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0) << c.name;
        std::vector<uint32_t> left(m_pLog->m_vecOpenedTipQuestID.begin(), m_pLog->m_vecOpenedTipQuestID.end());
        EXPECT_EQ(left, c.kept) << c.name;
        EXPECT_TRUE(SFunctionBarHooks::IsMissionTip(60)) << c.name;
        EXPECT_TRUE(SFunctionBarHooks::IsMissionTip(61)) << c.name;
    }
}

TEST_F(QuestLogTest, ALayoutWithFewerChildrenLeavesTheRestEmpty) {
    for (int32_t pages = 0; pages <= 3; ++pages) {
        KOrvanRecordDlg* log = BuildLog(pages, false);
        for (int32_t i = pages; i < KOrvanRecordDlg::kPages; ++i) EXPECT_EQ(log->m_pMissionTypePage[i], nullptr);
        EXPECT_EQ(log->m_pHelpBtn, nullptr);
        log->InsertMission(60, 0, 0, 0);
        log->RemoveMission(60);
        log->UpdateMissionComplete(60, 1, 1, 1);
        log->OnDropCallBack();
        log->OnGiveupMission();
        log->OpenMissionDetial(60);
        log->ShowWindow(eShow_Show, 0);
        log->ShowWindow(eShow_Hide, 0);
        log->Destroy();
    }
}

// Page 4 as a player meets it against the local test server's village
// rounds: opening the page asks for the list, the server's picks and list
// offer the herb round (the fence round comes after it in the cycle);
// Accept sends 56/32 and the server's accept lists it as held; once done,
// the hand-in sends 56/33 and the server's completion removes it.
TEST_F(QuestLogTest, PageFourOffersAcceptsAndHandsInTheServersRounds) {
    using testserver::MissionWorld;
    Switches().Set(FO_ENABLENONPCMISSIONACCEPT, 1);
    Switches().Set(FO_ENABLENEWRANDOMMISSION, 1);
    WriteAttr({MissionAttrRow(60), MissionAttrRow(61, 0x02), MissionAttrRow(62), MissionAttrRow(110),
               MissionAttrRow(111)});
    m_pMissions = Singletons().Fresh<CMissionManager>();
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    const KBasicString group[2] = {u"1", u"110,111"};
    ASSERT_EQ(m_pMissions->ReadMissionRandomGroupRow(group, 2), 0);
    std::vector<KBasicString> row(22, KBasicString(u"0"));
    row[0] = row[1] = row[13] = u"1";
    for (int c : {3, 4, 6, 7, 8, 9}) row[size_t(c)] = u"NONE";
    row[12] = u"60";
    ASSERT_EQ(m_pMissions->ReadMissionRandomRow(row.data(), 22), 0);
    Quest(110, u"Herb round", u"Rounds", u"Drive off a wolf.");
    Quest(111, u"Fence round", u"Rounds", u"Watch the fence.");
    Need(110, eXQCT_RequestKill, 40, 1);
    m_pPlayer->m_pLevel = reinterpret_cast<KLevelBase*>(m_pPlayer.get());  // placed: the page's buttons show
    uint16_t held = 0;
    // The client's requests reach the server; its answers come back.
    auto roundTrip = [&] {
        std::vector<std::vector<uint8_t>> replies;
        for (const SSentGameMessage& sent : Sent().Sent()) {
            std::vector<uint8_t> bytes = {sent.route, 0, sent.mainType, sent.byCmdType};
            bytes.insert(bytes.end(), sent.payload.begin(), sent.payload.end());
            MissionWorld::ReactRounds(bytes, held, replies);
        }
        Sent().Clear();
        for (const std::vector<uint8_t>& reply : replies) {
            CMessageWriter payload;
            payload.WriteBytes(reply.data() + 4, reply.size() - 4);
            EXPECT_EQ(Dispatch(reply[2], reply[3], payload), 0) << int(reply[3]);
        }
    };
    auto lines = [&] {
        std::vector<std::pair<uint32_t, int32_t>> out;
        for (SMISSIONCATALOGINFO* catalog : List(3)->CatalogsInOrder())
            for (SMISSIONLISTBOXINFO* line : catalog->vecLine) out.emplace_back(line->dwMissionID, line->nState);
        return out;
    };
    using Lines = std::vector<std::pair<uint32_t, int32_t>>;
    Sent().Clear();
    m_pLog->OnSwitchPage(3);
    roundTrip();
    EXPECT_EQ(lines(), (Lines{{110, 2}}));
    EXPECT_FALSE(m_pLog->m_pAcceptBtn->IsHidden());
    Click(110, 3);
    EXPECT_EQ(m_pLog->m_pAcceptBtn->m_nButtonState, 0);
    EXPECT_EQ(m_pLog->m_pGiveupBtn->m_nButtonState, 2);
    KMissionReward* reward = Detail(3)->m_pReward;
    reward->SetHighlight(1);
    m_pLog->RefreshBtnState();
    EXPECT_EQ(reward->m_bHighlight, 0) << "an offered line marks no reward choice";
    m_pLog->OnAcceptMission();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 32, {32, 0, 110, 0, 0, 0, 0, 0}},
                                 {eDestServerType_Game, eMainFuncType_Mission, 34, {0, 0, 0, 0, 0, 0, 0, 0}}}));
    roundTrip();
    EXPECT_EQ(held, MissionWorld::kHerbRoundId);
    EXPECT_EQ(lines(), (Lines{{110, 0}}));
    EXPECT_TRUE(m_pPlayer->CheckMissionID(110));
    // The wolf is driven off: the round is complete and can be handed in.
    ASSERT_EQ(Dispatch(eMainFuncType_Mission, 2, LogChange(eMISSION_Update, MissionWorld::kRoundSlot, 110, 1)), 0);
    EXPECT_EQ(lines(), (Lines{{110, 1}}));
    Click(110, 3);
    EXPECT_EQ(m_pLog->m_pGiveupBtn->m_nButtonState, 0);
    EXPECT_EQ(reward->m_bHighlight, 1) << "a complete line marks the chosen reward";
    m_pLog->OnGiveupMission();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {eDestServerType_Game, eMainFuncType_Mission, 33, {32, 0xFF, 110, 0, 0, 0, 0, 0}},
                                 {eDestServerType_Game, eMainFuncType_Mission, 34, {0, 0, 0, 0, 0, 0, 0, 0}}}));
    roundTrip();
    EXPECT_EQ(held, 0);
    EXPECT_FALSE(m_pPlayer->CheckMissionID(110));
    EXPECT_EQ(lines(), (Lines{{110, 2}}));  // offered again: the player reported nothing this cycle
    m_pPlayer->m_pLevel = nullptr;
}

// The debug lines right of the log: the manager's key and the current
// mission always; with its attributes the bonus state of the fixed list
// (and of the guild list when the player has one); the timer values the
// quest data has, on the rows after them.
TEST_F(QuestLogTest, TheDebugLinesFollowTheCurrentMissionsData) {
    WriteAttr({MissionAttrRow(60).Set(4, "3").Set(9, "7"), MissionAttrRow(61, 0x02), MissionAttrRow(62)});
    m_pMissions = Singletons().Fresh<CMissionManager>();
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    SQuestBonus bonus;
    bonus.bHasRewardPercent = 1;
    bonus.nMaxCount = 5;
    bonus.fRewardPercent = 0.25f;
    m_pQuests->SetQuestMsg(63, 3, KBasicString(u"Q4"), 1, 30, bonus, SQuestMonsterKey(), KBasicString());
    m_pPlayer->MissionState().m_FixMissionDataExt.wBonusQuestID = 61;
    m_pPlayer->MissionState().m_FixMissionDataExt.byBonusCount = 2;
    m_pPlayer->MissionState().m_FixMissionDataExt.byBonusRounds = 1;
    m_pPlayer->MissionState().m_anTimerMissionFailed = {4, 9};
    using Rows = std::vector<std::pair<int32_t, std::u16string>>;
    const struct {
        const char* name;
        uint16_t current;
        bool guild;
        Rows rows;  // the rows that must read so
        int32_t count;
    } cases[] = {
        {"no quest data", 99, false, {{2, u"(Debug)GetNowMissionID=99"}}, 3},
        {"attributes, no guild list",
         60,
         false,
         {{4, u"(Debug)*****Now Mission*****"},
          {5, u"(Debug)SCountMax=3 LCountMax=7"},
          {9, u"(Debug)BonusMissionID=61"},
          {10, u"(Debug)CountBonusAccumulation=2"},
          {11, u""},
          {12, u"(Debug)TimerMissionFailed=4"},
          {15, u"(Debug)*****Timer Mission*****"}},
         16},
        {"attributes and a guild list",
         60,
         true,
         {{15, u"(Debug)*****Guild Mission*****"},
          {18, u"(Debug)GuildTimerMissionFailed=9"},
          {21, u"(Debug)*****Timer Mission*****"}},
         22},
        {"no attributes, timer and bonus values",
         63,
         false,
         {{4, u"(Debug)*****Timer Mission*****"},
          {5, u"(Debug)TimerMissionMaxMinute=30"},
          {6, u"(Debug)CountBounsMax=5CountBonusRewardPercent=0.25"}},
         7},
    };
    for (const auto& c : cases) {
        m_pPlayer->MissionState().m_wCurrentQuestID = c.current;
        m_pPlayer->MissionState().m_vecUnfixMissionData.clear();
        if (c.guild) m_pPlayer->MissionState().m_vecUnfixMissionData.push_back(SUnfixMissionData{});
        const KVector<KBasicString> rows = m_pLog->DebugRows();
        EXPECT_EQ(rows.Count(), c.count) << c.name;
        EXPECT_EQ(rows.Count() > 0 ? rows[0].View() : std::u16string_view(), u"(Debug)***MissionInfo***") << c.name;
        for (const auto& [row, text] : c.rows)
            EXPECT_EQ(row < rows.Count() ? std::u16string(rows[row].View()) : std::u16string(u"<none>"), text)
                << c.name << " row " << row;
    }
    // Drawn only while debug messages are on, 18 pixels a row right of the log.
    m_Renderer.ClearCalls();
    m_pLog->RenderDebugInfo(KPoint{0, 0});
    EXPECT_TRUE(m_Renderer.Calls("DrawText").empty());
    DebugLevel().Show(true);
    m_pLog->RenderDebugInfo(KPoint{0, 0});
    const auto calls = m_Renderer.Calls("DrawText");
    ASSERT_EQ(calls.size(), 6u);  // seven rows, the empty one not drawn
    EXPECT_EQ(calls[1].args[0], m_pLog->m_nX + m_pLog->m_nWidth);
    EXPECT_EQ(calls[1].args[1], m_pLog->m_nY + 18);
}

// The NPC talk window has the quest log draw the same lines while a talk
// shows, at the talk window's origin; a hidden talk draws nothing.
TEST_F(QuestLogTest, TheTalkWindowDrawsTheQuestLogsDebugLines) {
    auto* talk = static_cast<KOrvanNPCTalkDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(KOrvanRecordDlg::Find(), m_pLog);
    DebugLevel().Show(true);
    talk->ShowWindow(eShow_Show, 0);
    m_Renderer.ClearCalls();
    talk->RenderWindow(KPoint{5, 7}, 0);
    const auto calls = m_Renderer.Calls("DrawText");
    auto debugLine = [&](const auto& call) { return call.text == u"(Debug)***MissionInfo***"; };
    const auto first = std::find_if(calls.begin(), calls.end(), debugLine);
    ASSERT_NE(first, calls.end());
    EXPECT_EQ(first->args[0], 5 + m_pLog->m_nX + m_pLog->m_nWidth);
    EXPECT_EQ(first->args[1], 7 + m_pLog->m_nY);
    talk->ShowWindow(eShow_Hide, 0);
    m_Renderer.ClearCalls();
    talk->RenderWindow(KPoint{5, 7}, 0);
    EXPECT_TRUE(m_Renderer.Calls("DrawText").empty());
}

// The function bar's tip list as the hooks see it: a set of tracked ids
// that SetMissionTipData toggles, and the send timer's starts.
struct STipBar {
    static inline std::set<uint32_t> s_Tracked;
    static inline int32_t s_nTimerStarts = 0;
    static inline KOrvanFunctionDlg* s_pBar = nullptr;
};

class QuestLogTipBoxTest : public QuestLogTest {
protected:
    QuestLogTipBoxTest()
        : m_Bar(SFunctionBarHooks::s_pfnFunctionBar, [] { return static_cast<KDialogBase*>(STipBar::s_pBar); }),
          m_IsTip(SFunctionBarHooks::s_pfnIsMissionTip,
                  [](KDialogBase*, int32_t id) { return STipBar::s_Tracked.count(uint32_t(id)) != 0; }),
          m_SetTip(SFunctionBarHooks::s_pfnSetMissionTipData,
                   [](KDialogBase*, int32_t id, const KBasicString&, int32_t, int32_t) {
                       if (!STipBar::s_Tracked.erase(uint32_t(id))) STipBar::s_Tracked.insert(uint32_t(id));
                   }),
          m_Timer(SFunctionBarHooks::s_pfnEnableSendAllMissionTipTimer, [](KDialogBase*) { ++STipBar::s_nTimerStarts; }) {
        STipBar::s_Tracked.clear();
        STipBar::s_nTimerStarts = 0;
        STipBar::s_pBar = m_pFunctionBar.get();
        Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
        m_pTipLog = BuildLog(4, false, true);
        m_pList = m_pTipLog->m_pMissionTypePage[0]->m_pMissionListBox;
        m_pList->AddMission(KBasicString(u"Hunt"), 60, 1, u"Q1", 1, 0);
        m_pList->AddMission(KBasicString(u"Hunt"), 61, 1, u"Q2", 1, 0);
        m_pList->AddMission(KBasicString(u"Home"), 62, 1, u"Q3", 1, 0);
    }
    void TearDown() override {
        STipBar::s_pBar = nullptr;
        m_pTipLog->Destroy();
    }
    SMISSIONLISTBOXINFO* Line(uint32_t id) {
        SMISSIONLISTBOXINFO* line = nullptr;
        m_pList->QueryMissionCatalog(id, line);
        return line;
    }
    SMISSIONCATALOGINFO* Catalog(const char16_t* name) { return *m_pList->m_mapCatalog.FindValue(KBasicString(name)); }
    // The boxes' states: lines 60, 61, 62, catalogs Hunt and Home, all.
    std::vector<int32_t> Boxes() {
        return {Line(60)->pCheckBox->GetCheck(), Line(61)->pCheckBox->GetCheck(), Line(62)->pCheckBox->GetCheck(),
                Catalog(u"Hunt")->pCheckBox->GetCheck(), Catalog(u"Home")->pCheckBox->GetCheck(),
                m_pList->m_pCheckAllBox->GetCheck()};
    }
    static void Press(KCheckBox* box) { box->OnAction(KPoint{0, 0}, KPoint{0, 0}); }

    std::unique_ptr<KOrvanFunctionDlg> m_pFunctionBar = std::make_unique<KOrvanFunctionDlg>();
    ValueScope<KDialogBase* (*)()> m_Bar;
    ValueScope<bool (*)(KDialogBase*, int32_t)> m_IsTip;
    ValueScope<void (*)(KDialogBase*, int32_t, const KBasicString&, int32_t, int32_t)> m_SetTip;
    ValueScope<void (*)(KDialogBase*)> m_Timer;
    KOrvanRecordDlg* m_pTipLog = nullptr;
    KMissionListBox* m_pList = nullptr;
};

// Each line, each catalog and the whole list get a box that says what
// they carry (notify kind and id); pressing one tracks or drops missions in
// the bar's tips and every box then shows the bar's list.
TEST_F(QuestLogTipBoxTest, TheBoxesOfLinesCatalogsAndTheListTrackMissions) {
    ASSERT_NE(m_pList->m_pCheckAllBox, nullptr);
    EXPECT_EQ(m_pList->m_pCheckAllBox->m_nNotifyKind, 4);
    for (uint32_t id : {60u, 61u, 62u}) {
        ASSERT_NE(Line(id)->pCheckBox, nullptr) << id;
        EXPECT_EQ(Line(id)->pCheckBox->m_nNotifyKind, 2);
        EXPECT_EQ(Line(id)->pCheckBox->m_wID, id);
    }
    for (const char16_t* name : {u"Hunt", u"Home"}) {
        ASSERT_NE(Catalog(name)->pCheckBox, nullptr);
        EXPECT_EQ(Catalog(name)->pCheckBox->m_nNotifyKind, 3);
        EXPECT_EQ(Catalog(name)->pCheckBox->m_wID, Catalog(name)->nIndex);
    }
    const struct {
        const char* step;
        std::function<KCheckBox*()> box;
        std::set<uint32_t> tracked;
        std::vector<int32_t> boxes;
        int32_t timerStarts;
    } steps[] = {
        {"line 60 on", [&] { return Line(60)->pCheckBox; }, {60}, {1, 0, 0, 0, 0, 0}, 0},
        {"catalog Hunt on: 61 joins", [&] { return Catalog(u"Hunt")->pCheckBox; }, {60, 61}, {1, 1, 0, 1, 0, 0}, 1},
        {"all on: 62 joins", [&] { return m_pList->m_pCheckAllBox; }, {60, 61, 62}, {1, 1, 1, 1, 1, 1}, 2},
        {"line 61 off", [&] { return Line(61)->pCheckBox; }, {60, 62}, {1, 0, 1, 0, 1, 0}, 2},
        {"catalog Home off", [&] { return Catalog(u"Home")->pCheckBox; }, {60}, {1, 0, 0, 0, 0, 0}, 3},
        {"all on, then off", [&] { return m_pList->m_pCheckAllBox; }, {60, 61, 62}, {1, 1, 1, 1, 1, 1}, 4},
        {"all off", [&] { return m_pList->m_pCheckAllBox; }, {}, {0, 0, 0, 0, 0, 0}, 5},
    };
    for (const auto& step : steps) {
        Press(step.box());
        EXPECT_EQ(STipBar::s_Tracked, step.tracked) << step.step;
        EXPECT_EQ(Boxes(), step.boxes) << step.step;
        EXPECT_EQ(STipBar::s_nTimerStarts, step.timerStarts) << step.step;
    }
    // The bar's list changed elsewhere: showing the list again follows it.
    STipBar::s_Tracked = {62};
    m_pList->OnShowWindow(1);
    EXPECT_EQ(Boxes(), (std::vector<int32_t>{0, 0, 1, 0, 1, 0}));
    // Shift and a click toggles a line's tracking and the boxes follow.
    CInputManager* input = Singletons().Fresh<CInputManager>();
    input->m_byInputState = 0x40;
    m_pList->OnCommand(Line(60)->pButton->LClickCommandWord(), Line(60)->pButton->m_nParam);
    input->m_byInputState = 0;
    EXPECT_EQ(STipBar::s_Tracked, (std::set<uint32_t>{60, 62}));
    EXPECT_EQ(Boxes(), (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));
    // Without a function bar the boxes change nothing.
    STipBar::s_pBar = nullptr;
    Press(m_pList->m_pCheckAllBox);
    EXPECT_EQ(STipBar::s_Tracked, (std::set<uint32_t>{60, 62}));
}

// With the boxes the rows move right to make room for them, and a failed
// or timed-out line shows the fail picture where the old list writes 7014.
TEST_F(QuestLogTipBoxTest, BoxesMoveTheRowsAndAFailedLineShowsTheFailPicture) {
    m_pList->SetFailMissionInfo(61);
    const auto texts = Drawn(m_pList);
    EXPECT_FALSE(Has(texts, u"!"));
    EXPECT_EQ(m_pList->m_nFailMarksDrawn, 1);
    ASSERT_NE(m_pList->m_pFailMark, nullptr);
    EXPECT_TRUE(m_pList->m_pFailMark->IsHidden());
    for (uint32_t id : {60u, 61u, 62u}) {
        SMISSIONLISTBOXINFO* line = Line(id);
        EXPECT_EQ(line->pButton->m_nX, 40) << id;
        EXPECT_EQ(line->pCheckBox->m_nX, 24) << id;
        EXPECT_EQ(line->pCheckBox->m_nY, line->pButton->m_nY + 1) << id;
        EXPECT_FALSE(line->pCheckBox->IsHidden()) << id;
    }
    for (const char16_t* name : {u"Hunt", u"Home"}) {
        EXPECT_EQ(Catalog(name)->pTitle->m_nX, 24);
        EXPECT_EQ(Catalog(name)->pCheckBox->m_nX, 12);
        EXPECT_EQ(Catalog(name)->pTitle->m_nY, Catalog(name)->pCheckBox->m_nY + 1);
    }
    // Folding a catalog hides its lines' boxes with them.
    m_pList->ClickTree(KMissionListBox::kCmdCatalog, Catalog(u"Hunt")->nIndex, 0);
    Drawn(m_pList);
    EXPECT_TRUE(Line(60)->pCheckBox->IsHidden());
    EXPECT_FALSE(Line(62)->pCheckBox->IsHidden());
    // Without the switch: the text mark, no picture, no boxes.
    Switches().Set(FO_ENABLENEWMISSIONTIP, 0);
    List()->AddMission(KBasicString(u"Hunt"), 61, 1, u"Q2", 1, 0);
    List()->SetFailMissionInfo(61);
    EXPECT_TRUE(Has(Drawn(List()), u"!"));
    EXPECT_EQ(List()->m_nFailMarksDrawn, 0);
    EXPECT_EQ(List()->m_pFailMark, nullptr);
    SMISSIONLISTBOXINFO* line = nullptr;
    List()->QueryMissionCatalog(61, line);
    EXPECT_EQ(line->pCheckBox, nullptr);
    EXPECT_EQ(line->pButton->m_nX, 32);
}

// A mission the player ticks in the quest log is tracked by the function
// bar: its tip takes the mission and its name and shows in the panel.
TEST_F(QuestLogTest, AMissionTickedInTheLogShowsItsTip) {
    ASSERT_EQ(Login({LogEntry(0, 60), LogEntry(1, 61)}), 0);
    KWindowBase* panel = nullptr;
    KOrvanFunctionDlg* bar = FunctionBarWithTipPanel(&panel);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->MissionTipPanel(), panel);
    m_pLog->UpdateMissionTip(61, KBasicString(u"Q2"), 1);
    ASSERT_EQ(bar->MissionTips().Count(), 1);
    KMissionTip* tip = bar->MissionTips()[0];
    EXPECT_EQ(tip->GetMissionID(), 61);
    EXPECT_EQ(tip->GetQuestName(), KBasicString(u"Q2"));
    EXPECT_FALSE(tip->IsHidden());
    EXPECT_EQ(SFunctionBarHooks::IsMissionTip(61), true);
    // A mission the player does not hold is refused; another one ticked
    // goes to the front; ticked again, a tracked mission is dropped.
    m_pLog->UpdateMissionTip(62, KBasicString(u"Q3"), 1);
    EXPECT_EQ(bar->GetMissionTipCount(), 1);
    m_pLog->UpdateMissionTip(60, KBasicString(u"Q1"), 1);
    EXPECT_EQ(bar->GetMissionTipCount(), 2);
    EXPECT_EQ(bar->MissionTips()[0]->GetMissionID(), 60);  // ticked: at the front
    m_pLog->UpdateMissionTip(61, KBasicString(u"Q2"), 1);
    EXPECT_EQ(bar->GetMissionTipCount(), 1);
    EXPECT_FALSE(SFunctionBarHooks::IsMissionTip(61));
}

// The help button opens the quest-log page in the region's help window:
// 2055, or 2085 in the English regions, shown with focus either way.
TEST_F(QuestLogTest, TheHelpButtonOpensTheQuestLogPageInTheRegionsHelpWindow) {
    RegionHelpWindows help(UI().Manager());
    ASSERT_TRUE(help.Made());
    EXPECT_EQ(help.CheckEveryRegion([&](int32_t region) { Region().Set(region); }, [&] { m_pLog->OnOpenHelpDlg(); }, "page 1005"), "");
}

}  // namespace

// A mission that becomes complete is heard (system sound 105) unless the
// change is quiet; another state is silent.
TEST_F(QuestLogTest, AMissionBecomingCompletePlaysItsSoundUnlessQuiet) {
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/logsounds.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("105\tcomplete\tSND.COMPLETE\n"));
    ASSERT_EQ(Singletons().Fresh<CSystemSoundManager>()->LoadTable(KBasicString(u"..\\RiriData\\logsounds.KDat")), 0);
    int32_t played = 0;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&played](const KBasicString&, const KBasicString& object, int32_t) { played += object == u"COMPLETE"; });
    const struct {
        int32_t state, quiet, sounds;
    } cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        played = 0;
        m_pLog->UpdateMissionComplete(60, c.state, c.quiet, 1);
        EXPECT_EQ(played, c.sounds) << c.state << c.quiet;
    }
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

// A tracked mission's tip lists the mission's requirements (the kill of
// two wolves), not only its name.
TEST_F(QuestLogTest, ATrackedMissionsTipListsItsRequirements) {
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    KOrvanFunctionDlg* bar = FunctionBarWithTipPanel();
    ASSERT_NE(bar, nullptr);
    m_pLog->UpdateMissionTip(60, KBasicString(u"Q1"), 1);
    ASSERT_EQ(bar->GetMissionTipCount(), 1);
    const KMissionTip* tip = bar->MissionTips()[0];
    ASSERT_EQ(tip->RequireLineCount(), 1);
    EXPECT_EQ(tip->RequireLine(0)->entry.nKind, 0);
    EXPECT_EQ(tip->RequireLine(0)->entry.nKey, 40);
    EXPECT_EQ(tip->RequireLine(0)->entry.nRequired, 2);
    // Progress refreshes the same line.
    ASSERT_EQ(Dispatch(eMainFuncType_Mission, 2, LogChange(eMISSION_Update, 0, 60, 1)), 0);
    ASSERT_EQ(tip->RequireLineCount(), 1);
    EXPECT_EQ(tip->RequireLine(0)->entry.nCurrent, 1);
}

// A requirement the evaluation cannot answer (an item without a record)
// stops it; the kill it filled before still takes its detail row and its
// tip line, and the line opened in the log reads incomplete.
TEST_F(QuestLogTest, AnUnanswerableRequirementKeepsTheRowsBeforeItAndLeavesTheLineIncomplete) {
    Need(62, eXQCT_RequestKill, 40, 3);
    Need(62, eXQCT_RequestItem, 987654, 1);
    ASSERT_EQ(Login({LogEntry(1, 62, 1)}), 0);
    Click(62);
    const KMissionRequire* require = Detail()->m_pRequire;
    ASSERT_EQ(require->m_vecLine.Count(), 1);
    EXPECT_EQ(require->m_vecLine[0]->nRequired, 3);
    EXPECT_EQ(require->m_vecLine[0]->nCurrent, 1);
    EXPECT_EQ(require->m_vecLine[0]->bDone, 0);
    KOrvanFunctionDlg* bar = FunctionBarWithTipPanel();
    ASSERT_NE(bar, nullptr);
    m_pLog->UpdateMissionTip(62, KBasicString(u"Q3"), 1);
    ASSERT_EQ(bar->GetMissionTipCount(), 1);
    const KMissionTip* tip = bar->MissionTips()[0];
    ASSERT_EQ(tip->RequireLineCount(), 1);
    EXPECT_EQ(tip->RequireLine(0)->entry.nKind, 0);
    EXPECT_EQ(tip->RequireLine(0)->entry.nCurrent, 1);
    EXPECT_EQ(tip->RequireLine(0)->entry.nRequired, 3);
    // A line marked complete before reads incomplete once the log opens on it.
    m_pLog->UpdateMissionComplete(62, 1, 1, 1);
    ASSERT_EQ(List()->GetSelectLine()->nState, 1);
    m_pLog->ShowWindow(eShow_Hide, 0);
    m_pLog->ShowWindow(eShow_Show, 0);
    ASSERT_NE(List()->GetSelectLine(), nullptr);
    EXPECT_EQ(List()->GetSelectLine()->nState, 0);
}

// A mission line highlights its caption on hover and press with the two
// cuts of the shared button sheet; an offered line has only its disabled
// mark until it is accepted.
TEST_F(QuestLogTest, ALinesHoverAndPressBackgroundsAndTheOfferedLinesMark) {
    ASSERT_EQ(Login({LogEntry(0, 60)}), 0);
    SMISSIONLISTBOXINFO* line = nullptr;
    ASSERT_GE(List()->QueryMissionCatalog(60, line), 0);
    KSpellTileFun* tile = line->pButton->m_pSpellTile;
    ASSERT_NE(tile, nullptr);
    ASSERT_GE(tile->m_vecCutPic.Count(), 7);
    const struct {
        int32_t piece;
        float x, jambHeight;
    } cuts[] = {{6, 40.0f, 4.0f}, {5, 66.0f, 9.0f}};
    for (const auto& cut : cuts) {
        const SCutPicData* pic = tile->AccessCutPic(cut.piece);
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->m_strPicName, KBasicString(u"NCOMPO.UIBUT")) << cut.piece;
        EXPECT_EQ(pic->m_fSrcX, cut.x) << cut.piece;
        EXPECT_EQ(pic->m_fSrcY, 61.0f) << cut.piece;
        EXPECT_EQ(pic->m_fBorderY, cut.jambHeight) << cut.piece;
    }
    List()->AddMission(KBasicString(u"Offers"), 62, 3, KBasicString(u"Q3"), 0, 2);
    SMISSIONLISTBOXINFO* offered = nullptr;
    ASSERT_GE(List()->QueryMissionCatalog(62, offered), 0);
    EXPECT_TRUE(offered->pButton->GetPic(0)->m_strPicName.IsEmpty());
    EXPECT_EQ(offered->pButton->GetPic(2)->m_strPicName, KBasicString(u"MISSION.MIS006"));
}
