// The main player's click events: what a left click on the scene does by the
// cursor type the hit test found (walk to the ground, target or attack a
// pawn, walk to an NPC and talk, gather, grab a crystal, use furniture), the
// right-click menus of players and NPCs, and what an approach does when it
// arrives (docs/walking.md, docs/fight-input.md).
#include <cmath>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "engine/KEngine.h"
#include "base/PlayerFurnitureHooks.h"
#include "base/PvpHooks.h"
#include "base/SysFunctionManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "skills/SkillManager.h"
#include "team/TeamSignManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "guild/GuildManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/KCrystal.h"
#include "pawn/KGhostNPC.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"

namespace {

constexpr uint32_t kStallClickMessage = 2826;
constexpr uint32_t kPreStallBoxText = 2815;
constexpr uint32_t kLevelRestrictionMessage = 6007;
constexpr uint32_t kCrystalRefusedMessage = 9218;
constexpr uint32_t kFurnitureRefusedMessage = 18428;
constexpr uint32_t kTeamSignCaption = 16053;
constexpr int32_t kTeamSignCommand = 42;
constexpr int32_t kTeamSignRegisterCommand = 39;
constexpr int32_t kPopupChosenEvent = 6;
constexpr uint32_t kGhostActorKind = KGhostNPC::kGhostActorKind;
constexpr uint32_t kFurnitureActorKind = SPlayerFurnitureHooks::kActorKind;
// An NPC of this kind gets NpcTalk once the player is near enough, while others play their HELLO
// script. ClientEvent_ClickNPC and ProcessNpcFunc both branch on it and have to agree, or a click
// from nearby and an arrival would act differently.
constexpr uint8_t kReachOnArrivalNpcKind = 51;
// The pet soul-pact window: while it shows, a ground click walks nowhere.
constexpr uint16_t kSoulPactDialog = 1056;

void ClickMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// A window that was not created counts as not shown, so it blocks no click.
bool SoulPactShown() {
    if (!KWindowManager::Exists()) return false;
    KDialogBase* soulPact = KWindowManager::Instance()->GetDialog(kSoulPactDialog);
    return soulPact && !soulPact->IsHidden();
}

float FlatDistance(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Objects are looked up by the two halves of the 64-bit id, low half first: 0x100000002 is passed
// as 2 and 1. Without a bridge the result is null, which callers must check.
KActor* FindById(uint64_t id) {
    KActor* actor = nullptr;
    if (KOrvansController::s_pBridge) KOrvansController::s_pBridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor);
    return actor;
}

bool ShiftHeldOnClick() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x40); }

bool InPvPZoneOnClick() { return SPvpHooks::InPvpZone(); }

// A player without a controller counts as state 2, so the stall checks for 11 and 16 do not apply
// to it.
int32_t OtherPlayerState(KPawnBase* player) {
    KOrvansController* controller = player ? player->GetController() : nullptr;
    return controller ? controller->GetCurrentState() : 2;
}

void PreStallBox() {
    if (!KWindowManager::Exists() || !CStringInfoManager::Exists()) return;
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(kPreStallBoxText, text);
    KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 1, 1, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

}  // namespace

// Measures the free space between the two collision circles on the ground plane, ignoring height.
// Centres 100 apart with radii 20 and 15 give 65, and overlapping circles give a negative value. A
// missing pawn gives 0, which a caller cannot tell from touching, so callers check for null first.
float KMainPlayerController::GapTo(KPawnBase* pawn) const {
    K_GUARD_BEGIN
    if (!pawn || !m_pPawn) return 0.0f;
    return FlatDistance(m_pPawn->m_Pos, pawn->m_Pos) - pawn->GetCollisionRadius() - m_pPawn->GetCollisionRadius();
    K_GUARD_END(u"KMainPlayerController::GapTo")
}

