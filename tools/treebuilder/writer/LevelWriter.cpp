#include "LevelWriter.h"

#include <cstring>
#include <system_error>
#include <vector>

#include "AudioWriter.h"
#include "PackageWriter.h"
#include "TerrainWriter.h"
#include "PlatformPath.h"
#include "actors/KTriggerActor.h"
#include "audio/KAudioActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "files/KSystemConfig.h"
#include "particles/KEmitterActor.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KSkyBox.h"
#include "scene/TerrainMaterialRiri.h"

namespace LevelWriter {

namespace {

constexpr int32_t kSampleLevelSize = 512;
constexpr int32_t kSampleLevelTile = 16;
constexpr int32_t kSampleLevelTimeScale = 48;  // what a loaded map's day runs at

KActor* SampleLevelSpawn(KLevelBase* level, KRuntimeClass* actorClass, float x, float y) {
    return level->SpawnKActor(actorClass, KVector3{x, y, 0.0f}, KRotation{}, 1, 1, 0);
}

// Two plain actors become the targets of the trigger.
void SampleLevelTargets(KLevelBase* level, KActor* trigger, float x, float y) {
    for (int i = 0; i < 2; ++i) {
        KActor* target = SampleLevelSpawn(level, KRUNTIME_CLASS(KActor), x + 8.0f * float(i + 1), y);
        auto* data = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        if (!target || !data) continue;
        data->m_strActorName = target->m_ActorName;
        data->m_pTargetActor = target;
        trigger->m_vecpTriggerActorData.PushBack(data);
    }
}

}  // namespace

int FillSampleLevel(KLevelBase* level) {
    if (!level) return -1;
    if (level->NewTerrain(KBasicString(kSampleLevelName), kSampleLevelTile, kSampleLevelSize, kSampleLevelSize,
                          KBasicString(u"Grass")) != 0 ||
        !level->m_pTerrain)
        return -1;
    // A loaded map keeps the controller's own time scale, not the record's:
    // the sample stores the one it will run at.
    if (level->m_pWeatherController) level->m_pWeatherController->m_nTimeScale = kSampleLevelTimeScale;
    // The walkable grid (a block, a wall with a one-cell corridor) and the
    // safe area of the tree's sample map; SaveMap writes them into the map
    // and into its "-map.dat" and "-SafeGrid.dat".
    KTerrain* terrain = level->m_pTerrain;
    const GameTreeWriter::Bytes walkable = GameTreeWriter::SampleWalkableGrid();
    const GameTreeWriter::Bytes safe = GameTreeWriter::SampleSafeGrid();
    const int32_t cells = (kSampleLevelSize / 4) * (kSampleLevelSize / 4);
    if (int32_t(walkable.size()) != cells || int32_t(safe.size()) != cells) return -1;
    terrain->m_vecWalkableGrid.Resize(cells);
    std::memcpy(terrain->m_vecWalkableGrid.GetData(), walkable.data(), walkable.size());
    terrain->m_vecSafeGrid.Resize(cells);
    std::memcpy(terrain->m_vecSafeGrid.GetData(), safe.data(), safe.size());

    // The sky's layers on with the two domes' materials, whether or not the
    // builder finds the tree's sky meshes (the scenery switch and its
    // attributes follow the scenery mesh wherever the map is loaded).
    if (KSkyBox* sky = level->m_pSkyBox) {
        sky->m_bUseStar = sky->m_bUseAtmosphere = sky->m_bUseSunMoon = 1;
        sky->m_strStarMaterialName = u"SKY.STARS";
        sky->m_strAtmosphereMaterialName = u"SKY.ATMOSPHERE";
    }
    SampleLevelSpawn(level, KRUNTIME_CLASS(KActor), -40.0f, -40.0f);
    SampleLevelSpawn(level, KRUNTIME_CLASS(KActor), 40.0f, -40.0f);

    auto* area = static_cast<KAreaTriggerActor*>(SampleLevelSpawn(level, KRUNTIME_CLASS(KAreaTriggerActor), 0.0f, 60.0f));
    if (area) {
        area->m_vSize = KVector3{16.0f, 16.0f, 8.0f};
        area->SetBounding();
        SampleLevelTargets(level, area, 0.0f, 80.0f);
    }
    auto* countDown =
        static_cast<KTimerTriggerActor*>(SampleLevelSpawn(level, KRUNTIME_CLASS(KTimerTriggerActor), 60.0f, 0.0f));
    if (countDown) {
        countDown->m_byTimerType = KTimerTriggerActor::eCountDown;
        countDown->m_duCountDownTime = 5.0;
        countDown->m_bEnable = 1;
        SampleLevelTargets(level, countDown, 60.0f, 20.0f);
    }
    auto* hour = static_cast<KTimerTriggerActor*>(SampleLevelSpawn(level, KRUNTIME_CLASS(KTimerTriggerActor), -60.0f, 0.0f));
    if (hour) {
        hour->m_byTimerType = KTimerTriggerActor::eGameHour;
        hour->m_duGameAlarmTime = 6.0;
        hour->m_bEnable = 1;
        SampleLevelTargets(level, hour, -60.0f, 20.0f);
    }

    const AudioWriter::AudioActorRecord sound = AudioWriter::SampleAudioActor();
    if (auto* audio = static_cast<KAudioActor*>(SampleLevelSpawn(level, KRUNTIME_CLASS(KAudioActor), 0.0f, -60.0f))) {
        for (int i = 0; i < 6; ++i) audio->m_strSoundsName[i] = KBasicString(std::u16string_view(sound.lists[i]));
        audio->m_bLooping = sound.looping;
        audio->m_duDuration = sound.duration;
        audio->m_nIntervalTime = sound.interval;
        audio->m_nIntervalTolerance = sound.tolerance;
        audio->m_oAudioInfo.fMaxDistance = sound.maxDistance;
        audio->m_oAudioInfo.fMinDistance = sound.minDistance;
    }
    // An emitter playing the tree's sample particle package; its record part
    // is the package name (PackageWriter::EmitterActorBlock).
    if (auto* emitter =
            static_cast<KEmitterActor*>(SampleLevelSpawn(level, KRUNTIME_CLASS(KEmitterActor), -60.0f, -60.0f)))
        emitter->m_strPackageName = KBasicString(std::u16string_view(PackageWriter::SampleEmitterActorPackage()));
    return 0;
}

bool WriteLevel(const std::filesystem::path& treeRoot, const char16_t* name, int (*fill)(KLevelBase*),
                bool withResources, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::string levelName(std::u16string_view(name).begin(), std::u16string_view(name).end());
    const std::filesystem::path previousFolder = Platform::GetGameFolder();
    Platform::SetGameFolder(treeRoot / "Game");
    if (!KObject::IsSystemUp()) {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
    }
    KSystemConfig::Instance()->m_pszMatCodeBookPath = u"..\\RiriData\\ClientSide1\\MatCodeBook\\";
    // Mesh actors' records need their meshes loaded.
    const bool ownManager = withResources && !CResourceManager::Exists();
    bool ok = false;
    bool noCodeBook = false;
    KLevel* previousLevel = g_pActiveLevel;
    try {
        if (ownManager) CResourceManager::Instance()->Init();
        if (CTerrainMaterialRiri::Instance()->OpenMaterialCodeBook(KBasicString(u"TERRAIN")) != 0) {
            noCodeBook = true;
        } else if (auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)))) {
            g_pActiveLevel = level;
            ok = fill(level) == 0 && level->SaveMap(KBasicString(name), 1) == 0;
            level->Destroy();
        }
    } catch (const char16_t*) {
        ok = false;
    }
    g_pActiveLevel = previousLevel;
    KObject::RoutineWork(60.0);
    if (ownManager && CResourceManager::Exists()) {
        try {
            CResourceManager::Instance()->ReleaseAllResources();
            CResourceManager::Instance()->PreDestroy();
            CResourceManager::Instance()->Destroy();
        } catch (const char16_t*) {
            ok = false;
        }
    }
    Platform::SetGameFolder(previousFolder);
    if (noCodeBook) return fail("cannot read the tree's terrain code book");
    if (!ok) return fail("cannot write the level " + levelName);
    // Saving the map wrote its safe grid and the carrier-point table into
    // RiriData/, which a packed tree reads from its pack: pack it again.
    std::error_code ec;
    if (std::filesystem::exists(treeRoot / "RiriData_pak", ec)) {
        const std::vector<GameTreeWriter::DataPackSource> entries =
            GameTreeWriter::CollectDataPackFolder(treeRoot / "RiriData", "..\\RiriData\\");
        if (entries.empty() || !GameTreeWriter::WriteDataPack(treeRoot / "RiriData_pak", entries))
            return fail("cannot write RiriData_pak again after the level " + levelName);
    }
    return true;
}

bool WriteSampleLevel(const std::filesystem::path& treeRoot, std::string* error) {
    return WriteLevel(treeRoot, kSampleLevelName, &FillSampleLevel, false, error);
}

}  // namespace LevelWriter
