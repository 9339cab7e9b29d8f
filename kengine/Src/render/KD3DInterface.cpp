// The renderer's device life: construction and destruction, the adapter
// object and the device, capabilities and display modes, device settings,
// state blocks, vertex declarations, gamma, occlusion queries, screenshots,
// the buffer caches and the renderer's device-dependent resources.
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/DrawLine.h"
#include "render/Font.h"
#include "GfxImage.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface_SwapChain.h"
#include "render/KD3DInterface_Video.h"
#include "render/KD3DSprite.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/KProperties.h"
#include "files/KSystemConfig.h"
#include "resources/KTexture.h"
#include "core/LogManager.h"
#include "PlatformPath.h"
#include "PlatformSystem.h"
#include "PlatformText.h"
#include "PlatformWindow.h"

using namespace Platform;
using KD3DDetail::Log;
using KD3DDetail::ReleaseRef;

// Runs the renderer's device from start to shutdown. InitD3D makes the adapter object and
// CheckCaps fills the capabilities, the colour format and the mode list.
// BuildPresentParamsFromSettings turns a window and a size into m_d3dpp, from which CreateDevice
// makes the device and its first states. BuildResource then creates what drawing needs, and Lock,
// Clear, UnLock and Present carry a frame. ReleaseResource takes this down again with the device
// and the adapter object last, so a rebuild starts over at InitD3D. The steps share their members
// and many return early when an earlier object is absent.
uint32_t KD3DInterface::s_dwTextureBytes = 0;
uint32_t KD3DInterface::s_bKeepData = 0;
// The last ratio from GetOcclusionQueryResult, kept for a measurement without reference samples.
// Being static, it is shared between instances.
float KD3DInterface::s_fOcclusionFraction = 0.0f;

namespace {

// Hands the device's own code to the caller as an int, next to the -1 these methods return when
// the device is absent.
int Result(GfxResult r) { return int(r); }

void ShowMessage(const char16_t* text) {
    // The player sees the box; the log keeps the reason for the report.
    Platform::MessageBox(u"", text);
}

}  // namespace

// ---- buffer caches ------------------------------------------------------------------

void CVertexBufferMap::Destroy() {
    K_GUARD_BEGIN
    ReleaseRef(m_pVB);
    K_GUARD_END(u"CVertexBufferMap::Destroy")
}

void CIndexBufferMap::Destroy() {
    K_GUARD_BEGIN
    ReleaseRef(m_pIB);
    K_GUARD_END(u"CIndexBufferMap::Destroy")
}

// Operation numbers for Name. The template does not know which table it serves, so it asks the
// derived class for the text its guards report.
enum { kOpDestroy, kOpSetResource, kOpLookupResource, kOpRemoveResource };

const char16_t* CVertexBufferHashTable::Name(int op) const {
    switch (op) {
        case kOpDestroy: return u"CVertexBufferHashTable::Destroy";
        case kOpSetResource: return u"CVertexBufferHashTable::SetResource";
        case kOpLookupResource: return u"CVertexBufferHashTable::LookupResource";
        default: return u"CVertexBufferHashTable::RemoveResource";
    }
}

const char16_t* CIndexBufferHashTable::Name(int op) const {
    switch (op) {
        case kOpDestroy: return u"CIndexBufferHashTable::Destroy";
        case kOpSetResource: return u"CIndexBufferHashTable::SetResource";
        case kOpLookupResource: return u"CIndexBufferHashTable::LookupResource";
        default: return u"CIndexBufferHashTable::RemoveResource";
    }
}

template <class Holder>
TBufferHashTable<Holder>::~TBufferHashTable() noexcept(false) {
    // m_bRelease decides whether the graphics buffers are released here; the holders go with the
    // map either way. Destructors are noexcept by default, so without noexcept(false) an exception
    // leaving Destroy would end the program.
    if (m_bRelease) Destroy();
    m_Map.RemoveAll();
}

template <class Holder>
int TBufferHashTable<Holder>::SetResource(Holder* holder, uint32_t id) {
    K_GUARD_BEGIN
    auto it = m_Map.Find(id);
    // An inserted holder belongs to the table's unique_ptr. An id that is already present keeps
    // the holder it has, and the cursor moves to that entry.
    if (it.IsEnd()) it = m_Map.InsertUniqueResize(id, std::unique_ptr<Holder>(holder)).it;
    m_pCursor = it.GetNode();
    return 1;
    K_GUARD_END(Name(kOpSetResource))
}

template <class Holder>
int TBufferHashTable<Holder>::LookupResource(uint32_t id, Holder** out) {
    K_GUARD_BEGIN
    auto it = m_Map.Find(id);
    m_pCursor = it.GetNode();
    // On a miss *out is left untouched, so a caller has to test the return value before using it.
    if (it.IsEnd()) return 0;
    if (out) *out = it.Value().get();
    return 1;
    K_GUARD_END(Name(kOpLookupResource))
}

template <class Holder>
int TBufferHashTable<Holder>::RemoveResource(uint32_t id) {
    K_GUARD_BEGIN
    auto it = m_Map.Find(id);
    // The cursor may point at the node that Erase is about to free, so it is dropped first.
    m_pCursor = nullptr;
    if (it.IsEnd()) return 0;
    // The buffer is released while its holder still exists; Erase then deletes the holder.
    if (it.Value()) it.Value()->Destroy();
    m_Map.Erase(id);
    return 1;
    K_GUARD_END(Name(kOpRemoveResource))
}

template <class Holder>
void TBufferHashTable<Holder>::Destroy() {
    K_GUARD_BEGIN
    // Buffers go in the table's order, then the holders in the same order.
    for (auto it = m_Map.Begin(); !it.IsEnd(); it.Next())
        if (it.Value()) it.Value()->Destroy();
    m_Map.Clear();
    // The nodes are gone after Clear, so a kept cursor would dangle.
    m_pCursor = nullptr;
    K_GUARD_END(Name(kOpDestroy))
}

// The template bodies stand in this source, so both tables are instantiated here for the other
// sources to link against.
template class TBufferHashTable<CVertexBufferMap>;
template class TBufferHashTable<CIndexBufferMap>;

int KD3DInterface::RemoveVertexStreamBuffer(int32_t id) {
    // Without a table the answer is 0, the same as for an id that is not found.
    K_GUARD_BEGIN
    return m_pVBTable ? m_pVBTable->RemoveResource(uint32_t(id)) : 0;
    K_GUARD_END(u"KD3DInterface::RemoveVertexStreamBuffer")
}

int KD3DInterface::RemoveIndexStreamBuffer(int32_t id) {
    K_GUARD_BEGIN
    return m_pIBTable ? m_pIBTable->RemoveResource(uint32_t(id)) : 0;
    K_GUARD_END(u"KD3DInterface::RemoveIndexStreamBuffer")
}

// ---- vertex declarations ------------------------------------------------------------

