// KPlayerBase: stalls and the portable trade list. Every player keeps a
// stall list of 20 places; the main player also keeps a backup of it (taken
// when his stall closes, offered again by the next set-up) and the portable
// trade list he sells to an NPC shop from where he stands. The senders of
// main type 47 and of 55/2 check on the client what they can; the handlers
// of the server's 47/x fill the lists and drive the stall windows through
// base/TradeWindowHooks.h. docs/trade.md.
#include "pawn/KPlayerBase.h"

#include <algorithm>
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TradeWindowHooks.h"
#include "bridge/GameClientBridge.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/StallItem.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "trade/NpcTradeMessages.h"
#include "trade/PlayerTradeState.h"
#include "trade/TradeMessages.h"
#include "ui/KWindowManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr uint16_t kStallSellDialog = 1280, kStallBuyDialog = 1281;
constexpr int32_t kStallCommand = 9, kStallViewCommand = 5;
constexpr float kStallCollisionRange = 20.0f;

KWindowManager* StallWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

void StallGameMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void StallDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void StallLog(int32_t level, const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(level, 1, format, value);
}

KOrvanBackpackMainDlg* StallBackpack() {
    KWindowManager* windows = StallWindows();
    return windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr;
}

void ShowStallDialog(int32_t flags, uint16_t kind) {
    if (KWindowManager* windows = StallWindows(); windows && windows->GetDialog(kind)) windows->ShowDialog(flags, kind, 0);
}

// The backpack shown with focus (or hidden), asked for its pages not loaded yet.
void StallBackpackShow(bool shown, bool fetch) {
    if (KOrvanBackpackMainDlg* backpack = StallBackpack()) {
        ShowStallDialog(shown ? 0x12 : 1, KOrvanBackpackMainDlg::kKind);
        if (fetch) backpack->ReceiveAllAlonePage();
    }
}

void SetState(KPlayerBase* player, int32_t state) {
    if (player && player->GetPlayerController()) player->GetPlayerController()->SetCurrentState(state, 1, 0.0f);
}

int32_t StateOf(const KPlayerBase* player) {
    return player && player->GetPlayerController() ? player->GetPlayerController()->GetCurrentStateID() : -1;
}

void DeleteEntries(KVector<SStallItem*>& list) {
    for (SStallItem* entry : list) delete entry;
    list.Resize(0);
}

void ClearEntries(KVector<SStallItem*>& list) {
    for (SStallItem* entry : list)
        if (entry) entry->Clear();
}

void FillEntries(KVector<SStallItem*>& list, int32_t count) {
    while (list.Count() < count) list.PushBack(new SStallItem());
}

void CopyEntry(SStallItem& to, const SStallItem& from) {
    to.bySlot = from.bySlot;
    to.unPrice = from.unPrice;
    to.sItem = from.sItem;
    to.strText = from.strText;
    to.unTextLength = from.unTextLength;
    to.unExtra = from.unExtra;
}

// The single pass of the trim: an empty entry found below n goes to the end
// and n shrinks; the entry that moves up into its place is not looked at again.
void TrimEntries(KVector<SStallItem*>& list, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (!list[i] || list[i]->IsOccupied()) continue;
        SStallItem* empty = list[i];
        for (int32_t k = i; k + 1 < list.Count(); ++k) list[k] = list[k + 1];
        list[list.Count() - 1] = empty;
        --n;
    }
}

int TakeFromEntry(SStallItem* entry, int32_t count) {
    if (!entry || !entry->IsOccupied()) return -1;
    const int32_t left = int32_t(entry->GetCount()) - count;
    if (left > 0) entry->sItem.SetCount(uint8_t(left));
    else entry->sItem.SetItemID(0);
    return 0;
}

SStallWireEntry WireOf(int32_t place, const SStallItem& entry) {
    SStallWireEntry wire;
    wire.byPlace = uint8_t(place);
    wire.bySlot = entry.bySlot;
    wire.byCount = entry.GetCount();
    wire.wMergeID = entry.sItem.GetMergeID();
    wire.wEndurance = entry.sItem.GetEndurance();
    wire.unItemID = entry.sItem.GetItemID();
    wire.unPrice = entry.unPrice;
    wire.unTextLength = entry.unTextLength;
    wire.unExtra = entry.unExtra;
    if (entry.unTextLength >= 1 && entry.unTextLength <= kStallTextMaxLength)
        wire.strText = std::u16string(entry.strText.View().substr(0, entry.unTextLength));
    return wire;
}

}  // namespace

