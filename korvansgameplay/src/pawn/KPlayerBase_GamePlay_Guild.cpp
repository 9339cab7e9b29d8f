// KPlayerBase: the player's guild records: the guild name, flag, level and
// UID of a player's guild data (26/14), the cape's guild badge, and the
// hooks through which the guild manager reaches the players
// (base/GuildPlayerHooks.h): the invitation box, the badge on a player's
// cape, the main player's name and flags.
#include <algorithm>

#include "core/KException.h"
#include <cstring>

#include "actors/KCloakMeshActor.h"
#include "base/GuildPlayerHooks.h"
#include "base/MiniGameHooks.h"
#include "base/MainPlayerHooks.h"
#include "base/SocialWindowHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KGuildPage.h"
#include "guild/PlayerGuildState.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/PlayerItemState.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "resources/KTexture.h"
#include "ui/KOrvansWindowManager.h"

using GuildWire::SGuildPayload;

namespace {

// The system function flag that makes an item a guild cape here; whatever lies in doll slot 12
// without it is never attached, detached or linked to a cape record.
constexpr uint32_t kGuildCapeFlag = 0x400000;
constexpr int32_t kCapeSlot = 12;
constexpr int32_t kInviteCommand = 3;
constexpr uint32_t kYesNoBox = 24;

// Id 0 stands for the main player, who may not exist yet, so callers must test for null in that
// case too. Other ids are split into low and high halves for the bridge's lookup.
KPlayerBase* PlayerById(uint64_t id) {
    if (id == 0) return KPlayerBase::s_pMainPlayer;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return nullptr;
    return GameClientBridge::AsPlayer(actor);
}

// Returns 0 when the box was opened, 1 for a blacklisted inviter and 2 when the invitation can't
// be shown now. The 76 bytes are an 8-byte id, then two names of 17 two-byte units: 8 + 34 = 42
// starts the guild name and 42 + 34 = 76 ends it.
int32_t Invite(const uint8_t* payload, size_t size) {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (!main || !guild || size < 76) return 2;
    const SGuildPayload p{payload, size};
    if (!main->CheckIsLegalCommand(kInviteCommand)) return 2;
    const KBasicString inviter = p.Text(8, 17), guildName = p.Text(42, 17);
    // Tested before the busy checks, so a blacklisted inviter yields 1 even while the player is
    // dead or in a mini-game. A state that forbids the command has already returned 2.
    if (SMainPlayerHooks::IsBlackListedName(inviter)) return 1;
    // Busy (a mini-game, or dead) or another invitation waiting: no answer
    // now. Other confirmation boxes do not hold an invitation back, and the
    // invitation box marks only its own flag.
    if (SMiniGameHooks::PlayingMiniGame() || main->IsDead() || guild->m_bInviteBoxOpen) return 2;
    // Holds back further invitations until GuildInviteAnswer clears it. Any new way of closing the
    // box must clear it as well, or Invite keeps returning 2.
    guild->m_bInviteBoxOpen = 1;
    // The payload goes along with the box because the answer needs it again: the id at offset 0
    // for the reply and the inviter's name at offset 8 for the refusal message.
    KOrvansWindowManager::MessageBox(3008, inviter, guildName, 0, kYesNoBox, main, &KPlayerBase::MessageDlgCallBack, 1,
                                     1, 1, 0, CGuildManager::kInviteBoxCode, 0, payload, 76, 0.0f, 0, 0, 0);
    return 0;
}

// Both out parameters are written only when the result is true; the caller must not read them
// after false.
bool PlayerGuildData(const uint8_t* payload, size_t size, bool& isMain, bool& inGuild) {
    const SGuildPayload p{payload, size};
    KPlayerBase* player = PlayerById(p.U64(GuildWire::kPgdPlayer));
    // PlayerById turns id 0 into the main player, so the id is tested again here: a record without
    // a player id must not overwrite the main player's guild.
    if (!player || p.U64(GuildWire::kPgdPlayer) == 0) return false;
    player->S2CUpdateGuildName(payload, size);
    isMain = player == KPlayerBase::s_pMainPlayer;
    // Read after the update above, so it tells the membership that this record has just set and
    // not the one before it.
    inGuild = player->GuildState().m_bInGuild != 0;
    return true;
}

// Here id 0 does reach the main player, unlike in PlayerGuildData. The player keeps the icon
// pointer itself, so the record stays the property of its owner.
bool SetCapeIcon(uint64_t playerId, const SGuildIcon* icon) {
    KPlayerBase* player = PlayerById(playerId);
    if (!player) return false;
    player->SetGuildCapeIcon(icon);
    return true;
}

// Reading the flag consumes it: the first call after it was set returns true, the next one false.
// Call it only where the pending upload is really going to be handled.
bool TakeUploadPending() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main || !main->GuildState().m_bUploadGuildIconPending) return false;
    main->GuildState().m_bUploadGuildIconPending = 0;
    return true;
}

