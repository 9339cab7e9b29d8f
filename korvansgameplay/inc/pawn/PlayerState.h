#pragma once
// The player states of the player pawns' controllers (KPlayerController):
// one object per player-state id (EPLAYERSTATE), embedded in the
// controller, exactly one of them current and processed on every tick.
//
// Built: the base, the stand state (every finished action falls back to
// it), the run states (other players walk straight to the server's point;
// the main player plans a path over the walkable grid, walks it node by node
// and tells the server each leg), and the objects of every other id with the
// base behaviour and the fields the controllers read (docs/walking.md).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KPlayerBase;
class KPlayerController;
class KMainPlayerController;

class PlayerStateBase {
public:
    PlayerStateBase() = default;
    virtual ~PlayerStateBase() = default;
    PlayerStateBase(const PlayerStateBase&) = delete;
    PlayerStateBase& operator=(const PlayerStateBase&) = delete;

    // Stores the controller and its pawn.
    virtual void Init(KPlayerController* controller);
    // Clears m_fTime, m_fPassTime and m_fActTime.
    virtual void BeginState(float param);
    // The frame time in seconds.
    virtual void Process(double* dt) { (void)dt; }
    virtual void EndState() {}
    virtual void Interrupt() {}
    virtual void PlayMotionByState() {}
    virtual void OnMotionEnd(int32_t motion, const void* record) {
        (void)motion;
        (void)record;
    }
    // 1: the state may be left at any time.
    virtual int CanChange() { return 1; }
    virtual int32_t GetStateId() { return 2; }
    virtual void SetParam(int32_t param) { (void)param; }

    // The name of a state id ("EPS_Run" 0, "EPS_Atk" 1, "EPS_Stand" 2,
    // ...; "EPS_ForceState" 255) and 0; for an id without a name (4 and 9
    // included) the UI text 1251 and -1.
    static int FindPlayerStateString(int32_t id, KBasicString& out);

    float m_fTime = 0.0f;
    float m_fPassTime = 0.0f;
    KPlayerBase* m_pPawn = nullptr;
    KPlayerController* m_pController = nullptr;
    float m_fActTime = 0.0f;
};

// 2: standing; an idle motion every 20 to 30 seconds.
class PlayerState_Stand : public PlayerStateBase {
public:
    void BeginState(float param) override;
    void Process(double* dt) override;
    void PlayMotionByState() override;
    int32_t GetStateId() override { return 2; }
    float m_fIdleTimer = 0.0f;  // seconds until the next idle motion
};

// 0: another player walks straight to the destination the server gave.
class PlayerState_Run : public PlayerStateBase {
public:
    // The walk stops this close to a point (horizontal units).
    static constexpr float kStopDistance = 0.05f;
    // Offline every pawn runs at this speed (units per second).
    static constexpr float kOfflineSpeed = 45.0f;
    static constexpr int32_t kRunMotion = 108;

    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    void Interrupt() override;
    void PlayMotionByState() override;
    int32_t GetStateId() override { return 0; }
    // The destination changed (nothing for other players).
    virtual void ChangeDest() {}
    // 1 when the walk reached its goal.
    virtual int IsArrive();

    // One step toward (x, y, z) of at most dt seconds: the time the caller
    // may still use (0 when the step used it all or the walk stopped).
    double PlayerRun(float x, float y, float z, float stopDistance, double dt);
    // The run motion with its cycle time; raiseSlow lifts a speed below 10.
    void PlayRunMotion(bool raiseSlow);
    // The run cycle's time (motion 108's track time over the speed online);
    // false when the pawn has no run motion.
    bool RunCycleTime(bool raiseSlow, double& time) const;
    // The pawn's speed in units per second while running online (the riding
    // speed or the run rate, times the run factor).
    float RunSpeed() const;

    int32_t m_bStop = 0;
};

// 0 of the main player: plans a path, walks it and sends each leg (35/1).
class PlayerState_RunM : public PlayerState_Run {
public:
    static constexpr double kChaseUpdateTime = 0.35;
    static constexpr double kUpdateTime = 0.2;
    // The map whose two gate yards are crossed in a straight line.
    static constexpr uint32_t kStraightWalkMap = 1380000;

    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    void Interrupt() override;
    void ChangeDest() override;
    int IsArrive() override;

