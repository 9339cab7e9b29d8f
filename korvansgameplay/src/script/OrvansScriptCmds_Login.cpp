// The login scene's script commands (declared with the other script
// commands in script/OrvansScriptCmds.h): PauseInput, PauseLoginMouse,
// MoveToForLogin and SetBoundingBoxForLogin. The login manager's pause is
// asked through the game's settings face (SGamePlaySettings::PauseLoginMouse),
// so the script area includes nothing of the login area.
#include <cmath>

#include "core/KException.h"

#include "base/GamePlaySettings.h"
#include "core/ClassPropertiesRiri.h"
#include "input/InputManager.h"
#include "pawn/KPawnBase.h"
#include "scene/KLevel.h"
#include "script/OrvansScriptCmds.h"

// Pauses input for a given time, glides a pawn to a point, and keeps a pawn's world centre up to
// date for a while. The two pauses hand their time to another system and finish in one run,
// whereas the glide and the centring count m_fRemainTime down and answer Wait until it is used up.
// Those two also have a Reset, which restores the countdown and the first-run or bone state that
// Run relies on. All four skip when AsPawn gives no pawn for the owner.
IMPLEMENT_KRUNTIME_CLASS(KScriptPauseInput, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptPauseLoginMouse, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMoveToForLogin, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptSetBoundingBoxForLogin, KScriptCmd, 0)

namespace {

// Moves the owner through its level (octree and scene kept up to date), or
// directly when it has none.
void MoveOwnerTo(KPawnBase* pawn, const KVector3& point) {
    if (pawn->m_pLevel)
        pawn->m_pLevel->MoveKActorPos(pawn, point);
    else
        pawn->SetPosition(point);
}

}  // namespace

// ---- PauseInput ----

void KScriptPauseInput::class_PropertiesSetup() {
    K_PROPERTY(KScriptPauseInput, m_fTime, u"PauseTime", CLASSVAR_FLOAT, u"PauseTime");
}

// The owner is only checked, not used: the lock applies to the input manager as a whole.
int KScriptPauseInput::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (!AsPawn(owner)) return eScriptRun_Skip;
    // The script does not wait for the lock to end; the next command may run while input is still
    // locked.
    CInputManager::Instance()->LockTime(m_fTime);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptPauseInput::Run")
}

KBasicString KScriptPauseInput::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptPauseInput::ToScript")
}

// The name and one value are expected; any other count returns -1 and leaves the time as it was.
int KScriptPauseInput::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_fTime = ReadFloat(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptPauseInput::FromScript")
}

// ---- PauseLoginMouse ----

void KScriptPauseLoginMouse::class_PropertiesSetup() {
    K_PROPERTY(KScriptPauseLoginMouse, m_fTime, u"PauseTime", CLASSVAR_FLOAT, u"PauseTime");
}

// Works like PauseInput, but the time goes to the login mouse and the input manager is not
// touched.
int KScriptPauseLoginMouse::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (!AsPawn(owner)) return eScriptRun_Skip;
    SGamePlaySettings::PauseLoginMouse(m_fTime);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptPauseLoginMouse::Run")
}

KBasicString KScriptPauseLoginMouse::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptPauseLoginMouse::ToScript")
}

int KScriptPauseLoginMouse::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_fTime = ReadFloat(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptPauseLoginMouse::FromScript")
}

// ---- MoveToForLogin ----

void KScriptMoveToForLogin::class_PropertiesSetup() {
    K_PROPERTY(KScriptMoveToForLogin, m_vTargetPos, u"座標", CLASSVAR_VECTOR3, u"MoveTo");
    K_PROPERTY(KScriptMoveToForLogin, m_fTime, u"Time", CLASSVAR_FLOAT, u"MoveTo");
}

// Raises the time to at least 1 in the member itself, so ToScript writes the raised value from
// then on. Setting m_bFirstRun makes the next Run work out the velocity from wherever the owner
// then stands.
void KScriptMoveToForLogin::Reset() {
    if (m_fTime < 1.0f) m_fTime = 1.0f;
    m_bFirstRun = 1;
    m_fRemainTime = m_fTime;
}

