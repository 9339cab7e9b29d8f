/*
 * Sets up a renderer on a null graphics device and makes the small inputs renderer tests need,
 * such as effect files, a quad and textures. The fixture's constructor only installs the renderer
 * and a system factory; the device appears when Build runs the steps in order. The fixture and the
 * sprite scope each replace a global pointer and put the old value back when they end, so objects
 * of the same class must end in reverse order.
 */
#include "RendererTestSupport.h"

#include <system_error>

#include <unistd.h>

#include "PlatformPath.h"

NullRendererFixture::NullRendererFixture(Configure configure, uint32_t width, uint32_t height)
    : m_Configure(std::move(configure)), m_nWidth(width), m_nHeight(height) {
    m_pRenderer = new KD3DInterface;
    // The factory captures this, so the fixture must stay where it is. The fixture keeps a plain
    // pointer to the new system for System() and never deletes it.
    m_pRenderer->SetSystemFactory([this]() -> Platform::GfxSystem* {
        auto* system = new Platform::NullGfxSystem();
        system->SetRecording(true);  // the fixture's tests read the device's calls, draws and pixels
        // Runs after recording is switched on and before the renderer gets the system, so a test
        // can override either setting in time.
        if (m_Configure) m_Configure(*system);
        m_pSystem = system;
        ++m_nSystems;
        return system;
    });
    m_pPrevious = g_KRenderInterface;
    g_KRenderInterface = m_pRenderer;
}

NullRendererFixture::~NullRendererFixture() {
    // Resources are released before the device, and the global pointer is restored last because
    // textures and meshes may call the renderer while they are released.
    m_pRenderer->ReleaseResource();
    m_pRenderer->ReleaseDevice();
    delete m_pRenderer;
    g_KRenderInterface = m_pPrevious;
}

int NullRendererFixture::InitOnly() {
    if (int r = m_pRenderer->InitD3D()) return r;
    Platform::GfxPresentParameters& pp = KD3DInterfaceTestAccess::PresentParameters(*m_pRenderer);
    // The reference reaches into the renderer itself. Starting from defaults drops what was there
    // before, so only the fields set below differ from them.
    pp = Platform::GfxPresentParameters{};
    pp.BackBufferWidth = m_nWidth;
    pp.BackBufferHeight = m_nHeight;
    pp.BackBufferCount = 2;
    pp.Flags = Platform::GfxPresentFlag::DiscardDepthStencil;
    return 0;
}

int NullRendererFixture::Build() {
    // The files are put in place before any renderer step runs. The -1 comes from here; a later
    // nonzero result is the failing step's own.
    if (!EnsureSampleEffectFiles()) return -1;
    if (int r = InitOnly()) return r;
    if (int r = m_pRenderer->CreateDevice()) return r;
    if (int r = m_pRenderer->LoadResource()) return r;
    return m_pRenderer->BuildResource();
}

// Needs a created device, because the pointer is dereferenced unchecked. The cast relies on the
// factory supplying a null system.
Platform::NullGfxDevice& NullRendererFixture::Device() const {
    return *static_cast<Platform::NullGfxDevice*>(m_pRenderer->GetDevice());
}

// A size of 2 gives 4 texels, or 16 bytes; opaque red becomes 0, 0, 255, 255. Size 0 gives an
// empty vector.
std::vector<uint8_t> SolidTexels(int32_t size, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < size * size; ++i) {
        out.push_back(b);
        out.push_back(g);
        out.push_back(r);
        out.push_back(a);
    }
    return out;
}

#include <cstring>

#include "resources/CommonResource.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "TestPaths.h"

