// CGuildManager: the guild storage. The requests of the NPC function menu
// (open the storage, ask and rent its floors) and of the storage window
// (deposit, take, move, sort, destroy, split, gold, access records), the
// answers to them, the item commands (44/19) and their transaction, the
// quotas (44/29), the guild's rented floors (44/23, 44/24) and the guild
// money (26/64).
//
// The client never changes the storage when it asks: it checks, sends and
// waits. A result message only reports; an item command lists the changes
// with the server's 16 block sums, which the client simulates, applies and
// compares. A refused command changes nothing; a sum that differs is logged
// and left (the next whole load rebuilds the storage).
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "base/NpcMenuHooks.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "bridge/GameClientBridge.h"
#include "guild/PlayerGuildState.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "KByteOrder.h"
#include "base/GuildPlayerHooks.h"
#include "character/ModifyManager.h"
#include "GuildSetupRefresh.h"
#include "items/BackpackTransaction.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "items/RentManager.h"
#include "items/StorageMessages.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Both send helpers below write this main type; the sub type given by each request tells the
// messages apart.
constexpr uint8_t kStorageMainType = 44;
// Compared with the guild's level: below level 2 the storage requests to open and to ask for
// floors are refused with text 3288.
constexpr uint8_t kLeastStorageState = 2;
constexpr int32_t kRentMenuFunction = 94;
// The NPC function of the storage, which a failed opening ends.
constexpr int32_t kStorageFunction = 5;

// Shown only with debug output on; players otherwise see nothing of these answers.
void GuildStorageDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void GuildStorageText(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Sends a body of 4 bytes: the floor or page, then three zeros. A negative floor means that the
// request has none and is sent as 0, so the receiver can't tell -1 from floor 0.
int SendStorageRequest(uint8_t route, uint8_t sub, int32_t floor) {
    CMessageWriter message;
    WriteProtoHeader(message, route, kStorageMainType, sub);
    message.WriteU8(floor >= 0 ? uint8_t(floor) : 0);
    message.WriteZeros(3);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

// Null when there is no window manager or no such window; callers must test it, as messages may
// arrive at such a time.
KOrvanGuildStorageMainDlg* GuildStorageWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanGuildStorageMainDlg>(KOrvanGuildStorageMainDlg::kKind)
               : nullptr;
}

void RefreshGuildStorageWindow() {
    if (KOrvanGuildStorageMainDlg* window = GuildStorageWindow()) window->UpdateStorage();
}

}  // namespace

// Asks the game server only. The window is not shown here but in S2COpenStorage, when the answer
// says that the storage is loaded.
int CGuildManager::C2SOpenStorage() {
    K_GUARD_BEGIN
    if (GetGuildLev() < kLeastStorageState) {
        GuildStorageText(3288);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Game, 27, -1);
    K_GUARD_END(u"CGuildManager::C2SOpenStorage")
}

// Goes to the center server, unlike the opening. S2CGetStroageRentState takes the answer and shows
// the menu of floors.
int CGuildManager::C2CSGetStroageRentState() {
    K_GUARD_BEGIN
    if (GetGuildLev() < kLeastStorageState) {
        GuildStorageText(3288);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Center, 25, -1);
    K_GUARD_END(u"CGuildManager::C2CSGetStroageRentState")
}

// Floors count from 0 to 3, while the option holds a number of pages. Without the option table the
// number is 0 and every floor is refused.
int CGuildManager::C2CSRentStorage(int32_t floor) {
    K_GUARD_BEGIN
    const CFunctionOption* options = CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const int32_t pages = options ? options->GetValue(FO_MAXGUILDSTORAGEPAGE) : 0;
    if (floor < 0 || floor > 3) return -1;
    // With 2 pages allowed, floor 1 passes (2 is not more than 2) and floor 2 is refused with text
    // 1253 (3 is more than 2).
    if (floor + 1 > pages) {
        GuildStorageText(1253);
        return -1;
    }
    return SendStorageRequest(eDestServerType_Center, 26, floor);
    K_GUARD_END(u"CGuildManager::C2CSRentStorage")
}

// A result other than 0 offers no menu and shows a line only in debug output; it still counts as
// handled and returns 0. A message without its one byte is dropped.
int CGuildManager::S2CGetStroageRentState(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    if (!message.ReadU8(result))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CGetStroageRentState", 25,
                                                      int32_t(message.Size()), 1);
    if (result != 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug：CGuildManager::S2CGetStroageRentState() byResult");
        return 0;
    }
    // The floors are offered for the NPC the NPC menu talks to: without that
    // menu there is no NPC to offer them for.
    return SNpcMenuHooks::ShowCommonMenu(kRentMenuFunction) ? 0 : -1;
    K_GUARD_END(u"CGuildManager::S2CGetStroageRentState")
}

// Only tells the player the outcome. The floors themselves change in S2CUpdateGuildRentService and
// S2CUpdateAllGuildRentService.
int CGuildManager::S2CRentStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    if (!message.ReadU8(result))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CRentStorage", 26, int32_t(message.Size()), 1);
    switch (result) {
    case 20: GuildStorageText(3284); break;
    case 21: GuildStorageText(3285); break;
    case 22: GuildStorageText(3286); break;
    default: GuildStorageDebug(u"Debug：CGuildManager::S2CRentStorage() byResult"); break;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::S2CRentStorage")
}

// Follows the loading of the storage by its state. Only the two loaded states may show the window,
// an empty storage clears the area, and a failure ends the NPC function. An unknown state is
// logged and returns -1.
int CGuildManager::S2COpenStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t state = 0;
    if (!message.ReadU8(state))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2COpenStorage", 12, int32_t(message.Size()), 1);
    switch (state) {
    case eOSS_Loading: GuildStorageDebug(u"Debug: GStorage process...eOSS_Loading!!"); return 0;
    case eOSS_IsLoaded:
    case eOSS_LoadOk: {
        GuildStorageDebug(state == eOSS_IsLoaded ? u"Debug: GStorage process...eOSS_IsLoaded!!"
                                                 : u"Debug: GStorage process...eOSS_LoadOk!!");
        KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
        auto* storage = windows ? windows->FindDialog<KOrvanGuildStorageMainDlg>(eDialog_GuildStorageMainDlg) : nullptr;
        // A window already shown is left alone, so a repeated answer neither closes other dialogs
        // nor restarts the reminder.
        if (!storage || !storage->IsHidden()) return 0;
        // The exclusive dialogs are hidden before this one is shown, and the contents are updated
        // while it is still hidden, so it appears with the current items.
        windows->HideAllExclusiveDialog(0);
        storage->UpdateStorage();
        windows->ShowDialog(0x12, eDialog_GuildStorageMainDlg, 0);
        if (auto* backpack = windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind))
            backpack->ReceiveAllAlonePage();
        // The 175 seconds of the reminder count from this opening; without the reset, time left
        // from an earlier opening would bring it too soon.
        m_dStorageTimer = 0.0;
        return 0;
    }
    case eOSS_LoadEmpty:
        GuildStorageDebug(u"Debug: GStorage process...eOSS_LoadEmpty!!");
        // Items left from an earlier load must go, since an empty storage brings no item list to
        // replace them. The window is only refreshed, not shown.
        if (m_pGuildStorageArea) m_pGuildStorageArea->EraseAll();
        RefreshGuildStorageWindow();
        return 0;
    case eOSS_LoadFailFatel:
    case eOSS_LoadFailData:
        GuildStorageDebug(state == eOSS_LoadFailFatel ? u"Debug: GStorage process error...eOSS_LoadFailFatel!!"
                                                      : u"Debug: GStorage process error...eOSS_LoadFailData!!");
        // The player was sent into the storage function by the NPC; with no window to close, it is
        // ended here.
        SNpcMenuHooks::EndNpcFunction(kStorageFunction);
        return 0;
    default: {
        KBasicString line;
        line.sprintf(u"Debug：CGuildManager::S2COpenStorage() byResult=%d", int32_t(state));
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s\n", line.c_str());
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
        return -1;
    }
    }
    K_GUARD_END(u"CGuildManager::S2COpenStorage")
}

