#pragma once
// The manager of the auction house. So far it applies the notice board's
// page (58/36, KOrvanAuctionBBCallDlg); the other auction messages are
// dropped with their "not built yet" line.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CAuctionHouseManager : public CManagerBase, public KSingleton<CAuctionHouseManager> {
    friend class KSingleton<CAuctionHouseManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // Applies an auction-house message (main type 58): 0 when applied, -1 when dropped.
    int ProcRecvAHCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CAuctionHouseManager() = default;
};
