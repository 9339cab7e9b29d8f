// KOrvanItemManufactDlg (items/KOrvanItemManufactDlg.h): the window's
// children, combo, formula list, materials, products, lucky stone, texts,
// buttons, drag and drop, tips and drawing, on the steps of
// items/KOrvanManufactDlgBase.h. The run is in KOrvanItemManufactDlg_Run.cpp.
#include "items/KOrvanItemManufactDlg.h"

#include "KOrvanItemManufactDlgShared.h"
#include "audio/SystemSoundManager.h"
#include "base/OrvansDialogKinds_Crafting.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "crafting/ManufactRepeat.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "skills/PlayerSkillState.h"
#include "world/KNPCDescribe.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/ScrollWheelStep.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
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
#include "world/NPCManager.h"

// Drives the crafting window: a type and a life-skill flag select a formula table, the combo
// selects the level or talent, and a formula button selects the row. SetManufactInfo must come
// first, then UpdateLifeSkillFlag, then UpdateManufactUI, because each step reads what the one
// before stored. Type, flag, level and formula index together identify the current formula, which
// is looked up again whenever it is needed. The lucky stone is held as an item id and backpack
// index, set by drag and drop or by the automatic placement widget. While the time bar runs,
// commands and drops that would change the choice are turned away.
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemManufactDlg, KOrvanManufactDlgBase, 0)

const uint16_t KOrvanItemManufactDlg::kKind = eDialog_ItemManufactDlg;

void KOrvanItemManufactDlg::class_PropertiesSetup() {}

namespace MD = ManufactDlg;

namespace ManufactDlg {

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Id 0 means no item here and gives null without a lookup, so callers can pass a cleared id
// straight in.
const SITEMATTR* Item(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

KOrvanBackpackMainDlg* Backpack() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanItemManufactDlg::kBackpackKind)
               : nullptr;
}

// Finds the item by id and index together. Null covers a missing player, a missing main area and
// any result other than kFound.
CCompItemData* BackpackItemAt(uint32_t itemId, int32_t index) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CCompItemData* item = nullptr;
    if (!main || !main.GetItemAreaMain() ||
        main.GetItemAreaMain()->GetItemByIDIndex(itemId, index, item) != CItemAreaMain::kFound)
        return nullptr;
    return item;
}

// The total for the item id in the main area; without a player it is 0, which IsStuffEnough treats
// as a shortage.
int32_t HeldCount(uint32_t itemId) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.GetItemAreaMain()) return 0;
    return main.GetItemAreaMain()->GetTotalPushedByItemID(itemId);
}

// Diagnostics reach the message display just when debug output is on; otherwise a refused action
// passes silently.
void Debug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The lookup's result is not tested, but without a string manager the text comes back empty, so
// callers can use it directly.
KBasicString Text(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

// The class alone is not enough: the item's argument 1 must also be 2. Null is allowed and gives
// false.
bool IsLuckyStone(const SITEMATTR* attr) {
    return attr && attr->wClassify == KOrvanItemManufactDlg::kLuckyClass && attr->GetArgument(1) == 2;
}

}  // namespace ManufactDlg

namespace {

CItemManufactureManager* ManufactFormulas() {
    return CItemManufactureManager::Exists() ? CItemManufactureManager::Instance() : nullptr;
}

// The right and bottom edges are outside: a window at x 100 with width 32 covers 100 to 131.
// Touching windows therefore do not both claim the cursor.
bool ManufactCursorIn(const KWindowBase* window) {
    if (!window || !CInputManager::Exists()) return false;
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    const KPoint at = window->GetWindowPos();
    return cursor.x >= at.x && cursor.x < at.x + window->m_nWidth && cursor.y >= at.y &&
           cursor.y < at.y + window->m_nHeight;
}

using ManufactDlg::SManufactPathRow;
using ManufactDlg::kManufactPaths;
using ManufactDlg::kPathY;

// Flags 8 to 10 belong to type 1 and 17 to 21 to type 2; flags of both types share an icon. Null
// tells UpdateRenderString to keep the icon it has.
const char16_t* ManufactLifeSkillIcon(int32_t flag) {
    switch (flag) {
    case 8: case 17: return u"NMANUFACT.MNF005";
    case 9: case 18: case 19: case 20: return u"NMANUFACT.MNF006";
    case 10: case 21: return u"NMANUFACT.MNF007";
    default: return nullptr;
    }
}

// Groups the flags exactly as the icon table does and should change together with it. Any other
// flag, such as the cleared value 22, gives 6.
int32_t ManufactGuideKind(int32_t flag) {
    switch (flag) {
    case 8: case 17: return 6;
    case 9: case 18: case 19: case 20: return 7;
    case 10: case 21: return 8;
    default: return 6;
    }
}

}  // namespace

// The upper bound is 255 because the chosen level is stored in a byte: a switch value of 300 gives
// 255. A negative value gives 0, which leaves the level list empty.
int32_t KOrvanItemManufactDlg::MaxLifeSkillLev() {
    K_GUARD_BEGIN
    return std::clamp(CSysFunctionManager::SwitchValue(FO_MAXPLAYERLIFESKILLLEV), 0, 255);
    K_GUARD_END(u"KOrvanItemManufactDlg::MaxLifeSkillLev")
}

void KOrvanItemManufactDlg::Destroy() {
    K_GUARD_BEGIN
    for (SManufactFlowPath& path : m_aFlowPath) path = SManufactFlowPath{};
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanItemManufactDlg::Destroy")
}

// Children by position; the first missing one ends the binding.
void KOrvanItemManufactDlg::BindChildren() {
    K_GUARD_BEGIN
    if (!(m_pGuideButton = dynamic_cast<KButtonBase*>(ChildAt(0)))) return;
    // The item-mall guide: a click sends 58 with the guide kind (6; the
    // texts' refresh sets the kind of the life skill).
    m_pGuideButton->m_wCommand = uint16_t(kGuideCommand);
    m_pGuideButton->m_nParam = kGuideKind;
    if (!(m_pButton1 = dynamic_cast<KButtonBase*>(ChildAt(1)))) return;
    if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(ChildAt(2)))) return;
    if (!(m_pStopButton = dynamic_cast<KButtonBase*>(ChildAt(3)))) return;
    if (!(m_pCombo = dynamic_cast<KComboBox*>(ChildAt(4)))) return;
    // This call takes the children from 5 up to 38, since binding goes on at 39. Adding a child to
    // the layout shifts the fixed indices after it.
    if (!BindFormulaAndProductChildren(5)) return;
    if (!(m_pLuckyOverlay = dynamic_cast<KPictureBase*>(ChildAt(39)))) return;
    // Children 40 to 43 belong to this call; the next index used here is 44.
    if (!BindCountButtonsAndTimeBar(40)) return;
    if (!(m_pLifeSkillIcon = dynamic_cast<KPictureBase*>(ChildAt(44)))) return;
    // The icon, the slot frame and the lucky-stone overlay are stamped into
    // the cached picture at their fixed places (DrawTexts); as children they
    // would show a second time at their layout places.
    m_pLifeSkillIcon->ShowWindow(eShow_Hide, 0);
    if (m_pLuckyOverlay) m_pLuckyOverlay->ShowWindow(eShow_Hide, 0);
    if (!(m_pSlotFrame = dynamic_cast<KPictureBase*>(ChildAt(45)))) return;
    m_pSlotFrame->ShowWindow(eShow_Hide, 0);
    if (!(m_pTitleLabel = ChildAt(46))) return;
    if (!(m_pKindLabel = ChildAt(47))) return;
    // The widget is optional: it comes last and its absence ends nothing, so the code that uses
    // m_pAutoPut tests it first.
    m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(ChildAt(48));
    K_GUARD_END(u"KOrvanItemManufactDlg::BindChildren")
}

