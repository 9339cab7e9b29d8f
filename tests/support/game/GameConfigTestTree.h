#pragma once
// ConfigTestTree (support/) for the game's suites: it also deletes the game's
// feature switches (CSysFunctionManager), at its start and its end and in
// DestroySingletons, so that the next load starts from a new manager.
#include "ConfigTestTree.h"
#include "engine/SysFunctionManager.h"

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
    static void DestroySwitches() {
        if (CSysFunctionManager::Exists()) CSysFunctionManager::Instance()->Destroy();
    }
};