namespace {

constexpr GfxVertexElement El(uint16_t stream, uint16_t offset, GfxDeclType type, GfxDeclUsage usage,
                              uint8_t index = 0) {
    return GfxVertexElement{stream, offset, type, 0, usage, index};
}

using T = GfxDeclType;
using U = GfxDeclUsage;

// Offsets are running sums in bytes: Float3 takes 12, Color 4 and Float2 8. The last element here
// starts at 36, so a vertex takes 44 bytes. The code that fills the buffers must use the same
// layout, or the device reads the wrong bytes. No count is passed to the device, so the end marker
// is what stops it.
const GfxVertexElement kDecl0[] = {El(0, 0, T::Float3, U::Position), El(0, 12, T::Float3, U::Normal),
                                   El(0, 24, T::Color, U::Color), El(0, 28, T::Float2, U::TexCoord),
                                   El(0, 36, T::Float2, U::TexCoord, 1), GfxDeclEnd()};
// The layout of kDecl0 with a tangent put in at 24, which moves the colour to 36 and the
// coordinates to 40 and 48: 56 bytes a vertex.
const GfxVertexElement kDecl1[] = {El(0, 0, T::Float3, U::Position),   El(0, 12, T::Float3, U::Normal),
                                   El(0, 24, T::Float3, U::Tangent),   El(0, 36, T::Color, U::Color),
                                   El(0, 40, T::Float2, U::TexCoord),  El(0, 48, T::Float2, U::TexCoord, 1),
                                   GfxDeclEnd()};
// Positions lie alone in stream 0 at 12 bytes each. The rest is in stream 1, where the offsets
// start again at 0 and a vertex takes 32 bytes, so both streams must be bound to draw with it.
const GfxVertexElement kDecl2[] = {El(0, 0, T::Float3, U::Position), El(1, 0, T::Float3, U::Normal),
                                   El(1, 12, T::Color, U::Color), El(1, 16, T::Float2, U::TexCoord),
                                   El(1, 24, T::Float2, U::TexCoord, 1), GfxDeclEnd()};
const GfxVertexElement kDecl3[] = {El(0, 0, T::Float3, U::Position), El(0, 12, T::Float3, U::Normal),
                                   El(0, 24, T::Color, U::Color), El(0, 28, T::Float2, U::TexCoord), GfxDeclEnd()};
const GfxVertexElement kDecl5[] = {El(0, 0, T::Float3, U::Position), El(0, 12, T::Float3, U::Normal),
                                   El(0, 24, T::Float2, U::TexCoord), GfxDeclEnd()};
const GfxVertexElement kDecl6[] = {El(0, 0, T::Float3, U::Position), El(0, 12, T::Color, U::Color),
                                   El(0, 16, T::Float2, U::TexCoord), GfxDeclEnd()};

// Slot i becomes m_pDecl[i], so the order must not change. Slot 4 uses the layout of slot 0 again
// and still gets a declaration object of its own.
const GfxVertexElement* const kDeclarations[CVertexDeclaration::kCount] = {kDecl0, kDecl1, kDecl2, kDecl3,
                                                                          kDecl0, kDecl5, kDecl6};

}  // namespace

void CVertexDeclaration::Init(GfxDevice* device) {
    K_GUARD_BEGIN
    for (int i = 0; i < kCount; ++i) {
        // Releasing first lets Init run again for a new device without leaking the earlier
        // declarations.
        ReleaseRef(m_pDecl[i]);
        // A failure, or a null device, leaves this slot null and the loop goes on, so code that
        // uses a declaration has to expect null.
        if (!device || GfxFailed(device->CreateVertexDeclaration(kDeclarations[i], &m_pDecl[i]))) {
            m_pDecl[i] = nullptr;
            Log()->LogMessage(LOG_ERROR, kLogCategory, u"CreateVertexDeclaration error.\n");
        }
    }
    K_GUARD_END(u"CVertexDeclaration::Init")
}

void CVertexDeclaration::Destroy() {
    K_GUARD_BEGIN
    for (auto*& d : m_pDecl) ReleaseRef(d);
    K_GUARD_END(u"CVertexDeclaration::Destroy")
}

// ---- construction and destruction ---------------------------------------------------

KD3DInterface::KD3DInterface() {
    // The tables and the file texture record need no device and exist from construction on.
    // ReleaseResource empties them but keeps the objects, because BuildResource uses both tables
    // without a null test.
    m_pVBTable = new CVertexBufferHashTable;
    m_pIBTable = new CIndexBufferHashTable;
    m_pFileTexture = new SFileTexture;
}

KD3DInterface::~KD3DInterface() {
    // A destructor never throws: a failure is recorded and the rest still goes.
    try {
    ReleaseFrontObjects(true);
    // The textures' owners may be gone already: their handles are left alone.
    ReleaseTextureEntries(m_TextureMap, false);
    if (m_pFileTexture) {
        ReleaseRef(m_pFileTexture->m_pTexture);
        delete m_pFileTexture;
        m_pFileTexture = nullptr;
    }
    ReleaseTextureEntries(m_CubeTextureMap, false);
    // The stack and the current target hold references to the device's surfaces, so they are given
    // up before the device is.
    for (GfxSurface*& s : m_vecRenderTargetStack) ReleaseRef(s);
    m_vecRenderTargetStack.Resize(0);
    ReleaseRef(m_pCurrentTargetSurface);
    ReleaseDeviceAndDriver();
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D:: destroy KD3DInterface.\n");
    } catch (const char16_t* text) {
        AppendExceptionHistory(text, u"KD3DInterface::~KD3DInterface");
    } catch (...) {
        AppendExceptionHistory(u"Unexpected Exception!", u"KD3DInterface::~KD3DInterface");
    }
}

// The first steps of both a release and the destruction: the buffers of the
// buffer caches, the occlusion queries, the sprite, (for the destruction)
// the two tables themselves, the effects and the cache font.
void KD3DInterface::ReleaseFrontObjects(bool deleteTables) {
    if (m_pVBTable) m_pVBTable->Destroy();
    if (m_pIBTable) m_pIBTable->Destroy();
    ReleaseRef(m_pOcclusionQuery[0]);
    ReleaseRef(m_pOcclusionQuery[1]);
    m_bOcclusionSupport = 0;
    delete g_pKD3DSprite;
    g_pKD3DSprite = nullptr;
    if (deleteTables) {
        delete m_pVBTable;
        m_pVBTable = nullptr;
        delete m_pIBTable;
        m_pIBTable = nullptr;
    }
    if (g_pKD3DEffect) {
        g_pKD3DEffect->Destroy();
        delete g_pKD3DEffect;
        g_pKD3DEffect = nullptr;
    }
    delete m_pCacheFont;
    m_pCacheFont = nullptr;
}

// The last steps of both a release and the destruction: the video, the
// draw buffers and states, the post-process quad, the swap chains, then the
// device and the driver.
void KD3DInterface::ReleaseDeviceAndDriver() {
    if (m_pVideo) {
        m_pVideo->Destroy();
        delete m_pVideo;
        m_pVideo = nullptr;
    }
    ReleaseDrawBuffers();
    delete m_pDrawLine;
    m_pDrawLine = nullptr;
    ReleaseStateBlocks();
    if (m_pVertexDeclaration) {
        m_pVertexDeclaration->Destroy();
        delete m_pVertexDeclaration;
        m_pVertexDeclaration = nullptr;
    }
    DeleteRenderStates();
    ReleasePostProcessQuad();
    if (m_pSwapChainList) {
        m_pSwapChainList->Destroy();
        delete m_pSwapChainList;
        m_pSwapChainList = nullptr;
    }
    // What was made from the device has been released above. The device in turn goes before the
    // adapter object that created it.
    if (m_pd3dDevice) {
        ReleaseRef(m_pd3dDevice);
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D:: D3D device released.\n");
    }
    if (m_pD3D) {
        ReleaseRef(m_pD3D);
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D:: D3D driver released.\n");
    }
}

