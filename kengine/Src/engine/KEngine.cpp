/*
 * Brings the engine up in numbered steps, ticks and draws a frame, keeps the list of levels, and
 * takes the engine down again. InitEngine comes first: it sets the game folder, reads the
 * configuration and registers managers with CManagerManagerer, whose wheels TickAll drives as the
 * last step of a frame. Levels sit in m_vecLevel and are addressed by m_nActiveLevel, while
 * g_pActiveLevel is a separate pointer to the active one; some functions here move the index
 * alone, so a caller may have to set the pointer too. Destroy ends the object system first and the
 * log last, so the steps between can still write to it.
 */
#include "engine/KEngine.h"

#include <cstdio>
#include <string>

#include "actors/ActorManager.h"
#include "files/Archive.h"
#include "core/ClassPropertiesRiri.h"
#include "resources/CommonResource.h"
#include "particles/EmitterManager.h"
#include "files/EngineManagers.h"
#include "render/Font.h"
#include "core/FrameTimer.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "KByteOrder.h"
#include "audio/KAudioManager.h"
#include "audio/KSoundInterface.h"
#include "core/KException.h"
#include "scene/KLevel.h"
#include "core/KObject.h"
#include "files/KOptionConfig.h"
#include "core/KProperties.h"
#include "render/KRenderInterface.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "resources/ResourceManager.h"
#include "files/RiriDataPackManager.h"
#include "scene/TerrainMaterialRiri.h"

// The first engine to run InitEngine takes this pointer; another engine finds it set and leaves
// it. The destructor clears it if it still names the engine being destroyed.
KEngine* g_pKEngine = nullptr;

namespace {

// The core's EngineSettings() and EngineServices() answer g_pKEngine through
// these, set when the program loads.
SEngineSettings* RunningEngineSettings() { return g_pKEngine; }
// A null g_pKEngine converts to a null base pointer, so both functions answer null before
// InitEngine has run and after the destructor.
SEngineServices* RunningEngineServices() { return g_pKEngine; }
// The comma expression makes both assignments during static initialisation and yields true. The
// constant exists just to give them a place to run, hence maybe_unused.
[[maybe_unused]] const bool kRunningEngineAnswersSet =
    (g_pfnRunningEngineSettings = RunningEngineSettings, g_pfnRunningEngineServices = RunningEngineServices, true);

}  // namespace

// KEngine::Destroy deletes the input and sound interfaces and nulls both pointers, so what is
// stored here must come from new and belongs to the engine from then on.
KInputInterface* g_pKInputInterface = nullptr;
KSoundInterface* g_pKSoundInterface = nullptr;
// g_bConnectToServer, g_bEditorMode, g_bShowHiddenMaterial: core/EngineSettings.cpp.
char16_t g_szGameServerIP[64] = u"127.0.0.1";
int32_t g_nGameServerPort = KEngine::kDefaultGameServerPort;
char16_t g_szGameFolderPath[256] = {};
KBasicString g_strProgramFolder;
double g_dBestNetworkLatency = 0.0;
double g_dWorstNetworkLatency = 0.0;
double g_dNowNetworkLatency = 0.0;

namespace {

// The game server of a start without "GAMESERVERIP": the local test server.
constexpr const char16_t* kDefaultGameServerIP = u"127.0.0.1";

bool g_bPatchVersionRead = false;
int g_nPatchVersion = -1;

CLogManager* Log() { return CLogManager::Instance(); }

// The engine's part of the object sweep.
void EngineRoutineWork() {
    // Reached from the object sweep, which may run while no engine is set; then there are no
    // levels to tidy.
    if (g_pKEngine) g_pKEngine->RoutineWork();
}

// The message of a failed registration: "<class>::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n".
int RegisterManager(CManagerBase* manager, const char16_t* className, int flag, int32_t tickType, uint32_t interval) {
    // The message speaks of Init, but the registry also answers -1 for a null manager, one already
    // registered, a flag with interval 0, or an unknown tick type. The logged line can stand for
    // any of these.
    if (CManagerManagerer::Instance()->AddAndInitManager(manager, flag, tickType, interval) == 0) return 0;
    Log()->LogMessage(LOG_ERROR, kLogCategory, u"%s::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n", className);
    return -1;
}

void StoreGameFolderPath() {
    const std::u16string path = Platform::GetGameFolder().u16string();
    WideStringCopy(g_szGameFolderPath, path.c_str());
}

}  // namespace

