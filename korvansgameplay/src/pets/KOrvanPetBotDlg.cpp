// KOrvanPetBotDlg, the pet-bot window (pets/KOrvanPetBotDlg.h).
#include "pets/KOrvanPetBotDlg.h"

#include <algorithm>

#include "base/OrvansDialogKinds_Pets.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "base/KPlayerFace.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "render/KRenderInterface.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/KOrvanShortcutPage.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

// Shows the on-duty pet's command buttons and skill shortcuts, turns clicks, hot keys and drags
// into requests to the game server, and casts skills marked automatic by itself. InitWindow binds
// the children by position; showing the window loads the pet's settings and hiding it drops them.
// Each shortcut position is spread over m_aShortcut, m_abAuto, m_anIconState and m_apIcon, which
// share one index and must change together. RefreshSkillShortCut fills them from a received
// record, and the add, delete, toggle and drop paths report local edits through
// SendShortcutUpdate. TickWindow runs the countdowns, lets CheckAndUsePetSkill fill m_vecPending
// and hands due records to DoPetCmd.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetBotDlg, KDialogBase, 0)

const uint16_t KOrvanPetBotDlg::kKind = eDialog_PetBotDlg;

namespace {

constexpr KColor kBotWhite{255, 255, 255, 255};
// The number SendShortcutUpdate puts into its message header, ahead of the fields it writes.
constexpr uint8_t kPetMain = 82;
// The drag type of a skill. AddPetBotShortcutByIndex refuses any other type, and the icon
// refreshes skip entries that do not carry it.
constexpr uint16_t kSkillDrag = 3;
// The sub id of each position of the layout's child list.
constexpr int32_t kSubIdOfPosition[KOrvanPetBotDlg::ePos_Count] = {50, 30, 31, 32, 33, 10, 11, 12, 13, 20, 21, 0,
                                                                   1,  2,  3,  4,  5,  51, 51, 51, 51, 51, 51};

KPlayerFace BotMain() { return KPlayerFace::MainPlayer(); }

// Null both without a main player and without a pet on duty, so callers need one test for the two
// cases.
SPetAttrInfo* BotDuty() {
    const KPlayerFace main = BotMain();
    return main ? main.GetOnDutyPet() : nullptr;
}

// Goes from the actor id to the pawn, so it can be null while BotDuty still returns a record; code
// that needs both has to test both.
KPawnBase* BotDutyPawn() {
    const KPlayerFace main = BotMain();
    return main && main.GetOnDutyPetActorID() ? KOrvansController::GetPawnByID(main.GetOnDutyPetActorID()) : nullptr;
}

// A null pawn is accepted and gives false. The destroyed flag is tested before the kind, so a pawn
// on its way out no longer counts as a pet.
bool BotIsPet(KPawnBase* pawn) { return pawn && !pawn->m_bDestroyed && pawn->GetActorKind() == KPawnBase::kPetActorKind; }

// Ids above 0xFFFF are refused before the cast to 16 bits, since 65537 would otherwise come back
// as skill 1. The level is cut to its low byte without a test.
SSkillAttr* BotSkill(uint32_t id, uint32_t level) {
    if (!CSkillManager::Exists() || id > 0xFFFF) return nullptr;
    return CSkillManager::Instance()->GetSkillData(uint16_t(id), uint8_t(level));
}

// GetPetSkill answers 0 on success. Only that answer matters here; the record it hands out is
// dropped.
bool BotPetSkill(uint32_t id, uint32_t level) {
    const SPetSkillData* out = nullptr;
    return CPetManager::Exists() && CPetManager::Instance()->GetPetSkill(out, int32_t(id), int32_t(level)) == 0;
}

void BotMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void BotShow(KWindowBase* w, int32_t flags) {
    if (w) w->ShowWindow(flags, 0);
}

// Both coordinates are zeroed first, so they hold (0, 0) when there is no input manager; the
// return value 0 tells that case from a real cursor at the origin.
int32_t BotCursor(int32_t& x, int32_t& y) {
    x = y = 0;
    if (!CInputManager::Exists()) return 0;
    x = int32_t(CInputManager::Instance()->m_ptCursor.x);
    y = int32_t(CInputManager::Instance()->m_ptCursor.y);
    return 1;
}

}  // namespace

// Looks the window up by kKind on every call instead of keeping a pointer, so callers hold nothing
// that could outlive the window.
KOrvanPetBotDlg* KOrvanPetBotDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(kKind);
    K_GUARD_END(u"KOrvanPetBotDlg::Find")
}

// Nulls the bindings so that a method reached before InitWindow finds no child and skips it,
// rather than following an unset pointer.
void KOrvanPetBotDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_pPactBtn = nullptr;
    for (KWindowBase*& b : m_apButton) b = nullptr;
    for (int32_t i = 0; i < kShortcuts; ++i) m_apIcon[i] = nullptr, m_apHint[i] = nullptr;
    K_GUARD_END(u"KOrvanPetBotDlg::Init")
}

// Takes the window out of the timer hook and the tick list before the base class tears it down.
void KOrvanPetBotDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecPending.clear();
    // The hook is shared by all KAcceleratePicture icons, so it is released only while it still
    // points to this class's function.
    if (KAcceleratePicture::s_pfnPetBotTimer == IconTimer) KAcceleratePicture::s_pfnPetBotTimer = nullptr;
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPetBotDlg::Destroy")
}

// Binding comes first: the clearing, hiding and pact button steps further down work through the
// pointers set here.
void KOrvanPetBotDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Positions past the end of the layout's list give null, so a short layout leaves its last
    // children unbound instead of reading outside the list.
    auto child = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    // The cast gives null when the child has another class, so a layout of the wrong shape costs
    // the button and not the window.
    m_pPactBtn = dynamic_cast<KButtonBase*>(child(ePos_Pact));
    for (int32_t p = ePos_Fight0; p < ePos_Icon0; ++p) {
        m_apButton[p] = child(p);
        // An index the layout already set is kept; only a picture without one gets the sub id of
        // its position.
        if (auto* picture = dynamic_cast<KItemPicture*>(m_apButton[p]); picture && picture->m_nIndex == KItemPicture::kNoIndex)
            picture->SetItemIndex(kSubIdOfPosition[p]);
    }
    for (int32_t i = 0; i < kShortcuts; ++i) {
        m_apIcon[i] = dynamic_cast<KAcceleratePicture*>(child(ePos_Icon0 + i));
        if (m_apIcon[i]) {
            // As with the pictures, a sub id from the layout wins. The default is the shortcut's
            // own index, which OnCommand passes on to UseShortcut.
            if (m_apIcon[i]->m_bySubId == KAcceleratePicture::kNoSubId) m_apIcon[i]->SetSubID(uint8_t(i));
            m_apIcon[i]->m_nDialogKind = kKind;
        }
        m_apHint[i] = child(ePos_Hint0 + i);
    }
    // A short layout is only logged. The window still works with the children it has, because each
    // use tests its pointer.
    if (n < ePos_Count)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KOrvanPetBotDlg::InitWindow() the layout gives %d of %d children\n",
                                            n, int32_t(ePos_Count));
    // The handler keeps a raw this pointer, so it must not be called once the window is gone.
    if (m_pPactBtn)
        m_pPactBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint& cursor, int32_t) { OnOpenPact(cursor); };
    ClearShortcuts();
    // The button is hidden here because RefreshPactButton returns at once while the switch is off
    // and would leave it visible.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE))
        RefreshPactButton();
    else if (m_pPactBtn)
        m_pPactBtn->m_bHidden = 1;
    // With the switch off UpDateShortcutTipWin never touches the hints, so this is the step that
    // hides them.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETHPMPFOODTIP))
        for (KWindowBase* hint : m_apHint) BotShow(hint, eShow_Hide);
    ClearCoolDowns();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    // Installed only into an empty hook, so a function already there stays; Destroy makes the
    // matching test before it clears the hook.
    if (!KAcceleratePicture::s_pfnPetBotTimer) KAcceleratePicture::s_pfnPetBotTimer = IconTimer;
    K_GUARD_END(u"KOrvanPetBotDlg::InitWindow")
}

