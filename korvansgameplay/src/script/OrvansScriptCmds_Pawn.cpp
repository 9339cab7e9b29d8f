// MoveTo, TurnTo, PlayMotion and HideAllPlayer.
#include "base/KPlayerFace.h"

#include "core/KException.h"
#include "core/ClassPropertiesRiri.h"
#include "pawn/KPawnBase.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "script/OrvansScriptCmds.h"

// Lets a script send a pawn to a point, turn it, play a motion on it, or hide all pawns through
// one shared flag. MoveTo builds a packed record and gives it to the pawn as a message, using
// ScriptMapValue, which the ghost commands use for their move orders too. TurnTo is the one
// command here that lasts several runs, counting m_fRemainTime down; the others finish in one.
// FromScript and ToScript must agree on the order of the tokens.
IMPLEMENT_KRUNTIME_CLASS(KScriptMoveTo, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptTurnTo, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptPlayMotion, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptHideAllPlayer, KScriptCmd, 0)

namespace {

// Registers the choices of a selection property by class and member name; the numbers are the ones
// Run compares with and the script line stores.
void PawnCmdChoices(const char16_t* cls, const char16_t* member,
                    std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices) CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

}  // namespace


// Shifts a centred coordinate so that the map edge is 0, then counts in eighths and drops the
// rest: with half = 256, 10.3 gives 266.3 * 8 = 2130.4, so 2130. Only 16 bits are kept, so the
// shifted value must lie from 0 to below 8192 or it wraps; -1 would become 65528. It stands
// outside the unnamed namespace because the ghost moves call it from another source file.
uint16_t ScriptMapValue(float c, int32_t half) {
    return static_cast<uint16_t>(static_cast<int32_t>((c + float(half)) * 8.0f) & 0xFFFF);
}

// ---- MoveTo ----

void KScriptMoveTo::class_PropertiesSetup() {
    K_PROPERTY(KScriptMoveTo, m_nType, u"座標類型", CLASSVAR_SELECTION, u"MoveTo");
    PawnCmdChoices(u"KScriptMoveTo", u"m_nType", {{u"絕對座標", 0}, {u"相對於主玩家", 1}, {u"相對於擁有者", 2}});
    K_PROPERTY(KScriptMoveTo, m_vTargetPos, u"座標偏移", CLASSVAR_VECTOR3, u"MoveTo");
}

// Fills the record only when a target can be worked out; on false the record is left as it was and
// Run skips the command. The owner must not be null.
bool KScriptMoveTo::BuildRecord(KPawnBase* owner, SScriptMoveRecord& record) const {
    K_GUARD_BEGIN
    int32_t hw = 0, hh = 0;
    // The active level comes before the owner's own. Without a terrain the half sizes stay 0 and
    // the coordinates are not shifted.
    KLevelBase* level = g_pActiveLevel ? static_cast<KLevelBase*>(g_pActiveLevel) : owner->m_pLevel;
    if (level && level->m_pTerrain) {
        hw = level->m_pTerrain->m_nTerrainWidth / 2;
        hh = level->m_pTerrain->m_nTerrainHeight / 2;
    }
    KVector3 target;
    if (m_nType == 0) {
        target = m_vTargetPos;
    } else if (m_nType == 1) {
        KActor* main = KPlayerFace::MainPlayer().AsActor();
        // An offset from the main player has no meaning while there is none, so no record is
        // built.
        if (!main) return false;
        target = RelativePoint(*main, m_vTargetPos);
    } else if (m_nType == 2) {
        target = RelativePoint(*owner, m_vTargetPos);
    } else {
        return false;  // no target is defined for another type
    }
    // Clearing the record first leaves no old values in the fields that are not set below.
    record = SScriptMoveRecord{};
    record.wStartX = ScriptMapValue(owner->m_Pos.x, hw);
    record.wStartY = ScriptMapValue(owner->m_Pos.y, hh);
    record.wTargetX = ScriptMapValue(target.x, hw);
    record.wTargetY = ScriptMapValue(target.y, hh);
    return true;
    K_GUARD_END(u"KScriptMoveTo::BuildRecord")
}

