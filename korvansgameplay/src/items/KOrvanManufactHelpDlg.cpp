// KOrvanManufactHelpDlg (items/KOrvanManufactHelpDlg.h): the formula
// list, the level combo box, the materials and the products.
#include "items/KOrvanManufactHelpDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

// Shows which formulas a life skill offers at a chosen level, with the materials and products of
// the selected one; nothing is produced here. UpdateLifeSkillFlag opens, switches or closes the
// window, and UpdateManufactUI then derives the manufacture type, the combo box and the level, in
// that order. The level, the skill flag and the type together select a formula list, and
// m_nFormulaRealIndex picks one entry of it, -1 meaning none. Combo, row and scroll events change
// one of these values and rebuild the views that depend on it.
IMPLEMENT_KRUNTIME_CLASS(KOrvanManufactHelpDlg, KDialogBase, 0)

void KOrvanManufactHelpDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kShowFocus = 0x12, kHide = 1;
constexpr KColor kWhite{255, 255, 255, 255};
constexpr KColor kGrey{255, 200, 200, 200};

// A developer line, shown only while debug output is on.
void HelpDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// Tests the debug switch before formatting, so the lines cost next to nothing when output is off.
// The arguments reach sprintf unchecked and have to match the format, which is why callers cast
// the level to int32_t for %d.
template <class... A>
void HelpDebugf(const char16_t* format, const A&... args) {
    if (!IsDebugOutputOn()) return;
    KBasicString text;
    text.sprintf(format, args...);
    HelpDebug(text);
}

// GetItemData reports success with 0. Id 0, an absent manager and an unknown id all end in null,
// so callers have one test to make.
const SITEMATTR* HelpItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

// Without a player or an item area the answer is 0, which makes every material with a need above 0
// look short instead of causing an error.
int32_t HeldCount(uint32_t itemId) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    return area ? area->GetTotalPushedByItemID(itemId) : 0;
}

KBasicString UIString(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

KBasicString TableString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Falls back to 0 when the options are not available. UpdateLifeSkillLev then refuses every level,
// since none lies between 1 and 0.
int32_t MaxLifeSkillLevel() {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    return CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_MAXPLAYERLIFESKILLLEV);
}

// Gives null for an index out of range, an empty entry and a child of another type. The members
// filled from it may therefore be null, and each use has to test them.
template <class T>
T* ChildAs(KVector<KWindowBase*>& children, int32_t index) {
    if (index < 0 || index >= children.Count() || !children[index]) return nullptr;
    return dynamic_cast<T*>(children[index]);
}

const CItemManufactureManager* Formulas() {
    return CItemManufactureManager::Exists() ? CItemManufactureManager::Instance() : nullptr;
}

}  // namespace

