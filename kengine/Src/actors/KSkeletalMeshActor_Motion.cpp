// KSkeletalMeshActor: the pose (key-frame sampling, blending, the hierarchy
// pass and the injure recoil, bone queries), the motion clock, motion
// selection and the after-image trails (bake and per-frame selection).
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"

namespace {

// Only the three axes are set; the origin stays as KCoords constructs it. It serves as the
// starting frame of newly added bones, as the base of the recoil turn and as the actor's placement
// during a bake.
KCoords MotionIdentityFrame() {
    KCoords f;
    f.xAxis = {1.0f, 0.0f, 0.0f};
    f.yAxis = {0.0f, 1.0f, 0.0f};
    f.zAxis = {0.0f, 0.0f, 1.0f};
    return f;
}

// GetCurrentKeyFrame reads this once per call and uses that one value throughout, so the elapsed
// time and a restarted start time agree within the call.
double MotionEngineTime() { return CFrameTimer::Instance()->m_dTotalTime; }

float MotionQuatDot(const KQuaternion& a, const KQuaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// |a + b|^2 < |a - b|^2: b lies on the far side of a.
bool MotionQuatOpposite(const KQuaternion& a, const KQuaternion& b) {
    // The two squared lengths differ by four times the dot product, so the test is the same as a
    // negative dot product and needs no unit length. For a = (0,0,0,1) and b = (0,0,0,-1) the sum
    // gives 0 and the difference 4, which means opposite. At a right angle both are equal and the
    // answer is false.
    const float sx = a.x + b.x, sy = a.y + b.y, sz = a.z + b.z, sw = a.w + b.w;
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    return sx * sx + sy * sy + sz * sz + sw * sw < dx * dx + dy * dy + dz * dz + dw * dw;
}

// The result is not of unit length in general, so both callers normalize what they build from it.
KQuaternion MotionQuatMix(const KQuaternion& a, float wa, const KQuaternion& b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

KVector3 MotionScaled(const KVector3& v, const KVector3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// The key whose interval holds k: linear up to 30 keys, a bounded halving
// search above.
int32_t MotionFindKey(const KVector<float>& times, float k) {
    // The times must ascend. A k before the first key gives 0, and a k at or past the last key
    // gives the last index.
    const int32_t n = times.Count();
    if (n <= 1) return 0;
    if (n <= 30) {
        // With keys at 0, 5 and 10, k = 7 is first below times[2], so key 1 is returned; k = 12 is
        // below none of them and gives key 2.
        for (int32_t i = 1; i < n; ++i)
            if (k < times[i]) return i - 1;
        return n - 1;
    }
    // Both ends are settled first, so the search below starts with times[1] <= k < times[n - 1].
    if (k < times[1]) return 0;
    if (times[n - 1] <= k) return n - 1;
    // The search starts in the middle and halves its step before each move. With 41 keys at 0 to
    // 40 and k = 33.5 it goes from 20 to 30 (step 10), 35 (step 5) and back to 33 (step 2), where
    // times[33] <= k < times[34] ends it.
    int32_t m = (n - 1) / 2;
    int32_t step = (n - 1) / 2;
    for (int probe = 0; probe < 32; ++probe) {
        // The step stops shrinking at 1, so what the rounded halves leave over is made up key by
        // key. A step of 0 would keep m in place until the probes ran out.
        if (step > 1) step /= 2;
        if (m >= n - 1) return n - 1;
        if (k < times[m]) {
            m = std::max(m - step, 0);
        } else if (k < times[m + 1]) {
            return m;
        } else {
            m = std::min(m + step, n - 1);
        }
    }
    return m;
}

}  // namespace

// ---- key-frame sampling -----------------------------------------------------------------------

int KSkeletalMeshActor::GetBonePosQuatByKeyFrame(KMotionFrames* motion, int32_t track, KVector3& position,
                                                 KQuaternion& rotation, float k, bool loop) {
    // Returns 1 with both outputs written, or 0 with both left as the caller had them. Whether it
    // succeeds depends on the track alone and not on k, which PrepareBakeBones relies on.
    K_GUARD_BEGIN
    if (!motion || track < 0 || track >= motion->m_vecpTrackBones.Count()) return 0;
    const STrackBones* t = motion->m_vecpTrackBones[track];
    if (!t) return 0;
    const int32_t n = t->m_vecKeyTime.Count();
    const int32_t positions = t->m_vecPosKey.Count();
    // A track without keys, or with fewer rotations or positions than it
    // needs, is left alone: the bone keeps its frame.
    if (n == 0 || t->m_vecRotKey.Count() < n || positions == 0 || (positions != 1 && positions < n)) return 0;

    const int32_t d = MotionFindKey(t->m_vecKeyTime, k);
    const bool wrap = d == n - 1;
    // f is the key to interpolate towards. After the last key a looping motion heads back to key
    // 0, while any other motion holds the last key through f == d. A looping track with a single
    // key also ends up with f == d.
    const int32_t f = wrap ? (loop ? 0 : d) : d + 1;
    const auto positionKey = [&](int32_t i) { return positions == 1 ? t->m_vecPosKey[0] : t->m_vecPosKey[i]; };
    if (f == d) {
        position = positionKey(d);
        rotation = t->m_vecRotKey[d];
        return 1;
    }
    // The last key has no successor to measure against, so its interval runs to the end frame of
    // the motion. With keys at 0, 10 and 20 and an end frame of 30, k = 25 gives s = 5 / 10,
    // halfway from key 20 back to key 0.
    const float interval = wrap ? float(motion->m_wEndFrame) - t->m_vecKeyTime[d]
                                : std::fabs(t->m_vecKeyTime[f] - t->m_vecKeyTime[d]);
    // Keys that practically coincide, or a last key at the end frame, would divide by about zero;
    // s = 1 takes the target key instead.
    const float s = interval > 0.001f ? (k - t->m_vecKeyTime[d]) / interval : 1.0f;
    if (s == 0.0f) {
        position = positionKey(d);
        rotation = t->m_vecRotKey[d];
        return 1;
    }
    const KVector3 p0 = positionKey(d);
    position = positions == 1 ? p0 : p0 + (positionKey(f) - p0) * s;

    const KQuaternion q0 = t->m_vecRotKey[d];
    KQuaternion q1 = t->m_vecRotKey[f];
    // Only the seam between last and first key is brought to the same side; keys inside the track
    // are interpolated with their signs as stored. Without the flip a loop could turn the long way
    // round at its seam, since q and -q are the same rotation.
    if (wrap && MotionQuatOpposite(q0, q1)) q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
    const float c = MotionQuatDot(q0, q1);
    if (c == 1.0f) {
        rotation = q0;
        return 1;
    }
    KQuaternion q;
    // Below a cosine of 0.886 the mix is spherical. For c = 0.5 the angle is 60 degrees, and at s
    // = 0.5 both weights are sin 30 / sin 60, about 0.577. The max keeps rounding from taking acos
    // below -1, where it has no result.
    const float theta = c < 0.886f ? std::acos(std::max(c, -1.0f)) : 0.0f;
    const float sinTheta = c < 0.886f ? KGlobalMath::KSinRadian(theta) : 0.0f;
    if (c < 0.886f && sinTheta != 0.0f) {
        q = MotionQuatMix(q0, KGlobalMath::KSinRadian((1.0f - s) * theta), q1, KGlobalMath::KSinRadian(s * theta));
        const float inv = 1.0f / sinTheta;
        q = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
    } else {
        // Close rotations, and opposite ones whose sine vanishes: linear.
        q = MotionQuatMix(q0, 1.0f - s, q1, s);
    }
    // The linear mix cuts across the arc and comes out shorter than 1, and FromQuaternion is later
    // fed this value.
    q.Normalize();
    rotation = q;
    return 1;
    K_GUARD_END(u"GetBonePosQuatByKeyFrame")
}

// ---- bone map and pose ---------------------------------------------------------------------

bool KSkeletalMeshActor::PrepareBoneMap(int32_t turned) {
    // Only the first worn section gets a map, and the pose is built from that section alone. False
    // means that no pose can be built; the map is then empty or left as it was.
    KVector<KSkeletalMeshSection*>* sections = WornSections(turned);
    if (!sections || sections->Count() == 0) return false;
    KSkeletalMeshSection* section = (*sections)[0];
    if (!section) return false;
    CLogManager* log = CLogManager::Instance();
    KSkelMeshProperity* meshProp = section->m_pSkelMeshProp;
    KSkeletalMesh* mesh = meshProp ? meshProp->GetResource() : nullptr;
    if (!mesh && meshProp) mesh = meshProp->DirectGetResource();
    if (!mesh) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"[%s] KSkeletalMeshActor::GetResource pSkelMeshTmp %s\n",
                        u"KSkeletalMeshActor::GetCurrentKeyFrame",
                        meshProp ? meshProp->GetFullName() : KBasicString(u"NONE.NONE"));
        return false;
    }
    KSkelAnimProperity* animProp = WornAnimation(turned);
    KSkeletalAnimation* anim = animProp ? animProp->GetResource() : nullptr;
    if (!anim && animProp) anim = animProp->DirectGetResource();
    if (!anim) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"[%s] KSkeletalMeshActor::GetResource m_pAnimResName %s\n",
                        u"KSkeletalMeshActor::GetCurrentKeyFrame",
                        animProp ? animProp->GetFullName() : KBasicString(u"NONE.NONE"));
        return false;
    }
    const int32_t bones = mesh->GetBoneCount();
    KVector<int32_t>& map = section->m_vecBoneMap;
    // Only the counts are compared, so another skeleton with the same number of bones would keep
    // the old map. That is why RestoreAnimation and ClearMatchIndex empty the maps.
    if (map.Count() != bones) {
        map.Resize(0);
        for (int32_t i = 0; i < bones; ++i) {
            int32_t found = -1;
            const SMeshBone* bone = mesh->m_vecpMeshBone[i];
            // Mesh and animation may list their bones in a different order, so they are matched by
            // name, and the first match wins. A mesh bone that is null or has no partner gets -1,
            // which keeps the map index equal to the mesh bone index.
            for (int32_t a = 0; bone && a < anim->m_vecpBone.Count(); ++a) {
                if (anim->m_vecpBone[a] && anim->m_vecpBone[a]->m_strName == bone->m_strName) {
                    found = a;
                    break;
                }
            }
            map.PushBack(found);
        }
    }
    if (map.Count() == 0) return false;
    // The frames are reset only when the bone count changes. Otherwise they keep the last pose,
    // and a bone without a track keeps its frame.
    if (m_vecBonesCoords.Count() != bones) {
        m_vecBonesCoords.Resize(0);
        const KCoords identity = MotionIdentityFrame();
        for (int32_t i = 0; i < bones; ++i) m_vecBonesCoords.PushBack(identity);
    }
    return true;
}

