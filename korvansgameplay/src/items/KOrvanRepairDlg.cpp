// The repair windows (items/KOrvanRepairDlg.h): the repair slot and its
// four ways in, the seven worn pictures, the costs and buttons, the wide
// confirmation of a repair that lowers the maximum, the 49/x requests, the
// amounts and the closing by the controller's state.
#include "items/KOrvanRepairDlg.h"

#include "base/EquipWindowHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemOperationCycle.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/KNPCBase.h"
#include "world/KNPCDescribe.h"

// Both repair windows run on the shared base class, and the extended one places its amounts
// differently. The centre of the state is m_oSlot, which records one item by source kind and
// index. A click, a drop or the backpack fills it and asks for a cost; SetRepairOneCost stores a
// cost and sets the button. A button press then either sends the request or first opens a box
// listing the affected items. Whatever marks the old item carries in the backpack or on a worn
// picture must be taken off before m_oSlot is overwritten, because m_oSlot is what tells where
// they are.
IMPLEMENT_KRUNTIME_CLASS(KOrvanRepairVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanRepairDlg, KOrvanRepairVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanRepairExtendDlg, KOrvanRepairVirClass, 0)

KOrvanRepairVirClass::KOrvanRepairVirClass() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanRepairVirClass::~KOrvanRepairVirClass() = default;
void KOrvanRepairVirClass::class_PropertiesSetup() {}
void KOrvanRepairDlg::class_PropertiesSetup() {}
void KOrvanRepairExtendDlg::class_PropertiesSetup() {}

namespace RepairDlg {

// Indexed by picture, giving the worn slot: picture 0 shows slot 9, picture 2 shows slot 7. Each
// of the slots 4 to 10 occurs once, so the two translations below are inverses; a duplicate would
// make the reverse search stop at the first one.
constexpr int32_t kSlots[KOrvanRepairVirClass::kRepairPictures] = {9, 4, 7, 10, 6, 8, 5};
// Number of worn slots that are scanned and accepted, 0 to 16. This is wider than the seven
// pictures, so a valid worn slot may have no picture.
constexpr int32_t kWornSlots = 17;
constexpr uint16_t kMessageBoxKind = 2;

void Debug(const char16_t* text) { CItemOperationCycle::DebugLine(KBasicString(text)); }

// Gives an empty string when the string manager does not exist, so callers can append the result
// without a test.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// GetEquipmentData reports success with 0. A null result is used throughout as the test for "this
// item is not equipment", and also covers a missing item manager.
const SEQUIPMENTATTR* EquipRow(uint32_t itemId) {
    const SEQUIPMENTATTR* equip = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(itemId, equip) != 0) return nullptr;
    return equip;
}

CItemAreaMain* Area() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemAreaMain() : nullptr;
}

// Returns null for a bad index, a failed look-up and an entry whose item id is 0, so callers need
// just one test for an empty place. The index is checked against the current capacity.
CCompItemData* BackpackAt(int32_t index) {
    CItemAreaMain* area = Area();
    CCompItemData* item = nullptr;
    if (!area || index < 0 || index >= area->GetCapacity() || area->GetItemByIdx(index, item) != 0 || !item ||
        item->GetItemID() == 0)
        return nullptr;
    return item;
}

bool GoldCovers(int32_t cost) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main && main.CheckSufficientGold(cost) != 0;
}

// A cost of 0 means there is nothing to pay for, so the button stays off whatever the player owns.
// Otherwise enough gold or any silver at all turns it on; the amount of silver is not compared
// with the cost.
bool ButtonUsable(int32_t cost) {
    if (cost == 0) return false;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return GoldCovers(cost) || (main && main.GetSilver() != 0);
}

void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// A missing button counts as disabled, which stops the click handlers early. State 2 is the value
// the refresh methods set for an unusable button, 0 the one for a usable button.
bool Disabled(const KButtonBase* button) { return !button || button->m_nButtonState == 2; }

KBasicString Number(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}

}  // namespace RepairDlg

// ---- rules ----

int32_t KOrvanRepairVirClass::TransRepairIdx2EquipIdx(int32_t repairIndex) {
    K_GUARD_BEGIN
    if (repairIndex < 0 || repairIndex >= kRepairPictures) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::TransRepairIdx2EquipIdx() index out of range");
        return kBadEquipSlot;
    }
    return RepairDlg::kSlots[repairIndex];
    K_GUARD_END(u"KOrvanRepairVirClass::TransRepairIdx2EquipIdx")
}

// Searches the table backwards from worn slot to picture, for example slot 8 to picture 5. A slot
// without a picture, such as 12, gives kBadRepairIndex. Callers filter that with "k <
// kRepairPictures" before indexing m_apEquipPic, so the constant must not be smaller than
// kRepairPictures.
int32_t KOrvanRepairVirClass::TransEquipIdx2RepairIdx(int32_t equipSlot) {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kRepairPictures; ++k)
        if (RepairDlg::kSlots[k] == equipSlot) return k;
    RepairDlg::Debug(u"Debug：KOrvanRepairDlg::TransEquipIdx2RepairIdx() slot out of range");
    return kBadRepairIndex;
    K_GUARD_END(u"KOrvanRepairVirClass::TransEquipIdx2RepairIdx")
}