// The tip object exists from here on, so QueryTipData can use it without a null test.
KOrvanManufactHelpDlg::KOrvanManufactHelpDlg() : m_pTipData(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanManufactHelpDlg::~KOrvanManufactHelpDlg() = default;

// Binds the children by fixed positions. Unlike a binding that stops at the first mismatch, a
// child that does not fit just leaves its pointer null, and the window works on with the rest.
void KOrvanManufactHelpDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pLevelCombo = ChildAs<KComboBox>(m_vecChild, kChildCombo);
    for (int32_t j = 0; j < kButtons; ++j) {
        KTextButton* button = ChildAs<KTextButton>(m_vecChild, kChildFirstButton + j);
        m_pFormulaBtn[size_t(j)] = button;
        if (!button) continue;
        // The event and the row number come back in OnCommand, which hands the row to
        // ChooseFormulaBtn. The number is the row on screen, so the scroll offset is added only
        // there.
        button->m_wCommand = uint16_t(kFormulaEvent);
        button->m_nParam = j;
    }
    m_pScrollBar = ChildAs<KScrollBarBase>(m_vecChild, kChildScroll);
    for (int32_t j = 0; j < kMaterials; ++j) {
        KItemPicture* icon = ChildAs<KItemPicture>(m_vecChild, kChildFirstMaterial + j);
        m_pMaterialIcon[size_t(j)] = icon;
        if (icon) icon->SetCountStyle(2);
    }
    m_pMainIcon = ChildAs<KItemPicture>(m_vecChild, kChildMainIcon);
    m_pMainText = ChildAs<KRichEditorBase>(m_vecChild, kChildMainText);
    m_pSubIcon = ChildAs<KItemPicture>(m_vecChild, kChildSubIcon);
    m_pSubText = ChildAs<KRichEditorBase>(m_vecChild, kChildSubText);
    m_pTitle = ChildAs<KLabel>(m_vecChild, kChildTitle);
    m_pMainLabel = ChildAs<KLabel>(m_vecChild, kChildMainLabel);
    m_pSubLabel = ChildAs<KLabel>(m_vecChild, kChildSubLabel);
    // Places the label beside its icon, whatever position the layout gave the icon: an icon at
    // 100, 60 puts the label at 140, 70. Both must be bound, so this has to follow the lookups
    // above.
    if (m_pMainLabel && m_pMainIcon) m_pMainLabel->MoveTo(m_pMainIcon->m_nX + 40, m_pMainIcon->m_nY + 10, 0);
    if (m_pSubLabel && m_pSubIcon) m_pSubLabel->MoveTo(m_pSubIcon->m_nX + 40, m_pSubIcon->m_nY + 10, 0);
    if (KSystemConfig::IsEnglishRegionLoaded()) {
        // Item names in English regions can be long, so the labels get a width here; elsewhere
        // they keep the one from the layout.
        if (m_pMainLabel) m_pMainLabel->SetLabelWidth(kLabelWrapWidth);
        if (m_pSubLabel) m_pSubLabel->SetLabelWidth(kLabelWrapWidth);
    }
    // Comes last because it clears the item ids of the icons bound above.
    ClearData();
    K_GUARD_END(u"KOrvanManufactHelpDlg::InitWindow")
}

// Returns the window to having no skill, no level and no formula. It does not hide rows or
// pictures itself; that happens in the updates that follow.
void KOrvanManufactHelpDlg::ClearData() {
    K_GUARD_BEGIN
    m_nProductType = kNoProductType;
    m_eManufactType = CItemManufactureManager::kTypeNone;
    m_eLifeSkillFlag = kNoFlag;
    // Level 0 matters for the next opening: UpdateLifeSkillLev returns at once when the level is
    // unchanged, so with the old value kept, a skill of the same level would leave the previous
    // list on screen.
    m_byLifeJobLev = 0;
    m_nFormulaRealIndex = -1;
    if (m_pMainIcon) m_pMainIcon->SetItemID(0);
    if (m_pSubIcon) m_pSubIcon->SetItemID(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::ClearData")
}

// ---- opening ----

void KOrvanManufactHelpDlg::UpdateLifeSkillFlag(int32_t flag) {
    // Works as a switch. With the window hidden, flag 17 opens it; flag 18 then changes its
    // content in place; flag 18 once more closes it. A player without the matching game function
    // gets nothing but a debug line.
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.GetGameFunctionFlag(4, flag)) {
        HelpDebug(KBasicString(u"Debug：KOrvanManufactHelpDlg::UpdateLifeSkillFlag() "));
        return;
    }
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (IsHidden()) {
        ClearData();
        // The flag is set after ClearData, which resets it, and before the window is shown, since
        // OnShowWindow builds the content from it.
        m_eLifeSkillFlag = flag;
        if (windows) windows->ShowDialog(kShowFocus, kKind, 0);
        return;
    }
    if (flag != kNoFlag && flag != m_eLifeSkillFlag) {
        ClearData();
        m_eLifeSkillFlag = flag;
        // The window is already on show, so no show event will fill it, and the content has to be
        // rebuilt directly.
        UpdateManufactUI();
        return;
    }
    if (windows) windows->ShowDialog(kHide, kKind, 0);
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateLifeSkillFlag")
}

int KOrvanManufactHelpDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Asks for the state after the base class has handled the call instead of relying on the
    // argument, so content is built only when the window really is visible.
    if (!IsHidden()) UpdateManufactUI();
    return result;
    K_GUARD_END(u"KOrvanManufactHelpDlg::OnShowWindow")
}

void KOrvanManufactHelpDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(kHide, kKind, 0);
    K_GUARD_END(u"KOrvanManufactHelpDlg::OnCancel")
}

