// Skeletal mesh skinning and after-image streams. Completed with the
// skeletal actors; until then no skeletal buffer exists, so there is
// nothing to release and nothing can be bound.
#include "KD3DInterface.h"

int KD3DInterface::SetRemainImageStreamBuffer(KSkeletalMeshActor*, int32_t) { return -1; }
int KD3DInterface::SetSkeletalMeshStreamBuffer(KSkeletalMeshActor*, int32_t*, uint32_t) { return -1; }
void KD3DInterface::ReleaseAllSkelBufferResource() {}
