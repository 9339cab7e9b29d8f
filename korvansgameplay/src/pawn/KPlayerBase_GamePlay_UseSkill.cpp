// The skill-use message of a player (42/1): result code 1 runs the skill's
// phase in the player's controller, 12, 19 and 21 stop it; other codes
// change nothing. The record is length-checked before any field is read.
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"

int KPlayerBase::S2CUseSkill(const uint8_t* payload, int32_t length) {
    K_GUARD_BEGIN
    static constexpr int32_t kRecordSize = 18;  // with the object id
    if (!payload || length < kRecordSize)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUseSkill", 1, length, kRecordSize);
    if (!m_pController) return -1;
    switch (payload[9]) {
        case 1: return m_pController->UseSkill(payload, length);
        case 12:
        case 19:
        case 21: return m_pController->StopSkill(payload, length);
        default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2CUseSkill")
}