// The cursor type, not a new hit test, selects the action; each handler then checks the kind of
// the hovered actor itself before casting. The handlers do a near action at once and otherwise
// hand a walking command to InsertCtrlCmd, which ends up running it or holding it.
int KMainPlayerController::OnSelectDownEvent(const KVector3& point) {
    K_GUARD_BEGIN
    KActor* hover = m_pHoverActor;
    switch (m_nCursorType) {
        case kCursorNormal:
        case kCursorAttack: {
            if (!hover) return 0;
            const uint32_t kind = hover->GetActorKind();
            if (kind == KPawnBase::kNPCActorKind || kind == KPawnBase::kPetActorKind) {
                auto* pawn = static_cast<KPawnBase*>(hover);
                if (pawn->m_bStealth) return 0;
                auto* npc = dynamic_cast<KNPCBase*>(hover);
                // Selectable is the default: only an NPC that has a data record with the flag off
                // is turned away.
                const bool selectable = !npc || !npc->m_pNPCData || npc->m_pNPCData->m_bSelectable;
                // The flag counts for monsters only; a follow-mission NPC is accepted without it.
                // A pet that is no KNPCBase ends at the return 0 below.
                if (npc && ((npc->IsMonster() && selectable) || npc->IsFollowMissionNPC())) return ClientEvent_ClickMob(pawn);
                return 0;
            }
            if (kind == KPawnBase::kPlayerActorKind) {
                auto* player = static_cast<KPawnBase*>(hover);
                // The 0 means no following: a second click from here can attack the current target
                // but does not start a follow.
                return IsUnselectable(player) ? 0 : ClientEvent_ClickPlayer(player, 0);
            }
            return 0;
        }
        case kCursorCrystal: return ClientEvent_ClickCrystal(hover);
        // The cast is valid only for a pawn, so any other actor is handed on as null, and
        // ClientEvent_ClickNPC returns 0 for that.
        case kCursorTalk: return ClientEvent_ClickNPC(hover && KPawnBase::IsPawnKind(hover->GetActorKind())
                                                          ? static_cast<KPawnBase*>(hover)
                                                          : nullptr);
        case kCursorGather: return ClientEvent_ClickInteractiveNPC(hover);
        case kCursorFurniture: return ClientEvent_ClickFurniture(hover);
        case kCursorGround:
            // A ground click ends the use of a furniture first.
            if (CGuildManager::Exists() && CGuildManager::Instance()->m_bUseFurniture)
                return CGuildManager::Instance()->C2SNotUseFurniture() == 0 ? 1 : 0;
            return ClickFloor(point, hover);
        case kCursorFurnitureEdit: return ClickEditFurniture(point, hover);
        default: return 0;
    }
    K_GUARD_END(u"KMainPlayerController::OnSelectDownEvent")
}

// Works in two clicks: the first selects a piece and starts moving it, or puts it into storage in
// put-away mode; the second sets the moved piece down. A click on empty ground places the piece
// waiting in m_pTakeOutRecord. The moving case is tested first, so a piece in hand is dropped
// before another can be picked.
int KMainPlayerController::ClickEditFurniture(const KVector3& point, KActor* hover) {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists()) return 0;
    CGuildManager* guild = CGuildManager::Instance();
    if (guild->m_bMovingFurniture) {
        KFurnitureActor* moved = guild->m_pSelectedFurniture;
        SFurnitureInfo* record = moved ? SPlayerFurnitureHooks::Placement(moved) : nullptr;
        // A colliding piece is not recorded at its new place, but the move still ends below and
        // the click counts as used.
        if (record && guild->CheckSelectedFurnitureCollision() == 0) {
            KVector3 where = SPlayerFurnitureHooks::ActorOf(moved)->m_Pos;
            if (record->byCategory == 4) {
                // A refused wall position keeps the piece in hand.
                if (guild->GetFurnitureWallPos(moved, *record, where) != 0) return 0;
            }
            KTerrain* terrain = m_pPawn && m_pPawn->m_pLevel ? m_pPawn->m_pLevel->m_pTerrain : nullptr;
            if (terrain) {
                // The piece snaps to the centre of its walkable cell while keeping its own height.
                // A negative index means no such cell; the record then keeps its old grid index
                // and the actor is not shifted.
                const int32_t index = terrain->GetWalkableGridIndex(where);
                if (index >= 0) {
                    record->dwGridIndex = uint32_t(index);
                    const KVector3 centre = terrain->GetWalkableGridPos(index, where.z);
                    SPlayerFurnitureHooks::MoveTo(moved,
                                                  KVector3{centre.x, centre.y, SPlayerFurnitureHooks::ActorOf(moved)->m_Pos.z});
                }
            }
            // Passed on only after the grid index is stored, so the record that goes out carries
            // the new cell.
            guild->OnEditFurnitureInfo(*record);
            guild->UpdateAllFurnitureActorZValue();
        }
        guild->OnStopMoveSelectedFurniture();
        return 1;
    }
    if (hover && hover->GetActorKind() == kFurnitureActorKind) {
        guild->SetSelectFurniture(SPlayerFurnitureHooks::FurnitureOfKind(hover), 1);
        if (guild->m_bPutAwayMode) {
            guild->OnPutFurnitureIntoStorage();
        } else if (guild->m_pSelectedFurniture) {
            guild->m_bMovingFurniture = 1;
        }
        return 1;
    }
    // Taking a piece out of storage needs a click that hit no actor; on any other actor than
    // furniture nothing happens.
    if (!hover && guild->m_pTakeOutRecord) return guild->OnTakeFurnitureOutOfStorage(guild->m_pTakeOutRecord, point) == 0 ? 1 : 0;
    return 0;
    K_GUARD_END(u"KMainPlayerController::ClickEditFurniture")
}

