// KPlayerBase: which carrier points of the active level the player's map
// layer shows (docs/pawns.md, "Carrier points").
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "world/MapManager.h"

void KPlayerBase::ShowLayerCarrierPoint() {
    K_GUARD_BEGIN
    if (!m_pLevel || !CMapManager::Exists()) return;
    CMapManager* maps = CMapManager::Instance();
    const uint16_t player = PawnState().m_wMapLayer;
    const bool autoPath = CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONAUTOFINDPATH);
    for (SCarrierPointInfo* record : m_pLevel->m_vecpCarrierPointInfo) {
        if (!record || !record->m_pActor) continue;
        SWarpAttrData* attr = nullptr;
        if (maps->GetWarpAttr(record->m_dwPointId, attr) != 0 || !attr) continue;
        KCarrierPointBase* actor = record->m_pActor;
        const uint16_t value = attr->m_wLayer;
        if (value <= 1) {
            // A point of every layer: hidden only when its attribute says
            // so, marked when a world-map path starts at it.
            if (attr->m_bHidden) actor->SetHide(1);
            if (autoPath && maps->IsWorldMapPathData(record->m_dwPointId)) actor->m_bPathMark = 1;
            continue;
        }
        const bool sameGroup = (player >> 8) == (value >> 8) && (player & value & 0xFF) != 0;
        const bool anyGroup = (value >> 8) == 0;
        actor->SetHide((sameGroup || anyGroup) && IsShowCarrierPoint(record->m_dwPointId) ? 0 : 1);
    }
    K_GUARD_END(u"KPlayerBase::ShowLayerCarrierPoint")
}

// Carrier points of the map layer.
int KPlayerBase::IsShowCarrierPoint(uint32_t carrierPointId) {
    K_GUARD_BEGIN
    if (!CMapManager::Exists()) return 1;
    CMapManager* maps = CMapManager::Instance();
    SCarrierPointInfo* point = nullptr;
    if (maps->GetCarrierPointInfoByID(carrierPointId, point) != 100 || !point) return 1;
    SMapData* map = nullptr;
    if (maps->GetMapDataByIDNum(uint32_t(uint64_t(point->m_dwTargetId) / 100 * 10000), map) != 0 || !map) return 1;
    return map->m_bOnShelf ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::IsShowCarrierPoint")
}
