// The tutorial's offline world: the seven NPCs the client makes for itself
// (their object ids, places, hiding by sinking, refusals with a log line)
// and the player-event hooks of shortcut slots and trigger areas.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "QuietLessonActions.h"
#include "EngineScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LevelTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KTriggerActor.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "items/WeaponManager.h"
#include "maps/KOrvanMapDlg.h"
#include "particles/KEmitterActor.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "tutorial/KTutorialNPC.h"
#include "tutorial/TutorialManager.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr int32_t kGround = 30;
constexpr std::array<int32_t, 7> kCreationOrder = {52074, 52052, 11030, 11031, 11032, 11033, 50109};
// GetOfflineActor index of each NPC in creation order.
constexpr std::array<int32_t, 7> kSlotOf = {0, 1, 3, 4, 5, 6, 2};

class TutorialOfflineWorldTest : public GameTestFixture {
protected:
    TutorialOfflineWorldTest() {
        Bridge();  // open: the offline NPCs are bound in it
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        Singletons().Fresh<CMapManager>();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_Active.Set(m_pLevel);
        EXPECT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 512, 512, KBasicString(u"Grass")), 0);
        SetGround(true);
        m_pNPCs = Singletons().Fresh<CNPCManager>();
        while (m_pNPCs->m_vecNPCData.Count() <= 60000) m_pNPCs->m_vecNPCData.PushBack(nullptr);
        for (int32_t id : kCreationOrder) AddRecord(id, id < 50000 ? 12 : 30, id == 11031 ? 12 : 10);
        m_pWeapons = Singletons().Fresh<CWeaponManager>();
        m_pWeapons->m_arrpWeaponAttr.resize(70000);
        m_pWeapons->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pPlayer = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetLessonActions(QuietLessonActions());
    }
    ~TutorialOfflineWorldTest() override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
        Bridge().UnBindAllKActor();
        if (m_pPlayer) m_pPlayer->Destroy();
        m_Active.Set(nullptr);
        m_pLevel->DestroyAllKActor();
        m_pLevel->Destroy();
        if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
    }
    void AddRecord(int32_t id, uint8_t kind, uint16_t level) {
        delete m_pNPCs->m_vecNPCData[id];
        auto* r = new SNPCData;
        r->wNpcID = uint16_t(id);
        r->m_strName = KBasicString(u"Offline");
        r->m_byKind = kind;
        r->m_wLevel = level;
        for (int k = 0; k < 3; ++k) r->m_wCollision[k] = 10;
        m_pNPCs->m_vecNPCData[id] = r;
    }
    void DropRecord(int32_t id) {
        delete m_pNPCs->m_vecNPCData[id];
        m_pNPCs->m_vecNPCData[id] = nullptr;
    }
    // The collision map: every cell at kGround, or none at all.
    void SetGround(bool on) {
        m_pLevel->m_vecnCollisionHeight.Resize(0);
        if (on)
            for (int32_t i = 0; i < 128 * 128; ++i) m_pLevel->m_vecnCollisionHeight.PushBack(kGround);
    }
    // A new manager in an empty level, as after a new login.
    void Restart() {
        CTutorialManager::Instance()->Destroy();
        Bridge().UnBindAllKActor();
        m_pLevel->DestroyAllKActor();
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetLessonActions(QuietLessonActions());
        m_pManager->SetPlayer(m_pPlayer);
    }
    KOrvanMapDlg* MakeMinimap() {
        auto* minimap =
            dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 181, 199, 2, 0, 1));
        if (!minimap) return nullptr;
        for (int32_t i = 0; i < 13; ++i)
            minimap->AddClientWindow(i == 11 ? u"KEquipDamageIconSet" : u"KButton", 0, 0, 32, 32, 0, 1);
        minimap->InitWindow();
        return minimap;
    }
    int32_t LiveNPCs() {
        int32_t live = 0;
        for (KActor* a : m_pLevel->GetActorList())
            live += a && !a->IsDestroyed() && dynamic_cast<KTutorialNPC*>(a) ? 1 : 0;
        return live;
    }

    KLogCapture m_Log;
    ValueScope<KEngine*> m_NoEngine{g_pKEngine, nullptr};
    ValueScope<uint32_t> m_Ids{g_dwOfflineNPCID, 0xF0000000u};
    // The lesson selection's close-up sets the hide-all flag.
    ValueScope<int32_t> m_HideAll{KPawnBase::s_bHideAllPawns, 0};
    ActiveLevelScope m_Active;
    KLevel* m_pLevel = nullptr;
    CNPCManager* m_pNPCs = nullptr;
    CWeaponManager* m_pWeapons = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
    CTutorialManager* m_pManager = nullptr;
};