    // Turns a grid path (cells from S's to G's) into smoothed, pruned points
    // from the goal (element 0) to the start side (the last).
    void GeneratePathNode(KVector<KVector3>& out, const KVector3& start, const KVector3& goal,
                          const KVector<int32_t>& path);
    // Footprints along the nodes for the map windows; 'unused' is not read.
    void GenerateFootPrint(const KVector<KVector3>& nodes, const KVector3& unused, int32_t terrainWidth);
    // The minimap's footprint flag on.
    static void ShowMapFootPrint();
    // Fixes the goal, plans again when needed and sends the first leg (kind
    // 1 when forced, else 2).
    void ResetUpdateTimer(int32_t force);
    // On to the next node: 1 with its leg sent, 0 when it planned again.
    int GoNextStep();

    KVector3 m_vLastChaseGoal;
    KVector3 m_vNextPoint;
    KVector<KVector3> m_vecPathNode;  // 0 the goal ... the last m_vNextPoint
    KVector<KVector3> m_vecWaypoint;  // the goal of the current plan
    KVector<KVector3> m_vecFootPrint;
    KVector<float> m_vecFootPrintLen;
    double m_dUpdateTimer = 0.0;
    int32_t m_bNeedPath = 0;
    // The plan left no node (the goal is under the pawn): the walk counts as
    // arrived at the next Process, without a leg or a stop message.
    int32_t m_bArrivedNoPath = 0;

private:
    KMainPlayerController* MainController() const;
    // The goal of the walk now (chase target or commanded point): false
    // when the chased pawn is gone.
    bool CurrentGoal(KVector3& goal, bool& chasing);
};

// ---- attack, cast and launch (PlayerState_Fight.cpp) ----

// 1: one blow of a normal attack per entry, held for the attack interval.
// The blow order survives between entries, so consecutive blows walk through
// one order; a used-up order draws a new one (Platform::Rand).
class PlayerState_Attack : public PlayerStateBase {
public:
    static constexpr int32_t kFourBlowOrders = 24;
    static constexpr int32_t kTwoBlowOrders = 2;
    // The blow of order 'combo' at 'step' (motions 100 to 103).
    static int32_t FourBlowMotion(int32_t combo, int32_t step);
    static int32_t TwoBlowMotion(int32_t combo, int32_t step);

    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    int CanChange() override { return m_fActTime == 0.0f ? 1 : 0; }
    int32_t GetStateId() override { return 1; }
    // The next blow: the attack interval, then the motion of the order.
    void NextMotion();

    uint8_t m_byCombo = 0;
    uint8_t m_byComboStep = 0;

protected:
    // Step 3 of the blow choice: a used-up order draws a new one.
    void ResetOrderWhenUsedUp();
    bool UsesTwoBlowOrders() const;
};

// 1 of the main player: needs a motion focus (the attack's target); without
// one the state logs and the player stands. Keeps the focus at the end.
class PlayerState_AttackM : public PlayerState_Attack {
public:
    void BeginState(float param) override;
    void EndState() override {}
};

// 36: the cast of a skill slot, its time bar, and the rescale of the
// remaining time when the server changes the cast speed.
class PlayerState_Cast : public PlayerStateBase {
public:
    static constexpr uint8_t kNoSlot = 255;
    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    void Interrupt() override {
        if (m_bySkillSlot != kNoSlot && !m_bDone) m_bDone = 1;
    }
    int CanChange() override { return m_bySkillSlot == kNoSlot ? 1 : m_bDone; }
    int32_t GetStateId() override { return 36; }
    // Scales the remaining cast time; a result of 0 or less finishes it.
    void AdjustRemainTime(float factor);

    uint8_t m_bySkillSlot = kNoSlot;  // the pawn's skill slot that casts
    int32_t m_bDone = 0;
    int32_t m_bBarRescaled = 0;
    float m_fRescalePassTime = 0.0f;
    float m_fRescaleBarTime = 0.0f;
};

// 37: the launch (channel) of a skill slot for m_fTime seconds.
class PlayerState_Launch : public PlayerStateBase {
public:
    static constexpr uint8_t kNoSlot = 255;
    // A deity-key chip of kind 2 and this level makes the launch last this
    // many seconds (5 at level 1, 10 at level 98).
    static float DeityChipLaunchTime(int32_t level) { return float(level - 1) * 5.0f / 97.0f + 5.0f; }
    static bool IsDeityKeySkill(uint16_t skillId) { return (skillId & 0xF000) == 0x5000; }

    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    void Interrupt() override {
        if (m_bySkillSlot != kNoSlot && !m_bDone) m_bDone = 1;
    }
    int CanChange() override { return m_bySkillSlot == kNoSlot ? 1 : m_bDone; }
    int32_t GetStateId() override { return 37; }

