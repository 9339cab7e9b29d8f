#pragma once
// KNPCPath: a patrol path placed in a level: a static mesh actor ("H006.002")
// with a path id and its nodes in walking order. NPC activity records name
// the path by its id (KPathActiveInfo, KGroupSpawnInfo).
//
// It travels with the level file (its record: the static mesh actor's, the
// id, the marker switch, the node count and the node positions). A client
// connected to a server drops it right after reading it; offline it stays,
// inert: node markers and distances are worked only while the editor switch
// (g_bEditorMode) is on, which the client never sets.
//
// Main thread only.
#include <cstdint>

#include "actors/KMeshActor.h"
#include "core/KVector.h"

class KPathNode;

class KNPCPath : public KStaticMeshActor {
    DECLARE_KRUNTIME_CLASS(KNPCPath)
public:
    static constexpr uint32_t kNPCPathKind = 0x12000001u;
    // Marker boxes: (10, 5, 18).
    static constexpr float kMarkerBox[3] = {10.0f, 5.0f, 18.0f};
    // One node's part of the record: x, y, z as 32-bit floats.
    static constexpr int64_t kNodeRecordBytes = 12;

    KNPCPath() = default;
    ~KNPCPath() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Its nodes end with it (their markers belong to the level and stay),
    // then the static mesh actor's.
    void Destroy() override;
    uint32_t GetActorKind() override { return kNPCPathKind; }
    // Editor switch on: the static mesh's tick, then every node with a
    // marker follows it, the marker shows by m_bShowPath and the node's
    // distance to the one before is measured. Off: nothing at all.
    void Tick(double dt) override;
    // The path mesh "H006.002", then the static mesh actor's.
    void InitProperties() override;
    // The static mesh record, then id, marker switch, node count and the
    // node positions. A node count larger than the bytes left in the block
    // is refused (a log line, -1) before any node is made, as is a cut
    // record.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    // The actor's serial number, then the next path id.
    void SetSerialNumber(int32_t serialNumber) override;

    // Editor switch on: a node appended to the list (count not below the
    // remembered one, not 0) is placed at the terrain selection's corner or
    // beside the path, set on the collision map and given a marker.
    void PathNodePropertyChangePostCallFunc();
    // Editor switch on: every node gets its marker (made when missing),
    // shown or hidden by m_bShowPath.
    void ShowPathNodePropertyChange();
    // The marker of node `index` (numbered number): a static mesh "SIGN.S<nn>"
    // named "KNPCPath<id>-<number>" registered in the current level; null
    // without a level.
    KActor* CreateNodeMarker(int32_t index, int32_t number);
    // "S01" .. "S09", "S10", "S11", ...
    static KBasicString MarkerObjectName(int32_t number);

    static void ShowPathNodeCallbackFunc(KObject* object);
    static void PathNodePropertyChangePreCallbackFunc(KObject* object);
    static void PathNodeCallbackFuncPostCallbackFunc(KObject* object);

    // The process-wide path id counter.
    static int32_t s_nPathIDCounter;

    int32_t m_nPathID = 0;
    int32_t m_bShowPath = 0;
    int32_t m_nRememberedNodeCount = 0;  // before an edit of the node list
    KVector<KPathNode*> m_vecpPathNode;  // owned
};
