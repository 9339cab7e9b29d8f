// The target window: name colours, bars, icon layouts, the NPC timer text,
// who gets a menu, tips, and the item areas' three small operations.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ValueScope.h"
#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "ChatWindowLines.h"
#include "RecordingSoundInterface.h"
#include "TipDumpTestSupport.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KStateBase.h"
#include "pawn/KPet.h"
#include "skills/PlayerSkillState.h"
#include "pawn/KGhostNPC.h"

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "character/ModifyManager.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "items/ItemAreaMain.h"
#include "pawn/PawnDataChangeManager.h"
#include "skills/StateManager.h"
#include "team/TeamManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KOrvansWindowManager.h"
#include "world/NPCManager.h"

namespace {

class TargetBloodDlgTest : public GameTestFixture {
protected:
    TargetBloodDlgTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{6402, u"Lv."}, {8417, u"%d:%02d"}});
        m_pStates = Singletons().Fresh<CStateManager>();
        m_pPlayer = m_Pawns.MainPlayer(u"Hero", 20, 5);
        m_Main.Set(m_pPlayer);
    }
    KOrvanTargetBloodDlg* MakeDialog() {
        auto* dlg = static_cast<KOrvanTargetBloodDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanTargetBloodDlg", 300, 0, 200, 100, 2, 0, 1));
        for (int32_t i = 0; i < 24; ++i)
            dlg->AddClientWindow(i < 20 ? u"KAcceleratePicture" : u"KSimplePicture", 0, 0, 32, 32, 0, 1);
        dlg->InitWindow();
        return dlg;
    }
    // A state record of the table.
    SStateData* AddState(uint16_t id, const char16_t* memo) {
        auto* state = new SStateData;
        state->wStateID = id;
        state->strSkillMemo = memo;
        m_pStates->m_mapState.InsertUniqueResize(uint32_t(id), state);
        return state;
    }
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    MainPlayerScope m_Main;
    CStateManager* m_pStates = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
    // A monster NPC (kind byte 12) on another side than the player.
    KNPCBase* Monster(const char16_t* name, uint16_t level, uint64_t id, SNPCData* data) {
        KNPCBase* npc = m_Pawns.NPC(name, level, id, data);
        npc->m_byNPCKind = 12;
        npc->SetFightID(9);
        return npc;
    }
    // A team holding one other member.
    void TeamWith(uint64_t member) {
        CTeamManager* team = Singletons().Fresh<CTeamManager>();
        team->m_bInTeam = 1;
        team->m_aMemberIds[0] = member;
        team->m_byOtherMemberCount = 1;
    }
    SNPCData m_Data[12];
};

uint32_t Rgb(const KColor& c) { return c.ToARGB() & 0xFFFFFFu; }

// A fault in a child the window shows or leaves leaves the window's
// operation in the exception history on its way out.
TEST_F(TargetBloodDlgTest, AThrowingOperationIsRecordedInTheExceptionHistory) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    struct SThrowingChild : KWindowBase {
        int OnShowWindow(int32_t) override { throw u"show failed"; }
        void OnLeaveWindow() override { throw u"leave failed"; }
    };
    SThrowingChild child;
    child.m_bHovered = 1;
    dlg->m_vecChild.PushBack(&child);
    ExpectEachOperationRecorded({
        {u"KOrvanTargetBloodDlg::OnShowWindow", [&] { dlg->OnShowWindow(1); }},
        {u"KOrvanTargetBloodDlg::OnLeaveWindow", [&] { dlg->OnLeaveWindow(); }},
    });
    dlg->m_vecChild.Resize(dlg->m_vecChild.Count() - 1);
}

TEST_F(TargetBloodDlgTest, NameColoursByRelationAndLevelGap) {
    struct SCase {
        int32_t levelGap;
        uint32_t rgb;
    };
    const SCase cases[] = {{5, 0xFF0000}, {1, 0xFF5B22}, {0, 0xFF8733}, {-4, 0xFFAF78}, {-5, 0xFFFFFF}, {-10, 0xA6A6A6}};
    int32_t n = 0;
    for (const SCase& c : cases) {
        KNPCBase* monster = Monster(u"Wolf", uint16_t(20 + c.levelGap), 100 + n, &m_Data[n]);
        EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(monster, m_pPlayer)), c.rgb) << c.levelGap;
        ++n;
    }
    // A friendly NPC is green whatever its level; a function NPC is no monster.
    KNPCBase* friendly = m_Pawns.NPC(u"Smith", 90, 200, &m_Data[6]);
    friendly->m_byNPCKind = 30;
    friendly->SetFightID(9);
    EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(friendly, m_pPlayer)), 0x00FF66u);
    // So is any NPC whose kind byte makes no monster, a hostile one too.
    KNPCBase* guard = m_Pawns.NPC(u"Guard", 90, 201, &m_Data[7]);
    guard->m_byNPCKind = 5;
    guard->SetFightID(9);
    EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(guard, m_pPlayer)), 0x00FF66u);
    // A team-mate's summoned monster is no foe of the player whatever its
    // fight id: yellow, as it is no team member itself.
    TeamWith(7);
    KNPCBase* summon = Monster(u"Imp", 30, 202, &m_Data[8]);
    summon->m_qwOwnerID = 7;
    EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(summon, m_pPlayer)), 0xFFF500u);
    // Players fight by their fight masks: one sharing the player's side is
    // no foe.
    m_pPlayer->SetFightID(2);
    KPlayerBase* other = m_Pawns.Player(u"Other", 1, 6);
    other->SetFightID(2);
    EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(other, m_pPlayer)), 0xFFF500u);
    // A team-mate is blue by his team mark, which the team and raid
    // managers (and the spawn) keep on his pawn.
    other->m_bPartyMember = 1;
    EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(other, m_pPlayer)), 0x00CCFFu);
    other->m_bPartyMember = 0;
    other->SetCampMask(1);
    EXPECT_EQ(Rgb(KOrvanTargetBloodDlg::TargetNameColour(other, m_pPlayer)), 0xFF99FFu);
}

