#pragma once
// The five pawn states of non-player pawns, embedded in their controller:
// UpdatePos (walks to the destination), Motion (an attack or skill
// motion), Idle (idle motions 105 and 106 as the draws say), Dead and
// Sitdown (docs/pawns.md, "Pawn states").
#include <cstdint>

#include "core/KMath.h"

class KOrvansController;
class KPawnBase;

class PawnStateBase {
public:
    virtual ~PawnStateBase() = default;
    // Stores the controller and its pawn (nothing for a null controller).
    virtual void Init(KOrvansController* controller);
    virtual void Reset() {}
    // 1 when the state accepts.
    virtual int BeginState(uint8_t previous) { (void)previous; return 1; }
    virtual void EndState(uint8_t next) { (void)next; }
    // Counts the timer down (not below 0).
    virtual void Process(double dt);

    // One step toward the destination: 200 arrived, 201 moved on, -1 the
    // step would leave the map.
    int PawnRun(const KVector3& dest, float range, double dt, float factor);
    // Horizontal unit direction and distance to the destination: 201 when
    // range < distance, else 200.
    int CheckDifference(const KVector3& dest, float range, KVector3& direction, float& distance);

    KOrvansController* m_pController = nullptr;
    KPawnBase* m_pPawn = nullptr;
    float m_fTimer = 0.0f;
    int32_t m_nMotionID = 109;
};

class PawnState_UpdatePos : public PawnStateBase {
public:
    int BeginState(uint8_t previous) override;
    void Process(double dt) override;
    void RunMotion();
};

class PawnState_Motion : public PawnStateBase {
public:
    PawnState_Motion() { m_nMotionID = 105; }
    int BeginState(uint8_t previous) override;
    void EndState(uint8_t next) override;
    void Process(double dt) override;
    int32_t m_bAttack = 0;
    int32_t m_bHold = 0;
};

class PawnState_Idle : public PawnStateBase {
public:
    // How far below its point an idling pawn looks for the ground it drops
    // onto (KActor::FallingDown).
    static constexpr float kIdleFallReach = 5000.0f;
    int BeginState(uint8_t previous) override;
    void Process(double dt) override;
    virtual void NextMotion();
    float m_fIdleValue = 5.0f;  // not read
    int32_t m_bGuard = 0;
};

class PawnState_Dead : public PawnStateBase {
public:
    // The game message of a fallen enemy of the local player.
    static constexpr uint32_t kFallenEnemyMessage = 58001;
    int BeginState(uint8_t previous) override;
    // True for an NPC or pet (a monster or a function NPC by its kind byte)
    // that is the local player's enemy.
    static bool IsLocalPlayersFallenEnemy(KPawnBase* pawn);
    void Process(double dt) override { (void)dt; }
};

class PawnState_Sitdown : public PawnState_Idle {
public:
    void Process(double dt) override { (void)dt; }
    void NextMotion() override;
};
