/*
 * Draws screen tiles and effect-shaded mesh sections and prepares a projector's vertices, each
 * path with its own vertex layout or shader. The tile draws rewrite a four-vertex buffer made on
 * first use, apply the material's state, then override parts of it before drawing.
 * SetProjectorStreamBuffer fills and binds a stream and leaves the draw to its caller.
 * WaterProcess and BumpProcess choose an effect's technique, set its scene arguments and textures,
 * and end in DrawEffectSection. The mask camera and the water time live for the whole process and
 * are shared by the calls that use them.
 */
#include <algorithm>
// Special draws: pre-transformed and masked screen tiles, the vertex stream
// of a projected texture, and mesh sections drawn with the water and bump
// effects.
#include <cstring>

#include "core/FrameTimer.h"
#include "GfxEffect.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "core/KException.h"
#include "scene/KLevel.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "particles/KProjector.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"
#include "core/LogManager.h"

using namespace Platform;

namespace {

// A pre-transformed tile vertex (28 bytes).
struct STileVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
// The struct is copied raw into the buffer and its size is the stride, so a new or padded member
// would shift what the device reads through kTileFvf.
static_assert(sizeof(STileVertex) == 28, "a tile vertex is 28 bytes");
constexpr uint32_t kTileFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1;

// A masked-tile vertex (32 bytes): two coordinate sets.
struct SMaskTileVertex {
    float x, y, z;
    uint32_t color;
    // The first set spans the whole tile from 0 to 1; the second carries the caller's rectangle.
    float u, v, u2, v2;
};
static_assert(sizeof(SMaskTileVertex) == 32, "a masked-tile vertex is 32 bytes");
constexpr uint32_t kMaskTileFvf = GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex2;

// A projected-texture vertex (24 bytes).
struct SProjectorVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(SProjectorVertex) == 24, "a projector vertex is 24 bytes");
constexpr uint32_t kProjectorFvf = GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1;

// A null colour becomes opaque white, which changes nothing when multiplied with a texture.
uint32_t PackColor(const KColor* c) { return c ? c->ToARGB() : 0xFFFFFFFFu; }

// The masked tiles' fixed camera, made on the first masked tile; the
// projection follows the viewport's size.
struct SMaskCamera {
    bool made = false;
    int32_t width = 0, height = 0;
    KMatrix view, projection, world;
};
SMaskCamera g_MaskCamera;

// Left-handed look-at from (0, 0, -10) to the origin, up +y: the identity
// rotation moved 10 units along +z.
void MakeMaskView(KMatrix& m) {
    m.SetIdentity();
    // Tiles lie at z = 0, so this puts them at depth 10, between the planes of MakeMaskProjection.
    m.m[3][2] = 10.0f;
}

// Left-handed orthographic projection of w x h, planes 1 and 10000.
void MakeMaskProjection(KMatrix& m, float w, float h) {
    const float zn = 1.0f, zf = 10000.0f;
    m.SetIdentity();
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = 2.0f / h;
    // Maps depth 1 to 0 and depth 10000 to 1; a tile at depth 10 ends up at 9 / 9999, about
    // 0.0009.
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][2] = zn / (zn - zf);
}

float g_fWaterTime = 0.0f;

// The raw copy needs KMatrix to hold its elements in the same type and order as GfxMatrix.
GfxMatrix ToGfx(const KMatrix& m) {
    GfxMatrix g;
    std::memcpy(&g.m[0][0], &m.m[0][0], sizeof(g.m));
    return g;
}

void Vector4(const KVector3& v, float out[4]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 1.0f;
}

}  // namespace

float KD3DInterface::GetWaterTime() { return g_fWaterTime; }
void KD3DInterface::SetWaterTime(float seconds) { g_fWaterTime = seconds; }

// ---- tiles ------------------------------------------------------------------------------

