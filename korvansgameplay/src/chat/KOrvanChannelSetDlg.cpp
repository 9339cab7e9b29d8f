/*
 * Runs a chat window that comes in two layouts: a full one with a fold button, pairs of boards and
 * tabs and an input row, and a simple one read for an edit line and a viewer. InitWindow has
 * TakeChildren pick the layout from the first two children and fill the child pointers, which may
 * stay null and so must be tested before use. KeepLine stores chat lines in a fixed ring that
 * Lines and LinesOfChannel copy from, while ShowInSimpleForm draws a line without the boards.
 * Destroy ends the menus and the tick registration that InitWindow set up.
 */
#include "chat/KOrvanChannelSetDlg.h"

#include <algorithm>

#include "base/FunctionBarHooks.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "audio/SystemSoundManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/ChatManager.h"
#include "chat/KChannelBoard.h"
#include "chat/KChannelTab.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "base/GamePlaySettings.h"
#include "guild/GuildManager.h"
#include "ui/KButtonBase.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChannelSetDlg, KDialogBase, 0)

const uint16_t KOrvanChannelSetDlg::kKind = eDialog_ChannelSetDlg;

namespace channel_set {

// The cast is unchecked, so the class name in the string has to stay in step with KMenuItemData.
// The dialog keeps the new menu in a member, and Destroy is where it ends.
KMenuItemData* NewMenu() { return static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData")); }
}  // namespace channel_set
using namespace channel_set;

KOrvanChannelSetDlg::KOrvanChannelSetDlg() {
    // The country-war set starts unchecked and disabled; InitMenuOption
    // fills tabs 0 to 3 from the channel table.
    for (auto& tab : m_anWarEnable)
        for (int32_t& enable : tab) enable = 2;
}

// The fade queue owns its lines by pointer; those still waiting are deleted here until PopFront
// returns null. noexcept(false) lets an exception leave the destructor instead of ending the
// program through std::terminate.
KOrvanChannelSetDlg::~KOrvanChannelSetDlg() noexcept(false) {
    while (KBasicString* line = m_FadeQueue.PopFront()) delete line;
}

void KOrvanChannelSetDlg::class_PropertiesSetup() {}

void KOrvanChannelSetDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // The pointers are cleared, not destroyed, so Init has to come before InitWindow: on a window
    // that already has its option menus it would drop them without ending them.
    for (int32_t i = 0; i < kBoardCount; ++i) {
        m_pBoards[i] = nullptr;
        m_pTabs[i] = nullptr;
        m_pOptionMenus[i] = nullptr;
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::Init")
}

void KOrvanChannelSetDlg::Destroy() {
    K_GUARD_BEGIN
    auto drop = [](KMenuItemData*& menu) {
        // A menu may already have been destroyed elsewhere, so only a live one is destroyed, and
        // the pointer is cleared either way. A second Destroy then finds null, and a later
        // InitWindow builds the menus anew.
        if (menu && !menu->IsDestroyed()) menu->Destroy();
        menu = nullptr;
    };
    for (KMenuItemData*& menu : m_pOptionMenus) drop(menu);
    drop(m_pNamePopupMenu);
    drop(m_pChatTypeMenu);
    // Ends the registration made in InitWindow before the base class takes the dialog down, so
    // that the window manager is not left with a destroyed dialog to tick.
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanChannelSetDlg::Destroy")
}

// Only writes the log; the caller decides what happens with the partly read layout. The count
// taken runs from the first child, so 13 means that positions 0 to 12 were accepted.
void KOrvanChannelSetDlg::LogLayoutFault(const char16_t* window, int32_t children, int32_t taken) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"%s: the layout gives %d children, %d of them fit; the rest stays inert\n",
                                        window, children, taken);
    K_GUARD_END(u"KOrvanChannelSetDlg::LogLayoutFault")
}

void KOrvanChannelSetDlg::ShowDebugLine(const char16_t* text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    K_GUARD_END(u"KOrvanChannelSetDlg::ShowDebugLine")
}

