// KOrvanGuildSetupDlg and KOrvanGuildSetupDlg_CN: the guild setup window.
#include "guild/KOrvanGuildSetupDlg.h"

#include "base/OrvansDialogKinds_Guild.h"
#include "guild/GuildSetupSupport.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "guild/KGuildBattleHistoryPage.h"
#include "guild/KGuildMemberPage.h"
#include "guild/KGuildPresidentPage.h"
#include "guild/KGuildSetupPages.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "guild/KOrvanGuildInputItemDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"

// Runs the guild setup window: binds the layout's children to pages and switch buttons by role,
// shows one page at a time, and hands results from helper dialogs back to the page that wants
// them. A place table turns child order into roles, and the page, button and page index arrays
// share the role as their index. A click goes from a button number through ButtonRole to the page
// manager, then the buttons are refreshed. Dialog and popup results return through static
// forwarders that carry a purpose number into RouteCalculate or RoutePopup. BindChildren has to
// run first, since until then no role has a page or a button.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildSetupDlg, KDialogBase, 0)

const uint16_t KOrvanGuildSetupDlg::kKind = eDialog_GuildSetupDlg;
// The variant picked when FO_ENABLENEWGUILDSETUPUI is on. It adds the eLevUp page behind button 7
// and sends money, item and bonus offers there instead of to the information page; the remaining
// purposes fall through to the base class.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildSetupDlg_CN, KOrvanGuildSetupDlg, 0)

const uint16_t KOrvanGuildSetupDlg_CN::kKind = eDialog_GuildSetupDlg_CN;

using namespace social_wire;
using namespace guild_setup;

void KOrvanGuildSetupDlg::class_PropertiesSetup() {}
void KOrvanGuildSetupDlg_CN::class_PropertiesSetup() {}

