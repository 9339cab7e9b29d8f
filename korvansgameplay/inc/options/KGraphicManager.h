#pragma once
// KGraphicManager: the graphic settings of the game (display size, effects,
// shadows, visible ranges) and the renderer's support for them.
//
// Built so far: the construction values and the support check the engine
// runs when the renderer starts. Applying and saving the settings come with
// the option dialogs.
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

    int32_t m_nDisplayWidth = 1024;
    int32_t m_nDisplayHeight = 768;
    KBasicString m_strEffectName;
    KVector<int32_t> m_vecSupport;
    uint8_t m_byMaxMultiSample = 0;
    uint8_t m_byTextureFilter = 0;

private:
    KGraphicManager() = default;
    ~KGraphicManager() override = default;
};
