// The state window: state-icon layouts, DNA digits and bulbs, count-down
// boxes, the requests it sends and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GameMessageTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "KThrowingLog.h"
#include "ValueScope.h"
#include "deity/PlayerDeityState.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "../minigames/MonsterBookTestSupport.h"
#include "actors/ActorManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerSkillState.h"
#include "pawn/KStateBase.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"

#include "BackPictureTestSupport.h"
#include "GameTestFixture.h"
#include "MessageWriter.h"
#include "HudTestSupport.h"
#include "ChatWindowLines.h"
#include "NumberedStringTable.h"
#include "TipDumpTestSupport.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "MeshActorTestSupport.h"
#include "particles/KEmitterActor.h"
#include "WindowTestSupport.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "base/MiniGameHooks.h"
#include "base/DebugBoundingBoxMode.h"
#include "base/SysFunctionManager.h"
#include "base/StateWindowHooks.h"
#include "hud/KCountDownBox.h"
#include "hud/KOrvanStateDlg.h"
#include "minigames/PlayerMiniGameState.h"
#include "pawn/KPlayerController.h"
#include "skills/StateManager.h"
#include "team/TeamManager.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KTimeBar.h"

namespace {

class StateDlgTest : public GameTestFixture {
protected:
    StateDlgTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{6402, u"Lv."}, {9205, u"h"}, {9206, u"m"}, {9207, u"s"}, {17125, u"Key %d"},
                      {14178, u" #%d"}});
        m_pStates = Singletons().Fresh<CStateManager>();
        m_pPlayer = m_Pawns.MainPlayer(u"Hero", 30, 5);
        m_Main.Set(m_pPlayer);
        m_pDlg = static_cast<KOrvanStateDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 300, 120, 2, 0, 1));
        // The layout's sixty children in their order.
        for (int32_t i = 0; i < 60; ++i) {
            const char16_t* kind = i < 3 ? u"KButton" : (i < 43 ? u"KAcceleratePicture" : u"KSimplePicture");
            m_pDlg->AddClientWindow(kind, 0, 0, 32, 32, 0, 1);
        }
        m_pDlg->InitWindow();
    }
    ~StateDlgTest() override { CFrameTimer::Instance()->m_dTotalTime = 0.0; }
    void AddState(uint16_t id, bool shown = true) {
        auto* state = new SStateData;
        state->wStateID = id;
        state->strIconName = u"ICON.STATE";
        state->strSkillMemo = u"Haste,Runs faster";
        state->bCol109 = shown;
        m_pStates->m_mapState.InsertUniqueResize(uint32_t(id), state);
    }
    void GiveStates(const std::vector<uint16_t>& ids) {
        m_pPlayer->SkillAreaState().m_vecSkillState.Resize(0);
        for (uint16_t id : ids) {
            if (!m_pStates->GetStateData(id)) AddState(id);
            SPlayerSkillState entry;
            entry.wStateID = id;
            m_pPlayer->SkillAreaState().m_vecSkillState.PushBack(entry);
        }
    }
    int32_t VisibleFixed() const {
        int32_t n = 0;
        for (KAcceleratePicture* icon : m_pDlg->m_apFixedIcon) n += icon && !icon->IsHidden();
        return n;
    }

    // The portrait's mask: with it and the window's own combined picture
    // (HEADSHOT.002) loaded, the portrait is ready.
    StatePortraitResources m_Portrait{UI()};
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    MainPlayerScope m_Main;
    CStateManager* m_pStates = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
    KOrvanStateDlg* m_pDlg = nullptr;
};

TEST_F(StateDlgTest, IsMadeByNameWithItsChildrenAndLevel) {
    ASSERT_NE(m_pDlg, nullptr);
    EXPECT_EQ(UI().Manager()->GetDialog(258), m_pDlg);
    EXPECT_NE(m_pDlg->m_apFixedIcon[39], nullptr);
    EXPECT_NE(m_pDlg->m_pLevelBadge, nullptr);
    EXPECT_EQ(m_pDlg->m_strLevelText.View(), u"Lv.30");
    Switches().Set(FO_ENABLEMAINPLAYERLEVUI, 1);
    m_pDlg->UpdateRenderString();
    EXPECT_EQ(m_pDlg->m_strLevelText.View(), u"30");
}

TEST_F(StateDlgTest, EachLevelRefreshReadsThePrefixFromTheStringTable) {
    SetUIStrings({{6402, u"Level "}});
    m_pDlg->UpdateRenderString();
    EXPECT_EQ(m_pDlg->m_strLevelText.View(), u"Level 30");
    // A window refreshed before it is set up shows the table's prefix too.
    auto* fresh = static_cast<KOrvanStateDlg*>(KObject::CreateObject(u"KOrvanStateDlg"));
    ASSERT_NE(fresh, nullptr);
    fresh->UpdateRenderString();
    EXPECT_EQ(fresh->m_strLevelText.View(), u"Level 30");
    fresh->Destroy();
}

TEST_F(StateDlgTest, StateIconLayouts) {
    struct SCase {
        std::vector<uint16_t> ids;
        int32_t fixed, side, fixedSize;
    };
    std::vector<uint16_t> ten, eleven, fortyOne;
    for (uint16_t i = 0; i < 41; ++i) {
        if (i < 10) ten.push_back(100 + i);
        if (i < 11) eleven.push_back(100 + i);
        fortyOne.push_back(100 + i);
    }
    const SCase cases[] = {
        {ten, 10, 0, 32},
        {eleven, 11, 0, 16},
        {fortyOne, 41, 0, 16},  // counted, but 40 icons
        {{5136, 5716, 5135, 5717}, 2, 0, 32},
        {{0x7000, 0x7FFF, 0x8000}, 1, 2, 32},
        {{0, 200}, 1, 0, 32},
    };
    for (const SCase& c : cases) {
        GiveStates(c.ids);
        m_pDlg->UpdateSpecState(m_pPlayer);
        EXPECT_EQ(m_pDlg->m_nFixedShown, c.fixed);
        EXPECT_EQ(m_pDlg->m_nSideShown, c.side);
        EXPECT_EQ(VisibleFixed(), std::min(c.fixed, 40));
        EXPECT_EQ(m_pDlg->m_apFixedIcon[0]->m_nWidth, c.fixedSize);
    }
    // A state whose record does not show an icon is skipped.
    AddState(300, false);
    GiveStates({300, 301});
    m_pDlg->UpdateSpecState(m_pPlayer);
    EXPECT_EQ(m_pDlg->m_nFixedShown, 1);
    EXPECT_EQ(m_pDlg->m_apFixedIcon[0]->m_bySubId, 1);
    // Icon n of 16-pixel icons sits in rows of ten from (90, 87).
    GiveStates(eleven);
    m_pDlg->UpdateSpecState(m_pPlayer);
    EXPECT_EQ(m_pDlg->m_apFixedIcon[13]->m_nX, 90 + 3 * 16);
    EXPECT_EQ(m_pDlg->m_apFixedIcon[13]->m_nY, 87 + 16);
}

TEST_F(StateDlgTest, TheSideColumnShrinksAtItsEleventhIcon) {
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < 11; ++i) ids.push_back(uint16_t(0x7000 + i));
    GiveStates(std::vector<uint16_t>(ids.begin(), ids.begin() + 10));
    m_pDlg->UpdateSpecState(m_pPlayer);
    ASSERT_EQ(m_pDlg->m_vecSideIcon.Count(), 10);
    EXPECT_EQ(m_pDlg->m_vecSideIcon[0]->m_nWidth, 32);
    GiveStates(ids);
    m_pDlg->UpdateSpecState(m_pPlayer);
    EXPECT_EQ(m_pDlg->m_vecSideIcon[0]->m_nWidth, 16);
    EXPECT_EQ(m_pDlg->m_vecSideIcon[0]->m_bShowRemainTime, 0);
    // x = screen width - size * (k / per column + 1) - 10, y = 325 + size * (k % per column).
    EXPECT_EQ(m_pDlg->m_vecSideIcon[10]->GetWindowPos().x, 1024 - 16 - 10);
    EXPECT_EQ(m_pDlg->m_vecSideIcon[10]->GetWindowPos().y, 325 + 160);
    // An icon made at 16 pixels still cuts the whole 32 x 32 picture.
    const KSpellTileFun* tile = m_pDlg->m_vecSideIcon[10]->m_pSpellTile;
    ASSERT_NE(tile, nullptr);
    ASSERT_GT(tile->m_vecCutPic.Count(), 0);
    EXPECT_EQ(tile->m_vecCutPic[0]->m_fSrcWidth, 32.0f);
    EXPECT_EQ(tile->m_vecCutPic[0]->m_fSrcHeight, 32.0f);
}

TEST_F(StateDlgTest, DNADigitsAndBulbs) {
    struct SCase {
        int32_t value;
        int ok;
        float tens, units;
    };
    const SCase cases[] = {{0, 1, 0, 0}, {37, 1, 57, 133}, {49, 1, 76, 171}, {50, 0, 76, 171}, {-1, 0, 76, 171}};
    for (const SCase& c : cases) {
        EXPECT_EQ(m_pDlg->TransDNAKeyToSign(c.value), c.ok) << c.value;
        EXPECT_FLOAT_EQ(m_pDlg->m_afDigitCutX[0], c.tens) << c.value;
        EXPECT_FLOAT_EQ(m_pDlg->m_afDigitCutX[1], c.units) << c.value;
    }
    // Below level 5 the key is hidden whatever its value.
    m_pPlayer->DeityState().m_abyDNAData[0] = 12;
    m_pPlayer->SetPlayerLev(4);
    m_pDlg->RefreshShowUI_DNAKeySign();
    EXPECT_EQ(m_pDlg->m_bDNAKeyShown, 0);
    m_pPlayer->SetPlayerLev(5);
    m_pDlg->RefreshShowUI_DNAKeySign();
    EXPECT_EQ(m_pDlg->m_bDNAKeyShown, 1);
    // A key the digits cannot show (55) still turns the key on and off in
    // the cached picture: the refresh marks the window dirty by itself.
    m_pPlayer->DeityState().m_abyDNAData[0] = 55;
    m_pPlayer->SetPlayerLev(4);
    m_pDlg->m_bCacheValid = 1;
    m_pDlg->RefreshShowUI_DNAKeySign();
    EXPECT_EQ(m_pDlg->m_bDNAKeyShown, 0);
    EXPECT_EQ(m_pDlg->m_bCacheValid, 0) << "the digits' frame is drawn again";
    m_pPlayer->SetPlayerLev(5);
    m_pDlg->m_bCacheValid = 1;
    m_pDlg->RefreshShowUI_DNAKeySign();
    EXPECT_EQ(m_pDlg->m_bDNAKeyShown, 1);
    EXPECT_EQ(m_pDlg->m_bCacheValid, 0);
    m_pPlayer->DeityState().m_abyDNAData[0] = 12;
    // The team bulb keeps a list of ids; an id not in it changes nothing.
    GiveStates({900, 901});
    m_pDlg->SetShowTeamDNABuffBulb(1, 900);
    m_pDlg->SetShowTeamDNABuffBulb(1, 901);
    m_pDlg->SetShowTeamDNABuffBulb(0, 555);
    EXPECT_EQ(m_pDlg->m_vecTeamDNAIds.Count(), 2);
    EXPECT_EQ(m_pDlg->m_bBulbShown[1], 1);
    m_pDlg->SetShowTeamDNABuffBulb(0, 900);
    m_pDlg->SetShowTeamDNABuffBulb(0, 901);
    EXPECT_EQ(m_pDlg->m_bBulbShown[1], 0);
    m_pDlg->SetShowSingleDNABuffBulb(1, 42);
    EXPECT_EQ(m_pDlg->m_wPersonalBulbId, 42);
    m_pDlg->SetShowGuildDNABuffBulb(0, 43);
    EXPECT_EQ(m_pDlg->m_wGuildBulbId, 0);
}

