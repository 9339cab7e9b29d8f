// Frame time of the renderer drawing a batch of textured meshes, on the
// OpenGL device against the null device, in one run.
//
// Each frame begins the scene, clears, binds one textured box (a 44-byte
// static stream of 24 vertices and 12 triangles, uploaded once), then for
// every mesh sets its world transform, turns its material into the
// render-state record and draws it with DrawPrimitiveIB, which applies and
// resets the record; then ends the scene and presents. The OpenGL device
// adds the driver's work to the renderer's; the null device adds its own
// bookkeeping instead (a text record of every call and a copy of the whole
// device state at every draw), which costs more than llvmpipe's draws.
//
// Run with SDL_VIDEODRIVER=offscreen where there is no display. The present
// interval is the game's (one), so on a real display the OpenGL frame time
// is bounded by the refresh rate.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "GfxDevice.h"
#include "GfxNullDevice.h"
#include "render/KD3DInterface.h"
#include "actors/KMesh.h"
#include "core/KObject.h"
#include "resources/KTexture.h"
#include "PlatformWindow.h"

namespace {

using namespace Platform;

constexpr int32_t kSize = 256;

// A unit box of 24 vertices in the 44-byte layout of declaration 0
// (position, normal, colour, two coordinate pairs) and 36 indices.
void BuildBox(SStreamBuffer& s) {
    struct Vertex {
        float x, y, z, nx, ny, nz;
        uint32_t color;
        float u, v, u2, v2;
    };
    static_assert(sizeof(Vertex) == 44);
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const uint16_t base = uint16_t(vertices.size());
            for (int k = 0; k < 4; ++k) {
                float p[3];
                const float a = (k == 1 || k == 2) ? 1.0f : -1.0f, b = (k >= 2) ? 1.0f : -1.0f;
                p[axis] = float(sign);
                p[(axis + 1) % 3] = a;
                p[(axis + 2) % 3] = b;
                float n[3] = {0, 0, 0};
                n[axis] = float(sign);
                vertices.push_back({p[0], p[1], p[2], n[0], n[1], n[2], 0xFFFFFFFFu, (a + 1) * 0.5f, (b + 1) * 0.5f,
                                    0.0f, 0.0f});
            }
            for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(base + i));
        }
    s.m_dwStreamType = 5;  // kept in memory: the rebuild of each run uploads it again
    s.m_dwStride = sizeof(Vertex);
    s.m_dwVertexDataSize = uint32_t(vertices.size() * sizeof(Vertex));
    s.m_pVertexData = new uint8_t[s.m_dwVertexDataSize];
    std::memcpy(s.m_pVertexData, vertices.data(), s.m_dwVertexDataSize);
    s.m_dwIndexDataSize = uint32_t(indices.size() * 2);
    s.m_pIndexData = new uint16_t[indices.size()];
    std::memcpy(s.m_pIndexData, indices.data(), s.m_dwIndexDataSize);
}

KTexture* BuildTexture() {
    auto* t = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    if (!t) return nullptr;
    constexpr int32_t size = 64;
    t->m_nWidth = t->m_nHeight = size;
    t->m_nDataSize = size * size * 4;
    t->m_pMipmap = new uint8_t[size_t(t->m_nDataSize)];
    for (int32_t i = 0; i < size * size; ++i) {
        const bool light = ((i % size) / 8 + (i / size) / 8) % 2 == 0;
        t->m_pMipmap[i * 4 + 0] = light ? 220 : 40;
        t->m_pMipmap[i * 4 + 1] = light ? 200 : 60;
        t->m_pMipmap[i * 4 + 2] = light ? 180 : 80;
        t->m_pMipmap[i * 4 + 3] = 255;
    }
    t->m_bReleaseAfterUpload = 0;
    return t;
}

struct Scene {
    Window* window = nullptr;
    KD3DInterface* renderer = nullptr;
    KTexture* texture = nullptr;
    SStreamBuffer box;
    KWindowRecord record;
    std::string error;