namespace {

using ERole = KOrvanGuildSetupDlg::ERole;
using SPlace = KOrvanGuildSetupDlg::SChildPlace;

// Turns a compile-time purpose into a plain function pointer, because the callback signature
// carries only owner, data and size. The owner must be the KOrvanGuildSetupDlg pointer that was
// stored with the callback. The call goes through the base type, so RouteCalculate has to be
// virtual for the CN version to receive it.
template <int32_t Purpose>
void ForwardCalculate(void* owner, const void* data, int32_t size) {
    if (owner) static_cast<KOrvanGuildSetupDlg*>(owner)->RouteCalculate(Purpose, data, size);
}
template <int32_t Purpose>
void ForwardPopup(void* owner, const void* data, int32_t size) {
    if (owner) static_cast<KOrvanGuildSetupDlg*>(owner)->RoutePopup(Purpose, data, size);
}
// Indexed directly by purpose, so entry n must be ForwardPopup<n>. A new purpose needs an entry
// here, a wider range check in SetWinObjectCallback and a case in RoutePopup.
constexpr KDialogCallback kPopupForwards[13] = {
    ForwardPopup<0>, ForwardPopup<1>, ForwardPopup<2>, ForwardPopup<3>,  ForwardPopup<4>,
    ForwardPopup<5>, ForwardPopup<6>, ForwardPopup<7>, ForwardPopup<8>,  ForwardPopup<9>,
    ForwardPopup<10>, ForwardPopup<11>, ForwardPopup<12>};
// Same rule for the calculate purposes 0 to 4: the position in the table is the purpose, and
// SetCalculateCallback checks that range before indexing.
constexpr KDialogCallback kCalculateForwards[5] = {ForwardCalculate<0>, ForwardCalculate<1>, ForwardCalculate<2>,
                                                   ForwardCalculate<3>, ForwardCalculate<4>};

// Entry i describes child i of the layout, so the order here must follow the order of the layout's
// children. The last number is the switch button number and is read only for eButton entries. For
// example child 7 is the button of eInfo with number 1, and child 13 is the hit test window.
constexpr SPlace kBasePlaces[] = {
    {SPlace::ePage, KOrvanGuildSetupDlg::eInfo, 0},      {SPlace::ePage, KOrvanGuildSetupDlg::eMember, 0},
    {SPlace::ePage, KOrvanGuildSetupDlg::eCalendar, 0},  {SPlace::ePage, KOrvanGuildSetupDlg::ePresident, 0},
    {SPlace::ePage, KOrvanGuildSetupDlg::eBattle, 0},    {SPlace::ePage, KOrvanGuildSetupDlg::eSkill, 0},
    {SPlace::eKept, KOrvanGuildSetupDlg::eInfo, 0},      {SPlace::eButton, KOrvanGuildSetupDlg::eInfo, 1},
    {SPlace::eButton, KOrvanGuildSetupDlg::eMember, 2},  {SPlace::eButton, KOrvanGuildSetupDlg::eCalendar, 3},
    {SPlace::eButton, KOrvanGuildSetupDlg::ePresident, 4}, {SPlace::eButton, KOrvanGuildSetupDlg::eBattle, 5},
    {SPlace::eButton, KOrvanGuildSetupDlg::eSkill, 6},   {SPlace::eHitTest, KOrvanGuildSetupDlg::eInfo, 0},
};

// The eLevUp page sits at index 4, which pushes the later pages and all the buttons further down
// than in the base table. Its button is child 12 but has number 7, so numbers 1 to 6 keep the same
// meaning in both forms.
constexpr SPlace kNewPlaces[] = {
    {SPlace::ePage, KOrvanGuildSetupDlg::eInfo, 0},      {SPlace::ePage, KOrvanGuildSetupDlg::eMember, 0},
    {SPlace::ePage, KOrvanGuildSetupDlg::eCalendar, 0},  {SPlace::ePage, KOrvanGuildSetupDlg::ePresident, 0},
    {SPlace::ePage, KOrvanGuildSetupDlg::eLevUp, 0},     {SPlace::ePage, KOrvanGuildSetupDlg::eBattle, 0},
    {SPlace::ePage, KOrvanGuildSetupDlg::eSkill, 0},     {SPlace::eKept, KOrvanGuildSetupDlg::eInfo, 0},
    {SPlace::eButton, KOrvanGuildSetupDlg::eInfo, 1},    {SPlace::eButton, KOrvanGuildSetupDlg::eMember, 2},
    {SPlace::eButton, KOrvanGuildSetupDlg::eCalendar, 3}, {SPlace::eButton, KOrvanGuildSetupDlg::ePresident, 4},
    {SPlace::eButton, KOrvanGuildSetupDlg::eLevUp, 7},   {SPlace::eButton, KOrvanGuildSetupDlg::eBattle, 5},
    {SPlace::eButton, KOrvanGuildSetupDlg::eSkill, 6},   {SPlace::eHitTest, KOrvanGuildSetupDlg::eInfo, 0},
};

}  // namespace

// ---- finding it ---------------------------------------------------------------------------

KOrvanGuildSetupDlg* KOrvanGuildSetupDlg::FindInUse() {
    // Which class is looked up depends on the switch at the time of the call, not on which window
    // was opened earlier. Callers get a base pointer in both cases, and null while no window
    // manager exists.
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    KWindowManager* windows = KWindowManager::Instance();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI))
        return windows->FindDialog<KOrvanGuildSetupDlg_CN>(KOrvanGuildSetupDlg_CN::kKind);
    return windows->FindDialog<KOrvanGuildSetupDlg>(kKind);
    K_GUARD_END(u"KOrvanGuildSetupDlg::FindInUse")
}

// Narrows FindInUse to a window that is not hidden. Use this one when the work only matters while
// the player can see the window, and FindInUse when a hidden window has to be reached too.
KOrvanGuildSetupDlg* KOrvanGuildSetupDlg::FindShown() {
    K_GUARD_BEGIN
    KOrvanGuildSetupDlg* window = FindInUse();
    return window && !window->IsHidden() ? window : nullptr;
    K_GUARD_END(u"KOrvanGuildSetupDlg::FindShown")
}

// ---- binding ------------------------------------------------------------------------------

