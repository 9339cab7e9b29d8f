/*
 * Drives one pawn through a queue of commands and a set of state objects, and turns the server's
 * move and attack records into commands. The queue owns its commands. A command whose Execute
 * answers 1 stays queued and becomes the current one, while one that finishes at once is ended and
 * deleted. Each tick runs the current command first and the current state after it; when a
 * finished command leaves nothing to run, the pawn goes idle. Callbacks of commands and states can
 * come back into the controller, so pointers and counts are read again after them.
 */
#include "pawn/KOrvansController.h"

#include "base/PlayerPetHooks.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "core/LogManager.h"
#include "MessageReader.h"
#include "pawn/FightMessages.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPet.h"
#include "pawn/MoveMessages.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "base/KPlayerFace.h"

GameClientBridge* KOrvansController::s_pBridge = nullptr;

namespace {

// A short record of a controller handler: dropped with the bridge's line.
// Sizes count the payload with the 8-byte object id in front of the record.
int DropShortControllerRecord(const char16_t* receiver, uint8_t byCmdType, int32_t recordLength, int32_t needed) {
    // Both lengths grow by the same 8 bytes, so the shortfall stays right: a record of 5 bytes
    // that needs 9 is reported as 13 of 17.
    return GameMessageReceivers::DropShortPayload(receiver, byCmdType, recordLength + 8, needed + 8);
}

// Height is left out and no root is taken, so callers compare with squared limits: 900 stands for
// a distance of 30.
float HorizontalDistanceSq(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float DistanceSq3(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A pet keeps the id of the pawn it fights (what its bot's skills aim by):
// the server's attack and stop-attack records name it.
void CopyPetEnemyID(KPawnBase* pawn, uint64_t id) {
    // The cheap kind test comes first, so the cast is paid for pets alone.
    if (pawn->GetActorKind() != KPawnBase::kPetActorKind) return;
    if (auto* pet = dynamic_cast<KPet*>(pawn)) pet->m_qwEnemyID = id;
}

}  // namespace

KOrvansController::KOrvansController() = default;

// Commands still queued are freed without Interrupt or Exit. After Destroy the queue is empty, so
// nothing is deleted twice.
KOrvansController::~KOrvansController() {
    for (int32_t i = 0; i < m_vecCmd.Count(); ++i) delete m_vecCmd[i];
    m_vecCmd.Resize(0);
}

// Must run before the first Tick or state change, because the states get their controller here.
// Idle is entered by assignment alone: its BeginState is not called.
int KOrvansController::Init() {
    K_GUARD_BEGIN
    m_UpdatePosState.Init(this);
    m_MotionState.Init(this);
    m_DeadState.Init(this);
    m_IdleState.Init(this);
    m_SitdownState.Init(this);
    m_pCurState = &m_IdleState;
    m_byPrevState = ePawnState_None;
    m_byCurState = ePawnState_Idle;
    return 0;
    K_GUARD_END(u"KOrvansController::Init")
}

void KOrvansController::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecCmd.Count(); ++i) delete m_vecCmd[i];
    m_vecCmd.Resize(0);
    m_pCurCmd = nullptr;
    K_GUARD_END(u"KOrvansController::Destroy")
}

// The command leaves the queue and m_pCurCmd before its Exit runs, so code that Exit calls back
// into no longer finds it. With exit false it is deleted without being told.
void KOrvansController::DeleteHead(bool exit) {
    K_GUARD_BEGIN
    if (m_vecCmd.Count() == 0) return;
    ControllerCmdBase* head = m_vecCmd[0];
    m_vecCmd.EraseAt(0);
    if (m_pCurCmd == head) m_pCurCmd = nullptr;
    if (exit) head->Exit();
    delete head;
    K_GUARD_END(u"KOrvansController::DeleteHead")
}

void KOrvansController::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_pCurCmd) {
        m_pCurCmd->Process(dt);
        // Process may have cleared the queue and the current command with it, so the pointer is
        // tested again before m_bDone is read.
        if (m_pCurCmd && m_pCurCmd->m_bDone) {
            DeleteHead(true);
            // GetNextCmd has already executed the command it picks; idle is set only when none of
            // the rest stayed.
            if (GetNextCmd() != 1) SetCurrentState(ePawnState_Idle, 1, 0.0f);
        }
    }
    // Runs after the command, so a state the command has just chosen gets its first step in the
    // same frame.
    if (m_pCurState) m_pCurState->Process(dt);
    K_GUARD_END(u"KOrvansController::Tick")
}

