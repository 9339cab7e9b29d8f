// KOrvanItemMergeDlgNew and its English-region form (items/
// KOrvanItemMergeDlg.h): the children by order, opening and closing, the
// scroll list, the icons, the texts and chance, drags, tips and drawing.
#include <algorithm>
#include <string>

#include "ItemMergeWindowSteps.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "items/KOrvanItemMergeDlg.h"
#include "crafting/NewItemMergeRules.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace MergeDlgNewTexts {

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// The result is an empty string when there is no string manager. Texts used as formats must
// therefore be tested before use, as UpdateRenderString does with its fallbacks.
KBasicString Text(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

CItemMergeManager* Merges() { return CItemMergeManager::Exists() ? CItemMergeManager::Instance() : nullptr; }

using ItemMergeWindowSteps::ClearIcon;
using ItemMergeWindowSteps::ShowItemIcon;

}  // namespace MergeDlgNewTexts

using MergeDlgNewTexts::SwitchOn;
using MergeDlgNewTexts::Text;

KOrvanItemMergeDlgNew::KOrvanItemMergeDlgNew() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here and not in the class, because unique_ptr needs the complete tip type to delete it,
// and this file includes that type's header.
KOrvanItemMergeDlgNew::~KOrvanItemMergeDlgNew() = default;

// ---- children by order ----

