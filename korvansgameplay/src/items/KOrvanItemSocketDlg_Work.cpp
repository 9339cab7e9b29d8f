// The socket windows' agree checks, requests, result messages and resets
// (items/KOrvanItemMountDlg.h). They read the backpack, the player and
// the item records, so they are defined with the item area.
#include "base/StringInfoManager.h"
#include "core/LogManager.h"
#include "crafting/CraftingMessages.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"

namespace {

constexpr int32_t kSocketLogCategory = 13;

// The lookup needs ID and index together, and an empty slot gives null without asking the
// backpack. The agree checks below read a null for a filled slot as an item that has gone, so the
// pointer is fetched again in each method and not stored.
CCompItemData* AtIndex(const SItemOpSlot& slot) {
    return slot.IsEmpty() ? nullptr : CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
}
// Needs the item ID alone, so a message can still name an item that has already left its backpack
// slot, where AtIndex may find nothing.
const SITEMATTR* Row(const SItemOpSlot& slot) {
    return slot.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(slot.unItemID);
}
CStringInfoManager* Strings() { return CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr; }

// Reports a result code for which ResponseMessageId found no text. Result 11 with ID 0 returns
// silently, result 20 with ID 0 is logged, and any nonzero ID means that there is a message and
// nothing to log.
void LogUnknownResult(const char16_t* window, int32_t result, uint32_t id) {
    if (id != 0) return;
    switch (result) {
        case 1: case 11: case 16: return;  // known codes without a message
        default: break;
    }
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kSocketLogCategory, u"%s::ShowResponseMessage() result %d has no message\n",
                                        window, result);
}

// The highest backpack slot at or below the last occupied one that holds id.
int32_t HighestIndexOf(uint32_t id) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    if (!area || id == 0) return -1;
    // The search runs downward from the last occupied slot. No player, no item area, ID 0 and an
    // empty backpack all give -1. Callers must test for a negative value before narrowing to
    // uint8_t, because -1 would become 255.
    const int32_t last = area->GetLastUnemptyIndex();
    return last < 0 ? -1 : area->GetPrevIndexByItemID(last, id);
}

// Keeps a slot whose item is still in the backpack and marks it taken again, or empties the slot
// if the item is gone. It must run after ClearDragCount, which would otherwise wipe the new mark.
void MarkAgain(SItemOpSlot& slot) {
    if (slot.IsEmpty()) return;
    if (AtIndex(slot))
        CItemOperationCycle::MarkTaken(slot);
    else
        slot = SItemOpSlot{};
}

// False when there is no item or no player. Both PutIn methods ask this only when the item did not
// come by a drop, so a dropped item passes without the unbind message.
bool HasUnbindEntry(const CCompItemData* item) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return item && main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx);
}

}  // namespace

// ---- punching ----

