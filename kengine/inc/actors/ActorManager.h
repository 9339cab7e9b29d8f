#pragma once
// CActorManager: the tree of every runtime class by its base class, with
// quick access to the subtree under KActor (the placeable actor kinds an
// editor offers) and under KObject.
//
// The mesh actor states: one stateless object per phase of a mesh actor's
// resource life (lose, query, build, fade in, routine, fade out, release).
// An actor holds a pointer to its current state; its Tick calls the state's
// OnUpdate, which calls the actor's own operation for that phase. One
// instance of each state serves every actor.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One class of the tree: names, the creatable bit (bit 0 of the class
// record's flags) and the links to its first child and next sibling.
struct SActorClassNode {
    KBasicString m_strClassName;
    KBasicString m_strBaseClassName;  // empty for a class without base
    SActorClassNode* m_pNextSibling = nullptr;
    SActorClassNode* m_pFirstChild = nullptr;
    int32_t m_bUserCreatable = 0;
};

class CActorManager : public CManagerBase, public KSingleton<CActorManager> {
    friend class KSingleton<CActorManager>;

public:
    // Builds the class tree and marks the manager initialised. 0.
    int Init() override;
    // Frees the nodes and the singleton (only when it exists).
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Two passes over the registration list: a node per class (first name
    // wins), then each node appended to its base's child chain; children
    // therefore appear in registration order. Stores the two roots.
    void ConstructActorClassTree();
    // The node of a class name, or null.
    SActorClassNode* FindClassNode(const KBasicString& name);

    SActorClassNode* m_pActorRoot = nullptr;   // "KActor"
    SActorClassNode* m_pObjectRoot = nullptr;  // "KObject"
    int32_t m_bInitialised = 0;
    KHashMap<KBasicString, SActorClassNode*> m_ClassTable;  // owns the nodes

private:
    CActorManager() = default;
    ~CActorManager() override;
    void FreeNodes();
};

class KActor;

// The common face of the fourteen states: one operation, no data.
class CMeshActorState {
public:
    virtual ~CMeshActorState() = default;
    virtual void OnUpdate(KActor* actor, double dt) = 0;
};

// The seven mesh actor states and the seven skeletal mesh actor states.
// The skeletal states append their own name to the exception history of an
// exception passing through OnUpdate; the mesh states do not.
#define KORVANS_DECLARE_MESH_ACTOR_STATE(Name)                  \
    class Name : public CMeshActorState {                       \
    public:                                                     \
        static Name* Instance();                                \
        static void DestroyInstance();                          \
        void OnUpdate(KActor* actor, double dt) override;       \
                                                                \
    private:                                                    \
        static Name* s_pInstance;                               \
    };

KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateLoseResource)
KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateQueryResource)
KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateBuildInfo)
KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateFadeInWork)
KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateRoutineWork)
KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateFadeOutWork)
KORVANS_DECLARE_MESH_ACTOR_STATE(CMeshActorStateReleaseResource)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateLoseResource)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateQueryResource)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateBuildInfo)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateFadeInWork)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateRoutineWork)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateFadeOutWork)
KORVANS_DECLARE_MESH_ACTOR_STATE(CSkelMeshActorStateReleaseResource)

#undef KORVANS_DECLARE_MESH_ACTOR_STATE

// True when a skeletal actor in this state shows its model: fading in or at
// work (its resources loaded). False for null and every other state.
bool IsSkelMeshModelShown(const CMeshActorState* state);

// Deletes the fourteen state instances (the engine's shutdown).
void DestroyMeshActorStates();