// Builds the pose in three steps: sample each bone relative to its parent, write the samples into
// m_vecBonesCoords, then compose down the hierarchy. The time comes from m_fCurKeyFrame, or from
// the elapsed blend time while blending, so GetCurrentKeyFrame or SetKeyFrame has to run first.
// Each return gives 0, so the result tells a caller nothing.
int KSkeletalMeshActor::GetCurrentBonesCoords(int32_t turned) {
    K_GUARD_BEGIN
    if (m_vecpMeshSection.Count() == 0 || m_nCurMotionIndex < 0) return 0;
    KVector<KSkeletalMeshSection*>* sections = WornSections(turned);
    KSkelAnimProperity* animProp = WornAnimation(turned);
    KSkeletalMeshSection* section = sections && sections->Count() > 0 ? (*sections)[0] : nullptr;
    if (!section) return 0;
    // An empty map is filled through GetCurrentKeyFrame, which also resolves the motion index
    // again and may advance the clock. A filled map skips this, so posing twice does not move
    // time.
    if (section->m_vecBoneMap.Count() == 0) GetCurrentKeyFrame(turned);
    KSkeletalMesh* mesh = section->m_pSkelMeshProp ? section->m_pSkelMeshProp->GetResource() : nullptr;
    KSkeletalAnimation* anim = animProp ? animProp->GetResource() : nullptr;
    if (!mesh || !anim || section->m_vecBoneMap.Count() == 0) {
        AbsoluteQueryResource();
        return 0;
    }
    m_vecSampledBones.Resize(0);
    if (m_nCurMotionIndex >= anim->m_vecpMotionFrames.Count()) return 0;
    KMotionFrames* motion = anim->m_vecpMotionFrames[m_nCurMotionIndex];
    if (!motion) return 0;
    // Only the default motion (state 0) runs from its last key back into its first; a play motion
    // holds its last key.
    const bool loop = m_nMotionState == 0;
    const KVector<int32_t>& map = section->m_vecBoneMap;
    const int32_t bones = std::min(mesh->GetBoneCount(), map.Count());

    // The blend goes from the last normally sampled pose to the new motion at key frame 0. A bone
    // without a track keeps whatever its target entry already held.
    if (m_bBlending) {
        if (m_vecBlendToPos.Count() == 0 || m_vecBlendToRot.Count() == 0) return 0;
        const int32_t blendCount = std::min({m_vecBlendToPos.Count(), m_vecBlendToRot.Count(),
                                             m_vecBlendFromPos.Count(), m_vecBlendFromRot.Count()});
        for (int32_t i = 0; i < std::min(bones, blendCount); ++i)
            if (map[i] >= 0)
                GetBonePosQuatByKeyFrame(motion, map[i], m_vecBlendToPos[i], m_vecBlendToRot[i], 0.0f, loop);
        // D is the share of the blend that has passed: 0.05 s of a 0.2 s blend gives D = 0.25 for
        // the target and E = 0.75 for the source. A blend time of zero shows the target at once.
        const float D = m_dTrackTime != 0.0 ? float(m_dElapsed / m_dTrackTime) : 1.0f;
        const float E = 1.0f - D;
        for (int32_t i = 0; i < std::min(mesh->GetBoneCount(), blendCount); ++i) {
            const KQuaternion& qa = m_vecBlendFromRot[i];
            // The flipped sign is written back to the target, so that the mix below takes the
            // short way round. Mixing opposite signs half and half would nearly cancel out and
            // leave nothing to normalize.
            if (MotionQuatOpposite(qa, m_vecBlendToRot[i])) {
                const KQuaternion& qb = m_vecBlendToRot[i];
                m_vecBlendToRot[i] = {-qb.x, -qb.y, -qb.z, -qb.w};
            }
            SSampledBone sample;
            sample.m_vPosition = m_vecBlendFromPos[i] + (m_vecBlendToPos[i] - m_vecBlendFromPos[i]) * D;
            sample.m_qRotation = MotionQuatMix(m_vecBlendToRot[i], D, qa, E);
            sample.m_qRotation.Normalize();
            sample.m_nBoneIndex = i;
            m_vecSampledBones.PushBack(sample);
        }
    }
    // This also runs in a blend that has no source pose yet. Its samples then follow the blended
    // ones in the list, so they win when the frames are written, and they fill the source for the
    // next call.
    if (!m_bBlendFromValid || !m_bBlending) {
        for (int32_t i = 0; i < bones; ++i) {
            if (map[i] < 0) continue;
            SSampledBone sample;
            if (!GetBonePosQuatByKeyFrame(motion, map[i], sample.m_vPosition, sample.m_qRotation, m_fCurKeyFrame,
                                          loop))
                continue;
            sample.m_nBoneIndex = i;
            m_vecSampledBones.PushBack(sample);
            // Each normal pose is kept as the source of a later blend. While a blend with a valid
            // source runs, this loop is skipped, so the source stays fixed until the blend ends.
            if (i < m_vecBlendFromPos.Count() && i < m_vecBlendFromRot.Count()) {
                m_vecBlendFromPos[i] = sample.m_vPosition;
                m_vecBlendFromRot[i] = sample.m_qRotation;
            }
        }
        m_bBlendFromValid = 1;
    }
    for (const SSampledBone& sample : m_vecSampledBones)
        if (sample.m_nBoneIndex >= 0 && sample.m_nBoneIndex < m_vecBonesCoords.Count())
            m_vecBonesCoords[sample.m_nBoneIndex] = KCoords::FromQuaternion(sample.m_qRotation, sample.m_vPosition);

    // Hierarchy: every bone under its parent, parents first; a parent that
    // is not listed before the bone is not composed with.
    const int32_t frames = std::min(m_vecBonesCoords.Count(), mesh->GetBoneCount());
    // Bone 0 has no earlier bone to hang from. For the others the parent < i test means that the
    // parent frame is already composed up to the root, so one Compose per bone is enough.
    for (int32_t i = 1; i < frames; ++i) {
        const SMeshBone* bone = mesh->m_vecpMeshBone[i];
        if (!bone) continue;
        const int32_t parent = bone->m_nParentIndex;
        if (parent >= 0 && parent < i) m_vecBonesCoords[i] = m_vecBonesCoords[i].Compose(m_vecBonesCoords[parent]);
        // The recoil comes after the bone is composed with its parent and before later bones are
        // reached. Bones that hang from this one therefore inherit the turn, while its own origin
        // stays in place.
        if (m_bInjureRecoil && bone->m_strName == u"Bip01 Spine1") {
            const KCoords r = MotionIdentityFrame().RotatedByReverse(KRotation{0, 0, -m_nInjureRecoilAngle});
            KCoords& f = m_vecBonesCoords[i];
            // Each axis is replaced by its dot products with the turned axes, so the bone turns
            // about axes of the actor's frame and not about its own.
            for (KVector3* axis : {&f.xAxis, &f.yAxis, &f.zAxis}) {
                const KVector3 a = *axis;
                *axis = {r.xAxis.Dot(a), r.yAxis.Dot(a), r.zAxis.Dot(a)};
            }
        }
    }
    m_vecSampledBones.Resize(0);
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::GetCurrentBonesCoords")
}

