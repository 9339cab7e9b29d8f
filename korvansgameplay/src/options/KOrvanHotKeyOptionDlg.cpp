/*
 * Runs the dialog in which a player rebinds commands to keys. A fixed table of command groups is
 * expanded into a flat row list, of which kFieldCount rows are shown from the scroll position on.
 * A key pressed while the dialog waits changes that list and is queued in m_vecPending; the input
 * mapper learns of it on OK, while Cancel puts back the last confirmed copy of the list. Resetting
 * to the defaults goes through a question box and changes the mapper at once.
 */
#include "options/KOrvanHotKeyOptionDlg.h"

#include <algorithm>
#include <cstring>

#include <tinyxml.h>

#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "options/KOrvansInputMapper.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "skills/KOrvanShortcutDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "options/KOrvanHotKeyEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanHotKeyOptionDlg, KDialogBase, 0)

void KOrvanHotKeyOptionDlg::class_PropertiesSetup() {}

namespace {
using Dlg = KOrvanHotKeyOptionDlg;

// A run of commands with consecutive ids and labels: first command, count,
// first label id (0: the label is the format id formatted with 1..count),
// format id, or a picture-name run.
struct SHotKeyRun {
    uint16_t command;
    uint16_t count;
    uint32_t label;     // first label id (consecutive), or the format id
    // With this set, one label id serves the whole run: {1, 10, 16161, true, false} shows text
    // 16161 filled with 1 for command 1 and with 10 for command 10. Otherwise the id steps along,
    // so {23, 4, 16164, false, false} pairs commands 23 to 26 with labels 16164 to 16167.
    bool formatted;     // the label id is a format taking the row's number
    bool petGuildOnly;  // shown only with ENABLEPETGUILDFUNCBTN
};
// A titled block of the list. Empty runs are a signal to InitHotKeyData, which then fills the
// block with the team-sign picture rows.
struct SHotKeyGroup {
    uint32_t title;
    std::vector<SHotKeyRun> runs;
};

// The table is built on the first call and shared by later ones. Rows appear in the order written
// here, not by command id, so 106 and 107 can stand between 52 and 53. Each id should occur once,
// because UpdateKeySettings finds rows by command.
const std::vector<SHotKeyGroup>& HotKeyGroups() {
    static const std::vector<SHotKeyGroup> groups = {
        {16158, {{1, 10, 16161, true, false}, {11, 10, 16789, true, false}, {21, 2, 16162, false, false},
                 {23, 4, 16164, false, false}, {27, 1, 16290, false, false}, {28, 1, 16291, false, false}}},
        {16704, {{72, 4, 16705, false, false}}},
        {16168, {{29, 4, 16169, false, false}, {34, 5, 16173, false, false}}},
        {16188, {{50, 3, 16189, false, false}, {106, 1, 22001, false, true}, {107, 1, 22002, false, true},
                 {53, 4, 16192, false, false}, {57, 1, 14235, false, false}, {58, 1, 16196, false, false},
                 {59, 2, 16197, false, false}, {61, 1, 16204, false, false}, {62, 2, 16268, false, false},
                 {64, 2, 16719, false, false}}},
        {16709, {{76, 6, 16710, false, false}, {92, 1, 16716, false, false}}},
        {16178, {{39, 9, 16179, false, false}}},
        {16199, {{66, 4, 16200, false, false}, {71, 1, 16205, false, false}}},
        {16277, {}},  // the team signs: picture rows
        {22031, {{108, 12, 22013, false, false}, {120, 6, 22025, false, false}}},
    };
    return groups;
}

constexpr uint16_t kHotKeyTeamSignFirst = 82;  // TEAMSIGN1 .. TEAMSIGN9, then TEAMSIGN0 (91)
constexpr uint16_t kHotKeyTeamSignLast = 91;
constexpr int32_t kHotKeyDefaultRowHeight = 25;
constexpr int32_t kHotKeyTextSize = 14;
constexpr int32_t kHotKeyLabelX = 161;
constexpr int32_t kHotKeyTitleX = 286;

KBasicString HotKeyString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

CInputMapper* HotKeyMapper() { return CInputManager::Instance()->GetInputMapper(); }

void HotKeyLog(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, value);
}

