/*
 * Records what the skeletal actor's drawing asks of the renderer, of its attachments and of its
 * emitters. The renderer writes to the inherited call log, while attachments and emitters keep
 * their records in their own members. A counter shared by all attachments puts their draws into
 * one sequence.
 */
#include "SkeletalRenderTestSupport.h"

#include "actors/KSkeletalMeshActor.h"
#include "core/ClassPropertiesRiri.h"

IMPLEMENT_KRUNTIME_CLASS(RecordingAttachment, KActor, 1)

int32_t RecordingAttachment::s_nNextOrder = 0;

// A null section logs -1. The answer is the test's to set, so the actor's path after a refused
// stream can be run too.
int SkeletalRenderTestRenderer::SetSkeletalMeshStreamBuffer(KSkeletalMeshActor*, int32_t* section, uint32_t turned) {
    Record("SetSkeletalMeshStreamBuffer", {section ? double(*section) : -1.0, double(turned)});
    return m_nSkinResult;
}

// The attempt is logged whatever the answer. Counts of 1 or 32769 samples, a null actor or a
// missing trail give -1; 2 and 32768 still give 0.
int SkeletalRenderTestRenderer::SetRemainImageStreamBuffer(KSkeletalMeshActor* actor, int32_t trail) {
    Record("SetRemainImageStreamBuffer", {double(trail)});
    const KVector<SRemainImageSample>* samples = actor ? actor->GetRemainTrail(trail) : nullptr;
    return samples && samples->Count() >= 2 && samples->Count() <= 32768 ? 0 : -1;
}

void SkeletalRenderTestRenderer::RenderDepth(KSkeletalMeshActor* actor) {
    Record("RenderDepthSkeletal", {}, {}, actor);
}

int SkeletalRenderTestRenderer::ColorWriteEnable(uint32_t enable) {
    Record("ColorWriteEnable", {double(enable)});
    return 0;
}

int SkeletalRenderTestRenderer::SetZWriteEnable(uint32_t value) {
    Record("SetZWriteEnable", {double(value)});
    return 0;
}

int SkeletalRenderTestRenderer::DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                                uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount,
                                                uint32_t last) {
    Record("DrawPrimitiveIB", {double(type), double(baseVertex), double(minIndex), double(numVertices),
                               double(startIndex), double(primitiveCount), double(last)});
    return 0;
}

void RecordingAttachment::class_PropertiesSetup() {}

int RecordingAttachment::Render(KViewport*, void*, int32_t pass) {
    // The shared counter advances on each draw and is not reset here, so tests should compare
    // orders, not expect them to start at 0.
    m_vecDraws.push_back({pass, m_bDepthOnly, m_byAlphaLevel, m_Pos, s_nNextOrder++});
    return 0;
}

RecordingAttachment* MakeRecordingAttachment() {
    return static_cast<RecordingAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(RecordingAttachment)));
}

int RecordingEmitter::Render(KViewport*, void*, int32_t pass) {
    ++m_nDraws;
    m_nLastPass = pass;
    m_bShownWhenDrawn = m_bHide == 0;
    return 0;
}

void RecordingEmitter::Tick(double) { ++m_nTicks; }
