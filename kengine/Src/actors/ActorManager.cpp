/*
 * Builds a tree of the registered runtime classes and defines the singleton states that drive mesh
 * actors. Init fills a table with one node per class name; the table owns the nodes, while the
 * child and sibling links and the two roots only point into it. A state is made at its first
 * Instance call and passes OnUpdate on to the matching operation of the actor it is given, so one
 * state object can serve many actors.
 */
#include "actors/ActorManager.h"

#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"

CActorManager::~CActorManager() { FreeNodes(); }

int CActorManager::Init() {
    K_GUARD_BEGIN
    ConstructActorClassTree();
    m_bInitialised = 1;
    return 0;
    K_GUARD_END(u"CActorManager::Init")
}

// Deletes through the table, which holds linked and unlinked nodes alike, and nulls the roots that
// pointed at them. It may run repeatedly: a second call finds an empty table.
void CActorManager::FreeNodes() {
    for (auto it = m_ClassTable.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_ClassTable.Clear();
    m_pActorRoot = nullptr;
    m_pObjectRoot = nullptr;
}

void CActorManager::Destroy() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    FreeNodes();
    if (m_ClassTable.Count() != 0)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CActorManager::Destroy fail...\n");
    DeleteSelf();
    K_GUARD_END(u"CActorManager::Destroy")
}

// The table hands back a pointer to its stored node pointer, hence the extra dereference; an
// unknown name gives null.
SActorClassNode* CActorManager::FindClassNode(const KBasicString& name) {
    SActorClassNode** node = m_ClassTable.FindValue(name);
    return node ? *node : nullptr;
}

// Works in two passes because a class can stand before its base in the registration chain: all
// nodes must exist before any is linked.
void CActorManager::ConstructActorClassTree() {
    K_GUARD_BEGIN
    FreeNodes();
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) {
        SActorClassNode* node = new SActorClassNode();
        node->m_strClassName = c->m_pszClassName ? c->m_pszClassName : u"";
        // Only bit 0 of the flags counts here: flags of 3 give 1, flags of 2 give 0.
        node->m_bUserCreatable = int32_t(c->m_unFlags & 1u);
        if (c->m_pBaseClass && c->m_pBaseClass->m_pszClassName)
            node->m_strBaseClassName = c->m_pBaseClass->m_pszClassName;
        // The first class registered under a name keeps its node; the node of a later one is
        // refused by the table and must be deleted here.
        if (!m_ClassTable.InsertUniqueResize(node->m_strClassName, node).inserted) delete node;
    }
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) {
        SActorClassNode* node = FindClassNode(KBasicString(c->m_pszClassName ? c->m_pszClassName : u""));
        if (!node || node->m_strBaseClassName.Length() == 0) continue;
        SActorClassNode* base = FindClassNode(node->m_strBaseClassName);
        // A class whose base is not registered stays in the table but outside the tree. A class
        // naming itself as base is skipped, as linking it would make a cycle.
        if (!base || base == node) continue;
        // A name registered twice maps to one node: link it once only.
        bool linked = false;
        // Points at the link to fill rather than at a node, so an empty list needs no special
        // case: the first child goes into m_pFirstChild, the second into the first one's
        // m_pNextSibling. Siblings thus follow the registration order.
        SActorClassNode** tail = &base->m_pFirstChild;
        for (; *tail; tail = &(*tail)->m_pNextSibling)
            if (*tail == node) linked = true;
        if (!linked) *tail = node;
    }
    m_pActorRoot = FindClassNode(KBasicString(u"KActor"));
    m_pObjectRoot = FindClassNode(KBasicString(u"KObject"));
    K_GUARD_END(u"CActorManager::ConstructActorClassTree")
}

// --- mesh actor states -------------------------------------------------------------------

#define KORVANS_DEFINE_STATE_INSTANCE(Name)   \
    Name* Name::s_pInstance = nullptr;        \
    Name* Name::Instance() {                  \
        if (!s_pInstance) s_pInstance = new Name(); \
        return s_pInstance;                   \
    }                                         \
    void Name::DestroyInstance() {            \
        delete s_pInstance;                   \
        s_pInstance = nullptr;                \
    }