// Works out the figures that decide whether a repair needs confirming. nCeiling is the item's own
// maximum, or the table's when its own is 0. nUsable is the maximum counted on after the repair.
// With an own maximum of 80 and a table maximum of 100, a lowering repair gives 80 - 10 = 70, and
// any other gives 100. It can be zero or negative: own 10 and table 100 give 0.
KOrvanRepairVirClass::SEndurance KOrvanRepairVirClass::Endurance(int32_t current, int32_t ownMax, int32_t tableMax,
                                                                 bool lowers) {
    K_GUARD_BEGIN
    SEndurance e;
    e.nCurrent = current;
    e.nOwnMax = ownMax;
    e.nTableMax = tableMax;
    // An own maximum of 0 stands for "not set" here. The lowering branch below still subtracts
    // from ownMax itself, so in that case nUsable is 0 or less for a table maximum that is not
    // negative.
    e.nCeiling = ownMax != 0 ? ownMax : tableMax;
    // A tenth in single precision (0.1f is a little above 0.1), truncated.
    e.nUsable = lowers ? ownMax - int32_t(float(tableMax) * 0.1f) : tableMax;
    return e;
    K_GUARD_END(u"KOrvanRepairVirClass::Endurance")
}

// Fills out from the item and its equipment row. On false, out is left untouched; null is
// accepted, so the result of SlotItem can be passed in directly.
bool KOrvanRepairVirClass::EnduranceOf(const CCompItemData* item, SEndurance& out) {
    K_GUARD_BEGIN
    if (!item || !CItemManager::Exists()) return false;
    const SEQUIPMENTATTR* equip = RepairDlg::EquipRow(item->GetItemID());
    if (!equip) return false;
    // The result 200 selects the calculation that takes a tenth off the maximum. IsEquipRepairAble
    // tests for the same value through the overload that takes the item row.
    const bool lowers = CItemManager::Instance()->IsNoConsumeEquip(item->GetItemID()) == 200;
    out = Endurance(item->GetEndurance(), item->GetMaxEndurance(), equip->nMaxDamage, lowers);
    return true;
    K_GUARD_END(u"KOrvanRepairVirClass::EnduranceOf")
}

// Builds one line for the confirmation box, or returns false when there is nothing to confirm: no
// usable maximum, endurance already at the ceiling, or a ceiling the repair would not change. With
// current 40, ceiling 80 and usable 70 the line carries the numbers 40, 80, 70 and 70. False does
// not mean the repair is impossible, so callers must test nUsable themselves if that matters.
bool KOrvanRepairVirClass::ListLine(const SEndurance& e, const KBasicString& name, KBasicString& out) {
    K_GUARD_BEGIN
    if (e.nUsable <= 0 || e.nCurrent >= e.nCeiling || e.nCeiling == e.nUsable) return false;
    out = RepairDlg::Text(kLine1);
    out += name;
    out += RepairDlg::Text(kLine2);
    out += RepairDlg::Number(e.nCurrent);
    out += RepairDlg::Text(kLine3);
    out += RepairDlg::Number(e.nCeiling);
    out += RepairDlg::Text(kLine4);
    out += RepairDlg::Number(e.nUsable);
    out += RepairDlg::Text(kLine5);
    out += RepairDlg::Number(e.nUsable);
    // The doubled backslash puts two characters into the text, a backslash and an n, not a line
    // feed. OpenBox joins its parts in the same way.
    out += KBasicString(u"\\n");
    return true;
    K_GUARD_END(u"KOrvanRepairVirClass::ListLine")
}

// The region decides which of the two windows is in use, so only that kind is searched for. Null
// when the window manager or the dialog is missing.
KOrvanRepairVirClass* FindRepairDlg() {
    if (!KWindowManager::Exists()) return nullptr;
    const uint16_t kind = KSystemConfig::IsEnglishRegionLoaded() ? KOrvanRepairExtendDlg::kKind : KOrvanRepairDlg::kKind;
    return KWindowManager::Instance()->FindDialog<KOrvanRepairVirClass>(kind);
}

// ---- the window ----

void KOrvanRepairVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pChild0 = child(0);
    m_pRepairAllBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pRepairOneBtn = dynamic_cast<KButtonBase*>(child(2));
    if (m_pRepairAllBtn) m_pRepairAllBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnRepairAll(); };
    if (m_pRepairOneBtn) m_pRepairOneBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnRepairOne(); };
    m_pChild3 = child(3);
    m_pSlotPic = dynamic_cast<KItemPicture*>(child(4));
    // The picture indexes are what OnCommand and AskDragData compare against: kSlotSubId for the
    // repair slot, 0 to 6 for the worn pictures. kSlotSubId must therefore stay outside 0 to 6.
    if (m_pSlotPic) m_pSlotPic->m_nIndex = kSlotSubId;
    for (int32_t k = 0; k < kRepairPictures; ++k) {
        m_apEquipPic[k] = dynamic_cast<KItemPicture*>(child(5 + k));
        if (m_apEquipPic[k]) m_apEquipPic[k]->m_nIndex = k;
    }
    m_pNameLabel = dynamic_cast<KLabel*>(child(12));
    m_pTitleLabel = dynamic_cast<KLabel*>(child(13));
    if (n < 14)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanRepairDlg::InitWindow() dialog %d: %d of 14 children\n",
                                            int32_t(GetDialogKind()), n);
    m_oSlot.Clear();
    K_GUARD_END(u"KOrvanRepairVirClass::InitWindow")
}

// Looks the item up anew on each call, since m_oSlot holds only a source and an index. The result
// is whatever lies at that place now, and null if the place has become empty, the slot holds
// nothing or the kind is another one.
CCompItemData* KOrvanRepairVirClass::SlotItem() const {
    K_GUARD_BEGIN
    if (m_oSlot.m_wSourceKind == eItemOpSource_Backpack) return RepairDlg::BackpackAt(m_oSlot.m_wSlotIndex);
    if (m_oSlot.m_wSourceKind == eItemOpSource_Worn) {
        // The index is unsigned, so the upper bound is the only one to test.
        if (m_oSlot.m_wSlotIndex >= RepairDlg::kWornSlots) return nullptr;
        return CItemOperationCycle::WornItem(m_oSlot.m_wSlotIndex);
    }
    return nullptr;
    K_GUARD_END(u"KOrvanRepairVirClass::SlotItem")
}

