/*
 * Runs one particle effect in the world: builds its elements from a particle package, advances and
 * draws them, plays their sounds and removes the actor at the end. BuildEmitter creates the
 * element objects from the package's definitions, ResetEmitter prepares them, Tick calls Update,
 * and Render draws. Tick and Render share m_bRendered, which lets looping effects stand still
 * while they are not drawn. Destroy frees the elements, tells the owner and unregisters the actor.
 * SEmitterInfo is a handle that finds an emitter again by its ID.
 */
#include "particles/KEmitterActor.h"

#include "actors/KMesh.h"
#include "audio/KAudio.h"
#include "audio/KAudioManager.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "files/Archive.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"

IMPLEMENT_KRUNTIME_CLASS(KEmitterActor, KActor, 0)

namespace {

// Packs the loose values into an SAudioInfo; fields not set here keep that struct's defaults.
int EmitterActorPlay3DSound(KActor* owner, int32_t headRelative, const float position[3],
                            const KBasicString& packageName, const KBasicString& objectName, const float velocity[3],
                            float volume, float maxRange, float minRange, int32_t group, double duration,
                            int32_t* outChannel, int32_t* outPlayID, int32_t loop) {
    SAudioInfo info;
    for (int i = 0; i < 3; ++i) info.v3dVelocity[i] = velocity[i];
    info.fGain = volume;
    info.fMaxDistance = maxRange;
    info.fMinDistance = minRange;
    return KAudioManager::Instance()->Play3DSound(owner, headRelative, position, packageName, objectName, info, group,
                                                  duration, outChannel, outPlayID, loop);
}

int EmitterActorStop3DSound(int32_t channel, int32_t playID) {
    return KAudioManager::Instance()->Stop3DSound(channel, playID);
}

// Removes the actor: through its level, else its own Destroy.
void EmitterActorRemove(KEmitterActor* actor) {
    if (actor->m_pLevel)
        actor->m_pLevel->DestroyKActor(actor);
    else if (!actor->IsDestroyed())
        actor->Destroy();
}

}  // namespace

// The actor's sounds go through these two pointers, and the callers test them first, so null turns
// that part off.
KEmitterActor::SoundPlayer KEmitterActor::s_pfnPlay3DSound = &EmitterActorPlay3DSound;
KEmitterActor::SoundStopper KEmitterActor::s_pfnStop3DSound = &EmitterActorStop3DSound;

void KEmitterActor::class_PropertiesSetup() {}

void KEmitterActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    K_GUARD_END(u"KEmitterActor::InitProperties")
}

void KEmitterActor::SetupProperties() {
    K_GUARD_BEGIN
    KActor::SetupProperties();
    if (!m_pParticleProperity)
        m_pParticleProperity =
            static_cast<KParticleProperity*>(KObject::CreateObject(&KParticleProperity::classKParticleProperity));
    K_GUARD_END(u"KEmitterActor::SetupProperties")
}

bool KEmitterActor::IsLoopParticleType() {
    K_GUARD_BEGIN
    KParticle* package = m_pParticleProperity ? m_pParticleProperity->DirectGetResource() : nullptr;
    return package && package->IsLoopParticleType();
    K_GUARD_END(u"KEmitterActor::IsLoopParticleType")
}

// The box is centred on the local origin: a size of (10, 4, 2) gives the corners (-5, -2, -1) and
// (5, 2, 1).
void KEmitterActor::UpdateEmitterBoundingBox() {
    K_GUARD_BEGIN
    CKBox box;
    box.m_vCornerA = KVector3{-0.5f * m_vEmitterSize.x, -0.5f * m_vEmitterSize.y, -0.5f * m_vEmitterSize.z};
    box.m_vCornerB = KVector3{0.5f * m_vEmitterSize.x, 0.5f * m_vEmitterSize.y, 0.5f * m_vEmitterSize.z};
    if (m_pLevel && m_bInOctree) {
        // An actor in the octree is taken out before its box changes and put back after, so the
        // tree does not hold it under an outdated box. The local copy keeps the level at hand
        // whatever UnRegKActor does to m_pLevel.
        KLevelBase* level = m_pLevel;
        level->UnRegKActor(this);
        SetBoundingBox(box);
        level->RegKActor(this, 1);
    } else {
        SetBoundingBox(box);
    }
    K_GUARD_END(u"KEmitterActor::UpdateEmitterBoundingBox")
}

