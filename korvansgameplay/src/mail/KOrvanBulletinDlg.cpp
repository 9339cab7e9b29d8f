// KOrvanBulletinDlg: the full bulletin writing window.
#include "mail/KOrvanBulletinDlg.h"

#include <algorithm>
#include <string>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "mail/BulletinManager.h"
#include "mail/BulletinWriting.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBulletinDlg, KDialogBase, 0)

using namespace bulletin_writing;

namespace {

constexpr uint16_t kGMBroadcastKind = 520;

KBasicString BulletinText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Copies the cells into the form that the GM command and the broadcast window take. The colour is
// packed with alpha in the lowest byte, then red, green and blue, so opaque red (a 255, r 255)
// becomes 0x0000FFFF.
KVector<SGMTextCell> GMCells(const KVector<SColorTextChar>& cells) {
    KVector<SGMTextCell> gm;
    for (const SColorTextChar& c : cells) {
        SGMTextCell cell;
        cell.byAttribute = c.m_byBlink;
        cell.wChar = uint16_t(c.m_wChar);
        cell.fWidth = c.m_fWidth;
        cell.dwColor = uint32_t(c.m_Color.a) | uint32_t(c.m_Color.r) << 8 | uint32_t(c.m_Color.g) << 16 |
                       uint32_t(c.m_Color.b) << 24;
        gm.PushBack(cell);
    }
    return gm;
}

// The shown length is held at the limit: a length of 200 with a limit of 128 reads "128 / 128".
// The text is plain ASCII digits and signs, so widening it char by char to UTF-16 is exact.
KBasicString Counter(int32_t length, int32_t limit) {
    const std::string text = std::to_string(std::min(length, limit)) + " / " + std::to_string(limit);
    return KBasicString(std::u16string(text.begin(), text.end()).c_str());
}

}  // namespace

KOrvanBulletinDlg::~KOrvanBulletinDlg() noexcept(false) = default;

void KOrvanBulletinDlg::class_PropertiesSetup() {}

KOrvanBulletinDlg* KOrvanBulletinDlg::Find() {
    return KWindowManager::Find<KOrvanBulletinDlg>(kKind);
}

// Binds children 0 to 4 as buttons, 5 as the editor and 6 to 8 as combo boxes. A child that is
// missing or of another type stays null, and the code that uses it skips it.
void KOrvanBulletinDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    for (int32_t i = 0; i < 5 && i < n; ++i) m_pButton[i] = dynamic_cast<KButtonBase*>(m_vecChild[i]);
    m_pInput = n > 5 ? dynamic_cast<KOrvanRichEditorInput*>(m_vecChild[5]) : nullptr;
    for (int32_t i = 0; i < 3; ++i) {
        m_pCombo[i] = n > 6 + i ? dynamic_cast<KComboBox*>(m_vecChild[6 + i]) : nullptr;
        // Numbers the combos 0 to 2, the same numbers that OnCommand switches on to choose colour,
        // blink or brightness.
        if (m_pCombo[i]) m_pCombo[i]->m_nIndicator = i;
    }
    // The order here must follow the order of the buttons in the layout: entry i becomes the click
    // action of child i. Button 4, the preview, is also addressed by its index elsewhere in this
    // class.
    void (KOrvanBulletinDlg::*actions[5])() = {&KOrvanBulletinDlg::OnBtnSend, &KOrvanBulletinDlg::OnBtnCancel,
                                               &KOrvanBulletinDlg::OnBtnSaveText, &KOrvanBulletinDlg::OnBtnLoadText,
                                               &KOrvanBulletinDlg::OnBtnPreview};
    for (int32_t i = 0; i < 5; ++i) {
        if (!m_pButton[i]) continue;
        auto action = actions[i];
        // The action is captured by value because the table is a local that is gone when a click
        // arrives.
        m_pButton[i]->m_pfnClickHandler = [this, action](const KPoint&, const KPoint&, int32_t) { (this->*action)(); };
    }
    // Comes after the binding, since it clears the editor, resets the combos and sets the preview
    // button through those pointers.
    ResetData();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanBulletinDlg::InitWindow")
}

// The editor is emptied before the base takes the window down, while the child is still there to
// be used.
void KOrvanBulletinDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pInput) m_pInput->ClearContent();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanBulletinDlg::Destroy")
}

