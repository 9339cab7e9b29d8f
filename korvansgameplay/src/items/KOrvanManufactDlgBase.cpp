// KOrvanManufactDlgBase (items/KOrvanManufactDlgBase.h): the children, the
// pictures, the formula rows, the count buttons, the tips and the cached
// drawing the two manufacture windows share.
#include "items/KOrvanManufactDlgBase.h"

#include "ui/DialogCacheDraw.h"
#include "KOrvanItemManufactDlgShared.h"
#include "audio/SystemSoundManager.h"
#include "core/KException.h"
#include "crafting/ManufactRepeat.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "ui/ScrollWheelStep.h"

// Holds what the two manufacture windows share: binding children by position, filling formula rows
// and pictures, stepping the repeat count, answering tips and drawing through a cache. The chosen
// formula lives in m_nFormulaRealIndex, an index into the whole list with -1 for no choice, and
// m_nScrollOffset turns it into a row on screen. A choice or a new count goes into these fields
// first, and RefreshFormulaViews or a narrower update then rebuilds the views from them. The time
// bar's visibility is the running state, which IsRunning reads for drops and for closing. The tip
// object is a single shared one, cleared at the start of each QueryTipData.
IMPLEMENT_KRUNTIME_CLASS(KOrvanManufactDlgBase, KDialogBase, 0)

void KOrvanManufactDlgBase::class_PropertiesSetup() {}

namespace MD = ManufactDlg;

namespace {

// Unpacks a colour written as 0xRRGGBBAA into KColor, whose first member is alpha. For example
// 0xC8C8C8FF gives alpha 255 from the low byte and 200 for red, green and blue from the upper
// three.
KColor ManufactRowColour(uint32_t rgba) {
    return KColor{uint8_t(rgba & 0xFF), uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8)};
}

}  // namespace

// The tip object is made here and kept for the dialog's life, so the tip methods use m_pTip
// without a null test.
KOrvanManufactDlgBase::KOrvanManufactDlgBase() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanManufactDlgBase::~KOrvanManufactDlgBase() = default;

// There is no separate running flag in the dialog. StartTimeBar shows the bar and StopTimeBar
// hides it, so code that shows or hides the bar in another way also changes what this answers. An
// unbound bar counts as not running.
bool KOrvanManufactDlgBase::IsRunning() const { K_GUARD_BEGIN return m_pTimeBar && m_pTimeBar->IsVisible();  K_GUARD_END(u"KOrvanManufactDlgBase::IsRunning") }

void KOrvanManufactDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindChildren();
    PrepareChildren();
    UpdateFixRenderString();
    ClearAllData();
    K_GUARD_END(u"KOrvanManufactDlgBase::InitWindow")
}

// The base class's answer is kept and returned at the end. Data is cleared on opening only;
// AfterShowWindow runs for both directions and, on opening, after the clearing, so what it sets up
// there is not wiped.
int KOrvanManufactDlgBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    AttachBackpack(shown);
    if (shown) ClearAllData();
    AfterShowWindow(shown);
    return result;
    K_GUARD_END(u"KOrvanManufactDlgBase::OnShowWindow")
}

// Rebuilds the views from the current choice and counts; it does not change the choice itself.
// Pass false when the lucky stone picture has to stay as it is, as ApplyChosenFormulaRuns does
// after a change that concerns only the counts.
void KOrvanManufactDlgBase::RefreshFormulaViews(bool withLuckyStone) {
    K_GUARD_BEGIN
    UpdateBtnFormulaList();
    UpdatePicMaterial();
    UpdatePicProduct();
    if (withLuckyStone) UpdatePicLuckyStone();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanManufactDlgBase::RefreshFormulaViews")
}

// Resets the data alone. The pictures and rows keep showing the old formula until one of the
// update methods runs, so a caller with the window open has to refresh afterwards.
void KOrvanManufactDlgBase::ClearChosenFormula() {
    m_nFormulaRealIndex = -1;
    m_unMainProductID = 0;
    m_unSubProductID = 0;
    m_nProcessTimes = 0;
    m_nProcessTimesMax = 0;
}

