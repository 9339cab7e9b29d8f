// The pawn's operations that the server's messages reach and whose features
// are not built yet: each logs "KPawnBase::<name> not built yet: <n> bytes"
// (NOTICE) and answers 0 until its feature fills it.
#include "pawn/KPawnBase.h"

#include "bridge/GameClientBridge.h"

#define KPAWN_PENDING_OPERATION(Name)                                           \
    int KPawnBase::Name(CMessageReader& message) {                              \
        const int32_t length = int32_t(message.Size());                         \
        return GameClientBridge::PendingOperation(u"KPawnBase::" #Name, length); \
    }

KPAWN_PENDING_OPERATION(S2CUpdateInfo)
KPAWN_PENDING_OPERATION(S2CUseSkill)
KPAWN_PENDING_OPERATION(S2CPlayMotion)
