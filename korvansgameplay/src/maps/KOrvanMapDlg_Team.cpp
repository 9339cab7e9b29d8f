// KOrvanMapDlg: the team members' marks (docs/maps.md, "Team marks"),
// refreshed on every tick: a member on the same map and branch where he
// stands, or as an edge arrow on the view's border toward him; a member on
// another map as an edge arrow toward his map's place on the world map.
#include "base/MapWindowHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "ui/KWindowManager.h"
#include "maps/KOrvanMapDlg.h"
#include "team/TeamManager.h"

namespace {

KBasicString TeamUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

void TeamDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The centre of a world-map rectangle (left, top, right, bottom).
void RectCentre(const int32_t* value, int32_t& x, int32_t& y) {
    // Half the extent is added to the near edge: left 100 and right 201 give 100 + 101 / 2 = 150,
    // the fraction dropped.
    x = value[0] + (value[2] - value[0]) / 2;
    y = value[1] + (value[3] - value[1]) / 2;
}

}  // namespace

// Records and states are parallel arrays: index i in m_aMemberInfo and m_aMemberState is the same
// member. A first pass over the marks demotes former members; a second over the records adds,
// changes or deletes marks, looked up by the member's uid.
void KOrvanMapDlg::UpdateTeamState() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    // Former members' marks turn into plain player marks, which the minimap
    // does not show.
    for (const auto& icon : m_vecPawnIcon) {
        const int32_t k = icon->eIconType;
        if ((k == 2 || k == 4 || k == 8 || k == 64 || k == 65536) && icon->UID != 0 &&
            !(team && team->IsInTeam() && team->IsTeamMember(icon->UID)))
            icon->eIconType = 2;
    }
    // This exit comes after the loop above, so former members are demoted even when there is no
    // team manager.
    if (!team) return;
    const int32_t count = team->GetMemberRecordCount();
    const KBasicString deadText = TeamUIText(16222);
    for (int32_t i = 0; i < count; ++i) {
        const CTeamManager::SMemberInfo& info = team->m_aMemberInfo[i];
        const CTeamManager::SMemberState& state = team->m_aMemberState[i];
        const uint64_t uid = info.qwUID;
        if (uid == me.qwUID) continue;
        // The player's branch is cut to its low byte for the comparison. A member in state 130 or
        // on another branch loses his mark altogether, edge arrow included.
        if (state.byState == 130 || info.byBranch != uint8_t(me.nBranch)) {
            DelPawnIcon(uid);
            continue;
        }
        SMapData* memberMap = nullptr;
        SWorldMapL1Data *myArea = nullptr, *memberArea = nullptr;
        SWorldMapL2Data *myEntry = nullptr, *memberEntry = nullptr;
        // The world map is looked up by the map ID divided by 10000: 120035 gives 12. The null
        // checks matter because the code below dereferences these pointers. A failure ends the
        // whole pass, so members later in the list keep the marks they had.
        if (state.nMapID < 0 || SMapWindowHooks::GetMapDataByIDNum(uint32_t(state.nMapID), memberMap) != 0 || !memberMap ||
            SMapWindowHooks::GetWorldMapDataByID(int32_t(me.pMapData->m_dwMapID / 10000), myArea, myEntry) != 0 ||
            SMapWindowHooks::GetWorldMapDataByID(int32_t(memberMap->m_dwMapID / 10000), memberArea, memberEntry) != 0 ||
            !myArea || !myEntry || !memberArea || !memberEntry) {
            TeamDebugText(u"Debug：KOrvanMapDlg::UpdateTeamState() GetMapDataByIDNum");
            return;
        }
        const bool alive = state.byState == 128;
        // 128 is a living member and 129 a dead one; in another state that gets this far, the mark
        // is left as it is.
        if (!alive && state.byState != 129) continue;
        const bool sameMap = myArea->m_nID == memberArea->m_nID && me.pMapData->m_dwMapID == memberMap->m_dwMapID;
        const KBasicString deadLabel = info.strName + u"[" + deadText + u"]";
        SPAWNICON2* icon = FindPawnIcon(uid);
        if (sameMap) {
            const KBasicString& label = alive ? info.strName : deadLabel;
            // Server map coordinates have their origin at the map's corner.
            const float wx = state.fX - m_fMapMaxX, wy = state.fY - m_fMapMaxY;
            float mx = 0.0f, my = 0.0f, winX = 0.0f, winY = 0.0f;
            // With m_fMapMaxX at 4096, a server X of 5000 has become a world X of 904 by now.
            TransWorldPosToMapPos(wx, wy, mx, my);
            MapPosToWindowPos(mx, my, winX, winY);
            if (!CheckInsideRange(winX, winY)) {
                if (icon) {
                    icon->oPosition = {mx, my};
                    icon->eIconType = 64;
                    EdgeRenderPos(winX - float(kViewCentreX), winY - float(kViewCentreY), icon->oRenderPos.x,
                                  icon->oRenderPos.y);
                    MapMarkPawnSize(64, uid, icon->Size.x, icon->Size.y);
                    icon->strName = label;
                    MapMarkRefreshSymbol(*icon);
                } else {
                    AddPawnIcon(uint32_t(uid), uint32_t(uid >> 32), wx, wy, label, 64);
                }
                continue;
            }
            // Death is tested first, so a dead member at index 0 gets 8 and not 65536.
            const int32_t kind = !alive ? 8 : team->FindMemberInfoIndex(uid) == 0 ? 65536 : 4;
            if (icon) {
                icon->eIconType = kind;
                MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
                icon->strName = label;
                MapMarkRefreshSymbol(*icon);
            } else {
                // A living member starts as 4 even at index 0; once a later pass finds his mark in
                // view, the branch above gives him 65536.
                AddPawnIcon(uint32_t(uid), uint32_t(uid >> 32), wx, wy, info.strName, alive ? 4 : 8);
            }
            continue;
        }
        const KBasicString label = (alive ? info.strName : deadLabel) + u" " + memberMap->m_strMapName;
        int32_t ax = 0, ay = 0, bx = 0, by = 0;
        // Both centres must come from the same level of the world map, or their difference would
        // mean nothing: entries within one area, whole areas otherwise.
        if (myArea->m_nID == memberArea->m_nID) {
            RectCentre(myEntry->m_nValue, ax, ay);
            RectCentre(memberEntry->m_nValue, bx, by);
        } else {
            RectCentre(myArea->m_nValue, ax, ay);
            RectCentre(memberArea->m_nValue, bx, by);
        }
        // This is a direction, not a distance to draw: centres (100, 100) and (160, 20) give (60,
        // -80), to the right and up.
        const float dx = float(bx - ax), dy = float(by - ay);
        if (icon) {
            icon->eIconType = 64;
            EdgeRenderPos(dx, dy, icon->oRenderPos.x, icon->oRenderPos.y);
            MapMarkPawnSize(64, uid, icon->Size.x, icon->Size.y);
            icon->strName = label;
            MapMarkRefreshSymbol(*icon);
            continue;
        }
        // The member has no position on this map, so the mark goes in through AppendPawnIcon with
        // its place on the border in oRenderPos, and oPosition is not set.
        auto added = std::make_unique<SPAWNICON2>();
        added->UID = uid;
        added->eIconType = 64;
        MapMarkPawnSize(64, uid, added->Size.x, added->Size.y);
        added->strName = label;
        if (alive) {
            float ox = 0.0f, oy = 0.0f;
            CalcCircleLineIntersection(dx, dy, 78.0f, kViewCentreX, kViewCentreY, ox, oy);
            added->oRenderPos = {float(kViewCentreX) + ox, float(kViewCentreY) + oy};
        } else {
            EdgeRenderPos(dx, dy, added->oRenderPos.x, added->oRenderPos.y);
        }
        MapMarkRefreshSymbol(AppendPawnIcon(std::move(added)));
    }
    K_GUARD_END(u"KOrvanMapDlg::UpdateTeamState")
}
