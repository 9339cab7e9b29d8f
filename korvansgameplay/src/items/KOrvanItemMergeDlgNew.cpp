// KOrvanItemMergeDlgNew and its English-region form (items/
// KOrvanItemMergeDlg.h): the agree, the request and the answer's reset.
// The decisions are the plain rules of crafting/NewItemMergeRules.h; this
// file reads the items and switches for them.
#include "items/KOrvanItemMergeDlg.h"

#include "ItemMergeWindowSteps.h"
#include "base/EquipWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemMergeMessages.h"
#include "crafting/NewItemMergeRules.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KWindowManager.h"

namespace steps = ItemMergeWindowSteps;

namespace MergeDlgNew {

constexpr int32_t kLogCategory = 13;
// A ticked stone box with no stone (the window's text, not the cycle's 19380).
constexpr uint32_t kEmptyBoxText = 15923;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Gives null while the manager singleton does not exist, so UpdateBtnState and OnAgree test the
// pointer before they use it, and a new caller has to do the same.
CItemMergeManager* Merges() { return CItemMergeManager::Exists() ? CItemMergeManager::Instance() : nullptr; }

// The name and the number are handed on in this order, so a format passed in must hold a %s first
// and a %d second. Swapped, the logger would read a pointer as a number.
void Log(const char16_t* format, const char16_t* name, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, format, name, value);
}

}  // namespace MergeDlgNew

// This answer splits the window into two modes. When it is true the stone comes from the ticked
// box at agree time; when it is false the player puts a stone into the stone slot. The cycle can
// say yes only after InitWindow has bound it and handed it the box.
bool KOrvanItemMergeDlgNew::AutoPutOn() const {
    K_GUARD_BEGIN
    return m_Cycle.AutoPutOn();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::AutoPutOn")
}

// The item is looked up from the slot again on each call, and the window keeps no pointer to it.
// Callers must test for null, since the slot may still name an item that can no longer be found.
CCompItemData* KOrvanItemMergeDlgNew::EquipInstance() const {
    K_GUARD_BEGIN
    return steps::MainSlotItem(m_oOriginEquip);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::EquipInstance")
}

// Returns 0 for a negative kind, for an entry the item does not have and for an entry without a
// merge, so callers cannot tell these apart. An item merged only once gives its own id for kind 0
// and 0 for kinds 1 and 2.
uint16_t KOrvanItemMergeDlgNew::KindMergeId(CCompItemData& item, int32_t kind) {
    K_GUARD_BEGIN
    if (kind == 0) return item.GetMergeID();
    SEXTMERGEINFO* ext = nullptr;
    if (kind < 0 || item.GetExtMergeInfo(kind, &ext) != 0 || !ext) return 0;
    return ext->wMergeID;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::KindMergeId")
}

// Works out which merge id the scroll would give the equipment now in the slot. It returns 0 on
// success and otherwise a result code that ResponseMessageId turns into a text. It is const and
// writes mergeId only on success, so PlainTip can call it for a hovered row without touching the
// player's choice.
int32_t KOrvanItemMergeDlgNew::CheckSelectScroll(uint16_t& mergeId, int32_t scrollType) const {
    K_GUARD_BEGIN
    if (scrollType < 0 || scrollType > 12) return 16;
    // The range test comes before this one, so a scroll number of 13 gives 16 even with an empty
    // slot, while a number from 0 to 12 with an empty slot gives 1.
    if (m_oOriginEquip.IsEmpty()) return 1;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    if (!attr) return 16;
    const int32_t equipType = CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify);
    // Merge type 6 counts as equipment that cannot be merged. OnDrop, OnItemMergeByItemDlg and
    // RegetMergeItem make the same test, so a change here has to be made there too.
    if (equipType == 6) return 16;
    const int32_t mergeType = CItemMergeManager::TransMergeScroll_Equip2Additive(equipType, scrollType);
    // 26 stands for no merge type: this scroll does not fit this type of equipment.
    // UpdateRenderString starts its type variables from the same value.
    if (mergeType == 26) return 11;
    // Kind 0 builds on the item's own merge, kinds 1 and 2 on its extended
    // entry of that number.
    int32_t level = 0;
    KPlayerBase* player = KPlayerFace::MainPlayer().Get();
    const int32_t generated =
        m_nMergeKind == 0
            ? CItemMergeManager::GenerateNewMergeLev(level, player, m_oOriginEquip.unItemID, m_oOriginEquip.byIndex,
                                                     mergeType, m_oOriginEquip.bySource)
            : CItemMergeManager::GenerateNewMergeLev(level, player, m_oOriginEquip.unItemID, m_oOriginEquip.byIndex,
                                                     mergeType, m_oOriginEquip.bySource, m_nMergeKind);
    if (generated != 0) return generated;
    // The id is built in a local, so a failed composition or a level above the limit leaves the
    // caller's mergeId as it was.
    uint16_t composed = 0;
    if (CItemMergeManager::ComposeEquipMergeID(composed, mergeType, equipType, level) != 0) return 16;
    // The limit itself is still allowed: with a switch value of 9, level 9 passes and level 10
    // gives 5.
    if (level > CSysFunctionManager::SwitchValue(FO_MAXMERGELEV)) return 5;
    mergeId = composed;
    return 0;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::CheckSelectScroll")
}

