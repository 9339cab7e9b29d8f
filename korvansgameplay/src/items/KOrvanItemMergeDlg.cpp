// KOrvanItemMergeDlg (items/KOrvanItemMergeDlg.h): children, putting
// items in and taking them out, the scroll choice, agree, the request, the
// answer's reset, opening and closing. Texts, icons, tips and drawing are in
// KOrvanItemMergeDlg_Texts.cpp.
#include "items/KOrvanItemMergeDlg.h"

#include <cstring>

#include "ItemMergeWindowSteps.h"

#include "base/EquipWindowHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "crafting/ItemMergeMessages.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace steps = ItemMergeWindowSteps;

namespace MergeDlg {

// Items with a class up to this one take the equipment path. Higher classes are treated as stones
// and go to PutStone, which knows three of them and ignores the rest.
constexpr uint16_t kEquipClassLast = 116;
// Result of TransEquipClassify2MergeEquipType for a class that has no merge type. A class inside
// the equipment range can still give this value, so both tests are needed before an item is
// accepted.
constexpr int32_t kNoMergeEquip = 6;
// Compared with the low 16 bits of the command in OnCommand. InitWindow writes the first two into
// the list lines and guide buttons, and m_nParam tells which line or guide it was.
constexpr uint32_t kLineCommand = 20, kGuideCommand = 58, kBoxChangedCommand = 7;
// Expected in the upper 16 bits of a double click's command; a double click with another value
// goes on to KDialogBase.
constexpr int32_t kUseSelf = 7;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Gives null while the manager does not exist, so the caller has to test the result before using
// it.
CItemMergeManager* Merges() { return CItemMergeManager::Exists() ? CItemMergeManager::Instance() : nullptr; }

void Message(uint32_t id) { CItemOperationCycle::ShowMessage(id); }

}  // namespace MergeDlg

KOrvanItemMergeDlg::KOrvanItemMergeDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanItemMergeDlg::~KOrvanItemMergeDlg() = default;

// The icon and line pointers start as null because InitWindow can stop partway through the layout
// and leave the later ones unbound.
void KOrvanItemMergeDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (auto*& icon : m_apMaterialIcon) icon = nullptr;
    for (auto*& line : m_apLine) line = nullptr;
    m_oOriginEquip.Reset();
    K_GUARD_END(u"KOrvanItemMergeDlg::Init")
}