// Not a silent test: a refusal for the value 200 shows a message with the item's name. Call it
// where the player has just tried to put an item in, not from a refresh.
bool KOrvanRepairVirClass::IsEquipRepairAble(const SITEMATTR* attr) const {
    K_GUARD_BEGIN
    if (!attr || !CItemManager::Exists()) return false;
    if (CItemManager::Instance()->IsNoConsumeEquip(attr) == 200) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(kCannotRepair), attr->strItemName);
        return false;
    }
    return true;
    K_GUARD_END(u"KOrvanRepairVirClass::IsEquipRepairAble")
}

// A new cost is drawn into the cached picture (docs/crafting.md).
void KOrvanRepairVirClass::SetRepairAllCost(int32_t cost) {
    K_GUARD_BEGIN
    m_nRepairAllCost = cost;
    RefreshRepairAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::SetRepairAllCost")
}

void KOrvanRepairVirClass::SetRepairOneCost(int32_t cost) {
    K_GUARD_BEGIN
    m_nRepairOneCost = cost;
    RefreshRepairOneBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::SetRepairOneCost")
}

// Redraws everything from the current state. A hidden window is skipped, as OnShowWindow rebuilds
// all of this when it is shown.
void KOrvanRepairVirClass::UpdateData() {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    RefreshSingleRepairPic();
    RefreshEquipedPic();
    RefreshRepairAllBtnState();
    RefreshRepairOneBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::UpdateData")
}

// Empties the repair slot and takes the marks off the item's source. The source is read first,
// because Clear wipes the kind and index needed to find the marks. Only the repair-one cost is
// zeroed; the repair-all cost stays. The buttons are not refreshed here, so callers do that
// afterwards.
void KOrvanRepairVirClass::InitData() {
    K_GUARD_BEGIN
    if (m_oSlot.m_wSourceKind == eItemOpSource_Backpack) {
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->ClearDragCount();
    } else if (m_oSlot.m_wSourceKind == eItemOpSource_Worn) {
        const int32_t k = TransEquipIdx2RepairIdx(m_oSlot.m_wSlotIndex);
        // A worn item without a picture gives kBadRepairIndex and fails this test, so there is no
        // mark to release.
        if (k < kRepairPictures && m_apEquipPic[k]) m_apEquipPic[k]->SetMouseDownState(0);
    }
    m_nRepairOneCost = 0;
    m_oSlot.Clear();
    if (m_pSlotPic) m_pSlotPic->ShowWindow(eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::InitData")
}

// Shows or hides the seven pictures according to what is worn now. Shown pictures also lose their
// pressed mark, so a caller that wants one marked must set it after this call, as DropAt does.
void KOrvanRepairVirClass::RefreshEquipedPic() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kRepairPictures; ++k) {
        KItemPicture* picture = m_apEquipPic[k];
        CCompItemData* item = CItemOperationCycle::WornItem(TransRepairIdx2EquipIdx(k));
        if (!item) {
            if (picture) picture->ShowWindow(eShow_Hide, 0);
            continue;
        }
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(item->GetItemID());
        if (!attr) {
            RepairDlg::Debug(u"Debug：KOrvanRepairDlg::RefreshEquipedPic() GetItemData Fail");
            // One item without a row ends the whole refresh: the later pictures keep their former
            // state and no redraw is asked for.
            return;
        }
        if (!picture) continue;
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(item->GetItemID());
        picture->m_wSourceIndex = item->GetMergeID();
        picture->ShowWindow(eShow_Show, 0);
        picture->SetShowIconState(CItemManager::Instance()->GetEquipPicShowType(item));
        picture->SetMouseDownState(0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::RefreshEquipedPic")
}

// Brings the slot picture in line with m_oSlot. An empty slot hides it; an unknown kind or an item
// that is no longer there leaves the picture as it was and writes a debug line.
void KOrvanRepairVirClass::RefreshSingleRepairPic() {
    K_GUARD_BEGIN
    if (m_oSlot.m_wSourceKind == eItemOpSource_None) {
        if (m_pSlotPic) m_pSlotPic->ShowWindow(eShow_Hide, 0);
        return;
    }
    if (m_oSlot.m_wSourceKind != eItemOpSource_Backpack && m_oSlot.m_wSourceKind != eItemOpSource_Worn) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::RefreshSingleRepairPic() drag type");
        return;
    }
    CCompItemData* item = SlotItem();
    if (!item) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::RefreshSingleRepairPic() no item");
        return;
    }
    if (m_pSlotPic) {
        // The icon name comes from the slot's own record, so each path that fills m_oSlot has to
        // supply m_strPicName.
        m_pSlotPic->SetItemPic(m_oSlot.m_strPicName, 1);
        m_pSlotPic->SetItemID(item->GetItemID());
        m_pSlotPic->m_wSourceIndex = item->GetMergeID();
        m_pSlotPic->SetShowIconState(CItemManager::Instance()->GetEquipPicShowType(item));
        m_pSlotPic->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::RefreshSingleRepairPic")
}

void KOrvanRepairVirClass::RefreshRepairAllBtnState() {
    K_GUARD_BEGIN
    RepairDlg::SetState(m_pRepairAllBtn, RepairDlg::ButtonUsable(m_nRepairAllCost) ? 0 : 2);
    K_GUARD_END(u"KOrvanRepairVirClass::RefreshRepairAllBtnState")
}