    uint8_t m_bySkillSlot = kNoSlot;
    int32_t m_bLaunchBar = 0;  // the launch shows its time bar
    int32_t m_bDone = 0;
};

// ---- the other states (PlayerState_Other.cpp) ----

// 3: the body is laid down once the dying motion ended; message 1211 once
// per death; leaving declines a pending revive offer.
class PlayerState_Dead : public PlayerStateBase {
public:
    static constexpr uint32_t kDeathMessage = 1211;
    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    int32_t GetStateId() override { return 3; }
    int32_t m_bDeadMsgShown = 0;
};
class PlayerState_IBService : public PlayerStateBase {
public:
    // Leaves even the base times untouched.
    void BeginState(float param) override { (void)param; }
    int32_t GetStateId() override { return 4; }
};
class PlayerState_PC2PCTrade : public PlayerStateBase {
public:
    void BeginState(float param) override;
    int32_t GetStateId() override { return 5; }
};
class PlayerState_Talk : public PlayerStateBase {
public:
    void BeginState(float param) override;
    void EndState() override;
    int32_t GetStateId() override { return 7; }
};
// 8: seated (posture 0 on the ground, 1 the second); the local player's
// camera sinks toward the seated body, except for race 2.
class PlayerState_Sitdown : public PlayerStateBase {
public:
    static constexpr float kCameraSinkStep = 0.2f;
    void BeginState(float param) override;
    void Process(double* dt) override;
    void EndState() override;
    int32_t GetStateId() override { return 8; }
    // The seated posture the server's change-state message carries.
    void SetParam(int32_t param) override { SetType(uint8_t(param)); }
    // Shows a new posture with blending while current; otherwise only stored.
    void SetType(uint8_t type);
    uint8_t m_bySitType = 0;
    KVector3 m_vCamTarget;
    uint16_t m_wBone = 0;
    KVector3 m_vBonePos;
    float m_fCamHeight = 0.0f;

private:
    bool SinksCamera() const;
};
// 9: the pawn and its animation stop; a team member who does not lead is
// locked out of input.
class PlayerState_Pause : public PlayerStateBase {
public:
    static constexpr uint32_t kPauseMessage = 51016;
    void BeginState(float param) override;
    void EndState() override;
    int32_t GetStateId() override { return 9; }
};
class PlayerState_Gather : public PlayerStateBase {
public:
    static constexpr uint32_t kGatherDoneMessage = 2372;
    void BeginState(float param) override;
    void EndState() override;
    int32_t GetStateId() override { return 10; }
    void SetGatherFinished(int32_t finished);
    // The time bar the player opened for this state (a gathering, a grab)
    // is hidden when the state ends.
    void CloseTimeBarAtEnd() { m_bBarShown = 1; }
    int32_t m_bFinished = 0;
    int32_t m_bBarShown = 0;
};
class PlayerState_Stall : public PlayerStateBase {
public:
    void BeginState(float param) override;
    void EndState() override;
    int32_t GetStateId() override { return 11; }
};
class PlayerState_Logout : public PlayerStateBase {
public:
    void BeginState(float param) override;
    void EndState() override;
    int32_t GetStateId() override { return 12; }
};
// 14: a motion held until the next change, or for m_fTime when timed. The
// motion is "none" until a caller stores one: a freeze without it plays on
// whatever motion runs.
class PlayerState_Freeze : public PlayerStateBase {
public:
    static constexpr int32_t kNoMotion = -1;
    void BeginState(float param) override;
    void Process(double* dt) override;
    int32_t GetStateId() override { return 14; }
    // Ends the freeze once seconds have passed (0: on the next frame).
    void SetTimedEnd(float seconds = 0.0f) {
        m_bTimed = 1;
        m_fTime = seconds;
    }
    int32_t m_bTimed = 0;
    int32_t m_nFreezeMotion = kNoMotion;
};
class PlayerState_PreStall : public PlayerStateBase {
public:
    void BeginState(float param) override;
    int32_t GetStateId() override { return 16; }
};
class PlayerState_StallBuy : public PlayerStateBase {
public:
    void EndState() override;
    int32_t GetStateId() override { return 17; }
};