void BindTestQuad(Platform::GfxDevice& device) {
    using namespace Platform;
    // The member order must match the vertex format given to the device below: position, colour,
    // one coordinate pair. sizeof(V) is the stride.
    struct V {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    const V quad[6] = {{-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1}, {-1, 1, 0.5f, 0xFFFFFFFFu, 0, 0},
                       {1, 1, 0.5f, 0xFFFFFFFFu, 1, 0},   {-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1},
                       {1, 1, 0.5f, 0xFFFFFFFFu, 1, 0},   {1, -1, 0.5f, 0xFFFFFFFFu, 1, 1}};
    // The two shared corners are stored twice, so the indices simply count up, and indexed and
    // plain draws give the same triangles.
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    GfxVertexBuffer* vb = nullptr;
    GfxIndexBuffer* ib = nullptr;
    device.CreateVertexBuffer(sizeof(quad), 0, GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1, GfxPool::Managed, &vb);
    device.CreateIndexBuffer(sizeof(indices), 0, GfxFormat::Index16, GfxPool::Managed, &ib);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof(quad));
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    device.SetFVF(GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1);
    device.SetStreamSource(0, vb, 0, sizeof(V));
    device.SetIndices(ib);
    // The local references are dropped only after both buffers are bound; from here on the
    // device's bindings must keep them alive.
    vb->Release();
    ib->Release();
}

KTexture* MakeTestTexture(int32_t size, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t blending) {
    auto* t = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    if (!t) return nullptr;
    const std::vector<uint8_t> texels = SolidTexels(size, r, g, b, a);
    t->m_nWidth = size;
    t->m_nHeight = size;
    t->m_nDataSize = int32_t(texels.size());
    t->m_pMipmap = new uint8_t[texels.size()];
    std::memcpy(t->m_pMipmap, texels.data(), texels.size());
    t->m_nBlendingType = blending;
    return t;
}

KTexture* MakeTestTexture(int32_t width, int32_t height, const std::vector<uint8_t>& texels, int32_t blending) {
    // Sizes of 0 or less are rejected before the casts, and the product is formed in size_t so
    // that it does not overflow int32_t. A 2 x 3 texture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || texels.size() != size_t(width) * size_t(height) * 4) return nullptr;
    auto* t = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    if (!t) return nullptr;
    t->m_nWidth = width;
    t->m_nHeight = height;
    t->m_nDataSize = int32_t(texels.size());
    t->m_pMipmap = new uint8_t[texels.size()];
    std::memcpy(t->m_pMipmap, texels.data(), texels.size());
    t->m_nBlendingType = blending;
    return t;
}

std::filesystem::path SampleEffectFolder() {
    return KorvansSourceDir() / "data" / "RiriData" / "ClientSide1" / "HLSL";
}

bool EnsureSampleEffectFiles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = Platform::GetGameFolder() / ".." / "RiriData" / "ClientSide1" / "HLSL";
    // A missing source folder sets ec and gives an empty loop, so the function returns false at
    // the end.
    for (const fs::directory_entry& entry : fs::directory_iterator(SampleEffectFolder(), ec)) {
        if (entry.path().extension() != ".fx") continue;
        const fs::path out = target / entry.path().filename();
        if (fs::exists(out, ec)) continue;
        fs::create_directories(target, ec);
        // Copied under a name of its own, then renamed: a test binary running
        // beside this one never reads half a file.
        const fs::path part = out.string() + ".part" + std::to_string(::getpid());
        // Overwriting lets a part file left by an earlier process with the same id be replaced.
        if (!fs::copy_file(entry.path(), part, fs::copy_options::overwrite_existing, ec)) return false;
        fs::rename(part, out, ec);
        if (ec) return false;
    }
    return !ec;
}

SpriteFallbackScope::SpriteFallbackScope(KTexture* texture, const char16_t* name) {
    m_pSlot = CreateMaterialProperity();
    m_pSlot->SetFullPkgName(name);
    // The slot gets a reference of its own, so the caller keeps the one it had. A null texture
    // gives a slot without a resource.
    if (texture) texture->AddRef();
    m_pSlot->m_pResource = texture;
    m_pPrevious = CCommonResource::s_pSpriteMaterial;
    CCommonResource::s_pSpriteMaterial = m_pSlot;
}

SpriteFallbackScope::~SpriteFallbackScope() { CCommonResource::s_pSpriteMaterial = m_pPrevious; }