// The tip of a sub id (or of a window for -1): its dump, or "(none)".
std::string StateTip(KOrvanStateDlg* dlg, KWindowBase* hovered, int32_t index, int* answer = nullptr) {
    KFormattedTextData* data = nullptr;
    int32_t kind = -5, extra = -5;
    const int result = dlg->QueryTipData(hovered, &data, &kind, &extra, index);
    if (answer) *answer = result;
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(extra, 0);
    if (result != 0) {
        EXPECT_EQ(data, nullptr);
        return "(none)";
    }
    EXPECT_EQ(data, static_cast<KFormattedTextData*>(&dlg->m_TipData));
    return data ? TipDump::Dump(*data) : "(null)";
}

// Each line of a tip, in order, with its run's width, colour and wrap.
std::vector<std::string> TipRuns(const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("T ", 0) != 0) continue;
        out.push_back(line.substr(0, line.find(" align=")));
    }
    return out;
}

TEST_F(StateDlgTest, EveryTipOfTheTableAndItsDebugLine) {
    NumberedStringTable strings(Singletons(), {14001, 14002, 14003, 14004, 14228, 14229, 14300, 14301, 14316,
                                               14317, 14318, 14319, 14460, 14461, 17351});
    ASSERT_EQ(strings.InitResult(), 0);
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(60);
    m_pPlayer->DeityState().m_abyDNAData[0] = 7;
    m_pDlg->RefreshShowUI_DNAKeySign();
    AddState(130);
    AddState(131);
    ASSERT_NE(m_pPlayer->SetSkillState(130, 0, 0, 0, 0, 1), nullptr);
    ASSERT_NE(m_pPlayer->SetSkillState(131, 0, 0, 0, 0, 1), nullptr);
    const std::string white = "c=0xFFFFFFFF", blue = "c=0xFF9696FF", yellow = "c=0x00FFFFFF", grey = "c=0x8C8282FF";
    const std::string haste = "T \"Haste\" w=0/0 " + blue + " wrap=0";
    const std::string runs = "T \"Runs faster\" w=290/0 " + white + " wrap=1";
    // With debug output on the builder adds the state's id and picture.
    auto teamPart = [&](const char* id) {
        return std::vector<std::string>{std::string("T \"") + id + "\" w=0/0 " + grey + " wrap=0",
                                        "T \"Texture=[ICON.STATE]\" w=0/0 " + grey + " wrap=0", runs};
    };
    auto stateTip = [&](const char* id, std::vector<std::string> tail = {}) {
        std::vector<std::string> out{haste};
        for (const std::string& run : teamPart(id)) out.push_back(run);
        for (const std::string& run : tail) out.push_back(run);
        return out;
    };
    std::vector<std::string> teamTip{"T \"T17351\" w=290/0 " + blue + " wrap=1"};
    for (const char* id : {"130", "131"})
        for (const std::string& run : teamPart(id)) teamTip.push_back(run);
    struct SCase {
        const char* name;
        std::function<void()> setup;
        KWindowBase* hovered;
        int32_t index;
        std::vector<std::string> runs;  // empty: no tip
        std::vector<std::u16string> chat;
    };
    const SCase cases[] = {
        {"monster collection", nullptr, m_pDlg->m_pMonsterCollectionBtn, -1,
         {"T \"T14228\" w=100/0 " + white + " wrap=0"}, {}},
        {"deity key", nullptr, m_pDlg->m_pDeityKeyBtn, -1, {"T \"T14229\" w=100/0 " + white + " wrap=0"}, {}},
        {"chat room", nullptr, m_pDlg->m_apBeacon[1], -1,
         {"T \"T14300\" w=290/0 " + blue + " wrap=1", "T \"T14301\" w=290/0 " + white + " wrap=1"}, {}},
        {"mail", nullptr, m_pDlg->m_apBeacon[0], -1,
         {"T \"T14316\" w=290/0 " + blue + " wrap=1", "T \"T14317\" w=290/0 " + white + " wrap=1"}, {}},
        {"mentor", nullptr, m_pDlg->m_apBeacon[2], -1,
         {"T \"T14318\" w=290/0 " + blue + " wrap=1", "T \"T14319\" w=290/0 " + white + " wrap=1"}, {}},
        {"another window", nullptr, m_pDlg->m_pBarPic, -1, {}, {}},
        {"HP", nullptr, nullptr, KOrvanStateDlg::ESSTT_HP,
         {"T \"T14001\" w=100/0 " + blue + " wrap=0", "T \"50 / 200\" w=0/0 " + yellow + " wrap=0",
          "T \"T14002\" w=290/0 " + white + " wrap=1"},
         {}},
        {"HP with the extra gauge",
         [this] {
             m_pPlayer->m_bExtraGauge = 1;
             m_pPlayer->m_nExtraGauge = 3;
             m_pPlayer->m_nExtraGaugeMax = 9;
         },
         nullptr, KOrvanStateDlg::ESSTT_HP,
         {"T \"T14001\" w=100/0 " + blue + " wrap=0", "T \"50 / 200\" w=0/0 " + yellow + " wrap=0",
          "T \"T14002\" w=290/0 " + white + " wrap=1", "T \"T14460\" w=100/0 " + blue + " wrap=0",
          "T \"3 / 9\" w=0/0 " + yellow + " wrap=0", "T \"T14461\" w=290/0 " + white + " wrap=1"},
         {}},
        {"MP", nullptr, nullptr, KOrvanStateDlg::ESSTT_MP,
         {"T \"T14003\" w=100/0 " + blue + " wrap=0", "T \"60 / 100\" w=0/0 " + yellow + " wrap=0",
          "T \"T14004\" w=290/0 " + white + " wrap=1"},
         {}},
        {"DNA key", nullptr, nullptr, KOrvanStateDlg::ESSTT_DNAKEY, {"T \"Key 7\" w=290/0 " + white + " wrap=1"}, {}},
        {"DNA key while its tip is off", [this] { m_pDlg->m_bDNAKeyTipEnabled = 0; }, nullptr,
         KOrvanStateDlg::ESSTT_DNAKEY, {}, {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNAKEY"}},
        {"personal bulb off", nullptr, nullptr, KOrvanStateDlg::ESSTT_DNABULB1, {},
         {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB1"}},
        {"personal bulb", [this] { m_pDlg->SetShowSingleDNABuffBulb(1, 130); }, nullptr,
         KOrvanStateDlg::ESSTT_DNABULB1, stateTip("130"), {}},
        {"personal bulb of a state the player lost", [this] { m_pDlg->SetShowSingleDNABuffBulb(1, 999); }, nullptr,
         KOrvanStateDlg::ESSTT_DNABULB1, {}, {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB1 State"}},
        {"guild bulb off", nullptr, nullptr, KOrvanStateDlg::ESSTT_DNABULB3, {},
         {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB3"}},
        {"guild bulb", [this] { m_pDlg->SetShowGuildDNABuffBulb(1, 131); }, nullptr,
         KOrvanStateDlg::ESSTT_DNABULB3, stateTip("131"), {}},
        {"guild bulb of a state the player lost", [this] { m_pDlg->SetShowGuildDNABuffBulb(1, 998); }, nullptr,
         KOrvanStateDlg::ESSTT_DNABULB3, {}, {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB3 State"}},
        {"team bulb off", nullptr, nullptr, KOrvanStateDlg::ESSTT_DNABULB2, {},
         {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB2"}},
        {"team bulb",
         [this] {
             m_pDlg->SetShowTeamDNABuffBulb(1, 130);
             m_pDlg->SetShowTeamDNABuffBulb(1, 131);
         },
         nullptr, KOrvanStateDlg::ESSTT_DNABULB2, teamTip, {}},
        {"team bulb with one state gone",
         [this] {
             m_pDlg->SetShowTeamDNABuffBulb(1, 130);
             m_pDlg->m_vecTeamDNAIds.PushBack(997);
         },
         nullptr, KOrvanStateDlg::ESSTT_DNABULB2, {}, {u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB2 State"}},
        {"a state icon", nullptr, nullptr, 1, stateTip("131", {"T \" #1\" w=290/0 " + grey + " wrap=1"}), {}},
        {"past the state list", nullptr, nullptr, 2, {}, {u"Debug：KOrvanStateDlg::QueryTipData() nStateIndex"}},
        {"a held child", nullptr, nullptr, 41, {}, {}},
        {"the bar", nullptr, nullptr, 50, {}, {}},
        {"the team sign", nullptr, nullptr, 51, {}, {}},
        {"past the children", nullptr, nullptr, 52, {}, {u"Debug：KOrvanStateDlg::QueryTipData() nStateIndex"}},
        // Last: the entry stays in the player's list for the rows after it.
        {"a state icon whose state has no table row",
         [this] {
             AddState(996);
             ASSERT_NE(m_pPlayer->SetSkillState(996, 0, 0, 0, 0, 1), nullptr);
             // The row goes; the player's live entry stays.
             SStateData* row = m_pStates->GetStateData(996);
             m_pStates->m_mapState.Erase(996u);
             delete row;
         },
         nullptr, 2, {},
         {u"Debug：KOrvanStateDlg::QueryTipData() SkillState"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDlg->SetShowSingleDNABuffBulb(0, 0);
        m_pDlg->SetShowGuildDNABuffBulb(0, 0);
        m_pDlg->SetShowTeamDNABuffBulb(0, 130);
        m_pDlg->SetShowTeamDNABuffBulb(0, 131);
        m_pDlg->m_vecTeamDNAIds.Resize(0);
        m_pDlg->m_bDNAKeyTipEnabled = 1;
        m_pPlayer->m_bExtraGauge = 0;
        if (c.setup) c.setup();
        chat.Take();
        const std::string dump = StateTip(m_pDlg, c.hovered, c.index);
        if (c.runs.empty())
            EXPECT_EQ(dump, "(none)");
        else
            EXPECT_EQ(TipRuns(dump), c.runs) << dump;
        EXPECT_EQ(chat.Take(), c.chat);
    }
}

// A side icon's sub id is its state's place in the list: at place 44 (the
// life bar's tip id) it still shows its state, while the bar's own tip area
// keeps the life tip.
TEST_F(StateDlgTest, AStateIconAtTheBarsSubIdShowsItsState) {
    NumberedStringTable strings(Singletons(), {14001, 14002});
    ASSERT_EQ(strings.InitResult(), 0);
    for (uint16_t id = 200; id < 244; ++id) {
        AddState(id);
        ASSERT_NE(m_pPlayer->SetSkillState(id, 0, 0, 0, 0, 1), nullptr);
    }
    AddState(0x7001);
    ASSERT_NE(m_pPlayer->SetSkillState(0x7001, 0, 0, 0, 0, 1), nullptr);
    m_pDlg->UpdateSpecState(m_pPlayer);
    ASSERT_EQ(m_pDlg->m_vecSideIcon.Count(), 1);
    KAcceleratePicture* side = m_pDlg->m_vecSideIcon[0];
    const std::string icon = StateTip(m_pDlg, side, KOrvanStateDlg::ESSTT_HP);
    EXPECT_NE(icon.find("\"Haste\""), std::string::npos) << icon;
    EXPECT_EQ(icon.find("T14001"), std::string::npos) << icon;
    const std::string bar = StateTip(m_pDlg, m_pDlg->m_pBarPic, KOrvanStateDlg::ESSTT_HP);
    EXPECT_NE(bar.find("T14001"), std::string::npos) << bar;
}

TEST_F(StateDlgTest, StateTipsComeFromTheLiveEntryAndTheMailTipReadsTheNote) {
    NumberedStringTable strings(Singletons(), {14316, 14317});
    m_pPlayer->DeityState().m_abyDNAData[0] = 7;
    m_pDlg->RefreshShowUI_DNAKeySign();
    // A string from data with a text conversion prints its own text.
    SetUIStrings({{17125, u"Key %s"}, {14178, u"#%d"}});
    EXPECT_NE(StateTip(m_pDlg, nullptr, KOrvanStateDlg::ESSTT_DNAKEY).find("\"Key %s\""), std::string::npos);
    // Login-record states without their live entry give no tip, nor do
    // entries past the list; debug output off, no index line.
    GiveStates({100});
    EXPECT_EQ(StateTip(m_pDlg, nullptr, 0), "(none)");
    AddState(130);
    ASSERT_NE(m_pPlayer->SetSkillState(130, 0, 0, 0, 0, 1), nullptr);
    const std::string tip = StateTip(m_pDlg, nullptr, 0);
    EXPECT_NE(tip.find("\"Haste\""), std::string::npos);
    EXPECT_EQ(tip.find("#0"), std::string::npos);
    EXPECT_EQ(StateTip(m_pDlg, nullptr, 5), "(none)");
    // Pointing at the mail beacon clears the new-mail note (not its blinking).
    m_pDlg->SetNewMailTip(1);
    EXPECT_NE(StateTip(m_pDlg, m_pDlg->m_apBeacon[0], -1), "(none)");
    EXPECT_EQ(m_pDlg->m_bNewMailTip, 0);
    EXPECT_EQ(m_pDlg->m_abBlinking[0], 1);
    // No main player: none of the player's tips.
    m_Main.Set(nullptr);
    EXPECT_EQ(StateTip(m_pDlg, nullptr, KOrvanStateDlg::ESSTT_HP), "(none)");
}

// The bar child (56th) is the picture the bars are stretched from: a layout
// that gives it a picture has its bars in that picture, at the child's
// height; a bar child without one (the sample's tip area) uses the shared
// bar picture.
TEST_F(StateDlgTest, TheBarsAreStretchedFromTheBarChildsOwnPicture) {
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(40);
    // (x, y, width, height, colour) of the named picture's tiles.
    auto tiles = [this](const char16_t* name) {
        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::vector<double>> out;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == name) out.push_back({call.args[2], call.args[3], call.args[4], call.args[5], call.args[9]});
        return out;
    };
    const double life = double(KColor{255, 255, 55, 55}.ToARGB()), mana = double(KColor{255, 26, 68, 255}.ToARGB());
    EXPECT_EQ(tiles(u"NUSERINFO.BAR"),
              (std::vector<std::vector<double>>{{81, 36, 34, 8, life}, {81, 46, 55, 8, mana}}));  // 139 * 50 / 200, 139 * 40 / 100
    ASSERT_NE(m_pDlg->m_pBarPic, nullptr);
    ASSERT_TRUE(m_pDlg->m_pBarPic->IsKindOf(KRUNTIME_CLASS(KPictureBase)));
    static_cast<KPictureBase*>(m_pDlg->m_pBarPic)->SetPic(KBasicString(u"SKIN.GAUGE"));
    m_pDlg->m_pBarPic->m_nHeight = 6;
    // The child only carries the picture: the bars need it shown no more
    // than the layout's hidden bar pictures are.
    m_pDlg->m_pBarPic->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(tiles(u"SKIN.GAUGE"), (std::vector<std::vector<double>>{{81, 36, 34, 6, life}, {81, 46, 55, 6, mana}}));
    EXPECT_TRUE(tiles(u"NUSERINFO.BAR").empty());
}

TEST_F(StateDlgTest, TheExtraGaugeTheNewMailNoteAndTheDebugLinesAreDrawn) {
    SetUIStrings({{6402, u"Lv."}, {13068, u"New mail"}});
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(40);
    auto draw = [this](int32_t mode) {
        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, mode);
    };
    // The gauge's tiles: (x, y, width, colour, mode) of the bar tiles in mode 4.
    auto gaugeTiles = [this] {
        std::vector<std::vector<double>> out;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"NUSERINFO.BAR" && call.args[12] == 4.0)
                out.push_back({call.args[2], call.args[3], call.args[4], call.args[9]});
        return out;
    };
    const double gaugeColour = double(KColor{80, 255, 255, 0}.ToARGB());
    struct SGauge {
        int32_t on, value, maximum;
        std::vector<std::vector<double>> tiles;
    } const gauges[] = {
        {0, 3, 9, {}},
        {1, 3, 9, {{81, 36, 46, gaugeColour}}},  // 139 * 3 / 9
        {1, 12, 9, {{81, 36, 139, gaugeColour}}},
        {1, 0, 9, {}},
    };
    for (const SGauge& g : gauges) {
        SCOPED_TRACE(testing::Message() << "gauge " << g.on << " " << g.value << "/" << g.maximum);
        m_pPlayer->m_bExtraGauge = g.on;
        m_pPlayer->m_nExtraGauge = g.value;
        m_pPlayer->m_nExtraGaugeMax = g.maximum;
        draw(0);
        EXPECT_EQ(gaugeTiles(), g.tiles);
    }
    m_pPlayer->m_bExtraGauge = 0;

    // The new-mail note beside the mail beacon: a framed text, not in a
    // cached pass (mode 1).
    auto noteDrawn = [this] {
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text == u"New mail") return true;
        return false;
    };
    draw(0);
    EXPECT_FALSE(noteDrawn());
    m_pDlg->SetNewMailTip(1);
    draw(0);
    EXPECT_TRUE(noteDrawn());
    EXPECT_GT(m_Renderer.Count("DrawTileName"), 0u);
    bool framed = false;
    for (const auto& call : m_Renderer.Calls("DrawTileName")) framed = framed || call.text == u"NALLIANCE.ALS019";
    EXPECT_TRUE(framed);
    draw(1);
    EXPECT_FALSE(noteDrawn());
    m_pDlg->SetNewMailTip(0);

    // Debug output on: the overlay's lines at x = 320 from y = 20 down.
    auto debugLines = [this] {
        std::vector<std::pair<double, std::u16string>> out;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text.rfind(u"(DEBUG)", 0) == 0 && call.args[0] == 320.0) out.emplace_back(call.args[1], call.text);
        return out;
    };
    draw(0);
    EXPECT_TRUE(debugLines().empty());
    DebugLevel().Show(true);
    draw(0);
    const auto lines = debugLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].first, 20.0);
    EXPECT_EQ(lines[0].second.rfind(u"(DEBUG)NowDir", 0), 0u);
    EXPECT_EQ(lines[1], std::make_pair(35.0, std::u16string(u"(DEBUG)HP=50 / 200")));
    EXPECT_EQ(lines[2].second, u"(DEBUG)MP=40 / 100");
    EXPECT_EQ(lines[3].second, u"(DEBUG)UID=5");
    EXPECT_EQ(lines[4].second, u"(DEBUG)GuildUID=0");
    EXPECT_EQ(lines.back().second.rfind(u"(DEBUG)Pic=", 0), 0u);
    // The box line only while the "!SetBBPos" mode is on: the player's four
    // debug box values, each times 10, between the mouse and the picture
    // lines. The pawn's own box display does not bring it.
    auto boxLines = [&] {
        std::vector<std::u16string> out;
        for (const auto& line : debugLines())
            if (line.second.rfind(u"(DEBUG)BBox", 0) == 0) out.push_back(line.second);
        return out;
    };
    const float values[4] = {1.5f, -0.5f, 12.25f, 0.0f};
    std::copy(std::begin(values), std::end(values), m_pPlayer->m_afDebugBoundingBox);
    m_pPlayer->m_bDrawBoundingBox = 1;
    draw(0);
    EXPECT_TRUE(boxLines().empty());
    m_pPlayer->m_bDrawBoundingBox = 0;
    {
        ValueScope<int32_t> mode(SDebugBoundingBoxMode::s_bOn, 1);
        draw(0);
        EXPECT_EQ(boxLines(), std::vector<std::u16string>{
                                  u"(DEBUG)BBox Length = 15.00, Width = -5.00, Height = 122.50, Floap = 0.00"});
        const auto withBox = debugLines();
        ASSERT_EQ(withBox.size(), lines.size() + 1);
        EXPECT_EQ(withBox[withBox.size() - 2].second.rfind(u"(DEBUG)BBox", 0), 0u);
        EXPECT_EQ(withBox.back().second.rfind(u"(DEBUG)Pic=", 0), 0u);
        DebugLevel().Show(false);
        draw(0);
        EXPECT_TRUE(debugLines().empty()) << "no overlay without debug output";
        DebugLevel().Show(true);
    }
    draw(0);
    EXPECT_TRUE(boxLines().empty());
}

// The doll is drawn into its texture every frame; the portrait (the
// rhythm's centre) is shown only while the combiner's mask and the rhythm's
// material, the combined portrait, are loaded.
TEST_F(StateDlgTest, ThePortraitShowsOnlyOnceItsMaskAndItsCombinedPictureAreLoaded) {
    ASSERT_NE(m_Portrait.Mask(), nullptr);
    ASSERT_NE(m_pPlayer->AddSection(KBasicString(u"A01.U01"), KBasicString(u"TEX.U01")), nullptr);
    m_pPlayer->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pDlg->TickWindow(nullptr, 0.02);
    ASSERT_EQ(m_pDlg->m_bDollReloadPending, 0);
    ASSERT_NE(m_pDlg->m_pCombiner, nullptr);
    ASSERT_NE(m_pDlg->m_pRhythm, nullptr);
    KMaterialProperity* mask = m_pDlg->m_pCombiner->m_pInputProp1;
    KMaterialProperity* portrait = m_pDlg->m_pRhythm->m_pTextureProp;
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(portrait, nullptr);
    // The window's combined picture is registered under the name its
    // rhythm reads.
    EXPECT_EQ(portrait->GetFullName(), u"HEADSHOT.002");
    EXPECT_EQ(mask->GetFullName(), u"NUSERINFO.PUI20");
    ASSERT_NE(m_Portrait.Env().AddTexture(u"NUSERINFO", u"LATE"), nullptr);
    struct SCase {
        const char16_t* mask;
        const char16_t* portrait;
        bool ready;
    };
    const SCase cases[] = {
        {u"NUSERINFO.PUI20", u"HEADSHOT.002", true},
        {u"NUSERINFO.NOMASK", u"HEADSHOT.002", false},  // the mask missing
        {u"NUSERINFO.PUI20", u"HEADSHOT.NONE", false},  // the combined picture missing
        {u"NUSERINFO.NOMASK", u"HEADSHOT.NONE", false},
        {u"NUSERINFO.LATE", u"HEADSHOT.002", true},     // a mask that came later
    };
    for (const SCase& c : cases) {
        mask->SetFullPkgName(c.mask);
        portrait->SetFullPkgName(c.portrait);
        const int32_t renders = m_pDlg->m_nDollRenders, draws = m_pDlg->m_nPortraitDraws;
        m_Renderer.ClearCalls();
        m_pDlg->RenderPlayerDoll(KPoint{40, 60});
        EXPECT_EQ(m_pDlg->m_nDollRenders, renders + 1) << "the doll is drawn into its texture all the same";
        EXPECT_EQ(m_pDlg->m_bPortraitReady, c.ready ? 1 : 0) << Platform::Utf16ToUtf8(c.mask);
        EXPECT_EQ(m_pDlg->m_nPortraitDraws, draws + (c.ready ? 1 : 0));
        ASSERT_EQ(m_Renderer.Count("DrawMaskTile"), c.ready ? 1u : 0u) << Platform::Utf16ToUtf8(c.portrait);
        if (c.ready) {
            const auto& tile = m_Renderer.Last("DrawMaskTile");
            EXPECT_EQ(tile.object, m_pDlg->m_pRhythm);
            EXPECT_EQ(tile.args[4], 41.0);  // x + 1
            EXPECT_EQ(tile.args[5], 60.0);
        }
    }
}

// What the window draws of its portrait, read from the renderer: the centre
// of the pulsed picture (the rhythm, texture coordinates 0.25-0.75), 82 x 82
// one pixel right of the window's corner, white at the window's alpha, or
// at 127 while the player is dead; after the cached picture and the
// children, before the life bar.
TEST_F(StateDlgTest, ThePortraitIsTheRhythmsCentreInWhiteAtTheWindowsAlphaOrHalfWhileDead) {
    ASSERT_NE(m_pPlayer->AddSection(KBasicString(u"A01.U01"), KBasicString(u"TEX.U01")), nullptr);
    m_pPlayer->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(100);
    m_pDlg->TickWindow(nullptr, 0.02);
    ASSERT_EQ(m_pDlg->m_bDollReloadPending, 0);
    m_pDlg->ShowWindow(eShow_Show, 0);
    ValueScope<uint8_t> uiAlpha(UI().Manager()->m_byUIAlpha, uint8_t(200));
    ValueScope<int32_t> dead(m_pDlg->m_bPlayerDead, 0);
    const struct {
        int32_t dead;
        uint32_t alpha;
    } cases[] = {{0, 200u}, {1, 127u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dead);
        m_pDlg->m_bPlayerDead = c.dead;
        m_pDlg->m_bNeedCalculateAlpha = 1;
        m_pDlg->OnDirtyNotify();
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_EQ(m_pDlg->GetAlphaLevel(0), 200);
        const int64_t portrait = CallIndex(m_Renderer, "DrawMaskTile");
        ASSERT_GE(portrait, 0);
        const auto& tile = m_Renderer.m_vecCalls[size_t(portrait)];
        EXPECT_EQ(tile.object, m_pDlg->m_pRhythm);
        EXPECT_EQ(tile.args[0], 0.25);
        EXPECT_EQ(tile.args[1], 0.25);
        EXPECT_EQ(tile.args[2], 0.75);
        EXPECT_EQ(tile.args[3], 0.75);
        EXPECT_EQ(tile.args[4], double(m_pDlg->m_nX + 1));
        EXPECT_EQ(tile.args[5], double(m_pDlg->m_nY));
        EXPECT_EQ(tile.args[6], 82.0);
        EXPECT_EQ(tile.args[7], 82.0);
        EXPECT_EQ(uint32_t(tile.args[8]), (c.alpha << 24) | 0xFFFFFFu);
        // The cached picture lies under it; the life bar over it.
        int64_t cache = -1, bar = -1;
        for (size_t i = 0; i < m_Renderer.m_vecCalls.size(); ++i) {
            const auto& call = m_Renderer.m_vecCalls[i];
            if (call.name == "DrawTileTexture" && call.object == m_pDlg->m_pCacheTexture) cache = int64_t(i);
            if (bar < 0 && call.name == "DrawTileName" && call.args[2] == double(m_pDlg->m_nX + 81) &&
                call.args[3] == double(m_pDlg->m_nY + 36))
                bar = int64_t(i);
        }
        ASSERT_GE(cache, 0);
        ASSERT_GE(bar, 0);
        EXPECT_LT(cache, portrait);
        EXPECT_LT(portrait, bar);
    }
}

TEST_F(StateDlgTest, AClickOnThePanelSelectsThePlayerThroughHisController) {
    m_pDlg->ShowWindow(eShow_Show, 0);
    const KPoint inside{m_pDlg->m_nX + 250, m_pDlg->m_nY + 100};
    // Without the main player's controller the click selects no one.
    EXPECT_EQ(m_pDlg->OnLButtonUp(KPoint{0, 0}, inside), 1);
    EXPECT_EQ(m_pPlayer->GetTargetPawn(), nullptr);
    KPlayerController* old = m_pPlayer->GetPlayerController();
    auto* main = new KMainPlayerController;
    main->SetPawn(m_pPlayer);
    m_pPlayer->SetController(main);
    main->Init();
    EXPECT_EQ(m_pDlg->OnLButtonUp(KPoint{0, 0}, inside), 1);
    EXPECT_EQ(m_pPlayer->GetTargetPawn(), m_pPlayer);
    m_pPlayer->SetTargetPawn(nullptr);
    m_pPlayer->SetController(old);
    main->Destroy();
    delete main;
}

// The DNA key's digits or (while no key shows) its frame at half alpha,
// the bulbs that are on and the team sign in a team: the window draws them,
// the children's pass does not.
TEST_F(StateDlgTest, TheDNAPicturesAndTheTeamSignAreDrawnByTheirState) {
    KWindowBase* pictures[] = {m_pDlg->m_pDNAFrame, m_pDlg->m_apDNADigit[0], m_pDlg->m_apDNADigit[1],
                               m_pDlg->m_apBulb[0], m_pDlg->m_apBulb[1], m_pDlg->m_apBulb[2], m_pDlg->m_pTeamSignPic};
    const char16_t* names[] = {u"T.FRAME", u"T.TENS", u"T.UNITS", u"T.BULB1", u"T.BULB2", u"T.BULB3", u"T.TEAM"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(pictures[i], nullptr);
        ASSERT_NE(pictures[i]->m_pSpellTile, nullptr);
        pictures[i]->m_pSpellTile->CutPicSetName(names[i]);
        EXPECT_TRUE(pictures[i]->IsHidden()) << i;  // never in the children's pass
    }
    // Each picture drawn, with its alpha byte.
    auto drawn = [this] {
        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<std::u16string, uint32_t>> out;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"T.", 0) == 0) out.emplace_back(call.text, uint32_t(call.args[9]) >> 24);
        return out;
    };
    using Drawn = std::vector<std::pair<std::u16string, uint32_t>>;
    const uint32_t alpha = m_pDlg->GetAlphaLevel(0);
    EXPECT_EQ(drawn(), (Drawn{{u"T.FRAME", 128}}));
    m_pPlayer->DeityState().m_abyDNAData[0] = 7;
    m_pDlg->RefreshShowUI_DNAKeySign();
    m_pDlg->SetShowTeamDNABuffBulb(1, 130);
    EXPECT_EQ(drawn(), (Drawn{{u"T.TENS", alpha}, {u"T.UNITS", alpha}, {u"T.BULB2", alpha}}));
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    team->m_bInTeam = 1;
    EXPECT_EQ(drawn(), (Drawn{{u"T.TENS", alpha}, {u"T.UNITS", alpha}, {u"T.BULB2", alpha}, {u"T.TEAM", alpha}}));
    team->m_bInTeam = 0;
}

// In a team the sign lies over the life and mana bars and under their
// numbers: the bars, then the sign, then the numbers.
TEST_F(StateDlgTest, TheTeamSignLiesBetweenTheBarsAndTheirNumbers) {
    ASSERT_NE(m_pDlg->m_pTeamSignPic, nullptr);
    ASSERT_NE(m_pDlg->m_pTeamSignPic->m_pSpellTile, nullptr);
    m_pDlg->m_pTeamSignPic->m_pSpellTile->CutPicSetName(u"T.TEAM");
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(40);
    m_pDlg->m_bShowNumbers = 1;
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    team->m_bInTeam = 1;
    m_pDlg->m_bCacheValid = 0;
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    team->m_bInTeam = 0;
    std::vector<std::string> order;
    for (const auto& call : m_Renderer.m_vecCalls) {
        if (call.name == "DrawTileName" && call.text == u"NUSERINFO.BAR") order.push_back("bar");
        if (call.name == "DrawTileName" && call.text == u"T.TEAM") order.push_back("sign");
        if (call.name == "DrawText" && (call.text == u"50" || call.text == u"40")) order.push_back("number");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"bar", "bar", "sign", "number", "number"}));
}

// The level badge is drawn once, by the window, at the window's position
// (not at the badge's own place in the children's pass), under its level
// text; it stays shown while the switch is on.
// The DNA key's animation while it plays: its current frame 42 x 34 at
// (226, 41) from the window, with the window's alpha; nothing once stopped.
TEST_F(StateDlgTest, TheKeyAnimationsFrameIsDrawnBesideThePortrait) {
    auto* anim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    ASSERT_NE(anim, nullptr);
    for (const char16_t* name : {u"T.KEY1", u"T.KEY2"}) {
        auto* frame = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
        ASSERT_NE(frame, nullptr);
        frame->m_strTextureFrameResNameProp = name;
        frame->GetTextureFrameByPkgName();
        frame->m_fKeyTime = 1000.0f;
        anim->m_vcepTextureAnim.PushBack(frame);
    }
    if (m_pDlg->m_pAnimation && !m_pDlg->m_pAnimation->IsDestroyed()) m_pDlg->m_pAnimation->Destroy();
    m_pDlg->m_pAnimation = anim;
    m_pDlg->SetRelativePos(100, 50);
    auto frames = [this] {
        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::vector<double>> out;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"T.KEY1")
                out.push_back({call.args[2], call.args[3], call.args[4], call.args[5], call.args[9]});
        return out;
    };
    EXPECT_TRUE(frames().empty());
    m_pDlg->PlayAnimation();
    const double colour = double(KColor{m_pDlg->GetAlphaLevel(0), 255, 255, 255}.ToARGB());
    EXPECT_EQ(frames(), (std::vector<std::vector<double>>{{326, 91, 42, 34, colour}}));
    anim->PlayAnimation(0);
    m_pDlg->TickWindow(nullptr, 0.02);
    EXPECT_EQ(m_pDlg->m_bAnimationPlaying, 0);
    EXPECT_TRUE(frames().empty());
}

TEST_F(StateDlgTest, TheLevelBadgeIsDrawnAtTheWindowPosition) {
    KWindowBase* badge = m_pDlg->m_pLevelBadge;
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->m_pSpellTile, nullptr);
    badge->m_pSpellTile->CutPicSetName(u"T.BADGE");
    badge->SetRelativePos(0, 70);
    m_pDlg->SetRelativePos(40, 8);
    auto badgeTiles = [this] {
        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<double, double>> at;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"T.BADGE") at.emplace_back(call.args[2], call.args[3]);
        return at;
    };
    Switches().Set(FO_ENABLEMAINPLAYERLEVUI, 0);
    badge->ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(badgeTiles().empty());
    Switches().Set(FO_ENABLEMAINPLAYERLEVUI, 1);
    badge->ShowWindow(eShow_Show, 0);
    using At = std::vector<std::pair<double, double>>;
    EXPECT_EQ(badgeTiles(), (At{{40.0, 8.0}}));
    EXPECT_FALSE(badge->IsHidden());  // shown again after the children's pass
}

// Where the window's own texts go and in which colour and size: the level
// and the name in the cached picture (window-relative), the bars' numbers
// about x = 142 (the current values end there, the maxima start there),
// the badge's level under the badge, the new-mail note in its frame beside
// the mail beacon.
TEST_F(StateDlgTest, TheWindowsTextsAreDrawnAtTheirPlaces) {
    SetUIStrings({{6402, u"Lv."}, {13068, u"New mail"}});
    m_Renderer.m_fCharWidth = 7.0f;  // a text is characters x 7 x size / 14 wide
    m_pDlg->SetRelativePos(100, 50);
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(40);
    m_pDlg->m_bShowNumbers = 1;
    using Text = std::tuple<std::u16string, double, double, uint32_t, double>;  // text, x, y, colour, size
    auto texts = [this] {
        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<Text> out;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            out.emplace_back(call.text, call.args[0], call.args[1], uint32_t(call.args[2]), call.args[5]);
        return out;
    };
    const uint32_t white = KColor{m_pDlg->GetAlphaLevel(0), 255, 255, 255}.ToARGB();
    Switches().Set(FO_ENABLEMAINPLAYERLEVUI, 0);
    m_pDlg->UpdateRenderString();
    EXPECT_EQ(texts(), (std::vector<Text>{
                           {u"Lv.30", 87, 14, white, 14},
                           {u"Hero", 145, 14, white, 14},
                           {u"50", 242 - 10, 85, white, 10},  // "50" is 10 wide at size 10
                           {u"40", 242 - 10, 95, white, 10},
                           {u"  /  200", 242, 85, white, 10},
                           {u"  /  100", 242, 95, white, 10},
                       }));
    // The extra gauge's numbers take the life's place, its maximum after " / ".
    m_pPlayer->m_bExtraGauge = 1;
    m_pPlayer->m_nExtraGauge = 7;
    m_pPlayer->m_nExtraGaugeMax = 9;
    std::vector<Text> gauge = texts();
    ASSERT_EQ(gauge.size(), 6u);
    EXPECT_EQ(gauge[2], Text(u"7", 242 - 5, 85, white, 10));
    EXPECT_EQ(gauge[4], Text(u" / 9", 242, 85, white, 10));
    EXPECT_EQ(gauge[5], Text(u"  /  100", 242, 95, white, 10));
    m_pPlayer->m_bExtraGauge = 0;
    m_pDlg->m_bShowNumbers = 0;

    // With the level badge: the name alone, centred on x = 175 at y = 16 in
    // size 12; the level under the badge, in its yellow, at screen
    // x = badge width / 2 - text width / 2 and screen y = 92.
    Switches().Set(FO_ENABLEMAINPLAYERLEVUI, 1);
    m_pDlg->m_pLevelBadge->ShowWindow(eShow_Show, 0);
    m_pDlg->UpdateRenderString();
    const uint32_t badge = KColor{m_pDlg->GetAlphaLevel(0), 250, 240, 60}.ToARGB();
    EXPECT_EQ(texts(), (std::vector<Text>{
                           {u"Hero", 175 - 12, 16, white, 12},  // "Hero" is 24 wide at size 12
                           {u"30", 32 / 2 - 7, 92, badge, 14},
                       }));
    Switches().Set(FO_ENABLEMAINPLAYERLEVUI, 0);
    m_pDlg->m_pLevelBadge->ShowWindow(eShow_Hide, 0);
    m_pDlg->UpdateRenderString();

    // The new-mail note: its frame from the mail beacon's right edge at half
    // its height (screen), the text 5 pixels in, in plain white.
    m_pDlg->m_apBeacon[0]->SetRelativePos(20, 10);
    m_pDlg->SetNewMailTip(1);
    const std::vector<Text> withNote = texts();
    ASSERT_EQ(withNote.size(), 3u);
    EXPECT_EQ(withNote[2], Text(u"New mail", 100 + 20 + 32 + 5, 50 + 10 + 16 + 5, 0xFFFFFFFFu, 14));
    double frameX = -1, frameY = -1;
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        if (call.text == u"NALLIANCE.ALS019" && frameX < 0) {
            frameX = call.args[2];
            frameY = call.args[3];
        }
    EXPECT_EQ(frameX, 152.0);
    EXPECT_EQ(frameY, 76.0);
    m_pDlg->SetNewMailTip(0);
}

TEST_F(StateDlgTest, CountDownIdsStackingAndTexts) {
    CFrameTimer::Instance()->m_dTotalTime = 100.0;
    const KBasicString title(u"Event");
    EXPECT_EQ(m_pDlg->AddCountDown(10, 10, &title), 0);
    EXPECT_EQ(m_pDlg->AddCountDown(10, 10, nullptr), 1);
    EXPECT_EQ(m_pDlg->AddCountDown(10, 10, &title), 2);
    EXPECT_EQ(m_pDlg->GetCountDownBox(2)->m_nY, 96);
    EXPECT_EQ(m_pDlg->DelCountDown(1), 1);
    EXPECT_EQ(m_pDlg->GetCountDownBox(2)->m_nY, 59);
    EXPECT_EQ(m_pDlg->AddCountDown(10, 10, &title), 1);  // the free id
    EXPECT_EQ(m_pDlg->DelCountDown(7), 0);
    // A free id above the count waits; the next id is the first unused from the count up.
    m_pDlg->DelCountDown(-1);
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 0);
    m_pDlg->m_vecFreeCountDownId.Resize(0);
    m_pDlg->m_vecFreeCountDownId.PushBack(5);
    m_pDlg->AddCountDown(10, 10, &title);
    m_pDlg->AddCountDown(10, 10, &title);
    EXPECT_EQ(m_pDlg->GetCountDownBox(), 2);
    EXPECT_EQ(m_pDlg->m_vecFreeCountDownId.Count(), 1);

    struct SCase {
        float duration;
        std::u16string text;
    };
    const SCase cases[] = {{3661, u"1h1m1s"}, {59, u"59s"}, {125, u"2m5s"}};
    for (const SCase& c : cases) {
        m_pDlg->DelCountDown(-1);
        const int32_t id = m_pDlg->AddCountDown(c.duration, c.duration, &title);
        KCountDownBox* box = m_pDlg->GetCountDownBox(id);
        ASSERT_NE(box, nullptr);
        CFrameTimer::Instance()->m_dTotalTime += 0.5;
        m_pDlg->TickCountDown(0.5);
        EXPECT_EQ(box->GetTimeText().View(), c.text);
    }
    // The box ends when its time has run out and leaves the column.
    CFrameTimer::Instance()->m_dTotalTime += 200.0;
    m_pDlg->TickCountDown(200.0);
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 0);
}

