// The tutorial player's controller: input handed on to the tutorial
// manager, the locks of a simulated fight, and the fights of the combat
// lesson played without a server.
#include "tutorial/KTutorialManagerController.h"

#include <cmath>
#include <cstring>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KNPCBase.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "tutorial/KTutorialPlayer.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "skills/SkillManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

namespace {

constexpr int32_t kTutorialControllerLog = 13;
constexpr int32_t kTutorialEscapeKey = 1;
constexpr uint16_t kTutorialMovieDialog = 0x200;
constexpr uint32_t kTutorialEscapeText = 17606;
constexpr uint32_t kTutorialYesNoBox = 24;
constexpr uint8_t kTutorialHintCursor = 15;
constexpr uint8_t kTutorialTalkNpcKind = 51;
constexpr float kTutorialClickReach = 25.0f;
// Player states the fights use.
constexpr int32_t kStateRun = 0, kStateAtk = 1, kStateStand = 2, kStateDead = 3, kStateTalk = 7, kStateCast = 36,
                  kStateLaunch = 37;

// A debug text of the controller: logged, and shown as a game message
// while debug texts are on.
void TutorialControllerDebug(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kTutorialControllerLog, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Asks Exists() before Instance(), which leaves callers a single null test to make.
CTutorialManager* TutorialManagerOrNull() { return CTutorialManager::Exists() ? CTutorialManager::Instance() : nullptr; }

// Height is left out: two points one above the other have a gap of 0.
float HorizontalGap(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Copies bytewise because the record's offsets are not all aligned for their types: 64-bit ids sit
// at 20 and 36. The value lands in the host's byte order. Nothing checks the bounds, so the buffer
// must already reach offset + sizeof(T).
template <class T>
void PutAt(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace

// ---- helpers -----------------------------------------------------------------------------------

KPlayerBase* KTutorialManagerController::TutorialPlayer() const {
    K_GUARD_BEGIN
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager ? manager->GetPlayer() : nullptr;
    K_GUARD_END(u"KTutorialManagerController::TutorialPlayer")
}

// Locked while a skill walk, one of the four phases or a chase is under way. m_bHuntMob and
// m_bUseSkillPending do not count: the walk of a plain attack locks through m_bChase, and UseSkill
// tests a pending use itself.
bool KTutorialManagerController::IsLocked() const {
    return m_bHuntBySkill || m_bCastPhase || m_bHitPhase || m_bLaunchPhase || m_bFinishPhase || m_bChase;
}

// Fills in the seconds each phase waits, in the order cast, hit, launch, finish. Integer division
// lets neighbouring types share a row: type 5 gives 5 / 2 = 2 and so 0.6, 0.6, 0.6 and 1.0, in sum
// 2.8 s with a cast and 2.2 s without. From type 10 on the times are 0, so the phases pass one per
// frame without a wait.
void KTutorialManagerController::PhaseTimes(uint8_t characterType, double out[4]) {
    K_GUARD_BEGIN
    switch (characterType / 2) {
    case 0:
    case 1: out[0] = 0.6, out[1] = 0.1, out[2] = 0.1, out[3] = 1.4; break;
    case 2:
    case 3: out[0] = 0.6, out[1] = 0.6, out[2] = 0.6, out[3] = 1.0; break;
    case 4: out[0] = 0.6, out[1] = 0.1, out[2] = 0.1, out[3] = 1.0; break;
    default: out[0] = out[1] = out[2] = out[3] = 0.0; break;
    }
    K_GUARD_END(u"KTutorialManagerController::PhaseTimes")
}

// Lays out one phase of a skill use as the bytes that FeedPhase hands to SetSkillData. Bytes not
// written, such as 8, 9, 18 and 19, stay 0 from the fill. The last write is at offset 52, so
// kUseRecordBytes must be at least 53. The enemy's id goes in twice, and the height of its
// position not at all.
std::vector<uint8_t> KTutorialManagerController::BuildUseRecord(uint64_t casterId, uint64_t enemyId,
                                                                const KVector3& enemyPos, uint16_t skillId,
                                                                uint8_t phase, uint8_t characterType) {
    K_GUARD_BEGIN
    std::vector<uint8_t> record(kUseRecordBytes, 0);
    PutAt<uint64_t>(record, 0, casterId);
    // On a little-endian machine 256 is stored as the bytes 0 and 1, at offsets 10 and 11. The
    // level stays 1 here, whatever level UseSkill was given.
    PutAt<uint16_t>(record, 10, 256);  // slot 0, level 1
    record[12] = phase;
    record[13] = 1;
    PutAt<uint16_t>(record, 14, skillId);
    const uint8_t race = characterType / 2;
    // The 12 is for the launch phase of races other than 2 and 3. Type 1 is race 0 and gets 12 at
    // launch and 10 in the other phases; type 5 is race 2 and gets 10 throughout.
    PutAt<uint16_t>(record, 16, phase == kPhaseLaunch && race != 2 && race != 3 ? 12 : 10);
    PutAt<uint64_t>(record, 20, enemyId);
    PutAt<float>(record, 28, enemyPos.x);
    PutAt<float>(record, 32, enemyPos.y);
    PutAt<uint64_t>(record, 36, enemyId);
    PutAt<int32_t>(record, 44, -1);
    PutAt<int32_t>(record, 48, 0);
    record[52] = 2;
    return record;
    K_GUARD_END(u"KTutorialManagerController::BuildUseRecord")
}

// Gives 200 within range, and 201 beyond it or without a player. Squares are compared, so no root
// is needed, and the border counts as within: range 5 and a point 3 and 4 units off give 25 < 25,
// which is false, so 200.
int32_t KTutorialManagerController::CheckDistance(const KVector3& point, uint16_t range) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialPlayer();
    if (!player) return 201;
    const float dx = point.x - player->m_Pos.x, dy = point.y - player->m_Pos.y;
    return float(range) * float(range) < dx * dx + dy * dy ? 201 : 200;
    K_GUARD_END(u"KTutorialManagerController::CheckDistance")
}

// ---- the frame ---------------------------------------------------------------------------------

void KTutorialManagerController::Tick(double dt) {
    K_GUARD_BEGIN
    KMainPlayerController::Tick(dt);
    CTutorialManager* manager = TutorialManagerOrNull();
    if (!manager || !manager->GetCurrentState() || manager->GetNowLessonID() != kCombatLessonIndex) return;
    KPlayerBase* player = TutorialPlayer();
    // The cooldown is checked on the level 1 data, whatever level is in use. Any answer but 1 ends
    // the frame here, so hunts, waiting blows, phases and the use lock stand still until the check
    // passes. The finish phase leaves m_pUseSkillData set, so the test also runs between uses.
    if (m_pUseSkillData) {
        const SSkillAttr* first =
            CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(m_pUseSkillData->wSkillID, 1) : nullptr;
        if (!player || !first || player->CheckCoolDown(*first, player->GetEnemyPawn()) != 1) return;
    }
    // Repeated each frame to measure the distance anew while player and monster move. HuntMob
    // lowers the flag itself once the monster is in reach.
    if (m_bHuntMob) HuntMob();
    // A blow asked for during the last one strikes as soon as that is over.
    if (m_nPendingBlows > 0 && !m_bHuntMob && !IsLocked() && GetCurrentStateID() != kStateAtk) {
        // Taken off before the blow: HuntMob may answer by walking first, and the blow then comes
        // at the end of that walk without being counted a second time.
        --m_nPendingBlows;
        if (player && m_pHuntMob && m_pHuntMob == player->GetEnemyPawn())
            HuntMob();
        else
            m_nPendingBlows = 0;  // the monster is no longer the one fought
    }
    // Comes before RunPhases, so a phase opened by the end of the walk already counts this frame's
    // dt.
    if (m_bHuntBySkill) HuntMobByUsingSkill();
    RunPhases(dt);
    // The way out for a use that never gets to its finish phase, because the skill was unknown,
    // the enemy was missing or a phase was refused: after kUseLockSeconds UseSkill accepts a
    // request again. The finish phase lowers the flag itself.
    if (m_bUseSkillPending) {
        m_dUseLockTime += dt;
        if (m_dUseLockTime >= kUseLockSeconds) {
            m_dUseLockTime = 0.0;
            m_bUseSkillPending = 0;
        }
    }
    K_GUARD_END(u"KTutorialManagerController::Tick")
}

// Drives a skill use as a chain of flags: when a phase's time is over, the phase is fed to the
// player and the next flag is raised for a later frame to find. Time beyond the limit is dropped,
// not carried over: with frames of 0.25 s a phase of 0.6 s ends at 0.75, and the next one starts
// counting from 0.
void KTutorialManagerController::RunPhases(double dt) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialPlayer();
    if (!player) return;
    double times[4];
    PhaseTimes(player->GetCharacterType(), times);
    int32_t* flags[4] = {&m_bCastPhase, &m_bHitPhase, &m_bLaunchPhase, &m_bFinishPhase};
    static constexpr uint8_t kCodes[4] = {kPhaseCast, kPhaseHit, kPhaseLaunch, kPhaseFinish};
    for (int32_t phase = 0; phase < 4; ++phase) {
        if (!*flags[phase]) continue;
        m_dPhaseTime += dt;
        // A hair of slack: ten frames of 0.1 s reach a second.
        if (m_dPhaseTime + 1e-9 < times[phase]) return;
        // Timer and flag are reset before the phase is fed, so a refusal leaves no flag up and the
        // chain stops. The pending use then runs out through the timer in Tick.
        m_dPhaseTime = 0.0;
        *flags[phase] = 0;
        if (!FeedPhase(kCodes[phase])) return;  // refused: the use ends here
        switch (phase) {
        case 0:
            m_CastState.m_fPassTime = 0.0f;
            m_CastState.m_fTime = player->m_fCastTime;
            SetCurrentState(kStateCast, 1, 0.0f);
            m_bHitPhase = 1;
            break;
        case 1: m_bLaunchPhase = 1; break;
        case 2:
            m_LaunchState.m_fPassTime = 0.0f;
            m_LaunchState.m_fTime = player->m_fProcessTime;
            SetCurrentState(kStateLaunch, 0, 0.0f);
            m_bFinishPhase = 1;
            break;
        // The hit is reported and the cooldown started at the very end, so a use that was broken
        // off does neither. m_pUseSkillData cannot be null here, as FeedPhase has just tested it.
        default:
            if (CTutorialManager* manager = TutorialManagerOrNull())
                if (KPawnBase* enemy = player->GetEnemyPawn()) manager->OnPlayerAttackMob(enemy->GetObjectID());
            if (auto* tutorial = dynamic_cast<KTutorialPlayer*>(GetPawn()))
                tutorial->StartCoolDown(m_pUseSkillData->wSkillID, m_pUseSkillData->byLev,
                                        m_pUseSkillData->fCoolDown);
            m_bUseSkillPending = 0;
            m_dUseLockTime = 0.0;
            break;
        }
        return;  // one phase at a time
    }
    K_GUARD_END(u"KTutorialManagerController::RunPhases")
}

// Reads the enemy's position afresh, so the phases follow an enemy that moves. True only when
// SetSkillData gives 0; a missing player, enemy or skill counts as a refusal and ends the use in
// RunPhases.
bool KTutorialManagerController::FeedPhase(uint8_t phase) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialPlayer();
    KPawnBase* enemy = player ? player->GetEnemyPawn() : nullptr;
    if (!player || !enemy || !m_pUseSkillData) return false;
    const std::vector<uint8_t> record = BuildUseRecord(player->GetObjectID(), enemy->GetObjectID(), enemy->m_Pos,
                                                       m_pUseSkillData->wSkillID, phase, player->GetCharacterType());
    return player->SetSkillData(m_pUseSkillData, record.data(), record.size()) == 0;
    K_GUARD_END(u"KTutorialManagerController::FeedPhase")
}

// ---- skill use and hunting ---------------------------------------------------------------------

int KTutorialManagerController::UseSkill(uint16_t skillId, uint8_t level) {
    K_GUARD_BEGIN
    if (m_bUseSkillPending) {
        TutorialControllerDebug(u"DEBUG: UseSkill Lock");
        return 0;
    }
    // Only the combat lesson times the phases: a use accepted elsewhere
    // would lock the controller for good.
    CTutorialManager* manager = TutorialManagerOrNull();
    if (!manager || !manager->GetCurrentState() || manager->GetNowLessonID() != kCombatLessonIndex) {
        TutorialControllerDebug(u"DEBUG: UseSkill Not In The Combat Lesson");
        return 0;
    }
    // Raised before the lock test and the skill lookup, so a result of 1 says that the request was
    // taken, not that a use began. If the skill is unknown, nothing starts and Tick's timer lowers
    // the flag.
    m_bUseSkillPending = 1;
    m_dUseLockTime = 0.0;
    if (IsLocked()) {
        TutorialControllerDebug(u"DEBUG: UseSkill Lock");
        return 1;
    }
    m_pUseSkillData = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
    if (m_pUseSkillData) {
        // The finish phase does not change the player's state, so a use that follows closely can
        // still find the launch state and has to leave it first.
        if (GetCurrentStateID() == kStateLaunch) SetCurrentState(kStateStand, 1, 0.0f);
        // Either opens the first phase or starts the walk up to the enemy; Tick carries on from
        // the flags it leaves behind.
        HuntMobByUsingSkill();
    }
    return 1;
    K_GUARD_END(u"KTutorialManagerController::UseSkill")
}

// A first click marks the pawn and a second one attacks it, since HuntMob runs here only for a
// pawn that is already the target or the enemy. m_pHuntMob is set before that call because HuntMob
// reads it. A null pawn changes nothing, and the earlier m_pHuntMob stays.
void KTutorialManagerController::ClickMob(KPawnBase* pawn) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialPlayer();
    if (!player || !pawn) return;
    m_pHuntMob = pawn;
    if (pawn == player->GetTargetPawn() || pawn == player->GetEnemyPawn()) {
        HideClickMark();
        HuntMob();
    }
    if (pawn->GetActorKind() == KPawnBase::kPlayerActorKind)
        player->SetTargetPawn(pawn);
    else
        player->SetEnemyPawn(pawn);
    K_GUARD_END(u"KTutorialManagerController::ClickMob")
}

