#pragma once
// The token readers of the game's line files: the scripts (KScriptCmd reads
// its tokens through them) and the ghost files of the world, which are
// written in the same conventions. They live here so that the world reads
// its files without the script area above it.
#include <cstdint>

#include "core/KBasicString.h"

// The engine's decimal reader (blanks, optional minus, digits).
int32_t ScriptTokenInt(const KBasicString& token);
// atof of the token narrowed to 8 bits; 0 for no number.
float ScriptTokenFloat(const KBasicString& token);
// 1 for "1", "TRUE", "true" and "True"; else 0.
int32_t ScriptTokenBool(const KBasicString& token);