void KOrvanItemManufactDlg::PrepareChildren() {
    K_GUARD_BEGIN
    if (m_pGuideButton) m_pGuideButton->ShowWindow(eShow_Hide, 0);
    // With automatic placement the widget's own guide takes over: the
    // window's stays hidden and sends nothing.
    if (m_pGuideButton && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) m_pGuideButton->m_wCommand = 0;
    // With automatic placement the first three help-path pictures move down
    // to the widget's row (y 238), whether or not the layout holds the
    // widget; the fourth stays at its layout place.
    if (MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM))
        for (int32_t j = 0; j < 3; ++j)
            if (m_apHelpPath[j]) m_apHelpPath[j]->MoveToY(238, 0);
    if (m_pAutoPut) {
        if (MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            m_pAutoPut->SetGuideType(6);
        } else {
            m_pAutoPut->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
            m_pAutoPut->ShowWindow(eShow_Hide, 0);
        }
    }
    // The five flow-path layouts.
    for (int32_t k = 0; k < kMaterials; ++k) {
        SManufactFlowPath& path = m_aFlowPath[k];
        // Starting from an empty value keeps the pictures from being added twice if this method
        // runs again.
        path = SManufactFlowPath{};
        path.nCount = kManufactPaths[k].count;
        for (int32_t j = 0; j < path.nCount; ++j) path.anMaterialX[j] = kManufactPaths[k].x[j];
        // The row of picture names ends at the first null or after kMaterials entries, whichever
        // comes first.
        for (int32_t j = 0; j < kMaterials && kManufactPaths[k].names[j]; ++j)
            path.vecPath.push_back(SFlowPathPic{KBasicString(kManufactPaths[k].names[j]), kManufactPaths[k].px[j], kPathY});
    }
    K_GUARD_END(u"KOrvanItemManufactDlg::PrepareChildren")
}

// The layouts are stored by material count minus one: a formula with 3 materials uses entry 2. A
// count of 0 or above kMaterials gives null.
const KOrvanItemManufactDlg::SManufactFlowPath* KOrvanItemManufactDlg::FlowPath(int32_t count) const {
    K_GUARD_BEGIN
    return count >= 1 && count <= kMaterials ? &m_aFlowPath[count - 1] : nullptr;
    K_GUARD_END(u"KOrvanItemManufactDlg::FlowPath")
}

// ---- opening ----

void KOrvanItemManufactDlg::SetManufactInfo(int32_t eManufactType) {
    K_GUARD_BEGIN
    if (eManufactType < 1 || eManufactType > 3) {
        KBasicString line;
        line.sprintf(u"Debug：SetManufactInfo() eManufactType=%d", eManufactType);
        MD::Debug(line);
        return;
    }
    if (m_pSpellTile) {
        if (SCutPicData* cut = m_pSpellTile->AccessCutPic())
            cut->m_strPicName = KBasicString(eManufactType == 1 ? u"ENMIX.MANUFACT2" : u"ENMIX.MANUFACT1");
    }
    if (m_pTimeBar) m_pTimeBar->SetTimeMax(1.0f);
    // Type 1 shows one row less than the other types, and the scroll bar, the caption and the
    // product name are placed to match. The row count and the scroll bar's view range must stay
    // equal.
    m_nVisibleRows = eManufactType == 1 ? 11 : 12;
    if (m_pScrollBar) {
        m_pScrollBar->SetSize(m_pScrollBar->m_nWidth, eManufactType == 1 ? 222 : 251);
        m_pScrollBar->SetViewRange(m_nVisibleRows);
    }
    if (m_pMainCaption) m_pMainCaption->MoveToY(eManufactType == 1 ? 334 : 374, 0);
    if (m_pMainName) m_pMainName->MoveToY(eManufactType == 1 ? 335 : 372, 0);
    // Types 2 and 3 hide the by-product here. For type 1 the picture is left to
    // UpdatePicSubProduct, which shows it when the formula has one.
    if (eManufactType != 1) {
        MD::Show(m_pSubProduct, false);
        MD::Show(m_pSubName, false);
    }
    // The type is stored before the refreshes because UpdateAutoPutItem reads it. The help path is
    // hidden first, which makes that method clear and hide the widget until a formula is chosen.
    m_eManufactType = eManufactType;
    ShowHelpItemPath(0);
    UpdateAutoPutItem();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::SetManufactInfo")
}

// Accepts a flag that fits the type set before: 8 to 10 for type 1, 17 to 21 for type 2, any for
// type 3. A flag that does not fit changes nothing.
void KOrvanItemManufactDlg::UpdateLifeSkillFlag(int32_t eLifeSkillFlag) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (m_eManufactType == 1 && eLifeSkillFlag >= 8 && eLifeSkillFlag <= 10) {
        m_eLifeSkillFlag = eLifeSkillFlag;
        // The flag becomes an index from 0 to 2, so flag 9 asks for entry 1. The value 5 stands
        // for no learned product type and is also used when there is no player.
        m_eProductType = main ? main.GetLearnedProductType(eLifeSkillFlag - 8) : 5;
        if (m_eProductType == 5) return;
    } else if (m_eManufactType == 2 && eLifeSkillFlag >= 17 && eLifeSkillFlag <= 21) {
        m_eLifeSkillFlag = eLifeSkillFlag;
        // For type 2 the product type follows from the flag directly: 17 gives 0 and 21 gives 4.
        m_eProductType = eLifeSkillFlag - 17;
    } else if (m_eManufactType == 3) {
        m_eLifeSkillFlag = eLifeSkillFlag;
    } else {
        KBasicString line;
        line.sprintf(u"Debug：UpdateLifeSkillFlag() eLifeSkillFlag=%d", eLifeSkillFlag);
        MD::Debug(line);
        return;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateLifeSkillFlag")
}

void KOrvanItemManufactDlg::UpdateManufactUI() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The combo is filled before the level is chosen, because UpdateLifeSkillLev selects one of
    // its entries.
    UpdateCombo(1);
    if (m_eManufactType == 1 || m_eManufactType == 2) {
        // A player without a level in the skill (0) is refused by the level
        // choice with its diagnostic; the combo's first entry stays chosen.
        UpdateLifeSkillLev(main ? main.GetLifeSkillLev(m_eProductType) : 0);
    } else if (m_eManufactType == 3 && main && main.SkillAreaState()->m_vecTalentNamedValue.Count() > 0) {
        // For type 3 the 1 means the first talent in the list, not a level; with an empty list no
        // choice is made.
        UpdateLifeSkillLev(1);
    }
    RefreshFormulaViews(true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateManufactUI")
}

