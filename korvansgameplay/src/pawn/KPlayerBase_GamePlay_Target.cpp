// KPlayerBase: the on-duty pet records, and the lock-and-hunt request 43/0
// (mode 0 the target was given up, 1 the enemy was given up, 2 a pawn was
// selected, 3 one was selected to be attacked).
#include <algorithm>

#include "MessageWriter.h"
#include "PlayerSteps.h"
#include "audio/SystemSoundManager.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerRules.h"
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
#include "base/MissionHooks.h"
#include "base/StringInfoManager.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

namespace {

constexpr uint32_t kTargetSetSound = 21;
constexpr uint32_t kTargetLostSound = 22;
constexpr int32_t kShortcutRefreshUpdate = 7;
constexpr int32_t kCastState = 36;
constexpr uint8_t kGuideTipNpcKind = 51;
constexpr const char16_t* kTargetMarkPackage = u"FFX001.010";
constexpr const char16_t* kEnemyMarkPackage = u"FFX001.011";

// The guide tips of a kind-51 NPC by its menu: shown when one of the items
// exists (the life-skill row also when none does and the description names
// a life-skill mentor).
struct SNpcGuideTip {
    int32_t items[8];
    int32_t bit, stringId, tip;
    bool lifeSkillMentor;
};
constexpr SNpcGuideTip kNpcGuideTips[] = {
    {{8, -1, -1, -1, -1, -1, -1, -1}, 41, 14153, 65036, false},
    {{8, -1, -1, -1, -1, -1, -1, -1}, 22, 14202, 65021, false},
    {{11, -1, -1, -1, -1, -1, -1, -1}, 39, 14155, 65034, false},
    {{12, -1, -1, -1, -1, -1, -1, -1}, 5, 14201, 65004, false},
    {{6, -1, -1, -1, -1, -1, -1, -1}, 49, 14154, 65044, false},
    {{13, 15, 14, 16, 17, 18, 19, 20}, 50, 14200, 65045, true},
    {{22, 23, -1, -1, -1, -1, -1, -1}, 33, 14232, 65028, false},
};

void PlayTargetSound(uint32_t sound) {
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(sound);
}

}  // namespace

void KPlayerBase::UpdateTargetBloodUI() {
    K_GUARD_BEGIN
    // The target window draws its bars, name and level again from the
    // target's values at its next frame.
    if (!KWindowManager::Exists()) return;
    if (KDialogBase* target = KWindowManager::Instance()->GetDialog(eDialog_TargetBloodDlg)) target->OnDirtyNotify();
    K_GUARD_END(u"KPlayerBase::UpdateTargetBloodUI")
}

void KPlayerBase::ForgetPawn(KPawnBase* gone) {
    K_GUARD_BEGIN
    KPawnBase::ForgetPawn(gone);
    if (gone && m_pTargetPawn == gone) SetTargetPawn(nullptr);
    if (gone && GetMobControlPawn() == gone) SetMobControlPawn(nullptr);
    K_GUARD_END(u"KPlayerBase::ForgetPawn")
}

namespace {

// The guide tips selecting a function NPC offers (once each).
void ShowNpcGuideTips(KPlayerBase& self, KPawnBase* pawn) {
    K_GUARD_BEGIN
    const uint32_t kind = pawn ? pawn->GetActorKind() : 0;
    if (kind != KPlayerBase::kNPCActorKind && kind != KPlayerBase::kPetActorKind) return;
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    if (!npc || !npc->IsFunctionNPC()) return;
    KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
    auto pop = [&](int32_t bit, int32_t tip, uint32_t stringId) {
        if (self.GetGameFunctionFlag(0, bit)) return;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(stringId, text);
        self.PawnState().m_nLastGuideTip = tip;
        if (tips) tips->PopTip(bit, tip, text, 0);
    };
    KNPCDescribe* menu = npc->m_pNPCDescribe;
    auto has = [&](int32_t item) { return menu && menu->CheckNpcMenuItemExist(item, -1) == 1; };
    if (npc->m_pNPCData && npc->m_pNPCData->m_byKind == kGuideTipNpcKind) {
        for (const SNpcGuideTip& row : kNpcGuideTips) {
            bool shown = false;
            for (int32_t item : row.items)
                if (item >= 0 && has(item)) shown = true;
            if (!shown && row.lifeSkillMentor) {
                bool none = true;
                for (int32_t item : row.items)
                    if (item >= 0 && has(item)) none = false;
                KBasicString value;
                shown = none && menu &&
                        menu->GetVarValue(KBasicString(u"MAIN"), KBasicString(u"LIFESKILLMENTOR"), value) == 100;
            }
            if (shown) pop(row.bit, row.tip, row.stringId);
        }
    }
    if (!SMissionHooks::IsQuestStatus(npc->m_nNPCID, 0)) return;
    if (has(0)) pop(7, 65006, 14136);
    K_GUARD_END(u"ShowNpcGuideTips")
}

}  // namespace

