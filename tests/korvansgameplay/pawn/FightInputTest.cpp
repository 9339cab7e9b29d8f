// The main player's cursor per actor kind, its click events (monsters, NPCs
// at the reach of 25, players), the targeting cycle, the Escape chain, the
// right drag and wheel of the camera, the camera-key steps and the keyboard
// movement's thresholds. Time comes from the frame timer and the frame times
// the ticks are given.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "SkillTableFill.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "core/FrameTimer.h"
#include "base/OrvansDialogKinds_Engine.h"
#include "input/InputManager.h"
#include "base/SysFunctionManager.h"
#include "KLogCapture.h"
#include "GameScopes.h"
#include "furniture/KFurnitureActor.h"
#include "furniture/KFurnitureSkeletalMeshActor.h"
#include "guild/GuildManager.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "actors/KSkeletalMeshActor.h"
#include "pawn/PlayerPawnState.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPet.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/SkillManager.h"
#include "actors/KMeshActor.h"
#include "scene/KCarrierPoint.h"
#include "ui/KTip.h"
#include "scene/KViewport.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kOtherPlayerId = 0x2000000000000002ull;

class FightInputTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        m_pMain->SetFightID(1);
        m_pMain->SetupCollectionData(5.0f, 10.0f);  // collision radius 5.0f
        KMainPlayerController::ResetTargetCycle();
        CFrameTimer::Instance()->m_dTotalTime = 100.0;
        m_pActiveCamera = std::make_unique<ValueScope<KViewport*>>(g_pActiveViewport, nullptr);
    }
    void TearDown() override {
        for (KNPCBase* npc : m_vecNPC) {
            Bridge().UnBind(uint32_t(npc->m_nObjectID), uint32_t(uint64_t(npc->m_nObjectID) >> 32));
            if (m_pLevel) m_pLevel->m_Octree.DelKActor(npc);
            npc->m_pLevel = nullptr;
            npc->m_bDestroyed = 1;  // never filed in the registry
            delete npc;
        }
        m_vecNPC.clear();
        m_pActiveCamera.reset();
        if (m_pCamera) {
            m_pCamera->Destroy();
            m_pCamera = nullptr;
        }
        CFrameTimer::Instance()->m_dTotalTime = 0.0;
        WalkFixture::TearDown();
    }
    // An NPC of the kind at the point: fight id 2 (hostile to the player's
    // 1) unless friendly, collision radius 5.
    KNPCBase* MakeNPC(uint64_t id, const KVector3& at, uint8_t kind, bool friendly = false) {
        auto* npc = new KNPCBase;
        npc->m_bDestroyed = 0;
        npc->m_pLevel = m_pLevel;
        npc->m_Pos = at;
        npc->m_nObjectID = int64_t(id);
        npc->m_byNPCKind = kind;
        npc->SetupCollectionData(5.0f, 10.0f);  // collision radius 5.0f
        npc->m_bPossessResource = 1;
        npc->SetFightID(friendly ? 1 : 2);
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), npc);
        m_vecNPC.push_back(npc);
        return npc;
    }
    // Map 10000 on the shelf with the carrier point record 101, and a carrier
    // point actor of that name (not yet in the level).
    KCarrierPoint* KnownCarrierPoint() {
        CMapManager* maps = Singletons().Fresh<CMapManager>();
        auto* map = new SMapData;
        map->m_dwMapID = 10000;
        map->m_bOnShelf = 1;
        maps->m_vecMapData.PushBack(map);
        auto* info = new SCarrierPointInfo;
        info->m_dwPointId = 101;
        maps->m_CarrierPoint.m_vecRecords.PushBack(info);
        maps->m_CarrierPoint.m_Table.InsertUniqueResize(101, info);
        auto* point = static_cast<KCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
        if (point) point->m_ActorName = KBasicString(u"101");
        return point;
    }
    KViewport* Camera() {
        if (!m_pCamera) {
            m_pCamera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
            m_pCamera->m_rcScreen.nWidth = 640;
            m_pCamera->m_rcScreen.nHeight = 480;
            g_pActiveViewport = m_pCamera;  // the fixture's scope puts the old one back
        }
        return m_pCamera;
    }
    // The camera 100 above (40, 40), looking straight down through the
    // screen's centre.
    void LookDownAt40() {
        KViewport* camera = Camera();
        KMatrix eye;
        eye.m[1][1] = -1.0f;
        eye.m[2][2] = -1.0f;
        eye.m[3][0] = 40.0f;
        eye.m[3][1] = 40.0f;
        eye.m[3][2] = 100.0f;
        eye.Inverse(camera->m_matView);
        camera->m_matProj = KMatrix{};
    }
    int32_t Cursor(KActor* actor) {
        KActor* recorded = nullptr;
        KActor* tip = nullptr;
        KBasicString text;
        return Main()->ActorCursor(actor, recorded, tip, text);
    }
    // The 43/0 modes sent so far.
    std::vector<int32_t> LockModes() {
        std::vector<int32_t> modes;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 43 && m.byCmdType == 0 && !m.payload.empty()) modes.push_back(m.payload[0]);
        return modes;
    }

    std::vector<KNPCBase*> m_vecNPC;
    KViewport* m_pCamera = nullptr;
    std::unique_ptr<ValueScope<KViewport*>> m_pActiveCamera;
};

TEST_F(FightInputTest, TheCursorFollowsTheActorKind) {
    KNPCBase* monster = MakeNPC(0x3001, KVector3{0, 0, 0}, 12);
    KNPCBase* summoned = MakeNPC(0x3002, KVector3{0, 0, 0}, 12);
    summoned->m_qwOwnerID = kMainId;
    KNPCBase* friendlyMonster = MakeNPC(0x3003, KVector3{0, 0, 0}, 12, true);
    KNPCBase* merchant = MakeNPC(0x3004, KVector3{0, 0, 0}, 30, true);
    EXPECT_EQ(Cursor(monster), KMainPlayerController::kCursorAttack);
    EXPECT_EQ(Cursor(summoned), KMainPlayerController::kCursorNormal);  // hostile, but the player's own
    EXPECT_EQ(Cursor(friendlyMonster), KMainPlayerController::kCursorNormal);
    EXPECT_EQ(Cursor(merchant), KMainPlayerController::kCursorTalk);
    // A player of the same fight id: only a player-killing value of -10 or
    // lower makes it attackable.
    KPlayerBase* other = MakePlayer(kOtherPlayerId, KVector3{0, 0, 0}, false);
    other->SetFightID(1);
    for (const auto& [pk, cursor] : {std::pair{int16_t(-10), 1}, std::pair{int16_t(-9), 0}, std::pair{int16_t(0), 0}}) {
        other->PawnState().m_sPKValue = pk;
        EXPECT_EQ(Cursor(other), cursor) << pk;
    }
    // A hostile player by camp mask shows the attack cursor.
    other->PawnState().m_sPKValue = 0;
    m_pMain->SetCampMask(1);
    other->SetCampMask(2);
    EXPECT_EQ(Cursor(other), KMainPlayerController::kCursorAttack);
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    auto* gather = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    auto* plain = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    EXPECT_EQ(Cursor(crystal), KMainPlayerController::kCursorCrystal);
    EXPECT_EQ(Cursor(gather), KMainPlayerController::kCursorGather);
    EXPECT_EQ(Cursor(plain), KMainPlayerController::kCursorForbid);
    // A carrier point the map manager does not know is off shelf: cursor 0, no tip.
    auto* carrier = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
    if (carrier) {
        carrier->m_ActorName = KBasicString(u"77");
        KActor* recorded = nullptr;
        KActor* tip = nullptr;
        KBasicString text;
        EXPECT_EQ(Main()->ActorCursor(carrier, recorded, tip, text), KMainPlayerController::kCursorNormal);
        EXPECT_EQ(tip, nullptr);
        carrier->Destroy();
    }
    // A known point on a map on shelf: ground; without a warp attribute its
    // tip is "NONE", shown only while the point's show flag is set.
    KCarrierPoint* known = KnownCarrierPoint();
    ASSERT_NE(known, nullptr);
    for (const auto& [show, tipped] : {std::pair{int32_t(1), true}, std::pair{int32_t(0), false}}) {
        SCOPED_TRACE(show);
        known->m_bShow = show;
        KActor* recorded = nullptr;
        KActor* tip = nullptr;
        KBasicString text;
        EXPECT_EQ(Main()->ActorCursor(known, recorded, tip, text), KMainPlayerController::kCursorGround);
        EXPECT_EQ(recorded, nullptr);
        EXPECT_EQ(tip, tipped ? static_cast<KActor*>(known) : nullptr);
        EXPECT_EQ(text.View(), u"NONE");
    }
    known->Destroy();
    // A static mesh with a tip: its text is chosen; ground when it collides with the camera.
    auto* mesh = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    mesh->m_bShowTip = 1;
    mesh->m_strTipText = KBasicString(u"Well");
    for (const auto& [collides, cursor] : {std::pair{uint8_t(1), 7}, std::pair{uint8_t(0), 0}}) {
        mesh->m_bCollisionWithCamera = collides;
        KActor* recorded = nullptr;
        KActor* tip = nullptr;
        KBasicString text;
        EXPECT_EQ(Main()->ActorCursor(mesh, recorded, tip, text), cursor);
        EXPECT_EQ(recorded, nullptr);  // a mesh gives no click
        EXPECT_EQ(tip, mesh);
        EXPECT_EQ(text.View(), u"Well");
    }
    for (KActor* a : {static_cast<KActor*>(crystal), static_cast<KActor*>(gather), plain, static_cast<KActor*>(mesh)})
        a->Destroy();
}