TEST_F(TutorialOfflineWorldTest, TheSevenNpcsGetOfflineIdsInOrderAndStayHiddenAcrossCalls) {
    EXPECT_EQ(m_pManager->InitAllActor(), -1);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: InitAllActor Player NULL"));

    KOrvanMapDlg* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    m_pManager->SetPlayer(m_pPlayer);
    m_pPlayer->m_bMainPlayer = 1;
    ValueScope<KPlayerBase*> main{KPlayerBase::s_pMainPlayer, m_pPlayer};
    // The player's target and enemy marks from before, shown, and a target.
    KEmitterActor targetMark, enemyMark;
    targetMark.m_bDestroyed = enemyMark.m_bDestroyed = 0;
    m_pPlayer->m_pTargetMark = &targetMark;
    m_pPlayer->m_pEnemyMark = &enemyMark;
    KNPCBase target;
    target.m_bDestroyed = 0;
    m_pPlayer->m_pTargetPawn = &target;
    ASSERT_EQ(m_pManager->InitAllActor(), 0) << m_Log.Dump();
    // Placing the practice monsters takes both marks away and the target.
    EXPECT_EQ(targetMark.m_bHidden, 1);
    EXPECT_EQ(enemyMark.m_bHidden, 1);
    EXPECT_EQ(m_pPlayer->m_pTargetPawn, nullptr);
    m_pPlayer->m_pTargetMark = m_pPlayer->m_pEnemyMark = nullptr;
    target.m_bDestroyed = targetMark.m_bDestroyed = enemyMark.m_bDestroyed = 1;

    EXPECT_EQ(m_pPlayer->m_bMainPlayer, 0);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, nullptr);
    EXPECT_EQ(m_pPlayer->m_bHide, 1);
    EXPECT_FLOAT_EQ(m_pPlayer->m_Pos.x, -196.0f);
    EXPECT_FLOAT_EQ(m_pPlayer->m_Pos.y, 114.0f);
    EXPECT_EQ(m_pPlayer->m_Rot.pitch, 80);

    std::array<KNPCBase*, 7> made{};
    for (size_t i = 0; i < kCreationOrder.size(); ++i) {
        SCOPED_TRACE(kCreationOrder[i]);
        KNPCBase* npc = m_pManager->GetOfflineActor(kSlotOf[i]);
        ASSERT_NE(npc, nullptr);
        made[i] = npc;
        EXPECT_NE(dynamic_cast<KTutorialNPC*>(npc), nullptr);
        EXPECT_EQ(npc->m_nNPCID, kCreationOrder[i]);
        EXPECT_EQ(uint64_t(npc->m_nObjectID), 0xF0000000ull + i) << "one apart in creation order, high word 0";
        EXPECT_EQ(npc->m_bHide, 1);
        KActor* bound = nullptr;
        EXPECT_EQ(Bridge().FindKActor(uint32_t(0xF0000000u + i), 0, &bound), 1);
        EXPECT_EQ(bound, npc);
        EXPECT_NE(dynamic_cast<KTutorialAIController*>(npc->GetController()), nullptr);
        EXPECT_NE(dynamic_cast<CTutorialNPCHeadInfo*>(npc->GetNPCHeadInfo()), nullptr);
    }
    EXPECT_FLOAT_EQ(made[0]->m_Pos.x, -219.0f);
    EXPECT_EQ(made[0]->m_Rot.yaw, 40000);
    EXPECT_FLOAT_EQ(made[6]->m_Pos.y, -130.0f);
    EXPECT_EQ(made[6]->m_Rot.yaw, -25496);
    EXPECT_EQ(g_dwOfflineNPCID, 0xF0000007u);
    // Only the guide is on the minimap, with the guide's mark.
    ASSERT_NE(minimap->FindPawnIcon(0xF0000000ull), nullptr);
    EXPECT_EQ(minimap->FindPawnIcon(0xF0000000ull)->eIconType, 16);
    EXPECT_EQ(minimap->FindPawnIcon(0xF0000001ull), nullptr);
    const size_t marks = minimap->GetPawnIcons().size();

    // A second call makes nothing new: the same pawns, put back and hidden.
    made[1]->SetHide(0);
    made[1]->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
    ASSERT_EQ(m_pManager->InitAllActor(), 0);
    EXPECT_EQ(LiveNPCs(), 7);
    EXPECT_EQ(g_dwOfflineNPCID, 0xF0000007u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(m_pManager->GetOfflineActor(kSlotOf[i]), made[i]);
        EXPECT_EQ(made[i]->m_bHide, 1);
    }
    EXPECT_FLOAT_EQ(made[1]->m_Pos.x, -189.0f);
    // The guide's mark came with the guide: putting him back adds none.
    EXPECT_EQ(minimap->GetPawnIcons().size(), marks);
}

