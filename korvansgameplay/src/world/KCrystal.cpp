/*
 * Drives the look of a capturable crystal from the owner state and side that arrive in update
 * records. InitProperties picks the effect names by visual kind, attaches the neutral effect and
 * builds the head info. After that S2CUpdateInfo filters each record and passes it on to
 * SetCrystalTrans (being taken) or, through SetCrystalTransFinish, to SetOwned (held), which blend
 * the colour, swap the effect and adjust the lights linked to a mobile mesh. m_pMobileMesh is a
 * second pointer to the inner actor, set only for the mobile mesh kind, and many branches use it
 * to tell the two kinds apart. InitProperties has to run first, because the effect names are
 * filled in there.
 */
#include "world/KCrystal.h"

#include "MessageReader.h"

#include "actors/KMeshActor.h"
#include "actors/KMobileStaticMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KTriggerActor.h"
#include "core/KException.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "world/InteractiveHeadInfo.h"
#include "world/NPCManager.h"
#include "world/UpdateInfoMessages.h"

IMPLEMENT_KRUNTIME_CLASS(KCrystal, KInteractiveActor, 0)

namespace {

// The packages by use (EEffect order), for the skeletal and the mesh crystal.
constexpr const char16_t* kSkeletalCrystalEffects[KCrystal::eEffectCount] = {
    u"SYSTEM02.BAT06", u"SYSTEM02.BAT09", u"SYSTEM02.BAT08", u"SYSTEM02.BAT07", u"SYSTEM02.BAT10"};
constexpr const char16_t* kMeshCrystalEffects[KCrystal::eEffectCount] = {
    u"SYSTEM.BAT01", u"SYSTEM.BAT04", u"SYSTEM.BAT03", u"SYSTEM.BAT02", u"SYSTEM.BAT05"};

// Light colours (alpha 255): while a side takes the crystal, and once held.
const KColor kTakingLightOther{255, 0, 100, 160};
const KColor kTakingLightSide0{255, 160, 40, 0};
const KColor kOwnedLight{255, 100, 140, 116};

void SetLightColor(KLight* light, const KColor& color) {
    KLight::FromByteColor(color, light->m_oDiffuse);
}

}  // namespace

// Destroy nulls the pointer after deleting the head info, so this delete does nothing for a
// crystal that went through Destroy first.
KCrystal::~KCrystal() noexcept(false) { delete m_pHeadInfo; }

void KCrystal::class_PropertiesSetup() {}

bool KCrystal::IsWorkingCrystal() const {
    K_GUARD_BEGIN
    const uint8_t kind = GetVisualKind();
    return kind == kVisualSkeletal || kind == kVisualMobileMesh;
    K_GUARD_END(u"KCrystal::IsWorkingCrystal")
}

// Resolves the actor that takes colours and effects. The result is null for other visual kinds and
// when the inner actor is absent or of another class, so callers test it before use.
KActor* KCrystal::CrystalVisual() const {
    K_GUARD_BEGIN
    switch (GetVisualKind()) {
    case kVisualSkeletal: return dynamic_cast<KSkeletalMeshActor*>(m_pInnerActor);
    case kVisualMobileMesh: return m_pMobileMesh;
    default: return nullptr;
    }
    K_GUARD_END(u"KCrystal::CrystalVisual")
}

void KCrystal::InitProperties() {
    K_GUARD_BEGIN
    KInteractiveActor::InitProperties();
    // Forgets the last applied pair, so the next record is compared with kNoState rather than with
    // what was shown before.
    m_abyStatePair[0] = kNoState;
    m_abyStatePair[1] = kNoState;
    if (m_pInnerActor) {
        const uint8_t kind = GetVisualKind();
        if (kind == kVisualSkeletal) {
            for (int32_t i = 0; i < eEffectCount; ++i) m_strEffect[i] = KBasicString(kSkeletalCrystalEffects[i]);
            AttachEffect(eNeutral, 1);
        } else if (kind == kVisualMobileMesh) {
            for (int32_t i = 0; i < eEffectCount; ++i) m_strEffect[i] = KBasicString(kMeshCrystalEffects[i]);
            // The base InitProperties has already created the inner actor for this kind. This
            // pointer only borrows it and must not be deleted through.
            m_pMobileMesh = dynamic_cast<KMobileStaticMesh*>(m_pInnerActor);
            if (m_pMobileMesh) {
                // The record's motion settings turn, pulse and move the mesh.
                if (m_pInterActiveNPCData && m_pInterActiveNPCData->m_pMobile)
                    m_pMobileMesh->m_oMobile = *m_pInterActiveNPCData->m_pMobile;
                AttachEffect(eNeutral, 0);
                // The base class turned the view distance check on for the crystal itself; here it
                // is turned off for the mesh inside it.
                m_pMobileMesh->m_bEnableVisableDist = 0;
                m_pMobileMesh->m_bFreeResource = 0;  // keeps its resources out of view
            }
        }
    }
    // Deleting first keeps a repeated InitProperties from leaking the earlier head info.
    delete m_pHeadInfo;
    m_pHeadInfo = new CInteractiveHeadInfo(this);
    K_GUARD_END(u"KCrystal::InitProperties")
}

