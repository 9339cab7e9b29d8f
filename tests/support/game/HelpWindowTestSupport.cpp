/*
 * Puts two recording dialogs in place of the help windows, both writing their calls as text into
 * one list that RegionHelpWindows owns. The shared list keeps the order of calls across both
 * windows, so a comparison shows a wrong window as well as a wrong request. CheckEveryRegion runs
 * an open action per region and compares that list with Expected.
 */
#include "HelpWindowTestSupport.h"

#include "PlatformText.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KRecordingHelpDlg, KOrvanHelpDlg, 0)
IMPLEMENT_KRUNTIME_CLASS(KRecordingHelpExtendDlg, KOrvanHelpExtendDlg, 0)

namespace {

void Note(std::vector<std::string>* requests, uint16_t kind, const std::string& what) {
    // The list is null until RegionHelpWindows attaches it, so calls made during creation go
    // unrecorded.
    if (requests) requests->push_back(std::to_string(kind) + " " + what);
}

std::string Tag(const KBasicString& tag, char16_t separator) {
    return "tag " + Platform::Utf16ToUtf8(tag.View()) + " " + Platform::Utf16ToUtf8(std::u16string(1, separator));
}

}  // namespace

void KRecordingHelpDlg::ShowWindow(int32_t flags, int32_t arg) {
    // Hiding is no request, but the base call below still runs for it.
    if (!(flags & eShow_Hide)) Note(m_pRequests, GetDialogKind(), "shown " + std::to_string(flags));
    KOrvanHelpDlg::ShowWindow(flags, arg);
}
void KRecordingHelpDlg::ShowExposition(int32_t index) {
    // The base is not called, so the page is noted without being opened.
    Note(m_pRequests, GetDialogKind(), "page " + std::to_string(index));
}
int32_t KRecordingHelpDlg::GotoHelpTag(const KBasicString& tag, char16_t separator) {
    Note(m_pRequests, GetDialogKind(), Tag(tag, separator));
    // Answers 0 for every tag, known or not.
    return 0;
}

void KRecordingHelpExtendDlg::ShowWindow(int32_t flags, int32_t arg) {
    if (!(flags & eShow_Hide)) Note(m_pRequests, GetDialogKind(), "shown " + std::to_string(flags));
    KOrvanHelpExtendDlg::ShowWindow(flags, arg);
}
void KRecordingHelpExtendDlg::ShowExposition(int32_t index) {
    Note(m_pRequests, GetDialogKind(), "page " + std::to_string(index));
}
int32_t KRecordingHelpExtendDlg::GotoHelpTag(const KBasicString& tag, char16_t separator) {
    Note(m_pRequests, GetDialogKind(), Tag(tag, separator));
    return 0;
}

RegionHelpWindows::RegionHelpWindows(KWindowManager* manager) {
    if (!manager) return;
    m_pPlain = dynamic_cast<KRecordingHelpDlg*>(
        manager->CreateKDialog(u"KRecordingHelpDlg", 0, 0, 600, 500, 2, 1, 0));
    m_pEnglish = dynamic_cast<KRecordingHelpExtendDlg*>(
        manager->CreateKDialog(u"KRecordingHelpExtendDlg", 0, 0, 600, 500, 2, 1, 0));
    // The windows keep this list's address, so this object must outlive any later call on them.
    if (m_pPlain) m_pPlain->m_pRequests = &m_vecRequests;
    if (m_pEnglish) m_pEnglish->m_pRequests = &m_vecRequests;
}

void RegionHelpWindows::Reset() {
    if (m_pPlain) m_pPlain->ShowWindow(eShow_Hide, 0);
    if (m_pEnglish) m_pEnglish->ShowWindow(eShow_Hide, 0);
    // Cleared last, so nothing noted while hiding remains.
    m_vecRequests.clear();
}

std::vector<std::string> RegionHelpWindows::Expected(int32_t region, const std::string& request) {
    // Region 3 with "page 1004" gives "2085 shown 18", "2085 page 1004"; region 1 gives the same
    // with 2055.
    const std::string kind = (region == 3 || region == 6 || region == 7) ? "2085" : "2055";
    return {kind + " shown 18", kind + " " + request};
}

std::string RegionHelpWindows::CheckEveryRegion(const std::function<void(int32_t)>& setRegion,
                                                const std::function<void()>& open, const std::string& request) {
    std::string failures;
    for (int32_t region : {1, 3, 6, 7}) {
        setRegion(region);
        Reset();
        open();
        // An extra, missing or reordered request counts as a mismatch.
        if (m_vecRequests == Expected(region, request)) continue;
        failures += "region " + std::to_string(region) + ":";
        for (const std::string& asked : m_vecRequests) failures += " [" + asked + "]";
        failures += "\n";
    }
    return failures;
}
