// KOrvanLargeMapDlg: the zone map's marks (docs/maps.md, "Zone map marks"):
// the pre-loaded NPCs, interactive actors and warp points laid down at each
// map load, spawned actors taking over pre-loaded marks, the boss rule, the
// removals that keep pre-loaded NPCs, the mission re-kinding, one circle at
// a time, the team members (border marks toward other maps) and the
// drawing and hover labels.
#include <algorithm>
#include <cmath>

#include "base/MapWindowHooks.h"
#include "base/MissionHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "render/KRenderInterface.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int kZoneMarkLogCategory = 13;

// Gives an empty text while no window manager exists.
KBasicString ZoneMarkText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

// Bad data is logged always; the debug line goes to the chat only while
// debug messages are on.
void ZoneMarkLog(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kZoneMarkLogCategory, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void ZoneMarkDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Reads a rectangle as left, top, right, bottom: {10, 20, 30, 60} has its centre at (20, 40).
void ZoneRectCentre(const int32_t* value, int32_t& x, int32_t& y) {
    x = value[0] + (value[2] - value[0]) / 2;
    y = value[1] + (value[3] - value[1]) / 2;
}

}  // namespace

// ---- boss rule and sizes --------------------------------------------------------------------

int KOrvanLargeMapDlg::ShowBoss(int32_t npcId) const {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEINSTANCELARGEMAP)) return 0;
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return 0;
    const int32_t type = me.pMapData->m_eInstanceType;
    if (type != 0 && type != 4) return 0;
    SZoneMapHooks::SNpcInfo npc;
    if (SZoneMapHooks::NpcData(npcId, npc) != 0) return 0;
    return npc.nBossValue == 3 || npc.nBossValue == 4 ? 1 : 0;
    K_GUARD_END(u"KOrvanLargeMapDlg::ShowBoss")
}

namespace {

// The size of an NPC's mark: the boss size for a boss, else the kind's.
int NpcMarkSize(const KOrvanLargeMapDlg& map, int32_t kind, int32_t npcId, SPAWNICON2& icon) {
    // Writes the size into the icon. The UID must be set beforehand, because the ordinary size is
    // looked up with it.
    if (map.ShowBoss(npcId)) return MapMarkNPCPawnSize(kind, npcId, icon.Size.x, icon.Size.y);
    return MapMarkPawnSize(kind, icon.UID, icon.Size.x, icon.Size.y);
}

}  // namespace

// ---- pawn marks -----------------------------------------------------------------------------

int KOrvanLargeMapDlg::AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name,
                                   int32_t kind, int32_t npcId) {
    // Adds a mark for a live actor, or hands it a pre-loaded mark of the same NPC so that it does
    // not appear twice. The position is in world units. The id arrives in halves: low 5 and high 1
    // make 4294967301.
    K_GUARD_BEGIN
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    SMapWindowHooks::SMainPlayer me;
    // The player gets no ordinary kind 2 mark.
    if (kind == 2 && SMapWindowHooks::MainPlayer(me) && me.qwUID == uid) return 0;
    // Kinds that are switched off are not stored, with two exceptions: bosses, and kind 16, which
    // UpdateMissionState may later turn into mission kinds 128 or 256.
    if (!IsShown(kind) && kind != 16 && !ShowBoss(npcId)) return 0;
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    int32_t index = -1;
    // Kind 32 skips the search, so the player's arrow cannot take over an NPC's mark.
    if (kind != 32 && CheckPreLoadNPC(npcId, x, y, index)) {
        // The pre-loaded mark takes over the live actor.
        SPAWNICON2& icon = *m_vecPawnIcon[size_t(index)];
        icon.UID = uid;
        icon.NpcID = npcId;
        icon.eIconType = kind;
        NpcMarkSize(*this, kind, npcId, icon);
        icon.oPosition = {float(m.x), float(m.y)};
        icon.strName = name;
    } else {
        auto icon = std::make_unique<SPAWNICON2>();
        icon->UID = uid;
        icon->NpcID = npcId;
        icon->eIconType = kind;
        MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
        icon->oPosition = {float(m.x), float(m.y)};
        // A kind 8 mark gets its ending here, so callers must pass the plain name or it would
        // appear twice.
        icon->strName = kind == 8 ? name + u"[" + ZoneMarkText(16222) + u"]" : name;
        SMapWindowHooks::SActor actor;
        // NPCs of kind 63 get no mark. An actor that cannot be found is marked all the same, as
        // nothing speaks against it.
        const bool noMark = kind != 32 && SMapWindowHooks::FindActor(uid, actor) && actor.bNPC && actor.bHasNPCData &&
                            actor.nNPCKind == 63;
        if (!noMark) AppendPawnIcon(std::move(icon));
    }
    // Nothing added to an empty list (a kind-63 NPC): no picture to refresh.
    if (m_vecPawnIcon.empty()) return 0;
    return MapMarkRefreshSymbol(*m_vecPawnIcon.back());
    K_GUARD_END(u"KOrvanLargeMapDlg::AddPawnIcon")
}

