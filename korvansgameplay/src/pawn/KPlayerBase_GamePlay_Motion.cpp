// KPlayerBase: the idle motion, the end of a motion, the social motions and
// emotion symbols (main type 53, both ways), the emotions learned (50/9),
// and the presentation of an attack at its hit frames: hit emitters, the
// struck pawn's reaction, camera shakes, the floating number and the
// combat line of the chat (docs/pawns.md, "Hit presentation").
#include "MessageWriter.h"
#include "PlayerSteps.h"
#include "base/PlayerChatHooks.h"
#include "base/StateWindowHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "character/CharacterMotionManager.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/MotionManager.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerRules.h"
#include "scene/KLevel.h"
#include "scene/KShakeViewport.h"
#include "scene/KViewport.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"
#include "team/TeamManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kPeaceIdleMotion = 105;
constexpr int32_t kFightIdleMotion = 107;
constexpr int32_t kMotionLogCategory = 1;
constexpr uint8_t kNoResult = 18;
constexpr uint8_t kNoResultByte = 48;
constexpr int32_t kTrackBallMotionKind = 13;
constexpr int32_t kDragonMountItem = 5121;
constexpr uint16_t kDragonWeaponClass = 12;

// 53/1 and 53/2 of the server: the player, then the id at offset 15.
struct SPlayerMotionRecord {
    uint64_t qwObjectID = 0;
    uint8_t byId = 0;
    GAME_RECORD(SPlayerMotionRecord, qwObjectID, KPad{3}, byId)
};

KShakeViewport* LevelShake(KLevelBase* level) {
    auto* game = dynamic_cast<KLevel*>(level);
    auto* viewport = game ? dynamic_cast<KViewport*>(game->m_pViewport) : nullptr;
    return viewport ? viewport->m_pShake : nullptr;
}

bool UsableEmitterName(const KBasicString& name) { return !name.IsEmpty() && name != u"NONE"; }

// Region 3 and 7 put the amount before the name in the lines that carry both.
bool AmountFirst() {
    const int32_t region = KSystemConfig::LoadedRegionNo();
    return region == 3 || region == 7;
}

// The combat line's string id of a result kind for a role, 0 for none.
uint32_t HitTextId(int32_t role, uint8_t kind) {
    static constexpr uint32_t kBase[3] = {56401, 57201, 58201};
    if (role < 0 || role > 2) return 0;
    switch (kind) {
    case 0: return kBase[role];
    case 1: return kBase[role] + 1;
    case 4: return kBase[role] + 2;
    case 5: return kBase[role] + 3;
    case 7: return kBase[role] + 4;
    default: return 0;
    }
}

}  // namespace

// The idle motion (105, 107 in a fight) of the weapon motion set (set 0
// while riding restricts it): its default animation becomes the looping
// default of the motion id; play also starts its animation at once.
// A part a motion had hidden is shown first.
void KPlayerBase::IdleMotion(uint8_t play) {
    K_GUARD_BEGIN
    if (m_byWeaponHiddenByMotion) {
        HideWeapon(0);
        m_byWeaponHiddenByMotion = 0;
    }
    if (m_byCloakHiddenByMotion) {
        HideCloak(0);
        m_byCloakHiddenByMotion = 0;
    }
    KPlayerController* controller = GetPlayerController();
    const int32_t motion = controller && controller->m_bFightState ? kFightIdleMotion : kPeaceIdleMotion;
    // FindMotionEntry takes the weapon set (set 0 while riding restricts it).
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry) return;
    if (play && !entry->strAnimName.IsEmpty()) SetPlayMotion(motion, entry->strAnimName, 0.0, 1, 0.2f);
    if (!entry->strSecondName.IsEmpty()) KSkeletalMeshActor::SetDefaultMotion(motion, entry->strSecondName, 0.0);
    K_GUARD_END(u"KPlayerBase::IdleMotion")
}