// ---- children ----

KWindowBase* KOrvanManufactDlgBase::ChildAt(int32_t position) const {
    // Positions count from 0 and must not be negative. One past the end gives null, which
    // dynamic_cast passes on as null, so the Bind methods treat a child that is absent and a child
    // of the wrong type alike.
    K_GUARD_BEGIN
    return position < m_vecChild.Count() ? m_vecChild[position] : nullptr;
    K_GUARD_END(u"KOrvanManufactDlgBase::ChildAt")
}

// Walks the child list in one fixed order starting at first: formula buttons, scroll bar,
// materials, flow paths, arrow, help pictures, main product, caption, main name, sub product, sub
// name, lucky stone. Inserting or moving a child in the layout shifts every position after it. The
// method stops with false at the first mismatch, and the pointers bound before that stay set.
bool KOrvanManufactDlgBase::BindFormulaAndProductChildren(int32_t first) {
    K_GUARD_BEGIN
    for (int32_t j = 0; j < kFormulaButtons; ++j) {
        if (!(m_apFormulaButton[j] = dynamic_cast<KButtonBase*>(ChildAt(first + j)))) return false;
        // The rows share one event and differ in the sub command, which is the row on screen and
        // not the index in the formula list. With a scroll offset of 4, row 2 stands for formula
        // 6.
        m_apFormulaButton[j]->m_wCommand = kFormulaEvent;
        m_apFormulaButton[j]->m_wSubCommand = uint16_t(j);
    }
    int32_t k = first + kFormulaButtons;
    if (!(m_pScrollBar = dynamic_cast<KScrollBarBase*>(ChildAt(k++)))) return false;
    for (int32_t j = 0; j < kMaterials; ++j) {
        if (!(m_apMaterial[j] = dynamic_cast<KItemPicture*>(ChildAt(k++)))) return false;
        // The item index set on each picture is the number ProductTip compares against. Materials
        // take 0 to kMaterials - 1, so the other sub ids have to lie outside that range.
        m_apMaterial[j]->SetItemIndex(j);
    }
    // The flow paths follow as a block after all the materials, not in pairs with them, although
    // both arrays use the same slot number.
    for (int32_t j = 0; j < kMaterials; ++j)
        if (!(m_apFlowPath[j] = dynamic_cast<KPictureBase*>(ChildAt(k++)))) return false;
    if (!(m_pArrow = dynamic_cast<KPictureBase*>(ChildAt(k++)))) return false;
    for (int32_t j = 0; j < kHelpPictures; ++j)
        if (!(m_apHelpPath[j] = dynamic_cast<KPictureBase*>(ChildAt(k++)))) return false;
    if (!(m_pMainProduct = dynamic_cast<KItemPicture*>(ChildAt(k++)))) return false;
    m_pMainProduct->SetItemIndex(kMainProductSubId);
    if (!(m_pMainCaption = dynamic_cast<KItemPicture*>(ChildAt(k++)))) return false;
    m_pMainCaption->SetItemIndex(kCaptionSubId);
    if (!(m_pMainName = dynamic_cast<KRichEditorBase*>(ChildAt(k++)))) return false;
    if (!(m_pSubProduct = dynamic_cast<KItemPicture*>(ChildAt(k++)))) return false;
    m_pSubProduct->SetItemIndex(kSubProductSubId);
    if (!(m_pSubName = dynamic_cast<KRichEditorBase*>(ChildAt(k++)))) return false;
    if (!(m_pLuckyStone = dynamic_cast<KItemPicture*>(ChildAt(k)))) return false;
    m_pLuckyStone->SetItemIndex(kLuckyStoneSubId);
    return true;
    K_GUARD_END(u"KOrvanManufactDlgBase::BindFormulaAndProductChildren")
}