TEST_F(FightInputTest, ClickingAMonsterLocksItThenAttacks) {
    KNPCBase* monster = MakeNPC(0x3001, KVector3{-100.0f, -150.0f, 0.0f}, 12);
    Main()->m_pHoverActor = monster;
    Main()->m_nCursorType = KMainPlayerController::kCursorAttack;
    Main()->OnSelectDownEvent(KVector3{});
    EXPECT_EQ(LockModes(), (std::vector<int32_t>{2}));
    EXPECT_EQ(m_pMain->GetTargetPawn(), monster);
    Main()->OnSelectDownEvent(KVector3{});
    EXPECT_EQ(LockModes(), (std::vector<int32_t>{2, 3}));
    // The 43/0 record: mode, the target flag, and the id.
    const SSentGameMessage& lock = Sent().Sent().back();
    ASSERT_GE(lock.payload.size(), 12u);
    EXPECT_EQ(lock.payload[4], 0x01);
    EXPECT_EQ(lock.payload[5], 0x30);
}

// A mouse ray meets an NPC's box only while its body is loaded, it lives
// and its record lets it be picked; otherwise the ray passes through (to
// the ground or what stands behind it), so a click on a dead wolf walks.
TEST_F(FightInputTest, MouseRaysMeetOnlyALoadedLivingPickableNpc) {
    struct Case {
        const char* name;
        int32_t loaded, dead;
        int32_t record;  // -1 no record, else its pickable flag
        int hit;
    } const cases[] = {
        {"loaded, living, pickable", 1, 0, 1, 1},
        {"loaded, living, no record", 1, 0, -1, 1},
        {"dead", 1, 1, 1, 0},
        {"not loaded", 0, 0, 1, 0},
        {"not pickable", 1, 0, 0, 0},
    };
    uint64_t id = 0x3100;
    for (const Case& c : cases) {
        KNPCBase* npc = MakeNPC(++id, KVector3{}, 12);
        npc->SetPosition(KVector3{40.0f, 40.0f, 0.0f});
        SNPCData record;
        record.m_bSelectable = c.record;
        npc->m_pNPCData = c.record < 0 ? nullptr : &record;
        npc->m_bPossessResource = uint8_t(c.loaded);
        npc->m_bDead = c.dead;
        float distance = -1.0f;
        KVector3 point, normal;
        EXPECT_EQ(npc->CheckIntersect(KVector3{40.0f, 40.0f, 100.0f}, KVector3{0.0f, 0.0f, -1.0f}, distance, point,
                                      1000.0f, 0, normal),
                  c.hit)
            << c.name;
        if (c.hit) EXPECT_GT(distance, 0.0f) << c.name;
        npc->m_pNPCData = nullptr;
    }
}

TEST_F(FightInputTest, ANpcAtAGapOf25IsReachedAtOnceAndAt2501TheApproachWalks) {
    struct Case {
        float gap;
        bool reachedNow;
    };
    for (const Case c : {Case{25.0f, true}, Case{25.01f, false}}) {
        // Centre distance = gap + both radii (5 + 5); kind 30: a function NPC
        // that greets (the approach's range is the radii and the reach).
        KNPCBase* npc = MakeNPC(0x4000 + m_vecNPC.size(), KVector3{-150.0f + c.gap + 10.0f, -150.0f, 0.0f}, 30, true);
        Main()->ClientEvent_ClickNPC(npc);
        EXPECT_EQ(m_pMain->GetTargetPawn(), npc);
        EXPECT_EQ(Main()->m_dwPlayerFlags & KMainPlayerController::kFlagApproach, KMainPlayerController::kFlagApproach);
        ControllerCmdBase* approach = Main()->GetTargetCmd();
        EXPECT_EQ(approach == nullptr, c.reachedNow) << c.gap;
        if (approach) {
            ASSERT_EQ(approach->GetType(), eCtrlCmd_AutoRun);
            EXPECT_EQ(static_cast<AutoRunCmd*>(approach)->m_wRange, 35);
            EXPECT_EQ(Main()->GetCurrentState(), 0);  // it walks
        }
        Main()->ClearCmd();
        Main()->SetCurrentState(2, 1, 0.0f);
    }
    // Kind 51 begins the talk (54/0, function 112, its id): at once in
    // reach, else on the approach's arrival (its range has one unit more).
    auto talks = [&] {
        int n = 0;
        for (const SSentGameMessage& m : Sent().Sent())
            n += m.mainType == eMainFuncType_NPCTalk && m.byCmdType == 0 && m.payload.size() == 12 &&
                 m.payload[0] == 112;
        return n;
    };
    KNPCBase* keeper = MakeNPC(0x4100, KVector3{-150.0f + 35.0f, -150.0f, 0.0f}, 51, true);
    Sent().Clear();
    Main()->ClientEvent_ClickNPC(keeper);
    EXPECT_EQ(talks(), 1);
    ASSERT_FALSE(Sent().Sent().empty());
    EXPECT_EQ(Sent().Sent().back().payload,
              (std::vector<uint8_t>{112, 0, 0, 0, 0x00, 0x41, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    KNPCBase* far = MakeNPC(0x4101, KVector3{-150.0f + 60.0f, -150.0f, 0.0f}, 51, true);
    Main()->ClientEvent_ClickNPC(far);
    ASSERT_NE(Main()->GetTargetCmd(), nullptr);
    EXPECT_EQ(static_cast<AutoRunCmd*>(Main()->GetTargetCmd())->m_wRange, 36);
    EXPECT_EQ(talks(), 1);
}

TEST_F(FightInputTest, ClickingAFriendlyPlayerTwiceTargetsThenTargetActionFollows) {
    KPlayerBase* other = MakePlayer(kOtherPlayerId, KVector3{-100.0f, -150.0f, 0.0f}, false);
    other->SetFightID(1);
    other->m_bPossessResource = 1;
    Main()->m_pHoverActor = other;
    Main()->m_nCursorType = KMainPlayerController::kCursorNormal;
    Main()->OnSelectDownEvent(KVector3{});
    EXPECT_EQ(m_pMain->GetTargetPawn(), other);
    EXPECT_EQ(LockModes(), (std::vector<int32_t>{2}));
    Main()->OnSelectDownEvent(KVector3{});  // cursor 0 on the target: nothing more
    EXPECT_EQ(LockModes(), (std::vector<int32_t>{2}));
    EXPECT_EQ(Main()->GetFollowTargetUID(), 0u);
    Main()->TargetAction();
    EXPECT_EQ(Main()->GetFollowTargetUID(), kOtherPlayerId);
}

TEST_F(FightInputTest, TheEnemyTargetKeyCyclesNearestFirstAndRestartsAfterTwoSeconds) {
    m_pLevel->m_nActorViewDistMax = 50;  // a search box of 100 units each way, inside the map
    std::vector<KNPCBase*> mobs;
    for (int i = 0; i < 3; ++i) {
        KNPCBase* mob = MakeNPC(0x5000 + i, KVector3{-150.0f + 20.0f * float(3 - i), -150.0f, 0.0f}, 12);
        mob->m_vWorldCenter = mob->m_Pos;  // where the octree files it
        ASSERT_EQ(m_pLevel->m_Octree.AddKActor(mob), 1);
        mobs.push_back(mob);
    }
    // Nearest first: mobs[2] (20 units), mobs[1], mobs[0].
    std::vector<KPawnBase*> chosen;
    for (int press = 0; press < 4; ++press) {
        CFrameTimer::Instance()->m_dTotalTime += 1.0;
        chosen.push_back(Main()->TargetNearPawn(1));
    }
    EXPECT_EQ(chosen, (std::vector<KPawnBase*>{mobs[2], mobs[1], mobs[0], mobs[2]}));
    CFrameTimer::Instance()->m_dTotalTime += 2.5;
    EXPECT_EQ(Main()->TargetNearPawn(1), mobs[2]);
    // The nearest was already the target: no lock was sent again for it.
    EXPECT_EQ(LockModes().size(), 4u);
    // Friendly pawns are the other key's.
    EXPECT_EQ(Main()->TargetNearPawn(0), nullptr);
}

TEST_F(FightInputTest, EscapeDropsTheShortcutBarsPendingUse) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KOrvanShortcutDlg" X="0" Y="500" Width="440" Height="216"></Dialog></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    auto* bar = dynamic_cast<KOrvanShortcutDlg*>(made[0]);
    ASSERT_NE(bar, nullptr);
    bar->SetPendingUse(0, 0x70001, 2);
    Main()->OnKeyDown(KMainPlayerController::kEscapeKey);
    EXPECT_EQ(bar->GetPendingUse().bPending, 0);
    UI().Manager()->DestroyKDialog(bar);
}

TEST_F(FightInputTest, EscapeCancelsTheHuntThenTheTargetThenOpensTheSystemMenu) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KDialogBase* menu = UI().Dialog(eDialog_SystemDlg, 0, 0, 100, 100, 2, 1);
    ASSERT_NE(menu, nullptr);
    menu->m_bNeedKeyFocus = 1;
    KNPCBase* monster = MakeNPC(0x3001, KVector3{-100.0f, -150.0f, 0.0f}, 12);
    m_pMain->SetTargetPawn(monster);
    m_pMain->SetEnemyPawn(monster);
    EXPECT_EQ(Main()->OnKeyDown(KMainPlayerController::kEscapeKey), 1);
    EXPECT_EQ(m_pMain->m_pEnemyPawn, nullptr);
    EXPECT_EQ(m_pMain->GetTargetPawn(), monster);
    Main()->OnKeyDown(KMainPlayerController::kEscapeKey);
    EXPECT_EQ(m_pMain->GetTargetPawn(), nullptr);
    EXPECT_EQ(LockModes(), (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(menu->IsHidden());
    Main()->OnKeyDown(KMainPlayerController::kEscapeKey);
    EXPECT_FALSE(menu->IsHidden());
    Main()->OnKeyDown(KMainPlayerController::kEscapeKey);  // the menu takes the focus: hidden again
    EXPECT_TRUE(menu->IsHidden());
    EXPECT_EQ(Main()->OnKeyDown(0x1E), 0);  // other keys are not the controller's
}

TEST_F(FightInputTest, ARightDragTurnsTheCameraAndItsReleaseOpensNoMenu) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    CFrameTimer::Instance()->m_dDeltaTime = 0.02;
    SClientPoint at{320, 240};
    EXPECT_EQ(Main()->OnRButtonDown(&at), 1);
    EXPECT_EQ(Main()->m_nButtonState, KMainPlayerController::kButtonRight);
    const int32_t yaw = camera->m_Rot.yaw, pitch = camera->m_Rot.pitch;
    Main()->OnMouseMove(&at, 1, 0);
    EXPECT_EQ(Main()->m_bMovingCamera, 1);
    EXPECT_EQ(camera->m_Rot.yaw, yaw + 48);
    Main()->OnMouseMove(&at, 0, 1);
    EXPECT_EQ(camera->m_Rot.pitch, pitch - 32);
    // A fast frame clamps a large step; a slow one does not.
    Main()->OnMouseMove(&at, 100, 0);
    EXPECT_EQ(camera->m_Rot.yaw, yaw + 48 + 2600);
    CFrameTimer::Instance()->m_dDeltaTime = 0.06;
    Main()->OnMouseMove(&at, 100, 0);
    EXPECT_EQ(camera->m_Rot.yaw, yaw + 48 + 2600 + 4800);
    EXPECT_EQ(Main()->OnRButtonUp(&at), 0);
    EXPECT_EQ(Main()->m_bMovingCamera, 0);
    EXPECT_EQ(Main()->m_nLastPopupKind, -1);
    EXPECT_EQ(Main()->m_nButtonState, KMainPlayerController::kButtonNone);
    CFrameTimer::Instance()->m_dDeltaTime = 0.0;
}

TEST_F(FightInputTest, TheWheelZoomsByMinusDeltaOver48) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    camera->m_fDistMin = 0.0f;
    camera->m_fDistMax = 1000.0f;
    camera->m_fDist = 100.0f;
    SClientPoint at{0, 0};
    Main()->OnMouseWheel(&at, 120);
    // -2.5 is a small step: the viewport applies a tenth of it.
    EXPECT_FLOAT_EQ(camera->m_fDist, 100.0f - 0.25f);
}

TEST_F(FightInputTest, CameraKeyStepsGrowFromTheirStartsToTheirCaps) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    Main()->SetPressKeyBoardCamera(5, 1);  // yaw right
    EXPECT_EQ(Main()->m_nRotateStep, 50);
    std::vector<int32_t> steps;
    for (int i = 0; i < 8; ++i) {
        const int32_t before = camera->m_Rot.yaw;
        Main()->TickKeyboard(0.02);
        steps.push_back(camera->m_Rot.yaw - before);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{75, 112, 168, 252, 378, 567, 600, 600}));
    Main()->SetPressKeyBoardCamera(5, 0);
    Main()->SetPressKeyBoardCamera(1, 1);  // far
    EXPECT_EQ(Main()->m_nZoomStep, 15);
    Main()->TickKeyboard(0.02);
    EXPECT_EQ(Main()->m_nZoomStep, 20);  // 15 x 1.39999998, truncated
    Main()->TickKeyboard(0.02);
    EXPECT_EQ(Main()->m_nZoomStep, 24);
    // While the mouse drags the camera a key press is refused.
    Main()->SetPressKeyBoardCamera(1, 0);
    Main()->m_bMovingCamera = 1;
    Main()->SetPressKeyBoardCamera(0, 1);
    EXPECT_EQ(Main()->m_bCameraKey[0], 0);
    Main()->m_bMovingCamera = 0;
}

