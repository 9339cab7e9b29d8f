/*
 * Runs the quest log, a dialog of four mission pages with buttons to drop, accept and hand in
 * missions and a link to the tracked-mission tips on the function bar. Calls that name a mission
 * find its page through GetUpdatePage, while the button handlers act on the selected line of the
 * page now shown, found through GetSelectPage. The fourth page works only with the
 * FO_ENABLENONPCMISSIONACCEPT switch on; it is filled by requesting a list, whose answer arrives
 * through a hook in UpdateRandomMissionPage. A line's state steers the buttons: 0 is in progress,
 * 1 can be handed in, 2 is not yet accepted.
 */
#include "missions/KOrvanRecordDlg.h"

#include "MessageReader.h"
#include "MissionViewText.h"
#include "actors/KActor.h"
#include "audio/SystemSoundManager.h"
#include "base/OrvansDialogKinds_Missions.h"
#include "bridge/GameMessage.h"
#include "base/FunctionBarHooks.h"
#include "base/GamePlaySettings.h"
#include "base/MissionHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionListBox.h"
#include "missions/KMissionReward.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/PlayerMissionState.h"
#include "base/KPlayerFace.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/MissionRequire.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRecordDlg, KDialogBase, 0)

const uint16_t KOrvanRecordDlg::kKind = eDialog_RecordDlg;

namespace {
constexpr uint32_t kGiveUpString = 7030;
constexpr uint32_t kGiveUpBonusString = 7065;
// The three random-mission commands: ask for the list, accept one, hand one in. They go out
// through SendRandomMission.
constexpr uint8_t kRandomList = 34;
constexpr uint8_t kRandomAccept = 32;
constexpr uint8_t kRandomHandIn = 33;
constexpr int32_t kHelpEntry = 1005;
constexpr int32_t kCompleteSound = 105;
constexpr int32_t kGuideTipFlag = 40;
constexpr int32_t kGuideTipId = 0xFE0B;
constexpr uint32_t kGuideTipText = 14169;
// List kind for each page index. The fourth page has kind 4 and not 3, so index and kind must not
// be used for one another.
constexpr int32_t kListKinds[KOrvanRecordDlg::kPages] = {0, 1, 2, 4};

// Decides whether the fourth page takes part at all. Loops over the pages, button states and page
// lookups ask it, so that a hidden page is not treated as usable.
bool RecordNoNpcAccept() { return MissionViews::SwitchOn(FO_ENABLENONPCMISSIONACCEPT); }

int RecordRandomPage(CMessageReader& payload) {
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    // Answers 1 without reading the payload when the log does not exist.
    if (!log) return 1;
    log->UpdateRandomMissionPage(payload);
    return 0;
}
}  // namespace

// Initialising this constant installs both hooks as the program's globals are set up. The comma
// expressions run in order and the last one supplies the value true.
const bool g_bQuestLogHooksSet = (SMissionHooks::s_pfnQuestLogRandomPage = &RecordRandomPage,
                                  SMissionHooks::s_pfnDisableGuildMissionPage =
                                      [] {
                                          if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->DisableGuildMissionPage();
                                      },
                                  true);

void KOrvanRecordDlg::class_PropertiesSetup() {}

// Null when there is no window manager or when it finds no quest log, so callers have to test the
// result.
KOrvanRecordDlg* KOrvanRecordDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanRecordDlg>(kKind);
    K_GUARD_END(u"KOrvanRecordDlg::Find")
}

// Builds one random-mission message: the header with the command, then 8 bytes holding an action
// byte, the reward choice, the 16-bit mission id and the 32-bit item id. A list request passes
// zeros for the last three.
int KOrvanRecordDlg::SendRandomMission(uint8_t command, uint8_t choice, uint16_t missionId, uint32_t itemId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, 56, command);
    // The action byte is 0 for a list request and 32 for the other commands, so a hand-in carries
    // 33 in the header and 32 here.
    message.WriteU8(command == kRandomList ? 0 : kRandomAccept);
    message.WriteU8(choice);
    message.WriteU16(missionId);
    message.WriteU32(itemId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanRecordDlg::SendRandomMission")
}