// ---------------------------------------------------------------- helpers of the storage window's requests

namespace {

constexpr int kGuildStorageLogCategory = 13;
constexpr uint8_t kStorageYesNoBox = 24;
// The function code of the destroy question, by which its answer is recognised.
constexpr uint16_t kGuildStorageDropBox = 41;
constexpr int32_t kDropBoxString = 2205;
// Item response kinds of the refusals.
constexpr int32_t kMoveKind = 36;
// These kinds only choose the wording of a refusal; the reason number given beside them says why.
constexpr int32_t kCutKind = 40;
constexpr int32_t kDropKind = 18;
// The highest slot a request may name: the message carries a 24-bit slot.
constexpr int32_t kLastStorageSlot = GuildStorage::kSlots - 1;

// Builds the line only when it will be shown, so the call costs little with debug output off. The
// arguments must fit the format, as for any printf.
template <class... A>
void StorageDebugText(const char16_t* format, const A&... args) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString line;
    line.sprintf(format, args...);
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// A dropped message or a broken record: a WARNING line in the log and, with
// debug output on, the same line in the chat window. -1.
template <class... A>
int StorageDropped(const char16_t* format, const A&... args) {
    // Returns -1 so that a handler can log and leave in one statement.
    KBasicString line;
    line.sprintf(format, args...);
    CLogManager::Instance()->LogMessage(LOG_WARNING, kGuildStorageLogCategory, u"%s\n", line.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    return -1;
}

// The same for a debug text of its own: the chat window shows the text as
// it is, the log line adds what was refused.
template <class... A>
int StorageDroppedWith(const char16_t* text, const char16_t* detail, const A&... args) {
    KBasicString values;
    values.sprintf(detail, args...);
    CLogManager::Instance()->LogMessage(LOG_WARNING, kGuildStorageLogCategory, u"%s %s\n", text, values.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    return -1;
}

// Sends 32-bit words in the order given. That order is the message's layout, so the lists in the
// requests below must not be rearranged.
int SendStorageWords(uint8_t sub, std::initializer_list<uint32_t> words) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kStorageMainType, sub);
    for (uint32_t w : words) message.WriteU32(w);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

// Fetched anew at each call and not kept, since the main player may be absent or replaced between
// messages.
KPlayerFace StoragePlayer() { return KPlayerFace::MainPlayer(); }

void StorageItemError(int32_t kind, int32_t reason, uint32_t itemId, int32_t slot) {
    StoragePlayer().ShowItemResponseError(kind, reason, itemId, slot);
}

// Needs the item manager, a result of 0 and a filled record together; id 0 is never known.
bool ItemKnown(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    return itemId != 0 && CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr;
}

// The result handlers' table: a code's string (codes 12-16, 0 for the
// debug line), the code whose string is logged too, the debug line.
struct SGuildResultTexts {
    int32_t strings[5];
    int32_t logged;
    const char16_t* debug;
    int32_t failure;  // what an unknown code returns
};

// Reads the one result byte that the deposit, take, move, split and destroy answers share, and
// shows the text of its code. Code 0 is success and silent. With the deposit's table, code 13
// takes entry 1 and shows 50045, code 15 has 0 there and gives only the debug line.
int GuildStorageResult(CMessageReader& message, const char16_t* name, uint8_t sub, const SGuildResultTexts& texts) {
    uint8_t code = 0;
    if (!message.ReadU8(code)) return GameMessageReceivers::DropShortPayload(name, sub, int32_t(message.Size()), 1);
    if (code == 0) return 0;
    if (code >= 12 && code <= 16 && texts.strings[code - 12] != 0) {
        const int32_t id = texts.strings[code - 12];
        if (code == texts.logged && CStringInfoManager::Exists()) {
            KBasicString text;
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
            CLogManager::Instance()->LogMessage(LOG_ERROR, kGuildStorageLogCategory, u"%s\n", text.c_str());
        }
        GuildStorageText(uint32_t(id));
        return 0;
    }
    StorageDebugText(u"%s%d", texts.debug, int32_t(code));
    // A code from 12 to 16 without a text is still a known answer and returns 0. Any other code
    // returns what the handler's table asks for.
    return code >= 12 && code <= 16 ? 0 : texts.failure;
}

// The 16 block sums against the area's; the first difference is logged
// (block, server, client): false. A transaction also shows the block's
// debug text; a sort shows only its own ("unCheckSum ERROR=").
bool SumsAgree(const CItemAreaMain& area, const uint32_t (&sums)[GuildStorage::kSums], const char16_t* where,
               bool blockText) {
    // Each sum covers one block of the area. Checking stops at the first difference, so the log
    // names the lowest block that differs, not all of them.
    for (int32_t j = 0; j < GuildStorage::kSums; ++j) {
        const uint32_t mine = area.GenerateCheckSum(j);
        if (mine != sums[j]) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kGuildStorageLogCategory,
                                                u"%s block %d sum: server %u, client %u\n", where, j, sums[j], mine);
            if (blockText) StorageDebugText(u"Debug: GStorage unCheckSum[%d] ERROR, Srv=%u, Cli=%u", j, sums[j], mine);
            return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- the guild's rented floors

int CGuildManager::GetUnfixRaw_GuildRentService(int32_t serviceType, const SRentServiceRaw*& out) const {
    K_GUARD_BEGIN
    return RentServices::Get(m_vecGuildRentService, serviceType, out);
    K_GUARD_END(u"CGuildManager::GetUnfixRaw_GuildRentService")
}

// Gives out a record that the caller may change, unlike GetUnfixRaw_GuildRentService, whose
// pointer is to a const one.
int CGuildManager::GetUnfixRaw_GuildRentServiceMark(int32_t& index, SRentServiceRaw*& out) {
    K_GUARD_BEGIN
    return RentServices::GetMark(m_vecGuildRentService, index, out);
    K_GUARD_END(u"CGuildManager::GetUnfixRaw_GuildRentServiceMark")
}

// The position comes back through index. The window is not refreshed here, as it is in the two
// message handlers below.
int CGuildManager::SetUnfixRaw_GuildRentService(const SRentServiceRaw& record, int32_t& index) {
    K_GUARD_BEGIN
    return RentServices::Set(m_vecGuildRentService, record, index);
    K_GUARD_END(u"CGuildManager::SetUnfixRaw_GuildRentService")
}

int CGuildManager::MarkUnfixRaw_GuildRentService(int32_t serviceType) {
    K_GUARD_BEGIN
    return RentServices::Mark(m_vecGuildRentService, serviceType);
    K_GUARD_END(u"CGuildManager::MarkUnfixRaw_GuildRentService")
}

// Refreshes the window even when the update failed, so it shows the list as it now is; the result
// of the update is still what is returned.
int CGuildManager::S2CUpdateGuildRentService(CMessageReader& message) {
    K_GUARD_BEGIN
    const int result = RentServices::ApplyUpdate(m_vecGuildRentService, SRentServiceForm::Guild(), message);
    RefreshGuildStorageWindow();
    return result;
    K_GUARD_END(u"CGuildManager::S2CUpdateGuildRentService")
}

// Takes the whole list where S2CUpdateGuildRentService takes a change to it; the form tells the
// reader that these are guild records.
int CGuildManager::S2CUpdateAllGuildRentService(CMessageReader& message) {
    K_GUARD_BEGIN
    const int result = RentServices::ApplyAll(m_vecGuildRentService, SRentServiceForm::Guild(), message);
    RefreshGuildStorageWindow();
    return result;
    K_GUARD_END(u"CGuildManager::S2CUpdateAllGuildRentService")
}

// ---------------------------------------------------------------- requests

int CGuildManager::C2SCloseStorage() { K_GUARD_BEGIN return SendStorageRequest(eDestServerType_Game, 28, -1);  K_GUARD_END(u"CGuildManager::C2SCloseStorage") }

// Sends the target slot, the item's key and its id. The item stays in the backpack until the
// server's item commands move it.
int CGuildManager::C2SDepositItem(uint32_t itemKey, uint32_t itemId, int32_t target) {
    K_GUARD_BEGIN
    // Every slot of the four pages takes a deposit (the target is a full
    // 32-bit word).
    if (target < 0 || target > kLastStorageSlot) {
        StorageDebugText(u"(DEBUG)C2SDepositItem OutOfRange");
        return -1;
    }
    // Set by S2CUpdateStorageQuota. It is tested here so that a member without the right gets text
    // 3287 at once instead of a refusal from the server.
    if (!m_bAllowSaveItem) {
        GuildStorageText(3287);
        return -1;
    }
    return SendStorageWords(13, {uint32_t(target), itemKey, itemId});
    K_GUARD_END(u"CGuildManager::C2SDepositItem")
}

// Here the target is a place on the player's side, 0 to 255, not a storage slot.
int CGuildManager::C2STakeItem(uint32_t itemKey, uint32_t itemId, int32_t target) {
    K_GUARD_BEGIN
    if (target < 0 || target > 255) {
        StorageDebugText(u"(DEBUG)C2STakeItem OutOfRange");
        return -1;
    }
    // This call books the item against the day's quota when it passes, so it must stay the last
    // test before the send: a later refusal would use up quota for nothing. One take counts as 1,
    // whatever the size of the stack.
    if (Check_UpdateQuotaData(eAT_TakeItem, 1, 0) != 0) return -1;
    return SendStorageWords(14, {uint32_t(target), itemKey, itemId});
    K_GUARD_END(u"CGuildManager::C2STakeItem")
}

// Both slots must lie in the storage, and the item must be the one that the client sees in the
// source slot. A difference there shows an error and sends nothing.
int CGuildManager::C2SMoveStorageItem(uint32_t itemId, int32_t from, int32_t to, uint8_t count) {
    K_GUARD_BEGIN
    if (itemId == 0 || from < 0 || to < 0 || from > kLastStorageSlot || to > kLastStorageSlot || !m_pGuildStorageArea)
        return -1;
    SPLAYERITEM head;
    if (m_pGuildStorageArea->GetItemByIDIndex_ITEM(itemId, from, head) != 0) {
        StorageItemError(kMoveKind, 11, itemId, from);
        return -1;
    }
    // The count takes the top 8 bits and the source slot the lower 24: 5 units from slot 300
    // become 5 x 16777216 + 300 = 83886380.
    return SendStorageWords(15, {uint32_t(to), uint32_t(count) << 24 | uint32_t(from), itemId});
    K_GUARD_END(u"CGuildManager::C2SMoveStorageItem")
}

// Passes the page through the helper's floor byte. Nothing is sorted yet; S2CSortStorageItem does
// it when the server agrees.
int CGuildManager::C2SSortStorageItem(uint8_t page) { K_GUARD_BEGIN return SendStorageRequest(eDestServerType_Game, 16, page);  K_GUARD_END(u"CGuildManager::C2SSortStorageItem") }

// Only prepares the destruction and asks the player. Nothing is sent here: the request waits in
// m_qwStorageDropRequest for the answer to the question.
int CGuildManager::C2SDropStorageItem(uint32_t itemId, int32_t slot, uint8_t count) {
    K_GUARD_BEGIN
    if (itemId == 0 || slot < 0 || !m_pGuildStorageArea || slot >= m_pGuildStorageArea->GetTotalSize() || count == 0) {
        StorageDebugText(u"Debug：C2SDropStorageItem() Argu Failed");
        return -1;
    }
    SPLAYERITEM head;
    if (m_pGuildStorageArea->GetItemByIDIndex_ITEM(itemId, slot, head) != 0) {
        StorageItemError(kDropKind, 11, itemId, slot);
        return -1;
    }
    // Items with this flag can't be destroyed; the player is told before any question appears.
    if (CItemManager::Exists() && CItemManager::Instance()->CheckUserFunctionFlag(itemId, 4)) {
        StorageItemError(kDropKind, 15, itemId, slot);
        return -1;
    }
    const KPlayerFace player = StoragePlayer();
    // There is room for one waiting request only. While another question is open this one is
    // dropped quietly, and 0 is returned because it is no error.
    if (!player || player.IsMessageBoxEngaged()) return 0;
    player.SetMessageBoxPending(1);
    // The box's answer sends it (function code 41): the word, then the item.
    m_qwStorageDropRequest = uint64_t(uint32_t(count) << 24 | uint32_t(slot)) | uint64_t(itemId) << 32;
    KOrvansWindowManager::MessageBox(uint32_t(kDropBoxString), nullptr, nullptr, 0, kStorageYesNoBox, player.Get(),
                                     &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, kGuildStorageDropBox, 0, nullptr, 0,
                                     0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"CGuildManager::C2SDropStorageItem")
}

// The arguments must already be right: a missing area, item 0 or a slot outside the area is a
// programming error and goes to the fatal check, not to a message for the player.
int CGuildManager::C2SCutStorageItem(uint32_t itemId, int32_t slot, int32_t count) {
    K_GUARD_BEGIN
    K_FATAL_CHECK(itemId != 0 && m_pGuildStorageArea && slot >= 0 && slot < m_pGuildStorageArea->GetTotalSize(),
                  u"src\\GuildManager_Storage", __LINE__, u"C2SCutStorageItem() argument ERROR");
    // Only stackable items can be split. Without the item manager this can't be known, so the
    // request is refused too.
    if (!CItemManager::Exists() || !CItemManager::Instance()->CheckSystemFunctionFlag(itemId, ESFF_Pushable)) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kGuildStorageLogCategory,
            u"C2SCutStorageItem() Execute the cutting option to the non-stackable Item. unItemID=%5d, nIndex=%2d, "
            u"nCutCount=%2d\n",
            int32_t(itemId), slot, count);
        return -1;
    }
    SPLAYERITEM head;
    if (m_pGuildStorageArea->GetItemByIDIndex_ITEM(itemId, slot, head) != 0) {
        StorageItemError(kCutKind, 11, itemId, slot);
        return -1;
    }
    // Only the low 8 bits of the count are sent, beside the slot in the lower 24, so callers must
    // keep the count within 1 to 255.
    return SendStorageWords(18, {uint32_t(count & 0xFF) << 24 | uint32_t(slot), itemId});
    K_GUARD_END(u"CGuildManager::C2SCutStorageItem")
}

// Tests the amount, then the storage's room, then the player's gold, then the right to deposit.
// The sums use 64 bits, so two large 32-bit amounts can't wrap.
int CGuildManager::C2SSaveGold(uint32_t amount) {
    K_GUARD_BEGIN
    // The amount is unsigned: zero-extended, never a negative deposit.
    const int64_t value = int64_t(amount);
    const int64_t held = StoragePlayer().GetGold();
    if (value == 0) {
        StorageDebugText(u"Debug: KOrvanGuildStorageMainDlg::OnSaveMoney() 0");
        return -1;
    }
    // Compares the total after the deposit, so reaching the cap exactly is still allowed.
    if (int64_t(m_qwStorageGold) + value > GuildStorage::kMaxGold) {
        StorageDebugText(u"Debug: KOrvanGuildStorageMainDlg::OnSaveMoney() 1");
        return -1;
    }
    if (held - value < 0) {
        StorageDebugText(u"Debug: KOrvanGuildStorageMainDlg::OnSaveMoney() 4");
        return -1;
    }
    if (!m_bAllowSaveGold) {
        GuildStorageText(3287);
        return -1;
    }
    // The gold shown does not change here; S2CUpdateGold brings the storage's new amount.
    return SendStorageWords(20, {amount});
    K_GUARD_END(u"CGuildManager::C2SSaveGold")
}

// The mirror of C2SSaveGold: the storage must hold the amount and the player must have room for
// it. The right to take is a daily quota here, not a yes or no.
int CGuildManager::C2STakeGold(uint32_t amount) {
    K_GUARD_BEGIN
    const int64_t value = int64_t(amount);
    const int64_t held = StoragePlayer().GetGold();
    if (value == 0) {
        StorageDebugText(u"Debug: KOrvanGuildStorageMainDlg::OnTakeMoney() 0");
        return -1;
    }
    if (int64_t(m_qwStorageGold) - value < 0) {
        StorageDebugText(u"Debug: KOrvanGuildStorageMainDlg::OnTakeMoney() 2");
        return -1;
    }
    // The player's gold after the take is held to the same cap as the storage.
    if (held + value > GuildStorage::kMaxGold) {
        StorageDebugText(u"Debug: KOrvanGuildStorageMainDlg::OnTakeMoney() 3");
        return -1;
    }
    // Books the amount when it passes, so it comes after every other test, as in C2STakeItem.
    if (Check_UpdateQuotaData(eAT_TakeGold, 0, amount) != 0) return -1;
    return SendStorageWords(21, {amount});
    K_GUARD_END(u"CGuildManager::C2STakeGold")
}

// Tests a take against the daily quota and, if it fits, books it at once. Give an item count or an
// amount of gold to match the access type. Returns 0 when booked and -1 when refused or when there
// is no player state to book in.
int CGuildManager::Check_UpdateQuotaData(int32_t accessType, int32_t itemCount, uint32_t gold) {
    K_GUARD_BEGIN
    if (itemCount == 0 && gold == 0) {
        StorageDebugText(u"Debug：CGuildManager::Check_UpdateQuotaData() unItemID=0 && unGold=0");
        return -1;
    }
    if (itemCount != 0 && (itemCount < 0 || itemCount > 99)) {
        StorageDebugText(u"Debug：CGuildManager::Check_UpdateQuotaData() nItemCount");
        return -1;
    }
    SPlayerGuildState* quota = StoragePlayer().GuildState();
    if (!quota) return -1;
    // Counted in whole hours; dividing by 24 gives the day used for the quota.
    const uint32_t now = CRentManager::Exists() ? CRentManager::Instance()->GetNowPassedHours() : 0;
    // The counters belong to one day. Hours 47 and 48 fall on days 1 and 2, so a take at hour 48
    // starts from 0, while hours 24 and 47 share one count.
    if (now / 24 != quota->m_dwGStorageQuotaHour / 24) {
        quota->m_wGStorageItemTaken = 0;
        quota->m_dwGStorageGoldTaken = 0;
        StorageDebugText(u"Debug：CGuildManager::Check_UpdateQuotaData() clear");
    }
    switch (accessType) {
        case eAT_TakeItem:
            // With a quota of 10 and 8 already taken, 2 more fit exactly and 3 are refused (11 is
            // more than 10). The special no-quota value skips the test, but the take is still
            // counted.
            if (m_wItemTakeQuota != GuildStorage::kNoItemQuota &&
                int32_t(quota->m_wGStorageItemTaken) + itemCount > int32_t(m_wItemTakeQuota)) {
                GuildStorageText(3280);
                return -1;
            }
            quota->m_wGStorageItemTaken = uint16_t(quota->m_wGStorageItemTaken + itemCount);
            // The hour is written only with a booked take, so the stored day is that of the
            // counters beside it.
            quota->m_dwGStorageQuotaHour = now;
            return 0;
        case eAT_TakeGold:
            // Added in 64 bits: in 32 bits two large amounts could wrap to a small sum and pass
            // the quota.
            if (m_dwGoldTakeQuota != GuildStorage::kNoGoldQuota &&
                uint64_t(quota->m_dwGStorageGoldTaken) + gold > uint64_t(m_dwGoldTakeQuota)) {
                GuildStorageText(3280);
                return -1;
            }
            quota->m_dwGStorageGoldTaken += gold;
            quota->m_dwGStorageQuotaHour = now;
            return 0;
        default: StorageDebugText(u"Debug：CGuildManager::Check_UpdateQuotaData() eAccessType"); return -1;
    }
    K_GUARD_END(u"CGuildManager::Check_UpdateQuotaData")
}

// Shows a page of the access records from memory when it is held, and asks the server for it
// otherwise. With force set it is asked again even if held, for a list that may have changed.
int CGuildManager::C2SGetStroageAccessRecordPage(int32_t page, int32_t deposit, int32_t force) {
    K_GUARD_BEGIN
    if (page < 0 || page > GuildStorage::kMaxRecordTotal) {
        StorageDebugText(u"Debug：CGuildManager::C2SGetStroageAccessRecordPage() nPageID");
        return -1;
    }
    // A page is held when its first record came (pages may come in any
    // order, so the list's length alone does not tell).
    const auto& list = deposit ? m_vecSaveRecord : m_vecTakeRecord;
    const size_t first = size_t(page) * GuildStorage::kRecordsPerPage;
    if (!force && first < list.size() && list[first]) {
        StorageDebugText(deposit ? u"Debug：CGuildManager::C2SGetStroageAccessRecordPage() SAVE AlreadyGet"
                                 : u"Debug：CGuildManager::C2SGetStroageAccessRecordPage() TAKE AlreadyGet");
        // The page is already here, so no message will come to refresh the window; it must be done
        // now.
        if (KOrvanGuildStorageMainDlg* window = GuildStorageWindow()) window->UpdateAccessRecord(page, deposit ? 1 : 0);
        return 0;
    }
    // The low byte is the page, the next one tells deposits from takes: page 3 of the deposits is
    // 3 + 256 = 259.
    return SendStorageWords(32, {uint32_t(uint8_t(page)) | uint32_t(deposit ? 1 : 0) << 8});
    K_GUARD_END(u"CGuildManager::C2SGetStroageAccessRecordPage")
}

namespace {

// Pages needed for the total, rounded up: with 10 records a page, 20 records need 2 pages and 21
// need 3. An empty list has 0 pages. The current page counts from 0, while the number of pages
// counts from 1.
void PageInfo(int32_t total, int32_t page, int32_t& pages, int32_t& current) {
    pages = total <= 0 ? 0 : (total - 1) / GuildStorage::kRecordsPerPage + 1;
    current = total <= 0 ? 0 : page;
}

}  // namespace

// Returns 0 even for an empty list; callers tell it by pages being 0.
int CGuildManager::GetPageInfo_SaveRecord(int32_t& pages, int32_t& current) const {
    K_GUARD_BEGIN
    PageInfo(m_nSaveRecordTotal, m_nSaveRecordPage, pages, current);
    return 0;
    K_GUARD_END(u"CGuildManager::GetPageInfo_SaveRecord")
}

int CGuildManager::GetPageInfo_TakeRecord(int32_t& pages, int32_t& current) const {
    K_GUARD_BEGIN
    PageInfo(m_nTakeRecordTotal, m_nTakeRecordPage, pages, current);
    return 0;
    K_GUARD_END(u"CGuildManager::GetPageInfo_TakeRecord")
}

// Fills both values first, so the caller has valid ones even when there is no next page. After a
// step they are filled again, and the new page is shown or requested.
int CGuildManager::NextPage_SaveRecord(int32_t& pages, int32_t& current) {
    K_GUARD_BEGIN
    GetPageInfo_SaveRecord(pages, current);
    // Tests whether a record exists past the current page: with 25 records, page 1 ends at 20 and
    // page 2 follows; page 2 would end at 30, so it is the last.
    if (m_nSaveRecordPage * GuildStorage::kRecordsPerPage + GuildStorage::kRecordsPerPage < m_nSaveRecordTotal) {
        ++m_nSaveRecordPage;
        GetPageInfo_SaveRecord(pages, current);
        C2SGetStroageAccessRecordPage(m_nSaveRecordPage, 1, 0);
    }
    return 0;
    K_GUARD_END(u"CGuildManager::NextPage_SaveRecord")
}

// The take list keeps its own page and total, so turning its pages leaves the deposit list where
// it is.
int CGuildManager::NextPage_TakeRecord(int32_t& pages, int32_t& current) {
    K_GUARD_BEGIN
    GetPageInfo_TakeRecord(pages, current);
    if (m_nTakeRecordPage * GuildStorage::kRecordsPerPage + GuildStorage::kRecordsPerPage < m_nTakeRecordTotal) {
        ++m_nTakeRecordPage;
        GetPageInfo_TakeRecord(pages, current);
        C2SGetStroageAccessRecordPage(m_nTakeRecordPage, 0, 0);
    }
    return 0;
    K_GUARD_END(u"CGuildManager::NextPage_TakeRecord")
}

// On page 0 nothing moves and nothing is asked; the values are still filled.
int CGuildManager::PrevPage_SaveRecord(int32_t& pages, int32_t& current) {
    K_GUARD_BEGIN
    GetPageInfo_SaveRecord(pages, current);
    if (m_nSaveRecordPage > 0) {
        --m_nSaveRecordPage;
        GetPageInfo_SaveRecord(pages, current);
        C2SGetStroageAccessRecordPage(m_nSaveRecordPage, 1, 0);
    }
    return 0;
    K_GUARD_END(u"CGuildManager::PrevPage_SaveRecord")
}

int CGuildManager::PrevPage_TakeRecord(int32_t& pages, int32_t& current) {
    K_GUARD_BEGIN
    GetPageInfo_TakeRecord(pages, current);
    if (m_nTakeRecordPage > 0) {
        --m_nTakeRecordPage;
        GetPageInfo_TakeRecord(pages, current);
        C2SGetStroageAccessRecordPage(m_nTakeRecordPage, 0, 0);
    }
    return 0;
    K_GUARD_END(u"CGuildManager::PrevPage_TakeRecord")
}

// Null has two meanings: the index is outside the list, or the place is kept for a page that has
// not arrived. The list stays the owner, and a newly received page may replace the record.
const SACCESSRECORD* CGuildManager::GetAccessRecord(int32_t deposit, int32_t index) const {
    K_GUARD_BEGIN
    const auto& list = deposit ? m_vecSaveRecord : m_vecTakeRecord;
    return index >= 0 && index < int32_t(list.size()) ? list[size_t(index)].get() : nullptr;
    K_GUARD_END(u"CGuildManager::GetAccessRecord")
}

// ---------------------------------------------------------------- answers

int CGuildManager::S2CDepositStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    static const SGuildResultTexts texts{{50041, 50045, 2213, 0, 2214}, 12, u"Debug：S2CDepositStorage() byResult=", -1};
    // Code 12 is also written to the log as an error, and a code outside 12 to 16 makes the
    // handler return -1. A success shows nothing; the items change through the item commands.
    return GuildStorageResult(message, u"CGuildManager::S2CDepositStorage", 13, texts);
    K_GUARD_END(u"CGuildManager::S2CDepositStorage")
}

