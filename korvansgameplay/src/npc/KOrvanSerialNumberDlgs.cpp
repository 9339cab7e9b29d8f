/*
 * Runs two NPC windows: one sends a two-part serial number to the game server, the other lists
 * history pages. In the input window the edit notifications decide whether the confirm button
 * works; OnOK either sends the message or hides the window, shows a message box and comes back
 * through m_nReShowPending and TickWindow once the box is closed. In the history window
 * C2CSSerialNumberData answers from m_vecPageCache or asks the server, and UpdatePageData fills
 * the list, while m_fCoolDown keeps both page buttons disabled. Parse checks the raw page bytes
 * that Entry later turns into fields.
 */
#include "npc/KOrvanSerialNumberDlgs.h"

#include <cstring>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSerialNumberInputDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSerialNumberHistoryDlg, KDialogBase, 0)

namespace {

constexpr int kSerialLogCategory = 13;
constexpr int32_t kSerialButtonNormal = 0;
constexpr int32_t kSerialButtonDisabled = 2;
constexpr uint8_t kEscapeKey = 1;
constexpr int32_t kBoxMessageType = 2;  // OK alone

// Takes null, so the dialogs can pass a button that their layout did not supply.
void SetButton(KButtonBase* button, int32_t state) {
    K_GUARD_BEGIN
    if (button) button->SetButtonDefaultState(state);
    K_GUARD_END(u"SetButton")
}

// Does nothing when the menu dialog has not been created, so closing one of these windows does not
// depend on it.
void ShowNpcMenu() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(KOrvanNpcMenuDlg::kKind))
        KWindowManager::Instance()->ShowDialog(18, KOrvanNpcMenuDlg::kKind, 0);
    K_GUARD_END(u"ShowNpcMenu")
}

void HideSelf(uint16_t kind) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kind, 0);
    K_GUARD_END(u"HideSelf")
}

void PlayShowSound(KDialogBase* dialog) {
    K_GUARD_BEGIN
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(dialog);
    K_GUARD_END(u"PlayShowSound")
}

// The shared message box is shown (it still holds its lock).
bool MessageBoxOpen() {
    K_GUARD_BEGIN
    KMessageBox* box = KWindowManager::Exists() ? KWindowManager::Instance()->GetMessageBox() : nullptr;
    // A missing window manager or box counts as closed, so nothing waits for a box that cannot
    // close.
    return box && !box->m_bHidden;
    K_GUARD_END(u"MessageBoxOpen")
}

// A text field of `bytes` bytes that must end (a zero) inside them.
bool EndsInside(const uint8_t* field, size_t bytes) { return std::memchr(field, 0, bytes) != nullptr; }

// Steps by whole 16-bit units, so only an aligned pair of zeros is an end: the bytes 41 00 00 42
// have two zeros in a row but no end. An odd last byte is ignored.
bool WideEndsInside(const uint8_t* field, size_t bytes) {
    K_GUARD_BEGIN
    for (size_t i = 0; i + 1 < bytes; i += 2)
        if (field[i] == 0 && field[i + 1] == 0) return true;
    return false;
    K_GUARD_END(u"WideEndsInside")
}

}  // namespace

// --- the history page ------------------------------------------------------------------------

bool SSerialNumberHistoryPage::Parse(const uint8_t* data, size_t size, const char16_t** why) {
    K_GUARD_BEGIN
    auto fail = [&](const char16_t* text) {
        if (why) *why = text;
        return false;
    };
    if (!data || size < kSize) return fail(u"shorter than a page");
    // Bytes after kSize are ignored. The copy is made before the checks, so a page that fails them
    // still holds the rejected bytes; use it only when Parse returned true.
    std::memcpy(abyRaw.data(), data, kSize);
    // The count is checked before the loop because it sets how far the loop reads into the
    // fixed-size buffer.
    if (EntryCount() > kEntries) return fail(u"more than eight entries");
    for (int32_t i = 0; i < EntryCount(); ++i) {
        // Records follow a 12-byte head: entry 0 starts at 12, entry 2 at 12 + 2 * kEntrySize.
        // Inside a record the date comes first, the code at 4 and the text at 26; Entry uses the
        // same offsets.
        const uint8_t* entry = abyRaw.data() + 12 + kEntrySize * size_t(i);
        if (!EndsInside(entry + 4, kCodeBytes)) return fail(u"a code without its end");
        if (!WideEndsInside(entry + 26, kTextBytes)) return fail(u"a text without its end");
    }
    return true;
    K_GUARD_END(u"SSerialNumberHistoryPage::Parse")
}

