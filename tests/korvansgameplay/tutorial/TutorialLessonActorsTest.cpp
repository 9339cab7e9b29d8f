// The lesson seam's actor and picture operations against the offline world:
// the lesson marker and objects, NPC 52052's walk record, lesson 2's trigger
// NPC and its touch, the pictures, the practice monsters' motions and the
// tutorial player as the main player; missing actors are skipped.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "LevelTestSupport.h"
#include "QuietLessonActions.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KTriggerActor.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "items/WeaponManager.h"
#include "maps/KOrvanMapDlg.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "tutorial/KTutorialNPC.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialLessonActors.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialState.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

// The one ground height of the test level. Heights expected further down are built on it: the
// trigger NPC stands at 30, and a marker raised by 30 stands at 60.
constexpr int32_t kActorsGround = 30;
// The NPC ids that get a row in the table before InitAllActor runs.
constexpr std::array<int32_t, 7> kActorsNpcs = {52074, 52052, 11030, 11031, 11032, 11033, 50109};

// The fixture builds a small offline world: a flat level, NPC and weapon tables, a minimap window,
// a player and the tutorial manager with its offline actors. Tests send single lesson operations
// through Do to the real CLessonActions and then look at the actors, the manager's slots and the
// log. Place moves a lesson to a given step where an operation or a touch depends on it.
class TutorialLessonActorsTest : public GameTestFixture {
protected:
    TutorialLessonActorsTest() {
        Bridge();
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        Singletons().Fresh<CMapManager>();
        // The level is created through its runtime class and belongs to the fixture, whose
        // destructor takes it down.
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_Active.Set(m_pLevel);
        EXPECT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 512, 512, KBasicString(u"Grass")), 0);
        // Fills 16384 entries with the same height, so the ground does not depend on where an
        // actor stands.
        for (int32_t i = 0; i < 128 * 128; ++i) m_pLevel->m_vecnCollisionHeight.PushBack(kActorsGround);
        // Rows are found by using the NPC id as an index. The table is padded with nulls up to
        // index 60000, which leaves room for the largest id used, 52074.
        m_pNPCs = Singletons().Fresh<CNPCManager>();
        while (m_pNPCs->m_vecNPCData.Count() <= 60000) m_pNPCs->m_vecNPCData.PushBack(nullptr);
        for (int32_t id : kActorsNpcs) {
            auto* r = new SNPCData;
            r->wNpcID = uint16_t(id);
            r->m_strName = KBasicString(u"Offline");
            // Ids below 50000 get kind 12 and the rest 30: 11031 becomes 12, 52052 becomes 30.
            r->m_byKind = id < 50000 ? 12 : 30;
            r->m_wLevel = 10;
            for (int k = 0; k < 3; ++k) r->m_wCollision[k] = 10;
            m_pNPCs->m_vecNPCData[id] = r;
        }
        m_pWeapons = Singletons().Fresh<CWeaponManager>();
        // This table too is indexed by id. Only entry 63000 is filled; the others stay null.
        m_pWeapons->m_arrpWeaponAttr.resize(70000);
        m_pWeapons->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // The minimap is built before the manager starts and its actors are created.
        MakeMinimap();
        m_pPlayer = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        // The manager gets the quiet actions before any lesson is entered, so moving through
        // lessons with Place does not use m_Actions. The real operations run when a test calls Do.
        m_pManager->SetLessonActions(QuietLessonActions());
        m_pManager->SetPlayer(m_pPlayer);
        // The level, the NPC rows and the player must be in place by now. The captured log is
        // printed on failure, since the return value alone does not say which part was missing.
        EXPECT_EQ(m_pManager->InitAllActor(), 0) << m_Log.Dump();
    }
    // The manager goes first because it holds pointers to the player and to actors of the level.
    // The level is no longer the active one by the time its actors and then the level itself are
    // destroyed.
    ~TutorialLessonActorsTest() override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
        Bridge().UnBindAllKActor();
        if (m_pPlayer) m_pPlayer->Destroy();
        m_Active.Set(nullptr);
        m_pLevel->DestroyAllKActor();
        m_pLevel->Destroy();
        // The level is deleted here only if KObject no longer has it filed, so it is not freed
        // behind the back of that register.
        if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
    }
    // A void helper, so it may use a fatal assertion, which the constructor that calls it could
    // not.
    void MakeMinimap() {
        auto* minimap =
            dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 181, 199, 2, 0, 1));
        ASSERT_NE(minimap, nullptr);
        // Thirteen children in a fixed order: number 11 is the damage icon set and the other
        // twelve are plain buttons. They are added before InitWindow is called, so that the window
        // has them by then.
        for (int32_t i = 0; i < 13; ++i)
            minimap->AddClientWindow(i == 11 ? u"KEquipDamageIconSet" : u"KButton", 0, 0, 32, 32, 0, 1);
        minimap->InitWindow();
    }
    // The game's own seam.
    void Do(const SLessonAction& action) { m_Actions.Do(*m_pManager, action); }
    // A stand-in for a lesson object: a plain actor in the level.
    KActor* LevelActor() {
        return m_pLevel->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{0.0f, 0.0f, 0.0f}, KRotation{}, 1, 1, 0);
    }
    // The register is asked first because the actor may already be freed; IsDestroyed is then not
    // called on a dead pointer. An actor that is still filed but marked destroyed counts as gone
    // too.
    static bool Gone(KActor* actor) { return !KObject::IsObjectFiled(actor) || actor->IsDestroyed(); }
    // Restarting first gives a known starting point even when the lesson was already further on.
    // The loops only go forward and end when the asked step is reached, so the step and sub-step
    // must be ones the lesson has.
    CTutorialState* Place(int32_t lessonIndex, int32_t step, int32_t subStep) {
        m_pManager->GotoLesson(lessonIndex);
        CTutorialState* state = m_pManager->GetCurrentState();
        state->RestartLesson(m_pManager);
        while (state->GetStep() < step) state->NextStep(m_pManager);
        while (state->GetSubStep() < subStep) state->NextSubStep(m_pManager);
        return state;
    }
    // Interactive NPC 1054's row as the sample has it: no visual, a
    // tutorial area trigger of 40 by 40 by 40.
    void AddTriggerRow() {
        // The row is handed over to the map. The insert must be a new one, so this can be called
        // once per test; a second call with the same id would fail the assertion.
        auto* row = new SInterActiveNPCData;
        row->wInteractiveID = uint16_t(kLessonTriggerNpc);
        row->m_byResourceKind = KInteractiveActor::kVisualNone;
        row->m_byX2 = 3;
        row->m_wW[0] = row->m_wW[1] = row->m_wW[2] = 40;
        ASSERT_TRUE(m_pNPCs->m_InterActiveMap.InsertUniqueResize(row->wInteractiveID, row).inserted);
    }

    // Declared first, so it captures from before the constructor's body and outlives the other
    // members.
    KLogCapture m_Log;
    CLessonActions m_Actions;
    // These scopes fix global state for each test: no engine, a known first id for offline NPCs,
    // pawns not hidden and no main player. The main player test relies on that last one, since it
    // checks who sets the pointer.
    ValueScope<KEngine*> m_NoEngine{g_pKEngine, nullptr};
    ValueScope<uint32_t> m_Ids{g_dwOfflineNPCID, 0xF0000000u};
    ValueScope<int32_t> m_HideAll{KPawnBase::s_bHideAllPawns, 0};
    ValueScope<KPlayerBase*> m_Main{KPlayerBase::s_pMainPlayer, nullptr};
    ActiveLevelScope m_Active;
    KLevel* m_pLevel = nullptr;
    CNPCManager* m_pNPCs = nullptr;
    CWeaponManager* m_pWeapons = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
    CTutorialManager* m_pManager = nullptr;
};

