// The game-master command message in its text form (main type 70): the
// command id and the argument text for the route's server.
#include "pawn/KPlayerBase.h"

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"

namespace {
constexpr uint8_t kGMCmdMainType = 70;
// The sender's buffer is 6236 bytes: 6220 of them from offset 16 hold the
// text with its terminator.
constexpr int32_t kGMCmdTextUnits = 3110;
}  // namespace

int KPlayerBase::C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route) {
    K_GUARD_BEGIN
    const int32_t length = text.Length();
    if (length + 1 > kGMCmdTextUnits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KPlayerBase::C2SGMCmd command %d: a text of %d units does not fit\n",
                                            int32_t(commandId), length);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, route, kGMCmdMainType, 0);
    message.WriteZeros(3);
    message.WriteU8(uint8_t(length));  // the count byte: the length modulo 256
    message.WriteU16(commandId);
    message.WriteZeros(2);
    message.WriteU32(0);
    for (int32_t i = 0; i < length; ++i) message.WriteU16(uint16_t(text.c_str()[i]));
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::C2SGMCmd")
}
