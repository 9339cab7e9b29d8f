/*
 * Runs the skill tree window: it binds the layout's children, switches between the tree,
 * extra-skill and husband-and-wife pages, and sends the talent points added on the tree to the
 * server. InitWindow binds and sizes everything; a normal showing then goes through OnShowWindow
 * to RefreshInfo, which copies the player's learned levels into the tree and ends in
 * ResetAddPoint. m_wRemainPoint holds the points the player owns and m_wNowRemainPoint those left
 * after unsubmitted additions; when they differ, submit and reset are enabled. The same window
 * also has a point-reduction mode, flagged by m_bPointReduction, where submit sends one chosen
 * talent key instead. Hiding the window ends that mode, so code that leaves it must go through a
 * hide.
 */
#include "skills/KOrvanSkillTreeDlg.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "audio/SystemSoundManager.h"
#include "base/MarriageHooks.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "base/SkillItemHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/KSkillTreePage.h"
#include "skills/SkillManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/MinimapHooks.h"
#include "base/OrvansDialogKinds_Maps.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSkillTreeDlg, KDialogBase, 0)

const uint16_t KOrvanSkillTreeDlg::kKind = eDialog_SkillTreeDlg;

// One effect spawned over a skill cell at submit. The offsets run from the dialog's top left
// corner to the effect's screen point, so OnMoved can put the effect back over its cell when the
// dialog moves. m_vecAddPointEffect owns these records through raw pointers; FreeAddPointEffects
// and OnMoved delete them.
struct KOrvanSkillTreeDlg::SAddPointEffect {
    // Held as a handle and not as a bare actor pointer, because the emitter can end before this
    // record does; GetEmitterActor then gives null.
    SEmitterInfo emitter;
    int32_t nOffsetX = 0;
    int32_t nOffsetY = 0;
};

namespace skilltreedlg {

// Gives an empty text when there is no window manager, so callers can use the result without a
// test.
KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Accepts null because InitWindow leaves a button null when the layout lacks it or gives another
// class at its index.
void SetButtonState(KButtonBase* button, int32_t state) {
    if (button) button->ForceButtonState(state);
}

}  // namespace skilltreedlg

KOrvanSkillTreeDlg::KOrvanSkillTreeDlg() {
    K_GUARD_BEGIN
    m_bCanMove = 1;
    K_GUARD_END(u"KOrvanSkillTreeDlg::KOrvanSkillTreeDlg")
}

void KOrvanSkillTreeDlg::class_PropertiesSetup() {}

// Looks the dialog up by kind on every call and keeps no pointer of its own. The result is null
// before the window manager exists, so callers must test it.
KOrvanSkillTreeDlg* KOrvanSkillTreeDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSkillTreeDlg>(kKind);
    K_GUARD_END(u"KOrvanSkillTreeDlg::Find")
}

// Destroys the emitters as well as their records. Emptying the vector afterwards drops the
// dangling pointers, so a second call, such as a hide followed by Destroy, finds nothing to free.
void KOrvanSkillTreeDlg::FreeAddPointEffects() {
    K_GUARD_BEGIN
    for (SAddPointEffect* effect : m_vecAddPointEffect) {
        effect->emitter.DestroyEmitter(true);
        delete effect;
    }
    m_vecAddPointEffect.Resize(0);
    K_GUARD_END(u"KOrvanSkillTreeDlg::FreeAddPointEffects")
}

// Takes offsets from the dialog's position, not screen coordinates. A null emitter adds no record.
void KOrvanSkillTreeDlg::TrackAddPointEffect(KEmitterActor* emitter, int32_t offsetX, int32_t offsetY) {
    K_GUARD_BEGIN
    if (!emitter) return;
    auto* effect = new SAddPointEffect;
    effect->emitter = SEmitterInfo(emitter);
    effect->nOffsetX = offsetX;
    effect->nOffsetY = offsetY;
    m_vecAddPointEffect.PushBack(effect);
    K_GUARD_END(u"KOrvanSkillTreeDlg::TrackAddPointEffect")
}

// The effects go first: they belong to this class and are not child windows, so the base class
// cannot release them.
void KOrvanSkillTreeDlg::Destroy() {
    K_GUARD_BEGIN
    FreeAddPointEffects();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanSkillTreeDlg::Destroy")
}

void KOrvanSkillTreeDlg::ShowChild(KWindowBase* child, bool shown) {
    K_GUARD_BEGIN
    if (child) child->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSkillTreeDlg::ShowChild")
}

