// KOrvanPetBotDlg2, the second pet-bot window (pets/KOrvanPetBotDlg.h), and
// the pet-bot hot keys.
#include <algorithm>
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/OrvansDialogKinds_Pets.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/RentManager.h"
#include "base/GamePlaySettings.h"
#include "files/KConfigTokenBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "base/KPlayerFace.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetBotExLattice.h"
#include "pets/KPetAutoSetWin.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "pets/PlayerPetState.h"
#include "ui/KSlider.h"
#include "pets/PetManager.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Runs the window that shows the pet on duty: its play, pacify and familiarity buttons, three
// bars, tips, and a child settings window for automatic item use. InitWindow binds the child
// controls, and showing the window or changing pets records the duty pet's id in m_qwSettingPetID,
// here and in the settings window, before anything is loaded. That id decides whose settings are
// edited, so SaveSetting must run while it is still set, and clearing it turns later saves into
// no-ops. Settings travel from the interface config to the settings window and back, one section
// per pet. Rendering and tips read the duty pet afresh on each call, so they follow the live
// values.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetBotDlg2, KDialogBase, 0)

const uint16_t KOrvanPetBotDlg2::kKind = eDialog_PetBotDlg2;

namespace {

constexpr KColor kBot2White{255, 255, 255, 255};

KPlayerFace Bot2Main() { return KPlayerFace::MainPlayer(); }

// Gives null both without a main player and without a pet on duty, so callers need just one test.
SPetAttrInfo* Bot2Duty() {
    const KPlayerFace main = Bot2Main();
    return main ? main.GetOnDutyPet() : nullptr;
}

// Finds the duty pet's pawn by actor id and gives null if it is missing, marked destroyed, or of
// another actor kind. A pet can therefore have attributes from Bot2Duty and still no pawn here,
// and callers test the two separately.
KPawnBase* Bot2DutyPawn() {
    const KPlayerFace main = Bot2Main();
    KPawnBase* pawn =
        main && main.GetOnDutyPetActorID() ? KOrvansController::GetPawnByID(main.GetOnDutyPetActorID()) : nullptr;
    return pawn && !pawn->m_bDestroyed && pawn->GetActorKind() == KPawnBase::kPetActorKind ? pawn : nullptr;
}

// The state bonus of the pet on duty: the states on the pet's own pawn
// (KPlayerBase::GetOnDutyPetActor by its pet id), none without the pawn.
void Bot2Bonus(SConstSet& bonus, const SPetAttrInfo& duty) {
    const KPlayerFace main = Bot2Main();
    if (KPawnBase* pawn = main ? main.GetOnDutyPetActor(duty.qwPetID) : nullptr)
        KPetAutoSetWin::CalcStateConst(bonus, pawn);
}

// A switch value of 0 or less counts as 1, so the tests for more than one pet elsewhere never see
// a smaller number.
int32_t Bot2SummonMax() { return std::max(1, CSysFunctionManager::SwitchValue(FO_MAXPETSUMMONNUM)); }

// Without a rent manager the clock reads 0. A stored minute of 500 then gives MinutesSince a
// result of -500, so ages can be negative.
int64_t Bot2Now() { return CRentManager::Exists() ? int64_t(CRentManager::Instance()->GetNowPassedMinute()) : 0; }

void Bot2ButtonPics(KButtonBase* button, const KBasicString& s0, const KBasicString& s1, const KBasicString& s2,
                    const KBasicString& s3) {
    if (!button) return;
    button->SetPic(0, s0);
    button->SetPic(1, s1);
    button->SetPic(2, s2);
    button->SetPic(3, s3);
}

KBasicString Bot2UIString(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

KBasicString Bot2String(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

// Shared by the two buttons and their hot keys, so a press by either route passes the same checks
// and takes the same lock.
void Bot2Action(KButtonBase* button, bool cuddle) {
    K_GUARD_BEGIN
    const KPlayerFace main = Bot2Main();
    // The button's own state is the gate: a disabled button stops a hot key as well as a click,
    // and an unbound button turns the whole action off.
    if (!button || !main || button->m_nButtonState == eButtonState_Disabled) return;
    if (cuddle)
        main.C2SCuddlePet();
    else
        main.C2SPlayPet();
    // Disabled at once, before any updated minute is stored in the pet, so a quick second press
    // returns early. RefreshBtnState later decides from the stored minute whether the button stays
    // locked.
    button->SetButtonDefaultState(eButtonState_Disabled);
    // The motion is optional. With no valid pawn the request above has still been made and the
    // button is still locked.
    if (KPawnBase* pawn = Bot2DutyPawn())
        pawn->SetPlayMotion(KBasicString(cuddle ? u"W0ID04" : u"W0ID05"), 0.0, 0, 0.1f);
    K_GUARD_END(u"KOrvanPetBotDlg2::OnBtnPlay")
}

}  // namespace

KOrvanPetBotDlg2* KOrvanPetBotDlg2::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg2>(kKind);
    K_GUARD_END(u"KOrvanPetBotDlg2::Find")
}

// Children are bound by position, so the order in the window's layout is a contract with the
// indices below: moving a child there binds the wrong control here. Later code tests these
// pointers for null, since a short list or a child of another class leaves some of them unset.
void KOrvanPetBotDlg2::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    KWindowBase* bound[13] = {};
    // Stops at the first null child, so the entries after it stay null even if later children
    // exist. With 5 children, for example, bound[0] to bound[4] are filled and the bars, the
    // settings controls and the tip areas remain null.
    for (int32_t i = 0; i < 13 && i < n && m_vecChild[i]; ++i) bound[i] = m_vecChild[i];
    m_pPlayBtn = dynamic_cast<KButtonBase*>(bound[0]);
    m_pPacifyBtn = dynamic_cast<KButtonBase*>(bound[1]);
    m_pFamiliarBtn = dynamic_cast<KButtonBase*>(bound[2]);
    m_pLatticeBtn = dynamic_cast<KButtonBase*>(bound[3]);
    m_pLattice = bound[4];
    m_pHPBar = bound[5];
    m_pMPBar = bound[6];
    m_pHungerBar = bound[7];
    m_pSettingBtn = dynamic_cast<KButtonBase*>(bound[8]);
    m_pSettingWin = bound[9];
    m_pHPArea = bound[10];
    m_pMPArea = bound[11];
    m_pHungerArea = bound[12];
    // The handlers capture this as a raw pointer, so the buttons must not call them after this
    // window is gone.
    if (m_pPlayBtn) m_pPlayBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnPlay(); };
    if (m_pPacifyBtn) m_pPacifyBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnPacify(); };
    // An empty handler: the familiarity button gives information through its picture and tip, and
    // a click on it does nothing.
    if (m_pFamiliarBtn) m_pFamiliarBtn->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) {};
    if (m_pLatticeBtn)
        m_pLatticeBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { ShowHidePetBotExLattice(); };
    if (m_pSettingBtn)
        m_pSettingBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnToggleSettingWin(); };
    // The summon limit picks the layout once, at initialisation. Above 1 the window keeps its own
    // width and shows the lattice button; otherwise it becomes 128 wide and the background cut is
    // reset to start at 0,0 and cover exactly the new size.
    if (Bot2SummonMax() > 1) {
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(u"PET.PETAI032"));
        if (m_pLatticeBtn) m_pLatticeBtn->ShowWindow(eShow_Show, 0);
    } else {
        m_nWidth = 128;
        if (m_pSpellTile) {
            m_pSpellTile->CutPicSetName(0, KBasicString(u"PET.PET031CN"));
            m_pSpellTile->CutPicX(0, 0.0f);
            m_pSpellTile->CutPicY(0, 0.0f);
            m_pSpellTile->CutPicWidth(0, float(m_nWidth));
            m_pSpellTile->CutPicHeight(0, float(m_nHeight));
        }
    }
    K_GUARD_END(u"KOrvanPetBotDlg2::InitWindow")
}

