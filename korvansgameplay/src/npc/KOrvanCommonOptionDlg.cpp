/*
 * Runs one option dialog whose buttons, countdown and tips come from interchangeable OptionContent
 * objects filed by kind. SetOptionFunc picks the current content; AddData then adds options to it,
 * and AddCommonMessage takes the content's height, lets it fill the buttons and has UpdateShowUI
 * place everything. Commands, cancel and show events are passed on to the current content.
 * InitWindow has to come first, since it binds the child windows and creates the contents. The
 * OptionContent methods at the end are the shared base: they build records from string ids, copy
 * options onto buttons and hide the window on cancel.
 */
#include "npc/KOrvanCommonOptionDlg.h"

#include <cmath>

#include "base/OrvansDialogKinds_Npc.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCommonOptionDlg, KDialogBase, 0)

const uint16_t KOrvanCommonOptionDlg::kKind = eDialog_CommonOptionDlg;

namespace {

constexpr const char16_t* OptkOptionSource = u"KOrvanCommonOptionDlg.cpp";
// Stands in wherever no colour is given: a null colour pointer, a timer line without a colour
// entry, or the value 0xFFFFFFFF.
constexpr KColor OptkDefaultColour{255, 255, 255, 255};
// Left edge of the timer text when the content's m_nAreaX is negative.
constexpr int32_t OptkDefaultAreaX = 17;
constexpr int32_t OptkTipFontSize = 14;



}  // namespace

// Made by OptionContents.cpp: the ten contents by kind, in filing order.
std::vector<std::pair<int32_t, std::unique_ptr<OptionContent>>> MakeOptionContents();

KOrvanCommonOptionDlg::~KOrvanCommonOptionDlg() noexcept(false) = default;

void KOrvanCommonOptionDlg::class_PropertiesSetup() {}

// Gives null while there is no window manager, so callers have to check the result.
KOrvanCommonOptionDlg* KOrvanCommonOptionDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCommonOptionDlg>(kKind);
    K_GUARD_END(u"KOrvanCommonOptionDlg::Find")
}

// Binds the children by position: 0 main message, 1 timer text, the buttons from 2, then 6
// separator and 7 time bar. The window layout must keep this order. A child that is absent or of
// another type becomes null, which the other methods check before use.
void KOrvanCommonOptionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pMainMessage = dynamic_cast<KRichEditorBase*>(child(0));
    m_pTimerText = dynamic_cast<KRichEditorBase*>(child(1));
    m_vecButton.assign(kButtons, nullptr);
    for (int32_t j = 0; j < kButtons; ++j) m_vecButton[size_t(j)] = dynamic_cast<KTextButton*>(child(2 + j));
    m_pSeparator = child(6);
    m_pTimeBar = dynamic_cast<KTimeBar*>(child(7));
    // The bar serves as a clock and is not drawn; the remaining time is shown as text by
    // TickWindow.
    if (m_pTimeBar) m_pTimeBar->m_bHidden = 1;
    InitOptionContentData();
    K_GUARD_END(u"KOrvanCommonOptionDlg::InitWindow")
}

// Builds the contents afresh. The old ones are freed by the clear, so m_pCurrent is dropped with
// them and a new SetOptionFunc is needed.
void KOrvanCommonOptionDlg::InitOptionContentData() {
    K_GUARD_BEGIN
    m_mapContent.clear();
    m_pCurrent = nullptr;
    // Raw pointers keep the filing order after ownership has moved into the map. The kinds must
    // differ: a second content of one kind would free the first and leave its pointer dead here.
    std::vector<OptionContent*> made;
    for (auto& [kind, content] : MakeOptionContents()) {
        made.push_back(content.get());
        m_mapContent[kind] = std::move(content);
    }
    // A second pass, so that each content's set-up runs when the whole map is filled and
    // GetContent can find the others.
    for (OptionContent* content : made) content->InitOptionContentData();
    K_GUARD_END(u"KOrvanCommonOptionDlg::InitOptionContentData")
}