// Binds children by position inside a lambda that returns at the first one that is missing or of
// the wrong type. The code after the lambda still runs, so it must cope with members that were
// never bound.
void KOrvanItemMergeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Past the end this gives null, and dynamic_cast of null is null, so a short layout and a
    // wrong child type end the binding in the same way.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    int32_t next = 0;
    // Children by order; each only when the layout has that many.
    [&] {
        // The parameter is 2 + k, so buttons 0, 1 and 2 report guides 2, 3 and 4. OnCommand maps
        // these to the lucky, assurance and anti-destroy stone.
        for (int32_t k = 0; k < 3; ++k) {
            if (!(m_apGuideButton[k] = dynamic_cast<KButtonBase*>(child(k)))) return;
            m_apGuideButton[k]->ShowWindow(eShow_Hide, 0);
            m_apGuideButton[k]->m_wCommand = uint16_t(MergeDlg::kGuideCommand);
            m_apGuideButton[k]->m_nParam = 2 + k;
        }
        if (!(m_pButton3 = dynamic_cast<KButtonBase*>(child(3)))) return;
        if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(child(4)))) return;
        if (!(m_pButton5 = dynamic_cast<KButtonBase*>(child(5)))) return;
        // The lines start at child 6 and the scroll bar sits at 16, so there is room for ten. A
        // larger kLines would run into the scroll bar and end the binding there.
        for (int32_t k = 0; k < kLines; ++k) {
            if (!(m_apLine[k] = dynamic_cast<KTextButton*>(child(6 + k)))) return;
            // m_nParam holds the line on screen, not the scroll type. OnCommand adds m_nFirstLine,
            // so the lines need no new parameter when the list scrolls.
            m_apLine[k]->m_wCommand = uint16_t(MergeDlg::kLineCommand);
            m_apLine[k]->m_nParam = k;
        }
        if (!(m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(16)))) return;
        // The range is the highest first line, at which the last type stands on the last line.
        // With 13 types and 10 lines it would be 3.
        m_pScrollBar->SetRange(kScrollTypes - kLines);
        for (int32_t k = 0; k < kMaterials; ++k) {
            if (!(m_apMaterialIcon[k] = dynamic_cast<KItemPicture*>(child(17 + k)))) return;
            m_apMaterialIcon[k]->SetItemIndex(k);
        }
        if (!(m_pEquipIcon = dynamic_cast<KItemPicture*>(child(22)))) return;
        // The sub id given to an icon here is what AskDragData and TakeOutSlot use to find its
        // slot, so icon and slot must stay paired.
        m_pEquipIcon->SetItemIndex(kEquipSubId);
        if (!(m_pLuckyIcon = dynamic_cast<KItemPicture*>(child(23)))) return;
        m_pLuckyIcon->SetItemIndex(kLuckySubId);
        if (!(m_pLuckyFrame = child(24))) return;
        if (!(m_pAntiDestroyIcon = dynamic_cast<KItemPicture*>(child(25)))) return;
        m_pAntiDestroyIcon->SetItemIndex(kAntiDestroySubId);
        if (!(m_pAntiDestroyFrame = child(26))) return;
        if (!(m_pAssuranceIcon = dynamic_cast<KItemPicture*>(child(27)))) return;
        m_pAssuranceIcon->SetItemIndex(kAssuranceSubId);
        if (!(m_pAssuranceFrame = child(28))) return;
        if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(child(29)))) return;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        if (!(m_pSlotFrame = child(30))) return;
        m_pSlotFrame->ShowWindow(eShow_Hide, 0);
        for (int32_t k = 0; k < 4; ++k)
            if (!(m_apGoldIcon[k] = child(31 + k))) return;
        // Index of the first child after the gold icons. It becomes 38 when three boxes are bound,
        // so the gold label is child 40 without boxes and 43 with them.
        next = 35;
        // The boxes come with BASETABLEREGION 4. A layout without them (the
        // plain form) is bound as such in that region too: the window then
        // works without automatic placement.
        if (CSysFunctionManager::SwitchValue(FO_BASETABLEREGION) == 4 && dynamic_cast<KOrvanAutoPutItem*>(child(35))) {
            // If the first box is there but a later one is not, binding stops here and the labels
            // stay unbound too.
            for (int32_t k = 0; k < 3; ++k)
                if (!(m_apBox[k] = dynamic_cast<KOrvanAutoPutItem*>(child(35 + k)))) return;
            next = 38;
        }
        for (int32_t k = 0; k < kMaterials; ++k)
            if (!(m_apMaterialLabel[k] = child(next + k))) return;
        if (!(m_pGoldLabel = child(next + 5))) return;
        if (!(m_pFixedLabel = child(next + 6))) return;
        // The last child is not tested, since nothing is bound after it; the pointer is null when
        // the layout ends earlier.
        m_pTitleLabel = child(next + 7);
    }();
    // Has to follow the child search, which fills in the time bar and button pointers handed over
    // here.
    m_Cycle.Bind(this, u"KOrvanItemMergeDlg", m_pTimeBar, m_pAgreeButton, m_pButton3, m_pButton5);
    // Boxes are registered with the cycle only as a full set of three; a partly bound set is
    // hidden further down.
    const bool boxes = m_apBox[0] && m_apBox[1] && m_apBox[2];
    if (boxes) {
        // Lucky stone (guide 2), assurance stone (3), anti-destroy stone (4).
        SItemOpSlot* slots[] = {&m_oLuckyStone, &m_oAssuranceStone, &m_oAntiDestroyStone};
        // The order must match m_apBox: box 0 fills the lucky slot, box 1 the assurance slot and
        // box 2 the anti-destroy slot. The indexes given to SetBoxEmptiesSlot rely on it.
        m_Cycle.AutoPutBoxes(m_apBox, slots, 3);
        // The assurance and anti-destroy boxes hold their stones until agree;
        // the lucky stone stays in its slot, the chance text reads it.
        m_Cycle.SetBoxEmptiesSlot(1, true);
        m_Cycle.SetBoxEmptiesSlot(2, true);
    }
    // This branch uses the three boxes without a null test, so AutoPutOn may be true only when all
    // of them are bound.
    if (AutoPutOn()) {
        for (KButtonBase* guide : m_apGuideButton)
            if (guide) guide->ShowWindow(eShow_Hide, 0);
        for (int32_t k = 0; k < 3; ++k) {
            // The boxes take over the guide numbers 2 to 4 of the buttons hidden just above.
            m_apBox[k]->SetGuideType(2 + k);
            m_apBox[k]->ShowWindow(eShow_Display, 0);
        }
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(u"ENMIX.ENCHANT1"));
    } else {
        // Entries can be null here, either because the layout has no boxes or because binding
        // stopped between them.
        for (KOrvanAutoPutItem* box : m_apBox) {
            if (!box) continue;
            box->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
            box->ShowWindow(eShow_Hide, 0);
        }
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(u"ENMIX.ENCHANT2"));
    }
    UpdateFixRenderString();
    // Runs after the binding so that the window starts with empty slots and no scroll choice.
    ClearData();
    K_GUARD_END(u"KOrvanItemMergeDlg::InitWindow")
}

// Looks the equipment up from the slot on each call. The result can be null, which StoneFitsChoice
// takes as no restriction and OnAgree as a reason to stop.
const CCompItemData* KOrvanItemMergeDlg::EquipInstance() const {
    K_GUARD_BEGIN
    return steps::MainSlotItem(m_oOriginEquip);
    K_GUARD_END(u"KOrvanItemMergeDlg::EquipInstance")
}

// ---- putting items in ----

void KOrvanItemMergeDlg::TakeEquip(uint32_t itemId, int32_t index, uint8_t source, const SDragData* drag) {
    K_GUARD_BEGIN
    CItemOperationCycle::GiveBack(m_oOriginEquip, m_oOriginEquip.bySource);
    // With automatic placement, new backpack equipment starts from a clean window. This must come
    // before FillMainSlot, because ClearData resets the equipment slot as well.
    if (source == eItemOpSource_Backpack && AutoPutOn()) {
        m_Cycle.ClearBoxes();
        ClearData();
    }
    steps::FillMainSlot(m_oOriginEquip, itemId, index, source, drag);
    steps::AfterEquipChange(*this);
    K_GUARD_END(u"KOrvanItemMergeDlg::TakeEquip")
}

