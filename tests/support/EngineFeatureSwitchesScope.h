#pragma once
// Sets the game's feature switches the engine reads (core/EngineFeatureSwitches.h)
// for one test and puts the previous ones back at its end:
//
//     EngineFeatureSwitchesScope switches;               // all off
//     switches.Set({.bEnglishBreakLine = true});         // texts break at words
//     ...
//
// Engine tests use it in place of the game's switches file, which the
// engine never reads itself.
#include "core/EngineFeatureSwitches.h"

class EngineFeatureSwitchesScope {
public:
    explicit EngineFeatureSwitchesScope(const SEngineFeatureSwitches& switches = {})
        : m_Saved(EngineFeatureSwitches()) {
        SetEngineFeatureSwitches(switches);
    }
    ~EngineFeatureSwitchesScope() { SetEngineFeatureSwitches(m_Saved); }
    EngineFeatureSwitchesScope(const EngineFeatureSwitchesScope&) = delete;
    EngineFeatureSwitchesScope& operator=(const EngineFeatureSwitchesScope&) = delete;

    void Set(const SEngineFeatureSwitches& switches) { SetEngineFeatureSwitches(switches); }

private:
    SEngineFeatureSwitches m_Saved;
};
