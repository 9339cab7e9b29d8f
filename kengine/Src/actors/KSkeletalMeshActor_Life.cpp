// The skeletal actor's resource life cycle: the entry points other code
// calls (query, release, synchronous load), the seven per-state updates, the
// build in steps spread over frames, the fades, the hit flash and the
// injure recoil (docs/actors.md, "Skeletal actors: life cycle").
#include <algorithm>
#include <cstdint>

#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "particles/KEmitterActor.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"

namespace {

constexpr int kSkelLifeFatalCategory = 13;

// The states are shared instances compared by pointer elsewhere in this code, so a state is set
// and tested through this one mapping. Value 6 and every number without a case of its own give the
// release state.
CMeshActorState* SkelLifeState(int which) {
    switch (which) {
        case 0: return CSkelMeshActorStateLoseResource::Instance();
        case 1: return CSkelMeshActorStateQueryResource::Instance();
        case 2: return CSkelMeshActorStateBuildInfo::Instance();
        case 3: return CSkelMeshActorStateFadeInWork::Instance();
        case 4: return CSkelMeshActorStateRoutineWork::Instance();
        case 5: return CSkelMeshActorStateFadeOutWork::Instance();
        default: return CSkelMeshActorStateReleaseResource::Instance();
    }
}

// The order must match the case numbers in SkelLifeState; a value inserted here without a new case
// there shifts the later states.
enum : int { kSkelLose = 0, kSkelQuery, kSkelBuild, kSkelFadeIn, kSkelRoutine, kSkelFadeOut, kSkelRelease };

// The engine's count of build steps run this frame (reset by KEngine::TickAll);
// without an engine nothing is counted and nothing waits.
int32_t* SkelLifeBuildCounter() { return EngineSettings() ? &EngineSettings()->m_nWorkCounter : nullptr; }

// Cuts the fraction off, so 127.9 gives 127. The negated test also sends NaN to 0, and both bounds
// are checked first because converting an out-of-range double to uint8_t is undefined.
uint8_t SkelLifeTruncAlpha(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    return uint8_t(value);
}

}  // namespace

// ---- entry points -------------------------------------------------------------------------------

void KSkeletalMeshActor::QueryResource() {
    // Takes effect only from the lose state. A request during a build, a fade or a release is
    // ignored and must be repeated once the actor has reached the lose state.
    K_GUARD_BEGIN
    if (m_pResourceState != SkelLifeState(kSkelLose)) return;
    m_fFadeInTime = 0.0f;
    m_pResourceState = SkelLifeState(kSkelQuery);
    K_GUARD_END(u"KSkeletalMeshActor::QueryResource")
}

// Restarts the query from whatever state the actor is in. Possession is not dropped here but by
// the next OnUpdateQueryResource.
void KSkeletalMeshActor::AbsoluteQueryResource() {
    K_GUARD_BEGIN
    m_fFadeInTime = 0.0f;
    m_pResourceState = SkelLifeState(kSkelQuery);
    K_GUARD_END(u"KSkeletalMeshActor::AbsoluteQueryResource")
}

void KSkeletalMeshActor::ReleaseResource() {
    K_GUARD_BEGIN
    if (!m_bPossessResource) {
        // Without possession there is nothing to fade, so the fade-out is skipped.
        m_pResourceState = SkelLifeState(kSkelRelease);
        return;
    }
    // The fade-out has already ended here; entering it again would bring the actor back to view.
    if (m_pResourceState == SkelLifeState(kSkelRelease)) return;
    // A fade-out already running keeps its time.
    if (m_pResourceState != SkelLifeState(kSkelFadeOut)) m_fFadeOutTime = 0.0f;
    // Attached emitters go at once, while the mesh itself still fades.
    HideAttachEmitter(1);
    m_pResourceState = SkelLifeState(kSkelFadeOut);
    K_GUARD_END(u"KSkeletalMeshActor::ReleaseResource")
}