int32_t KOrvanItemPunchHoleVirClass::PutIn(uint32_t itemId, int32_t index, bool byDrop) {
    // Returns 0 only when the cycle refuses the action. Every later exit returns 1, including
    // those where the item was turned down with a message, so 1 does not mean that a slot was
    // filled.
    K_GUARD_BEGIN
    if (m_Cycle.Refused(byDrop ? u"OnDrop" : u"OnItemMergeByItemDlg")) return 0;
    const SITEMATTR* attr = nullptr;
    CCompItemData* item = m_Cycle.CheckPutIn(itemId, index, eItemOpSource_Backpack, true, byDrop, &attr);
    if (!item || !attr) return 1;
    const bool autoPut = m_Cycle.AutoPutOn();
    // Classes up to 116 are handled as equipment. Only codes 12 and 14 stop the piece here; other
    // nonzero codes let it in, and CheckAgree returns them later.
    if (attr->wClassify <= 116) {
        const int32_t code = CItemMountManager::CheckPunchEquipment(item);
        if (code == 12 || code == 14) {
            CItemOperationCycle::ShowMessage(code == 12 ? 19341 : 19357);
            return 1;
        }
        // The equipment and the anti-destroy stone can arrive in either order, so the level check
        // stands in both branches. This one tests new equipment against the stone already chosen;
        // the one for class 506 tests a new stone against the equipment already chosen.
        if (!CItemMountManager::CheckAntiDestroyStoneLev(item, m_oAntiDestroyStone.unItemID)) {
            CItemOperationCycle::ShowMessage(19332);
            return 1;
        }
        if (!byDrop && HasUnbindEntry(item)) {
            CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
            return 1;
        }
        // With automatic putting on, a new piece replaces the whole set. GiveBack comes before
        // ClearData because it needs the slot to still name the old piece.
        if (autoPut) {
            CItemOperationCycle::GiveBack(m_oOriginEquip);
            ClearData();
        }
        CItemOperationCycle::PutInto(m_oOriginEquip, itemId, index);
        return 1;
    }
    // While automatic putting on runs, stones and tools are ignored and only equipment can be
    // exchanged, so the materials of the running series stay as they were.
    if (autoPut) return 1;
    if (attr->wClassify == 500) {
        // Argument 1 of the stone's record must equal the function type of this window. Class 500
        // is shared with the mounting window, which accepts only the value 1.
        if (attr->GetArgument(1) != GetStoneFuncType()) {
            CItemOperationCycle::ShowMessage(19330);
            return 1;
        }
        CItemOperationCycle::PutInto(m_oLuckyStone, itemId, index);
    } else if (attr->wClassify == 506) {
        if (attr->GetArgument(1) != GetStoneFuncType()) {
            CItemOperationCycle::ShowMessage(19331);
            return 1;
        }
        // Without equipment in the slot there is nothing to compare, so the stone is accepted and
        // the level is tested once equipment is put in.
        if (CCompItemData* equip = AtIndex(m_oOriginEquip);
            equip && !CItemMountManager::CheckAntiDestroyStoneLev(equip, itemId)) {
            CItemOperationCycle::ShowMessage(19333);
            return 1;
        }
        CItemOperationCycle::PutInto(m_oAntiDestroyStone, itemId, index);
    } else if (attr->wClassify == 513) {
        // The tool is never marked taken, so its count stays in the backpack.
        m_oPunchHoleTool = SItemOpSlot{uint8_t(index), itemId};
    }
    return 1;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::PutIn")
}

// Returns 0 when the request may be sent, -1 when a needed item is missing, and otherwise the
// first nonzero code. The order decides which problem the player hears about: equipment first,
// then cost, then tool. If both the cost and the tool fail, the cost code is returned.
int32_t KOrvanItemPunchHoleVirClass::CheckAgree() const {
    K_GUARD_BEGIN
    CCompItemData* equip = AtIndex(m_oOriginEquip);
    CCompItemData* tool = AtIndex(m_oPunchHoleTool);
    if (!equip || !tool) return -1;
    // Both stones are optional. An empty slot passes, but a slot that names a stone no longer in
    // the backpack gives -1, so a request never silently goes on without it.
    if (!m_oLuckyStone.IsEmpty() && !AtIndex(m_oLuckyStone)) return -1;
    if (!m_oAntiDestroyStone.IsEmpty() && !AtIndex(m_oAntiDestroyStone)) return -1;
    if (const int32_t code = CItemMountManager::CheckPunchEquipment(equip)) return code;
    if (const int32_t code = CItemMountManager::CheckPunchCost(KPlayerFace::MainPlayer(), equip)) return code;
    return CItemMountManager::CheckPunchHoleTool(equip, tool);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::CheckAgree")
}

void KOrvanItemPunchHoleVirClass::FillRequest(SItemPunchHoleRequest* request) const {
    K_GUARD_BEGIN
    if (!request) return;
    *request = SItemPunchHoleRequest{};
    // Each item is sent as index and ID together, so the two must come from the same slot. The
    // request is reset first, and an empty stone slot passes on the values of an empty
    // SItemOpSlot.
    request->byEquipIndex = m_oOriginEquip.byIndex;
    request->byLuckIndex = m_oLuckyStone.byIndex;
    request->byAntiDestroyIndex = m_oAntiDestroyStone.byIndex;
    request->byToolIndex = m_oPunchHoleTool.byIndex;
    request->unEquipID = m_oOriginEquip.unItemID;
    request->unLuckID = m_oLuckyStone.unItemID;
    request->unAntiDestroyID = m_oAntiDestroyStone.unItemID;
    request->unToolID = m_oPunchHoleTool.unItemID;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::FillRequest")
}

