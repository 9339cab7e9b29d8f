/*
 * Runs one cell of the skill windows, showing a talent or, with m_pTalent null, a plain skill, and
 * the row of level icons that opens from it. A talent cell holds points on trial in m_byAddLv,
 * taken from the tree dialog's m_wNowRemainPoint and returned when dropped. Cells are linked as
 * parents and children: a level change reaches RefreshChildSkillState, which locks or opens the
 * dependent cells. Hovering leads to QueryTipData, which builds a tip in the owner's shared
 * builder or fills the selector, from which a level can be dragged.
 */
#include "skills/KSkillInfo.h"

#include <algorithm>

#include <tinyxml.h>

#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "character/CareerManager.h"
#include "base/GuildHooks.h"
#include "base/SkillCellOwner.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "base/KPlayerFace.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillTreePage.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDragDrop.h"
#include "ui/KGameButtons.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSkillInfo, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkillLvSelector, KWindowBase, 0)

namespace skillcell {

// A 32-bit colour value as the cells write it: its bytes in memory order
// are alpha, red, green, blue.
KColor ColourOfValue(uint32_t v) {
    // The lowest byte is the alpha: 0x00B4FFFF gives alpha 255, red 255, green 180 and blue 0.
    return KColor(uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t((v >> 16) & 0xFF), uint8_t(v >> 24));
}

void DebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

uint16_t KindOf(KWindowBase* owner) {
    // A null owner and a window that is no dialog share kind 0, which matches none of the owner
    // kinds tested in this code.
    if (!owner || !owner->IsKindOf(KRUNTIME_CLASS(KDialogBase))) return 0;
    return static_cast<KDialogBase*>(owner)->GetDialogKind();
}

// The career line of the main player (its career, low 8 bits, and the
// careers it inherits); false when it cannot be had.
bool CareerLine(KVector<SCAREERATTR*>& out) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !CCareerManager::Exists()) return false;
    return CCareerManager::Instance()->GetInheritCareerData(uint16_t(player.GetCareer() & 0xFF), out) != 0 &&
           out.Count() > 0;
}

// The highest level the career line may learn of a talent, 0 when none.
int32_t TopLevelOnLine(const KVector<SCAREERATTR*>& line, uint16_t talentKey) {
    if (!CTalentManager::Exists()) return 0;
    int32_t best = 0;
    for (SCAREERATTR* career : line) {
        if (!career) continue;
        const int32_t key = CTalentManager::Instance()->GetSkillTopLevByCareer(talentKey, career->wCareerID);
        // A key keeps its level, less one, in the low four bits, so 0x3092 stands for level 3. A
        // negative key means that this career offers no level and leaves the best so far as it is.
        if (key >= 0) best = std::max(best, (key & 0xF) + 1);
    }
    return best;
}

// The tip builder of a cell's owner dialog: the skill tree's, or the one
// a window of plain skill cells keeps (null: none, or any other owner).
KOrvanTipReferenceData* OwnerTipBuilder(KWindowBase* owner) {
    if (!owner) return nullptr;
    if (owner->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg))) return &static_cast<KOrvanSkillTreeDlg*>(owner)->m_TipData;
    if (auto* cells = dynamic_cast<ISkillCellOwner*>(owner)) return cells->SkillCellTipBuilder();
    return nullptr;
}

// The level selector of a cell's owner dialog: the skill tree's, or the
// one a window of plain skill cells keeps, made as its child the first
// time a cell opens it; null for any other owner.
KSkillLvSelector* OwnerLvSelector(KWindowBase* owner) {
    if (!owner) return nullptr;
    if (owner->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg)))
        return static_cast<KOrvanSkillTreeDlg*>(owner)->m_pSkillLvSelector;
    auto* cells = dynamic_cast<ISkillCellOwner*>(owner);
    if (!cells) return nullptr;
    if (!cells->m_pCellLvSelector) {
        // Created without a size and hidden at once; SetSkill gives it its size and shows it. The
        // owner keeps the pointer, so later calls reuse the same window.
        cells->m_pCellLvSelector = owner->AddClientWindow(u"KSkillLvSelector", 0, 0, 0, 0, 0, 1);
        if (cells->m_pCellLvSelector) cells->m_pCellLvSelector->ShowWindow(eShow_Hide, 0);
    }
    KWindowBase* selector = cells->m_pCellLvSelector;
    // The owner stores it as a plain window, so the class is checked before the cast.
    return selector && selector->IsKindOf(KRUNTIME_CLASS(KSkillLvSelector)) ? static_cast<KSkillLvSelector*>(selector)
                                                                            : nullptr;
}

// The title line of a plain skill's tip by its owner: the skill tree 21062,
// the character windows 21143, the guild setup windows 21207.
uint32_t PlainSkillTipTitle(uint16_t ownerKind) {
    if (ownerKind == 256 || ownerKind == 286) return 21143;
    if (ownerKind == 1538 || ownerKind == 1563) return 21207;
    return 21062;
}

// Whether the skill at the level is a guild member's own skill (a guild
// skill row of kind 1): those are macros, dragged from the cell itself.
bool IsPersonalGuildSkill(uint16_t skillId, uint8_t level) { return SGuildHooks::IsPersonalGuildSkill(skillId, level); }

}  // namespace skillcell

using skillcell::ColourOfValue;

KSkillInfo::KSkillInfo()
    : m_strFrameSkillBtn(u"NSKILL.SKI018"),
      m_strFrameSkill(u"NSKILL.SKI020"),
      m_strFrameTalentBtn(u"NSKILL.SKI019"),
      m_strFrameTalent(u"NSKILL.SKI021"),
      m_strLockPic(u"NSKILL.SKI028") {}

