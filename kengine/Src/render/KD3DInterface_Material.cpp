// The texture cache and the material stages: texture resources become device
// textures on first use; materials become texture stages and render states
// of the current render-state record, which the pushing draws apply.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/CommonResource.h"
#include "core/FrameTimer.h"
#include "GfxImage.h"
#include "render/KD3DInterface.h"
#include "particles/KEmitterBase.h"
#include "core/KEngine.h"
#include "core/KException.h"
#include "scene/KLight.h"
#include "resources/KMaterial.h"
#include "particles/KParticle.h"
#include "core/KProperties.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "core/LogManager.h"
#include "PlatformPath.h"

using namespace Platform;

namespace {

constexpr const char16_t* kTextureSource = u"Src\\KD3DInterface_Texture";

CLogManager* Log() { return CLogManager::Instance(); }

template <class T>
void ReleaseRef(T*& p) {
    if (p) {
        T* q = p;
        p = nullptr;
        q->Release();
    }
}

GfxFormat TextureFormat(uint8_t code) {
    switch (code) {
        case eTexFormat_DXT1: return GfxFormat::DXT1;
        case eTexFormat_DXT3: return GfxFormat::DXT3;
        case eTexFormat_DXT5: return GfxFormat::DXT5;
        default: return GfxFormat::A8R8G8B8;
    }
}

bool IsTexture(KMaterial* m) { return m && m->IsKindOf(KRUNTIME_CLASS(KTexture)); }

// Copies a texture's level-0 texels (tightly packed rows) into a locked
// level. Never reads past the texels held or writes past the level.
uint32_t CopyLevel0(const GfxLockedRect& locked, GfxFormat format, uint32_t width, uint32_t height,
                    const uint8_t* texels, uint32_t texelBytes) {
    if (!locked.pBits || !texels || texelBytes == 0) return 0;
    const uint32_t rowBytes = GfxRowPitch(format, width);
    const uint32_t rows = GfxIsCompressed(format) ? (height + 3) / 4 : height;
    const uint32_t pitch = locked.Pitch > 0 ? uint32_t(locked.Pitch) : rowBytes;
    uint32_t copied = 0;
    for (uint32_t r = 0; r < rows && copied < texelBytes; ++r) {
        const uint32_t n = std::min(rowBytes, texelBytes - copied);
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(r) * pitch, texels + copied, n);
        copied += n;
    }
    return copied;
}

uint32_t AddressMode(int32_t mode) {
    if (mode == KTexture::ADDR_CLAMP) return GfxAddress::Clamp;
    if (mode == KTexture::ADDR_BORDERCOLOR) return GfxAddress::Border;
    return GfxAddress::Wrap;
}

void PlainTextureStage(SStageState& st) {
    st.m_dwColorOp = GfxTop::SelectArg1;
    st.m_dwColorArg1 = GfxTa::Texture;
    st.m_dwAlphaOp = GfxTop::SelectArg1;
    st.m_dwAlphaArg1 = GfxTa::Texture;
}

GfxMatrix Translation2D(float u, float v) {
    GfxMatrix m;
    m.m[2][0] = u;
    m.m[2][1] = v;
    return m;
}

// Rotation by roll about z, then pitch about x, then yaw about y (row vectors).
GfxMatrix YawPitchRoll(float yaw, float pitch, float roll) {
    GfxMatrix z, x, y;
    const float cz = std::cos(roll), sz = std::sin(roll);
    z.m[0][0] = cz; z.m[0][1] = sz; z.m[1][0] = -sz; z.m[1][1] = cz;
    const float cx = std::cos(pitch), sx = std::sin(pitch);
    x.m[1][1] = cx; x.m[1][2] = sx; x.m[2][1] = -sx; x.m[2][2] = cx;
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    y.m[0][0] = cy; y.m[0][2] = -sy; y.m[2][0] = sy; y.m[2][2] = cy;
    return GfxMultiply(GfxMultiply(z, x), y);
}

GfxMatrix RotateAbout(float yaw, float pitch, float roll, float u, float v) {
    return GfxMultiply(GfxMultiply(Translation2D(-u, -v), YawPitchRoll(yaw, pitch, roll)), Translation2D(u, v));
}

// Entry of the oscillation table for a rate and time: the truncated product
// taken modulo the table with a positive result, so a negative rate swings
// through the same table instead of indexing before it.
int32_t OscillationIndex(double x, int32_t size) {
    if (size <= 0 || !std::isfinite(x)) return 0;
    double m = std::fmod(std::trunc(x), double(size));
    if (m < 0) m += double(size);
    const int32_t i = int32_t(m);
    return i >= 0 && i < size ? i : 0;
}

float Pow5(float x) {
    const float x2 = x * x;
    const float x4 = x2 * x2;
    return x4 * x;
}

uint8_t ScaleByte(uint8_t b, float f) {
    const float v = float(b) * f;
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : uint8_t(v);
}

bool IsMultiStage(int kind) {
    return kind == eClassKind_Combiner || kind == eClassKind_TextureMap || kind == eClassKind_Elasticity ||
           kind == eClassKind_Rhythm;
}

KMaterial* Fetch(KMaterialProperity* property) {
    return property && !property->IsDestroyed() ? property->DirectGetResource() : nullptr;
}

// Counts the nesting of material set-ups: package data may name a material
// from inside its own chain, which must cost a log line, not the stack.
class SetupDepth {
public:
    explicit SetupDepth(int32_t& depth) : m_rDepth(depth) { ++m_rDepth; }
    ~SetupDepth() { --m_rDepth; }
    bool TooDeep() const {
        if (m_rDepth <= kMaxMaterialChainDepth) return false;
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KD3D:: material chain too deep\n");
        return true;
    }

private:
    int32_t& m_rDepth;
};

}  // namespace

// ---- the render-state record -------------------------------------------------------

void CRenderState::Init() {
    m_dwResetStart = uint32_t(kResetOffset());
    for (GfxLight& l : m_Lights) {
        l.Diffuse = GfxColorValue{};
        l.Specular = GfxColorValue{};
        l.Ambient = GfxColorValue{};
    }
}

void CRenderState::ResetFrom(const CRenderState& defaults) {
    const size_t start = kResetOffset();
    std::memcpy(reinterpret_cast<uint8_t*>(this) + start, reinterpret_cast<const uint8_t*>(&defaults) + start,
                sizeof(CRenderState) - start);
}

SStageState& KD3DInterface::Stage(uint32_t index) {
    if (m_pCurrentRenderState && index < kRenderStageCount) return m_pCurrentRenderState->m_Stages[index];
    m_OverflowStage = SStageState{};
    return m_OverflowStage;
}

int32_t KD3DInterface::NewStateInfo(uint32_t type) {
    if (m_dwStateInfoCount >= kStateInfoCount) return -1;
    SStateInfo& info = m_StateInfo[m_dwStateInfoCount];
    info.m_dwType = type;
    info.m_fXRate = info.m_fYRate = info.m_fZRate = info.m_fUOffset = info.m_fVOffset = 0.0f;
    info.m_vecpShift.Resize(0);
    info.m_pShiftState = nullptr;
    return int32_t(m_dwStateInfoCount++);
}

// ---- the texture cache ---------------------------------------------------------------