OptionContent* KOrvanCommonOptionDlg::GetContent(int32_t kind) const {
    K_GUARD_BEGIN
    auto it = m_mapContent.find(kind);
    return it == m_mapContent.end() ? nullptr : it->second.get();
    K_GUARD_END(u"KOrvanCommonOptionDlg::GetContent")
}

// Frees the contents and forgets the child pointers before the base tears the window down, so that
// a call arriving meanwhile finds null and returns. Clearing m_pCurrent matters most: UpdateShowUI
// would otherwise index the emptied m_vecButton.
void KOrvanCommonOptionDlg::Destroy() {
    K_GUARD_BEGIN
    m_mapContent.clear();
    m_pCurrent = nullptr;
    m_vecButton.clear();
    m_pTimeBar = nullptr;
    m_pMainMessage = m_pTimerText = nullptr;
    m_pSeparator = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanCommonOptionDlg::Destroy")
}

// Switches the window to another content and leaves it hidden; showing it is up to the caller.
// Options and main text are added afterwards, because the switch clears what was there.
void KOrvanCommonOptionDlg::SetOptionFunc(int32_t kind) {
    K_GUARD_BEGIN
    OptionContent* next = GetContent(kind);
    if (!next) {
        // A kind the window does not know: the choice on screen stays.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanCommonOptionDlg::SetOptionFunc() unknown kind %d\n",
                                            kind);
        return;
    }
    // Hidden while m_pCurrent is still the old content, so that an OnShowWindow(0) raised by this
    // reaches the content being left.
    if (!IsHidden() && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    m_pCurrent = next;
    ClearOptionContent();
    AddCommonMessage();
    K_GUARD_END(u"KOrvanCommonOptionDlg::SetOptionFunc")
}

// Appends one option to the current content and lays the window out again at once. Nothing is
// stored for kIgnoredOption or before a content is picked. Options beyond the number of buttons
// are kept in the list but get no button.
void KOrvanCommonOptionDlg::AddData(uint32_t optionId, const KBasicString& text) {
    K_GUARD_BEGIN
    if (optionId == kIgnoredOption || !m_pCurrent) return;
    auto option = std::make_unique<SOptionRecord>();
    option->dwOptionID = optionId;
    option->stLabel.m_nX = 18;
    option->stLabel.m_nY = 3;
    option->stLabel.m_strText = text;
    option->stLabel.m_strOriginal = text;
    m_pCurrent->m_vecOption.push_back(std::move(option));
    AddCommonMessage();
    K_GUARD_END(u"KOrvanCommonOptionDlg::AddData")
}

void KOrvanCommonOptionDlg::AddMainMessage(const KBasicString& text, const KColor* colour, int32_t flag) {
    K_GUARD_BEGIN
    if (m_pMainMessage) m_pMainMessage->AddParagraph(text, colour ? *colour : OptkDefaultColour, 0, flag);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCommonOptionDlg::AddMainMessage")
}

// Starts the countdown, or stops it and wipes its text when given zero. A NaN or infinite time
// counts as zero, since RemainingSeconds could not turn it into an integer.
void KOrvanCommonOptionDlg::SetTimer(float seconds) {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    if (!std::isfinite(seconds)) seconds = 0.0f;
    m_pTimeBar->StartTimer();
    m_pTimeBar->SetTimeMax(seconds);
    m_pTimeBar->m_bHidden = 1;
    if (seconds != 0.0f) {
        // TickWindow does its work only while this flag is set, and it is set only past the check
        // that the time bar exists.
        m_bTimerRunning = 1;
    } else {
        if (m_pTimerText) m_pTimerText->ClearData(1);
        m_bTimerRunning = 0;
    }
    K_GUARD_END(u"KOrvanCommonOptionDlg::SetTimer")
}

