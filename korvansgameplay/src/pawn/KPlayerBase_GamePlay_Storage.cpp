// The player's personal storage: the requests the storage windows send
// (44/2, 44/4-9), the server's storage answers (44/0-9) and the storage
// transaction (44/11) that keeps the client's copy in step with the server.
//
// The client never changes its storage when it asks: it checks, sends and
// waits. A result message only reports; a transaction lists the changes and
// the server's ten page sums, which the client simulates, applies and
// compares. There is no rollback and no re-request: a refused transaction
// changes nothing, a sum that differs is reported (the next whole-storage
// load rebuilds the storage).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "KByteOrder.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/BackpackTransaction.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/PlayerItemState.h"
#include "items/StorageMessages.h"
#include "items/StorageTransaction.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerItemHelpers.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int kStorageLogCategory = 13;
constexpr uint8_t kStorageMainType = 44;
constexpr uint8_t kStorageRoute = 3;
// ToggleNpcFuncView gets this number on the paths that end without an open storage: the rent
// notice, a failed rent query, a refused opening and the two load failures.
constexpr int32_t kStorageNpcFunction = 5;
constexpr int32_t kStorageBoxConfirmed = 8;
// Style of the two questions, whose answer comes back through MessageDlgCallBack. The info style
// below is used with no owner and no callback.
constexpr uint32_t kStorageYesNoBox = 24;
constexpr uint32_t kStorageInfoBox = 2;
constexpr int32_t kStorageOpenString = 2211;
constexpr int32_t kStorageDropString = 2205;
constexpr int32_t kStorageRentNoticeString = 2210;

// Response kinds of the refusal texts.
constexpr int32_t kStorageMoveKind = 36;
constexpr int32_t kStorageCutKind = 40;
constexpr int32_t kStorageDropKind = 18;

// Silent unless debug output is on and the string manager exists, so nothing the player has to
// know may go through here alone. The arguments are still evaluated when the text is not shown.
template <class... A>
void StorageDebugText(const char16_t* format, A... args) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString line;
    line.sprintf(format, args...);
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// Shown whatever the debug setting is. Without a string manager the id is dropped quietly.
void StorageString(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// A dropped message: an ERROR line in the log and the debug text; -1.
template <class... A>
int StorageDropped(const char16_t* format, A... args) {
    // The text is formatted once and then logged through "%s", so a percent sign in the finished
    // line is not read as a conversion. The fixed -1 lets a caller drop a message with a single
    // return statement.
    KBasicString line;
    line.sprintf(format, args...);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kStorageLogCategory, u"%s\n", line.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    return -1;
}

// Null when the window manager is missing or the dialog is not found. A non-null result therefore
// also proves that the window manager exists, and S2COpenStorage relies on this when it calls
// Instance() without another test.
KOrvanStorageMainDlg* StorageWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanStorageMainDlg>(KOrvanStorageMainDlg::kKind)
               : nullptr;
}

// A missing window is no error: the storage area holds the data, and S2COpenStorage calls
// UpdateStorage itself before it shows the window.
void RefreshStorageWindow() {
    if (KOrvanStorageMainDlg* window = StorageWindow()) window->UpdateStorage();
}