void KD3DInterface::SetTextureResource(KTexture* texture) {
    K_GUARD_BEGIN
    if (!texture || texture->m_nTextureHandle != -1 || !m_pd3dDevice) return;
    const GfxFormat format = TextureFormat(texture->m_byPixelFormat);
    const int kind = texture->GetClassKind();
    if (texture->m_nWidth <= 0 || texture->m_nHeight <= 0 || texture->m_nWidth > int32_t(kGfxMaxImageSide) ||
        texture->m_nHeight > int32_t(kGfxMaxImageSide))
        return;
    const uint32_t width = uint32_t(texture->m_nWidth), height = uint32_t(texture->m_nHeight);

    if (kind == eClassKind_CubeMap) {
        KCubeMap* cube = static_cast<KCubeMap*>(texture);
        if (!cube->IsReady() || cube->m_nMipLevels != 1) return;
        GfxCubeTexture* device = nullptr;
        if (GfxFailed(m_pd3dDevice->CreateCubeTexture(width, 1, 0, format, GfxPool::Managed, &device))) {
            Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Warning !!! SetCubeTextureResource error.\n");
            return;
        }
        uint32_t sum = 0;
        for (int face = 0; face < KCubeMap::kFaceCount && face < cube->m_pCubeFaceResName.Count(); ++face) {
            KMaterialProperity* p = cube->m_pCubeFaceResName[face];
            KMaterial* m = p && !p->IsDestroyed() ? p->GetResource() : nullptr;
            if (!IsTexture(m)) continue;
            KTexture* f = static_cast<KTexture*>(m);
            if (!f->m_pMipmap || f->m_nDataSize <= 0) continue;
            GfxLockedRect locked;
            if (GfxFailed(device->LockRect(uint32_t(face), 0, &locked, nullptr, 0))) continue;
            // A face of another size than the cube gives only the texels that fit.
            const uint32_t bytes = std::min<uint32_t>(uint32_t(f->m_nDataSize), GfxLevelBytes(format, width, width));
            CopyLevel0(locked, format, width, width, f->m_pMipmap, bytes);
            device->UnlockRect(uint32_t(face), 0);
            sum += uint32_t(f->m_nDataSize);
        }
        cube->m_nDataSize = int32_t(std::min<uint32_t>(sum, INT32_MAX));
        s_dwTextureBytes += sum;
        STextureEntry* entry = new STextureEntry{device, texture};
        const int32_t id = m_nNextCubeTextureId++;
        m_CubeTextureMap.InsertUniqueResize(id, entry);
        texture->m_nTextureHandle = id;
        return;
    }

    GfxTexture* device = nullptr;
    if (kind == eClassKind_RenderTexture) {
        if (GfxFailed(m_pd3dDevice->CreateTexture(width, height, 1, GfxUsage::RenderTarget, format, GfxPool::Default,
                                                  &device)))
            return;
    } else {
        if (!texture->m_pMipmap || texture->m_nDataSize <= 0) return;
        const uint32_t levels = uint32_t(std::clamp<int32_t>(texture->m_nMipLevels, 1, 16));
        if (GfxFailed(m_pd3dDevice->CreateTexture(width, height, levels, 0, format, GfxPool::Managed, &device)))
            return;
        GfxLockedRect locked;
        if (GfxSucceeded(device->LockRect(0, &locked, nullptr, 0))) {
            const uint32_t bytes =
                std::min<uint32_t>(uint32_t(texture->m_nDataSize), GfxLevelBytes(format, width, height));
            CopyLevel0(locked, format, width, height, texture->m_pMipmap, bytes);
            device->UnlockRect(0);
        }
        if (!s_bKeepData && !texture->m_bUseTex2Coord && texture->m_bReleaseAfterUpload) texture->ReleaseMipmap();
    }
    s_dwTextureBytes += uint32_t(std::max<int32_t>(texture->m_nDataSize, 0));
    STextureEntry* entry = new STextureEntry{device, texture};
    const int32_t id = m_nNextTextureId++;
    m_TextureMap.InsertUniqueResize(id, entry);
    texture->m_nTextureHandle = id;
    K_GUARD_END(u"KD3DInterface::SetTextureResource")
}

int KD3DInterface::UpdateTextureResource(KTexture* texture) {
    K_GUARD_BEGIN
    if (!texture) return -1;
    if (texture->m_nTextureHandle == -1) {
        SetTextureResource(texture);
        return 0;
    }
    STextureEntry** found = m_TextureMap.FindValue(texture->m_nTextureHandle);
    if (!found || (*found)->m_pOwner != texture || !(*found)->m_pTexture) return -1;
    GfxTexture* device = static_cast<GfxTexture*>((*found)->m_pTexture);
    if (device->IsCube()) return -1;
    const GfxFormat format = device->GetFormat();
    GfxLockedRect locked;
    GfxResult r = device->LockRect(0, &locked, nullptr, 0);
    if (GfxFailed(r)) return int(r);
    const uint32_t w = device->LevelWidth(0), h = device->LevelHeight(0);
    const uint32_t bytes =
        std::min<uint32_t>(uint32_t(std::max<int32_t>(texture->m_nDataSize, 0)), GfxLevelBytes(format, w, h));
    CopyLevel0(locked, format, w, h, texture->m_pMipmap, bytes);
    return int(device->UnlockRect(0));
    K_GUARD_END(u"KD3DInterface::UpdateTextureResource")
}

void KD3DInterface::ReleaseTextureResource(KTexture* texture) {
    K_GUARD_BEGIN
    if (!texture || texture->m_nTextureHandle == -1) return;
    const int kind = texture->GetClassKind();
    KHashMap<int32_t, STextureEntry*>* map = nullptr;
    if (kind == eClassKind_CubeMap) map = &m_CubeTextureMap;
    else if (kind == eClassKind_Texture || kind == eClassKind_RenderTexture) map = &m_TextureMap;
    if (!map) return;
    auto it = map->Find(texture->m_nTextureHandle);
    // An id the texture kept from a cache that has since been emptied names
    // someone else's entry now: leave that one alone.
    if (it.IsEnd() || it.Value()->m_pOwner != texture) return;
    const uint32_t bytes = uint32_t(std::max<int32_t>(texture->m_nDataSize, 0));
    s_dwTextureBytes = s_dwTextureBytes >= bytes ? s_dwTextureBytes - bytes : 0;
    STextureEntry* entry = it.Value();
    ReleaseRef(entry->m_pTexture);
    delete entry;
    map->Erase(it);
    K_GUARD_END(u"KD3DInterface::ReleaseTextureResource")
}

void KD3DInterface::ReleaseAllTextureResource() {
    K_GUARD_BEGIN
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->UnRegProperty();
    for (KHashMap<int32_t, STextureEntry*>* map : {&m_TextureMap, &m_CubeTextureMap}) {
        for (auto it = map->Begin(); !it.IsEnd(); it.Next()) {
            STextureEntry* entry = it.Value();
            ReleaseRef(entry->m_pTexture);
            if (entry->m_pOwner) entry->m_pOwner->m_nTextureHandle = -1;
            delete entry;
        }
        map->Clear();
    }
    m_nNextTextureId = 0;
    m_nNextCubeTextureId = 0;
    s_dwTextureBytes = 0;
    K_GUARD_END(u"KD3DInterface::ReleaseAllTextureResource")
}

GfxBaseTexture* KD3DInterface::FindDeviceTexture(const KTexture* texture) {
    if (!texture || texture->m_nTextureHandle == -1) return nullptr;
    const int kind = const_cast<KTexture*>(texture)->GetClassKind();
    KHashMap<int32_t, STextureEntry*>& map = kind == eClassKind_CubeMap ? m_CubeTextureMap : m_TextureMap;
    STextureEntry** found = map.FindValue(texture->m_nTextureHandle);
    return found && (*found)->m_pOwner == texture ? (*found)->m_pTexture : nullptr;
}

int KD3DInterface::GetTextureResource(KTexture* texture, uint32_t stage) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    auto clear = [&]() {
        st.m_pTexture = nullptr;
        st.m_bUseCube = 0;
        return -1;
    };
    if (!texture) return clear();
    if (texture->m_nTextureHandle == -1) SetTextureResource(texture);
    GfxBaseTexture* device = FindDeviceTexture(texture);
    if (!device) return clear();
    if (texture->GetClassKind() == eClassKind_CubeMap) {
        st.m_pCubeTexture = device;
        st.m_bUseCube = 1;
    } else {
        st.m_pTexture = device;
        st.m_bUseCube = 0;
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::GetTextureResource")
}

