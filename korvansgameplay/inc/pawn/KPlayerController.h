#pragma once
// The controllers of player pawns: KPlayerController drives another player
// from the server's messages, KMainPlayerController the main player from the
// input manager (it is the input manager's controller while the game runs).
// The pawn owns its controller.
//
// On top of the command queue of every pawn controller a player controller
// runs a player-state machine: one state object per player-state id
// (pawn/PlayerState.h), exactly one current, processed every tick. The main
// player's controller adds three single-command slots (temporary, target,
// confirm), the click road from the mouse to the move message and the
// senders of the main player's messages (docs/walking.md).
#include <cstdint>

#include "core/KMath.h"
#include "pawn/KOrvansController.h"
#include "pawn/PlayerState.h"
#include "pawn/PlayerStateIds.h"

class KActor;
class KEmitterActor;
class KMenuItemData;
class KNPCBase;
class KPlayerBase;
class KViewport;
struct SSkillAttr;

class KPlayerController : public KOrvansController {
public:
    // Player-state ids (EPLAYERSTATE) as ints.
    static constexpr int32_t kStateIBService = EPS_IBService;
    static constexpr int32_t kStateSitDown = EPS_SitDown;
    static constexpr int32_t kStatePause = EPS_Pause;
    static constexpr int32_t kStateForce = EPS_ForceState;
    // The server's change-state action that forces the dead state.
    static constexpr int32_t kActionForceDead = 129;
    // The player flag word's bit while a run state runs.
    static constexpr uint32_t kFlagRunning = 8;

    KPlayerController();
    ~KPlayerController() override;

    KPawnBase* GetPawn() override;
    // Keeps the pawn when it is a player, else none.
    void SetPawn(KPawnBase* pawn) override;
    KPlayerBase* GetPlayer() const { return m_pPawn; }

    // ---- the controller's slots ----
    // Every state's Init; the stand state becomes current without BeginState.
    int Init() override;
    void Destroy() override {}
    // The current state's Process; the queue is not processed here.
    void Tick(double dt) override;
    int S2CStartAtk(CMessageReader& record) override;
    // Motions 4 and 5 (dying) stay on their last frame.
    void MotionEnd(int32_t motion) override;
    // The destination, the run state, then the run state's ChangeDest.
    void ChangeDest(const KVector3& point, float speed) override;
    void StartAtk() override;
    void IntoFightState(const KVector3& point, int32_t fight) override;
    // 1 while the current state must not be left.
    int NeedQue() override;
    uint8_t GetCurrentState() override { return uint8_t(m_eCurPlayerState); }
    // Ends the current state (its Interrupt first when asked) and begins the
    // state of the id; an id without a state is logged and changes nothing
    // (-1). Changing to the current id ends and begins it again.
    int SetCurrentState(int32_t id, int32_t interrupt, float param) override;
    PawnStateBase* GetPawnState(uint8_t id) override {
        (void)id;
        return nullptr;
    }

    // ---- the player controller's own ----
    virtual int IsLocalController() { return 0; }
    virtual int ClientEvent_Sitdown(uint8_t sitStyle) {
        (void)sitStyle;
        return 0;
    }
    virtual void ClientEvent_PlayMotionEndingFun(int32_t kind, int32_t motion) {
        (void)kind;
        (void)motion;
    }
    // A play motion the server asks for: only while the state may change.
    virtual void ServerEvent_PlayMotion(int32_t motion);
    // The state object of an id; an id outside the table is logged and
    // answers null.
    virtual PlayerStateBase* GetPlayerState(int32_t id);
    // The same without the log line (callers that probe).
    PlayerStateBase* FindPlayerState(int32_t id);
    PlayerStateBase* GetCurPlayerState() const { return m_pCurPlayerState; }

    // The server's state change: 0.
    int SetCurrentType(int32_t action, int32_t type, float param);
    // A state reports its action ended; ids other than 0, 1, 8, 14, 36 and
    // 37 are logged and ignored.
    void EndAction(int32_t finished);
    void StartWarpThePawn();
    void StopWarpThePawn();
    // The state notice 36/4 (12 bytes): byte 19, then the value.
    int NotifyMessage(int32_t kind, int32_t value);
    // The skill-use record 42/1 (the payload from the object id): result
    // code 1 uses, 12, 19 and 21 stop. A short record, a slot byte of 5 or
    // more, or a skill without record is logged and ignored (-1).
    int UseSkill(CMessageReader& message);
    int StopSkill(CMessageReader& message);
    // The end of the main player's skill use: a skill that hunts on
    // (SSkillAttr::bEndContinue) locks on and attacks the target it was
    // aimed at while that pawn is still the target and the player may
    // attack (43/0 mode 3); otherwise the hunt goes on against the enemy.
    void HuntAfterSkill(const SSkillAttr& skill, uint64_t aimedAt);

