#pragma once
// What the transformation table asks of the NPC tables without including
// the world area: the linked parts of an NPC and the model of an NPC a
// transformation turns into. The world area sets the hooks when the program
// loads (world/NpcModelHooks_Set.cpp); without them no NPC is known.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

struct SNpcModelHooks {
    // One linked part (SNPCLinkPart): its three names (the first the
    // static-mesh resource) and three values.
    struct SLinkPart {
        KBasicString strName[3];
        float fValue[3] = {};
    };
    // An NPC's model columns (SNPCData).
    struct SNpcModel {
        KBasicString strMeshName;
        KBasicString strAnimName;
        KBasicString strMaterialName;
        float fScale = 1.0f;
        uint16_t wCollision[4] = {};
    };

    // The NPC's linked parts in column order appended to out; false (out
    // untouched) without the NPC manager or link data for the id.
    static bool LinkParts(uint16_t npcId, std::vector<SLinkPart>& out) {
        return s_pfnLinkParts && s_pfnLinkParts(npcId, out);
    }
    // The NPC's model; false (out untouched) without the NPC manager or
    // such an NPC.
    static bool Model(uint16_t npcId, SNpcModel& out) { return s_pfnModel && s_pfnModel(npcId, out); }

    static inline bool (*s_pfnLinkParts)(uint16_t npcId, std::vector<SLinkPart>& out) = nullptr;
    static inline bool (*s_pfnModel)(uint16_t npcId, SNpcModel& out) = nullptr;
};
