// KPetInfoPage: the pet page of the character window.
#include "pets/KPetInfoPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "character/ItemFunctionManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/PetList.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "render/KRenderInterface.h"
#include "skills/KSkillInfo.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/KStateBase.h"
#include "world/NPCManager.h"
#include "pets/PetWindowRequests.h"

// Drives the pet page of the character window: it lists the player's pets, shows the chosen one's
// figures, bars, skills and turning model, and sends summon, rename and revive requests. The
// selection is an index plus a pet id, and SelectedPet brings the two back together before the
// texts, buttons and drawing use them. RefreshUI runs list, texts and button states in that order,
// while RenderWindow works out the bar widths and attribute texts afresh when the dialog's cache
// is painted. Pet bonuses come from CollectPetBonus, which feeds the texts, the drawing and the
// tips alike. A pet has to be selected before LoadNPCDoll runs, because the camera is taken from
// the selected pet's level data.
IMPLEMENT_KRUNTIME_CLASS(KPetInfoPage, KPropertyPageBase, 0)

void KPetInfoPage::class_PropertiesSetup() {}

namespace {

// The components run alpha, red, green, blue, as kPageGreen and kPageRed show. The constants are
// fully opaque, so RenderWindow passes them through PageAlpha to follow the page's fading.
constexpr KColor kPageWhite{255, 255, 255, 255};
constexpr KColor kPageGreen{255, 0, 255, 0};
constexpr KColor kPageRed{255, 255, 0, 0};
constexpr KColor kPageYellow{255, 255, 255, 0};
constexpr KColor kPageTipBlue{255, 150, 150, 255};
constexpr KColor kPageDebugGrey{255, 130, 130, 140};
constexpr KColor kPageTipYellow{255, 220, 220, 0};
constexpr int32_t kPageRenameFunction = 78;
// The order matters: UpdateAllBtnState walks these from the front and lets the first function with
// exactly one item id decide whether reviving is possible.
constexpr int32_t kPageReviveFunctions[] = {75, 76, 77};
constexpr uint16_t kPageRenamePrompt = 16754;
constexpr uint16_t kPagePetBotKind = 1040;

// A window text: the caption table holds the ids below its size; the
// higher ones (the fusion texts) are game strings.
KBasicString PageUIString(int32_t id) {
    // The string stays empty when the manager that would serve the id does not exist, so callers
    // get a blank label rather than a failure.
    KBasicString out;
    if (id >= KOrvansWindowManager::kUIStringCount) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), out);
    } else if (KWindowManager::Exists()) {
        KWindowManager::Instance()->GetUIStringbyID(id, &out);
    }
    return out;
}

KBasicString PageNumber(int64_t value) {
    KBasicString out;
    // The cast makes the argument match %lld on platforms where int64_t is long and not long long.
    out.sprintf(u"%lld", static_cast<long long>(value));
    return out;
}

void PageLabel(KWindowBase* label, const KBasicString& text) {
    // Labels come from the layout and may be null when it has fewer children than expected, so the
    // check sits here and not in front of each text.
    if (label) label->SetStaticText(text, 0);
}

void PageButtonState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// The first item of an item function that the backpack holds, or 0.
bool PageHoldsFunctionItem(int32_t function, bool exactlyOne) {
    // With exactlyOne set, a function that lists several item ids counts as not held, whatever the
    // backpack contains.
    if (!CItemFunctionManager::Exists()) return false;
    SITEMFUNATTR* record = nullptr;
    // The lookup reports success with 100, not with 0 or true. Another result or a null record
    // means there is no such function item.
    if (CItemFunctionManager::Instance()->GetItemFunAttrByFunType(function, record) != 100 || !record) return false;
    if (record->vecItemID.Count() == 0 || (exactlyOne && record->vecItemID.Count() != 1)) return false;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    // Just the first id of the record is counted in the backpack; further ids play no part in the
    // answer.
    return area && area->GetTotalPushedByItemID(record->vecItemID[0]) > 0;
}

// Tells whether the rename function has an item defined at all, not whether the player owns one.
// UpdateAllBtnState combines it with PageHoldsFunctionItem for that second question.
bool PageRenameHasItem() {
    if (!CItemFunctionManager::Exists()) return false;
    SITEMFUNATTR* record = nullptr;
    return CItemFunctionManager::Instance()->GetItemFunAttrByFunType(kPageRenameFunction, record) == 100 && record &&
           record->vecItemID.Count() > 0;
}

int32_t PageTextWidth(const KBasicString& text) {
    // The 14 has to agree with the size RenderWindow passes to DrawText for the same strings,
    // otherwise right-aligned numbers drift away from their column. Without a renderer the width
    // is 0.
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), 14, 0)) : 0;
}

// The colour is taken by value, so changing its alpha leaves the shared constant or the stored
// text colour as it was.
KColor PageAlpha(KColor colour, uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

}  // namespace

// Gives null when the character window is not found and also when its pet slot holds no page of
// this class, so callers have to test the result.
KPetInfoPage* KPetInfoPage::Find() {
    K_GUARD_BEGIN
    KOrvanCharStateDlg* holder = KOrvanCharStateDlg::Find();
    return holder ? dynamic_cast<KPetInfoPage*>(holder->GetPage(KOrvanCharStateDlg::ePage_Pet)) : nullptr;
    K_GUARD_END(u"KPetInfoPage::Find")
}

void KPetInfoPage::Destroy() {
    K_GUARD_BEGIN
    m_Doll.Destroy();
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KPetInfoPage::Destroy")
}

// ---------------------------------------------------------------- set-up

void KPetInfoPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // Children are addressed by their position in the layout. A position past the end gives null,
    // so a short layout leaves members empty rather than reading beyond the vector, and users of
    // these members must check them.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    // A child of another class also ends up as null here, the same as a missing one.
    auto button = [&](int32_t i) { return dynamic_cast<KButtonBase*>(child(i)); };
    m_pNameLabel = child(0);
    m_pRenameBtn = button(1);
    m_apTurnBtn[0] = button(2);
    m_apTurnBtn[1] = button(3);
    m_pFuseBtn = button(4);
    m_pCountLabel = child(6);
    for (int32_t i = 0; i < kLines; ++i) m_apLine[i] = dynamic_cast<KTextButton*>(child(7 + i));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(11));
    m_pSummonBtn = button(12);
    m_pTypeLabel = child(14);
    m_pHPLabel = child(17);
    m_pHPBar = child(18);
    m_pMPLabel = child(20);
    m_pMPBar = child(21);
    m_pExpLabel = child(23);
    m_pExpBar = child(24);
    m_pLevelLabel = child(26);
    m_apExtHidden[0] = child(27);
    m_apExtHidden[1] = child(30);
    m_apExtHidden[2] = child(33);
    m_pFamiliarLabel = child(28);
    m_pFamiliarBar = child(29);
    m_pHungerLabel = child(31);
    m_pHungerBar = child(32);
    m_pStepLabel = child(34);
    for (int32_t i = 0; i < kSkillCells; ++i) m_apSkillCell[i] = child(36 + i);
    m_pSkillListBtn = button(42);
    // The anchors are not evenly spaced (54 is followed by 58), so the positions are listed
    // instead of computed. Entry k belongs to attribute row k as used by AttributeBonus.
    static constexpr int32_t kAttrAnchors[kAttributes] = {45, 48, 51, 54, 58, 61, 64, 67};
    for (int32_t i = 0; i < kAttributes; ++i) m_apAttrAnchor[i] = child(kAttrAnchors[i]);
    for (int32_t i = 0; i < kElements; ++i) m_apElementAnchor[i] = child(77 + i);
    // A short layout is logged but does not stop the set-up; the page then runs with the children
    // it has.
    if (count < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KPetInfoPage::InitWindow() the layout gives %d of %d children\n", count,
                                            kChildren);
    // The buttons are told apart by their parameters.
    auto param = [](KButtonBase* b, int32_t value) {
        if (b) b->m_nParam = value;
    };
    param(m_pRenameBtn, eParam_Rename);
    param(m_apTurnBtn[0], eParam_TurnUp);
    param(m_apTurnBtn[1], eParam_TurnDown);
    // The turn buttons' click (OnCommand), inside them or not, stops the turn.
    for (KButtonBase* turn : m_apTurnBtn) ClickOnEveryRelease(turn);
    param(m_pFuseBtn, eParam_Fuse);
    param(m_pSummonBtn, eParam_Summon);
    param(m_pSkillListBtn, eParam_SkillList);
    // The list lines share one command, which OnCommand tells apart from ordinary clicks; the
    // message parameter then says which pet was meant.
    for (KTextButton* line : m_apLine)
        if (line) line->m_wCommand = kLineCommand;
    // Hidden until a pet with fusion stones is chosen: ShowFuseButtonFor makes it visible and
    // UpdateAllBtnState sets whether it can be pressed.
    if (m_pFuseBtn) {
        m_pFuseBtn->ShowWindow(eShow_Hide, 0);
        m_pFuseBtn->SetButtonDefaultState(eButtonState_Locked);
    }
    if (m_pSkillListBtn) m_pSkillListBtn->ShowWindow(eShow_Hide, 0);
    // The bars are drawn by the page in their own colours (RenderWindow).
    for (KWindowBase* bar : {m_pHPBar, m_pMPBar, m_pExpBar, m_pFamiliarBar, m_pHungerBar})
        if (bar) bar->ShowWindow(eShow_Hide, 0);
    if (KSystemConfig::IsEnglishRegionLoaded())
        for (KTextButton* line : m_apLine)
            if (line) line->m_nWidth = int32_t(float(line->m_nWidth) * 0.95f);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI))
        for (KWindowBase* hidden : m_apExtHidden)
            if (hidden) hidden->ShowWindow(eShow_Hide, 0);
    UpdateRenderString();
    UpdatePetListData();
    CreateNPCDoll();
    K_GUARD_END(u"KPetInfoPage::InitWindow")
}

