#pragma once
// Test support for mesh actors and lights.
//
//     MeshActorTestRenderer renderer;            // records the section draws
//     KStaticMesh* mesh = MakeTestSectionMesh(3);  // three sections, materials 0, 1, 2
//     KStaticMeshActor* actor = MakeTestStaticMeshActor(mesh, {Solid(), Translucent(), Solid()});
//     actor->Render(nullptr, nullptr, kRenderModeMain);
//     EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);
//
//     RecordingEmitterSpawn spawns;               // attached emitters become plain KEmitterActors
//     actor->SpawnAttachEmitter(u"FX.ONE", ...);  // spawns.Names() == {"FX.ONE"}
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "actors/KMeshActor.h"

class KEmitterActor;
class KMaterialProperity;
class KAnimMesh;
class KStaticMesh;

// EngineTestRenderer that also records what the static mesh actor's section
// draws set, each into the same call log:
//   "SetTextureFactorStage": enable, alpha, red, green, blue, mode
//   "SetAlphaLevel": alpha; "EnableLighting": enable, force; "AddLight": (object)
//   "SetDiffuseStage": enable, operation; "DrawPrimitiveIB": start index, primitive count, last
//   "DrawIndexedPrimitive": start index, primitive count, last
//   "SetAnimStreamBuffer": stable-changed flag (object = position stream)
//   "WaterProcess" / "BumpProcess": section; "RenderDepthStatic": (object = material list)
//   "RenderDepthAnim": alpha flag (object = the actor)
//   "ApplyParticleState": flag; "SetDepthBias": bias; "EnableSpecularLight": flag
//   "SetTransform": kind, then with a matrix its translation x, y, z and m[0][0], m[0][1]
//   "SetZEnable": value
class MeshActorTestRenderer : public EngineTestRenderer {
public:
    using EngineTestRenderer::RenderDepth;
    int m_nStateResult = 0;  // what SetCurrentState answers

    int SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) override;
    void SetTextureFactorStage(uint32_t enable, const KColor* color, uint32_t colorOp) override;
    void SetAlphaLevel(uint8_t alpha) override;
    void EnableLighting(uint32_t enable, uint32_t force) override;
    void AddLight(KLight* light) override;
    void SetDiffuseStage(uint32_t enable, uint32_t colorOp) override;
    int DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                        uint32_t primitiveCount, uint32_t last) override;
    int DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                             uint32_t startIndex, uint32_t primitiveCount, uint32_t last) override;
    int SetAnimStreamBuffer(SStreamBuffer* positions, SStreamBuffer* stable, uint32_t stableChanged) override;
    int WaterProcess(uint32_t ignored1, KStaticMeshActor* actor, KStaticMesh* mesh, int32_t section,
                     KMaterialProperity* material, uint32_t ignored2) override;
    int BumpProcess(uint32_t ignored1, KStaticMesh* mesh, int32_t section, KMaterialProperity* material,
                    KMaterialProperity* bump, uint32_t ignored2) override;
    void RenderDepth(KStaticMesh* mesh, KVector<KMaterialProperity*>* materials) override;
    void RenderDepth(KAnimMeshActor* actor, uint32_t alpha) override;
    int ApplyParticleState(uint32_t apply) override;
    int SetDepthBias(float bias) override;
    int EnableSpecularLight(uint32_t enable) override;
    int SetTransform(uint32_t kind, const KMatrix* matrix) override;
    int SetZEnable(uint32_t value) override;
};

// A static mesh of one triangle per section; section i uses material i
// (or the indices given), the mesh names materials "MESH.Mk". Held once.
KStaticMesh* MakeTestSectionMesh(int32_t sections, std::vector<uint32_t> materialIndices = {});
// Takes one reference on a mesh for its test (the helpers' hold).
void HoldTestMesh(KResource* mesh);
// Drops the holds (HoldTestMesh, the helpers above and below), after every resource
// reference has let its resource go. Fixtures that use them call it when
// they end: a mesh still counted when the object system shuts down stops
// the shutdown (a resource is never destroyed while referenced), and the
// objects left behind would leak into the next test.
void DropTestMeshHolds();
// An animated mesh of one section and one triangle (wedges 0, 1, 2 on
// vertices at x = 0, 1, 2) whose key frame k (times in 0.0001 s) moves every
// vertex up to z = k + 1. Held once.
KAnimMesh* MakeTestAnimMesh(std::vector<uint32_t> keyFrameTimes);
// An animated mesh actor holding the mesh and these materials, in routine
// work, with `elements` elements whose offsets, scales and angles are set
// (offsets (10 i, 0, 0), scale 1, angle 0), outside any level.
KAnimMeshActor* MakeTestAnimMeshActor(KAnimMesh* mesh, std::initializer_list<KMaterialProperity*> materials,
                                      uint16_t elements);
// A material property holding a solid 2 x 2 texture (translucent or not).
KMaterialProperity* MakeTestMaterialProperty(const char16_t* name, bool translucent = false);
// A static mesh actor holding the mesh and these materials, in routine work.
KStaticMeshActor* MakeTestStaticMeshActor(KStaticMesh* mesh, std::initializer_list<KMaterialProperity*> materials);

// While it lives, attached emitters are spawned as plain KEmitterActors
// (through the registry) and their names and positions are recorded.
class RecordingEmitterSpawn {
public:
    RecordingEmitterSpawn();
    ~RecordingEmitterSpawn();
    RecordingEmitterSpawn(const RecordingEmitterSpawn&) = delete;
    RecordingEmitterSpawn& operator=(const RecordingEmitterSpawn&) = delete;

    struct Spawn {
        std::u16string name;
        KVector3 position;
        KEmitterActor* emitter = nullptr;
    };
    const std::vector<Spawn>& Spawns() const;
    // A name the spawn refuses (answers null for), as a missing package would be.
    void Refuse(const std::u16string& name);

private:
    KMeshActor::SpawnEmitterFn m_pPrevious;
};

// LoadActorProperties over a level actor record from byte `skip` on (the
// level reads the first 25, the position, the rotation and the in-octree
// byte, itself). The actor's answer.
int LoadActorRecord(KActor* actor, const std::vector<uint8_t>& record, size_t skip = 25);

// An actor of the class made through its runtime class, its properties set up.
template <class T>
T* MakeSetUpActor() {
    auto* actor = static_cast<T*>(T::CreateObject());
    actor->SetupProperties();
    return actor;
}

// A mesh actor suite: the object system, fresh singletons and a
// MeshActorTestRenderer as the renderer while the test runs.
class MeshActorFixture : public ::testing::Test {
public:
    ~MeshActorFixture() noexcept override {}

protected:
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    MeshActorTestRenderer renderer;
};