// Tests a stone against the level of the chosen scroll or, with no usable choice, against the
// equipment as it is. Any class other than kAntiDestroyClass is checked as an assurance stone.
bool KOrvanItemMergeDlg::StoneFitsChoice(uint16_t stoneClass, uint32_t stoneId) const {
    K_GUARD_BEGIN
    const CCompItemData* equip = EquipInstance();
    // Without equipment there is nothing to compare with, so the stone is let in. OnDrop and
    // OnItemMergeByItemDlg make the check later, when equipment joins a stone already in place.
    if (!equip) return true;
    int32_t level = 0;
    // A merge id of 0 means no scroll is chosen. If the level cannot be read from a nonzero id,
    // the check falls back to the equipment too.
    const bool chosen = m_wNewMergeID != 0 && CItemMergeManager::GetMargeLevByMergeID(m_wNewMergeID, level) == 0;
    if (stoneClass == kAntiDestroyClass)
        return chosen ? CItemMergeManager::CheckAntiDestroyStoneLev(level, stoneId) != 0
                      : CItemMergeManager::CheckAntiDestroyStoneLev(equip, stoneId) != 0;
    return chosen ? CItemMergeManager::CheckAssureValueStoneLev(level, stoneId) != 0
                  : CItemMergeManager::CheckAssureValueStoneLev(equip, stoneId) != 0;
    K_GUARD_END(u"KOrvanItemMergeDlg::StoneFitsChoice")
}

// Picks the slot by class and finishes every check before touching it, so a refused stone leaves
// the one already in place.
void KOrvanItemMergeDlg::PutStone(const SITEMATTR* attr, uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    if (AutoPutOn() || !attr) return;  // stones come in only through the boxes then
    SItemOpSlot* slot = nullptr;
    switch (attr->wClassify) {
    case kLuckyClass:
        // Only stones whose argument 1 is 0 are taken. AskDragDock applies the same test before it
        // offers the icon, so the two must change together.
        if (attr->GetArgument(1) != 0) return MergeDlg::Message(15912);
        slot = &m_oLuckyStone;
        break;
    case kAntiDestroyClass:
        if (attr->GetArgument(1) != 0) return MergeDlg::Message(15913);
        if (!StoneFitsChoice(kAntiDestroyClass, itemId)) return MergeDlg::Message(15911);
        slot = &m_oAntiDestroyStone;
        break;
    // Unlike the other two classes, an assurance stone has no test on argument 1.
    case kAssuranceClass:
        if (!StoneFitsChoice(kAssuranceClass, itemId)) return MergeDlg::Message(15916);
        slot = &m_oAssuranceStone;
        break;
    default: return;
    }
    CItemOperationCycle::PutInto(*slot, itemId, index);
    if (slot == &m_oLuckyStone) {
        // The lucky stone is the only one that also refreshes the text, because the chance shown
        // depends on it.
        UpdateLuckyStoneIcon();
        UpdateRenderString();
    } else if (slot == &m_oAntiDestroyStone) {
        UpdateAntiDestroyIcon();
    } else {
        UpdateAssuranceStoneIcon();
    }
    K_GUARD_END(u"KOrvanItemMergeDlg::PutStone")
}

// Returns 0 only when the cycle refuses; a drop that is turned down for another reason still
// returns 1.
int KOrvanItemMergeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnDrop")) return 0;
    if (!data || !CItemOperationCycle::AcceptsDock(data)) return 1;
    if (!CItemOperationCycle::Backpack()) return 1;
    const uint8_t source = uint8_t(data->m_wSourceKind);
    // Only the low byte is kept as the index: a slot index of 0x0105 becomes 5.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    const uint32_t itemId = data->m_dwItemId;
    const SITEMATTR* attr = nullptr;
    // Steps 1-4: the item at its place (or worn), flag 5, the unbind entry,
    // the table row.
    CCompItemData* item = m_Cycle.CheckPutIn(itemId, index, source, true, true, &attr);
    if (!item || !attr) return 1;
    // A stone is taken only from the backpack; one dragged from another source is ignored without
    // a message.
    if (attr->wClassify > MergeDlg::kEquipClassLast) {
        if (source == eItemOpSource_Backpack) PutStone(attr, itemId, index);
        return 1;
    }
    // 5: the record at (id, index) for a backpack item (CheckPutIn found it).
    if (!m_oAntiDestroyStone.IsEmpty() && CItemMergeManager::CheckAntiDestroyStoneLev(item, m_oAntiDestroyStone.unItemID) == 0) {
        MergeDlg::Message(15910);
        return 1;
    }
    // Both stones already in the window are tested against the new equipment before TakeEquip, so
    // a mismatch leaves the old equipment and the choice as they were.
    if (!m_oAssuranceStone.IsEmpty() && CItemMergeManager::CheckAssureValueStoneLev(item, m_oAssuranceStone.unItemID) == 0) {
        MergeDlg::Message(15916);
        return 1;
    }
    if (CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) == MergeDlg::kNoMergeEquip) return 1;
    TakeEquip(itemId, index, source, data);
    return 1;
    K_GUARD_END(u"KOrvanItemMergeDlg::OnDrop")
}