// Loads in the calling thread instead of polling over frames. The return value is 0 on every path,
// so a caller that needs the outcome has to look at the resource state.
int KSkeletalMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    if (!m_pAnimResName) return 0;
    m_pAnimResName->DirectGetResource();
    for (KSkeletalMeshSection* section : m_vecpMeshSection) {
        if (!section) continue;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->DirectGetResource();
        for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp)
            if (material) material->DirectGetResource();
    }
    for (KActor* attachment : m_apAttachment)
        if (attachment && !attachment->IsDestroyed()) attachment->DirectQueryResource();
    // A dt of exactly 0.0 selects the synchronous branch, which runs the whole build in this one
    // call.
    OnUpdateBuildInfo(0.0);
    // A build that failed (a skeleton without bones) leaves the actor
    // without resources; it is not faded in.
    if (m_pResourceState != SkelLifeState(kSkelLose)) m_pResourceState = SkelLifeState(kSkelFadeIn);
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::DirectQueryResource")
}

// The change to 1 turns the emitters' bone names into indices; 0 forgets them again. Repeating 1
// looks nothing up, and repeating 0 is harmless, which the lose and query updates rely on when
// they call it each time.
void KSkeletalMeshActor::SetPossessResource(uint8_t possess) {
    K_GUARD_BEGIN
    if (possess == 1 && possess != m_bPossessResource) {
        KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
        for (KEffectAttachment* record : m_vecpAttachEmitter) {
            if (!record || record->m_wAttachBoneIndex != KEffectAttachment::kNoBone) continue;
            if (record->m_strAttachBoneName == u"NONE") continue;
            uint16_t bone = KEffectAttachment::kNoBone;
            // If the skeleton is absent or lacks the named bone, the index stays kNoBone and the
            // emitter is hidden, as it has no place to follow.
            if (anim && anim->FindBoneIndex(record->m_strAttachBoneName, bone))
                record->m_wAttachBoneIndex = bone;
            else if (record->m_pEmitter)
                record->m_pEmitter->SetHide(1);
        }
    }
    // The indices hold only for the skeleton being given up. Clearing them forces a fresh lookup
    // by name at the next possession, since records with an index are skipped there.
    if (possess == 0) {
        HideAttachEmitter(1);
        for (KEffectAttachment* record : m_vecpAttachEmitter)
            if (record) record->m_wAttachBoneIndex = KEffectAttachment::kNoBone;
    }
    m_bPossessResource = possess;
    K_GUARD_END(u"KSkeletalMeshActor::SetPossessResource")
}

// Returns 1 when no attachment holds the wearer back, otherwise 0. Slots that are empty, destroyed
// or not a KMeshActor do not count, so a wearer without equipment gets 1.
int KSkeletalMeshActor::QueryEquipAttachmentResource() {
    K_GUARD_BEGIN
    int result = 1;
    for (int32_t slot = 0; slot < kAttachSlots; ++slot) {
        auto* attachment = dynamic_cast<KMeshActor*>(m_apAttachment[slot]);
        if (!attachment || attachment->IsDestroyed()) continue;
        const bool cape = slot == 3;  // the cape never holds the wearer back
        // The wearer draws it, not the scene map.
        attachment->m_bSceneVisible = 0;
        KMesh* mesh = attachment->GetMesh();
        if (!mesh && !cape) {
            result = 0;
            continue;
        }
        // Fills the list once, with new property objects that take only the names from the mesh's
        // materials. Only the cape can arrive here without a mesh, and DirectGetMesh is then what
        // supplies it.
        if (attachment->m_vecpMeshMaterialProp.Count() == 0) {
            if (KMesh* loaded = attachment->DirectGetMesh()) {
                for (KMaterialProperity* source : loaded->m_vecpMaterial) {
                    auto* material =
                        static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
                    if (!material) continue;
                    if (source) material->SetFullPkgName(source->GetFullName());
                    attachment->m_vecpMeshMaterialProp.PushBack(material);
                }
            }
        }
        // The loop has no early exit, so GetResource is called on every material in the same pass,
        // the cape's included. An empty list counts as ready.
        bool ready = true;
        for (KMaterialProperity* material : attachment->m_vecpMeshMaterialProp)
            if (material && !material->GetResource() && !cape) ready = false;
        // The attachment goes straight to routine work and has no fade-in of its own; the wearer's
        // fade covers it.
        if (ready)
            attachment->SetResourceState(CMeshActorStateRoutineWork::Instance());
        else
            result = 0;
    }
    return result;
    K_GUARD_END(u"KSkeletalMeshActor::QueryEquipAttachmentResource")
}