// The player pawn in view with that id, or null.
static KPlayerBase* StallPlayerInView(uint64_t id) {
    GameClientBridge* bridge = KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return nullptr;
    if (actor->GetActorKind() != KPlayerBase::kPlayerActorKind) return nullptr;
    return dynamic_cast<KPlayerBase*>(actor);
}

// ---------------------------------------------------------------- the lists

void KPlayerBase::CreateStallItemList() {
    K_GUARD_BEGIN
    if (TradeState().m_vecStallItem.Count() != 0 || TradeState().m_vecStallItemTemp.Count() != 0) return;
    FillEntries(TradeState().m_vecStallItem, kStallListSize);
    if (m_bMainPlayer) FillEntries(TradeState().m_vecStallItemTemp, kStallListSize);
    K_GUARD_END(u"KPlayerBase::CreateStallItemList")
}

void KPlayerBase::DestroyStallItemList() {
    K_GUARD_BEGIN
    DeleteEntries(TradeState().m_vecStallItem);
    DeleteEntries(TradeState().m_vecStallItemTemp);
    K_GUARD_END(u"KPlayerBase::DestroyStallItemList")
}

void KPlayerBase::ClearStallItemList() { K_GUARD_BEGIN ClearEntries(TradeState().m_vecStallItem);  K_GUARD_END(u"KPlayerBase::ClearStallItemList") }
void KPlayerBase::ClearStallItemListTemp() { K_GUARD_BEGIN ClearEntries(TradeState().m_vecStallItemTemp);  K_GUARD_END(u"KPlayerBase::ClearStallItemListTemp") }

void KPlayerBase::BackupStallItemTemp() {
    K_GUARD_BEGIN
    FillEntries(TradeState().m_vecStallItemTemp, TradeState().m_vecStallItem.Count());
    for (int32_t i = 0; i < TradeState().m_vecStallItem.Count(); ++i) CopyEntry(*TradeState().m_vecStallItemTemp[i], *TradeState().m_vecStallItem[i]);
    K_GUARD_END(u"KPlayerBase::BackupStallItemTemp")
}

void KPlayerBase::RestoreStallItemTemp() {
    K_GUARD_BEGIN
    FillEntries(TradeState().m_vecStallItem, TradeState().m_vecStallItemTemp.Count());
    for (int32_t i = 0; i < TradeState().m_vecStallItemTemp.Count(); ++i) CopyEntry(*TradeState().m_vecStallItem[i], *TradeState().m_vecStallItemTemp[i]);
    K_GUARD_END(u"KPlayerBase::RestoreStallItemTemp")
}

int32_t GetStallUsableCount(const KPlayerBase& player) {
    if (!player.m_bMainPlayer) return player.TradeState().m_vecStallItem.Count();
    return std::min<int32_t>(player.TradeState().m_byStallSize, player.TradeState().m_vecStallItem.Count());
}

int KPlayerBase::GetStallListItem(int32_t index, SStallItem** out) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= TradeState().m_vecStallItem.Count() || (m_bMainPlayer && index >= TradeState().m_byStallSize)) return -1;
    SStallItem* entry = TradeState().m_vecStallItem[index];
    if (!entry || !entry->IsOccupied()) return -1;
    if (out) *out = entry;
    return 0;
    K_GUARD_END(u"KPlayerBase::GetStallListItem")
}

int32_t KPlayerBase::IsStallListEmpty() const { K_GUARD_BEGIN return GetStallItemCount() == 0 ? 1 : 0;  K_GUARD_END(u"KPlayerBase::IsStallListEmpty") }

int32_t KPlayerBase::GetStallFirstEmptyIndex() const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < GetStallUsableCount(*this); ++i)
        if (TradeState().m_vecStallItem[i] && !TradeState().m_vecStallItem[i]->IsOccupied()) return i;
    return -1;
    K_GUARD_END(u"KPlayerBase::GetStallFirstEmptyIndex")
}

int32_t KPlayerBase::GetStallItemCount() const {
    K_GUARD_BEGIN
    int32_t count = 0;
    for (int32_t i = 0; i < GetStallUsableCount(*this); ++i)
        if (TradeState().m_vecStallItem[i] && TradeState().m_vecStallItem[i]->IsOccupied()) ++count;
    return count;
    K_GUARD_END(u"KPlayerBase::GetStallItemCount")
}

