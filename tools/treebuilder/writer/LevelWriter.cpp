#include "LevelWriter.h"

#include <cstring>
#include <system_error>
#include <vector>

#include "AudioWriter.h"
#include "PackageWriter.h"
#include "TerrainWriter.h"
#include "PlatformPath.h"
#include "actors/KAudioActor.h"
#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "files/KSystemConfig.h"
#include "particles/KEmitterActor.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KSkyBox.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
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

// Paints the terrain cell under (x, y) with a paint material: the cell (and
// its render entries) takes the section's slot of that paint, a new slot
// when the section has none yet. False when no section holds the point.
bool SampleLevelPaintCell(KTerrain* terrain, float x, float y, uint16_t paint) {
    for (KTerrainSection& section : terrain->m_Sections) {
        const int32_t step = section.m_nStep;
        if (step <= 0 || x < float(section.m_nOriginX) || y < float(section.m_nOriginY) ||
            x >= float(section.m_nOriginX + section.m_nWidth) || y >= float(section.m_nOriginY + section.m_nHeight))
            continue;
        const int32_t column = int32_t(x - float(section.m_nOriginX)) / step;
        const int32_t row = int32_t(y - float(section.m_nOriginY)) / step;
        const int32_t cell = row * section.CellsPerRow() + column;
        if (cell < 0 || cell >= section.m_vecCell.Count()) return false;
        int32_t slot = 0;
        while (slot < section.m_vecwSlotPaint.Count() && section.m_vecwSlotPaint[slot] != paint) ++slot;
        if (slot == section.m_vecwSlotPaint.Count()) {
            section.m_vecwSlotPaint.PushBack(paint);
            KMaterialProperity* material = CreateMaterialProperity();
            if (material) material->SetFullPkgName(CTerrainMaterialRiri::Instance()->GetTerrainMaterialName(paint));
            section.m_vecpSlotMaterial.PushBack(material);
        }
        section.m_vecCell[cell].nSlot = slot;
        for (STerrainRenderEntry& entry : section.m_vecRenderList)
            if (entry.nCell == cell) entry.nSlot = slot;
        section.ReBuildSectionRenderInfo();
        return true;
    }
    return false;
}

// A named static mesh actor showing the mesh with its own materials (the
// resource manager must read the sample packages, or the actor is saved as
// the placeholder).
KStaticMeshActor* SampleLevelMesh(KLevelBase* level, const char16_t* name, const char16_t* mesh, float x, float y,
                                  float z) {
    auto* actor = static_cast<KStaticMeshActor*>(
        level->SpawnKActor(KRUNTIME_CLASS(KStaticMeshActor), KVector3{x, y, z}, KRotation{}, 1, 1, 0));
    if (!actor) return nullptr;
    actor->SetActorName(KBasicString(name));
    actor->m_strMeshResProp = KBasicString(mesh);
    // Without a resource manager only the name is kept (the map then saves
    // the placeholder in the actor's place).
    if (CResourceManager::Exists()) actor->SetMeshData(KBasicString(mesh), 0);
    return actor;
}

// A reflected member of an object, found through the property registry the
// way an editing tool finds it; null when the class does not register it
// with that type.
template <class T>
T* SampleLevelMember(KObject* object, int32_t type, const char16_t* member) {
    if (!object || !CClassPropertiesRiri::Exists()) return nullptr;
    SClassVarInfo* var = CClassPropertiesRiri::Instance()->GetVarStructByName(
        object->GetRuntimeClass()->m_pszClassName, member);
    if (!var || var->m_nType != type) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + var->m_nOffset);
}