// Returns 0 when there is no backpack window, a negative value when sending failed, and otherwise
// the value from C2SItemPunchHole.
int KOrvanItemPunchHoleVirClass::SendMergeBDL() {
    K_GUARD_BEGIN
    if (!CItemOperationCycle::Backpack()) {
        m_Cycle.SendFailed(u"no backpack window");
        ClearStepData();
        // Needed here because ClearStepData returns at once without a backpack window and so never
        // reaches its own StopTimeBar. In the failure branch below, the backpack was found and
        // ClearStepData stops the bar.
        m_Cycle.StopTimeBar();
        return 0;
    }
    SItemPunchHoleRequest request;
    FillRequest(&request);
    const int sent = CItemMountManager::C2SItemPunchHole(request);
    if (sent < 0) {
        m_Cycle.SendFailed(u"the request was not sent");
        ClearStepData();
    }
    return sent;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::SendMergeBDL")
}

// Names are read from the slots, so this must run before ClearStepData, which may empty them. If a
// record is missing, the message is dropped and not shown with blank names.
void KOrvanItemPunchHoleVirClass::ShowResponseMessage(int32_t result) {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::ShowResponseMessage(result);
    const uint32_t id = ResponseMessageId(result);
    LogUnknownResult(u"KOrvanItemPunchHoleDlg", result, id);
    CStringInfoManager* strings = Strings();
    if (id == 0 || !strings) return;
    // Results 0, 9 and 11 have texts that take item names; the others are shown as they are. Of
    // these three, 9 and 11 get the tool and equipment names, while 0 also gets the socket count
    // and the limit.
    if (result != 0 && result != 9 && result != 11) {
        strings->ShowGameMessage(id);
        return;
    }
    const SITEMATTR* tool = Row(m_oPunchHoleTool);
    const SITEMATTR* equip = Row(m_oOriginEquip);
    const SEQUIPMENTATTR* record = nullptr;
    // The equipment record serves only as a test that the ID has one; none of its fields are used
    // in the message.
    if (!tool || !equip || !CItemManager::Exists() ||
        CItemManager::Instance()->GetEquipmentData(m_oOriginEquip.unItemID, record) != 0 || !record)
        return;
    if (result != 0) {
        strings->ShowGameMessage(id, tool->strItemName, equip->strItemName);
        return;
    }
    const CCompItemData* item = AtIndex(m_oOriginEquip);
    if (!item) return;
    strings->ShowGameMessage(id, tool->strItemName, equip->strItemName, int32_t(item->GetMountStoneCount()),
                             SocketLimit(item));
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::ShowResponseMessage")
}

void KOrvanItemPunchHoleVirClass::ClearStepData() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    // Drag marks are cleared first and the equipment is marked again afterwards. In the other
    // order, the piece still lying in the window would lose its mark.
    backpack->ClearDragCount();
    MarkAgain(m_oOriginEquip);
    if (!m_Cycle.AutoPutOn()) {
        m_oLuckyStone = SItemOpSlot{};
        m_oAntiDestroyStone = SItemOpSlot{};
        // The tool stack may be used up while another with the same ID remains. If the tool was in
        // slot 12 and the highest one left is in slot 7, the index moves to 7; if none is left,
        // the slot is emptied.
        const int32_t index = HighestIndexOf(m_oPunchHoleTool.unItemID);
        if (index < 0)
            m_oPunchHoleTool = SItemOpSlot{};
        else
            m_oPunchHoleTool.byIndex = uint8_t(index);
    } else if (m_oOriginEquip.IsEmpty()) {
        ClearData();
    }
    m_Cycle.StopTimeBar();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::ClearStepData")
}

// ---- mounting ----

