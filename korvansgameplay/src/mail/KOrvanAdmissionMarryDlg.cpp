/*
 * Runs a one-item window that takes a ticket, gives it an admission state and shows that state as
 * text with a running countdown. Accepting an item in CheckCorrectItem sets the state and the time
 * left; each tick of the visible window then lowers the time, rebuilds the text and sets the OK
 * button again. The state number is shared by all of this: it picks the text, decides whether the
 * countdown runs and enables the button. Using the ticket, dropping it, or showing or hiding the
 * window goes back through ClearAdmissionData, which returns the window to having no admission.
 */
#include "mail/KOrvanAdmissionMarryDlg.h"

#include "PlatformClock.h"
#include "base/NpcMenuHooks.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KScrollBar.h"
#include "core/KWideFormat.h"
#include "ui/KRichEditor.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAdmissionMarryDlg, KOrvanInputItemBaseDlg, 0)

void KOrvanAdmissionMarryDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kAdmissionWhite{255, 255, 255, 255};

// Gives an empty text when there is no string table, so callers can add or append the result
// without a check of their own.
KBasicString AdmissionString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace

// Binds the children by index, hides the hint and sets the caption, then has the base build its
// slot through the overload that takes a number. The slot record is looked up after that call
// because m_vecSlots may be empty before it.
void KOrvanAdmissionMarryDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    // This window's own child order replaces the base's: 0 the hint, 1 and
    // 2 the base's first and third references, 3 OK, 4 the scroll bar, 5
    // the text box, 6 the slot marker; taken while the layout has them.
    const int32_t n = m_vecChild.Count();
    // An index past the end gives null, and a dynamic_cast of null is null too. A layout with
    // fewer children therefore leaves members null, which is why the later methods test them
    // before use.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pHint = child(kHintChild);
    m_pFirstChild = child(1);
    m_pThirdChild = child(2);
    m_pOKButton = dynamic_cast<KButtonBase*>(child(kOKChild));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(kScrollBarChild));
    m_pStatusEditor = dynamic_cast<KRichEditorBase*>(child(kTextBoxChild));
    m_pSlotAnchor = child(kSlotMarkerChild);
    if (m_pHint) {
        m_pHint->m_bHidden = 1;
        // A clickable hint tells this window its click (command 58, value
        // 9), which it leaves alone.
        if (auto* trigger = dynamic_cast<KOrvanTriggerTipWindow*>(m_pHint)) {
            trigger->m_bClickable = 1;
            trigger->m_nCommandValue = kHintCommandValue;
        }
    }
    SetStaticText(AdmissionString(13994), 0);
    KOrvanInputItemBaseDlg::InitWindow(1);
    // This points into m_vecSlots itself, so it holds only as long as the vector does not
    // reallocate. TickWindow uses it as a null test and reads the item through the vector.
    m_pSlotRecord = m_vecSlots.empty() ? nullptr : &m_vecSlots[0];
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::InitWindow")
}

// The command carries two 16-bit halves: the low one must be 3, and a high one of 7 means the
// ticket was used. So 0x00070003 clears the admission, while 0x00010003 just writes the debug
// line. The base sees the command first, and the high half is returned in each case.
int KOrvanAdmissionMarryDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return int(command >> 16);
    KOrvanInputItemBaseDlg::OnCommand(command, param);
    if ((command & 0xFFFF) == 3) {
        if ((command >> 16) == 7) {
            ClearAdmissionData();
            RestartBackpackIBGuideTime();
        } else {
            DebugLine(u"Debug:KOrvanAdmissionMarryDlg::OnCommand wHighCmd != EUE_UseSelf");
        }
    }
    return int(command >> 16);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::OnCommand")
}

void KOrvanAdmissionMarryDlg::OnDropped(int32_t) { K_GUARD_BEGIN ClearAdmissionData();  K_GUARD_END(u"KOrvanAdmissionMarryDlg::OnDropped") }

// Puts the window back to no ticket: one blank paragraph, no time left, kNoAdmission. The state is
// set before UpdateButtonState, which reads it, and the text is replaced before the scroll range
// is worked out from its line count.
void KOrvanAdmissionMarryDlg::ClearAdmissionData() {
    K_GUARD_BEGIN
    if (m_pStatusEditor) {
        m_pStatusEditor->ClearData(1);
        m_pStatusEditor->AddParagraph(KBasicString(u" "), kAdmissionWhite, 0, 0);
        m_pStatusEditor->SetCurrentPos(0);
    }
    m_dCountDown = 0.0;
    m_nAdmissionState = kNoAdmission;
    UpdateButtonState();
    if (m_pScrollBar && m_pStatusEditor) {
        // The range is the number of lines beyond five, so a text of 12 lines gives 7 scroll
        // steps.
        m_pScrollBar->SetRange(m_pStatusEditor->GetLineCount() - 5);
        m_pScrollBar->SetPosition(0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::ClearAdmissionData")
}

// Returns 1 to accept the item and 0 to refuse it. Accepting has a side effect: it draws one of
// the states that UpdateTicketStateString has texts for (a draw of 7 gives 7 % 5 = 2) and starts
// the countdown at kCountDown.
int32_t KOrvanAdmissionMarryDlg::CheckCorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!data || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(data->m_dwItemId, attr) != 0 || !attr)
        return 0;
    // The player gets a message for an item of the wrong class; a missing item or a failed lookup
    // is refused above without one.
    if (attr->wClassify != kTicketClass) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kIncorrectItemMessage);
        return 0;
    }
    // The ticket's state is the client's own draw (seedable).
    UpAdmissionMarryType(Platform::Rand() % 5, kCountDown);
    return 1;
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::CheckCorrectItem")
}

void KOrvanAdmissionMarryDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    if (!m_pOKButton) return;
    // Disabled is the starting point and state 0 alone lifts it, so any state added later keeps
    // the button off until it is handled here.
    m_pOKButton->SetButtonDefaultState(eButtonState_Disabled);
    if (m_nAdmissionState == 0) m_pOKButton->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpdateButtonState")
}

// Returns 0 when a tip was made and 1 when there is none. The start mode and direction are written
// in both cases, before the slot index is checked.
int KOrvanAdmissionMarryDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                          int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (index < 0 || index >= GetSlotCount()) return 1;
    m_TipData.Clear();
    if (!TipGenerate(index, m_TipData)) return 1;
    // The caller gets a pointer to the member, not a copy, so the data outlives this call but is
    // overwritten by the next query.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::QueryTipData")
}

// The base must update the icons first, because the hint follows whether the slot's icon is
// hidden.
void KOrvanAdmissionMarryDlg::UpdateItemIcons() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::UpdateItemIcons();
    UpdateTriggerTip();
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpdateItemIcons")
}

void KOrvanAdmissionMarryDlg::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (GetSlotCount() != 1 || !m_pHint) return;
    const KItemPicture* icon = m_vecSlotWindows[0];
    // The hint stands in for the icon: a hidden icon shows the hint, a visible one hides it.
    m_pHint->ShowWindow(icon->IsHidden() ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpdateTriggerTip")
}

// The admission part runs while the slot holds an item; the base tick and the redraw notice run on
// every tick of a visible window, even with an empty slot.
void KOrvanAdmissionMarryDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (m_pSlotRecord && !m_vecSlots.empty() && m_vecSlots[0].unItemID != 0) {
        // Only state 0 counts down. With 0.5 left and 0.6 elapsed the time becomes -0.1 and the
        // state turns to 1, so the text and button updated below already show the expired ticket
        // in the same tick. Exactly 0.0 still counts as state 0.
        if (m_nAdmissionState == 0) {
            m_dCountDown -= elapsed;
            if (m_dCountDown < 0.0) m_nAdmissionState = 1;
        }
        UpdateTicketStateString();
        // The text was just rebuilt and may have another number of lines, for instance when state
        // 0 gives way to state 1, so the range is worked out again.
        if (m_pScrollBar && m_pStatusEditor) m_pScrollBar->SetRange(m_pStatusEditor->GetLineCount() - 5);
        UpdateButtonState();
    }
    KOrvanInputItemBaseDlg::TickWindow(viewport, elapsed);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::TickWindow")
}

// Both directions clear the admission, so a state or countdown from an earlier opening does not
// carry over. Hiding also calls ClearData and reaches the admission reset through OnDropped.
int KOrvanAdmissionMarryDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnShowWindow(shown);
    if (shown) {
        ClearAdmissionData();
    } else {
        ClearData();
        OnDropped(0);
        OnDirtyNotify();
    }
    return result;
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::OnShowWindow")
}

// The sender is compared with this window's own bar, so notices from another scroll bar do not
// move the text.
void KOrvanAdmissionMarryDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pScrollBar && m_pStatusEditor) m_pStatusEditor->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::OnScrollBarNotify")
}

void KOrvanAdmissionMarryDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && SNpcMenuHooks::HasNpcMenu()) main.ToggleNpcFuncView(2, 77, 0);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::OnCancel")
}

// Both fields are stored before the two updates, since the text reads the state and the time and
// the button reads the state.
void KOrvanAdmissionMarryDlg::UpAdmissionMarryType(int32_t state, double countDown) {
    K_GUARD_BEGIN
    m_nAdmissionState = state;
    m_dCountDown = countDown;
    UpdateTicketStateString();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpAdmissionMarryType")
}

// Rebuilds the whole text from the state and the time left. With no slot, no admission or no text
// box it returns early and leaves the text as it is.
void KOrvanAdmissionMarryDlg::UpdateTicketStateString() {
    K_GUARD_BEGIN
    if (m_vecSlots.empty() || m_nAdmissionState == kNoAdmission || !m_pStatusEditor) return;
    // ClearData drops the paragraphs, and TickWindow calls this on every tick with an item. The
    // position is saved here and set again at the end so that the reader's place in the text is
    // kept.
    const int32_t row = m_pStatusEditor->m_wCurrentPos;
    m_pStatusEditor->ClearData(1);
    const auto add = [this](const KBasicString& text) { m_pStatusEditor->AddParagraph(text, kAdmissionWhite, 0, 0); };
    switch (m_nAdmissionState) {
        case 0: {
            add(AdmissionString(8153));
            // Whole seconds, rounded down, and held at 0 so that a negative time is not printed.
            const int32_t seconds = m_dCountDown > 0.0 ? int32_t(m_dCountDown) : 0;
            KBasicString time;
            const auto number = [&time](int32_t value, uint32_t unit) {
                time += KBasicString(WideFormat(u"%d", value).c_str());
                time += AdmissionString(unit);
            };
            // Hours and minutes are left out when they are zero, seconds are not. 3725 seconds
            // give 1, 2 and 5 with their units; 3600 give 1 hour and 0 seconds, with no minutes
            // between them.
            if (seconds >= 3600) number(seconds / 3600, 18966);
            if (seconds % 3600 / 60 > 0) number(seconds % 3600 / 60, 18963);
            number(seconds % 60, 18321);
            add(time);
            add(AdmissionString(8152));
            break;
        }
        case 1: add(AdmissionString(13996)); break;
        case 4: add(AdmissionString(13998)); break;
        // States 2 and 3 share one text, so the player cannot tell them apart here.
        case 2:
        case 3: add(AdmissionString(13997)); break;
        default: break;
    }
    m_pStatusEditor->SetCurrentPos(row);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpdateTicketStateString")
}
