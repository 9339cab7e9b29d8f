// The main player's hit test, cursor and keyboard targeting: what lies under
// the mouse and which cursor it shows (which also decides what a left click
// does), the pawn tip, and the targeting commands that choose a pawn without
// the mouse (docs/fight-input.md).
#include <algorithm>
#include <cmath>

#include "bridge/GameClientBridge.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "base/GamePlaySettings.h"
#include "base/PlayerFurnitureHooks.h"
#include "base/PvpHooks.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "actors/KMeshActor.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/KCrystal.h"
#include "pawn/KGhostNPC.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr uint32_t kTargetGhostKind = KGhostNPC::kGhostActorKind;
constexpr uint32_t kCarrierPointKind1 = 0x12000003u;
constexpr uint32_t kCarrierPointKind2 = 0x12000004u;
constexpr uint32_t kTargetFurnitureKind = SPlayerFurnitureHooks::kActorKind;
constexpr int32_t kFurnitureEditCameraMode = 4;
// ActorCursor looks for this skill state on the player under the mouse, while TargetAction looks
// for it on the main player's own pawn.
constexpr uint16_t kPvPZoneState = 61291;
constexpr int32_t kDefaultDebugLevel = 14;
constexpr int32_t kSkeletalClassKind = 2;
// Measured on the frame timer's total time. A TargetNearPawn call within this span of the last one
// moves on to the next candidate, and a later call starts again at the nearest.
constexpr double kTargetCycleTime = 2.0;
// The highest index the cycle reaches, so at most the five nearest candidates (0 to 4) take turns.
constexpr int32_t kTargetCycleMax = 4;

// Process-wide: the targeting cycle and the pawn tip of UpdateCursorState.
int32_t s_nTargetCycle = 0;
// Frame timer time of the last TargetNearPawn call that got as far as the cycle step, including
// calls that found nobody.
double s_dLastTargetTime = 0.0;
int32_t s_bPawnTipShown = 0;

int32_t DebugLevel() { return DebugMessageLevel; }

// Without an input manager the key counts as not held.
bool ShiftHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x40); }

bool InPvPZone() { return SPvpHooks::InPvpZone(); }

bool FreePvPOption() {
    SGamePlaySettings* engine = GamePlaySettings();
    return engine && engine->GetInterfaceOption(SGamePlaySettings::eIO_FreePvpMode) != 0;
}

// The kind is checked before the static_cast, so a null actor or one of another kind gives null
// and callers need only one test.
KPawnBase* AsPawn(KActor* actor) {
    return actor && KPawnBase::IsPawnKind(actor->GetActorKind()) ? static_cast<KPawnBase*>(actor) : nullptr;
}

// Decides between fighting and talking for NPC kinds. The dynamic_cast makes null and anything
// that is not an NPC answer false.
bool IsMobLike(KActor* actor) {
    auto* npc = dynamic_cast<KNPCBase*>(actor);
    return npc && (npc->IsMonster() || npc->IsFollowMissionNPC());
}

}  // namespace

// Null counts as unselectable. A transparent pawn is refused only once its alpha level has reached
// 0, so one that is still fading can be picked; stealth refuses at any alpha.
bool KMainPlayerController::IsUnselectable(KPawnBase* pawn) {
    if (!pawn) return true;
    return (pawn->m_bTransparent && pawn->m_byAlphaLevel == 0) || pawn->m_bStealth;
}