int KMainPlayerController::ClickFloor(const KVector3& point, KActor* actor) {
    K_GUARD_BEGIN
    (void)actor;
    KPlayerBase* pawn = m_pPawn;
    if (!pawn || !pawn->m_pLevel || !pawn->m_pLevel->m_pTerrain) return 0;
    KTerrain* terrain = pawn->m_pLevel->m_pTerrain;
    // Copied because GetNearestWalkablePos rewrites its argument with the corrected position. If
    // it finds none, the click ends before any skill is interrupted or command inserted.
    KVector3 goal = point;
    if (!terrain->GetNearestWalkablePos(goal, pawn->GetWalkableLevel(), pawn->GetWalkableMask())) return 0;
    if (m_eCurPlayerState == 37) {
        // A launch skill that moves takes the point and nothing else.
        SSkillSlot* slot = pawn->GetSkillEffect(m_LaunchState.m_bySkillSlot);
        if (slot && slot->pSkill && slot->pSkill->wLaunchMove) {
            SendLaunchMove(goal);
            return 0;
        }
    }
    // Only a notice: the click goes on, and the legality check further down decides whether the
    // player may walk.
    if (m_eCurPlayerState == 16 || m_eCurPlayerState == 11) ClickMessage(kStallClickMessage);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECANCELUSESKILL) &&
        (m_eCurPlayerState == 36 || (m_eCurPlayerState == 37 && m_LaunchState.m_bLaunchBar))) {
        // The state is remembered before the interruption, because Interrupt may change
        // m_eCurPlayerState and EndAction has to be told which action was cut off.
        const int32_t state = m_eCurPlayerState;
        SendInterruptSkill();
        if (m_pCurPlayerState) m_pCurPlayerState->Interrupt();
        EndAction(state);
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && SoulPactShown()) return 0;
    if (!pawn->CheckIsLegalCommand(12) || !pawn->CanMove()) return 0;
    // Without a server there is no command: the goal is stored directly, and the run state is
    // either entered or, if already active, given the new goal.
    if (!g_bConnectToServer) {
        pawn->SetDestPosition(goal);
        m_vMoveGoal = goal;
        if (m_eCurPlayerState != 0) SetCurrentState(0, 1, 0.0f);
        else ChangeDest(goal, 1.0f);
        return 0;
    }
    // The player's own walk ends a travel toward a destination.
    pawn->CancelGotoDestination();
    return InsertCtrlCmd(new MoveCmd(this, goal));
    K_GUARD_END(u"KMainPlayerController::ClickFloor")
}