    // The server's state byte (low 7 bits into the player flag word too).
    void SetServerState(uint8_t state) {
        m_byServerState = uint8_t(state & 0x7F);
        m_dwPlayerFlags = (m_dwPlayerFlags & ~0x7Fu) | m_byServerState;
    }
    int32_t GetCurrentStateID() const { return m_eCurPlayerState; }

    uint8_t m_byServerState = 0;
    uint32_t m_dwAction = 0;

    uint32_t m_dwPlayerFlags = 0;
    int32_t m_ePrevPlayerState = 2;
    int32_t m_eCurPlayerState = 2;
    PlayerStateBase* m_pCurPlayerState = nullptr;
    // The point the walk commands and ChangeDest aim at (the run states
    // plan toward it; m_vDestPos of the pawn is the path's end).
    KVector3 m_vMoveGoal;

    PlayerState_Stand m_StandState;
    PlayerState_Pause m_PauseState;
    PlayerState_Dead m_DeadState;
    PlayerState_Gather m_GatherState;
    // The actor the main player gathers from, as the server's 39/0
    // (result 1) names it.
    uint64_t m_qwGatherActorID = 0;
    PlayerState_Sitdown m_SitdownState;
    PlayerState_Freeze m_FreezeState;
    PlayerState_Stall m_StallState;
    PlayerState_StallBuy m_StallBuyState;
    PlayerState_Logout m_LogoutState;
    PlayerState_PC2PCTrade m_PC2PCTradeState;
    PlayerState_Cast m_CastState;
    PlayerState_Launch m_LaunchState;
    PlayerState_PreStall m_PreStallState;
    PlayerState_IBService m_IBServiceState;
    PlayerState_Run m_PlainRunState;
    PlayerState_Attack m_PlainAttackState;
    PlayerState_Talk m_TalkState;

protected:
    KPlayerBase* m_pPawn = nullptr;
};

class KMainPlayerController : public KPlayerController {
public:
    // Operating types.
    static constexpr uint32_t kTypeNormal = 1;
    static constexpr uint32_t kTypeSkillTarget = 2;
    static constexpr uint32_t kTypeLargeMap = 3;
    static constexpr uint32_t kTypeFurniture = 4;
    // Cursor types of the hit test (indices of the viewport's cursors).
    static constexpr int32_t kCursorNormal = 0;
    static constexpr int32_t kCursorAttack = 1;
    static constexpr int32_t kCursorCrystal = 2;
    static constexpr int32_t kCursorTalk = 3;
    static constexpr int32_t kCursorForbid = 5;
    static constexpr int32_t kCursorSkill = 6;
    static constexpr int32_t kCursorGround = 7;
    static constexpr int32_t kCursorGather = 13;
    static constexpr int32_t kCursorHint = 15;
    static constexpr int32_t kCursorFurnitureEdit = 16;
    static constexpr int32_t kCursorFurniture = 18;
    // Mouse button in progress.
    static constexpr uint32_t kButtonNone = 128;
    static constexpr uint32_t kButtonLeft = 1;
    static constexpr uint32_t kButtonRight = 2;
    // The click events' reach: a gap of this much or less is in reach.
    static constexpr float kClickReach = 25.0f;
    // The player id that gets no pop-up menu.
    static constexpr uint64_t kNoMenuPlayerID = 0xFFF13D80ull;
    // The keyboard's move and camera commands.
    static constexpr uint16_t kCmdMoveForward = 72;
    static constexpr uint16_t kCmdCameraNear = 76;
    static constexpr uint16_t kCmdRecoverDirection = 92;
    static constexpr int32_t kEscapeKey = 1;
    // Player flag word bits of the main player.
    static constexpr uint32_t kFlagLockedEnemy = 0x01;
    static constexpr uint32_t kFlagApproach = 0x10;
    // The click marker's particle and name.
    static constexpr const char16_t* kClickMarkParticle = u"FFX001.013";
    static constexpr const char16_t* kClickMarkName = u"OrvansCoursor";
    // The ground projector of a skill waiting for its target.
    static constexpr const char16_t* kSkillTargetTexture = u"SKTX10.006";
    // Every message of the main player goes to the game server.
    static constexpr uint8_t kGameServerRoute = 3;

