#pragma once
// The skeletal animation resource (KSkeletalAnimation, resource kind 2): a
// skeleton's bone names and its motions. A motion (KMotionFrames) has an end
// frame, a frame rate, one key track per bone (STrackBones), hit frames
// (KHitFrames: particle, sound, foot-step and gameplay events) and
// after-image definitions (KRemainImageData).
//
// The loader checks that each track's rotation and position keys match its
// key times (one position key for a bone that does not move), since pose
// sampling indexes them together, and that every frame rate is finite and
// above 0. A bone without a track, or with an empty one, keeps its pose.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "resources/KResource.h"
#include "core/KVector.h"

class KRecordReader;

// A bone of the animation: its name and a value carried with it.
struct SAnimBone {
    KBasicString m_strName;
    int32_t m_nValue = 0;
};

// The key track of one bone in one motion.
struct STrackBones {
    KVector<KQuaternion> m_vecRotKey;
    KVector<KVector3> m_vecPosKey;
    KVector<float> m_vecKeyTime;  // in frames, ascending

    STrackBones& operator_set(const STrackBones& other);
};

// One sample of an after-image trail.
struct SRemainImageSample {
    KVector3 m_vOrigin;
    KVector3 m_vDirection;
};

class KHitFrames : public KObject {
    DECLARE_KRUNTIME_CLASS(KHitFrames)
public:
    void class_PropertiesSetup() override;

    uint16_t m_wFrameIndex = 0;
    uint8_t m_bEnableSound = 0;
    KBasicString m_strSoundResName{u"NONE"};
    uint8_t m_bEnableUserDefineHit = 0;
    uint8_t m_byUserDefineHitType = 0;
    uint8_t m_bEnableParticle = 0;
    uint8_t m_bUnLinkBone = 0;
    uint8_t m_bIsFootStep = 0;
    int32_t m_nBoneIndex = -1;
    KBasicString m_strEmitterPkgName{kNullResourceName};
    KVector3 m_vOffset;
    float m_fScale = 1.0f;
};

class KRemainImageData : public KObject {
    DECLARE_KRUNTIME_CLASS(KRemainImageData)
public:
    enum EFadeType : uint8_t { REMAINFADETYPE_NONE = 0, REMAINFADETYPE_DECRE = 1, REMAINFADETYPE_ALPHA = 2 };

    void class_PropertiesSetup() override;

    // The change hooks of the reflected members. They act on an edited
    // actor, which this client never has: both do nothing.
    static void ChangeMaterial_CallBack(KObject* data);
    static void UpdateData_CallBack(KObject* data);

    int32_t m_nMotionIndex = 0;   // its motion in the animation (set by the loader)
    int32_t m_nRemainIndex = 0;   // its place in the motion's list (set by the loader)
    int32_t m_nStartTrackFrame = 0;
    int32_t m_nFadeTrackFrame = 0;
    int32_t m_nEndTrackFrame = 0;
    KBasicString m_strBoneName;
    KVector3 m_vBoneOffset{-20.0f, 0.0f, 0.0f};
    float m_fLength = 20.0f;
    KColor m_oColor{255, 255, 255, 255};
    KBasicString m_strMaterial{u"SYS.028"};
    int32_t m_bParallelMaterial = 0;
    uint8_t m_byFadeType = REMAINFADETYPE_NONE;
    float m_fDecayWeight = 0.5f;
    KVector<SRemainImageSample> m_vecRemainSample;  // baked trail, newest first
};

class KMotionFrames : public KObject {
    DECLARE_KRUNTIME_CLASS(KMotionFrames)
public:
    // Frees the tracks.
    ~KMotionFrames() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Destroys the hit frames and after-images, then KObject::Destroy.
    void Destroy() override;

    // m_wEndFrame no larger than m_fTotalFrame.
    static void FixError_PreCallBack(KObject* motion);
    // The change hook of m_vecpRemainImageRes. It rebuilds the after-images
    // of an edited actor, which this client never has: it does nothing.
    static void InitRemainImage_CallBack(KObject* motion);

    KBasicString m_strName;
    uint16_t m_wEndFrame = 0;
    float m_fTotalFrame = 0.0f;
    float m_fFrameRate = 30.0f;
    KVector<STrackBones*> m_vecpTrackBones;          // owned, one per bone
    KVector<KHitFrames*> m_vecpHitFrame;             // owned
    KVector<KRemainImageData*> m_vecpRemainImageRes; // owned
};

class KSkeletalAnimation : public KResource {
    DECLARE_KRUNTIME_CLASS(KSkeletalAnimation)
public:
    KSkeletalAnimation() = default;
    // Frees what Destroy has not (an animation thrown away without Destroy).
    ~KSkeletalAnimation() noexcept(false) override;

    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_SkeletalAnim; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);
    // Per bone 2 x (name with terminator) + 4; per motion 2 x name + 10, per
    // track 16 x rotations + 12 x positions + 4 x key times, per hit frame
    // 2 x sound name + 6, per after-image 2 x (bone + material names) + 37.
    uint32_t ComputeResourceSize() override;
    // Deletes the bone entries, destroys the motions, then KResource::Destroy.
    void Destroy() override;

    // 1 and the index of the first bone of that exact name in outIndex, or 0
    // with outIndex untouched. Bone indices are 16-bit: the loader refuses
    // more than 65535 bones.
    int FindBoneIndex(const KBasicString& name, uint16_t& outIndex) const;
    // The index of the first motion of that exact name, or -1.
    int32_t GetMotionFramesIndex(const KBasicString& name) const;
    // The first motion, in list order, of that exact name, or null.
    KMotionFrames* GetMotionFrames(const KBasicString& name) const;
    // Checks every motion's tracks: a track with key times has as many
    // rotations and one position or one per key time. A motion may hold
    // fewer tracks than bones and a track may have no keys (the pose skips
    // such a bone). 1, or 0 with the reason in why.
    int ValidateTracks(KBasicString& why) const;

    KVector<SAnimBone*> m_vecpBone;               // owned
    KVector<KMotionFrames*> m_vecpMotionFrames;   // owned

    // The most bones an animation may hold: bone indices are 16-bit.
    static constexpr int32_t kMaxBones = 65535;

private:
    void FreeBones();
};