// A result outside 0 to 19 is logged but still goes through the lookup below; a message appears
// only if that gives an id other than 0. With debug output on, result 10 shows 51811 as a second
// message.
void KOrvanItemMergeDlgNew::ShowResponseMessage(int32_t result) {
    K_GUARD_BEGIN
    const bool debug = IsDebugOutputOn();
    if (result < 0 || result > 19)
        MergeDlgNew::Log(u"%s::ShowResponseMessage() unknown result %d\n", LogName(), result);
    if (const uint32_t id = KOrvanItemMergeDlg::ResponseMessageId(result, debug)) CItemOperationCycle::ShowMessage(id);
    if (result == 10 && debug) CItemOperationCycle::ShowMessage(51811);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ShowResponseMessage")
}

// The button is disabled first (state 2) and enabled again (state 0) only if every condition
// holds: a chosen scroll, a new merge id, equipment that can be read, a material check that
// answers 0, and a stone. Whatever changes one of these has to call this method afterwards,
// because OnAgree and Agree both refuse while the state is 2.
void KOrvanItemMergeDlgNew::UpdateBtnState() {
    K_GUARD_BEGIN
    if (!m_pAgreeButton) return;
    m_pAgreeButton->ForceButtonState(2);
    CItemMergeManager* merges = MergeDlgNew::Merges();
    bool ready = eNewScrollType != kNoScroll && m_wNewMergeID != 0 && EquipInstance() != nullptr && merges &&
                 merges->CheckMergePay_Material(KPlayerFace::MainPlayer().Get(), eNewScrollType, m_oOriginEquip.unItemID,
                                                m_wNewMergeID) == 0;
    if (ready && AutoPutOn()) {
        KOrvanAutoPutItem* box = m_pAutoPutBox;
        uint32_t id = 0;
        uint8_t index = 0;
        const bool ticked = box->m_pCheckBox && box->m_pCheckBox->GetCheck();
        // id keeps its 0 when the box is unticked or has no choice, and held is then false without
        // asking the item area.
        if (ticked) box->GetTheSelectItemIDAndIndex(id, index);
        const KPlayerFace main = KPlayerFace::MainPlayer();
        CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
        // The count is taken by item id, not by place, so the choice stays valid while any stone
        // of that id is left, even if the stack at the remembered index is used up.
        const bool held = id != 0 && area && area->GetTotalPushedByItemID(id) > 0;
        // A ticked box whose stone is all gone is unticked.
        if (ticked && !held && box->m_pCheckBox) box->m_pCheckBox->SetCheck(0);
        ready = ticked && held;
    } else if (ready) {
        // Without the box, the slot must hold an item of the stone class; an empty slot keeps the
        // button disabled even when scroll and materials are in order.
        const SITEMATTR* stone = m_oMergeStickyStone.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(m_oMergeStickyStone.unItemID);
        ready = stone && stone->wClassify == kStoneClass;
    }
    if (ready) m_pAgreeButton->ForceButtonState(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateBtnState")
}

// ---- putting items in and choosing a scroll ----

bool KOrvanItemMergeDlgNew::KindAllows(CCompItemData& item) const {
    // Kind 0 passes for any item. With kind 2, an item that has its own merge but an empty entry 1
    // is refused, since the entries must be filled in order.
    K_GUARD_BEGIN
    // Kind 1 builds on the item's own merge, kind 2 also on entry 1.
    return !((m_nMergeKind == 1 && item.GetMergeID() == 0) ||
             (m_nMergeKind == 2 && (item.GetMergeID() == 0 || KindMergeId(item, 1) == 0)));
    K_GUARD_END(u"KOrvanItemMergeDlgNew::KindAllows")
}

// Tests nothing itself: OnDrop and OnItemMergeByItemDlg must have checked the item first. The
// former equipment is given back before anything else, because both ClearData and FillMainSlot
// overwrite the slot, which is the record of what to give back. drag is null when the item did not
// come from a drag.
void KOrvanItemMergeDlgNew::TakeEquip(uint32_t itemId, int32_t index, uint8_t source, const SDragData* drag) {
    K_GUARD_BEGIN
    if (!m_oOriginEquip.IsEmpty()) CItemOperationCycle::GiveBack(m_oOriginEquip, m_oOriginEquip.bySource);
    // Only backpack equipment in box mode gets this full reset of boxes, choice and slots. Worn
    // equipment, or any equipment without the box, goes straight to filling the slot.
    if (source == eItemOpSource_Backpack && AutoPutOn()) {
        m_Cycle.ClearBoxes();
        ClearData();
    }
    steps::FillMainSlot(m_oOriginEquip, itemId, index, source, drag);
    steps::AfterEquipChange(*this);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::TakeEquip")
}

// Updates the stone's icon but not the agree button, so both callers follow it with
// UpdateBtnState.
void KOrvanItemMergeDlgNew::PutStone(uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::PutInto(m_oMergeStickyStone, itemId, index);
    UpdateAntiDestroyIcon();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::PutStone")
}

int KOrvanItemMergeDlgNew::OnDrop(SDragData* data) {
    // Returns 0 only when the window is hidden. Once it is visible the drop is answered with 1
    // even if the item is refused, so the return value does not tell whether anything was put in.
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    if (!data || !CItemOperationCycle::AcceptsDock(data) || !CItemOperationCycle::Backpack()) return 1;
    const uint8_t source = uint8_t(data->m_wSourceKind);
    // Only the low byte of the place is kept, to match the slot's byIndex: 0x0105 becomes 5.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    const uint32_t itemId = data->m_dwItemId;
    const SITEMATTR* attr = nullptr;
    // The item at its place (or worn), flag 5, the unbind entry, the row.
    CCompItemData* item = m_Cycle.CheckPutIn(itemId, index, source, true, true, &attr);
    if (!item || !attr) return 1;
    // Classes up to and including 116 take the equipment path throughout this window; 117 and
    // above can only be a stone or be turned away.
    if (attr->wClassify <= 116) {
        // Tested before the merge type, so an item that fails both shows 20226, while one that
        // fails only on merge type 6 is refused without a message.
        if (!KindAllows(*item)) {
            CItemOperationCycle::ShowMessage(20226);
            return 1;
        }
        if (CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) == 6) return 1;
        TakeEquip(itemId, index, source, data);
    } else if (source != eItemOpSource_Backpack) {
        return 1;  // worn: equipment only
    } else if (attr->wClassify == kStoneClass && !AutoPutOn()) {
        PutStone(itemId, index);
        UpdateBtnState();
    }
    // Any other backpack item is not taken, but the empty box still says so.
    if (AutoPutOn() && m_pAutoPutBox) {
        // Reached after equipment has been taken too, so putting in equipment while the box has no
        // stone to offer shows the message for result 8 at once.
        uint32_t id = 0;
        uint8_t at = 0;
        m_pAutoPutBox->GetTheSelectItemIDAndIndex(id, at);
        if (id == 0) ShowResponseMessage(8);
    }
    return 1;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnDrop")
}

