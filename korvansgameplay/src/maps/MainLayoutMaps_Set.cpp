// What the game window manager asks of the map area once it has built the
// main layout (SMainLayoutHooks::PrepareMaps, ui/MainLayoutHooks.h): the map
// windows reload the current map, and the map window forgets a click
// command left from before the layout was rebuilt. Set when the program
// loads.
#include "maps/KOrvanMapDlg.h"
#include "ui/MainLayoutHooks.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

void PrepareMainLayoutMaps(KWindowManager& toolkit) {
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_Reload();
    if (auto* map = toolkit.FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) map->ClearCommandTmp();
}

const bool g_bMainLayoutMapsSet = (SMainLayoutHooks::s_pfnPrepareMaps = &PrepareMainLayoutMaps, true);

}  // namespace