// Applies the cost rule first, then lets the endurance overrule it. An item with own maximum 10
// and table maximum 100 that is lowered by repair would end at 0, so its button stays off even
// with enough gold. With an empty slot EnduranceOf returns false and the cost alone decides.
void KOrvanRepairVirClass::RefreshRepairOneBtnState() {
    K_GUARD_BEGIN
    RepairDlg::SetState(m_pRepairOneBtn, RepairDlg::ButtonUsable(m_nRepairOneCost) ? 0 : 2);
    SEndurance e;
    if (EnduranceOf(SlotItem(), e) && e.nUsable <= 0) {
        RepairDlg::SetState(m_pRepairOneBtn, 2);
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::RefreshRepairOneBtnState() usable maximum 0");
    }
    K_GUARD_END(u"KOrvanRepairVirClass::RefreshRepairOneBtnState")
}

// Sends a single request for everything worn; the slot argument is 0 because the kind
// eRepairAllWorn names no particular item. Reached directly from a confirmed box, or through
// RepairAll_Callback when no box was needed.
void KOrvanRepairVirClass::RepairAll() {
    K_GUARD_BEGIN
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SRepairEquip(0, eRepairAllWorn);
    RepairDlg::SetState(m_pRepairAllBtn, 2);
    RefreshEquipedPic();
    RefreshRepairAllBtnState();
    K_GUARD_END(u"KOrvanRepairVirClass::RepairAll")
}

// Sends the request for the item in the slot, then empties the slot. The order matters: InitData
// clears m_oSlot, and the request takes its index from there. Since InitData also zeroes the cost,
// the refresh at the end switches the button off.
void KOrvanRepairVirClass::RepairOne() {
    K_GUARD_BEGIN
    const uint16_t source = m_oSlot.m_wSourceKind;
    if (source != eItemOpSource_Backpack && source != eItemOpSource_Worn) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::RepairOne() drag type");
        return;
    }
    if (const KPlayerFace main = KPlayerFace::MainPlayer())
        main.C2SRepairEquip(uint8_t(m_oSlot.m_wSlotIndex), source == eItemOpSource_Backpack ? eRepairBackpack : eRepairWorn);
    InitData();
    RefreshSingleRepairPic();
    RefreshEquipedPic();
    RefreshRepairOneBtnState();
    K_GUARD_END(u"KOrvanRepairVirClass::RepairOne")
}

// The route without a confirmation box. Too little gold ends in a message, and no request is sent.
void KOrvanRepairVirClass::RepairAll_Callback() {
    K_GUARD_BEGIN
    if (!RepairDlg::GoldCovers(m_nRepairAllCost)) {
        CItemOperationCycle::ShowMessage(kGoldShort);
        return;
    }
    RepairAll();
    K_GUARD_END(u"KOrvanRepairVirClass::RepairAll_Callback")
}

void KOrvanRepairVirClass::RepairOne_Callback() {
    K_GUARD_BEGIN
    if (!RepairDlg::GoldCovers(m_nRepairOneCost)) {
        CItemOperationCycle::ShowMessage(kGoldShort);
        return;
    }
    RepairOne();
    K_GUARD_END(u"KOrvanRepairVirClass::RepairOne_Callback")
}

// Shows the confirmation with the given lines between a head and a tail text. The code differs
// between the two repairs. Callers have already checked that the window manager exists, so it is
// used here without a test.
void KOrvanRepairVirClass::OpenBox(const KBasicString& lines, uint16_t code) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A box that is already engaged wins, and this call does nothing. The pending flag set below
    // is taken back by the two OnConfirm handlers.
    if (!main || main.IsMessageBoxEngaged()) return;
    KBasicString text = RepairDlg::Text(kBoxHead);
    text += KBasicString(u"\\n");
    text += lines;
    text += KBasicString(u"\\n\\n");
    text += RepairDlg::Text(kBoxTail);
    KWindowManager* windows = KWindowManager::Instance();
    KMessageBox* box = windows->GetMessageBox();
    main.SetMessageBoxPending(1);
    // The wide layout is switched on just for this one call and off again right after it, because
    // the box object is shared with other users of GetMessageBox.
    if (box) box->m_bWideLayout = 1;
    // The player's box callback reads its owner as the player.
    windows->MessageBox(&text, 24, main.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, code, 0, nullptr, 0, 0.0f, 0, 1, 1);
    if (box) box->m_bWideLayout = 0;
    K_GUARD_END(u"KOrvanRepairVirClass::OpenBox")
}

// Collects a line for each worn item whose maximum the repair would change. With no line the
// repair goes ahead at once, otherwise the player is asked first. The scan covers all 17 worn
// slots, not just the seven with pictures, as the request concerns everything worn.
void KOrvanRepairVirClass::OnRepairAll() {
    K_GUARD_BEGIN
    if (RepairDlg::Disabled(m_pRepairAllBtn) || !KWindowManager::Exists() ||
        !KWindowManager::Instance()->GetDialog(RepairDlg::kMessageBoxKind))
        return;
    KBasicString lines;
    bool listed = false;
    for (int32_t slot = 0; slot < RepairDlg::kWornSlots; ++slot) {
        CCompItemData* item = CItemOperationCycle::WornItem(slot);
        if (!item) continue;
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(item->GetItemID());
        if (!attr) return;  // no box, no request
        // Items that are not equipment, or for which the result is anything but 201, are left out
        // of the list. They do not stop the repair of the others.
        if (!RepairDlg::EquipRow(item->GetItemID()) || CItemManager::Instance()->IsNoConsumeEquip(attr) != 201) continue;
        SEndurance e;
        KBasicString line;
        if (!EnduranceOf(item, e) || !ListLine(e, attr->strItemName, line)) continue;
        lines += line;
        listed = true;
    }
    if (!listed) {
        RepairAll_Callback();
        return;
    }
    OpenBox(lines, kRepairAllCode);
    K_GUARD_END(u"KOrvanRepairVirClass::OnRepairAll")
}