// Keeps the text and its pixel width together, so that RenderOverCache can right-align it without
// measuring on each draw. Anything that changes the text has to go through here, or the width no
// longer fits it.
void KOrvanBulletinDlg::SetCounter(int32_t length) {
    K_GUARD_BEGIN
    m_strCounter = Counter(length, kCounterLimit);
    m_byCounterWidth =
        g_KRenderInterface ? uint8_t(g_KRenderInterface->CalcTextWidth(m_strCounter.c_str(), 14, 0)) : uint8_t(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBulletinDlg::SetCounter")
}

// Returns the window to an ordinary, empty bulletin with no key, no preview running and the
// preview button usable. It also wipes the key and the send kind, so callers that still need those
// must use them first.
void KOrvanBulletinDlg::ResetData() {
    K_GUARD_BEGIN
    m_dwBulletinKey = 0xFFFFFFFFu;
    if (m_pInput) m_pInput->ClearContent();
    for (KComboBox* combo : m_pCombo)
        if (combo) combo->SetCurSel(0, 1);
    SetCounter(0);
    m_bPreviewLock = 0;
    m_dPreviewTime = 0.0;
    if (CBulletinManager::Exists()) CBulletinManager::Instance()->SetPreview(0);
    if (m_pButton[4]) m_pButton[4]->SetButtonDefaultState(eButtonState_Normal);
    // The caption is put back if one of the two modes was on, so this test has to come before the
    // flags are cleared below.
    if (m_bGMMode || m_nSendTypeFlag) SetStaticText(BulletinText(16010), 0);
    m_bGMMode = 0;
    m_nSendTypeFlag = 0;
    K_GUARD_END(u"KOrvanBulletinDlg::ResetData")
}

// The flag set here sends the text down the GM path in OnBtnSend and OnBtnPreview. It lasts until
// the next ResetData, which also restores the caption.
void KOrvanBulletinDlg::SetGMMode(int32_t on) {
    K_GUARD_BEGIN
    m_bGMMode = on ? 1 : 0;
    SetStaticText(BulletinText(16011), 0);
    if (m_pInput) m_pInput->SetDefaultContent(BulletinText(16602));
    K_GUARD_END(u"KOrvanBulletinDlg::SetGMMode")
}

int KOrvanBulletinDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Every opening starts clean: the server's answer writes its key and
        // kind-3 flag, and "!Broadcast" its GM mode, after the show, so a mode
        // left from a window hidden some other way never reaches the next text.
        ResetData();
    }
    return result;
    K_GUARD_END(u"KOrvanBulletinDlg::OnShowWindow")
}

// Handles two notices, a combo choice and the editor's new length, and returns 1 for them.
// Anything else returns 0, as does a combo choice when there is no editor to apply it to.
int KOrvanBulletinDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == KComboBox::kSelChangeCommand) {
        // One parameter carries both numbers, the combo in the high 16 bits and the entry in the
        // low ones: 0x00020003 is entry 3 of combo 2.
        const int32_t combo = int32_t((uint32_t(param) >> 16) & 0xFFFF);
        const int32_t entry = int32_t(uint32_t(param) & 0xFFFF);
        if (!m_pInput) return 0;
        switch (combo) {
        case 0: m_pInput->SetColorToSelectedWords(ToColour(ColourOfEntry(entry))); break;
        // Blink and brightness translate their entry through the same BlinkOfEntry; the combo
        // number alone decides which property of the selected words is set.
        case 1: m_pInput->SetBlinkToSelectedWords(uint8_t(BlinkOfEntry(entry))); break;
        case 2: m_pInput->SetBrightnessToSelectedWords(BlinkOfEntry(entry)); break;
        default: break;
        }
        return 1;
    }
    if (command == KRichEditorInput::kNotifyLength) {
        SetCounter(int32_t(param));
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanBulletinDlg::OnCommand")
}

// The lock, the time and the button are the same three that OnBtnPreview hands to ShowPreview, so
// the preview that starts there is followed here on each tick.
void KOrvanBulletinDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    TickPreview(elapsed, m_bPreviewLock, m_dPreviewTime, m_pButton[4]);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanBulletinDlg::TickWindow")
}

// The cancel message carries the bulletin key, so it must go out before ResetData overwrites the
// key.
void KOrvanBulletinDlg::OnCancel() {
    K_GUARD_BEGIN
    SendCancel(int32_t(m_dwBulletinKey));
    ResetData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBulletinDlg::OnCancel")
}

