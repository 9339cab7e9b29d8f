#include "scene/TerrainMaterialRiri.h"

void CTerrainMaterialRiri::Destroy() {
    DeleteSelf();
}