// A play motion ended: the pawn's end, the controller's MotionEnd and
// motion-end event; the main player's social motion (any but 105) ends.
void KPlayerBase::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    K_GUARD_BEGIN
    KPawnBase::PlayMotionEndingFun(event, motion);
    if (KPlayerController* controller = GetPlayerController()) {
        controller->MotionEnd(event);
        controller->ClientEvent_PlayMotionEndingFun(event, event);
    }
    if (m_bMainPlayer && event != kPeaceIdleMotion && CMotionManager::Exists() &&
        CMotionManager::Instance()->m_bPlayingMotion)
        CMotionManager::Instance()->m_bPlayingMotion = 0;
    K_GUARD_END(u"KPlayerBase::PlayMotionEndingFun")
}

int KPlayerBase::C2SPlayMotion(uint8_t motionId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_SocialMotion, 1);
    message.WriteZeros(3);
    message.WriteU8(motionId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SPlayMotion")
}

int KPlayerBase::C2SPlayMotionSymbol(uint8_t emotionId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_SocialMotion, 2);
    message.WriteZeros(3);
    message.WriteU8(emotionId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SPlayMotionSymbol")
}

int KPlayerBase::S2CPlayMotion(CMessageReader& message) {
    K_GUARD_BEGIN
    SPlayerMotionRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CPlayMotion", 1, int32_t(message.Size()),
                                                      LeastRecordBytes<SPlayerMotionRecord>());
    CMotionManager* motions = CMotionManager::Exists() ? CMotionManager::Instance() : nullptr;
    if (m_bMainPlayer && motions) motions->m_bPlayingMotion = 1;
    SMotionData* row = nullptr;
    if (!motions || motions->GetMotionDatabyMotionID(record.byId, row) != 0 || !row) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMotionLogCategory,
                                            u" KPlayerBase::S2CPlayMotion GetMotionDatabyMotionID() ERROR = %d\n",
                                            int32_t(record.byId));
        return 0;
    }
    if (KPlayerController* controller = GetPlayerController()) controller->ServerEvent_PlayMotion(row->m_sAction);
    motions->ShowMotion(this, record.byId);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPlayMotion")
}

int KPlayerBase::S2CPlayEmotionSymbol(CMessageReader& message) {
    K_GUARD_BEGIN
    SPlayerMotionRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CPlayEmotionSymbol", 2,
                                                      int32_t(message.Size()), LeastRecordBytes<SPlayerMotionRecord>());
    CMotionManager* motions = CMotionManager::Exists() ? CMotionManager::Instance() : nullptr;
    // The symbol's animation as the emotion table gives it for a symbol (a
    // row of another kind has none, and says so in the log).
    KBasicString symbol;
    if (motions && m_pPlayerHeadInfo && motions->GetEmotSymbolAniName(record.byId, symbol) == 0 &&
        UsableEmitterName(symbol))
        m_pPlayerHeadInfo->PlayEmotionSymbol(symbol);
    if (motions) motions->ShowMotion(this, record.byId);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPlayEmotionSymbol")
}

int KPlayerBase::S2CSetMotionRes(CMessageReader& message) {
    K_GUARD_BEGIN
    // [0..7] the player, [11] the count, then one id a byte.
    const int32_t length = int32_t(message.Size());
    uint8_t count = 0;
    if (!message.Skip(11) || !message.ReadU8(count))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetMotionRes", 9, length, 12);
    if (message.Remaining() < count) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMotionLogCategory,
                                            u"KPlayerBase::S2CSetMotionRes %d emotions in %d bytes: the rest dropped\n",
                                            int32_t(count), length);
        count = uint8_t(message.Remaining());
    }
    CMotionManager* motions = CMotionManager::Exists() ? CMotionManager::Instance() : nullptr;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t id = 0;
        message.ReadU8(id);
        if (motions && motions->IsEmotionNameExist(id)) SetGameFunctionFlag(3, id, 1);
    }
    SPlayerChatHooks::RefreshShownEmotions();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetMotionRes")
}

void KPlayerBase::PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
    K_GUARD_BEGIN
    (void)motion;
    (void)index;
    // Animation data can name any index: one above 4 is no hit of ours.
    if (type > 4) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMotionLogCategory,
                                            u"KPlayerBase::PHitEventFun() hit kind %d ignored\n", int32_t(type));
        return;
    }
    if (type <= 1) {
        KPlayerBase* main = s_pMainPlayer;
        if (main && GetMotionFocusPawn() == main)
            if (KMainPlayerController* controller = MainControllerOf(*main)) controller->BeHitCmd();
        DamageEvent(type);
        return;
    }
    if (!m_bMainPlayer) return;
    if (KShakeViewport* shake = LevelShake(m_pLevel)) shake->PlayShake(int32_t(type) - 2);
    K_GUARD_END(u"KPlayerBase::PHitEventFun")
}

