/*
 * Shared helpers with which the skill and state loaders open their tables, read a table in step
 * with its translation, and split columns into number lists. The openers pick the path from the
 * region and language settings. The list readers empty their output first, so a caller can reuse
 * one list for many rows. Splitting works on ranges inside the caller's text, which must stay
 * alive while the ranges are used.
 */
#include "skills/SkillTables.h"

#include "core/KWideChar.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"

namespace SkillTables {

int32_t TolerateLangMismatch() {
    // Without a configuration object the answer is 0, so mismatches are treated strictly.
    return KSystemConfig::Exists() ? KSystemConfig::Instance()->m_bTolerateLangMismatch : 0;
}

int32_t PreloadTurnResourceSwitch() {
    if (!CSysFunctionManager::Exists()) return 0;
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    return options ? options->GetValue(FO_ENABLEPRELOADTURNRESOURCE) : 0;
}

int OpenBaseTable(CU16TableReader& table, const char16_t* path) {
    const int32_t base = BaseTableRegion();
    if (base == 0) return table.Open(path);
    const KBasicString regional = MakeRegionTablePath(path, base);
    // OpenFirst gives a negative value on failure; anything else is reduced to 0, so callers can
    // test both branches alike.
    return table.OpenFirst({regional.c_str(), path}) < 0 ? -1 : 0;
}

KBasicString TranslationPath(const char16_t* name) {
    return MakeLanguageTablePath(u"..\\RiriData\\Common2\\MultiLangData_Common\\", name, u".KDat", Region(),
                                 Language());
}

// Gives 0 for a pair, 1 at the end of the base table and -1 on failure. The base table sets the
// length: a translation that ends early is an error, while its surplus lines are not read.
int ReadPair(CU16TableReader& table, CU16TableReader& trans) {
    const int rc = table.ReadLine(false);
    if (rc == 1) return 1;
    if (rc != 0) return -1;
    const int trc = trans.ReadLine(false);
    if (trc == 0) return 0;
    if (trc == 1)
        Log(LOG_ERROR, u"%s ends before %s line %d\n", trans.GetPath(), table.GetPath(), table.LineNumber());
    return -1;
}

int SplitRanges(const char16_t* text, const char16_t* end, char16_t delimiter, int maxParts, const char16_t** begins,
                const char16_t** ends) {
    if (!text || text >= end || !*text || maxParts < 1) return 0;
    int count = 0;
    const char16_t* p = text;
    for (;;) {
        const char16_t* q = p;
        while (q < end && *q && *q != delimiter) ++q;
        begins[count] = p;
        ends[count] = q;
        ++count;
        // Text after the last allowed part is dropped: "1,2;3;4" with two parts gives "1,2" and
        // "3". A trailing delimiter yields an empty last part.
        if (count >= maxParts || q >= end || !*q) return count;
        p = q + 1;
    }
}

namespace {

// A part read in place: the reading stops at the delimiter (never a digit,
// sign or space), so it gives what reading a copy of the part gives. A part
// cut by the end of a range is copied first.
template <class Read>
auto ReadPart(const char16_t* begin, const char16_t* end, Read read) {
    // Reads the character at end, so end must point to a delimiter or terminator and not past the
    // buffer.
    if (*end == 0 || *end == u',' || *end == u';' || *end == u':') return read(begin);
    KBasicString part(begin, int32_t(end - begin));
    return read(part.c_str());
}

}  // namespace

void ReadIntList(const char16_t* text, const char16_t* end, char16_t delimiter, int maxParts, KVector<int32_t>& out) {
    out.Resize(0);
    if (!text || text >= end || !*text || maxParts < 1) return;
    int count = 0;
    const char16_t* p = text;
    for (;;) {
        const char16_t* q = p;
        while (q < end && *q && *q != delimiter) ++q;
        out.PushBack(ReadPart(p, q, [](const char16_t* t) { return KWtol(t); }));
        // Adjacent delimiters still produce an entry, so "4,,6" gives three and later values keep
        // their positions.
        if (++count >= maxParts || q >= end || !*q) return;
        p = q + 1;
    }
}

void ReadIntList(const KBasicString& text, char16_t delimiter, int maxParts, KVector<int32_t>& out) {
    ReadIntList(text.c_str(), text.c_str() + text.Length(), delimiter, maxParts, out);
}

void ReadFloatList(const KBasicString& text, char16_t delimiter, int maxParts, KVector<float>& out) {
    out.Resize(0);
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.Length();
    if (p >= end || maxParts < 1) return;
    int count = 0;
    for (;;) {
        const char16_t* q = p;
        while (q < end && *q != delimiter) ++q;
        out.PushBack(ReadPart(p, q, [](const char16_t* t) { return float(KWtof(t)); }));
        if (++count >= maxParts || q >= end) return;
        p = q + 1;
    }
}

}  // namespace SkillTables