// ---------------------------------------------------------------- selection

SPetAttrInfo* KPetInfoPage::PetAt(int32_t index) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.GetPetAttrInfo(index) : nullptr;
    K_GUARD_END(u"KPetInfoPage::PetAt")
}

// Index and id are set together. The id is also copied to the character window, which keeps its
// own record of the chosen pet, so changing the members directly would leave that copy behind.
void KPetInfoPage::SelectPet(int32_t index) {
    K_GUARD_BEGIN
    pet_list::Select(index, m_nSelectedIndex, m_qwSelectedPetID);
    if (KOrvanCharStateDlg* holder = KOrvanCharStateDlg::Find()) holder->m_qwChosenPetID = m_qwSelectedPetID;
    K_GUARD_END(u"KPetInfoPage::SelectPet")
}

SPetAttrInfo* KPetInfoPage::SelectedPet() {
    K_GUARD_BEGIN
    // The list may change under the page: the index follows the kept id.
    return pet_list::Kept(m_nSelectedIndex, m_qwSelectedPetID);
    K_GUARD_END(u"KPetInfoPage::SelectedPet")
}

// This can only show the button, not hide it. OnShowWindow and OnCommand therefore hide it before
// choosing a pet; without that step it would stay visible from the previous pet.
void KPetInfoPage::ShowFuseButtonFor(const SPetAttrInfo* pet) {
    K_GUARD_BEGIN
    if (!m_pFuseBtn || !pet || !pet->oFuse) return;
    const SPetFuseInfo& fuse = *pet->oFuse;
    // Looks at the first stone alone: the button appears when that stone carries at least one
    // talent id.
    if (!fuse.vecStone.empty() && !fuse.vecStone.front().vecData.empty()) m_pFuseBtn->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KPetInfoPage::ShowFuseButtonFor")
}

int KPetInfoPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    // Hiding the page leaves the selection and the doll alone; the rest of the method prepares the
    // page for being shown.
    if (!shown) return result;
    if (m_pFuseBtn) m_pFuseBtn->ShowWindow(eShow_Hide, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK) && player && player.PetState()->m_PetList.Count() > 0) {
        int32_t index = 0;
        // Opening the page prefers the pet on duty. If that pet is not found in the list, the
        // negative index is raised to 0 and the first pet is chosen.
        if (const SPetAttrInfo* duty = player.GetOnDutyPet())
            index = std::max(0, player.GetPetAttrIndex(duty->qwPetID));
        SelectPet(index);
        if (SPetAttrInfo* pet = SelectedPet()) {
            LoadNPCDoll(pet->wKindID);
            ShowFuseButtonFor(pet);
        }
    } else {
        SelectPet(-1);
        // Clearing the flag keeps RenderWindow from drawing the last pet's model, and makes the
        // next LoadNPCDoll load again even for the same kind.
        m_bDollLoaded = 0;
        if (m_pSummonBtn) m_pSummonBtn->SetStaticText(PageUIString(21107), 0);
    }
    RefreshUI();
    return result;
    K_GUARD_END(u"KPetInfoPage::OnShowWindow")
}

int KPetInfoPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // The low 16 bits carry the command. For a list line the parameter goes to SelectPet as it
    // stands, without adding m_nTopIndex, so it has to be the index in the whole list and not the
    // visible row.
    if ((command & 0xFFFF) == kLineCommand) {
        if (m_pFuseBtn) m_pFuseBtn->ShowWindow(eShow_Hide, 0);
        SelectPet(int32_t(param));
        if (SPetAttrInfo* pet = SelectedPet()) {
            // Has to follow SelectPet, since LoadNPCDoll reads the camera values from the selected
            // pet.
            LoadNPCDoll(pet->wKindID);
            ShowFuseButtonFor(pet);
        }
        RefreshUI();
        return 1;
    }
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    switch (int32_t(param)) {
    case eParam_Rename: OnBtnChangePetName(); return 1;
    case eParam_TurnUp:
    case eParam_TurnDown: OnBtnStopTurn(); return 1;
    case eParam_Summon: OnBtnSummonPet(); return 1;
    case eParam_SkillList: OnBtnSkillList(); return 1;
    default: return 0;
    }
    K_GUARD_END(u"KPetInfoPage::OnCommand")
}

// ---------------------------------------------------------------- list and scrolling

void KPetInfoPage::RefreshUI() {
    K_GUARD_BEGIN
    UpdatePetListData();
    UpdateRenderString();
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KPetInfoPage::RefreshUI")
}

void KPetInfoPage::UpdatePetListData() {
    K_GUARD_BEGIN
    SelectedPet();  // the index follows the kept pet
    pet_list::SLines lines;
    lines.pCountLabel = m_pCountLabel;
    lines.ppLine = m_apLine;
    lines.nLines = kLines;
    lines.pScrollBar = m_pScrollBar;
    lines.nTopIndex = m_nTopIndex;
    lines.nChosenIndex = m_nSelectedIndex;
    // The pointer refers to a constant of static storage, so it stays valid after this function
    // returns. With the switch off no pact colour is set here.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE)) lines.pPactColour = &kPageYellow;
    pet_list::Fill(lines);
    K_GUARD_END(u"KPetInfoPage::UpdatePetListData")
}

void KPetInfoPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nTopIndex = std::max(0, position);
    UpdateRenderString();
    UpdatePetListData();
    OnDirtyNotify();
    K_GUARD_END(u"KPetInfoPage::OnScrollBarNotify")
}

int KPetInfoPage::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 0;
    // The new position is read back from the bar after it has moved and goes through
    // OnScrollBarNotify, so wheel and bar dragging share one path. A null bar is left to
    // WheelScrollBar, which has to answer false for it.
    if (pet_list::WheelScrollBar(m_pScrollBar, delta)) OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KPetInfoPage::OnMouseWheel")
}

// ---------------------------------------------------------------- texts

void KPetInfoPage::BonusOf(const SPetAttrInfo& pet, SConstSet& set) {
    K_GUARD_BEGIN
    SConstSet::Clear(set);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (pet.nState != 0 || !player) return;
    if (KPawnBase* pawn = player.GetOnDutyPetActor(pet.qwPetID)) CollectPetBonus(set, pawn);
    K_GUARD_END(u"KPetInfoPage::BonusOf")
}

// Shifts the label left by the width of its first number, so that number ends at the column and
// the slash after it lines up from row to row: "50" in "50/200" and "1200" in "1200/3000" end at
// the same x.
void KPetInfoPage::PlaceAt(KWindowBase* label, int32_t column, const KBasicString& firstNumber) {
    K_GUARD_BEGIN
    if (label) label->MoveToX(column - PageTextWidth(firstNumber), 0);
    K_GUARD_END(u"KPetInfoPage::PlaceAt")
}