// Picks up the child windows in the order the layout holds them, then wires handlers, registers
// the pages and shows the first. The order of the take calls is the contract with the layout: one
// call added or left out shifts each control after it.
void KOrvanRecordDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    int32_t next = 0;
    const int32_t count = m_vecChild.Count();
    // Gives null once the children run out, which is why each control is tested before use.
    auto take = [&]() -> KWindowBase* { return next < count ? m_vecChild[next++] : nullptr; };
    // A child of another class becomes null but has still used up its place, so the controls after
    // it are not shifted.
    auto button = [](KWindowBase* w) {
        return w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(w) : nullptr;
    };
    m_pLayoutChild0 = take();
    m_pDropBtn = button(take());
    m_pLayoutChild2 = take();
    // Each page is a pair in the layout, first its switch button and then the page itself.
    for (int32_t i = 0; i < kPages; ++i) {
        m_pSwitchBtn[i] = button(take());
        KWindowBase* page = take();
        m_pMissionTypePage[i] = page && page->IsKindOf(KRUNTIME_CLASS(KMissionTypePage))
                                    ? static_cast<KMissionTypePage*>(page)
                                    : nullptr;
    }
    // These two children belong to the layout only while the new tip switch is off. Taking them in
    // the other case would hand the help button to the caption and move the remaining buttons by
    // two.
    if (!MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP)) {
        m_pShowTipCaption = take();
        KWindowBase* check = take();
        m_pShowTipCheck = check && check->IsKindOf(KRUNTIME_CLASS(KCheckBox)) ? static_cast<KCheckBox*>(check) : nullptr;
    }
    m_pHelpBtn = button(take());
    m_pAcceptBtn = button(take());
    m_pGiveupBtn = button(take());

    if (m_pDropBtn) {
        m_pDropBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDropCallBack(); };
        // In the English region the drop button's caption is replaced by UI string 24; an empty
        // string leaves the caption from the layout.
        if (MissionViews::IsEnglishRegion() && KWindowManager::Exists()) {
            KBasicString caption;
            KWindowManager::Instance()->GetUIStringbyID(24, &caption);
            if (!caption.IsEmpty()) m_pDropBtn->SetStaticText(caption, 0);
        }
    }
    for (int32_t i = 0; i < kPages; ++i) {
        if (m_pSwitchBtn[i])
            m_pSwitchBtn[i]->m_pfnClickHandler = [this, i](const KPoint&, const KPoint&, int32_t) { OnSwitchPage(i); };
        if (m_pMissionTypePage[i]) {
            if (m_pMissionTypePage[i]->m_pMissionListBox) m_pMissionTypePage[i]->m_pMissionListBox->m_nListKind = kListKinds[i];
            m_PageManager.AddPage(m_pMissionTypePage[i]);
            // Only the page shown takes clicks: the others wait hidden.
            m_pMissionTypePage[i]->ShowWindow(eShow_Hide, 0);
        }
    }
    // With the switch off the fourth button and page stay in the layout and in the page manager,
    // but hidden.
    if (!RecordNoNpcAccept()) {
        if (m_pSwitchBtn[3]) m_pSwitchBtn[3]->ShowWindow(eShow_Hide, 0);
        if (m_pMissionTypePage[3]) m_pMissionTypePage[3]->ShowWindow(eShow_Hide, 0);
    }
    RefreshBtnState();
    if (m_pHelpBtn) {
        const int32_t open = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
    }
    if (m_pAcceptBtn) {
        m_pAcceptBtn->ShowWindow(eShow_Hide, 0);
        m_pAcceptBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAcceptMission(); };
    }
    if (m_pGiveupBtn) {
        m_pGiveupBtn->ShowWindow(eShow_Hide, 0);
        m_pGiveupBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnGiveupMission(); };
    }
    if (!MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP)) LoadOpenedTipQuestID();
    // Comes after the loop that registers the pages, since a page is shown by its index in the
    // page manager.
    if (m_pMissionTypePage[0]) m_PageManager.ShowPage(m_pMissionTypePage[0]->m_wPageIndex, 1);
    // Follows ShowPage because the button states are worked out from the page now shown.
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanRecordDlg::InitWindow")
}

// Reads the missions whose tips were open when the settings were saved. InsertMission later
// compares each mission with this list and opens the tip of those it finds.
void KOrvanRecordDlg::LoadOpenedTipQuestID() {
    K_GUARD_BEGIN
    m_vecOpenedTipQuestID.Resize(0);
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    if (!config) return;
    KBasicString value;
    // A stored 0 means tips are off and nothing is loaded. When the option is missing altogether,
    // reading goes on.
    if (config->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWMISSIONTIP"), value) == KCONFIG_FOUND &&
        value.ToInt() == 0)
        return;
    // The keys are numbered from 0; the first missing one ends the list,
    // and a list longer than the tips can hold is not read further.
    for (int32_t n = 0; n < kMaxSavedTips; ++n) {
        KBasicString key;
        key.sprintf(u"QUESTTIPINDEX%dTIPOPENEDQUESTID", n);
        // The key is built from the running number, as in QUESTTIPINDEX0TIPOPENEDQUESTID for the
        // first entry.
        if (config->GetVarValue(KBasicString(u"QUESTTIPSAVE"), key, value) != KCONFIG_FOUND) break;
        const int32_t id = value.ToInt();
        const SQuestMsgData* quest = nullptr;
        // A stored -1 or an id without quest data is skipped, and the entries after it are still
        // read. With -1 under key 0 and a known mission under key 1, the list ends up with that
        // one mission.
        if (id == -1 || !CMissionMsgManager::Exists() ||
            CMissionMsgManager::Instance()->GetQuestData(uint32_t(id), quest) != 0 || !quest)
            continue;
        m_vecOpenedTipQuestID.PushBack(uint32_t(id));
    }
    K_GUARD_END(u"KOrvanRecordDlg::LoadOpenedTipQuestID")
}

// The caller must pass an index from 0 to 3, as it is not checked here.
bool KOrvanRecordDlg::IsShown(int32_t page) {
    K_GUARD_BEGIN
    KMissionTypePage* p = m_pMissionTypePage[page];
    // A page that was never registered carries the no-page index. Without the first comparison it
    // would count as shown whenever the manager's current index had that same value.
    return p && p->m_wPageIndex != KPropertyPageBase::kNoPage && p->m_wPageIndex == m_PageManager.m_wCurrentIndex;
    K_GUARD_END(u"KOrvanRecordDlg::IsShown")
}

// Null when no usable page is shown, for instance after the log was closed and all pages were
// hidden. Handlers have to allow for that.
KMissionTypePage* KOrvanRecordDlg::GetSelectPage() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 3; ++i)
        if (IsShown(i)) return m_pMissionTypePage[i];
    if (RecordNoNpcAccept() && IsShown(3)) return m_pMissionTypePage[3];
    return nullptr;
    K_GUARD_END(u"KOrvanRecordDlg::GetSelectPage")
}

KMissionListBox* KOrvanRecordDlg::GetMissionListBox() {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetSelectPage();
    return page ? page->m_pMissionListBox : nullptr;
    K_GUARD_END(u"KOrvanRecordDlg::GetMissionListBox")
}

