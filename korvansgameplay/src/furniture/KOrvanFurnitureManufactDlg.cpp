// KOrvanFurnitureManufactDlg (furniture/KOrvanFurnitureManufactDlg.h): the
// level and kind combos, the recipe list, materials, the stored-piece slot,
// products, texts, tips, the time bar and the order.
#include "furniture/KOrvanFurnitureManufactDlg.h"

#include <algorithm>

#include "FurnitureWindowSupport.h"
#include "audio/SystemSoundManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "furniture/FurnitureManufactureManager.h"
#include "furniture/KOrvanFurnitureListDlg.h"
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowPictureAt.h"
#include "ui/ScrollWheelStep.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

// Lets the player pick a level, a kind and a recipe, then sends a manufacture order once a time
// bar has filled. Level, kind, scroll position and selected recipe are shared state from which the
// Update methods redraw. Input arrives in OnCommand; after a change, list, materials, product,
// texts and button are refreshed in that order, because later steps read what earlier ones set.
// OnAgree starts the bar, and its time-up event leads to SendManufactBDL. While the bar is
// visible, new choices are refused. KOrvanFurnitureListDlg supplies the stored piece, where a
// recipe takes one, through UpdateSelectFurniture.
IMPLEMENT_KRUNTIME_CLASS(KOrvanFurnitureManufactDlg, KDialogBase, 0)

void KOrvanFurnitureManufactDlg::class_PropertiesSetup() {}

namespace FW = FurnitureWindows;

namespace {

// Caption colour of a recipe whose materials are short; UpdateBtnFormulaList chooses between this
// and white.
constexpr KColor kGrey{255, 200, 200, 200};
constexpr KColor kGreen{255, 0, 255, 0};

CFurnitureManufactureManager* Formulas() {
    return CFurnitureManufactureManager::Exists() ? CFurnitureManufactureManager::Instance() : nullptr;
}

// Returns null for id 0, for a missing item manager and for a failed lookup; GetItemData reports
// success as 0.
const SITEMATTR* Item(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

// Gives 0 when there is no main player or no item area, so callers see the material as lacking.
int32_t HeldCount(uint32_t itemId) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.GetItemAreaMain()) return 0;
    return main.GetItemAreaMain()->GetTotalPushedByItemID(itemId);
}

void SkipLine(const char16_t* operation) {
    KBasicString line(u"Debug：");
    line += KBasicString(operation);
    line += KBasicString(u" TimeBar SKIP!!");
    FW::Debug(line);
}

// Appends the number with no space between: the text "X" and 2 give "X2".
KBasicString Numbered(const KBasicString& text, int32_t k) {
    KBasicString number;
    number.sprintf(u"%d", k);
    KBasicString out = text;
    out += number;
    return out;
}

}  // namespace

KOrvanFurnitureManufactDlg::KOrvanFurnitureManufactDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here because destroying the unique_ptr needs the complete KOrvanTipReferenceData type.
KOrvanFurnitureManufactDlg::~KOrvanFurnitureManufactDlg() = default;

KOrvanFurnitureManufactDlg* KOrvanFurnitureManufactDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanFurnitureManufactDlg>(kKind);
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::Find")
}

// Row n holds the layout for n + 1 occupied slots, so UpdatePicMaterial indexes the result with
// slots - 1. Slots stand on a 38 grid around x 264; even counts leave the middle place empty, as
// with 226 and 302. Connectors stand 32 apart around x 265, and their pictures depend on whether a
// slot hangs at the middle.
std::array<KOrvanFurnitureManufactDlg::SMaterialLayout, KOrvanFurnitureManufactDlg::kSlots>
KOrvanFurnitureManufactDlg::BuildMaterialLayouts() {
    K_GUARD_BEGIN
    struct SRow {
        std::vector<int32_t> slots;
        std::vector<std::pair<const char16_t*, int32_t>> connectors;
    };
    const SRow rows[kSlots] = {
        {{264}, {{u"NSKILL.SKI007", 265}}},
        {{226, 302}, {{u"NSKILL.SKI013", 233}, {u"NSKILL.SKI023", 265}, {u"NSKILL.SKI012", 297}}},
        {{226, 264, 302}, {{u"NSKILL.SKI013", 233}, {u"NSKILL.SKI009", 265}, {u"NSKILL.SKI012", 297}}},
        {{188, 226, 302, 340},
         {{u"NSKILL.SKI013", 201}, {u"NSKILL.SKI024", 233}, {u"NSKILL.SKI023", 265}, {u"NSKILL.SKI024", 297},
          {u"NSKILL.SKI012", 329}}},
        {{188, 226, 264, 302, 340},
         {{u"NSKILL.SKI013", 201}, {u"NSKILL.SKI024", 233}, {u"NSKILL.SKI009", 265}, {u"NSKILL.SKI024", 297},
          {u"NSKILL.SKI012", 329}}},
    };
    std::array<SMaterialLayout, kSlots> out;
    for (int32_t n = 0; n < kSlots; ++n) {
        for (int32_t x : rows[n].slots) out[n].vecSlot.push_back(SPoint{x, kMaterialY});
        for (const auto& [name, x] : rows[n].connectors)
            out[n].vecConnector.push_back(SConnector{KBasicString(name), SPoint{x, kConnectorY}});
    }
    return out;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::BuildMaterialLayouts")
}