// Binds children by their index in the layout, so the order of the layout is a contract with the
// numbers below. Inserting a child in the middle shifts every later binding; the class check
// catches that only where the new neighbour is of a different class.
void KOrvanSkillTreeDlg::InitWindow() {
    K_GUARD_BEGIN
    m_nBoundChildren = std::min<int32_t>(m_vecChild.Count(), kChildren);
    if (m_vecChild.Count() < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanSkillTreeDlg::InitWindow() the layout gives %d of %d children\n",
                                            int32_t(m_vecChild.Count()), kChildren);
    // An index past the end of a short layout gives null rather than reading outside the vector.
    // This is why the rest of the class tests its child pointers before use.
    auto child = [&](int32_t i) -> KWindowBase* { return i < m_nBoundChildren ? m_vecChild[i] : nullptr; };
    // Checks the runtime class before the static_cast, whose target type is taken from the member
    // being filled. A child of the wrong class leaves the member null and is logged; a missing
    // child leaves it null without a line of its own, since the count was reported above.
    auto as = [&](int32_t i, auto*& out, const KRuntimeClass* cls) {
        KWindowBase* w = child(i);
        using T = std::remove_reference_t<decltype(*out)>;
        out = w && w->IsKindOf(cls) ? static_cast<T*>(w) : nullptr;
        if (w && !out)
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"KOrvanSkillTreeDlg::InitWindow() child %d is of another class\n", i);
    };
    m_pTitleBackPic = child(0);
    m_pBodyBackPic = child(1);
    m_pTreeBackPic = child(2);
    as(3, m_pCloseBtn, KRUNTIME_CLASS(KButtonBase));
    as(4, m_pSubmitBtn, KRUNTIME_CLASS(KButtonBase));
    as(5, m_pResetBtn, KRUNTIME_CLASS(KButtonBase));
    as(6, m_pSkillLvSelector, KRUNTIME_CLASS(KSkillLvSelector));
    as(7, m_pSkillTreeTab, KRUNTIME_CLASS(KButtonBase));
    as(8, m_pExtraSkillTab, KRUNTIME_CLASS(KButtonBase));
    as(9, m_pHusbandWifeTab, KRUNTIME_CLASS(KButtonBase));
    as(10, m_pSkillTreePage, KRUNTIME_CLASS(KSkillTreePage));
    as(11, m_pExtraSkillPage, KRUNTIME_CLASS(KExtraSkillPage));
    as(12, m_pHusbandWifeSkillPage, KRUNTIME_CLASS(KHusbandWifeSkillPage));
    m_pShadePic = child(13);
    for (int32_t i = 0; i < 4; ++i) m_pIconHighlight[i] = child(14 + i);
    m_pRemainPointPic = child(18);
    m_pExtraSkillTitle = child(19);
    m_pExNormalSkillTitle = child(20);
    m_pMarryFamiliarLabel = child(21);
    m_pHelpBtn = child(22);
    // The pages have to be with the manager before ShowPage asks for one by its index further
    // down.
    if (m_pSkillTreePage) m_PageManager.AddPage(m_pSkillTreePage);
    if (m_pExtraSkillPage) m_PageManager.AddPage(m_pExtraSkillPage);
    if (m_pHusbandWifeSkillPage) m_PageManager.AddPage(m_pHusbandWifeSkillPage);
    if (m_pShadePic) m_pShadePic->m_bHidden = 1;  // drawn by the dialog itself
    // The handlers capture this, so they may run only while the dialog lives. A click on a tab or
    // on help arrives through them and not through OnCommand.
    if (m_pSkillTreeTab)
        m_pSkillTreeTab->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSwitchSkillTreePage(); };
    if (m_pExtraSkillTab)
        m_pExtraSkillTab->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSwitchExtraSkillPage(); };
    if (m_pHusbandWifeTab)
        m_pHusbandWifeTab->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            OnSwitchHusbandWifeSkill();
        };
    if (m_pHelpBtn) {
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        const int32_t open = KSystemConfig::Instance()->m_nOpenVersion;
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
    }
    // Built before the first page is shown, so the tree page already has its cells and the window
    // its final size.
    ConstructTree();
    if (m_pSkillTreePage) m_PageManager.ShowPage(m_pSkillTreePage->m_wPageIndex, 1);
    // The test matters: RefreshSwitchBtnState raises a fatal assert when no page is current, as
    // happens if the layout gave no tree page.
    if (m_PageManager.GetCurrentPage()) RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSkillTreeDlg::InitWindow")
}

// Logs once per built tree, so repeated calls do not flood the log. ConstructTree clears the flag,
// and a rebuild can report again.
void KOrvanSkillTreeDlg::NoteUnknownCareerLine() {
    K_GUARD_BEGIN
    if (m_bCareerLineLogged) return;
    m_bCareerLineLogged = true;
    // The log shows -1 when there is no player, which keeps that case apart from career 0.
    const int32_t career = KPlayerFace::MainPlayer() ? int32_t(KPlayerFace::MainPlayer().GetCareer() & 0xFF) : -1;
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                        u"KOrvanSkillTreeDlg: career %d has no career record: no talent can be raised\n",
                                        career);
    K_GUARD_END(u"KOrvanSkillTreeDlg::NoteUnknownCareerLine")
}

