#pragma once
// CBulletinManager: the bulletins.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBulletinManager : public CManagerBase, public KSingleton<CBulletinManager> {
    friend class KSingleton<CBulletinManager>;

public:
    int Init() override { return 0; }
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    void Tick(double, int32_t) override {}

private:
    CBulletinManager() = default;
};