int KD3DInterface::SetTextureFromFile(const char16_t* path) {
    K_GUARD_BEGIN
    if (!m_pFileTexture || !m_pd3dDevice || !path) return -1;
    if (!m_pFileTexture->m_pTexture || m_pFileTexture->m_strPath != path) {
        ReleaseRef(m_pFileTexture->m_pTexture);
        m_pFileTexture->m_strPath.Empty();
        GfxTexture* texture = nullptr;
        if (GfxFailed(GfxCreateTextureFromFile(*m_pd3dDevice, ResolveGamePath(std::u16string_view(path)), &texture)))
            return -1;
        m_pFileTexture->m_pTexture = texture;
        m_pFileTexture->m_strPath = path;
    }
    m_pd3dDevice->SetTexture(0, m_pFileTexture->m_pTexture);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::SelectArg1);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::SelectArg1);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::ColorArg1, GfxTa::Texture);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::AlphaArg1, GfxTa::Texture);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTextureFromFile")
}

// ---- material set-ups ------------------------------------------------------------------

int KD3DInterface::SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) {
    K_GUARD_BEGIN
    (void)context;
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return -1;
    KMaterial* use = material;
    if (m_bShowWhite)
        use = substitute ? substitute : CCommonResource::GetMaterial(CCommonResource::s_pLineMaterial);
    else if (m_bShowWire)
        use = CCommonResource::GetMaterial(CCommonResource::s_pTerrainOverlayMaterial);
    m_dwStateInfoCount = 0;
    rs->m_dwHighestStage = 0;
    if (!use) return -1;
    if (!use->m_bAcceptLight) {
        m_byMaterialAcceptLight = 0;
        rs->m_bLighting = 0;
        rs->m_bTextureFactorStage = 0;
    }
    uint32_t* s = &rs->m_dwHighestStage;
    switch (use->GetClassKind()) {
        case eClassKind_TextureAnim: return SetTextureAnimState(static_cast<KTextureAnim*>(use), s);
        case eClassKind_CubeMap:
            if (static_cast<KCubeMap*>(use)->QueryCubeTexture() != 0) return -1;
            [[fallthrough]];
        case eClassKind_Texture:
        case eClassKind_RenderTexture: {
            KTexture* texture = static_cast<KTexture*>(use);
            ApplyTextureBlendState(texture);
            PlainTextureStage(Stage(0));
            SetTextureStage(texture, s, -1);
            return 0;
        }
        case eClassKind_Combiner: return SetCombinerStage(static_cast<KCombiner*>(use), s);
        case eClassKind_TextureMap: return SetTextureMapStage(static_cast<KTextureMap*>(use), s);
        case eClassKind_Elasticity: return SetElasticityStage(static_cast<KElasticity*>(use), s);
        case eClassKind_ColorMap: return SetColorMapState(static_cast<KColorMap*>(use), s);
        case eClassKind_Rhythm: return SetRhythmState(static_cast<KRhythm*>(use), s);
        default: return -1;
    }
    K_GUARD_END(u"KD3DInterface::SetCurrentState")
}

int KD3DInterface::SetTextureStage(KTexture* texture, uint32_t* stage, int32_t stateInfo) {
    K_GUARD_BEGIN
    SStageState& st = Stage(*stage);
    st.m_bTransform = 0;
    if (!texture) return GetTextureResource(nullptr, *stage);
    st.m_dwTexCoordIndex = texture->m_bUseTex2Coord ? 1 : 0;
    if (stateInfo >= 0) SetStateInfo(*stage, stateInfo);
    st.m_dwAddressU = AddressMode(texture->m_nUAddressMode);
    st.m_dwAddressV = AddressMode(texture->m_nVAddressMode);
    return GetTextureResource(texture, *stage);
    K_GUARD_END(u"KD3DInterface::SetTextureStage")
}

void KD3DInterface::ApplyTextureBlendState(KTexture* texture) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs || !texture) return;
    rs->m_bAlphaTest = texture->m_bMask ? 1 : 0;
    if (texture->m_bMask) rs->m_dwAlphaRef = uint32_t(texture->m_nAlphaRef) & 0xFF;
    auto blend = [&](uint32_t on, uint32_t src, uint32_t dst) {
        rs->m_bAlphaBlend = on;
        rs->m_dwSrcBlend = src;
        rs->m_dwDestBlend = dst;
    };
    switch (texture->m_nBlendingType) {
        case 1: blend(1, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha); break;
        case 2: blend(1, GfxBlend::One, GfxBlend::One); break;
        case 3: blend(1, GfxBlend::SrcAlpha, GfxBlend::One); break;
        case 4: blend(1, GfxBlend::Zero, GfxBlend::SrcAlpha); break;
        case 5: blend(1, GfxBlend::Zero, GfxBlend::SrcColor); break;
        default: blend(0, GfxBlend::One, GfxBlend::Zero); break;
    }
    if (rs->m_TextureFactor.a != 255) {
        if (!rs->m_bAlphaBlend) blend(1, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha);
        else if (rs->m_dwSrcBlend == GfxBlend::One) rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
    }
    rs->m_bTwoSided = texture->m_bTwoSide ? 1 : 0;
    K_GUARD_END(u"KD3DInterface::ApplyTextureBlendState")
}

void KD3DInterface::SetStateInfo(uint32_t stage, int32_t stateInfo) {
    K_GUARD_BEGIN
    if (stateInfo < 0 || uint32_t(stateInfo) >= kStateInfoCount) return;
    SStateInfo& info = m_StateInfo[stateInfo];
    SStageState& st = Stage(stage);
    const double t = GetElapsedSeconds();
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    st.m_matTexture = GfxMatrix::Identity();
    switch (info.m_dwType) {
        case eStateInfo_Shift:
            st.m_matTexture = Translation2D(float(info.m_fXRate * t), float(info.m_fYRate * t));
            break;
        case eStateInfo_Rotation:
            st.m_matTexture = RotateAbout(float(info.m_fYRate * t), float(info.m_fXRate * t), float(info.m_fZRate * t),
                                          info.m_fUOffset, info.m_fVOffset);
            break;
        case eStateInfo_Oscillation: {
            const int32_t n = m_nOscillationTableSize;
            const float* table = m_fOscillationTable;
            if (n <= 0) break;
            const float yaw = table[OscillationIndex(info.m_fXRate * t, n)];
            const float pitch = table[OscillationIndex(info.m_fYRate * t, n)];
            const float roll = table[OscillationIndex(info.m_fZRate * t, n)];
            st.m_matTexture = RotateAbout(yaw, pitch, roll, info.m_fUOffset, info.m_fVOffset);
            break;
        }
        case eStateInfo_EnvMap: {
            st.m_dwTransformFlags = GfxTtf::Count3;
            st.m_dwTexCoordIndex = GfxTci::CameraSpacePosition;
            GfxMatrix world, view, inverse;
            if (m_pd3dDevice) {
                m_pd3dDevice->GetTransform(GfxTransform::World, &world);
                m_pd3dDevice->GetTransform(GfxTransform::View, &view);
            }
            if (GfxInverse(GfxMultiply(world, view), &inverse)) st.m_matTexture = inverse;
            break;
        }
        case eStateInfo_GlossMap:
            st.m_dwTransformFlags = GfxTtf::Count3;
            st.m_dwTexCoordIndex = GfxTci::CameraSpaceReflectionVector;
            break;
        case eStateInfo_ShiftControl: {
            SShiftControlState* state = info.m_pShiftState;
            const int32_t count = info.m_vecpShift.Count();
            if (!state || count == 0) break;
            if (state->m_nCurrentSegment < 0 || state->m_nCurrentSegment >= count) {
                state->m_dSegmentStart = t;
                state->m_nCurrentSegment = 0;
            }
            KAxisShiftRate* key = info.m_vecpShift[state->m_nCurrentSegment];
            if (!key) break;
            if (t >= state->m_dSegmentStart + key->m_fDuration) {
                state->m_nCurrentSegment = (state->m_nCurrentSegment + 1) % count;
                state->m_dSegmentStart = t;
                key = info.m_vecpShift[state->m_nCurrentSegment];
                if (!key) break;
            }
            double uRate = key->m_fXAxisRate, vRate = key->m_fYAxisRate;
            if (state->m_nCurrentSegment != count - 1 && key->m_fDuration > 0.0) {
                KAxisShiftRate* next = info.m_vecpShift[state->m_nCurrentSegment + 1];
                if (next) {
                    const double s = (t - state->m_dSegmentStart) / key->m_fDuration;
                    uRate = next->m_fXAxisRate * s + key->m_fXAxisRate * (1.0 - s);
                    vRate = next->m_fYAxisRate * s + key->m_fYAxisRate * (1.0 - s);
                }
            }
            state->m_fUOffset += float(uRate * (t - state->m_dLastUpdate));
            state->m_fVOffset += float(vRate * (t - state->m_dLastUpdate));
            st.m_matTexture = Translation2D(state->m_fUOffset, state->m_fVOffset);
            state->m_dLastUpdate = t;
            break;
        }
        default: break;
    }
    K_GUARD_END(u"KD3DInterface::SetStateInfo")
}

