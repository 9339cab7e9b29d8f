#pragma once
// KPathNode: one node of an NPC patrol path (KNPCPath holds its nodes in the
// reflected vector m_vecpPathNode, writes their positions in its level record
// and shows each with a marker actor while the editor switch is on).
#include <cstdint>

#include "core/KMath.h"
#include "core/KObject.h"

class KActor;

class KPathNode : public KObject {
    DECLARE_KRUNTIME_CLASS(KPathNode)
public:
    void class_PropertiesSetup() override;

    // Post-change hook of m_vPathNode: the marker (when there is one) moves
    // to the node.
    static void PathNodeChangeCallbackFunc(KObject* object);

    KVector3 m_vPathNode;           // world position
    int32_t m_nDistance = 0;        // whole units from the previous node (the path computes it)
    KActor* m_pNodeActor = nullptr; // the marker; owned by the level, never saved
};