// Builds the tree for the player's career, then derives the window's size and the children's
// places from the tree page. The order is fixed: the page's width and height are read after
// Construct, and the two other pages are constructed from the finished tree page.
void KOrvanSkillTreeDlg::ConstructTree() {
    K_GUARD_BEGIN
    m_bCareerLineLogged = false;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (m_pSkillTreePage) {
        // Only the low byte of the career picks the tree. Without a player, career 0 is used.
        const uint16_t career = player ? uint16_t(player.GetCareer() & 0xFF) : 0;
        m_pSkillTreePage->Construct(career);
        // A player whose career has no tree sees an empty page (so does the
        // window built before any player exists, which says nothing).
        if (!m_pSkillTreePage->m_pTreeData && player)
            CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanSkillTreeDlg::ConstructTree() career %d has no skill tree\n",
                                                int32_t(career));
        m_pSkillTreePage->ConstructRequest();
    }
    const int32_t pageW = m_pSkillTreePage ? m_pSkillTreePage->m_nWidth : 0;
    const int32_t pageH = m_pSkillTreePage ? m_pSkillTreePage->m_nHeight : 0;
    // A page of 400 by 500 gives a window of 456 by 682. Submit then lands at (133, 636) and reset
    // at (243, 636): one is measured from the page and the other from the window's bottom, yet
    // both share a row because 500 + 136 equals 682 - 46. Change the 182 and the two offsets
    // together.
    m_nWidth = pageW + 56;
    m_nHeight = pageH + 182;
    if (m_pSubmitBtn) m_pSubmitBtn->SetRelativePos(m_nWidth / 2 - 95, pageH + 136);
    if (m_pResetBtn) m_pResetBtn->SetRelativePos(m_nWidth / 2 + 15, m_nHeight - 46);
    if (m_pCloseBtn) m_pCloseBtn->SetRelativePos(m_nWidth - 32, m_pCloseBtn->m_nY);
    // Has to follow the close button's move, since it reads that button's new x and stands 16 to
    // its left. In a window 456 wide, close is at 424 and help at 408; without a close button the
    // same 424 is assumed.
    if (m_pHelpBtn) m_pHelpBtn->SetRelativePos((m_pCloseBtn ? m_pCloseBtn->m_nX : m_nWidth - 32) - 16, m_pHelpBtn->m_nY);
    if (m_pTitleBackPic) m_pTitleBackPic->m_nWidth = m_nWidth - 20;
    if (m_pBodyBackPic) {
        m_pBodyBackPic->m_nWidth = m_nWidth - 62;
        m_pBodyBackPic->m_nHeight = m_nHeight - 110;
    }
    if (m_pTreeBackPic) m_pTreeBackPic->m_nWidth = m_nWidth - 74;
    if (m_pRemainPointPic) m_pRemainPointPic->SetRelativePos(m_nWidth - 66, m_pRemainPointPic->m_nY);
    // The size may have changed, so pictures kept from the old size are dropped before a redraw is
    // asked for.
    ReleaseCache();
    ReleaseBackPicture();
    OnDirtyNotify();
    // Both pages take the tree page as their source, so they must not be constructed before it.
    if (m_pExtraSkillPage) m_pExtraSkillPage->Construct(m_pSkillTreePage);
    if (m_pHusbandWifeSkillPage) m_pHusbandWifeSkillPage->Construct(m_pSkillTreePage);
    if (KWindowManager::Exists()) KWindowManager::Instance()->AdjustLayout(this);
    RefreshBtnState();
    K_GUARD_END(u"KOrvanSkillTreeDlg::ConstructTree")
}

