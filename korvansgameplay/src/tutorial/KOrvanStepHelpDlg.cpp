/*
 * Shows the help text of a tutorial step, revealing it character by character and then holding it
 * for a time before the end step unhides the OK button. SetHelpText sizes the window and arms the
 * reveal, TickWindow drives it, and OnOK or certain input flags cut it short. Two fields tell the
 * stage: a non-empty m_strPending means revealing, an empty one with a nonzero m_dwShown means
 * holding, and both clear means idle. m_fCharTimer serves both running stages, so the three must
 * be changed together.
 */
#include "tutorial/KOrvanStepHelpDlg.h"

#include <algorithm>
#include <string_view>

#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "resources/KTexture.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStepHelpDlg, KDialogBase, 0)

namespace {

constexpr KColor kStepHelpDefaultColour{255, 255, 255, 255};
constexpr KColor kStepHelpWhite{255, 255, 255, 255};
constexpr uint8_t kLeftMouseFlag = 0x01;

}  // namespace

void KOrvanStepHelpDlg::class_PropertiesSetup() {}

KOrvanStepHelpDlg* KOrvanStepHelpDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanStepHelpDlg>(kKind);
    K_GUARD_END(u"KOrvanStepHelpDlg::Find")
}

void KOrvanStepHelpDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pCorner = children.Next();
    m_pEditor = children.Take<KRichEditorBase>();
    m_pOKBtn = children.Take<KButtonBase>();
    if (!m_pOKBtn)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanStepHelpDlg: a layout of %d children, 3 expected\n",
                                            int32_t(m_vecChild.Count()));
    if (m_pEditor) {
        m_pEditor->m_nFontSize = kFontSize;
        m_pEditor->m_byRowHeight = uint8_t(kRowHeight);
    }
    BindClick(m_pOKBtn, [this] { OnOK(); });
    // Taken from the layout before any resize. UpdateDialogWidth works from this value, so one
    // wide text after another does not make the window grow further.
    m_nBaseWidth = m_nWidth;
    K_GUARD_END(u"KOrvanStepHelpDlg::InitWindow")
}

void KOrvanStepHelpDlg::SetEditorAlpha(uint8_t alpha) {
    K_GUARD_BEGIN
    if (!m_pEditor) return;
    m_pEditor->m_byAlphaLevel = alpha;
    m_pEditor->m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanStepHelpDlg::SetEditorAlpha")
}

// Rebuilds the editor from the first n characters of the pending text instead of appending to it.
// An n beyond the length is cut to it, and 0 leaves the editor empty.
void KOrvanStepHelpDlg::ShowFirst(uint32_t n) {
    K_GUARD_BEGIN
    if (!m_pEditor) return;
    m_pEditor->ClearData(1);
    const std::u16string_view whole = m_strPending.View();
    const size_t count = std::min<size_t>(n, whole.size());
    if (count) m_pEditor->AddParagraph(KBasicString(whole.substr(0, count)), kStepHelpDefaultColour, 0, 1);
    K_GUARD_END(u"KOrvanStepHelpDlg::ShowFirst")
}

// Empties the pending text even when there is no editor, which is what ends the reveal stage.
void KOrvanStepHelpDlg::ShowWhole(const KColor& colour) {
    K_GUARD_BEGIN
    if (m_pEditor) {
        m_pEditor->ClearData(1);
        m_pEditor->AddParagraph(m_strPending, colour, 0, 1);
    }
    m_strPending.Empty();
    K_GUARD_END(u"KOrvanStepHelpDlg::ShowWhole")
}

