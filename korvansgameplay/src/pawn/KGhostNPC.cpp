// The ghost NPC: its reflected members, the script state machine, the
// approach check, clicks, mark bits, timer scripts, its making live and its
// end (docs/ghost-npcs.md).
#include "pawn/KGhostNPC.h"
#include "pawn/NPCHeadInfo.h"

#include <cmath>

#include "actors/KTriggerActor.h"
#include "base/ScriptHooks.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "files/Archive.h"
#include "base/KPlayerFace.h"
#include "scene/KLevel.h"
#include "pawn/KGhostManager.h"
#include "world/MapManager.h"
#include "pawn/NPCHeadInfo.h"
#include "world/NPCManager.h"

// The base named in each line is what the manager's class check climbs: KGroupGhostNPC names
// KGhostNPC, so a ghost file may spawn either.
IMPLEMENT_KRUNTIME_CLASS(KTimerScriptData, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KGhostMemberData, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KGhostNPC, KPawnBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGroupGhostNPC, KGhostNPC, 0)

uint32_t KGhostNPC::s_nNextGhostUid = KGhostNPC::kFirstGhostUid;

namespace {

void GhostLog(int level, const char16_t* format, const auto&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

template <class T>
void DestroyOwned(KVector<T*>& list) {
    // For lists that own their objects. Each one is destroyed unless that has already happened,
    // and the slot is cleared before the list is emptied.
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] && !list[i]->IsDestroyed()) list[i]->Destroy();
        list[i] = nullptr;
    }
    list.Resize(0);
}

}  // namespace

// ---- records ----

void KTimerScriptData::class_PropertiesSetup() {
    // Hour and minute are registered as whole numbers, whatever their prefix suggests;
    // CheckAndRunTimerScript turns them into a fraction of the day.
    K_PROPERTY(KTimerScriptData, m_fTimerHour, u"時(時間)", CLASSVAR_INT, u"TimerScript");
    K_PROPERTY(KTimerScriptData, m_fTimerMinute, u"分(時間)", CLASSVAR_INT, u"TimerScript");
    K_PROPERTY(KTimerScriptData, m_strScriptName_D, u"時間專用的script名", CLASSVAR_STRING, u"TimerScript");
}

void KGhostMemberData::class_PropertiesSetup() {
    K_PROPERTY(KGhostMemberData, m_nNPCID, u"NPCID", CLASSVAR_INT, u"MemberData");
    K_PROPERTY(KGhostMemberData, m_Pos, u"Pos", CLASSVAR_VECTOR3, u"MemberData");
    K_PROPERTY(KGhostMemberData, m_Rot, u"Rot", CLASSVAR_ROTATOR, u"MemberData");
}

// ---- the ghost ----

KGhostNPC::KGhostNPC() {
    // The ghost's walking speed starts at 0 until InitProperties.
    m_fMoveSpeed = 0.0f;
}

// Frees what Destroy may not have freed; after Destroy the list is empty and this does nothing.
// noexcept(false) is needed because a destructor is noexcept by default, and an exception leaving
// FreeMotionStack would then end the program.
KGhostNPC::~KGhostNPC() noexcept(false) { FreeMotionStack(); }

void KGhostNPC::class_PropertiesSetup() {
    K_PROPERTY(KGhostNPC, m_nNPCID, u"NPCID", CLASSVAR_INT, u"敵人ID");
    // The three script names share a callback that restarts the state machine, so a name changed
    // through its property takes effect without a reload.
    K_PROPERTY_CB(KGhostNPC, m_strScriptName_A, u"主要的script名", CLASSVAR_STRING, u"Script", &ScriptNameCallBack);
    K_PROPERTY_CB(KGhostNPC, m_strScriptName_B, u"玩家接近時的script名", CLASSVAR_STRING, u"Script",
                  &ScriptNameCallBack);
    K_PROPERTY_CB(KGhostNPC, m_strScriptName_C, u"玩家點選時的script名", CLASSVAR_STRING, u"Script",
                  &ScriptNameCallBack);
    K_PROPERTY_VECTOR(KGhostNPC, m_vecTimerScript, u"KTimerScriptData", u"時間script", u"時間script");
    K_PROPERTY(KGhostNPC, m_fCheckDangerRange, u"警戒距離", CLASSVAR_FLOAT, u"Script");
    K_PROPERTY(KGhostNPC, m_fCheckDangerCircleTime, u"檢查玩家接近的時間間隔", CLASSVAR_FLOAT, u"Script");
    K_PROPERTY(KGhostNPC, m_bGravity, u"是否使用重力", CLASSVAR_BYTEBOOL, u"Script");
    K_PROPERTY(KGhostNPC, m_bInEditorTickEnable, u"角色在Editor中是否Tick", CLASSVAR_BYTEBOOL, u"Tick(注意位置會變)");
}