// Without a function bar the height is 0, so the result can go straight into a position sum.
int32_t KOrvanChannelSetDlg::FunctionBarHeight() {
    K_GUARD_BEGIN
    KDialogBase* bar = SFunctionBarHooks::FunctionBar();
    return bar ? bar->m_nHeight : 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::FunctionBarHeight")
}

// ---- children ----------------------------------------------------------------------

void KOrvanChannelSetDlg::TakeChildren() {
    // Everything is cleared first because the reading may break off early: members behind the
    // break then stay null instead of pointing at children from an earlier call. What was taken
    // before the break is kept.
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kBoardCount; ++i) {
        m_pBoards[i] = nullptr;
        m_pTabs[i] = nullptr;
    }
    m_pFoldButton = m_pFocusModeButton = m_pSystemChannelButton = m_pChatTypeButton = m_pInputFrame = nullptr;
    m_pInputEdit = nullptr;
    m_pViewer = nullptr;
    const int32_t count = m_vecChild.Count();
    // Positions past the last child give null and isButton accepts null, so the checks below can
    // ask for a position without comparing it with count first.
    auto at = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    auto isButton = [](KWindowBase* w) { return w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase)); };

    // A layout without a board at position 1 is the simple form.
    KWindowBase* first = at(0);
    const bool full = isButton(first) && at(1) && at(1)->IsKindOf(KRUNTIME_CLASS(KChannelBoard));
    if (!full) {
        // A button in front with no board behind it is logged as a full layout cut short, but the
        // children are still read as the simple form.
        if (isButton(first)) LogLayoutFault(u"KOrvanChannelSetDlg", count, 1);
        // The simple form goes by kind, not by position: the first edit and the first viewer are
        // taken, and further ones are passed over.
        for (int32_t i = 0; i < count; ++i) {
            KWindowBase* child = at(i);
            if (!child) continue;
            if (!m_pInputEdit && child->IsKindOf(KRUNTIME_CLASS(KOrvanChannelEdit)))
                m_pInputEdit = static_cast<KOrvanChannelEdit*>(child);
            else if (!m_pViewer && child->IsKindOf(KRUNTIME_CLASS(KOrvanRichEditor)))
                m_pViewer = static_cast<KOrvanRichEditor*>(child);
        }
        return;
    }

    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    int32_t taken = 0;
    auto fault = [&]() { LogLayoutFault(u"KOrvanChannelSetDlg", count, taken); };
    m_pFoldButton = first;
    // The click handlers capture this without owning it, so the buttons must not be clicked once
    // the dialog is gone.
    m_pFoldButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnFoldingCallBack(); };
    taken = 1;
    for (int32_t i = 0; i < kBoardCount; ++i) {
        // Boards and tabs alternate behind the fold button: pair 0 sits at 1 and 2, pair 3 at 7
        // and 8. The first child of the wrong kind ends the whole reading, since the positions
        // after it could no longer be relied on.
        KWindowBase* board = at(1 + 2 * i);
        KWindowBase* tab = at(2 + 2 * i);
        if (!board || !board->IsKindOf(KRUNTIME_CLASS(KChannelBoard))) return fault();
        m_pBoards[i] = static_cast<KChannelBoard*>(board);
        // Widths follow the screen, not the layout: on a screen 1280 wide the board gets 636, the
        // input frame 631 and the edit 589.
        m_pBoards[i]->m_nWidth = sw - 644;
        ++taken;
        if (!tab || !tab->IsKindOf(KRUNTIME_CLASS(KChannelTab))) return fault();
        m_pTabs[i] = static_cast<KChannelTab*>(tab);
        m_pTabs[i]->m_pAttachWindow = board;
        m_pTabs[i]->m_nParam = i;
        // Made only when absent, because the menus outlive a repeated call; a second one would
        // replace the first without destroying it.
        if (!m_pOptionMenus[i]) m_pOptionMenus[i] = NewMenu();
        ++taken;
    }
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    KWindowBase* frame = at(english ? 12 : 11);
    // Position 12 has to be filled whichever of the two children is the frame, since the edit is
    // expected behind it at 13. The count is then set outright to 13, for positions 0 to 12.
    if (!frame || !at(12)) return fault();
    m_pInputFrame = frame;
    m_pInputFrame->m_nWidth = sw - 649;
    taken = 13;
    KWindowBase* edit = at(13);
    if (!edit || !edit->IsKindOf(KRUNTIME_CLASS(KOrvanChannelEdit))) return fault();
    m_pInputEdit = static_cast<KOrvanChannelEdit*>(edit);
    m_pInputEdit->m_nWidth = sw - 691;
    taken = 14;
    if (!isButton(at(14))) return fault();
    m_pChatTypeButton = at(14);
    m_pChatTypeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnChatTypeCallBack(); };
    taken = 15;
    if (!isButton(at(15))) return fault();
    m_pFocusModeButton = at(15);
    m_pFocusModeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnChangeInputFocusMode(); };
    taken = 16;
    if (!isButton(at(16))) return fault();
    m_pSystemChannelButton = at(16);
    m_pSystemChannelButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
        OnToggleSystemChannel();
    };
    K_GUARD_END(u"KOrvanChannelSetDlg::TakeChildren")
}

void KOrvanChannelSetDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Has to run before the steps below, which test the boards and tabs it fills to choose what
    // else to set up.
    TakeChildren();

    // The stored input-focus mode: the interface settings' key, else the
    // feature switch. A value that is not a number is logged and taken as
    // the switch's.
    int32_t stored = CSysFunctionManager::IsSwitchOn(FO_ENABLECHANNELSETDLGENTERDEFAULT) ? 1 : 0;
    if (KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings()) {
        KBasicString value;
        if (settings->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"INPUTFOCUSMODE"), value) == 100) {
            const std::u16string_view text = value.View();
            // Digits alone count, so an empty value or "-1" is refused. Of the numbers, 0 gives 0
            // and 7 gives 1.
            const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
                return c >= u'0' && c <= u'9';
            });
            if (number)
                stored = value.ToInt() != 0 ? 1 : 0;
            else
                CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                    u"INPUTFOCUSMODE \"%s\" is not a number; %d is used\n",
                                                    value.c_str(), stored);
        }
    }
    m_bKeepInputFocus = stored;
    ToggleInputFocusMode();

    m_dFadeTimer = 0.0;
    if (!m_pChatTypeMenu) m_pChatTypeMenu = NewMenu();
    RefreshChannelTypeMenu(0, 0);
    if (HasFullLayout() || m_pBoards[3]) InitMenuOption();
    if (!m_pNamePopupMenu) m_pNamePopupMenu = NewMenu();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    m_bBulletinHidden = 0;
    // In the simple form none of the tab and board work runs. A full layout cut short may have
    // board 0 and still lack the bulletin pair, so those two pointers are tested one by one.
    if (m_pBoards[0]) {
        SetBulletinBoardToDlgUpSide();
        for (KWindowBase* bulletin : {static_cast<KWindowBase*>(m_pTabs[kBulletinTab]),
                                      static_cast<KWindowBase*>(m_pBoards[kBulletinTab])})
            if (bulletin) bulletin->m_bHidden = 0;
        OnTabClick(0);
        LayoutDockedTabs();
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::InitWindow")
}

KOrvanRichEditor* KOrvanChannelSetDlg::GetViewer() const {
    // The first board decides: with it the answer is the board's own viewer, otherwise the simple
    // form's. Callers have to expect null, as a simple layout need not contain a viewer.
    K_GUARD_BEGIN
    if (m_pBoards[0]) return m_pBoards[0]->m_pViewer;
    return m_pViewer;
    K_GUARD_END(u"KOrvanChannelSetDlg::GetViewer")
}

// ---- the kept lines ----------------------------------------------------------------

void KOrvanChannelSetDlg::KeepLine(const KBasicString& text, uint8_t channel, int32_t color) {
    // A ring: m_nFirst is the oldest line's slot, and m_nCount grows to kMaxLines and then stays.
    // Until then a line goes behind the last one; afterwards it overwrites the oldest. If the ring
    // held 4, the fifth line would land in slot 0 and m_nFirst become 1, and the modulo would
    // later bring it from 3 back to 0.
    K_GUARD_BEGIN
    SChatLine* slot;
    if (m_nCount < kMaxLines) {
        slot = &m_aLines[(m_nFirst + m_nCount) % kMaxLines];
        ++m_nCount;
    } else {
        slot = &m_aLines[m_nFirst];
        m_nFirst = (m_nFirst + 1) % kMaxLines;
    }
    slot->m_strText = text;
    slot->m_byChannel = channel;
    slot->m_nColor = color;
    K_GUARD_END(u"KOrvanChannelSetDlg::KeepLine")
}