// ---------------------------------------------------------------- show, hide, exchange

void KOrvanPetBotDlg::ClearShortcuts() {
    // Empties every position on the client only. Nothing is sent, so the shortcuts kept for the
    // pet survive hiding the window or changing pets.
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kShortcuts; ++i) {
        m_aShortcut[i].Reset();
        m_abAuto[i] = 0;
        m_anIconState[i] = 1;
        if (KAcceleratePicture* icon = m_apIcon[i]) {
            icon->ClearData();
            icon->SetUseState(1);
            icon->ShowWindow(eShow_Hide, 0);
        }
    }
    K_GUARD_END(u"KOrvanPetBotDlg::ClearShortcuts")
}

// Run when the window hides. Dropping the queue keeps skills meant for the former pet from being
// cast later, and a shown id of 0 makes RefreshSkillShortCut turn away lists that name a real pet.
void KOrvanPetBotDlg::PreExChangePet() {
    K_GUARD_BEGIN
    m_bActive = 0;
    m_qwShownPetID = 0;
    m_vecPending.clear();
    ClearShortcuts();
    K_GUARD_END(u"KOrvanPetBotDlg::PreExChangePet")
}

// The counterpart of PreExChangePet. The shown id is set before the settings load because
// RefreshSkillShortCut compares each list with it, and m_bActive is set only after loading, so no
// automatic cast starts on half-loaded state.
void KOrvanPetBotDlg::PostExChangePet() {
    K_GUARD_BEGIN
    AlwaysOnTop();
    SPetAttrInfo* duty = BotDuty();
    m_qwShownPetID = duty ? duty->qwPetID : 0;
    LoadSetting();
    m_bActive = 1;
    RefreshUI();
    K_GUARD_END(u"KOrvanPetBotDlg::PostExChangePet")
}

// The base class changes the visibility first; its result is returned whichever way the pet state
// is switched.
int KOrvanPetBotDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown)
        PostExChangePet();
    else
        PreExChangePet();
    return result;
    K_GUARD_END(u"KOrvanPetBotDlg::OnShowWindow")
}

// Event 2 pauses and event 3 resumes automatic casting. Queued records stay as they are meanwhile,
// and the countdowns keep running because TickWindow advances them before it tests m_bActive.
void KOrvanPetBotDlg::OnGameUIEvent(int32_t event) {
    if (event == 2) m_bActive = 0;
    if (event == 3) m_bActive = 1;
}

// Places the window relative to the shortcut bar and does not touch the drawing order. Each shown
// page lifts it by 36: with the bar at (100, 500) and two pages it goes to (112, 568). Without a
// bar it stays where it is.
void KOrvanPetBotDlg::AlwaysOnTop() {
    K_GUARD_BEGIN
    KOrvanShortcutDlg* bar = KOrvanShortcutDlg::Find();
    if (!bar) return;
    const int32_t shown = bar->GetShowPageCount();
    const KPoint at = bar->GetWindowPos();
    MoveTo(at.x + 12, at.y + 140 - 36 * shown, 0);
    K_GUARD_END(u"KOrvanPetBotDlg::AlwaysOnTop")
}

// ---------------------------------------------------------------- refreshes

void KOrvanPetBotDlg::RefreshUI() {
    // The hint areas come last because RefreshBtnState can hide icons of skills the pet no longer
    // knows, and a hint is shown exactly where no icon is.
    K_GUARD_BEGIN
    RefreshBtnState();
    RefreshPactButton();
    UpDateShortcutTipWin();
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshUI")
}

// Works out for each visible shortcut whether the pet can use it now. Without a living pet pawn
// nothing changes, and the check for forgotten skills is skipped too.
void KOrvanPetBotDlg::RefreshBtnState() {
    K_GUARD_BEGIN
    KPawnBase* pawn = BotDutyPawn();
    if (!BotIsPet(pawn)) return;
    if (SPetAttrInfo* duty = BotDuty()) {
        for (int32_t i = 0; i < kShortcuts; ++i) {
            KAcceleratePicture* icon = m_apIcon[i];
            if (!icon || icon->IsHidden() || !m_aShortcut[i].dwSkillID) continue;
            const SSkillAttr* skill = BotSkill(m_aShortcut[i].dwSkillID, m_aShortcut[i].wLevel & 0xFF);
            // All three conditions must hold, and a cost equal to what the pet has is enough: 30
            // MP pays for a cost of 30, while 29 MP gives state 10.
            const bool usable = skill && skill->wCostMP <= duty->nCurMP && skill->wCostHP <= duty->nCurHP &&
                                CheckCoolDown(skill, pawn) == 1;
            // State 1 is usable and 10 is not, the same two numbers that CheckCoolDown uses for
            // ready and cooling.
            m_anIconState[i] = usable ? 1 : 10;
            icon->SetUseState(m_anIconState[i]);
        }
    }
    // Runs after the loop so that a position it clears ends in state 1 and is not overwritten with
    // a state worked out for the removed skill.
    ReCheckSkillShortCut();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshBtnState")
}

void KOrvanPetBotDlg::RefreshShortcutStr() {
    // Rebuilds the visible icons from m_aShortcut, which is the source here. The number shown is
    // the level in the skill data, or 0 when the skill cannot be found.
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kShortcuts; ++i) {
        KAcceleratePicture* icon = m_apIcon[i];
        const SPetBotShortcut& e = m_aShortcut[i];
        if (!icon || icon->IsHidden() || e.wDragType != kSkillDrag || !e.dwSkillID) continue;
        icon->SetInitData(kSkillDrag, e.dwSkillID, 0, uint8_t(e.wLevel), e.strPicture);
        const SSkillAttr* skill = BotSkill(e.dwSkillID, e.wLevel & 0xFF);
        icon->SetShowCount(skill ? skill->byLev : 0);
    }
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshShortcutStr")
}