// ---- bone queries ---------------------------------------------------------------------------

int KSkeletalMeshActor::GetBoneIndexByName(const KBasicString& name, uint16_t& index) {
    // The index counts the animation's bones and not the mesh's; MeshBoneOf translates it before a
    // frame is looked up. Without an animation resource the index is left untouched.
    K_GUARD_BEGIN
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    if (!anim) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"KSkeletalMeshActor::GetBoneIndexByName Resource Not Found\n");
        return 0;
    }
    return anim->FindBoneIndex(name, index) ? 1 : 0;
    K_GUARD_END(u"KSkeletalMeshActor::GetBoneIndexByName")
}

// Turns an animation bone index into a mesh bone index by searching the map backwards. With the
// map {2, 0, -1}, bone 0 gives mesh bone 1, and bone 1 gives -1 because no mesh bone follows it.
int32_t KSkeletalMeshActor::MeshBoneOf(uint16_t bone) {
    KVector<KSkeletalMeshSection*>* sections = WornSections(m_bOwnSkeleton ? 0 : 1);
    KSkeletalMeshSection* section = sections && sections->Count() > 0 ? (*sections)[0] : nullptr;
    // Frames set without a bone map (no mesh yet) are taken as they are.
    if (!section || section->m_vecBoneMap.Count() == 0) return bone;
    const KVector<int32_t>& map = section->m_vecBoneMap;
    for (int32_t i = 0; i < map.Count(); ++i)
        if (map[i] == int32_t(bone)) return i;
    return -1;
}

// The pose is computed here only when there are no frames at all; otherwise the last pose is
// returned, however old. The pointer leads into m_vecBonesCoords, so it must not be kept across a
// call that can resize that array. Null means that the mesh does not carry the bone.
const KCoords* KSkeletalMeshActor::GetBoneFrame(uint16_t bone) {
    if (m_vecBonesCoords.Count() == 0) GetCurrentBonesCoords(0);
    const int32_t i = MeshBoneOf(bone);
    return i >= 0 && i < m_vecBonesCoords.Count() ? &m_vecBonesCoords[i] : nullptr;
}