void KOrvanCommonOptionDlg::ClearOptionButton() {
    K_GUARD_BEGIN
    for (KTextButton* button : m_vecButton)
        if (button) button->m_bHidden = 1;
    UpdateShowUI();
    K_GUARD_END(u"KOrvanCommonOptionDlg::ClearOptionButton")
}

// Empties the window for the current content. The running flag is dropped before ClearOptionButton
// because that ends in UpdateShowUI, which starts the timer again if the content still has a
// non-zero m_fTimer.
void KOrvanCommonOptionDlg::ClearOptionContent() {
    K_GUARD_BEGIN
    if (m_pMainMessage) m_pMainMessage->ClearData(1);
    if (m_pCurrent) m_pCurrent->ClearDynamicContent();
    m_bTimerRunning = 0;
    ClearOptionButton();
    K_GUARD_END(u"KOrvanCommonOptionDlg::ClearOptionContent")
}

// Rebuilds buttons and layout from the current content. The height is taken first, because the
// layout counts upwards from the bottom edge.
void KOrvanCommonOptionDlg::AddCommonMessage() {
    K_GUARD_BEGIN
    if (!m_pCurrent) return;
    const int32_t height = m_pCurrent->GetWindowHeight();
    // A cached picture has the old size, so it is released before the height changes.
    if (height != m_nHeight && m_pCacheTexture) ReleaseCache();
    m_nHeight = height;
    ClearOptionButton();
    SStaticText format;
    format.m_nX = 18;
    format.m_nY = 3;
    format.m_Color = OptkDefaultColour;
    format.m_Color2 = OptkDefaultColour;
    m_pCurrent->AddCommonMessage(m_vecButton, &format);
    // Laid out a second time: ClearOptionButton did it with the buttons hidden, and a compact
    // content's positions depend on which ones the content has just shown.
    UpdateShowUI();
    if (KWindowManager::Exists() && !m_pParent) KWindowManager::Instance()->AdjustLayout(this);
    K_GUARD_END(u"KOrvanCommonOptionDlg::AddCommonMessage")
}

// Places everything from the bottom up: buttons, separator, timer text, and last the main message,
// which takes the space left above. Each step reads the position set by the one before, so the
// order matters. It also calls SetTimer again when the content has its own time.
void KOrvanCommonOptionDlg::UpdateShowUI() {
    K_GUARD_BEGIN
    OptionContent* c = m_pCurrent;
    if (!c) return;
    // The height comes first, because the top edge worked out below subtracts it.
    if (m_pTimerText) m_pTimerText->ChangeHeight(c->m_nAreaHeight);
    int32_t y = m_nHeight - kBottomMargin;
    for (int32_t j = kButtons - 1; j >= 0; --j) {
        KTextButton* button = m_vecButton[size_t(j)];
        // A compact content gives hidden buttons no slot. Say y is 200, the step 30, and of four
        // buttons the last two are hidden: compact puts button 1 at 170 and button 0 at 140, while
        // otherwise they land at 110 and 80.
        if (c->m_bCompact && (!button || button->IsHidden())) continue;
        y -= kButtonStep;
        if (button) button->MoveToY(y, 0);
    }
    if (m_pSeparator) {
        if (KSystemConfig::IsEnglishRegionLoaded()) m_pSeparator->m_bHidden = 1;
        m_pSeparator->MoveToY(y - 8, 0);
    }
    if (m_pTimerText) {
        const int32_t x = c->m_nAreaX < 0 ? OptkDefaultAreaX : c->m_nAreaX;
        // A negative m_nAreaY hangs the text just above the separator with an overlap of 2. With
        // the separator at 140 and a text height of 40, the top is 102 and the bottom 142.
        const int32_t top = c->m_nAreaY < 0 ? (m_pSeparator ? m_pSeparator->m_nY : y - 8) - m_pTimerText->m_nHeight + 2
                                            : c->m_nAreaY;
        m_pTimerText->MoveTo(x, top, 0);
    }
    if (c->m_fTimer != 0.0f)
        SetTimer(c->m_fTimer);
    else if (m_pTimerText)
        m_pTimerText->ClearData(1);
    if (m_pMainMessage && m_pTimerText) m_pMainMessage->ChangeHeight(m_pTimerText->m_nY - m_pMainMessage->m_nY);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCommonOptionDlg::UpdateShowUI")
}