// Differs from the deposit in its texts: code 14 has none here, and code 15 shows 2215.
int CGuildManager::S2CTakeStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    static const SGuildResultTexts texts{{50041, 50045, 0, 2215, 2216}, 12, u"Debug：S2CTakeStorage() byResult=", -1};
    return GuildStorageResult(message, u"CGuildManager::S2CTakeStorage", 14, texts);
    K_GUARD_END(u"CGuildManager::S2CTakeStorage")
}

// No code is logged, and unknown codes return 0: a failed move is reported, not treated as a
// broken message. The split and destroy answers below do the same.
int CGuildManager::S2CMoveStorageItem(CMessageReader& message) {
    K_GUARD_BEGIN
    static const SGuildResultTexts texts{{0, 50045, 0, 0, 2217}, 0, u"Debug：S2CMoveStorageItem() byResult=", 0};
    return GuildStorageResult(message, u"CGuildManager::S2CMoveStorageItem", 15, texts);
    K_GUARD_END(u"CGuildManager::S2CMoveStorageItem")
}

int CGuildManager::S2CCutStorageItem(CMessageReader& message) {
    K_GUARD_BEGIN
    static const SGuildResultTexts texts{{0, 0, 0, 0, 2218}, 0, u"Debug：S2CCutStorageItem() byResult=", 0};
    return GuildStorageResult(message, u"CGuildManager::S2CCutStorageItem", 18, texts);
    K_GUARD_END(u"CGuildManager::S2CCutStorageItem")
}