KVector3 KSkeletalMeshActor::GetBonePosition(uint16_t bone) {
    K_GUARD_BEGIN
    if (!PossessResource()) return m_vWorldCenter;
    const KCoords* frame = GetBoneFrame(bone);
    if (!frame) return m_vWorldCenter;
    // The scale is applied while the point is still in the actor's own axes. After the actor's
    // frame it would stretch a turned actor along the wrong directions.
    return MotionScaled(frame->origin, m_vScaleSize).ToLocal(m_oActorCoords);
    K_GUARD_END(u"KSkeletalMeshActor::GetBonePosition")
}

// The offset is measured along the bone's axes and scaled together with the bone position. Without
// a frame it is added unturned and unscaled to m_vWorldCenter.
KVector3 KSkeletalMeshActor::GetBonePosition(uint16_t bone, float ox, float oy, float oz) {
    K_GUARD_BEGIN
    const KCoords* frame = GetBoneFrame(bone);
    const KVector3 offset{ox, oy, oz};
    if (!frame) return m_vWorldCenter + offset;
    KVector3 point = frame->origin;
    if (ox != 0.0f || oy != 0.0f || oz != 0.0f) point = point + offset.ToLocalDirection(*frame);
    return MotionScaled(point, m_vScaleSize).ToLocal(m_oActorCoords);
    K_GUARD_END(u"KSkeletalMeshActor::GetBonePosition")
}

// The scale plays no part here, and a bone without a frame gives a default KRotation.
KRotation KSkeletalMeshActor::GetBoneRotation(uint16_t bone) {
    K_GUARD_BEGIN
    const KCoords* frame = GetBoneFrame(bone);
    if (!frame) return KRotation{};
    return KCoords::RelativeTo(frame->Inverse(), m_oActorCoords).ToRotation();
    K_GUARD_END(u"KSkeletalMeshActor::GetBoneRotation")
}

// ---- the after-image bake's pose -----------------------------------------------------------

bool KSkeletalMeshActor::PrepareBakeBones(uint16_t bone, SBakePose& pose) {
    // The pose is emptied first, so a refusal cannot leave bones of an earlier one behind. On
    // false BakeBoneTrail poses the whole skeleton for each sample.
    pose.m_pMotion = nullptr;
    pose.m_vecBones.clear();
    // The conditions under which GetCurrentBonesCoords(0) samples every
    // mapped bone at m_fCurKeyFrame and runs the hierarchy pass, and nothing
    // else; none of them changes while the bake sets key frames.
    if (m_vecpMeshSection.Count() == 0 || m_nCurMotionIndex < 0 || m_bBlending || m_bInjureRecoil) return false;
    KVector<KSkeletalMeshSection*>* sections = WornSections(0);
    KSkelAnimProperity* animProp = WornAnimation(0);
    KSkeletalMeshSection* section = sections && sections->Count() > 0 ? (*sections)[0] : nullptr;
    if (!section || section->m_vecBoneMap.Count() == 0) return false;
    KSkeletalMesh* mesh = section->m_pSkelMeshProp ? section->m_pSkelMeshProp->GetResource() : nullptr;
    KSkeletalAnimation* anim = animProp ? animProp->GetResource() : nullptr;
    if (!mesh || !anim || m_nCurMotionIndex >= anim->m_vecpMotionFrames.Count()) return false;
    KMotionFrames* motion = anim->m_vecpMotionFrames[m_nCurMotionIndex];
    const int32_t coords = m_vecBonesCoords.Count();
    if (!motion || coords == 0) return false;

    const KVector<int32_t>& map = section->m_vecBoneMap;
    const int32_t mapped = std::min(mesh->GetBoneCount(), map.Count());
    const int32_t frames = std::min(coords, mesh->GetBoneCount());
    // Applies the same tests as the hierarchy pass in GetCurrentBonesCoords. The two must stay in
    // step, or the restricted bake would compose differently from a full pose.
    const auto parentOf = [&](int32_t i) -> int32_t {
        if (i < 1 || i >= frames || !mesh->m_vecpMeshBone[i]) return -1;
        const int32_t parent = mesh->m_vecpMeshBone[i]->m_nParentIndex;
        return parent >= 0 && parent < i ? parent : -1;
    };
    // A track fails or succeeds whatever the key frame.
    const auto trackOf = [&](int32_t i) -> int32_t {
        // A trial at key frame 0 shows whether the track can be sampled at all; the sampled values
        // are thrown away.
        if (i >= mapped || map[i] < 0) return -1;
        KVector3 position;
        KQuaternion rotation;
        return GetBonePosQuatByKeyFrame(motion, map[i], position, rotation, 0.0f, true) ? map[i] : -1;
    };
    std::vector<uint8_t> wanted(size_t(coords), 0);
    // Marks a bone and its chain of parents, and stops at a marked bone because its parents are
    // marked already. If bones 2 and 3 both hang from 1, and 1 from 0, then want(3) marks 3, 1 and
    // 0, and want(2) adds only 2.
    const auto want = [&](int32_t i) {
        for (; i >= 0 && i < coords && !wanted[size_t(i)]; i = parentOf(i)) wanted[size_t(i)] = 1;
    };
    want(MeshBoneOf(bone));
    // A bone without a track is not reset by sampling, so each pass composes its previous frame
    // with the parent again. Such bones must go through every sample to end where a full pose per
    // sample would put them.
    for (int32_t i = 0; i < coords; ++i)
        if (trackOf(i) < 0 && parentOf(i) >= 0) want(i);
    // Bones are listed in ascending order, which puts each parent before its children.
    // PoseBakeBones depends on that order when it composes.
    for (int32_t i = 0; i < coords; ++i)
        if (wanted[size_t(i)]) pose.m_vecBones.push_back(SBakeBone{i, trackOf(i), parentOf(i)});
    pose.m_pMotion = motion;
    return true;
}

void KSkeletalMeshActor::PoseBakeBones(const SBakePose& pose) {
    const bool loop = m_nMotionState == 0;
    for (const SBakeBone& b : pose.m_vecBones) {
        if (b.m_nTrack < 0) continue;
        SSampledBone sample;
        // The result needs no check, since PrepareBakeBones stored a track only after a trial on
        // it had succeeded.
        GetBonePosQuatByKeyFrame(pose.m_pMotion, b.m_nTrack, sample.m_vPosition, sample.m_qRotation, m_fCurKeyFrame,
                                 loop);
        m_vecBonesCoords[b.m_nBone] = KCoords::FromQuaternion(sample.m_qRotation, sample.m_vPosition);
    }
    for (const SBakeBone& b : pose.m_vecBones)
        if (b.m_nParent >= 0) m_vecBonesCoords[b.m_nBone] = m_vecBonesCoords[b.m_nBone].Compose(m_vecBonesCoords[b.m_nParent]);
}