TEST_F(TutorialOfflineWorldTest, HiddenNpcsSinkFiftyBelowTheGroundTheFirstCallRecorded) {
    MakeMinimap();
    m_pManager->SetPlayer(m_pPlayer);
    ASSERT_EQ(m_pManager->InitAllActor(), 0) << m_Log.Dump();
    EXPECT_EQ(m_pManager->GetGroundHeightCount(), 0u);
    std::array<float, 7> ground{};
    for (int32_t slot = 0; slot < 7; ++slot) ground[size_t(slot)] = m_pManager->GetOfflineActor(slot)->m_Pos.z;
    m_pManager->UpdateAllActorHidden();
    EXPECT_EQ(m_pManager->GetGroundHeightCount(), 7u);

    struct Case {
        const char* name;
        std::array<int32_t, 7> shown;  // by GetOfflineActor index
    };
    const std::vector<Case> cases = {
        {"all hidden", {0, 0, 0, 0, 0, 0, 0}},
        {"the guide shown", {1, 0, 0, 0, 0, 0, 0}},
        {"the shop NPC and two monsters shown", {0, 0, 1, 1, 0, 1, 0}},
        {"all shown", {1, 1, 1, 1, 1, 1, 1}},
        {"hidden again", {0, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t slot = 0; slot < 7; ++slot)
            m_pManager->GetOfflineActor(slot)->SetHide(c.shown[size_t(slot)] ? 0 : 1);
        m_pManager->UpdateAllActorHidden();
        for (int32_t slot = 0; slot < 7; ++slot) {
            KNPCBase* npc = m_pManager->GetOfflineActor(slot);
            float recorded = 0.0f;
            ASSERT_TRUE(m_pManager->GetGroundHeight(uint32_t(npc->m_nObjectID), recorded));
            EXPECT_FLOAT_EQ(recorded, ground[size_t(slot)]);
            EXPECT_FLOAT_EQ(npc->m_Pos.z, c.shown[size_t(slot)] ? recorded : recorded - 50.0f) << slot;
        }
    }
    // The heights stay those of the first call, however often it runs.
    EXPECT_EQ(m_pManager->GetGroundHeightCount(), 7u);

    // A pawn whose id has no record: a debug line, nothing moved after it.
    KNPCBase* quest = m_pManager->GetOfflineActor(CTutorialManager::eOffline_Quest);
    const int64_t id = quest->m_nObjectID;
    quest->m_nObjectID = int64_t(0x1F0000001ull);
    m_pManager->UpdateAllActorHidden();
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: UpdateAllActorHidden NotFound"));
    quest->m_nObjectID = id;
}

// The lesson selection makes the world on first entry and shows only the
// player and the guide; the others stand sunk below their ground.
TEST_F(TutorialOfflineWorldTest, TheLessonSelectionShowsThePlayerAndTheGuideOnly) {
    MakeMinimap();
    m_pManager->SetPlayer(m_pPlayer);
    m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
    EXPECT_FALSE(m_Log.Contains(u"DEBUG: OnEnterLessonSelect NULL")) << m_Log.Dump();
    EXPECT_EQ(m_pPlayer->m_bHide, 0);
    ASSERT_EQ(m_pManager->GetGroundHeightCount(), 7u);
    for (int32_t slot = 0; slot < 7; ++slot) {
        SCOPED_TRACE(slot);
        KNPCBase* npc = m_pManager->GetOfflineActor(slot);
        ASSERT_NE(npc, nullptr);
        float ground = 0.0f;
        ASSERT_TRUE(m_pManager->GetGroundHeight(uint32_t(npc->m_nObjectID), ground));
        const bool guide = slot == CTutorialManager::eOffline_Guide;
        EXPECT_EQ(npc->m_bHide, guide ? 0 : 1);
        EXPECT_FLOAT_EQ(npc->m_Pos.z, guide ? ground : ground - 50.0f);
    }
    // Leaving and coming back makes no second set.
    m_pManager->GotoLesson(0);
    m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
    EXPECT_EQ(LiveNPCs(), 7);
    EXPECT_EQ(g_dwOfflineNPCID, 0xF0000007u);
}

// The lesson selection is chosen with the windows' own functions off,
// also when the lesson before switched them on (the tutorial minimap's
// buttons here).
TEST_F(TutorialOfflineWorldTest, TheLessonSelectionSwitchesTheWindowsOwnFunctionsOff) {
    auto* minimap = dynamic_cast<KOrvanTutorialMapDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTutorialMapDlg", 0, 0, 181, 199, 2, 0, 1));
    ASSERT_NE(minimap, nullptr);
    for (int32_t i = 0; i < 12; ++i)
        minimap->AddClientWindow(i == 11 ? u"KEquipDamageIconSet" : u"KButton", 0, 0, 32, 32, 0, 1);
    minimap->InitWindow();
    ASSERT_NE(minimap->m_pBtnLargeMap, nullptr);
    m_pManager->SetPlayer(m_pPlayer);
    for (const char* from : {"the opening", "a lesson"}) {
        SCOPED_TRACE(from);
        if (std::string(from) == "a lesson") m_pManager->GotoLesson(0);
        minimap->EnalbedDialogFunction(1);
        ASSERT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnLargeMap), 0);
        m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
        EXPECT_EQ(m_pManager->GetCurrentState(), CTutorialLessonSelect::Instance());
        EXPECT_EQ(KOrvanMapDlg::ButtonState(minimap->m_pBtnLargeMap), 2);
    }
}

