#pragma once
// KGhostManager: the ghost NPCs of the current map and the map's script
// files. Each level load for a map calls LoadGhost: the map's ghost files
// place the ghosts, then the script list and the map's scene scripts are
// read into the script manager. The manager keeps every initialised ghost
// (in registration order, those with timer scripts, and by unique id),
// forwards player movement to their approach checks, fires their timer
// scripts on the game clock and shows the count-down and title boards
// (docs/ghost-npcs.md). It does not own the ghosts: their levels do.
//
// Registered on the script manager's wheel (the 100 ms wheel, interval 5).
#include <cstdint>
#include <unordered_map>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KActor;
class KGhostNPC;

class KGhostManager : public CManagerBase, public KSingleton<KGhostManager> {
    friend class KSingleton<KGhostManager>;

public:
    // The ghost-file folder and the game-clock jump that reloads the ghosts.
    static constexpr const char16_t* kGhostFolder = u"..\\RiriData\\ClientSide1\\GhostScript\\";
    static constexpr float kReloadJumpHours = 0.08f;

    // The current game hour as the start of the timer window: 0.
    int Init() override;
    // Fires the timer scripts whose time the game clock passed since the
    // last tick and reloads the ghosts after a jump of the clock.
    void Tick(double elapsedSeconds, int32_t elapsedMicroseconds) override;
    void Destroy() override;

    // Loads a map: its ghost files (plain, then region form), then the
    // script list and its scene scripts. 0; -1 for a missing scene script
    // or a map name that is not a plain file name (logged; for the latter
    // nothing is loaded).
    int LoadGhost(const KBasicString& mapName);
    // The script half of LoadGhost (KGhostManager_Script.cpp): the script
    // table emptied, then the script list, the map's scene script and its
    // region form read.
    int LoadGhostScripts(const KBasicString& mapName);
    // Reads one ghost file and creates its ghosts in the active level: the
    // number of ghosts made, or -1 when the file cannot be opened (silent)
    // or no level is active.
    int LoadGhostData(const KBasicString& path);
    // When a map was loaded: every ghost removed, then the map again.
    void ReLoadGhost();
    // Destroys every registered ghost through the active level.
    void RemoveAllGhost();

    // The registry (KGhostNPC::InitProperties and Destroy call the first two).
    void RegKActor(KGhostNPC* ghost);
    void UnregKActor(KGhostNPC* ghost);
    void UnregAllKActor();
    // The first registered ghost of that actor name, or null.
    KActor* FindKActorByName(const KBasicString& name);
    // The ghost of that unique id, or null.
    KGhostNPC* FindKActorByUid(uint32_t low, uint32_t high);
    // A player pawn moved: every ghost's approach check.
    void CheckDangerPosition(const KVector3& point);
    // The timer window starts at the current game hour.
    void GetNowTime();

    // Count-down boards (the prefix and a digit) and then the final title;
    // the title board alone. Their result: 0 shown, -1 nothing shown.
    int ShowCounterTitleTransitionBoard(const KBasicString& prefix, int32_t count, const KBasicString& finalTitle);
    int ShowGhostTransitionBoard(const KBasicString& picture, float fadeIn, float hold, float fadeOut);
    // The end of a count-down board (the manager as the value).
    static int OnShowCounterTitleCallBack(uintptr_t manager);

    KBasicString m_strMapName;
    int32_t m_bLoaded = 0;
    int32_t m_nCounter = 0;
    KBasicString m_strCounterTitle;
    KBasicString m_strFinalTitle;
    KVector<KGhostNPC*> m_vecTimerGhost;
    KVector<KGhostNPC*> m_vecGhost;
    std::unordered_map<uint64_t, KGhostNPC*> m_mapGhostByUid;
    float m_fLastHour = -1.0f;
    float m_fPrevTickHour = -1.0f;
    // The map whose ghosts were loaded last (empty after RemoveAllGhost).
    KBasicString m_strLoadedMap;

private:
    KGhostManager() { m_mapGhostByUid.reserve(100); }
    // The next digit board of the count-down.
    void ShowNextCounterBoard();
};
