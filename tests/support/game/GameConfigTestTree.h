#pragma once
// ConfigTestTree (support/) for the game's suites: it also deletes the game's
// feature switches (CSysFunctionManager), at its start and its end and in
// DestroySingletons, so that the next load starts from a new manager.
#include "ConfigTestTree.h"
#include "GameScopes.h"
#include "base/SysFunctionManager.h"

class GameConfigTestTree : public ConfigTestTree {
public:
    GameConfigTestTree() { DestroySwitches(); }
    ~GameConfigTestTree() { DestroySwitches(); }
    GameConfigTestTree(const GameConfigTestTree&) = delete;
    GameConfigTestTree& operator=(const GameConfigTestTree&) = delete;

    static void DestroySingletons() {
        DestroySwitches();
        ConfigTestTree::DestroySingletons();
    }
    // A record a FeatureSwitchScope installed is the scope's: it is taken
    // out before the manager (which deletes its record) goes.
    static void DestroySwitches() {
        if (!CSysFunctionManager::Exists()) return;
        CSysFunctionManager* switches = CSysFunctionManager::Instance();
        if (FeatureSwitchScope::IsScopeRecord(switches->m_pFunctionOption)) switches->m_pFunctionOption = nullptr;
        switches->Destroy();
    }
};
