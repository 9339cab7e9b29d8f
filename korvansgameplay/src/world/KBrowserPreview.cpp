/*
 * A preview actor that carries its own attribute and motion records and applies edits of them to
 * itself. InitProperties links both records back to the actor, which lets their property callbacks
 * reach it; ChangePlayerAnim then loads and restores the chosen animation. Setup, ticking,
 * rendering and destruction go straight to the base class.
 */
#include "world/KBrowserPreview.h"

#include "actors/KSkeletalMeshSection.h"
#include "core/KException.h"
#include "core/LogManager.h"

IMPLEMENT_KRUNTIME_CLASS(KBrowserPlayer, KBrowserSkelMeshActor, 0)

// ---- KBrowserPlayer ------------------------------------------------------------------------------

void KBrowserPlayer::class_PropertiesSetup() {}

void KBrowserPlayer::InitProperties() {
    // Both links are set before the base call, so they are in place for whatever it runs.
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
        // Must follow SetFullPkgName, so that the fetch uses the new name.
        m_pAnimResName->DirectGetResource();
    }
    // Cleared first, so the animation counts as not yet restored when RestoreAnimation runs.
    m_bAnimationRestored = 0;
    // A mismatch is only logged; the new name stays in the record.
    if (RestoreAnimation() == -1)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                            u"WARNING!! Skeletal Mesh and Skeletal won't match !!!\n");
    K_GUARD_END(u"KBrowserPlayer::ChangePlayerAnim")
}
