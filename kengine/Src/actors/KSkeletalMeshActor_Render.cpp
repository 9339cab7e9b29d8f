// The skeletal actor's drawing: the main pass (depth pass, alpha deferral,
// one or two draw passes of skinned sections with their colour rules), the
// after-image ribbons, the equipment on its bones and the shadow pass.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "files/EngineManagers.h"
#include "core/FrameTimer.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "particles/KEmitterActor.h"
#include "particles/KShadowMap.h"
#include "render/KD3DInterface_Skeletal.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"

namespace {

// The world transform the renderer gets for a draw, as Direct3D numbers it.
constexpr uint32_t kSkelRenderWorld = 256;
// Texture-stage colour operations.
constexpr uint32_t kSkelOpModulate = 4;
constexpr uint32_t kSkelOpAdd = 7;
// Direct3D's signed add subtracts a half from the sum, so a factor of 128 leaves a channel almost
// unchanged, higher values brighten it and lower ones darken it. The 2x form doubles that result.
constexpr uint32_t kSkelOpAddSigned = 8;
constexpr uint32_t kSkelOpAddSigned2x = 9;
// The region whose translucent actors draw their equipment only in colour.
constexpr int32_t kSkelRenderNoEquipDepthRegion = 7;
// The order the equipment slots are drawn in.
constexpr int32_t kSkelEquipOrder[KSkeletalMeshActor::kAttachSlots] = {0, 1, 2, 3, 9, 8, 7, 6, 5, 4, 10};
// RenderEquip looks for a cloak with its own skeletal actor in this slot alone, and draws attached
// emitters for no other slot.
constexpr int32_t kSkelCapeSlot = 3;

// Byte 0 is the lowest. The index must stay in 0..3, since a shift by 32 or more is undefined.
uint8_t SkelRenderByte(uint32_t v, int byte) { return uint8_t((v >> (8 * byte)) & 0xFFu); }

// Clears one byte and puts the new value in its place: 0x11223344 with byte 1 set to 0xAA gives
// 0x1122AA44.
uint32_t SkelRenderWithByte(uint32_t v, int byte, uint8_t value) {
    const uint32_t shift = uint32_t(8 * byte);
    return (v & ~(0xFFu << shift)) | (uint32_t(value) << shift);
}

// The engine's default material (TERRAIN.000) marks a batch with nothing to show.
bool SkelRenderIsDefaultMaterial(KMaterial* material) {
    // Null is deliberately not the default material: DrawMainPasses skips a default batch but ends
    // the whole draw on a null one.
    if (!material) return false;
    // Without engine settings the literal names stand in, so the test still works before the
    // settings exist.
    const KBasicString terrain = EngineSettings() ? EngineSettings()->m_strTerrainPackage : KBasicString(u"TERRAIN");
    const KBasicString digits = EngineSettings() ? EngineSettings()->m_strThreeDigit : KBasicString(u"000");
    return material->m_strPkgName == terrain && material->m_strObjName == digits;
}

// The section colour entry of section s, when there is a live one.
KSkelMeshSectionColor* SkelRenderSectionColor(KSkeletalMeshActor* actor, int32_t s) {
    // The colour list is separate from the section list and may be shorter, so a section past its
    // end simply has no colour of its own.
    if (s < 0 || s >= actor->m_vecpMeshSectionColor.Count()) return nullptr;
    KSkelMeshSectionColor* entry = actor->m_vecpMeshSectionColor[s];
    return entry && !entry->IsDestroyed() ? entry : nullptr;
}

// Hands the wearer's look (mark, flash, colour, lighting, depth-only, alpha)
// to a carried actor.
void SkelRenderDressAttachment(KSkeletalMeshActor* wearer, KActor* a, int32_t depthPass) {
    // Both states are passed on, so a carried actor loses its mark as soon as the wearer does.
    if (wearer->m_bDisplayMark)
        a->m_bDisplayMark = 1;
    else
        a->ClearDisplayMark();
    if (auto* mesh = dynamic_cast<KMeshActor*>(a)) {
        mesh->SetHitFlash(wearer->m_bHitFlash, wearer->m_byHitFlashLevel);
    } else if (auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(a)) {
        skeletal->m_bHitFlash = wearer->m_bHitFlash;
        skeletal->m_byHitFlashLevel = wearer->m_byHitFlashLevel;
    }
    // This takes the colour last worked out by ComputeRenderColor, so rhythm and PVP colours reach
    // the equipment too. When the wearer has no render colour, the carried actor keeps its own
    // blend settings.
    if (wearer->m_bRenderColor) {
        a->m_bEnableBlendColor = 1;
        a->m_BlendColor = wearer->m_dwRenderColor;
    }
    a->m_bLighting = wearer->m_bLighting;
    // For a skeletal attachment this flag makes DrawMainPasses take a single pass with colour
    // writes off.
    a->m_bDepthOnly = uint8_t(depthPass);
    a->m_byAlphaLevel = wearer->m_byAlphaLevel;
}

}  // namespace