void KSkillInfo::class_PropertiesSetup() {}

// Both lists point at neighbouring cells that this cell does not own. Only the lists are emptied,
// the cells themselves are left alone.
void KSkillInfo::Destroy() {
    K_GUARD_BEGIN
    m_vecChildSkill.Resize(0);
    m_vecParentSkill.Resize(0);
    KWindowBase::Destroy();
    K_GUARD_END(u"KSkillInfo::Destroy")
}

void KSkillInfo::InitWindow() {
    K_GUARD_BEGIN
    m_pIcon = static_cast<KAcceleratePicture*>(AddClientWindow(u"KAcceleratePicture", 9, 9, 32, 32, 0, 1));
    if (m_pIcon) {
        m_pIcon->m_nDialogKind = kSkillTreeOwner;
        // The highlight pictures belong to the tree dialog, which is looked for two levels up.
        // Under any other window the icon is left without them here.
        KWindowBase* grand = m_pParent ? m_pParent->m_pParent : nullptr;
        if (grand && grand->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg))) {
            auto* dlg = static_cast<KOrvanSkillTreeDlg*>(grand);
            m_pIcon->m_pStatePic1 = dlg->m_pIconHighlight[0];
            m_pIcon->m_pStatePic2 = dlg->m_pIconHighlight[1];
            m_pIcon->m_pHoverFrame = dlg->m_pIconHighlight[2];
            m_pIcon->m_pPressedFrame = dlg->m_pIconHighlight[3];
        }
    }
    auto button = [&](int32_t y, int32_t subId, const char16_t* pic) {
        auto* b = static_cast<KPlusMinusButton*>(AddClientWindow(u"KPlusMinusButton", 44, y, 12, 12, 0, 1));
        if (!b) return b;
        const KBasicString base(pic);
        b->SetStatePics(base);
        // This number tells the two buttons apart in OnCommand: 0 takes a point back, 1 adds one.
        b->m_nParam = subId;
        return b;
    };
    m_pSubBtn = button(27, 0, u"NALLIANCE.ALS021");
    m_pAddBtn = button(12, 1, u"NALLIANCE.ALS020");
    K_GUARD_END(u"KSkillInfo::InitWindow")
}

int KSkillInfo::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    // The start value -1 makes an attribute that was not read fail the checks below, so a layout
    // can leave the skill out and still set a sub id.
    int32_t career = -1, index = -1, subId = -1;
    LayoutReadInt(element, "CareerID", career);
    LayoutReadInt(element, "SkillIndex", index);
    if (career >= 0 && career <= 0xFFFF && CCareerManager::Exists() && CSkillManager::Exists()) {
        KVector<SCAREERATTR*> line;
        // The inherited line only serves as a test that the career is known; its entries are not
        // used here.
        SSkillTreeData* tree = CCareerManager::Instance()->GetInheritCareerData(uint16_t(career), line)
                                   ? CSkillManager::Instance()->GetSkillTreeData(uint16_t(career))
                                   : nullptr;
        // SetSkill raises a fatal error on a null talent or owner, so both are tested before the
        // call.
        if (tree && index >= 0 && index < tree->vecCell.Count() && tree->vecCell[index].pTalent && m_pParent)
            SetSkill(tree->vecCell[index].pTalent, m_pParent);
    }
    if (LayoutReadInt(element, "IconSubID", subId)) SetIconSubID(uint8_t(subId));
    UpdateIconInfo();
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSkillInfo::XMLSetProperties")
}

// Zero for a plain skill cell. For a talent this is the key of level 1, and level n has this key
// plus n - 1, which is how the other methods build their keys.
uint16_t KSkillInfo::GetTalentKey() const { return m_pTalent ? m_pTalent->wTalentID : 0; }

uint16_t KSkillInfo::OwnerKind() const { K_GUARD_BEGIN return skillcell::KindOf(m_pOwnerDlg);  K_GUARD_END(u"KSkillInfo::OwnerKind") }

// Null for any owner but the skill tree, so cells in other windows skip the bookkeeping of points
// and links.
KOrvanSkillTreeDlg* KSkillInfo::TreeOwner() const {
    K_GUARD_BEGIN
    if (!m_pOwnerDlg || !m_pOwnerDlg->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg))) return nullptr;
    return static_cast<KOrvanSkillTreeDlg*>(m_pOwnerDlg);
    K_GUARD_END(u"KSkillInfo::TreeOwner")
}

bool KSkillInfo::CheckChildSkill(const KSkillInfo* cell) const {
    K_GUARD_BEGIN
    for (KSkillInfo* c : m_vecChildSkill)
        if (c == cell) return true;
    return false;
    K_GUARD_END(u"KSkillInfo::CheckChildSkill")
}

bool KSkillInfo::CheckParentSkill(const KSkillInfo* cell) const {
    K_GUARD_BEGIN
    for (const SSkillParentInfo& p : m_vecParentSkill)
        if (p.pCell == cell) return true;
    return false;
    K_GUARD_END(u"KSkillInfo::CheckParentSkill")
}

void KSkillInfo::SetSkill(STalentData* talent, KWindowBase* owner) {
    K_GUARD_BEGIN
    if (!talent || !owner) K_FATAL_ASSERT(u"KOrvanSkillTreeDlg", 567, u"Fatal Error!");
    m_pTalent = talent;
    m_pOwnerDlg = owner;
    // Has to follow the owner's assignment, because it returns pending points through TreeOwner,
    // which reads m_pOwnerDlg.
    ResetAddPoint();
    K_GUARD_END(u"KSkillInfo::SetSkill")
}

