/*
 * Builds the pages of the skill tree dialog: a tree page laid out from a career's grid data, and
 * two plain pages that fill rows with cells from a list. Each Construct drops the windows of the
 * previous layout, adds new ones and records them in m_vecSkillInfo, which the later calls walk.
 * The tree page also keeps its link pictures and, for each tree node, a group that points at the
 * node's pictures; RefreshLink counts through these groups how often a picture is lit. The two
 * plain pages share the helpers in skillpages and the SSkillPageGrid layout, and rebuild
 * themselves when they are shown.
 */
#include "skills/KSkillTreePage.h"

#include <tinyxml.h>

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KPictureBase.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillTreePage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KExtraSkillPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KHusbandWifeSkillPage, KPropertyPageBase, 0)

namespace skillpages {

// Null when the page is null, has no parent or sits in another kind of window. The kind is tested
// before the static_cast, which checks nothing itself.
KOrvanSkillTreeDlg* TreeDialogOf(KWindowBase* page) {
    KWindowBase* parent = page ? page->m_pParent : nullptr;
    if (!parent || !parent->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg))) return nullptr;
    return static_cast<KOrvanSkillTreeDlg*>(parent);
}

// One plain cell of a skill page at grid step k of a group.
struct SPlainCell {
    // The id has the upper 12 bits and the level the lower 4, so whoever fills this keeps ids to
    // 4095 and levels to 15. Skill 300 at level 7 gives 300 * 16 + 7 = 4807; 4807 & 0xF is 7 again
    // and 4807 >> 4 is 300.
    uint16_t wSkillKey = 0;  // skill id << 4 | level
    uint8_t byMinLv = 0;
};

// The list is emptied once its windows are dropped, so that no later loop uses their pointers.
void ClearCells(KWindowBase* page, KVector<KSkillInfo*>& cells) {
    for (KSkillInfo* cell : cells) page->DelClientWindow(cell);
    cells.Resize(0);
}

// Adds a group of plain cells; the y of the last one, or -1 when none.
int32_t AddGroup(KWindowBase* page, const SSkillPageGrid& grid, const KVector<SPlainCell>& group, int32_t offset,
                 KVector<KSkillInfo*>& cells) {
    int32_t lastY = -1;
    // k counts the group's entries, not the windows made: if a window can't be added, its grid
    // step stays blank, the next cell doesn't move up, and lastY keeps the y of the last cell that
    // was made.
    for (int32_t k = 0; k < group.Count(); ++k) {
        const int32_t x = grid.X(k), y = grid.Y(k, offset);
        auto* cell = static_cast<KSkillInfo*>(page->AddClientWindow(u"KSkillInfo", x, y, 62, 48, 0, 1));
        if (!cell) continue;
        lastY = y;
        cell->SetMaxLv(uint8_t(group[k].wSkillKey & 0xF));
        cell->SetMinLv(group[k].byMinLv);
        cell->UpdateIconInfo(uint16_t(group[k].wSkillKey >> 4), page->m_pParent);
        cell->SetIconSubID(2);
        cell->RefreshBtnState();
        cells.PushBack(cell);
    }
    return lastY;
}

}  // namespace skillpages

// ---- the tree page ----

KSkillTreePage::~KSkillTreePage() noexcept(false) { FreeLinkGroups(); }

void KSkillTreePage::class_PropertiesSetup() {}

// The groups come from new in Construct and are owned here. The pictures they point at are
// elements of m_vecLinkPic and are not freed with them. Emptying the list lets the destructor run
// this again after Destroy.
void KSkillTreePage::FreeLinkGroups() {
    K_GUARD_BEGIN
    for (SSkillTreeLinkGroup* group : m_vecLinkGroup) delete group;
    m_vecLinkGroup.Resize(0);
    K_GUARD_END(u"KSkillTreePage::FreeLinkGroups")
}

// The groups go before m_vecLinkPic because they hold pointers into it. The cells and pictures are
// not removed window by window as in Construct; their pointers are just forgotten before the base
// class runs its own Destroy.
void KSkillTreePage::Destroy() {
    K_GUARD_BEGIN
    FreeLinkGroups();
    m_vecSkillInfo.Resize(0);
    m_vecLinkPic.Resize(0);
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KSkillTreePage::Destroy")
}

