// The tutorial's pawns: the offline NPCs' name colours, their spawn moves
// (none without a ground height), and the tutorial player's look and game
// data from its spawn record (the old look's effects gone), its touches and
// its local cool-downs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LevelTestSupport.h"
#include "MessageReader.h"
#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "character/CharacterMotionManager.h"
#include "character/PlayerAttrManager.h"
#include "items/ItemAreaMain.h"
#include "items/WeaponManager.h"
#include "particles/KEmitterActor.h"
#include "tutorial/KTutorialPlayer.h"
#include "pawn/MoveMessages.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "skills/SkillManager.h"
#include "tutorial/KTutorialNPC.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlayerShortcut.h"
#include "WindowTestSupport.h"
#include "skills/KOrvanShortcutDlg.h"
#include "world/NPCManager.h"

namespace {

class TutorialPawnsTest : public GameTestFixture {
protected:
    TutorialPawnsTest() {
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
    }
    ~TutorialPawnsTest() override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }
    KLogCapture m_Log;
    CTutorialManager* m_pManager = nullptr;
};

TEST_F(TutorialPawnsTest, MonsterNamesAreColouredByTheirLevelAgainstTheTutorialPlayers) {
    KNPCBase npc;
    SNPCData record;
    npc.m_pNPCData = &record;
    struct Case {
        uint8_t kind;
        uint16_t level;  // the tutorial player is level 10
        uint8_t r, g, b;
    };
    const std::vector<Case> cases = {
        {12, 20, 0xFF, 0x00, 0x00}, {12, 15, 0xFF, 0x00, 0x00}, {12, 14, 0xFF, 0x5B, 0x22},
        {12, 11, 0xFF, 0x5B, 0x22}, {12, 10, 0xFF, 0x87, 0x33}, {12, 9, 0xFF, 0xAF, 0x78},
        {12, 6, 0xFF, 0xAF, 0x78},  {12, 5, 0xFF, 0xFF, 0xFF},  {12, 1, 0xFF, 0xFF, 0xFF},
        {12, 0, 0xA6, 0xA6, 0xA6},  {73, 0, 0xA6, 0xA6, 0xA6},  {30, 20, 0x00, 0xFF, 0x66},
        {30, 0, 0x00, 0xFF, 0x66},  {0, 10, 0x00, 0xFF, 0x66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.kind) * 1000 + c.level);
        npc.m_byNPCKind = c.kind;
        record.m_wLevel = c.level;
        const KColor colour =
            CNPCHeadInfo::ColourOfWord(CTutorialNPCHeadInfo::TutorialNameColourWord(&npc, 10), 200);
        EXPECT_EQ(colour.a, 200);
        EXPECT_EQ(colour.r, c.r);
        EXPECT_EQ(colour.g, c.g);
        EXPECT_EQ(colour.b, c.b);
    }
    npc.m_pNPCData = nullptr;

    // The level compared with is the tutorial player's (0 without one).
    EXPECT_EQ(CTutorialNPCHeadInfo::TutorialPlayerLevel(), 0);
    KTutorialPlayer player;
    player.SetPlayerLev(37);
    m_pManager->SetPlayer(&player);
    EXPECT_EQ(CTutorialNPCHeadInfo::TutorialPlayerLevel(), 37);
    m_pManager->SetPlayer(nullptr);
    player.m_bDestroyed = 1;
}

// A fault in the renderer while the tutorial plate writes its name leaves
// the plate's title drawing in the exception history on the way out.
TEST_F(TutorialPawnsTest, AThrowingTitleDrawIsRecordedInTheExceptionHistory) {
    struct SThrowingText : EngineTestRenderer {
        int Draw3DText(void*, const KVector3&, const char16_t*, const KColor*, int32_t, float, float) override {
            throw u"text failed";
        }
    } renderer;
    KNPCBase npc;
    npc.m_byAlphaLevel = 255;
    CTutorialNPCHeadInfo plate(&npc);
    plate.m_strName = u"Boar";
    ExpectOperationRecorded({u"CTutorialNPCHeadInfo::RenderTitle", [&] { plate.RenderTitle(nullptr); }},
                            u"text failed");
}