TEST_F(FightInputTest, KeyboardMovesFollowTheCosineAndClockThresholds) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    camera->m_vLookAt = camera->m_Pos + KVector3{1.0f, 0.0f, 0.0f};
    Main()->m_bDirFollowsCamera = 0;
    auto moves = [&] { return Moves().size() + 0; };
    struct Case {
        float angleDeg;  // between the last move and the new direction
        double clock;
        bool issued;
    };
    // Fewer than three path points left from a one-leg walk: the 0.3 s rule applies.
    for (const Case c : {Case{61.0f, 0.0, true}, Case{30.0f, 0.08, false}, Case{30.0f, 0.081, true},
                         Case{5.0f, 0.3, false}, Case{5.0f, 0.31, true}}) {
        KMainPlayerController::s_vLastKeyDir = KVector3{1.0f, 0.0f, 0.0f};
        KMainPlayerController::s_dKeyMoveClock = c.clock;
        const float a = c.angleDeg * 3.14159265f / 180.0f;
        Main()->m_bKeyDir[0] = 1;
        Main()->m_vKeyDir[0] = KVector3{std::cos(a), std::sin(a), 0.0f};
        const size_t before = moves();
        const KVector3 lastBefore = KMainPlayerController::s_vLastKeyDir;
        Main()->TickKeyboard(0.0);
        const bool issued = KMainPlayerController::s_dKeyMoveClock == 0.0 &&
                            !(KMainPlayerController::s_vLastKeyDir == lastBefore);
        EXPECT_EQ(issued, c.issued) << c.angleDeg << " " << c.clock;
        (void)before;
        Main()->ClearCmd();
        Main()->SetCurrentState(2, 1, 0.0f);
    }
    Main()->m_bKeyDir[0] = 0;
}

TEST_F(FightInputTest, OppositeDirectionKeysIssueOneStopAtThePawnsCellNotOneEveryFrame) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    camera->m_vLookAt = camera->m_Pos + KVector3{1.0f, 0.0f, 0.0f};
    Main()->m_bDirFollowsCamera = 1;
    KMainPlayerController::s_vLastKeyDir = KVector3{};
    Main()->m_bKeyDir[0] = Main()->m_bKeyDir[1] = 1;  // forward and backward
    int32_t issued = 0;
    for (int frame = 0; frame < 10; ++frame) {
        KMainPlayerController::s_dKeyMoveClock = 0.5;
        Main()->TickKeyboard(0.02);
        if (KMainPlayerController::s_dKeyMoveClock == 0.0) ++issued;
    }
    EXPECT_EQ(issued, 1);
    Main()->m_bKeyDir[0] = Main()->m_bKeyDir[1] = 0;
}

}  // namespace

namespace {

TEST_F(FightInputTest, PressesDuringADragOrUnderTheFreeCameraAndRightClicksOfTheSkillTarget) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    SClientPoint at{320, 240};
    // A left press during a camera drag is swallowed and starts no click.
    Main()->m_bMovingCamera = 1;
    EXPECT_EQ(Main()->OnLButtonDown(&at), 1);
    EXPECT_EQ(Main()->m_nButtonState, KMainPlayerController::kButtonNone);
    Main()->m_bMovingCamera = 0;
    // A press of the other button while one is down is refused.
    Main()->m_nButtonState = KMainPlayerController::kButtonLeft;
    EXPECT_EQ(Main()->OnRButtonDown(&at), 0);
    Main()->m_nButtonState = KMainPlayerController::kButtonNone;
    // A right click during the ground-target confirmation cancels it.
    Main()->SetControllerType(KMainPlayerController::kTypeSkillTarget);
    EXPECT_EQ(Main()->OnRButtonDown(&at), 1);
    EXPECT_EQ(Main()->OnRButtonUp(&at), 1);
    EXPECT_EQ(Main()->m_nControllerType, KMainPlayerController::kTypeNormal);
    // An input lock ends a drag.
    Main()->OnStartMoveCamera();
    Main()->OnInputLock();
    EXPECT_EQ(Main()->m_bMovingCamera, 0);
    EXPECT_EQ(Main()->m_nButtonState, KMainPlayerController::kButtonNone);
}

