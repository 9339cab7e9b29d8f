// The main player's mouse, keyboard and camera input: the button state
// machine (a left press acts at once in normal mode, a right release opens
// the menu, a right drag turns the camera), the wheel, the Escape chain, the
// direction keys that walk the player and the camera keys that step the
// camera (docs/fight-input.md).
#include <algorithm>
#include <cmath>

#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "base/GamePlaySettings.h"
#include "base/OrvansDialogKinds_Engine.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "skills/KOrvanShortcutDlg.h"

// Read as the time since the last key move went out: TickKeyboard compares it with 0.08, 0.3 and
// 2.0 and sets it back to zero on each move it issues. It is static, so its value outlives any one
// controller.
double KMainPlayerController::s_dKeyMoveClock = 0.0;
// Unit direction of the last key move, or zero after a stop. While it is zero, the dot product in
// TickKeyboard is 0 for any new direction, which is below 0.5, so the next move goes out at once.
KVector3 KMainPlayerController::s_vLastKeyDir;

namespace {

// Largest turn one mouse move may give, after scaling. At 48 per pixel yaw reaches it at 55 pixels
// (2640 becomes 2600); at 32 per pixel pitch reaches it at 82.
constexpr int32_t kDragClamp = 2600;
constexpr double kDragClampFrame = 0.05;
constexpr int32_t kYawPerPixel = 48;
constexpr int32_t kPitchPerPixel = 32;
constexpr int32_t kFollowCameraMode = 1;
constexpr int32_t kChaseCameraMode = 3;
constexpr int32_t kFurnitureCameraMode = 4;
constexpr uint16_t kSystemMenuDialog = eDialog_SystemDlg;
constexpr uint16_t kShortcutDialog = eDialog_ShortcutDlg;
// Camera key steps grow on each tick while a key is held. Zoom starts at 15 and runs 20, 24, 24;
// rotation starts at 50 and runs 75, 112, 168, 252, 378, 567, 600, where it stays.
constexpr int32_t kZoomStepStart = 15;
constexpr int32_t kRotateStepStart = 50;
constexpr int32_t kZoomStepCap = 24;
constexpr int32_t kRotateStepCap = 600;

int32_t ClampDrag(int32_t step) { return std::clamp(step, -kDragClamp, kDragClamp); }

// False when no frame timer exists, so a follow or chase drag is then left unclamped.
bool LastFrameFast() {
    return CFrameTimer::Exists() && CFrameTimer::Instance()->m_dDeltaTime < kDragClampFrame;
}

CInputManager* Input() { return CInputManager::Exists() ? CInputManager::Instance() : nullptr; }

// Tests bits of the live input state, which is separate from m_nButtonState: OnMouseMove reads
// 0x01 as left and 0x02 as right, and a drag clears m_nButtonState while these bits remain usable.
bool ButtonHeld(uint8_t bit) {
    CInputManager* input = Input();
    return input && (input->m_byInputState & bit);
}

// Drops the height and scales the rest to length one: (3, 4, 9) becomes (0.6, 0.8, 0). A purely
// vertical or zero vector gives zero instead of a division by zero.
KVector3 Flat(KVector3 v) {
    v.z = 0.0f;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v * (1.0f / length) : KVector3{};
}

}  // namespace

// ---- hooks, drags and the free camera --------------------------------------------

void KMainPlayerController::MouseEventHook() {
    K_GUARD_BEGIN
    if (CInputManager* input = Input()) {
        // Win32 capture keeps mouse messages coming after the pointer leaves the window, so a
        // release outside it is still seen. MouseEventHookEnd has to follow on the release.
        input->SetWin32MouseCapture(1);
        input->m_bMouseEventHook = 1;
    }
    K_GUARD_END(u"KMainPlayerController::MouseEventHook")
}

// Undoes MouseEventHook. The button-up handlers call it for a plain click; OnEndMoveCamera calls
// it for a drag, because a drag has already cleared the button state and the release never gets as
// far as the click branches.
void KMainPlayerController::MouseEventHookEnd() {
    K_GUARD_BEGIN
    if (CInputManager* input = Input()) {
        input->SetWin32MouseCapture(0);
        input->m_bMouseEventHook = 0;
    }
    K_GUARD_END(u"KMainPlayerController::MouseEventHookEnd")
}

