/*
 * Provides a renderer that records the mesh actors' draw and state calls, and builds the small
 * meshes, materials and actors that drive it. The builders attach resources to properties directly
 * instead of loading them, and add the references themselves. Meshes made here are also held in a
 * file-level list until DropTestMeshHolds lets them go. A scoped recorder replaces the mesh
 * actors' emitter spawn hook, and a last helper feeds a record held in memory to an actor's
 * property loader.
 */
#include "MeshActorTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "RendererTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "core/KProperties.h"
#include "files/Archive.h"
#include "particles/KEmitterActor.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"

// The base renderer still handles the call, but its result is dropped in favour of m_nStateResult,
// which lets a test choose the answer the caller sees.
int MeshActorTestRenderer::SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) {
    EngineTestRenderer::SetCurrentState(context, material, substitute);
    return m_nStateResult;
}
// The colour is recorded in the order a, r, g, b. A null colour becomes four -1 values, which no
// real byte channel can give, so the operation is at position 5 either way.
void MeshActorTestRenderer::SetTextureFactorStage(uint32_t enable, const KColor* c, uint32_t op) {
    Record("SetTextureFactorStage", {double(enable), c ? double(c->a) : -1.0, c ? double(c->r) : -1.0,
                                     c ? double(c->g) : -1.0, c ? double(c->b) : -1.0, double(op)});
}
void MeshActorTestRenderer::SetAlphaLevel(uint8_t alpha) { Record("SetAlphaLevel", {double(alpha)}); }
void MeshActorTestRenderer::EnableLighting(uint32_t enable, uint32_t force) {
    Record("EnableLighting", {double(enable), double(force)});
}
void MeshActorTestRenderer::AddLight(KLight* light) { Record("AddLight", {}, {}, light); }
void MeshActorTestRenderer::SetDiffuseStage(uint32_t enable, uint32_t op) {
    Record("SetDiffuseStage", {double(enable), double(op)});
}
// Only the start index, the primitive count and the last argument are recorded; a test cannot
// check the ignored ones through this entry.
int MeshActorTestRenderer::DrawPrimitiveIB(uint32_t, int32_t, uint32_t, uint32_t, uint32_t startIndex,
                                           uint32_t primitiveCount, uint32_t last) {
    Record("DrawPrimitiveIB", {double(startIndex), double(primitiveCount), double(last)});
    return 0;
}
int MeshActorTestRenderer::DrawIndexedPrimitive(uint32_t, int32_t, uint32_t, uint32_t, uint32_t startIndex,
                                                uint32_t primitiveCount, uint32_t last) {
    Record("DrawIndexedPrimitive", {double(startIndex), double(primitiveCount), double(last)});
    return 0;
}
int MeshActorTestRenderer::SetAnimStreamBuffer(SStreamBuffer* positions, SStreamBuffer* stable, uint32_t changed) {
    Record("SetAnimStreamBuffer", {double(changed)}, {}, positions);
    (void)stable;
    return 0;
}
// The material is recorded as the call's object, so a test can tell which property was used for
// the section.
int MeshActorTestRenderer::WaterProcess(uint32_t, KStaticMeshActor*, KStaticMesh*, int32_t section,
                                        KMaterialProperity* material, uint32_t) {
    Record("WaterProcess", {double(section)}, {}, material);
    return 0;
}
int MeshActorTestRenderer::BumpProcess(uint32_t, KStaticMesh*, int32_t section, KMaterialProperity*,
                                       KMaterialProperity* bump, uint32_t) {
    Record("BumpProcess", {double(section)}, {}, bump);
    return 0;
}
// The two RenderDepth overloads record under different names, so static and animated depth passes
// can be told apart in the log.
void MeshActorTestRenderer::RenderDepth(KStaticMesh*, KVector<KMaterialProperity*>* materials) {
    Record("RenderDepthStatic", {}, {}, materials);
}
void MeshActorTestRenderer::RenderDepth(KAnimMeshActor* actor, uint32_t alpha) {
    Record("RenderDepthAnim", {double(alpha)}, {}, actor);
}
int MeshActorTestRenderer::ApplyParticleState(uint32_t apply) {
    Record("ApplyParticleState", {double(apply)});
    return 0;
}
int MeshActorTestRenderer::SetDepthBias(float bias) {
    Record("SetDepthBias", {double(bias)});
    return 0;
}
int MeshActorTestRenderer::EnableSpecularLight(uint32_t enable) {
    Record("EnableSpecularLight", {double(enable)});
    return 0;
}
// Records the kind, the three translation values of row 3 and the first two values of row 0,
// enough to see position and a turn or scale. A null matrix leaves the kind alone, so the entry
// has one number instead of six.
int MeshActorTestRenderer::SetTransform(uint32_t kind, const KMatrix* m) {
    if (m)
        Record("SetTransform", {double(kind), m->m[3][0], m->m[3][1], m->m[3][2], m->m[0][0], m->m[0][1]});
    else
        Record("SetTransform", {double(kind)});
    return 0;
}
int MeshActorTestRenderer::SetZEnable(uint32_t value) {
    Record("SetZEnable", {double(value)});
    return 0;
}