// Expects four children in a row: plus, minus, max and the time bar. The sub commands are built as
// kPlusButton + j, so the minus and max constants must follow kPlusButton directly and in this
// order for StepProcessTimes to recognise them.
bool KOrvanManufactDlgBase::BindCountButtonsAndTimeBar(int32_t first) {
    K_GUARD_BEGIN
    KButtonBase** counts[3] = {&m_pPlusButton, &m_pMinusButton, &m_pMaxButton};
    for (int32_t j = 0; j < 3; ++j) {
        if (!(*counts[j] = dynamic_cast<KButtonBase*>(ChildAt(first + j)))) return false;
        (*counts[j])->m_wCommand = eCmd_LClick;
        (*counts[j])->m_wSubCommand = uint16_t(kPlusButton + j);
    }
    if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(ChildAt(first + 3)))) return false;
    // A visible bar means a run is going on, so it has to be hidden from the start; otherwise
    // IsRunning would be true before the first run.
    m_pTimeBar->ShowWindow(eShow_Hide, 0);
    return true;
    K_GUARD_END(u"KOrvanManufactDlgBase::BindCountButtonsAndTimeBar")
}

// ---- the run ----

void KOrvanManufactDlgBase::StartTimeBar() {
    // The elapsed time is set back to zero before the bar appears, so a second run does not first
    // show the end of the previous one. From the last call on, IsRunning answers true.
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    m_pTimeBar->StartTimer();
    m_pTimeBar->SetElapsedTime(0.0f);
    m_pTimeBar->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanManufactDlgBase::StartTimeBar")
}

// Hiding the bar is what ends the run for IsRunning; the bar's own flag is cleared as well.
// Calling this with no run going on does no harm to the dialog's state, as both steps just set the
// idle values again.
void KOrvanManufactDlgBase::StopTimeBar() {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    m_pTimeBar->ShowWindow(eShow_Hide, 0);
    m_pTimeBar->m_bRunning = 0;
    K_GUARD_END(u"KOrvanManufactDlgBase::StopTimeBar")
}

// Keeps the count between 1 and the maximum once it is at least 1. With 3 of 5, plus gives 4,
// minus gives 2 and max gives 5; at 5 plus does nothing, and at 1 minus does nothing. With a
// maximum of 0 the count stays 0 under all three buttons. The views are refreshed even when the
// number did not change.
void KOrvanManufactDlgBase::StepProcessTimes(uint32_t button) {
    K_GUARD_BEGIN
    if (button == kPlusButton && m_nProcessTimes < m_nProcessTimesMax) ++m_nProcessTimes;
    if (button == kMinusButton && m_nProcessTimes >= 2) --m_nProcessTimes;
    if (button == kMaxButton) m_nProcessTimes = m_nProcessTimesMax;
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanManufactDlgBase::StepProcessTimes")
}

// Each button's state is worked out from the count and its maximum together, so this has to run
// again after either of them changes.
void KOrvanManufactDlgBase::SetCountButtons() {
    K_GUARD_BEGIN
    const SManufactCountButtons counts = ManufactCountButtons(m_nProcessTimes, m_nProcessTimesMax);
    MD::SetButton(m_pPlusButton, counts.nPlus);
    MD::SetButton(m_pMinusButton, counts.nMinus);
    MD::SetButton(m_pMaxButton, counts.nMax);
    K_GUARD_END(u"KOrvanManufactDlgBase::SetCountButtons")
}

// Gives the three buttons state 2 whatever the counts are. The counts themselves are kept, and a
// later SetCountButtons restores the states that fit them.
void KOrvanManufactDlgBase::DisableCountButtons() {
    K_GUARD_BEGIN
    MD::SetButton(m_pPlusButton, 2);
    MD::SetButton(m_pMinusButton, 2);
    MD::SetButton(m_pMaxButton, 2);
    K_GUARD_END(u"KOrvanManufactDlgBase::DisableCountButtons")
}