    bool Build(GfxBackend backend) {
        if (!InitVideo()) return Fail("no video: " + WindowLastError());
        WindowDesc desc;
        desc.title = u"bench_renderer";
        desc.width = desc.height = kSize;
        window = Window::Create(desc);
        if (!window) return Fail("no window: " + WindowLastError());
        renderer = new KD3DInterface();
        renderer->SetSystemFactory([backend]() { return GfxSystem::Create(backend); });
        g_KRenderInterface = renderer;
        if (renderer->InitD3D() != 0) return Fail("no graphics system: " + GfxLastError());
        if (renderer->BuildPresentParamsFromSettings(window, 0, kSize, kSize) != 0) return Fail("present parameters");
        if (renderer->CreateDevice() != 0) return Fail("no device: " + GfxLastError());
        if (renderer->LoadResource() != 0 || renderer->BuildResource() != 0) return Fail("renderer resources");
        record.hWnd = window;
        record.nWidth = record.nHeight = kSize;
        texture = BuildTexture();
        if (!texture) return Fail("no texture object");
        BuildBox(box);
        return true;
    }
    bool Fail(const std::string& text) {
        error = text;
        return false;
    }

    void Frame(int meshes) {
        const KColor background(255, 30, 40, 60);
        renderer->Lock(&record);
        renderer->Clear(&record, 0, 1, 1, &background, 1.0f);
        KMatrix view, projection;
        view.m[3][2] = 40.0f;
        projection.m[0][0] = projection.m[1][1] = 1.0f / 24.0f;
        projection.m[2][2] = 1.0f / 100.0f;
        renderer->SetTransform(2, &view);
        renderer->SetTransform(3, &projection);
        renderer->SetStaticStreamBuffer(&box);
        const int columns = 24;
        for (int k = 0; k < meshes; ++k) {
            KMatrix world;
            world.m[3][0] = float(k % columns) * 2.0f - 23.0f;
            world.m[3][1] = float((k / columns) % columns) * 2.0f - 23.0f;
            world.m[3][2] = float(k / (columns * columns)) * 3.0f;
            renderer->SetTransform(256, &world);
            renderer->SetCurrentState(nullptr, texture, nullptr);
            renderer->DrawPrimitiveIB(4, 0, 0, 24, 0, 12, 1);
        }
        renderer->UnLock();
        renderer->Present(&record);
    }

    ~Scene() {
        if (renderer) {
            renderer->ReleaseResource();
            delete renderer;
            g_KRenderInterface = nullptr;
        }
        if (texture && !texture->IsDestroyed()) texture->Destroy();
        delete[] box.m_pVertexData;
        delete[] box.m_pIndexData;
        if (window) Window::Destroy(window);
    }
};

void BM_RendererFrame(benchmark::State& state) {
    static const bool objects = (KObject::SystemStaticInit(), true);
    (void)objects;
    const GfxBackend backend = state.range(0) == 0 ? GfxBackend::OpenGL : GfxBackend::Null;
    const int meshes = int(state.range(1));
    Scene scene;
    if (!scene.Build(backend)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    scene.Frame(meshes);  // uploads the box and the texture
    // The null device keeps a record of every call and a state snapshot per
    // draw (that is its cost here); it is emptied each frame so a long run
    // does not grow it without end.
    auto* null = backend == GfxBackend::Null ? static_cast<NullGfxDevice*>(scene.renderer->GetDevice()) : nullptr;
    for (auto _ : state) {
        scene.Frame(meshes);
        if (null) null->ClearCalls();
    }
    state.SetLabel(backend == GfxBackend::OpenGL ? "opengl" : "null");
    state.counters["meshes/s"] = benchmark::Counter(double(meshes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RendererFrame)
    ->ArgNames({"null", "meshes"})
    ->ArgsProduct({{0, 1}, {64, 512}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return KBenchMain(argc, argv); }