int32_t KOrvanItemMountDlg::PutIn(uint32_t itemId, int32_t index, bool byDrop) {
    // The order of the branches matters little, since the classes do not overlap, but their rules
    // differ: a mount stone may be exchanged while automatic putting on runs, a lucky stone may
    // not.
    K_GUARD_BEGIN
    if (m_Cycle.Refused(byDrop ? u"OnDrop" : u"OnItemMergeByItemDlg")) return 0;
    const SITEMATTR* attr = nullptr;
    CCompItemData* item = m_Cycle.CheckPutIn(itemId, index, eItemOpSource_Backpack, true, byDrop, &attr);
    if (!item || !attr) return 1;
    if (attr->wClassify == 508) {
        CItemOperationCycle::PutInto(m_oMountStone, itemId, index);
    } else if (attr->wClassify == 500) {
        if (m_Cycle.AutoPutOn()) return 1;
        if (attr->GetArgument(1) != 1) {
            CItemOperationCycle::ShowMessage(19330);
            return 1;
        }
        CItemOperationCycle::PutInto(m_oLuckyStone, itemId, index);
    } else if (attr->wClassify <= 116) {
        const int32_t code = CItemMountManager::CheckMountEquipment(item);
        // Codes 12 and 16 reject the equipment at once. Other codes are left to CheckAgree, which
        // calls the same check again.
        if (code == 12 || code == 16) {
            CItemOperationCycle::ShowMessage(code == 12 ? 19347 : 19348);
            return 1;
        }
        if (!byDrop && HasUnbindEntry(item)) {
            CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
            return 1;
        }
        // The old piece is given back while its slot still names it. In automatic mode the mount
        // stone goes back too, before ClearData, so a new piece starts without the stone chosen
        // for the last one.
        CItemOperationCycle::GiveBack(m_oOriginEquip);
        if (m_Cycle.AutoPutOn()) {
            CItemOperationCycle::GiveBack(m_oMountStone);
            ClearData();
        }
        m_oOriginEquip = SItemOpSlot{};
        CItemOperationCycle::PutInto(m_oOriginEquip, itemId, index);
        // The list choice belonged to the previous equipment and would point at an unrelated entry
        // for the new one.
        m_nListChoice = kNoChoice;
    }
    return 1;
    K_GUARD_END(u"KOrvanItemMountDlg::PutIn")
}

// Same return rule as for punching. The checks on one item alone come first; the last two compare
// the stone with the equipment, and the result of the final one is returned directly, so 0 there
// means that all passed.
int32_t KOrvanItemMountDlg::CheckAgree() const {
    K_GUARD_BEGIN
    CCompItemData* equip = AtIndex(m_oOriginEquip);
    CCompItemData* stone = AtIndex(m_oMountStone);
    if (!equip || !stone) return -1;
    if (!m_oLuckyStone.IsEmpty() && !AtIndex(m_oLuckyStone)) return -1;
    if (const int32_t code = CItemMountManager::CheckMountEquipment(equip)) return code;
    if (const int32_t code = CItemMountManager::CheckMountCost(KPlayerFace::MainPlayer(), equip)) return code;
    if (const int32_t code = CItemMountManager::CheckMountStone(equip, stone)) return code;
    if (const int32_t code = CItemMountManager::CheckMountStoneMatchEquip(equip->GetItemID(), stone->GetItemID()))
        return code;
    return CItemMountManager::CheckMountStoneSameAttr(equip, stone);
    K_GUARD_END(u"KOrvanItemMountDlg::CheckAgree")
}

void KOrvanItemMountDlg::FillRequest(SItemMountStoneRequest* request) const {
    K_GUARD_BEGIN
    if (!request) return;
    *request = SItemMountStoneRequest{};
    request->byEquipIndex = m_oOriginEquip.byIndex;
    request->byLuckIndex = m_oLuckyStone.byIndex;
    request->byStoneIndex = m_oMountStone.byIndex;
    request->unEquipID = m_oOriginEquip.unItemID;
    request->unLuckID = m_oLuckyStone.unItemID;
    request->unStoneID = m_oMountStone.unItemID;
    K_GUARD_END(u"KOrvanItemMountDlg::FillRequest")
}

int KOrvanItemMountDlg::SendMergeBDL() {
    K_GUARD_BEGIN
    if (!CItemOperationCycle::Backpack()) {
        m_Cycle.SendFailed(u"no backpack window");
        m_Cycle.StopTimeBar();
        return 0;
    }
    SItemMountStoneRequest request;
    FillRequest(&request);
    const int sent = CItemMountManager::C2SItemMountStone(request);
    // A failed send goes through ClearStepData, which also stops the time bar; the branch without
    // a backpack window has to stop it itself.
    if (sent < 0) {
        m_Cycle.SendFailed(u"the request was not sent");
        ClearStepData();
    }
    return sent;
    K_GUARD_END(u"KOrvanItemMountDlg::SendMergeBDL")
}

