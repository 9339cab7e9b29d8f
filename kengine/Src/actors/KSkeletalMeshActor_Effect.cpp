// The skeletal actor's effects and attachments: emitters kept on the actor
// or on its bones (spawned, moved, fired from hit frames, erased), equipment
// and static-mesh attachments, turning into another skeleton, footsteps,
// sounds and emitter sizes (docs/actors.md, "Skeletal actors: effects").
#include <cmath>
#include <cstdint>
#include <utility>

#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "audio/KAudio.h"
#include "audio/KAudioManager.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "particles/KEmitterActor.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

// An adapter with the signature of s_pfnPlay3DSound. The manager is looked up at each call, so the
// pointer can be set at program start without an audio manager existing yet.
int SkelEffectPlayThroughAudio(KActor* owner, int32_t headRelative, const float position[3],
                               const KBasicString& packageName, const KBasicString& objectName, const SAudioInfo& info,
                               int32_t group, double duration, int32_t* outChannel, int32_t* outPlayID, int32_t loop) {
    return KAudioManager::Instance()->Play3DSound(owner, headRelative, position, packageName, objectName, info, group,
                                                  duration, outChannel, outPlayID, loop);
}

// The offset turned by a rotation (row vectors, as the mesh actors place
// their emitters).
KVector3 SkelEffectTurn(const KVector3& v, const KRotation& rot) {
    // Each result axis is the offset multiplied by one column of the matrix. With a first row of
    // (0, 1, 0), the offset (2, 0, 0) becomes (0, 2, 0); swapping the indices would turn it the
    // opposite way.
    const KRotationMatrix m(rot);
    return KVector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                    v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

KVector3 SkelEffectScaled(const KVector3& v, const KVector3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

}  // namespace

// The settings an animated mesh gets as a carried attachment (the preview
// actor's attachments take the same).
void KSkeletalMeshActor::SetUpAnimatedAttachment(KAnimMeshActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    actor->m_fAnimSpeed = 0.6f;
    actor->m_wElementNum = 1;
    actor->m_bLoopAnim = 0;
    actor->m_bAttachTerrain = 0;
    actor->m_bCircleArea = 0;
    actor->m_bUseScale = 0;
    actor->m_bUseRotate = 0;
    // The build calls come after the settings, so that they work with one element and without
    // scatter, scaling or rotation.
    actor->InitBuildMesh();
    actor->SetElementNum();
    K_GUARD_END(u"KSkeletalMeshActor::SetUpAnimatedAttachment")
}

namespace {

bool SkelEffectLive(KEmitterActor* emitter) { return emitter && !emitter->IsDestroyed(); }

// The section colour: created when missing and switched on, or removed.
void SkelEffectApplySectionColour(KVector<KSkelMeshSectionColor*>& list, bool apply, uint32_t colour) {
    if (apply) {
        // Only entry 0 is used. An existing one is recoloured, so repeated turns do not pile up
        // entries.
        if (list.Count() == 0) {
            auto* entry = static_cast<KSkelMeshSectionColor*>(
                KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor)));
            if (!entry) return;
            list.PushBack(entry);
        }
        if (KSkelMeshSectionColor* entry = list[0]) {
            entry->m_bEnableMeshSectionColor = 1;
            entry->m_oMeshSectionColor = colour;
        }
        return;
    }
    if (list.Count() > 0 && list[0] && !list[0]->IsDestroyed()) list[0]->Destroy();
    list.Resize(0);
}

}  // namespace

// Sounds go through this pointer so that another function can take the place of the audio manager.
// PlaySound tests it, and a null pointer means silence.
KSkeletalMeshActor::Play3DSoundFn KSkeletalMeshActor::s_pfnPlay3DSound = &SkelEffectPlayThroughAudio;

// ---- emitter records ----------------------------------------------------------------------------