// Treats x as the middle of the text, not its left edge: a text 60 wide at x 161 starts at 161 -
// 30 = 131.
void HotKeyCentredText(int32_t x, int32_t y, const KBasicString& text) {
    if (text.IsEmpty() || !g_KRenderInterface) return;
    const int32_t width = int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kHotKeyTextSize, 0));
    const KColor white(255, 255, 255, 255);
    g_KRenderInterface->DrawText(x - width / 2, y, text.c_str(), &white, int32_t(0), 1, kHotKeyTextSize);
}
}  // namespace

bool KOrvanHotKeyOptionDlg::IsSwallowedKey(uint8_t key) {
    K_GUARD_BEGIN
    static constexpr uint8_t kSwallowed[] = {1, 14, 42, 54, 29, 157, 56, 184, 57, 58, 183, 219, 220, 221, 222, 223, 227};
    return std::find(std::begin(kSwallowed), std::end(kSwallowed), key) != std::end(kSwallowed);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::IsSwallowedKey")
}

// Splits a combination into a key name, looked up by the low byte, and modifier bits, which put
// CTRL+, ALT+ and SHIFT+ in front in that fixed order. A code of 0x6000 plus the key byte reads
// CTRL+SHIFT+ and the name. On false the caller's text is left as it was.
bool KOrvanHotKeyOptionDlg::KeyDisplayText(uint16_t key, KBasicString& text) {
    K_GUARD_BEGIN
    CInputMapper* mapper = HotKeyMapper();
    KBasicString name;
    if (!mapper || !mapper->GetStrByKey(key & 0xFF, name) || name.IsEmpty()) return false;
    std::u16string out;
    if (key & 0x2000) out += u"CTRL+";
    if (key & 0x1000) out += u"ALT+";
    if (key & 0x4000) out += u"SHIFT+";
    out += name.c_str();
    text = KBasicString(out.c_str());
    return true;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::KeyDisplayText")
}

// The row list is built while the layout is read, if the element carries a non-zero
// InitHotKeyData. InitWindow takes the scroll range from that list, so it has to be filled by
// then.
int KOrvanHotKeyOptionDlg::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KDialogBase::XMLSetProperties(element);
    int32_t build = 0;
    if (element && LayoutReadInt(element, "InitHotKeyData", build) && build) InitHotKeyData();
    return result;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::XMLSetProperties")
}