// Brings the window in line with the player's data. Points added but not submitted are lost,
// because it ends in ResetAddPoint.
void KOrvanSkillTreeDlg::RefreshInfo() {
    K_GUARD_BEGIN
    KWindowManager* manager = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // In reduction mode the hide makes OnShowWindow clear the flag, and the show then runs this
    // method again in normal mode. The nested call therefore skips this block and does not recurse
    // further.
    if (m_bPointReduction && manager) {
        manager->ShowDialog(eShow_Hide, kKind, 0);
        manager->ShowDialog(eShow_Show, kKind, 0);
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (m_pSkillTreePage) {
        // The loop below touches only the cells named in the player's list, so the others keep
        // what this reset gives them.
        m_pSkillTreePage->ResetSkillLv();
        if (player)
            for (int32_t i = 0; i < player.GetLearnSkillTalentCount(); ++i)
                if (const uint16_t key = player.GetLearnSkillTalent(i);
                    KSkillInfo* cell = m_pSkillTreePage->FindSkillInfo(uint16_t(key & 0xFFF0))) {
                    // A learned level opens a locked cell as its prerequisites
                    // would: its links light, so that locking it again (the
                    // next reset, or a prerequisite the list does not name)
                    // has a lit link to put out, whatever order the server
                    // lists the skills in.
                    if (cell->IsLocked()) m_pSkillTreePage->RefreshLink(cell->GetTalentKey(), true);
                    // A learned key holds the level less one in its low four bits and the talent
                    // in the rest. Key 0x1232 finds the cell 0x1230 and gives it level 3; the
                    // range is 1 to 16.
                    cell->SetMaxLv(uint8_t((key & 0xF) + 1));
                    cell->UpdateIconInfo();
                }
    }
    // Comes after the levels are in place, so the added points are dropped against the new levels.
    ResetAddPoint(false);
    uint16_t familiarity = 0;
    // When the switch is off or the value cannot be read, the label keeps its former text.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART) && SMarriageHooks::Familiarity(familiarity))
        SetNowMarryFamiliar(familiarity);
    if (KWindowManager::Exists())
        if (auto* bar = KWindowManager::Instance()->FindDialog<KOrvanShortcutDlg>(KOrvanShortcutDlg::kKind))
            bar->RefreshShortcutPic();
    K_GUARD_END(u"KOrvanSkillTreeDlg::RefreshInfo")
}

// Refreshes the page by running its show handler again. When the dialog is hidden or another page
// is current, nothing happens.
void KOrvanSkillTreeDlg::UpdateExtraSkill() {
    K_GUARD_BEGIN
    if (!IsHidden() && m_pExtraSkillPage && m_PageManager.GetCurrentPage() == m_pExtraSkillPage)
        m_pExtraSkillPage->OnShowWindow(1);
    K_GUARD_END(u"KOrvanSkillTreeDlg::UpdateExtraSkill")
}

// Throws away the unsubmitted points and reads the player's own count again. It also serves as the
// tail of RefreshInfo, of a submit and of closing; those callers pass false so that only the reset
// command plays the sound.
void KOrvanSkillTreeDlg::ResetAddPoint(bool playSound) {
    K_GUARD_BEGIN
    if (m_bPointReduction) {
        // Key 0 stands for no talent chosen. The page's reduction view is refreshed after the
        // change, as in PointReductionUIDoReduction.
        m_wReductionKey = 0;
        if (m_pSkillTreePage) m_pSkillTreePage->ShowPointReductionUI();
    }
    if (playSound && CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kResetSound);
    if (m_pSkillTreePage) m_pSkillTreePage->ResetAddPoint();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Set before SetNowRemainPoint, which compares the two counters to set the buttons. With 5
    // points owned and 2 added the counters are 5 and 3; after this both are 5 and the buttons go
    // grey. Without a player both are 0.
    m_wRemainPoint = player ? player.GetLearnSkillValue() : 0;
    SetNowRemainPoint(m_wRemainPoint);
    RefreshBtnState();
    K_GUARD_END(u"KOrvanSkillTreeDlg::ResetAddPoint")
}

// Change the counter only through here: RenderChilds draws the stored text and not the number, so
// a direct write would leave an old figure on screen and the buttons in the wrong state.
void KOrvanSkillTreeDlg::SetNowRemainPoint(uint16_t points) {
    K_GUARD_BEGIN
    m_wNowRemainPoint = points;
    m_strNowRemainPoint.sprintf(u"%d", int32_t(points));
    RefreshBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSkillTreeDlg::SetNowRemainPoint")
}

// Compares for difference only, so it does not matter how many points were added.
void KOrvanSkillTreeDlg::RefreshBtnState() {
    K_GUARD_BEGIN
    const int32_t state = m_wNowRemainPoint != m_wRemainPoint ? eButtonState_Normal : eButtonState_Disabled;
    skilltreedlg::SetButtonState(m_pSubmitBtn, state);
    skilltreedlg::SetButtonState(m_pResetBtn, state);
    K_GUARD_END(u"KOrvanSkillTreeDlg::RefreshBtnState")
}

// In reduction mode the tabs keep the state they had when the mode began. Otherwise the current
// page must be one of the three known pages.
void KOrvanSkillTreeDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    if (m_bPointReduction) return;
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    // Testing current first keeps a null current page from matching a page member that is null
    // because the layout lacks it. The result may itself be null when the page exists but its tab
    // does not; the loop below then just releases the other tabs.
    KButtonBase* pressed = nullptr;
    if (current && current == m_pSkillTreePage) pressed = m_pSkillTreeTab;
    else if (current && current == m_pExtraSkillPage) pressed = m_pExtraSkillTab;
    else if (current && current == m_pHusbandWifeSkillPage) pressed = m_pHusbandWifeTab;
    else K_FATAL_ASSERT(u"KOrvanSkillTreeDlg", 2917, u"Fatal Error!!");
    for (KButtonBase* tab : {m_pSkillTreeTab, m_pExtraSkillTab, m_pHusbandWifeTab})
        skilltreedlg::SetButtonState(tab, tab == pressed ? eButtonState_Pressed : eButtonState_Normal);
    K_GUARD_END(u"KOrvanSkillTreeDlg::RefreshSwitchBtnState")
}

// Does not test for reduction mode itself, since OnShowWindow and ShowPointReductionUI call it
// directly; the click handler adds that test. A disabled tab stops the switch before anything is
// shown or hidden.
void KOrvanSkillTreeDlg::SwitchSkillTreePage() {
    K_GUARD_BEGIN
    if (m_pSkillTreeTab && m_pSkillTreeTab->m_nButtonState == eButtonState_Disabled) return;
    if (!m_pSkillTreePage) return;
    m_PageManager.ShowPage(m_pSkillTreePage->m_wPageIndex, 1);
    // The tree's background belongs to the tree and husband-and-wife pages.
    ShowChild(m_pTreeBackPic, true);
    ShowChild(m_pRemainPointPic, true);
    ShowChild(m_pSubmitBtn, true);
    ShowChild(m_pResetBtn, true);
    ShowChild(m_pExtraSkillTitle, false);
    ShowChild(m_pExNormalSkillTitle, false);
    ShowChild(m_pMarryFamiliarLabel, false);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSkillTreeDlg::SwitchSkillTreePage")
}

// The tab's click handler. In reduction mode a click must not change the page.
void KOrvanSkillTreeDlg::OnSwitchSkillTreePage() {
    K_GUARD_BEGIN
    if (!m_bPointReduction) SwitchSkillTreePage();
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnSwitchSkillTreePage")
}

// The counter and the submit and reset buttons act on the tree's points, so they are hidden here.
// Nothing in this method resets points already added on the tree.
void KOrvanSkillTreeDlg::OnSwitchExtraSkillPage() {
    K_GUARD_BEGIN
    if (m_bPointReduction || !m_pExtraSkillPage) return;
    if (m_pExtraSkillTab && m_pExtraSkillTab->m_nButtonState == eButtonState_Disabled) return;
    m_PageManager.ShowPage(m_pExtraSkillPage->m_wPageIndex, 1);
    ShowChild(m_pTreeBackPic, false);
    ShowChild(m_pRemainPointPic, false);
    ShowChild(m_pSubmitBtn, false);
    ShowChild(m_pResetBtn, false);
    ShowChild(m_pMarryFamiliarLabel, false);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnSwitchExtraSkillPage")
}