// --- small functions of the engine's source ------------------------------------------------

namespace {
// The start banner reads the version before the log opens: the line then
// goes to standard error too.
void PatchVersionWarning(const char16_t* text) {
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(LOG_WARNING, kLogCategory, text);
    if (!log->IsFileOpen()) std::fputs(Platform::Utf16ToUtf8(std::u16string_view(text)).c_str(), stderr);
}
}  // namespace

int GetPatchVersion() {
    if (g_bPatchVersionRead) return g_nPatchVersion;
    // Set before the read is tried, so a failure is remembered as -1 as well: the file is not
    // opened again, nor the warning repeated, until ResetPatchVersion.
    g_bPatchVersionRead = true;
    g_nPatchVersion = -1;
    std::FILE* file = Platform::OpenGameFile(u"../PatchVersion.dat", "rb");
    if (!file) {
        PatchVersionWarning(u"GetPatchVersion ../PatchVersion.dat cannot be opened: the patch version is -1\n");
        return g_nPatchVersion;
    }
    // The version is four little-endian bytes: 2A 01 00 00 gives 0x12A, or 298. Bytes after the
    // fourth are ignored.
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) == 4)
        g_nPatchVersion = int32_t(LoadLe32(bytes));
    else
        PatchVersionWarning(u"GetPatchVersion ../PatchVersion.dat is shorter than its 4 bytes: the patch version is -1\n");
    std::fclose(file);
    return g_nPatchVersion;
}

// Drops the remembered answer, so the next GetPatchVersion opens the file again.
void ResetPatchVersion() {
    g_bPatchVersionRead = false;
    g_nPatchVersion = -1;
}

// Works in place, one 16-bit unit for one, so the length does not change. The buffer must be
// writable and zero-terminated; null is ignored.
void UpperCaseWideString(char16_t* text) {
    if (!text) return;
    for (; *text; ++text) *text = KTowupper(*text);
}

// --- construction ----------------------------------------------------------------------------

KEngine::KEngine()
    : m_strUnconfirmedTraditional(u"(未確認)"),
      m_strNone(u"NONE"),
      m_strNoneResource(u"NONE.NONE"),
      m_strUnconfirmedSimplified(u"(未确认)") {}

// Withdraws the global pointer and the sweep hook together, so a later sweep cannot call into a
// deleted engine. The font, the managers and the interfaces are released by Destroy, which is not
// called from here.
KEngine::~KEngine() {
    if (g_pKEngine == this) {
        g_pKEngine = nullptr;
        KObject::SetEngineRoutineWork(nullptr);
    }
    g_strProgramFolder.Empty();
}

// These defaults do nothing: the functions returning int report 0, the success value, and those
// returning a pointer answer null, which callers have to expect.
int KEngine::InitRenderInterface(KRenderInterface*) { return 0; }
int KEngine::InitInputInterface(KInputInterface*, uintptr_t, uintptr_t) { return 0; }
int KEngine::InitSoundInterface(KSoundInterface*, uintptr_t) { return 0; }
void KEngine::Process() {}
void* KEngine::GetMember() { return nullptr; }
KActor* KEngine::GetMainPlayer() { return nullptr; }
void KEngine::StartHitReaction(KActor*) {}
CManagerBase* KEngine::GetScriptManager() { return nullptr; }
int KEngine::UseScript(const KBasicString&, KActor*) { return 0; }

// --- start-up ----------------------------------------------------------------------------------

