/*
 * Holds an ordered list of path nodes, stores it in the level record and, in editor mode, shows
 * the nodes as marker meshes. While editing, the markers lead: Tick copies their positions into
 * the nodes and works out the distances between neighbours. The property callbacks work as a pair
 * around a change to the list, the first remembering the node count and the second placing a new
 * last node and creating its marker. Outside editor mode Tick and the change handlers return at
 * once, so only the loaded positions remain.
 */
#include "world/KNPCPath.h"

#include <cmath>

#include "actors/KMesh.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "files/Archive.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "world/KPathNode.h"

IMPLEMENT_KRUNTIME_CLASS(KNPCPath, KStaticMeshActor, 0)

int32_t KNPCPath::s_nPathIDCounter = 0;

KNPCPath::~KNPCPath() noexcept(false) = default;

void KNPCPath::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KNPCPath, m_nPathID, u"路徑ID", CLASSVAR_INT, u"路徑資料");
    K_PROPERTY_CB(KNPCPath, m_bShowPath, u"Show Path", CLASSVAR_BOOL, u"路徑資料", &KNPCPath::ShowPathNodeCallbackFunc);
    // Registered through the registry, which bounds the place by the class's
    // object (a 64-bit object lies past the old 5000-byte bound).
    props->AddVectorVar(u"KNPCPath", u"m_vecpPathNode", u"KPathNode", u"路徑點", u"路徑",
                        KCLASS_VAR_OFFSET(m_vecpPathNode), 0, &KNPCPath::PathNodeCallbackFuncPostCallbackFunc);
    // AddVectorVar is given only the callback that runs after a change, so the one that runs
    // before it is attached to the registered entry by hand.
    if (SClassVarInfo* nodes = props->GetVarStructByName(u"KNPCPath", u"m_vecpPathNode"))
        nodes->m_pfnPreCallBack = &KNPCPath::PathNodePropertyChangePreCallbackFunc;
    K_GUARD_END(u"KNPCPath::class_PropertiesSetup")
}

void KNPCPath::Destroy() {
    K_GUARD_BEGIN
    // The nodes live as long as their path; their markers stay in the level.
    for (KPathNode* node : m_vecpPathNode)
        if (node && !node->IsDestroyed()) node->Destroy();
    m_vecpPathNode.Resize(0);
    KStaticMeshActor::Destroy();
    K_GUARD_END(u"KNPCPath::Destroy")
}

void KNPCPath::InitProperties() {
    K_GUARD_BEGIN
    m_strMeshResProp = u"H006.002";
    // The mesh is set before the base InitProperties runs, and is skipped when no resource manager
    // exists.
    if (CResourceManager::Exists()) SetMeshData(m_strMeshResProp, 0);
    KStaticMeshActor::InitProperties();
    K_GUARD_END(u"KNPCPath::InitProperties")
}

// Nodes without a marker are passed over and keep their stored position and distance.
void KNPCPath::Tick(double dt) {
    K_GUARD_BEGIN
    if (!g_bEditorMode) return;
    KStaticMeshActor::Tick(dt);
    for (int32_t i = 0; i < m_vecpPathNode.Count(); ++i) {
        KPathNode* node = m_vecpPathNode[i];
        if (!node || !node->m_pNodeActor) continue;
        // An editor moves the markers; the nodes follow them.
        node->m_vPathNode = node->m_pNodeActor->m_Pos;
        node->m_pNodeActor->SetHide(m_bShowPath ? 0 : 1);
        // The first node has no predecessor, so its distance is not computed.
        if (i == 0 || !m_vecpPathNode[i - 1]) continue;
        const KVector3& a = node->m_vPathNode;
        const KVector3& b = m_vecpPathNode[i - 1]->m_vPathNode;
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // The previous node was refreshed earlier in this loop, so both ends are current. Nodes at
        // (0, 0, 0) and (3, 4, 0) are 5 apart, and a fraction is cut off, so 5.9 is stored as 5.
        node->m_nDistance = int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    K_GUARD_END(u"KNPCPath::Tick")
}

// Numbers paths from a counter shared by all of them, the first one getting 1. Loading a record
// later replaces the number with the saved one.
void KNPCPath::SetSerialNumber(int32_t serialNumber) {
    K_GUARD_BEGIN
    KStaticMeshActor::SetSerialNumber(serialNumber);
    m_nPathID = s_nPathIDCounter + 1;
    ++s_nPathIDCounter;
    K_GUARD_END(u"KNPCPath::SetSerialNumber")
}

// ---- the level record ----------------------------------------------------------------------------

int KNPCPath::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    KStaticMeshActor::SaveActorProperties(archive);
    // LoadActorProperties reads these fields in exactly this order: id, show flag, node count,
    // then three floats for each node. A change here needs the same change there.
    archive->SaveI32(m_nPathID);
    archive->SaveI32(m_bShowPath);
    archive->SaveU32(uint32_t(m_vecpPathNode.Count()));
    for (KPathNode* node : m_vecpPathNode) {
        // An empty slot is written as the origin, so the number of positions always agrees with
        // the count saved above.
        const KVector3 p = node ? node->m_vPathNode : KVector3{};
        archive->SaveF32(p.x);
        archive->SaveF32(p.y);
        archive->SaveF32(p.z);
    }
    return 0;
    K_GUARD_END(u"KNPCPath::SaveActorProperties")
}

