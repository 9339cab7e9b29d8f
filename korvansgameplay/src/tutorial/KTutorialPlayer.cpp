/*
 * Runs the player character of the tutorial: its look is built from a byte record, and its touches
 * and clicks are passed to CTutorialManager as lesson events. BuildDefaultSkelMesh_Tutorial has to
 * succeed first, since it creates the item area and the shortcut object and sets the attack
 * interval. The idle motion depends on the current lesson, and rendering adds the click mark to
 * the base class's drawing. The manager may be absent, so its existence is tested before each use.
 */
#include "tutorial/KTutorialPlayer.h"

#include <cstring>

#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "base/StringInfoManager.h"
#include "character/CharacterMotionManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/PlayerItemState.h"
#include "items/WeaponManager.h"
#include "pawn/KNPCBase.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlayerShortcut.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialPlayer, KPlayerBase, 0)

namespace {

constexpr int32_t kTutorialPlayerLog = 13;
constexpr float kTutorialRunRate = 40.0f;
constexpr uint8_t kTutorialLevel = 10;
constexpr float kTutorialFallbackWeaponValue = 2.0f;
constexpr int32_t kTutorialBackpackSlots = 140, kTutorialBackpackPage = 20;

// The log gets the text in any case, the screen only while debug output is on. The text is an
// argument of %s, so a percent sign in it does no harm.
void TutorialPlayerDebug(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kTutorialPlayerLog, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Copies the bytes instead of casting the pointer, because an offset into the record need not be
// aligned for a uint32_t. The value is read in the machine's own byte order.
uint32_t LoadU32(const uint8_t* bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

}  // namespace

// Returns 0 whatever the arguments are and leaves the reference parameters as the caller set them.
int KTutorialPlayer::CheckIntersect(const KVector3&, const KVector3&, float&, KVector3&, float, int32_t, KVector3&) {
    return 0;
}

// The manager hears of trigger actors alone; null and other kinds end in a debug message.
void KTutorialPlayer::OnTouch(KActor* other) {
    K_GUARD_BEGIN
    if (!other) {
        TutorialPlayerDebug(u"DEBUG: Tuto OnTouch NULL");
        return;
    }
    if (other->GetClassKind() != KTriggerActor::kTriggerClassKind) {
        TutorialPlayerDebug(u"DEBUG: Tuto OnTouch Not CK_KTriggerActor");
        return;
    }
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->OnPlayerTouchTrigger(other);
    TutorialPlayerDebug(u"DEBUG: Tuto OnTouch CK_KTriggerActor");
    K_GUARD_END(u"KTutorialPlayer::OnTouch")
}

// A pawn that is not a KNPCBase fails the cast and is ignored. The result is 0 in either case.
int KTutorialPlayer::NpcFuncForClickEvent(KPawnBase* npc) {
    K_GUARD_BEGIN
    auto* clicked = dynamic_cast<KNPCBase*>(npc);
    if (clicked && CTutorialManager::Exists()) CTutorialManager::Instance()->OnPlayerClickNpc(clicked->m_nNPCID);
    return 0;
    K_GUARD_END(u"KTutorialPlayer::NpcFuncForClickEvent")
}

// The countdown is keyed by the skill row's wCoolDownID, not by the skill id, so skills with the
// same wCoolDownID address the same countdown. An unknown skill or level starts nothing.
void KTutorialPlayer::StartCoolDown(uint16_t skillId, uint8_t level, float seconds) {
    K_GUARD_BEGIN
    if (!CSkillManager::Exists()) return;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(skillId, level);
    if (skill) GetPlayerShortcut()->SetAccelCountDown(skill->wCoolDownID, seconds, 1);
    K_GUARD_END(u"KTutorialPlayer::StartCoolDown")
}

// Reads byte 1 as the character type, bytes 3 to 5 as hair colour, 12 to 15 as face and 16 to 19
// as hair, hence the minimum of 20 bytes. Returns 0 when done and -1 on failure. The length is
// checked before anything changes, but the mesh failure comes after name, speeds, type and levels
// are set.
int KTutorialPlayer::BuildDefaultSkelMesh_Tutorial(const uint8_t* record, size_t length) {
    K_GUARD_BEGIN
    if (!record || length < 20) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTutorialPlayerLog,
                                            u"KTutorialPlayer::BuildDefaultSkelMesh_Tutorial record of %d bytes\n",
                                            int32_t(record ? length : 0));
        return -1;
    }
    KBasicString name;
    if (CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfoData(kNameText, name) == 0 &&
        !name.IsEmpty())
        m_strNickName = name;
    m_fMoveSpeed = kTutorialRunRate;
    m_fBaseSpeed = kTutorialRunRate;
    const uint8_t type = record[1];
    // Two types share a race: 8 and 9 both give 4, while 10 gives 5 and is outside the tables.
    const uint8_t race = type / 2;
    SetCharacterType(type);
    // The career table covers races 0 to 4; a later race keeps its own.
    if (race < 5) SetCareer(kCareerByRace[race]);
    SetPlayerLev(kTutorialLevel);
    m_nJobLevel = kTutorialLevel;
    SPCAttrData look;
    const bool hasLook =
        CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(type, look) == 0;
    // The effects attached to the old look go with it.
    if (hasLook) EraseAllEmitter(1);
    if (!hasLook || BuildDefaultSkelMesh() != 1) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTutorialPlayerLog,
                                            u"KTutorialPlayer::BuildDefaultSkelMesh_Tutorial no mesh data for "
                                            u"character type %d\n",
                                            int32_t(type));
        return -1;
    }
    // A face or hair id of 0 skips its call, so what the default mesh brought stays.
    if (const uint32_t face = LoadU32(record + 12)) SetupFace(face);
    if (const uint32_t hair = LoadU32(record + 16)) SetupHair(hair);
    // The low byte is fixed at 0xFF and the record's bytes follow upwards: 0x10, 0x20 and 0x30
    // give 0x302010FF.
    SetHairColor(0xFFu | uint32_t(record[3]) << 8 | uint32_t(record[4]) << 16 | uint32_t(record[5]) << 24);
    // Assigning a new object destroys the one held before, so a second build starts with a new
    // item area and shortcut.
    ItemState().m_pItemAreaMain = std::make_unique<CItemAreaMain>(kTutorialBackpackSlots, kTutorialBackpackPage);
    SkillAreaState().m_pOwnShortcut = std::make_unique<CTutorialPlayerShortcut>(this);
    // byAtkSpeed is in hundredths: 150 becomes 1.5. A missing row gives 2.0. For race 5 and up
    // m_fRateValueA is left alone, and the interval below takes 2.0 directly.
    if (race < 5) {
        const SWEAPONATTR* weapon = nullptr;
        if (CWeaponManager::Exists() &&
            CWeaponManager::Instance()->GetWeaponEffectData(kDefaultWeaponByRace[race], weapon) == 0 && weapon)
            m_fRateValueA = float(weapon->byAtkSpeed) / 100.0f;
        else
            m_fRateValueA = kTutorialFallbackWeaponValue;
    }
    // No server sends the tutorial player its speeds: a blow lasts its
    // weapon's attack time, so each blow ends and the next one can land
    // (with no interval an attack would never end).
    m_fAtkInterval = race < 5 ? m_fRateValueA : kTutorialFallbackWeaponValue;
    return 0;
    K_GUARD_END(u"KTutorialPlayer::BuildDefaultSkelMesh_Tutorial")
}

