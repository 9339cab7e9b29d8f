// The processor skinning over arbitrary influence streams: a stream is run
// or refused, and never reads or writes outside the bone table, the reuse
// cache, its source vertices or its output (all exact-size allocations, so
// ASan sees a step past them).
//
// Input: one byte of bone count, one of source vertices, one of output
// vertices, then the stream's 32-bit words (little-endian).
#include <cstdint>
#include <cstring>
#include <vector>

#include "FileFuzzSupport.h"
#include "render/KD3DInterface_Skeletal.h"

namespace {

void Word(GameTreeWriter::Bytes& b, uint32_t w) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
}

// Seeds: a one-bone record, a stored record and its reuse, a two-bone blend.
std::vector<GameTreeWriter::Bytes> Seeds() {
    GameTreeWriter::Bytes a{2, 2, 3};
    Word(a, 0x8000F000u);  // bone 0, stored
    Word(a, 0), Word(a, 0);
    Word(a, 0xF0000000u);  // reuse 0
    Word(a, 0), Word(a, 0);
    Word(a, 0x10008006u);  // two bones
    Word(a, 0x00008000u);
    Word(a, 0), Word(a, 0);
    Word(a, 0xFFFFFFFFu);
    return {a, GameTreeWriter::Bytes{1, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::ScratchRoot("skinning");
    FileFuzz::PlantSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int32_t bones = data[0];
    const uint32_t points = data[1];
    const uint32_t capacity = data[2];
    std::vector<uint32_t> stream((size - 3) / 4);
    if (!stream.empty()) std::memcpy(stream.data(), data + 3, stream.size() * 4);
    const size_t boneSlots = static_cast<size_t>(bones);
    std::vector<KCoords> frames(boneSlots), binds(boneSlots);
    std::vector<SSkinBoneMatrix> table(boneSlots);
    BuildSkinBoneTable(frames.data(), bones, binds.data(), bones, table.data());
    std::vector<SSkelPoint> source(points);
    std::vector<SSkinnedVertex> out(capacity);
    const int32_t written = SkinInfluenceStream(stream.empty() ? nullptr : stream.data(), uint32_t(stream.size()),
                                                source.data(), points, bones, table.data(), out.data(), capacity);
    if (written != -1 && written != int32_t(capacity)) __builtin_trap();
    return 0;
}