void KOrvanGuildSetupDlg::BindChildren(const SChildPlace* places, int32_t count, const char16_t* name) {
    K_GUARD_BEGIN
    const int32_t children = m_vecChild.Count();
    // A short layout is logged but not fatal: the loop stops at the smaller of the two counts, and
    // roles left without a child are skipped by the null checks elsewhere. Children beyond the
    // table are ignored.
    if (children < count)
        Log(LOG_WARNING, u"%s::InitWindow() the layout gives %d of %d children\n", name, children, count);
    for (int32_t i = 0; i < count && i < children; ++i) {
        KWindowBase* child = m_vecChild[i];
        const SChildPlace& place = places[i];
        switch (place.kind) {
        case SChildPlace::ePage: {
            // A child of another class is left out of both the role array and the page manager, so
            // the manager's indices can differ from child indices. That is why the index returned
            // by AddPage is kept for each role and used for every later ShowPage.
            auto* page = dynamic_cast<KPropertyPageBase*>(child);
            if (!page) {
                Log(LOG_ERROR, u"%s::InitWindow() child %d is not a page\n", name, i);
                break;
            }
            m_apPage[place.role] = page;
            m_awRolePage[place.role] = m_PageManager.AddPage(page);
            // Only the page the manager shows is visible; hidden quietly, so
            // that loading the layout sends nothing.
            page->m_bHidden = 1;
            break;
        }
        case SChildPlace::eButton: {
            KButtonBase* button = AsButton(child);
            m_apRoleButton[place.role] = button;
            const int32_t number = place.button;
            // The handler captures the button number by value and goes through the numbered
            // operations rather than calling OnSwitchPage directly, so that the guard text names
            // the operation that was clicked.
            if (button)
                button->m_pfnClickHandler = [this, number](const KPoint&, const KPoint&, int32_t) {
                    switch (number) {
                    case 1: OnSwitchPage1(); break;
                    case 2: OnSwitchPage2(); break;
                    case 3: OnSwitchPage3(); break;
                    case 4: OnSwitchPage4(); break;
                    case 5: OnSwitchPage5(); break;
                    case 6: OnSwitchPage6(); break;
                    case 7: OnSwitchPage7(); break;
                    default: break;
                    }
                };
            break;
        }
        case SChildPlace::eKept: m_pKeptChild = child; break;
        case SChildPlace::eHitTest: m_pHitTestWindow = child; break;
        }
    }
    K_GUARD_END(u"KOrvanGuildSetupDlg::BindChildren")
}

void KOrvanGuildSetupDlg::InitWindow() {
    K_GUARD_BEGIN
    BindChildren(kBasePlaces, int32_t(std::size(kBasePlaces)), u"KOrvanGuildSetupDlg");
    // The information page shows the level descriptions in the president
    // page's description panel.
    if (KGuildInfoPage* info = InfoPage())
        if (KGuildPresidentPage* president = PresidentPage()) info->SetOpenFunctionData(president->m_pDescriptionText);
    // The window starts hidden once its children are bound; the information page is chosen later,
    // in OnShowWindow.
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanGuildSetupDlg::InitWindow")
}

// Binds with the longer table, and leaves out the base form's link between the information page
// and the president page's description panel. Level data is loaded through the eLevUp page here,
// as UpdateGuildData shows.
void KOrvanGuildSetupDlg_CN::InitWindow() {
    K_GUARD_BEGIN
    BindChildren(kNewPlaces, int32_t(std::size(kNewPlaces)), u"KOrvanGuildSetupDlg_CN");
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanGuildSetupDlg_CN::InitWindow")
}

// Maps a button number, counted from 1, to its role: button 5 gives kRoles[4], which is eBattle.
// Numbers outside 1 to 6 give eRoles, which is the end marker and must not be used as an array
// index.
KOrvanGuildSetupDlg::ERole KOrvanGuildSetupDlg::ButtonRole(int32_t button) const {
    K_GUARD_BEGIN
    static constexpr ERole kRoles[6] = {eInfo, eMember, eCalendar, ePresident, eBattle, eSkill};
    return button >= 1 && button <= 6 ? kRoles[button - 1] : eRoles;
    K_GUARD_END(u"KOrvanGuildSetupDlg::ButtonRole")
}

// Extends the base mapping by button 7, which gives eLevUp. The accepted range has to agree with
// ButtonCount, because OnSwitchPage checks only the count before it indexes with the returned
// role.
KOrvanGuildSetupDlg::ERole KOrvanGuildSetupDlg_CN::ButtonRole(int32_t button) const {
    K_GUARD_BEGIN
    static constexpr ERole kRoles[7] = {eInfo, eMember, eCalendar, ePresident, eBattle, eSkill, eLevUp};
    return button >= 1 && button <= 7 ? kRoles[button - 1] : eRoles;
    K_GUARD_END(u"KOrvanGuildSetupDlg_CN::ButtonRole")
}