// Null covers three cases: id 0, no item manager, and an id the item table refuses. The list form
// of ReadStorageTransaction uses it to drop a message that names an unknown item.
const SITEMATTR* StorageItemOf(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// The storage's transaction seen as the shared transaction record, for the
// item manager's reserve and restore of moved items' extension data (they
// read the kind and the first two entries).
void StorageAsItemTransaction(const SStorageTransaction& t, SBackpackTransaction& out) {
    out.byProcType = t.byProcType;
    out.byResult = t.byResult;
    // Limited to 2 before the narrowing to a byte: 1 entry stays 1 and 300 become 2, whereas a
    // plain cast of 300 would give 44.
    const int32_t n = std::min<int32_t>(t.wCmdCount, 2);
    out.byCmdCount = uint8_t(n);
    for (int32_t i = 0; i < n; ++i) out.arrCmd[size_t(i)] = t.arrCmd[size_t(i)];
}

// The result handlers' table: a code's string, 0 for none.
struct SStorageResultTexts {
    const char16_t* name;
    // Indexed by code - 12. A 0 marks a code without a text, which StorageResult then treats like
    // an unknown one.
    int32_t strings[5];  // codes 12-16
    int32_t logged;      // a code whose string is logged too (0 none)
    const char16_t* debug;
};

// Common body of the five result handlers. Success (0) shows nothing, since the changes themselves
// come with the transaction. A refusal that has a string is shown and also returns 0; -1 means an
// unreadable record or a code without a string. Code 14 shows 2213 for a deposit, but for a take
// its entry is 0, so it ends in the debug text and -1.
int StorageResult(CMessageReader& message, const SStorageResultTexts& texts) {
    SStorageByteAnswer result;
    if (!ReadRecord(message, result)) return -1;
    if (result.byValue == 0) return 0;
    const int32_t code = result.byValue;
    // The range test has to come first: code 11 would index -1 and code 17 would index 5, one past
    // the table's end.
    if (code >= 12 && code <= 16 && texts.strings[code - 12] != 0) {
        const int32_t id = texts.strings[code - 12];
        // A table with logged = 0 never matches here, because the code is at least 12.
        if (code == texts.logged && CStringInfoManager::Exists()) {
            KBasicString text;
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
            CLogManager::Instance()->LogMessage(LOG_ERROR, kStorageLogCategory, u"%s\n", text.c_str());
        }
        StorageString(id);
        return 0;
    }
    StorageDebugText(u"%s%d", texts.debug, code);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- opening and rent

int KPlayerBase::C2SAnswerOpenStorage(int32_t yes) {
    // Sends 44/2 with one byte; a nonzero argument means yes. S2CQueryOpenStorage also calls it
    // directly with 0 when it cannot ask the player.
    K_GUARD_BEGIN
    return SendRecord(kStorageRoute, kStorageMainType, 2,
                      SStorageByteRequest{uint8_t(yes ? eOSS_AnswerOpenYes : eOSS_AnswerOpenNo)}) == 0
               ? 0
               : -1;
    K_GUARD_END(u"KPlayerBase::C2SAnswerOpenStorage")
}

int KPlayerBase::S2CQueryOpenStorage(CMessageReader& message) {
    (void)message;
    // One flag covers the confirm boxes of this file: while another question is open, the server
    // gets a "no" at once instead of waiting for an answer that no box would collect.
    K_GUARD_BEGIN
    if (m_bConfirmBoxOpen) return C2SAnswerOpenStorage(0);
    // C2SDropStorageItem tests and sets the same flag, so the open question and the drop question
    // cannot be up together.
    m_bConfirmBoxOpen = 1;
    // Both questions share MessageDlgCallBack and differ by the id they pass: kStorageOpenBox
    // here, kStorageDropBox for a drop.
    KOrvansWindowManager::MessageBox(kStorageOpenString, nullptr, nullptr, 0, kStorageYesNoBox, this,
                                     &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, kStorageOpenBox, 0, nullptr, 0, 0.0f,
                                     0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CQueryOpenStorage")
}

// The two progress states are reported in debug output and nothing more. The notice and the failed
// query also toggle the NPC function view, and an unknown state returns -1.
int KPlayerBase::S2CCheckStorageRent(CMessageReader& message) {
    K_GUARD_BEGIN
    SStorageByteAnswer state;
    if (!ReadRecord(message, state)) return -1;
    switch (state.byValue) {
        case eOSS_RentQuery: StorageDebugText(u"DEBUG INFO. Storage process...eOSS_RentQuery!!"); return 0;
        case eOSS_RentStarting: StorageDebugText(u"DEBUG INFO. Storage process...eOSS_RentStarting!!"); return 0;
        case eOSS_RentNotice:
            StorageString(kStorageRentNoticeString);
            // The notice appears twice, as a game message and as a box. The box expects no answer,
            // so it has no callback and leaves m_bConfirmBoxOpen alone.
            KOrvansWindowManager::MessageBox(kStorageRentNoticeString, nullptr, nullptr, 0, kStorageInfoBox, nullptr,
                                             nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
            ToggleNpcFuncView(2, kStorageNpcFunction, 0);
            return 0;
        case eOSS_RentQueryFail:
            StorageDebugText(u"DEBUG INFO. Storage process...eOSS_RentQueryFail!!");
            ToggleNpcFuncView(2, kStorageNpcFunction, 0);
            return 0;
        default: StorageDebugText(u"Debug：S2CCheckStorageRent() byResult=%d", int32_t(state.byValue)); return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CCheckStorageRent")
}

// Follows the opening after the player's answer: a refusal or a failed load toggles the NPC
// function view, a loaded storage opens the window, and the remaining states are progress that is
// only reported.
int KPlayerBase::S2COpenStorage(CMessageReader& message) {
    K_GUARD_BEGIN
    SStorageByteAnswer state;
    if (!ReadRecord(message, state)) return -1;
    // The order must follow the enumeration from eOSS_AnswerOpenYes to eOSS_LoadFailData, because
    // the index is the distance from the first of them. A new state between the two needs its text
    // at the same position.
    static const char16_t* const kTexts[] = {
        u"DEBUG INFO. Storage process...eOSS_AnswerOpenYes!!",
        u"DEBUG INFO. Storage process...eOSS_AnswerOpenNo!!",
        u"DEBUG INFO. Storage process...eOSS_Loading!!",
        u"DEBUG INFO. Storage process...eOSS_IsLoaded!!",
        u"DEBUG INFO. Storage process...eOSS_LoadOk!!",
        u"DEBUG INFO. Storage process error...eOSS_LoadFailFatel!!",
        u"DEBUG INFO. Storage process error...eOSS_LoadFailData!!",
    };
    const int32_t value = state.byValue;
    // Guards the table index below as well as the switch, so this test has to stay ahead of both.
    if (value < eOSS_AnswerOpenYes || value > eOSS_LoadFailData) {
        StorageDebugText(u"Debug：S2COpenStorage() byResult=%d", value);
        return -1;
    }
    StorageDebugText(kTexts[value - eOSS_AnswerOpenYes]);
    switch (value) {
        case eOSS_AnswerOpenNo:
        case eOSS_LoadFailFatel:
        case eOSS_LoadFailData: ToggleNpcFuncView(2, kStorageNpcFunction, 0); return 0;
        case eOSS_IsLoaded:
        case eOSS_LoadOk: {
            KOrvanStorageMainDlg* window = StorageWindow();
            // A window that is already visible is left as it is, so a repeated "loaded" state does
            // not hide the other dialogs again.
            if (!window || window->IsVisible()) return 0;
            // The exclusive dialogs are hidden before the storage window is shown, so this call
            // cannot affect the window just opened. UpdateStorage comes before ShowDialog so that
            // the window appears with the current contents.
            KWindowManager::Instance()->HideAllExclusiveDialog(0);
            window->UpdateStorage();
            KWindowManager::Instance()->ShowDialog(0x12, KOrvanStorageMainDlg::kKind, 0);
            // Both windows get the same call once the storage is on screen; the backpack window
            // may be missing and is then skipped.
            window->ReceiveAllAlonePage();
            if (auto* backpack =
                    KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind))
                backpack->ReceiveAllAlonePage();
            return 0;
        }
        default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2COpenStorage")
}

// ---------------------------------------------------------------- requests

int KPlayerBase::C2SDepositItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) {
    // The parameters name the source first, but the record starts with the target slot. Both are
    // 16-bit numbers, so a swap would compile and send the item from the wrong slot.
    K_GUARD_BEGIN
    return SendRecord(kStorageRoute, kStorageMainType, 4, SStorageItemRequest{targetSlot, sourceSlot, count, itemId}) ==
                   0
               ? 0
               : -1;
    K_GUARD_END(u"KPlayerBase::C2SDepositItem")
}

int KPlayerBase::C2STakeItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) {
    // Uses the same record as a deposit, target slot first. Sub type 5 instead of 4 is what tells
    // the server the direction, so here the source slot lies in the storage.
    K_GUARD_BEGIN
    return SendRecord(kStorageRoute, kStorageMainType, 5, SStorageItemRequest{targetSlot, sourceSlot, count, itemId}) ==
                   0
               ? 0
               : -1;
    K_GUARD_END(u"KPlayerBase::C2STakeItem")
}

int KPlayerBase::C2SMoveStorageItem(uint32_t itemId, uint16_t from, uint16_t to, uint8_t count) {
    // Unlike deposit and take, the record here starts with the source slot. A return of 0 means
    // that the checks passed and the request was handed to SendRecord; the move itself arrives
    // later as a transaction.
    K_GUARD_BEGIN
    CItemAreaMain* storage = GetStorageArea();
    // Only values the windows have checked reach here.
    K_FATAL_CHECK(itemId != 0 && from < storage->GetTotalSize() && to < storage->GetTotalSize(),
                  u"src\\KPlayerBase_GamePlay_Storage", 726, u"Fatal error!!");
    SPLAYERITEM head;
    // Looks for the item by id and slot together, so a request made from an outdated view is
    // refused here with response 11. The copied head is not needed afterwards.
    if (storage->GetItemByIDIndex_ITEM(itemId, from, head) != 0) {
        ShowItemResponseError(kStorageMoveKind, 11, itemId, from);
        return -1;
    }
    SendRecord(kStorageRoute, kStorageMainType, 6, SStorageMoveRequest{from, to, count, itemId});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SMoveStorageItem")
}

int KPlayerBase::C2SCutStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) {
    // Splits a stack in three steps: a fatal check of id and slot, the stackable test, then the
    // lookup of the item in that slot.
    K_GUARD_BEGIN
    CItemAreaMain* storage = GetStorageArea();
    K_FATAL_CHECK(itemId != 0 && slot < storage->GetTotalSize(), u"src\\KPlayerBase_GamePlay_Storage", 949,
                  u"C2SCutStorageItem() argument ERROR");
    // A missing item manager counts as "not stackable": the split is refused, because the flag
    // cannot be looked up.
    if (!CItemManager::Exists() || !CItemManager::Instance()->CheckSystemFunctionFlag(itemId, ESFF_Pushable)) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kStorageLogCategory,
            u"C2SCutStorageItem() Execute the cutting option to the non-stackable Item. unItemID=%5d, byIndex=%d, "
            u"byCutCount=%2d\n",
            int32_t(itemId), int32_t(slot), int32_t(count));
        return -1;
    }
    SPLAYERITEM head;
    if (storage->GetItemByIDIndex_ITEM(itemId, slot, head) != 0) {
        ShowItemResponseError(kStorageCutKind, 11, itemId, slot);
        return -1;
    }
    // The request holds the slot, the count to split off and the item id. Unlike the move request
    // it has no target slot.
    SendRecord(kStorageRoute, kStorageMainType, 9, SStorageSlotRequest{slot, count, itemId});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SCutStorageItem")
}