// ---- per-state updates ---------------------------------------------------------------------------

void KSkeletalMeshActor::OnUpdateLoseResource(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    SetPossessResource(0);
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateLoseResource")
}

void KSkeletalMeshActor::OnUpdateQueryResource(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    // Also covers AbsoluteQueryResource, which can leave an actor with possession in this state.
    SetPossessResource(0);
    bool ready = true;
    if (!m_pAnimResName || !m_pAnimResName->GetResource()) ready = false;
    // Called even when the animation is still missing, so the attachments make progress in the
    // same update.
    if (!QueryEquipAttachmentResource()) ready = false;
    for (KSkeletalMeshSection* section : m_vecpMeshSection) {
        if (!section) continue;
        // The later sections are asked for once this one's mesh is here.
        if (!section->m_pSkelMeshProp || !section->m_pSkelMeshProp->GetResource()) return;
        // The break leaves only this section's materials; later sections are still visited, unlike
        // the return for a missing mesh.
        for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp) {
            if (material && !material->GetResource()) {
                ready = false;
                break;
            }
        }
    }
    if (!ready) return;
    // A build may have been cut short by a release or a new query and left a step in the middle,
    // so the count starts over.
    m_byBuildStep = 0;
    m_pResourceState = SkelLifeState(kSkelBuild);
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateQueryResource")
}

// Each index is zeroed before the lookup, so a slot named NONE ends at 0 instead of keeping an
// index from an earlier skeleton.
void KSkeletalMeshActor::ResolveEquipBoneIndices() {
    for (int32_t i = 0; i < kAttachSlots; ++i) {
        m_awAttachBoneIndex[i] = 0;
        if (!(m_astrAttachBoneName[i] == u"NONE")) GetBoneIndexByName(m_astrAttachBoneName[i], m_awAttachBoneIndex[i]);
    }
}

// Sizes the four blend arrays for the section mesh with the most bones: meshes of 40 and 62 bones
// give 62 entries in each. Returns false, with the arrays emptied, when no section supplies a
// bone.
bool KSkeletalMeshActor::BuildPoseArrays() {
    int32_t bones = 0;
    for (KSkeletalMeshSection* section : m_vecpMeshSection) {
        if (!section) continue;
        KSkeletalMesh* mesh = section->m_pSkelMeshProp ? section->m_pSkelMeshProp->DirectGetResource() : nullptr;
        if (mesh) bones = std::max(bones, mesh->GetBoneCount());
        section->m_vecBoneMap.Resize(0);
    }
    m_bBlending = 0;
    if (bones == 0) {
        // A skeleton without bones cannot be posed or drawn: the actor is
        // left without resources (logged as the fatal build error, but the
        // client goes on).
        CLogManager::Instance()->LogMessage(LOG_FATAL, kSkelLifeFatalCategory, u"(%s:%d) %s\n",
                                            u"Src\\KSkeletalMeshActor_Resource.cpp", 269, u"Fatal error!!");
        m_bBlendFromValid = 0;
        m_vecBlendFromPos.Resize(0);
        m_vecBlendFromRot.Resize(0);
        m_vecBlendToPos.Resize(0);
        m_vecBlendToRot.Resize(0);
        return false;
    }
    // The four arrays grow and shrink together here, so one count speaks for all. With an
    // unchanged count their contents and m_bBlendFromValid are kept.
    if (bones == m_vecBlendFromPos.Count()) return true;
    m_bBlendFromValid = 0;
    m_vecBlendFromPos.Resize(0);
    m_vecBlendFromRot.Resize(0);
    m_vecBlendToPos.Resize(0);
    m_vecBlendToRot.Resize(0);
    // Placeholders only: a zero quaternion is not a rotation, and m_bBlendFromValid has just been
    // cleared.
    const KVector3 zeroPos{0.0f, 0.0f, 0.0f};
    const KQuaternion zeroRot{0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < bones; ++i) {
        m_vecBlendFromPos.PushBack(zeroPos);
        m_vecBlendFromRot.PushBack(zeroRot);
        m_vecBlendToPos.PushBack(zeroPos);
        m_vecBlendToRot.PushBack(zeroRot);
    }
    return true;
}

