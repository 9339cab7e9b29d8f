// The skill-use message of a player (42/1): result code 1 runs the skill's
// phase in the player's controller, 12, 19 and 21 stop it; other codes
// change nothing. The whole record is read before anything is done.
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "pawn/FightMessages.h"
#include "pawn/KPlayerBase.h"
#include "skills/SkillManager.h"
#include "pawn/KPlayerController.h"

int KPlayerBase::S2CUseSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    // The controller reads the same record from the message's start.
    CMessageReader peek(message);
    SPlayerSkillUseRecord use;
    if (!use.Read(peek))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUseSkill", 1, int32_t(message.Size()),
                                                      LeastRecordBytes<SPlayerSkillUseRecord>());
    if (!m_pController) return -1;
    switch (use.head.byResult) {
        case 1: return m_pController->UseSkill(message);
        case 12:
        case 19:
        case 21: return m_pController->StopSkill(message);
        default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2CUseSkill")
}

int KPlayerBase::CheckSkillState(const SSkillAttr* skill) {
    constexpr int kHasStates = 1, kLacksStates = 14;
    if (!skill) return kLacksStates;
    if (skill->vecNeedStateA.IsEmpty()) return kHasStates;
    auto has = [this](uint16_t id) { return GetSkillState(id) != nullptr; };
    auto all = [&](const KVector<uint16_t>& ids) {
        for (uint16_t id : ids)
            if (!has(id)) return false;
        return true;
    };
    auto any = [&](const KVector<uint16_t>& ids) {
        for (uint16_t id : ids)
            if (has(id)) return true;
        return false;
    };
    switch (skill->wStateCheckMode) {
        case 0: return any(skill->vecNeedStateA) ? kHasStates : kLacksStates;
        case 1: return all(skill->vecNeedStateA) ? kHasStates : kLacksStates;
        case 2: return all(skill->vecNeedStateA) && any(skill->vecNeedStateB) ? kHasStates : kLacksStates;
        default: return kLacksStates;
    }
}