// Like OnRepairAll, but for the item in the slot: it goes straight on when ListLine has nothing to
// confirm and opens the box otherwise.
void KOrvanRepairVirClass::OnRepairOne() {
    K_GUARD_BEGIN
    if (RepairDlg::Disabled(m_pRepairOneBtn) || !KWindowManager::Exists() ||
        !KWindowManager::Instance()->GetDialog(RepairDlg::kMessageBoxKind))
        return;
    if (m_oSlot.m_wSourceKind != eItemOpSource_Backpack && m_oSlot.m_wSourceKind != eItemOpSource_Worn) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::OnRepairOne() drag type");
        return;
    }
    CCompItemData* item = SlotItem();
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(item->GetItemID()) : nullptr;
    SEndurance e;
    if (!attr || !EnduranceOf(item, e)) return;
    // This must come before ListLine, which also returns false for a usable maximum of 0 or less.
    // Without it such an item would take the route without a box and be sent for repair.
    if (e.nUsable <= 0) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::OnRepairOne() usable maximum 0");
        return;
    }
    KBasicString line;
    if (!ListLine(e, attr->strItemName, line)) {
        RepairOne_Callback();
        return;
    }
    OpenBox(line, kRepairOneCode);
    K_GUARD_END(u"KOrvanRepairVirClass::OnRepairOne")
}

// Takes the answer of the box. The pending flag is cleared before the answer is looked at, so a
// refusal releases it too. Only answer 8 goes on to the repair, and the window is looked up
// afresh, as it may be gone by then.
void KOrvanRepairVirClass::OnConfirmRepairAllSilver(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer != 8) return;
    if (KOrvanRepairVirClass* dlg = FindRepairDlg()) dlg->RepairAll();
    K_GUARD_END(u"KOrvanRepairVirClass::OnConfirmRepairAllSilver")
}

// Same steps as the handler for all items. RepairOne reads m_oSlot at this moment, so if the slot
// was emptied while the box was open, its check of the source kind ends the repair.
void KOrvanRepairVirClass::OnConfirmRepairOneSilver(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer != 8) return;
    if (KOrvanRepairVirClass* dlg = FindRepairDlg()) dlg->RepairOne();
    K_GUARD_END(u"KOrvanRepairVirClass::OnConfirmRepairOneSilver")
}

// ---- putting items in ----

void KOrvanRepairVirClass::ClickEquipPicture(int32_t repairIndex) {
    K_GUARD_BEGIN
    // Refused before any look-up: only the seven pictures name a slot.
    if (repairIndex < 0 || repairIndex >= kRepairPictures) {
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::OnCommand() repair index out of range");
        return;
    }
    const int32_t slot = TransRepairIdx2EquipIdx(repairIndex);
    CCompItemData* item = CItemOperationCycle::WornItem(slot);
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(item->GetItemID()) : nullptr;
    if (!attr || !RepairDlg::EquipRow(item->GetItemID()) || !IsEquipRepairAble(attr)) return;
    SEndurance e;
    // The result can be ignored because the item and its equipment row were found just above, so e
    // gets filled.
    EnduranceOf(item, e);
    if (e.nCurrent >= e.nTableMax) {
        CItemOperationCycle::ShowMessage(kNoRepairNeeded);
        return;
    }
    if (m_apEquipPic[repairIndex]) m_apEquipPic[repairIndex]->SetMouseDownState(1);
    // Releases the item that was in the slot before, using the old contents of m_oSlot; hence this
    // stands before Clear. The comparison with slot keeps a second click on the same picture from
    // removing the mark set just above.
    if (m_oSlot.m_wSourceKind == eItemOpSource_Backpack) {
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
            backpack->SetDragCount(m_oSlot.m_dwItemId, m_oSlot.m_wSlotIndex, -1);
    } else if (m_oSlot.m_wSourceKind == eItemOpSource_Worn && m_oSlot.m_wSlotIndex != slot) {
        const int32_t k = TransEquipIdx2RepairIdx(m_oSlot.m_wSlotIndex);
        if (k < kRepairPictures && m_apEquipPic[k]) m_apEquipPic[k]->SetMouseDownState(0);
    }
    m_oSlot.Clear();
    m_oSlot.m_wSourceKind = eItemOpSource_Worn;
    m_oSlot.m_strPicName = attr->strIconName;
    m_oSlot.m_pSourceWindow = this;
    m_oSlot.m_dwItemId = item->GetItemID();
    m_oSlot.m_wSlotIndex = uint16_t(slot);
    // With an item in the slot, repairing everything is switched off. RefreshRepairAllBtnState
    // makes it depend on the cost again once the slot is emptied.
    RepairDlg::SetState(m_pRepairAllBtn, 2);
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SRepairEquip(uint8_t(slot), eCostWorn);
    RefreshSingleRepairPic();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::ClickEquipPicture")
}

