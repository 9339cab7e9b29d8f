#include "scene/TerrainMaterialRiri.h"

CTerrainMaterialRiri* CTerrainMaterialRiri::s_pInstance = nullptr;

CTerrainMaterialRiri* CTerrainMaterialRiri::Instance() {
    if (!s_pInstance) s_pInstance = new CTerrainMaterialRiri();
    return s_pInstance;
}

void CTerrainMaterialRiri::Destroy() {
    if (s_pInstance == this) s_pInstance = nullptr;
    delete this;
}