// Keeps the tree's background, unlike the extra-skill page, and shows the familiarity label while
// the point counter is hidden.
void KOrvanSkillTreeDlg::OnSwitchHusbandWifeSkill() {
    K_GUARD_BEGIN
    if (!m_pHusbandWifeSkillPage) return;
    if (m_pHusbandWifeTab && m_pHusbandWifeTab->m_nButtonState == eButtonState_Disabled) return;
    m_PageManager.ShowPage(m_pHusbandWifeSkillPage->m_wPageIndex, 1);
    ShowChild(m_pTreeBackPic, true);
    ShowChild(m_pRemainPointPic, false);
    ShowChild(m_pSubmitBtn, false);
    ShowChild(m_pResetBtn, false);
    ShowChild(m_pExtraSkillTitle, false);
    ShowChild(m_pExNormalSkillTitle, false);
    ShowChild(m_pMarryFamiliarLabel, true);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnSwitchHusbandWifeSkill")
}

void KOrvanSkillTreeDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    KOrvanHelpVirClass* help = KOrvanHelpVirClass::FindRegionHelp();
    if (!help) return;
    help->ShowWindow(eShow_Show, 0);
    help->ShowExposition(1003);
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnOpenHelpDlg")
}

// Gives null when there is no tree page as well as when the page finds no cell. RefreshInfo clears
// the four level bits from a learned key before it makes the same lookup on the page.
KSkillInfo* KOrvanSkillTreeDlg::FindSkillInfo(uint16_t talentKey) const {
    K_GUARD_BEGIN
    return m_pSkillTreePage ? m_pSkillTreePage->FindSkillInfo(talentKey) : nullptr;
    K_GUARD_END(u"KOrvanSkillTreeDlg::FindSkillInfo")
}

void KOrvanSkillTreeDlg::RefreshLink(uint16_t talentKey, bool light) {
    K_GUARD_BEGIN
    if (m_pSkillTreePage) m_pSkillTreePage->RefreshLink(talentKey, light);
    K_GUARD_END(u"KOrvanSkillTreeDlg::RefreshLink")
}

// Remembers the talent to reduce; nothing is sent until SubmitAddPoint. A later choice replaces
// the earlier one.
void KOrvanSkillTreeDlg::PointReductionUIDoReduction(uint16_t talentKey) {
    K_GUARD_BEGIN
    if (!m_bPointReduction) return;
    m_wReductionKey = talentKey;
    if (m_pSkillTreePage) m_pSkillTreePage->ShowPointReductionUI();
    K_GUARD_END(u"KOrvanSkillTreeDlg::PointReductionUIDoReduction")
}

void KOrvanSkillTreeDlg::SetExNormalSkillLabel(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (m_pExNormalSkillTitle) m_pExNormalSkillTitle->SetRelativePos(x, y);
    K_GUARD_END(u"KOrvanSkillTreeDlg::SetExNormalSkillLabel")
}

// A value above kMaxFamiliar is ignored, not clamped: the old value and label stay. kMaxFamiliar
// itself is accepted.
void KOrvanSkillTreeDlg::SetNowMarryFamiliar(uint16_t value) {
    K_GUARD_BEGIN
    if (value > kMaxFamiliar) return;
    m_wMarryFamiliar = value;
    if (m_pMarryFamiliarLabel) {
        KBasicString text = skilltreedlg::UIText(kFamiliarText);
        KBasicString number;
        number.sprintf(u" : %d/%d", int32_t(value), int32_t(kMaxFamiliar));
        text += number;
        m_pMarryFamiliarLabel->SetStaticText(text, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSkillTreeDlg::SetNowMarryFamiliar")
}

// Picks the item that pays for a reduction and reports in held whether the backpack contains it.
// The returned id can be valid while held is false, so callers must go by held. It gives 0 and
// false when there is no item function manager.
uint32_t KOrvanSkillTreeDlg::ReductionItem(bool& held) {
    K_GUARD_BEGIN
    held = false;
    if (!CItemFunctionManager::Exists()) return 0;
    CItemFunctionManager* functions = CItemFunctionManager::Instance();
    // This is the fallback id. Say it is 900 and the record lists 901 and 902: with only 902 in
    // the backpack the result is 902 and held, with neither and no 900 it is 900 and not held.
    uint32_t item = functions->GetItemIDByFunType(kReductionFuncType);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* backpack = player ? player.GetItemAreaMain() : nullptr;
    SITEMFUNATTR* record = nullptr;
    if (functions->GetItemFunAttrByFunType(kReductionFuncType, record) == 100 && record && backpack)
        for (uint32_t id : record->vecItemID)
            if (SSkillItemHooks::GetTotalPushedByItemID(backpack, id) > 0) {
                item = id;
                break;
            }
    // Counts the final id again, because the loop may have found nothing while the fallback itself
    // is in the backpack.
    held = item != 0 && backpack && SSkillItemHooks::GetTotalPushedByItemID(backpack, item) > 0;
    return item;
    K_GUARD_END(u"KOrvanSkillTreeDlg::ReductionItem")
}

// The order and width of the fields are the message format: after the header come the 16-bit
// talent key and two zeros. It does no checks of its own; SubmitAddPoint checks the item first.
int KOrvanSkillTreeDlg::SendPointReduction(uint16_t talentKey) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, 42, 11);
    message.WriteU16(talentKey);
    message.WriteZeros(2);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanSkillTreeDlg::SendPointReduction")
}