TEST_F(FightInputTest, WithSkipCursorUpdateTheCursorStaysAndNoTextIsShown) {
    KViewport* camera = Camera();
    camera->SetCursorType(9);
    Main()->m_nCursorType = 9;
    Main()->SetSkipCursorUpdate(1);
    SClientPoint at{320, 240};
    Main()->UpdateCursorState(&at);
    EXPECT_EQ(camera->GetCursorType(), 9);
    EXPECT_EQ(Main()->m_nCursorType, 9);
    Main()->SetSkipCursorUpdate(0);
    Main()->UpdateCursorState(&at);
    EXPECT_NE(Main()->m_nCursorType, 9);  // the hit test ran
}

// Hovering a pawn hands its tip to the tip manager; at debug level 1 (and
// only there) the hover also says so in the game messages.
TEST_F(FightInputTest, HoveringAPawnAtDebugLevelOneSaysTheTipWasShown) {
    Singletons().Fresh<CStringInfoManager>();
    Singletons().Fresh<CTipManager>();
    UI().Manager()->InitTip(WindowTestLayouts());
    KNPCBase* monster = MakeNPC(0x3201, KVector3{}, 12);
    monster->SetPosition(KVector3{40.0f, 40.0f, 0.0f});
    monster->ComputeCurrentWorldMatrix();
    monster->m_bIntersectable = 1;
    m_pLevel->AddKActor(monster);
    m_pLevel->RegKActor(monster, 1);
    ASSERT_EQ(monster->m_bInOctree, 1);
    // A camera 100 above the monster, looking straight down through the
    // screen's centre.
    LookDownAt40();
    SClientPoint at{320, 240};
    for (const auto& [level, shown] : {std::pair{1, true}, std::pair{kDebugMessageLevelOn, false}}) {
        DebugMessageLevelScope debug(level);
        KLogCapture log;
        Main()->UpdateCursorState(&at);
        EXPECT_EQ(Main()->m_nCursorType, KMainPlayerController::kCursorAttack) << level;
        EXPECT_EQ(log.Contains(u"Debug: KMainPlayerController ShowTip"), shown) << level << log.Dump();
    }
    // Placing furniture over the pawn whose tip shows keeps its tip: only
    // an actor that is not a pawn takes it away (the tip manager's hide
    // would also clear what the shown tip holds, here its cursor follow).
    KTip* tip = UI().Manager()->GetTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_FALSE(tip->IsHidden()) << "the pawn's tip shows";
    CTipManager::Instance()->m_bFollowCursor = 1;
    Main()->m_nControllerType = KMainPlayerController::kTypeFurniture;
    Main()->UpdateCursorState(&at);
    EXPECT_EQ(CTipManager::Instance()->m_bFollowCursor, 1) << "a pawn under furniture placement keeps its tip";
    Main()->m_nControllerType = KMainPlayerController::kTypeNormal;
    m_pLevel->RemoveKActor(monster);
}

// The text tip of an actor under the mouse (a shown warp point names its
// warp) is the plain tip, and it follows the cursor while it shows.
TEST_F(FightInputTest, AnActorsTextTipFollowsTheCursor) {
    Singletons().Fresh<CTipManager>();
    UI().Manager()->InitTip(WindowTestLayouts());
    KCarrierPoint* point = KnownCarrierPoint();
    ASSERT_NE(point, nullptr);
    point->m_bShow = 1;
    point->m_strToCarrierPointName = KBasicString(u"102");  // a live warp point: the ray meets it
    point->m_bEnableCarrier = 1;
    point->SetupCollectionData(20.0f, 20.0f);
    point->SetPosition(KVector3{40.0f, 40.0f, 0.0f});
    point->ComputeCurrentWorldMatrix();
    point->m_bIntersectable = 1;
    m_pLevel->AddKActor(point);
    m_pLevel->RegKActor(point, 1);
    LookDownAt40();
    CTipManager::Instance()->m_bFollowCursor = 0;
    KActor* actor = nullptr;
    int32_t cursor = 0;
    KVector3 where;
    Main()->HitTest(320, 240, actor, cursor, where, 3);
    ASSERT_EQ(Main()->m_pTipActor, point) << "the warp point is chosen for the tip";
    EXPECT_EQ(CTipManager::Instance()->m_bFollowCursor, 1);
    KTip* tip = UI().Manager()->GetTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsHidden());
    m_pLevel->UnRegKActor(point);
    m_pLevel->RemoveKActor(point);
    point->Destroy();
}

TEST_F(FightInputTest, WithAFullPathAKeyboardMoveInTheSameDirectionWaitsTwoSeconds) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    Main()->m_bDirFollowsCamera = 0;
    Main()->m_bKeyDir[0] = 1;
    Main()->m_vKeyDir[0] = KVector3{1.0f, 0.0f, 0.0f};
    for (const auto& [clock, issued] : {std::pair{1.9, false}, std::pair{2.01, true}}) {
        KMainPlayerController::s_vLastKeyDir = KVector3{1.0f, 0.0f, 0.0f};
        KMainPlayerController::s_dKeyMoveClock = clock;
        Main()->m_RunState.m_vecPathNode.Resize(3);  // three points left: the 0.3 s rule does not apply
        Main()->TickKeyboard(0.0);
        EXPECT_EQ(KMainPlayerController::s_dKeyMoveClock == 0.0, issued) << clock;
        Main()->ClearCmd();
        Main()->SetCurrentState(2, 1, 0.0f);
    }
    Main()->m_bKeyDir[0] = 0;
}

}  // namespace

namespace {

// The messages of a main type and sub command sent so far.
size_t SentCount(RecordingGameMessageSender& sent, uint8_t mainType, uint8_t sub) {
    size_t n = 0;
    for (const SSentGameMessage& m : sent.Sent()) n += m.mainType == mainType && m.byCmdType == sub;
    return n;
}

TEST_F(FightInputTest, AStallOpensOnAClickAtAGapOf25ButOnArrivalOnlyBelow25) {
    KPlayerBase* seller = MakePlayer(kOtherPlayerId, KVector3{-150.0f + 35.0f, -150.0f, 0.0f}, false);
    seller->SetupCollectionData(5.0f, 10.0f);  // collision radius 5.0f
    seller->SetFightID(1);
    seller->GetPlayerController()->SetCurrentState(11, 1, 0.0f);
    Main()->ClientEvent_ClickPlayer(seller, 0);  // gap 25: at once
    EXPECT_EQ(SentCount(Sent(), 47, 5), 1u);
    EXPECT_EQ(Main()->GetTargetCmd(), nullptr);
    Main()->RunCmdEndCheckClickPlayerFunc(kOtherPlayerId);  // arrival needs less than 25
    EXPECT_EQ(SentCount(Sent(), 47, 5), 1u);
    seller->m_Pos.x -= 0.5f;
    Main()->RunCmdEndCheckClickPlayerFunc(kOtherPlayerId);
    EXPECT_EQ(SentCount(Sent(), 47, 5), 2u);
    // Farther away the click walks there first.
    seller->m_Pos.x += 20.0f;
    Main()->ClientEvent_ClickPlayer(seller, 0);
    EXPECT_EQ(SentCount(Sent(), 47, 5), 2u);
    ASSERT_NE(Main()->GetTargetCmd(), nullptr);
    EXPECT_EQ(Main()->GetTargetCmd()->GetType(), eCtrlCmd_AutoRun);
}

TEST_F(FightInputTest, AGroundClickWhileCastingInterruptsFirstAndInALaunchMoveOnlyMovesTheLaunch) {
    Singletons().Fresh<CSkillManager>();
    SkillTableFill::AddSkill(700, 1, 0, {});
    SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(700, 1);
    ASSERT_NE(skill, nullptr);
    Switches().Set(FO_ENABLECANCELUSESKILL, 1);
    m_pMain->GetSkillEffect(0)->pSkill = skill;
    Main()->m_CastState.m_bySkillSlot = 0;
    Main()->m_CastState.m_fTime = 3.0f;
    Main()->SetCurrentState(36, 1, 0.0f);
    Sent().Clear();
    Main()->ClickFloor(KVector3{-120.0f, -150.0f, 0.0f}, nullptr);
    ASSERT_GE(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 43);  // the interruption (kind 2) first
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 2);
    EXPECT_EQ(Sent().Sent()[0].payload[1], 2);
    EXPECT_EQ(Main()->GetCurrentState(), 0);  // then the walk
    // A launch skill with a launch-move value takes the point and nothing else.
    skill->wLaunchMove = 1;
    Main()->m_LaunchState.m_bySkillSlot = 0;
    Main()->m_LaunchState.m_fTime = 3.0f;
    Main()->SetCurrentState(37, 1, 0.0f);
    Sent().Clear();
    Main()->ClickFloor(KVector3{-130.0f, -150.0f, 0.0f}, nullptr);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 42);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 3);
    EXPECT_EQ(Main()->GetCurrentState(), 37);
}

