#include "character/HeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "options/KInterfaceConfig.h"
#include "options/KKbSetConfig.h"
#include "PlatformPath.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(KKbSetConfig);
REGISTER_KSINGLETON(KInterfaceConfig);

const SAccountSettingsFile KKbSetConfig::kFile = {
    u"KbSet.ini", u"Loading FILE KbSet.ini...%s\n", u"Saving FILE KbSet.ini...%s\n",
    u"Please check if FILE 'KbSet.ini' is set read-only!!\n"};
const SAccountSettingsFile KInterfaceConfig::kFile = {
    u"Interface.ini", u"Loading FILE Interface.ini...%s\n", u"Saving FILE Interface.ini...%s\n",
    u"Please check if FILE 'Interface.ini' is set read-only!!\n"};

namespace {

constexpr char16_t kAccountSettingsRoot[] = u"..\\Game\\Account";

bool AccountSettingsIsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

bool AccountSettingsSameUnitNoCase(char16_t a, char16_t b) {
    if (AccountSettingsIsSeparator(a) && AccountSettingsIsSeparator(b)) return true;
    if (a >= u'a' && a <= u'z') a = char16_t(a - u'a' + u'A');
    if (b >= u'a' && b <= u'z') b = char16_t(b - u'a' + u'A');
    return a == b;
}

}  // namespace

bool KAccountSettingsFileBase::IsAccountFolder(const KBasicString& folder) {
    K_GUARD_BEGIN
    std::u16string_view text = folder.View();
    const std::u16string_view root(kAccountSettingsRoot);
    if (!text.empty() && AccountSettingsIsSeparator(text.back())) text.remove_suffix(1);  // one trailing separator
    if (text.size() <= root.size() + 1) return false;
    for (size_t i = 0; i < root.size(); ++i)
        if (!AccountSettingsSameUnitNoCase(text[i], root[i])) return false;
    if (!AccountSettingsIsSeparator(text[root.size()])) return false;
    // Every part below the root is one plain, non-empty component.
    size_t start = root.size() + 1;
    for (;;) {
        size_t end = start;
        while (end < text.size() && !AccountSettingsIsSeparator(text[end])) ++end;
        if (!Platform::IsSafePathComponent(text.substr(start, end - start))) return false;
        if (end == text.size()) return true;
        start = end + 1;
    }
    K_GUARD_END(u"KAccountSettingsFileBase::IsAccountFolder")
}

int KAccountSettingsFileBase::SetVarValue(const KBasicString& section, const KBasicString& key,
                                          const KBasicString& value) {
    K_GUARD_BEGIN
    AddSection(section);
    return KConfigTokenBase::SetVarValue(section, key, value);
    K_GUARD_END(u"KAccountSettingsFileBase::SetVarValue")
}

int KAccountSettingsFileBase::LoadSettingsFile() {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    const auto characterFolder = SGamePlaySettings::s_pfnCharacterFolder;
    KBasicString folder = characterFolder ? characterFolder() : KBasicString();
    if (!IsAccountFolder(folder)) {
        // Only the login's checked account folder is used: anything else
        // (empty, outside "..\Game\Account", or with a part that climbs or
        // names a drive) would read and write files elsewhere.
        log->LogMessage(LOG_ERROR, kLogCategory, u"Loading FILE %s refused: account folder \"%s\" is not under %s\n",
                        m_File.szFileName, folder.c_str(), kAccountSettingsRoot);
        m_strFilePath.Empty();
        return 0;
    }
    while (folder.Length() > 0 && AccountSettingsIsSeparator(folder[folder.Length() - 1]))
        folder = folder.Mid(0, folder.Length() - 1);
    m_strFilePath = folder;
    m_strFilePath += u"\\";
    m_strFilePath += m_File.szFileName;
    const bool read = LoadFileData(m_strFilePath.c_str(), 0) == 0;
    log->LogMessage(LOG_DEBUG, kLogCategory, m_File.szLoadLog, read ? u"SUCCESS" : u"FAILED");
    if (!read && !Platform::GameFileExists(m_strFilePath.View())) {
        // An empty file, so that the next save has one to replace.
        if (std::FILE* created = Platform::OpenGameFile(m_strFilePath.View(), "wb")) std::fclose(created);
    }
    return 0;
    K_GUARD_END(u"KAccountSettingsFileBase::LoadSettingsFile")
}