void KD3DInterface::ReleaseDrawBuffers() {
    ReleaseRef(m_p2DLineVB);
    ReleaseRef(m_pPointVB);
    ReleaseRef(m_p3DLineVB);
    ReleaseRef(m_pFastLineVB);
    ReleaseRef(m_p3DIconVB);
    ReleaseRef(m_pSpriteEmitterVB);
    ReleaseRef(m_pSpriteEmitterIB);
    // The capacities describe the buffers just released; left standing, they would promise room
    // that is gone.
    m_dw2DLineCapacity = m_dwPointCapacity = m_dw3DLineCapacity = 0;
    ReleaseEffectBuffers();
    ReleaseStreamBuffers();
}

void KD3DInterface::ReleaseStateBlocks() {
    for (GfxStateBlock*& block : m_pStateBlock) ReleaseRef(block);
}

void KD3DInterface::DeleteRenderStates() {
    if (m_pCurrentRenderState) {
        m_pCurrentRenderState->Destroy();
        delete m_pCurrentRenderState;
        m_pCurrentRenderState = nullptr;
    }
    if (m_pDefaultRenderState) {
        m_pDefaultRenderState->Destroy();
        delete m_pDefaultRenderState;
        m_pDefaultRenderState = nullptr;
    }
    // With both records deleted, none can count as applied to the device any more.
    m_bRecordApplied = false;
}

// ---- the adapter object and the device ----------------------------------------------

int KD3DInterface::InitD3D() {
    K_GUARD_BEGIN
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D::KD3DInterface::Init() \n");
    // A second call without a release in between is refused, which keeps the present adapter
    // object and what was chosen with it.
    if (m_pD3D) return -1;
    // A factory that has been set takes the place of the default backend.
    m_pD3D = m_SystemFactory ? m_SystemFactory() : GfxSystem::Create(GfxSystem::DefaultBackend());
    if (!m_pD3D) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"KD3D:: no graphics device: %s\n",
                          Utf8ToUtf16(GfxLastError()).c_str());
        ShowMessage(u"Please install DirectX 9 or later");
        return -1;
    }
    m_nAdapter = -1;
    const uint32_t adapters = m_pD3D->GetAdapterCount();
    for (uint32_t a = 0; a < adapters; ++a) {
        GfxAdapterIdentifier id;
        if (GfxFailed(m_pD3D->GetAdapterIdentifier(a, &id))) {
            ShowMessage(u"Can't get adapter identfier");
            return -1;
        }
        // strnlen stops at the end of the array, in case a description fills it without a
        // terminator.
        const std::u16string description =
            Utf8ToUtf16(std::string_view(id.Description, strnlen(id.Description, sizeof(id.Description))));
        // The lines a reader of the log looks for first: what draws.
        if (a == 0) {
            Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D:: video driver: %s\n",
                              Utf8ToUtf16(Platform::VideoDriverName()).c_str());
            Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D:: graphics: %s\n", description.c_str());
        }
        // The first adapter with Primary in its description wins and ends the search. If none has
        // it, m_nAdapter is still -1 after the loop and becomes 0.
        if (description.find(u"Primary") != std::u16string::npos) {
            m_nAdapter = int32_t(a);
            break;
        }
    }
    if (m_nAdapter == -1) m_nAdapter = 0;
    CheckCaps();
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KD3D::KD3DInterface::Init Success.... \n");
    return 0;
    K_GUARD_END(u"KD3DInterface::InitD3D")
}

// Overwrites the whole of m_d3dDesktopMode, including a format that ChooseColorFormat put there.
// Callers therefore read first and choose afterwards.
bool KD3DInterface::ReadDesktopMode() {
    if (!m_pD3D || GfxFailed(m_pD3D->GetAdapterDisplayMode(uint32_t(m_nAdapter), &m_d3dDesktopMode))) {
        ShowMessage(u"GetAdapterDisplayMode ERROR!!");
        return false;
    }
    return true;
}

// Depth 0 asks for X8R8G8B8, depth 1 for R5G6B5 and then X1R5G5B5. If the device supports none of
// those wanted, the desktop mode is read again as the fallback. The result lands in
// m_d3dDesktopMode.Format, which the mode list, the multisample tests and the back buffer all use.
bool KD3DInterface::ChooseColorFormat(int32_t colorDepth) {
    auto supported = [&](GfxFormat f) {
        return GfxSucceeded(m_pD3D->CheckDeviceType(uint32_t(m_nAdapter), f, f, false));
    };
    if (colorDepth == 0) {
        if (supported(GfxFormat::X8R8G8B8)) {
            m_d3dDesktopMode.Format = GfxFormat::X8R8G8B8;
            return true;
        }
        return ReadDesktopMode();
    }
    if (colorDepth == 1) {
        if (supported(GfxFormat::R5G6B5)) {
            m_d3dDesktopMode.Format = GfxFormat::R5G6B5;
            return true;
        }
        if (supported(GfxFormat::X1R5G5B5)) {
            m_d3dDesktopMode.Format = GfxFormat::X1R5G5B5;
            return true;
        }
        return ReadDesktopMode();
    }
    return true;  // the desktop format, unchecked
}

void KD3DInterface::BuildDisplayModeList(bool log) {
    m_vecDisplayMode.Resize(0);
    const uint32_t adapter = uint32_t(m_nAdapter);
    const uint32_t count = m_pD3D->GetAdapterModeCount(adapter, m_d3dDesktopMode.Format);
    for (uint32_t i = 0; i < count; ++i) {
        GfxDisplayMode mode;
        if (GfxFailed(m_pD3D->EnumAdapterModes(adapter, m_d3dDesktopMode.Format, i, &mode))) continue;
        // Keeps sizes from 1024x768 to 2048x1536, both ends included; 1280x720 drops out on its
        // height. The upper bounds also make the 16-bit fields in GetSupportDisplayMode wide
        // enough.
        if (mode.Width < 1024 || mode.Width > 2048 || mode.Height < 768 || mode.Height > 1536) continue;
        if (mode.RefreshRate != m_d3dDesktopMode.RefreshRate) continue;
        // The adapter may list one size several times. The format and the refresh rate are the
        // same for all that get this far, so the first entry of a size is kept.
        bool seen = false;
        for (const GfxDisplayMode& m : m_vecDisplayMode)
            if (m.Width == mode.Width && m.Height == mode.Height && m.RefreshRate == mode.RefreshRate) seen = true;
        if (seen) continue;
        if (log)
            Log()->LogMessage(LOG_DEBUG, kLogCategory, u"\t%d x %d\t%dHz \n", int32_t(mode.Width),
                              int32_t(mode.Height), int32_t(mode.RefreshRate));
        m_vecDisplayMode.PushBack(mode);
    }
}