// Hiding saves and then lets go of the pet; showing picks the pet and then loads. Both branches
// run after the base class has handled the change, and its result is returned unchanged.
int KOrvanPetBotDlg2::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) {
        // Must come before the id is cleared, because SaveSetting finds an empty list and writes
        // nothing once m_qwSettingPetID is 0.
        SaveSetting();
        m_qwSettingPetID = 0;
        if (KPetAutoSetWin* win = AutoSetWin()) win->m_qwSettingPetID = 0;
    } else {
        SPetAttrInfo* duty = Bot2Duty();
        // The id is set before LoadSetting, which uses it as the config section. With no duty pet
        // it is 0, and loading then just resets the settings window.
        m_qwSettingPetID = duty ? duty->qwPetID : 0;
        if (KPetAutoSetWin* win = AutoSetWin()) win->m_qwSettingPetID = m_qwSettingPetID;
        LoadSetting();
        RefreshBtnToggleSettingWin();
        RefreshUI();
        if (Bot2SummonMax() > 1) {
            // The lattice starts closed each time the window is shown, whatever its state was when
            // the window was hidden.
            if (m_pLattice && !m_pLattice->IsHidden()) m_pLattice->ShowWindow(eShow_Hide, 0);
            UpdataBtnSpecifyPetIcon();
        }
    }
    return result;
    K_GUARD_END(u"KOrvanPetBotDlg2::OnShowWindow")
}

// First half of a pet change, to be called while the settings window still holds the old pet's
// values. It stores them under the old id and then clears the id, so a save between the two halves
// cannot write them under another pet.
void KOrvanPetBotDlg2::PreExChangePet() {
    K_GUARD_BEGIN
    SaveSetting();
    m_qwSettingPetID = 0;
    if (KPetAutoSetWin* win = AutoSetWin()) win->m_qwSettingPetID = 0;
    K_GUARD_END(u"KOrvanPetBotDlg2::PreExChangePet")
}

// Second half of a pet change, to be called once the new pet is on duty. It repeats the loading
// steps of OnShowWindow in the same order: id, settings, toggle button, then the rest.
void KOrvanPetBotDlg2::PostExChangePet() {
    K_GUARD_BEGIN
    SPetAttrInfo* duty = Bot2Duty();
    m_qwSettingPetID = duty ? duty->qwPetID : 0;
    if (KPetAutoSetWin* win = AutoSetWin()) win->m_qwSettingPetID = m_qwSettingPetID;
    LoadSetting();
    RefreshBtnToggleSettingWin();
    RefreshUI();
    K_GUARD_END(u"KOrvanPetBotDlg2::PostExChangePet")
}

void KOrvanPetBotDlg2::OnBtnPlay() { K_GUARD_BEGIN Bot2Action(m_pPlayBtn, false);  K_GUARD_END(u"KOrvanPetBotDlg2::OnBtnPlay") }

void KOrvanPetBotDlg2::OnBtnPacify() { K_GUARD_BEGIN Bot2Action(m_pPacifyBtn, true);  K_GUARD_END(u"KOrvanPetBotDlg2::OnBtnPacify") }

// Index 0 plays and 1 pacifies; other values are ignored.
void KOrvanPetBotDlg2::OnHotKeyCmd2(int32_t index) {
    K_GUARD_BEGIN
    if (index == 0) OnBtnPlay();
    if (index == 1) OnBtnPacify();
    K_GUARD_END(u"KOrvanPetBotDlg2::OnHotKeyCmd2")
}