int CGuildManager::S2CDropStorageItem(CMessageReader& message) {
    K_GUARD_BEGIN
    static const SGuildResultTexts texts{{2219, 50045, 0, 0, 2220}, 0, u"Debug：S2CDropStorageItem() byRetval=", 0};
    return GuildStorageResult(message, u"CGuildManager::S2CDropStorageItem", 17, texts);
    K_GUARD_END(u"CGuildManager::S2CDropStorageItem")
}

// The server sends no items for a sort, only its agreement and its block sums. The client sorts
// the page itself and compares, so both sides must sort by the same rule.
int CGuildManager::S2CSortStorageItem(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kSortBytes = 4 + 4 * GuildStorage::kSums;
    if (!message.Has(kSortBytes))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CSortStorageItem", 16, int32_t(message.Size()),
                                                      int32_t(kSortBytes));
    // Read in place: the result, the page, two bytes that are not used, then the sums from byte 4
    // on.
    const uint8_t* p = message.Current();
    const uint8_t result = p[0];
    const uint8_t page = p[1];
    switch (result) {
        case 0: break;
        case 1:
            // Shown whatever the debug setting is.
            if (CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(u"DebugMessage：S2CSortStorageItem() Sorting ERROR");
            return 0;
        case 2: GuildStorageText(2221); return 0;
        default: StorageDebugText(u"Debug：S2CSortStorageItem() byResult ERROR="); return -1;
    }
    if (!m_pGuildStorageArea) return -1;
    // The page comes from the message and is tested before the area uses it.
    if (page >= m_pGuildStorageArea->GetPageCount())
        return StorageDropped(u"CGuildManager::S2CSortStorageItem page %d outside the %d pages", int32_t(page),
                              m_pGuildStorageArea->GetPageCount());
    if (m_pGuildStorageArea->SortAreaByPage(page) != 0) return -1;
    uint32_t sums[GuildStorage::kSums] = {};
    for (int32_t j = 0; j < GuildStorage::kSums; ++j) sums[j] = LoadLe<uint32_t>(p + 4 + 4 * j);
    // On a difference the area stays as sorted here, the window is not refreshed and -1 is
    // returned.
    if (!SumsAgree(*m_pGuildStorageArea, sums, u"CGuildManager::S2CSortStorageItem", false)) {
        StorageDebugText(u"Debug：S2CSortStorageItem() unCheckSum ERROR=");
        return -1;
    }
    StorageDebugText(u"DebugMessage：Stor Sort CheckSum OK");
    RefreshGuildStorageWindow();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CSortStorageItem")
}