// The way in from the backpack window, which gives just an index. Refusals again come before any
// change, and the previous item is released before its record is overwritten.
void KOrvanRepairVirClass::RepairEquipByItemDlg(int32_t backpackIndex) {
    K_GUARD_BEGIN
    CCompItemData* item = RepairDlg::BackpackAt(backpackIndex);
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(item->GetItemID()) : nullptr;
    if (!attr || !RepairDlg::EquipRow(item->GetItemID())) return;
    SEndurance e;
    EnduranceOf(item, e);
    if (e.nCurrent == e.nTableMax) {
        CItemOperationCycle::ShowMessage(kNoRepairNeeded);
        return;
    }
    if (attr->wClassify > 116) return;
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (m_oSlot.m_wSourceKind == eItemOpSource_Backpack && backpack)
        backpack->SetDragCount(m_oSlot.m_dwItemId, m_oSlot.m_wSlotIndex, -1);
    else if (m_oSlot.m_wSourceKind == eItemOpSource_Worn)
        RefreshEquipedPic();
    // Area() is not null here, since BackpackAt found the item through it. The new count is set
    // after the old one is released, so when the same entry is chosen again the last call is the
    // one that marks it.
    if (backpack) backpack->SetDragCount(item->GetItemID(), backpackIndex, RepairDlg::Area()->GetItemCountByIndex(backpackIndex));
    m_oSlot.Clear();
    m_oSlot.m_wSourceKind = eItemOpSource_Backpack;
    m_oSlot.m_pSourceWindow = backpack;
    m_oSlot.m_strPicName = attr->strIconName;
    m_oSlot.m_dwItemId = item->GetItemID();
    m_oSlot.m_wSlotIndex = uint16_t(backpackIndex);
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SRepairEquip(uint8_t(backpackIndex), eCostBackpack);
    RepairDlg::SetState(m_pRepairAllBtn, 2);
    RefreshSingleRepairPic();
    K_GUARD_END(u"KOrvanRepairVirClass::RepairEquipByItemDlg")
}

// Handles a drop at a point relative to the window and returns 1 if it was taken, 0 if not. The
// source kind picks the case: the slot's own item dropped on the return area empties the slot,
// while a backpack or worn item dropped on the put area fills it.
int KOrvanRepairVirClass::DropAt(const SDragData& data, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (data.m_wSourceKind == kDragRepairItem) {
        if (!InReturnArea(x, y)) return 0;
        InitData();
        RefreshEquipedPic();
        RefreshSingleRepairPic();
        RefreshRepairAllBtnState();
        RefreshRepairOneBtnState();
        OnDirtyNotify();
        return 1;
    }
    if (data.m_wSourceKind == eItemOpSource_Backpack) {
        if (data.m_wDragType != 0) return 0;
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(data.m_dwItemId);
        if (!attr || !RepairDlg::EquipRow(data.m_dwItemId)) return 0;
        CCompItemData* item = CItemOperationCycle::BackpackItem(data.m_dwItemId, data.m_wSlotIndex);
        if (!item) return 0;
        SEndurance e;
        EnduranceOf(item, e);
        // An item with nothing to repair is refused with a message before the position is tested,
        // so the message appears for a drop elsewhere in the window as well.
        if (e.nCurrent >= e.nTableMax) {
            CItemOperationCycle::ShowMessage(kNoRepairNeeded);
            return 0;
        }
        if (attr->wClassify > 116 || !IsEquipRepairAble(attr) || !InPutArea(x, y)) return 0;
        KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
        if (m_oSlot.m_wSourceKind == eItemOpSource_Backpack && backpack)
            backpack->SetDragCount(m_oSlot.m_dwItemId, m_oSlot.m_wSlotIndex, -1);
        else if (m_oSlot.m_wSourceKind == eItemOpSource_Worn)
            RefreshEquipedPic();
        if (backpack) backpack->SetDragCount(data.m_dwItemId, data.m_wSlotIndex, 1);
        // The drag record becomes the slot record as a whole. The release of the previous item
        // above depends on the old contents, so it cannot move below this line.
        m_oSlot = data;
        if (const KPlayerFace main = KPlayerFace::MainPlayer())
            main.C2SRepairEquip(uint8_t(data.m_wSlotIndex), eCostBackpack);
        RefreshSingleRepairPic();
        RefreshRepairOneBtnState();
        RepairDlg::SetState(m_pRepairAllBtn, 2);
        OnDirtyNotify();
        return 1;
    }
    if (data.m_wSourceKind == eItemOpSource_Worn) {
        if (!InPutArea(x, y)) return 0;
        if (data.m_wSlotIndex >= RepairDlg::kWornSlots) {
            RepairDlg::Debug(u"Debug：KOrvanRepairDlg::OnDrop() equipment slot out of range");
            return 0;
        }
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(data.m_dwItemId);
        if (!attr || !IsEquipRepairAble(attr)) return 0;
        // Releases the previous item and zeroes its cost. The refresh below then keeps the
        // repair-one button off until a new cost is set.
        InitData();
        m_oSlot = data;
        if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SRepairEquip(uint8_t(data.m_wSlotIndex), eCostWorn);
        RepairDlg::SetState(m_pRepairAllBtn, 2);
        RefreshEquipedPic();
        RefreshSingleRepairPic();
        RefreshRepairOneBtnState();
        // Marks the picture last, because RefreshEquipedPic has just cleared the pressed marks.
        // Slot 7 gives picture 2; a worn slot without a picture, such as 12, is accepted but
        // nothing is marked.
        const int32_t k = TransEquipIdx2RepairIdx(data.m_wSlotIndex);
        if (k < kRepairPictures && m_apEquipPic[k]) m_apEquipPic[k]->SetMouseDownState(1);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanRepairVirClass::DropAt")
}

int KOrvanRepairVirClass::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || IsHidden()) return 0;
    // Turns the cursor into window coordinates: a cursor at 500, 400 over a window at 300, 150
    // gives 200, 250.
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{};
    const KPoint at = GetWindowPos();
    return DropAt(*data, cursor.x - at.x, cursor.y - at.y);
    K_GUARD_END(u"KOrvanRepairVirClass::OnDrop")
}