int KPlayerBase::C2SDropStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) {
    // Sends nothing. It checks the item, remembers what is to be dropped and asks the player; the
    // rest depends on the answer given to the box.
    K_GUARD_BEGIN
    CItemAreaMain* storage = GetStorageArea();
    // Bad arguments are refused with a debug text and -1, while the move and split requests treat
    // them as fatal.
    if (itemId == 0 || slot >= storage->GetTotalSize() || count == 0) {
        StorageDebugText(u"Debug：C2SDropStorageItem() Argu Failed");
        return -1;
    }
    // The lookup that yields the item itself is used, not the one that copies the head, because
    // CheckItemDynamicFunction needs the item's data.
    CCompItemData* item = nullptr;
    if (storage->GetItemByIDIndex(itemId, slot, item) != 0 || !item) {
        ShowItemResponseError(kStorageDropKind, 11, itemId, slot);
        return -1;
    }
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    // The two tests have opposite senses: a set user flag 4 forbids the drop (response 15), while
    // a dynamic function 8 that yields 0 forbids it (response 34). Without an item manager neither
    // test runs.
    if (items && items->CheckUserFunctionFlag(itemId, 4)) {
        ShowItemResponseError(kStorageDropKind, 15, itemId, slot);
        return -1;
    }
    if (items && items->CheckItemDynamicFunction(8, item, this) == 0) {
        ShowItemResponseError(kStorageDropKind, 34, itemId, slot);
        return -1;
    }
    // With another question open the request ends quietly. Going on would overwrite the pending
    // record of a drop that is still waiting for its answer.
    if (m_bConfirmBoxOpen) return 0;
    m_bConfirmBoxOpen = 1;
    // Stored before the box opens, so the slot, count and item id are in place whenever the answer
    // comes.
    ItemState().m_sStorageDropPending = SStorageDropPending{slot, count, itemId};
    KOrvansWindowManager::MessageBox(kStorageDropString, nullptr, nullptr, 0, kStorageYesNoBox, this,
                                     &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, kStorageDropBox, 0, nullptr, 0, 0.0f,
                                     0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SDropStorageItem")
}

int KPlayerBase::C2SSortStorageItem(uint8_t page) {
    // Sends the page number alone and sorts nothing locally. S2CSortStorageItem does the client's
    // sorting once the server has agreed, and it is also where the page is checked against the
    // page count.
    K_GUARD_BEGIN
    SendRecord(kStorageRoute, kStorageMainType, 7, SStorageByteRequest{page});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SSortStorageItem")
}

// ---------------------------------------------------------------- results

int KPlayerBase::S2CDepositStorage(CMessageReader& message) {
    // Code 12 shows 50041 and is logged too, 13 shows 50045, 14 shows 2213 and 16 shows 2214. Code
    // 15 has no text.
    K_GUARD_BEGIN
    static const SStorageResultTexts texts{
        u"deposit", {50041, 50045, 2213, 0, 2214}, 12, u"Debug：S2CDepositStorage() byResult="};
    return StorageResult(message, texts);
    K_GUARD_END(u"KPlayerBase::S2CDepositStorage")
}

int KPlayerBase::S2CTakeStorage(CMessageReader& message) {
    // Differs from the deposit in the middle: code 14 has no text here, and 15 shows 2215.
    K_GUARD_BEGIN
    static const SStorageResultTexts texts{
        u"take", {50041, 50045, 0, 2215, 2216}, 12, u"Debug：S2CTakeStorage() byResult="};
    return StorageResult(message, texts);
    K_GUARD_END(u"KPlayerBase::S2CTakeStorage")
}

int KPlayerBase::S2CMoveStorageItem(CMessageReader& message) {
    // Codes 13 and 16 have a text. Code 12, known to deposit and take, ends in the debug text and
    // -1 here.
    K_GUARD_BEGIN
    static const SStorageResultTexts texts{u"move", {0, 50045, 0, 0, 2217}, 0, u"Debug：S2CMoveStorageItem() byResult="};
    return StorageResult(message, texts);
    K_GUARD_END(u"KPlayerBase::S2CMoveStorageItem")
}

int KPlayerBase::S2CDropStorageItem(CMessageReader& message) {
    // Code 12 has its own text here, 2219 instead of 50041, and it is not logged.
    K_GUARD_BEGIN
    static const SStorageResultTexts texts{
        u"destroy", {2219, 50045, 0, 0, 2220}, 0, u"Debug：S2CDropStorageItem() byRetval="};
    return StorageResult(message, texts);
    K_GUARD_END(u"KPlayerBase::S2CDropStorageItem")
}

int KPlayerBase::S2CCutStorageItem(CMessageReader& message) {
    // Code 16 is the one refusal with a text for the player.
    K_GUARD_BEGIN
    static const SStorageResultTexts texts{u"split", {0, 0, 0, 0, 2218}, 0, u"Debug：S2CCutStorageItem() byResult="};
    return StorageResult(message, texts);
    K_GUARD_END(u"KPlayerBase::S2CCutStorageItem")
}

int KPlayerBase::S2CSortStorageItem(CMessageReader& message) {
    // The server sends no item list for a sort, just the page and the page sums. The client runs
    // its own sort on that page and must arrive at the same sums, so SortAreaByPage has to order
    // items exactly as the server does.
    K_GUARD_BEGIN
    SStorageSortAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    switch (answer.byResult) {
        // Success alone goes on to the sorting below; the other results return from the switch.
        case 0: break;
        case 1:
            // Shown whatever the debug setting is.
            if (CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(u"DebugMessage：S2CSortStorageItem() Sorting ERROR");
            return 0;
        case 2: StorageString(2221); return 0;
        default: StorageDebugText(u"Debug：S2CSortStorageItem() byResult ERROR="); return -1;
    }
    CItemAreaMain* storage = GetStorageArea();
    // The page comes from the server and is checked before SortAreaByPage uses it. With 10 pages,
    // 9 is the last one accepted.
    if (answer.byPage >= storage->GetPageCount())
        return StorageDropped(u"KPlayerBase::S2CSortStorageItem page %d outside the %d pages", int32_t(answer.byPage),
                              storage->GetPageCount());
    if (storage->SortAreaByPage(answer.byPage) != 0) return -1;
    // The sums of the whole storage are compared, not just the sorted page, so an earlier
    // difference on another page shows up here too. The first mismatch ends the check, and the
    // sort already made stays.
    for (int32_t i = 0; i < SStorageTransaction::kPages; ++i) {
        const uint32_t mine = storage->GenerateCheckSum(i);
        if (mine != answer.unCheckSum[i]) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kStorageLogCategory,
                                                u"KPlayerBase::S2CSortStorageItem page %d sum: server %u, client %u\n", i,
                                                answer.unCheckSum[i], mine);
            StorageDebugText(u"Debug：S2CSortStorageItem() unCheckSum ERROR=");
            return -1;
        }
    }
    StorageDebugText(u"DebugMessage：Stor Sort CheckSum OK");
    RefreshStorageWindow();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSortStorageItem")
}