// Without a viewport the pointer goes to the scope's own matrix, so saving and restoring need no
// null test. m_pMatrix has to be declared before m_Kept, because members are initialised in
// declaration order and m_Kept is read through it.
KSkeletalMeshActor::SWorldTransformScope::SWorldTransformScope(KViewport* viewport, const KMatrix& world)
    : m_pMatrix(viewport ? &viewport->m_matWorld : &m_Own), m_Kept(*m_pMatrix) {
    *m_pMatrix = world;
    // The destructor restores the viewport's matrix but sends nothing to the renderer, so code
    // that draws after the scope has to set its own transform.
    if (g_KRenderInterface) g_KRenderInterface->SetTransform(kSkelRenderWorld, &world);
}

// Scopes nest: a carried skeletal actor opens its own while the wearer's is active, and the
// wearer's matrix is back in the viewport when it ends. The viewport must outlive the scope.
KSkeletalMeshActor::SWorldTransformScope::~SWorldTransformScope() { *m_pMatrix = m_Kept; }

// The lowest byte becomes the first constructor argument: 0x80FF4020 gives KColor(0x20, 0x40,
// 0xFF, 0x80).
KColor KSkeletalMeshActor::ToRenderColor(uint32_t v) {
    return KColor(uint8_t(v & 0xFFu), uint8_t((v >> 8) & 0xFFu), uint8_t((v >> 16) & 0xFFu), uint8_t(v >> 24));
}

// ---- the main pass ------------------------------------------------------------------------------

int KSkeletalMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!PossessResource() || m_byAlphaLevel == 0) return -1;
    // In these two passes nothing is drawn here. The actor is only handed to the scene map, and
    // the drawing below happens when Render is called again with another pass value.
    if (pass == kRenderModeMain || pass == kRenderModeDepth) {
        if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return -1;
    }
    // Opened after the early returns, so a deferred or invisible actor leaves the viewport and
    // renderer transforms alone.
    SWorldTransformScope world(viewport, m_matWorld);
    if (pass == kRenderModeDepthAlpha) {
        if (g_KRenderInterface) g_KRenderInterface->RenderDepth(this);
        return 0;
    }
    // The untyped pointer must be a KVector<KLight*> or null; null counts as an empty list of
    // lights.
    if (m_bLightDirty) UpdateLight(lights ? *static_cast<KVector<KLight*>*>(lights) : KVector<KLight*>());
    if (m_bDrawBoundingBox || m_bDisplayMark) DrawBoundingBox(viewport);
    DrawMainPasses(viewport, lights, SSkelPassStyle());
    return -1;
    K_GUARD_END(u"KSkeletalMeshActor::Render")
}

