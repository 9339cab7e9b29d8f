// KPlayerBase: the server's gathering updates (36/4 type 7, its record
// SGatherInfoUpdateRecord in world/UpdateInfoMessages.h). The tool's model
// and the weapon swap: the tool hangs on the right hand while the weapon
// and off-hand models are off, and all goes back when gathering ends.
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "pawn/PlayerPawnState.h"
#include "ui/KOrvansWindowManager.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"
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

namespace {

// The tool of doll position 5, or 0.
uint32_t GatherToolAtDoll(KPlayerBase& self) {
    CCompItemData* tool = nullptr;
    return self.GetDollEquip(5, tool) == 100 && tool ? tool->GetItemID() : 0u;
}

// Gathering starts with a tool: the weapon motion is put aside and, unless
// the tool's model is on already, the weapon and off-hand models come off.
void DressOffWeaponsForGather(KPlayerBase& self, uint32_t toolId) {
    K_GUARD_BEGIN
    if (toolId == 0 || self.IsAttachGatherEquip(toolId)) return;
    CCompItemData* item = nullptr;
    if (self.GetDollEquip(6, item) == 100 && item) self.DeteachEquip(item->GetItemID(), 17);
    item = nullptr;
    if (self.GetDollEquip(8, item) == 100 && item) self.DeteachEquip(item->GetItemID(), 8);
    K_GUARD_END(u"DressOffWeaponsForGather")
}

// Gathering ends: the weapon and off-hand models go back on the doll.
void ReattachWeaponsAfterGather(KPlayerBase& self) {
    K_GUARD_BEGIN
    KOrvansWindowManager* windows = KOrvansWindowManager::Exists() ? KOrvansWindowManager::Instance() : nullptr;
    CCompItemData* item = nullptr;
    if (self.GetDollEquip(6, item) == 100 && item) {
        const SITEMATTR* attr = nullptr;
        self.AttachEquip(item->GetItemID(), 17);
        if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(item->GetItemID(), attr) == 0 && attr &&
            self.GetWeaponAttr())
            self.m_fRateValueA = float(self.GetWeaponAttr()->byAtkSpeed) / 100.0f;
        if (windows) windows->UpdatePlayerDollUI(&self);
    }
    item = nullptr;
    if (self.GetDollEquip(8, item) == 100 && item) {
        self.AttachEquip(item->GetItemID(), 8);
        if (windows) windows->UpdatePlayerDollUI(&self);
    }
    K_GUARD_END(u"ReattachWeaponsAfterGather")
}

}  // namespace

// Gathering ends: the tool of doll position 5, when its model is on the
// hand, comes off, the weapon motion comes back and the weapon (6) and
// off-hand (8) models are hung again.
void KPlayerBase::UndressGatherItem() {
    K_GUARD_BEGIN
    PawnState().m_bGatherItemDressed = 0;
    const uint32_t tool = GatherToolAtDoll(*this);
    // Gathering mode ends even when no tool went on (a crystal), so the
    // weapon motion never stays put aside.
    if (m_bGathering) SetGatherMotionType(0);
    if (tool == 0 || !IsAttachGatherEquip(tool)) return;
    DeteachGatherEquip(tool);
    ReattachWeaponsAfterGather(*this);
    K_GUARD_END(u"KPlayerBase::UndressGatherItem")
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
    KOrvansWindowManager* windows = KOrvansWindowManager::Exists() ? KOrvansWindowManager::Instance() : nullptr;
    const SITEMATTR* toolAttr = nullptr;
    const bool knownTool =
        tool != 0 && CItemManager::Exists() && CItemManager::Instance()->GetItemData(tool, toolAttr) == 0 && toolAttr;
    KPlayerController* controller = GetPlayerController();
    const bool gathering = controller && controller->GetCurrentStateID() == kGatherUpdateStateId;
    if (start != 1) {
        // The end: another player puts the tool away and its weapons back.
        if (!m_bMainPlayer) {
            const bool worn = knownTool && IsAttachGatherEquip(tool);
            if (worn) DeteachGatherEquip(tool);
            if (gathering && worn) ReattachWeaponsAfterGather(*this);
            // The motion stops with the gathering, with or without a tool
            // model (a tool the item table lacks played the motion alone).
            if (gathering) SetMotion(kGatherIdleMotion, 0.0, 0, 0.1f);
        }
        if (windows) windows->UpdatePlayerDollUI(this);
        return 0;
    }
    KActor* target = nullptr;
    GameClientBridge* bridge =
        GameClientBridge::Dispatching() ? GameClientBridge::Dispatching() : KOrvansController::s_pBridge;
    if (bridge)
        if (bridge->FindKActor(uint32_t(targetId), uint32_t(targetId >> 32), &target) != 1) target = nullptr;
    if (target && KPawnBase::IsNPCKind(target->GetActorKind())) {
        auto* npc = dynamic_cast<KNPCBase*>(target);
        if (npc && npc->IsFunctionNPC()) return 0;
    }
    const bool crystal = target && target->GetActorKind() == KCrystal::kCrystalActorKind;
    bool special = false;
    if (target && target->GetActorKind() == KInteractiveActor::kInteractiveActorKind)
        if (auto* point = dynamic_cast<KInteractiveActor*>(target))
            special = point->GetInterActiveNPCData() && point->GetInterActiveNPCData()->m_byKind == 6;
    if (m_bMainPlayer) {
        if (!special) {
            SetGatherMotionType(1);
            const uint32_t own = GatherToolAtDoll(*this);
            if (target) {
                TurnPawn(target->m_Pos, 0.0);
                C2SSetPlayerYaw();
                if (!crystal) {
                    // The weapons come off only for the tool that replaces
                    // them: at a crystal (no tool) they stay on the hands.
                    if (own) {
                        DressOffWeaponsForGather(*this, own);
                        AttachGatherEquip(own);
                    }
                    SetGatherMotion(int32_t(kind));
                }
            }
        } else if (target) {
            TurnPawn(target->m_Pos, 0.0);
            C2SSetPlayerYaw();
            if (!crystal) SetGatherMotion(int32_t(kind));
        }
        if (gathering) controller->m_GatherState.SetGatherFinished(1);
        if (windows) windows->UpdatePlayerDollUI(this);
        return 0;
    }
    if (gathering) {
        if (special && target) {
            if (!crystal) SetGatherMotion(int32_t(kind));
            TurnPawn(target->m_Pos, 0.0);
        } else {
            if (tool != 0 && target) {
                if (!crystal) {
                    // A tool the item table lacks gets the motion without a model.
                    if (knownTool) {
                        DressOffWeaponsForGather(*this, tool);
                        AttachGatherEquip(tool);
                    }
                    SetGatherMotion(int32_t(kind));
                }
                TurnPawn(target->m_Pos, 0.0);
            } else if (tool == 0) {
                SetGatherMotion(kGatherIdleMotion);
            }
        }
    }
    if (windows) windows->UpdatePlayerDollUI(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateGatherInfo")
}
