// KPlayerBase: the equipment requests and the server's answers (main type
// 46: put on, take off, worn-item changes, deletion, hiding, the
// transformation model; 49: repair; 87: another player's equipment). The
// server decides every change; the client asks and applies the answer
// (docs/equipment.md).
#include <cstring>
#include <memory>

#include "base/EquipWindowHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "audio/SystemSoundManager.h"
#include "items/KOrvanRepairDlg.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/BackpackTransaction.h"
#include "items/CompItemData.h"
#include "items/EquipMessages.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanItemMergeDlg.h"
#include "items/PlayerItemState.h"
#include "base/PlayerChatHooks.h"
#include "base/HyperLinkData.h"
#include "skills/TurnManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/PlayerItemHelpers.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr int32_t kEquipMsgLogCategory = 13;
// The highest doll position these handlers accept. Answers with a larger one are dropped before
// the number reaches the doll, so 16 passes and 17 does not.
constexpr int32_t kLastDollPosition = 16;
// Measured by adding up the dt of TickAssignTurnEquip, not by a clock.
constexpr double kAssignTurnSettleSeconds = 5.0;

// Shows nothing unless debug output is on and the string manager exists, so a caller must still
// report the failure through its return code.
void EquipMsgDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The format must hold exactly one integer placeholder, because only one value is passed on;
// callers cast wider or unsigned values to int32_t first.
void EquipMsgLog(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kEquipMsgLogCategory, format, value);
}

// Null for id 0, for an id the table does not know and when there is no item manager. A non-null
// result therefore also tells the caller that the manager exists.
const SITEMATTR* EquipMsgItem(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// May be null. The request builders then send their record without the pending item, while the
// confirmation code gives up.
KOrvanBackpackMainDlg* EquipMsgBackpack() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
               : nullptr;
}

void EquipMsgShowString(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The take-off and deletion rule: the position must suit the worn item's own
// position p. A ring (p 11) may sit in 11 or 14-16; the two hands (6, 8)
// share their items; any other item only its own position.
int32_t EquipMsgPositionFits(int32_t ownPosition, int32_t position) {
    // The result is 0 for a fit and otherwise names the rule that failed. Own position 11 at 15
    // gives 0, but at 6 gives 3; own position 4 at 6 gives 2, and at 9 gives 1.
    if (ownPosition == 11) return position == 11 || (position >= 14 && position <= 16) ? 0 : 3;
    // This rule is chosen by the requested position, not by the item: a piece of own position 6 at
    // 8 fits, while the same piece at 9 falls through to the last rule and gives 1.
    if (position == 6 || position == 8) return ownPosition == 6 || ownPosition == 8 ? 0 : 2;
    return position == ownPosition ? 0 : 1;
}

// The fit check of a handler: 0 when the position suits the item, else its
// "nRegion" debug line (named after the handler) and -1.
int32_t EquipMsgCheckFit(const char16_t* handler, const SITEMATTR* attr, int32_t position) {
    const int32_t fit = EquipMsgPositionFits(CItemManager::TransEquipClassify2Index(attr->wClassify), position);
    if (fit == 0) return 0;
    // The text is formatted only when it will be shown; the caller gets -1 either way.
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
        KBasicString text;
        text.sprintf(u"DEBUG.KPlayerBase::%s() nRegion %d", handler, fit);
        CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    }
    return -1;
}

// A growing weapon (system flag 0x2000000) takes the answer's growth level
// and second grow byte into its grow block.
void EquipMsgApplyGrow(CCompItemData& record, const SITEMATTR* attr, const SUseEquipAnswer& answer) {
    constexpr uint32_t kGrowingWeapon = 0x2000000;
    // Leaving before EnsureGrowWeapon keeps ordinary items without a grow block.
    if (!SITEMATTR::HasSystemFunctionFlag(attr, kGrowingWeapon)) return;
    SGROWWEAPONDATA* grow = record.EnsureGrowWeapon();
    grow->byLev = answer.byGrowLevel;
    // Only the first grow attribute is overwritten; the others stay as they were in the record
    // passed in.
    grow->arrbyGrowAttr[0] = answer.bySecondGrow;
}

// The item extensions of the player's areas (50/14).
void EquipMsgAskExtension(uint8_t area, uint8_t page, const KPlayerBase* player) {
    // The 64-bit object id travels as two 32-bit halves, low half first: 0x0000000200000001 is
    // passed as 1 and 2.
    const uint64_t id = player->GetObjectID();
    CItemManager::C2SGetItemExtension(area, page, int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)), 0);
}

// Every handler's weapon refresh: only weapon classes (below 16).
void EquipMsgWeaponChanged(KPlayerBase* player, uint16_t cls) {
    if (cls < 16) player->RefreshWeaponState();
}

// A worn piece leaves the doll (take-off, loss, deletion). The main player
// checks the usability, hears it and refreshes the weapon; another player
// changes its model for model positions, its glow for gloves and boots.
void EquipMsgTakeOff(KPlayerBase* player, int32_t position, uint16_t cls) {
    // The empty record overwrites the worn one, so a caller that still needs the old piece, for
    // the backpack for instance, must copy it before calling this.
    const CCompItemData empty;
    if (player->m_bMainPlayer) {
        player->SetDollEquip(position, &empty, 1);
        player->DeteachEquip4Type(cls, position);
        player->PlayDeteachEquipSound(cls);
        EquipMsgWeaponChanged(player, cls);
        return;
    }
    // For another player the doll record is cleared at every position, but the model or glow is
    // touched only for the kinds below.
    player->SetDollEquip(position, &empty, 0);
    if (CItemManager::IsModelEquipPos(position)) {
        player->DeteachEquip4Type(cls, position);
        EquipMsgWeaponChanged(player, cls);
    } else if (position == 9 || position == 10) {
        player->DeteachDefenseItemEmitter(position);
    }
}

}  // namespace

// ---------------------------------------------------------------- requests

