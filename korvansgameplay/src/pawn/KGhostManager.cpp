// The ghost manager: a map's ghost files, the ghost registry, timer scripts
// on the game clock and the count-down and title boards.
#include "pawn/KGhostManager.h"

#include "PlatformPath.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "resources/KMaterial.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "resources/CommonResource.h"
#include "ui/KWindowManager.h"
#include "base/ScriptTokens.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

REGISTER_KSINGLETON(KGhostManager);

namespace {

// Climbs the base classes, so KGhostNPC and anything derived from it pass. A null class, as from a
// failed lookup, gives false. LoadGhostData relies on this check for its static_cast.
bool IsGhostClass(const KRuntimeClass* cls) {
    for (; cls; cls = cls->m_pBaseClass)
        if (cls == KRUNTIME_CLASS(KGhostNPC)) return true;
    return false;
}

void GhostManagerLog(int level, const char16_t* format, const auto&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

KWeatherController* GhostWeather() {
    return g_pActiveLevel ? g_pActiveLevel->m_pWeatherController : nullptr;
}

// The window manager's size wins when its width is above 0, otherwise the active viewport is
// asked. With neither, both sizes are 0 and the boards are placed around the left edge.
void GhostScreenSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (KWindowManager::Exists() && KWindowManager::Instance()->m_nScreenWidth > 0) {
        width = KWindowManager::Instance()->m_nScreenWidth;
        height = KWindowManager::Instance()->m_nScreenHeight;
    } else if (g_pActiveViewport) {
        width = g_pActiveViewport->GetWidth();
        height = g_pActiveViewport->GetHeight();
    }
}

// Takes the bytes from the lowest up: 0x7AACD6FF becomes KColor(0xFF, 0xD6, 0xAC, 0x7A).
KColor GhostBoardColor(uint32_t value) {
    return KColor(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24));
}

KBoardTransition* SpawnGhostBoard() {
    return static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
}

}  // namespace

int KGhostManager::Init() {
    K_GUARD_BEGIN
    GetNowTime();
    return 0;
    K_GUARD_END(u"KGhostManager::Init")
}

void KGhostManager::Destroy() { K_GUARD_BEGIN DestroyInstance();  K_GUARD_END(u"KGhostManager::Destroy") }

// Gives the timer scripts their starting hour, so the first Tick covers the time since then.
// Without a weather controller m_fLastHour keeps its value.
void KGhostManager::GetNowTime() {
    K_GUARD_BEGIN
    if (KWeatherController* weather = GhostWeather()) m_fLastHour = weather->GetTime();
    K_GUARD_END(u"KGhostManager::GetNowTime")
}

// Runs the timer scripts for the hours passed since the last call, then reloads the ghosts if the
// clock has jumped. Two marks are kept: m_fLastHour bounds the timer window and m_fPrevTickHour is
// used to find jumps. A negative mark means there is no earlier hour, and that step is skipped.
void KGhostManager::Tick(double, int32_t) {
    K_GUARD_BEGIN
    KWeatherController* weather = GhostWeather();
    if (!weather) return;
    const float h = weather->GetTime();
    if (m_fLastHour >= 0.0f) {
        // A copy: a timer may not change the list, but a reload would.
        KVector<KGhostNPC*> timers = m_vecTimerGhost;
        for (KGhostNPC* ghost : timers)
            if (ghost && !ghost->IsDestroyed()) ghost->CheckAndRunTimerScript(m_fLastHour, h);
    }
    m_fLastHour = h;
    if (m_fPrevTickHour >= 0.0f) {
        // Past midnight the new hour is lifted by a day: from 23.5 to 0.5, d is 24.5 and the step
        // is 1.0 hour, not -23.
        const float d = h < m_fPrevTickHour ? h + 24.0f : h;
        if (d - m_fPrevTickHour > kReloadJumpHours) {
            // Moved on before the reload, because the early return skips the line at the end; with
            // the old hour kept, the next Tick would see the same jump and reload again.
            m_fPrevTickHour = h;
            ReLoadGhost();
            return;
        }
    }
    m_fPrevTickHour = h;
    K_GUARD_END(u"KGhostManager::Tick")
}

