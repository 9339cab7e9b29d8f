// The render-state record's stages, and how a draw applies it to the device
// and resets it afterwards (the record itself: KD3DRenderState.cpp).
#include <algorithm>
#include <cstring>

#include "render/KD3DInterface.h"

using namespace Platform;

// ---- the record's stages -------------------------------------------------------

SStageState& KD3DInterface::Stage(uint32_t index) {
    if (m_pCurrentRenderState && index < kRenderStageCount) return m_pCurrentRenderState->m_Stages[index];
    m_OverflowStage = SStageState{};
    return m_OverflowStage;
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
