/*
 * Finds and reads the mission data files and turns their text into values. While BaseTableRegion
 * is not 0 the region folder is tried first, and the plain folder follows if nothing opens there.
 * The word and number helpers work on text already read and keep no state.
 */
#include "MissionFiles.h"

#include "files/FileIO.h"
#include "base/WorldTables.h"

namespace MissionFiles {

KBasicString RegionPath(const char16_t* root, const char16_t* name, int32_t region) {
    KBasicString path;
    path.sprintf(u"%sMission_R%d\\%s", root, region, name);
    return path;
}

KBasicString PlainPath(const char16_t* root, const char16_t* name) {
    KBasicString path;
    path.sprintf(u"%sMission\\%s", root, name);
    return path;
}

int OpenTable(CU16TableReader& table, const char16_t* root, const char16_t* name) {
    const int32_t region = WorldTables::BaseTableRegion();
    if (region != 0 && table.Open(RegionPath(root, name, region).c_str()) == 0) return 0;
    return table.Open(PlainPath(root, name).c_str()) == 0 ? 0 : -1;
}

namespace {
bool ReadMissionBytes(const KBasicString& path, std::string& out) {
    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    if (file.Open(path.c_str(), u"rb") != 0) return false;
    const int size = file.GetFileSize();
    out.clear();
    if (size > 0) {
        out.assign(size_t(size), '\0');
        int read = 0;
        // A failed read leaves out empty but still returns true, because the result only tells
        // whether the file opened. ReadWholeFile therefore does not turn to the plain folder after
        // a region file that opened and gave no bytes.
        if (file.Read(out.data(), size, &read) != 0 || read < 0) read = 0;
        out.resize(size_t(read));
    }
    file.Close();
    return true;
}
}  // namespace

bool ReadWholeFile(const char16_t* root, const char16_t* name, std::string& out) {
    const int32_t region = WorldTables::BaseTableRegion();
    if (region != 0 && ReadMissionBytes(RegionPath(root, name, region), out)) return true;
    return ReadMissionBytes(PlainPath(root, name), out);
}

bool IsTrueWord(const KBasicString& text) {
    return text == u"1" || text == u"TRUE" || text == u"true" || text == u"True";
}

namespace {

template <class Char>
int32_t ParseLeadingIntOf(const Char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text++ - '0');
        // Held at 2147483648, one past INT32_MAX, so that long digit runs cannot overflow while
        // "-2147483648" still reads exactly. Without a minus sign that value is cut to 2147483647
        // below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

}  // namespace

int32_t ParseLeadingInt(const char16_t* text) { return ParseLeadingIntOf(text); }
int32_t ParseLeadingInt(const char* text) { return ParseLeadingIntOf(text); }

}  // namespace MissionFiles