void KPetInfoPage::UpdateRenderString() {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = SelectedPet();
    if (!pet) {
        for (KWindowBase* label : {m_pNameLabel, m_pTypeLabel, m_pHPLabel, m_pMPLabel, m_pExpLabel, m_pLevelLabel,
                                   m_pFamiliarLabel, m_pHungerLabel, m_pStepLabel})
            PageLabel(label, KBasicString());
        for (KWindowBase* cell : m_apSkillCell)
            if (cell) cell->ShowWindow(eShow_Hide, 0);
        // The attribute numbers are not label texts: RenderWindow draws them at the anchors'
        // positions, so the anchors themselves carry just a blank.
        for (KWindowBase* anchor : m_apAttrAnchor) PageLabel(anchor, KBasicString(u" "));
        for (int32_t i = 0; i < kElements; ++i) {
            m_astrElement[i] = KBasicString();
            m_aElementColour[i] = kPageWhite;
        }
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK)) m_strQuality = KBasicString();
        return;
    }
    KBasicString step;
    // Written ahead of the level data lookup, so the step is shown even when that lookup fails and
    // the method returns early. On the normal path outOf below writes it again and also moves the
    // label to its column.
    step.sprintf(u"%d/10", int32_t(pet->byPotentialLev));
    PageLabel(m_pStepLabel, step);
    SConstSet bonus;
    BonusOf(*pet, bonus);
    const CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    const SPetLevelData* kind = pets ? pets->GetPetInfoByPetID(pet->wKindID, pet->byLevel) : nullptr;
    if (!kind) return;
    PageLabel(m_pNameLabel, pet->byNameLen != 0 ? pet->Name() : pet->strDefaultName);
    if (m_pNameLabel) {
        KColor colour = kPageWhite;
        // An active pact (state 1) wins over the quality colour, but only while the fusion switch
        // is on.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && pet->oFuse && pet->oFuse->byPactState == 1)
            colour = kPageYellow;
        else
            pets->GetPetNameColor(colour, pet->fQuality);
        m_pNameLabel->SetStaticText(colour, 0);
    }
    // Indexed by the main type from 0 to 4. Types 0 and 4 share a text, and a type outside the
    // range falls back to string id 0.
    static constexpr int32_t kTypeText[5] = {13737, 13735, 13736, 13777, 13737};
    const int32_t mainType = pets->GetPetMainType(pet->wKindID);
    PageLabel(m_pTypeLabel, PageUIString(mainType >= 0 && mainType <= 4 ? kTypeText[mainType] : 0));
    auto pool = [&](KWindowBase* label, int32_t current, float maximumAttr, int32_t rateType, int32_t flatType) {
        // The rate bonus is in thousandths and is applied before the flat one. With a base of
        // 250.5, a rate of 100 and a flat bonus of 30 the factor is 1.1, the product 275.55 is
        // floored to 275 and the maximum becomes 305.
        double factor = (1000.0 + bonus.GetValue(rateType)) / 1000.0;
        // A rate below -1000 would turn the maximum negative; the factor stops at 0, which leaves
        // the flat bonus alone.
        if (factor <= 0.0) factor = 0.0;
        const int64_t maximum = int64_t(std::floor(double(maximumAttr) * factor)) + bonus.GetValue(flatType);
        // The current value can exceed the maximum, for instance after a bonus has ended, so it is
        // cut for display: 400 against a maximum of 305 reads 305/305.
        const KBasicString shown = PageNumber(std::min<int64_t>(maximum, current));
        KBasicString text = shown;
        text += KBasicString(u"/");
        text += PageNumber(maximum);
        PageLabel(label, text);
        PlaceAt(label, kLeftColumnX, PageNumber(current));
    };
    // A pet in state 2, the one offered for revival, shows 0 health whatever nCurHP still holds.
    pool(m_pHPLabel, pet->nState == 2 ? 0 : pet->nCurHP, pet->afAttrValue[8], EAT_ACCMAXHPRATE, EAT_HP);
    pool(m_pMPLabel, pet->nCurMP, pet->afAttrValue[9], EAT_ACCMAXMPRATE, EAT_MP);
    {
        KBasicString text = PageNumber(pet->dwExp);
        text += KBasicString(u"/");
        text += PageNumber(pets->GetLevMaxGetExp(pet->byLevel));
        PageLabel(m_pExpLabel, text);
        PlaceAt(m_pExpLabel, kLeftColumnX, PageNumber(pet->dwExp));
    }
    PageLabel(m_pLevelLabel, PageNumber(pet->byLevel));
    auto outOf = [&](KWindowBase* label, int32_t value, int32_t whole) {
        KBasicString text = PageNumber(value);
        text += KBasicString(u"/");
        text += PageNumber(whole);
        PageLabel(label, text);
        PlaceAt(label, kRightColumnX, PageNumber(value));
    };
    outOf(m_pFamiliarLabel, pet->wFamiliar, 10000);
    outOf(m_pHungerLabel, pet->wHunger, 10000);
    outOf(m_pStepLabel, pet->byPotentialLev, 10);
    // The cells are hidden first and then shown one by one as they are filled, so skills of the
    // previously chosen pet do not linger.
    for (KWindowBase* cell : m_apSkillCell)
        if (cell) cell->ShowWindow(eShow_Hide, 0);
    CSkillManager* skills = CSkillManager::Exists() ? CSkillManager::Instance() : nullptr;
    for (size_t i = 0; i < pet->vecSkill.size() && i < size_t(kSkillCells); ++i) {
        const SPetSkillEntry& entry = pet->vecSkill[i];
        // A skill without data at its level is skipped, but its place is kept: the cell at i stays
        // hidden and later skills do not move up.
        if (!skills || !skills->GetSkillData(uint16_t(entry.dwSkillID), entry.byLevel)) continue;
        auto* cell = dynamic_cast<KSkillInfo*>(m_apSkillCell[i]);
        if (!cell) continue;
        cell->SetMaxLv(entry.byLevel);
        // The cell's owner is the character window: its level selector and
        // tip builder serve the skill cells of its pages.
        cell->UpdateIconInfo(uint16_t(entry.dwSkillID), GetParentDialog() ? GetParentDialog() : this);
        cell->SetIconSubID(2);
        cell->ShowWindow(eShow_Show, 0);
        cell->RefreshBtnState();
    }
    // Bonus types in drawing order, two per pair. RenderWindow puts a slash after even entries and
    // a percent sign after odd ones, so entries 0 and 1 read as one "12/5%" text; reordering the
    // table mixes up the pairs.
    static constexpr int32_t kElementType[kElements] = {31, 39, 29, 37, 30, 38, 28, 36, 32, 40, 33, 41};
    // Bonuses are in tenths and the division drops the rest towards zero: 125 shows as 12, and -5
    // shows as 0 in white, not red.
    for (int32_t i = 0; i < kElements; ++i) UpdateElementInfo(i, bonus.GetValue(kElementType[i]) / 10);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK)) {
        const float q = pet->fQuality;
        // The upper bounds are exclusive, so a quality of exactly 1.0 already belongs to the
        // second band and 1.15 to the last.
        if (q < 1.0f) {
            m_strQuality = PageUIString(13773);
            m_QualityColour = kPageWhite;
        } else if (q < 1.1f) {
            m_strQuality = PageUIString(13774);
            m_QualityColour = kPageGreen;
        } else if (q < 1.15f) {
            m_strQuality = PageUIString(13775);
            m_QualityColour = kPageTipBlue;
        } else {
            m_strQuality = PageUIString(13776);
            m_QualityColour = KColor{255, 192, 0, 192};
        }
    }
    K_GUARD_END(u"KPetInfoPage::UpdateRenderString")
}

KColor KPetInfoPage::ElementColour(int32_t value) { return value > 0 ? kPageGreen : value == 0 ? kPageWhite : kPageRed; }

// Stores text and colour for RenderWindow, which draws the elements itself. An index outside the
// arrays is ignored.
void KPetInfoPage::UpdateElementInfo(int32_t i, int32_t v) {
    K_GUARD_BEGIN
    if (i < 0 || i >= kElements) return;
    m_astrElement[i].sprintf(u"%d", v);
    m_aElementColour[i] = ElementColour(v);
    K_GUARD_END(u"KPetInfoPage::UpdateElementInfo")
}

KColor KPetInfoPage::BarColour(int32_t bar) {
    K_GUARD_BEGIN
    static constexpr uint8_t kRgb[eBarCount][3] = {{255, 55, 55}, {26, 68, 255}, {142, 49, 254}, {255, 96, 170}, {77, 163, 40}};
    const int32_t b = bar >= 0 && bar < eBarCount ? bar : 0;
    return KColor{255, kRgb[b][0], kRgb[b][1], kRgb[b][2]};
    K_GUARD_END(u"KPetInfoPage::BarColour")
}