void KSkillTreePage::TickWindow(KViewport* viewport, double elapsed) { K_GUARD_BEGIN KPropertyPageBase::TickWindow(viewport, elapsed);  K_GUARD_END(u"KSkillTreePage::TickWindow") }

int KSkillTreePage::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    // A missing CareerID, or one outside 0 to 65535, leaves the layout as it is: the cast to 16
    // bits would turn 65536 into career 0. The base class reads the element in either case.
    int32_t career = -1;
    if (LayoutReadInt(element, "CareerID", career) && career >= 0 && career <= 0xFFFF) Construct(uint16_t(career));
    return KPropertyPageBase::XMLSetProperties(element);
    K_GUARD_END(u"KSkillTreePage::XMLSetProperties")
}

// Gives an empty string without a skill manager, for an index past the end of the chosen table and
// for a null entry, so callers can pass the tree data's picture index unchecked.
KBasicString KSkillTreePage::LinkPicName(uint8_t index, bool lit) {
    K_GUARD_BEGIN
    if (!CSkillManager::Exists()) return KBasicString();
    const KVector<KBasicString*>& names =
        lit ? CSkillManager::Instance()->m_vecLinkPicLit : CSkillManager::Instance()->m_vecLinkPicUnlit;
    return index < names.Count() && names[index] ? *names[index] : KBasicString();
    K_GUARD_END(u"KSkillTreePage::LinkPicName")
}

// Can be called again to switch careers. The old windows are dropped while the lists still name
// them, then the lists are emptied. For a career without tree data the page stays without cells
// and keeps its former size.
void KSkillTreePage::Construct(uint16_t career) {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo) DelClientWindow(cell);
    for (SSkillTreeLinkPic& link : m_vecLinkPic) DelClientWindow(link.pPicture);
    FreeLinkGroups();
    m_vecSkillInfo.Resize(0);
    m_vecLinkPic.Resize(0);
    m_pTreeData = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillTreeData(career) : nullptr;
    if (!m_pTreeData) return;
    m_nWidth = m_pTreeData->byHeader1 * kSquare;
    m_nHeight = m_pTreeData->byHeader2 * kSquare;
    KVector<int32_t> talentSquares;
    // One pass sorts the squares: byThird 0 marks a talent square, put aside for the second loop,
    // and another value is the index of a link picture. Talent cells are therefore added after the
    // link pictures.
    for (int32_t j = 0; j < m_pTreeData->vecCell.Count(); ++j) {
        const SSkillTreeCell& square = m_pTreeData->vecCell[j];
        if (square.byThird == 0) {
            talentSquares.PushBack(j);
            continue;
        }
        auto* picture = static_cast<KSimplePicture*>(AddClientWindow(
            u"KSimplePicture", square.byCol * kSquare, square.byRow * kSquare, kSquare, kSquare, 0, 1));
        if (picture) picture->SetPic(LinkPicName(square.byThird, false));
        // The entry is stored even when the picture window is null, so that groups still find the
        // square by its index; code that uses pPicture tests it first.
        m_vecLinkPic.PushBack(SSkillTreeLinkPic{j, square.byThird, 0, picture});
    }
    KWindowBase* owner = m_pParent;
    for (int32_t i = 0; i < talentSquares.Count(); ++i) {
        const SSkillTreeCell& square = m_pTreeData->vecCell[talentSquares[i]];
        if (!square.pTalent || square.pTalent->nEnable == 0 || !owner) continue;
        // The 62 by 48 cell starts 9 pixels left of and above its square, so it reaches into the
        // neighbouring squares; a square in column 0 gets x -9.
        auto* cell = static_cast<KSkillInfo*>(AddClientWindow(u"KSkillInfo", square.byCol * kSquare - 9,
                                                              square.byRow * kSquare - 9, 62, 48, 0, 1));
        if (!cell) continue;
        cell->SetSkill(square.pTalent, owner);
        // i counts the talent squares, including those skipped above. If the first square's talent
        // is disabled, the second still gets 1 + 2 = 3, so a cell's number doesn't depend on which
        // others are shown.
        cell->SetIconSubID(uint8_t(i + 2));
        cell->UpdateIconInfo();
        m_vecSkillInfo.PushBack(cell);
    }
    for (SSkillTreeNode* node : m_pTreeData->vecNode) {
        if (!node) continue;
        // A node without a talent still gets a group, which keeps the default talent key.
        auto* group = new SSkillTreeLinkGroup;
        if (node->nCellIndex >= 0 && node->nCellIndex < m_pTreeData->vecCell.Count() &&
            m_pTreeData->vecCell[node->nCellIndex].pTalent)
            group->wTalentKey = m_pTreeData->vecCell[node->nCellIndex].pTalent->wTalentID;
        for (int32_t index : node->vecLinkCell)
            for (SSkillTreeLinkPic& link : m_vecLinkPic)
                if (link.nCellIndex == index) {
                    // The group keeps the address of an element of m_vecLinkPic. That list must be
                    // complete by now and must not grow or be reordered while groups exist, or
                    // these pointers would dangle.
                    group->vecLinkPic.PushBack(&link);
                    break;
                }
        m_vecLinkGroup.PushBack(group);
    }
    K_GUARD_END(u"KSkillTreePage::Construct")
}