void KPlayerBase::DHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
    K_GUARD_BEGIN
    PHitEventFun(motion, type, index);
    K_GUARD_END(u"KPlayerBase::DHitEventFun")
}

KBasicString PlayerRules::HitEmitterName(uint8_t kind, int32_t rideItemId, uint16_t weaponClass,
                                         const SWEAPONATTR* weapon) {
    K_GUARD_BEGIN
    if (!weapon || (kind != 0 && kind != 1)) return KBasicString();
    if (rideItemId == kDragonMountItem) {
        if (weaponClass == kDragonWeaponClass) return KBasicString(kind == 0 ? u"ATTACK.DRCO02" : u"ATTACK.DRCR02");
        return KBasicString(kind == 0 ? u"ATTACK.DRCO01" : u"ATTACK.DRCR01");
    }
    return kind == 0 ? weapon->strHitEmitter1 : weapon->strHitEmitter2;
    K_GUARD_END(u"PlayerRules::HitEmitterName")
}

// The hit presentation of the current attack result (m_byHitResult,
// m_nHitValue) on the motion focus: the skill slot's hit, the weapon's
// (or the 5121 mount's) hit emitter, the shakes, then, unless partial,
// the floating number and the combat line, and the result reset to
// 18/48/0.
void KPlayerBase::DamageEvent(uint8_t partial) {
    K_GUARD_BEGIN
    const uint8_t kind = m_byHitResult;
    const int32_t amount = m_nHitValue;
    KPawnBase* struck = GetMotionFocusPawn();
    KPlayerBase* main = s_pMainPlayer;
    auto reset = [this] {
        m_byHitResult = kNoResult;
        m_byHitByte = kNoResultByte;
        m_nHitValue = 0;
    };
    // 1. A skill's hit frame goes to the current skill slot (the step the
    // NPC's hit frame shares: the emitter's hit, then the stored results).
    if (SSkillSlot* slot = GetSkillEffect(m_byCurSkillEffect)) {
        const int32_t index = m_byCurSkillEffect;
        if (slot->pEmitter) slot->pEmitter->StartMainEffectStep2();
        if (SSkillSlot* still = GetSkillEffect(index)) {
            const uint8_t launch = still->pSkill ? still->pSkill->byLaunchKind : 0;
            if (launch != 1 && launch != 4 && launch != 5 && still->bResultPending == 1) ShowSkillResults(index);
        }
        reset();
        return;
    }
    const SWEAPONATTR* weapon = GetWeaponAttr();
    if (!struck) {
        // 2. The struck pawn is gone: the weapon's effect where it stood.
        KVector3 point = m_vDeadFocusPos;
        point.z += 3.0f;
        if (weapon && (kind == 0 || kind == 1) && CEmitterManager::Exists()) {
            const KBasicString& name = kind == 0 ? weapon->strHitEmitter1 : weapon->strHitEmitter2;
            if (UsableEmitterName(name))
                CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(point, name, nullptr, true, false, 0, 0,
                                                                            0);
        }
    } else {
        // 3. Effects on the struck pawn.
        KEmitterActor* effect = nullptr;
        const bool concernsMain = main && (this == main || struck == main);
        if (kind == 0 || kind == 1) {
            uint16_t weaponClass = 0xFFFF;
            if (m_nRideItemID == kDragonMountItem && weapon && CItemManager::Exists()) {
                const SITEMATTR* attr = nullptr;
                if (CItemManager::Instance()->GetItemData(weapon->unItemID, attr) == 0 && attr)
                    weaponClass = attr->wClassify;
            }
            if (m_nRideItemID != kDragonMountItem) LaunchTrackBallHit(struck);
            const KBasicString name = PlayerRules::HitEmitterName(kind, m_nRideItemID, weaponClass, weapon);
            if (weapon && UsableEmitterName(name))
                effect = struck->SpawnEffectAttachment(name, weapon->strBoneName, KVector3{}, 1);
            struck->Event_PlayMotion(0x20);
            if (kind == 1 && concernsMain)
                if (KShakeViewport* shake = LevelShake(m_pLevel)) {
                    KVector3 dir{1.0f, 0.0f, 0.0f};
                    auto* level = dynamic_cast<KLevel*>(m_pLevel);
                    if (level && level->m_pViewport) level->m_pViewport->GetDir(dir, 1);
                    shake->PlayShake(dir.x, dir.y, dir.z, 6.0f, 0.04f, 0.08f);
                }
        } else if (kind == 5 && concernsMain) {
            if (KShakeViewport* shake = LevelShake(m_pLevel)) {
                const KVector3 d = m_Pos - struck->m_Pos;
                shake->PlayShake(d.x, d.y, d.z, 3.0f, 0.03f, 0.06f);
            }
        }
        struck->SetEmitterScale(effect);
    }
    // 4. A partial hit shows effects only.
    if (partial == 1) return;
    const KBasicString struckName = struck ? struck->m_strNickName : m_strDeadFocusName;
    const bool suppressed = amount != 0 && struck && struck->m_nHitCount > 0;
    const bool withAmount = kind == 0 || kind == 1;
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    auto showNumber = [&](int32_t hostile) {
        if (suppressed) return;
        KVector3 point = m_vDeadFocusPos;
        point.z += 3.0f;
        if (struck)
            struck->SpawnDamageEffect(kind, amount);
        else
            SpawnDamageEffect(point, kind, amount, hostile);
    };
    int32_t role = -1;
    if (main && this == main) {
        role = eHitRole_Attacker;
    } else if (main && (struck == main || (!struck && m_strDeadFocusName == main->m_strNickName))) {
        role = eHitRole_Struck;
    } else if (main && CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(uint64_t(m_nObjectID))) {
        role = eHitRole_TeamMember;
    }
    if (role == eHitRole_Attacker || role == eHitRole_Struck) showNumber(role == eHitRole_Attacker ? 1 : 0);
    const uint32_t text = role >= 0 ? HitTextId(role, kind) : 0;
    if (text != 0 && !(withAmount && suppressed && role != eHitRole_TeamMember)) {
        PawnState().m_nLastHitText = text;
        if (strings) {
            switch (role) {
            case eHitRole_Attacker:
                if (!withAmount)
                    strings->ShowGameMessage(text, struckName);
                else if (AmountFirst())
                    strings->ShowGameMessage(text, amount, struckName);
                else
                    strings->ShowGameMessage(text, struckName, amount);
                break;
            case eHitRole_Struck:
                if (withAmount)
                    strings->ShowGameMessage(text, m_strNickName, amount);
                else
                    strings->ShowGameMessage(text, m_strNickName);
                break;
            default:
                if (kind == 1 && AmountFirst())
                    strings->ShowGameMessage(text, m_strNickName, amount, struckName);
                else if (withAmount)
                    strings->ShowGameMessage(text, m_strNickName, struckName, amount);
                else
                    strings->ShowGameMessage(text, m_strNickName, struckName);
                break;
            }
        }
    }
    if (role == eHitRole_Struck && withAmount) {
        SStateWindowHooks::FlashPortrait(0.8f, 0x000080FFu);
        SStateWindowHooks::PlayPortraitRhythm();
    }
    // 5. The result is presented.
    reset();
    K_GUARD_END(u"KPlayerBase::DamageEvent")
}

// The projectile of weapon motion kind 13 (skill 29232) toward the pawn.
void KPlayerBase::LaunchTrackBallHit(KPawnBase* target) {
    K_GUARD_BEGIN
    if (!target || m_nWeaponMotionType != kTrackBallMotionKind || !GetSkillEffect(0)) return;
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(kTrackBallSkill, 1) : nullptr;
    if (!skill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMotionLogCategory,
                                            u"KPlayerBase::LaunchTrackBallHit skill %d not in the skill table\n",
                                            int32_t(kTrackBallSkill));
        return;
    }
    LaunchTrackBallInSlot0(skill, target, kNoResult);
    K_GUARD_END(u"KPlayerBase::LaunchTrackBallHit")
}