// ---------------------------------------------------------------- the transaction

int ReadStorageTransaction(CMessageReader& message, SStorageTransaction& t) {
    using H = SStorageTransactionHead;
    // Turns the message into one of three shapes chosen by the flags, tested in this order: a
    // refusal, a single entry, a list. It does not touch the storage. After a -1 the record may be
    // partly filled and must not be processed.
    H head;
    if (!head.Read(message)) return StorageDropped(u"KPlayerBase::S2CRecvItemCmd_Storage %d bytes: no head", int32_t(message.Size()));
    // Cleared once the head has been read, so entries of an earlier use cannot remain behind the
    // new ones.
    t = SStorageTransaction{};
    std::copy(std::begin(head.unCheckSum), std::end(head.unCheckSum), t.unCheckSum);
    t.byProcType = head.byProcType;
    t.byResult = 0;
    const uint8_t flags = head.byFlags;
    auto shortBody = [&] {
        return StorageDropped(u"KPlayerBase::S2CRecvItemCmd_Storage flags 0x%02x: the body is past the %d bytes received",
                              int32_t(flags), int32_t(message.Size()));
    };
    // Reads an item in one of two forms: the 4-byte id alone, or the full 16-byte head, which is
    // copied as raw bytes. With the id form, the rest of the head keeps its cleared value.
    auto readItem = [&](SItemTransCmd& c) {
        if (flags & H::kIdOnly) {
            SItemIDField id;
            if (!id.Read(message)) return false;
            c.sItem.SetItemID(id.dwItemID);
            return true;
        }
        SItemHeadField item;
        if (!item.Read(message)) return false;
        std::memcpy(c.sItem.m_abyHead, item.abyHead, sizeof(item.abyHead));
        return true;
    };
    SItemTransCmd& first = t.arrCmd[0];
    // Tested first, so on a refusal the single, slot and count flags have no effect. Reading one
    // is a success (0); ProcTransaction_Storage sees byResult and stops there.
    if (flags & H::kRefusal) {
        SStorageByteAnswer code;
        if (!code.Read(message)) return shortBody();
        t.byResult = code.byValue;
        // A refusal may name its item. Just in that case is there an entry, which lets the
        // response text mention the item.
        if (flags & H::kIdOnly) {
            SItemIDField id;
            if (!id.Read(message)) return shortBody();
            first.sItem.SetItemID(id.dwItemID);
            t.wCmdCount = 1;
        }
        first.nIndex = -1;
        first.nCount = 0;
        return 0;
    }
    if (flags & H::kSingle) {
        if (!readItem(first)) return shortBody();
        if (flags & H::kSlot) {
            // Taken as it stands: 0xFFFF is 65535 here, which the
            // simulation refuses.
            SItemSlotField slot;
            if (!slot.Read(message)) return shortBody();
            first.nIndex = slot.wSlot;
        }
        // With the unit flag the message holds no count bytes: the gain flag makes the count 1,
        // its absence makes it -1.
        if (flags & H::kUnitCount) {
            first.nCount = (flags & H::kUnitGain) ? 1 : -1;
        } else {
            SItemCountField count;
            if (!count.Read(message)) return shortBody();
            first.nCount = count.nCount;
        }
        t.wCmdCount = 1;
        return 0;
    }
    SStorageEntryCount n;
    if (!n.Read(message)) return shortBody();
    if (n.dwValue == 0) return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() nCmdSize");
    // Bounds the index into arrCmd, and has to precede the size product and the loop below.
    if (n.dwValue > uint32_t(SStorageTransaction::kMaxCommands))
        return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() nCmdSize %u above %d", n.dwValue,
                              SStorageTransaction::kMaxCommands);
    // The size of one entry follows from the flags: id and slot give 4 + 2 + 2 = 8 bytes, a full
    // head and slot give 16 + 2 + 2 = 20. Five of the latter need 100 bytes, which are checked
    // before the first entry is read.
    const size_t entryBytes = ((flags & H::kIdOnly) ? 4 : 16) + ((flags & H::kSlot) ? 2 : 0) + 2;
    if (!message.Has(entryBytes * n.dwValue))
        return StorageDropped(u"KPlayerBase::S2CRecvItemCmd_Storage %u entries of %d bytes past the %d received",
                              n.dwValue, int32_t(entryBytes), int32_t(message.Size()));
    for (uint32_t i = 0; i < n.dwValue; ++i) {
        SItemTransCmd& c = t.arrCmd[i];
        if (!readItem(c)) return shortBody();
        // One unknown item drops the whole message. Entries read before it are lost as well, since
        // nothing is applied until the list is complete.
        if (!StorageItemOf(c.sItem.GetItemID()))
            return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() GetItemID %u", c.sItem.GetItemID());
        if (flags & H::kSlot) {
            SItemSlotField slot;
            if (!slot.Read(message)) return shortBody();
            // In a list the "any slot" value becomes -1, which leaves the choice of the slot open.
            // Other values must stay below kMaxCommands.
            if (slot.wSlot == SItemSlotField::kAnySlot) {
                c.nIndex = -1;
            } else if (slot.wSlot >= SStorageTransaction::kMaxCommands) {
                return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() nIndex %d", int32_t(slot.wSlot));
            } else {
                c.nIndex = slot.wSlot;
            }
        }
        SItemCountField count;
        if (!count.Read(message)) return shortBody();
        if (count.nCount == 0) return StorageDropped(u"Debug：S2CRecvItemCmd_Storage() nCount");
        c.nCount = count.nCount;
    }
    // Set last, so a list that breaks off halfway never carries its count.
    t.wCmdCount = uint16_t(n.dwValue);
    return 0;
}