// Packs the order into 16 bytes: 0 level, 1 recipe number, 2 slot, 4 and 5 furniture id, 6 and 7
// piece number, 8 to 15 owner. Values of several bytes go low byte first: id 0x1234 puts 0x34 in
// byte 4 and 0x12 in byte 5. On false the order is left untouched and must not be sent.
bool KOrvanFurnitureManufactDlg::FillOrder(uint8_t (&order)[16], int32_t level, int32_t recipeNumber, bool takesPiece,
                                           uint8_t slot, uint16_t furnitureId, uint16_t number, uint64_t owner) {
    K_GUARD_BEGIN
    if (recipeNumber < 0 || recipeNumber > 255 || level < 0 || level > 255) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanFurnitureManufactDlg: recipe %d of level %d does not fit the "
                                            u"order, not sent\n",
                                            recipeNumber, level);
        // Refused instead of cut down: 256 stored in one byte would become 0 and name another
        // recipe.
        return false;
    }
    // Byte 3 keeps this zero, and so do bytes 2 to 7 when the recipe takes no piece.
    std::fill(std::begin(order), std::end(order), uint8_t(0));
    order[0] = uint8_t(level);
    order[1] = uint8_t(recipeNumber);
    if (takesPiece) {
        order[2] = slot;
        order[4] = uint8_t(furnitureId & 0xFF);
        order[5] = uint8_t(furnitureId >> 8);
        order[6] = uint8_t(number & 0xFF);
        order[7] = uint8_t(number >> 8);
    }
    for (int32_t b = 0; b < 8; ++b) order[8 + b] = uint8_t(owner >> (8 * b));
    return true;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::FillOrder")
}

// A recipe needs a stored piece exactly when it lists extra products; the same list decides which
// pieces KOrvanFurnitureListDlg::Accepts lets through.
bool KOrvanFurnitureManufactDlg::TakesPiece(const SFurnitureManufactData& formula) {
    K_GUARD_BEGIN
    return !formula.vecExtraProduct.empty();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::TakesPiece")
}

void KOrvanFurnitureManufactDlg::Destroy() {
    K_GUARD_BEGIN
    for (SMaterialLayout& layout : m_aLayout) layout = SMaterialLayout{};
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::Destroy")
}

void KOrvanFurnitureManufactDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are bound by position: recipe buttons from 5, scroll bar 16, materials from 17,
    // connectors from 22, material captions from 34. Moving or inserting a child in the window
    // means changing the numbers here. A missing child, or one of another class, gives a null
    // pointer.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pFirstButton = dynamic_cast<KButtonBase*>(child(0));
    m_pAgree = dynamic_cast<KButtonBase*>(child(1));
    if (m_pAgree) m_pAgree->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    m_pThirdButton = dynamic_cast<KButtonBase*>(child(2));
    m_pLevelCombo = dynamic_cast<KComboBox*>(child(3));
    m_pTypeCombo = dynamic_cast<KComboBox*>(child(4));
    for (int32_t j = 0; j < kFormulaButtons; ++j) {
        m_apFormulaButton[j] = dynamic_cast<KButtonBase*>(child(5 + j));
        if (!m_apFormulaButton[j]) continue;
        m_apFormulaButton[j]->m_wCommand = kFormulaEvent;
        m_apFormulaButton[j]->m_wSubCommand = uint16_t(j);
        // The button number travels as the command parameter, and OnCommand passes it straight to
        // ChooseFormulaBtn.
        m_apFormulaButton[j]->m_nParam = j;
    }
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(16));
    for (int32_t j = 0; j < kSlots; ++j) {
        m_apMaterial[j] = dynamic_cast<KItemPicture*>(child(17 + j));
        // This number comes back as the parameter of a click and as the index of a tip query, so
        // it must equal the position in m_apMaterial.
        if (m_apMaterial[j]) m_apMaterial[j]->SetItemIndex(j);
        m_apConnector[j] = child(22 + j);
        m_apMaterialCaption[j] = dynamic_cast<KLabel*>(child(34 + j));
    }
    m_pRecipePanel = child(27);
    m_pProduct = dynamic_cast<KItemPicture*>(child(28));
    if (m_pProduct) m_pProduct->SetItemIndex(kProductTip);
    m_pProduct2 = dynamic_cast<KItemPicture*>(child(29));
    if (m_pProduct2) {
        m_pProduct2->SetItemIndex(kSecondProductTip);
        m_pProduct2->MoveToY(374, 0);
    }
    m_pDescription = dynamic_cast<KRichEditorBase*>(child(30));
    if (m_pDescription) m_pDescription->MoveToY(372, 0);
    m_pTimeBar = dynamic_cast<KTimeBar*>(child(31));
    if (m_pTimeBar) {
        m_pTimeBar->SetTimeMax(kManufactSeconds);
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
    }
    m_pProductFrame = child(32);
    m_pTitle = dynamic_cast<KLabel*>(child(33));
    m_pProductName = dynamic_cast<KLabel*>(child(39));
    m_aLayout = BuildMaterialLayouts();
    // Needs the caption labels bound above, since it writes into them; ClearAllData likewise needs
    // the time bar, which it hides.
    UpdateFixRenderString();
    ClearAllData();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::InitWindow")
}