int KScriptMoveToForLogin::Run(double dt, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    if (m_bFirstRun) {
        m_bFirstRun = 0;
        // The velocity is fixed once, from the position at the first run; later runs only add to
        // the pawn's current position.
        const KVector3 d = m_vTargetPos - pawn->m_Pos;
        const float distance = std::sqrt(d.LengthSquared());
        // A time of 0 (or below) would divide by nothing: the owner is then
        // placed on the target in this run, as an owner already there is.
        if (m_fTime > 0.0f) {
            m_vVelocity = d * (1.0f / m_fTime);
            // A glide slower than kMinSpeed is shortened. If the minimum were 2, then 10 units in
            // 20 would give 0.5, so the time becomes 10 / 2 = 5 and the velocity is worked out
            // again. For an owner already on the target the distance and so the time are 0, and
            // the velocity is set to zero without dividing.
            if (std::sqrt(m_vVelocity.LengthSquared()) < kMinSpeed) {
                m_fTime = distance / kMinSpeed;
                m_vVelocity = m_fTime > 0.0f ? d * (1.0f / m_fTime) : KVector3{};
            }
        } else {
            m_vVelocity = KVector3{};
        }
        // The countdown is set again here because the time may just have been shortened.
        m_fRemainTime = m_fTime;
    }
    m_fRemainTime -= static_cast<float>(dt);
    if (m_fRemainTime > 0.0f) {
        const KVector3 next = pawn->m_Pos + m_vVelocity * static_cast<float>(dt);
        // The pawn turns before it moves: once moved, it would stand on the very point it has to
        // face.
        pawn->TurnPawn1(next, 0.1f, dt);
        MoveOwnerTo(pawn, next);
        return eScriptRun_Wait;
    }
    // The last run puts the owner exactly on the target, which takes up what is left over from
    // steps of uneven length.
    MoveOwnerTo(pawn, m_vTargetPos);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMoveToForLogin::Run")
}

KBasicString KScriptMoveToForLogin::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTime);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMoveToForLogin::ToScript")
}

// Takes the time first and then the three coordinates, as ToScript writes them. Another count
// returns -1 with nothing changed.
int KScriptMoveToForLogin::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 5) return -1;
    m_fTime = ReadFloat(tokens[1]);
    m_vTargetPos = KVector3{ReadFloat(tokens[2]), ReadFloat(tokens[3]), ReadFloat(tokens[4])};
    m_fRemainTime = m_fTime;
    return 0;
    K_GUARD_END(u"KScriptMoveToForLogin::FromScript")
}

// ---- SetBoundingBoxForLogin ----

void KScriptSetBoundingBoxForLogin::class_PropertiesSetup() {
    K_PROPERTY(KScriptSetBoundingBoxForLogin, m_fTime, u"Time", CLASSVAR_FLOAT, u"SetBoundingBoxForLogin");
    K_PROPERTY(KScriptSetBoundingBoxForLogin, m_nType, u"類型", CLASSVAR_SELECTION, u"SetBoundingBoxForLogin");
    CClassPropertiesRiri::Instance()->AddSelEnumName(u"KScriptSetBoundingBoxForLogin", u"m_nType", u"自己的Bone", 0);
    CClassPropertiesRiri::Instance()->AddSelEnumName(u"KScriptSetBoundingBoxForLogin", u"m_nType", u"自己座標", 1);
    K_PROPERTY(KScriptSetBoundingBoxForLogin, m_strBoneName, u"Bone", CLASSVAR_STRING, u"SetBoundingBoxForLogin");
}

// Forgetting the bone makes the next Run look it up by name again, which is needed when the name
// or the owner has changed.
void KScriptSetBoundingBoxForLogin::Reset() {
    m_bBoneFound = 0;
    m_fRemainTime = m_fTime;
}

// The centre is updated before the time is counted, so even a time of 0 gives one update. Any type
// other than 0 uses the pawn's own centre.
int KScriptSetBoundingBoxForLogin::Run(double dt, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    if (m_nType != 0) {
        pawn->UpdateWorldCenter();
    } else {
        // The name is looked up only until it is found; after that the stored index is used while
        // the bone position is read anew in each run. A bone that is not found leaves the centre
        // alone and is looked for again in the next run.
        if (!m_bBoneFound) {
            uint16_t bone = 0xFFFF;
            m_bBoneFound = pawn->GetBoneIndexByName(m_strBoneName, bone) ? 1 : 0;
            m_wBoneIndex = bone;
        }
        if (m_bBoneFound) pawn->UpdateWorldCenterAt(pawn->GetBonePosition(m_wBoneIndex));
    }
    m_fRemainTime -= static_cast<float>(dt);
    return m_fRemainTime > 0.0f ? eScriptRun_Wait : eScriptRun_Next;
    K_GUARD_END(u"KScriptSetBoundingBoxForLogin::Run")
}

KBasicString KScriptSetBoundingBoxForLogin::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTime);
    Write(line, m_nType);
    Write(line, m_strBoneName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptSetBoundingBoxForLogin::ToScript")
}

// Reads the time, the type and the bone name, then resets the countdown and the bone search, since
// an index found for an earlier name would not fit the new one.
int KScriptSetBoundingBoxForLogin::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 4) return -1;
    m_fTime = ReadFloat(tokens[1]);
    m_nType = ReadInt(tokens[2]);
    m_strBoneName = tokens[3];
    m_fRemainTime = m_fTime;
    m_bBoneFound = 0;
    return 0;
    K_GUARD_END(u"KScriptSetBoundingBoxForLogin::FromScript")
}