void KSkillInfo::UpdateIconInfo() {
    K_GUARD_BEGIN
    if (!m_pTalent || !m_pIcon) return;
    m_pIcon->SetInitData(kDragSkill, m_pTalent->wTalentID, 0, GetLv(), m_pTalent->strIconName);
    K_GUARD_END(u"KSkillInfo::UpdateIconInfo")
}

// Used for a plain skill. The id changes only if the skill table has a row for it at the cell's
// present level, so the level should be set first. A given owner is taken over even when that
// lookup fails.
void KSkillInfo::UpdateIconInfo(uint16_t skillId, KWindowBase* owner) {
    K_GUARD_BEGIN
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, GetLv()) : nullptr;
    if (skill && m_pIcon) {
        m_pIcon->SetInitData(kDragSkill, skillId, 0, GetLv(), skill->strIconName);
        m_wSkillID = skillId;
    } else if (skill) {
        m_wSkillID = skillId;
    }
    if (owner) m_pOwnerDlg = owner;
    K_GUARD_END(u"KSkillInfo::UpdateIconInfo")
}

void KSkillInfo::SetIconSubID(uint8_t id) {
    K_GUARD_BEGIN
    if (m_pIcon) m_pIcon->SetSubID(id);
    K_GUARD_END(u"KSkillInfo::SetIconSubID")
}

void KSkillInfo::SetIconLook() {
    K_GUARD_BEGIN
    if (!m_pIcon) return;
    // Show type 0 is the look of a learned skill; type 3 is the greyed one that SetGreyed also
    // uses.
    if (IsLearned()) {
        m_pIcon->SetEquipPicShowType(0);
        // Only a talent cell decides its hover look when learned (by the
        // skill it grants); a plain cell keeps the one it has.
        if (m_pTalent) m_pIcon->SetShowMouseHover(int32_t(m_pTalent->wCol11 != 0));
    } else {
        m_pIcon->SetEquipPicShowType(3);
        m_pIcon->SetShowMouseHover(0);
    }
    K_GUARD_END(u"KSkillInfo::SetIconLook")
}

void KSkillInfo::SetCount(int32_t count, uint32_t colour) {
    K_GUARD_BEGIN
    if (!m_pIcon) return;
    m_pIcon->SetShowCount(uint16_t(count));
    m_pIcon->SetCountColor(ColourOfValue(colour));
    K_GUARD_END(u"KSkillInfo::SetCount")
}

void KSkillInfo::SetGreyed() {
    K_GUARD_BEGIN
    if (m_pIcon) m_pIcon->SetEquipPicShowType(3);
    K_GUARD_END(u"KSkillInfo::SetGreyed")
}

// kLocked is stored in the same byte as the level, so locking a cell gives up its level. The
// children come last because they read the new level when they decide whether to lock or open.
void KSkillInfo::SetMaxLv(uint8_t level) {
    K_GUARD_BEGIN
    m_byMaxLv = level;
    SetIconLook();
    // The number on a talent cell can include pending points and is written by SetCount, so only a
    // plain cell gets it here.
    if (!m_pTalent && m_pIcon) m_pIcon->SetShowCount(level);
    RefreshChildSkillState();
    K_GUARD_END(u"KSkillInfo::SetMaxLv")
}

// The lower bound is itself left out of the selector: a minimum of 2 and a maximum of 5 offer the
// levels 5, 4 and 3.
void KSkillInfo::SetMinLv(uint8_t level) {
    K_GUARD_BEGIN
    m_byMinLv = level;
    SetIconLook();
    RefreshChildSkillState();
    K_GUARD_END(u"KSkillInfo::SetMinLv")
}

void KSkillInfo::ResetAddPoint() {
    K_GUARD_BEGIN
    KOrvanSkillTreeDlg* tree = TreeOwner();
    // Pending points go back to the tree before the counter is cleared: 3 pending and 2 left make
    // 5.
    if (m_byAddLv != 0 && tree) tree->SetNowRemainPoint(uint16_t(tree->m_wNowRemainPoint + m_byAddLv));
    m_byAddLv = 0;
    SetCount(GetLv(), kCountWhite);
    if (IsLocked() || GetLv() == 0) SetGreyed();
    // Children that were opened by the pending levels may now fall short; they lock in turn and
    // return their own points.
    RefreshChildSkillState();
    K_GUARD_END(u"KSkillInfo::ResetAddPoint")
}

// Links the cell to up to three prerequisite cells, each given as one key or -1 for none. Parents
// are looked up in the tree by their talent key, so the other cells need their talents before this
// runs. A prerequisite without a cell in the tree adds no entry to check.
void KSkillInfo::ConstructRequest() {
    K_GUARD_BEGIN
    if (!m_pTalent) return;
    KOrvanSkillTreeDlg* tree = TreeOwner();
    bool any = false;
    for (int32_t key : {m_pTalent->nCol5, m_pTalent->nCol6, m_pTalent->nCol7}) {
        if (key == -1) continue;
        any = true;
        // The key is split into talent and level: 0x3092 asks for talent 0x3090 at level 3, since
        // the low four bits hold the level less one.
        KSkillInfo* parent = tree ? tree->FindSkillInfo(uint16_t(key & 0xFFF0)) : nullptr;
        if (!parent) continue;
        parent->RegChildSkill(this);
        m_vecParentSkill.PushBack(SSkillParentInfo{parent, uint8_t((key & 0xF) + 1)});
    }
    // A cell with any prerequisite starts locked and waits for RefreshSkillState to find its
    // parents high enough. One without starts open at level 0.
    SetMaxLv(any ? kLocked : 0);
    K_GUARD_END(u"KSkillInfo::ConstructRequest")
}