// The result says whether the scene was hit at all, not whether an actor was found: bare ground
// returns true with a null actor. ActorCursor also leaves the actor null for static meshes,
// carrier points and kinds it does not list, so callers must test it separately.
bool KMainPlayerController::HitTest(int32_t x, int32_t y, KActor*& actor, int32_t& cursor, KVector3& point,
                                    int32_t pickFlags) {
    K_GUARD_BEGIN
    actor = nullptr;
    cursor = kCursorNormal;
    point = KVector3{};
    KActor* tipActor = nullptr;
    KBasicString tip;
    bool hit = false;
    KActor* found = nullptr;
    KVector3 where;
    if (g_pActiveViewport && g_pActiveViewport->ScreenHitToWorld(&found, x, y, where, pickFlags)) {
        hit = true;
        point = where;
        cursor = found ? ActorCursor(found, actor, tipActor, tip) : kCursorGround;
    }
    // The tip windows are touched only when the tip's actor changes, so moving the mouse across
    // one actor does not show its tip again on every call.
    if (tipActor != m_pTipActor) {
        if (KWindowManager::Exists()) {
            if (tipActor) {
                // The plain tip of the actor's text follows the cursor
                // while it shows.
                KWindowManager::Instance()->ShowTip(KPoint{x, y}, tip);
                if (CTipManager::Exists()) CTipManager::Instance()->m_bFollowCursor = 1;
            } else {
                KWindowManager::Instance()->HideTip();
            }
        }
        // Recorded even when no window manager exists, so the pointer always matches the last hit
        // test.
        m_pTipActor = tipActor;
    }
    // Refreshed on every call, unlike the window, so the text stays current while the same actor
    // remains under the mouse.
    m_strHoverTip = tipActor ? tip : KBasicString();
    return hit;
    K_GUARD_END(u"KMainPlayerController::HitTest")
}

// Chooses the cursor by actor kind and reports through actor only what a click may act on. The hit
// must not be null, which HitTest ensures. Only the static mesh and carrier point cases fill
// tipActor and tip.
int32_t KMainPlayerController::ActorCursor(KActor* hit, KActor*& actor, KActor*& tipActor, KBasicString& tip) {
    K_GUARD_BEGIN
    const uint32_t kind = hit->GetActorKind();
    KPlayerBase* self = m_pPawn;
    switch (kind) {
        case KPawnBase::kNPCActorKind:
            actor = hit;
            // An NPC that is neither a monster nor a mission follower is for talking, whatever its
            // hostility. The others fall through to the hostility test shared with pets.
            if (!IsMobLike(hit)) return kCursorTalk;
            [[fallthrough]];
        case KPawnBase::kPetActorKind: {
            actor = hit;
            auto* pawn = static_cast<KPawnBase*>(hit);
            const bool hostile = self && self->IsHostile(pawn);
            // A pawn owned by the main player never gets the attack cursor, even where the
            // hostility test says yes.
            const bool mine = self && pawn->GetOwnerID() == self->GetObjectID();
            return hostile && !mine ? kCursorAttack : kCursorNormal;
        }
        case KPawnBase::kPlayerActorKind: {
            actor = hit;
            auto* other = static_cast<KPlayerBase*>(hit);
            const bool hostile = self && self->IsHostile(other);
            // These two grounds need no hostility: a PK value of -10 or lower (-10 counts, -9 does
            // not), or the free PvP option inside a PvP zone.
            const bool forced = other->PawnState().m_sPKValue <= -10 || (InPvPZone() && FreePvPOption());
            // Fight mode 0 attacks hostile players directly, and mode 1 only with shift held.
            // Reading the main player's fields is guarded by hostile, which is false when there is
            // no pawn.
            const bool byCamp = hostile && self->m_bFightMode == 0;
            const bool byShift = hostile && self->m_bFightMode == 1 && ShiftHeld();
            const bool byZoneState = InPvPZone() && other->GetSkillState(kPvPZoneState);
            return byCamp || byShift || forced || byZoneState ? kCursorAttack : kCursorNormal;
        }
        case kTargetGhostKind:
            actor = hit;
            return kCursorTalk;
        case KStaticMeshActor::kStaticMeshKind: {
            auto* mesh = static_cast<KStaticMeshActor*>(hit);
            // A tip needs both the flag and a text. The actor is not reported, so the cursor alone
            // tells ground from obstacle.
            if (mesh->m_bShowTip) {
                tip = mesh->m_strTipText;
                if (!tip.IsEmpty()) tipActor = hit;
            }
            return hit->m_bCollisionWithCamera ? kCursorGround : kCursorNormal;
        }
        case kCarrierPointKind1:
        case kCarrierPointKind2: {
            // A carrier point's actor name holds its id as a decimal number, which keys the
            // lookups below.
            const uint32_t id = uint32_t(hit->m_ActorName.ToInt());
            CMapManager* maps = CMapManager::Exists() ? CMapManager::Instance() : nullptr;
            SCarrierPointInfo* info = nullptr;
            // This lookup reports success with 100, whereas GetWarpAttr below does so with 0. A
            // point that is unknown or not on the shelf gets the normal cursor and no tip.
            if (!maps || maps->GetCarrierPointInfoByID(id, info) != 100 || !maps->CheckIsOnShelfByToCarrierID(int32_t(id)))
                return kCursorNormal;
            SWarpAttrData* warp = nullptr;
            tip = maps->GetWarpAttr(id, warp) == 0 && warp ? warp->m_strName : KBasicString(u"NONE");
            auto* point = dynamic_cast<KCarrierPointBase*>(hit);
            // Any debug level other than the default adds the actor name and the target point's
            // name to the tip.
            if (DebugLevel() != kDefaultDebugLevel) {
                tip += u" (DEBUG)";
                tip += hit->m_ActorName;
                if (point) tip += point->m_strToCarrierPointName;
            }
            // A point shows its tip only while its show flag is set.
            if (!tip.IsEmpty() && point && point->m_bShow) tipActor = hit;
            return kCursorGround;
        }
        case KInteractiveActor::kInteractiveActorKind:
            actor = hit;
            // The actor is reported even when it is not clickable; only the cursor differs.
            return static_cast<KInteractiveActor*>(hit)->TestRecordFlag(KInteractiveActor::kFlagNotClickable)
                       ? kCursorNormal
                       : kCursorGather;
        case KCrystal::kCrystalActorKind:
            actor = hit;
            return kCursorCrystal;
        case kTargetFurnitureKind:
            actor = hit;
            return FurnitureCursor(hit);
        default:
            return kCursorForbid;
    }
    K_GUARD_END(u"KMainPlayerController::ActorCursor")
}