// The pages as their classes (null where the layout put another class).
KGuildInfoPage* KOrvanGuildSetupDlg::InfoPage() const { K_GUARD_BEGIN return dynamic_cast<KGuildInfoPage*>(m_apPage[eInfo]);  K_GUARD_END(u"KOrvanGuildSetupDlg::InfoPage") }
// Like the other page getters, this yields null both when the role has no page and when the page
// is of another class, since dynamic_cast passes null through. Callers therefore test the result
// each time.
KGuildMemberPage* KOrvanGuildSetupDlg::MemberPage() const { K_GUARD_BEGIN return dynamic_cast<KGuildMemberPage*>(m_apPage[eMember]);  K_GUARD_END(u"KOrvanGuildSetupDlg::MemberPage") }
KGuildCalendarPage* KOrvanGuildSetupDlg::CalendarPage() const {
    K_GUARD_BEGIN
    return dynamic_cast<KGuildCalendarPage*>(m_apPage[eCalendar]);
    K_GUARD_END(u"KOrvanGuildSetupDlg::CalendarPage")
}
KGuildPresidentPage* KOrvanGuildSetupDlg::PresidentPage() const {
    K_GUARD_BEGIN
    return dynamic_cast<KGuildPresidentPage*>(m_apPage[ePresident]);
    K_GUARD_END(u"KOrvanGuildSetupDlg::PresidentPage")
}
KGuildBattleHistoryPage* KOrvanGuildSetupDlg::BattleHistoryPage() const {
    K_GUARD_BEGIN
    return dynamic_cast<KGuildBattleHistoryPage*>(m_apPage[eBattle]);
    K_GUARD_END(u"KOrvanGuildSetupDlg::BattleHistoryPage")
}
KGuildSkillPage* KOrvanGuildSetupDlg::SkillPage() const { K_GUARD_BEGIN return dynamic_cast<KGuildSkillPage*>(m_apPage[eSkill]);  K_GUARD_END(u"KOrvanGuildSetupDlg::SkillPage") }
// kBasePlaces has no eLevUp entry, so binding the base form never fills this slot; only the CN
// table does.
KGuildLevUpPage_CN* KOrvanGuildSetupDlg::LevUpPage() const {
    K_GUARD_BEGIN
    return dynamic_cast<KGuildLevUpPage_CN*>(m_apPage[eLevUp]);
    K_GUARD_END(u"KOrvanGuildSetupDlg::LevUpPage")
}

// ---- switches -----------------------------------------------------------------------------

void KOrvanGuildSetupDlg::RefreshSwitchBtnState() {
    // Rebuilds every switch button from scratch: all states go to 0, visibility is set from guild
    // data and system switches, and then the button of the current page gets state 1. It reads the
    // manager's current index, so it must run after ShowPage, not before.
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apRoleButton) SetButtonState(button, 0);
    auto show = [](KButtonBase* button, bool shown) {
        if (button) button->ShowWindow(shown ? eShow_Display : eShow_Hide, 0);
    };
    CGuildManager* guild = Guild();
    // Only rank 0 sees the president button. Without a guild manager both this button and the
    // calendar button are hidden.
    show(m_apRoleButton[ePresident], guild && guild->GetMainPlayerRank() == 0);
    // The calendar needs a guild level of at least 2: level 1 hides its button, level 2 shows it.
    show(m_apRoleButton[eCalendar], guild && guild->GetGuildLev() > 1);
    // This condition can only hide the member button. With a switch value of 2 or more the
    // button's visibility is left as it was, unlike the other four, which are set either way.
    if (CSysFunctionManager::SwitchValue(FO_MAXGUILDLEV) < 2) show(m_apRoleButton[eMember], false);
    show(m_apRoleButton[eBattle], CSysFunctionManager::SwitchValue(FO_ENABLEACTIVITY) != 0);
    show(m_apRoleButton[eSkill], CSysFunctionManager::SwitchValue(FO_ENABLEGUILDSKILL) != 0);
    // The manager counts pages in the order they were added, while the arrays are indexed by role,
    // so the current role is found by comparing stored indices. The page pointer is tested first
    // because the stored index means nothing for a role without a page.
    const uint16_t current = m_PageManager.m_wCurrentIndex;
    for (int32_t role = 0; role < eRoles; ++role)
        if (m_apPage[role] && m_awRolePage[role] == current) {
            SetButtonState(m_apRoleButton[role], 1);
            return;
        }
    // Only a layout short of pages gets here (its first page is missing).
    // The line names the form's source place; the game goes on.
    if (current != KPropertyPageManager::kNoPage) {
        const bool renewed = ButtonCount() == 7;
        Log(LOG_ERROR, u"(%s:%d) %s\n", renewed ? u"src\\KOrvanGuildSetupDlg_CN" : u"src\\KOrvanGuildSetupDlg",
            renewed ? 288 : 268, u"Fatal Error!!");
    }
    K_GUARD_END(u"KOrvanGuildSetupDlg::RefreshSwitchBtnState")
}

