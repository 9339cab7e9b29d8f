/*
 * Prepares an NPC for the tutorial and draws the name plate above it. Set-up goes ahead once both
 * the NPC's record and a weapon row are found, and it hands over to the shared KNPCBase set-up
 * after the tutorial's own parts are attached. When the plate is drawn, it takes its colour from
 * the level gap between a monster and the tutorial player, and its alpha from the camera distance.
 * It keeps the alpha and colour last used in m_nLastNameAlpha and m_LastNameColour.
 */
#include "tutorial/KTutorialNPC.h"

#include "base/KPlayerFace.h"
#include "character/HeadInfoRules.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/WeaponManager.h"
#include "tutorial/TutorialManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialNPC, KNPCBase, 0)

namespace {
constexpr int32_t kTutorialNPCLogCategory = 13;
constexpr uint32_t kTutorialDefaultWeapon = 63000;
}  // namespace

void KTutorialNPC::InitProperties() {
    K_GUARD_BEGIN
    m_bInitialised = 0;
    SNPCData* data = nullptr;
    // The tests run left to right, so the manager is asked only for an id of 0 or more and once it
    // exists. Both a return of 0 and a non-null record are needed to go on.
    if (m_nNPCID < 0 || !CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(m_nNPCID, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTutorialNPCLogCategory,
                                            u"KTutorialNPC::InitProperties no NPC record for NPCID[%d]\n", m_nNPCID);
        return;
    }
    // A record with weapon 0 gets 63000. A nonzero id that has no row is not replaced by it: the
    // set-up ends with the error below.
    const uint32_t weapon = data->m_dwWeaponEffectID ? data->m_dwWeaponEffectID : kTutorialDefaultWeapon;
    const SWEAPONATTR* effect = nullptr;
    if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(weapon, effect) != 0 || !effect) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTutorialNPCLogCategory,
                                            u"KTutorialNPC::InitProperties NPCID[%d] has no weapon row %d\n", m_nNPCID,
                                            int32_t(weapon));
        return;
    }
    // The tutorial's controller and plate are in place before the NPC's
    // set-up, which then keeps them.
    if (!m_pAIController) m_pAIController = new KTutorialAIController();
    if (!GetNPCHeadInfo()) SetHeadInfo(new CTutorialNPCHeadInfo(this));
    KNPCBase::InitProperties();
    // Cleared after the base set-up, so 0 stands whatever that call stores.
    m_bFriendly = 0;
    K_GUARD_END(u"KTutorialNPC::InitProperties")
}

// ---- the name plate ----------------------------------------------------------------------------

uint32_t CTutorialNPCHeadInfo::TutorialNameColourWord(KNPCBase* npc, int32_t playerLevel) {
    K_GUARD_BEGIN
    if (!npc || !npc->IsMonster()) return kDefaultColourWord;
    return LevelGapColourWord(HeadInfoRules::PawnLevel(npc) - playerLevel);
    K_GUARD_END(u"CTutorialNPCHeadInfo::TutorialNameColourWord")
}

// Without a manager the level is 0, which makes the gap the monster's full level.
int32_t CTutorialNPCHeadInfo::TutorialPlayerLevel() {
    K_GUARD_BEGIN
    if (!CTutorialManager::Exists()) return 0;
    return int32_t(KPlayerFace(CTutorialManager::Instance()->GetPlayer()).GetLev());
    K_GUARD_END(u"CTutorialNPCHeadInfo::TutorialPlayerLevel")
}

// An alpha of -1 means that the last call drew no name; the early returns leave it so.
void CTutorialNPCHeadInfo::RenderTitle(KViewport* viewport) {
    K_GUARD_BEGIN
    m_nLastNameAlpha = -1;
    if (KPawnBase::s_bHideAllPawns || !m_pOwner) return;
    const float distance = CameraDistance(viewport);
    const int32_t alpha = FadeAlpha(distance, m_pOwner->m_byAlphaLevel);
    if (alpha < 0) return;
    const uint32_t word = TutorialNameColourWord(dynamic_cast<KNPCBase*>(m_pOwner), TutorialPlayerLevel());
    m_LastNameColour = ColourOfWord(word, uint8_t(alpha));
    m_nLastNameAlpha = alpha;
    DrawWorldText(viewport, m_vAnchor, m_strName, m_LastNameColour, 1, m_fScale, distance);
    K_GUARD_END(u"CTutorialNPCHeadInfo::RenderTitle")
}