// In reduction mode it sends the chosen key; otherwise it sends the added points and spawns an
// effect on each raised cell.
void KOrvanSkillTreeDlg::SubmitAddPoint() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // A dead player submits nothing in either mode.
    if (player && player.IsDead()) return;
    if (m_bPointReduction) {
        // Both buttons go grey before the request is sent, so a second click does not send it
        // twice.
        skilltreedlg::SetButtonState(m_pSubmitBtn, eButtonState_Disabled);
        skilltreedlg::SetButtonState(m_pResetBtn, eButtonState_Disabled);
        bool held = false;
        ReductionItem(held);
        if (held)
            SendPointReduction(m_wReductionKey);
        else if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(kNoReductionItemMessage);
        return;
    }
    if (!player || !m_pSkillTreePage) return;
    KVector<SAddPointEntry> entries;
    KVector<KSkillInfo*> cells;
    // Fills two lists from one pass over the page: the entries go to the server, the cells say
    // where the effects appear.
    m_pSkillTreePage->GetAddPointInfo(entries, cells);
    KVector<uint32_t> packed;
    for (const SAddPointEntry& e : entries) packed.PushBack(e.Packed());
    // A refused request (more entries than one message carries) keeps the
    // added points where they are and spawns no effect. Nothing added sends
    // nothing, and the reset below reads the player's points again.
    if (!entries.IsEmpty() && player.C2SUpgradeSkill(packed, m_wNowRemainPoint) < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanSkillTreeDlg::SubmitAddPoint() %d entries refused: the points stay added\n",
                                            int32_t(entries.Count()));
        return;
    }
    // The effects are placed in screen space but remembered relative to the dialog, so its
    // position is needed here.
    const KPoint dialogPos = GetWindowPos();
    if (CEmitterManager::Exists())
        for (KSkillInfo* cell : cells) {
            // With the dialog at (100, 80) and a cell at (160, 200), the effect is spawned at
            // (185, 225) and tracked with the offsets (85, 145).
            const KPoint at = cell->GetWindowPos();
            // Placed by its left and top offsets (anchors left and top), so
            // that it stands on the cell's screen point.
            KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterAt(
                KBasicString(kSubmitEffect), float(at.x + 25), float(at.y + 25));
            // The request has already been sent by now, so a failed spawn costs only the effect.
            if (!emitter) continue;
            TrackAddPointEffect(emitter, at.x + 25 - dialogPos.x, at.y + 25 - dialogPos.y);
        }
    ResetAddPoint(false);
    K_GUARD_END(u"KOrvanSkillTreeDlg::SubmitAddPoint")
}

// Turns the window to reduction mode. Hiding it first also ends a reduction already under way,
// which puts the reset button's own caption back; without that, the caption saved below would be
// the reduction caption.
void KOrvanSkillTreeDlg::ShowPointReductionUI() {
    K_GUARD_BEGIN
    KWindowManager* manager = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (manager) manager->ShowDialog(eShow_Hide, kKind, 0);
    // Must precede the flag: once it is set, RefreshSwitchBtnState returns early and the tree tab
    // would not be shown as pressed.
    SwitchSkillTreePage();
    // Must be set before the window is shown again. OnShowWindow skips RefreshInfo only while the
    // flag is set, and RefreshInfo would hide the window and end the mode at once.
    m_bPointReduction = 1;
    m_wReductionKey = 0;
    if (m_pSkillTreePage) m_pSkillTreePage->ShowPointReductionUI();
    if (m_pResetBtn) {
        // Kept until OnShowWindow puts it back on hiding. A button without a text is remembered as
        // empty.
        m_strResetCaption = m_pResetBtn->GetStaticTextCount() > 0 ? m_pResetBtn->GetStaticText(0) : KBasicString();
        m_pResetBtn->SetStaticText(skilltreedlg::UIText(kReductionCaption), 0);
    }
    if (manager) manager->LockDialog(kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanSkillTreeDlg::ShowPointReductionUI")
}

// Only hides the window; OnShowWindow does the clearing up. A window open in normal mode is left
// open.
void KOrvanSkillTreeDlg::ClosePointReductionUI() {
    K_GUARD_BEGIN
    if (m_bPointReduction && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanSkillTreeDlg::ClosePointReductionUI")
}

// Runs for both showing and hiding. Showing refreshes the data unless reduction mode is on; hiding
// frees the effects and is the one place here where that mode ends.
int KOrvanSkillTreeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART)) {
        const bool married = SMarriageHooks::Married();
        // Leaves the husband-and-wife page before its tab is hidden, so an unmarried player is not
        // left on a page without a visible tab.
        if (!married && m_pHusbandWifeSkillPage && m_PageManager.GetCurrentPage() == m_pHusbandWifeSkillPage)
            SwitchSkillTreePage();
        ShowChild(m_pHusbandWifeTab, married);
    }
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (!m_bPointReduction) {
            if (player && KOrvansWindowManager::s_pGuideTipDlg) {
                // A tip pops up at a showing as long as its flag is unset for the player; the two
                // tips are tested apart, so one can appear without the other.
                if (!player.GetGameFunctionFlag(0, 35))
                    KOrvansWindowManager::s_pGuideTipDlg->PopTip(35, 65030, skilltreedlg::UIText(14151), 0);
                if (!player.GetGameFunctionFlag(0, 36))
                    KOrvansWindowManager::s_pGuideTipDlg->PopTip(36, 65031, skilltreedlg::UIText(14152), 0);
            }
            RefreshInfo();
            OnDirtyNotify();
            if (KWindowManager::Exists())
                SMinimapHooks::UpdateLevelUpPromptKind(KWindowManager::Instance()->GetDialog(eDialog_MapDlg), 1, 0);
        }
    } else {
        // Effects are drawn apart from the window and would otherwise stay on screen after it is
        // gone.
        FreeAddPointEffects();
        if (m_bPointReduction) {
            // Cleared on every way out, whether by submit, cancel or the switch back to normal, so
            // the next showing is a normal one.
            m_bPointReduction = 0;
            if (m_pResetBtn) m_pResetBtn->SetStaticText(m_strResetCaption, 0);
            // Sent however the mode ended, even if no reduction was requested. A dead player sends
            // nothing.
            if (player && !player.IsDead()) player.C2SIBUseResult(21, 39);
        }
    }
    return rc;
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnShowWindow")
}