void KOrvanPetBotDlg::UpDateShortcutTipWin() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETHPMPFOODTIP)) return;
    for (int32_t i = 0; i < kShortcuts; ++i) {
        if (!m_apHint[i]) continue;
        // A missing icon counts as empty just like a hidden one, so its hint is shown.
        const bool empty = !m_apIcon[i] || m_apIcon[i]->IsHidden();
        m_apHint[i]->ShowWindow(empty ? eShow_Show : eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanPetBotDlg::UpDateShortcutTipWin")
}

void KOrvanPetBotDlg::RefreshShortcutPic() {
    K_GUARD_BEGIN
    RefreshShortcutStr();
    UpDateShortcutTipWin();
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshShortcutPic")
}

// Draws the button from the pet's record, which also replaces the picture OnOpenPact put up in
// advance. Without a pet, without fuse data or with a state other than 0 the button is disabled
// and keeps its last pictures.
void KOrvanPetBotDlg::RefreshPactButton() {
    K_GUARD_BEGIN
    if (!m_pPactBtn || !CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE)) return;
    SPetAttrInfo* duty = BotDuty();
    if (!duty || !duty->oFuse || duty->nState != 0) {
        m_pPactBtn->SetButtonDefaultState(eButtonState_Disabled);
        return;
    }
    const bool pact = duty->oFuse->byPactState == 1;
    const KBasicString base(pact ? u"PETTRANS.PETRANS13" : u"PETTRANS.PETRANS10");
    m_pPactBtn->SetPic(0, base);
    m_pPactBtn->SetPic(1, base + KBasicString(u"P"));
    m_pPactBtn->SetPic(3, base + KBasicString(u"L"));
    // The limit is exclusive: a pet of level 60 still gets the disabled button and one of level 61
    // the normal one.
    m_pPactBtn->SetButtonDefaultState(duty->byLevel > 60 ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshPactButton")
}

// The mark follows the controller's real state. Without a pawn the mark is left alone; a pawn
// without a controller clears it.
void KOrvanPetBotDlg::RefreshSitBtnState() {
    K_GUARD_BEGIN
    KPawnBase* pawn = BotDutyPawn();
    if (!pawn) return;
    KOrvansController* controller = pawn->GetController();
    SelectButton(ePos_Sit, controller && controller->GetCurrentState() == ePawnState_Sitdown);
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshSitBtnState")
}

// m_abSelected is written for each valid position, even where no picture is bound, so the
// selection does not depend on the layout.
void KOrvanPetBotDlg::SelectButton(int32_t position, bool selected) {
    K_GUARD_BEGIN
    if (position < 0 || position >= ePos_Count) return;
    m_abSelected[position] = selected ? 1 : 0;
    // m_apButton is indexed only below the icons. An unbound entry is null, and the cast of null
    // gives null, so only its mark changes.
    if (position < ePos_Icon0)
        if (auto* picture = dynamic_cast<KItemPicture*>(m_apButton[position])) picture->SetMouseDownState(selected ? 1 : 0);
    K_GUARD_END(u"KOrvanPetBotDlg::SelectButton")
}

// Index 0 to 2 names a move button, not the attack button. The marks are cleared across attack and
// all three moves because the four share one selection.
void KOrvanPetBotDlg::SetMoveBtnFocus(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index > 2) return;
    for (int32_t p = ePos_Attack; p <= ePos_Move0 + 2; ++p) SelectButton(p, false);
    SelectButton(ePos_Move0 + index, true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg::SetMoveBtnFocus")
}

// The four fight buttons exclude each other, so all are cleared before one is marked. Only the
// marks change; m_nFightMode keeps its value.
void KOrvanPetBotDlg::SetAtkBtnFocus(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index > 3) return;
    for (int32_t p = ePos_Fight0; p <= ePos_Fight0 + 3; ++p) SelectButton(p, false);
    SelectButton(ePos_Fight0 + index, true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg::SetAtkBtnFocus")
}

// Applies a state to every shortcut in the same cool-down group, not just to the skill itself: if
// two shortcuts both have cool-down id 7, using one changes both icons. A hidden icon is put back
// to state 1 whatever state was passed.
void KOrvanPetBotDlg::SetShortcutButtonResult(const SSkillAttr* skill, int32_t state) {
    K_GUARD_BEGIN
    if (!skill) return;
    for (int32_t i = 0; i < kShortcuts; ++i) {
        KAcceleratePicture* icon = m_apIcon[i];
        if (icon && icon->IsHidden()) {
            m_anIconState[i] = 1;
            icon->SetUseState(1);
            continue;
        }
        const SPetBotShortcut& e = m_aShortcut[i];
        if (e.wDragType != kSkillDrag || !e.dwSkillID) continue;
        const SSkillAttr* own = BotSkill(e.dwSkillID, e.wLevel & 0xFF);
        if (!own || own->wCoolDownID != skill->wCoolDownID) continue;
        m_anIconState[i] = state;
        if (icon) icon->SetUseState(state);
    }
    K_GUARD_END(u"KOrvanPetBotDlg::SetShortcutButtonResult")
}

// ---------------------------------------------------------------- the shortcut list

void KOrvanPetBotDlg::RefreshSkillShortCut(const uint8_t* record, size_t size) {
    // Reads a packed record: bytes 0 to 7 the pet id, 9 the entry count, 11 the move type, 12 the
    // fight mode, and from byte 52 on 8 bytes per entry with the skill id in 0 to 3, the level in
    // 4 and the automatic flag in 5. Nothing on screen changes until the pet and the size have
    // been checked.
    K_GUARD_BEGIN
    constexpr size_t kEntries = 52;
    // The size test covers the fixed part, so the reads of bytes 0 to 12 below need no test of
    // their own.
    if (!record || size < kEntries || !BotDuty()) return;
    uint64_t petId = 0;
    // The id is stored lowest byte first, so it is built from byte 7 down: a record starting with
    // 0x2A and seven zeros gives 42.
    for (int32_t b = 7; b >= 0; --b) petId = (petId << 8) | record[b];
    // A list can arrive after the pet has changed; applying it would show one pet's shortcuts for
    // another.
    if (petId != m_qwShownPetID) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetBotDlg::RefreshSkillShortCut() the list of pet %llu is not the shown pet's\n",
                                            static_cast<unsigned long long>(petId));
        return;
    }
    // A larger count is cut down to the positions the window has, which also bounds the array
    // writes below.
    const size_t count = std::min<size_t>(record[9], kShortcuts);
    // The size is tested against the cut count: three entries need 52 + 24 = 76 bytes.
    if (size < kEntries + 8 * count) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetBotDlg::RefreshSkillShortCut() %d entries do not fit %d bytes\n",
                                            int32_t(count), int32_t(size));
        return;
    }
    // All positions are emptied first, so those beyond the list's count do not keep the former
    // entries.
    for (int32_t i = 0; i < kShortcuts; ++i) {
        BotShow(m_apIcon[i], eShow_Hide);
        m_aShortcut[i].Reset();
        m_abAuto[i] = 0;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = record + kEntries + 8 * i;
        const uint32_t id = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | uint32_t(e[3]) << 24;
        const uint8_t level = e[4];
        KAcceleratePicture* icon = m_apIcon[i];
        if (icon) icon->ClearData();
        const SSkillAttr* skill = BotSkill(id, level);
        // An entry that is no known pet skill leaves its position empty. Later entries keep their
        // own index, since the index is the position the server knows.
        if (!skill || !BotPetSkill(id, level)) continue;
        if (icon) {
            icon->SetInitData(kSkillDrag, id, 0, level, skill->strIconName);
            icon->SetShowCount(level);
            icon->ShowWindow(eShow_Show, 0);
        }
        m_aShortcut[i] = SPetBotShortcut{1, kSkillDrag, id, level, nullptr, skill->strIconName};
        m_abAuto[i] = e[5];
    }
    for (int32_t p = ePos_Fight0; p <= ePos_Fight0 + 3; ++p) SelectButton(p, false);
    // Stored as received; the test after it keeps a value above 3 from marking a button outside
    // the fight group.
    m_nFightMode = record[12];
    if (m_nFightMode >= 0 && m_nFightMode <= 3) SelectButton(ePos_Fight0 + m_nFightMode, true);
    for (int32_t p = ePos_Attack; p <= ePos_Move0 + 2; ++p) SelectButton(p, false);
    // Move types count from 0 but button 0 is the attack, so type t belongs to button t + 1: type
    // 0 marks the first move button. Type 3 has no button and leaves the previous choice in place.
    if (record[11] + 1 != 4) m_nMoveBtn = record[11] + 1;
    if (m_nMoveBtn >= 0 && m_nMoveBtn <= 3) SelectButton(ePos_Attack + m_nMoveBtn, true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshSkillShortCut")
}