// The common path for clicks and for ShowRole. The range check comes first, since an unknown
// number would make ButtonRole return eRoles and index past the real roles. A role without a page
// leaves the shown page alone, but the buttons are still refreshed.
void KOrvanGuildSetupDlg::OnSwitchPage(int32_t button) {
    K_GUARD_BEGIN
    if (button < 1 || button > ButtonCount()) return;
    const ERole role = ButtonRole(button);
    KButtonBase* switchButton = m_apRoleButton[role];
    // A button in state 2 ignores the switch completely, including the refresh and the battle
    // request. RefreshSwitchBtnState itself sets only states 0 and 1, so picking the current page
    // again is not stopped here.
    if (switchButton && switchButton->m_nButtonState == 2) return;
    if (m_apPage[role]) m_PageManager.ShowPage(m_awRolePage[role], 1);
    RefreshSwitchBtnState();
    // The history is requested on each switch to the battle page, after the page is already up.
    // The send result is not used, so a failed request leaves the page shown.
    if (role == eBattle) SendBattleHistoryRequest();
    K_GUARD_END(u"KOrvanGuildSetupDlg::OnSwitchPage")
}

// The numbered switch operations, each under its own name (and its form's).
#define GUILD_SETUP_SWITCH(N)                                                                                  \
    void KOrvanGuildSetupDlg::OnSwitchPage##N() {                                                             \
        K_GUARD_BEGIN                                                                                          \
        OnSwitchPage(N);                                                                                       \
        K_GUARD_END(ButtonCount() == 7 ? u"KOrvanGuildSetupDlg_CN::OnSwitchPage" #N                         \
                                       : u"KOrvanGuildSetupDlg::OnSwitchPage" #N)                            \
    }
// Every number gets an operation on the shared base class, including 7. On a form with fewer
// buttons, OnSwitchPage(7) returns at its range check and changes nothing.
GUILD_SETUP_SWITCH(1)
GUILD_SETUP_SWITCH(2)
GUILD_SETUP_SWITCH(3)
GUILD_SETUP_SWITCH(4)
GUILD_SETUP_SWITCH(5)
GUILD_SETUP_SWITCH(6)
GUILD_SETUP_SWITCH(7)
#undef GUILD_SETUP_SWITCH

void KOrvanGuildSetupDlg::ShowRole(ERole role) {
    K_GUARD_BEGIN
    for (int32_t button = 1; button <= ButtonCount(); ++button)
        if (ButtonRole(button) == role) {
            OnSwitchPage(button);
            return;
        }
    K_GUARD_END(u"KOrvanGuildSetupDlg::ShowRole")
}

int KOrvanGuildSetupDlg::SendBattleHistoryRequest() {
    K_GUARD_BEGIN
    CMessageWriter m;
    // The message is the header followed by a zero-filled field. A negative send result becomes -1
    // and anything else 0, so callers see only failure or success.
    WriteProtoHeader(m, 2, 26, uint8_t(kHistoryRequestSub));
    m.WriteZeros(4);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KOrvanGuildSetupDlg::SendBattleHistoryRequest")
}

// ---- showing, drawing ---------------------------------------------------------------------

