#include "scene/KLevel.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "scene/KViewport.h"

KLevel* g_pActiveLevel = nullptr;

IMPLEMENT_KRUNTIME_CLASS(KScenePath, KActor, 1)
IMPLEMENT_KRUNTIME_CLASS(KLevelBase, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLevel, KLevelBase, 1)

// --- terrain, weather, paths -----------------------------------------------------------

void KWeatherController::SetGameTime(double realSeconds) { m_dGameSeconds += realSeconds * double(m_nTimeSpeed); }

float KWeatherController::GetTime() const {
    double seconds = std::fmod(m_dGameSeconds, 86400.0);
    if (seconds < 0.0) seconds += 86400.0;
    return float(seconds / 3600.0);
}

void KScenePath::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KScenePath");
    K_GUARD_END(u"KScenePath::class_PropertiesSetup")
}

void KScenePath::Stop() {
    m_bRunning = 0;
    m_fTime = 0.0f;
    m_fElapsed = 0.0f;
}

// --- KLevelBase --------------------------------------------------------------------------

void KLevelBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KLevelBase");
    K_GUARD_END(u"KLevelBase::class_PropertiesSetup")
}

void KLevelBase::Destroy() {
    K_GUARD_BEGIN
    if (m_pTerrain && !m_pTerrain->IsDestroyed()) m_pTerrain->Destroy();
    m_pTerrain = nullptr;
    delete m_pWeatherController;
    m_pWeatherController = nullptr;
    for (KVector<KActor*>& list : m_vecActors) list.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KLevelBase::Destroy")
}

void KLevelBase::Tick(double seconds) {
    K_GUARD_BEGIN
    if (m_pWeatherController) m_pWeatherController->SetGameTime(seconds);
    K_GUARD_END(u"KLevelBase::Tick")
}

void KLevelBase::Render() {}

int KLevelBase::LoadMap(const KBasicString& name) {
    K_GUARD_BEGIN
    (void)name;
    ++m_nLoadCount;
    KObject::RoutineWork(60.0);
    return 0;
    K_GUARD_END(u"KLevelBase::LoadMap")
}

int KLevelBase::Command(const KBasicString&) { return 0; }

void KLevelBase::DelAllCarrierPointInfo() {}

void KLevelBase::DigestWeatherData() {}

void KLevelBase::SetLevelActorLightEnable(uint8_t enable) { m_bLightsEnabled = enable; }

KActor* KLevelBase::FindKActorByName(const KBasicString& name) {
    K_GUARD_BEGIN
    const KVector<KActor*>& list = m_vecActors[m_nCurrentActorList];
    for (KActor* actor : list)
        if (actor && !actor->IsDestroyed() && actor->m_ActorName == name) return actor;
    return nullptr;
    K_GUARD_END(u"KLevelBase::FindKActorByName")
}

void KLevelBase::ReOrganizeRemainKActor() {
    K_GUARD_BEGIN
    for (KVector<KActor*>& list : m_vecActors)
        for (int32_t i = list.Count() - 1; i >= 0; --i)
            if (!list[i] || list[i]->IsDestroyed()) list.EraseAt(i);
    K_GUARD_END(u"KLevelBase::ReOrganizeRemainKActor")
}

KVector<KActor*> KLevelBase::GetActorList() const { return m_vecActors[m_nCurrentActorList]; }

void KLevelBase::AddActor(KActor* actor) {
    if (actor) m_vecActors[m_nCurrentActorList].PushBack(actor);
}

void KLevelBase::RegKActor(KActor* actor, uint8_t reg) {
    K_GUARD_BEGIN
    if (!actor) return;
    if (reg) m_Octree.AddKActor(actor);
    actor->m_pLevel = this;
    K_GUARD_END(u"KLevelBase::RegKActor")
}

int KLevelBase::UnRegKActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return -1;
    if (actor->m_bInOctree) m_Octree.DelKActor(actor);
    actor->m_pLevel = nullptr;
    return 0;
    K_GUARD_END(u"KLevelBase::UnRegKActor")
}

KVector3* KLevelBase::MoveKActorPos(KActor* actor, const KVector3& position) {
    K_GUARD_BEGIN
    if (!actor) return nullptr;
    if (!actor->m_bInOctree) {
        actor->SetPosition(position);
        return &actor->m_Pos;
    }
    KOctreeNode* cell = m_Octree.QueryLocate(actor, position);
    if (cell == actor->m_pOctreeCell) {
        actor->SetPosition(position);
    } else if (m_Octree.DelKActor(actor)) {
        actor->SetPosition(position);
        m_Octree.AddKActor(actor);
    }
    return &actor->m_Pos;
    K_GUARD_END(u"KLevelBase::MoveKActorPos")
}

int KLevelBase::GetCollisionMapZValue(KVector3& position) {
    K_GUARD_BEGIN
    if (!m_pTerrain) return 0;
    const int32_t w = m_pTerrain->m_nTerrainWidth, h = m_pTerrain->m_nTerrainHeight;
    const double vx = double(w / 2) + double(position.x);
    const double vy = double(h / 2) + double(position.y);
    if (!(vx >= 0.0 && vx < double(w)) || !(vy >= 0.0 && vy < double(h))) return 0;
    const int64_t index = (int64_t(std::trunc(vx)) >> 2) + (int64_t(std::trunc(vy)) >> 2) * int64_t(w >> 2);
    if (index < 0 || index >= m_vecnCollisionHeight.Count()) return 0;
    position.z = float(m_vecnCollisionHeight[int32_t(index)]);
    return 1;
    K_GUARD_END(u"KLevelBase::GetCollisionMapZValue")
}

int KLevelBase::CheckLevelIntersection(KActor** outActor, const KVector3&, const KVector3&, float&, KVector3&, float,
                                       int32_t, KVector3&) {
    if (outActor) *outActor = nullptr;
    return 0;
}

// --- KLevel ------------------------------------------------------------------------------

void KLevel::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KLevel");
    K_GUARD_END(u"KLevel::class_PropertiesSetup")
}

void KLevel::Init() {
    if (!m_pWeatherController) m_pWeatherController = new KWeatherController();
}

KColor KLevel::s_oClearColor{255, 0, 0, 0};
KLevel::SceneRenderer KLevel::s_SceneRenderer;

void KLevel::Render() {
    K_GUARD_BEGIN
    KViewport* viewport = g_pActiveViewport;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!viewport || !renderer) return;
    KWindowRecord* window = viewport->GetWindowRecord();
    renderer->Lock(window);
    renderer->Clear(window, 0, 1, 1, &s_oClearColor, 1.0f);
    if (s_SceneRenderer) s_SceneRenderer(viewport);
    viewport->Render();
    renderer->UnLock();
    renderer->Present(window);
    K_GUARD_END(u"KLevel::Render")
}
