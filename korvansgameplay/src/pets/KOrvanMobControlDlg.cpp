// KOrvanMobControlDlg and its shortcuts (pets/KOrvanMobControlDlg.h).
#include "pets/KOrvanMobControlDlg.h"

#include <algorithm>

#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "world/NPCManager.h"
#include "ui/KDragDrop.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Runs the command bar for a controlled mob: every slot pairs a shortcut object, which the bar
// owns, with an icon child window. Clicks and hot keys end in a shortcut's OnCommand, which sends
// a request through the main player; the lit mode icons are drawn from the bar's own mode fields,
// read back in Update. TickWindow drives the time-based work: a queued click, the cool-downs and a
// periodic refresh of the icons. That refresh runs a client-side skill check, which decides
// whether a skill icon looks usable. Shortcuts and icons must stay paired by slot index, so
// filling, deleting and swapping slots update both arrays together.
IMPLEMENT_KRUNTIME_CLASS(KOrvanMobControlDlg, KDialogBase, 0)

namespace {

KPlayerBase* Main() { return KPlayerBase::s_pMainPlayer; }

// The bar is looked up on every call, so a shortcut holds no pointer to it and its Update simply
// does nothing while no bar is found.
KOrvanMobControlDlg* Bar() { return KOrvanMobControlDlg::Find(); }

void SelectIcon(KAcceleratePicture* icon, bool selected) {
    if (icon) icon->SetSelected(selected ? 1 : 0);
}

// A command's tip: one white line of its string-table text; none (-1) when
// the table has no text for it.
int32_t CommandTip(KOrvanTipReferenceData& tip, uint32_t stringId) {
    return tip.AddNewLineTipString(stringId, KColor{255, 255, 255, 255}, 0, 0) == 0 ? -1 : 0;
}

// The request carries 0 for this mode, while the bar's m_bMoveMode is nonzero for it, so the two
// values run opposite ways. OnCommand does not touch the highlight; that follows the bar's field
// at the next Update.
class SelectOneFromTwo1Shortcut : public MobControlShortcut {
public:
    uint32_t GetShortcutType() const override { return eType_MoveFollow; }
    void OnCommand() override {
        if (KPlayerBase* main = Main()) main->C2SMobControlSetMoveType(0);
    }
    int32_t RefreshShortcutTipData(KOrvanTipReferenceData& tip) const override { return CommandTip(tip, 8410); }
    void Update() override {
        if (KOrvanMobControlDlg* bar = Bar()) SelectIcon(m_pIcon, bar->m_bMoveMode != 0);
    }
};

// Counterpart of the shortcut above: it sends 1 and is lit while m_bMoveMode is 0, so exactly one
// of the two is selected for any value of the field.
class SelectOneFromTwo2Shortcut : public MobControlShortcut {
public:
    uint32_t GetShortcutType() const override { return eType_MoveStay; }
    void OnCommand() override {
        if (KPlayerBase* main = Main()) main->C2SMobControlSetMoveType(1);
    }
    int32_t RefreshShortcutTipData(KOrvanTipReferenceData& tip) const override { return CommandTip(tip, 8411); }
    void Update() override {
        if (KOrvanMobControlDlg* bar = Bar()) SelectIcon(m_pIcon, bar->m_bMoveMode == 0);
    }
};

// The three attack modes: type, the attack type sent, the bar's index.
template <uint32_t Type, uint8_t AtkType, int32_t Index, int32_t Tip>
class SelectOneFromThreeShortcut : public MobControlShortcut {
public:
    uint32_t GetShortcutType() const override { return Type; }
    void OnCommand() override {
        // The first mode is not offered in region 2.
        if (Index == 0 && KSystemConfig::LoadedRegionNo() == 2) return;
        // The number sent is not the bar's index: the second mode sends 2 and has index 1, the
        // third sends 3 and has index 2.
        if (KPlayerBase* main = Main()) main->C2SMobControlSetAtkType(AtkType);
    }
    int32_t RefreshShortcutTipData(KOrvanTipReferenceData& tip) const override { return CommandTip(tip, Tip); }
    void Update() override {
        // The highlight compares the index, not the attack type. With m_nAtkMode at 1, only the
        // mode that sends 2 is lit.
        if (KOrvanMobControlDlg* bar = Bar()) SelectIcon(m_pIcon, bar->m_nAtkMode == Index);
    }
};
using SelectOneFromThree1Shortcut = SelectOneFromThreeShortcut<MobControlShortcut::eType_AtkMode1, 0, 0, 8412>;
using SelectOneFromThree2Shortcut = SelectOneFromThreeShortcut<MobControlShortcut::eType_AtkMode2, 2, 1, 8413>;
using SelectOneFromThree3Shortcut = SelectOneFromThreeShortcut<MobControlShortcut::eType_AtkMode3, 3, 2, 8414>;

class AttackShortcut : public MobControlShortcut {
public:
    uint32_t GetShortcutType() const override { return eType_Attack; }
    void OnCommand() override {
        if (KPlayerBase* main = Main()) main->C2SMobControlAtkTarget();
    }
    int32_t RefreshShortcutTipData(KOrvanTipReferenceData& tip) const override { return CommandTip(tip, 8415); }
};

class RetrieveShortcut : public MobControlShortcut {
public:
    uint32_t GetShortcutType() const override { return eType_Retrieve; }
    void OnCommand() override {
        if (KPlayerBase* main = Main()) main->C2SMobControlSummonMob(1, 0);
    }
    int32_t RefreshShortcutTipData(KOrvanTipReferenceData& tip) const override { return CommandTip(tip, 8418); }
};

// It does not override RefreshShortcutTipData, so its tip comes from the base class, which builds
// it from the skill record instead of a string id.
class SkillShortcut : public MobControlShortcut {
public:
    uint32_t GetShortcutType() const override { return eType_Skill; }
    void OnCommand() override {
        if (KPlayerBase* main = Main()) main->C2SMobControlUseSkill(SkillID(), 1, 0, 0.0f, 0.0f, 0);
    }
};

// The skill-state rule: an empty first list passes; rule 2 needs the
// first state of list A and any of list B.
bool StatesMet(KPawnBase& caster, const SSkillAttr& skill) {
    const KVector<uint16_t>& a = skill.vecNeedStateA;
    // This test also guards mode 2 below, which reads a[0] and so needs at least one element.
    if (a.IsEmpty()) return true;
    auto has = [&](uint16_t id) { return caster.GetSkillState(id) != nullptr; };
    switch (skill.wStateCheckMode) {
    case 0:
        for (uint16_t id : a)
            if (has(id)) return true;
        return false;
    case 1:
        for (uint16_t id : a)
            if (!has(id)) return false;
        return true;
    case 2:
        // Only the first entry of A counts in this mode; later ones are ignored. An empty list B
        // makes the loop find nothing, so the skill is refused.
        if (!has(a[0])) return false;
        for (uint16_t id : skill.vecNeedStateB)
            if (has(id)) return true;
        return false;
    default: return false;
    }
}

constexpr uint32_t kNPCFamily = 0x11100000u;
constexpr uint32_t kGhostKind = 0x11400000u;
constexpr uint32_t kOtherNPCKind = 0x11200001u;

// A function NPC that is not a following mission NPC.
bool IsFunctionNPC(KPawnBase* pawn) {
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    return npc && npc->IsFunctionNPC() && !npc->IsFollowMissionNPC();
}

// The -1 for a null pawn or a non-NPC lies outside the 2 to 9 range tested in CheckSkillTarget, so
// such a pawn never counts as one of those kinds.
int32_t NPCKindOf(KPawnBase* pawn) {
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    return npc ? int32_t(npc->m_byNPCKind) : -1;
}

}  // namespace