int KOrvanGuildSetupDlg::OnShowWindow(int32_t shown) {
    // Opening always returns to the information page, whatever page was up before, and then
    // refreshes the buttons to match. Closing hides all pages and tells the game UI with the
    // opposite event value. The base result is taken first and returned unchanged in both cases.
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (shown) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
        // Function flag 26 decides for both tips: once it is set, neither 26 nor 27 is popped.
        // Without a main player or a tip dialog the step is skipped.
        if (main && tips && !main.GetGameFunctionFlag(0, 26)) {
            tips->PopTip(26, 0xFE01, StringText(14138), 0);
            tips->PopTip(27, 0xFE02, StringText(14140), 0);
        }
        if (m_apPage[eInfo]) m_PageManager.ShowPage(m_awRolePage[eInfo], 1);
        RefreshSwitchBtnState();
        KWindowManager::NotifyGameUIEvent(0);
        SGuardKeyWindowHooks::UpdateUI();
    } else {
        m_PageManager.HideAllPage();
        KWindowManager::NotifyGameUIEvent(1);
        if (windows) {
            // If the guard key dialog is still open when this window closes, it is shown again
            // with focus, so that keyboard input goes to it.
            KDialogBase* guard = windows->GetDialog(kGuardKeyKind);
            if (guard && !guard->IsHidden()) windows->ShowDialog(eShow_Display | eShow_Focus, kGuardKeyKind, 0);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanGuildSetupDlg::OnShowWindow")
}

void KOrvanGuildSetupDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanGuildSetupDlg::OnCancel") }

void KOrvanGuildSetupDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pBackgroundTexture && !m_pBackgroundTexture->IsDestroyed()) m_pBackgroundTexture->Destroy();
    m_pBackgroundTexture = nullptr;
    m_bBackgroundDrawn = 0;
    // These are plain pointers to child windows, so they are cleared before the base class tears
    // the dialog down. Anything that calls a page getter from then on finds null. The stored page
    // indices need no reset, because they are read only where the page pointer is set.
    for (KWindowBase*& page : m_apPage) page = nullptr;
    for (KButtonBase*& button : m_apRoleButton) button = nullptr;
    m_pKeptChild = m_pHitTestWindow = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuildSetupDlg::Destroy")
}

// Creates the background texture on first use and draws into it once. Later calls return early,
// unless the texture handle has become -1, in which case the contents are gone and the picture is
// drawn again.
void KOrvanGuildSetupDlg::DrawBackgroundTexture() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_pBackgroundTexture) {
        m_pBackgroundTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (!m_pBackgroundTexture) return;
        // A texture needs a positive size, so a window with no width or height yet gets 1 instead
        // of 0.
        m_pBackgroundTexture->Initial(m_nWidth > 0 ? m_nWidth : 1, m_nHeight > 0 ? m_nHeight : 1);
        m_pBackgroundTexture->m_nAlphaRef = 0;
        m_pBackgroundTexture->m_nBlendingType = 1;
        m_bBackgroundDrawn = 0;
    }
    if (m_bBackgroundDrawn && m_pBackgroundTexture->m_nTextureHandle != -1) return;
    // Everything up to RestoreRenderTarget draws into the texture instead of the screen. The two
    // calls must stay paired with no return between them, or later drawing would land in this
    // texture.
    m_pBackgroundTexture->SetRenderTarget(0, 0);
    const KColor transparent{0, 0, 0, 0};
    if (renderer) renderer->Clear(g_pActiveWindowRecord, 0, 1, 0, &transparent, 1.0f);
    // The window's own picture at (0, 0) of the texture, unscaled, in white.
    // The window-level drawing is named: the dialog's override would lay its
    // once-rendered back picture instead, which a cached dialog only makes
    // in StartCache, after this texture is first built.
    KColor white{255, 255, 255, 255};
    KWindowBase::DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &white, 1, -1, 1);
    m_pBackgroundTexture->RestoreRenderTarget(0, 0);
    m_bBackgroundDrawn = 1;
    K_GUARD_END(u"KOrvanGuildSetupDlg::DrawBackgroundTexture")
}

void KOrvanGuildSetupDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        // The pages go first among the children, so that the switches and
        // the frame lie over them; the cache then holds the children alone.
        m_PageManager.RenderButtomProcess(this);
        // The background switches and restores its own render target, so it is finished before
        // StartCache begins the window's cache.
        DrawBackgroundTexture();
        StartCache();
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    KRenderInterface* renderer = g_KRenderInterface;
    // The flag is tested again because the block above may just have filled the cache. The
    // background is drawn before the cache so that the cached children lie over it.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        // Both textures were drawn over transparent black: they hold
        // premultiplied colour and are drawn so.
        const KColor white{255, 255, 255, 255};
        if (m_pBackgroundTexture)
            renderer->DrawTile(static_cast<KTexture*>(m_pBackgroundTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                               float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    // The children over them; the window's own texts are in the cache.
    RenderChilds(abs, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanGuildSetupDlg::RenderWindow")
}

void KOrvanGuildSetupDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanGuildSetupDlg::TickWindow")
}

int KOrvanGuildSetupDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    // The hit test child can stretch the clickable area beyond the dialog's own area. Its position
    // is relative to this window, so the origin is moved first: with ox 100 and m_nX 20 the child
    // is tested from 120. A hidden child adds nothing.
    if (m_pHitTestWindow && !m_pHitTestWindow->IsHidden() &&
        m_pHitTestWindow->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py))
        return 1;
    return 0;
    K_GUARD_END(u"KOrvanGuildSetupDlg::MouseCursorInWindow")
}

// ---- reloading ----------------------------------------------------------------------------

void KOrvanGuildSetupDlg::UpdateGuildData() {
    // Level data is loaded first because it writes the president page's description text, and the
    // scroll is reset only after that text is in place. The pages then refresh themselves, and a
    // missing page is skipped without stopping the others.
    K_GUARD_BEGIN
    if (KGuildInfoPage* info = InfoPage()) info->LoadGuildLevData();
    // The level panel has just filled the president page's description.
    if (KGuildPresidentPage* president = PresidentPage()) president->ResetDescriptionScroll();
    if (KGuildPresidentPage* president = PresidentPage()) president->UpdateSetupData();
    if (KGuildInfoPage* info = InfoPage()) info->UpdateSetupData();
    if (KGuildMemberPage* members = MemberPage()) members->UpdateMemberData();
    K_GUARD_END(u"KOrvanGuildSetupDlg::UpdateGuildData")
}

void KOrvanGuildSetupDlg_CN::UpdateGuildData() {
    // Level data comes from the eLevUp page in this form. It is loaded before any page updates,
    // and that page's own update runs last.
    K_GUARD_BEGIN
    if (KGuildLevUpPage_CN* levUp = LevUpPage()) levUp->LoadGuildLevData();
    if (KGuildPresidentPage* president = PresidentPage()) president->UpdateSetupData();
    if (KGuildInfoPage* info = InfoPage()) info->UpdateSetupData();
    if (KGuildMemberPage* members = MemberPage()) members->UpdateMemberData();
    if (KGuildLevUpPage_CN* levUp = LevUpPage()) levUp->UpdateSetupData();
    K_GUARD_END(u"KOrvanGuildSetupDlg_CN::UpdateGuildData")
}

// ---- routing ------------------------------------------------------------------------------

