// The level's map file: loading and saving a scene archive, the scene key
// file, the collision height map and the scene-name conversions.
//
// A map file is outside input: the reader bounds every count by the bytes
// left in the block, stops at the first short read or refused string, and
// fails with -1 and one ERROR line naming the fault.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "KByteOrder.h"
#include "PlatformPath.h"
#include "render/KRenderInterface.h"
#include "render/ScreenFace.h"
#include "render/TransitionManager.h"
#include "actors/ResourceHold.h"
#include "resources/ResourceManager.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KSkyBox.h"
#include "scene/KViewport.h"

// Carries the level from LoadMap to LoadMapCallBack, which is handed nothing but the archive.
// LoadMap sets it just before Open and clears it on both the normal and the throwing way out, so
// outside a load it is null and the callback answers -1.
KLevelBase* KLevelBase::s_pLoadingLevel = nullptr;

namespace {

// A floor for the key at save time, applied in SaveMapCallBack. A level with key 0 is raised to 1
// by SaveMap and then to 5000; the next save writes 5001.
constexpr uint32_t kLevelMapMinVersion = 5000;
// Returned by SaveMap when the key file forbids the save, so that a caller can tell this from the
// plain -1 of the other refusals.
constexpr int32_t kLevelMapNoRight = 212;
// SaveScenceKey spells the same folder again, without the trailing separator, when it creates it.
// The two must change together.
constexpr const char16_t* kLevelMapKeyFolder = u"..\\ArchivesKeys\\Scenes\\";
constexpr float kLevelMapFov = 1.047173f;  // 0x3F8609C4
constexpr float kLevelMapNear = 1.0f;
constexpr float kLevelMapFar = 11000.0f;
// Longer than the 4096 units between two start heights, so neighbouring probes overlap by 904
// units and leave no gap between them.
constexpr float kLevelMapProbeReach = 5000.0f;
constexpr int kLevelMapProbeCount = 16;
// Also bounds the collision heights: 65536 / 4 = 16384 cells per side gives 268435456 cells, which
// still fits the int32_t count used to size the array.
constexpr int32_t kLevelMapMaxSize = 65536;  // world units per side
// The smallest class entry: a string of its terminator alone, and a counter.
constexpr int64_t kLevelMapMinClassEntry = 6 + 4;
// The smallest actor record: a class name, the placement (25 bytes) and
// the KActor part's fixed fields.
constexpr int64_t kLevelMapMinActorRecord = 6 + 25 + 6 + 12 + 2 + 4 + 7 + 4;

// Returns -1 itself, so that a reader can log and leave in one statement. The terrain step ignores
// that value, because it passes on the terrain's own error code.
int LevelMapRefuse(const char16_t* why, const KBasicString& detail = KBasicString()) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::LoadMapCallBack refused: %s %s\n", why,
                                        detail);
    return -1;
}

// Follows the base-class chain, so KActor itself and what derives from it pass. A null class gives
// false, which covers a stored name that FindKRuntimeClass does not know.
bool LevelMapIsActorClass(const KRuntimeClass* c) {
    for (; c; c = c->m_pBaseClass)
        if (c == KRUNTIME_CLASS(KActor)) return true;
    return false;
}

// v & (v - 1) clears the lowest set bit: 4096 & 4095 is 0, while 6 & 5 leaves 4. Zero has to be
// excluded by itself, since it would pass the bit test.
bool LevelMapPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// substr shortens itself to the text's length, so a text shorter than the prefix compares unequal
// instead of throwing.
bool LevelMapStartsWith(const KBasicString& text, std::u16string_view prefix) {
    return text.View().substr(0, prefix.size()) == prefix;
}

// A map name becomes one path component of the scene, key and grid paths.
bool LevelMapNameIsSafe(const KBasicString& name, const char16_t* operation) {
    // The three scene key functions below make the same test but refuse without a log line, so a
    // caller that wants the reason logged comes through here first.
    if (Platform::IsSafePathComponent(name.View())) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s: the map name \"%s\" is refused\n", operation,
                                        name);
    return false;
}

// Joins without checking: the callers test the name first. S001R020 becomes
// ..\ArchivesKeys\Scenes\S001R020.key.
KBasicString LevelMapKeyPath(const KBasicString& name) {
    KBasicString path(kLevelMapKeyFolder);
    path += name;
    path += u".key";
    return path;
}