// The furniture edit camera overrides everything else. Otherwise skeletal pieces are judged by
// whether they can be used, and the rest by camera collision and list kind.
int32_t KMainPlayerController::FurnitureCursor(KActor* hit) {
    K_GUARD_BEGIN
    if (g_pActiveViewport && g_pActiveViewport->m_nCameraMode == kFurnitureEditCameraMode) return kCursorFurnitureEdit;
    KFurnitureActor* furniture = SPlayerFurnitureHooks::CastFurniture(hit);
    if (!furniture) return kCursorGround;
    const SFurnitureInfo* placement = SPlayerFurnitureHooks::Placement(furniture);
    if (SPlayerFurnitureHooks::IsSkeletal(furniture)) {
        if (!SPlayerFurnitureHooks::IsUsable(furniture)) return kCursorGround;
        // The first rest on a usable piece shows its head info and asks for
        // its information (26/99).
        if (!SPlayerFurnitureHooks::IsShowHeadInfo(furniture)) {
            // Set before the request goes out, so further hit tests over the same piece do not
            // send it again while the flag stays on.
            SPlayerFurnitureHooks::SetShowHeadInfo(furniture, 1);
            if (CGuildManager::Exists()) CGuildManager::Instance()->m_pHoverFurniture = furniture;
            SendFurnitureInfo(uint8_t(placement->dwSlotIndex), placement->wFurnitureID);
        }
        return kCursorFurniture;
    }
    if (!SPlayerFurnitureHooks::ActorOf(furniture)->m_bCollisionWithCamera) return kCursorGround;
    // A colliding piece of list kind 5 still counts as ground, like one without camera collision.
    return placement && placement->byListKind == 5 ? kCursorGround : kCursorNormal;
    K_GUARD_END(u"KMainPlayerController::FurnitureCursor")
}