// One-shot in the same way as TakeUploadPending: a true result clears the request, so the bulletin
// is asked for once per setting of the flag.
bool TakeShowBulletin() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main || !main->GuildState().m_bShowBulletinWithGuildInfo) return false;
    main->GuildState().m_bShowBulletinWithGuildInfo = 0;
    return true;
}

KBasicString MainPlayerName() { return KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->m_strName : KBasicString(); }

// Resets just the membership flag and the guild id. The name, level and badge version stay as they
// are until S2CUpdateGuildName handles a record with another state.
void ClearMainPlayerGuild() {
    if (KPlayerBase* main = KPlayerBase::s_pMainPlayer) {
        main->GuildState().m_bInGuild = 0;
        main->m_qwGuildID = 0;
    }
}

void OkBox(uint32_t stringId) {
    // A plain notice (type 2: its one OK button, no callback), placed as the
    // other plain notices are.
    KOrvansWindowManager::MessageBox(stringId, nullptr, nullptr, 0, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                     0.0f, 0, 0, 0);
}

// The initializer runs for its side effect, filling the hook table during static initialization;
// the constant itself is never read. A new hook has to be assigned here, or its pointer keeps
// whatever value it was declared with.
[[maybe_unused]] const bool s_bHooks = [] {
    SGuildPlayerHooks::s_pfnInvite = &Invite;
    SGuildPlayerHooks::s_pfnPlayerGuildData = &PlayerGuildData;
    SGuildPlayerHooks::s_pfnSetCapeIcon = &SetCapeIcon;
    SGuildPlayerHooks::s_pfnTakeUploadPending = &TakeUploadPending;
    SGuildPlayerHooks::s_pfnTakeShowBulletin = &TakeShowBulletin;
    SGuildPlayerHooks::s_pfnMainPlayerName = &MainPlayerName;
    SGuildPlayerHooks::s_pfnClearMainPlayerGuild = &ClearMainPlayerGuild;
    SGuildPlayerHooks::s_pfnOkBox = &OkBox;
    return true;
}();

}  // namespace

// The flag is released before the payload is checked, so even an answer with a bad payload lets
// the next invitation through.
void CGuildManager::GuildInviteAnswer(bool confirmed, const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    m_bInviteBoxOpen = 0;
    // A null payload or a size of zero or less becomes length 0. That keeps a negative size from
    // turning into a huge size_t, and the check below then rejects it.
    const SGuildPayload p{payload, payload && size > 0 ? size_t(size) : 0};
    if (!p.Has(0, 76)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildManager::GuildInviteAnswer() the box holds %d bytes\n", size);
        return;
    }
    if (confirmed) {
        // The second argument carries the answer: 0 joins, 1 refuses. Both answers send the id
        // from the start of the payload.
        C2SJoinGuild(p.U64(0), 0);
        return;
    }
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(50823, p.Text(8, 17));
    C2SJoinGuild(p.U64(0), 1);
    K_GUARD_END(u"CGuildManager::GuildInviteAnswer")
}

// Shows the badge's texture on the worn cloak (null takes it off) and
// makes its version the player's badge version.
void KPlayerBase::SetGuildCapeIcon(const SGuildIcon* icon) {
    K_GUARD_BEGIN
    m_pGuildIconRecord = icon;
    // Version 0 means no badge. It is stored, like the record, even if no cloak is worn at the
    // moment.
    GuildState().m_wGuildCapeID = icon ? icon->wVersion : 0;
    // The cast gives null both for an empty attachment slot and for an attachment of another type,
    // so the material is only touched on a live cloak.
    if (auto* cloak = dynamic_cast<KCloakMeshActor*>(m_apAttachment[3]); cloak && !cloak->IsDestroyed())
        cloak->SetReplaceMaterial(icon ? icon->pTexture : nullptr);
    K_GUARD_END(u"KPlayerBase::SetGuildCapeIcon")
}

