#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "KSingletonScope.h"

namespace {

// What the sample classes' constructors and destructors saw, in order.
std::vector<std::string> g_Events;

// A plain singleton with a private constructor and destructor, as most
// managers have.
class CSampleManager : public KSingleton<CSampleManager> {
    friend class KSingleton<CSampleManager>;

public:
    int32_t m_nValue = 0;

private:
    CSampleManager() { g_Events.push_back("new sample"); }
    ~CSampleManager() { g_Events.push_back(Exists() ? "delete sample (still the instance)" : "delete sample"); }
};

// A manager of the registry whose lifecycle Destroy deletes the object, as
// several engine managers do.
class CSampleSelfDeleting : public CManagerBase, public KSingleton<CSampleSelfDeleting> {
    friend class KSingleton<CSampleSelfDeleting>;

public:
    // Deliberately public: tests also make objects that are not the instance.
    CSampleSelfDeleting() = default;
    ~CSampleSelfDeleting() override {
        g_Events.push_back(Exists() ? "delete self-deleting (still the instance)" : "delete self-deleting");
    }
    void Destroy() override { DeleteSelf(); }
    void Tick(double, int32_t) override {}
    bool IsTheInstance() const { return IsInstance(); }
};

// A third class, for the order in which a scope deletes.
class CSampleLast : public KSingleton<CSampleLast> {
    friend class KSingleton<CSampleLast>;
    CSampleLast() = default;
    ~CSampleLast() { g_Events.push_back("delete last"); }
};

class KSingletonTest : public testing::Test {
protected:
    void SetUp() override {
        CSampleManager::DestroyInstance();
        CSampleSelfDeleting::DestroyInstance();
        CSampleLast::DestroyInstance();
        g_Events.clear();
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(KSingletonTest, InstanceIsCreatedOnFirstUseAndDestroyInstanceStartsOver) {
    EXPECT_FALSE(CSampleManager::Exists());
    CSampleManager* first = CSampleManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CSampleManager::Exists());
    EXPECT_EQ(CSampleManager::Instance(), first);
    first->m_nValue = 7;

    // The instance is cleared before its destructor runs.
    CSampleManager::DestroyInstance();
    EXPECT_FALSE(CSampleManager::Exists());
    CSampleManager::DestroyInstance();  // nothing to delete: no second destructor call

    CSampleManager* second = CSampleManager::Instance();
    EXPECT_EQ(second->m_nValue, 0);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"new sample", "delete sample", "new sample"}));
}

TEST_F(KSingletonTest, LifecycleDestroyThatDeletesItselfClearsTheInstance) {
    CSampleSelfDeleting* manager = CSampleSelfDeleting::Instance();
    EXPECT_TRUE(manager->IsTheInstance());
    const int32_t live = KSingletonRegistry::LiveCount();

    manager->Destroy();
    EXPECT_FALSE(CSampleSelfDeleting::Exists());
    EXPECT_EQ(KSingletonRegistry::LiveCount(), live - 1);
    EXPECT_NE(CSampleSelfDeleting::Instance(), nullptr);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"delete self-deleting"}));
}

TEST_F(KSingletonTest, AnObjectThatIsNotTheInstanceLeavesTheInstanceAlone) {
    CSampleSelfDeleting* instance = CSampleSelfDeleting::Instance();
    {
        CSampleSelfDeleting local;
        EXPECT_FALSE(local.IsTheInstance());
    }
    CSampleSelfDeleting* other = new CSampleSelfDeleting;
    other->Destroy();  // deletes only itself

    EXPECT_TRUE(CSampleSelfDeleting::Exists());
    EXPECT_EQ(CSampleSelfDeleting::Instance(), instance);
}

TEST_F(KSingletonTest, DeletingTheInstanceDirectlyAlsoClearsIt) {
    // A class without DeleteSelf whose instance is deleted by other code:
    // the base's destructor still clears the slot, so no dangling pointer.
    CSampleSelfDeleting* instance = CSampleSelfDeleting::Instance();
    const int32_t live = KSingletonRegistry::LiveCount();
    delete instance;
    EXPECT_FALSE(CSampleSelfDeleting::Exists());
    EXPECT_EQ(KSingletonRegistry::LiveCount(), live - 1);
}

TEST_F(KSingletonTest, ScopeDeletesWhatWasCreatedInsideItNewestFirst) {
    CSampleManager* before = CSampleManager::Instance();
    g_Events.clear();
    {
        KSingletonScope singletons;
        CSampleSelfDeleting::Instance();
        CSampleLast::Instance();
        EXPECT_EQ(CSampleManager::Instance(), before);
    }
    EXPECT_EQ(g_Events, (std::vector<std::string>{"delete last", "delete self-deleting"}));
    EXPECT_FALSE(CSampleSelfDeleting::Exists());
    EXPECT_FALSE(CSampleLast::Exists());
    EXPECT_EQ(CSampleManager::Instance(), before);  // older than the scope: kept
}

TEST_F(KSingletonTest, ScopeFreshReplacesAnEarlierInstanceAndDeletesTheNewOne) {
    CSampleManager::Instance()->m_nValue = 5;
    g_Events.clear();
    {
        KSingletonScope singletons;
        CSampleManager* fresh = singletons.Fresh<CSampleManager>();
        EXPECT_EQ(fresh->m_nValue, 0);
        // One destroyed between creations inside the scope is not deleted twice.
        CSampleLast::Instance();
        CSampleLast::DestroyInstance();
    }
    EXPECT_FALSE(CSampleManager::Exists());
    EXPECT_EQ(g_Events, (std::vector<std::string>{"delete sample", "new sample", "delete last", "delete sample"}));
}