// ---- MobControlShortcut -------------------------------------------------------------

MobControlShortcut* MobControlShortcut::MobControlShortcutStructor(uint32_t type, uint16_t sourceKind) {
    K_GUARD_BEGIN
    MobControlShortcut* made = nullptr;
    // The source kind chooses the family first; the type matters only for commands. For a skill
    // the type is whatever item id the record carried, so it is not checked here. An unknown kind
    // or command gives null, and otherwise the caller owns the new object.
    if (sourceKind == kSkillKind) {
        made = new SkillShortcut();
    } else if (sourceKind == kCommandKind) {
        switch (type) {
        case eType_MoveFollow: made = new SelectOneFromTwo1Shortcut(); break;
        case eType_MoveStay: made = new SelectOneFromTwo2Shortcut(); break;
        case eType_AtkMode1: made = new SelectOneFromThree1Shortcut(); break;
        case eType_AtkMode2: made = new SelectOneFromThree2Shortcut(); break;
        case eType_AtkMode3: made = new SelectOneFromThree3Shortcut(); break;
        case eType_Attack: made = new AttackShortcut(); break;
        case eType_Retrieve: made = new RetrieveShortcut(); break;
        default: return nullptr;
        }
    } else {
        return nullptr;
    }
    made->m_dwType = type;
    // Skill shortcuts also start out as the command kind. SetShortcutData overwrites this with the
    // record's kind, and ShortcutSkill finds no skill until it has done so.
    made->m_wSourceKind = kCommandKind;
    made->Update();
    return made;
    K_GUARD_END(u"MobControlShortcut::MobControlShortcutStructor")
}

// The base version, used by skill shortcuts. The value is the skill id and the slot value is its
// level key for the lookup; -1 tells QueryTipData that there is no tip to show, as when the
// manager or the record is absent.
int32_t MobControlShortcut::RefreshShortcutTipData(KOrvanTipReferenceData& tip) const {
    K_GUARD_BEGIN
    const SSkillAttr* skill =
        CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(uint16_t(m_dwValue), uint8_t(m_wSlotValue))
                                : nullptr;
    if (!skill) return -1;
    tip.GenerateSkillTipData(skill, 0, 0);
    return 0;
    K_GUARD_END(u"MobControlShortcut::RefreshShortcutTipData")
}

void MobControlShortcut::ConvertToDragStruct(SDragData& out, KWindowBase* source) const {
    K_GUARD_BEGIN
    out.Clear();
    // Both kind fields get the same value, so the record can be handed back to
    // AddMobControlShortcut, which reads m_wSourceKind and m_dwItemId.
    out.m_wDragType = m_wSourceKind;
    out.m_wSourceKind = m_wSourceKind;
    out.m_dwItemId = m_dwValue;
    out.m_wSlotIndex = m_wSlotValue;
    out.m_pSourceWindow = source;
    // The icon's current picture wins over the stored name, since RefreshShortcutPic may have
    // given the icon the picture from the skill record.
    out.m_strPicName = m_pIcon ? m_pIcon->GetPictureName() : m_strPicture;
    K_GUARD_END(u"MobControlShortcut::ConvertToDragStruct")
}

// Copies the record into the shortcut and, when there is an icon, into the icon too. The icon is
// borrowed: it is a child window of the bar and is not deleted with the shortcut. A null icon is
// accepted, and the data is still kept.
void MobControlShortcut::SetShortcutData(const SDragData& record, KAcceleratePicture* icon) {
    K_GUARD_BEGIN
    m_pIcon = icon;
    m_wSourceKind = record.m_wSourceKind;
    m_dwValue = record.m_dwItemId;
    m_wSlotValue = record.m_wSlotIndex;
    m_strPicture = record.m_strPicName;
    if (!icon) return;
    icon->SetInitData(record.m_wSourceKind, record.m_dwItemId, 0, uint8_t(record.m_wSlotIndex), record.m_strPicName);
    icon->m_nDialogKind = KOrvanMobControlDlg::kKind;
    K_GUARD_END(u"MobControlShortcut::SetShortcutData")
}