// The amount stands at byte 4, after a word that is not read, so the message needs at least 8
// bytes. It replaces the old amount and is not added to it.
int CGuildManager::S2CUpdateGold(CMessageReader& message) {
    K_GUARD_BEGIN
    uint32_t gold = 0;
    if (!message.ReadAt(4, gold))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CUpdateGold", 22, int32_t(message.Size()), 8);
    m_qwStorageGold = gold;
    if (KOrvanGuildStorageMainDlg* window = GuildStorageWindow()) window->UpdateRenderString();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateGold")
}

// Takes over the server's rights and limits, and its counts of what was already taken. These
// replace the counts booked by Check_UpdateQuotaData, so the server's numbers win over the
// client's own.
int CGuildManager::S2CUpdateStorageQuota(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildStorageStateRecord quota;
    if (!ReadRecord(message, quota)) return -1;
    m_bAllowSaveItem = quota.byAllowSaveItem;
    m_bAllowSaveGold = quota.byAllowSaveGold;
    m_wItemTakeQuota = quota.wItemQuota;
    m_dwGoldTakeQuota = quota.dwGoldQuota;
    // The rights belong to the manager but the counts to the player's state; without a player only
    // the counts are lost.
    if (SPlayerGuildState* taken = StoragePlayer().GuildState()) {
        taken->m_wGStorageItemTaken = quota.wItemTaken;
        taken->m_dwGStorageGoldTaken = quota.dwGoldTaken;
        taken->m_dwGStorageQuotaHour = quota.dwQuotaHour;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateStorageQuota")
}

// Takes one page of records. The head is checked in full before either list is touched, so a
// message with a bad head changes nothing.
int CGuildManager::S2CGetStroageAccessRecordPage(CMessageReader& message) {
    K_GUARD_BEGIN
    using namespace GuildStorage;
    if (!message.Has(kRecordPageHead))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::S2CGetStroageAccessRecordPage", 32,
                                                      int32_t(message.Size()), int32_t(kRecordPageHead));
    const uint8_t* p = message.Current();
    const int32_t page = p[0];
    const int32_t deposit = p[1];
    const int32_t inMessage = LoadLe<uint16_t>(p + 2);
    const int32_t total = LoadLe<uint16_t>(p + 4);
    if (inMessage > kRecordsPerPage)
        return StorageDroppedWith(u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() wRecordNumThisPage", u"%d",
                                  inMessage);
    if (total > kMaxRecordTotal)
        return StorageDroppedWith(u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() wRecordNumTotol", u"%d", total);
    if (page > kMaxRecordPage)
        return StorageDroppedWith(u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() byPageID", u"%d", page);
    if (deposit > 1)
        return StorageDroppedWith(u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() byIsSaveRecord", u"%d", deposit);
    auto& named = deposit ? m_vecSaveRecord : m_vecTakeRecord;
    int32_t& namedTotal = deposit ? m_nSaveRecordTotal : m_nTakeRecordTotal;
    // When the total shrinks, the records past it go. From 25 to 23 the places 24 and 23 are
    // erased, in that order: going from the back, an erase doesn't shift places still to be
    // visited. Places that were never filled are skipped by the size test.
    for (int32_t i = namedTotal - 1; i >= total; --i)
        if (i < int32_t(named.size())) {
            named.erase(named.begin() + i);
            StorageDebugText(u"Debug：CGuildManager::S2CGetStroageAccessRecordPage() DEL 1");
        }
    namedTotal = total;
    // The records the message holds, within its 420-byte area.
    const int32_t available = int32_t(std::min(message.Remaining() - kRecordPageHead, kRecordArea));
    const uint8_t* at = p + kRecordPageHead;
    int32_t used = 0;
    int result = 0;
    for (int32_t i = 0; i < inMessage; ++i) {
        auto record = std::make_unique<SACCESSRECORD>();
        // Records differ in length, so each one must tell how many bytes it used before the next
        // can be found. After a bad one the rest can't be located, and the loop ends.
        const int32_t length = record->Unpack(at + used, available - used);
        if (length < 0) {
            result = StorageDroppedWith(u"Debug：S2CGetStroageAccessRecordPage() nItemLen",
                                        u"record %d of %d past the %d bytes", i, inMessage, available);
            break;
        }
        used += length;
        // The record's own type picks the list, not the flag in the head, which names only the
        // list whose total was set above.
        auto& list = (record->eType == eAT_SaveItem || record->eType == eAT_SaveGold) ? m_vecSaveRecord : m_vecTakeRecord;
        // Each record has its place (page x 10 + line) whatever order the
        // pages arrive in: the places before it stay empty until their page
        // comes.
        const size_t index = size_t(page) * kRecordsPerPage + size_t(i);
        if (index >= list.size()) list.resize(index + 1);
        list[index] = std::move(record);
    }
    // Refreshed after a broken record too, so the records read before it are shown, while -1 is
    // still returned.
    if (KOrvanGuildStorageMainDlg* window = GuildStorageWindow()) window->UpdateAccessRecord(page, deposit);
    return result;
    K_GUARD_END(u"CGuildManager::S2CGetStroageAccessRecordPage")
}

// The length byte counts characters without the closing zero. A name of 5 needs 4 + 2 x 6 = 16
// bytes, and the zero must stand at byte 14. The length is tested before it is used to reach that
// place.
int CGuildManager::S2CGetCheckoutPlayerName(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t length = 0;
    if (!message.ReadAt(0, length) || length < 1 || length > 15 || !message.Has(4 + 2 * (size_t(length) + 1)) ||
        LoadLe<uint16_t>(message.Current() + 4 + 2 * size_t(length)) != 0)
        return StorageDroppedWith(u"Debug：CGuildManager::S2CGetCheckoutPlayerName() Len", u"%d, %d bytes", int32_t(length),
                                  int32_t(message.Size()));
    // One place more than the longest name, and filled with zeros, so the copied name always has
    // an end.
    char16_t name[16] = {};
    for (size_t i = 0; i < length; ++i) name[i] = char16_t(LoadLe<uint16_t>(message.Current() + 4 + 2 * i));
    // Kept even when no box can be shown.
    m_strCheckoutPlayerName = KBasicString(name);
    if (CStringInfoManager::Exists() && KWindowManager::Exists()) {
        KBasicString head, tail;
        CStringInfoManager::Instance()->GetStringInfoData(3281, head);
        CStringInfoManager::Instance()->GetStringInfoData(3282, tail);
        // The box text is string 3281, the name and string 3282, put together in this order.
        KBasicString text = head;
        text += m_strCheckoutPlayerName;
        text += tail;
        KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    }
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetCheckoutPlayerName")
}

// Replaces the money in the guild record and in the manager's own copy; the two must be changed
// together, since readers such as GetRemainOfferMoney use the record.
int CGuildManager::CS2CUpdateGuildMoney(CMessageReader& message) {
    K_GUARD_BEGIN
    uint64_t money = 0;
    if (!message.ReadAt(0, money))
        return GameMessageReceivers::DropShortPayload(u"CGuildManager::CS2CUpdateGuildMoney", 64, int32_t(message.Size()),
                                                      8);
    if (m_pGuildInfo) m_pGuildInfo->m_qwGuildMoney = money;
    m_i64GuildMoney = int64_t(money);
    if (CModifyManager::Exists() && StoragePlayer())
        CModifyManager::Instance()->RecvAllUpdateMessage(StoragePlayer().AsPawn(), 32, 0);
    // Comes after both amounts are stored, so the windows that read them see the new value.
    guild_setup_refresh::GuildData();
    return 0;
    K_GUARD_END(u"CGuildManager::CS2CUpdateGuildMoney")
}

// ---------------------------------------------------------------- item commands

int CGuildManager::ReadStorageTransaction(CMessageReader& message, SGuildStorageTransaction& t) const {
    K_GUARD_BEGIN
    using namespace GuildStorage;
    t.Reset();
    if (!message.Has(kCommandHeadBytes))
        return StorageDropped(u"CGuildManager::S2CRecvItemCmd_Storage %d bytes: no head", int32_t(message.Size()));
    // The results of these reads need no test, since the length of the head was checked just
    // before.
    for (int32_t j = 0; j < kSums; ++j) message.ReadU32(t.unCheckSum[j]);
    uint8_t flags = 0;
    message.ReadU8(flags);
    message.ReadU8(t.byProcType);
    message.Skip(2);
    auto shortBody = [&] {
        return StorageDropped(u"CGuildManager::S2CRecvItemCmd_Storage flags 0x%02x: the body is past the %d bytes received",
                              int32_t(flags), int32_t(message.Size()));
    };
    // An item comes either as its id alone or as a full 16-byte head; the flag holds for the whole
    // message, so all entries of a list have the same form.
    auto readItem = [&](SItemTransCmd& c) {
        if (flags & kFlagIdOnly) {
            uint32_t id = 0;
            if (!message.ReadU32(id)) return false;
            c.sItem.SetItemID(id);
            return true;
        }
        if (!message.Has(16)) return false;
        std::memcpy(c.sItem.m_abyHead, message.Current(), 16);
        message.Skip(16);
        return true;
    };
    SItemTransCmd& first = t.arrCmd[0];
    // Carries no change to the storage: the slot -1 and the count 0 say so. It still counts as one
    // command, so that the response to the player can name the item.
    if (flags & kFlagResult) {
        if (!message.ReadU8(t.byResult)) return shortBody();
        if (flags & kFlagIdOnly) {
            uint32_t id = 0;
            if (!message.ReadU32(id)) return shortBody();
            first.sItem.SetItemID(id);
        }
        first.nIndex = -1;
        first.nCount = 0;
        t.wCmdCount = 1;
        return 0;
    }
    if (flags & kFlagSingle) {
        if (!readItem(first)) return shortBody();
        if (flags & kFlagSlot) {
            // Taken as it stands: 0xFFFF is 65535 here, which the
            // simulation refuses.
            uint16_t slot = 0;
            if (!message.ReadU16(slot)) return shortBody();
            first.nIndex = slot;
        }
        // A change of one unit is so common that its sign sits in the flags: no count follows, and
        // it means +1 or -1. Otherwise a signed 16-bit count follows, negative for a loss.
        if (flags & kFlagUnitCount) {
            first.nCount = (flags & kFlagUnitGain) ? 1 : -1;
        } else {
            int16_t count = 0;
            if (!message.ReadI16(count)) return shortBody();
            first.nCount = count;
        }
        t.wCmdCount = 1;
        return 0;
    }
    uint8_t n = 0;
    if (!message.ReadU8(n)) return shortBody();
    if (n == 0) return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() nCmdSize");
    // The size of one entry from the flags: a full head with slot takes 16 + 2 + 2 = 20 bytes, an
    // id alone without slot 4 + 2 = 6. Multiplied by the number of entries it tells at once
    // whether the list is complete.
    const size_t entryBytes = ((flags & kFlagIdOnly) ? 4 : 16) + ((flags & kFlagSlot) ? 2 : 0) + 2;
    if (!message.Has(entryBytes * n))
        return StorageDropped(u"CGuildManager::S2CRecvItemCmd_Storage %d entries of %d bytes past the %d received",
                              int32_t(n), int32_t(entryBytes), int32_t(message.Size()));
    for (int32_t i = 0; i < n; ++i) {
        SItemTransCmd& c = t.arrCmd[size_t(i)];
        if (!readItem(c)) return shortBody();
        if (!ItemKnown(c.sItem.GetItemID()))
            return StorageDroppedWith(u"Debug：S2CRecvItemCmd_Storage() GetItemID", u"%u", c.sItem.GetItemID());
        if (flags & kFlagSlot) {
            uint16_t slot = 0;
            if (!message.ReadU16(slot)) return shortBody();
            // In a list 0xFFFF means that no slot is named and becomes -1; other values must be
            // real slots.
            if (slot == 0xFFFF) {
                c.nIndex = -1;
            } else if (slot > kLastStorageSlot) {
                return StorageDroppedWith(u"Debug：S2CRecvItemCmd_Storage() nIndex", u"%d", int32_t(slot));
            } else {
                c.nIndex = slot;
            }
        }
        int16_t count = 0;
        if (!message.ReadI16(count)) return shortBody();
        // A count of 0 would change nothing and marks a broken entry, so the whole list is
        // refused.
        if (count == 0) return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() nCount");
        c.nCount = count;
    }
    // Set only after the last entry was read, so a list that breaks off is never counted as
    // complete.
    t.wCmdCount = n;
    return 0;
    K_GUARD_END(u"CGuildManager::ReadStorageTransaction")
}

// The message is read to its end before anything is applied; a broken one leaves the storage as it
// was.
int CGuildManager::S2CRecvItemCmd_Storage(CMessageReader& message) {
    K_GUARD_BEGIN
    auto transaction = std::make_unique<SGuildStorageTransaction>();
    if (ReadStorageTransaction(message, *transaction) != 0) return -1;
    return ProcTransaction_Storage(*transaction);
    K_GUARD_END(u"CGuildManager::S2CRecvItemCmd_Storage")
}

// Applies a transaction in a fixed order: responses before the change, the refusal test, the trial
// run, the real run, the sums, and only then the responses after it and the refresh. Any -1 on the
// way skips all the later steps.
int CGuildManager::ProcTransaction_Storage(SGuildStorageTransaction& t) {
    K_GUARD_BEGIN
    if (!m_pGuildStorageArea) return StorageDropped(u"CGuildManager::ProcTransaction_Storage without a storage area");
    CItemAreaMain& area = *m_pGuildStorageArea;
    const KPlayerFace player = StoragePlayer();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    const int32_t entries = std::min<int32_t>(t.wCmdCount, GuildStorage::kSlots);
    // Reads a word from the 16-byte item head at the given byte; the responses use the words at 8
    // and 12.
    auto headWord = [&](int32_t i, int32_t at) { return LoadLe<uint32_t>(t.arrCmd[size_t(i)].sItem.m_abyHead + at); };
    // Shared by all the response calls of this transaction, before and after the change, so it is
    // declared outside both loops.
    int32_t lastSlot = -1;
    if (player)
        for (int32_t i = 0; i < entries; ++i) {
            const SItemTransCmd& c = t.arrCmd[size_t(i)];
            player.ShowItemResponseBefore(t.byProcType, t.byResult, c.sItem.GetItemID(), headWord(i, 8),
                                          headWord(i, 12), c.nCount, 0, 0, c.nIndex, lastSlot, 0);
        }
    // A refusal changes nothing, a whole load included: the result is
    // tested before the area is emptied.
    if (t.byResult != 0) return -1;
    // The new list describes the whole storage, so it must be tried and applied on an empty area,
    // or its items would meet the old ones.
    if (t.byProcType == GuildStorage::kKindLoadAll) area.EraseAll();
    SBackpackTransaction shared;
    shared.byProcType = t.byProcType;
    shared.byResult = t.byResult;
    // The extension helpers get at most the first 2 commands: 5 entries are passed as 2, a single
    // one as 1.
    shared.byCmdCount = uint8_t(std::min<int32_t>(entries, 2));
    for (int32_t i = 0; i < shared.byCmdCount; ++i) shared.arrCmd[size_t(i)] = t.arrCmd[size_t(i)];
    // Has to come before the change and its counterpart after it: once the items have moved, the
    // extension data can't be taken from their old places.
    if (items) items->ReserveGuildSotrageExtData(&shared, &area);
    std::vector<SItemTransCmd> list(t.arrCmd.begin(), t.arrCmd.begin() + entries);
    // The trial comes first with the same list, and the real run follows only when it returned 0.
    // Without it, an entry that fails in the middle could leave the earlier ones applied.
    if (area.SimSetAllItem_FULL(list, ESST_SIM) != 0) return StorageDropped(u"Debug: GStorage ESST_SIM ERROR");
    if (area.SimSetAllItem_FULL(list, ESST_SET) != 0) return StorageDropped(u"Debug: GStorage ESST_SET ERROR");
    if (items) items->RestoreGuildSotrageExtData(&shared, &area);
    // A difference is logged and left as applied, as in the personal
    // storage: the next whole load rebuilds the area.
    if (!SumsAgree(area, t.unCheckSum, u"CGuildManager::ProcTransaction_Storage", true)) return -1;
    // Reached only when all 16 sums agree, so the responses and the refresh below never follow a
    // storage that differs from the server's.
    StorageDebugText(u"Debug: GStorage All CheckSum OK");
    if (player)
        for (int32_t i = 0; i < entries; ++i) {
            const SItemTransCmd& c = t.arrCmd[size_t(i)];
            player.ShowItemResponseAfter(t.byProcType, t.byResult, c.sItem.GetItemID(), headWord(i, 8), headWord(i, 12),
                                         c.nCount, 0, 0, c.nIndex, lastSlot, 0);
        }
    RefreshGuildStorageWindow();
    // The item command does not carry the extension data of the new item, so it is asked for
    // separately. This is done only for exactly one unit gained in a real slot.
    if (t.byProcType == GuildStorage::kKindGainWithExtension && entries > 0 && t.arrCmd[0].nCount == 1 &&
        t.arrCmd[0].nIndex >= 0 && t.arrCmd[0].nIndex < area.GetTotalSize() && player) {
        // The 64-bit id of the player is sent as two 32-bit halves, the low one first.
        const uint64_t id = player.GetObjectID();
        // The request names the page and not the slot, so the global slot is converted first.
        CItemManager::C2SGetItemExtension(GuildStorage::kExtensionArea,
                                          uint8_t(area.TransGlobalIndex2Page(t.arrCmd[0].nIndex)),
                                          int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)), 0);
    }
    return 0;
    K_GUARD_END(u"CGuildManager::ProcTransaction_Storage")
}