// Cuts toward zero, so -3.7 becomes -3, and saturates at both ends, because converting a float
// outside the range of int32_t is undefined in C++.
int32_t LevelMapTruncHeight(float z) {
    // Only NaN differs from itself. It would fail both range tests below and reach the conversion.
    if (!(z == z)) return 0;
    // 2147483520 is the largest float below 2^31; the next one up no longer fits an int32_t.
    if (z >= 2147483520.0f) return INT32_MAX;
    if (z <= -2147483648.0f) return INT32_MIN;
    return int32_t(z);
}

// Parses exactly "S", three digits, "R", three digits.
int32_t LevelMapParseSceneName(std::u16string_view name) {
    // The length is tested first, so the fixed indices that follow stay inside the view.
    if (name.size() != 8 || name[0] != u'S' || name[4] != u'R') return -1;
    int32_t s = 0, r = 0;
    for (size_t i = 1; i < 8; ++i) {
        if (i == 4) continue;
        if (name[i] < u'0' || name[i] > u'9') return -1;
        // Digits 1 to 3 add up in s, digits 5 to 7 in r; index 4 is the R that has already been
        // tested.
        int32_t& v = i < 4 ? s : r;
        v = v * 10 + int32_t(name[i] - u'0');
    }
    // S012R034 gives 12 * 10000 + 34 * 10 = 120340. The result is a multiple of ten between 0 and
    // 9999990, which leaves -1 free to mean a refused name.
    return s * 10000 + r * 10;
}

// The view need not end in a terminator, so it is copied into a string of its own before c_str()
// is taken for the log.
int32_t LevelMapRefuseName(std::u16string_view name) {
    KBasicString text{std::u16string(name).c_str()};
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"TransMapNoBy: \"%s\" is not a scene name\n", text);
    return -1;
}

// The level's carrier-point table lives from the start of a map's read or
// write to the end of its actor pass, and goes on every way out.
class LevelMapCarrierTable {
public:
    // Removes a table the level may still hold before making the new one, so two runs in a row do
    // not leak. Loading a map passes false for allRegions, saving passes true.
    LevelMapCarrierTable(KLevelBase* level, bool allRegions) : m_pLevel(level) {
        delete m_pLevel->m_pCarrierPoint;
        m_pLevel->m_pCarrierPoint = new CCarrierPoint;
        m_nLoaded = m_pLevel->m_pCarrierPoint->LoadCarrierPointInfo(level, allRegions);
    }
    ~LevelMapCarrierTable() { Drop(); }
    // A copy's destructor would take the table from the level while the first object still needs
    // it.
    LevelMapCarrierTable(const LevelMapCarrierTable&) = delete;
    LevelMapCarrierTable& operator=(const LevelMapCarrierTable&) = delete;
    CCarrierPoint* Table() const { return m_pLevel->m_pCarrierPoint; }
    // The file was missing (-1) or read (0).
    int Loaded() const { return m_nLoaded; }
    // Can be called early and then again by the destructor: the pointer is cleared, and deleting
    // null does nothing.
    void Drop() {
        delete m_pLevel->m_pCarrierPoint;
        m_pLevel->m_pCarrierPoint = nullptr;
    }

private:
    KLevelBase* m_pLevel;
    int m_nLoaded = -1;
};

}  // namespace

// --- scene names ---------------------------------------------------------------------------

int32_t TransMapNoBy1(const char* name) {
    // A null name is reported like an empty one and gives -1.
    if (!name) return LevelMapRefuseName(u"");
    std::u16string wide;
    // Going through uint8_t keeps bytes above 127 from being sign-extended into unrelated
    // characters. The cap of 32 bounds the text that gets logged and is still longer than 8, so an
    // overlong name keeps failing the length test.
    for (const char* p = name; *p && wide.size() < 32; ++p) wide += char16_t(uint8_t(*p));
    const int32_t n = LevelMapParseSceneName(wide);
    return n >= 0 ? n : LevelMapRefuseName(wide);
}

int32_t TransMapNoBy2(const KBasicString& name) {
    const int32_t n = LevelMapParseSceneName(name.View());
    return n >= 0 ? n : LevelMapRefuseName(name.View());
}

// The reverse of LevelMapParseSceneName, except that the last decimal digit is lost: 120345 gives
// S012R034, which parses back to 120340. A number outside 0 to 9999999 needs more than three
// digits in the first group, or is negative, and gives an empty string.
KBasicString TransMapNoByMapID(int32_t mapNo) {
    if (mapNo < 0 || mapNo > 9999999) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"TransMapNoByMapID: map number %d has no scene name\n", mapNo);
        return KBasicString();
    }
    char16_t text[9] = u"S000R000";
    // For 120345, s is 12 and r is 12034 % 1000 = 34.
    int32_t s = mapNo / 10000, r = (mapNo / 10) % 1000;
    // The digits are written from the right, and the loop runs on after s reaches 0, which gives
    // the leading zeros: 12 becomes 012.
    for (int i = 3; i >= 1; --i, s /= 10) text[i] = char16_t(u'0' + s % 10);
    for (int i = 7; i >= 5; --i, r /= 10) text[i] = char16_t(u'0' + r % 10);
    return KBasicString(text);
}