// ---- KOrvanMobControlDlg ------------------------------------------------------------

KOrvanMobControlDlg::~KOrvanMobControlDlg() noexcept(false) {
    // Destroy frees the same array. Both set each pointer to null after deleting it, so running
    // one after the other deletes nothing twice.
    for (MobControlShortcut*& shortcut : m_apShortcut) {
        delete shortcut;
        shortcut = nullptr;
    }
}

// Null means that there is no window manager or no such dialog; callers have to check.
KOrvanMobControlDlg* KOrvanMobControlDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanMobControlDlg>(kKind);
    K_GUARD_END(u"KOrvanMobControlDlg::Find")
}

void KOrvanMobControlDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The child order in the layout is a fixed contract: the icons come first, then child 10, the
    // info areas at 11 to 14 and the background at 15. The count checks leave null pointers for a
    // shorter layout.
    const int32_t n = m_vecChild.Count();
    for (int32_t k = 0; k < kSlots; ++k) {
        // A child of another type also gives null, so the rest of the class tests each icon before
        // using it. The sub id is the slot index and has to follow the icon whenever it changes
        // slot.
        m_apIcon[k] = k < n ? dynamic_cast<KAcceleratePicture*>(m_vecChild[k]) : nullptr;
        if (m_apIcon[k]) m_apIcon[k]->SetSubID(uint8_t(k));
    }
    m_pChild10 = n > 10 ? m_vecChild[10] : nullptr;
    for (int32_t k = 0; k < 4; ++k) m_apInfo[k] = 11 + k < n ? m_vecChild[11 + k] : nullptr;
    m_pBackground = n > 15 ? dynamic_cast<KPictureBase*>(m_vecChild[15]) : nullptr;
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    // The hook is shared by all icons, so it is installed only if nobody holds it; Destroy clears
    // it only if it is still this class's function.
    if (!KAcceleratePicture::s_pfnMobControlTimer) KAcceleratePicture::s_pfnMobControlTimer = IconTimer;
    // The starting modes are set before the shortcuts are made, because their Update calls read
    // these two fields to choose the lit icons.
    m_bMoveMode = 1;
    m_nAtkMode = 0;
    // The position in this table is the slot number. Slot 4 holds the first attack mode, which the
    // region 2 code below relies on, so reordering the rows means changing that code as well. The
    // loop's 7 must match the number of rows.
    static const struct {
        uint32_t code;
        const char16_t* picture;
    } kCommands[] = {{MobControlShortcut::eType_Attack, u"MERCNARY.MERCNARY02"},
                     {MobControlShortcut::eType_MoveFollow, u"MERCNARY.MERCNARY03"},
                     {MobControlShortcut::eType_MoveStay, u"MERCNARY.MERCNARY04"},
                     {MobControlShortcut::eType_Retrieve, u"MERCNARY.MERCNARY09"},
                     {MobControlShortcut::eType_AtkMode1, u"MERCNARY.05"},
                     {MobControlShortcut::eType_AtkMode2, u"MERCNARY.MERCNARY06"},
                     {MobControlShortcut::eType_AtkMode3, u"MERCNARY.MERCNARY07"}};
    const bool region2 = KSystemConfig::LoadedRegionNo() == 2;
    for (int32_t k = 0; k < 7; ++k) {
        SDragData record;
        record.m_wDragType = MobControlShortcut::kCommandKind;
        record.m_wSourceKind = MobControlShortcut::kCommandKind;
        record.m_dwItemId = kCommands[k].code;
        record.m_pSourceWindow = this;
        record.m_strPicName = KBasicString(kCommands[k].picture);
        // The hidden flag does not hide the icon here; it is stored with the shortcut and read
        // later by RefreshShortcutState.
        AddMobControlShortcut(k, record, region2 && k == 4 ? eShow_Hide : eShow_Show);
    }
    if (region2) {
        // Region 2 offers no first attack mode: a narrower bar, its slot 4
        // hidden and the slots after it (and the last info area) moved up.
        m_nWidth = 466;
        m_nHeight = 48;
        if (m_pSpellTile) {
            m_pSpellTile->CutPicSetName(0, KBasicString(u"MERCNARY.MERCNARY10"));
            m_pSpellTile->CutPicX(0, 0.0f);
            m_pSpellTile->CutPicY(0, 0.0f);
            m_pSpellTile->CutPicWidth(0, 466.0f);
            m_pSpellTile->CutPicHeight(0, 48.0f);
        }
        // This has to come after the loop, because AddMobControlShortcut shows the icon of each
        // slot it fills. The shift by 44 then closes the gap that slot 4 leaves.
        if (m_apIcon[4]) m_apIcon[4]->ShowWindow(eShow_Hide, 0);
        for (int32_t k = 5; k < kSlots; ++k)
            if (m_apIcon[k]) m_apIcon[k]->MoveToDelta(-44, 0);
        if (m_apInfo[3]) m_apInfo[3]->MoveToDelta(-44, 0);
    }
    K_GUARD_END(u"KOrvanMobControlDlg::InitWindow")
}

void KOrvanMobControlDlg::Destroy() {
    K_GUARD_BEGIN
    for (MobControlShortcut*& shortcut : m_apShortcut) {
        delete shortcut;
        shortcut = nullptr;
    }
    // The queued click points at one of the shortcuts just deleted, so it must be dropped with
    // them.
    m_pPending = nullptr;
    if (KAcceleratePicture::s_pfnMobControlTimer == IconTimer) KAcceleratePicture::s_pfnMobControlTimer = nullptr;
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanMobControlDlg::Destroy")
}

