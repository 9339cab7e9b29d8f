/*
 * Runs a number pad: button clicks and key codes change one current number, and closing the pad
 * hands the result to a notify window and a popup callback. Digits, steps and jumps all go through
 * SetScreenNumber, which keeps the number and its text in step and refuses anything outside 0 to
 * the maximum. A typing flag decides whether a digit extends the number or starts a new one. The
 * derived dialog first collects its buttons from the layout's child order, then the base wires the
 * handlers. Free helpers draw mixed text with its money amounts in their own colour.
 */
#include "ui/KOrvanCalculateDlg.h"

#include <climits>

#include "base/OrvansDialogKinds_Ui_Calculate.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCalculatorBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanCalculateDlg, KOrvanCalculatorBase, 0)

const uint16_t KOrvanCalculateDlg::kKind = eDialog_CalculateDlg;

void KOrvanCalculatorBase::class_PropertiesSetup() {}
void KOrvanCalculateDlg::class_PropertiesSetup() {}

namespace {

// Right edge for both the number and the hint: each is drawn at this offset minus its own width,
// so a text 40 wide starts at 151.
constexpr int32_t kCalculatorNumberRight = 191;
constexpr int32_t kCalculatorNumberTop = 50;
constexpr int32_t kCalculatorHintTop = 72;

// Without a renderer the width is 0, which FitToWidth takes as "leave the text uncut".
float CalculatorTextWidth(const KBasicString& text, int32_t size) {
    return g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0) : 0.0f;
}

void CalculatorDrawText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t size) {
    if (g_KRenderInterface) g_KRenderInterface->DrawText(x, y, text.c_str(), &color, int32_t(0), 1, size);
}

}  // namespace

// ---- money strings ----

void SeparateMoneyString(const KBasicString& text, KBasicString& remainder, std::vector<SMoneyStringRun>& runs) {
    // The remainder starts as a full copy and money characters are overwritten with blanks, not
    // removed, so its length and the positions of the runs stay valid. "Max $1,200 left" gives the
    // run "$1,200" at position 4, with six blanks in its place.
    remainder = text;
    runs.clear();
    const int32_t n = text.Length();
    // Digits and commas count without a dollar sign too, so a plain "35" or a lone comma also
    // forms a run.
    auto money = [](char16_t c) { return c == u'$' || c == u',' || (c >= u'0' && c <= u'9'); };
    for (int32_t i = 0; i < n;) {
        if (!money(text[i])) {
            ++i;
            continue;
        }
        SMoneyStringRun run;
        run.m_nPosition = i;
        // The character at i has already passed the test, so this loop takes at least one
        // character: a run is never empty and the outer loop moves on.
        while (i < n && money(text[i])) {
            run.m_strRun += text[i];
            remainder[i] = u' ';
            ++i;
        }
        runs.push_back(run);
    }
}

void DrawMoneyString(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t effect,
                     int32_t blend, int32_t fontSize) {
    if (!g_KRenderInterface) return;
    KBasicString remainder;
    std::vector<SMoneyStringRun> runs;
    SeparateMoneyString(text, remainder, runs);
    // The words go first in the caller's colour, with gaps where the amounts belong; the loop
    // below then fills each gap.
    g_KRenderInterface->DrawText(x, y, remainder.c_str(), &color, effect, blend, fontSize);
    for (const SMoneyStringRun& run : runs) {
        // The start is measured on the blanked text, because that is the string whose words were
        // just drawn.
        const KBasicString before = remainder.Mid(0, run.m_nPosition);
        const int32_t at = x + int32_t(CalculatorTextWidth(before, fontSize));
        const KColor& runColor = GetMoneyAmountDifferColor(run.m_strRun);
        g_KRenderInterface->DrawText(at, y, run.m_strRun.c_str(), &runColor, effect, blend, fontSize);
    }
}

void DrawMoneyColorText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t fontSize) {
    DrawMoneyString(x, y, text, color, 0, 1, fontSize);
}

// ---- KOrvanCalculatorBase ----

void KOrvanCalculatorBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Buttons missing from the layout are null and are skipped. The action is captured by value,
    // since the handler runs long after this function has returned.
    auto bind = [](KButtonBase* button, auto action) {
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    // The table is indexed by digit minus one and added to eBtn_1 below, so eBtn_1 to eBtn_9 must
    // be consecutive and in the same order as these entries.
    void (KOrvanCalculatorBase::*const digits[9])() = {
        &KOrvanCalculatorBase::Onbtn_1, &KOrvanCalculatorBase::Onbtn_2, &KOrvanCalculatorBase::Onbtn_3,
        &KOrvanCalculatorBase::Onbtn_4, &KOrvanCalculatorBase::Onbtn_5, &KOrvanCalculatorBase::Onbtn_6,
        &KOrvanCalculatorBase::Onbtn_7, &KOrvanCalculatorBase::Onbtn_8, &KOrvanCalculatorBase::Onbtn_9};
    for (int32_t d = 0; d < 9; ++d) {
        auto handler = digits[d];
        bind(m_apButton[eBtn_1 + d], [this, handler] { (this->*handler)(); });
    }
    bind(m_apButton[eBtn_0], [this] { Onbtn_0(); });
    bind(m_apButton[eBtn_Clear], [this] { OnBtn_Clear(); });
    bind(m_apButton[eBtn_Inc], [this] { OnBtn_Inc(); });
    bind(m_apButton[eBtn_Dec], [this] { OnBtn_Dec(); });
    bind(m_apButton[eBtn_Max], [this] { OnBtn_Max(); });
    bind(m_apButton[eBtn_Min], [this] { OnBtn_Min(); });
    // Pictures of the effect-UI table: 1-4 Clear, 5-8 Max, 9-12 the
    // sixteenth button; states normal, disabled, pressed, hover.
    if (CEffectUIManager::Exists()) {
        const int32_t groups[3] = {eBtn_Clear, eBtn_Max, eBtn_Sixteenth};
        // Maps the order of the table's pictures to button state numbers: the second picture
        // belongs to state 2 and the third to state 1. For Max (g = 1) and s = 1, entry 1 * 4 + 1
        // + 1 = 6 goes to state 2.
        const int32_t states[4] = {0, 2, 1, 3};
        for (int32_t g = 0; g < 3; ++g) {
            KButtonBase* button = m_apButton[groups[g]];
            if (!button) continue;
            for (int32_t s = 0; s < 4; ++s) {
                KBasicString name;
                // A result of 0 means the name was found; on any other result the button keeps the
                // picture it has.
                if (CEffectUIManager::Instance()->GetEffectUIData(GetDialogKind(), g * 4 + s + 1, name) == 0)
                    button->SetPic(states[s], name);
            }
        }
    }
    K_GUARD_END(u"KOrvanCalculatorBase::InitWindow")
}

// An out-of-range number is refused, not clamped, and the old number and text stay. The step
// buttons rely on this: Dec at 0 asks for -1 and Inc at the maximum asks for one too many, and
// neither changes anything.
void KOrvanCalculatorBase::SetScreenNumber(int32_t number) {
    K_GUARD_BEGIN
    if (number < 0 || number > m_nMaxValue) return;
    m_nValue = number;
    m_strScreenNumber.sprintf(m_bMoneyMode ? u"$%d" : u"%d", number);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCalculatorBase::SetScreenNumber")
}

// Shortens a label for English regions only; elsewhere the text is returned as it came.
KBasicString KOrvanCalculatorBase::FitToWidth(const KBasicString& text, int32_t room, int32_t fontSize) {
    K_GUARD_BEGIN
    if (!KSystemConfig::Instance()->IsEnglishRegion() || text.IsEmpty()) return text;
    const float width = CalculatorTextWidth(text, fontSize);
    // The second test also keeps a zero width from reaching the division below.
    if (width <= float(room) || width <= 0.0f) return text;
    const int32_t cells = StringCellCount(text.View());
    int32_t cut = 0;
    // Scales the cell count by the share of the width that fits: 40 cells measuring 200 in a room
    // of 150 leave 40 * 150 / 200 = 30 cells for the text.
    return StringTooLongProcess(text, int32_t(float(cells) * float(room) / width), KBasicString(u"..."), cut);
    K_GUARD_END(u"KOrvanCalculatorBase::FitToWidth")
}