// A run is known by the bar being visible, not by a flag of its own. Hiding the bar therefore ends
// a run, and ResetTimeBar begins one by showing it.
bool KOrvanFurnitureManufactDlg::IsRunning() const { K_GUARD_BEGIN return m_pTimeBar && m_pTimeBar->IsVisible();  K_GUARD_END(u"KOrvanFurnitureManufactDlg::IsRunning") }

// Takes the bar's own view range when it is positive, capped at kViewRows; a missing bar or a
// range of 0 gives kViewRows.
int32_t KOrvanFurnitureManufactDlg::ViewRange() const {
    K_GUARD_BEGIN
    const int32_t view = m_pScrollBar && m_pScrollBar->m_nViewRange > 0 ? m_pScrollBar->m_nViewRange : kViewRows;
    return std::min(view, kViewRows);
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::ViewRange")
}

// Gives -1 when there is no formula manager, which callers test apart from an empty list.
int32_t KOrvanFurnitureManufactDlg::FormulaCount() const {
    K_GUARD_BEGIN
    return Formulas() ? Formulas()->GetManufactFormulaSize(m_nLevel, m_nType) : -1;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::FormulaCount")
}

// The index counts within the current level and kind, so it names another recipe once either
// changes. Returns null for a negative index, such as the -1 of no selection, and when the lookup
// returns non-zero.
const SFurnitureManufactData* KOrvanFurnitureManufactDlg::FormulaAt(int32_t index) const {
    K_GUARD_BEGIN
    const SFurnitureManufactData* formula = nullptr;
    if (index < 0 || !Formulas() || Formulas()->GetManufactDataByIDIndex(m_nLevel, m_nType, index, formula) != 0)
        return nullptr;
    return formula;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::FormulaAt")
}

// ---- opening ----

void KOrvanFurnitureManufactDlg::UpdateManufactUI() {
    K_GUARD_BEGIN
    if (m_pSpellTile)
        if (SCutPicData* cut = m_pSpellTile->AccessCutPic()) cut->m_strPicName = KBasicString(u"FURNITURE.FURNI001");
    if (m_pTimeBar) m_pTimeBar->SetTimeMax(kManufactSeconds);
    if (m_pScrollBar) {
        m_pScrollBar->SetSize(m_pScrollBar->m_nWidth, 231);
        m_pScrollBar->SetViewRange(kViewRows);
    }
    if (m_pProduct2) m_pProduct2->MoveToY(374, 0);
    if (m_pDescription) m_pDescription->MoveToY(372, 0);
    // From here the order matters: the combos are filled before a row is selected in them,
    // UpdatePicMaterial drops the chosen piece before UpdateBtnState looks for one, and
    // UpdatePicProduct sets the product id that UpdateRenderString describes.
    UpdateCombo();
    UpdateFurnitureLev(m_nLevel);
    UpdateFurnitureType(m_nType);
    UpdateBtnFormulaList();
    UpdatePicMaterial();
    UpdatePicProduct();
    UpdateRenderString();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateManufactUI")
}

void KOrvanFurnitureManufactDlg::UpdateCombo() {
    K_GUARD_BEGIN
    if (m_pLevelCombo) m_pLevelCombo->ClearAllString();
    if (m_pTypeCombo) m_pTypeCombo->ClearAllString();
    // The combos were emptied above, so a missing guild record or a grade outside 1 to 3 leaves
    // them empty. Grade 2 offers levels 1 and 2.
    const int32_t grade = FW::HouseGrade();
    if (!FW::HasGuildRecord() || grade < 1 || grade > 3) return;
    if (m_pLevelCombo) {
        m_pLevelCombo->SetMaxShowList(grade);
        const KBasicString level = FW::Text(18402);
        for (int32_t k = 1; k <= grade; ++k) m_pLevelCombo->AddString(Numbered(level, k));
    }
    if (m_pTypeCombo) {
        // Kind k uses text 18403 + k, and the row number later serves as m_nType, so rows must
        // stay in the order of the kind numbers.
        for (int32_t k = 0; k < kKinds; ++k) m_pTypeCombo->AddString(FW::Text(uint32_t(18403 + k)));
        m_pTypeCombo->SetMaxShowList(kKinds);
    }
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateCombo")
}