// Finds the page a mission belongs to, whichever page is shown. Random-group missions go to the
// fourth page while its switch is on; the rest go by accept type 0 to 2, which is also the page
// index. Null for another type, and callers then do nothing with the lists.
KMissionTypePage* KOrvanRecordDlg::GetUpdatePage(uint32_t missionId) {
    K_GUARD_BEGIN
    if (!CMissionManager::Exists()) return nullptr;
    CMissionManager* missions = CMissionManager::Instance();
    // Must come before the accept type, or a random mission whose type is 0 to 2 would be placed
    // on one of the first three pages.
    if (RecordNoNpcAccept() && missions->IsRandomGroupMission(int32_t(missionId))) return m_pMissionTypePage[3];
    const int32_t type = missions->GetMissionAccepType(int32_t(missionId));
    if (type >= 0 && type <= 2) return m_pMissionTypePage[type];
    return nullptr;
    K_GUARD_END(u"KOrvanRecordDlg::GetUpdatePage")
}

// Hides accept and hand-in first and brings them back for page 3 alone, so switching from any page
// to any other ends in the right set of buttons.
void KOrvanRecordDlg::SetPageButtonShow(int32_t page) {
    K_GUARD_BEGIN
    if (m_pAcceptBtn) m_pAcceptBtn->ShowWindow(eShow_Hide, 0);
    if (m_pGiveupBtn) m_pGiveupBtn->ShowWindow(eShow_Hide, 0);
    if (!MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP)) {
        if (m_pShowTipCaption) m_pShowTipCaption->ShowWindow(eShow_Show, 0);
        if (m_pShowTipCheck) m_pShowTipCheck->ShowWindow(eShow_Show, 0);
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (page == 3 && player && player.AsActor()->m_pLevel) {
        if (m_pAcceptBtn) m_pAcceptBtn->ShowWindow(eShow_Show, 0);
        if (m_pGiveupBtn) m_pGiveupBtn->ShowWindow(eShow_Show, 0);
    }
    K_GUARD_END(u"KOrvanRecordDlg::SetPageButtonShow")
}

// Handles a click on a page button, given as an index from 0 to 3. The fourth page also asks for a
// new list on each visit, because what it offers is not kept up to date here.
void KOrvanRecordDlg::OnSwitchPage(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages || !m_pMissionTypePage[page]) return;
    if (page == 3 && !RecordNoNpcAccept()) return;
    if (RecordNoNpcAccept()) SetPageButtonShow(page);
    // State 2 is a disabled button; its page is not opened. The accept and hand-in buttons have
    // already been set for the requested page by then.
    if (m_pSwitchBtn[page] && m_pSwitchBtn[page]->m_nButtonState == 2) return;
    m_PageManager.ShowPage(m_pMissionTypePage[page]->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    if (RecordNoNpcAccept()) RefreshBtnState();
    if (page == 3) {
        SendRandomMission(kRandomList, 0, 0, 0);
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanRecordDlg::OnSwitchPage")
}

// Marks the button of the shown page, disables the guild button for a player without a guild, and
// brings the tip check box in line with the selected mission.
void KOrvanRecordDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    const int32_t pages = RecordNoNpcAccept() ? 4 : 3;
    for (int32_t i = 0; i < pages; ++i)
        if (m_pSwitchBtn[i]) m_pSwitchBtn[i]->SetButtonDefaultState(IsShown(i) ? 1 : 0);
    const bool guild = MissionViews::SwitchOn(FO_ENABLEGUILD) && CGuildManager::Exists() &&
                       CGuildManager::Instance()->m_bHasGuild != 0;
    // Must follow the loop, which has just given this button 0 or 1 and would otherwise make it
    // usable again.
    if (m_pSwitchBtn[2] && !guild) m_pSwitchBtn[2]->SetButtonDefaultState(2);
    KDialogBase* bar = SFunctionBarHooks::FunctionBar();
    KMissionTypePage* page = GetSelectPage();
    if (bar && page && m_pShowTipCheck) {
        SMISSIONLISTBOXINFO* line = page->GetSelectedMission();
        m_pShowTipCheck->SetCheck(line && SFunctionBarHooks::IsMissionTip(int32_t(line->dwMissionID)) ? 1 : 0);
    }
    K_GUARD_END(u"KOrvanRecordDlg::RefreshSwitchBtnState")
}

// Works out drop, accept and hand-in from the selected line. It is called after changes to a
// selection, a list or a mission's state, and leaves the buttons alone when no page is shown.
void KOrvanRecordDlg::RefreshBtnState() {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetSelectPage();
    if (!page) return;
    SMISSIONLISTBOXINFO* line = page->GetSelectedMission();
    if (m_pDropBtn) {
        // 0 makes the button usable and 2 disables it, so with no line selected there is nothing
        // to drop.
        int32_t state = line ? 0 : 2;
        if (line && RecordNoNpcAccept() && CMissionManager::Exists() &&
            CMissionManager::Instance()->IsRandomGroupMission(int32_t(line->dwMissionID))) {
            const KPlayerFace player = KPlayerFace::MainPlayer();
            // A random mission can be listed before it is accepted, so it can be dropped only if
            // the player really holds it.
            state = player && player.CheckMissionID(uint16_t(line->dwMissionID)) ? 0 : 2;
        }
        m_pDropBtn->SetButtonDefaultState(state);
    }
    // Both start disabled. On the fourth page state 1 enables the hand-in and state 2 the accept;
    // a line in progress, state 0, leaves both disabled.
    int32_t accept = 2, handIn = 2;
    if (RecordNoNpcAccept() && page == m_pMissionTypePage[3] && line) {
        // The reward choice is marked only while the line can be handed in.
        KMissionReward* reward = page->m_pMissionDetail ? page->m_pMissionDetail->m_pReward : nullptr;
        if (reward) reward->SetHighlight(0);
        if (line->nState == 1) {
            handIn = 0;
            if (reward) reward->SetHighlight(1);
        }
        if (line->nState == 2) accept = 0;
    }
    if (m_pAcceptBtn) m_pAcceptBtn->SetButtonDefaultState(accept);
    if (m_pGiveupBtn) m_pGiveupBtn->SetButtonDefaultState(handIn);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRecordDlg::RefreshBtnState")
}