int KPlayerBase::SetTargetPawn(KActor* actor) {
    K_GUARD_BEGIN
    KPawnBase* pawn = actor && actor->IsKindOf(KRUNTIME_CLASS(KPawnBase)) ? static_cast<KPawnBase*>(actor) : nullptr;
    const bool main = this == s_pMainPlayer;
    if (!pawn) {
        if (main && m_pTargetPawn) ClearDisplayMark(m_pTargetPawn);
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
    // The player and its target observe each other's death (a player that
    // selects itself observes nobody).
    if (pawn != this && CPawnDataChangeManager::Exists())
        CPawnDataChangeManager::Instance()->ObserveEachOther(pawn, this);
    if (!main) return 0;
    UpdateTargetBloodUI();
    UpdateShortcutUI();
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateSkillStateUI(pawn);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, eDialog_TargetBloodDlg, 0);
    PlayTargetSound(kTargetSetSound);
    ShowNpcGuideTips(*this, pawn);
    SetDisplayMark1(pawn);
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, kShortcutRefreshUpdate);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetTargetPawn")
}

// The enemy: a new one moves the enemy mark (the main player's cast is
// reported interrupted first); null clears it (the caller sends 43/0
// mode 1). -1 for null, 0 otherwise.
int KPlayerBase::SetEnemyPawn(KPawnBase* pawn) {
    K_GUARD_BEGIN
    const bool main = this == s_pMainPlayer;
    if (!pawn) {
        KPawnBase* old = m_pEnemyPawn;
        if (main && old) ClearDisplayMark(old);
        // The callers that give the enemy up send 43/0 mode 1 themselves.
        KPawnBase::SetEnemyPawn(nullptr);
        // The target's own mark comes back once the enemy's is gone.
        if (main && old && old == m_pTargetPawn) SetDisplayMark1(old);
        return -1;
    }
    if (pawn == m_pEnemyPawn) return 0;
    if (main) {
        KPlayerController* controller = GetPlayerController();
        if (controller && controller->GetCurrentStateID() == kCastState)
            if (KMainPlayerController* own = MainControllerOf(*this)) own->SendInterruptSkill();
        if (m_pEnemyPawn) ClearDisplayMark(m_pEnemyPawn);
        SetDisplayMark2(pawn);
    }
    // The pawn base stores it and, for another pawn, the two observers.
    KPawnBase::SetEnemyPawn(pawn);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetEnemyPawn")
}

float PlayerRules::MarkSize(const KPawnBase* pawn) {
    return pawn ? (pawn->m_OBB.m_vExtent.x + pawn->m_OBB.m_vExtent.y) / 6.0f : 1.0f;
}

namespace {

KEmitterActor* MakeMark(KPlayerBase& player, const char16_t* package) {
    if (!CEmitterManager::Exists()) return nullptr;
    return CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(player.m_Pos, KBasicString(package), nullptr,
                                                                       true, false, 0, 0, 0);
}

void ShowMark(KEmitterActor* mark, const KPawnBase* pawn) {
    if (!mark || !pawn) return;
    const float size = PlayerRules::MarkSize(pawn);
    mark->SetEmitterVisible(true);
    mark->m_vScaleSize = KVector3{size, size, mark->m_vScaleSize.z};
    mark->SetPosition(pawn->m_Pos);
}

}  // namespace

