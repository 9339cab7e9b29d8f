// KOrvanSiegeManufactDlg (items/KOrvanSiegeManufactDlg.h): the window's
// children, type combo, formula list, materials, products, texts, drag and
// drop, tips, drawing and the run, on the steps of items/KOrvanManufactDlgBase.h.
// The material layout, the item helpers and the repeat rules are the item
// manufacture window's.
#include "items/KOrvanSiegeManufactDlg.h"

#include "KOrvanItemManufactDlgShared.h"
#include "audio/SystemSoundManager.h"
#include "base/SysFunctionManager.h"
#include "base/GuildItemHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/CraftingMessages.h"
#include "crafting/ManufactRepeat.h"
#include "files/KSystemConfig.h"
#include "items/SiegeManufactureManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/ScrollWheelStep.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

// Runs a crafting window for siege items, from picking a type and a formula to a timed run of
// repeated requests. Showing the window rebuilds the combo from the guild skills the player has,
// and the chosen entry sets m_bySiegeType, which together with m_eManufactType and an index
// selects a formula in the siege manager. OnCommand routes clicks, combo changes and the time
// bar's end. OnAgree starts the bar, its end sends one request, and ExecuteAutoProcess takes the
// answer and either starts the bar again or stops. PrepareChildren must have filled the type lists
// before the combo is built, and most input is refused while the bar runs.
IMPLEMENT_KRUNTIME_CLASS(KOrvanSiegeManufactDlg, KOrvanManufactDlgBase, 0)

void KOrvanSiegeManufactDlg::class_PropertiesSetup() {}

namespace MD = ManufactDlg;

namespace {

// A command word that OnCommand compares, not a child position: the button itself is child 1,
// while child 43 is the slot frame.
constexpr uint16_t kAgreeButton = 43;

// Gives null while the manager does not exist, so callers test the result or rely on an earlier
// test, as ChooseFormulaBtn does through FormulaCount.
CSiegeManufactureManager* SiegeFormulas() {
    return CSiegeManufactureManager::Exists() ? CSiegeManufactureManager::Instance() : nullptr;
}

// The text stays empty when there is no window manager.
KBasicString UIText(int32_t id) {
    KBasicString out;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

// An id the item table does not know: the refresh skips it with this line.
void UnknownItemLine(const char16_t* what, uint32_t id) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"[KOrvanSiegeManufactDlg] unknown %s item id %u, skipped\n",
                                        what, id);
}

// Notes an action that was ignored because the bar is running. It returns void, so a void handler
// can return it directly and an int handler can put it before a comma and its result.
void SkipLine(const char16_t* operation) {
    KBasicString line(u"Debug：");
    line += KBasicString(operation);
    line += KBasicString(u" TimeBar SKIP!!");
    MD::Debug(line);
}

}  // namespace

void KOrvanSiegeManufactDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecShownSkill.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::Destroy")
}

// Children by position; the first missing one ends the binding.
void KOrvanSiegeManufactDlg::BindChildren() {
    // The positions are a contract with the window's layout: moving a child there means changing
    // the number here. When one is missing, the pointers bound after it are not set by this call,
    // so later code tests them before use.
    K_GUARD_BEGIN
    if (!(m_pFirstButton = dynamic_cast<KButtonBase*>(ChildAt(0)))) return;
    if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(ChildAt(1)))) return;
    // The click then reaches OnCommand with this event in the low 16 bits and the sub command in
    // the high 16 bits.
    m_pAgreeButton->m_wCommand = eCmd_LClick;
    m_pAgreeButton->m_wSubCommand = kAgreeButton;
    if (!(m_pRunButton = dynamic_cast<KButtonBase*>(ChildAt(2)))) return;
    if (!(m_pCombo = dynamic_cast<KComboBox*>(ChildAt(3)))) return;
    if (!BindFormulaAndProductChildren(4)) return;
    if (!BindCountButtonsAndTimeBar(38)) return;
    // The board and the frame are stamps of the cached picture (at fixed
    // places and around icons), so they never draw themselves as children.
    if (!(m_pProductBoard = dynamic_cast<KPictureBase*>(ChildAt(42)))) return;
    m_pProductBoard->ShowWindow(eShow_Hide, 0);
    if (!(m_pSlotFrame = dynamic_cast<KPictureBase*>(ChildAt(43)))) return;
    m_pSlotFrame->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::BindChildren")
}

// The siege types' names and guild skills.
void KOrvanSiegeManufactDlg::PrepareChildren() {
    // The two lists run in parallel: position k in both belongs to the same type, whose type
    // number is k + 1. Without the manager both stay empty, and then no type can be offered.
    K_GUARD_BEGIN
    m_vecTypeStringID.clear();
    m_vecTypeSkillID.clear();
    if (CSiegeManufactureManager* formulas = SiegeFormulas()) {
        for (int32_t id : formulas->KindStringIds()) m_vecTypeStringID.push_back(id);
        for (uint16_t id : formulas->KindSkillIds()) m_vecTypeSkillID.push_back(id);
    }
    K_GUARD_END(u"KOrvanSiegeManufactDlg::PrepareChildren")
}

// ---- opening ----