void KSkeletalMeshActor::BakeBoneTrail(uint16_t bone, int32_t start, int32_t end, KVector<SRemainImageSample>& out) {
    K_GUARD_BEGIN
    out.Resize(0);
    if (end <= start) return;
    // Ten samples go to each key frame, so frames 10 to 15 give 50. The product is formed in 64
    // bits so that the limit is tested before it could overflow; beyond the limit the trail stays
    // empty.
    const int64_t wanted = (int64_t(end) - int64_t(start)) * 10;
    if (wanted > INT32_MAX / 2) return;
    const int32_t count = int32_t(wanted);
    out.Resize(count);  // sized once: the samples go in newest first
    SBakePose pose;
    const bool restricted = PrepareBakeBones(bone, pose);
    int32_t n = 0;
    for (int32_t f = start; f < end; ++f) {
        for (int32_t i = 0; i < 10; ++i, ++n) {
            SetKeyFrame(float(f) + float(i) / 10.0f);
            // The last sample poses every bone, so the actor is left as a
            // full pose per sample would leave it.
            if (restricted && n != count - 1)
                PoseBakeBones(pose);
            else
                GetCurrentBonesCoords(0);
            const KCoords* frame = GetBoneFrame(bone);
            // Samples are taken oldest first and stored from the back. With start 10, end 15 and
            // count 50, key frame 10.0 goes to out[49] and 14.9 to out[0]; UpdataRemainImage
            // computes its index from this order.
            SRemainImageSample& sample = out[count - 1 - n];
            // The origin is in the actor's own space and unscaled, while the direction passes
            // through m_oActorCoords. The two agree because BuildInfo sets those coordinates to
            // identity before baking.
            sample.m_vOrigin = frame ? frame->origin : KVector3{};
            KVector3 direction = GetBoneRotation(bone).GetXAxis();
            direction.Normalize();
            sample.m_vDirection = direction;
        }
    }
    K_GUARD_END(u"KSkeletalMeshActor::BakeBoneTrail")
}

// ---- the motion clock -------------------------------------------------------------------------

void KSkeletalMeshActor::GetCurrentKeyFrame(int32_t turned) {
    // Resolves the current motion, measures the time since it started, handles the end of a blend
    // or a pass, and converts the time into m_fCurKeyFrame. State 0 is the default motion, 1 a
    // play motion that was requested, and 2 a play motion whose clock is running.
    K_GUARD_BEGIN
    if (m_vecpMeshSection.Count() == 0) return;
    if (!PrepareBoneMap(turned)) return;
    KSkelAnimProperity* animProp = WornAnimation(turned);
    KSkeletalAnimation* anim = animProp ? animProp->GetResource() : nullptr;
    const double now = MotionEngineTime();
    // A play motion requested by the end notice is resolved again, once.
    for (int round = 0; round < 2; ++round) {
        m_nCurMotionIndex =
            anim ? anim->GetMotionFramesIndex(m_nMotionState > 0 ? m_strPlayMotion : m_strDefaultMotion) : -1;
        if (m_nCurMotionIndex < 0) m_nMotionState = 0;
        // A hold stops here, with the index resolved but time and key frame untouched. BuildInfo
        // uses this to select a motion and then set the key frames itself.
        if (m_nCurMotionIndex < 0 || m_bMotionHold) return;

        m_dCurTime = now;
        m_dElapsed = now - m_dMotionStartTime;
        if (m_bBlending) {
            m_dTrackTime = m_fMotionBlendingTime;
            if (m_dElapsed > m_dTrackTime) {
                // This branch is met at both ends of a blend. A start time of kStartAtOnce means
                // that the blend has not begun, so its clock starts now. Any other start time
                // means that it has run out, and kStartAtOnce is put back so that the end-of-pass
                // test below starts the motion itself.
                if (m_dMotionStartTime == kStartAtOnce) {
                    m_dMotionStartTime = now;
                    m_dElapsed = 0.0;
                } else {
                    m_dMotionStartTime = kStartAtOnce;
                    m_bBlending = 0;
                    m_dElapsed = now - kStartAtOnce;
                }
            }
        }
        // The key frame stands still during a blend, because GetCurrentBonesCoords works from
        // m_dElapsed and m_dTrackTime then.
        if (m_bBlending) return;

        const KMotionFrames* motion = anim->m_vecpMotionFrames[m_nCurMotionIndex];
        if (!motion) return;
        // The natural length: 30 frames at 15 per second last 2 seconds. A frame rate of zero
        // gives 0 instead of a division by zero.
        const double length = motion->m_fFrameRate > 0.0f ? double(motion->m_wEndFrame) / motion->m_fFrameRate : 0.0;
        if (m_nMotionState > 0) {
            // A requested time of zero or less means the natural length. It is stored in the
            // member because the key-frame formula below divides by it.
            if (!(m_dPlayTrackTime > 0.0)) m_dPlayTrackTime = length;
            m_dTrackTime = m_dPlayTrackTime;
        } else {
            m_dTrackTime = m_dDefaultTrackTime > 0.0 ? m_dDefaultTrackTime : length;
        }

        if (m_dTrackTime < m_dElapsed) {
            if (m_nMotionState == 2) {
                // The notice may start another motion or set a hold, so both are tested again
                // afterwards. A new request leaves state 1 behind and is resolved in the second
                // round; a further request in that round waits for the next call.
                PlayMotionEndingFun(m_nPlayMotionEndEvent, m_strPlayMotion);
                if (m_bMotionHold) return;
                if (m_nMotionState == 1) {
                    if (round == 0) continue;
                    return;
                }
                // The play motion is over, so the default motion takes its place within the same
                // call, without a frame in between that has no valid motion.
                m_nCurMotionIndex = anim->GetMotionFramesIndex(m_strDefaultMotion);
                if (m_nCurMotionIndex < 0) {
                    CLogManager::Instance()->LogMessage(
                        LOG_ERROR, kLogCategory, u"[%s] KSkeletalMeshActor::m_pAnimResName %s m_strDefaultMotion %s\n",
                        u"KSkeletalMeshActor::GetCurrentKeyFrame",
                        m_pAnimResName ? m_pAnimResName->GetFullName() : KBasicString(u"NONE.NONE"),
                        m_strDefaultMotion);
                    return;
                }
            } else if (m_bNotifyDefaultMotionEnd) {
                PlayMotionEndingFun(m_nDefaultMotionEndEvent, m_strDefaultMotion);
            }
            // The new pass starts at now, and the time by which the old one overran is dropped.
            // State 1 becomes 2, 2 falls back to 0, and 0 stays 0, which is how the default motion
            // loops.
            m_dMotionStartTime = now;
            m_dElapsed = 0.0;
            m_nMotionState = m_nMotionState == 1 ? 2 : 0;
            m_nLastKeyFrame = -1;
            m_nLastEffectFrame = -2;
            ResetSamplingData();
        }

        if (m_nCurMotionIndex < 0 || m_nCurMotionIndex >= anim->m_vecpMotionFrames.Count()) return;
        const KMotionFrames* current = anim->m_vecpMotionFrames[m_nCurMotionIndex];
        if (!current) return;
        const double frames = double(current->m_wEndFrame);
        if (current->m_wEndFrame == 0) {
            m_fCurKeyFrame = 0.0f;  // a pass of no length
        } else if (m_nMotionState > 0) {
            // The whole motion is stretched over the requested time: 30 frames over 3 seconds are
            // at key frame 15 after 1.5 seconds. Without a requested time the default motion
            // advances by its frame rate, so 15 per second gives 7.5 after half a second.
            m_fCurKeyFrame = m_dPlayTrackTime > 0.0 ? float(frames / m_dPlayTrackTime * m_dElapsed) : 0.0f;
        } else if (m_dDefaultTrackTime > 0.0) {
            m_fCurKeyFrame = float(frames / m_dDefaultTrackTime * m_dElapsed);
        } else {
            m_fCurKeyFrame = float(double(current->m_fFrameRate) * m_dElapsed);
        }
        return;
    }
    K_GUARD_END(u"KSkeletalMeshActor::GetCurrentKeyFrame")
}

