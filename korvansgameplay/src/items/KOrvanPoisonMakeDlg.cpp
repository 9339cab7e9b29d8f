// The poison making window (items/KOrvanPoisonMakeDlg.h): the formula
// list of one poison type, the materials against the backpack, the process
// times and the automatic run of one 42/12 per attempt.
#include "items/KOrvanPoisonMakeDlg.h"

#include <algorithm>

#include "KOrvanItemManufactDlgShared.h"
#include "audio/SystemSoundManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/CraftingMessages.h"
#include "files/KSystemConfig.h"
#include "items/ItemOperationCycle.h"
#include "items/PoisonManufactureManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

// Runs a series of poison making attempts for a chosen formula, one server request per attempt.
// Opening the window fills the formula list and chooses the first row; ChooseFormulaBtn then works
// out from the backpack how many attempts are possible and refreshes the pictures, texts and
// buttons. OnAgree starts the time bar, its end reaches OnCommand, which sends the request, and
// ExecuteAutoProcess either starts the next attempt or ends the run. The visible time bar marks a
// run in progress, and m_nProcessTimes is both the number the player sets and the count of
// attempts left.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPoisonMakeDlg, KDialogBase, 0)

void KOrvanPoisonMakeDlg::class_PropertiesSetup() {}

namespace PoisonDlg {

constexpr int32_t kLogCategory = 13;
constexpr int32_t kMaterialY = 98;

// Looks up a formula by level first and type second, the reverse of CheckReqItem's order. Levels
// start at 1, while m_nFormula and the list rows start at 0, so callers pass row + 1. Null means
// no manager or no such formula.
const SPoisonManufactData* Formula(int32_t level, int32_t type) {
    const SPoisonManufactData* out = nullptr;
    if (!CPoisonManufactureManager::Exists() ||
        CPoisonManufactureManager::Instance()->GetPosionManuFactureData(level, type, out) != 0)
        return nullptr;
    return out;
}

// A child's picture drawn into the cache being built at (x, y) of the
// window, its own place left aside; nothing without a picture.
void Stamp(const KWindowBase* picture, int32_t x, int32_t y, const KColor& white) {
    if (!picture || !picture->m_pSpellTile) return;
    picture->m_pSpellTile->DrawSpellTile(float(x), float(y), float(picture->m_nWidth), float(picture->m_nHeight), 1.0f,
                                         1.0f, 0, white, 1, -1, 1);
}

// Accepts null, so callers can run through the buttons without asking whether the layout had them.
void State(KButtonBase* button, int32_t state) {
    if (button) button->ForceButtonState(state);
}

KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

}  // namespace PoisonDlg

KOrvanPoisonMakeDlg::KOrvanPoisonMakeDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defaulted here because deleting the tip through unique_ptr needs its complete type.
KOrvanPoisonMakeDlg::~KOrvanPoisonMakeDlg() noexcept = default;