// Bridges the icons' timer hook to the bar's cool-down table. The output is written only when a
// running entry has the key; without a bar or an entry it reports a free timer and leaves the
// output alone.
int32_t KOrvanMobControlDlg::IconTimer(int32_t key, SAccelCountDown& out) {
    K_GUARD_BEGIN
    KOrvanMobControlDlg* bar = Bar();
    SMobControlCoolDown entry;
    if (!bar || bar->GetCoolDownData(key, entry) != kTimerRunning) return kTimerFree;
    out = SAccelCountDown{entry.nID, entry.fTotal, entry.fElapsed, entry.bActive};
    return kTimerRunning;
    K_GUARD_END(u"KOrvanMobControlDlg::IconTimer")
}

void KOrvanMobControlDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    (void)data;
    (void)cancelled;
    // Goes on only for a drag that nobody took and that ended outside the bar. Even then the icon
    // is hidden only if its slot has no shortcut, so dragging a command off the bar does not
    // remove it.
    if (result || !Main() || MouseCursorInWindow(point.x, point.y)) return;
    if (m_nDragSlot < 0 || m_nDragSlot >= kSlots || m_apShortcut[m_nDragSlot]) return;
    if (m_apIcon[m_nDragSlot]) m_apIcon[m_nDragSlot]->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanMobControlDlg::OnDropped")
}

int KOrvanMobControlDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The bar is moved by its background only. A press on a visible icon is left to the base
    // class, so that it can become a click or a drag of the shortcut.
    if (m_pBackground && !m_pBackground->IsHidden() && SlotAt(cursor.x, cursor.y) < 0 &&
        m_pBackground->MouseCursorInWindow(x, y, cursor.x, cursor.y)) {
        if (!m_pParent && KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
        m_bMoving = 1;
        // The capture is held until OnLButtonUp, which releases it only if m_bMoving was set here.
        ObtainCapture();
        return 1;
    }
    return KDialogBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanMobControlDlg::OnLButtonDown")
}

int KOrvanMobControlDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bMoving) {
        m_bMoving = 0;
        ReleaseCapture();
    }
    return KDialogBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KOrvanMobControlDlg::OnLButtonUp")
}

int KOrvanMobControlDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) {
        // In 64 bits: a border from the layout larger than the screen stays sound.
        const int64_t limit = int64_t(KWindowManager::Instance()->m_nScreenHeight) - m_wBorderBottom;
        // Keeps the bar's lower edge above the bottom border. With a screen height of 768, a
        // border of 0 and a bar 48 high, a bar at y 730 would end at 778, so it is put at 720, and
        // dy is zeroed to stop the base class from moving it further.
        if (int64_t(m_nY) + m_nHeight > limit) {
            MoveToY(int32_t(std::max<int64_t>(limit - m_nHeight, INT32_MIN)), 0);
            dy = 0;
        }
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanMobControlDlg::OnMouseMove")
}

bool KOrvanMobControlDlg::AddMobControlShortcut(int32_t slot, const SDragData& record, int32_t showFlags) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kSlots) return false;
    // The new shortcut is made before the old one is removed, so a record of an unsupported kind
    // or type fails with the slot unchanged.
    MobControlShortcut* made = MobControlShortcut::MobControlShortcutStructor(record.m_dwItemId, record.m_wSourceKind);
    if (!made) return false;
    DeleteMobControlShortcutByIndex(slot);
    made->SetShortcutData(record, m_apIcon[slot]);
    // The Update inside the factory ran before the shortcut had its icon; this second call is the
    // one that can set the highlight.
    made->Update();
    made->m_nShowFlags = showFlags;
    m_apShortcut[slot] = made;
    // Needed because deleting the previous shortcut hid the icon.
    if (m_apIcon[slot]) m_apIcon[slot]->ShowWindow(eShow_Show, 0);
    return true;
    K_GUARD_END(u"KOrvanMobControlDlg::AddMobControlShortcut")
}

// Takes the lowest empty slot. It returns false when the bar is full and also when no shortcut can
// be made from the record; it does not try another slot in that case.
bool KOrvanMobControlDlg::AddMobControlShortcutToFree(const SDragData& record) {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSlots; ++k)
        if (!m_apShortcut[k]) return AddMobControlShortcut(k, record, eShow_Show);
    return false;
    K_GUARD_END(u"KOrvanMobControlDlg::AddMobControlShortcutToFree")
}

void KOrvanMobControlDlg::DeleteMobControlShortcutByIndex(int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kSlots || !m_apShortcut[slot]) return;
    // Must happen before the delete: TickWindow calls OnCommand through m_pPending and would
    // otherwise use a freed object.
    if (m_pPending == m_apShortcut[slot]) m_pPending = nullptr;
    if (m_apIcon[slot]) m_apIcon[slot]->ShowWindow(eShow_Hide, 0);
    delete m_apShortcut[slot];
    m_apShortcut[slot] = nullptr;
    K_GUARD_END(u"KOrvanMobControlDlg::DeleteMobControlShortcutByIndex")
}

void KOrvanMobControlDlg::DeleteMobControlSkillShortcut() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSlots; ++k)
        if (m_apShortcut[k] && (m_apShortcut[k]->GetShortcutType() & 0x30) == 0x30) DeleteMobControlShortcutByIndex(k);
    K_GUARD_END(u"KOrvanMobControlDlg::DeleteMobControlSkillShortcut")
}

// Call this after changing m_bMoveMode or m_nAtkMode: the first pass moves the highlights, and the
// refresh then redraws the icons and drops the cached picture.
void KOrvanMobControlDlg::UpdateMobControlData() {
    K_GUARD_BEGIN
    for (MobControlShortcut* shortcut : m_apShortcut)
        if (shortcut) shortcut->Update();
    RefreshShortcutPic();
    K_GUARD_END(u"KOrvanMobControlDlg::UpdateMobControlData")
}