KEmitterActor* KSkeletalMeshActor::SpawnEffectAttachment(const KBasicString& name, const KBasicString& boneName,
                                                         const KVector3& offset, int32_t attachRotation) {
    K_GUARD_BEGIN
    const bool hasBone = !(boneName == u"NONE");
    // The bone name is resolved to an index once, here. NONE and a name that is not found both end
    // as kNoBone, but hasBone keeps them apart further down.
    uint16_t bone = KEffectAttachment::kNoBone;
    bool found = false;
    if (hasBone && m_pAnimResName)
        if (KSkeletalAnimation* anim = m_pAnimResName->GetResource()) found = anim->FindBoneIndex(boneName, bone) != 0;
    // The lookup may have written to bone even though it failed, so the value is reset before it
    // is stored in the record.
    if (!found) bone = KEffectAttachment::kNoBone;
    // On a bone, GetBonePosition receives the offset as it is. Without one, the offset is scaled
    // by the actor: (1, 0, 2) on an actor at (10, 10, 0) with scale 2 lands at (12, 10, 4). The
    // actor's rotation is not applied here but in TickEmitter, for emitters that stay attached.
    const KVector3 position =
        found ? GetBonePosition(bone, offset.x, offset.y, offset.z) : m_Pos + SkelEffectScaled(offset, m_vScaleSize);
    KEmitterActor* emitter =
        KMeshActor::s_pfnSpawnEmitter ? KMeshActor::s_pfnSpawnEmitter(position, name, this, false) : nullptr;
    // A spawn function that was never set ends here as well, and is logged like a wrong emitter
    // name.
    if (!emitter) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 2, u"Project setting error, can't find Emitter Name = %s\n",
                                            name);
        return nullptr;
    }
    if (attachRotation && found) emitter->SetRotation(GetBoneRotation(bone));
    // A bone not yet known (resources still loading) keeps its emitter
    // hidden until the possession resolves it.
    if (IsReallyHide() || (hasBone && !found)) emitter->SetHide(1);
    auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
    // Without a record the emitter still exists and is returned, but the actor does not move it or
    // erase it later.
    if (!record) return emitter;
    record->m_strEmitterName = name;
    record->m_strAttachBoneName = boneName;
    record->m_vAttachOffset = offset;
    record->m_wAttachBoneIndex = bone;
    record->m_pEmitter = emitter;
    record->m_bAttachRotation = attachRotation;
    // Record and emitter now point at each other. Whoever ends one side has to clear the link on
    // the other, as EraseEmitter and KEffectAttachment::Destroy do.
    emitter->m_pEffectAttachment = record;
    m_vecpAttachEmitter.PushBack(record);
    return emitter;
    K_GUARD_END(u"KSkeletalMeshActor::SpawnEffectAttachment")
}

// Places the effect relative to the actor itself, without taking over any rotation.
KEmitterActor* KSkeletalMeshActor::SpawnEffect(const KBasicString& name, const KVector3& offset) {
    return SpawnEffectAttachment(name, KBasicString(u"NONE"), offset, 0);
}

void KSkeletalMeshActor::TickEmitter(double dt) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpAttachEmitter.Count(); ++i) {
        KEffectAttachment* record = m_vecpAttachEmitter[i];
        if (!record || !SkelEffectLive(record->m_pEmitter)) continue;
        KEmitterActor* emitter = record->m_pEmitter;
        // Emitters that do not keep their attachment stay where they were spawned; their record
        // serves only for finding and erasing them.
        if (!emitter->m_bKeepAttach) continue;
        if (record->m_wAttachBoneIndex != KEffectAttachment::kNoBone) {
            const KVector3& o = record->m_vAttachOffset;
            // Bone emitters are placed directly from the current pose, so this should run after
            // the bones were updated for the frame.
            emitter->SetPosition(GetBonePosition(record->m_wAttachBoneIndex, o.x, o.y, o.z));
            if (record->m_bAttachRotation) emitter->SetRotation(GetBoneRotation(record->m_wAttachBoneIndex));
            continue;
        }
        // Also reached by emitters whose bone name is not resolved yet: until the index is known
        // they follow the actor.
        const KVector3 local = SkelEffectTurn(SkelEffectScaled(record->m_vAttachOffset, m_vScaleSize), m_Rot);
        KRotation rot = m_Rot;
        if (!emitter->m_bDelayFollow) {
            emitter->SetPosition(m_Pos + local);
        } else {
            // A delayed emitter heads for the middle of the bottom of the actor's box, plus its
            // offset, rather than for m_Pos.
            KVector3 target = m_OBB.m_vWorldCenter;
            target.z -= m_OBB.m_vExtent.z;
            target = target + local;
            const KVector3 P = emitter->m_Pos;
            const KVector3 d = target - P;
            const float dist = d.Length();
            // At the target there is no direction to normalise, so the emitter and its follow
            // velocity stay as they are.
            if (dist != 0.0f) {
                const float step = float(dt);
                // The distance to cover grows with the gap and with the velocity built up so far.
                // The velocity is raised only afterwards, so this step still uses the value from
                // the tick before.
                const KVector3 move = (d + record->m_vFollowVelocity) * step;
                float stepLen = move.Length();
                record->m_vFollowVelocity = record->m_vFollowVelocity + d * step;
                float k = 1.0f;
                // Within 8 units the step shrinks in proportion: at distance 4, k is 0.5 and a
                // step of 1 becomes 0.5. If 0.1 or less would then remain, the step is stretched
                // to the full distance, because the shrinking steps would otherwise never arrive.
                if (dist < 8.0f) {
                    k = dist * 0.125f;
                    stepLen = k * stepLen;
                    if (dist - stepLen <= 0.1f) stepLen = dist;
                }
                // Reaching or passing the target ends the chase exactly on it. Clearing the
                // velocity keeps the emitter from shooting off when the actor next moves.
                if (stepLen >= dist) {
                    emitter->SetPosition(target);
                    record->m_vFollowVelocity = KVector3{0.0f, 0.0f, 0.0f};
                } else {
                    // The emitter moves straight towards the target. The built-up velocity only
                    // affects the length of the step, so it cannot swing the emitter out sideways.
                    KVector3 direction = d;
                    direction.Normalize();
                    emitter->SetPosition(P + direction * stepLen);
                    // The speed is smoothed with one tenth new and nine tenths old, so that the
                    // tilt does not jitter. A smoothed speed of 2 adds 200 to the pitch far away
                    // and 100 at distance 4, where k is 0.5.
                    record->m_fFollowSpeed = record->m_vFollowVelocity.Length() * 0.1f + record->m_fFollowSpeed * 0.9f;
                    rot.pitch += int32_t(record->m_fFollowSpeed * 100.0f * k);
                }
            }
        }
        // The tilt added above is a change to the local copy rot, so it shows only on records that
        // take over rotation.
        if (record->m_bAttachRotation) emitter->SetRotation(rot);
    }
    K_GUARD_END(u"KSkeletalMeshActor::TickEmitter")
}