// Puts in an item named by its slot and backpack index, without a drag. It makes the flag 5 and
// unbind checks itself, where OnDrop gets them from CheckPutIn.
void KOrvanItemMergeDlg::OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnItemMergeByItemDlg")) return;
    if (slot.GetDynamicFlag(5)) {
        MergeDlg::Message(CItemOperationCycle::kFlag5Message);
        return;
    }
    if (!CItemOperationCycle::Backpack()) return;
    const uint32_t itemId = slot.GetItemID();
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!attr) return;
    // Looked up before the split because both branches need it, but tested for null inside each.
    // Flag 5 is read again from this record, since the slot passed in is a separate object.
    CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, backpackIndex);
    if (attr->wClassify > MergeDlg::kEquipClassLast) {
        if (!item) return;
        if (CItemManager::GetPlayerItem_DynamicFlag(item, 5)) return MergeDlg::Message(CItemOperationCycle::kFlag5Message);
        PutStone(attr, itemId, backpackIndex);
        return;
    }
    if (CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) == MergeDlg::kNoMergeEquip) return;
    if (!item) return;
    if (!m_oAntiDestroyStone.IsEmpty() && CItemMergeManager::CheckAntiDestroyStoneLev(item, m_oAntiDestroyStone.unItemID) == 0)
        return MergeDlg::Message(15910);
    if (!m_oAssuranceStone.IsEmpty() && CItemMergeManager::CheckAssureValueStoneLev(item, m_oAssuranceStone.unItemID) == 0)
        return MergeDlg::Message(15916);
    if (CItemManager::GetPlayerItem_DynamicFlag(item, 5)) return MergeDlg::Message(CItemOperationCycle::kFlag5Message);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Without a main player the unbind check is skipped and the equipment is still taken.
    if (main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx))
        return MergeDlg::Message(CItemOperationCycle::kUnbindMessage);
    // No drag took place, so there is no drag data to pass on.
    TakeEquip(itemId, backpackIndex, eItemOpSource_Backpack, nullptr);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnItemMergeByItemDlg")
}

// ---- drag and drop out of the window ----

int KOrvanItemMergeDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"AskDragData")) return 0;
    const SItemOpSlot* slot = element == kEquipSubId        ? static_cast<const SItemOpSlot*>(&m_oOriginEquip)
                              : element == kLuckySubId       ? &m_oLuckyStone
                              : element == kAntiDestroySubId ? &m_oAntiDestroyStone
                              : element == kAssuranceSubId   ? &m_oAssuranceStone
                                                             : nullptr;
    return slot ? m_Cycle.FillDragData(element, *slot, data) : 0;
    K_GUARD_END(u"KOrvanItemMergeDlg::AskDragData")
}

// Offers a docking place only over the icon that suits the item's class, following the rules of
// PutStone.
int KOrvanItemMergeDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"AskDragDock")) return 0;
    if (!CItemOperationCycle::AcceptsDock(data)) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    KItemPicture* icon = nullptr;
    if (attr->wClassify <= MergeDlg::kEquipClassLast) {
        icon = m_pEquipIcon;
    } else if (!AutoPutOn()) {
        if (attr->wClassify == kLuckyClass && attr->GetArgument(1) == 0) icon = m_pLuckyIcon;
        else if (attr->wClassify == kAntiDestroyClass && attr->GetArgument(1) == 0) icon = m_pAntiDestroyIcon;
        else if (attr->wClassify == kAssuranceClass) icon = m_pAssuranceIcon;
    }
    return CItemOperationCycle::DockOnIcon(icon, dock);
    K_GUARD_END(u"KOrvanItemMergeDlg::AskDragDock")
}

// Shared by dragging out and by double click. The display is refreshed only when something really
// left the slot, and equipment also goes through AfterEquipChange because the scroll choice
// depends on it.
void KOrvanItemMergeDlg::TakeOutSlot(int32_t subId) {
    K_GUARD_BEGIN
    switch (subId) {
    case kEquipSubId:
        if (steps::GiveBackEquip(*this)) steps::AfterEquipChange(*this);
        return;
    case kLuckySubId:
        if (!CItemOperationCycle::TakeOut(m_oLuckyStone)) return;
        UpdateLuckyStoneIcon();
        UpdateRenderString();
        return;
    case kAntiDestroySubId:
        if (CItemOperationCycle::TakeOut(m_oAntiDestroyStone)) UpdateAntiDestroyIcon();
        return;
    case kAssuranceSubId:
        if (CItemOperationCycle::TakeOut(m_oAssuranceStone)) UpdateAssuranceStoneIcon();
        return;
    default: return;
    }
    K_GUARD_END(u"KOrvanItemMergeDlg::TakeOutSlot")
}

// Here m_wSlotIndex is read as the sub id of one of this window's slots, not as a backpack index
// as in OnDrop.
void KOrvanItemMergeDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnDropped")) return;
    if (!m_Cycle.DraggedOutOfOwner(data, point)) return;
    TakeOutSlot(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnDropped")
}

// ---- commands ----

int KOrvanItemMergeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // The low half is the event and the high half its detail: 0x00070003 splits into event 3 and
    // sub 7, a double click that takes the item out.
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    switch (event) {
    case KTimeBar::kTimeUpEvent:
        // The end of the time bar is what sends the request. Agree only starts the bar.
        SendMergeBDL();
        return 1;
    case 3:  // a double click
        if (sub != uint32_t(MergeDlg::kUseSelf)) break;
        if (m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_LDBClick TimeBar SKIP!!")) return 1;
        // The backpack call is optional; the item is taken out even when that window is not there.
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->EnableSeparateIBGuideTime();
        TakeOutSlot(int32_t(param & 0xFFFF));
        return 1;
    case MergeDlg::kBoxChangedCommand:
        if (AutoPutOn()) {
            // Copies box 0 into the lucky slot at once so that the text below follows it. An
            // unticked box, or one without a selection, leaves id at 0 and empties the slot.
            KOrvanAutoPutItem* lucky = m_apBox[0];
            uint32_t id = 0;
            uint8_t index = 0;
            if (lucky->m_pCheckBox && lucky->m_pCheckBox->GetCheck()) lucky->GetTheSelectItemIDAndIndex(id, index);
            m_oLuckyStone = id ? SItemOpSlot{index, id} : SItemOpSlot{};
            UpdateRenderString();
        }
        return 1;
    case MergeDlg::kLineCommand: {
        if (m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_ItemMergeName TimeBar SKIP!!")) return 1;
        const int32_t line = int32_t(param);
        if (line < 0 || line >= kLines) return 1;
        const int32_t type = m_nFirstLine + line;
        if (type >= kScrollTypes) return 1;
        steps::ChooseScroll(*this, type);
        return 1;
    }
    case MergeDlg::kGuideCommand: {
        const int32_t guide = int32_t(param);
        const SItemOpSlot* slot = guide == 2 ? &m_oLuckyStone : guide == 3 ? &m_oAssuranceStone
                                                              : guide == 4 ? &m_oAntiDestroyStone : nullptr;
        // The guide opens only for a stone that is still lacking; a filled slot or another
        // parameter does nothing, yet the command counts as handled.
        if (slot && slot->IsEmpty() && CItemFunctionManager::Exists())
            CItemFunctionManager::Instance()->TriggerIBItemGuide(guide);
        return 1;
    }
    default: break;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnCommand")
}

// Wheel and scroll bar share the limit kScrollTypes - kLines, the same value InitWindow gives the
// bar as its range.
int KOrvanItemMergeDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    return steps::WheelList(*this, delta, kScrollTypes - kLines);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnMouseWheel")
}

void KOrvanItemMergeDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    steps::ScrollListTo(*this, position, kScrollTypes - kLines);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnScrollBarNotify")
}

// ---- the scroll choice ----

int32_t KOrvanItemMergeDlg::CheckSelectScroll(uint16_t& mergeId, int32_t scrollType) const {
    K_GUARD_BEGIN
    if (scrollType < 0 || scrollType > 12) return 16;
    if (m_oOriginEquip.IsEmpty()) return 1;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    if (!attr) return 16;
    const int32_t equipType = CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify);
    if (equipType == MergeDlg::kNoMergeEquip) return 16;
    // A merge type of 26 ends with code 11 before any level is worked out.
    const int32_t mergeType = CItemMergeManager::TransMergeScroll_Equip2Additive(equipType, scrollType);
    if (mergeType == 26) return 11;
    int32_t level = 0;
    // Nonzero results are passed on unchanged, so they share one set of numbers with the codes
    // returned here. A new code must not clash with them.
    const int32_t generated = CItemMergeManager::GenerateNewMergeLev(level, KPlayerFace::MainPlayer().Get(), m_oOriginEquip.unItemID,
                                                                     m_oOriginEquip.byIndex, mergeType, m_oOriginEquip.bySource);
    if (generated != 0) return generated;
    // The stones are measured against the level the merge would give, not the one the equipment
    // has now.
    if (!m_oAntiDestroyStone.IsEmpty() && CItemMergeManager::CheckAntiDestroyStoneLev(level, m_oAntiDestroyStone.unItemID) == 0)
        return 13;
    if (!m_oAssuranceStone.IsEmpty() && CItemMergeManager::CheckAssureValueStoneLev(level, m_oAssuranceStone.unItemID) == 0)
        return 15;
    uint16_t composed = 0;
    if (CItemMergeManager::ComposeEquipMergeID(composed, mergeType, equipType, level) != 0) return 16;
    // The limit itself is allowed: with a limit of 12, level 12 passes and level 13 gives 5.
    if (level > CSysFunctionManager::SwitchValue(FO_MAXMERGELEV)) return 5;
    mergeId = composed;
    return 0;
    K_GUARD_END(u"KOrvanItemMergeDlg::CheckSelectScroll")
}

// ---- agree ----

int32_t KOrvanItemMergeDlg::CheckAutoPutItem() {
    K_GUARD_BEGIN
    if (!AutoPutOn()) return 0;
    if (m_Cycle.TakeBoxChoices() != 0) return -1;
    return steps::TakeBoxScroll(*this);
    K_GUARD_END(u"KOrvanItemMergeDlg::CheckAutoPutItem")
}