// Sizes the window to its text instead of the content's fixed height. Call it after the text and
// options are in, because a later AddCommonMessage puts the content's own height back. It moves
// the buttons but not the separator or the timer text.
void KOrvanCommonOptionDlg::FitToMainMessage() {
    K_GUARD_BEGIN
    if (!m_pMainMessage || !m_pCurrent) return;
    const int32_t lines = m_pMainMessage->GetLineCount();
    // The field is one byte: without the limit, 300 lines would wrap to 44. The pixel height below
    // still counts all lines.
    m_pMainMessage->m_byShowRows = uint8_t(std::min(lines, 255));
    m_pMainMessage->SetCurrentPos(0);
    m_pMainMessage->m_nHeight = lines * m_pMainMessage->m_byRowHeight;
    int32_t shown = 0;
    for (KTextButton* button : m_vecButton)
        if (button && !button->IsHidden()) ++shown;
    // Five lines of 16 with two buttons shown give 80 + 2 * kButtonStep + 48.
    const int32_t height = kButtonStep * shown + m_pMainMessage->m_nHeight + 48;
    // A cached picture of the old height would be drawn stretched or cut:
    // it is made again at the new size.
    if (height != m_nHeight && m_pCacheTexture) ReleaseCache();
    m_nHeight = height;
    int32_t y = m_nHeight - kBottomMargin;
    for (int32_t j = kButtons - 1; j >= 0; --j) {
        KTextButton* button = m_vecButton[size_t(j)];
        if (m_pCurrent->m_bCompact && (!button || button->IsHidden())) continue;
        y -= kButtonStep;
        if (button) button->MoveToY(y, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCommonOptionDlg::FitToMainMessage")
}

uint32_t KOrvanCommonOptionDlg::GetCurrentOptionKind() const {
    K_GUARD_BEGIN
    return m_pCurrent ? m_pCurrent->GetOptionKind() : OptionContent::kNoKind;
    K_GUARD_END(u"KOrvanCommonOptionDlg::GetCurrentOptionKind")
}

// Hiding stops the countdown, and showing does not restart it by itself. The content is told last,
// after the base has handled the change.
int KOrvanCommonOptionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        m_bTimerRunning = 0;
    }
    if (m_pCurrent) m_pCurrent->OnShowWindow(shown);
    return result;
    K_GUARD_END(u"KOrvanCommonOptionDlg::OnShowWindow")
}

int KOrvanCommonOptionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    return m_pCurrent ? m_pCurrent->OnCommand(command, param) : 0;
    K_GUARD_END(u"KOrvanCommonOptionDlg::OnCommand")
}

// Key value 1 cancels and is reported as handled even if no content is set; other keys are left to
// the caller.
int KOrvanCommonOptionDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1) return 0;
    OnCancel();
    return 1;
    K_GUARD_END(u"KOrvanCommonOptionDlg::OnKey")
}

// The content decides what cancelling means; the base one just hides the window.
void KOrvanCommonOptionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCurrent) m_pCurrent->OnCancel();
    K_GUARD_END(u"KOrvanCommonOptionDlg::OnCancel")
}

