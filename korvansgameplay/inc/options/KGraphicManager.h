#pragma once
// KGraphicManager: the graphic settings of the game (display size, effects,
// shadows, visible ranges) and the renderer's support for them.
//
// Built so far: the construction values, the support check the engine runs
// when the renderer starts, and ApplySettings (the quality switches of the
// option file handed to the engine and the renderer). The display mode and
// saving the settings come with the option dialogs.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KGraphicManager : public CManagerBase, public KSingleton<KGraphicManager> {
    friend class KSingleton<KGraphicManager>;

public:
    void Tick(double, int32_t) override {}
    // Reads what the renderer supports for the graphic settings. 0, or -1
    // without a renderer.
    int CheckSupportInfo();
    // Reads the quality switches of section "GRAPHICOPTIONSAVE" of the option
    // file (a missing key keeps the engine's or the renderer's value; SHADER
    // defaults to whether the renderer runs "Glow") and hands them to the
    // engine and the renderer: the current effect is "Glow" while SHADER is
    // non-zero, else "NONE", and the engine's m_bEffect is whether it was set.
    // 0.
    int ApplySettings();

    int32_t m_nDisplayWidth = 1024;
    int32_t m_nDisplayHeight = 768;
    KBasicString m_strEffectName;
    KVector<int32_t> m_vecSupport;
    uint8_t m_byMaxMultiSample = 0;
    uint8_t m_byTextureFilter = 0;
    uint8_t m_byGraphicQuality = 3;
    uint8_t m_bDynamicLight = 1;
    uint8_t m_byShadowType = 1;
    int32_t m_bShader = 0;
    int32_t m_bSpecularLight = 0;
    int32_t m_bEnvironmentObj = 1;
    int32_t m_bOcclusion = 0;
    int32_t m_bWaterEffect = 0;
    int32_t m_bDynamicLibSibSupport = 0;
    int32_t m_bWalkOptimization = 1;
    float m_fDynObjVisibleRange = 1.0f;
    float m_fStaticObjVisibleRange = 1.0f;
    uint8_t m_byBrightness = 140;

private:
    KGraphicManager() = default;
    ~KGraphicManager() override = default;
};