TEST_F(TargetBloodDlgTest, BarsTimerAndMenus) {
    EXPECT_EQ(KOrvanTargetBloodDlg::BarWidth(0.4f), 65);  // 40 / 100 of 163
    EXPECT_EQ(KOrvanTargetBloodDlg::BarWidth(1.2f), 163);
    EXPECT_EQ(KOrvanTargetBloodDlg::BarWidth(-0.1f), 0);
    EXPECT_EQ(KOrvanTargetBloodDlg::FormatNPCTimer(125.7f).View(), u"2:05");
    // The NPC's time comes from the server as a float: past the 32-bit range
    // it is held at 2147483647 seconds, never shown as a negative count.
    EXPECT_EQ(KOrvanTargetBloodDlg::FormatNPCTimer(1e30f).View(), u"35791394:07");
    EXPECT_EQ(KOrvanTargetBloodDlg::FormatNPCTimer(std::numeric_limits<float>::infinity()).View(), u"35791394:07");
    SetUIStrings({{8417, u"%s left"}});
    EXPECT_EQ(KOrvanTargetBloodDlg::FormatNPCTimer(60.0f).View(), u"%s left");  // checked formatter
    EXPECT_FALSE(KOrvanTargetBloodDlg::PlayerGetsMenu(4294000000ull));
    EXPECT_TRUE(KOrvanTargetBloodDlg::PlayerGetsMenu(6));
}

TEST_F(TargetBloodDlgTest, IconsAndTips) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    KPlayerBase* other = m_Pawns.Player(u"Other", 1, 6);
    auto give = [&](int32_t count) {
        other->SkillAreaState().m_vecSkillState.Resize(0);
        for (int32_t i = 0; i < count; ++i) {
            const uint16_t id = uint16_t(400 + i);
            if (!m_pStates->GetStateData(id)) {
                auto* state = new SStateData;
                state->wStateID = id;
                state->strSkillMemo = u"A,B";
                m_pStates->m_mapState.InsertUniqueResize(uint32_t(id), state);
            }
            SPlayerSkillState entry;
            entry.wStateID = id;
            other->SkillAreaState().m_vecSkillState.PushBack(entry);
        }
    };
    // No state: every icon hidden, the row start at the window's middle.
    give(0);
    dlg->UpdateSpecState(other);
    EXPECT_EQ(dlg->m_nIconsShown, 0);
    EXPECT_EQ(dlg->m_apIcon[0]->m_nX, 200 / 2);
    EXPECT_EQ(dlg->m_apIcon[1]->m_nX, 200 / 2 + 32);
    give(5);
    dlg->UpdateSpecState(other);
    EXPECT_EQ(dlg->m_nIconsShown, 5);
    EXPECT_EQ(dlg->m_nIconSize, 32);
    EXPECT_EQ(dlg->m_apIcon[0]->m_nX, (200 - 5 * 32) / 2);
    give(6);
    dlg->UpdateSpecState(other);
    EXPECT_EQ(dlg->m_nIconSize, 16);
    give(25);
    dlg->UpdateSpecState(other);
    EXPECT_EQ(dlg->m_nIconsShown, 20);
    // Tips: past the list none; a state without record none, with a log line.
    m_pPlayer->SetTargetPawn(other);
    EXPECT_EQ(dlg->QueryTipData(nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(dlg->QueryTipData(nullptr, nullptr, nullptr, nullptr, 30), 1);
    SPlayerSkillState stray;
    stray.wStateID = 4242;
    other->SkillAreaState().m_vecSkillState.PushBack(stray);
    KLogCapture log;
    EXPECT_EQ(dlg->QueryTipData(nullptr, nullptr, nullptr, nullptr, 25), 1);
    EXPECT_TRUE(log.Contains(u"pStateAttr = NULL!!"));
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
}

// The tips: by window none, the game-master info's sub id an empty tip
// below the cursor, a state's tip with its remaining time only for a pet
// (the tip manager's flag cleared while it is built and set again after),
// and its index line while debug output is on.
TEST_F(TargetBloodDlgTest, StateTipsTheGMInfoTipAndTheIndexLine) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    Singletons().Fresh<CTipManager>();
    KPlayerBase* other = m_Pawns.Player(u"Other", 1, 6);
    AddState(410, u"Haste,Runs faster")->nContinueTime = 3661;
    ASSERT_NE(other->SetSkillState(410, 0, 0, 0, 0, 1), nullptr);
    m_pPlayer->SetTargetPawn(other);
    auto ask = [dlg](int32_t index, int32_t* kind = nullptr, int32_t* extra = nullptr) {
        KFormattedTextData* data = nullptr;
        int32_t k = -5, e = -5;
        const int result = dlg->QueryTipData(nullptr, &data, &k, &e, index);
        if (kind) *kind = k;
        if (extra) *extra = e;
        if (result != 0) {
            EXPECT_EQ(data, nullptr);
            return std::string("(none)");
        }
        EXPECT_EQ(data, static_cast<KFormattedTextData*>(&dlg->m_TipData));
        return TipDump::Dump(*data);
    };
    int32_t kind = 0, extra = 0;
    EXPECT_EQ(ask(-1, &kind, &extra), "(none)");
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(ask(KOrvanTargetBloodDlg::kGMInfoTipIndex, &kind, &extra), "");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(extra, 7);
    EXPECT_EQ(ask(1), "(none)");  // past the list
    CTipManager::Instance()->m_bShowStateTime = 1;
    const std::string tip = ask(0, &kind, &extra);
    EXPECT_EQ(kind, 3);
    EXPECT_NE(tip.find("\"Runs faster\""), std::string::npos) << tip;
    // Another player's state: no remaining-time line (3661 s would add one).
    EXPECT_EQ(std::count(tip.begin(), tip.end(), '\n'), 4) << tip;
    EXPECT_EQ(CTipManager::Instance()->m_bShowStateTime, 1);
    EXPECT_EQ(tip.find("StateIndex="), std::string::npos);
    DebugLevel().Show(true);
    EXPECT_NE(ask(0).find("\"StateIndex=0\" w=290/0 c=0x8C8282FF"), std::string::npos);
}