void KMainPlayerController::OnStartMoveCamera() {
    K_GUARD_BEGIN
    m_bMovingCamera = 1;
    // Clearing the button state turns the press into a drag: the release that follows ends the
    // drag and no longer counts as a click, so OnActiveEvent is not raised after a camera turn.
    m_nButtonState = kButtonNone;
    if (CInputManager* input = Input()) input->m_MouseReceiver.LockMouse();
    K_GUARD_END(u"KMainPlayerController::OnStartMoveCamera")
}

// Must follow every OnStartMoveCamera, since it gives back both the mouse lock taken there and the
// capture taken by the button press.
void KMainPlayerController::OnEndMoveCamera() {
    K_GUARD_BEGIN
    m_bMovingCamera = 0;
    m_nButtonState = kButtonNone;
    MouseEventHookEnd();
    if (CInputManager* input = Input()) input->m_MouseReceiver.UnLockMouse();
    K_GUARD_END(u"KMainPlayerController::OnEndMoveCamera")
}

void KMainPlayerController::OnInputLock() {
    K_GUARD_BEGIN
    m_nButtonState = kButtonNone;
    // A drag cut short by the lock would otherwise keep the mouse locked and captured, as its
    // button release may not be handled here.
    if (m_bMovingCamera) OnEndMoveCamera();
    K_GUARD_END(u"KMainPlayerController::OnInputLock")
}

// True while the free camera setting is on and the viewport is in mode 0. The left button handlers
// then give up the click, because OnMouseMove uses both buttons to fly the camera. Without
// settings or a viewport the answer is false.
bool KMainPlayerController::FreeCameraRefuses() const {
    K_GUARD_BEGIN
    SGamePlaySettings* engine = GamePlaySettings();
    return engine && engine->m_bFreeCamera && g_pActiveViewport && g_pActiveViewport->m_nCameraMode == 0;
    K_GUARD_END(u"KMainPlayerController::FreeCameraRefuses")
}

// ---- buttons -----------------------------------------------------------------------

int KMainPlayerController::OnLButtonDown(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point) return 0;
    if (CInputManager* input = Input()) input->ClearIME();
    if (m_bClickBlocked || m_bMovingCamera) return 1;
    // One button owns the state at a time: a left press while the right button is down is ignored,
    // and OnRButtonDown does the same the other way round.
    if (m_nButtonState != kButtonNone) return 0;
    // Set before the free camera test, so a refused press still leaves the state at left. The
    // release clears it, or OnStartMoveCamera does if a drag begins first.
    m_nButtonState = kButtonLeft;
    KActor* actor = nullptr;
    int32_t cursor = kCursorNormal;
    KVector3 where;
    switch (m_nControllerType) {
        case kTypeNormal:
            if (FreeCameraRefuses()) return 0;
            MouseEventHook();
            // HitTest fills actor, cursor and point together. The hover actor and cursor are
            // stored before OnSelectDownEvent, which is handed only the point.
            HitTest(point->x, point->y, actor, cursor, where, 3);
            m_pHoverActor = actor;
            m_nCursorType = cursor;
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
            OnSelectDownEvent(where);
            break;
        case kTypeSkillTarget:
            if (FreeCameraRefuses()) return 0;
            // The waiting ground skill takes the point that was hit (a click
            // on nothing leaves it waiting); with no skill under way it runs
            // from the temporary slot, and when it ends there the player
            // stands.
            if (auto* skill = HitTest(point->x, point->y, actor, cursor, where, 1)
                                  ? dynamic_cast<UseSkillCmd*>(m_pSkillConfirmCmd)
                                  : nullptr) {
                // The cast gives null both for no waiting command and for one of another kind, so
                // neither is run here. The target has to be set before ExecuteCmd starts the
                // skill.
                skill->SetTargetPos(where.x, where.y);
                if (m_pPawn && !m_pPawn->m_bSkillInProgress && m_pTempCmd == skill && ExecuteCmd() == 0)
                    SetCurrentState(2, 1, 0.0f);
            }
            m_pHoverActor = actor;
            m_nCursorType = cursor;
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
            break;
        case kTypeLargeMap:
            m_nCursorType = kCursorGround;
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(kCursorGround);
            // The map works in client coordinates, without a hit test: a click at (320, 200) is
            // passed on as (320, 200, 0).
            OnSelectDownEvent(KVector3{float(point->x), float(point->y), 0.0f});
            break;
        case kTypeFurniture:
            if (FreeCameraRefuses()) return 0;
            // In furniture mode the press only takes the capture. Choosing or setting down a piece
            // waits for OnLButtonUp, so that a drag in between can move it.
            MouseEventHook();
            break;
        default: break;
    }
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnLButtonDown")
}