TEST_F(TutorialPawnsTest, ASpawnMoveWithoutGroundHeightIsDroppedWithALine) {
    Singletons().Fresh<CTerrainMaterialRiri>();
    LevelTestMaps::AddGrassCodeBook();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ActiveLevelScope active(level);
    ASSERT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
    // Heights only in the map's lower half (rows below y = 0).
    for (int32_t i = 0; i < 64 * 64; ++i) level->m_vecnCollisionHeight.PushBack(i < 64 * 32 ? 12 : 0);
    level->m_vecnCollisionHeight.Resize(64 * 32);
    KNPCBase npc;
    npc.m_bDestroyed = 0;
    npc.m_pLevel = level;
    KTutorialAIController controller;
    controller.SetPawn(&npc);
    struct Case {
        const char* name;
        float startY, targetY;  // world units; x is 0
        int result;
    };
    const std::vector<Case> cases = {
        {"both on the ground", -40.0f, -20.0f, 0},
        {"no height at the start", 40.0f, -20.0f, -1},
        {"no height at the target", -40.0f, 60.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc.SetPosition(KVector3{0.0f, 0.0f, 0.0f});
        SSpawnMoveRecord move;
        move.wStartX = move.wTargetX = uint16_t(128 * 8);
        move.wStartY = uint16_t((c.startY + 128.0f) * 8.0f);
        move.wTargetY = uint16_t((c.targetY + 128.0f) * 8.0f);
        uint8_t bytes[SSpawnMoveRecord::kBytes];
        move.Pack(bytes);
        CMessageReader reader(bytes, sizeof(bytes));
        const size_t lines = m_Log.Count(u"GetCollisionMapZValue out of range");
        EXPECT_EQ(controller.S2CSpawnMove(reader), c.result);
        EXPECT_EQ(m_Log.Count(u"GetCollisionMapZValue out of range"), lines + (c.result ? 1 : 0));
        if (c.result) EXPECT_FLOAT_EQ(npc.m_Pos.y, 0.0f) << "not moved";
    }
    uint8_t shortRecord[4] = {};
    CMessageReader tooShort(shortRecord, sizeof(shortRecord));
    EXPECT_EQ(controller.S2CSpawnMove(tooShort), -1);
    KTutorialAIController without;
    CMessageReader none(shortRecord, sizeof(shortRecord));
    EXPECT_EQ(without.S2CSpawnMove(none), -1);
    controller.ClearCmd();
    npc.m_pLevel = nullptr;
    npc.m_bDestroyed = 1;
    active.Set(nullptr);
    level->Destroy();
    if (!KObject::IsObjectFiled(level)) delete level;
}

TEST_F(TutorialPawnsTest, TheSpawnRecordGivesLookCareerLevelsAndWeaponValue) {
    CPlayerAttrManager* attr = Singletons().Fresh<CPlayerAttrManager>();
    for (int32_t build : {0, 1, 2, 3, 4, 5}) ASSERT_EQ(attr->SetSkelMeshData(build, SPCAttrData{}), 0);
    CWeaponManager* weapons = Singletons().Fresh<CWeaponManager>();
    weapons->m_arrpWeaponAttr.resize(70000);
    auto rate = std::make_unique<SWEAPONATTR>();
    rate->byAtkSpeed = 150;
    weapons->m_arrpWeaponAttr[42001] = std::move(rate);
    struct Case {
        const char* name;
        uint8_t characterType;
        int result;
        uint16_t career;    // 99: kept
        float weaponValue;  // 7.0: kept
        float atkInterval;  // a blow's seconds: the weapon's, else 2
    };
    const std::vector<Case> cases = {
        {"race 0", 0, 0, 1, 2.0f, 2.0f},
        {"race 1, its weapon row", 3, 0, 8, 1.5f, 1.5f},
        {"race 2", 4, 0, 21, 2.0f, 2.0f},
        {"race 4 without mesh data", 8, -1, 27, 7.0f, 0.0f},
        {"race 5 keeps its career", 10, -1, 99, 7.0f, 0.0f},
        {"race 7 keeps its career", 15, -1, 99, 7.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KTutorialPlayer player;
        player.SetCareer(99);
        player.m_fRateValueA = 7.0f;
        // An effect attached to the pawn before its look is built.
        auto* effect = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
        ASSERT_NE(effect, nullptr);
        player.m_vecpAttachEmitter.PushBack(effect);
        std::vector<uint8_t> record(260, 0);
        record[1] = c.characterType;
        EXPECT_EQ(player.BuildDefaultSkelMesh_Tutorial(record.data(), record.size()), c.result) << m_Log.Dump();
        // The built look starts without the old effects; a refused one keeps them.
        EXPECT_EQ(player.m_vecpAttachEmitter.Count(), c.result == 0 ? 0 : 1);
        EXPECT_EQ(effect->IsDestroyed(), c.result == 0);
        if (c.result != 0) {
            player.m_vecpAttachEmitter.Resize(0);
            effect->Destroy();
        }
        EXPECT_EQ(player.GetCharacterType(), c.characterType);
        EXPECT_EQ(player.GetCareer(), c.career);
        EXPECT_EQ(player.GetLev(), 10);
        EXPECT_FLOAT_EQ(player.GetRunRate(), 40.0f);
        EXPECT_FLOAT_EQ(player.m_fRateValueA, c.weaponValue);
        EXPECT_FLOAT_EQ(player.GetAtkInterval(), c.atkInterval);
        if (c.result == 0) {
            EXPECT_NE(dynamic_cast<CTutorialPlayerShortcut*>(player.GetPlayerShortcut()), nullptr);
            ASSERT_NE(player.GetItemAreaMain(), nullptr);
            EXPECT_EQ(player.GetItemAreaMain()->GetCapacity(), 140);
        }
        player.m_bDestroyed = 1;
    }
    KTutorialPlayer player;
    uint8_t shortRecord[8] = {};
    EXPECT_EQ(player.BuildDefaultSkelMesh_Tutorial(shortRecord, sizeof(shortRecord)), -1);
    EXPECT_EQ(player.BuildDefaultSkelMesh_Tutorial(nullptr, 0), -1);
    player.m_bDestroyed = 1;
}

TEST_F(TutorialPawnsTest, OnlyTriggerTouchesReachTheLessonAndCoolDownsStayLocal) {
    KTutorialPlayer player;
    // Lesson 2 in its practice sub-step: a tutorial area trigger linked to
    // no actor reaches the hook (which then finds nothing to advance).
    m_pManager->GotoLesson(1);
    CTutorialState* state = m_pManager->GetCurrentState();
    while (state->GetStep() < 3) state->NextStep(m_pManager);
    state->NextSubStep(m_pManager);
    KActor plain;
    KTutorialAreaTriggerActor area;
    // Its walk asks the level for touches at all (a pawn without the flag
    // is never told of a trigger it walks into).
    EXPECT_EQ(player.GetActorFlag(), 1);
    player.OnTouch(nullptr);
    player.OnTouch(&plain);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: Tuto OnTouch NULL"));
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: Tuto OnTouch Not CK_KTriggerActor"));
    EXPECT_FALSE(m_Log.Contains(u"DEBUG: Tuto OnTouch CK_KTriggerActor"));
    player.OnTouch(&area);
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: Tuto OnTouch CK_KTriggerActor"));
    EXPECT_EQ(state->GetSubStep(), 2);

    // The cool-down runs on the player's own timers, main player or not.
    Singletons().Fresh<CSkillManager>();
    auto* skill = new SSkillAttr;
    skill->wSkillID = 300;
    skill->byLev = 2;
    skill->wCoolDownID = 9;
    CSkillManager::Instance()->m_mapSkill.InsertUniqueResize(skill->GetKey(), skill);
    SAccelCountDown running;
    player.StartCoolDown(301, 2, 5.0f);  // no such skill: nothing
    EXPECT_EQ(player.GetPlayerShortcut()->GetCoolDownData(9, running), CPlayerShortcut::kTimerNotFound);
    player.StartCoolDown(300, 2, 5.0f);
    EXPECT_EQ(player.GetPlayerShortcut()->GetCoolDownData(9, running), CPlayerShortcut::kTimerFound);
    // Picking never hits the tutorial player.
    KVector3 point, normal;
    float distance = 0.0f;
    EXPECT_EQ(player.CheckIntersect(KVector3{}, KVector3{1.0f, 0.0f, 0.0f}, distance, point, 100.0f, 0, normal), 0);
    player.m_bDestroyed = 1;
    plain.m_bDestroyed = 1;
    area.m_bDestroyed = 1;
}

TEST_F(TutorialPawnsTest, TheTutorialShortcutSetRefreshesOnlyRealSlotsOfTheTutorialPlayer) {
    CTutorialPlayerShortcut shortcuts;
    KTutorialPlayer player;
    DebugLevel().Show(true);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    // A slot outside the six pages of ten: only the argument line.
    for (auto [page, icon] : {std::pair{6, 0}, std::pair{0, 10}, std::pair{-1, 0}}) {
        const size_t before = m_Log.Count(u"Debug：RefreshShortcutState() ArguErr");
        shortcuts.RefreshShortcutState(page, icon);
        EXPECT_EQ(m_Log.Count(u"Debug：RefreshShortcutState() ArguErr"), before + 1) << page << "," << icon;
    }
    struct Case {
        const char* name;
        bool player, bar;
        uint8_t type;
        int32_t usable;            // the slot's usable state afterwards
        const char16_t* line;      // a debug line the refresh adds
    };
    const std::vector<Case> cases = {
        {"a skill", true, true, 3, 1, nullptr},
        {"a skill without the bar", true, false, 3, 0, nullptr},
        {"a skill without the player", false, true, 3, 0, nullptr},
        {"an emotion", true, true, 5, 0, nullptr},
        {"an empty slot", true, true, 0, 0, nullptr},
        {"type 6", true, true, 6, 0, nullptr},
        {"type 11", true, true, 11, 0, nullptr},
        {"type 14", true, true, 14, 0, nullptr},
        {"type 15", true, true, 15, 0, nullptr},
        {"an unknown type", true, true, 9, 0, u"Debug：RefreshShortcutState() oShortCut.byType=9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bar && !UI().Manager()->GetDialog(KOrvanShortcutDlg::kKind))
            UI().Manager()->CreateKDialog(u"KOrvanShortcutDlg", 0, 0, 400, 40, 2, 0, 1);
        if (!c.bar)
            if (KDialogBase* bar = UI().Manager()->GetDialog(KOrvanShortcutDlg::kKind)) UI().Manager()->DestroyKDialog(bar);
        m_pManager->SetPlayer(c.player ? &player : nullptr);
        shortcuts.m_arrShortcut[3] = SShortcutData{};
        shortcuts.m_arrShortcut[3].byType = c.type;
        shortcuts.m_arrShortcut[3].unID = 300;
        shortcuts.m_arrState[3].nUsable = 0;
        const size_t before = c.line ? m_Log.Count(c.line) : 0;
        const size_t typeLines = m_Log.Count(u"oShortCut.byType=");
        shortcuts.RefreshShortcutState(0, 3);
        EXPECT_EQ(shortcuts.m_arrState[3].nUsable, c.usable);
        if (c.line) EXPECT_EQ(m_Log.Count(c.line), before + 1) << m_Log.Dump();
        // The types with nothing to refresh are no unknown type.
        if (!c.line) EXPECT_EQ(m_Log.Count(u"oShortCut.byType="), typeLines) << m_Log.Dump();
    }
    m_pManager->SetPlayer(nullptr);
    player.m_bDestroyed = 1;
}

// A backpack link shows its item where the link points; a moved item takes
// the link along to its new place; an item gone from the backpack greys the
// picture (show kind 3).
TEST_F(TutorialPawnsTest, ABackpackLinkFollowsItsItemOrGreysWhenTheItemIsGone) {
    CTutorialPlayerShortcut shortcuts;
    KTutorialPlayer player;
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    UI().Manager()->CreateKDialog(u"KOrvanShortcutDlg", 0, 0, 400, 40, 2, 0, 1);
    m_pManager->SetPlayer(&player);
    CItemAreaMain* pack = player.GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    constexpr uint32_t kItem = 500;
    struct Case {
        const char* name;
        int32_t at;         // the item's backpack place, -1 none
        int32_t linkAfter;  // the link's place afterwards
        int32_t showKind;   // the picture's show kind afterwards
    };
    const Case cases[] = {
        {"at its place", 4, 4, 0},
        {"moved", 9, 9, 0},
        {"gone", -1, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 0; i < 20; ++i) pack->RemoveItem(i);
        if (c.at >= 0) ASSERT_EQ(pack->PutItem(c.at, kItem, 1), 0);
        shortcuts.m_arrShortcut[3] = SShortcutData{};
        shortcuts.m_arrShortcut[3].byType = CPlayerShortcut::kPlaceBackpack;
        shortcuts.m_arrShortcut[3].unID = kItem;
        shortcuts.m_arrShortcut[3].byIndex = 4;
        shortcuts.m_arrState[3].nEquipPicShowType = 7;
        shortcuts.RefreshShortcutState(0, 3);
        EXPECT_EQ(int32_t(shortcuts.m_arrShortcut[3].byIndex), c.linkAfter);
        EXPECT_EQ(shortcuts.m_arrState[3].nEquipPicShowType, c.showKind);
    }
    m_pManager->SetPlayer(nullptr);
    player.m_bDestroyed = 1;
}

}  // namespace

namespace {

// The tutorial player idles with the peace idle outside the combat lesson
// even in a fight, and with the fight idle throughout the combat lesson
// even out of one; play now plays the motion (and ends a sitting motion's
// sheathed flag), else it only becomes the default.
TEST_F(TutorialPawnsTest, TheIdleMotionFollowsTheCombatLessonNotTheFightState) {
    SCHARACTERTYPE_MOTION_ATTR table;
    auto* set = new SCHARACTER_MOTIONTYPE_ATTR;
    for (int32_t i = 0; i < 40; ++i) {
        auto* m = new SCHARACTER_MOTION;
        m->nMotionKey = 100 + i;
        m->strAnimName = KBasicString(u"W1");
        m->strSecondName = KBasicString(u"W1");
        set->vecMotion.PushBack(m);
    }
    table.vecWeaponGroup.PushBack(set);
    KTutorialPlayer player;
    player.m_pMotionAttr = &table;
    KTutorialManagerController controller;
    controller.SetPawn(&player);
    player.SetController(&controller);
    const struct {
        int32_t lesson;  // index, -1 none
        int32_t fight;
        uint8_t play;
        int32_t motion;  // the motion played, -1 none
        int32_t sitting;  // the sheathed flag of a sitting motion before
        int32_t sittingAfter;
    } cases[] = {
        {-1, 0, 1, 105, 1, 0}, {0, 1, 1, 105, 0, 0}, {7, 0, 1, 107, 1, 0}, {7, 1, 1, 107, 0, 0}, {7, 0, 0, -1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lesson);
        if (c.lesson >= 0) m_pManager->GotoLesson(c.lesson);
        controller.m_bFightState = c.fight;
        player.m_nPlayMotionEndEvent = -1;
        player.m_bIdleMotion = c.sitting;
        player.IdleMotion(c.play);
        EXPECT_EQ(player.m_nPlayMotionEndEvent, c.motion);
        EXPECT_EQ(player.m_bIdleMotion, c.sittingAfter);
    }
    player.SetController(nullptr);
    player.m_pMotionAttr = nullptr;
    player.m_bDestroyed = 1;
}

// The move-target marker the tutorial player's controller shows is drawn
// with the player once in each pass that draws the player's body, whether
// or not a lesson made the player the main player (whose own drawing draws
// the marker too), and never while it is hidden or the player is.
class CountingMarker : public KEmitterActor {
public:
    int Render(KViewport*, void*, int32_t) override {
        ++m_nDrawn;
        return 0;
    }
    int32_t m_nDrawn = 0;
};

TEST_F(TutorialPawnsTest, TheMoveTargetMarkerIsDrawnOnceWithThePlayerWhileItShows) {
    KTutorialPlayer player;
    player.m_bSceneVisible = 1;
    KTutorialManagerController controller;
    controller.SetPawn(&player);
    player.SetController(&controller);
    CountingMarker marker;
    marker.m_bDestroyed = 0;  // as a made object is
    controller.m_pClickMark = &marker;
    const struct {
        const char* name;
        int32_t mainPlayer, markerHidden, playerHidden, pass, drawn;
    } cases[] = {
        {"the lesson selection, translucent pass", 0, 0, 0, kRenderModeAlpha, 1},
        {"the lesson selection, whole pass", 0, 0, 0, kRenderModeAll, 1},
        {"a lesson's main player", 1, 0, 0, kRenderModeAlpha, 1},
        {"the main pass hands the player on", 0, 0, 0, kRenderModeMain, 0},
        {"a depth pass", 0, 0, 0, kRenderModeDepth, 0},
        {"the marker hidden", 0, 1, 0, kRenderModeAlpha, 0},
        {"the player hidden", 0, 0, 1, kRenderModeAlpha, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player.m_bMainPlayer = c.mainPlayer;
        player.m_bHide = c.playerHidden;
        marker.m_bHide = c.markerHidden;
        marker.m_nDrawn = 0;
        player.Render(nullptr, nullptr, c.pass);
        EXPECT_EQ(marker.m_nDrawn, c.drawn);
    }
    controller.m_pClickMark = nullptr;
    player.SetController(nullptr);
    player.m_bDestroyed = 1;
    marker.m_bDestroyed = 1;
}

}  // namespace
