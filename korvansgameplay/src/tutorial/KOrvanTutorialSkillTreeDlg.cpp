/*
 * Runs a practice skill tree for one fixed career, where submitted points are written straight
 * into the cells as levels. The window builds the page, the page builds cells, link pictures and
 * link groups from the career's tree data, and each cell finds its window again through its owner
 * pointer. Plus and minus clicks move points between a cell's m_byAddLv and the window's
 * m_wNowRemainPoint, then walk the child cells, which lock or open by their parents' levels and
 * light or darken their links through the window. ConstructTree has to run before there are cells
 * to show, and each showing of the window takes back unsubmitted points before it sets the
 * counters again.
 */
#include "tutorial/KOrvanTutorialSkillTreeDlg.h"

#include <algorithm>

#include "audio/SystemSoundManager.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "base/KPlayerFace.h"
#include "tutorial/KTutorialManagerController.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "tutorial/TutorialManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KGameButtons.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// TutorialConstruct asks for its cells by the class name as a string, so renaming
// KTutorialSkillInfo means changing that string as well.
IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialSkillTreeDlg, KOrvanSkillTreeDlg, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialSkillTreePage, KSkillTreePage, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialSkillInfo, KSkillInfo, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialSkillLvSelector, KSkillLvSelector, 0)

namespace tutorialskilltree {

// Show types passed to SetEquipPicShowType: the first for a cell with a level or added points, the
// second for one that is locked or at level 0.
constexpr uint8_t kIconNormal = 0;
constexpr uint8_t kIconGreyed = 3;

void Log(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, format, value);
}

}  // namespace tutorialskilltree

// ---- the window ----

void KOrvanTutorialSkillTreeDlg::class_PropertiesSetup() {}

// Looks the window up by kKind. The result is null while there is no window manager, so callers
// have to test it.
KOrvanTutorialSkillTreeDlg* KOrvanTutorialSkillTreeDlg::FindTutorial() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTutorialSkillTreeDlg>(kKind);
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::FindTutorial")
}

// RefreshTutorialBtnState reaches this from rendering, so without the flag the same line could be
// logged on every redraw. ConstructTree clears the flag, which allows one message for each tree
// built.
void KOrvanTutorialSkillTreeDlg::NoteTutorialCareerUnknown() {
    K_GUARD_BEGIN
    if (m_bCareerLineLogged) return;
    m_bCareerLineLogged = true;
    tutorialskilltree::Log(u"KOrvanTutorialSkillTreeDlg: career %d has no career line: no talent can be raised\n",
                           kTutorialCareer);
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::NoteTutorialCareerUnknown")
}

void KOrvanTutorialSkillTreeDlg::ConstructTree() {
    K_GUARD_BEGIN
    m_bCareerLineLogged = false;
    // A page of the tutorial class gets the tutorial build; another page class falls back to the
    // inherited Construct. Both leave m_pTreeData null when the career has no tree, which is what
    // the log line below tests.
    if (m_pSkillTreePage) {
        if (auto* page = dynamic_cast<KTutorialSkillTreePage*>(m_pSkillTreePage))
            page->TutorialConstruct(kTutorialCareer);
        else
            m_pSkillTreePage->Construct(kTutorialCareer);
        if (!m_pSkillTreePage->m_pTreeData)
            tutorialskilltree::Log(u"KOrvanTutorialSkillTreeDlg::ConstructTree() career %d has no skill tree\n",
                                   kTutorialCareer);
        // Comes after the build because the cells have to exist by then. It is also called when no
        // tree was found.
        m_pSkillTreePage->ConstructRequest();
    }
    // The window takes its width from the page, so this must follow the build. A page 344 wide
    // gives a window of 400, with submit at x 105, reset at 215 and close at 368. Without a page
    // the width is just the 56 of border.
    const int32_t pageW = m_pSkillTreePage ? m_pSkillTreePage->m_nWidth : 0;
    m_nWidth = pageW + 56;
    m_nHeight = kHeight;
    // Children are addressed by their bound position, so the indices below depend on the order in
    // which the layout binds them. A missing child gives null and is skipped.
    auto child = [&](int32_t i) -> KWindowBase* { return i < m_nBoundChildren ? m_vecChild[i] : nullptr; };
    if (KWindowBase* submit = child(4)) submit->MoveTo(m_nWidth / 2 - 95, kButtonsY, 0);
    if (KWindowBase* reset = child(5)) reset->MoveTo(m_nWidth / 2 + 15, kButtonsY, 0);
    if (KWindowBase* close = child(3)) close->MoveToX(m_nWidth - 32, 0);
    if (KWindowBase* w = child(0)) w->m_nX = m_nWidth - 20;
    if (KWindowBase* w = child(1)) w->m_nX = m_nWidth - 62;
    if (KWindowBase* w = child(2)) w->m_nX = m_nWidth - 72;
    if (KWindowBase* w = child(18)) w->MoveToX(m_nWidth - 120, 0);
    // The size and child positions have just changed, so the cached picture is dropped before the
    // redraw is requested and the window manager adjusts the layout.
    ReleaseCache();
    OnDirtyNotify();
    if (KWindowManager::Exists()) KWindowManager::Instance()->AdjustLayout(this);
    RefreshBtnState();
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::ConstructTree")
}

int KOrvanTutorialSkillTreeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Points added in an opening that ended without a reset go back
        // first: every opening starts from 3.
        if (m_pSkillTreePage) m_pSkillTreePage->ResetAddPoint();
        // Set after the page's reset, because a resetting cell adds its points to the running
        // counter. In the other order, 2 unsubmitted points would turn an opening's 3 into 5.
        m_wRemainPoint = kPointsPerOpening;
        SetNowRemainPoint(kPointsPerOpening);
        OnDirtyNotify();
    } else {
        // Hiding ends the running effects, so the emitters tracked by TutorialSubmitAddPoint do
        // not outlast the view they were placed on.
        if (m_pSkillTreePage) m_pSkillTreePage->CompleteRunnungEffect();
        DestroyAddPointEffects();
    }
    return rc;
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::OnShowWindow")
}

// The low 16 bits of the command hold the event and the high 16 bits the sender's group. Group 0
// is the window's own buttons, told apart by param; group 8 asks for a skill to be used. Returns 1
// when the command was taken, 0 otherwise.
int KOrvanTutorialSkillTreeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    const uint32_t sub = command >> 16;
    if (sub == 0) {
        switch (param) {
            case 0: TutorialSubmitAddPoint(); return 1;
            case 1: ResetAddPoint(true); return 1;
            case 2: ShowWindow(eShow_Hide, 0); return 1;
            default: return 0;
        }
    }
    if (sub == 8) {
        const KPlayerFace pawn(CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr);
        if (!pawn) return 1;
        // Param packs the skill ID in its upper 16 bits and the level in its lowest byte:
        // 0x00640002 calls UseSkill(100, 2). Bits 8 to 15 are ignored. A controller of another
        // class makes the click do nothing, yet it still counts as handled.
        if (auto* controller = dynamic_cast<KTutorialManagerController*>(pawn.GetPlayerController()))
            controller->UseSkill(uint16_t(uint32_t(param) >> 16), uint8_t(uint32_t(param) & 0xFFu));
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::OnCommand")
}

// Gives back points that were added but not submitted. The reset button asks for the sound; the
// submit path passes false to stay silent.
void KOrvanTutorialSkillTreeDlg::ResetAddPoint(bool playSound) {
    K_GUARD_BEGIN
    if (playSound && CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kResetSound);
    if (m_pSkillTreePage) m_pSkillTreePage->ResetAddPoint();
    RefreshBtnState();
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::ResetAddPoint")
}

