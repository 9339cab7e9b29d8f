// The game's managers are singletons of one form: created on first use,
// reached through their own class name, and torn down by a test scope
// without touching any of their fields. Every class filed with
// REGISTER_KSINGLETON is checked here, walking the registry: a new manager
// joins by its own line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bridge/GameClientBridge.h"
#include "KSingletonScope.h"
#include "PlatformText.h"
#include "script/ScriptManager.h"

namespace {

TEST(GameManagers, EachIsCreatedOnFirstUseAndTheScopeDeletesWhatItCreated) {
    const std::vector<KSingletonRegistry::SClass> classes = KSingletonRegistry::Classes();
    ASSERT_FALSE(classes.empty());
    std::set<std::string> names;
    for (const KSingletonRegistry::SClass& c : classes) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.insert(c.name).second) << "filed twice";
        const bool before = c.exists();
        const void* kept = before ? c.instance() : nullptr;
        {
            KSingletonScope singletons;
            const void* first = c.instance();
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(c.exists());
            EXPECT_EQ(c.instance(), first);
        }
        // One made inside the scope is gone; one that existed before stays.
        EXPECT_EQ(c.exists(), before);
        if (before) {
            EXPECT_EQ(c.instance(), kept);
        }
    }
}

TEST(GameManagers, EveryManagerThatTheRoutingTableNamesIsFiled) {
    std::set<std::string> filed;
    for (const KSingletonRegistry::SClass& c : KSingletonRegistry::Classes()) filed.insert(c.name);
    for (const SMainTypeRoute& row : GameClientBridge::Routes()) {
        for (const char16_t* receiver : {row.receiver, row.picked}) {
            if (!receiver) continue;
            const std::string name = Platform::Utf16ToUtf8(receiver);
            const std::string owner = name.substr(0, name.find("::"));
            if (owner == "GameClientBridge" || owner == "KPlayerBase") continue;  // not singletons
            EXPECT_EQ(filed.count(owner), 1u) << name;
        }
    }
}

TEST(GameManagers, ScopeGivesATestAFreshManager) {
    CScriptManager::Instance()->m_LastLoad.nErrors = 9;  // state an earlier test might leave
    {
        KSingletonScope singletons;
        CScriptManager* script = singletons.Fresh<CScriptManager>();
        EXPECT_EQ(script->m_LastLoad.nErrors, 0);
        EXPECT_EQ(CScriptManager::Instance(), script);
    }
    EXPECT_FALSE(CScriptManager::Exists());
}

}  // namespace