void KSkeletalMeshActor::TrackFrameEffect() {
    K_GUARD_BEGIN
    if (!m_pAnimationEffect) return;
    // -2 marks a motion that has just been set. The mark becomes -1, so a hit placed on frame 0
    // still fires at the next tick.
    if (m_nLastEffectFrame == -2) {
        // The first tick of a motion fires nothing.
        m_nLastEffectFrame = -1;
        return;
    }
    // While blending, the mark is left where it is, so frames passed in the meantime are still due
    // when the blend ends, unless the mark is changed in between.
    if (m_bBlending || m_nCurMotionIndex < 0 || m_nCurMotionIndex >= m_pAnimationEffect->m_vecpMotionFramesEffect.Count())
        return;
    const int32_t frame = int32_t(m_fCurKeyFrame);
    // A frame that did not advance fires nothing. If the key frame jumps back, hits stay silent
    // until it passes the mark again or the mark is lowered.
    if (frame <= m_nLastEffectFrame) return;
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    KMotionFrames* motion =
        anim && m_nCurMotionIndex < anim->m_vecpMotionFrames.Count() ? anim->m_vecpMotionFrames[m_nCurMotionIndex] : nullptr;
    if (motion) {
        for (int32_t i = 0; i < motion->m_vecpHitFrame.Count(); ++i) {
            KHitFrames* hit = motion->m_vecpHitFrame[i];
            if (!hit) continue;
            const int32_t at = hit->m_wFrameIndex;
            // Takes the hits after the last handled frame up to and including the current one.
            // Going from 4 to 7 fires 5, 6 and 7 but not 4 again, so a slow tick skips no hit and
            // a fast one repeats none.
            if (!(m_nLastEffectFrame < at && at <= frame)) continue;
            if (hit->m_bEnableSound) PlaySound(hit->m_strSoundResName);
            if (hit->m_bEnableUserDefineHit) {
                // Motion state 0 stands for the default motion, so the event carries that motion's
                // name and goes to the matching handler. The last argument is the hit's index
                // within the motion.
                if (m_nMotionState != 0)
                    PHitEventFun(m_strPlayMotion, hit->m_byUserDefineHitType, i);
                else
                    DHitEventFun(m_strDefaultMotion, hit->m_byUserDefineHitType, i);
            }
            if (hit->m_bEnableParticle) {
                KBasicString name;
                // A footstep's effect depends on the ground under the actor, so the name stored in
                // the hit is not used for it.
                if (hit->m_bIsFootStep)
                    GetFootStepEffectPkgName(name);
                else
                    name = hit->m_strEmitterPkgName;
                // Skips hits without a full package.object name, including footsteps on ground for
                // which no effect was found.
                if (name.Find(u".") >= 0) {
                    KBasicString bone(u"NONE");
                    if (!hit->m_bUnLinkBone && hit->m_nBoneIndex >= 0 && hit->m_nBoneIndex < anim->m_vecpBone.Count() &&
                        anim->m_vecpBone[hit->m_nBoneIndex])
                        bone = anim->m_vecpBone[hit->m_nBoneIndex]->m_strName;
                    // Rotation is attached as well. The hit's scale is multiplied by the actor's:
                    // 0.5 on an actor scaled (2, 2, 3) gives (1, 1, 1.5).
                    if (KEmitterActor* emitter = SpawnEffectAttachment(name, bone, hit->m_vOffset, 1))
                        emitter->SetScale(SkelEffectScaled(KVector3{hit->m_fScale, hit->m_fScale, hit->m_fScale},
                                                           m_vScaleSize));
                }
            }
        }
    }
    // The mark moves on even when no motion data was found, so the hits of those frames are
    // dropped and not fired late.
    m_nLastEffectFrame = frame;
    K_GUARD_END(u"KSkeletalMeshActor::TrackFrameEffect")
}