// Binds the controls by child position; a missing child or one of another type becomes null and is
// skipped later. The three calls at the end need these pointers, so they come after the lookup.
void KOrvanPoisonMakeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pButton0 = dynamic_cast<KButtonBase*>(child(0));
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(1));
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    m_pCombo = dynamic_cast<KComboBox*>(child(3));
    for (int32_t k = 0; k < kFormulaRows; ++k) {
        m_apFormula[k] = dynamic_cast<KButtonBase*>(child(4 + k));
        if (m_apFormula[k]) {
            // OnCommand reads the event from the low 16 bits of the command and the row from the
            // high 16, so each button carries its own row as the sub command.
            m_apFormula[k]->m_wCommand = uint16_t(kFormulaEvent);
            m_apFormula[k]->m_wSubCommand = uint16_t(k);
        }
    }
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(16));
    for (int32_t k = 0; k < kMaterials; ++k) {
        m_apMaterial[k] = dynamic_cast<KItemPicture*>(child(17 + k));
        // The index comes back in QueryTipData, which uses it to find the material under the
        // pointer.
        if (m_apMaterial[k]) m_apMaterial[k]->SetItemIndex(k);
        m_apConnector[k] = dynamic_cast<KPictureBase*>(child(22 + k));
    }
    m_pProductConnector = child(27);
    m_pMainProduct = dynamic_cast<KItemPicture*>(child(32));
    m_pProductName = dynamic_cast<KItemPicture*>(child(33));
    m_pDescription = dynamic_cast<KRichEditorBase*>(child(34));
    m_pPlusButton = dynamic_cast<KButtonBase*>(child(39));
    m_pMinusButton = dynamic_cast<KButtonBase*>(child(40));
    m_pMaxButton = dynamic_cast<KButtonBase*>(child(41));
    m_pTimeBar = dynamic_cast<KTimeBar*>(child(42));
    m_pPicture43 = child(43);
    m_pFrame = child(44);
    // The last child used is the frame at 44, hence 45. A shorter layout is logged and the window
    // carries on without the missing controls.
    if (n < 45)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, PoisonDlg::kLogCategory,
                                            u"KOrvanPoisonMakeDlg::InitWindow() %d of 45 children\n", n);
    if (m_pAgreeButton) m_pAgreeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    if (m_pPlusButton)
        m_pPlusButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnProcessTimesPlusCallBack(); };
    if (m_pMinusButton)
        m_pMinusButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnProcessTimesMinusCallBack(); };
    if (m_pMaxButton)
        m_pMaxButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnProcessTimesMaxCallBack(); };
    UpdateFixRenderString();
    ClearAllData();
    InitAllElememt();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::InitWindow")
}

void KOrvanPoisonMakeDlg::InitAllElememt() {
    K_GUARD_BEGIN
    if (m_pSpellTile)
        if (SCutPicData* cut = m_pSpellTile->AccessCutPic()) cut->m_strPicName = KBasicString(u"NMANUFACT.MNF001");
    // The time bar has one way of drawing here: its mode needs no setting.
    if (m_pScrollBar) {
        m_pScrollBar->SetSize(m_pScrollBar->m_nWidth, 251);
        m_pScrollBar->SetViewRange(kFormulaRows);
    }
    if (m_pProductName) m_pProductName->MoveToY(374, 0);
    if (m_pDescription) m_pDescription->MoveToY(372, 0);
    const int32_t n = m_vecChild.Count();
    for (int32_t k : {35, 36})
        if (k < n && m_vecChild[k]) m_vecChild[k]->ShowWindow(eShow_Hide, 0);
    // Child 43's picture and the frame are stamped into the cached picture
    // at their fixed places (RenderWindow); as children they would show a
    // second time at their layout places.
    if (m_pPicture43) m_pPicture43->ShowWindow(eShow_Hide, 0);
    if (m_pFrame) m_pFrame->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::InitAllElememt")
}

void KOrvanPoisonMakeDlg::Destroy() {
    K_GUARD_BEGIN
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::Destroy")
}

// There is no separate flag for a run: showing the bar starts the busy state and hiding it ends
// it. Code that changes the bar's visibility therefore also opens or closes the click handlers,
// and without a bar the window is never busy.
bool KOrvanPoisonMakeDlg::IsBusy() const {
    K_GUARD_BEGIN
    return m_pTimeBar && !m_pTimeBar->IsHidden();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::IsBusy")
}

// Loads texts that do not depend on the formula. The last two are the picture sets for m_pButton2,
// which OnAgree and EndRun switch between.
void KOrvanPoisonMakeDlg::UpdateFixRenderString() {
    K_GUARD_BEGIN
    m_strTimesLabel = ManufactDlg::Text(2335);
    m_strProductLabel = ManufactDlg::Text(2336);
    m_strMaterialLabel = ManufactDlg::Text(2337);
    m_strIdlePictures = ManufactDlg::Text(2333);
    m_strRunPictures = ManufactDlg::Text(2341);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdateFixRenderString")
}

