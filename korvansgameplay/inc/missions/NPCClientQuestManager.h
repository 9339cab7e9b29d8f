#pragma once
// CNPCClientQuestManager: the NPC quests of the client.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CNPCClientQuestManager : public CManagerBase, public KSingleton<CNPCClientQuestManager> {
    friend class KSingleton<CNPCClientQuestManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

private:
    CNPCClientQuestManager() = default;
};