// Builds the list afresh from the table and the mapper's present keys. Each group becomes a title,
// a header, its command rows and a blank row; the second group, with four commands, takes 1 + 1 +
// 4 + 1 = 7 rows. m_vecPending is not touched here, so OnDefaultConfirm empties it before calling.
void KOrvanHotKeyOptionDlg::InitHotKeyData() {
    K_GUARD_BEGIN
    m_vecShown.clear();
    m_vecConfirmed.clear();
    CInputMapper* mapper = HotKeyMapper();
    const bool petGuild = CSysFunctionManager::IsSwitchOn(FO_ENABLEPETGUILDFUNCBTN);
    auto commandRow = [&](uint8_t kind, uint8_t group, uint16_t command, const KBasicString& label) {
        SEntry entry;
        entry.m_byKind = kind;
        entry.m_byGroup = group;
        entry.m_wCommand = command;
        entry.m_strLabel = label;
        if (mapper) {
            uint16_t key = 0;
            if (mapper->GetKeyByCmd(command, key)) entry.m_wKey = key;
            mapper->GetStrByCmd(command, entry.m_strKeyText);
        }
        m_vecShown.push_back(entry);
    };
    uint8_t group = 0;
    for (const SHotKeyGroup& g : HotKeyGroups()) {
        ++group;
        SEntry title;
        title.m_byKind = eTitle;
        title.m_byGroup = group;
        title.m_strLabel = HotKeyString(g.title);
        m_vecShown.push_back(title);
        SEntry header;
        header.m_byKind = eHeader;
        header.m_byGroup = group;
        header.m_strLabel = HotKeyString(kHeaderText1);
        header.m_strKeyText = HotKeyString(kHeaderText2);
        m_vecShown.push_back(header);
        for (const SHotKeyRun& run : g.runs) {
            if (run.petGuildOnly && !petGuild) continue;
            for (uint16_t i = 0; i < run.count; ++i) {
                KBasicString label;
                if (run.formatted) {
                    const KBasicString format = HotKeyString(run.label);
                    label.sprintf(format.c_str(), int32_t(i + 1));  // the checked formatter: a data format
                } else {
                    label = HotKeyString(run.label + i);
                }
                commandRow(eCommandText, group, uint16_t(run.command + i), label);
            }
        }
        if (g.runs.empty())
            for (uint16_t command = kHotKeyTeamSignFirst; command <= kHotKeyTeamSignLast; ++command) {
                KBasicString picture;
                // The last sign is numbered 0 and the others count from 1: command 82 gives
                // MINIMAP02.POINT11, 90 gives MINIMAP02.POINT19 and 91 gives MINIMAP02.POINT10.
                picture.sprintf(u"MINIMAP02.POINT1%d", command == kHotKeyTeamSignLast ? 0 : command - kHotKeyTeamSignFirst + 1);
                // For a picture row the label holds the picture's name, which RenderWindow hands
                // to DrawTile instead of drawing it as text.
                commandRow(eCommandPicture, group, command, picture);
            }
        SEntry blank;
        blank.m_byKind = eBlank;
        blank.m_byGroup = group;
        m_vecShown.push_back(blank);
    }
    m_vecConfirmed = m_vecShown;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::InitHotKeyData")
}

int32_t KOrvanHotKeyOptionDlg::RowHeight() const {
    K_GUARD_BEGIN
    return m_apRowBack[1] && m_apRowBack[1]->m_nHeight > 0 ? m_apRowBack[1]->m_nHeight : kHotKeyDefaultRowHeight;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::RowHeight")
}

// This is the highest index the first visible row may have: kFieldCount + 5 rows give 5, and
// kFieldCount or fewer give 0. The size is made signed before the subtraction, as an unsigned one
// would wrap for a short list.
int32_t KOrvanHotKeyOptionDlg::ScrollRange() const {
    K_GUARD_BEGIN
    return std::max<int32_t>(0, int32_t(m_vecShown.size()) - kFieldCount);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::ScrollRange")
}

// Binds layout children to members by their fixed position in m_vecChild, wires two buttons and
// shows the first rows. A child that is missing or of the wrong class is logged and left null, so
// the other methods test these pointers before use.
void KOrvanHotKeyOptionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t index, KRuntimeClass* kind) -> KWindowBase* {
        KWindowBase* window = index < m_vecChild.Count() ? m_vecChild[index] : nullptr;
        // This class test is what makes the static_casts below valid. A null kind skips it, as for
        // the row pictures, which stay plain windows.
        if (window && (!kind || window->IsKindOf(kind))) return window;
        HotKeyLog(u"KOrvanHotKeyOptionDlg::InitWindow() layout child %d missing or of another class\n", index);
        return nullptr;
    };
    m_pDefaultButton = static_cast<KButtonBase*>(child(1, KRUNTIME_CLASS(KButtonBase)));
    m_pOKButton = static_cast<KButtonBase*>(child(2, KRUNTIME_CLASS(KButtonBase)));
    m_pCancelButton = static_cast<KButtonBase*>(child(3, KRUNTIME_CLASS(KButtonBase)));
    m_pCancelInputButton = static_cast<KButtonBase*>(child(4, KRUNTIME_CLASS(KButtonBase)));
    for (int32_t i = 0; i < kFieldCount; ++i)
        m_apField[i] = static_cast<KOrvanHotKeyEdit*>(child(kFirstField + i, KRUNTIME_CLASS(KOrvanHotKeyEdit)));
    m_pScrollBar = static_cast<KScrollBarBase*>(child(25, KRUNTIME_CLASS(KScrollBarBase)));
    for (int32_t i = 0; i < 3; ++i) {
        m_apRowBack[i] = child(26 + i, nullptr);
        if (m_apRowBack[i]) m_apRowBack[i]->ShowWindow(eShow_Hide, 0);  // drawn per row, not as children
    }
    if (m_pDefaultButton)
        m_pDefaultButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDefault(); };
    if (m_pCancelInputButton) {
        m_pCancelInputButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel2(); };
        m_pCancelInputButton->ShowWindow(eShow_Hide, 0);
        m_pCancelInputButton->SetEnable(0);
    }
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(ScrollRange());
        m_pScrollBar->SetViewRange(kFieldCount);
        m_pScrollBar->m_nPage = kPageStep;
    }
    m_nScrollPos = 0;
    OnScrollBarNotify(0, m_pScrollBar);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::InitWindow")
}

void KOrvanHotKeyOptionDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecShown.clear();
    m_vecConfirmed.clear();
    m_vecPending.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::Destroy")
}

// Lays the fixed set of edit fields over the rows in view: field n belongs to row m_nScrollPos +
// n. All fields are hidden first, so those over titles, headers and blanks or past the end of the
// list stay hidden. A hidden field keeps its old m_wCommandID.
void KOrvanHotKeyOptionDlg::UpdateScrollBar() {
    K_GUARD_BEGIN
    for (KOrvanHotKeyEdit* field : m_apField)
        if (field) field->ShowWindow(eShow_Hide, 0);
    for (int32_t row = 0; row < kFieldCount; ++row) {
        const size_t index = size_t(m_nScrollPos) + size_t(row);
        if (m_nScrollPos < 0 || index >= m_vecShown.size()) break;
        const SEntry& entry = m_vecShown[index];
        KOrvanHotKeyEdit* field = m_apField[row];
        if (!field || (entry.m_byKind != eCommandText && entry.m_byKind != eCommandPicture)) continue;
        field->m_wCommandID = entry.m_wCommand;
        field->SetWindowText(entry.m_strKeyText, 0);
        field->m_bWaiting = 0;
        field->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::UpdateScrollBar")
}

// Takes the position from the bar when there is one and from the argument otherwise. It is refused
// while a key is awaited, because UpdateScrollBar would clear the field's waiting mark and could
// give the field to another command.
void KOrvanHotKeyOptionDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (m_bWaiting) return;
    if (sender && sender != m_pScrollBar) {
        HotKeyLog(u"KOrvanHotKeyOptionDlg::OnScrollBarNotify() unknown sender of kind %d\n", sender->GetWindowKind());
        return;
    }
    m_nScrollPos = std::clamp(m_pScrollBar ? m_pScrollBar->GetPosition() : position, 0, ScrollRange());
    UpdateScrollBar();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnScrollBarNotify")
}

int KOrvanHotKeyOptionDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_bWaiting || delta == 0 || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, ScrollRange()) : std::max(position - 1, 0));
    OnScrollBarNotify(m_pScrollBar->GetPosition(), m_pScrollBar);
    return 1;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnMouseWheel")
}

int KOrvanHotKeyOptionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == kAwaitCommand) {
        // The awaited command is 16 bits wide, so a larger id would be cut down to another one:
        // 65537 would become 1. A refused id leaves the former one in place.
        if (param < 0 || param > 0xFFFF) {
            HotKeyLog(u"KOrvanHotKeyOptionDlg::OnCommand() command id %d out of range\n", int32_t(param));
            return 0;
        }
        m_wAwaitedCommand = uint16_t(param);
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnCommand")
}