// The put-on request (46/8) of the item in a backpack slot: positions
// 11 and 14-16 are kept, any other is chosen by the item manager; body
// armour (own position 4 or 7) counts against SETLIMITEQUIPCOUNT unless
// noLimit. 0 when sent, -1 when refused.
int KPlayerBase::C2SUseEquip(uint8_t slot, uint32_t itemId, int32_t confirmed, int32_t position, int32_t noLimit) {
    // The checks run from the cheapest refusal to the armour limit, and the request leaves only
    // when all have passed. The doll and the backpack are not changed here; that waits for
    // S2CUseEquip_Pure.
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(0)) {
        // State 10 is the only refusal at this point that tells the player why; the others return
        // silently.
        if (m_nPlayerStateId == 10) EquipMsgShowString(18932);
        return -1;
    }
    SPLAYERITEM head;
    // The lookup takes both the id and the slot, so a request made for an item that has since left
    // the slot is refused with error 11 instead of putting on whatever lies there now.
    if (GetItemAreaMain()->GetItemByIDIndex_ITEM(itemId, slot, head) != 0 || head.GetItemID() == 0) {
        ShowItemResponseError(EIPT_UseEquip, 11, itemId, slot);
        return -1;
    }
    if (head.GetCount() == 0) {
        ShowItemResponseError(EIPT_UseEquip, 33, itemId, slot);
        return -1;
    }
    // A ring aimed at 15 stays at 15, while a request for 6 is handed to the item manager, which
    // may pick another place. Without the manager the position becomes kNoEquipPos.
    if (position != 11 && (position < 14 || position > 16))
        position = CItemManager::Exists() ? CItemManager::Instance()->AutoAssignDockDollPos(this, itemId, position)
                                          : kNoEquipPos;
    // UseEquipBoxAnswer passes noLimit 1 when it repeats a request after the player's
    // confirmation, so one put-on is not counted twice.
    if (!noLimit) {
        const SITEMATTR* attr = EquipMsgItem(itemId);
        const int32_t own = attr ? CItemManager::TransEquipClassify2Index(attr->wClassify) : kNoEquipPos;
        if (own == 4 || own == 7) {
            const CFunctionOption* options =
                CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
            // Without an options table the limit is 0, which refuses the piece even at a count of
            // 0.
            const int32_t limit = options ? options->GetValue(FO_SETLIMITEQUIPCOUNT) : 0;
            // Positions 4 and 7 have separate counters. With a limit of 3, a count of 2 passes and
            // becomes 3, and the next request is refused.
            if (EquipState().m_anEquipUseCount[own] >= limit) return -1;
            // Counted when the request goes out, without waiting for the server's answer.
            ++EquipState().m_anEquipUseCount[own];
        }
    }
    // Take-off shares sub command 8; the leading 1 marks this record as a put-on. Any non-zero
    // confirmed value is sent as 1, and the position is cut to one byte.
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 8,
               SUseEquipRequest{1, slot, uint8_t(confirmed ? 1 : 0), uint8_t(position), itemId});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SUseEquip")
}

// The item of a backpack slot put on (confirmed 0, limit on); -1 when empty.
int KPlayerBase::SetUseEquipPackage(int32_t slot, int32_t position) {
    K_GUARD_BEGIN
    SPLAYERITEM head;
    // The range is tested before the slot is narrowed to a byte below; otherwise slot 256 would
    // wrap to 0 and put on the wrong item.
    if (slot < 0 || slot > 255 || GetItemAreaMain()->GetItemByIdx_ITEM(slot, head) != 0 || head.GetItemID() == 0)
        return -1;
    return C2SUseEquip(uint8_t(slot), head.GetItemID(), 0, position, 0);
    K_GUARD_END(u"KPlayerBase::SetUseEquipPackage")
}

// The take-off request (46/8); -1 when refused.
int KPlayerBase::C2SUnuseEquip(int32_t position) {
    // Only asks. The piece stays on the doll until S2CUnuseEquip_Pure applies the server's answer.
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(1)) {
        if (m_nPlayerStateId == 10) EquipMsgShowString(18932);
        return -1;
    }
    // In the mouse's item selection mode the request is dropped without a message.
    if (KOrvansWindowManager::IsMouseSelectItemMode()) return -1;
    CCompItemData* worn = nullptr;
    // GetDollEquip answers 100 when the position holds a piece; the handlers here follow the
    // pointer it fills in only after that answer or after a null test.
    if (GetDollEquip(position, worn) != 100) {
        ShowItemResponseError(EIPT_UnuseEquip, 11, 0, position);
        return -1;
    }
    // The leading 0 marks a take-off, where C2SUseEquip sends 1. The worn item's id goes along
    // with the position.
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 8,
               SUnuseEquipRequest{0, uint8_t(position), 0, 17, worn->GetItemID()});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SUnuseEquip")
}

// Without a server nobody answers the request, so this builds the answer itself and feeds it to
// the handler, whose offline branch takes the piece off the model. The return value is still that
// of the request.
int KPlayerBase::SetUnuseEquipPackage(int32_t position) {
    K_GUARD_BEGIN
    const int result = C2SUnuseEquip(position);
    if (!g_bConnectToServer) {
        SUnuseEquipAnswer answer;
        answer.qwObjectID = GetObjectID();
        answer.dwPosition = uint32_t(position);
        S2CUnuseEquip_Pure(answer);
    }
    return result;
    K_GUARD_END(u"KPlayerBase::SetUnuseEquipPackage")
}

int KPlayerBase::C2SEquipDisabledReq(uint32_t objectLow, uint32_t objectHigh) {
    // The low half must be widened before the high half is shifted, as shifting a 32-bit value by
    // 32 is undefined. Low 1 and high 2 join to 0x0000000200000001.
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 17,
                      SEquipHideRequest{uint64_t(objectLow) | uint64_t(objectHigh) << 32});
    K_GUARD_END(u"KPlayerBase::C2SEquipDisabledReq")
}

int KPlayerBase::C2SAssignTurnModelReq(uint8_t index) {
    // The index is remembered before the answer comes, because TickAssignTurnEquip selects by the
    // stored index and may do so without a newer one.
    K_GUARD_BEGIN
    EquipState().m_byAssignTurnModelIndex = index;
    return SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 29, SAssignTurnModelRequest{index, 1});
    K_GUARD_END(u"KPlayerBase::C2SAssignTurnModelReq")
}

// Setting the time back to 0 means that a call during a running wait starts the full five seconds
// again.
void KPlayerBase::StartAssignTurnTimer() {
    K_GUARD_BEGIN
    EquipState().m_bAssignTurnTimer = 1;
    EquipState().m_dAssignTurnTime = 0.0;
    K_GUARD_END(u"KPlayerBase::StartAssignTurnTimer")
}

int KPlayerBase::C2SRepairEquip(uint8_t argument, uint8_t subCommand) {
    // The caller chooses the sub command here, while the manual repairs below use the fixed sub
    // commands 7 and 8.
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, eMainFuncType_RepairEquip, subCommand, SRepairEquipRequest{argument});
    K_GUARD_END(u"KPlayerBase::C2SRepairEquip")
}

int KPlayerBase::C2SManualRepairEquip(uint8_t source, uint8_t slot) {
    // The item that does the repairing is not an argument: it is read from the backpack's confirm
    // info, which must be filled before this is called. Without the dialog the pending fields keep
    // their defaults and the request is still sent.
    K_GUARD_BEGIN
    SManualRepairRequest request{source, slot};
    if (KOrvanBackpackMainDlg* backpack = EquipMsgBackpack()) {
        request.dwPendingSlot = backpack->GetConfirmItemInfo().byUseSlot;
        request.dwPendingItemID = backpack->GetConfirmItemInfo().dwUseItemID;
    }
    return SendRecord(eDestServerType_Game, eMainFuncType_RepairEquip, 7, request);
    K_GUARD_END(u"KPlayerBase::C2SManualRepairEquip")
}