// The places name no height: every offline figure must stand on the
// level's ground wherever that lies, at its first placing and at every
// later one (the lesson selection's entry), and the heights the hiding
// sinks from are those of the ground. A figure left at height 0 stands
// under a raised ground and is never drawn; so is a player made off the
// level's area and never filed in the level's tree.
TEST_F(TutorialOfflineWorldTest, TheFiguresStandOnTheGroundOfTheirPlaces) {
    struct Case {
        const char* name;
        float ground;  // terrain and collision height everywhere
    };
    const std::vector<Case> cases = {
        {"ground at 0", 0.0f},
        {"raised ground", 120.0f},
        {"ground below 0", -40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (!UI().Manager()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) MakeMinimap();
        m_pLevel->m_vecnCollisionHeight.Resize(0);
        for (int32_t i = 0; i < 128 * 128; ++i) m_pLevel->m_vecnCollisionHeight.PushBack(int32_t(c.ground));
        for (KTerrainSection& section : m_pLevel->m_pTerrain->m_Sections) {
            KVector<float> heights;
            for (int32_t i = 0; i < section.m_vecVertex.Count(); ++i) heights.PushBack(c.ground);
            section.SetHeightField(heights);
        }
        // The tutorial player lives in the level, made (as the spawn makes
        // it) at a place off the level's area, so not filed in its tree,
        // which the scene draws from.
        auto* player = static_cast<KPlayerBase*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KPlayerBase), KVector3{828.0f, 1138.0f, 0.0f}, KRotation{}, 1, 1, 0));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->m_bInOctree, 0);
        m_pManager->SetPlayer(player);

        m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
        EXPECT_FALSE(m_Log.Contains(u"DEBUG: OnEnterLessonSelect NULL")) << m_Log.Dump();
        EXPECT_NEAR(player->m_Pos.z, c.ground, 0.01f);
        EXPECT_EQ(player->m_bHide, 0);
        EXPECT_EQ(player->m_bInOctree, 1) << "filed at its place, so drawn";
        for (int32_t slot = 0; slot < 7; ++slot) {
            SCOPED_TRACE(slot);
            KNPCBase* npc = m_pManager->GetOfflineActor(slot);
            ASSERT_NE(npc, nullptr);
            float recorded = 0.0f;
            ASSERT_TRUE(m_pManager->GetGroundHeight(uint32_t(npc->m_nObjectID), recorded));
            EXPECT_NEAR(recorded, c.ground, 0.01f);
            const bool guide = slot == CTutorialManager::eOffline_Guide;
            EXPECT_NEAR(npc->m_Pos.z, guide ? c.ground : c.ground - 50.0f, 0.01f);
        }

        // A later placing (a lesson moved the figures away and back) puts
        // them on the same ground again.
        player->SetPosition(KVector3{0.0f, 0.0f, 900.0f});
        m_pManager->GetOfflineActor(CTutorialManager::eOffline_Guide)->SetPosition(KVector3{0.0f, 0.0f, 900.0f});
        ASSERT_EQ(m_pManager->InitAllActor(), 0) << m_Log.Dump();
        EXPECT_NEAR(player->m_Pos.z, c.ground, 0.01f);
        for (int32_t slot = 0; slot < 7; ++slot)
            EXPECT_NEAR(m_pManager->GetOfflineActor(slot)->m_Pos.z, c.ground, 0.01f) << slot;
        m_pManager->SetPlayer(m_pPlayer);
    }
}