// Checks the choice, then either asks the player or goes straight to OnConfirmMessage. Nothing is
// sent from here.
void KOrvanItemMergeDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnAgree")) return;
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    // Comes before the merge row is read, so that the row belongs to the choice that stands after
    // the boxes have been taken.
    if (CheckAutoPutItem() == -1) return;
    CItemMergeManager* merges = MergeDlg::Merges();
    const SItemMergeData* row = nullptr;
    if (!merges || merges->GetMergeData(m_wNewMergeID, row) != 0 || !row) return;
    CCompItemData* equip = const_cast<CCompItemData*>(EquipInstance());
    if (!equip) return;
    const int32_t fresh = row->wMergeID, current = equip->GetMergeID();
    const int32_t kinds = CSysFunctionManager::SwitchValue(FO_MAXITEMMERGEKIND);
    // Starts at 1, so with one kind or none the loop is skipped.
    for (int32_t k = 1; k < kinds; ++k) {
        SEXTMERGEINFO* ext = nullptr;
        if (equip->GetExtMergeInfo(k, &ext) != 0 || !ext) continue;
        // Ids with the same value after division by 100 count as the same merge: 1203 and 1207
        // both give 12 and are refused, while 1303 gives 13. An empty entry of 0 is left out
        // because it would match any id below 100.
        if (ext->wMergeID != 0 && ext->wMergeID / 100 == fresh / 100) {
            MergeDlg::Message(20227);
            return;
        }
    }
    if (MergeDlg::SwitchOn(FO_ENABLEITEMMERGECONFIRMMSG)) {
        // A step of exactly one, or equipment without a merge, needs no question. Going from 1203
        // to 1204 passes directly, from 1203 to 1206 asks first.
        if (fresh - current == 1 || current == 0) return OnConfirmMessage();
        return steps::AskConfirmation(this, &KOrvanItemMergeDlg::UpdateMessage, 15863, kinds > 1 ? 20223 : 0);
    }
    // With the confirmation switch off, a question is still asked when more than one merge kind
    // exists.
    if (kinds < 2) return OnConfirmMessage();
    steps::AskConfirmation(this, &KOrvanItemMergeDlg::UpdateMessage, 0, 20223);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnAgree")
}

// The dialog comes back as a void pointer, so its type is named again here. It must be the class
// that passed itself to AskConfirmation.
void KOrvanItemMergeDlg::UpdateMessage(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    steps::AnswerConfirmation<KOrvanItemMergeDlg>(owner, answer);
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateMessage")
}

// Gold is tested here rather than in OnAgree, so the test is made after any question has been
// answered.
void KOrvanItemMergeDlg::OnConfirmMessage() {
    K_GUARD_BEGIN
    if (steps::GoldSuffices(m_wNewMergeID)) Agree();
    K_GUARD_END(u"KOrvanItemMergeDlg::OnConfirmMessage")
}

// Repeats the tests of OnAgree because time may pass while the question is open. StartWork begins
// the wait, and the request follows with the time-up event.
void KOrvanItemMergeDlg::Agree() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"Agree")) return;
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    m_Cycle.StartWork();
    K_GUARD_END(u"KOrvanItemMergeDlg::Agree")
}

// ---- the request ----

bool KOrvanItemMergeDlg::BuildMergeRecord(SItemMergeRequest& record) const {
    K_GUARD_BEGIN
    record = SItemMergeRequest{};
    const bool wornSwitch = MergeDlg::SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED);
    const CCompItemData* equip = nullptr;
    if (wornSwitch) {
        // The lookup follows the recorded source, and a slot with neither source leaves equip
        // null. With the switch off, only the backpack is searched.
        if (m_oOriginEquip.bySource == eItemOpSource_Backpack)
            equip = CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
        else if (m_oOriginEquip.bySource == eItemOpSource_Worn)
            equip = EquipInstance();
    } else {
        equip = CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
    }
    // The range is tested before the cast to one byte, where a value such as -1 would turn into
    // 255.
    if (!equip || eNewScrollType < 0 || eNewScrollType >= kScrollTypes) return false;
    record.byScrollType = uint8_t(eNewScrollType);
    record.byEquipIndex = m_oOriginEquip.byIndex;
    record.byLuckyIndex = m_oLuckyStone.byIndex;
    record.byAntiDestroyIndex = m_oAntiDestroyStone.byIndex;
    record.byWorn = wornSwitch && m_oOriginEquip.bySource == eItemOpSource_Worn ? 1 : 0;
    // Read from the item as it is now, so the request carries the merge id at the time of sending.
    record.wCurrentMergeID = equip->GetMergeID();
    record.byMergeKind = uint8_t(m_nMergeKind);
    record.unEquipID = m_oOriginEquip.unItemID;
    record.unLuckyID = m_oLuckyStone.unItemID;
    record.unAntiDestroyID = m_oAntiDestroyStone.unItemID;
    record.byAssuranceIndex = m_oAssuranceStone.byIndex;
    record.unAssuranceID = m_oAssuranceStone.unItemID;
    return true;
    K_GUARD_END(u"KOrvanItemMergeDlg::BuildMergeRecord")
}

