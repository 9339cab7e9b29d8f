#pragma once
// Shared helpers of the character-data tables (player attributes, careers,
// motions, boxes, bones, item functions, deity keys, titles): the feature
// switches they read, the reading of a table to its end (an over-long line
// fails the load), and their log lines (category 13).
//
// String texts, the region, the language and the base-table region come
// from the world tables' helpers (base/WorldTables.h), so a test installs
// one string look-up for every table loader.
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "core/LogManager.h"
#include "base/WorldTables.h"

class CU16TableReader;

namespace CharacterTables {

// Opens a table that may have a region form: with a base-table region r
// other than 0 the region path (formatted with r twice) first, then the
// plain one; with 0 only the plain one. 0 when one opened, -1 otherwise.
int OpenRegionOrPlain(CU16TableReader& table, const char16_t* regionFormat, const char16_t* plainPath, int32_t region);

// Reads every line that is not a comment; onLine answers false to stop with
// a failure. 0 at the end of the table, -1 when onLine refused a line or a
// line did not fit the reader's buffer (logged by the reader).
inline int ReadRows(CU16TableReader& table, const std::function<bool()>& onLine) {
    return WorldTables::ReadLines(table, onLine);
}

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// Whether the item table knows an item id (item-function and deity-elf
// rows name items). The item tables answer it once they are registered
// here (SetItemLookup); until then every id counts as known.
using FIdLookup = bool (*)(int32_t id);
bool ItemExists(int32_t itemId);
FIdLookup SetItemLookup(FIdLookup lookup);  // null: the default; returns the previous one
// Whether the state table knows a state id (the add-value states of
// titles); the same arrangement with the skill tables.
bool StateExists(int32_t stateId);
FIdLookup SetStateLookup(FIdLookup lookup);

// The column count of a table line for its log line: the split's count
// when it is within the table's count of columns; a split that stopped past
// that count (its last part holds the rest of the line) is counted again at
// every tab, so a longer line is logged with the count it has.
int ColumnCount(const char16_t* line, int split, int columns);

// A decimal float of a table column, read with the C library's atof on the
// text narrowed to 8 bits (a unit past 0x7F becomes '?'), however long the
// text is.
float NarrowFloat(const KBasicString& text);

// A debug text shown as a game message while debug output is on.
void ShowDebugText(const char16_t* text);

}  // namespace CharacterTables
