/*
 * Runs a dialog that takes one ticket item, shows whether and how long it can be used, and starts
 * the life skill instance warp with it. A dragged item is first tested by class and time state;
 * once it lies in the slot, the status text and the OK button are worked out again from the slot
 * record, the backpack and the player. These updates run on show, on docking, on the use command
 * and on each tick while a ticket is present, so changes show without further input. The slot
 * record is the shared state: if it is null or its item ID is 0, there is no ticket and OK does
 * nothing.
 */
#include "items/KOrvanLifeSkillInstanceInputDlg.h"

#include "core/KException.h"
#include "core/KWideFormat.h"
#include "base/SysFunctionManager.h"
#include "items/ItemManager.h"
#include "items/RentManager.h"
#include "base/KPlayerFace.h"
#include "character/ItemFunctionManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanLifeSkillInstanceInputDlg, KOrvanInputItemBaseDlg, 0)

void KOrvanLifeSkillInstanceInputDlg::class_PropertiesSetup() {}

namespace {

// The components are ordered alpha, red, green, blue: the red below has full alpha and full red,
// with the last two at 0.
constexpr KColor kTicketWhite{255, 255, 255, 255};
constexpr KColor kTicketRed{255, 255, 0, 0};
constexpr uint16_t kTicketClassA = 519, kTicketClassB = 524;
// Number of text rows that need no scrolling; RefreshScroll subtracts it from the line count.
constexpr int32_t kTicketStatusRows = 5;

// Without a string manager the result is an empty text, so callers can append it without a test.
KBasicString TicketString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// A table text used as a format, through the checked formatter.
template <class... A>
KBasicString TicketFormat(uint32_t id, const A&... args) {
    // The placeholders in the table text must fit the arguments given by the caller, in number,
    // order and kind. A changed text can therefore break a call that itself was not touched.
    const KBasicString format = TicketString(id);
    return KBasicString(WideFormat(format.c_str(), args...).c_str());
}

const SITEMATTR* TicketAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    // GetItemData reports success with 0. A non-null result also proves that the item manager
    // exists, which lets callers use CItemManager::Instance() afterwards without asking again.
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

}  // namespace

KBasicString KOrvanLifeSkillInstanceInputDlg::RemainTimeText(int32_t remainMinutes) {
    // The value -1 is treated as no time left. Above 1, one minute is taken off, so 61 shows as
    // one hour and 2 as one minute, while 1 stays 1 and does not drop to the text for zero.
    K_GUARD_BEGIN
    int32_t m = remainMinutes == -1 ? 0 : remainMinutes;
    if (m > 1) --m;
    // Hours within the day: 1501 minutes become 1500, which is 25 hours, and 25 % 24 leaves 1
    // beside the one full day.
    const int32_t hours = (m / 60) % 24;
    KBasicString text = TicketString(8153);
    const auto number = [&text](int32_t value, uint32_t unit) {
        text += KBasicString(WideFormat(u"%d", value).c_str());
        text += TicketString(unit);
    };
    // Below a day, hours and minutes are shown and a zero part is left out, so 1440 becomes 1439
    // and gives 23 hours and 59 minutes. From a full day on, minutes are dropped: 1501 gives one
    // day and one hour.
    if (m < 1440) {
        if (m <= 0) {
            text += TicketString(19004);
        } else {
            if (hours > 0) number(hours, 18966);
            if (m % 60 > 0) number(m % 60, 18963);
        }
    } else {
        number(m / 1440, 18965);
        if (hours > 0) number(hours, 18966);
    }
    return text;
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::RemainTimeText")
}

void KOrvanLifeSkillInstanceInputDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are found by position, so their order in the window layout must match the numbers
    // below. A missing child or one of the wrong type gives null, and the methods that use these
    // controls test for that.
    const auto child = [this, n](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pGuideWindow = dynamic_cast<KOrvanTriggerTipWindow*>(child(0));
    if (m_pGuideWindow) {
        m_pGuideWindow->ShowWindow(1, 0);
        m_pGuideWindow->m_bClickable = 1;
        // This value is also the key with which QueryTipData_CN looks up the guide text.
        m_pGuideWindow->m_nCommandValue = kGuideCommand;
    }
    m_pFirstChild = child(1);
    m_pThirdChild = child(2);
    m_pOKButton = dynamic_cast<KButtonBase*>(child(3));
    m_pTicketLabel = dynamic_cast<KLabel*>(child(4));
    m_pStatusScroll = dynamic_cast<KScrollBarBase*>(child(5));
    m_pStatusEditor = dynamic_cast<KRichEditorBase*>(child(6));
    m_pSlotAnchor = child(7);
    KOrvanInputItemBaseDlg::InitWindow(1);
    // Taken after the base class has set up its slots. The pointer refers into m_vecSlots, so the
    // vector must not move its elements while the dialog uses it.
    m_pSlotRecord = m_vecSlots.empty() ? nullptr : &m_vecSlots[0];
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::InitWindow")
}

void KOrvanLifeSkillInstanceInputDlg::RefreshScroll() {
    K_GUARD_BEGIN
    if (!m_pStatusScroll || !m_pStatusEditor) return;
    // With 8 lines and 5 rows the range is 3; with 5 lines or fewer it is held at 0 and not
    // allowed to go negative.
    const int32_t range = m_pStatusEditor->GetLineCount() - kTicketStatusRows;
    m_pStatusScroll->SetRange(range > 0 ? range : 0);
    m_pStatusScroll->SetPosition(0);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::RefreshScroll")
}

void KOrvanLifeSkillInstanceInputDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!IsHidden() && m_pSlotRecord && m_pSlotRecord->unItemID != 0) {
        UpdateTicketStateString();
        RefreshScroll();
        UpdateButtonState();
    }
    KWindowBase::TickWindow(viewport, elapsed);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::TickWindow")
}

int KOrvanLifeSkillInstanceInputDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnShowWindow(shown);
    if (shown) {
        UpdateTicketStateString();
        UpdateButtonState();
        RefreshScroll();
    } else {
        // Hiding ends the choice: the data is cleared first and OnDropped then resets the button,
        // the label and the status text, so the next opening does not start with the old ticket's
        // text.
        ClearData();
        OnDropped(0);
        OnDirtyNotify();
    }
    return result;
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnShowWindow")
}

void KOrvanLifeSkillInstanceInputDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pStatusScroll && m_pStatusEditor) m_pStatusEditor->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnScrollBarNotify")
}

int KOrvanLifeSkillInstanceInputDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    // A click on the guide window is finished here and does not reach the base class; param
    // carries the guide to trigger.
    if (event == KOrvanTriggerTipWindow::kClickCommand) {
        if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return 1;
    }
    // The base class handles the command first, so the updates below read the slot as it stands
    // afterwards.
    const int result = KOrvanInputItemBaseDlg::OnCommand(command, param);
    if (event == 3) {
        if ((command >> 16) == 7) {
            UpdateTicketStateString();
            UpdateButtonState();
            RefreshScroll();
            RestartBackpackIBGuideTime();
        } else {
            DebugLine(u"Debug:KOrvanLifeSkillInstanceInputDlg::OnCommand wHighCmd != EUE_UseSelf");
        }
    }
    return result;
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnCommand")
}

void KOrvanLifeSkillInstanceInputDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pSlotRecord && m_pSlotRecord->unItemID != 0 && KPlayerFace::MainPlayer())
        KPlayerFace::MainPlayer().StartLifeSkillInstanceWarp(m_pSlotRecord->byBackpackIndex, m_pSlotRecord->unItemID);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnOK")
}

void KOrvanLifeSkillInstanceInputDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().ToggleNpcFuncView(2, 44, 0);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnCancel")
}