// Event 0 is passed to the pawn before the queue goes on; event 1 ends the attack mark that
// StartAtk set. Both execute the current command again, or the head if there is none, and fall
// back to idle when nothing runs. Other events are ignored.
int KOrvansController::OnCommand(int32_t event, intptr_t param) {
    K_GUARD_BEGIN
    (void)param;
    if (event == 0) {
        if (KPawnBase* pawn = GetPawn()) pawn->OnEvent(0);
        if (ExecuteCmd() == 0) SetCurrentState(ePawnState_Idle, 1, 0.0f);
    } else if (event == 1) {
        m_bAttacking = 0;
        if (ExecuteCmd() == 0) SetCurrentState(ePawnState_Idle, 1, 0.0f);
    }
    return 0;
    K_GUARD_END(u"KOrvansController::OnCommand")
}

// Takes ownership on every path: the command ends up queued or deleted, so the caller must not
// touch the pointer afterwards. The answer is -1 for null or a refusal, and 0 otherwise, even if
// the command has already finished.
int KOrvansController::InsertCtrlCmd(ControllerCmdBase* command) {
    K_GUARD_BEGIN
    if (!command) return -1;
    const uint8_t flags = command->Init();
    // A refused command never ran, so it is deleted without Exit.
    if (flags == kQueueRefuse) {
        delete command;
        return -1;
    }
    if (m_vecCmd.Count() == 0) {
        // Executed before it is queued: during Execute the queue still counts 0.
        if (command->Execute() == 1) {
            m_vecCmd.PushBack(command);
            m_pCurCmd = command;
        } else {
            command->Exit();
            delete command;
        }
        return 0;
    }
    // Without the end-all flag the command waits at the back and is not executed until those
    // before it are gone.
    if (!(flags & kQueueEndAll)) {
        m_vecCmd.PushBack(command);
        return 0;
    }
    // The count is read anew each round, so a command that Interrupt or Exit adds to the queue is
    // ended too. Each one is unlinked first, for the same reason as in DeleteHead.
    while (m_vecCmd.Count() > 0) {
        ControllerCmdBase* old = m_vecCmd[0];
        m_vecCmd.EraseAt(0);
        if (m_pCurCmd == old) m_pCurCmd = nullptr;
        old->Interrupt();
        old->Exit();
        delete old;
    }
    if (command->Execute() == 1) {
        m_pCurCmd = command;
        m_vecCmd.PushBack(command);
    } else {
        m_pCurCmd = nullptr;
        command->Exit();
        delete command;
    }
    return 0;
    K_GUARD_END(u"KOrvansController::InsertCtrlCmd")
}

// InsertCtrlCmd's steps for an attack into the empty queue. An attack acts
// in Execute and answers 0, so it leaves at once: it runs from the caller's
// frame, without an allocation per server attack. Were it to answer 1, it
// would be queued as InsertCtrlCmd queues it. The target Init found is the
// one the attack runs on (nothing runs between the two), so it is looked up
// once.
void KOrvansController::RunAttackNow(MotionCmd& attack) {
    K_GUARD_BEGIN
    KPawnBase* target = nullptr;
    if (attack.Init(target) == kQueueRefuse) return;
    if (attack.ExecuteOn(target) == 1) {
        // The queue deletes what it holds and the attack lives in the caller's frame, so a heap
        // copy has to take its place.
        auto* queued = new MotionCmd(attack);
        m_vecCmd.PushBack(queued);
        m_pCurCmd = queued;
        return;
    }
    attack.Exit();
    K_GUARD_END(u"KOrvansController::RunAttackNow")
}