// A key frame past the end frame goes back to 0 and is not clamped: 31 in a motion of 30 frames
// becomes 0, while 30 is kept. It changes only the frame counters, so the caller has to rebuild
// the pose.
int KSkeletalMeshActor::SetKeyFrame(float frame) {
    K_GUARD_BEGIN
    if (m_nCurMotionIndex < 0) return 0;
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    if (anim && m_nCurMotionIndex < anim->m_vecpMotionFrames.Count() && anim->m_vecpMotionFrames[m_nCurMotionIndex] &&
        frame > float(anim->m_vecpMotionFrames[m_nCurMotionIndex]->m_wEndFrame))
        frame = 0.0f;
    m_fCurKeyFrame = frame;
    m_nLastKeyFrame = m_nLastEffectFrame = int32_t(frame);
    return 1;
    K_GUARD_END(u"KSkeletalMeshActor::SetKeyFrame")
}

// Gives the same length as the clock uses for a motion without a requested time. On failure, which
// includes a frame rate of zero, seconds keeps its old value.
int KSkeletalMeshActor::GetMotionDefaultTrackTime(const KBasicString& name, double& seconds) {
    K_GUARD_BEGIN
    KSkelAnimProperity* animProp = WornAnimation(m_bOwnSkeleton ? 0 : 1);
    KSkeletalAnimation* anim = animProp ? animProp->GetResource() : nullptr;
    KMotionFrames* motion = anim ? anim->GetMotionFrames(name) : nullptr;
    if (!motion || !(motion->m_fFrameRate > 0.0f)) return 0;
    seconds = double(motion->m_wEndFrame) / motion->m_fFrameRate;
    return 1;
    K_GUARD_END(u"KSkeletalMeshActor::GetMotionDefaultTrackTime")
}

int KSkeletalMeshActor::GetMotionDefaultFrameNum(const KBasicString& name, uint16_t& frames) {
    K_GUARD_BEGIN
    KSkelAnimProperity* animProp = WornAnimation(m_bOwnSkeleton ? 0 : 1);
    KSkeletalAnimation* anim = animProp ? animProp->GetResource() : nullptr;
    KMotionFrames* motion = anim ? anim->GetMotionFrames(name) : nullptr;
    if (!motion) return 0;
    frames = motion->m_wEndFrame;
    return 1;
    K_GUARD_END(u"KSkeletalMeshActor::GetMotionDefaultFrameNum")
}

int KSkeletalMeshActor::RestoreAnimation() {
    // Returns 0, or -1 when the sections disagree about their bone count or there are no bones.
    // The maps and the blend are reset on each call, while the attach bones and the after-images
    // are set up only once.
    K_GUARD_BEGIN
    int result = 0;
    int32_t count = 0;
    for (int32_t s = 0; s < m_vecpMeshSection.Count(); ++s) {
        KSkeletalMeshSection* section = m_vecpMeshSection[s];
        if (!section) continue;
        KSkeletalMesh* mesh = section->m_pSkelMeshProp ? section->m_pSkelMeshProp->DirectGetResource() : nullptr;
        // The first section sets the expected bone count. If another one differs, the largest
        // count is used, so the blend buffers cover every section.
        if (s == 0) {
            count = mesh ? mesh->GetBoneCount() : 0;
        } else if (mesh && mesh->GetBoneCount() != count) {
            result = -1;
            count = std::max(count, mesh->GetBoneCount());
        }
        section->m_vecBoneMap.Resize(0);
    }
    // A running blend is dropped, because the buffers it reads may be emptied or resized just
    // below.
    m_bBlending = 0;
    if (count != m_vecBlendFromPos.Count()) {
        m_bBlendFromValid = 0;
        m_vecBlendFromPos.Resize(0);
        m_vecBlendFromRot.Resize(0);
        m_vecBlendToPos.Resize(0);
        m_vecBlendToRot.Resize(0);
        if (count == 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"[%s] the skeletal mesh of %s has no bones\n",
                                                u"KSkeletalMeshActor::RestoreAnimation", m_ActorName);
            return -1;
        }
        // The four buffers grow together and keep the same length. Their contents mean nothing
        // until a normal pass has stored a pose, which m_bBlendFromValid records.
        for (int32_t i = 0; i < count; ++i) {
            m_vecBlendFromPos.PushBack(KVector3{});
            m_vecBlendFromRot.PushBack(KQuaternion{});
            m_vecBlendToPos.PushBack(KVector3{});
            m_vecBlendToRot.PushBack(KQuaternion{});
        }
    }
    if (!m_bAnimationRestored) {
        for (int32_t i = 0; i < kAttachSlots; ++i) {
            // A slot named NONE keeps index 0, and so does any slot while there is no animation
            // resource to search.
            m_awAttachBoneIndex[i] = 0;
            if (!(m_astrAttachBoneName[i] == u"NONE")) GetBoneIndexByName(m_astrAttachBoneName[i], m_awAttachBoneIndex[i]);
        }
        if (m_pAnimationEffect && !m_pAnimationEffect->IsDestroyed()) m_pAnimationEffect->Destroy();
        m_pAnimationEffect = static_cast<KAnimationEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimationEffect)));
        KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->DirectGetResource() : nullptr;
        if (anim && m_pAnimationEffect) {
            KVector<KMotionFramesEffect*>& effects = m_pAnimationEffect->m_vecpMotionFramesEffect;
            for (KMotionFrames* motion : anim->m_vecpMotionFrames) {
                auto* effect =
                    static_cast<KMotionFramesEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFramesEffect)));
                // An entry is added for each motion, even when the motion or the effect is null.
                // UpdataRemainImage looks effects up by m_nCurMotionIndex, and a skipped entry
                // would shift all later ones.
                effects.PushBack(effect);
                if (!effect || !motion) continue;
                AddRemainImages(effect, motion);
            }
        }
        OnInitAnimation();
        m_bAnimationRestored = 1;
    }
    return result;
    K_GUARD_END(u"KSkeletalMeshActor::RestoreAnimation")
}