TEST_F(FightInputTest, AGroundClickEndsATravelTowardADestination) {
    // A travel under way (a mission's go-to link): its route and its flag.
    m_pMain->m_bAutoTravel = 1;
    m_pMain->PawnState().m_vecTravelRoute.PushBack(7);
    Main()->ClickFloor(KVector3{-120.0f, -150.0f, 0.0f}, nullptr);
    EXPECT_EQ(m_pMain->m_bAutoTravel, 0);  // the next warp walks on no more
    EXPECT_EQ(m_pMain->PawnState().m_vecTravelRoute.Count(), 0);
    EXPECT_EQ(Main()->GetCurrentState(), 0);  // the click's own walk
}

TEST_F(FightInputTest, NoMenuForAnNpcOfAPlayerWhoLeadsNoTeamNorForTheReservedPlayerId) {
    KNPCBase* npc = MakeNPC(0x3001, KVector3{-100.0f, -150.0f, 0.0f}, 30, true);
    EXPECT_EQ(Main()->ClientEvent_RightClickNPC(npc, SClientPoint{10, 10}), 0);
    EXPECT_EQ(Main()->m_nLastPopupKind, -1);
    KPlayerBase* reserved = MakePlayer(KMainPlayerController::kNoMenuPlayerID, KVector3{-120.0f, -150.0f, 0.0f}, false);
    EXPECT_EQ(Main()->ClientEvent_RightClickPlayer(reserved, SClientPoint{10, 10}), 0);
    EXPECT_EQ(Main()->m_nLastPopupKind, -1);
}

}  // namespace

namespace {

TEST_F(FightInputTest, GatheringAndGrabbingInReachSendTheirRequestsFartherTheyApproach) {
    SInterActiveNPCData record;
    record.m_wReach = 20;
    auto* gather = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    gather->SetInterActiveNPCData(&record);
    crystal->SetInterActiveNPCData(&record);
    gather->m_nObjectID = 0x6001;
    crystal->m_nObjectID = 0x6002;
    Bridge().BindKActor(0x6001, 0, gather);
    Bridge().BindKActor(0x6002, 0, crystal);
    // The gather reach counts from the player's edge (radius 5), the crystal's from its centre.
    gather->m_Pos = KVector3{-150.0f + 25.0f, -150.0f, 0.0f};
    crystal->m_Pos = KVector3{-150.0f + 20.0f, -150.0f, 0.0f};
    Main()->ClientEvent_ClickInteractiveNPC(gather);
    Main()->ClientEvent_ClickCrystal(crystal);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 39);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
    EXPECT_EQ(Sent().Sent()[0].payload[4], 0x01);
    EXPECT_EQ(Sent().Sent()[0].payload[5], 0x60);
    EXPECT_EQ(Sent().Sent()[1].mainType, 29);
    EXPECT_EQ(Sent().Sent()[1].byCmdType, 4);
    EXPECT_EQ(Sent().Sent()[1].payload[4], 0x02);  // the crystal's id at message offset 8
    // One unit farther each approaches instead.
    gather->m_Pos.x += 1.5f;
    Main()->ClientEvent_ClickInteractiveNPC(gather);
    ASSERT_NE(Main()->GetTargetCmd(), nullptr);
    EXPECT_EQ(static_cast<AutoRunCmd*>(Main()->GetTargetCmd())->m_wRange, 21);
    EXPECT_EQ(SentCount(Sent(), 39, 0), 1u);  // it walks (35/1) and gathers on arrival
    EXPECT_EQ(Main()->GetCurrentState(), 0);
    Main()->ClearCmd();
    Main()->SetCurrentState(2, 1, 0.0f);
    // The gather state: the tool is worn, and taken off when the server reported it done.
    Main()->SetCurrentState(10, 1, 0.0f);
    EXPECT_EQ(m_pMain->PawnState().m_bGatherItemDressed, 1);
    Main()->m_GatherState.SetGatherFinished(1);
    Main()->SetCurrentState(2, 1, 0.0f);
    EXPECT_EQ(m_pMain->PawnState().m_bGatherItemDressed, 0);
    // Unfinished, the tool stays on.
    Main()->SetCurrentState(10, 1, 0.0f);
    Main()->SetCurrentState(2, 1, 0.0f);
    EXPECT_EQ(m_pMain->PawnState().m_bGatherItemDressed, 1);
    Bridge().UnBind(0x6001, 0);
    Bridge().UnBind(0x6002, 0);
    gather->SetInterActiveNPCData(nullptr);
    crystal->SetInterActiveNPCData(nullptr);
    gather->Destroy();
    crystal->Destroy();
}

// A grab that begins (29/4 kind 2, player state 10) puts the player in the
// gather state, which hides the time bar (516) when it ends, bar or not.
TEST_F(FightInputTest, AGrabThatBeginsInTheGatherStateHidesTheTimeBarWhenItEnds) {
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    crystal->m_nObjectID = 0x6002;
    crystal->m_Pos = KVector3{-130.0f, -150.0f, 0.0f};
    Bridge().BindKActor(0x6002, 0, crystal);
    KTestDialog::s_wNextKind = 516;
    KDialogBase* bar = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 20, 2, 0, 1);
    ASSERT_NE(bar, nullptr);
    std::vector<uint8_t> grab(32, 0);
    for (int i = 0; i < 8; ++i) grab[size_t(i)] = uint8_t(uint64_t(m_pMain->m_nObjectID) >> (8 * i));
    grab[9] = 2;    // the grab begins
    grab[10] = 10;  // in the gather state
    grab[16] = 0x02;
    grab[17] = 0x60;
    CMessageReader reader(grab.data(), grab.size());
    EXPECT_EQ(m_pMain->S2CBattleGrabResource(reader), 0);
    EXPECT_EQ(Main()->GetCurrentState(), 10);
    EXPECT_EQ(Main()->m_GatherState.m_bBarShown, 1);
    bar->ShowWindow(1, 0);
    Main()->SetCurrentState(2, 1, 0.0f);
    EXPECT_TRUE(bar->IsHidden());
    Bridge().UnBind(0x6002, 0);
    crystal->Destroy();
}

}  // namespace

namespace {

// The target window's right click: the menus belong to the main player's
// controller (menu kind 1), so their choices come back to its OnCommand.
TEST_F(FightInputTest, TheTargetWindowsRightClickMenusAreOwnedByTheController) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    UI().Manager()->InitPopupMenu();
    auto* dlg = static_cast<KOrvanTargetBloodDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTargetBloodDlg", 300, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(dlg, nullptr);
    for (int32_t i = 0; i < 24; ++i)
        dlg->AddClientWindow(i < 20 ? u"KAcceleratePicture" : u"KSimplePicture", 0, 0, 32, 32, 0, 1);
    dlg->InitWindow();
    KPopupMenu* popup = UI().Manager()->m_pPopupMenu;
    ASSERT_NE(popup, nullptr);
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    Singletons().Fresh<CRAIDManager>();
    Singletons().Fresh<KOrvansWindowManager>();
    auto* owner = static_cast<void*>(static_cast<KControllerBase*>(Main()));
    const auto rightClick = [&](KPawnBase* target) {
        popup->ShowWindow(eShow_Hide, 0);
        m_pMain->m_pTargetPawn = target;
        Main()->m_nLastPopupKind = -1;
        EXPECT_EQ(dlg->OnRButtonUp(KPoint{0, 0}, KPoint{320, 40}), 1);
        return !popup->IsHidden();
    };

    // A monster, or the player himself, while the player leads no team: none.
    KNPCBase* wolf = MakeNPC(0x3001, KVector3{-100.0f, -150.0f, 0.0f}, 0);
    EXPECT_FALSE(rightClick(wolf));
    EXPECT_FALSE(rightClick(m_pMain));
    EXPECT_FALSE(rightClick(nullptr));

    // As team leader: the team-sign menu, its last entry command 42 with the
    // monster's id, owned by the controller.
    team->m_bInTeam = 1;
    team->m_bLeader = 1;
    popup->SetDockingAlign(0, 0);
    popup->SetHideOnLeave(1);
    popup->SetHideAfterClick(0);
    ASSERT_TRUE(rightClick(wolf));
    EXPECT_EQ(popup->m_pOwner, owner);
    // Opens right and down, hides after a choice, stays when the mouse leaves.
    EXPECT_EQ(popup->m_bOpenRight, 1);
    EXPECT_EQ(popup->m_bOpenDown, 1);
    EXPECT_EQ(popup->m_bHideAfterClick, 1);
    EXPECT_EQ(popup->m_bHideOnLeave, 0);
    EXPECT_EQ(Main()->m_nLastPopupKind, 1);
    ASSERT_NE(Main()->m_pNpcMenu, nullptr);
    SMenuItem* root = Main()->m_pNpcMenu->GetRoot();
    ASSERT_GE(root->m_vecChildren.Count(), 1);
    SMenuItem* last = root->m_vecChildren[root->m_vecChildren.Count() - 1];
    EXPECT_EQ(last->m_nCmdID, 42);
    EXPECT_EQ(uint64_t(last->m_nParam2), 0x3001u);
    // Its choice reaches the controller's OnCommand through the menu.
    EXPECT_EQ(UI().Manager()->PopupMenuCallBack(1, popup->m_pOwner, 6, reinterpret_cast<intptr_t>(last)), 1);
    EXPECT_TRUE(rightClick(m_pMain));  // the leader himself
    team->m_bInTeam = 0;
    team->m_bLeader = 0;

