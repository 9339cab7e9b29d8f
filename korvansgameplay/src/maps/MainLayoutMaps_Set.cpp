// What the game window manager asks of the map area once it has built the
// main layout (SMainLayoutHooks::PrepareMaps, ui/MainLayoutHooks.h): the map
// windows reload the current map. Set when the program loads.
#include "ui/MainLayoutHooks.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

void PrepareMainLayoutMaps(KWindowManager&) {
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_Reload();
}

const bool g_bMainLayoutMapsSet = (SMainLayoutHooks::s_pfnPrepareMaps = &PrepareMainLayoutMaps, true);

}  // namespace