// Reads the path's values into locals first and changes its own fields only after the last
// position has been read, so a short record leaves the id, flag and nodes as they were. Distances
// and markers are not stored; the editor produces them again.
int KNPCPath::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    if (KStaticMeshActor::LoadActorProperties(archive) != 0) return -1;
    int32_t pathId = 0, showPath = 0;
    uint32_t count = 0;
    if (!archive->LoadI32(pathId) || !archive->LoadI32(showPath) || !archive->LoadU32(count)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KNPCPath::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    // The count is checked against the block before any node is made.
    if (int64_t(count) * kNodeRecordBytes > archive->RemainingLoadBytes()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KNPCPath::LoadActorProperties %s: %u nodes do not fit in the record\n",
                                            m_ActorName, count);
        return -1;
    }
    KVector<KVector3> positions;
    for (uint32_t i = 0; i < count; ++i) {
        KVector3 p;
        if (!archive->LoadF32(p.x) || !archive->LoadF32(p.y) || !archive->LoadF32(p.z)) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KNPCPath::LoadActorProperties %s: the record is cut short\n",
                                                m_ActorName);
            return -1;
        }
        positions.PushBack(p);
    }
    m_nPathID = pathId;
    m_bShowPath = showPath;
    // Nodes are added behind whatever the list already holds. One that cannot be created is left
    // out, and those after it move up a place.
    for (const KVector3& p : positions) {
        auto* node = static_cast<KPathNode*>(KObject::CreateObject(KRUNTIME_CLASS(KPathNode)));
        if (!node) continue;
        node->m_vPathNode = p;
        m_vecpPathNode.PushBack(node);
    }
    return 0;
    K_GUARD_END(u"KNPCPath::LoadActorProperties")
}

// ---- editing ---------------------------------------------------------------------------------

KBasicString KNPCPath::MarkerObjectName(int32_t number) {
    K_GUARD_BEGIN
    KBasicString name;
    // Pads the number to at least two digits: 7 gives S07, 12 gives S12 and 100 gives S100.
    if (number >= 10)
        name.sprintf(u"%s%d", u"S", number);
    else
        name.sprintf(u"%s%d%d", u"S", 0, number);
    return name;
    K_GUARD_END(u"KNPCPath::MarkerObjectName")
}

