// The record reader of resource kind 2 (skeletal animations, ".kwan" blocks):
// the head, the bones, then per motion its tracks, hit frames and
// after-images. Every track must be usable and every frame rate above 0.
#include <cmath>

#include "actors/KSkeletalAnimation.h"
#include "resources/KRecordReader.h"

namespace {

// The number in each List call is the size of one element in the record: 16 bytes for four floats,
// 12 for three, 4 for one. Each list brings its own length, so the three can disagree until
// ValidateTracks compares them.
bool ReadTrack(KRecordReader& r, STrackBones* track) {
    return r.List(track->m_vecRotKey, 16, u"rotation keys",
                  [&](KQuaternion& q) { return r.F32(q.x) && r.F32(q.y) && r.F32(q.z) && r.F32(q.w); }) &&
           r.List(track->m_vecPosKey, 12, u"position keys", [&](KVector3& p) { return r.Vec3(p); }) &&
           r.List(track->m_vecKeyTime, 4, u"key times", [&](float& t) { return r.F32(t); });
}

// The order of the reads is the record's layout and differs from the order of the properties, so
// it can't be rearranged to match them.
bool ReadHitFrame(KRecordReader& r, KHitFrames* hit) {
    return r.U16(hit->m_wFrameIndex) && r.U8(hit->m_bEnableSound) &&
           r.String(hit->m_strSoundResName, u"a sound name") && r.U8(hit->m_bIsFootStep) &&
           r.U8(hit->m_bEnableUserDefineHit) && r.U8(hit->m_byUserDefineHitType) && r.U8(hit->m_bEnableParticle) &&
           r.U8(hit->m_bUnLinkBone) && r.I32(hit->m_nBoneIndex) &&
           r.String(hit->m_strEmitterPkgName, u"an emitter name") && r.Vec3(hit->m_vOffset) && r.F32(hit->m_fScale);
}

bool ReadRemainImage(KRecordReader& r, KRemainImageData* image) {
    // The record holds this flag as an unsigned number but the field is signed, so it is read into
    // a local and converted after all reads have succeeded.
    uint32_t parallel = 0;
    if (!r.I32(image->m_nStartTrackFrame) || !r.I32(image->m_nFadeTrackFrame) || !r.I32(image->m_nEndTrackFrame) ||
        !r.String(image->m_strBoneName, u"a bone name") || !r.Vec3(image->m_vBoneOffset) || !r.F32(image->m_fLength) ||
        !r.Color(image->m_oColor) || !r.String(image->m_strMaterial, u"a material name") || !r.U32(parallel) ||
        !r.U8(image->m_byFadeType) || !r.F32(image->m_fDecayWeight))
        return false;
    image->m_bParallelMaterial = int32_t(parallel);
    return true;
}

}  // namespace

// Builds the animation from its record and returns null on any failure. New bones, motions and
// their parts are attached to their owner before their fields are read, so an early return leaves
// none of them without an owner.
KResource* KSkeletalAnimation::ReadRecord(KRecordReader& r, KObject*& created) {
    KSkeletalAnimation* anim = CreateRecordObject<KSkeletalAnimation>(created);
    if (!anim) return nullptr;
    int32_t count = 0;
    // The second argument of Count is the least number of bytes one entry can take: for a bone, an
    // empty name and its 4-byte value.
    if (!r.Head(anim) || !r.Count(count, kMinRecordStringBytes + 4, u"bones")) return nullptr;
    if (count > KSkeletalAnimation::kMaxBones) {
        KBasicString why;
        why.sprintf(u"%d bones, more than %d", count, KSkeletalAnimation::kMaxBones);
        // The comma runs Fail with the reason first and then returns null.
        return r.Fail(why), nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* bone = new SAnimBone;
        anim->m_vecpBone.PushBack(bone);
        if (!r.String(bone->m_strName, u"a bone name") || !r.I32(bone->m_nValue)) return nullptr;
    }
    int32_t motions = 0;
    // Beyond the name, a motion needs 2 bytes for the end frame, 8 for two floats and 12 for the
    // counts of its three lists, even when these are empty.
    if (!r.Count(motions, kMinRecordStringBytes + 2 + 8 + 12, u"motions")) return nullptr;
    for (int32_t m = 0; m < motions; ++m) {
        KMotionFrames* motion = CreateRecordObject<KMotionFrames>();
        if (!motion) return r.Fail(u"no memory for a motion"), nullptr;
        anim->m_vecpMotionFrames.PushBack(motion);
        if (!r.String(motion->m_strName, u"a motion name") || !r.U16(motion->m_wEndFrame) ||
            !r.F32(motion->m_fTotalFrame) || !r.F32(motion->m_fFrameRate))
            return nullptr;
        // Playback divides by the frame rate.
        if (!std::isfinite(motion->m_fFrameRate) || motion->m_fFrameRate <= 0.0f) {
            KBasicString why;
            why.sprintf(u"motion %d has the frame rate %g", m, double(motion->m_fFrameRate));
            return r.Fail(why), nullptr;
        }
        // The bone count is no longer needed, so the variable is reused for each list of the
        // motion. An empty track still takes 12 bytes, a 4-byte length for each of its three
        // arrays.
        if (!r.Count(count, 12, u"tracks")) return nullptr;
        for (int32_t t = 0; t < count; ++t) {
            auto* track = new STrackBones;
            motion->m_vecpTrackBones.PushBack(track);
            if (!ReadTrack(r, track)) return nullptr;
        }
        // Follows ReadHitFrame: 2 for the frame index, 6 single bytes, 4 for the bone index, two
        // strings, and 16 for the offset and scale. A new field there has to be added to this sum.
        if (!r.Count(count, 2 + 6 + 4 + 2 * kMinRecordStringBytes + 16, u"hit frames")) return nullptr;
        for (int32_t h = 0; h < count; ++h) {
            KHitFrames* hit = CreateRecordObject<KHitFrames>();
            if (!hit) return r.Fail(u"no memory for a hit frame"), nullptr;
            motion->m_vecpHitFrame.PushBack(hit);
            if (!ReadHitFrame(r, hit)) return nullptr;
        }
        // Follows ReadRemainImage: 12 for three frame numbers, two strings, 16 for offset and
        // length, 4 for the colour, 4 for the parallel flag, 1 for the fade type and 4 for the
        // decay weight.
        if (!r.Count(count, 12 + 2 * kMinRecordStringBytes + 16 + 4 + 4 + 1 + 4, u"after-images")) return nullptr;
        for (int32_t a = 0; a < count; ++a) {
            KRemainImageData* image = CreateRecordObject<KRemainImageData>();
            if (!image) return r.Fail(u"no memory for an after-image"), nullptr;
            motion->m_vecpRemainImageRes.PushBack(image);
            // These two indices are not in the record; they come from the positions in the lists.
            image->m_nMotionIndex = m;
            image->m_nRemainIndex = a;
            if (!ReadRemainImage(r, image)) return nullptr;
        }
    }
    KBasicString why;
    // Checked once everything is read, so the message can name the motion and track by index.
    if (!anim->ValidateTracks(why)) return r.Fail(why), nullptr;
    return anim;
}