// Empties one position on the client without telling the server. The index is not tested, so
// callers must pass one within the shortcuts.
void KOrvanPetBotDlg::ClearPosition(int32_t i) {
    K_GUARD_BEGIN
    if (KAcceleratePicture* icon = m_apIcon[i]) {
        icon->ClearData();
        icon->SetUseState(1);
        icon->ShowWindow(eShow_Hide, 0);
    }
    m_anIconState[i] = 1;
    m_abAuto[i] = 0;
    m_aShortcut[i].Reset();
    K_GUARD_END(u"KOrvanPetBotDlg::ClearPosition")
}

// Removes shortcuts whose skill the duty pet does not have. Without a duty pet visible icons are
// kept, since there is no skill list to judge them by.
void KOrvanPetBotDlg::ReCheckSkillShortCut() {
    K_GUARD_BEGIN
    SPetAttrInfo* duty = BotDuty();
    // With one pet allowed out a removal also goes to the server through
    // DeletePetBotShortcutByIndex. Otherwise it stays local.
    const bool single = CSysFunctionManager::SwitchValue(FO_MAXPETSUMMONNUM) == 1;
    for (int32_t i = 0; i < kShortcuts; ++i) {
        KAcceleratePicture* icon = m_apIcon[i];
        if (!icon) continue;
        if (icon->IsHidden()) {
            m_anIconState[i] = 1;
            icon->SetUseState(1);
            continue;
        }
        if (!duty) continue;
        const uint32_t id = m_aShortcut[i].dwSkillID;
        // Only the id is compared, so a shortcut whose level differs from the learned one stays.
        const bool learned = std::any_of(duty->vecSkill.begin(), duty->vecSkill.end(),
                                         [&](const SPetSkillEntry& s) { return s.dwSkillID == id; });
        if (learned) continue;
        if (single) {
            DeletePetBotShortcutByIndex(i);
        } else {
            ClearPosition(i);
        }
    }
    // With several pets out the positions were cleared here alone: the
    // pictures and hint areas are brought up to date once at the end.
    if (!single) RefreshShortcutPic();
    K_GUARD_END(u"KOrvanPetBotDlg::ReCheckSkillShortCut")
}

// Code 7 stores a position and code 8 empties it; for 8 the level, flag and skill id are written
// as 0 whatever the caller passes. Without a duty pet nothing is sent, as there is no pet id to
// address.
void KOrvanPetBotDlg::SendShortcutUpdate(uint8_t code, uint8_t level, uint8_t position, uint8_t flag, uint32_t skillId) {
    K_GUARD_BEGIN
    SPetAttrInfo* duty = BotDuty();
    if (!duty) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kPetMain, 10);
    // The order and widths are the message format: 8 bytes of pet id, four single bytes and 4
    // bytes of skill id, 16 in all after the header.
    message.WriteU64(duty->qwPetID);
    message.WriteU8(code);
    message.WriteU8(code == 8 ? 0 : level);
    message.WriteU8(position);
    message.WriteU8(code == 8 ? 0 : flag);
    message.WriteU32(code == 8 ? 0 : skillId);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanPetBotDlg::SendShortcutUpdate")
}

// Puts a dragged skill into a position and reports it. The level travels in the record's
// m_wSlotIndex, as AskDragData fills it.
void KOrvanPetBotDlg::AddPetBotShortcutByIndex(int32_t position, SDragData& record) {
    K_GUARD_BEGIN
    if (position < 0 || position >= kShortcuts || record.m_wDragType != kSkillDrag) return;
    KAcceleratePicture* icon = m_apIcon[position];
    if (icon) icon->SetInitData(kSkillDrag, record.m_dwItemId, 0, uint8_t(record.m_wSlotIndex), record.m_strPicName);
    const SSkillAttr* skill = BotSkill(record.m_dwItemId, record.m_wSlotIndex & 0xFF);
    // For an unknown skill the caller's record is cleared as well, so it cannot be used again
    // after the refusal.
    if (!skill) {
        if (icon) icon->ClearData();
        record.Clear();
        return;
    }
    if (icon) {
        icon->SetShowCount(skill->byLev);
        icon->ShowWindow(eShow_Show, 0);
    }
    m_aShortcut[position] =
        SPetBotShortcut{1, kSkillDrag, record.m_dwItemId, record.m_wSlotIndex, record.m_pSourceWindow, record.m_strPicName};
    // A newly placed skill starts with automatic use off, and the message below sends the same 0.
    m_abAuto[position] = 0;
    SendShortcutUpdate(7, skill->byLev, uint8_t(position), 0, skill->wSkillID);
    RefreshShortcutPic();
    K_GUARD_END(u"KOrvanPetBotDlg::AddPetBotShortcutByIndex")
}

// The position is emptied even without a duty pet; only the message depends on one.
void KOrvanPetBotDlg::DeletePetBotShortcutByIndex(int32_t position) {
    K_GUARD_BEGIN
    if (position < 0 || position >= kShortcuts) return;
    ClearPosition(position);
    if (!BotDuty()) return;
    SendShortcutUpdate(8, 0, uint8_t(position), 0, 0);
    RefreshShortcutPic();
    K_GUARD_END(u"KOrvanPetBotDlg::DeletePetBotShortcutByIndex")
}

// A flag of 0 does nothing. The local mark flips at once, without waiting for an answer.
void KOrvanPetBotDlg::ToggleAutoMode(int32_t position, int32_t flag) {
    K_GUARD_BEGIN
    if (position < 0 || position >= kShortcuts || !flag) return;
    m_abAuto[position] = m_abAuto[position] ? 0 : 1;
    const SPetBotShortcut& e = m_aShortcut[position];
    // The message describes a whole position, so level and skill id go along unchanged to alter
    // just the flag.
    SendShortcutUpdate(7, uint8_t(e.wLevel), uint8_t(position), uint8_t(m_abAuto[position]), e.dwSkillID);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg::ToggleAutoMode")
}

// ---------------------------------------------------------------- cool-downs

int32_t KOrvanPetBotDlg::SetAccelCountDown(int32_t id, float seconds, int32_t active) {
    // Takes the first entry that is free or already carries the id. A positive time starts a
    // countdown from zero elapsed; the result is -1 when every entry is running for some other id.
    K_GUARD_BEGIN
    for (SPetBotCoolDown& entry : m_aCoolDown) {
        if (entry.nID != id && entry.bActive) continue;
        if (seconds > 0.0f)
            entry = SPetBotCoolDown{id, seconds, 0.0f, active};
        else
            entry.bActive = 0;
        OnDirtyNotify();
        return 0;
    }
    return -1;
    K_GUARD_END(u"KOrvanPetBotDlg::SetAccelCountDown")
}

// Finished entries keep their id, so the active flag has to be tested too. The output is left
// untouched when nothing is running.
int32_t KOrvanPetBotDlg::GetCoolDownData(int32_t id, SPetBotCoolDown& out) const {
    K_GUARD_BEGIN
    for (const SPetBotCoolDown& entry : m_aCoolDown)
        if (entry.bActive && entry.nID == id) {
            out = entry;
            return kTimerRunning;
        }
    return kTimerFree;
    K_GUARD_END(u"KOrvanPetBotDlg::GetCoolDownData")
}

