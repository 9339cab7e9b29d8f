#include "SessionGameClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PlatformText.h"
#include "chat/ChatManager.h"
#include "core/KBasicString.h"
#include "engine/KEngine.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KWindowBase.h"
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

bool CSessionGameClient::ReadFrame(SSessionImage* out) {
    if (!g_KRenderInterface || !m_pViewport) return false;
    *out = SSessionImage{};
    return g_KRenderInterface->ReadFrame(m_pViewport->GetWindowRecord(), &out->vecArgb, &out->nWidth, &out->nHeight) != 0 &&
           !out->Empty() && out->vecArgb.size() == size_t(out->nWidth) * size_t(out->nHeight);
}

bool CSessionGameClient::Settled(std::string* why) {
    if (!CResourceManager::Exists()) return true;
    CResourceManager* resources = CResourceManager::Instance();
    const size_t waiting = resources->GetPendingRequestCount() + resources->GetPendingResultCount();
    const int busy = resources->GetBusyLoaderCount();
    if (waiting == 0 && busy == 0) return true;
    *why = std::to_string(waiting) + " resources waiting, " + std::to_string(busy) + " loaders busy";
    return false;
}

bool CSessionGameClient::DrawWithout(int32_t dumpIndex, SSessionImage* with, SSessionImage* without) {
    if (!g_KRenderInterface || !g_pKEngine || !m_pViewport || !KWindowManager::Exists()) return false;
    // A frame the engine is to skip, or a lost device, draws nothing now.
    if (g_pKEngine->m_bSkipNextRender || g_KRenderInterface->IsDeviceLost()) return false;
    KWindowBase* window = KWindowManager::Instance()->DumpedWindow(dumpIndex);
    if (!window || window->IsHidden()) return false;
    // A window inside a dialog is also drawn into its top-level dialog's
    // cache: the cache is drawn afresh for each of the two drawings (and so
    // once more on the next frame). The window's own notice does not reach
    // that dialog from a page that keeps its notices (the character list
    // panel): the top-level dialog is told as well.
    KWindowBase* top = window;
    while (top->m_pParent) top = top->m_pParent;
    auto dirty = [window, top] {
        window->OnDirtyNotify();
        if (top != window) top->OnDirtyNotify();
    };
    const int32_t hidden = window->m_bHidden;
    window->m_bHidden = 1;
    dirty();
    g_pKEngine->RenderAll();
    const bool left = ReadFrame(without);
    window->m_bHidden = hidden;
    dirty();
    g_pKEngine->RenderAll();
    return left && ReadFrame(with);
}

bool CSessionGameClient::DrawWithoutPlayer(SSessionImage* with, SSessionImage* without) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || !g_KRenderInterface || !g_pKEngine || !m_pViewport) return false;
    if (g_pKEngine->m_bSkipNextRender || g_KRenderInterface->IsDeviceLost()) return false;
    // The hidden flag alone, for the one drawing: no SetHide (it would
    // tell the player's attachments and emitters).
    const int32_t hidden = player->m_bHide;
    player->m_bHide = 1;
    g_pKEngine->RenderAll();
    const bool left = ReadFrame(without);
    player->m_bHide = hidden;
    g_pKEngine->RenderAll();
    return left && ReadFrame(with);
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

bool CSessionGameClient::PlayerInSayRange(const std::string& name, std::string* why) {
    const KPlayerBase* self = KPlayerBase::s_pMainPlayer;
    if (!self || !self->m_pLevel) {
        *why = "no main player in a level";
        return false;
    }
    const KPlayerBase* other = nullptr;
    for (KActor* actor : self->m_pLevel->GetActorList()) {
        if (!actor || actor == self || actor->GetActorKind() != KPlayerBase::kPlayerActorKind) continue;
        auto* player = static_cast<const KPlayerBase*>(actor);
        if (Platform::Utf16ToUtf8(player->m_strName.c_str()) == name) other = player;
    }
    if (!other) {
        *why = "no player " + name + " in the main player's level";
        return false;
    }
    const std::vector<uint64_t> heard = CChatManager::RangeRecipients();
    const auto holds = [&](uint64_t id) { return std::find(heard.begin(), heard.end(), id) != heard.end(); };
    if (holds(other->GetObjectID()) && holds(self->GetObjectID())) return true;
    const float dx = other->m_Pos.x - self->m_Pos.x, dy = other->m_Pos.y - self->m_Pos.y;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s at (%.1f, %.1f), %.1f units from the main player at (%.1f, %.1f); %s filed, the main player %s; "
                  "%zu say recipients",
                  name.c_str(), double(other->m_Pos.x), double(other->m_Pos.y), double(std::sqrt(dx * dx + dy * dy)),
                  double(self->m_Pos.x), double(self->m_Pos.y), other->m_bInOctree ? "is" : "is not",
                  self->m_bInOctree ? "is" : "is not", heard.size());
    *why = text;
    return false;
}
