#pragma once
// What the world's map manager asks of the map windows (the minimap, the
// raid map, the large map and the world map): the windows the layout has, the pawns' marks placed, moved and
// taken off, the spots of interactive actors and crystals, the windows'
// map data reloaded, the world map's visited maps, and the mark kinds'
// sizes and drawing order (maps/MapMarkWindows.cpp).
//
//     SMapMarkWindows::SWindowSet windows;
//     SMapMarkWindows::FindWindows(windows);
//     if (KDialogBase* world = windows.apWindow[SMapMarkWindows::eWorldMap]) ...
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

struct SMapMarkWindows {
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
    static void FindWindows(SWindowSet& out);
    // The window's DelPawnIcon(id) (its own class's).
    static void DelPawnIcon(EWindow which, KDialogBase* window, uint64_t id);
    // The window's AddPawnIcon and UpdatePawnIcon (KOrvanMapMarkDlg's).
    static void AddPawnIcon(KDialogBase* window, uint32_t low, uint32_t high, float x, float y,
                            const KBasicString& name, int32_t kind, int32_t npcId);
    static void UpdatePawnIcon(KDialogBase* window, uint32_t low, uint32_t high, float x, float y);
    // The minimap's spots: an interactive actor's (tags 0, 0 and its key)
    // or a crystal's (its object id and key); DelFlashIcon takes the key's.
    static void SetInteractiveFlashIcon(KDialogBase* miniMap, int32_t key, float x, float y,
                                        const KBasicString& name, int32_t flashType);
    static void SetCrystalFlashIcon(KDialogBase* miniMap, uint64_t objectId, int32_t key, float x, float y,
                                    const KBasicString& name, int32_t flashType);
    static void DelFlashIcon(KDialogBase* miniMap, int32_t key);
    // A new map: the window reloads its map data (the minimap and the large
    // map their warp icons too, the raid and the large map their NPCs).
    static void ReloadMapData(EWindow which, KDialogBase* window);
    // KOrvanWorldMapDlg::SetVisited and UpdateVisited.
    static void SetVisited(KDialogBase* worldMap, uint32_t mapId);
    static void UpdateVisited(KDialogBase* worldMap, uint32_t mapId);

    // The mark kinds' sizes and pictures (maps/MapMarkIcons.h: the pawn
    // mark's size and picture, the symbol picture of a kind, the circle's
    // and the flashing spot's sizes and pictures): 0, or -1 for another
    // kind.
    static int PawnMarkSize(int32_t kind, uint64_t uid, int32_t& width, int32_t& height);
    // The size of an NPC's mark (maps/MapMarkIcons.h MapMarkNPCPawnSize).
    static int NPCPawnMarkSize(int32_t kind, int32_t npcId, int32_t& width, int32_t& height);
    static int RefreshSymbol(SPAWNICON2& icon);
    static const char16_t* SymbolPicture(int32_t kind, int32_t region, int32_t chinaMissionMark);
    static int CircleSize(int32_t kind, int32_t& width, int32_t& height);
    static int FlashSize(int32_t kind, int32_t& width, int32_t& height);
    static void RefreshCircle(std::vector<SCIRCLEICON2>& circles, uint16_t index);
    static void RefreshFlash(std::vector<SFLASHICON2>& flashes, uint16_t index);
    // The pawn mark kinds in drawing order, the first lowest.
    static const int32_t* RenderOrder(size_t& count);
};
