// CMapManager: the marks of pawns on the map windows (docs/warps.md, "Map
// marks"). A pawn's mark is queued when the pawn appears and handed to the
// windows by the 4-second tick once the pawn is found and loaded; the sizes
// and pictures of the icon types are answered here for every window.
#include "world/MapManager.h"

#include <algorithm>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "base/MapMarkWindowHooks.h"
#include "base/PawnMarkHooks.h"
#include "core/LogManager.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "base/TeamInfoHooks.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"

namespace {

// UpdateMap_PawnPos also uses this value as a bit mask, so a change here changes which kinds it
// lets through.
constexpr uint32_t kMarkNpcKind = 0x11100000u;
constexpr uint32_t kMarkPetKind = 0x11100001u;
constexpr uint32_t kMarkPlayerKind = 0x11200000u;
constexpr int kMarkLogCategory = 13;

// Shows the text only while debug output is on and the string manager already exists; otherwise
// the call does nothing.
void MarkDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Gives null both when the bridge can't be opened and when FindKActor reports anything but 1, so
// callers have a single failure to test.
KActor* FindMarkActor(uint32_t low, uint32_t high) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(low, high, &actor) != 1) return nullptr;
    return actor;
}

// The id is 64 bits wide, while the queue and the bridge take it as two 32-bit halves:
// 0x0000000200000005 travels as low 5 and high 2.
uint64_t MarkObjectId(KActor* actor) { return uint64_t(actor->m_nObjectID); }

using SMarkHooks = SMapMarkWindowHooks;

// The map windows the layout has.
SMarkHooks::SWindowSet MapWindows() {
    SMarkHooks::SWindowSet windows;
    SMarkHooks::FindWindows(windows);
    return windows;
}

}  // namespace

// The mark kinds' sizes and pictures are the map windows' own
// (base/MapMarkWindowHooks.h); the manager answers them for its callers.
int CMapManager::GetPawnMarkSizeByType(int32_t iconType, int32_t& width, int32_t& height) {
    // The same look-up as GetPawnMarkSize, but with the uid fixed at 0, so the answer can't depend
    // on one particular pawn.
    K_GUARD_BEGIN
    return SMarkHooks::PawnMarkSize(iconType, 0, width, height);
    K_GUARD_END(u"CMapManager::GetPawnMarkSizeByType")
}

int CMapManager::GetPawnMarkSize(int32_t iconType, uint64_t uid, int32_t& width, int32_t& height) {
    K_GUARD_BEGIN
    return SMarkHooks::PawnMarkSize(iconType, uid, width, height);
    K_GUARD_END(u"CMapManager::GetPawnMarkSize")
}

int CMapManager::GetNPCPawnMarkSize(int32_t iconType, int32_t& width, int32_t& height, int32_t npcId) {
    K_GUARD_BEGIN
    return SMarkHooks::NPCPawnMarkSize(iconType, npcId, width, height);
    K_GUARD_END(u"CMapManager::GetNPCPawnMarkSize")
}

int CMapManager::RefreshSymbolIcon2(SPAWNICON2& icon) { K_GUARD_BEGIN return SMarkHooks::RefreshSymbol(icon);  K_GUARD_END(u"CMapManager::RefreshSymbolIcon2") }

const char16_t* CMapManager::GetSymbolPicture(int32_t iconType, int32_t region, int32_t chinaMissionMark) {
    K_GUARD_BEGIN
    return SMarkHooks::SymbolPicture(iconType, region, chinaMissionMark);
    K_GUARD_END(u"CMapManager::GetSymbolPicture")
}

int CMapManager::GetCircleMarkSize(int32_t iconType, int32_t& width, int32_t& height) {
    K_GUARD_BEGIN
    return SMarkHooks::CircleSize(iconType, width, height);
    K_GUARD_END(u"CMapManager::GetCircleMarkSize")
}

int CMapManager::GetFlashMarkSize(int32_t iconType, int32_t& width, int32_t& height) {
    K_GUARD_BEGIN
    return SMarkHooks::FlashSize(iconType, width, height);
    K_GUARD_END(u"CMapManager::GetFlashMarkSize")
}