// Draws every section and batch, then the equipment, once or twice over, and last the requested
// shadow. It returns 1 when it gets through and 0 as soon as something it needs is missing, which
// also skips the equipment and shadow still to come.
int KSkeletalMeshActor::DrawMainPasses(KViewport* viewport, void* lights, const SSkelPassStyle& style) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return 0;
    // One actor for the debug overlay, however many passes it takes.
    ++g_EngineStats.m_nSkeletalActorCount;
    KActor* blendTimer = style.m_pBlendTimer ? style.m_pBlendTimer : this;
    KVector<KLight*>* equipLights = style.m_pEquipLights ? style.m_pEquipLights : &m_vecpLight;
    // A translucent actor, say at alpha 128, first fills the depth buffer with colour off and then
    // draws its colour, so its far side does not show through its near side. At alpha 255, or when
    // only depth is wanted, one pass is enough.
    const int32_t passes = (m_byAlphaLevel < 255 && !m_bDepthOnly) ? 2 : 1;
    for (int32_t p = 0; p < passes; ++p) {
        const bool depthFirst = passes == 2 && p == 0;
        for (int32_t s = 0; s < m_vecpMeshSection.Count(); ++s) {
            KSkeletalMeshSection* section = m_vecpMeshSection[s];
            KSkeletalMesh* mesh = section && section->m_pSkelMeshProp ? section->m_pSkelMeshProp->GetResource() : nullptr;
            // One section without a mesh ends the whole draw here, whereas ShadowRender goes on to
            // the next section.
            if (!mesh) return 0;
            // The bones are requested once per call, on the first section of the first pass; the
            // other sections and the second pass do not ask again.
            if (p == 0 && s == 0) GetCurrentBonesCoords(0);
            if (m_nCurMotionIndex < 0) return 0;
            MeshSectionReuseResource(s, p > 0 ? 1 : 0, 0);
            // The renderer takes the index by address, so it gets a copy and cannot disturb the
            // loop counter.
            int32_t index = s;
            if (r->SetSkeletalMeshStreamBuffer(this, &index, 0) == -1) return 0;
            SSkelLODMesh* lod = SelectSkinLOD(mesh, m_nLODLevel);
            if (!lod) return 0;
            KSkelMeshSectionColor* entry = SkelRenderSectionColor(this, s);
            for (int32_t b = 0; b < lod->m_vecBatch.Count(); ++b) {
                const uint32_t* v = lod->m_vecBatch[b].m_adwValues;
                KMaterial* material = style.m_pfnBatchMaterial
                                          ? style.m_pfnBatchMaterial(style.m_pContext, this, s, b)
                                          : GetMaterial(s, b, 0);
                // This test must come before the null test: a default batch is passed over, while
                // a null material stops everything.
                if (SkelRenderIsDefaultMaterial(material)) continue;
                if (!material) return 0;
                r->EnableLighting(m_bLighting, 0);
                r->SetDiffuseStage(1, kSkelOpModulate);
                if (m_bLighting)
                    for (KLight* light : m_vecpLight) r->AddLight(light);
                r->SetAlphaLevel(m_byAlphaLevel);
                // The first matching rule wins: mark, then hit flash, then the computed colour.
                // ComputeRenderColor runs only in the last case, so during a mark or flash
                // m_dwRenderColor keeps its earlier value.
                if (m_bDisplayMark) {
                    const KColor c = ToRenderColor(m_MarkColor);
                    r->SetTextureFactorStage(1, &c, kSkelOpAddSigned2x);
                } else if (m_bHitFlash && entry) {
                    // The flash is added twice over to bytes 1 to 3 of the section colour and
                    // capped at 255, since a plain cast would wrap round to dark. At level 40, a
                    // channel of 100 becomes 180 and one of 200 becomes 255.
                    const int32_t add = 2 * int32_t(m_byHitFlashLevel);
                    const uint32_t e = entry->m_oMeshSectionColor;
                    const KColor c(255, uint8_t(std::min(255, SkelRenderByte(e, 1) + add)),
                                   uint8_t(std::min(255, SkelRenderByte(e, 2) + add)),
                                   uint8_t(std::min(255, SkelRenderByte(e, 3) + add)));
                    r->SetTextureFactorStage(1, &c, kSkelOpAddSigned);
                } else if (m_bHitFlash) {
                    // With no section colour the level is added to the texture directly. It is not
                    // doubled, because the plain add subtracts no half.
                    const KColor c(255, m_byHitFlashLevel, m_byHitFlashLevel, m_byHitFlashLevel);
                    r->SetTextureFactorStage(1, &c, kSkelOpAdd);
                } else {
                    // Runs even when a tint is going to replace the result, because the equipment
                    // drawn later takes its colour from m_dwRenderColor.
                    ComputeRenderColor(blendTimer, style.m_bUsePVPColor);
                    if (style.m_bTint) {
                        // The tint on: the first argument switches the stage.
                        r->SetTextureFactorStage(1, &style.m_oTint, kSkelOpModulate);
                    } else if (entry) {
                        // Multiplies the two colours byte by byte as fractions of 255: 128 with
                        // 100 gives 12800 / 255 = 50, and a render colour byte of 255 leaves the
                        // section's byte as it is.
                        uint32_t mixed = 0;
                        for (int byte = 0; byte < 4; ++byte)
                            mixed = SkelRenderWithByte(
                                mixed, byte,
                                uint8_t(uint32_t(SkelRenderByte(entry->m_oMeshSectionColor, byte)) *
                                        uint32_t(SkelRenderByte(m_dwRenderColor, byte)) / 255u));
                        m_dwSectionColor = mixed;
                        const KColor c = ToRenderColor(m_dwSectionColor);
                        r->SetTextureFactorStage(1, &c, kSkelOpAddSigned);
                    } else {
                        // Here m_bRenderColor is the stage switch, so with no blend or rhythm
                        // colour active the factor is passed but turned off.
                        const KColor c = ToRenderColor(m_dwRenderColor);
                        r->SetTextureFactorStage(uint32_t(m_bRenderColor), &c, kSkelOpModulate);
                    }
                }
                const int result = r->SetCurrentState(viewport, material, nullptr);
                // Colour writes are off only around the single draw call and are turned on again
                // even if the draw was skipped, so the next batch or actor does not inherit the
                // setting.
                const bool colourOff = m_bDepthOnly || depthFirst;
                if (colourOff) r->ColorWriteEnable(0);
                // Primitive type 4 is Direct3D's triangle list. The batch values give the lowest
                // vertex, the vertex count, the first index and the triangle count, in that order.
                if (result == 0) r->DrawPrimitiveIB(4, 0, v[2], v[3], v[4], v[5], 1);
                if (colourOff) r->ColorWriteEnable(1);
                g_EngineStats.m_nSkeletalTriangleCount += int32_t(v[5]);
            }
        }
        // The equipment follows the body inside each pass. At alpha 128 the order is body depth,
        // equipment depth, body colour, equipment colour, so body and equipment hide each other
        // correctly before any colour is blended.
        m_bDepthPass = depthFirst ? 1 : 0;
        RenderEquip(viewport, equipLights, m_bDepthPass, 0, 1);
    }
    // The request is good for one draw and is cleared even when there is no shadow map; whoever
    // wants a shadow has to set it again.
    if (m_bNeedRenderShadow) {
        if (g_pActiveLevel && g_pActiveLevel->m_pShadowMap)
            g_pActiveLevel->m_pShadowMap->RenderShadow(
                this, lights ? *static_cast<KVector<KLight*>*>(lights) : KVector<KLight*>());
        m_bNeedRenderShadow = 0;
    }
    return 1;
    K_GUARD_END(u"KSkeletalMeshActor::DrawMainPasses")
}

