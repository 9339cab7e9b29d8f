/*
 * Keeps a map dialog's list of marks, found, moved and deleted by player or NPC id, and the bit
 * mask of the kinds to show. The list m_vecPawnIcon owns its marks through unique_ptr, so a mark
 * keeps its address while the list grows, and a pointer from FindPawnIcon holds until that mark is
 * deleted or UpdateMapData empties the list. Searches run from the front and stop at the first
 * match. Positions are stored as handed in, so a caller converts them to the dialog's coordinates
 * first.
 */
#include "maps/KOrvanMapMarkDlg.h"

#include "core/KException.h"

#include <cstdlib>
#include <utility>

#include "base/MapWindowHooks.h"
#include "base/ZoneMapHooks.h"
#include "scene/KLevel.h"

int KOrvanMapMarkDlg::AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name,
                                  int32_t kind, int32_t npcId) {
    K_GUARD_BEGIN
    auto icon = std::make_unique<SPAWNICON2>();
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // Low 5 and high 1 give 4294967301.
    icon->UID = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    icon->NpcID = npcId;
    icon->eIconType = kind;
    MapMarkPawnSize(kind, icon->UID, icon->Size.x, icon->Size.y);
    icon->strName = name;
    icon->oPosition = {x, y};
    // The list takes ownership here and leaves icon empty, so what follows works on the returned
    // reference.
    SPAWNICON2& added = AppendPawnIcon(std::move(icon));
    return MapMarkRefreshSymbol(added);
    K_GUARD_END(u"KOrvanMapMarkDlg::AddPawnIcon")
}

int KOrvanMapMarkDlg::UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) {
    K_GUARD_BEGIN
    SPAWNICON2* icon = FindPawnIcon(uint64_t(uidLow) | (uint64_t(uidHigh) << 32));
    if (!icon) return -1;
    icon->oPosition = {x, y};
    return 0;
    K_GUARD_END(u"KOrvanMapMarkDlg::UpdatePawnIcon")
}

int KOrvanMapMarkDlg::MovePawnIconOnMap(uint32_t uidLow, uint32_t uidHigh, const KPoint& mapPos, int32_t& arrowYaw) {
    K_GUARD_BEGIN
    SPAWNICON2* icon = FindPawnIcon(uint64_t(uidLow) | (uint64_t(uidHigh) << 32));
    if (!icon) return -1;
    icon->oPosition = {float(mapPos.x), float(mapPos.y)};
    if (icon->eIconType == 32) {
        SMapWindowHooks::SMainPlayer me;
        const int32_t yaw = SMapWindowHooks::MainPlayer(me) ? me.nYaw : 0;
        // Adds half of 65536 and wraps: 40000 becomes 7232, and -16384 becomes 16384. For a mark
        // of another kind arrowYaw keeps the caller's value.
        arrowYaw = int32_t((uint32_t(yaw) + 32768u) & 0xFFFFu);
    }
    return 0;
    K_GUARD_END(u"KOrvanMapMarkDlg::MovePawnIconOnMap")
}

int KOrvanMapMarkDlg::FindPreLoadNPCMark(int32_t npcId, const KPoint& mapPos, int32_t& index) const {
    K_GUARD_BEGIN
    if (!SZoneMapHooks::IsPreLoadNPC(npcId)) return 0;
    for (size_t i = 0; i < m_vecPawnIcon.size(); ++i) {
        const SPAWNICON2& icon = *m_vecPawnIcon[i];
        if (icon.eIconType == 32 || icon.NpcID != npcId) continue;
        // The place may differ by 1 on each axis: a mark at x 100 matches 99 to 101, while 102 is
        // taken as another NPC. Other active types match on the id alone.
        if (icon.byActiveType == 3 &&
            (std::abs(int32_t(icon.oPosition.x) - mapPos.x) > 1 || std::abs(int32_t(icon.oPosition.y) - mapPos.y) > 1))
            continue;  // several of one id are told apart by place
        index = int32_t(i);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanMapMarkDlg::FindPreLoadNPCMark")
}

const SMapData* KOrvanMapMarkDlg::CurrentMap(int32_t& levelWidth, int32_t& levelHeight) {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    const SMapData* map = SMapWindowHooks::MainPlayer(me) ? me.pMapData : nullptr;
    // Without a main player or his map a fixed map is used; the result is null if that lookup
    // yields nothing.
    if (!map) {
        SMapData* fallback = nullptr;
        SMapWindowHooks::GetMapDataByIDStr(KBasicString(u"S035R000"), fallback);
        map = fallback;
    }
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    // A missing level or terrain gives a size of 0, which the caller must be ready for.
    levelWidth = terrain ? terrain->m_nTerrainWidth : 0;
    levelHeight = terrain ? terrain->m_nTerrainHeight : 0;
    return map;
    K_GUARD_END(u"KOrvanMapMarkDlg::CurrentMap")
}

int KOrvanMapMarkDlg::DelPawnIcon(uint32_t uidLow, uint32_t uidHigh) {
    K_GUARD_BEGIN
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    for (auto it = m_vecPawnIcon.begin(); it != m_vecPawnIcon.end(); ++it)
        if ((*it)->UID == uid) {
            // Erasing destroys the mark and invalidates the iterator, so the search must end here.
            m_vecPawnIcon.erase(it);
            return 1;
        }
    return 0;
    K_GUARD_END(u"KOrvanMapMarkDlg::DelPawnIcon")
}

int KOrvanMapMarkDlg::DelPawnIconByNPCID(int32_t npcId) {
    K_GUARD_BEGIN
    for (auto it = m_vecPawnIcon.begin(); it != m_vecPawnIcon.end(); ++it)
        if ((*it)->NpcID == npcId) {
            m_vecPawnIcon.erase(it);
            return 1;
        }
    return 0;
    K_GUARD_END(u"KOrvanMapMarkDlg::DelPawnIconByNPCID")
}

SPAWNICON2* KOrvanMapMarkDlg::FindPawnIcon(uint64_t uid) const {
    K_GUARD_BEGIN
    for (const auto& icon : m_vecPawnIcon)
        if (icon->UID == uid) return icon.get();
    return nullptr;
    K_GUARD_END(u"KOrvanMapMarkDlg::FindPawnIcon")
}

// The icon must not be null, as the new last entry is dereferenced for the return value.
SPAWNICON2& KOrvanMapMarkDlg::AppendPawnIcon(std::unique_ptr<SPAWNICON2> icon) {
    K_GUARD_BEGIN
    m_vecPawnIcon.push_back(std::move(icon));
    return *m_vecPawnIcon.back();
    K_GUARD_END(u"KOrvanMapMarkDlg::AppendPawnIcon")
}

void KOrvanMapMarkDlg::UpdateMapData() {
    K_GUARD_BEGIN
    m_vecPawnIcon.clear();
    ++m_nMapReloads;
    K_GUARD_END(u"KOrvanMapMarkDlg::UpdateMapData")
}

// Kinds are bits and add up: 4 and then 8 leave 12, and clearing 8 leaves 4 again.
void KOrvanMapMarkDlg::SetShowMode(uint32_t kinds) {
    K_GUARD_BEGIN
    m_dwShowMode |= kinds;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMapMarkDlg::SetShowMode")
}

void KOrvanMapMarkDlg::ClearShowMode(uint32_t kinds) {
    K_GUARD_BEGIN
    m_dwShowMode &= ~kinds;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMapMarkDlg::ClearShowMode")
}