namespace {
// The meshes held for their tests (once each).
std::vector<KResource*> g_vecMeshTestHeld;
}  // namespace

// Each call adds one reference and one list entry, and the drop goes through the entries one by
// one; the two must stay paired.
void HoldTestMesh(KResource* mesh) {
    if (!mesh) return;
    mesh->AddRef();
    g_vecMeshTestHeld.push_back(mesh);
}

void DropTestMeshHolds() {
    // Every resource reference lets go first, as the object system's
    // shutdown does; a mesh still counted then carries only the hold.
    if (CPropertyManager::Exists()) {
        CPropertyManager* properties = CPropertyManager::Instance();
        for (auto it = properties->m_Registry.Begin(); !it.IsEnd(); it.Next())
            if (it.Value() && !it.Value()->IsDestroyed()) it.Value()->ReleaseResource();
    }
    for (KResource* mesh : g_vecMeshTestHeld)
        if (KObject::IsObjectFiled(mesh) && !mesh->IsDestroyed() && mesh->m_nRefCount > 0) mesh->Release();
    g_vecMeshTestHeld.clear();
}

// Sections beyond the end of materialIndices use their own number as index. With 3 sections and
// {2}, the indices are 2, 1, 2, the start indices are 0, 3, 6, and three materials MESH.M0 to
// MESH.M2 are made.
KStaticMesh* MakeTestSectionMesh(int32_t sections, std::vector<uint32_t> materialIndices) {
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMesh)));
    if (!mesh) return nullptr;
    uint32_t materials = 0;
    for (int32_t i = 0; i < sections; ++i) {
        const uint32_t index = i < int32_t(materialIndices.size()) ? materialIndices[size_t(i)] : uint32_t(i);
        // One more than the highest index used, so every section's index has an entry in the
        // material list, including numbers no section uses.
        materials = std::max(materials, index + 1);
        SMeshSection s;
        s.m_dwMaterialIndex = index;
        s.m_dwVertexCount = 3;
        s.m_dwStartIndex = uint32_t(i) * 3;
        s.m_dwPrimitiveCount = 1;
        mesh->m_vecSection.PushBack(s);
    }
    for (uint32_t k = 0; k < materials; ++k) {
        KMaterialProperity* p = CreateMaterialProperity();
        KBasicString name;
        name.sprintf(u"MESH.M%d", int32_t(k));
        p->SetFullPkgName(name);
        mesh->m_vecpMaterial.PushBack(p);
    }
    // Built indices, so that the mesh is never taken for one whose device data went.
    mesh->m_StreamBuffer.m_pIndexData = new uint16_t[size_t(std::max(sections, 1)) * 3]();
    // Size in bytes: three 16-bit indices per section make 6. Zero sections count as one, so the
    // buffer is never empty.
    mesh->m_StreamBuffer.m_dwIndexDataSize = uint32_t(std::max(sections, 1)) * 6;
    mesh->m_Box.m_vCornerA = KVector3{-10.0f, -10.0f, -10.0f};
    mesh->m_Box.m_vCornerB = KVector3{10.0f, 10.0f, 10.0f};
    HoldTestMesh(mesh);
    return mesh;
}