void KOrvanPoisonMakeDlg::ClearAllData() {
    K_GUARD_BEGIN
    m_nFormula = -1;
    m_unMainProductID = 0;
    m_nProcessTimes = m_nProcessTimesMax = 0;
    // Hiding the bar also ends the busy state. The elapsed time is set back so that the next run
    // starts from zero.
    if (m_pTimeBar) {
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->SetElapsedTime(0.0f);
        m_pTimeBar->m_bRunning = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::ClearAllData")
}

int KOrvanPoisonMakeDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (backpack) {
            // Displayed only: the key focus stays with this window.
            backpack->ShowWindow(eShow_Display, 0);
            backpack->SetAttachDialog(1);
        }
        m_bStopRequest = 0;
        // Has to come before InitComboBoxStr, which ends by choosing row 0; the other way round
        // that choice would be lost at once.
        ClearAllData();
        InitComboBoxStr();
    } else {
        if (backpack) {
            backpack->ShowWindow(eShow_Hide, 0);
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
        // A run ends with the window: the player stands again and the bar
        // stops (answers to a hidden window are not looked at).
        if (IsBusy()) {
            // The pose is ended here because ExecuteAutoProcess, which does it after an attempt,
            // is not called on this path.
            ManufactDlg::Stand(KPlayerFace::MainPlayer().Get());
            m_bStopRequest = 0;
            m_nProcessTimes = 1;
            EndRun();
        }
    }
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnShowWindow")
    return result;
}

void KOrvanPoisonMakeDlg::OnCancel() {
    K_GUARD_BEGIN
    if (IsBusy()) {
        m_bStopRequest = 1;
        return;
    }
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(55);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnCancel")
}

void KOrvanPoisonMakeDlg::InitComboBoxStr() {
    K_GUARD_BEGIN
    if (m_pCombo) {
        m_pCombo->ClearAllString();
        // The combo box gets a single entry, the name of the level 1 formula of the current type,
        // or none if that formula is missing.
        if (const SPoisonManufactData* first = PoisonDlg::Formula(1, m_nPoisonType)) m_pCombo->AddString(first->strName);
        m_pCombo->SetCurSel(0, 1);
    }
    InitFormulaList(m_nPoisonType);
    // Comes last because the handler for a changed selection sets m_nFormula back to -1; chosen
    // earlier, the first formula could be lost again.
    ChooseFormulaBtn(0);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::InitComboBoxStr")
}

// Hides every row first and then shows those that have a formula. Level 1 goes to row 0; a level
// without a formula leaves its row hidden and the later ones do not move up.
void KOrvanPoisonMakeDlg::InitFormulaList(int32_t type) {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kFormulaRows; ++k) {
        KButtonBase* button = m_apFormula[k];
        if (!button) continue;
        if (k < kFormulaLevels) button->SetStaticText(KBasicString(), 0);
        button->ShowWindow(eShow_Hide, 0);
    }
    for (int32_t level = 1; level <= kFormulaLevels; ++level) {
        const SPoisonManufactData* formula = PoisonDlg::Formula(level, type);
        KButtonBase* button = m_apFormula[level - 1];
        if (!formula || !button) continue;
        if (auto* text = dynamic_cast<KTextButton*>(button)) {
            // Works on a copy of the caption and replaces only its two strings, so the button
            // keeps the rest of its text settings.
            SStaticText record = text->m_Caption;
            record.m_strText = record.m_strOriginal = formula->strProductName;
            text->SetTxt(record, 6, 6);
        } else {
            button->SetStaticText(formula->strProductName, 0);
        }
        button->ShowWindow(eShow_Show, 0);
    }
    K_GUARD_END(u"KOrvanPoisonMakeDlg::InitFormulaList")
}