int KPlayerBase::C2SManualRepairEquip(uint8_t targetSlot) {
    // This overload aims at a backpack slot. It looks up the target's id itself and refuses an
    // empty slot with -1, unlike the two-argument form, which passes on its source and slot
    // unchecked.
    K_GUARD_BEGIN
    SPLAYERITEM target;
    if (GetItemAreaMain()->GetItemByIdx_ITEM(targetSlot, target) != 0 || target.GetItemID() == 0) return -1;
    SItemRepairRequest request;
    request.dwTargetItemID = target.GetItemID();
    request.byTargetSlot = targetSlot;
    // The repairing item again comes from the confirm info, so the request names both items by id
    // and by slot.
    if (KOrvanBackpackMainDlg* backpack = EquipMsgBackpack()) {
        request.dwRepairItemID = backpack->GetConfirmItemInfo().dwUseItemID;
        request.byRepairSlot = backpack->GetConfirmItemInfo().byUseSlot;
    }
    return SendRecord(eDestServerType_Game, eMainFuncType_RepairEquip, 8, request);
    K_GUARD_END(u"KPlayerBase::C2SManualRepairEquip")
}

int KPlayerBase::C2SIdentifyUndoEquip(uint8_t source, uint8_t slot) {
    // Uses the same record and the same confirm info as the two-argument manual repair; only sub
    // command 9 tells the server which of the two is meant.
    K_GUARD_BEGIN
    SManualRepairRequest request{source, slot};
    if (KOrvanBackpackMainDlg* backpack = EquipMsgBackpack()) {
        request.dwPendingSlot = backpack->GetConfirmItemInfo().byUseSlot;
        request.dwPendingItemID = backpack->GetConfirmItemInfo().dwUseItemID;
    }
    return SendRecord(eDestServerType_Game, eMainFuncType_RepairEquip, 9, request);
    K_GUARD_END(u"KPlayerBase::C2SIdentifyUndoEquip")
}

int KPlayerBase::C2SPetHatchTool(uint8_t slot) {
    // Built like the repair requests, but sent under the pet main type: the target slot comes from
    // the caller, the tool from the confirm info.
    K_GUARD_BEGIN
    SPetHatchToolRequest request;
    request.byTargetSlot = slot;
    if (KOrvanBackpackMainDlg* backpack = EquipMsgBackpack()) {
        request.dwToolSlot = backpack->GetConfirmItemInfo().byUseSlot;
        request.dwToolItemID = backpack->GetConfirmItemInfo().dwUseItemID;
    }
    return SendRecord(eDestServerType_Game, eMainFuncType_Pet, 17, request);
    K_GUARD_END(u"KPlayerBase::C2SPetHatchTool")
}

// Clears only the item ids in the existing records. The records themselves and their other fields
// stay, and neither the model, the values nor the windows are refreshed here.
void KPlayerBase::ClearRegionItemID_Client() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < EquipState().m_vecDollEquip.Count(); ++p) EquipState().m_vecDollEquip[p]->SetItemID(0);
    K_GUARD_END(u"KPlayerBase::ClearRegionItemID_Client")
}

// Clears only the merge ids, so the pieces stay on the doll under their item ids.
void KPlayerBase::ClearRegionItemMergeID_Client() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < EquipState().m_vecDollEquip.Count(); ++p) EquipState().m_vecDollEquip[p]->SetMergeID(0);
    K_GUARD_END(u"KPlayerBase::ClearRegionItemMergeID_Client")
}

// The second half of the question opened in S2CUseEquip_Pure: a confirmation repeats the request
// with the confirmed mark set.
void UseEquipBoxAnswer(KPlayerBase& player, int32_t answer) {
    // Both flags are cleared for a refusal too. If the pending flag stayed set, S2CUseEquip_Pure
    // would ignore every later question from the server.
    player.EquipState().m_bEquipConfirmPending = 0;
    player.m_bConfirmBoxOpen = 0;
    constexpr int32_t kConfirmed = 8;
    if (answer != kConfirmed) return;
    KOrvanBackpackMainDlg* backpack = EquipMsgBackpack();
    if (!backpack) return;
    const KOrvanBackpackMainDlg::SConfirmItemInfo& pending = backpack->GetConfirmItemInfo();
    // byUseExtra holds the position from the server's question. C2SUseEquip looks the item up
    // again, so an item moved while the box was open is refused there.
    player.C2SUseEquip(pending.byUseSlot, pending.dwUseItemID, 1, pending.byUseExtra, 1);
}

// ---------------------------------------------------------------- answers

namespace {

// The refresh of the windows and values after a worn item changed.
void RefreshAfterEquipChange(KPlayerBase& player) {
    // The values are recomputed before the windows are updated, so that the windows do not draw
    // the old numbers.
    player.CalcEquipConst();
    player.CalcPlayerConst();
    if (KOrvansWindowManager::Exists()) {
        KOrvansWindowManager* windows = KOrvansWindowManager::Instance();
        windows->UpdatePlayerDollUI(&player);
        windows->UpdateCharStateUI(&player, 0);
        windows->UpdateEquipmentUI(&player);
    }
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(&player, 3, 0);
}

// A piece that left the doll for a backpack slot keeps its guild cloak
// (a cloak of class 114 with the system flag 0x400000), its maker's
// name (ENABLEFORGENAME) and its lowered level (ENABLEEQUIPLOWERLEV),
// the last two for ranked equipment up to class 116 only.
void CarryWornDataToBackpack(KPlayerBase& player, const CCompItemData& old, int32_t slot) {
    // Call this only after the backpack transaction has put the piece into the slot. The id
    // comparison below makes it do nothing when the slot is empty or holds a different item.
    const SITEMATTR* attr = EquipMsgItem(old.GetItemID());
    CCompItemData* item = nullptr;
    if (!attr || player.GetItemAreaMain()->GetItemByIdx(slot, item) != 0 || !item ||
        item->GetItemID() != old.GetItemID())
        return;
    // The cloak is handled before the rank test, so a cloak without a rank keeps its list index as
    // well.
    if (attr->wClassify == 114 && SITEMATTR::HasSystemFunctionFlag(attr, 0x400000))
        item->nSpecialListIdx = old.nSpecialListIdx;
    const SEQUIPMENTATTR* equip = nullptr;
    // Rank 1 does not count as ranked: only pieces of rank 2 and above carry the two indexes over.
    const bool ranked = attr->wClassify <= 116 && CItemManager::Exists() &&
                        CItemManager::Instance()->GetEquipmentData(old.GetItemID(), equip) == 0 && equip &&
                        equip->byEquipRank > 1;
    if (!ranked) return;
    // The two switches are independent; one index can be carried without the other.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME)) item->nForgeNameIdx = old.nForgeNameIdx;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV)) item->nLowerLevIdx = old.nLowerLevIdx;
}

}  // namespace