// Runs on both showing and hiding. Hiding puts the pages away and may return to the NPC menu;
// showing chooses the first page, brings buttons and check box up to date, and evaluates the
// selected mission again.
int KOrvanRecordDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) {
        m_PageManager.HideAllPage();
        if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
        if (MissionViews::SwitchOn(FO_ENABLENEWNPCMENU) && m_bBackToNpcMenu) {
            // Cleared before the menu is brought back, so one visit from the menu leads to one
            // return and later closings stay closed.
            m_bBackToNpcMenu = 0;
            KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
            // With the NPC still known the menu is built anew for it; otherwise the menu window is
            // merely shown.
            if (KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr)
                menu->ShowNpcMenu(npc);
            else if (KWindowManager::Exists())
                KWindowManager::Instance()->ShowDialog(eShow_Show, 0x402, 0);
        }
        return result;
    }
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    if (m_bOpenRandomPage && RecordNoNpcAccept() && m_pMissionTypePage[3]) {
        m_PageManager.ShowPage(m_pMissionTypePage[3]->m_wPageIndex, 1);
        // The request to open on the fourth page counts once; the next time the log opens on its
        // first page again.
        m_bOpenRandomPage = 0;
        SendRandomMission(kRandomList, 0, 0, 0);
        SetPageButtonShow(3);
    } else {
        if (m_pMissionTypePage[0]) m_PageManager.ShowPage(m_pMissionTypePage[0]->m_wPageIndex, 1);
        SetPageButtonShow(0);
    }
    RefreshSwitchBtnState();
    // The guide tip on the quest log, until the player has seen it.
    if (const KPlayerFace main = KPlayerFace::MainPlayer();
        main && !main.GetGameFunctionFlag(0, kGuideTipFlag) && KOrvansWindowManager::s_pGuideTipDlg)
        KOrvansWindowManager::s_pGuideTipDlg->PopTip(kGuideTipFlag, kGuideTipId, MissionViews::Text(kGuideTipText), 0);
    KMissionTypePage* page = GetSelectPage();
    if (!page) {
        MissionViews::Debug(u"DEBUG: KOrvanRecordDlg::OnShowWindow() GetSelectPage");
        return result;
    }
    SMISSIONLISTBOXINFO* line = page->GetSelectedMission();
    if (m_pShowTipCheck) {
        m_pShowTipCheck->SetCheck(
            line && SFunctionBarHooks::IsMissionTip(int32_t(line->dwMissionID)) ? 1 : 0);
        // Comes after SetCheck, so that the box ends up disabled when no mission is selected,
        // whatever the check did to its state.
        if (!line) m_pShowTipCheck->ForceButtonState(2);
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // A state 2 line is left out, as the player has not accepted it and has no progress to
    // evaluate.
    if (line && player && line->nState != 2) {
        // An evaluation that cannot answer a requirement leaves the record
        // incomplete, and the line shows it so.
        SMissionRequireState require;
        player.QueryMissionCompleteByQuest(uint16_t(line->dwMissionID), nullptr, require);
        // The first 1 keeps the completion sound silent, since opening the log is not the moment
        // the mission was finished; the second asks for a redraw.
        UpdateMissionComplete(line->dwMissionID, require.nOverallState, 1, 1);
    }
    if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, kKind);
    return result;
    K_GUARD_END(u"KOrvanRecordDlg::OnShowWindow")
}

// Takes commands from the mission list and the tip check box. The list packs two values into each
// argument: the code and the state in the command, the kind of click and the mission id in the
// parameter. Other commands go to the base dialog, as does everything while no page is shown.
int KOrvanRecordDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t code = command & 0xFFFF;
    KMissionTypePage* page = GetSelectPage();
    if (!page) return KDialogBase::OnCommand(command, param);
    if (code == KMissionListBox::kCmdToPage) {
        // The state is the upper half of the command.
        const int32_t state = int32_t(command >> 16);
        const uint32_t kind = uint32_t(param) & 0xFFFF;
        // The mission id is the upper half of the parameter and the kind of click the lower. An
        // upper half of 0x04D2 stands for mission 1234.
        const uint32_t missionId = (uint32_t(param) >> 16) & 0xFFFF;
        if (kind == KMissionListBox::kCmdLine) {
            page->UpdateMissionDetailByClick(state, 0);
            RefreshBtnState();
        } else if (kind == KMissionListBox::kCmdTrack) {
            UpdateShowMissionTiplByClick(missionId);
        }
        if (m_pShowTipCheck && !MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP)) {
            // The box may have been disabled when the log opened without a selection; a click in
            // the list enables it again before its mark is set.
            m_pShowTipCheck->ForceButtonState(0);
            SMISSIONLISTBOXINFO* selected = page->GetSelectedMission();
            KDialogBase* bar = SFunctionBarHooks::FunctionBar();
            if (selected && SFunctionBarHooks::IsMissionTip(int32_t(selected->dwMissionID))) {
                m_pShowTipCheck->SetCheck(1);
                SFunctionBarHooks::ResetMissionTipPanel(bar);
            } else {
                m_pShowTipCheck->SetCheck(0);
            }
        }
        OnDirtyNotify();
        return 1;
    }
    // Switches the tip of the selected mission through the function bar. A non-zero lower half of
    // the parameter also resets the tip panel.
    if (code == 7) {
        if (SMISSIONLISTBOXINFO* line = page->GetSelectedMission())
            UpdateMissionTip(line->dwMissionID, line->strText, 1);
        if ((uint32_t(param) & 0xFFFF) != 0) SFunctionBarHooks::ResetMissionTipPanel(SFunctionBarHooks::FunctionBar());
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanRecordDlg::OnCommand")
}

