// Resource loading throughput: a set of sound packages loaded through the
// resource manager's twenty loader threads (request, despatch, build)
// against one thread reading and decoding the same archives block by block.
//
// Blocks of version 5000 packages are Lzma86 and decode side by side, one
// per hardware thread at most; version 4999 packages store blocks as they
// are, so there the loaders' reads race the main thread's despatch, which
// builds every sound. Bytes per second count the decoded block bytes. The
// ratios compare the loaders with the one thread at the same version: the
// thread reading every block into the one buffer it frees again (the
// targets), and the thread keeping every block it read, as loads do (so its
// blocks land in memory that is not in the cache; reported). Loads of
// stored blocks serve them from a mapping of the package file; the same
// loads with the loaders reading every block into memory of its own are
// reported beside them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/Archive.h"
#include "core/ClassPropertiesRiri.h"
#include "GameTreeWriter.h"
#include "core/KObject.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "resources/ResourceManager.h"

#include "BenchRatio.h"

namespace {

constexpr int kPackages = 4;
constexpr int kObjectsPerPackage = 32;
constexpr size_t kObjectBytes = 48 * 1024;

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string PackageName(int version, int p) { return std::string("B").append(std::to_string(version)) + "_" + std::to_string(p); }
std::string ObjectName(int o) { return std::string("O").append(std::to_string(o)); }

// Sample-like bytes: a small alphabet with runs, so LZMA has work to do.
GameTreeWriter::Bytes SampleBytes(uint32_t seed) {
    GameTreeWriter::Bytes bytes(kObjectBytes);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = uint8_t((x >> 16) % 24 + ((i / 64) % 4) * 8);
    }
    return bytes;
}

// The sound record: head (package, object, size), length, three parameters,
// the 18-byte wave format, then size bytes of samples.
GameTreeWriter::Bytes SoundRecord(const std::string& package, const std::string& object, uint32_t seed) {
    const GameTreeWriter::Bytes samples = SampleBytes(seed);
    GameTreeWriter::ArchiveBlock block;
    block.String(Widen(package)).String(Widen(object)).U32(uint32_t(samples.size()));
    block.F32(1.0f).F32(1.0f).F32(1000.0f).F32(100.0f);
    block.U16(1).U16(1).U32(22050).U32(22050).U16(1).U16(8).U16(0);
    block.Raw(samples.data(), samples.size());
    return block.bytes();
}