int KPlayerBase::S2CUseEquip(CMessageReader& message) {
    K_GUARD_BEGIN
    SUseEquipAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    return S2CUseEquip_Pure(answer);
    K_GUARD_END(u"KPlayerBase::S2CUseEquip")
}

int KPlayerBase::S2CUseEquip_Pure(const SUseEquipAnswer& answer) {
    // Four outcomes: without a server only the model changes, results 2 and 3 ask the player, any
    // other non-zero result is a refusal, and 0 applies the change. The applying part works for
    // both kinds of player up to the hair refresh; the rest belongs to the main player.
    K_GUARD_BEGIN
    if (!g_bConnectToServer) {
        // The doll record, the values and the backpack are left alone here.
        AttachEquip(answer.dwItemID, kNoEquipPos);
        return 0;
    }
    if (answer.byResult == 2 || answer.byResult == 3) {
        // A question that arrives while another is open is dropped; otherwise it would overwrite
        // the pending item the player is about to confirm.
        if (!m_bMainPlayer || EquipState().m_bEquipConfirmPending) return 0;
        KOrvanBackpackMainDlg* backpack = EquipMsgBackpack();
        SPLAYERITEM head;
        // The item is taken from the slot named in the answer and not from the answer's own id, so
        // an emptied slot opens no box.
        if (!backpack || GetItemAreaMain()->GetItemByIdx_ITEM(answer.bySlot, head) != 0 || head.GetItemID() == 0)
            return -1;
        const SITEMATTR* attr = EquipMsgItem(head.GetItemID());
        if (!attr) return -1;
        // The flags are set only after the checks above have passed. An early return with them set
        // would leave no box to clear them again.
        EquipState().m_bEquipConfirmPending = 1;
        m_bConfirmBoxOpen = 1;
        KOrvanBackpackMainDlg::SConfirmItemInfo info;
        info.byUseSlot = answer.bySlot;
        // Kept for UseEquipBoxAnswer, which sends it back as the position of the confirmed
        // request.
        info.byUseExtra = answer.byPosition;
        info.dwUseItemID = head.GetItemID();
        backpack->SetConfirmItemInfo(info);
        // Results 2 and 3 differ only in the text and in the box id, and the player's answer comes
        // back through MessageDlgCallBack.
        KOrvansWindowManager::MessageBox(answer.byResult == 2 ? 18930 : 18929, attr->strItemName, nullptr, 0, 24, this,
                                         &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0,
                                         answer.byResult == 2 ? kUseEquipAskBox2 : kUseEquipAskBox3, 0, nullptr, 0,
                                         0.0f, 0, 0, 0);
        return 0;
    }
    if (answer.byResult != 0) {
        if (m_bMainPlayer) ShowItemResponseError(EIPT_UseEquip, answer.byResult, answer.dwItemID, answer.bySlot);
        return -1;
    }
    // The doll position wins when the answer gives one: byPosition 11 with byDollPosition 15 puts
    // the piece at 15. kNoEquipPos there means byPosition is used.
    const int32_t position = answer.byDollPosition == kNoEquipPos ? answer.byPosition : answer.byDollPosition;
    // Both numbers are tested because byPosition is used again below to decide on the hair
    // refresh, even when the doll position was chosen.
    if (position > kLastDollPosition || answer.byPosition > kLastDollPosition) {
        EquipMsgLog(u"KPlayerBase::S2CUseEquip_Pure() position %d out of range: dropped\n", position);
        return -1;
    }
    const SITEMATTR* attr = EquipMsgItem(answer.dwItemID);
    if (!attr) {
        EquipMsgLog(u"KPlayerBase::S2CUseEquip_Pure() item %d is not in the item table: dropped\n",
                    int32_t(answer.dwItemID));
        return -1;
    }
    CCompItemData* worn = nullptr;
    GetDollEquip(position, worn);
    CCompItemData old;
    // Copied by value, since SetDollEquip below replaces the worn record. The copy serves the
    // detaching, the transaction and CarryWornDataToBackpack; with nothing worn its id is expected
    // to read 0.
    if (worn) old = *worn;
    if (m_bMainPlayer) {
        CCompItemData* source = nullptr;
        CCompItemData record;
        // Copying the backpack record carries the item's further data onto the doll. If the slot
        // no longer holds this item, a plain record with a count of 1 takes its place, so the
        // server's decision is applied all the same.
        if (GetItemAreaMain()->GetItemByIdx(answer.bySlot, source) == 0 && source &&
            source->GetItemID() == answer.dwItemID) {
            record = *source;
        } else {
            record.SetItemID(answer.dwItemID);
            record.SetCount(1);
        }
        // Written after the copy so that the answer's merge id and growth values replace those
        // from the backpack.
        record.SetMergeID(answer.wMergeID);
        EquipMsgApplyGrow(record, attr, answer);
        SetDollEquip(position, &record, 1);
        // Turn equipment (kind 3) keeps its own body pieces on the model.
        const bool keepTurnLook = m_pNowTurnAttr && m_pNowTurnAttr->byTurnType == 3 &&
                                  (attr->wClassify == 109 || attr->wClassify == 110);
        // The doll record above is set in either case; only the model is left untouched for
        // classes 109 and 110 during such a transformation.
        if (!keepTurnLook) {
            // The old piece is detached by its own class and before the new one is attached, as
            // both use the same position.
            if (answer.bySwapped && old.GetItemID()) {
                if (const SITEMATTR* oldAttr = EquipMsgItem(old.GetItemID()))
                    DeteachEquip4Type(oldAttr->wClassify, position);
            }
            AttachEquip(answer.dwItemID, position == 8 ? 8 : position);
        }
        PlayAttachEquipSound(answer.dwItemID);
        EquipMsgWeaponChanged(this, attr->wClassify);
    } else {
        CCompItemData record;
        record.SetItemID(answer.dwItemID);
        record.SetCount(1);
        record.SetMergeID(answer.wMergeID);
        EquipMsgApplyGrow(record, attr, answer);
        const int32_t own = CItemManager::TransEquipClassify2Index(attr->wClassify);
        // The item's own position decides whether the model changes, while the record goes to the
        // position actually worn. A piece that fits neither branch changes nothing on another
        // player.
        if (CItemManager::IsModelEquipPos(own)) {
            SetDollEquip(position, &record, 0);
            if (answer.bySwapped && old.GetItemID())
                if (const SITEMATTR* oldAttr = EquipMsgItem(old.GetItemID()))
                    DeteachEquip4Type(oldAttr->wClassify, position);
            AttachEquip(answer.dwItemID, position == 8 ? 8 : position);
            EquipMsgWeaponChanged(this, attr->wClassify);
        } else if (position == 9 || position == 10) {
            SetDollEquip(position, &record, 0);
            // The old glow is removed first so that two never overlap at the position; a
            // transformed model gets no new one.
            DeteachDefenseItemEmitter(position);
            if (!IsTurnModel()) CreateDefenseItemEmitter(position, 0);
        }
    }
    // Positions 0 to 2 affect the hair, for the main player and for others alike.
    if (answer.byPosition < 3) RefreshHairType(0, 0);
    if (!m_bMainPlayer) return 0;
    // The hide mask must be stored before the refresh that follows, which would otherwise work
    // with the previous mask.
    s_EquipHide.wMask = answer.wHideMask;
    RefreshAfterEquipChange(*this);
    auto transaction = std::make_unique<SBackpackTransaction>();
    transaction->byProcType = EIPT_UseEquip;
    // One command takes the new piece out of the slot; a swap adds a second that puts the old one
    // in. A swapped answer with no known old piece stays at one command.
    transaction->byCmdCount = answer.bySwapped && old.GetItemID() ? 2 : 1;
    transaction->byShowMode = 2;
    for (int i = 0; i < 8; ++i) transaction->unCheckSum[i] = answer.arrdwCheckSum[i];
    SItemTransCmd& out = transaction->arrCmd[0];
    out.byPage = 0xFF;
    out.nIndex = answer.bySlot;
    // A negative count removes and a positive one adds. Both commands name the same slot, so the
    // removal has to come first to make room for the old piece.
    out.nCount = -1;
    out.sItem.SetItemID(answer.dwItemID);
    if (transaction->byCmdCount == 2) {
        SItemTransCmd& in = transaction->arrCmd[1];
        in.byPage = 0xFF;
        in.nIndex = answer.bySlot;
        in.nCount = 1;
        in.sItem = old.Head();
    }
    ProcTransaction_Backpack(*transaction);
    // This has to follow the transaction, because it looks for the old piece in the slot the
    // transaction has just filled.
    if (transaction->byCmdCount == 2) CarryWornDataToBackpack(*this, old, answer.bySlot);
    EquipMsgAskExtension(CItemManager::EIRA_Equip, 0, this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUseEquip_Pure")
}

// Reading is kept apart from applying so that SetUnuseEquipPackage can hand a record it built
// itself to the same handler.
int KPlayerBase::S2CUnuseEquip(CMessageReader& message) {
    K_GUARD_BEGIN
    SUnuseEquipAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    return S2CUnuseEquip_Pure(answer);
    K_GUARD_END(u"KPlayerBase::S2CUnuseEquip")
}

int KPlayerBase::S2CUnuseEquip_Pure(const SUnuseEquipAnswer& answer) {
    K_GUARD_BEGIN
    if (answer.dwPosition > uint32_t(kLastDollPosition)) {
        EquipMsgLog(u"KPlayerBase::S2CUnuseEquip_Pure() position %d out of range: dropped\n",
                    int32_t(answer.dwPosition & 0x7FFFFFFF));
        return -1;
    }
    const int32_t position = int32_t(answer.dwPosition);
    CCompItemData* worn = nullptr;
    const bool wearing = GetDollEquip(position, worn) == 100;
    // Null both when nothing is worn and when the worn item is unknown to the table; the two cases
    // are told apart by wearing.
    const SITEMATTR* attr = wearing ? EquipMsgItem(worn->GetItemID()) : nullptr;
    if (!g_bConnectToServer) {
        if (!wearing) return -1;
        // Offline the piece leaves only the model; the doll record is not cleared.
        if (attr) DeteachEquip4Type(attr->wClassify, kNoEquipPos);
        return 0;
    }
    // A refusal is named whatever the place holds now (an empty place is
    // one of the server's reasons).
    if (answer.byResult != 0) {
        if (m_bMainPlayer) ShowItemResponseError(EIPT_UnuseEquip, answer.byResult, 0, position);
        return -1;
    }
    if (!wearing || !attr) return -1;
    if (EquipMsgCheckFit(u"S2CUnuseEquip_Pure", attr, position) != 0) return -1;
    // This must be a copy and not a pointer, because EquipMsgTakeOff overwrites the worn record on
    // the next line while the transaction still needs it.
    const CCompItemData old = *worn;
    EquipMsgTakeOff(this, position, attr->wClassify);
    if (!m_bMainPlayer) return 0;
    // Only the main player has a hide mask and a backpack here, so another player's take-off ends
    // with the model.
    s_EquipHide.wMask = answer.wHideMask;
    RefreshAfterEquipChange(*this);
    auto transaction = std::make_unique<SBackpackTransaction>();
    transaction->byProcType = EIPT_UnuseEquip;
    transaction->byCmdCount = 1;
    transaction->byShowMode = 2;
    for (int i = 0; i < 8; ++i) transaction->unCheckSum[i] = answer.arrdwCheckSum[i];
    SItemTransCmd& in = transaction->arrCmd[0];
    // A single adding command: the piece goes into the slot the server chose.
    in.byPage = 0xFF;
    in.nIndex = answer.bySlot;
    in.nCount = 1;
    in.sItem = old.Head();
    ProcTransaction_Backpack(*transaction);
    CarryWornDataToBackpack(*this, old, answer.bySlot);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUnuseEquip_Pure")
}

int KPlayerBase::S2CUnuseEquip_Pure_ForPVP(CMessageReader& message) {
    // This object is the player who loses the piece, and the answer names the receiver. The
    // handler serves three viewpoints: the main player as loser, the main player as receiver, and
    // the main player as a bystander, who sees only the model change.
    K_GUARD_BEGIN
    SPvpLoseEquipAnswer answer;
    if (!ReadRecord(message, answer)) {
        EquipMsgLog(u"KPlayerBase::S2CUnuseEquip_Pure_ForPVP() %d bytes without a whole record: dropped\n",
                    int32_t(message.Size()));
        return -1;
    }
    if (answer.dwPosition > uint32_t(kLastDollPosition)) {
        EquipMsgLog(u"KPlayerBase::S2CUnuseEquip_Pure_ForPVP() position %d out of range: dropped\n",
                    int32_t(answer.dwPosition & 0x7FFFFFFF));
        return -1;
    }
    const int32_t position = int32_t(answer.dwPosition);
    if (answer.byResult != 0) {
        if (m_bMainPlayer) ShowItemResponseError(EIPT_UnuseEquip, answer.byResult, 0, position);
        return -1;
    }
    CCompItemData* worn = nullptr;
    KPlayerBase* main = s_pMainPlayer;
    const KBasicString name(answer.strReceiverName.c_str());
    if (GetDollEquip(position, worn) != 100) return -1;
    const SITEMATTR* attr = EquipMsgItem(worn->GetItemID());
    if (!attr) return -1;
    // This branch comes before the fit check and the take-off, so an announcement leaves the piece
    // on the doll.
    if (m_bMainPlayer && answer.byAnnounceOnly) {
        // Only the announcement: the worn piece as a chat link.
        SChatItemPack pack;
        if (PackItemChatLink(*this, *worn, pack) < 0) {
            EquipMsgDebug(u"Debug: ShowItemResponseBefore() PackInChat");
            return 0;
        }
        if (!CStringInfoManager::Exists()) return 0;
        // The link has to be pending before the message is shown, since the message carries only
        // the mark.
        SPlayerChatHooks::SetPendingItemLink(pack);
        CStringInfoManager::Instance()->ShowGameMessage(50056, u"\\T\\");
        return 0;
    }
    if (EquipMsgCheckFit(u"S2CUnuseEquip_Pure_ForPVP", attr, position) != 0) return -1;
    const KBasicString itemName = attr->strItemName;
    if (m_bMainPlayer) {
        // The loser reads the item first and the receiver second; message 18897 for the receiver
        // takes them the other way round.
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18896, itemName, name);
        EquipMsgTakeOff(this, position, attr->wClassify);
        s_EquipHide.wMask = answer.wHideMask;
        RefreshAfterEquipChange(*this);
        auto transaction = std::make_unique<SBackpackTransaction>();
        transaction->byProcType = EIPT_UnuseEquip;
        for (int i = 0; i < 8; ++i) transaction->unCheckSum[i] = answer.arrdwCheckSum[i];
        // The transaction holds no item commands, only the check sums, because the piece goes to
        // another player and not into this backpack.
        ProcTransaction_Backpack_PVPDropEquip(*transaction);
        return 0;
    }
    EquipMsgTakeOff(this, position, attr->wClassify);
    // Reached only when this object is not the main player, so the main player cannot be both
    // loser and receiver.
    if (main && answer.qwReceiverID == main->GetObjectID()) {
        // The main player receives the piece: his backpack shows it.
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18897, name, itemName);
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(main);
        const KOrvanBackpackMainDlg* backpack = EquipMsgBackpack();
        // Extensions are asked for the page the backpack shows now, or for page 0 when the dialog
        // is not there.
        EquipMsgAskExtension(CItemManager::EIRA_Backpack, uint8_t(backpack ? backpack->GetCurrentPage() : 0), main);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUnuseEquip_Pure_ForPVP")
}