void KOrvanTutorialSkillTreeDlg::TutorialSubmitAddPoint() {
    K_GUARD_BEGIN
    auto* page = dynamic_cast<KTutorialSkillTreePage*>(m_pSkillTreePage);
    if (!page) return;
    KVector<SAddPointEntry> entries;
    KVector<KSkillInfo*> cells;
    // Collected before the page submits, since submitting zeroes the added points that mark a cell
    // as changed. With no entries the click ends here, without effects or counter changes.
    page->GetAddPointInfo(entries, cells);
    if (entries.IsEmpty()) return;
    page->TutorialSubmitAddPoint();
    const KPoint dialogPos = GetWindowPos();
    if (CEmitterManager::Exists())
        for (KSkillInfo* cell : cells) {
            // The emitter is spawned in screen coordinates, 25 pixels into the cell, but tracked
            // by its offset from the window. A cell at 300 in a window at 100 spawns at 325 and is
            // tracked at 225.
            const KPoint at = cell->GetWindowPos();
            KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterAt(
                KBasicString(kSubmitEffect), float(at.x + 25), float(at.y + 25));
            if (!emitter) continue;
            TrackAddPointEffect(emitter, at.x + 25 - dialogPos.x, at.y + 25 - dialogPos.y);
        }
    // Saved before the reset and written back after it, so spent points stay spent whatever the
    // reset does to the counter. With 3 points and 2 submitted, both counters end at 1, and that
    // becomes the new starting amount.
    const uint16_t remaining = m_wNowRemainPoint;
    ResetAddPoint(false);
    m_wRemainPoint = remaining;
    SetNowRemainPoint(remaining);
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::TutorialSubmitAddPoint")
}

void KOrvanTutorialSkillTreeDlg::TutorialRefreshLink(uint16_t talentKey, bool linked) {
    K_GUARD_BEGIN
    if (auto* page = dynamic_cast<KTutorialSkillTreePage*>(m_pSkillTreePage)) page->TutorialRefreshLink(talentKey, linked);
    K_GUARD_END(u"KOrvanTutorialSkillTreeDlg::TutorialRefreshLink")
}

// ---- the page ----

void KTutorialSkillTreePage::class_PropertiesSetup() {}

