/*
 * Describes skeletal animations to the property system and looks after their parts: bones, and
 * motions with their tracks, hit frames and after-images. An animation owns its bones as plain
 * structs and its motions as engine objects, so the former are deleted while the latter are ended
 * through Destroy, which each motion passes on to its hit frames and after-images. The lookups
 * scan by name and take the first match. ValidateTracks checks that the key arrays of a track fit
 * together, and the record reader calls it before it hands an animation out.
 */
#include "actors/KSkeletalAnimation.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KHitFrames, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KRemainImageData, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KMotionFrames, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkeletalAnimation, KResource, 0)

namespace {

CClassPropertiesRiri* Props() { return CClassPropertiesRiri::Instance(); }

// Ends every object in the list that is not already destroyed, then empties the list. Objects are
// never deleted here, and a second call finds nothing to do.
template <class T>
void DestroyAll(KVector<T*>& list) {
    // The loop variable is a reference to the slot, so the list itself loses the pointer as soon
    // as its object is destroyed.
    for (T*& object : list) {
        if (object && !object->IsDestroyed()) object->Destroy();
        object = nullptr;
    }
    list.Resize(0);
}

}  // namespace

// Assigns the key arrays one by one, so a new member of STrackBones has to be added here too or it
// will be left out.
STrackBones& STrackBones::operator_set(const STrackBones& other) {
    if (this == &other) return *this;
    m_vecRotKey = other.m_vecRotKey;
    m_vecPosKey = other.m_vecPosKey;
    m_vecKeyTime = other.m_vecKeyTime;
    return *this;
}

// --- KHitFrames, KRemainImageData -----------------------------------------------------------

void KHitFrames::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KHitFrames, m_wFrameIndex, u"對應 Frame 索引", CLASSVAR_WORD, u"Hit");
    K_PROPERTY(KHitFrames, m_bEnableParticle, u"啟用播放粒子", CLASSVAR_BYTEBOOL, u"Particle");
    K_PROPERTY(KHitFrames, m_bUnLinkBone, u"產生時不連結骨架", CLASSVAR_BYTEBOOL, u"Particle");
    K_PROPERTY(KHitFrames, m_nBoneIndex, u"骨架索引", CLASSVAR_SELECTION, u"Particle");
    K_PROPERTY(KHitFrames, m_bIsFootStep, u"使用踩地板特效", CLASSVAR_BYTEBOOL, u"Particle");
    K_PROPERTY(KHitFrames, m_strEmitterPkgName, u"特效資源名", CLASSVAR_STRING, u"Particle");
    K_PROPERTY(KHitFrames, m_vOffset, u"Offset", CLASSVAR_VECTOR3, u"Particle");
    K_PROPERTY(KHitFrames, m_fScale, u"Scale", CLASSVAR_FLOAT, u"Particle");
    K_PROPERTY(KHitFrames, m_bEnableSound, u"啟用播放音效", CLASSVAR_BYTEBOOL, u"Sound");
    K_PROPERTY(KHitFrames, m_strSoundResName, u"音效資源名", CLASSVAR_STRING, u"Sound");
    K_PROPERTY(KHitFrames, m_bEnableUserDefineHit, u"啟用 Gameplay Hit", CLASSVAR_BYTEBOOL, u"Gameplay");
    K_PROPERTY(KHitFrames, m_byUserDefineHitType, u"Gameplay Hit 值", CLASSVAR_BYTE, u"Gameplay");
    K_GUARD_END(u"KHitFrames::class_PropertiesSetup")
}

