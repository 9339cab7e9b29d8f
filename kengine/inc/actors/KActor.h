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

    KBasicString m_strName;  // unique within its level ("%s%d" of the class name and spawn count)
    KVector3 m_Pos;   // world position
    KRotation m_Rot;  // roll, pitch, yaw in 16-bit angle units
};
