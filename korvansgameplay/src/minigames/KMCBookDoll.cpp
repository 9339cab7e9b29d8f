/*
 * Shows an animated model inside the UI by drawing it into a texture and then drawing that texture
 * as a tile. Create builds the long-lived objects (texture, doll, light, viewport), Wear dresses
 * the doll as a given model and derives the camera from its size, Tick advances turning and
 * animation, and Render draws the result. PlaceholderModel and ModelOf supply the descriptions
 * that Wear takes. Create has to run before Wear for the resource names to reach a doll, and
 * Destroy returns the object to a state from which Create can build again.
 */
#include "minigames/KMCBookDoll.h"

#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/DollRender.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "world/NPCManager.h"

KMCBookDoll::SModel KMCBookDoll::PlaceholderModel() {
    K_GUARD_BEGIN
    SModel model;
    model.strAnimation = u"NPCST01.A12";
    model.strMesh = u"NPCST01.M1201";
    model.strMaterial = u"NPCST01.T120101";
    model.strMaterial2 = u"NONE";
    model.wSize = 40;
    return model;
    K_GUARD_END(u"KMCBookDoll::PlaceholderModel")
}

KMCBookDoll::SModel KMCBookDoll::ModelOf(const SNPCData& npc) {
    K_GUARD_BEGIN
    SModel model;
    model.strMesh = npc.m_strMeshName;
    model.strAnimation = npc.m_strAnimName;
    model.strMaterial = npc.m_strMaterialName;
    // An empty second material is turned into "NONE", the marker Wear tests for, so both sources
    // of a model follow the same convention.
    model.strMaterial2 = npc.m_strMaterialName2.IsEmpty() ? KBasicString(u"NONE") : npc.m_strMaterialName2;
    model.fOffsetX = npc.m_fDoll1;
    model.fOffsetZ = npc.m_fDoll2;
    model.byAlpha = npc.m_byM;
    model.wSize = npc.m_wCollision[2];
    return model;
    K_GUARD_END(u"KMCBookDoll::ModelOf")
}

// Each part is built only if it isn't there yet, so a repeated call fills in what is missing and
// leaves the rest alone. Any creation may yield null; the other methods check for that.
void KMCBookDoll::Create() {
    K_GUARD_BEGIN
    if (!m_pRenderTexture) {
        m_pRenderTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (m_pRenderTexture) m_pRenderTexture->Initial(m_nTargetWidth, m_nTargetHeight);
    }
    if (!m_pDoll) {
        m_pDoll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pDoll) {
            m_pDoll->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
            m_pDoll->m_Rot = KRotation{0, 0, kQuarterTurn};
            m_pDoll->SetupProperties();
            m_pDoll->InitProperties();
            if (auto* section =
                    static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)))) {
                // Makes the material slots up front, still unnamed. Wear only renames slots 0 and
                // 1 and checks the count first, so a smaller m_nMaterials simply leaves materials
                // out.
                for (int32_t i = 0; i < m_nMaterials; ++i)
                    if (auto* material = static_cast<KSkelMaterialProperity*>(
                            KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity))))
                        section->m_vecpSectionMaterialProp.PushBack(material);
                m_pDoll->m_vecpMeshSection.PushBack(section);
            }
        }
    }
    // An empty list stands for "no light yet". Render passes this same list on as the lights of
    // the scene.
    if (m_vecpOwned.IsEmpty())
        if (auto* sun = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)))) {
            sun->SetupProperties();
            sun->InitProperties();
            m_vecpOwned.PushBack(sun);
        }
    if (!m_pViewport) m_pViewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    K_GUARD_END(u"KMCBookDoll::Create")
}

// Objects already destroyed elsewhere are skipped, and every pointer is cleared so that a second
// call does nothing and Render returns false until Create runs again.
void KMCBookDoll::Destroy() {
    K_GUARD_BEGIN
    if (m_pViewport && !m_pViewport->IsDestroyed()) m_pViewport->Destroy();
    m_pViewport = nullptr;
    // The doll owns its section and the section its materials.
    if (m_pDoll && !m_pDoll->IsDestroyed()) m_pDoll->Destroy();
    m_pDoll = nullptr;
    for (int32_t i = m_vecpOwned.Count() - 1; i >= 0; --i)
        if (m_vecpOwned[i] && !m_vecpOwned[i]->IsDestroyed()) m_vecpOwned[i]->Destroy();
    m_vecpOwned.Resize(0);
    if (m_pRenderTexture && !m_pRenderTexture->IsDestroyed()) m_pRenderTexture->Destroy();
    m_pRenderTexture = nullptr;
    K_GUARD_END(u"KMCBookDoll::Destroy")
}