void KOrvanCalculatorBase::SetMaximumValue(int32_t maximum) {
    K_GUARD_BEGIN
    m_nMaxValue = maximum;
    KBasicString label;
    CStringInfoManager::Instance()->GetStringInfoData(16270, label);
    const int32_t border = m_pSpellTile ? int32_t(m_pSpellTile->CutPicJambWidth(-1.0f)) : 0;
    // The label is fitted before the digits are added, so shortening never touches the number
    // itself. A missing tile or a negative border counts as 0: a window 220 wide with a border of
    // 5 leaves 220 - 45 - 10 = 165 for the label.
    m_strMaxValueHint = FitToWidth(label, m_nWidth - 45 - 2 * (border > 0 ? border : 0), 12);
    KBasicString digits;
    digits.sprintf(u"%d", maximum);
    m_strMaxValueHint += digits;
    K_GUARD_END(u"KOrvanCalculatorBase::SetMaximumValue")
}

void KOrvanCalculatorBase::SetPromptString(const KBasicString& text) {
    K_GUARD_BEGIN
    const int32_t border = m_pSpellTile ? int32_t(m_pSpellTile->CutPicJambWidth(-1.0f)) : 0;
    SetStaticText(FitToWidth(text, m_nWidth - 56 - 2 * (border > 0 ? border : 0), 14), 0);
    K_GUARD_END(u"KOrvanCalculatorBase::SetPromptString")
}

void KOrvanCalculatorBase::SetCanCancel(int32_t on) {
    // The flag is kept besides hiding the button because OnCancel tests it, which also blocks key
    // 0x01 while cancelling is off.
    m_bCanCancel = on;
    if (m_pCancelButton) m_pCancelButton->m_bHidden = on ? 0 : 1;
}

// The first digit after an opening, step or jump replaces the number; later ones are appended.
// While typing, 12 followed by 5 gives 125, but with a maximum of 100 the digit is dropped and 12
// stays.
void KOrvanCalculatorBase::OnNumButtonDown(int32_t digit) {
    K_GUARD_BEGIN
    int64_t next = digit;
    // Computed in 64 bits, since ten times a large 32-bit number would overflow before the limit
    // test could catch it.
    if (m_bTyping) next = int64_t(m_nValue) * 10 + digit;
    if (next > m_nMaxValue || next > INT32_MAX) return;  // refused; number and typing state stay
    m_bTyping = 1;
    SetScreenNumber(int32_t(next));
    K_GUARD_END(u"KOrvanCalculatorBase::OnNumButtonDown")
}

// The test against INT32_MAX comes before the addition, which would otherwise overflow when the
// maximum is that large. Like the other steps and jumps it ends typing, so the next digit starts a
// new number.
void KOrvanCalculatorBase::OnBtn_Inc() {
    K_GUARD_BEGIN
    if (m_nValue < INT32_MAX) SetScreenNumber(m_nValue + 1);
    m_bTyping = 0;
    K_GUARD_END(u"KOrvanCalculatorBase::OnBtn_Inc")
}
void KOrvanCalculatorBase::OnBtn_Dec() {
    K_GUARD_BEGIN
    SetScreenNumber(m_nValue - 1);
    m_bTyping = 0;
    K_GUARD_END(u"KOrvanCalculatorBase::OnBtn_Dec")
}
void KOrvanCalculatorBase::OnBtn_Max() {
    K_GUARD_BEGIN
    SetScreenNumber(m_nMaxValue);
    m_bTyping = 0;
    K_GUARD_END(u"KOrvanCalculatorBase::OnBtn_Max")
}
// Goes to 1, not 0; with a maximum of 0 that is refused and the number stays.
void KOrvanCalculatorBase::OnBtn_Min() {
    K_GUARD_BEGIN
    SetScreenNumber(1);
    m_bTyping = 0;
    K_GUARD_END(u"KOrvanCalculatorBase::OnBtn_Min")
}
void KOrvanCalculatorBase::OnBtn_Clear() {
    K_GUARD_BEGIN
    SetScreenNumber(0);
    m_bTyping = 0;
    K_GUARD_END(u"KOrvanCalculatorBase::OnBtn_Clear")
}
void KOrvanCalculatorBase::Onbtn_1() {
    K_GUARD_BEGIN
    OnNumButtonDown(1);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_1")
}
void KOrvanCalculatorBase::Onbtn_2() {
    K_GUARD_BEGIN
    OnNumButtonDown(2);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_2")
}
void KOrvanCalculatorBase::Onbtn_3() {
    K_GUARD_BEGIN
    OnNumButtonDown(3);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_3")
}
void KOrvanCalculatorBase::Onbtn_4() {
    K_GUARD_BEGIN
    OnNumButtonDown(4);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_4")
}
void KOrvanCalculatorBase::Onbtn_5() {
    K_GUARD_BEGIN
    OnNumButtonDown(5);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_5")
}
void KOrvanCalculatorBase::Onbtn_6() {
    K_GUARD_BEGIN
    OnNumButtonDown(6);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_6")
}
void KOrvanCalculatorBase::Onbtn_7() {
    K_GUARD_BEGIN
    OnNumButtonDown(7);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_7")
}
void KOrvanCalculatorBase::Onbtn_8() {
    K_GUARD_BEGIN
    OnNumButtonDown(8);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_8")
}
void KOrvanCalculatorBase::Onbtn_9() {
    K_GUARD_BEGIN
    OnNumButtonDown(9);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_9")
}
// The zero button does nothing while the number is 0. After a jump typing is off, so with 50 shown
// a zero replaces it and gives 0 rather than 500.
void KOrvanCalculatorBase::Onbtn_0() {
    K_GUARD_BEGIN
    if (m_nValue > 0) OnNumButtonDown(0);
    K_GUARD_END(u"KOrvanCalculatorBase::Onbtn_0")
}