void KPetInfoPage::DrawBar(KWindowBase* bar, int32_t x, int32_t y, const KColor& colour) {
    K_GUARD_BEGIN
    if (!bar || bar->m_nWidth <= 0 || !bar->m_pSpellTile || bar->m_pSpellTile->Count() == 0) return;
    // Into the dialog's cache: alpha is written, as for every cached picture.
    bar->m_pSpellTile->DrawSpellTile(float(x), float(y), float(bar->m_nWidth), float(bar->m_nHeight), 1.0f, 1.0f, 0,
                                     colour, 1, -1, 1);
    K_GUARD_END(u"KPetInfoPage::DrawBar")
}

// Works out what a pet gains on top of its base value b in row k, from its step s, its feed level
// f and the bonus set. Rows 0, 1, 4 and 5 give an amount to add to b; rows 2, 3, 6 and 7 give
// percentage points and do not use b. AttributeText and the attribute tip both call it, so they
// show the same figure.
float KPetInfoPage::AttributeBonus(int32_t k, const SPetAttrInfo& pet, const SConstSet& bonus, const float caps[10]) {
    K_GUARD_BEGIN
    const float s = float(pet.byPotentialLev);
    // The arrays are read only for rows 0 to 7; another k gets zeros here and then the default
    // branch.
    const float f = k >= 0 && k < 8 ? float(pet.awFeedLev[k]) : 0.0f;
    const float b = k >= 0 && k < 8 ? pet.afAttrValue[k] : 0.0f;
    auto B = [&bonus](int32_t type) { return float(bonus.GetValue(type)); };
    switch (k) {
    // At step 10 the first term is 20 percent of the base value, and the feed term is f percent of
    // the row's cap, so feed level 100 gives the whole cap.
    case 0: return s * b / 10.0f * 0.2f + f * caps[0] / 100.0f + B(2) + B(16) / 1000.0f * b;
    // Worked through: s = 5, b = 100, f = 50, a cap of 40, a flat bonus of 30 and a rate bonus of
    // 100 give 10 + 20 + 3 + 10 = 43.
    case 1: return s * b / 10.0f * 0.2f + f * caps[1] / 100.0f + B(3) / 10.0f + B(17) / 1000.0f * b;
    // Feed level 400 is worth 10 points and step 10 is worth 20. With f = 200, s = 5 and a bonus
    // of 15 the row gets 5 + 10 + 1.5 = 16.5 percent.
    case 2: return f / 400.0f * 10.0f + s / 10.0f * 20.0f + B(18) / 10.0f;
    case 3: return s / 10.0f * 20.0f + f / 400.0f * 10.0f + B(19) / 10.0f;
    case 4: return s * b / 10.0f * 0.2f + f * caps[4] / 100.0f + B(4) / 10.0f + B(22) / 1000.0f * b;
    case 5: return s * b / 10.0f * 0.2f + f * caps[5] / 100.0f + B(5) / 10.0f + B(23) / 1000.0f * b;
    case 6: return f / 400.0f * 10.0f + s / 10.0f * 20.0f + B(24) / 10.0f;
    case 7: return f / 400.0f * 10.0f + s / 10.0f * 20.0f + B(25) / 10.0f;
    default: return 0.0f;
    }
    K_GUARD_END(u"KPetInfoPage::AttributeBonus")
}

float KPetInfoPage::RowGrowthFactor(int32_t k, const SPetAttrInfo& pet) {
    K_GUARD_BEGIN
    static constexpr int32_t kGrowthOrder[8] = {0, 1, 3, 2, 4, 5, 7, 6};
    return k >= 0 && k < 8 ? pet.afGrowthFactor[kGrowthOrder[k]] : 0.0f;
    K_GUARD_END(u"KPetInfoPage::RowGrowthFactor")
}

void KPetInfoPage::AddAttributeTipHead(KOrvanTipReferenceData& tip, int32_t k, const SPetAttrInfo& pet) {
    K_GUARD_BEGIN
    tip.AddNewLineTipString(PageUIString(80200 + 2 * k), 100, 0, kPageTipBlue, 0, 0);
    // Stars go to the four rows whose value is an amount; the percentage rows get none, although
    // they have growth factors as well.
    if (k == 0 || k == 1 || k == 4 || k == 5) AddTipStarImage(tip, GetPetGrowStarLevel(RowGrowthFactor(k, pet)));
    tip.AddNewLineTipString(PageUIString(80201 + 2 * k), 100, 0, kPageTipBlue, 0, 0);
    K_GUARD_END(u"KPetInfoPage::AddAttributeTipHead")
}

void KPetInfoPage::AddTipStarImage(KOrvanTipReferenceData& tip, int32_t level) {
    K_GUARD_BEGIN
    if (!KSystemConfig::Exists() || KSystemConfig::Instance()->m_nRegionNo != 4) return;
    // An empty line is opened first so that the five pictures start on a line of their own below
    // the heading.
    tip.AddNewLineTipString(KBasicString(), 100, 0, kPageTipBlue, 0, 0);
    for (int32_t j = 0; j < 5; ++j) tip.AddImage(KBasicString(StarPicture(level, j)), 24, 24, 0, 24, 24);
    K_GUARD_END(u"KPetInfoPage::AddTipStarImage")
}

void KPetInfoPage::AddGrowthDebugLine(KOrvanTipReferenceData& tip, int32_t k, const SPetAttrInfo& pet) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kNames[8] = {u"(Debug)fPhyAtkGrow = ", u"(Debug)fPhyDefGrow = ",
                                                  u"(Debug)fPhyAccGrow = ", u"(Debug)fPhyAvoGrow = ",
                                                  u"(Debug)fMagAtkGrow = ", u"(Debug)fMagDefGrow = ",
                                                  u"(Debug)fMagAccGrow = ", u"(Debug)fMagAvoGrow = "};
    // The row is checked before kNames is indexed. The printed factor comes from RowGrowthFactor,
    // so name and value refer to the same row.
    if (!IsDebugOutputOn() || k < 0 || k >= 8) return;
    KBasicString number;
    number.sprintf(u"%f", double(RowGrowthFactor(k, pet)));
    tip.AddNewLineTipString(KBasicString(kNames[k]) + number, kPageDebugGrey, 0, 0);
    K_GUARD_END(u"KPetInfoPage::AddGrowthDebugLine")
}

void KPetInfoPage::AddTipIndexDebugLine(KOrvanTipReferenceData& tip, int32_t index) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn()) return;
    KBasicString line;
    line.sprintf(u"(DEBUG)TIP Index=%d", index);
    tip.AddNewLineTipString(line, kPageDebugGrey, 0, 0);
    K_GUARD_END(u"KPetInfoPage::AddTipIndexDebugLine")
}

// Percentage rows show the bonus alone, since their base is not displayed; the other rows show
// base plus bonus as one sum. The colour depends on the bonus in both cases, so a raised attribute
// turns green even though just the total is visible.
KPetInfoPage::SAttrText KPetInfoPage::AttributeText(int32_t k, const SPetAttrInfo& pet, const SConstSet& bonus,
                                                    const float caps[10]) {
    K_GUARD_BEGIN
    if (k < 0 || k >= 8) return {};
    const float b = pet.afAttrValue[k];
    const float extra = AttributeBonus(k, pet, bonus, caps);
    const bool percent = IsRateRow(k);
    SAttrText out;
    // The plus sign is written by hand because the format prints none; a negative number brings
    // its own minus sign.
    if (percent) {
        if (extra >= 0.0f)
            out.strText.sprintf(u"+%5.2f%%", double(extra));
        else
            out.strText.sprintf(u"%5.2f%%", double(extra));
    } else {
        out.strText.sprintf(u"%5.2f", double(b + extra));
    }
    // A bonus within 0.001 of zero counts as none, so float rounding does not colour an unchanged
    // value.
    out.colour = std::fabs(extra) <= 0.001f ? kPageWhite : extra > 0.0f ? kPageGreen : kPageRed;
    return out;
    K_GUARD_END(u"KPetInfoPage::AttributeText")
}

// ---------------------------------------------------------------- buttons

