// The data pack "../RiriData_pak" is outside input: any bytes must register
// or be refused, and every registered entry must open, decode and read
// without reading or writing out of bounds.
//
// Input: one mode byte, then the pack. Mode bit 0 set: the pack is given
// unscrambled (index and entries in the clear) and is scrambled here first,
// so mutations reach the fields and the Lzma86 streams directly.
#include <algorithm>
#include <cstring>

#include "FileFuzzSupport.h"
#include "files/FileIO.h"
#include "files/FileScramble.h"
#include "files/RiriDataPackManager.h"
#include "KByteOrder.h"

namespace {

// Applies the scrambling (or its inverse) to a pack's index and entries.
void TransformPack(GameTreeWriter::Bytes& pack, bool scramble) {
    if (pack.size() < RIRIDATAPACK_HEADER_SIZE) return;
    const size_t room = (pack.size() - RIRIDATAPACK_HEADER_SIZE) / RIRIDATAPACK_INDEX_ENTRY_SIZE;
    const size_t count = std::min<size_t>({LoadLe32(pack.data()), room, RIRIDATAPACK_MAX_ENTRIES});
    uint8_t* index = pack.data() + RIRIDATAPACK_HEADER_SIZE;
    const size_t words = count * RIRIDATAPACK_INDEX_ENTRY_SIZE / 4;
    if (!scramble) DescrambleFileWords(index, words, 0, 0);
    std::vector<SRiriDataPackIndexEntry> entries(count);
    for (size_t i = 0; i < count; ++i) ReadRiriDataPackIndexEntry(index + i * RIRIDATAPACK_INDEX_ENTRY_SIZE, entries[i]);
    if (scramble) ScrambleFileWords(index, words, 0, 0);
    for (const SRiriDataPackIndexEntry& e : entries) {
        const uint64_t rounded = (uint64_t(e.dwPackedSize) + 3) & ~uint64_t(3);
        if (uint64_t(e.dwOffset) + rounded > pack.size()) continue;
        if (scramble)
            ScrambleFileWords(pack.data() + e.dwOffset, size_t(rounded / 4), e.byRotationKey, e.wTableKey);
        else
            DescrambleFileWords(pack.data() + e.dwOffset, size_t(rounded / 4), e.byRotationKey, e.wTableKey);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::ScratchRoot("datapack");
    GameTreeWriter::Bytes text = GameTreeWriter::Utf16Text(u"#c\n1\tone\r\n2\ttwo\n");
    GameTreeWriter::Bytes pack = GameTreeWriter::BuildDataPack(
        {{"..\\RiriData\\A.KDat", text}, {"..\\RiriData\\B.bin", GameTreeWriter::Bytes(40, 7)}, {"..\\E", {}}});
    GameTreeWriter::Bytes plain = pack;
    TransformPack(plain, false);
    FileFuzz::PlantSeeds(*argc, *argv,
                         {FileFuzz::Prefixed(0, pack), FileFuzz::Prefixed(1, plain),
                          FileFuzz::Prefixed(1, GameTreeWriter::BuildDataPack({}))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("datapack");
    GameTreeWriter::Bytes pack(data + 1, data + size);
    if (data[0] & 1) TransformPack(pack, true);
    FileFuzz::WriteFile(root / "RiriData_pak", pack.data(), pack.size());

    CRiriDataPackManager* manager = CRiriDataPackManager::Instance();
    if (manager->Init() == 0) {
        for (const KBasicString& name : manager->GetEntryNames()) {
            CU16TextFileIO text(new CEncryFileSetIO());
            if (text.Open(name.c_str(), u"rb") != 0) continue;
            const int fileSize = text.GetFileSize();
            char16_t line[64];
            int length = 0, total = 0;
            for (int rc; (rc = text.Read(line, sizeof(line), &length)) == 0 && total < (1 << 20);) total += length;
            if (fileSize < 0) __builtin_trap();
        }
    }
    manager->Destroy();
    return 0;
}