// The lesson selection's close-up on the guide sets the hide-all flag: it
// hides the players, never the NPC the camera looks at.
TEST_F(TutorialOfflineWorldTest, TheCloseUpOnTheGuideStillDrawsTheGuide) {
    MakeMinimap();
    m_pManager->SetPlayer(m_pPlayer);
    m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
    KNPCBase* guide = m_pManager->GetOfflineActor(CTutorialManager::eOffline_Guide);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 1) << "the close-up is on";
    // Render answers 0 when it refuses to draw; a pawn that goes on to draw
    // answers -1 here (no mesh resource in this test).
    struct Case {
        const char* name;
        int32_t hideAll;
        bool npcHidden;
        int expectNpc, expectPlayer;
    };
    const std::vector<Case> cases = {
        {"close-up", 1, false, -1, 0},
        {"close-up, NPC hidden", 1, true, 0, 0},
        {"no close-up", 0, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPawnBase::s_bHideAllPawns = c.hideAll;
        guide->SetHide(c.npcHidden ? 1 : 0);
        m_pPlayer->SetHide(0);
        EXPECT_EQ(guide->Render(nullptr, nullptr, 2), c.expectNpc);
        EXPECT_EQ(m_pPlayer->Render(nullptr, nullptr, 2), c.expectPlayer);
    }
}

