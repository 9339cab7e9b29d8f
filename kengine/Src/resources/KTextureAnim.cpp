/*
 * Plays a flip-book texture: an ordered list of frames, each with a texture name and a key time in
 * seconds, from which the frame for the current scene time is picked. No step runs per tick.
 * PlayAnimation stores a start time and the sum of the key times, and a query subtracts that start
 * from the scene clock and walks the frames until the elapsed time is used up. Callbacks
 * registered with the properties tie edits to this state: a rate rewrites the key times, and the
 * repeat flag restarts playback. Call PlayAnimation(1) after changing key times, as it refreshes
 * the sum.
 */
#include "resources/KTextureAnim.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "resources/KTexture.h"

IMPLEMENT_KRUNTIME_CLASS(KTextureFrame, KMaterial, 0)
IMPLEMENT_KRUNTIME_CLASS(KTextureAnim, KMaterial, 1)

// --- KTextureFrame ------------------------------------------------------------------

void KTextureFrame::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KTextureFrame, m_strTextureFrameResNameProp, u"TextureFrame", CLASSVAR_STRING, u"Frame",
                  &KTextureFrame::CallBackFunction);
    K_PROPERTY(KTextureFrame, m_fKeyTime, u"KeyTime(Sec.)", CLASSVAR_FLOAT, u"Frame");
    K_GUARD_END(u"KTextureFrame::class_PropertiesSetup")
}

void KTextureFrame::Init() {
    K_GUARD_BEGIN
    KMaterial::Init();
    m_pTextureProp = CreateMaterialProperity();
    K_GUARD_END(u"KTextureFrame::Init")
}

// Mirrors Init in reverse: the texture property goes first, while the base material is still
// intact.
void KTextureFrame::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pTextureProp);
    KMaterial::Destroy();
    K_GUARD_END(u"KTextureFrame::Destroy")
}

// Hands the stored name to the texture property. Before Init has made that property the call does
// nothing and the name just stays in the member.
void KTextureFrame::GetTextureFrameByPkgName() {
    K_GUARD_BEGIN
    if (m_pTextureProp) m_pTextureProp->SetFullPkgName(m_strTextureFrameResNameProp);
    K_GUARD_END(u"KTextureFrame::GetTextureFrameByPkgName")
}

void KTextureFrame::CallBackFunction(KObject* frame) {
    K_GUARD_BEGIN
    if (frame) static_cast<KTextureFrame*>(frame)->GetTextureFrameByPkgName();
    K_GUARD_END(u"KTextureFrame::CallBackFunction")
}

// --- KTextureAnim -------------------------------------------------------------------

void KTextureAnim::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_VECTOR(KTextureAnim, m_vcepTextureAnim, u"KTextureFrame", u"Frames", u"Animation");
    K_PROPERTY_CB(KTextureAnim, m_nRate, u"SetRate(Per Sec.)", CLASSVAR_INT, u"Animation",
                  &KTextureAnim::CallBackFunctionSR);
    K_PROPERTY_CB(KTextureAnim, m_bRepeat, u"Repeat", CLASSVAR_BOOL, u"Animation", &KTextureAnim::CallBackFunctionPA);
    K_GUARD_END(u"KTextureAnim::class_PropertiesSetup")
}

// The animation owns its frames. Playback is stopped first so that m_pCurrentFrame does not keep
// pointing at a frame destroyed in the loop.
void KTextureAnim::Destroy() {
    K_GUARD_BEGIN
    PlayAnimation(0);
    for (KTextureFrame*& frame : m_vcepTextureAnim) {
        if (frame && !frame->IsDestroyed()) frame->Destroy();
        frame = nullptr;
    }
    m_vcepTextureAnim.Resize(0);
    KMaterial::Destroy();
    K_GUARD_END(u"KTextureAnim::Destroy")
}

void KTextureAnim::DirectLoadSubMaterials(int depth) {
    for (KTextureFrame* frame : m_vcepTextureAnim)
        if (frame && frame->m_pTextureProp && !frame->m_pTextureProp->IsDestroyed())
            frame->m_pTextureProp->DirectGetResource(depth);
}

// Skips null frames just as FindCurrentFrame does, so both work on the same set. One infinite key
// time makes the total infinite, and then the elapsed time never passes it.
void KTextureAnim::ComputeTotalTime() {
    double total = 0.0;
    for (KTextureFrame* frame : m_vcepTextureAnim)
        if (frame) total += double(frame->m_fKeyTime);
    m_dTotalTime = total;
}

// A plain assignment does not run the property callback, so the copied name has to be pushed into
// this frame's own texture property by hand.
void KTextureFrame::CopyFrom(const KTextureFrame& other) {
    m_strTextureFrameResNameProp = other.m_strTextureFrameResNameProp;
    m_fKeyTime = other.m_fKeyTime;
    GetTextureFrameByPkgName();
}

// Builds an independent animation with its own frames, so playing or editing the copy leaves the
// shared source alone. Returns null when the name does not lead to a KTextureAnim. The copy is not
// started here; the caller does that with PlayAnimation(1).
KTextureAnim* KTextureAnim::CopyAnimation(const KBasicString& name, int32_t repeat) {
    auto* property = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    if (!property) return nullptr;
    property->SetFullPkgName(name);
    // The name may belong to another type of material, hence the checked cast; a null result falls
    // through to the clean-up below.
    auto* source = dynamic_cast<KTextureAnim*>(property->DirectGetResource());
    KTextureAnim* copy = nullptr;
    if (source) copy = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    if (copy) {
        copy->m_bRepeat = repeat;
        copy->m_nRate = source->m_nRate;
        for (KTextureFrame* frame : source->m_vcepTextureAnim) {
            if (!frame) continue;
            auto* own = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
            if (!own) continue;
            own->CopyFrom(*frame);
            copy->m_vcepTextureAnim.PushBack(own);
        }
    }
    // Destroyed after the frames are copied, because source was obtained through this property.
    property->Destroy();
    return copy;
}

