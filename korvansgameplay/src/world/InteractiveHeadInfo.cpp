/*
 * Draws an interactive actor's name in the world, fading it by distance. The constructor works out
 * the anchor above the actor, and RenderTitle draws there without computing it again.
 */
#include "world/InteractiveHeadInfo.h"

#include "core/KException.h"

#include "core/EngineSettings.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"

// Takes the three colour bytes from the lowest upwards and ignores the top one: 0x66FF00 yields
// 0x00, 0xFF and 0x66 after the alpha.
KColor CInteractiveHeadInfo::ColourOfWord(uint32_t word, uint8_t alpha) {
    K_GUARD_BEGIN
    return KColor{alpha, uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF)};
    K_GUARD_END(u"CInteractiveHeadInfo::ColourOfWord")
}

CInteractiveHeadInfo::CInteractiveHeadInfo(KInteractiveActor* owner) : m_pOwner(owner) {
    if (!owner) return;
    KActor* inner = owner->m_pInnerActor ? owner->m_pInnerActor : owner;
    m_vAnchor = inner->m_vWorldCenter;
    // Raises the anchor from the centre to 2 units above the box's upper extent.
    m_vAnchor.z += inner->m_OBB.m_vExtent.z + 2.0f;
}

void CInteractiveHeadInfo::RenderTitle(KViewport* viewport) {
    K_GUARD_BEGIN
    m_nLastNameAlpha = -1;
    if (!g_bConnectToServer || !m_pOwner || !viewport) return;
    const float distance = (m_pOwner->m_Pos - viewport->m_Pos).Length();
    const int32_t alpha = CHeadInfo::FadeAlpha(distance, m_pOwner->m_byAlphaLevel);
    if (alpha < 0) return;
    // Stored before the data lookup, so a value of 0 or more does not prove that a name was drawn.
    m_nLastNameAlpha = alpha;
    const SInterActiveNPCData* data = m_pOwner->GetInterActiveNPCData();
    if (!data) return;
    CHeadInfo::DrawWorldText(viewport, m_vAnchor, data->m_strName, ColourOfWord(0x66FF00u, uint8_t(alpha)),
                             1, 1.0f, 1.0f);
    K_GUARD_END(u"CInteractiveHeadInfo::RenderTitle")
}