// An index outside the page gives a default entry. The limit is kEntries, not EntryCount(), so a
// slot past the count returns whatever its bytes hold; callers keep to the count.
SSerialNumberHistoryPage::SEntry SSerialNumberHistoryPage::Entry(int32_t i) const {
    K_GUARD_BEGIN
    SEntry out;
    if (i < 0 || i >= kEntries) return out;
    const uint8_t* entry = abyRaw.data() + 12 + kEntrySize * size_t(i);
    // The year is stored low byte first: D0 07 reads as 0x07D0, which is 2000.
    out.wYear = LoadLe16(entry);
    out.byMonth = entry[2];
    out.byDay = entry[3];
    std::u16string code;
    // The code has one byte per character, widened one by one. The loop stops at the zero or at
    // the field's end, whichever is first.
    for (size_t k = 0; k < kCodeBytes && entry[4 + k]; ++k) code.push_back(char16_t(entry[4 + k]));
    out.strCode = KBasicString(code.c_str());
    std::u16string text;
    for (size_t k = 0; k + 1 < kTextBytes; k += 2) {
        const char16_t unit = char16_t(LoadLe16(entry + 26 + k));
        if (!unit) break;
        text.push_back(unit);
    }
    out.strText = KBasicString(text.c_str());
    return out;
    K_GUARD_END(u"SSerialNumberHistoryPage::Entry")
}

// --- the input window ------------------------------------------------------------------------

KOrvanSerialNumberInputDlg::~KOrvanSerialNumberInputDlg() noexcept(false) = default;

KOrvanSerialNumberInputDlg* KOrvanSerialNumberInputDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSerialNumberInputDlg>(kKind);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::Find")
}

// Shows and locks the window, or puts that off while the message box is open. Pass a layer of 0 or
// more: the value is also the pending mark, and TickWindow takes a negative one as nothing
// pending.
void KOrvanSerialNumberInputDlg::ShowLocked(int32_t shareLayer) {
    K_GUARD_BEGIN
    KOrvanSerialNumberInputDlg* input = Find();
    if (!input) return;
    if (MessageBoxOpen()) {
        // Shown again once the box has gone: a hidden dialog is not ticked,
        // so the window asks for its tick until then.
        input->m_nReShowPending = shareLayer;
        KWindowManager::Instance()->RegisterTickDialog(input);
        return;
    }
    // Cleared before the lock, so that a later tick does not lock the window a second time.
    input->m_nReShowPending = -1;
    KWindowManager::Instance()->LockDialog(kKind, shareLayer, 1, 0);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::ShowLocked")
}

void KOrvanSerialNumberInputDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    // ShowLocked sets the mark back to -1 when it goes through, so one pending request leads to
    // one lock.
    if (m_nReShowPending >= 0 && KWindowManager::Exists() && !MessageBoxOpen()) ShowLocked(m_nReShowPending);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::TickWindow")
}

void KOrvanSerialNumberInputDlg::Hide() {
    K_GUARD_BEGIN
    KOrvanSerialNumberInputDlg* input = Find();
    if (!input) return;
    KWindowManager::LayerManager* layout = KWindowManager::Instance()->GetCurrentLayout();
    if (layout) layout->UnLockDialog(input, 1);  // nothing when it is not locked
    // Tested after the unlock, so the hide is sent only if the window is still shown by then.
    if (!input->IsHidden()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::Hide")
}

void KOrvanSerialNumberInputDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSerialLogCategory,
                                            u"KOrvanSerialNumberInputDlg::InitWindow() %d children of %d\n", n, kChildren);
    // Gives null past the end of a short layout, and dynamic_cast keeps null or turns a child of
    // another type into null. The other methods therefore test these pointers.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pConfirmButton = dynamic_cast<KButtonBase*>(child(0));
    m_pSecondButton = dynamic_cast<KButtonBase*>(child(1));
    m_pPrefixEdit = dynamic_cast<KEdit*>(child(2));
    m_pCodeEdit = dynamic_cast<KEdit*>(child(3));
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::InitWindow")
}

// Each showing starts with empty fields, also the one that follows the message box.
int KOrvanSerialNumberInputDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (shown) {
        PlayShowSound(this);
        UpdateForResult();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::OnShowWindow")
    return result;
}

// A missing or hidden edit counts as filled, so that it cannot keep the confirm button disabled.
// With nMaxLength 4, "123" is not filled and "1234" is.
bool KOrvanSerialNumberInputDlg::Filled(KEdit* edit) {
    K_GUARD_BEGIN
    if (!edit || edit->m_bHidden) return true;
    return edit->GetWindowText().Length() >= int32_t(edit->nMaxLength);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::Filled")
}