// Rebuilds the page from nothing, so it can be called again on a page that already has a tree.
// Link pictures are made first, then cells, then the groups that tie a talent to its link
// pictures.
void KTutorialSkillTreePage::TutorialConstruct(uint16_t career) {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo) DelClientWindow(cell);
    for (SSkillTreeLinkPic& link : m_vecLinkPic) DelClientWindow(link.pPicture);
    // The page owns the groups and deletes them itself, while cells and pictures go through
    // DelClientWindow. The groups hold pointers into m_vecLinkPic, so they must not outlive its
    // contents.
    for (SSkillTreeLinkGroup* group : m_vecLinkGroup) delete group;
    m_vecLinkGroup.Resize(0);
    m_vecSkillInfo.Resize(0);
    m_vecLinkPic.Resize(0);
    m_pTreeData = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillTreeData(career) : nullptr;
    // Without tree data the page stays empty with zero size. The vectors are already cleared, so
    // later walks over cells or groups find nothing.
    if (!m_pTreeData) {
        m_nWidth = m_nHeight = 0;
        return;
    }
    m_nWidth = m_pTreeData->byHeader1 * kSquare;
    m_nHeight = m_pTreeData->byHeader2 * kSquare;
    KVector<int32_t> skillEntries;
    for (int32_t j = 0; j < m_pTreeData->vecCell.Count(); ++j) {
        const SSkillTreeCell& square = m_pTreeData->vecCell[j];
        // A zero byThird marks a skill square, kept for the second pass; another value is the
        // picture index of a link square.
        if (square.byThird == 0) {
            skillEntries.PushBack(j);
            continue;
        }
        auto* picture = static_cast<KSimplePicture*>(AddClientWindow(
            u"KSimplePicture", square.byCol * kSquare, square.byRow * kSquare, kSquare, kSquare, 0, 1));
        if (picture) picture->SetPic(LinkPicName(square.byThird, false));
        // Pushed even when the picture could not be created, so code using the entry has to test
        // pPicture. nCellIndex keeps the square's place in the tree data, by which the groups find
        // it later.
        m_vecLinkPic.PushBack(SSkillTreeLinkPic{j, square.byThird, 0, picture});
    }
    KWindowBase* owner = m_pParent;
    // The cells' owner is the page's window: a page outside a window makes
    // no cell, as the game page does, and its entries are not at fault.
    for (int32_t i = 0; owner && i < skillEntries.Count(); ++i) {
        const SSkillTreeCell& square = m_pTreeData->vecCell[skillEntries[i]];
        // Every skill entry gets a cell, whatever its talent's availability;
        // an entry without talent record has nothing to show.
        if (!square.pTalent) {
            tutorialskilltree::Log(u"KTutorialSkillTreePage::TutorialConstruct() entry %d has no talent record\n",
                                   skillEntries[i]);
            continue;
        }
        auto* cell = static_cast<KSkillInfo*>(AddClientWindow(u"KTutorialSkillInfo", square.byCol * kSquare - 9,
                                                              square.byRow * kSquare - 9, 62, 48, 0, 1));
        if (!cell) continue;
        // The talent and owner are set before UpdateIconInfo, so the icon is refreshed for a cell
        // that already knows what it shows.
        cell->SetSkill(square.pTalent, owner);
        // Counts skill entries, not created cells: if the second of three entries has no talent,
        // the other two get sub IDs 2 and 4.
        cell->SetIconSubID(uint8_t(i + 2));
        cell->UpdateIconInfo();
        m_vecSkillInfo.PushBack(cell);
    }
    for (SSkillTreeNode* node : m_pTreeData->vecNode) {
        if (!node) continue;
        // One group per node, keyed by the talent in the node's square. An index out of range or a
        // square without a talent leaves the key at its initial value.
        auto* group = new SSkillTreeLinkGroup;
        if (node->nCellIndex >= 0 && node->nCellIndex < m_pTreeData->vecCell.Count() &&
            m_pTreeData->vecCell[node->nCellIndex].pTalent)
            group->wTalentKey = m_pTreeData->vecCell[node->nCellIndex].pTalent->wTalentID;
        for (int32_t index : node->vecLinkCell)
            for (SSkillTreeLinkPic& link : m_vecLinkPic)
                if (link.nCellIndex == index) {
                    // The address of a vector element is stored, so m_vecLinkPic must be complete
                    // before this loop; a later PushBack could move the elements and leave the
                    // groups with dangling pointers. One picture may belong to several groups,
                    // which is why it carries a lit count.
                    group->vecLinkPic.PushBack(&link);
                    break;
                }
        m_vecLinkGroup.PushBack(group);
    }
    K_GUARD_END(u"KTutorialSkillTreePage::TutorialConstruct")
}

void KTutorialSkillTreePage::TutorialSubmitAddPoint() {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo) {
        // A locked cell stays locked; an open one keeps what it has and
        // takes its added points as levels (the effective level is the
        // same before and after, so no child changes its lock here).
        if (cell->IsLocked()) continue;
        // kLocked is a level value used as a marker, so the sum stops one below it and a raised
        // cell cannot turn into a locked one. A cell at level 1 with 2 added points becomes level
        // 3.
        const uint8_t level = uint8_t(std::min<int32_t>(cell->m_byMaxLv + cell->m_byAddLv, KSkillInfo::kLocked - 1));
        // Cleared before SetMaxLv, which walks the child cells at once; the points would otherwise
        // count both as level and as added during that walk.
        cell->m_byAddLv = 0;
        cell->SetMaxLv(level);
        cell->UpdateIconInfo();
    }
    K_GUARD_END(u"KTutorialSkillTreePage::TutorialSubmitAddPoint")
}

// Each picture counts the groups that light it and changes only at the edges. If two groups share
// one, the count goes 0, 1, 2 as they open and the picture changes at 1; when one closes it stays
// lit, and it darkens when the count returns to 0.
void KTutorialSkillTreePage::TutorialRefreshLink(uint16_t talentKey, bool linked) {
    K_GUARD_BEGIN
    bool darkened = false;
    for (SSkillTreeLinkGroup* group : m_vecLinkGroup) {
        if (!group || group->wTalentKey != talentKey) continue;
        for (SSkillTreeLinkPic* link : group->vecLinkPic) {
            if (!link) continue;
            if (linked) {
                // Stops at 255, where another increment would wrap the byte to 0 and lose the lit
                // state.
                if (link->byLitCount == 0xFF) continue;
                if (++link->byLitCount == 1 && link->pPicture) link->pPicture->SetPic(LinkPicName(link->byPicIndex, true));
                continue;
            }
            // An unlit picture is skipped, since decrementing 0 would wrap to 255 and leave it
            // counted as lit.
            if (link->byLitCount == 0) continue;
            if (--link->byLitCount == 0) {
                if (link->pPicture) link->pPicture->SetPic(LinkPicName(link->byPicIndex, false));
                darkened = true;
            }
        }
    }
    if (darkened) OnDirtyNotify();
    K_GUARD_END(u"KTutorialSkillTreePage::TutorialRefreshLink")
}