// Answers 1 while something is left to do and 0 when the caller should go idle. It may execute a
// command that has already run, as OnCommand and PawnMove do to set it going again.
int KOrvansController::ExecuteCmd() {
    K_GUARD_BEGIN
    if (m_vecCmd.Count() == 0) return 0;
    if (!m_pCurCmd) m_pCurCmd = m_vecCmd[0];
    if (m_pCurCmd->Execute() != 1) {
        DeleteHead(true);
        // A nonzero NeedQue keeps the answer at 1 even though no next command stayed.
        if (GetNextCmd() != 1 && NeedQue() == 0) return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvansController::ExecuteCmd")
}

// Executes the head and drops it for as long as the answer is 0. With three queued and the first
// two answering 0, both are deleted and the third becomes current.
int KOrvansController::GetNextCmd() {
    K_GUARD_BEGIN
    if (m_vecCmd.Count() == 0) {
        m_pCurCmd = nullptr;
        return 0;
    }
    ControllerCmdBase* head = m_vecCmd[0];
    if (head->Execute() == 0) {
        DeleteHead(true);
        return GetNextCmd();
    }
    // Execute may have changed the queue, so the head is read again instead of using the pointer
    // from above.
    if (m_vecCmd.Count() > 0) m_pCurCmd = m_vecCmd[0];
    return 1;
    K_GUARD_END(u"KOrvansController::GetNextCmd")
}

// Drops everything silently, without Interrupt or Exit, and leaves the state as it is; the caller
// has to give the pawn something to do next. The chase command is forgotten too, since it may be
// one of those just deleted.
void KOrvansController::ClearCmd() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecCmd.Count(); ++i) delete m_vecCmd[i];
    // The queue keeps its storage: a pawn's queue empties and fills again
    // with every server move and attack.
    while (m_vecCmd.Count() > 0) m_vecCmd.EraseAt(m_vecCmd.Count() - 1);
    m_pCurCmd = nullptr;
    m_pChaseCmd = nullptr;
    K_GUARD_END(u"KOrvansController::ClearCmd")
}

void KOrvansController::ClearTargetCmd(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (m_vecCmd.Count() == 0) return;
    // Runs from the back, so erasing an entry does not shift those still to be looked at.
    for (int32_t i = m_vecCmd.Count() - 1; i >= 0; --i) {
        // The callbacks below can shorten the queue: if four entries become one while i is 3, then
        // 2 and 1 are skipped and 0 is still checked.
        if (i >= m_vecCmd.Count()) continue;
        ControllerCmdBase* command = m_vecCmd[i];
        if (!command->IsTargetPawn(pawn) || !pawn || !ControllerCmdBase::CheckPawn(pawn->GetObjectID())) continue;
        command->Interrupt();
        command->Exit();
        if (m_pCurCmd == command) m_pCurCmd = nullptr;
        // Interrupt and Exit may have changed the queue: find it again.
        for (int32_t k = 0; k < m_vecCmd.Count(); ++k)
            if (m_vecCmd[k] == command) {
                m_vecCmd.EraseAt(k);
                break;
            }
        delete command;
    }
    // If the current command was among those removed, the next one starts now; a current command
    // aimed elsewhere goes on undisturbed.
    if (!m_pCurCmd) {
        GetNextCmd();
        if (m_vecCmd.Count() == 0) SetCurrentState(ePawnState_Idle, 1, 0.0f);
    }
    K_GUARD_END(u"KOrvansController::ClearTargetCmd")
}

// An id without a case gets the idle state, so the result is never null.
PawnStateBase* KOrvansController::GetPawnState(uint8_t id) {
    K_GUARD_BEGIN
    switch (id) {
        case ePawnState_UpdatePos: return &m_UpdatePosState;
        case ePawnState_Motion: return &m_MotionState;
        case ePawnState_Dead: return &m_DeadState;
        case ePawnState_Sitdown: return &m_SitdownState;
        default: return &m_IdleState;
    }
    K_GUARD_END(u"KOrvansController::GetPawnState")
}

// Without force, asking for the state already held answers -1 and changes nothing. With force the
// same state is ended and begun again, which is how an attack restarts the motion state.
int KOrvansController::SetCurrentState(int32_t id, int32_t force, float param) {
    K_GUARD_BEGIN
    (void)param;
    if (id == m_byCurState && !force) return -1;
    PawnStateBase* state = GetPawnState(static_cast<uint8_t>(id));
    if (!state) return -1;
    PawnStateBase* previous = m_pCurState;
    // Ids and pointer are switched before EndState and BeginState, so both already see the new
    // state as current. EndState is told the id to come, BeginState the id left behind.
    m_byPrevState = m_byCurState;
    m_byCurState = static_cast<uint8_t>(id);
    m_pCurState = state;
    if (previous) previous->EndState(static_cast<uint8_t>(id));
    // A state that refuses to begin gives way to idle. Idle itself has to answer 1, or this call
    // would repeat without end.
    if (state->BeginState(m_byPrevState) != 1) SetCurrentState(ePawnState_Idle, 1, 0.0f);
    // The summoned pet's sit button follows its state: a pet whose pawn is
    // the one the local player's pet id leads to.
    if (KPawnBase* pawn = GetPawn(); pawn && pawn->GetActorKind() == KPawnBase::kPetActorKind)
        if (const KPlayerFace main = KPlayerFace::MainPlayer();
            main && main.GetOnDutyPetActorID() && GetPawnByID(main.GetOnDutyPetActorID()) == pawn)
            SPlayerPetHooks::RefreshBotSitButton();
    return 0;
    K_GUARD_END(u"KOrvansController::SetCurrentState")
}