void CMapManager::RefreshCircleIcon2(std::vector<SCIRCLEICON2>& circles, uint16_t index) {
    K_GUARD_BEGIN
    SMarkHooks::RefreshCircle(circles, index);
    K_GUARD_END(u"CMapManager::RefreshCircleIcon2")
}

void CMapManager::RefreshFlashIcon2(std::vector<SFLASHICON2>& flashes, uint16_t index) {
    K_GUARD_BEGIN
    SMarkHooks::RefreshFlash(flashes, index);
    K_GUARD_END(u"CMapManager::RefreshFlashIcon2")
}

// Only queues the mark; nothing is drawn here. The entry holds the actor's id rather than its
// pointer, because the actor may be gone by the time TickMarks gets to it, and TickMarks looks it
// up afresh.
void CMapManager::UpdateMap_AddPawn(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    const uint64_t id = MarkObjectId(actor);
    SPendingPawnMark mark;
    mark.dwIDLow = uint32_t(id);
    mark.dwIDHigh = uint32_t(id >> 32);
    const uint32_t kind = actor->GetActorKind();
    if (kind == kMarkNpcKind) {
        SPawnMarkHooks::SNpcMark npc;
        // NpcOf fills npc, which is read from here on, so a failed call or a missing data row
        // leaves the NPC without a mark.
        if (!SPawnMarkHooks::NpcOf(actor, npc) || !npc.pNPCData) return;
        // In a camp battleground the NPCs of the player's own camp are not
        // marked.
        if (npc.bOwnCamp) {
            const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
            // With no current map the type becomes -1, which matches neither value below, so the
            // NPC is marked as usual. Both the instance type and the battleground type must match
            // before an own-camp NPC is left out.
            const int32_t instance = map ? map->m_eInstanceType : -1;
            const int32_t battle = STeamInfoHooks::BattleGroundType();
            if ((instance == 1 || instance == 12) && (battle == 3 || battle == 8 || battle == 13)) return;
        }
        if (npc.pNPCData->m_strName68 == u"NONE") return;
        // Monsters share icon type 1 without asking CNPCManager; other NPCs get a type chosen from
        // their data row.
        mark.nIconType = npc.bMonster ? 1 : CNPCManager::Instance()->GetNPCPawnIconType(*npc.pNPCData);
        mark.nIndex = npc.nNPCID;
    } else if (kind == kMarkPlayerKind) {
        // The player's own mark has a type of its own, 32, apart from the 2 of other players. The
        // index stays -1 because PlaceMark passes an NPC id for NPCs only.
        mark.nIconType = KPlayerFace::IsMainPlayer(actor) ? 32 : 2;
        mark.nIndex = -1;
    } else if (kind == KInteractiveActor::kInteractiveActorKind) {
        auto* interactive = dynamic_cast<KInteractiveActor*>(actor);
        SInterActiveNPCData* record = interactive ? interactive->GetInterActiveNPCData() : nullptr;
        if (!record) {
            MarkDebugText(u"Debug：CMapManager::UpdateMap_AddPawn() GetInterActiveNPC");
            return;
        }
        // The icon types are single bits, from 4096 (1 << 12) to 32768 (1 << 15). A record kind
        // not listed here returns before the push, so that actor is never queued.
        switch (record->m_byKind) {
        case 0: mark.nIconType = 8192; break;
        case 1: mark.nIconType = 16384; break;
        case 2: mark.nIconType = 32768; break;
        case 5: mark.nIconType = 4096; break;
        default: return;
        }
        // PlaceMark hands this id to the flashing spot, and DropMarks reads the same id from the
        // record to remove the spot again.
        mark.nIndex = record->wInteractiveID;
    } else if (kind == KCrystal::kCrystalActorKind) {
        auto* crystal = dynamic_cast<KInteractiveActor*>(actor);
        SInterActiveNPCData* record = crystal ? crystal->GetInterActiveNPCData() : nullptr;
        // A crystal needs no record to be marked: the type is fixed and the index falls back to
        // -1, whereas an interactive actor without a record is refused above.
        mark.nIconType = 4096;
        mark.nIndex = record ? record->wInteractiveID : -1;
    } else {
        // Pets end here too: they get no mark from this method, although UpdateMap_DelPawn and
        // UpdateMap_PawnPos accept their kind.
        return;
    }
    m_vecPendingMark.push_back(mark);
    K_GUARD_END(u"CMapManager::UpdateMap_AddPawn")
}

