#include "ui/KWindowManager.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "ui/KWindowBase.h"

IMPLEMENT_KRUNTIME_CLASS(KWindowBase, KObject, 0)

void KWindowBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KWindowBase");
    K_GUARD_END(u"KWindowBase::class_PropertiesSetup")
}

// --- KWindowManager ----------------------------------------------------------------

void KWindowManager::Destroy() {
    K_GUARD_BEGIN
    for (int i = 0; i < kLayerCount; ++i) {
        KWindowBase* window = m_apLayer[i];
        m_apLayer[i] = nullptr;
        m_adLayerRenderTime[i] = 0.0;
        // The object system frees the window later; a window destroyed by
        // its owner already is only dropped from the layer.
        if (window && !window->IsDestroyed()) window->Destroy();
    }
    for (int32_t& shown : m_abTipShown) shown = 0;
    K_GUARD_END(u"KWindowManager::Destroy")
}

void KWindowManager::HideTip() {
    K_GUARD_BEGIN
    for (int32_t& shown : m_abTipShown)
        if (shown) shown = 0;
    K_GUARD_END(u"KWindowManager::HideTip")
}

void KWindowManager::StartUIFade(int32_t mode, float duration, uint8_t flag) {
    m_nUIFadeMode = mode;
    m_fUIFadeRemain = duration;
    m_fUIFadeTotal = duration;
    m_byUIFadeFlag = flag;
}

// --- CTipManager -------------------------------------------------------------------