KPawnBase* KOrvansController::GetPawnByID(uint64_t id) {
    K_GUARD_BEGIN
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    // The bridge now dispatching a message comes first; the shared one serves calls from outside a
    // dispatch, such as Tick.
    if (!bridge) bridge = s_pBridge;
    if (!bridge || id == 0) return nullptr;
    KActor* actor = nullptr;
    // The id goes in as its low and high halves: 0x0000000200000005 is looked up as 5 and 2.
    bridge->FindKActor(static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32), &actor);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return nullptr;
    return KPawnBase::FromActor(actor);
    K_GUARD_END(u"KOrvansController::GetPawnByID")
}

// Keeps the target's id, not its pointer, so the chase does not hold on to a pawn that may be
// destroyed. An id that leads to no pawn leaves a running chase untouched.
void KOrvansController::StartChase(uint64_t id, uint16_t range, ControllerCmdBase* command) {
    K_GUARD_BEGIN
    if (!GetPawnByID(id)) return;
    m_pChaseCmd = command;
    m_fChaseX = 0.0f;
    m_fChaseY = 0.0f;
    SetChaseRange(range);
    m_ChaseTargetID = id;
    m_bChase = 1;
    K_GUARD_END(u"KOrvansController::StartChase")
}

void KOrvansController::StartChasePos(float x, float y, uint16_t range, ControllerCmdBase* command) {
    K_GUARD_BEGIN
    m_pChaseCmd = command;
    m_fChaseX = x;
    m_fChaseY = y;
    // A zero id marks a chase to a point; StartChase in turn zeroes the point, so one goal does
    // not linger beside the other.
    m_ChaseTargetID = 0;
    SetChaseRange(range);
    m_bChase = 1;
    K_GUARD_END(u"KOrvansController::StartChasePos")
}

void KOrvansController::StopChase(ControllerCmdBase* command) {
    // Only the command that started the chase can stop it: a late Exit of an older command must
    // not end a newer one's chase.
    K_GUARD_BEGIN
    if (m_pChaseCmd != command) return;
    m_fChaseX = 0.0f;
    m_fChaseY = 0.0f;
    m_ChaseTargetID = 0;
    m_wChaseRange = 0;
    m_dwChaseRangeSq = 0;
    m_bChase = 0;
    K_GUARD_END(u"KOrvansController::StopChase")
}

void KOrvansController::StartAtk() {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!pawn) return;
    m_bAttacking = 1;
    // Timer and attack mark are set before the state change, so they are in place when BeginState
    // runs.
    m_MotionState.m_fTimer = pawn->GetAtkInterval();
    m_MotionState.m_bAttack = 1;
    SetCurrentState(ePawnState_Motion, 1, 0.0f);
    K_GUARD_END(u"KOrvansController::StartAtk")
}

void KOrvansController::IntoFightState(const KVector3& point, int32_t fight) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    // Height counts here, and 2500 is 50 squared: an offset of (30, 40, 0) gives exactly 2500 and
    // moves the pawn, anything nearer leaves it. The fight mark below is set either way.
    if (pawn && !pawn->m_bKnockBack && DistanceSq3(pawn->m_Pos, point) >= 2500.0f) PawnMove(point, 1, 2.0f);
    m_bFightState = fight;
    K_GUARD_END(u"KOrvansController::IntoFightState")
}

void KOrvansController::PlacePawn(KPawnBase* pawn, const KVector3& position) {
    K_GUARD_BEGIN
    if (pawn->m_pLevel) pawn->m_pLevel->MoveKActorPos(pawn, position);
    else pawn->SetPosition(position);
    K_GUARD_END(u"KOrvansController::PlacePawn")
}

void KOrvansController::ChangeDest(const KVector3& point, float speed) {
    K_GUARD_BEGIN
    (void)speed;
    KPawnBase* pawn = GetPawn();
    if (!pawn) return;
    // A point outside the map is ignored there and the old destination stays, but the state change
    // below still happens.
    pawn->SetDestPosition(point);
    if (GetCurrentState() != ePawnState_UpdatePos) SetCurrentState(ePawnState_UpdatePos, 1, 0.0f);
    K_GUARD_END(u"KOrvansController::ChangeDest")
}