TEST_F(StateDlgTest, TheServersCountDownOpensAndClosesTheBoxes) {
    CFrameTimer::Instance()->m_dTotalTime = 100.0;
    // 56/16: the id, show byte at 8, seconds at 10, the title's string id at 12.
    auto message = [](uint8_t show, uint16_t seconds, uint32_t stringId) {
        std::vector<uint8_t> p(16, 0);
        p[8] = show;
        p[10] = uint8_t(seconds), p[11] = uint8_t(seconds >> 8);
        for (int i = 0; i < 4; ++i) p[size_t(12 + i)] = uint8_t(stringId >> (8 * i));
        return p;
    };
    KLogCapture log;
    std::vector<uint8_t> start = message(1, 3661, 99999);
    EXPECT_EQ(m_pPlayer->S2CSSetupGameCountDown(MessageOver(start.data(), int32_t(start.size()))), 0);
    ASSERT_EQ(m_pDlg->m_vecCountDown.Count(), 1);
    KCountDownBox* box = m_pDlg->m_vecCountDown[0];
    EXPECT_TRUE(box->m_strTitle.IsEmpty()) << "no text for that id: no title";
    EXPECT_FLOAT_EQ(box->m_fTotal, 3661.0f);
    CFrameTimer::Instance()->m_dTotalTime += 0.5;
    m_pDlg->TickCountDown(0.5);
    EXPECT_EQ(box->GetTimeText().View(), u"1h1m1s");
    m_pPlayer->S2CSSetupGameCountDown(MessageOver(start.data(), int32_t(start.size())));
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 2);
    // Show byte 0 closes every box; a short message is dropped with a line.
    std::vector<uint8_t> stop = message(0, 0, 0);
    EXPECT_EQ(m_pPlayer->S2CSSetupGameCountDown(MessageOver(stop.data(), int32_t(stop.size()))), 0);
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 0);
    EXPECT_EQ(m_pPlayer->S2CSSetupGameCountDown(MessageOver(start.data(), 12)), -1);
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 0);
    EXPECT_TRUE(log.Contains(u"S2CSSetupGameCountDown")) << log.Dump();
}

