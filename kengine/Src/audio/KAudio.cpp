#include "audio/KAudio.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KAudio, KResource, 0)
IMPLEMENT_KRUNTIME_CLASS(KAudioProperity, KResourceProperityBase, 0)

KAudio::~KAudio() noexcept(false) {
    if (!m_pDataBlock) delete[] m_pData;  // else the block holds the samples and goes with it
    m_pData = nullptr;
}

void KAudio::class_PropertiesSetup() {}

void KAudioProperity::class_PropertiesSetup() {}