// Turns the number of possible runs into the count and its maximum. Both are stored before the
// refresh, since the views are rebuilt from the fields and would otherwise show the previous
// numbers.
void KOrvanManufactDlgBase::ApplyChosenFormulaRuns(int32_t runs) {
    K_GUARD_BEGIN
    const SManufactRepeat repeat = ManufactRepeatFromRuns(runs);
    m_nProcessTimes = repeat.nTimes;
    m_nProcessTimesMax = repeat.nMax;
    RefreshFormulaViews(false);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactDlgBase::ApplyChosenFormulaRuns")
}

// ---- formula rows ----

void KOrvanManufactDlgBase::HideFormulaButtons() {
    // The pressed state is cleared together with the visibility because rows are reused: after
    // scrolling, the same button stands for another formula and must not keep the mark of the old
    // one. FinishFormulaList presses the right row again.
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apFormulaButton) {
        if (!button) continue;
        button->ShowWindow(eShow_Hide, 0);
        button->SetButtonDefaultState(0);
    }
    K_GUARD_END(u"KOrvanManufactDlgBase::HideFormulaButtons")
}

// The button must not be null. A text button takes alignment and a full caption, while any other
// button just gets the text and ignores hAlign and vAlign. enough picks the white or the grey row
// colour.
void KOrvanManufactDlgBase::ShowFormulaButton(KButtonBase* button, const SITEMATTR& product, bool enough,
                                              int32_t hAlign, int32_t vAlign) {
    K_GUARD_BEGIN
    const KColor colour = ManufactRowColour(enough ? kWhite : kGrey);
    auto* text = dynamic_cast<KTextButton*>(button);
    if (text) {
        // Works on a copy of the button's caption so that its other settings are carried over and
        // the text is all that changes.
        SStaticText caption = text->m_Caption;
        caption.m_strText = product.strItemName;
        text->SetTxt(caption, hAlign, vAlign);
    } else {
        button->SetStaticText(product.strItemName, 0);
    }
    button->ShowWindow(eShow_Show, 0);
    // After the caption: in English regions `SetTxt` keeps the button's own
    // caption colour, so the colour is set on its own.
    if (text) text->m_Caption.m_Color = colour;
    else button->SetStaticText(colour, 0);
    K_GUARD_END(u"KOrvanManufactDlgBase::ShowFormulaButton")
}