void KOrvanItemMergeDlgNew::InitWindow() {
    // Binds the children purely by their position, so the order of the statements below is the
    // order of the layout, and a child added or moved there has to be matched here. A missing
    // child, or one of the wrong type, ends only the binding; the setup after it still runs, which
    // is why the members are tested for null almost everywhere.
    K_GUARD_BEGIN
    KOrvanItemMergeVirClass::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Gives null past the last child instead of reading outside the list.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    const int32_t lines = Lines();
    int32_t k = 0;
    // Each child only when the layout has that many (a missing trailing
    // child leaves the rest unbound).
    [&] {
        if (!(m_pGuideButton = child(k++))) return;
        if (!(m_pKept1 = child(k++))) return;
        if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(child(k++)))) return;
        if (!(m_pKept3 = child(k++))) return;
        for (int32_t j = 0; j < lines; ++j) {
            if (!(m_apLine[j] = dynamic_cast<KTextButton*>(child(k++)))) return;
            // Ties the row to case 20 of OnCommand. The parameter is the row's number on screen,
            // to which OnCommand adds the first visible scroll.
            m_apLine[j]->m_wCommand = 20;
            m_apLine[j]->m_nParam = j;
        }
        if (!(m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(k++)))) return;
        // The range is the highest possible first row, not the number of scrolls. With 13 scrolls
        // and 6 rows it would be 7, which shows 7 to 12 on the last page.
        m_pScrollBar->SetRange(kScrollTypes - lines);
        for (int32_t j = 0; j < kMaterials; ++j) {
            if (!(m_apMaterialIcon[j] = dynamic_cast<KItemPicture*>(child(k++)))) return;
            // Materials are numbered from 0, and the equipment and stone icons get their sub ids
            // below. PlainTip, AskDragData and TakeOutSlot tell the slots apart by these numbers.
            m_apMaterialIcon[j]->SetItemIndex(j);
        }
        if (!(m_pEquipIcon = dynamic_cast<KItemPicture*>(child(k++)))) return;
        m_pEquipIcon->SetItemIndex(kEquipSubId);
        if (!(m_pStoneFrame = child(k++))) return;
        if (!(m_pStoneIcon = dynamic_cast<KItemPicture*>(child(k++)))) return;
        m_pStoneIcon->SetItemIndex(kStoneSubId);
        if (!(m_pKeptStone = child(k++))) return;
        if (!(m_pSlotFrame = child(k++))) return;
        // Hidden as a child, but its picture is still used: RenderWindow draws it behind the
        // equipment and each material icon.
        m_pSlotFrame->ShowWindow(eShow_Hide, 0);
        for (KWindowBase*& gold : m_apGoldIcon)
            if (!(gold = child(k++))) return;
        // The box comes with BASETABLEREGION 4; a layout without it is
        // bound as the plain form in that region too.
        if (CSysFunctionManager::SwitchValue(FO_BASETABLEREGION) == 4 && dynamic_cast<KOrvanAutoPutItem*>(child(k)))
            m_pAutoPutBox = static_cast<KOrvanAutoPutItem*>(child(k++));
        // If no box was bound, k has not moved past the child that was examined for it, so that
        // same child becomes the first material label.
        for (KWindowBase*& label : m_apMaterialLabel)
            if (!(label = child(k++))) return;
        if (!(m_pCaptionLabel = child(k++))) return;
        if (!(m_pFixedLabel = child(k++))) return;
        if (!(m_pTitleLabel = child(k++))) return;
        for (KWindowBase*& label : m_apResultLabel)
            if (!(label = child(k++))) return;
    }();
    // A failed read past the end has already advanced k. With 20 children, k stops at 21 and the
    // bound count is cut to 20.
    m_nBound = std::min(k, n);
    // Must come before the AutoPutOn calls below, which ask the cycle.
    m_Cycle.Bind(this, LogName(), nullptr, m_pAgreeButton, nullptr, nullptr);
    if (m_pAutoPutBox) {
        // The single box is joined to the stone slot as entry 0, the number CheckAutoPutItem
        // passes to TakeBoxChoice. The two arrays run in parallel, so a second box would need its
        // slot at the same position.
        SItemOpSlot* slots[] = {&m_oMergeStickyStone};
        KOrvanAutoPutItem* boxes[] = {m_pAutoPutBox};
        m_Cycle.AutoPutBoxes(boxes, slots, 1);
    }
    auto* guide = dynamic_cast<KOrvanTriggerTipWindow*>(m_pGuideButton);
    if (m_pGuideButton) m_pGuideButton->ShowWindow(eShow_Hide, 0);
    if (guide) {
        guide->m_bClickable = 1;
        guide->m_nCommandValue = kGuideType;
    }
    if (AutoPutOn()) {
        // In box mode the guide is offered by the box instead, so the window's own guide button
        // stops reacting and the frame of the stone slot is hidden.
        if (guide) guide->m_bClickable = 0;
        m_pAutoPutBox->SetGuideType(kGuideType);
        m_pAutoPutBox->ShowWindow(eShow_Display, 0);
        if (m_pStoneFrame) m_pStoneFrame->ShowWindow(eShow_Hide, 0);
    } else if (m_pAutoPutBox) {
        m_pAutoPutBox->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
        m_pAutoPutBox->ShowWindow(eShow_Hide, 0);
    }
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(IsExtend() ? u"TK.ENCHANT3TK" : u"ENMIX.ENCHANT3"));
    if (IsExtend())
        for (KWindowBase* label : m_apMaterialLabel)
            if (label) label->ShowWindow(eShow_Hide, 0);
    // Labels 2 and 4 are fixed captions set once here. UpdateRenderString fills 0, 1, 3 and 5 and
    // leaves these two alone.
    if (m_apResultLabel[2]) m_apResultLabel[2]->SetStaticText(Text(15919), 0);
    if (m_apResultLabel[4]) m_apResultLabel[4]->SetStaticText(Text(15921), 0);
    UpdateFixRenderString();
    // Comes last, when the cycle and the boxes it clears have been bound.
    ClearData();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::InitWindow")
}

// The effect is centred on the equipment icon: an icon at x 40 with a width of 36 gives 58. The
// fixed offset is used only when the icon was not bound.
KPoint KOrvanItemMergeExtendDlgNew::EffectOffset() const {
    K_GUARD_BEGIN
    if (!m_pEquipIcon) return KPoint{kEffectX, kEffectY};
    return KPoint{m_pEquipIcon->m_nX + m_pEquipIcon->m_nWidth / 2, m_pEquipIcon->m_nY + m_pEquipIcon->m_nHeight / 2};
    K_GUARD_END(u"KOrvanItemMergeExtendDlgNew::EffectOffset")
}