void KOrvanChannelSetDlg::ShowInSimpleForm(const KBasicString& text, int32_t color) {
    K_GUARD_BEGIN
    // With a viewer the line is laid out there: its codes and item links
    // become the names they stand for, drawn in their own colours.
    if (m_pViewer) {
        m_pViewer->AddParagraph(text, LineColor(color), 0, 0);
        OnDirtyNotify();
        return;
    }
    // The newest line takes the static text of the oldest shown one, which
    // moves to the end; the rows move up by one.
    const int32_t shown = GetStaticTextCount();
    if (shown < kShownLines) {
        // Row n sits at 4 + n * kLineHeight, here and in the rotation below. The two formulas must
        // agree, or rows would jump once the window is full.
        AddStaticText(text, 4, 4 + shown * kLineHeight, KColor(255, 255, 255, 255), KColor(255, 0, 0, 0));
    } else {
        // Reached only when all rows are in use, so there is a first record to point at. With rows
        // A, B, C the loop leaves B, C, C, and the last slot then takes A, which already carries
        // the new text.
        SStaticText** records = &m_vecStaticText[0];
        SStaticText* oldest = records[0];
        if (oldest) {
            // Both strings are replaced, so the reused record keeps nothing of its old line.
            oldest->m_strText = text;
            oldest->m_strOriginal = text;
        }
        // One pass moves each record up a row and sets its place; the
        // records are read where they stand, not back from a block move
        // just stored over them.
        for (int32_t i = 0; i + 1 < shown; ++i) {
            SStaticText* const record = records[i + 1];
            records[i] = record;
            if (record) record->m_nY = 4 + i * kLineHeight;
        }
        records[shown - 1] = oldest;
        if (oldest) oldest->m_nY = 4 + (shown - 1) * kLineHeight;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::ShowInSimpleForm")
}

// Walks the table and returns a pointer into it, valid for the whole run and not to be freed.
// Codes outside the table give null, for example 0xD0, which SendInputLine does send, so the
// result has to be tested.
const KOrvanChannelSetDlg::SChatTypeForm* KOrvanChannelSetDlg::ChatTypeForm(uint8_t chatType) {
    K_GUARD_BEGIN
    static constexpr SChatTypeForm kForms[] = {
        {0x10, 16, 255, 255, 255}, {0x20, 18, 255, 204, 255}, {0x30, 19, 255, 255, 0},   {0x40, 22, 255, 153, 0},
        {0x50, 17, 204, 102, 255}, {0x51, 17, 204, 102, 255}, {0x60, 0, 0, 255, 255},    {0x70, 20, 255, 128, 255},
        {0x80, 21, 0, 255, 0},     {0x90, 23, 255, 255, 255}, {0xB0, 0, 255, 0, 0},      {0xC0, 0, 255, 0, 0},
        {0xE0, 24, 255, 204, 255},
    };
    for (const SChatTypeForm& form : kForms)
        if (form.chatType == chatType) return &form;
    return nullptr;
    K_GUARD_END(u"KOrvanChannelSetDlg::ChatTypeForm")
}

// The groups do not overlap: channel 45 is on for tabs 0 and 3, channel 20 for 0 and 1, channel 23
// for 0 to 3, and channel 36 for tab 2 alone. A channel in no group, such as 40, is off
// everywhere.
bool KOrvanChannelSetDlg::IsChannelShownByDefault(int32_t channel, int32_t tab) {
    K_GUARD_BEGIN
    if (tab < 0 || tab > 3) return false;  // tab 4 is the bulletin board
    const bool system = (channel >= 1 && channel <= 8) || channel == 45 || channel == 46;
    if (system) return tab == 0 || tab == 3;
    if (channel == 23 || channel == 24) return true;
    if (channel >= 16 && channel <= 22) return tab == 0 || tab == 1;
    const bool combat = channel == 32 || channel == 33 || channel == 47 || (channel >= 34 && channel <= 39) ||
                        (channel >= 41 && channel <= 44);
    if (combat) return tab == 2;
    return false;
    K_GUARD_END(u"KOrvanChannelSetDlg::IsChannelShownByDefault")
}

// Returns copies, so the result stays valid when KeepLine later overwrites a slot.
std::vector<KOrvanChannelSetDlg::SChatLine> KOrvanChannelSetDlg::Lines() const {
    K_GUARD_BEGIN
    std::vector<SChatLine> out;
    for (int32_t i = 0; i < m_nCount; ++i) out.push_back(LineAt(i));
    return out;
    K_GUARD_END(u"KOrvanChannelSetDlg::Lines")
}

std::vector<KBasicString> KOrvanChannelSetDlg::LinesOfChannel(uint8_t channel) const {
    K_GUARD_BEGIN
    std::vector<KBasicString> out;
    for (int32_t i = 0; i < m_nCount; ++i)
        if (LineAt(i).m_byChannel == channel) out.push_back(LineAt(i).m_strText);
    return out;
    K_GUARD_END(u"KOrvanChannelSetDlg::LinesOfChannel")
}

// Unpacks red, green and blue from the low three bytes behind a fixed 255: 0xFF9900 becomes {255,
// 255, 153, 0}. The top byte is ignored.
KColor KOrvanChannelSetDlg::LineColor(int32_t color) {
    K_GUARD_BEGIN
    if (color == -1) return KColor{255, 255, 255, 255};
    const uint32_t word = uint32_t(color);
    return KColor{255, uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
    K_GUARD_END(u"KOrvanChannelSetDlg::LineColor")
}

// ---- the input line ----------------------------------------------------------------

void KOrvanChannelSetDlg::GetPrevReplyTarget(KBasicString& out) {
    // Steps from the newest name towards the oldest and then starts over; -1 means that no walk is
    // under way. With three names the index goes from -1 to 2, 1 and 0, then drops to -1 and is
    // set to 2 again. An empty list leaves the output empty.
    K_GUARD_BEGIN
    out.Empty();
    const int32_t count = int32_t(m_vecReplyTargets.size());
    if (count == 0) {
        m_nReplyIndex = -1;
        return;
    }
    if (m_nReplyIndex >= 0) --m_nReplyIndex;
    if (m_nReplyIndex < 0 || m_nReplyIndex >= count) m_nReplyIndex = count - 1;
    out = m_vecReplyTargets[size_t(m_nReplyIndex)];
    K_GUARD_END(u"KOrvanChannelSetDlg::GetPrevReplyTarget")
}

// Keeps the names unique, newest last and at most five. A known name is removed first so that it
// moves to the end, and a sixth pushes out the oldest. Resetting the index makes the next
// GetPrevReplyTarget begin with this name.
void KOrvanChannelSetDlg::AddReplyTarget(const KBasicString& name) {
    K_GUARD_BEGIN
    std::erase_if(m_vecReplyTargets, [&](const KBasicString& kept) { return kept == name; });
    m_vecReplyTargets.push_back(name);
    while (m_vecReplyTargets.size() > 5) m_vecReplyTargets.erase(m_vecReplyTargets.begin());
    m_nReplyIndex = -1;
    K_GUARD_END(u"KOrvanChannelSetDlg::AddReplyTarget")
}

// Returns early when the line already has the focus, so repeated calls neither refresh the chat
// info nor reset the cache flag.
void KOrvanChannelSetDlg::SetFocusMessageInputBar() {
    K_GUARD_BEGIN
    if (!m_pInputEdit) return;
    if (KWindowManager::GetFocus() == m_pInputEdit) return;
    if (CInputManager::Exists()) CInputManager::Instance()->UpdateIMEName();
    if (KWindowManager::Exists()) KWindowManager::Instance()->SetFocus(m_pInputEdit);
    m_pInputEdit->UpdateChatInfo();
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::SetFocusMessageInputBar")
}

