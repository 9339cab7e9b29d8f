#pragma once
// KScenePath: a level actor that carries a timed uniform Catmull-Rom curve
// through its control nodes and moves one thing along it: a named actor of
// the level (actor mode) or the level's camera (camera mode).
//
// With n control nodes (n >= 4) segment d runs from node d + 1 to node
// d + 2 and lasts the m_fTime of node d + 1; the first and the last node
// only shape the tangents. A node with a time of 0 or less is skipped. A
// node can start a named script when the path reaches it (through the
// engine's UseScript, so the engine needs no script code).
//
// Starting a path: clear m_bFinished and set m_bRunning. Waiting for it:
// poll m_bFinished.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class CKArchive;
class KViewport;

class KScenePathControlNode : public KActor {
    DECLARE_KRUNTIME_CLASS(KScenePathControlNode)
public:
    static constexpr int kClassKind = 21;

    // Nodes are stored inside their path's record, never on their own.
    KScenePathControlNode() { m_bEnableToSaveInMap = 0; }
    ~KScenePathControlNode() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return kClassKind; }
    // The actor's set-up, then a collision box of radius 5 and height 5.
    void SetupProperties() override;
    // The editor marker; clears m_bMoved.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The actor's, then m_bMoved = 1.
    void SetPosition(const KVector3& position) override;
    // Turns the node toward the actor named m_strLookAtActor (kept when there is none).
    void SetNodeRotation();
    // The change callback of m_strLookAtActor: SetNodeRotation.
    static void CallBackFun(KObject* node);

    float m_fTime = 2.0f;  // seconds of the segment that starts here; <= 0 skips it
    int32_t m_bTriggerScript = 0;
    KBasicString m_strScript;
    KBasicString m_strLookAtActor;
    int32_t m_nSubdivision = 20;
    int32_t m_bMoved = 0;
    KVector<KVector3> m_vecAxisLinePoint;
};

class KScenePath : public KActor {
    DECLARE_KRUNTIME_CLASS(KScenePath)
public:
    static constexpr int kClassKind = 14;
    enum EControllType : int32_t { CONTROLL_ACTOR = 0, CONTROLL_CAMERA = 1 };
    enum ERotationMode : int32_t { ROTATION_FOLLOW_TRACK = 0, ROTATION_BLEND = 1, ROTATION_FREE = 2 };

    KScenePath() = default;
    ~KScenePath() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return kClassKind; }
    // Destroys every live control node, empties the list, then the actor's.
    void Destroy() override;
    // Advances the running path and moves the actor or the camera.
    void Tick(double dt) override;
    // The actor's, then SetControllActor.
    void InitProperties() override;
    // Editor view only: nothing is drawn in the game.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The actor's record, then the path record with its nodes. Loading
    // refuses (-1, logged) a record cut short or with more nodes than bytes.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // Back to segment 0, not running; m_bFinished and m_dTickAccum stay. 0.
    int Stop();
    // Actor mode: the moved actor is the active level's actor of that name.
    void SetControllActor();
    // The editor's new node: named, placed at the camera, registered.
    void AddControlNode();
    void AddBSplinePathNode();
    void AddFirstLink();
    void AddSecondLink();
    void AddLastLink();
    // The arc length of every segment and their sum.
    void CalculateLength();

    // The curve point of segment d at u.
    KVector3 CurvePoint(int32_t segment, double u) const;
    static double CatmullRomWeight(int32_t offset, double u);
    // The position at an arc-length distance (CalculateLength first): 0, or
    // -1 outside [0, total length] or with fewer than four nodes.
    int GetPos(double distance, KVector3& outPosition) const;
    // The node at fraction t of the node list.
    virtual KVector3& GetNetToPos(KVector3& outPosition, float t) const;
    // The weighted mean of the first four nodes.
    virtual KVector3& GetNetToPos(KVector3& outPosition, uint32_t a, uint32_t b, uint32_t c, uint32_t d) const;
    // The position at a time from the start; with a list, the span sampled
    // into it (newest first).
    virtual KVector3& GetTimeToPos(KVector3& outPosition, float time, float span, int32_t count,
                                   KVector<KVector3>* samples = nullptr) const;

    static void SetControllActorCallBack(KObject* path);
    static void ScenePathCallBack(KObject* path);

    KBasicString m_strActorName;
    int32_t m_eControllType = CONTROLL_CAMERA;
    int32_t m_eRotationMode = ROTATION_FOLLOW_TRACK;
    int32_t m_bRepeat = 0;
    KVector<KScenePathControlNode*> m_vecControlNode;

    KActor* m_pControllActor = nullptr;  // not owned
    int32_t m_bRunning = 0;
    int32_t m_bFinished = 0;
    int32_t m_bStartTriggered = 0;
    double m_dSegmentTime = 0.0;
    double m_dTickAccum = 0.0;
    int32_t m_nSegment = 0;
    double m_dSegmentDuration = 0.0;
    KVector<KVector3> m_vecSplinePoint;
    KVector<KVector3> m_vecFirstLinkPoint;
    KVector<KVector3> m_vecSecondLinkPoint;
    KVector<KVector3> m_vecLastLinkPoint;
    KVector<double> m_vecSegmentLength;
    double m_dTotalLength = 0.0;

private:
    KVector3 NodePos(int32_t i) const;
    void StartNodeScript(int32_t node);
    // The path has reached its end: finished; stopped unless it repeats.
    void FinishRun();
    // Moves the actor or the camera to p with the rotation mode.
    void Apply(const KVector3& p, double u);
};
