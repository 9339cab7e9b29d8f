// The bridge's handlers of skills and the shortcut bar.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Skill, GameClientBridge, ProcessSkillCommand)

int GameClientBridge::ProcessSkill2Command(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Skill2, GameClientBridge, ProcessSkill2Command)

int GameClientBridge::ProcessUICommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_UI, GameClientBridge, ProcessUICommand)
