#pragma once
// Preview objects of an editing tool: a game record shown with the model it
// describes. No part of the client creates them; they are made by class name.
//
// - KBrowserPlayer: a preview skeletal actor holding a player motion
//   (KPCMotion) and look record (KPCAttr); changing the look's animation name
//   or the motion's play time re-animates it.
// - KBrowserNPCMonster, the NPC record's preview, holds an NPC pawn and
//   stands with the pawns (pawn/KBrowserNPCMonster.h).
//
// Main thread only.
#include <cstdint>

#include "actors/KBrowserSkelMeshActor.h"
#include "core/KObject.h"
#include "world/KAttrRecords.h"

class KViewport;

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