int KD3DInterface::SetTextureAnimState(KTextureAnim* anim, uint32_t* stage) {
    K_GUARD_BEGIN
    if (!anim || anim->m_vcepTextureAnim.Count() == 0) return -1;
    KTexture* texture = anim->GetCurrentTextrue();
    if (texture && texture->GetClassKind() == eClassKind_Texture &&
        anim->m_nCurrentFrame < anim->m_vcepTextureAnim.Count()) {
        ApplyTextureBlendState(texture);
        PlainTextureStage(Stage(*stage));
        SetTextureStage(texture, stage, -1);
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTextureAnimState")
}

int KD3DInterface::SetTextureMapStage(KTextureMap* map, uint32_t* stage) {
    K_GUARD_BEGIN
    KMaterial* m = map ? Fetch(map->m_pCubeMapProp) : nullptr;
    if (!m || m->GetClassKind() != eClassKind_CubeMap) return -1;
    KCubeMap* cube = static_cast<KCubeMap*>(m);
    if (cube->QueryCubeTexture() != 0) return -1;
    ApplyTextureBlendState(cube);
    auto environment = [&](uint32_t type) {
        PlainTextureStage(Stage(*stage));
        SetTextureStage(cube, stage, NewStateInfo(type));
        return 0;
    };
    if (map->m_nMapType == KTextureMap::ELASTICITY_ENVMAP) return environment(eStateInfo_EnvMap);
    if (map->m_nMapType != KTextureMap::ELASTICITY_GLOSS) return 0;

    KMaterial* baseMaterial = map->m_strTexture.Count() > 0 ? Fetch(map->m_strTexture[0]) : nullptr;
    if (!IsTexture(baseMaterial)) return environment(eStateInfo_GlossMap);
    KTexture* base = static_cast<KTexture*>(baseMaterial);
    KMaterial* glossMaterial = map->m_strTexture.Count() > 1 ? Fetch(map->m_strTexture[1]) : nullptr;
    KTexture* gloss = IsTexture(glossMaterial) ? static_cast<KTexture*>(glossMaterial) : nullptr;
    const uint32_t limit = GetMaxTextureStage();
    const uint32_t s0 = *stage;
    if (!(gloss && s0 + 2 >= limit)) {
        const bool environmentStep = !(s0 + 1 >= limit);
        if (gloss) {
            PlainTextureStage(Stage(*stage));
            SetTextureStage(gloss, stage, -1);
            ++*stage;
        }
        if (environmentStep) {
            SStageState& st = Stage(*stage);
            st.m_dwColorOp = GfxTop::Modulate;
            st.m_dwColorArg1 = GfxTa::Current;
            st.m_dwColorArg2 = GfxTa::Texture;
            st.m_dwAlphaOp = GfxTop::SelectArg1;
            st.m_dwAlphaArg1 = GfxTa::Current;
            SetTextureStage(cube, stage, NewStateInfo(eStateInfo_GlossMap));
            ++*stage;
        }
    }
    SStageState& last = Stage(*stage);
    last.m_dwColorOp = GfxTop::Add;
    last.m_dwColorArg1 = GfxTa::Current;
    last.m_dwColorArg2 = GfxTa::Texture;
    last.m_dwAlphaOp = GfxTop::SelectArg1;
    last.m_dwAlphaArg1 = GfxTa::Texture;
    ApplyTextureBlendState(base);
    SetTextureStage(base, stage, -1);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTextureMapStage")
}

int KD3DInterface::SetMaterialBase(KMaterial* base, uint32_t* stage, bool forElasticity) {
    if (!base) return -1;
    // Colour maps and rhythms build on animations, combiners, texture maps
    // and elasticities; an elasticity builds on animations, combiners,
    // texture maps, colour maps and rhythms. Anything else must be a texture.
    switch (base->GetClassKind()) {
        case eClassKind_TextureAnim: return SetTextureAnimState(static_cast<KTextureAnim*>(base), stage);
        case eClassKind_Combiner: return SetCombinerStage(static_cast<KCombiner*>(base), stage);
        case eClassKind_TextureMap: return SetTextureMapStage(static_cast<KTextureMap*>(base), stage);
        case eClassKind_Elasticity:
            if (!forElasticity) return SetElasticityStage(static_cast<KElasticity*>(base), stage);
            break;
        case eClassKind_ColorMap:
            if (forElasticity) return SetColorMapState(static_cast<KColorMap*>(base), stage);
            break;
        case eClassKind_Rhythm:
            if (forElasticity) return SetRhythmState(static_cast<KRhythm*>(base), stage);
            break;
        default: break;
    }
    if (!IsTexture(base)) return -1;
    KTexture* texture = static_cast<KTexture*>(base);
    ApplyTextureBlendState(texture);
    PlainTextureStage(Stage(*stage));
    SetTextureStage(texture, stage, -1);
    return 0;
}

int KD3DInterface::SetColorMapState(KColorMap* map, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!map || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    const int result = SetMaterialBase(Fetch(map->m_pTextureProp), stage, false);
    rs->m_TextureFactor.r = map->m_oColor.r;
    rs->m_TextureFactor.g = map->m_oColor.g;
    rs->m_TextureFactor.b = map->m_oColor.b;
    ++*stage;
    SStageState& st = Stage(*stage);
    st.m_dwColorArg1 = GfxTa::Current;
    st.m_dwColorArg2 = GfxTa::TFactor;
    st.m_dwColorOp = GfxTop::DotProduct3;
    rs->m_bColorStageTaken = 1;
    return result;
    K_GUARD_END(u"KD3DInterface::SetColorMapState")
}

int KD3DInterface::SetRhythmState(KRhythm* rhythm, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rhythm || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    const int result = SetMaterialBase(Fetch(rhythm->m_pTextureProp), stage, false);
    const double t = CFrameTimer::Instance()->m_dTotalTime;
    KColor& factor = rs->m_TextureFactor;
    float f = 0.0f;
    bool scale = false;
    auto phase = [&]() {
        float p = float(t / double(rhythm->m_fCycleTime));
        return p - std::trunc(p);
    };
    switch (rhythm->m_nTypeMode) {
        case KRhythm::ERHYTHMTYPE_NONE: return result;
        case KRhythm::ERHYTHMTYPE_SMOOTH: {
            if (rs->m_bColorStageTaken || rhythm->m_fCycleTime <= 0.1f) return -1;
            const float p = phase();
            f = p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
            scale = true;
            break;
        }
        case KRhythm::ERHYTHMTYPE_IMPULSE: {
            if (rs->m_bColorStageTaken || rhythm->m_fCycleTime <= 0.1f) return -1;
            const float p = phase();
            if (p < 0.3f || p > 0.9f) {
                factor = KColor{255, 0, 0, 0};
            } else {
                f = p <= 0.5f ? Pow5((p - 0.3f) / 0.19999999f) : 1.0f - (p - 0.5f) / 0.39999998f;
                scale = true;
            }
            break;
        }
        case KRhythm::ERHYTHMTYPE_BLINK: {
            if (rs->m_bColorStageTaken || !rhythm->m_bBlinkActive) return result;
            const float q = rhythm->m_fCycleTime != 0.0f
                                ? float((t - double(rhythm->m_fBlinkStart)) / double(rhythm->m_fCycleTime))
                                : 2.0f;
            if (q > 1.0f) {
                rhythm->m_bBlinkActive = 0;
                factor = KColor{255, 0, 0, 0};
            } else {
                f = q <= 0.2f ? Pow5(q / 0.2f) : 1.0f - (q - 0.2f) / 0.8f;
                scale = true;
            }
            break;
        }
        default: return -1;
    }
    if (scale) {
        factor.r = ScaleByte(rhythm->m_oColor.r, f);
        factor.g = ScaleByte(rhythm->m_oColor.g, f);
        factor.b = ScaleByte(rhythm->m_oColor.b, f);
    }
    ++*stage;
    SStageState& st = Stage(*stage);
    st.m_dwColorArg1 = GfxTa::Current;
    st.m_dwColorArg2 = GfxTa::TFactor;
    st.m_dwAlphaArg1 = GfxTa::Current;
    st.m_dwAlphaArg2 = GfxTa::TFactor;
    st.m_dwColorOp = GfxTop::Add;
    st.m_dwAlphaOp = GfxTop::Modulate;
    rs->m_bColorStageTaken = 1;
    return result;
    K_GUARD_END(u"KD3DInterface::SetRhythmState")
}

int KD3DInterface::SetElasticityStage(KElasticity* elasticity, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!elasticity || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    const int result = SetMaterialBase(Fetch(elasticity->m_pTextureProp), stage, true);
    auto record = [&](uint32_t type, bool all) {
        const int32_t index = NewStateInfo(type);
        if (index < 0) return;
        SStateInfo& info = m_StateInfo[index];
        info.m_fXRate = elasticity->m_fXAxisRate;
        info.m_fYRate = elasticity->m_fYAxisRate;
        if (all) {
            info.m_fZRate = elasticity->m_fZAxisRate;
            info.m_fUOffset = elasticity->m_fUOffset;
            info.m_fVOffset = elasticity->m_fVOffset;
        }
        if (type == eStateInfo_ShiftControl) {
            info.m_vecpShift = elasticity->m_vecpShift;
            info.m_pShiftState = elasticity->m_pShiftState;
        }
        SetStateInfo(*stage, index);
    };
    switch (elasticity->m_nTypeMode) {
        case KElasticity::ELASTICITY_NONE: return result;
        case KElasticity::ELASTICITY_SHIFT: record(eStateInfo_Shift, false); break;
        case KElasticity::ELASTICITY_ROTATION: record(eStateInfo_Rotation, true); break;
        case KElasticity::ELASTICITY_OSCILLATION: record(eStateInfo_Oscillation, true); break;
        case KElasticity::ELASTICITY_WIRE: rs->m_dwFillMode = GfxFill::Wireframe; break;
        case KElasticity::ELASTICITY_SHIFTCONTROLL: record(eStateInfo_ShiftControl, false); break;
        default: return -1;
    }
    return result;
    K_GUARD_END(u"KD3DInterface::SetElasticityStage")
}

int KD3DInterface::CombinerInput(KMaterial* material, uint32_t* stage) {
    switch (material->GetClassKind()) {
        case eClassKind_Combiner: return SetCombinerStage(static_cast<KCombiner*>(material), stage);
        case eClassKind_TextureMap: return SetTextureMapStage(static_cast<KTextureMap*>(material), stage);
        case eClassKind_Elasticity: return SetElasticityStage(static_cast<KElasticity*>(material), stage);
        case eClassKind_ColorMap: return SetColorMapState(static_cast<KColorMap*>(material), stage);
        case eClassKind_Rhythm: return SetRhythmState(static_cast<KRhythm*>(material), stage);
        default: return -1;
    }
}

int KD3DInterface::SetCombinerStage(KCombiner* combiner, uint32_t* stage) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!combiner || !rs) return -1;
    SetupDepth depth(m_nSetupDepth);
    if (depth.TooDeep()) return -1;
    KMaterial* a = Fetch(combiner->m_pInputProp1);
    KMaterial* b = Fetch(combiner->m_pInputProp2);
    if (!a || !b) return -1;
    const bool swap = !IsMultiStage(a->GetClassKind()) && IsMultiStage(b->GetClassKind());
    KMaterial* first = swap ? b : a;
    KMaterial* second = swap ? a : b;

    // One input at the running stage: its own set-up for the materials that
    // build stages of their own, else a texture (or animation) with the
    // combiner's pre-stage operation.
    auto input = [&](KMaterial* m, bool applyBlend, int line) {
        const int kind = m->GetClassKind();
        if (IsMultiStage(kind) || kind == eClassKind_ColorMap) {
            CombinerInput(m, stage);
            return;
        }
        SStageState& st = Stage(*stage);
        st.m_dwColorArg1 = GfxTa::Texture;
        st.m_dwAlphaOp = GfxTop::SelectArg1;
        st.m_dwAlphaArg1 = GfxTa::Texture;
        switch (combiner->m_nPreStageOperation) {
            case 0: st.m_dwColorOp = GfxTop::SelectArg1; break;
            case 1: st.m_dwColorOp = GfxTop::Add; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 2: st.m_dwColorOp = GfxTop::Modulate; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 3: st.m_dwColorOp = GfxTop::DotProduct3; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 4: st.m_dwColorOp = GfxTop::AddSigned; st.m_dwColorArg2 = GfxTa::TFactor; break;
            case 5: st.m_dwColorOp = GfxTop::Modulate2x; st.m_dwColorArg2 = GfxTa::Diffuse; break;
            default: break;
        }
        if (*stage == 0 && rs->m_Stages[0].m_dwColorArg2 == GfxTa::TFactor && !rs->m_bAlphaBlend)
            rs->m_dwStageZeroOwner = 1;
        if (kind == eClassKind_TextureAnim) {
            SetTextureAnimState(static_cast<KTextureAnim*>(m), stage);
            return;
        }
        if (!IsTexture(m)) K_FATAL_ASSERT(kTextureSource, line, u"Unsupport Combiner Arg!");
        KTexture* texture = static_cast<KTexture*>(m);
        if (kind == eClassKind_CubeMap) SetTextureStage(texture, stage, NewStateInfo(eStateInfo_EnvMap));
        else SetTextureStage(texture, stage, -1);
        if (applyBlend) ApplyTextureBlendState(texture);
    };

    const uint32_t s0 = *stage;
    input(first, !swap, 889);
    const bool firstSeveral = *stage - s0 > 0;
    ++*stage;
    const uint32_t s1 = *stage;
    input(second, swap, 945);
    const bool secondSeveral = *stage - s1 > 0;

    SStageState& st = Stage(*stage);
    st.m_dwColorArg1 = GfxTa::Current;
    st.m_dwColorArg2 = GfxTa::Texture;
    st.m_dwAlphaArg1 = GfxTa::Current;
    st.m_dwAlphaArg2 = GfxTa::Texture;
    const bool x4 = combiner->m_bMod4X_AddSig2X != 0, x2 = combiner->m_bMod2X_AddSig != 0;
    switch (combiner->m_nStageOperation) {
        case KCombiner::STAGE_OP_MODULATE:
            st.m_dwColorOp = x4 ? GfxTop::Modulate4x : x2 ? GfxTop::Modulate2x : GfxTop::Modulate;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_ADD:
            st.m_dwColorOp = x4 ? GfxTop::AddSigned2x : x2 ? GfxTop::AddSigned : GfxTop::Add;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_SUBTRACT:
            st.m_dwColorOp = GfxTop::Subtract;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_BLENDTEXTUREALPHA:
            st.m_dwColorArg1 = GfxTa::Texture;
            st.m_dwColorArg2 = GfxTa::Current;
            st.m_dwColorOp = GfxTop::BlendTextureAlpha;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_DOTPRODUCT:
            st.m_dwColorOp = GfxTop::DotProduct3;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_MASK:
            st.m_dwColorOp = GfxTop::SelectArg1;
            st.m_dwAlphaOp = GfxTop::Modulate;
            break;
        case KCombiner::STAGE_OP_COMPLEMENT:
            st.m_dwColorArg1 = GfxTa::Texture;
            st.m_dwColorArg2 = GfxTa::Current;
            st.m_dwAlphaArg1 = GfxTa::Texture;
            st.m_dwAlphaArg2 = GfxTa::Current;
            st.m_dwColorOp = GfxTop::BlendTextureAlpha;
            st.m_dwAlphaOp = GfxTop::Add;
            break;
        case KCombiner::STAGE_OP_BLENDCURRENTALPHA:
            st.m_dwColorOp = GfxTop::BlendCurrentAlpha;
            st.m_dwAlphaOp = GfxTop::Add;
            break;
        default: break;  // 3: the stage keeps its arguments only
    }
    if (secondSeveral && firstSeveral)
        K_FATAL_ASSERT(kTextureSource, 1022, u"Not support combine 2 Multi-Stage material!");
    return 0;
    K_GUARD_END(u"KD3DInterface::SetCombinerStage")
}