// The game tree with both package sets, written once per process.
class BenchTree {
public:
    static BenchTree& Get() {
        static BenchTree tree;
        return tree;
    }
    std::filesystem::path root;
    uint64_t bytesPerSet = 0;

private:
    BenchTree() {
        root = std::filesystem::temp_directory_path() / ("korvans_bench_resources_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Game");
        for (int version : {4999, 5000}) {
            for (int p = 0; p < kPackages; ++p) {
                std::vector<GameTreeWriter::ArchiveObject> objects;
                for (int o = 0; o < kObjectsPerPackage; ++o)
                    objects.push_back({Widen(ObjectName(o)),
                                       SoundRecord(PackageName(version, p), ObjectName(o), uint32_t(p * 1000 + o))});
                GameTreeWriter::WriteFileBytes(
                    PackageWriter::PackagePath(root, eResKind_Sound, Widen(PackageName(version, p))),
                    GameTreeWriter::BuildArchivePackage(version, objects));
            }
        }
        bytesPerSet = uint64_t(kPackages) * kObjectsPerPackage * SoundRecord("X", "Y", 0).size();
        Platform::SetGameFolder(root / "Game");
    }
    ~BenchTree() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

template <bool kMapStored>
void LoadThroughLoaderThreads(benchmark::State& state) {
    const int version = int(state.range(0));
    BenchTree& tree = BenchTree::Get();
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    CResourceManager* manager = CResourceManager::Instance();
    manager->Init();
    manager->SetMapStoredPackages(kMapStored);
    CResourceHashTable* table = manager->GetResourceHashTable(eResKind_Sound);
    for (auto _ : state) {
        for (int p = 0; p < kPackages; ++p) {
            const KBasicString package(Widen(PackageName(version, p)).c_str());
            for (int o = 0; o < kObjectsPerPackage; ++o) {
                uint32_t id = 0;
                manager->RequestResource(package, Widen(ObjectName(o)).c_str(), eResKind_Sound, id);
            }
        }
        if (manager->FlushPendingLoads(60000) != 0) state.SkipWithError("loads did not finish");
        if (table->GetObjectCount() != uint32_t(kPackages * kObjectsPerPackage)) state.SkipWithError("objects missing");
        state.PauseTiming();
        manager->ReleaseAllResources(true);
        KObject::RoutineWork(11.0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tree.bytesPerSet));
    manager->PreDestroy();
    manager->Destroy();
    CArchiveManager::Destroy();
    KObject::SystemStaticDestroy();
    CClassPropertiesRiri::Destroy();
    KObject::SetSystemUp(false);
}

template <bool kKeep>
void ReadArchivesOnOneThread(benchmark::State& state) {
    const int version = int(state.range(0));
    std::vector<KBlockPtr> kept;
    BenchTree& tree = BenchTree::Get();
    CArchiveManager* archives = CArchiveManager::Instance();
    CKArchive archive;
    uint64_t checksum = 0;
    for (auto _ : state) {
        for (int p = 0; p < kPackages; ++p) {
            const std::u16string package = Widen(PackageName(version, p));
            std::FILE* file = archives->GetFileHandle(ARCHIVE_SOUND, package.c_str(), false);
            std::vector<SArchiveCatalogRecord> records;
            int32_t count = 0, fileVersion = 0;
            if (!file || CArchiveManager::GetArchiveCatalog(file, records, &count, &fileVersion) != 0) {
                state.SkipWithError("cannot read the catalogue");
                if (file) std::fclose(file);
                break;
            }
            archive.Attach(fileVersion, CKArchive::MODE_LOAD, file);
            for (const SArchiveCatalogRecord& r : records) {
                archive.Seek(int32_t(r.dwBlockOffset));
                archive.m_nBlockSize = int32_t(r.dwBlockSize);
                if (archive.ReadBlock() != 0) {
                    state.SkipWithError("cannot read a block");
                    break;
                }
                checksum += archive.GetBlock()[archive.GetBlockSize() - 1];
                if (kKeep) kept.push_back(archive.DetachBlock());
                else archive.FreeBlock();
            }
            archive.Close();
        }
        if (kKeep) {
            state.PauseTiming();
            kept.clear();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tree.bytesPerSet));
    CArchiveManager::Destroy();
}

void BM_LoadThroughLoaderThreads(benchmark::State& state) { LoadThroughLoaderThreads<true>(state); }
void BM_LoadThroughLoaderThreadsReading(benchmark::State& state) { LoadThroughLoaderThreads<false>(state); }
void BM_ReadArchivesOnOneThread(benchmark::State& state) { ReadArchivesOnOneThread<false>(state); }
void BM_ReadArchivesKeepingBlocks(benchmark::State& state) { ReadArchivesOnOneThread<true>(state); }

}  // namespace

BENCHMARK(BM_ReadArchivesKeepingBlocks)->Arg(4999)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadThroughLoaderThreads)->Arg(4999)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadThroughLoaderThreadsReading)->Arg(4999)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadArchivesOnOneThread)->Arg(4999)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"BM_LoadThroughLoaderThreads/4999/real_time",
                                "BM_ReadArchivesOnOneThread/4999/real_time", 1.5},
                               {"BM_LoadThroughLoaderThreads/5000/real_time",
                                "BM_ReadArchivesOnOneThread/5000/real_time", 2.5},
                               {"BM_LoadThroughLoaderThreads/4999/real_time",
                                "BM_ReadArchivesKeepingBlocks/4999/real_time", 0.0},
                               {"BM_LoadThroughLoaderThreads/5000/real_time",
                                "BM_ReadArchivesKeepingBlocks/5000/real_time", 0.0},
                               {"BM_LoadThroughLoaderThreadsReading/4999/real_time",
                                "BM_ReadArchivesOnOneThread/4999/real_time", 0.0},
                           });
}