void KPetInfoPage::UpdateAllBtnState() {
    K_GUARD_BEGIN
    PageButtonState(m_pRenameBtn, eButtonState_Disabled);
    PageButtonState(m_pSummonBtn, eButtonState_Disabled);
    PageButtonState(m_pFuseBtn, eButtonState_Disabled);
    SPetAttrInfo* pet = SelectedPet();
    if (!pet) return;
    // The first rename needs no item in the backpack (byNameChanged is 0), later ones do. Either
    // way the game must define a rename item.
    if (PageRenameHasItem() && (PageHoldsFunctionItem(kPageRenameFunction, false) || pet->byNameChanged == 0))
        PageButtonState(m_pRenameBtn, eButtonState_Normal);
    // While the summon lock runs, neither caption nor state is touched, so a refresh in that time
    // cannot enable the button early or undo the caption set by the click.
    if (!m_bForbidSummon && m_pSummonBtn) {
        switch (pet->nState) {
        case 1:
            m_pSummonBtn->SetStaticText(PageUIString(21107), 0);
            PageButtonState(m_pSummonBtn, eButtonState_Normal);
            break;
        case 2: {
            m_pSummonBtn->SetStaticText(PageUIString(21108), 0);
            // Functions without exactly one item id are passed over. The first that has one
            // settles the matter: the break is reached whether or not the backpack holds its item,
            // so the functions after it are not tried.
            for (int32_t function : kPageReviveFunctions) {
                SITEMFUNATTR* record = nullptr;
                if (!CItemFunctionManager::Exists() ||
                    CItemFunctionManager::Instance()->GetItemFunAttrByFunType(function, record) != 100 || !record ||
                    record->vecItemID.Count() != 1)
                    continue;
                if (PageHoldsFunctionItem(function, true)) PageButtonState(m_pSummonBtn, eButtonState_Normal);
                break;
            }
            break;
        }
        case 0:
        case 3:
            m_pSummonBtn->SetStaticText(PageUIString(21106), 0);
            PageButtonState(m_pSummonBtn, eButtonState_Normal);
            break;
        default: break;
        }
    }
    // Fusion is closed to a pet in state 2, the one waiting to be revived.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && pet->oFuse && pet->nState != 2)
        PageButtonState(m_pFuseBtn, eButtonState_Normal);
    K_GUARD_END(u"KPetInfoPage::UpdateAllBtnState")
}

// Turns a press into a request according to the pet's state: 1 sends command 1, 0 and 3 send
// command 2, and 2 asks for revival. The caption is switched at once to the one UpdateAllBtnState
// gives the expected next state, without waiting for the pet data to change.
void KPetInfoPage::OnBtnSummonPet() {
    K_GUARD_BEGIN
    if (m_bForbidSummon) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KPetInfoPage::OnBtnSummonPet() Forbid");
        return;
    }
    // Runs before the pet is looked up, so a press that ends up sending nothing goes through it as
    // well.
    StartForbidSummon();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    SPetAttrInfo* pet = SelectedPet();
    if (!pet || !player) {
        // A warning is due only if a pet had been chosen. With an id of 0 nothing was selected and
        // the press is simply ignored.
        if (m_qwSelectedPetID != 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KPetInfoPage::OnBtnSummonPet() the selected pet is gone\n");
        return;
    }
    switch (pet->nState) {
    case 1:
        // One pet out at most: a pet on duty that went back to rest (the
        // put-away names no new pet on duty) does not count.
        if (const SPetAttrInfo* duty = player.GetOnDutyPet();
            CSysFunctionManager::SwitchValue(FO_MAXPETSUMMONNUM) == 1 && duty && SPetAttrInfo::IsOut(duty->nState))
            return;
        player.C2SPetCommand(1, pet->qwPetID);
        if (m_pSummonBtn) m_pSummonBtn->SetStaticText(PageUIString(21106), 0);
        break;
    case 0:
    case 3: {
        player.C2SPetCommand(2, pet->qwPetID);
        if (m_pSummonBtn) m_pSummonBtn->SetStaticText(PageUIString(21107), 0);
        KOrvanPetBotDlg* bot = KWindowManager::Exists()
                                   ? KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(kPagePetBotKind)
                                   : nullptr;
        const SPetAttrInfo* duty = player.GetOnDutyPet();
        // The pet bot dialog is refreshed only when the pet it shows is the one on duty.
        if (bot && duty && duty->qwPetID == bot->m_qwShownPetID) bot->RefreshShortcutPic();
        break;
    }
    case 2:
        // C2SSetRevivePet takes no pet as argument, so the choice is left on the character window
        // before the call.
        if (KOrvanCharStateDlg* holder = KOrvanCharStateDlg::Find()) holder->m_qwChosenPetID = pet->qwPetID;
        player.C2SSetRevivePet();
        if (m_pSummonBtn) m_pSummonBtn->SetStaticText(PageUIString(21107), 0);
        break;
    default: break;
    }
    // The button stays disabled until TickForbidSommonBtn ends the lock and works out the states
    // again.
    PageButtonState(m_pSummonBtn, eButtonState_Disabled);
    K_GUARD_END(u"KPetInfoPage::OnBtnSummonPet")
}

void KPetInfoPage::TickForbidSommonBtn(double elapsed) {
    K_GUARD_BEGIN
    if (!m_bForbidSummon) return;
    // Elapsed time adds up over the ticks until it reaches kForbidSummonSeconds. The surplus of
    // the last tick is dropped, so the next lock starts from 0.
    m_dForbidSummonTimer += elapsed;
    if (m_dForbidSummonTimer < kForbidSummonSeconds) return;
    // The flag must be cleared before UpdateAllBtnState runs, because that method leaves the
    // summon button disabled while it is set.
    m_bForbidSummon = 0;
    m_dForbidSummonTimer = 0.0;
    UpdateAllBtnState();
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(
            u"Debug: KPetInfoPage::TickForbidSommonBtn() Run TickForbidSommonBtn");
    K_GUARD_END(u"KPetInfoPage::TickForbidSommonBtn")
}

void KPetInfoPage::OnBtnChangePetName() {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = SelectedPet();
    if (!pet || !KWindowManager::Exists()) return;
    // Repeats the item condition at the time of the click, since the backpack may have changed
    // after the button was last enabled. A pet that was not renamed before passes without an item.
    if (pet->byNameChanged != 0 && !PageHoldsFunctionItem(kPageRenameFunction, false)) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return;
    // Owner and callback are set on each opening, as the input dialog is looked up by kind and not
    // owned by this page. The owner comes back as a plain pointer to InputPetName, so it must be
    // the page itself.
    input->m_pCallbackOwner = this;
    input->m_pfnCallback = &KPetInfoPage::InputPetName;
    input->SetDefaultString(KBasicString());
    input->SetPromptString(PageUIString(kPageRenamePrompt));
    input->SetMaxChar(SPetAttrInfo::kNameUnits, 0);
    input->SetSingleInputNoSpace();
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KPetInfoPage::OnBtnChangePetName")
}

// Receives the answer of the input dialog as raw bytes. The pet is looked up again at this point,
// so the name goes to the pet selected when the dialog is answered, which need not be the one
// selected when it was opened.
void KPetInfoPage::InputPetName(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* page = static_cast<KPetInfoPage*>(owner);
    // The size check comes before the cast, so a shorter block is not read as the full structure.
    if (!page || !data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto& answer = *static_cast<const SPopupCallbackData*>(data);
    if (answer.nResult != 1) return;
    int32_t n = 0;
    while (n < SPopupCallbackData::kTextUnits && answer.szText[n]) ++n;
    const KBasicString name(std::u16string_view(answer.szText, size_t(n)));
    if (name.IsEmpty()) {
        // An empty name is answered with a message box and no request is sent.
        KOrvansWindowManager::MessageBox(4513, KBasicString(), nullptr, 0, 24, nullptr, nullptr, 1, 1, 1, 0, 0, 0,
                                         nullptr, 0, 0.0f, 0, 1, 1);
        return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = page->SelectedPet();
    if (!player || !pet) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPetInfoPage::InputPetName() the selected pet is gone\n");
        return;
    }
    // The forbidden-word check and the length rule are the request's.
    player.C2SChangePetName(name, pet->qwPetID);
    K_GUARD_END(u"KPetInfoPage::InputPetName")
}

void KPetInfoPage::OnBtnSkillList() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = SelectedPet();
    // The request goes out only with both a player and a selected pet; otherwise the press has no
    // effect.
    if (player && pet) pet_window_requests::SendSkillFunction(pet->qwPetID, 5);
    K_GUARD_END(u"KPetInfoPage::OnBtnSkillList")
}

// ---------------------------------------------------------------- the doll

