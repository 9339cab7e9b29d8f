#include "scene/KViewport.h"

#include "core/KException.h"
#include "render/TransitionManager.h"
#include "ui/KWindowManager.h"

KViewport* g_pActiveViewport = nullptr;
uint8_t g_bySceneOverlayAlpha = 255;
Platform::Cursor* KViewportBase::s_ahCursor[KViewportBase::kCursorCount] = {};

void SetActiveViewport(KViewport* viewport) {
    g_pActiveViewport = viewport;
    g_pActiveWindowRecord = viewport ? viewport->GetWindowRecord() : nullptr;
}

KVector3& KViewportBase::GetDir(KVector3& out, int flatten) const {
    out.x = m_vLookAt.x - m_Pos.x;
    out.y = m_vLookAt.y - m_Pos.y;
    out.z = flatten ? 0.0f : m_vLookAt.z - m_Pos.z;
    out.Normalize();
    return out;
}

void KViewport::SetWindowRecord(const KWindowRecord& record) {
    m_WindowRecord = record;
    m_rcScreen = SViewportRect{0, 0, record.nWidth, record.nHeight};
    m_fWidth = float(record.nWidth);
    m_fHeight = float(record.nHeight);
    UpdateProjMatrix();
}

void KViewport::UpdateProjMatrix() {
    if (m_fWidth <= 0.0f || m_fHeight <= 0.0f) return;
    m_matProj = KPerspectiveFovLHMatrix(m_fFov, m_fWidth, m_fHeight, m_fNear, m_fFar);
}

void KViewport::SetChasingDistMinMax(float minDist, float maxDist) {
    m_fDistMin = minDist;
    m_fDistMax = maxDist;
    SetChasingDist(m_fDist);
}

void KViewport::SetChasingDist(float dist) {
    if (dist < m_fDistMin) dist = m_fDistMin;
    if (dist > m_fDistMax) dist = m_fDistMax;
    m_fDist = dist;
    m_bNeedUpdate = 1;
}

int KViewport::Render() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return -1;
    renderer->Lock(&m_WindowRecord);
    renderer->Clear(&m_WindowRecord, 0, 1, 1, &m_oClearColor, 1.0f);
    if (m_SceneRenderer) m_SceneRenderer(this);
    CTransitionManager* transitions = CTransitionManager::Instance();
    transitions->Render(this);
    KWindowManager::Instance()->RenderAllDialog(this);
    transitions->TopLevelRender(this);
    renderer->UnLock();
    renderer->Present(&m_WindowRecord);
    return 0;
    K_GUARD_END(u"KViewport::Render")
}