void KD3DInterface::DrawTile2(KMaterial* material, uint32_t ignored1, uint32_t ignored2, float x, float y,
                              float width, float height, const KColor* color) {
    K_GUARD_BEGIN
    (void)ignored1;
    (void)ignored2;
    if (!m_pd3dDevice) return;
    // Made once and kept for later tiles. On failure the pointer goes back to null, so the next
    // tile tries again.
    if (!m_pDrawTileVB &&
        GfxFailed(m_pd3dDevice->CreateVertexBuffer(4 * sizeof(STileVertex), 0, kTileFvf, GfxPool::Managed,
                                                   &m_pDrawTileVB))) {
        m_pDrawTileVB = nullptr;
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CreateVertexBuffer m_pDrawTileVB error.\n");
        return;
    }
    const uint32_t c = PackColor(color);
    // The order is bottom left, top left, bottom right, top right, so the two triangles share the
    // middle pair. y grows downwards on the screen, which makes y + height the bottom edge with v
    // = 1.
    const STileVertex quad[4] = {{x, y + height, 0.0f, 1.0f, c, 0.0f, 1.0f},
                                 {x, y, 0.0f, 1.0f, c, 0.0f, 0.0f},
                                 {x + width, y + height, 0.0f, 1.0f, c, 1.0f, 1.0f},
                                 {x + width, y, 0.0f, 1.0f, c, 1.0f, 0.0f}};
    void* data = nullptr;
    if (GfxFailed(m_pDrawTileVB->Lock(0, 0, &data, 0)) || !data) return;
    std::memcpy(data, quad, sizeof(quad));
    m_pDrawTileVB->Unlock();
    m_pd3dDevice->SetStreamSource(0, m_pDrawTileVB, 0, sizeof(STileVertex));
    m_pd3dDevice->SetFVF(kTileFvf);
    // The material's state is set first so that the lighting and stage calls below have the last
    // word.
    SetCurrentState(g_pActiveViewport, material, nullptr);
    EnableLighting(0, 0);
    SetDiffuseStage(1, GfxTop::Modulate);
    SetTextureFactorStage(0, color, GfxTop::Modulate);
    // The filter is changed for this draw only; the former one is put back afterwards.
    const uint8_t filter = GetTextureFilter();
    SetTextureFilter(1);
    DrawPrimitiveVB(5, 0, 2);
    SetTextureFilter(filter);
    K_GUARD_END(u"KD3DInterface::DrawTile2")
}

// Draws a tile through ordinary transforms instead of pre-transformed vertices: the pixel
// rectangle is moved into a space centred on the window, and a fixed orthographic camera maps it
// back.
void KD3DInterface::DrawMaskTile(KMaterial* material, float uLeft, float vTop, float uRight, float vBottom, float x,
                                 float y, float width, float height, const KColor* color) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return;
    if (!m_pDrawMaskTileVB &&
        GfxFailed(m_pd3dDevice->CreateVertexBuffer(4 * sizeof(SMaskTileVertex), 0, kMaskTileFvf, GfxPool::Managed,
                                                   &m_pDrawMaskTileVB))) {
        m_pDrawMaskTileVB = nullptr;
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CreateVertexBuffer m_pDrawMaskTileVB error.\n");
        return;
    }
    const int32_t W = g_pActiveWindowRecord ? g_pActiveWindowRecord->nWidth : 0;
    const int32_t H = g_pActiveWindowRecord ? g_pActiveWindowRecord->nHeight : 0;
    // The camera maps -W/2..W/2 onto the window, so the halves are exact
    // (an odd size has a half pixel in them; whole halves would put every
    // tile half a pixel off).
    const float left = x - float(W) / 2.0f, right = left + width;
    // y is turned over, because the window counts downwards and the camera upwards. In a window of
    // 801 x 600 the point (0, 0) becomes left = -400.5 and top = 300, which the projection takes
    // to -1 and 1.
    const float top = float(H) / 2.0f - y, bottom = top - height;
    const uint32_t c = PackColor(color);
    const SMaskTileVertex quad[4] = {{left, bottom, 0.0f, c, 0.0f, 1.0f, uLeft, vBottom},
                                     {left, top, 0.0f, c, 0.0f, 0.0f, uLeft, vTop},
                                     {right, bottom, 0.0f, c, 1.0f, 1.0f, uRight, vBottom},
                                     {right, top, 0.0f, c, 1.0f, 0.0f, uRight, vTop}};
    void* data = nullptr;
    if (GfxFailed(m_pDrawMaskTileVB->Lock(0, 0, &data, 0)) || !data) return;
    std::memcpy(data, quad, sizeof(quad));
    m_pDrawMaskTileVB->Unlock();

    if (!g_MaskCamera.made) {
        MakeMaskView(g_MaskCamera.view);
        g_MaskCamera.world.SetIdentity();
        g_MaskCamera.made = true;
        // A width of -1 matches no window, so the test below builds the projection on the first
        // tile.
        g_MaskCamera.width = -1;
    }
    if (g_MaskCamera.width != W || g_MaskCamera.height != H) {
        // Without a window record both sizes are 0; the 1 keeps the projection from dividing by
        // zero.
        MakeMaskProjection(g_MaskCamera.projection, float(W > 0 ? W : 1), float(H > 0 ? H : 1));
        g_MaskCamera.width = W;
        g_MaskCamera.height = H;
    }
    SetTransform(2, &g_MaskCamera.view);
    SetTransform(3, &g_MaskCamera.projection);
    SetTransform(256, &g_MaskCamera.world);
    m_pd3dDevice->SetStreamSource(0, m_pDrawMaskTileVB, 0, sizeof(SMaskTileVertex));
    m_pd3dDevice->SetFVF(kMaskTileFvf);

    SetCurrentState(g_pActiveViewport, material, nullptr);
    EnableLighting(0, 0);
    if (CRenderState* rs = m_pCurrentRenderState) {
        rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
        rs->m_dwDestBlend = GfxBlend::InvSrcAlpha;
        rs->m_bAlphaBlend = 1;
        rs->m_Stages[0].m_dwAlphaOp = GfxTop::Modulate;
        rs->m_Stages[0].m_dwAlphaArg1 = GfxTa::Texture;
        rs->m_Stages[0].m_dwAlphaArg2 = GfxTa::Diffuse;
        // The reference shrinks with the tile's alpha, because the texture alpha is multiplied by
        // that same alpha before the test. A reference of 128 with a tile alpha of 51 becomes 25,
        // so a fading tile keeps its outline instead of being cut away. A null colour leaves the
        // reference unchanged.
        const float alpha = color ? float(color->a) : 255.0f;
        rs->m_dwAlphaRef = uint32_t(int32_t(alpha / 255.0f * float(rs->m_dwAlphaRef)));
    }
    const uint8_t filter = GetTextureFilter();
    SetTextureFilter(1);
    DrawPrimitiveVB(5, 0, 2);
    SetTextureFilter(filter);
    K_GUARD_END(u"KD3DInterface::DrawMaskTile")
}