// Hands the order over and goes on at once; the script does not wait for the pawn to arrive.
int KScriptMoveTo::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    SScriptMoveRecord record;
    if (!BuildRecord(pawn, record)) return eScriptRun_Skip;
    // The length must match what Pack writes, 12 bytes.
    uint8_t bytes[12];
    record.Pack(bytes);
    CMessageReader move(bytes, sizeof bytes);
    pawn->S2CSpawnMove(move);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMoveTo::Run")
}

KBasicString KScriptMoveTo::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMoveTo::ToScript")
}

// Needs the name, the type and all three coordinates; another count returns -1 before any member
// changes.
int KScriptMoveTo::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 5) return -1;
    m_nType = ReadInt(tokens[1]);
    m_vTargetPos = KVector3{ReadFloat(tokens[2]), ReadFloat(tokens[3]), ReadFloat(tokens[4])};
    return 0;
    K_GUARD_END(u"KScriptMoveTo::FromScript")
}

// ---- TurnTo ----

void KScriptTurnTo::class_PropertiesSetup() {
    K_PROPERTY(KScriptTurnTo, m_nType, u"面向類型", CLASSVAR_SELECTION, u"TurnTo");
    PawnCmdChoices(u"KScriptTurnTo", u"m_nType",
                   {{u"面向座標", 0}, {u"面向主玩家", 1}, {u"面向特定 Actor", 2}, {u"面向原始位置", 3}, {u"面向攝影機", 4}});
    K_PROPERTY(KScriptTurnTo, m_vTargetPos, u"座標(面向座標才有用)", CLASSVAR_VECTOR3, u"TurnTo");
    K_PROPERTY(KScriptTurnTo, m_fTime, u"時間", CLASSVAR_FLOAT, u"TurnTo");
    K_PROPERTY(KScriptTurnTo, m_fTurnToTime, u"轉向時間", CLASSVAR_FLOAT, u"MoveTo");
}

// Restarts the countdown. A command without a duration gets no turning time either, whatever was
// set before.
void KScriptTurnTo::Reset() {
    m_fRemainTime = m_fTime;
    if (m_fTime == 0.0f) m_fTurnToTime = 0.0f;
}

// Passes the time still left to the turn call in each run, so the pawn has less and less time for
// the rest of the turn. With a time of 1 and runs of 0.25 the calls get 0.75, 0.5, 0.25 and then
// 0, and the last one answers Next.
int KScriptTurnTo::Run(double dt, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    m_fRemainTime -= static_cast<float>(dt);
    float time = 0.0f;
    int result = eScriptRun_Next;
    if (m_fRemainTime > 0.0f) {
        time = m_fRemainTime;
        result = eScriptRun_Wait;
    }
    switch (m_nType) {
        case 0:
            pawn->TurnPawn1(m_vTargetPos, time, dt);
            break;
        case 1:
            // The player's position is read anew in each run, so the pawn keeps turning towards a
            // player who moves. Without a main player no turn is made, but the time still runs.
            if (KActor* main = KPlayerFace::MainPlayer().AsActor()) pawn->TurnPawn1(main->m_Pos, time, dt);
            break;
        case 2:
        case 3:
            pawn->TurnPawnSimple(pawn->GetInitialYaw(), time, dt);
            break;
        case 4:
            // The camera's position is also read in each run; without an active viewport the pawn
            // is left as it is.
            if (g_pActiveViewport) pawn->TurnPawn1(g_pActiveViewport->m_Pos, time, dt);
            break;
        default:
            break;
    }
    return result;
    K_GUARD_END(u"KScriptTurnTo::Run")
}