// Returns the result of the send, or -1 if it never got that far. Each failure is reported to the
// cycle and followed by a reset, so the window does not stay waiting.
int32_t KOrvanItemMergeDlg::SendMergeBDL() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) {
        m_Cycle.SendFailed(u"no backpack window");
        ClearStepData();
        return -1;
    }
    // The drag counts are dropped before the record is built, so they are gone on the later
    // failure paths as well.
    backpack->ClearDragCount();
    SItemMergeRequest record;
    if (!BuildMergeRecord(record)) {
        m_Cycle.SendFailed(u"the equipment is no longer where the window holds it");
        // Called as an answer with flag 1 and no data, which takes the branch that resets only the
        // step and then refreshes the display.
        ClearData4Response(1, nullptr, 0);
        return -1;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A missing main player counts as -1 and shares the handling of a failed send.
    const int32_t sent = main ? main.C2SItemMerge(record) : -1;
    if (sent < 0) {
        m_Cycle.SendFailed(u"the send failed");
        ClearData4Response(1, nullptr, 0);
    }
    return sent;
    K_GUARD_END(u"KOrvanItemMergeDlg::SendMergeBDL")
}

// ---- the answer and the resets ----

void KOrvanItemMergeDlg::ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size) {
    K_GUARD_BEGIN
    if (flag == 0) {
        ClearData();
    } else if (AutoPutOn() && answer && size >= kAnswerSize) {
        // If the position byte gives no known source, the equipment cannot be followed and the
        // window is emptied.
        const uint8_t source = m_Cycle.ResponseSourceKind(answer[kAnswerPosition]);
        if (source == eItemOpSource_None) {
            ClearData();
        } else {
            // Low byte first: bytes 0x05 and 0x01 give 0x0105, or 261. The drag data keeps all of
            // it, while byIndex further down keeps only the low byte, 5.
            const uint16_t index = uint16_t(answer[kAnswerIndex] | (answer[kAnswerIndex + 1] << 8));
            uint32_t itemId = 0;
            // Each byte is widened before the shift, so the top one cannot overflow a signed int.
            // Bytes 78 56 34 12 give 0x12345678.
            for (int32_t k = 0; k < 4; ++k) itemId |= uint32_t(answer[kAnswerItemId + k]) << (8 * k);
            // The place is stored twice, in the drag data and in the slot's own fields, and both
            // must agree. ClearStepData runs only after both are set.
            m_oOriginEquip.oDrag.m_wSourceKind = source;
            m_oOriginEquip.oDrag.m_dwItemId = itemId;
            m_oOriginEquip.oDrag.m_wSlotIndex = index;
            m_oOriginEquip.bySource = source;
            m_oOriginEquip.unItemID = itemId;
            m_oOriginEquip.byIndex = uint8_t(index);
            ClearStepData();
        }
    } else {
        ClearStepData();
    }
    // The refresh follows all three branches, so each reset above needs only to put the data
    // right.
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateLuckyStoneIcon();
    UpdateAntiDestroyIcon();
    UpdateAssuranceStoneIcon();
    UpdateScrollList();
    UpdateMaterialIcon();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemMergeDlg::ClearData4Response")
}

// Ends one merge without emptying the window. The callback lists the stones this dialog drops; a
// new stone slot has to be added there unless it is meant to stay.
void KOrvanItemMergeDlg::ClearStepData() {
    K_GUARD_BEGIN
    m_Cycle.StopTimeBar();
    // The anti-destroy stone is the one kept.
    steps::ResetStep(*this, m_oAntiDestroyStone, [this] { m_oLuckyStone = m_oAssuranceStone = SItemOpSlot{}; });
    K_GUARD_END(u"KOrvanItemMergeDlg::ClearStepData")
}

void KOrvanItemMergeDlg::ClearChoice() {
    K_GUARD_BEGIN
    steps::ClearChoice(*this);
    K_GUARD_END(u"KOrvanItemMergeDlg::ClearChoice")
}

// Resets the slots directly, without GiveBack, so a caller that still holds equipment has to
// return it first, as TakeEquip does.
void KOrvanItemMergeDlg::ClearData() {
    K_GUARD_BEGIN
    m_Cycle.ClearBoxes();
    ClearChoice();
    m_oOriginEquip.Reset();
    m_oLuckyStone = m_oAntiDestroyStone = m_oAssuranceStone = SItemOpSlot{};
    m_Cycle.StopTimeBar();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlg::ClearData")
}

