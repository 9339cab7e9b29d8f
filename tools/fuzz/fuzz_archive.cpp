// Archive blocks, strings and catalogues are outside input. Any bytes must
// be read or refused without an out-of-bounds access; the only exception
// allowed is the engine's fatal error for an over-long string.
//
// Input: one control byte, then the file. Control bit 0: version 5000
// (Lzma86 blocks) instead of 4999; bit 1: read a package catalogue and its
// blocks instead of one whole-file block; bit 2: also decode the file as a
// bare Lzma86 stream. The remaining bits seed the order of the field reads.
#include <cstdio>
#include <cstring>

#include "files/Archive.h"
#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "files/Lzma86.h"

namespace {

// Reads fields from the loaded block (or the file) until nothing is left.
void ReadFields(CKArchive& archive, uint32_t seed) {
    int failures = 0;
    for (int step = 0; step < 256 && failures < 8; ++step) {
        seed = seed * 1103515245u + 12345u;
        bool ok = false;
        switch ((seed >> 16) % 5) {
            case 0: {
                uint32_t v;
                ok = archive.LoadU32(v);
                break;
            }
            case 1: {
                float f;
                ok = archive.LoadF32(f);
                break;
            }
            case 2: {
                KBasicString s;
                try {
                    ok = archive.KWStringLoad(s) == 0;
                } catch (const char16_t*) {
                    ResetExceptionHistory();
                }
                if (ok && s.Length() >= ARCHIVE_MAX_STRING_SIZE) __builtin_trap();
                break;
            }
            case 3: {
                uint8_t buf[300];
                const int n = int((seed >> 8) % sizeof(buf));
                const int got = archive.SerializeLoad(buf, n);
                if (got < 0 || got > n) __builtin_trap();
                ok = got > 0;
                break;
            }
            default: {
                uint16_t v;
                ok = archive.LoadU16(v);
            }
        }
        failures = ok ? 0 : failures + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace GameTreeWriter;
    ArchiveBlock block;
    block.U32(3).String(u"name").F32(0.5f).String(u"").U16(9);
    std::vector<Bytes> seeds;
    for (int32_t version : {4999, 5000}) {
        const uint8_t v = version >= 5000 ? 1 : 0;
        seeds.push_back(FileFuzz::Prefixed(uint8_t(v | 2), BuildArchivePackage(version, {{u"A", block.bytes()}, {u"B", Bytes(70, 1)}})));
        seeds.push_back(FileFuzz::Prefixed(v, EncodeArchiveBlock(version, block.bytes())));
    }
    seeds.push_back(FileFuzz::Prefixed(4 | 1, EncodeArchiveBlock(5000, Bytes(500, 'z'))));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t control = data[0];
    const int32_t version = (control & 1) ? 5000 : 4999;
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;

    if (control & 4) {
        std::vector<uint8_t> out;
        if (Lzma86_DecodeToVector(file, fileSize, 1 << 24, out) == 0) {
            uint64_t announced = 0;
            if (Lzma86_GetUnpackSize(file, fileSize, &announced) != 0 || announced != out.size()) __builtin_trap();
        }
    }

    std::FILE* f = fmemopen(const_cast<uint8_t*>(file), fileSize, "rb");
    if (!f) return 0;
    CKArchive archive;
    archive.Attach(version, CKArchive::MODE_LOAD, f);
    const uint32_t seed = control >> 3;
    if (control & 2) {
        std::vector<SArchiveCatalogRecord> records;
        int32_t count = 0, fileVersion = 0;
        if (CArchiveManager::GetArchiveCatalog(f, records, &count, &fileVersion) == 0) {
            if (size_t(count) != records.size()) __builtin_trap();
            for (const SArchiveCatalogRecord& r : records) {
                if (r.szName[ARCHIVE_CATALOG_NAME_UNITS - 1] != 0) __builtin_trap();
                if (archive.Seek(int32_t(r.dwBlockOffset)) != 0) continue;
                archive.m_nBlockSize = int32_t(r.dwBlockSize);
                if (archive.ReadBlock() == 0) ReadFields(archive, seed);
                archive.FreeBlock();
            }
        }
    } else {
        archive.m_nBlockSize = int32_t(fileSize);
        if (archive.ReadBlock() == 0) {
            ReadFields(archive, seed);
        } else {
            std::fseek(f, 0, SEEK_SET);
            ReadFields(archive, seed);  // straight from the file
        }
    }
    archive.Close();
    return 0;
}
