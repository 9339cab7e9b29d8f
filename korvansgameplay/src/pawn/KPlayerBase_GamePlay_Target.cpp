// KPlayerBase: the on-duty pet records, and the lock-and-hunt request 43/0
// (mode 0 the target was given up, 1 the enemy was given up, 2 a pawn was
// selected, 3 one was selected to be attacked).
#include <algorithm>

#include "MessageWriter.h"
#include "audio/SystemSoundManager.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "skills/SkillManager.h"
#include "world/MapManager.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PawnDataChangeManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint32_t kTargetSetSound = 21;
constexpr uint32_t kTargetLostSound = 22;
constexpr int32_t kShortcutRefreshUpdate = 7;

void PlayTargetSound(uint32_t sound) {
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(sound);
}

}  // namespace

void KPlayerBase::UpdateTargetBloodUI() {
    // The target window draws its bars, name and level again from the
    // target's values at its next frame.
    if (!KWindowManager::Exists()) return;
    if (KDialogBase* target = KWindowManager::Instance()->GetDialog(eDialog_TargetBloodDlg)) target->OnDirtyNotify();
}

void KPlayerBase::ForgetPawn(KPawnBase* gone) {
    KPawnBase::ForgetPawn(gone);
    if (gone && m_pTargetPawn == gone) SetTargetPawn(nullptr);
}

int KPlayerBase::SetTargetPawn(KActor* actor) {
    K_GUARD_BEGIN
    KPawnBase* pawn = actor && actor->IsKindOf(KRUNTIME_CLASS(KPawnBase)) ? static_cast<KPawnBase*>(actor) : nullptr;
    const bool main = this == s_pMainPlayer;
    if (!pawn) {
        m_pTargetPawn = nullptr;
        m_qwTargetID = 0;
        if (main) {
            if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, eDialog_TargetBloodDlg, 0);
            PlayTargetSound(kTargetLostSound);
        }
        return -1;
    }
    if (pawn == m_pTargetPawn) return -1;
    m_pTargetPawn = pawn;
    m_qwTargetID = pawn->GetObjectID();
    // The player and its target observe each other's death.
    if (CPawnDataChangeManager::Exists()) CPawnDataChangeManager::Instance()->ObserveEachOther(pawn, this);
    if (!main) return 0;
    UpdateTargetBloodUI();
    UpdateShortcutUI();
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateSkillStateUI(pawn);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, eDialog_TargetBloodDlg, 0);
    PlayTargetSound(kTargetSetSound);
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, kShortcutRefreshUpdate);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetTargetPawn")
}

int KPlayerBase::SetTargetPawnByRid(uint64_t id) {
    K_GUARD_BEGIN
    if (id == m_qwTargetID) return -1;
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    if (!bridge) bridge = KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    if (!bridge || id == 0 || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) actor = nullptr;
    return SetTargetPawn(actor);
    K_GUARD_END(u"KPlayerBase::SetTargetPawnByRid")
}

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

int KPlayerBase::C2SStartAtk() {
    K_GUARD_BEGIN
    if (IsInSafeArea()) {
        // An instance map fights in its safe areas unless its instance is
        // one of 104-106 (the instance id: instance types stop at 16).
        const KPlayerBase* main = s_pMainPlayer ? s_pMainPlayer : this;
        const SMapData* map = main->m_pNowMapData;
        const SMapInstanceInfo* instance = map ? map->m_pInstance : nullptr;
        if (!instance || (instance->m_nInstanceID >= 104 && instance->m_nInstanceID <= 106)) return -1;
    }
    if (!m_pEnemyPawn) return -1;
    int32_t hw = 0, hh = 0;
    GetMapHalfSize(hw, hh);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 43, 1);
    message.WriteU16(uint16_t(int32_t(m_Pos.x + float(hw))));
    message.WriteU16(uint16_t(int32_t(m_Pos.y + float(hh))));
    message.WriteU64(m_pEnemyPawn->GetObjectID());
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SStartAtk")
}

KPlayerBase::SOnDutyPet* KPlayerBase::GetOnDutyPetActor(uint64_t petId) {
    for (const std::unique_ptr<SOnDutyPet>& pet : m_vecpOnDutyPet)
        if (pet && pet->qwPetID == petId) return pet.get();
    return nullptr;
}