void KSkillInfo::RegChildSkill(KSkillInfo* cell) {
    K_GUARD_BEGIN
    if (!cell) return;
    // A new cell replaces an older one for the same talent, so a child is not refreshed twice. The
    // loop runs backwards because erasing moves the later entries down.
    for (int32_t i = m_vecChildSkill.Count() - 1; i >= 0; --i)
        if (m_vecChildSkill[i]->m_pTalent == cell->m_pTalent) m_vecChildSkill.EraseAt(i);
    m_vecChildSkill.PushBack(cell);
    K_GUARD_END(u"KSkillInfo::RegChildSkill")
}

void KSkillInfo::RefreshSkillState() {
    K_GUARD_BEGIN
    KOrvanSkillTreeDlg* tree = TreeOwner();
    for (const SSkillParentInfo& p : m_vecParentSkill) {
        // A single parent below its required level is enough to lock the cell.
        if (p.pCell->GetNowLv() >= p.byLevel) continue;
        // A cell that is already locked has nothing left to change, and returning here also ends
        // the chain through its children.
        if (!IsLocked()) {
            if (tree) tree->RefreshLink(GetTalentKey(), false);
            // Pending points go back before the lock is set, so a locked cell holds none and
            // GetAddPointEntry has nothing to report for it.
            ResetAddPoint();
            SetMaxLv(kLocked);
        }
        return;
    }
    // Reached only when no parent falls short. The cell opens at level 0, because the lock had
    // replaced any level it held.
    if (IsLocked()) {
        if (tree) tree->RefreshLink(GetTalentKey(), true);
        SetMaxLv(0);
    }
    K_GUARD_END(u"KSkillInfo::RefreshSkillState")
}

void KSkillInfo::RefreshChildSkillState() {
    K_GUARD_BEGIN
    // A copy: a child's lock may run back through this cell's list.
    KVector<KSkillInfo*> children = m_vecChildSkill;
    for (KSkillInfo* child : children) child->RefreshSkillState();
    K_GUARD_END(u"KSkillInfo::RefreshChildSkillState")
}

int32_t KSkillInfo::GetNowCareerCanLearnSkillTopLev() const {
    K_GUARD_BEGIN
    KVector<SCAREERATTR*> line;
    // The result -1 means the career line cannot be had, while 0 means the line is known but
    // offers no level of this talent.
    if (!skillcell::CareerLine(line)) return -1;
    return skillcell::TopLevelOnLine(line, GetTalentKey());
    K_GUARD_END(u"KSkillInfo::GetNowCareerCanLearnSkillTopLev")
}

int32_t KSkillInfo::CareerCapForButtons() const {
    K_GUARD_BEGIN
    const int32_t cap = GetNowCareerCanLearnSkillTopLev();
    if (cap >= 0) return cap;
    // An unknown line counts as a cap of 0, so no point can be added, and the tree is told about
    // it.
    if (KOrvanSkillTreeDlg* tree = TreeOwner()) tree->NoteUnknownCareerLine();
    return 0;
    K_GUARD_END(u"KSkillInfo::CareerCapForButtons")
}

bool KSkillInfo::IsAddable() const {
    K_GUARD_BEGIN
    const KOrvanSkillTreeDlg* tree = TreeOwner();
    // Tests m_wRemainPoint and not m_wNowRemainPoint, which falls as points are placed on trial.
    // After the last point is placed the cell still counts as addable, so its minus button can
    // take the point back.
    return tree && m_pTalent && tree->m_wRemainPoint > 0 && !IsLocked();
    K_GUARD_END(u"KSkillInfo::IsAddable")
}