int KD3DInterface::CheckCaps() {
    K_GUARD_BEGIN
    if (!m_pD3D) return -1;
    // The flags are built from nothing, since this method runs again after a release.
    m_dwBehaviorFlags = kCreateFpuPreserve;
    const uint32_t adapter = uint32_t(m_nAdapter < 0 ? 0 : m_nAdapter);
    if (GfxFailed(m_pD3D->GetDeviceCaps(adapter, &m_d3dCaps))) {
        ShowMessage(u"GetDeviceCaps ERROR!!");
        return -1;
    }
    if (m_d3dCaps.DevCaps & GfxDevCaps::HwTransformAndLight) {
        m_dwBehaviorFlags |= kCreateMixedVertexProcessing;
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Support HW T&L : Use D3DCREATE_MIXED_VERTEXPROCESSING \n");
    } else {
        m_dwBehaviorFlags |= kCreateSoftwareVertexProcessing;
        Log()->LogMessage(LOG_NOTICE, kLogCategory,
                          u"Not Support HW T&L : Use D3DCREATE_SOFTWARE_VERTEXPROCESSING \n");
    }
    if (!ReadDesktopMode()) return -1;
    // The engine's colour-depth setting (32-bit colour while there is no engine).
    if (!ChooseColorFormat(EngineSettings() ? EngineSettings()->m_nColorDepth : 0)) return -1;

    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"Support Display Mode : \n");
    BuildDisplayModeList(true);

    // The major version is in bits 8 to 15 and the minor one in bits 0 to 7: 0x0201 gives 2 + 0.1
    // = 2.1. Direct3D marks the shader type in the higher bits, which the masks drop.
    auto version = [](uint32_t v) { return float((v >> 8) & 0xFF) + float(v & 0xFF) * 0.1f; };
    m_fVSVersion = version(m_d3dCaps.VertexShaderVersion);
    m_fPSVersion = version(m_d3dCaps.PixelShaderVersion);
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"VertexShader Support Version : %.1f \n", m_fVSVersion);
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"PixelShader Support Version : %.1f \n", m_fPSVersion);
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Max Texture Stage Support : %d \n",
                      int32_t(m_d3dCaps.MaxSimultaneousTextures));

    // A sample count passes when the device accepts it with the flag false and with it true. The
    // test uses the chosen format, so it has to come after ChooseColorFormat.
    auto samples = [&](uint32_t n) {
        const GfxFormat f = m_d3dDesktopMode.Format;
        return GfxSucceeded(m_pD3D->CheckDeviceMultiSampleType(adapter, f, false, n)) &&
               GfxSucceeded(m_pD3D->CheckDeviceMultiSampleType(adapter, f, true, n));
    };
    m_bySupportMultiSample = 0;
    if (samples(2)) {
        m_bySupportMultiSample = 2;
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Support 2x MultiSample \n");
    }
    // Tested after 2 and independently of it, so the stored value ends up as the larger supported
    // count.
    if (samples(4)) {
        m_bySupportMultiSample = 4;
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Support 4x MultiSample \n");
    }
    if (m_bySupportMultiSample == 0) Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Not Support MultiSample \n");
    // Set last: after an early return it is still 0 on a first read, and the next call of
    // GetMaxTextureStage, IsSupportVS or IsSupportPS tries the whole read again.
    m_bCapsRead = 1;
    return 0;
    K_GUARD_END(u"KD3DInterface::CheckCaps")
}

int KD3DInterface::BuildPresentParamsFromSettings(Window* window, uint32_t fullScreen, int32_t width,
                                                  int32_t height) {
    K_GUARD_BEGIN
    GfxRect client;
    // IsLive comes before the first use of the window, because the pointer may outlast what it
    // points to. The rectangle is not used further; a window that cannot supply one is refused.
    if (!window || !Window::IsLive(window) || !window->GetClientRect(&client) || !m_pD3D) return -1;
    if (width <= 0 || height <= 0) return -1;
    // A full-screen size must be in m_vecDisplayMode, so CheckCaps has to have filled the list. A
    // window may have any positive size.
    if (fullScreen) {
        bool listed = false;
        for (const GfxDisplayMode& m : m_vecDisplayMode)
            if (int32_t(m.Width) == width && int32_t(m.Height) == height) listed = true;
        if (!listed) return -1;
    }
    GfxPresentParameters pp;
    pp.BackBufferWidth = uint32_t(width);
    pp.BackBufferHeight = uint32_t(height);
    // Without capabilities read there is no chosen format; the device's own is the safe one.
    pp.BackBufferFormat =
        m_d3dDesktopMode.Format == GfxFormat::Unknown ? GfxFormat::X8R8G8B8 : m_d3dDesktopMode.Format;
    pp.BackBufferCount = 2;
    pp.MultiSampleType = 0;
    pp.MultiSampleQuality = 0;
    pp.SwapEffect = GfxSwapEffect::Discard;
    pp.DeviceWindow = window;
    pp.Windowed = fullScreen == 0;
    pp.EnableAutoDepthStencil = true;
    pp.AutoDepthStencilFormat = GfxFormat::D24S8;
    pp.Flags = GfxPresentFlag::DiscardDepthStencil;
    // Direct3D wants 0 here for a window. In full screen the desktop rate matches the list, which
    // BuildDisplayModeList limits to modes with that rate.
    pp.FullScreenRefreshRate = fullScreen ? m_d3dDesktopMode.RefreshRate : 0;
    pp.PresentationInterval = GfxPresentInterval::One;
    // Filled as a local and stored at the end, so a refused request leaves the earlier parameters
    // in place.
    m_d3dpp = pp;
    return 0;
    K_GUARD_END(u"KD3DInterface::BuildPresentParamsFromSettings")
}

// Needs the adapter object from InitD3D and the parameters from BuildPresentParamsFromSettings. An
// existing device is refused and not replaced, since overwriting the pointer would lose its
// reference.
int KD3DInterface::CreateDevice() {
    K_GUARD_BEGIN
    if (!m_pD3D || m_pd3dDevice) return -1;
    GfxResult r = m_pD3D->CreateDevice(uint32_t(m_nAdapter), m_d3dpp.DeviceWindow, m_dwBehaviorFlags, &m_d3dpp,
                                       &m_pd3dDevice);
    if (GfxFailed(r)) {
        m_pd3dDevice = nullptr;
        // Stays null for a code not listed below; the log then gets the general line and no box is
        // shown.
        const char16_t* text = nullptr;
        switch (r) {
            case GfxResult::DeviceLost: text = u"D3D CreateDevice error! D3DERR_DEVICELOST\n"; break;
            case GfxResult::InvalidCall: text = u"D3D CreateDevice error! D3DERR_INVALIDCALL\n"; break;
            case GfxResult::NotAvailable: text = u"D3D CreateDevice error! D3DERR_NOTAVAILABLE\n"; break;
            case GfxResult::OutOfVideoMemory: text = u"D3D CreateDevice error! D3DERR_OUTOFVIDEOMEMORY\n"; break;
            default: break;
        }
        // A device that cannot be made ends the start-up with a message and
        // a clean exit (the caller reports the failure), never a crash.
        Log()->LogMessage(LOG_FATAL, kLogCategory, u"%s", text ? text : u"D3D CreateDevice error!\n");
        Log()->LogMessage(LOG_FATAL, kLogCategory, u"KD3D:: %s\n", Utf8ToUtf16(GfxLastError()).c_str());
        if (text) ShowMessage(text);
        return -1;
    }
    m_pd3dDevice->SetDialogBoxMode(!m_d3dpp.Windowed);
    m_pd3dDevice->SetRenderState(GfxRenderState::ZEnable, GfxZBuffer::True);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaFunc, GfxCmp::Greater);
    m_pd3dDevice->SetRenderState(GfxRenderState::FogTableMode, GfxFog::Linear);
    m_pd3dDevice->SetRenderState(GfxRenderState::FogVertexMode, GfxFog::Linear);
    m_pd3dDevice->SetRenderState(GfxRenderState::NormalizeNormals, 1);
    m_pd3dDevice->SetRenderState(GfxRenderState::MultisampleAntialias, m_byMultiSample != 0 ? 1 : 0);
    // Goes through the setter so that a filter chosen while there was no device now reaches the
    // samplers.
    SetTextureFilter(m_byTextureFilter);
    for (uint32_t s = 0; s < kGfxMaxStages; ++s) m_pd3dDevice->SetSamplerState(s, GfxSamplerState::BorderColor, 0);
    // State blocks belong to one device, so they are recorded anew for this one. The result does
    // not change what CreateDevice returns.
    InitRenderStateBlock();
    return 0;
    K_GUARD_END(u"KD3DInterface::CreateDevice")
}

