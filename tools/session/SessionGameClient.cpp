#include "SessionGameClient.h"

#include "PlatformText.h"
#include "core/KBasicString.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"

Platform::Window* CSessionGameClient::Window() {
    return m_pViewport ? m_pViewport->GetWindowRecord()->hWnd : nullptr;
}

std::string CSessionGameClient::WindowTree() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->DumpWindowTree() : std::string();
}

bool CSessionGameClient::WorldToScreen(float x, float y, float z, bool useGroundHeight, int32_t* sx, int32_t* sy) {
    KViewport* camera = g_pActiveViewport ? g_pActiveViewport : m_pViewport;
    if (!camera) return false;
    if (useGroundHeight) z = KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->m_Pos.z : 0.0f;
    float out[4] = {};
    camera->WorldToScreen(camera, KVector3{x, y, z}, out);
    if (out[3] <= 0.0f) return false;
    const int32_t px = int32_t(out[0]), py = int32_t(out[1]);
    if (px < 0 || py < 0 || px >= camera->GetWidth() || py >= camera->GetHeight()) return false;
    *sx = px;
    *sy = py;
    return true;
}

bool CSessionGameClient::ScreenShot(const std::string& fileName) {
    if (!g_KRenderInterface || !m_pViewport) return false;
    const KBasicString name(Platform::Utf8ToUtf16(fileName).c_str());
    return g_KRenderInterface->ScreenShot(m_pViewport->GetWindowRecord(), name) != 0;
}
