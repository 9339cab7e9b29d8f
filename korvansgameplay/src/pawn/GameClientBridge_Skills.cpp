// The bridge's handlers of skills and fights (42, 43) and the shortcut bar
// (51).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "base/OrvansDialogKinds_Hud_State.h"
#include "skills/PlayerShortcut.h"
#include "bridge/ObjectMessages.h"
#include "pawn/FightMessages.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// The state window redraws the pending skill value and the cool-downs (a
// redraw any window answers: the window's kind alone finds it).
void NotifySkillStateWindow() {
    // Skill messages can be handled while no window manager exists; the redraw is then skipped and
    // the skill data set by the caller stays as it is.
    if (!KWindowManager::Exists()) return;
    if (auto* state = KWindowManager::Instance()->FindDialog<KDialogBase>(eDialog_StateDlg)) state->OnDirtyNotify();
}

// Tries the pawn's own controller first and then the player's, which needs a cast to
// KOrvansController. Null comes back for an actor that is neither, or a player whose controller is
// missing or of another class, so callers must test the result.
KOrvansController* SkillController(KActor* actor) {
    if (auto* pawn = KPawnBase::FromActor(actor)) return pawn->GetController();
    if (auto* player = GameClientBridge::AsPlayer(actor)) return dynamic_cast<KOrvansController*>(player->GetController());
    return nullptr;
}

}  // namespace

// Routes a skill message by its sub command to the player or pawn named by the id at the front of
// the payload. Results pass through from the called method, with -1 when the receiver is missing
// or of the wrong kind.
int GameClientBridge::ProcessSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType == 9) {
        // Handled ahead of the actor lookup, so this confirmation reaches the main player whether
        // or not the payload names a known actor.
        KPlayerBase* main = MainPlayer();
        return main ? main->S2CReviveSkillConfirm(message) : -1;
    }
    KActor* actor = FindPayloadActor(message);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return -1;
    KPlayerBase* player = AsPlayer(actor);
    // Null for other players and for NPCs, which makes sub commands 12 to 15 return -1 for them.
    KPlayerBase* main = player && player->m_bMainPlayer ? player : nullptr;
    auto* pawn = dynamic_cast<KPawnBase*>(actor);
    switch (byCmdType) {
    case 1:
        // The player test must come first: a player that also casts to KPawnBase would otherwise
        // take the pawn's S2CUseSkill.
        if (player) return player->S2CUseSkill(message);
        return pawn ? pawn->S2CUseSkill(message) : -1;
    case 2: return pawn ? pawn->S2CShareDamage(message) : -1;
    case 3: return pawn ? pawn->S2CSkillPull(message) : -1;
    case 4: return pawn ? pawn->S2CState(message) : -1;
    case 5: return pawn ? pawn->S2CUpdateSkillState(message) : -1;
    case 6: return pawn ? pawn->S2CSpawnEffect(message) : -1;
    case 8: return pawn ? pawn->S2CSnockBack(message) : -1;
    case 10: return pawn ? pawn->S2CSetSkillRunSpeed(message) : -1;
    case 12: return main ? main->S2CPoisonManufacture(message) : -1;
    case 13: {
        if (!main) return -1;
        auto* mainPawn = dynamic_cast<KPawnBase*>(static_cast<KActor*>(main));
        if (!mainPawn) return 0;
        // The window is redrawn only after the counter update reports 0; a failed one returns -1
        // and leaves the display alone.
        if (mainPawn->S2CUpdateStateCounter(message) != 0) return -1;
        NotifySkillStateWindow();
        return 0;
    }
    case 14: {
        if (!main) return -1;
        auto* mainPawn = dynamic_cast<KPawnBase*>(static_cast<KActor*>(main));
        // Unlike sub command 13, the redraw here depends neither on the cast nor on a result.
        if (mainPawn) mainPawn->SetSkillCoolDown(message);
        NotifySkillStateWindow();
        return 0;
    }
    case 15: return main ? main->UpdateGWSkillShortCut(message) : -1;
    // An unlisted sub command such as 7 is ignored with 0, but only once its actor was found to be
    // a pawn kind; otherwise -1 was returned above.
    default: return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSkillCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Skill, GameClientBridge, ProcessSkillCommand);

// Handles lock and hunt, attack start and stop, targets and fight state. The lookup leaves the
// reader at the id, so each case decides whether to skip it, pass it on or read it as part of a
// record.
int GameClientBridge::ProcessSkill2Command(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KActor* actor = FindPayloadActor(message);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return -1;
    KPlayerBase* player = AsPlayer(actor);
    KPawnBase* pawn = KPawnBase::FromActor(actor);
    switch (byCmdType) {
    case 0: {
        if (!player || !player->m_bMainPlayer) return -1;
        auto* controller = dynamic_cast<KMainPlayerController*>(player->GetController());
        if (!controller) return -1;
        return controller->S2CLockAndHunt(message);
    }
    case 1:
    case 2: {
        KOrvansController* controller = SkillController(actor);
        // A pawn without a controller has nothing to start or stop, and this counts as handled,
        // whereas the move handler returns -1 for it.
        if (!controller) return 0;
        message.Skip(8);  // the id: the controller reads the attack after it
        return byCmdType == 1 ? controller->S2CStartAtk(message) : controller->S2CStopAtk(message);
    }
    case 3: {
        SObjectPairRecord targetOf;
        if (!ReadRecord(message, targetOf)) return -1;
        const uint64_t target = targetOf.qwOtherID;
        if (player) {
            // The main player's own target is not changed by this message: the record is read,
            // then dropped with 0.
            if (!player->m_bMainPlayer) player->SetTargetPawnByRid(target);
            return 0;
        }
        if (pawn) pawn->SetEnemyPawnByRid(target);
        return 0;
    }
    case 4: return pawn ? pawn->S2CFightState(message) : -1;
    case 5: {
        if (!player || !player->m_bMainPlayer) return -1;
        SMonsterEnemyRecord enemy;
        if (!ReadRecord(message, enemy)) return -1;
        // The first id takes bytes 0 to 7 and names the main player; offset 8 finds the second
        // actor, which receives the enemy id from the record.
        KActor* other = FindPayloadActor(message, 8);
        // An NPC that is not known here is no error, so the message is dropped with 0.
        if (!other || !KPawnBase::IsNPCKind(other->GetActorKind())) return 0;
        if (auto* npc = dynamic_cast<KPawnBase*>(other)) npc->SetEnemyPawnByRid(enemy.qwEnemyID);
        return 0;
    }
    default: return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSkill2Command")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Skill2, GameClientBridge, ProcessSkill2Command);

int GameClientBridge::ProcessUICommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType != 0) return 0;
    // Shortcut replies for any actor but the main player are refused.
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    // The action byte decides; each reply reads its record from the
    // payload's start (a short one is dropped with a log line).
    CMessageReader peek(message);
    SObjectByteRecord action;
    // Only the copy advances. Reading the action from message itself would make the shortcut
    // methods start behind the id and action byte.
    if (!ReadRecord(peek, action)) return -1;
    CPlayerShortcut* shortcut = player->GetPlayerShortcut();
    switch (action.byValue) {
    case eShortcutAction_Update: return shortcut->S2CUpdateShortcut(message);
    case eShortcutAction_Add: return shortcut->S2CAddShortcut(message);
    case eShortcutAction_Delete: return shortcut->S2CDelShortcut(message);
    case eShortcutAction_Swap: return shortcut->S2CSwapShortcut(message);
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessUICommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_UI, GameClientBridge, ProcessUICommand);
