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
    // Loads the ghost NPCs and scripts of a map (none yet): 0.
    int LoadGhost(const KBasicString& mapName) {
        m_strLoadedMap = mapName;
        return 0;
    }
    // Removes every ghost NPC.
    void RemoveAllGhost() { m_strLoadedMap.Empty(); }

    // The map whose ghosts were loaded last (empty after RemoveAllGhost).
    KBasicString m_strLoadedMap;

private:
    KGhostManager() = default;
};
