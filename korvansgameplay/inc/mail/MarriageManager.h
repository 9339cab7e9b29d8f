#pragma once
// The manager of marriage. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CMarriageManager : public CManagerBase, public KSingleton<CMarriageManager> {
    friend class KSingleton<CMarriageManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a marriage message (main type 86): 0 when applied, -1 when dropped.
    int ProcessMarriageCommand(uint8_t byCmdType, CMessageReader& message);

    // The main player's marriage, as far as the pop-up menus ask.
    bool IsSingle() const { return m_bSingle != 0; }

    int32_t m_bSingle = 1;
    int32_t m_nMarriageState = 0;
    uint64_t m_qwPartnerId = 0;
    // The id the marriage answers (86/4) carry back to the server.
    uint64_t m_qwMarriageRequestID = 0;
    // The marriage experience (36/4 type 46), 64-bit.
    int64_t m_nMarriageExp = 0;
    // The couple's familiarity, 0 to 1000 (the skill window's label).
    uint16_t m_wFamiliarity = 0;
    // Set while the couple's skills cost no familiarity.
    int32_t m_bFamiliarityCostWaived = 0;

private:
    CMarriageManager() = default;
};