// Starts the standing motion if play is set, and in both cases renews the default motion. The
// weapon is shown again before the motion lookup, so it returns even if no entry is found.
void KTutorialPlayer::IdleMotion(uint8_t play) {
    K_GUARD_BEGIN
    if (m_byWeaponHiddenByMotion) {
        HideWeapon(0);
        m_byWeaponHiddenByMotion = 0;
    }
    const bool combat = CTutorialManager::Exists() &&
                        CTutorialManager::Instance()->GetNowLessonID() == KTutorialManagerController::kCombatLessonIndex;
    const int32_t motion = combat ? kCombatIdleMotion : kIdleMotion;
    // FindMotionEntry takes the current weapon set, set 0 while riding restricts it.
    SCHARACTER_MOTION* entry = FindMotionEntry(motion);
    if (!entry) return;
    if (play && !entry->strAnimName.IsEmpty()) {
        // Standing up ends a sitting motion (0 or 30): its flag would keep
        // a weapon equipped later sheathed.
        m_bIdleMotion = 0;
        SetPlayMotion(motion, entry->strAnimName, 0.0, 1, 0.2f);
    }
    // This does not depend on play: a call with play 0 changes the default motion without
    // interrupting the current one.
    if (!entry->strSecondName.IsEmpty()) KSkeletalMeshActor::SetDefaultMotion(motion, entry->strSecondName, 0.0);
    K_GUARD_END(u"KTutorialPlayer::IdleMotion")
}

// The click mark follows the base drawing and needs a visible pawn that is not flagged as main
// player, a pass other than the three named, and a KMainPlayerController. The base result is
// returned unchanged.
int KTutorialPlayer::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    const int result = KPlayerBase::Render(viewport, lights, pass);
    if (!m_bMainPlayer && !m_bHide && pass != kRenderModeMain && pass != kRenderModeDepth &&
        pass != kRenderModeDepthAlpha)
        if (auto* controller = dynamic_cast<KMainPlayerController*>(m_pController))
            controller->RenderClickMark(viewport, lights);
    return result;
    K_GUARD_END(u"KTutorialPlayer::Render")
}
