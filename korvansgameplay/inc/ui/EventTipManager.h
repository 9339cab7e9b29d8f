#pragma once
// CEventTipManager: the event tips.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its table comes with its feature. The tips a game
// feature asks for by kind and flag are the rows added with AddEventTip.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One event tip: its kind and flag, the subject (the length field counts
// the terminator), the gift value of a gift-mail tip and the string id of
// its text.
struct SEventTipData {
    int32_t nType = 0;
    int32_t nFlag = 0;
    KBasicString strSubject;
    uint16_t wSubjectLen = 0;
    uint16_t wGift = 0;
    int32_t nStringID = 0;
};

class CEventTipManager : public CManagerBase, public KSingleton<CEventTipManager> {
    friend class KSingleton<CEventTipManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The tip of a kind and flag, or null.
    const SEventTipData* GetEventTipDatabyTypeFlag(int32_t type, int32_t flag) const {
        for (const SEventTipData& tip : m_vecTip)
            if (tip.nType == type && tip.nFlag == flag) return &tip;
        return nullptr;
    }
    void AddEventTip(const SEventTipData& tip) { m_vecTip.push_back(tip); }
    std::vector<SEventTipData> m_vecTip;

private:
    CEventTipManager() = default;
};