// Builds m_dwRenderColor in layers: the blend colour, then the rhythm pulse over it, then the PVP
// colour. The timer actor only has its blend advanced; the colours are read from this actor.
void KSkeletalMeshActor::ComputeRenderColor(KActor* blendTimer, int32_t withPVP) {
    K_GUARD_BEGIN
    (blendTimer ? blendTimer : this)->CalculateBlendColorInTime();
    m_bRenderColor = m_bEnableBlendColor;
    m_dwRenderColor = m_BlendColor;
    if (m_bRhythmColor) {
        const float now = float(CFrameTimer::Instance()->m_dTotalTime);
        // Adds the real time since the last call rather than a fixed step, so being called for
        // each batch and pass does not speed up the pulse.
        m_fRhythmPhase += now - m_fRhythmStartTime;
        m_fRhythmStartTime = now;
        const float period = m_fRhythmSpeed;
        // Keeps the phase within one period: with a period of 2, a phase of 2.5 becomes 0.5. The
        // test for a positive period avoids a division by zero in fmod.
        if (m_fRhythmPhase > period) m_fRhythmPhase = period > 0.0f ? std::fmod(m_fRhythmPhase, period) : 0.0f;
        const float half = period * 0.5f;
        // 1 at the start and end of a period, 0 in its middle; a period of 0
        // holds the rhythm colour.
        const float t = half > 0.0f ? std::fabs(m_fRhythmPhase - half) / half : 0.0f;
        // The pulse must show even when no blend colour is enabled.
        m_bRenderColor = 1;
        // Byte 0 is left out and keeps the blend colour's value.
        for (int byte = 1; byte < 4; ++byte) {
            const float rb = float(SkelRenderByte(m_dwRhythmColor, byte));
            const float c = float(SkelRenderByte(m_BlendColor, byte));
            // At t = 1 the blend colour is unchanged; at t = 0 it is fully multiplied by the
            // rhythm colour. With a rhythm byte of 51 and a blend byte of 200, t = 0 gives 40, t =
            // 0.5 gives 120 and t = 1 gives 200.
            const float value = ((255.0f - rb) * t + rb) / 255.0f * c;
            m_dwRenderColor = SkelRenderWithByte(m_dwRenderColor, byte, uint8_t(std::clamp(value, 0.0f, 255.0f)));
        }
    }
    // Comes last because it replaces the whole value, byte 0 included, rather than mixing with it.
    if (withPVP && m_bPVPColor) m_dwRenderColor = m_dwPVPColor;
    K_GUARD_END(u"KSkeletalMeshActor::ComputeRenderColor")
}

