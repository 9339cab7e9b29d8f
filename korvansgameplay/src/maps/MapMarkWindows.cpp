// The map windows answer the world's map manager.
#include "maps/MapMarkWindows.h"

#include <iterator>

#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "maps/MapMarkIcons.h"
#include "ui/KWindowManager.h"

namespace {

// The map window of a kind, when the layout has it.
template <class Window>
Window* MarkWindow() {
    // Without a window manager the answer is null, and FindWindows stores it like that of a window
    // the layout lacks.
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<Window>(Window::kKind);
}

// The windows FindWindows answered, as their own classes.
KOrvanMapDlg* MiniMap(KDialogBase* window) { return static_cast<KOrvanMapDlg*>(window); }
// An unchecked downcast, used by the two pawn icon calls that take no EWindow. The window passed
// to them must derive from KOrvanMapMarkDlg.
KOrvanMapMarkDlg* MarkDlg(KDialogBase* window) { return static_cast<KOrvanMapMarkDlg*>(window); }

}  // namespace

using S = SMapMarkWindows;

// Fills the four slots by looking the windows up anew on each call, and writes null for a missing
// one. The other methods take these pointers back and keep none themselves, so a caller that
// stores them must not outlive the windows.
void S::FindWindows(SWindowSet& out) {
    out.apWindow[eMiniMap] = MarkWindow<KOrvanMapDlg>();
    out.apWindow[eRaidMap] = MarkWindow<KOrvanRaidMapDlg>();
    out.apWindow[eLargeMap] = MarkWindow<KOrvanLargeMapDlg>();
    out.apWindow[eWorldMap] = MarkWindow<KOrvanWorldMapDlg>();
}

// The enum value decides which class the window is cast to, so it must match the slot the pointer
// came from; eRaidMap with the large map's window would call through the wrong type. A null window
// is skipped, so an empty slot can be passed on as it is.
void S::DelPawnIcon(EWindow which, KDialogBase* window, uint64_t id) {
    if (!window) return;
    switch (which) {
    case eMiniMap: MiniMap(window)->DelPawnIcon(id); break;
    case eRaidMap: static_cast<KOrvanRaidMapDlg*>(window)->DelPawnIcon(id); break;
    case eLargeMap: static_cast<KOrvanLargeMapDlg*>(window)->DelPawnIcon(id); break;
    case eWorldMap: static_cast<KOrvanWorldMapDlg*>(window)->DelPawnIcon(id); break;
    default: break;
    }
}

// Needs no EWindow, because the call goes through KOrvanMapMarkDlg rather than through one map's
// own class.
void S::AddPawnIcon(KDialogBase* window, uint32_t low, uint32_t high, float x, float y, const KBasicString& name,
                    int32_t kind, int32_t npcId) {
    if (window) MarkDlg(window)->AddPawnIcon(low, high, x, y, name, kind, npcId);
}

void S::UpdatePawnIcon(KDialogBase* window, uint32_t low, uint32_t high, float x, float y) {
    if (window) MarkDlg(window)->UpdatePawnIcon(low, high, x, y);
}

// Passes two zeros in place of the object id that SetCrystalFlashIcon supplies, which leaves the
// key to tell the icon apart.
void S::SetInteractiveFlashIcon(KDialogBase* miniMap, int32_t key, float x, float y, const KBasicString& name,
                                int32_t flashType) {
    if (miniMap) MiniMap(miniMap)->SetFlashIcon(0, 0, key, x, y, name, flashType);
}

void S::SetCrystalFlashIcon(KDialogBase* miniMap, uint64_t objectId, int32_t key, float x, float y,
                            const KBasicString& name, int32_t flashType) {
    if (miniMap) MiniMap(miniMap)->SetFlashIcon(objectId, key, x, y, name, flashType);
}

// Takes the key alone, for icons set by either of the two methods above.
void S::DelFlashIcon(KDialogBase* miniMap, int32_t key) {
    if (miniMap) MiniMap(miniMap)->DelFlashIcon(key);
}

// Updates the window's map data before its icons are preloaded. The mini map preloads warp icons,
// the raid map NPC icons and the large map both NPC pawn and warp icons, while the world map has
// no preload step.
void S::ReloadMapData(EWindow which, KDialogBase* window) {
    if (!window) return;
    switch (which) {
    case eMiniMap:
        MiniMap(window)->UpdateMapData();
        MiniMap(window)->PreLoadWarpIcon();
        break;
    case eRaidMap: {
        auto* raid = static_cast<KOrvanRaidMapDlg*>(window);
        raid->UpdateMapData();
        raid->PreLoadNPCIcon();
        break;
    }
    case eLargeMap: {
        auto* large = static_cast<KOrvanLargeMapDlg*>(window);
        large->UpdateMapData();
        large->PreLoadNPCPawnIcon();
        large->PreLoadWarpIcon();
        break;
    }
    case eWorldMap: static_cast<KOrvanWorldMapDlg*>(window)->UpdataMapData(); break;
    default: break;
    }
}

// Must be given the world map's window, since the cast is not checked; null does nothing.
void S::SetVisited(KDialogBase* worldMap, uint32_t mapId) {
    if (worldMap) static_cast<KOrvanWorldMapDlg*>(worldMap)->SetVisited(mapId);
}

void S::UpdateVisited(KDialogBase* worldMap, uint32_t mapId) {
    if (worldMap) static_cast<KOrvanWorldMapDlg*>(worldMap)->UpdateVisited(mapId);
}

// From here on the methods need no window: they hand their arguments to the MapMark functions, and
// sizes come back through the width and height references.
int S::PawnMarkSize(int32_t kind, uint64_t uid, int32_t& width, int32_t& height) {
    return MapMarkPawnSize(kind, uid, width, height);
}

int S::NPCPawnMarkSize(int32_t kind, int32_t npcId, int32_t& width, int32_t& height) {
    return MapMarkNPCPawnSize(kind, npcId, width, height);
}

int S::RefreshSymbol(SPAWNICON2& icon) { return MapMarkRefreshSymbol(icon); }

const char16_t* S::SymbolPicture(int32_t kind, int32_t region, int32_t chinaMissionMark) {
    return MapMarkSymbolPicture(kind, region, chinaMissionMark);
}

int S::CircleSize(int32_t kind, int32_t& width, int32_t& height) { return MapMarkCircleSize(kind, width, height); }

int S::FlashSize(int32_t kind, int32_t& width, int32_t& height) { return MapMarkFlashSize(kind, width, height); }

void S::RefreshCircle(std::vector<SCIRCLEICON2>& circles, uint16_t index) { MapMarkRefreshCircle(circles, index); }

void S::RefreshFlash(std::vector<SFLASHICON2>& flashes, uint16_t index) { MapMarkRefreshFlash(flashes, index); }

// Returns a pointer to the table itself, not a copy, so the caller must not free it. The count is
// the number of entries, taken here while the array's length is still known.
const int32_t* S::RenderOrder(size_t& count) {
    count = std::size(kMapMarkRenderOrder);
    return kMapMarkRenderOrder;
}