// Takes one actor off the windows, the placed list and the queue. The queue matters as much as the
// windows: an actor that leaves before the next tick must not stay waiting there. A nonzero
// flashMark also removes the minimap's flashing spot.
void CMapManager::DropMarks(uint64_t id, int32_t flashMark) {
    K_GUARD_BEGIN
    const SMarkHooks::SWindowSet windows = MapWindows();
    if (KDialogBase* minimap = windows.apWindow[SMarkHooks::eMiniMap]) {
        if (flashMark) {
            // The flashing spot is removed by the record's interactive id, not by the object id,
            // so the actor must still be findable through the bridge at this moment. If it isn't,
            // only the pawn icon is deleted.
            KActor* actor = FindMarkActor(uint32_t(id), uint32_t(id >> 32));
            auto* interactive = dynamic_cast<KInteractiveActor*>(actor);
            SInterActiveNPCData* record = interactive ? interactive->GetInterActiveNPCData() : nullptr;
            if (record) SMarkHooks::DelFlashIcon(minimap, record->wInteractiveID);
        }
        SMarkHooks::DelPawnIcon(SMarkHooks::eMiniMap, minimap, id);
    }
    for (SMarkHooks::EWindow which : {SMarkHooks::eRaidMap, SMarkHooks::eLargeMap, SMarkHooks::eWorldMap})
        SMarkHooks::DelPawnIcon(which, windows.apWindow[which], id);
    // Both halves must match, since two different actors can share the low 32 bits.
    auto same = [id](const SPendingPawnMark& m) { return m.dwIDLow == uint32_t(id) && m.dwIDHigh == uint32_t(id >> 32); };
    std::erase_if(m_vecPlacedMark, same);
    const auto queued = std::find_if(m_vecPendingMark.begin(), m_vecPendingMark.end(), same);
    // A pawn that was already placed or never queued gives end() here, and erasing end() is
    // undefined behaviour, hence the test.
    if (queued != m_vecPendingMark.end()) m_vecPendingMark.erase(queued);
    K_GUARD_END(u"CMapManager::DropMarks")
}

void CMapManager::UpdateMap_DelPawn(KActor* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    const uint32_t kind = pawn->GetActorKind();
    // Interactive actors and crystals are turned away because their flashing spots need the other
    // delete method, which calls DropMarks with flashMark set.
    if (kind != kMarkPlayerKind && kind != kMarkNpcKind && kind != kMarkPetKind) return;
    DropMarks(MarkObjectId(pawn), 0);
    K_GUARD_END(u"CMapManager::UpdateMap_DelPawn")
}

void CMapManager::UpdateMap_DelInteractiveActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    const uint32_t kind = actor->GetActorKind();
    if (kind != KInteractiveActor::kInteractiveActorKind && kind != KCrystal::kCrystalActorKind) return;
    DropMarks(MarkObjectId(actor), 1);  // spots of both kinds go too
    K_GUARD_END(u"CMapManager::UpdateMap_DelInteractiveActor")
}

void CMapManager::UpdateMap_PawnPos(KActor* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    const uint32_t kind = pawn->GetActorKind();
    // The mask test accepts each kind that has all the bits of kMarkNpcKind. A pet passes:
    // 0x11100001 & 0x11100000 is 0x11100000. A player does not: 0x11200000 & 0x11100000 is
    // 0x11000000, which is why players are tested by name first.
    if (kind != kMarkPlayerKind && (kind & kMarkNpcKind) != kMarkNpcKind) return;
    const uint64_t id = MarkObjectId(pawn);
    const float x = pawn->m_Pos.x, y = pawn->m_Pos.y;
    const uint32_t low = uint32_t(id), high = uint32_t(id >> 32);
    const SMarkHooks::SWindowSet windows = MapWindows();
    SMarkHooks::UpdatePawnIcon(windows.apWindow[SMarkHooks::eMiniMap], low, high, x, y);
    // The raid and large maps get the position cut to whole units, so 1234.75 arrives as 1234.0,
    // while the minimap gets the full value. The world map is not moved at all.
    for (SMarkHooks::EWindow which : {SMarkHooks::eRaidMap, SMarkHooks::eLargeMap})
        SMarkHooks::UpdatePawnIcon(windows.apWindow[which], low, high, float(int32_t(x)), float(int32_t(y)));
    K_GUARD_END(u"CMapManager::UpdateMap_PawnPos")
}