void KD3DInterface::ReleaseDevice() {
    K_GUARD_BEGIN
    ReleaseRef(m_pd3dDevice);
    K_GUARD_END(u"KD3DInterface::ReleaseDevice")
}

int KD3DInterface::RequestScreenMode(KWindowRecord* window, uint32_t fullScreen, int32_t width, int32_t height) {
    K_GUARD_BEGIN
    if (!window) return 0;
    // The switch itself does not happen here. The wanted mode is stored in the window record, and
    // the posted message leaves the work to the window's message handling, so the record must be
    // complete before the post.
    window->nWidth = width;
    window->nHeight = height;
    window->bWindowed = fullScreen == 0 ? 1 : 0;
    return PostWindowMessage(window->hWnd, WindowMsg::ToggleScreenMode) ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::RequestScreenMode")
}

// 1 means that drawing is not possible, because the device is lost or there is none. Other codes
// from the device give 0.
int KD3DInterface::TestCooperativeLevel() {
    if (!m_pd3dDevice) return 1;
    return m_pd3dDevice->TestCooperativeLevel() == GfxResult::DeviceLost ? 1 : 0;
}

int KD3DInterface::Lock(KWindowRecord* window) {
    // Lock, Clear and Present each test this flag and then work on the window's swap chain instead
    // of the main one. It must not change within a frame, or the calls would reach different
    // targets.
    K_GUARD_BEGIN
    if (g_bMultiWindowMode) return LockSwapChain(window);
    if (!m_pd3dDevice) return -1;
    return Result(m_pd3dDevice->BeginScene());
    K_GUARD_END(u"KD3DInterface::Lock")
}

int KD3DInterface::UnLock() {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    return Result(m_pd3dDevice->EndScene());
    K_GUARD_END(u"KD3DInterface::UnLock")
}

int KD3DInterface::Clear(KWindowRecord* window, uint32_t stencil, uint32_t target, uint32_t depth,
                         const KColor* color, float z) {
    K_GUARD_BEGIN
    uint32_t flags = 0;
    if (stencil) flags |= GfxClear::Stencil;
    if (target) flags |= GfxClear::Target;
    if (depth) flags |= GfxClear::ZBuffer;
    // Without a colour the target is cleared to 0, which is black with zero alpha. The stencil
    // value is 0 as well.
    const GfxColor c = color ? color->ToARGB() : 0;
    if (g_bMultiWindowMode) return ClearSwapChain(window, flags, c, z);
    if (!m_pd3dDevice) return -1;
    return Result(m_pd3dDevice->Clear(0, nullptr, flags, c, z, 0));
    K_GUARD_END(u"KD3DInterface::Clear")
}

int KD3DInterface::Present(KWindowRecord* window) {
    K_GUARD_BEGIN
    if (g_bMultiWindowMode) return PresentSwapChain(window);
    // 0 is reserved for a lost device. A skipped frame, or one without a device, answers 1 and so
    // does not look like a loss.
    if (m_bySkipPresent) return 1;
    if (!m_pd3dDevice) return 1;
    // A playing movie goes on top of the finished frame.
    if (m_pVideo) m_pVideo->RenderFrame();
    if (m_pd3dDevice->Present() == GfxResult::DeviceLost) {
        m_bDeviceLost = 1;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KD3DInterface::Present")
}

int KD3DInterface::SetTransform(uint32_t kind, const KMatrix* matrix) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice || !matrix) return -1;
    GfxMatrix m;
    // Copies the raw values, so KMatrix and GfxMatrix must agree in element type and order; a
    // change to one needs the same in the other.
    std::memcpy(m.m, matrix->m, sizeof(m.m));
    return Result(m_pd3dDevice->SetTransform(GfxTransform(kind), m));
    K_GUARD_END(u"KD3DInterface::SetTransform")
}

// ---- capabilities and settings --------------------------------------------------------

uint8_t KD3DInterface::GetMaxTextureStage() {
    K_GUARD_BEGIN
    if (!m_bCapsRead && CheckCaps() != 0) return 0;
    return uint8_t(m_d3dCaps.MaxSimultaneousTextures & 0xFF);
    K_GUARD_END(u"KD3DInterface::GetMaxTextureStage")
}

// The kinds are 0 for three texture stages, 1 for occlusion queries, 2 for anisotropic filtering,
// and 3 and 4 for 2x and 4x multisampling. Kind 2 returns the capability bit itself, so compare
// the answer with zero and not with 1. Kind 0 reads the capabilities if need be; the others report
// what is stored.
uint32_t KD3DInterface::IsSupport(uint32_t kind) {
    K_GUARD_BEGIN
    switch (kind) {
        case 0: return GetMaxTextureStage() >= 3 ? 1 : 0;
        case 1: return m_bOcclusionSupport;
        case 2: return m_d3dCaps.RasterCaps & GfxRasterCaps::Anisotropy;
        case 3: return m_bySupportMultiSample >= 2 ? 1 : 0;
        case 4: return m_bySupportMultiSample >= 4 ? 1 : 0;
        default: return 0;
    }
    K_GUARD_END(u"KD3DInterface::IsSupport")
}

uint32_t KD3DInterface::IsSupportVS(float version) {
    K_GUARD_BEGIN
    if (!m_bCapsRead && CheckCaps() != 0) return 0;
    return version <= m_fVSVersion ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::IsSupportVS")
}

uint32_t KD3DInterface::IsSupportPS(float version) {
    K_GUARD_BEGIN
    if (!m_bCapsRead && CheckCaps() != 0) return 0;
    return version <= m_fPSVersion ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::IsSupportPS")
}

uint32_t KD3DInterface::IsSupportEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!g_pKD3DEffect) return 0;
    SEffectChain* chain = g_pKD3DEffect->GetEffect(name);
    if (!chain) return 0;
    // Both shader versions must be covered by the device; one that falls short is enough for 0.
    return IsSupportVS(chain->m_fMaxVSVersion) && IsSupportPS(chain->m_fMaxPSVersion) ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::IsSupportEffect")
}

void KD3DInterface::GetSupportDisplayMode(KVector<SDisplayMode>& out) {
    K_GUARD_BEGIN
    out.Resize(0);
    for (const GfxDisplayMode& m : m_vecDisplayMode)
        out.PushBack(SDisplayMode{uint16_t(m.Width), uint16_t(m.Height), 0});
    K_GUARD_END(u"KD3DInterface::GetSupportDisplayMode")
}

