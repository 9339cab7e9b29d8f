#pragma once
// Preview objects of an editing tool: a game record shown with the model it
// describes. No part of the client creates them; they are made by class name.
//
// - KBrowserNPCMonster: NPC 59999's attribute record (KNPCAttr) and an NPC
//   pawn it creates, ticks, draws and destroys (never added to a level).
// - KBrowserPlayer: a preview skeletal actor holding a player motion
//   (KPCMotion) and look record (KPCAttr); changing the look's animation name
//   or the motion's play time re-animates it.
//
// Main thread only.
#include <cstdint>

#include "actors/KBrowserSkelMeshActor.h"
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

class KBrowserPlayer : public KBrowserSkelMeshActor {
    DECLARE_KRUNTIME_CLASS(KBrowserPlayer)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    void Tick(double dt) override;
    // The records' owner pointers, then the preview actor's.
    void InitProperties() override;
    void SetupProperties() override;
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The look record's animation name onto the actor: loaded at once and
    // the animation rebuilt; a skeleton that does not fit the mesh logs a
    // warning, and the actor keeps running.
    void ChangePlayerAnim();

    KPCMotion m_oMotion;
    KPCAttr m_oAttr;
};