namespace {
// A skill shortcut's record, or null.
const SSkillAttr* ShortcutSkill(const MobControlShortcut& shortcut) {
    // The kind is tested first because a command's m_dwValue is a command code and must not be
    // looked up as a skill id.
    if (shortcut.m_wSourceKind != MobControlShortcut::kSkillKind || !CSkillManager::Exists()) return nullptr;
    return CSkillManager::Instance()->GetSkillData(shortcut.SkillID(), uint8_t(shortcut.m_wSlotValue));
}
}  // namespace

void KOrvanMobControlDlg::RefreshShortcutPic() {
    K_GUARD_BEGIN
    if (!Main()) return;
    // A command keeps its picture; a skill takes its record's. The count,
    // the usable look and the showing are the slots' update, below.
    for (int32_t k = 0; k < kSlots; ++k) {
        KAcceleratePicture* icon = m_apIcon[k];
        const MobControlShortcut* shortcut = m_apShortcut[k];
        if (!icon || !shortcut) continue;
        const SSkillAttr* skill = ShortcutSkill(*shortcut);
        // The stored picture name is also the fallback for a skill whose record cannot be found.
        icon->SetInitData(shortcut->m_wSourceKind, shortcut->m_dwValue, 0, uint8_t(shortcut->m_wSlotValue),
                          skill ? skill->strIconName : shortcut->m_strPicture);
    }
    UpdateShortcut(0);
    K_GUARD_END(u"KOrvanMobControlDlg::RefreshShortcutPic")
}

// Brings every icon in line with its slot: an empty slot's icon is cleared and hidden, a filled
// one is refreshed and shown. It ends by invalidating the cached drawing, without which the
// changes could stay unseen.
void KOrvanMobControlDlg::UpdateShortcut(int32_t page) {
    K_GUARD_BEGIN
    // Every page of the bar shows the same slots: a negative page (all of
    // them) is one pass.
    constexpr int32_t kPages = 6;
    if (page >= kPages) return;
    for (int32_t k = 0; k < kSlots; ++k) {
        KAcceleratePicture* icon = m_apIcon[k];
        MobControlShortcut* shortcut = m_apShortcut[k];
        if (!icon) continue;
        if (!shortcut) {
            icon->ClearData();
            icon->ShowWindow(eShow_Hide, 0);
            continue;
        }
        SetShortcutUpdateType(shortcut, k);
        RefreshShortcutState(0, k);
        // A skill's level is the icon's count, in white.
        if (const SSkillAttr* skill = ShortcutSkill(*shortcut)) {
            icon->SetShowCount(skill->byLev);
            icon->SetCountColor(KColor{255, 255, 255, 255});
        }
        // An empty picture name: the icon keeps the picture it has.
        icon->SetInitData(shortcut->m_wSourceKind, shortcut->m_dwValue, 0, uint8_t(shortcut->m_wSlotValue),
                          KBasicString());
        icon->m_nDialogKind = kKind;
        icon->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMobControlDlg::UpdateShortcut")
}

void KOrvanMobControlDlg::SetShortcutUpdateType(const MobControlShortcut* record, int32_t slot) {
    K_GUARD_BEGIN
    if (!record || slot < 0 || slot >= kSlots || !m_apIcon[slot]) return;
    // The low three bits are always set on top of the skill's cost flags; a cost flag of 8 gives 8
    // | 7 = 15. Commands have no skill record and keep their update type.
    if (const SSkillAttr* skill = ShortcutSkill(*record)) m_apIcon[slot]->SetUpdateType(uint16_t(skill->wCostFlag | 7));
    K_GUARD_END(u"KOrvanMobControlDlg::SetShortcutUpdateType")
}

void KOrvanMobControlDlg::RefreshShortcutState(int32_t page, int32_t slot) {
    K_GUARD_BEGIN
    if (page != 0 || slot < 0 || slot >= kSlots) return;
    MobControlShortcut* shortcut = m_apShortcut[slot];
    KAcceleratePicture* icon = m_apIcon[slot];
    KPlayerBase* main = Main();
    if (!shortcut || !icon || !main) return;
    if (shortcut->m_wSourceKind == MobControlShortcut::kCommandKind) {
        // A command slot filled hidden (region 2's first attack mode) looks
        // unusable once it is shown; the others are left as they are.
        if (shortcut->m_nShowFlags != eShow_Show) icon->SetUseState(3);
        return;
    }
    // A skill: nothing changes without a controlled mob or the skill's record.
    KPawnBase* mob = main->GetMobControlPawn();
    const SSkillAttr* skill = ShortcutSkill(*shortcut);
    if (!mob || !skill) return;
    // The mob's own enemy comes first and the player's target is only the fallback, so the icon
    // reflects what the mob is fighting.
    KPawnBase* target = mob->GetEnemyPawn();
    if (!target) target = main->GetTargetPawn();
    // Only result 1 from the check means usable. Every other code, whatever the reason, gives the
    // same state 3.
    icon->SetUseState(CheckSkillUse(*skill, target, mob) == 1 ? 0 : 3);
    K_GUARD_END(u"KOrvanMobControlDlg::RefreshShortcutState")
}

int KOrvanMobControlDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        IsShortcutItemPageDataLoaded(1);
        // Restarts the countdown, so TickWindow's next refresh comes about one second after the
        // bar is shown.
        m_dRefresh = 1.0;
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanMobControlDlg::OnShowWindow")
}

int32_t KOrvanMobControlDlg::IsShortcutItemPageDataLoaded(int32_t /*request*/) const {
    // MobControlShortcutStructor makes command (24) and skill (25) shortcuts
    // only: no slot waits for a backpack page.
    return 1;
}