// The first click selects the player, and a click on the one already selected attacks, or follows
// if the caller allows it. Stalls are handled before that, and only while the own state is 2; that
// part does not return, so a click on a stall keeper also selects.
int KMainPlayerController::ClientEvent_ClickPlayer(KPawnBase* player, int32_t follow) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !player || player->GetActorKind() != KPawnBase::kPlayerActorKind) {
        // Only players are handed here; anything else is a caller's fault.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KMainPlayerController::ClientEvent_ClickPlayer not a player\n");
        return 0;
    }
    if (m_eCurPlayerState == 3 || IsUnselectable(player)) return 0;
    const int32_t otherState = OtherPlayerState(player);
    if (m_eCurPlayerState == 2) {
        if (otherState == 11) {
            // Holding shift inside a PvP zone skips the stall, so the click is used for selecting
            // or attacking alone.
            if (!(InPvPZoneOnClick() && ShiftHeldOnClick())) {
                if (GapTo(player) > kClickReach)
                    InsertCtrlCmd(new AutoRunCmd(player->GetObjectID(), 15, 1, this, 0));
                else
                    self->C2SUpdateStall(player->GetObjectID());
            }
        } else if (otherState == 16) {
            PreStallBox();
        }
    }
    // Attacking needs the attack cursor as well as a hostile, attackable target. Failing that,
    // follow must be set and the other player must not be in stall state 11 or 16.
    if (player == self->GetTargetPawn()) {
        if (self->CanAttack() && self->IsHostile(player) && m_nCursorType == kCursorAttack) {
            if (self->IsLevelRestriction(player)) ClickMessage(kLevelRestrictionMessage);
            LockAndHunt(3, player);
        } else if (follow && otherState != 11 && otherState != 16) {
            StartFollow(player->GetObjectID());
        }
        return 0;
    }
    // The lock request with mode 2 goes out before the local target changes; if the command is not
    // legal, neither happens.
    if (self->CheckIsLegalCommand(11)) {
        LockAndHunt(2, player);
        self->SetTargetPawn(player);
    }
    return 0;
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickPlayer")
}

// Sends mode 2 for a newly picked monster and mode 3 for one that is already target or enemy. So
// the first click on a monster locks it, and the second asks for the hunt, whose answer starts
// HuntCmd in S2CLockAndHunt. A second click on one that may not be attacked only sets it as the
// target again.
int KMainPlayerController::ClientEvent_ClickMob(KPawnBase* pawn) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !pawn || m_eCurPlayerState == 3) return 0;
    uint8_t mode = 2;
    if (pawn == self->GetTargetPawn() || pawn == self->m_pEnemyPawn) {
        if (!self->CheckIsLegalCommand(20)) return 0;
        if (!(self->CanAttack() && self->IsHostile(pawn))) {
            self->SetTargetPawn(pawn);
            return 0;
        }
        mode = 3;
    } else if (!self->CheckIsLegalCommand(11)) {
        return 0;
    }
    // Marks that the player is on the way to something; a later PawnMove takes the flag off when
    // no enemy is locked.
    m_dwPlayerFlags |= kFlagApproach;
    LockAndHunt(mode, pawn);
    self->SetTargetPawn(pawn);
    return 1;
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickMob")
}

int KMainPlayerController::NpcTalk(KNPCBase* npc) {
    K_GUARD_BEGIN
    // The talk with the reached NPC begins (54/0, function 112).
    if (!m_pPawn || !npc) return 0;
    m_pPawn->NpcFuncForClickEvent(npc);
    return 1;
    K_GUARD_END(u"KMainPlayerController::NpcTalk")
}