void KOrvanRecordDlg::OnCancel() {
    K_GUARD_BEGIN
    // Above the top base layer the log sits in a locked layer group, which
    // closes it itself when asked to let it go.
    ShowWindow(m_byCurrentLayer > KWindowManager::kBaseTopLayer ? eShow_Unlock : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanRecordDlg::OnCancel")
}

// Adds a mission to its page and, where wanted, opens its tip. A tip needs the option to be on, a
// mission that is either newly accepted or in the saved list, and quest data to take the name
// from.
void KOrvanRecordDlg::InsertMission(uint32_t missionId, int32_t state, int32_t newlyAccepted, int32_t toTop) {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetUpdatePage(missionId);
    if (!page) return;
    page->InsertMission(missionId, state, newlyAccepted);
    bool saved = false;
    // Looks for the mission among the tips saved earlier, so that tips open before come back
    // without the mission being newly accepted.
    for (uint32_t id : m_vecOpenedTipQuestID) saved = saved || id == missionId;
    const SQuestMsgData* quest = nullptr;
    if (m_bShowMissionTip && (newlyAccepted || saved) && CMissionMsgManager::Exists() &&
        CMissionMsgManager::Instance()->GetQuestData(missionId, quest) == 0 && quest)
        UpdateMissionTip(missionId, quest->strName, toTop);
    K_GUARD_END(u"KOrvanRecordDlg::InsertMission")
}

// Takes the mission off its page and its tip off the function bar. A mission without a page
// returns at once, and its tip is then not touched either.
void KOrvanRecordDlg::RemoveMission(uint32_t missionId) {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetUpdatePage(missionId);
    if (!page) return;
    page->RemoveMission(missionId);
    if (KDialogBase* bar = SFunctionBarHooks::FunctionBar()) {
        SFunctionBarHooks::DelMissionTipData(int32_t(missionId), 1);
        SFunctionBarHooks::RefreshMissionTipPos(bar);
    }
    // A random mission that is gone may free others for acceptance, so the fourth page asks for a
    // new list.
    if (RecordNoNpcAccept() && page == m_pMissionTypePage[3]) SendRandomMission(kRandomList, 0, 0, 0);
    RefreshBtnState();
    K_GUARD_END(u"KOrvanRecordDlg::RemoveMission")
}

// Brings a changed state to the list line, the detail view, the tip and the buttons. The sound
// comes before the page lookup, so it is heard even when the mission is on no page.
void KOrvanRecordDlg::UpdateMissionComplete(uint32_t missionId, int32_t state, int32_t quiet, int32_t redraw) {
    K_GUARD_BEGIN
    // A mission that becomes complete is heard, unless the change is quiet.
    if (!quiet && state == 1 && CSystemSoundManager::Exists())
        CSystemSoundManager::Instance()->PlaySystemSound(kCompleteSound);
    KMissionTypePage* page = GetUpdatePage(missionId);
    if (!page || !page->m_pMissionListBox) return;
    SMISSIONLISTBOXINFO* line = nullptr;
    // A negative answer means the mission is in no catalogue of this list; the tip and buttons are
    // then left as they are.
    if (page->m_pMissionListBox->QueryMissionCatalog(missionId, line) < 0 || !line) return;
    line->UpdateMissionComplete(state);
    // State 0 is a mission still running, for which the timer on its line is refreshed.
    if (state == 0) line->RefreshMissionTimer();
    if (line == page->GetSelectedMission()) {
        KMissionDetail* detail = page->m_pMissionDetail;
        // Taken before the detail is filled again, because refilling may move the view back.
        const int32_t offset = detail ? detail->m_nScrollOffset : 0;
        page->UpdateMissionDetailByClick(state, 0);
        // Puts the reader back at the former row, or at the last one possible if the text became
        // shorter: row 5 with a new range of 2 ends at row 2.
        if (detail) detail->OnScrollBarNotify(std::min(offset / KMissionDetail::kScrollRow, detail->GetScrollRange()));
    }
    // Also for missions that are not selected, as their tips can be open on the function bar.
    UpdateShowMissionTiplByClick(missionId);
    RefreshBtnState();
    if (redraw) OnDirtyNotify();
    K_GUARD_END(u"KOrvanRecordDlg::UpdateMissionComplete")
}

void KOrvanRecordDlg::SetFailMissionInfo(uint32_t missionId) {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetUpdatePage(missionId);
    if (page && page->m_pMissionListBox) page->m_pMissionListBox->SetFailMissionInfo(missionId);
    K_GUARD_END(u"KOrvanRecordDlg::SetFailMissionInfo")
}

// Switches a mission's tip and then fills in its requirement lines. Since the first step is a
// toggle, a second call for the same mission takes the tip away again.
void KOrvanRecordDlg::UpdateMissionTip(uint32_t missionId, const KBasicString& name, int32_t toTop) {
    K_GUARD_BEGIN
    // The function bar's mission tips answer through its own face: the
    // mission is toggled, the requirement lines follow.
    if (KDialogBase* bar = SFunctionBarHooks::FunctionBar()) {
        SFunctionBarHooks::SetMissionTipData(int32_t(missionId), name, 1, toTop);
        SFunctionBarHooks::RefreshMissionTipPos(bar);
        // Asked after the toggle, so the panel is reset only when the tip has just been opened,
        // not when it was closed.
        if (m_bShowMissionTip && SFunctionBarHooks::IsMissionTip(int32_t(missionId)))
            SFunctionBarHooks::ResetMissionTipPanel(bar);
    }
    UpdateShowMissionTiplByClick(missionId);
    K_GUARD_END(u"KOrvanRecordDlg::UpdateMissionTip")
}

// Fills the tip of one mission with its requirement lines from a fresh evaluation. Nothing happens
// without a function bar or quest data. Without a player no lines are added, but the tips are
// still placed anew.
void KOrvanRecordDlg::UpdateShowMissionTiplByClick(uint32_t missionId) {
    K_GUARD_BEGIN
    KDialogBase* bar = SFunctionBarHooks::FunctionBar();
    const SQuestMsgData* quest = nullptr;
    if (!bar || !CMissionMsgManager::Exists() ||
        CMissionMsgManager::Instance()->GetQuestData(missionId, quest) != 0 || !quest)
        return;
    // The tip's requirement lines, group by group: items, kills, map kills,
    // money (gold, then the two key kinds), the team kinds one by one and
    // the battlegrounds; the event flags are not shown.
    // An evaluation that stops at a requirement it cannot answer keeps the
    // entries it filled before, and the tip lists those.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    SMissionRequireState require;
    if (player) {
        player.QueryMissionCompleteByQuest(uint16_t(missionId), nullptr, require);
        // Each pair names the first of ten slots and the kind to take from them. The pair {20, 4}
        // goes through slots 20 to 29 and adds those of kind 4. Slots 20 to 29 are read three
        // times, for kinds 2, 4 and 5, and this is what sorts the lines by kind whatever their
        // order in the slots.
        const struct {
            int32_t first, kind;
        } passes[] = {{0, 1},   {10, 0},  {60, 30}, {20, 2},  {20, 4},  {20, 5},  {30, 6},
                      {30, 7},  {30, 8},  {30, 9},  {30, 10}, {30, 11}, {50, 13}, {50, 14}, {50, 15}};
        for (const auto& pass : passes)
            for (int32_t e = pass.first; e < pass.first + 10; ++e)
                if (require.arrEntry[size_t(e)].nKind == pass.kind)
                    SFunctionBarHooks::AddMissionTipRequire(int32_t(missionId), require.arrEntry[size_t(e)]);
    }
    SFunctionBarHooks::RefreshMissionTipPos(bar);
    K_GUARD_END(u"KOrvanRecordDlg::UpdateShowMissionTiplByClick")
}

// Hands the saved tip order to the function bar. If the bar answers 0 the list is kept, so a later
// call can try again.
void KOrvanRecordDlg::UpdateOpenedTipQuestID() {
    K_GUARD_BEGIN
    if (MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP) || !SFunctionBarHooks::FunctionBar()) return;
    std::vector<int32_t> order;
    order.reserve(size_t(m_vecOpenedTipQuestID.Count()));
    for (uint32_t id : m_vecOpenedTipQuestID) order.push_back(int32_t(id));
    // Once the bar has put its tips in the saved order, a later login's
    // InsertMission no longer treats these missions as saved tips.
    if (SFunctionBarHooks::UpdateOpenedTipQuestID(order) != 0) m_vecOpenedTipQuestID.Resize(0);
    K_GUARD_END(u"KOrvanRecordDlg::UpdateOpenedTipQuestID")
}