int KD3DInterface::SetParticleState(KEmitterBase* emitter) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return -1;
    m_dwStateInfoCount = 0;
    rs->m_dwHighestStage = 0;
    SetDiffuseStage(1, GfxTop::Modulate);
    KMaterial* material = emitter ? Fetch(emitter->m_pMaterialProp) : nullptr;
    if (!material) return -1;
    KEmitter* def = emitter->m_pEmitter;
    uint32_t* s = &rs->m_dwHighestStage;
    switch (material->GetClassKind()) {
        case eClassKind_TextureAnim:
        case eClassKind_Texture: {
            KTexture* texture = material->GetClassKind() == eClassKind_Texture
                                    ? static_cast<KTexture*>(material)
                                    : static_cast<KTextureAnim*>(material)->GetCurrentTextrue();
            rs->m_bAlphaBlend = 1;
            rs->m_bTwoSided = texture && texture->m_bTwoSide ? 1 : 0;
            rs->m_bAlphaTest = def && def->m_bAlphaTest ? 1 : 0;
            if (def) rs->m_dwAlphaRef = uint32_t(def->m_nAlphaRef) & 0xFF;
            SStageState& st = Stage(0);
            st.m_dwColorOp = GfxTop::Modulate;
            st.m_dwColorArg1 = GfxTa::Texture;
            st.m_dwColorArg2 = GfxTa::Diffuse;
            st.m_dwAlphaOp = GfxTop::Modulate;
            st.m_dwAlphaArg1 = GfxTa::Texture;
            st.m_dwAlphaArg2 = GfxTa::Diffuse;
            SetTextureStage(texture, s, -1);
            break;
        }
        case eClassKind_CubeMap: {
            KCubeMap* cube = static_cast<KCubeMap*>(material);
            if (cube->QueryCubeTexture() != 0) return -1;
            ApplyTextureBlendState(cube);
            PlainTextureStage(Stage(*s));
            SetTextureStage(cube, s, -1);
            break;
        }
        case eClassKind_Combiner: SetCombinerStage(static_cast<KCombiner*>(material), s); break;
        case eClassKind_TextureMap: SetTextureMapStage(static_cast<KTextureMap*>(material), s); break;
        case eClassKind_Elasticity: SetElasticityStage(static_cast<KElasticity*>(material), s); break;
        default: return -1;
    }
    if (def && def->m_bUseD3DBlendMode) {
        rs->m_dwSrcBlend = uint32_t(def->m_nSourceBlendMode);
        rs->m_dwDestBlend = uint32_t(def->m_nDestBlendMode);
    } else if (def) {
        static const uint32_t kStyles[7][2] = {
            {GfxBlend::One, GfxBlend::Zero},         {GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
            {GfxBlend::DestColor, GfxBlend::SrcColor}, {GfxBlend::One, GfxBlend::One},
            {GfxBlend::One, GfxBlend::InvSrcAlpha},  {GfxBlend::Zero, GfxBlend::InvSrcColor},
            {GfxBlend::One, GfxBlend::InvSrcColor},
        };
        if (def->m_nDrawStyle >= 0 && def->m_nDrawStyle < 7) {
            rs->m_dwSrcBlend = kStyles[def->m_nDrawStyle][0];
            rs->m_dwDestBlend = kStyles[def->m_nDrawStyle][1];
        }
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::SetParticleState")
}

int KD3DInterface::SetLensFlareState(KTexture** texture, uint32_t additive) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return -1;
    rs->m_dwDestBlend = additive ? GfxBlend::One : GfxBlend::InvSrcAlpha;
    rs->m_bLighting = 0;
    rs->m_bAlphaTest = 0;
    rs->m_bTwoSided = 0;
    rs->m_bAlphaBlend = 1;
    rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
    SStageState& st = Stage(0);
    st.m_dwColorOp = GfxTop::Modulate;
    st.m_dwColorArg1 = GfxTa::Texture;
    st.m_dwColorArg2 = GfxTa::Diffuse;
    st.m_dwAlphaOp = GfxTop::Modulate;
    st.m_dwAlphaArg1 = GfxTa::Texture;
    st.m_dwAlphaArg2 = GfxTa::Diffuse;
    st.m_bTransform = 0;
    st.m_dwTexCoordIndex = 0;
    st.m_dwAddressU = GfxAddress::Wrap;
    st.m_dwAddressV = GfxAddress::Wrap;
    const int result = GetTextureResource(texture ? *texture : nullptr, 0);
    rs->m_dwHighestStage = 0;
    return result;
    K_GUARD_END(u"KD3DInterface::SetLensFlareState")
}