int KOrvanLargeMapDlg::UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) {
    K_GUARD_BEGIN
    KPoint m;
    // Positions are whole cells of 8 units, so a step shorter than that may leave the mark where
    // it is.
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    return MovePawnIconOnMap(uidLow, uidHigh, m, m_nPlayerArrowYaw);
    K_GUARD_END(u"KOrvanLargeMapDlg::UpdatePawnIcon")
}

// Removes the mark of one actor and returns 1 when it did. UID 0 is shared by pre-loaded NPCs and
// warp points, so it does not single out a mark.
int KOrvanLargeMapDlg::DelPawnIcon(uint32_t uidLow, uint32_t uidHigh) {
    K_GUARD_BEGIN
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    for (auto it = m_vecPawnIcon.begin(); it != m_vecPawnIcon.end(); ++it) {
        if ((*it)->UID != uid) continue;
        // A pre-loaded NPC's mark stays where it was last seen.
        if (SZoneMapHooks::IsPreLoadNPC((*it)->NpcID)) return 0;
        // Erasing makes the iterator invalid, so the method leaves at once.
        m_vecPawnIcon.erase(it);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanLargeMapDlg::DelPawnIcon")
}

// The reverse of DelPawnIcon's rule: this one removes pre-loaded NPCs and refuses the rest. Just
// the first mark with the id goes. UpdateMissionState calls it when the player stands near a mark
// whose NPC is not around.
int KOrvanLargeMapDlg::DelPawnIconByNPCID(int32_t npcId) {
    K_GUARD_BEGIN
    for (auto it = m_vecPawnIcon.begin(); it != m_vecPawnIcon.end(); ++it) {
        if ((*it)->NpcID != npcId) continue;
        if (!SZoneMapHooks::IsPreLoadNPC(npcId)) return 0;
        m_vecPawnIcon.erase(it);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanLargeMapDlg::DelPawnIconByNPCID")
}

int KOrvanLargeMapDlg::CheckPreLoadNPC(int32_t npcId, float x, float y, int32_t& index) const {
    K_GUARD_BEGIN
    KPoint m;
    // The search compares map cells, so the live position is converted first. On a hit, index
    // names the mark in m_vecPawnIcon.
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    return FindPreLoadNPCMark(npcId, m, index);
    K_GUARD_END(u"KOrvanLargeMapDlg::CheckPreLoadNPC")
}

// Lays down marks for NPCs and interactive actors that need not be spawned yet. Call it after
// UpdateMapData, which sets the bounds and empties the list; a second call without that would add
// the marks again.
void KOrvanLargeMapDlg::PreLoadNPCPawnIcon() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    const int32_t type = me.pMapData->m_eInstanceType;
    // On these four instance types the marks come from spawned actors alone.
    if (type == 1 || type == 11 || type == 12 || type == 15) {
        ZoneMarkDebug(u"Debug：PreLoadNPCPawnIcon() instance map doesn't need to preload NPC");
        return;
    }
    SZoneMapHooks::PreLoadList(m_vecPreLoadNPC);
    for (const SZoneMapHooks::SPreLoadEntry& entry : m_vecPreLoadNPC) {
        KBasicString name;
        int32_t kind = 0;
        if (entry.byObjectKind == 0) {
            SZoneMapHooks::SNpcInfo npc;
            // An unreadable record ends the whole pass: marks already added stay, later entries
            // get none. Entries that merely need no mark are passed over with continue.
            if (SZoneMapHooks::NpcData(entry.nId, npc) != 0) {
                ZoneMarkLog(u"Debug：KOrvanLargeMapDlg::PreLoadNPCPawnIcon() eMOBCT_Npc");
                return;
            }
            // An NPC whose picture is named NONE or whose region flag is 0 is left off the map.
            if (npc.strMapPicture == u"NONE" || npc.nRegionFlag == 0) continue;
            kind = npc.nIconType;
            name = npc.strName;
        } else if (entry.byObjectKind == 1) {
            SZoneMapHooks::SInteractiveInfo record;
            if (SZoneMapHooks::InteractiveData(entry.nId, record) != 0) {
                ZoneMarkLog(u"Debug：KOrvanLargeMapDlg::PreLoadNPCPawnIcon() eMOBCT_Interactive");
                return;
            }
            // The range is tested before the choice below, so a value outside 0 to 6 is reported
            // as bad data, while 0, 1, 2, 4 and 6 are quietly passed over.
            if (record.nGameType < 0 || record.nGameType > 6) {
                ZoneMarkLog(u"Debug：KOrvanLargeMapDlg::PreLoadNPCPawnIcon() EINTERACTIVEGAMETYPE");
                return;
            }
            if (record.nGameType != 3 && record.nGameType != 5) continue;
            kind = 8192;
            name = record.strName;
        } else {
            continue;
        }
        auto icon = std::make_unique<SPAWNICON2>();
        // UID 0 says that no live actor stands behind the mark yet. AddPawnIcon fills it in when
        // the NPC spawns.
        icon->UID = 0;
        icon->NpcID = entry.nId;
        icon->eIconType = kind;
        // UpdateMissionState reads this later: 2 leaves the mark alone, and values above 3 stop
        // its pass.
        icon->byActiveType = entry.byActiveType;
        if (MapMarkNPCPawnSize(kind, entry.nId, icon->Size.x, icon->Size.y) != 0) {
            ZoneMarkLog(u"Debug：KOrvanLargeMapDlg::PreLoadNPCPawnIcon() GetNPCPawnMarkSize");
            return;
        }
        KPoint m;
        TransWorldPosToMapPos(int32_t(entry.fX), int32_t(entry.fY), m);
        icon->oPosition = {float(m.x), float(m.y)};
        icon->strName = name;
        // The list takes ownership of the icon. The picture is refreshed through the returned
        // reference, as the local pointer is empty after the move.
        MapMarkRefreshSymbol(AppendPawnIcon(std::move(icon)));
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::PreLoadNPCPawnIcon")
}

// Like the NPC marks, these must follow UpdateMapData. The NPC id -1 keeps them out of the mission
// rules, which ask for ids from 0 or 1 upwards.
void KOrvanLargeMapDlg::PreLoadWarpIcon() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me)) return;
    std::vector<SZoneMapHooks::SWarpPoint> points;
    SZoneMapHooks::WarpPoints(points);
    for (const SZoneMapHooks::SWarpPoint& point : points) {
        // A warp point gets a mark when it is shown for this player, enabled, and has an attribute
        // record of kind 1.
        if (!point.bShownForPlayer || !point.bEnabled || !point.bHasAttr || point.nAttrKind != 1) continue;
        auto icon = std::make_unique<SPAWNICON2>();
        icon->UID = 0;
        icon->NpcID = -1;
        icon->eIconType = 1024;
        MapMarkPawnSize(1024, 0, icon->Size.x, icon->Size.y);
        KPoint m;
        TransWorldPosToMapPos(int32_t(point.fX), int32_t(point.fY), m);
        icon->oPosition = {float(m.x), float(m.y)};
        icon->strName = point.strAttrName;
        // With debug output on, the hover label also carries the point's own name and comment.
        if (IsDebugOutputOn()) icon->strName += u" (DEBUG)" + point.strName + point.strComment;
        MapMarkRefreshSymbol(AppendPawnIcon(std::move(icon)));
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::PreLoadWarpIcon")
}