// Call it after the rows are filled. The scroll range is the number of formulas that do not fit:
// 12 formulas with a view of 8 give 4, and 5 formulas give max(0, -3), which is 0. rows must not
// exceed the number of formula buttons, as it bounds the array index below.
void KOrvanManufactDlgBase::FinishFormulaList(int32_t count, int32_t view, int32_t rows) {
    K_GUARD_BEGIN
    if (m_pScrollBar) m_pScrollBar->SetRange(std::max(0, count - view));
    // Turns the list index into a row. Formula 9 at offset 4 is row 5; at offset 10 it would be
    // row -1, so no row is pressed, yet the choice itself is kept and shows again when scrolled
    // back.
    const int32_t onScreen = m_nFormulaRealIndex - m_nScrollOffset;
    if (m_nFormulaRealIndex >= 0 && onScreen >= 0 && onScreen < rows && m_apFormulaButton[onScreen])
        m_apFormulaButton[onScreen]->SetButtonDefaultState(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactDlgBase::FinishFormulaList")
}

// ---- pictures ----

void KOrvanManufactDlgBase::HideMaterials() {
    // Hides the pictures without clearing their item ids. ProductTip and DrawProductTexts
    // therefore test visibility, which makes a hidden material give no tip and lets the heading
    // over the materials disappear with them.
    K_GUARD_BEGIN
    for (int32_t j = 0; j < kMaterials; ++j) {
        MD::Show(m_apMaterial[j], false);
        MD::Show(m_apFlowPath[j], false);
    }
    MD::Show(m_pArrow, false);
    K_GUARD_END(u"KOrvanManufactDlgBase::HideMaterials")
}

// slot must lie between 0 and kMaterials - 1. With 5 needed and 3 held the picture gets count 3 of
// 5 and icon state 3; with 7 held it gets 5 of 5 and icon state 0, as the count is capped at the
// need.
void KOrvanManufactDlgBase::ShowMaterial(int32_t slot, uint32_t materialId, const SITEMATTR& attr, int32_t need,
                                         int32_t x, int32_t y) {
    K_GUARD_BEGIN
    KItemPicture* picture = m_apMaterial[slot];
    if (!picture) return;
    const int32_t held = MD::HeldCount(materialId);
    picture->SetShowIconState(held < need ? 3 : 0);
    picture->SetItemID(attr.unItemID);
    // The cap is applied before the cast to 16 bits. A stock of 70000 cast directly would wrap to
    // 4464, while min with a need of 5 gives 5.
    picture->SetItemPic(attr.strIconName, uint16_t(std::min(held, need)));
    picture->SetItemMax(uint16_t(need));
    picture->MoveTo(x, y, 0);
    picture->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanManufactDlgBase::ShowMaterial")
}

void KOrvanManufactDlgBase::ShowFlowPath(int32_t slot, const KBasicString& name, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    KPictureBase* picture = m_apFlowPath[slot];
    if (!picture) return;
    picture->SetPic(name);
    picture->MoveTo(x, y, 0);
    picture->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanManufactDlgBase::ShowFlowPath")
}

void KOrvanManufactDlgBase::UpdatePicMainProduct() {
    // The pictures and the id are reset first, so each early return below leaves no product on
    // show and no stale id for the tip.
    K_GUARD_BEGIN
    MD::Show(m_pMainProduct, false);
    MD::Show(m_pMainCaption, false);
    m_unMainProductID = 0;
    uint32_t id = 0;
    // A false answer means there is no main product to show and ends quietly. An id without an
    // item row is a different case and is passed to OnUnknownItem.
    if (!FormulaMainProduct(id)) return;
    const SITEMATTR* attr = MD::Item(id);
    if (!attr) {
        OnUnknownItem(u"product", id);
        return;
    }
    ShowMainProduct(*attr);
    K_GUARD_END(u"KOrvanManufactDlgBase::UpdatePicMainProduct")
}

void KOrvanManufactDlgBase::UpdatePicProduct() {
    K_GUARD_BEGIN
    UpdatePicMainProduct();
    UpdatePicSubProduct();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanManufactDlgBase::UpdatePicProduct")
}

// Clears the id in the picture and the one in the dialog. ProductTip takes the sub product from
// m_unSubProductID, not from the picture, so hiding the picture alone would leave the old tip
// available.
void KOrvanManufactDlgBase::HideSubProduct() {
    K_GUARD_BEGIN
    if (m_pSubProduct) {
        m_pSubProduct->SetItemID(0);
        m_pSubProduct->ShowWindow(eShow_Hide, 0);
    }
    if (m_pSubName) {
        m_pSubName->ClearData(1);
        m_pSubName->ShowWindow(eShow_Hide, 0);
    }
    m_unSubProductID = 0;
    K_GUARD_END(u"KOrvanManufactDlgBase::HideSubProduct")
}

// Fills the picture and the caption from the same item row. The id is stored even if one of the
// two is not bound, since ProductTip answers for both of them from m_unMainProductID.
void KOrvanManufactDlgBase::ShowMainProduct(const SITEMATTR& attr) {
    K_GUARD_BEGIN
    if (m_pMainProduct) {
        m_pMainProduct->SetItemPic(attr.strIconName, 1);
        m_pMainProduct->SetItemID(attr.unItemID);
        m_pMainProduct->ShowWindow(eShow_Show, 0);
    }
    if (m_pMainCaption) {
        KBasicString caption = MD::Text(2334);
        // The separator is an ASCII colon with a space in English regions and the full-width
        // colon, which brings its own spacing, elsewhere.
        caption += KBasicString(KSystemConfig::IsEnglishRegionLoaded() ? u": " : u"：");
        caption += attr.strItemName;
        m_pMainCaption->SetStaticText(caption, 0);
        m_pMainCaption->SetItemPic(attr.strIconName, 1);
        m_pMainCaption->SetItemID(attr.unItemID);
        m_pMainCaption->ShowWindow(eShow_Show, 0);
    }
    m_unMainProductID = attr.unItemID;
    K_GUARD_END(u"KOrvanManufactDlgBase::ShowMainProduct")
}

// Needs a bound lucky stone picture, as does HideLuckyStone. Besides the icon it stores the item's
// merge id in m_wSourceIndex, so the picture refers to one particular item held and not just to a
// kind of item.
void KOrvanManufactDlgBase::ShowLuckyStone(const SITEMATTR& attr, const CCompItemData& item) {
    K_GUARD_BEGIN
    m_pLuckyStone->SetItemPic(attr.strIconName, 1);
    m_pLuckyStone->SetItemID(attr.unItemID);
    m_pLuckyStone->m_wSourceIndex = item.GetMergeID();
    m_pLuckyStone->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanManufactDlgBase::ShowLuckyStone")
}

void KOrvanManufactDlgBase::HideLuckyStone() {
    K_GUARD_BEGIN
    m_pLuckyStone->SetItemID(0);
    m_pLuckyStone->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanManufactDlgBase::HideLuckyStone")
}

// ---- tips and drags ----

int KOrvanManufactDlgBase::ProductTip(int32_t index, KFormattedTextData** data) {
    // Returns 0 with the tip in data, or 1 when there is nothing to show. Materials are looked up
    // in their pictures, the products in the two stored ids. The pointer handed out still belongs
    // to the dialog, and its content lasts only until the next query clears it.
    K_GUARD_BEGIN
    uint32_t id = 0;
    if (index >= 0 && index < kMaterials) {
        if (m_apMaterial[index] && m_apMaterial[index]->IsVisible()) id = m_apMaterial[index]->m_dwItemId;
    } else if (index == kMainProductSubId || index == kCaptionSubId) {
        id = m_unMainProductID;
    } else if (index == kSubProductSubId) {
        id = m_unSubProductID;
    }
    if (!MD::Item(id)) return 1;
    if (m_pTip->GenerateItemTipData(id) != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanManufactDlgBase::ProductTip")
}

// Builds the tip from the actual item, not only from its table row, so the owner, the area and the
// item go along as arguments. Without a main player the owner id keeps its default value.
int KOrvanManufactDlgBase::LuckyStoneTip(const CCompItemData* item, uint8_t areaIndex, uint32_t itemId,
                                         KFormattedTextData** data) {
    K_GUARD_BEGIN
    if (!item) return 1;
    SItemTipArgument arg;
    if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
    arg.byAreaIndex = areaIndex;
    arg.unTargetItemID = itemId;
    arg.pItem = item;
    if (m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanManufactDlgBase::LuckyStoneTip")
}

// True means the item was refused and the player has been told. Either dynamic flag, 4 or 5, is
// enough for that. A null item gives false, so a caller that goes on to use the item has to test
// for null itself.
bool KOrvanManufactDlgBase::RefuseLockedItem(const CCompItemData* item) {
    K_GUARD_BEGIN
    if (!item || (!CItemManager::GetPlayerItem_DynamicFlag(item, 4) && !CItemManager::GetPlayerItem_DynamicFlag(item, 5)))
        return false;
    MD::ShowMessage(18956);
    return true;
    K_GUARD_END(u"KOrvanManufactDlgBase::RefuseLockedItem")
}

// As in RefuseLockedItem, true means refused with the message already shown, and the caller should
// just stop.
bool KOrvanManufactDlgBase::RefuseFalseLuckyStone(const SITEMATTR& attr) {
    K_GUARD_BEGIN
    if (MD::IsLuckyStone(&attr)) return false;
    MD::ShowMessage(2344);
    return true;
    K_GUARD_END(u"KOrvanManufactDlgBase::RefuseFalseLuckyStone")
}

// Accepts 1 to most, both included. With most at 0 no level passes.
bool KOrvanManufactDlgBase::IsListedLevel(int32_t level, int32_t most) {
    K_GUARD_BEGIN
    if (level >= 1 && level <= most) return true;
    KBasicString line;
    line.sprintf(u"Debug：UpdateLifeSkillLev() byLifeJobLev=%d", level);
    MD::Debug(line);
    return false;
    K_GUARD_END(u"KOrvanManufactDlgBase::IsListedLevel")
}

// Returns 1 when a drag was prepared. Without an item row it returns 0 and leaves data untouched.
int KOrvanManufactDlgBase::OfferLuckyStoneDrag(SDragData& data, uint32_t itemId, uint16_t slot) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = MD::Item(itemId);
    if (!attr) return 0;
    data.m_wDragType = 1;
    data.m_wSourceKind = 19;
    data.m_dwItemId = itemId;
    data.m_wSlotIndex = slot;
    // OnDropped accepts only drags that carry this window as their source, so without this line a
    // stone dragged out would never be released.
    data.m_pSourceWindow = this;
    data.m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanManufactDlgBase::OfferLuckyStoneDrag")
}

// The right and bottom edges lie outside: a window at x 100 with width 300 covers 100 to 399, and
// 400 is already a drop beside it.
bool KOrvanManufactDlgBase::IsOverWindow(const KPoint& point) const {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    return point.x >= at.x && point.x < at.x + m_nWidth && point.y >= at.y && point.y < at.y + m_nHeight;
    K_GUARD_END(u"KOrvanManufactDlgBase::IsOverWindow")
}

// ---- opening and closing ----

void KOrvanManufactDlgBase::AttachBackpack(int32_t shown) {
    // Opens and closes the backpack together with this window. The attach flag is set after the
    // backpack is shown and taken back on closing, where the drag count is cleared too so that
    // none is left over for the next opening.
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = MD::Backpack();
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Show, kBackpackKind, 0);
        if (backpack) backpack->SetAttachDialog(1);
    } else {
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kBackpackKind, 0);
        if (backpack) {
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
    }
    K_GUARD_END(u"KOrvanManufactDlgBase::AttachBackpack")
}

