// The map windows answer the world's map manager
// (base/MapMarkWindowHooks.h), set when the program loads.
#include <iterator>

#include "base/MapMarkWindowHooks.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "maps/MapMarkIcons.h"
#include "ui/KWindowManager.h"

namespace {

using SHooks = SMapMarkWindowHooks;

// The map window of a kind, when the layout has it.
template <class Window>
Window* MarkWindow() {
    // The manager is tested before Instance() is called, so a call made while no window manager
    // exists gives null, the same answer as a layout without the window.
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<Window>(Window::kKind);
}

// The windows FindWindows answered, as their own classes.
KOrvanMapDlg* MiniMap(KDialogBase* window) { return static_cast<KOrvanMapDlg*>(window); }
// The casts here are static, so nothing is tested at run time: the pointer must really be a window
// of the class asked for, as the slots filled by FindWindows are.
KOrvanMapMarkDlg* MarkDlg(KDialogBase* window) { return static_cast<KOrvanMapMarkDlg*>(window); }

// One comma expression sets the hooks from left to right, and its last operand, true, becomes the
// value of the constant. The assignments run with this file's static initialisation, so code in
// another file's static initialisers can't count on the hooks being set yet.
const bool g_bMapMarkWindowHooksSet =
    (SHooks::s_pfnFindWindows =
         [](SHooks::SWindowSet& out) {
             // The four slots are all written, with null for a window that isn't there, so a set
             // filled earlier keeps no old pointer in them.
             out.apWindow[SHooks::eMiniMap] = MarkWindow<KOrvanMapDlg>();
             out.apWindow[SHooks::eRaidMap] = MarkWindow<KOrvanRaidMapDlg>();
             out.apWindow[SHooks::eLargeMap] = MarkWindow<KOrvanLargeMapDlg>();
             out.apWindow[SHooks::eWorldMap] = MarkWindow<KOrvanWorldMapDlg>();
         },
     SHooks::s_pfnDelPawnIcon =
         [](SHooks::EWindow which, KDialogBase* window, uint64_t id) {
             // The enum value picks the class of the cast, so it must name the slot the window
             // came from. The window is used without a null test; callers must pass one that was
             // found.
             switch (which) {
             case SHooks::eMiniMap: MiniMap(window)->DelPawnIcon(id); break;
             case SHooks::eRaidMap: static_cast<KOrvanRaidMapDlg*>(window)->DelPawnIcon(id); break;
             case SHooks::eLargeMap: static_cast<KOrvanLargeMapDlg*>(window)->DelPawnIcon(id); break;
             case SHooks::eWorldMap: static_cast<KOrvanWorldMapDlg*>(window)->DelPawnIcon(id); break;
             default: break;
             }
         },
     SHooks::s_pfnAddPawnIcon =
         [](KDialogBase* window, uint32_t low, uint32_t high, float x, float y, const KBasicString& name, int32_t kind,
            int32_t npcId) { MarkDlg(window)->AddPawnIcon(low, high, x, y, name, kind, npcId); },
     SHooks::s_pfnUpdatePawnIcon =
         [](KDialogBase* window, uint32_t low, uint32_t high, float x, float y) {
             // The pawn is named by two 32-bit values here, while DelPawnIcon takes a single
             // 64-bit id.
             MarkDlg(window)->UpdatePawnIcon(low, high, x, y);
         },
     SHooks::s_pfnSetInteractiveFlashIcon =
         [](KDialogBase* miniMap, int32_t key, float x, float y, const KBasicString& name, int32_t flashType) {
             // Two zeros stand where the crystal hook passes its object id, so an interactive icon
             // is told apart by its key. DelFlashIcon below also takes just the key.
             MiniMap(miniMap)->SetFlashIcon(0, 0, key, x, y, name, flashType);
         },
     SHooks::s_pfnSetCrystalFlashIcon =
         [](KDialogBase* miniMap, uint64_t objectId, int32_t key, float x, float y, const KBasicString& name,
            int32_t flashType) { MiniMap(miniMap)->SetFlashIcon(objectId, key, x, y, name, flashType); },
     SHooks::s_pfnDelFlashIcon = [](KDialogBase* miniMap, int32_t key) { MiniMap(miniMap)->DelFlashIcon(key); },
     SHooks::s_pfnReloadMapData =
         [](SHooks::EWindow which, KDialogBase* window) {
             // Map data is updated first and the icon preloads follow, in the order given for each
             // window.
             switch (which) {
             case SHooks::eMiniMap:
                 MiniMap(window)->UpdateMapData();
                 MiniMap(window)->PreLoadWarpIcon();
                 break;
             case SHooks::eRaidMap: {
                 auto* raid = static_cast<KOrvanRaidMapDlg*>(window);
                 raid->UpdateMapData();
                 raid->PreLoadNPCIcon();
                 break;
             }
             case SHooks::eLargeMap: {
                 auto* large = static_cast<KOrvanLargeMapDlg*>(window);
                 large->UpdateMapData();
                 large->PreLoadNPCPawnIcon();
                 large->PreLoadWarpIcon();
                 break;
             }
             // This method's name is spelled UpdataMapData, unlike UpdateMapData on the other
             // three windows, and no icon preload follows it.
             case SHooks::eWorldMap: static_cast<KOrvanWorldMapDlg*>(window)->UpdataMapData(); break;
             default: break;
             }
         },
     SHooks::s_pfnSetVisited =
         [](KDialogBase* worldMap, uint32_t mapId) { static_cast<KOrvanWorldMapDlg*>(worldMap)->SetVisited(mapId); },
     SHooks::s_pfnUpdateVisited =
         [](KDialogBase* worldMap, uint32_t mapId) {
             static_cast<KOrvanWorldMapDlg*>(worldMap)->UpdateVisited(mapId);
         },
     SHooks::s_pfnPawnMarkSize = &MapMarkPawnSize, SHooks::s_pfnNPCPawnMarkSize = &MapMarkNPCPawnSize,
     SHooks::s_pfnRefreshSymbol = &MapMarkRefreshSymbol,
     SHooks::s_pfnSymbolPicture = &MapMarkSymbolPicture, SHooks::s_pfnCircleSize = &MapMarkCircleSize,
     SHooks::s_pfnFlashSize = &MapMarkFlashSize, SHooks::s_pfnRefreshCircle = &MapMarkRefreshCircle,
     SHooks::s_pfnRefreshFlash = &MapMarkRefreshFlash,
     SHooks::s_pfnRenderOrder =
         [](size_t& count) -> const int32_t* {
             // The count is in elements, not bytes. It has to travel beside the pointer, because
             // the array's length is lost once it is returned as a pointer.
             count = std::size(kMapMarkRenderOrder);
             return kMapMarkRenderOrder;
         },
     true);

}  // namespace