// The expected bytes are worked out by hand from the rule: add half the map's width, multiply by 8
// and drop the fraction.
TEST(LessonWalkRecord, PointsAreEighthsFromTheMapsCornerAfterFourZeroBytes) {
    struct Case {
        const char* name;
        float fromX, fromY, toX, toY, half;
        std::array<uint16_t, 4> words;
    };
    // For x -189 on the 2048-wide map, -189 + 1024 is 835 and the word is 6680. For 0.2 the
    // product is 8193.6, which gives 8193. Off the map the word is held at the ends of its range:
    // -5000 gives 0, and 9000 would give 80192 and becomes 65535.
    const std::vector<Case> cases = {
        // Lesson 2's walks on the 2048-wide map: (835, 1169) to (835, 1122) and back.
        {"there", -189, 145, -189, 98, 1024, {835 * 8, 1169 * 8, 835 * 8, 1122 * 8}},
        {"back", -189, 98, -189, 145, 1024, {835 * 8, 1122 * 8, 835 * 8, 1169 * 8}},
        {"fractions truncate", 0.2f, 0.99f, -0.01f, 1.0f, 1024, {8193, 8199, 8191, 8200}},
        {"a 512-wide map", -189, 145, -189, 98, 256, {67 * 8, 401 * 8, 67 * 8, 354 * 8}},
        {"off the map keeps the edge words", -5000, 9000, 0, 0, 1024, {0, 65535, 8192, 8192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half the width is passed for both axes, as the maps in these cases are square.
        const std::array<uint8_t, 12> record = LessonWalkRecord(c.fromX, c.fromY, c.toX, c.toY, c.half, c.half);
        // The array starts as zeros, so the four leading bytes are checked as well. The words
        // follow with the low byte first: 6680 is 0x1A18, so bytes 4 and 5 are 0x18 and 0x1A.
        std::array<uint8_t, 12> expected{};
        for (size_t i = 0; i < 4; ++i) {
            expected[4 + 2 * i] = uint8_t(c.words[i] & 0xFF);
            expected[5 + 2 * i] = uint8_t(c.words[i] >> 8);
        }
        EXPECT_EQ(record, expected);
    }
}

TEST_F(TutorialLessonActorsTest, TheQuestNpcWalksBetweenTheLessonsPointsOnTheLevelsOwnMap) {
    KNPCBase* quest = m_pManager->GetOfflineActor(CTutorialManager::eOffline_Quest);
    ASSERT_NE(quest, nullptr);
    struct Case {
        const char* name;
        float fromX, fromY, toX, toY;
    };
    for (const Case& c : {Case{"there", -189, 145, -189, 98}, Case{"back", -189, 98, -189, 145}}) {
        SCOPED_TRACE(c.name);
        // The queue is emptied so that its last entry can only come from the walk sent next.
        quest->GetController()->ClearCmd();
        Do(lesson::WalkQuestNpc(c.fromX, c.fromY, c.toX, c.toY));
        // The test level is smaller than the map of the real lesson, so a record built with the
        // wrong map size would put the points out of range.
        EXPECT_FALSE(m_Log.Contains(u"out of range")) << m_Log.Dump();
        const auto& queue = quest->GetController()->GetCmdQueue();
        ASSERT_GT(queue.Count(), 0);
        // The last command carries the target. It is compared in world coordinates, so the shift
        // to the map's corner made for the record has been undone again on the way.
        auto* move = dynamic_cast<UpdatePosCmd*>(queue[queue.Count() - 1]);
        ASSERT_NE(move, nullptr);
        // The record counts in eighths, so a coordinate can be off by up to 1/8, which is the
        // 0.125 allowed.
        EXPECT_NEAR(move->m_vPoint.x, c.toX, 0.125f);
        EXPECT_NEAR(move->m_vPoint.y, c.toY, 0.125f);
    }
    quest->GetController()->ClearCmd();

    // Without the quest NPC the walk is skipped with a log line.
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, nullptr);
    Do(lesson::WalkQuestNpc(-189, 145, -189, 98));
    EXPECT_TRUE(m_Log.Contains(u"lesson action KNPCBase::S2CSpawnMove: actor 2 missing, skipped"));
    // The NPC goes back into its slot so the manager holds it again when the fixture is torn down.
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Quest, quest);
}