// Showing the window plays its show sound; hiding it does not.
TEST_F(TargetBloodDlgTest, ShowingTheWindowPlaysItsShowSound) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    Singletons().Fresh<KOrvansWindowManager>();
    dlg->m_strShowSound = u"SND.TARGET";
    dlg->ShowWindow(eShow_Hide, 0);
    SoundRequestRecorder sounds;
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"SND.TARGET"}));
    dlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(sounds.Requests().size(), 1u);
}

// A right click without the main player's controller says so in debug.
TEST_F(TargetBloodDlgTest, ARightClickWithoutTheControllerSaysSoInDebug) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    KPlayerBase* other = m_Pawns.Player(u"Other", 1, 6);
    m_pPlayer->SetTargetPawn(other);
    chat.Take();
    EXPECT_EQ(dlg->OnRButtonUp(KPoint{0, 0}, KPoint{310, 10}), 1);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug：Channel eCmd_RClick pController NULL"}));
}

// A timed NPC: its remaining time right of the window in its frame, a box
// the cursor is in; at 0 no box.
TEST_F(TargetBloodDlgTest, ATimedNPCShowsItsRemainingTimeInItsBox) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    KNPCBase* npc = m_Pawns.NPC(u"Courier", 20, 300, &m_Data[0]);
    npc->m_fRemainTime = 125.7f;
    m_pPlayer->SetTargetPawn(npc);
    dlg->ShowWindow(eShow_Show, 0);
    auto timerText = [this] {
        std::vector<double> at;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text == u"2:05") at = {call.args[0], call.args[1]};
        return at;
    };
    m_Renderer.ClearCalls();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(timerText(), (std::vector<double>{300 + 200 + 2, 0 + 44}));
    ASSERT_EQ(dlg->m_bTimerShown, 1);
    EXPECT_EQ(dlg->m_anTimerRect[0], 300 + 200 - 10);
    EXPECT_EQ(dlg->m_anTimerRect[1], 41);
    EXPECT_EQ(dlg->m_anTimerRect[3], 26);
    EXPECT_EQ(dlg->m_pTimerFrame->m_nWidth, dlg->m_anTimerRect[2]);
    EXPECT_EQ(dlg->MouseCursorInWindow(300 + 200 + 5, 50), 1);
    npc->m_fRemainTime = 0.0f;
    m_Renderer.ClearCalls();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(timerText().empty());
    EXPECT_EQ(dlg->m_bTimerShown, 0);
    EXPECT_EQ(dlg->MouseCursorInWindow(300 + 200 + 5, 50), 0);
}