void KOrvanFurnitureManufactDlg::UpdateFurnitureLev(int32_t level) {
    K_GUARD_BEGIN
    m_nLevel = level;
    // Levels count from 1 and combo rows from 0: level 2 selects row 1.
    if (m_pLevelCombo) m_pLevelCombo->SetCurSel(level - 1, 0);
    // The -1 marks that no scroll notice has arrived yet. If SetPosition leads to
    // OnScrollBarNotify, the value becomes 0 and the direct call below is skipped; otherwise that
    // call redraws the list for the new level.
    m_nScrollPos = -1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    // A bar already at 0 reports no change: the list starts at the top.
    if (m_nScrollPos < 0) OnScrollBarNotify(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateFurnitureLev")
}

// Works like UpdateFurnitureLev, but kinds count from 0 and so match the combo rows without a
// shift.
void KOrvanFurnitureManufactDlg::UpdateFurnitureType(int32_t type) {
    K_GUARD_BEGIN
    m_nType = type;
    if (m_pTypeCombo) m_pTypeCombo->SetCurSel(type, 0);
    m_nScrollPos = -1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    if (m_nScrollPos < 0) OnScrollBarNotify(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateFurnitureType")
}

// ---- recipes ----

int32_t KOrvanFurnitureManufactDlg::IsStuffEnough(int32_t formulaIndex) const {
    K_GUARD_BEGIN
    const SFurnitureManufactData* formula = FormulaAt(formulaIndex);
    if (!formula) return 0;
    // The count is clamped before it indexes the material arrays. A recipe without materials
    // passes, and the stored piece is not looked at here; UpdateBtnState tests that.
    const int32_t materials = std::clamp(int32_t(formula->nOptionCount), 0, kSlots);
    for (int32_t j = 0; j < materials; ++j) {
        // An item without a record counts as lacking, whatever amount the recipe asks for.
        if (!Item(formula->zunMaterialID[j])) return 0;
        if (HeldCount(formula->zunMaterialID[j]) < formula->zwMaterialCount[j]) return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::IsStuffEnough")
}

// Rebuilds the visible part of the recipe list from m_nScrollPos. The buttons are hidden and their
// pressed state cleared first, so the early return for an empty list leaves no old entries behind.
void KOrvanFurnitureManufactDlg::UpdateBtnFormulaList() {
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apFormulaButton) {
        if (!button) continue;
        button->ShowWindow(eShow_Hide, 0);
        button->SetButtonDefaultState(eButtonState_Normal);
    }
    const int32_t count = FormulaCount();
    if (count == -1 || m_nScrollPos < 0 || m_nScrollPos >= count) return;
    const int32_t view = ViewRange();
    // Ends with the list or the view, whichever comes first: 14 recipes scrolled to 8 in a view of
    // 10 fill 6 buttons.
    for (int32_t i = 0; i < std::min(count - m_nScrollPos, view); ++i) {
        const SFurnitureManufactData* formula = FormulaAt(m_nScrollPos + i);
        if (!formula || formula->vecMainProduct.empty()) break;
        const SFurnitureData* row = FW::Row(formula->vecMainProduct[0].unFurnitureID);
        if (!row) break;
        KButtonBase* button = m_apFormulaButton[i];
        if (!button) continue;
        const KColor colour = IsStuffEnough(m_nScrollPos + i) ? FW::kWhite : kGrey;
        auto* text = dynamic_cast<KTextButton*>(button);
        if (text) {
            SStaticText caption;
            caption.m_strText = row->strName;
            caption.m_strOriginal = row->strName;
            text->SetTxt(caption, 4, 4);
        } else {
            button->SetStaticText(row->strName, 0);
        }
        button->ShowWindow(eShow_Show, 0);
        // After the caption: in English regions `SetTxt` keeps the button's
        // own caption colour.
        if (text) text->m_Caption.m_Color = colour;
        else button->SetStaticText(colour, 0);
    }
    if (m_pScrollBar) {
        // The range is what does not fit the view: 14 recipes in a view of 10 give 4, and a list
        // that fits gives 0.
        m_pScrollBar->SetRange(std::max(0, count - view));
        // One page per full view of recipes: a list shorter than the view
        // has no page to step (0), as the combo lists' bars do.
        m_pScrollBar->m_nPage = count / kViewRows;
    }
    // The selection is kept as a list index and turned into a button number here: recipe 12 with
    // the list scrolled to 8 is button 4. Scrolled out of view, it stays selected but no button is
    // drawn pressed.
    const int32_t onScreen = m_nSelectFormula - m_nScrollPos;
    if (m_nSelectFormula >= 0 && onScreen >= 0 && onScreen < view && m_apFormulaButton[onScreen])
        m_apFormulaButton[onScreen]->SetButtonDefaultState(eButtonState_Pressed);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateBtnFormulaList")
}

void KOrvanFurnitureManufactDlg::ChooseFormulaBtn(int32_t buttonIndex) {
    K_GUARD_BEGIN
    if (buttonIndex < 0 || buttonIndex >= ViewRange() || FormulaCount() == -1) return;
    // Button 2 with the list scrolled to 3 selects recipe 5. The lower bound keeps a scroll
    // position of -1, the mark set during a level or kind change, from shifting the result.
    m_nSelectFormula = std::max(0, m_nScrollPos) + buttonIndex;
    if (m_apFormulaButton[buttonIndex] && m_apFormulaButton[buttonIndex]->IsVisible()) {
        // UpdatePicMaterial also drops a piece chosen for the former recipe, so UpdateBtnState has
        // to run after it.
        UpdateBtnFormulaList();
        UpdatePicMaterial();
        UpdatePicProduct();
        UpdateRenderString();
        UpdateBtnState();
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::ChooseFormulaBtn")
}

void KOrvanFurnitureManufactDlg::ClearFormula() {
    K_GUARD_BEGIN
    m_unMainProductID = 0;
    m_nSelectFormula = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::ClearFormula")
}

// ---- materials and products ----

void KOrvanFurnitureManufactDlg::ClearChosenPiece() {
    // A slot of -1 is the mark for no piece, since 0 can be a real slot number; UpdateBtnState and
    // QueryTipData test for it.
    m_nChosenSlot = -1;
    m_nChosenListIndex = -1;
    m_wChosenFurnitureID = 0;
    m_wChosenNumber = 0;
}

// Lays out the materials of the selected recipe, followed by the slot for a stored piece if the
// recipe takes one. The chosen piece is cleared before anything is drawn, so a call after a choice
// loses that choice.
void KOrvanFurnitureManufactDlg::UpdatePicMaterial() {
    K_GUARD_BEGIN
    for (int32_t j = 0; j < kSlots; ++j) {
        FW::Show(m_apMaterial[j], false);
        FW::Show(m_apMaterialCaption[j], false);
        FW::Show(m_apConnector[j], false);
    }
    FW::Show(m_pRecipePanel, false);
    ClearChosenPiece();
    const SFurnitureManufactData* formula = CurrentFormula();
    if (!formula) return;
    const int32_t materials = std::clamp(int32_t(formula->nOptionCount), 0, kSlots);
    // The piece takes the slot after the materials: 3 materials and a piece give 4 slots, with the
    // piece in slot 3 and layout entry 3 in use. OnCommand and QueryTipData find the piece slot by
    // the same rule, an index equal to nOptionCount. The upper limit keeps slots - 1 inside
    // m_aLayout.
    const int32_t slots = std::min(kSlots, materials + (TakesPiece(*formula) ? 1 : 0));
    // With no slots there is no layout, and the index below would be -1.
    if (slots == 0) return;
    const SMaterialLayout& layout = m_aLayout[size_t(slots - 1)];
    for (int32_t j = 0; j < slots; ++j) {
        KItemPicture* slot = m_apMaterial[j];
        if (j >= materials) {
            if (slot) {
                slot->SetItemID(0);
                // Placeholder picture of the piece slot until UpdateSelectFurniture puts the icon
                // of the chosen piece there.
                slot->SetItemPic(KBasicString(u"FURNITURE.FURNI003"), 0);
                slot->SetItemMax(1);
                slot->SetItemIndex(j);
                slot->SetShowIconState(KItemPicture::eIcon_None);
            }
        } else {
            const SITEMATTR* attr = Item(formula->zunMaterialID[j]);
            if (!attr) return;
            const int32_t have = HeldCount(formula->zunMaterialID[j]);
            const int32_t need = formula->zwMaterialCount[j];
            if (slot) {
                slot->SetShowIconState(need > have ? KItemPicture::eIcon_Forbid : KItemPicture::eIcon_None);
                slot->SetItemID(attr->unItemID);
                // The count stops at the need: 7 held of 3 needed gives 3 with a maximum of 3,
                // while 1 held gives 1 and the forbid mark set above.
                slot->SetItemPic(attr->strIconName, uint16_t(std::min(have, need)));
                slot->SetItemMax(uint16_t(need));
                slot->SetItemIndex(j);
            }
        }
        FW::Show(slot, true);
        FW::Show(m_apMaterialCaption[j], true);
        if (size_t(j) < layout.vecSlot.size()) {
            const SPoint at = layout.vecSlot[size_t(j)];
            if (slot) slot->MoveTo(at.x, at.y, 0);
            if (m_apMaterialCaption[j]) m_apMaterialCaption[j]->MoveTo(at.x + 16, at.y + 37, 0);
        }
    }
    for (size_t k = 0; k < layout.vecConnector.size() && k < size_t(kSlots); ++k) {
        KWindowBase* picture = m_apConnector[k];
        if (!picture) continue;
        // Connectors are held as plain windows, so the picture is set just on those that are
        // KPictureBase; the others are still moved and shown.
        if (auto* simple = dynamic_cast<KPictureBase*>(picture)) simple->SetPic(layout.vecConnector[k].strPicture);
        picture->MoveTo(layout.vecConnector[k].pos.x, layout.vecConnector[k].pos.y, 0);
        picture->ShowWindow(eShow_Show, 0);
    }
    FW::Show(m_pRecipePanel, true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdatePicMaterial")
}

void KOrvanFurnitureManufactDlg::UpdatePicMainProduct() {
    K_GUARD_BEGIN
    FW::Show(m_pProduct, false);
    FW::Show(m_pProduct2, false);
    FW::Show(m_pProductName, false);
    // Reset before the checks, so that each early return leaves 0, which UpdateRenderString takes
    // as no product and answers by emptying the description.
    m_unMainProductID = 0;
    const SFurnitureManufactData* formula = CurrentFormula();
    if (!formula || formula->vecMainProduct.empty()) return;
    const SFurnitureData* row = FW::Row(formula->vecMainProduct[0].unFurnitureID);
    if (!row) return;
    // Both icons show the first entry of vecMainProduct; further entries are not drawn.
    for (KItemPicture* icon : {m_pProduct, m_pProduct2}) {
        if (!icon) continue;
        icon->SetItemPic(row->strIconName, 1);
        icon->SetItemID(row->wFurnitureID);
        icon->ShowWindow(eShow_Show, 0);
    }
    if (m_pProductName) {
        KBasicString caption = FW::Text(2334);
        // English regions get a plain colon and a space, other regions the full-width colon.
        caption += KBasicString(KSystemConfig::IsEnglishRegionLoaded() ? u": " : u"：");
        caption += row->strName;
        m_pProductName->SetStaticText(caption, 0);
        m_pProductName->ShowWindow(eShow_Show, 0);
    }
    m_unMainProductID = row->wFurnitureID;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdatePicMainProduct")
}

void KOrvanFurnitureManufactDlg::UpdatePicProduct() {
    K_GUARD_BEGIN
    UpdatePicMainProduct();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdatePicProduct")
}

// ---- texts and buttons ----

void KOrvanFurnitureManufactDlg::UpdateFixRenderString() {
    K_GUARD_BEGIN
    m_strProductCaption = FW::Text(2336);
    const KBasicString materials = FW::Text(2337);
    for (int32_t k = 1; k <= kSlots; ++k) {
        // Captions count from 1 and the arrays from 0: caption 1 goes to entry 0.
        m_astrMaterialCaption[k - 1] = Numbered(materials, k);
        if (m_apMaterialCaption[k - 1]) m_apMaterialCaption[k - 1]->SetStaticText(m_astrMaterialCaption[k - 1], 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateFixRenderString")
}

void KOrvanFurnitureManufactDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    // Window text and title come from the NPC being talked to. Without the NPC menu both keep what
    // they had, and the description below is still refreshed.
    if (menu) {
        KBasicString npcName;
        if (menu->GetTalkNpcName(npcName) == 0) SetStaticText(npcName, 0);
        auto* npc = dynamic_cast<KNPCBase*>(menu->GetTalkNpcPawn());
        KBasicString section, value;
        if (npc && npc->m_pNPCDescribe && CNPCManager::Exists() &&
            CNPCManager::Instance()->GetNpcFuncString(kFunction, section) == 0 &&
            npc->m_pNPCDescribe->GetVarValue(section, KBasicString(u"TITLETEXTID"), value) == 100) {
            uint32_t id = 0;
            // Reads leading digits and stops at the first other character, so "2335x" gives 2335.
            // The limit is tested before each digit: the largest id that still takes one is
            // 99999999, which grows to at most 999999999 and fits 32 bits.
            for (const char16_t* c = value.c_str(); *c >= u'0' && *c <= u'9' && id < 100000000u; ++c)
                id = id * 10 + uint32_t(*c - u'0');
            // An id of 0 means the value began with no usable number; the title then stays as it
            // was.
            if (id != 0) {
                m_strTitle = FW::Text(id);
                if (m_pTitle) m_pTitle->SetStaticText(m_strTitle, 0);
            }
        }
    }
    if (m_unMainProductID != 0) {
        if (const SFurnitureData* row = FW::Row(m_unMainProductID)) {
            if (m_pDescription) {
                // Emptied first, because the paragraph is added to whatever the editor already
                // holds.
                m_pDescription->ClearData(1);
                m_pDescription->AddParagraph(row->strDescription, FW::kWhite, 0, 1);
            }
        } else {
            KBasicString line;
            line.sprintf(u"Debug：UpdateRenderString() m_unMainProductID=%d", int32_t(m_unMainProductID));
            FW::Debug(line);
        }
    } else if (m_pDescription) {
        m_pDescription->ClearData(1);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateRenderString")
}

// Disables the agree button, then enables it if a recipe is selected, CheckManufactPay_Material
// returns 0 and a piece has been chosen where the recipe takes one. It has to be called again
// after a change to any of these.
void KOrvanFurnitureManufactDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    FW::SetButton(m_pAgree, eButtonState_Disabled);
    const SFurnitureManufactData* formula = CurrentFormula();
    if (formula && Formulas() &&
        Formulas()->CheckManufactPay_Material(KPlayerFace::MainPlayer().Get(), m_nLevel, m_nType, m_nSelectFormula) ==
            0 &&
        (!TakesPiece(*formula) || m_nChosenSlot != -1))
        FW::SetButton(m_pAgree, eButtonState_Normal);
    FW::SetButton(m_pFirstButton, eButtonState_Normal);
    FW::SetButton(m_pThirdButton, eButtonState_Normal);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateBtnState")
}

// Called by KOrvanFurnitureListDlg::OnAgree, which sets m_nChosenListIndex itself afterwards. The
// needed values are copied out of the piece, so no pointer to it is kept.
void KOrvanFurnitureManufactDlg::UpdateSelectFurniture(const SFurnitureInfo& piece) {
    K_GUARD_BEGIN
    m_nChosenSlot = int32_t(piece.dwSlotIndex & 0xFF);
    m_wChosenFurnitureID = piece.wFurnitureID;
    m_wChosenNumber = piece.wCondition;
    const SFurnitureManufactData* formula = CurrentFormula();
    const SFurnitureData* row = FW::Row(piece.wFurnitureID);
    if (formula && row) {
        // The number of materials is also the index of the piece slot, which follows them: with 3
        // materials the icon goes into slot 3.
        const int32_t extra = int32_t(formula->nOptionCount);
        if (extra >= 0 && extra < kSlots && m_apMaterial[extra]) {
            m_apMaterial[extra]->SetItemPic(row->strIconName, 1);
            m_apMaterial[extra]->ShowWindow(eShow_Show, 0);
        }
        UpdateBtnState();
    }
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::UpdateSelectFurniture")
}

// ---- the run ----

void KOrvanFurnitureManufactDlg::ResetTimeBar() {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    m_pTimeBar->SetTimeMax(kManufactSeconds);
    m_pTimeBar->StartTimer();
    m_pTimeBar->SetElapsedTime(0.0f);
    // Showing the bar is what makes IsRunning true, so from here on OnCommand refuses new choices.
    m_pTimeBar->ShowWindow(eShow_Show | eShow_Focus, 0);
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::ResetTimeBar")
}

// Sends nothing itself: it starts the bar, and the order goes out when the time-up event reaches
// SendManufactBDL. A second press during the run ends at the IsRunning test.
void KOrvanFurnitureManufactDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (IsRunning()) return FW::Debug(KBasicString(u"Debug：OnAgree() TimeBar SKIP!!"));
    if (!m_pAgree || m_pAgree->m_nButtonState == eButtonState_Disabled) return;
    FW::SetButton(m_pAgree, eButtonState_Disabled);
    ResetTimeBar();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::OnAgree")
}

void KOrvanFurnitureManufactDlg::SendManufactBDL() {
    K_GUARD_BEGIN
    if (!IsRunning()) return;  // closed or stopped before the bar filled
    const SFurnitureManufactData* formula = CurrentFormula();
    // The order names the recipe by the number GetFirmulaRealIndex finds for the level and main
    // product, not by m_nSelectFormula, which counts within one kind.
    int32_t number = -1;
    if (formula && !formula->vecMainProduct.empty() && Formulas() &&
        Formulas()->GetFirmulaRealIndex(m_nLevel, formula->vecMainProduct[0].unFurnitureID, number) == 0) {
        CGuildManager* guild = FW::Guild();
        const uint64_t owner = guild ? guild->HostId() : KPlayerFace::MainPlayer().GetObjectId();
        uint8_t order[16] = {};
        // Level, recipe and piece are read now, not when the run began, so the order depends on
        // OnCommand refusing recipe changes while the bar is visible. Nothing is sent without a
        // guild or when FillOrder refuses.
        if (guild && FillOrder(order, m_nLevel, number, TakesPiece(*formula), uint8_t(m_nChosenSlot & 0xFF),
                               m_wChosenFurnitureID, m_wChosenNumber, owner))
            guild->C2SFurnitureManufact(order);
    }
    if (m_pTimeBar) {
        // Done whether or not an order went out, so the window leaves the running state and takes
        // input again. The agree button stays disabled until a later UpdateBtnState.
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->m_bRunning = 0;
    }
    // The choice is used up with this run; the next order that takes a piece needs a new one.
    ClearChosenPiece();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::SendManufactBDL")
}

// Goes back to level 1, kind 0, no recipe and no piece. Hiding the bar also cancels a run, since
// SendManufactBDL returns at once when the bar is not visible.
void KOrvanFurnitureManufactDlg::ClearAllData() {
    K_GUARD_BEGIN
    m_nSelectFormula = -1;
    ClearChosenPiece();
    m_nLevel = 1;
    m_nType = 0;
    m_unMainProductID = 0;
    if (m_pTimeBar) {
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->m_bRunning = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::ClearAllData")
}

// ---- showing and closing ----

int KOrvanFurnitureManufactDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        // Closing the window in the middle of a run drops the order this way. Opening fills in
        // nothing here; UpdateManufactUI does that.
        ClearAllData();
    }
    return result;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::OnShowWindow")
}

void KOrvanFurnitureManufactDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pTimeBar) {
        // Ends the run before the window closes, so a time-up event that still arrives sends no
        // order.
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->m_bRunning = 0;
    }
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(55);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // The function view lives in the NPC menu: without it there is none to close.
    if (const KPlayerFace main = KPlayerFace::MainPlayer(); main && KOrvanNpcMenuDlg::Find())
        main.ToggleNpcFuncView(2, kFunction, 0);
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::OnCancel")
}

// ---- input ----

int KOrvanFurnitureManufactDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_pScrollBar) StepScrollBarByWheel(*m_pScrollBar, delta);
    return 1;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::OnMouseWheel")
}

void KOrvanFurnitureManufactDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = position;
    // Reads m_nScrollPos, so the position is stored first. Scrolling leaves the selected recipe,
    // its materials and the chosen piece as they are.
    UpdateBtnFormulaList();
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::OnScrollBarNotify")
}

int KOrvanFurnitureManufactDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    // The low word is the event and the high word its sub-number. Events handled below return 1,
    // and the rest return the high word.
    const uint32_t sub = command >> 16;
    switch (event) {
    case eCmd_LClick: {
        if (sub != 7) break;
        if (IsRunning()) return SkipLine(u"OnCommand() eCmd_LClick"), 1;
        // The click counts when it falls on the piece slot, whose index equals nOptionCount: slot
        // 3 for a recipe of 3 materials. Clicks on material slots return 1 and do nothing.
        const SFurnitureManufactData* formula = CurrentFormula();
        if (m_bHidden || !formula || !TakesPiece(*formula) || int32_t(param) != int32_t(formula->nOptionCount))
            return 1;
        const SFurnitureData* row = FW::Row(m_unMainProductID);
        KOrvanFurnitureListDlg* list = KOrvanFurnitureListDlg::Find();
        if (!row || !list || !list->IsHidden()) return 1;
        // Kind and recipe have to be set before UpdateList, which draws from them. The recipe
        // pointer is lent, and the list drops it when it is hidden.
        list->m_nKindList = row->byKind;
        list->m_pRecipe = formula;
        list->UpdateList();
        KWindowManager::Instance()->LockDialog(KOrvanFurnitureListDlg::kKind, 0, 1, 0);
        return 1;
    }
    case eCmd_SelChange: {
        if (IsRunning()) return SkipLine(u"OnCommand() eCmd_SelChange"), 1;
        if (m_bHidden) return 1;
        const uint32_t word = uint32_t(param);
        // The high word tells the combos apart and the low word is the chosen row: 0x00000001
        // means level 2, and 0x00010002 means kind 2.
        const int32_t subId = int32_t(word >> 16), index = int32_t(word & 0xFFFF);
        // Cleared before the level or kind changes, because both updates redraw the list and would
        // show the old index as pressed among the new recipes.
        ClearFormula();
        if (subId == 0)
            UpdateFurnitureLev(index + 1);
        else
            UpdateFurnitureType(index);
        UpdateBtnFormulaList();
        UpdatePicMaterial();
        UpdatePicProduct();
        UpdateRenderString();
        UpdateBtnState();
        OnDirtyNotify();
        return 1;
    }
    // Has no IsRunning test of its own; SendManufactBDL makes it and ignores an event that comes
    // after the bar was hidden.
    case KTimeBar::kTimeUpEvent: SendManufactBDL(); return 1;
    case kFormulaEvent:
        if (IsRunning()) return SkipLine(u"OnCommand() eCmd_ItemManufact"), 1;
        if (!m_bHidden) ChooseFormulaBtn(int32_t(param));
        return 1;
    default: break;
    }
    return int(sub);
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::OnCommand")
}

