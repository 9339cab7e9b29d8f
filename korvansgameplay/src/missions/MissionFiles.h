#pragma once
// Shared helpers of the mission data loaders (private to missions/): the
// region folder choice, the whole-file read of the XML files and the log
// lines of the mission managers.
#include <cstdint>
#include <string>

#include "core/KBasicString.h"
#include "core/LogManager.h"

class CU16TableReader;

namespace MissionFiles {

// The folders of the mission files under the game folder.
inline constexpr const char16_t* kClientSide2 = u"..\\RiriData\\ClientSide2\\";
inline constexpr const char16_t* kCommon2 = u"..\\RiriData\\Common2\\";

// "<root>Mission_R<region>\<name>" and "<root>Mission\<name>".
KBasicString RegionPath(const char16_t* root, const char16_t* name, int32_t region);
KBasicString PlainPath(const char16_t* root, const char16_t* name);

// Opens a mission table: the region folder first while BASETABLEREGION is
// not 0, then the plain folder. 0 when one opened.
int OpenTable(CU16TableReader& table, const char16_t* root, const char16_t* name);

// Reads a whole mission file (region folder first) through the data-pack
// choice. True when one opened; out holds its bytes.
bool ReadWholeFile(const char16_t* root, const char16_t* name, std::string& out);

// The boolean words of the mission tables: "1", "TRUE", "true", "True".
bool IsTrueWord(const KBasicString& text);

// A decimal number read as atoi reads it (leading blanks, a sign, digits up
// to the first other character); 0 for none. Clamped to 32 bits.
int32_t ParseLeadingInt(const char16_t* text);
int32_t ParseLeadingInt(const char* text);

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

}  // namespace MissionFiles
