// The bridge's handlers of country war (76), domestic affairs and the
// finance office (77) and foothold war (78) (the player's own PvP stage,
// 61, has a file of its own: pvp/GameClientBridge_PvpStage.cpp).
//
// Each picks its manager's operation by sub command and, after it, shows
// the debug line that names the command (only while debug lines are on).
// An unknown sub command is logged and reported; the message is dropped and
// the link stays.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "core/LogManager.h"
#include "pvp/CountryWarManager.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/FootholdWarManager.h"

namespace {

// The command's debug line, shown only while debug lines are on; 0.
int WarDebugLine(const char16_t* line, uint8_t byCmdType) {
    // The same report function serves debug lines and unknown commands, told apart by its first
    // argument. Its result is dropped here and 0 returned, so a case with nothing else to do can
    // return this call directly.
    GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_DebugLine, line, byCmdType, false);
    return 0;
}

// Writes the command number to the log, then returns whatever the report call gives, which becomes
// the handler's result. The log format must hold one %d for the number; the report text has none,
// as the number is passed beside it.
int WarOutOfRange(const char16_t* logFormat, const char16_t* report, uint8_t byCmdType) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, logFormat, int32_t(byCmdType));
    return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_FatalReport, report, byCmdType, false, 1, 0);
}

}  // namespace

// Passes the message, still unread, to the country war manager, whose operation reads its own
// fields and decides the result. Numbers without a case, such as 10 to 12 and 14, end in the
// default branch.
int GameClientBridge::ProcessCountryWarCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    CCountryWarManager* war = CCountryWarManager::Instance();
    // Holds the manager's result while the debug line is shown. WarDebugLine returns 0, so
    // returning it in these cases would turn a failure into success.
    int result = 0;
    switch (byCmdType) {
    case 0:
        result = war->CS2CCommonResult(message);
        WarDebugLine(u"Debug: eCountryWar_Command_Result", byCmdType);
        return result;
    // Nothing is read from the message for this command; it is accepted with 0, and so is command
    // 8 below.
    case 1: return WarDebugLine(u"Debug: eCountryWar_Command_JoinAtkDefSide", byCmdType);
    case 2:
        result = war->CS2CResultBid(message);
        WarDebugLine(u"Debug: eCountryWar_Command_Bid", byCmdType);
        return result;
    case 3:
        result = war->CS2CResultUpdateActivityBoardDlg(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateActivityBoardDlg", byCmdType);
        return result;
    case 4:
        result = war->CS2CResultUpdateAttackCastleDlg(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateAttackCastleDlg", byCmdType);
        return result;
    case 5:
        result = war->CS2CResultUpdateGuildCalender(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateGuildCalender", byCmdType);
        return result;
    case 6:
        result = war->CS2CResultUpdateRecruitList(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateRecruitList", byCmdType);
        return result;
    case 7:
        result = war->CS2CResultUpdateParticipationList(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateParticipationList", byCmdType);
        return result;
    // Has its own case so that it is not reported as out of range.
    case 8: return WarDebugLine(u"Debug: eCountryWar_Command_UpdateSinglePlayerInfo", byCmdType);
    case 9:
        result = war->CS2CResultUpdateBidDlg(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateBidDlg", byCmdType);
        return result;
    // The numbers jump from 9 to 13 here and pass over 14 next. A new command needs its own case,
    // or it is treated as unknown.
    case 13:
        result = war->GS2CResultSendAttackCastleInfo(message);
        WarDebugLine(u"Debug: eCountryWar_Command_SendAttackCastleInfo", byCmdType);
        return result;
    case 15:
        result = war->CS2CResultDefOpenRecruit(message);
        WarDebugLine(u"Debug: eCountryWar_Command_DefOpenRecruit", byCmdType);
        return result;
    case 16:
        result = war->CS2CResultUpdateBriefData(message);
        WarDebugLine(u"Debug: eCountryWar_Command_UpdateBriefData", byCmdType);
        return result;
    default:
        // The first text carries the format for the log, the second is the fixed wording for the
        // report.
        return WarOutOfRange(u"ProcessCountryWarCommand() byCmdType (=%d) OUT OF RANGE\n",
                             u"ProcessCountryWarCommand() byCmdType OUT OF RANGE", byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessCountryWarCommand")
}
// Ties the country war message type to the function above. The switch sees only the sub command,
// so this line alone decides which messages reach it.
GAME_MESSAGE_HANDLER(eMainFuncType_CountryWar, GameClientBridge, ProcessCountryWarCommand);

// Works like the country war handler, with the domestic affairs manager taking both the building
// commands and the two finance ones. Numbers 9, 10 and 12 to 14 have no case and are reported as
// out of range.
int GameClientBridge::ProcessDomesticAffairsCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    CDomesticAffairsManager* affairs = CDomesticAffairsManager::Instance();
    int result = 0;
    switch (byCmdType) {
    case 0:
        result = affairs->CS2CCommonResult(message);
        WarDebugLine(u"Debug: eDomesticAffairs_Command_Result", byCmdType);
        return result;
    // Commands 0 and 1 both carry a common result but go to different operations, CS2C for 0 and
    // GS2C for 1, so the two must not be merged.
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
    // The two finance commands, 11 and 15, return the manager's result at once and show no debug
    // line, unlike the cases above.
    case 11: return affairs->CS2CFinanceOpenUIRes(message);
    case 15: return affairs->CS2CFinanceSavePrincipalRes(message);
    default:
        // Reached before any of the message is read, so the manager's data is not touched by an
        // unknown command.
        return WarOutOfRange(u"ProcessDomesticAffairsCommand() byCmdType (=%d) OUT OF RANGE\n",
                             u"ProcessDomesticAffairsCommand() byCmdType OUT OF RANGE", byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessDomesticAffairsCommand")
}
// Ties the domestic affairs message type, which also carries the finance office commands, to the
// handler above.
GAME_MESSAGE_HANDLER(eMainFuncType_DomesticAffairs, GameClientBridge, ProcessDomesticAffairsCommand);

// Differs from the two handlers above in its result: both known commands return 0 from the debug
// line, whatever the manager returned. A payload too short for its header therefore gives -1 in
// the manager but 0 here.
int GameClientBridge::ProcessFootholdWarCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    switch (byCmdType) {
    case 0:
        // Without a manager the message is passed over, yet the debug line still shows and the
        // command counts as handled.
        if (CFootholdWarManager::Exists()) CFootholdWarManager::Instance()->CS2CCommonResult(message);
        return WarDebugLine(u"Debug: eFootholdWar_Command_Result", byCmdType);
    case 1:
        // This is where new foothold owners come in. The manager writes its own log entry when the
        // payload is shorter than its count claims, so nothing more is reported here.
        if (CFootholdWarManager::Exists()) CFootholdWarManager::Instance()->GS2CUpdateFootholdData(message);
        return WarDebugLine(u"Debug: eFootholdWar_Command_UpdateFoothold", byCmdType);
    default:
        // Only an unknown number can give this handler a result other than 0, as it returns what
        // the report call gives.
        return WarOutOfRange(u"ProcessFootholdWarCommand() byCmdType (=%d) OUT OF RANGE\n",
                             u"ProcessFootholdWarCommand() byCmdType OUT OF RANGE", byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessFootholdWarCommand")
}
// Ties the foothold war message type to the handler above, the path by which owner updates reach
// the manager.
GAME_MESSAGE_HANDLER(eMainFuncType_FootholdWar, GameClientBridge, ProcessFootholdWarCommand);
