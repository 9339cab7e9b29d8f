// The heads-up display's windows and plates on hand-made pawns (the whole
// engine against the test server is HudEndToEndTest): the state window
// shows the portrait, name, level and bars; a chosen monster fills the
// target window with its name coloured; a 42/4 buff shows its icon on both
// windows; names, bubbles and signs float over the pawns and fade between
// 370 and 400 units.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "actors/ActorManager.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "character/PlayerHeadInfo.h"
#include "hud/KOrvanStateDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KStateBase.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "pawn/PlayerNamePlate.h"
#include "skills/StateManager.h"
#include "team/TeamSignManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/NPCHeadInfo.h"

namespace {

constexpr uint64_t kHeroId = 5;
constexpr uint64_t kWolfId = 900;
constexpr uint16_t kHasteState = 120;

class HudWindowsTest : public GameTestFixture {
protected:
    HudWindowsTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{6402, u"Lv."}, {8417, u"%d:%02d"}});
        m_pStates = Singletons().Fresh<CStateManager>();
        auto* haste = new SStateData;
        haste->wStateID = kHasteState;
        haste->strIconName = u"ICON.HASTE";
        haste->strSkillMemo = u"Haste,Runs faster";
        m_pStates->m_mapState.InsertUniqueResize(uint32_t(kHasteState), haste);
        // The spawned main player.
        m_pHero = m_Pawns.MainPlayer(u"Hero", 30, kHeroId);
        m_pHero->m_nMaxHP = 200;
        m_pHero->SetHP(150);
        m_pHero->m_nMaxMP = 100;
        m_pHero->SetMP(40);
        m_Main.Set(m_pHero);
        m_pWolf = m_Pawns.NPC(u"Wolf", 36, kWolfId, &m_WolfData);
        m_pWolf->SetFightID(9);
        m_pWolf->SetHP(80);
        m_pWolf->SetHeadInfo(new CNPCHeadInfo(m_pWolf));
        // The main layout's two windows.
        m_pState = static_cast<KOrvanStateDlg*>(Make(u"KOrvanStateDlg", 0, 0, 300, 120, 60, 3, 43));
        m_pTarget = static_cast<KOrvanTargetBloodDlg*>(Make(u"KOrvanTargetBloodDlg", 320, 0, 200, 110, 24, 0, 20));
        m_pTarget->ShowWindow(eShow_Hide, 0);
    }
    KDialogBase* Make(const char16_t* name, int32_t x, int32_t y, int32_t w, int32_t h, int32_t children,
                      int32_t firstIcon, int32_t endIcon) {
        KDialogBase* dialog = UI().Manager()->CreateKDialog(name, x, y, w, h, 2, 0, 1);
        for (int32_t i = 0; i < children; ++i) {
            const bool icon = i >= firstIcon && i < endIcon;
            dialog->AddClientWindow(icon ? u"KAcceleratePicture" : u"KSimplePicture", 0, 0, 32, 32, 0, 1);
        }
        dialog->InitWindow();
        return dialog;
    }

    StatePortraitResources m_Portrait{UI()};  // the portrait's mask
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    MainPlayerScope m_Main;
    SNPCData m_WolfData;
    CStateManager* m_pStates = nullptr;
    KPlayerBase* m_pHero = nullptr;
    KNPCBase* m_pWolf = nullptr;
    KOrvanStateDlg* m_pState = nullptr;
    KOrvanTargetBloodDlg* m_pTarget = nullptr;
};