void KOrvanManufactHelpDlg::UpdateManufactUI() {
    // The type must come first, because the combo box and the level below both read
    // m_nProductType. The combo box comes before the level, since UpdateLifeSkillLev selects an
    // entry in it.
    K_GUARD_BEGIN
    UpdateManufactType();
    UpdateCombo();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The window opens at the player's own level in this skill. Without a player or a product type
    // the level is 0, which is no valid level.
    const int32_t level = player && m_nProductType != kNoProductType ? player.GetLifeSkillLev(m_nProductType) : 0;
    UpdateLifeSkillLev(level);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateManufactUI")
}

// Looks up the row for the current flag. Flag 19, for example, gives manufacture type 2 and
// product type 2. A flag without a row resets both fields to their none values, and the later
// steps find no level for it.
void KOrvanManufactHelpDlg::UpdateManufactType() {
    K_GUARD_BEGIN
    struct SRow {
        int32_t flag, type, product, title, help;
    };
    // The product type -1 of the smithing rows is the one the player
    // learned in the slot (8: slot 0, 9: slot 1, 10: slot 2).
    static constexpr SRow kRows[] = {
        {8, 1, -1, kSmithTitle, 14120},  {9, 1, -1, kSmithTitle, 14122},  {10, 1, -1, kSmithTitle, 14124},
        {17, 2, 0, kLifeTitle, 14126},   {18, 2, 1, kLifeTitle, 14128},   {19, 2, 2, kLifeTitle, 14130},
        {20, 2, 3, kLifeTitle, 14132},   {21, 2, 4, kLifeTitle, 14134},
    };
    const SRow* row = nullptr;
    for (const SRow& r : kRows)
        if (r.flag == m_eLifeSkillFlag) row = &r;
    if (!row) {
        m_eManufactType = CItemManufactureManager::kTypeNone;
        m_nProductType = kNoProductType;
        return;
    }
    m_eManufactType = row->type;
    // A product type from 0 up is fixed by the table. For the rows with -1, flag 9 asks for slot 9
    // - 8 = 1, so the result depends on what this player has learned and must not be cached across
    // players.
    if (row->product >= 0) {
        m_nProductType = row->product;
    } else {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        m_nProductType = player ? player.GetLearnedProductType(m_eLifeSkillFlag - 8) : kNoProductType;
    }
    if (m_pTitle) m_pTitle->SetText(UIString(row->title));
    SetStaticText(TableString(uint32_t(row->help)), 0);
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateManufactType")
}

// Offers the levels from 1 up to the player's own. When the level or the job name cannot be found,
// it returns before the box is touched.
void KOrvanManufactHelpDlg::UpdateCombo() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t level = player && m_nProductType != kNoProductType ? player.GetLifeSkillLev(m_nProductType) : 0;
    if (level < 1) {
        HelpDebug(KBasicString(u"Debug：UpdateCombo() nLifeJobLev error"));
        return;
    }
    KBasicString job;
    const CItemManufactureManager* formulas = Formulas();
    // The job name is stored by learned index, not by product type, hence the translation. A
    // result other than 0 means no name was found.
    if (!formulas || formulas->GetManufactLifeJobString(job, player.TransProductType2LearnedIndex(m_nProductType)) != 0) {
        HelpDebug(KBasicString(u"Debug：UpdateCombo() GetManufactLifeJobString NotFound"));
        return;
    }
    if (!m_pLevelCombo) return;
    m_pLevelCombo->ClearAllString();
    m_pLevelCombo->SetMaxShowList(level);
    const KBasicString word = TableString(kLevelWord);
    // Entry 0 holds level 1, so an entry's index is always its level less 1. UpdateLifeSkillLev
    // and OnCommand both rely on this when they convert between the two.
    for (int32_t i = 1; i <= level; ++i) {
        KBasicString entry;
        entry.sprintf(u"%d", i);
        m_pLevelCombo->AddString(job + KBasicString(u" ") + word + entry);
    }
    // This is only a starting selection; UpdateLifeSkillLev moves it to the real level straight
    // afterwards.
    m_pLevelCombo->SetCurSel(0, 0);
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateCombo")
}

