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
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerState.h"

class KActor;
class KEmitterActor;
class KMenuItemData;

class KPlayerController : public KOrvansController {
public:
    // Player-state ids that have no name in EPLAYERSTATE's short list.
    static constexpr int32_t kStateIBService = 4;
    static constexpr int32_t kStateSitDown = 8;
    static constexpr int32_t kStatePause = 9;
    static constexpr int32_t kStateForce = 255;
    // The server's change-state action that forces the dead state.
    static constexpr int32_t kActionForceDead = 129;
    // The player flag word's bit while a run state runs.
    static constexpr uint32_t kFlagRunning = 8;

    KPlayerController();
    ~KPlayerController() override;

    KPawnBase* GetPawn() override { return m_pPawn; }
    void SetPawn(KPawnBase* pawn) override {
        m_pPawn = pawn && pawn->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? static_cast<KPlayerBase*>(pawn) : nullptr;
    }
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
    int UseSkill(const uint8_t* payload, int32_t length);
    int StopSkill(const uint8_t* payload, int32_t length);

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
    // Cursor types of the hit test.
    static constexpr int32_t kCursorNormal = 0;
    static constexpr int32_t kCursorGround = 7;
    // Mouse button in progress.
    static constexpr uint32_t kButtonNone = 128;
    static constexpr uint32_t kButtonLeft = 1;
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
    // 43/2 for the main player: ends the queue and the hunt on the attacker,
    // confirms the waiting walk of the serial.
    int S2CStopAtk(CMessageReader& record) override;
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
    void ConfirmSkillTarget(ControllerCmdBase* command, float areaRadius);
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
    // Shortens the running cast or launch by the pawn's attrition amount.
    void SpellAttrit();
    int IsPressKeyBoardDir() const;
    void ClearPressKeyBoard();

    // ---- the click road ----
    // What lies under the mouse: the actor (null for the ground) and the
    // cursor type (7 walkable ground); false when the ray hits nothing.
    bool HitTest(int32_t x, int32_t y, KActor*& actor, int32_t& cursor, KVector3& point, int32_t pickFlags);
    // Acts on the last hit test's cursor type and actor.
    virtual int OnSelectDownEvent(const KVector3& point);
    // Walks to the nearest walkable cell of the point: the InsertCtrlCmd
    // result online, 0 when nothing was started.
    int ClickFloor(const KVector3& point, KActor* actor);
    // What a reached NPC or player does: nothing yet (the NPC functions and
    // stalls come with their features).
    virtual int ProcessNpcFunc(uint64_t id) {
        (void)id;
        return 0;
    }
    int RunCmdEndCheckClickPlayerFunc(uint64_t id) {
        (void)id;
        return 0;
    }
    void ShowClickMark(const KVector3& point);
    void HideClickMark();
    // The pawn's attrition amount (what SpellAttrit takes off a cast).
    float m_fAttrition = 0.0f;

    // ---- the main player's messages (game server, route 3) ----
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
    float m_fSkillConfirmArea = 0.0f;  // the waiting skill's area radius
    KMenuItemData* m_pPlayerMenu = nullptr;
    KMenuItemData* m_pNpcMenu = nullptr;
    int32_t m_bSkipCursorUpdate = 0;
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