// For use when the player wants to close. During a run the request goes to the run, through
// ExecuteAutoProcess, and false tells the caller not to close. True means no run was going on, the
// closing sound was asked for, and closing may go ahead.
bool KOrvanManufactDlgBase::InterruptOrCloseSound() {
    K_GUARD_BEGIN
    if (IsRunning()) {
        ExecuteAutoProcess(1);
        return false;
    }
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(55);
    return true;
    K_GUARD_END(u"KOrvanManufactDlgBase::InterruptOrCloseSound")
}

// ---- input and drawing ----

int KOrvanManufactDlgBase::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_pScrollBar) StepScrollBarByWheel(*m_pScrollBar, delta);
    return 1;
    K_GUARD_END(u"KOrvanManufactDlgBase::OnMouseWheel")
}

void KOrvanManufactDlgBase::OnScrollBarNotify(int32_t position) {
    // A negative position is taken as 0, so the offset can always be used to index the list. It is
    // stored even while no formulas are listed; only the refill is skipped then.
    K_GUARD_BEGIN
    m_nScrollOffset = std::max(0, position);
    if (ListsFormulas()) UpdateBtnFormulaList();
    K_GUARD_END(u"KOrvanManufactDlgBase::OnScrollBarNotify")
}

int KOrvanManufactDlgBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The tip object is shared by all tips of the dialog, so whatever the last query left in it
    // has to go before a new one is built.
    m_pTip->Clear();
    int answer = 1;
    // OwnTip comes first and can settle the query with its own answer, a refusal included. Only
    // when it returns false do the shared lucky stone and product tips get their turn.
    if (OwnTip(hovered, index, data, answer)) return answer;
    if (index == kLuckyStoneSubId) return HeldLuckyStoneTip(data);
    return ProductTip(index, data);
    K_GUARD_END(u"KOrvanManufactDlgBase::QueryTipData")
}

void KOrvanManufactDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    // Dragging the lucky stone out of the window removes it. Drags from other windows are ignored,
    // a drop inside the window leaves the stone in place, and during a run nothing is released, so
    // the stone cannot change under a running process.
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_pSourceWindow != this) return;
    if (IsRunning()) {
        MD::Debug(KBasicString(u"Debug：OnDropped() TimeBar SKIP!!"));
        return;
    }
    if (IsOverWindow(point)) return;
    ReleaseLuckyStone(*data);
    K_GUARD_END(u"KOrvanManufactDlgBase::OnDropped")
}

// When centred, x is the middle of the text: x 281 with a width of 50 starts at 256. Otherwise the
// width counts as 0 and x is the left edge. Measuring and drawing are given the same 14, which has
// to stay equal for the centring to hold.
void KOrvanManufactDlgBase::DrawLine(KRenderInterface& renderer, const KColor& white, const KBasicString& line,
                                     int32_t x, int32_t y, bool centred) {
    K_GUARD_BEGIN
    if (line.IsEmpty()) return;
    const float width = centred ? renderer.CalcTextWidth(line.c_str(), 14, 0) : 0.0f;
    renderer.DrawText(int32_t(float(x) - width / 2.0f), y, line.c_str(), &white, 0, 1, 14);
    K_GUARD_END(u"KOrvanManufactDlgBase::DrawLine")
}