// ---- after-images ---------------------------------------------------------------------------------

int KSkeletalMeshActor::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    (void)lights;
    if (!PossessResource()) return -1;
    // RenderRemainImage sets no transform itself and relies on this scope.
    SWorldTransformScope world(viewport, m_matWorld);
    RenderRemainImage(viewport);
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::PostRender")
}

int KSkeletalMeshActor::RenderRemainImage(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r || m_bBlending || m_nCurMotionIndex < 0 || !m_pAnimationEffect) return -1;
    KVector<KMotionFramesEffect*>& motions = m_pAnimationEffect->m_vecpMotionFramesEffect;
    if (m_nCurMotionIndex >= motions.Count()) return -1;
    KMotionFramesEffect* effect = motions[m_nCurMotionIndex];
    // Translucent ribbons must not write depth, or they would hide what is drawn behind them
    // later. The loop leaves only by its end, so writing is always turned on again below; a return
    // added in between would leave it off.
    r->SetZWriteEnable(0);
    int result = -1;
    const int32_t images = effect ? effect->m_vecpMotionRemainImage.Count() : 0;
    for (int32_t j = 0; j < images; ++j) {
        KMotionRemainImage* image = effect->m_vecpMotionRemainImage[j];
        // Image j is drawn along trail j, and the two lists can differ in length.
        if (!image || j >= m_pAnimationEffect->m_vecTrail.Count()) continue;
        // Each trail point gives two vertices and each gap between points two triangles: 5 points
        // make 10 vertices and 8 triangles. A single point has no gap to fill.
        const int32_t n = m_pAnimationEffect->m_vecTrail[j].Count();
        if (n < 2) continue;
        // A trail the renderer cannot join (too long for 16-bit indices) binds nothing.
        if (r->SetRemainImageStreamBuffer(this, j) != 0) continue;
        r->EnableLighting(0, 0);
        r->SetDiffuseStage(1, kSkelOpModulate);
        r->SetAlphaLevel(image->m_byAlpha);
        r->SetCurrentState(viewport, image->GetMaterial(), nullptr);
        // The return value is that of the last ribbon drawn, or -1 if there was none.
        result = r->DrawPrimitiveIB(4, 0, 0, uint32_t(2 * n), 0, uint32_t(2 * n - 2), 1);
    }
    r->SetZWriteEnable(1);
    return result;
    K_GUARD_END(u"KSkeletalMeshActor::RenderRemainImage")
}