// Without a package it returns early and leaves the earlier elements and settings in place.
void KEmitterActor::BuildEmitter() {
    K_GUARD_BEGIN
    KParticle* package = m_pParticleProperity ? m_pParticleProperity->DirectGetResource() : nullptr;
    if (!package) return;
    m_strPackageName = package->m_strFullName;
    m_vEmitterSize = package->m_vEmitterSize;
    m_bAutoDestroy = package->m_bAutoDestroy;
    m_bAcceptLight = package->m_bAcceptLight;
    m_bKeepAttach = package->m_bKeepAttach;
    m_bDelayFollow = package->m_bDelayFollow;
    m_EntireInitialDelayRange[0] = package->m_EntireInitialDelayRange.m_fMin;
    m_EntireInitialDelayRange[1] = package->m_EntireInitialDelayRange.m_fMax;
    UpdateEmitterBoundingBox();
    for (KEmitterBase*& proc : m_vecpEmitterProcs) {
        if (proc && !proc->IsDestroyed()) proc->Destroy();
        proc = nullptr;
    }
    m_vecpEmitterProcs.Resize(0);
    for (KEmitter* definition : package->m_vecpParticleEmitters) {
        // Skipped definitions leave no gap: a package with A, null, B gives two elements with B at
        // index 1, so an element index can differ from the index in the package.
        if (!definition) continue;
        KRuntimeClass* cls = nullptr;
        switch (definition->GetEmitterType()) {
            case 0: cls = &KSpriteEmitterProc::classKSpriteEmitterProc; break;
            case 1: cls = &KMeshEmitterProc::classKMeshEmitterProc; break;
            case 2: cls = &KSparkEmitterProc::classKSparkEmitterProc; break;
            case 3: cls = &KBeamEmitterProc::classKBeamEmitterProc; break;
            case 4: cls = &KTrackEmitterProc::classKTrackEmitterProc; break;
            default: return;  // an unknown kind ends the build
        }
        auto* proc = static_cast<KEmitterBase*>(KObject::CreateObject(cls));
        if (!proc) return;
        proc->SetResourceRef(definition);
        m_vecpEmitterProcs.PushBack(proc);
    }
    K_GUARD_END(u"KEmitterActor::BuildEmitter")
}

// Draws a fresh start delay between the package's minimum and maximum; Update counts it down
// before it touches the elements.
void KEmitterActor::ResetEmitter() {
    K_GUARD_BEGIN
    for (KEmitterBase* proc : m_vecpEmitterProcs)
        if (proc) proc->ResetEmitter(this);
    const KRange delay{m_EntireInitialDelayRange[0], m_EntireInitialDelayRange[1]};
    m_fRemainDelay = delay.GetRandom();
    K_GUARD_END(u"KEmitterActor::ResetEmitter")
}

void KEmitterActor::StopEmittersSound() {
    K_GUARD_BEGIN
    for (KEmitterBase* proc : m_vecpEmitterProcs) {
        if (!proc || !proc->m_pEmitter || !proc->m_pEmitter->m_bEnableSound) continue;
        // The two handles are the channel and the play ID, which Update had filled in when it
        // started the sound.
        if (s_pfnStop3DSound) s_pfnStop3DSound(proc->m_nSoundHandle[0], proc->m_nSoundHandle[1]);
    }
    K_GUARD_END(u"KEmitterActor::StopEmittersSound")
}

// A looping effect advances only if Render has drawn it since the last update, so loops out of
// view stand still. Other effects go on unseen, which lets them reach their end.
void KEmitterActor::Tick(double dt) {
    K_GUARD_BEGIN
    if (IsDestroyed()) return;
    if (IsLoopParticleType() && !m_bRendered) return;
    if (m_bHidden) return;
    Update(dt);
    m_bRendered = 0;
    K_GUARD_END(u"KEmitterActor::Tick")
}

