// The bridge's handlers of ranking, sign-in and social-network publishing.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessRankGameCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_RankGame, GameClientBridge, ProcessRankGameCommand)

int GameClientBridge::ProcessSignCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Sign, GameClientBridge, ProcessSignCommand)

int GameClientBridge::ProcessSocialNetworkCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_SocialNetwork, GameClientBridge, ProcessSocialNetworkCommand)