void KPlayerBase::SetDisplayMark1(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!m_pTargetMark) m_pTargetMark = MakeMark(*this, kTargetMarkPackage);
    if (!m_pTargetMark) return;
    if (!pawn || pawn == m_pEnemyPawn) {
        // The enemy mark stands in for the target's.
        m_pTargetMark->SetEmitterVisible(false);
        return;
    }
    ShowMark(m_pTargetMark, pawn);
    K_GUARD_END(u"KPlayerBase::SetDisplayMark1")
}

void KPlayerBase::SetDisplayMark2(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!m_pEnemyMark) m_pEnemyMark = MakeMark(*this, kEnemyMarkPackage);
    if (!m_pEnemyMark) return;
    if (!pawn) {
        m_pEnemyMark->SetEmitterVisible(false);
        return;
    }
    ShowMark(m_pEnemyMark, pawn);
    if (pawn == m_pTargetPawn && m_pTargetMark) m_pTargetMark->SetEmitterVisible(false);
    K_GUARD_END(u"KPlayerBase::SetDisplayMark2")
}

void KPlayerBase::ClearDisplayMark(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    if (pawn == m_pTargetPawn && m_pTargetMark) m_pTargetMark->SetEmitterVisible(false);
    if (pawn == m_pEnemyPawn && m_pEnemyMark) m_pEnemyMark->SetEmitterVisible(false);
    pawn->ClearDisplayMark();
    K_GUARD_END(u"KPlayerBase::ClearDisplayMark")
}

void KPlayerBase::EraseEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    if (emitter == m_pTargetMark) {
        m_pTargetMark = nullptr;
    } else if (emitter == m_pEnemyMark) {
        m_pEnemyMark = nullptr;
    } else if (emitter == PawnState().m_pActivityEmitter) {
        PawnState().m_pActivityEmitter = nullptr;
        PawnState().m_bActivityMarkShown = 0;
    } else {
        // The potential aura is an effect attachment of the pawn: the pawn
        // base forgets the attachment, the player its handle, so that the
        // next aura change never destroys an ended one.
        if (emitter == PawnState().m_pPotentialAura) PawnState().m_pPotentialAura = nullptr;
        KPawnBase::EraseEmitter(emitter);
    }
    K_GUARD_END(u"KPlayerBase::EraseEmitter")
}

// The weapon record's range plus the range bonus (when the bonus needs
// no weapon class or the worn weapon has it, and the sum fits 16 bits).
uint16_t KPlayerBase::GetAtkRange() {
    K_GUARD_BEGIN
    const SWEAPONATTR* weapon = GetWeaponAttr();
    const uint16_t base = weapon ? weapon->wAtkRange : 0;
    const float sum = float(base) + m_fRangeBonus;
    const bool classFits = m_nWeaponClass == -1 || IsEquipRequireWeapon(m_nWeaponClass);
    if (sum <= 65535.0f && classFits) return uint16_t(int32_t(sum) & 0xFFFF);
    return base;
    K_GUARD_END(u"KPlayerBase::GetAtkRange")
}

// Whether the player wields a usable weapon of the class: the item of doll
// slot 6, or of slot 8 when slot 6 is empty (a left-hand item of class above
// 15 is no weapon); an item that cannot be used now (disarmed) fails.
bool KPlayerBase::IsEquipRequireWeapon(int32_t weaponClass) {
    K_GUARD_BEGIN
    if (weaponClass > 15) return false;
    for (const int32_t slot : {6, 8}) {
        CCompItemData* item = nullptr;
        if (GetDollEquip(slot, item) != 100 || !item) continue;
        const SITEMATTR* attr = nullptr;
        if (!LookupItem(item->GetItemID(), attr) || !attr) return false;
        if (slot == 8 && attr->wClassify > 15) return false;
        return CheckItemUsable(item->GetItemID()) == 0 && int32_t(attr->wClassify) == weaponClass;
    }
    return false;
    K_GUARD_END(u"KPlayerBase::IsEquipRequireWeapon")
}

// The target by its object id (the server's 43/0 and 43/3): -1 for the
// current target's id, else SetTargetPawn with the pawn the bridge
// knows by it (null when none).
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

// Lock and hunt: sends 43/0 with the
// mode and the pawn's id halves; the bridge's answer.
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

// 43/1 (16 bytes): the attack on the enemy starts, with the player's
// terrain position. Refused (-1) without an enemy, and in a safe area
// unless the current map is an instance of a kind outside 104-106.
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

