// The actor class tree and the mesh actor states.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KObjectSystemScope.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "scene/KLevel.h"

namespace {

std::string ClassTreeName(const KBasicString& s) {
    std::string out;
    for (char16_t c : std::u16string_view(s.c_str())) out += char(c);
    return out;
}

std::vector<std::string> ClassTreeChildren(const SActorClassNode* node) {
    std::vector<std::string> out;
    for (const SActorClassNode* c = node ? node->m_pFirstChild : nullptr; c; c = c->m_pNextSibling)
        out.push_back(ClassTreeName(c->m_strClassName));
    return out;
}

struct ClassTreeScope {
    ClassTreeScope() { manager = CActorManager::Instance(); }
    ~ClassTreeScope() {
        if (CActorManager::Exists()) CActorManager::Instance()->Destroy();
    }
    KObjectSystemScope objects;
    CActorManager* manager = nullptr;
};

TEST(ActorClassTree, EveryClassHangsUnderItsBaseInRegistrationOrder) {
    ClassTreeScope scope;
    ASSERT_EQ(scope.manager->Init(), 0);
    EXPECT_EQ(scope.manager->m_bInitialised, 1);
    ASSERT_NE(scope.manager->m_pActorRoot, nullptr);
    ASSERT_NE(scope.manager->m_pObjectRoot, nullptr);
    EXPECT_EQ(ClassTreeName(scope.manager->m_pActorRoot->m_strClassName), "KActor");
    EXPECT_EQ(ClassTreeName(scope.manager->m_pObjectRoot->m_strClassName), "KObject");
    // The root has no base; every registered class is in the table.
    EXPECT_EQ(scope.manager->m_pObjectRoot->m_strBaseClassName.Length(), 0);
    uint32_t classes = 0;
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) ++classes;
    EXPECT_EQ(scope.manager->m_ClassTable.Count(), classes);

    // Each class is a child of its base, and a base's children follow the
    // registration list's order.
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) {
        SActorClassNode* node = scope.manager->FindClassNode(KBasicString(c->m_pszClassName));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_bUserCreatable, int32_t(c->m_unFlags & 1u)) << ClassTreeName(node->m_strClassName);
        if (!c->m_pBaseClass) continue;
        std::vector<std::string> expected;
        for (KRuntimeClass* d = KRuntimeClass::GetFirstClass(); d; d = d->m_pNextClass)
            if (d->m_pBaseClass == c->m_pBaseClass) expected.push_back(ClassTreeName(KBasicString(d->m_pszClassName)));
        EXPECT_EQ(ClassTreeChildren(scope.manager->FindClassNode(KBasicString(c->m_pBaseClass->m_pszClassName))),
                  expected);
    }
    SActorClassNode* level = scope.manager->FindClassNode(KBasicString(u"KLevel"));
    SActorClassNode* levelBase = scope.manager->FindClassNode(KBasicString(u"KLevelBase"));
    ASSERT_TRUE(level && levelBase);
    EXPECT_EQ(level->m_bUserCreatable, 1);
    EXPECT_EQ(levelBase->m_bUserCreatable, 0);
    EXPECT_EQ(ClassTreeChildren(levelBase), std::vector<std::string>{"KLevel"});
    // Destroy frees the singleton; a second Destroy through Exists is a no-op.
    scope.manager->Destroy();
    EXPECT_FALSE(CActorManager::Exists());
}

// At most `limit` names along a chain of siblings: a chain that comes back
// on itself shows as a name repeated up to the limit.
std::vector<std::string> ClassTreeChildrenUpTo(const SActorClassNode* node, size_t limit) {
    std::vector<std::string> out;
    for (const SActorClassNode* c = node ? node->m_pFirstChild : nullptr; c && out.size() < limit; c = c->m_pNextSibling)
        out.push_back(ClassTreeName(c->m_strClassName));
    return out;
}

// Records spliced into the registration list for one test, and taken out
// again: last but one, so they are linked after every real class (and a
// fault shows in the tree built, not as a walk that never ends while the
// tree is built).
struct ClassListSplice {
    explicit ClassListSplice(std::vector<KRuntimeClass*> records) : m_Records(std::move(records)) {
        m_pBefore = KRuntimeClass::GetFirstClass();
        while (m_pBefore->m_pNextClass && m_pBefore->m_pNextClass->m_pNextClass) m_pBefore = m_pBefore->m_pNextClass;
        m_pAfter = m_pBefore->m_pNextClass;
        KRuntimeClass* last = m_pBefore;
        for (KRuntimeClass* r : m_Records) {
            last->m_pNextClass = r;
            last = r;
        }
        last->m_pNextClass = m_pAfter;
    }
    ~ClassListSplice() {
        m_pBefore->m_pNextClass = m_pAfter;
        for (KRuntimeClass* r : m_Records) r->m_pNextClass = nullptr;
    }
    std::vector<KRuntimeClass*> m_Records;
    KRuntimeClass* m_pBefore = nullptr;
    KRuntimeClass* m_pAfter = nullptr;
};