// Works out how many attempts the backpack allows. It returns -1 if the formula is unknown or a
// material is short, otherwise 0 with the count in times. With no material to count, it returns 0
// but times stays -1, which ProcessTimes turns into 0.
int32_t KOrvanPoisonMakeDlg::CheckReqItem(int32_t type, int32_t level, int32_t& times) const {
    K_GUARD_BEGIN
    times = -1;
    const SPoisonManufactData* formula = PoisonDlg::Formula(level, type);
    if (!formula) return -1;
    int32_t least = -1;
    for (int32_t k = 0; k < formula->vecpPosionRequire.Count(); ++k) {
        const SPoisonRequireItem& need = formula->vecpPosionRequire[k];
        if (need.nCount < 1) {
            // A count below one would divide by it; the material is left out.
            CLogManager::Instance()->LogMessage(LOG_NOTICE, PoisonDlg::kLogCategory,
                                                u"KOrvanPoisonMakeDlg::CheckReqItem() type %d level %d: material %u needs %d, passed over\n",
                                                type, level, need.unItemID, need.nCount);
            continue;
        }
        const int32_t have = ManufactDlg::HeldCount(need.unItemID);
        // One short material rules out the whole formula, so the rest need no check. Past this
        // line the division below gives at least 1.
        if (have < need.nCount) return -1;
        const int32_t allow = have / need.nCount;
        // The scarcest material sets the limit: needing 2 and 3 with 7 and 6 held allows 3 and 2
        // attempts, so the result is 2. The starting -1 means that no material has been counted
        // yet.
        least = least < 0 ? allow : std::min(least, allow);
    }
    times = least;
    return 0;
    K_GUARD_END(u"KOrvanPoisonMakeDlg::CheckReqItem")
}

// Turns the result of CheckReqItem into the chosen and the largest number of attempts. A failed
// check or a count of 0 or less gives 0/0, 7 gives 1/7 and 99 gives 1/99; from 100 on the maximum
// is kMaxTimes.
void KOrvanPoisonMakeDlg::ProcessTimes(int32_t checked, int32_t times, int32_t& current, int32_t& maximum) {
    K_GUARD_BEGIN
    if (checked != 0 || times <= 0) {
        current = maximum = 0;
    } else if (times >= 100) {
        current = 1;
        maximum = kMaxTimes;
    } else {
        current = 1;
        maximum = times;
    }
    K_GUARD_END(u"KOrvanPoisonMakeDlg::ProcessTimes")
}

// Makes a row the current formula and rebuilds all that depends on it, putting the attempts back
// to 1, or to 0 if none is possible. A row out of range changes nothing, so calling it with
// m_nFormula at -1 has no effect.
void KOrvanPoisonMakeDlg::ChooseFormulaBtn(int32_t row) {
    K_GUARD_BEGIN
    if (row < 0 || row >= kFormulaRows) return;
    m_nFormula = row;
    int32_t times = 0;
    const int32_t checked = CheckReqItem(m_nPoisonType, row + 1, times);
    ProcessTimes(checked, times, m_nProcessTimes, m_nProcessTimesMax);
    UpdateBtnFormulaList();
    UpdatePicMaterial();
    // Must run before UpdateRenderString, which takes the description from the product id set
    // here.
    UpdatePicProduct();
    UpdateRenderString();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::ChooseFormulaBtn")
}

void KOrvanPoisonMakeDlg::UpdateBtnFormulaList() {
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apFormula) PoisonDlg::State(button, 0);
    const int32_t shown = m_nFormula - m_nFirstRow;
    // The lower and upper tests guard the array index: with formula 2 and first row 5 the
    // difference is -3 and no button is marked.
    if (m_nFormula >= 0 && shown >= 0 && shown < kFormulaRows) PoisonDlg::State(m_apFormula[shown], 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdateBtnFormulaList")
}