// ---- the cell ----

void KTutorialSkillInfo::class_PropertiesSetup() {}

// Null when the owner is not the tutorial window, so callers test the result before touching
// counters or links.
KOrvanTutorialSkillTreeDlg* KTutorialSkillInfo::TutorialOwner() const {
    return dynamic_cast<KOrvanTutorialSkillTreeDlg*>(m_pOwnerDlg);
}

void KTutorialSkillInfo::SetCountLook(uint32_t colour) {
    K_GUARD_BEGIN
    if (!m_pIcon) return;
    m_pIcon->SetShowCount(uint16_t(GetNowLv()));
    m_pIcon->SetCountColor(TipColor(colour));
    K_GUARD_END(u"KTutorialSkillInfo::SetCountLook")
}

// The level is stored first, because the icon state and the child walk both depend on it. Hover is
// offered only for a learned talent with a non-zero wCol11, the same test QueryTipData uses to
// open the level selector. The children are walked even without an icon.
void KTutorialSkillInfo::SetMaxLv(uint8_t level) {
    K_GUARD_BEGIN
    m_byMaxLv = level;
    if (m_pIcon) {
        const bool learned = IsLearned();
        m_pIcon->SetEquipPicShowType(learned ? tutorialskilltree::kIconNormal : tutorialskilltree::kIconGreyed);
        m_pIcon->SetShowMouseHover(learned && m_pTalent && m_pTalent->wCol11 != 0 ? 1 : 0);
    }
    TutorialRefreshChildSkillState();
    K_GUARD_END(u"KTutorialSkillInfo::SetMaxLv")
}

// Refunds the added points before clearing them: with 1 point left and 2 added here, the window is
// back at 3. The icon then falls back to the look of the submitted level, and children that relied
// on the added points may lock and refund their own.
void KTutorialSkillInfo::ResetAddPoint() {
    K_GUARD_BEGIN
    KOrvanTutorialSkillTreeDlg* owner = TutorialOwner();
    if (m_byAddLv > 0 && owner) owner->SetNowRemainPoint(uint16_t(owner->m_wNowRemainPoint + m_byAddLv));
    m_byAddLv = 0;
    SetCountLook(kCountWhite);
    if (m_pIcon && (IsLocked() || GetLv() == 0)) m_pIcon->SetEquipPicShowType(tutorialskilltree::kIconGreyed);
    TutorialRefreshChildSkillState();
    K_GUARD_END(u"KTutorialSkillInfo::ResetAddPoint")
}

// Brings the lock in line with the parents and returns 1 for open, 0 for locked. Every parent must
// reach its required level; a missing parent cell counts as unmet, and a cell without parents is
// open.
int32_t KTutorialSkillInfo::TutorialRefreshSkillState() {
    K_GUARD_BEGIN
    bool met = true;
    for (const SSkillParentInfo& p : m_vecParentSkill)
        if (!p.pCell || p.pCell->GetNowLv() < p.byLevel) {
            met = false;
            break;
        }
    KOrvanTutorialSkillTreeDlg* owner = TutorialOwner();
    if (!met) {
        // Acts only on a change of state, which keeps the lit counts balanced: one decrement for
        // each earlier increment. The added points are refunded before the level is overwritten
        // with kLocked. The old level is not kept, so a cell that opens again starts at 0.
        if (!IsLocked()) {
            if (owner) owner->TutorialRefreshLink(GetTalentKey(), false);
            ResetAddPoint();
            SetMaxLv(kLocked);
        }
        return 0;
    }
    if (IsLocked()) {
        if (owner) owner->TutorialRefreshLink(GetTalentKey(), true);
        SetMaxLv(0);
    }
    return 1;
    K_GUARD_END(u"KTutorialSkillInfo::TutorialRefreshSkillState")
}

