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

class CKArchive;

class KActor : public KObject {
    DECLARE_KRUNTIME_CLASS(KActor)
public:
    KActor() = default;
    ~KActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    // The frame step (seconds); nothing in the base.
    virtual void Tick(double seconds);
    // Apply loaded or edited members; nothing in the base yet.
    virtual void InitProperties();
    virtual void SetupProperties();
    // The actor's part of its level-file record (the actor fields come
    // with the level records); derived classes read and write theirs after
    // it. 0, or -1 when the record is cut short.
    virtual int LoadActorProperties(CKArchive* archive);
    virtual int SaveActorProperties(CKArchive* archive);
    // The running number the level gives an actor it spawns; the audio
    // manager keeps it as the owner tag of the actor's sounds.
    virtual void SetSerialNumber(int32_t serialNumber) { m_nSerialNumber = serialNumber; }

    KBasicString m_strName;  // unique within its level ("%s%d" of the class name and spawn count)
    KVector3 m_Pos;   // world position
    KRotation m_Rot;  // roll, pitch, yaw in 16-bit angle units
    int32_t m_nSerialNumber = 0xFFFF;
};