// The cast is unchecked, so these states may only be given actors that derive from KMeshActor; a
// null actor is ignored.
#define KORVANS_DEFINE_MESH_STATE(Name, Operation)                                   \
    KORVANS_DEFINE_STATE_INSTANCE(Name)                                              \
    void Name::OnUpdate(KActor* actor, double dt) {                                  \
        if (actor) static_cast<KMeshActor*>(actor)->Operation(dt);                   \
    }

#define KORVANS_DEFINE_SKEL_STATE(Name, Operation)                                   \
    KORVANS_DEFINE_STATE_INSTANCE(Name)                                              \
    void Name::OnUpdate(KActor* actor, double dt) {                                  \
        K_GUARD_BEGIN                                                                \
        if (actor) static_cast<KSkeletalMeshActor*>(actor)->Operation(dt);           \
        K_GUARD_END(u"" #Name "::OnUpdate")                                          \
    }

KORVANS_DEFINE_MESH_STATE(CMeshActorStateLoseResource, OnUpdateLoseResource)
KORVANS_DEFINE_MESH_STATE(CMeshActorStateQueryResource, OnUpdateQueryResource)
KORVANS_DEFINE_MESH_STATE(CMeshActorStateBuildInfo, OnUpdateBuildInfo)
KORVANS_DEFINE_MESH_STATE(CMeshActorStateFadeInWork, OnUpdateFadeInWork)
KORVANS_DEFINE_MESH_STATE(CMeshActorStateRoutineWork, OnUpdateRoutineWork)
KORVANS_DEFINE_MESH_STATE(CMeshActorStateFadeOutWork, OnUpdateFadeOutWork)
KORVANS_DEFINE_MESH_STATE(CMeshActorStateReleaseResource, OnUpdateReleaseResource)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateLoseResource, OnUpdateLoseResource)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateQueryResource, OnUpdateQueryResource)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateBuildInfo, OnUpdateBuildInfo)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateFadeInWork, OnUpdateFadeInWork)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateRoutineWork, OnUpdateRoutineWork)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateFadeOutWork, OnUpdateFadeOutWork)
KORVANS_DEFINE_SKEL_STATE(CSkelMeshActorStateReleaseResource, OnUpdateReleaseResource)

#undef KORVANS_DEFINE_MESH_STATE
#undef KORVANS_DEFINE_SKEL_STATE
#undef KORVANS_DEFINE_STATE_INSTANCE

bool IsSkelMeshModelShown(const CMeshActorState* state) {
    // States are singletons, so comparing addresses is enough. The mesh states of the same stages
    // are other objects and give false, as does null.
    return state &&
           (state == CSkelMeshActorStateFadeInWork::Instance() || state == CSkelMeshActorStateRoutineWork::Instance());
}

// Actors keep no share in these objects, so no actor may still use a state when this runs. A later
// Instance call would make a new one at another address.
void DestroyMeshActorStates() {
    CMeshActorStateLoseResource::DestroyInstance();
    CMeshActorStateQueryResource::DestroyInstance();
    CMeshActorStateBuildInfo::DestroyInstance();
    CMeshActorStateFadeInWork::DestroyInstance();
    CMeshActorStateRoutineWork::DestroyInstance();
    CMeshActorStateFadeOutWork::DestroyInstance();
    CMeshActorStateReleaseResource::DestroyInstance();
    CSkelMeshActorStateLoseResource::DestroyInstance();
    CSkelMeshActorStateQueryResource::DestroyInstance();
    CSkelMeshActorStateBuildInfo::DestroyInstance();
    CSkelMeshActorStateFadeInWork::DestroyInstance();
    CSkelMeshActorStateRoutineWork::DestroyInstance();
    CSkelMeshActorStateFadeOutWork::DestroyInstance();
    CSkelMeshActorStateReleaseResource::DestroyInstance();
}