// Returns the state of the last tutorial child, or 0 if there is none. Through SetMaxLv and
// ResetAddPoint a child that changes walks its own children, so a change travels down the whole
// branch.
int32_t KTutorialSkillInfo::TutorialRefreshChildSkillState() {
    K_GUARD_BEGIN
    int32_t result = 0;
    // A copy: a child's lock may run back through this cell's list.
    const KVector<KSkillInfo*> children = m_vecChildSkill;
    for (KSkillInfo* child : children)
        if (auto* cell = dynamic_cast<KTutorialSkillInfo*>(child)) result = cell->TutorialRefreshSkillState();
    return result;
    K_GUARD_END(u"KTutorialSkillInfo::TutorialRefreshChildSkillState")
}

// Finds the highest level the tutorial career or one it inherits from may learn. Returns -1 when
// the career line cannot be read, and 0 when no career in it offers the talent.
int32_t KTutorialSkillInfo::GetTutorialNowCareerCanLearnSkillTopLev() const {
    K_GUARD_BEGIN
    KVector<SCAREERATTR*> line;
    if (!CCareerManager::Exists() ||
        !CCareerManager::Instance()->GetInheritCareerData(KOrvanTutorialSkillTreeDlg::kTutorialCareer, line))
        return -1;
    if (!CTalentManager::Exists()) return 0;
    int32_t best = 0;
    for (SCAREERATTR* career : line) {
        if (!career) continue;
        const int32_t top = CTalentManager::Instance()->GetSkillTopLevByCareer(GetTalentKey(), career->wCareerID);
        // The low four bits hold a zero-based level, so results of 0x42 and 0x44 give 3 and 5, and
        // 5 wins. The -1 test is needed because -1 & 0xF is 15 and would count as level 16.
        if (top != -1) best = std::max(best, (top & 0xF) + 1);
    }
    return best;
    K_GUARD_END(u"KTutorialSkillInfo::GetTutorialNowCareerCanLearnSkillTopLev")
}