void KOrvanItemMountDlg::ShowResponseMessage(int32_t result) {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::ShowResponseMessage(result);
    const uint32_t id = ResponseMessageId(result);
    LogUnknownResult(u"KOrvanItemMountDlg", result, id);
    CStringInfoManager* strings = Strings();
    if (id == 0 || !strings) return;
    // Only results 0 and 9 name the stone and the equipment. ClearStepData empties the stone slot,
    // so the message has to be shown before it.
    if (result != 0 && result != 9) {
        strings->ShowGameMessage(id);
        return;
    }
    const SITEMATTR* stone = Row(m_oMountStone);
    const SITEMATTR* equip = Row(m_oOriginEquip);
    if (stone && equip) strings->ShowGameMessage(id, stone->strItemName, equip->strItemName);
    K_GUARD_END(u"KOrvanItemMountDlg::ShowResponseMessage")
}

void KOrvanItemMountDlg::ClearStepData() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    backpack->ClearDragCount();
    m_nListChoice = kNoChoice;
    // The equipment stays for another round only while it has a hole that can take a stone. A full
    // or missing piece leaves the window.
    CCompItemData* equip = AtIndex(m_oOriginEquip);
    if (!equip || CItemMountManager::GetEquipHoleIndex4Mount(equip) < 0)
        m_oOriginEquip = SItemOpSlot{};
    else
        CItemOperationCycle::MarkTaken(m_oOriginEquip);
    // In automatic mode the lucky stone is kept for the next round. The mount stone slot is
    // emptied in either mode, so a new stone must be put in before CheckAgree can pass.
    if (!m_Cycle.AutoPutOn()) m_oLuckyStone = SItemOpSlot{};
    m_oAntiDestroyStone = SItemOpSlot{};
    m_oMountStone = SItemOpSlot{};
    m_Cycle.StopTimeBar();
    K_GUARD_END(u"KOrvanItemMountDlg::ClearStepData")
}

// ---- dismounting ----

bool KOrvanItemDismountDlg::FindPliers() {
    K_GUARD_BEGIN
    m_oPliers.unItemID = kPliersItemID;
    // The pliers are not put in by the player but looked up by their fixed ID. The count stored
    // below is that of the one stack found, not the total in the backpack.
    const int32_t index = HighestIndexOf(kPliersItemID);
    CCompItemData* item = index < 0 ? nullptr : CItemOperationCycle::BackpackItem(kPliersItemID, index);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    // The slot got its ID before the search, so it has to be reset on failure; otherwise
    // FillRequest would send a pliers ID without a matching index.
    if (!item || !CItemOperationCycle::ItemRow(kPliersItemID)) {
        m_oPliers = SItemOpSlot{};
        m_byPliersCount = 0;
        if (CStringInfoManager* strings = Strings()) strings->ShowGameMessage(19377);
        return false;
    }
    m_oPliers.byIndex = uint8_t(index);
    m_byPliersCount = item->GetCount();
    if (backpack) backpack->SetDragCount(kPliersItemID, index, m_byPliersCount);
    return true;
    K_GUARD_END(u"KOrvanItemDismountDlg::FindPliers")
}

int32_t KOrvanItemDismountDlg::CheckAgree() const {
    K_GUARD_BEGIN
    CCompItemData* equip = AtIndex(m_oOriginEquip);
    if (!equip) return -1;
    if (const int32_t code = CItemMountManager::CheckDismountEquipment(equip, m_wStoneID, m_nSocketIndex)) return code;
    if (const int32_t code = CItemMountManager::CheckDismountCost(KPlayerFace::MainPlayer(), equip)) return code;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    // The removed stone needs a place to go, so code 4 is returned when the item area has no room
    // for its ID. This check comes last, after equipment and cost.
    if (!area || area->GetTotalEmptyByItemID(m_wStoneID) <= 0) return 4;
    return 0;
    K_GUARD_END(u"KOrvanItemDismountDlg::CheckAgree")
}