// Switches waiting for a key on or off. Key capture, buttons and focus change together here, so
// the methods that end the wait all call SetInput(0). While waiting, the button that ends the wait
// takes the place of Cancel.
void KOrvanHotKeyOptionDlg::SetInput(int32_t on) {
    K_GUARD_BEGIN
    m_bWaiting = on ? 1 : 0;
    CInputManager::Instance()->SetKeyCapture(m_bWaiting);
    const uint8_t buttonState = on ? eButtonState_Disabled : eButtonState_Normal;
    if (m_pOKButton) m_pOKButton->SetButtonDefaultState(buttonState);
    if (m_pDefaultButton) m_pDefaultButton->SetButtonDefaultState(buttonState);
    if (m_pCancelButton) {
        m_pCancelButton->SetEnable(on ? 0 : 1);
        m_pCancelButton->ShowWindow(on ? eShow_Hide : eShow_Show, 0);
    }
    if (m_pCancelInputButton) {
        m_pCancelInputButton->SetEnable(on ? 1 : 0);
        m_pCancelInputButton->ShowWindow(on ? eShow_Show : eShow_Hide, 0);
    }
    if (on) ObtainFocus();
    else ReleaseFocus();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::SetInput")
}

// Answers 0 when no key is awaited and 1 when the key was used up. A swallowed or nameless key is
// used up too, but the wait goes on; a usable one goes to UpdateKeySettings, which ends it.
int KOrvanHotKeyOptionDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (!m_bWaiting) return 0;
    if (IsSwallowedKey(key)) return 1;
    // Changed before the combination is made, so both Enter keys give the same code and clash with
    // each other in UpdateKeySettings.
    if (key == 0x9C) key = 0x1C;  // the numeric pad's Enter is Enter
    const uint16_t code = CInputMapper::MakeKeyCombination(key);
    KBasicString text;
    if (!KeyDisplayText(code, text)) return 1;  // a key without a name cannot be saved: swallowed
    UpdateKeySettings(m_wAwaitedCommand, code, text);
    return 1;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnKey")
}

// Gives the key to the command in the shown list and takes it from another command that holds it.
// If command 5 holds the key and command 12 is awaited, row 5 loses key and text, row 12 receives
// them, and one change is queued with 12 as its command and 5 as the taken one. The mapper is not
// told until OnOK.
void KOrvanHotKeyOptionDlg::UpdateKeySettings(uint16_t command, uint16_t key, const KBasicString& text) {
    K_GUARD_BEGIN
    SChange change;
    change.m_wCommand = command;
    change.m_wNewKey = key;
    change.m_strNewText = text;
    for (SEntry& entry : m_vecShown) {
        if (entry.m_byKind != eCommandText && entry.m_byKind != eCommandPicture) continue;
        if (entry.m_wKey == key && entry.m_wCommand != command) {
            KBasicString notice = entry.m_strLabel;
            notice += HotKeyString(kTakenText);
            if (KWindowManager::Exists())
                KWindowManager::Instance()->MessageBox(&notice, 2, nullptr, nullptr, 6, 6, 1, 0, 0, 1, nullptr, 0,
                                                       0.0f, 0, 1, 1);
            change.m_wTakenCommand = entry.m_wCommand;
            change.m_wTakenKey = entry.m_wKey;
            change.m_strTakenText = entry.m_strKeyText;
            entry.m_wKey = 0;
            entry.m_strKeyText = KBasicString();
            // Only a visible field needs clearing. A hidden one may still carry this id from an
            // earlier scroll position, and UpdateScrollBar sets its text anew before showing it.
            for (KOrvanHotKeyEdit* field : m_apField)
                if (field && field->m_wCommandID == entry.m_wCommand && !field->IsHidden()) {
                    field->SetWindowText(KBasicString(), 0);
                    field->m_bWaiting = 0;
                }
        } else if (entry.m_wCommand == command) {
            // The old key is recorded before it is overwritten. Pressing the key the command
            // already has also ends here, with old and new key equal and no notice.
            change.m_wOldKey = entry.m_wKey;
            change.m_strOldText = entry.m_strKeyText;
            entry.m_wKey = key;
            entry.m_strKeyText = text;
        }
    }
    for (KOrvanHotKeyEdit* field : m_apField)
        if (field && field->m_wCommandID == command) {
            field->SetWindowText(text, 0);
            field->m_bWaiting = 0;
        }
    m_vecPending.push_back(change);
    SetInput(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::UpdateKeySettings")
}

void KOrvanHotKeyOptionDlg::OnCancel2() {
    K_GUARD_BEGIN
    if (m_pCancelInputButton) m_pCancelInputButton->OnLeaveWindow();
    for (KOrvanHotKeyEdit* field : m_apField)
        if (field && field->m_wCommandID == m_wAwaitedCommand) field->m_bWaiting = 0;
    SetInput(0);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnCancel2")
}

void KOrvanHotKeyOptionDlg::SaveSetting() {
    K_GUARD_BEGIN
    if (CInputMapper* mapper = HotKeyMapper()) mapper->SaveMapping();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::SaveSetting")
}

namespace {
// The shortcut bar's key labels follow the mapping just saved.
void RefreshShortcutBarKeys() {
    if (KOrvanShortcutDlg* bar = KOrvanShortcutDlg::Find()) bar->RefreshShortcutStr();
}
}  // namespace

// Sends the queued changes in the order they were made, so for a command changed twice the later
// key is sent last. This comes before the window is hidden, since OnShowWindow empties
// m_vecPending on hiding. The shortcut bar is refreshed at the end, once the command texts are
// rebuilt and the mapping is saved.
void KOrvanHotKeyOptionDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_bWaiting) return;
    CInputMapper* mapper = HotKeyMapper();
    if (mapper) {
        for (const SChange& change : m_vecPending) mapper->UpdateKeyMapping(change.m_wCommand, change.m_wNewKey);
        mapper->CreateCmdToStrMap();  // the shortcut bar's and this list's texts
    }
    m_vecConfirmed = m_vecShown;
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    m_vecPending.clear();
    SaveSetting();
    RefreshShortcutBarKeys();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnOK")
}