// Head info: the extra gauge of the name plate and state window (least forms).
// The cached badge texture of the player's guild (the head info's
// emblem); null while none has come.
KTexture* KPlayerBase::GetGuildCapeIcon() const {
    K_GUARD_BEGIN
    // The record is the guild manager's: once its cache was cleared (a new
    // start, the manager made again at logout) the pointer names nothing.
    if (!m_pGuildIconRecord || !CGuildManager::Exists()) return nullptr;
    // The manager is asked about the pointer, together with the current guild id, before anything
    // is read through it. Moving the texture access ahead of this test could read a record that is
    // already gone.
    if (!CGuildManager::Instance()->HoldsGuildIcon(m_pGuildIconRecord, m_qwGuildID)) return nullptr;
    return m_pGuildIconRecord->pTexture;
    K_GUARD_END(u"KPlayerBase::GetGuildCapeIcon")
}

void KPlayerBase::SetGuildName(const KBasicString& name) { K_GUARD_BEGIN GuildState().m_strGuildName = name;  K_GUARD_END(u"KPlayerBase::SetGuildName") }

// Takes over one player's guild record, then brings everything that depends on it in line: the
// guild page, the manager's guild info, the cape model and the worn items. The guild fields must
// be written first, since the cape step compares against the new m_qwGuildID.
int KPlayerBase::S2CUpdateGuildName(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const SGuildPayload p{payload, size};
    // A record that ends before the name field is refused before any field is written, so the
    // player keeps the earlier guild data.
    if (!p.Has(0, GuildWire::kPgdName)) return -1;
    const bool main = this == s_pMainPlayer;
    // Any state other than kInGuildState is handled as having no guild and clears the fields, the
    // guild skills included.
    if (p.U8(GuildWire::kPgdState) == GuildWire::kInGuildState) {
        GuildState().m_bInGuild = 1;
        SetGuildName(p.Text(GuildWire::kPgdName, GuildWire::kNameUnits));
        GuildState().m_nGuildLevel = p.U8(GuildWire::kPgdLevel);
        m_qwGuildID = p.U64(GuildWire::kPgdGuild);
        if (main)
            if (KGuildPage* page = SSocialWindowHooks::GuildPage()) page->UpdateGuildName(GuildState().m_strGuildName);
        if (main && CGuildManager::Exists() && CGuildManager::Instance()->m_pGuildInfo)
            CGuildManager::Instance()->m_pGuildInfo->m_strGuildName = GuildState().m_strGuildName;
    } else {
        GuildState().m_bInGuild = 0;
        GuildState().m_strGuildName.Empty();
        GuildState().m_nGuildLevel = 0;
        m_qwGuildID = 0;
        GuildState().m_wGuildCapeID = 0;
        ClearGuildSkill();
    }
    // The guild cape's model: shown while the wearer belongs to the cape's guild.
    CCompItemData* cape = nullptr;
    // In this code a doll slot counts as filled only if GetDollEquip returns 100 and the item
    // pointer is set; both are tested before the item is used.
    if (GetDollEquip(kCapeSlot, cape) == 100 && cape && CItemManager::Exists() &&
        CItemManager::Instance()->CheckSystemFunctionFlag(cape->GetItemID(), kGuildCapeFlag)) {
        if (main) {
            // The main player's cape is judged by its own record. With record guild 7 and player
            // guild 7 the model goes on; after leaving, the player's id is 0, so message 19058
            // appears and the model comes off. A cape without a record is left as it is.
            if (const SGuildCapeData* record = GetGuildCapeData(cape->nSpecialListIdx)) {
                if (record->qwGuildID == m_qwGuildID) {
                    AttachEquip(cape->GetItemID(), kCapeSlot);
                } else {
                    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(19058);
                    DeteachEquip(cape->GetItemID(), kCapeSlot);
                }
            }
        } else if (m_qwGuildID != 0 && p.U8(GuildWire::kPgdCapeOff) == 0) {
            // For other players no cape record is consulted: being in a guild and a zero cape-off
            // byte in this message are enough.
            AttachEquip(cape->GetItemID(), kCapeSlot);
        } else {
            DeteachEquip(cape->GetItemID(), kCapeSlot);
        }
    }
    // The main player's worn items that a guild change may disable: the
    // first of slots 0-16 with use flag 0x400, 0x800 or 0x1000 asks again.
    if (main && CItemManager::Exists()) {
        // The request names the player and not the slot, so one matching item is enough and the
        // loop stops at the first. Empty slots are skipped.
        for (int32_t slot = 0; slot < 17; ++slot) {
            CCompItemData* item = nullptr;
            if (GetDollEquip(slot, item) != 100 || !item) continue;
            const uint32_t id = item->GetItemID();
            if (CItemManager::Instance()->CheckItemUseFlag(id, 0x400) || CItemManager::Instance()->CheckItemUseFlag(id, 0x800) ||
                CItemManager::Instance()->CheckItemUseFlag(id, 0x1000)) {
                C2SEquipDisabledReq(uint32_t(m_qwObjectId), uint32_t(m_qwObjectId >> 32));
                break;
            }
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateGuildName")
}

// ---- cape and forge-name records ----

namespace {

void GuildRecordDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void RefreshBackpack(KPlayerBase* player) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(player);
}

// The worn equipment slot of forge-name places 3-8.
constexpr int32_t kForgeWornSlots[6] = {6, 4, 7, 8, 9, 10};

// The forge-name list of a place: 0 the player's own, 1 the main player's
// storage list, 2 the guild storage list; null for another place or while
// its owner does not exist.
CHoledRecordList<SForgeNameData>* ForgeNameList(KPlayerBase& player, int32_t place) {
    // Place 1 leads to the main player's list whichever player is passed in, and place 2 to the
    // guild manager's. Callers must handle null for both.
    switch (place) {
    case 0: return &player.ItemState().m_vecForgeNameData;
    case 1:
        return KPlayerBase::s_pMainPlayer ? &KPlayerBase::s_pMainPlayer->ItemState().m_vecStorageForgeNameData
                                          : nullptr;
    case 2: return CGuildManager::Exists() ? &CGuildManager::Instance()->m_vecGuildStorageForgeNameData : nullptr;
    default: return nullptr;
    }
}

}  // namespace

// The forge-name record at an index of a place's list (0 the player's
// own, 1 the main player's storage list, 2 the guild storage list), or
// null (another place, past the list, a hole).
const SForgeNameData* KPlayerBase::GetForgeNameData(int32_t place, uint32_t index) const {
    K_GUARD_BEGIN
    const CHoledRecordList<SForgeNameData>* list = ForgeNameList(const_cast<KPlayerBase&>(*this), place);
    // The const_cast above only lets the shared lookup be reused; the record is handed out as
    // const, so callers can't change it through this method.
    return list ? HoledRecordAt(*list, index) : nullptr;
    K_GUARD_END(u"KPlayerBase::GetForgeNameData")
}

// The guild-cape record of an item's nSpecialListIdx (GuildState().m_vecGuildCape), or null.
const SGuildCapeData* KPlayerBase::GetGuildCapeData(int32_t index) const {
    K_GUARD_BEGIN
    return HoledRecordAt(GuildState().m_vecGuildCape, index);
    K_GUARD_END(u"KPlayerBase::GetGuildCapeData")
}

// Accepts place 0, the main item area, and place 2, the storage area. Every refusal comes before
// the list is touched, so -1 means nothing was added or linked.
int KPlayerBase::AddGuildCapeData(int32_t place, int32_t slot, uint32_t uidLow, uint32_t uidHigh) {
    K_GUARD_BEGIN
    CItemAreaMain* area = place == 0 ? GetItemAreaMain() : place == 2 ? ItemState().m_pStorageArea.get() : nullptr;
    CCompItemData* item = nullptr;
    if (!area || area->GetItemByIdx(slot, item) != 0 || !item || item->GetItemID() == 0) return -1;
    auto record = std::make_unique<SGuildCapeData>();
    record->byPlace = uint8_t(place);
    record->wSlot = uint16_t(slot);
    // Joins the two halves into one id: low 5 and high 1 give 0x100000005. The casts come first
    // because a 32-bit value can't be shifted by 32.
    record->qwGuildID = uint64_t(uidLow) | uint64_t(uidHigh) << 32;
    GuildState().m_vecGuildCape.push_back(std::move(record));
    // The item refers to its record by position, holes included. If the list held three entries,
    // the new record is at index 3 and the item stores 3.
    item->nSpecialListIdx = int32_t(GuildState().m_vecGuildCape.size() - 1);
    return 0;
    K_GUARD_END(u"KPlayerBase::AddGuildCapeData")
}

int KPlayerBase::DelGuildCapeData(int32_t index) {
    K_GUARD_BEGIN
    if (!GetGuildCapeData(index)) return -1;
    // The entry is emptied but not erased. Erasing would move the later records down and make the
    // indexes stored in other items point at the wrong ones. Deleting the same index again returns
    // -1.
    GuildState().m_vecGuildCape[size_t(index)].reset();
    return 0;
    K_GUARD_END(u"KPlayerBase::DelGuildCapeData")
}

// Appends a record for the item at the slot of the place's area and
// links the item to it: 0, or -1 (another place, no area, an empty
// slot, a length outside 1-16).
int KPlayerBase::AddForgeNameData(int32_t place, int32_t slot, const char16_t* name, int32_t length) {
    K_GUARD_BEGIN
    CItemAreaMain* area = nullptr;
    switch (place) {
    case 0: area = GetItemAreaMain(); break;
    case 1: area = ItemState().m_pStorageArea.get(); break;
    case 2: area = CGuildManager::Exists() ? CGuildManager::Instance()->m_pGuildStorageArea : nullptr; break;
    default: return -1;
    }
    CHoledRecordList<SForgeNameData>* list = ForgeNameList(*this, place);
    CCompItemData* item = nullptr;
    // The upper limit keeps the later copy to 16 units, the longest name a record takes. A zero
    // length is refused here too, though the replace-all messages do accept one.
    if (!list || !area || !name || length < 1 || length > 16) return -1;
    if (area->GetItemByIdx(slot, item) != 0 || !item || item->GetItemID() == 0) return -1;
    auto record = std::make_unique<SForgeNameData>();
    record->byPlace = uint8_t(place);
    record->byLength = uint8_t(length);
    record->wSlot = uint16_t(slot);
    // The length counts 16-bit units, hence the factor 2: a name of 3 units copies 6 bytes. No
    // terminator is added, so readers should go by byLength.
    std::memcpy(record->m_szName, name, size_t(length) * 2);
    list->push_back(std::move(record));
    item->nForgeNameIdx = int32_t(list->size() - 1);
    return 0;
    K_GUARD_END(u"KPlayerBase::AddForgeNameData")
}

// Leaves a hole so that the other items' nForgeNameIdx values remain valid. Unlike
// DelGuildCapeData, an index that is already a hole still returns 0.
int KPlayerBase::DelForgeNameData(int32_t place, int32_t index) {
    K_GUARD_BEGIN
    CHoledRecordList<SForgeNameData>* list = ForgeNameList(*this, place);
    if (!list || index < 0 || size_t(index) >= list->size()) return -1;
    (*list)[size_t(index)].reset();
    return 0;
    K_GUARD_END(u"KPlayerBase::DelForgeNameData")
}

// Layout: type at 8, place at 9, a 16-bit value at 10, and the guild id in two halves at 12 and
// 16, which gives the required 20 bytes. Deletions must be that long as well.
int KPlayerBase::S2CUpdateGuildCapeData(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (!p.Has(0, 20)) {
        GuildRecordDebugLine(u"Debug: S2CUpdateGuildCapeData() a short message");
        return -1;
    }
    const uint8_t type = p.U8(8);
    if (type == 0) {
        if (AddGuildCapeData(p.U8(9), p.U16(10), p.U32(12), p.U32(16)) < 0) {
            GuildRecordDebugLine(u"Debug: S2CUpdateGuildCapeData() AddGuildCapeData error");
            return -1;
        }
    } else if (type == 1) {
        // For a deletion the value at offset 10 is the index in the record list, not an item slot
        // as it is for an addition.
        if (DelGuildCapeData(p.U16(10)) < 0) {
            GuildRecordDebugLine(u"Debug: S2CUpdateGuildCapeData() DelGuildCapeData error");
            return -1;
        }
    } else {
        GuildRecordDebugLine(u"Debug: S2CUpdateGuildCapeData() Unknown byUpdateType");
        return -1;
    }
    RefreshBackpack(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateGuildCapeData")
}

int KPlayerBase::S2CUpdateAllGuildCapeData(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t count = p.U8(8);
    // Entries start at offset 12 and take 12 bytes each, so two of them need a 36-byte message.
    // The check stands before the clear: a message cut short leaves the old list intact.
    if (!p.Has(12, 12 * size_t(count))) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"S2CUpdateAllGuildCapeData() %d records past the message (%d bytes)\n",
                                            int32_t(count), int32_t(p.size));
        return -1;
    }
    GuildState().m_vecGuildCape.clear();
    for (size_t k = 0; k < count; ++k) {
        const size_t at = 12 + 12 * k;
        auto record = std::make_unique<SGuildCapeData>();
        record->byPlace = p.U8(at);
        record->wSlot = p.U16(at + 2);
        record->qwGuildID = p.U64(at + 4);
        // Taken before the push, so it equals the position the record is about to get.
        const int32_t index = int32_t(GuildState().m_vecGuildCape.size());
        CCompItemData* item = nullptr;
        // Place 0 finds the item by its slot in the main item area; place 1 is the worn cape, for
        // which the record's slot is not consulted. Records whose item isn't found are still
        // appended, so that the ones after them keep their positions.
        if (record->byPlace == 0) {
            if (GetItemAreaMain() && GetItemAreaMain()->GetItemByIdx(record->wSlot, item) == 0 && item && item->GetItemID())
                item->nSpecialListIdx = index;
        } else if (record->byPlace == 1) {
            if (GetDollEquip(kCapeSlot, item) == 100 && item && CItemManager::Exists() &&
                CItemManager::Instance()->CheckSystemFunctionFlag(item->GetItemID(), kGuildCapeFlag))
                item->nSpecialListIdx = index;
        }
        GuildState().m_vecGuildCape.push_back(std::move(record));
    }
    RefreshBackpack(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllGuildCapeData")
}

// Layout: type at 8, place at 9, slot or list index at 10, length at 12 and the name from 16 on.
// Additions check the name's extent separately, so a deletion needs only 12 bytes.
int KPlayerBase::S2CUpdateForgeNameData(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    // A message cut before its slot would act on record 0 of place 0.
    if (!p.Has(0, 12)) {
        GuildRecordDebugLine(u"Debug: S2CUpdateForgeNameData() a short message");
        return -1;
    }
    const uint8_t type = p.U8(8), length = p.U8(12);
    if (type == 0) {
        char16_t name[16] = {};
        // Guards the 16-unit buffer and the reads from the message. A length over 16 is refused
        // here, not cut. Length 0 passes this test but is turned down by AddForgeNameData, so it
        // ends in -1 too.
        if (length > 16 || !p.Has(16, 2 * size_t(length))) {
            GuildRecordDebugLine(u"Debug: S2CUpdateForgeNameData() AddForgeNameData error");
            return -1;
        }
        for (size_t i = 0; i < length; ++i) name[i] = char16_t(p.U16(16 + 2 * i));
        if (AddForgeNameData(p.U8(9), p.U16(10), name, length) < 0) {
            GuildRecordDebugLine(u"Debug: S2CUpdateForgeNameData() AddForgeNameData error");
            return -1;
        }
    } else if (type == 1) {
        if (DelForgeNameData(p.U8(9), p.U16(10)) < 0) {
            GuildRecordDebugLine(u"Debug: S2CUpdateForgeNameData() DelForgeNameData error");
            return -1;
        }
    } else {
        GuildRecordDebugLine(u"Debug: S2CUpdateForgeNameData() Unknown byUpdateType");
        return -1;
    }
    RefreshBackpack(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateForgeNameData")
}

namespace {

// The replace-all forms: every entry becomes a record (a length over 16 is
// cut to 16, so the record keeps its place and the indexes match); 'link'
// links one to its item.
template <class Link>
int ReplaceForgeNames(KPlayerBase* player, CHoledRecordList<SForgeNameData>* list, CMessageReader& message,
                      const char16_t* what, Link link) {
    // An entry is 38 bytes: place, length, a 16-bit slot, then 34 bytes of name. Entry 0 starts at
    // 12 and entry 1 at 50. A null list or a message too short for its count returns -1 with the
    // old list untouched.
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t count = p.U8(8);
    if (!list) return -1;
    if (!p.Has(12, 38 * size_t(count))) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s() %d records past the message (%d bytes)\n",
                                            what, int32_t(count), int32_t(p.size));
        return -1;
    }
    list->clear();
    for (size_t k = 0; k < count; ++k) {
        const size_t at = 12 + 38 * k;
        auto record = std::make_unique<SForgeNameData>();
        record->byPlace = p.U8(at);
        // The cut must come before the copy loop, which uses this value as its bound: a length
        // byte of 20 copies 16 units and the next entry still starts 38 bytes further on.
        record->byLength = std::min<uint8_t>(p.U8(at + 1), 16);
        record->wSlot = p.U16(at + 2);
        for (size_t i = 0; i < record->byLength; ++i) record->m_szName[i] = char16_t(p.U16(at + 4 + 2 * i));
        // Called before the push, so the list's size is the index this record will have. The
        // callback decides which item, if any, gets that index.
        link(*record, int32_t(list->size()));
        list->push_back(std::move(record));
    }
    RefreshBackpack(player);
    return 0;
}

// A missing area, an empty slot or an item with id 0 is passed over silently; the record then
// stays in the list without an item pointing to it.
void LinkAreaItem(CItemAreaMain* area, int32_t slot, int32_t index) {
    CCompItemData* item = nullptr;
    if (area && area->GetItemByIdx(slot, item) == 0 && item && item->GetItemID()) item->nForgeNameIdx = index;
}

}  // namespace