TEST_F(TutorialLessonActorsTest, LessonObjectSlotsFillOnlyWhenEmptyAndGoByTheirOwnRows) {
    KActor* first = LevelActor();
    KActor* second = LevelActor();
    KActor* marker = LevelActor();
    // Slots 0 and 1 hold the lesson's objects and slot 2 the marker. Plain actors are enough here,
    // as only holding and removing are tested.
    m_pManager->m_arrpLessonObject = {first, second, marker};

    struct Case {
        const char* name;
        SLessonAction action;
        std::array<bool, 3> kept;  // each slot still holds its actor afterwards
    };
    // The rows run in order on the same slots, so each expectation includes what the earlier rows
    // removed. Removing the marker leaves slots 0 and 1 alone, while the last row empties those
    // two and finds slot 2 already empty.
    const std::vector<Case> cases = {
        {"a marker over a held slot changes nothing", lesson::Marker(2, u"UIEM03.016", 92, -128, 30), {true, true, true}},
        {"a slot that is no slot", lesson::Marker(3, u"UIEM03.016", 0, 0, 0), {true, true, true}},
        {"the marker removed", lesson::Presentation(u"RemoveMarker"), {true, true, false}},
        {"the marker removed again", lesson::Presentation(u"RemoveMarker"), {true, true, false}},
        {"the two lesson objects", lesson::Presentation(u"DestroyLessonObjects"), {false, false, false}},
    };
    // A copy of the three pointers, needed because the slots themselves are cleared as the rows
    // run.
    const std::array<KActor*, 3> held = {first, second, marker};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Do(c.action);
        for (size_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(m_pManager->m_arrpLessonObject[slot] == held[slot], c.kept[slot]) << slot;
            // The slot and the actor are checked separately: a cleared slot whose actor lives on
            // in the level would fail here, and so would a destroyed actor still held by its slot.
            EXPECT_EQ(Gone(held[slot]), !c.kept[slot]) << slot;
            if (!c.kept[slot]) EXPECT_EQ(m_pManager->m_arrpLessonObject[slot], nullptr) << slot;
        }
    }
    EXPECT_TRUE(m_Log.Contains(u"lesson action marker: no slot 3, skipped"));

    // An empty slot takes the effect; a package that cannot be found leaves
    // it empty, with a log line, and the lesson goes on.
    Singletons().Fresh<CEmitterManager>();
    // Slot 0 was emptied above, so this call gets past the check for a held slot and reaches the
    // search for the effect.
    Do(lesson::Marker(0, u"UIEM03.NOSUCH", -189, 98, 0));
    EXPECT_EQ(m_pManager->m_arrpLessonObject[0], nullptr);
    EXPECT_TRUE(m_Log.Contains(u"lesson action marker: no effect UIEM03.NOSUCH, skipped")) << m_Log.Dump();
}

