#pragma once
// CBoundingBoxManager: the size boxes of the player builds (standing and per
// riding kind), by box id, from "..\RiriData\Common1\BoundingBox.KDat".
//
// Rows: 7 tab-separated columns; column 0 the id (16 bits), columns 3 to 6
// the four 16-bit values of the box record. A repeated id keeps the first
// row. Looking up a missing id is a fatal error: the tables that name boxes
// must only use ids this file defines.
#include <cstdint>
#include <map>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// The 8-byte box record, copied whole into the callers' records.
struct SBoundingBoxData {
    uint16_t wHeight = 0;
    uint16_t wWidth = 0;
    uint16_t wValue3 = 0;
    uint16_t wValue4 = 0;
    bool operator==(const SBoundingBoxData&) const = default;
};
static_assert(sizeof(SBoundingBoxData) == 8);

class CU16TableReader;

class CBoundingBoxManager : public CManagerBase, public KSingleton<CBoundingBoxManager> {
    friend class KSingleton<CBoundingBoxManager>;

public:
    static constexpr const char16_t* kPath = u"..\\RiriData\\Common1\\BoundingBox.KDat";
    static constexpr int kColumns = 7;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Copies the box of the id: 0. A missing id is logged and fatal.
    int GetBox(uint16_t boxId, SBoundingBoxData& out);
    // Parses one row and keeps it: 0, or -1 for a wrong column count.
    int GetParserToken(const char16_t* line);
    bool HasBox(uint16_t boxId) const { return m_Boxes.count(boxId) != 0; }
    int32_t Count() const { return int32_t(m_Boxes.size()); }

private:
    CBoundingBoxManager() = default;
    std::map<uint16_t, SBoundingBoxData> m_Boxes;
    int32_t m_nLinesRead = 0;  // the table's lines read at the last Init
};