int32_t KOrvanItemMergeDlgNew::CostX() const {
    // The plain form uses a fixed right edge. The extended form works the position out from
    // caption 15907, so it follows the length of the text in the loaded language.
    K_GUARD_BEGIN
    if (!IsExtend()) return kCostRight;
    return KWindowManager::CalculationEndWord(Text(15907), kExtendCostX, 0, kExtendCaptionWidth, 0, 14);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::CostX")
}

// ---- opening and closing ----

int KOrvanItemMergeDlgNew::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanItemMergeVirClass::OnShowWindow(shown);
    ItemMergeWindowSteps::ShowOrHide(*this, shown, [this] { UpdateAntiDestroyIcon(); });
    return result;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnShowWindow")
}

void KOrvanItemMergeDlgNew::OnCancel() {
    K_GUARD_BEGIN
    // Never refused: the window has no busy state.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    ClearData();
    CItemOperationCycle::EndNpcFunction(KOrvanItemMergeDlg::kNpcFunction);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnCancel")
}

void KOrvanItemMergeDlgNew::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    m_Cycle.FollowMove(x, y);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnMoved")
}

void KOrvanItemMergeDlgNew::SetGoldType(int32_t type) {
    K_GUARD_BEGIN
    m_nGoldType = type;
    const uint32_t caption = ItemMergeWindowSteps::ShowGoldIcons(m_apGoldIcon, type);
    // With the success rate switched on, this label carries the rate, which UpdateRenderString
    // writes into it. Setting the gold caption then would overwrite the rate.
    if (caption && m_pCaptionLabel && !SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pCaptionLabel->SetStaticText(Text(caption), 0);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::SetGoldType")
}

void KOrvanItemMergeDlgNew::ShowSuccessEffect() {
    K_GUARD_BEGIN
    const KPoint at = EffectOffset();
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.006"), at.x, at.y);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ShowSuccessEffect")
}

void KOrvanItemMergeDlgNew::ShowFailureEffect() {
    K_GUARD_BEGIN
    const KPoint at = EffectOffset();
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.007"), at.x, at.y);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ShowFailureEffect")
}

// ---- the scroll list ----

int KOrvanItemMergeDlgNew::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    return ItemMergeWindowSteps::WheelList(*this, delta, kScrollTypes - Lines());
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnMouseWheel")
}

void KOrvanItemMergeDlgNew::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    ItemMergeWindowSteps::ScrollListTo(*this, position, kScrollTypes - Lines());
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnScrollBarNotify")
}

void KOrvanItemMergeDlgNew::UpdateScrollList() {
    // Works in layers: first the captions for the scrolls in view, then disabled or enabled for
    // each row, and at the end the chosen row. Later layers overwrite the state set by earlier
    // ones, so their order matters.
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const int32_t lines = Lines();
    for (int32_t k = 0; k < lines; ++k) {
        KTextButton* line = m_apLine[k];
        if (!line) continue;
        // Rows are a window onto the scroll types: with 4 as the first line, row 2 shows type 6.
        const int32_t type = m_nFirstLine + k;
        const SStaticText record = ItemMergeWindowSteps::ScrollRowCaption(type, kScrollTypes);
        if (IsExtend()) {
            // The caption keeps the record's place (6 is no alignment in
            // either direction); only its offset moves it right.
            line->SetTxt(record, 6, 6);
            line->SetTextOffsetSize(100, line->m_nTextOffsetY);
        } else {
            line->SetTxt(record, english ? 0 : 4, 4);
        }
    }
    const SITEMATTR* attr = m_oOriginEquip.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    if (m_oOriginEquip.IsEmpty()) {
        for (int32_t k = 0; k < lines; ++k)
            if (m_apLine[k]) m_apLine[k]->SetButtonDefaultState(2);
    } else {
        // Without a usable item row the method ends here: the captions are new, but the rows keep
        // the states they had.
        if (!attr || attr->wClassify > 116) return;
        const int32_t equipType = CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify);
        if (equipType != 6) {
            // All rows are disabled before the fitting ones are enabled, so a row that fitted the
            // previous equipment does not stay enabled. The callback gets row numbers on screen,
            // already counted from the first line.
            for (int32_t k = 0; k < lines; ++k)
                if (m_apLine[k]) m_apLine[k]->ForceButtonState(2);
            ItemMergeWindowSteps::ForEachScrollRow(equipType, m_nFirstLine, lines, [&](int32_t row) {
                if (m_apLine[row]) m_apLine[row]->ForceButtonState(0);
            });
        }
    }
    const int32_t chosen = eNewScrollType - m_nFirstLine;
    if (eNewScrollType != kNoScroll && chosen >= 0 && chosen < lines && m_apLine[chosen]) m_apLine[chosen]->ForceButtonState(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateScrollList")
}