// Windows sends a double-click message in place of the second button-down, so this handler sets
// the button state itself; without that, OnLButtonUp would ignore the release. In the skill target
// and furniture modes setting the state is all it does.
int KMainPlayerController::OnLButtonDBClick(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point) return 0;
    if (CInputManager* input = Input()) input->ClearIME();
    if (m_bMovingCamera) return 1;
    if (m_nButtonState != kButtonNone) return 0;
    m_nButtonState = kButtonLeft;
    if (m_nControllerType == kTypeNormal) {
        if (FreeCameraRefuses()) return 0;
        MouseEventHook();
        KActor* actor = nullptr;
        int32_t cursor = kCursorNormal;
        KVector3 where;
        HitTest(point->x, point->y, actor, cursor, where, 3);
        m_pHoverActor = actor;
        m_nCursorType = cursor;
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
        OnSelectDownEvent(where);
        OnSelectDownEvent(where);
    } else if (m_nControllerType == kTypeLargeMap) {
        m_nCursorType = kCursorGround;
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(kCursorGround);
        OnSelectDownEvent(KVector3{float(point->x), float(point->y), 0.0f});
    }
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnLButtonDBClick")
}

int KMainPlayerController::OnLButtonUp(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point) return 0;
    // With the follow or chase camera a drag belongs to the right button, so a left release during
    // it is swallowed. With the free camera either button can drag, and the drag ends only when
    // the right one is up as well.
    if (!FreeCameraRefuses()) {
        if (m_bMovingCamera) return 1;
    } else if (m_bMovingCamera) {
        if (!ButtonHeld(0x02)) OnEndMoveCamera();
        return 0;
    }
    // A release whose press was not accepted as a left press does nothing, for example when the
    // right button went down first.
    if (m_nButtonState != kButtonLeft) return 0;
    KActor* actor = nullptr;
    int32_t cursor = kCursorNormal;
    KVector3 where;
    switch (m_nControllerType) {
        case kTypeNormal:
            MouseEventHookEnd();
            // The selection was already made on the press; this second hit test only brings the
            // hover actor and cursor up to date with where the pointer ended.
            HitTest(point->x, point->y, actor, cursor, where, 3);
            m_pHoverActor = actor;
            m_nCursorType = cursor;
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
            break;
        // Aiming lasts for one click: the release asks for normal mode whatever the press hit.
        case kTypeSkillTarget: SetControllerType(kTypeNormal); break;
        case kTypeLargeMap:
            SetControllerType(kTypeNormal);
            m_nCursorType = kCursorNormal;
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(kCursorNormal);
            break;
        case kTypeFurniture: {
            MouseEventHookEnd();
            const bool hit = HitTest(point->x, point->y, actor, cursor, where, 3);
            m_pHoverActor = actor;
            m_nCursorType = CGuildManager::Exists() && CGuildManager::Instance()->m_bEditHome ? kCursorFurnitureEdit
                                                                                                  : cursor;
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
            // A release on nothing has no point to take a stored piece out
            // at; only a moved piece is set down without one (where it is).
            if (hit || (CGuildManager::Exists() && CGuildManager::Instance()->m_bMovingFurniture)) OnSelectDownEvent(where);
            break;
        }
        default: break;
    }
    m_nButtonState = kButtonNone;
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnLButtonUp")
}

