// The record reader of resource kind 6 (sounds, ".kwsu" blocks): the common
// head, the play length and three playing parameters, the wave format in
// the 18-byte layout of a wave file's format chunk, then the samples (the
// head's size is also their byte count). The samples are not copied: the
// sound keeps the block they arrived in.
#include "audio/KAudio.h"
#include "resources/KRecordReader.h"

KResource* KAudio::ReadRecord(KRecordReader& r, KObject*& created) {
    KAudio* audio = CreateRecordObject<KAudio>(created);
    if (!audio) return nullptr;
    SWaveFormat& f = audio->m_WaveFormat;
    SAudioInfo& info = audio->m_oAudioInfo;
    if (!r.Head(audio) || !r.F32(audio->m_fLength) || !r.F32(info.fGain) || !r.F32(info.fMaxDistance) ||
        !r.F32(info.fMinDistance) || !r.U16(f.m_wFormatTag) || !r.U16(f.m_wChannels) || !r.U32(f.m_dwSamplesPerSec) ||
        !r.U32(f.m_dwAvgBytesPerSec) || !r.U16(f.m_wBlockAlign) || !r.U16(f.m_wBitsPerSample) || !r.U16(f.m_wExtraSize))
        return nullptr;
    // The accounted size is also the byte count of the samples.
    const uint32_t size = audio->GetResourceSize();
    if (int64_t(size) > r.Remaining()) {
        KBasicString why;
        why.sprintf(u"%u sample bytes with %d bytes left", size, int32_t(r.Remaining()));
        return r.Fail(why), nullptr;
    }
    audio->m_dwDataSize = size;
    if (size > 0) {
        // The samples stay where they are: the sound takes the whole block
        // over and points into it, so a loaded sound costs no copy.
        audio->m_pDataBlock = r.TakeBlock(size, &audio->m_pData);
        if (!audio->m_pDataBlock) return nullptr;
    }
    return audio;
}