// Takes one step of a plain attack and is made to be called repeatedly: too far away it starts or
// renews the walk, in reach it strikes, and during a running blow it stores the request for later.
void KTutorialManagerController::HuntMob() {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialPlayer();
    KPawnBase* mob = m_pHuntMob;
    if (!player || !mob) {
        m_bHuntMob = 0;
        return;
    }
    const float range = float(player->GetAtkRange());
    const float r1 = mob->GetCollisionRadius(), r2 = player->GetCollisionRadius();
    // The chase aims one unit nearer than this test asks, so that a finished walk passes it. Radii
    // 10.5 and 12 with a range of 30 give 55.5, cut to 55, for the test and 54 for the chase. With
    // equal values the walk could end just outside and the blow would not come.
    if (CheckDistance(mob->m_Pos, uint16_t(r1 + range + r2 + 3.0f)) == 201) {
        m_bHuntMob = 1;
        StartChase(mob->GetObjectID(), uint16_t(r1 + range + r2 + 2.0f), nullptr);
        player->SetDestPosition(mob->m_Pos);
        if (GetCurrentStateID() != kStateRun) SetCurrentState(kStateRun, 0, 0.0f);
        return;
    }
    m_bHuntMob = 0;
    if (GetCurrentStateID() == kStateAtk) {
        // The blow runs: this attack waits for its end, as long as the
        // practice still needs the hit (the list holds the hits not landed;
        // the running blow's is off it already).
        CTutorialManager* manager = TutorialManagerOrNull();
        // With two ids left in the list two requests are stored and a third is dropped, so no more
        // blows wait than hits are needed. Without a manager nothing is stored.
        if (manager && size_t(m_nPendingBlows) < manager->m_vecAttackIds.size()) ++m_nPendingBlows;
        return;
    }
    // The hit is reported when the blow starts, not when it ends; the count of waiting blows above
    // relies on this.
    if (CTutorialManager* manager = TutorialManagerOrNull())
        if (KPawnBase* enemy = player->GetEnemyPawn()) manager->OnPlayerAttackMob(enemy->GetObjectID());
    // The order matters: the run ends, the chase stops and the player turns to the monster, and
    // the attack state is entered last, when the hit fields and the focus pawn are in place.
    SetCurrentState(kStateStand, 1, 0.0f);
    StopChase(m_pChaseCmd);
    player->TurnPawn(mob->m_Pos, 0.0);
    player->m_byHitByte = 0;
    player->m_nHitValue = 1;
    player->SetMotionFocusPawn(mob);
    SetCurrentState(kStateAtk, 1, 0.0f);
    K_GUARD_END(u"KTutorialManagerController::HuntMob")
}