TEST_F(HudWindowsTest, TheStateWindowShowsThePlayer) {
    // The spawned player's model is loaded; the window's tick dresses the doll.
    m_pHero->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_pState->TickWindow(nullptr, 0.02);
    m_pState->RenderWindow(KPoint{0, 0}, 0);
    // The portrait: the doll's texture is the registered HEADSHOT.001, drawn
    // through the combiner and rhythm into the window.
    ASSERT_NE(m_pState->m_pRenderTexture, nullptr);
    bool portraitTargeted = false;
    for (const auto& call : m_Renderer.Calls("SetRenderTarget"))
        portraitTargeted = portraitTargeted || call.object == m_pState->m_pRenderTexture;
    EXPECT_TRUE(portraitTargeted);
    ASSERT_EQ(m_Renderer.Count("DrawMaskTile"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawMaskTile").object, m_pState->m_pRhythm);
    EXPECT_EQ(m_pState->m_strLevelText.View(), u"Lv.30");
    EXPECT_EQ(m_pState->m_nHPBarWidth, 104);  // 139 * 150 / 200
    EXPECT_EQ(m_pState->m_nMPBarWidth, 55);
}

TEST_F(HudWindowsTest, ClickingAMonsterOpensItsTargetWindow) {
    m_pHero->SetTargetPawn(m_pWolf);
    m_pTarget->ShowWindow(eShow_Show, 0);
    m_pTarget->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FALSE(m_pTarget->IsHidden());
    EXPECT_EQ(m_pTarget->m_strShownName.View(), u"Wolf");
    EXPECT_EQ(m_pTarget->m_ShownNameColour.ToARGB() & 0xFFFFFFu, 0xFF0000u);  // six levels above: red
    EXPECT_EQ(KOrvanTargetBloodDlg::BarWidth(m_pTarget->m_fHPFraction), 130);
    // Losing the target hides the window again.
    m_pHero->SetTargetPawn(nullptr);
    m_pTarget->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(m_pTarget->IsHidden());
}

TEST_F(HudWindowsTest, ABuffShowsItsIconOnBothWindows) {
    m_pHero->SetTargetPawn(m_pHero);
    // 42/4 adds one state: id, 0 pairs, the current state count, add, 90 s.
    CMessageWriter add;
    add.WriteU64(kHeroId);
    add.WriteU8(0);
    add.WriteU8(uint8_t(m_pHero->m_vecpSkillState.Count()));
    add.WriteU8(0);
    add.WriteU8(0);
    add.WriteU32(90);
    add.WriteU64(kHeroId);
    for (int i = 0; i < 4; ++i) add.WriteU16(0);
    add.WriteU16(kHasteState);
    add.WriteU8(0);
    add.WriteU8(0);
    KOrvansWindowManager::Instance();  // the game's window manager refreshes the windows
    Bridge().GetKActorHashMap().Bind(kHeroId, m_pHero);
    Dispatch(42, 4, add);
    Bridge().GetKActorHashMap().UnBindAll();
    ASSERT_EQ(m_pHero->m_vecpSkillState.Count(), 1);
    ASSERT_EQ(m_pHero->m_vecpSkillState[0]->GetStateID(), kHasteState);
    ASSERT_NE(m_pState->m_apFixedIcon[0], nullptr);
    EXPECT_FALSE(m_pState->m_apFixedIcon[0]->IsHidden());
    EXPECT_EQ(m_pState->m_apFixedIcon[0]->m_dwRealId, kHasteState);
    EXPECT_FALSE(m_pTarget->m_apIcon[0]->IsHidden());
}

TEST_F(HudWindowsTest, NamesBubblesAndSignsFloatOverThePawns) {
    SetNetworkMode(1);  // NPC names are drawn with the servers
    KViewport* camera = &UI().Viewport();
    m_pHero->m_Pos = KVector3{0, 0, 0};
    m_pWolf->m_Pos = KVector3{0, 50, 0};
    camera->m_Pos = KVector3{0, -100, 30};
    m_Renderer.m_byResizeLines = 1;
    // Plates float over bodies that are there (a pawn still loading has none).
    m_pHero->m_bPossessResource = 1;
    m_pWolf->m_bPossessResource = 1;
    m_pHero->SetBubbleMsg(KBasicString(u"Hello"), 0, KColor{255, 255, 255, 255});
    CTeamSignManager::s_aTeamSignSlots[2].m_qwActorId = kWolfId;
    m_pWolf->GetHeadInfo()->SetTeamSign(2);
    m_pHero->PostRender(camera, nullptr);
    m_pWolf->PostRender(camera, nullptr);
    const auto texts = m_Renderer.WorldTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Hero"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Wolf"), texts.end());
    bool bubbleText = false, sign = false;
    for (const auto& call : m_Renderer.Calls("DrawText")) bubbleText = bubbleText || call.text == u"Hello";
    for (const auto& call : m_Renderer.Calls("DrawTileName")) sign = sign || call.text == u"MINIMAP02.POINT03";
    EXPECT_TRUE(bubbleText);
    EXPECT_TRUE(sign);
    CTeamSignManager::s_aTeamSignSlots[2].m_qwActorId = CTeamSignManager::kEmptyActorId;

    // Far away the names fade, and beyond 400 units they are gone.
    camera->m_Pos = KVector3{0, -385, 0};
    m_pHero->PostRender(camera, nullptr);
    EXPECT_EQ(GetPlayerHeadInfo(*m_pHero)->m_nLastNameAlpha, 127);
    camera->m_Pos = KVector3{0, -420, 0};
    m_Renderer.ClearCalls();
    m_pHero->PostRender(camera, nullptr);
    m_pWolf->PostRender(camera, nullptr);
    EXPECT_TRUE(m_Renderer.WorldTexts().empty());
}

}  // namespace
