#pragma once
// One AI event choice of a spawned monster (a monster entry of the spawn
// records holds its choices in a reflected vector). The choice names, by its
// id, one rule of the AI command table; GenAIInfo rebuilds the list of rules
// an editing tool offers for it.
#include <cstdint>

#include "core/KObject.h"

class KAIAttrSet : public KObject {
    DECLARE_KRUNTIME_CLASS(KAIAttrSet)
public:
    void class_PropertiesSetup() override;
    // Chooses rule 0.
    void Init() override;

    // Stores the owner's NPC id and rebuilds the choice list; 0.
    int SetNPCID(int32_t npcId);
    // Rebuilds the choice list of m_nAISerIndex, which every KAIAttrSet
    // shares (it belongs to the registered class property); 0.
    int GenAIInfo();

    // Adds one rule of AI event eventNo to the choice list, labelled from its
    // id, event, three conditions and action. Only the actions an editor
    // offers (7 summon minions, 8 respawn monsters, 9 notify others) are
    // added; false for any other.
    static bool AddAIRuleChoice(int32_t ruleId, int32_t eventNo, const uint16_t conditionCodes[3],
                                const uint16_t conditionParams[3], uint16_t actionType);
    // The label AddAIRuleChoice gives such a rule.
    static KBasicString MakeAIRuleLabel(int32_t ruleId, int32_t eventNo, const uint16_t conditionCodes[3],
                                        const uint16_t conditionParams[3], uint16_t actionType);
    // The name of AI event 0..82 (64 and above: "received" forms).
    static KBasicString GetAIEventName(int32_t eventNo);

    int32_t m_nNPCID = 0;       // NPC id of the monster that owns the choice
    int32_t m_nAISerIndex = 0;  // id of the chosen AI rule
};
