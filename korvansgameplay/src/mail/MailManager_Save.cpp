// CMailManager::SaveMailFile and SaveMailFile_NEW (the old and the _NEW
// mail box's captions): the open mail as a UTF-16 text file named
// by the local time, in the folder SAVEPATH names or the game folder's
// "Message" folder. The process's working folder is never changed: the
// path is built whole and handed to the file writer.
#include <cstdio>

#include "core/KException.h"
#include <string>

#include "PlatformClock.h"
#include "PlatformPath.h"
#include "base/GamePlaySettings.h"
#include "base/SysFunctionManager.h"
#include "base/SocialWire.h"
#include "engine/KEngine.h"
#include "files/FileIO.h"
#include "files/KConfigTokenBase.h"
#include "mail/KOrvanMailWindows.h"
#include "mail/MailManager.h"
#include "ui/KOrvansWindowManager.h"

using namespace social_wire;

// Writes the open mail to disk as a text file and tells the player how it went. The two public
// entries differ only in the window whose captions they use and the name they log; both end in
// SaveMailFileWith, which builds the text, picks the folder, names the file from the clock, writes
// it and closes it. Each refusal there logs its reason, shows text 13062 and returns -1. Success
// is reported, with the path, only after the close has gone through.
KBasicString CMailManager::MailFileName(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                                        uint16_t second) {
    K_GUARD_BEGIN
    char stamp[64];
    // Fields are zero-padded, so names sort by time: 5 March 2024, 09:07:02 gives
    // OrvansMail20240305_090702.txt. Even six five-digit fields make only 45 characters, which
    // fits the buffer.
    std::snprintf(stamp, sizeof(stamp), "OrvansMail%04u%02u%02u_%02u%02u%02u.txt", unsigned(year), unsigned(month),
                  unsigned(day), unsigned(hour), unsigned(minute), unsigned(second));
    std::u16string name;
    for (const char* c = stamp; *c; ++c) name.push_back(char16_t(*c));
    return KBasicString(std::u16string_view(name));
    K_GUARD_END(u"CMailManager::MailFileName")
}

bool CMailManager::BuildMailFileText(const SUIMAILCONTENT& mail, const KBasicString (&captions)[3],
                                     std::u16string& out) {
    K_GUARD_BEGIN
    const KBasicString* caption = nullptr;
    // The first set bit in the order 2, 4, 8 wins, so flags of 6 take captions[0]. With none of
    // the three set the method returns false before it touches the output.
    if (mail.byFlags & 2u)
        caption = &captions[0];
    else if (mail.byFlags & 4u)
        caption = &captions[1];
    else if (mail.byFlags & 8u)
        caption = &captions[2];
    if (!caption) return false;
    out.clear();
    auto line = [&out](std::u16string_view a, std::u16string_view b) {
        out += a;
        out += b;
        out += u"\r\n";
    };
    line(StringText(13026).View(), mail.strSender.View());
    line(StringText(13016).View(), mail.strSecondName.View());
    line(caption->View(), mail.strSubject.View());
    out += u"\r\n";
    line(mail.strText.View(), u"");
    // The closing zero is pushed as a real unit, so size() counts it and it goes into the file
    // with the text.
    out.push_back(u'\0');
    return true;
    K_GUARD_END(u"CMailManager::BuildMailFileText")
}

int CMailManager::SaveMailFile(const SUIMAILCONTENT* mail) {
    K_GUARD_BEGIN
    return SaveMailFileWith(mail, KOrvanMailDlg::Find(), u"SaveMailFile");
    K_GUARD_END(u"CMailManager::SaveMailFile")
}

int CMailManager::SaveMailFile_NEW(const SUIMAILCONTENT* mail) {
    K_GUARD_BEGIN
    return SaveMailFileWith(mail, KOrvanMailDlg_NEW::Find(), u"SaveMailFile_NEW");
    K_GUARD_END(u"CMailManager::SaveMailFile_NEW")
}

int CMailManager::SaveMailFileWith(const SUIMAILCONTENT* mail, KOrvanMailDlg* box, const char16_t* name) {
    K_GUARD_BEGIN
    auto refuse = [name](const char16_t* why) {
        Log(LOG_ERROR, u"CMailManager::%s() %s\n", name, why);
        Show(13062);
        return -1;
    };
    if (!mail || !box) return refuse(u"no mail or no mail box window");
    std::u16string text;
    if (!BuildMailFileText(*mail, box->Captions(), text)) return refuse(u"the mail carries no kind");

    std::u16string folder;
    // Switch off, no settings, no such key or an empty value: each leaves the folder empty, and
    // the default below is taken.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMAILSAVEPATH)) {
        KBasicString value;
        if (KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings();
            settings && settings->GetVarValue(KBasicString(u"MAILOPTIONSAVE"), KBasicString(u"SAVEPATH"), value) ==
                            KCONFIG_FOUND)
            folder = std::u16string(value.View());
    }
    if (folder.empty()) {
        folder = g_szGameFolderPath[0] ? std::u16string(g_szGameFolderPath) : Platform::GetGameFolder().u16string();
        folder += u"\\Message";
    }
    // The resolved path serves only this existence check; opening and reporting use the unresolved
    // one. With the error_code overload a failed lookup counts as a missing folder instead of
    // throwing.
    const std::filesystem::path resolved = Platform::ResolveGamePath(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(resolved, error)) return refuse(u"the folder does not exist");

    const Platform::SystemTime now = Platform::LocalTime();
    std::u16string path = folder;
    path += u"\\";
    path += MailFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond).View();

    auto* io = new CNormalIO();
    CU16TextFileIO file(io);
    if (file.Open(path.c_str(), u"wb") != 0) return refuse(u"the file cannot be opened");
    int written = 0;
    // The writer takes a byte count, so each UTF-16 unit counts as two: 100 units are 200 bytes.
    const int wrote = file.Write(text.data(), int(text.size() * sizeof(char16_t)), &written);
    // The close is checked too: a full disk may only show when the buffer
    // is written out.
    bool closed = true;
    if (io->m_pFile) {
        closed = std::fflush(io->m_pFile) == 0 && !std::ferror(io->m_pFile);
        // The fclose call stands left of the && so that it runs even when the flush has failed.
        // The pointer is cleared next, so the Close below does not meet a handle that is already
        // closed.
        closed = std::fclose(io->m_pFile) == 0 && closed;
        io->m_pFile = nullptr;
    }
    file.Close();
    if (wrote != 0 || !closed) return refuse(u"the file could not be written");

    const bool windows = KOrvansWindowManager::Exists();
    // Rich text parsing is off just for this message, so that characters in the path are not taken
    // for markup, and is switched on again right after.
    if (windows) KOrvansWindowManager::SetRichTextParse(0);
    Show(13064, KBasicString(std::u16string_view(path)));
    if (windows) KOrvansWindowManager::SetRichTextParse(1);
    return 0;
    K_GUARD_END(u"CMailManager::SaveMailFileWith")
}
