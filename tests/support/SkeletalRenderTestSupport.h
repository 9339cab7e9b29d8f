#pragma once
// Test support for the skeletal actor's drawing.
//
//     SkeletalRenderTestRenderer renderer;     // records the skeletal streams and draws
//     actor->Render(nullptr, nullptr, 0);
//     EXPECT_EQ(renderer.Count("SetSkeletalMeshStreamBuffer"), 1u);
//
//     RecordingAttachment* a = MakeRecordingAttachment();  // an actor that logs its draws
//     actor->m_apAttachment[3] = a;
//
//     RecordingEmitter effect;                 // an emitter the test owns, counting draws and ticks
//     record->m_pEmitter = &effect;
#include <cstdint>
#include <vector>

#include "MeshActorTestSupport.h"
#include "actors/KActor.h"
#include "particles/KEmitterActor.h"

// MeshActorTestRenderer that also records, into the same call log:
//   "SetSkeletalMeshStreamBuffer": section, turned set
//   "SetRemainImageStreamBuffer": trail
//   "RenderDepthSkeletal": (object = the actor)
//   "ColorWriteEnable": enable; "SetZWriteEnable": value
//   "DrawPrimitiveIB": type, base vertex, first vertex, vertex count, first index, primitive count, last
class SkeletalRenderTestRenderer : public MeshActorTestRenderer {
public:
    using MeshActorTestRenderer::RenderDepth;
    int m_nSkinResult = 0;  // what SetSkeletalMeshStreamBuffer answers

    int SetSkeletalMeshStreamBuffer(KSkeletalMeshActor* actor, int32_t* section, uint32_t turned) override;
    // 0 for a trail of the actor with 2 to 32768 samples, else -1 (as the renderer).
    int SetRemainImageStreamBuffer(KSkeletalMeshActor* actor, int32_t trail) override;
    void RenderDepth(KSkeletalMeshActor* actor) override;
    int ColorWriteEnable(uint32_t enable) override;
    int SetZWriteEnable(uint32_t value) override;
    int DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                        uint32_t primitiveCount, uint32_t last) override;
};

// An actor that records each Render it gets (order across all of them,
// its placement and look at that moment).
class RecordingAttachment : public KActor {
    DECLARE_KRUNTIME_CLASS(RecordingAttachment)
public:
    struct Draw {
        int32_t pass = 0;
        uint8_t depthOnly = 0;
        uint8_t alpha = 0;
        KVector3 position;
        int32_t order = 0;  // across every RecordingAttachment
    };
    void class_PropertiesSetup() override;
    int PossessResource() override { return 1; }
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    std::vector<Draw> m_vecDraws;
    static int32_t s_nNextOrder;
};
RecordingAttachment* MakeRecordingAttachment();

// An emitter that a test owns (not filed in the object registry, so live
// as CreateObject would leave it): counts its draws, with the pass of the
// last and whether it was shown then, and its ticks. Take it out of every
// record that points to it before the records end.
class RecordingEmitter : public KEmitterActor {
public:
    RecordingEmitter() { m_bDestroyed = 0; }
    ~RecordingEmitter() noexcept(false) override { m_bDestroyed = 1; }
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    void Tick(double dt) override;
    int32_t m_nDraws = 0;
    int32_t m_nLastPass = -1;
    bool m_bShownWhenDrawn = false;
    int32_t m_nTicks = 0;
};
