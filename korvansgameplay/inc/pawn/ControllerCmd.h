#pragma once
// The commands a pawn controller queues (KOrvansController): one action
// each — walk to the server's point, play a motion, attack, hunt, cast. The
// controller executes the head of its queue, processes it every frame and
// deletes it when it is done (docs/pawns.md, "Commands").
#include <cstdint>

#include "core/KMath.h"

class KOrvansController;
class KPawnBase;

// Command types (GetType).
enum ECtrlCmdType : uint8_t {
    eCtrlCmd_Hunt = 0,
    eCtrlCmd_Move = 1,
    eCtrlCmd_UseSkill = 2,
    eCtrlCmd_UpdatePos = 3,
    eCtrlCmd_Motion = 4,
    eCtrlCmd_AutoRun = 6,
    eCtrlCmd_Atk = 7,
    eCtrlCmd_Follow = 11,
    eCtrlCmd_UseFurniture = 12,
    eCtrlCmd_Base = 13,
};

class ControllerCmdBase {
public:
    explicit ControllerCmdBase(KOrvansController* controller) : m_pController(controller) {}
    virtual ~ControllerCmdBase() = default;

    virtual uint8_t GetType() { return eCtrlCmd_Base; }
    // The queue flags (KOrvansController::kQueue...).
    virtual uint8_t Init() { return 1; }
    // 1 keep running, 0 finished or impossible.
    virtual int Execute() { return 1; }
    virtual void Interrupt() { m_bDone = 1; }
    virtual void Process(double dt) { (void)dt; }
    virtual void Exit() {}
    // Takes what it can of another command; answers a command type (0 here).
    virtual uint8_t Merge(ControllerCmdBase* other) { (void)other; return 0; }
    virtual int IsTargetPawn(KPawnBase* pawn) { (void)pawn; return 0; }
    virtual int ConfirmCmd(uint16_t serial) { return serial == m_wSerial ? 1 : 0; }

    // The pawn the bridge knows by the id, or null.
    static KPawnBase* CheckPawn(uint64_t id);
    // 201 when the pawn is farther than range from the point (horizontal,
    // single precision), 200 within; -1 without a controller.
    int CheckDistance(const KVector3& point, uint16_t range);
    KPawnBase* GetPawn() const;

    KOrvansController* m_pController = nullptr;
    uint16_t m_wSerial = 0;
    int32_t m_bDone = 0;
};

// Walks the pawn to the point the server gave (type 3).
class UpdatePosCmd : public ControllerCmdBase {
public:
    UpdatePosCmd(KOrvansController* controller, float speed, const KVector3& point, uint8_t range)
        : ControllerCmdBase(controller), m_fSpeed(speed), m_vPoint(point), m_byRange(range) {}
    uint8_t GetType() override { return eCtrlCmd_UpdatePos; }
    uint8_t Init() override;
    int Execute() override;
    // Answers the other command's type (0 for none) and changes nothing.
    uint8_t Merge(ControllerCmdBase* other) override { return other ? other->GetType() : 0; }
    // The point with its height (the collision map's, or the mean of the
    // pawn's and the ground under it): 1, or 0 without a pawn.
    int CheckPos(float x, float y);
    void UpateDest(float x, float y, uint8_t range, float speed);

    float m_fSpeed = 1.0f;
    KVector3 m_vPoint;
    uint8_t m_byRange = 0;
};

// Plays an attack (type 0) or a skill motion (type 1 held, type 2) (type 4).
class MotionCmd : public ControllerCmdBase {
public:
    static constexpr int32_t kAttack = 0;
    static constexpr int32_t kHeldSkillMotion = 1;
    static constexpr int32_t kSkillMotion = 2;

    MotionCmd(KOrvansController* controller, int32_t type) : ControllerCmdBase(controller), m_nType(type) {}
    uint8_t GetType() override { return eCtrlCmd_Motion; }
    uint8_t Init() override;
    // Init that hands back the pawn an attack's id names, the one its test
    // found (null for a motion, or when Init refused), for ExecuteOn.
    uint8_t Init(KPawnBase*& target);
    // Acts once and answers 0, so the command leaves the queue at once:
    // ExecuteOn with an attack's target looked up now.
    int Execute() override;
    // Execute on the target already looked up (an attack's; a motion's
    // step ignores it).
    int ExecuteOn(KPawnBase* target);
    int IsTargetPawn(KPawnBase* pawn) override;