void KPetInfoPage::CreateNPCDoll() {
    K_GUARD_BEGIN
    m_Doll.m_nTargetWidth = kDollWidth;
    m_Doll.m_nTargetHeight = kDollHeight;
    m_Doll.m_nDrawX = kDollX;
    m_Doll.m_nDrawY = kDollY;
    // The pet doll is drawn at its yaw (0 when a pet is loaded), with the
    // model's one material.
    m_Doll.m_nDrawnTurn = 0;
    m_Doll.m_nMaterials = 1;
    m_Doll.Create();
    K_GUARD_END(u"KPetInfoPage::CreateNPCDoll")
}

// Puts the model of the given kind on the doll. Another pet of the same kind keeps the loaded
// model along with its yaw and camera; a new kind loads again and starts at yaw 0.
void KPetInfoPage::LoadNPCDoll(uint16_t npcId) {
    K_GUARD_BEGIN
    if (npcId != m_wDollNpcID) m_bDollLoaded = 0;
    if (m_bDollLoaded) return;
    SNPCData* npc = nullptr;
    // GetNPCData reports success with 0; the pointer is reset on failure so that the single null
    // test below covers both cases.
    if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(npcId, npc) != 0) npc = nullptr;
    if (!npc) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPetInfoPage::LoadNPCDoll() no NPC data for %d\n",
                                            int32_t(npcId));
        // The loaded flag is already 0 here, so no model is drawn and the next call tries again.
        return;
    }
    m_Doll.m_nYaw = 0;
    m_Doll.Wear(KMCBookDoll::ModelOf(*npc), npcId, 1);
    m_wDollNpcID = npcId;
    m_bDollLoaded = 1;
    if (!m_bCameraByHand) {
        const SPetAttrInfo* pet = SelectedPet();
        const SPetLevelData* kind =
            pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetInfoByPetID(pet->wKindID, pet->byLevel) : nullptr;
        // A display distance of 0 marks a kind without camera values of its own. The height is
        // judged by the same test, so a height without a distance is ignored.
        if (kind && kind->afDisplay[3] != 0.0f) {
            m_fDollCameraHeight = kind->afDisplay[2];
            m_fDollCameraDistance = kind->afDisplay[3];
        } else {
            // A kind without its display values keeps the model's own view.
            m_fDollCameraHeight = m_Doll.m_fCameraHeight;
            m_fDollCameraDistance = m_Doll.m_fCameraX;
        }
    }
    m_Doll.m_fCameraHeight = m_fDollCameraHeight;
    m_Doll.m_fCameraX = m_fDollCameraDistance;
    OnDirtyNotify();
    K_GUARD_END(u"KPetInfoPage::LoadNPCDoll")
}

// Stores the camera and marks it as set by hand, which stops LoadNPCDoll from taking it from the
// pet data. With the kind cleared, the doll is not drawn until LoadNPCDoll runs again, and it is
// then that the new values reach it.
void KPetInfoPage::SetDollCamera(float height, float distance) {
    m_fDollCameraHeight = height;
    m_fDollCameraDistance = distance;
    m_bCameraByHand = 1;
    m_wDollNpcID = 0;
    m_bDollLoaded = 0;
}

void KPetInfoPage::RenderNPCDoll(const KPoint& origin) { K_GUARD_BEGIN m_Doll.Render(origin, GetAlphaLevel(0));  K_GUARD_END(u"KPetInfoPage::RenderNPCDoll") }

void KPetInfoPage::TurnDollPlus(KMCBookDoll& doll) {
    K_GUARD_BEGIN
    doll.m_nYaw = KMCBookDoll::TurnedYaw(doll.m_nYaw, 1);
    K_GUARD_END(u"KPetInfoPage::TurnDollPlus")
}

void KPetInfoPage::TurnDollMinus(KMCBookDoll& doll) {
    K_GUARD_BEGIN
    doll.m_nYaw = KMCBookDoll::TurnedYaw(doll.m_nYaw, 2);
    K_GUARD_END(u"KPetInfoPage::TurnDollMinus")
}

void KPetInfoPage::TickDoll(KMCBookDoll& doll, double elapsed, KButtonBase* turnOn, KButtonBase* turnBack,
                            const KPoint& cursor) {
    K_GUARD_BEGIN
    // The turn a held button started shows from the next tick on: the
    // state this tick finds turns the doll, then a button held in state 0
    // sets the state.
    if (doll.m_byRotateMode == 1)
        TurnDollPlus(doll);
    else if (doll.m_byRotateMode == 2)
        TurnDollMinus(doll);
    // Comes after the turning above, because it is this call that may change m_byRotateMode for
    // the next tick.
    doll.UpdateRotateMode(turnOn, turnBack, cursor);
    doll.TickActor(elapsed);
    K_GUARD_END(u"KPetInfoPage::TickDoll")
}

void KPetInfoPage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    TickForbidSommonBtn(elapsed);
    if (!IsHidden()) {
        // Without a window manager the cursor is put at (-1, -1) as a stand-by position.
        const KPoint cursor = KWindowManager::Exists() ? KWindowManager::Instance()->m_ptCursor : KPoint{-1, -1};
        TickDoll(m_Doll, elapsed, m_apTurnBtn[0], m_apTurnBtn[1], cursor);
    }
    KPropertyPageBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KPetInfoPage::TickWindow")
}

// ---------------------------------------------------------------- drawing

int32_t KPetInfoPage::PoolBarWidth(int32_t value, float maximum, int32_t bonus) {
    K_GUARD_BEGIN
    const double whole = double(bonus) + double(maximum);
    // An empty or negative pool, or no value left, gives 0 and keeps the division below away from
    // a zero divisor.
    if (whole <= 0.0 || value <= 0) return 0;
    // The maximum is cut to a whole number for this test, because the value is whole. With a
    // maximum of 180.7 and a bonus of 20, a value of 200 fills the bar; the plain ratio 200 /
    // 200.7 would leave it slightly short.
    if (double(value) >= std::trunc(double(maximum)) + double(bonus)) return kLongBar;
    return std::clamp(int32_t(double(value) * kLongBar / whole), 0, kLongBar);
    K_GUARD_END(u"KPetInfoPage::PoolBarWidth")
}