void KSkillInfo::RefreshBtnState() {
    K_GUARD_BEGIN
    if (!m_pAddBtn || !m_pSubBtn) return;
    // Past this test both the tree and m_pTalent are known to be set, which the reads below depend
    // on.
    if (!IsAddable()) {
        m_pAddBtn->ShowWindow(eShow_Hide, 0);
        m_pSubBtn->ShowWindow(eShow_Hide, 0);
        return;
    }
    m_pAddBtn->ShowWindow(eShow_Show, 0);
    m_pSubBtn->ShowWindow(eShow_Show, 0);
    const int32_t subState = m_byAddLv != 0 ? eButtonState_Normal : eButtonState_Disabled;
    m_pSubBtn->ForceButtonState(subState);
    bool plus = true;
    if (KOrvanSkillTreeDlg* tree = TreeOwner()) {
        const int32_t now = GetLv() + m_byAddLv;
        // Points left, the talent's own limit and the career's limit must all allow one more. At
        // level 3 with one pending, now is 4, so a career cap of 4 turns plus off even if byCol3
        // is 5.
        plus = tree->m_wNowRemainPoint > 0 && now < m_pTalent->byCol3 && now < CareerCapForButtons();
    }
    m_pAddBtn->ForceButtonState(plus ? eButtonState_Normal : eButtonState_Disabled);
    // With both buttons off the pair is hidden, and RenderWindow then picks the small frame.
    if (!plus && subState == eButtonState_Disabled) {
        m_pAddBtn->ShowWindow(eShow_Hide, 0);
        m_pSubBtn->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KSkillInfo::RefreshBtnState")
}

// Sets the buttons while the tree is in point reduction mode, where plus is always off and minus
// depends on the children. RefreshBtnState is not used in that mode, so the states set here last
// through drawing.
void KSkillInfo::ShowPointReductionUI(const KVector<KSkillInfo*>* cells) {
    K_GUARD_BEGIN
    KOrvanSkillTreeDlg* tree = TreeOwner();
    if (!tree || !tree->m_bPointReduction || !m_pAddBtn || !m_pSubBtn) return;
    m_pAddBtn->ForceButtonState(eButtonState_Disabled);
    // Once a reduction key is chosen, no cell offers another. The list of cells is only tested for
    // null and never read.
    if (tree->m_wReductionKey != 0 || !cells) {
        m_pSubBtn->ForceButtonState(eButtonState_Disabled);
        return;
    }
    bool may = IsLearned();
    for (KSkillInfo* child : m_vecChildSkill) {
        if (!may) break;
        if (!child->IsLearned()) continue;
        bool listed = false;
        for (const SSkillParentInfo& p : child->m_vecParentSkill)
            if (p.pCell == this) {
                listed = true;
                // At level 3, a learned child that needs 3 forbids the step down to 2, while one
                // that needs 2 allows it.
                if (p.byLevel >= GetLv()) may = false;
            }
        // A learned child that does not name this cell among its parents blocks the reduction too,
        // since its required level is unknown here.
        if (!listed) may = false;
    }
    m_pSubBtn->ForceButtonState(may ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KSkillInfo::ShowPointReductionUI")
}

bool KSkillInfo::GetAddPointEntry(SAddPointEntry& out) const {
    K_GUARD_BEGIN
    if (m_byAddLv == 0) return false;
    // The key names the level reached with the pending points: base 0x3090 at level 2 with one
    // pending gives 0x3092, which is level 3.
    out.wTalentKey = uint16_t(GetTalentKey() + m_byMaxLv + m_byAddLv - 1);
    out.wCount = m_byAddLv;
    return true;
    K_GUARD_END(u"KSkillInfo::GetAddPointEntry")
}

int KSkillInfo::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    KOrvanSkillTreeDlg* tree = TreeOwner();
    if (tree && tree->m_bPointReduction) {
        if (param == 0 && IsLearned()) {
            // Only the shown number drops. The cell's level stays as it is, so the key built below
            // still names the level being removed: level 3 of talent 0x3090 sends 0x3092.
            SetCount(GetLv() - 1, kCountRed);
            tree->SetNowRemainPoint(uint16_t(tree->m_wNowRemainPoint + 1));
            if (IsLocked() || GetLv() + m_byAddLv == 0) SetGreyed();
            tree->PointReductionUIDoReduction(uint16_t(GetTalentKey() + GetLv() - 1));
        }
        return 1;
    }
    if (param == 0) {
        if (m_byAddLv == 0) return 1;
        // Lowered before the children are refreshed, so that those relying on this level lock and
        // hand back their points.
        --m_byAddLv;
        SetCount(GetLv() + m_byAddLv, m_byAddLv == 0 ? kCountWhite : kCountRed);
        if (tree) tree->SetNowRemainPoint(uint16_t(tree->m_wNowRemainPoint + 1));
        if (GetNowLv() == 0) SetGreyed();
        RefreshChildSkillState();
        return 1;
    }
    if (param == 1) {
        if (m_pTalent && CTalentManager::Exists()) {
            // Looks up the row of the next level: at level 2 in total, base plus 2 is the key of
            // level 3. A row marked as not enabled refuses the point; with no row the limits below
            // decide.
            const STalentData* next =
                CTalentManager::Instance()->GetTalentData(uint32_t(GetTalentKey() + GetLv() + m_byAddLv));
            if (next && next->nEnable == 0) return 1;
        }
        // The limits are tested again at the click, independently of the state the plus button was
        // last given.
        if (!tree || GetLv() + m_byAddLv >= CareerCapForButtons() || tree->m_wNowRemainPoint == 0) return 1;
        tree->SetNowRemainPoint(uint16_t(tree->m_wNowRemainPoint - 1));
        ++m_byAddLv;
        SetCount(GetLv() + m_byAddLv, kCountRed);
        // The first pending point takes the grey off a talent that has not been learned yet.
        if (GetNowLv() != 0 && m_pIcon) m_pIcon->SetEquipPicShowType(0);
        RefreshChildSkillState();
        if (m_pAddBtn) m_pAddBtn->OnIntoWindow();
    }
    return 1;
    K_GUARD_END(u"KSkillInfo::OnCommand")
}

int32_t KSkillInfo::MacroOfTalentKey(uint16_t key) {
    if (key >= 0x3090 && key <= 0x3093) return 2;
    if (key >= 0x30A0 && key <= 0x30A1) return 3;
    // Each talent spans 16 keys, so any level key gives the same macro: 0x43A0 and 0x43A2 are both
    // 2 steps in and yield 6. The whole range maps to 4 through 8.
    if (key >= 0x4380 && key <= 0x43CF) return 4 + (key - 0x4380) / 16;
    return 0;
}

int KSkillInfo::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    (void)element;
    if (!data) return 0;
    // A talent leaves the cell only as a macro, and only once learned. The levels of a skill it
    // grants are dragged from the selector instead.
    if (m_pTalent) {
        const int32_t macro = IsLearned() ? MacroOfTalentKey(GetTalentKey()) : 0;
        if (macro == 0) return 0;
        data->m_wDragType = kDragMacro;
        data->m_dwItemId = uint32_t(macro);
        data->m_wSlotIndex = 0;
        data->m_pSourceWindow = this;
        data->m_strPicName = m_pIcon ? m_pIcon->GetPictureName() : KBasicString();
        return 1;
    }
    // The macro id is the same for every personal guild skill, so neither the skill id nor the
    // level travels with the drag.
    if (skillcell::IsPersonalGuildSkill(m_wSkillID, GetLv())) {
        data->m_wDragType = kDragMacro;
        data->m_dwItemId = kMacroGuildSkill;
        data->m_wSlotIndex = 0;
        data->m_pSourceWindow = this;
        data->m_strPicName = m_pIcon ? m_pIcon->GetPictureName() : KBasicString();
        return 1;
    }
    skillcell::DebugLine(u"Debug: KSkillLvSelector::AskDragData() m_pSkillInfo");
    return 0;
    K_GUARD_END(u"KSkillInfo::AskDragData")
}