// The level line by kind: a player's and an NPC's own level, a ghost NPC's
// table row's, nothing for a pet without its record (nor for another
// kind); a pet's name is never cut, and a pet without its record is no
// one's target's target.
TEST_F(TargetBloodDlgTest, TheLevelLineAndTheNameByTheTargetsKind) {
    KPlayerBase* other = m_Pawns.Player(u"Other", 7, 6);
    EXPECT_EQ(KOrvanTargetBloodDlg::ShownLevel(other), 7);
    KNPCBase* wolf = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[0]);
    EXPECT_EQ(KOrvanTargetBloodDlg::ShownLevel(wolf), 25);
    KGhostNPC ghost;
    m_Data[1].m_wLevel = 33;
    ghost.m_pNPCData = &m_Data[1];
    EXPECT_EQ(ghost.GetActorKind(), 0x11400000u);
    EXPECT_EQ(KOrvanTargetBloodDlg::ShownLevel(&ghost), 33);
    ghost.m_pNPCData = nullptr;
    EXPECT_EQ(KOrvanTargetBloodDlg::ShownLevel(&ghost), -1);
    KPet pet;
    const KBasicString longName(u"AVeryLongPetNameThatRunsPastTheBox");
    pet.m_strNickName = longName;
    EXPECT_EQ(KOrvanTargetBloodDlg::ShownLevel(&pet), -1);
    EXPECT_EQ(KOrvanTargetBloodDlg::ShownName(&pet).View(), longName.View());
    wolf->m_strNickName = longName;
    EXPECT_NE(KOrvanTargetBloodDlg::ShownName(wolf).View(), longName.View());  // cut with "..."

    // The wolf targets the record-less pet: no box beside the window.
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    m_pPlayer->SetTargetPawn(wolf);
    dlg->ShowWindow(eShow_Show, 0);
    wolf->m_pEnemyPawn = &pet;
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->m_bTargetTargetShown, 0);
    wolf->m_pEnemyPawn = other;
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->m_bTargetTargetShown, 1);
    wolf->m_pEnemyPawn = nullptr;
    m_pPlayer->SetTargetPawn(nullptr);
}

// The target's own target, right of the window: a monster's is the pawn it
// keeps as its enemy (the server's "target of" message sets it), a player's
// the pawn he has targeted, never himself. The frame picture is sized to the
// name and drawn at the window's alpha; the name in white at three quarters
// of it; the box's rectangle (edges included) belongs to the window.
TEST_F(TargetBloodDlgTest, TheTargetsTargetIsDrawnBesideTheWindow) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_pTargetTargetFrame, nullptr);
    ASSERT_TRUE(dlg->m_pTargetTargetFrame->IsKindOf(KRUNTIME_CLASS(KPictureBase)));
    static_cast<KPictureBase*>(dlg->m_pTargetTargetFrame)->SetPic(KBasicString(u"SKIN.TTFRAME"));
    KPlayerBase* other = m_Pawns.Player(u"Other", 7, 6);
    KNPCBase* wolf = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[0]);
    m_pPlayer->SetTargetPawn(wolf);
    dlg->ShowWindow(eShow_Show, 0);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(200));
    dlg->m_bNeedCalculateAlpha = 1;
    auto drawn = [&](const std::u16string& name) {
        m_Renderer.ClearCalls();
        dlg->RenderWindow(KPoint{0, 0}, 0);
        // The box's name: the only text right of the window.
        std::vector<double> out;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text == name && call.args[0] >= 300 + 200) out = {call.args[0], call.args[1], call.args[2]};
        return out;
    };
    auto frame = [&] {
        std::vector<double> out;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"SKIN.TTFRAME" && out.empty()) out = {call.args[2], call.args[3], call.args[9]};
        return out;
    };
    const double textColour = double(KColor{150, 255, 255, 255}.ToARGB());
    const double frameColour = double(KColor{200, 255, 255, 255}.ToARGB());
    wolf->m_pEnemyPawn = other;
    drawn(u"Other");  // the first frame works the alpha out
    EXPECT_EQ(drawn(u"Other"), (std::vector<double>{300 + 200 + 2, 20, textColour}));
    EXPECT_EQ(frame(), (std::vector<double>{300 + 200 - 11, 17, frameColour}));
    ASSERT_EQ(dlg->m_bTargetTargetShown, 1);
    EXPECT_EQ(dlg->m_anTargetTargetRect[0], 300 + 200 - 10);
    EXPECT_EQ(dlg->m_anTargetTargetRect[1], 17);
    EXPECT_EQ(dlg->m_anTargetTargetRect[2], 5 * 7 + 23);
    EXPECT_EQ(dlg->m_anTargetTargetRect[3], 26);
    EXPECT_EQ(dlg->m_pTargetTargetFrame->m_nWidth, 5 * 7 + 23);
    EXPECT_EQ(dlg->m_pTargetTargetFrame->m_nHeight, 20);
    EXPECT_EQ(dlg->MouseCursorInWindow(300 + 200 - 10 + 58, 17 + 26), 1);  // the far corner
    dlg->m_bShowTargetTarget = 0;
    EXPECT_TRUE(drawn(u"Other").empty());
    EXPECT_EQ(dlg->m_bTargetTargetShown, 0);
    dlg->m_bShowTargetTarget = 1;

    // A player target: the pawn he targets, and nothing while he targets himself.
    m_pPlayer->SetTargetPawn(other);
    other->m_pTargetPawn = wolf;
    EXPECT_EQ(drawn(u"Wolf").size(), 3u);
    other->m_pTargetPawn = other;
    EXPECT_TRUE(drawn(u"Other").empty());
    EXPECT_EQ(dlg->m_bTargetTargetShown, 0);
    other->m_pTargetPawn = nullptr;
    wolf->m_pEnemyPawn = nullptr;
    m_pPlayer->SetTargetPawn(nullptr);
}