// ---- a map ----

int KGhostManager::LoadGhost(const KBasicString& mapName) {
    K_GUARD_BEGIN
    m_strMapName = mapName;
    m_strLoadedMap = mapName;
    // Clears the old registrations before the new ghosts register themselves. No actor is
    // destroyed here; ReLoadGhost runs RemoveAllGhost first for that.
    UnregAllKActor();
    if (!Platform::IsSafePathComponent(mapName.View())) {
        GhostManagerLog(LOG_ERROR, u"KGhostManager::LoadGhost() map name %s is not a plain name\n", mapName);
        return -1;
    }
    KBasicString plain(kGhostFolder);
    plain += mapName;
    KBasicString regional = plain;
    plain += u".GSD";
    KBasicString suffix;
    // The regional file adds to the plain one: for map M01 in region 6 the two names are M01.GSD
    // and M01Ext_R6.GSD. The regional path was copied before the extension was added to the plain
    // one.
    suffix.sprintf(u"Ext_R%d.GSD", KSystemConfig::Instance()->m_nRegionNo);
    regional += suffix;
    // The results are dropped on purpose of the flow: a map without ghost files still loads, and
    // the value returned to the caller is that of the scripts alone.
    LoadGhostData(plain);
    LoadGhostData(regional);
    const int result = LoadGhostScripts(mapName);
    m_bLoaded = 1;
    return result;
    K_GUARD_END(u"KGhostManager::LoadGhost")
}

// Reads one ghost file and returns how many ghosts it made, or -1 if there is no active level or
// the file cannot be opened or is empty. The first line holds the number of ghosts. Each ghost
// then has a header line with class, position, rotation, octree flag and name, followed by a block
// that the ghost reads itself.
int KGhostManager::LoadGhostData(const KBasicString& path) {
    K_GUARD_BEGIN
    KLevelBase* level = g_pActiveLevel;
    if (!level) return -1;
    CGhostFileReader reader;
    if (reader.Open(path) != 0) {
        // A map may have no ghosts of its own or of its region.
        GhostManagerLog(LOG_DEBUG, u"KGhostManager::LoadGhostData %s cannot be opened: no ghosts from it\n", path);
        return -1;
    }
    if (reader.Next() != 0) {
        reader.Close();
        return -1;
    }
    const int32_t count = ScriptTokenInt(reader.Token(0));
    int32_t made = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (reader.Next() != 0) {
            GhostManagerLog(LOG_ERROR, u"KGhostManager::LoadGhostData %s: %d of %d ghosts, the file ends\n", path, i,
                            count);
            break;
        }
        KRuntimeClass* cls = KRuntimeClass::FindKRuntimeClass(reader.Token(0));
        if (!IsGhostClass(cls)) {
            // The block of an unknown class has no known shape: the rest of
            // the file cannot be read.
            GhostManagerLog(LOG_ERROR, u"KGhostManager::LoadGhostData %s line %d: unknown ghost class %s\n", path,
                            reader.LineNumber(), reader.Token(0));
            break;
        }
        const KVector3 position{ScriptTokenFloat(reader.Token(1)), ScriptTokenFloat(reader.Token(2)),
                                ScriptTokenFloat(reader.Token(3))};
        KRotation rotation;
        // The three angles stand in the file as pitch, roll, yaw, so they are set by name and not
        // in a row.
        rotation.pitch = ScriptTokenInt(reader.Token(4));
        rotation.roll = ScriptTokenInt(reader.Token(5));
        rotation.yaw = ScriptTokenInt(reader.Token(6));
        const uint8_t octree = ScriptTokenBool(reader.Token(7)) ? 1 : 0;
        // Copied out now, because the reader moves on when the ghost reads its block and the token
        // would no longer be this one.
        const KBasicString name = reader.Token(8);
        auto* ghost = static_cast<KGhostNPC*>(level->SpawnKActor(cls, position, rotation, 0, 0, 0));
        if (!ghost) {
            // The block is read into a throw-away ghost so the later ghosts load.
            GhostManagerLog(LOG_ERROR, u"KGhostManager::LoadGhostData %s line %d: %s could not be spawned\n", path,
                            reader.LineNumber(), name);
            if (auto* dropped = static_cast<KGhostNPC*>(KObject::CreateObject(cls))) {
                dropped->LoadActorProperties2(reader);
                dropped->Destroy();
            }
            continue;
        }
        ghost->SetActorName(name);
        // The block must be read before InitProperties: that call needs the NPCID from it, and
        // RegKActor looks at the timer scripts to decide whether the ghost goes on the timer list.
        ghost->LoadActorProperties2(reader);
        ghost->InitProperties();
        // InitProperties may destroy the ghost, for example when it stands on another level than
        // the player's map. Such a ghost is neither registered with the level nor counted.
        if (ghost->IsDestroyed()) continue;
        level->RegKActor(ghost, octree);
        SNPCData* npc = nullptr;
        if (CNPCManager::Instance()->GetNPCData(ghost->GetNPCID(), npc) == 0 && npc && npc->m_nAvailability == 0) {
            level->DestroyKActor(ghost);  // not in this edition
            continue;
        }
        ++made;
    }
    reader.Close();
    return made;
    K_GUARD_END(u"KGhostManager::LoadGhostData")
}