// Copies an entry over a place (-1 outside the list).
int KPlayerBase::S2CStallUpdateOne(int32_t index, const SStallItem& entry) {
    K_GUARD_BEGIN
    if (index < 0 || index >= TradeState().m_vecStallItem.Count() || !TradeState().m_vecStallItem[index]) return -1;
    CopyEntry(*TradeState().m_vecStallItem[index], entry);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CStallUpdateOne")
}

int KPlayerBase::S2CStallUpdateOne(int32_t index, int32_t count) {
    K_GUARD_BEGIN
    SStallItem* entry = nullptr;
    if (GetStallListItem(index, &entry) != 0) return -1;
    return TakeFromEntry(entry, count);
    K_GUARD_END(u"KPlayerBase::S2CStallUpdateOne")
}

void KPlayerBase::TrimStallItem() { K_GUARD_BEGIN TrimEntries(TradeState().m_vecStallItem, GetStallUsableCount(*this));  K_GUARD_END(u"KPlayerBase::TrimStallItem") }

bool KPlayerBase::IsItemInStall(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) return false;
    for (int32_t i = 0; i < GetStallUsableCount(*this); ++i)
        if (TradeState().m_vecStallItem[i] && TradeState().m_vecStallItem[i]->sItem.GetItemID() == itemId) return true;
    return false;
    K_GUARD_END(u"KPlayerBase::IsItemInStall")
}

int KPlayerBase::CheckStallCollision() {
    K_GUARD_BEGIN
    if (!m_pLevel) return 0;
    KOBB box;
    box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = m_Pos;
    box.m_vExtent = KVector3{kStallCollisionRange, kStallCollisionRange, kStallCollisionRange};
    KVector<KActor*> found;
    m_pLevel->m_Octree.GetActorByRegion(box, kPawnClassKind, 1, found);
    for (KActor* actor : found) {
        if (!actor || actor->GetActorKind() != kPlayerActorKind) continue;
        auto* player = dynamic_cast<KPlayerBase*>(actor);
        if (!player || player == this || player->m_bMainPlayer) continue;
        const float dx = player->m_Pos.x - m_Pos.x, dy = player->m_Pos.y - m_Pos.y;
        if (std::sqrt(dx * dx + dy * dy) < kStallCollisionRange && StateOf(player) == EPS_Stall) return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckStallCollision")
}

void KPlayerBase::CreatePortableTradeList() {
    K_GUARD_BEGIN
    if (TradeState().m_vecPortableTrade.Count() == 0) FillEntries(TradeState().m_vecPortableTrade, kPortableTradeSize);
    K_GUARD_END(u"KPlayerBase::CreatePortableTradeList")
}
void KPlayerBase::DestroyPortableTradeList() { K_GUARD_BEGIN DeleteEntries(TradeState().m_vecPortableTrade);  K_GUARD_END(u"KPlayerBase::DestroyPortableTradeList") }
void KPlayerBase::ClearPortableTradeList() { K_GUARD_BEGIN ClearEntries(TradeState().m_vecPortableTrade);  K_GUARD_END(u"KPlayerBase::ClearPortableTradeList") }

int KPlayerBase::GetPortableTradeItem(int32_t index, SStallItem** out) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= TradeState().m_vecPortableTrade.Count()) return -1;
    SStallItem* entry = TradeState().m_vecPortableTrade[index];
    if (!entry || !entry->IsOccupied()) return -1;
    if (out) *out = entry;
    return 0;
    K_GUARD_END(u"KPlayerBase::GetPortableTradeItem")
}

int KPlayerBase::DelPortableTradeItem(int32_t index, int32_t count) {
    K_GUARD_BEGIN
    SStallItem* entry = nullptr;
    if (GetPortableTradeItem(index, &entry) != 0) return -1;
    return TakeFromEntry(entry, count);
    K_GUARD_END(u"KPlayerBase::DelPortableTradeItem")
}

