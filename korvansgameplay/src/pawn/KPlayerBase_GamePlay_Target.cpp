// KPlayerBase: the on-duty pet records, and the lock-and-hunt request 43/0
// (mode 0 the target was given up, 1 the enemy was given up, 2 a pawn was
// selected, 3 one was selected to be attacked).
#include "MessageWriter.h"
#include "audio/SystemSoundManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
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
    if (KDialogBase* target = KWindowManager::Instance()->GetDialog(KOrvanTargetBloodDlg::kKind)) target->OnDirtyNotify();
}

int KPlayerBase::SetTargetPawn(KActor* actor) {
    K_GUARD_BEGIN
    KPawnBase* pawn = actor && actor->IsKindOf(KRUNTIME_CLASS(KPawnBase)) ? static_cast<KPawnBase*>(actor) : nullptr;
    const bool main = this == s_pMainPlayer;
    if (!pawn) {
        m_pTargetPawn = nullptr;
        m_qwTargetID = 0;
        if (main) {
            if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, KOrvanTargetBloodDlg::kKind, 0);
            PlayTargetSound(kTargetLostSound);
        }
        return -1;
    }
    if (pawn == m_pTargetPawn) return -1;
    m_pTargetPawn = pawn;
    m_qwTargetID = pawn->GetObjectID();
    if (!main) return 0;
    UpdateTargetBloodUI();
    UpdateShortcutUI();
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateSkillStateUI(pawn);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, KOrvanTargetBloodDlg::kKind, 0);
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

KPlayerBase::SOnDutyPet* KPlayerBase::GetOnDutyPetActor(uint64_t petId) {
    for (const std::unique_ptr<SOnDutyPet>& pet : m_vecpOnDutyPet)
        if (pet && pet->qwPetID == petId) return pet.get();
    return nullptr;
}