// Decides between walking and starting the use. UseSkill calls it once, and Tick repeats it while
// m_bHuntBySkill is up. An enemy is required for every target type, even those that need no
// approach, because FeedPhase refuses to work without one.
void KTutorialManagerController::HuntMobByUsingSkill() {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialPlayer();
    KPawnBase* enemy = player ? player->GetEnemyPawn() : nullptr;
    if (!enemy || !m_pUseSkillData) return;
    const SSkillAttr& skill = *m_pUseSkillData;
    const uint8_t type = skill.wTargetType;
    // Types 0, 1, 6 to 9 and 13 are measured to the enemy's edge, type 4 to the point it stands
    // on, and 2, 3, 5 and 12 need no walk. Another type, such as 10, opens its phase at once and
    // leaves a chase untouched.
    const bool atEnemy = type <= 1 || (type >= 6 && type <= 9) || type == 13;
    const bool onGround = type == 4;
    const bool noApproach = type == 2 || type == 3 || type == 5 || type == 12;
    auto standStill = [&] {
        StopChase(m_pChaseCmd);
        m_bHuntBySkill = 0;
        // A run is the one state broken off here; a player in another state keeps it.
        if (GetCurrentStateID() == kStateRun) SetCurrentState(kStateStand, 1, 0.0f);
    };
    if (atEnemy || onGround) {
        const float distance = HorizontalGap(player->m_Pos, enemy->m_Pos);
        const float playerRadius = player->GetCollisionRadius(), enemyRadius = enemy->GetCollisionRadius();
        float gap = distance - playerRadius - (atEnemy ? enemyRadius : 0.0f);
        // Overlapping circles give a negative gap: distance 20 with radii 10 and 15 is -5. Without
        // the clamp a minimum distance of 0 would be greater than that, and the skill would be
        // refused at close quarters.
        if (gap < 0.0f) gap = 0.0f;
        if (float(skill.wMinDistance) > gap) return;
        const uint16_t reach = player->CalculateSkillDistance(&skill);
        // With distance 100, radii 10 for the player and 15 for the enemy, and a reach of 60, the
        // gap is 75, so the player walks until the centres are 15 + 60 + 10 = 85 apart. For a
        // ground skill the gap is 90 and the walk ends at 10 + 60 = 70.
        if (gap > float(reach)) {
            m_bHuntBySkill = 1;
            if (atEnemy)
                StartChase(enemy->GetObjectID(), uint16_t(enemyRadius + float(reach) + playerRadius), nullptr);
            else
                StartChasePos(enemy->m_Pos.x, enemy->m_Pos.y, uint16_t(playerRadius + float(reach)), nullptr);
            if (GetCurrentStateID() != kStateRun) SetCurrentState(kStateRun, 0, 0.0f);
            return;
        }
        standStill();
    } else if (noApproach) {
        standStill();
    }
    // A skill without a cast time enters the chain at the hit phase, so no cast phase is waited
    // for or fed to the player.
    if (skill.fCastTime > 0.0f)
        m_bCastPhase = 1;
    else
        m_bHitPhase = 1;
    m_dPhaseTime = 0.0;
    K_GUARD_END(u"KTutorialManagerController::HuntMobByUsingSkill")
}

