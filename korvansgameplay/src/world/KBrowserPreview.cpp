#include "world/KBrowserPreview.h"

#include "actors/KSkeletalMeshSection.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KNPCBase.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KBrowserNPCMonster, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KBrowserPlayer, KBrowserSkelMeshActor, 0)

// ---- KBrowserNPCMonster --------------------------------------------------------------------------

void KBrowserNPCMonster::class_PropertiesSetup() {}

int KBrowserNPCMonster::InitProperties() {
    K_GUARD_BEGIN
    SNPCData* npc = nullptr;
    if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(kPreviewNPCID, npc) == 0 && npc)
        m_oAttr.m_oNPCAttr = *npc;
    if (m_pPreviewNPC && !m_pPreviewNPC->IsDestroyed()) m_pPreviewNPC->Destroy();
    m_pPreviewNPC = static_cast<KNPCBase*>(KObject::CreateObject(KRUNTIME_CLASS(KNPCBase)));
    if (!m_pPreviewNPC) return 0;
    m_pPreviewNPC->m_bLighting = 0;
    m_pPreviewNPC->SetupProperties();
    m_pPreviewNPC->InitProperties();
    const int result = m_pPreviewNPC->DirectQueryResource();
    m_oAttr.m_pOwner = this;
    return result;
    K_GUARD_END(u"KBrowserNPCMonster::InitProperties")
}

int KBrowserNPCMonster::Tick(double dt) {
    K_GUARD_BEGIN
    if (!m_pPreviewNPC) return 0;
    m_pPreviewNPC->Tick(dt);
    return 0;
    K_GUARD_END(u"KBrowserNPCMonster::Tick")
}

int KBrowserNPCMonster::Render(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    if (!m_pPreviewNPC) return 0;
    return m_pPreviewNPC->Render(viewport, lights, 0);
    K_GUARD_END(u"KBrowserNPCMonster::Render")
}

void KBrowserNPCMonster::Destroy() {
    K_GUARD_BEGIN
    KObject::Destroy();
    if (m_pPreviewNPC && !m_pPreviewNPC->IsDestroyed()) m_pPreviewNPC->Destroy();
    m_pPreviewNPC = nullptr;
    K_GUARD_END(u"KBrowserNPCMonster::Destroy")
}

// ---- KBrowserPlayer ------------------------------------------------------------------------------

void KBrowserPlayer::class_PropertiesSetup() {}

void KBrowserPlayer::InitProperties() {
    K_GUARD_BEGIN
    m_oMotion.m_pActor = this;
    m_oAttr.m_pBrowserPlayer = this;
    KBrowserSkelMeshActor::InitProperties();
    K_GUARD_END(u"KBrowserPlayer::InitProperties")
}

void KBrowserPlayer::SetupProperties() {
    K_GUARD_BEGIN
    KBrowserSkelMeshActor::SetupProperties();
    K_GUARD_END(u"KBrowserPlayer::SetupProperties")
}

void KBrowserPlayer::Tick(double dt) {
    K_GUARD_BEGIN
    KBrowserSkelMeshActor::Tick(dt);
    K_GUARD_END(u"KBrowserPlayer::Tick")
}

int KBrowserPlayer::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    return KBrowserSkelMeshActor::Render(viewport, lights, pass);
    K_GUARD_END(u"KBrowserPlayer::Render")
}

void KBrowserPlayer::Destroy() {
    K_GUARD_BEGIN
    KBrowserSkelMeshActor::Destroy();
    K_GUARD_END(u"KBrowserPlayer::Destroy")
}

void KBrowserPlayer::ChangePlayerAnim() {
    K_GUARD_BEGIN
    m_oAttr.m_oPCAttr.m_strDefaultSkelAnim = m_oAttr.m_strDefaultSkelAnim;
    if (m_pAnimResName) {
        m_pAnimResName->SetFullPkgName(m_oAttr.m_oPCAttr.m_strDefaultSkelAnim);
        m_pAnimResName->DirectGetResource();
    }
    m_bAnimationRestored = 0;
    if (RestoreAnimation() == -1)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                            u"WARNING!! Skeletal Mesh and Skeletal won't match !!!\n");
    K_GUARD_END(u"KBrowserPlayer::ChangePlayerAnim")
}