// Drops the unconfirmed edits from the list. Nothing has to be undone in the mapper, as edits
// reach it only through OnOK.
void KOrvanHotKeyOptionDlg::ResetHotKeyData() {
    K_GUARD_BEGIN
    m_vecShown = m_vecConfirmed;
    UpdateScrollBar();
    SetInput(0);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::ResetHotKeyData")
}

void KOrvanHotKeyOptionDlg::OnCancel() {
    K_GUARD_BEGIN
    ResetHotKeyData();
    if (m_pCancelButton) m_pCancelButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    m_vecPending.clear();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnCancel")
}

// Only asks the question; the reset itself is done in OnDefaultConfirm. The pending mark set here
// is cleared in MessageDlgCallBack whatever the answer.
void KOrvanHotKeyOptionDlg::OnDefault() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (player.IsMessageBoxEngaged()) return;
    player.SetMessageBoxPending(1);
    // The box keeps a copy of the window's address as its user data and
    // hands it back to MessageDlgCallBack with the answer.
    const KOrvanHotKeyOptionDlg* self = this;
    // Passing &self with the size of a pointer hands over the pointer's bytes, not the dialog's
    // contents.
    KOrvansWindowManager::MessageBox(kDefaultQuestionText, nullptr, nullptr, 0, 24, this,
                                     &KOrvanHotKeyOptionDlg::MessageDlgCallBack, 4, 4, 1, 0, 0, 1, &self,
                                     int32_t(sizeof(self)), 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnDefault")
}

// Answer 8 carries out the reset, 16 ends without a change, and others are logged and otherwise
// ignored.
void KOrvanHotKeyOptionDlg::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // The window is the question's user data; a caller without it names the
    // window as the owner.
    auto* dialog = static_cast<KOrvanHotKeyOptionDlg*>(owner);
    // Copied bytewise, so the data needs no particular alignment. With data of another size the
    // owner is used instead.
    if (data && size == int32_t(sizeof(dialog))) std::memcpy(&dialog, data, sizeof(dialog));
    if (answer == 8) {
        if (dialog) dialog->OnDefaultConfirm();
        return;
    }
    if (answer != 16)
        HotKeyLog(u"KOrvanHotKeyOptionDlg::MessageDlgCallBack() unexpected answer %d ignored\n", answer);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::MessageDlgCallBack")
}

