/*
 * Builds a real renderer over OpenGL on an offscreen window, and skeletal meshes in memory to draw
 * with it. GLRendererFixture swaps itself into the global renderer pointer and puts the former one
 * back when it ends. DrawSideView runs a draw through a fixed projection and returns the pixels,
 * which LitPixels counts. The word helpers pack skinning records that SkinTestMesh::AddLOD copies
 * into a level.
 */
#include "StreamTestSupport.h"

#include <cstring>

#include "GfxDevice.h"
#include "GfxGLDeviceFixture.h"
#include "render/KRenderInterface.h"
#include "RendererTestSupport.h"

// m_bNoDevice starts as true, so an early return reads as a machine without OpenGL unless the flag
// is cleared first. The object counts as built after any of these returns, so the destructor runs
// and has to cope with a half-finished set-up.
GLRendererFixture::GLRendererFixture(uint32_t width, uint32_t height, bool activeRecord)
    : m_bActiveRecord(activeRecord) {
    using namespace Platform;
    m_pRenderer = new KD3DInterface;
    m_pRenderer->SetSystemFactory([]() { return GfxSystem::Create(GfxBackend::OpenGL); });
    // Both globals are saved before the first step that can fail, because the destructor restores
    // them on every path.
    m_pPrevious = g_KRenderInterface;
    g_KRenderInterface = m_pRenderer;
    m_pPreviousRecord = g_pActiveWindowRecord;
    if (!EnsureSampleEffectFiles()) {
        m_bNoDevice = false;  // not a machine without OpenGL: a failure
        m_strWhy = "the effect files cannot be written into the game folder";
        return;
    }
    if (m_pRenderer->InitD3D() != 0) {
        m_strWhy = "no OpenGL here: " + GfxLastError();
        return;
    }
    m_pWindow = OpenOffscreenWindow(width, height, u"StreamTest", &m_strWhy);
    if (!m_pWindow) return;
    m_Record.hWnd = m_pWindow;
    m_Record.nWidth = int32_t(width);
    m_Record.nHeight = int32_t(height);
    m_Record.bWindowed = 1;
    if (m_bActiveRecord) g_pActiveWindowRecord = &m_Record;
    if (m_pRenderer->BuildPresentParamsFromSettings(m_pWindow, 0, int32_t(width), int32_t(height)) != 0 ||
        m_pRenderer->CreateDevice() != 0) {
        m_strWhy = "no OpenGL device here: " + GfxLastError();
        return;
    }
    // From here on a failure is a real one: NoDevice() and Ready() are both false, which
    // WindowGLTest::OpenWindowGL reports as a failed test instead of a skipped one.
    m_bNoDevice = false;
    if (m_pRenderer->LoadResource() != 0 || m_pRenderer->BuildResource() != 0) {
        m_strWhy = "the renderer's resources could not be built";
        return;
    }
    m_bReady = true;
}

// The device goes before the window it was created on.
GLRendererFixture::~GLRendererFixture() {
    m_pRenderer->ReleaseResource();
    m_pRenderer->ReleaseDevice();
    delete m_pRenderer;
    g_KRenderInterface = m_pPrevious;
    if (m_bActiveRecord) g_pActiveWindowRecord = m_pPreviousRecord;
    if (m_pWindow) Platform::Window::Destroy(m_pWindow);
}

std::vector<uint32_t> GLRendererFixture::ReadBack() { return GfxReadBackPixels(m_pRenderer->GetDevice()); }

// Relies on a default KMatrix being identity and on row vectors. The result is x' = -x/30, y' = (z
// - 10)/30 and a constant depth of 0.5, so world y has no effect and depth cannot sort the draws.
// World (15, 0, 25) gives (-0.5, 0.5), which is pixel (40, 30) on a 160 x 120 buffer.
KMatrix SideViewProjection() {
    KMatrix projection;
    projection.m[0][0] = -1.0f / 30.0f;
    projection.m[1][1] = 0.0f;
    projection.m[2][1] = 1.0f / 30.0f;
    projection.m[2][2] = 0.0f;
    projection.m[3][1] = -10.0f / 30.0f;
    projection.m[3][2] = 0.5f;
    return projection;
}

std::vector<uint32_t> DrawSideView(GLRendererFixture& gl, const std::function<void()>& draw) {
    const KMatrix identity;
    const KMatrix projection = SideViewProjection();
    const KColor black(255, 0, 0, 0);
    gl->Lock(gl.Record());
    gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
    gl->SetTransform(2, &identity);
    gl->SetTransform(3, &projection);
    draw();
    gl->UnLock();
    return gl.ReadBack();
}