void KEmitterActor::Update(double dt) {
    K_GUARD_BEGIN
    m_bStarted = 1;
    // The step that uses up the delay goes straight on: 0.05 left and a dt of 0.1 give -0.05,
    // which is set to 0, and the elements update in this same call with the full dt.
    if (m_fRemainDelay != 0.0f) {
        m_fRemainDelay -= float(dt);
        if (m_fRemainDelay > 0.0f) return;
        m_fRemainDelay = 0.0f;
    }
    // Stays true when there are no active elements, so an empty auto-destroying emitter is removed
    // on the first update past its delay.
    bool allFinished = true;
    for (int32_t i = 0; i < m_vecpEmitterProcs.Count(); ++i) {
        KEmitterBase* proc = m_vecpEmitterProcs[i];
        if (!proc || !proc->m_pEmitter || proc->m_pEmitter->m_bDisabled) continue;
        const KEmitter& def = *proc->m_pEmitter;
        if (!proc->m_bReset) proc->ResetEmitter(this);

        // The sound has its own delay and is handled before the element's start delay, so it can
        // begin while the element still waits. m_bSoundStarted keeps it from starting again on the
        // next update.
        if (def.m_bEnableSound && !proc->m_bSoundStarted) {
            proc->m_dSoundDelay += dt;
            if (proc->m_dSoundDelay >= def.m_fDelayTime) {
                proc->m_bSoundStarted = 1;
                const KBasicString& full = def.m_strSoundPkg;
                // Splits at the first dot: Fx.Boom has dot = 2, giving the package Fx and the
                // object Boom, of length 7 - 2 - 1 = 4. Without a dot the whole string is the
                // package and the object is empty.
                const int32_t dot = full.Find(u".");
                const KBasicString package = dot >= 0 ? full.Mid(0, dot) : full;
                const KBasicString object = dot >= 0 ? full.Mid(dot + 1, full.Length() - dot - 1) : KBasicString();
                const float zero[3] = {0.0f, 0.0f, 0.0f};
                const float moving[3] = {m_vSoundVelocity.x, m_vSoundVelocity.y, m_vSoundVelocity.z};
                const float here[3] = {m_Pos.x, m_Pos.y, m_Pos.z};
                // Mode 1 is head-relative with a zero offset, so it plays at the listener; other
                // modes use the actor's position at this moment.
                const bool relative = def.m_nSoundMode == 1;
                if (s_pfnPlay3DSound)
                    s_pfnPlay3DSound(this, relative ? 1 : 0, relative ? zero : here, package, object,
                                     m_bMovingSound ? moving : zero, 1.0f,
                                     m_bMovingSound ? m_fMovingSoundMaxRange : def.m_fSoundMaxRange,
                                     m_bMovingSound ? 40.0f : def.m_fSoundMinRange, 1, def.m_bLoop ? 3600.0 : 0.0,
                                     &proc->m_nSoundHandle[0], &proc->m_nSoundHandle[1], def.m_bLoop);
            }
        }

        if (proc->m_fInitialDelay != 0.0f) {
            proc->m_fInitialDelay -= float(dt);
            if (proc->m_fInitialDelay > 0.0f) {
                // A waiting element counts as unfinished; otherwise the actor could be
                // auto-destroyed before the element ever starts.
                allFinished = false;
                continue;
            }
            proc->m_fInitialDelay = 0.0f;
        }

        if (!proc->m_bWarmedUp && def.m_fWarmupTicksPerSecond != 0.0f && def.m_fRelativeWarmupTime != 0.0f) {
            // Warm-up runs ahead within a single update: a time of 2 at 10 ticks per second gives
            // 20 steps of 0.1. A fraction of a step is cut off.
            const int32_t n = int32_t(def.m_fRelativeWarmupTime * def.m_fWarmupTicksPerSecond);
            const float step = 1.0f / def.m_fWarmupTicksPerSecond;
            for (int32_t k = 0; k < n; ++k) proc->UpdateParticles(step);
            proc->m_bWarmedUp = 1;
        }

        if (!proc->m_bFinished) {
            allFinished = false;
            proc->m_fIdleTime += float(dt);
            if (def.m_fSecondsBeforeInactive == 0.0f || proc->m_fIdleTime >= def.m_fSecondsBeforeInactive) {
                proc->UpdateParticles(float(dt));
                proc->m_fIdleTime = 0.0f;
            }
        } else if (proc->m_bAutoResetOn) {
            // Waiting for an auto reset does not clear allFinished, so m_bAutoDestroy wins over
            // the restart once the other elements are done.
            if (proc->m_fAutoResetDelay - float(dt) > 0.0f) {
                proc->m_fAutoResetDelay -= float(dt);
            } else {
                proc->m_fAutoResetDelay = def.m_AutoResetTimeRange.GetRandom();
                proc->ResetEmitter(this);
            }
        }
    }
    if (EngineSettings() && EngineSettings()->m_bShan) m_bAutoDestroy = 1;
    if (allFinished && m_bAutoDestroy) {
        if (m_pOwnerActor && !m_pOwnerActor->IsDestroyed()) m_pOwnerActor->EraseEmitter(this);
        // Cleared after the owner has been told, so that Destroy does not call EraseEmitter a
        // second time.
        m_pOwnerActor = nullptr;
        StopEmittersSound();
        EmitterActorRemove(this);
    }
    K_GUARD_END(u"KEmitterActor::Update")
}