// ---- combo and levels ----

void KOrvanItemManufactDlg::UpdateCombo(int32_t selectFirst) {
    K_GUARD_BEGIN
    if (!m_pCombo) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    if (m_eManufactType == 1 || m_eManufactType == 2) {
        const int32_t learned = main.TransProductType2LearnedIndex(m_eProductType);
        if (learned < 0) return;
        KBasicString job;
        // The job name is fetched before the combo is cleared, so a failed lookup leaves the old
        // entries standing.
        if (!ManufactFormulas() || ManufactFormulas()->GetManufactLifeJobString(job, learned) != 0) return;
        m_pCombo->ClearAllString();
        m_pCombo->SetMaxShowList(MaxLifeSkillLev());
        const KBasicString lv = MD::Text(2391);
        // Entries are added from level 1 upward without gaps, so an entry's index is its level
        // minus one. UpdateLifeSkillLev and the selection command both count on this.
        for (int32_t level = 1; level <= MaxLifeSkillLev(); ++level) {
            KBasicString entry;
            entry.sprintf(u"%s %s%d", job.c_str(), lv.c_str(), level);
            m_pCombo->AddString(entry);
        }
    } else if (m_eManufactType == 3) {
        m_pCombo->ClearAllString();
        // As many rows as talents; the box itself holds an empty list to one row.
        m_pCombo->SetMaxShowList(main.SkillAreaState()->m_vecTalentNamedValue.Count());
        for (const SPlayerSkillAreaState::STalentNote* note : main.SkillAreaState()->m_vecTalentNamedValue)
            if (note) m_pCombo->AddString(note->strText);
    } else {
        return;
    }
    if (selectFirst) m_pCombo->SetCurSel(0, 1);
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateCombo")
}

// Chooses a level, or for type 3 a talent by its place in the list counted from 1. A refused value
// returns before anything is stored, so the earlier choice and scroll position remain.
void KOrvanItemManufactDlg::UpdateLifeSkillLev(int32_t level) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (m_eManufactType == 3) {
        if (!main) return;
        const KVector<SPlayerSkillAreaState::STalentNote*>& notes = main.SkillAreaState()->m_vecTalentNamedValue;
        if (level < 1 || level > notes.Count() || !notes[level - 1]) {
            RefuseLifeSkillLev(level);
            return;
        }
        // The talent is found again by its whole id; the formula tables and
        // the request carry its low byte as the formula level.
        m_wTalentID = uint16_t(notes[level - 1]->dwValue & 0xFFFF);
        m_byLifeJobLev = uint8_t(m_wTalentID & 0xFF);
    } else {
        if (!IsListedLevel(level, MaxLifeSkillLev())) {
            RefuseLifeSkillLev(level);
            return;
        }
        m_byLifeJobLev = uint8_t(level);
    }
    if (m_pCombo) m_pCombo->SetCurSel(level - 1, 0);
    // The -1 marks that no scroll position has been reported yet. If the bar's own notification
    // does not replace it, the test below calls the handler directly.
    m_nScrollOffset = -1;
    if (m_pScrollBar)
        m_pScrollBar->SetPosition(0);
    else
        OnScrollBarNotify(0);
    // A bar already at 0 reports no change; the list starts at the top.
    if (m_nScrollOffset < 0) OnScrollBarNotify(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateLifeSkillLev")
}

// Reports the refused value and nothing more; the caller has to return by itself.
void KOrvanItemManufactDlg::RefuseLifeSkillLev(int32_t level) {
    K_GUARD_BEGIN
    KBasicString line;
    line.sprintf(u"Debug：UpdateLifeSkillLev() nLifeSkillLev=%d", level);
    MD::Debug(line);
    K_GUARD_END(u"KOrvanItemManufactDlg::RefuseLifeSkillLev")
}

// ---- formulas ----

int32_t KOrvanItemManufactDlg::FormulaCount() const {
    K_GUARD_BEGIN
    if (m_eManufactType == 3) {
        // Returns -1 when the count cannot be found, which is kept apart from a real count of 0.
        const KPlayerFace main = KPlayerFace::MainPlayer();
        if (!main) return -1;
        // The note is found by its whole 16-bit id, not by the level byte, because two talents can
        // share their low byte.
        for (const SPlayerSkillAreaState::STalentNote* note : main.SkillAreaState()->m_vecTalentNamedValue)
            if (note && (note->dwValue & 0xFFFF) == m_wTalentID) return int32_t(note->dwValue >> 16);
        return -1;
    }
    return ManufactFormulas() ? ManufactFormulas()->GetManufactFormulaSize(m_byLifeJobLev, m_eLifeSkillFlag, m_eManufactType) : -1;
    K_GUARD_END(u"KOrvanItemManufactDlg::FormulaCount")
}

// Type and flag are first turned into the table's group number; a failure there or in the lookup
// gives null. The index counts within the whole formula list, not within the visible rows.
static const SItemManufactData* ManufactFormulaAt(int32_t type, int32_t flag, int32_t level, int32_t index) {
    int32_t group = 0;
    if (!ManufactFormulas() || CItemManufactureManager::TransLifeSkillType2DataType(group, type, flag) != 0) return nullptr;
    const SItemManufactData* formula = nullptr;
    if (ManufactFormulas()->GetManufactDataByIDIndex(level, group, type, index, formula) != 0) return nullptr;
    return formula;
}

// Nothing is cached, so a change of type, flag or level takes effect at the next call. A negative
// index means that no formula is chosen.
const SItemManufactData* KOrvanItemManufactDlg::CurrentFormula() const {
    K_GUARD_BEGIN
    if (m_nFormulaRealIndex < 0) return nullptr;
    return ManufactFormulaAt(m_eManufactType, m_eLifeSkillFlag, m_byLifeJobLev, m_nFormulaRealIndex);
    K_GUARD_END(u"KOrvanItemManufactDlg::CurrentFormula")
}

