#include "options/KGraphicManager.h"

#include <algorithm>

#include "engine/KEngine.h"
#include "core/KException.h"
#include "files/KOptionConfig.h"
#include "render/KRenderInterface.h"

REGISTER_KSINGLETON(KGraphicManager)

namespace {

constexpr const char16_t* kGraphicManagerSection = u"GRAPHICOPTIONSAVE";

// The key's text, or false when the section or the key is missing.
bool GraphicManagerOption(const char16_t* key, KBasicString& value) {
    return KOptionConfig::Instance()->GetVarValue(KBasicString(kGraphicManagerSection), KBasicString(key), value) ==
           100;
}

int32_t GraphicManagerInt(const char16_t* key, int32_t fallback) {
    KBasicString value;
    return GraphicManagerOption(key, value) ? value.ToInt() : fallback;
}

float GraphicManagerRange(const char16_t* key, float fallback) {
    KBasicString value;
    const float read = GraphicManagerOption(key, value) ? value.ToFloat() : fallback;
    return std::clamp(read, 0.0f, 1.0f);
}

}  // namespace

int KGraphicManager::CheckSupportInfo() {
    if (!g_KRenderInterface) return -1;
    m_byMaxMultiSample = g_KRenderInterface->GetMultiSample();
    m_byTextureFilter = g_KRenderInterface->GetTextureFilter();
    return 0;
}

int KGraphicManager::ApplySettings() {
    K_GUARD_BEGIN
    KEngine* engine = g_pKEngine;
    KRenderInterface* r = g_KRenderInterface;
    m_byGraphicQuality = uint8_t(GraphicManagerInt(u"GQUALITY", m_byGraphicQuality));
    m_byTextureFilter = uint8_t(GraphicManagerInt(u"TEXFILTER", r ? int32_t(r->GetTextureFilter()) : m_byTextureFilter));
    m_bDynamicLight = uint8_t(GraphicManagerInt(u"DYNAMICLIGHT", engine ? engine->m_bDynamicLight : m_bDynamicLight));
    m_byShadowType = uint8_t(GraphicManagerInt(u"SHADOWTYPE", engine ? engine->m_nShadowType : m_byShadowType));
    m_bShader = GraphicManagerInt(u"SHADER", r && r->IsSupportEffect(KBasicString(u"Glow")) ? 1 : 0);
    m_bSpecularLight = GraphicManagerInt(u"SPECULARLIGHT", engine ? engine->m_bSpecularLight : m_bSpecularLight);
    m_bEnvironmentObj = GraphicManagerInt(u"ENVIRONMENTOBJ", engine ? engine->m_bEnvironmentObj : m_bEnvironmentObj);
    m_bOcclusion = GraphicManagerInt(u"OCCLUSION", engine ? engine->m_bOcclusion : m_bOcclusion);
    m_bWaterEffect = GraphicManagerInt(u"WATEREFFECT", engine ? engine->m_bWaterEffect : m_bWaterEffect);
    m_bDynamicLibSibSupport =
        GraphicManagerInt(u"DYNAMICLIBSIBSUPPORT", engine ? engine->m_bDynamicLibSibSupport : m_bDynamicLibSibSupport) ==
                1
            ? 1
            : 0;
    m_bWalkOptimization =
        GraphicManagerInt(u"WALKOPTIMIZATION", engine ? engine->m_bWalkOptimization : m_bWalkOptimization);
    m_fDynObjVisibleRange =
        GraphicManagerRange(u"DYNOBJVISIBLERANGE", engine ? engine->m_fDynObjVisibleRange : m_fDynObjVisibleRange);
    m_fStaticObjVisibleRange = GraphicManagerRange(
        u"STATICOBJVISIBLERANGE", engine ? engine->m_fStaticObjVisibleRange : m_fStaticObjVisibleRange);
    m_byBrightness = uint8_t(GraphicManagerInt(u"GAMMA", 140));

    if (r) r->SetTextureFilter(m_byTextureFilter);
    if (engine) {
        engine->m_bDynamicLight = m_bDynamicLight;
        engine->m_nShadowType = m_byShadowType;
        const KBasicString effect = m_bShader ? KBasicString(u"Glow") : engine->m_strNone;
        engine->m_bEffect = r && r->SetCurrentEffect(effect) != 0 ? 1 : 0;
        engine->m_bSpecularLight = m_bSpecularLight;
        engine->m_bEnvironmentObj = m_bEnvironmentObj;
        engine->m_bOcclusion = m_bOcclusion;
        engine->m_bWaterEffect = m_bWaterEffect;
        engine->m_bDynamicLibSibSupport = m_bDynamicLibSibSupport;
        engine->m_bWalkOptimization = m_bWalkOptimization;
        engine->m_fDynObjVisibleRange = m_fDynObjVisibleRange;
        engine->m_fStaticObjVisibleRange = m_fStaticObjVisibleRange;
    }
    return 0;
    K_GUARD_END(u"KGraphicManager::ApplySettings")
}
