#pragma once
// CBlueBoxManager: what each blue box (an item that opens into one of
// several items) may hold, from "..\RiriData\Common1\BlueBox.KDat": exactly
// six tab-separated columns (0 box id, 2 item id, 5 count; "#" lines are
// comments). A row is kept only when its item is released in the current
// language (the item record's on-shelf flag); a row naming an item the item
// table does not know, a row of another column count, a line too long for
// the buffer or a missing table fails Init (the refusals with a line naming
// the table line).
//
// A start-order manager, read once. Main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SBlueBoxItem {
    uint32_t unItemID = 0;
    uint32_t unReserved = 0;
    uint32_t unCount = 0;
    bool operator==(const SBlueBoxItem&) const = default;
};

struct SBlueBoxData {
    uint32_t unReserved = 0;
    std::vector<SBlueBoxItem> vecItems;
};

class CBlueBoxManager : public CManagerBase, public KSingleton<CBlueBoxManager> {
    friend class KSingleton<CBlueBoxManager>;

public:
    static constexpr const char16_t* kPath = u"..\\RiriData\\Common1\\BlueBox.KDat";
    static constexpr int kColumns = 6;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}
    int LoadBlueBoxData();
    // 0 and the box, or -1 (null).
    int GetBlueBoxData(uint32_t boxId, const SBlueBoxData*& out) const;

private:
    CBlueBoxManager() = default;
    std::map<uint32_t, SBlueBoxData> m_mapBoxes;
};