// Does nothing until a first LoadGhost has finished. The ghosts are destroyed before the load,
// since LoadGhost itself only forgets them.
void KGhostManager::ReLoadGhost() {
    K_GUARD_BEGIN
    if (!m_bLoaded) return;
    const KBasicString map = m_strMapName;
    RemoveAllGhost();
    LoadGhost(map);
    K_GUARD_END(u"KGhostManager::ReLoadGhost")
}

void KGhostManager::RemoveAllGhost() {
    K_GUARD_BEGIN
    m_strLoadedMap.Empty();
    // Works from the end of the list, and every pass must shorten it or the loop would not stop.
    // Destroying a ghost normally takes it off the list through KGhostNPC::Destroy; the check at
    // the bottom handles one that is still there, such as a ghost already marked as destroyed.
    while (!m_vecGhost.IsEmpty()) {
        const int32_t last = m_vecGhost.Count() - 1;
        KGhostNPC* ghost = m_vecGhost[last];
        if (!ghost) {
            m_vecGhost.EraseAt(last);
            continue;
        }
        if (!ghost->IsDestroyed()) {
            KLevelBase* level = ghost->m_pLevel ? ghost->m_pLevel : static_cast<KLevelBase*>(g_pActiveLevel);
            if (level)
                level->DestroyKActor(ghost);
            else
                ghost->Destroy();
        }
        // A ghost that did not leave the list by itself leaves it here.
        if (m_vecGhost.Count() - 1 == last && m_vecGhost[last] == ghost) UnregKActor(ghost);
    }
    K_GUARD_END(u"KGhostManager::RemoveAllGhost")
}

// ---- the registry ----

void KGhostManager::RegKActor(KGhostNPC* ghost) {
    K_GUARD_BEGIN
    if (!ghost) return;
    // The timer list is filled only here, so a ghost that gets its first timer script after
    // registering is not checked by Tick.
    if (KGhostNPC::IsGhostKind(ghost->GetActorKind()) && !ghost->m_vecTimerScript.IsEmpty())
        m_vecTimerGhost.PushBack(ghost);
    m_vecGhost.PushBack(ghost);
    // emplace keeps the first ghost if an id is already taken, so the id must be set before
    // registering and should be unique.
    m_mapGhostByUid.emplace(uint64_t(ghost->m_nObjectID), ghost);
    K_GUARD_END(u"KGhostManager::RegKActor")
}