int KCrystal::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    KInteractiveActor::PostRender(viewport, lights);
    if (m_pHeadInfo) m_pHeadInfo->Render(viewport);
    return 0;
    K_GUARD_END(u"KCrystal::PostRender")
}

void KCrystal::Destroy() {
    K_GUARD_BEGIN
    delete m_pHeadInfo;
    m_pHeadInfo = nullptr;
    // The mesh is the inner actor, which the base Destroy is about to destroy and drop, so the
    // alias is cleared beforehand.
    m_pMobileMesh = nullptr;
    KInteractiveActor::Destroy();
    K_GUARD_END(u"KCrystal::Destroy")
}

// Adds one effect to the visual without removing any, which is why ShowEffect clears the old ones
// before calling it. The attachRotation argument matters only to a skeletal crystal; the mesh
// branch ignores it.
void KCrystal::AttachEffect(EEffect effect, int32_t attachRotation) {
    K_GUARD_BEGIN
    const KBasicString& name = m_strEffect[effect];
    m_strShownEffect = name;
    if (auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(CrystalVisual()))
        skeletal->SpawnEffectAttachment(name, KBasicString(u"Link Fx"), KVector3{}, attachRotation);
    else if (m_pMobileMesh)
        m_pMobileMesh->SpawnAttachEmitter(name, KVector3{}, KVector3{1.0f, 1.0f, 1.0f}, 1, 0);
    K_GUARD_END(u"KCrystal::AttachEffect")
}

void KCrystal::ShowEffect(EEffect effect) {
    K_GUARD_BEGIN
    // A transition replaces every effect the visual carries, its own
    // neutral one included; the first one (InitProperties) is added to them.
    if (auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(CrystalVisual()))
        skeletal->EraseAllEmitter(1);
    else if (m_pMobileMesh)
        m_pMobileMesh->DestroyAllAttachEmitter();
    AttachEffect(effect, 0);
    K_GUARD_END(u"KCrystal::ShowEffect")
}

void KCrystal::SetCrystalColor(uint8_t side, float seconds) {
    K_GUARD_BEGIN
    if (m_pMobileMesh) m_pMobileMesh->SetBlendColorInTime(SideColor(side), seconds, 1);
    K_GUARD_END(u"KCrystal::SetCrystalColor")
}

// Blends either kind of crystal to the neutral colour over three seconds.
void KCrystal::SetIndifferentColor() {
    K_GUARD_BEGIN
    if (KActor* visual = CrystalVisual()) visual->SetBlendColorInTime(kNeutralColor, 3.0f, 1);
    K_GUARD_END(u"KCrystal::SetIndifferentColor")
}