// Takes a backpack item without a drag. It ends in the same TakeEquip and PutStone as OnDrop, but
// makes the checks one by one instead of through CheckPutIn, so a new condition for putting items
// in has to be added on both paths.
void KOrvanItemMergeDlgNew::OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (slot.GetDynamicFlag(5)) return CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
    if (!CItemOperationCycle::Backpack()) return;
    const uint32_t itemId = slot.GetItemID();
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!attr) return;
    if (attr->wClassify == kStoneClass && !AutoPutOn()) {
        // The agree button follows the stone as after a drop: without the
        // refresh a window ready to merge would keep it disabled.
        if (CItemOperationCycle::BackpackItem(itemId, backpackIndex)) {
            PutStone(itemId, backpackIndex);
            UpdateBtnState();
        }
        return;
    }
    if (attr->wClassify > 116) return;
    if (CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) == 6) return;
    CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, backpackIndex);
    if (!item) return;
    if (!KindAllows(*item)) return CItemOperationCycle::ShowMessage(20226);
    // The flag was tested above on the slot passed in; here it is tested on the item found in the
    // backpack, which is the one TakeEquip will refer to.
    if (CItemManager::GetPlayerItem_DynamicFlag(item, 5))
        return CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx))
        return CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
    TakeEquip(itemId, backpackIndex, eItemOpSource_Backpack, nullptr);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnItemMergeByItemDlg")
}