int KPlayerBase::S2CUpdateAllForgeNameData(CMessageReader& message) {
    K_GUARD_BEGIN
    return ReplaceForgeNames(this, &ItemState().m_vecForgeNameData, message, u"S2CUpdateAllForgeNameData",
                             [this](const SForgeNameData& r, int32_t index) {
                                 // Place 0 goes by the record's slot, while places 3 to 8 pick a
                                 // worn item through kForgeWornSlots: place 3 is entry 0, doll
                                 // slot 6, and place 5 is entry 2, doll slot 7.
                                 if (r.byPlace == 0) {
                                     LinkAreaItem(GetItemAreaMain(), r.wSlot, index);
                                 } else if (r.byPlace >= 3 && r.byPlace <= 8) {
                                     CCompItemData* item = nullptr;
                                     const SEQUIPMENTATTR* equip = nullptr;
                                     // A worn item is linked only if the item table knows it as
                                     // equipment of rank 2 or higher. The range test above keeps
                                     // the table index between 0 and 5.
                                     if (GetDollEquip(kForgeWornSlots[r.byPlace - 3], item) == 100 && item &&
                                         CItemManager::Exists() &&
                                         CItemManager::Instance()->GetEquipmentData(item->GetItemID(), equip) == 0 &&
                                         equip && equip->byEquipRank >= 2)
                                         item->nForgeNameIdx = index;
                                 }
                             });
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllForgeNameData")
}

