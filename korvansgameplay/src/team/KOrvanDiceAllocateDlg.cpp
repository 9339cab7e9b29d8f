/*
 * Shows a short stack of items waiting for a roll decision and sends the player's answer for each
 * row. Notifications enter through the window's UpdateItem, which fills or frees rows and keeps
 * m_nVisibleItem as the count of rows in use. A button click or an expired time bar makes the row
 * send its answer with its key, then report its own removal to UpdateItem, so local and notified
 * removals share one path. With FO_ENABLEDICEALLOCATE off, an update or a show empties the window
 * instead. InitWindow must have taken the rows before the first notification.
 */
#include "team/KOrvanDiceAllocateDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubDiceAlloc, KSubItemBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanDiceAllocateDlg, KOrvanBufferDlgBase, 0)

namespace {
constexpr int32_t kDiceButtonNormal = 0;
constexpr int32_t kDiceButtonDisabled = 2;
constexpr int32_t kDiceShowWithFocus = 0x12;
constexpr int32_t kDiceHide = 1;
constexpr uint8_t kDiceDiceMainType = 93;
}  // namespace

// ---------------------------------------------------------------- the row

KSubDiceAlloc::KSubDiceAlloc() {
    m_nNameX = 70;
    m_nNameY = 29;
    m_bNameCentred = 0;
}

// Calls KWindowBase directly and not KSubItemBase, so the child pointers are bound here. The index
// is the child's place in the layout. A missing child or one of another type gives null, which the
// later code tests for.
void KSubDiceAlloc::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pCancelButton = dynamic_cast<KButtonBase*>(child(0));
    m_pFirstButton = dynamic_cast<KButtonBase*>(child(1));
    m_pSecondRollButton = dynamic_cast<KButtonBase*>(child(2));
    m_pItemPic = dynamic_cast<KItemPicture*>(child(3));
    m_pTimeBar = dynamic_cast<KTimeBar*>(child(4));
    if (m_pCancelButton)
        m_pCancelButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnCancel(); };
    if (m_pFirstButton)
        m_pFirstButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnAlloc(kFirstRoll); };
    if (m_pSecondRollButton)
        m_pSecondRollButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            OnBtnAlloc(kSecondRoll);
        };
    if (m_pTimeBar) m_pTimeBar->SetTimeMax(kDefaultSeconds);
    K_GUARD_END(u"KSubDiceAlloc::InitWindow")
}

// Enables the buttons again on each show, because Answer disables them and the row is reused for
// later items.
int KSubDiceAlloc::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KSubItemBase::OnShowWindow(shown);
    if (shown) RefreshButtonState(kDiceButtonNormal);
    return result;
    K_GUARD_END(u"KSubDiceAlloc::OnShowWindow")
}

void KSubDiceAlloc::RefreshButtonState(int32_t state) {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pFirstButton, m_pSecondRollButton, m_pCancelButton})
        if (button) button->SetButtonDefaultState(state);
    K_GUARD_END(u"KSubDiceAlloc::RefreshButtonState")
}

// What cancel and a timeout send. With the switch off there is no separate give-up answer, and
// both count as kSecondRoll, the same as the second button.
uint8_t KSubDiceAlloc::GiveUpAnswer() {
    K_GUARD_BEGIN
    return CSysFunctionManager::IsSwitchOn(FO_ENABLEGIVEUPROLLDICE) ? kGiveUp : kSecondRoll;
    K_GUARD_END(u"KSubDiceAlloc::GiveUpAnswer")
}

void KSubDiceAlloc::SendAnswer(uint8_t answer) const {
    K_GUARD_BEGIN
    SendRecord(eDestServerType_Game, kDiceDiceMainType, 0, SDiceAnswerRecord{answer, uint8_t(m_nKey & 0xFF)});
    K_GUARD_END(u"KSubDiceAlloc::SendAnswer")
}