// Shared by the double click and by dragging an item out of the window. The follow-up updates run
// only if something was really taken out, and a sub id other than the two slots does nothing.
void KOrvanItemMergeDlgNew::TakeOutSlot(int32_t subId) {
    K_GUARD_BEGIN
    if (subId == kEquipSubId) {
        if (steps::GiveBackEquip(*this)) steps::AfterEquipChange(*this);
    } else if (subId == kStoneSubId) {
        if (CItemOperationCycle::TakeOut(m_oMergeStickyStone)) {
            // Clearing the id marks the stone as gone before the icon and the button read the slot
            // again.
            m_oMergeStickyStone.unItemID = 0;
            UpdateAntiDestroyIcon();
            UpdateBtnState();
        }
    }
    K_GUARD_END(u"KOrvanItemMergeDlgNew::TakeOutSlot")
}

int KOrvanItemMergeDlgNew::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return KOrvanItemMergeVirClass::OnCommand(command, param);
    // The low half is the event and the high half the sub code: 0x00070003 is event 3 with sub 7,
    // a double click on a slot. Event 3 with any other sub goes to the base class.
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    switch (event) {
    case 3:  // a double click on a slot
        if (sub != 7) break;
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->EnableSeparateIBGuideTime();
        TakeOutSlot(int32_t(param & 0xFFFF));
        return 1;
    case 7:  // the box changed
        if (!AutoPutOn()) break;
        UpdateRenderString();
        // UpdateRenderString returns early when a lookup fails and then leaves the button alone,
        // so the button is refreshed here in any case.
        UpdateBtnState();
        return 1;
    case 20: {
        // param is the row on screen, not the scroll: with 3 as the first line, row 2 means scroll
        // 5. The sum is held in 64 bits and cut to 32 only after the range tests have passed.
        const int64_t type = int64_t(m_nFirstLine) + int64_t(param);
        if (param < 0 || param >= Lines() || type >= kNoScroll) return 1;
        steps::ChooseScroll(*this, int32_t(type));
        return 1;
    }
    case 58:
        // The window's own guide button carries type 35; parameter 4 (the
        // anti-destroy stone's guide of the older window) still opens 4.
        if ((param == 4 || param == kGuideType) && m_oMergeStickyStone.IsEmpty() && CItemFunctionManager::Exists())
            CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return 1;
    default: break;
    }
    return KOrvanItemMergeVirClass::OnCommand(command, param);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnCommand")
}

// ---- agree ----

int32_t KOrvanItemMergeDlgNew::CheckAutoPutItem() {
    // Without the box there is nothing to fetch and the answer is 0. OnAgree stops only at -1, so
    // any other value from TakeBoxScroll lets the agree go on.
    K_GUARD_BEGIN
    if (!AutoPutOn()) return 0;
    // The stone box: ticked, its choice goes into the stone slot (15923,
    // the window's own empty-box text, when it has none); unticked, the
    // stone slot is emptied.
    if (m_Cycle.TakeBoxChoice(0, MergeDlgNew::kEmptyBoxText, false) != 0) return -1;
    return steps::TakeBoxScroll(*this);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::CheckAutoPutItem")
}