int KMainPlayerController::OnRButtonDown(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point || m_nButtonState != kButtonNone) return 0;
    switch (m_nControllerType) {
        case kTypeNormal: {
            MouseEventHook();
            // Nothing opens yet. If the mouse moves before the release, OnMouseMove turns this
            // state into a camera drag; if it does not, OnRButtonUp raises OnActiveEvent.
            m_nButtonState = kButtonRight;
            KActor* actor = nullptr;
            int32_t cursor = kCursorNormal;
            KVector3 where;
            HitTest(point->x, point->y, actor, cursor, where, 3);
            m_pHoverActor = actor;
            m_nCursorType = cursor;
            SGamePlaySettings* engine = GamePlaySettings();
            const bool option = engine && engine->GetInterfaceOption(SGamePlaySettings::eIO_CtrlRButtonClickNpc);
            // static_cast checks nothing at run time, so the actor's kind is tested first. No
            // actor, or one that is not a pawn, gives null and skips the hunt.
            auto* pawn = actor && KPawnBase::IsPawnKind(actor->GetActorKind()) ? static_cast<KPawnBase*>(actor) : nullptr;
            const int32_t state = m_eCurPlayerState;
            KPlayerBase* self = m_pPawn;
            if (self && pawn && option && ButtonHeld(0x20) && state != 3 && state != 7 && state != 16 && state != 11) {
                m_dwPlayerFlags |= kFlagApproach;
                HideClickMark();
                // A pawn that is neither target nor enemy gives mode 2 if command 11 is legal. One
                // that already is either gives mode 3 if command 20 is legal, the player can
                // attack and the pawn is hostile. So a first click can give 2 and a second on the
                // same pawn 3.
                int32_t mode = -1;
                if (pawn != self->GetTargetPawn() && pawn != self->m_pEnemyPawn) {
                    if (self->CheckIsLegalCommand(11)) mode = 2;
                } else if (self->CheckIsLegalCommand(20) && self->CanAttack() && self->IsHostile(pawn)) {
                    mode = 3;
                }
                if (mode >= 0) LockAndHunt(uint8_t(mode), pawn);
                // Has to come after the comparison above, which would otherwise find every clicked
                // pawn to be the target already. It also runs when mode stayed at -1, so the pawn
                // is targeted even if no hunt starts.
                self->SetTargetPawn(pawn);
            }
            break;
        }
        case kTypeSkillTarget:
            MouseEventHook();
            m_nButtonState = kButtonRight;
            break;
        case kTypeFurniture:
            // Acts on the press alone. The button state stays none, so the release is dropped at
            // the state test in OnRButtonUp.
            if (CGuildManager::Exists()) CGuildManager::Instance()->OnRotateSelectFurniture(1);
            break;
        default: break;
    }
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnRButtonDown")
}

int KMainPlayerController::OnRButtonUp(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point) return 0;
    // A release that ends a drag returns here, before OnActiveEvent. With the free camera the drag
    // goes on for as long as the left button is held.
    if (!FreeCameraRefuses()) {
        if (m_bMovingCamera) {
            OnEndMoveCamera();
            return 0;
        }
    } else if (m_bMovingCamera) {
        if (!ButtonHeld(0x01)) OnEndMoveCamera();
        return 0;
    }
    if (m_nButtonState != kButtonRight) return 0;
    if (m_nControllerType == kTypeNormal) {
        MouseEventHookEnd();
        // No new hit test in normal mode: the cursor is the one stored in m_nCursorType, which the
        // press set.
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(m_nCursorType));
        OnActiveEvent();
    } else if (m_nControllerType == kTypeSkillTarget) {
        MouseEventHookEnd();
        KActor* actor = nullptr;
        int32_t cursor = kCursorNormal;
        KVector3 where;
        HitTest(point->x, point->y, actor, cursor, where, 3);
        m_pHoverActor = actor;
        m_nCursorType = cursor;
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
        SetControllerType(kTypeNormal);  // a right click cancels the ground target
    }
    m_nButtonState = kButtonNone;
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnRButtonUp")
}

// ---- movement and wheel ------------------------------------------------------------