// Returns 1 for a code the pad takes, even if the action itself is refused, and 0 for a code it
// leaves to others.
int KOrvanCalculatorBase::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    static constexpr uint8_t kPad[9] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    // This row of codes runs in digit order, one above the digit: 0x02 enters 1 and 0x0A enters 9.
    if (key >= 0x02 && key <= 0x0A) {
        OnNumButtonDown(key - 0x01);
        return 1;
    }
    for (int32_t i = 0; i < 9; ++i)
        if (key == kPad[i]) {
            OnNumButtonDown(i + 1);
            return 1;
        }
    switch (key) {
        case 0x01: OnCancel(); return 1;
        case 0x1C: OnOK(); return 1;
        case 0x0B:
        case 0x52: OnNumButtonDown(0); return 1;
        case 0x0C:
        case 0x4A: OnBtn_Dec(); return 1;
        case 0x0D:
        case 0x4E: OnBtn_Inc(); return 1;
        case 0x37: OnBtn_Max(); return 1;
        case 0x35:
        case 0xB5: OnBtn_Min(); return 1;
        // Taken without any effect, so that the caller sees it as handled.
        case 0x0E: return 1;
        default: return 0;
    }
    K_GUARD_END(u"KOrvanCalculatorBase::OnKey")
}

int KOrvanCalculatorBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Each opening starts from 0 with typing off, so nothing is carried over from the last
        // use.
        SetScreenNumber(0);
        m_bTyping = 0;
    }
    return result;
    K_GUARD_END(u"KOrvanCalculatorBase::OnShowWindow")
}

// Reports the result and hides the pad, for both OK (1) and cancel (0). A cancel reports the
// number as 0.
void KOrvanCalculatorBase::Close(int32_t ok) {
    K_GUARD_BEGIN
    SPopupCallbackData data;
    data.nResult = ok;
    data.nNumber = ok ? m_nValue : 0;
    // On OK the parameter packs 1 in the low word and the low 16 bits of the number above it, so
    // 300 becomes 300 * 65536 + 1 = 19660801; a cancel sends plain 2. The full number travels in
    // the callback data.
    if (m_pNotifyWindow)
        m_pNotifyWindow->OnCommand(kCalculatorCommand, ok ? intptr_t((uint32_t(m_nValue) & 0xFFFF) << 16 | 1) : 2);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, GetDialogKind(), 0);
    else m_bHidden = 1;
    // Comes after the hiding, so a callback that opens the pad again is not undone by it.
    CallPopupCallback(this, data);
    K_GUARD_END(u"KOrvanCalculatorBase::Close")
}

