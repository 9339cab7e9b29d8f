#pragma once
// Helpers of the little games' table loaders: numbers read wide so that the
// range checks see the written value and not its narrowed form, the random
// numbers the games draw (replaceable, so a test can fix every draw), and
// the check that a material named "PACKAGE.OBJECT" exists.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"

namespace LittleGameTables {

// The integer a table cell holds, as the wide-text conversion reads it
// (blanks, one sign, decimal digits), held in 64 bits and saturated just past
// the 32-bit range, so 266 stays 266 and a huge number stays huge.
int64_t ReadWideInt(const KBasicString& text);
// The decimal number a cell holds (0 for text that is not one).
double ReadWideDouble(const KBasicString& text);

// The games' random numbers: the run-time library's rand() unless a test
// installs a generator. SetRandom returns the previous generator (empty for
// the default).
using FRandom = std::function<int32_t()>;
int32_t Rand();
FRandom SetRandom(FRandom generator);
// Index i of a list of n at random: 0 when one is left (no number drawn),
// else Rand() % n.
size_t DrawIndex(size_t n);
// A wide-held number for a log line (saturated to 32 bits).
int32_t Clamp32(int64_t value);

// Whether the material "package.object" exists in the resources (kind 0).
// Without a resource manager (tools that load only the tables) every name
// counts as existing; tests may install their own answer.
using FMaterialCheck = bool (*)(const KBasicString& package, const KBasicString& object);
bool MaterialExists(const KBasicString& package, const KBasicString& object);
FMaterialCheck SetMaterialCheck(FMaterialCheck check);

// Splits "PACKAGE.OBJECT" at its first '.'.
void SplitResourceName(const KBasicString& name, KBasicString& package, KBasicString& object);

}  // namespace LittleGameTables