// ---- input -------------------------------------------------------------------------------------

int KTutorialManagerController::OnKeyUp(int32_t key) {
    K_GUARD_BEGIN
    if (IsLocked()) {
        TutorialControllerDebug(u"DEBUG: OnKeyUp UseSkill Lock");
        return 1;
    }
    if (CTutorialManager* manager = TutorialManagerOrNull()) manager->OnKeyUp(key);
    return 1;
    K_GUARD_END(u"KTutorialManagerController::OnKeyUp")
}

// The lock is tested before Escape as well, so the question cannot be opened during a walk or a
// skill use. Other keys go to the main controller first and then to the tutorial manager.
int KTutorialManagerController::OnKeyDown(int32_t key) {
    K_GUARD_BEGIN
    if (IsLocked()) {
        TutorialControllerDebug(u"DEBUG: OnKeyDown UseSkill Lock");
        return 1;
    }
    CTutorialManager* manager = TutorialManagerOrNull();
    if (key == kTutorialEscapeKey) {
        // Escape in a lesson asks whether to go back to the lesson
        // selection; the tutorial pauses while the question is open.
        if (!manager || !manager->GetCurrentState() || manager->GetNowLessonID() < 0 || !KWindowManager::Exists())
            return 1;
        KDialogBase* movie = KWindowManager::Instance()->GetDialog(kTutorialMovieDialog);
        if (!movie) return 1;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kTutorialEscapeText, text);
        // The pause comes after the test for the movie window, because that window's callback is
        // what ends it. Pausing without the window would leave nobody to lift the pause.
        manager->SetTutorialPause(1);
        // Answered as every question of the tutorial is, by the movie
        // window: the pause ends; Yes goes back to the lesson selection.
        KWindowManager::Instance()->MessageBox(&text, kTutorialYesNoBox, movie, &KOrvanTutorialMovieDlg::MessageDlgCallBack,
                                               1, 1, 1, 0, KOrvanTutorialMovieDlg::eCmd_LeaveLesson, 0, nullptr, 0, 0.0f,
                                               0, 0, 0);
        return 1;
    }
    KMainPlayerController::OnKeyDown(key);
    if (manager) manager->OnKeyDown(key);
    return 1;
    K_GUARD_END(u"KTutorialManagerController::OnKeyDown")
}

