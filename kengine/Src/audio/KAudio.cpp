#include "audio/KAudio.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KAudio, KResource, 0)
IMPLEMENT_KRUNTIME_CLASS(KAudioProperity, KProperityBase, 0)

KAudio::~KAudio() noexcept(false) {
    if (!m_pDataBlock) delete[] m_pData;  // else the block holds the samples and goes with it
    m_pData = nullptr;
}

void KAudio::class_PropertiesSetup() {}

void KAudioProperity::class_PropertiesSetup() {}

void KAudioProperity::Init() {
    K_GUARD_BEGIN
    KProperityBase::Init();
    m_strAudioProp = kNullResourceName;
    K_GUARD_END(u"KAudioProperity::Init")
}

void KAudioProperity::Destroy() {
    K_GUARD_BEGIN
    KProperityBase::Destroy();
    K_GUARD_END(u"KAudioProperity::Destroy")
}

void KAudioProperity::Digest() {
    K_GUARD_BEGIN
    KProperityBase::Digest();
    m_ResName.SetResName(m_strAudioProp);
    K_GUARD_END(u"KAudioProperity::Digest")
}