// Does the action at once when the gap is within kClickReach and otherwise inserts a command that
// walks there first. NPC kinds and ghosts take separate branches, and other pawns do nothing.
// State 3 and the open soul-pact window block both.
int KMainPlayerController::ClientEvent_ClickNPC(KPawnBase* pawn) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !pawn || m_eCurPlayerState == 3 || SoulPactShown()) return 0;
    const uint32_t kind = pawn->GetActorKind();
    ControllerCmdBase* approach = nullptr;
    if (KPawnBase::IsNPCKind(kind)) {
        if (!self->CheckIsLegalCommand(11) || !self->CheckIsLegalCommand(16)) return 0;
        auto* npc = dynamic_cast<KNPCBase*>(pawn);
        const uint8_t npcKind = npc ? npc->m_byNPCKind : 0;
        const float npcRadius = pawn->GetCollisionRadius(), selfRadius = self->GetCollisionRadius();
        if (npcKind == kReachOnArrivalNpcKind) {
            if (m_eCurPlayerState == 7) return 0;
            m_dwPlayerFlags |= kFlagApproach;
            HideClickMark();
            self->SetTargetPawn(pawn);
            if (GapTo(pawn) <= kClickReach) {
                // The player is put in state 2 before the talk begins, so a run still going on
                // does not continue under it.
                SetCurrentState(2, 1, 0.0f);
                return NpcTalk(npc);
            }
            KTerrain* terrain = self->m_pLevel ? self->m_pLevel->m_pTerrain : nullptr;
            // A line that touches the forbidden grid gets another stopping distance and a last
            // argument of 1. The casts drop fractions, which the added 1 outweighs in the clear
            // case: 12.4 + 25 + 8.3 + 1 is 46.7 and becomes 46, not less than 45.7.
            if (terrain &&
                terrain->CheckLineTouchForbidGrid(self->m_Pos, pawn->m_Pos, self->GetWalkableLevel(), self->GetWalkableMask()))
                approach = new AutoRunCmd(pawn->GetObjectID(), uint16_t(pawn->m_fBoundingRadius + kClickReach), 0, this, 1);
            else
                approach = new AutoRunCmd(pawn->GetObjectID(), uint16_t(npcRadius + kClickReach + selfRadius + 1.0f), 0,
                                          this, 0);
        } else {
            if (npc && npc->m_pNPCData && !npc->m_pNPCData->m_bSelectable) return 0;
            m_dwPlayerFlags |= kFlagApproach;
            HideClickMark();
            self->SetTargetPawn(pawn);
            if (GapTo(pawn) <= kClickReach) {
                if (npc) npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"HELLO"), 1, 1);
                return 1;
            }
            approach = new AutoRunCmd(pawn->GetObjectID(), uint16_t(npcRadius + kClickReach + selfRadius), 0, this, 0);
        }
        return InsertCtrlCmd(approach);
    }
    // Reached by pawns that are no NPC kind. Everything but a ghost is turned away, before any
    // flag or target is changed.
    if (m_eCurPlayerState == 7 || !self->CheckIsLegalCommand(16) || kind != kGhostActorKind) return 0;
    auto* ghost = dynamic_cast<KGhostNPC*>(pawn);
    m_dwPlayerFlags |= kFlagApproach;
    HideClickMark();
    self->SetTargetPawn(pawn);
    const float gap = GapTo(pawn);
    if (gap <= kClickReach) {
        if (ghost) ghost->OnPlayerClick();
        return 1;
    }
    // Walk first (to the gap's far side), then the talk command.
    KVector3 dir{pawn->m_Pos.x - self->m_Pos.x, pawn->m_Pos.y - self->m_Pos.y, 0.0f};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Guards against a division by zero when both stand on the same spot.
    if (length > 0.0f) dir = dir * (1.0f / length);
    // The walk covers the gap, not the full distance: with centres 100 apart and radii 20 and 15
    // it goes 65 units and ends where the collision circles touch.
    InsertCtrlCmd(new MoveCmd(this, self->m_Pos + dir * gap));
    return InsertCtrlCmd(new TalkGhostCmd(this, pawn->GetObjectID()));
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickNPC")
}

int KMainPlayerController::ClientEvent_ClickInteractiveNPC(KActor* actor) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !actor || actor->GetActorKind() != KInteractiveActor::kInteractiveActorKind) return 0;
    if (!self->CheckIsLegalCommand(26) || m_eCurPlayerState == 10) return 0;
    m_dwPlayerFlags |= kFlagApproach;
    HideClickMark();
    auto* interactive = static_cast<KInteractiveActor*>(actor);
    // Only the player's own radius is taken off. With reach 30 and radius 15, a centre distance of
    // 45 gives 30 and gathers at once, while 50 gives 35 and starts a run. Without a record the
    // reach is 0.
    const float d = FlatDistance(self->m_Pos, actor->m_Pos) - self->GetCollisionRadius();
    SInterActiveNPCData* record = interactive->GetInterActiveNPCData();
    const uint16_t reach = record ? record->m_wReach : 0;
    if (float(reach) < d) return InsertCtrlCmd(new AutoRunCmd(uint64_t(interactive->m_nObjectID), uint16_t(reach + 1), 1, this, 0));
    SetCurrentState(2, 1, 0.0f);
    return C2SGather(uint64_t(interactive->m_nObjectID));
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickInteractiveNPC")
}