// First link of the agree chain: the box's choice, the clash test between kinds, a possible
// question, then OnConfirmMessage for the gold, Agree to lock the controls and SendMergeBDL for
// the request. Each link may end the chain, and nothing is sent before the last one.
void KOrvanItemMergeDlgNew::OnAgree() {
    K_GUARD_BEGIN
    if (IsHidden() || (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2)) return;
    // Has to come before the rest, since it moves the box's stone into the stone slot, from which
    // SendMergeBDL later fills the request.
    if (CheckAutoPutItem() == -1) return;
    CItemMergeManager* merges = MergeDlgNew::Merges();
    const SItemMergeData* row = nullptr;
    if (!merges || merges->GetMergeData(m_wNewMergeID, row) != 0 || !row) return;
    CCompItemData* equip = EquipInstance();
    if (!equip) return;
    const uint16_t fresh = row->wMergeID;
    const uint16_t current = KindMergeId(*equip, m_nMergeKind);
    const int32_t kinds = CSysFunctionManager::SwitchValue(FO_MAXITEMMERGEKIND);
    if (kinds > 1) {
        uint16_t values[NewItemMerge::kMaxKinds] = {};
        // The configured number of kinds is cut to the size of the array, so a larger switch value
        // cannot write past its end. Kinds the item does not have count as 0.
        const int32_t n = kinds < NewItemMerge::kMaxKinds ? kinds : NewItemMerge::kMaxKinds;
        for (int32_t k = 0; k < n; ++k) values[k] = KindMergeId(*equip, k);
        if (NewItemMerge::GroupClash(fresh, values, n, m_nMergeKind)) {
            CItemOperationCycle::ShowMessage(NewItemMerge::kGroupRefused);
            return;
        }
    }
    // The step has three outcomes: go on at once, stop without a word, or ask first. In the last
    // case the chain pauses and is taken up again from UpdateMessage.
    const NewItemMerge::SAgreeStep step = NewItemMerge::AgreeStep(
        fresh, current, m_nMergeKind, MergeDlgNew::SwitchOn(FO_ENABLEITEMMERGECONFIRMMSG), kinds);
    if (step.eStep == NewItemMerge::SAgreeStep::eGoOn) return OnConfirmMessage();
    if (step.eStep == NewItemMerge::SAgreeStep::eNothing) return;
    steps::AskConfirmation(this, &KOrvanItemMergeDlgNew::UpdateMessage, step.unText, step.unKindText);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnAgree")
}

// The window comes from owner, which is the this pointer OnAgree passed when it asked the
// question.
void KOrvanItemMergeDlgNew::UpdateMessage(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    steps::AnswerConfirmation<KOrvanItemMergeDlgNew>(owner, answer);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::UpdateMessage")
}

namespace MergeDlgNew {

// The silver confirmation's answer for the window of `kind`.
void ConfirmAgree(uint16_t kind, int32_t answer) {
    // The pending mark is cleared for every answer, before the answer is looked at; otherwise a
    // refusal would leave it set.
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.SetMessageBoxPending(0);
    // Only the low byte counts, so both 8 and 0x108 go on. The window is then found by its kind
    // instead of by a kept pointer, so a window that no longer exists simply gets no call.
    if ((answer & 0xFF) != 8 || !KWindowManager::Exists()) return;
    if (auto* dlg = KWindowManager::Instance()->FindDialog<KOrvanItemMergeDlgNew>(kind)) dlg->Agree();
}

}  // namespace MergeDlgNew

void KOrvanItemMergeDlgNew::OnConfirmAgree(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    MergeDlgNew::ConfirmAgree(kKind, answer);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnConfirmAgree")
}

// kKind is looked up from this class here. The base class's function is bound to its own constant
// and would search for the plain window instead.
void KOrvanItemMergeExtendDlgNew::OnConfirmAgree(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    MergeDlgNew::ConfirmAgree(kKind, answer);
    K_GUARD_END(u"KOrvanItemMergeExtendDlgNew::OnConfirmAgree")
}

// If the gold check answers false, nothing is sent from here and the button keeps its state. The
// answer in OnConfirmAgree leads straight to Agree and does not pass this check again.
void KOrvanItemMergeDlgNew::OnConfirmMessage() {
    K_GUARD_BEGIN
    if (steps::GoldSuffices(m_wNewMergeID)) Agree();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnConfirmMessage")
}

// Visibility and button state are tested again because this can be reached from a message box,
// after the window was closed or the button disabled. Disabling the button before sending drops a
// second agree until UpdateBtnState enables it again.
void KOrvanItemMergeDlgNew::Agree() {
    K_GUARD_BEGIN
    if (!IsVisible()) return;
    if (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2) return;
    if (m_pAgreeButton) m_pAgreeButton->ForceButtonState(2);
    if (AutoPutOn() && m_pAutoPutBox) {
        // The box is locked so that the choice cannot change while the request is under way.
        // UpdateEquipIcon sets m_bActive again when the answer has been handled and equipment is
        // still in the slot.
        m_pAutoPutBox->EnableCheckBox(0);
        m_pAutoPutBox->m_bActive = 0;
    }
    SendMergeBDL();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::Agree")
}