// Takes the answer to a list request: a 16-bit count, two bytes passed over, then one 16-bit id
// per mission. The page is not touched until the whole length has been checked, so a short message
// leaves the old list standing.
void KOrvanRecordDlg::UpdateRandomMissionPage(CMessageReader& message) {
    K_GUARD_BEGIN
    KMissionTypePage* page = m_pMissionTypePage[3];
    if (!page) return;
    uint16_t count = 0;
    if (!message.ReadU16(count) || !message.Skip(2)) {
        CharacterTables::ShowDebugText(u"KOrvanRecordDlg::UpdateRandomMissionPage: payload too short");
        return;
    }
    // Each id takes two bytes, so a count of 3 needs 6 bytes still unread. This check is also what
    // lets the loop below read without testing each result.
    if (message.Remaining() < size_t(count) * 2) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanRecordDlg::UpdateRandomMissionPage: %d ids announced, %d bytes "
                                            u"left; dropped\n",
                                            int32_t(count), int32_t(message.Remaining()));
        return;
    }
    // Drops the offers of the last answer and not the accepted missions, which share this page.
    page->RemoveMissionNotYetAccept();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        // Read before any test, so that a mission that is not offered still moves the reader on to
        // the next id.
        message.ReadU16(id);
        const bool allowed = CMissionManager::Exists() && CMissionManager::Instance()->CheckIsNowCanAcceptRandomMission(id);
        // Added with state 2, not yet accepted, which is what enables the accept button. Missions
        // the player already holds are left out.
        if (allowed && !(player && player.CheckMissionID(id))) page->InsertMission(id, 2, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRecordDlg::UpdateRandomMissionPage")
}

// Turns to the page that lists the mission and selects its line as a click would. The first three
// pages are searched up to the first match; with the fourth page in use it is looked at as well,
// and if the mission is there too, that page is the one left showing.
void KOrvanRecordDlg::OpenMissionDetial(uint32_t missionId) {
    K_GUARD_BEGIN
    const int32_t pages = RecordNoNpcAccept() ? 4 : 3;
    for (int32_t i = 0; i < pages; ++i) {
        KMissionTypePage* page = m_pMissionTypePage[i];
        if (!page || !page->m_pMissionListBox) continue;
        SMISSIONLISTBOXINFO* line = nullptr;
        const int32_t catalog = page->m_pMissionListBox->QueryMissionCatalog(missionId, line);
        // A line without a button cannot be clicked, so the search goes on to the next page.
        if (catalog < 0 || !line || !line->pButton) continue;
        // A disabled page cannot be turned to. On the first three pages that ends the search.
        if (m_pSwitchBtn[i] && m_pSwitchBtn[i]->m_nButtonState == 2) {
            if (i < 3) return;
            continue;
        }
        m_PageManager.ShowPage(page->m_wPageIndex, 1);
        RefreshSwitchBtnState();
        page->m_pMissionListBox->ClickTree(KMissionListBox::kCmdLine, catalog, missionId);
        page->m_pMissionListBox->UpdateScrollbar();
        if (i < 3 && !RecordNoNpcAccept()) return;
        // The loop's own step then makes it 3: a match on page 0 skips pages 1 and 2 and goes
        // straight to the fourth.
        if (i < 3) i = 2;  // page 4 may still take it
    }
    K_GUARD_END(u"KOrvanRecordDlg::OpenMissionDetial")
}

