// Special draws: pre-transformed and masked tiles, projected textures,
// water and bump passes. Completed with the effects; until then they draw
// nothing and report that.
#include "KD3DInterface.h"

void KD3DInterface::DrawMaskTile(KMaterial*, float, float, float, float, float, float, float, float, const KColor*) {}
void KD3DInterface::DrawTile2(KMaterial*, uint32_t, uint32_t, float, float, float, float, const KColor*) {}
int KD3DInterface::SetProjectorStreamBuffer(KProjector*) { return -1; }
int KD3DInterface::WaterProcess(uint32_t, KStaticMeshActor*, KStaticMesh*, int32_t, KMaterialProperity*, uint32_t) {
    return 0;
}
int KD3DInterface::BumpProcess(uint32_t, KStaticMesh*, int32_t, KMaterialProperity*, KMaterialProperity*, uint32_t) {
    return 0;
}