// Fills the owner's tip builder and returns it, or null if there is no builder or no table row.
// The builder stays with the owner and is cleared for each new tip, so the result holds only until
// the next one is built.
KOrvanTipReferenceData* KSkillInfo::GenerateTipData(uint8_t level, bool top) {
    K_GUARD_BEGIN
    KOrvanTipReferenceData* builder = skillcell::OwnerTipBuilder(m_pOwnerDlg);
    if (m_pTalent) {
        // Level 0 shows the row of level 1, as there is no row for an unlearned talent. Level 3 of
        // talent 0x3090 reads key 0x3092.
        const uint32_t key = level == 0 ? GetTalentKey() : uint32_t(GetTalentKey() + level - 1);
        const STalentData* record = CTalentManager::Exists() ? CTalentManager::Instance()->GetTalentData(key) : nullptr;
        if (!record || !builder) return nullptr;
        builder->ClearTipData();
        STalentTipArgument arg;
        arg.byNowLev = level;
        KVector<SCAREERATTR*> line;
        // Here an unknown career line simply shows as 0; the tree is not told, unlike in
        // CareerCapForButtons.
        const int32_t careerTop = skillcell::CareerLine(line) ? skillcell::TopLevelOnLine(line, GetTalentKey()) : 0;
        arg.byMaxLev = uint8_t(std::clamp(careerTop, 0, 255));
        // More than three prerequisites: the count says so and the tip ends
        // after its level line.
        const int32_t parents = m_vecParentSkill.Count();
        arg.byRequireCount = uint8_t(std::min(parents, 255));
        for (int32_t i = 0; i < parents && i < 3; ++i) {
            const SSkillParentInfo& p = m_vecParentSkill[i];
            arg.arrRequire[i].strName = p.pCell->m_pTalent ? p.pCell->m_pTalent->strName : KBasicString();
            arg.arrRequire[i].byLevel = p.byLevel;
            // Compared in the same way as in RefreshSkillState, so the tip and the lock agree on
            // which prerequisites are met.
            arg.arrRequire[i].bMet = p.pCell->GetNowLv() >= p.byLevel ? 1 : 0;
        }
        arg.bGiveSkill = m_pTalent->byCol8 == 7 ? 1 : 0;
        arg.wGiveID = m_pTalent->wCol11;
        builder->GenerateTalentTipData(record, arg, top ? 1 : 0);
        return builder;
    }
    SSkillAttr* skill =
        CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(m_wSkillID, level) : nullptr;
    if (!skill) {
        skillcell::DebugLine(u"Debug：GenerateTipData() EDT_ExtraSkill UseableSkillAttr");
        return nullptr;
    }
    if (!builder) return nullptr;
    builder->ClearTipData();
    KBasicString title;
    if (KWindowManager::Exists())
        KWindowManager::Instance()->GetUIStringbyID(skillcell::PlainSkillTipTitle(OwnerKind()), &title);
    builder->AddTipString(title, ColourOfValue(0x00B4FFFFu), 0, 0);
    builder->GenerateSkillTipData(skill, 0, 0);
    if (IsDebugOutputOn() && KWindowManager::Exists()) {
        // The level line's format is a UI text: the checked formatter reads
        // only the level from it, whatever it asks for.
        KBasicString format, line;
        if (KWindowManager::Instance()->GetUIStringbyID(14160, &format) >= 0 && !format.IsEmpty()) {
            line.sprintf(format.c_str(), int32_t(level));
            builder->AddNewLineTipString(line, ColourOfValue(0x8C8282FFu), 0, 0);
        }
    }
    return builder;
    K_GUARD_END(u"KSkillInfo::GenerateTipData")
}

// Returns 0 when a tip is handed out in data and 1 when there is none. It can also open the level
// selector as a side effect, and then it returns 1 because the selector's icons have tips of their
// own.
int KSkillInfo::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered, (void)direction;
    // A cell's tip is of kind 3 whatever the request gives (also when a
    // window asked before it set another kind).
    if (startMode) *startMode = eTipStart_CursorColumn;
    // With index -1 the caller gets the start mode only.
    if (index == -1) return 1;
    KOrvanTipReferenceData* out = nullptr;
    // Index 1 asks for the cell's own tip, so the selector is never opened on this path.
    if (index == 1) {
        out = GenerateTipData(GetNowLv(), true);
    } else if (!m_pTalent) {
        const uint16_t kind = OwnerKind();
        if ((kind == 1538 || kind == 1563) && skillcell::IsPersonalGuildSkill(m_wSkillID, GetLv())) {
            // A member's own guild skill is dragged from the cell: its tip,
            // not the level selector.
            out = GenerateTipData(GetNowLv(), true);
        } else if (kind == 260 || kind == 1044 || kind == 256 || kind == 286 || kind == 1538 || kind == 1563) {
            if (KSkillLvSelector* selector = skillcell::OwnerLvSelector(m_pOwnerDlg)) selector->SetSkill(this, m_pOwnerDlg);
        }
    } else if (m_pTalent->wCol11 != 0 && IsLearned()) {
        KOrvanSkillTreeDlg* tree = TreeOwner();
        // A learned talent that grants a skill opens the tree's selector, where a level of that
        // skill can be picked up.
        if (tree && tree->m_pSkillLvSelector) tree->m_pSkillLvSelector->SetSkill(this, m_pOwnerDlg);
    } else {
        out = GenerateTipData(GetNowLv(), true);
    }
    if (!out) return 1;
    if (data) *data = out;
    return 0;
    K_GUARD_END(u"KSkillInfo::QueryTipData")
}

void KSkillInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KOrvanSkillTreeDlg* tree = TreeOwner();
    const bool reduction = tree && tree->m_bPointReduction;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const KColor colour(GetAlphaLevel(0), 255, 255, 255);
    // Emptied on each drawing, so it names a frame only if this pass has drawn one.
    m_strShownFrame = KBasicString();
    if (m_pTalent && m_pAddBtn && m_pSubBtn && (mode == 1 || !m_bCached)) {
        // Button states are renewed while drawing, which lets them follow points spent in other
        // cells. In reduction mode they are kept as ShowPointReductionUI left them.
        if (!reduction) RefreshBtnState();
        const bool bothOff = m_pAddBtn->m_nButtonState == eButtonState_Disabled &&
                             m_pSubBtn->m_nButtonState == eButtonState_Disabled;
        bool small = !IsAddable() || bothOff;
        if (reduction) {
            small = bothOff;
            m_pAddBtn->ShowWindow(small ? eShow_Hide : eShow_Show, 0);
            m_pSubBtn->ShowWindow(small ? eShow_Hide : eShow_Show, 0);
        }
        const bool skill = m_pTalent->wCol11 != 0;
        m_strShownFrame = small ? (skill ? m_strFrameSkill : m_strFrameTalent)
                                : (skill ? m_strFrameSkillBtn : m_strFrameTalentBtn);
        // The buttons start at x 44 and are 12 wide, so they end at 56: beyond the small frame of
        // 48 but inside the wide one of 62.
        const float w = small ? 48.0f : 62.0f;
        KSpellTileFun::DrawSpellTile(m_strShownFrame, 0, 0, w, 48, float(at.x), float(at.y), w, 48, 0, 0, 1, 1, 0,
                                     colour, 0, -1, 1);
    }
    // Drawn between frame and lock, so the icon and the buttons lie over the frame and under the
    // lock.
    RenderChilds(at, mode);
    // Any locked cell, talent or plain, shows the lock over its children.
    if (!reduction && IsLocked() && mode != 1)
        KSpellTileFun::DrawSpellTile(m_strLockPic, 0, 0, 48, 48, float(at.x + 5), float(at.y + 5), 48, 48, 0, 0, 1, 1,
                                     0, colour, 0, -1, 1);
    K_GUARD_END(u"KSkillInfo::RenderWindow")
}

// ---- the level selector ----

void KSkillLvSelector::class_PropertiesSetup() {}

void KSkillLvSelector::DebugLine(const char16_t* text) { K_GUARD_BEGIN skillcell::DebugLine(text);  K_GUARD_END(u"KSkillLvSelector::DebugLine") }

void KSkillLvSelector::InitWindow() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 4 && i < m_vecChild.Count(); ++i) m_pIconHighlight[i] = m_vecChild[i];
    if (m_vecChild.Count() > 4) m_pUnused = m_vecChild[4];
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KSkillLvSelector::InitWindow")
}

// Only the skill tree has a shade. The selector passes 1 when it opens and 2 when it closes.
void KSkillLvSelector::FadeShade(uint8_t fade) {
    K_GUARD_BEGIN
    if (m_pOwnerDlg && m_pOwnerDlg->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg)))
        static_cast<KOrvanSkillTreeDlg*>(m_pOwnerDlg)->m_byShadeFade = fade;
    K_GUARD_END(u"KSkillLvSelector::FadeShade")
}

// Rebuilds the row for one cell: the old icons are deleted, one icon is made per level from the
// highest down, and the window is placed over the cell's icon. A null cell only clears the row.
void KSkillLvSelector::SetSkill(KSkillInfo* cell, KWindowBase* owner) {
    K_GUARD_BEGIN
    m_pSkillInfo = cell;
    m_pOwnerDlg = owner;
    for (KAcceleratePicture* icon : m_vecLvIcon) DelClientWindow(icon);
    m_vecLvIcon.Resize(0);
    m_bFlipped = false;
    if (!cell) return;
    // The lock marker is no level and counts as 0 here, so a locked cell yields no icons.
    const int32_t max = cell->m_byMaxLv == KSkillInfo::kLocked ? 0 : cell->m_byMaxLv;
    const int32_t min = cell->m_byMinLv == KSkillInfo::kLocked ? 0 : cell->m_byMinLv;
    const int32_t width = (max - min) * kIconStep + 4;
    m_nWidth = width;
    m_nHeight = 32;
    KPoint p = cell->GetWindowPos();
    // The cell's icon sits at (9, 9) inside the cell, so the first level icon comes to lie on top
    // of it.
    p.x += 9;
    p.y += 9;
    int32_t screenW = 0, screenH = 0;
    GetScreenSize(screenW, screenH);
    // If the row would run past the right edge of the screen, it grows to the left instead.
    m_bFlipped = screenW < width + p.x;
    int32_t i = 0;
    for (int32_t level = max; level > min; --level, ++i) {
        // The highest level stays at the cell in both directions: i = 0 is the left end normally
        // and the right end when flipped.
        const int32_t x = m_bFlipped ? width - i * kIconStep - 39 : i * kIconStep;
        auto* icon = static_cast<KAcceleratePicture*>(AddClientWindow(u"KAcceleratePicture", x, 0, 32, 32, 0, 1));
        if (!icon) continue;
        icon->m_pStatePic1 = m_pIconHighlight[0];
        icon->m_pStatePic2 = m_pIconHighlight[1];
        icon->m_pHoverFrame = m_pIconHighlight[2];
        icon->m_pPressedFrame = m_pIconHighlight[3];
        icon->m_nDialogKind = skillcell::KindOf(owner);
        if (cell->m_pTalent) {
            icon->SetInitData(KSkillInfo::kDragSkill, cell->m_pTalent->wTalentID, 0, uint8_t(level),
                              cell->m_pTalent->strIconName);
        } else if (SSkillAttr* skill = CSkillManager::Exists()
                                           ? CSkillManager::Instance()->GetSkillData(cell->m_wSkillID, uint8_t(level))
                                           : nullptr) {
            icon->SetInitData(KSkillInfo::kDragSkill, cell->m_wSkillID, 0, uint8_t(level), skill->strIconName);
        }
        icon->SetShowCount(uint16_t(level));
        // The level doubles as the sub id; QueryTipData and AskDragData below treat the number
        // they are given as a level.
        icon->SetSubID(uint8_t(level));
        icon->SetShowMouseHover(1);
        m_vecLvIcon.PushBack(icon);
    }
    // Without icons there is nothing to open: the window gets size zero, and neither the show call
    // nor the shade is reached.
    if (m_vecLvIcon.IsEmpty()) {
        m_nWidth = m_nHeight = 0;
        return;
    }
    // Moves the left edge back by all icons but one: with levels 5 to 3, one step minus three
    // makes two steps to the left, which leaves the last place over the cell.
    if (m_bFlipped) p.x += kIconStep + (min - max) * kIconStep;
    // Window positions share one origin, while SetRelativePos counts from the parent, so the
    // parent's position is taken off.
    const KPoint parentPos = m_pParent ? m_pParent->GetWindowPos() : KPoint{};
    SetRelativePos(p.x - parentPos.x, p.y - parentPos.y);
    if (m_pParent) m_pParent->MoveClientToTop(this);
    ShowWindow(eShow_Show, 0);
    FadeShade(1);
    K_GUARD_END(u"KSkillLvSelector::SetSkill")
}

