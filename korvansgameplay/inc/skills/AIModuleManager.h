#pragma once
// CAIModuleManager: the AI command table "AICmd.KDat": tactic records that
// describe how an NPC reacts to AI events, filed under the 83 event ids.
// The client runs no NPC AI; the AI attribute sets of the NPC data read
// the lists.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct STacticAI {
    int32_t nAIEventIndex = 0;
    int16_t sCondition[6] = {};   // columns 3-8: three pairs
    int16_t sValue[6] = {};       // columns 9-14
    int16_t wActionValue1 = 0;    // column 15
    uint8_t byActionType = 0;     // column 16
    uint8_t byActionFlag = 0;     // column 19
    int16_t wActionValue2 = 0;    // column 17
    int16_t wActionValue3 = 0;    // column 18
    KVector<uint16_t> vecActionList[4];  // columns 20-23: the first value of every pair
};

class CAIModuleManager : public CManagerBase, public KSingleton<CAIModuleManager> {
    friend class KSingleton<CAIModuleManager>;

public:
    static constexpr int kEventCount = 83;
    static constexpr int kColumns = 24;
    static constexpr int kLineUnits = 1024;  // 2048 bytes

    ~CAIModuleManager() override;
    // -1 on a missing table or a failed extension row; malformed rows and
    // disordered indexes are fatal errors. A row whose event id has no list
    // (above 82) is refused with a log line.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // 0 and the first record of the event's list with that index; -1 and
    // null when the event id is above 82 or no record matches.
    int GetAIAction(int32_t eventIndex, int32_t eventId, STacticAI*& out);
    KVector<STacticAI*>* GetTacticLists() { return m_vecTactic; }

    // Fills a record from a split row: overwrite 1 requires column 0 to be
    // the record's index. 0 or -1.
    int GetParserToken(STacticAI* tactic, const class KBasicString* cols, int overwrite);

    KVector<STacticAI*> m_vecTactic[kEventCount];  // owned, file order per event id

private:
    CAIModuleManager() = default;
    void ClearTactics();
    int LoadAICmdExtendData();
};