int KMainPlayerController::OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    (void)point;
    KViewport* camera = g_pActiveViewport;
    if (!camera) return 1;
    CInputManager* input = Input();
    if (m_nControllerType == kTypeNormal || m_nControllerType == kTypeSkillTarget) {
        const int32_t mode = camera->m_nCameraMode;
        if (mode == kFollowCameraMode || mode == kChaseCameraMode) {
            // The first move after a right press starts the drag, so a press and release without
            // movement stays a click.
            if (m_nButtonState == kButtonRight && !m_bMovingCamera) {
                if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
                OnStartMoveCamera();
            }
            if (!m_bMovingCamera) return 1;
            if (m_pPawn) {
                // Moving 10 pixels right and 5 down gives a yaw of 480 and a pitch of 160, the
                // latter negated when applied.
                int32_t yaw = dx * kYawPerPixel, pitch = dy * kPitchPerPixel;
                // On a frame shorter than 0.05 a 60-pixel move is cut from 2880 to 2600. After a
                // longer frame the whole movement is applied.
                if (LastFrameFast()) {
                    yaw = ClampDrag(yaw);
                    pitch = ClampDrag(pitch);
                }
                camera->Rotate(yaw, 2);
                camera->Rotate(-pitch, 0);
            }
            if (input) input->m_MouseReceiver.ResoreMouse();
            return 1;
        }
        // Any other camera mode can be moved by mouse only with the free camera setting on.
        SGamePlaySettings* engine = GamePlaySettings();
        if (!engine || !engine->m_bFreeCamera) return 1;
        const bool left = ButtonHeld(0x01), right = ButtonHeld(0x02);
        if (!left && !right) return 1;
        if (!m_bMovingCamera) OnStartMoveCamera();
        if (left && !right) {
            // Clamped before it is halved, and on slow frames too, so one event turns the free
            // camera by at most 1300: 60 pixels give 2880, then 2600, then 1300.
            camera->Rotate(ClampDrag(dx * kYawPerPixel) / 2, 2);
            camera->Rotate(-(ClampDrag(dy * kPitchPerPixel)) / 2, 0);
        } else if (left && right) {
            camera->Zoom(float(-dy), 1);
        } else if (std::abs(dy) < std::abs(dx)) {
            // The right button alone slides along one axis per event, the one with the larger
            // movement: (3, -7) moves by 7 on z. A tie such as (5, 5) counts as vertical.
            camera->Move(KVector3{0.0f, float(dx), 0.0f}, 1);
        } else {
            camera->Move(KVector3{0.0f, 0.0f, float(-dy)}, 0);
        }
        if (input) input->m_MouseReceiver.ResoreMouse();
        return 1;
    }
    if (m_nControllerType == kTypeFurniture && camera->m_nCameraMode == kFurnitureCameraMode && point &&
        CGuildManager::Exists()) {
        CGuildManager* guild = CGuildManager::Instance();
        // The drag starts with the first move after a piece is selected and the left button
        // pressed. OnLButtonUp reads the same flag to set the piece down even where the release
        // hits nothing.
        if (m_nButtonState == kButtonLeft && !guild->m_bMovingFurniture && guild->m_pSelectedFurniture)
            guild->m_bMovingFurniture = 1;
        if (guild->m_bMovingFurniture) {
            KVector3 hit;
            // A pointer over nothing leaves the piece at its last place.
            if (camera->ScreenHitToWorld(nullptr, point->x, point->y, hit, 3)) guild->OnMoveSelectFurniture(hit);
        }
    }
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnMouseMove")
}

int KMainPlayerController::OnMouseWheel(SClientPoint* point, int32_t delta) {
    K_GUARD_BEGIN
    (void)point;
    KViewport* camera = g_pActiveViewport;
    if (!camera) return 1;
    const bool follow = (m_nControllerType == kTypeNormal || m_nControllerType == kTypeSkillTarget) &&
                        camera->m_nCameraMode == kFollowCameraMode;
    // The sign is turned round: a delta of 120, one Windows wheel notch, zooms by -2.5. Furniture
    // mode zooms whatever the camera mode is; the normal and skill target modes need the follow
    // camera.
    if (follow || m_nControllerType == kTypeFurniture) camera->Zoom(float(-double(delta) / 48.0), 0);
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnMouseWheel")
}

// ---- Escape ------------------------------------------------------------------------

