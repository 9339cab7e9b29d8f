/*
 * Queues broadcast messages and feeds them one at a time to a scrolling bulletin child. AddMessage
 * checks and stores the cells; TickWindow hands over the head of the queue once the bulletin has
 * stopped scrolling, and may repeat it as a channel line. One special kind replaces the waiting
 * head instead of joining the end. Without a bulletin nothing is taken from the queue, which then
 * fills up to its limit.
 */
#include "npc/KOrvanGMBroadcastDlg.h"

#include <algorithm>
#include <memory>

#include "base/BroadcastTextHooks.h"
#include "base/MapBranchButtonHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGMBroadcastDlg, KDialogBase, 0)

namespace {

constexpr int kBroadcastLogCategory = 13;

// Unpacks the colour with the lowest byte first: 0xFF102030 becomes {0x30, 0x20, 0x10, 0xFF}.
SColorTextChar ColorCell(const SGMTextCell& in) {
    SColorTextChar out;
    out.m_byBlink = in.byAttribute;
    out.m_wChar = char16_t(in.wChar);
    out.m_fWidth = in.fWidth;
    out.m_Color = KColor{uint8_t(in.dwColor), uint8_t(in.dwColor >> 8), uint8_t(in.dwColor >> 16),
                         uint8_t(in.dwColor >> 24)};
    return out;
}

}  // namespace

KOrvanGMBroadcastDlg::~KOrvanGMBroadcastDlg() noexcept(false) = default;

// The drop counter goes back to zero with the queue, so the next drop is logged again.
void KOrvanGMBroadcastDlg::ClearMessages() {
    K_GUARD_BEGIN
    m_Queue.clear();
    m_nDropped = 0;
    K_GUARD_END(u"KOrvanGMBroadcastDlg::ClearMessages")
}

void KOrvanGMBroadcastDlg::Destroy() {
    K_GUARD_BEGIN
    ClearMessages();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGMBroadcastDlg::Destroy")
}

void KOrvanGMBroadcastDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pBulletin = m_vecChild.Count() > 0 ? dynamic_cast<KOrvanBulletin*>(m_vecChild[0]) : nullptr;
    if (!m_pBulletin)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBroadcastLogCategory,
                                            u"KOrvanGMBroadcastDlg::InitWindow() no bulletin child: messages stay queued\n");
    // The queue is drained from TickWindow alone, so the dialog has to be registered for ticks.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanGMBroadcastDlg::InitWindow")
}

void KOrvanGMBroadcastDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGMBroadcastDlg::RenderWindow")
}

int KOrvanGMBroadcastDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanGMBroadcastDlg::OnShowWindow")
}

// Brings a count into 0 to kMaxCharacters: -3 gives 0, and one above the limit gives the limit.
// The debug line is shown only for a count that had to be changed.
int32_t KOrvanGMBroadcastDlg::ClampCount(int32_t count, const char16_t* debugLine) {
    K_GUARD_BEGIN
    if (count >= 0 && count <= kMaxCharacters) return count;
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(debugLine);
    return count < 0 ? 0 : kMaxCharacters;
    K_GUARD_END(u"KOrvanGMBroadcastDlg::ClampCount")
}

// Adds a message at the end, or puts one of kReplacingKind in place of the head. With an empty
// queue there is nothing to replace, so that kind is appended like the rest. Replacing does not
// lengthen the queue, so it works even when the queue is full.
void KOrvanGMBroadcastDlg::AddMessage(const KVector<SGMTextCell>& cells, int32_t count, int32_t preview, int32_t kind) {
    K_GUARD_BEGIN
    const bool replacing = kind == kReplacingKind && !m_Queue.empty();
    // The smaller of the stated count and the cells really passed: a count of 50 with 30 cells
    // uses 30, which keeps the copy below inside the vector.
    const int32_t used = std::min(
        ClampCount(count, replacing ? u"Debug: KOrvanGMBroadcastDlg::AddMessage strlen 2"
                                    : u"Debug: KOrvanGMBroadcastDlg::AddMessage strlen 1"),
        cells.Count());
    if (replacing && m_Queue.front().kind >= kReplacingKind) return;  // the waiting head keeps its place
    if (!replacing && m_Queue.size() >= kMaxMessages) {
        // One line for each run of drops: the first since a message last started.
        if (m_nDropped++ == 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, kBroadcastLogCategory,
                                                u"KOrvanGMBroadcastDlg::AddMessage() %d messages wait already: one of "
                                                u"kind %d dropped, and the next ones until one starts\n",
                                                int32_t(m_Queue.size()), kind);
        return;
    }
    SGMBroadcastMessage message;
    message.preview = preview;
    message.kind = kind;
    message.count = used;
    message.cells.assign(cells.begin(), cells.begin() + used);
    if (replacing)
        m_Queue.front() = std::move(message);
    else
        m_Queue.push_back(std::move(message));
    K_GUARD_END(u"KOrvanGMBroadcastDlg::AddMessage")
}

// Starts at most one message per tick, and only when the bulletin is idle. The base tick runs in
// either case.
void KOrvanGMBroadcastDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_pBulletin && !m_pBulletin->m_bScrolling && !m_Queue.empty()) {
        // A reference into the queue, valid until pop_front; everything needed from the message is
        // read before that.
        SGMBroadcastMessage& head = m_Queue.front();
        m_pBulletin->ResetData();
        auto content = std::make_unique<SBulletinContent>();
        // Limited again here, because the loop below writes into the fixed cell array of the
        // content.
        const int32_t count = std::min(ClampCount(head.count, u"Debug: KOrvanGMBroadcastDlg::TickWindow strlen"),
                                       int32_t(head.cells.size()));
        content->m_wCount = uint16_t(count);
        content->m_byLinkIndex = SBulletinContent::kNoLink;
        for (int32_t i = 0; i < count; ++i) content->m_aCells[i] = ColorCell(head.cells[size_t(i)]);
        m_pBulletin->SetContent(*content, 0);
        m_pBulletin->UpdateScrollSpeed();
        // Applied after UpdateScrollSpeed, so that the factor acts on the speed for this text.
        // Messages of kReplacingKind keep the full speed.
        if (head.kind != kReplacingKind) m_pBulletin->m_dScrollSpeed *= kOrdinarySpeedFactor;
        if (head.preview == 0 && KWindowManager::Exists()) {
            std::u16string text;
            text.reserve(size_t(count));
            for (int32_t i = 0; i < count; ++i) text.push_back(char16_t(head.cells[size_t(i)].wChar));
            // Passed as a C string, so a cell holding a zero character ends the channel line
            // there, though the bulletin gets all the cells.
            SBroadcastTextHooks::ShowBulletinChannelLine(KBasicString(text.c_str()));
        }
        m_Queue.pop_front();
        // A message has started, so the run of drops is over and the next one is logged.
        m_nDropped = 0;
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanGMBroadcastDlg::TickWindow")
}

// Fits the bulletin to the screen width less a margin. If the branch button is switched on and
// reports a width, that is taken off too: a button of 100 makes the bulletin 100 narrower. The
// dialog's own width is changed only in that case.
void KOrvanGMBroadcastDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(screenWidth, screenHeight);
    if (!m_pBulletin) return;
    int32_t width = screenWidth - kLayoutMargin;
    int32_t branch = 0;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN) && SMapBranchButtonHooks::BranchButtonWidth(branch)) {
        width -= branch;
        m_nWidth = width;
    }
    m_pBulletin->m_nWidth = width;
    K_GUARD_END(u"KOrvanGMBroadcastDlg::OnAdjustLayout")
}
