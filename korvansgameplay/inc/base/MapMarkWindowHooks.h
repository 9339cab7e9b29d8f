#pragma once
// What the world's map manager asks of the map windows (the minimap, the
// raid map, the large map and the world map) without including the maps
// area: the windows the layout has, the pawns' marks placed, moved and
// taken off, the spots of interactive actors and crystals, the windows'
// map data reloaded, the world map's visited maps, and the mark kinds'
// sizes and drawing order. The maps area sets the hooks when the program
// loads (maps/MapMarkWindowHooks_Set.cpp); without them there is no map
// window, no mark kind has a size and the drawing order is empty.
//
//     SMapMarkWindowHooks::SWindowSet windows;
//     SMapMarkWindowHooks::FindWindows(windows);
//     if (KDialogBase* world = windows.apWindow[SMapMarkWindowHooks::eWorldMap]) ...
//
// Each call that takes a window takes it as FindWindows answered it for
// the same place (null: nothing done). Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

class KDialogBase;
struct SCIRCLEICON2;
struct SFLASHICON2;
struct SPAWNICON2;

struct SMapMarkWindowHooks {
    enum EWindow : int32_t { eMiniMap = 0, eRaidMap = 1, eLargeMap = 2, eWorldMap = 3, eWindows = 4 };
    struct SWindowSet {
        KDialogBase* apWindow[eWindows] = {};
        bool Any() const {
            for (KDialogBase* window : apWindow)
                if (window) return true;
            return false;
        }
    };

    // The four windows of their kinds when the layout has them.
    static void FindWindows(SWindowSet& out) {
        if (s_pfnFindWindows) s_pfnFindWindows(out);
    }
    // The window's DelPawnIcon(id) (its own class's).
    static void DelPawnIcon(EWindow which, KDialogBase* window, uint64_t id) {
        if (s_pfnDelPawnIcon && window) s_pfnDelPawnIcon(which, window, id);
    }
    // The window's AddPawnIcon and UpdatePawnIcon (KOrvanMapMarkDlg's).
    static void AddPawnIcon(KDialogBase* window, uint32_t low, uint32_t high, float x, float y,
                            const KBasicString& name, int32_t kind, int32_t npcId) {
        if (s_pfnAddPawnIcon && window) s_pfnAddPawnIcon(window, low, high, x, y, name, kind, npcId);
    }
    static void UpdatePawnIcon(KDialogBase* window, uint32_t low, uint32_t high, float x, float y) {
        if (s_pfnUpdatePawnIcon && window) s_pfnUpdatePawnIcon(window, low, high, x, y);
    }
    // The minimap's spots: an interactive actor's (tags 0, 0 and its key)
    // or a crystal's (its object id and key); DelFlashIcon takes the key's.
    static void SetInteractiveFlashIcon(KDialogBase* miniMap, int32_t key, float x, float y,
                                        const KBasicString& name, int32_t flashType) {
        if (s_pfnSetInteractiveFlashIcon && miniMap) s_pfnSetInteractiveFlashIcon(miniMap, key, x, y, name, flashType);
    }
    static void SetCrystalFlashIcon(KDialogBase* miniMap, uint64_t objectId, int32_t key, float x, float y,
                                    const KBasicString& name, int32_t flashType) {
        if (s_pfnSetCrystalFlashIcon && miniMap) s_pfnSetCrystalFlashIcon(miniMap, objectId, key, x, y, name, flashType);
    }
    static void DelFlashIcon(KDialogBase* miniMap, int32_t key) {
        if (s_pfnDelFlashIcon && miniMap) s_pfnDelFlashIcon(miniMap, key);
    }
    // A new map: the window reloads its map data (the minimap and the large
    // map their warp icons too, the raid and the large map their NPCs).
    static void ReloadMapData(EWindow which, KDialogBase* window) {
        if (s_pfnReloadMapData && window) s_pfnReloadMapData(which, window);
    }
    // KOrvanWorldMapDlg::SetVisited and UpdateVisited.
    static void SetVisited(KDialogBase* worldMap, uint32_t mapId) {
        if (s_pfnSetVisited && worldMap) s_pfnSetVisited(worldMap, mapId);
    }
    static void UpdateVisited(KDialogBase* worldMap, uint32_t mapId) {
        if (s_pfnUpdateVisited && worldMap) s_pfnUpdateVisited(worldMap, mapId);
    }