// True when the materials are held in the needed numbers and the skill level suffices. With 3
// needed and 2 held it is false, and a material without an item record also counts as missing.
bool KOrvanItemManufactDlg::IsStuffEnough(int32_t formulaIndex) const {
    K_GUARD_BEGIN
    if (formulaIndex < 0) return false;
    const SItemManufactData* formula = ManufactFormulaAt(m_eManufactType, m_eLifeSkillFlag, m_byLifeJobLev, formulaIndex);
    if (!formula) return false;
    for (int32_t j = 0; j < formula->nOptionCount && j < kMaterials; ++j) {
        if (!MD::Item(formula->zunMaterialID[j])) return false;
        if (MD::HeldCount(formula->zunMaterialID[j]) < formula->zwMaterialCount[j]) return false;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Type 3 works from talents, so the life-skill level is tested for types 1 and 2 alone.
    if ((m_eManufactType == 1 || m_eManufactType == 2) && (!main || main.GetLifeSkillLev(m_eProductType) < m_byLifeJobLev))
        return false;
    return true;
    K_GUARD_END(u"KOrvanItemManufactDlg::IsStuffEnough")
}

// Fills the visible buttons from the scroll offset on. The old buttons are hidden first, so an
// early return leaves an empty list and not stale rows.
void KOrvanItemManufactDlg::UpdateBtnFormulaList() {
    K_GUARD_BEGIN
    HideFormulaButtons();
    const int32_t count = FormulaCount();
    // A talent that is not found is passed over silently; for the other types the failure is
    // reported.
    if (count < 0) {
        if (m_eManufactType != 3) MD::Debug(KBasicString(u"Debug：UpdateBtnFormulaList() GetManufactFormulaSize"));
        return;
    }
    // An offset outside the list, which includes any offset when the count is 0, takes the scroll
    // range back to 0.
    if (m_nScrollOffset < 0 || m_nScrollOffset >= count) {
        if (m_pScrollBar) m_pScrollBar->SetRange(0);
        return;
    }
    // The smallest of three limits: with 15 formulas, offset 10 and 12 visible rows, 5 buttons are
    // filled.
    const int32_t shown = std::min({count - m_nScrollOffset, m_nVisibleRows, kFormulaButtons});
    for (int32_t j = 0; j < shown; ++j) {
        KButtonBase* button = m_apFormulaButton[j];
        const SItemManufactData* formula = ManufactFormulaAt(m_eManufactType, m_eLifeSkillFlag, m_byLifeJobLev, m_nScrollOffset + j);
        // The first formula without a product ends the list instead of leaving a gap, because a
        // button's place gives the formula index when it is pressed.
        if (!formula || formula->vecMainProduct.Count() == 0) break;
        const SITEMATTR* product = MD::Item(formula->vecMainProduct[0].unItemID);
        if (!product || !button) break;
        ShowFormulaButton(button, *product, IsStuffEnough(m_nScrollOffset + j), 4, 4);
    }
    FinishFormulaList(count, m_nVisibleRows, shown);
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateBtnFormulaList")
}

// Turns a pressed row into a formula index by adding the scroll offset: row 3 at offset 10 is
// formula 13. A negative offset counts as 0.
void KOrvanItemManufactDlg::ChooseFormulaBtn(int32_t shownIndex) {
    K_GUARD_BEGIN
    if (shownIndex < 0 || shownIndex >= m_nVisibleRows) return;
    const int32_t count = FormulaCount();
    // An index beyond the list changes nothing: the formula chosen before
    // stays chosen with its pictures, counts and buttons (storing the bad
    // index would send a formula the list does not offer on the next run).
    const int32_t chosen = shownIndex + std::max(0, m_nScrollOffset);
    if (count < 0 || chosen >= count) {
        KBasicString line;
        line.sprintf(u"Debug：ChooseFormulaBtn() m_nFormulaRealIndex=%d", chosen);
        MD::Debug(line);
        return;
    }
    // The index is stored before the run count is asked for, as that query and the refresh after
    // it both read it.
    m_nFormulaRealIndex = chosen;
    int32_t group = 0;
    CItemManufactureManager::TransLifeSkillType2DataType(group, m_eManufactType, m_eLifeSkillFlag);
    // Gives the possible number of runs for the chosen formula; -1 is passed on when there is no
    // formula manager.
    const int32_t n = ManufactFormulas() ? ManufactFormulas()->GetLifeSkillMaxExp(KPlayerFace::MainPlayer().Get(), m_eManufactType, group,
                                                                  m_byLifeJobLev, m_nFormulaRealIndex)
                                 : -1;
    ApplyChosenFormulaRuns(n);
    K_GUARD_END(u"KOrvanItemManufactDlg::ChooseFormulaBtn")
}

// ---- materials and products ----

void KOrvanItemManufactDlg::UpdatePicMaterial() {
    K_GUARD_BEGIN
    HideMaterials();
    const SItemManufactData* formula = CurrentFormula();
    // With no formula chosen the materials stay hidden, and the window is marked for redrawing so
    // that the old pictures disappear.
    if (!formula) {
        OnDirtyNotify();
        return;
    }
    // The count is held to kMaterials, which bounds the reads of the formula's arrays and the
    // choice of the layout.
    const int32_t materials = std::min(formula->nOptionCount, int32_t(kMaterials));
    const SManufactFlowPath* path = FlowPath(materials);
    if (!path) return;
    for (int32_t j = 0; j < materials; ++j) {
        const SITEMATTR* attr = MD::Item(formula->zunMaterialID[j]);
        if (!attr) {
            KBasicString line;
            line.sprintf(u"Debug：UpdatePicMaterial() unMaterialID=%d", int32_t(formula->zunMaterialID[j]));
            MD::Debug(line);
            return;
        }
        // The place comes from the layout for this number of materials, so the same material can
        // stand elsewhere in another formula.
        ShowMaterial(j, formula->zunMaterialID[j], *attr, formula->zwMaterialCount[j], path->anMaterialX[j],
                     path->nMaterialY);
    }
    for (size_t j = 0; j < path->vecPath.size() && j < size_t(kMaterials); ++j)
        ShowFlowPath(int32_t(j), path->vecPath[j].strName, path->vecPath[j].nX, path->vecPath[j].nY);
    MD::Show(m_pArrow, true);
    // A lucky stone belongs to type 2 alone. The help path must be shown before the widget is
    // refreshed, because UpdateAutoPutItem tests m_bHelpPathHidden.
    if (m_eManufactType == 2 && formula->vecMainProduct.Count() > 0 && MD::Item(formula->vecMainProduct[0].unItemID)) {
        ShowHelpItemPath(1);
        UpdateAutoPutItem();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdatePicMaterial")
}

// Gives the first main product; on false the caller's id is left untouched, so it needs a value
// beforehand.
bool KOrvanItemManufactDlg::FormulaMainProduct(uint32_t& id) const {
    K_GUARD_BEGIN
    const SItemManufactData* formula = CurrentFormula();
    if (!formula || formula->vecMainProduct.Count() == 0) return false;
    id = formula->vecMainProduct[0].unItemID;
    return true;
    K_GUARD_END(u"KOrvanItemManufactDlg::FormulaMainProduct")
}

void KOrvanItemManufactDlg::UpdatePicSubProduct() {
    K_GUARD_BEGIN
    // The picture is cleared and hidden, the name only emptied: whether the
    // name shows is the type's presentation (SetManufactInfo hides it for
    // types 2 and 3 and leaves it for type 1).
    if (m_pSubProduct) {
        m_pSubProduct->SetItemID(0);
        m_pSubProduct->ShowWindow(eShow_Hide, 0);
    }
    if (m_pSubName) m_pSubName->ClearData(1);
    // The id is cleared before the tests, so the returns below leave no by-product from an earlier
    // formula.
    m_unSubProductID = 0;
    const SItemManufactData* formula = CurrentFormula();
    if (!formula || formula->vecSubProduct.Count() == 0) return;
    const SITEMATTR* attr = MD::Item(formula->vecSubProduct[0].unItemID);
    if (!attr) return;
    // Picture and name are filled for type 1, while the id at the end is kept for the other types
    // as well.
    if (m_eManufactType == 1) {
        if (m_pSubProduct) {
            m_pSubProduct->SetItemPic(attr->strIconName, 1);
            m_pSubProduct->SetItemID(attr->unItemID);
            KBasicString caption;
            if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->GetUIStringbyID(6412, &caption);
            caption += attr->strItemName;
            m_pSubProduct->SetStaticText(caption, 0);
            m_pSubProduct->ShowWindow(eShow_Show, 0);
        }
        if (m_pSubName) m_pSubName->AddParagraph(attr->strItemName, KColor{255, 255, 255, 255}, 0, 1);
    }
    m_unSubProductID = attr->unItemID;
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdatePicSubProduct")
}

// ---- the lucky stone ----

void KOrvanItemManufactDlg::UpdatePicLuckyStone() {
    K_GUARD_BEGIN
    if (!m_pLuckyStone) return;
    // With automatic placement the widget handles the stone, so the window's own slot stays hidden
    // even when an id is held.
    if (MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM) || m_oLuckyStone.unItemID == 0) {
        HideLuckyStone();
    } else {
        const SITEMATTR* attr = MD::Item(m_oLuckyStone.unItemID);
        // The window holds an id and an index, not the item itself, so the item is looked up again
        // at each refresh. It may have left the backpack in the meantime.
        const CCompItemData* item = MD::BackpackItemAt(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex);
        if (!MD::IsLuckyStone(attr) || !item) {
            KBasicString line;
            line.sprintf(u"Debug：UpdatePicLuckyStone() unItemID=%d", int32_t(m_oLuckyStone.unItemID));
            MD::Debug(line);
            HideLuckyStone();
        } else {
            ShowLuckyStone(*attr, *item);
        }
    }
    // This comes after the stone was shown or hidden, because the guide button is decided by the
    // stone picture's visibility.
    UpdateTriggerTip();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdatePicLuckyStone")
}

void KOrvanItemManufactDlg::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (!m_pGuideButton || MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    // The guide button stands exactly where no lucky stone is shown; with the
    // guide turned off it stays in view but neither tips nor opens a guide.
    const bool stoneShown = m_pLuckyStone && m_pLuckyStone->IsVisible();
    m_pGuideButton->ShowWindow(stoneShown ? eShow_Hide : eShow_Show, 0);
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateTriggerTip")
}

// Kind 0 hides the path, and kind 1 shows pictures 1 and 3 with the stone moved to x 265. Kinds 2
// and 3 hide the pictures, change the middle one's image and put the stone at x 233. Other kinds
// just mark the window for redrawing.
void KOrvanItemManufactDlg::ShowHelpItemPath(int32_t kind) {
    K_GUARD_BEGIN
    if (kind == 0) {
        for (KPictureBase* picture : m_apHelpPath) MD::Show(picture, false);
        m_bHelpPathHidden = 1;
    } else if (kind == 1) {
        MD::Show(m_apHelpPath[3], true);
        if (m_apHelpPath[1]) {
            m_apHelpPath[1]->SetPic(KBasicString(u"NSKILL.SKI007"));
            m_apHelpPath[1]->ShowWindow(eShow_Show, 0);
        }
        MD::Show(m_apHelpPath[0], false);
        MD::Show(m_apHelpPath[2], false);
        // Kinds 0 and 1 set this flag while 2 and 3 leave it as it is. UpdateAutoPutItem and
        // DrawTexts read it to tell whether a stone can be placed.
        m_bHelpPathHidden = 0;
        if (m_pLuckyStone) m_pLuckyStone->MoveToX(265, 0);
    } else if (kind == 2 || kind == 3) {
        for (KPictureBase* picture : m_apHelpPath) MD::Show(picture, false);
        if (m_apHelpPath[1]) m_apHelpPath[1]->SetPic(KBasicString(kind == 2 ? u"NSKILL.SKI024" : u"NSKILL.SKI009"));
        if (m_pLuckyStone) m_pLuckyStone->MoveToX(233, 0);
        if (kind == 3 && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM))
            for (KPictureBase* picture : m_apHelpPath)
                if (picture) picture->MoveToY(238, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::ShowHelpItemPath")
}

// Brings the widget in line with the window. It does nothing while automatic placement is off, so
// the window's own stone slot is not affected.
void KOrvanItemManufactDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    if (!m_pAutoPut || !MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    // All three conditions are needed: type 2, a chosen formula and a visible help path. In any
    // other case the widget is emptied and hidden.
    if (m_eManufactType == 2 && m_nFormulaRealIndex >= 0 && !m_bHelpPathHidden) {
        m_pAutoPut->ShowWindow(eShow_Show, 0);
        m_pAutoPut->EnableCheckBox(1);
        // The list of candidates is renewed before anything is selected from it.
        m_pAutoPut->UpdateAutoFindItemList();
        KCheckBox* box = m_pAutoPut->m_pCheckBox;
        if (m_oLuckyStone.unItemID != 0) {
            m_pAutoPut->AutoPutSelectItemByItemID(&m_oLuckyStone.unItemID, 1);
            if (box) box->SetCheck(1);
            // The choice is read back from the widget after the selection, so that the window's id
            // and index agree with what the widget holds.
            m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex);
        } else if (!IsRunning() && !(box && box->GetCheck())) {
            // A ticked box keeps the player's choice.
            m_pAutoPut->AutoPutFirstItem();
        }
    } else {
        m_pAutoPut->ClearData();
        m_pAutoPut->ShowWindow(eShow_Hide, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateAutoPutItem")
}

// ---- texts and buttons ----

void KOrvanItemManufactDlg::UpdateFixRenderString() {
    K_GUARD_BEGIN
    m_strUnderProduct = MD::Text(2336);
    m_strMaterialHeading = MD::Text(2337);
    m_strStopIdle = MD::Text(2333);
    m_strStopRunning = MD::Text(2341);
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateFixRenderString")
}

// Renews the texts that depend on type, flag, product and run count, and hands them to the labels.
// The count text is drawn later by DrawTexts.
void KOrvanItemManufactDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (m_eManufactType == 3) {
        SetStaticText(MD::Text(15954), 0);
        m_strTitleLabel = MD::Text(15959);
    } else if (m_eManufactType == 1 || m_eManufactType == 2) {
        KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
        KBasicString npcName;
        // When the menu gives no name, the window keeps the caption it had.
        if (menu && menu->GetTalkNpcName(npcName) == 0) SetStaticText(npcName, 0);
        const int32_t function = CItemManufactureManager::TransLifeSkillFlag2NpcFunc(m_eLifeSkillFlag);
        // The title label: the string the talking NPC's section of the
        // function names with TITLETEXTID; none leaves it empty.
        m_strTitleLabel = KBasicString();
        KPawnBase* pawn = menu ? menu->GetTalkNpcPawn() : nullptr;
        auto* npc = dynamic_cast<KNPCBase*>(pawn);
        KBasicString section, value;
        // Function 112 stands for no NPC function, as it does in OnCancel. The two lookups report
        // success differently: GetNpcFuncString with 0, GetVarValue with 100.
        if (function != 112 && npc && npc->m_pNPCDescribe && CNPCManager::Exists() &&
            CNPCManager::Instance()->GetNpcFuncString(function, section) == 0 &&
            npc->m_pNPCDescribe->GetVarValue(section, KBasicString(u"TITLETEXTID"), value) == 100)
        {
            uint32_t id = 0;
            // Reads the leading digits, so "2391x" gives 2391 and a text without a leading digit
            // gives 0. The bound is tested before multiplying: at most 99999999 * 10 + 9 is
            // reached, which fits in 32 bits.
            for (const char16_t* c = value.c_str(); *c >= u'0' && *c <= u'9' && id < 100000000u; ++c) id = id * 10 + uint32_t(*c - u'0');
            if (id != 0) m_strTitleLabel = MD::Text(id);
        }
    }
    // A flag without an icon leaves both the stored name and the picture as they were.
    if (const char16_t* icon = ManufactLifeSkillIcon(m_eLifeSkillFlag)) {
        m_strIconName = KBasicString(icon);
        if (m_pLifeSkillIcon) m_pLifeSkillIcon->SetPic(m_strIconName);
    }
    if (m_pGuideButton && MD::SwitchOn(FO_ENABLEIBITEMGUIDEINFO)) m_pGuideButton->m_nParam = ManufactGuideKind(m_eLifeSkillFlag);
    if (m_pMainName) {
        m_pMainName->ClearData(1);
        if (const SITEMATTR* attr = MD::Item(m_unMainProductID))
            m_pMainName->AddParagraph(attr->strItemName, KColor{255, 255, 255, 255}, 0, 1);
    }
    m_strKindText = MD::Text(m_eManufactType == 1 ? 2340 : 2335);
    // Both labels write their texts in white, whatever colour the layout gave.
    const KColor white{255, 255, 255, 255};
    if (m_pTitleLabel) {
        m_pTitleLabel->SetStaticText(m_strTitleLabel, 0);
        m_pTitleLabel->SetStaticText(white, 0);
    }
    if (m_pKindLabel) {
        m_pKindLabel->SetStaticText(m_strKindText, 0);
        m_pKindLabel->SetStaticText(white, 0);
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A type 3 window with a chosen formula skips the level test and shows its count in any case,
    // for example "3/10".
    const bool levelled = m_eManufactType == 1 || m_eManufactType == 2 || m_nFormulaRealIndex < 0;
    // When the player's level is too low the count is left empty, because no run is possible.
    if (levelled && (!main || main.GetLifeSkillLev(m_eProductType) < m_byLifeJobLev))
        m_strCount = KBasicString();
    else
        m_strCount.sprintf(u"%d/%d", m_nProcessTimes, m_nProcessTimesMax);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateRenderString")
}

// Starts from the refusing state and opens the agree button as the last step, so a test that fails
// on the way needs no undoing.
void KOrvanItemManufactDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    if (m_pAgreeButton) RefreshButtonPicture(m_pAgreeButton, MD::Text(m_eManufactType == 1 ? 2368 : 2369), -1);
    // The count buttons get their usual state first; DisableCountButtons below may overrule it, so
    // the order matters.
    SetCountButtons();
    MD::SetButton(m_pAgreeButton, 2);
    if (m_nFormulaRealIndex >= 0 && ManufactFormulas()) {
        int32_t group = 0;
        CItemManufactureManager::TransLifeSkillType2DataType(group, m_eManufactType, m_eLifeSkillFlag);
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The two 2s are unrelated: here it is the check's answer that the materials suffice,
        // while above it is the button state set before the check.
        if (ManufactFormulas()->CheckManufactPay_Material(main.Get(), m_eManufactType, group, m_byLifeJobLev, m_nFormulaRealIndex) == 2) {
            // Materials alone are not enough for types 1 and 2. With too low a level the agree
            // button keeps state 2 and the count buttons are turned off as well.
            if ((m_eManufactType == 1 || m_eManufactType == 2) &&
                (!main || main.GetLifeSkillLev(m_eProductType) < m_byLifeJobLev)) {
                DisableCountButtons();
            } else {
                MD::SetButton(m_pAgreeButton, 0);
            }
        }
    }
    MD::SetButton(m_pStopButton, 0);
    MD::SetButton(m_pButton1, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::UpdateBtnState")
}

// ---- clearing ----

void KOrvanItemManufactDlg::ClearFlowPath() {
    K_GUARD_BEGIN
    ShowHelpItemPath(0);
    UpdateAutoPutItem();
    K_GUARD_END(u"KOrvanItemManufactDlg::ClearFlowPath")
}

// Resets members and no pictures, so the caller must refresh the view. An item id of 0 is enough
// to mean no stone; the index beside it then has no meaning.
void KOrvanItemManufactDlg::ClearFormula() {
    m_nFormulaRealIndex = -1;
    m_nProcessTimes = 0;
    m_nProcessTimesMax = 0;
    m_unMainProductID = 0;
    m_oLuckyStone.unItemID = 0;
}

void KOrvanItemManufactDlg::ClearAllData() {
    K_GUARD_BEGIN
    if (m_pAutoPut && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) m_pAutoPut->ClearData();
    // Type 4 and flag 22 lie outside the values the setters accept for types 1 to 3, so the window
    // matches no formula list until SetManufactInfo and UpdateLifeSkillFlag have run again.
    m_eManufactType = 4;
    m_eLifeSkillFlag = 22;
    m_byLifeJobLev = 1;
    m_wTalentID = 1;
    ClearChosenFormula();
    m_oLuckyStone = SLuckyStone{};
    StopTimeBar();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemManufactDlg::ClearAllData")
}

// ---- opening and closing ----

void KOrvanItemManufactDlg::AfterShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    // With automatic placement the backpack splits no stack while the
    // window is open.
    if (MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM))
        if (KOrvanBackpackMainDlg* backpack = MD::Backpack()) backpack->m_bCanCut = shown ? 0 : 1;
    if (shown) {
        // Both buttons are put at these places on each showing, whatever the layout gave them.
        if (m_pAgreeButton) m_pAgreeButton->MoveTo(213, 438, 0);
        if (m_pStopButton) m_pStopButton->MoveTo(305, 438, 0);
        UpdateAutoPutItem();
    } else {
        // The type must still be 3 at this point, so ClearAllData may not run before this on
        // closing, or the call would be skipped.
        if (m_eManufactType == 3 && CItemManager::Exists() && KPlayerFace::MainPlayer())
            CItemManager::Instance()->C2SBlockNonStateItem(KPlayerFace::MainPlayer().Get(), 0, 0);
    }
    K_GUARD_END(u"KOrvanItemManufactDlg::AfterShowWindow")
}

// The window closes only when InterruptOrCloseSound agrees; on false it stays open with its
// function view.
void KOrvanItemManufactDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!InterruptOrCloseSound()) return;
    // Taken before the window is hidden, so the later call does not depend on what hiding does to
    // m_eLifeSkillFlag.
    const int32_t function = CItemManufactureManager::TransLifeSkillFlag2NpcFunc(m_eLifeSkillFlag);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // Flags without an NPC function give 112 and have no view to switch back.
    if (function != 112 && KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().ToggleNpcFuncView(2, function, 0);
    K_GUARD_END(u"KOrvanItemManufactDlg::OnCancel")
}

