#pragma once
// The text form of an item link, shared by the edit box and the chat.
//
// A player links an item into a text line; the line then carries, from the
// marker on (positions in UTF-16 units):
//   "\T"                       the marker (only the first in a text counts)
//   116 units                  the item's 232-byte chat packing, no unit 0
//   "F" name "F;"              the forger (1..16 units), while "ENABLEFORGENAME"
//                              is on and the player has a record for the item
//   "L" digits                 the lowered level (1 or 2 digits), while
//                              "ENABLEEQUIPLOWERLEV" is on and there is a record
//   "\"                        the closing backslash
// (The two switches are the game's, as the engine has them:
// core/EngineFeatureSwitches.h.)
// Separate takes the data and the fields out of a text (the plain text keeps
// "\T\" where the link stood); Compose puts them back. The fields are read
// only where a writer puts them: "F...F;" right behind the 116 units, "L"
// right behind the data or the forger field, so user text after a link is
// never taken for a field. An "L" there must be followed by one or two
// characters and the closing backslash, else the link is broken (-1).
//
// The player's records live in the game library; it installs the lookups
// at start-up (SetPlayerLookups). Without them every item has no record.
//
// Main thread only (the lookups are plain function pointers).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/KBasicString.h"

// What a split takes out of a text and a join puts back.
struct SItemLinkSplitRecord {
    static constexpr int32_t kPackedUnits = 116;
    static constexpr int32_t kMaxForgeNameUnits = 16;

    char16_t m_awPackData[kPackedUnits] = {};
    char16_t m_wTerminator = 0;  // 0 after a split; a join refuses any other value
    char16_t m_awForgeName[kMaxForgeNameUnits + 1] = {};
    int32_t m_nForgeNameLength = 0;  // 0: no forger field
    int32_t m_nLowerLevel = 0;       // 0: no level field
};

namespace KItemLinkText {

constexpr int32_t kPackedBytes = 232;
constexpr int32_t kMarkerUnits = 2;
// Results of Separate and Compose.
constexpr int kLinkDone = 0;
constexpr int kNoLink = 101;
constexpr int kLinkBroken = -1;
// The most units a split or join copies from behind the link.
constexpr int32_t kMaxTailUnits = 4096;

// Where a split found the link in its text.
struct SLinkSpan {
    int32_t m_nMarker = -1;     // index of "\T"
    int32_t m_nFieldsEnd = -1;  // index of the first unit behind the data and the fields
};

// Index of the first "\T", or -1.
int32_t FindMarker(const KBasicString& text);

// Splits a text: 0 with plain and record filled (and span, when given);
// 101 when there is no marker (plain = the text); -1 when the marker is
// followed by fewer than 116 units, when one of them is 0 (no packing holds
// one, and a join stops at it) or when it carries a level field of another
// length (plain and record not to be used).
int Separate(const KBasicString& text, KBasicString& plain, SItemLinkSplitRecord& record,
             SLinkSpan* span = nullptr);
// Joins: 0 with out filled; 101 without a marker in plain (out = plain);
// -1 when the record is not terminated or nothing follows the marker (out
// untouched).
int Compose(const KBasicString& plain, KBasicString& out, const SItemLinkSplitRecord& record);

// The player's records of an item, by one of the ids at the end of its
// record: the forger's name (zero-terminated, up to 16 units) or null; the
// lowered level, or a negative value for none.
using ForgeNameLookup = const char16_t* (*)(uint32_t itemKey);
using LowerLevelLookup = int32_t (*)(uint32_t itemKey);
// Installed by the game at start-up; null removes a lookup.
void SetPlayerLookups(ForgeNameLookup forgeName, LowerLevelLookup lowerLevel);
// The installed lookups' answers: null / -1 without a lookup.
const char16_t* LookUpForgeName(uint32_t itemKey);
int32_t LookUpLowerLevel(uint32_t itemKey);

// The link text of a packed item (the 232-byte chat form): marker, the bytes
// as 116 little-endian units, the forger and level fields by the switches
// and the player's records, the closing backslash. 0 with out filled; -1
// when size is not 232 or a unit would be 0 (out untouched).
int BuildLinkText(const uint8_t* packed, size_t size, uint32_t forgeKey, uint32_t lowerLevelKey, KBasicString& out);
// The same with the forger's name (up to its terminator) and the lowered
// level given (a link record's own): the fields follow the same switches and
// rules; a name holding a backslash or "F;" is left out with a WARNING line,
// so that no reader of the text takes it for the link's end.
int BuildLinkText(const uint8_t* packed, size_t size, std::u16string_view forgeName, int32_t lowerLevel,
                  KBasicString& out);

}  // namespace KItemLinkText