void KSkillTreePage::ConstructRequest() {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo) cell->ConstructRequest();
    K_GUARD_END(u"KSkillTreePage::ConstructRequest")
}

// Returns the first cell with this talent, or null; cells without a talent are passed over.
KSkillInfo* KSkillTreePage::FindSkillInfo(uint16_t talentKey) const {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo)
        if (cell->m_pTalent && cell->m_pTalent->wTalentID == talentKey) return cell;
    return nullptr;
    K_GUARD_END(u"KSkillTreePage::FindSkillInfo")
}

// Groups can share a picture, so byLitCount counts the lit groups using it and the picture changes
// only between 0 and 1. With two groups lit the count is 2; unlighting one leaves 1 and the
// picture lit, unlighting the other gives 0 and the unlit picture.
void KSkillTreePage::RefreshLink(uint16_t talentKey, bool light) {
    K_GUARD_BEGIN
    bool changed = false;
    for (SSkillTreeLinkGroup* group : m_vecLinkGroup) {
        if (group->wTalentKey != talentKey) continue;
        for (SSkillTreeLinkPic* link : group->vecLinkPic) {
            if (light) {
                if (++link->byLitCount == 1 && link->pPicture) link->pPicture->SetPic(LinkPicName(link->byPicIndex, true));
                continue;
            }
            // Each unlight must match an earlier light; a count already at 0 means that the
            // pairing was broken.
            if (link->byLitCount == 0) K_FATAL_ASSERT(u"KOrvanSkillTreeDlg", 2428, u"Fatal error!");
            if (--link->byLitCount == 0) {
                if (link->pPicture) link->pPicture->SetPic(LinkPicName(link->byPicIndex, false));
                changed = true;
            }
        }
    }
    if (changed) OnDirtyNotify();
    K_GUARD_END(u"KSkillTreePage::RefreshLink")
}

// Cells with -1 in all three columns get maximum level 0 and leave the links alone. Others that
// are not yet locked become locked and give back their links. This has to come before the loop
// that zeroes the counts, as RefreshLink asserts on a count of 0.
void KSkillTreePage::ResetSkillLv() {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo) {
        const STalentData* t = cell->m_pTalent;
        if (!t) continue;
        if (t->nCol5 == -1 && t->nCol6 == -1 && t->nCol7 == -1) {
            cell->SetMaxLv(0);
        } else if (!cell->IsLocked()) {
            cell->SetMaxLv(KSkillInfo::kLocked);
            RefreshLink(t->wTalentID, false);
        }
    }
    const int32_t unlitNames = CSkillManager::Exists() ? CSkillManager::Instance()->m_vecLinkPicUnlit.Count() : 0;
    for (int32_t i = m_vecLinkPic.Count() - 1; i >= 0; --i) {
        SSkillTreeLinkPic& link = m_vecLinkPic[i];
        link.byLitCount = 0;
        // A picture index without an unlit name keeps its present picture instead of getting an
        // empty name; without a skill manager that holds for all of them.
        if (link.byPicIndex < unlitNames && link.pPicture) link.pPicture->SetPic(LinkPicName(link.byPicIndex, false));
    }
    K_GUARD_END(u"KSkillTreePage::ResetSkillLv")
}