void KOrvanManufactHelpDlg::UpdateLifeSkillLev(int32_t level) {
    // An unchanged level ends here, which also keeps the chosen formula. It stops a loop too,
    // should selecting the combo entry below send its change event back.
    K_GUARD_BEGIN
    if (level == int32_t(m_byLifeJobLev)) return;
    // The old index belongs to the list of the old level and would point to an unrelated formula
    // in the new one.
    m_nFormulaRealIndex = -1;
    if (level < 1 || level > MaxLifeSkillLevel()) {
        HelpDebug(KBasicString(u"Debug：KOrvanManufactHelpDlg::UpdateLifeSkillFlag() "));
        return;
    }
    // The range check above comes first, so the narrowing works on a level already accepted.
    m_byLifeJobLev = uint8_t(level);
    if (m_pLevelCombo) m_pLevelCombo->SetCurSel(level - 1, 0);
    // -1 marks that the bar has not reported yet. If it is still negative after SetPosition, the
    // line below sets 0.
    m_nScrollOffset = -1;
    // The bar reports position 0 back (OnScrollBarNotify), which fills the
    // list; without a bar the list starts at its first formula.
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    if (m_nScrollOffset < 0) m_nScrollOffset = 0;
    UpdateBtnFormulaList();
    UpdatePicMaterial();
    UpdatePicProduct();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateLifeSkillLev")
}

// ---- the formula list ----

int32_t KOrvanManufactHelpDlg::DataType() const {
    // Translates the type and the flag into the kind that formula lookups need. Every caller has
    // to treat a negative result as no table and stop before the lookup.
    K_GUARD_BEGIN
    int32_t kind = 0;
    if (CItemManufactureManager::TransLifeSkillType2DataType(kind, m_eManufactType, m_eLifeSkillFlag) != 0) return -1;
    return kind;
    K_GUARD_END(u"KOrvanManufactHelpDlg::DataType")
}