// Clearing this flag makes the next visible frame rebuild the cached picture, so any change to the
// slots' look has to end here.
int KOrvanMobControlDlg::OnDirtyNotify() {
    m_bCacheValid = 0;
    return 1;
}

void KOrvanMobControlDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!Main() || m_bHidden) return;
    if (!IsShortcutItemPageDataLoaded(0) && !m_bCacheValid) return;
    if (!m_bCacheValid && GetAlphaLevel(0) == 0) {
        // Nothing of the bar can be seen: nothing is drawn and the cache
        // stays invalid, so the first frame with alpha fills it; the alpha
        // is worked out afresh next frame.
        m_bNeedCalculateAlpha = 1;
        return;
    }
    // The dialog's cached pass: the background picture and the window into
    // the cache when it is invalid, then the cache at the bar's place with
    // the icons drawn again over it.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanMobControlDlg::RenderWindow")
}

void KOrvanMobControlDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KPlayerBase* main = Main();
    // While the bar is not visible or the player is paused, nothing below runs: the click timer,
    // the cool-downs and the refresh countdown all stand still.
    if (!IsVisible() || !main || !main->GetPlayerShortcut() || main->m_bPause) return;
    m_dClickTimer += elapsed;
    if (m_dClickTimer >= kClickGap && m_pPending) {
        MobControlShortcut* pending = m_pPending;
        // Cleared before the command runs, so the queued click is executed once and anything the
        // command itself queues is not wiped out afterwards.
        m_pPending = nullptr;
        m_dClickTimer = 0.0;
        pending->OnCommand();
    }
    AdvanceCoolDowns(elapsed);
    m_dRefresh -= elapsed;
    if (m_dRefresh < 0.0) {
        // The countdown restarts at a full second rather than carrying the overshoot over, so a
        // long frame causes one refresh, not several.
        m_dRefresh = 1.0;
        UpdateShortcut(0);
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanMobControlDlg::TickWindow")
}

// The low 16 bits are the event and the high 16 the control's sub code: 0x00070001 is event 1 from
// sub code 7. The slot is the low byte of param, which the sub id set on the icon is meant to
// match. Anything else goes to the base class.
int KOrvanMobControlDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (sub != 7 || (event != 1 && event != 3) || !Main()) return KDialogBase::OnCommand(command, param);
    const int32_t slot = int32_t(param & 0xFF);
    MobControlShortcut* shortcut = Shortcut(slot);
    if (!shortcut) return 0;
    // Limits how fast clicks are sent. Once the gap has passed, a click runs at once and discards
    // any queued one; an earlier click is only remembered, and a later one replaces it. TickWindow
    // then runs the last one when the gap is over.
    if (m_dClickTimer >= kClickGap) {
        m_dClickTimer = 0.0;
        m_pPending = nullptr;
        OnHotKeyFnCallBackCommon(slot);
    } else {
        m_pPending = shortcut;
    }
    return 1;
    K_GUARD_END(u"KOrvanMobControlDlg::OnCommand")
}

int KOrvanMobControlDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    MobControlShortcut* shortcut = Shortcut(element);
    if (!data || !shortcut) return 0;
    // Remembered for the end of the drag: OnDrop uses it as the slot to swap from, and OnDropped
    // as the slot to examine.
    m_nDragSlot = element;
    shortcut->ConvertToDragStruct(*data, this);
    data->m_byShortcut = 1;
    return 1;
    K_GUARD_END(u"KOrvanMobControlDlg::AskDragData")
}

int KOrvanMobControlDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || data->m_pSourceWindow != this || !CInputManager::Exists()) return 0;
    const auto& cursor = CInputManager::Instance()->m_ptCursor;
    const int32_t slot = SlotAt(int32_t(cursor.x), int32_t(cursor.y));
    if (slot < 0) return 0;
    // No null check is needed on the icon, because SlotAt returns only slots that have one.
    if (dock) *dock = m_apIcon[slot]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanMobControlDlg::AskDragDock")
}

// Finds the visible icon under a screen point. Hidden icons are passed over, so an empty slot,
// whose icon is hidden, cannot be hit; -1 means no icon there.
int32_t KOrvanMobControlDlg::SlotAt(int32_t x, int32_t y) const {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSlots; ++k)
        if (m_apIcon[k] && !m_apIcon[k]->IsHidden() && m_apIcon[k]->MouseCursorInWindow(x, y)) return k;
    return -1;
    K_GUARD_END(u"KOrvanMobControlDlg::SlotAt")
}

int KOrvanMobControlDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || !Main()) return 0;
    int32_t slot = -1;
    if (CInputManager::Exists()) {
        const auto& cursor = CInputManager::Instance()->m_ptCursor;
        slot = SlotAt(int32_t(cursor.x), int32_t(cursor.y));
    }
    if (slot < 0 || !data->m_pSourceWindow) return 0;
    // Only shortcuts from this bar are accepted. A drop from another window changes no slot and
    // just redraws the icons.
    if (data->m_pSourceWindow != this) {
        RefreshShortcutPic();
        return 0;
    }
    if (slot != m_nDragSlot) SwapSlots(m_nDragSlot, slot);
    RefreshShortcutPic();
    return 1;
    K_GUARD_END(u"KOrvanMobControlDlg::OnDrop")
}

