#pragma once
// KSystemConfig: the process-wide system configuration.
//
// Init loads three sectioned files (KConfigTokenBase.h) into one table:
//   "../Game/INIDESC.INI"          [INIFILEDESC] INIENCRYPTED decides the form
//                                  of the next two (and of FunctionOption):
//                                  exactly "TRUE" -> ".INC" (scrambled), else ".INI"
//   "../Game/System.INI" / ".INC"  package lists, loaded with serial keys
//   "../Game/User.INI" / ".INC"    [SYSTEMOPTION] edition, region, language, data switch...
// and derives the switches below, which readers read directly from the
// singleton. Every other key stays in the table: readers look it up with
// GetVarValue (100 found, 101 not found) or enumerate its section.
//
// The program entry reads m_bMemoryReport and m_bDebugPrintInCmdLine before
// Init runs, so the constructor's values matter.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "files/KConfigTokenBase.h"

class KSystemConfig : public KConfigTokenBase, public KSingleton<KSystemConfig> {
    friend class KSingleton<KSystemConfig>;

public:
    // Deletes the singleton; does nothing when there is none.
    static void Destroy();

    // Loads and derives (see above). 0, or -1 with one logged message; the
    // table and the fields keep what was reached before the failure.
    int Init();

    // Regions 3, 6 and 7 are the English regions.
    bool IsEnglishRegion() const { return m_nRegionNo == 3 || m_nRegionNo == 6 || m_nRegionNo == 7; }
    // The same of the loaded configuration; false while there is none.
    static bool IsEnglishRegionLoaded() { return Exists() && Instance()->IsEnglishRegion(); }
    // The region number of the loaded configuration, 0 before one is loaded.
    static int32_t LoadedRegionNo() { return Exists() ? Instance()->m_nRegionNo : 0; }
    // 1 when the system's language (its three-letter abbreviation, such as
    // "CHT" or "JPN") equals entry 'index' of the table "CHT", "CHT", "JPN",
    // "CHS" and four empty entries; 0 otherwise (also for an index outside 0..7).
    int IsSystemLanguage(int index) const;

    // "ARCHIVEPATH" of [SYSTEMOPTION]: when set to anything but "Default",
    // the named folder becomes the engine's game folder (the working folder
    // is not changed; paths resolve against the game folder). 0 when there
    // is nothing to do or the folder was taken; -1 when the folder does not
    // exist (the game folder then stays as it was).
    int ApplyArchivePath();

    KBasicString m_strSystemFile;
    KBasicString m_strUserFile;
    int32_t m_nOpenVersion = 0;
    int32_t m_bIniEncrypted = 0;
    // Nonzero: the data tables come from the data pack ("../RiriData_pak").
    int32_t m_bDataEncrypted = 0;
    int32_t m_bAutoLogin = 0;
    int32_t m_bMemoryReport = 1;
    int32_t m_bCheckVersion = 1;
    int32_t m_bTolerateLangMismatch = 0;
    int32_t m_nRegionNo = 0;
    int32_t m_nNowLanguage = 0;
    int32_t m_bSaveItemNameTrans = 0;
    int32_t m_bDebugPrintInCmdLine = 0;
    // Folder of the terrain material code books, ending in a backslash;
    // null until the configuration is loaded.
    const char16_t* m_pszMatCodeBookPath = nullptr;

protected:
    KSystemConfig() = default;
    ~KSystemConfig() override = default;
};