void CMapManager::UpdateMap_Reload() {
    K_GUARD_BEGIN
    // A new map: the marks of the old one go; the windows reload their
    // map pictures and warp icons when they exist.
    m_vecPlacedMark.clear();
    // The pending queue is deliberately not cleared with the placed list: it may already hold
    // actors of the new map, and entries whose actor is gone drop out in the next TickMarks.
    const SMarkHooks::SWindowSet windows = MapWindows();
    for (SMarkHooks::EWindow which :
         {SMarkHooks::eMiniMap, SMarkHooks::eRaidMap, SMarkHooks::eLargeMap, SMarkHooks::eWorldMap})
        SMarkHooks::ReloadMapData(which, windows.apWindow[which]);
    // The signs' map positions belong to the old map.
    STeamInfoHooks::ClearTeamSignMapMarks();
    // The backpack's items ask for their extension data again on the new map.
    SPawnMarkHooks::NeedBackpackExtension();
    K_GUARD_END(u"CMapManager::UpdateMap_Reload")
}

void CMapManager::SetVisited(uint32_t mapId) {
    K_GUARD_BEGIN
    SMarkHooks::SetVisited(MapWindows().apWindow[SMarkHooks::eWorldMap], mapId);
    K_GUARD_END(u"CMapManager::SetVisited")
}
void CMapManager::UpdateVisited(uint32_t mapId) {
    K_GUARD_BEGIN
    SMarkHooks::UpdateVisited(MapWindows().apWindow[SMarkHooks::eWorldMap], mapId);
    K_GUARD_END(u"CMapManager::UpdateVisited")
}

// Puts one queued mark on the windows. The actor is used without a null test, so the caller must
// have found it first, as TickMarks does. Interactive actors and crystals become flashing spots on
// the minimap only; pawns go to each of the four windows that exists.
void CMapManager::PlaceMark(const SPendingPawnMark& mark, KActor* actor, const SMarkHooks::SWindowSet& windows) {
    K_GUARD_BEGIN
    const uint64_t id = uint64_t(mark.dwIDLow) | (uint64_t(mark.dwIDHigh) << 32);
    const float x = actor->m_Pos.x, y = actor->m_Pos.y;
    const uint32_t kind = actor->GetActorKind();
    const bool interactive = kind == KInteractiveActor::kInteractiveActorKind;
    const bool crystal = kind == KCrystal::kCrystalActorKind;
    // NPC marks keep their NPC id (the follow missions remove them by it).
    const int32_t npcId = kind == kMarkNpcKind ? mark.nIndex : -1;
    const KBasicString* pawnName = SPawnMarkHooks::NickNameOf(actor);  // null: no pawn
    // Gives the reference below something to bind to when NickNameOf returns null; being static,
    // it outlives the call and is built once.
    static const KBasicString kNoMarkName;
    const KBasicString& name = pawnName ? *pawnName : kNoMarkName;
    if (KDialogBase* minimap = windows.apWindow[SMarkHooks::eMiniMap]) {
        if (interactive || crystal) {
            // The record has no pawn-style flag yet: every interactive actor
            // and crystal is a flashing spot, typed by its gather state.
            auto* item = static_cast<KInteractiveActor*>(actor);
            const int32_t state = item->m_nGatherState;
            // Gather states 1 and 2 are passed on as the spot's type; any other state, say 3 or
            // -1, becomes type 0.
            const int32_t flashType = state == 1 || state == 2 ? state : 0;
            if (interactive) SMarkHooks::SetInteractiveFlashIcon(minimap, mark.nIndex, x, y, name, flashType);
            else SMarkHooks::SetCrystalFlashIcon(minimap, id, mark.nIndex, x, y, name, flashType);
        } else if (pawnName) {
            SMarkHooks::AddPawnIcon(minimap, mark.dwIDLow, mark.dwIDHigh, x, y, name, mark.nIconType, npcId);
        } else {
            MarkDebugText(u"Debug：CMapManager::Tick() 1 eKPawnBase_Role");
        }
        // The player's own mark and those of team members get a position update right after being
        // added, instead of waiting for the next UpdateMap_PawnPos.
        if (KPlayerFace::IsMainPlayer(actor) || STeamInfoHooks::IsTeamMember(id))
            SMarkHooks::UpdatePawnIcon(minimap, mark.dwIDLow, mark.dwIDHigh, x, y);
    }
    if (interactive || crystal) return;
    // Adds the pawn to one window. A window that isn't there is skipped silently, while a missing
    // pawn name is reported with the text that tells which window was meant.
    auto toWindow = [&](KDialogBase* window, const char16_t* debugText, bool follow) {
        if (!window) return;
        if (!pawnName) {
            MarkDebugText(debugText);
            return;
        }
        SMarkHooks::AddPawnIcon(window, mark.dwIDLow, mark.dwIDHigh, x, y, name, mark.nIconType, npcId);
        if (follow && KPlayerFace::IsMainPlayer(actor))
            SMarkHooks::UpdatePawnIcon(window, mark.dwIDLow, mark.dwIDHigh, x, y);
    };
    toWindow(windows.apWindow[SMarkHooks::eRaidMap], u"Debug：CMapManager::Tick() 2 eKPawnBase_Role", true);
    toWindow(windows.apWindow[SMarkHooks::eLargeMap], u"Debug：CMapManager::Tick() 3 eKPawnBase_Role", true);
    // Passing false leaves out the position update, in line with UpdateMap_PawnPos, which doesn't
    // move marks on the world map either.
    toWindow(windows.apWindow[SMarkHooks::eWorldMap], u"Debug：CMapManager::Tick() 4 eKPawnBase_Role", false);
    K_GUARD_END(u"CMapManager::PlaceMark")
}