// The width is set first, because the line count depends on it. The full text goes into the editor
// just to be counted and is cleared again, so the reveal starts from nothing. A text of 50
// characters arms the timer with 0.02 seconds.
void KOrvanStepHelpDlg::SetHelpText(const KBasicString& text) {
    K_GUARD_BEGIN
    UpdateDialogWidth(text.Length() > kWideAbove ? 1 : 0);
    if (m_pEditor) {
        m_pEditor->ClearData(1);
        if (!text.IsEmpty()) m_pEditor->AddParagraph(text, kStepHelpDefaultColour, 0, 1);
    }
    UpdateDialogSize();
    if (m_pEditor) m_pEditor->ClearData(1);
    m_dwShown = 0;
    if (text.IsEmpty()) {
        // Nothing to reveal: no timer, the editor stays empty, opaque.
        m_strPending.Empty();
        m_fCharTimer = 0.0f;
        SetEditorAlpha(255);
    } else {
        m_strPending = text;
        m_fCharTimer = 1.0f / float(text.Length());
        SetEditorAlpha(0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStepHelpDlg::SetHelpText")
}

// A base width of 400 becomes 500 when wide. The editor is then 465 wide, the OK button's right
// edge lies at 465 and the corner's at 474.
void KOrvanStepHelpDlg::UpdateDialogWidth(int32_t wide) {
    K_GUARD_BEGIN
    const int32_t width = wide ? int32_t(double(m_nBaseWidth) * 1.25) : m_nBaseWidth;
    m_nWidth = width;
    if (m_pCorner) m_pCorner->m_nX = width - m_pCorner->m_nWidth - 26;
    if (m_pOKBtn) m_pOKBtn->m_nX = width - m_pOKBtn->m_nWidth - 35;
    if (m_pEditor) m_pEditor->m_nWidth = std::max(0, width - 35);
    DropCachedPicture();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStepHelpDlg::UpdateDialogWidth")
}

// Needs the text to be in the editor, as it counts the lines there. The editor's own height only
// grows here, and the row count is limited to 255 because it is stored in a byte.
void KOrvanStepHelpDlg::UpdateDialogSize() {
    K_GUARD_BEGIN
    const int32_t lines = m_pEditor ? m_pEditor->GetLineCount() : 0;
    m_nHeight = lines * kRowHeight + kHeightMargin;
    if (m_pEditor) {
        // The editor shows every line the window was sized for.
        m_pEditor->m_nHeight = std::max(m_pEditor->m_nHeight, lines * kRowHeight);
        m_pEditor->m_byShowRows = uint8_t(std::clamp(m_pEditor->m_nHeight / kRowHeight, 0, 255));
    }
    if (m_pOKBtn) m_pOKBtn->m_nY = m_nHeight - m_pOKBtn->m_nHeight - 25;
    DropCachedPicture();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStepHelpDlg::UpdateDialogSize")
}

// The cached picture is made at the window's size when it is drawn: kept
// past a change of size it would cut the wider text and the moved OK
// button at its old edge, and show its unwritten part beyond it.
void KOrvanStepHelpDlg::DropCachedPicture() {
    K_GUARD_BEGIN
    if (m_pCacheTexture && (m_pCacheTexture->m_nWidth != m_nWidth || m_pCacheTexture->m_nHeight != m_nHeight))
        ReleaseCache();
    // A picture of the right size still holds the old content, so it is marked for redrawing as
    // well.
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanStepHelpDlg::DropCachedPicture")
}

void KOrvanStepHelpDlg::SetButtonEnable(int32_t on) {
    K_GUARD_BEGIN
    if (m_pOKBtn) m_pOKBtn->SetButtonDefaultState(on ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanStepHelpDlg::SetButtonEnable")
}

void KOrvanStepHelpDlg::EndStep() {
    K_GUARD_BEGIN
    if (m_pOKBtn) m_pOKBtn->m_bHidden = 0;
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->EnableMonitorScale(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStepHelpDlg::EndStep")
}

void KOrvanStepHelpDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    const float dt = float(elapsed);
    // 1. Any input flag but the left button shows the text whole at once.
    if (!m_strPending.IsEmpty() || m_dwShown != 0) {
        // This block runs only during a reveal or hold; otherwise a held button would run EndStep
        // in each frame. The left button must be up: flags of 0x03 do not cut the text short, 0x02
        // does.
        const uint8_t flags = CInputManager::Exists() ? CInputManager::Instance()->m_byInputState : 0;
        if (flags != 0 && !(flags & kLeftMouseFlag)) {
            m_fCharTimer = 0.0f;
            m_dwShown = 0;
            SetEditorAlpha(255);
            if (!m_strPending.IsEmpty()) ShowWhole(kStepHelpDefaultColour);
            EndStep();
            return;
        }
    }
    // 2. The reveal.
    if (!m_strPending.IsEmpty()) {
        const uint32_t chars = uint32_t(m_strPending.Length());  // the length less its terminator
        // The text fades in with the counter: 2 of 4 gives 510 / 4 = 127. The cap is needed
        // because the counter ends one above the length.
        SetEditorAlpha(uint8_t(std::min<uint64_t>(uint64_t(m_dwShown) * 255u / chars, 255u)));
        // The counter runs one ahead of the characters shown, so only a value above the length
        // means that the last one is out. The hold time then grows with the text.
        if (m_dwShown > chars) {
            m_strPending.Empty();
            m_fCharTimer = float(m_dwShown) * kHoldPerCharacter;
            return;
        }
        m_fCharTimer -= dt;
        if (m_fCharTimer > 0.0f) return;
        // A frame longer than a character's time shows every character it
        // covers, so the whole text takes about a second at any frame rate.
        const float step = 1.0f / float(chars);
        uint32_t next = m_dwShown;
        // With 4 characters a step is 0.25. A timer of 0.25 less a frame of 0.6 leaves -0.35; two
        // rounds bring it to 0.15 and next from 0 to 2, so one character shows. The second
        // condition stops a very long frame at the end of the text.
        do {
            m_fCharTimer += step;
            ++next;
        } while (m_fCharTimer <= 0.0f && next <= chars);
        ShowFirst(next - 1);
        m_dwShown = next;
        OnDirtyNotify();
        return;
    }
    // 3. The hold, then the end step.
    if (m_dwShown != 0) {
        if (m_fCharTimer > 0.0f) m_fCharTimer -= dt;
        if (m_fCharTimer <= 0.0f) {
            m_fCharTimer = 0.0f;
            // Makes the dialog idle before EndStep, so the end step runs once per text.
            m_dwShown = 0;
            EndStep();
        }
    }
    K_GUARD_END(u"KOrvanStepHelpDlg::TickWindow")
}

int KOrvanStepHelpDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    switch (key) {
    case kKeyEscape: OnCancel(); return 1;
    case kKeyEnter:
    case kKeyPadEnter: OnOK(); return 1;
    default: return 0;
    }
    K_GUARD_END(u"KOrvanStepHelpDlg::OnKey")
}

// Hiding enables the OK button again, so a step that disabled it does not leave it so for the next
// showing.
int KOrvanStepHelpDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        SetButtonEnable(1);
    }
    return result;
    K_GUARD_END(u"KOrvanStepHelpDlg::OnShowWindow")
}

