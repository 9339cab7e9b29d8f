/*
 * Keeps one process-wide set of switches, read by const reference, replaced whole, or put back to
 * its default-constructed values.
 */
#include "core/EngineFeatureSwitches.h"

namespace {
SEngineFeatureSwitches s_EngineFeatureSwitches;
}  // namespace

const SEngineFeatureSwitches& EngineFeatureSwitches() { return s_EngineFeatureSwitches; }

void SetEngineFeatureSwitches(const SEngineFeatureSwitches& switches) { s_EngineFeatureSwitches = switches; }

void ResetEngineFeatureSwitches() { s_EngineFeatureSwitches = SEngineFeatureSwitches(); }