// Resumable: m_nBuildMotionIndex remembers the next motion between calls, and true means all are
// done. The caller must start it at 0 with a new, empty effect list.
bool KSkeletalMeshActor::BuildMotionEffects() {
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->DirectGetResource() : nullptr;
    if (anim && m_pAnimationEffect) {
        KVector<KMotionFramesEffect*>& effects = m_pAnimationEffect->m_vecpMotionFramesEffect;
        const int32_t motions = anim->m_vecpMotionFrames.Count();
        for (; m_nBuildMotionIndex < motions; ++m_nBuildMotionIndex) {
            const int32_t index = m_nBuildMotionIndex;
            KMotionFrames* motion = anim->m_vecpMotionFrames[index];
            auto* effect = static_cast<KMotionFramesEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFramesEffect)));
            // Pushed even when the motion or the new effect is null, so an effect's position
            // always equals its motion's index.
            effects.PushBack(effect);
            if (effect && motion) {
                for (KMotionRemainImage*& old : effect->m_vecpMotionRemainImage) {
                    if (old && !old->IsDestroyed()) old->Destroy();
                    old = nullptr;
                }
                effect->m_vecpMotionRemainImage.Resize(0);
                AddRemainImages(effect, motion);
            }
            // A chunk ends after each non-zero multiple of the chunk size,
            // also after the last motion: the next call then only finishes.
            if (index != 0 && index % kBuildMotionChunk == 0) {
                // The return skips the loop's own increment; without this line the next call would
                // push the same motion again and stop at the same place forever. With a chunk size
                // of 10 and 25 motions, the calls would handle 0 to 10, 11 to 20 and 21 to 24.
                ++m_nBuildMotionIndex;
                return false;
            }
        }
    }
    OnInitAnimation();
    m_bAnimationRestored = 1;
    return true;
}

// The common end of the synchronous and the spread build. The meshes and the skeleton must be
// loaded by now, because SetPossessResource looks the emitter bones up in that skeleton.
void KSkeletalMeshActor::FinishBuild(bool synchronous) {
    (void)synchronous;
    for (int32_t s = 0; s < m_vecpMeshSection.Count(); ++s) {
        KSkeletalMeshSection* section = m_vecpMeshSection[s];
        if (!section) continue;
        // A copy, because the render interface takes a pointer and the loop counter must not be
        // exposed to it.
        int32_t index = s;
        if (g_KRenderInterface) g_KRenderInterface->SetSkeletalMeshStreamBuffer(this, &index, 0);
        section->GetSkeletalMeshResource();
    }
    // The fade-in starts from an invisible actor, so nothing flashes up at full alpha before its
    // first update.
    m_byAlphaLevel = 0;
    SetPossessResource(1);
    RefreshMeshSectionEffectAttachment();
    m_pResourceState = SkelLifeState(kSkelFadeIn);
}