// Only sets the state; the next AITick compares the names and loads the new main script if it
// differs.
void KGhostNPC::ScriptNameCallBack(KObject* object) {
    if (auto* ghost = dynamic_cast<KGhostNPC*>(object)) ghost->m_eScriptState = eGhostScript_StartMain;
}

// Order matters: the base pawn first, then the script, then turning and moving, so that a target
// set by the script is acted on in the same tick. Both the base tick and the script may destroy
// the ghost, so each is followed by a check before members are used again.
void KGhostNPC::Tick(double dt) {
    K_GUARD_BEGIN
    // The pawn base must not run the script: the ghost runs it in AITick.
    const int32_t enabled = m_bEnableScript;
    m_bEnableScript = 0;
    KPawnBase::Tick(dt);
    if (IsDestroyed()) return;
    m_bEnableScript = enabled;
    m_fCheckDangerElapsed += static_cast<float>(dt);
    AITick(dt);
    if (IsDestroyed()) return;
    TurnPawn(dt);
    MoveTick(dt);
    K_GUARD_END(u"KGhostNPC::Tick")
}

// Does one step of the script state machine per tick. The Start states load a script and hand over
// to the matching running state, which first ticks it on the next call. Main and approach scripts
// share m_pScriptController, so one replaces the other; the click script has its own controller,
// which leaves the main script where it stopped.
void KGhostNPC::AITick(double dt) {
    K_GUARD_BEGIN
    switch (m_eScriptState) {
        case eGhostScript_StartMain:
            m_bApproached = 0;
            // Reloads only if nothing is loaded or the name differs, as after an approach script
            // or when a timer has put another name in m_strScriptName_A. Otherwise the controller
            // in place is simply enabled again.
            if (!m_pScriptController || !(m_strScriptName == m_strScriptName_A)) {
                if (m_strScriptName_A.IsEmpty()) {
                    EnableScript(0, 0);
                    return;
                }
                SetScript(m_strScriptName_A);
                if (!m_pScriptController) return;  // no such script: stay
            }
            EnableScript(1, 0);
            m_eScriptState = eGhostScript_Main;
            return;
        case eGhostScript_Main:
        case eGhostScript_Approach: {
            const bool approach = m_eScriptState == eGhostScript_Approach;
            // A script that has stopped playing leads back to StartMain, so the main script
            // repeats and an approach script is followed by the main one.
            if (m_bEnableScript && SScriptHooks::IsPlaying(m_pScriptController))
                SScriptHooks::Tick(m_pScriptController, dt, this);
            else
                m_eScriptState = eGhostScript_StartMain;
            // Comes after the branch above so that an approach wins over the restart of a finished
            // main script. An approach script does not start itself again this way.
            if (!approach && m_bApproached) m_eScriptState = eGhostScript_StartApproach;
            return;
        }
        case eGhostScript_StartApproach:
            SetScript(m_strScriptName_B);
            // Without an approach script the flag is dropped and Main takes over; finding no
            // controller to play, it goes on to StartMain, which loads the main script again.
            if (!m_pScriptController) {
                m_bApproached = 0;
                m_eScriptState = eGhostScript_Main;
                return;
            }
            EnableScript(1, 0);
            m_eScriptState = eGhostScript_Approach;
            return;
        case eGhostScript_StartClick:
            // A click controller that is still live is rewound and used again; a new one is made
            // from the click script's name only if there is none.
            if (SScriptHooks::IsLive(m_pClickController)) {
                SScriptHooks::Reset(m_pClickController);
            } else {
                m_pClickController = SScriptHooks::CreateController(m_strScriptName_C);
                if (!m_pClickController) {
                    m_bClickRunning = 0;
                    m_eScriptState = eGhostScript_Main;
                    return;
                }
            }
            m_bClickRunning = 1;
            m_eScriptState = eGhostScript_Click;
            return;
        case eGhostScript_Click:
            if (m_bClickRunning && SScriptHooks::IsPlaying(m_pClickController)) {
                SScriptHooks::Tick(m_pClickController, dt, this);
                return;
            }
            m_bClickRunning = 0;
            m_bClicked = 0;
            // Returns to the script that the click interrupted. It goes to the running state, not
            // a Start state, so that script continues instead of starting over.
            m_eScriptState = m_bApproached ? eGhostScript_Approach : eGhostScript_Main;
            return;
        default:
            m_eScriptState = eGhostScript_StartMain;
            return;
    }
    K_GUARD_END(u"KGhostNPC::AITick")
}