// The game's level-editing records, when the program holds the game's
// classes (the tree builder does; the engine's own tests do not): a patrol
// path with three nodes, a monster master under its editor's name and an NPC.
// They are made and filled as an editing tool does, by class name and
// through the property registry, so this writer needs none of the game's
// headers. Nothing is added unless all of them can be.
void SampleLevelGameRecords(KLevelBase* level) {
    KRuntimeClass* pathClass = KRuntimeClass::FindKRuntimeClass(u"KNPCPath");
    KRuntimeClass* nodeClass = KRuntimeClass::FindKRuntimeClass(u"KPathNode");
    KRuntimeClass* masterClass = KRuntimeClass::FindKRuntimeClass(u"KMonsterMaster");
    KRuntimeClass* npcClass = KRuntimeClass::FindKRuntimeClass(u"KNPCBase");
    bool pathIsMesh = false;
    for (KRuntimeClass* c = pathClass; c; c = c->m_pBaseClass) pathIsMesh = pathIsMesh || c == KRUNTIME_CLASS(KStaticMeshActor);
    if (!pathClass || !nodeClass || !masterClass || !npcClass || !pathIsMesh || !CClassPropertiesRiri::Exists() ||
        !CClassPropertiesRiri::Instance()->GetVarStructByName(u"KNPCPath", u"m_vecpPathNode"))
        return;
    KActor* path = level->SpawnKActor(pathClass, KVector3{kSamplePathX, kSamplePathY, 0.0f}, KRotation{}, 1, 1, 0);
    KActor* master =
        level->SpawnKActor(masterClass, KVector3{kSampleMasterX, kSampleMasterY, 0.0f}, KRotation{}, 1, 1, 0);
    KActor* npc = level->SpawnKActor(npcClass, KVector3{kSampleMasterX, kSampleMasterY + 20.0f, 0.0f}, KRotation{},
                                     1, 1, 0);
    if (!path || !master || !npc) return;
    path->SetActorName(KBasicString(kSamplePathName));
    master->SetActorName(KBasicString(kSampleMasterName));
    npc->SetActorName(KBasicString(kSampleNPCName));
    if (int32_t* id = SampleLevelMember<int32_t>(path, CLASSVAR_INT, u"m_nPathID")) *id = kSamplePathID;
    if (int32_t* id = SampleLevelMember<int32_t>(npc, CLASSVAR_INT, u"m_nNPCID")) *id = kSampleNPCID;
    if (int32_t* id = SampleLevelMember<int32_t>(master, CLASSVAR_INT, u"m_nNPCID")) *id = kSampleNPCID;
    auto* nodes = SampleLevelMember<KVector<KObject*>>(path, CLASSVAR_OBJECTVECTOR, u"m_vecpPathNode");
    if (!nodes) return;
    for (int i = 0; i < 3; ++i) {
        KObject* node = KObject::CreateObject(nodeClass);
        auto* at = SampleLevelMember<KVector3>(node, CLASSVAR_VECTOR3, u"m_vPathNode");
        if (!node || !at) continue;
        *at = KVector3{kSamplePathX + 20.0f * float(i), kSamplePathY + 10.0f * float(i), 0.0f};
        nodes->PushBack(node);
    }
}

}  // namespace

void NameSampleSky(KLevelBase* level) {
    // The sky's layers on with the two domes' materials, whether or not the
    // builder finds the tree's sky meshes (the scenery switch and its
    // attributes follow the scenery mesh wherever the map is loaded). A
    // level written without them keeps empty names in its record, and the
    // loaded sky asks for a material of no name every frame it draws.
    if (KSkyBox* sky = level ? level->m_pSkyBox : nullptr) {
        sky->m_bUseStar = sky->m_bUseAtmosphere = sky->m_bUseSunMoon = 1;
        sky->m_strStarMaterialName = u"SKY.STARS";
        sky->m_strAtmosphereMaterialName = u"SKY.ATMOSPHERE";
    }
}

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

    NameSampleSky(level);
    // Holes: a 2 x 2 block of cells painted with the hole material, inside
    // the grid's unwalkable block, between the client's first camera and
    // the map's centre.
    // (A code book without the hole element gets no holes.)
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    if (book->GetElementIndexID(KBasicString(kSampleHoleElement)) != CTerrainMaterialRiri::kNoElement) {
        const uint16_t hole = book->GetMaterialIndexID(KBasicString(kSampleHoleElement));
        for (float y = kSampleHoleFirst; y < kSampleHoleFirst + 2.0f * kSampleLevelTile; y += kSampleLevelTile)
            for (float x = kSampleHoleFirst; x < kSampleHoleFirst + 2.0f * kSampleLevelTile; x += kSampleLevelTile)
                SampleLevelPaintCell(terrain, x + 1.0f, y + 1.0f, hole);
    }

    SampleLevelSpawn(level, KRUNTIME_CLASS(KActor), -40.0f, -40.0f);
    SampleLevelSpawn(level, KRUNTIME_CLASS(KActor), 40.0f, -40.0f);

    // The two-material box (one side translucent), a second box drawn after
    // every other actor (post-render), and a water surface in front of them
    // mirroring both.
    SampleLevelMesh(level, kSampleBoxName, u"STATICMESH5000.BOX", 30.0f, 10.0f, 10.0f);
    if (KStaticMeshActor* late = SampleLevelMesh(level, kSamplePostRenderName, u"STATICMESH5000.BOX", 10.0f, 30.0f, 10.0f))
        late->m_bIsPostRender = 1;
    if (KStaticMeshActor* water = SampleLevelMesh(level, kSampleWaterName, u"STATICMESH5000.SHINE", -10.0f, -10.0f, 1.0f)) {
        water->m_bUseWaterEffect = 1;
        KMeshActor::UseWaterCallBack(water);
        if (KWaterPropData* w = water->m_pWaterProp) {
            w->m_oBaseColor = KColor(255, 20, 60, 90);
            w->m_fPlaneZ = 1.0f;
            KBasicString mirrored(kSampleBoxName);
            mirrored += u",";
            mirrored += kSamplePostRenderName;
            w->m_strMirrorActorNameList = mirrored;
        }
    }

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
    // The ghosts' scene path "Path1": five nodes along the south of the
    // unwalkable block, two seconds apart (the fisher walks it, the band
    // beside it dances on it).
    if (auto* path = static_cast<KScenePath*>(SampleLevelSpawn(level, KRUNTIME_CLASS(KScenePath), -60.0f, -150.0f))) {
        path->SetActorName(KBasicString(u"Path1"));
        path->m_eControllType = KScenePath::CONTROLL_ACTOR;
        const float nodes[5][2] = {{-60.0f, -150.0f}, {-20.0f, -160.0f}, {20.0f, -160.0f}, {60.0f, -150.0f},
                                   {100.0f, -140.0f}};
        for (const auto& xy : nodes) {
            auto* node =
                static_cast<KScenePathControlNode*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePathControlNode)));
            if (!node) continue;
            node->m_Pos = KVector3{xy[0], xy[1], 0.0f};
            node->m_fTime = 2.0f;
            path->m_vecControlNode.PushBack(node);
        }
        path->CalculateLength();
    }
    // The sample warp: carrier point kSampleWarpPointName west of the spawn
    // point, into the next map at kSampleWarpTargetName (saving the map
    // writes its row of the carrier-point table).
    if (auto* warp = static_cast<KCarrierPoint*>(
            SampleLevelSpawn(level, KRUNTIME_CLASS(KCarrierPoint), kSampleWarpX, kSampleWarpY))) {
        warp->m_strCarrierPointName = kSampleWarpPointName;
        warp->m_strToCarrierPointName = kSampleWarpTargetName;
        warp->m_strCarrierEffectName = u"WARP.EFFECT";
        warp->m_bCollision = 1;  // a walk through it touches it
        warp->SetBounding();
    }
    SampleLevelGameRecords(level);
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
    return WriteLevel(treeRoot, kSampleLevelName, &FillSampleLevel, true, error);
}

}  // namespace LevelWriter