// ---- tips and drawing ----

int KOrvanFurnitureManufactDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // One tip object serves all queries, so the text of the last one has to go first. The caller
    // receives a pointer to it through data, and the dialog stays the owner.
    m_pTip->Clear();
    if (index >= 0 && index < kSlots) {
        KItemPicture* slot = m_apMaterial[index];
        if (!slot || !slot->IsVisible()) return 1;
        const SFurnitureManufactData* formula = CurrentFormula();
        // Needed apart from the item id, because the piece slot has item id 0 and would otherwise
        // end in the branch that offers no tip.
        const bool pieceSlot = formula && TakesPiece(*formula) && index == int32_t(formula->nOptionCount);
        if (slot->m_dwItemId != 0 && !pieceSlot) {
            if (m_pTip->GenerateItemTipData(slot->m_dwItemId) != 0) return 1;
        } else if (pieceSlot) {
            const SFurnitureData* chosen = m_nChosenSlot != -1 ? FW::Row(m_wChosenFurnitureID) : nullptr;
            // Finds the piece again by kind and list index, since no pointer to it was kept. When
            // none is chosen or the lookup finds nothing, the two hint lines appear instead.
            const SFurnitureInfo* piece = chosen ? FW::Piece(chosen->byKind, m_nChosenListIndex) : nullptr;
            if (piece) {
                m_pTip->GenerateFurnitureTipData(piece);
            } else {
                m_pTip->AddNewLineTipString(FW::Text(18459), FW::kWhite, 0, 0);
                m_pTip->AddNewLineTipString(FW::Text(18460), kGreen, 0, 0);
            }
        } else {
            return 1;
        }
    } else if (index == kProductTip || index == kSecondProductTip) {
        const SFurnitureData* row = FW::Row(m_unMainProductID);
        if (!row) return 1;
        m_pTip->GenerateFurnitureTipData(row);
    } else {
        return 1;
    }
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::QueryTipData")
}

void KOrvanFurnitureManufactDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // RenderWindow draws this caption itself instead of using a child label, so it is reported
    // here, likewise just while a recipe is selected.
    if (m_nSelectFormula >= 0) out.PushBack(m_strProductCaption);
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::GetDrawnTexts")
}

void KOrvanFurnitureManufactDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    FW::RenderCached(*this, origin, mode, [&](KRenderInterface* renderer, const KColor& white) {
        if (m_nSelectFormula < 0 || !m_pProduct) return;
        // Placed 2 left of and 2 above the product icon, so the frame follows when the icon is
        // moved.
        if (m_pProductFrame)
            DrawWindowPictureAt(*m_pProductFrame, float(m_pProduct->m_nX - 2), float(m_pProduct->m_nY - 2), white);
        if (m_strProductCaption.IsEmpty()) return;
        const float width = renderer->CalcTextWidth(m_strProductCaption.c_str(), 14, 0);
        // Centres the caption on the icon's x + 16: a text 40 wide starts at x - 4.
        renderer->DrawText(m_pProduct->m_nX + 16 - int32_t(width / 2.0f), m_pProduct->m_nY + 37,
                           m_strProductCaption.c_str(), &white, 0, 1, 14);
    });
    K_GUARD_END(u"KOrvanFurnitureManufactDlg::RenderWindow")
}
