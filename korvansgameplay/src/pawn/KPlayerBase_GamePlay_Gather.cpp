// KPlayerBase: the server's gathering updates (36/4 type 7, its record
// SGatherInfoUpdateRecord in world/UpdateInfoMessages.h). The tool's model
// and the weapon attribute of gathering mode come with the equipment of
// life skills; here the facing, the motion and the gather state's finish.
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "world/KCrystal.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr int32_t kGatherUpdateStateId = 10;
constexpr int32_t kGatherIdleMotion = 105;

}  // namespace

void KPlayerBase::SetGatherMotion(int32_t kind) {
    K_GUARD_BEGIN
    switch (kind) {
        case 0: SetMotion(7, 0.0, 0, 0.1f); break;
        case 1: SetMotion(6, 0.0, 0, 0.1f); break;
        case 2: SetMotion(8, 0.0, 0, 0.1f); break;
        case 3: SetGatherMotion(); break;
        default: SetMotion(kGatherIdleMotion, 0.0, 0, 0.1f); break;
    }
    K_GUARD_END(u"KPlayerBase::SetGatherMotion")
}

int KPlayerBase::S2CUpdateGatherInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    // The whole record from the message's start (the update's kind came
    // first).
    CMessageReader at(payload.Data(), payload.Size());
    SGatherInfoUpdateRecord update;
    if (!update.Read(at)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CUpdateGatherInfo: short update dropped\n");
        return -1;
    }
    const uint8_t start = update.byStart, kind = update.byKind;
    const uint32_t tool = update.dwToolItemID;
    const uint64_t targetId = update.qwTargetID;
    KActor* target = nullptr;
    if (GameClientBridge* bridge = KOrvansController::s_pBridge)
        if (bridge->FindKActor(uint32_t(targetId), uint32_t(targetId >> 32), &target) != 1) target = nullptr;
    KPlayerController* controller = GetPlayerController();
    const bool gathering = controller && controller->GetCurrentStateID() == kGatherUpdateStateId;
    if (start != 1) {
        // The end: another player's gathering motion stops.
        if (!m_bMainPlayer && gathering) SetMotion(kGatherIdleMotion, 0.0, 0, 0.1f);
        UndressGatherItem();
        return 0;
    }
    if (target) {
        if (KPawnBase::IsNPCKind(target->GetActorKind())) {
            auto* npc = dynamic_cast<KNPCBase*>(target);
            if (npc && npc->IsFunctionNPC()) return 0;
        }
    }
    const bool crystal = target && target->GetActorKind() == KCrystal::kCrystalActorKind;
    if (m_bMainPlayer) {
        if (target) {
            TurnPawn(target->m_Pos, 0.0);
            C2SSetPlayerYaw();
            if (!crystal) SetGatherMotion(int32_t(kind));
        }
        if (gathering) controller->m_GatherState.SetGatherFinished(1);
        return 0;
    }
    if (!gathering) return 0;
    if (target && !crystal) SetGatherMotion(tool == 0 ? kGatherIdleMotion : int32_t(kind));
    else if (!target && tool == 0) SetGatherMotion(kGatherIdleMotion);
    if (target) TurnPawn(target->m_Pos, 0.0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateGatherInfo")
}
