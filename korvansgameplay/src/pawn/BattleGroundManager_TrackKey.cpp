// The battleground's key track effect: the flight of the grabbed keys to
// the player who took them (CBattleGroundManager::SpawnTrackParticle, from
// the battleground messages of KPlayerBase). It reads and sets the player's
// key counts and hands the emitter the player's callback, so it is defined
// with the pawns; the rest of the manager stands in src/team/.
#include "team/BattleGroundManager.h"

#include "base/GamePlaySettings.h"
#include "bridge/GameClientBridge.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "skills/KSkillEmitter_TrackKey.h"
#include "skills/SkillManager.h"

int32_t CBattleGroundManager::SpawnTrackParticle(uint64_t playerId, const KVector3& start, uint8_t newCount,
                                                 uint16_t skillId, uint8_t skillLevel) {
    K_GUARD_BEGIN
    SGamePlaySettings* engine = GamePlaySettings();
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    if (!bridge) bridge = GameClientBridge::OpenBridge();
    if (!bridge && engine) bridge = engine->GetGameBridge();
    KActor* actor = nullptr;
    if (bridge) bridge->FindKActor(uint32_t(playerId), uint32_t(playerId >> 32), &actor);
    KPlayerBase* player = actor && !actor->IsDestroyed() && actor->IsKindOf(KRUNTIME_CLASS(KPlayerBase))
                              ? static_cast<KPlayerBase*>(actor)
                              : nullptr;
    if (!player) return -1;
    // A count not above the one on its way shows at once.
    if (player->m_nKeyTarget >= int32_t(newCount)) {
        player->SetDisplayKeyNum(newCount);
        player->m_nKeyTarget = newCount;
        return 1;
    }
    const int32_t amount = int32_t(newCount) - player->m_nKeyTarget;
    player->m_nKeyTarget = newCount;
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, skillLevel) : nullptr;
    KLevel* level = g_pActiveLevel ? g_pActiveLevel : engine ? EngineServices()->GetActiveKLevel() : nullptr;
    if (!skill || !level) {
        player->SetDisplayKeyNum(newCount);
        return 1;
    }
    KVector3 from = start;
    from.z += 15.0f;
    KActor* spawned = level->SpawnKActor(KRUNTIME_CLASS(KSkillEmitter_TrackKey), from, KRotation{}, 1, 1, 0);
    auto* emitter = dynamic_cast<KSkillEmitter_TrackKey*>(spawned);
    SSkillEmitterSpawn spawn;
    spawn.pCaster = player;
    spawn.qwTargetID = playerId;
    spawn.vTargetPos = from;
    spawn.pSkillData = skill;
    if (!emitter || emitter->SetDefaultValue(&spawn) != 0) {
        if (spawned) level->DestroyKActor(spawned);
        player->SetDisplayKeyNum(newCount);
        return 1;
    }
    emitter->m_pHitObject = player;
    emitter->m_nHitArg = amount;
    emitter->m_pfnHitCallBack = &KPlayerBase::FeedbackAddKeyNum;
    emitter->InitProperties();
    return 0;
    K_GUARD_END(u"CBattleGroundManager::SpawnTrackParticle")
}