TEST_F(TutorialLessonActorsTest, TheTriggerNpcsTouchEndsTheWalkingPracticeAndItsLackOnlyWritesALine) {
    // No row for 1054: the debug line, no object, the practice still waits
    // (Escape leaves it).
    CTutorialState* state = Place(CTutorialManager::kLessonIndex2, 3, 2);
    Do(lesson::Presentation(u"SpawnInterActiveNPC", kLessonTriggerNpc));
    EXPECT_TRUE(m_Log.Contains(u"DEBUG: L2 SpawnInterActiveNPC NULL"));
    EXPECT_EQ(m_pManager->m_arrpLessonObject[1], nullptr);
    // The lesson was placed at sub-step 2, and a failed spawn must neither advance it nor throw it
    // back.
    EXPECT_EQ(state->GetSubStep(), 2);

    AddTriggerRow();
    // The first attempt has already written this line, so looking for it again would always
    // succeed. Comparing the counts shows that the second attempt adds none.
    const size_t nullLines = m_Log.Count(u"DEBUG: L2 SpawnInterActiveNPC NULL");
    Do(lesson::Presentation(u"SpawnInterActiveNPC", kLessonTriggerNpc));
    EXPECT_EQ(m_Log.Count(u"DEBUG: L2 SpawnInterActiveNPC NULL"), nullLines);
    auto* npc = dynamic_cast<KInteractiveActor*>(m_pManager->m_arrpLessonObject[1]);
    ASSERT_NE(npc, nullptr) << m_Log.Dump();
    // The place comes from the lesson's constants and not from the table row, which gives only the
    // area's size.
    EXPECT_FLOAT_EQ(npc->m_Pos.x, kLessonTriggerX);
    EXPECT_FLOAT_EQ(npc->m_Pos.y, kLessonTriggerY);
    EXPECT_FLOAT_EQ(npc->m_Pos.z, float(kActorsGround)) << "on the ground, where the player walks";
    ASSERT_NE(dynamic_cast<KTutorialAreaTriggerActor*>(npc->m_pTriggerActor), nullptr);
    KTriggerActor* trigger = npc->m_pTriggerActor;
    // Filled once: a second spawn keeps the same NPC.
    Do(lesson::Presentation(u"SpawnInterActiveNPC", kLessonTriggerNpc));
    // The pointer is compared, so an equal NPC built anew would fail. It also keeps the trigger
    // saved above valid for the touches that follow.
    EXPECT_EQ(m_pManager->m_arrpLessonObject[1], npc);

    // Touching the trigger elsewhere in the lesson does nothing; in the
    // practice it moves the lesson on.
    Place(CTutorialManager::kLessonIndex2, 3, 1);
    m_pManager->OnPlayerTouchTrigger(trigger);
    // The same trigger is touched at two sub-steps of step 3: at 1 the lesson stays where it is,
    // at 2 it goes on to 3. The state pointer from the first Place still serves, as the lesson is
    // the same.
    EXPECT_EQ(state->GetSubStep(), 1);
    Place(CTutorialManager::kLessonIndex2, 3, 2);
    m_pManager->OnPlayerTouchTrigger(trigger);
    EXPECT_EQ(state->GetSubStep(), 3);

    // The step's end removes it with the other lesson object.
    Do(lesson::Presentation(u"DestroyLessonObjects"));
    // The slot must be null and the NPC itself gone, so nothing is left in the level to be touched
    // again.
    EXPECT_EQ(m_pManager->m_arrpLessonObject[1], nullptr);
    EXPECT_TRUE(Gone(npc));
}

