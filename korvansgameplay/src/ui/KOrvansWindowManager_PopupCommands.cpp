// KOrvansWindowManager: carrying out a clicked player or item menu entry.
#include "bridge/GameMessage.h"
#include "character/CharacterTables.h"
#include "core/LogManager.h"
#include "engine/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint16_t kPopupTargetRoleDialog = 0x11A;

// The message header then the 8-byte target id.
void PopupSendTargetView(uint64_t id) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 87, 0);
    message.WriteU64(id);
    SendGameMessage(message, false);
}

// Chat-room invitation inside a room: by id (21/18) or by name (21/16).
void PopupSendChatRoomInvite(uint16_t room, uint64_t id, const KBasicString& name) {
    CMessageWriter message;
    if (id != 0) {
        WriteProtoHeader(message, 2, 21, 18);
        message.WriteU16(room);
        message.WriteU16(0);
        message.WriteU64(id);
        SendGameMessage(message, false);
        return;
    }
    const int32_t length = name.Length();
    if (length > KOrvansWindowManager::kChatRoomNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"chat-room invitation refused: the name has %d units, at most %d fit\n",
                                            length, KOrvansWindowManager::kChatRoomNameUnits);
        return;
    }
    WriteProtoHeader(message, 2, 21, 16);
    message.WriteU16(room);
    message.WriteU16(0);
    // 17 units: the name, then zeros to the end (always terminated).
    for (int32_t i = 0; i <= KOrvansWindowManager::kChatRoomNameUnits; ++i)
        message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
    SendGameMessage(message, false);
}

}  // namespace

void KOrvansWindowManager::CommonPopupMenuCallback(const SPopupMenuChoice& choice) {
    const SMenuItem* item = choice.m_pMenuItem;
    if (!item) return;
    if (choice.m_nMenuClass != 0) {
        // Item entries act on the backpack, storage, shop and role page, which
        // answer them once they exist; until then nothing happens.
        return;
    }
    const uint64_t id = (uint64_t(uint32_t(item->m_nParam2)) << 32) | uint32_t(item->m_nParam1);
    const KBasicString name = item->m_strName;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    switch (item->m_nCmdID) {
        case 1:
            if (!CharacterTables::Switch(FO_ENABLESHOWOTHERINFO)) break;
            if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kPopupTargetRoleDialog))
                KWindowManager::Instance()->ShowDialog(1, kPopupTargetRoleDialog, 0);
            PopupSendTargetView(id);
            break;
        case 38: {
            if (!CharacterTables::Switch(FO_ENABLECHATROOM)) break;
            if (!main || main->m_nChatRoomId < 1) break;  // the new-room window takes it once it exists
            if (main->m_nChatRoomId > 0xFFFF) {
                CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                    u"chat-room invitation: room id %d out of range\n",
                                                    main->m_nChatRoomId);
                break;
            }
            PopupSendChatRoomInvite(uint16_t(main->m_nChatRoomId), id, name);
            break;
        }
        default: break;
    }
}