void KOrvanCalculatorBase::OnOK() {
    K_GUARD_BEGIN
    Close(1);
    K_GUARD_END(u"KOrvanCalculatorBase::OnOK")
}

void KOrvanCalculatorBase::OnCancel() {
    K_GUARD_BEGIN
    if (!m_bCanCancel) return;
    Close(0);
    K_GUARD_END(u"KOrvanCalculatorBase::OnCancel")
}

void KOrvanCalculatorBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor yellow{GetAlphaLevel(0), 255, 255, 0};
    const KColor color = m_bMoneyMode ? GetMoneyAmountDifferColor(m_strScreenNumber) : yellow;
    // Subtracting the text's width aligns the number to the right, with its end at x + 140 however
    // many digits it has.
    CalculatorDrawText(x + 140 - int32_t(CalculatorTextWidth(m_strScreenNumber, 14)), y + 36, m_strScreenNumber, color, 14);
    K_GUARD_END(u"KOrvanCalculatorBase::RenderWindow")
}

// ---- KOrvanCalculateDlg ----

void KOrvanCalculateDlg::InitWindow() {
    // The layout's child order is fixed: 0 is the cancel button, the pad's buttons follow from 1
    // in the order of the eBtn values, and 17 is a spare child.
    K_GUARD_BEGIN
    auto child = [this](int32_t i) -> KWindowBase* {
        return i < int32_t(m_vecChild.Count()) ? m_vecChild[i] : nullptr;
    };
    auto button = [&](int32_t i) -> KButtonBase* {
        KWindowBase* w = child(i);
        // The class is checked before the cast, so a child of another kind gives null and later
        // code skips it.
        return w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(w) : nullptr;
    };
    m_pCancelButton = button(0);
    for (int32_t i = 0; i < eBtn_Count; ++i) m_apButton[i] = button(1 + i);
    m_pSpareChild = child(17);
    // Must come after the buttons are collected, because the base binds its handlers to the
    // entries of m_apButton.
    KOrvanCalculatorBase::InitWindow();
    K_GUARD_END(u"KOrvanCalculateDlg::InitWindow")
}

int KOrvanCalculateDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanCalculatorBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanCalculateDlg::OnShowWindow")
}

// The back picture, then the number and the hint on it, then the buttons
// and the prompt: the texts lie in their place on the picture, and the
// children are drawn over them, not the texts over the children. The
// dialog's cache is not used, since it would hold the children under the
// texts.
void KOrvanCalculateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KColor white{GetAlphaLevel(0), 255, 255, 255};
    // With a parent the dialog's own offset is taken off again, so the call gets the bare origin;
    // without one it gets the full position.
    KWindowBase::DrawCacheBackPic(0, float(x - (m_pParent ? m_nX : 0)), float(y - (m_pParent ? m_nY : 0)), 1.0f,
                                  1.0f, 0, &white, 1, -1, 1);
    const KColor yellow{GetAlphaLevel(0), 255, 255, 0};
    const int32_t numberX = x + kCalculatorNumberRight - int32_t(CalculatorTextWidth(m_strScreenNumber, 14));
    const int32_t hintX = x + kCalculatorNumberRight - int32_t(CalculatorTextWidth(m_strMaxValueHint, 12));
    if (!m_bMoneyMode) {
        CalculatorDrawText(numberX, y + kCalculatorNumberTop, m_strScreenNumber, yellow, 14);
        CalculatorDrawText(hintX, y + kCalculatorHintTop, m_strMaxValueHint, yellow, 12);
    } else {
        CalculatorDrawText(numberX, y + kCalculatorNumberTop, m_strScreenNumber,
                           GetMoneyAmountDifferColor(m_strScreenNumber), 14);
        // The hint mixes a label with an amount, so it is drawn in parts: the label stays yellow
        // and only the amount takes the money colour. The number above is all amount and needs no
        // splitting.
        DrawMoneyString(hintX, y + kCalculatorHintTop, m_strMaxValueHint, yellow, 0, 1, 12);
    }
    // Calls KWindowBase directly, past the calculator base, whose own RenderWindow would draw the
    // number a second time at another place.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCalculateDlg::RenderWindow")
}