void KOrvanItemDismountDlg::FillRequest(SItemDismountStoneRequest* request) const {
    K_GUARD_BEGIN
    if (!request) return;
    *request = SItemDismountStoneRequest{};
    request->byEquipIndex = m_oOriginEquip.byIndex;
    request->byPliersIndex = m_oPliers.byIndex;
    // The field is one byte. The range test keeps a larger index from wrapping onto another
    // socket: 257 would become 1 by the cast alone, and here it is sent as 0.
    request->bySocketIndex = m_nSocketIndex >= 0 && m_nSocketIndex < 256 ? uint8_t(m_nSocketIndex) : 0;
    request->unEquipID = m_oOriginEquip.unItemID;
    request->unPliersID = m_oPliers.unItemID;
    request->unStoneID = m_wStoneID;
    K_GUARD_END(u"KOrvanItemDismountDlg::FillRequest")
}

int KOrvanItemDismountDlg::SendDismountBDL() {
    K_GUARD_BEGIN
    if (!CItemOperationCycle::Backpack()) {
        m_Cycle.SendFailed(u"no backpack window");
        m_Cycle.StopTimeBar();
        return 0;
    }
    // The player may have chosen another socket, or an item update may have
    // changed the socket, while the bar ran.
    if (const int32_t code = CheckChoiceAtSend(AtIndex(m_oOriginEquip), m_wStoneID, m_nSocketIndex)) {
        // Only code 5 keeps its own message. Any other nonzero code is shown as result 2, so a
        // code of 3 or 7 gives the player the same text.
        ShowResponseMessage(code == 5 ? 5 : 2);
        m_Cycle.StopTimeBar();
        return 0;
    }
    SItemDismountStoneRequest request;
    FillRequest(&request);
    const int sent = CItemMountManager::C2SItemDismountStone(request);
    // Unlike the punching and mounting windows, a failed send here only stops the bar. The
    // equipment, stone ID and socket index stay as they are.
    if (sent < 0) m_Cycle.SendFailed(u"the request was not sent");
    if (sent < 0) m_Cycle.StopTimeBar();
    return sent;
    K_GUARD_END(u"KOrvanItemDismountDlg::SendDismountBDL")
}

void KOrvanItemDismountDlg::ShowResponseMessage(int32_t result) {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::ShowResponseMessage(result);
    const uint32_t id = ResponseMessageId(result);
    LogUnknownResult(u"KOrvanItemDismountDlg", result, id);
    CStringInfoManager* strings = Strings();
    if (id == 0 || !strings) return;
    if (result != 0) {
        strings->ShowGameMessage(id);
        return;
    }
    // The name comes from m_wStoneID, which ClearStepData sets to 0, so the success message must
    // be shown first.
    if (const SITEMATTR* stone = CItemOperationCycle::ItemRow(m_wStoneID)) strings->ShowGameMessage(id, stone->strItemName);
    K_GUARD_END(u"KOrvanItemDismountDlg::ShowResponseMessage")
}

void KOrvanItemDismountDlg::ClearStepData() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    backpack->ClearDragCount();
    CCompItemData* equip = AtIndex(m_oOriginEquip);
    bool holdsStone = false;
    // Looks for at least one real stone, since 0 and kEmptySocket both mean nothing to remove.
    // With sockets holding 0, kEmptySocket and a stone ID, the piece stays; with only the first
    // two, it leaves. A missing piece skips the loop and is removed as well.
    for (int32_t k = 0; equip && k < equip->GetMountStoneCount(); ++k) {
        const uint16_t id = equip->GetMountStone_StoneID(k);
        if (id != 0 && id != CItemMountManager::kEmptySocket) holdsStone = true;
    }
    if (holdsStone)
        CItemOperationCycle::MarkTaken(m_oOriginEquip);
    else
        m_oOriginEquip = SItemOpSlot{};
    UpdatePliersIcon();
    m_wStoneID = 0;
    m_Cycle.StopTimeBar();
    K_GUARD_END(u"KOrvanItemDismountDlg::ClearStepData")
}
