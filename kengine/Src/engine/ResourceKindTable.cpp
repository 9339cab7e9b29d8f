// The resource kinds' rows (resources/KResourceKind.h). The table names the
// class and the record reader of every kind, and those stand in the areas of
// their classes (the meshes and animations with the actors, the emitter
// packages with the particles, the sounds with the audio), so it is put
// together here, above all of them; the resource manager and the archive
// layer below read it through the header's declaration. Constant-initialised:
// every reader may use it before any start-up code runs.
#include "resources/KResourceKind.h"

#include "actors/KMesh.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "audio/KAudio.h"
#include "files/Archive.h"
#include "particles/KParticle.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"

// clang-format off
constexpr SResourceKindDescriptor g_aResourceKinds[kResourceKindCount] = {
    // kind                  name                  archive code          folder       extension class                             record reader                                  accounted
    {eResKind_Material,     u"material",           ARCHIVE_TEXTURE,      u"Textures", u".kwtx", KRUNTIME_CLASS(KMaterial),          KRECORD_READER_AS(KMaterial::ReadRecord, u"CResourceManager::OpenMaterialCallBackForResourceRiri"),          true},
    {eResKind_SkeletalMesh, u"skeletal mesh",      ARCHIVE_SKELETALMESH, u"Skeletal", u".kwsk", KRUNTIME_CLASS(KSkeletalMesh),      KRECORD_READER_AS(KSkeletalMesh::ReadRecord, u"CResourceManager::OpenSkeletalCallBackForResourceRiri"),      true},
    {eResKind_SkeletalAnim, u"skeletal animation", ARCHIVE_ANIMATION,    u"Skeletal", u".kwan", KRUNTIME_CLASS(KSkeletalAnimation), KRECORD_READER_AS(KSkeletalAnimation::ReadRecord, u"CResourceManager::OpenAnimationCallBackForResourceRiri"), true},
    {eResKind_StaticMesh,   u"static mesh",        ARCHIVE_STATICMESH,   u"Mesh",     u".kwsm", KRUNTIME_CLASS(KStaticMesh),        KRECORD_READER_PREPARED_AS(KStaticMesh::ReadRecord, KMesh::PrepareRecord, u"CResourceManager::OpenStaticMeshCallBackForResourceRiri"), true},
    {eResKind_AnimMesh,     u"animated mesh",      ARCHIVE_ANIMATEDMESH, u"Mesh",     u".kwam", KRUNTIME_CLASS(KAnimMesh),          KRECORD_READER_PREPARED_AS(KAnimMesh::ReadRecord, KMesh::PrepareRecord, u"CResourceManager::OpenAnimMeshCallBackForResourceRiri"), true},
    {eResKind_Emitter,      u"emitter package",    ARCHIVE_EMITTER,      u"Emitter",  u".kwea", KRUNTIME_CLASS(KParticle),          KRECORD_READER_AS(KParticle::ReadRecord, u"CResourceManager::OpenEmitterCallBackForResourceRiri"),          false},
    {eResKind_Sound,        u"sound",              ARCHIVE_SOUND,        u"Sounds",   u".kwsu", KRUNTIME_CLASS(KAudio),             KRECORD_READER_AS(KAudio::ReadRecord, u"CResourceManager::OpenSoundCallBackForResourceRiri"),             true},
};
// clang-format on

static_assert(
    [] {
        for (uint32_t kind = 0; kind < kResourceKindCount; ++kind)
            if (g_aResourceKinds[kind].m_nKind != kind) return false;
        return true;
    }(),
    "row i describes kind i (a kind without its row leaves a row of zeros)");
static_assert(
    [] {
        for (uint32_t kind = 0; kind < kResourceKindCount; ++kind) {
            const int code = g_aResourceKinds[kind].m_nArchiveCode;
            if (code < 0 || code == ARCHIVE_SCENE || code == ARCHIVE_CODEBOOK || code == ARCHIVE_FULLPATH) return false;
            for (uint32_t other = 0; other < kind; ++other)
                if (g_aResourceKinds[other].m_nArchiveCode == code) return false;
        }
        return true;
    }(),
    "every kind has an archive code of its own, none of the archive layer's own codes");
