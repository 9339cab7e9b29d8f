#pragma once
// The sound resource (KAudio, resource kind 6) and its reference
// (KAudioProperity). The resource manager's sound record reader fills a
// KAudio from a ".kwsu" package block; the audio manager plays its data.
#include <cstdint>
#include <memory>

#include "audio/KSoundInterface.h"
#include "core/KBasicString.h"
#include "files/KBlockPtr.h"
#include "resources/KResource.h"
#include "resources/KResourceProperity.h"

class KRecordReader;

// The sound parameter block (28 bytes in level files).
struct SAudioInfo {
    uint32_t m_dwReserved = 0;  // kept as stored
    float v3dVelocity[3] = {0.0f, 0.0f, 0.0f};
    float fGain = 1.0f;
    float fMaxDistance = 1000.0f;
    float fMinDistance = 100.0f;
};
static_assert(sizeof(SAudioInfo) == 28, "the sound parameter block is 28 bytes");

class KAudio : public KResource {
    DECLARE_KRUNTIME_CLASS(KAudio)
public:
    KAudio() = default;
    // Frees the sample data (with its block).
    ~KAudio() noexcept(false) override;

    void class_PropertiesSetup() override;
    uint32_t ComputeResourceSize() override { return 0; }
    uint32_t GetResourceKind() override { return eResKind_Sound; }
    // The record reader of this kind (its row in resources/KResourceKind.h):
    // the object a package block holds, or null when the record is refused.
    static KResource* ReadRecord(KRecordReader& reader, KObject*& created);

    uint32_t m_dwDataSize = 0;   // bytes of sample data
    // m_dwDataSize bytes: inside m_pDataBlock when that is set (the package
    // block the sound was read from, taken over without copying), else
    // owned on its own (new[]). The block may lie in the package's mapping
    // and holds it alive.
    uint8_t* m_pData = nullptr;
    KBlockPtr m_pDataBlock;
    SWaveFormat m_WaveFormat;
    float m_fLength = 0.0f;      // play length in seconds
    SAudioInfo m_oAudioInfo;
};

// The reference that names a sound.
class KAudioProperity : public KResourceProperity<KAudio, eResKind_Sound> {
    DECLARE_KRUNTIME_CLASS(KAudioProperity)
public:
    void class_PropertiesSetup() override;
};
