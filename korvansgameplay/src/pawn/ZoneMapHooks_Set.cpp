// The zone and raid maps' answers (base/ZoneMapHooks.h): the NPC and
// interactive records, the pre-loaded list, the level's carrier points with
// their warp attributes, the team map sign, the walk a map click starts,
// the footprints of the player's mouse run and the follow-mission test,
// set when the program loads.
#include "base/ZoneMapHooks.h"

#include "input/InputManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerState.h"
#include "scene/KLevel.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"

namespace {

// Ids outside 0 to 65535 are refused before the lookup. On -1 nothing has been written to out, so
// the caller must test the result before reading it.
int HookNpcData(int32_t npcId, SZoneMapHooks::SNpcInfo& out) {
    if (!CNPCManager::Exists() || npcId < 0 || npcId > 0xFFFF) return -1;
    CNPCManager* npcs = CNPCManager::Instance();
    SNPCData* npc = nullptr;
    if (npcs->GetNPCData(npcId, npc) != 0 || !npc) return -1;
    out.strName = npc->m_strName;
    out.strMapPicture = npc->m_strName68;
    out.nRegionFlag = npc->m_nAvailability;
    out.nBossValue = npc->m_byGrade;
    // The icon type is worked out by the manager from the whole record, while the other fields are
    // plain copies.
    out.nIconType = npcs->GetNPCPawnIconType(*npc);
    out.nKind = npc->m_byKind;
    return 0;
}

int HookInteractive(int32_t id, SZoneMapHooks::SInteractiveInfo& out) {
    if (!CNPCManager::Exists() || id < 0 || id > 0xFFFF) return -1;
    SInterActiveNPCData* record = nullptr;
    if (CNPCManager::Instance()->GetInterActiveNPC(id, record) != 0 || !record) return -1;
    out.strName = record->m_strName;
    out.nGameType = record->m_byKind;
    out.nInfluence = record->m_byV;
    out.strCaption = record->m_strText49;
    return 0;
}

// Appends to out without emptying it, so a caller that reuses its vector has to clear it first.
// Null entries are skipped.
void HookPreLoadList(std::vector<SZoneMapHooks::SPreLoadEntry>& out) {
    if (!PreLoadNPCManager::Exists()) return;
    for (const SPreLoadNPCData* entry : PreLoadNPCManager::Instance()->m_vecPreLoadNPC) {
        if (!entry) continue;
        SZoneMapHooks::SPreLoadEntry copy;
        copy.nId = entry->nNpcID;
        copy.fX = entry->fPos[0];
        copy.fY = entry->fPos[1];
        copy.byObjectKind = entry->byGamePlayType;
        copy.byActiveType = entry->byActiveType;
        out.push_back(copy);
    }
}

void HookWarpPoints(std::vector<SZoneMapHooks::SWarpPoint>& out) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without an active level or a main player the list stays as it came in; the player is needed
    // because each point also records whether it is shown for them.
    if (!g_pActiveLevel || !player) return;
    for (SCarrierPointInfo* record : g_pActiveLevel->m_vecpCarrierPointInfo) {
        if (!record) continue;
        SZoneMapHooks::SWarpPoint point;
        point.dwPointId = record->m_dwPointId;
        point.bEnabled = record->m_bShow;
        point.bShownForPlayer = player.IsShowCarrierPoint(record->m_dwPointId);
        point.fX = record->m_vPos.x;
        point.fY = record->m_vPos.y;
        point.strName = record->m_strName;
        point.strComment = record->m_strComment;
        SWarpAttrData* attr = nullptr;
        // A point without a warp attribute is still added. It just keeps the defaults of bHasAttr,
        // nAttrKind and strAttrName, so bHasAttr has to be read before the other two.
        if (CMapManager::Exists() && CMapManager::Instance()->GetWarpAttr(record->m_dwPointId, attr) == 0 && attr) {
            point.bHasAttr = 1;
            // A warp attribute that is not hidden is a warp the zone map
            // shows (kind 1).
            point.nAttrKind = attr->m_bHidden ? 0 : 1;
            point.strAttrName = attr->m_strName;
        }
        out.push_back(point);
    }
}