// The point passed in is not used: the distance is measured from the ghost to the main player.
// Elapsed time is added in Tick, and a call before the interval has passed checks nothing. With an
// interval of 0.5 and 0.6 elapsed, one check is made and 0.1 is carried over.
void KGhostNPC::CheckDangerPosition(const KVector3&) {
    K_GUARD_BEGIN
    if (m_fCheckDangerCircleTime < m_fCheckDangerElapsed) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // m_bApproached holds back further approaches until StartMain clears it, so a player who
        // stays near does not restart the script on every check.
        if (main && !m_bHide && !m_bApproached && !m_strScriptName_B.IsEmpty()) {
            const KVector3 d = m_Pos - main.GetPos();
            const float distance = std::sqrt(d.LengthSquared());
            if (m_fCheckDangerRange > distance) {
                m_eScriptState = eGhostScript_StartApproach;
                m_bApproached = 1;
            }
        }
        // The division guards the loop below: taking a small interval from a very large float may
        // leave it unchanged, and the loop would never end.
        if (m_fCheckDangerCircleTime > 0.0f) {
            // One check however long the ghost was away: the elapsed time
            // keeps only the part of the last interval.
            if (m_fCheckDangerElapsed / m_fCheckDangerCircleTime > 1.0e6f)
                m_fCheckDangerElapsed = std::fmod(m_fCheckDangerElapsed, m_fCheckDangerCircleTime);
            while (m_fCheckDangerCircleTime < m_fCheckDangerElapsed) m_fCheckDangerElapsed -= m_fCheckDangerCircleTime;
        } else {
            // No positive interval: a check on every call, nothing carried.
            m_fCheckDangerElapsed = 0.0f;
        }
    } else if (m_fCheckDangerElapsed < 0.0f) {
        m_fCheckDangerElapsed = 0.0f;
    }
    K_GUARD_END(u"KGhostNPC::CheckDangerPosition")
}

// A click is ignored during an approach, while an earlier click is being handled, or when there is
// no click script. The script itself starts in the next AITick.
void KGhostNPC::OnPlayerClick() {
    K_GUARD_BEGIN
    if (m_bApproached || m_bClicked || m_strScriptName_C.IsEmpty()) return;
    m_bClicked = 1;
    m_eScriptState = eGhostScript_StartClick;
    K_GUARD_END(u"KGhostNPC::OnPlayerClick")
}

// The result is reversed from what the name suggests: 0 for a bit that is set, 1 for one that is
// clear. A type outside 0 to 62 is logged and also gives 1.
int KGhostNPC::IsMarkBit(int32_t type) const {
    K_GUARD_BEGIN
    if (type < 0 || type > 62) {
        GhostLog(LOG_ERROR, u"IsMarkBit() ERROR, eType = %d\n", type);
        return 1;
    }
    // Types 0 to 31 are in the first word and the rest in the second: type 33 is bit 1 of word 1.
    const uint32_t word = m_dwMarkBits[type < 32 ? 0 : 1];
    return (word >> (type & 31)) & 1u ? 0 : 1;
    K_GUARD_END(u"KGhostNPC::IsMarkBit")
}

// Because 0 flips, it clears only a bit that is set: on a clear bit it sets it, and two calls with
// 0 cancel out. A type outside 0 to 62 is logged and changes nothing.
void KGhostNPC::SetMarkBit(int32_t type, int32_t value) {
    K_GUARD_BEGIN
    if (type < 0 || type > 62) {
        GhostLog(LOG_ERROR, u"SetMarkBit() ERROR, eType = %d\n", type);
        return;
    }
    uint32_t& word = m_dwMarkBits[type < 32 ? 0 : 1];
    const uint32_t bit = 1u << (type & 31);
    if (value)
        word |= bit;
    else
        word ^= bit;  // zero flips the bit (scripts rely on it)
    K_GUARD_END(u"KGhostNPC::SetMarkBit")
}