void KSkeletalMeshActor::OnUpdateBuildInfo(double dt) {
    K_GUARD_BEGIN
    if (int32_t* counter = SkelLifeBuildCounter()) {
        // The counter is shared by all actors using this build. With a budget of 4, the fifth step
        // finds 4 > 3 and returns; the actor keeps its step and tries again at a later update. A
        // synchronous build is counted but never waits.
        if (*counter > kBuildStepsPerFrame - 1 && dt != 0.0) return;
        ++*counter;
    }
    if (dt == 0.0) {
        // Synchronous: everything at once, never held back by the budget.
        int32_t bones = 0;
        for (KSkeletalMeshSection* section : m_vecpMeshSection) {
            KSkeletalMesh* mesh =
                section && section->m_pSkelMeshProp ? section->m_pSkelMeshProp->DirectGetResource() : nullptr;
            if (mesh) bones = std::max(bones, mesh->GetBoneCount());
        }
        // Checked before any animation work. The lose state set below is what tells
        // DirectQueryResource not to start a fade-in.
        if (bones == 0) {
            BuildPoseArrays();  // logs
            SetPossessResource(0);
            m_byBuildStep = 0;
            m_pResourceState = SkelLifeState(kSkelLose);
            return;
        }
        // A mismatch is only logged; the build goes on.
        if (RestoreAnimation() == -1)
            CLogManager::Instance()->LogMessage(LOG_ERROR, 4, u"WARNING!! Skeletal Mesh and Skeleton won't match !!!\n");
        ResolveEquipBoneIndices();
        for (KActor* attachment : m_apAttachment)
            if (attachment && !attachment->IsDestroyed()) attachment->QueryResource();
        GetCurrentKeyFrame(0);
        GetCurrentBonesCoords(0);
        FinishBuild(true);
        return;
    }
    // One step per call, so a build takes at least seven counted updates, more when the motions
    // need several chunks.
    switch (m_byBuildStep) {
        case 0:
            if (!BuildPoseArrays()) {
                SetPossessResource(0);
                m_byBuildStep = 0;
                m_pResourceState = SkelLifeState(kSkelLose);
                return;
            }
            m_byBuildStep = 1;
            break;
        case 1:
            // On the first build the indices are also resolved before the motion step calls
            // OnInitAnimation; step 3 resolves them on every build.
            if (!m_bAnimationRestored) ResolveEquipBoneIndices();
            // The old effect is destroyed before its pointer is overwritten. The new one and the
            // index 0 belong together, as BuildMotionEffects appends from the first motion.
            if (m_pAnimationEffect && !m_pAnimationEffect->IsDestroyed()) m_pAnimationEffect->Destroy();
            m_pAnimationEffect = static_cast<KAnimationEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimationEffect)));
            m_nBuildMotionIndex = 0;
            m_byBuildStep = 2;
            break;
        case 2:
            // The step stays at 2 until the last chunk reports that it is finished.
            if (BuildMotionEffects()) m_byBuildStep = 3;
            break;
        case 3:
            ResolveEquipBoneIndices();
            m_byBuildStep = 4;
            break;
        case 4:
            GetCurrentKeyFrame(0);
            m_byBuildStep = 5;
            break;
        case 5:
            GetCurrentBonesCoords(0);
            m_byBuildStep = 6;
            break;
        default:
            FinishBuild(false);
            m_byBuildStep = 0;
            break;
    }
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateBuildInfo")
}

// Shared by the fade-in and routine updates. The fade-outs make the same calls themselves, because
// they clear the section effects in between.
void KSkeletalMeshActor::AnimationWork(double dt) {
    GetCurrentKeyFrame(0);
    TrackFrameEffect();
    TickEmitter(dt);
}

void KSkeletalMeshActor::OnUpdateFadeInWork(double dt) {
    K_GUARD_BEGIN
    m_fFadeInTime = float(double(m_fFadeInTime) + dt);
    AnimationWork(dt);
    if (kFadeInSeconds <= m_fFadeInTime) {
        m_byAlphaLevel = m_byFullAlphaLevel;
        m_fFadeInTime = 0.0f;
        m_pResourceState = SkelLifeState(kSkelRoutine);
        // Emitters are held back until the mesh has its full alpha.
        HideAttachEmitter(0);
        return;
    }
    // With a full alpha of 255, 0.1 s gives 0.25 * 255 = 63.75, stored as 63.
    m_byAlphaLevel = SkelLifeTruncAlpha(double(m_fFadeInTime) / 0.4 * double(m_byFullAlphaLevel));
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateFadeInWork")
}

