// KPlayerBase: the confirmation-box codes whose answers send a request of
// their own (29/43, 50/5, 48/2, 44/17, 32/10, 32/11, 25/31, 86/4), the
// flag every listed code clears first, and the debug line of the codes no
// box uses. MessageDlgCallBack (KPlayerBase_Menus.cpp) asks these first.
#include <algorithm>
#include <cstring>

#include "items/KOrvanRepairDlg.h"
#include "MessageWriter.h"
#include "bridge/GameClientBridge.h"
#include "ui/KOrvansWindowManager.h"
#include "base/PlayerChatHooks.h"
#include "base/PlayerMailHooks.h"
#include "base/PlayerPetHooks.h"
#include "base/PlayerPvpHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "ui/KMessageBox.h"
#include "ui/KWindowManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "npc/KOrvanSerialNumberDlgs.h"

namespace {

constexpr int32_t kAnswerOK = 2;
constexpr int32_t kAnswerYes = 8;

const uint8_t* Bytes(const void* data) { return static_cast<const uint8_t*>(data); }

uint32_t DataWord(const void* data, int32_t size, int32_t offset) {
    uint32_t value = 0;
    if (data && offset >= 0 && size >= offset + 4) std::memcpy(&value, Bytes(data) + offset, 4);
    return value;
}

void DebugCode(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

bool IsListedBoxCode(uint16_t code) {
    switch (code) {
    case 0:
    case 4:
    case 6:
    case 7:
    case 15:
    case 23:
    case 30:
    case 62:
    case 63: return false;
    default: return code <= 69;
    }
}

// The marriage boxes 64-66 leave the flag as it is; the marriage question
// (67) set the flag when it opened its box, so its answer clears it.
bool ClearsBoxFlag(uint16_t code) { return IsListedBoxCode(code) && (code < 64 || code > 66); }

bool BoxCodeAction(KPlayerBase* player, int32_t answer, uint16_t code, const void* data, int32_t size) {
    K_GUARD_BEGIN
    // The country war's enter question (code 0) carries its war's serial
    // id: Yes enters that war's battle scene.
    if (code == 0 && data && size >= 1) {
        if (player) player->m_bConfirmBoxOpen = 0;
        if (answer == kAnswerYes) SPlayerPvpHooks::EnterCountryWarYes(Bytes(data)[0]);
        return true;
    }
    if (code == 0 || code == 7 || code > 69) {
        DebugCode(u"Debug：KPlayerBase::MessageDlgCallBack() wFuncCode");
        return true;
    }
    const bool yes = answer == kAnswerYes;
    auto header = [](CMessageWriter& m, uint8_t route, uint8_t main, uint8_t sub) {
        WriteProtoHeader(m, route, main, sub);
    };
    switch (code) {
    case 5: {
        // The NPC record window's record button: Yes records the NPC as the
        // revive point; the window comes back after any answer.
        if (player && yes && data && size >= 12) player->C2SSetRevive(Bytes(data));
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanNPCRecordDlg::kKind, 0);
        return true;
    }
    case 13:
        // A warp record chosen at an NPC: Yes warps, any other answer goes
        // back to the record window.
        if (!player) return true;
        if (yes)
            player->StartWarpByNpc();
        else if (KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanNPCRecordDlg::kKind, 0);
        return true;
    case 17: {
        // The battleground entry the NPC function asked about: 8 bytes,
        // the header and four zero bytes.
        if (!player) return true;
        if (yes) {
            CMessageWriter m;
            header(m, eDestServerType_Game, eMainFuncType_BattleGround, 43);
            m.WriteZeros(4);
            SendGameMessage(m, false);
        } else {
            player->ToggleNpcFuncView(2, 21, 0);
        }
        return true;
    }
    case 27: {
        // Crystallize the backpack slot in the first data byte.
        if (!player || !yes || !data || size < 1) return true;
        const uint8_t slot = Bytes(data)[0];
        CCompItemData* item = nullptr;
        if (player->GetItemAreaMain()->GetItemByIdx(slot, item) != 0 || !item || item->GetItemID() == 0) return true;
        CMessageWriter m;
        header(m, eDestServerType_Game, eMainFuncType_ItemFunction, 5);
        m.WriteZeros(2);
        m.WriteU8(slot);
        m.WriteZeros(1);
        m.WriteU32(item->GetItemID());
        SendGameMessage(m, false);
        return true;
    }
    case 29: {
        if (!player || !yes || !player->CheckIsLegalCommand(21)) return true;
        CMessageWriter m;
        header(m, eDestServerType_Game, eMainFuncType_LifeSkillItem, 2);
        m.WriteZeros(4);
        m.WriteU32(DataWord(data, size, 0));
        m.WriteU32(DataWord(data, size, 4));
        SendGameMessage(m, false);
        return true;
    }
    case 41: {
        if (!player || !yes || !CGuildManager::Exists()) return true;
        CMessageWriter m;
        header(m, eDestServerType_Game, eMainFuncType_Storage, 17);
        m.WriteU64(CGuildManager::Instance()->m_qwStorageDropRequest);
        SendGameMessage(m, false);
        return true;
    }
    case 44:
        if (player && answer == kAnswerOK) player->ToggleNpcFuncView(2, 32, 0);
        return true;
    case 55: {
        if (!player || !yes || !data || size < 8) return true;
        CMessageWriter m;
        header(m, eDestServerType_Game, eMainFuncType_DeityKey, 10);
        m.WriteU32(DataWord(data, size, 4));
        SendGameMessage(m, false);
        return true;
    }
    case 56: {
        if (!player || !yes) return true;
        CMessageWriter m;
        header(m, eDestServerType_Game, eMainFuncType_DeityKey, 11);
        m.WriteU32(0);
        SendGameMessage(m, false);
        return true;
    }
    case 61: {
        // A friend invitation: any answer goes back with the inviter's name,
        // at most 16 units taken from within the box data and terminated.
        if (!player || !data || size < 4) return true;
        const uint8_t* bytes = Bytes(data);
        const int32_t room = std::max(0, (size - 4) / 2);
        const int32_t asked = bytes[2];
        const int32_t units = std::min({asked, room, KPlayerBase::kFriendNameUnits - 1});
        if (units < asked)
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"KPlayerBase::MessageDlgCallBack() friend name of %d units cut to %d\n",
                                                asked, units);
        CMessageWriter m;
        header(m, eDestServerType_Center, eMainFuncType_Friends, 31);
        m.WriteZeros(1);
        m.WriteU8(bytes[1]);
        m.WriteU8(uint8_t(units));
        m.WriteU8(yes ? 1 : 0);
        for (int32_t i = 0; i < KPlayerBase::kFriendNameUnits; ++i) {
            uint16_t unit = 0;
            if (i < units) std::memcpy(&unit, bytes + 4 + 2 * i, 2);
            m.WriteU16(unit);
        }
        SendGameMessage(m, false);
        return true;
    }
    case 64:
    case 65:
    case 66:
    case 67:
    case 68: {
        if (!player) return true;
        static constexpr uint8_t kKind[] = {1, 0, 2, 4, 5};
        static constexpr int32_t kCloses[] = {74, 75, 76, 0, 0};
        const int32_t row = code - 64;
        const bool answered = code >= 67;
        if (answered || yes) {
            CMessageWriter m;
            header(m, eDestServerType_Game, eMainFuncType_Marriage, 4);
            m.WriteU8(kKind[row]);
            m.WriteU8(answered ? (yes ? 1 : 0) : 0);
            m.WriteZeros(2);
            m.WriteU64(SPlayerMailHooks::MarriageRequestId());
            SendGameMessage(m, false);
        }
        if (kCloses[row]) player->ToggleNpcFuncView(2, kCloses[row], 0);
        return true;
    }
    case 69:
        if (player) player->ToggleNpcFuncView(2, 73, 0);
        return true;
    case 3: return true;  // an information box
    // The rows whose operations belong to managers and windows still to
    // come: each names the operation it reaches, on the answer its row acts on.
    case 1:
        if (yes && player) player->C2SExitBattleReq();
        return true;
    case 8:
        // The guild invitation (its 76-byte payload): Yes joins, any other
        // answer refuses.
        if (CGuildManager::Exists()) CGuildManager::Instance()->GuildInviteAnswer(yes, Bytes(data), size);
        return true;
    case 10:
        if (yes && CGuildManager::Exists()) CGuildManager::Instance()->C2SDismissGuild();
        return true;
    case 11:
        if (yes && CGuildManager::Exists()) CGuildManager::Instance()->C2SLeaveGuild();
        return true;
    case 25:
    case 26:
        // Blocking or unblocking the name the black list's box asked about.
        if (yes) SPlayerChatHooks::BlackListBoxYes(code);
        return true;
    case 37:
        if (yes) SPlayerChatHooks::LeaveChatRoomYes();
        return true;
    case eMBX_FUNC_DELETEMAIL_RECEIVE:
    case eMBX_FUNC_DELETEMAIL_SENDANDBACK: {
        // Deleting a mail: 38 from the received list, 39 from the sent and
        // returned list; the box data is the mail's 8-byte id. A yes on a
        // box that carries no mail deletes nothing.
        if (!yes) return true;
        if (!data || size < 8) {
            DebugCode(code == 38
                          ? u"Debug：KPlayerBase::MessageDlgCallBack() eMBX_FUNC_DELETEMAIL_RECEIVE GetMailListData"
                          : u"Debug：KPlayerBase::MessageDlgCallBack() eMBX_FUNC_DELETEMAIL_SENDANDBACK GetMailListData");
            return true;
        }
        uint64_t uid = 0;
        std::memcpy(&uid, data, 8);
        SPlayerMailHooks::DeleteMailYes(code == eMBX_FUNC_DELETEMAIL_RECEIVE, uid);
        return true;
    }
    case 40:
        // The boss bomb: the value is the user data's second word.
        if (yes && player && data && size >= 8) player->C2SUseBombBossReq(DataWord(data, size, 4));
        return true;
    case 43:
        if (KOrvanSerialNumberInputDlg* input = KOrvanSerialNumberInputDlg::Find()) {
            input->UpdateForResult();
            KOrvanSerialNumberInputDlg::ShowLocked(0);
        }
        return true;
    case 48:
    case 49:
    case 50:
    case 51:
    case 60: {
        // Yes acts on the slot the select mode picked while it still holds
        // an item; any answer ends the box's modal state and leaves that mode.
        KOrvanBackpackMainDlg* backpack =
            KWindowManager::Exists()
                ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
                : nullptr;
        const uint8_t slot = backpack ? backpack->GetConfirmItemInfo().byTargetSlot : 0;
        SPLAYERITEM held;
        const bool holds = player && backpack && player->GetItemAreaMain()->GetItemByIdx_ITEM(slot, held) == 0 &&
                           held.GetItemID() != 0;
        if (yes && player) {
            CCompItemData* worn = nullptr;
            if (code == 48 && holds) player->C2SManualRepairEquip(0, slot);
            if (code == 49 && backpack && player->GetDollEquip(slot, worn) == 100) player->C2SManualRepairEquip(1, slot);
            if (code == 50 && holds) player->C2SManualRepairEquip(slot);
            if (code == 51 && holds) player->C2SIdentifyUndoEquip(0, slot);
            if (code == 60 && holds) player->C2SPetHatchTool(slot);
        }
        if (KWindowManager::Exists())
            if (KMessageBox* box = KWindowManager::Instance()->GetMessageBox()) box->DoModel(0);
        if (KOrvansWindowManager::Exists()) {
            KOrvansWindowManager* windows = KOrvansWindowManager::Instance();
            if (code <= 49) windows->SetManualRepairSelectMode(0);
            if (code == 50) windows->SetManualRepairHorseSelectMode(0);
            if (code == 51) windows->SetIdentifyUndoSelectMode(0);
            if (code == 60) windows->SetPetHatchToolSelectMode(0);
        }
        return true;
    }
    case 52:
    case 53:
        if (yes)
            if (KOrvanRepairVirClass* repair = FindRepairDlg()) {
                if (code == 52)
                    repair->RepairAll_Callback();
                else
                    repair->RepairOne_Callback();
            }
        return true;
    case 54:
        if (CGuildManager::Exists())
            CGuildManager::Instance()->GuildTerriorInviteAnswer(yes, static_cast<const uint8_t*>(data), size);
        return true;
    case 57:
    case 58:
        SPlayerPetHooks::ItemUseAnswer(code, yes);
        // The pet choice window's first item box ends the box's modal state
        // on any answer (the window hides with it).
        if (code == 57 && KWindowManager::Exists())
            if (KMessageBox* box = KWindowManager::Instance()->GetMessageBox()) box->DoModel(0);
        return true;
    case 62:
        SPlayerPetHooks::ReleaseAnswer(yes);
        return true;
    case 59:
        SPlayerPetHooks::SkillBookAnswer(yes);
        return true;
    default: return false;
    }
    K_GUARD_END(u"KPlayerBase::BoxCodeAction")
}