int KMainPlayerController::ClientEvent_ClickCrystal(KActor* actor) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !actor || actor->GetActorKind() != KCrystal::kCrystalActorKind) return 0;
    auto* crystal = static_cast<KCrystal*>(actor);
    if (!self->CheckIsLegalCommand(26)) {
        // The player hears of the refusal only for these two crystal states; in others the click
        // is dropped without a word.
        const uint8_t state = crystal->m_abyStatePair[0];
        if (state == 3 || state == 4) ClickMessage(kCrystalRefusedMessage);
        return 0;
    }
    if (m_eCurPlayerState == 10) return 0;
    m_dwPlayerFlags |= kFlagApproach;
    HideClickMark();
    // Measured from centre to centre with no radius taken off, unlike gathering, so the same reach
    // means standing closer here.
    const float d = FlatDistance(self->m_Pos, actor->m_Pos);
    SInterActiveNPCData* record = crystal->GetInterActiveNPCData();
    const uint16_t reach = record ? record->m_wReach : 0;
    if (float(reach) < d) return InsertCtrlCmd(new AutoRunCmd(uint64_t(crystal->m_nObjectID), reach, 1, this, 0));
    SetCurrentState(2, 1, 0.0f);
    return self->C2SGrabResourceReq(uint64_t(crystal->m_nObjectID));
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickCrystal")
}

int KMainPlayerController::ClientEvent_ClickFurniture(KActor* actor) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !self->CheckIsLegalCommand(12) || !self->CanMove()) return 0;
    // Furniture can be used only at a size rate of exactly 1. Another size, or an actor that is no
    // furniture, gets the refusal message.
    if (self->m_fSizeRate == 1.0f && actor && actor->GetActorKind() == kFurnitureActorKind) {
        KFurnitureActor* furniture = SPlayerFurnitureHooks::CastFurniture(actor);
        if (!furniture || !CGuildManager::Exists()) return 0;
        CGuildManager* guild = CGuildManager::Instance();
        if (guild->m_bUseFurniture) return 0;
        // The piece is selected before the check is sent, because C2SPreCheckUseFurniture takes no
        // argument and works with the guild manager's state.
        guild->SetSelectFurniture(furniture, 0);
        return guild->C2SPreCheckUseFurniture() == 0 ? 1 : 0;
    }
    ClickMessage(kFurnitureRefusedMessage);
    return 0;
    K_GUARD_END(u"KMainPlayerController::ClientEvent_ClickFurniture")
}

// Carries out what the click events do within reach, but for an object given by id. The actor is
// looked up anew, since it may have gone in the meantime, and then 0 is returned. Distance is not
// measured here.
int KMainPlayerController::ProcessNpcFunc(uint64_t id) {
    K_GUARD_BEGIN
    KActor* actor = FindById(id);
    if (!actor || !m_pPawn) return 0;
    const uint32_t kind = actor->GetActorKind();
    if (kind == KInteractiveActor::kInteractiveActorKind) return C2SGather(id);
    if (kind == KCrystal::kCrystalActorKind) return m_pPawn->C2SGrabResourceReq(id);
    auto* npc = dynamic_cast<KNPCBase*>(actor);
    if (!npc || !npc->IsFunctionNPC()) return 0;
    if (npc->m_byNPCKind == kReachOnArrivalNpcKind) return NpcTalk(npc);
    npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"HELLO"), 1, 1);
    return 1;
    K_GUARD_END(u"KMainPlayerController::ProcessNpcFunc")
}

int KMainPlayerController::RunCmdEndCheckClickPlayerFunc(uint64_t id) {
    K_GUARD_BEGIN
    KActor* actor = FindById(id);
    if (!actor || actor->GetActorKind() != KPawnBase::kPlayerActorKind || !m_pPawn || m_eCurPlayerState == 3) return 0;
    auto* player = static_cast<KPawnBase*>(actor);
    if (IsUnselectable(player)) return 0;
    // A player still in the run state is stopped first, so that the check for state 2 passes on
    // arrival. Any other state means something else has begun, and the stall is left alone.
    if (m_eCurPlayerState == 0) SetCurrentState(2, 1, 0.0f);
    if (m_eCurPlayerState != 2) return 0;
    const int32_t otherState = OtherPlayerState(player);
    // On arrival the stall needs a gap below the reach (a click takes 25 itself).
    if (otherState == 11 && GapTo(player) < kClickReach && !(InPvPZoneOnClick() && ShiftHeldOnClick()))
        return m_pPawn->C2SUpdateStall(id);
    if (otherState == 16) PreStallBox();
    return 0;
    K_GUARD_END(u"KMainPlayerController::RunCmdEndCheckClickPlayerFunc")
}