int KPlayerBase::S2CDeleteEquip(CMessageReader& message) {
    // Works like a take-off without a destination: the doll, the model and the values change, but
    // no backpack transaction follows and the hide mask stays as it is.
    K_GUARD_BEGIN
    SDeleteEquipAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byPosition > kLastDollPosition) {
        EquipMsgLog(u"KPlayerBase::S2CDeleteEquip() position %d out of range: dropped\n", answer.byPosition);
        return -1;
    }
    const int32_t position = answer.byPosition;
    CCompItemData* worn = nullptr;
    if (GetDollEquip(position, worn) != 100) return -1;
    const SITEMATTR* attr = EquipMsgItem(worn->GetItemID());
    if (!attr) return -1;
    // Rings may be deleted where take-off accepts them (11 and 14-16).
    if (EquipMsgCheckFit(u"S2CDeleteEquip", attr, position) != 0) return -1;
    EquipMsgTakeOff(this, position, attr->wClassify);
    if (m_bMainPlayer) RefreshAfterEquipChange(*this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDeleteEquip")
}

int KPlayerBase::S2CModifyAllEquip(CMessageReader& message) {
    // Applies one kind of change to several worn pieces. A message with no entries passes the
    // checks whatever its type and only refreshes the windows.
    K_GUARD_BEGIN
    SModifyEquipHead head;
    if (!ReadRecord(message, head)) return -1;
    constexpr size_t kEntryBytes = 8;
    // The count comes from the message, so the length is tested before memory is set aside for it:
    // 3 entries need 24 remaining bytes. kEntryBytes must follow any change to the entry's wire
    // size.
    if (message.Remaining() < size_t(head.byCount) * kEntryBytes) {
        EquipMsgLog(u"KPlayerBase::S2CModifyAllEquip() %d entries beyond the message: dropped\n", head.byCount);
        return -1;
    }
    std::vector<SModifyEquipEntry> entries(head.byCount);
    for (SModifyEquipEntry& entry : entries)
        if (!ReadRecord(message, entry)) return -1;
    const uint8_t type = head.byModifyType;
    const bool knownType = type == 0 || type == 1 || type == 2 || type == 5 || type == 6 || type == 8;
    // Every entry is checked before any changes, in turn: its position, the
    // piece worn there, the item, then the type's rule (or the type itself).
    for (const SModifyEquipEntry& entry : entries) {
        if (entry.byPosition > kLastDollPosition) {
            EquipMsgDebug(u"Debug: S2CModifyAllEquip() RgIndex OutOfRange");
            return -1;
        }
        CCompItemData* worn = nullptr;
        if (GetDollEquip(entry.byPosition, worn) != 100) return -1;
        // The entry names the item it was meant for, so a message that arrives after the piece was
        // exchanged does not alter the new one.
        if (worn->GetItemID() != entry.dwItemID) {
            EquipMsgDebug(u"Debug: S2CModifyAllEquip() NotMatch ItemID");
            return -1;
        }
        if (!knownType) {
            EquipMsgDebug(u"Debug: S2CModifyAllEquip() Undefine byItemModifyType");
            return -1;
        }
        if (type == 0) {
            const SITEMATTR* attr = EquipMsgItem(entry.dwItemID);
            const SEQUIPMENTATTR* equipment = nullptr;
            // The order matters: attr being set proves that the item manager exists, so the calls
            // after it may use Instance() directly. An endurance equal to the maximum is accepted,
            // one above it rejects the whole message.
            if (!attr || attr->wClassify > 116 || CItemManager::Instance()->GetEquipmentData(entry.dwItemID, equipment) != 0 ||
                CItemManager::Instance()->IsNoConsumeEquip(attr) == 200 ||
                int32_t(entry.wValue) > CItemManager::Instance()->GetMaxDamage(entry.dwItemID)) {
                EquipMsgDebug(u"Debug: S2CModifyAllEquip() EIMT_RemainValue");
                return -1;
            }
        } else if (type != 1 && entry.wValue > 1) {
            EquipMsgDebug(u"Debug: S2CModifyAllEquip() EIMT_Lock4RentItem");
            return -1;
        }
    }
    bool statsChanged = false;
    for (const SModifyEquipEntry& entry : entries) {
        CCompItemData* worn = nullptr;
        // No test is needed on the pointer, because the first pass has already found a piece at
        // each of these positions.
        GetDollEquip(entry.byPosition, worn);
        switch (type) {
            case 0: {
                worn->SetEndurance(entry.wValue);
                // The player's values are recomputed only when a piece reaches 0 or its full
                // endurance. With a maximum of 50, a change to 49 updates the windows alone, while
                // 50 or 0 also recomputes.
                if (entry.wValue == 0) {
                    statsChanged = true;
                } else {
                    const SEQUIPMENTATTR* row = nullptr;
                    if (CItemManager::Instance()->GetEquipmentData(entry.dwItemID, row) != 0 || !row) {
                        EquipMsgDebug(u"Debug: S2CModifyAllEquip() RgIndex OutOfRange");
                        return -1;
                    }
                    if (int32_t(entry.wValue) == row->nMaxDamage) statsChanged = true;
                }
                KOrvanItemMergeDlg::RefreshOpen();
                break;
            }
            case 1: worn->SetMergeID(entry.wValue); break;
            case 2: worn->SetSPlayerItemIdentifyFlag(entry.wValue); break;
            case 5: worn->Head().SetDynamicFlag(4, entry.wValue); break;
            case 6: worn->Head().SetDynamicFlag(5, entry.wValue); break;
            // Only type 8 arrives here, as unknown types were rejected in the first pass.
            default: worn->Head().SetDynamicFlag(7, entry.wValue); break;
        }
    }
    if (statsChanged) {
        CalcEquipConst();
        CalcPlayerConst();
        if (KOrvansWindowManager::Exists()) {
            KOrvansWindowManager::Instance()->UpdatePlayerDollUI(this);
            KOrvansWindowManager::Instance()->UpdateCharStateUI(this, 0);
        }
    }
    // Runs for every accepted message, so that merge ids, flags and partial wear are shown as
    // well.
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateEquipmentUI(this);
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 3, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CModifyAllEquip")
}

