#pragma once
// CPVPManager: the PvP, country-war and billboard data. So far a manager of
// the game's start order whose Init loads nothing yet (0), and its PvP-data
// loaded flag, which the pre-loaded NPC lists read (an NPC block of spawn
// type 1 stands only while the PvP data is held).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CPVPManager : public CManagerBase, public KSingleton<CPVPManager> {
    friend class KSingleton<CPVPManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // 1 once the PvP data is loaded.
    int32_t m_bPVPDataLoaded = 0;
    // The main player's PvP flag (bit 15 of the login spawn's flags).
    uint8_t m_bPVPFlag = 0;
    // The main player stands in a PvP zone (the zone messages set it).
    int32_t m_bPVPZone = 0;

    // ---- PvP stages shown on name plates (least: no stage table yet) ----
    // The stage of a prestige value (0: no stage line).
    int32_t GetPVPStagePrestige(int16_t prestige) const {
        (void)prestige;
        return 0;
    }
    // The stage's title and totem picture (empty without a stage table).
    KBasicString GetPVPStagePrestigeTitle(int32_t stage, int32_t positive) const {
        (void)stage;
        (void)positive;
        return KBasicString();
    }
    KBasicString GetPVPStagePrestigeTotem(int32_t stage, int32_t positive) const {
        (void)stage;
        (void)positive;
        return KBasicString();
    }
    // 1 with the name colour of a prestige value, 0 when it gives none.
    int32_t CalcNameColor(int16_t prestige, KColor& out) const {
        (void)prestige;
        (void)out;
        return 0;
    }

    // The evil title of a negative PVP value: 1 with the tint's colour, 0
    // when none (least: no title table yet).
    int32_t GetEvilTitle(int32_t value, uint32_t& colour) const {
        (void)value;
        colour = 255;
        return 0;
    }

private:
    CPVPManager() = default;
};