// More than a query: it replaces m_d3dDesktopMode and m_vecDisplayMode, which
// BuildPresentParamsFromSettings reads later. The desktop mode is read first to undo an earlier
// format choice, because a depth other than 0 or 1 keeps the format found there.
int KD3DInterface::GetSupportDisplayModeByColorFormat(KVector<SDisplayMode>& out, int16_t colorDepth) {
    K_GUARD_BEGIN
    if (!ReadDesktopMode()) return -1;
    out.Resize(0);
    if (!ChooseColorFormat(colorDepth)) return -1;
    BuildDisplayModeList(false);
    GetSupportDisplayMode(out);
    return 0;
    K_GUARD_END(u"KD3DInterface::GetSupportDisplayModeByColorFormat")
}

void KD3DInterface::SetMultiSample(uint32_t level) {
    K_GUARD_BEGIN
    if (level == m_byMultiSample) return;
    // Level 1 stands for 2x and level 2 for 4x, hence kinds 3 and 4 of IsSupport. A level the
    // device lacks leaves the setting as it is.
    if (level == 1 && !IsSupport(3)) return;
    if (level == 2 && !IsSupport(4)) return;
    m_byMultiSample = uint8_t(level);
    // Asks for the mode the window already has, so that the screen mode handling runs again with
    // the new setting. bWindowed is turned round because the parameter says full screen.
    if (KWindowRecord* w = g_pActiveWindowRecord)
        RequestScreenMode(w, w->bWindowed ? 0 : 1, w->nWidth, w->nHeight);
    K_GUARD_END(u"KD3DInterface::SetMultiSample")
}

void KD3DInterface::SetTextureFilter(uint32_t kind) {
    K_GUARD_BEGIN
    static const uint32_t kFilters[5][3] = {
        {GfxFilter::None, GfxFilter::None, GfxFilter::None},
        {GfxFilter::Point, GfxFilter::Point, GfxFilter::Point},
        {GfxFilter::Linear, GfxFilter::Linear, GfxFilter::None},
        {GfxFilter::Linear, GfxFilter::Linear, GfxFilter::Linear},
        {GfxFilter::Anisotropic, GfxFilter::Anisotropic, GfxFilter::Anisotropic},
    };
    // Kind 4 is the anisotropic row. Without the capability the earlier filter stays, both in the
    // setting and on the device.
    if (kind == 4 && !IsSupport(2)) return;
    // Stored before the device is tested, so a choice made without one is applied later by
    // CreateDevice. A kind above 4 has no row in kFilters and must not reach the loop.
    m_byTextureFilter = uint8_t(kind);
    if (kind > 4 || !m_pd3dDevice) return;
    for (uint32_t s = 0; s < kGfxMaxStages; ++s) {
        m_pd3dDevice->SetSamplerState(s, GfxSamplerState::MagFilter, kFilters[kind][0]);
        m_pd3dDevice->SetSamplerState(s, GfxSamplerState::MinFilter, kFilters[kind][1]);
        m_pd3dDevice->SetSamplerState(s, GfxSamplerState::MipFilter, kFilters[kind][2]);
        // Takes the device's limit but at most 4: a limit of 16 gives 4, a limit of 2 gives 2.
        if (kind == 4)
            m_pd3dDevice->SetSamplerState(s, GfxSamplerState::MaxAnisotropy,
                                          std::min<uint32_t>(m_d3dCaps.MaxAnisotropy, 4));
    }
    K_GUARD_END(u"KD3DInterface::SetTextureFilter")
}

int KD3DInterface::SetDepthBias(float bias) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    // Render states are 32-bit integers, so the float travels as its bit pattern; a plain
    // conversion would turn 0.5 into 0. The comparison also catches -0.0, whose bits are not zero.
    return Result(m_pd3dDevice->SetRenderState(GfxRenderState::DepthBias, bias == 0.0f ? 0 : GfxFloatBits(bias)));
    K_GUARD_END(u"KD3DInterface::SetDepthBias")
}

int KD3DInterface::RefreshFontInfo() {
    K_GUARD_BEGIN
    return m_pCacheFont ? m_pCacheFont->RefreshFontInfo() : 0;
    K_GUARD_END(u"KD3DInterface::RefreshFontInfo")
}

// ---- state blocks and device utilities ------------------------------------------------

int KD3DInterface::InitRenderStateBlock() {
    K_GUARD_BEGIN
    ReleaseStateBlocks();
    if (!m_pd3dDevice) return -1;
    GfxResult last = GfxResult::Ok;
    // Makes three pairs for ApplyPair: 0 and 1 for particles, 2 and 3 for lines, 4 and 5 for the
    // browser. The even block holds the values to set, the odd one those to return to. Both blocks
    // of a pair must record the same states, because Capture refreshes just the states a block
    // contains. The first pair covers depth writes besides fog.
    for (int i = 0; i < 6; ++i) {
        const uint32_t value = (i % 2 == 0) ? 0 : 1;  // the set block turns off, the saved block on
        // Until EndStateBlock the calls are recorded and not carried out, so the device's current
        // states stay as they are.
        m_pd3dDevice->BeginStateBlock();
        m_pd3dDevice->SetRenderState(GfxRenderState::FogEnable, value);
        if (i < 2) m_pd3dDevice->SetRenderState(GfxRenderState::ZWriteEnable, value);
        last = m_pd3dDevice->EndStateBlock(&m_pStateBlock[i]);
        if (GfxFailed(last)) m_pStateBlock[i] = nullptr;
    }
    return Result(last);
    K_GUARD_END(u"KD3DInterface::InitRenderStateBlock")
}

namespace {
int ApplyPair(GfxStateBlock* set, GfxStateBlock* saved, uint32_t apply) {
    if (!set || !saved) return -1;
    if (apply) {
        // Capture has to come before Apply, or it would save the values just set. For the same
        // reason apply and restore must alternate: a second apply in a row captures the set values
        // and loses the original ones.
        saved->Capture();
        return int(set->Apply());
    }
    return int(saved->Apply());
}
}  // namespace

int KD3DInterface::ApplyParticleState(uint32_t apply) {
    K_GUARD_BEGIN
    return ApplyPair(m_pStateBlock[0], m_pStateBlock[1], apply);
    K_GUARD_END(u"KD3DInterface::ApplyParticleState")
}

int KD3DInterface::ApplyDrawLineState(uint32_t apply) {
    K_GUARD_BEGIN
    return ApplyPair(m_pStateBlock[2], m_pStateBlock[3], apply);
    K_GUARD_END(u"KD3DInterface::ApplyDrawLineState")
}

int KD3DInterface::ApplyBrowserState(uint32_t apply) {
    K_GUARD_BEGIN
    return ApplyPair(m_pStateBlock[4], m_pStateBlock[5], apply);
    K_GUARD_END(u"KD3DInterface::ApplyBrowserState")
}

int KD3DInterface::SetAdditiveBlendState() {
    K_GUARD_BEGIN
    if (!m_pCurrentRenderState) return 1;
    // Changes the record and makes no device call. With One for both factors the source is added
    // to the target unscaled: 0.3 over 0.5 gives 0.8.
    CRenderState& rs = *m_pCurrentRenderState;
    rs.m_dwSrcBlend = GfxBlend::One;
    rs.m_dwDestBlend = GfxBlend::One;
    rs.m_bAlphaBlend = 1;
    rs.m_Stages[0].m_dwAlphaOp = GfxTop::Disable;
    return 1;
    K_GUARD_END(u"KD3DInterface::SetAdditiveBlendState")
}