// The guards come before the hit test, so while updates are skipped, the camera is moving or a
// skill target or large map controller is active, both the cursor and any shown tip stay as they
// were.
void KMainPlayerController::UpdateCursorState(SClientPoint* point) {
    K_GUARD_BEGIN
    if (!point) return;
    if (m_bSkipCursorUpdate) {
        if (DebugLevel() != kDefaultDebugLevel && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"Debug: KMainPlayerController::UpdateCursorState() m_bSkipCursorUpdate");
        return;
    }
    if (m_bMovingCamera) return;
    if (m_nControllerType == kTypeSkillTarget || m_nControllerType == kTypeLargeMap) return;
    KActor* actor = nullptr;
    int32_t cursor = kCursorNormal;
    KVector3 where;
    HitTest(point->x, point->y, actor, cursor, where, 3);
    m_nCursorType = cursor;
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(cursor));
    KPawnBase* hitPawn = AsPawn(actor);
    // Tips are for the normal controller type only. hitPawn is kept apart so that in other types a
    // pawn under the mouse still counts as one at the tip removal below.
    if (KPawnBase* pawn = m_nControllerType == kTypeNormal ? hitPawn : nullptr) {
        const bool hiddenPlayer = KPawnBase::s_bHideAllPawns != 0 && pawn->GetActorKind() == KPawnBase::kPlayerActorKind;
        // The cursor has already been set by now; a hidden or unselectable pawn only skips the tip
        // handling.
        if (hiddenPlayer || IsUnselectable(pawn)) return;
        // The tip manager answers 0 once it has handed the pawn's tip on.
        if (CTipManager::Exists() && g_pActiveViewport &&
            CTipManager::Instance()->ShowTip(
                KPoint{g_pActiveViewport->GetWidth(), g_pActiveViewport->GetHeight() - 65}, pawn, 0, 0) == 0 &&
            DebugLevel() == 1 && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KMainPlayerController ShowTip");
        // The tip of a transparent pawn is taken down again, except for the main player's own
        // pawn.
        if (pawn->m_bTransparent && pawn != m_pPawn) {
            if (CTipManager::Exists()) CTipManager::Instance()->HideTip(nullptr);
            s_bPawnTipShown = 0;
        } else {
            s_bPawnTipShown = 1;
        }
        return;
    }
    // Only an actor that is not a pawn takes the pawn's tip away (placing
    // furniture over a pawn keeps it).
    if (!hitPawn && s_bPawnTipShown) {
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(nullptr);
        s_bPawnTipShown = 0;
    }
    K_GUARD_END(u"KMainPlayerController::UpdateCursorState")
}

// Turning it on hands the viewport's current cursor to the window manager, since UpdateCursorState
// stops refreshing it. Turning it off, or having no viewport, sets that cursor to 0.
void KMainPlayerController::SetSkipCursorUpdate(int32_t on) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists())
        KWindowManager::Instance()->m_byUICursor = on && g_pActiveViewport ? uint8_t(g_pActiveViewport->GetCursorType()) : 0;
    m_bSkipCursorUpdate = on;
    K_GUARD_END(u"KMainPlayerController::SetSkipCursorUpdate")
}

// With the last time at 0, the next TargetNearPawn call starts at the nearest candidate as soon as
// the total time exceeds 2.
void KMainPlayerController::ResetTargetCycle() {
    s_nTargetCycle = 0;
    s_dLastTargetTime = 0.0;
}