// The main controller handles the click first, but the result is the tutorial manager's, or 0
// without a manager or a point.
int KTutorialManagerController::OnLButtonDown(SClientPoint* point) {
    K_GUARD_BEGIN
    KMainPlayerController::OnLButtonDown(point);
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager && point ? manager->OnLButtonDown(*point) : 0;
    K_GUARD_END(u"KTutorialManagerController::OnLButtonDown")
}

int KTutorialManagerController::OnRButtonDown(SClientPoint* point) {
    K_GUARD_BEGIN
    KMainPlayerController::OnRButtonDown(point);
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager && point ? manager->OnLButtonDown(*point) : 0;
    K_GUARD_END(u"KTutorialManagerController::OnRButtonDown")
}

int KTutorialManagerController::OnLButtonUp(SClientPoint* point) {
    K_GUARD_BEGIN
    KMainPlayerController::OnLButtonUp(point);
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager && point ? manager->OnLButtonUp(*point) : 0;
    K_GUARD_END(u"KTutorialManagerController::OnLButtonUp")
}

int KTutorialManagerController::OnRButtonUp(SClientPoint* point) {
    K_GUARD_BEGIN
    KMainPlayerController::OnRButtonUp(point);
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager && point ? manager->OnLButtonDown(*point) : 0;
    K_GUARD_END(u"KTutorialManagerController::OnRButtonUp")
}

