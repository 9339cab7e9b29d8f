#pragma once
// What the guild manager's handlers tell the guild setup window (the form
// ENABLENEWGUILDSETUPUI selects) after they stored a message: each helper
// does nothing while the layout has no such window. Server states a page
// cannot show (a rank above 5) are logged here and leave the page as it is.
#include <cstdint>
#include <vector>

#include "base/ActivityTableHooks.h"
#include "base/SocialWire.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/KGuildBattleHistoryPage.h"
#include "guild/KGuildCalendarPage.h"
#include "guild/KGuildMemberPage.h"
#include "guild/KGuildPresidentPage.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KGuildSetupPages.h"
#include "guild/PlayerGuildState.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowManager.h"

namespace guild_setup_refresh {

inline KOrvanGuildSetupDlg* Window() { return KOrvanGuildSetupDlg::FindInUse(); }
inline KGuildPresidentPage* President(bool shownOnly) {
    KOrvanGuildSetupDlg* window = Window();
    if (!window || (shownOnly && window->IsHidden())) return nullptr;
    return window->PresidentPage();
}
inline KWantAddGuildPlayerList* Applicants() {
    KGuildPresidentPage* page = President(false);
    return page ? page->m_pApplicantList : nullptr;
}

// The guild record (or its money) changed.
inline void GuildData() {
    if (KOrvanGuildSetupDlg* window = Window()) window->UpdateGuildData();
}

// The own member record arrived; open 1 refreshes the president page and
// shows the window with the focus.
inline void OwnMember(uint8_t open) {
    KOrvanGuildSetupDlg* window = open == 1 ? Window() : nullptr;
    if (!window) return;
    if (KGuildPresidentPage* page = window->PresidentPage()) page->UpdateSetupData();
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(eShow_Display | eShow_Focus, window->GetDialogKind(), 0);
}

// The main player's own rank changed (26/15 type 51).
inline void MainRank(int32_t rank) {
    KGuildPresidentPage* page = President(true);
    if (!page) return;
    if (rank < 0 || rank > 5) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"S2CUpdateGuildState() rank (=%d) not shown by the president page\n", rank);
        return;
    }
    page->DisableAllSwitchBtn();
    page->ChangeSwitchBtn(rank);
    page->SetCheckAuthority();
}

// Rights (17), money (18) or item (19) limits stored.
inline void RankValues(uint8_t sub) {
    KGuildPresidentPage* page = President(true);
    if (!page) return;
    if (sub == 17) page->SetCheckAuthority();
    else if (sub == 18) page->SetAuthorityMoney();
    else page->SetAuthorityItem();
}

// Rank names stored (26/25): every rank the message named.
inline void RankNames(const std::vector<int32_t>& ranks, const KBasicString* names) {
    KGuildPresidentPage* page = President(true);
    if (!page) return;
    for (int32_t rank : ranks) page->SetSwitchBtnName(rank, names[rank]);
}

// The bulletin board stored (26/23): the information page reloads, also
// while the window is hidden (it opens on the stored board).
inline void InfoPageData() {
    KOrvanGuildSetupDlg* window = Window();
    if (KGuildInfoPage* info = window ? window->InfoPage() : nullptr) info->UpdateSetupData();
}

// The statement stored (26/27): reloaded also while the window is hidden.
inline void Statement() {
    if (KGuildPresidentPage* page = President(false)) page->UpdateSetupData();
}

// A page of applicants stored (26/48).
inline void CandidatePage(int32_t page, int32_t pages, const std::vector<CGuildManager::SCandidate>& list) {
    KWantAddGuildPlayerList* applicants = Applicants();
    if (!applicants) return;
    applicants->SetNowPage(page, pages);
    applicants->ClearPageData();
    for (const CGuildManager::SCandidate& c : list) applicants->SetPageData(c.strName, c.byValueA, c.byValueB, c.byState);
}