// ---- projected textures -------------------------------------------------------------------

int KD3DInterface::SetProjectorStreamBuffer(KProjector* projector) {
    K_GUARD_BEGIN
    if (!projector || !m_pd3dDevice || !m_pVBTable) return -1;
    // The buffer is kept in m_pVBTable under the id stored in the projector and is used again from
    // call to call, until m_bRebuildVB asks for a new one.
    CVertexBufferMap* holder = nullptr;
    if (m_pVBTable->LookupResource(uint32_t(projector->m_nVBID), &holder) && projector->m_bRebuildVB) {
        RemoveVertexStreamBuffer(projector->m_nVBID);
        projector->m_bRebuildVB = 0;
        holder = nullptr;
    }
    if (!holder) {
        // Computed in 64 bits: 100 triangles take 100 * 3 * 24 = 7200 bytes, but 60 million would
        // pass the 32-bit range and wrap to a small size. A negative capacity counts as 0 and is
        // refused.
        const uint64_t bytes = uint64_t(std::max(projector->m_nCapacity, 0)) * 3 * sizeof(SProjectorVertex);
        GfxVertexBuffer* vb = nullptr;
        if (bytes == 0 || bytes > 0xFFFFFFFFu ||
            GfxFailed(m_pd3dDevice->CreateVertexBuffer(uint32_t(bytes), 0, kProjectorFvf, GfxPool::Managed, &vb))) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CreateVertexBuffer error.\n");
            return -1;
        }
        holder = new CVertexBufferMap;
        holder->m_pVB = vb;
        const uint32_t id = m_dwNextBufferId++;
        // The projector keeps the id under which the table now holds the buffer; the next call
        // looks it up by that.
        m_pVBTable->SetResource(holder, id);
        projector->m_nVBID = int32_t(id);
    }
    // Never more triangles than the buffer or the position list holds.
    uint32_t count = uint32_t(std::max(projector->m_nTriangleCount, 0));
    const uint32_t fits = holder->m_pVB->GetLength() / (3 * sizeof(SProjectorVertex));
    if (count > fits) count = fits;
    if (count > uint32_t(projector->m_vecTrianglePos.Count() / 3)) count = uint32_t(projector->m_vecTrianglePos.Count() / 3);
    // With no triangles nothing is locked or written, but the stream is still bound and 0
    // returned.
    if (count > 0) {
        void* data = nullptr;
        if (GfxFailed(holder->m_pVB->Lock(0, count * 3 * sizeof(SProjectorVertex), &data, 0)) || !data) return -1;
        auto* out = static_cast<SProjectorVertex*>(data);
        const KMatrix& M = projector->m_matViewProj;
        for (uint32_t i = 0; i < count * 3; ++i) {
            const KVector3& p = projector->m_vecTrianglePos[int32_t(i)];
            out[i].x = p.x;
            out[i].y = p.y;
            out[i].z = p.z;
            out[i].color = 0xFFFFFFFFu;
            // Takes clip space to texture space: x from -1 to 1 becomes u from 0 to 1, and y is
            // turned over, so y = 1 gives v = 0. There is no division by w, so the mapping holds
            // for a projection that leaves w at 1.
            out[i].u = 0.5f + 0.5f * (p.x * M.m[0][0] + p.y * M.m[1][0] + p.z * M.m[2][0] + M.m[3][0]);
            out[i].v = 0.5f - 0.5f * (p.x * M.m[0][1] + p.y * M.m[1][1] + p.z * M.m[2][1] + M.m[3][1]);
        }
        holder->m_pVB->Unlock();
    }
    m_pd3dDevice->SetStreamSource(0, holder->m_pVB, 0, sizeof(SProjectorVertex));
    m_pd3dDevice->SetFVF(kProjectorFvf);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetProjectorStreamBuffer")
}