void KOrvanPetBotDlg::AdvanceCoolDowns(double dt) {
    K_GUARD_BEGIN
    for (SPetBotCoolDown& entry : m_aCoolDown) {
        if (!entry.bActive) continue;
        entry.fElapsed += float(dt);
        // The comparison is strict: a countdown of 5 seconds still runs at exactly 5.0 and ends on
        // the first step beyond it.
        if (entry.fTotal < entry.fElapsed) entry.bActive = 0;
    }
    K_GUARD_END(u"KOrvanPetBotDlg::AdvanceCoolDowns")
}

void KOrvanPetBotDlg::ClearCoolDowns() {
    K_GUARD_BEGIN
    for (SPetBotCoolDown& entry : m_aCoolDown) entry = SPetBotCoolDown{};
    K_GUARD_END(u"KOrvanPetBotDlg::ClearCoolDowns")
}

// Answers 1 for ready, 10 for cooling and 0 when it cannot tell, for instance without a skill or a
// pet record. Callers that want to cast must therefore compare with 1 and not test for nonzero.
int32_t KOrvanPetBotDlg::CheckCoolDown(const SSkillAttr* skill, KPawnBase* pawn) const {
    K_GUARD_BEGIN
    if (!skill) return 0;
    // Without a pawn the window's own countdowns decide; with one, the cool-downs in the pet's
    // record do.
    if (!pawn) {
        SPetBotCoolDown entry;
        return GetCoolDownData(skill->wCoolDownID, entry) == kTimerRunning ? 10 : 1;
    }
    const KPlayerFace main = BotMain();
    if (!main || pawn->GetActorKind() != KPawnBase::kPetActorKind) return 0;
    SPetAttrInfo* record = main.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{pawn->GetObjectID()});
    if (!record) return 0;
    // Being listed is enough to count as cooling; the time left is not looked at.
    for (const SPetSkillCoolDown& cd : record->vecCoolDown)
        if (cd.nCoolDownID == int32_t(skill->wCoolDownID)) return 10;
    return 1;
    K_GUARD_END(u"KOrvanPetBotDlg::CheckCoolDown")
}

// Serves the shared icon timer hook, a plain function pointer without an object, so the window is
// looked up on each call. The output is written only when a countdown runs.
int32_t KOrvanPetBotDlg::IconTimer(int32_t key, SAccelCountDown& out) {
    K_GUARD_BEGIN
    KOrvanPetBotDlg* bot = Find();
    SPetBotCoolDown entry;
    if (!bot || bot->GetCoolDownData(key, entry) != kTimerRunning) return kTimerFree;
    out = SAccelCountDown{entry.nID, entry.fTotal, entry.fElapsed, entry.bActive};
    return kTimerRunning;
    K_GUARD_END(u"KOrvanPetBotDlg::IconTimer")
}

// ---------------------------------------------------------------- timed work

void KOrvanPetBotDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Comes before the m_bActive test so that paused casting does not stop the countdowns. A
    // hidden window returns earlier, so there they stand still.
    AdvanceCoolDowns(elapsed);
    // Also skips the base class's tick while casting is paused.
    if (!m_bActive) return;
    m_dCheckCountdown -= elapsed;
    if (m_dCheckCountdown < 0.0) {
        CheckAndUsePetSkill();
        m_dCheckCountdown = kCheckInterval;
    }
    // Walks from the back and stops at the first due record, so at most one skill is tried per
    // tick. With delays of 0 and 2.0 and a tick of 0.1, the last drops to 1.9 and the first is
    // then tried.
    for (int32_t i = int32_t(m_vecPending.size()) - 1; i >= 0; --i) {
        SPetBotPendingCmd& record = m_vecPending[size_t(i)];
        // A held record neither counts down nor fires, and does not block the others.
        if (record.bHold) continue;
        record.fDelay -= float(elapsed);
        if (record.fDelay > 0.0f) continue;
        record.fDelay = 0.0f;
        // Copied before the erase, which would leave the reference pointing at a removed or
        // shifted element.
        const SPetBotPendingCmd due = record;
        m_vecPending.erase(m_vecPending.begin() + i);
        // Once a skill has been sent the rest of the queue is dropped, as it was chosen for the
        // situation before; the next check fills it again. After a failure only the tried record
        // is lost.
        if (DoPetCmd(due) == 0) m_vecPending.clear();
        break;
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanPetBotDlg::TickWindow")
}

// Queues the automatic skills of every pet that is out. It sends nothing itself: TickWindow picks
// the records up when their delay has run out.
void KOrvanPetBotDlg::CheckAndUsePetSkill() {
    K_GUARD_BEGIN
    const KPlayerFace main = BotMain();
    if (!main || !CPetManager::Exists()) return;
    std::vector<SPetAttrInfo> out;
    for (const SPetAttrInfo& pet : main.PetState()->m_PetList.vecPet)
        if (SPetAttrInfo::IsOut(pet.nState)) out.push_back(pet);
    const CPetManager* pets = CPetManager::Instance();
    for (size_t position = 0; position < out.size(); ++position) {
        const SPetAttrInfo& pet = out[position];
        KPawnBase* pawn = main.GetOnDutyPetActor(pet.qwPetID);
        // Reads the shortcuts in each pet's own record and not m_aShortcut, which covers only the
        // shown pet.
        for (const SPetSkillShortcut& shortcut : pet.aShortcut) {
            if (!shortcut.byAuto) continue;
            const SSkillAttr* skill = BotSkill(shortcut.dwSkillID, shortcut.byLevel);
            if (!skill || !BotPetSkill(shortcut.dwSkillID, shortcut.byLevel)) continue;
            const SPetBotAISkillCmd* command = nullptr;
            if (pets->CanUsePetSkillAutoly(skill, command, pet.qwPetID) != 0) continue;
            if (CheckCoolDown(skill, pawn) != 1) continue;
            // Keeps a cool-down group from being queued twice, as its second skill could not be
            // cast anyway. Records queued for other pets count too, and a queued skill that cannot
            // be found blocks new ones until it leaves the queue.
            const bool covered = std::any_of(m_vecPending.begin(), m_vecPending.end(), [&](const SPetBotPendingCmd& p) {
                const SSkillAttr* queued = BotSkill(p.dwSkillID, p.dwSkillLev);
                return !queued || queued->wCoolDownID == skill->wCoolDownID ||
                       (p.dwSkillID == shortcut.dwSkillID && p.dwSkillLev == shortcut.byLevel);
            });
            // While the fourth fight button is selected no automatic skill is queued, though
            // records already waiting still run.
            if (covered || !command || IsBtnSelected(ePos_Fight0 + 3)) continue;
            SPetBotPendingCmd record;
            record.nPetIndex = int32_t(position);
            // A set flag means at once; otherwise the value is a delay in the same unit as the
            // tick's elapsed time.
            record.fDelay = command->bFlag ? 0.0f : float(command->byValue);
            record.dwSkillID = shortcut.dwSkillID;
            record.dwSkillLev = shortcut.byLevel;
            record.qwPetID = pet.qwPetID;
            m_vecPending.push_back(record);
        }
    }
    // Needed before the rotation, since begin() + 1 of an empty vector is invalid.
    if (m_vecPending.empty()) return;
    // Turns the queue left by m_nRotation + 1 places so that the same skill is not tried first
    // each time. With m_nRotation at 1, A B C becomes C A B, and TickWindow, starting at the back,
    // looks at B first.
    for (int32_t k = 0; k <= m_nRotation; ++k) std::rotate(m_vecPending.begin(), m_vecPending.begin() + 1, m_vecPending.end());
    m_nRotation = (m_nRotation + 1) % kShortcuts;
    K_GUARD_END(u"KOrvanPetBotDlg::CheckAndUsePetSkill")
}

