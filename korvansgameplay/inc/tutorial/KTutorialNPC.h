#pragma once
// The tutorial's offline NPCs. KTutorialNPC is the pawn of the guide, the
// quest and shop NPCs and the practice monsters the tutorial manager makes
// for itself (no server spawns them); it is built from the NPC tables like
// any NPC but gets a KTutorialAIController and a CTutorialNPCHeadInfo.
//
// A missing NPC or weapon row refuses the pawn with a log line (the NPC
// manager then makes none); a spawn move without a ground height at its
// start or target is dropped with a log line. Main thread only.
#include <cstdint>

#include "core/KColor.h"
#include "pawn/KAIController.h"
#include "pawn/KNPCBase.h"
#include "pawn/NPCHeadInfo.h"

class KTutorialNPC : public KNPCBase {
    DECLARE_KRUNTIME_CLASS(KTutorialNPC)
public:
    void class_PropertiesSetup() override {}
    // The NPC's set-up from its row with the tutorial's controller (in
    // Idle) and name plate; the row's friendly flag is not taken (the
    // offline world has no sides).
    void InitProperties() override;
};

// The name plate of an offline NPC: drawn while the client plays offline
// too, a monster's name coloured by its level against the tutorial
// player's, any other NPC's in the NPC green.
class CTutorialNPCHeadInfo : public CNPCHeadInfo {
public:
    explicit CTutorialNPCHeadInfo(KPawnBase* owner) : CNPCHeadInfo(owner) {}
    void RenderTitle(KViewport* viewport) override;

    // The colour word (0xBBGGRR) of an NPC's name against a player level.
    static uint32_t TutorialNameColourWord(KNPCBase* npc, int32_t playerLevel);
    // The tutorial player's level (the manager's player), 0 without one.
    static int32_t TutorialPlayerLevel();
};

class KTutorialAIController : public KAIController {
public:
    // The NPC controller's own set-up only.
    int Init() override { return KAIController::Init(); }
    // A move record (after the object id): the pawn is set down at the
    // start on the ground the octree finds 20 above the collision height,
    // then walks to the target. -1 without a pawn, for a short record, or
    // when the collision map has no height at the start or the target
    // (logged; the pawn stays and does not move).
    int S2CSpawnMove(CMessageReader& record) override;
};