void KSkeletalMeshActor::RefreshMeshSectionEffectAttachment() {
    K_GUARD_BEGIN
    KVector<SEmitterInfo> old;
    // The list is emptied before the emitters are destroyed, so anything called back during their
    // removal does not meet half-destroyed entries.
    old.Swap(m_vecSectionEffect);
    m_vecSectionEffectBone.Resize(0);
    for (const SEmitterInfo& info : old) info.DestroyEmitter(true);
    for (KSkeletalMeshSection* section : m_vecpMeshSection) {
        if (!section) continue;
        for (KParticleInfo* particle : section->m_vecpParticleAttachment) {
            if (!particle) continue;
            // SpawnParticle goes through SpawnEffectAttachment, so these emitters also have a
            // record in m_vecpAttachEmitter. The list here only remembers which of them came from
            // the sections.
            if (KEmitterActor* emitter = particle->SpawnParticle(this)) {
                m_vecSectionEffect.PushBack(SEmitterInfo(emitter));
                // Pushed only together with its emitter, which keeps the two lists the same
                // length; AttachMeshSectionEffects pairs them by index. -1 stands for an effect
                // without a bone.
                m_vecSectionEffectBone.PushBack(particle->m_bUnLinkBone ? -1 : particle->m_nBoneIndex);
            }
        }
    }
    K_GUARD_END(u"KSkeletalMeshActor::RefreshMeshSectionEffectAttachment")
}

void KSkeletalMeshActor::AttachMeshSectionEffects() {
    K_GUARD_BEGIN
    // A list the bones do not match (emptied elsewhere) attaches nothing.
    if (m_vecSectionEffectBone.Count() != m_vecSectionEffect.Count() || !m_pAnimResName) return;
    KSkeletalAnimation* anim = m_pAnimResName->DirectGetResource();
    if (!anim) return;
    for (int32_t i = 0; i < m_vecSectionEffect.Count(); ++i) {
        const int32_t bone = m_vecSectionEffectBone[i];
        // Rejects the -1 of unlinked effects and indices the current skeleton does not have. The
        // limit of 0xFFFF matters because of the cast below: 65536 would turn into bone 0.
        if (bone < 0 || bone >= anim->m_vecpBone.Count() || bone > 0xFFFF || !anim->m_vecpBone[bone]) continue;
        if (KEmitterActor* emitter = m_vecSectionEffect[i].GetEmitterActor()) AttachActor(emitter, uint16_t(bone));
    }
    K_GUARD_END(u"KSkeletalMeshActor::AttachMeshSectionEffects")
}

void KSkeletalMeshActor::ReSpawnEffect() {
    K_GUARD_BEGIN
    EraseAllEmitter(1);
    RefreshMeshSectionEffectAttachment();
    for (KActor* slot : m_apAttachment) {
        // The cast gives null for empty slots and for attachments that are not mesh actors, so
        // both are passed over.
        auto* attachment = dynamic_cast<KMeshActor*>(slot);
        if (!attachment || attachment->IsDestroyed()) continue;
        attachment->DestroyAllAttachEmitter();
        attachment->SpawnMeshDefaultAttachEmitter(1);
    }
    K_GUARD_END(u"KSkeletalMeshActor::ReSpawnEffect")
}

// Called when an emitter ends, to remove its record. Finding no record is normal, since the erase
// methods unlink or take out the record before they stop the emitter.
void KSkeletalMeshActor::EraseEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    for (int32_t i = 0; i < m_vecpAttachEmitter.Count(); ++i) {
        KEffectAttachment* record = m_vecpAttachEmitter[i];
        if (!record || record->m_pEmitter != emitter) continue;
        // Cleared before the record is destroyed, because KEffectAttachment::Destroy would
        // otherwise try to stop an emitter that is already ending.
        record->m_pEmitter = nullptr;
        m_vecpAttachEmitter.EraseAt(i);
        if (!record->IsDestroyed()) record->Destroy();
        return;
    }
    K_GUARD_END(u"KSkeletalMeshActor::EraseEmitter")
}