// Makes one triangle with its vertices at x = 0, 1, 2 and z = 0, and one key frame per given time.
// An empty list gives a mesh without key frames.
KAnimMesh* MakeTestAnimMesh(std::vector<uint32_t> keyFrameTimes) {
    auto* mesh = static_cast<KAnimMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMesh)));
    if (!mesh) return nullptr;
    for (uint32_t i = 0; i < 3; ++i) {
        SMeshVertex v;
        v.m_vPosition = KVector3{float(i), 0.0f, 0.0f};
        mesh->m_vecVertex.PushBack(v);
        SMeshWedge w;
        w.m_dwVertexIndex = i;
        mesh->m_vecWedge.PushBack(w);
    }
    SMeshSection s;
    s.m_dwVertexCount = 3;
    s.m_dwPrimitiveCount = 1;
    mesh->m_vecSection.PushBack(s);
    KMaterialProperity* p = CreateMaterialProperity();
    p->SetFullPkgName(u"MESH.M0");
    mesh->m_vecpMaterial.PushBack(p);
    for (size_t k = 0; k < keyFrameTimes.size(); ++k) {
        auto* frame = new SAnimKeyFrame;
        frame->m_dwTime = keyFrameTimes[k];
        // Frame k lies at z = k + 1, so the z of a computed position shows which frames it came
        // from: halfway between the first two is 1.5.
        for (uint32_t i = 0; i < 3; ++i) frame->m_vecPosition.PushBack(KVector3{float(i), 0.0f, float(k + 1)});
        mesh->m_vecpKeyFrame.PushBack(frame);
    }
    mesh->m_StreamBuffer.m_pIndexData = new uint16_t[3]();
    mesh->m_StreamBuffer.m_dwIndexDataSize = 6;
    // Corner A has the higher z here, so the corners are not a sorted minimum and maximum.
    mesh->m_Box.m_vCornerA = KVector3{-1.0f, -1.0f, 5.0f};
    mesh->m_Box.m_vCornerB = KVector3{1.0f, 1.0f, -2.0f};
    HoldTestMesh(mesh);
    return mesh;
}

KAnimMeshActor* MakeTestAnimMeshActor(KAnimMesh* mesh, std::initializer_list<KMaterialProperity*> materials,
                                      uint16_t elements) {
    auto* actor = static_cast<KAnimMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshActor)));
    // Has to come before the lines below, which write through m_pMeshProp.
    actor->SetupProperties();
    actor->m_pMeshProp->SetFullPkgName(u"TEST.ANIM");
    actor->m_pMeshProp->m_pResource = mesh;
    // The resource pointer was set directly, so the property's reference is counted by hand; it is
    // separate from the hold taken when the mesh was made. A null mesh leaves a named property
    // without a resource.
    if (mesh) mesh->AddRef();
    for (KMaterialProperity* p : materials) actor->m_vecpMeshMaterialProp.PushBack(p);
    actor->m_wElementNum = elements;
    // The bias lists get one entry per element, in step with m_wElementNum. Three elements stand
    // at x = 0, 10, 20, unscaled and unrotated.
    for (uint16_t i = 0; i < elements; ++i) {
        actor->m_vecBiasTranslate.PushBack(KVector3{10.0f * float(i), 0.0f, 0.0f});
        actor->m_vecBiasScale.PushBack(KVector3{1.0f, 1.0f, 1.0f});
        actor->m_vecBiasRotate.PushBack(0.0f);
    }
    actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
    return actor;
}