void KOrvanRecordDlg::DisableGuildMissionPage() {
    K_GUARD_BEGIN
    if (m_pSwitchBtn[2]) m_pSwitchBtn[2]->SetButtonDefaultState(2);
    K_GUARD_END(u"KOrvanRecordDlg::DisableGuildMissionPage")
}

void KOrvanRecordDlg::RefreshTextBtnColor() {
    K_GUARD_BEGIN
    const int32_t pages = RecordNoNpcAccept() ? 4 : 3;
    for (int32_t i = 0; i < pages; ++i)
        if (m_pMissionTypePage[i] && m_pMissionTypePage[i]->m_pMissionListBox)
            m_pMissionTypePage[i]->m_pMissionListBox->RefreshTextBtnColor();
    K_GUARD_END(u"KOrvanRecordDlg::RefreshTextBtnColor")
}

void KOrvanRecordDlg::UpdateMissionDetailByClick(int32_t state, uint32_t missionId) {
    K_GUARD_BEGIN
    if (KMissionTypePage* page = GetSelectPage()) page->UpdateMissionDetailByClick(state, missionId);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRecordDlg::UpdateMissionDetailByClick")
}

// Asks before a mission is dropped. Nothing is sent here: the box carries the mission id and the
// give-up code to the player's message callback, which gets the answer.
void KOrvanRecordDlg::OnDropCallBack() {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetSelectPage();
    SMISSIONLISTBOXINFO* line = page ? page->GetSelectedMission() : nullptr;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // One box at a time: while the player is engaged with another, the click has no effect. The
    // pending mark set next is part of the same rule, so it comes before the box is opened.
    if (!line || line->dwMissionID == 0 || !player || player.IsMessageBoxEngaged() || !KWindowManager::Exists()) return;
    player.SetMessageBoxPending(1);
    KBasicString text = MissionViews::Text(kGiveUpString) + line->strText;
    const SMISSIONATTR* attr = nullptr;
    // Missions with the bonus flag get an additional sentence after the name.
    if (CMissionManager::GetMissionAttrByID(int32_t(line->dwMissionID), attr) == 0 && attr &&
        (attr->nFlags & SMISSIONATTR::kFlagBonus))
        text += MissionViews::Text(kGiveUpBonusString);
    const uint16_t id = uint16_t(line->dwMissionID);
    // The id as two bytes, low byte first, whatever the machine's own order: mission 1234 becomes
    // 0xD2, 0x04.
    const uint8_t data[2] = {uint8_t(id), uint8_t(id >> 8)};
    KWindowManager::Instance()->MessageBox(&text, 24, player.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0,
                                           kGiveUpFunctionCode, 0, data, 2, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanRecordDlg::OnDropCallBack")
}

// Accepts the selected offer. The line is tested again here, and one that is not in state 2, has
// timed out or has failed sends nothing.
void KOrvanRecordDlg::OnAcceptMission() {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetSelectPage();
    SMISSIONLISTBOXINFO* line = page ? page->GetSelectedMission() : nullptr;
    if (!line || line->nState != 2 || line->bTimeOut || line->bFailed) return;
    SendRandomMission(kRandomAccept, 0, uint16_t(line->dwMissionID), 0);
    // Sent after the accept, so that the list which comes back can take it into account.
    SendRandomMission(kRandomList, 0, 0, 0);
    K_GUARD_END(u"KOrvanRecordDlg::OnAcceptMission")
}

// Hands in the selected random mission together with the chosen reward. It gives nothing up,
// whatever its name says; dropping a mission goes through OnDropCallBack.
void KOrvanRecordDlg::OnGiveupMission() {
    K_GUARD_BEGIN
    KMissionTypePage* page = GetSelectPage();
    SMISSIONLISTBOXINFO* line = page ? page->GetSelectedMission() : nullptr;
    if (!line) return;
    KMissionReward* reward = page->m_pMissionDetail ? page->m_pMissionDetail->m_pReward : nullptr;
    // 0xFF tells that the mission has no rewards to choose from; item id 0 goes with it.
    uint8_t choice = 0xFF;
    uint32_t itemId = 0;
    if (reward && reward->m_vecSelectItem.Count() > 0) {
        const int32_t index = reward->GetSelectedItemIndex();
        // A reward must be picked when there is a choice. The player gets a message and the
        // hand-in is not sent.
        if (index < 0) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kChooseRewardMessage);
            return;
        }
        choice = uint8_t(index);  // the position in the choice list
        itemId = reward->GetSelectedItemID();
    }
    // Only a completed mission that has neither timed out nor failed is handed in, whatever the
    // button looked like.
    if (line->nState != 1 || line->bTimeOut || line->bFailed) return;
    SendRandomMission(kRandomHandIn, choice, uint16_t(line->dwMissionID), itemId);
    SendRandomMission(kRandomList, 0, 0, 0);
    K_GUARD_END(u"KOrvanRecordDlg::OnGiveupMission")
}

void KOrvanRecordDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    KOrvanHelpVirClass::OpenRegionExposition(kHelpEntry);
    K_GUARD_END(u"KOrvanRecordDlg::OnOpenHelpDlg")
}

void KOrvanRecordDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    // Drawn after the dialog itself, so the debug text lies on top of it.
    RenderDebugInfo(origin);
    K_GUARD_END(u"KOrvanRecordDlg::RenderWindow")
}

