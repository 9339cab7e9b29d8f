#pragma once
// KOrvansController: the controller every pawn shares. It owns the pawn's
// queue of commands (ControllerCmdBase), the chase record the run states
// read, the five pawn states of non-player pawns, and applies the server's
// move (35/1), start-attack (43/1) and stop-attack (43/2) records to its
// pawn (docs/pawns.md).
#include <cstdint>

#include "core/KVector.h"
#include "input/KControllerBase.h"
#include "core/KMath.h"
#include "pawn/ControllerCmd.h"
#include "pawn/PawnState.h"

class CMessageReader;
class GameClientBridge;
class KPawnBase;

// The one-byte pawn-state id of non-player pawns.
enum EPawnState : uint8_t {
    ePawnState_UpdatePos = 0,
    ePawnState_Motion = 1,
    ePawnState_Idle = 2,
    ePawnState_Dead = 3,
    ePawnState_Sitdown = 5,
    ePawnState_None = 6,  // no previous state
};

class alignas(64) KOrvansController : public KControllerBase {
public:
    // Distance results of the controllers, commands and states.
    static constexpr int kWithinRange = 200;
    static constexpr int kFarther = 201;
    // Queue flags of ControllerCmdBase::Init.
    static constexpr uint8_t kQueueRefuse = 0;
    static constexpr uint8_t kQueueAppend = 1;
    static constexpr uint8_t kQueueTemporary = 2;
    static constexpr uint8_t kQueueTarget = 3;
    static constexpr uint8_t kQueueDone = 4;
    static constexpr uint8_t kQueueEndTarget = 0x10;
    static constexpr uint8_t kQueueEndAll = 0x20;
    static constexpr uint8_t kQueueEndTemporary = 0x40;

    KOrvansController();
    ~KOrvansController() override;

    // ---- KControllerBase ----
    // Binds the five pawn states; the current state becomes Idle.
    int Init() override;
    // Deletes every queued command.
    void Destroy() override;
    // The current command's Process, then the current state's Process.
    void Tick(double dt) override;
    // Event 0: the pawn arrived; event 1: an attack or plain motion ended.
    int OnCommand(int32_t event, intptr_t param) override;

    // ---- the controller's own operations ----
    virtual KPawnBase* GetPawn() = 0;
    virtual void SetPawn(KPawnBase* pawn) = 0;
    // The server's records, read from the byte behind the object id: 0 when
    // applied, -1 when dropped (a short record with a log line).
    virtual int S2CSpawnMove(CMessageReader& record);
    virtual int S2CStartAtk(CMessageReader& record);
    virtual int S2CStopAtk(CMessageReader& record);
    virtual void MotionEnd(int32_t motion) { (void)motion; }
    virtual void ChangeDest(const KVector3& point, float speed);
    virtual void PawnMove(const KVector3& point, uint8_t range, float speed);
    virtual void StartAtk();
    virtual void IntoFightState(const KVector3& point, int32_t fight);
    virtual int NeedQue() { return m_bAttacking; }
    virtual int ExecuteCmd();
    virtual int GetNextCmd();
    virtual void ClearCmd();
    virtual int InsertCtrlCmd(ControllerCmdBase* command);
    virtual void ClearTargetCmd(KPawnBase* pawn);
    virtual uint8_t GetCurrentState() { return m_byCurState; }
    virtual int SetCurrentState(int32_t id, int32_t force, float param);
    virtual PawnStateBase* GetPawnState(uint8_t id);

    // A pawn of the world by its object id (kind code with all bits of
    // 0x11000000), or null.
    static KPawnBase* GetPawnByID(uint64_t id);
    // The bridge whose registry GetPawnByID searches when no message is
    // being dispatched (the game sets it once; tests set their own).
    static GameClientBridge* s_pBridge;

    // ---- the chase record ----
    void StartChase(uint64_t id, uint16_t range, ControllerCmdBase* command);
    void StartChasePos(float x, float y, uint16_t range, ControllerCmdBase* command);
    void StopChase(ControllerCmdBase* command);
    void SetChaseRange(uint16_t range) {
        m_wChaseRange = range;
        m_dwChaseRangeSq = static_cast<uint32_t>(range) * range;
    }

    ControllerCmdBase* GetCurCmd() const { return m_pCurCmd; }
    // The server's attack into the empty queue: InsertCtrlCmd's steps
    // without the command's allocation (S2CStartAtk).
    void RunAttackNow(MotionCmd& attack);
    const KVector<ControllerCmdBase*>& GetCmdQueue() const { return m_vecCmd; }

    // What the server's moves, updates and attacks use comes first, the
    // rest after it: with hundreds of controllers in the world (one per
    // NPC) a message then reads three of the controller's cache lines and
    // a derived controller's first line (an NPC's controller keeps its pawn
    // there), not every line of it. The class is aligned to the cache line
    // so that the split holds for every controller.
    int32_t m_bFightState = 0;
    int32_t m_bAttacking = 0;
    ControllerCmdBase* m_pCurCmd = nullptr;
    KVector<ControllerCmdBase*> m_vecCmd;  // oldest first; owned
    uint16_t m_wChaseRange = 0;
    uint32_t m_dwChaseRangeSq = 0;
    ControllerCmdBase* m_pChaseCmd = nullptr;
    PawnStateBase* m_pCurState = nullptr;
    uint8_t m_byPrevState = 0;
    uint8_t m_byCurState = 0;
    PawnState_UpdatePos m_UpdatePosState;
    PawnState_Idle m_IdleState;
    PawnState_Motion m_MotionState;
    int32_t m_bChase = 0;
    uint64_t m_ChaseTargetID = 0;
    float m_fChaseX = 0.0f;
    float m_fChaseY = 0.0f;
    PawnState_Dead m_DeadState;
    PawnState_Sitdown m_SitdownState;

protected:
    // Removes (without Exit) and deletes the head command.
    void DeleteHead(bool exit);
    // The pawn's position moved at once to a point (through its level).
    static void PlacePawn(KPawnBase* pawn, const KVector3& position);
};