// Also gives the second button back after OnOK disabled both.
void KOrvanSerialNumberInputDlg::RefreshEnableButton() {
    K_GUARD_BEGIN
    SetButton(m_pSecondButton, kSerialButtonNormal);
    SetButton(m_pConfirmButton, Filled(m_pPrefixEdit) && Filled(m_pCodeEdit) ? kSerialButtonNormal : kSerialButtonDisabled);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::RefreshEnableButton")
}

void KOrvanSerialNumberInputDlg::UpdateForResult() {
    K_GUARD_BEGIN
    if (m_pPrefixEdit) m_pPrefixEdit->ObtainFocus();
    if (m_pPrefixEdit) m_pPrefixEdit->SetWindowText(KBasicString(), 0);
    if (m_pCodeEdit) m_pCodeEdit->SetWindowText(KBasicString(), 0);
    // Runs after both texts are emptied, so the confirm button is judged by the empty fields and
    // not by the old ones.
    RefreshEnableButton();
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::UpdateForResult")
}

void KOrvanSerialNumberInputDlg::OnEditNotify(int32_t code, KWindowBase*) {
    K_GUARD_BEGIN
    if (code == 0) {
        RefreshEnableButton();
        // A full prefix passes the focus on to the code. The focus test limits this to typing in
        // the prefix, so that a change in the code edit moves nothing.
        if (m_pPrefixEdit && m_pCodeEdit && m_pPrefixEdit->HasFocus() &&
            m_pPrefixEdit->GetWindowText().Length() >= int32_t(m_pPrefixEdit->nMaxLength))
            m_pCodeEdit->ObtainFocus();
    } else if (code == 1) {
        // The two cases must stay one else-chain: once the first has moved the focus to the code
        // edit, a separate second test would find it there and release it at once.
        if (m_pPrefixEdit && m_pPrefixEdit->HasFocus()) {
            if (m_pCodeEdit) m_pCodeEdit->ObtainFocus();
        } else if (m_pCodeEdit && m_pCodeEdit->HasFocus()) {
            m_pCodeEdit->ReleaseFocus();
        }
    }
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::OnEditNotify")
}

// Returns 1 for the key it has used and 0 for the others.
int KOrvanSerialNumberInputDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != kEscapeKey) return 0;
    OnCancel();
    return 1;
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::OnKey")
}

void KOrvanSerialNumberInputDlg::OnCancel() {
    K_GUARD_BEGIN
    Hide();
    ShowNpcMenu();
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::OnCancel")
}

// Builds the whole message, or returns an empty vector when the input does not fit; OnOK tells the
// two apart by empty(). The prefix splits into its thousands and the rest: "1234" gives group 1
// and rest 234, while "3000" gives group 3 and is refused.
std::vector<uint8_t> KOrvanSerialNumberInputDlg::RedeemMessage(const KBasicString& prefix, const KBasicString& code) {
    K_GUARD_BEGIN
    const uint8_t group = uint8_t(prefix.ToInt() / 1000);
    // The rest is read from the text after the first character; a prefix of one character has none
    // and gives 0.
    const uint16_t rest = uint16_t(prefix.Length() > 1 ? prefix.Mid(1, prefix.Length() - 1).ToInt() : 0);
    if (group > 2 || rest > 999 || code.Length() != kCodeLength) return {};
    // Without this test the cast to uint8_t below would turn a wide digit such as U+FF11 into the
    // byte 0x11.
    for (int32_t i = 0; i < code.Length(); ++i)
        if (code[i] < 0x20 || code[i] > 0x7E) return {};  // the server reads 8-bit text: no cut-down characters
    std::vector<uint8_t> bytes;
    KByteWriter out(bytes);
    WriteProtoHeader(out, eDestServerType_Game, kSerialMainType, kRedeemCommand);
    out.WriteU8(group);
    out.WriteU8(0);
    out.WriteU16(rest);
    for (int32_t i = 0; i < kCodeLength; ++i) out.WriteU8(uint8_t(code[i]));
    // The vector's size already includes the header, so this pads the message to kRedeemSize in
    // total. The fields written above must not outgrow that size, as the unsigned difference would
    // wrap round.
    out.WriteZeros(kRedeemSize - bytes.size());
    return bytes;
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::RedeemMessage")
}

