/*
 * Lets the leader of a team or raid hand an item to a chosen member. A click on a row's button
 * rebuilds the row's popup menu from the current members and opens it beside the button; the
 * chosen entry returns as a command whose item carries the member's id, and the row sends the
 * decision from there. The dialog supplies the rows and hides itself once the player is no longer
 * leader.
 */
#include "team/KOrvanAllocateDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubAllocate, KSubItemBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanAllocateDlg, KOrvanBufferDlgBase, 0)

namespace {
constexpr int32_t kAlAllocLogCategory = 13;
constexpr int32_t kAlButtonDisabled = 2;
constexpr int32_t kAlHide = 1;
constexpr uint32_t kAlAllocateTip = 14068;
constexpr uint32_t kAlGiveUpTip = 14067;
constexpr int32_t kAlCloseText = 16053;
constexpr int32_t kAlRaidTeamPrefix = 14254;
constexpr int32_t kAlRaidTeamSuffix = 14255;
constexpr int32_t kAlAbsentMark = 14256;
constexpr int32_t kAlSecondMark = 14257;
constexpr uint8_t kAlAbsentState = 130;
// Counts the members besides one, so a team list of up to five passes.
constexpr int32_t kAlMaxOthers = 4;
const KColor kAlDefaultColour{255, 255, 255, 255};

KBasicString AllocText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

void LogAllocate(const char16_t* text) { CLogManager::Instance()->LogMessage(LOG_ERROR, kAlAllocLogCategory, u"%s\n", text); }

// Places count from 0 and captions from 1: place 0 gives "1." followed by the name.
KBasicString AllocMemberCaption(int32_t place, const KBasicString& name) {
    KBasicString caption;
    caption.sprintf(u"%d.", place + 1);
    caption += name;
    return caption;
}
}  // namespace

void KSubAllocate::InitWindow() {
    K_GUARD_BEGIN
    KSubItemBase::InitWindow();
    if (m_pFirstButton)
        m_pFirstButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnAlloc(); };
    // Created only while there is none, so a repeated initialisation keeps the menu; Destroy sets
    // the pointer to null and lets a later one create it again.
    if (!m_pMenu) m_pMenu = dynamic_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    K_GUARD_END(u"KSubAllocate::InitWindow")
}

void KSubAllocate::Destroy() {
    K_GUARD_BEGIN
    KWindowBase::Destroy();
    if (m_pMenu) {
        // The menu may already have been destroyed by other means, so it is asked first; the
        // pointer is dropped in either case.
        if (!m_pMenu->IsDestroyed()) m_pMenu->Destroy();
        m_pMenu = nullptr;
    }
    K_GUARD_END(u"KSubAllocate::Destroy")
}

// Rebuilds the menu from scratch and returns false when it must not be opened. Leadership is
// tested before anything else, for raids too, and a raid takes precedence over a plain team.
bool KSubAllocate::UpdateMenuData() {
    K_GUARD_BEGIN
    if (!m_pMenu) return false;
    m_pMenu->Clear();
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    if (!team || !team->IsLeader()) {
        LogAllocate(u"KOrvanAllocateDlg::UpdateMenuData() ERROR!! Not Leader.");
        return false;
    }
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) {
        UpdateRaidMenuData();
    } else if (!team->IsInTeam()) {
        LogAllocate(u"KOrvanAllocateDlg::UpdateMenuData() ERROR!! No Team.");
        return false;
    } else if (!UpdateTeamMenuData()) {
        // A refused team list leaves an empty menu behind, without even the closing entry.
        m_pMenu->Clear();
        return false;
    }
    // The closing entry is added after the members, so it stands last; its command differs from
    // the member command and OnCommand does nothing for it.
    m_pMenu->AddMenuItem(kCloseCommand, AllocText(kAlCloseText), 0, 0, 0, 0, 1, kAlDefaultColour);
    if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshPopupMenu();
    return true;
    K_GUARD_END(u"KSubAllocate::UpdateMenuData")
}

bool KSubAllocate::UpdateTeamMenuData() {
    K_GUARD_BEGIN
    const CTeamManager* team = CTeamManager::Instance();
    const int32_t members = team->m_nTotalMemberCount;
    // A total of 5 gives 4 others and passes, 6 gives 5 and is refused before any entry is added.
    if (members - 1 > kAlMaxOthers) {
        LogAllocate(u"KOrvanAllocateDlg::UpdateTeamMenuData() ERROR!! m_nMemberCount 超過上限.");
        return false;
    }
    for (int32_t i = 0; i < team->GetMemberRecordCount(); ++i) {
        const CTeamManager::SMemberInfo* member = team->GetMemberInfo(i);
        // Id 0 means no member for OnCommand as well, so such an entry could not be used. The
        // place still counts: if the second record is skipped, the captions read "1." and "3.".
        if (!member || member->qwUID == 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kAlAllocLogCategory,
                                                u"KOrvanAllocateDlg::UpdateTeamMenuData() member %d has id 0, skipped\n", i);
            continue;
        }
        KBasicString caption = AllocMemberCaption(i, member->strName);
        if (const CTeamManager::SMemberState* state = team->GetMemberState(i); state && state->byState == kAlAbsentState)
            caption += AllocText(kAlAbsentMark);
        // The id travels in the entry's parameter, which OnCommand reads back as m_nParam2.
        m_pMenu->AddMenuItem(kMemberCommand, caption, 0, intptr_t(member->qwUID), 0, 0, 1, kAlDefaultColour);
    }
    return true;
    K_GUARD_END(u"KSubAllocate::UpdateTeamMenuData")
}