int KPlayerBase::S2CEquipDisabledRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SEquipHideAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    KPlayerBase* main = s_pMainPlayer;
    KPlayerBase* player = this;
    // An answer that does not name the main player is applied to the object the message was given
    // to.
    if (main && answer.qwObjectID == main->GetObjectID()) player = main;
    const bool isMain = player->m_bMainPlayer != 0;
    // This block only chooses a message for the player. Whatever it finds, the mask is stored and
    // applied below.
    if (isMain && answer.byOwnChange && answer.wHideMask) {
        bool refused = false;
        bool guildCloak = false;
        for (int32_t bit = 0; bit < 8; ++bit) {
            // Bit n of the mask stands for display index n: a mask of 0x05 hides indexes 0 and 2.
            if (!(answer.wHideMask & (1u << bit))) continue;
            CCompItemData* worn = nullptr;
            if (player->GetDollEquip(CItemManager::TransEquipBDLIndex2EquipIndex(bit), worn) != 100) continue;
            const SITEMATTR* attr = EquipMsgItem(worn->GetItemID());
            if (!attr) continue;
            const bool emblem = SITEMATTR::HasSystemFunctionFlag(attr, 0x400000);
            if (bit == 7 && emblem) guildCloak = true;
            // Items with the system flag or with use flag 1024 never count as refused; of the
            // rest, those without use flag 2048 do.
            if (emblem || (attr->dwItemUseFlag & 1024u)) continue;
            if (!(attr->dwItemUseFlag & 2048u)) refused = true;
        }
        if (guildCloak)
            EquipMsgDebug(u"Debug：S2CEquipDisabledRes() EEBI_Cloak SKIP");
        else if (refused)
            EquipMsgShowString(19058);
    }
    if (isMain) {
        s_EquipHide.dwObjectLow = uint32_t(answer.qwObjectID);
        s_EquipHide.dwObjectHigh = uint32_t(answer.qwObjectID >> 32);
        s_EquipHide.wMask = answer.wHideMask;
        s_EquipHide.byOwnChange = answer.byOwnChange;
    }
    // A transformed player shows none of these pieces, so only the mask is kept; the attachments
    // are left as they are.
    if (player->IsTurnModel()) return 0;
    for (int32_t index = 0; index <= 8; ++index) {
        const int32_t position = CItemManager::TransEquipBDLIndex2EquipIndex(index);
        // A display index without a doll position ends the whole answer:
        // no motion replayed, nothing recomputed.
        if (position > kLastDollPosition) return -1;
        CCompItemData* worn = nullptr;
        const uint32_t itemId = player->GetDollEquip(position, worn) == 100 ? worn->GetItemID() : 0;
        // A hidden piece supplies no weapon attributes.
        uint32_t source = itemId;
        // An empty position has nothing to attach or detach, but still passes source 0 to
        // UpdateTempEquipState below.
        if (itemId) {
            if (answer.wHideMask & (1u << index)) {
                player->DeteachEquip(itemId, position);
                source = 0;
            } else {
                const int32_t slot = AttachmentOfDollPosition(position);
                // A piece already on the model is not attached a second time.
                if (slot >= 0 && player->m_apAttachment[slot]) {
                    if (position == 0) player->RefreshHairType(0, answer.wHideMask);
                } else {
                    player->AttachEquip(itemId, position);
                }
            }
        }
        // Called for visible, hidden and empty positions alike, so that nothing from an earlier
        // mask lingers.
        player->UpdateTempEquipState(position, source, 1);
        if (position == 0) player->RefreshHairType(0, answer.wHideMask);
    }
    player->PlayCurrentMotionAgain();
    if (isMain) {
        player->CalcTalentConst();
        RefreshAfterEquipChange(*player);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CEquipDisabledRes")
}