// Expects a main pawn, which TargetNearPawn has checked. A nonzero enemy asks for hostile pawns,
// and 0 for NPC kinds that are not hostile.
bool KMainPlayerController::IsTargetCandidate(KPawnBase* pawn, int32_t enemy) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!pawn || pawn == self) return false;
    const uint32_t kind = pawn->GetActorKind();
    const bool player = (kind & KPawnBase::kPlayerActorKind) == KPawnBase::kPlayerActorKind;
    const bool npcFamily = KPawnBase::IsNPCKind(kind);
    if (!player && !npcFamily) return false;
    if (pawn->m_bTransparent || pawn->IsReallyHide() || pawn->m_bStealth || !pawn->PossessResource()) return false;
    if (auto* p = dynamic_cast<KPlayerBase*>(pawn); p && p->IsDead()) return false;
    if (auto* n = dynamic_cast<KNPCBase*>(pawn); n && n->IsDead()) return false;
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(pawn->GetObjectID())) return false;
    // Both sides are reduced to 0 or 1, so any nonzero enemy value matches a hostile pawn.
    if ((self->IsHostile(pawn) ? 1 : 0) != (enemy ? 1 : 0)) return false;
    if (npcFamily)
        if (auto* n = dynamic_cast<KNPCBase*>(pawn); n && n->m_pNPCData && !n->m_pNPCData->m_bSelectable) return false;
    // The pawn's bounding sphere must touch the view frustum, so nothing off screen is chosen.
    // Without a viewport this test is left out.
    if (g_pActiveViewport &&
        !g_pActiveViewport->m_Frustum.CheckSphere(pawn->m_Pos.x, pawn->m_Pos.y, pawn->m_Pos.z, pawn->m_fBoundingRadius))
        return false;
    if (player && !enemy) return false;
    KTerrain* terrain = self->m_pLevel ? self->m_pLevel->m_pTerrain : nullptr;
    // A line crossing forbidden terrain rules the pawn out, except in region 0 on map types other
    // than 0 and 4. In region 0 a blocked pawn on map type 2 is kept, and on type 4 it is refused.
    if (terrain &&
        terrain->CheckLineTouchForbidRoughGrid(self->m_Pos, pawn->m_Pos, self->GetWalkableLevel(), self->GetWalkableMask())) {
        const int32_t region = KSystemConfig::LoadedRegionNo();
        const int32_t mapType = self->GetMapType();
        if (!(region == 0 && mapType != 0 && mapType != 4)) return false;
    }
    return true;
    K_GUARD_END(u"KMainPlayerController::IsTargetCandidate")
}

KPawnBase* KMainPlayerController::TargetNearPawn(int32_t enemy) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    KLevelBase* level = self ? self->m_pLevel : nullptr;
    if (!level) return nullptr;
    // The search box, moved inwards where it would cross a map edge.
    const float r = float(level->m_nActorViewDistMax) + 50.0f;
    KVector3 centre = self->m_Pos;
    if (KTerrain* terrain = level->m_pTerrain) {
        const float halfW = float(terrain->m_nTerrainWidth / 2), halfH = float(terrain->m_nTerrainHeight / 2);
        // The extra 5 keeps the box clear of the edge. With halfW 1000, r 250 and x 900, the box
        // would reach 1150, so the centre moves to 745 and the box ends at 995.
        if (halfW <= r + centre.x) centre.x = halfW - r - 5.0f;
        if (-halfW >= centre.x - r) centre.x = -halfW + r + 5.0f;
        if (halfH <= r + centre.y) centre.y = halfH - r - 5.0f;
        if (-halfH >= centre.y - r) centre.y = -halfH + r + 5.0f;
    }
    KOBB box;
    box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = centre;
    box.m_vExtent = KVector3{r, r, r};
    KVector<KActor*> found;
    level->m_Octree.GetActorByRegion(box, kSkeletalClassKind, 1, found);
    struct SCandidate {
        KPawnBase* pawn;
        float distance;
    };
    std::vector<SCandidate> candidates;
    for (int32_t i = 0; i < found.Count(); ++i) {
        KPawnBase* pawn = AsPawn(found[i]);
        // AsPawn gives null for found actors that are not pawns, and IsTargetCandidate refuses
        // null, so pawn is valid below.
        if (!IsTargetCandidate(pawn, enemy)) continue;
        // Distance on the ground plane from the box centre; height is ignored.
        const float dx = pawn->m_Pos.x - centre.x, dy = pawn->m_Pos.y - centre.y;
        candidates.push_back({pawn, std::sqrt(dx * dx + dy * dy)});
    }
    // The cycle through the candidates, nearest first.
    const double now = CFrameTimer::Exists() ? CFrameTimer::Instance()->m_dTotalTime : 0.0;
    // Quick calls with three candidates give 0, 1, 2, 0; with eight they give 0 to 4, then 0
    // again. The list is rebuilt on each call, so an index may name another pawn once pawns move.
    if (now - s_dLastTargetTime > kTargetCycleTime) {
        s_nTargetCycle = 0;
    } else {
        ++s_nTargetCycle;
        if (s_nTargetCycle > kTargetCycleMax || s_nTargetCycle >= int32_t(candidates.size())) s_nTargetCycle = 0;
    }
    s_dLastTargetTime = now;
    // The index was just reset or kept below the size, so this holds only when there are no
    // candidates.
    if (s_nTargetCycle >= int32_t(candidates.size())) return nullptr;
    // A strict weak order: by distance, ties in the octree's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCandidate& a, const SCandidate& b) { return a.distance < b.distance; });
    KPawnBase* chosen = candidates[size_t(s_nTargetCycle)].pawn;
    // The server hears of the lock before the local target changes. If the pawn is already the
    // target or enemy, or the command is not legal, nothing changes, yet the pawn is still
    // returned.
    if (chosen != self->GetTargetPawn() && chosen != self->m_pEnemyPawn && self->CheckIsLegalCommand(11)) {
        LockAndHunt(2, chosen);
        self->SetTargetPawn(chosen);
    }
    return chosen;
    K_GUARD_END(u"KMainPlayerController::TargetNearPawn")
}

