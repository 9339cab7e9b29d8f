// Lights and the switches of the render-state record (lighting, ambient
// tint, diffuse and texture-factor stages, alpha level and test), and the
// device states set directly (depth, specular, fog, the material).
#include <algorithm>

#include "core/EngineSettings.h"
#include "core/KException.h"
#include "render/KD3DInterface.h"
#include "scene/KLight.h"

using namespace Platform;

// ---- lights and switches of the record --------------------------------------------------

namespace {
GfxColorValue Scaled(const KColorValue& c, float scale) { return GfxColorValue{c.m_R * scale, c.m_G * scale, c.m_B * scale, c.m_A}; }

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

// Writes the light into the next free slot of the current record; m_dwLightCount is both the
// number of lights held and the index of that slot. A call that can't add a light returns without
// a sign to the caller.
void KD3DInterface::AddLight(KLight* light) {
    K_GUARD_BEGIN
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs || !light) return;
    // Point lights obey the dynamic-light setting; other types pass regardless. While there is no
    // settings object, point lights are kept too.
    if (light->m_nLightType == KLight::LIGHT_POINT && EngineSettings() && !EngineSettings()->m_bDynamicLight) return;
    // The record holds eight lights; more are not drawn.
    if (rs->m_dwLightCount >= kRenderLightCount) return;
    GfxLight& l = rs->m_Lights[rs->m_dwLightCount];
    CopyGeometry(l, *light);
    l.Diffuse = Scaled(light->m_oCurDiffuse, m_fLightScale);
    l.Specular = Scaled(light->m_oCurSpecular, m_fLightScale);
    l.Ambient = Scaled(light->m_oCurAmbient, m_fLightScale);
    // The slot is complete except for the tint. The reference l still names the same slot after
    // the count goes up, so the tint below lands on this light.
    ++rs->m_dwLightCount;
    // The tint is read here, so SetLightAmbientAdd must come before AddLight to affect it. Its
    // bytes become fractions and the sum is capped at 1: with a scale of 1, a red tint of 51 adds
    // 0.2, so 0.5 becomes 0.7 and 0.9 becomes 1.
    if (rs->m_bLightAmbientAdd) {
        const KColor& tint = rs->m_LightAmbientColor;
        l.Ambient.r = std::min(1.0f, l.Ambient.r + float(tint.r) / 255.0f * m_fLightScale);
        l.Ambient.g = std::min(1.0f, l.Ambient.g + float(tint.g) / 255.0f * m_fLightScale);
        l.Ambient.b = std::min(1.0f, l.Ambient.b + float(tint.b) / 255.0f * m_fLightScale);
    }
    K_GUARD_END(u"KD3DInterface::AddLight")
}

// Shares the slots and the limit of AddLight, but turns the light into a purely ambient one.
// Neither the light scale, the ambient tint nor the dynamic-light setting plays a part here.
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
    // The mean of both colours keeps the result within the range of the inputs: ambient 0.2 and
    // diffuse 0.6 give 0.4.
    l.Ambient = GfxColorValue{(a.m_R + d.m_R) * 0.5f, (a.m_G + d.m_G) * 0.5f, (a.m_B + d.m_B) * 0.5f, (a.m_A + d.m_A) * 0.5f};
    ++rs->m_dwLightCount;
    K_GUARD_END(u"KD3DInterface::AddAmbientLight")
}

// SetCurrentState clears m_byMaterialAcceptLight for a material that refuses light, so a later
// unforced call stores 0 here whatever enable says. A nonzero force skips that check.
void KD3DInterface::EnableLighting(uint32_t enable, uint32_t force) {
    if (m_pCurrentRenderState) m_pCurrentRenderState->m_bLighting = (force || m_byMaterialAcceptLight) ? enable : 0;
}

// A null colour changes the switch alone and keeps the tint stored before.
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

// Only the colour of the factor is written, and only if one is given. Its alpha holds the opacity
// set by SetAlphaLevel and must survive this call.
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

// Opacity travels in the alpha of the texture factor. Below 255 the record must also blend by
// source alpha, or the level would not show. ApplyTextureBlendState repeats this rule, so the
// level may be set before or after the material.
void KD3DInterface::SetAlphaLevel(uint8_t alpha) {
    CRenderState* rs = m_pCurrentRenderState;
    if (!rs) return;
    rs->m_TextureFactor.a = alpha;
    // Full opacity leaves the blend state alone; it does not undo blending that an earlier, lower
    // level switched on.
    if (alpha == 255) return;
    if (!rs->m_bAlphaBlend) {
        rs->m_bAlphaBlend = 1;
        rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
        rs->m_dwDestBlend = GfxBlend::InvSrcAlpha;
    } else if (rs->m_dwSrcBlend == GfxBlend::One) {
        // A source factor of One would add the colour at full strength at any opacity. The
        // destination factor stays, so additive blending remains additive but fades.
        rs->m_dwSrcBlend = GfxBlend::SrcAlpha;
    }
}

// ApplyTextureBlendState overwrites this switch from the texture's mask flag, so a caller who
// wants the test must ask for it after the material set-up.
void KD3DInterface::EnableAlphaTest(uint8_t reference) {
    if (!m_pCurrentRenderState) return;
    m_pCurrentRenderState->m_bAlphaTest = 1;
    m_pCurrentRenderState->m_dwAlphaRef = reference;
}

// Goes straight to the device, not through the record. The result is the device's own code, or -1
// without a device.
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
    // The comparison is set on each call, whether writing goes on or off. Its result is the one
    // returned; that of the write switch is dropped.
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
    // SetMaterial replaces the whole material, so the colours are repeated with the values
    // InitMaterialState uses and only the power differs.
    m.Diffuse = m.Ambient = m.Specular = GfxColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    m.Emissive = GfxColorValue{};
    m.Power = power;
    return int(m_pd3dDevice->SetMaterial(m));
    K_GUARD_END(u"KD3DInterface::SetSpecularPower")
}

// Colour and distances are sent only when fog goes on; switching it off leaves them as they were.
// The returned code is that of the last state set: FogEnd when enabling, FogEnable otherwise.
int KD3DInterface::SetFogState(uint32_t enable, const KColor* color, float start, float end) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    GfxResult r = m_pd3dDevice->SetRenderState(GfxRenderState::FogEnable, enable);
    if (enable) {
        const GfxColor c = color ? GfxArgb(255, color->r, color->g, color->b) : GfxArgb(255, 0, 0, 0);
        m_pd3dDevice->SetRenderState(GfxRenderState::FogColor, c);
        // Render states take 32-bit words, so the distance is passed as the bit pattern of the
        // float, not as a rounded integer.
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
    // Diffuse and ambient follow the vertex colour, while specular and emissive come from the
    // material set above. That is why SetSpecularPower can work by replacing the material alone.
    m_pd3dDevice->SetRenderState(GfxRenderState::DiffuseMaterialSource, GfxMaterialSource::Color1);
    m_pd3dDevice->SetRenderState(GfxRenderState::SpecularMaterialSource, GfxMaterialSource::Material);
    m_pd3dDevice->SetRenderState(GfxRenderState::AmbientMaterialSource, GfxMaterialSource::Color1);
    m_pd3dDevice->SetRenderState(GfxRenderState::EmissiveMaterialSource, GfxMaterialSource::Material);
    return 0;
    K_GUARD_END(u"KD3DInterface::InitMaterialState")
}