// Removes the first match from each list. A ghost that was never registered passes through without
// effect.
void KGhostManager::UnregKActor(KGhostNPC* ghost) {
    K_GUARD_BEGIN
    if (!ghost) return;
    for (int32_t i = 0; i < m_vecTimerGhost.Count(); ++i)
        if (m_vecTimerGhost[i] == ghost) {
            m_vecTimerGhost.EraseAt(i);
            break;
        }
    for (int32_t i = 0; i < m_vecGhost.Count(); ++i)
        if (m_vecGhost[i] == ghost) {
            m_vecGhost.EraseAt(i);
            break;
        }
    auto it = m_mapGhostByUid.find(uint64_t(ghost->m_nObjectID));
    // The entry goes only if it points to this ghost, so that removing one does not drop another
    // ghost stored under the same id.
    if (it != m_mapGhostByUid.end() && it->second == ghost) m_mapGhostByUid.erase(it);
    K_GUARD_END(u"KGhostManager::UnregKActor")
}

void KGhostManager::UnregAllKActor() {
    K_GUARD_BEGIN
    m_vecGhost.Resize(0);
    m_mapGhostByUid.clear();
    K_GUARD_END(u"KGhostManager::UnregAllKActor")
}

// Names need not be unique: the ghost registered first wins, and destroyed ghosts are passed over.
KActor* KGhostManager::FindKActorByName(const KBasicString& name) {
    K_GUARD_BEGIN
    for (KGhostNPC* ghost : m_vecGhost)
        if (ghost && !ghost->IsDestroyed() && KGhostNPC::IsGhostKind(ghost->GetActorKind()) &&
            ghost->m_ActorName == name)
            return ghost;
    return nullptr;
    K_GUARD_END(u"KGhostManager::FindKActorByName")
}

// Joins the two halves into the 64-bit key that RegKActor uses: high 1 and low 5 look up
// 4294967301.
KGhostNPC* KGhostManager::FindKActorByUid(uint32_t low, uint32_t high) {
    K_GUARD_BEGIN
    const auto it = m_mapGhostByUid.find((uint64_t(high) << 32) | low);
    return it == m_mapGhostByUid.end() ? nullptr : it->second;
    K_GUARD_END(u"KGhostManager::FindKActorByUid")
}

// Offers the point to each live ghost; how often a ghost really checks is decided by its own
// interval.
void KGhostManager::CheckDangerPosition(const KVector3& point) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecGhost.Count(); ++i) {
        KGhostNPC* ghost = m_vecGhost[i];
        if (ghost && !ghost->IsDestroyed() && KGhostNPC::IsGhostKind(ghost->GetActorKind()))
            ghost->CheckDangerPosition(point);
    }
    K_GUARD_END(u"KGhostManager::CheckDangerPosition")
}

// ---- boards ----

int KGhostManager::ShowGhostTransitionBoard(const KBasicString& picture, float fadeIn, float hold, float fadeOut) {
    K_GUARD_BEGIN
    if (picture.IsEmpty()) return -1;
    KBoardTransition* board = SpawnGhostBoard();
    if (!board) return -1;
    board->SetMaterial(0, 0, picture);
    // The size stays 0 by 0 if the material is not there yet or is not a texture.
    int32_t w = 0, h = 0;
    if (KMaterial* material = CCommonResource::GetMaterial(board->m_pMaterialProp))
        if (material->GetClassKind() == eClassKind_Texture) {
            w = static_cast<KBitmapMaterial*>(material)->m_nWidth;
            h = static_cast<KBitmapMaterial*>(material)->m_nHeight;
        }
    int32_t screenW = 0, screenH = 0;
    GhostScreenSize(screenW, screenH);
    // Centred across, with its top a fifth of the way down: a 256 wide picture on a 1024 by 768
    // screen goes to x 384, y 153.
    board->SetRect((screenW - w) / 2, screenH / 5, w, h);
    // This one picture also gets a line of text, 70 below the board's top. The comparison is
    // exact, so a name with a suffix gets no text.
    if (picture == u"TITLE.BTLST00") {
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(14293, text);
        // Without a renderer the width counts as 0 and the text starts at the middle instead of
        // being centred on it.
        const float width = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), 26, 0) : 0.0f;
        board->AddTxt(text, (screenW - int32_t(width)) / 2, screenH / 5 + 70, 330, 26, GhostBoardColor(0x7AACD6FFu), 2,
                      GhostBoardColor(0x000000FFu));
    }
    board->ShowInOut(fadeIn, hold, fadeOut, 2, 2, 1);
    return 0;
    K_GUARD_END(u"KGhostManager::ShowGhostTransitionBoard")
}