int KPlayerBase::S2CRecvItemCmd_Storage(CMessageReader& message) {
    // On the heap because the record has room for kMaxCommands entries. Reading and applying are
    // separate steps, so a message cut short cannot change half of the storage.
    K_GUARD_BEGIN
    auto transaction = std::make_unique<SStorageTransaction>();
    if (ReadStorageTransaction(message, *transaction) != 0) return -1;
    return ProcTransaction_Storage(*transaction);
    K_GUARD_END(u"KPlayerBase::S2CRecvItemCmd_Storage")
}

int KPlayerBase::ProcTransaction_Storage(SStorageTransaction& t) {
    // The order matters: texts that need the old state, the refusal test, emptying on a full load,
    // reserving extension data, simulating, setting, restoring, comparing sums, texts for the new
    // state. It returns 0 once the sums agree.
    K_GUARD_BEGIN
    CItemAreaMain* storage = GetStorageArea();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    const int32_t entries = std::min<int32_t>(t.wCmdCount, SStorageTransaction::kMaxCommands);
    // Reads a little-endian word at a byte offset of the 16-byte head. Offsets 8 and 12, used
    // below, are its third and fourth words.
    auto headWord = [&](int32_t i, int32_t at) { return LoadLe<uint32_t>(t.arrCmd[size_t(i)].sItem.m_abyHead + at); };
    int32_t scratch = -1;
    // Runs before any change and for refusals too, so the response can still look at the old
    // storage. The matching loop at the end is reached by accepted transactions alone.
    for (int32_t i = 0; i < entries; ++i) {
        const SItemTransCmd& c = t.arrCmd[size_t(i)];
        ShowItemResponseBefore(t.byProcType, t.byResult, c.sItem.GetItemID(), headWord(i, 8), headWord(i, 12),
                               c.nCount, 0, 0, c.nIndex, scratch, 0);
    }
    // A refusal changes nothing, a whole-storage load included.
    if (t.byResult != 0) return -1;
    // A full load lists the complete contents, so old items must go first or they would stay
    // beside the new ones.
    if (t.byProcType == SStorageTransaction::kLoadAll) storage->EraseAll();
    SBackpackTransaction shared;
    StorageAsItemTransaction(t, shared);
    // Reserve must come before the items move and restore after they have been set; between the
    // two calls the extension data of moved items is kept by the item manager.
    if (items) items->ReserveSotrageExtData(&shared);
    // Copies the used entries alone: for 3 commands the list has 3 elements, not the whole array.
    std::vector<SItemTransCmd> list(t.arrCmd.begin(), t.arrCmd.begin() + entries);
    // The same list goes through twice. The simulation has to accept it as a whole before the
    // second pass writes it, so a list that does not fit is not applied in part.
    if (storage->SimSetAllItem_FULL(list, ESST_SIM) != 0) return StorageDropped(u"Debug: Storage ESST_SIM ERROR");
    if (storage->SimSetAllItem_FULL(list, ESST_SET) != 0) return StorageDropped(u"Debug: Storage ESST_SET ERROR");
    if (items) items->RestoreSotrageExtData(&shared);
    // A differing sum does not undo the entries just set. It ends the method with -1, before the
    // final responses and the window refresh.
    for (int32_t i = 0; i < SStorageTransaction::kPages; ++i) {
        const uint32_t mine = storage->GenerateCheckSum(i);
        if (mine != t.unCheckSum[i]) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kStorageLogCategory,
                                                u"KPlayerBase::ProcTransaction_Storage page %d sum: server %u, client %u\n",
                                                i, t.unCheckSum[i], mine);
            StorageDebugText(u"Debug: Storage unCheckSum[%d] ERROR, Srv=%u, Cli=%u", i, t.unCheckSum[i], mine);
            return -1;
        }
    }
    StorageDebugText(u"Debug: Storage All CheckSum OK");
    for (int32_t i = 0; i < entries; ++i) {
        const SItemTransCmd& c = t.arrCmd[size_t(i)];
        ShowItemResponseAfter(t.byProcType, t.byResult, c.sItem.GetItemID(), headWord(i, 8), headWord(i, 12), c.nCount,
                              0, 0, c.nIndex, scratch, 0);
    }
    RefreshStorageWindow();
    // The extension is requested for a single gained item whose slot is known. An index of -1 (any
    // slot) is left out, because no page can be derived from it.
    if (t.byProcType == SStorageTransaction::kGainWithExtension && entries > 0 && t.arrCmd[0].nCount == 1 &&
        t.arrCmd[0].nIndex >= 0 && t.arrCmd[0].nIndex < storage->GetTotalSize()) {
        const uint64_t id = GetObjectID();
        // The request takes the page instead of the slot, and the 64-bit object id as two halves,
        // the low one first: 0x0000000500000007 goes out as 7 and 5.
        CItemManager::C2SGetItemExtension(CItemManager::EIRA_Storage,
                                          uint8_t(storage->TransGlobalIndex2Page(t.arrCmd[0].nIndex)),
                                          int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)), 0);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::ProcTransaction_Storage")
}
