// The bridge's handlers of country war (76), domestic affairs and the
// finance office (77) and foothold war (78) (the player's own PvP stage,
// 61, is handled beside the player: pawn/GameClientBridge_Pvp.cpp).
//
// Each picks its manager's operation by sub command and, after it, shows
// the debug line that names the command (only while debug lines are on).
// The managers' operations are seams until their windows are built. An
// unknown sub command is logged and reported; the message is dropped and
// the link stays.
#include "bridge/GameClientBridge.h"

#include "core/LogManager.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/FootholdWarManager.h"

namespace {

// The command's debug line, shown only while debug lines are on; 0.
int WarDebugLine(const char16_t* line, uint8_t byCmdType) {
    GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_DebugLine, line, byCmdType, false);
    return 0;
}

int WarOutOfRange(const char16_t* logFormat, const char16_t* report, uint8_t byCmdType) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, logFormat, int32_t(byCmdType));
    return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_FatalReport, report, byCmdType, false, 1, 0);
}

}  // namespace

int GameClientBridge::ProcessCountryWarCommand(uint8_t byCmdType, CMessageReader& message) {
    switch (byCmdType) {
    case 0:
        PendingOperation(u"CCountryWarManager::CS2CCommonResult", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_Result", byCmdType);
    case 1: return WarDebugLine(u"Debug: eCountryWar_Command_JoinAtkDefSide", byCmdType);
    case 2:
        PendingOperation(u"CCountryWarManager::CS2CResultBid", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_Bid", byCmdType);
    case 3:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateActivityBoardDlg", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateActivityBoardDlg", byCmdType);
    case 4:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateAttackCastleDlg", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateAttackCastleDlg", byCmdType);
    case 5:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateGuildCalender", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateGuildCalender", byCmdType);
    case 6:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateRecruitList", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateRecruitList", byCmdType);
    case 7:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateParticipationList", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateParticipationList", byCmdType);
    case 8: return WarDebugLine(u"Debug: eCountryWar_Command_UpdateSinglePlayerInfo", byCmdType);
    case 9:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateBidDlg", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateBidDlg", byCmdType);
    case 13:
        PendingOperation(u"CCountryWarManager::GS2CResultSendAttackCastleInfo", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_SendAttackCastleInfo", byCmdType);
    case 15:
        PendingOperation(u"CCountryWarManager::CS2CResultDefOpenRecruit", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_DefOpenRecruit", byCmdType);
    case 16:
        PendingOperation(u"CCountryWarManager::CS2CResultUpdateBriefData", message);
        return WarDebugLine(u"Debug: eCountryWar_Command_UpdateBriefData", byCmdType);
    default:
        return WarOutOfRange(u"ProcessCountryWarCommand() byCmdType (=%d) OUT OF RANGE\n",
                             u"ProcessCountryWarCommand() byCmdType OUT OF RANGE", byCmdType);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_CountryWar, GameClientBridge, ProcessCountryWarCommand);

int GameClientBridge::ProcessDomesticAffairsCommand(uint8_t byCmdType, CMessageReader& message) {
    CDomesticAffairsManager* affairs = CDomesticAffairsManager::Instance();
    int result = 0;
    switch (byCmdType) {
    case 0:
        result = affairs->CS2CCommonResult(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_Result", byCmdType);
        return result;
    case 1:
        result = affairs->GS2CCommonResult(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_Result1", byCmdType);
        return result;
    case 2:
        result = affairs->CS2CResultUpdateBuildPage(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_UpdateBuildPage", byCmdType);
        return result;
    case 3:
        result = affairs->CS2CResultContributeItemUseItem(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_ContributeItem", byCmdType);
        return result;
    case 4:
        result = affairs->CS2CResultLevelUp(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_Message_LevelUp", byCmdType);
        return result;
    case 5:
        result = affairs->CS2CResultUpdateProducePage(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_UpdateProducePage", byCmdType);
        return result;
    case 6:
        result = affairs->CS2CResultProduceItem(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_ProduceItem", byCmdType);
        return result;
    case 7:
        result = affairs->CS2CResultDeductProduceTime(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_DeductProduceTime", byCmdType);
        return result;
    case 8:
        result = affairs->CS2CResultRetrieveProduceItem(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_RetrieveProduceItem", byCmdType);
        return result;
    case 11: return affairs->CS2CFinanceOpenUIRes(message);
    case 15: return affairs->CS2CFinanceSavePrincipalRes(message);
    default:
        return WarOutOfRange(u"ProcessDomesticAffairsCommand() byCmdType (=%d) OUT OF RANGE\n",
                             u"ProcessDomesticAffairsCommand() byCmdType OUT OF RANGE", byCmdType);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_DomesticAffairs, GameClientBridge, ProcessDomesticAffairsCommand);

int GameClientBridge::ProcessFootholdWarCommand(uint8_t byCmdType, CMessageReader& message) {
    switch (byCmdType) {
    case 0:
        if (CFootholdWarManager::Exists()) CFootholdWarManager::Instance()->CS2CCommonResult(message);
        return WarDebugLine(u"Debug: eFootholdWar_Command_Result", byCmdType);
    case 1:
        if (CFootholdWarManager::Exists()) CFootholdWarManager::Instance()->GS2CUpdateFootholdData(message);
        return WarDebugLine(u"Debug: eFootholdWar_Command_UpdateFoothold", byCmdType);
    default:
        return WarOutOfRange(u"ProcessFootholdWarCommand() byCmdType (=%d) OUT OF RANGE\n",
                             u"ProcessFootholdWarCommand() byCmdType OUT OF RANGE", byCmdType);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_FootholdWar, GameClientBridge, ProcessFootholdWarCommand);