// Switches the existing doll to another model without rebuilding it. Camera, offsets and alpha are
// stored even when there is no doll.
void KMCBookDoll::Wear(const SModel& model, uint16_t npcId, int32_t linkNpc) {
    K_GUARD_BEGIN
    m_wNpcID = npcId;
    m_fModelX = model.fOffsetX;
    m_fModelZ = model.fOffsetZ;
    m_byAlpha = model.byAlpha;
    const float size = float(model.wSize);
    // Height and distance both grow with the model's size, so large and small models fill the
    // picture alike. For size 40 and zero offsets the height is 40 * 0.25 / 4.5, about 2.22, and
    // the camera's X is -5 times the target's width-to-height ratio, which puts it on the negative
    // X side.
    m_fCameraHeight = size * 0.25f / 4.5f + m_fModelZ;
    m_fCameraX = float(kTargetWidth) * (size * 0.25f * -0.5f) / float(kTargetHeight) + m_fModelX;
    if (!m_pDoll) return;
    if (m_pDoll->m_pAnimResName) m_pDoll->m_pAnimResName->SetFullPkgName(model.strAnimation);
    if (!m_pDoll->m_vecpMeshSection.IsEmpty()) {
        KSkeletalMeshSection* section = m_pDoll->m_vecpMeshSection[0];
        section->m_strSkelMeshResname = model.strMesh;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(model.strMesh);
        if (section->m_vecpSectionMaterialProp.Count() > 0)
            section->m_vecpSectionMaterialProp[0]->SetFullPkgName(model.strMaterial);
        // A model without a second material ("NONE") leaves that slot unnamed,
        // as a new doll has it: the previous monster's would show otherwise.
        if (section->m_vecpSectionMaterialProp.Count() > 1)
            section->m_vecpSectionMaterialProp[1]->SetFullPkgName(model.strMaterial2 != u"NONE" ? model.strMaterial2
                                                                                               : KBasicString());
    }
    m_pDoll->SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
    // Has to come before the loop below, which adds the parts of the new model.
    m_pDoll->DestroyStaticMeshAttachment(0);
    SNPCLinkData* link = nullptr;
    // A zero linkNpc means no extra parts are wanted. Exists() is asked before Instance(), and the
    // link is used only if the lookup returned 0 and also set the pointer.
    if (linkNpc && CNPCManager::Exists() && CNPCManager::Instance()->GetNPCLinkData(npcId, link) == 0 && link)
        for (SNPCLinkPart* part : link->m_vecPart)
            if (part)
                m_pDoll->CreateStaticMeshAttachment(part->m_strName[0], part->m_strName[1], part->m_strName[2],
                                                    KVector3{part->m_fValue[0], part->m_fValue[1], part->m_fValue[2]},
                                                    KRotation{part->m_nValue[0], part->m_nValue[1], part->m_nValue[2]},
                                                    0);
    // Resources are requested only after all names and attachments are in place, and the animation
    // is restored after that.
    m_pDoll->DirectQueryResource();
    m_pDoll->RestoreAnimation();
    K_GUARD_END(u"KMCBookDoll::Wear")
}

// Mode 1 adds a step, mode 2 subtracts one, and any other mode leaves the yaw alone. C++'s % keeps
// the sign of a negative number, so mode 2 adds a full turn and wraps again: from 0 it gives
// kFullTurn - kTurnStep rather than -kTurnStep.
int32_t KMCBookDoll::TurnedYaw(int32_t yaw, uint8_t mode) {
    if (mode == 1) return (yaw + kTurnStep) % kFullTurn;
    if (mode == 2) return ((yaw - kTurnStep) % kFullTurn + kFullTurn) % kFullTurn;
    return yaw;
}

// The buttons are read first, so a press turns the doll in the same tick. The turn is one fixed
// step per call and doesn't depend on elapsed; only the animation does.
void KMCBookDoll::Tick(double elapsed, KButtonBase* first, KButtonBase* second, const KPoint& cursor) {
    K_GUARD_BEGIN
    UpdateRotateMode(first, second, cursor);
    m_nYaw = TurnedYaw(m_nYaw, m_byRotateMode);
    TickActor(elapsed);
    K_GUARD_END(u"KMCBookDoll::Tick")
}