// Hides all pictures and connectors first, so each early return leaves nothing of the previous
// formula on screen.
void KOrvanPoisonMakeDlg::UpdatePicMaterial() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kMaterials; ++k) {
        if (m_apMaterial[k]) m_apMaterial[k]->ShowWindow(eShow_Hide, 0);
        if (m_apConnector[k]) m_apConnector[k]->ShowWindow(eShow_Hide, 0);
    }
    if (m_pProductConnector) m_pProductConnector->ShowWindow(eShow_Hide, 0);
    const SPoisonManufactData* formula = m_nFormula >= 0 ? PoisonDlg::Formula(m_nFormula + 1, m_nPoisonType) : nullptr;
    if (!formula) return;
    const int32_t count = std::min(formula->vecpPosionRequire.Count(), kMaterials);
    if (count < 1) return;
    // The layout table has one row per number of materials: three materials use row 2. Only the
    // first kMaterials entries of a longer formula are shown.
    const ManufactDlg::SManufactPathRow& layout = ManufactDlg::kManufactPaths[count - 1];
    for (int32_t j = 0; j < count; ++j) {
        const SPoisonRequireItem& need = formula->vecpPosionRequire[j];
        const SITEMATTR* attr = ManufactDlg::Item(need.unItemID);
        // An unknown item ends the drawing here: materials already placed stay visible, but no
        // connector is shown.
        if (!attr) return;
        const int32_t have = ManufactDlg::HeldCount(need.unItemID);
        KItemPicture* picture = m_apMaterial[j];
        if (!picture) continue;
        // State 3 marks a material of which too little is held, 0 one that is sufficient.
        picture->SetShowIconState(have < need.nCount ? 3 : 0);
        picture->SetItemID(need.unItemID);
        // The held amount is capped at the need, so 12 held of 5 needed shows 5 of 5, and 2 held
        // shows 2 of 5. Clamping at 0 before the cast keeps a negative value from wrapping to a
        // large unsigned one.
        picture->SetItemPic(attr->strIconName, uint16_t(std::max(0, std::min(have, need.nCount))));
        picture->SetItemMax(uint16_t(std::max(0, need.nCount)));
        picture->ShowWindow(eShow_Show, 0);
        picture->MoveTo(layout.x[j], PoisonDlg::kMaterialY, 0);
    }
    // One material needs one connector, two or three need three, and more need five.
    const int32_t connectors = count == 1 ? 1 : count == 2 || count == 3 ? 3 : 5;
    for (int32_t k = 0; k < connectors; ++k) {
        KPictureBase* connector = m_apConnector[k];
        if (!connector) continue;
        connector->SetPic(KBasicString(layout.names[k]));
        connector->MoveTo(layout.px[k], ManufactDlg::kPathY, 0);
        connector->ShowWindow(eShow_Show, 0);
    }
    if (m_pProductConnector) m_pProductConnector->ShowWindow(eShow_Show, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdatePicMaterial")
}

// Clears m_unMainProductID before the lookups and sets it only when the item row is found. The
// description and the product's tip read this field, so 0 keeps both empty for an unknown product.
void KOrvanPoisonMakeDlg::UpdatePicMainProduct() {
    K_GUARD_BEGIN
    if (m_pMainProduct) m_pMainProduct->ShowWindow(eShow_Hide, 0);
    if (m_pProductName) m_pProductName->ShowWindow(eShow_Hide, 0);
    m_unMainProductID = 0;
    const SPoisonManufactData* formula = m_nFormula >= 0 ? PoisonDlg::Formula(m_nFormula + 1, m_nPoisonType) : nullptr;
    const SITEMATTR* attr = formula ? ManufactDlg::Item(formula->unProductItemID) : nullptr;
    if (!attr) return;
    if (m_pMainProduct) {
        m_pMainProduct->SetItemPic(attr->strIconName, 1);
        m_pMainProduct->SetItemID(formula->unProductItemID);
        m_pMainProduct->ShowWindow(eShow_Show, 0);
    }
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // English regions get a colon and a space, the others the full-width colon, which needs no
    // space after it.
    KBasicString line = ManufactDlg::Text(2334) + KBasicString(english ? u": " : u"\uFF1A") + formula->strProductName;
    if (m_pProductName) {
        m_pProductName->SetStaticText(line, 0);
        m_pProductName->SetItemPic(attr->strIconName, 1);
        m_pProductName->SetItemID(formula->unProductItemID);
        m_pProductName->ShowWindow(eShow_Show, 0);
    }
    m_unMainProductID = formula->unProductItemID;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdatePicMainProduct")
}

void KOrvanPoisonMakeDlg::UpdatePicProduct() {
    K_GUARD_BEGIN
    UpdatePicMainProduct();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdatePicProduct")
}