namespace {

// Takes the record's emitter away from it and removes the emitter at once
// (the record is unlinked first, so the emitter's removal does not come back
// to erase it a second time).
void SkelEffectDestroyNow(KEffectAttachment* record) {
    KEmitterActor* emitter = record->m_pEmitter;
    record->m_pEmitter = nullptr;
    if (!SkelEffectLive(emitter)) return;
    emitter->m_pEffectAttachment = nullptr;
    emitter->DestroyEmitter(true);
}

}  // namespace

// Removes the first record with this name and then stops, so an effect spawned twice needs two
// calls. With destroyNow the emitter goes at once; without it, the record's Destroy asks the
// emitter to end with DestroyEmitter(false).
void KSkeletalMeshActor::EraseEmitterbyName(const KBasicString& name, int32_t destroyNow) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpAttachEmitter.Count(); ++i) {
        KEffectAttachment* record = m_vecpAttachEmitter[i];
        if (!record || !(record->m_strEmitterName == name)) continue;
        // The record leaves the list before its emitter is stopped, so the call back to
        // EraseEmitter cannot find it and shift the list.
        m_vecpAttachEmitter.EraseAt(i);
        if (record->IsDestroyed()) return;
        if (destroyNow) SkelEffectDestroyNow(record);
        record->Destroy();
        return;
    }
    K_GUARD_END(u"KSkeletalMeshActor::EraseEmitterbyName")
}

// Works like the erase by name, but finds the one record that holds this emitter, which matters
// when several effects share a name.
void KSkeletalMeshActor::EraseEmitterbyActor(KEmitterActor* emitter, int32_t destroyNow) {
    K_GUARD_BEGIN
    if (!emitter) return;
    for (int32_t i = 0; i < m_vecpAttachEmitter.Count(); ++i) {
        KEffectAttachment* record = m_vecpAttachEmitter[i];
        if (!record || record->m_pEmitter != emitter) continue;
        if (record->IsDestroyed()) return;
        m_vecpAttachEmitter.EraseAt(i);
        if (destroyNow) SkelEffectDestroyNow(record);
        record->Destroy();
        return;
    }
    K_GUARD_END(u"KSkeletalMeshActor::EraseEmitterbyActor")
}

void KSkeletalMeshActor::EraseAllEmitter(int32_t destroyNow) {
    K_GUARD_BEGIN
    // The list is taken over first: an emitter stopping calls EraseEmitter,
    // which then finds nothing to remove.
    KVector<KEffectAttachment*> records;
    records.Swap(m_vecpAttachEmitter);
    for (int32_t i = records.Count() - 1; i >= 0; --i) {
        KEffectAttachment* record = records[i];
        if (!record) continue;
        // Without destroyNow, the record's Destroy below lets the emitter finish in its own way
        // and only detaches it from the actor.
        if (destroyNow && record->m_pEmitter) SkelEffectDestroyNow(record);
        if (!record->IsDestroyed()) record->Destroy();
    }
    K_GUARD_END(u"KSkeletalMeshActor::EraseAllEmitter")
}

// ---- equipment and static-mesh attachments ------------------------------------------------------