void KRemainImageData::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KRemainImageData, m_strMaterial, u"Material", CLASSVAR_STRING, u"Material",
                  &KRemainImageData::ChangeMaterial_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_bParallelMaterial, u"Parallel", CLASSVAR_BOOL, u"Material",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_strBoneName, u"Bone Name", CLASSVAR_STRING, u"Bone Name",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_vBoneOffset, u"Bone Offset", CLASSVAR_VECTOR3, u"Bone Offset",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_nStartTrackFrame, u"Start Frame", CLASSVAR_INT, u"Start Frame",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_nFadeTrackFrame, u"Fade Frame", CLASSVAR_INT, u"Fade Frame",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_nEndTrackFrame, u"End Frame", CLASSVAR_INT, u"End Frame",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_fLength, u"Length", CLASSVAR_FLOAT, u"Length",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_oColor, u"Color", CLASSVAR_COLOR, u"Color",
                  &KRemainImageData::UpdateData_CallBack);
    K_PROPERTY_CB(KRemainImageData, m_byFadeType, u"Fade Out", CLASSVAR_SELECTION, u"Fade Out",
                  &KRemainImageData::UpdateData_CallBack);
    // These choices belong to the selection property registered just above and limit it to the
    // three fade types.
    K_PROPERTY_CHOICE(KRemainImageData, m_byFadeType, REMAINFADETYPE_NONE);
    K_PROPERTY_CHOICE(KRemainImageData, m_byFadeType, REMAINFADETYPE_DECRE);
    K_PROPERTY_CHOICE(KRemainImageData, m_byFadeType, REMAINFADETYPE_ALPHA);
    K_PROPERTY_CB(KRemainImageData, m_fDecayWeight, u"Decay Weight", CLASSVAR_FLOAT, u"Decay Weight",
                  &KRemainImageData::UpdateData_CallBack);
    K_GUARD_END(u"KRemainImageData::class_PropertiesSetup")
}

void KRemainImageData::ChangeMaterial_CallBack(KObject*) {}
void KRemainImageData::UpdateData_CallBack(KObject*) {}

// --- KMotionFrames -----------------------------------------------------------------------

KMotionFrames::~KMotionFrames() noexcept(false) {
    // Tracks are plain structs made with new, so they are deleted with the motion and not in
    // Destroy. A destroyed motion therefore keeps its tracks until its memory is released.
    for (STrackBones*& track : m_vecpTrackBones) {
        delete track;
        track = nullptr;
    }
}

void KMotionFrames::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KMotionFrames, m_wEndFrame, u"結尾 Frame", CLASSVAR_WORD, u"Frame",
                  &KMotionFrames::FixError_PreCallBack);
    K_PROPERTY_VECTOR(KMotionFrames, m_vecpHitFrame, u"KHitFrames", u"Hit Frames", u"Hit Event");
    // Registered by a direct call because this list also passes a callback, which the hit frame
    // list above does without.
    Props()->AddVectorVar(u"KMotionFrames", u"m_vecpRemainImageRes", u"KRemainImageData", u"Remain Image",
                          u"Remain Image", KCLASS_VAR_OFFSET(m_vecpRemainImageRes), 0,
                          &KMotionFrames::InitRemainImage_CallBack);
    K_GUARD_END(u"KMotionFrames::class_PropertiesSetup")
}

// Children go first, while the motion itself is still intact, and the base class last.
void KMotionFrames::Destroy() {
    K_GUARD_BEGIN
    DestroyAll(m_vecpRemainImageRes);
    DestroyAll(m_vecpHitFrame);
    KObject::Destroy();
    K_GUARD_END(u"KMotionFrames::Destroy")
}

// Keeps an edited end frame from passing the motion's length. The length is cut to a whole number:
// with 29.7 frames, an end frame of 40 becomes 29. A negative or NaN length leaves the end frame
// alone. The cast can't overflow, since the length is below a 16-bit value at that point.
void KMotionFrames::FixError_PreCallBack(KObject* object) {
    K_GUARD_BEGIN
    auto* motion = static_cast<KMotionFrames*>(object);
    if (motion && motion->m_fTotalFrame < float(motion->m_wEndFrame) && motion->m_fTotalFrame >= 0.0f)
        motion->m_wEndFrame = uint16_t(motion->m_fTotalFrame);
    K_GUARD_END(u"KMotionFrames::FixError_PreCallBack")
}

void KMotionFrames::InitRemainImage_CallBack(KObject* motion) { (void)motion; }

// --- KSkeletalAnimation -------------------------------------------------------------------

KSkeletalAnimation::~KSkeletalAnimation() noexcept(false) { FreeBones(); }

// Runs from both Destroy and the destructor. Emptying the list makes the second run harmless.
void KSkeletalAnimation::FreeBones() {
    for (SAnimBone*& bone : m_vecpBone) {
        delete bone;
        bone = nullptr;
    }
    m_vecpBone.Resize(0);
}

void KSkeletalAnimation::class_PropertiesSetup() {}

// The destructor frees only the bones, so the motions depend on this call to be ended.
void KSkeletalAnimation::Destroy() {
    K_GUARD_BEGIN
    FreeBones();
    DestroyAll(m_vecpMotionFrames);
    KResource::Destroy();
    K_GUARD_END(u"KSkeletalAnimation::Destroy")
}