// Looks for timers that fall between two hours of the game clock. A hit only replaces the main
// script's name; the running script is not stopped, and StartMain loads the new one when the state
// machine next gets there.
void KGhostNPC::CheckAndRunTimerScript(float from, float to) {
    K_GUARD_BEGIN
    if (m_vecTimerScript.IsEmpty()) return;
    if (to < from) from -= 24.0f;
    for (KTimerScriptData* timer : m_vecTimerScript) {
        if (!timer) continue;
        // Hour and minute come from the ghost file as any 32-bit numbers: the
        // minutes of the day are summed in 64 bits (a timer far outside the
        // day never fires).
        const int64_t minutes = int64_t(timer->m_fTimerHour) * 60 + int64_t(timer->m_fTimerMinute);
        // 12:30 is 750 minutes, so t is 12.5. A window from 12.4 to 12.5 fires it, and the next
        // one from 12.5 to 12.6 does not. If several timers fall in one window, the last in the
        // list wins.
        const float t = float(double(minutes) / 60.0);
        // The window is open at its start: consecutive windows share their
        // edge, and a timer on it fires in one of them only.
        if (from < t && t <= to) m_strScriptName_A = timer->m_strScriptName_D;
    }
    K_GUARD_END(u"KGhostNPC::CheckAndRunTimerScript")
}

// Makes the ghost live from its NPC record: body, size, values, name plate, id and registration.
// The NPCID and the timer scripts must be set before. The ghost may be destroyed by the time this
// returns, so callers check IsDestroyed before using it further.
void KGhostNPC::InitProperties() {
    K_GUARD_BEGIN
    CNPCManager* npcs = CNPCManager::Instance();
    if (npcs->GetNPCData(m_nNPCID, m_pNPCData) != 0 || !m_pNPCData) {
        m_pNPCData = nullptr;
        return;  // inert: no body, not registered
    }
    // Comes before SetNPCBody, which needs the record's resource template and does nothing without
    // one.
    npcs->InitNpcResource(m_nNPCID);
    if (!m_pNPCData->m_strName87.IsEmpty()) {
        auto* trigger = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        if (trigger) {
            trigger->m_strActorName = m_pNPCData->m_strName87;
            m_vecpTriggerActorData.PushBack(trigger);
        }
    }
    SetNPCBody();
    SetNickName(m_pNPCData->m_strName);
    // The record's size record, read as every NPC's (height, y and x in
    // twentieths of a unit, the lift in tenths); a record without one keeps
    // the pawn's default box.
    const uint16_t* size = m_pNPCData->m_wCollision;
    // One value other than 0 is enough for the record's sizes to replace the default box.
    if (size[0] || size[1] || size[2]) SetupCollectionData(size);
    // A scale of 0 or below is ignored and the ghost keeps its size; a scale of 1 needs no work.
    if (m_pNPCData->m_fScale != 1.0f && m_pNPCData->m_fScale > 0.0f) {
        const float s = m_pNPCData->m_fScale;
        m_fSizeRate = s;
        SetScale(KVector3{s, s, s});
    }
    // The destination starts as the ghost's own position, so it has nowhere to walk until
    // something sets a new one.
    SetDestPosition(m_Pos);
    KPawnBase::InitProperties();
    // The record's rate (hundredths) and speed, as an NPC pawn takes them.
    m_fAtkInterval = static_cast<float>(m_pNPCData->m_wJ) / 100.0f;
    m_fBaseSpeed = static_cast<float>(m_pNPCData->m_wSpeed1);
    SetHP(100);
    SetMaxHP(1);
    SetMP(100);
    SetMaxMP(1);
    // The ghost's name plate: its name (and, when a script makes it speak,
    // its bubble) floats over it as over any NPC; ghosts carry no marks.
    SetHeadInfo(new CNPCHeadInfo(this));
    m_fMoveSpeed = 35.0f;
    // The id has to be given before RegKActor, which files the ghost under it. Ids come from one
    // counter shared by all ghosts, so a reloaded ghost has a new one.
    m_nObjectID = int64_t(s_nNextGhostUid++);
    KGhostManager::Instance()->RegKActor(this);
    KActor::SetPosition(m_Pos);
    // While a main player stands on a map, the ghost must be on its level.
    if (SMapData* map = KPlayerFace::MainPlayer().GetNowMapData()) {
        KLevelBase* level = m_pLevel ? m_pLevel : static_cast<KLevelBase*>(g_pActiveLevel);
        const KBasicString& scene = map->m_strSceneName;
        // An empty scene or level name cannot be compared, so the ghost stays in that case.
        if (level && !scene.IsEmpty() && !level->m_strLevelName.IsEmpty() && !(level->m_strLevelName == scene)) {
            GhostLog(LOG_ERROR, u"KGhostNPC::InitProperties %s stands on level %s, not on the player's %s\n",
                     m_ActorName, level->m_strLevelName, scene);
            level->DestroyKActor(this);
            // Nothing may touch the ghost after DestroyKActor, so the map data is not set for it.
            return;
        }
        m_pMapData = map;
    }
    K_GUARD_END(u"KGhostNPC::InitProperties")
}