int CMapManager::TickMarks(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    // From the last entry to the first: each is handed on, dropped (its
    // actor is gone) or kept (still loading); then the kept ones close up
    // in their order.
    // The bridge and the four windows are looked up once for the whole
    // queue: a mark with no window to go to costs only its actor's look-up.
    const size_t count = m_vecPendingMark.size();
    // One flag per queue entry, all starting at 0, meaning "don't keep"; only an actor that is
    // still loading sets its flag to 1.
    m_vecMarkKeep.assign(count, 0);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!bridge) {
        m_vecPendingMark.clear();  // no actor can be found: every entry is gone
        return 0;
    }
    const SMarkHooks::SWindowSet windows = MapWindows();
    const bool anyWindow = windows.Any();
    size_t loading = 0;
    // Testing before the decrement keeps the unsigned index from wrapping: with 3 entries it
    // visits 2, 1 and 0, and with none the body never runs.
    for (size_t k = count; k-- > 0;) {
        // This is a reference into the queue, so nothing called in this loop may queue another
        // mark: a push_back could move the entries and leave it dangling.
        const SPendingPawnMark& mark = m_vecPendingMark[k];
        KActor* actor = nullptr;
        if (bridge->FindKActor(mark.dwIDLow, mark.dwIDHigh, &actor) != 1 || !actor) continue;
        if (!actor->PossessResource()) {
            m_vecMarkKeep[k] = 1;
            ++loading;
            continue;
        }
        // The mark counts as placed even when no map window exists and PlaceMark is skipped; the
        // entry leaves the queue either way.
        m_vecPlacedMark.push_back(mark);
        if (anyWindow) PlaceMark(mark, actor, windows);
    }
    if (loading == 0) {
        m_vecPendingMark.clear();
        return 0;
    }
    size_t kept = 0;
    // The entries close up in place, which works because kept never runs ahead of k. Flags 1, 0, 1
    // move entry 2 into slot 1, and the resize then leaves two entries.
    for (size_t k = 0; k < count; ++k)
        if (m_vecMarkKeep[k]) m_vecPendingMark[kept++] = m_vecPendingMark[k];
    m_vecPendingMark.resize(kept);
    return 0;
    K_GUARD_END(u"CMapManager::TickMarks")
}

void CMapManager::Tick(double dt, int32_t) {
    K_GUARD_BEGIN
    TickMarks(dt);
    STeamInfoHooks::UpdateTeamSignMapMarks();
    K_GUARD_END(u"CMapManager::Tick")
}