// ---- input ----

int KOrvanItemManufactDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    // A command carries the event in its low 16 bits and a button or row number in the high 16:
    // 0x00030005 is event 5 with word 3.
    const uint32_t word = command >> 16;
    // A hidden window ignores these three events. The time bar's end is not among them and is
    // still handled.
    if ((event == 3 || event == 5 || event == kFormulaEvent) && IsHidden()) return 0;
    switch (event) {
    case eCmd_LClick:
        // The run count is fixed while the bar runs, so the three count buttons are answered
        // without effect; other clicks fall through to the base.
        if (word == kPlusButton || word == kMinusButton || word == kMaxButton) {
            if (IsRunning()) {
                MD::Debug(KBasicString(u"Debug：OnCommand() TimeBar SKIP!!"));
                return 1;
            }
            StepProcessTimes(word);
            return 1;
        }
        break;
    case 3: {
        // A double click on an item picture: the picture's sub id is the parameter.
        const bool luckyStone = int32_t(param) == kLuckyStoneSubId && !MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM);
        // Answered before the backpack is touched, so a stone in use cannot be taken out during a
        // run.
        if (IsRunning()) {
            if (luckyStone) MD::Debug(KBasicString(u"Debug：OnCommand() TimeBar SKIP!!"));
            return 1;
        }
        // A double click the window takes pauses the backpack's item-mall
        // guide, as in the other item windows.
        KOrvanBackpackMainDlg* backpack = MD::Backpack();
        if (backpack) backpack->EnableSeparateIBGuideTime();
        if (luckyStone) {
            // Gives back the one piece counted when the stone was put in. It must happen before
            // the id is cleared, as the id names the item to release.
            if (backpack && m_oLuckyStone.unItemID != 0)
                backpack->SetDragCount(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex, -1);
            m_oLuckyStone.unItemID = 0;
            UpdatePicLuckyStone();
        }
        return 1;
    }
    case eCmd_SelChange: {
        if (!m_pCombo) return 1;
        if (IsRunning()) {
            // During a run the combo is set back to the choice in force. For types 1 and 2 that is
            // the level minus one; for type 3 the level byte is no list place, so the talent is
            // searched by its id.
            int32_t entry = m_byLifeJobLev - 1;
            if (m_eManufactType == 3) {
                const KPlayerFace main = KPlayerFace::MainPlayer();
                const KVector<SPlayerSkillAreaState::STalentNote*>* notes =
                    main ? &main.SkillAreaState()->m_vecTalentNamedValue : nullptr;
                for (int32_t k = 0; notes && k < notes->Count(); ++k)
                    if ((*notes)[k] && ((*notes)[k]->dwValue & 0xFFFF) == m_wTalentID) entry = k;
            }
            m_pCombo->SetCurSel(entry, 0);
            return 1;
        }
        // The old formula index belongs to the old level's list, so it is dropped before the new
        // level is stored.
        ClearFormula();
        ClearFlowPath();
        // The low 16 bits are the entry counted from 0, so entry 4 chooses level 5, or the fifth
        // talent for type 3.
        UpdateLifeSkillLev(int32_t(uint32_t(param) & 0xFFFF) + 1);
        RefreshFormulaViews(false);
        OnDirtyNotify();
        return 1;
    }
    case 7:
        if (m_pAutoPut && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            // The window copies the widget's choice: a ticked box gives its item, an unticked one
            // clears the stone.
            if (m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck())
                m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex);
            else
                m_oLuckyStone = SLuckyStone{};
        }
        return 1;
    case KTimeBar::kTimeUpEvent:
        // The end of the time bar is what sends the request; until then nothing has been sent from
        // here.
        SendManufactBDL();
        return 1;
    case kFormulaEvent:
        if (IsRunning()) {
            MD::Debug(KBasicString(u"Debug：OnCommand() TimeBar SKIP!!"));
            return 1;
        }
        // A new formula starts without the earlier stone. Unticking the box matters, because
        // UpdateAutoPutItem places the first item only while the box is not ticked.
        if (m_pAutoPut && MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            m_pAutoPut->ClearData();
            m_pAutoPut->EnableCheckBox(1);
            if (m_pAutoPut->m_pCheckBox) m_pAutoPut->m_pCheckBox->SetCheck(0);
            m_oLuckyStone = SLuckyStone{};
        }
        ChooseFormulaBtn(int32_t(word));
        return 1;
    case kGuideCommand:
        // The guide opens just while the stone slot is empty and neither automatic placement nor
        // m_bGuideOff rules it out.
        if (!MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && !m_bGuideOff && m_oLuckyStone.unItemID == 0 &&
            CItemFunctionManager::Exists())
            CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return 1;
    default: break;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanItemManufactDlg::OnCommand")
}