// A class name registered twice is one node, linked under its base once; a
// class whose base is its own name is no child of itself. Either would
// otherwise make a chain that comes back on itself, and every walk of the
// tree would never end.
TEST(ActorClassTree, ANameRegisteredTwiceOrItsOwnBaseIsLinkedNoMoreThanOnce) {
    ClassTreeScope scope;
    KRuntimeClass twinA(u"TreeTestTwin", 0, 0, nullptr, nullptr, KRUNTIME_CLASS(KActor));
    KRuntimeClass twinB(u"TreeTestTwin", 0, 0, nullptr, nullptr, KRUNTIME_CLASS(KActor));
    KRuntimeClass self(u"TreeTestSelf", 0, 0, nullptr, nullptr, nullptr);
    self.m_pBaseClass = &self;
    {
        ClassListSplice splice({&twinA, &twinB, &self});
        ASSERT_EQ(scope.manager->Init(), 0);
    }
    SActorClassNode* actor = scope.manager->m_pActorRoot;
    ASSERT_NE(actor, nullptr);
    const std::vector<std::string> children = ClassTreeChildrenUpTo(actor, 1000);
    EXPECT_EQ(std::count(children.begin(), children.end(), "TreeTestTwin"), 1);
    EXPECT_LT(children.size(), 1000u) << "the chain comes back on itself";
    SActorClassNode* selfNode = scope.manager->FindClassNode(KBasicString(u"TreeTestSelf"));
    ASSERT_NE(selfNode, nullptr);
    EXPECT_EQ(selfNode->m_pFirstChild, nullptr);
    EXPECT_EQ(selfNode->m_pNextSibling, nullptr);
}

// Records which life-cycle step a state called.
class StateTestMeshActor : public KMeshActor {
public:
    void OnUpdateLoseResource(double dt) override { Note("lose", dt); }
    void OnUpdateQueryResource(double dt) override { Note("query", dt); }
    void OnUpdateBuildInfo(double dt) override { Note("build", dt); }
    void OnUpdateFadeInWork(double dt) override { Note("fadein", dt); }
    void OnUpdateRoutineWork(double dt) override { Note("routine", dt); }
    void OnUpdateFadeOutWork(double dt) override { Note("fadeout", dt); }
    void OnUpdateReleaseResource(double dt) override { Note("release", dt); }
    void Note(const char* what, double dt) {
        m_strLast = what;
        m_dLast = dt;
    }
    std::string m_strLast;
    double m_dLast = 0.0;
};

class StateTestSkelActor : public KSkeletalMeshActor {
public:
    void OnUpdateLoseResource(double dt) override { Note("lose", dt); }
    void OnUpdateQueryResource(double dt) override { Note("query", dt); }
    void OnUpdateBuildInfo(double dt) override { Note("build", dt); }
    void OnUpdateFadeInWork(double dt) override { Note("fadein", dt); }
    void OnUpdateRoutineWork(double dt) override { Note("routine", dt); }
    void OnUpdateFadeOutWork(double dt) override { Note("fadeout", dt); }
    void OnUpdateReleaseResource(double dt) override {
        if (dt < 0) throw static_cast<const char16_t*>(u"release failed");
        Note("release", dt);
    }
    void Note(const char* what, double dt) {
        m_strLast = what;
        m_dLast = dt;
    }
    std::string m_strLast;
    double m_dLast = 0.0;
};

TEST(MeshActorStates, EachStateIsOneObjectAndCallsItsStep) {
    struct Case {
        CMeshActorState* mesh;
        CMeshActorState* skel;
        const char* step;
    } cases[] = {
        {CMeshActorStateLoseResource::Instance(), CSkelMeshActorStateLoseResource::Instance(), "lose"},
        {CMeshActorStateQueryResource::Instance(), CSkelMeshActorStateQueryResource::Instance(), "query"},
        {CMeshActorStateBuildInfo::Instance(), CSkelMeshActorStateBuildInfo::Instance(), "build"},
        {CMeshActorStateFadeInWork::Instance(), CSkelMeshActorStateFadeInWork::Instance(), "fadein"},
        {CMeshActorStateRoutineWork::Instance(), CSkelMeshActorStateRoutineWork::Instance(), "routine"},
        {CMeshActorStateFadeOutWork::Instance(), CSkelMeshActorStateFadeOutWork::Instance(), "fadeout"},
        {CMeshActorStateReleaseResource::Instance(), CSkelMeshActorStateReleaseResource::Instance(), "release"},
    };
    EXPECT_EQ(CMeshActorStateRoutineWork::Instance(), cases[4].mesh);
    EXPECT_EQ(CSkelMeshActorStateRoutineWork::Instance(), cases[4].skel);
    StateTestMeshActor meshA, meshB;
    StateTestSkelActor skel;
    double dt = 0.5;
    for (const Case& c : cases) {
        c.mesh->OnUpdate(&meshA, dt);
        c.mesh->OnUpdate(&meshB, dt + 1);  // one state serves any number of actors
        c.skel->OnUpdate(&skel, dt);
        EXPECT_EQ(meshA.m_strLast, c.step);
        EXPECT_EQ(meshB.m_strLast, c.step);
        EXPECT_EQ(skel.m_strLast, c.step);
        EXPECT_EQ(meshA.m_dLast, dt);
        EXPECT_EQ(meshB.m_dLast, dt + 1);
        EXPECT_EQ(skel.m_dLast, dt);
        dt += 0.25;
    }
    // The skeletal states pass exceptions on after naming themselves.
    ResetExceptionHistory();
    EXPECT_ANY_THROW(CSkelMeshActorStateReleaseResource::Instance()->OnUpdate(&skel, -1.0));
    EXPECT_NE(GetExceptionHistory().find(u"CSkelMeshActorStateReleaseResource::OnUpdate"), std::u16string::npos);
    ResetExceptionHistory();
    DestroyMeshActorStates();
}

}  // namespace
