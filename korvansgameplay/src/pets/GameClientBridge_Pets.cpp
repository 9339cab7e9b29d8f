// The bridge's handlers of mob control (65) and pets.
//
// Main type 82 waits for ENABLEPETSYS; its sub commands go to the main
// player's pet handlers, an unknown one (or common command) is logged with
// its ERROR line and its fatal report, and dropped.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include <algorithm>

#include "base/SysFunctionManager.h"
#include "core/LogManager.h"

#include "bridge/ObjectMessages.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanPetMergeDlg.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"

// The message names its actor, and one that does not resolve to the main player ends in -1 before
// any sub command is looked at.
int GameClientBridge::ProcessMobControlCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    // Paired codes share one handler, which gets the message but not the code. Code 7 has no case
    // and is reported as unknown along with those above 12.
    case 0:
    case 9: return player->S2CMobControlSetMoveType(message);  // 9: the pet bot's form
    case 1:
    case 10: return player->S2CMobControlSetAtkType(message);
    case 2: return player->S2CMobControlSetUIInfo(message);
    case 3:
    case 11: return player->S2CMobControlAtkTarget(message);
    case 4:
    case 12: return player->S2CMobControlUseSkill(message);
    case 5:
    case 6: return player->S2CMobControlSummonMob(message);
    case 8: return player->S2CMobControlPetSetUIInfo(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine,
                                       u"Debug：GameClientBridge::ProcessMobControlCommand() ERROR byCmdType=", byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessMobControlCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_MobControl, GameClientBridge, ProcessMobControlCommand);

int GameClientBridge::ProcessPetCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    // The whole main type waits for the pet feature.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETSYS)) return 0;
    // Unlike ProcessMobControlCommand, this takes the main player directly and reads no actor from
    // the payload first.
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return -1;
    // Read once for sub commands 27, 29 and 31, which do nothing and return 0 while the fuse
    // feature is off.
    const bool fuse = CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE);
    switch (byCmdType) {
    case 0: {
        // The common command sits at index 16, so 17 bytes must be there before it is read. A
        // shorter payload is dropped here.
        if (!message.Has(17))
            return DropShortPayload(u"GameClientBridge::ProcessPetCommand", byCmdType, int32_t(message.Size()), 17);
        const uint8_t command = message.Current()[16];
        switch (command) {
        case 0: return player->S2CUpdatePetAttrInfo2(message);
        case 7: return player->S2CReleasePet(message);
        case 9:
            // Command 9 reads one byte further, index 17, and so needs its own check for 18 bytes.
            if (!message.Has(18))
                return DropShortPayload(u"GameClientBridge::ProcessPetCommand", byCmdType, int32_t(message.Size()), 18);
            // The slot count is capped at 3 whatever the message says: 2 stays 2, and 7 becomes 3.
            player->PetState().m_byExtraPetSlots = std::min<uint8_t>(message.Current()[17], 3);
            return 0;
        // Accepted without any effect; taking this case out would send the command to the error
        // report below.
        case 10: return 0;
        default:
            // The ERROR line, then the fatal report (the command in place of
            // the sub command); the message is dropped.
            CLogManager::Instance()->LogMessage(
                LOG_ERROR, 13, u"ProcessPetCommand() ePet_CommonCmd bySubCommand (=%d) OUT OF RANGE\n", int32_t(command));
            return ReportUnknownSubCommand(eUnknownSub_FatalReport,
                                           u"ProcessPetCommand() ePet_CommonCmd bySubCommand OUT OF RANGE", command, false, 1,
                                           0);
        }
    }
    // Any non-zero result is turned into -1, so the handler's own code does not reach the
    // dispatcher.
    case 1: return player->ShowPetGameMessage(message) != 0 ? -1 : 0;
    case 2: return player->S2CUpdatePetAttrInfo(message);
    case 3: return player->S2CUpdateAllPetAttrInfo(message);
    case 4: return player->S2CSetRevivePet(message);
    case 5: return player->S2CRevivePet(message);
    case 6: return player->S2CFeedPet(message);
    case 8: return player->S2CChangePetName(message);
    case 11: return S2CPetSkillReq(*player, message);
    case 13: return player->S2CPetEndEvolution(message);
    case 18: return player->S2CPetHatchTool(message);
    case 19: return S2CUpdatePetPawn(message);
    case 20: return S2CPetSit(message);
    case 21: return S2CPetCoolDowns(*player, message);
    case 22: return S2CPetTimedEntry(*player, message);
    case 23: return S2CPetRemark(*player, message);
    case 24: return S2CPetNumberMessage(*player, message);
    case 27:
        // The soul-pact window reads the move count; without it, nothing.
        if (!fuse) return 0;
        // The window gets the raw bytes and their size. If it isn't shown, the message has no
        // effect and still counts as handled.
        if (KOrvanPetSoulPactDlg* pact = KOrvanPetSoulPactDlg::FindShown())
            pact->S2CUpdateMoveCountAndStart(message.Current(), message.Size());
        return 0;
    case 29: {
        if (!fuse) return 0;
        // The player's record is updated before the window refreshes, as the other order would
        // draw the old stones. The refresh runs even if the update reports a failure, and the
        // update's result is what goes back.
        const int result = player->S2CUpdatePetContractStoneInfo(message);
        if (KOrvanPetSoulPactDlg* pact = KOrvanPetSoulPactDlg::FindShown()) pact->RefreshUI();
        return result;
    }
    case 31: {
        if (!fuse) return 0;
        // Again the record comes first and the window second, with the update's result returned.
        const int result = player->S2CUpdatePetFuseInfo(message);
        // The merge window reads the new fuse record, shown or not.
        if (KOrvanPetMergeDlg* merge = KOrvanPetMergeDlg::Find()) merge->RefreshUI();
        return result;
    }
    case 36: return player->S2CChangeInCmdPet(message);
    default:
        // The line goes to the log before the fatal report is raised, both carrying the sub
        // command that had no case.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"ProcessPetCommand() byCmdType (=%d) OUT OF RANGE\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"ProcessPetCommand() byCmdType OUT OF RANGE", byCmdType,
                                       false, 1, 0);
    }
    K_GUARD_END(u"GameClientBridge::ProcessPetCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Pet, GameClientBridge, ProcessPetCommand);