// Unpacks a colour with the lowest byte as the first component: 0xFF102030 gives {0x30, 0x20,
// 0x10, 0xFF}.
KColor KOrvanCommonOptionDlg::ColourOfValue(uint32_t value) {
    K_GUARD_BEGIN
    if (value == 0xFFFFFFFFu) return OptkDefaultColour;
    return KColor{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    K_GUARD_END(u"KOrvanCommonOptionDlg::ColourOfValue")
}

int32_t KOrvanCommonOptionDlg::CeilToInt(float value) { K_GUARD_BEGIN return int32_t(std::ceil(value));  K_GUARD_END(u"KOrvanCommonOptionDlg::CeilToInt") }

// Rounds up so that a started second still counts: 10 minus 3.4 is 6.6 and reads 7, and the text
// reaches 0 only when the full time has passed.
int32_t KOrvanCommonOptionDlg::RemainingSeconds() const {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return 0;
    return CeilToInt(m_pTimeBar->GetTimeMax() - m_pTimeBar->GetElapsedTime());
    K_GUARD_END(u"KOrvanCommonOptionDlg::RemainingSeconds")
}

// Rewrites the timer text on each tick. One line, chosen by m_nTimerLineIndex, gets the remaining
// seconds put in; the others are repeated as they are. An index outside the list leaves the text
// alone.
void KOrvanCommonOptionDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden() || !m_bTimerRunning) return;
    if (!m_pTimeBar) K_FATAL_ASSERT(OptkOptionSource, 264, u"");
    OptionContent* c = m_pCurrent;
    if (c && m_pTimerText && c->m_nTimerLineIndex >= 0 && c->m_nTimerLineIndex < int32_t(c->m_vecTimerLine.size())) {
        KBasicString shown;
        // The line is data: the checked formatter takes the one argument by
        // its type, so a line without an integer place cannot misread it.
        shown.sprintf(c->m_vecTimerLine[size_t(c->m_nTimerLineIndex)].c_str(), RemainingSeconds());
        // The editor can only be appended to here, so it is emptied and all lines are added again,
        // not just the changed one.
        m_pTimerText->ClearData(1);
        for (size_t i = 0; i < c->m_vecTimerLine.size(); ++i) {
            const KColor colour = i < c->m_vecLineColor.size() ? ColourOfValue(c->m_vecLineColor[i]) : OptkDefaultColour;
            m_pTimerText->AddParagraph(int32_t(i) == c->m_nTimerLineIndex ? shown : c->m_vecTimerLine[i], colour, 0, 0);
        }
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanCommonOptionDlg::TickWindow")
}

void KOrvanCommonOptionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The tip texts belong to the cached picture, over the children drawn
    // into it: they change only with the content, which marks it dirty.
    DialogCache::FillCache(
        *this, origin, [](KRenderInterface*) {}, [this](KRenderInterface*) { RenderTipText(KPoint{0, 0}); });
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCommonOptionDlg::RenderWindow")
}

// Tip positions count from the window's corner. RenderWindow passes 0,0 because it draws into the
// cached picture, not onto the screen.
void KOrvanCommonOptionDlg::RenderTipText(const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !m_pCurrent) return;
    for (const auto& tip : m_pCurrent->m_vecTipText) {
        if (!tip || !tip->m_bShow) continue;
        renderer->DrawText(at.x + tip->m_nX, at.y + tip->m_nY, tip->m_strText.c_str(), &tip->m_Color, int32_t(0), 0,
                           OptkTipFontSize);
    }
    K_GUARD_END(u"KOrvanCommonOptionDlg::RenderTipText")
}

// Uses the same conditions as RenderTipText, so the two must be changed together.
void KOrvanCommonOptionDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (IsHidden() || !m_pCurrent) return;
    for (const auto& tip : m_pCurrent->m_vecTipText)
        if (tip && tip->m_bShow) out.PushBack(tip->m_strText);
    K_GUARD_END(u"KOrvanCommonOptionDlg::GetDrawnTexts")
}

// ---- the base content ---------------------------------------------------------------------------

OptionContent::~OptionContent() { ClearOptionContent(); }

// Gives an empty string while there is no string table.
KBasicString OptionContent::Text(uint32_t stringId) {
    K_GUARD_BEGIN
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(stringId, out);
    return out;
    K_GUARD_END(u"OptionContent::Text")
}

