/*
 * Reads a description table line by line, handing the non-blank lines to ParseString with one
 * shared section string, and then answers lookups by section and key.
 */
#include "missions/DescribeInfo.h"

#include <filesystem>

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "PlatformPath.h"

int CDescribeInfo::LoadDescribeFile(const char16_t* path) {
    K_GUARD_BEGIN
    return LoadFileData_Describe(path);
    K_GUARD_END(u"CDescribeInfo::LoadDescribeFile")
}

int CDescribeInfo::LoadFileData_Describe(const char16_t* path) {
    K_GUARD_BEGIN
    std::error_code ec;
    if (!std::filesystem::is_directory(Platform::GetGameFolder(), ec)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"MISSIONCMD error 1\n");
        return -1;
    }
    CU16TableReader table;
    if (!path || !*path || table.Open(path) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"MISSIONCMD error 4\n");
        return -1;
    }
    // Declared outside the loop, so ParseString gets the same section object for one line after
    // another.
    KBasicString section;
    int rc = 0;
    while ((rc = table.ReadLine(false)) == 0) {
        KBasicString line(table.Line());
        line.TrimChar(u' ');
        if (line.IsEmpty()) continue;
        ParseString(section, line);
    }
    table.Close();
    // Any nonzero code from ReadLine ends the loop. A negative one makes the load fail, while a
    // positive one counts as the normal end of the table.
    return rc < 0 ? -1 : 0;
    K_GUARD_END(u"CDescribeInfo::LoadFileData_Describe")
}

const KBasicString* CDescribeInfo::FindVarValue(const KBasicString& section, const KBasicString& key) {
    K_GUARD_BEGIN
    SectionMap* map = FindSection(section);
    return map ? map->FindValue(key) : nullptr;
    K_GUARD_END(u"CDescribeInfo::FindVarValue")
}