int KPlayerBase::ModifyPortableTradeItem(int32_t index, const SStallItem& entry) {
    K_GUARD_BEGIN
    if (index < 0 || index >= TradeState().m_vecPortableTrade.Count() || !TradeState().m_vecPortableTrade[index]) return -1;
    CopyEntry(*TradeState().m_vecPortableTrade[index], entry);
    return 0;
    K_GUARD_END(u"KPlayerBase::ModifyPortableTradeItem")
}

int32_t KPlayerBase::GetPortableTradeListFirstEmptyIndex() const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < TradeState().m_vecPortableTrade.Count(); ++i)
        if (TradeState().m_vecPortableTrade[i] && !TradeState().m_vecPortableTrade[i]->IsOccupied()) return i;
    return -1;
    K_GUARD_END(u"KPlayerBase::GetPortableTradeListFirstEmptyIndex")
}

void KPlayerBase::TrimPortableTradeList() { K_GUARD_BEGIN TrimEntries(TradeState().m_vecPortableTrade, TradeState().m_vecPortableTrade.Count());  K_GUARD_END(u"KPlayerBase::TrimPortableTradeList") }

// ---------------------------------------------------------------- senders

// 47/0: prepare (0), leave the set-up (1) or end (2) a stall.
int KPlayerBase::C2SKeepStall(uint8_t kind) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESTALLBUY)) return -1;
    if (!CheckIsLegalCommand(kStallCommand) || StateOf(this) == EPS_Atk) {
        StallGameMessage(2807);
        return -1;
    }
    if (kind == 0 && CheckStallCollision() == -1) {
        StallGameMessage(2808);
        return -1;
    }
    return SendRecord(eDestServerType_Game, eMainFuncType_StallItem, 0, SKeepStallRequest{kind});
    K_GUARD_END(u"KPlayerBase::C2SKeepStall")
}

// 47/2: opens the stall with the occupied usable places.
int KPlayerBase::C2SStallItem(const KBasicString& name, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kStallCommand)) return -1;
    const int32_t n = GetStallItemCount();
    if (n == 0) return -1;
    if (KOrvanBackpackMainDlg* backpack = StallBackpack()) backpack->ClearDragCount();
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_StallItem, 2);
    SStallOpenHead head;
    head.byCount = uint8_t(n);
    head.strName = std::u16string(name.View());
    head.strMessage = std::u16string(text.View());
    head.Write(message);
    // Places 0 .. n - 1: the set-up window trims the list as it takes an
    // entry out, so that the occupied places come first.
    for (int32_t i = 0; i < n; ++i) {
        SStallItem* entry = nullptr;
        if (GetStallListItem(i, &entry) == 0) WireOf(i, *entry).Write(message);
        else message.WriteZeros(kStallWireEntryBytes);
    }
    TradeState().m_strStallName = name;
    TradeState().m_strStallMessage = text;
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SStallItem")
}

int KPlayerBase::C2SStallTrade(const SStallPurchase& purchase, uint64_t ownerId) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kStallViewCommand)) return -1;
    KPlayerBase* owner = StallPlayerInView(ownerId);
    if (!owner) return -1;
    SStallItem* entry = nullptr;
    if (owner->GetStallListItem(purchase.byPlace, &entry) != 0) {
        ShowItemResponseError(kStallBuyErrorKind, 11, purchase.unItemID, purchase.byPlace);
        return -1;
    }
    const int64_t cost = int64_t(purchase.byCount) * int64_t(entry->unPrice);
    const int32_t goldType = CSysFunctionManager::SwitchValue(FO_SETCURRENTGOLDTYPE);
    if (cost > kStallTradeLimit || !CheckSufficientGoldByGoldType(cost, nullptr, 0, goldType)) {
        ShowItemResponseError(kStallBuyErrorKind, 8, 0, 255);
        return -1;
    }
    SStallTradeRequest request;
    request.qwOwnerID = ownerId;
    request.unPrice = entry->unPrice;
    request.byPlace = purchase.byPlace;
    request.byCount = purchase.byCount;
    request.wReserved = purchase.wReserved;
    request.unItemID = purchase.unItemID;
    return SendRecord(eDestServerType_Game, eMainFuncType_StallItem, 4, request);
    K_GUARD_END(u"KPlayerBase::C2SStallTrade")
}

// 47/7: no longer views the stall.
int KPlayerBase::C2SStopUpdateStall(uint64_t ownerId) {
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, eMainFuncType_StallItem, 7, SStallOwnerRequest{ownerId});
    K_GUARD_END(u"KPlayerBase::C2SStopUpdateStall")
}