// ---- icons ----

void KOrvanItemMergeDlgNew::UpdateEquipIcon() {
    K_GUARD_BEGIN
    if (!m_pEquipIcon || ItemMergeWindowSteps::EquipIconEmptied(*this, m_pEquipIcon)) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    const CCompItemData* item = EquipInstance();
    if (!attr || attr->wClassify > 116 || !item) return;  // a failed lookup leaves the icon
    MergeDlgNewTexts::ShowItemIcon(m_pEquipIcon, attr, item->GetMergeID());
    if (AutoPutOn()) {
        // Undoes the lock that Agree put on the box. The list has to be rebuilt before the first
        // item is picked from it, or the pick would come from the stones found for the previous
        // state.
        m_pAutoPutBox->m_bActive = 1;
        m_pAutoPutBox->UpdateAutoFindItemList();
        m_pAutoPutBox->AutoPutFirstItem();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateEquipIcon")
}

void KOrvanItemMergeDlgNew::UpdateAntiDestroyIcon() {
    K_GUARD_BEGIN
    if (m_pStoneIcon) {
        const SITEMATTR* attr =
            m_oMergeStickyStone.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(m_oMergeStickyStone.unItemID);
        // The stone must still be at its place in the backpack to be shown; a slot whose item is
        // gone gets an empty icon. In box mode the icon is always cleared.
        const CCompItemData* item =
            attr ? CItemOperationCycle::BackpackItem(m_oMergeStickyStone.unItemID, m_oMergeStickyStone.byIndex) : nullptr;
        if (AutoPutOn() || !item)
            MergeDlgNewTexts::ClearIcon(m_pStoneIcon);
        else
            MergeDlgNewTexts::ShowItemIcon(m_pStoneIcon, attr, item->GetMergeID());
    }
    // Runs after the icon has been set or cleared, because it decides by whether the icon is
    // hidden.
    UpdateTriggerTip();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateAntiDestroyIcon")
}

void KOrvanItemMergeDlgNew::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (!m_pGuideButton) return;
    // The guide button is shown only without the box and while no stone is displayed, so it offers
    // its guide exactly when the slot is waiting for one. An icon that was not bound counts as no
    // stone.
    const bool stoneShown = m_pStoneIcon && !m_pStoneIcon->IsHidden();
    m_pGuideButton->ShowWindow(AutoPutOn() || stoneShown ? eShow_Hide : eShow_Show, 0);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateTriggerTip")
}

void KOrvanItemMergeDlgNew::UpdateAutoPutItem() {
    // The boxes are updated according to whether equipment is in the slot, so call this after the
    // slot has its new content.
    K_GUARD_BEGIN
    m_Cycle.UpdateAutoPutBoxes(!m_oOriginEquip.IsEmpty());
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateAutoPutItem")
}

void KOrvanItemMergeDlgNew::UpdateMaterialIcon() {
    K_GUARD_BEGIN
    if (ItemMergeWindowSteps::ShowMaterials(m_apMaterialIcon, kMaterials, m_wNewMergeID)) OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateMaterialIcon")
}

// ---- texts ----

void KOrvanItemMergeDlgNew::UpdateFixRenderString() {
    K_GUARD_BEGIN
    if (m_pFixedLabel) m_pFixedLabel->SetStaticText(Text(15902), 0);
    const KBasicString material = Text(15903);
    for (int32_t k = 0; k < kMaterials; ++k) {
        if (!m_apMaterialLabel[k]) continue;
        KBasicString label = material;
        // Appends the material's number as a single character: k = 2 gives the text followed by 3.
        // This works for up to nine materials.
        label += KBasicString(std::u16string(1, char16_t(u'1' + k)).c_str());
        m_apMaterialLabel[k]->SetStaticText(label, 0);
    }
    // Starts as the bare prefix; UpdateRenderString adds the percentage once a merge has been
    // chosen.
    m_strRate = Text(51817);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateFixRenderString")
}

