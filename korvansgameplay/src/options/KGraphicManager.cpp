#include "options/KGraphicManager.h"

#include "render/KRenderInterface.h"

int KGraphicManager::CheckSupportInfo() {
    if (!g_KRenderInterface) return -1;
    m_byMaxMultiSample = g_KRenderInterface->GetMultiSample();
    m_byTextureFilter = g_KRenderInterface->GetTextureFilter();
    return 0;
}
