#pragma once
// CDescribeInfo: the mission command table ("..\RiriData\Common1\MissionCmd.dat"),
// a sectioned configuration read with the line rule of KConfigTokenBase.
//
// The mission manager owns one from LoadMissionCmd to ClearMissionCmd and
// looks script words up in it (CMissionManager::GetMissionCmdType). The file
// is read through CU16TableReader, from the data pack or as a plain file by
// the system configuration's data-pack switch. The path is resolved against
// the game folder, so the loader never changes the process's working folder
// (other loaders may be resolving paths at the same time).
//
// A line longer than 1023 characters makes the table damaged: the load
// fails (the reader logs the file and line) instead of passing the lines
// before it off as the whole command table.
#include "files/KConfigTokenBase.h"

class CDescribeInfo : public KConfigTokenBase {
public:
    // LoadFileData_Describe's result: 0 when the whole file was read, -1 on
    // failure.
    int LoadDescribeFile(const char16_t* path);
    // "MISSIONCMD error 1" when the game folder is not there, "MISSIONCMD
    // error 4" when the file does not open; -1 for either and for an
    // over-long line (the table then keeps what came before it).
    int LoadFileData_Describe(const char16_t* path);
    // The stored value of a key (no copy), or null; for the look-ups of
    // every script line.
    const KBasicString* FindVarValue(const KBasicString& section, const KBasicString& key);
    // A section's key map, or null: for a load that looks up many keys in a
    // few sections and keeps the maps while nothing changes the table.
    SectionMap* FindSectionMap(const KBasicString& section) { return FindSection(section); }
};