TEST_F(StateDlgTest, AFrameOfTheStateWindowTicksEachCountDownBoxOnce) {
    // The box's time bar adds each tick's time: the state window's frame
    // must reach it once, or the bar fills in half the event's time.
    CFrameTimer::Instance()->m_dTotalTime = 50.0;
    const KBasicString title(u"Event");
    const int32_t id = m_pDlg->AddCountDown(10.0f, 10.0f, &title);
    KCountDownBox* box = m_pDlg->GetCountDownBox(id);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_pTimeBar, nullptr);
    for (int frame = 1; frame <= 3; ++frame) {
        CFrameTimer::Instance()->m_dTotalTime += 1.0;
        m_pDlg->TickWindow(nullptr, 1.0);
        EXPECT_FLOAT_EQ(box->m_pTimeBar->GetElapsedTime(), float(frame)) << frame;
    }
    EXPECT_FLOAT_EQ(box->m_fRemaining, 7.0f);
}

TEST_F(StateDlgTest, TheServersDNAMessagesLightTheBulbsAndTheKey) {
    // 31/x for the main player: the id, then the value (u16) at 8 and, for
    // 31/7, the switch at 10 (1 on, 2 off).
    Bridge().GetKActorHashMap().Bind(5, m_pPlayer);
    auto dna = [this](uint8_t sub, std::vector<uint8_t> bytes) {
        CMessageWriter message;
        message.WriteU64(5);
        for (uint8_t b : bytes) message.WriteU8(b);
        return Dispatch(31, sub, message);
    };
    EXPECT_EQ(dna(8, {42, 0}), 0);
    EXPECT_EQ(m_pDlg->m_bBulbShown[0], 1);
    EXPECT_EQ(m_pDlg->m_wPersonalBulbId, 42);
    EXPECT_EQ(dna(9, {42, 0}), 0);
    EXPECT_EQ(m_pDlg->m_bBulbShown[0], 0);
    EXPECT_EQ(dna(24, {0x34, 0x12}), 0);
    EXPECT_EQ(m_pDlg->m_wGuildBulbId, 0x1234);
    EXPECT_EQ(m_pDlg->m_bBulbShown[2], 1);
    EXPECT_EQ(dna(25, {0x34, 0x12}), 0);
    EXPECT_EQ(m_pDlg->m_bBulbShown[2], 0);
    EXPECT_EQ(dna(7, {0x84, 0x03, 1}), 0);
    EXPECT_EQ(m_pDlg->m_vecTeamDNAIds.Count(), 1);
    EXPECT_EQ(dna(7, {0x84, 0x03, 2}), 0);
    EXPECT_EQ(m_pDlg->m_vecTeamDNAIds.Count(), 0);
    EXPECT_EQ(dna(7, {0x84, 0x03, 3}), 0);  // neither on nor off: nothing
    // 31/11 (the change-key window hidden or missing): the key's sign follows.
    m_pPlayer->SetPlayerLev(10);
    EXPECT_EQ(dna(11, {12}), 0);
    EXPECT_EQ(m_pPlayer->DeityState().m_abyDNAData[0], 12);
    EXPECT_EQ(m_pDlg->m_bDNAKeyShown, 1);
    EXPECT_EQ(dna(11, {0}), 0);
    EXPECT_EQ(m_pDlg->m_bDNAKeyShown, 0);
    // Short messages are dropped.
    EXPECT_EQ(dna(25, {1}), -1);
    Bridge().GetKActorHashMap().UnBindAll();
}

