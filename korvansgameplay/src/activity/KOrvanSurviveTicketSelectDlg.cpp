/*
 * Lets the player put in a ticket item and confirm joining an activity with it. The accepted item
 * ids have to be added before the window is shown, since showing builds the description from them
 * and hiding empties the list. OK copies the slot's content into the dialog, hides the window and
 * then has the activity manager confirm the normal or the guild join.
 */
#include "activity/KOrvanSurviveTicketSelectDlg.h"

#include <algorithm>

#include "activity/ActivityManager.h"
#include "core/KException.h"
#include "core/KWideFormat.h"
#include "items/ItemManager.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSurviveTicketSelectDlg, KOrvanInputItemBaseDlg, 0)

namespace {

constexpr KColor kHeadingGreen{255, 0, 255, 0};
constexpr KColor kLineWhite{255, 255, 255, 255};

}  // namespace

void KOrvanSurviveTicketSelectDlg::class_PropertiesSetup() {}

KOrvanSurviveTicketSelectDlg* KOrvanSurviveTicketSelectDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSurviveTicketSelectDlg>(kKind);
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::Find")
}

void KOrvanSurviveTicketSelectDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    KOrvanInputItemBaseDlg::InitWindow(1);
    const int32_t n = m_vecChild.Count();
    // Children are taken by fixed index, so the layout must keep its order. A missing child or one
    // of another type gives null, which the other methods test for.
    m_pDescription = n > 4 ? dynamic_cast<KRichEditorBase*>(m_vecChild[4]) : nullptr;
    m_pKeptWindow = n > 5 ? m_vecChild[5] : nullptr;
    m_pDescScroll = n > 6 ? dynamic_cast<KScrollBarBase*>(m_vecChild[6]) : nullptr;
    // Points into m_vecSlots, so that container must not be resized after this.
    m_pTicketSlot = m_vecSlots.empty() ? nullptr : &m_vecSlots[0];
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::InitWindow")
}

// Refuses 0, which would otherwise let CheckCorrectItem accept drag data without an item id. An id
// added twice is kept once, so the description lists it once.
void KOrvanSurviveTicketSelectDlg::AddAcceptableItem(uint32_t itemId) {
    K_GUARD_BEGIN
    if (itemId == 0) return;
    if (std::find(m_vecAcceptItem.begin(), m_vecAcceptItem.end(), itemId) != m_vecAcceptItem.end()) return;
    m_vecAcceptItem.push_back(itemId);
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::AddAcceptableItem")
}

// Returns 1 when the dragged item is in the accepted list, else 0. An empty list refuses
// everything.
int32_t KOrvanSurviveTicketSelectDlg::CheckCorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    return std::find(m_vecAcceptItem.begin(), m_vecAcceptItem.end(), data->m_dwItemId) != m_vecAcceptItem.end() ? 1 : 0;
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::CheckCorrectItem")
}

// Rebuilds the description from the accepted ids, with the heading only when there are some. An id
// without item data gets no line, but CheckCorrectItem still accepts it.
void KOrvanSurviveTicketSelectDlg::UpdateItemInfo() {
    K_GUARD_BEGIN
    if (!m_pDescription) return;
    m_pDescription->ClearData(1);
    if (!m_vecAcceptItem.empty()) {
        KBasicString heading;
        if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kHeadingText, &heading);
        m_pDescription->AddParagraph(heading, kHeadingGreen, 0, 0);
        for (uint32_t id : m_vecAcceptItem) {
            const SITEMATTR* attr = nullptr;
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0 || !attr) continue;
            m_pDescription->AddParagraph(KBasicString(WideFormat(u"%s X %d", attr->strItemName, 1).c_str()), kLineWhite, 0,
                                         0);
        }
    }
    if (m_pDescScroll) {
        // Read after the paragraphs are added, as they decide the line count. If 8 lines were
        // visible, 11 lines would give range 3, and 5 lines would give -3, which becomes 0.
        const int32_t range = m_pDescription->GetLineCount() - kVisibleLines;
        m_pDescScroll->SetRange(range > 0 ? range : 0);
        m_pDescScroll->SetPosition(0);
    }
    // Bar and text both go back to the top, so they agree after a rebuild.
    m_pDescription->SetCurrentPos(0);
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::UpdateItemInfo")
}

int KOrvanSurviveTicketSelectDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        UpdateItemInfo();
    } else {
        // The list was made for the join that showed the window; the next
        // activity lists its own tickets.
        m_vecAcceptItem.clear();
        m_bGuildJoin = 0;
    }
    return result;
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::OnShowWindow")
}

void KOrvanSurviveTicketSelectDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pDescScroll && m_pDescription) m_pDescription->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::OnScrollBarNotify")
}

// The base handles the command first and its result is returned whether or not the wheel part
// runs. Each wheel event moves one line: negative goes down, positive up, and 0 is ignored.
int KOrvanSurviveTicketSelectDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnCommand(command, param);
    if ((command & 0xFFFF) == kWheelEvent && param != 0 && m_pDescScroll) {
        const int32_t position = m_pDescScroll->GetPosition();
        if (param < 0) {
            m_pDescScroll->SetPosition(std::min(position + 1, m_pDescScroll->m_nRange));
        } else {
            m_pDescScroll->SetPosition(std::max(position - 1, 0));
        }
        // Takes the position back from the bar, so the text follows the limited value and not the
        // requested one.
        if (m_pDescription) m_pDescription->SetCurrentPos(m_pDescScroll->GetPosition());
    }
    return result;
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::OnCommand")
}

// The steps depend on their order: copy the ticket, read the guild mark, hide, then confirm.
// Without a slot the window still hides, but no join is confirmed.
void KOrvanSurviveTicketSelectDlg::OnOK() {
    K_GUARD_BEGIN
    // The ticket is kept before the window hides, so the join request reads
    // what the slot held when OK was pressed.
    if (m_pTicketSlot) {
        m_byTicketIndex = m_pTicketSlot->byBackpackIndex;
        m_dwTicketItemID = m_pTicketSlot->unItemID;
    }
    // Hiding clears the page mark: read it first.
    const int32_t guildJoin = m_bGuildJoin;
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    if (m_pTicketSlot && CActivityManager::Exists()) {
        if (guildJoin)
            CActivityManager::Instance()->ConfirmJoinGuildActivity();
        else
            CActivityManager::Instance()->ConfirmJoinActivity();
    }
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::OnOK")
}

// Hides without confirming a join. The ticket fields keep their last values, while OnShowWindow
// clears the accepted list and the guild mark.
void KOrvanSurviveTicketSelectDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanSurviveTicketSelectDlg::OnCancel")
}