// Reads the times and the product id as they stand, so it has to be called after either changes.
// With no formula chosen the times text stays empty and RenderWindow draws nothing for it.
void KOrvanPoisonMakeDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    m_strCaption = ManufactDlg::Text(15954);
    SetStaticText(m_strCaption, 0);
    m_strTitle = ManufactDlg::Text(15959);
    if (m_pDescription) {
        m_pDescription->ClearData(1);
        if (const SITEMATTR* attr = ManufactDlg::Item(m_unMainProductID))
            m_pDescription->AddParagraph(attr->strItemHelp, KColor{255, 255, 255, 255}, 0, 1);
    }
    m_strTimesLabel = ManufactDlg::Text(2335);
    m_strTimes = KBasicString();
    if (m_nFormula >= 0) m_strTimes.sprintf(u"%d/%d", m_nProcessTimes, m_nProcessTimesMax);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdateRenderString")
}

// Puts the buttons in state 2 first and then frees those that apply: 1/7 frees plus and max, 7/7
// only minus, 0/0 none of the three. It takes no account of a run, so calling it between attempts
// would free the buttons OnAgree has disabled; ExecuteAutoProcess calls it only through the paths
// that end the run.
void KOrvanPoisonMakeDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pPlusButton, m_pMinusButton, m_pMaxButton}) PoisonDlg::State(button, 2);
    if (m_nProcessTimes < m_nProcessTimesMax) PoisonDlg::State(m_pPlusButton, 0);
    if (m_nProcessTimes > 1) PoisonDlg::State(m_pMinusButton, 0);
    if (m_nProcessTimesMax != 0 && m_nProcessTimesMax != m_nProcessTimes) PoisonDlg::State(m_pMaxButton, 0);
    PoisonDlg::State(m_pAgreeButton, 2);
    int32_t times = 0;
    // The materials are counted again here, so the agree button follows what the backpack holds
    // now and not the count from when the formula was chosen.
    if (m_nFormula >= 0 && CheckReqItem(m_nPoisonType, m_nFormula + 1, times) == 0) PoisonDlg::State(m_pAgreeButton, 0);
    PoisonDlg::State(m_pButton0, 0);
    PoisonDlg::State(m_pButton2, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::UpdateBtnState")
}

// Refused during a run, when m_nProcessTimes counts the attempts left and a click would change the
// length of the run. The minus and max handlers hold to the same rule.
void KOrvanPoisonMakeDlg::OnProcessTimesPlusCallBack() {
    K_GUARD_BEGIN
    if (IsHidden() || IsBusy()) return;
    if (m_nProcessTimes < m_nProcessTimesMax) ++m_nProcessTimes;
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnProcessTimesPlusCallBack")
}

void KOrvanPoisonMakeDlg::OnProcessTimesMinusCallBack() {
    K_GUARD_BEGIN
    if (IsHidden() || IsBusy()) return;
    // Stops at 1, and leaves 0 alone when nothing can be made.
    if (m_nProcessTimes >= 2) --m_nProcessTimes;
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnProcessTimesMinusCallBack")
}

void KOrvanPoisonMakeDlg::OnProcessTimesMaxCallBack() {
    K_GUARD_BEGIN
    if (IsHidden() || IsBusy()) return;
    m_nProcessTimes = m_nProcessTimesMax;
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnProcessTimesMaxCallBack")
}

// A hidden window takes no commands, so a time bar event arriving after closing sends no request.
int KOrvanPoisonMakeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t event = command & 0xFFFFu;
    const uint32_t word = command >> 16;
    switch (event) {
    case 3: return 1;
    case eCmd_SelChange:
        // The event counts as handled during a run, but the formula must not change, since
        // SendManufactBDL reads m_nFormula for each attempt.
        if (IsBusy()) return 1;
        InitFormulaList(m_nPoisonType);
        // A changed selection leaves no formula chosen; the updates below then clear the pictures
        // and disable the agree button until a row is clicked.
        m_nFormula = -1;
        UpdateBtnFormulaList();
        UpdatePicMaterial();
        UpdatePicProduct();
        UpdateRenderString();
        UpdateBtnState();
        return 1;
    // Each expiry of the bar sends one request. The bar is not started again here but in
    // ExecuteAutoProcess, so attempts do not overlap.
    case KTimeBar::kTimeUpEvent: SendManufactBDL(); return 1;
    case kFormulaEvent:
        if (!IsBusy()) ChooseFormulaBtn(int32_t(word));
        return 1;
    default: break;
    }
    (void)param;
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnCommand")
}

int KOrvanPoisonMakeDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar) return 1;
    const int32_t position = CItemOperationCycle::WheelLine(m_pScrollBar->GetPosition(), delta, m_pScrollBar->m_nRange);
    m_pScrollBar->SetPosition(position);
    // Passes the position returned by WheelLine straight on, so that the marked row follows the
    // wheel as it does the bar.
    OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnMouseWheel")
}

void KOrvanPoisonMakeDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nFirstRow = position;
    UpdateBtnFormulaList();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnScrollBarNotify")
}

void KOrvanPoisonMakeDlg::StartWorkPose() {
    K_GUARD_BEGIN
    ManufactDlg::WorkPose(KPlayerFace::MainPlayer().Get());
    K_GUARD_END(u"KOrvanPoisonMakeDlg::StartWorkPose")
}

// Starts the timer and shows the bar, which makes IsBusy true. Without a bar nothing happens, and
// no time-up event follows from it.
void KOrvanPoisonMakeDlg::ResetTimeBar() {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return;
    m_pTimeBar->StartTimer();
    m_pTimeBar->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::ResetTimeBar")
}

void KOrvanPoisonMakeDlg::OnAgree() {
    // The button's state is checked as well as the run, so a call that arrives while the agree
    // button is disabled starts nothing.
    K_GUARD_BEGIN
    if (IsHidden() || IsBusy() || (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2)) return;
    // m_pButton0 and m_pButton2 are left out and stay as they are during the run; m_pButton2 gets
    // its run pictures below.
    for (KButtonBase* button : {m_pPlusButton, m_pMinusButton, m_pMaxButton, m_pAgreeButton}) PoisonDlg::State(button, 2);
    ResetTimeBar();
    if (m_pButton2) RefreshButtonPicture(m_pButton2, m_strRunPictures, -1);
    StartWorkPose();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::OnAgree")
}

// Asks for one attempt of the chosen formula; the number of attempts is not sent, as the window
// does the repeating. Without a backpack window or a player it returns 0 and sends nothing.
int32_t KOrvanPoisonMakeDlg::SendManufactBDL() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!backpack || !main) return 0;
    backpack->ClearDragCount();
    SPoisonManufactureRequest request;
    request.byFirst = uint8_t(m_nPoisonType);
    // The row becomes a level again: row 0 is sent as 1.
    request.bySecond = uint8_t(m_nFormula + 1);
    request.qwObjectID = main.GetObjectId();
    ++m_nRequests;
    return main.C2SPoisonManufacture(&request);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::SendManufactBDL")
}

// Hides the bar, which ends the busy state, then frees the buttons and restores the idle pictures
// of m_pButton2. Callers set m_nProcessTimes beforehand because UpdateBtnState chooses the button
// states by it.
void KOrvanPoisonMakeDlg::EndRun() {
    K_GUARD_BEGIN
    if (m_pTimeBar) {
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        m_pTimeBar->SetElapsedTime(0.0f);
        m_pTimeBar->m_bRunning = 0;
    }
    UpdateBtnState();
    if (m_pButton2) RefreshButtonPicture(m_pButton2, m_strIdlePictures, -1);
    K_GUARD_END(u"KOrvanPoisonMakeDlg::EndRun")
}