// Moves the shade's alpha by 765 per unit of elapsed time: fade 1 raises it, fade 2 lowers it, 0
// rests. The limit is applied one tick late: from 250, an elapsed 0.02 gives 265, and the next
// tick sets 255 and stops. RenderWindow clamps the value for that reason.
void KOrvanSkillTreeDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_byShadeFade == 1) {
        if (m_nShadeAlpha > 254) {
            m_nShadeAlpha = 255;
            m_byShadeFade = 0;
        } else {
            m_nShadeAlpha = int32_t(double(m_nShadeAlpha) + elapsed * 255.0 * 3.0);
        }
    } else if (m_byShadeFade == 2) {
        if (m_nShadeAlpha <= 0) {
            m_nShadeAlpha = 0;
            m_byShadeFade = 0;
        } else {
            m_nShadeAlpha = int32_t(double(m_nShadeAlpha) - elapsed * 255.0 * 3.0);
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanSkillTreeDlg::TickWindow")
}

// Only mode 1 needs the special order; other modes use the base class's pass unchanged.
void KOrvanSkillTreeDlg::RenderChilds(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode != 1) {
        KDialogBase::RenderChilds(origin, mode);
        return;
    }
    // The back pictures lie under the page's texts, the texts under every
    // other child: each drawn back picture sits out the children's pass.
    KWindowBase* const backs[] = {m_pTitleBackPic, m_pBodyBackPic, m_pTreeBackPic};
    // Records which pictures were hidden here, so that the end restores just those and a picture
    // already hidden stays hidden.
    bool drawn[3] = {false, false, false};
    const uint8_t dialogAlpha = GetAlphaLevel(0);
    for (int32_t i = 0; i < 3; ++i) {
        if (!backs[i] || backs[i]->m_bHidden) continue;
        // The title and body pictures take the window's alpha as their own,
        // whatever alpha the layout gave them, so they fade with the window.
        if (i < 2) {
            backs[i]->m_byAlphaMode = 2;
            backs[i]->m_byAlphaLevel = dialogAlpha;
            backs[i]->m_bNeedCalculateAlpha = 1;
        }
        backs[i]->RenderWindow(origin, mode);
        backs[i]->m_bCached = 1;
        backs[i]->m_bHidden = 1;
        drawn[i] = true;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    // The career name and the point counter belong to the tree page and are not drawn on the
    // others.
    if (renderer && m_pSkillTreePage && m_PageManager.GetCurrentPage() == m_pSkillTreePage) {
        const uint8_t alpha = GetAlphaLevel(0);
        const KColor white(alpha, 255, 255, 255);
        SSkillTreeData* tree = m_pSkillTreePage->m_pTreeData;
        if (tree && tree->pCareer) {
            const KBasicString& name = tree->pCareer->strName;
            const int32_t width = int32_t(renderer->CalcTextWidth(name.c_str(), 16, 0));
            // Centres the name: a text 60 wide in a window 456 wide starts at 228 - 30 = 198. The
            // English region uses a fixed 40 instead.
            const int32_t x = KSystemConfig::Instance()->IsEnglishRegion() ? 40 : m_nWidth / 2 - width / 2;
            renderer->DrawText(origin.x + x, origin.y + 69, name.c_str(), &white, int32_t(2), 1, 16);
        }
        const KColor red(alpha, 255, 0, 0);
        // Red marks that points have been added and not submitted, by the same comparison that
        // enables the buttons.
        renderer->DrawText(origin.x + m_nWidth - 62, origin.y + 71, m_strNowRemainPoint.c_str(),
                           m_wNowRemainPoint == m_wRemainPoint ? &white : &red, int32_t(0), 1, 14);
    }
    KDialogBase::RenderChilds(origin, mode);
    // Has to run after the base pass on every path that hid a picture. A return added between the
    // two would leave the back pictures missing from the next frame on.
    for (int32_t i = 0; i < 3; ++i)
        if (drawn[i]) backs[i]->m_bHidden = 0;
    K_GUARD_END(u"KOrvanSkillTreeDlg::RenderChilds")
}

// Draws the dialog, then the shade over it, then the level selector on top, so an open selector
// stays bright while the rest is dimmed.
void KOrvanSkillTreeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (m_pShadePic) {
        // Scales the fade's 0 to 255 down to an alpha of 0 to 80, so the shade never gets opaque:
        // 255 gives 80 and 128 gives 40.
        m_pShadePic->m_byAlphaLevel = uint8_t(std::lround(double(std::clamp(m_nShadeAlpha, 0, 255)) / 255.0 * 80.0));
        m_pShadePic->m_byAlphaMode = 2;
        m_pShadePic->m_nWidth = m_nWidth - 20;
        m_pShadePic->m_nHeight = m_nHeight - 20;
        m_pShadePic->SetRelativePos(10, 10);
    }
    // The shade and the selector are drawn directly here, so they need the dialog's own corner as
    // their origin.
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The shade is hidden at all other times, so the base pass does not draw it as an ordinary
    // child. It must be hidden again after this.
    auto drawShade = [&] {
        if (!m_pShadePic) return;
        m_pShadePic->m_bHidden = 0;
        m_pShadePic->RenderWindow(abs, mode);
        m_pShadePic->m_bHidden = 1;
    };
    // The selector is hidden only for the base pass, which would otherwise draw it below the
    // shade. Its flag must be put back before it draws itself.
    if (m_pSkillLvSelector && !m_pSkillLvSelector->IsHidden()) {
        m_pSkillLvSelector->m_bHidden = 1;
        KDialogBase::RenderWindow(origin, mode);
        drawShade();
        m_pSkillLvSelector->m_bHidden = 0;
        m_pSkillLvSelector->RenderWindow(abs, mode);
        return;
    }
    KDialogBase::RenderWindow(origin, mode);
    if (m_nShadeAlpha > 0) drawShade();
    K_GUARD_END(u"KOrvanSkillTreeDlg::RenderWindow")
}

