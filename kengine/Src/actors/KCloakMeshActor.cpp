/*
 * Draws a cloak by wrapping an inner KSkeletalMeshActor that holds the skeletal mesh.
 * SetupProperties creates the inner actor with a section and its resource properties;
 * DirectQueryResource then copies the cloak's mesh and material names into it, settles on an
 * animation and has it query its resources. Position, rotation, ticks and destruction are passed
 * down so that the two actors stay in step. Render gives the inner actor a pass style that calls
 * back into the cloak to choose a batch's material.
 */
#include "actors/KCloakMeshActor.h"

#include <algorithm>
#include <string>

#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "particles/KEmitterActor.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"

IMPLEMENT_KRUNTIME_CLASS(KCloakMeshActor, KAnimMeshActor, 1)

namespace {

// The material of a batch while the cloak draws its inner actor.
KMaterial* CloakBatchMaterial(void* context, KSkeletalMeshActor* inner, int32_t section, int32_t batch) {
    // Render stores the cloak itself in the style's m_pContext, and the cast relies on that.
    auto* cloak = static_cast<KCloakMeshActor*>(context);
    // Batch 1 takes the replacement while m_bReplaceMaterial is set; the result may be null if
    // there is neither a loaded replacement nor a common emblem material.
    if (batch == 1 && cloak->m_bReplaceMaterial) return cloak->GetReplaceMaterial();
    return inner->GetMaterial(section, batch, 0);
}

// A texture counts as loaded while it has texels or a device texture; other
// materials count as loaded once they exist.
bool CloakMaterialLoaded(KMaterial* material) {
    // The pointer is read at once, so the caller must rule out null first, as GetReplaceMaterial
    // does.
    const int kind = material->GetClassKind();
    if (kind != eClassKind_Texture && kind != eClassKind_RenderTexture) return true;
    auto* texture = static_cast<KTexture*>(material);
    return texture->m_pMipmap != nullptr || texture->m_nTextureHandle != -1;
}

}  // namespace

void KCloakMeshActor::class_PropertiesSetup() {}

// Builds each candidate name by overwriting the first letter of kFollowAnimation, so i = 0 tries
// 'A', i = 2 tries 'C', and so on for kFollowAnimationCount letters. Returns 1 on the first match.
int KCloakMeshActor::IsFollowAnimation(const KBasicString& name) {
    K_GUARD_BEGIN
    std::u16string candidate(kFollowAnimation);
    for (int32_t i = 0; i < kFollowAnimationCount; ++i) {
        candidate[0] = char16_t(u'A' + i);
        if (name == candidate.c_str()) return 1;
    }
    return 0;
    K_GUARD_END(u"KCloakMeshActor::IsFollowAnimation")
}

void KCloakMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    KAnimMeshActor::SetupProperties();
    // The cloak's own names are those of an animated mesh actor.
    if (!m_pMeshProp)
        m_pMeshProp = static_cast<KMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshProperity)));
    // An existing inner actor ends the setup here, so a repeated call neither replaces it nor adds
    // further sections to it.
    if (m_pSkelMeshActor) return;
    m_pSkelMeshActor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    KSkeletalMeshActor* inner = m_pSkelMeshActor;
    if (!inner) return;
    inner->SetupProperties();
    if (!inner->m_pAnimResName)
        inner->m_pAnimResName =
            static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (inner->m_vecpMeshSection.Count() == 0) {
        auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
        if (section) {
            if (!section->m_pSkelMeshProp)
                section->m_pSkelMeshProp =
                    static_cast<KSkelMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshProperity)));
            inner->m_vecpMeshSection.PushBack(section);
        }
    }
    KSkeletalMeshSection* first = inner->m_vecpMeshSection.Count() > 0 ? inner->m_vecpMeshSection[0] : nullptr;
    // Two material slots match the two names that DirectQueryResource copies. A section that
    // already has slots is left alone.
    if (first && first->m_vecpSectionMaterialProp.Count() == 0)
        for (int k = 0; k < 2; ++k)
            first->m_vecpSectionMaterialProp.PushBack(
                static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity))));
    K_GUARD_END(u"KCloakMeshActor::SetupProperties")
}

void KCloakMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KAnimMeshActor::InitProperties();
    K_GUARD_END(u"KCloakMeshActor::InitProperties")
}