    KVector3 m_vPoint;
    uint8_t m_byMotion = 0;
    uint8_t m_bySecondMotion = 0;
    int32_t m_nType = kAttack;
    uint8_t m_byAtkKind = 0;
    uint32_t m_dwAtkValue = 0;
    uint64_t m_TargetID = 0;
    int32_t m_bSkill = 0;

private:
    // An attack's step of ExecuteOn past its pawn test: the attacking pawn
    // (not null, the command not done) on the target (null: none found).
    int AttackOn(KPawnBase* pawn, KPawnBase* target);
};

// A player's attack on a target, waiting while an attack still plays (type 7).
class AtkCmd : public ControllerCmdBase {
public:
    AtkCmd(KOrvansController* controller, uint8_t kind, uint32_t value, uint64_t target)
        : ControllerCmdBase(controller), m_nAtkKind(kind), m_dwAtkValue(value), m_TargetID(target) {}
    uint8_t GetType() override { return eCtrlCmd_Atk; }
    // 3 for a player's controller, else 0.
    uint8_t Init() override;
    int Execute() override;
    int32_t m_nAtkKind = 0;
    uint32_t m_dwAtkValue = 0;
    uint64_t m_TargetID = 0;
};

// ---- the main player's hunt and walking commands (ControllerCmd_Walk.cpp) ----
// They run in the main player's controller (KMainPlayerController), whose
// temporary and target slots their Init results address.
class KMainPlayerController;
class KLevelBase;

// Attacks an enemy until the server or the player stops it (type 0): walks
// into reach, then holds the attacking flag. The start-attack request and
// the hostility test come with the fight.
class HuntCmd : public ControllerCmdBase {
public:
    HuntCmd(KOrvansController* controller, uint64_t target) : ControllerCmdBase(controller), m_TargetID(target) {}
    uint8_t GetType() override { return eCtrlCmd_Hunt; }
    // 0x43 with the target as the pawn's enemy; 0 (done) without target.
    uint8_t Init() override;
    int Execute() override;
    // The hunt keeps running.
    void Interrupt() override {}
    void Exit() override;
    int IsTargetPawn(KPawnBase* pawn) override;
    int IsAttacking() const { return m_bAttacking; }

    uint64_t m_TargetID = 0;
    int32_t m_bAttacking = 0;
};

// The main player casts a skill, walking into range first when needed
// (type 2): Init sends a cast that may go at once (4), or keeps the command
// in the temporary slot (2) to walk into range or, for a ground skill, to
// wait for the clicked point; Execute casts once the caster is in range.
struct SSkillAttr;
class UseSkillCmd : public ControllerCmdBase {
public:
    UseSkillCmd(KOrvansController* controller, uint16_t skillId, uint8_t level, int32_t option, uint64_t target)
        : ControllerCmdBase(controller), m_wSkillID(skillId), m_byLevel(level), m_nOption(option),
          m_TargetID(target) {}
    uint8_t GetType() override { return eCtrlCmd_UseSkill; }
    uint8_t Init() override;
    int Execute() override;
    void Interrupt() override;
    void Exit() override;
    // 1 for every target type but a ground point (4); for the ground point
    // 11 while it waits for the click, 7 out of cast range, 8 inside the
    // minimum distance, 20 when the path or the cell is forbidden.
    int CheckSkillTarget(const SSkillAttr* skill);
    // The clicked ground point (a charge's point held to the ground radius).
    void SetTargetPos(float x, float y);
    // The caster when the friendly skill may not aim at the target.
    KPawnBase* FriendlyFallback(KPawnBase* target) const;
    // Whom a skill of the caster's aims at when the target pawn is chosen:
    // for a friendly skill (target types 0 and 1, team or non-hostile flag,
    // outside regions 1 and 2) the caster itself where the target may not
    // take it, else the target. The shortcut bar's state uses it too.
    static KPawnBase* SkillAimFor(const SSkillAttr& skill, KPawnBase* caster, KPawnBase* target);

    KPawnBase* m_pCaster = nullptr;
    uint16_t m_wSkillID = 0;
    uint8_t m_byLevel = 0;
    int32_t m_nOption = 0;
    uint64_t m_TargetID = 0;
    float m_fTargetX = 0.0f;
    float m_fTargetY = 0.0f;
    SSkillAttr* m_pSkill = nullptr;  // the skill table's record
    int32_t m_bWaiting = 0;

private:
    KMainPlayerController* Main() const;
    // Stops the chase, stands a running caster and sends the cast: 0.
    int Cast();
};

