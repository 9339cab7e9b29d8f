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
    // The pawn's speed in units per second while running online.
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

// The states whose own behaviour comes with their features: they answer
// their id and keep the fields the controllers read.
class PlayerState_Attack : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 1; }
};
class PlayerState_AttackM : public PlayerState_Attack {};
class PlayerState_Dead : public PlayerStateBase {
public:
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
    int32_t GetStateId() override { return 5; }
};
class PlayerState_Talk : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 7; }
};
class PlayerState_Sitdown : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 8; }
    // The seated posture the server's change-state message carries.
    void SetParam(int32_t param) override { SetType(uint8_t(param)); }
    void SetType(uint8_t type) { m_bySitType = type; }
    uint8_t m_bySitType = 0;
};
class PlayerState_Pause : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 9; }
};
class PlayerState_Gather : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 10; }
    int32_t m_bFinished = 0;
    int32_t m_bBarShown = 0;
};
class PlayerState_Stall : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 11; }
};
class PlayerState_Logout : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 12; }
};
class PlayerState_Freeze : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 14; }
    void SetTimedEnd() {
        m_bTimed = 1;
        m_fTime = 0.0f;
    }
    int32_t m_bTimed = 0;
    int32_t m_nFreezeMotion = 0;
};
class PlayerState_PreStall : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 16; }
};
class PlayerState_StallBuy : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 17; }
};
class PlayerState_Cast : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 36; }
    uint8_t m_bySkillSlot = 0;  // the pawn's skill slot that casts
};
class PlayerState_Launch : public PlayerStateBase {
public:
    int32_t GetStateId() override { return 37; }
    uint8_t m_bySkillSlot = 0;
    int32_t m_bLaunchBar = 0;  // the launch shows its time bar
};