// The mask drops alpha, so opaque black counts as unlit. The rectangle must lie inside the image,
// as the indices are not checked.
size_t LitPixels(const std::vector<uint32_t>& px, int width, int x0, int x1, int y0, int y1) {
    size_t n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (px[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu) ? 1 : 0;
    return n;
}

KCoords TestFrame(float x, float y, float z) {
    KCoords c;
    c.origin = {x, y, z};
    c.xAxis = {1.0f, 0.0f, 0.0f};
    c.yAxis = {0.0f, 1.0f, 0.0f};
    c.zAxis = {0.0f, 0.0f, 1.0f};
    return c;
}

KCoords TestFrameQuarterZ(float x, float y, float z) {
    // Rows of the rotation that takes x to +y: (0, -1, 0), (1, 0, 0), (0, 0, 1).
    KCoords c;
    c.origin = {x, y, z};
    c.xAxis = {0.0f, -1.0f, 0.0f};
    c.yAxis = {1.0f, 0.0f, 0.0f};
    c.zAxis = {0.0f, 0.0f, 1.0f};
    return c;
}

// Control takes bits 28 to 31, weight bits 12 to 27, and the bone number times 6 the low 12 bits.
// Bone 2, weight 0xFFFF, control 8 gives 0x8FFFF00C. Bone 682 is the last that fits (4092); 683
// would wrap to 2.
uint32_t SkinWord(uint32_t bone, uint32_t weight, uint32_t control) {
    return (control << 28) | ((weight & 0xFFFFu) << 12) | ((bone * 6u) & 0xFFFu);
}

uint32_t FloatWord(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof(w));
    return w;
}

// Only the first word carries the control: the influence count less one, plus 8 for store. Two
// stored influences give 9. Pass at least one influence, and at most seven when storing, since
// eight would give 15, the mark of a reuse word.
void AddSkinRecord(std::vector<uint32_t>& stream, const std::vector<std::pair<uint32_t, uint32_t>>& influences,
                   bool store, float u, float v) {
    const uint32_t control = uint32_t(influences.size() - 1) | (store ? 8u : 0u);
    for (size_t k = 0; k < influences.size(); ++k)
        stream.push_back(SkinWord(influences[k].first, influences[k].second, k == 0 ? control : 0));
    stream.push_back(FloatWord(u));
    stream.push_back(FloatWord(v));
}

// A reuse record is three words long; the cache index must stay below the top four bits.
void AddSkinReuse(std::vector<uint32_t>& stream, uint32_t cacheIndex, float u, float v) {
    stream.push_back(0xF0000000u | cacheIndex);
    stream.push_back(FloatWord(u));
    stream.push_back(FloatWord(v));
}

SkinTestMesh::SkinTestMesh() : m_pMesh(new KSkeletalMesh) {}

SkinTestMesh::~SkinTestMesh() { delete m_pMesh; }

// Bones form a chain: the first is its own parent, and the bone at index 2 gets parent 1. The
// parent is worked out before the push, while Count() is still the new bone's index.
void SkinTestMesh::AddBone(const KCoords& bind) {
    auto* bone = new SMeshBone;
    bone->m_nParentIndex = m_pMesh->m_vecpMeshBone.Count() == 0 ? 0 : m_pMesh->m_vecpMeshBone.Count() - 1;
    m_pMesh->m_vecpMeshBone.PushBack(bone);
    m_pMesh->m_vecRefCoords.PushBack(bind);
}

// The wedges are default ones; only their number matters here, and it has to match the records in
// the stream.
SSkelLODMesh* SkinTestMesh::AddLOD(const std::vector<SSkelPoint>& points, const std::vector<uint32_t>& stream,
                                   const std::vector<uint16_t>& indices, int32_t renderVertices) {
    auto* lod = new SSkelLODMesh;
    for (const SSkelPoint& p : points) lod->m_vecPoint.PushBack(p);
    for (uint32_t w : stream) lod->m_vecSkinStream.PushBack(w);
    for (uint16_t i : indices) lod->m_vecIndex.PushBack(i);
    for (int32_t i = 0; i < renderVertices; ++i) lod->m_vecWedge.PushBack(SSkelWedge());
    m_pMesh->m_vecpLODMesh.PushBack(lod);
    return lod;
}