// Mode 1 paints into the dialog's cache: background, bars, empty skill slots, attributes and
// elements. The doll is handled in either mode but in different ways. The base class draws last,
// so what it paints lies over the page's own drawing.
void KPetInfoPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    SPetAttrInfo* pet = SelectedPet();
    // Into the character window's cache: the page's own picture first, at
    // its place, with its alpha (DrawCacheBackPic adds the page's position
    // and takes its alpha).
    if (mode == 1 && m_pSpellTile && m_pSpellTile->Count() > 0) {
        KColor back{alpha, 255, 255, 255};
        DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 1, -1, 1);
    }
    if (mode == 1 && !pet)
        for (KWindowBase* bar : {m_pHPBar, m_pMPBar, m_pExpBar, m_pFamiliarBar, m_pHungerBar})
            if (bar) bar->m_nWidth = 0;  // no pet, no bars
    if (mode == 1 && pet) {
        // The bonus set is gathered once per cache pass and shared by the bar widths and the
        // attribute texts, so both rest on the same values.
        SConstSet bonus;
        BonusOf(*pet, bonus);
        const CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
        const SPetLevelData* kind = pets ? pets->GetPetInfoByPetID(pet->wKindID, pet->byLevel) : nullptr;
        auto width = [](KWindowBase* bar, int32_t w) {
            if (bar) bar->m_nWidth = w;
        };
        if (kind) {
            width(m_pHPBar, PoolBarWidth(pet->nCurHP, pet->afAttrValue[8], bonus.GetValue(EAT_HP)));
            width(m_pMPBar, PoolBarWidth(pet->nCurMP, pet->afAttrValue[9], bonus.GetValue(EAT_MP)));
        } else {
            // Without level data the two pool bars are emptied; the remaining bars do not need
            // that data and are still filled.
            width(m_pHPBar, 0);
            width(m_pMPBar, 0);
        }
        const int32_t needed = pets ? pets->GetLevMaxGetExp(pet->byLevel) : 0;
        // Full once the experience reaches what the level needs, also when
        // the table asks for none (the last level).
        width(m_pExpBar, int64_t(pet->dwExp) >= needed ? kLongBar
                                                       : int32_t(double(pet->dwExp) / double(needed) * kLongBar));
        // Whole number division against 10000: 2500 gives a quarter of kShortBar, rounded down,
        // and values of 10000 or more are held at the full length.
        auto outOf = [](int32_t value) { return value >= 10000 ? kShortBar : int32_t(value * kShortBar / 10000); };
        width(m_pFamiliarBar, outOf(pet->wFamiliar));
        width(m_pHungerBar, outOf(pet->wHunger));
        KWindowBase* const bars[eBarCount] = {m_pHPBar, m_pMPBar, m_pExpBar, m_pFamiliarBar, m_pHungerBar};
        for (int32_t b = 0; b < eBarCount; ++b)
            if (bars[b]) DrawBar(bars[b], at.x + bars[b]->m_nX, at.y + bars[b]->m_nY, BarColour(b));
        // The slots the pet has room for but no skill in, never past the
        // sixth cell.
        const int32_t slots = std::min<int32_t>(pet->nSkillSlot, kSkillCells);
        // Starts after the last skill: a pet with 2 skills and 4 slots gets the empty picture in
        // cells 2 and 3. If the skills already fill the slots, the loop does not run.
        for (int32_t i = int32_t(pet->vecSkill.size()); i < slots; ++i) {
            const KWindowBase* cell = m_apSkillCell[i];
            if (!cell) continue;
            KSpellTileFun::DrawSpellTile(KBasicString(kEmptySkillSlotPicture), 0, 0, float(kEmptySkillSlotSize),
                                         float(kEmptySkillSlotSize), float(at.x + cell->m_nX + kEmptySkillSlotOffset),
                                         float(at.y + cell->m_nY + kEmptySkillSlotOffset), float(kEmptySkillSlotSize),
                                         float(kEmptySkillSlotSize), 0, 0, 1, 1, 0, KColor{alpha, 255, 255, 255}, 0, 0,
                                         1);
        }
        if (renderer) {
            // The caps start at 1 so that AttributeBonus has defined values to work with when
            // there is no pet manager.
            float caps[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
            if (pets) pets->GetMaxFeedAttFoodValue(pet, caps);
            for (int32_t k = 0; k < kAttributes; ++k) {
                // The text is worked out before the anchor check, so m_aAttrText is filled even
                // for a row whose anchor is missing.
                m_aAttrText[k] = AttributeText(k, *pet, bonus, caps);
                KWindowBase* anchor = m_apAttrAnchor[k];
                if (!anchor) continue;
                const KColor colour = PageAlpha(m_aAttrText[k].colour, alpha);
                renderer->DrawText(at.x + anchor->m_nX, at.y + anchor->m_nY, m_aAttrText[k].strText.c_str(), &colour,
                                   0, 1, 14);
            }
            const KColor white = PageAlpha(kPageWhite, alpha);
            for (int32_t i = 0; i < kElements; ++i) {
                KWindowBase* anchor = m_apElementAnchor[i];
                if (!anchor) continue;
                // The number is right-aligned: its end meets the anchor's right edge, which is
                // exactly where the slash or percent sign is drawn next.
                const int32_t x = at.x + anchor->m_nX + anchor->m_nWidth - PageTextWidth(m_astrElement[i]);
                const KColor colour = PageAlpha(m_aElementColour[i], alpha);
                renderer->DrawText(x, at.y + anchor->m_nY, m_astrElement[i].c_str(), &colour, 0, 1, 14);
                renderer->DrawText(at.x + anchor->m_nX + anchor->m_nWidth, at.y + anchor->m_nY,
                                   i % 2 == 0 ? u"/" : u"%", &white, 0, 1, 14);
            }
        }
    }
    // The doll's texture pass switches the render target: never inside a
    // dialog's cache pass (mode 1); there the finished texture is drawn.
    if (m_bDollLoaded) {
        if (mode == 0)
            RenderNPCDoll(at);
        else
            m_Doll.DrawTexture(at, alpha);
        // The quality text belongs to the doll and is drawn after it, at its corner, so it appears
        // only while a model is loaded.
        if (renderer && CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK) && !m_strQuality.IsEmpty()) {
            const KColor colour = PageAlpha(m_QualityColour, alpha);
            renderer->DrawText(at.x + kDollX, at.y + kDollY, m_strQuality.c_str(), &colour, 0, 1, 28);
        }
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    if (renderer && mode == 1 && IsDebugOutputOn()) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        const int32_t pets = player ? player.PetState()->m_PetList.Count() : 0;
        for (int32_t i = 0; i < pets; ++i) {
            const SPetAttrInfo* p = PetAt(i);
            if (!p) continue;
            KBasicString line;
            line.sprintf(u"(Debug)Name=%s ID=%d LV=%d", p->Name().c_str(), int32_t(p->wKindID), int32_t(p->byLevel));
            // Debug lines are aligned to the page's right edge, one every 18 pixels, in list
            // order.
            renderer->DrawText(at.x + m_nWidth - PageTextWidth(line), at.y + 18 * i, line.c_str(), &kPageDebugGrey, 0, 1, 14);
        }
    }
    K_GUARD_END(u"KPetInfoPage::RenderWindow")
}

// ---------------------------------------------------------------- bonuses, stars and tips

void KPetInfoPage::CollectPetBonus(SConstSet& set, KPawnBase* pawn) {
    K_GUARD_BEGIN
    SConstSet::Clear(set);
    if (!pawn) return;
    for (KStateBase* state : pawn->m_vecpSkillState) {
        const SStateData* record = state ? state->m_pStateData : nullptr;
        if (!record) continue;
        for (const SAttrChange& c : record->vecAttr) AddConstValue(set, c.nKind, c.nValue);
        for (const auto& pair : state->m_wValuePair)
            if (pair[0] != 0 || pair[1] != 0) AddConstValue(set, int32_t(pair[0]), int32_t(int16_t(pair[1])));
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Finds the pet record by the pawn's object id. A pawn that gives no record here keeps just
    // the bonuses of its states.
    const SPetAttrInfo* own =
        player ? player.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{uint64_t(pawn->m_nObjectID)}) : nullptr;
    if (own && own->oFuse && own->oFuse->byPactState == 1 && CPetManager::Exists()) {
        for (const SPetContractStone& stone : own->oFuse->vecStone)
            for (uint8_t id : stone.vecData) {
                const SPetGroupTalentData* group = nullptr;
                if (CPetManager::Instance()->GetPetGroupTalentInfo(id, group) != 0 || !group) continue;
                // Group kinds 2 and 3 count for the pet. Kind 1 is left out here; QueryTipData
                // lists it in its first block only.
                if (group->nGroupKind != 2 && group->nGroupKind != 3) continue;
                // The talent's first value (the table's first value
                // column), the one the fusion tip lists for the pet.
                for (const SPetTalentData* talent : group->vecTalent)
                    if (talent)
                        for (const auto& [type, value] : talent->vecBonus1) AddConstValue(set, type, value);
            }
    }
    // Clamping after the sum matters: 150 and 80 add up to 230 and are cut to 200, and a later
    // negative change still counts in full.
    SetConstValue(set, EAT_ATKRATE, std::clamp(set.GetValue(EAT_ATKRATE), 0, 200));
    SetConstValue(set, EAT_RUNRATE, std::clamp(set.GetValue(EAT_RUNRATE), -100, 100));
    K_GUARD_END(u"KPetInfoPage::CollectPetBonus")
}

int32_t KPetInfoPage::GetPetGrowStarLevel(float g) {
    K_GUARD_BEGIN
    if (g < 0.64f) return 0;
    if (g < 0.72f) return 5;
    static constexpr float kSteps[] = {0.80f, 0.88f, 0.96f, 1.04f, 1.12f, 1.20f, 1.28f, 1.36f};
    int32_t level = 10;
    for (float step : kSteps) {
        if (g <= step) return level;
        level += 5;
    }
    return 50;
    K_GUARD_END(u"KPetInfoPage::GetPetGrowStarLevel")
}

// Picks the picture for one star, counted from 0, with ten levels to a star and a different
// picture for the lower five. Level 25 gives CREA18 for stars 0 and 1, CREA39 for star 2 (above
// 20, not above 25) and CREA19 for stars 3 and 4.
const char16_t* KPetInfoPage::StarPicture(int32_t level, int32_t star) {
    if (level > 10 * star + 5) return u"NSTATE.CREA18";
    if (level > 10 * star) return u"NSTATE.CREA39";
    return u"NSTATE.CREA19";
}

