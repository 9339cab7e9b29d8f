#include "base/ScriptTokens.h"

#include <cstdlib>

int32_t ScriptTokenInt(const KBasicString& token) { return WideStringToInt(token.c_str()); }

float ScriptTokenFloat(const KBasicString& token) {
    char narrow[kWideConvertBufferSize];
    WideToNarrowString(narrow, token.c_str(), sizeof narrow);
    return static_cast<float>(std::atof(narrow));
}

int32_t ScriptTokenBool(const KBasicString& token) { return ParseBoolString(token) ? 1 : 0; }
