#include "resources/KResourceKind.h"

#include "actors/KMesh.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "audio/KAudio.h"
#include "files/Archive.h"
#include "particles/KParticle.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"

// clang-format off
constexpr SResourceKindDescriptor g_aResourceKinds[kResourceKindCount] = {
    // kind                  name                  archive code          folder       extension class                             record reader                                              accounted
    {eResKind_Material,     u"material",           ARCHIVE_TEXTURE,      u"Textures", u".kwtx", KRUNTIME_CLASS(KMaterial),          &CResourceManager::OpenMaterialCallBackForResourceRiri,   true},
    {eResKind_SkeletalMesh, u"skeletal mesh",      ARCHIVE_SKELETALMESH, u"Skeletal", u".kwsk", KRUNTIME_CLASS(KSkeletalMesh),      &CResourceManager::OpenSkeletalCallBackForResourceRiri,   true},
    {eResKind_SkeletalAnim, u"skeletal animation", ARCHIVE_ANIMATION,    u"Skeletal", u".kwan", KRUNTIME_CLASS(KSkeletalAnimation), &CResourceManager::OpenAnimationCallBackForResourceRiri,  true},
    {eResKind_StaticMesh,   u"static mesh",        ARCHIVE_STATICMESH,   u"Mesh",     u".kwsm", KRUNTIME_CLASS(KStaticMesh),        &CResourceManager::OpenStaticMeshCallBackForResourceRiri, true},
    {eResKind_AnimMesh,     u"animated mesh",      ARCHIVE_ANIMATEDMESH, u"Mesh",     u".kwam", KRUNTIME_CLASS(KAnimMesh),          &CResourceManager::OpenAnimMeshCallBackForResourceRiri,   true},
    {eResKind_Emitter,      u"emitter package",    ARCHIVE_EMITTER,      u"Emitter",  u".kwea", KRUNTIME_CLASS(KParticle),          &CResourceManager::OpenEmitterCallBackForResourceRiri,    false},
    {eResKind_Sound,        u"sound",              ARCHIVE_SOUND,        u"Sounds",   u".kwsu", KRUNTIME_CLASS(KAudio),             &CResourceManager::OpenSoundCallBackForResourceRiri,      true},
};
// clang-format on

static_assert(
    [] {
        for (uint32_t kind = 0; kind < kResourceKindCount; ++kind)
            if (g_aResourceKinds[kind].m_nKind != kind) return false;
        return true;
    }(),
    "row i describes kind i");