int KD3DInterface::SetTransitionState(uint32_t skip, KMaterial* material, int32_t blendType, uint8_t alpha) {
    K_GUARD_BEGIN
    (void)material;
    CRenderState* rs = m_pCurrentRenderState;
    if (skip || !rs) return 0;
    switch (blendType) {
        case 0: rs->m_dwSrcBlend = GfxBlend::SrcAlpha; rs->m_dwDestBlend = GfxBlend::InvSrcAlpha; break;
        case 1: rs->m_dwSrcBlend = GfxBlend::One; rs->m_dwDestBlend = GfxBlend::One; break;
        case 2: rs->m_dwSrcBlend = GfxBlend::SrcAlpha; rs->m_dwDestBlend = GfxBlend::One; break;
        default: break;
    }
    rs->m_bAlphaBlend = 1;
    rs->m_dwAlphaRef = uint32_t(double(alpha) / 255.0 * double(rs->m_dwAlphaRef)) & 0xFF;
    SStageState& st = Stage(0);
    st.m_dwAlphaOp = GfxTop::Modulate;
    st.m_dwAlphaArg1 = GfxTa::Texture;
    st.m_dwAlphaArg2 = GfxTa::Diffuse;
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTransitionState")
}

// ---- material transforms -------------------------------------------------------------

void KD3DInterface::SetMaterialShift(float u, float v, uint32_t stage, uint32_t compose) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    st.m_matTexture = compose ? GfxMultiply(Translation2D(u, v), st.m_matTexture) : Translation2D(u, v);
    K_GUARD_END(u"KD3DInterface::SetMaterialShift")
}

