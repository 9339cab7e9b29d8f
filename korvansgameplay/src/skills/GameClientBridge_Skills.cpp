// The bridge's handlers of skills and fights (42, 43) and the shortcut bar
// (51).
#include "bridge/GameClientBridge.h"

#include <cstring>

#include "base/OrvansDialogKinds_Hud.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// Rebuilds a float from four little-endian bytes. The bits go through memcpy because reading an
// integer as a float through a cast pointer breaks the aliasing rules. The callers check the
// payload length first.
float FloatAt(const uint8_t* p) {
    const uint32_t bits = LoadLe<uint32_t>(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The state window redraws the pending skill value and the cool-downs (a
// redraw any window answers: the window's kind alone finds it).
void NotifySkillStateWindow() {
    if (!KWindowManager::Exists()) return;
    if (auto* state = KWindowManager::Instance()->FindDialog<KDialogBase>(eDialog_StateDlg)) state->OnDirtyNotify();
}

// Finds the fighting controller of either kind of actor: a pawn hands over its own, a player's is
// cast to the type. Null means neither way gave one, and the attack commands then do nothing.
KOrvansController* SkillController(KActor* actor) {
    if (auto* pawn = KPawnBase::FromActor(actor)) return pawn->GetController();
    if (auto* player = GameClientBridge::AsPlayer(actor)) return dynamic_cast<KOrvansController*>(player->GetController());
    return nullptr;
}

}  // namespace

int GameClientBridge::ProcessSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    const uint8_t* p = message.Data();
    const int32_t n = int32_t(message.Size());
    // Handled before the actor lookup, since this command goes straight to the main player and
    // needs no actor from the payload.
    if (byCmdType == 9) {
        KPlayerBase* main = MainPlayer();
        return main ? main->S2CReviveSkillConfirm(message) : -1;
    }
    KActor* actor = FindPayloadActor(message);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return -1;
    KPlayerBase* player = AsPlayer(actor);
    // Set only when the addressed actor is the main player himself, so commands 12 to 15 return -1
    // when they name anyone else.
    KPlayerBase* main = player && player->m_bMainPlayer ? player : nullptr;
    auto* pawn = dynamic_cast<KPawnBase*>(actor);
    switch (byCmdType) {
    // The player test comes first, so a player's own handler takes the skill and the pawn handler
    // serves the remaining actors.
    case 1:
        if (player) return player->S2CUseSkill(message);
        return pawn ? pawn->S2CUseSkill(message) : -1;
    case 2: return pawn ? pawn->S2CShareDamage(message) : -1;
    // Two floats follow the first eight bytes, hence 16. They are moved by half the map size, so a
    // sent x of 600 on a map with half width 512 is stored as 88. With no current skill area the
    // pending target stays as it was.
    case 3: {
        if (!pawn || !PayloadHolds(message, 16)) return -1;
        float area = 0.0f;
        if (!pawn->GetCurSkillArea(area)) return 0;
        int32_t halfW = 0, halfH = 0;
        pawn->GetMapHalfSize(halfW, halfH);
        pawn->m_bPendingGroundTarget = 1;
        pawn->m_fPendingGroundArea = area;
        pawn->m_vPendingGroundTarget = KVector3{FloatAt(p + 8) - float(halfW), FloatAt(p + 12) - float(halfH), 0.0f};
        return 0;
    }
    case 4: return pawn ? pawn->S2CState(message) : -1;
    case 5: return pawn ? pawn->S2CUpdateSkillState(message) : -1;
    case 6: return pawn ? pawn->S2CSpawnEffect(message) : -1;
    case 8: return pawn ? pawn->S2CSnockBack(message) : -1;
    // The rate is a signed 16-bit number at byte 8, so it can be negative.
    case 10:
        if (!pawn || !PayloadHolds(message, 10)) return -1;
        pawn->m_fAddMoveRate = float(LoadLe<int16_t>(p + 8));
        return 0;
    case 12: return main ? main->S2CPoisonManufacture(message) : -1;
    case 13: {
        if (!main || !PayloadHolds(message, 12)) return -1;
        auto* mainPawn = dynamic_cast<KPawnBase*>(static_cast<KActor*>(main));
        if (!mainPawn) return 0;
        const int32_t value = LoadLe<int32_t>(p + 8);
        // A non-zero value is stored only while the pending flag is up. Zero, or a value that
        // comes when nothing is pending, clears the flag, the value and the companion together.
        if (value != 0 && mainPawn->m_bPendingSkillValue) {
            mainPawn->m_nPendingSkillValue = value;
        } else {
            mainPawn->m_bPendingSkillValue = 0;
            mainPawn->m_nPendingSkillValue = 0;
            mainPawn->m_nPendingSkillCompanion = 0;
        }
        NotifySkillStateWindow();
        return 0;
    }
    case 14: {
        if (!main) return -1;
        auto* mainPawn = dynamic_cast<KPawnBase*>(static_cast<KActor*>(main));
        if (mainPawn) mainPawn->SetSkillCoolDown(message);
        NotifySkillStateWindow();
        return 0;
    }
    case 15: return main ? main->UpdateGWSkillShortCut(message) : -1;
    default: return 0;
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_Skill, GameClientBridge, ProcessSkillCommand);

int GameClientBridge::ProcessSkill2Command(uint8_t byCmdType, CMessageReader& message) {
    KActor* actor = FindPayloadActor(message);
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return -1;
    const uint8_t* p = message.Data();
    const int32_t n = int32_t(message.Size());
    KPlayerBase* player = AsPlayer(actor);
    KPawnBase* pawn = KPawnBase::FromActor(actor);
    switch (byCmdType) {
    case 0: {
        if (!player || !player->m_bMainPlayer) return -1;
        auto* controller = dynamic_cast<KMainPlayerController*>(player->GetController());
        if (!controller) return -1;
        // A new reader over the whole payload makes the controller start at byte 0, whatever has
        // been read from the message before.
        CMessageReader record(p, message.Size());
        return controller->S2CLockAndHunt(record);
    }
    case 1:
    case 2: {
        KOrvansController* controller = SkillController(actor);
        if (!controller) return 0;
        CMessageReader record(p, message.Size());
        // Steps over the eight bytes that named the actor, so start and stop handlers begin at
        // their own fields.
        record.Skip(8);
        return byCmdType == 1 ? controller->S2CStartAtk(record) : controller->S2CStopAtk(record);
    }
    case 3: {
        if (!PayloadHolds(message, 16)) return -1;
        const uint64_t target = LoadLe<uint64_t>(p + 8);
        if (player) {
            // The main player's target is not changed by this message, yet the command still
            // counts as handled.
            if (!player->m_bMainPlayer) player->SetTargetPawnByRid(target);
            return 0;
        }
        if (pawn) pawn->SetEnemyPawnByRid(target);
        return 0;
    }
    case 4: return pawn ? pawn->S2CFightState(message) : -1;
    // Three ids of eight bytes: the main player at 0, the NPC at 8 and the NPC's new enemy at 16,
    // which makes 24. An actor that is missing or no NPC is passed over with 0.
    case 5: {
        if (!player || !player->m_bMainPlayer || !PayloadHolds(message, 24)) return -1;
        KActor* other = FindPayloadActor(message, 8);
        if (!other || !KPawnBase::IsNPCKind(other->GetActorKind())) return 0;
        if (auto* npc = dynamic_cast<KPawnBase*>(other)) npc->SetEnemyPawnByRid(LoadLe<uint64_t>(p + 16));
        return 0;
    }
    default: return 0;
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_Skill2, GameClientBridge, ProcessSkill2Command);

int GameClientBridge::ProcessUICommand(uint8_t byCmdType, CMessageReader& message) {
    if (byCmdType != 0) return 0;
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    // Byte 8 holds the sub-command, so nine bytes are the least that can be read here.
    if (!player || !PayloadHolds(message, 9)) return -1;
    const int32_t n = int32_t(message.Size());
    switch (message.Data()[8]) {
    case 0: return PendingOperation(u"CPlayerShortcut::S2CUpdateShortcut", n);
    case 1: return PendingOperation(u"CPlayerShortcut::S2CAddShortcut", n);
    case 2: return PendingOperation(u"CPlayerShortcut::S2CDelShortcut", n);
    case 3: return PendingOperation(u"CPlayerShortcut::S2CSwapShortcut", n);
    default: return -1;
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_UI, GameClientBridge, ProcessUICommand);
