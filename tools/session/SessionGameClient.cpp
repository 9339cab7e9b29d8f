#include "SessionGameClient.h"

#include <cstdio>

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

std::string CSessionGameClient::ViewText() {
    KViewport* camera = g_pActiveViewport ? g_pActiveViewport : m_pViewport;
    if (!camera) return {};
    char text[256];
    std::snprintf(text, sizeof text, "camera at (%.1f, %.1f, %.1f) looking at (%.1f, %.1f, %.1f), mode %d",
                  double(camera->m_Pos.x), double(camera->m_Pos.y), double(camera->m_Pos.z),
                  double(camera->m_vLookAt.x), double(camera->m_vLookAt.y), double(camera->m_vLookAt.z),
                  int(camera->m_nCameraMode));
    std::string out = text;
    if (const KPlayerBase* player = KPlayerBase::s_pMainPlayer) {
        std::snprintf(text, sizeof text, "; the player at (%.1f, %.1f, %.1f)", double(player->m_Pos.x),
                      double(player->m_Pos.y), double(player->m_Pos.z));
        out += text;
    }
    return out;
}