// ---- circles --------------------------------------------------------------------------------

void KOrvanLargeMapDlg::AddCircleIcon(uint32_t, uint32_t, float x, float y, int32_t circleKind, float seconds) {
    K_GUARD_BEGIN
    m_vecCircleIcon.clear();  // one circle at a time
    int32_t width = 0, height = 0;
    if (MapMarkCircleSize(circleKind, width, height) != 0) return;
    SCIRCLEICON2 circle(circleKind, width, height, KBasicString());
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    circle.fMapX = float(m.x);
    circle.fMapY = float(m.y);
    // A duration of NaN or infinity is taken as 0, so later time sums stay finite.
    circle.fDuration = std::isfinite(seconds) ? seconds : 0.0f;
    m_vecCircleIcon.push_back(circle);
    MapMarkRefreshCircle(m_vecCircleIcon, 0);
    // Acts on the copy held in the list, after its picture was set; the local circle is no longer
    // used.
    m_vecCircleIcon.back().Reset();
    K_GUARD_END(u"KOrvanLargeMapDlg::AddCircleIcon")
}

void KOrvanLargeMapDlg::TickCircles(double seconds) {
    K_GUARD_BEGIN
    for (size_t k = m_vecCircleIcon.size(); k-- > 0;) {
        if (!m_vecCircleIcon[k].bActive) {
            m_vecCircleIcon.erase(m_vecCircleIcon.begin() + std::ptrdiff_t(k));
            continue;
        }
        m_vecCircleIcon[k].Tick(seconds);
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::TickCircles")
}

// ---- mission marks --------------------------------------------------------------------------

void KOrvanLargeMapDlg::UpdateMissionState() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    const bool player = SMapWindowHooks::MainPlayer(me) != 0;
    SMapWindowHooks::SActor actor;
    // Walked by index: a removal shortens the list, and the pass goes on
    // with the mark that took the removed one's place; nothing past the
    // end is read.
    size_t i = 0;
    while (i < m_vecPawnIcon.size()) {
        SPAWNICON2& icon = *m_vecPawnIcon[i];
        // A mark whose actor has despawned keeps its UID but fails the lookup, and is then treated
        // like a pre-loaded one.
        if (icon.UID != 0 && SMapWindowHooks::FindActor(icon.UID, actor)) {
            // Monsters, players and NPCs without a function have no mission state.
            if (!actor.bNPC || !actor.bFunctionNPC) {
                ++i;
                continue;
            }
            KPoint m;
            TransWorldPosToMapPos(int32_t(actor.fX), int32_t(actor.fY), m);
            icon.oPosition = {float(m.x), float(m.y)};
            int32_t kind = icon.eIconType;
            KBasicString name;
            if (SMissionHooks::IsQuestStatus(actor.nNPCID, 3)) {
                kind = 256;
                name = actor.strName + m_strMissionSuffix[0];
            } else if (SMissionHooks::IsQuestStatus(actor.nNPCID, 1)) {
                kind = 128;
                // A mark that had a mission kind and has lost its quest goes back to kind 16 and
                // its plain name. Marks that never had one are left as they are.
                name = actor.strName + m_strMissionSuffix[1];
            } else if (kind == 256 || kind == 128) {
                kind = 16;
                name = actor.strName;
            } else {
                ++i;
                continue;
            }
            icon.eIconType = kind;
            icon.strName = name;
            // The size depends on the kind, so it is looked up again before the picture. A failure
            // ends the pass; the next tick starts again from the first mark.
            if (MapMarkPawnSize(kind, icon.UID, icon.Size.x, icon.Size.y) != 0 || MapMarkRefreshSymbol(icon) != 0) return;
            ++i;
            continue;
        }
        if (icon.byActiveType == 2) {
            ++i;
            continue;
        }
        if (icon.byActiveType > 3) {
            ZoneMarkLog(u"Debug：KOrvanLargeMapDlg::UpdateMissionState() byActiveType");
            return;
        }
        const int32_t npcId = icon.NpcID;
        // Considers NPCs of a followed mission that are not around the player. The id is bounded
        // first because the mission lookup takes 16 bits, and a warp point's -1 would become
        // 65535.
        if (player && npcId >= 0 && npcId <= 0xFFFF && SMissionHooks::HasFollowMissionOfNpc(uint16_t(npcId)) &&
            !SZoneMapHooks::NpcAroundPlayer(npcId)) {
            int32_t nx = 0, ny = 0;
            if (SMapWindowHooks::PreLoadNPCPos(npcId, nx, ny)) {
                // The distance is measured twice: in world units to the NPC's pre-load position,
                // and in cells to the mark as stored.
                const double dx = double(nx) - me.fX, dy = double(ny) - me.fY;
                KPoint pm;
                TransWorldPosToMapPos(int32_t(me.fX), int32_t(me.fY), pm);
                const double mx = double(pm.x) - icon.oPosition.x, my = double(pm.y) - icon.oPosition.y;
                // Squared limits save the square roots. 250000 is 500 world units; 31250 is about
                // 177 cells, or some 1414 units. Either one is enough: the player is close to the
                // spot, the NPC is not there, so its mark goes.
                if (dx * dx + dy * dy < 250000.0 || mx * mx + my * my < 31250.0) {
                    size_t removed = m_vecPawnIcon.size();
                    for (size_t k = 0; k < m_vecPawnIcon.size(); ++k)
                        if (m_vecPawnIcon[k]->NpcID == npcId) {
                            removed = k;
                            break;
                        }
                    // The removed mark may be the one icon refers to, so icon must not be touched
                    // after this call. With i at 4 and the first match at 2, the mark that was at
                    // 5 now stands at 4 and is looked at next.
                    if (DelPawnIconByNPCID(npcId)) {
                        // At or before i the next mark to look at is now at
                        // i; after it the current one stays and i moves on.
                        if (removed > i) ++i;
                        continue;
                    }
                }
            }
        }
        if (npcId >= 1 && npcId <= 65534) {
            int32_t kind = icon.eIconType;
            uint8_t state = 0;
            // Here state 16 stands for a mission kind whose quest is gone. State 0 means no
            // change, which saves reading the NPC record.
            if (SMissionHooks::IsQuestStatus(npcId, 3)) state = 3;
            else if (SMissionHooks::IsQuestStatus(npcId, 1)) state = 1;
            else if (kind == 256 || kind == 128) state = 16;
            if (state != 0) {
                SZoneMapHooks::SNpcInfo npc;
                if (SZoneMapHooks::NpcData(npcId, npc) != 0) {
                    ZoneMarkLog(state == 3   ? u"Debug：CMapManager::UpdateMissionState() GetNPCData"
                                : state == 1 ? u"Debug：CMapManager::UpdateMissionState() GetNPCData 2"
                                             : u"Debug：CMapManager::UpdateMissionState() GetNPCData 3");
                    return;
                }
                kind = state == 3 ? 256 : state == 1 ? 128 : 16;
                icon.eIconType = kind;
                // The name is built from the NPC record, not from the old mark, so endings do not
                // pile up from tick to tick.
                icon.strName = state == 3   ? npc.strName + m_strMissionSuffix[0]
                               : state == 1 ? npc.strName + m_strMissionSuffix[1]
                                            : npc.strName;
                if (MapMarkPawnSize(kind, icon.UID, icon.Size.x, icon.Size.y) != 0 || MapMarkRefreshSymbol(icon) != 0)
                    return;
            }
        }
        ++i;
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::UpdateMissionState")
}

// ---- team members ---------------------------------------------------------------------------

void KOrvanLargeMapDlg::UpdateTeamState() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    const bool inTeam = team && team->IsInTeam();
    for (const auto& icon : m_vecPawnIcon) {
        const int32_t k = icon->eIconType;
        // These kinds are not a member's, and marks without a UID have no actor to ask about. What
        // remains and is not in the team becomes kind 2: the mark of a member who has left drops
        // from 4 to 2.
        if (k == 32 || k == 2048 || k == 16 || k == 128 || k == 256 || k == 1 || icon->UID == 0) continue;
        if (!(inTeam && team->IsTeamMember(icon->UID))) icon->eIconType = 2;
    }
    if (!team) return;
    const int32_t count = team->GetMemberRecordCount();
    for (int32_t g = 0; g < count; ++g) {
        const CTeamManager::SMemberInfo& info = team->m_aMemberInfo[g];
        const CTeamManager::SMemberState& state = team->m_aMemberState[g];
        const uint64_t uid = info.qwUID;
        // The player's own record is passed over.
        if (uid == me.qwUID) continue;
        SMapData* memberMap = nullptr;
        SWorldMapL1Data *myArea = nullptr, *memberArea = nullptr;
        SWorldMapL2Data *myEntry = nullptr, *memberEntry = nullptr;
        // The order matters: the id is tested before it becomes unsigned, and the record before it
        // is read. Dividing a map id by 10000 gives its world-map id, so 1230045 belongs to 123. A
        // failed lookup ends the pass, and later members keep their old marks until a pass
        // succeeds.
        if (state.nMapID < 0 || SMapWindowHooks::GetMapDataByIDNum(uint32_t(state.nMapID), memberMap) != 0 || !memberMap ||
            SMapWindowHooks::GetWorldMapDataByID(int32_t(me.pMapData->m_dwMapID / 10000), myArea, myEntry) != 0 ||
            SMapWindowHooks::GetWorldMapDataByID(int32_t(memberMap->m_dwMapID / 10000), memberArea, memberEntry) != 0 ||
            !myArea || !myEntry || !memberArea || !memberEntry) {
            KBasicString line;
            line.sprintf(u"KOrvanLargeMapDlg::UpdateTeamState: member map %d has no map or world-map record",
                         state.nMapID);
            ZoneMarkLog(line.c_str());
            return;
        }
        const bool sameMap = myArea->m_nID == memberArea->m_nID && me.pMapData->m_dwMapID == memberMap->m_dwMapID;
        // A member on another branch has no place on this map, so any old mark is removed.
        if (info.byBranch != uint8_t(me.nBranch)) {
            DelPawnIcon(uid);
            continue;
        }
        // 128 is alive and 129 is dead. Members in any other state get no mark.
        if (state.byState != 128 && state.byState != 129) {
            DelPawnIcon(uid);
            continue;
        }
        const bool alive = state.byState == 128;
        const KBasicString deadLabel = info.strName + u"[" + ZoneMarkText(16222) + u"]";
        SPAWNICON2* icon = FindPawnIcon(uid);
        if (sameMap) {
            // Server map coordinates have their origin at the map's corner.
            const float wx = state.fX - m_fMapMaxX, wy = state.fY - m_fMapMaxY;
            KPoint m;
            TransWorldPosToMapPos(int32_t(wx), int32_t(wy), m);
            // The first team record gets a kind of its own, 65536, while alive; dead members share
            // kind 8.
            const int32_t kind = !alive ? 8 : g == 0 ? 65536 : 4;
            if (icon) {
                icon->eIconType = kind;
                MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
                icon->oPosition = {float(m.x), float(m.y)};
                icon->strName = alive ? info.strName : deadLabel;
                MapMarkRefreshSymbol(*icon);
            } else {
                // The plain name is passed because AddPawnIcon adds the ending for dead members. A
                // new mark of the first record starts as 4 and becomes 65536 on the next pass,
                // when it is found.
                AddPawnIcon(uint32_t(uid), uint32_t(uid >> 32), wx, wy, info.strName, alive ? 4 : 8, -1);
            }
            continue;
        }
        int32_t ax = 0, ay = 0, bx = 0, by = 0;
        // Within one world-map area the direction runs between the two maps' entries; across areas
        // it runs between the areas themselves, since entries of different areas are not compared.
        if (myArea->m_nID == memberArea->m_nID) {
            ZoneRectCentre(myEntry->m_nValue, ax, ay);
            ZoneRectCentre(memberEntry->m_nValue, bx, by);
        } else {
            ZoneRectCentre(myArea->m_nValue, ax, ay);
            ZoneRectCentre(memberArea->m_nValue, bx, by);
        }
        // Window y grows downwards, so an angle of 0 points right and pi/2 points down. Two equal
        // centres give 0 and put the mark at the right.
        const float theta = CalcRadianByACos(float(bx - ax), float(by - ay));
        const float inset = alive ? 0.0f : 16.0f;  // a dead member's mark stands 16 px up and left
        KPoint w{int32_t(300.0f + float(kBorderRadius) * std::cos(theta) - inset),
                 int32_t(300.0f + float(kBorderRadius) * std::sin(theta) - inset)};
        ClampToMapArea(w);
        KPoint m;
        // Marks are stored in cells, so the border point is turned back into one. It holds for the
        // present zoom and margins and is worked out anew on each pass.
        TransWindowPosToMapPos(w.x, w.y, m, 16, 16);
        const KBasicString label = (alive ? info.strName : deadLabel) + u" " + memberMap->m_strMapName;
        if (!icon) {
            // Built here and not through AddPawnIcon, which takes world units, while this position
            // is already in cells.
            auto added = std::make_unique<SPAWNICON2>();
            added->UID = uid;
            icon = &AppendPawnIcon(std::move(added));
        }
        icon->eIconType = 64;
        icon->oPosition = {float(m.x), float(m.y)};
        MapMarkPawnSize(64, uid, icon->Size.x, icon->Size.y);
        icon->strName = label;
        MapMarkRefreshSymbol(*icon);
    }
    // Reached when all records could be read or there were none; an early return above skips it.
    if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->UpdateMap_TeamMemberPos();
    K_GUARD_END(u"KOrvanLargeMapDlg::UpdateTeamState")
}