// ---- drag and drop ----

namespace {

// What an item put into the window does; the drop and the backpack's use
// action share it.
void ManufactPutItem(KOrvanItemManufactDlg& dialog, uint32_t itemId, int32_t index) {
    const SITEMATTR* attr = MD::Item(itemId);
    const CCompItemData* item = MD::BackpackItemAt(itemId, index);
    if (!attr || !item) return;
    // The lock is tested before the item class, so it holds for lucky and kernel items alike.
    if (KOrvanManufactDlgBase::RefuseLockedItem(item)) return;
    if (attr->wClassify == KOrvanItemManufactDlg::kLuckyClass) {
        if (KOrvanManufactDlgBase::RefuseFalseLuckyStone(*attr)) return;
        // A lucky stone is taken by hand for type 2 alone, and not while the widget does the
        // placing.
        if (dialog.m_eManufactType != 2 || MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            MD::Debug(KBasicString(u"Debug：OnDrop() LuckyStone m_eManufactType"));
            return;
        }
        KOrvanBackpackMainDlg* backpack = MD::Backpack();
        if (!backpack) return;
        // The stone placed before gets its piece back before the new one is counted, so replacing
        // a stone leaves exactly one piece counted.
        if (dialog.m_oLuckyStone.unItemID != 0)
            backpack->SetDragCount(dialog.m_oLuckyStone.unItemID, dialog.m_oLuckyStone.byBackPackIndex, -1);
        // The index is kept in a byte, so it must lie between 0 and 255. The new stone's piece is
        // counted right after it is stored.
        dialog.m_oLuckyStone = KOrvanItemManufactDlg::SLuckyStone{uint8_t(index), itemId};
        backpack->SetDragCount(itemId, index, 1);
        dialog.UpdatePicLuckyStone();
        dialog.OnDirtyNotify();
        return;
    }
    if (attr->wClassify == KOrvanItemManufactDlg::kKernelClass) {
        if (dialog.m_eManufactType != 2) {
            MD::Debug(KBasicString(u"Debug：OnDrop() KernalStone m_eManufactType"));
            return;
        }
        // A kernel item is checked against the main product and answered with a message if it does
        // not fit. It is not stored, and no piece is counted for it.
        if (!CItemManager::Exists() || CItemManager::Instance()->CanAttachKernalStone(dialog.m_unMainProductID, itemId) == 0)
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(u"請放入適用該裝備的特性核");
        dialog.OnDirtyNotify();
    }
}

}  // namespace