// --- scene keys ----------------------------------------------------------------------------

void KLevelBase::SaveScenceKey(const KBasicString& name) {
    // Writes the level's current key as four bytes. Failure is logged but not returned, so SaveMap
    // still reports success when just this file could not be written.
    K_GUARD_BEGIN
    if (!Platform::IsSafePathComponent(name.View())) return;
    const KBasicString path = LevelMapKeyPath(name);
    std::error_code ec;
    // The error code overload does not throw for a file system error, and ec is not looked at: if
    // the folder is missing after this, the open below fails and is logged.
    std::filesystem::create_directories(Platform::ResolveGamePath(u"..\\ArchivesKeys\\Scenes"), ec);
    uint8_t word[4];
    // A fixed byte order makes the key file the same on every host; GetScenceKey reads it back
    // with LoadLe32.
    StoreLe32(word, m_nSceneKey);
    std::FILE* f = Platform::OpenGameFile(path.View(), "wb");
    const bool ok = f && std::fwrite(word, 1, 4, f) == 4;
    // Buffered bytes may not reach the disk until fclose, so its result counts as part of the
    // write. Clearing f feeds that failure into the test below.
    if (f && std::fclose(f) != 0) f = nullptr;
    if (!ok || !f)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::SaveScenceKey cannot write %s\n",
                                            path);
    K_GUARD_END(u"KLevelBase::SaveScenceKey")
}

// An unusable name, a missing file and a file shorter than four bytes all give 0, so the result
// cannot be told apart from a stored key of 0.
uint32_t KLevelBase::GetScenceKey(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!Platform::IsSafePathComponent(name.View())) return 0;
    std::FILE* f = Platform::OpenGameFile(LevelMapKeyPath(name).View(), "rb");
    if (!f) return 0;
    uint8_t word[4];
    const bool ok = std::fread(word, 1, 4, f) == 4;
    std::fclose(f);
    return ok ? LoadLe32(word) : 0;
    K_GUARD_END(u"KLevelBase::GetScenceKey")
}

// Answers 1 when the key file exists as a regular file and its owner-write permission is set. The
// file is not opened; SaveMap uses the answer as the right to overwrite a map that has a key.
int KLevelBase::CheckScenceKeyAuthority(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!Platform::IsSafePathComponent(name.View())) return 0;
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(Platform::ResolveGamePath(LevelMapKeyPath(name).View()), ec);
    // A missing file ends here too, so a map with a nonzero key but no key file counts as having
    // no right.
    if (ec || !std::filesystem::is_regular_file(st)) return 0;
    return (st.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none ? 1 : 0;
    K_GUARD_END(u"KLevelBase::CheckScenceKeyAuthority")
}

// --- terrain -------------------------------------------------------------------------------

int KLevelBase::LoadTerrainData(CKArchive* archive, const KBasicString& name, int32_t width, int32_t height) {
    // Replaces the scene in a fixed order: actors, old terrain, new octree, terrain record, then
    // InitLevelActor. On failure m_pTerrain ends up null and the former actors are already gone,
    // so a caller cannot carry on with the earlier scene.
    K_GUARD_BEGIN
    DestroyAllKActor();
    // An object may have been destroyed while the level still points at it; the test keeps Destroy
    // from running twice.
    if (m_pTerrain && !m_pTerrain->IsDestroyed()) m_pTerrain->Destroy();
    m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    if (!m_pTerrain) return -1;
    CTransitionManager::PresentLoadingFrame();
    m_pTerrain->m_strTerrainName = name;
    if (m_Octree.CreateOctree(width, height) != 0) {
        // No index to file the map's actors in: the level goes on without
        // the half-made terrain.
        m_pTerrain->Destroy();
        m_pTerrain = nullptr;
        return -1;
    }
    CTransitionManager::PresentLoadingFrame();
    // The reader stops somewhere inside the record when this fails, so the partly filled terrain
    // is taken away instead of being left for SaveMap or the renderer to find.
    if (const int result = m_pTerrain->LoadTerrainData(archive, width, height); result != 0) {
        m_pTerrain->Destroy();
        m_pTerrain = nullptr;
        return result;  // the terrain's own error, unchanged
    }
    CTransitionManager::PresentLoadingFrame();
    InitLevelActor();
    return 0;
    K_GUARD_END(u"KLevelBase::LoadTerrainData")
}

