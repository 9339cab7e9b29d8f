#pragma once
// The NPC preview of an editing tool: NPC 59999's attribute record
// (KNPCAttr) and an NPC pawn it creates, ticks, draws and destroys (never
// added to a level). No part of the client creates it; it is made by class
// name (docs/world-records.md).
//
// Main thread only.
#include <cstdint>

#include "core/KObject.h"
#include "world/KAttrRecords.h"

class KNPCBase;
class KViewport;

class KBrowserNPCMonster : public KObject {
    DECLARE_KRUNTIME_CLASS(KBrowserNPCMonster)
public:
    static constexpr int32_t kPreviewNPCID = 59999;

    void class_PropertiesSetup() override;
    // Marks the holder destroyed, then destroys the pawn when it is alive
    // and forgets it.
    void Destroy() override;
    // Copies NPC 59999's record (when the table has it), creates the pawn
    // (unlit), sets it up and loads its resources at once; the pawn's
    // DirectQueryResource result.
    int InitProperties();
    // The pawn's tick and draw; 0 without a pawn.
    int Tick(double dt);
    int Render(KViewport* viewport, void* lights);

    KNPCAttr m_oAttr;
    KNPCBase* m_pPreviewNPC = nullptr;
};