// The backpack's use action comes in here and follows the same rules as a drop, including the
// refusal during a run.
void KOrvanItemManufactDlg::ItemManufactByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (IsRunning()) {
        MD::Debug(KBasicString(u"Debug：ItemManufactByItemDlg() TimeBar SKIP!!"));
        return;
    }
    ManufactPutItem(*this, slot.GetItemID(), backpackIndex);
    K_GUARD_END(u"KOrvanItemManufactDlg::ItemManufactByItemDlg")
}

// Returns 0 when the window is hidden or there is no data, and 1 otherwise, even if the item was
// not accepted.
int KOrvanItemManufactDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    if (IsRunning()) {
        MD::Debug(KBasicString(u"Debug：OnDrop() TimeBar SKIP!!"));
        return 1;
    }
    // Drags of another type or from another source are answered with 1 but change nothing.
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    // The low byte of the slot index is the backpack index, which matches the byte the stone is
    // stored in.
    ManufactPutItem(*this, data->m_dwItemId, data->m_wSlotIndex & 0xFF);
    return 1;
    K_GUARD_END(u"KOrvanItemManufactDlg::OnDrop")
}

// The lucky-stone slot is the one element an item can be dragged out of, and not during a run.
int KOrvanItemManufactDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || element != kLuckyStoneSubId) return 0;
    if (IsRunning()) {
        MD::Debug(KBasicString(u"Debug：AskDragData() TimeBar SKIP!!"));
        return 0;
    }
    return OfferLuckyStoneDrag(*data, m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex);
    K_GUARD_END(u"KOrvanItemManufactDlg::AskDragData")
}