namespace LevelWriter {

int FillLoginLevel(KLevelBase* level) {
    if (!level) return -1;
    if (level->NewTerrain(KBasicString(kLoginLevelName), 16, 256, 256, KBasicString(u"Grass")) != 0 ||
        !level->m_pTerrain)
        return -1;
    NameSampleSky(level);
    return 0;
}

bool WriteLoginLevel(const std::filesystem::path& treeRoot, std::string* error) {
    return WriteLevel(treeRoot, kLoginLevelName, &FillLoginLevel, false, error);
}

}  // namespace LevelWriter

namespace LevelWriter {

int FillLargeLevel(KLevelBase* level) {
    if (!level) return -1;
    if (level->NewTerrain(KBasicString(kLargeLevelName), 64, kLargeLevelSize, kLargeLevelSize, KBasicString(u"Grass")) != 0 ||
        !level->m_pTerrain)
        return -1;
    NameSampleSky(level);
    return 0;
}

bool WriteLargeLevel(const std::filesystem::path& treeRoot, std::string* error) {
    return WriteLevel(treeRoot, kLargeLevelName, &FillLargeLevel, false, error);
}

}  // namespace LevelWriter

namespace LevelWriter {

int FillTutorialLevel(KLevelBase* level) {
    if (!level) return -1;
    if (level->NewTerrain(KBasicString(kTutorialLevelName), 16, 512, 512, KBasicString(u"Grass")) != 0 ||
        !level->m_pTerrain)
        return -1;
    NameSampleSky(level);
    // The whole field is open ground: the walking lesson's keys and the
    // ground clicks need walkable cells (a terrain without its grid has
    // none), and no cell is a safe area.
    KTerrain* terrain = level->m_pTerrain;
    const int32_t cells = terrain->WalkableColumns() * terrain->WalkableRows();
    terrain->m_vecWalkableGrid.Resize(cells);
    std::memset(terrain->m_vecWalkableGrid.GetData(), kTutorialWalkableCell, size_t(cells));
    terrain->m_vecSafeGrid.Resize(cells);
    std::memset(terrain->m_vecSafeGrid.GetData(), 0, size_t(cells));
    return 0;
}

bool WriteTutorialLevel(const std::filesystem::path& treeRoot, std::string* error) {
    return WriteLevel(treeRoot, kTutorialLevelName, &FillTutorialLevel, false, error);
}

}  // namespace LevelWriter