    // Another player: the player menu, the controller its owner; the reserved
    // id gets none.
    KPlayerBase* other = MakePlayer(kOtherPlayerId, KVector3{-120.0f, -150.0f, 0.0f}, false);
    other->m_strNickName = KBasicString(u"Other");
    ASSERT_TRUE(rightClick(other));
    EXPECT_EQ(popup->m_pOwner, owner);
    EXPECT_EQ(Main()->m_nLastPopupKind, 0);
    EXPECT_GT(Main()->m_pPlayerMenu->GetItemCount(), 0);
    // A right click on him in the scene gives the same owner.
    popup->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(Main()->ClientEvent_RightClickPlayer(other, SClientPoint{200, 100}), 1);
    EXPECT_FALSE(popup->IsHidden());
    EXPECT_EQ(popup->m_pOwner, owner);
    KPlayerBase* reserved = MakePlayer(KMainPlayerController::kNoMenuPlayerID, KVector3{-130.0f, -150.0f, 0.0f}, false);
    EXPECT_FALSE(rightClick(reserved));
    m_pMain->m_pTargetPawn = nullptr;
    UI().Manager()->DestroyKDialog(dlg);
}

}  // namespace

namespace {

// Guild-house furniture: the cursor by placement, the first rest's 26/99,
// the click's use pre-check (26/83) and the ground click that ends a use
// (26/89).
TEST_F(FightInputTest, UsableFurnitureShowsItsCursorAsksOnceAndAClickPreChecksItsUse) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    KFurnitureSkeletalMeshActor body;
    KFurnitureActor chair;
    chair.m_pVisionActor = &body;
    chair.m_Pos = KVector3{-120.0f, -150.0f, 0.0f};
    // Without a record, or with one that cannot be used: ground.
    EXPECT_EQ(Main()->FurnitureCursor(&chair), KMainPlayerController::kCursorGround);
    SFurnitureInfo chairInfo;
    chairInfo.wFurnitureID = 0x0203;
    chairInfo.dwSlotIndex = 7;
    chairInfo.byUseKind = 3;
    chair.m_pFurnitureInfo = &chairInfo;
    EXPECT_EQ(Main()->FurnitureCursor(&chair), KMainPlayerController::kCursorGround);
    EXPECT_TRUE(Sent().Sent().empty());
    // A usable one: cursor 18; the first rest shows its head info and asks
    // for its information once.
    for (uint8_t use : {uint8_t(1), uint8_t(2)}) {
        Sent().Clear();
        chair.SetShowHeadInfo(0);
        chairInfo.byUseKind = use;
        EXPECT_EQ(Main()->FurnitureCursor(&chair), KMainPlayerController::kCursorFurniture);
        EXPECT_EQ(Main()->FurnitureCursor(&chair), KMainPlayerController::kCursorFurniture);
        EXPECT_EQ(chair.IsShowHeadInfo(), 1);
        EXPECT_EQ(guild->m_pHoverFurniture, &chair);
        ASSERT_EQ(Sent().Sent().size(), 1u) << int(use);
        const SSentGameMessage& info = Sent().Sent()[0];
        EXPECT_EQ(info.mainType, 26);
        EXPECT_EQ(info.byCmdType, 99);
        ASSERT_EQ(info.payload.size(), 4u);
        EXPECT_EQ(info.payload[0], 7);
        EXPECT_EQ(info.payload[2] | (info.payload[3] << 8), 0x0203);
    }
    // Static-mesh furniture: 7 unless it meets the camera, then 0, or 7 for class 5.
    KFurnitureActor shelf;
    EXPECT_EQ(Main()->FurnitureCursor(&shelf), KMainPlayerController::kCursorGround);
    shelf.m_bCollisionWithCamera = 1;
    EXPECT_EQ(Main()->FurnitureCursor(&shelf), KMainPlayerController::kCursorNormal);
    SFurnitureInfo shelfInfo;
    shelfInfo.byListKind = 5;
    shelf.m_pFurnitureInfo = &shelfInfo;
    EXPECT_EQ(Main()->FurnitureCursor(&shelf), KMainPlayerController::kCursorGround);