TEST_F(TutorialOfflineWorldTest, WhatCannotBeMadeIsRefusedWithALineAndNoPawn) {
    struct Case {
        const char* name;
        bool minimap, ground;
        int32_t missingRow;     // 0: none
        bool missingWeapon;
        int32_t made;           // NPCs that exist afterwards
        const char16_t* line;
    };
    const std::vector<Case> cases = {
        {"no minimap", false, true, 0, false, 1, u"InitAllActor without the minimap window"},
        {"no row for the second monster", true, true, 11031, false, 3, u"no record for NPCID[11031]"},
        {"no row for the shop", true, true, 50109, false, 6, u"no record for NPCID[50109]"},
        {"no weapon row", true, true, 0, true, 0, u"KTutorialNPC::InitProperties NPCID[52074] has no weapon row 63000"},
        {"no ground", true, false, 0, false, 0, u"NPCID[52074] has no ground at (-219, 98)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.minimap && !UI().Manager()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) MakeMinimap();
        SetGround(c.ground);
        if (c.missingRow) DropRecord(c.missingRow);
        if (c.missingWeapon) m_pWeapons->m_arrpWeaponAttr[63000].reset();
        ASSERT_EQ(m_pManager->InitAllActor(), -1);
        EXPECT_TRUE(m_Log.Contains(c.line)) << m_Log.Dump();
        int32_t made = 0;
        for (int32_t slot = 0; slot < 7; ++slot) made += m_pManager->GetOfflineActor(slot) ? 1 : 0;
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(LiveNPCs(), c.made) << "a refused NPC leaves no pawn in the level";
        // Put right, the next call makes the rest and keeps what was made.
        std::array<KNPCBase*, 7> before{};
        for (int32_t slot = 0; slot < 7; ++slot) before[size_t(slot)] = m_pManager->GetOfflineActor(slot);
        SetGround(true);
        if (c.missingRow) AddRecord(c.missingRow, c.missingRow < 50000 ? 12 : 30, 10);
        if (c.missingWeapon) m_pWeapons->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
        if (!c.minimap) MakeMinimap();
        ASSERT_EQ(m_pManager->InitAllActor(), 0) << m_Log.Dump();
        EXPECT_EQ(LiveNPCs(), 7);
        for (int32_t slot = 0; slot < 7; ++slot)
            if (before[size_t(slot)]) EXPECT_EQ(m_pManager->GetOfflineActor(slot), before[size_t(slot)]);
    }

    for (int32_t bad : {0, -5, 65535, 70000}) {
        EXPECT_EQ(m_pManager->BornOfflineNPC(bad, 0.0f, 0.0f, 0.0f, 0, 0, 0), nullptr) << bad;
    }
    EXPECT_EQ(m_Log.Count(u"DEBUG: BornOfflineNPC ID Error"), 4u);
    EXPECT_EQ(m_pManager->BornOfflineNPC(4321, 0.0f, 0.0f, 0.0f, 0, 0, 0), nullptr);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: BornOfflineNPC NULL"));
}

// A stand-in for the level's interactive actors: only its kind matters.
class InteractiveKind : public KActor {
public:
    uint32_t GetActorKind() override { return KInteractiveActor::kInteractiveActorKind; }
};

TEST_F(TutorialOfflineWorldTest, ShortcutAndTriggerHooksActOnlyAtTheirLessonStepAndSubStep) {
    auto place = [&](int32_t lesson, int32_t step, int32_t subStep) {
        m_pManager->GotoLesson(lesson);
        CTutorialState* state = m_pManager->GetCurrentState();
        state->RestartLesson(m_pManager);
        while (state->GetStep() < step) state->NextStep(m_pManager);
        while (state->GetSubStep() < subStep) state->NextSubStep(m_pManager);
        return state;
    };
    InteractiveKind door;
    KActor plain;
    auto link = [](KActor* target) {
        auto* data = new KTriggerActorData;
        data->m_pTargetActor = target;
        return data;
    };
    KTutorialAreaTriggerActor tutorialArea, twoLinks, plainLink;
    tutorialArea.m_vecpTriggerActorData.PushBack(link(&door));
    twoLinks.m_vecpTriggerActorData.PushBack(link(&door));
    twoLinks.m_vecpTriggerActorData.PushBack(link(&door));
    plainLink.m_vecpTriggerActorData.PushBack(link(&plain));
    KAreaTriggerActor area;
    area.m_vecpTriggerActorData.PushBack(link(&door));

    struct Case {
        const char* name;
        KActor* trigger;  // null: the shortcut hook
        int32_t lesson, step, subStep;
        int32_t advances;
        const char16_t* line;  // a line the call adds, or null
    };
    const std::vector<Case> cases = {
        {"trigger: linked to a door", &tutorialArea, 1, 3, 2, 1, nullptr},
        {"trigger: two doors", &twoLinks, 1, 3, 2, 2, nullptr},
        {"trigger: linked to a plain actor", &plainLink, 1, 3, 2, 0, u"DEBUG: OnPlayerTouchTrigger NotFund"},
        {"trigger: not a tutorial area", &area, 1, 3, 2, 0, nullptr},
        {"trigger: not an area at all", &plain, 1, 3, 2, 0, nullptr},
        {"trigger: another sub-step", &tutorialArea, 1, 3, 1, 0, nullptr},
        {"trigger: another step", &tutorialArea, 1, 4, 2, 0, nullptr},
        {"trigger: another lesson", &tutorialArea, 2, 3, 2, 0, u"DEBUG: OnPlayerTouchTrigger Unknown Lesson"},
        {"shortcut: its sub-step", nullptr, 4, 10, 1, 0, nullptr},
        {"shortcut: another lesson", nullptr, 5, 10, 1, 0, u"DEBUG: OnPlayerSetShortcut Unknown Lesson"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTutorialState* state = place(c.lesson, c.step, c.subStep);
        const size_t lines = c.line ? m_Log.Count(c.line) : 0;
        if (c.trigger)
            m_pManager->OnPlayerTouchTrigger(c.trigger);
        else
            m_pManager->OnPlayerSetShortcut(3);
        EXPECT_EQ(state->GetSubStep(), c.subStep + c.advances);
        EXPECT_EQ(state->GetStep(), c.step);
        if (c.line) EXPECT_EQ(m_Log.Count(c.line), lines + 1);
    }
    m_pManager->OnPlayerTouchTrigger(nullptr);  // nothing to touch: nothing happens
}

}  // namespace
