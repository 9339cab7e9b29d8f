#include "files/KOptionConfig.h"

#include <filesystem>
#include <system_error>

#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformPath.h"

void KOptionConfig::Destroy() {
    DestroyInstance();
}

int KOptionConfig::Init() {
    K_GUARD_BEGIN
    m_strFileName = u"../Game/Option.ini";
    return LoadOptionFile() == 0 ? 0 : -1;
    K_GUARD_END(u"KOptionConfig::Init")
}

int KOptionConfig::LoadOptionFile() {
    K_GUARD_BEGIN
    const int rc = LoadFileData(m_strFileName.c_str(), 0);
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"Loading FILE Option.ini...%s\n",
                                        rc == 0 ? u"SUCCESS" : u"FAILED");
    if (rc != 0 && !m_strFileName.IsEmpty() && !Platform::GameFileExists(m_strFileName.View())) {
        // First start: leave an empty file for the next save. A file that
        // exists but cannot be read is not truncated here.
        const std::filesystem::path path = Platform::ResolveGamePath(m_strFileName.View());
        if (!Platform::WriteFileAtomically(path, nullptr, 0))
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                                u"Please check if FILE 'Option.ini' is set read-only!!\n");
    }
    return 0;
    K_GUARD_END(u"KOptionConfig::LoadOptionFile")
}

int KOptionConfig::SaveOptionFile() {
    K_GUARD_BEGIN
    if (m_strFileName.IsEmpty()) return -1;
    // A file that could not be read whole stays as it is this run (the load
    // said so): nothing to save, and nothing to report.
    if (IsKeptFile(m_strFileName.c_str())) return 0;
    // A read-only mark is cleared before writing, so the save still lands.
    const std::filesystem::path path = Platform::ResolveGamePath(m_strFileName.View());
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ec);
    const int rc = SaveFileData(m_strFileName.c_str());
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(LOG_DEBUG, kLogCategory, u"Saving FILE Option.ini...%s\n", rc == 0 ? u"SUCCESS" : u"FAILED");
    if (rc != 0) {
        log->LogMessage(LOG_NOTICE, kLogCategory, u"Please check if FILE 'Option.ini' is set read-only!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KOptionConfig::SaveOptionFile")
}

int KOptionConfig::SetVarValue(const KBasicString& section, const KBasicString& key, const KBasicString& value) {
    K_GUARD_BEGIN
    AddSection(section);
    return KConfigTokenBase::SetVarValue(section, key, value);
    K_GUARD_END(u"KOptionConfig::SetVarValue")
}