// Walks to a clicked ground point (type 1). While the player is busy it
// first asks the server to stop the attack (43/2 kind 0 with a serial) and
// waits for the stop-attack message that carries the serial.
class MoveCmd : public ControllerCmdBase {
public:
    MoveCmd(KOrvansController* controller, const KVector3& point) : ControllerCmdBase(controller), m_vPoint(point) {}
    uint8_t GetType() override { return eCtrlCmd_Move; }
    uint8_t Init() override;
    int Execute() override;
    void Interrupt() override {}
    void Exit() override;
    // This command's point becomes the other's when it is a MoveCmd too;
    // answers this command's type either way.
    uint8_t Merge(ControllerCmdBase* other) override;
    // 1 for this command's serial (the walk may start), else 0.
    int ConfirmCmd(uint16_t serial) override;

    int32_t m_bConfirmPending = 0;
    KVector3 m_vPoint;

private:
    KMainPlayerController* Main() const;
    // The enemy goes (with tellServer the server hears 43/0 mode 1); an enemy
    // that is the target keeps the target mark only.
    void DropEnemy(int32_t tellServer);
};

// Walks to a player, NPC, crystal or interactive actor and uses it (type 6).
class AutoRunCmd : public ControllerCmdBase {
public:
    AutoRunCmd(uint64_t target, uint16_t range, uint8_t approach, KOrvansController* controller, uint8_t inFront)
        : ControllerCmdBase(controller), m_TargetID(target), m_wRange(range), m_byApproach(approach),
          m_byInFront(inFront) {}
    uint8_t GetType() override { return eCtrlCmd_AutoRun; }
    uint8_t Init() override { return m_pController ? 0x43 : 0; }
    int Execute() override;
    void Exit() override;

    uint64_t m_TargetID = 0;
    uint16_t m_wRange = 0;
    uint8_t m_byApproach = 0;
    uint8_t m_byInFront = 0;
};

// Walks to a ghost NPC and, within 25 units of its edge, asks it to talk
// (its click script); type 6 as AutoRunCmd, in the target slot.
class TalkGhostCmd : public ControllerCmdBase {
public:
    TalkGhostCmd(KOrvansController* controller, uint64_t ghost) : ControllerCmdBase(controller), m_GhostID(ghost) {}
    uint8_t GetType() override { return eCtrlCmd_AutoRun; }
    uint8_t Init() override;
    int Execute() override;
    void Exit() override;

    uint64_t m_GhostID = 0;
    KVector3 m_vGhostPos;
    // The gap (distance less both collision radii) that starts the talk.
    static constexpr float kTalkGap = 25.0f;
};

// Walks to a piece of guild furniture and uses it (mode 1, within 1 unit)
// or attacks it (mode 2, within 20); type 12, in the temporary slot.
class UseFurnitureCmd : public ControllerCmdBase {
public:
    UseFurnitureCmd(KOrvansController* controller, const KVector3& point, int32_t furnitureId, int32_t mode)
        : ControllerCmdBase(controller), m_vPoint(point), m_nFurnitureID(furnitureId), m_nMode(mode) {}
    uint8_t GetType() override { return eCtrlCmd_UseFurniture; }
    uint8_t Init() override;
    int Execute() override;

    KVector3 m_vPoint;
    int32_t m_nFurnitureID = -1;
    int32_t m_nMode = 0;
};

// Follows another pawn while it stays within the follow range (type 11).
class FollowCmd : public ControllerCmdBase {
public:
    FollowCmd(KOrvansController* controller, uint64_t target) : ControllerCmdBase(controller), m_TargetID(target) {}
    uint8_t GetType() override { return eCtrlCmd_Follow; }
    uint8_t Init() override;
    int Execute() override;
    void Process(double dt) override;
    void Exit() override;

    // near + (far - near) x the view-distance factor + 50, of the level's
    // view distances (250 and 400 without a level).
    static float FollowRange(const KLevelBase* level, float viewFactor);
    // The range of the pawn's level with the graphic option's factor.
    float CurrentRange() const;

    uint64_t m_TargetID = 0;
};
