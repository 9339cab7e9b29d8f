// Terrain sector, walkable and safe-grid streams. Completed with the
// terrain; until then the overlays hold nothing and draw nothing.
#include "KD3DInterface.h"

int KD3DInterface::RenderTerrainSector(void*, const KVector<SOverlayVertex>&) { return -1; }
int KD3DInterface::RenderTerrainWalkable(void*) { return 0; }
int KD3DInterface::RenderTerrainSafeGrid(void*) { return 0; }
void KD3DInterface::ClearTerrainWalkableStream() {}
void KD3DInterface::ClearTerrainSafeGridStream() {}
void KD3DInterface::SetTerrainWalkableStream(const KVector<SOverlayVertex>&, int32_t) {}
void KD3DInterface::SetTerrainSafeGridStream(const KVector<SOverlayVertex>&, int32_t) {}
int KD3DInterface::RenderFurnitureWalkable(void*, uint32_t) { return 0; }
void KD3DInterface::ClearFurnitureWalkableStream() {}
void KD3DInterface::SetFurnitureWalkableStream(const KVector<SOverlayVertex>&, int32_t) {}