int KTutorialManagerController::OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    KMainPlayerController::OnMouseMove(point, dx, dy);
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager && point ? manager->OnMouseMove(point->x, point->y, dx) : 0;
    K_GUARD_END(u"KTutorialManagerController::OnMouseMove")
}

int KTutorialManagerController::OnMouseWheel(SClientPoint* point, int32_t delta) {
    K_GUARD_BEGIN
    KMainPlayerController::OnMouseWheel(point, delta);
    CTutorialManager* manager = TutorialManagerOrNull();
    return manager ? manager->OnMouseWheel(delta, 0) : 0;
    K_GUARD_END(u"KTutorialManagerController::OnMouseWheel")
}

void KTutorialManagerController::UpdateCursorState(SClientPoint* point) {
    K_GUARD_BEGIN
    if (m_bHintCursor) return;
    KMainPlayerController::UpdateCursorState(point);
    K_GUARD_END(u"KTutorialManagerController::UpdateCursorState")
}

// Switches the hint cursor on or off. While it is on, the overload that takes a point returns at
// once, so mouse movement cannot replace the hint. Switching off sets cursor type 0 and lets the
// normal updates run again. A literal 0 as argument picks this overload, and nullptr picks the
// other.
void KTutorialManagerController::UpdateCursorState(int32_t on) {
    K_GUARD_BEGIN
    const uint8_t cursor = on ? kTutorialHintCursor : 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->m_byUICursor = cursor;
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(cursor);
    m_bHintCursor = on ? 1 : 0;
    K_GUARD_END(u"KTutorialManagerController::UpdateCursorState")
}

// ---- clicks ------------------------------------------------------------------------------------

