// A level's map file is outside input: any bytes given as a scene archive
// must load or be refused (-1 and a log line), never fatal and never with a
// read past the block. The input is the whole file: the scene key (below
// 5000 the block is stored as it is, from 5000 it is Lzma86), then the
// block. What loads is whole: its collision heights fit the terrain.
#include <cstring>
#include <filesystem>
#include <vector>

#include "FileFuzzSupport.h"
#include "actors/KAudioActor.h"
#include "actors/KTriggerActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

const std::filesystem::path& LevelFuzzRoot() { return FileFuzz::ScratchRoot("levelmap"); }

KLevel* LevelFuzzActiveLevel() {
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    g_pActiveLevel = level;
    return level;
}

void LevelFuzzDone(KLevel* level) {
    if (level && !level->IsDestroyed()) level->Destroy();
    g_pActiveLevel = nullptr;
    KObject::RoutineWork(11.0);
}

// A small map of every record kind the reader meets: a 128 x 128 terrain,
// the default weather and sky, a plain actor, an area trigger with a target,
// a timer and a sound actor, and the collision heights.
GameTreeWriter::Bytes LevelFuzzSampleFile() {
    KLevel* level = LevelFuzzActiveLevel();
    GameTreeWriter::Bytes file;
    if (level && level->NewTerrain(KBasicString(u"FUZZ"), 16, 128, 128, KBasicString(u"Grass")) == 0 &&
        level->m_pTerrain) {
        KActor* target = level->SpawnKActor(KRUNTIME_CLASS(KActor), KVector3{4, 4, 0}, KRotation{}, 1, 1, 0);
        KActor* area = level->SpawnKActor(KRUNTIME_CLASS(KAreaTriggerActor), KVector3{-8, 4, 0}, KRotation{}, 1, 1, 0);
        if (target && area) {
            auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
            data->m_strActorName = target->m_ActorName;
            data->m_pTargetActor = target;
            area->m_vecpTriggerActorData.PushBack(data);
        }
        level->SpawnKActor(KRUNTIME_CLASS(KTimerTriggerActor), KVector3{8, -8, 0}, KRotation{}, 1, 1, 0);
        level->SpawnKActor(KRUNTIME_CLASS(KAudioActor), KVector3{-8, -8, 0}, KRotation{}, 1, 1, 0);
        if (level->SaveMap(KBasicString(u"SEED"), 1) == 0) {
            std::FILE* f = std::fopen((LevelFuzzRoot() / "Archives" / "Scenes" / "SEED.kwsc").c_str(), "rb");
            if (f) {
                uint8_t buffer[4096];
                size_t n;
                while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) file.insert(file.end(), buffer, buffer + n);
                std::fclose(f);
            }
        }
    }
    LevelFuzzDone(level);
    return file;
}

// The same map with its block stored as it is (version 4999).
GameTreeWriter::Bytes LevelFuzzPlain(const GameTreeWriter::Bytes& file) {
    GameTreeWriter::Bytes block;
    FileFuzz::WriteFile(LevelFuzzRoot() / "Archives" / "Scenes" / "SEED.kwsc", file.data(), file.size());
    CArchiveManager::Instance()->Open(ARCHIVE_SCENE, u"SEED", [&](CKArchive* a) {
        uint32_t key = 0;
        if (!a->LoadU32(key) || a->ReadBlock() != 0) return -1;
        block.assign(a->GetBlock(), a->GetBlock() + a->GetBlockSize());
        return 0;
    });
    return GameTreeWriter::BuildArchiveFile(4999, block);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    std::error_code ec;
    std::filesystem::create_directories(LevelFuzzRoot() / "Archives" / "Scenes", ec);
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    auto* grass = new KMatCodeBook;
    grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
    grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
    grass->A.Element = u"Grass";
    grass->A.Group = u"Ground";
    book->AddTexture(grass);
    std::vector<GameTreeWriter::Bytes> seeds;
    const GameTreeWriter::Bytes packed = LevelFuzzSampleFile();
    if (!packed.empty()) {
        const GameTreeWriter::Bytes plain = LevelFuzzPlain(packed);
        seeds.push_back(plain);
        seeds.push_back(packed);
        seeds.push_back(GameTreeWriter::Bytes(plain.begin(), plain.begin() + long(plain.size() / 2)));
    }
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FileFuzz::WriteFile(LevelFuzzRoot() / "Archives" / "Scenes" / "FUZZ.kwsc", data, size);
    KLevel* level = LevelFuzzActiveLevel();
    try {
        const int result = level->LoadMap(KBasicString(u"FUZZ"));
        if (KLevelBase::s_pLoadingLevel) __builtin_trap();
        if (result == 0) {
            const KTerrain* terrain = level->m_pTerrain;
            if (!terrain) __builtin_trap();
            const int32_t heights = level->m_vecnCollisionHeight.Count();
            if (heights != 0 && heights != (terrain->m_nTerrainWidth / 4) * (terrain->m_nTerrainHeight / 4))
                __builtin_trap();
            if (terrain->m_vecWalkableGrid.Count() != (terrain->m_nTerrainWidth / 4) * (terrain->m_nTerrainHeight / 4))
                __builtin_trap();
        }
    } catch (const char16_t*) {
        __builtin_trap();  // damaged data must be refused, not fatal
    }
    LevelFuzzDone(level);
    return 0;
}