void KMainPlayerController::TargetTarget() {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    KPawnBase* target = self ? self->GetTargetPawn() : nullptr;
    if (!target) return;
    KPawnBase* next = nullptr;
    // Players keep their choice as a target pawn, while other pawns are followed through their
    // enemy pawn.
    if (auto* player = dynamic_cast<KPlayerBase*>(target)) next = player->GetTargetPawn();
    else next = target->m_pEnemyPawn;
    // Only the target itself is excluded, so the main player can become its own target when the
    // target is aiming at it.
    if (!next || next == target || !self->CheckIsLegalCommand(11)) return;
    LockAndHunt(2, next);
    self->SetTargetPawn(next);
    K_GUARD_END(u"KMainPlayerController::TargetTarget")
}

// Runs the click event that fits the current target. It returns 0 when there is no target or its
// kind has no click event here.
int KMainPlayerController::TargetAction() {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    KPawnBase* target = self ? self->GetTargetPawn() : nullptr;
    if (!target) return 0;
    const uint32_t kind = target->GetActorKind();
    if (kind == KPawnBase::kNPCActorKind || kind == KPawnBase::kPetActorKind)
        return IsMobLike(target) ? ClientEvent_ClickMob(target) : ClientEvent_ClickNPC(target);
    if (kind == kTargetGhostKind) return ClientEvent_ClickNPC(target);
    if (kind == KPawnBase::kPlayerActorKind) {
        // In a PvP zone a player is treated as a mob to attack if the main player has the zone
        // state or shift is held; otherwise it is an ordinary player click.
        if (InPvPZone() && (self->GetSkillState(kPvPZoneState) || ShiftHeld())) return ClientEvent_ClickMob(target);
        return ClientEvent_ClickPlayer(target, 1);
    }
    return 0;
    K_GUARD_END(u"KMainPlayerController::TargetAction")
}

// Returns -1 without a main pawn. The 64-bit id travels as two halves, low first:
// 0x0000000500000007 is passed as 7 and 5. A null pawn sends id 0.
int KMainPlayerController::LockAndHunt(uint8_t mode, KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!m_pPawn) return -1;
    const uint64_t id = pawn ? pawn->GetObjectID() : 0;
    return m_pPawn->C2SLockAndHunt(mode, uint32_t(id), uint32_t(id >> 32));
    K_GUARD_END(u"KMainPlayerController::LockAndHunt")
}