// Repeats the tests made when the record was queued, because the pet, its cool-downs or its
// condition may have changed during the delay. Returns 0 only when the request was sent, which is
// what makes TickWindow clear the queue.
int32_t KOrvanPetBotDlg::DoPetCmd(const SPetBotPendingCmd& record) {
    K_GUARD_BEGIN
    const KPlayerFace main = BotMain();
    if (!main || !main.GetOnDutyPet() || !CPetManager::Exists()) return -1;
    KPawnBase* pawn = main.GetOnDutyPetActor(record.qwPetID);
    if (!pawn || record.nPetIndex < 0 || record.nPetIndex > 5) return -1;
    const SSkillAttr* skill = BotSkill(record.dwSkillID, record.dwSkillLev);
    if (!skill) return -1;
    const SPetBotAISkillCmd* command = nullptr;
    if (CPetManager::Instance()->CanUsePetSkillAutoly(skill, command, record.qwPetID) != 0) return -1;
    if (CheckCoolDown(skill, pawn) != 1) return -1;
    auto* pet = dynamic_cast<KPet*>(pawn);
    // A pet in the middle of a skill refuses; the record is then already out of the queue and must
    // be chosen again by a later check.
    if (!pet || pet->m_bSkillInProgress || pet->CheckSkill(*skill, 0) != 1) return -1;
    main.C2SPetUseSkill(int32_t(record.dwSkillID), int32_t(record.dwSkillLev), record.qwPetID);
    return 0;
    K_GUARD_END(u"KOrvanPetBotDlg::DoPetCmd")
}

// ---------------------------------------------------------------- player actions

void KOrvanPetBotDlg::UseShortcut(int32_t p) {
    // Casts the shortcut on the player's order, so unlike the automatic path it tests the MP and
    // HP cost itself and tells the player why a cast is refused.
    K_GUARD_BEGIN
    const KPlayerFace main = BotMain();
    KAcceleratePicture* icon = Icon(p);
    if (!main || !icon || icon->IsHidden() || !m_aShortcut[p].dwSkillID) return;
    const SPetBotShortcut& e = m_aShortcut[p];
    if (e.wDragType != kSkillDrag || !BotPetSkill(e.dwSkillID, e.wLevel & 0xFF)) return;
    const SSkillAttr* skill = BotSkill(e.dwSkillID, e.wLevel & 0xFF);
    SPetAttrInfo* duty = main.GetOnDutyPet();
    if (!skill || !duty) return;
    KPawnBase* pawn = main.GetOnDutyPetActor(duty->qwPetID);
    const int32_t cool = CheckCoolDown(skill, pawn);
    if (cool == 1 && skill->wCostMP <= duty->nCurMP && skill->wCostHP <= duty->nCurHP) {
        main.C2SPetUseSkill(int32_t(e.dwSkillID), int32_t(e.wLevel & 0xFF), duty->qwPetID);
        return;
    }
    // Message 1066 is for a skill that is cooling. Everything else gets 1069, both too little MP
    // or HP and a cool-down result of 0.
    BotMessage(cool == 10 ? 1066 : 1069);
    K_GUARD_END(u"KOrvanPetBotDlg::UseShortcut")
}

// Only asks the server for the mode. The mark is not set here but by RefreshSkillShortCut or
// SetAtkBtnFocus, and a mode that is already marked sends nothing.
void KOrvanPetBotDlg::RunFightButton(int32_t mode) {
    K_GUARD_BEGIN
    m_nFightMode = mode;
    if (IsBtnSelected(ePos_Fight0 + mode)) return;
    if (const KPlayerFace main = BotMain()) main.C2SPetFightType(mode);
    K_GUARD_END(u"KOrvanPetBotDlg::RunFightButton")
}

void KOrvanPetBotDlg::RunMoveButton(int32_t i) {
    K_GUARD_BEGIN
    const int32_t previous = m_nMoveBtn;
    m_nMoveBtn = i;
    const KPlayerFace main = BotMain();
    // Attacking is a single order and not a lasting mode, so the earlier move choice is put back
    // after it.
    if (i == 0) {
        if (main) main.C2SMobControlAtkTarget();
        m_nMoveBtn = previous;
        return;
    }
    // Undoes the shift made in RefreshSkillShortCut: button 3 asks for move type 2.
    if (!IsBtnSelected(ePos_Attack + i) && main) main.C2SPetMoveType(i - 1);
    K_GUARD_END(u"KOrvanPetBotDlg::RunMoveButton")
}

// Command 0 is sit and 1 is put away. Both marks are cleared first, even without a player, so
// neither button stays pressed after its order.
void KOrvanPetBotDlg::RunCommandButton(int32_t command) {
    K_GUARD_BEGIN
    m_nCommandBtn = command;
    SelectButton(ePos_Sit, false);
    SelectButton(ePos_PutAway, false);
    const KPlayerFace main = BotMain();
    if (!main) return;
    if (command == 0) {
        KPawnBase* pawn = BotDutyPawn();
        // The sit order names the pet by its pawn's object id, while the put-away order below uses
        // the pet id; the two must not be exchanged.
        if (BotIsPet(pawn)) main.C2SPetCommand(10, pawn->GetObjectID());
    } else if (SPetAttrInfo* duty = main.GetOnDutyPet()) {
        main.C2SPetCommand(2, duty->qwPetID);
    }
    K_GUARD_END(u"KOrvanPetBotDlg::RunCommandButton")
}

int KOrvanPetBotDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    // The high word of the command has to be 7 and the low word 1 or 3; everything else, and all
    // commands to a hidden window, goes to the base class.
    if (IsHidden() || (command >> 16) != 7 || (event != 1 && event != 3)) return KDialogBase::OnCommand(command, param);
    const int32_t sub = int32_t(param & 0xFFFF);
    // Without a living pet pawn the player gets a message instead of an order. The first move
    // button is the one exception and passes through.
    if (!BotIsPet(BotDutyPawn()) && sub != eSub_Move0) {
        BotMessage(13768);
        return 1;
    }
    // Each range is turned into an index from 0: with the fight buttons at 30 to 33, sub id 32
    // runs mode 2. The shortcuts use their plain index and do not overlap the other ranges.
    if (sub >= eSub_Fight0 && sub <= eSub_Fight0 + 3)
        RunFightButton(sub - eSub_Fight0);
    else if (sub >= eSub_Attack && sub <= eSub_Attack + 3)
        RunMoveButton(sub - eSub_Attack);
    else if (sub == eSub_Sit || sub == eSub_PutAway)
        RunCommandButton(sub - eSub_Sit);
    else if (sub >= 0 && sub < kShortcuts)
        UseShortcut(sub);
    else
        return 0;
    return 1;
    K_GUARD_END(u"KOrvanPetBotDlg::OnCommand")
}

void KOrvanPetBotDlg::OnHotKeyCmd1(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index > 1) return;
    SelectButton(ePos_Sit, false);
    SelectButton(ePos_PutAway, false);
    SelectButton(ePos_Sit + index, true);
    // The command's own step clears both marks again: the sit button then
    // follows the pet's sitting (RefreshSitBtnState), as after a click.
    RunCommandButton(index);
    K_GUARD_END(u"KOrvanPetBotDlg::OnHotKeyCmd1")
}