int KMainPlayerController::OnKeyDown(int32_t key) {
    // Each press takes one step and stops there: a pending skill command, then a cast, then the
    // enemy or target, then the top dialog, and last the system menu. Keys other than Escape
    // return 0.
    K_GUARD_BEGIN
    if (key != kEscapeKey) return 0;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // Escape drops the shortcut bar's pending use.
    if (windows)
        if (auto* bar = windows->FindDialog<KOrvanShortcutDlg>(kShortcutDialog)) bar->CancelPendingUse();
    // Read before ClearSkillCmd, so it reflects the state the key press found even if clearing
    // changes it.
    const bool casting = m_eCurPlayerState == 36 || (m_eCurPlayerState == 37 && m_LaunchState.m_bLaunchBar);
    // Clearing a command uses up the press, except in state 36, where the press goes on to
    // interrupt the cast as well.
    if (ClearSkillCmd() && m_eCurPlayerState != 36) return 1;
    KPlayerBase* self = m_pPawn;
    if (!self) return 1;
    if (casting) {
        SendInterruptSkill();
        return 1;
    }
    KPawnBase* target = self->GetTargetPawn();
    // With one pawn as both enemy and target, the first press drops the enemy and the second the
    // target. If they differ, the target goes first and the enemy on the next press.
    if (KPawnBase* enemy = self->m_pEnemyPawn) {
        if (!target || target == enemy) {
            self->SetEnemyPawn(nullptr);
            LockAndHunt(1, nullptr);
            return 1;
        }
    }
    if (!target) {
        // Open dialogs close one per press; the system menu is shown only when none is left to
        // close.
        KDialogBase* top = windows ? windows->GetNextNeedFocusDialog(nullptr, 0) : nullptr;
        if (top) {
            top->ShowWindow(eShow_Hide, 0);
            return 1;
        }
        KDialogBase* menu = windows ? windows->GetDialog(kSystemMenuDialog) : nullptr;
        // A menu that GetDialog does not find counts as hidden, so it is shown too.
        if (windows && (!menu || menu->IsHidden())) windows->ShowDialog(eShow_Show, kSystemMenuDialog, 0);
        return 1;
    }
    self->SetTargetPawn(nullptr);
    LockAndHunt(0, nullptr);
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnKeyDown")
}

// ---- keyboard movement and camera keys ---------------------------------------------

KVector3 KMainPlayerController::KeyDirection(int32_t index) const {
    K_GUARD_BEGIN
    KViewport* camera = g_pActiveViewport;
    if (!camera) return KVector3{};
    const KVector3 forward = camera->GetDir(0);
    const KVector3 right = camera->m_vSide;
    // The index order is forward, back, left, right. PollKeyBoardDir relies on it when it adds the
    // index to kCmdMoveForward, so the four move commands must stay consecutive and in this order.
    switch (index) {
        case 0: return forward;
        case 1: return forward * -1.0f;
        case 2: return right * -1.0f;
        case 3: return right;
        default: return KVector3{};
    }
    K_GUARD_END(u"KMainPlayerController::KeyDirection")
}

void KMainPlayerController::PollKeyBoardDir() {
    K_GUARD_BEGIN
    if (!m_bPollKeyboard) return;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    KWindowBase* focus = KWindowManager::GetFocus();
    if (windows && focus && KWindowManager::IsLockActive(0)) {
        KWindowBase* root = focus->GetRootParentDialog();
        if (root && windows->IsLockedDialog(windows->DialogKindOf(root))) return;
    }
    if (focus && focus->NeedIMEInput()) {
        // The focused window wants text, so the keys belong to it. Dropping the held flags stops
        // typed letters from walking the player.
        for (int32_t& held : m_bKeyDir) held = 0;
        return;
    }
    CInputManager* input = Input();
    CInputMapper* mapper = input ? input->GetInputMapper() : nullptr;
    if (!mapper) return;
    for (int32_t i = 0; i < 4; ++i) {
        uint16_t key = 0;
        const bool bound = mapper->GetKeyByCmd(uint16_t(kCmdMoveForward + i), key) != 0;
        // Only the low byte of the binding is looked up in the keyboard state. A command with no
        // key bound counts as released.
        const bool held = bound && input->m_KeyboardReceiver.GetKeyState(key & 0xFF);
        m_bKeyDir[i] = held ? 1 : 0;
        // The direction is taken anew on each poll while the key is held, and keeps its last value
        // after the release.
        if (held) m_vKeyDir[i] = KeyDirection(i);
    }
    K_GUARD_END(u"KMainPlayerController::PollKeyBoardDir")
}

// Sets one key from an event instead of a poll. The direction is fixed from the camera at the
// moment of the press; a release only clears the flag.
void KMainPlayerController::SetPressKeyBoardDir(int32_t index, int32_t pressed) {
    K_GUARD_BEGIN
    if (!m_bPollKeyboard || index < 0 || index >= 4) return;
    m_bKeyDir[index] = pressed ? 1 : 0;
    if (pressed) m_vKeyDir[index] = KeyDirection(index);
    K_GUARD_END(u"KMainPlayerController::SetPressKeyBoardDir")
}