// An open level selector counts as part of the window even where it reaches outside the dialog's
// own area, so the cursor is still taken as inside there.
int KOrvanSkillTreeDlg::MouseCursorInWindow(int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(px, py)) return 1;
    if (m_pSkillLvSelector && !m_pSkillLvSelector->IsHidden()) return m_pSkillLvSelector->MouseCursorInWindow(px, py);
    return 0;
    K_GUARD_END(u"KOrvanSkillTreeDlg::MouseCursorInWindow")
}

// Keeps the submit effects over their cells while the dialog is moved, and drops the records of
// emitters that have ended.
void KOrvanSkillTreeDlg::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    const KPoint parent = GetParentPos();
    // Goes from the back, so that EraseAt(i) shifts only entries already visited.
    for (int32_t i = m_vecAddPointEffect.Count() - 1; i >= 0; --i) {
        SAddPointEffect* effect = m_vecAddPointEffect[i];
        KEmitterActor* emitter = effect->emitter.GetEmitterActor();
        if (!emitter) {
            delete effect;
            m_vecAddPointEffect.EraseAt(i);
            continue;
        }
        // Without the manager the effect cannot be moved, but the loop goes on so that ended ones
        // are still removed.
        if (!CEmitterManager::Exists()) continue;
        SPostUIPlacement placement;  // anchors left and top
        // With the parent at (0, 0), a dialog moved to (300, 80) and offsets of (85, 145) put the
        // effect at (385, 225).
        placement.m_fLeft = float(parent.x + x + effect->nOffsetX);
        placement.m_fTop = float(parent.y + y + effect->nOffsetY);
        KVector3 world;
        // The emitter is positioned in the world, so the screen point has to be converted first.
        CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, world);
        emitter->SetPosition(world);
    }
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnMoved")
}

// The low half of command is the event and the high half tells who sent it. It returns 1 for a
// command it handled and 0 for one it leaves alone.
int KOrvanSkillTreeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    const uint32_t sub = command >> 16;
    if (sub == 0) {
        switch (param) {
            case 1: SubmitAddPoint(); return 1;
            case 2: ResetAddPoint(true); return 1;
            case 3:
                ShowWindow(eShow_Hide, 0);
                // Comes after the hide, which has already ended reduction mode through
                // OnShowWindow, so this drops the added points as in normal mode.
                ResetAddPoint(false);
                return 1;
            default: return 0;
        }
    }
    if (sub == 8) {
        // The parameter packs the skill id in its high half and the level in its low one:
        // 0x00C80003 is skill 200 at level 3. The level is cut to eight bits.
        const uint16_t skillId = uint16_t(uint32_t(param) >> 16);
        const uint8_t level = uint8_t(param & 0xFFFF);
        const KPlayerFace player = KPlayerFace::MainPlayer();
        SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
        // The skill is used only if its data exists and the limit check returns exactly 1. The
        // command counts as handled either way.
        if (player && skill && player.CheckSkillLimit(*skill, nullptr) == 1) player.C2SUseSkill(skillId, level, -1);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnCommand")
}

// Closes like the close command in OnCommand, except that a disabled close button blocks it.
void KOrvanSkillTreeDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == eButtonState_Disabled) return;
    // The window vanishes from under the cursor, so the button is told here that the cursor has
    // left it.
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    ResetAddPoint(false);
    K_GUARD_END(u"KOrvanSkillTreeDlg::OnCancel")
}