    // The mark kinds' sizes and pictures (maps/MapMarkIcons.h: the pawn
    // mark's size and picture, the symbol picture of a kind, the circle's
    // and the flashing spot's sizes and pictures): 0, or -1 for another
    // kind; -1, null or nothing without the hooks.
    static int PawnMarkSize(int32_t kind, uint64_t uid, int32_t& width, int32_t& height) {
        return s_pfnPawnMarkSize ? s_pfnPawnMarkSize(kind, uid, width, height) : -1;
    }
    // The size of an NPC's mark (maps/MapMarkIcons.h MapMarkNPCPawnSize).
    static int NPCPawnMarkSize(int32_t kind, int32_t npcId, int32_t& width, int32_t& height) {
        return s_pfnNPCPawnMarkSize ? s_pfnNPCPawnMarkSize(kind, npcId, width, height) : -1;
    }
    static int RefreshSymbol(SPAWNICON2& icon) { return s_pfnRefreshSymbol ? s_pfnRefreshSymbol(icon) : -1; }
    static const char16_t* SymbolPicture(int32_t kind, int32_t region, int32_t chinaMissionMark) {
        return s_pfnSymbolPicture ? s_pfnSymbolPicture(kind, region, chinaMissionMark) : nullptr;
    }
    static int CircleSize(int32_t kind, int32_t& width, int32_t& height) {
        return s_pfnCircleSize ? s_pfnCircleSize(kind, width, height) : -1;
    }
    static int FlashSize(int32_t kind, int32_t& width, int32_t& height) {
        return s_pfnFlashSize ? s_pfnFlashSize(kind, width, height) : -1;
    }
    static void RefreshCircle(std::vector<SCIRCLEICON2>& circles, uint16_t index) {
        if (s_pfnRefreshCircle) s_pfnRefreshCircle(circles, index);
    }
    static void RefreshFlash(std::vector<SFLASHICON2>& flashes, uint16_t index) {
        if (s_pfnRefreshFlash) s_pfnRefreshFlash(flashes, index);
    }
    // The pawn mark kinds in drawing order, the first lowest; null and 0
    // without the hook.
    static const int32_t* RenderOrder(size_t& count) {
        count = 0;
        return s_pfnRenderOrder ? s_pfnRenderOrder(count) : nullptr;
    }

    static inline void (*s_pfnFindWindows)(SWindowSet& out) = nullptr;
    static inline void (*s_pfnDelPawnIcon)(EWindow which, KDialogBase* window, uint64_t id) = nullptr;
    static inline void (*s_pfnAddPawnIcon)(KDialogBase* window, uint32_t low, uint32_t high, float x, float y,
                                           const KBasicString& name, int32_t kind, int32_t npcId) = nullptr;
    static inline void (*s_pfnUpdatePawnIcon)(KDialogBase* window, uint32_t low, uint32_t high, float x,
                                              float y) = nullptr;
    static inline void (*s_pfnSetInteractiveFlashIcon)(KDialogBase* miniMap, int32_t key, float x, float y,
                                                       const KBasicString& name, int32_t flashType) = nullptr;
    static inline void (*s_pfnSetCrystalFlashIcon)(KDialogBase* miniMap, uint64_t objectId, int32_t key, float x,
                                                   float y, const KBasicString& name, int32_t flashType) = nullptr;
    static inline void (*s_pfnDelFlashIcon)(KDialogBase* miniMap, int32_t key) = nullptr;
    static inline void (*s_pfnReloadMapData)(EWindow which, KDialogBase* window) = nullptr;
    static inline void (*s_pfnSetVisited)(KDialogBase* worldMap, uint32_t mapId) = nullptr;
    static inline void (*s_pfnUpdateVisited)(KDialogBase* worldMap, uint32_t mapId) = nullptr;
    static inline int (*s_pfnPawnMarkSize)(int32_t kind, uint64_t uid, int32_t& width, int32_t& height) = nullptr;
    static inline int (*s_pfnNPCPawnMarkSize)(int32_t kind, int32_t npcId, int32_t& width, int32_t& height) = nullptr;
    static inline int (*s_pfnRefreshSymbol)(SPAWNICON2& icon) = nullptr;
    static inline const char16_t* (*s_pfnSymbolPicture)(int32_t kind, int32_t region, int32_t chinaMissionMark) = nullptr;
    static inline int (*s_pfnCircleSize)(int32_t kind, int32_t& width, int32_t& height) = nullptr;
    static inline int (*s_pfnFlashSize)(int32_t kind, int32_t& width, int32_t& height) = nullptr;
    static inline void (*s_pfnRefreshCircle)(std::vector<SCIRCLEICON2>& circles, uint16_t index) = nullptr;
    static inline void (*s_pfnRefreshFlash)(std::vector<SFLASHICON2>& flashes, uint16_t index) = nullptr;
    static inline const int32_t* (*s_pfnRenderOrder)(size_t& count) = nullptr;
};