// Spawns the mesh that stands for one node and links it to that node. The index counts from 0 and
// the number, used for names, from 1. Null is returned without an active level, for an index out
// of range, for an empty slot or when the spawn fails.
KActor* KNPCPath::CreateNodeMarker(int32_t index, int32_t number) {
    K_GUARD_BEGIN
    KLevel* level = g_pActiveLevel;
    if (!level || index < 0 || index >= m_vecpPathNode.Count() || !m_vecpPathNode[index]) return nullptr;
    KPathNode* node = m_vecpPathNode[index];
    KActor* marker = level->SpawnKActor(KRUNTIME_CLASS(KStaticMeshActor), node->m_vPathNode, KRotation{}, 1, 0, 0);
    if (!marker) return nullptr;
    // The marker is taken out of the level's register while its name, box and visibility are set,
    // and registered again once they are final.
    level->UnRegKActor(marker);
    // The default name is changed for each marker, and this has to happen before InitProperties
    // runs on it.
    if (CResourceManager::Exists())
        CResourceManager::Instance()->SetDefaultResName(KBasicString(u"SIGN"), MarkerObjectName(number),
                                                        eResKind_StaticMesh);
    marker->InitProperties();
    KBasicString name;
    // Path 3 names its second marker KNPCPath3-2.
    name.sprintf(u"KNPCPath%d-%d", m_nPathID, number);
    marker->SetActorName(name);
    CKBox box;
    box.m_vCornerA = KVector3{-kMarkerBox[0], -kMarkerBox[1], -kMarkerBox[2]};
    box.m_vCornerB = KVector3{kMarkerBox[0], kMarkerBox[1], kMarkerBox[2]};
    marker->SetBoundingBox(box);
    if (!m_bShowPath) marker->SetHide(1);
    level->RegKActor(marker, 1);
    node->m_pNodeActor = marker;
    return marker;
    K_GUARD_END(u"KNPCPath::CreateNodeMarker")
}

// Places the node just added at the end of the list and gives it a marker. It relies on the count
// remembered before the change: a shorter list means a removal, and then nothing is placed.
void KNPCPath::PathNodePropertyChangePostCallFunc() {
    K_GUARD_BEGIN
    if (!g_bEditorMode) return;
    const int32_t count = m_vecpPathNode.Count();
    if (count == 0 || count < m_nRememberedNodeCount) return;
    KPathNode* node = m_vecpPathNode[count - 1];
    if (!node) return;
    KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    // The limits start inside out, the minimum above the maximum, so they describe no area until
    // the terrain supplies one.
    float minX = 1.0e8f, minY = 1.0e8f, maxX = -1.0e8f, maxY = -1.0e8f;
    if (terrain && terrain->GetSelectGridRange(minX, minY, maxX, maxY)) {
        node->m_vPathNode = KVector3{minX, minY, m_Pos.z};
    } else {
        // Without a selected grid, nodes step diagonally away from the path so that they do not
        // cover each other. The third node of a path at (100, 200, 10) gets a step of 15 and lands
        // at (115, 215, 10).
        const float step = 5.0f * float(count);
        node->m_vPathNode = KVector3{m_Pos.x + step, m_Pos.y + step, m_Pos.z};
    }
    // The ground lookup comes before the marker is made, since the marker is spawned at the node's
    // position.
    if (g_pActiveLevel) g_pActiveLevel->GetCollisionMapZValue(node->m_vPathNode);
    CreateNodeMarker(count - 1, count);
    K_GUARD_END(u"KNPCPath::PathNodePropertyChangePostCallFunc")
}

// Nodes read from a record have no marker yet, so they get one here the first time the show flag
// changes. Existing markers are only shown or hidden.
void KNPCPath::ShowPathNodePropertyChange() {
    K_GUARD_BEGIN
    if (!g_bEditorMode) return;
    for (int32_t i = 0; i < m_vecpPathNode.Count(); ++i) {
        KPathNode* node = m_vecpPathNode[i];
        if (!node) continue;
        if (!node->m_pNodeActor) CreateNodeMarker(i, i + 1);
        if (node->m_pNodeActor) node->m_pNodeActor->SetHide(m_bShowPath ? 0 : 1);
    }
    K_GUARD_END(u"KNPCPath::ShowPathNodePropertyChange")
}

void KNPCPath::ShowPathNodeCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* path = static_cast<KNPCPath*>(object)) path->ShowPathNodePropertyChange();
    K_GUARD_END(u"KNPCPath::ShowPathNodeCallbackFunc")
}

// Has to run before the list changes, as the handler that runs afterwards compares the new count
// with this one.
void KNPCPath::PathNodePropertyChangePreCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* path = static_cast<KNPCPath*>(object)) path->m_nRememberedNodeCount = path->m_vecpPathNode.Count();
    K_GUARD_END(u"KNPCPath::PathNodePropertyChangePreCallbackFunc")
}

// The cast is unchecked, so this may be registered only for KNPCPath properties; a null object is
// ignored.
void KNPCPath::PathNodeCallbackFuncPostCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* path = static_cast<KNPCPath*>(object)) path->PathNodePropertyChangePostCallFunc();
    K_GUARD_END(u"KNPCPath::PathNodeCallbackFuncPostCallbackFunc")
}