// The order matters: the mapper's key and text maps are rebuilt after the reset, and then
// InitHotKeyData reads the rows from the mapper. The result is saved at once and becomes the
// confirmed list too, so a later Cancel does not bring the former keys back.
void KOrvanHotKeyOptionDlg::OnDefaultConfirm() {
    K_GUARD_BEGIN
    if (CInputMapper* mapper = HotKeyMapper()) {
        mapper->ResetDefaultMapping();
        mapper->CreateCmdToKeyMap();
        mapper->CreateCmdToStrMap();
    }
    m_vecPending.clear();
    InitHotKeyData();
    if (m_pScrollBar) m_pScrollBar->SetRange(ScrollRange());
    UpdateScrollBar();
    SetInput(0);
    SaveSetting();
    RefreshShortcutBarKeys();
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnDefaultConfirm")
}

int KOrvanHotKeyOptionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        m_vecPending.clear();
    }
    return result;
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::OnShowWindow")
}

// Draws from back to front: the dialog's picture, then a picture and the texts of each row in
// view, then what KWindowBase renders. The key texts of command rows are not drawn here;
// UpdateScrollBar has put them into the edit fields.
void KOrvanHotKeyOptionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KColor white(255, 255, 255, 255);
    const int32_t left = origin.x + m_nX;
    const int32_t top = origin.y + m_nY;
    // A dialog has no parent, so the back picture is not moved by its own
    // offset: it is drawn where the dialog stands, under its rows and fields.
    DrawCacheBackPic(float(left), float(top), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    const int32_t rowHeight = RowHeight();
    // The middle of the first field, so the header text lines up with the keys below it: a field
    // at 250 and 80 wide gives left + 290.
    const int32_t keyColumn =
        m_apField[0] ? left + m_apField[0]->m_nX + m_apField[0]->m_nWidth / 2 : left + kHotKeyTitleX;
    for (int32_t row = 0; row < kFieldCount; ++row) {
        const size_t index = size_t(m_nScrollPos) + size_t(row);
        if (index >= m_vecShown.size()) break;
        const SEntry& entry = m_vecShown[index];
        KWindowBase* back = entry.m_byKind == eTitle ? m_apRowBack[0] : entry.m_byKind == eBlank ? m_apRowBack[2] : m_apRowBack[1];
        if (back) {
            KColor color(255, 255, 255, 255);
            back->DrawCacheBackPic(float(left), float(top + row * rowHeight), 1.0f, 1.0f, 0, &color, 0, -1, 1);
        }
        const int32_t y = top + 25 * row + 68;
        switch (entry.m_byKind) {
        case eTitle: HotKeyCentredText(left + kHotKeyTitleX, top + 25 * row + 70, entry.m_strLabel); break;
        case eHeader:
            HotKeyCentredText(left + kHotKeyLabelX, y, entry.m_strLabel);
            HotKeyCentredText(keyColumn, y, entry.m_strKeyText);
            break;
        case eCommandText: HotKeyCentredText(left + kHotKeyLabelX, y, entry.m_strLabel); break;
        case eCommandPicture:
            if (g_KRenderInterface) {
                const bool sign = entry.m_wCommand >= kHotKeyTeamSignFirst && entry.m_wCommand <= kHotKeyTeamSignLast;
                const float size = sign ? 16.0f : 0.0f;
                // Half the size is taken off x to centre the picture on the label column like the
                // texts: a 16 wide sign starts at left + 153.
                g_KRenderInterface->DrawTile(entry.m_strLabel, 0.0f, 0.0f, float(left + kHotKeyLabelX) - size / 2,
                                             float(y), size, size, 1.0f, 1.0f, 0, &white, 0, 256, 1);
            }
            break;
        default: break;
        }
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanHotKeyOptionDlg::RenderWindow")
}