// Checks that the held equipment is still in its place and may still be merged. Returns 0 if it
// can stay and 1 if not; it does not empty the slot itself.
int32_t KOrvanItemMergeDlg::RegetMergeItem() {
    K_GUARD_BEGIN
    if (IsHidden() || IsBusy()) return 1;
    const uint32_t itemId = m_oOriginEquip.unItemID;
    const int32_t index = m_oOriginEquip.byIndex;
    // The same class rule as for putting equipment in, shared by the backpack and worn branches.
    auto equipRowFits = [](uint32_t id) {
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(id);
        return attr && attr->wClassify <= MergeDlg::kEquipClassLast &&
               CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) != MergeDlg::kNoMergeEquip;
    };
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (m_oOriginEquip.bySource == eItemOpSource_Backpack) {
        CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
        CCompItemData* atIndex = nullptr;
        // Looks at the index alone, so an empty place gets its own log line. The later lookup by
        // id and index catches the case where a different item lies there.
        if (!area || area->GetItemByIdx(index, atIndex) != CItemAreaMain::kFound || !atIndex) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, 13,
                                                u"KOrvanItemMergeDlg::RegetMergeItem() no item at backpack index %d\n", index);
            CItemOperationCycle::DebugLine(KBasicString(u"Debug：RegetMergeItem() no item at the equipment's index"));
            return 1;
        }
        if (CItemManager::GetPlayerItem_DynamicFlag(atIndex, 5)) {
            MergeDlg::Message(CItemOperationCycle::kFlag5Message);
            return 1;
        }
        KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
        if (!backpack || !equipRowFits(itemId)) return 1;
        CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, index);
        if (!item) return 1;
        if (CItemManager::GetPlayerItem_DynamicFlag(item, 5)) {
            MergeDlg::Message(CItemOperationCycle::kFlag5Message);
            return 1;
        }
        // main needs no test here: without a player area would be null and the method would have
        // returned above.
        if (main.GetPaymentUnbindData(item->nPaymentUnbindIdx)) {
            MergeDlg::Message(CItemOperationCycle::kUnbindMessage);
            return 1;
        }
        m_oOriginEquip.oDrag.m_wSourceKind = eItemOpSource_Backpack;
        m_oOriginEquip.oDrag.m_dwItemId = itemId;
        m_oOriginEquip.oDrag.m_wSlotIndex = uint16_t(index);
        m_oOriginEquip.bySource = eItemOpSource_Backpack;
        // SendMergeBDL cleared the drag counts, so the equipment that stays gets its count of 1
        // again.
        backpack->SetDragCount(itemId, index, 1);
        return 0;
    }
    if (m_oOriginEquip.bySource == eItemOpSource_Worn) {
        SEquipWindowHooks::RefreshEquipWindows();
        CCompItemData* worn = CItemOperationCycle::WornItem(index);
        // WornItem finds by index only, so the id has to be compared to notice that other
        // equipment is now worn there.
        if (!worn || worn->GetItemID() != itemId) return 1;
        if (CItemManager::GetPlayerItem_DynamicFlag(worn, 5)) {
            MergeDlg::Message(CItemOperationCycle::kFlag5Message);
            return 1;
        }
        // Unlike in the backpack branch, nothing has shown yet that the player exists, so it is
        // tested here.
        if (main && main.GetPaymentUnbindData(worn->nPaymentUnbindIdx)) {
            MergeDlg::Message(CItemOperationCycle::kUnbindMessage);
            return 1;
        }
        if (!equipRowFits(itemId)) return 1;
        m_oOriginEquip.bySource = eItemOpSource_Worn;
        SEquipWindowHooks::PressEquipSlot(index);
        return 0;
    }
    // Reached when the slot has neither source, as with no equipment held.
    return 1;
    K_GUARD_END(u"KOrvanItemMergeDlg::RegetMergeItem")
}

// Counts each call, even when the boxes are off and nothing else happens.
void KOrvanItemMergeDlg::RefreshUI() {
    K_GUARD_BEGIN
    ++m_nRefreshCount;
    if (!AutoPutOn()) return;
    // With no scroll chosen there is nothing to check.
    if (eNewScrollType != kNoScroll) steps::RecheckScroll(*this, eNewScrollType);
    // The updates come after the recheck so that they show its outcome.
    UpdateScrollList();
    UpdateMaterialIcon();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemMergeDlg::RefreshUI")
}

// The boxes are told whether equipment is present.
void KOrvanItemMergeDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    m_Cycle.UpdateAutoPutBoxes(!m_oOriginEquip.IsEmpty());
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateAutoPutItem")
}

// ---- opening and closing ----

int KOrvanItemMergeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    steps::ShowOrHide(*this, shown, [this] {
        UpdateLuckyStoneIcon();
        UpdateAntiDestroyIcon();
        UpdateAssuranceStoneIcon();
    });
    return result;
    K_GUARD_END(u"KOrvanItemMergeDlg::OnShowWindow")
}

void KOrvanItemMergeDlg::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    m_Cycle.FollowMove(x, y);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnMoved")
}

// Nothing is cleared if the cycle refuses or Cancel returns false, so work under way keeps its
// slots. The data is emptied before the NPC function is ended.
void KOrvanItemMergeDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnCancel")) return;
    if (!m_Cycle.Cancel()) return;
    ClearData();
    CItemOperationCycle::EndNpcFunction(kNpcFunction);
    K_GUARD_END(u"KOrvanItemMergeDlg::OnCancel")
}

// The type is stored even if the label cannot be updated. ShowGoldIcons returns the id of the
// caption, and 0 leaves the present text in place.
void KOrvanItemMergeDlg::SetGoldType(int32_t type) {
    K_GUARD_BEGIN
    m_nGoldType = type;
    const uint32_t captionText = steps::ShowGoldIcons(m_apGoldIcon, type);
    if (captionText && m_pGoldLabel && CStringInfoManager::Exists()) {
        KBasicString caption;
        CStringInfoManager::Instance()->GetStringInfoData(captionText, caption);
        m_pGoldLabel->SetStaticText(caption, 0);
    }
    K_GUARD_END(u"KOrvanItemMergeDlg::SetGoldType")
}
