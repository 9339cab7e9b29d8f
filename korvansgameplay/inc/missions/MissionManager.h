#pragma once
// CMissionManager: the mission table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// mission records known so far are those added to m_vecMissionAttr.
#include <cstdint>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// A mission's record (its fields come with the mission table).
struct SMissionAttr {
    uint16_t m_wMissionID = 0;
};

class CMissionManager : public CManagerBase, public KSingleton<CMissionManager> {
    friend class KSingleton<CMissionManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // The record of a mission id, or null.
    const SMissionAttr* GetMissionAttrByID(uint16_t id) const {
        for (const SMissionAttr& attr : m_vecMissionAttr)
            if (attr.m_wMissionID == id) return &attr;
        return nullptr;
    }
    std::vector<SMissionAttr> m_vecMissionAttr;

private:
    CMissionManager() = default;
};