int KEngine::InitEngine(Platform::Window* mainWindow) {
    // A failing step returns -1 at once and undoes nothing; what has come up stays up until
    // Destroy. m_strInitFailure receives a text just from the system manager's load error, when
    // that manager or the font fails. Other failures leave it empty.
    K_GUARD_BEGIN
    m_strInitFailure.Empty();
    // 1.
    m_hMainWindow = mainWindow;
    KObject::SystemStaticInit();
    // ShutdownObjectSystem tests and clears this flag, so the object system is taken down once per
    // start, however often shutdown is asked for.
    m_bObjectSystemStarted = true;
    if (!g_pKEngine) g_pKEngine = this;
    KObject::SetEngineRoutineWork(&EngineRoutineWork);

    // 2. The game folder becomes the resolver's base; the working folder stays.
    {
        Platform::ChangeGameFolder(u"..\\Game");
        StoreGameFolderPath();
        // With the base already at ..\Game, this path climbs out of the game folder and back into
        // it, so it still names a folder inside it.
        Platform::CreateGameDirectory(u"..\\Game\\Screenshots");
        Platform::CreateGameDirectory(u"..\\Game\\Message");
        Platform::CreateGameDirectory(u"..\\Game\\Badge");
    }

    // 3. The banner. Until the log is up (step 7) it has no file and no
    // level, and would drop the lines; they are then logged right after it
    // comes up, so that every run's log file begins with them.
    KBasicString banner[4];
    banner[0] = u"================================\n";
    banner[1].sprintf(u" CLIENT DATA VERSION NO : %5d\n", GetPatchVersion());
    banner[2].sprintf(u" CLIENT PROGRAM VERSION NO : %5d\n", kClientProgramVersion);
    banner[3] = u"================================\n";
    // Remembered here rather than tested again later: step 7 opens the log, after which a fresh
    // test could not tell whether the lines had been written or held back.
    const bool bannerLogged = Log()->IsFileOpen();
    if (bannerLogged)
        for (const KBasicString& line : banner) Log()->LogMessage(LOG_NOTICE, kLogCategory, u"%s", line);

    // 4.
    if (RegisterManager(CResourceManager::Instance(), u"CResourceManager", 1, MANAGER_TICK_1S, 5) != 0) return -1;
    // 5.
    g_SystemInfo.DumpSystemInfo();
    // 6.
    if (KSystemConfig::Instance()->Init() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"KSystemConfig::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // 7.
    if (Log()->Init() != 0) return -1;
    if (!bannerLogged)
        for (const KBasicString& line : banner) Log()->LogMessage(LOG_NOTICE, kLogCategory, u"%s", line);
    // 8.
    if (KOptionConfig::Instance()->Init() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"KOptionConfig::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // 9.
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    // 10.
    if (CArchiveManager::Instance()->Init() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"CArchiveManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // 11.
    if (CActorManager::Instance()->Init() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"CActorManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // 12.
    {
        KSystemConfig* config = KSystemConfig::Instance();
        const KBasicString section(u"SYSTEMOPTION");
        KBasicString value;
        // The server settings start from defaults or fall back to them, so a missing key cannot
        // leave a value from an earlier start: not connected, the local address and the default
        // port. For the connection the value has to compare equal to TRUE; a text such as 1 gives
        // 0.
        g_bConnectToServer = 0;
        if (config->GetVarValue(section, KBasicString(u"CONNECTTOSERVER"), value) == KCONFIG_FOUND)
            g_bConnectToServer = value == u"TRUE" ? 1 : 0;
        if (config->GetVarValue(section, KBasicString(u"GAMESERVERIP"), value) == KCONFIG_FOUND)
            WideStringCopy(g_szGameServerIP, value.c_str());
        else
            WideStringCopy(g_szGameServerIP, kDefaultGameServerIP);
        g_nGameServerPort = kDefaultGameServerPort;
        if (config->GetVarValue(section, KBasicString(u"GAMESERVERPORT"), value) == KCONFIG_FOUND)
            g_nGameServerPort = value.ToInt();
    }
    // 13.
    if (CClassPropertiesRiri::Instance()->Init() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory,
                          u"CClassPropertiesRiri::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // 14.
    if (KSystemConfig::Instance()->ApplyArchivePath() != 0) return -1;
    // Taken a second time so that g_szGameFolderPath matches the folder in force once the archive
    // path has been applied.
    StoreGameFolderPath();
    // 15.
    if (KSystemConfig::Instance()->m_bDataEncrypted &&
        RegisterManager(CRiriDataPackManager::Instance(), u"CRiriDataPackManager", 0, MANAGER_TICK_NONE, 0) != 0)
        return -1;
    // MANAGER_TICK_NONE puts a manager on no wheel. The registry still holds it so that
    // DestroyAllManager can destroy it, and that runs from the last registered to the first: a
    // manager that others rely on has to be registered before them.
    if (RegisterManager(CMultiRowDataManager::Instance(), u"CMultiRowDataManager", 0, MANAGER_TICK_NONE, 0) != 0)
        return -1;
    // The font settings the font starts from are the system manager's tables.
    const uint64_t systemTables = FileReadSerial();
    if (RegisterManager(CSystemManager::Instance(), u"CSystemManager", 0, MANAGER_TICK_NONE, 0) != 0) {
        m_strInitFailure = CSystemManager::Instance()->GetLoadError();
        return -1;
    }
    // 16.
    {
        m_pFont = new CFreeTypeFont();
        // The global is a second name for the font, not an owner. Both pointers are set before the
        // font's Init, so after a failed Init they stay set and Destroy frees the font.
        g_pEngineFont = m_pFont;
        const SFontInfo* info = CSystemManager::Instance()->GetFontInfo();
        // Without a font record, scale 1, advance factor 1 and zero offsets change nothing, and a
        // pixel size of 0 is left for the font's Init to handle.
        const int result = info ? m_pFont->Init(region, float(info->m_dScale), info->m_nPixelSize,
                                                info->m_nBaselineOffset, info->m_nVerticalOffset, info->m_fAdvanceFactor)
                                : m_pFont->Init(region, 1.0f, 0, 0, 0, 1.0f);
        if (result != 0) {
            Log()->LogMessage(LOG_ERROR, kLogCategory, u"m_pFont->Init() ERROR!!!ERROR!!!ERROR!!!\n");
            // The serial was taken before the system manager read its tables, so a table whose
            // reading stopped back then can be named here, where the trouble first shows as a font
            // failure.
            LogFileReadStopSince(systemTables, u"m_pFont->Init()", kLogCategory);
            m_strInitFailure = CSystemManager::Instance()->GetLoadError();
            return -1;
        }
    }
    // 17.
    if (RegisterManager(CEmitterManager::Instance(), u"CEmitterManager", 0, MANAGER_TICK_NONE, 0) != 0) return -1;
    // The weather stages show their particles through the emitter manager.
    CEmitterManager::InstallWeatherHooks();
    if (RegisterManager(CCommonResource::Instance(), u"CCommonResource", 0, MANAGER_TICK_NONE, 0) != 0) return -1;
    if (RegisterManager(CLODProcessor::Instance(), u"CLODProcessor", 0, MANAGER_TICK_NONE, 0) != 0) return -1;
    if (RegisterManager(CProbabilityManager::Instance(), u"CProbabilityManager", 0, MANAGER_TICK_NONE, 0) != 0)
        return -1;
    if (RegisterManager(CTerrainMaterialRiri::Instance(), u"CTerrainMaterialRiri", 0, MANAGER_TICK_NONE, 0) != 0)
        return -1;
    // A null answer means there is no script manager and is not an error. Otherwise it comes due
    // after 5 steps of the 100 ms wheel, about every half second; its flag of 1 makes the registry
    // refuse an interval of 0.
    if (CManagerBase* scripts = GetScriptManager())
        if (RegisterManager(scripts, u"CScriptManager", 1, MANAGER_TICK_100MS, 5) != 0) return -1;
    if (RegisterManager(CTipManager::Instance(), u"CTipManager", 0, MANAGER_TICK_NONE, 0) != 0) return -1;

    // 18. The command-line echo of debug builds is a log line here: no shell
    // is started.
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"KEngine::Init() Success   ...... \n");
    if (KSystemConfig::Instance()->m_bDebugPrintInCmdLine)
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"orvans.exe InitEngine starting...ending\n");
    return 0;
    K_GUARD_END(u"KEngine::InitEngine")
}

// --- the frame -----------------------------------------------------------------------------------

int KEngine::TickAll(double frameSeconds) {
    // Managers are ticked last, so they see the state that the level's tick, the sound update and
    // the resource dispatch of this frame have left. The return value is theirs alone.
    K_GUARD_BEGIN
    CEngineStats::SStatTimer timing(g_EngineStats.m_dTickTime);
    UpdateEngineLocalTime();
    for (int32_t i = 0; i < m_vecLevel.Count(); ++i)
        if (KLevel* level = m_vecLevel[i]) level->ReOrganizeRemainKActor();
    m_nWorkCounter = 0;
    // The sweep can come back through EngineRoutineWork into KEngine::RoutineWork, which walks
    // m_vecLevel, so the list has to be consistent at this point.
    KObject::RoutineWork(frameSeconds);
    // Without a valid active level only the level's own tick is skipped.
    if (KLevel* level = GetActiveKLevel()) level->Tick(frameSeconds);
    KAudioManager::Instance()->UpdateAudio(frameSeconds);
    if (CResourceManager::Exists()) CResourceManager::Instance()->ResourceDespatcher();
    CFrameTimer* timer = CFrameTimer::Instance();
    // Managers run on the frame timer's own delta, not on frameSeconds. A negative delta is passed
    // as 0, for which TickTimeOutManager returns at once. Cast straight to unsigned, -1 would
    // become 4294967295 microseconds, over an hour, or about 429496 steps of the 10 ms wheel.
    return CManagerManagerer::Instance()->TickTimeOutManager(timer->m_dDeltaTime,
                                                           uint32_t(timer->m_nDeltaMicro > 0 ? timer->m_nDeltaMicro : 0));
    K_GUARD_END(u"KEngine::TickAll")
}

void KEngine::RenderAll() {
    K_GUARD_BEGIN
    if (m_bSkipNextRender) {
        // One request skips one frame. The flag is used up before the device test, so it does not
        // linger while the device is lost.
        m_bSkipNextRender = 0;
        return;
    }
    if (g_KRenderInterface && g_KRenderInterface->IsDeviceLost()) return;
    // Started after the early returns, so a skipped frame is not timed as a drawn one.
    CEngineStats::SStatTimer timing(g_EngineStats.m_dRenderTime);
    if (KLevel* level = GetActiveKLevel()) level->Render();
    K_GUARD_END(u"KEngine::RenderAll")
}

// --- levels --------------------------------------------------------------------------------------

KLevel* KEngine::AddKLevel(const KBasicString& name, int32_t activate) {
    K_GUARD_BEGIN
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    if (!level) return nullptr;
    level->m_strLevelName = name;
    if (g_bConnectToServer) {
        const std::string narrow = KBasicStringToUtf8(name);
        int first = 0, second = 0;
        // Both numbers must be read, up to three digits each, or the map number stays as the level
        // was created. S012R034 gives 12 * 10000 + 34 * 10 = 120340.
        if (std::sscanf(narrow.c_str(), "S%3dR%3d", &first, &second) == 2) level->m_nMapNo = first * 10000 + second * 10;
    }
    m_vecLevel.PushBack(level);
    // Moves the index alone; g_pActiveLevel still names the previous level until the caller
    // changes it, as LoadLevel does.
    if (activate) m_nActiveLevel = m_vecLevel.Count() - 1;
    return level;
    K_GUARD_END(u"KEngine::AddKLevel")
}

int KEngine::DelKLevel(KLevel* level) {
    K_GUARD_BEGIN
    int32_t index = -1;
    for (int32_t i = 0; i < m_vecLevel.Count(); ++i)
        if (m_vecLevel[i] == level) {
            index = i;
            break;
        }
    if (index < 0) return -1;
    // Unlisted before it is destroyed, so code that walks the list during Destroy does not meet a
    // level being taken apart.
    m_vecLevel.EraseAt(index);
    // The active index and the global must never name a destroyed level.
    if (index == m_nActiveLevel) {
        m_nActiveLevel = -1;
    } else if (index < m_nActiveLevel) {
        // Erasing shifts later entries down by one: with level 3 active, removing level 1 leaves
        // the active level in slot 2.
        --m_nActiveLevel;
    }
    if (g_pActiveLevel == level) g_pActiveLevel = nullptr;
    // A level destroyed elsewhere is just taken off the list; a second Destroy is avoided.
    if (!level->IsDestroyed()) level->Destroy();
    return 0;
    K_GUARD_END(u"KEngine::DelKLevel")
}

// Returns the first match, or -1. The index holds until a level is removed, since DelKLevel shifts
// the entries behind it.
int KEngine::GetKLevelNoby(const KBasicString& name) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecLevel.Count(); ++i)
        if (m_vecLevel[i] && m_vecLevel[i]->m_strLevelName == name) return i;
    return -1;
    K_GUARD_END(u"KEngine::GetKLevelNoby")
}

// Moves the index and g_pActiveLevel together. A level that is not in the list changes neither and
// gives -1.
int KEngine::SetActiveKLevel(KLevel* level) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecLevel.Count(); ++i)
        if (m_vecLevel[i] == level) {
            m_nActiveLevel = i;
            g_pActiveLevel = level;
            return 0;
        }
    return -1;
    K_GUARD_END(u"KEngine::SetActiveKLevel")
}