// The elite frames come from the new-mob-type byte of the NPC's table row
// (looked up by its NPC id), drawn around the window's screen place; the
// debug overlay names the byte for NPCs only.
TEST_F(TargetBloodDlgTest, EliteFramesAndTheNewMobTypeLineComeFromTheNPCTableRow) {
    CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
    constexpr int32_t kNpcId = 40;
    while (npcs->m_vecNPCData.Count() <= kNpcId) npcs->m_vecNPCData.PushBack(nullptr);
    auto* row = new SNPCData();
    row->wNpcID = uint16_t(kNpcId);
    npcs->m_vecNPCData[kNpcId] = row;
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[0]);
    monster->m_nNPCID = kNpcId;
    m_pPlayer->SetTargetPawn(monster);
    dlg->ShowWindow(eShow_Show, 0);
    // Each frame drawn: its name, x, y, width, height.
    using SFrame = std::tuple<std::u16string, double, double, double, double>;
    auto frames = [this] {
        std::vector<SFrame> out;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"TARGET.TARGET", 0) == 0)
                out.emplace_back(call.text, call.args[2], call.args[3], call.args[4], call.args[5]);
        return out;
    };
    struct SCase {
        uint8_t type;
        int32_t npcId;
        std::vector<SFrame> frames;
    };
    const SCase cases[] = {
        {0, kNpcId, {}},
        {1, kNpcId, {{u"TARGET.TARGET03", 300 - 23, 2, 39, 74}, {u"TARGET.TARGET04", 300 + 184, 2, 39, 74}}},
        {2, kNpcId, {{u"TARGET.TARGET01", 300 - 33, -19, 88, 56}, {u"TARGET.TARGET02", 300 + 145, -19, 88, 56}}},
        {3, kNpcId, {}},
        {2, kNpcId + 1, {}},  // an id the table lacks
    };
    for (const SCase& c : cases) {
        row->m_byNewMobType = c.type;
        monster->m_nNPCID = c.npcId;
        m_Renderer.ClearCalls();
        dlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(frames(), c.frames) << "type " << int(c.type) << ", id " << c.npcId;
    }
    monster->m_nNPCID = kNpcId;
    row->m_byNewMobType = 2;
    {
        DebugMessageLevelScope debug(kDebugMessageLevelOn);
        const KVector<KBasicString> lines = dlg->DebugLines(monster);
        ASSERT_GT(lines.Count(), 0);
        EXPECT_EQ(lines[lines.Count() - 1].View(), u"NewMobType( 2 )");
        KPlayerBase* other = m_Pawns.Player(u"Other", 7, 6);
        const KVector<KBasicString> playerLines = dlg->DebugLines(other);
        for (int32_t i = 0; i < playerLines.Count(); ++i)
            EXPECT_EQ(playerLines[i].View().find(u"NewMobType"), std::u16string_view::npos);
        EXPECT_EQ(playerLines.Count() + 1, lines.Count());
    }
    // Only an NPC is framed: the player as his own target is not.
    m_pPlayer->SetTargetPawn(m_pPlayer);
    m_Renderer.ClearCalls();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(frames().empty());
    m_pPlayer->SetTargetPawn(nullptr);
}