// Removes the row by passing the window a removal notification made up here. It leaves dwItemID
// untouched; UpdateItem lowers the row count only when that field is 0. Under any other parent
// nothing happens.
void KSubDiceAlloc::HideUI() {
    K_GUARD_BEGIN
    auto* window = dynamic_cast<KOrvanDiceAllocateDlg*>(m_pParent);
    if (!window) return;
    SItemBufferNotify removal;
    removal.byChange = SItemBufferNotify::kRemoved;
    removal.byKeyDel = uint8_t(m_nKey & 0xFF);
    window->UpdateItem(removal);
    K_GUARD_END(u"KSubDiceAlloc::HideUI")
}

void KSubDiceAlloc::Answer(KButtonBase* button, uint8_t answer) {
    K_GUARD_BEGIN
    if (!button || button->m_nButtonState == kDiceButtonDisabled) return;
    // Must come before HideUI, which gives the row up for reuse, because the answer is built from
    // the row's current key.
    SendAnswer(answer);
    button->OnLeaveWindow();
    RefreshButtonState(kDiceButtonDisabled);
    HideUI();
    K_GUARD_END(u"KSubDiceAlloc::Answer")
}

void KSubDiceAlloc::OnBtnCancel() {
    K_GUARD_BEGIN
    Answer(m_pCancelButton, GiveUpAnswer());
    K_GUARD_END(u"KSubDiceAlloc::OnBtnCancel")
}

void KSubDiceAlloc::OnBtnAlloc(uint8_t answer) {
    K_GUARD_BEGIN
    Answer(answer == kFirstRoll ? m_pFirstButton : m_pSecondRollButton, answer);
    K_GUARD_END(u"KSubDiceAlloc::OnBtnAlloc")
}

int KSubDiceAlloc::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == KTimeBar::kTimeUpEvent && m_nKey != kFreeKey && !IsHidden()) {
        SendAnswer(GiveUpAnswer());
        HideUI();
        return 0;
    }
    return KSubItemBase::OnCommand(command, param);
    K_GUARD_END(u"KSubDiceAlloc::OnCommand")
}

// Returns 0 with *data set when there is a tip, and 1 when there is none. The time bar gives the
// seconds left; the row itself, or index 0, gives the item tip.
int KSubDiceAlloc::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    const KColor white{255, 255, 255, 255};
    if (hovered && hovered == m_pTimeBar) {
        KBasicString format, text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(14066, format);
        // Text 14066 serves as the format string, so it has to take exactly one integer.
        text.sprintf(format.c_str(), SecondsLeft());
        m_TipData.AddNewLineTipString(text, 290, 290, white, 1, 0);
    } else if (hovered == this || index == 0) {
        HandTipContext(0);
        if (m_TipData.GenerateItemTipData(m_dwItemID) != 0) return 1;
        if (IsDebugOutputOn()) {
            KBasicString debug;
            debug.sprintf(u"NonDiceAlloc Index=%d", m_nKey);
            m_TipData.AddNewLineTipString(debug, 290, 290, KColor{0xFF, 0x82, 0x82, 0x8C}, 1, 0);
        }
    } else {
        return 1;
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubDiceAlloc::QueryTipData")
}

// ---------------------------------------------------------------- the window

void KOrvanDiceAllocateDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanBufferDlgBase::InitWindow();
    int32_t width = 0, height = 0;
    GetScreenSize(width, height);
    // The y position from the layout serves as an offset to the screen height. It is added to the
    // current m_nY, so this must run once per layout; a second run would push the window down by
    // another screen height less the gap.
    MoveTo(m_nX, m_nY + height - kBottomGap, 0);
    TakeRows(kDiceRows);
    K_GUARD_END(u"KOrvanDiceAllocateDlg::InitWindow")
}

int KOrvanDiceAllocateDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanBufferDlgBase::OnShowWindow(shown);
    // The test on shown matters because ClearData itself hides the window; a hide must not lead
    // back into it.
    if (shown && !CSysFunctionManager::IsSwitchOn(FO_ENABLEDICEALLOCATE)) ClearData();
    return result;
    K_GUARD_END(u"KOrvanDiceAllocateDlg::OnShowWindow")
}