int KTutorialManagerController::OnSelectDownEvent(const KVector3& point) {
    K_GUARD_BEGIN
    if (IsLocked()) {
        TutorialControllerDebug(u"DEBUG: OnSelectDownEvent Lock");
        return 0;
    }
    KActor* hover = m_pHoverActor;
    switch (m_nCursorType) {
    case kCursorNormal:
    case kCursorAttack: {
        if (auto* npc = dynamic_cast<KNPCBase*>(hover)) {
            // A monster without NPC data counts as selectable; the data can only forbid the click.
            if (npc->IsMonster() && (!npc->m_pNPCData || npc->m_pNPCData->m_bSelectable)) ClickMob(npc);
        } else if (hover && hover->GetActorKind() == KPawnBase::kPlayerActorKind) {
            TutorialControllerDebug(u"DEBUG: OnSelectDownEvent eKPlayer_Role Skip");
        }
        return 1;
    }
    case kCursorCrystal: TutorialControllerDebug(u"DEBUG: OnSelectDownEvent eCursorCatch Skip"); return 1;
    case kCursorGather: TutorialControllerDebug(u"DEBUG: OnSelectDownEvent eCursorGather Skip"); return 1;
    // A hover actor that is not a pawn turns into null in the cast, and ClientEvent_ClickNPC
    // answers null with 0.
    case kCursorTalk: return ClientEvent_ClickNPC(dynamic_cast<KPawnBase*>(hover));
    case kCursorGround:
        ShowClickMark(point);
        return ClickFloor(point, hover);
    default: return 0;
    }
    K_GUARD_END(u"KTutorialManagerController::OnSelectDownEvent")
}

// True means that the press has been dealt with, even if no blow was added because enough are
// waiting. The first test lets through a lock caused by the chase of a plain attack alone; a skill
// walk or a running phase gives false.
bool KTutorialManagerController::QueueBlowDuringHunt() {
    K_GUARD_BEGIN
    if (!m_bHuntMob || !m_bChase || m_bHuntBySkill || m_bCastPhase || m_bHitPhase || m_bLaunchPhase || m_bFinishPhase)
        return false;
    KPlayerBase* player = TutorialPlayer();
    if (!player || !m_pHuntMob || m_pHuntMob != player->GetEnemyPawn()) return false;
    // The list still holds the hit of the blow the walk ends in.
    CTutorialManager* manager = TutorialManagerOrNull();
    // With three ids in the list, two presses are stored and the next fails at 2 + 1 < 3; the
    // walk's own blow makes the third. HuntMob compares without the 1, since there the running
    // blow is no longer in the list.
    if (manager && size_t(m_nPendingBlows) + 1 < manager->m_vecAttackIds.size()) ++m_nPendingBlows;
    return true;
    K_GUARD_END(u"KTutorialManagerController::QueueBlowDuringHunt")
}

int KTutorialManagerController::TargetAction() {
    K_GUARD_BEGIN
    if (IsLocked()) {
        // The walk up to the monster is the first press's blow under way:
        // a press during it is the next blow, not a refused one.
        if (QueueBlowDuringHunt()) return 1;
        TutorialControllerDebug(u"DEBUG: TargetAction UseSkill Lock");
        return 1;
    }
    KPlayerBase* player = TutorialPlayer();
    auto* enemy = player ? dynamic_cast<KNPCBase*>(player->GetEnemyPawn()) : nullptr;
    // The monster is already the player's enemy, so ClickMob goes straight on to HuntMob and no
    // marking click is needed.
    if (enemy && enemy->IsMonster()) ClickMob(enemy);
    return 1;
    K_GUARD_END(u"KTutorialManagerController::TargetAction")
}

