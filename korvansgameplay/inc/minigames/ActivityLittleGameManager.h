#pragma once
// CActivityLittleGameManager: the little games of the activities.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CActivityLittleGameManager : public CManagerBase, public KSingleton<CActivityLittleGameManager> {
    friend class KSingleton<CActivityLittleGameManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // Whether the main player plays one of the little games now: none is
    // built yet, so never.
    static bool IsPlayingMiniGame() { return false; }

private:
    CActivityLittleGameManager() = default;
};