TEST_F(StateDlgTest, ButtonsSendTheirRequests) {
    Sent();  // the bridge opens before anything is sent
    Switches().Set(FO_ENABLEMOBCOLLECT, 1);
    Switches().Set(FO_ENABLECHATROOM, 1);
    Switches().Set(FO_ENABLEGUIDE, 1);
    m_pPlayer->MiniGameState().m_byMonsterBookActive = 1;
    m_pDlg->OnBtnMonsterCollection();
    // 33/1 with the zone at byte 4, 33/3 with the zone and the node; the rest zero.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 1, {0, 0, 0, 0}}, {3, 33, 3, {0, 0, 0, 0}}}));
    Sent().Clear();
    // With the zone record on, the book's zone and its page's current node.
    MonsterBookHolder book;
    ValueScope<KOrvanMonsterCollectBookDlg*> open(KOrvanMonsterCollectBookDlg::s_pBook, book.Get());
    book->m_nZone = 2;
    book->m_aPages[2]->m_vecNodes = {{0}, {4}};
    book->m_aPages[2]->SetCurrentNode(&book->m_aPages[2]->m_vecNodes[1]);
    struct SCase {
        int32_t record, maxZone;
        std::vector<SSentGameMessage> sent;
    };
    const SCase cases[] = {
        {1, 30, {{3, 33, 1, {2, 0, 0, 0}}, {3, 33, 3, {2, 4, 0, 0}}}},
        {1, 2, {{3, 33, 1, {0, 0, 0, 0}}, {3, 33, 3, {0, 0, 0, 0}}}},  // the zone past the book's zones
        {0, 30, {{3, 33, 1, {0, 0, 0, 0}}, {3, 33, 3, {0, 0, 0, 0}}}},
    };
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLEMCBZONERECORD, c.record);
        Switches().Set(FO_MOBCOLLECTMAXZONE, c.maxZone);
        m_pDlg->OnBtnMonsterCollection();
        EXPECT_EQ(Sent().Sent(), c.sent) << c.record << " " << c.maxZone;
        Sent().Clear();
    }
    // The chat-room lobby request goes once within 0.1 s.
    m_pDlg->OnSysShortcutChatRoomCallBack();
    m_pDlg->OnSysShortcutChatRoomCallBack();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    m_pDlg->TickWindow(nullptr, 0.2);
    m_pDlg->OnSysShortcutChatRoomCallBack();
    EXPECT_EQ(Sent().Sent().size(), 2u);
    Sent().Clear();
    m_pDlg->OnSysShortcutGuildCallBack();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 75, 10, {0, 0, 0, 0}}}));
}