TEST_F(TutorialLessonActorsTest, PicturesTakeTheirRowsPlacesAndTheirSwitches) {
    KWindowManager::Instance()->m_nScreenWidth = 1024;
    KWindowManager::Instance()->m_nScreenHeight = 768;
    // The two scales differ on purpose: 2 across and 0.5 down show up a swapped axis, which equal
    // scales would hide.
    ValueScope<float> scaleX{KWindowManager::Instance()->m_fUIScaleX, 2.0f};
    ValueScope<float> scaleY{KWindowManager::Instance()->m_fUIScaleY, 0.5f};
    struct Case {
        const char* name;
        SLessonAction action;
        std::array<float, 4> rect;  // width, height, x, y
    };
    // Only the place is scaled, not the size. The keys at 472, 612 move to 944, 306 and stay 125
    // by 90; the click at 344, 394 moves to 688, 197 and stays 32 by 32.
    const std::vector<Case> cases = {
        {"the movement keys, scaled", lesson::Presentation(u"SetAniPic NEWBORN.WAS", 1), {125, 90, 944, 306}},
        {"the movement keys as they are", lesson::Presentation(u"SetAniPic NEWBORN.WAS", 0), {125, 90, 472, 612}},
        {"the attack click, scaled", lesson::Presentation(u"SetAniPic NEWBORN.ATTACHAM at 344,394 32x32", 1),
         {32, 32, 688, 197}},
        {"the skill key, scaled", lesson::Presentation(u"SetAniPic NEWBORN.QANIME at 472,612 64x64", 1),
         {64, 64, 944, 306}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Do(c.action);
        for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[i], c.rect[i]) << i;
        // A scaled row must not leave its flag behind for the next picture. The second row,
        // unscaled after a scaled one, depends on that.
        EXPECT_EQ(m_pManager->m_bScaleToScreen, 0) << "the flag is the row's alone";
    }

    // Beside the shortcut bar: skipped while the bar is missing, else 50
    // left of it and 100 below its top.
    const std::array<float, 4> before = {m_pManager->m_afPicRect[0], m_pManager->m_afPicRect[1],
                                         m_pManager->m_afPicRect[2], m_pManager->m_afPicRect[3]};
    const SLessonAction f1 = lesson::Presentation(u"SetAniPic NEWBORN.F1ANIME beside the shortcut bar");
    Do(f1);
    // A skipped picture must leave the old rectangle whole, not half overwritten.
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[i], before[i]) << i;
    // The window number in the log is decimal: 527 is 0x20F, the kind of the bar created next.
    EXPECT_TRUE(m_Log.Contains(u"lesson action SetAniPic: window 527 missing, skipped"));
    KDialogBase* bar = UI().Dialog(0x20F, 300, 650, 200, 40, 2, 0, {0});
    ASSERT_NE(bar, nullptr);
    // The bar's place is asked from the window, so the expected values follow where it really
    // stands.
    const KPoint place = bar->GetWindowPos();
    Do(f1);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[0], 64.0f);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[2], float(place.x - 50));
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[3], float(place.y + 100));

    // The screen tour's strip along the foot of the screen, on, then off.
    ValueScope<float> plainX{KWindowManager::Instance()->m_fUIScaleX, 1.0f};
    // Only the horizontal scale is back at 1 here; the vertical one is still 0.5.
    Do(lesson::Presentation(u"SetRenderPic NCOMPO.EFFECT"));
    EXPECT_EQ(m_pManager->m_bPicOn, 1);
    const SCutPicData& strip = m_pManager->GetLessonPicture();
    EXPECT_EQ(std::u16string(strip.m_strPicName.View()), u"NCOMPO.EFFECT");
    // The strip is 30 wider than the 1024 screen and starts at -15, so it hangs over by 15 on each
    // side. Its top at 708 is 60 above the foot of the 768-high screen.
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[0], 1054.0f);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[1], 55.0f);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[2], -15.0f);
    EXPECT_FLOAT_EQ(m_pManager->m_afPicRect[3], 708.0f);
    EXPECT_FLOAT_EQ(strip.m_fSrcWidth, 60.0f);
    EXPECT_FLOAT_EQ(strip.m_fSrcHeight, 60.0f);
    EXPECT_FLOAT_EQ(strip.m_fBorderX, 26.0f);
    Do(lesson::Presentation(u"SetEnableRenderPic", 0));
    EXPECT_EQ(m_pManager->m_bPicOn, 0);
    // Releasing with no animated picture is harmless.
    Do(lesson::Presentation(u"ReleaseAniPic"));
    EXPECT_EQ(m_pManager->GetAniPicture(), nullptr);
    // One check for the whole test: an operation name the seam did not know would have written
    // this line, even if the rectangles happened to agree.
    EXPECT_FALSE(m_Log.Contains(u"unknown operation, skipped")) << m_Log.Dump();
}

