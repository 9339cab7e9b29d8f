#pragma once
// CTalentManager: the talent table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// look-up the item checks use is here, over records that tests (and, later,
// the loader) add with AddTalentData.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One talent level (the fields the item checks read).
struct STalentData {
    uint16_t wTalentID = 65535;
};

class CTalentManager : public CManagerBase, public KSingleton<CTalentManager> {
    friend class KSingleton<CTalentManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The record of a talent id (reduced to 16 bits), or null.
    const STalentData* GetTalentData(uint32_t talentId) const;
    // Files a record under its id (a record of the same id is replaced).
    void AddTalentData(const STalentData& talent);

private:
    CTalentManager() = default;

    std::unordered_map<uint16_t, std::unique_ptr<STalentData>> m_hashTalent;
};
