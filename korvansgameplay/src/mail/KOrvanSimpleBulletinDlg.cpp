// KOrvanSimpleBulletinDlg: the simple bulletin writing window.
#include "mail/KOrvanSimpleBulletinDlg.h"

#include <algorithm>
#include <string>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "mail/BulletinManager.h"
#include "mail/BulletinWriting.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Binds a layout of buttons and one rich text input to the steps of writing a simple bulletin:
// sending, cancelling, saving and loading the text, and previewing it. ResetData puts the window
// back to empty on creation, on showing, after a send and after a cancel. The key that goes out
// with a send or a cancel is overwritten by ResetData, so it has to be set after the window is
// shown and used before the reset. OnCommand rebuilds the counter when the input reports its
// length, and OnBtnPreview and TickWindow share the preview lock and time.
IMPLEMENT_KRUNTIME_CLASS(KOrvanSimpleBulletinDlg, KDialogBase, 0)

using namespace bulletin_writing;

namespace {

constexpr const char16_t* kSimpleFile = u"SimpleBulletinText.txt";

}  // namespace

KOrvanSimpleBulletinDlg::~KOrvanSimpleBulletinDlg() noexcept(false) = default;

void KOrvanSimpleBulletinDlg::class_PropertiesSetup() {}

KOrvanSimpleBulletinDlg* KOrvanSimpleBulletinDlg::Find() {
    return KWindowManager::Find<KOrvanSimpleBulletinDlg>(kKind);
}

void KOrvanSimpleBulletinDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are bound by position: the layout must list the send, cancel, save, load and
    // preview buttons first, in the order of the actions array below, and the input sixth. A child
    // of another class becomes null, and the handler loop skips it.
    for (int32_t i = 0; i < 5 && i < n; ++i) m_pButton[i] = dynamic_cast<KButtonBase*>(m_vecChild[i]);
    m_pInput = n > 5 ? dynamic_cast<KOrvanRichEditorInput*>(m_vecChild[5]) : nullptr;
    void (KOrvanSimpleBulletinDlg::*actions[5])() = {
        &KOrvanSimpleBulletinDlg::OnBtnSend, &KOrvanSimpleBulletinDlg::OnBtnCancel,
        &KOrvanSimpleBulletinDlg::OnBtnSaveText, &KOrvanSimpleBulletinDlg::OnBtnLoadText,
        &KOrvanSimpleBulletinDlg::OnBtnPreview};
    for (int32_t i = 0; i < 5; ++i) {
        if (!m_pButton[i]) continue;
        // Copied into the closure by value, because the actions array is gone once InitWindow
        // returns while the click handlers live on.
        auto action = actions[i];
        m_pButton[i]->m_pfnClickHandler = [this, action](const KPoint&, const KPoint&, int32_t) { (this->*action)(); };
    }
    ResetData();
    // Registered after ResetData, so the first tick finds the preview lock and time already set.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::InitWindow")
}

void KOrvanSimpleBulletinDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pInput) m_pInput->ClearContent();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::Destroy")
}

void KOrvanSimpleBulletinDlg::ResetData() {
    K_GUARD_BEGIN
    m_dwBulletinKey = 0xFFFFFFFFu;
    if (m_pInput) m_pInput->ClearContent();
    const std::string counter = "0 / " + std::to_string(kCounterLimit);
    // The text holds nothing but ASCII digits, spaces and a slash, so widening it character by
    // character gives valid UTF-16.
    m_strCounter = KBasicString(std::u16string(counter.begin(), counter.end()).c_str());
    m_bPreviewLock = 0;
    m_dPreviewTime = 0.0;
    if (CBulletinManager::Exists()) CBulletinManager::Instance()->SetPreview(0);
    // The lock and time are dropped at once above, so the button goes back to normal here too
    // instead of waiting for a tick.
    if (m_pButton[4]) m_pButton[4]->SetButtonDefaultState(eButtonState_Normal);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::ResetData")
}

int KOrvanSimpleBulletinDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The server's answer writes its key after the show.
        ResetData();
    }
    return result;
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnShowWindow")
}

int KOrvanSimpleBulletinDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != KRichEditorInput::kNotifyLength) return 0;
    // A length above the limit is shown as the limit: if the limit were 200, a length of 12 would
    // give "12 / 200" and 230 would give "200 / 200".
    const std::string counter = std::to_string(std::min(int32_t(param), kCounterLimit)) + " / " + std::to_string(kCounterLimit);
    m_strCounter = KBasicString(std::u16string(counter.begin(), counter.end()).c_str());
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnCommand")
}

void KOrvanSimpleBulletinDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    TickPreview(elapsed, m_bPreviewLock, m_dPreviewTime, m_pButton[4]);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::TickWindow")
}

void KOrvanSimpleBulletinDlg::OnCancel() {
    K_GUARD_BEGIN
    SendCancel(int32_t(m_dwBulletinKey));
    // Must follow SendCancel, which still needs the key that this call overwrites.
    ResetData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnCancel")
}

void KOrvanSimpleBulletinDlg::OnBtnSend() {
    K_GUARD_BEGIN
    KVector<SColorTextChar> cells;
    // If the cells cannot be taken, nothing is sent and the window stays open with its text.
    if (!TakeCells(m_pInput, true, cells)) return;
    KBasicString linkText;
    // The cells have to be taken first, since the link position is worked out from their count.
    const uint8_t linkPosition = ComposeLink(m_pInput, cells.Count(), linkText);
    SendBulletin(2, int32_t(m_dwBulletinKey), cells, linkPosition, linkText);
    ResetData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnBtnSend")
}

// Takes the cells and the link as a send does, but neither resets nor hides the window, so the
// writer can go on editing. The bulletin key plays no part here.
void KOrvanSimpleBulletinDlg::OnBtnPreview() {
    K_GUARD_BEGIN
    KVector<SColorTextChar> cells;
    if (!TakeCells(m_pInput, true, cells)) return;
    KBasicString linkText;
    const uint8_t linkPosition = ComposeLink(m_pInput, cells.Count(), linkText);
    const std::vector<uint8_t> record = PreviewRecord(cells, linkPosition, linkText);
    if (record.empty()) return;
    ShowPreview(record, m_bPreviewLock, m_dPreviewTime, m_pButton[4]);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnBtnPreview")
}

void KOrvanSimpleBulletinDlg::OnBtnSaveText() {
    K_GUARD_BEGIN
    if (!m_pInput) return;
    KBasicString text;
    m_pInput->GetPureTextContent(text);
    const KBasicString name = MainPlayerName();
    std::vector<uint8_t> bytes;
    // Appends UTF-16 units low byte first, whatever the byte order of the machine: 'A' (0x0041)
    // becomes 41 00.
    auto put = [&bytes](const KBasicString& units) {
        for (int32_t i = 0; i < units.Length(); ++i) {
            bytes.push_back(uint8_t(units.c_str()[i]));
            bytes.push_back(uint8_t(units.c_str()[i] >> 8));
        }
    };
    put(name);
    put(KBasicString(u","));
    put(text);
    // A closing zero unit. The name "Ann" with the text "Hi" is stored as the six units of
    // "Ann,Hi" plus these two bytes, 14 bytes in all.
    bytes.insert(bytes.end(), {0, 0});
    WriteWhole(TextFilePath(kSimpleFile), bytes);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnBtnSaveText")
}

void KOrvanSimpleBulletinDlg::OnBtnLoadText() {
    K_GUARD_BEGIN
    if (!m_pInput) return;
    std::vector<std::u16string> lines;
    if (!ReadLines(TextFilePath(kSimpleFile), 117, lines)) return;
    // Cleared after the file has been read, so a failed read keeps the typed text. A file without
    // a line for this player leaves the input empty.
    m_pInput->ClearContent();
    const KBasicString name = MainPlayerName();
    for (const std::u16string& line : lines) {
        // The name and the text: the second part ends at the next comma; an
        // empty part is a part ("Ann," gives the input nothing and the
        // loading goes on).
        KBasicString parts[2];
        // A line without a comma ends the whole loading; it is not just skipped.
        if (KParseWideStringToToken(line.c_str(), parts, u',', 2) != 2) break;
        // Lines saved under another name are passed over, and several lines with this name are
        // entered one after another.
        if (parts[0] == name) m_pInput->OnChar(parts[1].c_str());
    }
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::OnBtnLoadText")
}

void KOrvanSimpleBulletinDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::RenderWindow")
}

// The counter, white at size 14, from x 350, y 138 of the window: live over
// the cached back picture and under the children.
void KOrvanSimpleBulletinDlg::RenderOverCache(const KPoint& abs, int32_t) {
    K_GUARD_BEGIN
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KColor white{255, 255, 255, 255};
        // Draws the string as ResetData or OnCommand last built it; nothing is counted while
        // drawing.
        renderer->DrawText(abs.x + 350, abs.y + 138, m_strCounter.c_str(), &white, int32_t(0), 0, 14);
    }
    K_GUARD_END(u"KOrvanSimpleBulletinDlg::RenderOverCache")
}