// Shows one number of the count-down and lowers the counter. The end callback then calls this
// again, so the boards follow one another: a count of 3 shows 3, 2, 1 and leaves the counter at 0
// for the final title.
void KGhostManager::ShowNextCounterBoard() {
    K_GUARD_BEGIN
    KBoardTransition* board = SpawnGhostBoard();
    if (!board) return;
    KBasicString picture = m_strCounterTitle;
    KBasicString digit;
    // The picture name takes a single digit, so larger counts show 9: a count of 11 gives 9, 9, 9,
    // 8 and so on down to 1.
    digit.sprintf(u"%d", m_nCounter < 9 ? m_nCounter : 9);
    picture += digit;
    board->SetMaterial(0, 0, picture);
    int32_t screenW = 0, screenH = 0;
    GhostScreenSize(screenW, screenH);
    board->SetRect((screenW - 64) / 2, screenH / 5, 64, 128);
    board->m_pfnEndCallBack = &KGhostManager::OnShowCounterTitleCallBack;
    board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(this);
    board->ShowInOut(0.2f, 0.4f, 0.4f, 2, 2, 1);
    --m_nCounter;
    K_GUARD_END(u"KGhostManager::ShowNextCounterBoard")
}

// Starts a count-down, or shows the final title at once when count is 0. The prefix and counter
// are stored before the checks, so an empty prefix or a negative count returns -1 and also stops a
// count-down already running: the next callback finds nothing to show.
int KGhostManager::ShowCounterTitleTransitionBoard(const KBasicString& prefix, int32_t count,
                                                   const KBasicString& finalTitle) {
    K_GUARD_BEGIN
    m_strCounterTitle = prefix;
    m_nCounter = count;
    if (prefix.IsEmpty()) return -1;
    if (count > 0) {
        m_strFinalTitle = finalTitle;
        ShowNextCounterBoard();
        return 0;
    }
    if (count == 0) {
        m_strCounterTitle = finalTitle;
        const int result = ShowGhostTransitionBoard(finalTitle, 0.2f, 6.0f, 1.5f);
        // Takes the counter to -1, which the callback treats as finished; at 0 a board still on
        // screen would bring up the final title a second time.
        --m_nCounter;
        return result;
    }
    return -1;
    K_GUARD_END(u"KGhostManager::ShowCounterTitleTransitionBoard")
}

// Called when a number board ends. A counter above 0 shows the next number, 0 shows the final
// title, and below 0 nothing is left to do.
int KGhostManager::OnShowCounterTitleCallBack(uintptr_t value) {
    K_GUARD_BEGIN
    auto* manager = reinterpret_cast<KGhostManager*>(value);
    // The board may outlive the manager, so the address is compared with the living instance
    // before anything is read through it.
    if (!manager || !Exists() || manager != Instance()) return 0;
    if (manager->m_strCounterTitle.IsEmpty()) return 0;
    if (manager->m_nCounter > 0) {
        manager->ShowNextCounterBoard();
    } else if (manager->m_nCounter == 0) {
        manager->m_strCounterTitle = manager->m_strFinalTitle;
        // Region 6 has its own picture for this title. The longer name no longer matches the test
        // in ShowGhostTransitionBoard, so that board is shown without the extra text.
        if (KSystemConfig::Instance()->m_nRegionNo == 6 && manager->m_strCounterTitle == u"TITLE.BTLST00")
            manager->m_strCounterTitle += u"TK";
        manager->ShowGhostTransitionBoard(manager->m_strCounterTitle, 0.2f, 6.0f, 1.5f);
        --manager->m_nCounter;
    }
    return 0;
    K_GUARD_END(u"KGhostManager::OnShowCounterTitleCallBack")
}
