#pragma once
// Test support for the renderer's stream set-ups (effect streams, skinning,
// overlays, video, swap chains).
//
//     GLRendererFixture gl(160, 120);            // KD3DInterface over OpenGL on an offscreen window
//     if (!gl.Ready()) GTEST_SKIP() << gl.Why();
//     gl->Clear(nullptr, 0, 1, 1, &black, 1.0f);
//     std::vector<uint32_t> px = gl.ReadBack();  // A8R8G8B8, rows from the top
//
//     SkinTestMesh mesh;                         // a KSkeletalMesh built in memory
//     mesh.AddBone(bindFrame); mesh.AddLOD(points, stream, indices);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/KD3DInterface.h"
#include "core/KMath.h"
#include "actors/KSkeletalMesh.h"
#include "PlatformWindow.h"

// The renderer over OpenGL as the game builds it (InitD3D, present
// parameters from an offscreen window, CreateDevice, LoadResource,
// BuildResource). It is g_KRenderInterface while it lives, and with
// 'activeRecord' its window record is g_pActiveWindowRecord from before the
// build. Ready() is false, with the reason in Why(), where no OpenGL context
// can be made (NoDevice()) or the renderer's resources could not be built.
class GLRendererFixture {
public:
    GLRendererFixture(uint32_t width, uint32_t height, bool activeRecord = false);
    ~GLRendererFixture();
    GLRendererFixture(const GLRendererFixture&) = delete;
    GLRendererFixture& operator=(const GLRendererFixture&) = delete;

    bool Ready() const { return m_bReady; }
    bool NoDevice() const { return m_bNoDevice; }
    const std::string& Why() const { return m_strWhy; }
    KD3DInterface* operator->() { return m_pRenderer; }
    KD3DInterface& Renderer() { return *m_pRenderer; }
    Platform::Window* Window() const { return m_pWindow; }
    KWindowRecord* Record() { return &m_Record; }
    // The back buffer, A8R8G8B8 words, rows from the top.
    std::vector<uint32_t> ReadBack();

private:
    KD3DInterface* m_pRenderer = nullptr;
    KRenderInterface* m_pPrevious = nullptr;
    KWindowRecord* m_pPreviousRecord = nullptr;
    bool m_bActiveRecord;
    Platform::Window* m_pWindow = nullptr;
    KWindowRecord m_Record;
    bool m_bReady = false;
    bool m_bNoDevice = true;
    std::string m_strWhy;
};

// The side view of the model-drawing tests: seen from -y, world x to the
// left of the screen, world z up, 30 units each way around (0, 0, 10). On a
// w x h back buffer, screen x = w/2 - (w/2) wx / 30 and screen
// y = h/2 - (h/2) (wz - 10) / 30.
KMatrix SideViewProjection();
// One frame through the side view: clears to black, sets the world and view
// to identity and the side view as projection, runs `draw` between Lock and
// UnLock, and reads the back buffer.
std::vector<uint32_t> DrawSideView(GLRendererFixture& gl, const std::function<void()>& draw);
// The pixels of a read-back `width` wide that are not black, in
// [x0, x1) x [y0, y1).
size_t LitPixels(const std::vector<uint32_t>& px, int width, int x0, int x1, int y0, int y1);

// Identity frame moved to an origin.
KCoords TestFrame(float x = 0.0f, float y = 0.0f, float z = 0.0f);
// A frame turned about z by a quarter turn (x axis along +y), moved to an origin.
KCoords TestFrameQuarterZ(float x = 0.0f, float y = 0.0f, float z = 0.0f);

// Skinning-stream words.
uint32_t SkinWord(uint32_t bone, uint32_t weight, uint32_t control = 0);
uint32_t FloatWord(float f);
// Appends a record of (bone, weight) influences (store: bit 31 of the first word).
void AddSkinRecord(std::vector<uint32_t>& stream, const std::vector<std::pair<uint32_t, uint32_t>>& influences,
                   bool store, float u, float v);
void AddSkinReuse(std::vector<uint32_t>& stream, uint32_t cacheIndex, float u, float v);

// A skeletal mesh built in memory (not through a package), owned by the
// object system's registry like a loaded one.
class SkinTestMesh {
public:
    SkinTestMesh();
    ~SkinTestMesh();
    SkinTestMesh(const SkinTestMesh&) = delete;
    SkinTestMesh& operator=(const SkinTestMesh&) = delete;

    KSkeletalMesh* operator->() { return m_pMesh; }
    KSkeletalMesh* Get() { return m_pMesh; }
    void AddBone(const KCoords& bind);
    // One level: one render vertex per record of the stream.
    SSkelLODMesh* AddLOD(const std::vector<SSkelPoint>& points, const std::vector<uint32_t>& stream,
                         const std::vector<uint16_t>& indices, int32_t renderVertices);

private:
    KSkeletalMesh* m_pMesh = nullptr;
};