int64_t KOrvanPetBotDlg2::MinutesSince(int32_t lastMinute) { K_GUARD_BEGIN return Bot2Now() - int64_t(lastMinute);  K_GUARD_END(u"KOrvanPetBotDlg2::MinutesSince") }

// The tests run from the highest threshold down and the first match wins, so their order matters.
// A value of 7500 fails 9001 and 7501, passes 5501 and gives PET.PETAI004; 7501 gives
// PET.PETAI005. Values below 3001 take the last picture.
const char16_t* KOrvanPetBotDlg2::FamiliarityIcon(int32_t f) {
    if (f >= 9001) return u"PET.PETAI006";
    if (f >= 7501) return u"PET.PETAI005";
    if (f >= 5501) return u"PET.PETAI004";
    if (f >= 3001) return u"PET.PETAI007";
    return u"PET.PETAI008";
}

// Recomputes both locks from the minutes stored in the duty pet. Without a valid pawn it returns
// before touching anything, so the buttons keep their current state and no redraw is asked for.
void KOrvanPetBotDlg2::RefreshBtnState() {
    K_GUARD_BEGIN
    if (!Bot2DutyPawn()) return;
    if (SPetAttrInfo* duty = Bot2Duty()) {
        // Pairs each button with its own stored minute so both follow one rule. The age is taken
        // as an absolute value, so a stored minute slightly ahead of the clock locks the button
        // too. Only a disabled button is put back to normal, which leaves other states alone.
        for (auto [button, last] : {std::pair{m_pPlayBtn, duty->nLastPlayMinute}, std::pair{m_pPacifyBtn, duty->nLastCuddleMinute}}) {
            if (!button) continue;
            // A minute of 0 is a pet never played with (or cuddled): not locked.
            if (last != 0 && std::llabs(MinutesSince(last)) <= kPlayLockMinutes)
                button->SetButtonDefaultState(eButtonState_Disabled);
            else if (button->m_nButtonState == eButtonState_Disabled)
                button->SetButtonDefaultState(eButtonState_Normal);
        }
        // One picture serves all four button states, so the icon does not change under the mouse.
        m_strFamiliarPic = KBasicString(FamiliarityIcon(duty->wFamiliar));
        Bot2ButtonPics(m_pFamiliarBtn, m_strFamiliarPic, m_strFamiliarPic, m_strFamiliarPic, m_strFamiliarPic);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg2::RefreshBtnState")
}

// The settings window owns the item pictures and their tip; this just asks it to rebuild them, and
// does nothing but request a redraw if the child is not of that class.
void KOrvanPetBotDlg2::RefreshIconCount() {
    K_GUARD_BEGIN
    if (KPetAutoSetWin* win = AutoSetWin()) {
        win->UpdatePicHpItem();
        win->UpdatePicMpItem();
        win->UpdatePicFoodItem();
        win->UpdateWinTip();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg2::RefreshIconCount")
}

void KOrvanPetBotDlg2::RefreshUI() {
    K_GUARD_BEGIN
    RefreshBtnState();
    RefreshIconCount();
    K_GUARD_END(u"KOrvanPetBotDlg2::RefreshUI")
}

// Chooses the picture set from the settings window's current visibility, so it must be called
// after that visibility changes. A shown window gives PET.PET035CN for state 0 and a hidden one
// PET.PET034CN; the other three states add a letter before CN.
void KOrvanPetBotDlg2::RefreshBtnToggleSettingWin() {
    K_GUARD_BEGIN
    if (!m_pSettingWin || !m_pSettingBtn) return;
    const bool shown = !m_pSettingWin->IsHidden();
    const KBasicString base(shown ? u"PET.PET035" : u"PET.PET034");
    Bot2ButtonPics(m_pSettingBtn, base + KBasicString(u"CN"), base + KBasicString(u"PCN"), base + KBasicString(u"DCN"),
                   base + KBasicString(u"LCN"));
    K_GUARD_END(u"KOrvanPetBotDlg2::RefreshBtnToggleSettingWin")
}

void KOrvanPetBotDlg2::OnBtnToggleSettingWin() {
    K_GUARD_BEGIN
    if (m_pSettingWin) {
        m_pSettingWin->ToggleShow();
        RefreshBtnToggleSettingWin();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetBotDlg2::OnBtnToggleSettingWin")
}

// Collects pointers into the main player's own pet list, not copies. Use them at once and don't
// keep them across a change to that list. The output is cleared first, so it is empty when there
// is no main player.
void KOrvanPetBotDlg2::GetCallPet(std::vector<SPetAttrInfo*>& out) const {
    K_GUARD_BEGIN
    out.clear();
    const KPlayerFace main = Bot2Main();
    if (!main) return;
    for (SPetAttrInfo& pet : main.PetState()->m_PetList.vecPet)
        if (SPetAttrInfo::IsOut(pet.nState)) out.push_back(&pet);
    K_GUARD_END(u"KOrvanPetBotDlg2::GetCallPet")
}

void KOrvanPetBotDlg2::SetBtnPetIcon(KButtonBase* button, int32_t mainType) {
    K_GUARD_BEGIN
    if (!button) return;
    // Indexed by main type, and the picture numbers are not in sequence: type 2 is PETAI027, 3 is
    // PETAI028 and 4 is PETAI026. Keep the order when adding an entry, and raise the range test
    // below with it.
    static constexpr const char16_t* kIcons[] = {u"PET.PETAI024", u"PET.PETAI025", u"PET.PETAI027", u"PET.PETAI028",
                                                 u"PET.PETAI026"};
    const KBasicString name(mainType >= 0 && mainType <= 4 ? kIcons[mainType] : u"");
    Bot2ButtonPics(button, name, name + KBasicString(u"P"), name + KBasicString(u"D"), name + KBasicString(u"L"));
    K_GUARD_END(u"KOrvanPetBotDlg2::SetBtnPetIcon")
}

// Puts the duty pet's type on the lattice button. Without a duty pet or a pet manager the previous
// icon stays.
void KOrvanPetBotDlg2::UpdataBtnSpecifyPetIcon() {
    K_GUARD_BEGIN
    SPetAttrInfo* duty = Bot2Duty();
    if (!duty || !CPetManager::Exists()) return;
    SetBtnPetIcon(m_pLatticeBtn, CPetManager::Instance()->GetPetMainType(duty->wKindID));
    K_GUARD_END(u"KOrvanPetBotDlg2::UpdataBtnSpecifyPetIcon")
}

// Brings the lattice in line with the pets now out. It can close an open lattice but never opens
// one; opening is left to the click in ShowHidePetBotExLattice.
void KOrvanPetBotDlg2::RefreshPetBotExLattice() {
    K_GUARD_BEGIN
    if (Bot2SummonMax() <= 1) return;
    std::vector<SPetAttrInfo*> callable;
    GetCallPet(callable);
    // With fewer than two pets out there is nothing to choose between, so an open lattice is
    // closed and its buttons are not updated.
    if (callable.size() < 2) {
        if (m_pLattice && !m_pLattice->IsHidden()) m_pLattice->ShowWindow(eShow_Hide, 0);
        return;
    }
    if (auto* lattice = dynamic_cast<KOrvanPetBotExLattice*>(m_pLattice)) lattice->UpdataBtn();
    UpdataBtnSpecifyPetIcon();
    K_GUARD_END(u"KOrvanPetBotDlg2::RefreshPetBotExLattice")
}

// Click handler of the lattice button. Fewer than two pets out forces the lattice closed;
// otherwise it toggles, provided the summon limit is at least 2.
void KOrvanPetBotDlg2::ShowHidePetBotExLattice() {
    K_GUARD_BEGIN
    std::vector<SPetAttrInfo*> callable;
    GetCallPet(callable);
    if (!m_pLattice) return;
    if (callable.size() < 2) {
        m_pLattice->ShowWindow(eShow_Hide, 0);
        return;
    }
    if (Bot2SummonMax() >= 2) m_pLattice->ShowWindow(m_pLattice->IsHidden() ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanPetBotDlg2::ShowHidePetBotExLattice")
}

// Turns a value into a pixel width from 0 to length. For example, 750 of 1000 on a 73 pixel bar is
// 54.75, cut to 54.
int32_t KOrvanPetBotDlg2::BarFill(double value, double whole, int32_t length) {
    K_GUARD_BEGIN
    // A whole of 0 or less (a maximum with a negative bonus) is an empty bar.
    if (!(whole > 0.0) || length <= 0) return 0;
    const double fill = std::trunc(value / whole * double(length));
    // A value above its maximum fills the bar exactly, and a negative one empties it. Clamping
    // before the conversion also keeps a huge quotient out of the integer cast.
    return int32_t(std::clamp(fill, 0.0, double(length)));
    K_GUARD_END(u"KOrvanPetBotDlg2::BarFill")
}

// Draws back to front: background, child controls, then the bars on top. The child order in the
// list is the drawing order, so the settings window comes last among them.
void KOrvanPetBotDlg2::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    // The background is given the parent's origin when there is a parent and this window's own
    // position otherwise, while the children are always given the window's position.
    const float backX = float(m_pParent ? origin.x : at.x), backY = float(m_pParent ? origin.y : at.y);
    DrawCacheBackPic(0, backX, backY, 1.0f, 1.0f, 0, nullptr, 0, 0, 0);
    for (KWindowBase* child : {static_cast<KWindowBase*>(m_pSettingBtn), static_cast<KWindowBase*>(m_pPlayBtn),
                               static_cast<KWindowBase*>(m_pPacifyBtn), static_cast<KWindowBase*>(m_pFamiliarBtn),
                               static_cast<KWindowBase*>(m_pLatticeBtn), m_pLattice, m_pSettingWin})
        if (child && !child->IsHidden()) child->RenderWindow(at, mode);
    // From here on a duty pet is needed. Without one, or without its row for this kind and level,
    // the window appears with its controls but no bars.
    SPetAttrInfo* duty = Bot2Duty();
    if (!duty || !CPetManager::Exists() || !CPetManager::Instance()->GetPetInfoByPetID(duty->wKindID, duty->byLevel))
        return;
    SConstSet bonus;
    Bot2Bonus(bonus, *duty);
    const int32_t region = KSystemConfig::LoadedRegionNo();
    const bool narrow = region == 1 || region == 2;
    // Outside the narrow layout the bars are 73 long, or 73 + 27 = 100 when more than one pet can
    // be out. That layout also starts them 23 pixels to the left: at.x = 200 gives 177.
    const int32_t length = narrow ? 50 : 73 + (Bot2SummonMax() > 1 ? 27 : 0);
    const int32_t x = narrow ? at.x : at.x - 23;
    const uint32_t colours[3] = {narrow ? 0x00FF00FFu : 0x3737FFFFu, narrow ? 0x00FF00FFu : 0xFF441AFFu,
                                 narrow ? 0x00FF00FFu : 0x00DC00FFu};
    RenderWindow_Bar(*duty, bonus, length, x, at.y, colours);
    // Marked drawn, as the window default marks it.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanPetBotDlg2::RenderWindow")
}

// Computes and draws the HP, MP and hunger bars in that order; the arrays of maxima, values,
// windows and colours share one index, so a change to one needs the same change in the others.
void KOrvanPetBotDlg2::RenderWindow_Bar(const SPetAttrInfo& pet, const SConstSet& bonus, int32_t length, int32_t x,
                                        int32_t y, const uint32_t colours[3]) {
    K_GUARD_BEGIN
    const int32_t region = KSystemConfig::LoadedRegionNo();
    const bool narrow = region == 1 || region == 2;
    m_nBarLength = length;
    // The HP and MP maxima include the state bonus, so a bonus that raises the maximum shortens
    // the fill at the same current value. Hunger is measured against a fixed 10000.
    const double wholes[3] = {double(pet.afAttrValue[8]) + bonus.GetValue(EAT_HP),
                              double(pet.afAttrValue[9]) + bonus.GetValue(EAT_MP), 10000.0};
    const double values[3] = {double(pet.nCurHP), double(pet.nCurMP), double(pet.wHunger)};
    KWindowBase* bars[3] = {m_pHPBar, m_pMPBar, m_pHungerBar};
    for (int32_t i = 0; i < 3; ++i) {
        // Stored before the null test, so the fill is recorded even for a bar whose window is not
        // bound.
        m_anBarFill[i] = BarFill(values[i], wholes[i], length);
        KWindowBase* bar = bars[i];
        if (!bar) continue;
        if (narrow) {
            // The empty bar under the fill.
            bar->m_nWidth = length;
            KColor empty = TipColor(0x0000FFFFu);
            bar->DrawCacheBackPic(0, float(x), float(y), 1.0f, 1.0f, 0, &empty, 0, 0, 0);
        }
        // The window's width is set to the fill just before drawing, replacing the full length
        // used for the empty bar, and it stays at the fill afterwards. Don't read m_nWidth as the
        // bar's length; m_nBarLength holds that.
        bar->m_nWidth = m_anBarFill[i];
        KColor colour = TipColor(colours[i]);
        if (m_anBarFill[i] > 0) bar->DrawCacheBackPic(0, float(x), float(y), 1.0f, 1.0f, 0, &colour, 0, 0, 0);
    }
    K_GUARD_END(u"KOrvanPetBotDlg2::RenderWindow_Bar")
}

// While the window is being dragged it works out the new position itself and keeps it on the
// screen; otherwise the base class handles the move. OnMoved is told the resulting position either
// way.
int KOrvanPetBotDlg2::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (!m_bMoving) {
        KDialogBase::OnMouseMove(origin, cursor, dx, dy);
        OnMoved(m_nX, m_nY);
        return 1;
    }
    // The sums are 64 bit so that a large offset cannot overflow before the limits are applied;
    // SetRelativePos gets values clamped back to 32 bits.
    int64_t x = int64_t(m_nX) + dx, y = int64_t(m_nY) + dy;
    const KPoint parent = GetParentPos();
    const int64_t screenW = KWindowManager::Exists() ? KWindowManager::Instance()->m_nScreenWidth : 0;
    const int64_t screenH = KWindowManager::Exists() ? KWindowManager::Instance()->m_nScreenHeight : 0;
    // Positions are relative to the parent, so its offset is taken out of each limit. On a screen
    // 1024 wide with the parent at 100 and a window of 128, x may reach 1024 - 128 - 100 = 796.
    if (parent.x + x < 0) x = -int64_t(parent.x);
    if (parent.x + m_nWidth + x >= screenW) x = screenW - m_nWidth - parent.x;
    if (parent.y + y < 0) y = -int64_t(parent.y);
    if (m_pSettingWin) {
        // An open settings window sets the lower edge, so dragging stops when its bottom meets the
        // end of the screen. When it is hidden the window's own height is used.
        const int64_t bottom = m_pSettingWin->IsHidden() ? m_nHeight : int64_t(m_pSettingWin->m_nY) + m_pSettingWin->m_nHeight;
        if (parent.y + bottom + y >= screenH) y = screenH - bottom - parent.y;
    }
    SetRelativePos(int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
    if (!IsHidden() && CInputManager::Exists() && KWindowManager::Exists()) {
        // The window may have moved away from the cursor or under it. The mouse-over state is
        // refreshed just when the new hit test disagrees with m_bHovered, not on every step of the
        // drag.
        const int32_t inside = MouseCursorInWindow(int32_t(CInputManager::Instance()->m_ptCursor.x),
                                                   int32_t(CInputManager::Instance()->m_ptCursor.y));
        if ((inside != 0) != (m_bHovered != 0)) KWindowManager::Instance()->RefreshMouseOver();
    }
    OnMoved(m_nX, m_nY);
    return 1;
    K_GUARD_END(u"KOrvanPetBotDlg2::OnMouseMove")
}

// Visible children count as part of the window even where they reach outside its rectangle, as an
// open settings window can. They are tested against this window's position, since their own
// coordinates are relative to it.
int KOrvanPetBotDlg2::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    const KPoint at{ox + m_nX, oy + m_nY};
    for (KWindowBase* child : m_vecChild)
        if (child && !child->IsHidden() && child->MouseCursorInWindow(at.x, at.y, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanPetBotDlg2::MouseCursorInWindow")
}

// Returns -1 without a duty pet, 1 when there is no tip for the request, and 0 when the data is
// filled. The result points at the member m_Tip, which the next query clears, so the caller
// neither owns it nor may keep it.
int KOrvanPetBotDlg2::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // Set to null before any early return, so a caller never sees an old pointer when no tip is
    // produced.
    if (data) *data = nullptr;
    SPetAttrInfo* duty = Bot2Duty();
    if (!duty) return -1;
    m_Tip.ClearTipData();
    if (index != -1) return 1;
    SConstSet bonus;
    Bot2Bonus(bonus, *duty);
    const KBasicString before = Bot2String(1138), after = Bot2String(16237);
    // Builds the tip of the play or pacify button: a title, the minutes left on the lock if there
    // are any, then a closing line.
    auto actionTip = [&](uint32_t first, int32_t last) {
        m_Tip.AddNewLineTipString(first, kBot2White, 0, 0);
        KBasicString left;
        const int64_t e = MinutesSince(last);
        // Time is shown only for an age from 1 to kPlayLockMinutes. At exactly kPlayLockMinutes it
        // reads 0, in step with RefreshBtnState, which still locks the button in that minute.
        if (last != 0 && e >= 1 && e <= kPlayLockMinutes) {
            left = before;
            left += KBasicString(u" ");
            KBasicString minutes;
            minutes.sprintf(u"%d", int32_t(kPlayLockMinutes - e));
            left += minutes;
            left += after;
        }
        m_Tip.AddTipString(left, TipColor(0xC8C8C8FFu), 0, 0);
        m_Tip.AddNewLineTipString(uint32_t(16784), kBot2White, 0, 0);
    };
    auto numbers = [&](const KBasicString& label, int32_t value, int32_t whole) {
        KBasicString line;
        line.sprintf(u"%s %d / %d", label.c_str(), value, whole);
        m_Tip.AddNewLineTipString(line, kBot2White, 0, 0);
    };
    // The extra test on hovered matters because an unbound control is null: without it a null
    // hovered window would match the first unbound pointer and give the wrong tip.
    if (hovered && hovered == m_pPlayBtn) {
        actionTip(16770, duty->nLastPlayMinute);
    } else if (hovered && hovered == m_pPacifyBtn) {
        actionTip(16771, duty->nLastCuddleMinute);
    } else if (hovered && hovered == m_pFamiliarBtn) {
        numbers(Bot2String(16772), duty->wFamiliar, 10000);
    } else if (hovered && hovered == m_pSettingBtn) {
        m_Tip.AddNewLineTipString(uint32_t(16773), kBot2White, 0, 0);
    } else if (hovered && hovered == m_pHPArea) {
        // The maximum has its fraction cut before the bonus is added, since the tip prints whole
        // numbers; 1200.7 with a bonus of 50 reads 1250. The bar keeps the fraction.
        numbers(Bot2UIString(21110), duty->nCurHP, int32_t(std::trunc(duty->afAttrValue[8])) + bonus.GetValue(EAT_HP));
    } else if (hovered && hovered == m_pMPArea) {
        numbers(Bot2UIString(21111), duty->nCurMP, int32_t(std::trunc(duty->afAttrValue[9])) + bonus.GetValue(EAT_MP));
    } else if (hovered && hovered == m_pHungerArea) {
        numbers(Bot2UIString(21115), duty->wHunger, 10000);
    } else if (hovered && hovered == m_pLatticeBtn) {
        m_Tip.AddNewLineTipString(duty->Name(), kBot2White, 0, 0);
    } else {
        return 1;
    }
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanPetBotDlg2::QueryTipData")
}

// ---------------------------------------------------------------- saved settings

namespace {

// Position is the kind number used in all the loops below. It must agree with the eKind_ values of
// KPetAutoSetWin, because the same number also picks the window's item and slider.
constexpr const char16_t* kBot2KindPrefix[3] = {u"HP", u"MP", u"FOOD"};

// The section name is the pet's id in decimal, so settings belong to the pet itself and not to its
// place in the list.
KBasicString Bot2Section(uint64_t petId) {
    KBasicString section;
    section.sprintf(u"%llu", static_cast<unsigned long long>(petId));
    return section;
}

// Joins prefix and suffix: kind 0 with ITEMID gives HPITEMID, and kind 2 with SWITCHBARPOS gives
// FOODSWITCHBARPOS. The kind must be 0 to 2, as it indexes the table unchecked. Changing either
// part loses touch with settings already saved.
KBasicString Bot2Key(int32_t kind, const char16_t* suffix) {
    KBasicString key(kBot2KindPrefix[kind]);
    key += KBasicString(suffix);
    return key;
}

// One kind's saved values: present when the ITEMID and SWITCHBARPOS keys
// are (and PARAMINDEX too when asked for).
struct SBot2SavedKind {
    bool bPresent = false;
    int32_t nItemID = 0;
    float fPercent = 0.0f;
};

// Reads one kind as a unit: if a required key is absent, bPresent stays false and the rest keeps
// its defaults, so callers must test it before using the values. The PARAMINDEX key has to exist
// when asked for, but its value is not used.
SBot2SavedKind Bot2ReadKind(const KBasicString& section, int32_t kind, bool needParamIndex) {
    SBot2SavedKind out;
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    if (!config) return out;
    KBasicString item, param, percent;
    if (config->GetVarValue(section, Bot2Key(kind, u"ITEMID"), item) != KCONFIG_FOUND) return out;
    if (config->GetVarValue(section, Bot2Key(kind, u"SWITCHBARPOS"), percent) != KCONFIG_FOUND) return out;
    if (needParamIndex && config->GetVarValue(section, Bot2Key(kind, u"PARAMINDEX"), param) != KCONFIG_FOUND) return out;
    out.bPresent = true;
    out.nItemID = item.ToInt();
    const float value = percent.ToFloat();
    // A text that parses to infinity or not-a-number becomes 0 here, which keeps it out of the
    // later clamps and integer casts.
    out.fPercent = std::isfinite(value) ? value : 0.0f;
    return out;
}

// A saved percent kept within 0..100: a value above 100 is the full bar on
// every path, so a save writes back what the widget showed.
float Bot2Percent(float value) { return std::clamp(value, 0.0f, 100.0f); }

// Whether a saved HP or MP item may serve a pet of this level.
bool Bot2ItemFits(int32_t itemId, uint8_t level) {
    if (itemId <= 0) return false;
    // An item without a row fails the test, as does one whose minimum level is above the pet's: a
    // level 30 item suits a level 30 pet but not a level 29 one.
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(uint32_t(itemId));
    return attr && attr->byMinLev <= level;
}

}  // namespace

// Null if the child is unbound or of another class. m_pSettingWin may still be usable for showing
// and hiding in that case, but nothing can be loaded or saved through it.
KPetAutoSetWin* KOrvanPetBotDlg2::AutoSetWin() const { return dynamic_cast<KPetAutoSetWin*>(m_pSettingWin); }

// Gathers what is already saved for the player's pets, as the base that SaveSetting edits. It
// leaves the settings window untouched, and the list stays empty while m_qwSettingPetID is 0.
void KOrvanPetBotDlg2::LoadSetting(std::vector<SPetBotSavedSetting>& out) {
    K_GUARD_BEGIN
    out.clear();
    const KPlayerFace main = Bot2Main();
    if (m_qwSettingPetID == 0 || !main) return;
    for (int32_t i = 0; i < 10; ++i) {
        const SPetAttrInfo* pet = main.GetPetAttrInfo(i);
        // The walk covers at most ten slots and ends at the first one without a pet, so pets after
        // a gap are not listed.
        if (!pet) break;
        SPetBotSavedSetting entry;
        entry.qwPetID = pet->qwPetID;
        const KBasicString section = Bot2Section(pet->qwPetID);
        int32_t* fields[3][2] = {{&entry.nHpItemID, &entry.nHpPercent},
                                 {&entry.nMpItemID, &entry.nMpPercent},
                                 {&entry.nFoodItemID, &entry.nFoodPercent}};
        for (int32_t kind = 0; kind < 3; ++kind) {
            const SBot2SavedKind saved = Bot2ReadKind(section, kind, false);
            if (!saved.bPresent) continue;
            // HP and MP items must suit the pet's level, and a misfit drops the percent along with
            // the item, leaving both at the entry's defaults. Food has no level test.
            if (kind != 2 && !Bot2ItemFits(saved.nItemID, pet->byLevel)) continue;
            *fields[kind][0] = saved.nItemID;
            *fields[kind][1] = int32_t(std::trunc(Bot2Percent(saved.fPercent)));
        }
        out.push_back(entry);
    }
    K_GUARD_END(u"KOrvanPetBotDlg2::LoadSetting")
}

// Reads the saved list, replaces the edited pet's entry with what the settings window shows, and
// writes the whole list back.
void KOrvanPetBotDlg2::SaveSetting() {
    K_GUARD_BEGIN
    std::vector<SPetBotSavedSetting> list;
    LoadSetting(list);
    const KPlayerFace main = Bot2Main();
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    // An empty list is also the sign that no pet is being edited, so this is the exit taken after
    // the id has been cleared.
    if (list.empty() || !main || !config) return;
    KPetAutoSetWin* win = AutoSetWin();
    bool found = false;
    // Runs from the end to the front so that erasing an entry does not shift the ones still to be
    // visited.
    for (size_t i = list.size(); i-- > 0;) {
        SPetBotSavedSetting& entry = list[i];
        if (!main.GetPetAttrInfo(entry.qwPetID)) {
            list.erase(list.begin() + ptrdiff_t(i));
            continue;
        }
        if (entry.qwPetID != m_qwSettingPetID || !win) continue;
        found = true;
        entry.nHpItemID = int32_t(win->Item(KPetAutoSetWin::eKind_Hp).unItemID);
        entry.nMpItemID = int32_t(win->Item(KPetAutoSetWin::eKind_Mp).unItemID);
        entry.nFoodItemID = int32_t(win->Item(KPetAutoSetWin::eKind_Food).unItemID);
        // The window holds a fraction and the config a whole percent, with the rest cut off: 0.755
        // is saved as 75.
        entry.nHpPercent = int32_t(std::trunc(win->Threshold(KPetAutoSetWin::eKind_Hp) * 100.0f));
        entry.nMpPercent = int32_t(std::trunc(win->Threshold(KPetAutoSetWin::eKind_Mp) * 100.0f));
        entry.nFoodPercent = int32_t(std::trunc(win->Threshold(KPetAutoSetWin::eKind_Food) * 100.0f));
    }
    // The edited pet can be absent from the list, because the walk in LoadSetting stops at ten
    // slots or at a gap. A new entry is then added so its settings are still written.
    if (!found && win) {
        SPetBotSavedSetting entry;
        entry.qwPetID = m_qwSettingPetID;
        entry.nHpItemID = int32_t(win->Item(KPetAutoSetWin::eKind_Hp).unItemID);
        entry.nMpItemID = int32_t(win->Item(KPetAutoSetWin::eKind_Mp).unItemID);
        entry.nFoodItemID = int32_t(win->Item(KPetAutoSetWin::eKind_Food).unItemID);
        entry.nHpPercent = int32_t(std::trunc(win->Threshold(KPetAutoSetWin::eKind_Hp) * 100.0f));
        entry.nMpPercent = int32_t(std::trunc(win->Threshold(KPetAutoSetWin::eKind_Mp) * 100.0f));
        entry.nFoodPercent = int32_t(std::trunc(win->Threshold(KPetAutoSetWin::eKind_Food) * 100.0f));
        list.push_back(entry);
    }
    auto number = [](int32_t value) {
        KBasicString text;
        text.sprintf(u"%d", value);
        return text;
    };
    for (const SPetBotSavedSetting& entry : list) {
        const KBasicString section = Bot2Section(entry.qwPetID);
        const int32_t values[3][2] = {{entry.nHpItemID, entry.nHpPercent},
                                      {entry.nMpItemID, entry.nMpPercent},
                                      {entry.nFoodItemID, entry.nFoodPercent}};
        for (int32_t kind = 0; kind < 3; ++kind) {
            config->SetVarValue(section, Bot2Key(kind, u"ITEMID"), number(values[kind][0]));
            // The key must be written even though its value is not used: both loads that feed the
            // settings window skip a kind whose PARAMINDEX is absent.
            config->SetVarValue(section, Bot2Key(kind, u"PARAMINDEX"), KBasicString(u"0"));
            config->SetVarValue(section, Bot2Key(kind, u"SWITCHBARPOS"), number(values[kind][1]));
        }
    }
    // Comes after all sections are set, so one save covers every pet in the list.
    SGamePlaySettings::SaveInterfaceSettings();
    K_GUARD_END(u"KOrvanPetBotDlg2::SaveSetting")
}

// Fills the settings window from the section of m_qwSettingPetID, while the level test uses the
// pet on duty. The id must therefore already have been set to the duty pet, as OnShowWindow and
// PostExChangePet do.
void KOrvanPetBotDlg2::LoadSetting() {
    K_GUARD_BEGIN
    KPetAutoSetWin* win = AutoSetWin();
    if (!win) return;
    // Reset before the checks for a pet, so without one the window ends up empty and does not keep
    // the last pet's values.
    win->ResetWindowInfo();
    SPetAttrInfo* duty = Bot2Duty();
    if (m_qwSettingPetID == 0 || !duty) return;
    // Items and sliders are cleared first because a kind with nothing saved is skipped below and
    // would otherwise show what was there before.
    for (int32_t kind = 0; kind < KPetAutoSetWin::eKind_Count; ++kind) {
        win->Item(kind) = SPetItemSlot{};
        if (KSlider* bar = win->Bar(kind)) bar->SetPercent(0);
    }
    const KBasicString section = Bot2Section(m_qwSettingPetID);
    bool loaded[3] = {};
    for (int32_t kind = 0; kind < 3; ++kind) {
        const SBot2SavedKind saved = Bot2ReadKind(section, kind, true);
        if (!saved.bPresent) continue;
        // An HP or MP item above the pet's level is left out, but its slider position is still
        // restored below. An id of 0 or less is stored as no item.
        if (kind == 2 || Bot2ItemFits(saved.nItemID, duty->byLevel))
            win->Item(kind).unItemID = saved.nItemID > 0 ? uint32_t(saved.nItemID) : 0;
        if (KSlider* bar = win->Bar(kind)) bar->SetPercent(int32_t(std::trunc(std::min(saved.fPercent, 100.0f))));
        loaded[kind] = true;
    }
    // Pictures are rebuilt after all the items are in place, and just for the kinds that were
    // loaded.
    if (loaded[KPetAutoSetWin::eKind_Hp]) win->UpdatePicHpItem();
    if (loaded[KPetAutoSetWin::eKind_Mp]) win->UpdatePicMpItem();
    if (loaded[KPetAutoSetWin::eKind_Food]) win->UpdatePicFoodItem();
    win->UpdateWinTip();
    LoadOtherPetAutoWinInfo();
    K_GUARD_END(u"KOrvanPetBotDlg2::LoadSetting")
}

// Hands the settings window the saved values of the other pets that are out, leaving out the one
// being edited. The old list is cleared before the test for a main player, so it cannot outlast
// the player's data.
void KOrvanPetBotDlg2::LoadOtherPetAutoWinInfo() {
    K_GUARD_BEGIN
    KPetAutoSetWin* win = AutoSetWin();
    const KPlayerFace main = Bot2Main();
    if (!win) return;
    win->m_vecOtherPet.clear();
    if (!main) return;
    // These are copies, unlike the pointers in GetCallPet, so the loop below does not depend on
    // the player's list staying unchanged while entries are added.
    std::vector<SPetAttrInfo> others;
    for (const SPetAttrInfo& pet : main.PetState()->m_PetList.vecPet)
        if (SPetAttrInfo::IsOut(pet.nState) && pet.qwPetID != m_qwSettingPetID) others.push_back(pet);
    for (const SPetAttrInfo& pet : others) {
        SPetAutoUseInfo info;
        info.qwPetID = pet.qwPetID;
        const KBasicString section = Bot2Section(pet.qwPetID);
        int32_t* items[3] = {&info.nHpItemID, &info.nMpItemID, &info.nFoodItemID};
        float* percents[3] = {&info.fHpPercent, &info.fMpPercent, &info.fFoodPercent};
        for (int32_t kind = 0; kind < 3; ++kind) {
            const SBot2SavedKind saved = Bot2ReadKind(section, kind, true);
            if (!saved.bPresent) continue;
            // The level test uses each pet's own level and governs the item alone; the percent is
            // taken over either way, held within 0 to 100.
            if (kind == 2 || Bot2ItemFits(saved.nItemID, pet.byLevel)) *items[kind] = saved.nItemID;
            *percents[kind] = Bot2Percent(saved.fPercent);
        }
        win->AddOtherPetAutoWinInfo(info);
    }
    K_GUARD_END(u"KOrvanPetBotDlg2::LoadOtherPetAutoWinInfo")
}