void KTextureAnim::PlayAnimation(int play) {
    K_GUARD_BEGIN
    if (!play) {
        m_bPlaying = 0;
        m_dStartTime = 0.0;
        m_pCurrentFrame = nullptr;
        m_nCurrentFrame = 0;
        return;
    }
    const int32_t frames = m_vcepTextureAnim.Count();
    if (frames > 1) {
        // Calling this again during playback restarts the clock but does not reset the stored
        // frame index, which the next FindCurrentFrame overwrites.
        m_dStartTime = GetSceneSeconds();
        if (!m_bPlaying) {
            m_bPlaying = 1;
            m_pCurrentFrame = nullptr;
            m_nCurrentFrame = 0;
        }
        ComputeTotalTime();
    } else if (frames == 1) {
        m_bPlaying = 1;
        m_nCurrentFrame = 0;
    }
    K_GUARD_END(u"KTextureAnim::PlayAnimation")
}

// More than a query: passing the end either restarts the cycle at the current time or clears the
// playing flag. An animation with one frame skips the clock test and stays playing until it is
// stopped.
int KTextureAnim::IsPlaying() {
    K_GUARD_BEGIN
    if (m_bPlaying && m_vcepTextureAnim.Count() > 1) {
        const double now = GetSceneSeconds();
        if (now - m_dStartTime > m_dTotalTime) {
            if (m_bRepeat)
                m_dStartTime = now;
            else
                m_bPlaying = 0;
        }
    }
    return m_bPlaying;
    K_GUARD_END(u"KTextureAnim::IsPlaying")
}

KTextureFrame* KTextureAnim::FindCurrentFrame() {
    const double now = GetSceneSeconds();
    double elapsed = now - m_dStartTime;
    if (elapsed > m_dTotalTime) {
        if (m_bRepeat) {
            // Without a positive cycle there is nothing to wrap into.
            if (!(m_dTotalTime > 0.0) || !std::isfinite(m_dTotalTime)) return nullptr;
            // Subtracting the total until elapsed is within one cycle, done as
            // a remainder; an exact multiple lands on the total (the last frame).
            elapsed = std::fmod(elapsed, m_dTotalTime);
            if (elapsed == 0.0) elapsed = m_dTotalTime;
            m_dStartTime = now;
        } else {
            // A finished animation without repeat is held at its end, which selects the last
            // frame.
            elapsed = m_dTotalTime;
        }
    }
    const int32_t count = m_vcepTextureAnim.Count();
    for (int32_t i = 0; i < count; ++i) {
        KTextureFrame* frame = m_vcepTextureAnim[i];
        if (!frame) continue;
        // With three frames of 0.5 s and 1.2 s elapsed, the remainder goes 0.7, 0.2, -0.3, so
        // index 2 is chosen. Exactly 0.5 s still gives index 0, because a boundary belongs to the
        // earlier frame.
        elapsed -= double(frame->m_fKeyTime);
        if (elapsed <= 0.0) {
            m_nCurrentFrame = i;
            m_pCurrentFrame = frame;
            return frame;
        }
    }
    // Reached when there is no usable frame or the key times add up to less than the stored total.
    // Callers have to accept null.
    return nullptr;
}

KTexture* KTextureAnim::GetCurrentTextrue() {
    K_GUARD_BEGIN
    KTextureFrame* frame = FindCurrentFrame();
    if (!frame || !frame->m_pTextureProp) return nullptr;
    KMaterial* material = frame->m_pTextureProp->DirectGetResource();
    // The kind test is what makes the static_cast below valid, since a frame may name a material
    // that is not a texture.
    if (!material || material->GetClassKind() != eClassKind_Texture) return nullptr;
    return static_cast<KTexture*>(material);
    K_GUARD_END(u"KTextureAnim::GetCurrentTextrue")
}

// Leaves name untouched when it answers 0, and does not ask for the texture itself to be loaded.
int KTextureAnim::GetCurrentTextrueName(KBasicString& name) {
    K_GUARD_BEGIN
    KTextureFrame* frame = FindCurrentFrame();
    if (!frame || !frame->m_pTextureProp) return 0;
    name = frame->m_pTextureProp->GetFullName();
    return 1;
    K_GUARD_END(u"KTextureAnim::GetCurrentTextrueName")
}

void KTextureAnim::ResetNextTextureKeyTime() {
    K_GUARD_BEGIN
    // A rate of 0 makes every key time infinite: the first frame stays.
    const float keyTime = m_nRate == 0 ? HUGE_VALF : 1.0f / float(m_nRate);
    for (KTextureFrame* frame : m_vcepTextureAnim)
        if (frame) frame->m_fKeyTime = keyTime;
    K_GUARD_END(u"KTextureAnim::ResetNextTextureKeyTime")
}

// Because this calls PlayAnimation(1), changing the repeat flag also starts an animation that was
// stopped.
void KTextureAnim::CallBackFunctionPA(KObject* anim) {
    K_GUARD_BEGIN
    if (anim) static_cast<KTextureAnim*>(anim)->PlayAnimation(1);
    K_GUARD_END(u"KTextureAnim::CallBackFunctionPA")
}

void KTextureAnim::CallBackFunctionSR(KObject* anim) {
    K_GUARD_BEGIN
    if (anim) static_cast<KTextureAnim*>(anim)->ResetNextTextureKeyTime();
    K_GUARD_END(u"KTextureAnim::CallBackFunctionSR")
}