// Indexes 0 and 1 zoom, 2 and 3 rotate on axis 0, 4 and 5 on axis 2. The caller gets pressed back
// unchanged, even when the call is ignored.
int KMainPlayerController::SetPressKeyBoardCamera(int32_t index, int32_t pressed) {
    K_GUARD_BEGIN
    if (!m_bPollKeyboard || index < 0 || index >= 6) return pressed;
    // A mouse drag keeps new camera keys out, but releases still pass, so a key held when the drag
    // began does not stay set.
    if (pressed && m_bMovingCamera) return pressed;
    m_bCameraKey[index] = pressed ? 1 : 0;
    if (pressed) {
        // A new press starts its own kind of step again from the small value; the other kind keeps
        // its growth.
        if (index < 2) m_nZoomStep = kZoomStepStart;
        else m_nRotateStep = kRotateStepStart;
    }
    return pressed;
    K_GUARD_END(u"KMainPlayerController::SetPressKeyBoardCamera")
}

// Swings the camera round to the pawn's heading, keeping its distance, pitch and height. A mouse
// drag under way takes precedence.
void KMainPlayerController::RecoverDirection() {
    K_GUARD_BEGIN
    KViewport* camera = g_pActiveViewport;
    if (m_bMovingCamera || !m_bPollKeyboard || !camera || !m_pPawn) return;
    // The turn ends in the chase mode, which needs the actor the camera
    // chases: with it gone the camera stays as it is.
    if (!camera->HasChaseTarget()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KMainPlayerController::RecoverDirection the camera's chased actor is gone: "
                                            u"the camera stays\n");
        return;
    }
    KRotation rotation = m_pPawn->m_Rot;
    // Half a turn is 0x8000. The subtraction is done unsigned because signed overflow is
    // undefined: a yaw of 0 becomes -32768, and 0x4000 becomes -16384.
    rotation.yaw = int32_t(uint32_t(rotation.yaw) - 0x8000u);  // wraps, as angles do
    rotation.pitch = camera->m_Rot.pitch;
    // The unit direction of the rotation: the identity frame's x axis turned
    // by it (KCoords::RotatedBy).
    const KVector3 dir = rotation.GetXAxis();
    KVector3 eye = m_pPawn->m_Pos + dir * camera->m_fDist;
    // The pitch in the direction would also shift the eye up or down; the camera's present height
    // replaces that.
    eye.z = camera->m_Pos.z;
    camera->MoveBlend(eye, rotation, 0.0f);
    camera->SetMode(1);
    K_GUARD_END(u"KMainPlayerController::RecoverDirection")
}