// ---- water and bump --------------------------------------------------------------------------

namespace {

// The matrices and the light and eye vectors both effects take.
void SetSceneArguments(GfxEffect* fx) {
    KMatrix world;
    GfxMatrix wvp;
    // This sun direction stands when there is no level or no weather controller to ask.
    KVector3 eye, sun{0.0f, 0.0f, -1.0f};
    if (g_pActiveViewport) {
        world = g_pActiveViewport->m_matWorld;
        // World first, then view, then projection: vertices are row vectors here, so the matrix
        // applied first stands on the left.
        wvp = GfxMultiply(GfxMultiply(ToGfx(world), ToGfx(g_pActiveViewport->m_matView)),
                          ToGfx(g_pActiveViewport->m_matProj));
        eye = g_pActiveViewport->m_Pos;
    }
    if (g_pActiveLevel && g_pActiveLevel->m_pWeatherController) g_pActiveLevel->m_pWeatherController->GetSunDir(sun);
    fx->SetMatrix("mWorldViewProjection", wvp);
    fx->SetMatrix("mWorld", ToGfx(world));
    float v[4];
    Vector4(sun, v);
    fx->SetVector("vecLight", v);
    Vector4(eye, v);
    fx->SetVector("vecEye", v);
}

}  // namespace

// Fog off, no lighting, alpha blending over what is there, no alpha test;
// then the section through every pass.
int KD3DInterface::DrawEffectSection(GfxEffect* fx, KStaticMesh* mesh, int32_t section) {
    // The device, the mesh and the section index are used unchecked; WaterProcess and BumpProcess
    // test them before calling. The states set below are not put back at the end, so the next draw
    // has to set its own.
    const KColor fogColor{0, 0, 0, 255};
    SetFogState(0, &fogColor, 0.0f, 0.0f);
    m_pd3dDevice->SetRenderState(GfxRenderState::Lighting, 0);
    m_pd3dDevice->SetRenderState(GfxRenderState::SrcBlend, GfxBlend::SrcAlpha);
    m_pd3dDevice->SetRenderState(GfxRenderState::DestBlend, GfxBlend::InvSrcAlpha);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaBlendEnable, 1);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaRef, 0);
    m_pd3dDevice->SetRenderState(GfxRenderState::AlphaTestEnable, 0);
    SetStaticStreamBuffer(&mesh->m_StreamBuffer);
    const SMeshSection& s = mesh->m_vecSection[section];
    uint32_t passes = 0;
    // Begin reports the technique's number of passes. When it fails there is no open effect to
    // close, so End is skipped.
    if (GfxFailed(fx->Begin(&passes, 0))) return 0;
    for (uint32_t p = 0; p < passes; ++p) {
        fx->BeginPass(p);
        m_pd3dDevice->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, s.m_dwVertexCount, s.m_dwStartIndex,
                                           s.m_dwPrimitiveCount);
        fx->EndPass();
    }
    return int(fx->End());
}

