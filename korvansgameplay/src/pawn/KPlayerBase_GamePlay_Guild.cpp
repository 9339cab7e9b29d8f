// KPlayerBase: the player's guild records: the guild name, flag, level and
// UID of a player's guild data (26/14), the cape's guild badge, and the
// hooks through which the guild manager reaches the players
// (base/GuildPlayerHooks.h): the invitation box, the badge on a player's
// cape, the main player's name and flags.
#include <cstring>

#include "actors/KCloakMeshActor.h"
#include "base/GuildPlayerHooks.h"
#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "resources/KTexture.h"
#include "ui/KOrvansWindowManager.h"

using GuildWire::SGuildPayload;

namespace {

constexpr uint32_t kGuildCapeFlag = 0x400000;
constexpr int32_t kCapeSlot = 12;
constexpr int32_t kInviteCommand = 3;
constexpr uint32_t kYesNoBox = 24;

KPlayerBase* PlayerById(uint64_t id) {
    if (id == 0) return KPlayerBase::s_pMainPlayer;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return nullptr;
    return GameClientBridge::AsPlayer(actor);
}

int32_t Invite(const uint8_t* payload, size_t size) {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (!main || !guild || size < 76) return 2;
    const SGuildPayload p{payload, size};
    if (!main->CheckIsLegalCommand(kInviteCommand)) return 2;
    const KBasicString inviter = p.Text(8, 17), guildName = p.Text(42, 17);
    if (SMainPlayerHooks::IsBlackListedName(inviter)) return 1;
    if (guild->m_bInviteBoxOpen || main->m_bMessageBoxPending) return 2;
    guild->m_bInviteBoxOpen = 1;
    main->m_bMessageBoxPending = 1;
    KOrvansWindowManager::MessageBox(3008, inviter, guildName, 0, kYesNoBox, main, &KPlayerBase::MessageDlgCallBack, 1,
                                     1, 1, 0, CGuildManager::kInviteBoxCode, 0, payload, 76, 0.0f, 0, 0, 0);
    return 0;
}

bool PlayerGuildData(const uint8_t* payload, size_t size, bool& isMain, bool& inGuild) {
    const SGuildPayload p{payload, size};
    KPlayerBase* player = PlayerById(p.U64(GuildWire::kPgdPlayer));
    if (!player || p.U64(GuildWire::kPgdPlayer) == 0) return false;
    player->S2CUpdateGuildName(payload, size);
    isMain = player == KPlayerBase::s_pMainPlayer;
    inGuild = player->m_bInGuild != 0;
    return true;
}

bool SetCapeIcon(uint64_t playerId, const SGuildIcon* icon) {
    KPlayerBase* player = PlayerById(playerId);
    if (!player) return false;
    player->SetGuildCapeIcon(icon);
    return true;
}

bool TakeUploadPending() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main || !main->m_bUploadGuildIconPending) return false;
    main->m_bUploadGuildIconPending = 0;
    return true;
}

bool TakeShowBulletin() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main || !main->m_bShowBulletinWithGuildInfo) return false;
    main->m_bShowBulletinWithGuildInfo = 0;
    return true;
}

KBasicString MainPlayerName() { return KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->m_strName : KBasicString(); }

void ClearMainPlayerGuild() {
    if (KPlayerBase* main = KPlayerBase::s_pMainPlayer) {
        main->m_bInGuild = 0;
        main->m_qwGuildID = 0;
    }
}

void OkBox(uint32_t stringId) {
    KOrvansWindowManager::MessageBox(stringId, nullptr, nullptr, 0, 1, nullptr, nullptr, 1, 1, 1, 0, 0, 0, nullptr, 0,
                                     0.0f, 0, 0, 0);
}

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

void CGuildManager::GuildInviteAnswer(bool confirmed, const uint8_t* payload, int32_t size) {
    m_bInviteBoxOpen = 0;
    const SGuildPayload p{payload, payload && size > 0 ? size_t(size) : 0};
    if (!p.Has(0, 76)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildManager::GuildInviteAnswer() the box holds %d bytes\n", size);
        return;
    }
    if (confirmed) {
        C2SJoinGuild(p.U64(0), 0);
        return;
    }
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(50823, p.Text(8, 17));
    C2SJoinGuild(p.U64(0), 1);
}

void KPlayerBase::SetGuildCapeIcon(const SGuildIcon* icon) {
    m_pGuildIconRecord = icon;
    m_wGuildCapeID = icon ? icon->wVersion : 0;
    if (auto* cloak = dynamic_cast<KCloakMeshActor*>(m_apAttachment[3]); cloak && !cloak->IsDestroyed())
        cloak->SetReplaceMaterial(icon ? icon->pTexture : nullptr);
}

int KPlayerBase::S2CUpdateGuildName(const uint8_t* payload, size_t size) {
    const SGuildPayload p{payload, size};
    if (!p.Has(0, GuildWire::kPgdName)) return -1;
    const bool main = this == s_pMainPlayer;
    if (p.U8(GuildWire::kPgdState) == GuildWire::kInGuildState) {
        m_bInGuild = 1;
        SetGuildName(p.Text(GuildWire::kPgdName, GuildWire::kNameUnits));
        m_nGuildLevel = p.U8(GuildWire::kPgdLevel);
        m_qwGuildID = p.U64(GuildWire::kPgdGuild);
        if (main && CGuildManager::Exists() && CGuildManager::Instance()->m_pGuildInfo)
            CGuildManager::Instance()->m_pGuildInfo->m_strGuildName = m_strGuildName;
    } else {
        m_bInGuild = 0;
        m_strGuildName.Empty();
        m_nGuildLevel = 0;
        m_qwGuildID = 0;
        m_wGuildCapeID = 0;
        ClearGuildSkill();
    }
    // The guild cape's model: shown while the wearer belongs to the cape's guild.
    CCompItemData* cape = nullptr;
    if (GetDollEquip(kCapeSlot, cape) == 100 && cape && CItemManager::Exists() &&
        CItemManager::Instance()->CheckSystemFunctionFlag(cape->GetItemID(), kGuildCapeFlag)) {
        if (main) {
            if (const SGuildCapeData* record = GetGuildCapeData(cape->nSpecialListIdx)) {
                if (record->qwGuildID == m_qwGuildID) {
                    AttachEquip(cape->GetItemID(), kCapeSlot);
                } else {
                    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(19058);
                    DeteachEquip(cape->GetItemID(), kCapeSlot);
                }
            }
        } else if (m_qwGuildID != 0 && p.U8(GuildWire::kPgdCapeOff) == 0) {
            AttachEquip(cape->GetItemID(), kCapeSlot);
        } else {
            DeteachEquip(cape->GetItemID(), kCapeSlot);
        }
    }
    // The main player's worn items that a guild change may disable: the
    // first of slots 0-16 with use flag 0x400, 0x800 or 0x1000 asks again.
    if (main && CItemManager::Exists()) {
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
}