// ---- equipment ------------------------------------------------------------------------------------

int KSkeletalMeshActor::RenderEquip(KViewport* viewport, KVector<KLight*>* lights, int32_t depthPass, int32_t pass,
                                    int32_t withCapeEffects) {
    K_GUARD_BEGIN
    if (depthPass && KSystemConfig::Exists() &&
        KSystemConfig::Instance()->m_nRegionNo == kSkelRenderNoEquipDepthRegion)
        return 0;
    for (int32_t i : kSkelEquipOrder) {
        KActor* a = m_apAttachment[i];
        if (!a || a->IsDestroyed()) continue;
        // An actor with its own skeleton shows whatever is in its slots; otherwise the show flag
        // of each slot decides.
        if (!m_bOwnSkeleton && !m_abAttachmentShow[i]) continue;
        auto* cape = i == kSkelCapeSlot ? dynamic_cast<KCloakMeshActor*>(a) : nullptr;
        KSkeletalMeshActor* inner = cape ? cape->m_pSkelMeshActor : nullptr;
        if (inner && inner->IsDestroyed()) inner = nullptr;
        if (inner && inner->m_pAnimResName &&
            KCloakMeshActor::IsFollowAnimation(inner->m_pAnimResName->GetFullName())) {
            // A cloak that follows the wearer's animation gets the frame, motion names, state and
            // track times before it is drawn, so both are posed at the same moment.
            inner->SetKeyFrame(m_fCurKeyFrame);
            inner->m_strDefaultMotion = m_strDefaultMotion;
            inner->m_strPlayMotion = m_strPlayMotion;
            inner->m_nMotionState = m_nMotionState;
            inner->m_bBlending = m_bBlending;
            inner->m_dTrackTime = m_dTrackTime;
            inner->m_dPlayTrackTime = m_dPlayTrackTime;
            inner->m_dElapsed = m_dElapsed;
        }
        if (a->m_vScaleSize.NotEqual(m_vScaleSize)) a->SetScale(m_vScaleSize);
        // The look, scale and bone position all have to be set before Render, which reads the
        // alpha level and depth flag at once.
        SkelRenderDressAttachment(this, a, depthPass);
        AttachActor(a, m_awAttachBoneIndex[i]);
        a->Render(viewport, lights, pass);
        // ShadowRender turns this off, so a cloak's emitters cast no shadow; a hidden cloak shows
        // none either.
        if (withCapeEffects && i == kSkelCapeSlot && inner && !cape->m_bHide) {
            // By index: an emitter that ends while drawn takes its record out.
            for (int32_t e = 0; e < inner->m_vecpAttachEmitter.Count(); ++e) {
                KEffectAttachment* record = inner->m_vecpAttachEmitter[e];
                KEmitterActor* emitter = record && !record->IsDestroyed() ? record->m_pEmitter : nullptr;
                if (emitter && !emitter->IsDestroyed()) emitter->Render(viewport, lights, 0);
            }
        }
    }
    // Each record belongs to one form: those flagged as turned are drawn only while the actor
    // lacks its own skeleton, the others only while it has one.
    const uint8_t turned = m_bOwnSkeleton ? 0 : 1;
    for (int32_t k = 0; k < m_vecpStaticMeshAttachment.Count(); ++k) {
        SStaticMeshAttachment* record = m_vecpStaticMeshAttachment[k];
        if (!record || record->m_bTurnedForm != turned) continue;
        KActor* a = record->m_pMeshActor;
        if (!a || a->IsDestroyed() || !a->PossessResource()) continue;
        a->SetScale(m_vScaleSize);
        SkelRenderDressAttachment(this, a, depthPass);
        // Index 0 means not yet resolved, so a record on the root bone (which
        // the look-up answers with 0) is looked up in every frame and still
        // sits on its bone.
        bool onBone = record->m_wAttachBoneIndex != 0;
        if (!onBone) {
            uint16_t found = 0;
            onBone = GetBoneIndexByName(record->m_strAttachBoneName, found) != 0;
            if (onBone) record->m_wAttachBoneIndex = found;
        }
        if (onBone) {
            const KRotation bone = GetBoneRotation(record->m_wAttachBoneIndex);
            const KRotation& o = record->m_RotOffset;
            // Adds in 64 bits so the sum cannot overflow, then wraps it into 0..65535: 60000 +
            // 10000 gives 4464, and -100 + 50 gives 65486.
            auto angle = [](int32_t x, int32_t y) { return int32_t((int64_t(x) + int64_t(y)) & 0xFFFF); };
            a->SetRotation(KRotation{angle(bone.roll, o.roll), angle(bone.pitch, o.pitch), angle(bone.yaw, o.yaw)});
            a->SetPosition(GetBonePosition(record->m_wAttachBoneIndex, record->m_vPosOffset.x,
                                           record->m_vPosOffset.y, record->m_vPosOffset.z));
        } else {
            // With no such bone the mesh stands at the actor's position plus the unrotated offset.
            // Its index stays 0, so the name is tried again at the next draw.
            a->SetPosition(m_Pos + record->m_vPosOffset);
            a->SetRotation(m_Rot);
        }
        a->Render(viewport, lights, pass);
    }
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::RenderEquip")
}