// A fault in what a button, a count-down box or a refused change meets leaves
// the window's operation in the exception history on its way out.
TEST_F(StateDlgTest, AThrowingOperationIsRecordedInTheExceptionHistory) {
    struct SThrowingChild : KWindowBase {
        void TickWindow(KViewport*, double) override { throw u"tick failed"; }
    };
    Switches().Set(FO_ENABLEMOBCOLLECT, 1);
    m_pPlayer->MiniGameState().m_byMonsterBookActive = 1;
    ValueScope<void (*)(int32_t)> toggle(SDeityKeyStateHooks::s_pfnToggleStateWindow,
                                         [](int32_t) { throw u"toggle failed"; });
    ValueScope<void (*)(uint8_t&, uint8_t&)> book(SMiniGameHooks::s_pfnMonsterBookRequest,
                                                  [](uint8_t&, uint8_t&) { throw u"book failed"; });
    CFrameTimer::Instance()->m_dTotalTime = 100.0;
    const KBasicString title(u"Event");
    KCountDownBox* box = m_pDlg->GetCountDownBox(m_pDlg->AddCountDown(10, 10, &title));
    ASSERT_NE(box, nullptr);
    SThrowingChild child;
    box->m_vecChild.PushBack(&child);
    ExpectEachOperationRecorded({
        {u"KOrvanStateDlg::OnButtonDeityKey", [&] { m_pDlg->OnButtonDeityKey(); }},
        {u"KOrvanStateDlg::OnBtnMonsterCollection", [&] { m_pDlg->OnBtnMonsterCollection(); }},
        {u"KOrvanStateDlg::TickCountDown", [&] { m_pDlg->TickCountDown(0.5); }},
        {u"KOrvanStateDlg::ChangePickupType",
         [&] {
             KThrowingLog fault(u"ChangePickupType");
             m_pDlg->ChangePickupType(1);
         }},
    });
    box->m_vecChild.Resize(box->m_vecChild.Count() - 1);
}

TEST_F(StateDlgTest, PickUpOutsideTeamAndRaidIsLoggedAndIgnored) {
    KLogCapture log;
    EXPECT_EQ(m_pDlg->ChangePickupType(1), -1);
    EXPECT_EQ(m_pDlg->ChangeAllocateType(2), -1);
    EXPECT_TRUE(log.Contains(u"ChangePickupType error!!"));
    EXPECT_TRUE(log.Contains(u"ChangeAllocateType error!!"));
    // Each is one error line in the window's own words, with its source
    // and line, nothing appended.
    std::vector<std::u16string> errors;
    for (const KLogCaptureEntry& entry : log.Entries())
        if (entry.level == LOG_ERROR) errors.push_back(entry.message);
    EXPECT_EQ(errors, (std::vector<std::u16string>{u"(src\\KOrvanStateDlg:933) ChangePickupType error!!\n",
                                                   u"(src\\KOrvanStateDlg:947) ChangeAllocateType error!!\n"}));
}