// Closes one attempt and decides on the next. Set to 3, the count goes 3, 2, 1 and the run ends
// after the third attempt. An interrupt or a pending stop request ends it at once, whatever the
// count.
void KOrvanPoisonMakeDlg::ExecuteAutoProcess(int32_t bIsInterupt) {
    K_GUARD_BEGIN
    ManufactDlg::Stand(KPlayerFace::MainPlayer().Get());
    bool early = bIsInterupt != 0;
    if (m_bStopRequest) {
        // The request is used up here, or it would also end the next run after its first attempt.
        m_bStopRequest = 0;
        early = true;
    }
    if (!early) {
        if (m_nProcessTimes < 2) {
            // Counts the materials again, since the run may have used some up; the maximum was
            // left unchanged between the attempts.
            ChooseFormulaBtn(m_nFormula);
            EndRun();
            return;
        }
        --m_nProcessTimes;
        // Only the text is refreshed, so a run from 3/7 goes on to show 2/7 while the buttons stay
        // disabled.
        UpdateRenderString();
        ResetTimeBar();
        StartWorkPose();
        return;
    }
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->ClearDragCount();
    ChooseFormulaBtn(m_nFormula);
    // After an early end the times read 1, or 0 when nothing is left to make.
    m_nProcessTimes = m_nProcessTimesMax > 0 ? 1 : 0;
    // Needed again although ChooseFormulaBtn has already called it, as the times were set after
    // that call.
    UpdateRenderString();
    EndRun();
    K_GUARD_END(u"KOrvanPoisonMakeDlg::ExecuteAutoProcess")
}

// Into the cached picture, at the window's own coordinates and under the
// children: the window's back picture, the title, child 43's picture at
// its fixed place, the process-times line, the frame two pixels up and
// left of the main product and of each shown material, and the texts
// under the product and over the materials.
void KOrvanPoisonMakeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    // The drawing goes into a cached picture, which is why the methods that change what is shown
    // call OnDirtyNotify; a new drawn value needs the same.
    K_GUARD_BEGIN
    DialogCache::RenderCached(*this, origin, mode, [&](KRenderInterface* renderer, const KColor& white) {
        auto centred = [&](const KBasicString& text, int32_t x, int32_t y) {
            if (text.IsEmpty()) return;
            // Half the text's width is taken off the given x, so a 50 pixel text centred at 195
            // starts at 170.
            const float width = renderer->CalcTextWidth(text.c_str(), 14, 0);
            renderer->DrawText(x - int32_t(width / 2), y, text.c_str(), &white, 0, 1, 14);
        };
        centred(m_strTitle, 195, 45);
        PoisonDlg::Stamp(m_pPicture43, kPicture43X, kPicture43Y, white);
        if (!m_strTimesLabel.IsEmpty()) renderer->DrawText(31, 442, m_strTimesLabel.c_str(), &white, 0, 1, 14);
        centred(m_strTimes, 132, 442);
        if (m_nFormula >= 0 && m_pMainProduct) {
            PoisonDlg::Stamp(m_pFrame, m_pMainProduct->m_nX - 2, m_pMainProduct->m_nY - 2, white);
            centred(m_strProductLabel, m_pMainProduct->m_nX + 16, m_pMainProduct->m_nY + 37);
        }
        bool material = false;
        for (KItemPicture* picture : m_apMaterial)
            if (picture && !picture->IsHidden()) {
                PoisonDlg::Stamp(m_pFrame, picture->m_nX - 2, picture->m_nY - 2, white);
                material = true;
            }
        // The material heading is drawn once, and only if at least one material picture is
        // visible.
        if (material) centred(m_strMaterialLabel, 281, 81);
    });
    K_GUARD_END(u"KOrvanPoisonMakeDlg::RenderWindow")
}

// Finds the item for the hovered index: below kMaterials the material at that place, 5 or 8 the
// main product. Any other index leaves the id at 0, and the result is 1, no tip. On 0 the caller
// gets a pointer to the window's own tip object.
int KOrvanPoisonMakeDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                      int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    uint32_t itemId = 0;
    if (index >= 0 && index < kMaterials) {
        // Hiding a material picture does not clear its item id, so without this test a tip could
        // show a material of an earlier formula.
        if (!m_apMaterial[index] || m_apMaterial[index]->IsHidden()) return 1;
        itemId = m_apMaterial[index]->m_dwItemId;
    } else if (index == 5 || index == 8) {
        itemId = m_unMainProductID;
    }
    if (!itemId || m_pTip->GenerateItemTipData(itemId) != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanPoisonMakeDlg::QueryTipData")
}