// Works out both buttons from the current points and levels. It runs from RenderWindow, so the
// buttons follow the counters without being told of each change.
void KTutorialSkillInfo::RefreshTutorialBtnState() {
    K_GUARD_BEGIN
    if (!m_pAddBtn || !m_pSubBtn) return;
    if (!IsAddable()) {
        m_pAddBtn->ShowWindow(eShow_Hide, 0);
        m_pSubBtn->ShowWindow(eShow_Hide, 0);
        return;
    }
    m_pAddBtn->ShowWindow(eShow_Show, 0);
    m_pSubBtn->ShowWindow(eShow_Show, 0);
    const int32_t subState = m_byAddLv > 0 ? eButtonState_Normal : eButtonState_Disabled;
    m_pSubBtn->SetButtonDefaultState(subState);
    KOrvanTutorialSkillTreeDlg* owner = TutorialOwner();
    int32_t top = GetTutorialNowCareerCanLearnSkillTopLev();
    if (top == -1) {
        // No career line: nothing can be raised; said once per tree.
        if (owner) owner->NoteTutorialCareerUnknown();
        top = 0;
    }
    const int32_t now = GetLv() + m_byAddLv;
    // Plus needs a point left and a level below both the talent's own top and the career's. With
    // byCol3 at 5, a career top of 3 and level 1 plus 1 added, now is 2 and plus is on; one more
    // point turns it off while minus stays on.
    const bool plus = owner && owner->m_wNowRemainPoint > 0 && m_pTalent && now < m_pTalent->byCol3 && now < top;
    m_pAddBtn->SetButtonDefaultState(plus ? eButtonState_Normal : eButtonState_Disabled);
    // With neither direction possible the pair is hidden, and RenderWindow then picks the narrow
    // frame.
    if (!plus && subState == eButtonState_Disabled) {
        m_pAddBtn->ShowWindow(eShow_Hide, 0);
        m_pSubBtn->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KTutorialSkillInfo::RefreshTutorialBtnState")
}

// Param 1 adds a point and param 0 takes one back. Other left clicks also return 1, so they count
// as handled.
int KTutorialSkillInfo::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    KOrvanTutorialSkillTreeDlg* owner = TutorialOwner();
    if (param == 1) {
        // The buttons only offer what may be added; a direct command (the
        // lesson's) is held to the same ground: an open cell, a point left
        // and a level below the talent's top.
        if (!owner || IsLocked() || owner->m_wNowRemainPoint == 0 || !m_pTalent ||
            GetLv() + m_byAddLv >= std::min<int32_t>(m_pTalent->byCol3, kLocked - 1))
            return 1;
        ++m_byAddLv;
        owner->SetNowRemainPoint(uint16_t(owner->m_wNowRemainPoint - 1));
        SetCountLook(m_byAddLv > 0 ? kCountRed : kCountWhite);
        if (m_pIcon && !IsLocked() && uint8_t(GetLv() + m_byAddLv) != 0)
            m_pIcon->SetEquipPicShowType(tutorialskilltree::kIconNormal);
        // The game cell's walk: a point added can only open children, and
        // an opening lights the same link groups either walk reaches.
        RefreshChildSkillState();
        return 1;
    }
    if (param == 0) {
        // Only points not yet submitted can be taken back; the test also keeps the byte from
        // wrapping to 255.
        if (m_byAddLv == 0) return 1;
        --m_byAddLv;
        if (owner) owner->SetNowRemainPoint(uint16_t(owner->m_wNowRemainPoint + 1));
        SetCountLook(m_byAddLv > 0 ? kCountRed : kCountWhite);
        if (m_pIcon && (IsLocked() || uint8_t(GetLv() + m_byAddLv) == 0))
            m_pIcon->SetEquipPicShowType(tutorialskilltree::kIconGreyed);
        // Taking a point away can lock children, so this needs the tutorial walk. If a child
        // requires level 2 and this cell drops from 2 to 1, the child darkens its links, returns
        // its added points and locks.
        TutorialRefreshChildSkillState();
        return 1;
    }
    return 1;
    K_GUARD_END(u"KTutorialSkillInfo::OnCommand")
}

// Fills the window's shared tip builder and returns 0 on success, 1 when there is nothing to show.
// The pointer in out belongs to the window, and the next call overwrites its contents.
int32_t KTutorialSkillInfo::GenerateTutorialTipData(KFormattedTextData** out, uint8_t level, int32_t showNext) {
    K_GUARD_BEGIN
    if (!m_pTalent || !CTalentManager::Exists()) return 1;
    // Talent records for successive levels have successive IDs, starting at the key for level 1:
    // key 100 at level 3 reads record 102. Level 0 reads the level 1 record, so an unlearned
    // talent still has a tip.
    const uint32_t id = level > 0 ? uint32_t(GetTalentKey() + level - 1) : GetTalentKey();
    const STalentData* talent = CTalentManager::Instance()->GetTalentData(id);
    KOrvanTutorialSkillTreeDlg* owner = TutorialOwner();
    if (!talent || !owner) return 1;
    KOrvanTutorialTipReferenceData& builder = owner->m_TutorialTipData;
    builder.ClearTipData();
    STalentTipArgument arg;
    arg.byNowLev = level;
    // An unknown career line comes back as -1 and is shown as 0.
    arg.byMaxLev = uint8_t(std::clamp(GetTutorialNowCareerCanLearnSkillTopLev(), 0, 255));
    const int32_t parents = m_vecParentSkill.Count();
    arg.byRequireCount = uint8_t(std::min(parents, 255));
    // Only the first three parents are described. bMet repeats the comparison
    // TutorialRefreshSkillState locks by, so the tip and the lock agree.
    for (int32_t i = 0; i < parents && i < 3; ++i) {
        const SSkillParentInfo& p = m_vecParentSkill[i];
        arg.arrRequire[i].strName = p.pCell && p.pCell->m_pTalent ? p.pCell->m_pTalent->strName : KBasicString();
        arg.arrRequire[i].byLevel = p.byLevel;
        arg.arrRequire[i].bMet = p.pCell && p.pCell->GetNowLv() >= p.byLevel ? 1 : 0;
    }
    arg.bGiveSkill = m_pTalent->byCol8 == 7 ? 1 : 0;
    arg.wGiveID = m_pTalent->wCol11;
    builder.GenerateTutorialTalentTipData(talent, arg, showNext);
    if (out) *out = &builder;
    return 0;
    K_GUARD_END(u"KTutorialSkillInfo::GenerateTutorialTipData")
}