int KPlayerBase::S2CUpdateAssignTurnModelRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SAssignTurnModelAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    // Indexes 1 to 3 choose a model and 0 means none, as TickAssignTurnEquip shows.
    if (answer.byIndex > 3) {
        EquipMsgDebug(u"(DEBUG)KPlayerBase::S2CUpdateAssignTurnModelRes() pRes->byAssignTurnModelIndex ERROR");
        return -1;
    }
    KPlayerBase* player = this;
    if (s_pMainPlayer && answer.qwObjectID == s_pMainPlayer->GetObjectID()) player = s_pMainPlayer;
    player->AssignTurnModelByIndex(answer.byIndex);
    // Only state 2 takes the indexes over and starts the wait. Moving to state 1 keeps a later
    // answer from restarting the timer.
    if (player->m_bMainPlayer && player->EquipState().m_byAssignTurnState == 2) {
        player->EquipState().m_byAssignTurnModelIndex = answer.byIndex;
        player->EquipState().m_byAssignTurnSecondIndex = answer.bySecondIndex;
        player->EquipState().m_byAssignTurnState = 1;
        player->StartAssignTurnTimer();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAssignTurnModelRes")
}

// The assigned transformation model settles 5 s after the server's
// first answer.
void KPlayerBase::TickAssignTurnEquip(double dt) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer || !EquipState().m_bAssignTurnTimer) return;
    EquipState().m_dAssignTurnTime += dt;
    if (EquipState().m_dAssignTurnTime < kAssignTurnSettleSeconds) return;
    // Cleared before anything else is done, so the settling step runs once for each start of the
    // timer, even if the turn bar is missing.
    EquipState().m_bAssignTurnTimer = 0;
    if (!SEquipWindowHooks::TurnBarExists()) return;
    if (EquipState().m_byAssignTurnState == 1) {
        EquipState().m_byAssignTurnState = 0;
        // With index 0 the local model is removed and the server is told as well, through a
        // request with index 0.
        if (EquipState().m_byAssignTurnModelIndex == 0) {
            AssignTurnModel(nullptr);
            C2SAssignTurnModelReq(0);
            return;
        }
        // The bar counts its groups from 0 and the model indexes start at 1, so group 1 compares
        // as index 2. The bar is switched only when it shows a valid group that differs from the
        // stored index.
        const int32_t detected = SEquipWindowHooks::TurnBarDetectGroup() + 1;
        if (detected >= 1 && detected <= 3 && detected != EquipState().m_byAssignTurnModelIndex)
            SEquipWindowHooks::TurnBarSelect(EquipState().m_byAssignTurnModelIndex);
        return;
    }
    // In any other state the stored index is selected without comparing it first.
    SEquipWindowHooks::TurnBarSelect(EquipState().m_byAssignTurnModelIndex);
    K_GUARD_END(u"KPlayerBase::TickAssignTurnEquip")
}