void KD3DInterface::SetMaterialRotate(float pitch, float yaw, float roll, float centerU, float centerV,
                                      uint32_t stage) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    st.m_matTexture = RotateAbout(yaw, pitch, roll, centerU, centerV);
    K_GUARD_END(u"KD3DInterface::SetMaterialRotate")
}

void KD3DInterface::SetMaterialScale(float uScale, float vScale, float wScale, float factor, uint32_t stage) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    st.m_bTransform = 1;
    st.m_dwTransformFlags = GfxTtf::Count2;
    GfxMatrix scaling;
    scaling.m[0][0] = uScale == 0.0f ? 10000.0f : 1.0f / uScale;
    scaling.m[1][1] = vScale == 0.0f ? 10000.0f : 1.0f / vScale;
    scaling.m[2][2] = wScale == 0.0f ? 10000.0f : 1.0f / wScale;
    st.m_matTexture =
        GfxMultiply(scaling, Translation2D((uScale * 0.5f - 0.5f) * factor, vScale * 0.5f - 0.5f));
    K_GUARD_END(u"KD3DInterface::SetMaterialScale")
}

// ---- lights and switches of the record --------------------------------------------------

namespace {
GfxColorValue Scaled(const KColorValue& c, float scale) { return GfxColorValue{c.r * scale, c.g * scale, c.b * scale, c.a}; }

void CopyGeometry(GfxLight& l, const KLight& light) {
    l.Type = uint32_t(light.m_nLightType);
    l.Position = GfxVector3{light.m_Pos.x, light.m_Pos.y, light.m_Pos.z};
    l.Direction = GfxVector3{light.m_vDirection.x, light.m_vDirection.y, light.m_vDirection.z};
    l.Range = light.m_fRange;
    l.Falloff = light.m_fFalloff;
    l.Attenuation0 = light.m_fAttenuation0;
    l.Attenuation1 = light.m_fAttenuation1;
    l.Attenuation2 = light.m_fAttenuation2;
    l.Theta = light.m_fTheta;
    l.Phi = light.m_fPhi;
}
}  // namespace

void KD3DInterface::AddLight(KLight* light) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs || !light) return;
    if (light->m_nLightType == KLight::LIGHT_POINT && g_pKEngine && !g_pKEngine->m_bDynamicLight) return;
    // The record holds eight lights; more are not drawn.
    if (rs->m_dwLightCount >= kRenderLightCount) return;
    GfxLight& l = rs->m_Lights[rs->m_dwLightCount];
    CopyGeometry(l, *light);
    l.Diffuse = Scaled(light->m_oCurDiffuse, m_fLightScale);
    l.Specular = Scaled(light->m_oCurSpecular, m_fLightScale);
    l.Ambient = Scaled(light->m_oCurAmbient, m_fLightScale);
    ++rs->m_dwLightCount;
    if (rs->m_bLightAmbientAdd) {
        const KColor& tint = rs->m_LightAmbientColor;
        l.Ambient.r = std::min(1.0f, l.Ambient.r + float(tint.r) / 255.0f * m_fLightScale);
        l.Ambient.g = std::min(1.0f, l.Ambient.g + float(tint.g) / 255.0f * m_fLightScale);
        l.Ambient.b = std::min(1.0f, l.Ambient.b + float(tint.b) / 255.0f * m_fLightScale);
    }
    K_GUARD_END(u"KD3DInterface::AddLight")
}

void KD3DInterface::AddAmbientLight(KLight* light) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs || !light || rs->m_dwLightCount >= kRenderLightCount) return;
    GfxLight& l = rs->m_Lights[rs->m_dwLightCount];
    CopyGeometry(l, *light);
    l.Diffuse = GfxColorValue{};
    l.Specular = GfxColorValue{};
    const KColorValue& a = light->m_oCurAmbient;
    const KColorValue& d = light->m_oCurDiffuse;
    l.Ambient = GfxColorValue{(a.r + d.r) * 0.5f, (a.g + d.g) * 0.5f, (a.b + d.b) * 0.5f, (a.a + d.a) * 0.5f};
    ++rs->m_dwLightCount;
    K_GUARD_END(u"KD3DInterface::AddAmbientLight")
}

void KD3DInterface::EnableLighting(uint32_t enable, uint32_t force) {
    if (m_pCurrentRenderState) m_pCurrentRenderState->m_bLighting = (force || m_byMaterialAcceptLight) ? enable : 0;
}

void KD3DInterface::SetLightAmbientAdd(uint32_t enable, const KColor* color) {
    if (!m_pCurrentRenderState) return;
    m_pCurrentRenderState->m_bLightAmbientAdd = enable;
    if (color) m_pCurrentRenderState->m_LightAmbientColor = *color;
}

void KD3DInterface::SetDiffuseStage(uint32_t enable, uint32_t colorOp) {
    if (!m_pCurrentRenderState) return;
    m_pCurrentRenderState->m_bDiffuseStage = enable;
    m_pCurrentRenderState->m_dwDiffuseOp = colorOp;
}

void KD3DInterface::SetTextureFactorStage(uint32_t enable, const KColor* color, uint32_t colorOp) {
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return;
    rs->m_bTextureFactorStage = enable;
    rs->m_dwTextureFactorOp = colorOp;
    if (color) {
        rs->m_TextureFactor.r = color->r;
        rs->m_TextureFactor.g = color->g;
        rs->m_TextureFactor.b = color->b;
    }
}

void KD3DInterface::SetAlphaLevel(uint8_t alpha) {
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return;
    rs->m_TextureFactor.a = alpha;
    if (alpha == 255) return;
    if (!rs->m_bAlphaBlend) {
        rs->m_bAlphaBlend = 1;
        rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
        rs->m_dwDestBlend = GfxBlend::InvSrcAlpha;
    } else if (rs->m_dwSrcBlend == GfxBlend::One) {
        rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
    }
}

void KD3DInterface::EnableAlphaTest(uint8_t reference) {
    if (!m_pCurrentRenderState) return;
    m_pCurrentRenderState->m_bAlphaTest = 1;
    m_pCurrentRenderState->m_dwAlphaRef = reference;
}

int KD3DInterface::SetZEnable(uint32_t value) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    return int(m_pd3dDevice->SetRenderState(GfxRenderState::ZEnable, value));
    K_GUARD_END(u"KD3DInterface::SetZEnable")
}

int KD3DInterface::SetZWriteEnable(uint32_t value) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    m_pd3dDevice->SetRenderState(GfxRenderState::ZWriteEnable, value);
    return int(m_pd3dDevice->SetRenderState(GfxRenderState::ZFunc, GfxCmp::LessEqual));
    K_GUARD_END(u"KD3DInterface::SetZWriteEnable")
}

int KD3DInterface::EnableSpecularLight(uint32_t enable) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    return int(m_pd3dDevice->SetRenderState(GfxRenderState::SpecularEnable, enable));
    K_GUARD_END(u"KD3DInterface::EnableSpecularLight")
}

int KD3DInterface::SetSpecularPower(float power) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    GfxMaterial m;
    m.Diffuse = m.Ambient = m.Specular = GfxColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    m.Emissive = GfxColorValue{};
    m.Power = power;
    return int(m_pd3dDevice->SetMaterial(m));
    K_GUARD_END(u"KD3DInterface::SetSpecularPower")
}

int KD3DInterface::SetFogState(uint32_t enable, const KColor* color, float start, float end) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    GfxResult r = m_pd3dDevice->SetRenderState(GfxRenderState::FogEnable, enable);
    if (enable) {
        const GfxColor c = color ? GfxArgb(255, color->r, color->g, color->b) : GfxArgb(255, 0, 0, 0);
        m_pd3dDevice->SetRenderState(GfxRenderState::FogColor, c);
        m_pd3dDevice->SetRenderState(GfxRenderState::FogStart, GfxFloatBits(start));
        r = m_pd3dDevice->SetRenderState(GfxRenderState::FogEnd, GfxFloatBits(end));
    }
    return int(r);
    K_GUARD_END(u"KD3DInterface::SetFogState")
}

