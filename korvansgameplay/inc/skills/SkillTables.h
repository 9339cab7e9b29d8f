#pragma once
// Shared reading rules of the skill, state, talent, transformation, DNA-buff
// and AI-command tables.
//
// Base tables: with the feature switch BASETABLEREGION the table's "_R" form
// is read in place of the plain one when it exists. Translation files lie
// under MultiLangData_Common and are read line by line in step with their
// table. Extension files ("Ext_R" with the region number) overwrite rows
// that exist. Splitting stops at the required column count: extra columns
// are ignored, fewer fail the row.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "base/WorldTables.h"

class CU16TableReader;

namespace SkillTables {

using WorldTables::BaseTableRegion;
using WorldTables::Language;
using WorldTables::Log;
using WorldTables::OpenVersion;
using WorldTables::Region;

// The system configuration's translation tolerance: non-zero lets a
// translation row whose id differs from its table row through.
int32_t TolerateLangMismatch();
// The feature switch ENABLEPRELOADTURNRESOURCE.
int32_t PreloadTurnResourceSwitch();

// Opens a base table: with BASETABLEREGION not 0 its "_R" form first, then
// the plain path. 0, or -1 when neither opens (the owner logs it).
int OpenBaseTable(CU16TableReader& table, const char16_t* path);
// The translation file of a table in Common2\MultiLangData_Common.
KBasicString TranslationPath(const char16_t* name);

// One step of a table read in step with its translation: both lines read.
// 0 a pair (either may be a comment), 1 the table has ended, -1 a damaged
// table or translation: an over-long line (logged by the reader) or a
// translation that ends before its table (logged here with both files and
// the table's line).
int ReadPair(CU16TableReader& table, CU16TableReader& trans);

// A list column: the text split at the delimiter into at most maxParts
// parts (as KParseWideStringToToken splits: an empty text has none, text
// after the last permitted delimiter is ignored), each read as an integer
// (KWtol) or float (KWtof). The parts are read in place, without copies.
// The range forms read [text, end) only.
void ReadIntList(const KBasicString& text, char16_t delimiter, int maxParts, KVector<int32_t>& out);
void ReadIntList(const char16_t* text, const char16_t* end, char16_t delimiter, int maxParts, KVector<int32_t>& out);
void ReadFloatList(const KBasicString& text, char16_t delimiter, int maxParts, KVector<float>& out);
// The ranges of the first maxParts parts of a text split at the delimiter;
// the count.
int SplitRanges(const char16_t* text, const char16_t* end, char16_t delimiter, int maxParts, const char16_t** begins,
                const char16_t** ends);

inline int32_t Int(const KBasicString& column) { return column.ToInt(); }
inline bool Bool(const KBasicString& column) { return ParseBoolString(column); }

}  // namespace SkillTables