// Unlike SetActiveKLevel, this leaves g_pActiveLevel as it is; LoadLevel sets it right after the
// call. An index out of range changes nothing.
int KEngine::SetActiveKLevelNo(int32_t index) {
    if (index < 0 || index >= m_vecLevel.Count()) return -1;
    m_nActiveLevel = index;
    return 0;
}

KLevel* KEngine::GetKLevelByNo(int32_t index) {
    if (index < 0 || index >= m_vecLevel.Count()) return nullptr;
    return m_vecLevel[index];
}

// With no active level the index is -1, which the range test turns into null, so callers have to
// check the answer.
KLevel* KEngine::GetActiveKLevel() { return GetKLevelByNo(m_nActiveLevel); }

void KEngine::RoutineWork() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecLevel.Count(); ++i)
        if (KLevel* level = m_vecLevel[i]) level->ReOrganizeRemainKActor();
    K_GUARD_END(u"KEngine::RoutineWork")
}

int KEngine::IsSpecularLightEnabled() {
    KLevel* level = GetActiveKLevel();
    return (m_bSpecularLight && level && level->m_bUseSpecularLight) ? 1 : 0;
}

// Takes one of three paths. A given level has the map read into it, with the list and the active
// level untouched and activate ignored. An unlisted name gets a new level, which is then loaded. A
// listed name is not read again, just made active if asked. The caller's string is changed: it is
// put in upper case, and without a level an empty name becomes AUTOPLAYMAP.
int KEngine::LoadLevel(KBasicString& name, KLevel* level, int32_t, int32_t activate) {
    K_GUARD_BEGIN
    name.MakeUpper();
    int result = 0;
    bool loaded = false;
    KLevel* handled = level;
    if (level) {
        level->DelAllCarrierPointInfo();
        result = level->LoadMap(name);
        loaded = true;
    } else {
        if (name.IsEmpty()) name = u"AUTOPLAYMAP";
        const int32_t index = GetKLevelNoby(name);
        if (index < 0) {
            handled = AddKLevel(name, activate);
            if (!handled) return -1;
            // AddKLevel has already moved the index. The global follows before LoadMap, so code
            // that runs during the load sees the new level as the active one.
            if (activate) g_pActiveLevel = handled;
            handled->DelAllCarrierPointInfo();
            result = handled->LoadMap(name);
            loaded = true;
            handled->DigestWeatherData();
            handled->m_bLevelLightEnable = 1;
        } else if (!activate) {
            // Already listed and not to be activated: returning here keeps this level's light and
            // specular settings from being applied over those of the level in use.
            return 0;
        } else {
            result = SetActiveKLevelNo(index);
            handled = m_vecLevel[index];
            g_pActiveLevel = handled;
        }
    }
    handled->SetLevelActorLightEnable(handled->m_bLevelLightEnable);
    // The renderer is handed the value of the level just handled, also when that level was merely
    // switched to and no map was read.
    if (g_KRenderInterface) g_KRenderInterface->SetSpecularPower(handled->m_fSpecularPower);
    // A map was read: the frame after the load steps one frame, not the
    // load's seconds.
    if (loaded) CFrameTimer::Instance()->Resume();
    return result;
    K_GUARD_END(u"KEngine::LoadLevel")
}

