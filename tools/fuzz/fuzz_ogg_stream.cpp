// Music tracks are outside input: any bytes, scrambled or not, must open as
// an Ogg Vorbis stream and decode, or be refused, without an out-of-bounds
// access; the decoder never hands out more than it was asked for.
//
// Input: one control byte (bit 0: stored scrambled; bits 1-3: read size),
// then the file.
#include "AudioWriter.h"
#include "FileFuzzSupport.h"
#include "audio/OGGMusic.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const AudioWriter::Bytes mono = AudioWriter::EncodeOggTone(0.3, 8000, 1, 440.0);
    const AudioWriter::Bytes stereo = AudioWriter::EncodeOggTone(0.2, 11025, 2, 330.0);
    FileFuzz::PlantSeeds(*argc, *argv,
                         {FileFuzz::Prefixed(0x00, mono), FileFuzz::Prefixed(0x07, stereo),
                          FileFuzz::Prefixed(0x01, AudioWriter::ScrambleTrack(mono)),
                          FileFuzz::Prefixed(0x04, AudioWriter::Bytes(mono.begin(), mono.begin() + mono.size() / 2))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const int kReadSizes[] = {1, 2, 3, 64, 4096, 65536, 7, 1000};
    const int readSize = kReadSizes[(data[0] >> 1) & 7];
    OggFileStream stream;
    SWaveFormat format;
    if (stream.OpenMemory(std::vector<uint8_t>(data + 1, data + size), (data[0] & 1) != 0, format) != 0) return 0;
    if (format.m_wBitsPerSample != 16 || format.m_wChannels == 0) __builtin_trap();
    std::vector<uint8_t> buffer(size_t(readSize) + 16, 0xEE);
    int64_t total = 0;
    for (int i = 0; i < 4096; ++i) {
        const int n = stream.Read(buffer.data(), readSize);
        if (n < 0 || n > readSize || buffer[size_t(readSize)] != 0xEE) __builtin_trap();
        if (n == 0) break;
        total += n;
    }
    stream.GetPCMBytes();
    stream.Rewind();
    stream.Read(buffer.data(), readSize);
    return 0;
}