// The body is taken from the template only while the ghost has no mesh sections, so a second call
// does not add it twice but still asks for the resources. Returns 0 without a record or template.
int KGhostNPC::SetNPCBody() {
    K_GUARD_BEGIN
    if (!m_pNPCData || !m_pNPCData->m_pResourceTemplate) return 0;
    // The NPC manager's template lends the body; the resources are asked
    // for at once.
    if (m_vecpMeshSection.IsEmpty()) TakeTemplateBody(m_pNPCData->m_pResourceTemplate);
    return DirectQueryResource();
    K_GUARD_END(u"KGhostNPC::SetNPCBody")
}

// The base moves the ghost first, because the check measures from m_Pos and would otherwise use
// the old place.
void KGhostNPC::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KPawnBase::SetPosition(position);
    CheckDangerPosition(position);
    K_GUARD_END(u"KGhostNPC::SetPosition")
}

int KGhostNPC::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                              KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    // A ghost whose resources are not there cannot be hit. The test then goes straight to KActor,
    // past any version in the pawn classes between.
    K_GUARD_BEGIN
    if (!PossessResource()) return 0;
    return KActor::CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal);
    K_GUARD_END(u"KGhostNPC::CheckIntersect")
}

// Attaches the static meshes that the NPC's link data lists, each with its names, offset and
// rotation. An NPC without link data gets none.
void KGhostNPC::OnUpdateBuildInfo(double dt) {
    K_GUARD_BEGIN
    KPawnBase::OnUpdateBuildInfo(dt);
    if (auto* plate = dynamic_cast<CNPCHeadInfo*>(m_pHeadInfo)) plate->ResetQuestEmitter();
    SNPCLinkData* link = nullptr;
    // This may be called more than once, and without the check each call would attach the same
    // parts again.
    if (!m_vecpStaticMeshAttachment.IsEmpty()) return;  // attached already
    if (CNPCManager::Instance()->GetNPCLinkData(m_nNPCID, link) != 0 || !link) return;
    for (SNPCLinkPart* part : link->m_vecPart) {
        if (!part) continue;
        CreateStaticMeshAttachment(part->m_strName[0], part->m_strName[1], part->m_strName[2],
                                   KVector3{part->m_fValue[0], part->m_fValue[1], part->m_fValue[2]},
                                   KRotation{part->m_nValue[0], part->m_nValue[1], part->m_nValue[2]}, 0);
    }
    K_GUARD_END(u"KGhostNPC::OnUpdateBuildInfo")
}

// After an idle motion ends, makes that same motion the default one. This happens only in the
// StartMain state, where no script is choosing motions, and not while W0IF07LOOP is the default.
void KGhostNPC::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    K_GUARD_BEGIN
    KPawnBase::PlayMotionEndingFun(event, motion);
    if (m_eScriptState != eGhostScript_StartMain || m_strDefaultMotion == u"W0IF07LOOP") return;
    if (motion == u"W0ID01")
        KSkeletalMeshActor::SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
    else if (motion == u"W0ID02")
        KSkeletalMeshActor::SetDefaultMotion(KBasicString(u"W0ID02"), 0.0);
    K_GUARD_END(u"KGhostNPC::PlayMotionEndingFun")
}