// A fade run by the caller: it neither changes the resource state nor resets the time at its end.
// A duration of 0 completes at once, before the division below.
void KSkeletalMeshActor::OnUpdateFadeInWork(double dt, double duration, int32_t startAlpha) {
    K_GUARD_BEGIN
    m_fFadeInTime = float(double(m_fFadeInTime) + dt);
    AnimationWork(dt);
    if (duration <= double(m_fFadeInTime)) {
        m_byAlphaLevel = m_byFullAlphaLevel;
        HideAttachEmitter(0);
        return;
    }
    const int32_t span = int32_t(m_byFullAlphaLevel) - startAlpha;
    // From 55 to a full alpha of 255 over 2 s, 0.5 s gives 55 + 0.25 * 200 = 105.
    const int32_t alpha = startAlpha + int32_t(double(m_fFadeInTime) / duration * double(span));
    m_byAlphaLevel = uint8_t(alpha);
    // Matters when startAlpha lies above the full alpha: from 200 towards 100, the halfway value
    // 150 is cut to 100.
    if (m_byAlphaLevel > m_byFullAlphaLevel) m_byAlphaLevel = m_byFullAlphaLevel;
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateFadeInWork")
}

void KSkeletalMeshActor::OnUpdateFadeOutWork(double dt) {
    K_GUARD_BEGIN
    m_fFadeOutTime = float(double(m_fFadeOutTime) + dt);
    GetCurrentKeyFrame(0);
    // The emitters are destroyed before their records are dropped, and both lists are emptied
    // together to stay in step.
    for (const SEmitterInfo& info : m_vecSectionEffect) info.DestroyEmitter(false);
    m_vecSectionEffect.Resize(0);
    m_vecSectionEffectBone.Resize(0);
    TrackFrameEffect();
    TickEmitter(dt);
    if (kFadeOutSeconds <= m_fFadeOutTime) {
        m_byAlphaLevel = 0;
        m_pResourceState = SkelLifeState(kSkelRelease);
        m_fFadeOutTime = 0.0f;
        return;
    }
    // With a full alpha of 255, 0.15 s leaves half, 127.5, stored as 127.
    m_byAlphaLevel =
        SkelLifeTruncAlpha((1.0 - double(m_fFadeOutTime) / 0.3) * double(m_byFullAlphaLevel));
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateFadeOutWork")
}

// The caller's counterpart to the timed fade-in: it stops at endAlpha, and the state and the time
// are left for the caller to handle.
void KSkeletalMeshActor::OnUpdateFadeOutWork(double dt, double duration, int32_t endAlpha) {
    K_GUARD_BEGIN
    m_fFadeOutTime = float(double(m_fFadeOutTime) + dt);
    GetCurrentKeyFrame(0);
    for (const SEmitterInfo& info : m_vecSectionEffect) info.DestroyEmitter(false);
    m_vecSectionEffect.Resize(0);
    m_vecSectionEffectBone.Resize(0);
    TrackFrameEffect();
    TickEmitter(dt);
    if (duration <= double(m_fFadeOutTime)) {
        m_byAlphaLevel = uint8_t(endAlpha);
        return;
    }
    const int32_t span = int32_t(m_byFullAlphaLevel) - endAlpha;
    // From 255 down to 55 over 2 s, 0.5 s gives 55 + 0.75 * 200 = 205.
    m_byAlphaLevel = uint8_t(endAlpha + int32_t((1.0 - double(m_fFadeOutTime) / duration) * double(span)));
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateFadeOutWork")
}