KMaterialProperity* MakeTestMaterialProperty(const char16_t* name, bool translucent) {
    KTexture* t = MakeTestTexture(2, 255, 255, 255, 255,
                                  translucent ? KTexture::STATE_OP_ALPHABLENDING : KTexture::STATE_OP_NORMAL);
    // This reference belongs to the property, which gets the texture by direct assignment below.
    t->AddRef();
    KMaterialProperity* p = CreateMaterialProperity();
    p->SetFullPkgName(name);
    p->m_pResource = t;
    return p;
}

// The mesh reference is counted as in MakeTestAnimMeshActor, and the resource state is set last,
// once mesh and materials are in place.
KStaticMeshActor* MakeTestStaticMeshActor(KStaticMesh* mesh, std::initializer_list<KMaterialProperity*> materials) {
    auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    actor->SetupProperties();
    actor->m_pMeshProp->SetFullPkgName(u"TEST.MESH");
    actor->m_pMeshProp->m_pResource = mesh;
    if (mesh) mesh->AddRef();
    for (KMaterialProperity* p : materials) actor->m_vecpMeshMaterialProp.PushBack(p);
    actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
    return actor;
}

namespace {
// Kept at file level because the replacement spawn function is a free function with no recorder to
// refer to. All recorders therefore share these lists.
std::vector<RecordingEmitterSpawn::Spawn> g_vecMeshTestSpawns;
std::vector<std::u16string> g_vecMeshTestRefused;

KEmitterActor* MeshTestSpawnEmitter(const KVector3& position, const KBasicString& name, KActor* owner, bool) {
    const std::u16string text(name.c_str());
    // Refusal needs an exact name match and is decided before anything is created, so a refused
    // spawn leaves neither an actor nor a record.
    for (const std::u16string& refused : g_vecMeshTestRefused)
        if (refused == text) return nullptr;
    auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    if (!emitter) return nullptr;
    emitter->SetOwnerActor(owner);
    emitter->m_Pos = position;
    g_vecMeshTestSpawns.push_back({text, position, emitter});
    return emitter;
}
}  // namespace

// Starting a recorder empties the shared lists, so one started inside another also discards the
// outer one's spawns and refusals.
RecordingEmitterSpawn::RecordingEmitterSpawn() : m_pPrevious(KMeshActor::s_pfnSpawnEmitter) {
    g_vecMeshTestSpawns.clear();
    g_vecMeshTestRefused.clear();
    KMeshActor::s_pfnSpawnEmitter = &MeshTestSpawnEmitter;
}
// Puts the earlier hook back and forgets the records; the emitters themselves are not destroyed
// here.
RecordingEmitterSpawn::~RecordingEmitterSpawn() {
    KMeshActor::s_pfnSpawnEmitter = m_pPrevious;
    g_vecMeshTestSpawns.clear();
    g_vecMeshTestRefused.clear();
}
// Refers to the live list, which grows with later spawns and is emptied when the recorder ends;
// copy it to keep the results.
const std::vector<RecordingEmitterSpawn::Spawn>& RecordingEmitterSpawn::Spawns() const { return g_vecMeshTestSpawns; }
void RecordingEmitterSpawn::Refuse(const std::u16string& name) { g_vecMeshTestRefused.push_back(name); }

int LoadActorRecord(KActor* actor, const std::vector<uint8_t>& record, size_t skip) {
    std::FILE* file = std::tmpfile();
    if (!file) return -1;
    // A 10-byte record with skip 4 puts 6 bytes in the file. The comparison keeps the unsigned
    // subtraction from wrapping; when skip covers the whole record, the loader gets an empty file.
    if (record.size() > skip) std::fwrite(record.data() + skip, 1, record.size() - skip, file);
    // Goes back to the start so the loader reads what was just written; C also requires
    // repositioning between writing and reading the same stream.
    std::rewind(file);
    CKArchive archive;
    archive.Attach(0, CKArchive::MODE_LOAD, file);
    const int rc = actor->LoadActorProperties(&archive);
    // Closing the temporary file also deletes it. The loader's result was saved first and is
    // returned unchanged, so a -1 from the loader looks the same as a failed tmpfile.
    std::fclose(file);
    return rc;
}