// ---- hover and drawing ----------------------------------------------------------------------

void KOrvanLargeMapDlg::CollectMarkLabels(const KPoint& local, std::vector<SMapMarkTipLine>& labels) const {
    K_GUARD_BEGIN
    KPoint m;
    TransWindowPosToMapPos(local.x, local.y, m, 0, 0);
    SMapWindowHooks::SMainPlayer me;
    const bool debug = IsDebugOutputOn();
    // The player is looked up last, so me is filled in whenever this is true and may be read
    // below. Debug output replaces the coordinates.
    const bool coordinates = !debug && CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWPLAYERCOORDINATE) &&
                             SMapWindowHooks::MainPlayer(me) && me.pMapData;
    int32_t index = -1;
    for (const auto& icon : m_vecPawnIcon) {
        // Counted before the filters, so the debug line shows the mark's place in the whole list.
        ++index;
        // The reach is 5 cells each way, not pixels: at a zoom of 0.5 that is 2.5 pixels, at 2 it
        // is 10.
        if (std::abs(int32_t(icon->oPosition.x) - m.x) > 5 || std::abs(int32_t(icon->oPosition.y) - m.y) > 5) continue;
        if (!IsShown(icon->eIconType) && !ShowBoss(icon->NpcID)) continue;
        labels.push_back(SMapMarkTipLine{icon->strName});
        if (debug) {
            labels.push_back(SMapMarkTipLine{MapMarkDebugLine(index, *icon), 500, kMapMarkDebugColour});
        } else if (coordinates) {
            KPoint w;
            TransMapPosToWorldPos(m.x, m.y, w);
            const int32_t half = me.pMapData->m_nMapSize / 2;
            KBasicString line;
            // Shows the place under the cursor, not the mark's own, with the same order and offset
            // as the coordinate label in RenderWindow: Y first, both counted from the map's
            // corner.
            line.sprintf(u"(%d,%d)", w.y + half, w.x + half);
            labels.push_back(SMapMarkTipLine{line, 500});
        }
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::CollectMarkLabels")
}