float KOrvanItemMergeDlgNew::ClientChance() const {
    // -1 means that no chance can be told: no merge chosen, a level outside 1 to 12, or missing
    // data. A real chance of 0 is a valid result, so callers must test for less than 0 and not for
    // 0.
    K_GUARD_BEGIN
    int32_t level = 0;
    CItemMergeManager* merges = MergeDlgNewTexts::Merges();
    if (!merges || m_wNewMergeID == 0 || CItemMergeManager::GetMargeLevByMergeID(m_wNewMergeID, level) != 0) return -1.0f;
    if (level < 1 || level > 12) return -1.0f;
    const SEQUIPMENTATTR* equip = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(m_oOriginEquip.unItemID, equip) != 0 || !equip)
        return -1.0f;
    return NewItemMerge::ChancePercent(merges->GetItemMergeProbility(level, equip->byEquipRank), CSysFunctionManager::SwitchValue(FO_MERGERPROB));
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ClientChance")
}

void KOrvanItemMergeDlgNew::UpdateRenderString() {
    // Fills the text members that RenderWindow draws and the labels that draw themselves. Two
    // paths end in finish, which shows or hides the result labels and refreshes the button; the
    // early returns after a failed lookup skip it and leave those as they were.
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const bool rates = SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    // 1: the NPC's name and the title of its configuration.
    KOrvanNpcMenuDlg* menu =
        KWindowManager::Find<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind);
    if (menu) {
        KBasicString name;
        // A name that was filled in is used even if the call reports a failure, and an empty one
        // is accepted only on success.
        if (menu->GetTalkNpcName(name) == 0 || !name.IsEmpty()) SetStaticText(name, 0);
        auto* npc = dynamic_cast<KNPCBase*>(menu->GetTalkNpcPawn());
        KBasicString value;
        if (npc && npc->m_pNPCDescribe && m_pTitleLabel &&
            npc->m_pNPCDescribe->GetVarValue(KBasicString(u"ITEMMERGE"), KBasicString(u"TITLETEXTID"), value) == 100)
            m_pTitleLabel->SetStaticText(Text(uint32_t(value.ToInt())), 0);
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // 2: the money of the merge gold type.
    if (!rates) {
        int64_t money = 0;
        if (main) main.GetGoldByGoldType(money, CSysFunctionManager::SwitchValue(FO_SETMERGENPCGOLDTYPE));
        m_strMoney.sprintf(u"%lld", static_cast<long long>(money));
    } else {
        m_strMoney = KBasicString();
    }
    const KBasicString prefix = Text(51817);
    CItemMergeManager* merges = MergeDlgNewTexts::Merges();
    // Shared by the path without a merge and the complete path, so that both leave the labels, the
    // rate and the button in step with m_wNewMergeID.
    auto finish = [&] {
        // 11: the result labels with a merge chosen.
        for (KWindowBase* label : m_apResultLabel)
            if (label) label->ShowWindow(m_wNewMergeID != 0 ? eShow_Display : eShow_Hide, 0);
        if (m_pCaptionLabel && rates) m_pCaptionLabel->SetStaticText(m_strRate, 0);
        UpdateBtnState();
        OnDirtyNotify();
    };
    if (m_wNewMergeID == 0) {
        // With no merge chosen the rate goes back to its bare prefix and the cost is emptied, so
        // nothing of the previous choice remains.
        m_strRate = prefix;
        m_strCost = KBasicString();
        return finish();
    }
    const SItemMergeData* row = nullptr;
    if (!merges || merges->GetMergeData(m_wNewMergeID, row) != 0 || !row) return;
    m_strCost.sprintf(u"%d", row->nPayGold);
    CCompItemData* item = EquipInstance();
    if (!item) return;
    SEXTMERGEINFO* ext = nullptr;
    // For an extended kind the item must have that entry, or the result lines are not rebuilt.
    // Kind 0 needs no entry; ext serves only for this test.
    if (m_nMergeKind > 0 && (item->GetExtMergeInfo(m_nMergeKind, &ext) != 0 || !ext)) return;
    const uint16_t current = KindMergeId(*item, m_nMergeKind);
    // The results of the four lookups below are not tested; these starting values stand in when
    // one finds nothing, so an item without a merge counts as level 0 and type 26.
    int32_t currentLevel = 0, currentType = 26, newLevel = 0, newType = 26;
    CItemMergeManager::GetMargeLevByMergeID(current, currentLevel);
    CItemMergeManager::GetMargeTypeByMergeID(current, currentType);
    CItemMergeManager::GetMargeLevByMergeID(m_wNewMergeID, newLevel);
    CItemMergeManager::GetMargeTypeByMergeID(m_wNewMergeID, newType);
    const int32_t currentScroll = CItemMergeManager::TransMergeType2Scroll(currentType);
    const SEQUIPMENTATTR* equip = nullptr;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    if (!attr || !CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(m_oOriginEquip.unItemID, equip) != 0 ||
        !equip)
        return;
    // 8: the merge name line.
    KBasicString scroll;
    CItemMergeManager::GetMergeScrollName(currentScroll, scroll);
    // Outside the English region only the first two characters of the scroll's name are put before
    // the item's name; the min keeps a shorter name whole. The English form uses the full name.
    KBasicString name = english ? scroll : scroll.Mid(0, std::min<int32_t>(2, scroll.Length()));
    name += attr->strItemName;
    const KBasicString format = Text(15918);
    m_strResult[0].sprintf(format.IsEmpty() ? u"%s" : format.c_str(), name.c_str());
    if (m_apResultLabel[0]) m_apResultLabel[0]->SetStaticText(m_strResult[0], 0);
    // 9: the attribute, the level line and the value line.
    SAdditiveToken token;
    if (merges->GetAddiTokenDataByType(CItemMergeManager::TransMergeType2Additive(newType), token) != 0) return;
    m_strResult[1] = Text(uint32_t(token.nStringID));
    const KBasicString levels = Text(15920);
    // A new merge of level 1 starts over, so the old level is shown as 0: going from level 5 of
    // one type to level 1 of another reads 0 and 1, not 5 and 1. A step from 4 to 5 reads 4 and 5.
    m_strResult[3].sprintf(levels.IsEmpty() ? u"%d %d" : levels.c_str(), newLevel == 1 ? 0 : currentLevel, newLevel);
    m_strResult[5] = KBasicString();
    merges->ComposeItemMergeDetailOnlyValue(eNewScrollType, m_wNewMergeID, item, m_strResult[5], m_nMergeKind);
    // Only the changing lines are written; label 0 was set above, and 2 and 4 hold the captions
    // from InitWindow.
    for (int32_t k : {1, 3, 5})
        if (m_apResultLabel[k]) m_apResultLabel[k]->SetStaticText(m_strResult[k], 0);
    // 10: the chance, then the material and money messages.
    if (SwitchOn(FO_ENABLEITEMMERGESHOWCLIENTPROB) && newLevel >= 1 && newLevel <= 12) {
        const float chance = ClientChance();
        if (chance >= 0.0f && rates) {
            KBasicString percent;
            percent.sprintf(u"%d%%", NewItemMerge::ShownPercent(chance));
            // Built again from the prefix on each pass, so percentages do not pile up behind one
            // another.
            m_strRate = prefix;
            m_strRate += percent;
        }
    }
    if (eNewScrollType != kNoScroll) {
        // Shown on every pass that gets this far, so an additional call of this method can repeat
        // the message to the player.
        const int32_t pay = merges->CheckMergePay_Material(main.Get(), eNewScrollType, m_oOriginEquip.unItemID, m_wNewMergeID);
        if (pay == 7) CItemOperationCycle::ShowMessage(51809);
        if (pay == 9) CItemOperationCycle::ShowMessage(51810);
    }
    finish();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateRenderString")
}