int KD3DInterface::ColorWriteEnable(uint32_t enable) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    return Result(m_pd3dDevice->SetRenderState(GfxRenderState::ColorWriteEnable, enable ? GfxColorWrite::All : 0));
    K_GUARD_END(u"KD3DInterface::ColorWriteEnable")
}

int KD3DInterface::EnableClipPlane(uint32_t enable, const float* plane) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    // Enabling with a null plane counts as disabling, so clipping cannot go on with old
    // coefficients. ClipPlaneEnable is a bit mask, and 1 stands for plane 0, the one set here.
    if (enable && plane) {
        m_pd3dDevice->SetRenderState(GfxRenderState::ClipPlaneEnable, 1);
        return Result(m_pd3dDevice->SetClipPlane(0, plane));
    }
    return Result(m_pd3dDevice->SetRenderState(GfxRenderState::ClipPlaneEnable, 0));
    K_GUARD_END(u"KD3DInterface::EnableClipPlane")
}

void KD3DInterface::BuildGammaRamp(int32_t percent) {
    K_GUARD_BEGIN
    for (int i = 0; i < 256; ++i) {
        // i * 65535 / 255 is exactly i * 257, which spreads 0 to 255 over 16 bits: 128 gives
        // 32896, and at 50 percent 16448. The ramp is just stored; SetKGammaRamp sends it to the
        // device.
        double v = double(i * 65535 / 255) * (double(percent) / 100.0);
        // A brightness above 100 % saturates instead of wrapping round to black.
        v = std::clamp(v, 0.0, 65535.0);
        const uint16_t e = uint16_t(v);
        m_GammaRamp.red[i] = m_GammaRamp.green[i] = m_GammaRamp.blue[i] = e;
    }
    K_GUARD_END(u"KD3DInterface::BuildGammaRamp")
}

int KD3DInterface::SetKGammaRamp() {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    constexpr uint32_t kCalibrate = 1;
    return Result(m_pd3dDevice->SetGammaRamp(0, kCalibrate, m_GammaRamp));
    K_GUARD_END(u"KD3DInterface::SetKGammaRamp")
}

int KD3DInterface::GetKGammaRamp() {
    // Replaces the ramp that BuildGammaRamp made with the device's own. Without a device the
    // stored ramp stays, and the answer is 0 in that case too.
    K_GUARD_BEGIN
    if (m_pd3dDevice) m_pd3dDevice->GetGammaRamp(0, &m_GammaRamp);
    return 0;
    K_GUARD_END(u"KD3DInterface::GetKGammaRamp")
}

void KD3DInterface::InitOcclusionQuery() {
    K_GUARD_BEGIN
    ReleaseRef(m_pOcclusionQuery[0]);
    ReleaseRef(m_pOcclusionQuery[1]);
    m_bOcclusionSupport = 0;
    if (!m_pd3dDevice) return;
    // A null output pointer asks whether the device has occlusion queries without creating one.
    if (m_pd3dDevice->CreateQuery(GfxQueryType::Occlusion, nullptr) == GfxResult::NotAvailable) return;
    m_bOcclusionSupport = 1;
    // The result is a ratio of two counts, so one query is of no use alone: if either fails, both
    // are released and support is withdrawn.
    if (GfxFailed(m_pd3dDevice->CreateQuery(GfxQueryType::Occlusion, &m_pOcclusionQuery[0])) ||
        GfxFailed(m_pd3dDevice->CreateQuery(GfxQueryType::Occlusion, &m_pOcclusionQuery[1]))) {
        m_bOcclusionSupport = 0;
        ReleaseRef(m_pOcclusionQuery[0]);
        ReleaseRef(m_pOcclusionQuery[1]);
    }
    K_GUARD_END(u"KD3DInterface::InitOcclusionQuery")
}

void KD3DInterface::SetOcclusionQueryStep(uint32_t step) {
    K_GUARD_BEGIN
    if (!m_bOcclusionSupport || !m_pOcclusionQuery[0] || !m_pOcclusionQuery[1]) return;
    // The steps belong in the order 0, 1, 2, 3. What is drawn between 0 and 1 gives the reference
    // count, what is drawn between 2 and 3 the count under test.
    switch (step) {
        case 0: m_pOcclusionQuery[0]->Issue(GfxIssue::Begin); break;
        case 1: m_pOcclusionQuery[0]->Issue(GfxIssue::End); break;
        case 2:
            // The tested shape is to be counted and not seen, so colour and depth writes are off
            // while the query runs. Step 3 turns both on, whatever they were before step 2, so
            // leaving it out would leave later drawing without output.
            ColorWriteEnable(0);
            SetZWriteEnable(0);
            m_pOcclusionQuery[1]->Issue(GfxIssue::Begin);
            break;
        case 3:
            m_pOcclusionQuery[1]->Issue(GfxIssue::End);
            SetZWriteEnable(1);
            ColorWriteEnable(1);
            break;
        default: break;
    }
    K_GUARD_END(u"KD3DInterface::SetOcclusionQueryStep")
}

float KD3DInterface::GetOcclusionQueryResult() {
    K_GUARD_BEGIN
    if (!m_bOcclusionSupport || !m_pOcclusionQuery[0] || !m_pOcclusionQuery[1]) return 0.0f;
    auto wait = [](GfxQuery* q) {
        uint32_t samples = 0;
        GfxResult r;
        // False means that the result is not ready, so this holds the caller up until the graphics
        // processor has finished. Flush sends waiting commands off, without which the wait might
        // not end. An error ends the loop and counts as 0 samples.
        do {
            r = q->GetData(&samples, sizeof(samples), GfxGetData::Flush);
        } while (r == GfxResult::False);
        return GfxFailed(r) ? 0u : samples;
    };
    const uint32_t reference = wait(m_pOcclusionQuery[0]);
    const uint32_t test = wait(m_pOcclusionQuery[1]);
    // 300 tested samples out of 1200 give 0.25. With a reference of 0 there is no ratio, so the
    // last one is returned again.
    if (reference != 0) s_fOcclusionFraction = float(test) / float(reference);
    return s_fOcclusionFraction;
    K_GUARD_END(u"KD3DInterface::GetOcclusionQueryResult")
}

int KD3DInterface::ScreenShot(KWindowRecord* window, const KBasicString& fileName) {
    K_GUARD_BEGIN
    (void)window;
    if (!m_pd3dDevice) return 0;
    GfxSurface* backBuffer = nullptr;
    if (GfxFailed(m_pd3dDevice->GetBackBuffer(0, 0, &backBuffer)) || !backBuffer) return 0;
    const GfxResult r = GfxSaveSurfaceToJpeg(*m_pd3dDevice, backBuffer, ResolveGamePath(fileName.View()));
    // GetBackBuffer hands out a reference, so it is released before the result is tested, on
    // success and failure alike.
    backBuffer->Release();
    if (GfxFailed(r)) {
        Log()->LogMessage(LOG_WARNING, kLogCategory, u"KD3D::Save ScreenShot Failed\n");
        return 0;
    }
    return 1;
    K_GUARD_END(u"KD3DInterface::ScreenShot")
}

