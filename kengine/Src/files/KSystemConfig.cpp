/*
 * Reads the start-up settings and turns them into members. INIDESC.INI comes first, because its
 * INIENCRYPTED value decides the extension and the encryption flag for the System and User files
 * read after it. OPENVERSION then picks one column of the per-edition tables, and the remaining
 * switches are looked up one by one. A required file or value that is missing ends Init with -1
 * and leaves the later members as they were. ApplyArchivePath looks up its value in what Init
 * loaded, so Init has to run before it.
 */
#include "files/KSystemConfig.h"

#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "PlatformLocale.h"
#include "PlatformPath.h"

namespace {

// Per-edition values, indexed by OPENVERSION - 1.
constexpr int kEditionCount = 6;
// OPENVERSION 1 reads index 0 and gets 1 here; OPENVERSION 6 reads index 5 and gets 0. A new
// edition needs a value in each table as well as a higher kEditionCount, since a missing one would
// silently become 0.
constexpr int32_t kMemoryReport[kEditionCount] = {1, 1, 0, 0, 0, 0};
constexpr int kLogLevel[kEditionCount] = {4, 4, 4, 4, 4, 10};
constexpr int32_t kAutoLogin[kEditionCount] = {0, 0, 0, 0, 0, 0};
constexpr int32_t kCheckVersion[kEditionCount] = {0, 0, 0, 0, 0, 0};
constexpr int32_t kTolerateLangMismatch[kEditionCount] = {0, 0, 0, 0, 0, 0};

// Indexed by the number given to IsSystemLanguage. Entries 0 and 1 are the same, so on a CHT
// system both answer 1.
constexpr const char16_t* kSystemLanguages[8] = {u"CHT", u"CHT", u"JPN", u"CHS", u"", u"", u"", u""};

constexpr const char16_t* kCodeBookFolderPlain = u"..\\RiriData\\ClientSide1\\MatCodeBook\\";
constexpr const char16_t* kCodeBookFolderPacked = u"..\\EngineResource\\MatCodeBook\\";

// The system configuration is read before the log opens: its errors also
// go to standard error until then.
void LogSystemConfigError(const char16_t* text) { KConfigTokenBase::ReportLoadError(KBasicString(text)); }

}  // namespace

void KSystemConfig::Destroy() {
    DestroyInstance();
}