// Does nothing but run DirectQueryResource again; the argument is ignored.
void KCloakMeshActor::EnablePhysics(int32_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    DirectQueryResource();
    K_GUARD_END(u"KCloakMeshActor::EnablePhysics")
}

// Fills in the inner actor's names first and then has it query its resources, since the query
// works from those names. The return value is 0 on success and on the early exit alike, so callers
// can't tell them apart.
int KCloakMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    if (!m_pSkelMeshActor) SetupProperties();
    KSkeletalMeshActor* inner = m_pSkelMeshActor;
    if (!inner || !inner->m_pAnimResName) return 0;
    const KBasicString meshName = m_pMeshProp ? m_pMeshProp->GetFullName() : KBasicString();
    const KBasicString animation = inner->m_pAnimResName->GetFullName();
    // Without a chosen animation the cloak uses the one named A01 in the mesh's own package: a
    // mesh in package "Cape" gets "Cape.A01".
    if (animation.IsEmpty() || animation == u"NONE.NONE") {
        const KBasicString package = m_pMeshProp ? m_pMeshProp->GetPkgName() : KBasicString();
        inner->m_pAnimResName->SetFullPkgName(package + KBasicString(u".A01"));
    }
    KSkeletalMeshSection* section = inner->m_vecpMeshSection.Count() > 0 ? inner->m_vecpMeshSection[0] : nullptr;
    if (section) {
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(meshName);
        section->m_strSkelMeshResname = meshName;
        KVector<KSkelMaterialProperity*>& own = section->m_vecpSectionMaterialProp;
        const int32_t given = m_vecpMeshMaterialProp.Count();
        // At most two materials are copied. A null entry is skipped and leaves the inner slot as
        // it was, while the loop below adds slots until index k exists, so k = 1 on an empty list
        // adds two.
        for (int32_t k = 0; k < std::min<int32_t>(given, 2); ++k) {
            if (!m_vecpMeshMaterialProp[k]) continue;
            while (own.Count() <= k)
                own.PushBack(static_cast<KSkelMaterialProperity*>(
                    KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity))));
            if (own[k]) own[k]->SetFullPkgName(m_vecpMeshMaterialProp[k]->GetFullName());
        }
    }
    inner->DirectQueryResource();
    inner->SetPosition(m_Pos);
    inner->SetRotation(m_Rot);
    // The name is read again because the default above may just have replaced it. A follow
    // animation holds its motion; another one starts in kOwnMotion.
    if (IsFollowAnimation(inner->m_pAnimResName->GetFullName()))
        inner->m_bMotionHold = 1;
    else
        inner->m_strDefaultMotion = kOwnMotion;
    return 0;
    K_GUARD_END(u"KCloakMeshActor::DirectQueryResource")
}

void KCloakMeshActor::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KMeshActor::SetPosition(position);
    // The inner actor has a placement of its own, so it must be moved too or it would stay behind
    // the cloak.
    if (m_pSkelMeshActor && !m_pSkelMeshActor->IsDestroyed()) m_pSkelMeshActor->SetPosition(position);
    K_GUARD_END(u"KCloakMeshActor::SetPosition")
}

void KCloakMeshActor::SetRotation(const KRotation& rotation) {
    K_GUARD_BEGIN
    KActor::SetRotation(rotation);
    if (m_pSkelMeshActor && !m_pSkelMeshActor->IsDestroyed()) m_pSkelMeshActor->SetRotation(rotation);
    K_GUARD_END(u"KCloakMeshActor::SetRotation")
}

void KCloakMeshActor::Tick(double dt) {
    K_GUARD_BEGIN
    KAnimMeshActor::Tick(dt);
    KSkeletalMeshActor* inner = m_pSkelMeshActor;
    if (!inner || inner->IsDestroyed()) return;
    // Emitters attached to the inner actor are advanced before the inner actor itself. Either the
    // attachment record or its emitter may already be destroyed, so both are checked.
    for (int32_t i = 0; i < inner->m_vecpAttachEmitter.Count(); ++i) {
        KEffectAttachment* record = inner->m_vecpAttachEmitter[i];
        KEmitterActor* emitter = record && !record->IsDestroyed() ? record->m_pEmitter : nullptr;
        if (emitter && !emitter->IsDestroyed()) emitter->Tick(dt);
    }
    inner->Tick(dt);
    K_GUARD_END(u"KCloakMeshActor::Tick")
}

