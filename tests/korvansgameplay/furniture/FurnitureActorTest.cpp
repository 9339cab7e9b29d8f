// Furniture mesh actors draw depth through the renderer's static-mesh depth
// pass in the depth modes, with their mesh and material slots.
#include <gtest/gtest.h>

#include "actors/ActorManager.h"
#include "furniture/KFurnitureStaticMeshActor.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "KObjectSystemScope.h"
#include "resources/KResourceProperity.h"
#include "RecordingRenderInterface.h"

namespace {

class DepthRecorder : public RecordingRenderInterface {
public:
    void RenderDepth(KStaticMesh* mesh, KVector<KMaterialProperity*>* materials) override {
        ++m_nCalls;
        m_pMesh = mesh;
        m_pMaterials = materials;
    }
    using RecordingRenderInterface::RenderDepth;
    int m_nCalls = 0;
    KStaticMesh* m_pMesh = nullptr;
    KVector<KMaterialProperity*>* m_pMaterials = nullptr;
};

TEST(FurnitureActorTest, TheDepthModesGoThroughTheStaticMeshDepthPass) {
    KObjectSystemScope objects(true);
    DepthRecorder renderer;

    // A one-triangle mesh with built indices, held by the actor's mesh reference.
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMesh)));
    for (int i = 0; i < 3; ++i) {
        SMeshVertex v;
        v.m_vPosition = KVector3{float(i), float(i % 2), 0.0f};
        mesh->m_vecVertex.PushBack(v);
        SMeshWedge w;
        w.m_dwVertexIndex = uint32_t(i);
        mesh->m_vecWedge.PushBack(w);
    }
    SMeshFace f;
    f.m_wWedgeIndex[1] = 1;
    f.m_wWedgeIndex[2] = 2;
    mesh->m_vecFace.PushBack(f);
    mesh->BuildMesh();
    mesh->AddRef();

    auto* actor = static_cast<KFurnitureStaticMeshActor*>(
        KObject::CreateObject(KRUNTIME_CLASS(KFurnitureStaticMeshActor)));
    ASSERT_NE(actor, nullptr);
    actor->m_pMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    actor->m_pMeshProp->SetFullPkgName(u"FURNITURE.TABLE");
    actor->m_pMeshProp->m_pResource = mesh;

    for (int32_t pass : {0, 1, 2}) actor->Render(nullptr, nullptr, pass);
    EXPECT_EQ(renderer.m_nCalls, 0);  // without its resources an actor draws nothing
    actor->SetResourceState(CMeshActorStateRoutineWork::Instance());
    actor->Render(nullptr, nullptr, kRenderModeDepth);
    actor->Render(nullptr, nullptr, kRenderModeDepthAlpha);
    EXPECT_EQ(renderer.m_nCalls, 2);
    EXPECT_EQ(renderer.m_pMesh, mesh);
    EXPECT_EQ(renderer.m_pMaterials, &actor->m_vecpMeshMaterialProp);
    actor->Destroy();
}

}  // namespace
