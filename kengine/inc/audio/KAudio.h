#pragma once
// The sound resource (KAudio, resource kind 6) and its reference
// (KAudioProperity). The resource manager's sound record reader fills a
// KAudio from a ".kwsu" package block; the audio manager plays its data.
#include <cstdint>
#include <memory>

#include "audio/KSoundInterface.h"
#include "core/KBasicString.h"
#include "core/KProperties.h"
#include "resources/KResource.h"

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

    uint32_t m_dwDataSize = 0;   // bytes of sample data
    // m_dwDataSize bytes: inside m_pDataBlock when that is set (the package
    // block the sound was read from, taken over without copying), else
    // owned on its own (new[]).
    uint8_t* m_pData = nullptr;
    std::unique_ptr<uint8_t[]> m_pDataBlock;
    SWaveFormat m_WaveFormat;
    float m_fLength = 0.0f;      // play length in seconds
    SAudioInfo m_oAudioInfo;
};

class KAudioProperity : public KProperityBase {
    DECLARE_KRUNTIME_CLASS(KAudioProperity)
public:
    KAudioProperity() = default;
    ~KAudioProperity() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Init() override;
    void Destroy() override;
    uint32_t GetResourceKind() override { return eResKind_Sound; }
    // KProperityBase::Digest, then the name is set from m_strAudioProp.
    void Digest() override;

    KBasicString m_strAudioProp;  // the full resource name
};