// Draws in layers, later ones over earlier ones: the kinds in their fixed order, circles, border
// marks, and the player's arrow on top.
void KOrvanLargeMapDlg::RenderObjectMark(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white(alpha, 255, 255, 255);
    auto draw = [&](const SPAWNICON2& icon, const KPoint& at, int32_t rotation) {
        renderer->DrawTile(icon.strBackPicName, 0.0f, 0.0f, float(origin.x + at.x), float(origin.y + at.y),
                           float(icon.Size.x), float(icon.Size.y), 1.0f, 1.0f, rotation, &white, 0, 0, 1);
    };
    // One pass over the list per kind sets which marks lie over others, whatever order they were
    // added in. When a kind is off, its bosses are still let through.
    for (int32_t kind : kMapMarkRenderOrder) {
        const bool shown = IsShown(kind);
        for (const auto& icon : m_vecPawnIcon) {
            if (icon->eIconType != kind) continue;
            if (!shown && !ShowBoss(icon->NpcID)) continue;
            KPoint at;
            // Passing the icon's size puts its centre on the cell.
            TransMapPosToWindowPos(int32_t(icon->oPosition.x), int32_t(icon->oPosition.y), at, icon->Size.x,
                                   icon->Size.y);
            draw(*icon, at, 0);
        }
    }
    for (const SCIRCLEICON2& circle : m_vecCircleIcon) {
        KPoint at;
        TransMapPosToWindowPos(int32_t(circle.fMapX), int32_t(circle.fMapY), at, circle.nWidth, circle.nHeight);
        circle.Render(KPoint{origin.x + at.x, origin.y + at.y}, alpha);
    }
    if (IsShown(64))
        for (const auto& icon : m_vecPawnIcon) {
            if (icon->eIconType != 64) continue;
            KPoint at;
            TransMapPosToWindowPos(int32_t(icon->oPosition.x), int32_t(icon->oPosition.y), at, icon->Size.x,
                                   icon->Size.y);
            // The clamp holds the icon's top-left corner in the map area, in case zoom or margins
            // have changed since the mark was stored.
            ClampToMapArea(at);
            draw(*icon, at, m_nPlayerArrowYaw);
        }
    for (const auto& icon : m_vecPawnIcon) {
        // The arrow is drawn without asking the show mode, turned by the player's yaw, and the
        // loop stops after the first one.
        if (icon->eIconType != 32) continue;
        KPoint at;
        TransMapPosToWindowPos(int32_t(icon->oPosition.x), int32_t(icon->oPosition.y), at, icon->Size.x, icon->Size.y);
        draw(*icon, at, m_nPlayerArrowYaw);
        break;
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::RenderObjectMark")
}