KMeshActor* KSkeletalMeshActor::CreatAttachment(const KBasicString& fullName, const KBasicString& materialName,
                                                int32_t kind, int32_t cloakArg) {
    K_GUARD_BEGIN
    (void)cloakArg;
    KBasicString package, object;
    SplitStringAtToken(package, object, fullName, u".");
    if (!CResourceManager::Exists()) return nullptr;
    CResourceManager* resources = CResourceManager::Instance();
    KMeshActor* actor = nullptr;
    // Kind 3 is the cape, which needs a skeletal mesh. For other kinds the resource itself decides
    // between a static and an animated mesh actor, with the static one tried first.
    const bool cape = kind == 3;
    if (cape) {
        if (resources->CheckResourceExisted(package, object, eResKind_SkeletalMesh) == 100)
        // The cloak class is found by name: it lives with the cloak's own work.
        if (KRuntimeClass* cloak = KRuntimeClass::FindKRuntimeClass(u"KCloakMeshActor"))
            actor = dynamic_cast<KMeshActor*>(KObject::CreateObject(cloak));
    } else if (resources->CheckResourceExisted(package, object, eResKind_StaticMesh) == 100) {
        actor = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    } else if (resources->CheckResourceExisted(package, object, eResKind_AnimMesh) == 100) {
        actor = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshActor)));
    }
    if (!actor) return nullptr;
    actor->SetupProperties();
    actor->m_strMeshResProp = fullName;
    actor->DestroyAllAttachEmitter();
    if (actor->m_pMeshProp) actor->m_pMeshProp->SetFullPkgName(fullName);
    // Clears out the materials SetupProperties may have left, so that the slots filled below start
    // at 0.
    for (KMaterialProperity*& material : actor->m_vecpMeshMaterialProp) {
        if (material && !material->IsDestroyed()) material->Destroy();
        material = nullptr;
    }
    actor->m_vecpMeshMaterialProp.Resize(0);
    actor->SpawnMeshDefaultAttachEmitter(m_pLevel ? 1 : 0);
    auto addMaterial = [actor](const KBasicString& name) {
        auto* material = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
        if (!material) return;
        material->SetFullPkgName(name);
        actor->m_vecpMeshMaterialProp.PushBack(material);
    };
    // NONE leaves the list empty, so that the mesh's own materials can fill it from slot 0.
    if (!(materialName == u"NONE")) {
        addMaterial(materialName);
        // A cape takes a second material whose name is the first with G added, so Pack.Red is
        // followed by Pack.RedG. Both must exist as resources for the cape to look complete.
        if (cape) addMaterial(materialName + KBasicString(u"G"));
    }
    if (!cape) {
        if (KMesh* mesh = actor->DirectGetMesh()) {
            // Starts behind the materials already given. For a mesh with three materials and one
            // passed in, slots 1 and 2 come from the mesh; a missing entry gets the null resource
            // name so that later slots keep their place.
            for (int32_t k = actor->m_vecpMeshMaterialProp.Count(); k < mesh->m_vecpMaterial.Count(); ++k)
                addMaterial(mesh->m_vecpMaterial[k] ? mesh->m_vecpMaterial[k]->GetFullName() : KBasicString(kNullResourceName));
        }
    }
    // Animated attachments (the cape too) play once, slowly, as one element
    // at the actor, neither scattered nor dropped onto the ground.
    if (auto* animated = dynamic_cast<KAnimMeshActor*>(actor)) SetUpAnimatedAttachment(animated);
    // Comes after the material list is complete, since the data is built from that list.
    actor->BuildMaterialData();
    if (materialName.Find(u".") >= 0) actor->UpdateMaterial(0, materialName);
    actor->SetResourceState(CMeshActorStateQueryResource::Instance());
    // The attachment takes over the actor's current scale; the call is left out when the two are
    // already equal.
    if (actor->m_vScaleSize.NotEqual(m_vScaleSize)) actor->SetScale(m_vScaleSize);
    // The new actor is not stored in a slot here, so the caller has to place it in m_apAttachment
    // or destroy it.
    return actor;
    K_GUARD_END(u"KSkeletalMeshActor::CreatAttachment")
}

KMeshActor* KSkeletalMeshActor::CreateStaticMeshAttachment(const KBasicString& fullName,
                                                           const KBasicString& materialName,
                                                           const KBasicString& boneName, const KVector3& posOffset,
                                                           const KRotation& rotOffset, int32_t turnedForm) {
    K_GUARD_BEGIN
    KBasicString package, object;
    SplitStringAtToken(package, object, fullName, u".");
    if (!CResourceManager::Exists() ||
        CResourceManager::Instance()->CheckResourceExisted(package, object, eResKind_StaticMesh) != 100)
        return nullptr;
    auto* actor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    if (!actor) return nullptr;
    actor->SetupProperties();
    actor->m_strMeshResProp = fullName;
    if (actor->m_pMeshProp) actor->m_pMeshProp->SetFullPkgName(fullName);
    if (auto* material = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)))) {
        material->SetFullPkgName(materialName);
        actor->m_vecpMeshMaterialProp.PushBack(material);
    }
    actor->SetResourceState(CMeshActorStateQueryResource::Instance());
    // The record owns the mesh actor from now on. The returned pointer is for use only:
    // DestroyStaticMeshAttachment or the actor's Destroy ends it.
    auto* record = new SStaticMeshAttachment;
    record->m_pMeshActor = actor;
    record->m_strAttachBoneName = boneName;
    record->m_vPosOffset = posOffset;
    record->m_RotOffset = rotOffset;
    // Stored as 0 or 1 because DestroyStaticMeshAttachment compares for equality. That method has
    // to be called with 0 or 1 too: passing 2 would match nothing.
    record->m_bTurnedForm = turnedForm != 0 ? 1 : 0;
    m_vecpStaticMeshAttachment.PushBack(record);
    return actor;
    K_GUARD_END(u"KSkeletalMeshActor::CreateStaticMeshAttachment")
}