// 55/2: sells the portable trade list to the NPC shop.
int KPlayerBase::C2SSellPortableTradeItem() {
    K_GUARD_BEGIN
    KVector<SNPCTRADEREQ> records;
    for (int32_t i = 0; i < TradeState().m_vecPortableTrade.Count(); ++i) {
        SStallItem* entry = nullptr;
        if (GetPortableTradeItem(i, &entry) != 0) continue;
        SNPCTRADEREQ record;
        record.byTradeKind = 2;
        record.byPage = 255;
        record.byIndex = entry->bySlot;
        record.byCount = entry->GetCount();
        record.unItemID = entry->sItem.GetItemID();
        records.PushBack(record);
    }
    if (records.Count() == 0) return 0;
    CItemAreaMain* backpack = GetItemAreaMain();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    for (const SNPCTRADEREQ& record : records) {
        SPLAYERITEM held;
        if (!backpack || backpack->GetItemByIDIndex_ITEM(record.unItemID, record.byIndex, held) != CItemAreaMain::kFound) {
            ShowItemResponseError(kPortableTradeErrorKind, 11, record.unItemID, record.byIndex);
            return -1;
        }
        if (items && items->CheckUserFunctionFlag(record.unItemID, 0x10)) {
            ShowItemResponseError(kPortableTradeErrorKind, 17, record.unItemID, record.byIndex);
            return -1;
        }
        CCompItemData* item = nullptr;
        if (items && backpack->GetItemByIDIndex(record.unItemID, record.byIndex, item) == CItemAreaMain::kFound && item &&
            items->CheckItemDynamicFunction(4, item, this) == 0) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, 1,
                                                    u"KPlayerBase::C2SSellPortableTradeItem() ID(%d), Idx(%d) EIFF_NpcTrade Lock \n",
                                                    int32_t(record.unItemID), int32_t(record.byIndex));
            ShowItemResponseError(kPortableTradeErrorKind, 34, record.unItemID, record.byIndex);
            return -1;
        }
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_NPCTrade, 2);
    SPortableTradeSaleHead{uint8_t(records.Count())}.Write(message);
    for (const SNPCTRADEREQ& record : records) record.Write(message);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SSellPortableTradeItem")
}

// ---------------------------------------------------------------- handlers

int KPlayerBase::S2CKeepStall(CMessageReader& message) {
    K_GUARD_BEGIN
    SKeepStallAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    switch (answer.byResult) {
        case 0: break;
        case 1: StallGameMessage(2810); return 0;
        case 2: StallGameMessage(2811); return 0;
        case 3: StallGameMessage(2812); return 0;
        default: StallDebug(u"Debug：S2CKeepStall() byRetval"); return -1;
    }
    switch (answer.byKind) {
        case 0:
            SetState(this, EPS_PreStall);
            if (m_bMainPlayer) {
                STradeWindowHooks::UpdateStallSellSetup(0);
                ShowStallDialog(0x12, kStallSellDialog);
                StallBackpackShow(true, true);
            }
            return 0;
        case 2:
            SetState(this, EPS_Stand);
            if (m_bMainPlayer) {
                if (STradeWindowHooks::StallKeepFlag()) STradeWindowHooks::SetStallKeepFlag(0);
                else ClearStallItemListTemp();
                STradeWindowHooks::UpdateStallSellSetup(0);
                ShowStallDialog(1, kStallSellDialog);
                StallBackpackShow(false, false);
                if (KOrvanBackpackMainDlg* backpack = StallBackpack()) backpack->ClearDragCount();
            }
            return 0;
        case 3: SetState(this, EPS_Stand); return 0;
        case 4: STradeWindowHooks::SetStallKeepFlag(1); return 0;
        default: StallDebug(u"Debug：S2CKeepStall() byStallReqType"); return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CKeepStall")
}

int KPlayerBase::S2CStallItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallOpenedRecord record;
    if (!ReadRecord(message, record)) return -1;
    KPlayerBase* owner = StallPlayerInView(record.qwOwnerID);
    if (!owner) return -1;
    owner->TradeState().m_strStallName = KBasicString(record.strName.c_str());
    owner->TradeState().m_strStallMessage = KBasicString(record.strMessage.c_str());
    SetState(this, EPS_Stall);
    if (m_bMainPlayer) {
        STradeWindowHooks::UpdateStallSellSetup(1);
        ShowStallDialog(0x12, kStallSellDialog);
        StallBackpackShow(false, true);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CStallItem")
}

int KPlayerBase::S2CUpdateStall(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallViewAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byResult != 0) {
        ShowItemResponseError(kStallErrorKind, answer.byResult, 0, 255);
        return 0;
    }
    KPlayerBase* owner = StallPlayerInView(answer.qwOwnerID);
    if (!owner) return -1;
    KWindowManager* windows = StallWindows();
    if (owner == this) {
        if (GetStallItemCount() > 0) {
            STradeWindowHooks::UpdateStallSellSetup(1);
            if (windows) windows->HideAllExclusiveDialog(0);
            ShowStallDialog(0x12, kStallSellDialog);
        } else {
            ShowStallDialog(1, kStallSellDialog);
        }
    } else if (owner->GetStallItemCount() > 0) {
        if (StateOf(this) != EPS_StallBuy) SetState(this, EPS_StallBuy);
        STradeWindowHooks::UpdateStallBuy(owner);
        if (windows) windows->HideAllExclusiveDialog(0);
        ShowStallDialog(0x12, kStallBuyDialog);
    } else {
        SetState(this, EPS_Stand);
        ShowStallDialog(1, kStallBuyDialog);
    }
    if (KOrvanBackpackMainDlg* backpack = StallBackpack()) backpack->ReceiveAllAlonePage();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateStall")
}