void OptionContent::HideWindow() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanCommonOptionDlg::kKind, 0);
    K_GUARD_END(u"OptionContent::HideWindow")
}

// Needs the dialog to be known to the window manager already, so it cannot run before the dialog
// is registered. The -1 values tell UpdateShowUI to use its default position for the timer text.
void OptionContent::InitOptionContentData() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(KOrvanCommonOptionDlg::kKind))
        K_FATAL_ASSERT(OptkOptionSource, 330, u"KOrvanCommonOptionDlg ERROR, KOrvanCommonOptionDlg=NULL");
    m_nAreaX = -1;
    m_nAreaY = -1;
    K_GUARD_END(u"OptionContent::InitOptionContentData")
}

void OptionContent::AddTimerLine(uint32_t stringId) {
    K_GUARD_BEGIN
    m_vecTimerLine.push_back(Text(stringId));
    K_GUARD_END(u"OptionContent::AddTimerLine")
}

// Unlike AddData, this neither filters the id nor refreshes the window; the option appears with
// the next AddCommonMessage.
void OptionContent::AddFixedOption(uint32_t id, uint32_t stringId) {
    K_GUARD_BEGIN
    auto option = std::make_unique<SOptionRecord>();
    option->dwOptionID = id;
    option->stLabel.m_nX = 18;
    option->stLabel.m_nY = 3;
    option->stLabel.m_strText = Text(stringId);
    m_vecOption.push_back(std::move(option));
    K_GUARD_END(u"OptionContent::AddFixedOption")
}

// Does not mark the window dirty, so a tip added after the picture was cached needs that from the
// caller.
void OptionContent::AddTip(uint32_t stringId, int32_t x, int32_t y, const KColor& colour) {
    K_GUARD_BEGIN
    auto tip = std::make_unique<SStaticText>();
    tip->m_bShow = 1;
    tip->m_nX = x;
    tip->m_nY = y;
    tip->m_Color = colour;
    tip->m_Color2 = colour;
    tip->m_strText = Text(stringId);
    m_vecTipText.push_back(std::move(tip));
    K_GUARD_END(u"OptionContent::AddTip")
}

// Puts option j on button j and returns how many were shown. A null button loses its option rather
// than passing it to the next one. GetOptionCount must not exceed the size of m_vecOption, which
// is indexed by it.
int32_t OptionContent::AddCommonMessage(std::vector<KTextButton*>& buttons, SStaticText* format) {
    K_GUARD_BEGIN
    for (KTextButton* button : buttons)
        if (button) button->ShowWindow(eShow_Hide, 0);
    const int32_t count = std::min<int32_t>(GetOptionCount(), int32_t(buttons.size()));
    int32_t shown = 0;
    for (int32_t j = 0; j < count; ++j) {
        KTextButton* button = buttons[size_t(j)];
        SOptionRecord& option = *m_vecOption[size_t(j)];
        if (!button) continue;
        button->ShowWindow(eShow_Show, 0);
        if (format) {
            format->m_strText = option.stLabel.m_strText;
            format->m_strOriginal = option.stLabel.m_strText;
            // The label takes on the shared position and colours; its own text was copied into the
            // format first, so it survives.
            option.stLabel = *format;
        }
        button->SetTxt(option.stLabel, 6, 6);
        button->m_nParam = int32_t(option.dwOptionID);
        ++shown;
    }
    return shown;
    K_GUARD_END(u"OptionContent::AddCommonMessage")
}

// Leaves m_nTimerLineIndex as it is; with the lines gone it is out of range, and TickWindow skips
// it.
void OptionContent::ClearOptionContent() {
    K_GUARD_BEGIN
    m_vecTimerLine.clear();
    m_vecOption.clear();
    m_vecTipText.clear();
    K_GUARD_END(u"OptionContent::ClearOptionContent")
}

void OptionContent::OnCancel() {
    K_GUARD_BEGIN
    HideWindow();
    K_GUARD_END(u"OptionContent::OnCancel")
}