void KSkeletalMeshActor::DestroyStaticMeshAttachment(int32_t turnedForm) {
    K_GUARD_BEGIN
    for (int32_t i = m_vecpStaticMeshAttachment.Count() - 1; i >= 0; --i) {
        SStaticMeshAttachment* record = m_vecpStaticMeshAttachment[i];
        if (!record || record->m_bTurnedForm != turnedForm) continue;
        if (record->m_pMeshActor && !record->m_pMeshActor->IsDestroyed()) record->m_pMeshActor->Destroy();
        delete record;
        m_vecpStaticMeshAttachment.EraseAt(i);
    }
    K_GUARD_END(u"KSkeletalMeshActor::DestroyStaticMeshAttachment")
}

int32_t KSkeletalMeshActor::ClearAttachmentShowFlag(int32_t slot) {
    // Hides the attached actor itself through m_bSceneVisible. The flags in m_abAttachmentShow,
    // which SetAttachmentShow writes, are not touched.
    if (slot >= 0 && slot < kAttachSlots && m_apAttachment[slot]) m_apAttachment[slot]->m_bSceneVisible = 0;
    return slot;
}

// ---- turning and attaching ------------------------------------------------------------------------

int KSkeletalMeshActor::TurnSkel(STurnSkel* set, const uint32_t* colour) {
    K_GUARD_BEGIN
    DestroyStaticMeshAttachment(1);
    const uint32_t c = colour ? *colour : 0u;
    // The channels sit above the lowest byte: 0x332211FF gives red 0x11, green 0x22 and blue 0x33.
    // The lowest byte is not part of the test, so 0x000000FF counts as no colour.
    const uint8_t red = uint8_t(c >> 8), green = uint8_t(c >> 16), blue = uint8_t(c >> 24);
    if (set) {
        if (m_bOwnSkeleton) {
            if (!m_pTurnSkel) m_pTurnSkel = new STurnSkel;
            // Only the pointers in the set are taken over. The foreign sections and animation
            // still belong to the set's owner and have to live as long as they are worn.
            m_pTurnSkel->m_pAnimResName = set->m_pAnimResName;
            m_pTurnSkel->m_vecpMeshSection = set->m_vecpMeshSection;
            SkelEffectApplySectionColour(m_vecpMeshSectionColor, red || green || blue, c);
            // The foreign set was first put into m_pTurnSkel, so the swap makes it live and leaves
            // the actor's own set there for turning back.
            std::swap(m_pAnimResName, m_pTurnSkel->m_pAnimResName);
            m_vecpMeshSection.Swap(m_pTurnSkel->m_vecpMeshSection);
        } else {
            // Already turned: the live foreign set is simply replaced. A swap here would push the
            // actor's own set out of m_pTurnSkel and lose the way back.
            m_pAnimResName = set->m_pAnimResName;
            m_vecpMeshSection = set->m_vecpMeshSection;
            SkelEffectApplySectionColour(m_vecpMeshSectionColor, red && green && blue, c);
        }
        // The own set's keep flag is put aside once, when leaving the own
        // set: a second turn must not save the forced flag over it, or the
        // own set would be kept (never released) after turning back.
        if (m_bOwnSkeleton) m_bKeepResourceSaved = m_bKeepResource;
        m_bOwnSkeleton = 0;
        m_bKeepResource = 1;  // a worn foreign set is never destroyed here
    } else {
        // Turning back is possible only from a turned form; otherwise the sets and the state stay
        // untouched and 0 is returned.
        if (m_bOwnSkeleton || !m_pTurnSkel) return 0;
        // The same swap in reverse. The foreign pointers remain in m_pTurnSkel afterwards, so a
        // nonzero turned argument still reaches them.
        std::swap(m_pAnimResName, m_pTurnSkel->m_pAnimResName);
        m_vecpMeshSection.Swap(m_pTurnSkel->m_vecpMeshSection);
        m_bOwnSkeleton = 1;
        m_bKeepResource = m_bKeepResourceSaved;
        m_bKeepResourceSaved = 0;
        SkelEffectApplySectionColour(m_vecpMeshSectionColor, false, 0);
    }
    m_bAnimationRestored = 0;
    // The new set has to pass through the resource states again. Until routine work is reached,
    // IsReallyHide reports the actor as hidden.
    m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
    return 1;
    K_GUARD_END(u"KSkeletalMeshActor::TurnSkel")
}

void KSkeletalMeshActor::AttachActor(KActor* actor, const KBasicString& boneName) {
    K_GUARD_BEGIN
    uint16_t bone = 0;
    // With an unknown bone the actor stays where it is, instead of jumping to bone 0.
    if (!actor || !GetBoneIndexByName(boneName, bone)) return;
    actor->SetRotation(GetBoneRotation(bone));
    actor->SetPosition(GetBonePosition(bone));
    K_GUARD_END(u"KSkeletalMeshActor::AttachActor")
}