int32_t KOrvanItemMergeDlgNew::SendMergeBDL() {
    // Returns what the send returned, or -1 when nothing went out. Agree ignores the value, so
    // each failure has to go through nothingSent, which counts and logs it and refreshes the
    // button that Agree disabled.
    K_GUARD_BEGIN
    auto nothingSent = [&](const char16_t* why) {
        // The button is refreshed so the player can try again.
        ++m_nSendFailures;
        CLogManager::Instance()->LogMessage(LOG_NOTICE, MergeDlgNew::kLogCategory, u"%s::SendMergeBDL() nothing sent: %s\n",
                                            LogName(), why);
        UpdateBtnState();
        return -1;
    };
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return nothingSent(u"no backpack window");
    backpack->ClearDragCount();
    const bool wornSwitch = MergeDlgNew::SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED);
    CCompItemData* equip = nullptr;
    // With the switch on, the slot's source decides where the equipment is read. With it off, the
    // slot is always read as a backpack place. A source that is neither worn nor backpack while
    // the switch is on leaves equip null and ends in the failure below.
    if (wornSwitch && m_oOriginEquip.bySource == eItemOpSource_Worn)
        equip = EquipInstance();
    else if (m_oOriginEquip.bySource == eItemOpSource_Backpack || !wornSwitch)
        equip = CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
    if (!equip) return nothingSent(u"the equipment cannot be read");
    NewItemMerge::SRequestInput in;
    in.nScrollType = eNewScrollType;
    in.byEquipIndex = m_oOriginEquip.byIndex;
    in.unEquipID = m_oOriginEquip.unItemID;
    in.bWorn = m_oOriginEquip.bySource == eItemOpSource_Worn;
    in.bWornSwitch = wornSwitch;
    in.byStoneIndex = m_oMergeStickyStone.byIndex;
    in.unStoneID = m_oMergeStickyStone.unItemID;
    // Read from the item at the moment of sending, not kept from when the item was put in, so the
    // request carries the merge id the equipment has now.
    in.wCurrentMergeID = KindMergeId(*equip, m_nMergeKind);
    in.nMergeKind = m_nMergeKind;
    SItemMergeRequest record;
    if (!NewItemMerge::BuildRequest(in, record)) return nothingSent(u"no scroll chosen");
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A missing main player is turned into -1 and so handled like a failed send.
    const int32_t sent = main ? main.C2SItemMerge(record) : -1;
    if (sent < 0) return nothingSent(u"the send failed");
    return sent;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::SendMergeBDL")
}

// ---- the answer and the resets ----

void KOrvanItemMergeDlgNew::ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size) {
    // Flag 0 forgets everything; any other flag keeps the equipment for another merge and clears
    // only the step. In box mode the kept slot is first rewritten from the answer, and an answer
    // that is too short or names no usable place falls back to the full reset.
    K_GUARD_BEGIN
    if (flag == 0) {
        ClearData();
    } else if (AutoPutOn()) {
        NewItemMerge::SAnswerPlace place;
        if (!NewItemMerge::ReadAnswer(answer, size, place)) {
            MergeDlgNew::Log(u"%s::ClearData4Response() ServerResponseData ERROR!! short answer of %d bytes\n", LogName(), size);
            ClearData();
        } else if (place.bySource == eItemOpSource_None) {
            MergeDlgNew::Log(u"%s::ClearData4Response() ServerResponseData ERROR!! byOriginEquipPositionType=%d\n", LogName(),
                             place.byOrigin);
            ClearData();
        } else {
            m_oOriginEquip.bySource = place.bySource;
            m_oOriginEquip.byIndex = place.byIndex;
            m_oOriginEquip.unItemID = place.unItemID;
            // The slot describes the item twice, in its own fields and in its drag data. Both must
            // be set together, or a later drag out of the slot would name the old place.
            m_oOriginEquip.oDrag.m_wSourceKind = place.bySource;
            m_oOriginEquip.oDrag.m_dwItemId = place.unItemID;
            m_oOriginEquip.oDrag.m_wSlotIndex = place.byIndex;
            ClearStepData();
        }
    } else {
        ClearStepData();
    }
    // The updates run after every branch. The equipment icon goes first because it refills the box
    // in box mode, and the button goes last because it reads the choice, the slots and the box.
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateAntiDestroyIcon();
    UpdateScrollList();
    UpdateMaterialIcon();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ClearData4Response")
}