void KOrvanSiegeManufactDlg::UpdateManufactType(int32_t eManufactType) {
    // Sets up the fixed look and stores the manufacture type. It fills neither the combo nor the
    // formula list, which is UpdateManufactUI's work.
    K_GUARD_BEGIN
    if (m_pSpellTile) {
        if (SCutPicData* cut = m_pSpellTile->AccessCutPic()) cut->m_strPicName = KBasicString(u"NMANUFACT.MNF002");
    }
    if (m_pTimeBar) m_pTimeBar->SetTimeMax(1.0f);
    if (m_pScrollBar) {
        // The width is kept; the height and the visible row count are set together because the
        // list code reads the row count back from the bar.
        m_pScrollBar->SetSize(m_pScrollBar->m_nWidth, 222);
        m_pScrollBar->SetViewRange(kViewRows);
    }
    if (m_pMainCaption) m_pMainCaption->MoveToY(334, 0);
    if (m_pMainName) m_pMainName->MoveToY(335, 0);
    // FormulaCount and FormulaAt pass this value to the manager, so it has to be set before a list
    // is built for the new type.
    m_eManufactType = uint8_t(eManufactType);
    ShowHelpItemPath(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateManufactType")
}

// Rebuilds the combo first, because the type shown at the start is its first entry. If the player
// has just the skill of the second type, m_vecShownSkill holds that one skill, combo entry 0 shows
// it and the type number passed on is 2.
void KOrvanSiegeManufactDlg::UpdateManufactUI() {
    K_GUARD_BEGIN
    UpdateCombo(1);
    if (!m_vecShownSkill.empty()) {
        UpdateLifeSkillLev(TransSkillIDToCountryWarItemType(m_vecShownSkill.front()));
        RefreshFormulaViews(true);
    } else {
        // No guild skill opens a type: nothing to list or show.
        for (KButtonBase* button : m_apFormulaButton) MD::Show(button, false);
        UpdatePicMaterial();
        UpdatePicProduct();
        UpdateRenderString();
        UpdateBtnState();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateManufactUI")
}

// ---- combo and types ----

void KOrvanSiegeManufactDlg::UpdateCombo(int32_t selectFirst) {
    // Clears the combo and m_vecShownSkill and fills them in step, so a combo entry number is also
    // an index into m_vecShownSkill. OnCommand depends on that. Without a combo or a main player
    // the list stays empty, and the window then acts as if no type were open.
    K_GUARD_BEGIN
    m_vecShownSkill.clear();
    if (!m_pCombo) return;
    m_pCombo->ClearAllString();
    m_pCombo->SetMaxShowList(kMaxTypesShown);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    for (size_t k = 0; k < m_vecTypeSkillID.size(); ++k) {
        const uint16_t skill = m_vecTypeSkillID[k];
        // Skill level 0 leaves the type out, so entry numbers and type numbers can differ: with
        // types 2 and 4 open, entry 0 is type 2 and entry 1 is type 4.
        if (main.GetPlayerGuildSkill(skill, 0) == 0) continue;
        // A string list shorter than the skill list gives text id 0 instead of a read past its
        // end.
        const int32_t stringId = k < m_vecTypeStringID.size() ? m_vecTypeStringID[k] : 0;
        m_pCombo->AddString(MD::Text(uint32_t(stringId)));
        m_vecShownSkill.push_back(skill);
    }
    if (selectFirst && !m_vecShownSkill.empty()) m_pCombo->SetCurSel(0, 0);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateCombo")
}

// The type number is the skill's position plus one, so the skill at position 0 gives 1, and the
// first match wins. A skill that is not in the list gives 5. The entries of m_vecShownSkill are
// copied from this same list by UpdateCombo.
int32_t KOrvanSiegeManufactDlg::TransSkillIDToCountryWarItemType(uint16_t skillId) const {
    K_GUARD_BEGIN
    for (size_t k = 0; k < m_vecTypeSkillID.size(); ++k)
        if (m_vecTypeSkillID[k] == skillId) return int32_t(k) + 1;
    return 5;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::TransSkillIDToCountryWarItemType")
}

// Goes back from the current type number to its skill, looking just through the skills the player
// has. The result is 0 when the current type is not open to the player, which FormulaCount turns
// into -1.
uint16_t KOrvanSiegeManufactDlg::SelectedSkill() const {
    K_GUARD_BEGIN
    for (uint16_t skill : m_vecShownSkill)
        if (TransSkillIDToCountryWarItemType(skill) == m_bySiegeType) return skill;
    return 0;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::SelectedSkill")
}

// Makes siegeType the current type, selects its combo entry and puts the list at the top. A type
// number that the level check refuses changes nothing at all.
void KOrvanSiegeManufactDlg::UpdateLifeSkillLev(int32_t siegeType) {
    K_GUARD_BEGIN
    // The siege types go up to the feature switch MAXPLAYERLIFESKILLLEV.
    if (!IsListedLevel(siegeType, CSysFunctionManager::SwitchValue(FO_MAXPLAYERLIFESKILLLEV))) return;
    // Set before the scroll position is reset, so a list refill set off by the reset already reads
    // the new type.
    m_bySiegeType = uint8_t(siegeType);
    // Searches for the entry instead of using siegeType - 1, since closed types take no entry:
    // with types 2 and 4 open, type 4 selects entry 1.
    for (size_t k = 0; k < m_vecShownSkill.size(); ++k)
        if (TransSkillIDToCountryWarItemType(m_vecShownSkill[k]) == siegeType && m_pCombo)
            m_pCombo->SetCurSel(int32_t(k), 0);
    // The value -1 means that no scroll notification has set the offset yet. The test below uses
    // it to see whether SetPosition reported a change, and it also covers a missing scroll bar.
    m_nScrollOffset = -1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    // A bar already at 0 reports no change; the list starts at the top.
    if (m_nScrollOffset < 0) OnScrollBarNotify(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateLifeSkillLev")
}

// ---- formulas ----

int32_t KOrvanSiegeManufactDlg::FormulaCount() const {
    K_GUARD_BEGIN
    const uint16_t skill = SelectedSkill();
    // A negative count means failure (no manager, or a type the player has no skill for), while 0
    // is an empty list. Callers handle the two differently, so keep them apart.
    if (!SiegeFormulas() || skill == 0) return -1;
    return SiegeFormulas()->GetManufactFormulaSize2(m_bySiegeType, 0, m_eManufactType, skill);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::FormulaCount")
}

// The index counts within the current manufacture and siege type, so the same number means another
// formula after either changes. The manager reports success with 0; on failure, or for a negative
// index such as -1 for no choice, the result is null.
const SSiegeManufactData* KOrvanSiegeManufactDlg::FormulaAt(int32_t index) const {
    K_GUARD_BEGIN
    const SSiegeManufactData* formula = nullptr;
    if (index < 0 || !SiegeFormulas() ||
        SiegeFormulas()->GetManufactDataByIDIndex(m_bySiegeType, 0, m_eManufactType, index, formula) != 0)
        return nullptr;
    return formula;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::FormulaAt")
}

const SSiegeManufactData* KOrvanSiegeManufactDlg::CurrentFormula() const { K_GUARD_BEGIN return FormulaAt(m_nFormulaRealIndex);  K_GUARD_END(u"KOrvanSiegeManufactDlg::CurrentFormula") }

// True when each material's held count reaches the count the formula asks for. With needs of 3 and
// 2 and holdings of 5 and 1, the second material makes it false. A formula without materials
// counts as enough, and index -1 gives false without a debug line.
bool KOrvanSiegeManufactDlg::IsStuffEnough(int32_t formulaIndex) const {
    K_GUARD_BEGIN
    const SSiegeManufactData* formula = FormulaAt(formulaIndex);
    if (!formula) {
        if (formulaIndex >= 0) MD::Debug(KBasicString(u"Debug：IsStuffEnough() No Such formula"));
        return false;
    }
    // The clamp keeps j inside the formula's material arrays even if the stored count is negative
    // or above kMaterials.
    const int32_t materials = std::clamp(formula->nOptionCount, 0, int32_t(kMaterials));
    for (int32_t j = 0; j < materials; ++j)
        if (MD::HeldCount(formula->zunMaterialID[j]) < formula->zwMaterialCount[j]) return false;
    return true;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::IsStuffEnough")
}

// Hides the rows first and then shows those from m_nScrollOffset on, so a return on failure leaves
// an empty list and not the rows of the former type.
void KOrvanSiegeManufactDlg::UpdateBtnFormulaList() {
    K_GUARD_BEGIN
    HideFormulaButtons();
    const int32_t count = FormulaCount();
    if (count < 0) {
        MD::Debug(KBasicString(u"Debug：UpdateBtnFormulaList() GetManufactFormulaSize notfound"));
        return;
    }
    // An empty list ends here too, since offset 0 is not below count 0. Setting the range to 0
    // leaves the bar nothing to scroll.
    if (m_nScrollOffset < 0 || m_nScrollOffset >= count) {
        MD::Debug(KBasicString(u"Debug：UpdateBtnFormulaList() m_nScrollOffset outofrange"));
        if (m_pScrollBar) m_pScrollBar->SetRange(0);
        return;
    }
    const int32_t view = m_pScrollBar ? m_pScrollBar->m_nViewRange : kViewRows;
    // The smallest of what is left, what the bar shows and how many buttons exist. With 10
    // formulas, offset 7 and room for at least 3, rows is 3.
    const int32_t rows = std::min({count - m_nScrollOffset, view, int32_t(kViewRows)});
    for (int32_t k = 0; k < rows; ++k) {
        const SSiegeManufactData* formula = FormulaAt(m_nScrollOffset + k);
        if (!formula) {
            MD::Debug(KBasicString(u"Debug：UpdateBtnFormulaList() No Such formula"));
            break;
        }
        // Checked before entry 0 is read below; a formula without a main product has nothing to
        // put on its button.
        if (formula->vecMainProduct.Count() == 0) {
            MD::Debug(KBasicString(u"Debug：UpdateBtnFormulaList() The main product ERROR"));
            break;
        }
        const SITEMATTR* product = MD::Item(formula->vecMainProduct[0].unItemID);
        if (!product) {
            // The list ends at it: the rows before it show.
            MD::Debug(KBasicString(u"Debug：UpdateBtnFormulaList() The main product's ID ERROR"));
            UnknownItemLine(u"product", formula->vecMainProduct[0].unItemID);
            break;
        }
        KButtonBase* button = m_apFormulaButton[k];
        // A missing button costs just its own row; the rows after it keep their positions.
        if (!button) continue;
        // Left and centred in height in English regions, centred both ways
        // elsewhere.
        ShowFormulaButton(button, *product, IsStuffEnough(m_nScrollOffset + k),
                          KSystemConfig::IsEnglishRegionLoaded() ? 0 : 4, 4);
    }
    FinishFormulaList(count, view, rows);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateBtnFormulaList")
}

// Turns a row of the visible list into an index in the whole list and works out how often that
// formula can run. A refused row leaves the former choice as it was.
void KOrvanSiegeManufactDlg::ChooseFormulaBtn(int32_t shownIndex) {
    K_GUARD_BEGIN
    const int32_t view = m_pScrollBar ? m_pScrollBar->m_nViewRange : kViewRows;
    if (shownIndex < 0 || shownIndex >= std::min(view, int32_t(kViewRows))) {
        MD::Debug(KBasicString(u"Debug：ChooseFormulaBtn() nFormulaShowIndex outofrange"));
        return;
    }
    const int32_t count = FormulaCount();
    if (count < 0) {
        MD::Debug(KBasicString(u"Debug：ChooseFormulaBtn() GetManufactFormulaSize fail"));
        return;
    }
    // With offset 5, row 2 becomes index 7. The offset can still be -1 before the first scroll
    // notification, and max makes that count as the top of the list.
    const int32_t index = shownIndex + std::max(0, m_nScrollOffset);
    // Needed besides the row test, because a list with fewer formulas than rows has rows with no
    // formula behind them.
    if (index >= count) {
        MD::Debug(KBasicString(u"Debug：ChooseFormulaBtn() nFormulaShowIndex outofrange 2"));
        return;
    }
    // Stored before the steps below, as the manager call takes the index from this member.
    m_nFormulaRealIndex = index;
    // FormulaCount returned no failure, so the manager exists here. Whatever the function's name
    // suggests, its result is used as the number of runs.
    const int32_t runs = SiegeFormulas()->GetLifeSkillMaxExp(KPlayerFace::MainPlayer().Get(), m_eManufactType, 0,
                                                             m_bySiegeType, m_nFormulaRealIndex);
    ApplyChosenFormulaRuns(runs);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ChooseFormulaBtn")
}

// ---- materials and products ----

void KOrvanSiegeManufactDlg::UpdatePicMaterial() {
    K_GUARD_BEGIN
    HideMaterials();
    const SSiegeManufactData* formula = CurrentFormula();
    const int32_t materials = formula ? std::clamp(formula->nOptionCount, 0, int32_t(kMaterials)) : 0;
    // This return also protects the table lookup below, where a count of 0 would give index -1.
    // The arrow still shows for a chosen formula that needs no materials.
    if (materials == 0) {
        if (formula) MD::Show(m_pArrow, true);
        OnDirtyNotify();
        return;
    }
    // The table has one layout per material count, so three materials use entry 2.
    const MD::SManufactPathRow& layout = MD::kManufactPaths[materials - 1];
    for (int32_t j = 0; j < materials; ++j) {
        const SITEMATTR* attr = MD::Item(formula->zunMaterialID[j]);
        if (!attr) {
            // An unknown material ends the refresh: the materials before it
            // show, no path picture or connector does.
            UnknownItemLine(u"material", formula->zunMaterialID[j]);
            return;
        }
        ShowMaterial(j, formula->zunMaterialID[j], *attr, formula->zwMaterialCount[j], layout.x[j], 98);
    }
    // A null name ends the row's path pictures, so a layout may use fewer than kMaterials of them.
    for (int32_t j = 0; j < kMaterials && layout.names[j]; ++j)
        ShowFlowPath(j, KBasicString(layout.names[j]), layout.px[j], MD::kPathY);
    MD::Show(m_pArrow, true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdatePicMaterial")
}

// The first entry of the product list is taken as the main product. When the result is false, id
// keeps the caller's value.
bool KOrvanSiegeManufactDlg::FormulaMainProduct(uint32_t& id) const {
    K_GUARD_BEGIN
    const SSiegeManufactData* formula = CurrentFormula();
    if (!formula || formula->vecMainProduct.Count() == 0) return false;
    id = formula->vecMainProduct[0].unItemID;
    return true;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::FormulaMainProduct")
}

void KOrvanSiegeManufactDlg::OnUnknownItem(const char16_t* what, uint32_t id) { K_GUARD_BEGIN UnknownItemLine(what, id);  K_GUARD_END(u"KOrvanSiegeManufactDlg::OnUnknownItem") }

// Clears the old caption and picture before looking at the formula, so a formula with no sub
// product shows none from the one before.
void KOrvanSiegeManufactDlg::UpdatePicSubProduct() {
    K_GUARD_BEGIN
    if (m_pSubProduct) m_pSubProduct->SetStaticText(KBasicString(), 0);
    HideSubProduct();
    const SSiegeManufactData* formula = CurrentFormula();
    if (!formula || formula->vecSubProduct.Count() == 0) return;
    // The sub product is kept for its tip; type 0 shows no sub-product icon.
    if (!MD::Item(formula->vecSubProduct[0].unItemID)) {
        UnknownItemLine(u"sub-product", formula->vecSubProduct[0].unItemID);
        return;
    }
    // Stored after the item table has confirmed the id, so this step does not keep an unknown id
    // for the tip.
    m_unSubProductID = formula->vecSubProduct[0].unItemID;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdatePicSubProduct")
}

void KOrvanSiegeManufactDlg::UpdatePicLuckyStone() {
    K_GUARD_BEGIN
    if (!m_pLuckyStone) return;
    const SITEMATTR* attr = MD::Item(m_oLuckyStone.unItemID);
    // Id 0 means no stone is held, so the backpack is not searched for it.
    const CCompItemData* item =
        m_oLuckyStone.unItemID ? MD::BackpackItemAt(m_oLuckyStone.unItemID, m_oLuckyStone.wOccurrence) : nullptr;
    // The stone must be set, be a lucky stone by the item table, and still be found in the
    // backpack under its occurrence index. If it has left the backpack, the slot is hidden.
    if (m_oLuckyStone.unItemID != 0 && MD::IsLuckyStone(attr) && item)
        ShowLuckyStone(*attr, *item);
    else
        HideLuckyStone();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdatePicLuckyStone")
}

// The argument has no name and no effect: whatever is passed, all path pictures are hidden and
// both flags are set to 1.
void KOrvanSiegeManufactDlg::ShowHelpItemPath(int32_t) {
    K_GUARD_BEGIN
    for (KPictureBase* picture : m_apHelpPath) MD::Show(picture, false);
    m_abHelpPathHidden[0] = m_abHelpPathHidden[1] = 1;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ShowHelpItemPath")
}

void KOrvanSiegeManufactDlg::ClearFlowPath() { K_GUARD_BEGIN ShowHelpItemPath(0);  K_GUARD_END(u"KOrvanSiegeManufactDlg::ClearFlowPath") }

// ---- texts and buttons ----

void KOrvanSiegeManufactDlg::UpdateFixRenderString() {
    // Loads the texts that do not depend on the chosen formula. The numbers in m_astrText are
    // fixed slots that the drawing and the run button read.
    K_GUARD_BEGIN
    m_astrText[11] = UIText(6772);
    m_astrText[1] = MD::Text(2336);
    m_strMaterialTitle = MD::Text(2337);
    // Appends the number to the shared title and stores it one slot further on: j = 3 gives the
    // title followed by 3 in slot 4, and the loop fills slots 2 to 6.
    for (int32_t j = 1; j <= 5; ++j) {
        KBasicString text = m_strMaterialTitle;
        KBasicString number;
        number.sprintf(u"%d", j);
        text += number;
        m_astrText[1 + j] = text;
    }
    m_astrText[7] = MD::Text(2338);
    m_astrText[8] = MD::Text(2339);
    // UpdateRenderString writes slot 12 as well, so the text drawn is that of whichever ran last.
    m_astrText[12] = UIText(6773);
    m_astrText[9] = UIText(4);
    // Slots 9 and 10 are the run button's two captions: OnAgree puts up slot 10 when a run starts,
    // and ExecuteAutoProcess puts slot 9 back when it stops.
    m_astrText[10] = UIText(198);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateFixRenderString")
}

void KOrvanSiegeManufactDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    SetStaticText(MD::Text(14370), 0);
    if (m_pProductBoard) m_pProductBoard->SetPic(KBasicString(u"NMANUFACT.MNF005"));
    if (m_pMainName) {
        // The editor is emptied first, because AddParagraph would otherwise add to the former
        // product's text. An unknown product leaves it empty.
        m_pMainName->ClearData(1);
        if (const SITEMATTR* attr = MD::Item(m_unMainProductID))
            m_pMainName->AddParagraph(attr->strItemHelp, KColor{255, 255, 255, 255}, 0, 1);
    }
    m_astrText[12] = MD::Text(2340);
    // The first number falls during a run, so a run of 5 out of 20 possible shows 5/20, then 4/20.
    m_astrText[13].sprintf(u"%d/%d", m_nProcessTimes, m_nProcessTimesMax);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateRenderString")
}

// Starts with the agree button in state 2, the state in which OnAgree does nothing, and opens it
// again when the manager confirms the materials. With no formula chosen it stays in state 2.
void KOrvanSiegeManufactDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    SetCountButtons();
    MD::SetButton(m_pAgreeButton, 2);
    if (m_nFormulaRealIndex >= 0 && SiegeFormulas()) {
        // The 2 compared here is the check's answer that the run can be paid for; it has nothing
        // to do with button state 2. Any other answer also takes away the count buttons that
        // SetCountButtons has just set.
        if (SiegeFormulas()->CheckManufactPay_Material(KPlayerFace::MainPlayer().Get(), m_eManufactType, 0, m_bySiegeType,
                                                       m_nFormulaRealIndex) == 2) {
            MD::SetButton(m_pAgreeButton, 0);
        } else {
            DisableCountButtons();
        }
    }
    MD::SetButton(m_pRunButton, 0);
    MD::SetButton(m_pFirstButton, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::UpdateBtnState")
}

// ---- clearing ----

void KOrvanSiegeManufactDlg::ClearFormula() {
    // Drops the choice but keeps the manufacture and siege type. Index -1 makes CurrentFormula
    // give null, and stone id 0 is what the other methods test for no stone, so its occurrence
    // index can stay.
    K_GUARD_BEGIN
    m_oLuckyStone.unItemID = 0;
    m_unMainProductID = 0;
    m_nProcessTimes = 0;
    m_nProcessTimesMax = 0;
    m_nFormulaRealIndex = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ClearFormula")
}

// Goes further than ClearFormula: the types return to their start values, the pending request is
// forgotten and the bar is stopped. Siege type 1 is the first one, since type numbers start at 1.
void KOrvanSiegeManufactDlg::ClearAllData() {
    K_GUARD_BEGIN
    m_eManufactType = 0;
    m_eLifeSkillFlag = 0;
    m_bySiegeType = 1;
    ClearChosenFormula();
    m_oLuckyStone = SLuckyStone{};
    m_bRequestOut = 0;
    StopTimeBar();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ClearAllData")
}

// ---- the run ----

void KOrvanSiegeManufactDlg::OnProcessTimesPlusCallBack() {
    // The three count handlers follow one pattern. They refuse during a run because
    // ExecuteAutoProcess is counting the same number down then.
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (IsRunning()) return SkipLine(u"OnProcessTimesPlusCallBack()");
    StepProcessTimes(kPlusButton);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnProcessTimesPlusCallBack")
}

void KOrvanSiegeManufactDlg::OnProcessTimesMinusCallBack() {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (IsRunning()) return SkipLine(u"OnProcessTimesMinusCallBack()");
    StepProcessTimes(kMinusButton);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnProcessTimesMinusCallBack")
}

void KOrvanSiegeManufactDlg::OnProcessTimesMaxCallBack() {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (IsRunning()) return SkipLine(u"OnProcessTimesMaxCallBack()");
    StepProcessTimes(kMaxButton);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnProcessTimesMaxCallBack")
}

// The request flag is cleared before the bar starts, as SendManufactBDL would otherwise send
// nothing when the bar is full.
void KOrvanSiegeManufactDlg::ResetTimeBar() {
    K_GUARD_BEGIN
    m_bRequestOut = 0;
    StartTimeBar();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ResetTimeBar")
}

// Starts the run but sends nothing itself; the request goes out when the bar is full. The formula
// and guild rank are tested first, so the refusal message can appear even while the button is in
// state 2 or a run is going.
void KOrvanSiegeManufactDlg::OnAgree() {
    K_GUARD_BEGIN
    const uint16_t skill = SelectedSkill();
    const SSiegeManufactData* formula = CurrentFormula();
    if (!formula || !SGuildItemHooks::RankMayUseGuildSkill(skill, formula->byReqGuildSkillLev)) {
        MD::ShowMessage(3184);
        return;
    }
    if (IsRunning()) return SkipLine(u"OnAgree()");
    if (IsHidden() || !m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    // The count and agree buttons are locked before the bar starts and stay so until
    // ExecuteAutoProcess stops the run and UpdateBtnState sets them again.
    DisableCountButtons();
    MD::SetButton(m_pAgreeButton, 2);
    ResetTimeBar();
    if (m_pRunButton) RefreshButtonPicture(m_pRunButton, m_astrText[10], -1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnAgree")
}

// Sends one request for each filling of the bar. It needs a running bar and no request that still
// waits for its answer.
void KOrvanSiegeManufactDlg::SendManufactBDL() {
    K_GUARD_BEGIN
    if (!IsRunning() || m_bRequestOut) return;
    // Without the backpack window nothing is sent, and the request flag stays clear.
    KOrvanBackpackMainDlg* backpack = MD::Backpack();
    if (!backpack) return;
    backpack->ClearDragCount();
    // Set before sending, so another time-up event that comes before the answer does not send the
    // same run twice. ResetTimeBar and ExecuteAutoProcess clear it.
    m_bRequestOut = 1;
    SItemManufactRequest request;
    request.byManufactType = m_eManufactType;
    // The group is the 0 that the formula lookups also pass, and the level field carries the siege
    // type. These must match the values used to list the formulas, or the index would point at
    // another one.
    request.byFormulaGroup = 0;
    request.byFormulaLevel = m_bySiegeType;
    request.byFormulaIndex = uint8_t(m_nFormulaRealIndex);
    // The index travels in one byte, the low one of the occurrence, and is 0 when no stone is
    // held.
    request.byLuckyStoneIndex = m_oLuckyStone.unItemID ? uint8_t(m_oLuckyStone.wOccurrence & 0xFF) : 0;
    request.unLuckyStoneID = m_oLuckyStone.unItemID;
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SSiegeManufact(request);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::SendManufactBDL")
}

// Handles the end of one run: an interrupt, an answer with runs left, or the last answer. With a
// count of 3, the first answer lowers it to 2 and the second to 1, each starting the bar again;
// the third finds 1 and stops, which makes three requests.
void KOrvanSiegeManufactDlg::ExecuteAutoProcess(int32_t bIsInterupt) {
    K_GUARD_BEGIN
    // An answer that comes after the run ended (a late answer to a request
    // sent before an interrupt) only refreshes the window.
    const bool running = IsRunning();
    m_bRequestOut = 0;
    bool stop = true;
    if (bIsInterupt) {
        MD::Debug(KBasicString(u"Debug：KOrvanSiegeManufactDlg::ExecuteAutoProcess() bIsInterupt"));
        if (KOrvanBackpackMainDlg* backpack = MD::Backpack()) backpack->ClearDragCount();
        StopTimeBar();
        // ChooseFormulaBtn expects a row and adds the offset again, so index 7 at offset 5 goes in
        // as row 2. Choosing anew works out the possible runs from what the backpack now holds. If
        // the formula is scrolled out of view, the row is refused and the choice stays.
        ChooseFormulaBtn(m_nFormulaRealIndex - m_nScrollOffset);
        // The count goes back to a single run, or to 0 when no run is possible.
        m_nProcessTimes = std::min(1, m_nProcessTimesMax);
        UpdateRenderString();
        OnDirtyNotify();
    } else if (running && m_nProcessTimes > 1) {
        stop = false;
        --m_nProcessTimes;
        UpdateRenderString();
        OnDirtyNotify();
        ResetTimeBar();
    } else {
        MD::Debug(KBasicString(u"Debug：KOrvanSiegeManufactDlg::ExecuteAutoProcess() times<=1"));
        StopTimeBar();
        ChooseFormulaBtn(m_nFormulaRealIndex - m_nScrollOffset);
    }
    if (stop) {
        StopTimeBar();
        // The buttons are worked out again now that the run is over, which undoes the lock set by
        // OnAgree.
        UpdateBtnState();
        if (m_pRunButton) RefreshButtonPicture(m_pRunButton, m_astrText[9], -1);
    }
    // The stone is dropped in all branches, so it does not carry over to the next request of a
    // repeated run.
    m_oLuckyStone.unItemID = 0;
    UpdatePicLuckyStone();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ExecuteAutoProcess")
}

// ---- opening and closing ----

void KOrvanSiegeManufactDlg::AfterShowWindow(int32_t shown) {
    // Showing the window rebuilds everything, so guild skills gained or lost since the last time
    // count. Hiding it needs no work here.
    K_GUARD_BEGIN
    if (shown) UpdateManufactUI();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::AfterShowWindow")
}

void KOrvanSiegeManufactDlg::OnCancel() {
    // When InterruptOrCloseSound gives false, the window stays open.
    K_GUARD_BEGIN
    if (!InterruptOrCloseSound()) return;
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnCancel")
}

// ---- input ----

bool KOrvanSiegeManufactDlg::ListsFormulas() const { K_GUARD_BEGIN return !m_vecShownSkill.empty();  K_GUARD_END(u"KOrvanSiegeManufactDlg::ListsFormulas") }
// The low 16 bits of command are the event and the high 16 bits a word whose meaning depends on
// it: a button's sub command for a click, the shown row for a formula. For the agree button the
// word is 43.
int KOrvanSiegeManufactDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t word = command >> 16;
    // The time-up event is left out of this test on purpose of the flow: a bar that fills while
    // the window is hidden still sends its request.
    if ((event == 3 || event == eCmd_SelChange || event == kFormulaEvent) && IsHidden()) return 0;
    switch (event) {
    case eCmd_LClick:
        if (word == kAgreeButton) return OnAgree(), 1;
        if (word == kPlusButton) return OnProcessTimesPlusCallBack(), 1;
        if (word == kMinusButton) return OnProcessTimesMinusCallBack(), 1;
        if (word == kMaxButton) return OnProcessTimesMaxCallBack(), 1;
        break;
    case 3:
        // Other children that raise this event are answered with 1 too, so it does not reach the
        // base dialog.
        if (int32_t(param) == kLuckyStoneSubId) {
            if (IsRunning()) return SkipLine(u"OnCommand() eCmd_LDBClick"), 1;
            // The backpack is told first, while the id and occurrence are still known; the next
            // step wipes them.
            if (KOrvanBackpackMainDlg* backpack = MD::Backpack(); backpack && m_oLuckyStone.unItemID != 0)
                backpack->SetDragCount(m_oLuckyStone.unItemID, m_oLuckyStone.wOccurrence, -1);
            m_oLuckyStone = SLuckyStone{};
            UpdatePicLuckyStone();
        }
        return 1;
    case eCmd_SelChange: {
        if (!m_pCombo) return 1;
        if (IsRunning()) {
            SkipLine(u"OnCommand() eCmd_SelChange");
            // The combo may already show the new entry, so it is put back to the type the run
            // belongs to.
            for (size_t k = 0; k < m_vecShownSkill.size(); ++k)
                if (TransSkillIDToCountryWarItemType(m_vecShownSkill[k]) == m_bySiegeType) m_pCombo->SetCurSel(int32_t(k), 0);
            return 1;
        }
        // Entry numbers match m_vecShownSkill because UpdateCombo fills both in step. An entry
        // past its end is ignored.
        const size_t entry = size_t(uint32_t(param) & 0xFFFF);
        if (entry >= m_vecShownSkill.size()) return 1;
        // Cleared before the type changes, because the old index would name a different formula
        // under the new type.
        ClearFormula();
        ClearFlowPath();
        UpdateLifeSkillLev(TransSkillIDToCountryWarItemType(m_vecShownSkill[entry]));
        RefreshFormulaViews(false);
        return 1;
    }
    case KTimeBar::kTimeUpEvent:
        SendManufactBDL();
        return 1;
    case kFormulaEvent:
        if (IsRunning()) return SkipLine(u"OnCommand() eCmd_ItemManufact"), 1;
        ChooseFormulaBtn(int32_t(word));
        return 1;
    default: break;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnCommand")
}

// ---- drag and drop ----

namespace {

// What an item offered to the window does: refusals only, since type 0
// takes no lucky stone.
void SiegePutItem(KOrvanSiegeManufactDlg&, uint32_t itemId, int32_t index, const char16_t* operation) {
    const SITEMATTR* attr = MD::Item(itemId);
    // An id the item table does not know stops here, since the checks below read its class.
    if (!attr) {
        KBasicString line;
        line.sprintf(u"Debug：OnDrop() rData.m_unData=%d", int32_t(itemId));
        MD::Debug(line);
        return;
    }
    if (KOrvanManufactDlgBase::RefuseLockedItem(MD::BackpackItemAt(itemId, index))) return;
    if (attr->wClassify == KOrvanManufactDlgBase::kLuckyClass) {
        // A false lucky stone gets its own refusal first; a real one goes on to the general line
        // below.
        if (KOrvanManufactDlgBase::RefuseFalseLuckyStone(*attr)) return;
        KBasicString line(u"Debug：");
        line += KBasicString(operation);
        line += KBasicString(u" FORBID USE LuckyStone");
        MD::Debug(line);
        return;
    }
    // Items of any other class are passed over without a line.
    if (attr->wClassify == KOrvanManufactDlgBase::kKernelClass) {
        KBasicString line(u"Debug：");
        line += KBasicString(operation);
        line += KBasicString(u" FORBID USE SkillStone");
        MD::Debug(line);
    }
}

}  // namespace

void KOrvanSiegeManufactDlg::ItemManufactByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (IsRunning()) return SkipLine(u"ItemManufactByItemDlg()");
    SiegePutItem(*this, slot.GetItemID(), backpackIndex, u"ItemManufactByItemDlg()");
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ItemManufactByItemDlg")
}

// Gives 0 when the window is hidden or there is no data, and 1 in all other cases, also when the
// item was refused.
int KOrvanSiegeManufactDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    if (IsRunning()) return SkipLine(u"OnDrop()"), 1;
    // Just drags of type 0 from source kind 1 go on to the item checks; others end here.
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    // The low byte of the slot index is the backpack position, so 0x0103 is looked up as 3.
    SiegePutItem(*this, data->m_dwItemId, data->m_wSlotIndex & 0xFF, u"OnDrop()");
    return 1;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::OnDrop")
}

// Offers the held lucky stone as drag data. For other elements it returns 1 and leaves data as it
// came.
int KOrvanSiegeManufactDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    if (IsRunning()) return SkipLine(u"AskDragData()"), 0;
    if (element != kLuckyStoneSubId) return 1;
    // The stone's occurrence index, so a receiver finds the slot it came from.
    return OfferLuckyStoneDrag(*data, m_oLuckyStone.unItemID, m_oLuckyStone.wOccurrence);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::AskDragData")
}

// Lets go of the stone when the drag data carries its id; another item, or no held stone, changes
// nothing. The occurrence index is not compared.
void KOrvanSiegeManufactDlg::ReleaseLuckyStone(const SDragData& data) {
    K_GUARD_BEGIN
    if (m_oLuckyStone.unItemID == 0 || data.m_dwItemId != m_oLuckyStone.unItemID) return;
    // The mark in the backpack is taken back before the stone is cleared, since the call needs
    // both of its values.
    if (KOrvanBackpackMainDlg* backpack = MD::Backpack())
        backpack->SetDragCount(m_oLuckyStone.unItemID, m_oLuckyStone.wOccurrence, -1);
    m_oLuckyStone = SLuckyStone{};
    UpdatePicLuckyStone();
    K_GUARD_END(u"KOrvanSiegeManufactDlg::ReleaseLuckyStone")
}
int KOrvanSiegeManufactDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = MD::Item(data->m_dwItemId);
    // Only a lucky stone docks, and only at type 2, which this window never
    // runs.
    if (!MD::IsLuckyStone(attr)) return 0;
    if (m_eManufactType != 2 || !m_pLuckyStone) {
        MD::Debug(KBasicString(u"Debug：AskDragDock() FORBID USE LuckyStone"));
        return 0;
    }
    // The position is optional: with a null dock the caller just learns whether the item may dock.
    if (dock) *dock = m_pLuckyStone->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanSiegeManufactDlg::AskDragDock")
}

// ---- tips and drawing ----

int KOrvanSiegeManufactDlg::HeldLuckyStoneTip(KFormattedTextData** data) {
    // Looks the stone up in the backpack again for each tip, so item is null when none is held or
    // it is no longer there; LuckyStoneTip receives that null together with the id.
    K_GUARD_BEGIN
    const CCompItemData* item =
        m_oLuckyStone.unItemID ? MD::BackpackItemAt(m_oLuckyStone.unItemID, m_oLuckyStone.wOccurrence) : nullptr;
    return LuckyStoneTip(item, uint8_t(m_oLuckyStone.wOccurrence), m_oLuckyStone.unItemID, data);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::HeldLuckyStoneTip")
}
// Draws in order, so a later stamp or text lies over an earlier one where they overlap: the board
// goes down before the count texts, and the product texts come last.
void KOrvanSiegeManufactDlg::DrawTexts(KRenderInterface& renderer, const KColor& white) {
    K_GUARD_BEGIN
    DrawLine(renderer, white, m_astrText[11], 195, 45, true);
    StampPicture(m_pProductBoard, kProductBoardX, kProductBoardY, white);
    DrawLine(renderer, white, m_astrText[12], 31, 442, false);
    DrawLine(renderer, white, m_astrText[13], 132, 442, true);
    // The frame lies two pixels outside the icon it surrounds.
    if (m_nFormulaRealIndex >= 0 && m_pMainProduct && m_pMainProduct->IsVisible())
        StampPicture(m_pSlotFrame, m_pMainProduct->m_nX - 2, m_pMainProduct->m_nY - 2, white);
    // Frames follow the icons that UpdatePicMaterial made visible, so an unused slot gets none. An
    // icon at x 100 has its frame stamped at x 98.
    for (const KItemPicture* material : m_apMaterial)
        if (material && material->IsVisible())
            StampPicture(m_pSlotFrame, material->m_nX - 2, material->m_nY - 2, white);
    DrawProductTexts(renderer, white, m_astrText[1], m_strMaterialTitle);
    K_GUARD_END(u"KOrvanSiegeManufactDlg::DrawTexts")
}