// Takes the text out of the editor as cells and sends it either as a GM command or as a bulletin.
// When TakeCells refuses, the window stays open and nothing is reset, so the player can go on
// editing.
void KOrvanBulletinDlg::OnBtnSend() {
    K_GUARD_BEGIN
    KVector<SColorTextChar> cells;
    if (!TakeCells(m_pInput, !m_bGMMode, cells)) return;
    const int32_t n = cells.Count();
    if (m_bGMMode) {
        // The GM text gets one extra closing cell, white and 16 wide, which the ordinary bulletin
        // does not have.
        SColorTextChar end;
        end.m_fWidth = 16.0f;
        end.m_Color = KColor(255, 255, 255, 255);
        cells.PushBack(end);
        if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SGMCmd(3, GMCells(cells), 2);
        ResetData();
        ShowWindow(eShow_Hide, 0);
        return;
    }
    KBasicString linkText;
    const uint8_t linkPosition = ComposeLink(m_pInput, n, linkText);
    // The kind is 3 when the send type flag is set and 1 otherwise. This line reads the flag and
    // the key, both of which ResetData clears on the next one.
    SendBulletin(m_nSendTypeFlag ? 3 : 1, int32_t(m_dwBulletinKey), cells, linkPosition, linkText);
    ResetData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBulletinDlg::OnBtnSend")
}

// Builds the same cells and link as sending does, but neither resets nor hides the window, so the
// text can still be changed afterwards.
void KOrvanBulletinDlg::OnBtnPreview() {
    K_GUARD_BEGIN
    KVector<SColorTextChar> cells;
    if (!TakeCells(m_pInput, !m_bGMMode, cells)) return;
    const int32_t n = cells.Count();
    KBasicString linkText;
    const uint8_t linkPosition = ComposeLink(m_pInput, cells.Count(), linkText);
    const std::vector<uint8_t> record = PreviewRecord(cells, linkPosition, linkText);
    if (record.empty()) return;
    // In GM mode the text is shown in the broadcast window. If that window is not found, control
    // falls through to the ordinary preview below.
    if (m_bGMMode && KWindowManager::Exists()) {
        if (auto* broadcast = KWindowManager::Instance()->FindDialog<KOrvanGMBroadcastDlg>(kGMBroadcastKind)) {
            broadcast->ShowWindow(eShow_Show, 0);
            broadcast->AddMessage(GMCells(cells), n, 1, 0);
            return;
        }
    }
    ShowPreview(record, m_bPreviewLock, m_dPreviewTime, m_pButton[4]);
    K_GUARD_END(u"KOrvanBulletinDlg::OnBtnPreview")
}

// Writes the text as UTF-16 little-endian: the byte order mark FF FE, then the low and high byte
// of each unit, then one zero unit. The letter A (0x0041) becomes the bytes 41 00.
void KOrvanBulletinDlg::OnBtnSaveText() {
    K_GUARD_BEGIN
    if (!m_pInput) return;
    KBasicString text;
    m_pInput->GetTextParsedContent(text);
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (int32_t i = 0; i < text.Length(); ++i) {
        bytes.push_back(uint8_t(text.c_str()[i]));
        bytes.push_back(uint8_t(text.c_str()[i] >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    WriteWhole(TextFilePath(u"BulletinText.txt"), bytes);
    K_GUARD_END(u"KOrvanBulletinDlg::OnBtnSaveText")
}

void KOrvanBulletinDlg::OnBtnLoadText() {
    K_GUARD_BEGIN
    if (!m_pInput) return;
    std::vector<std::u16string> lines;
    // The file is read before the editor is cleared, so a failed read leaves what the player has
    // typed.
    if (!ReadLines(TextFilePath(u"BulletinText.txt"), 127, lines)) return;
    m_pInput->ClearContent();
    // Each line as if typed, then Enter.
    for (const std::u16string& line : lines) {
        // An empty line sends just the Enter, which keeps blank lines in the loaded text.
        if (!line.empty()) m_pInput->OnChar(line.c_str());
        m_pInput->OnChar(u"\r");
    }
    K_GUARD_END(u"KOrvanBulletinDlg::OnBtnLoadText")
}

void KOrvanBulletinDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanBulletinDlg::RenderWindow")
}

// The counter, white at size 14, right-aligned at x 407, y 132 of the
// window: live over the cached back picture and under the children.
void KOrvanBulletinDlg::RenderOverCache(const KPoint& abs, int32_t) {
    K_GUARD_BEGIN
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KColor white{255, 255, 255, 255};
        // Subtracting the stored width puts the right edge at 407 whatever the text: a counter 40
        // wide starts at x 367.
        renderer->DrawText(abs.x + 407 - m_byCounterWidth, abs.y + 132, m_strCounter.c_str(), &white, int32_t(0), 0, 14);
    }
    K_GUARD_END(u"KOrvanBulletinDlg::RenderOverCache")
}