int KAccountSettingsFileBase::SaveSettingsFile() {
    K_GUARD_BEGIN
    if (m_strFilePath.IsEmpty()) return -1;
    // A file that could not be read whole stays as it is this run (the load
    // said so once): the settings live in memory only.
    if (IsKeptFile(m_strFilePath.c_str())) return 0;
    CLogManager* log = CLogManager::Instance();
    Platform::MakeGameFileWritable(m_strFilePath.View());
    const bool saved = SaveFileData(m_strFilePath.c_str()) == 0;
    log->LogMessage(LOG_DEBUG, kLogCategory, m_File.szSaveLog, saved ? u"SUCCESS" : u"FAILED");
    if (saved) return 0;
    // The file on disk is untouched (the base writes a temporary file and
    // renames it); the game goes on with the settings in memory.
    log->LogMessage(LOG_NOTICE, kLogCategory, m_File.szReadOnlyNote);
    log->LogMessage(LOG_ERROR, kLogCategory, u"Saving FILE %s failed; the settings stay in memory\n",
                    m_strFilePath.c_str());
    KBasicString warning(m_File.szReadOnlyNote);
    warning.TrimChar(u'\n');
    CStringInfoManager::Instance()->ShowGameMessage(warning.c_str());
    return -1;
    K_GUARD_END(u"KAccountSettingsFileBase::SaveSettingsFile")
}

// ---- KKbSetConfig ----

int KKbSetConfig::LoadKbSetFile() {
    K_GUARD_BEGIN
    Reset();
    return LoadSettingsFile();
    K_GUARD_END(u"KKbSetConfig::LoadKbSetFile")
}

int KKbSetConfig::SaveKbSetFile() {
    K_GUARD_BEGIN
    return SaveSettingsFile();
    K_GUARD_END(u"KKbSetConfig::SaveKbSetFile")
}

void KKbSetConfig::Destroy() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    Instance()->SaveKbSetFile();
    DestroyInstance();
    K_GUARD_END(u"KKbSetConfig::Destroy")
}

// ---- KInterfaceConfig ----

int KInterfaceConfig::LoadInterfaceFile() {
    K_GUARD_BEGIN
    return LoadSettingsFile();
    K_GUARD_END(u"KInterfaceConfig::LoadInterfaceFile")
}

int KInterfaceConfig::SaveInterfaceFile() {
    K_GUARD_BEGIN
    return SaveSettingsFile();
    K_GUARD_END(u"KInterfaceConfig::SaveInterfaceFile")
}

void KInterfaceConfig::Destroy() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    Instance()->SaveInterfaceFile();
    DestroyInstance();
    K_GUARD_END(u"KInterfaceConfig::Destroy")
}

// The name plates' reading of the interface file (declared in
// character/HeadInfo.h): the interface file is this area's, so its reading
// lives beside it.
bool CHeadInfo::IsUIOptionOn(const char16_t* key) {
    K_GUARD_BEGIN
    if (!KInterfaceConfig::Exists()) return true;
    KBasicString value;
    if (KInterfaceConfig::Instance()->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(key), value) != KCONFIG_FOUND ||
        value.IsEmpty())
        return true;
    return value != KBasicString(u"0");
    K_GUARD_END(u"CHeadInfo::IsUIOptionOn")
}

namespace {

// The interface settings for the windows below the options
// (base/GamePlaySettings.h), set when the program loads.
const bool g_bInterfaceSettingsHooksSet =
    (SGamePlaySettings::s_pfnInterfaceSettings = []() -> KConfigTokenBase* {
         return KInterfaceConfig::Exists() ? KInterfaceConfig::Instance() : nullptr;
     },
     SGamePlaySettings::s_pfnSaveInterfaceSettings = []() -> int32_t {
         return KInterfaceConfig::Exists() ? KInterfaceConfig::Instance()->SaveInterfaceFile() : -1;
     },
     true);

}  // namespace
