// Loading the sample map (KLevelBase::LoadMap of "S000R000": the file read,
// its Lzma86 block decoded, terrain, weather, sky, twelve actors and the
// collision heights), against the reference of reading and decoding the same
// file's block alone. The ratio says how much of a map load the block's
// decode is; it is reported, without a target.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchRatio.h"
#include "LevelWriter.h"
#include "PlatformPath.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

// A scratch game folder holding the sample map, written once.
bool LevelMapBenchSetUp() {
    static const bool ready = [] {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvans_bench_levelmap_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(root / "Game", ec);
        Platform::SetGameFolder(root / "Game");
        auto* grass = new KMatCodeBook;
        grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        grass->A.Element = u"Grass";
        grass->A.Group = u"Ground";
        CTerrainMaterialRiri::Instance()->AddTexture(grass);
        auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        const bool ok = LevelWriter::FillSampleLevel(level) == 0 &&
                        level->SaveMap(KBasicString(LevelWriter::kSampleLevelName), 1) == 0;
        level->Destroy();
        g_pActiveLevel = nullptr;
        return ok;
    }();
    return ready;
}

void LevelMap_LoadSample(benchmark::State& state) {
    if (!LevelMapBenchSetUp()) {
        state.SkipWithError("the sample map could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        state.ResumeTiming();
        benchmark::DoNotOptimize(level->LoadMap(KBasicString(LevelWriter::kSampleLevelName)));
        state.PauseTiming();
        level->Destroy();
        g_pActiveLevel = nullptr;
        KObject::RoutineWork(11.0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(LevelMap_LoadSample)->Unit(benchmark::kMillisecond);

void Archive_DecodeSampleBlock(benchmark::State& state) {
    if (!LevelMapBenchSetUp()) {
        state.SkipWithError("the sample map could not be written");
        return;
    }
    for (auto _ : state) {
        const int rc = CArchiveManager::Instance()->Open(ARCHIVE_SCENE, LevelWriter::kSampleLevelName, [](CKArchive* a) {
            uint32_t key = 0;
            if (!a->LoadU32(key) || a->ReadBlock() != 0) return -1;
            benchmark::DoNotOptimize(a->GetBlock());
            return 0;
        });
        benchmark::DoNotOptimize(rc);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Archive_DecodeSampleBlock)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"LevelMap_LoadSample", "Archive_DecodeSampleBlock", 0.0}});
}