// The unit depends on the type: 0 to 5 are plain amounts, the run rate is in whole percent, and
// the others are tenths of a percent, so a total of 125 reads 12.5%.
KBasicString KPetInfoPage::FuseTalentLine(int32_t type, const KBasicString& name, int32_t total) {
    K_GUARD_BEGIN
    KBasicString out;
    if (type >= 0 && type <= 5)
        out.sprintf(u"%s: + %d", name.c_str(), total);
    else if (type == EAT_RUNRATE)
        out.sprintf(u"%s: + %d%%", name.c_str(), total);
    else
        out.sprintf(u"%s: + %2.1f%%", name.c_str(), double(total) / 10.0);
    return out;
    K_GUARD_END(u"KPetInfoPage::FuseTalentLine")
}

// Builds the tip for an area index or, with index -1, for the hovered button. It returns 0 with a
// tip and 1 without one. The caller receives a pointer to m_TipData, a member, so the text
// outlives this call but is cleared by the next query.
int KPetInfoPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    SPetAttrInfo* pet = SelectedPet();
    if (!pet) return 1;
    auto ui = [](int32_t id) { return PageUIString(id); };
    bool built = false;
    if (index >= 0 && index <= 7) {
        AddAttributeTipHead(m_TipData, index, *pet);
        SConstSet bonus;
        BonusOf(*pet, bonus);
        float caps[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        if (CPetManager::Exists()) CPetManager::Instance()->GetMaxFeedAttFoodValue(pet, caps);
        const float extra = AttributeBonus(index, *pet, bonus, caps);
        const bool rate = IsRateRow(index);
        const bool feed = CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWPETFEEDLEV);
        // The value (rates show 0) in yellow, then the bonus by its sign.
        KBasicString text;
        // A row without a bonus shows its value only when feed levels are shown; otherwise the tip
        // has no numbers for it.
        if (extra != 0.0f) {
            text.sprintf(rate ? u" %.2f%%" : u" %.2f", rate ? 0.0 : double(pet->afAttrValue[index]));
            m_TipData.AddTipString(text, kPageTipYellow, 0, 0);
            KColor colour = kPageWhite;
            if (extra > 0.0f) {
                text.sprintf(rate ? u"+%.2f%%" : u"+%.2f", double(extra));
                colour = kPageGreen;
            } else if (std::fabs(extra) <= 0.001f) {
                text.sprintf(rate ? u"+0%%" : u"+0");
            } else {
                // The minus sign is part of the format, so the number is negated first to avoid
                // printing two.
                text.sprintf(rate ? u"-%.2f%%" : u"-%.2f", double(-extra));
                colour = kPageRed;
            }
            m_TipData.AddTipString(text, colour, 0, 0);
        } else if (feed) {
            text.sprintf(rate ? u" +%.2f%%" : u" %.2f", rate ? 0.0 : double(pet->afAttrValue[index]));
            m_TipData.AddTipString(text, kPageTipYellow, 0, 0);
        }
        if (feed) {
            // The feed level over its cap: 100 for attack and defence; for
            // the rates 100 per grade step up to 400, none past grade 4.
            m_TipData.AddNewLineTipString(ui(80216), 100, 0, kPageTipBlue, 0, 0);
            text.sprintf(u" %3d", int32_t(pet->awFeedLev[index]));
            // Grade 2 gives 3 * 100 = 300 and grade 3 gives 400. Grade 4 has a branch of its own,
            // since the formula would give 500, and -1 leaves out the slash part.
            const int32_t cap = !rate ? 100 : pet->byGrade <= 3 ? 100 * (pet->byGrade + 1) : pet->byGrade == 4 ? 400 : -1;
            if (cap >= 0) {
                KBasicString capText;
                capText.sprintf(u"/%d", cap);
                text += capText;
            }
            m_TipData.AddTipString(text, kPageTipYellow, 0, 0);
        }
        AddGrowthDebugLine(m_TipData, index, *pet);
        built = true;
    } else if (index == 30 || index == 31) {
        const int32_t v = index == 30 ? pet->wFamiliar : pet->wHunger;
        const int32_t base = index == 30 ? 80250 : 80260;
        // Five bands with inclusive tops at 3000, 5500, 7500, 9000 and 10000, each with its own
        // text after the base id: a hunger of 5500 uses 80261 and 5501 uses 80262. Above 10000
        // there is no tip.
        const int32_t step = v < 3001 ? 0 : v < 5501 ? 1 : v < 7501 ? 2 : v < 9001 ? 3 : v < 10001 ? 4 : -1;
        if (step < 0) return 1;
        m_TipData.AddNewLineTipString(ui(base + step), kPageWhite, 0, 0);
        built = true;
    } else if (index >= 100 && index <= 105) {
        // Index 100 maps to string 21128 and index 105 to 21133.
        m_TipData.AddNewLineTipString(ui(21028 + index), kPageWhite, 0, 0);
        built = true;
    } else if (index >= 120 && index <= 122) {
        static constexpr int32_t kIds[] = {21114, 21115, 21158};
        m_TipData.AddNewLineTipString(ui(kIds[index - 120]), kPageWhite, 0, 0);
        built = true;
    } else if (index == -1) {
        // The summon button has a tip only while it offers revival; in other states the method
        // returns 1 for it.
        if (hovered && hovered == m_pSummonBtn && pet->nState == 2) {
            m_TipData.AddNewLineTipString(ui(13778), 200, 0, kPageTipBlue, 0, 0);
        } else if (hovered && hovered == m_pRenameBtn) {
            m_TipData.AddNewLineTipString(ui(21101), kPageWhite, 0, 0);
        } else if (hovered && hovered == m_pFuseBtn && pet->oFuse && CPetManager::Exists()) {
            // One counter per bonus type for each of the two lists, all starting at 0, so talents
            // from several stones that raise the same type end up on a single line.
            int32_t totalA[SConstSet::kLastNarrowType + 1] = {}, totalB[SConstSet::kLastNarrowType + 1] = {};
            int32_t highest = -1;
            bool second = false;
            for (const SPetContractStone& stone : pet->oFuse->vecStone)
                for (uint8_t id : stone.vecData) {
                    const SPetGroupTalentData* group = nullptr;
                    if (CPetManager::Instance()->GetPetGroupTalentInfo(id, group) != 0 || !group) continue;
                    second = second || group->nGroupKind == 2 || group->nGroupKind == 3;
                    for (const SPetTalentData* talent : group->vecTalent) {
                        if (!talent) continue;
                        for (const auto& [type, value] : talent->vecBonus1) {
                            // The type comes from the data table and is used as an array index, so
                            // values outside the counters are dropped first.
                            if (type < 0 || type > SConstSet::kLastNarrowType) continue;
                            // Kind 1 goes to the first list, kind 2 to the second and kind 3 to
                            // both: a kind 3 talent of 50 adds 50 to each.
                            if (group->nGroupKind == 1 || group->nGroupKind == 3) totalA[type] += value;
                            if (group->nGroupKind == 2 || group->nGroupKind == 3) totalB[type] += value;
                            highest = std::max(highest, int32_t(type));
                        }
                    }
                }
            m_TipData.AddNewLineTipString(ui(13856), kPageYellow, 0, 0);
            m_TipData.AddNewLineTipString(ui(82506), KColor{255, 255, 140, 255}, 0, 0);
            auto lines = [&](const int32_t* totals) {
                for (int32_t t = 0; t <= highest; ++t) {
                    // A type whose sum is 0 gets no line, whether it did not occur or its values
                    // cancelled out. Types without token data or without a name are skipped as
                    // well.
                    if (totals[t] == 0 || !CItemMergeManager::Exists()) continue;
                    SAdditiveToken token;
                    if (CItemMergeManager::Instance()->GetAddiTokenDataByType(t, token) != 0) continue;
                    const KBasicString name = ui(token.nStringID);
                    if (name.IsEmpty()) continue;
                    m_TipData.AddNewLineTipString(FuseTalentLine(t, name, totals[t]), kPageWhite, 0, 0);
                }
            };
            lines(totalA);
            // The second heading depends on a group of kind 2 or 3 being found, not on the sums,
            // so a pet with kind 1 groups alone gets one list.
            if (second) {
                m_TipData.AddNewLineTipString(ui(82507), KColor{255, 255, 140, 255}, 0, 0);
                lines(totalB);
            }
        } else {
            return 1;
        }
        // Button tips return from here, so the debug line with the tip index is added only to tips
        // that have an index.
        if (data) *data = &m_TipData;
        return 0;
    } else {
        return 1;
    }
    if (built) AddTipIndexDebugLine(m_TipData, index);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KPetInfoPage::QueryTipData")
}