// Takes the stone out after its drag. An id other than the held one is ignored, so an unrelated
// drag cannot clear the slot.
void KOrvanItemManufactDlg::ReleaseLuckyStone(const SDragData& data) {
    K_GUARD_BEGIN
    if (data.m_dwItemId != m_oLuckyStone.unItemID) return;
    if (KOrvanBackpackMainDlg* backpack = MD::Backpack())
        backpack->SetDragCount(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex, -1);
    // Cleared after the backpack call above, which still needs the id to give the piece back.
    m_oLuckyStone.unItemID = 0;
    UpdatePicLuckyStone();
    K_GUARD_END(u"KOrvanItemManufactDlg::ReleaseLuckyStone")
}
// Says whether a dragged backpack item may dock here and where; 0 means it may not. The dock
// pointer is optional.
int KOrvanItemManufactDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    if (IsRunning()) {
        MD::Debug(KBasicString(u"Debug：AskDragDock() TimeBar SKIP!!"));
        return 0;
    }
    const SITEMATTR* attr = MD::Item(data->m_dwItemId);
    if (!attr) return 0;
    // Items other than lucky stones dock at the window's corner wherever the cursor is. Whether
    // they are taken is decided later, in the drop.
    if (!MD::IsLuckyStone(attr)) {
        if (dock) *dock = GetWindowPos();
        return 1;
    }
    // A lucky stone docks at its own slot, and just while the cursor is over it in a type 2
    // window.
    if (m_eManufactType != 2 || !m_pLuckyStone || !ManufactCursorIn(m_pLuckyStone)) return 0;
    if (dock) *dock = m_pLuckyStone->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanItemManufactDlg::AskDragDock")
}

// ---- tips and drawing ----

bool KOrvanItemManufactDlg::OwnTip(KWindowBase* hovered, int32_t index, KFormattedTextData** data, int& answer) {
    K_GUARD_BEGIN
    if (index != -1 || !hovered || hovered != m_pGuideButton) return false;
    // True means that this method has dealt with the hover; the answer stays 1 for no tip unless a
    // guide text is found.
    answer = 1;
    SIBITEMGUIDEINFO* guide = nullptr;
    if (!MD::SwitchOn(FO_ENABLEIBITEMGUIDEINFO) || m_bGuideOff || !CItemFunctionManager::Exists() ||
        CItemFunctionManager::Instance()->GetIBItemGuideInfo(ManufactGuideKind(m_eLifeSkillFlag), guide) != 0 || !guide)
        return true;
    m_pTip->AddNewLineTipString(MD::Text(uint32_t(guide->nTextID)), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    // The caller receives a plain pointer while m_pTip keeps the tip, so it is not the caller's to
    // delete.
    if (data) *data = m_pTip.get();
    answer = 0;
    return true;
    K_GUARD_END(u"KOrvanItemManufactDlg::OwnTip")
}

int KOrvanItemManufactDlg::HeldLuckyStoneTip(KFormattedTextData** data) {
    K_GUARD_BEGIN
    return LuckyStoneTip(MD::BackpackItemAt(m_oLuckyStone.unItemID, m_oLuckyStone.byBackPackIndex),
                         m_oLuckyStone.byBackPackIndex, m_oLuckyStone.unItemID, data);
    K_GUARD_END(u"KOrvanItemManufactDlg::HeldLuckyStoneTip")
}
// The order of drawing matters: what is stamped later lies on top.
void KOrvanItemManufactDlg::DrawTexts(KRenderInterface& renderer, const KColor& white) {
    K_GUARD_BEGIN
    // At the window's own coordinates, under the children: the life-skill
    // icon at its fixed place, the count, the slot frames behind the
    // product, the lucky stone and each shown material, and the texts under
    // the product and over the materials.
    StampPicture(m_pLifeSkillIcon, kLifeSkillIconX, kLifeSkillIconY, white);
    DrawLine(renderer, white, m_strCount, 132, 442, true);
    // The frame starts 2 pixels left of and above the product picture: a product at (100, 200)
    // gets its frame at (98, 198). Without a chosen formula no frame is drawn.
    if (m_nFormulaRealIndex >= 0 && m_pMainProduct)
        StampPicture(m_pSlotFrame, m_pMainProduct->m_nX - 2, m_pMainProduct->m_nY - 2, white);
    // The same conditions under which UpdateAutoPutItem shows its widget, but with the switch off,
    // so the slot and the widget do not appear together.
    if (m_eManufactType == 2 && m_nFormulaRealIndex >= 0 && !m_bHelpPathHidden && !MD::SwitchOn(FO_ENABLEAUTOPUTIBITEM) &&
        m_pLuckyStone) {
        // The frame is stamped first and the overlay over it at the same place; swapped, the frame
        // would be on top.
        StampPicture(m_pSlotFrame, m_pLuckyStone->m_nX, m_pLuckyStone->m_nY, white);
        StampPicture(m_pLuckyOverlay, m_pLuckyStone->m_nX, m_pLuckyStone->m_nY, white);
    }
    // Hidden materials get no frame, so the number of frames follows the formula.
    for (const KItemPicture* material : m_apMaterial)
        if (material && material->IsVisible()) StampPicture(m_pSlotFrame, material->m_nX, material->m_nY, white);
    DrawProductTexts(renderer, white, m_strUnderProduct, m_strMaterialHeading);
    K_GUARD_END(u"KOrvanItemManufactDlg::DrawTexts")
}