// A type outside 0 to 4 gives an empty string instead of a line.
KBasicString KScriptTurnTo::ToScript(int32_t) {
    K_GUARD_BEGIN
    if (m_nType < 0 || m_nType > 4) return KBasicString();
    KBasicString line = GetName();
    Write(line, m_nType);
    // Only type 0 writes coordinates, so its line has seven tokens and the others have four.
    // FromScript uses these counts to tell whether the times are present.
    if (m_nType == 0) {
        Write(line, m_vTargetPos.x);
        Write(line, m_vTargetPos.y);
        Write(line, m_vTargetPos.z);
    }
    Write(line, m_fTime);
    Write(line, m_fTurnToTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptTurnTo::ToScript")
}

int KScriptTurnTo::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    // Cleared first, so that a line without times does not keep the duration of an earlier one.
    m_fTime = 0.0f;
    m_nType = ReadInt(tokens[1]);
    if (m_nType == 0) {
        m_vTargetPos = KVector3{ReadFloat(tokens[2]), ReadFloat(tokens[3]), ReadFloat(tokens[4])};
        if (count == 7) {
            m_fTime = ReadFloat(tokens[5]);
            m_fTurnToTime = ReadFloat(tokens[6]);
        }
    } else if (count == 4) {
        m_fTime = ReadFloat(tokens[2]);
        m_fTurnToTime = ReadFloat(tokens[3]);
    }
    // Has to come after the fields are read, because the countdown is copied from the new time.
    Reset();
    return 0;
    K_GUARD_END(u"KScriptTurnTo::FromScript")
}

// ---- PlayMotion ----

void KScriptPlayMotion::class_PropertiesSetup() {
    K_PROPERTY(KScriptPlayMotion, m_strMotionName, u"動作編號", CLASSVAR_STRING, u"PlayMotion");
    K_PROPERTY(KScriptPlayMotion, m_bBlending, u"混合", CLASSVAR_BYTEBOOL, u"PlayMotion");
    K_PROPERTY(KScriptPlayMotion, m_fBlendingTime, u"混合時間", CLASSVAR_FLOAT, u"PlayMotion");
}

// Starts the motion and goes on without waiting for it to end. A motion the pawn does not have is
// left out and the script still continues.
int KScriptPlayMotion::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    // The name holds the motion's number as text, so it is converted before the check.
    const int32_t motion = m_strMotionName.ToInt();
    if (pawn->CheckMotionExistence(motion)) pawn->SetMotion(motion, 0.0, m_bBlending, m_fBlendingTime);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptPlayMotion::Run")
}

KBasicString KScriptPlayMotion::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_strMotionName);
    WriteBoolWord(line, m_bBlending);
    Write(line, m_fBlendingTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptPlayMotion::ToScript")
}

// Takes the motion, the blending flag and the blending time, in that order; another count returns
// -1 with nothing changed.
int KScriptPlayMotion::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 4) return -1;
    m_strMotionName = tokens[1];
    m_bBlending = static_cast<uint8_t>(ReadBool(tokens[2]));
    m_fBlendingTime = ReadFloat(tokens[3]);
    return 0;
    K_GUARD_END(u"KScriptPlayMotion::FromScript")
}

// ---- HideAllPlayer ----

void KScriptHideAllPlayer::class_PropertiesSetup() {
    K_PROPERTY(KScriptHideAllPlayer, m_bHideAllPlayer, u"隱藏所有玩家", CLASSVAR_BYTEBOOL, u"HideAllPlayer");
}

// The flag is static, so it applies to all pawns and stays set after the command is done, until
// something sets it again. No owner is needed, so there is no skip.
int KScriptHideAllPlayer::Run(double, KPawnBase*) {
    KPawnBase::s_bHideAllPawns = m_bHideAllPlayer;
    return eScriptRun_Next;
}

KBasicString KScriptHideAllPlayer::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteBoolWord(line, m_bHideAllPlayer);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptHideAllPlayer::ToScript")
}

// The flag is the only value; a line of another length returns -1 and keeps the old setting.
int KScriptHideAllPlayer::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_bHideAllPlayer = static_cast<uint8_t>(ReadBool(tokens[1]));
    return 0;
    K_GUARD_END(u"KScriptHideAllPlayer::FromScript")
}