void KSkillTreePage::ResetAddPoint() {
    K_GUARD_BEGIN
    for (KSkillInfo* cell : m_vecSkillInfo) cell->ResetAddPoint();
    K_GUARD_END(u"KSkillTreePage::ResetAddPoint")
}

void KSkillTreePage::ShowPointReductionUI() {
    K_GUARD_BEGIN
    for (int32_t i = m_vecSkillInfo.Count() - 1; i >= 0; --i) m_vecSkillInfo[i]->ShowPointReductionUI(&m_vecSkillInfo);
    K_GUARD_END(u"KSkillTreePage::ShowPointReductionUI")
}

// Orders the cells so that one for which CheckParentSkill answers true against another waits until
// that other is placed. With A and B pending and B depending on A, the first pass skips B and
// takes A, and the second takes B. Results are appended to both lists, and entries are written for
// whatever cells already held too.
void KSkillTreePage::GetAddPointInfo(KVector<SAddPointEntry>& entries, KVector<KSkillInfo*>& cells) const {
    K_GUARD_BEGIN
    KVector<KSkillInfo*> pending;
    SAddPointEntry entry;
    for (KSkillInfo* cell : m_vecSkillInfo)
        if (cell->GetAddPointEntry(entry)) pending.PushBack(cell);
    for (int32_t pass = 0; pass < kMaxPasses && !pending.IsEmpty(); ++pass)
        for (int32_t k = pending.Count() - 1; k >= 0; --k) {
            if (k >= pending.Count()) continue;
            bool waits = false;
            for (int32_t o = 0; o < pending.Count() && !waits; ++o)
                if (o != k && pending[k]->CheckParentSkill(pending[o])) waits = true;
            if (waits) continue;
            cells.PushBack(pending[k]);
            pending.EraseAt(k);
        }
    // Cells still waiting after kMaxPasses, for instance two that wait for each other, are added
    // in their remaining order rather than lost.
    for (KSkillInfo* cell : pending) cells.PushBack(cell);
    for (KSkillInfo* cell : cells)
        if (cell->GetAddPointEntry(entry)) entries.PushBack(entry);
    K_GUARD_END(u"KSkillTreePage::GetAddPointInfo")
}

// ---- the extra and husband-and-wife pages ----

SSkillPageGrid SSkillPageGrid::For(int32_t pageWidth) {
    SSkillPageGrid grid;
    // Thirty pixels are set aside and the rest is cut into steps of 50. A width of 300 leaves 270:
    // 5 columns, and a margin of 20 / 2 - 3 = 7. Under 50 the default grid is returned, and
    // callers give up when its column count is 0.
    const int32_t a = pageWidth - 30;
    if (a < 50) return grid;
    grid.nColumns = a / 50;
    grid.nMargin = (a % 50) / 2 - 3;
    return grid;
}

void KExtraSkillPage::class_PropertiesSetup() {}

int KExtraSkillPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        // A null tree page keeps the size set earlier and rebuilds just the cells, so the list is
        // current each time the page is shown.
        Construct(nullptr);
        OnDirtyNotify();
    }
    return KPropertyPageBase::OnShowWindow(shown);
    K_GUARD_END(u"KExtraSkillPage::OnShowWindow")
}