// Index 0 is the attack order and 1 to 3 are the move buttons, the numbering RunMoveButton
// expects.
void KOrvanPetBotDlg::OnHotKeyCmd3(int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index <= 3) RunMoveButton(index);
    K_GUARD_END(u"KOrvanPetBotDlg::OnHotKeyCmd3")
}

void KOrvanPetBotDlg::OnHotKeyCmd4(int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index <= 3) RunFightButton(index);
    K_GUARD_END(u"KOrvanPetBotDlg::OnHotKeyCmd4")
}

// Does not pass through OnCommand, so the tests of player, icon and duty pet inside UseShortcut
// are what stop a cast that makes no sense.
void KOrvanPetBotDlg::OnHotKeyCmd5(int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index < kShortcuts) UseShortcut(index);
    K_GUARD_END(u"KOrvanPetBotDlg::OnHotKeyCmd5")
}

// Asks the server to change the pact state and shows the expected result right away.
// RefreshPactButton later draws the button from the record again.
void KOrvanPetBotDlg::OnOpenPact(const KPoint& cursor) {
    K_GUARD_BEGIN
    m_Tip.ClearTipData();
    const KPlayerFace main = BotMain();
    SPetAttrInfo* duty = BotDuty();
    if (!main || !duty || !duty->oFuse || duty->nState == 2) return;
    const bool pact = duty->oFuse->byPactState == 1;
    m_Tip.AddNewLineTipString(uint32_t(pact ? 13884 : 13883), kBotWhite, 0, 0);
    if (m_pPactBtn) {
        // The choice is the reverse of the one in RefreshPactButton, because the picture shows the
        // state after the change: an active pact gets the picture of an inactive one.
        const KBasicString base(pact ? u"PETTRANS.PETRANS10" : u"PETTRANS.PETRANS13");
        m_pPactBtn->SetPic(0, base);
        m_pPactBtn->SetPic(1, base + KBasicString(u"P"));
        m_pPactBtn->SetPic(3, base + KBasicString(u"L"));
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowTip(cursor, &m_Tip, 3, 0, 0, 0);
    // The last value tells the server the state before the click, 1 when a pact was active.
    main.C2SPetCommand(15, duty->qwPetID, pact ? 1 : 0);
    K_GUARD_END(u"KOrvanPetBotDlg::OnOpenPact")
}

// Hidden icons are passed over, so an empty position gives -1 just like a point outside all icons.
int32_t KOrvanPetBotDlg::IconAtCursor() const {
    K_GUARD_BEGIN
    int32_t x = 0, y = 0;
    if (!BotCursor(x, y)) return -1;
    for (int32_t i = 0; i < kShortcuts; ++i)
        if (m_apIcon[i] && !m_apIcon[i]->IsHidden() && m_apIcon[i]->MouseCursorInWindow(x, y)) return i;
    return -1;
    K_GUARD_END(u"KOrvanPetBotDlg::IconAtCursor")
}

// A right click on a visible icon switches its automatic use; the base class gets the click in
// either case.
int KOrvanPetBotDlg::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!IsHidden()) {
        int32_t x = 0, y = 0;
        BotCursor(x, y);
        for (int32_t i = 0; i < kShortcuts; ++i)
            if (m_apIcon[i] && !m_apIcon[i]->IsHidden() && m_apIcon[i]->MouseCursorInWindow(x, y)) ToggleAutoMode(i, 1);
    }
    return KDialogBase::OnRButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanPetBotDlg::OnRButtonDown")
}

// Children may reach beyond the dialog's own area, so a point over a visible child counts as
// inside as well. Children are placed relative to the window, hence the shifted origin.
int KOrvanPetBotDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    const KPoint at{ox + m_nX, oy + m_nY};
    for (KWindowBase* child : m_vecChild)
        if (child && !child->IsHidden() && child->MouseCursorInWindow(at.x, at.y, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanPetBotDlg::MouseCursorInWindow")
}

// ---------------------------------------------------------------- drag and drop

int KOrvanPetBotDlg::AskDragData(int32_t element, SDragData* data) {
    // Fills the drag record from a position and remembers that position, since OnDrop and
    // OnDropped learn the source from m_nDragSource and not from the record.
    K_GUARD_BEGIN
    if (IsHidden() || !data || element < 0 || element >= kShortcuts || !m_apIcon[element]) return 0;
    const SPetBotShortcut& e = m_aShortcut[element];
    m_nDragSource = element;
    data->Clear();
    data->m_byShortcut = 1;
    data->m_wDragType = e.wDragType;
    data->m_wSourceKind = e.wDragType;
    data->m_dwItemId = e.dwSkillID;
    data->m_wSlotIndex = e.wLevel;
    // Marks the drag as coming from this window; OnDrop compares this pointer to tell a move
    // between positions from a new skill.
    data->m_pSourceWindow = this;
    data->m_strPicName = e.strPicture;
    return 1;
    K_GUARD_END(u"KOrvanPetBotDlg::AskDragData")
}

// A drag from this window exchanges two positions, and one from elsewhere places a learned skill.
// Returns 1 when the drop was taken and 0 otherwise.
int KOrvanPetBotDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    const int32_t target = [&] {
        int32_t x = 0, y = 0;
        BotCursor(x, y);
        // Hidden icons count here, unlike in IconAtCursor, because an empty position has a hidden
        // icon and must still accept a drop.
        for (int32_t i = 0; i < kShortcuts; ++i)
            if (m_apIcon[i] && m_apIcon[i]->MouseCursorInWindow(x, y)) return i;
        return -1;
    }();
    if (target < 0 || !BotMain() || !data->m_pSourceWindow) return 0;
    SPetAttrInfo* duty = BotDuty();
    if (!duty) return 0;
    if (data->m_pSourceWindow == this) {
        const int32_t source = m_nDragSource;
        if (source >= 0 && source < kShortcuts && target != source) {
            // Entry, automatic flag and icon state move together, so each skill keeps its settings
            // at the new place.
            std::swap(m_aShortcut[target], m_aShortcut[source]);
            std::swap(m_abAuto[target], m_abAuto[source]);
            std::swap(m_anIconState[target], m_anIconState[source]);
            KAcceleratePicture* a = m_apIcon[target];
            KAcceleratePicture* b = m_apIcon[source];
            if (a && b) {
                // Both states are read before either icon changes; otherwise the second icon would
                // copy what was just set on the first.
                const bool shownA = !a->IsHidden(), shownB = !b->IsHidden();
                a->ShowWindow(shownB ? eShow_Show : eShow_Hide, 0);
                b->ShowWindow(shownA ? eShow_Show : eShow_Hide, 0);
            }
            // The icon objects stay at their positions, so each is filled again from the entry
            // that has moved to it.
            for (int32_t p : {target, source}) {
                KAcceleratePicture* icon = m_apIcon[p];
                const SPetBotShortcut& e = m_aShortcut[p];
                if (!icon) continue;
                icon->SetUseState(m_anIconState[p]);
                if (e.wDragType == kSkillDrag) {
                    icon->SetInitData(kSkillDrag, e.dwSkillID, 0, uint8_t(e.wLevel), e.strPicture);
                    const SSkillAttr* skill = BotSkill(e.dwSkillID, e.wLevel & 0xFF);
                    icon->SetShowCount(skill ? skill->byLev : 0);
                } else {
                    icon->ClearData();
                }
            }
            // Both positions changed, so the server is told about both.
            for (int32_t p : {target, source})
                SendShortcutUpdate(7, uint8_t(m_aShortcut[p].wLevel), uint8_t(p), uint8_t(m_abAuto[p]),
                                   m_aShortcut[p].dwSkillID);
        }
        RefreshShortcutPic();
        return 1;
    }
    if (data->m_wDragType != kSkillDrag || !BotPetSkill(data->m_dwItemId, data->m_wSlotIndex & 0xFF)) return 0;
    // The pet must know the skill at the dragged level or higher: with level 5 learned, a level 3
    // drag is accepted and a level 6 one refused.
    const bool learned = std::any_of(duty->vecSkill.begin(), duty->vecSkill.end(), [&](const SPetSkillEntry& s) {
        return s.dwSkillID == data->m_dwItemId && s.byLevel >= (data->m_wSlotIndex & 0xFF);
    });
    if (!learned) return 0;
    // The old entry goes first. In the other order the message that empties the position would
    // wipe out the new skill.
    if (m_apIcon[target]) DeletePetBotShortcutByIndex(target);
    AddPetBotShortcutByIndex(target, *data);
    return 1;
    K_GUARD_END(u"KOrvanPetBotDlg::OnDrop")
}