void KSkillLvSelector::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The back picture frames the icons: 7 pixels round them, 46 high.
    if (mode != 1 && m_pSpellTile && m_pSpellTile->Count() > 0)
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX - 7), float(origin.y + m_nY - 7), float(m_nWidth + 7), 46.0f,
                                    1.0f, 1.0f, 0, KColor{GetAlphaLevel(0), 255, 255, 255}, 0, -1, 1);
    // The icons are children drawn by the base class, so this comes after the back picture to keep
    // them on top.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSkillLvSelector::RenderWindow")
}

void KSkillLvSelector::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    // A drag takes the pointer out of the window, so the row stays open until OnDropped closes it.
    if (m_bDragging) return;
    ShowWindow(eShow_Hide, 0);
    FadeShade(2);
    K_GUARD_END(u"KSkillLvSelector::OnLeaveWindow")
}

void KSkillLvSelector::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    (void)data, (void)point, (void)result, (void)cancelled;
    // Cleared however the drag ended, dropped or cancelled; otherwise OnLeaveWindow would go on
    // keeping the row open.
    m_bDragging = 0;
    ShowWindow(eShow_Hide, 0);
    FadeShade(2);
    K_GUARD_END(u"KSkillLvSelector::OnDropped")
}

int KSkillLvSelector::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)startMode, (void)direction;
    if (!m_pSkillInfo) return 1;
    // Icon 0 is the highest level offered, since SetSkill builds the row from the top down.
    const bool top = !m_vecLvIcon.IsEmpty() && hovered == m_vecLvIcon[0];
    // The cell builds the tip, so it lands in the builder of the cell's owner; index is the level
    // to describe.
    KOrvanTipReferenceData* out = m_pSkillInfo->GenerateTipData(uint8_t(index), top);
    if (!out) return 1;
    if (data) *data = out;
    return 0;
    K_GUARD_END(u"KSkillLvSelector::QueryTipData")
}

int KSkillLvSelector::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (!m_pSkillInfo) {
        DebugLine(u"Debug: KSkillLvSelector::AskDragData() m_pSkillInfo");
        return 0;
    }
    const uint16_t level = uint16_t(element);
    if (STalentData* talent = m_pSkillInfo->m_pTalent) {
        const uint16_t key = talent->wTalentID;
        // These talents are dragged from the cell as macros 2 and 3, see MacroOfTalentKey, so the
        // selector refuses them here and in the next range.
        if (key >= 0x3090 && key <= 0x3093) {
            DebugLine(u"Debug: KSkillLvSelector::AskDragData() nTalentID 1");
            return 0;
        }
        if (key >= 0x30A0 && key <= 0x30A1) {
            DebugLine(u"Debug: KSkillLvSelector::AskDragData() nTalentID 2");
            return 0;
        }
        // What is dragged is the skill that the talent grants, not the talent itself.
        data->m_dwItemId = talent->wCol11;
    } else {
        // A member's own guild skill is likewise a macro that KSkillInfo::AskDragData hands out,
        // so it gives no drag here.
        if (skillcell::IsPersonalGuildSkill(m_pSkillInfo->m_wSkillID, uint8_t(level))) return 0;
        data->m_dwItemId = m_pSkillInfo->m_wSkillID;
    }
    data->m_wDragType = KSkillInfo::kDragSkill;
    // The slot index carries the chosen level, so the receiver gets skill and level together.
    data->m_wSlotIndex = level;
    data->m_strPicName = m_vecLvIcon.IsEmpty() ? KBasicString() : m_vecLvIcon[0]->GetPictureName();
    data->m_pSourceWindow = this;
    // Set only when a drag really starts; the refusals above leave it alone, so the row still
    // closes when the pointer leaves.
    m_bDragging = 1;
    return 1;
    K_GUARD_END(u"KSkillLvSelector::AskDragData")
}
