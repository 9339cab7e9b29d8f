/*
 * Turns the graphic options into the screen mode and render settings the game runs with. Init
 * reads size, window mode and colour depth, then has CheckSupportInfo compare them with the
 * display's modes; ApplySettings reads the quality and effect options and hands them to the
 * renderer and engine. CheckSupportInfo and RetainSupportDisplayMode both refill m_vecSupportMode,
 * and TakeListedMode then settles the size against that list. Nothing here writes the options
 * back.
 */
#include "options/KGraphicManager.h"

#include <algorithm>

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "files/KConfigTokenBase.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "options/KOrvanGraphicOptionDlg.h"
#include "ui/KWindowManager.h"
#include "render/KRenderInterface.h"

REGISTER_KSINGLETON(KGraphicManager);

namespace {

// The key's text, or false when the section or the key is missing.
bool GraphicManagerOption(const char16_t* key, KBasicString& value) {
    return KOptionConfig::Instance()->GetVarValue(KBasicString(KGraphicManager::kSection), KBasicString(key), value) ==
           KCONFIG_FOUND;
}

// The fallback stands in only for a missing key: a key that is present goes through ToInt,
// whatever its text.
int32_t GraphicManagerInt(const char16_t* key, int32_t fallback) {
    KBasicString value;
    return GraphicManagerOption(key, value) ? value.ToInt() : fallback;
}

// The result stays within 0 to 1, the fallback included: 1.7 gives 1 and -0.2 gives 0.
float GraphicManagerRange(const char16_t* key, float fallback) {
    KBasicString value;
    const float read = GraphicManagerOption(key, value) ? value.ToFloat() : fallback;
    // The test is negated on purpose: a comparison with NaN is false, so a plain "read < 0" would
    // let NaN through to std::min.
    if (!(read >= 0.0f)) return 0.0f;  // below 0, or not a number
    return std::min(read, 1.0f);
}

}  // namespace

// Returns 0 even when CheckSupportInfo finds no renderer or no modes; the size read from the
// options then simply stands.
int KGraphicManager::Init() {
    K_GUARD_BEGIN
    KBasicString value;
    if (GraphicManagerOption(u"RESOLUTION", value)) {
        KBasicString parts[2];
        // "1280,720" gives width 1280 and height 720.
        KParseWideStringToToken(value.c_str(), parts, u',', 2);
        m_nWidth = parts[0].ToInt();
        m_nHeight = parts[1].ToInt();
        if (m_nWidth < kMinScreenWidth || m_nWidth > kMaxScreenSide || m_nHeight < kMinScreenHeight ||
            m_nHeight > kMaxScreenSide) {
            // The interface is laid out for this size: a size no screen has
            // (negative, zero, tiny or huge) gives the default mode instead.
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"Option.ini: RESOLUTION=%s is out of range (%d,%d to %d,%d); "
                                                u"%d,%d taken\n",
                                                value.c_str(), kMinScreenWidth, kMinScreenHeight, kMaxScreenSide,
                                                kMaxScreenSide, kDefaultWidth, kDefaultHeight);
            // Both sides are replaced together, so a usable width is not paired with a default
            // height.
            m_nWidth = kDefaultWidth;
            m_nHeight = kDefaultHeight;
        }
    } else {
        m_nWidth = kDefaultWidth;
        m_nHeight = kDefaultHeight;
    }
    const int32_t region = KSystemConfig::LoadedRegionNo();
    // Without the key, region 4 starts in full screen and the other regions in a window.
    m_bWindowed = GraphicManagerInt(u"WINDOWMODE", region == 4 ? 0 : 1);
    // A flag, not a bit count: "32" or a missing key gives 0, another value such as "16" gives 1.
    // The engine receives the same flag.
    m_bColor16 = GraphicManagerOption(u"COLORFORMAT", value) && value.ToInt() != 32 ? 1 : 0;
    if (g_pKEngine) g_pKEngine->m_nColorDepth = m_bColor16;
    m_byBrightness = uint8_t(GraphicManagerInt(u"GAMMA", kDefaultBrightness));
    // Comes after the reads above because it tests m_bWindowed and, for full screen, looks up the
    // width and height.
    CheckSupportInfo();
    return 0;
    K_GUARD_END(u"KGraphicManager::Init")
}

void KGraphicManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"KGraphicManager::Destroy")
}

// Needs a filled mode list, since the last resort reads entry 0; both callers return early when
// the list is empty.
int KGraphicManager::TakeListedMode() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecSupportMode.Count(); ++i)
        if (m_vecSupportMode[i].wWidth == m_nWidth && m_vecSupportMode[i].wHeight == m_nHeight) {
            m_byModeIndex = uint8_t(i);
            return 0;
        }
    // A window runs at any size: only the full screen must take one of the
    // modes the display offers, so a window keeps its size (and stays a
    // window) when the list, re-read for another colour depth, lacks it.
    if (m_bWindowed && m_nWidth > 0 && m_nHeight > 0) {
        // Index 0 is only a placeholder here: the window's own size is not in the list.
        m_byModeIndex = 0;
        return 0;
    }
    // Full screen at an unlisted size takes the first mode: 1000x700 becomes 800x600 if that heads
    // the list.
    const SDisplayMode& first = m_vecSupportMode[0];
    m_nWidth = first.wWidth;
    m_nHeight = first.wHeight;
    // The list entry decides the window flag too, through dwReserved.
    m_bWindowed = int32_t(first.dwReserved);
    m_byModeIndex = 0;
    return 0;
    K_GUARD_END(u"KGraphicManager::TakeListedMode")
}

int KGraphicManager::CheckSupportInfo() {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return -1;
    // The list is filled for a window as well; only the matching of the size is left out.
    g_KRenderInterface->GetSupportDisplayMode(m_vecSupportMode);
    if (m_vecSupportMode.Count() == 0) return -1;
    if (m_bWindowed) return 0;
    return TakeListedMode();
    K_GUARD_END(u"KGraphicManager::CheckSupportInfo")
}

// Unlike CheckSupportInfo, this also runs TakeListedMode for a window, so m_byModeIndex follows
// the new list. The option window is refreshed only after the size is settled.
int KGraphicManager::RetainSupportDisplayMode(int32_t colorSelector) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return -1;
    g_KRenderInterface->GetSupportDisplayModeByColorFormat(m_vecSupportMode, int16_t(colorSelector & 0xFFFF));
    if (m_vecSupportMode.Count() == 0) return -1;
    TakeListedMode();
    if (KWindowManager::Exists())
        if (auto* dialog = KWindowManager::Instance()->FindDialog<KOrvanGraphicOptionDlg>(KOrvanGraphicOptionDlg::kKind))
            dialog->RefreshResolutionSettings();
    return 0;
    K_GUARD_END(u"KGraphicManager::RetainSupportDisplayMode")
}