// The texts the window paints itself are the ones the window-tree dump
// lists after "drawn" (a played session reads the level there): the same
// texts, in the same order, as a full draw hands the renderer, for each
// way of showing the level.
TEST_F(StateDlgTest, TheDrawnTextsAreWhatADrawPaintsAndTheDumpListsThem) {
    struct SCase {
        int32_t badgeSwitch, badgeHidden, numbers;
        uint8_t level;
        std::vector<std::u16string> texts;
        int32_t gauge = 0;  // the extra gauge (3 of 9) is active
    };
    const SCase cases[] = {
        {0, 0, 0, 30, {u"Lv.30", u"Hero"}},
        {0, 0, 0, 31, {u"Lv.31", u"Hero"}},
        {1, 0, 0, 7, {u"Hero", u"7"}},
        {1, 1, 0, 7, {u"Hero"}},
        {0, 0, 1, 2, {u"Lv.2", u"Hero", u"50", u"40", u"  /  200", u"  /  100"}},
        {1, 0, 1, 2, {u"Hero", u"50", u"40", u"  /  200", u"  /  100", u"2"}},
        {0, 0, 1, 2, {u"Lv.2", u"Hero", u"3", u"40", u" / 9", u"  /  100"}, 1},
    };
    m_pPlayer->m_nExtraGauge = 3;
    m_pPlayer->m_nExtraGaugeMax = 9;
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(40);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.badgeSwitch << " badge hidden " << c.badgeHidden
                                        << " numbers " << c.numbers << " level " << int(c.level));
        Switches().Set(FO_ENABLEMAINPLAYERLEVUI, c.badgeSwitch);
        m_pDlg->m_pLevelBadge->m_bHidden = c.badgeHidden;
        m_pDlg->m_bShowNumbers = c.numbers;
        m_pPlayer->m_bExtraGauge = c.gauge;
        m_pPlayer->SetPlayerLev(c.level);
        m_pDlg->UpdateRenderString();
        KVector<KBasicString> drawn;
        m_pDlg->GetDrawnTexts(drawn);
        std::vector<std::u16string> got;
        for (const KBasicString& t : drawn) got.emplace_back(t.View());
        EXPECT_EQ(got, c.texts);

        m_pDlg->m_bCacheValid = 0;
        m_Renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::u16string> painted;
        for (const auto& call : m_Renderer.m_vecCalls)
            if (call.name == "DrawText") painted.push_back(call.text);
        EXPECT_EQ(painted, c.texts);

        std::string line = UI().Manager()->DumpWindowTree();
        line = line.substr(line.find("KOrvanStateDlg "));
        line = line.substr(0, line.find('\n'));
        std::string expected = " drawn";
        for (const std::u16string& t : c.texts) expected += " \"" + std::string(t.begin(), t.end()) + "\"";
        EXPECT_EQ(line.substr(line.find(" drawn")), expected) << line;
    }
    // Hidden, or without a main player, it paints nothing and the dump
    // lists nothing drawn.
    KVector<KBasicString> none;
    m_pDlg->m_bHidden = 1;
    m_pDlg->GetDrawnTexts(none);
    m_pDlg->m_bHidden = 0;
    m_Main.Set(nullptr);
    m_pDlg->GetDrawnTexts(none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(UI().Manager()->DumpWindowTree().find(" drawn"), std::string::npos);
    m_Main.Set(m_pPlayer);
}

TEST_F(StateDlgTest, DrawingNeedsAMainPlayerAndShowsBarsAndPortrait) {
    m_Main.Set(nullptr);
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(m_Renderer.Sequence().empty());
    m_Main.Set(m_pPlayer);
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    m_pPlayer->m_nMaxMP = 100;
    m_pPlayer->SetMP(100);
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_pDlg->m_nHPBarWidth, 34);  // 139 * 50 / 200
    EXPECT_EQ(m_pDlg->m_nMPBarWidth, 139);
    // Life figures far past what a 32-bit product of 139 holds.
    m_pPlayer->m_nMaxHP = 2000000000;
    m_pPlayer->SetHP(1000000000);
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_pDlg->m_nHPBarWidth, 69);  // 139 * 1000000000 / 2000000000
    m_pPlayer->m_nMaxHP = 200;
    m_pPlayer->SetHP(50);
    // The doll waits for the player's model: no portrait yet.
    EXPECT_EQ(m_pDlg->m_nPortraitDraws, 0);
    EXPECT_EQ(m_Renderer.Count("DrawMaskTile"), 0u);

    // The model is loaded: the next tick gives the doll the player's body,
    // skeleton and attachments but the cape and hand slots, and the portrait
    // is drawn into its texture and shown.
    ASSERT_NE(m_pPlayer->AddSection(KBasicString(u"A01.U01"), KBasicString(u"TEX.U01")), nullptr);
    ASSERT_NE(m_pPlayer->AddSection(KBasicString(u"A01.L01"), KBasicString(u"TEX.L01")), nullptr);
    m_pPlayer->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pDlg->TickWindow(nullptr, 0.02);
    EXPECT_EQ(m_pDlg->m_bDollReloadPending, 0);
    KSkeletalMeshActor* doll = m_pDlg->m_pDoll;
    ASSERT_NE(doll, nullptr);
    ASSERT_EQ(doll->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(doll->m_vecpMeshSection[0]->m_strSkelMeshResname, u"A01.U01");
    EXPECT_EQ(doll->m_vecpMeshSection[1]->m_vecpSectionMaterialProp[0]->GetFullName(), u"TEX.L01");
    EXPECT_NE(doll->m_vecpMeshSection[0], m_pPlayer->m_vecpMeshSection[0]) << "the doll keeps copies";
    EXPECT_EQ(doll->m_strDefaultMotion, u"W0ID01");
    EXPECT_EQ(doll->m_astrAttachBoneName[10], u"Bip01");
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_pDlg->m_nDollRenders, 1);
    EXPECT_EQ(m_pDlg->m_nPortraitDraws, 1);
    bool intoTexture = false;
    for (const auto& call : m_Renderer.Calls("SetRenderTarget")) intoTexture = intoTexture || call.object == m_pDlg->m_pRenderTexture;
    EXPECT_TRUE(intoTexture);
    ASSERT_EQ(m_Renderer.Count("DrawMaskTile"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawMaskTile").args[6], 82.0);

    // A change of look loads the doll again from the player's new parts.
    m_pPlayer->m_vecpMeshSection[0]->m_strSkelMeshResname = u"A02.U01";
    m_pDlg->UpdatePlayerDoll();
    EXPECT_EQ(m_pDlg->m_bDollReloadPending, 0);
    ASSERT_EQ(doll->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(doll->m_vecpMeshSection[0]->m_strSkelMeshResname, u"A02.U01");
}

// The back picture goes into the cached picture in opaque white while the
// interface is translucent; the name and the level over it take the
// window's alpha.
TEST_F(StateDlgTest, TheBackPictureGoesIntoTheCacheOpaqueAndTheTextsAtTheWindowsAlpha) {
    ASSERT_TRUE(GiveBackPicture(m_pDlg, u"NUSERINFO.BACK"));
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pDlg->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    m_pDlg->OnDirtyNotify();
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : m_Renderer.Calls("DrawTileName"))
        if (draw.text == u"NUSERINFO.BACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    const int64_t name = CallIndex(m_Renderer, "DrawText", u"Hero");
    ASSERT_GE(name, 0);
    EXPECT_EQ(uint32_t(m_Renderer.m_vecCalls[size_t(name)].args[2]) >> 24, 128u) << "the name at the window's alpha";
}

// Each draw leaves the window to work its alpha out again, as every window
// does: while the interface fades in, the texts and children follow it
// frame by frame instead of keeping the alpha of the first frame drawn.
TEST_F(StateDlgTest, TheWindowsAlphaFollowsTheInterfaceFromOneDrawToTheNext) {
    m_pDlg->ShowWindow(eShow_Show, 0);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pDlg->m_bNeedCalculateAlpha = 1;
    m_pDlg->OnDirtyNotify();
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const int64_t first = CallIndex(m_Renderer, "DrawText", u"Hero");
    ASSERT_GE(first, 0);
    ASSERT_EQ(uint32_t(m_Renderer.m_vecCalls[size_t(first)].args[2]) >> 24, 128u);
    UI().Manager()->m_byUIAlpha = 255;
    m_pDlg->OnDirtyNotify();
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const int64_t name = CallIndex(m_Renderer, "DrawText", u"Hero");
    ASSERT_GE(name, 0);
    EXPECT_EQ(uint32_t(m_Renderer.m_vecCalls[size_t(name)].args[2]) >> 24, 255u) << "the name at the interface's alpha";
    EXPECT_EQ(m_pDlg->GetAlphaLevel(0), 255);
}

// A count-down box's back picture follows the interface's alpha; its title
// over it is drawn in opaque white.
TEST_F(StateDlgTest, ACountDownBoxsTitleIsOpaqueOverItsTranslucentBack) {
    const KBasicString title(u"Event");
    KCountDownBox* box = m_pDlg->GetCountDownBox(m_pDlg->AddCountDown(10, 10, &title));
    ASSERT_NE(box, nullptr);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->m_bNeedCalculateAlpha = 1;
    box->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(box->GetAlphaLevel(0), 128);
    box->OnDirtyNotify();
    m_Renderer.ClearCalls();
    box->RenderWindow(KPoint{0, 0}, 0);
    std::vector<uint32_t> back;
    for (const auto& draw : m_Renderer.Calls("DrawTileName"))
        if (draw.text == u"NWINDOW.UIBACK") back.push_back(uint32_t(draw.args[9]) >> 24);
    ASSERT_FALSE(back.empty());
    for (uint32_t a : back) EXPECT_EQ(a, 128u);
    const int64_t drawn = CallIndex(m_Renderer, "DrawText", u"Event");
    ASSERT_GE(drawn, 0);
    const auto& text = m_Renderer.m_vecCalls[size_t(drawn)];
    EXPECT_EQ(text.args[0], 16.0);
    EXPECT_EQ(text.args[1], 11.0);
    EXPECT_EQ(uint32_t(text.args[2]), 0xFFFFFFFFu) << "the title in opaque white";
}

// The box shows its time through its own cached picture: each new time text
// is drawn into that picture again, so the screen follows the count-down
// instead of keeping the first text drawn.
TEST_F(StateDlgTest, ACountDownBoxsPictureFollowsItsTimeText) {
    CFrameTimer::Instance()->m_dTotalTime = 100.0;
    const KBasicString title(u"Event");
    KCountDownBox* box = m_pDlg->GetCountDownBox(m_pDlg->AddCountDown(125, 125, &title));
    ASSERT_NE(box, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    // The last text other than the title drawn while the box's own picture
    // is the render target.
    auto lastTextInTheBox = [&] {
        std::u16string last;
        std::vector<const void*> targets;
        for (const auto& call : m_Renderer.m_vecCalls) {
            if (call.name == "SetRenderTarget") {
                targets.push_back(call.object);
            } else if (call.name == "RestoreRenderTarget") {
                if (!targets.empty()) targets.pop_back();
            } else if (call.name == "DrawText" && call.text != u"Event" && !targets.empty() &&
                       targets.back() == box->m_pCacheTexture) {
                last = call.text;
            }
        }
        return last;
    };
    CFrameTimer::Instance()->m_dTotalTime += 0.5;
    m_pDlg->TickCountDown(0.5);
    m_Renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(box->m_pCacheTexture, nullptr);
    EXPECT_EQ(lastTextInTheBox(), u"2m5s");
    // A second later: the next text is the one the box's picture shows.
    CFrameTimer::Instance()->m_dTotalTime += 1.0;
    m_pDlg->TickCountDown(1.0);
    ASSERT_EQ(box->GetTimeText().View(), u"2m4s");
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(lastTextInTheBox(), u"2m4s");
}

TEST_F(StateDlgTest, AStateIconShowsItsStackCountAndRemainingTime) {
    AddState(130);
    m_pStates->GetStateData(130)->nContinueTime = 3661;
    KStateBase* live = m_pPlayer->SetSkillState(130, 0, 0, 0, 0, 1);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->m_nRemainSec, 3661u);
    live->m_byPileCount = 3;
    m_pDlg->UpdateSpecState(m_pPlayer);
    KAcceleratePicture* icon = m_pDlg->m_apFixedIcon[0];
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->IsHidden());
    EXPECT_EQ(icon->m_nDialogKind, int32_t(KOrvanStateDlg::kKind));
    auto texts = [this] {
        std::vector<std::u16string> out;
        for (const auto& call : m_Renderer.Calls("DrawText")) out.push_back(call.text);
        return out;
    };
    m_Renderer.ClearCalls();
    icon->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::u16string> drawn = texts();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), u"1h"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), u"3"), drawn.end());
    // A minute later: minutes; a single state shows no count.
    live->m_nRemainSec = 59;
    live->m_byPileCount = 1;
    m_Renderer.ClearCalls();
    icon->RenderWindow(KPoint{0, 0}, 0);
    drawn = texts();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), u"59"), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), u"1"), drawn.end());
    // The state gone from the list: the icon draws nothing of it.
    m_pPlayer->ClearSkillStates();
    m_Renderer.ClearCalls();
    icon->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(texts().empty());
}

