// KPlayerBase: the on-duty pet records, and the lock-and-hunt request 43/0
// (mode 0 the target was given up, 1 the enemy was given up, 2 a pawn was
// selected, 3 one was selected to be attacked).
#include "MessageWriter.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "pawn/KPlayerBase.h"

int KPlayerBase::C2SLockAndHunt(uint8_t mode, uint32_t idLow, uint32_t idHigh) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 43, 0);
    message.WriteU8(mode);
    message.WriteZeros(3);
    message.WriteU32(idLow);
    message.WriteU32(idHigh);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SLockAndHunt")
}

KPlayerBase::SOnDutyPet* KPlayerBase::GetOnDutyPetActor(uint64_t petId) {
    for (const std::unique_ptr<SOnDutyPet>& pet : m_vecpOnDutyPet)
        if (pet && pet->qwPetID == petId) return pet.get();
    return nullptr;
}