// Collects the debug text as rows whose index is their place on screen, so an empty row is a
// deliberate gap. The list ends after the first three rows when the current mission has no quest
// data.
KVector<KBasicString> KOrvanRecordDlg::DebugRows() {
    K_GUARD_BEGIN
    KVector<KBasicString> rows;
    // Writes to a fixed row and fills the rows before it with empty ones. Writing row 4 when rows
    // 0 to 2 exist leaves row 3 blank.
    auto put = [&rows](int32_t row, const KBasicString& text) {
        while (rows.Count() <= row) rows.PushBack(KBasicString());
        rows[row] = text;
    };
    auto num = [](int64_t v) { return MissionViews::Number(v); };
    auto percent = [](float v) {
        KBasicString text;
        text.sprintf(u"%.2f", double(v));
        return text;
    };
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CMissionManager* missions = CMissionManager::Exists() ? CMissionManager::Instance() : nullptr;
    // Without a player the current mission is taken as 0.
    const uint16_t now = player ? player.MissionState()->m_wCurrentQuestID : 0;
    put(0, u"(Debug)***MissionInfo***");
    put(1, KBasicString(u"(Debug)m_nMonsterMissionRandomKey=") + num(missions ? missions->m_nMonsterMissionKey : 0));
    put(2, KBasicString(u"(Debug)GetNowMissionID=") + num(now));
    const SQuestMsgData* quest = nullptr;
    if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestData(now, quest) != 0 || !quest)
        return rows;
    // The timer block moves down to make room: it starts at row 4 without mission attributes, at
    // 15 with them, and at 21 when guild data is shown too.
    int32_t timerRow = 4;
    const SMISSIONATTR* attr = nullptr;
    if (missions && CMissionManager::GetMissionAttrByID(int32_t(now), attr) == 0 && attr) {
        // The four lines of a list's bonus state, for the fixed and the
        // guild lists.
        // The fixed list leaves an empty row before its timer line.
        auto listRows = [&](int32_t first, int32_t gap, const SMissionDataExt& ext, const char16_t* failedName,
                            int32_t failed) {
            put(first, KBasicString(u"(Debug)BonusMissionID=") + num(ext.wBonusQuestID));
            put(first + 1, KBasicString(u"(Debug)CountBonusAccumulation=") + num(ext.byBonusCount));
            put(first + 2 + gap, KBasicString(failedName) + num(failed));
            put(first + 3 + gap, KBasicString(u"(Debug)SCount=") + num(ext.byBonusCount) + u" LCount=" +
                               num(ext.byBonusRounds) + u" End=" +
                               num(missions->CheckBonusMissionEnding(int32_t(ext.wBonusQuestID))));
        };
        put(4, u"(Debug)*****Now Mission*****");
        put(5, KBasicString(u"(Debug)SCountMax=") + num(attr->nValue4) + u" LCountMax=" + num(attr->nValue9));
        put(7, u"(Debug)*****Normal Mission*****");
        put(8, u"(Debug)*****Now Mission*****");
        // With a gap of 1 this fills rows 9, 10, 12 and 13 and leaves 11 empty.
        listRows(9, 1, player.MissionState()->m_FixMissionDataExt, u"(Debug)TimerMissionFailed=",
                 player.MissionState()->m_anTimerMissionFailed[0]);
        timerRow = 15;
        if (const SMissionDataExt* guild = player.GetUnfixMissionDataExt(0)) {
            put(15, u"(Debug)*****Guild Mission*****");
            // Without a gap the four lines take rows 16 to 19; row 20 stays empty before the timer
            // block at 21.
            listRows(16, 0, *guild, u"(Debug)GuildTimerMissionFailed=",
                     player.MissionState()->m_anTimerMissionFailed[1]);
            timerRow = 21;
        }
    }
    int32_t row = timerRow;
    // From here rows are numbered as they come, so a missing timer or bonus value leaves no gap.
    put(row++, u"(Debug)*****Timer Mission*****");
    if (quest->nTimerEnable) put(row++, KBasicString(u"(Debug)TimerMissionMaxMinute=") + num(quest->nTimerMaxMinute));
    if (quest->sBonus.bHasRewardPercent)
        put(row++, KBasicString(u"(Debug)CountBounsMax=") + num(quest->sBonus.nMaxCount) + u"CountBonusRewardPercent=" +
                       percent(quest->sBonus.fRewardPercent));
    if (quest->sBonus.bHasTimerRewardPercent)
        put(row++, KBasicString(u"(Debug)TimerBonusMaxMinute=") + num(quest->sBonus.nTimerMaxMinute) +
                       u"TimerBonusSeparate=" + num(quest->sBonus.nTimerParagraph) + u"TimerBonusRewardPercent=" +
                       percent(quest->sBonus.fTimerRewardPercent));
    if (missions && missions->IsMonsterCollectMission(int32_t(now))) put(row++, u"(Debug)is MonsterCollectMission");
    return rows;
    K_GUARD_END(u"KOrvanRecordDlg::DebugRows")
}

// Draws the debug rows beside the log, starting at its right edge. It does nothing unless debug
// output is on and a renderer exists.
void KOrvanRecordDlg::RenderDebugInfo(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn()) return;
    const int32_t x = origin.x + m_nX + m_nWidth;
    const int32_t y = origin.y + m_nY;
    const KColor colour{255, 130, 130, 140};  // 0x8C8282FF
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KVector<KBasicString> rows = DebugRows();
    // Rows are 18 units apart by index, so row 9 is drawn 162 below the top. Empty rows are not
    // drawn but keep their space.
    for (int32_t row = 0; row < rows.Count(); ++row)
        if (!rows[row].IsEmpty()) renderer->DrawText(x, y + row * 18, rows[row].c_str(), &colour, int32_t(2), 0, 14);
    K_GUARD_END(u"KOrvanRecordDlg::RenderDebugInfo")
}