// ---- drags ----

int KOrvanItemMergeDlgNew::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // The equipment slot is a type derived from the plain slot, so it is cast to give both arms
    // one pointer type. Other elements, such as the material icons, give no slot and cannot be
    // dragged.
    const SItemOpSlot* slot = element == kEquipSubId   ? static_cast<const SItemOpSlot*>(&m_oOriginEquip)
                              : element == kStoneSubId ? &m_oMergeStickyStone
                                                       : nullptr;
    return slot ? m_Cycle.FillDragData(element, *slot, data) : 0;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::AskDragData")
}

int KOrvanItemMergeDlgNew::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !CItemOperationCycle::AcceptsDock(data)) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    // Follows the rules of OnDrop: equipment docks on its own icon, and a stone docks only without
    // the box, because OnDrop would not take it otherwise.
    KItemPicture* icon = nullptr;
    if (attr->wClassify <= 116)
        icon = m_pEquipIcon;
    else if (attr->wClassify == kStoneClass && !AutoPutOn())
        icon = m_pStoneIcon;
    return CItemOperationCycle::DockOnIcon(icon, dock);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::AskDragDock")
}

void KOrvanItemMergeDlgNew::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !m_Cycle.DraggedOutOfOwner(data, point)) return;
    // Within this window's own drags the slot index is the sub id of the slot, the number
    // TakeOutSlot expects.
    TakeOutSlot(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnDropped")
}

