// The main player's facts and message that the guide and event tips use.
#include "pawn/KPlayerBase.h"

#include "core/KException.h"
#include "ui/GuideTipMessages.h"

// Tells the server a guide tip was read or asks for an event tip's
// message: main type 40 with the sub command, the kind and the value
// (SGuideTipRecord, zero-filled). The result of SendRecord.
int KPlayerBase::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) {
    K_GUARD_BEGIN
    return SendGuideTipRecord(byCmdType, kind, value);
    K_GUARD_END(u"KPlayerBase::C2SSetGuideTip")
}