// Makes one entry per raid team that has members and hangs that team's members beneath it, so the
// menu has two levels where the team menu has one.
void KSubAllocate::UpdateRaidMenuData() {
    K_GUARD_BEGIN
    const CRAIDManager* raid = CRAIDManager::Instance();
    const KBasicString prefix = AllocText(kAlRaidTeamPrefix), suffix = AllocText(kAlRaidTeamSuffix);
    const KBasicString absent = AllocText(kAlAbsentMark), second = AllocText(kAlSecondMark);
    for (int32_t t = 0; t < CRAIDManager::kTeams; ++t) {
        const SRaidTeam& team = raid->Team(t);
        if (team.vecMembers.empty()) continue;
        KBasicString caption;
        // Team index 0 is shown as 1, set between the prefix and suffix texts.
        caption.sprintf(u"%d", t + 1);
        SMenuItem* sub = m_pMenu->AddMenuItem(0, prefix + caption + suffix, 0, 0, 2, 0, 1, kAlDefaultColour);
        for (size_t m = 0; m < team.vecMembers.size(); ++m) {
            const SRaidMemberInfo* member = team.vecMembers[m].get();
            if (!member) continue;
            if (member->qwId == 0) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, kAlAllocLogCategory,
                                                    u"KOrvanAllocateDlg::UpdateRaidMenuData() team %d member %d has id 0, "
                                                    u"skipped\n",
                                                    t, int32_t(m));
                continue;
            }
            KBasicString line = AllocMemberCaption(int32_t(m), member->strName);
            // The bit 0x08 wins: flags of 0x0C carry both bits and still get only the absent mark.
            if (member->byFlags & 0x08)
                line += absent;
            else if (member->byFlags & 0x04)
                line += second;
            m_pMenu->AddMenuItem(kMemberCommand, sub, line, 0, intptr_t(member->qwId), 0, 0, 1, kAlDefaultColour);
        }
    }
    K_GUARD_END(u"KSubAllocate::UpdateRaidMenuData")
}

void KSubAllocate::OnBtnAlloc() {
    K_GUARD_BEGIN
    if (!m_pFirstButton || m_pFirstButton->m_nButtonState == kAlButtonDisabled) return;
    m_pFirstButton->OnLeaveWindow();
    // The menu is rebuilt on each click, so members who joined or left since the last one are
    // accounted for; on failure nothing opens.
    if (!UpdateMenuData() || !KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    if (auto* popup = manager->FindDialog<KPopupMenu>(3)) {
        popup->SetDockingAlign(1, 1);
        popup->SetHideAfterClick(1);
        popup->SetHideOnLeave(1);
    }
    const KPoint row = GetWindowPos();
    // Puts the menu at the button's upper right corner. A row at (100, 200) with a button at (150,
    // 5) and 40 wide gives (290, 205).
    const KPoint at{row.x + m_pFirstButton->m_nX + m_pFirstButton->m_nWidth, row.y + m_pFirstButton->m_nY};
    manager->ShowPopupMenu(0, static_cast<KWindowBase*>(this), &at, m_pMenu, 0.66f);
    K_GUARD_END(u"KSubAllocate::OnBtnAlloc")
}

// Receives the choice made in the popup menu. Only a low word of 6 with a parameter is treated as
// a menu item; everything else goes to the base class, because the parameter would not be an
// SMenuItem.
int KSubAllocate::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 6 || !param) return KSubItemBase::OnCommand(command, param);
    const auto* item = reinterpret_cast<const SMenuItem*>(param);
    if (item->m_nCmdID != kMemberCommand) return 0;
    const uint64_t member = uint64_t(item->m_nParam2);
    if (member == 0) {
        LogAllocate(u"KSubAllocate::OnCommand() ERROR!! pItem->unArg=0.");
        return 0;
    }
    // The decision names the item by the row's buffer type, item id and key, and the chosen member
    // by id. Without a main player nothing is sent.
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        player.C2SDecideNonPack(m_nBufferType, 0, m_dwItemID, uint8_t(m_nKey), member);
    if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshPopupMenu();
    return 0;
    K_GUARD_END(u"KSubAllocate::OnCommand")
}

// Adds a leadership check in front of the usual loot tip. It applies only when the row sits in the
// allocation dialog; in a dialog of another kind the tip is shown without it.
int KSubAllocate::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    KWindowBase* root = hovered ? hovered->GetRootParentDialog() : GetRootParentDialog();
    auto* dialog = dynamic_cast<KDialogBase*>(root);
    if (dialog && dialog->GetDialogKind() == KOrvanAllocateDlg::kKind) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (!player || !player.CheckPlayerIsLeader()) {
            // A player who lost the lead gets no tip: the old tip data is cleared and the whole
            // dialog is hidden.
            m_TipData.ClearTipData();
            dialog->ShowWindow(kAlHide, 0);
            return 1;
        }
    }
    return QueryLootTip(hovered, data, startMode, direction, index, kAlAllocateTip, kAlGiveUpTip);
    K_GUARD_END(u"KSubAllocate::QueryTipData")
}

void KOrvanAllocateDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanBufferDlgBase::InitWindow();
    // Takes the rows after the base class has set up the window, up to the fixed maximum.
    TakeRows(kMaxRows);
    K_GUARD_END(u"KOrvanAllocateDlg::InitWindow")
}

void KOrvanAllocateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KOrvanBufferDlgBase::RenderWindow(origin, mode);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Checked on each drawn frame, so losing the lead closes the dialog without any message; the
    // current frame is still drawn.
    if (!player || !player.CheckPlayerIsLeader()) ShowWindow(kAlHide, 0);
    K_GUARD_END(u"KOrvanAllocateDlg::RenderWindow")
}

int KOrvanAllocateDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanBufferDlgBase::OnShowWindow(shown);
    // The sound belongs to opening only; hiding passes through here silently.
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanAllocateDlg::OnShowWindow")
}