void KOrvanSerialNumberInputDlg::OnOK() {
    K_GUARD_BEGIN
    const KBasicString prefix = m_pPrefixEdit ? m_pPrefixEdit->GetWindowText() : KBasicString();
    const KBasicString code = m_pCodeEdit ? m_pCodeEdit->GetWindowText() : KBasicString();
    const std::vector<uint8_t> bytes = RedeemMessage(prefix, code);
    if (!bytes.empty()) {
        CMessageWriter message;
        message.WriteBytes(bytes.data(), bytes.size());
        SendGameMessage(message, false);
        // The window stays open with its text, and both buttons are disabled against a second
        // send. RefreshEnableButton, reached by the next edit notification with code 0 or by
        // UpdateForResult, sets them again.
        SetButton(m_pConfirmButton, kSerialButtonDisabled);
        SetButton(m_pSecondButton, kSerialButtonDisabled);
        return;
    }
    // Hidden before the box is opened; OnReShow, passed to the box as its callback, brings the
    // window back.
    Hide();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kMalformedText);
    KOrvansWindowManager::MessageBox(kMalformedText, nullptr, nullptr, 0, kBoxMessageType, this,
                                     &KOrvanSerialNumberInputDlg::OnReShow, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0,
                                     0, 0);
    UpdateForResult();
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::OnOK")
}

// If the box is still shown while its callback runs, ShowLocked only notes layer 1 and TickWindow
// does the rest later.
void KOrvanSerialNumberInputDlg::OnReShow(void*, int32_t, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ShowLocked(1);
    K_GUARD_END(u"KOrvanSerialNumberInputDlg::OnReShow")
}

// --- the history window ----------------------------------------------------------------------

KOrvanSerialNumberHistoryDlg::~KOrvanSerialNumberHistoryDlg() noexcept(false) = default;

KOrvanSerialNumberHistoryDlg* KOrvanSerialNumberHistoryDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSerialNumberHistoryDlg>(kKind);
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::Find")
}

void KOrvanSerialNumberHistoryDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSerialLogCategory,
                                            u"KOrvanSerialNumberHistoryDlg::InitWindow() %d children of %d\n", n,
                                            kChildren);
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pPrevButton = dynamic_cast<KButtonBase*>(child(0));
    m_pNextButton = dynamic_cast<KButtonBase*>(child(1));
    m_pList = dynamic_cast<KListCtrl*>(child(2));
    m_pPageLabel = child(3);
    // Both handlers keep a plain pointer to this dialog, so the buttons must not be clicked after
    // it is gone.
    if (m_pPrevButton) m_pPrevButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPageUp(); };
    if (m_pNextButton)
        m_pNextButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPageDown(); };
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::InitWindow")
}

// Showing starts at page 0 of 1 until UpdatePageData learns more. Hiding drops the cached pages,
// so the next opening asks the server again instead of showing old entries.
int KOrvanSerialNumberHistoryDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        PlayShowSound(this);
        m_nCurrentPage = 0;
        m_nPageCount = 1;
    } else {
        m_vecPageCache.clear();
    }
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::OnShowWindow")
    return KDialogBase::OnShowWindow(shown);
}

void KOrvanSerialNumberHistoryDlg::OnCancel() {
    K_GUARD_BEGIN
    HideSelf(kKind);
    ShowNpcMenu();
    KPlayerFace::MainPlayer().ToggleNpcFuncView(2, 32, 0);
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::OnCancel")
}

// With two pages, page 0 disables the previous button and enables the next one, since 0 + 1 < 2;
// page 1 does the reverse, since 1 + 1 < 2 is false.
void KOrvanSerialNumberHistoryDlg::SetPageButtons() {
    K_GUARD_BEGIN
    SetButton(m_pPrevButton, m_nCurrentPage == 0 ? kSerialButtonDisabled : kSerialButtonNormal);
    SetButton(m_pNextButton, m_nCurrentPage + 1 < m_nPageCount ? kSerialButtonNormal : kSerialButtonDisabled);
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::SetPageButtons")
}

void KOrvanSerialNumberHistoryDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::TickWindow(viewport, elapsed);
    // Zero means that no cool-down runs. The exact comparison works because the end of a countdown
    // stores 0.0f itself.
    if (m_fCoolDown == 0.0f) return;
    m_fCoolDown -= float(elapsed);
    // A cool-down that runs out exactly (0.25 s twice) ends too: kept at 0
    // it would never be counted down again and the buttons would stay
    // disabled.
    if (m_fCoolDown <= 0.0f) {
        m_fCoolDown = 0.0f;
        // The buttons are set from the page and count of this moment, so a page that came in
        // during the cool-down is taken into account.
        SetPageButtons();
    }
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::TickWindow")
}

