#pragma once
// Scopes for the game's process-wide settings that tests change: each sets a
// value for the length of a test and puts back what was there, so no test
// saves and restores a manager's field or a global by hand.
//
//     FeatureSwitchScope switches;                 // every feature switch 0
//     switches.Set(FO_ENABLECOUNTRYWAR, 1);
//     DebugMessageLevelScope debug(kDebugMessageLevelOn);   // debug texts shown
//     MainPlayerScope main(&player);               // KPlayerBase::s_pMainPlayer
//
// The feature switches are the only place in the test support that names
// the switch manager's header.
#include <algorithm>
#include <vector>

#include <cstdint>

#include "core/EngineFeatureSwitches.h"
#include "base/SysFunctionManager.h"
#include "base/StringInfoManager.h"

class KMainPlayerController;
class KPlayerBase;

// Installs a switch record of its own (every value 0) as the switch
// manager's record, and hands the engine the switches it reads from it, as
// loading the switches file does; the record that was there (none, or the
// loaded one) and the engine's switches come back at the end. Declare it
// after any KSingletonScope of the test, so that it ends first.
class FeatureSwitchScope {
public:
    FeatureSwitchScope()
        : m_pPrevious(CSysFunctionManager::Instance()->m_pFunctionOption), m_EngineSaved(EngineFeatureSwitches()) {
        CSysFunctionManager::Instance()->m_pFunctionOption = &m_Options;
        CSysFunctionManager::Instance()->PublishEngineSwitches();
        s_vecScopeRecords.push_back(&m_Options);
    }
    ~FeatureSwitchScope() {
        std::erase(s_vecScopeRecords, &m_Options);
        if (CSysFunctionManager::Exists()) CSysFunctionManager::Instance()->m_pFunctionOption = m_pPrevious;
        SetEngineFeatureSwitches(m_EngineSaved);
    }
    // Whether the record is a live scope's own (the switch manager does not
    // own it: whoever destroys the manager takes it out first).
    static bool IsScopeRecord(const CFunctionOption* record) {
        return std::find(s_vecScopeRecords.begin(), s_vecScopeRecords.end(), record) != s_vecScopeRecords.end();
    }
    FeatureSwitchScope(const FeatureSwitchScope&) = delete;
    FeatureSwitchScope& operator=(const FeatureSwitchScope&) = delete;

    // A switch by its number (FO_...).
    void Set(int number, int32_t value) {
        m_Options.SetValue(number, value);
        if (CSysFunctionManager::Exists()) CSysFunctionManager::Instance()->PublishEngineSwitches();
    }
    int32_t Get(int number) const { return m_Options.GetValue(number); }
    CFunctionOption& Options() { return m_Options; }

private:
    static inline std::vector<const CFunctionOption*> s_vecScopeRecords;
    CFunctionOption m_Options{};
    CFunctionOption* m_pPrevious;
    SEngineFeatureSwitches m_EngineSaved;
};

// The debug message level (DebugMessageLevel), put back at the end.
class DebugMessageLevelScope {
public:
    explicit DebugMessageLevelScope(int32_t level = kDebugMessageLevelOff) : m_nPrevious(DebugMessageLevel) {
        DebugMessageLevel = level;
    }
    ~DebugMessageLevelScope() { DebugMessageLevel = m_nPrevious; }
    DebugMessageLevelScope(const DebugMessageLevelScope&) = delete;
    DebugMessageLevelScope& operator=(const DebugMessageLevelScope&) = delete;

    void Set(int32_t level) { DebugMessageLevel = level; }
    // Debug texts shown (the level "!Debug" switches on) or not.
    void Show(bool on) { DebugMessageLevel = on ? kDebugMessageLevelOn : kDebugMessageLevelOff; }

private:
    int32_t m_nPrevious;
};

// The main player (KPlayerBase::s_pMainPlayer), put back at the end. Its
// body is in GameScopes.cpp, so that a test that only sets the main player
// does not include the player's header.
class MainPlayerScope {
public:
    explicit MainPlayerScope(KPlayerBase* player = nullptr);
    ~MainPlayerScope();
    MainPlayerScope(const MainPlayerScope&) = delete;
    MainPlayerScope& operator=(const MainPlayerScope&) = delete;

    void Set(KPlayerBase* player);

private:
    KPlayerBase* m_pPrevious;
};

// The player's controller when it is the main player's, or null: for a
// fixture that holds the player by pointer and does not include the
// player's header.
KMainPlayerController* MainPlayerControllerOf(KPlayerBase* player);