// --- loading -------------------------------------------------------------------------------

int KLevelBase::LoadMap(const KBasicString& name) {
    // Clears render caches and old resources first, then lets the archive manager call
    // LoadMapCallBack. The level name and the loaded flag change only after the whole archive was
    // read; a failed load leaves them as they were, although terrain and actors may have been
    // replaced by then.
    K_GUARD_BEGIN
    if (this != g_pActiveLevel) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KLevelBase::LoadMap %s: the level is not the active level\n", name);
        return -1;
    }
    if (!LevelMapNameIsSafe(name, u"KLevelBase::LoadMap")) return -1;
    if (KRenderInterface* renderer = g_KRenderInterface) {
        renderer->ReleaseAllTextureResource();
        renderer->ReleaseAllSkelBufferResource();
    }
    ScreenClearWindowCaches();
    // Exists is asked first, so that a load without a resource manager does not go through
    // Instance.
    if (CResourceManager::Exists())
        for (uint32_t kind : kMapLoadDigestedKinds) CResourceManager::Instance()->DigestResource(kind);
    KObject::RoutineWork(60.0);

    s_pLoadingLevel = this;
    int result;
    // Without the catch, an exception would leave s_pLoadingLevel pointing at this level after the
    // load had ended.
    try {
        result = CArchiveManager::Instance()->Open(ARCHIVE_SCENE, name.c_str(), &KLevelBase::LoadMapCallBack);
    } catch (...) {
        s_pLoadingLevel = nullptr;
        throw;
    }
    s_pLoadingLevel = nullptr;
    if (result != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::LoadMap %s failed (%d)\n", name,
                                            result);
        return result;
    }
    // The grid data is found by map name and put into the terrain, so this has to follow the read
    // that created the terrain.
    if (m_pTerrain) m_pTerrain->LoadSafeGridServerData(name);
    m_strLevelName = name;
    m_bMapLoaded = 1;
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"KLevelBase::LoadMap %s: key %u, %d actors\n", name,
                                        m_nSceneKey, GetActorList().Count());
    return 0;
    K_GUARD_END(u"KLevelBase::LoadMap")
}

