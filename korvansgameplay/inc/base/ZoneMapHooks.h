#pragma once
// What the zone map and the raid map (maps/, below the world, the pawns and
// the option windows) ask of the NPC tables, the pre-loaded NPC list, the
// level's carrier points, the main player's controller and the interface
// options, without including them. pawn/ZoneMapHooks_Set.cpp and
// options/ZoneMapOptionHooks.cpp set the hooks when the program loads;
// without them every answer is the empty one below (no record, no point,
// nothing sent). Tests set their own.
//
//     SZoneMapHooks::SNpcInfo npc;
//     if (SZoneMapHooks::NpcData(id, npc) != 0) return;
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

struct SZoneMapHooks {
    // An NPC's attribute record, as the marks need it.
    struct SNpcInfo {
        KBasicString strName;
        KBasicString strMapPicture;  // "NONE": no mark
        int32_t nRegionFlag = 1;     // 0: the NPC is not in this region
        int32_t nBossValue = 0;      // 3 and 4 mark bosses
        int32_t nIconType = 16;      // the mark kind of the NPC's table row
        int32_t nKind = 0;           // the NPC kind (63: no map mark)
    };
    // An interactive actor's record.
    struct SInteractiveInfo {
        KBasicString strName;
        int32_t nGameType = 0;   // 0-6
        int32_t nInfluence = 255;  // the side that holds it: 1, 2 or 255
        KBasicString strCaption;
    };
    // One entry of the current level's pre-loaded list.
    struct SPreLoadEntry {
        int32_t nId = -1;
        float fX = 0.0f, fY = 0.0f;
        uint8_t byObjectKind = 0;  // 0 NPC, 1 interactive actor
        uint8_t byActiveType = 0;
    };
    // A carrier point of the active level with its warp attribute.
    struct SWarpPoint {
        uint32_t dwPointId = 0;
        int32_t bEnabled = 0;
        int32_t bShownForPlayer = 0;  // KPlayerBase::IsShowCarrierPoint
        int32_t bHasAttr = 0;
        int32_t nAttrKind = 0;        // 1: a warp shown on the zone map
        float fX = 0.0f, fY = 0.0f;
        KBasicString strAttrName;
        KBasicString strName, strComment;
    };

    // 0 and the record, or -1 (unknown id).
    static int NpcData(int32_t npcId, SNpcInfo& out) { return s_pfnNpcData ? s_pfnNpcData(npcId, out) : -1; }
    static int InteractiveData(int32_t id, SInteractiveInfo& out) {
        return s_pfnInteractiveData ? s_pfnInteractiveData(id, out) : -1;
    }
    static int IsPreLoadNPC(int32_t npcId) { return s_pfnIsPreLoadNPC ? s_pfnIsPreLoadNPC(npcId) : 0; }
    static void PreLoadList(std::vector<SPreLoadEntry>& out) {
        out.clear();
        if (s_pfnPreLoadList) s_pfnPreLoadList(out);
    }
    static void WarpPoints(std::vector<SWarpPoint>& out) {
        out.clear();
        if (s_pfnWarpPoints) s_pfnWarpPoints(out);
    }
    // The main player's team map sign (29/6): 0 sent, -1 not (no team).
    static int TeamMapNotify(float x, float y) { return s_pfnTeamMapNotify ? s_pfnTeamMapNotify(x, y) : -1; }
    // The controller in its large-map mode takes the press at a world point
    // (a walk there) and the release.
    static int WalkToWorldPoint(int32_t x, int32_t y) { return s_pfnWalkTo ? s_pfnWalkTo(x, y) : 0; }
    static void ReleaseWalkPress(int32_t x, int32_t y) {
        if (s_pfnReleaseWalk) s_pfnReleaseWalk(x, y);
    }
    // The footprints of the main player's current mouse run (world x, y).
    static void FootPrints(std::vector<float>& xy) {
        xy.clear();
        if (s_pfnFootPrints) s_pfnFootPrints(xy);
    }
    // Whether an NPC pawn with this NPC id stands within 500 world units of
    // the main player (the follow-mission test).
    static int NpcAroundPlayer(int32_t npcId) { return s_pfnNpcAround ? s_pfnNpcAround(npcId) : 0; }
    // The interface option window's SetMapShow and whether it exists.
    static int OptionDialogExists() { return s_pfnOptionDialog ? s_pfnOptionDialog() : 0; }
    static void SetMapShow(int32_t kind, int32_t on) {
        if (s_pfnSetMapShow) s_pfnSetMapShow(kind, on);
    }

    static inline int (*s_pfnNpcData)(int32_t npcId, SNpcInfo& out) = nullptr;
    static inline int (*s_pfnInteractiveData)(int32_t id, SInteractiveInfo& out) = nullptr;
    static inline int (*s_pfnIsPreLoadNPC)(int32_t npcId) = nullptr;
    static inline void (*s_pfnPreLoadList)(std::vector<SPreLoadEntry>& out) = nullptr;
    static inline void (*s_pfnWarpPoints)(std::vector<SWarpPoint>& out) = nullptr;
    static inline int (*s_pfnTeamMapNotify)(float x, float y) = nullptr;
    static inline int (*s_pfnWalkTo)(int32_t x, int32_t y) = nullptr;
    static inline void (*s_pfnReleaseWalk)(int32_t x, int32_t y) = nullptr;
    static inline void (*s_pfnFootPrints)(std::vector<float>& xy) = nullptr;
    static inline int (*s_pfnNpcAround)(int32_t npcId) = nullptr;
    static inline int (*s_pfnOptionDialog)() = nullptr;
    static inline void (*s_pfnSetMapShow)(int32_t kind, int32_t on) = nullptr;
};