// ---- shadow ----------------------------------------------------------------------------------------

int KSkeletalMeshActor::ShadowRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    (void)lights;
    KRenderInterface* r = g_KRenderInterface;
    if (!PossessResource() || !r) return -1;
    SWorldTransformScope world(viewport, m_matWorld);
    int result = 0;
    for (int32_t s = 0; s < m_vecpMeshSection.Count(); ++s) {
        KSkeletalMeshSection* section = m_vecpMeshSection[s];
        KSkeletalMesh* mesh = section && section->m_pSkelMeshProp ? section->m_pSkelMeshProp->GetResource() : nullptr;
        // A section without a mesh or detail level is left out, and the rest still cast their
        // shadow.
        if (!mesh) continue;
        if (m_nCurMotionIndex < 0) return -1;
        MeshSectionReuseResource(s, 1, 0);
        int32_t index = s;
        if (r->SetSkeletalMeshStreamBuffer(this, &index, 0) == -1) return -1;
        SSkelLODMesh* lod = SelectSkinLOD(mesh, m_nLODLevel);
        if (!lod) continue;
        for (int32_t b = 0; b < lod->m_vecBatch.Count(); ++b) {
            const uint32_t* v = lod->m_vecBatch[b].m_adwValues;
            KMaterial* material = GetMaterial(s, b, 0);
            result = r->SetCurrentState(viewport, material, nullptr);
            // Lighting is forced on here whatever m_bLighting says, and no mark, flash or tint is
            // applied to the body.
            r->EnableLighting(1, 1);
            r->SetDiffuseStage(1, kSkelOpModulate);
            if (result == 0) r->DrawPrimitiveIB(4, 0, v[2], v[3], v[4], v[5], 1);
        }
    }
    // The equipment is drawn with an empty light list and depth-only off. Its return value is
    // dropped, so the caller gets the state result of the body's last batch.
    KVector<KLight*> none;
    RenderEquip(viewport, &none, 0, 0, 0);
    return result;
    K_GUARD_END(u"KSkeletalMeshActor::ShadowRender")
}