// Exchanges two slots, icons included. Dragging slot 1 onto slot 3 moves the icon of 1 to the x of
// 3 and files it under index 3, and the other icon goes the opposite way. Each shortcut therefore
// travels with its icon, while index and place on screen still agree.
void KOrvanMobControlDlg::SwapSlots(int32_t from, int32_t to) {
    K_GUARD_BEGIN
    if (from < 0 || from >= kSlots || to < 0 || to >= kSlots || from == to) return;
    std::swap(m_apShortcut[from], m_apShortcut[to]);
    KAcceleratePicture* a = m_apIcon[from];
    KAcceleratePicture* b = m_apIcon[to];
    if (a && b) {
        // Saved first, because moving the first icon changes the x that the second one needs. Only
        // x is exchanged; both icons keep their own y.
        const int32_t ax = a->m_nX;
        a->MoveTo(b->m_nX, a->m_nY, 0);
        b->MoveTo(ax, b->m_nY, 0);
    }
    m_apIcon[from] = b;
    m_apIcon[to] = a;
    // Clicks and drags identify a slot by the icon's sub id, so it has to be rewritten after the
    // swap or the commands would stay with the old slots.
    if (m_apIcon[from]) m_apIcon[from]->SetSubID(uint8_t(from));
    if (m_apIcon[to]) m_apIcon[to]->SetSubID(uint8_t(to));
    // Each shortcut keeps the icon of its new slot.
    if (m_apShortcut[from]) m_apShortcut[from]->m_pIcon = m_apIcon[from];
    if (m_apShortcut[to]) m_apShortcut[to]->m_pIcon = m_apIcon[to];
    K_GUARD_END(u"KOrvanMobControlDlg::SwapSlots")
}

// Fills m_Tip for the element under the cursor. It returns 0 with a pointer to that member, or 1
// with null when there is nothing to show. The text stays the bar's own and is overwritten by the
// next query, so callers must not free or keep it.
int KOrvanMobControlDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                      int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (data) *data = nullptr;
    m_Tip.ClearTipData();
    if (index == -1) return 1;
    constexpr KColor kWhite{255, 255, 255, 255};
    if (index >= 0 && index < kSlots) {
        if (MobControlShortcut* shortcut = Shortcut(index))
            if (shortcut->RefreshShortcutTipData(m_Tip) != 0) return 1;
    } else if (index >= 10 && index <= 13) {
        // The four info areas use consecutive string ids: index 12 gives 14360 + 12 - 10 = 14362.
        m_Tip.AddNewLineTipString(uint32_t(14360 + index - 10), 290, 290, kWhite, 0, 0);
    } else {
        int32_t y = 0;
        if (CInputManager::Exists()) y = int32_t(CInputManager::Instance()->m_ptCursor.y);
        m_Tip.AddNewLineTipString(uint32_t(14247), 290, y, kWhite, 0, 0);
    }
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanMobControlDlg::QueryTipData")
}

// A hot key goes straight to the command: unlike a click, it neither checks nor resets the click
// timer. False tells the caller that the slot has no shortcut.
bool KOrvanMobControlDlg::OnHotKeyCmd(int32_t index) {
    K_GUARD_BEGIN
    if (!Shortcut(index)) return false;
    OnHotKeyFnCallBackCommon(index);
    return true;
    K_GUARD_END(u"KOrvanMobControlDlg::OnHotKeyCmd")
}

void KOrvanMobControlDlg::OnHotKeyFnCallBackCommon(int32_t index) {
    K_GUARD_BEGIN
    if (!Main()) return;
    // Both the hot key and the immediate click raise the bar here; a click delayed by TickWindow
    // calls the shortcut directly and does not.
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (MobControlShortcut* shortcut = Shortcut(index)) shortcut->OnCommand();
    K_GUARD_END(u"KOrvanMobControlDlg::OnHotKeyFnCallBackCommon")
}

// ---- cool-downs ---------------------------------------------------------------------

int32_t KOrvanMobControlDlg::SetAccelCountDown(int32_t id, float total, int32_t active) {
    K_GUARD_BEGIN
    for (SMobControlCoolDown& entry : m_aCoolDown) {
        // Takes the first entry that is inactive or already has this id, and starts it with no
        // time elapsed. If every entry is active with another id, the table is full and the result
        // is -1.
        if (entry.bActive && entry.nID != id) continue;
        entry = SMobControlCoolDown{id, total, 0.0f, active};
        return 0;
    }
    return -1;
    K_GUARD_END(u"KOrvanMobControlDlg::SetAccelCountDown")
}

// Inactive entries are skipped even when their id matches, since an id alone does not mean that a
// cool-down is running. The output is untouched when nothing is found.
int32_t KOrvanMobControlDlg::GetCoolDownData(int32_t id, SMobControlCoolDown& out) const {
    K_GUARD_BEGIN
    for (const SMobControlCoolDown& entry : m_aCoolDown) {
        if (!entry.bActive || entry.nID != id) continue;
        out = entry;
        return kTimerRunning;
    }
    return kTimerFree;
    K_GUARD_END(u"KOrvanMobControlDlg::GetCoolDownData")
}

void KOrvanMobControlDlg::AdvanceCoolDowns(double dt) {
    K_GUARD_BEGIN
    for (SMobControlCoolDown& entry : m_aCoolDown) {
        if (!entry.bActive) continue;
        entry.fElapsed += float(dt);
        // The comparison is strict: an entry of 3.0 seconds that stands at exactly 3.0 lasts one
        // more tick before it is reset.
        if (entry.fTotal < entry.fElapsed) entry = SMobControlCoolDown{};
    }
    K_GUARD_END(u"KOrvanMobControlDlg::AdvanceCoolDowns")
}

// ---- the client's skill check -------------------------------------------------------

int32_t KOrvanMobControlDlg::CheckSkillUse(const SSkillAttr& skill, KPawnBase* target, KPawnBase* caster) {
    K_GUARD_BEGIN
    if (!caster) return 2;
    // A single shared bit between the skill's use flag and the caster's ban state is enough to
    // refuse it.
    if (skill.byUseFlag & caster->m_byBanState) return 6;
    if (!StatesMet(*caster, skill)) return 14;
    return CheckSkillTarget(skill, target, caster);
    K_GUARD_END(u"KOrvanMobControlDlg::CheckSkillUse")
}

