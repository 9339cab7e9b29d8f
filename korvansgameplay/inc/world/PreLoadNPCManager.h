#pragma once
// PreLoadNPCManager: the NPCs and monsters that stand in the current level
// before the server spawns them, read from the level's PreLoadMob files each
// time a level is entered, for the map windows and mission tips.
//
// Registered at start-up with (0, MANAGER_TICK_NONE, 0). Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct SPreLoadNPCData {
    int32_t nNpcID = -1;
    float fPos[3] = {};
    uint8_t byClassType = 0;
    uint8_t byGamePlayType = 0;
    uint8_t byActiveType = 0;
};

class PreLoadNPCManager : public CManagerBase, public KSingleton<PreLoadNPCManager> {
    friend class KSingleton<PreLoadNPCManager>;

public:
    static constexpr const char16_t* kFolder = u"..\\RiriData\\ClientSide1\\PreLoadMob\\";
    // String id of the version-mismatch text (a format of two integers:
    // the file's version, then the level's).
    static constexpr int32_t kVersionMismatchText = 1224;

    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Replaces the list with the level's files: 0, or -1 when no main file
    // could be read (or the level name cannot be a file name).
    int LoadNPC(const KBasicString& levelName, int32_t levelVersion);
    // 0 when the file was read, -1 when it did not open, -2 when a line did
    // not fit the buffer (logged; the file is damaged).
    int LoadFileData(const KBasicString& fileName, int32_t expectedVersion);
    int IsPreLoadNPC(int32_t npcId) const;
    // 1 and the first entry's x and y cut toward zero, or 0.
    int GetPreLoadNPCPos(int32_t npcId, int32_t& x, int32_t& y) const;
    void DeleteAllPreLoadNPCData();
    // Spawn type 1 stands only while the PvP data is held; others always.
    int CheckFunctionOptionSpawn(int32_t spawnType) const;

    KVector<SPreLoadNPCData*> m_vecPreLoadNPC;

private:
    PreLoadNPCManager() = default;
    ~PreLoadNPCManager() override;
};