// ---------------------------------------------------------------- repair

int KPlayerBase::S2CRepairEquip(CMessageReader& message) {
    // Result 1 reports a finished repair, 2, 3 and 6 only show a message, 4 and 5 bring the cost
    // for all pieces or for one, and 7 brings the cost and opens the dialog.
    K_GUARD_BEGIN
    SRepairEquipAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    // The answers carry no object id: they are the main player's. The
    // amount is signed on the wire.
    const int32_t amount = int32_t(answer.dwValue);
    KOrvanRepairVirClass* dlg = FindRepairDlg();
    switch (answer.byResult) {
        case 1: {
            EquipMsgShowString(19260);
            // The cost is stored in the item state as well as in the dialog, so it is kept when no
            // repair dialog is found.
            ItemState().m_dwRepairAllCost = answer.dwValue;
            KBasicString sound;
            // A table without entry 113 skips only the sound.
            if (CSystemSoundManager::Exists() && CSystemSoundManager::Instance()->GetSystemSoundData(113, sound) == 0)
                CSystemSoundManager::Instance()->PlaySystemSound(113);
            else
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipMsgLogCategory,
                                                    u"S2CRepairEquip() Error!! SystemSoundID = %d\n", 113);
            if (dlg) {
                dlg->SetRepairAllCost(amount);
                dlg->UpdateData();
            }
            return 0;
        }
        case 2: EquipMsgShowString(2501); return 0;
        case 3: EquipMsgShowString(2502); return 0;
        case 6: EquipMsgShowString(2503); return 0;
        case 4:
            ItemState().m_dwRepairAllCost = answer.dwValue;
            if (dlg) dlg->SetRepairAllCost(amount);
            return 0;
        case 5:
            ItemState().m_dwRepairOneCost = answer.dwValue;
            if (dlg) dlg->SetRepairOneCost(amount);
            return 0;
        case 7:
            ItemState().m_dwRepairAllCost = answer.dwValue;
            // Cost first, window second, so the dialog does not open with an old amount.
            if (dlg) {
                dlg->SetRepairAllCost(amount);
                dlg->ShowWindow(eShow_Show, 0);
            }
            return 0;
        default:
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipMsgLogCategory,
                                                u"KPlayerBase::S2CRepairEquip() byRetval=%d\n", answer.byResult);
            return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CRepairEquip")
}

int KPlayerBase::S2CManualRepairEquip(CMessageReader& message) {
    K_GUARD_BEGIN
    SRepairEquipAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    // Success shows the same message as a full repair, but no cost is stored and no dialog is
    // updated.
    if (answer.byResult == 1) {
        EquipMsgShowString(19260);
        return 0;
    }
    EquipMsgDebug(u"DEBUG.KPlayerBase::S2CManualRepairEquip() EREPAIREQUIP");
    return -1;
    K_GUARD_END(u"KPlayerBase::S2CManualRepairEquip")
}

int KPlayerBase::S2CIdentifyUndoEquip(CMessageReader& message) {
    K_GUARD_BEGIN
    SRepairEquipAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    // Here 0 means success, unlike the two repair answers above, where it is 1.
    if (answer.byResult == 0) {
        EquipMsgShowString(19038);
        return 0;
    }
    EquipMsgDebug(u"DEBUG.KPlayerBase::S2CIdentifyUndoEquip() EIDENTIFYUNDORESULT");
    return -1;
    K_GUARD_END(u"KPlayerBase::S2CIdentifyUndoEquip")
}

// ---------------------------------------------------------------- another player's equipment

int KPlayerBase::S2CProcessRoleOfObservationCmd(uint8_t byCmdType, CMessageReader& message) {
    // Checks the sub command, the size and the item lengths, then hands the raw payload to the
    // window hook, which does the displaying. Nothing in this player's own state changes.
    K_GUARD_BEGIN
    if (byCmdType != 1) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
            KBasicString text;
            text.sprintf(u"Debug：KPlayerBase::S2CProcessRoleOfObservationCmd() ERROR byCmdType=%d", byCmdType);
            CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
        }
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipMsgLogCategory,
                                            u"KPlayerBase::S2CProcessRoleOfObservationCmd() sub command %d unknown\n",
                                            byCmdType);
        return -1;
    }
    const uint8_t* bytes = message.Data();
    const int32_t size = int32_t(message.Size());
    // This test must come before the loop, which reads at fixed offsets inside the payload.
    if (size < SObserveRoleLayout::kPayloadBytes) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipMsgLogCategory,
                                            u"KPlayerBase::S2CProcessRoleOfObservationCmd() %d bytes, short of 4200: dropped\n",
                                            size);
        return -1;
    }
    for (int32_t p = 0; p < kDollPositions; ++p) {
        const uint8_t* entry = bytes + SObserveRoleLayout::kEntryOffset + SObserveRoleLayout::kEntryBytes * p;
        // The length is stored low byte first: the bytes E8 00 give 232 and pass, E9 00 give 233
        // and drop the whole message.
        const int32_t length = int32_t(entry[0] | entry[1] << 8);
        if (length > SObserveRoleLayout::kItemBytes) {
            EquipMsgLog(u"KPlayerBase::S2CProcessRoleOfObservationCmd() item length %d above 232: dropped\n", length);
            return -1;
        }
    }
    // Reached only after all entries have passed, so the hook does not see a payload with an
    // overlong item; its result becomes the handler's own.
    return SEquipWindowHooks::ObserveRole(bytes, size);
    K_GUARD_END(u"KPlayerBase::S2CProcessRoleOfObservationCmd")
}
