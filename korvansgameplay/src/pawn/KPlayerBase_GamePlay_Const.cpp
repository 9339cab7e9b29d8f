// KPlayerBase: the 36/4 riding update, which the pawn's own handler reads.
#include "MessageReader.h"

#include "core/KException.h"
#include "pawn/KPlayerBase.h"

// 36/4 type 6: the pawn's riding update over the payload from the object id.
int KPlayerBase::S2CUpdateRidingInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    return KPawnBase::S2CUpdateRidingInfo(payload);
    K_GUARD_END(u"KPlayerBase::S2CUpdateRidingInfo")
}