void KSkeletalMeshActor::OnUpdateRoutineWork(double dt) {
    K_GUARD_BEGIN
    AnimationWork(dt);
    for (KActor* attachment : m_apAttachment)
        if (attachment && !attachment->IsDestroyed()) attachment->Tick(dt);
    // Static attachments come in two sets, and only the set whose flag matches is ticked: 0 with
    // an own skeleton, 1 without.
    const uint8_t turnedForm = m_bOwnSkeleton ? 0 : 1;
    for (SStaticMeshAttachment* record : m_vecpStaticMeshAttachment)
        if (record && record->m_bTurnedForm == turnedForm && record->m_pMeshActor && !record->m_pMeshActor->IsDestroyed())
            record->m_pMeshActor->Tick(dt);
    UpdataRemainImage(dt);

    if (m_bHitFlash) {
        m_dHitFlashTime += dt;
        // Clamping the time before the level is computed makes the last pass yield exactly 0, so
        // no tint remains once the flag is off.
        if (0.2 <= m_dHitFlashTime) {
            m_dHitFlashTime = 0.2;
            m_bHitFlash = 0;
        }
        const double t = m_dHitFlashTime;
        // Rises to 184 within the first 1/15 s and later falls to 0 at 0.2 s; 0.1 s gives 184 -
        // 0.5 * 184 = 92.
        const double level = t <= 1.0 / 15.0 ? t / (1.0 / 15.0) * 184.0 : 184.0 - t / 0.2 * 184.0;
        m_byHitFlashLevel = SkelLifeTruncAlpha(level);
    }
    if (m_bInjureRecoil) {
        m_dInjureRecoilTime += dt;
        // As with the flash, the clamp makes the final angle exactly 0 before the updates stop.
        if (0.25 <= m_dInjureRecoilTime) {
            m_dInjureRecoilTime = 0.25;
            m_bInjureRecoil = 0;
        }
        // The angle climbs to 8192, holds until 1/12 s and then runs out: 0.125 s gives 8192 - 0.5
        // * 8192 = 4096.
        const double t = m_dInjureRecoilTime;
        if (t <= 1.0 / 24.0)
            m_nInjureRecoilAngle = int32_t(t / (1.0 / 24.0) * 8192.0);
        else if (t <= 1.0 / 12.0)
            m_nInjureRecoilAngle = 8192;
        else
            m_nInjureRecoilAngle = int32_t(8192.0 - t * 4.0 * 8192.0);
    }
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateRoutineWork")
}

void KSkeletalMeshActor::OnUpdateReleaseResource(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    // Until the actor is ready it stays in this state and asks again at the next update.
    if (ReleaseReadiness() != kReleaseReady) return;
    // The loaded data is let go only if freeing is on and keeping is off. Either way the actor
    // ends without possession, so a new query must go through the build again.
    if (!m_bKeepResource && m_bFreeResource) {
        if (m_pAnimResName) m_pAnimResName->ReleaseResource();
        for (KSkeletalMeshSection* section : m_vecpMeshSection)
            if (section && section->m_pSkelMeshProp) section->m_pSkelMeshProp->ReleaseResource();
    }
    SetPossessResource(0);
    m_pResourceState = SkelLifeState(kSkelLose);
    K_GUARD_END(u"KSkeletalMeshActor::OnUpdateReleaseResource")
}

// ---- showing and hiding what hangs on the actor --------------------------------------------------

void KSkeletalMeshActor::HideAttachEmitter(int32_t hide) {
    K_GUARD_BEGIN
    if (m_bEmitterStateLocked) return;
    // A request to show gives way to IsReallyHide; a request to hide always stands.
    const int32_t effective = hide ? hide : IsReallyHide();
    for (KEffectAttachment* record : m_vecpAttachEmitter) {
        if (!record || !record->m_pEmitter) continue;
        KEmitterActor* emitter = record->m_pEmitter;
        // An emitter with no bone name and no index stays hidden even when the rest are shown, and
        // this comes before m_bAlwaysShow. That flag otherwise exempts an emitter from both hiding
        // and showing.
        if (!effective && record->m_wAttachBoneIndex == KEffectAttachment::kNoBone && record->m_strAttachBoneName == u"NONE")
            emitter->SetHide(1);
        else if (!emitter->m_bAlwaysShow)
            emitter->SetHide(effective);
    }
    for (KActor* slot : m_apAttachment) {
        auto* attachment = dynamic_cast<KMeshActor*>(slot);
        if (!attachment || attachment->IsDestroyed()) continue;
        // Hiding reaches every live mesh attachment, but showing passes over those hidden
        // themselves.
        if (effective)
            attachment->HideAttachEmitter(1);
        else if (!attachment->m_bHide)
            attachment->HideAttachEmitter(0);
    }
    K_GUARD_END(u"KSkeletalMeshActor::HideAttachEmitter")
}
