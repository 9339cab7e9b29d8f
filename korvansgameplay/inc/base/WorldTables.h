#pragma once
// Shared helpers of the world-data tables (maps, warps, NPCs): the texts of
// string ids, the on-shelf column choice by region and open version, and the
// reading of one table line by line.
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "core/LogManager.h"

class CU16TableReader;

namespace WorldTables {

// The text of a string id for the table loaders: 0 and the text, or -1 when
// the id has no text. The game's string table (CStringInfoManager) answers
// it when it exists; without one every id answers 0 with an empty text, so
// a loader's test can run without names. Tests may install their own.
using FStringLookup = int (*)(int32_t stringId, KBasicString& out);
int GetStringText(int32_t stringId, KBasicString& out);
// Installs a lookup (null: the default); returns the previous one.
FStringLookup SetStringLookup(FStringLookup lookup);

// The configured region number (REGIONNO), open version (OPENVERSION) and
// language (NOWLANGUAGE); 0 without a system configuration.
int32_t Region();
int32_t OpenVersion();
int32_t Language();
// The feature switch BASETABLEREGION and ENABLELIMITNPCFUNCTION (0 without
// a switch record).
int32_t BaseTableRegion();
int32_t LimitNPCFunctionSwitch();

// The released flag of a row whose regions 0-8 have three columns each from
// firstColumn on (one per open version group: 1-3, 4, 5-6; any other
// version releases nothing, 0). False for a region outside 0-8, which has
// no columns to read: the caller logs and fails its load. cols holds at
// least firstColumn + 27 columns.
bool RegionReleasedFlag(const KBasicString* cols, int32_t firstColumn, uint32_t& flag);

// Reads a table: every line that is not a comment goes to onLine, which
// answers false to stop with a failure. 0 at the end of the table; -1 when
// onLine refused a line or a line did not fit the buffer (logged by the
// reader), so a damaged table never loads as a shorter one.
int ReadLines(CU16TableReader& table, const std::function<bool()>& onLine, bool skipComments = true);
// ReadLines for the tables that name an over-long line in a line of their
// own: onLongLine runs (after the reader's line) before the -1.
int ReadLines(CU16TableReader& table, const std::function<bool()>& onLine, const std::function<void()>& onLongLine);

// One log line of the world tables (category 13).
template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

inline bool IsNone(const KBasicString& text) { return text == u"NONE"; }

// Deletes every record of an owning list and empties it.
template <class T>
void DeleteAll(KVector<T*>& list) {
    for (T* p : list) delete p;
    list.Resize(0);
}

}  // namespace WorldTables