int KD3DInterface::ReadFrame(KWindowRecord* window, std::vector<uint32_t>* argb, int32_t* width, int32_t* height) {
    K_GUARD_BEGIN
    (void)window;
    if (!m_pd3dDevice || !argb) return 0;
    GfxSurface* backBuffer = nullptr;
    if (GfxFailed(m_pd3dDevice->GetBackBuffer(0, 0, &backBuffer)) || !backBuffer) return 0;
    uint32_t w = 0, h = 0;
    // Read before Present: the swap chain uses Discard, after which the contents of the back
    // buffer are undefined. The sizes are optional and are written on success.
    const GfxResult r = m_pd3dDevice->ReadSurfacePixels(backBuffer, argb, &w, &h);
    backBuffer->Release();
    if (GfxFailed(r)) return 0;
    if (width) *width = int32_t(w);
    if (height) *height = int32_t(h);
    return 1;
    K_GUARD_END(u"KD3DInterface::ReadFrame")
}

void KD3DInterface::SetFramesDrawn(int32_t drawn) {
    if (m_pd3dDevice) m_pd3dDevice->SetBackBufferDiscarded(drawn == 0);
}


// ---- renderer resources ---------------------------------------------------------------

int KD3DInterface::LoadResource() {
    K_GUARD_BEGIN
    for (int i = 0; i < 64; ++i) m_fOscillationTable[i] = float(i) * 0.00046875f;
    // Builds one wave of 320 steps. Entries 0 to 63 rise to 63 * 0.00046875 = 0.02953125, 64 to 95
    // hold that value, 96 to 159 fall back as a mirror image, and 160 to 319 repeat the first half
    // negated. The loops read entries written earlier and must keep this order: entry 97 copies
    // entry 63, and entry 223 is minus entry 63.
    for (int i = 64; i < 96; ++i) m_fOscillationTable[i] = m_fOscillationTable[63];
    for (int i = 96; i < 160; ++i) m_fOscillationTable[i] = m_fOscillationTable[160 - i];
    for (int i = 160; i < 320; ++i) m_fOscillationTable[i] = -m_fOscillationTable[i - 160];
    m_nOscillationTableSize = 320;
    return 0;
    K_GUARD_END(u"KD3DInterface::LoadResource")
}

// Can run again, since what an earlier run left is destroyed or reused on the way. A return of -1
// leaves the parts built so far in place, and ReleaseResource takes them down.
int KD3DInterface::BuildResource() {
    K_GUARD_BEGIN
    if (m_pSwapChainList) {
        m_pSwapChainList->Destroy();
        delete m_pSwapChainList;
    }
    m_pSwapChainList = new CSwapChainManipulate;

    DeleteRenderStates();
    m_pCurrentRenderState = new CRenderState;
    m_pCurrentRenderState->Init();
    m_pDefaultRenderState = new CRenderState;
    m_pDefaultRenderState->Init();

    // Has the table destructors release the graphics buffers along with the holders.
    m_pVBTable->m_bRelease = 1;
    m_pIBTable->m_bRelease = 1;

    // From here on the capabilities are those of the created device, in place of the adapter's
    // that CheckCaps read.
    if (!m_pd3dDevice || GfxFailed(m_pd3dDevice->GetDeviceCaps(&m_d3dCaps))) return -1;

    if (!m_pVertexDeclaration) m_pVertexDeclaration = new CVertexDeclaration;
    m_pVertexDeclaration->Init(m_pd3dDevice);

    if (m_pVideo) {
        m_pVideo->Destroy();
        delete m_pVideo;
    }
    m_pVideo = new CD3DVideo;
    m_pVideo->Init();

    if (CreateEmitterIconStreamBuffer() == -1) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Create Emitter Icon Vertex Buffer Error\n");
        return -1;
    }
    if (InitMaterialState() == -1) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Init Material State Error\n");
        return -1;
    }

    delete m_pCacheFont;
    m_pCacheFont = nullptr;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    CD3DCacheFontBase* font = english ? static_cast<CD3DCacheFontBase*>(new CD3DCacheFontForEng)
                                      : static_cast<CD3DCacheFontBase*>(new CD3DCacheFont);
    // A font that fails is logged and dropped, and the build goes on. m_pCacheFont is then null,
    // which RefreshFontInfo answers with 0.
    if (font->InitDeviceObjects(m_pd3dDevice) < 0 || font->RestoreDeviceObjects() < 0) {
        delete font;
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Cache Font Error\n");
    } else {
        m_pCacheFont = font;
    }

    delete g_pKD3DSprite;
    g_pKD3DSprite = new KD3DSprite;
    // A failed sprite does not stop the build either; the global pointer is null afterwards, so
    // its users have to test it.
    if (g_pKD3DSprite->Init(m_pd3dDevice) != 0) {
        delete g_pKD3DSprite;
        g_pKD3DSprite = nullptr;
    }

    if (g_pKD3DEffect) {
        g_pKD3DEffect->Destroy();
        delete g_pKD3DEffect;
    }
    g_pKD3DEffect = new KD3DEffect;
    // The effects decide the outcome: if they fail, so does the build. The occlusion queries are
    // created after them and only on success, and their own failure is not reported here.
    if (g_pKD3DEffect->Init(m_pd3dDevice) == 0) {
        InitOcclusionQuery();
        return 0;
    }
    g_pKD3DEffect->Destroy();
    delete g_pKD3DEffect;
    g_pKD3DEffect = nullptr;
    return -1;
    K_GUARD_END(u"KD3DInterface::BuildResource")
}

void KD3DInterface::ReleaseRenderTargets() {
    // Collects the addresses of the members, so that the loop clears the members themselves and
    // not copies of the pointers.
    KRenderTexture** targets[] = {&m_pSceneRT, &m_pTmpRT[0], &m_pTmpRT[1], &m_pDepthRT,
                                  &m_pMirrorRT[0], &m_pMirrorRT[1], &m_pMirrorRT[2]};
    for (KRenderTexture** t : targets) {
        // IsDestroyed covers a texture that was already taken down elsewhere. The pointer is then
        // dropped without a delete, so the object itself is not freed here.
        if (*t && !(*t)->IsDestroyed()) (*t)->Destroy();
        *t = nullptr;
    }
    for (GfxSurface*& s : m_vecRenderTargetStack) ReleaseRef(s);
    m_vecRenderTargetStack.Resize(0);
    ReleaseRef(m_pCurrentTargetSurface);
}

int KD3DInterface::ReleaseResource() {
    K_GUARD_BEGIN
    ReleaseFrontObjects();
    // No wait for the display driver to settle: the OpenGL device needs none,
    // so the rebuild goes straight on.
    ReleaseAllTextureResource();
    // The record outlives the release. Its path is emptied together with the texture, so it does
    // not name a file whose texture is gone.
    if (m_pFileTexture) {
        ReleaseRef(m_pFileTexture->m_pTexture);
        m_pFileTexture->m_strPath.Empty();
    }
    ReleaseRenderTargets();
    ReleaseAllSkelBufferResource();
    ReleaseDeviceAndDriver();
    // The adapter object is gone, so the stored capabilities no longer count as read; the next
    // shader or texture stage query goes through CheckCaps.
    m_bCapsRead = 0;
    return 0;
    K_GUARD_END(u"KD3DInterface::ReleaseResource")
}
