#pragma once
// KActor: the base of every object placed in a level (meshes, lights,
// emitters, cameras...). Built so far: what the renderer reads of an actor,
// its position and rotation; placement, collision and the level record are
// filled in with the actors.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KObject.h"

class KActor : public KObject {
    DECLARE_KRUNTIME_CLASS(KActor)
public:
    KActor() = default;
    ~KActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    // Prepares the actor's own property objects after creation by class
    // name (a mesh actor's mesh reference, a skeletal actor's animation).
    virtual void SetupProperties() {}
    // Loads every resource of the actor at once. 0.
    virtual int DirectQueryResource() { return 0; }
    // Roll, pitch, yaw in 65536 units per turn.
    void SetRotation(int32_t roll, int32_t pitch, int32_t yaw) {
        m_Rot.roll = roll;
        m_Rot.pitch = pitch;
        m_Rot.yaw = yaw;
    }

    KBasicString m_strName;  // unique within its level ("%s%d" of the class name and spawn count)
    KVector3 m_Pos;   // world position
    KRotation m_Rot;  // roll, pitch, yaw in 16-bit angle units
};