    // The click selects the chair and sends the pre-check: slot, furniture
    // id at 6 and the host id (the player's own while no host is set) at 8.
    Sent().Clear();
    EXPECT_EQ(Main()->ClientEvent_ClickFurniture(&chair), 1);
    EXPECT_EQ(guild->m_pSelectedFurniture, &chair);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& check = Sent().Sent()[0];
    EXPECT_EQ(check.mainType, 26);
    EXPECT_EQ(check.byCmdType, 83);
    ASSERT_EQ(check.payload.size(), 16u);
    EXPECT_EQ(check.payload[0], 7);
    EXPECT_EQ(check.payload[6] | (check.payload[7] << 8), 0x0203);
    uint64_t host = 0;
    for (int i = 7; i >= 0; --i) host = (host << 8) | check.payload[size_t(8 + i)];
    EXPECT_EQ(host, uint64_t(m_pMain->GetObjectID()));
    // While in use, another furniture click does nothing, and a ground click
    // ends the use (26/89) instead of walking.
    guild->m_bUseFurniture = 1;
    Sent().Clear();
    EXPECT_EQ(Main()->ClientEvent_ClickFurniture(&chair), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    Main()->m_nCursorType = KMainPlayerController::kCursorGround;
    Main()->m_pHoverActor = nullptr;
    guild->m_dwHostIdLow = 0x55;
    Main()->OnSelectDownEvent(KVector3{-100.0f, -150.0f, 0.0f});
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& stop = Sent().Sent()[0];
    EXPECT_EQ(stop.byCmdType, 89);
    ASSERT_EQ(stop.payload.size(), 12u);
    EXPECT_EQ(stop.payload[0], 7);
    EXPECT_EQ(stop.payload[2] | (stop.payload[3] << 8), 0x0203);
    EXPECT_EQ(stop.payload[4], 0x55);
    EXPECT_EQ(guild->m_bUseFurniture, 1) << "the use ends with the server's answer (26/90), not with the request";
    EXPECT_TRUE(Moves().empty()) << "no walk";
    // With nothing placed chosen, no pre-check goes out.
    guild->SetSelectFurniture(&shelf, 0);
    shelf.m_pFurnitureInfo = nullptr;
    EXPECT_EQ(guild->C2SPreCheckUseFurniture(), -1);
    guild->SetSelectFurniture(nullptr, 0);
    guild->m_pHoverFurniture = nullptr;
}


// One edit-mode click: how the house stands before it and what it holds after.
struct SEditClickCase {
    const char* name;
    int moving;          // a piece is in hand
    uint8_t placeKind;   // of the piece in hand or clicked
    int blocker;         // a floor piece stands in the same cell
    int room;            // the current room has its rectangle
    int hoverPiece;      // the click is on a piece
    int putAway;         // the put-away tool is on
    int takeOut;         // a stored piece waits to be taken out
    int result;
    int setDown;         // the piece was set down (an edit is pending)
    int stillMoving;
    int selected;        // the piece is the selection afterwards
    int storeSent;       // 26/76 went out
};

TEST_F(FightInputTest, EditModeClicksSetDownPickUpStoreAndTakeOutFurniture) {
    const SEditClickCase cases[] = {
        {"set down a floor piece", 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"a colliding piece is not set down", 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"a wall piece without its wall stays in hand", 1, 4, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
        {"a wall piece goes against its wall", 1, 4, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0},
        {"a click on a piece picks it up", 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0},
        {"in the put-away mode it is stored", 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1},
        {"taking out is refused without the furniture table", 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {"an empty click does nothing", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    KTerrain* terrain = m_pLevel->m_pTerrain;
    ASSERT_NE(terrain, nullptr);
    for (const SEditClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGuildManager* guild = Singletons().Fresh<CGuildManager>();
        guild->m_bEditHome = 1;
        KFurnitureActor piece, blocker;
        constexpr uint32_t kNoCell = 0xFFFFFFFFu;
        SFurnitureInfo pieceInfo, blockerInfo;
        pieceInfo.wFurnitureID = 0x0412;
        pieceInfo.dwSlotIndex = 9;
        pieceInfo.byCategory = c.placeKind;
        pieceInfo.byFacing = 1;
        pieceInfo.dwGridIndex = kNoCell;
        piece.m_pFurnitureInfo = &pieceInfo;
        piece.m_Pos = KVector3{-101.0f, -143.0f, 35.0f};
        blockerInfo.byCategory = 1;
        blocker.m_pFurnitureInfo = &blockerInfo;
        blocker.m_Pos = c.blocker ? KVector3{-102.0f, -142.0f, 0.0f} : KVector3{200.0f, 200.0f, 0.0f};
        guild->m_FurnitureActors = {&piece, &blocker};
        if (c.room) guild->m_Rooms.push_back(CGuildManager::SGuildRoom{1, -180, -60, -200, -100});
        if (c.moving) {
            guild->m_pSelectedFurniture = &piece;
            guild->m_bMovingFurniture = 1;
        }
        guild->m_bPutAwayMode = c.putAway;
        SFurnitureInfo stored;
        stored.wFurnitureID = 0x0500;
        stored.byStored = 1;
        if (c.takeOut) guild->m_pTakeOutRecord = &stored;
        Main()->m_nCursorType = KMainPlayerController::kCursorFurnitureEdit;
        Main()->m_pHoverActor = c.hoverPiece ? &piece : nullptr;
        Sent().Clear();
        EXPECT_EQ(Main()->OnSelectDownEvent(piece.m_Pos), c.result);
        EXPECT_EQ(guild->m_PendingEdits.size(), size_t(c.setDown));
        EXPECT_EQ(guild->m_bMovingFurniture, c.stillMoving);
        EXPECT_EQ(guild->m_pSelectedFurniture == &piece, c.selected != 0);
        if (c.setDown) {
            // The grid index of the (wall-moved) point; the piece stands on
            // that cell's centre and keeps its height.
            const KVector3 at = c.placeKind == 4 ? KVector3{-64.0f, -143.0f, 35.0f} : KVector3{-101.0f, -143.0f, 35.0f};
            const int32_t index = terrain->GetWalkableGridIndex(at);
            const KVector3 centre = terrain->GetWalkableGridPos(index, 0.0f);
            EXPECT_EQ(pieceInfo.dwGridIndex, uint32_t(index));
            EXPECT_FLOAT_EQ(piece.m_Pos.x, centre.x);
            EXPECT_FLOAT_EQ(piece.m_Pos.y, centre.y);
            EXPECT_FLOAT_EQ(piece.m_Pos.z, 35.0f);
            EXPECT_EQ(guild->m_PendingEdits[0].wFurnitureID, 0x0412);
            EXPECT_EQ(guild->m_PendingEdits[0].bySlot, 9);
            EXPECT_EQ(guild->m_PendingEdits[0].dwGridIndex, uint32_t(index));
        } else {
            EXPECT_EQ(pieceInfo.dwGridIndex, kNoCell);
        }
        if (c.storeSent) {
            ASSERT_EQ(Sent().Sent().size(), 1u);
            const SSentGameMessage& put = Sent().Sent()[0];
            EXPECT_EQ(put.mainType, 26);
            EXPECT_EQ(put.byCmdType, 76);
            ASSERT_EQ(put.payload.size(), 20u);
            uint64_t own = 0;
            for (int i = 7; i >= 0; --i) own = (own << 8) | put.payload[size_t(i)];
            EXPECT_EQ(own, uint64_t(m_pMain->GetObjectID()));
            EXPECT_EQ(put.payload[8] | (put.payload[9] << 8), 0x0412);
            EXPECT_EQ(put.payload[10] | (put.payload[11] << 8), 0);
            EXPECT_EQ(put.payload[12], 9);
            EXPECT_EQ(guild->m_FurnitureActors.size(), 1u) << "the stored piece leaves the list";
        } else {
            EXPECT_TRUE(Sent().Sent().empty());
        }
        guild->m_pSelectedFurniture = nullptr;
        guild->m_FurnitureActors.clear();
        guild->m_pTakeOutRecord = nullptr;
        Main()->m_pHoverActor = nullptr;
    }
}

TEST_F(FightInputTest, AReleaseOnNothingInTheEditModeTakesNoPieceOut) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    guild->m_bEditHome = 1;
    Main()->SetControllerType(KMainPlayerController::kTypeFurniture);
    // A stored piece with its resource, waiting for the click that places
    // it, and a room around the map's origin.
    SFurnitureData row;
    row.wFurnitureID = 0x0500;
    row.byCategory = 2;
    row.vecAllowedRooms = {1};
    row.pRes = std::make_shared<SFurnitureRes>();
    row.pRes->nKind = 1;
    row.pRes->nSize = 1;
    row.pRes->m_nFWidth = 1;
    row.pRes->m_nFHeight = 1;
    guild->SetFurnitureData(row);
    guild->m_Rooms.push_back(CGuildManager::SGuildRoom{1, -1000, 1000, -1000, 1000});
    SFurnitureInfo stored;
    stored.wFurnitureID = 0x0500;
    stored.byStored = 1;
    stored.byFacing = 1;
    stored.byCategory = 2;
    stored.dwSlotIndex = 2;
    guild->m_pTakeOutRecord = &stored;
    SClientPoint at{-20000, -20000};
    KActor* hit = nullptr;
    int32_t cursor = 0;
    KVector3 where;
    ASSERT_FALSE(Main()->HitTest(at.x, at.y, hit, cursor, where, 3)) << "the release must hit nothing";
    Sent().Clear();
    Main()->m_nButtonState = KMainPlayerController::kButtonLeft;
    EXPECT_EQ(Main()->OnLButtonUp(&at), 1);
    // Nothing was hit: the piece stays stored and waits for a click that hits.
    EXPECT_EQ(stored.byStored, 1);
    EXPECT_EQ(guild->m_pTakeOutRecord, &stored);
    EXPECT_TRUE(guild->m_FurnitureActors.empty());
    EXPECT_TRUE(Sent().Sent().empty());
    guild->ClearAllFurnitureInfo();
}

TEST_F(FightInputTest, EditModeTurnsMovesAndBoundsTheCameraToTheRoom) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    guild->m_bEditHome = 1;
    KViewport* camera = Camera();
    camera->m_nCameraMode = 4;
    Main()->SetControllerType(KMainPlayerController::kTypeFurniture);
    camera->m_nCameraMode = 4;
    KSkeletalMeshActor body;
    KFurnitureActor piece;
    piece.m_pVisionActor = &body;
    SFurnitureInfo pieceInfo;
    pieceInfo.byCategory = 1;
    pieceInfo.byFacing = 4;
    piece.m_pFurnitureInfo = &pieceInfo;
    piece.m_Pos = KVector3{-101.0f, -143.0f, 0.0f};
    guild->m_FurnitureActors = {&piece};
    guild->m_pSelectedFurniture = &piece;

    // A right press turns the piece a quarter: facing 4 wraps to 1, yaw 0;
    // the other way from 1 wraps to 4, yaw 49152.
    piece.m_Rot.yaw = 1234;
    SClientPoint at{320, 240};
    EXPECT_EQ(Main()->OnRButtonDown(&at), 1);
    EXPECT_EQ(pieceInfo.byFacing, 1);
    EXPECT_EQ(piece.m_Rot.yaw, 0);
    EXPECT_EQ(body.m_Rot.yaw, 0);
    EXPECT_EQ(Main()->m_nButtonState, KMainPlayerController::kButtonNone);
    guild->OnRotateSelectFurniture(0);
    EXPECT_EQ(pieceInfo.byFacing, 4);
    EXPECT_EQ(body.m_Rot.yaw, 49152);

    // Moving with the left button down picks the piece up; it follows the point.
    Main()->m_nButtonState = KMainPlayerController::kButtonLeft;
    EXPECT_EQ(Main()->OnMouseMove(&at, 3, 0), 1);
    EXPECT_EQ(guild->m_bMovingFurniture, 1);
    guild->OnMoveSelectFurniture(KVector3{-90.0f, -130.0f, 2.0f});
    EXPECT_FLOAT_EQ(piece.m_Pos.x, -90.0f);
    EXPECT_FLOAT_EQ(piece.m_Pos.y, -130.0f);
    // The left release acts with cursor 16 in the edit mode: it sets the piece down.
    EXPECT_EQ(Main()->OnLButtonUp(&at), 1);
    EXPECT_EQ(Main()->m_nCursorType, KMainPlayerController::kCursorFurnitureEdit);
    EXPECT_EQ(guild->m_bMovingFurniture, 0);
    EXPECT_EQ(guild->m_pSelectedFurniture, nullptr);
    ASSERT_EQ(guild->m_PendingEdits.size(), 1u);
    EXPECT_EQ(guild->m_PendingEdits[0].byFacing, 4);
    EXPECT_TRUE(Sent().Sent().empty());

    // The camera bound: 80 units around the room's camera point, both axes.
    EXPECT_EQ(guild->CheckCameraInGuildTerriorArea(KVector3{0.0f, 0.0f, 0.0f}), 1) << "no room: (0, 0)";
    guild->m_Rooms.push_back(CGuildManager::SGuildRoom{1, -181, -60, -200, -100});
    guild->m_Rooms.push_back(CGuildManager::SGuildRoom{2, 0, 100, 0, 100});
    const KVector3 centre = guild->GetCameraPosInEditHomeMode(1);
    EXPECT_FLOAT_EQ(centre.x, -120.0f) << "the half rounds toward zero";
    EXPECT_FLOAT_EQ(centre.y, -150.0f);
    EXPECT_FLOAT_EQ(centre.z, 60.0f);
    EXPECT_FLOAT_EQ(guild->GetCameraPosInEditHomeMode(2).z, 1060.0f);
    EXPECT_FLOAT_EQ(guild->GetCameraPosInEditHomeMode(9).z, 60.0f);
    for (const auto& [x, y, inside] : {std::tuple{-40.0f, -70.0f, 1}, std::tuple{-39.5f, -150.0f, 0},
                                       std::tuple{-200.0f, -230.0f, 1}, std::tuple{-120.0f, -230.5f, 0}})
        EXPECT_EQ(guild->CheckCameraInGuildTerriorArea(KVector3{x, y, 0.0f}), inside) << x << " " << y;
    // A direction key pans the orbit centre only while the camera stays inside.
    Main()->m_bKeyDir[0] = 1;
    Main()->m_vKeyDir[0] = KVector3{1.0f, 0.0f, 0.0f};
    for (const auto& [x, pans] : {std::pair{-120.0f, true}, std::pair{-40.5f, false}}) {
        camera->m_Pos = KVector3{x, -150.0f, 60.0f};
        camera->SetOrbitCenter(KVector3{0.0f, 0.0f, 0.0f});
        Main()->TickKeyboard(0.0);
        EXPECT_FLOAT_EQ(camera->m_vOrbitCenter.x, pans ? 1.0f : 0.0f) << x;
    }
    Main()->m_bKeyDir[0] = 0;
    guild->m_FurnitureActors.clear();
}

TEST_F(FightInputTest, EditNoticesPutTheCameraAboveTheFirstRoomAndTheControllerBack) {
    KViewport* camera = Camera();
    camera->m_nCameraMode = 1;
    camera->m_nLookMode = 2;
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    guild->m_pGuildInfo->m_byTerritoryLevel = 2;  // rooms 4 to 6
    guild->m_Rooms.push_back(CGuildManager::SGuildRoom{4, -200, -100, 100, 300});
    auto notice = [&](uint8_t code) {
        std::vector<uint8_t> payload(4, 0);
        payload[0] = code;
        CMessageReader reader(payload.data(), payload.size());
        return guild->ProcRecvGuildCommand(62, reader);
    };
    ASSERT_EQ(notice(83), 0);
    EXPECT_EQ(guild->m_bEditHome, 1);
    EXPECT_EQ(camera->m_nCameraMode, 4);
    EXPECT_EQ(camera->m_nLookMode, 4);
    EXPECT_FLOAT_EQ(camera->m_Pos.x, -150.0f);
    EXPECT_FLOAT_EQ(camera->m_Pos.y, 200.0f);
    EXPECT_FLOAT_EQ(camera->m_Pos.z, 60.0f);
    EXPECT_FLOAT_EQ(camera->m_vOrbitCenter.y, 200.0f);
    EXPECT_EQ(camera->m_Rot.pitch, -3900);
    EXPECT_EQ(camera->m_Rot.yaw, 0);
    EXPECT_EQ(Main()->m_nControllerType, KMainPlayerController::kTypeFurniture);
    // A second start keeps the modes saved before the first.
    ASSERT_EQ(notice(83), 0);
    EXPECT_EQ(guild->m_anSavedCameraMode[0], 1);
    EXPECT_EQ(guild->m_anSavedCameraMode[1], 2);
    // The client's own end puts the saved modes back.
    guild->OnEndEditHomeMode2();
    EXPECT_EQ(guild->m_bEditHome, 0);
    EXPECT_EQ(camera->m_nCameraMode, 1);
    EXPECT_EQ(camera->m_nLookMode, 2);
    EXPECT_EQ(Main()->m_nControllerType, KMainPlayerController::kTypeNormal);
    // The server's end: mode 1, the normal controller, the blocks marked again.
    ASSERT_EQ(notice(83), 0);
    m_pLevel->m_pTerrain->m_vecWalkableGrid[7] = 0x10;
    ASSERT_EQ(notice(84), 0);
    EXPECT_EQ(guild->m_bEditHome, 0);
    EXPECT_EQ(camera->m_nCameraMode, 1);
    EXPECT_EQ(camera->m_nLookMode, 1);
    EXPECT_EQ(Main()->m_nControllerType, KMainPlayerController::kTypeNormal);
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecWalkableGrid[7], 2);
    // Notice 91 and a refused pre-check deselect and clear the using flag.
    KFurnitureActor piece;
    for (const std::vector<uint8_t>& stop : {std::vector<uint8_t>{91, 0, 0, 0}}) {
        guild->m_pSelectedFurniture = &piece;
        guild->m_bUseFurniture = 1;
        CMessageReader reader(stop.data(), stop.size());
        EXPECT_EQ(guild->ProcRecvGuildCommand(62, reader), 0);
        EXPECT_EQ(guild->m_pSelectedFurniture, nullptr);
        EXPECT_EQ(guild->m_bUseFurniture, 0);
    }
    guild->m_pSelectedFurniture = &piece;
    guild->m_bUseFurniture = 1;
    std::vector<uint8_t> refused(10, 0);
    CMessageReader reader(refused.data(), refused.size());
    EXPECT_EQ(guild->ProcRecvGuildCommand(84, reader), 0);
    EXPECT_EQ(guild->m_pSelectedFurniture, nullptr);
    EXPECT_EQ(guild->m_bUseFurniture, 0);
}

TEST_F(FightInputTest, ASeatIsUsedOnlyThroughItsBone) {
    struct Case {
        int32_t seat;
        const char16_t* bone;
    };
    const Case names[] = {{0, u"POS_01"}, {8, u"POS_09"}, {9, u"POS_10"}, {10, u"POS_11"}};
    for (const Case& c : names) EXPECT_EQ(CGuildManager::SeatBoneName(c.seat), KBasicString(c.bone)) << c.seat;
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    KFurnitureActor chair;
    SFurnitureInfo chairInfo;
    chairInfo.wFurnitureID = 0x0203;
    chairInfo.dwSlotIndex = 7;
    chair.m_pFurnitureInfo = &chairInfo;
    guild->m_pSelectedFurniture = &chair;
    Sent().Clear();
    // Without a skeletal mesh there is no seat bone: nothing is sent.
    KLogCapture log;
    EXPECT_EQ(guild->C2SUseFurniture(0), -1);
    EXPECT_TRUE(log.Contains(u"C2SUseFurniture(0): no seat of the chosen piece"));
    EXPECT_EQ(guild->m_bUseFurniture, 0);
    // The attack needs only the chosen piece: slot, yaw byte, id, host.
    EXPECT_EQ(guild->C2SAtkFurniture(0), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& atk = Sent().Sent()[0];
    EXPECT_EQ(atk.byCmdType, 91);
    ASSERT_EQ(atk.payload.size(), 12u);
    EXPECT_EQ(atk.payload[0], 7);
    EXPECT_EQ(atk.payload[1], uint8_t((uint32_t(m_pMain->m_Rot.yaw) & 0xFFFF) / 256));
    EXPECT_EQ(atk.payload[2] | (atk.payload[3] << 8), 0x0203);
    EXPECT_EQ(guild->m_bUseFurniture, 1);
    guild->m_pSelectedFurniture = nullptr;
}

}  // namespace

namespace {

// The motion focus takes monsters and players; a function NPC (kinds 22 to
// 51) that no follow mission leads clears it, and so does null.
TEST_F(FightInputTest, TheMotionFocusRefusesFunctionNpcs) {
    const struct {
        uint8_t kind;
        int result;
    } cases[] = {{12, 0}, {21, 0}, {22, -1}, {30, -1}, {51, -1}, {52, 0}};
    uint64_t id = 0x3100;
    for (const auto& c : cases) {
        KNPCBase* npc = MakeNPC(++id, KVector3{-100.0f, -150.0f, 0.0f}, c.kind);
        m_pMain->SetMotionFocusPawn(m_pMain);
        EXPECT_EQ(m_pMain->SetMotionFocusPawn(npc), c.result) << int(c.kind);
        EXPECT_EQ(m_pMain->GetMotionFocusPawn(), c.result == 0 ? npc : nullptr) << int(c.kind);
    }
    EXPECT_EQ(m_pMain->SetMotionFocusPawn(nullptr), -1);
    EXPECT_EQ(m_pMain->m_qwMotionFocusID, 0u);
}

}  // namespace

namespace {

// A pet's own copy of its enemy's id (what its bot aims its skills by)
// follows the enemy it is given, and goes with it.
TEST_F(FightInputTest, APetsEnemyCopyFollowsItsEnemy) {
    KNPCBase* wolf = MakeNPC(0x3201, KVector3{-100.0f, -150.0f, 0.0f}, 12);
    auto* pet = static_cast<KPet*>(KObject::CreateObject(KRUNTIME_CLASS(KPet)));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->SetEnemyPawn(wolf), 0);
    EXPECT_EQ(pet->m_qwEnemyID, 0x3201u);
    EXPECT_EQ(pet->SetEnemyPawn(nullptr), -1);
    EXPECT_EQ(pet->m_qwEnemyID, 0u);
    // By object id: the enemy found answers 0, the same one again 0, an id
    // nobody answers to -1 and the enemy goes.
    EXPECT_EQ(pet->SetEnemyPawnByRid(0x3201), 0);
    EXPECT_EQ(pet->m_qwEnemyID, 0x3201u);
    EXPECT_EQ(pet->SetEnemyPawnByRid(0x3201), 0);
    EXPECT_EQ(pet->SetEnemyPawnByRid(0x7777), -1);
    EXPECT_EQ(pet->m_qwEnemyID, 0u);
    EXPECT_EQ(pet->SetEnemyPawnByRid(0), 0);
    pet->Destroy();
}

}  // namespace
