// The bridge's handler of team search (the battleground values of the
// player are handled beside the player: pawn/GameClientBridge_BattleGround.cpp).
//
// The team-search windows (the list, requirement and team information
// windows) come with their feature; until then the sub commands that drive
// them find no window and do nothing, as a missing window does, and the
// result codes (66/9) show their messages.
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"

namespace {
// The _NEW form's messages of the result codes 0-20 (0 none of its own).
constexpr uint32_t kResultStrings[21] = {14312, 14313, 14314, 51014, 51020, 51021, 51022, 51023, 51024, 51025, 51030,
                                         51031, 51032, 51033, 51034, 51035, 51036, 51037, 0,     0,     51038};
}  // namespace

int GameClientBridge::ProcessSearchTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Data();
    const size_t size = message.Size();
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    switch (byCmdType) {
    case 0:
    case 2:
    case 4:
    case 10:
        // The windows these drive are not there: nothing to do.
        return 0;
    case 7:
        // A join request goes to the new list window, which is not there.
        return 0;
    case 9: {
        if (size < 1) return DropShortPayload(u"GameClientBridge::ProcessSearchTeamCommand", byCmdType, 0, 1);
        const uint8_t code = p[0];
        if (!strings) return 0;
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWSEARCHTEAM)) {
            if (code <= 2) strings->ShowGameMessage(kResultStrings[code]);
            return 0;
        }
        if (code == 10) return 0;  // cancel: no team-search window is shown
        if (code == 18 || code == 19) {
            KBasicString first, second, line;
            strings->GetStringInfoData(51004, first);
            strings->GetStringInfoData(code == 18 ? 51032 : 9058, second);
            line.sprintf(u"%s,%s", first, second);
            strings->ShowGameMessage(line.c_str());
            return 0;
        }
        if (code <= 20 && kResultStrings[code]) strings->ShowGameMessage(kResultStrings[code]);
        return 0;
    }
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSearchTeamCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_SearchTeam, GameClientBridge, ProcessSearchTeamCommand);
