#pragma once
// CWarpRecordManager: per NPC id, the destinations its warp window offers
// ("WarpRecord.KDat", restricted to destinations whose map is on shelf), and
// the branch instances the server sent last (message 34/45).
//
// Registered at start-up with (0, MANAGER_TICK_NONE, 0), after the map
// manager (it reads the map and carrier-point tables while loading); it
// lives until shutdown. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CMessageReader;

struct SWarpRecordEntry {
    uint32_t dwWarpID = 0;  // the carrier point the warp leads to
    int32_t nPrice = 0;
    uint32_t bFlag = 0;
};

struct SWARPRECORDDATA {
    SWARPRECORDDATA() = default;
    ~SWARPRECORDDATA();
    SWARPRECORDDATA(const SWARPRECORDDATA&) = delete;
    SWARPRECORDDATA& operator=(const SWARPRECORDDATA&) = delete;

    uint16_t wNpcID = 0;
    KVector<SWarpRecordEntry*> vecEntry;  // owned
};

// One branch instance as the server sends it (12 bytes).
struct SBranchInstanceInfo {
    uint8_t byState = 0;   // 0, 1 or 2
    uint8_t byBranch = 0;
    uint8_t byUnused[2] = {};
    uint32_t dwValue1 = 0;
    uint32_t dwValue2 = 0;
};
static_assert(sizeof(SBranchInstanceInfo) == 12);

class CWarpRecordManager : public CManagerBase, public KSingleton<CWarpRecordManager> {
    friend class KSingleton<CWarpRecordManager>;

public:
    static constexpr const char16_t* kWarpRecordPath = u"..\\RiriData\\Common1\\WarpRecord.KDat";
    static constexpr int kColumns = 5;

    // What the look-ups by object id need to know of an object in view.
    struct SNPCView {
        int32_t bIsNPC = 0;          // the actor kind is an NPC's
        int32_t bIsFunctionNPC = 0;  // it offers NPC functions
        int32_t nNpcID = 0;
    };
    // Finds an object in view by its 64-bit id: true and its view, false
    // when none is in view. The NPC pawns install it; without one nothing
    // is in view.
    using FFindNPC = bool (*)(uint32_t idLow, uint32_t idHigh, SNPCView& out);
    static FFindNPC s_pfnFindNPC;

    void Destroy() override;
    int Init() override { return LoadWarpRecord(); }
    void Tick(double, int32_t) override {}

    int LoadWarpRecord();
    int ProduceWarpRecord(const char16_t* line);
    int ParseStringDataNew(const KBasicString& text, KVector<SWarpRecordEntry*>& out);
    void ClearWarpRecord();

    int GetWarpDataByNPCID(int16_t npcId, SWARPRECORDDATA*& out);
    // 0 and the record (a non-function NPC answers 0 without one); -1 for
    // an object that is not in view, is not an NPC, or a function NPC
    // without a record.
    int GetWarpDataByNPCUID(uint32_t idLow, uint32_t idHigh, SWARPRECORDDATA*& out);
    // 0 and the entry count (0 for an NPC without record); -1 as above.
    int GetWarpDataSizeByNPCUID(uint32_t idLow, uint32_t idHigh, int32_t& count);
    // The name of the map a warp leads into: 0, or -1 (logged).
    int TransWarpRecordToSceneName(int32_t warpId, KBasicString& out);
    // The payload of 34/45 (from the message's offset 4): the list is
    // replaced; entries past the end of the message are not read.
    void SetBranchInstanceInfo(CMessageReader& payload);

    KVector<SWARPRECORDDATA*> m_vecWarpRecord;
    KVector<SBranchInstanceInfo> m_vecBranchInstance;
    uint32_t m_dwBranchMapID = 0;
    int32_t m_nLastNpcID = -1;

private:
    CWarpRecordManager() = default;
    ~CWarpRecordManager() override;
};