void KCloakMeshActor::Destroy() {
    K_GUARD_BEGIN
    if (m_pSkelMeshActor && !m_pSkelMeshActor->IsDestroyed()) m_pSkelMeshActor->Destroy();
    // Both pointers are cleared before the base class runs, so later calls to Tick, Render or the
    // setters find no inner actor. The replacement material is just let go, not destroyed, since
    // the cloak doesn't own it.
    m_pSkelMeshActor = nullptr;
    m_pReplaceMaterial = nullptr;
    KAnimMeshActor::Destroy();
    K_GUARD_END(u"KCloakMeshActor::Destroy")
}

KMaterial* KCloakMeshActor::GetReplaceMaterial() {
    K_GUARD_BEGIN
    // A replacement the registry has let go of (or marked destroyed) is never used.
    KMaterial* replace = m_pReplaceMaterial;
    // The registry lookup has to come first: IsDestroyed reads the object, which may no longer
    // exist once it has left the registry.
    if (replace && (!KObject::IsObjectFiled(replace) || replace->IsDestroyed())) {
        m_pReplaceMaterial = nullptr;
        replace = nullptr;
    }
    // A replacement that isn't loaded yet stays in m_pReplaceMaterial and is tried again on the
    // next call; until then the common emblem material stands in.
    if (replace && CloakMaterialLoaded(replace)) return replace;
    KMaterialProperity* common = CCommonResource::s_pGuildEmblemMaterial;
    return common ? common->DirectGetResource() : nullptr;
    K_GUARD_END(u"KCloakMeshActor::GetReplaceMaterial")
}

int KCloakMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    KSkeletalMeshActor* inner = m_pSkelMeshActor;
    // A hidden cloak, or one without a live inner actor, returns 0. Missing resources or a zero
    // alpha level return -1. Nothing is drawn in either case.
    if (m_bHide || !inner || inner->IsDestroyed()) return 0;
    if (!inner->PossessResource() || m_byAlphaLevel == 0) return -1;
    // The main and depth passes draw nothing themselves. They hand the cloak to the scene map as
    // an alpha actor, and the drawing below belongs to the other passes.
    if (pass == kRenderModeMain || pass == kRenderModeDepth) {
        if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return -1;
    }
    // The cloak's own placement (KActor's world matrix, which SetPosition and
    // SetRotation keep); the viewport's comes back on every way out.
    KSkeletalMeshActor::SWorldTransformScope world(viewport, KActor::m_matWorld);
    if (pass == kRenderModeDepthAlpha) {
        if (g_KRenderInterface) g_KRenderInterface->RenderDepth(inner);
        return 0;
    }
    // The untyped lights pointer must be null or point to a KVector<KLight*>; null is treated as
    // an empty list.
    if (inner->m_bLightDirty)
        inner->UpdateLight(lights ? *static_cast<KVector<KLight*>*>(lights) : KVector<KLight*>());
    KSkeletalMeshActor::SSkelPassStyle style;
    style.m_pBlendTimer = this;
    style.m_bUsePVPColor = 0;
    // A black section colour means no tint. Otherwise twice the hit flash level is added to each
    // channel and clamped: with a level of 40, a red of 200 gives 280 and becomes 255, while a
    // green of 100 becomes 180.
    if (m_SectionColor.r != 0 || m_SectionColor.g != 0 || m_SectionColor.b != 0) {
        const int32_t add = 2 * int32_t(m_byHitFlashLevel);
        style.m_bTint = 1;
        style.m_oTint = KColor(255, uint8_t(std::min(255, m_SectionColor.r + add)),
                               uint8_t(std::min(255, m_SectionColor.g + add)),
                               uint8_t(std::min(255, m_SectionColor.b + add)));
    }
    style.m_pfnBatchMaterial = &CloakBatchMaterial;
    style.m_pContext = this;
    style.m_pEquipLights = &m_vecpLight;
    inner->DrawMainPasses(viewport, lights, style);
    return -1;
    K_GUARD_END(u"KCloakMeshActor::Render")
}
