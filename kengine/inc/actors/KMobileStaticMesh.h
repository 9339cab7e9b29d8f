#pragma once
// A static mesh actor that moves itself: a size pulse, a turn about an axis
// (full turns or back and forth, optionally eased) and a path of up to eight
// nodes or a rising spiral. CMobile holds the settings and the running state
// of these motions; the actor builds its world matrix from it every tick and
// its attached emitters follow through their extra scale and offset.
//
// Main thread only.
#include <cstdint>

#include "actors/KMeshActor.h"
#include "core/KMath.h"

class CKArchive;

class CMobile {
public:
    enum EMoveKind : int32_t { MOVE_PATH = 1, MOVE_SPIRAL = 2 };
    static constexpr int32_t kMaxPathNodes = 8;
    // The bytes of the level record part.
    static constexpr int32_t kRecordSize = 165;
    // The engine's circle constants (not the exact values).
    static constexpr float kHalfTurn = 3.14151930809021f;
    static constexpr float kFullTurn = 6.28303861618042f;
    static constexpr float kOneDegree = 0.01745288446545601f;

    CMobile();

    // Advances the pulse, the turn and the movement by dt seconds (see
    // docs/actors.md). The actor is not changed.
    void Compute(KActor* actor, double dt);
    // The 165-byte record part. 0, or -1 (logged) on a short record; the
    // running state is not stored. Loading clamps both angles as the
    // editor callback does and keeps the spiral's base radius above 0.
    int LoadActorProperties(CKArchive* archive);
    int SaveActorProperties(CKArchive* archive);
    // Both angles at most 360; a value below 1 (or NaN) becomes 360.
    void ClampAngles();
    // The spiral's derived values from its settings; a base radius of 0 or
    // less (or NaN) becomes 1; the current radius restarts at the base.
    void RefreshSpiral();

    float m_fScaleRate = 0.1f;
    float m_fScaleTime = 1.0f;
    float m_fScaleCurTime = 0.0f;
    uint8_t m_bScaleGrowing = 0;
    uint8_t m_bScaleEnabled = 0;
    uint8_t m_bRotationEnabled = 0;
    uint8_t m_bClockwise = 1;
    KVector3 m_v3dRotateAxis{0.0f, 0.0f, 1.0f};
    float m_fRotateSpeed = 0.5f;
    float m_fCurAngle = 0.0f;
    float m_fRotatedStartAngle = 10.0f;
    float m_fRotatedEndAngle = 270.0f;
    uint8_t m_bRhythmRotate = 1;
    uint8_t m_bRotateBack = 0;
    uint8_t m_bCurClockwise = 1;  // a back-and-forth turn starts in m_bClockwise's direction
    uint8_t m_bMoveEnabled = 0;
    int32_t m_eMoveKind = MOVE_SPIRAL;
    float m_fMoveSpeed = 2.0f;
    KVector3 m_v3dPathNode[kMaxPathNodes];
    int8_t m_cNumOfPathNode = 0;
    int8_t m_cCurNode = 0;
    int8_t m_cNextNode = 1;
    uint8_t m_bMoveBack = 1;
    uint8_t m_bForward = 1;
    float m_fMovedDist = 0.0f;
    float m_fSegmentLength = 0.0f;
    KVector3 m_v3dSegmentDir;
    KVector3 m_v3dOffset;
    int32_t m_nSprial_NumOfCircles = 1;
    float m_fSprial_IncrRadius = 10.0f;
    float m_fSprial_Radius = 50.0f;
    float m_fSprial_IncrHeightPerCircle = 10.0f;
    float m_fSprial_HeightPerRadian = 10.0f / kFullTurn;
    float m_fSprial_CurAngle = 0.0f;
    float m_fSprial_Speed = 3.0f;
    float m_fSprial_CurRadius = 50.0f;
    int32_t m_nSprial_CurCircle = 0;
    uint8_t m_bSprial_MoveBack = 1;
    float m_fCurScale = 1.0f;

private:
    bool ComputeScale(float dt);
    bool ComputeRotation(float dt);
    void ComputePath(float dt);
    void ComputeSpiral(float dt);
};

class KMobileStaticMesh : public KStaticMeshActor {
    DECLARE_KRUNTIME_CLASS(KMobileStaticMesh)
public:
    KMobileStaticMesh() = default;
    ~KMobileStaticMesh() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;
    // KStaticMeshActor's tick, the motion, the world matrix, then the
    // attached emitters follow.
    void Tick(double dt) override;
    void InitProperties() override;
    void SetupProperties() override;
    // KStaticMeshActor's draw; 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The collision box only, in routine work: 1 with the point and (0, 0, 1).
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // S x R_axis x R_actor x T (T: the position plus the motion's offset).
    void ComputeCurrentWorldMatrix() override;
    // KStaticMeshActor's part, then CMobile's; loading resets the box to
    // radius 10, half height 10.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // Change callbacks of the reflected properties.
    static void KMobileCallBackFun(KObject* object);
    static void SetComputeData(KObject* object);

    CMobile m_oMobile;
    KMatrix m_matMobileRotate;  // R_axis x R_actor, for the attached emitters

private:
    void FollowAttachEmitters();
};