    KMainPlayerController();
    ~KMainPlayerController() override;

    // ---- the controller's slots ----
    int Init() override;
    void Destroy() override;
    void Tick(double dt) override;
    int OnLButtonDown(SClientPoint* point) override;
    int OnLButtonUp(SClientPoint* point) override;
    int OnLButtonDBClick(SClientPoint* point) override;
    int OnRButtonDown(SClientPoint* point) override;
    int OnRButtonUp(SClientPoint* point) override;
    int OnRButtonDBClick(SClientPoint* point) override { return OnRButtonDown(point); }
    int OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) override;
    int OnMouseWheel(SClientPoint* point, int32_t delta) override;
    // Escape (key code 1): the chain of what it cancels; other keys 0.
    int OnKeyDown(int32_t key) override;
    void OnInputLock() override;
    // Event 6: a pop-up entry chosen (data: the menu item).
    int OnCommand(int32_t command, intptr_t data) override;
    void UpdateCursorState(SClientPoint* point) override;
    // 43/2 for the main player: ends the queue and the hunt on the attacker,
    // confirms the waiting walk of the serial.
    int S2CStopAtk(CMessageReader& record) override;
    // The dying motions (4, 5) end: the animation holds their last frame.
    void MotionEnd(int32_t motion) override;
    void ChangeDest(const KVector3& point, float speed) override;
    // Shows the click marker at the point and runs there.
    void PawnMove(const KVector3& point, uint8_t range, float speed) override;
    // The main player attacks through commands only: logged, nothing else.
    void StartAtk() override;
    int ExecuteCmd() override;
    int GetNextCmd() override;
    void ClearCmd() override;
    int InsertCtrlCmd(ControllerCmdBase* command) override;
    void ClearTargetCmd(KPawnBase* pawn) override;
    int IsLocalController() override { return 1; }
    int ClientEvent_Sitdown(uint8_t sitStyle) override;
    void ClientEvent_PlayMotionEndingFun(int32_t kind, int32_t motion) override;
    // Ids 0 and 1 answer the main player's own run and attack states.
    PlayerStateBase* GetPlayerState(int32_t id) override;
    // The pawn stays on the last frame of motion 4 or 5: the animation holds
    // and the key frame is the motion's frame count.
    void HoldLastFrame(int32_t motion);

    // ---- the slots of the main player ----
    // A new non-zero serial for a command that waits for the server (0 for
    // none); an earlier waiting command is ended first.
    int16_t SetConfirmCmd(ControllerCmdBase* command);
    int ClearConfirmCmd(ControllerCmdBase* command);
    void ClearTempCmd();
    ControllerCmdBase* GetTempCmd() const { return m_pTempCmd; }
    ControllerCmdBase* GetTargetCmd() const { return m_pTargetCmd; }
    ControllerCmdBase* GetConfirmCmd() const { return m_pConfirmCmd; }

    // ---- following ----
    void StartFollow(uint64_t targetId);
    void StopFollow();
    uint64_t GetFollowTargetUID();

    // ---- skill use ----
    // A UseSkillCmd against the current target (0 without one), after any
    // skill waiting for its ground point: the InsertCtrlCmd result.
    int UseSkill(uint16_t skillId, uint8_t level, int32_t option);
    using KPlayerController::UseSkill;
    // ---- skill ground targets ----
    // The command waits for its ground point; its skill record gives the
    // ground projector's size (twice the record's area radius).
    void ConfirmSkillTarget(ControllerCmdBase* command, const SSkillAttr* skill);
    void ClearSkillConfirm(ControllerCmdBase* command);
    int ClearSkillCmd();

    // ---- operating types ----
    int SetControllerType(uint32_t type);
    void BeginType(uint32_t type);
    void EndType(uint32_t type);

    // ---- events ----
    // 43/0: the server locks a pawn (and with mode 3 the hunt starts).
    int S2CLockAndHunt(CMessageReader& payload);
    // The main player's reaction to a hit.
    void BeHitCmd();
    // Shortens the running cast or launch by the pawn's attrition amount
    // (its spell-attrition rate, KPlayerBase::m_fSpellAttritRate, which the
    // player's talents set).
    void SpellAttrit();
    int IsPressKeyBoardDir() const;
    void ClearPressKeyBoard();

    // ---- hit test, cursor and targeting (KMainPlayerController_Target.cpp) ----
    // What lies under the mouse: the actor (null for the ground and what
    // gives no click) and the cursor type; false when the ray hits nothing.
    bool HitTest(int32_t x, int32_t y, KActor*& actor, int32_t& cursor, KVector3& point, int32_t pickFlags);
    // The cursor of an actor hit by kind code; the record's actor, and the
    // actor chosen for the tip with its text.
    int32_t ActorCursor(KActor* hit, KActor*& actor, KActor*& tipActor, KBasicString& tip);
    // The cursor of a furniture actor: 16 while furnishing, 18 on a usable
    // skeletal piece (its first rest shows the head info and sends 26/99),
    // else 7 or 0 by its placement.
    int32_t FurnitureCursor(KActor* hit);
    void SetSkipCursorUpdate(int32_t on);
    // Faded out completely or stealthed: no tip, no click, no target.
    static bool IsUnselectable(KPawnBase* pawn);
    // The next of the nearest pawns (hostile ones with enemy 1) locked as
    // the target; the pawn chosen, or null.
    KPawnBase* TargetNearPawn(int32_t enemy);
    virtual void TargetTarget();
    virtual int TargetAction();
    // The cycle counter and clock of TargetNearPawn back to their start.
    static void ResetTargetCycle();
    bool IsTargetCandidate(KPawnBase* pawn, int32_t enemy);
    // 43/0 with the mode and the pawn's id (0 without a pawn).
    int LockAndHunt(uint8_t mode, KPawnBase* pawn);

    // ---- click events (KMainPlayerController_Click.cpp) ----
    // Acts on the last hit test's cursor type and actor.
    virtual int OnSelectDownEvent(const KVector3& point);
    // Walks to the nearest walkable cell of the point: the InsertCtrlCmd
    // result online, 0 when nothing was started.
    int ClickFloor(const KVector3& point, KActor* actor);
    // A cursor-16 click of the guild house's edit mode: sets the moved piece
    // down, picks a piece up (or stores it) or takes the waiting one out.
    int ClickEditFurniture(const KVector3& point, KActor* hover);
    virtual int ClientEvent_ClickPlayer(KPawnBase* player, int32_t follow);
    virtual int ClientEvent_ClickMob(KPawnBase* pawn);
    virtual int ClientEvent_ClickNPC(KPawnBase* pawn);
    virtual int ClientEvent_ClickInteractiveNPC(KActor* actor);
    virtual int ClientEvent_ClickCrystal(KActor* actor);
    virtual int ClientEvent_ClickFurniture(KActor* actor);
    virtual int ClientEvent_RightClickPlayer(KPawnBase* player, const SClientPoint& point);
    virtual int ClientEvent_RightClickNPC(KPawnBase* npc, const SClientPoint& point);
    // The menu data of the NPC right-click menu, made on first use (null
    // when the object system makes none).
    KMenuItemData* GetNPCRightClickMenu();
    // The team-sign menu of a pawn (the team-sign entries and command 42),
    // shown with the controller as owner (menu kind 1): 1 when shown.
    int ShowTeamSignMenu(KPawnBase* pawn, const SClientPoint& point);
    // The player menu of another player (player-menu table key uiKind), the
    // controller its owner; nameFirst puts the name in as entry 0 first.
    int ShowPlayerMenu(KPawnBase* player, const SClientPoint& point, int32_t uiKind, int32_t nameFirst);
    // An approach command arrived at the actor of the id.
    virtual int ProcessNpcFunc(uint64_t id);
    int RunCmdEndCheckClickPlayerFunc(uint64_t id);
    // The right-click menu of the hover actor (OnRButtonUp).
    int OnActiveEvent();
    // The gap between the player and a pawn: the horizontal distance less
    // both collision radii.
    float GapTo(KPawnBase* pawn) const;
    // The talk of a reached NPC of kind 51 (the NPC function view).
    int NpcTalk(KNPCBase* npc);
    // The menus' data and the last pop-up shown (kind, mouse position).
    int32_t m_nLastPopupKind = -1;
    int32_t m_nNpcMenuEntries = 0;

    // ---- mouse, keyboard and camera (KMainPlayerController_Input.cpp) ----
    void MouseEventHook();
    void MouseEventHookEnd();
    void OnStartMoveCamera();
    void OnEndMoveCamera();
    // The free-camera mode refuses the presses (1 while refused).
    bool FreeCameraRefuses() const;
    void PollKeyBoardDir();
    void SetPressKeyBoardDir(int32_t index, int32_t pressed);
    int SetPressKeyBoardCamera(int32_t index, int32_t pressed);
    void RecoverDirection();
    // The keyboard part of the frame: movement and the camera keys.
    void TickKeyboard(double dt);
    // The live direction of a direction key (0 forward, 1 back, 2 left, 3 right).
    KVector3 KeyDirection(int32_t index) const;
    // Process-wide: the keyboard-move clock and the last move's direction.
    static double s_dKeyMoveClock;
    static KVector3 s_vLastKeyDir;
    // The keyboard move issued the last frame went to the pawn's own cell
    // (opposite keys): no new one until the direction changes.
    int32_t m_bKeyStopIssued = 0;
    void ShowClickMark(const KVector3& point);
    void HideClickMark();
    // Draws the click marker while it is shown. The marker belongs to no
    // level (the controller keeps it across level loads), so the scene does
    // not list it: the main player's post-render pass draws it here, in the
    // frame's world.
    void RenderClickMark(KViewport* viewport, void* lights);
    // ---- the main player's messages (game server, route 3) ----
    // False for a controller that plays without the servers (the
    // tutorial's): its senders then build nothing and send nothing.
    virtual bool SendsToServer() const { return true; }
    // A map value packed for the move message: (world + half size) x 8,
    // truncated toward zero and held to 0..65535.
    static uint16_t PackMapCoord(float world, int32_t halfSize);
    // The facing byte of a yaw (65536 units per turn): 256 steps.
    static uint8_t FacingByte(int32_t yaw);
    // 35/1 (16 bytes): the leg from start to target.
    int SendMove(const KVector3& start, const KVector3& target, uint8_t kind, uint8_t flag);
    // 42/3 (20 bytes): the point of a launch skill that moves.
    int SendLaunchMove(const KVector3& point);
    // 42/1 (24 bytes): option -1 travels as 255.
    int SendSkill(uint16_t skillId, uint8_t level, uint64_t targetId, float targetX, float targetY, int32_t option);
    // 43/2 (16 bytes) kind 2: interrupt the running cast or launch.
    int SendInterruptSkill();
    // 43/2 kind 0 with the serial: a walk interrupts the attack.
    int SendInterruptMove(uint16_t serial, uint64_t enemyId);
    // 39/0 (16 bytes): gather the interactive actor.
    int C2SGather(uint64_t actorId);
    // 36/4 (8 bytes): sit down in the style, or stand up.
    int SendSitdown(int32_t sit, uint8_t style);
    // 26/99 (8 bytes): the information of a usable furniture.
    int SendFurnitureInfo(uint8_t instance, uint16_t furnitureId);

    int16_t m_wConfirmSerial = 1;
    ControllerCmdBase* m_pConfirmCmd = nullptr;  // not owned
    ControllerCmdBase* m_pTempCmd = nullptr;     // owned
    ControllerCmdBase* m_pTargetCmd = nullptr;   // owned
    PlayerState_RunM m_RunState;
    PlayerState_AttackM m_AttackState;
    PlayerState_Talk m_TalkState2;
    uint32_t m_nButtonState = kButtonNone;
    int32_t m_bClickBlocked = 0;
    int32_t m_bMovingCamera = 0;
    int32_t m_bKeyDir[4] = {};
    int32_t m_nZoomStep = 0;
    int32_t m_nRotateStep = 0;
    int32_t m_bCameraKey[6] = {};
    int32_t m_bDirFollowsCamera = 0;
    KVector3 m_vKeyDir[4];
    int32_t m_bPollKeyboard = 1;
    uint32_t m_nControllerType = kTypeNormal;
    int32_t m_nCursorType = 0;
    KActor* m_pHoverActor = nullptr;
    KActor* m_pTipActor = nullptr;
    KEmitterActor* m_pClickMark = nullptr;
    ControllerCmdBase* m_pSkillConfirmCmd = nullptr;  // not owned
    const SSkillAttr* m_pSkillConfirmData = nullptr;  // that command's skill record (not owned)
    KMenuItemData* m_pPlayerMenu = nullptr;
    KMenuItemData* m_pNpcMenu = nullptr;
    int32_t m_bSkipCursorUpdate = 0;
    KBasicString m_strHoverTip;  // the tip text of the actor chosen for the tip
    // The ground projector is on (operating type 2) with this size.
    int32_t m_bProjectorOn = 0;
    float m_fProjectorSize = 0.0f;

private:
    // Interrupt, Exit and deletion of a slot's command (the current
    // command pointer cleared when it is that one).
    void EndSlot(ControllerCmdBase*& slot, bool interrupt);
    // Exit and deletion without Interrupt.
    void DropSlot(ControllerCmdBase*& slot);
    // Sends a built message to the game server.
    static int SendMessageBytes(const uint8_t* bytes, int32_t length);
};