// Turns the option into the 1 or 0 form that OnDropped reads through s_pfnShortcutLocked.
int32_t KOrvanPetBotDlg::ShortcutLockedByOption() { K_GUARD_BEGIN return KOrvanShortcutPage::IsLockedByOption() ? 1 : 0;  K_GUARD_END(u"KOrvanPetBotDlg::ShortcutLockedByOption") }

// Dragging a shortcut out of the window removes it. It stays when the shortcuts are locked, when
// the result is nonzero or when the point still lies inside the window.
void KOrvanPetBotDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    (void)data;
    (void)cancelled;
    // An unset function counts as not locked.
    const bool locked = s_pfnShortcutLocked && s_pfnShortcutLocked() != 0;
    if (locked || result || !BotMain() || MouseCursorInWindow(point.x, point.y)) return;
    if (m_nDragSource >= 0 && m_nDragSource < kShortcuts && m_apIcon[m_nDragSource])
        DeletePetBotShortcutByIndex(m_nDragSource);
    K_GUARD_END(u"KOrvanPetBotDlg::OnDropped")
}

// ---------------------------------------------------------------- drawing and tips

void KOrvanPetBotDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    // A window with a parent draws its cached background at the parent's origin, without adding
    // its own position; one without a parent uses its own place. The children below are always
    // drawn from the window's own position.
    DrawCacheBackPic(0, float(m_pParent ? origin.x : at.x), float(m_pParent ? origin.y : at.y), 1.0f, 1.0f, 0, nullptr, 0, 0,
                     0);
    if (m_pPactBtn && !m_pPactBtn->IsHidden()) m_pPactBtn->RenderWindow(at, mode);
    for (int32_t p = ePos_Fight0; p < ePos_Icon0; ++p)
        if (m_apButton[p] && !m_apButton[p]->IsHidden()) m_apButton[p]->RenderWindow(at, mode);
    for (KAcceleratePicture* icon : m_apIcon)
        if (icon && !icon->IsHidden()) icon->RenderWindow(at, mode);
    KBasicString label;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6564, &label);
    // Drawn after the icons so that the text marking automatic use lies on top of them. Without a
    // renderer or with an empty label the marks are left out.
    if (KRenderInterface* renderer = g_KRenderInterface; renderer && label.Length() > 0) {
        const KColor red = TipColor(0x0000FFFFu);
        for (int32_t i = 0; i < kShortcuts; ++i)
            if (m_abAuto[i] && m_apIcon[i])
                renderer->DrawText(at.x + m_apIcon[i]->m_nX + 4, at.y + m_apIcon[i]->m_nY + 10, label.c_str(), &red, 2, 0, 10);
    }
    // Marked drawn: the next draw works the window's alpha out afresh.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanPetBotDlg::RenderWindow")
}

// Finds a child by pointer among the bound ones and takes its sub id from the table: the third
// fight button sits at position 3 and gives 32. A null or unbound child gives the caller's
// fallback.
int32_t KOrvanPetBotDlg::SubIdOf(KWindowBase* child, int32_t fallback) const {
    K_GUARD_BEGIN
    if (!child) return fallback;
    for (int32_t p = 0; p < ePos_Count; ++p) {
        const KWindowBase* bound = p == ePos_Pact              ? static_cast<const KWindowBase*>(m_pPactBtn)
                                   : p < ePos_Icon0            ? m_apButton[p]
                                   : p < ePos_Hint0            ? m_apIcon[p - ePos_Icon0]
                                                               : m_apHint[p - ePos_Hint0];
        if (bound && bound == child) return kSubIdOfPosition[p];
    }
    return fallback;
    K_GUARD_END(u"KOrvanPetBotDlg::SubIdOf")
}

// Gives -1 for an empty position or an unknown skill. It does not clear m_Tip, so the caller has
// to do that first.
int32_t KOrvanPetBotDlg::RefreshShortcutTipData(int32_t position) {
    K_GUARD_BEGIN
    if (position < 0 || position >= kShortcuts) return -1;
    const SPetBotShortcut& e = m_aShortcut[position];
    const SSkillAttr* skill = e.dwSkillID ? BotSkill(e.dwSkillID, e.wLevel & 0xFF) : nullptr;
    if (!skill) return -1;
    m_Tip.GenerateSkillTipData(skill, 0, 0);
    return 0;
    K_GUARD_END(u"KOrvanPetBotDlg::RefreshShortcutTipData")
}

// Returns 0 with a tip, 1 when there is nothing to show, and -1 without a duty pet or skill data.
// The output pointer stays null unless the result is 0.
int KOrvanPetBotDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (data) *data = nullptr;
    SPetAttrInfo* duty = BotDuty();
    if (!duty) return -1;
    // The tip is a member so that the pointer handed out stays valid after the return, but its
    // text lasts only until m_Tip is next filled.
    m_Tip.ClearTipData();
    const int32_t sub = SubIdOf(hovered, index);
    // Pairs the sub ids of the fixed buttons with their text ids; sub id 32, for example, shows
    // text 16776.
    static constexpr struct {
        int32_t sub;
        uint32_t text;
    } kTexts[] = {{30, 16774}, {31, 16775}, {32, 16776}, {33, 16777}, {10, 16778},
                  {11, 16779}, {12, 16780}, {13, 16781}, {20, 16782}, {21, 16783}};
    bool filled = false;
    for (const auto& t : kTexts)
        if (t.sub == sub) {
            m_Tip.AddNewLineTipString(t.text, kBotWhite, 0, 0);
            filled = true;
        }
    if (!filled) {
        if (sub >= 0 && sub < kShortcuts) {
            KAcceleratePicture* icon = m_apIcon[sub];
            if (!icon || icon->IsHidden()) return 1;
            if (RefreshShortcutTipData(sub) != 0) return -1;
        } else if (sub == eSub_Pact) {
            // A pet without fuse data is treated as having no pact, so the button still gets a
            // text.
            const bool pact = duty->oFuse && duty->oFuse->byPactState == 1;
            m_Tip.AddNewLineTipString(uint32_t(pact ? 13883 : 13884), kBotWhite, 0, 0);
        } else if (sub == eSub_Hint && CSysFunctionManager::IsSwitchOn(FO_ENABLEPETHPMPFOODTIP)) {
            m_Tip.AddNewLineTipString(uint32_t(16888), kBotWhite, 0, 0);
        } else {
            return 1;
        }
    }
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanPetBotDlg::QueryTipData")
}