// --- shutdown ------------------------------------------------------------------------------------

void KEngine::ShutdownObjectSystem() {
    K_GUARD_BEGIN
    if (!m_bObjectSystemStarted) return;
    // Cleared before the work starts, so a repeated call, such as the one from Destroy after an
    // earlier shutdown, returns at once.
    m_bObjectSystemStarted = false;
    // Textures and skeleton buffers are released while the renderer still exists; the renderer
    // itself is deleted later, in Destroy.
    if (g_KRenderInterface) {
        g_KRenderInterface->ReleaseAllTextureResource();
        g_KRenderInterface->ReleaseAllSkelBufferResource();
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ClearAllCache();
    if (CResourceManager::Exists()) {
        // Every resource leaves the manager's tables before the sweep deletes
        // it (a count still held is dropped: nothing runs after this), so the
        // manager never holds a deleted resource.
        CResourceManager::Instance()->ReleaseAllResources(true);
        CResourceManager::Instance()->PreDestroy();
    }
    if (g_KRenderInterface) g_KRenderInterface->ReleaseResource();
    // After this the pointers in m_vecLevel are stale. Destroy empties the list without following
    // them.
    KObject::SystemStaticDestroy();
    K_GUARD_END(u"KEngine::ShutdownObjectSystem")
}

int KEngine::Destroy() {
    K_GUARD_BEGIN
    // The objects go first, as at the program's shutdown: textures, meshes,
    // material references and boards made at run time are freed with them.
    ShutdownObjectSystem();
    // The levels went with the objects: the list and the active-level
    // global must not name them afterwards.
    m_vecLevel.Resize(0);
    m_nActiveLevel = -1;
    g_pActiveLevel = nullptr;
    // Resources go before anything they could still call into; the manager
    // reports any that someone else still holds when it goes down.
    if (CResourceManager::Exists()) CResourceManager::Instance()->ReleaseAllResources();
    // 2.
    KSystemConfig::Destroy();
    // The audio and input managers go down while their interfaces still exist; the interfaces are
    // deleted in step 3.
    KAudioManager::Instance()->Destroy();
    CInputManager::Instance()->Destroy();
    KOptionConfig::Destroy();
    if (CActorManager::Exists()) CActorManager::Instance()->Destroy();
    DestroyMeshActorStates();
    CClassPropertiesRiri::Destroy();
    KWindowManager::Destroy();
    CArchiveManager::Destroy();
    // 3.
    if (g_pKInputInterface) {
        g_pKInputInterface->Release();
        delete g_pKInputInterface;
        g_pKInputInterface = nullptr;
    }
    if (g_KRenderInterface) {
        KRenderInterface* renderer = g_KRenderInterface;
        renderer->Reserved();
        // Cleared before the delete, so code reached from the renderer's destructor finds no
        // renderer instead of one half destroyed.
        g_KRenderInterface = nullptr;
        delete renderer;
        g_KRenderInterface = nullptr;
    }
    if (g_pKSoundInterface) {
        g_pKSoundInterface->Destroy();
        delete g_pKSoundInterface;
        g_pKSoundInterface = nullptr;
    }
    // 4.
    if (m_pFont) {
        m_pFont->Release();
        // The shared name is dropped before the font is deleted, and just when it names this font,
        // so one installed by other code is left alone.
        if (g_pEngineFont == m_pFont) g_pEngineFont = nullptr;
        delete m_pFont;
        m_pFont = nullptr;
    }
    // 5.
    CManagerManagerer::DestroyAllManager();
    // 6.
    return CLogManager::Destroy();
    K_GUARD_END(u"KEngine::Destroy")
}