int KLevelBase::LoadMapCallBack(CKArchive* archive) {
    // Reads the records in the order SaveMapCallBack writes them: key, then the block with class
    // counters, tag, actor count, level record, terrain size, terrain, weather, sky, actors and
    // collision heights. No field names stand between them, so a change in one function needs the
    // same change in the other.
    K_GUARD_BEGIN
    KLevelBase* level = s_pLoadingLevel;
    if (!archive || !level) return -1;
    CKArchive& a = *archive;
    uint32_t key = 0;
    // The key stands in front of the block, so it is read before ReadBlock; the writer likewise
    // stores it before BeginSaveBlock.
    if (!a.LoadU32(key)) return LevelMapRefuse(u"no scene key");
    level->m_nSceneKey = key;
    if (a.ReadBlock() != 0) return LevelMapRefuse(u"the block cannot be read");
    // The carrier point actors look their records up in it while they load.
    LevelMapCarrierTable carriers(level, false);

    // Clearing first means that a class the file does not list starts at 0 instead of keeping the
    // count of the scene before.
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) c->m_unSpawnCount = 0;
    std::vector<std::pair<KRuntimeClass*, uint32_t>> stored;
    uint32_t classes = 0;
    if (!a.LoadU32(classes)) return LevelMapRefuse(u"cut short");
    // The product is taken in 64 bits, since a large count times 10 would wrap in 32. With 25
    // bytes left, 2 entries pass and 3 are refused before the loop begins.
    if (int64_t(classes) * kLevelMapMinClassEntry > a.RemainingLoadBytes())
        return LevelMapRefuse(u"more class entries than the block holds");
    for (uint32_t i = 0; i < classes; ++i) {
        KBasicString className;
        uint32_t counter = 0;
        if (a.KWStringLoadChecked(className) != 0) return LevelMapRefuse(u"a class name");
        if (!a.LoadU32(counter)) return LevelMapRefuse(u"cut short");
        // An unknown class is skipped here, because its entry has been read to its end and the
        // next one can still be found. In the actor list below the same case ends the load.
        if (KRuntimeClass* c = KRuntimeClass::FindKRuntimeClass(className)) {
            c->m_unSpawnCount = counter;
            stored.emplace_back(c, counter);
        }
    }
    KBasicString tag;
    uint32_t actors = 0, width = 0, height = 0;
    // The tag is read to get past it; its text is not compared with what the writer stores.
    if (a.KWStringLoadChecked(tag) != 0) return LevelMapRefuse(u"the tag");
    if (!a.LoadU32(actors)) return LevelMapRefuse(u"cut short");
    if (level->LoadLevelData(&a) != 0) return LevelMapRefuse(u"the level record");
    if (!a.LoadU32(width) || !a.LoadU32(height)) return LevelMapRefuse(u"cut short");
    // Checked while still unsigned, before the casts to int32_t below. From 4 upward a power of
    // two also divides exactly into the 4-unit cells of the height map; 1 and 2 pass as well but
    // give no cells, so such a map can carry no heights.
    if (!LevelMapPowerOfTwo(width) || !LevelMapPowerOfTwo(height) || width > uint32_t(kLevelMapMaxSize) ||
        height > uint32_t(kLevelMapMaxSize))
        return LevelMapRefuse(u"a terrain size that is not a power of two up to 65536");
    CTransitionManager::PresentLoadingFrame();
    const int terrain = level->LoadTerrainData(&a, KBasicString(), int32_t(width), int32_t(height));
    if (terrain != 0) {
        // Called for its log line alone; the value that goes back is the terrain's own code.
        LevelMapRefuse(u"the terrain record");
        return terrain;
    }
    CTransitionManager::PresentLoadingFrame();

    if (level->m_pWeatherController && !level->m_pWeatherController->IsDestroyed())
        level->m_pWeatherController->Destroy();
    level->m_pWeatherController =
        static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    // Without an object to read them the records after it could not be found.
    KWeatherController* w = level->m_pWeatherController;
    if (!w || w->LoadWeatherData(&a) != 0) return LevelMapRefuse(u"the weather record");
    // LoadMap has already refused a level that is not the active one, so this is the level being
    // loaded.
    w->m_pLevel = g_pActiveLevel;
    w->BuildWeatherBlendingTable();
    w->PreWeatherEffectBlendingTable();
    CTransitionManager::PresentLoadingFrame();
    if (level->m_pSkyBox && !level->m_pSkyBox->IsDestroyed()) level->m_pSkyBox->Destroy();
    level->m_pSkyBox = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    if (!level->m_pSkyBox || level->m_pSkyBox->LoadSkyBoxData(&a) != 0) return LevelMapRefuse(u"the sky record");
    // Lights and trigger targets of the earlier scene go before the actor pass, which fills the
    // trigger list afresh.
    if (level->m_pLightManager) level->m_pLightManager->Reset();
    level->m_vecpTriggerActor.Resize(0);

    // The smallest record adds up to 66 bytes, so 1000 actors need at least 66000 bytes in the
    // block. Testing this first keeps a false count from starting a long run of spawns.
    if (int64_t(actors) * kLevelMapMinActorRecord > a.RemainingLoadBytes())
        return LevelMapRefuse(u"more actors than the block holds");
    // A login or scripted scene shows all its meshes from its first frame.
    const SEngineSettings* settings = EngineSettings();
    const bool inSceneLevel = settings && settings->m_nLevelFileWord != 0;
    for (uint32_t i = 0; i < actors; ++i) {
        KBasicString className;
        KVector3 pos;
        KRotation rot;
        uint8_t reg = 0;
        if (a.KWStringLoadChecked(className) != 0) return LevelMapRefuse(u"an actor's class name");
        // Three floats, three integers and one byte make the 25 placement bytes counted in
        // kLevelMapMinActorRecord.
        if (!a.LoadF32(pos.x) || !a.LoadF32(pos.y) || !a.LoadF32(pos.z) || !a.LoadI32(rot.roll) ||
            !a.LoadI32(rot.pitch) || !a.LoadI32(rot.yaw) || !a.LoadU8(reg))
            return LevelMapRefuse(u"cut short");
        KRuntimeClass* actorClass = KRuntimeClass::FindKRuntimeClass(className);
        // Records carry no length: past a class nobody can read, nothing can be.
        if (!LevelMapIsActorClass(actorClass))
            return LevelMapRefuse(u"an actor record of an unknown or non-actor class", className);
        // The class test above comes first, so that a stored name can never make this spawn an
        // object that is not an actor.
        KActor* actor = level->SpawnKActor(actorClass, pos, rot, 0, 0, 0);
        if (!actor) return LevelMapRefuse(u"an actor that cannot be made", className);
        actor->m_bFreeResource = 0;
        if (actor->LoadActorProperties(&a) != 0) {
            // The actor is not registered yet, so a failed record takes it away again at once.
            level->DestroyKActor(actor);
            return LevelMapRefuse(u"an actor record", className);
        }
        // Has to follow the load, because it derives values from the loaded ones: KDynamicLight,
        // for one, fills its editing colours and range from the stored light.
        actor->InitProperties();
        // The mesh is queried now when the scene must show it from the start or when one of its
        // stand, collision or preload flags is set; other meshes are not queried here.
        if (actor->GetClassKind() == KMeshActor::kMeshClassKind &&
            (inSceneLevel || actor->m_bCanbeStand || actor->m_bCollisionWithCamera || actor->m_bCollision || actor->m_bPreLoadRes)) {
            // The loading screen repaints between the resources it loads.
            if (actor->IsKindOf(KRUNTIME_CLASS(KMeshActor)))
                static_cast<KMeshActor*>(actor)->DirectQueryResourceForLoadMap();
            else
                actor->DirectQueryResource();
        }
        // The actor is dropped only after its record was read in full, since that is the one way
        // to reach the next record. The test compares the stored class name exactly, so derived
        // classes are kept.
        if (g_bConnectToServer &&
            (className == u"KMonsterMaster" || className == u"KNPCPath" || className == u"KNPCBase")) {
            level->DestroyKActor(actor);  // the servers spawn these
            continue;
        }
        if (LevelMapStartsWith(actor->m_ActorName, u"KMonsterMaster")) {
            // A monster master must carry the name its editor gave it.
            return LevelMapRefuse(u"MONSTER ERROR", actor->m_ActorName);
        }
        level->RegKActor(actor, reg);
        // The flag comes from the save, which marks actors that some trigger points at. They start
        // disabled and are gathered in the list for the trigger code.
        if (actor->m_bTriggerTarget) {
            actor->SetEnable(0);
            level->m_vecpTriggerActor.PushBack(actor);
            // The kind is tested before the cast, which does no check of its own.
            if (w && !w->m_bFlowTime && actor->GetActorKind() == KStaticMeshActor::kStaticMeshKind &&
                static_cast<KStaticMeshActor*>(actor)->m_bAcceptNightLight)
                static_cast<KStaticMeshActor*>(actor)->RequestNightLight(1);
        }
    }
    carriers.Drop();

    uint32_t heights = 0;
    if (!a.LoadU32(heights)) return LevelMapRefuse(u"cut short");
    const int64_t cells = int64_t(width / 4) * int64_t(height / 4);
    // Zero means the map was saved without a height map. Otherwise a 1024 x 512 terrain must bring
    // 256 * 128 = 32768 values.
    if (heights != 0 && int64_t(heights) != cells)
        return LevelMapRefuse(u"a collision height count other than one per 4 x 4 cell");
    if (int64_t(heights) * 4 > a.RemainingLoadBytes()) return LevelMapRefuse(u"the collision heights are cut short");
    // The count has matched the cell count, at most 2^28, so the cast cannot go negative.
    level->m_vecnCollisionHeight.Resize(int32_t(heights));
    for (uint32_t i = 0; i < heights; ++i) {
        int32_t h = 0;
        if (!a.LoadI32(h)) return LevelMapRefuse(u"cut short");
        level->m_vecnCollisionHeight[int32_t(i)] = h;
    }
    // Spawning the map's actors counted on the classes' counters although the
    // actors keep their stored names: the counters are the file's again, so
    // that a map saved after loading stores what it was loaded with.
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) c->m_unSpawnCount = 0;
    for (const auto& [c, counter] : stored) c->m_unSpawnCount = counter;
    // Left until the actor loop is done, because a trigger's target may stand later in the file
    // than the trigger.
    level->BuildTriggerRelative();
    if (KViewport* viewport = g_pActiveViewport) {
        viewport->m_fFov = kLevelMapFov;
        viewport->m_fNear = kLevelMapNear;
        viewport->m_fFar = kLevelMapFar;
        viewport->UpdateProjMatrix();
    }
    // The loading board's last frame of the read, once the camera is set.
    CTransitionManager::PresentLoadingFrame();
    a.FreeBlock();
    return 0;
    K_GUARD_END(u"KLevelBase::LoadMapCallBack")
}