// Places the actor on the bone once and keeps no link, so following a moving bone takes a call per
// frame. The bone index is used unchecked, and the result is 0 in every case.
int KSkeletalMeshActor::AttachActor(KActor* actor, uint16_t bone) {
    K_GUARD_BEGIN
    if (!actor) return 0;
    actor->SetRotation(GetBoneRotation(bone));
    actor->SetPosition(GetBonePosition(bone));
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::AttachActor")
}

// ---- footsteps, sounds, emitter sizes ---------------------------------------------------------------

void KSkeletalMeshActor::GetFootStepEffectPkgName(KBasicString& out) {
    K_GUARD_BEGIN
    KLevel* level = dynamic_cast<KLevel*>(m_pLevel);
    // An actor that belongs to no level uses the engine's active one. Only when there is no level
    // at all does the fixed default effect apply.
    if (!level)
        if (SEngineServices* engine = EngineServices()) level = engine->GetActiveKLevel();
    if (!level) {
        out = u"FFX001.001";
        return;
    }
    out = KBasicString();
    KTerrain* terrain = level->m_pTerrain;
    // The grid size is tested before it is used as a divisor in fmod below.
    if (!terrain || terrain->m_nGridSize <= 0) return;
    STerrainCell* cell = terrain->GetGridByGlobalIndex(terrain->GetGridIndex(m_Pos));
    if (!cell) return;
    const float s = float(terrain->m_nGridSize);
    // The remainder within the cell, non-negative also left of and below the
    // map's centre (fmod keeps the sign of a negative coordinate).
    float fx = std::fmod(m_Pos.x, s);
    float fy = std::fmod(m_Pos.y, s);
    // In a cell of 64, x = -10 gives a remainder of -10, which becomes 54 and so lies in the right
    // half of its cell.
    if (fx < 0.0f) fx += s;
    if (fy < 0.0f) fy += s;
    const float half = s / 2.0f;
    // The quarters are numbered round the cell: 0 at low x and low y, 1 at high x, 2 at high x and
    // high y, 3 at high y. With a cell of 64, fx 54 and fy 5 give quarter 1.
    int32_t quarter = 0;
    if (fx < half)
        quarter = fy < half ? 0 : 3;
    else
        quarter = fy < half ? 1 : 2;
    const uint16_t element = cell->awElement[quarter];
    if (!CTerrainMaterialRiri::Exists()) return;
    const KVector<KBasicString>& names = CTerrainMaterialRiri::Instance()->m_vecstrFootstepPkgName;
    // An element beyond the list has no footstep effect, and out keeps the cleared value set
    // above.
    if (element < names.Count()) out = names[element];
    K_GUARD_END(u"KSkeletalMeshActor::GetFootStepEffectPkgName")
}

int KSkeletalMeshActor::PlaySound(const KBasicString& name) {
    K_GUARD_BEGIN
    if (name == u"NONE") return -1;
    KBasicString package, object;
    SplitStringAtToken(package, object, name, u".");
    const float position[3] = {m_Pos.x, m_Pos.y, m_Pos.z};
    SAudioInfo info;
    // The sound is played at the actor's position at this moment with zero velocity; it is not
    // moved along afterwards from here.
    info.v3dVelocity[0] = info.v3dVelocity[1] = info.v3dVelocity[2] = 0.0f;
    info.fGain = 1.0f;
    info.fMaxDistance = 64.0f;
    info.fMinDistance = 32.0f;
    int32_t channel = -1, playID = -1;
    if (s_pfnPlay3DSound) s_pfnPlay3DSound(this, 0, position, package, object, info, 1, 0.0, &channel, &playID, 0);
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::PlaySound")
}

void KSkeletalMeshActor::SetEmitterScale(KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    float s = m_fBoundingRadius / 3.5f;
    const float y = m_vScaleSize.y;
    // Keeps effects on very small actors visible: with a y scale of 1, a radius of 1.75 gives 0.5,
    // which is raised to 0.75.
    if (s < 0.75f * y) s = 0.75f * y;
    // Above 1.5 times the y scale, only a quarter of the excess counts, so that large actors do
    // not get huge effects. With a y scale of 1, a radius of 10.5 gives 3, which becomes 1.5 + 1.5
    // * 0.25 = 1.875.
    if (s > 1.5f * y) s = 1.5f * y + (s - 1.5f * y) * 0.25f;
    emitter->SetScale(KVector3{s, s, s});
    K_GUARD_END(u"KSkeletalMeshActor::SetEmitterScale")
}