// Shows a page from the cache or requests it. The cool-down starts in both cases, so quick clicks
// on cached pages are slowed as well.
void KOrvanSerialNumberHistoryDlg::C2CSSerialNumberData(int32_t page) {
    K_GUARD_BEGIN
    m_fCoolDown = kPageCoolDown;
    SetButton(m_pPrevButton, kSerialButtonDisabled);
    SetButton(m_pNextButton, kSerialButtonDisabled);
    if (page >= 0 && page < GetCachedPages()) {
        // A cached page lies at the index of its own number, so UpdatePageData does not append
        // here and this reference into the vector stays valid.
        UpdatePageData(m_vecPageCache[size_t(page)]);
        return;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, KOrvanSerialNumberInputDlg::kSerialMainType, kPageCommand);
    // The page number goes out counted from 0, in one byte, followed by three zero bytes.
    message.WriteU8(uint8_t(page));
    message.WriteZeros(3);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::C2CSSerialNumberData")
}

void KOrvanSerialNumberHistoryDlg::OnPageUp() {
    // Page 0 has no page before it, and a request for -1 must not go out.
    K_GUARD_BEGIN
    if (m_nCurrentPage == 0) return;
    C2CSSerialNumberData(m_nCurrentPage - 1);
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::OnPageUp")
}

void KOrvanSerialNumberHistoryDlg::OnPageDown() {
    K_GUARD_BEGIN
    if (m_nCurrentPage >= m_nPageCount) return;
    C2CSSerialNumberData(m_nCurrentPage + 1);
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::OnPageDown")
}

// Keeps the cache without gaps, so that index and page number agree. With pages 0 and 1 cached,
// page 2 is appended, page 1 is overwritten and page 3 is dropped.
void KOrvanSerialNumberHistoryDlg::AddSerialNumberHistory(const SSerialNumberHistoryPage& page) {
    K_GUARD_BEGIN
    const size_t number = page.PageNumber();
    if (number > m_vecPageCache.size()) return;
    if (number == m_vecPageCache.size()) m_vecPageCache.emplace_back();
    m_vecPageCache[number] = page;
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::AddSerialNumberHistory")
}

// The numbers are not padded: month 7 is written as 7, not 07.
KBasicString KOrvanSerialNumberHistoryDlg::DateText(uint16_t year, uint8_t month, uint8_t day) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%d/%d/%d", int32_t(year), int32_t(month), int32_t(day));
    return text;
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::DateText")
}

// Makes the page the current one and rebuilds the list from it. Only the next uncached page is
// added to the cache here; a page already there is shown but not stored again.
void KOrvanSerialNumberHistoryDlg::UpdatePageData(const SSerialNumberHistoryPage& page) {
    K_GUARD_BEGIN
    if (size_t(page.PageNumber()) == m_vecPageCache.size()) AddSerialNumberHistory(page);
    m_nCurrentPage = page.PageNumber();
    // The total is not known, only whether more follows, so the count grows by one page at a time.
    // Page 0 with more to come raises it from 1 to 2, which enables the next button; going back to
    // an earlier page does not lower it.
    if (page.MorePages() && m_nCurrentPage + 1 >= m_nPageCount) m_nPageCount = m_nCurrentPage + 2;
    if (m_pList) {
        m_pList->Reset();
        // Limits the rows to the slots a page has, even if the page given here did not go through
        // Parse.
        const int32_t entries = std::min<int32_t>(page.EntryCount(), SSerialNumberHistoryPage::kEntries);
        for (int32_t i = 0; i < entries; ++i) {
            const SSerialNumberHistoryPage::SEntry entry = page.Entry(i);
            KListItem* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, 0, kRowHeight, 0);
            if (!row) continue;
            // The cells are added in the order of the columns: text, code, date.
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(entry.strText);
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(entry.strCode);
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1))
                cell->SetString(DateText(entry.wYear, entry.byMonth, entry.byDay));
        }
        m_pList->Reposition();
    }
    // Comes after the page and count are updated, because the label and the buttons are made from
    // them.
    UpdatePage();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::UpdatePageData")
}

void KOrvanSerialNumberHistoryDlg::UpdatePage() {
    K_GUARD_BEGIN
    if (m_pPageLabel) {
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kPageText, text);
        KStringStream label;
        // Pages are counted from 0 inside and from 1 on screen, so page 0 is shown as 1. Without
        // the string table the number stands alone.
        label << text << (m_nCurrentPage + 1);
        m_pPageLabel->SetStaticText(label, 0);
    }
    // While a page request's cool-down runs, its tick sets the buttons.
    if (m_fCoolDown == 0.0f) SetPageButtons();
    K_GUARD_END(u"KOrvanSerialNumberHistoryDlg::UpdatePage")
}