// Shows the crystal being taken: neutral colour, then the taker's effect, then the linked lights.
// Side 0 has its own effect and light colour, and every other value shares the second set, so side
// 2 gives eTakingOther and kTakingLightOther.
void KCrystal::SetCrystalTrans(uint8_t side) {
    K_GUARD_BEGIN
    KActor* visual = CrystalVisual();
    if (!visual) return;
    SetIndifferentColor();
    ShowEffect(side == 0 ? eTakingSide0 : eTakingOther);
    if (!m_pMobileMesh) return;
    // The lights linked to the mesh take the side's colour and pulse; a
    // light that was not loaded when the link was read is found by name now.
    for (int32_t i = 0; i < m_pMobileMesh->m_vecpTriggerActorData.Count(); ++i) {
        KTriggerActorData* data = m_pMobileMesh->m_vecpTriggerActorData[i];
        if (!data) continue;
        if (!data->m_pTargetActor && !data->m_strActorName.IsEmpty() && m_pLevel)
            data->m_pTargetActor = m_pLevel->FindKActorByName(data->m_strActorName);
        auto* light = dynamic_cast<KLight*>(data->m_pTargetActor);
        if (!light) continue;
        SetLightColor(light, side != 0 ? kTakingLightOther : kTakingLightSide0);
        // The effector makes the light pulse while the capture runs. SetOwned is the step that
        // destroys it and empties the light's list again.
        auto* effector = static_cast<KLightEffector*>(KObject::CreateObject(KRUNTIME_CLASS(KLightEffector)));
        if (!effector) continue;
        effector->m_fCycleTime = 1.5f;
        effector->m_RhythmRange = {0.5f, 2.0f};
        light->m_vecpEffectors.PushBack(effector);
    }
    K_GUARD_END(u"KCrystal::SetCrystalTrans")
}

// Shows the crystal as held by a side; seconds is the length of the colour blend, 1 for
// SetCrystalTransRescue and 3 for SetCrystalTransFinish. The linked lights get one fixed colour
// whatever the side, and their pulsing ends.
void KCrystal::SetOwned(uint8_t side, float seconds) {
    K_GUARD_BEGIN
    KActor* visual = CrystalVisual();
    if (!visual) return;
    if (m_pMobileMesh)
        SetCrystalColor(side, seconds);
    else
        visual->SetBlendColorInTime(SideColor(side), seconds, 0);  // a blend in progress goes on
    ShowEffect(side == 0 ? eOwnedSide0 : eOwnedOther);
    if (!m_pMobileMesh) return;
    for (int32_t i = 0; i < m_pMobileMesh->m_vecpTriggerActorData.Count(); ++i) {
        KTriggerActorData* data = m_pMobileMesh->m_vecpTriggerActorData[i];
        auto* light = data ? dynamic_cast<KLight*>(data->m_pTargetActor) : nullptr;
        if (!light) continue;
        SetLightColor(light, kOwnedLight);
        for (int32_t e = 0; e < light->m_vecpEffectors.Count(); ++e) {
            KLightEffector*& effector = light->m_vecpEffectors[e];
            // An effector already destroyed is not destroyed twice, and each slot is nulled before
            // the list is emptied so that no stale pointer stays behind.
            if (effector && !effector->IsDestroyed()) effector->Destroy();
            effector = nullptr;
        }
        light->m_vecpEffectors.Resize(0);
    }
    K_GUARD_END(u"KCrystal::SetOwned")
}

void KCrystal::SetCrystalTransRescue(uint8_t side) {
    K_GUARD_BEGIN
    SetOwned(side, 1.0f);
    K_GUARD_END(u"KCrystal::SetCrystalTransRescue")
}

void KCrystal::SetCrystalTransFinish(uint8_t side) {
    K_GUARD_BEGIN
    SetOwned(side, 3.0f);
    K_GUARD_END(u"KCrystal::SetCrystalTransFinish")
}

// The base class runs first, so the gather state is applied even when the owner state is unchanged
// or of no interest here. For example (taking, 1) starts the capture look, a repeat of it is
// dropped, and (owned, 1) then applies with the three-second blend. A state other than owned or
// taking returns early and leaves the remembered pair as it was.
int KCrystal::S2CUpdateInfo(const SInteractiveStateRecord& update) {
    K_GUARD_BEGIN
    if (KInteractiveActor::S2CUpdateInfo(update) != 0) return -1;
    const uint8_t state = update.byAction;  // the owner state
    const uint8_t side = update.bySide;
    if (state != kStateOwned && state != kStateTaking) return 0;
    // Only the remembered pair itself is ignored: a finished capture comes
    // as (1, side) -> (0, side) and must still apply.
    if (m_abyStatePair[0] == state && m_abyStatePair[1] == side) return 0;
    m_abyStatePair[0] = state;
    m_abyStatePair[1] = side;
    if (state == kStateOwned)
        SetCrystalTransFinish(side);
    else
        SetCrystalTrans(side);
    return 0;
    K_GUARD_END(u"KCrystal::S2CUpdateInfo")
}