// ---- tips ----

int KOrvanItemMergeDlgNew::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    // The switch is tested before BeginTip because QueryTipData_CN calls it itself; either way the
    // tip is begun once, before any text is added.
    K_GUARD_BEGIN
    if (SwitchOn(FO_ENABLEIBITEMGUIDEINFO)) return QueryTipData_CN(hovered, data, startMode, direction, index);
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    return PlainTip(hovered, data, index, false);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::QueryTipData")
}

int KOrvanItemMergeDlgNew::QueryTipData_CN(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    // The null test is needed when the guide button was not bound: a null hovered window would
    // then equal it. Everything but the guide button is left to PlainTip, with a tab between the
    // two parts of a scroll's detail.
    if (!hovered || hovered != m_pGuideButton) return PlainTip(hovered, data, index, true);
    SIBITEMGUIDEINFO* guide = nullptr;
    if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetIBItemGuideInfo(kGuideType, guide) != 0 || !guide)
        return 1;
    m_pTip->AddNewLineTipString(Text(uint32_t(guide->nTextID)), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::QueryTipData_CN")
}

int KOrvanItemMergeDlgNew::PlainTip(KWindowBase* hovered, KFormattedTextData** data, int32_t index, bool tab) {
    // Returns 0 with *data set when there is a tip and 1 when there is none. The index is tried as
    // a material first, then as a slot, and last the rows are searched by the hovered window. The
    // two slot ids must lie outside 0 to kMaterials - 1, or the material branch would take them.
    K_GUARD_BEGIN
    if (index >= 0 && index < kMaterials) {
        const SItemMergeData* row = nullptr;
        CItemMergeManager* merges = MergeDlgNewTexts::Merges();
        // A merge may need fewer materials than the window has icons, so the index is also held
        // against the row's own count before the array is read.
        if (!hovered || hovered != m_apMaterialIcon[index] || m_wNewMergeID == 0 || !merges ||
            merges->GetMergeData(m_wNewMergeID, row) != 0 || !row || index >= row->nOptionCount)
            return 1;
        if (m_pTip->GenerateItemTipData(row->unzMaterialItemID[index]) != 0) return 1;
        if (data) *data = m_pTip.get();
        return 0;
    }
    if (index == kEquipSubId || index == kStoneSubId) {
        const bool equip = index == kEquipSubId;
        const SItemOpSlot& slot = equip ? static_cast<const SItemOpSlot&>(m_oOriginEquip) : m_oMergeStickyStone;
        if (slot.IsEmpty()) return 1;
        const CCompItemData* item = equip ? EquipInstance() : CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
        if (!item) return 1;
        SItemTipArgument arg;
        // Tells the tip where byAreaIndex counts: 1 for worn equipment, 0 for the backpack. The
        // stone is always read from the backpack.
        arg.nAreaType = equip && m_oOriginEquip.bySource == eItemOpSource_Worn ? 1 : 0;
        arg.byAreaIndex = slot.byIndex;
        arg.unTargetItemID = slot.unItemID;
        arg.pItem = item;
        if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
        if (m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
        if (data) *data = m_pTip.get();
        return 0;
    }
    // A list row: the scroll's detail, or why it cannot be chosen.
    for (int32_t k = 0; k < Lines(); ++k) {
        if (!hovered || hovered != m_apLine[k]) continue;
        const int32_t type = m_nFirstLine + k;
        if (type > 12) return 1;
        uint16_t mergeId = 0;
        // The same check as for a real choice, into a local id, so the tip agrees with what a
        // click on the row would be told, and hovering changes nothing.
        const int32_t code = CheckSelectScroll(mergeId, type);
        KBasicString line;
        if (code == 0) {
            KBasicString a, b;
            CItemMergeManager* merges = MergeDlgNewTexts::Merges();
            const CCompItemData* equip = EquipInstance();
            // With the item at hand, the detail is built from it and the merge kind; otherwise
            // only from the item id, without a kind.
            if (merges && equip)
                merges->ComposeItemMergeDetail(type, mergeId, equip, a, b, m_nMergeKind);
            else if (merges)
                merges->ComposeItemMergeDetail(type, mergeId, m_oOriginEquip.unItemID, a, b);
            line = a;
            line += KBasicString(tab ? u"\t" : u"  ");
            line += b;
        } else if (code == 1 || code == 5 || code == 11 || code == 16) {
            line = Text(KOrvanItemMergeDlg::ResponseMessageId(code, false));
        }
        m_pTip->AddTipString(line, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = m_pTip.get();
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::PlainTip")
}

// ---- drawing ----

void KOrvanItemMergeDlgNew::RenderWindow(const KPoint& origin, int32_t mode) {
    // Hands two drawing steps to RenderCached, one for the frames and one for the texts. Both
    // capture local variables by reference, so they are valid only during this call and must not
    // be kept. Changes to the texts reach the screen through OnDirtyNotify.
    K_GUARD_BEGIN
    auto frames = [&](uint8_t alpha) {
        const KColor white{alpha, 255, 255, 255};
        // The frames, each two pixels left of and above its place.
        auto frameAt = [&](const KWindowBase* frame, const KWindowBase* at) {
            if (!frame || !frame->m_pSpellTile || !at) return;
            frame->m_pSpellTile->DrawSpellTile(float(at->m_nX - 2), float(at->m_nY - 2), float(frame->m_nWidth),
                                               float(frame->m_nHeight), 1.0f, 1.0f, 0, white, 1, -1, 1);
        };
        frameAt(m_pSlotFrame, m_pEquipIcon);
        for (KItemPicture* icon : m_apMaterialIcon) frameAt(m_pSlotFrame, icon);
        // The stone frame has its own place in the layout. With the box in use it is left out here
        // as well, since drawing its picture does not depend on the hidden child.
        if (!AutoPutOn()) frameAt(m_pStoneFrame, m_pStoneFrame);
    };
    auto texts = [&](KRenderInterface* renderer, uint8_t) {
        if (IsExtend()) {
            // The extended form writes the cost from CostX towards the right, behind its caption,
            // and so needs the colour for the amount itself; the plain form aligns it to the right
            // edge.
            const KColor colour = CItemOperationCycle::MoneyColour(m_strCost);
            if (!m_strCost.IsEmpty()) renderer->DrawText(CostX(), kExtendCostY, m_strCost.c_str(), &colour, 0, 1, 14);
        } else {
            CItemOperationCycle::DrawMoneyRight(m_strCost, kCostRight, kMoneyY);
        }
        CItemOperationCycle::DrawMoneyRight(m_strMoney, kMoneyRight, kMoneyY);
    };
    ItemMergeWindowSteps::RenderCached(*this, origin, mode, m_nRenderRebuilds, frames, texts);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::RenderWindow")
}