void KExtraSkillPage::Construct(KSkillTreePage* treePage) {
    K_GUARD_BEGIN
    using skillpages::SPlainCell;
    if (treePage) {
        m_nWidth = treePage->m_nWidth;
        m_nHeight = treePage->m_nHeight + 25;
    }
    skillpages::ClearCells(this, m_vecSkillInfo);
    // Without a main player the list is empty: the titles still follow it.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const KVector<SPlayerSkillAreaState::SExtraSkill> extra =
        player ? player.SkillAreaState()->m_vecExtraSkill : KVector<SPlayerSkillAreaState::SExtraSkill>();
    KVector<SPlainCell> groupA, groupB;
    for (const SPlayerSkillAreaState::SExtraSkill& e : extra) {
        // These limits make id and level fit the 16-bit key; a larger level would spill into the
        // id bits.
        if (e.nSkillID < 0 || e.nSkillID > 0xFFF || e.nLevel < 0 || e.nLevel > 15) continue;
        const SSkillAttr* skill = CSkillManager::Exists()
                                      ? CSkillManager::Instance()->GetSkillData(uint16_t(e.nSkillID), uint8_t(e.nLevel))
                                      : nullptr;
        // Skills of page 4 are left to KHusbandWifeSkillPage, which takes no others.
        if (!skill || skill->nSkillPage == 4) continue;
        const SPlainCell cell{uint16_t((e.nSkillID << 4) | e.nLevel), 0};
        if (skill->nSkillPage == 1)
            groupA.PushBack(SPlainCell{cell.wSkillKey, uint8_t(e.nLowest & 0xFF)});
        else
            groupB.PushBack(SPlainCell{cell.wSkillKey, uint8_t(e.nLowest & 0xF)});
    }
    const SSkillPageGrid grid = SSkillPageGrid::For(m_nWidth);
    // Leaves before the division by nColumns below; the old cells are gone by then and the titles
    // stay as they were.
    if (grid.nColumns == 0) return;
    KOrvanSkillTreeDlg* dlg = skillpages::TreeDialogOf(this);
    auto show = [](KWindowBase* w, bool on) {
        if (w) w->ShowWindow(on ? eShow_Show : eShow_Hide, 0);
    };
    const bool hasA = !groupA.IsEmpty();
    if (dlg) show(dlg->m_pExtraSkillTitle, hasA);
    const int32_t lastA = skillpages::AddGroup(this, grid, groupA, 0, m_vecSkillInfo);
    // r counts full rows only. Seven cells in 5 columns give r = 1 and gap = 2, so the second
    // group is offset by 2 * 66 = 132; with r 0, or 2 and more, gap is 1. Without a first group
    // the offset is 0 and the label sits at 70.
    const int32_t r = groupA.Count() / grid.nColumns;
    const int32_t gap = r < 2 ? r + 1 : 1;
    if (groupB.IsEmpty()) {
        if (dlg) show(dlg->m_pExNormalSkillTitle, false);
        return;
    }
    if (dlg) {
        show(dlg->m_pExNormalSkillTitle, true);
        dlg->SetExNormalSkillLabel(47, hasA ? r * 50 + lastA + 28 + gap * 80 : 70);
    }
    skillpages::AddGroup(this, grid, groupB, hasA ? gap * 66 : 0, m_vecSkillInfo);
    K_GUARD_END(u"KExtraSkillPage::Construct")
}

void KHusbandWifeSkillPage::class_PropertiesSetup() {}

int KHusbandWifeSkillPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        Construct(nullptr);
        OnDirtyNotify();
    }
    return KPropertyPageBase::OnShowWindow(shown);
    K_GUARD_END(u"KHusbandWifeSkillPage::OnShowWindow")
}

// Works like the extra page with a single group and no titles. The cell's maximum level comes from
// nTopLev and its minimum from the low four bits of nBaseLev; the tree page's height is taken over
// without the extra 25.
void KHusbandWifeSkillPage::Construct(KSkillTreePage* treePage) {
    K_GUARD_BEGIN
    using skillpages::SPlainCell;
    if (treePage) {
        m_nWidth = treePage->m_nWidth;
        m_nHeight = treePage->m_nHeight;
    }
    skillpages::ClearCells(this, m_vecSkillInfo);
    if (!CSkillManager::Exists()) return;
    CSkillManager* skills = CSkillManager::Instance();
    const KVector<SHusbandWifeSkill> list = skills->m_vecHusbandWifeSkill;
    KVector<SPlainCell> group;
    for (const SHusbandWifeSkill& e : list) {
        if (e.nSkillID < 0 || e.nSkillID > 0xFFF || e.nTopLev < 0 || e.nTopLev > 15) continue;
        const SSkillAttr* skill = skills->GetSkillData(uint16_t(e.nSkillID), uint8_t(e.nTopLev));
        if (!skill || skill->nSkillPage != 4) continue;
        group.PushBack(SPlainCell{uint16_t((e.nSkillID << 4) | e.nTopLev), uint8_t(e.nBaseLev & 0xF)});
    }
    const SSkillPageGrid grid = SSkillPageGrid::For(m_nWidth);
    if (grid.nColumns == 0) return;
    skillpages::AddGroup(this, grid, group, 0, m_vecSkillInfo);
    K_GUARD_END(u"KHusbandWifeSkillPage::Construct")
}
