#pragma once
// KActor: the base of every object placed in a level (meshes, lights,
// emitters, cameras...).
//
// Built so far: position and rotation, the bounding sphere, collision box
// and 2-D rectangle, the standing and collision switches, the octree's
// filing fields, the touch flag and notices, and the ray test against the
// collision box. The level record, resources and rendering are filled in
// with the actors.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KObject.h"

class CKArchive;
class KOctreeNode;

// The oriented collision box: axes, centre and half extents.
struct KCollisionBox {
    KVector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    KVector3 centre;
    KVector3 half;
};

class KActor : public KObject {
    DECLARE_KRUNTIME_CLASS(KActor)
public:
    static constexpr uint32_t kActorKind = 0x10000000u;

    KActor() = default;
    ~KActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    // Virtual operations, in the class's order.
    virtual int ClassQuery() { return 0; }
    virtual uint32_t GetActorKind() { return kActorKind; }
    virtual void Tick(double dt) { (void)dt; }
    virtual void SetPosition(const KVector3& position);
    virtual void SetRotation(const KRotation& rotation) { m_Rot = rotation; }
    // The actor's scale (m_vScaleSize).
    virtual void SetScale(const KVector3& scale) { m_vScaleSize = scale; }
    // Ray from origin along direction (t counts direction lengths) against
    // the collision box: 1 on a hit at 0 <= t <= maxDistance, with the point
    // and the normal (0, 0, 1).
    virtual int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                               KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal);
    virtual void SetActorId(int32_t id) { m_nActorId = id; }
    virtual void OnTouch(KActor* other) { (void)other; }
    virtual void LeaveTouch(KActor* other) { (void)other; }
    virtual void StillTouch(KActor* other) { (void)other; }
    // Stores 1 for a non-zero argument, else 0, and returns what it stored.
    virtual uint8_t SetTouchFlag(int32_t on) { return m_bTouch = on ? 1 : 0; }
    virtual uint8_t GetTouchFlag() { return m_bTouch; }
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

    // Collision box -r..r in x and y and 0..height, scaled by m_vScaleSize,
    // around the actor's position; the sphere and rectangle follow.
    void SetupCollectionData(float radius, float height);
    // Moves the box, sphere and rectangle with m_Pos.
    void UpdateBounds();
    // Blends m_BlendColor to the colour over the time.
    void SetBlendColorInTime(uint32_t color, float seconds, int32_t force);

    KBasicString m_strName;  // unique within its level ("%s%d" of the class name and spawn count)
    KVector3 m_Pos;          // world position
    KRotation m_Rot;         // roll, pitch, yaw in 16-bit angle units
    KVector3 m_vScaleSize{1.0f, 1.0f, 1.0f};
    uint8_t m_bCanbeStand = 0;
    uint8_t m_bCollision = 0;
    uint8_t m_bCollisionWithCamera = 0;
    uint8_t m_bEnableBlendColor = 0;
    uint32_t m_BlendColor = 0xFFFFFFFFu;
    int32_t m_nActorId = 65535;
    int32_t m_nSerialNumber = 0xFFFF;

    // Not reflected.
    KVector3 m_vWorldCentre;            // bounding sphere
    float m_fBoundRadius = 0.0f;
    KCollisionBox m_CollisionBox;       // in world space
    KVector3 m_vBoxOffset;              // box centre relative to m_Pos
    float m_aRect2D[4] = {0, 0, 0, 0};  // centre x, y, half extents x, y
    uint8_t m_bOctreeRegistered = 0;    // kept by the octree
    KOctreeNode* m_pOctreeNode = nullptr;
    uint8_t m_bTouch = 0;
};