// Emptied maps are built again by the next GetCurrentKeyFrame. This is needed after a change of
// mesh or animation that keeps the bone count, which PrepareBoneMap would not notice.
void KSkeletalMeshActor::ClearMatchIndex() {
    K_GUARD_BEGIN
    for (KSkeletalMeshSection* section : m_vecpMeshSection)
        if (section) section->m_vecBoneMap.Resize(0);
    if (m_pTurnSkel)
        for (KSkeletalMeshSection* section : m_pTurnSkel->m_vecpMeshSection)
            if (section) section->m_vecBoneMap.Resize(0);
    K_GUARD_END(u"KSkeletalMeshActor::ClearMatchIndex")
}

// Drops only the stretches on display; the baked samples stay in the after-image data and are
// selected from again.
void KSkeletalMeshActor::ResetSamplingData() {
    K_GUARD_BEGIN
    if (!m_pAnimationEffect) return;
    for (KVector<SRemainImageSample>& trail : m_pAnimationEffect->m_vecTrail) trail.Resize(0);
    m_pAnimationEffect->m_vecTrail.Resize(0);
    K_GUARD_END(u"KSkeletalMeshActor::ResetSamplingData")
}

void KSkeletalMeshActor::UpdataRemainImage(double dt) {
    K_GUARD_BEGIN
    (void)dt;
    // No trail is selected while blending, since the key frame does not advance then.
    if (m_bBlending || m_nCurMotionIndex < 0) return;
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    if (!anim || m_nCurMotionIndex >= anim->m_vecpMotionFrames.Count()) return;
    // Without a matching effect entry this call only rebuilds the effects; the trails come with a
    // later call.
    if (!m_pAnimationEffect || m_nCurMotionIndex >= m_pAnimationEffect->m_vecpMotionFramesEffect.Count()) {
        RestoreAnimation();
        return;
    }
    KMotionFramesEffect* effect = m_pAnimationEffect->m_vecpMotionFramesEffect[m_nCurMotionIndex];
    if (!effect) return;
    KVector<KVector<SRemainImageSample>>& trails = m_pAnimationEffect->m_vecTrail;
    for (int32_t i = 0; i < effect->m_vecpMotionRemainImage.Count(); ++i) {
        // The list grows along with the index, even for a null image, so that trail i belongs to
        // image i.
        if (trails.Count() <= i) trails.PushBack(KVector<SRemainImageSample>());
        KMotionRemainImage* image = effect->m_vecpMotionRemainImage[i];
        if (!image) continue;
        KVector<SRemainImageSample>& trail = trails[i];
        const KRemainImageData& data = image->m_oRemainData;
        const int32_t kf = int32_t(m_fCurKeyFrame);
        if (data.m_nEndTrackFrame <= kf) {
            trail.Resize(0);
            continue;
        }
        if (data.m_nStartTrackFrame > kf) continue;
        image->m_byAlpha = 255;
        // The samples are stored newest first, so the index counts back from the end frame. With
        // start 10, end 20, key frame 15 and a decay weight of 0.5, first is 50, the sample taken
        // at 14.9, and n is 25, so samples 50 to 74 are shown.
        const int32_t first = int32_t((float(data.m_nEndTrackFrame) - m_fCurKeyFrame) * 10.0f);
        int32_t n = int32_t((m_fCurKeyFrame - float(data.m_nStartTrackFrame)) * 10.0f * data.m_fDecayWeight);
        const int32_t total = data.m_vecRemainSample.Count();
        if (n < 0) {
            trail.Resize(0);  // a negative decay shows nothing
            n = 0;
        } else if (n != 0 && first >= 0 && first < total) {
            // A weight above 1 can ask for more than was baked. In the same example a weight of 2
            // asks for 100 samples where 50 are left, and n becomes 49.
            if (n > total - first) n = std::max(total - first - 1, 0);
            trail.Resize(0);
            for (int32_t j = 0; j < n; ++j) trail.PushBack(data.m_vecRemainSample[first + j]);
        }
        if (data.m_nFadeTrackFrame > kf) continue;
        // The checks above leave fade <= kf < end, so the divisor is at least 1. With fade 16, end
        // 20 and kf 18, f is 0.5; it falls from 1 towards 0.
        const float f = float(data.m_nEndTrackFrame - kf) / float(data.m_nEndTrackFrame - data.m_nFadeTrackFrame);
        if (data.m_byFadeType == KRemainImageData::REMAINFADETYPE_DECRE) {
            // Cuts from the back, where the oldest samples are, so the trail shortens towards the
            // bone. With f = 0.5 and n = 60, 30 samples go.
            const int32_t cut = int32_t((1.0f - f) * float(n));
            trail.Resize(std::max(trail.Count() - cut, 0));
        } else if (data.m_byFadeType == KRemainImageData::REMAINFADETYPE_ALPHA) {
            image->m_byAlpha = uint8_t(std::clamp(int32_t(f * 255.0f), 0, 255));
        }
    }
    K_GUARD_END(u"KSkeletalMeshActor::UpdataRemainImage")
}

// ---- motion selection -----------------------------------------------------------------------

int KSkeletalMeshActor::CheckMotionExistence(const KBasicString& name) {
    // When PossessResource() fails there is nothing to check against, so the name counts as
    // existing. The setters then keep it and do not replace it with W0ID01.
    K_GUARD_BEGIN
    if (!PossessResource()) return 1;
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    return anim && anim->GetMotionFramesIndex(name) >= 0 ? 1 : 0;
    K_GUARD_END(u"KSkeletalMeshActor::CheckMotionExistence")
}

// Changes only the name and the time; the clock runs on. A time of zero or less means the natural
// length of the motion.
int KSkeletalMeshActor::SetDefaultMotion(const KBasicString& name, double trackTime) {
    K_GUARD_BEGIN
    m_strDefaultMotion = CheckMotionExistence(name) ? name : KBasicString(u"W0ID01");
    m_dDefaultTrackTime = trackTime;
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::SetDefaultMotion")
}

KSkeletalMeshActor* KSkeletalMeshActor::SetDefaultMotion(int32_t endEvent, const KBasicString& name,
                                                         double trackTime) {
    // Sets the end event as well and returns the actor, so calls can be chained.
    K_GUARD_BEGIN
    SetDefaultMotion(name, trackTime);
    m_nDefaultMotionEndEvent = endEvent;
    return this;
    K_GUARD_END(u"KSkeletalMeshActor::SetDefaultMotion")
}