int KSystemConfig::Init() {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    const KBasicString sysOption(u"SYSTEMOPTION");
    const KBasicString descSection(u"INIFILEDESC");
    KBasicString value;

    m_strSystemFile = u"../Game/System";
    m_strUserFile = u"../Game/User";

    // Read with flag 0: this file says whether the others are encrypted, so it cannot depend on
    // that answer itself.
    if (LoadFileDataByAutoSerial(u"../Game/INIDESC.INI", 0) != 0) {
        LogSystemConfigError(u"CHECK FILE INIDESC.INI!!!!!! CHECK FILE INIDESC.INI !!!!!! CHECK FILE INIDESC.INI !!!!!!\n");
        return -1;
    }
    if (GetVarValue(descSection, KBasicString(u"ENABLEDEBUGPRINTINCMDLINE"), value) == KCONFIG_FOUND)
        m_bDebugPrintInCmdLine = value.ToInt();

    if (GetVarValue(descSection, KBasicString(u"INIENCRYPTED"), value) != KCONFIG_FOUND) {
        LogSystemConfigError(u"INIDESC.INI Not Contains INIFILEDESC section or Not Contains variable 'INIENCRYPTED'\n");
        return -1;
    }
    // Only a value equal to TRUE selects the .INC names; 1, for instance, selects .INI with the
    // flag at 0.
    if (value == u"TRUE") {
        m_strSystemFile += u".INC";
        m_strUserFile += u".INC";
        m_bIniEncrypted = 1;
    } else {
        m_strSystemFile += u".INI";
        m_strUserFile += u".INI";
        m_bIniEncrypted = 0;
    }

    if (LoadFileDataByAutoSerial(m_strSystemFile.c_str(), m_bIniEncrypted) != 0) {
        LogSystemConfigError(u"CHECK FILE System.ini !!!!!! CHECK FILE System.ini !!!!!! CHECK FILE System.ini !!!!!!\n");
        return -1;
    }
    if (LoadFileData(m_strUserFile.c_str(), m_bIniEncrypted) != 0) {
        LogSystemConfigError(u"CHECK FILE User.ini !!!!!! CHECK FILE User.ini !!!!!! CHECK FILE User.ini !!!!!!\n");
        return -1;
    }

    if (GetVarValue(sysOption, KBasicString(u"OPENVERSION"), value) != KCONFIG_FOUND) {
        LogSystemConfigError(u"找不到User.ini中的SYSTEMOPTION Section或OPENVERSION錯誤...\n");
        return -1;
    }
    m_nOpenVersion = value.ToInt();
    // Checked before it serves as an index: 0 would give edition -1 and 7 would give 6, both
    // outside the six-entry tables.
    if (m_nOpenVersion < 1 || m_nOpenVersion > kEditionCount) {
        // The text's range is the system's own, though the editions are 1 to 6.
        KBasicString text;
        text.sprintf(u"OPENVERSION=(0~5) 錯誤=%d...\n", m_nOpenVersion);
        KConfigTokenBase::ReportLoadError(text);
        // The system's text names no file: the next line does.
        text.sprintf(u"%s: [SYSTEMOPTION] OPENVERSION %d is not an edition from 1 to %d\n", m_strUserFile,
                     m_nOpenVersion, kEditionCount);
        KConfigTokenBase::ReportLoadError(text);
        return -1;
    }
    const int edition = m_nOpenVersion - 1;
    m_bMemoryReport = kMemoryReport[edition];
    m_bCheckVersion = kCheckVersion[edition];
    m_bTolerateLangMismatch = kTolerateLangMismatch[edition];
    log->SetLogLevel(kLogLevel[edition]);

    if (GetVarValue(sysOption, KBasicString(u"DATAENCRYPTED"), value) != KCONFIG_FOUND) {
        LogSystemConfigError(u"找不到User.ini中的SYSTEMOPTION Section或DATAENCRYPTED錯誤...\n");
        return -1;
    }
    m_bDataEncrypted = value.ToInt();
    // Points at a string constant, so it must not be freed.
    m_pszMatCodeBookPath = m_bDataEncrypted ? kCodeBookFolderPacked : kCodeBookFolderPlain;

    if (GetVarValue(sysOption, KBasicString(u"NOWLANGUAGE"), value) != KCONFIG_FOUND) {
        LogSystemConfigError(u"找不到User.ini中的SYSTEMOPTION Section或NOWLANGUAGE錯誤...\n");
        return -1;
    }
    m_nNowLanguage = value.ToInt();

    if (GetVarValue(sysOption, KBasicString(u"REGIONNO"), value) != KCONFIG_FOUND) {
        LogSystemConfigError(u"找不到User.ini中的SYSTEMOPTION Section或REGIONNO錯誤...\n");
        return -1;
    }
    m_nRegionNo = value.ToInt();

    // Set first, so that a missing key means 0 even when Init runs a second time.
    m_bSaveItemNameTrans = 0;
    if (GetVarValue(sysOption, KBasicString(u"ENABLEDSAVEITEMNAMETRANS"), value) == KCONFIG_FOUND)
        m_bSaveItemNameTrans = value.ToInt();

    // The edition's value counts only in regions 0 and 5; elsewhere the result is 0. As the table
    // holds only zeros, it is 0 in those regions too.
    m_bAutoLogin = (m_nRegionNo == 0 || m_nRegionNo == 5) ? kAutoLogin[edition] : 0;
    return 0;
    K_GUARD_END(u"KSystemConfig::Init")
}

// Returns 1 if the system's abbreviation equals the table entry. An index outside 0 to 7 gives 0.
int KSystemConfig::IsSystemLanguage(int index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= 8) return 0;
    // The name is read into four units: three letters at most.
    std::u16string name = Platform::GetSystemLanguageAbbreviation();
    if (name.size() > 3) name.resize(3);
    return name == kSystemLanguages[index] ? 1 : 0;
    K_GUARD_END(u"KSystemConfig::IsSystemLanguage")
}

int KSystemConfig::ApplyArchivePath() {
    K_GUARD_BEGIN
    KBasicString value;
    // A missing value and the word Default both leave the game folder where it is, which counts as
    // success. Only a failed change of folder gives -1.
    if (GetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"ARCHIVEPATH"), value) != KCONFIG_FOUND) return 0;
    if (value == u"Default") return 0;
    if (!Platform::ChangeGameFolder(value.View())) {
        // The folder is named with the file and line it came from: a value
        // damaged in the file shows as a folder no one asked for.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KSystemConfig::ApplyArchivePath folder not found: %s (ARCHIVEPATH of "
                                            u"[SYSTEMOPTION] in %s)\n",
                                            value, m_strUserFile);
        return -1;
    }
    return 0;
    K_GUARD_END(u"KSystemConfig::ApplyArchivePath")
}