int32_t KOrvanMobControlDlg::CheckSkillTarget(const SSkillAttr& skill, KPawnBase* target, KPawnBase* caster) {
    K_GUARD_BEGIN
    const uint8_t type = skill.wTargetType;
    const uint32_t kind = target ? target->GetActorKind() : 0;
    // A mask test, so any kind that contains all the NPC bits passes. The cases that must keep
    // pets out therefore compare the exact pet kind as well.
    const bool npcFamily = (kind & KPawnBase::kNPCActorKind) == KPawnBase::kNPCActorKind;
    const int32_t npcKind = NPCKindOf(target);
    // Each case that breaks out has already refused a null target. The code after the switch and
    // CheckRangeAndPath both rely on that, so a new case must keep it.
    switch (type) {
    case 0:
    case 1:
    case 6:
        if (!target || IsFunctionNPC(target) || kind == kGhostKind) return 2;
        break;
    case 7:
    case 11:
        if (!target || !npcFamily || kind == kOtherNPCKind || IsFunctionNPC(target) ||
            kind == KPawnBase::kPetActorKind)
            return 2;
        // Type 11 is type 7 without NPC kinds 2 to 9; types 9 and 10 below accept only those
        // kinds.
        if (type == 11 && npcKind >= 2 && npcKind <= 9) return 2;
        break;
    case 8:
        if (!target || kind != KPawnBase::kPlayerActorKind) return 2;
        break;
    case 9:
    case 10:
        if (!target || kind != KPawnBase::kNPCActorKind || IsFunctionNPC(target) || npcKind < 2 || npcKind > 9)
            return 2;
        break;
    case 13: {
        auto* npc = dynamic_cast<KNPCBase*>(target);
        // Besides: an NPC record of NPC kind 14, and alive.
        if (!npc || !npcFamily || IsFunctionNPC(npc) || kind == KPawnBase::kPetActorKind || !npc->m_pNPCData ||
            npc->m_pNPCData->m_byKind != 14 || npc->IsDead())
            return 2;
        break;
    }
    // Other target types pass here at once, without a target and without any test of hostility,
    // range or terrain.
    default: return 1;
    }
    // Target flags: bit 1 friendly targets only, bit 2 hostile ones only.
    const bool hostile = caster->IsHostile(target) != 0;
    // An exception to the friendly-only flag: a caster in fight mode with fight id 0 may use a
    // type 0 skill on a player even though that player is hostile to it. It does not relax the
    // hostile-only flag.
    const bool fightIdZero = caster->m_bFightMode && caster->m_nFightID == 0 && type == 0 &&
                             kind == KPawnBase::kPlayerActorKind;
    if ((skill.wTargetFlag & 0x02) && hostile && !fightIdZero) return 2;
    if ((skill.wTargetFlag & 0x04) && !hostile) return 2;
    // The line is the caster's; the target's cell of type 13 is asked with
    // the main player's walk level and mask.
    KPawnBase* cellWalker = type == 13 && KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer : caster;
    return CheckRangeAndPath(skill, target, caster, caster, cellWalker);
    K_GUARD_END(u"KOrvanMobControlDlg::CheckSkillTarget")
}

int32_t KOrvanMobControlDlg::CheckRangeAndPath(const SSkillAttr& skill, KPawnBase* target, KPawnBase* caster,
                                               KPawnBase* lineWalker, KPawnBase* cellWalker) {
    K_GUARD_BEGIN
    // Squares of ground distances in 64 bits: no range overflows them.
    const double dx = double(caster->m_Pos.x) - double(target->m_Pos.x);
    const double dy = double(caster->m_Pos.y) - double(target->m_Pos.y);
    // The distance stays squared, which avoids a square root, and height is left out. Offsets of
    // 30 and 40 give 900 + 1600 = 2500.
    const int64_t d = std::max<int64_t>(0, int64_t(dx * dx + dy * dy));
    const int64_t range = int64_t(caster->CalculateSkillDistance(&skill));
    const int64_t least = int64_t(skill.wMinDistance);
    // Both limits are inclusive. A squared distance of 2500 passes with a range of 50, but a range
    // of 49 gives 2401 and returns 7; a minimum of 51 gives 2601 and returns 8.
    if (d > range * range) return 7;
    if (d < least * least) return 8;
    const KLevel* level = dynamic_cast<const KLevel*>(caster->m_pLevel);
    const KTerrain* terrain = level ? level->m_pTerrain : nullptr;
    // Without terrain the path cannot be tested, so the range result stands and the skill counts
    // as usable.
    if (!terrain) return 1;
    // These kinds need a clear line from caster to target, judged by the line walker's level and
    // mask; a forbidden cell on the way gives 20.
    if (skill.bySkillKind == 3 || skill.bySkillKind == 10) {
        KPawnBase* walker = lineWalker ? lineWalker : caster;
        return terrain->CheckLineTouchForbidGrid(caster->m_Pos, target->m_Pos, walker->GetWalkableLevel(),
                                                 walker->GetWalkableMask())
                   ? 20
                   : 1;
    }
    // This kind looks only at the cell under the target, not at the way there. A negative index,
    // meaning no cell was found, also gives 20.
    if (skill.bySkillKind == 26) {
        KPawnBase* walker = cellWalker ? cellWalker : caster;
        const int32_t cell = terrain->GetWalkableGridIndex(target->m_Pos);
        return cell >= 0 && terrain->CheckWalkableGrid(cell, walker->GetWalkableLevel(), walker->GetWalkableMask()) ? 1
                                                                                                                  : 20;
    }
    return 1;
    K_GUARD_END(u"KOrvanMobControlDlg::CheckRangeAndPath")
}