// The Enter keys come here too, so the disabled test covers them as well as the button.
// NextSubStep is called last, after the reveal is cleared and the dialog hidden and shown again,
// so nothing here overwrites what the next step sets.
void KOrvanStepHelpDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pOKBtn && m_pOKBtn->m_nButtonState == eButtonState_Disabled) return;
    m_dwShown = 0;
    m_fCharTimer = 0.0f;
    SetEditorAlpha(255);
    if (!m_strPending.IsEmpty()) ShowWhole(kStepHelpWhite);
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        windows->ShowDialog(1, kKind, 0);
        OnDirtyNotify();
        windows->ShowDialog(0x12, kKind, 0);
    }
    if (CTutorialManager::Exists()) {
        CTutorialManager* manager = CTutorialManager::Instance();
        if (CTutorialState* state = manager->GetCurrentState()) state->NextSubStep(manager);
    }
    K_GUARD_END(u"KOrvanStepHelpDlg::OnOK")
}

// The dialog hides before the question is asked. Without the movie dialog there is no owner for
// the box, so none appears and this dialog just stays hidden.
void KOrvanStepHelpDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    windows->ShowDialog(1, kKind, 0);
    KDialogBase* owner = windows->GetDialog(KOrvanTutorialMovieDlg::kKind);
    if (!owner) return;
    KOrvansWindowManager::MessageBox(kLeaveLessonText, nullptr, nullptr, 0, 24, owner,
                                     &KOrvanTutorialMovieDlg::MessageDlgCallBack, 1, 1, 1, 0, kLeaveLessonCommand, 0,
                                     nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanStepHelpDlg::OnCancel")
}