// The list owns its strings. The loop takes each slot by reference, so that the null is written
// into the list and not into a copy.
void KGhostNPC::FreeMotionStack() {
    K_GUARD_BEGIN
    for (KBasicString*& name : m_vecMotionStack) {
        delete name;
        name = nullptr;
    }
    m_vecMotionStack.Resize(0);
    K_GUARD_END(u"KGhostNPC::FreeMotionStack")
}

// Leaves the manager first, so that no lookup or timer check can find a ghost that is half taken
// apart. The manager may already be gone at shutdown, hence the Exists test. The base comes last
// because the steps before it still use the ghost's members.
void KGhostNPC::Destroy() {
    K_GUARD_BEGIN
    if (KGhostManager::Exists()) KGhostManager::Instance()->UnregKActor(this);
    DestroyOwned(m_vecTimerScript);
    SScriptHooks::End(m_pClickController);
    m_vecPathNode.Resize(0);
    m_vecNewPath.Resize(0);
    m_vecRoughPath.Resize(0);
    m_vecSpeedStack.Resize(0);
    FreeMotionStack();
    SetHeadInfo(nullptr);
    KPawnBase::Destroy();
    K_GUARD_END(u"KGhostNPC::Destroy")
}

// Turns the vector (-1, 0, 0) by the rotation: an unrotated ghost faces along negative x.
void KGhostNPC::FaceDirFromRotation() {
    K_GUARD_BEGIN
    const KRotationMatrix turn(m_Rot);
    m_vFaceDir = turn.TransformPoint(KVector3{-1.0f, 0.0f, 0.0f});
    K_GUARD_END(u"KGhostNPC::FaceDirFromRotation")
}

// Reads the fields in the order in which SaveActorProperties writes them; a change to one needs
// the same change in the other. Reading stops at the first field that fails, and -1 is returned
// with the earlier fields already set but gravity and facing untouched.
int KGhostNPC::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KPawnBase::LoadActorProperties(archive);
    if (result != 0) return result;
    int32_t gravity = 1;
    if (!archive->LoadI32(m_nNPCID) || archive->KWStringLoadChecked(m_strScriptName_A) != 0 ||
        archive->KWStringLoadChecked(m_strScriptName_B) != 0 || archive->KWStringLoadChecked(m_strScriptName_C) != 0 ||
        !archive->LoadF32(m_fCheckDangerRange) || !archive->LoadF32(m_fCheckDangerCircleTime) ||
        !archive->LoadI32(gravity)) {
        GhostLog(LOG_ERROR, u"KGhostNPC::LoadActorProperties %s: the record is cut short\n", m_ActorName);
        return -1;
    }
    m_bGravity = gravity;
    // The facing is not stored in the record, so it is worked out from the rotation that the base
    // has just loaded.
    FaceDirFromRotation();
    return result;
    K_GUARD_END(u"KGhostNPC::LoadActorProperties")
}

// Returns the base's result; the ghost's own fields are written whatever that result is.
int KGhostNPC::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KPawnBase::SaveActorProperties(archive);
    archive->SaveI32(m_nNPCID);
    archive->KWStringSave(m_strScriptName_A);
    archive->KWStringSave(m_strScriptName_B);
    archive->KWStringSave(m_strScriptName_C);
    archive->SaveF32(m_fCheckDangerRange);
    archive->SaveF32(m_fCheckDangerCircleTime);
    archive->SaveI32(m_bGravity);
    return result;
    K_GUARD_END(u"KGhostNPC::SaveActorProperties")
}

// ---- the group ghost ----

void KGroupGhostNPC::class_PropertiesSetup() {
    K_PROPERTY_VECTOR(KGroupGhostNPC, m_vecKMembers, u"KGhostMemberData", u"Ghost NPC", u"Group Ghost");
}