// This only files the request; the next GetCurrentKeyFrame starts it, because kStartAtOnce marks a
// start that is due. The end event of an earlier request stays in place, and a motion that is cut
// short gets no end notice.
int KSkeletalMeshActor::SetPlayMotion(const KBasicString& name, double trackTime, uint8_t blend, float blendTime) {
    K_GUARD_BEGIN
    m_fMotionBlendingTime = blendTime;
    m_bBlending = blend;
    m_strPlayMotion = CheckMotionExistence(name) ? name : KBasicString(u"W0ID01");
    m_dMotionStartTime = kStartAtOnce;
    m_nLastEffectFrame = -2;
    m_nMotionState = 1;
    m_dPlayTrackTime = trackTime;
    ResetSamplingData();
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::SetPlayMotion")
}

int KSkeletalMeshActor::SetPlayMotion(int32_t endEvent, const KBasicString& name, double trackTime, uint8_t blend,
                                      float blendTime) {
    // A play motion that is cut short is reported first, while its event and name are still in the
    // members; after the assignments below the notice would carry the new ones.
    K_GUARD_BEGIN
    if (m_nMotionState != 0) PlayMotionEndingFun(m_nPlayMotionEndEvent, m_strPlayMotion);
    m_fMotionBlendingTime = blendTime;
    m_bBlending = blend;
    m_strPlayMotion = CheckMotionExistence(name) ? name : KBasicString(u"W0ID01");
    m_dMotionStartTime = kStartAtOnce;
    m_nPlayMotionEndEvent = endEvent;
    m_dPlayTrackTime = trackTime;
    m_nLastEffectFrame = -2;
    m_nMotionState = 1;
    ResetSamplingData();
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::SetPlayMotion")
}

// ---- the after-image bake -------------------------------------------------------------------

int KMotionRemainImage::BuildInfo(KRemainImageData* data) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    if (!data) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"KMotionRemainImage::BuildInfo: no after-image definition\n");
        return 0;
    }
    if (!m_pOwner) return 0;
    KSkeletalAnimation* anim = m_pOwner->m_pAnimResName ? m_pOwner->m_pAnimResName->GetResource() : nullptr;
    if (!anim || data->m_nMotionIndex == -1) return 0;

    // The settings are copied into the image. The samples follow separately, either from an
    // earlier bake or from a new one.
    KRemainImageData& copy = m_oRemainData;
    copy.m_nStartTrackFrame = data->m_nStartTrackFrame;
    copy.m_nFadeTrackFrame = data->m_nFadeTrackFrame;
    copy.m_nEndTrackFrame = data->m_nEndTrackFrame;
    copy.m_strBoneName = data->m_strBoneName;
    copy.m_vBoneOffset = data->m_vBoneOffset;
    copy.m_fLength = data->m_fLength;
    copy.m_oColor = data->m_oColor;
    copy.m_strMaterial = data->m_strMaterial;
    copy.m_bParallelMaterial = data->m_bParallelMaterial;
    copy.m_byFadeType = data->m_byFadeType;
    copy.m_fDecayWeight = data->m_fDecayWeight;
    if (m_pMaterialProp) m_pMaterialProp->SetFullPkgName(copy.m_strMaterial);

    const int32_t start = copy.m_nStartTrackFrame, end = copy.m_nEndTrackFrame;
    const KMotionFrames* motion = data->m_nMotionIndex >= 0 && data->m_nMotionIndex < anim->m_vecpMotionFrames.Count()
                                      ? anim->m_vecpMotionFrames[data->m_nMotionIndex]
                                      : nullptr;
    const int32_t total = motion ? int32_t(motion->m_wEndFrame) : 0;
    // The end frame must lie below the motion's last frame, so no sample of the bake goes past it
    // and SetKeyFrame does not jump back to 0. In a motion of 30 frames, 0 to 29 passes and 0 to
    // 30 is refused.
    if (!motion || !(0 <= start && start < end && end < total)) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        u"Data of Remain Image Setting ERROR!! Action Name = %s, Start = %d, EndFrame = %d Need to "
                        u"be bigger than 0 and less than Total Frame = %d \n",
                        m_strMotionName, start, end, total);
        return 0;
    }
    uint16_t bone = 0;
    if (!anim->FindBoneIndex(copy.m_strBoneName, bone)) return 0;
    m_nTrailBoneIndex = bone;

    KVector<SRemainImageSample>& samples = copy.m_vecRemainSample;
    // A definition that has been baked once keeps its samples, so later images built from it copy
    // them and the actor is not posed again.
    if (data->m_vecRemainSample.Count() > 0) {
        samples = data->m_vecRemainSample;
        return 1;
    }

    KSkeletalMeshActor* owner = m_pOwner;
    const KBasicString keptDefault = owner->m_strDefaultMotion;
    // The bake borrows the actor. An identity placement puts the samples in the actor's own space,
    // so they do not depend on where it stood at that moment.
    owner->m_oActorCoords = MotionIdentityFrame();
    owner->m_matWorld.SetIdentity();
    owner->m_nMotionState = 0;
    owner->SetDefaultMotion(m_strMotionName, 0.0);
    // The hold must be set before GetCurrentKeyFrame, which then resolves the motion and prepares
    // the bone map but leaves the clock alone. PrepareBakeBones needs that index, map and set of
    // frames.
    owner->m_bMotionHold = 1;
    owner->GetCurrentKeyFrame(0);
    owner->GetCurrentBonesCoords(0);
    // A recoil would bend the baked trail, and PrepareBakeBones would refuse its shorter way.
    owner->m_bInjureRecoil = 0;
    owner->BakeBoneTrail(bone, start, end, samples);
    // The samples go back into the definition, which is what the early return above finds the next
    // time.
    data->m_vecRemainSample = samples;

    owner->m_bMotionHold = 0;
    // The matrix and the coordinates were both set to identity for the bake, so they have to be
    // computed again before the actor is used.
    owner->ComputeCurrentWorldMatrix();
    owner->RebuildActorCoords();
    owner->SetDefaultMotion(keptDefault, 0.0);
    return 1;
    K_GUARD_END(u"KMotionRemainImage::BuildInfo")
}

// The caller has to have created m_pAnimationEffect already, as it is used here without a test.
void KSkeletalMeshActor::AddRemainImages(KMotionFramesEffect* effect, KMotionFrames* motion) {
    for (KRemainImageData* data : motion->m_vecpRemainImageRes) {
        auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
        if (!image) continue;
        effect->m_vecpMotionRemainImage.PushBack(image);
        // The owner and the motion name have to be set before BuildInfo, which poses the one and
        // selects the other. Its result is ignored, so an image whose bake fails stays in the
        // list.
        image->m_pOwner = this;
        image->m_strMotionName = motion->m_strName;
        image->BuildInfo(data);
        m_pAnimationEffect->m_bHasRemainImage = 1;
    }
}