// Called at the end of a drag. If the result is 0 and the point lies outside this window, the
// repair slot is emptied; inside the window it is kept.
void KOrvanRepairVirClass::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t) {
    K_GUARD_BEGIN
    if (!data || IsHidden() || result) return;
    const KPoint at = GetWindowPos();
    // The right and bottom edges are outside: a window at x 100 with a width of 200 covers 100 to
    // 299.
    const bool inside = point.x >= at.x && point.x < at.x + m_nWidth && point.y >= at.y && point.y < at.y + m_nHeight;
    if (inside || m_oSlot.m_wSourceKind == eItemOpSource_None) return;
    InitData();
    RefreshSingleRepairPic();
    RefreshRepairAllBtnState();
    RefreshRepairOneBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRepairVirClass::OnDropped")
}

// Fills the record when a drag begins and returns 1, or returns 0 if there is nothing to drag. An
// element from 0 to 6 is a worn picture, kSlotSubId is the repair slot.
int KOrvanRepairVirClass::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (element >= 0 && element < kRepairPictures) {
        const int32_t slot = TransRepairIdx2EquipIdx(element);
        CCompItemData* item = CItemOperationCycle::WornItem(slot);
        const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(item->GetItemID()) : nullptr;
        // A null item gives a null attr, so this test also covers the use of item below.
        if (!m_apEquipPic[element] || m_apEquipPic[element]->IsHidden() || !attr) return 0;
        data->m_wSourceKind = eItemOpSource_Worn;
        data->m_pSourceWindow = this;
        data->m_strPicName = attr->strIconName;
        data->m_dwItemId = item->GetItemID();
        data->m_wSlotIndex = uint16_t(slot);
        return 1;
    }
    if (element == kSlotSubId) {
        if (!m_pSlotPic || m_pSlotPic->IsHidden() || m_oSlot.m_wSourceKind == eItemOpSource_None) return 0;
        *data = m_oSlot;
        // After the copy, the kind is replaced by kDragRepairItem. That is how DropAt tells an
        // item being taken out of the slot from one being put in; with the original kind, it would
        // be handled as a new item.
        data->m_wDragType = 0;
        data->m_wSourceKind = kDragRepairItem;
        data->m_wSlotIndex = kSlotSubId;
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanRepairVirClass::AskDragData")
}

// Only a plain backpack drag, type 0, snaps to the repair slot's picture.
int KOrvanRepairVirClass::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 0;
    return CItemOperationCycle::DockOnIcon(m_pSlotPic, dock);
    K_GUARD_END(u"KOrvanRepairVirClass::AskDragDock")
}

// The low 16 bits hold the event and the high 16 bits the group: 0x00070003 is event 3 of group 7.
// Event 3 on the repair slot empties it, and event 1 on another index puts that worn item in.
// Other events of group 7 are swallowed with 1, while other groups go to the base class.
int KOrvanRepairVirClass::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    if (sub != 7) return KDialogBase::OnCommand(command, param);
    if (event == 3 && param == kSlotSubId) {
        if (m_oSlot.m_wSourceKind == eItemOpSource_None) return 1;
        InitData();
        RefreshSingleRepairPic();
        RefreshRepairAllBtnState();
        RefreshRepairOneBtnState();
        OnDirtyNotify();
        return 1;
    }
    if (event == 1 && param != kSlotSubId) {
        ClickEquipPicture(int32_t(param));
        return 1;
    }
    return 1;
    K_GUARD_END(u"KOrvanRepairVirClass::OnCommand")
}

// Returns 0 with data set when there is a tip, 1 when there is none. The tip object belongs to the
// window through m_pTip and is reused for each query, so the caller gets a borrowed pointer whose
// contents change with the next tip.
int KOrvanRepairVirClass::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                       int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (!hovered || !data || !m_pTip) return 1;
    CCompItemData* item = nullptr;
    SItemTipArgument arg;
    if (hovered == m_pSlotPic) {
        item = SlotItem();
        // Area type 0 goes with a backpack index and 1 with a worn slot. An empty slot also gives
        // 1 here, but then item is null and the method ends below.
        arg.nAreaType = m_oSlot.m_wSourceKind == eItemOpSource_Backpack ? 0 : 1;
        arg.byAreaIndex = uint8_t(m_oSlot.m_wSlotIndex);
    } else {
        for (int32_t k = 0; k < kRepairPictures; ++k)
            if (hovered == m_apEquipPic[k]) {
                item = CItemOperationCycle::WornItem(TransRepairIdx2EquipIdx(k));
                arg.nAreaType = 1;
                arg.byAreaIndex = uint8_t(TransRepairIdx2EquipIdx(k));
            }
    }
    if (!item) return 1;
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    arg.unTargetItemID = item->GetItemID();
    arg.pItem = item;
    if (m_pTip->GenerateItemTipData(item->m_sHead, &arg, nullptr) != 0) return 1;
    *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanRepairVirClass::QueryTipData")
}