void KOrvanLifeSkillInstanceInputDlg::UpdateItemIcons() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::UpdateItemIcons();
    UpdateTriggerTip();
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::UpdateItemIcons")
}

void KOrvanLifeSkillInstanceInputDlg::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (!m_pGuideWindow || GetSlotCount() != 1) return;
    m_pGuideWindow->ShowWindow(GetSlotWindow(0)->IsHidden() ? 18 : 1, 0);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::UpdateTriggerTip")
}

void KOrvanLifeSkillInstanceInputDlg::OnDropped(int32_t) {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->SetButtonDefaultState(2);
    if (m_pTicketLabel) m_pTicketLabel->SetText(KBasicString());
    if (m_pStatusEditor) m_pStatusEditor->ClearData(1);
    m_nWord = 0;
    UpdateButtonState();
    UpdateTicketStateString();
    RefreshScroll();
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnDropped")
}

void KOrvanLifeSkillInstanceInputDlg::OnDocked() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->SetButtonDefaultState(0);
    UpdateButtonState();
    UpdateTicketStateString();
    RefreshScroll();
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::OnDocked")
}

int KOrvanLifeSkillInstanceInputDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO))
        return QueryTipData_CN(hovered, data, startMode, direction, index);
    return KOrvanInputItemBaseDlg::QueryTipData(hovered, data, startMode, direction, index);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::QueryTipData")
}

int KOrvanLifeSkillInstanceInputDlg::QueryTipData_CN(KWindowBase* hovered, KFormattedTextData** data,
                                                     int32_t* startMode, int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0) return KOrvanInputItemBaseDlg::QueryTipData(hovered, data, startMode, direction, index);
    // Mode and direction are filled in even when no tip follows. Callers have to go by the return
    // value: 0 means that data was set, 1 that there is no tip.
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO) || !m_pGuideWindow || hovered != m_pGuideWindow ||
        !CItemFunctionManager::Exists())
        return 1;
    SIBITEMGUIDEINFO* guide = nullptr;
    if (CItemFunctionManager::Instance()->GetIBItemGuideInfo(m_pGuideWindow->m_nCommandValue, guide) != 0 || !guide)
        return 1;
    KOrvanTipReferenceData::AsTipBuilder(m_TipData)
        .AddNewLineTipString(uint32_t(guide->nTextID), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    // The caller gets a pointer to the member, not a copy, so the text lasts only until the next
    // query clears m_TipData.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::QueryTipData_CN")
}

// Returns 1 to accept the dragged item and 0 to refuse it. Life skill and level are not tested
// here: such a ticket can be put in, and the status text then explains why it cannot be used.
int32_t KOrvanLifeSkillInstanceInputDlg::CheckCorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    const SITEMATTR* attr = TicketAttr(data->m_dwItemId);
    if (!attr || (attr->wClassify != kTicketClassA && attr->wClassify != kTicketClassB)) {
        if (strings) strings->ShowGameMessage(kIncorrectItemMessage);
        return 0;
    }
    // Only the low byte of the slot index is used as the backpack index, so 0x0105 asks about
    // index 5.
    const int32_t state = CRentManager::Instance()->CheckTimeLimitTicketState(KPlayerFace::MainPlayer().Get(),
                                                                              data->m_dwItemId, data->m_wSlotIndex & 0xFF);
    // States 0 and 1 are accepted, the same two for which UpdateButtonState enables OK. If one of
    // these tests changes, the other must follow, or a ticket could be accepted that never enables
    // the button.
    if (state == 0 || state == 1) return 1;
    if (state == 2) {
        if (strings) strings->ShowGameMessage(18993, data->m_dwItemId);
    } else {
        DebugLine(u"DEBUG:CheckCorrectItem() eState");
    }
    return 0;
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::CheckCorrectItem")
}

void KOrvanLifeSkillInstanceInputDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    if (!m_pOKButton) return;
    // The button starts in state 2 and each early return leaves it there, so a check that fails or
    // cannot be made never leaves OK enabled from an earlier ticket.
    m_pOKButton->SetButtonDefaultState(2);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!m_pSlotRecord || m_pSlotRecord->unItemID == 0 || !main) return;
    const uint32_t itemId = m_pSlotRecord->unItemID;
    const int32_t index = m_pSlotRecord->byBackpackIndex;
    if (!BackpackItem(itemId, index) || !TicketAttr(itemId)) return;
    // The manager can be used without an Exists test because TicketAttr has just returned a record
    // from it.
    if (!CItemManager::IsLearnLifeSkill(main.Get()) || !CItemManager::Instance()->IsCanUseLifeInstanceTicket(main.Get(), itemId))
        return;
    const CRentManager* rent = CRentManager::Instance();
    const int32_t state = rent->CheckTimeLimitTicketState(main.Get(), itemId, index);
    if (state != 0 && state != 1) return;
    m_pOKButton->SetButtonDefaultState(0);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::UpdateButtonState")
}

void KOrvanLifeSkillInstanceInputDlg::UpdateTicketStateString() {
    K_GUARD_BEGIN
    if (!m_pSlotRecord || m_pSlotRecord->unItemID == 0) return;
    if (m_pTicketLabel) m_pTicketLabel->SetText(KBasicString());
    // The row is read before the text is cleared, so that the end of the method can go back to it
    // after the paragraphs are rebuilt. The early return below leaves the editor empty.
    const int32_t row = m_pStatusEditor ? m_pStatusEditor->m_wCurrentPos : 0;
    if (m_pStatusEditor) m_pStatusEditor->ClearData(1);
    const uint32_t itemId = m_pSlotRecord->unItemID;
    const int32_t index = m_pSlotRecord->byBackpackIndex;
    const SITEMATTR* attr = TicketAttr(itemId);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!BackpackItem(itemId, index) || !attr || !m_pStatusEditor || !main) return;
    const KBasicString nameLine = TicketFormat(8151, attr->strItemName);
    if (m_pTicketLabel) m_pTicketLabel->SetText(nameLine);
    const auto add = [this](const KBasicString& text, const KColor& color) {
        m_pStatusEditor->AddParagraph(text, color, 0, 0);
    };
    const CRentManager* rent = CRentManager::Instance();
    // The first matching case wins, from general to particular: skill not learned, ticket not
    // usable, ticket without time limit, time run out, time remaining. A player without the skill
    // therefore sees that reason even if the ticket has also expired.
    if (!CItemManager::IsLearnLifeSkill(main.Get())) {
        add(TicketString(8162), kTicketRed);
        add(TicketString(8161), kTicketRed);
    } else if (!CItemManager::Instance()->IsCanUseLifeInstanceTicket(main.Get(), itemId)) {
        const int32_t level = main.GetLifeSkillLev_Highest();
        // Level 1 has its own text. Both texts receive the level twice, so a replacement text must
        // fit two numbers.
        add(TicketFormat(level == 1 ? 8163 : 8159, level, level), kTicketRed);
        add(TicketString(8161), kTicketRed);
    } else if (BackpackItem(itemId, index)->nTimeLimitTicketIdx < 0) {
        add(TicketString(8156), kTicketWhite);
        add(TicketString(8152), kTicketWhite);
    } else if (rent->CheckTimeLimitTicketState(main.Get(), itemId, index) != 1) {
        KBasicString expired = TicketString(8153);
        expired += TicketString(8154);
        add(expired, kTicketRed);
        add(TicketString(8155), kTicketRed);
    } else {
        add(RemainTimeText(rent->GetRemainMinute_TimeLimitTicket(main.Get(), BackpackItem(itemId, index)->nTimeLimitTicketIdx)),
            kTicketWhite);
        add(TicketString(8152), kTicketWhite);
    }
    m_pStatusEditor->SetCurrentPos(row);
    K_GUARD_END(u"KOrvanLifeSkillInstanceInputDlg::UpdateTicketStateString")
}