int32_t KOrvanItemMergeDlgNew::RegetMergeItem() {
    // Returns 0 when the equipment in the slot can be merged again and has been marked as taken,
    // and 1 when it cannot. An empty or unknown source also gives 1, without a message.
    K_GUARD_BEGIN
    const uint8_t source = m_oOriginEquip.bySource;
    if (source != eItemOpSource_Backpack && source != eItemOpSource_Worn) return 1;
    // What the answer left may no longer be merged: a locked item (18956),
    // one with an unbind entry (50045) or one whose kind lost its base
    // (20226). The checks run in the order each source has, so an item that
    // fails several shows the first one's message.
    const auto locked = [](CCompItemData& item) {
        if (!CItemManager::GetPlayerItem_DynamicFlag(&item, 5)) return false;
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
        return true;
    };
    const auto unbound = [](CCompItemData& item) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        if (!main || !main.GetPaymentUnbindData(item.nPaymentUnbindIdx)) return false;
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
        return true;
    };
    // Like the two tests above it, this shows its message itself and returns true for a refusal,
    // so the callers can chain the tests with || and show at most one message.
    const auto kindRefused = [this](CCompItemData& item) {
        if (KindAllows(item)) return false;
        CItemOperationCycle::ShowMessage(20226);
        return true;
    };
    const auto mergeType6 = [](const SITEMATTR& attr) {
        return CItemMergeManager::TransEquipClassify2MergeEquipType(attr.wClassify) == 6;
    };
    if (source == eItemOpSource_Backpack) {
        CCompItemData* equip = EquipInstance();
        if (!equip) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, MergeDlgNew::kLogCategory,
                                                u"RegetMergeItem()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n",
                                                int32_t(m_oOriginEquip.byIndex));
            return 1;
        }
        if (locked(*equip)) return 1;
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(equip->GetItemID());
        if (!CItemOperationCycle::Backpack() || !attr || attr->wClassify > 116 || mergeType6(*attr)) return 1;
        // For a backpack item the kind is tested before the unbind entry; the worn branch has them
        // the other way round. An item failing both shows 20226 here and 50045 when worn.
        if (kindRefused(*equip) || unbound(*equip)) return 1;
        // The item is marked only after every test has passed, so a refused one is not left marked
        // by this method.
        CItemOperationCycle::MarkTaken(m_oOriginEquip, source);
        return 0;
    }
    // A worn equipment is looked for in the equipment window's pictures as
    // they are now.
    SEquipWindowHooks::RefreshEquipWindows();
    CCompItemData* equip = EquipInstance();
    if (!equip || locked(*equip) || unbound(*equip)) return 1;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(equip->GetItemID());
    if (!attr || attr->wClassify > 116) return 1;
    if (kindRefused(*equip) || mergeType6(*attr)) return 1;
    CItemOperationCycle::MarkTaken(m_oOriginEquip, source);
    return 0;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::RegetMergeItem")
}

void KOrvanItemMergeDlgNew::ClearStepData() {
    // The empty callable means this window adds nothing of its own to the shared reset.
    K_GUARD_BEGIN
    steps::ResetStep(*this, m_oMergeStickyStone, [] {});
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ClearStepData")
}

void KOrvanItemMergeDlgNew::ClearChoice() {
    K_GUARD_BEGIN
    steps::ClearChoice(*this);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ClearChoice")
}

// Resets the state and asks for a redraw, but does not give the equipment back; TakeEquip does
// that before it calls this. ClearData4Response follows it with the updates of icons, list and
// button.
void KOrvanItemMergeDlgNew::ClearData() {
    K_GUARD_BEGIN
    m_Cycle.ClearBoxes();
    ClearChoice();
    m_oOriginEquip.Reset();
    m_oMergeStickyStone = SItemOpSlot{};
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ClearData")
}

void KOrvanItemMergeDlgNew::RefreshUI() {
    // Counts each call, but outside box mode does no more than that.
    K_GUARD_BEGIN
    ++m_nRefreshCount;
    if (!AutoPutOn()) return;
    // Without a scroll there is nothing to check (the check would refuse
    // scroll type 13 with its message on every item change), but the list,
    // the texts and the button still follow the items.
    if (eNewScrollType != kNoScroll) steps::RecheckScroll(*this, eNewScrollType);
    UpdateScrollList();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::RefreshUI")
}