int KD3DInterface::InitMaterialState() {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    GfxMaterial m;
    m.Diffuse = m.Ambient = m.Specular = GfxColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    m.Emissive = GfxColorValue{};
    m.Power = 20.0f;
    if (GfxFailed(m_pd3dDevice->SetMaterial(m))) return -1;
    m_pd3dDevice->SetRenderState(GfxRenderState::DiffuseMaterialSource, GfxMaterialSource::Color1);
    m_pd3dDevice->SetRenderState(GfxRenderState::SpecularMaterialSource, GfxMaterialSource::Material);
    m_pd3dDevice->SetRenderState(GfxRenderState::AmbientMaterialSource, GfxMaterialSource::Color1);
    m_pd3dDevice->SetRenderState(GfxRenderState::EmissiveMaterialSource, GfxMaterialSource::Material);
    return 0;
    K_GUARD_END(u"KD3DInterface::InitMaterialState")
}

// ---- applying and resetting the record ----------------------------------------------------

void KD3DInterface::ApplyRenderState(bool indexedForm) {
    CRenderState* rs = m_pCurrentRenderState;
    GfxDevice* d = m_pd3dDevice;
    if (!rs || !d) return;
    const bool again = m_bRecordApplied;
    d->SetRenderState(GfxRenderState::Lighting, rs->m_bLighting);
    d->SetRenderState(GfxRenderState::TextureFactor, rs->m_TextureFactor.ToARGB());
    if (rs->m_bLighting) {
        for (uint32_t i = 0; i < rs->m_dwLightCount && i < kRenderLightCount; ++i) {
            d->SetLight(i, rs->m_Lights[i]);
            d->LightEnable(i, true);
        }
    }
    if (indexedForm && !again) {
        if (rs->m_dwDestBlend == GfxBlend::One) {
            m_dwSavedFog = d->GetRenderState(GfxRenderState::FogEnable);
            m_bFogSaved = 1;
            d->SetRenderState(GfxRenderState::FogEnable, 0);
        }
        rs->m_dwAlphaRef = uint32_t(double(rs->m_TextureFactor.a) / 255.0 * double(rs->m_dwAlphaRef)) & 0xFF;
    }
    d->SetRenderState(GfxRenderState::FillMode, rs->m_dwFillMode);
    d->SetRenderState(GfxRenderState::SrcBlend, rs->m_dwSrcBlend);
    d->SetRenderState(GfxRenderState::DestBlend, rs->m_dwDestBlend);
    d->SetRenderState(GfxRenderState::AlphaBlendEnable, rs->m_bAlphaBlend);
    d->SetRenderState(GfxRenderState::AlphaRef, rs->m_dwAlphaRef);
    d->SetRenderState(GfxRenderState::AlphaTestEnable, rs->m_bAlphaTest);
    d->SetRenderState(GfxRenderState::CullMode,
                      rs->m_bTwoSided ? GfxCull::None : (m_bMirrorCull ? GfxCull::CW : GfxCull::CCW));

    if (!again) {
        // The automatic texture-factor stage (object colour and opacity).
        if ((rs->m_bTextureFactorStage || rs->m_TextureFactor.a != 255) && !rs->m_bColorStageTaken &&
            rs->m_dwStageZeroOwner != 1) {
            uint32_t index, argument;
            if (rs->m_dwHighestStage == 0) {
                index = 0;
                argument = GfxTa::Texture;
                rs->m_dwStageZeroOwner = 1;
            } else {
                index = ++rs->m_dwHighestStage;
                argument = GfxTa::Current;
            }
            SStageState& st = Stage(index);
            st.m_dwColorArg1 = argument;
            st.m_dwAlphaArg1 = argument;
            if (rs->m_bTextureFactorStage) {
                st.m_dwColorOp = rs->m_dwTextureFactorOp;
                st.m_dwColorArg2 = GfxTa::TFactor;
            } else {
                st.m_dwColorOp = GfxTop::SelectArg1;
            }
            st.m_dwAlphaOp = GfxTop::Modulate;
            st.m_dwAlphaArg2 = GfxTa::TFactor;
        }
        // The automatic diffuse stage (vertex colour).
        if (rs->m_bDiffuseStage) {
            uint32_t index, argument;
            if (rs->m_dwHighestStage == 0 && rs->m_dwStageZeroOwner != 1) {
                index = 0;
                argument = GfxTa::Texture;
                rs->m_dwStageZeroOwner = 0;
            } else {
                index = ++rs->m_dwHighestStage;
                argument = GfxTa::Current;
            }
            SStageState& st = Stage(index);
            st.m_dwColorOp = rs->m_dwDiffuseOp;
            st.m_dwColorArg1 = argument;
            st.m_dwColorArg2 = GfxTa::Diffuse;
            st.m_dwAlphaOp = GfxTop::Modulate;
            st.m_dwAlphaArg1 = argument;
            st.m_dwAlphaArg2 = GfxTa::Diffuse;
        }
    }
    // Stages past the eight records (a deeper material) are never applied.
    if (rs->m_dwHighestStage >= kRenderStageCount) rs->m_dwHighestStage = kRenderStageCount - 1;
    const uint32_t limit = GetMaxTextureStage();
    for (uint32_t i = 0; i <= rs->m_dwHighestStage && i <= limit; ++i) {
        const SStageState& st = rs->m_Stages[i];
        d->SetTexture(i, st.m_bUseCube ? st.m_pCubeTexture : st.m_pTexture);
        d->SetSamplerState(i, GfxSamplerState::AddressU, st.m_dwAddressU);
        d->SetSamplerState(i, GfxSamplerState::AddressV, st.m_dwAddressV);
        d->SetTextureStageState(i, GfxStageState::ColorArg1, st.m_dwColorArg1);
        d->SetTextureStageState(i, GfxStageState::ColorArg2, st.m_dwColorArg2);
        d->SetTextureStageState(i, GfxStageState::ColorOp, st.m_dwColorOp);
        d->SetTextureStageState(i, GfxStageState::AlphaArg1, st.m_dwAlphaArg1);
        d->SetTextureStageState(i, GfxStageState::AlphaArg2, st.m_dwAlphaArg2);
        d->SetTextureStageState(i, GfxStageState::AlphaOp, st.m_dwAlphaOp);
        d->SetTextureStageState(i, GfxStageState::TexCoordIndex, st.m_dwTexCoordIndex);
        if (st.m_bTransform) {
            d->SetTextureStageState(i, GfxStageState::TextureTransformFlags, st.m_dwTransformFlags);
            d->SetTransform(GfxTextureTransform(i), st.m_matTexture);
        } else {
            d->SetTextureStageState(i, GfxStageState::TextureTransformFlags, GfxTtf::Disable);
        }
    }
}

void KD3DInterface::ResetRenderState() {
    CRenderState* rs = m_pCurrentRenderState;
    GfxDevice* d = m_pd3dDevice;
    if (!rs || !d) return;
    if (m_bFogSaved) {
        d->SetRenderState(GfxRenderState::FogEnable, m_dwSavedFog);
        m_bFogSaved = 0;
    }
    const uint32_t last = std::min(rs->m_dwHighestStage, kRenderStageCount - 1);
    for (uint32_t i = 0; i <= last; ++i) {
        d->SetTextureStageState(i, GfxStageState::ColorOp, GfxTop::Disable);
        d->SetTextureStageState(i, GfxStageState::AlphaOp, GfxTop::Disable);
        d->SetTexture(i, nullptr);
    }
    m_byMaterialAcceptLight = 1;
    for (uint32_t i = 0; i < rs->m_dwLightCount && i < kRenderLightCount; ++i) d->LightEnable(i, false);
    if (m_pDefaultRenderState) rs->ResetFrom(*m_pDefaultRenderState);
    m_bRecordApplied = false;
}