void KOrvansController::PawnMove(const KVector3& point, uint8_t range, float speed) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!pawn) return;
    const int32_t count = m_vecCmd.Count();
    // A move already last in the queue is given the new point, so a run of server moves does not
    // pile up.
    if (count > 0 && m_vecCmd[count - 1]->GetType() == eCtrlCmd_UpdatePos) {
        static_cast<UpdatePosCmd*>(m_vecCmd[count - 1])->UpateDest(point.x, point.y, range, speed);
        // Executed again only when it is the sole command; behind others the new point waits its
        // turn.
        if (m_vecCmd.Count() == 1 && ExecuteCmd() == 0) SetCurrentState(ePawnState_Idle, 1, 0.0f);
        return;
    }
    InsertCtrlCmd(new UpdatePosCmd(this, speed, KVector3{point.x, point.y, pawn->m_Pos.z}, range));
    K_GUARD_END(u"KOrvansController::PawnMove")
}

int KOrvansController::S2CSpawnMove(CMessageReader& record) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KOrvansController::S2CSpawnMove";
    // Taken before Read, which consumes the record.
    const int32_t length = static_cast<int32_t>(record.Remaining());
    SSpawnMoveRecord move;
    if (!move.Read(record)) return DropShortControllerRecord(kReceiver, 1, length, LeastRecordBytes<SSpawnMoveRecord>());
    const uint8_t kind = move.byKind, range = move.byRange;
    const uint16_t curX = move.wStartX, curY = move.wStartY, dstX = move.wTargetX, dstY = move.wTargetY;
    KPawnBase* pawn = GetPawn();
    if (!pawn) return -1;
    if (!pawn->m_pLevel || !pawn->m_pLevel->m_pTerrain) return -1;
    const KTerrain* terrain = pawn->m_pLevel->m_pTerrain;
    const int32_t width = terrain->m_nTerrainWidth, height = terrain->m_nTerrainHeight;
    // Record coordinates are eighths of a map unit. With a width of 512, 4100 / 8 gives 512 and
    // passes, while 4104 / 8 gives 513 and drops the move.
    if (curX / 8 > width || dstX / 8 > width || curY / 8 > height || dstY / 8 > height) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13,
                                            u"KOrvansController::S2CSpawnMove point (%d, %d) to (%d, %d) "
                                            u"outside the map, move dropped\n",
                                            curX / 8, curY / 8, dstX / 8, dstY / 8);
        return -1;
    }
    const int32_t hw = width / 2, hh = height / 2;
    // World coordinates have their origin at the map's centre: for a width of 512, 2052 becomes
    // 256.5 - 256 = 0.5. The float division keeps the fraction that the check above cuts off.
    const KVector3 start{curX / 8.0f - hw, curY / 8.0f - hh, pawn->m_Pos.z};
    const KVector3 dest{dstX / 8.0f - hw, dstY / 8.0f - hh, 0.0f};
    KLevelBase* level = pawn->m_pLevel;
    if (kind != 4 && kind != 5) {
        const float d2 = HorizontalDistanceSq(pawn->m_Pos, start);
        float speed = 1.0f;
        // The further the pawn is from the server's start point, the faster it walks to catch up.
        // Limits are squared: 20 units off gives 400 and speed 2, 40 off gives 1600 and speed 3,
        // and from 50 on it is placed there instead.
        if (d2 < 200.0f) speed = 1.0f;
        else if (d2 < 900.0f) speed = 2.0f;
        else if (d2 < 2500.0f) speed = 3.0f;
        else {
            KVector3 here = pawn->m_Pos;
            KVector3 there = start;
            level->GetCollisionMapZValue(here);
            if (!level->GetCollisionMapZValue(there)) there.z = pawn->m_Pos.z;
            // The height is the mean of the ground at both ends: 10 here and 20 there put the pawn
            // at 15.
            PlacePawn(pawn, KVector3{start.x, start.y, (here.z + there.z) * 0.5f});
            speed = 1.0f;
        }
        PawnMove(dest, range, speed);
        return 0;
    }
    // Kinds 4 and 5 jump towards the start point, but only as far as the walkable line reaches.
    // Kind 4 then stands idle; kind 5 walks on to the target.
    KVector3 flash = terrain->GetFarestWalkablePosOnLine(pawn->m_Pos, start, pawn->GetWalkableLevel(),
                                                         pawn->GetWalkableMask(), 0);
    level->GetCollisionMapZValue(flash);
    if (flash.x != pawn->m_Pos.x || flash.y != pawn->m_Pos.y) {
        KVector3 here = pawn->m_Pos;
        level->GetCollisionMapZValue(here);
        flash.z = (flash.z + here.z) * 0.5f;
        PlacePawn(pawn, flash);
    }
    if (kind == 4) {
        // The server's flash ends a local player's locked move: input again.
        if (pawn->m_bMainPlayer && CInputManager::Exists()) CInputManager::Instance()->LockSwitch(0);
        SetCurrentState(ePawnState_Idle, 1, 0.0f);
        return 0;
    }
    PawnMove(dest, range, 1.0f);
    return 0;
    K_GUARD_END(u"KOrvansController::S2CSpawnMove")
}