int KTutorialSkillInfo::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (index == -1) return 1;
    if (index != 1) {
        if (!m_pTalent) return 1;
        // A learned talent with a non-zero wCol11 opens the level selector instead of a tip, so
        // this returns 1 with no data. Index 1 skips this branch and always asks for the text.
        if (m_pTalent->wCol11 != 0 && IsLearned()) {
            KOrvanTutorialSkillTreeDlg* owner = TutorialOwner();
            if (owner && owner->m_pSkillLvSelector) owner->m_pSkillLvSelector->SetSkill(this, owner);
            return 1;
        }
    }
    return GenerateTutorialTipData(data, GetNowLv(), 1);
    K_GUARD_END(u"KTutorialSkillInfo::QueryTipData")
}

void KTutorialSkillInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const KColor colour(GetAlphaLevel(0), 255, 255, 255);
    m_strShownFrame = KBasicString();
    // The frame is drawn in mode 1 or while the cell is not cached. Button states are refreshed
    // first because the frame depends on them: 62 wide with an active button, 48 without. In other
    // passes m_strShownFrame stays empty.
    if (m_pTalent && m_pAddBtn && m_pSubBtn && (mode == 1 || !m_bCached)) {
        RefreshTutorialBtnState();
        const bool anyOn = m_pAddBtn->m_nButtonState != eButtonState_Disabled ||
                           m_pSubBtn->m_nButtonState != eButtonState_Disabled;
        const bool wide = IsAddable() && anyOn;
        const bool skill = m_pTalent->wCol11 != 0;
        m_strShownFrame = wide ? (skill ? m_strFrameSkillBtn : m_strFrameTalentBtn)
                               : (skill ? m_strFrameSkill : m_strFrameTalent);
        const float w = wide ? 62.0f : 48.0f;
        KSpellTileFun::DrawSpellTile(m_strShownFrame, 0, 0, w, 48, float(at.x), float(at.y), w, 48, 0, 0, 1, 1, 0,
                                     colour, 0, -1, 1);
    }
    // Children come after the frame so it does not cover them, and the lock picture comes last to
    // lie over the icon. The lock is left out in mode 1 and drawn in the other passes, cached or
    // not.
    RenderChilds(at, mode);
    if (m_pTalent && IsLocked() && mode != 1)
        KSpellTileFun::DrawSpellTile(m_strLockPic, 0, 0, 48, 48, float(at.x + 5), float(at.y + 5), 48, 48, 0, 0, 1, 1,
                                     0, colour, 0, -1, 1);
    K_GUARD_END(u"KTutorialSkillInfo::RenderWindow")
}

// ---- the level selector ----

void KTutorialSkillLvSelector::class_PropertiesSetup() {}

int KTutorialSkillLvSelector::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)startMode, (void)direction;
    auto* cell = dynamic_cast<KTutorialSkillInfo*>(m_pSkillInfo);
    if (!cell) return 1;
    // The next level is shown beside the highest icon (the first one).
    const bool top = !m_vecLvIcon.IsEmpty() && hovered == m_vecLvIcon[0];
    // For these icons the index is the level itself, so each one shows its own level's tip, built
    // by the cell. Returns 1 without a tip if the selector holds no tutorial cell.
    return cell->GenerateTutorialTipData(data, uint8_t(index), top ? 1 : 0);
    K_GUARD_END(u"KTutorialSkillLvSelector::QueryTipData")
}