TEST_F(StateDlgTest, DollCameraByCharacterType) {
    float offsets[3] = {};
    EXPECT_TRUE(KOrvanStateDlg::DollCameraOffsets(2, offsets));
    EXPECT_FLOAT_EQ(offsets[0], -11.2f);
    EXPECT_FLOAT_EQ(offsets[2], 21.36f);
    EXPECT_TRUE(KOrvanStateDlg::DollCameraOffsets(7, offsets));
    EXPECT_FLOAT_EQ(offsets[2], 18.9625f);
    EXPECT_FALSE(KOrvanStateDlg::DollCameraOffsets(10, offsets));
    EXPECT_FLOAT_EQ(offsets[2], 18.9625f);
}

// The face the pawns, the skill states and the window manager use reaches
// the open state window: each request does what the window's own method
// does, and the raid box answers through the window's callback.
TEST_F(StateDlgTest, TheFaceBelowTheWindowsReachesTheOpenStateWindow) {
    EXPECT_EQ(SStateWindowHooks::StateWindow(), m_pDlg);
    // The hits' and heals' colours come red, green, blue, alpha: a hit adds
    // blue 128 to the portrait, a heal a green, never the pale cyan (0, 128,
    // 255) of the hit's word read alpha first, which turned the face white.
    struct SFlashCase {
        float seconds;
        uint32_t colour;
        uint32_t windowColour;
        KColor pulse;
    };
    for (const SFlashCase& c : {SFlashCase{0.8f, 0x000080FFu, 0xFF000080u, KColor{255, 0, 0, 128}},
                                SFlashCase{2.0f, 0x1B5100FFu, 0xFF1B5100u, KColor{255, 27, 81, 0}}}) {
        SStateWindowHooks::FlashPortrait(c.seconds, c.colour);
        EXPECT_EQ(m_pDlg->m_dwFlashRepeat, 3u);
        EXPECT_FLOAT_EQ(m_pDlg->m_fFlashDuration, c.seconds);
        EXPECT_EQ(m_pDlg->m_dwFlashColour, c.windowColour);
        ASSERT_NE(m_pDlg->m_pRhythm, nullptr);
        EXPECT_EQ(m_pDlg->m_pRhythm->m_oColor, c.pulse);
    }
    for (int32_t dead : {1, 0}) {
        SStateWindowHooks::SetPlayerDead(dead);
        EXPECT_EQ(m_pDlg->m_bPlayerDead, dead);
    }
    const KBasicString title(u"Arena");
    SStateWindowHooks::AddCountDown(10, 10, &title);
    SStateWindowHooks::AddCountDown(20, 5, nullptr);
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 2);
    SStateWindowHooks::ClearCountDowns();
    EXPECT_EQ(m_pDlg->m_vecCountDown.Count(), 0);
    EXPECT_EQ(SStateWindowHooks::s_pfnTransformRaidAnswer, &KOrvanStateDlg::OnTransformRAIDCallBack);
}

TEST_F(StateDlgTest, WithoutAStateWindowTheFaceDoesNothing) {
    UI().Manager()->DestroyKDialog(m_pDlg);
    m_pDlg = nullptr;
    EXPECT_EQ(SStateWindowHooks::StateWindow(), nullptr);
    // None of these may reach the destroyed window.
    SStateWindowHooks::FlashPortrait(0.8f, 0x80FFu);
    SStateWindowHooks::PlayPortraitRhythm();
    SStateWindowHooks::SetPlayerDead(1);
    SStateWindowHooks::AddCountDown(10, 10, nullptr);
    SStateWindowHooks::ClearCountDowns();
    SStateWindowHooks::RefreshTexts();
    SStateWindowHooks::UpdateSpecState(m_pPlayer);
    SStateWindowHooks::UpdateTargetSpecState(m_pPlayer);
    SStateWindowHooks::ChangePickupType(1);
    SStateWindowHooks::ChangeAllocateType(2);
    EXPECT_EQ(SStateWindowHooks::StateWindow(), nullptr);
}

}  // namespace

// The doll lives in no level: what its motion spawns is ticked and drawn by
// no one, so the window ends it. Ten minutes of frames at 60 a second (a
// fixed frame time), the doll spawning a hit-frame effect every 500th frame
// as its idle motion does, leave no emitter on the doll and none alive.
TEST_F(StateDlgTest, TheDollsHitFrameEmittersEndAsTheWindowTicks) {
    ASSERT_NE(m_pPlayer->AddSection(KBasicString(u"A01.U01"), KBasicString(u"TEX.U01")), nullptr);
    m_pPlayer->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pDlg->TickWindow(nullptr, 1.0 / 60.0);
    KSkeletalMeshActor* doll = m_pDlg->m_pDoll;
    ASSERT_NE(doll, nullptr);
    RecordingEmitterSpawn spawns;
    size_t most = 0;
    for (int32_t frame = 0; frame < 36000; ++frame) {
        if (frame % 500 == 0) ASSERT_NE(doll->SpawnEffect(KBasicString(u"FX.STEP"), KVector3{}), nullptr);
        most = std::max(most, size_t(doll->m_vecpAttachEmitter.Count()));
        m_pDlg->TickWindow(nullptr, 1.0 / 60.0);
        ASSERT_EQ(doll->m_vecpAttachEmitter.Count(), 0) << "frame " << frame;
    }
    EXPECT_EQ(most, 1u);
    ASSERT_EQ(spawns.Spawns().size(), 72u);
    for (const auto& spawn : spawns.Spawns())
        EXPECT_TRUE(!KObject::IsObjectFiled(spawn.emitter) || spawn.emitter->IsDestroyed());
}


// Each portrait draw takes the look the player shows in the world: the
// section colour and hide flag of the head parts (0-2), the cape (3), the
// face (8) and the hair (9), never of the other slots; the hair's own tint
// is the player's hair colour in colour mode 8; the blend colour (a flash
// or tint in the world) is off on the head parts, the face and the hair,
// and left to the cape.
TEST_F(StateDlgTest, ThePortraitTakesThePlayersTintsHideFlagsAndHairColour) {
    ASSERT_NE(m_pPlayer->AddSection(KBasicString(u"A01.U01"), KBasicString(u"TEX.U01")), nullptr);
    m_pPlayer->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pDlg->TickWindow(nullptr, 0.02);
    KSkeletalMeshActor* doll = m_pDlg->m_pDoll;
    ASSERT_NE(doll, nullptr);
    ASSERT_EQ(m_pDlg->m_bDollReloadPending, 0);
    // The worn parts and the doll's copies (the doll destroys its own).
    for (const int32_t slot : {0, 1, 2, 4, 5, 8, 9}) {
        m_pPlayer->m_apAttachment[slot] = MakeSetUpActor<KStaticMeshActor>();
        doll->m_apAttachment[slot] = MakeSetUpActor<KStaticMeshActor>();
    }
    struct SWornParts {
        KPlayerBase* player;
        ~SWornParts() {
            for (KActor*& part : player->m_apAttachment)
                if (part) {
                    part->Destroy();
                    part = nullptr;
                }
        }
    } cleanup{m_pPlayer};
    auto mesh = [](KActor* actor) { return dynamic_cast<KMeshActor*>(actor); };
    for (const int32_t slot : {0, 1, 2, 4, 5, 8, 9}) ASSERT_NE(mesh(doll->m_apAttachment[slot]), nullptr) << slot;
    struct SCase {
        int32_t slot;
        int32_t hidden;           // the player's attachment
        uint8_t tinted;           // the player's section colour switch
        bool copied;              // the doll takes hide flag and tint
        uint8_t blendAfter;       // the doll's blend colour switch after the draw
    };
    const SCase cases[] = {
        {0, 1, 1, true, 0}, {1, 0, 1, true, 0}, {2, 1, 0, true, 0}, {4, 1, 1, false, 1},
        {5, 1, 1, false, 1}, {8, 1, 1, true, 0}, {9, 0, 0, true, 0},
    };
    for (const SCase& c : cases) {
        KMeshActor* worn = mesh(m_pPlayer->m_apAttachment[c.slot]);
        worn->m_bHide = c.hidden;
        worn->m_bUseSectionColor = c.tinted;
        worn->m_SectionColor = KColor{255, uint8_t(10 + c.slot), 20, 30};
        worn->m_nSectionColorMode = 4;
        doll->m_apAttachment[c.slot]->m_bEnableBlendColor = 1;
    }
    m_pPlayer->m_abyHairColor[0] = 255;
    m_pPlayer->m_abyHairColor[1] = 90;
    m_pPlayer->m_abyHairColor[2] = 60;
    m_pPlayer->m_abyHairColor[3] = 30;
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(m_pDlg->m_nDollRenders, 1);
    for (const SCase& c : cases) {
        KMeshActor* part = mesh(doll->m_apAttachment[c.slot]);
        EXPECT_EQ(part->m_bHide, c.copied ? c.hidden : 0) << c.slot;
        EXPECT_EQ(part->m_bEnableBlendColor, c.blendAfter) << c.slot;
        if (c.slot == 9) continue;
        EXPECT_EQ(part->m_bUseSectionColor, c.copied ? c.tinted : 0) << c.slot;
        if (c.copied) {
            EXPECT_EQ(part->m_SectionColor.r, uint8_t(10 + c.slot)) << c.slot;
            EXPECT_EQ(part->m_nSectionColorMode, 4) << c.slot;
        }
    }
    KMeshActor* hair = mesh(doll->m_apAttachment[9]);
    EXPECT_EQ(hair->m_bUseSectionColor, 1);
    EXPECT_EQ(hair->m_nSectionColorMode, 8);
    EXPECT_EQ(hair->m_SectionColor.r, 90);
    EXPECT_EQ(hair->m_SectionColor.g, 60);
    EXPECT_EQ(hair->m_SectionColor.b, 30);
    // Without a doll there is nothing to copy.
    KOrvanStateDlg::CopyPortraitLook(nullptr, *m_pPlayer);
}