int KMainPlayerController::OnActiveEvent() {
    K_GUARD_BEGIN
    KActor* hover = m_pHoverActor;
    if (!hover) return 0;
    if (m_nCursorType != kCursorNormal && m_nCursorType != kCursorAttack && m_nCursorType != kCursorTalk) return 0;
    // The attack and talk cursors also need a server connection and an actor that is not
    // destroyed; the normal cursor is let through without these two checks.
    if (m_nCursorType != kCursorNormal && (!g_bConnectToServer || hover->IsDestroyed())) return 0;
    if (KPawnBase::s_bHideAllPawns) return 0;
    const SClientPoint point = CInputManager::Exists() ? CInputManager::Instance()->m_MouseReceiver.m_ptPos : SClientPoint{};
    const uint32_t kind = hover->GetActorKind();
    if (kind == KPawnBase::kPlayerActorKind) return ClientEvent_RightClickPlayer(static_cast<KPawnBase*>(hover), point);
    if (kind == KPawnBase::kNPCActorKind) return ClientEvent_RightClickNPC(static_cast<KPawnBase*>(hover), point);
    return 0;
    K_GUARD_END(u"KMainPlayerController::OnActiveEvent")
}

int KMainPlayerController::ClientEvent_RightClickPlayer(KPawnBase* player, const SClientPoint& point) {
    K_GUARD_BEGIN
    if (!player || player->GetActorKind() != KPawnBase::kPlayerActorKind || IsUnselectable(player)) return 0;
    if (m_eCurPlayerState == 3 || player->GetObjectID() == kNoMenuPlayerID) return 0;
    return ShowPlayerMenu(player, point, 1, 0);
    K_GUARD_END(u"KMainPlayerController::ClientEvent_RightClickPlayer")
}

int KMainPlayerController::ClientEvent_RightClickNPC(KPawnBase* npc, const SClientPoint& point) {
    K_GUARD_BEGIN
    if (!npc || npc->GetActorKind() != KPawnBase::kNPCActorKind || m_eCurPlayerState == 3) return 0;
    if (npc->GetObjectID() == kNoMenuPlayerID) return 0;
    // The menu serves team signs only, so a player who is not the leader gets none.
    if (!GetNPCRightClickMenu() || !m_pPawn || !m_pPawn->CheckPlayerIsLeader()) return 0;
    return ShowTeamSignMenu(npc, point);
    K_GUARD_END(u"KMainPlayerController::ClientEvent_RightClickNPC")
}

// Creates the menu on first use and hands out the same object afterwards. The controller keeps it
// until Destroy, so callers must not free it.
KMenuItemData* KMainPlayerController::GetNPCRightClickMenu() {
    K_GUARD_BEGIN
    if (!m_pNpcMenu) m_pNpcMenu = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    return m_pNpcMenu;
    K_GUARD_END(u"KMainPlayerController::GetNPCRightClickMenu")
}

