#pragma once
// CNPCHeadInfo: the name plate over an NPC (name, bars, mission marks).
//
// The least form the NPC pawn calls: created with its pawn, the mission
// marks re-evaluated on the NPC's 2-second beat and released with it.
#include <cstdint>

class KPawnBase;

class CNPCHeadInfo {
public:
    explicit CNPCHeadInfo(KPawnBase* pawn) : m_pPawn(pawn) {}
    virtual ~CNPCHeadInfo() { ReleaseQuestEmitter(); }
    // Re-evaluates the mission marks over the NPC.
    void UpdateQuestStatus_Emitter();
    // Lets the mark emitters go.
    void ReleaseQuestEmitter();

    KPawnBase* m_pPawn = nullptr;
    int32_t m_nQuestStatusUpdates = 0;
};