// Returns -1 for a destroyed actor or one not started yet, 1 for m_bHidden and 0 otherwise. Pass 1
// draws nothing itself: it hands the actor to the scene map's alpha processing, and the drawing
// happens in a call with another pass value.
int KEmitterActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (IsDestroyed()) return -1;
    if (m_bHidden) return 1;
    if (m_bHide) return 0;
    if (m_pLevel && m_pLevel->m_pSceneMap && m_pLevel->m_pSceneMap->m_bHideEmitter && !m_bAlwaysShow) return 0;
    if (pass == 1) {
        if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return 0;
    }
    // Reached when Render comes before the first Update. The call just marks the actor as started
    // and does not set m_bRendered, so it does not let a looping effect advance in Tick.
    if (!m_bStarted) {
        m_bStarted = 1;
        ++g_EngineStats.m_nEmitterActorCount;
        return -1;
    }
    // The pointer has to lead to a KVector<KLight*>; null skips the light update.
    if (m_bAcceptLight && m_bLightDirty && lights) UpdateLight(*static_cast<KVector<KLight*>*>(lights));
    if ((m_bDrawBoundingBox || m_bDisplayMark) && viewport) DrawBoundingBox(viewport);
    ComputeCurrentWorldMatrix();
    for (KEmitterBase* proc : m_vecpEmitterProcs) {
        if (!proc) continue;
        proc->m_pOwner = this;
        if (proc->m_pEmitter && !proc->m_pEmitter->m_bDisabled) proc->RenderParticles(viewport);
    }
    // Lets the next Tick advance a looping effect; Tick clears it again after the update.
    m_bRendered = 1;
    return 0;
    K_GUARD_END(u"KEmitterActor::Render")
}

// Combines scale, rotation and translation in that order. m_fExtraScale multiplies each axis, so a
// scale of 2 with an extra 1.5 gives 3, while m_vExtraOffset is added to the position unscaled.
void KEmitterActor::ComputeCurrentWorldMatrix() {
    K_GUARD_BEGIN
    const KVector3 scale{m_vScaleSize.x * m_fExtraScale, m_vScaleSize.y * m_fExtraScale,
                         m_vScaleSize.z * m_fExtraScale};
    const KVector3 at = m_Pos + m_vExtraOffset;
    m_matScale.SetIdentity();
    m_matScale.m[0][0] = scale.x;
    m_matScale.m[1][1] = scale.y;
    m_matScale.m[2][2] = scale.z;
    m_matTranslation.SetIdentity();
    m_matTranslation.m[3][0] = at.x;
    m_matTranslation.m[3][1] = at.y;
    m_matTranslation.m[3][2] = at.z;
    m_matRotation.SetRotation(m_Rot);
    m_matWorld = m_matScale;
    m_matWorld.Multiply(m_matRotation, m_matWorld);
    m_matWorld.Multiply(m_matTranslation, m_matWorld);
    K_GUARD_END(u"KEmitterActor::ComputeCurrentWorldMatrix")
}

// The immediate form removes the actor now. The other form winds the elements down and relies on
// m_bAutoDestroy, which makes Update remove the actor once they have finished.
void KEmitterActor::DestroyEmitter(bool immediately) {
    K_GUARD_BEGIN
    if (IsDestroyed() || GetKeep() != 0) return;  // gone, or pinned by its keeper
    StopEmittersSound();
    if (immediately) {
        EmitterActorRemove(this);
    } else {
        for (KEmitterBase* proc : m_vecpEmitterProcs) {
            if (!proc) continue;
            // Shortens long lives so that the effect does not linger: a maximum of 30 becomes 4,
            // while one of 15 stays.
            if (proc->m_LifeRange.m_fMax > 20.0f) proc->m_LifeRange = KRange{4.0f, 4.0f};
            proc->m_bRespawnDead = 0;
            proc->m_bAutoResetOn = 0;
            // Cuts the capacity to the slots already in use: 100 with 40 used becomes 40.
            proc->m_nCapacity = proc->m_nUsedParticles;
        }
        // The owner lets go at once, although the actor lives on until its elements end. In the
        // immediate case Destroy does this step.
        if (m_pOwnerActor && !m_pOwnerActor->IsDestroyed()) m_pOwnerActor->EraseEmitter(this);
    }
    m_bAutoDestroy = 1;
    m_pOwnerActor = nullptr;
    K_GUARD_END(u"KEmitterActor::DestroyEmitter")
}