// Null when there is no input manager or when its current controller is of another class, so the
// callers test the result.
KMainPlayerController* MainController() {
    if (!CInputManager::Exists()) return nullptr;
    return dynamic_cast<KMainPlayerController*>(CInputManager::Instance()->m_pController);
}

// Writes the footprints as flat pairs: points (1, 2) and (3, 4) append 1, 2, 3, 4. Each cast in
// the chain yields null when the player, controller or state doesn't fit, and a player who is not
// in the mouse run state adds nothing.
void HookFootPrints(std::vector<float>& xy) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    auto* controller = player ? dynamic_cast<KOrvansController*>(player.GetController()) : nullptr;
    auto* run = controller ? dynamic_cast<PlayerState_RunM*>(controller->m_pCurState) : nullptr;
    if (!run) return;
    for (int32_t i = 0; i < run->m_vecFootPrint.Count(); ++i) {
        xy.push_back(run->m_vecFootPrint[i].x);
        xy.push_back(run->m_vecFootPrint[i].y);
    }
}

// Answers 1 if an NPC with this id is among the pawns the level's octree finds in a box centred on
// the player, with 500 as its extent on each axis.
int HookNpcAround(int32_t npcId) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KActor* actor = player.AsActor();
    // The player is tested first, so actor is not dereferenced when there is none.
    if (!player || !actor->m_pLevel) return 0;
    KOBB box;
    // All three centres get the player's position, so the box has no offset between its local and
    // world centre.
    box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = actor->m_Pos;
    box.m_vExtent = KVector3{500.0f, 500.0f, 500.0f};
    KVector<KActor*> found;
    actor->m_pLevel->m_Octree.GetActorByRegion(box, KPlayerFace::kPawnClassKind, 1, found);
    for (int32_t i = 0; i < found.Count(); ++i)
        if (auto* npc = dynamic_cast<KNPCBase*>(found[i]); npc && npc->m_nNPCID == npcId) return 1;
    return 0;
}

const bool g_bZoneMapHooksSet =
    (SZoneMapHooks::s_pfnNpcData = &HookNpcData, SZoneMapHooks::s_pfnInteractiveData = &HookInteractive,
     SZoneMapHooks::s_pfnIsPreLoadNPC =
         [](int32_t npcId) -> int {
             // && binds tighter than ?:, so the whole condition picks 1 or 0, and a missing
             // manager gives 0.
             return PreLoadNPCManager::Exists() && PreLoadNPCManager::Instance()->IsPreLoadNPC(npcId) ? 1 : 0;
         },
     SZoneMapHooks::s_pfnPreLoadList = &HookPreLoadList, SZoneMapHooks::s_pfnWarpPoints = &HookWarpPoints,
     SZoneMapHooks::s_pfnTeamMapNotify =
         [](float x, float y) -> int {
             const KPlayerFace player = KPlayerFace::MainPlayer();
             return player ? player.C2STeamMapNotify(x, y) : -1;
         },
     SZoneMapHooks::s_pfnWalkTo =
         [](int32_t x, int32_t y) -> int {
             KMainPlayerController* controller = MainController();
             if (!controller) return 0;
             // The type is set before the click is passed on, so the controller already has it
             // while handling the button. It stays set after this hook returns; s_pfnReleaseWalk
             // puts it back to normal.
             controller->SetControllerType(KMainPlayerController::kTypeLargeMap);
             SClientPoint point{x, y};
             return controller->OnLButtonDown(&point);
         },
     SZoneMapHooks::s_pfnReleaseWalk =
         [](int32_t x, int32_t y) {
             KMainPlayerController* controller = MainController();
             if (!controller) return;
             // Set again so the release is handled under the same type as the press. The return to
             // kTypeNormal must come after OnLButtonUp, or the release would be handled as an
             // ordinary one.
             controller->SetControllerType(KMainPlayerController::kTypeLargeMap);
             SClientPoint point{x, y};
             controller->OnLButtonUp(&point);
             controller->SetControllerType(KMainPlayerController::kTypeNormal);
         },
     SZoneMapHooks::s_pfnFootPrints = &HookFootPrints, SZoneMapHooks::s_pfnNpcAround = &HookNpcAround, true);

}  // namespace