// --- saving --------------------------------------------------------------------------------

int KLevelBase::SaveMap(const KBasicString& name, int32_t buildCollisionMap) {
    // Checks the rights and the terrain, raises the key, lets SaveMapCallBack write the archive,
    // and then writes the server grids and the key file. The order matters: the later files carry
    // the key that the callback settled on.
    K_GUARD_BEGIN
    if (this != g_pActiveLevel) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KLevelBase::SaveMap %s: the level is not the active level\n", name);
        return -1;
    }
    if (!LevelMapNameIsSafe(name, u"KLevelBase::SaveMap")) return -1;
    // Just these two spellings are let past the key file test; another mix of upper and lower case
    // is treated as an ordinary map.
    const bool autoPlay = name == u"AutoPlayMap" || name == u"AUTOPLAYMAP";
    // A key of 0 marks a level without a revision yet, so no key file is demanded for it.
    if (!autoPlay && m_nSceneKey != 0 && !CheckScenceKeyAuthority(name)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KLevelBase::SaveMap %s: the scene key file is missing or read-only\n",
                                            name);
        return kLevelMapNoRight;
    }
    // Checked before the archive is opened, which moves the old map to ".bak".
    if (!m_pTerrain) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::SaveMap %s: no terrain\n", name);
        return -1;
    }
    // Handed to SaveMapCallBack through the level, as the callback takes nothing but the archive.
    m_bBuildCollisionMap = buildCollisionMap;
    // Raised before the save because the callback stores it. It stays raised when the save fails,
    // so revisions may skip numbers.
    m_nSceneKey += 1;
    m_strLevelName = name;
    const int result = CArchiveManager::Instance()->Save(ARCHIVE_SCENE, name.c_str(), &KLevelBase::SaveMapCallBack);
    if (result != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::SaveMap %s failed (%d)\n", name,
                                            result);
        return result;
    }
    // The servers' walkable map carries the map's revision; a grid file that
    // cannot be written is logged by the terrain and leaves the map saved.
    if (m_pTerrain) {
        m_pTerrain->SaveWalkableServerData(name, m_nSceneKey);
        m_pTerrain->SaveWalkableServerData(name);
    }
    // Comes last, so the key file is not touched unless the archive was written, and holds the
    // same key, including a lift to 5000.
    SaveScenceKey(name);
    return 0;
    K_GUARD_END(u"KLevelBase::SaveMap")
}