TEST_F(TutorialLessonActorsTest, MonsterMotionsAndTheirHoldFollowTheRows) {
    // Slot 4 of the offline actors holds monster 11031. The lesson rows name the same monster by
    // their own constant, and the log further down calls it actor 5.
    auto* monster = dynamic_cast<KSkeletalMeshActor*>(m_pManager->GetOfflineActor(4));  // 11031
    ASSERT_NE(monster, nullptr);
    struct Case {
        const char* name;
        SLessonAction action;
        int32_t hold;
    };
    // The rows build on each other: the hold set by the first must survive the idle motion, and
    // once cleared it must not come back with the fall. The last row sets the hold of 11030 and
    // checks that 11031 is not touched.
    const std::vector<Case> cases = {
        {"the hold set", lesson::Presentation(u"SetMotionHold", eLessonActor_Monster11031), 1},
        {"the idle motion", lesson::Presentation(u"SetDefaultMotion W0ID01", eLessonActor_Monster11031), 1},
        {"the hold cleared", lesson::Presentation(u"ClearMotionHold", eLessonActor_Monster11031), 0},
        {"the fall", lesson::Presentation(u"SetPlayMotion DOWN", eLessonActor_Monster11031), 0},
        {"another monster's hold", lesson::Presentation(u"SetMotionHold", eLessonActor_Monster11030), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Do(c.action);
        EXPECT_EQ(monster->m_bMotionHold, c.hold);
    }
    // Only the first word of the row is the operation; the second is the motion's name and must
    // arrive unchanged. The idle motion is still there after the fall was played.
    EXPECT_EQ(std::u16string(monster->m_strDefaultMotion.View()), u"W0ID01");
    EXPECT_EQ(std::u16string(monster->m_strPlayMotion.View()), u"DOWN");

    // A missing monster is skipped with a line.
    m_pManager->SetOfflineActor(4, nullptr);
    for (const char16_t* op : {u"SetPlayMotion DOWN", u"SetMotionHold", u"ClearMotionHold", u"SetDefaultMotion W0ID01"})
        Do(lesson::Presentation(op, eLessonActor_Monster11031));
    // Four operations give exactly four lines, so none of them is dropped silently and none is
    // reported twice.
    EXPECT_EQ(m_Log.Count(u"actor 5 missing, skipped"), 4u);
    m_pManager->SetOfflineActor(4, dynamic_cast<KNPCBase*>(monster));
}

TEST_F(TutorialLessonActorsTest, OnlyTheCombatPracticeMakesTheTutorialPlayerTheGamesMainPlayer) {
    struct Case {
        const char* name;
        int32_t lessonIndex;
        const char16_t* op;
        KPlayerBase* mainBefore;
        int32_t flag;
        bool mainIsPlayer;
    };
    // A second player, used to check that clearing does not take the place of a main player who is
    // not the tutorial's.
    auto* otherPlayer = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(otherPlayer, nullptr);
    KPlayerBase& other = *otherPlayer;
    const std::vector<Case> cases = {
        {"the movement lesson: the flag only", CTutorialManager::kLessonIndex2, u"SetMainPlayer", nullptr, 1, false},
        {"the combat lesson: the game's main player too", CTutorialManager::kLessonIndex9, u"SetMainPlayer", nullptr, 1,
         true},
        {"cleared", CTutorialManager::kLessonIndex9, u"ClearMainPlayer", m_pPlayer, 0, false},
        {"another main player stays", CTutorialManager::kLessonIndex9, u"ClearMainPlayer", &other, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->GotoLesson(c.lessonIndex);
        KPlayerBase::s_pMainPlayer = c.mainBefore;
        // The flag starts at the opposite of what the row expects, so an operation that does
        // nothing fails in each row.
        m_pPlayer->m_bMainPlayer = c.flag ? 0 : 1;
        Do(lesson::Presentation(c.op));
        EXPECT_EQ(m_pPlayer->m_bMainPlayer, c.flag);
        // In the movement lesson the player's own flag turns on while the game's pointer stays
        // null. In the combat lesson both change.
        EXPECT_EQ(KPlayerBase::s_pMainPlayer == m_pPlayer, c.mainIsPlayer);
        if (c.mainBefore == &other) EXPECT_EQ(KPlayerBase::s_pMainPlayer, &other);
    }
    // The last row left the pointer on the other player, so it is cleared before that player is
    // destroyed and cannot dangle.
    KPlayerBase::s_pMainPlayer = nullptr;
    otherPlayer->Destroy();

    // Target operations and the other rows of this seam run with and
    // without a player and are never left unfilled.
    for (KPlayerBase* player : {m_pPlayer, static_cast<KPlayerBase*>(nullptr)}) {
        // The second round runs with no player at all, where the operations must return without
        // using one.
        m_pManager->SetPlayer(player);
        for (const char16_t* op : {u"ClearPlayerTarget", u"ClearPlayerTargetPawn", u"EndPlayerEmitters",
                                   u"UpdateAllActorHidden", u"UpdateCursorState", u"SetMainPlayer",
                                   u"ClearMainPlayer"})
            Do(lesson::Presentation(op));
    }
    // The player is put back, and after the clearing operations it must have no target pawn.
    m_pManager->SetPlayer(m_pPlayer);
    EXPECT_EQ(m_pPlayer->GetTargetPawn(), nullptr);
    EXPECT_FALSE(m_Log.Contains(u"unknown operation, skipped")) << m_Log.Dump();
}

// The marker's effect itself, from a package the resource tree holds: it
// stands its z over the level's ground at its point, takes an empty slot
// only, and goes with RemoveMarker.
TEST(LessonMarker, TheEffectStandsOverTheGroundInItsSlotUntilRemoved) {
    // A plain test without the fixture, so it brings its own environment, singletons and level.
    // The sample packages are written before the emitter manager is made, because the effect is
    // looked up in them.
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    KSingletonScope singletons;
    singletons.Fresh<CTerrainMaterialRiri>();
    LevelTestMaps::AddGrassCodeBook();
    singletons.Fresh<CEmitterManager>();
    ValueScope<KEngine*> noEngine{g_pKEngine, nullptr};
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    ActiveLevelScope active(level);
    ASSERT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 512, 512, KBasicString(u"Grass")), 0);
    for (int32_t i = 0; i < 128 * 128; ++i) level->m_vecnCollisionHeight.PushBack(kActorsGround);
    CTutorialManager* manager = CTutorialManager::Instance();
    ASSERT_EQ(manager->Init(), 0);
    // The actions are called directly on a manager that has been given neither a player nor
    // offline actors; a marker needs only the level and the effect.
    CLessonActions actions;

    actions.Do(*manager, lesson::Marker(2, u"EMITTER5000.FOUNTAIN", 92, -128, 30));
    auto* marker = dynamic_cast<KEmitterActor*>(manager->m_arrpLessonObject[2]);
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->m_Pos.x, 92.0f);
    EXPECT_FLOAT_EQ(marker->m_Pos.y, -128.0f);
    // The row's height counts from the ground: 30 + 30 gives 60.
    EXPECT_FLOAT_EQ(marker->m_Pos.z, float(kActorsGround + 30));
    EXPECT_EQ(manager->m_arrpLessonObject[0], nullptr);
    // The second marker asks for x 128, so a refilled or moved slot would show in the checks of
    // the pointer and of x 92.
    actions.Do(*manager, lesson::Marker(2, u"EMITTER5000.FOUNTAIN", 128, -128, 30));
    EXPECT_EQ(manager->m_arrpLessonObject[2], marker) << "a held slot is not filled again";
    EXPECT_FLOAT_EQ(marker->m_Pos.x, 92.0f);

    actions.Do(*manager, lesson::Presentation(u"RemoveMarker"));
    EXPECT_EQ(manager->m_arrpLessonObject[2], nullptr);
    actions.Do(*manager, lesson::Marker(2, u"EMITTER5000.FOUNTAIN", 128, -128, 30));
    ASSERT_NE(manager->m_arrpLessonObject[2], nullptr);
    EXPECT_FLOAT_EQ(manager->m_arrpLessonObject[2]->m_Pos.x, 128.0f) << "the emptied slot takes the next marker";

    // The manager goes before the level's actors, since slot 2 still points at one of them.
    manager->Destroy();
    level->DestroyAllKActor();
    level->Destroy();
    if (!KObject::IsObjectFiled(level)) delete level;
}

}  // namespace