int KPlayerBase::S2CStopUpdateStall(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallStopAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byResult != 0) {
        StallLog(LOG_DEBUG, u"KPlayerBase::S2CStopUpdateStall() , byRetval=%d\n", answer.byResult);
        return -1;
    }
    SetState(this, EPS_Stand);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CStopUpdateStall")
}

int KPlayerBase::S2CStallErrorResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallErrorRecord record;
    if (!ReadRecord(message, record)) return -1;
    if (!m_bMainPlayer) return -1;
    SetState(this, EPS_Stand);
    ClearStallItemList();
    STradeWindowHooks::UpdateStallSellSetup(1);
    ShowStallDialog(1, kStallSellDialog);
    StallBackpackShow(false, false);
    ShowItemResponseError(kStallErrorKind, record.byCode, record.unItemID, 255);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CStallErrorResult")
}

int KPlayerBase::S2CStallUpdateAll(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallUpdateAllHead head;
    if (!ReadRecord(message, head)) return -1;
    KPlayerBase* owner = StallPlayerInView(head.qwOwnerID);
    if (!owner) return -1;
    owner->CreateStallItemList();
    owner->ClearStallItemList();
    if (head.byCount == 0) return 0;
    if (head.byCount > kStallPlaces || head.byCount > owner->TradeState().m_vecStallItem.Count()) {
        StallLog(LOG_ERROR, u"KPlayerBase::S2CStallUpdateAll() %d entries, 20 at most\n", head.byCount);
        return -1;
    }
    if (message.Remaining() < size_t(head.byCount) * kStallWireEntryBytes) {
        StallLog(LOG_ERROR, u"KPlayerBase::S2CStallUpdateAll() %d entries past the message\n", head.byCount);
        return -1;
    }
    // Each entry goes to the place its own first byte names; an entry whose
    // place lies outside the list is left out. A note longer than its field
    // is not copied, but the item is still on the stall for the buyer.
    for (int32_t i = 0; i < head.byCount; ++i) {
        SStallWireEntry wire;
        if (!ReadRecord(message, wire)) return -1;
        if (wire.byPlace >= kStallPlaces || wire.byPlace >= owner->TradeState().m_vecStallItem.Count()) {
            StallLog(LOG_ERROR, u"KPlayerBase::S2CStallUpdateAll() entry of place %d dropped\n", wire.byPlace);
            continue;
        }
        if (wire.unTextLength > kStallTextMaxLength || wire.strText.size() > kStallTextMaxLength) {
            CLogManager::Instance()->LogMessage(
                LOG_WARNING, 1, u"KPlayerBase::S2CStallUpdateAll() entry of place %d: a note of %u characters not kept\n",
                int32_t(wire.byPlace), wire.unTextLength);
            wire.strText.clear();
            wire.unTextLength = 0;
        }
        SStallItem& entry = *owner->TradeState().m_vecStallItem[wire.byPlace];
        entry.Clear();
        entry.bySlot = wire.bySlot;
        entry.sItem.SetCount(wire.byCount);
        entry.sItem.SetMergeID(wire.wMergeID);
        entry.sItem.SetEndurance(wire.wEndurance);
        entry.sItem.SetItemID(wire.unItemID);
        entry.unPrice = wire.unPrice;
        entry.strText = KBasicString(wire.strText.c_str());
        entry.unTextLength = wire.unTextLength;
        entry.unExtra = wire.unExtra;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CStallUpdateAll")
}

int KPlayerBase::S2CStallUpdateOne(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallUpdateOneRecord record;
    if (!ReadRecord(message, record)) return -1;
    KPlayerBase* owner = StallPlayerInView(record.qwOwnerID);
    if (!owner || record.byPlace >= owner->TradeState().m_vecStallItem.Count() || record.bySlot >= 140 || record.unCheck == 0) {
        StallLog(LOG_DEBUG, u"KPlayerBase::S2CStallUpdateOne() place %d refused\n", record.byPlace);
        return -1;
    }
    SStallItem* entry = owner->TradeState().m_vecStallItem[record.byPlace];
    if (!entry) return -1;
    if (record.byCount > 0) entry->sItem.SetCount(record.byCount);
    else entry->sItem.SetItemID(0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CStallUpdateOne")
}

int KPlayerBase::S2CSetStallSize(CMessageReader& message) {
    K_GUARD_BEGIN
    SStallSizeRecord record;
    if (!ReadRecord(message, record)) return -1;
    switch (record.byKind) {
        case 1:
            if (TradeState().m_byStallSize != 0 && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(2820, int32_t(record.bySize) - int32_t(TradeState().m_byStallSize));
            TradeState().m_byStallSize = std::min<uint8_t>(record.bySize, uint8_t(kStallListSize));
            break;
        case 2: TradeState().m_wStallState = record.wState; break;
        default: StallDebug(u"Debug：S2CSetStallSize() byType"); return -1;
    }
    // The character window's detail page shows the stall size and state:
    // the battlefield page of the extended window, else the life-skill page.
    if (KWindowManager* windows = StallWindows())
        if (KDialogBase* character = windows->GetDialog(CModifyManager::CharStateDialogKind());
            character && !character->IsHidden() && CModifyManager::s_pfnRunHudStep)
            CModifyManager::s_pfnRunHudStep(CModifyManager::eStep_BattleDetail, character);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetStallSize")
}

// ---------------------------------------------------------------- 36/4 type 8

int KPlayerBase::S2CUpdateStallInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    // The whole record from the message's start (the update's kind came
    // first).
    CMessageReader at(payload.Data(), payload.Size());
    SStallInfoRecord stall;
    if (!stall.Read(at))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateStallInfo", 4, int32_t(payload.Size()),
                                                      LeastRecordBytes<SStallInfoRecord>());
    // A field's last unit is its terminator: a text that fills it keeps one
    // unit less.
    auto text = [](std::u16string value, size_t units) {
        if (value.size() >= units) value.resize(units - 1);
        return KBasicString(value.c_str());
    };
    TradeState().m_qwStallOwnerID = stall.qwOwnerID;
    TradeState().m_strStallName = text(stall.strName, SStallInfoRecord::kNameUnits);
    TradeState().m_strStallMessage = text(stall.strMessage, SStallInfoRecord::kMessageUnits);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateStallInfo")
}

// ---------------------------------------------------------------- the stall's look, name and message

uint16_t KPlayerBase::GetStallState() const { K_GUARD_BEGIN return TradeState().m_wStallState;  K_GUARD_END(u"KPlayerBase::GetStallState") }
void KPlayerBase::SetStallState(uint16_t state) { K_GUARD_BEGIN TradeState().m_wStallState = state;  K_GUARD_END(u"KPlayerBase::SetStallState") }
const KBasicString& KPlayerBase::GetStallName() const { K_GUARD_BEGIN return TradeState().m_strStallName;  K_GUARD_END(u"KPlayerBase::GetStallName") }
const KBasicString& KPlayerBase::GetStallMessage() const { K_GUARD_BEGIN return TradeState().m_strStallMessage;  K_GUARD_END(u"KPlayerBase::GetStallMessage") }