int KOrvansController::S2CStartAtk(CMessageReader& record) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KOrvansController::S2CStartAtk";
    const int32_t length = static_cast<int32_t>(record.Remaining());
    SStartAtkRecord atk;
    if (!atk.Read(record)) return DropShortControllerRecord(kReceiver, 1, length, LeastRecordBytes<SStartAtkRecord>());
    const uint8_t kind = atk.byKind;
    const uint16_t value = atk.wValue, x = atk.wX, y = atk.wY;
    const uint64_t targetID = atk.qwTargetID;
    KPawnBase* pawn = GetPawn();
    if (!pawn) return -1;
    int32_t hw = 0, hh = 0;
    pawn->GetMapHalfSize(hw, hh);
    // Unlike S2CSpawnMove, these coordinates are whole map units, so there is no division by 8.
    const KVector3 attacker{static_cast<float>(x - hw), static_cast<float>(y - hh), pawn->m_Pos.z};
    const float d2 = HorizontalDistanceSq(pawn->m_Pos, attacker);
    const int32_t queued = m_vecCmd.Count();
    bool corrected = false;
    // Within 40 units (1600 squared) the pawn's own place is accepted and the attack starts from
    // there.
    if (d2 >= 1600.0f) {
        KPawnBase* target = GetPawnByID(targetID);
        bool outOfReach = !target;
        if (target) {
            // Reach is measured from edge to edge: radii of 5 and 5 with a range of 20 allow 30
            // between centres, compared as 900. A target that cannot be found counts as out of
            // reach.
            const float reach = target->GetCollisionRadius() + pawn->GetAtkRange() + pawn->GetCollisionRadius();
            outOfReach = DistanceSq3(pawn->m_Pos, target->m_Pos) > reach * reach;
        }
        if (outOfReach) {
            // From 90 units on the pawn is placed at once; nearer, it runs there at speed 4.
            if (d2 >= 8100.0f) PlacePawn(pawn, attacker);
            else PawnMove(attacker, 1, 4.0f);
            corrected = true;
        }
    }
    // A lone move left from before this record is dropped so that the attack starts now. After a
    // correction it must stay, or the step just ordered would be deleted.
    if (!corrected && queued == 1 && m_vecCmd.Count() >= 1 && m_vecCmd[0]->GetType() == eCtrlCmd_UpdatePos)
        ClearCmd();
    const int32_t count = m_vecCmd.Count();
    // With two motion commands already at the end, a further attack is dropped and still answers
    // 0, so a burst of records cannot build up a long backlog.
    if (count >= 2 && m_vecCmd[count - 1]->GetType() == eCtrlCmd_Motion &&
        m_vecCmd[count - 2]->GetType() == eCtrlCmd_Motion)
        return 0;
    MotionCmd attack(this, MotionCmd::kAttack);
    attack.m_byAtkKind = kind;
    attack.m_dwAtkValue = value;
    attack.m_TargetID = targetID;
    if (m_vecCmd.Count() == 0) RunAttackNow(attack);
    else InsertCtrlCmd(new MotionCmd(attack));
    CopyPetEnemyID(pawn, targetID);
    return 0;
    K_GUARD_END(u"KOrvansController::S2CStartAtk")
}

// Changes nothing but a pet's stored enemy id; queued commands and the current state go on.
int KOrvansController::S2CStopAtk(CMessageReader& record) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KOrvansController::S2CStopAtk";
    const int32_t length = static_cast<int32_t>(record.Remaining());
    SStopAtkRecord stop;
    if (!stop.Read(record)) return DropShortControllerRecord(kReceiver, 2, length, LeastRecordBytes<SStopAtkRecord>());
    KPawnBase* pawn = GetPawn();
    if (!pawn) return -1;
    CopyPetEnemyID(pawn, stop.qwAttackerID);
    return 0;
    K_GUARD_END(u"KOrvansController::S2CStopAtk")
}
