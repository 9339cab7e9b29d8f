// The main player's facts and message that the guide and event tips use.
#include "pawn/KPlayerBase.h"
#include "ui/GuideTipMessages.h"

int KPlayerBase::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) {
    return SendGuideTipRecord(byCmdType, kind, value);
}
