#include "options/KGraphicManager.h"

#include "render/KRenderInterface.h"

KGraphicManager* KGraphicManager::s_pInstance = nullptr;

KGraphicManager* KGraphicManager::Instance() {
    if (!s_pInstance) s_pInstance = new KGraphicManager();
    return s_pInstance;
}

int KGraphicManager::CheckSupportInfo() {
    if (!g_KRenderInterface) return -1;
    m_byMaxMultiSample = g_KRenderInterface->GetMultiSample();
    m_byTextureFilter = g_KRenderInterface->GetTextureFilter();
    return 0;
}
