// What the game window manager asks of the map area once it has built the
// main layout (SMainLayoutHooks::PrepareMaps, ui/MainLayoutHooks.h): the map
// windows reload the current map and the minimap sets its stall beacon by
// the stall function. Set when the program loads.
#include "maps/KOrvanMapDlg.h"
#include "ui/MainLayoutHooks.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

void PrepareMainLayoutMaps(KWindowManager& windows) {
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_Reload();
    if (auto* minimap = windows.FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) minimap->ClearCommandTmp();
}

const bool g_bMainLayoutMapsSet = (SMainLayoutHooks::s_pfnPrepareMaps = &PrepareMainLayoutMaps, true);

}  // namespace