void KEmitterActor::Destroy() {
    K_GUARD_BEGIN
    for (KEmitterBase*& proc : m_vecpEmitterProcs) {
        if (proc && !proc->IsDestroyed()) proc->Destroy();
        proc = nullptr;
    }
    m_vecpEmitterProcs.Resize(0);
    if (m_pParticleProperity && !m_pParticleProperity->IsDestroyed()) m_pParticleProperity->Destroy();
    m_pParticleProperity = nullptr;
    m_bAutoDestroy = 1;
    if (m_pOwnerActor && !m_pOwnerActor->IsDestroyed()) m_pOwnerActor->EraseEmitter(this);
    m_pOwnerActor = nullptr;
    // Comes before KActor::Destroy because unregistering reads m_pLevel, m_bInScene and the ID.
    // Exists is asked first, so that Instance is not called when there is no manager.
    if (CEmitterManager::Exists()) CEmitterManager::Instance()->UnRegEmitterActor(this);
    KActor::Destroy();
    K_GUARD_END(u"KEmitterActor::Destroy")
}

int KEmitterActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    KActor::SaveActorProperties(archive);
    // LoadActorProperties reads in this same order, base data first and then the name, so the two
    // must change together.
    archive->KWStringSave(m_strPackageName);
    return 0;
    K_GUARD_END(u"KEmitterActor::SaveActorProperties")
}

int KEmitterActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KActor::LoadActorProperties(archive);
    if (result != 0) return result;
    KBasicString name;
    // Read into a local, so a failed read leaves m_strPackageName as it was.
    if (archive->KWStringLoadChecked(name) != 0) return -1;
    m_strPackageName = name;
    // An actor built by a level loader has not run SetupProperties; only the
    // package reference is made here, the collision shape stays as it is.
    if (!m_pParticleProperity)
        m_pParticleProperity =
            static_cast<KParticleProperity*>(KObject::CreateObject(&KParticleProperity::classKParticleProperity));
    if (m_pParticleProperity) {
        m_pParticleProperity->SetFullPkgName(m_strPackageName);
        m_pParticleProperity->DirectGetResource();
    }
    // With a package that cannot be found, BuildEmitter adds no elements and the load still
    // returns 0.
    BuildEmitter();
    ResetEmitter();
    return 0;
    K_GUARD_END(u"KEmitterActor::LoadActorProperties")
}

// Overrides the scene-wide m_bHideEmitter in Render and lifts this actor's own m_bHide; m_bHidden
// still applies.
void KEmitterActor::SetAlwaysShow() {
    m_bAlwaysShow = 1;
    if (m_bHide) SetHide(0);
}

SEmitterInfo::SEmitterInfo(KEmitterActor* emitter)
    : m_dwEmitterID(emitter ? emitter->m_dwEmitterID : 0),
      m_bInScene(emitter ? emitter->m_bInScene : 0),
      m_pEmitterActor(emitter) {}

// Looks the emitter up by ID on each call instead of using m_pEmitterActor, so one that has been
// unregistered gives null and not an outdated pointer. ID 0 stands for no emitter.
KEmitterActor* SEmitterInfo::GetEmitterActor() const {
    K_GUARD_BEGIN
    if (m_dwEmitterID == 0) return nullptr;
    return CEmitterManager::Instance()->GetEmitterActor(m_dwEmitterID, m_bInScene != 0);
    K_GUARD_END(u"SEmitterInfo::GetEmitterActor")
}

// Does nothing if the emitter has already gone, so a handle may outlive its effect.
void SEmitterInfo::DestroyEmitter(bool immediately) const {
    K_GUARD_BEGIN
    if (KEmitterActor* emitter = GetEmitterActor()) emitter->DestroyEmitter(immediately);
    K_GUARD_END(u"SEmitterInfo::DestroyEmitter")
}