// Showing and hiding take the backpack window along. On show the names are fetched from the NPC
// menu and the repair slot starts empty; on hide the backpack is detached and its counts are
// cleared. m_oSlot itself keeps its contents on hide and is emptied at the next show.
int KOrvanRepairVirClass::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Show, CItemOperationCycle::kBackpackKind, 0);
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->SetAttachDialog(1);
        KOrvanNpcMenuDlg* menu = KWindowManager::Exists()
                                     ? KWindowManager::Instance()->FindDialog<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind)
                                     : nullptr;
        KBasicString name;
        // Falls back to a default text if the menu is missing, the look-up fails or the name is
        // empty.
        if (!menu || menu->GetTalkNpcName(name) != 0 || name.IsEmpty()) name = RepairDlg::Text(kNameDefault);
        m_strName = name;
        auto* npc = menu ? dynamic_cast<KNPCBase*>(menu->GetTalkNpcPawn()) : nullptr;
        if (m_pTitleLabel) {
            KBasicString value;
            // Without an NPC the title gets the default. An NPC whose description has REPAIREQUIP
            // / TITLETEXTID supplies its own text id; if that value is not found, the label keeps
            // the text it had.
            if (!npc)
                m_pTitleLabel->SetText(RepairDlg::Text(kTitleDefault));
            else if (npc->m_pNPCDescribe &&
                     npc->m_pNPCDescribe->GetVarValue(KBasicString(u"REPAIREQUIP"), KBasicString(u"TITLETEXTID"), value) == 100)
                m_pTitleLabel->SetText(RepairDlg::Text(uint32_t(value.ToInt())));
        }
        // Comes before the refreshes, so that they draw an empty slot and a repair-one cost of 0.
        InitData();
        RefreshEquipedPic();
        RefreshSingleRepairPic();
        RefreshRepairAllBtnState();
        RefreshRepairOneBtnState();
        OnDirtyNotify();
    } else {
        if (KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Hide, CItemOperationCycle::kBackpackKind, 0);
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) {
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
    }
    K_GUARD_END(u"KOrvanRepairVirClass::OnShowWindow")
    return result;
}

// Hides the window, then ends the activity behind it in the way the controller's state calls for:
// one request for state 4, another call for a talk with an NPC.
void KOrvanRepairVirClass::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Stays -1 without a player or controller. Getting state 4 or a state read from the controller
    // therefore implies that main is valid for the calls below.
    const int32_t state = main && main.GetPlayerController() ? main.GetPlayerController()->GetCurrentStateID() : -1;
    if (state == 4)
        main.C2SIBUseResult(11, 9);
    else if (state == EPS_Talk)
        main.ToggleNpcFuncView(2, kNpcFunction, 0);
    else
        RepairDlg::Debug(u"Debug：KOrvanRepairDlg::OnCancel() controller state");
    K_GUARD_END(u"KOrvanRepairVirClass::OnCancel")
}

// Into the cache, in the window's own coordinates: the name label's text
// and the three amounts (gold, repair-all and repair-one costs).
void KOrvanRepairVirClass::RenderCachedContent() {
    K_GUARD_BEGIN
    if (m_pNameLabel) m_pNameLabel->SetText(m_strName);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The captions, the rows and m_astrAmount share one order: gold, repair all, repair one. Gold
    // is thus drawn at 382, the repair-all cost at 277 and the repair-one cost at 357. A change to
    // one array must be made in the others too.
    const uint32_t captions[3] = {6086, 6084, 6085};
    const int32_t rows[3] = {382, 277, 357};
    // Without a player this stays empty and the loop skips it, whereas a cost of 0 is still drawn
    // as "0".
    m_astrAmount[0] = main ? RepairDlg::Number(main.GetGold()) : KBasicString();
    m_astrAmount[1] = RepairDlg::Number(m_nRepairAllCost);
    m_astrAmount[2] = RepairDlg::Number(m_nRepairOneCost);
    KRenderInterface* renderer = g_KRenderInterface;
    for (int32_t k = 0; k < 3; ++k) {
        if (m_astrAmount[k].IsEmpty()) continue;
        // The position is stored even if there is no renderer and nothing is drawn.
        m_anAmountX[k] = AmountX(m_astrAmount[k], captions[k]);
        if (!renderer) continue;
        const KColor colour = CItemOperationCycle::MoneyColour(m_astrAmount[k]);
        renderer->DrawText(m_anAmountX[k], rows[k], m_astrAmount[k].c_str(), &colour, 0, 1, 14);
    }
    K_GUARD_END(u"KOrvanRepairVirClass::RenderCachedContent")
}

// Appends the same amounts in the same order as they are drawn. A hidden window adds nothing, and
// without a player the gold is left out, so entries cannot be identified by a fixed position.
void KOrvanRepairVirClass::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main) out.PushBack(RepairDlg::Number(main.GetGold()));
    out.PushBack(RepairDlg::Number(m_nRepairAllCost));
    out.PushBack(RepairDlg::Number(m_nRepairOneCost));
    K_GUARD_END(u"KOrvanRepairVirClass::GetDrawnTexts")
}

// 770: right-aligned at 208.
int32_t KOrvanRepairVirClass::AmountX(const KBasicString& amount, uint32_t) const {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const float width = renderer ? renderer->CalcTextWidth(amount.c_str(), 14, 0) : 0.0f;
    return int32_t(208.0f - width);
    K_GUARD_END(u"KOrvanRepairVirClass::AmountX")
}

// 818: after the caption, cut to 150 pixels.
int32_t KOrvanRepairExtendDlg::AmountX(const KBasicString&, uint32_t captionId) const {
    K_GUARD_BEGIN
    KBasicString caption;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(captionId), &caption);
    return KWindowManager::CalculationEndWord(caption, 52, 5, 150, 0, 14);
    K_GUARD_END(u"KOrvanRepairExtendDlg::AmountX")
}