// The name label draws its own lines: its static text is kept out of the
// window's generic static-text drawing, and the name still shows.
TEST_F(TargetBloodDlgTest, TheNameLabelsStaticTextIsNotDrawnAsAStaticText) {
    auto* dlg = static_cast<KOrvanTargetBloodDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTargetBloodDlg", 300, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(dlg, nullptr);
    for (int32_t i = 0; i < 24; ++i)
        dlg->AddClientWindow(i < 20 ? u"KAcceleratePicture" : i < 23 ? u"KSimplePicture" : u"KLabel", 0, 0, 32, 32, 0, 1);
    KWindowBase* label = dlg->m_vecChild[23];
    ASSERT_GT(label->GetStaticTextCount(), 0);
    ASSERT_EQ(label->m_vecStaticText[0]->m_bShow, 1);
    dlg->InitWindow();
    ASSERT_EQ(dlg->m_pNameLabel, label);
    EXPECT_EQ(label->m_vecStaticText[0]->m_bShow, 0);
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[0]);
    m_pPlayer->SetTargetPawn(monster);
    dlg->ShowWindow(eShow_Show, 0);
    m_Renderer.ClearCalls();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    int32_t drawn = 0;
    double colour = 0;
    for (const auto& call : m_Renderer.Calls("DrawText"))
        if (call.text == u"Wolf") {
            ++drawn;
            colour = call.args[2];
        }
    EXPECT_EQ(drawn, 1);  // once, by the label itself
    // ... in the colour of the target's relation, as the level line above it.
    EXPECT_NE(uint32_t(colour) & 0xFFFFFFu, 0xFFFFFFu) << "not the label's own white";
    EXPECT_EQ(colour, double(dlg->m_ShownNameColour.ToARGB()));
    double levelColour = -1;
    for (const auto& call : m_Renderer.Calls("DrawText"))
        if (call.text == dlg->m_strShownLevel.View()) levelColour = call.args[2];
    EXPECT_EQ(colour, levelColour);
    m_pPlayer->SetTargetPawn(nullptr);
}

TEST_F(TargetBloodDlgTest, HidesWithoutTargetAndShowsTheTargetsName) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(dlg->IsHidden());
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[7]);
    monster->SetFightID(9);
    monster->SetHP(40);
    m_pPlayer->SetTargetPawn(monster);
    dlg->ShowWindow(eShow_Show, 0);
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->m_strShownName.View(), u"Wolf");
    EXPECT_EQ(dlg->m_strShownLevel.View(), u"Lv. 25");
    EXPECT_EQ(Rgb(dlg->m_ShownNameColour), 0xFF0000u);
    EXPECT_FLOAT_EQ(dlg->m_fHPFraction, 0.4f);
    // The player as his own target: value over maximum, and nothing over a
    // maximum of 0 (not the value over 1).
    m_pPlayer->SetTargetPawn(m_pPlayer);
    m_pPlayer->m_nMaxMP = 0;
    m_pPlayer->m_nMP = 5;
    m_pPlayer->m_nMaxHP = 0;
    m_pPlayer->SetHP(5);
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FLOAT_EQ(dlg->m_fMPFraction, 0.0f);
    EXPECT_FLOAT_EQ(dlg->m_fHPFraction, 0.0f);
    m_pPlayer->m_nMaxMP = 20;
    m_pPlayer->m_nMaxHP = 20;
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FLOAT_EQ(dlg->m_fMPFraction, 0.25f);
    EXPECT_FLOAT_EQ(dlg->m_fHPFraction, 0.25f);
    m_pPlayer->SetTargetPawn(nullptr);
}

// Each draw ends by marking the window drawn, so the name's alpha follows
// the interface's from one frame to the next, cache valid or not.
TEST_F(TargetBloodDlgTest, TheNamesAlphaFollowsTheInterfaceFromOneDrawToTheNext) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[7]);
    monster->SetFightID(9);
    m_pPlayer->SetTargetPawn(monster);
    dlg->ShowWindow(eShow_Show, 0);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    dlg->m_bNeedCalculateAlpha = 1;
    for (int32_t frame = 0; frame < 2; ++frame) dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(dlg->m_ShownNameColour.a, 128);
    for (uint8_t level : {uint8_t(255), uint8_t(64)}) {
        UI().Manager()->m_byUIAlpha = level;
        for (int32_t frame = 0; frame < 2; ++frame) dlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(dlg->m_ShownNameColour.a, level) << "the name at the interface's alpha " << int(level);
    }
    m_pPlayer->SetTargetPawn(nullptr);
}

// The level line's middle is at y 15: its whole height inside the window
// and above the name label's line at y 29 (drawn with its top at 15 it
// reached down to the name).
TEST_F(TargetBloodDlgTest, TheLevelLineIsCentredAboveTheNameInsideTheWindow) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    KNPCBase* monster = m_Pawns.NPC(u"Grey wolf", 10, 300, &m_Data[7]);
    monster->SetFightID(9);
    m_pPlayer->SetTargetPawn(monster);
    dlg->ShowWindow(eShow_Show, 0);
    m_Renderer.ClearCalls();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    const float lineHeight = m_Renderer.GetFontHeight(14, 0);
    ASSERT_GT(lineHeight, 0.0f);
    int32_t found = 0;
    for (const auto& call : m_Renderer.Calls("DrawText")) {
        if (call.text != u"Lv. 10") continue;
        ++found;
        const double top = call.args[1];
        EXPECT_DOUBLE_EQ(top + lineHeight / 2, double(KOrvanTargetBloodDlg::kLevelLineCentreY));
        EXPECT_GE(top, 0.0);
        EXPECT_LE(top + lineHeight, double(KOrvanTargetBloodDlg::kNameLabelY) - 4.0);  // a gap above the name
    }
    EXPECT_EQ(found, 1);
}