void KOrvanGuildSetupDlg::SetCalculateCallback(int32_t purpose) {
    // Points the helper dialog's callback at this window. Call it once the helper dialog can be
    // found, since nothing is stored for later if it is missing. Purpose 1 uses the item input
    // dialog and the others share the calculate dialog, where each new call replaces the callback
    // set before it.
    K_GUARD_BEGIN
    if (purpose < 0 || purpose > 4 || !KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    KDialogBase* target = nullptr;
    if (purpose == 1)
        target = windows->FindDialog<KOrvanGuildInputItemDlg>(KOrvanGuildInputItemDlg::kKind);
    else
        target = windows->FindDialog<KOrvanCalculateDlg>(KOrvanCalculateDlg::kKind);
    if (!target) return;
    target->m_pCallbackOwner = this;
    target->m_pfnCallback = kCalculateForwards[purpose];
    K_GUARD_END(u"KOrvanGuildSetupDlg::SetCalculateCallback")
}

void KOrvanGuildSetupDlg::SetWinObjectCallback(int32_t purpose, KWindowBase* field) {
    K_GUARD_BEGIN
    if (purpose < 0 || purpose > 12 || !field) return;
    // Purposes 2, 3 and 12 belong to rich text editors and the rest to plain edits. This list must
    // match the class of the fields passed in: a field of the other class fails the cast and gets
    // no callback.
    const bool rich = purpose == 2 || purpose == 3 || purpose == 12;
    if (rich) {
        if (auto* editor = dynamic_cast<KOrvanPopupRichEditor*>(field)) editor->SetPopupCallBack(this, kPopupForwards[purpose]);
    } else if (auto* edit = dynamic_cast<KOrvanPopupEdit*>(field)) {
        edit->SetPopupCallBack(this, kPopupForwards[purpose]);
    }
    K_GUARD_END(u"KOrvanGuildSetupDlg::SetWinObjectCallback")
}

// Purposes 0 to 2 are offers for the information page, and 3 and 4 are draw settings for the
// president page. The data is passed on untouched, so the receiving page has to check its size. If
// the page is missing the result is dropped.
void KOrvanGuildSetupDlg::RouteCalculate(int32_t purpose, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KGuildInfoPage* info = InfoPage();
    KGuildPresidentPage* president = PresidentPage();
    switch (purpose) {
    case 0: if (info) info->OnMoneyOffer(data, size); break;
    case 1: if (info) info->OnItemOffer(data, size); break;
    case 2: if (info) info->OnBonusOffer(data, size); break;
    case 3: if (president) president->OnSetDrawMoneyCount(data, size); break;
    case 4: if (president) president->OnSetDrawItemNum(data, size); break;
    default: break;
    }
    K_GUARD_END(u"KOrvanGuildSetupDlg::RouteCalculate")
}

// Takes over only the three offers. Purposes 3 and 4 reach the president page through the base
// version, so a change there affects both forms.
void KOrvanGuildSetupDlg_CN::RouteCalculate(int32_t purpose, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KGuildLevUpPage_CN* levUp = LevUpPage();
    switch (purpose) {
    case 0: if (levUp) levUp->OnMoneyOffer(data, size); break;
    case 1: if (levUp) levUp->OnItemOffer(data, size); break;
    case 2: if (levUp) levUp->OnBonusOffer(data, size); break;
    default: KOrvanGuildSetupDlg::RouteCalculate(purpose, data, size); break;
    }
    K_GUARD_END(u"KOrvanGuildSetupDlg_CN::RouteCalculate")
}

// Hands an edited text to the page that owns the field. Rank names are offset by 3, so purpose 4
// is rank name 1 and purpose 9 is rank name 6. The numbers must stay in step with those given to
// SetWinObjectCallback.
void KOrvanGuildSetupDlg::RoutePopup(int32_t purpose, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KGuildInfoPage* info = InfoPage();
    KGuildPresidentPage* president = PresidentPage();
    KGuildCalendarPage* calendar = CalendarPage();
    switch (purpose) {
    case 4: if (president) president->UpdateEditGuildRankName1(data, size); break;
    case 5: if (president) president->UpdateEditGuildRankName2(data, size); break;
    case 6: if (president) president->UpdateEditGuildRankName3(data, size); break;
    case 7: if (president) president->UpdateEditGuildRankName4(data, size); break;
    case 8: if (president) president->UpdateEditGuildRankName5(data, size); break;
    case 9: if (president) president->UpdateEditGuildRankName6(data, size); break;
    case 0: if (info) info->UpdateEditAdviseMsg(data, size); break;
    case 1: if (info) info->UpdateEditMemberComment(data, size); break;
    case 2: if (info) info->UpdateGuildEditBoard(data, size); break;
    case 3: if (president) president->UpdateEditGuildBoard(data, size); break;
    case 10: if (calendar) calendar->UpdateEditGuildActivityName(data, size); break;
    case 11: if (calendar) calendar->UpdateEditGuildActivityPlace(data, size); break;
    case 12: if (calendar) calendar->UpdateEditGuildActivityComment(data, size); break;
    default: break;
    }
    K_GUARD_END(u"KOrvanGuildSetupDlg::RoutePopup")
}