// Turns the key flags into player moves in follow mode, and into camera steps. The camera steps
// are per call and not scaled by dt, so the call rate sets how fast they run and grow.
void KMainPlayerController::TickKeyboard(double dt) {
    K_GUARD_BEGIN
    KViewport* camera = g_pActiveViewport;
    KPlayerBase* pawn = m_pPawn;
    if (!camera || !pawn) return;
    const int32_t mode = camera->m_nCameraMode;
    if (mode == kFollowCameraMode && IsPressKeyBoardDir()) {
        KVector3 dir;
        // Held keys add up, so forward and right give the diagonal. With m_bDirFollowsCamera the
        // directions are read from the camera now; otherwise those stored with the keys are used.
        for (int32_t i = 0; i < 4; ++i)
            if (m_bKeyDir[i]) dir = dir + (m_bDirFollowsCamera ? KeyDirection(i) : m_vKeyDir[i]);
        const float length = dir.Length();
        dir = length > 0.0f ? dir * (1.0f / length) : KVector3{};
        float speed = pawn->IsRiding() ? pawn->GetRideSpeed() : pawn->GetRunRate();
        speed *= pawn->m_fRunFactor;
        // The goal lies half of speed ahead: a speed of 400 puts it 200 units away. It has to be
        // renewed before the pawn gets there, which is what the timing below is for.
        KVector3 goal = pawn->m_Pos + dir * speed * 0.5f;
        // Both directions have length one or zero, so this is the cosine of the angle turned: 0.5
        // is 60 degrees and 0.9848 about 10.
        const float c = dir.x * s_vLastKeyDir.x + dir.y * s_vLastKeyDir.y + dir.z * s_vLastKeyDir.z;
        const int32_t n = m_RunState.m_vecPathNode.Count();
        const double t = s_dKeyMoveClock;
        // A turn of 90 degrees (cosine 0) goes out at once, and one of 45 (0.707) once 0.08 has
        // passed. Straight on, a new move waits until fewer than three path nodes are left and 0.3
        // has passed, or until 2.0.
        bool issue = c < 0.5f || (c < 0.9848f && t > 0.08) || (n < 3 && t > 0.3) || t > 2.0;
        // Opposite keys give no direction: one stop at the pawn's own cell,
        // not a move every frame, until the direction changes.
        const bool stop = length == 0.0f;
        // A zero direction makes the cosine 0, which alone would issue again on each tick.
        if (stop && m_bKeyStopIssued) issue = false;
        if (issue) {
            KTerrain* terrain = pawn->m_pLevel ? pawn->m_pLevel->m_pTerrain : nullptr;
            if (terrain) {
                // The goal is exchanged for the position of the walkable cell the terrain finds
                // for it. Without a level or terrain the raw point is used.
                const int32_t cell = terrain->GetWalkableGridIndex(goal);
                goal = terrain->GetWalkableGridPos(cell, 32768.0f);
            }
            ClickFloor(goal, nullptr);
            s_dKeyMoveClock = 0.0;
            s_vLastKeyDir = dir;
            m_bKeyStopIssued = stop ? 1 : 0;
        }
        HideClickMark();
    } else if (!IsPressKeyBoardDir()) {
        // Letting go of all direction keys allows the next pair of opposite keys its own stop.
        m_bKeyStopIssued = 0;
    }
    // Key 0 by itself starts a step only in follow mode; the other five do so in any mode but
    // furniture, which has its own branch below.
    const bool anyCamera = m_bCameraKey[1] || m_bCameraKey[2] || m_bCameraKey[3] || m_bCameraKey[4] ||
                           m_bCameraKey[5] || (m_bCameraKey[0] && mode == kFollowCameraMode);
    if (anyCamera && mode != kFurnitureCameraMode) {
        // 1.4 is the single-precision value, widened; both steps truncate.
        m_nZoomStep = std::min(int32_t(double(m_nZoomStep) * double(1.4f)), kZoomStepCap);
        m_nRotateStep = std::min(int32_t(double(m_nRotateStep) * 1.5), kRotateStepCap);
        if (m_bCameraKey[0]) camera->Zoom(float(-m_nZoomStep), 0);
        if (m_bCameraKey[1]) camera->Zoom(float(m_nZoomStep), 0);
        if (m_bCameraKey[2]) camera->Rotate(-m_nRotateStep, 0);
        if (m_bCameraKey[3]) camera->Rotate(m_nRotateStep, 0);
        if (m_bCameraKey[4]) camera->Rotate(-m_nRotateStep, 2);
        if (m_bCameraKey[5]) camera->Rotate(m_nRotateStep, 2);
    }
    if (mode == kFurnitureCameraMode) {
        if (IsPressKeyBoardDir()) {
            KVector3 dir;
            for (int32_t i = 0; i < 4; ++i)
                if (m_bKeyDir[i]) dir = dir + m_vKeyDir[i];
            dir = Flat(dir);
            // The two factors make one unit per tick.
            const KVector3 step = dir * 10.0f * 0.1f;
            // The step is tested from the camera's position, then applied to the orbit centre. If
            // the test fails, the centre stays where it is.
            if (CGuildManager::Exists() && CGuildManager::Instance()->CheckCameraInGuildTerriorArea(camera->m_Pos + step)) {
                camera->SetOrbitCenter(camera->m_vOrbitCenter + step);
                s_dKeyMoveClock = 0.0;
            }
        }
        if (m_bCameraKey[4] || m_bCameraKey[5]) {
            m_nZoomStep = std::min(int32_t(double(m_nZoomStep) * double(1.4f)), kZoomStepCap);
            m_nRotateStep = std::min(int32_t(double(m_nRotateStep) * 1.5), kRotateStepCap);
            // Only the axis 2 keys work in this mode, and key 4 wins when both are held.
            camera->Rotate(m_bCameraKey[4] ? -m_nRotateStep : m_nRotateStep, 2);
        }
    }
    (void)dt;
    K_GUARD_END(u"KMainPlayerController::TickKeyboard")
}