// Hides and releases all rows, then fills them from the scroll offset on. A formula, main product
// or item row that cannot be found ends the whole fill: the rows before it stay visible, the rest
// stay hidden, and neither the scroll range nor the pressed row is updated.
void KOrvanManufactHelpDlg::UpdateBtnFormulaList() {
    K_GUARD_BEGIN
    for (KTextButton* button : m_pFormulaBtn) {
        if (!button) continue;
        button->ShowWindow(kHide, 0);
        button->SetButtonDefaultState(0);
    }
    const CItemManufactureManager* formulas = Formulas();
    // A size of -1 means there is no list for this level, flag and type; an absent manager is
    // treated the same way.
    const int32_t count = formulas ? formulas->GetManufactFormulaSize(m_byLifeJobLev, m_eLifeSkillFlag, m_eManufactType) : -1;
    if (count == -1) {
        HelpDebugf(u"Debug：UpdateBtnFormulaList() NoFormula. m_eManufactType=%d, m_eLifeSkillFlag=%d, m_byLifeJobLev=%d",
                   m_eManufactType, m_eLifeSkillFlag, int32_t(m_byLifeJobLev));
        return;
    }
    // The offset must point to an existing formula. An empty list ends here as well, because
    // offset 0 is not below a count of 0.
    if (m_nScrollOffset < 0 || m_nScrollOffset >= count) {
        HelpDebugf(u"Debug：UpdateBtnFormulaList() m_nScrollOffset=%d, nFormulaSize=%d", m_nScrollOffset, count);
        return;
    }
    const int32_t kind = DataType();
    if (kind < 0) return;
    const int32_t shown = std::min(count, kButtons);
    for (int32_t j = 0; j < shown; ++j) {
        const SItemManufactData* formula = nullptr;
        if (formulas->GetManufactDataByIDIndex(m_byLifeJobLev, kind, m_eManufactType, m_nScrollOffset + j, formula) != 0 ||
            !formula) {
            HelpDebug(KBasicString(u"Debug：UpdateBtnFormulaList() No Such formula"));
            return;
        }
        if (formula->vecMainProduct.Count() == 0) {
            HelpDebug(KBasicString(u"Debug：UpdateBtnFormulaList() The main product ERROR"));
            return;
        }
        const SITEMATTR* product = HelpItem(formula->vecMainProduct[0].unItemID);
        if (!product) {
            HelpDebug(KBasicString(u"Debug：UpdateBtnFormulaList() The main product's ID ERROR"));
            return;
        }
        // An unbound button skips just its own row. The formula was still checked, so a bad entry
        // is reported either way.
        KTextButton* button = m_pFormulaBtn[size_t(j)];
        if (!button) continue;
        SStaticText caption = button->m_Caption;
        caption.m_strText = product->strItemName;
        button->SetTxt(caption, 4, 4);
        button->ShowWindow(kShowFocus, 0);
        // Set after SetTxt, because the caption handed over is a copy that still carries the
        // colour of the formula shown in this row before.
        button->m_Caption.m_Color = IsStuffEnough(m_nScrollOffset + j) ? kWhite : kGrey;
    }
    // The range is the number of formulas beyond the visible rows. With 12 formulas and 8 rows it
    // would be 4, and the last offset 4 shows formulas 4 to 11, so offset plus row stays inside
    // the list.
    if (m_pScrollBar) m_pScrollBar->SetRange(count - kButtons);
    // The chosen formula may be scrolled out of view, so its row is checked against both ends
    // before it is pressed. With choice 6 and offset 4 it is row 2.
    const int32_t pressed = m_nFormulaRealIndex - m_nScrollOffset;
    if (m_nFormulaRealIndex >= 0 && pressed >= 0 && pressed < kButtons && m_pFormulaBtn[size_t(pressed)])
        m_pFormulaBtn[size_t(pressed)]->SetButtonDefaultState(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateBtnFormulaList")
}

// Takes an index in the whole list, not a row. It returns 1 only if each material is known and
// held in the needed number; a formula that cannot be read counts as not enough, which turns its
// row grey. A formula with no materials counts as enough.
int32_t KOrvanManufactHelpDlg::IsStuffEnough(int32_t index) const {
    K_GUARD_BEGIN
    if (index == -1) return 0;
    const CItemManufactureManager* formulas = Formulas();
    const int32_t kind = DataType();
    const SItemManufactData* formula = nullptr;
    if (!formulas || kind < 0 ||
        formulas->GetManufactDataByIDIndex(m_byLifeJobLev, kind, m_eManufactType, index, formula) != 0 || !formula)
        return 0;
    // The count comes from the table data, so it is limited to the size of the material arrays
    // before it is used as a loop bound.
    const int32_t materials = std::clamp(formula->nOptionCount, 0, kMaterials);
    for (int32_t j = 0; j < materials; ++j) {
        if (!HelpItem(formula->zunMaterialID[j])) return 0;
        if (HeldCount(formula->zunMaterialID[j]) < int32_t(formula->zwMaterialCount[j])) return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanManufactHelpDlg::IsStuffEnough")
}

// Takes the row that was clicked, counted from 0. The list is refilled as well as the pictures,
// because that is where the old row is released and the new one pressed.
void KOrvanManufactHelpDlg::ChooseFormulaBtn(int32_t button) {
    K_GUARD_BEGIN
    if (button > kButtons - 1) {
        HelpDebugf(u"Debug：ChooseFormulaBtn() nFormulaShowIndex=%d", button);
        return;
    }
    const CItemManufactureManager* formulas = Formulas();
    const int32_t count = formulas ? formulas->GetManufactFormulaSize(m_byLifeJobLev, m_eLifeSkillFlag, m_eManufactType) : -1;
    if (count == -1) {
        HelpDebugf(u"Debug：ChooseFormulaBtn() NoFormula. m_eManufactType=%d, m_eLifeSkillFlag=%d, m_byLifeJobLev=%d",
                   m_eManufactType, m_eLifeSkillFlag, int32_t(m_byLifeJobLev));
        return;
    }
    // Row 2 at scroll offset 4 chooses formula 6. Storing the list index and not the row lets the
    // choice survive later scrolling.
    m_nFormulaRealIndex = button + m_nScrollOffset;
    if (button >= count) {
        HelpDebugf(u"Debug：ChooseFormulaBtn() nFormulaShowIndex=%d, nFormulaSize=%d", button, count);
        return;
    }
    if (DataType() < 0) return;
    UpdateBtnFormulaList();
    UpdatePicMaterial();
    UpdatePicProduct();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::ChooseFormulaBtn")
}

// ---- materials and products ----

void KOrvanManufactHelpDlg::UpdatePicMaterial() {
    // All icons are hidden first, so a formula with fewer materials than the last one leaves none
    // of the old ones behind, and having no choice simply shows nothing.
    K_GUARD_BEGIN
    for (KItemPicture* icon : m_pMaterialIcon)
        if (icon) icon->ShowWindow(kHide, 0);
    if (m_nFormulaRealIndex == -1) return;
    const CItemManufactureManager* formulas = Formulas();
    // A function without a formula table kind ends here without a line.
    const int32_t kind = DataType();
    if (kind < 0) return;
    const SItemManufactData* formula = nullptr;
    if (!formulas ||
        formulas->GetManufactDataByIDIndex(m_byLifeJobLev, kind, m_eManufactType, m_nFormulaRealIndex, formula) != 0 ||
        !formula) {
        HelpDebugf(u"Debug：UpdatePicMaterial() m_eManufactType=%d, byLifeJobDataType=%d, m_byLifeJobLev=%d, "
                   u"m_nFormulaRealIndex=%d",
                   m_eManufactType, kind, int32_t(m_byLifeJobLev), m_nFormulaRealIndex);
        return;
    }
    const int32_t materials = std::clamp(formula->nOptionCount, 0, kMaterials);
    for (int32_t j = 0; j < materials; ++j) {
        const SITEMATTR* material = HelpItem(formula->zunMaterialID[j]);
        // A material without its table row ends the operation; every caller
        // refreshes the window after the products.
        if (!material) return;
        KItemPicture* icon = m_pMaterialIcon[size_t(j)];
        if (!icon) continue;
        const uint16_t needed = formula->zwMaterialCount[j];
        // The icon shows the number needed, not the number held; a shortage is visible only
        // through the forbid state. With 5 needed, 4 held gives forbid and 5 held gives none.
        icon->SetShowIconState(HeldCount(material->unItemID) < int32_t(needed) ? KItemPicture::eIcon_Forbid
                                                                                 : KItemPicture::eIcon_None);
        icon->SetItemID(material->unItemID);
        icon->SetItemPic(material->strIconName, needed);
        icon->ShowWindow(kShowFocus, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdatePicMaterial")
}

// Serves the main and the sub product, which differ only in their controls, their product list and
// their messages. Everything is cleared first, so each early return leaves that side of the window
// empty instead of showing the previous formula.
void KOrvanManufactHelpDlg::UpdateProduct(bool main) {
    K_GUARD_BEGIN
    KItemPicture* icon = main ? m_pMainIcon : m_pSubIcon;
    KLabel* label = main ? m_pMainLabel : m_pSubLabel;
    KRichEditorBase* text = main ? m_pMainText : m_pSubText;
    const char16_t* name = main ? u"UpdatePicMainProduct" : u"UpdatePicSubProduct";
    if (label) label->ShowWindow(kHide, 0);
    if (icon) {
        icon->ShowWindow(kHide, 0);
        icon->SetItemID(0);
        icon->SetStaticText(KBasicString(), 0);  // the icon's caption
        icon->SetItemPic(KBasicString(), 1);
    }
    if (text) text->ClearData(1);
    if (m_nFormulaRealIndex == -1) return;
    const CItemManufactureManager* formulas = Formulas();
    const int32_t kind = DataType();
    if (kind < 0) return;
    const SItemManufactData* formula = nullptr;
    if (!formulas ||
        formulas->GetManufactDataByIDIndex(m_byLifeJobLev, kind, m_eManufactType, m_nFormulaRealIndex, formula) != 0 ||
        !formula) {
        if (IsDebugOutputOn()) {
            KBasicString values;
            values.sprintf(u"() m_eManufactType=%d, byLifeJobDataType=%d, m_byLifeJobLev=%d, m_nFormulaRealIndex=%d",
                           m_eManufactType, kind, int32_t(m_byLifeJobLev), m_nFormulaRealIndex);
            HelpDebug(KBasicString(u"Debug：") + KBasicString(name) + values);
        }
        return;
    }
    const KVector<SManufactProduct>& products = main ? formula->vecMainProduct : formula->vecSubProduct;
    if (products.Count() == 0) {
        // A formula without a sub product is an ordinary case and passes silently, while one
        // without a main product is reported.
        if (main) HelpDebug(KBasicString(u"Debug：UpdatePicMainProduct() The main product ERROR"));
        return;
    }
    // Only the first entry of the list is shown, even if the formula has more.
    const SITEMATTR* product = HelpItem(products[0].unItemID);
    if (!product) {
        HelpDebug(KBasicString(main ? u"Debug：UpdatePicMainProduct() The main product's ID ERROR"
                                    : u"Debug：UpdatePicSubProduct() The sub product's ID ERROR"));
        return;
    }
    if (icon) {
        icon->SetItemPic(product->strIconName, 1);
        icon->SetItemID(product->unItemID);
        icon->ShowWindow(kShowFocus, 0);
    }
    if (label) {
        label->ShowWindow(kShowFocus, 0);
        label->SetText(UIString(main ? kMainLabelText : kSubLabelText) + product->strItemName);
    }
    // AddParagraph adds to what is there, so the text relies on the ClearData above; without it
    // the help of earlier products would pile up.
    if (text) text->AddParagraph(product->strItemHelp, kWhite, 0, 1);
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdateProduct")
}

void KOrvanManufactHelpDlg::UpdatePicMainProduct() {
    K_GUARD_BEGIN
    UpdateProduct(true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdatePicMainProduct")
}

void KOrvanManufactHelpDlg::UpdatePicSubProduct() {
    K_GUARD_BEGIN
    UpdateProduct(false);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdatePicSubProduct")
}

void KOrvanManufactHelpDlg::UpdatePicProduct() {
    K_GUARD_BEGIN
    UpdatePicMainProduct();
    UpdatePicSubProduct();
    K_GUARD_END(u"KOrvanManufactHelpDlg::UpdatePicProduct")
}

// ---- events ----

int KOrvanManufactHelpDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // The event sits in the low 16 bits of the command, so the upper half is cut off before
    // comparing. A hidden window handles no commands at all.
    const uint32_t event = command & 0xFFFF;
    if (event == kComboSelChange) {
        // The low 16 bits of the parameter are the selected entry, and entries start at level 1:
        // entry 0 gives level 1 and entry 4 gives level 5.
        UpdateLifeSkillLev(int32_t(uint32_t(param) & 0xFFFF) + 1);
        OnDirtyNotify();
        return 1;
    }
    if (event == kFormulaEvent) {
        ChooseFormulaBtn(int32_t(param));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanManufactHelpDlg::OnCommand")
}

// Only this dialog's own list bar may move the list, so other senders are ignored. The position is
// stored as it comes, and UpdateBtnFormulaList checks it against the list. The chosen formula and
// its pictures are not touched by scrolling.
void KOrvanManufactHelpDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (!sender || sender != m_pScrollBar) return;
    m_nScrollOffset = position;
    UpdateBtnFormulaList();
    K_GUARD_END(u"KOrvanManufactHelpDlg::OnScrollBarNotify")
}

int KOrvanManufactHelpDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar || delta == 0) return 1;
    const int32_t now = m_pScrollBar->GetPosition();
    // Moves one row per call, whatever the size of delta; a negative delta goes down the list.
    // With range 4, position 3 goes to 4 and position 4 stays there, in which case the bar is not
    // set again. The list itself follows through OnScrollBarNotify.
    const int32_t next = delta < 0 ? std::min(now + 1, m_pScrollBar->m_nRange) : std::max(now - 1, 0);
    if (next != now) m_pScrollBar->SetPosition(next);
    return 1;
    K_GUARD_END(u"KOrvanManufactHelpDlg::OnMouseWheel")
}

// Returns 0 with a tip or 1 without. Materials are found by index, the two product icons by the
// window under the pointer; an index of -1 ends the query before either is tried.
int KOrvanManufactHelpDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_pTipData->Clear();
    if (index == -1) return 1;
    const KItemPicture* icon = nullptr;
    if (index >= 0 && index < kMaterials) {
        icon = m_pMaterialIcon[size_t(index)];
    } else if (hovered && (hovered == m_pMainIcon || hovered == m_pSubIcon)) {
        // The cast needs no runtime check: hovered has just been found equal to one of two
        // KItemPicture members.
        icon = static_cast<const KItemPicture*>(hovered);
    }
    // The visibility test is needed besides the id, because UpdatePicMaterial hides icons without
    // clearing their ids, and an old material would otherwise still answer.
    if (!icon || icon->IsHidden() || icon->m_dwItemId == 0) return 1;
    if (m_pTipData->GenerateItemTipData(icon->m_dwItemId) != 0) return 1;
    // The caller only borrows the pointer. The dialog owns the object and clears it on the next
    // query.
    if (data) *data = m_pTipData.get();
    return 0;
    K_GUARD_END(u"KOrvanManufactHelpDlg::QueryTipData")
}