// Draws one section of water with values from the actor's water properties. A missing effect,
// property set or bump texture ends the call with 0 before anything is drawn.
int KD3DInterface::WaterProcess(uint32_t ignored1, KStaticMeshActor* actor, KStaticMesh* mesh, int32_t section,
                                KMaterialProperity* material, uint32_t ignored2) {
    K_GUARD_BEGIN
    (void)ignored1;
    (void)ignored2;
    if (!actor || !mesh || !material || !g_pKD3DEffect || !m_pd3dDevice) return 0;
    SEffectInfo* info = g_pKD3DEffect->GetEffectInfo(KBasicString(u"Water"));
    if (!info || !info->m_pEffect) return 0;
    if (section < 0 || section >= mesh->m_vecSection.Count() || !actor->m_pWaterProp) return 0;
    GfxEffect* fx = info->m_pEffect;
    if (GfxFailed(fx->SetTechnique("WaterRender"))) return 0;
    SetSceneArguments(fx);

    const KWaterPropData& w = *actor->m_pWaterProp;
    fx->SetBool("UseMirror", w.m_bUseMirror != 0);
    // Bytes become fractions, so 51 gives 0.2. The colour's own alpha is not used here; BaseAlpha
    // is a separate value.
    const float base[4] = {float(w.m_oBaseColor.r) / 255.0f, float(w.m_oBaseColor.g) / 255.0f,
                           float(w.m_oBaseColor.b) / 255.0f, 1.0f};
    fx->SetVector("BaseColor", base);
    fx->SetFloat("BaseAlpha", w.m_fBaseAlpha);
    fx->SetFloat("WaterAlpha", w.m_fAlpha);
    fx->SetFloat("DistortOffset", w.m_fDistort);
    float v[4];
    Vector4(w.m_vShift1, v);
    fx->SetVector("Shift1Factor", v);
    Vector4(w.m_vShift2, v);
    fx->SetVector("Shift2Factor", v);
    fx->SetInt("SpecularPower", int32_t(w.m_bySpecularPower));
    fx->SetFloat("TimeStamp", g_fWaterTime);
    // The clock moves on after TimeStamp is set, so this section is drawn with the time from
    // before the step.
    g_fWaterTime += float(CFrameTimer::Instance()->m_dDeltaTime);

    // The mirror is optional: without a render target MirrorTexture is not touched, but a target
    // that yields no device texture ends the call.
    if (actor->m_pMirrorRT) {
        GfxTexture* mirror = RenderTextureDevice(actor->m_pMirrorRT);
        if (!mirror) return 0;
        fx->SetTexture("MirrorTexture", mirror);
    }
    KMaterial* m = material->GetResource();
    KTexture* bump = GetTextureFromMaterial(m, 0);
    if (!bump) return 0;
    // A texture whose handle is -1 goes through SetTextureResource before FindDeviceTexture is
    // asked for its device texture.
    if (bump->m_nTextureHandle == -1) SetTextureResource(bump);
    fx->SetTexture("BumpTexture", FindDeviceTexture(bump));
    // Effect parameters keep their values between draws, so the switch is cleared for each section
    // and set again only for a combiner.
    fx->SetBool("UseCombine", false);
    if (m && m->GetClassKind() == eClassKind_Combiner) {
        KTexture* combine = GetTextureFromMaterial(m, 1);
        if (combine && combine->m_nTextureHandle == -1) SetTextureResource(combine);
        fx->SetTexture("CombineTexture", combine ? FindDeviceTexture(combine) : nullptr);
        fx->SetBool("UseCombine", true);
    }
    return DrawEffectSection(fx, mesh, section);
    K_GUARD_END(u"KD3DInterface::WaterProcess")
}

// Draws one section with two textures, the first one of each material. Both must exist on the
// device, or the call ends with 0 and nothing is drawn.
int KD3DInterface::BumpProcess(uint32_t ignored1, KStaticMesh* mesh, int32_t section, KMaterialProperity* material,
                               KMaterialProperity* bump, uint32_t ignored2) {
    K_GUARD_BEGIN
    (void)ignored1;
    (void)ignored2;
    if (!mesh || !material || !bump || !g_pKD3DEffect || !m_pd3dDevice) return 0;
    SEffectInfo* info = g_pKD3DEffect->GetEffectInfo(KBasicString(u"Bump"));
    if (!info || !info->m_pEffect) return 0;
    if (section < 0 || section >= mesh->m_vecSection.Count()) return 0;
    GfxEffect* fx = info->m_pEffect;
    if (GfxFailed(fx->SetTechnique("BumpRender"))) return 0;
    SetSceneArguments(fx);
    KTexture* meshTexture = GetTextureFromMaterial(material->GetResource(), 0);
    KTexture* bumpTexture = GetTextureFromMaterial(bump->GetResource(), 0);
    if (!meshTexture || !bumpTexture) return 0;
    if (meshTexture->m_nTextureHandle == -1) SetTextureResource(meshTexture);
    if (bumpTexture->m_nTextureHandle == -1) SetTextureResource(bumpTexture);
    GfxBaseTexture* a = FindDeviceTexture(meshTexture);
    GfxBaseTexture* b = FindDeviceTexture(bumpTexture);
    if (!a || !b) return 0;
    fx->SetTexture("MeshTexture", a);
    fx->SetTexture("BumpTexture", b);
    return DrawEffectSection(fx, mesh, section);
    K_GUARD_END(u"KD3DInterface::BumpProcess")
}