// Fills one height per 4 x 4 cell, row by row, by probing down a ladder of start heights. Without
// a terrain, or with one smaller than a cell, the array stays empty, which is stored as a count of
// 0 and accepted by the loader.
void KLevelBase::BuildCollisionHeightMap() {
    K_GUARD_BEGIN
    m_vecnCollisionHeight.Resize(0);
    if (!m_pTerrain) return;
    const int32_t w = m_pTerrain->m_nTerrainWidth, h = m_pTerrain->m_nTerrainHeight;
    const int32_t columns = w / 4, rows = h / 4;
    if (columns <= 0 || rows <= 0) return;
    m_vecnCollisionHeight.Resize(columns * rows);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            int32_t value = 0;
            bool found = false;
            // The ladder starts at z = 32768 and goes down by 4096 to -28672. The first hit ends
            // it, so the highest start that finds something decides the height.
            for (int k = 0; k < kLevelMapProbeCount && !found; ++k) {
                // Probes the middle of the cell, with the terrain centred on the origin: for a
                // width of 1024, column 0 lies at x = -510 and column 255 at x = 510.
                const KVector3 from{float(4 * c - (w >> 1) + 2), float(4 * r - (h >> 1) + 2), float((8 - k) * 4096)};
                float distance = 0.0f;
                KVector3 point, normal;
                if (CheckLevelIntersectionHeight(from, distance, point, kLevelMapProbeReach, normal)) {
                    value = LevelMapTruncHeight(point.z);
                    found = true;
                }
            }
            if (!found)
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                    u"Can not find Z value when store 2D CollisionMap at Scene %s\n",
                                                    m_strLevelName);
            // Stored even when nothing was found, as 0, so the array keeps one value per cell.
            // With 256 columns, row 2 and column 3 go to index 515.
            m_vecnCollisionHeight[r * columns + c] = value;
        }
    K_GUARD_END(u"KLevelBase::BuildCollisionHeightMap")
}