TEST_F(TargetBloodDlgTest, ChoosingATargetShowsTheWindowWithItsIconsAndLosingItHides) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Hide, 0);
    KOrvansWindowManager::Instance();  // the game's window manager refreshes the icons
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[7]);
    AddState(410, u"A,B")->bCol109 = 1;
    ASSERT_NE(monster->SetSkillState(410, 0, 0, 0, 0, 1), nullptr);
    ASSERT_EQ(monster->m_vecpSkillState.Count(), 1);

    EXPECT_EQ(m_pPlayer->SetTargetPawn(monster), 0);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_EQ(m_pPlayer->m_qwTargetID, 300u);
    EXPECT_EQ(dlg->m_nIconsShown, 1);
    EXPECT_EQ(dlg->m_apIcon[0]->m_dwRealId, 410u);
    EXPECT_EQ(m_pPlayer->SetTargetPawn(monster), -1);  // the same target again
    // The icon belongs to the target window and reads the target's state; a
    // monster's states show no remaining time.
    EXPECT_EQ(dlg->m_apIcon[0]->m_nDialogKind, int32_t(KOrvanTargetBloodDlg::kKind));
    EXPECT_EQ(dlg->m_apIcon[0]->QueryOwner(), monster);
    EXPECT_EQ(dlg->m_apIcon[0]->m_bShowRemainTime, 0);

    // The window's bars are drawn anew after a change of HP.
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_NE(dlg->m_bCacheValid, 0);
    m_pPlayer->UpdateTargetBloodUI();
    EXPECT_EQ(dlg->m_bCacheValid, 0);

    EXPECT_EQ(m_pPlayer->SetTargetPawn(nullptr), -1);
    EXPECT_TRUE(dlg->IsHidden());
    EXPECT_EQ(m_pPlayer->m_qwTargetID, 0u);

    // A target that goes (its pawn destroyed) is no target any more.
    auto* gone = new KNPCBase;
    gone->m_bDestroyed = 0;
    gone->SetupProperties();
    gone->m_nObjectID = 301;
    m_pPlayer->SetTargetPawn(gone);
    m_pPlayer->SetEnemyPawn(gone);
    EXPECT_FALSE(dlg->IsHidden());
    gone->Destroy();
    delete gone;
    EXPECT_EQ(m_pPlayer->GetTargetPawn(), nullptr);
    EXPECT_EQ(m_pPlayer->GetEnemyPawn(), nullptr);
    EXPECT_TRUE(dlg->IsHidden());
}

// An NPC's HP or MP change redraws the window's bars when the NPC is the
// main player's target, and leaves them alone for any other NPC.
TEST_F(TargetBloodDlgTest, TheTargetNPCsHpAndMpRedrawTheBars) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[7]);
    KNPCBase* bystander = m_Pawns.NPC(u"Boar", 25, 301, &m_Data[6]);
    ASSERT_EQ(m_pPlayer->SetTargetPawn(monster), 0);
    dlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(dlg->m_bCacheValid, 0);
    bystander->SetHP(40);
    bystander->SetMP(40);
    EXPECT_NE(dlg->m_bCacheValid, 0) << "another NPC's values";
    monster->SetHP(40);
    EXPECT_EQ(dlg->m_bCacheValid, 0);
    EXPECT_EQ(monster->GetHP(), 40);
    dlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(dlg->m_bCacheValid, 0);
    EXPECT_FLOAT_EQ(dlg->m_fHPFraction, 0.4f);
    monster->SetMP(10);
    EXPECT_EQ(dlg->m_bCacheValid, 0);
    EXPECT_EQ(monster->GetMP(), 10);
    // An NPC carries its MP as a percentage, as it does its HP: the MP bar
    // shows it (not the empty bar of a pawn without MP).
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FLOAT_EQ(dlg->m_fMPFraction, 0.1f);
    EXPECT_EQ(KOrvanTargetBloodDlg::BarWidth(dlg->m_fMPFraction), 16);
    m_pPlayer->SetTargetPawn(nullptr);
}

// A monster's HP and MP come from the server as 32-bit percentages: the
// whole percentage printed over the bar is held at 2147483647 rather than
// overflowing into a negative figure.
TEST_F(TargetBloodDlgTest, AHostileMonstersPercentagesStayWithinThe32BitRange) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    KNPCBase* monster = Monster(u"Wolf", 25, 300, &m_Data[7]);
    ASSERT_EQ(m_pPlayer->SetTargetPawn(monster), 0);
    dlg->m_bShowPercent = 1;
    monster->SetHP(INT32_MAX);
    monster->SetMP(40);
    m_Renderer.ClearCalls();
    dlg->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::u16string> percentages;
    for (const auto& call : m_Renderer.Calls("DrawText"))
        if (call.text.size() > 2 && call.text.substr(call.text.size() - 2) == u" %") percentages.push_back(call.text);
    EXPECT_EQ(percentages, (std::vector<std::u16string>{u"2147483647 %", u"40 %"}));
    EXPECT_EQ(KOrvanTargetBloodDlg::WholePercent(0.4f), 40);
    EXPECT_EQ(KOrvanTargetBloodDlg::WholePercent(1.0e12f), INT32_MAX);
    m_pPlayer->SetTargetPawn(nullptr);
}