// Resets the whole window: the rows get the free key and are hidden, and the count returns to 0.
// The key is freed before hiding, so a late time-up event finds nothing to answer.
void KOrvanDiceAllocateDlg::ClearData() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kDiceRows; ++i)
        if (KSubItemBase* row = m_apSubItem[size_t(i)]) {
            row->m_nKey = KSubItemBase::kFreeKey;
            row->ShowWindow(kDiceHide, 0);
        }
    m_nVisibleItem = 0;
    ShowWindow(kDiceHide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDiceAllocateDlg::ClearData")
}

void KOrvanDiceAllocateDlg::AlignmentSubWindow() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nVisibleItem && i < kDiceRows; ++i)
        if (KSubItemBase* row = m_apSubItem[size_t(i)]) row->SetRelativePos(0, kDiceRowStep * (i - m_nVisibleItem + 2));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDiceAllocateDlg::AlignmentSubWindow")
}

// Applies one added or removed item. The rows in use are 0 to m_nVisibleItem - 1, so the count is
// also the index of the next free row. Other change codes are ignored.
void KOrvanDiceAllocateDlg::UpdateItem(const SItemBufferNotify& notify) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDICEALLOCATE)) return ClearData();
    if (notify.byChange == SItemBufferNotify::kAdded) {
        // Keys must be unique, because removal finds its row by key. A repeat is logged and
        // changes nothing.
        if (GetIndexByKey(notify.byKeyNew) != kNoRow) return LogInconsistency(u"pNotify->byKeyNew repeated");
        // An add to a full stack means the count no longer matches the sender's, so the window is
        // emptied after logging.
        if (m_nVisibleItem >= kDiceRows) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"KOrvanDiceAllocateDlg::UpdateItem() ERROR AddItem m_nVisibleItem=%d\n",
                                                m_nVisibleItem);
            return ClearData();
        }
        KSubItemBase* row = m_apSubItem[size_t(m_nVisibleItem)];
        if (!row) return;
        row->UpdateSubData(notify.dwItemID, notify.byKeyNew, notify.byPicture, notify.bTakeBind,
                           KSubItemBase::kDiceNameLimit, notify.wSeconds);
        row->ShowWindow(kDiceShowWithFocus, 0);
        ++m_nVisibleItem;
    } else if (notify.byChange == SItemBufferNotify::kRemoved) {
        HidePopupMenu();
        const int32_t place = GetIndexByKey(notify.byKeyDel);
        if (place == kNoRow) return LogInconsistency(u"pNotify->byKeyDel not found");
        // Taken before FreeRow, since the replacement case below depends on how full the stack was
        // at that time.
        const int32_t before = m_nVisibleItem;
        FreeRow(place);
        // An item id of 0 is a plain removal and lowers the count. Any other id brings a
        // replacement, which takes the last row of a full stack and leaves the count as it was.
        if (notify.dwItemID == 0) {
            --m_nVisibleItem;
            if (m_nVisibleItem == 0) {
                ShowWindow(kDiceHide, 0);
                // Returns before the code at the end, which would show the hidden window again.
                return;
            }
        } else if (before == kDiceRows) {
            if (KSubItemBase* last = m_apSubItem[size_t(kDiceRows - 1)]) {
                last->UpdateSubData(notify.dwItemID, notify.byKeyNew, notify.byPicture, 0, KSubItemBase::kDiceNameLimit);
                last->ShowWindow(kDiceShowWithFocus, 0);
            }
        } else {
            return LogInconsistency(u"DEL has new item ,but less than 2");
        }
    } else {
        return;
    }
    if (IsHidden()) ShowWindow(kDiceShowWithFocus, 0);
    AlignmentSubWindow();
    K_GUARD_END(u"KOrvanDiceAllocateDlg::UpdateItem")
}