// Sets up the group as a ghost of its own, then spawns one ghost per member record. Only a
// destroyed group stops here: one whose own NPCID has no record still spawns its members.
void KGroupGhostNPC::InitProperties() {
    K_GUARD_BEGIN
    KGhostNPC::InitProperties();
    if (IsDestroyed()) return;
    KLevelBase* level = m_pLevel ? m_pLevel : static_cast<KLevelBase*>(g_pActiveLevel);
    if (!level) return;
    for (KGhostMemberData* member : m_vecKMembers) {
        if (!member) continue;
        // The member's position is an offset from the group, while its rotation is used as it
        // stands: a group at x 100 with a member at x 5 spawns it at 105.
        auto* ghost = static_cast<KGhostNPC*>(
            level->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), m_Pos + member->m_Pos, member->m_Rot, 0, 0, 0));
        if (!ghost) continue;
        // Must come before InitProperties, which looks up the NPC record by this id.
        ghost->SetNPCID(member->m_nNPCID);
        ghost->InitProperties();
        if (ghost->IsDestroyed()) continue;
        level->RegKActor(ghost, 1);
        // Members share the group's three scripts but not its timer scripts, so they do not follow
        // the group's timers. Setting the names after InitProperties is early enough, as they are
        // first read in AITick.
        ghost->m_strScriptName_A = m_strScriptName_A;
        ghost->m_strScriptName_B = m_strScriptName_B;
        ghost->m_strScriptName_C = m_strScriptName_C;
        const int32_t r = CProbabilityManager::Instance()->GetRandomNumber(10, 13);
        // Spreads the members a little, so that they do not all notice the player at once. With r
        // = 12, k is about 0.83: a range of 300 becomes 250 and an interval of 1.2 becomes 1.0.
        const float k = r > 0 ? 10.0f / float(r) : 1.0f;
        ghost->m_fCheckDangerRange = m_fCheckDangerRange * k;
        ghost->m_fCheckDangerCircleTime = m_fCheckDangerCircleTime * k;
        m_vecMemberActor.PushBack(ghost);
    }
    K_GUARD_END(u"KGroupGhostNPC::InitProperties")
}

// The member records belong to the group and are destroyed with it. The spawned ghosts are only
// forgotten: they are registered with the level and the manager in their own right.
void KGroupGhostNPC::Destroy() {
    K_GUARD_BEGIN
    DestroyOwned(m_vecKMembers);
    m_vecMemberActor.Resize(0);
    KGhostNPC::Destroy();
    K_GUARD_END(u"KGroupGhostNPC::Destroy")
}

int KGroupGhostNPC::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KGhostNPC::LoadActorProperties(archive);
    if (result != 0) return result;
    uint32_t count = 0;
    // A member takes 28 bytes: seven fields of four bytes each. A count of 10 needs 280 bytes left
    // in the archive, so a damaged count is refused before the loop. The product is taken in 64
    // bits because it could overflow 32.
    if (!archive->LoadU32(count) || int64_t(count) * 28 > archive->RemainingLoadBytes()) {
        GhostLog(LOG_ERROR, u"KGroupGhostNPC::LoadActorProperties %s: the member list is cut short\n", m_ActorName);
        return -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        KVector3 pos;
        KRotation rot;
        int32_t id = 0;
        if (!archive->LoadF32(pos.x) || !archive->LoadF32(pos.y) || !archive->LoadF32(pos.z) ||
            !archive->LoadI32(rot.roll) || !archive->LoadI32(rot.pitch) || !archive->LoadI32(rot.yaw) ||
            !archive->LoadI32(id))
            return -1;
        auto* member = static_cast<KGhostMemberData*>(KObject::CreateObject(KRUNTIME_CLASS(KGhostMemberData)));
        // The member's fields have been read by now, so skipping it leaves the archive at the
        // start of the next one.
        if (!member) continue;
        member->m_Pos = pos;
        member->m_Rot = rot;
        member->m_nNPCID = id;
        m_vecKMembers.PushBack(member);
    }
    return result;
    K_GUARD_END(u"KGroupGhostNPC::LoadActorProperties")
}

// Mirrors LoadActorProperties field by field, including the order roll, pitch, yaw.
int KGroupGhostNPC::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KGhostNPC::SaveActorProperties(archive);
    // Empty slots are not written, so they must not be counted either; a count that is too high
    // would make the loader read past the last member.
    uint32_t count = 0;
    for (KGhostMemberData* member : m_vecKMembers)
        if (member) ++count;
    archive->SaveU32(count);
    for (KGhostMemberData* member : m_vecKMembers) {
        if (!member) continue;
        archive->SaveF32(member->m_Pos.x);
        archive->SaveF32(member->m_Pos.y);
        archive->SaveF32(member->m_Pos.z);
        archive->SaveI32(member->m_Rot.roll);
        archive->SaveI32(member->m_Rot.pitch);
        archive->SaveI32(member->m_Rot.yaw);
        archive->SaveI32(member->m_nNPCID);
    }
    return result;
    K_GUARD_END(u"KGroupGhostNPC::SaveActorProperties")
}