int KPlayerBase::S2CUpdateAllStorageForgeNameData(CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* main = s_pMainPlayer ? s_pMainPlayer : this;
    // While no main player exists, this player's own storage list is filled instead, so the list
    // pointer is never null here.
    return ReplaceForgeNames(this, &main->ItemState().m_vecStorageForgeNameData, message,
                             u"S2CUpdateAllStorageForgeNameData",
                             [this](const SForgeNameData& r, int32_t index) {
                                 if (r.byPlace == 1) LinkAreaItem(ItemState().m_pStorageArea.get(), r.wSlot, index);
                             });
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllStorageForgeNameData")
}

int KPlayerBase::S2CUpdateAllGuildStorageForgeNameData(CMessageReader& message) {
    K_GUARD_BEGIN
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    // Without a guild manager the null list makes ReplaceForgeNames return -1 before it parses any
    // entry, so the callback never runs with a null manager.
    return ReplaceForgeNames(this, guild ? &guild->m_vecGuildStorageForgeNameData : nullptr, message,
                             u"S2CUpdateAllGuildStorageForgeNameData", [guild](const SForgeNameData& r, int32_t index) {
                                 if (r.byPlace == 2 && guild) LinkAreaItem(guild->m_pGuildStorageArea, r.wSlot, index);
                             });
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllGuildStorageForgeNameData")
}