// Adds up the bytes of names, keys and fixed-size fields, not the size of the C++ objects or their
// lists. Null entries count as nothing.
uint32_t KSkeletalAnimation::ComputeResourceSize() {
    // Two bytes per character plus the terminator: a name of 4 characters takes 10 bytes.
    auto text = [](const KBasicString& s) { return 2ull * uint64_t(s.Length() + 1); };
    uint64_t size = 0;
    for (const SAnimBone* bone : m_vecpBone)
        if (bone) size += text(bone->m_strName) + 4;
    for (const KMotionFrames* motion : m_vecpMotionFrames) {
        if (!motion) continue;
        // The 10 bytes are the 16-bit end frame and two floats, the total frames and the frame
        // rate.
        size += text(motion->m_strName) + 10;
        // A track with 30 rotations, 1 position and 30 key times adds 480 + 12 + 120 = 612 bytes.
        for (const STrackBones* track : motion->m_vecpTrackBones)
            if (track)
                size += 16ull * uint64_t(track->m_vecRotKey.Count()) + 12ull * uint64_t(track->m_vecPosKey.Count()) +
                        4ull * uint64_t(track->m_vecKeyTime.Count());
        for (const KHitFrames* hit : motion->m_vecpHitFrame)
            if (hit) size += text(hit->m_strSoundResName) + 6;
        for (const KRemainImageData* image : motion->m_vecpRemainImageRes)
            if (image) size += text(image->m_strBoneName) + text(image->m_strMaterial) + 37;
    }
    // The sum is kept in 64 bits so that a huge animation reports the largest 32-bit value and
    // doesn't wrap round to a small one.
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

// Returns 1 and the index of the first bone with this name, or 0 with outIndex left untouched.
// Callers must test the result, because index 0 is a valid bone.
int KSkeletalAnimation::FindBoneIndex(const KBasicString& name, uint16_t& outIndex) const {
    // Bone indices are 16 bits wide. Holding the count to the same width makes sure that the loop
    // counter can reach it and the loop ends.
    const uint16_t count = uint16_t(uint32_t(m_vecpBone.Count()) & 0xFFFFu);
    for (uint16_t i = 0; i < count; ++i) {
        if (m_vecpBone[i] && m_vecpBone[i]->m_strName == name) {
            outIndex = i;
            return 1;
        }
    }
    return 0;
}

// Returns the first match, or -1 if there is none. Null slots are skipped but still count, so the
// result is a position in m_vecpMotionFrames.
int32_t KSkeletalAnimation::GetMotionFramesIndex(const KBasicString& name) const {
    for (int32_t i = 0; i < m_vecpMotionFrames.Count(); ++i)
        if (m_vecpMotionFrames[i] && m_vecpMotionFrames[i]->m_strName == name) return i;
    return -1;
}

// The same search as GetMotionFramesIndex, but it returns the motion, which still belongs to the
// animation.
KMotionFrames* KSkeletalAnimation::GetMotionFrames(const KBasicString& name) const {
    for (KMotionFrames* motion : m_vecpMotionFrames)
        if (motion && motion->m_strName == name) return motion;
    return nullptr;
}

// Stops at the first unusable track, describes it in why and returns 0. On success why is not
// touched.
int KSkeletalAnimation::ValidateTracks(KBasicString& why) const {
    for (int32_t m = 0; m < m_vecpMotionFrames.Count(); ++m) {
        const KMotionFrames* motion = m_vecpMotionFrames[m];
        if (!motion) continue;
        for (int32_t t = 0; t < motion->m_vecpTrackBones.Count(); ++t) {
            const STrackBones* track = motion->m_vecpTrackBones[t];
            // A null track counts as one without keys, so the check for 0 below also protects the
            // later accesses through track.
            const int32_t keys = track ? track->m_vecKeyTime.Count() : 0;
            const int32_t positions = track ? track->m_vecPosKey.Count() : 0;
            if (keys == 0) continue;  // no keys: the pose leaves the bone alone
            // Each key time needs its own rotation, while positions may be one per key or a single
            // one. With 30 key times and 30 rotations, 30 positions or 1 pass and 15 fail.
            if (track->m_vecRotKey.Count() != keys || (positions != keys && positions != 1)) {
                why.sprintf(u"motion %d track %d has %d key times, %d rotations and %d positions", m, t, keys,
                            track ? track->m_vecRotKey.Count() : 0, positions);
                return 0;
            }
        }
    }
    return 1;
}
