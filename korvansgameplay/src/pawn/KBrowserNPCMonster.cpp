/*
 * Holds one preview NPC and passes Tick and Render on to it. InitProperties builds the preview and
 * must run before anything can be shown; until then, and after Destroy, the pointer is null and
 * both calls return 0.
 */
#include "pawn/KBrowserNPCMonster.h"

#include "core/KException.h"
#include "pawn/KNPCBase.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KBrowserNPCMonster, KObject, 0)

void KBrowserNPCMonster::class_PropertiesSetup() {}

int KBrowserNPCMonster::InitProperties() {
    K_GUARD_BEGIN
    SNPCData* npc = nullptr;
    if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(kPreviewNPCID, npc) == 0 && npc)
        m_oAttr.m_oNPCAttr = *npc;
    // A second call replaces the preview, so the old one is destroyed before its pointer is
    // overwritten.
    if (m_pPreviewNPC && !m_pPreviewNPC->IsDestroyed()) m_pPreviewNPC->Destroy();
    m_pPreviewNPC = static_cast<KNPCBase*>(KObject::CreateObject(KRUNTIME_CLASS(KNPCBase)));
    if (!m_pPreviewNPC) return 0;
    // Lighting is switched off before the set-up calls, and resources are asked for only once
    // those calls are done.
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
    // Cleared so that a late Tick or Render finds no preview instead of a destroyed one.
    m_pPreviewNPC = nullptr;
    K_GUARD_END(u"KBrowserNPCMonster::Destroy")
}