// Draws a picture's tile at a place given by the caller, in the picture's own size, without moving
// the picture. One child can thus be drawn at several places.
void KOrvanManufactDlgBase::StampPicture(const KWindowBase* picture, int32_t x, int32_t y, const KColor& white) {
    K_GUARD_BEGIN
    if (!picture || !picture->m_pSpellTile) return;
    picture->m_pSpellTile->DrawSpellTile(float(x), float(y), float(picture->m_nWidth), float(picture->m_nHeight), 1.0f,
                                         1.0f, 0, white, 1, -1, 1);
    K_GUARD_END(u"KOrvanManufactDlgBase::StampPicture")
}

void KOrvanManufactDlgBase::DrawProductTexts(KRenderInterface& renderer, const KColor& white,
                                             const KBasicString& underProduct, const KBasicString& materialHeading) {
    K_GUARD_BEGIN
    if (m_nFormulaRealIndex >= 0 && m_pMainProduct && m_pMainProduct->IsVisible())
        DrawLine(renderer, white, underProduct, m_pMainProduct->m_nX + 16, m_pMainProduct->m_nY + 37, true);
    // The heading belongs to the materials, so one visible picture is enough to draw it, and it
    // goes away when HideMaterials has hidden them all.
    bool material = false;
    for (KItemPicture* picture : m_apMaterial) material = material || (picture && picture->IsVisible());
    if (material) DrawLine(renderer, white, materialHeading, 281, 98 - 17, true);
    K_GUARD_END(u"KOrvanManufactDlgBase::DrawProductTexts")
}

void KOrvanManufactDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // With a parent the dialog is drawn directly by the base class and the cache is not used.
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // The background, the texts and the children are drawn into the cache only when it is not
    // valid. Between StartCache and EndCache there must be no early return, or the two calls would
    // no longer pair up.
    if (!m_bCacheValid) {
        StartCache();
        const uint8_t alpha = GetAlphaLevel(0);
        DrawOwnBackground(KColor{alpha, 255, 255, 255});
        const KColor white{alpha, 255, 255, 255};
        // Decides whether the texts go under or over the children. Exactly one of the two
        // DrawTexts calls below can run for a rebuild.
        const bool over = TextsOverChildren();
        if (renderer && !over) DrawTexts(*renderer, white);
        // The window's own position is taken off so that adding m_nX and m_nY, as for abs above,
        // gives back the plain origin: origin 0 and m_nX 200 pass -200, and -200 + 200 is 0.
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        if (renderer && over) DrawTexts(*renderer, white);
        EndCache();
    }
    // Tested again because the rebuild may have failed; then nothing is drawn this time. Otherwise
    // the cached picture is drawn at the window's place, with the children's own rendering on top
    // of it.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanManufactDlgBase::RenderWindow")
}