// Each option is read first and handed over afterwards. For most of them a missing key keeps what
// the engine or renderer now holds, or this manager's own value when there is none.
int KGraphicManager::ApplySettings() {
    K_GUARD_BEGIN
    KEngine* engine = g_pKEngine;
    KRenderInterface* r = g_KRenderInterface;
    const int32_t region = KSystemConfig::LoadedRegionNo();
    m_byGraphicQuality = uint8_t(GraphicManagerInt(u"GQUALITY", region == 4 ? 1 : 3));
    m_byTextureFilter = uint8_t(GraphicManagerInt(u"TEXFILTER", r ? int32_t(r->GetTextureFilter()) : m_byTextureFilter));
    m_bDynamicLight = uint8_t(GraphicManagerInt(u"DYNAMICLIGHT", engine ? engine->m_bDynamicLight : m_bDynamicLight));
    m_byShadowType = uint8_t(GraphicManagerInt(u"SHADOWTYPE", engine ? engine->m_nShadowType : m_byShadowType));
    // The fallback is 1 only with a renderer that supports "Glow"; a SHADER key overrides that
    // check.
    m_bShader = GraphicManagerInt(u"SHADER", r && r->IsSupportEffect(KBasicString(u"Glow")) ? 1 : 0);
    m_bSpecularLight = GraphicManagerInt(u"SPECULARLIGHT", engine ? engine->m_bSpecularLight : m_bSpecularLight);
    m_bEnvironmentObj = GraphicManagerInt(u"ENVIRONMENTOBJ", engine ? engine->m_bEnvironmentObj : m_bEnvironmentObj);
    m_bOcclusion = GraphicManagerInt(u"OCCLUSION", engine ? engine->m_bOcclusion : m_bOcclusion);
    m_bWaterEffect = GraphicManagerInt(u"WATEREFFECT", engine ? engine->m_bWaterEffect : m_bWaterEffect);
    // Only exactly 1 counts as on: a 2 in the options becomes 0 here.
    m_bDynamicLibSibSupport =
        GraphicManagerInt(u"DYNAMICLIBSIBSUPPORT", engine ? engine->m_bDynamicLibSibSupport : m_bDynamicLibSibSupport) ==
                1
            ? 1
            : 0;
    m_bWalkOptimization =
        GraphicManagerInt(u"WALKOPTIMIZATION", engine ? engine->m_bWalkOptimization : m_bWalkOptimization);
    // The two visible ranges have one home, the engine's settings, which
    // the graphic option window changes and the game reads where it uses
    // them; without an engine there is nothing to set.
    const float dynamicRange = GraphicManagerRange(u"DYNOBJVISIBLERANGE", engine ? engine->m_fDynObjVisibleRange : 1.0f);
    const float staticRange =
        GraphicManagerRange(u"STATICOBJVISIBLERANGE", engine ? engine->m_fStaticObjVisibleRange : 1.0f);
    m_byBrightness = uint8_t(GraphicManagerInt(u"GAMMA", kDefaultBrightness));

    if (r) r->SetTextureFilter(m_byTextureFilter);
    if (engine) {
        engine->m_bDynamicLight = m_bDynamicLight;
        engine->m_nShadowType = m_byShadowType;
        // With the shader off, the effect named by m_strNone is set rather than the call skipped,
        // so an earlier "Glow" does not stay current.
        const KBasicString effect = m_bShader ? KBasicString(u"Glow") : engine->m_strNone;
        engine->m_bEffect = r && r->SetCurrentEffect(effect) != 0 ? 1 : 0;
        engine->m_bSpecularLight = m_bSpecularLight;
        engine->m_bEnvironmentObj = m_bEnvironmentObj;
        engine->m_bOcclusion = m_bOcclusion;
        engine->m_bWaterEffect = m_bWaterEffect;
        engine->m_bDynamicLibSibSupport = m_bDynamicLibSibSupport;
        engine->m_bWalkOptimization = m_bWalkOptimization;
        engine->m_fDynObjVisibleRange = dynamicRange;
        engine->m_fStaticObjVisibleRange = staticRange;
    }
    return 0;
    K_GUARD_END(u"KGraphicManager::ApplySettings")
}

// Brightness 100 and above gives 0, 50 gives 127 (127.5 cut), and -50 gives 382, held at 255. The
// inner clamp also keeps the subtraction from overflowing on extreme input.
uint8_t KGraphicManager::OverlayAlpha(int32_t brightness) {
    K_GUARD_BEGIN
    const int32_t alpha = int32_t((100 - std::clamp(brightness, -100, 300)) * 2.55f);
    return uint8_t(std::clamp(alpha, 0, 255));
    K_GUARD_END(u"KGraphicManager::OverlayAlpha")
}