int KMainPlayerController::ShowTeamSignMenu(KPawnBase* pawn, const SClientPoint& point) {
    K_GUARD_BEGIN
    if (!pawn) return 0;
    if (!GetNPCRightClickMenu()) return 0;
    // The menu object is reused, so entries left from the last NPC must go before the team sign
    // manager adds new ones.
    m_pNpcMenu->Clear();
    SPopupMenuData request;
    request.m_pTargetPawn = pawn;
    request.m_pMenuData = m_pNpcMenu;
    request.m_dwTargetIdLow = uint32_t(pawn->GetObjectID());
    request.m_dwTargetIdHigh = uint32_t(pawn->GetObjectID() >> 32);
    if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->UpdatePopupMenu(request);
    KBasicString caption;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kTeamSignCaption, caption);
    // The pawn's id travels inside the entry. OnCommand reads an id back from the chosen item and
    // looks the pawn up again instead of keeping a pointer while the menu is open.
    m_pNpcMenu->AddMenuItem(kTeamSignCommand, caption, 0, intptr_t(pawn->GetObjectID()), 0, 0, 1,
                            KColor(255, 255, 255, 255));
    m_nNpcMenuEntries = m_pNpcMenu->GetItemCount();
    if (m_nNpcMenuEntries <= 0 || !KWindowManager::Exists()) return 0;
    m_nLastPopupKind = 1;
    KWindowManager* windows = KWindowManager::Instance();
    // Opens right and down, hides after a choice, stays when the mouse leaves.
    if (auto* popup = windows->FindDialog<KPopupMenu>(3)) {
        popup->SetDockingAlign(1, 1);
        popup->SetHideAfterClick(1);
        popup->SetHideOnLeave(0);
    }
    const KPoint at{point.x, point.y};
    windows->ShowPopupMenu(1, static_cast<KControllerBase*>(this), &at, m_pNpcMenu, 0.66f);
    return 1;
    K_GUARD_END(u"KMainPlayerController::ShowTeamSignMenu")
}

int KMainPlayerController::ShowPlayerMenu(KPawnBase* player, const SClientPoint& point, int32_t uiKind,
                                          int32_t nameFirst) {
    K_GUARD_BEGIN
    if (!player) return 0;
    if (!m_pPlayerMenu) m_pPlayerMenu = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    if (!m_pPlayerMenu) return 0;
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = uiKind;
    request.m_pTargetPawn = player;
    // The controller owns the menu: the chosen entry comes to OnCommand.
    request.m_pOwner = static_cast<KControllerBase*>(this);
    request.m_nPopupKind = 1;
    request.m_pMenuData = m_pPlayerMenu;
    request.m_dwTargetIdLow = uint32_t(player->GetObjectID());
    request.m_dwTargetIdHigh = uint32_t(player->GetObjectID() >> 32);
    request.m_strTargetName = player->m_strNickName;
    request.m_nX = point.x;
    request.m_nY = point.y;
    // With nameFirst set, the menu is emptied and begins with the player's name as an entry of
    // command 0. Otherwise its content is left to CommonUpdatePopupMenu.
    if (nameFirst) {
        m_pPlayerMenu->Clear();
        m_pPlayerMenu->AddMenuItem(0, player->m_strNickName, 0, 0, 0, 0, 1, KColor(255, 255, 255, 255));
    }
    m_nLastPopupKind = 0;
    if (KOrvansWindowManager::Exists()) {
        KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
        KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
    }
    return 1;
    K_GUARD_END(u"KMainPlayerController::ShowPlayerMenu")
}

// Receives the choice from both menus. Only the chosen event with a non-null data value is
// handled, since that value is used as a pointer to the menu item.
int KMainPlayerController::OnCommand(int32_t command, intptr_t data) {
    K_GUARD_BEGIN
    if (command != kPopupChosenEvent || !data) return 0;
    auto* item = reinterpret_cast<SMenuItem*>(data);
    const uint64_t id = uint64_t(item->m_nParam2);
    KPawnBase* pawn = GetPawnByID(id);
    // A player's menu goes to the window manager's common callback. So does a choice whose pawn is
    // no longer found, in which case m_pTargetPawn is null and the callback has only the item to
    // go by.
    if (!pawn || pawn->GetActorKind() == KPawnBase::kPlayerActorKind) {
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 0;
        choice.m_dwSource = kPopupChosenEvent;
        choice.m_pTargetPawn = pawn;
        choice.m_pMenuItem = item;
        choice.m_nParam = -1;
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    }
    // For other pawns a single command has an effect, registering the sign given in m_nParam1; any
    // other entry still returns 1 as handled.
    if (item->m_nCmdID == kTeamSignRegisterCommand && CTeamSignManager::Exists())
        CTeamSignManager::Instance()->LeaderRegisterTeamSign(item->m_nParam1, id);
    return 1;
    K_GUARD_END(u"KMainPlayerController::OnCommand")
}