inline void CandidatesCleared() {
    if (KWantAddGuildPlayerList* applicants = Applicants()) {
        applicants->SetNowPage(0, 0);
        applicants->ClearPageData();
    }
}

// The member state window (1537) hides: the line it showed may be gone.
inline void HideMemberState() {
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(KOrvanGuildMemberStateDlg::kKind))
        KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanGuildMemberStateDlg::kKind, 0);
}

// A member-list page stored (26/51).
inline void MemberListPage(int32_t page, int32_t pages) {
    KOrvanGuildSetupDlg* window = Window();
    if (KGuildMemberPage* members = window ? window->MemberPage() : nullptr) {
        members->SetNowPage(page, pages);
        members->UpdateMemberData();
    }
    HideMemberState();
}

// The member page is refreshed while the window is shown and that page is
// current (another member left, 26/7).
inline void ShownMemberPage() {
    KOrvanGuildSetupDlg* window = Window();
    KGuildMemberPage* members = window && !window->IsHidden() ? window->MemberPage() : nullptr;
    if (members && window->m_PageManager.GetCurrentPage() == members) members->UpdateMemberData();
}

// Members left the list the setup window pages (notify 49): the shown
// member page is refreshed and the member state window hides.
inline void MembersLost() {
    ShownMemberPage();
    HideMemberState();
}

// The battle history stored (26/103): the page is cleared, and filled while
// the window is shown (at most eleven entries).
inline void BattleHistory(const std::vector<CGuildManager::SBattleHistory>& records) {
    KOrvanGuildSetupDlg* window = Window();
    KGuildBattleHistoryPage* page = window ? window->BattleHistoryPage() : nullptr;
    if (!page) return;
    for (int32_t i = 0; i < KGuildBattleHistoryPage::kEntries; ++i) page->SetBattleHistoryItem(i, {}, {}, 0, 0, 0, 0, 0);
    if (window->IsHidden()) return;
    int32_t index = 0;
    for (const CGuildManager::SBattleHistory& record : records) {
        if (index >= KGuildBattleHistoryPage::kEntries) break;
        int32_t type = 0;
        uint32_t name = 0;
        if (!SActivityTableHooks::Activity(record.wActivityID, type, name)) continue;
        const bool contest = type >= 20 && type <= 22;
        page->SetBattleHistoryItem(index++,
                                   social_wire::StringText(contest ? KGuildBattleHistoryPage::kTitleTextContest
                                                                   : KGuildBattleHistoryPage::kTitleText),
                                   social_wire::StringText(name), record.awValue[0],
                                   record.awValue[1], record.awValue[2], record.awValue[3], 1);
    }
}

// The main player left or lost the guild.
inline void LeftGuild() {
    KOrvanGuildSetupDlg* window = Window();
    if (window && !window->IsHidden()) window->ShowWindow(eShow_Hide, 0);
}

// The guild's learned skills arrived: the main player's copy follows them
// and the skill page shows them.
inline void GuildSkills(const std::vector<CGuildManager::SGuildSkillEntry>& skills) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    main.GuildState()->m_vecGuildSkill.Resize(0);
    for (const CGuildManager::SGuildSkillEntry& e : skills)
        main.GuildState()->m_vecGuildSkill.PushBack(SGuildSkill{int32_t(e.dwSkillID), int32_t(e.byLevel)});
    KOrvanGuildSetupDlg* window = Window();
    if (KGuildSkillPage* page = window ? window->SkillPage() : nullptr) page->ClearSkillInfo_Group(main.Get());
}

// The calendar page of the window in use (any window shown or not;
// shownOnly: only while the window is shown), or null.
inline KGuildCalendarPage* Calendar(bool shownOnly) {
    KOrvanGuildSetupDlg* window = Window();
    if (!window || (shownOnly && window->IsHidden())) return nullptr;
    return window->CalendarPage();
}

}  // namespace guild_setup_refresh
