// WAVE files are outside input: any bytes must parse into a format and a
// data block inside the input, or be refused, without an out-of-bounds read.
#include <cstring>

#include "AudioWriter.h"
#include "FileFuzzSupport.h"
#include "audio/KSoundSystem.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using AudioWriter::BuildWaveFile;
    AudioWriter::Bytes odd = BuildWaveFile(1, 1, 22050, 8, AudioWriter::Bytes(33, 0x80));
    const char list[] = "LIST\x04\x00\x00\x00INFO";
    odd.insert(odd.begin() + 12, list, list + 12);  // a chunk before "fmt "
    FileFuzz::PlantSeeds(*argc, *argv,
                         {BuildWaveFile(1, 1, 22050, 8, AudioWriter::Bytes(64, 0x80)),
                          BuildWaveFile(1, 2, 44100, 16, AudioWriter::Bytes(16, 0)),
                          BuildWaveFile(2, 1, 8000, 4, AudioWriter::Bytes(7, 1)), odd});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWaveFile wave;
    if (wave.OpenMemory(data, size) == 0) {
        if (wave.m_dwSize != wave.m_Data.size() || wave.m_dwSize > size) __builtin_trap();
        // The samples are a copy of bytes of the input.
        if (wave.m_dwSize && !memmem(data, size, wave.m_Data.data(), wave.m_dwSize)) __builtin_trap();
    }
    return 0;
}