int KLevelBase::SaveMapCallBack(CKArchive* archive) {
    // Makes three passes over the actors: count them and collect carrier points, mark trigger
    // targets, and write the records. The first two must be finished before writing starts,
    // because the count precedes the records and the target mark is part of what the loader uses.
    K_GUARD_BEGIN
    KLevelBase* level = g_pActiveLevel;
    if (!archive || !level) return -1;
    CKArchive& a = *archive;
    // Held as a value and not a reference, so the passes below work from one list; the stored
    // count must match the records written later.
    const KVector<KActor*> list = level->GetActorList();
    if (level->m_nSceneKey < kLevelMapMinVersion) level->m_nSceneKey = kLevelMapMinVersion;
    a.SaveU32(level->m_nSceneKey);
    a.BeginSaveBlock();

    // Destroyed actors still listed until the next reorganise are not saved.
    auto saved = [](KActor* actor) {
        // Used for both the count and the records. If the two tests ever differed, the loader
        // would take the bytes after the last actor for another one, or stop too soon.
        return actor && !actor->IsDestroyed() && actor->m_bEnableToSaveInMap && actor->m_bInOctree;
    };
    // The table is shared by every map and region: it is read whole, the
    // map's carrier points are put in, and it is written back.
    LevelMapCarrierTable carriers(level, true);
    uint32_t count = 0;
    for (KActor* actor : list) {
        if (!actor) continue;
        if (saved(actor)) {
            ++count;
            if (actor->IsKindOf(KRUNTIME_CLASS(KCarrierPointBase)))
                carriers.Table()->SetCarrierPoint(level, static_cast<KCarrierPointBase*>(actor));
        }
        // Cleared for the whole list before the next loop sets it. In a single loop, a target
        // standing after its trigger would lose its mark again.
        actor->m_bTriggerTarget = 0;
    }
    for (KActor* actor : list) {
        if (!actor) continue;
        for (KTriggerActorData* data : actor->m_vecpTriggerActorData)
            if (data && data->m_pTargetActor) data->m_pTargetActor->m_bTriggerTarget = 1;
    }
    // Writing back a table that was read in part would drop the records of other maps. A missing
    // file, where Loaded is -1, goes to the other branch and is written anew.
    if (carriers.Loaded() == 0 && !carriers.Table()->m_bReadToEnd)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KLevelBase::SaveMapCallBack: %s was read only in part and is kept as "
                                            u"it is\n",
                                            CCarrierPoint::kFilePath);
    else
        carriers.Table()->SaveCarrierPointInfo(level);
    carriers.Drop();
    KTerrain* terrain = level->m_pTerrain;
    if (!terrain) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::SaveMapCallBack: no terrain\n");
        // SaveMap has tested this before opening the archive; the test here covers a call that
        // comes by another way.
        return -1;
    }

    uint32_t classes = 0;
    // The list is walked twice, since the count has to stand in front of the entries.
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) ++classes;
    a.SaveU32(classes);
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) {
        a.KWStringSave(KBasicString(c->m_pszClassName ? c->m_pszClassName : u""));
        a.SaveU32(c->m_unSpawnCount);
    }
    a.KWStringSave(KBasicString(u"Actor Tag"));
    a.SaveU32(count);
    level->SaveLevelData(&a);
    a.SaveU32(uint32_t(terrain->m_nTerrainWidth));
    a.SaveU32(uint32_t(terrain->m_nTerrainHeight));
    terrain->SaveTerrainData(&a);
    // A level without weather or sky writes the default ones, so that the
    // file always reads back.
    if (KWeatherController* w = level->m_pWeatherController) {
        w->SaveWeatherData(&a);
    } else if (auto* fresh = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)))) {
        // The weather needs its time slots filled before it can serve as a default; the sky below
        // is written just as it was created.
        fresh->SetupTimeSlotDefaultProperty();
        fresh->SaveWeatherData(&a);
        fresh->Destroy();
    }
    if (KSkyBox* sky = level->m_pSkyBox) {
        sky->SaveSkyBoxData(&a);
    } else if (auto* fresh = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)))) {
        fresh->SaveSkyBoxData(&a);
        fresh->Destroy();
    }
    for (KActor* actor : list) {
        if (!saved(actor)) continue;
        KRuntimeClass* c = actor->GetRuntimeClass();
        // The loader reads the placement between this name and LoadActorProperties. It is not
        // written here, so SaveActorProperties has to begin with it.
        a.KWStringSave(KBasicString(c && c->m_pszClassName ? c->m_pszClassName : u""));
        const int kind = actor->GetClassKind();
        if (kind == 2 || kind == KMeshActor::kMeshClassKind) actor->DirectQueryResource();
        actor->SaveActorProperties(&a);
    }
    // Without a rebuild the heights the level already holds are written again, so loading a map
    // and saving it keeps its height map.
    if (level->m_bBuildCollisionMap) level->BuildCollisionHeightMap();
    a.SaveU32(uint32_t(level->m_vecnCollisionHeight.Count()));
    for (int32_t h : level->m_vecnCollisionHeight) a.SaveI32(h);
    if (a.EndSaveBlock() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KLevelBase::SaveMapCallBack: the block cannot be written\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KLevelBase::SaveMapCallBack")
}