// Within kTutorialClickReach the click acts at once; from farther off it sends the player towards
// the pawn. A result of 0 covers the refusals: no pawn, a dead player, an illegal command, an NPC
// that cannot be selected or a talk already running.
int KTutorialManagerController::ClientEvent_ClickNPC(KPawnBase* pawn) {
    K_GUARD_BEGIN
    KPlayerBase* self = m_pPawn;
    if (!self || !pawn || m_eCurPlayerState == kStateDead) return 0;
    const uint32_t kind = pawn->GetActorKind();
    if (kind == KPawnBase::kNPCActorKind) {
        if (!self->CheckIsLegalCommand(11) || !self->CheckIsLegalCommand(16)) return 0;
        auto* npc = dynamic_cast<KNPCBase*>(pawn);
        const uint8_t npcKind = npc ? npc->m_byNPCKind : 0;
        // The walk's goal is measured between centres: radii 10 and 15 give 10 + 25 + 15 = 50, and
        // 51 for the talking kind when the line is free. The tests with GapTo use the 25 alone.
        float reach = pawn->GetCollisionRadius() + kTutorialClickReach + self->GetCollisionRadius();
        uint8_t inFront = 0;
        if (npcKind == kTutorialTalkNpcKind) {
            if (m_eCurPlayerState == kStateTalk) return 0;
            m_dwPlayerFlags |= kFlagApproach;
            HideClickMark();
            self->SetTargetPawn(pawn);
            if (GapTo(pawn) <= kTutorialClickReach) {
                SetCurrentState(kStateStand, 1, 0.0f);
                return NpcTalk(npc);
            }
            // As the main player's: to the NPC's front when the straight
            // line is blocked, else one unit farther than other NPCs.
            KTerrain* terrain = self->m_pLevel ? self->m_pLevel->m_pTerrain : nullptr;
            if (terrain &&
                terrain->CheckLineTouchForbidGrid(self->m_Pos, pawn->m_Pos, self->GetWalkableLevel(), self->GetWalkableMask())) {
                // On a blocked line the goal is built from the bounding radius instead, and the
                // player's own radius is left out.
                reach = pawn->m_fBoundingRadius + kTutorialClickReach;
                inFront = 1;
            } else {
                reach += 1.0f;
            }
        } else {
            if (npc && npc->m_pNPCData && !npc->m_pNPCData->m_bSelectable) return 0;
            m_dwPlayerFlags |= kFlagApproach;
            HideClickMark();
            self->SetTargetPawn(pawn);
            if (GapTo(pawn) <= kTutorialClickReach) {
                if (npc) {
                    // The greeting is played before the manager is told of the click by NPC id.
                    // The talking kind never gets here, as it goes through NpcTalk above.
                    npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"HELLO"), 1, 1);
                    if (CTutorialManager* manager = TutorialManagerOrNull()) manager->OnPlayerClickNpc(npc->m_nNPCID);
                }
                return 1;
            }
        }
        // Only the walk's first step is taken from the queue: the command
        // is dropped at once, as nothing would answer its arrival.
        const int result = InsertCtrlCmd(new AutoRunCmd(pawn->GetObjectID(), uint16_t(reach), 0, this, inFront));
        ClearCmd();
        return result;
    }
    // Pets and other NPC-type pawns are refused; ghost NPCs are talked to.
    if (m_eCurPlayerState == kStateTalk || !self->CheckIsLegalCommand(16) || kind != KGhostNPC::kGhostActorKind)
        return 0;
    auto* ghost = dynamic_cast<KGhostNPC*>(pawn);
    m_dwPlayerFlags |= kFlagApproach;
    HideClickMark();
    self->SetTargetPawn(pawn);
    const float gap = GapTo(pawn);
    if (gap <= kTutorialClickReach) {
        if (ghost) ghost->OnPlayerClick();
        return 1;
    }
    // The walk goes along the ground, so height is left out of the direction. From (0, 0) to a
    // ghost at (30, 40) the length is 50 and the direction (0.6, 0.8); a gap of 40 then leads to
    // (24, 32). At length 0 the direction stays zero, which avoids a division by zero.
    KVector3 dir{pawn->m_Pos.x - self->m_Pos.x, pawn->m_Pos.y - self->m_Pos.y, 0.0f};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (length > 0.0f) dir = dir * (1.0f / length);
    InsertCtrlCmd(new MoveCmd(this, self->m_Pos + dir * gap));
    ClearCmd();
    // The result handed back is that of the talk command; the walk's is not looked at.
    const int result = InsertCtrlCmd(new TalkGhostCmd(this, pawn->GetObjectID()));
    ClearCmd();
    return result;
    K_GUARD_END(u"KTutorialManagerController::ClientEvent_ClickNPC")
}

// Tells the tutorial manager about a function NPC found by its id. An unknown id or another kind
// of pawn is passed over, and the 0 returned does not tell these cases apart.
int KTutorialManagerController::ProcessNpcFunc(uint64_t id) {
    K_GUARD_BEGIN
    auto* npc = dynamic_cast<KNPCBase*>(GetPawnByID(id));
    if (npc && npc->GetActorKind() == KPawnBase::kNPCActorKind && npc->IsFunctionNPC())
        if (CTutorialManager* manager = TutorialManagerOrNull()) manager->OnPlayerClickNpc(npc->m_nNPCID);
    return 0;
    K_GUARD_END(u"KTutorialManagerController::ProcessNpcFunc")
}
