// The map table's answers to the windows below the world
// (base/MapNameHooks.h), set when the program loads.
#include "base/MapNameHooks.h"
#include "world/MapManager.h"

namespace {

const bool g_bMapNameHooksSet = (SMapNameHooks::s_pfnMapName =
                                     [](uint32_t mapId, KBasicString& name) {
                                         SMapData* map = nullptr;
                                         if (!CMapManager::Exists() ||
                                             CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0 || !map)
                                             return false;
                                         name = map->m_strMapName;
                                         return true;
                                     },
                                 true);

}  // namespace
