// The chat window's channel settings: the account's "TalkSet.dat" (180
// records of 4 bytes: tab u8, message channel u16 little-endian at offset 1,
// shown u8) and the country-war set kept in memory while the program runs.
//
// The file's path is joined from the login's account folder and resolved
// against the game folder: the process's current directory is never
// changed. It is written whole to a temporary name and renamed, so a failed
// write keeps the old file; without an account folder nothing is saved.
#include <array>
#include <cstdio>

#include "base/GamePlaySettings.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformPath.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"

namespace channel_set_settings {

constexpr int32_t kRecordBytes = 4;
constexpr int32_t kRecordCount = 180;

// The channels each tab writes, in file order: 1..11, 16..24, 32..47.
template <class F>
void ForEachFileChannel(F&& f) {
    for (int32_t c = 1; c <= 11; ++c) f(c);
    for (int32_t c = 16; c <= 24; ++c) f(c);
    for (int32_t c = 32; c <= 47; ++c) f(c);
}

// The option-menu channels, in menu order.
constexpr int32_t kSettingsMenuChannels[] = {1,  2,  3,  4,  5,  6,  7,  8,  45, 46, 11, 16, 17, 18, 19, 20, 21,
                                     22, 23, 24, 32, 33, 47, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44};

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace channel_set_settings
using namespace channel_set_settings;

KBasicString KOrvanChannelSetDlg::ChannelSettingPath() {
    K_GUARD_BEGIN
    const auto characterFolder = SGamePlaySettings::s_pfnCharacterFolder;
    KBasicString folder = characterFolder ? characterFolder() : KBasicString();
    while (folder.Length() > 0 && IsSeparator(folder[folder.Length() - 1])) folder = folder.Mid(0, folder.Length() - 1);
    // Only a folder inside the game tree: the login's account folder.
    if (folder.IsEmpty() || !Platform::IsSafeRelativeGamePath(folder.View())) return KBasicString();
    folder += u"\\TalkSet.dat";
    return folder;
    K_GUARD_END(u"KOrvanChannelSetDlg::ChannelSettingPath")
}

void KOrvanChannelSetDlg::SaveChannelSetting() {
    K_GUARD_BEGIN
    if (OnCountryWarMap()) {
        ShowDebugLine(u"Debug：SaveChannelSetting() CountryWar FORBID");
        return;
    }
    const KBasicString path = ChannelSettingPath();
    if (path.IsEmpty()) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                            u"TalkSet.dat not saved: no account folder\n");
        return;
    }
    std::array<uint8_t, kRecordCount * kRecordBytes> data{};
    size_t at = 0;
    for (int32_t tab = 0; tab < kBoardCount; ++tab)
        ForEachFileChannel([&](int32_t channel) {
            data[at] = uint8_t(tab);
            data[at + 1] = uint8_t(channel & 0xFF);
            data[at + 2] = uint8_t(channel >> 8);
            data[at + 3] = uint8_t(IsGameMessageEnalbe(kMenuChannelBase + channel, tab));
            at += kRecordBytes;
        });
    if (!Platform::WriteFileAtomically(Platform::ResolveGamePath(path.View()), data.data(), at))
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s could not be written; kept as it was\n",
                                            path.c_str());
    K_GUARD_END(u"KOrvanChannelSetDlg::SaveChannelSetting")
}

void KOrvanChannelSetDlg::LoadChannelSetting() {
    K_GUARD_BEGIN
    if (OnCountryWarMap()) {
        ShowDebugLine(u"Debug：LoadChannelSetting() CountryWar FORBID");
        return;
    }
    const KBasicString path = ChannelSettingPath();
    if (path.IsEmpty()) return;
    std::FILE* file = Platform::OpenGameFile(path.View(), "rb");
    if (!file) return;
    uint8_t record[kRecordBytes];
    int32_t skipped = 0;
    while (std::fread(record, 1, kRecordBytes, file) == size_t(kRecordBytes)) {
        const int32_t tab = record[0];
        const int32_t channel = int32_t(record[1]) | (int32_t(record[2]) << 8);
        if (tab >= kBoardCount) {
            ++skipped;
            continue;
        }
        // A channel without an item changes nothing.
        if (KMenuItemData* menu = m_pOptionMenus[tab]) {
            if (channel > 0 && channel < kChannelSlots) menu->SetItemCheck(kMenuChannelBase + channel, record[3] != 0);
        }
    }
    std::fclose(file);
    if (skipped)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"%s: %d records with a bad tab skipped\n",
                                            path.c_str(), skipped);
    K_GUARD_END(u"KOrvanChannelSetDlg::LoadChannelSetting")
}

void KOrvanChannelSetDlg::SaveCountryWarChannelSetting() {
    K_GUARD_BEGIN
    if (!OnCountryWarMap()) {
        ShowDebugLine(u"Debug：SaveCountryWarChannelSetting() Not CountryWar FORBID");
        return;
    }
    for (int32_t tab = 0; tab < kBoardCount; ++tab)
        ForEachFileChannel([&](int32_t channel) {
            m_anWarCheck[tab][channel] = IsGameMessageEnalbe(kMenuChannelBase + channel, tab);
        });
    K_GUARD_END(u"KOrvanChannelSetDlg::SaveCountryWarChannelSetting")
}

void KOrvanChannelSetDlg::SwitchCountryWarMode(int32_t on) {
    K_GUARD_BEGIN
    m_bCountryWarMode = on ? 1 : 0;
    RefreshChannelTypeMenu(on, 0);
    if (on) {
        for (int32_t tab = 0; tab < 4; ++tab) {
            KMenuItemData* menu = m_pOptionMenus[tab];
            if (!menu) continue;
            for (int32_t channel : kSettingsMenuChannels) {
                menu->SetItemCheck(kMenuChannelBase + channel, m_anWarCheck[tab][channel]);
                menu->SetItemEnable(kMenuChannelBase + channel, m_anWarEnable[tab][channel]);
            }
        }
    } else {
        LoadChannelSetting();
        for (int32_t tab = 0; tab < 4; ++tab) {
            KMenuItemData* menu = m_pOptionMenus[tab];
            if (!menu) continue;
            menu->SetItemCheck(kMenuChannelBase + 23, 0);
            menu->SetItemCheck(kMenuChannelBase + 24, 0);
            for (int32_t channel : kSettingsMenuChannels) menu->SetItemEnable(kMenuChannelBase + channel, 1);
        }
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshPopupMenu();
    K_GUARD_END(u"KOrvanChannelSetDlg::SwitchCountryWarMode")
}