// The percentages are a hostile monster's alone: not a hostile NPC of
// another kind, not a monster the player does not fight.
TEST_F(TargetBloodDlgTest, OnlyAHostileMonsterShowsItsPercentages) {
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->m_bShowPercent = 1;
    TeamWith(7);
    struct SCase {
        const char* what;
        uint8_t kind;
        uint64_t owner;
        bool shown;
    };
    const SCase cases[] = {
        {"hostile monster", 12, 0, true},
        {"hostile monster, kind 73", 73, 0, true},
        {"hostile NPC of kind 5", 5, 0, false},
        {"team-mate's summoned monster", 12, 7, false},
    };
    int32_t n = 0;
    for (const SCase& c : cases) {
        KNPCBase* npc = Monster(u"Wolf", 25, 400 + n, &m_Data[8 + n]);
        npc->m_byNPCKind = c.kind;
        npc->m_qwOwnerID = c.owner;
        npc->SetHP(40);
        npc->SetMP(30);
        ASSERT_EQ(m_pPlayer->SetTargetPawn(npc), 0) << c.what;
        m_Renderer.ClearCalls();
        dlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::u16string> percentages;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text.size() > 2 && call.text.substr(call.text.size() - 2) == u" %") percentages.push_back(call.text);
        const std::vector<std::u16string> expected =
            c.shown ? std::vector<std::u16string>{u"40 %", u"30 %"} : std::vector<std::u16string>{};
        EXPECT_EQ(percentages, expected) << c.what;
        m_pPlayer->SetTargetPawn(nullptr);
        ++n;
    }
}

TEST_F(TargetBloodDlgTest, ATargetThatDiesIsDroppedAndTheWindowHidesAtItsNextFrame) {
    CPawnDataChangeManager* observers = Singletons().Fresh<CPawnDataChangeManager>();
    ASSERT_EQ(observers->Init(), 0);
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    KOrvanTargetBloodDlg* dlg = MakeDialog();
    KNPCBase* monster = m_Pawns.NPC(u"Wolf", 25, 300, &m_Data[7]);
    KNPCBase* bystander = m_Pawns.NPC(u"Boar", 25, 301, &m_Data[6]);
    ASSERT_EQ(m_pPlayer->SetTargetPawn(monster), 0);
    ASSERT_EQ(m_pPlayer->SetEnemyPawn(monster), 0);
    // The player and its target watch each other.
    EXPECT_EQ(observers->GetSubject(0)->Observers(monster), (std::vector<KActor*>{m_pPlayer}));
    EXPECT_EQ(observers->GetSubject(0)->Observers(m_pPlayer), (std::vector<KActor*>{monster}));
    dlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_FALSE(dlg->IsHidden());
    modify->m_vecUpdates.clear();

    // Another pawn's death changes nothing.
    ASSERT_EQ(observers->Notify(0, bystander), 0);
    EXPECT_EQ(m_pPlayer->GetTargetPawn(), monster);

    ASSERT_EQ(observers->Notify(0, monster), 0);  // what the dead state tells
    EXPECT_EQ(m_pPlayer->GetTargetPawn(), nullptr);
    EXPECT_EQ(m_pPlayer->m_qwTargetID, 0u);
    EXPECT_EQ(m_pPlayer->GetEnemyPawn(), nullptr);
    EXPECT_TRUE(observers->GetSubject(0)->Observers(monster).empty());
    EXPECT_TRUE(observers->GetSubject(0)->Observers(m_pPlayer).empty());
    const std::vector<std::pair<const void*, int32_t>> shortcuts{{m_pPlayer, 7}};
    EXPECT_EQ(modify->m_vecUpdates, shortcuts);
    // The notice itself leaves the window as it is; its own next frame hides it.
    EXPECT_FALSE(dlg->IsHidden());
    dlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(dlg->IsHidden());
}

TEST(ItemAreaOperationsTest, GlobalIndexAndTheBlankItemChange) {
    CItemAreaMain area(400, 40);
    EXPECT_EQ(area.TransLocalIndex2Global(2, 5), 85);
    EXPECT_EQ(area.TransGlobalIndex2Page(85), 2);
    EXPECT_EQ(area.TransGlobalIndex2Local(85), 5);
    // A blank change: no page, any slot, no count, a head of count 1.
    const SItemTransCmd blank;
    EXPECT_EQ(blank.byPage, 0xFF);
    EXPECT_EQ(blank.nIndex, -1);
    EXPECT_EQ(blank.nCount, 0);
    EXPECT_EQ(blank.sItem, SPLAYERITEM{});
    EXPECT_EQ(blank.sItem.GetCount(), 1);
}

}  // namespace
