#pragma once
// KGhostManager: the ghost NPCs of a map and their scripts.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KGhostManager : public CManagerBase, public KSingleton<KGhostManager> {
    friend class KSingleton<KGhostManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // Loads the ghost NPCs and scripts of a map (the ghosts come with their
    // feature): 0, -1 when the map's scene script is missing (logged).
    int LoadGhost(const KBasicString& mapName) {
        m_strLoadedMap = mapName;
        return LoadGhostScripts(mapName);
    }
    // The script half of LoadGhost (KGhostManager_Script.cpp): the script
    // table emptied, then the script list, the map's scene script and its
    // region form read. 0; -1 for a missing scene script or a map name that
    // is not a plain file name (logged; nothing else is loaded then).
    int LoadGhostScripts(const KBasicString& mapName);
    // Removes every ghost NPC.
    void RemoveAllGhost() { m_strLoadedMap.Empty(); }

    // The map whose ghosts were loaded last (empty after RemoveAllGhost).
    KBasicString m_strLoadedMap;

private:
    KGhostManager() = default;
};