void KMCBookDoll::UpdateRotateMode(KButtonBase* first, KButtonBase* second, const KPoint& cursor) {
    // A direction once chosen stays: this method leaves 0 but never goes back to it, so releasing
    // the button doesn't stop the turn here. If both buttons are held, the first wins.
    K_GUARD_BEGIN
    if (m_byRotateMode != 0) return;
    auto held = [&cursor](KButtonBase* button) {
        return button && !button->IsHidden() && button->IsHeldDownAt(cursor);
    };
    if (held(first))
        m_byRotateMode = 1;
    else if (held(second))
        m_byRotateMode = 2;
    K_GUARD_END(u"KMCBookDoll::UpdateRotateMode")
}

void KMCBookDoll::TickActor(double elapsed) {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    // Attached actors, static mesh attachments and emitters are advanced explicitly with the same
    // elapsed time, so they keep pace with the body; empty entries are skipped.
    m_pDoll->Tick(elapsed);
    for (KActor* attached : m_pDoll->m_apAttachment)
        if (attached) attached->Tick(elapsed);
    for (SStaticMeshAttachment* mesh : m_pDoll->m_vecpStaticMeshAttachment)
        if (mesh && mesh->m_pMeshActor) mesh->m_pMeshActor->Tick(elapsed);
    m_pDoll->TickEmitter(elapsed);
    K_GUARD_END(u"KMCBookDoll::TickActor")
}

// Returns false only if the doll, the texture or the renderer is missing. The alpha argument fades
// the finished tile, while m_byAlpha from the model applies to the doll itself.
bool KMCBookDoll::Render(const KPoint& origin, uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_pDoll || !m_pRenderTexture || !renderer) return false;
    // Built once and then reused, so a change of target size or field of view after the first call
    // has no effect unless the flag is cleared.
    if (!m_bProjectionBuilt) {
        m_matProjection =
            KPerspectiveFovLHMatrix(kFieldOfView, float(m_nTargetWidth), float(m_nTargetHeight), 1.0f, 11000.0f);
        m_bProjectionBuilt = 1;
    }
    m_pDoll->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    // The base turn and the player's turn are added and wrapped into 0 to kFullTurn - 1, even if
    // the sum is negative. Position and rotation must be set before the coordinates are rebuilt.
    m_pDoll->m_Rot = KRotation{0, 0, ((m_nDrawnTurn + m_nYaw) % kFullTurn + kFullTurn) % kFullTurn};
    m_pDoll->RebuildActorCoords();
    // The drawing takes the actor's world matrix: it follows the turn.
    m_pDoll->ComputeCurrentWorldMatrix();
    m_pDoll->m_byAlphaLevel = m_byAlpha;
    // Eye and target share one height, so the view is level and runs along the X axis towards the
    // doll at the origin.
    const KVector3 eye{m_fCameraX, 0.0f, m_fCameraHeight}, lookAt{0.0f, 0.0f, m_fCameraHeight}, up{0.0f, 0.0f, 1.0f};
    if (m_pViewport) m_pViewport->SetCamera(eye, lookAt, up);
    const KMatrix view = KLookAtLHMatrix(eye, lookAt, up);
    // The counter rises only when the doll was really drawn into the texture; the tile below is
    // drawn in either case.
    if (RenderDollToTexture(renderer, m_pRenderTexture, m_pDoll, view, m_matProjection, m_vecpOwned)) ++m_nRenders;
    DrawTexture(origin, alpha);
    return true;
    K_GUARD_END(u"KMCBookDoll::Render")
}

void KMCBookDoll::DrawTexture(const KPoint& origin, uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !m_pRenderTexture) return;
    // White with a variable alpha: the texture's colours stay as they are and only its opacity
    // changes.
    const KColor tint{alpha, 255, 255, 255};
    // The tile has the size of the render target, so the picture isn't scaled; m_nDrawX and
    // m_nDrawY shift it from the caller's origin.
    renderer->DrawTile(static_cast<KTexture*>(m_pRenderTexture), 0.0f, 0.0f, float(origin.x + m_nDrawX),
                       float(origin.y + m_nDrawY), float(m_nTargetWidth), float(m_nTargetHeight), 1.0f, 1.0f, 0, &tint,
                       0, 0, 1);
    K_GUARD_END(u"KMCBookDoll::DrawTexture")
}
