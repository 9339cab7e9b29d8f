// The ghost commands that steer the script and the ghost's state, turning,
// speed, gravity, motions and visibility (G_JumpToScript, G_WaitEvent,
// G_SetMarkBit, G_UseStack, G_TurnTo, G_SetCurrentSpeed, G_ByTimeSetSpeed,
// G_SetGravityState, G_SetDefMotionAndRunRate, G_SetDefaultMotion,
// G_SetShowOrHide).
#include "base/KPlayerFace.h"

#include "core/KException.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "script/OrvansScriptCmds_Ghost.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"

// Lets a script steer a ghost NPC by changing the ghost's own state: its running script, marks,
// speed, gravity, motion, facing and visibility. Most commands reach the ghost through AsGhost,
// directly or by way of GhostPoseOwner, and for other owners they either skip or go on without
// effect; the wait command doesn't look at its owner. Commands affect each other through the
// ghost, so order matters: a speed or default motion must be pushed before it is changed if a
// later pop is to bring it back. In the same way, a speed worked out from a time uses the move
// length the ghost has at that moment.
IMPLEMENT_KRUNTIME_CLASS(KScriptG_JumpToScript, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_WaitEvent, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetMarkBit, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_UseStack, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_TurnTo, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetCurrentSpeed, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_ByTimeSetSpeed, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetGravityState, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetDefMotionAndRunRate, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetDefaultMotion, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptG_SetShowOrHide, KScriptCmd, 0)

KGhostNPC* AsGhost(KPawnBase* owner) {
    // The kind check is what makes the static_cast below valid: a pawn of another kind doesn't
    // have the ghost's members. A null owner also gives null, so callers need to test just the
    // result.
    if (!owner || !KGhostNPC::IsGhostKind(owner->GetActorKind())) return nullptr;
    return static_cast<KGhostNPC*>(owner);
}

namespace {

void GhostCmdChoices(const char16_t* cls, const char16_t* member,
                     std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices) CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

// The owner test of the motion and visibility commands: not a pawn skips;
// an NPC, pet or player goes on untouched; a ghost is acted on.
int GhostPoseOwner(KPawnBase* owner, KGhostNPC*& ghost) {
    // Cleared first so that callers can test the ghost alone. When it is null they return this
    // function's result as it stands: Skip for a non-pawn, Next for a pawn of another kind.
    ghost = nullptr;
    if (!owner || !KPawnBase::IsPawnKind(owner->GetActorKind())) return eScriptRun_Skip;
    ghost = AsGhost(owner);
    return eScriptRun_Next;
}

}  // namespace

// ---- G_JumpToScript ----

void KScriptG_JumpToScript::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_JumpToScript, m_nType, u"type", CLASSVAR_SELECTION, u"G_JumpToScript");
    // These numbers are the case labels in Run and are also what a script line stores, so changing
    // one changes the meaning of existing lines.
    GhostCmdChoices(u"KScriptG_JumpToScript", u"m_nType",
                    {{u"機率(0~100)", 0}, {u"Mark是true", 1}, {u"Mark是false", 2}, {u"機率+Mark是true", 3},
                     {u"機率+Mark是false", 4}, {u"時鐘時間", 5}});
    K_PROPERTY(KScriptG_JumpToScript, m_unRandomNum, u"機率(0~100)", CLASSVAR_UINT, u"機率");
    K_PROPERTY(KScriptG_JumpToScript, m_nMarkID, u"Mark ID", CLASSVAR_INT, u"MarkID");
    K_PROPERTY(KScriptG_JumpToScript, m_fTimeRangeStart, u"時鐘時間開始", CLASSVAR_FLOAT, u"時鐘時間");
    K_PROPERTY(KScriptG_JumpToScript, m_fTimeRangeEnd, u"時鐘時間結束", CLASSVAR_FLOAT, u"時鐘時間");
    K_PROPERTY(KScriptG_JumpToScript, m_strScriptName, u"Script名", CLASSVAR_STRING, u"G_JumpToScript");
}

// Unlike KScriptJumpToScript, which hands a target to the pawn and returns a jump code, this
// switches the ghost's script itself. The answer is therefore Next whether or not the jump was
// made.
int KScriptG_JumpToScript::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = AsGhost(owner);
    if (!ghost) return eScriptRun_Skip;
    // Done before the type is looked at and written back to the member, so ToScript later saves at
    // most 100 even for types that don't draw.
    if (m_unRandomNum > 100) m_unRandomNum = 100;
    auto draw = [&] {
        // A draw below the chance wins: with 30, the numbers 0 to 29 win and 30 to 99 lose. A
        // chance of 0 can't win, since no unsigned number is below 0.
        return uint32_t(CProbabilityManager::Instance()->GetRandomNumber(0, 99)) < m_unRandomNum;
    };
    // A mark id outside 0..62 is logged by the ghost and never jumps.
    auto mark = [&](bool wantClear) {
        if (m_nMarkID < 0 || m_nMarkID > 62) {
            // Called for the log entry alone; its answer is dropped. Returning false for either
            // wanted state matters, because otherwise an id such as 70 might count as a mark that
            // is false and make types 2 and 4 jump.
            ghost->IsMarkBit(m_nMarkID);
            return false;
        }
        // The parameter is the state the mark must have: true asks for a set mark, false for a
        // clear one. For type 2 a mark reading 0 gives false == false, so the jump is made.
        return (ghost->IsMarkBit(m_nMarkID) != 0) == wantClear;
    };
    bool jump = false;
    switch (m_nType) {
        case 0: jump = draw(); break;
        case 1: jump = mark(true); break;
        case 2: jump = mark(false); break;
        // The draw comes first and a lost draw ends the test, so the mark is consulted, and a bad
        // id logged, just after a won draw. With a chance of 50 and the mark set, the jump is made
        // on draws 0 to 49.
        case 3: jump = draw() && mark(true); break;
        case 4: jump = draw() && mark(false); break;
        case 5: {
            // Without an active level or its weather controller there is no clock to compare, and
            // jump keeps its starting value of false.
            KWeatherController* weather = g_pActiveLevel ? g_pActiveLevel->m_pWeatherController : nullptr;
            if (weather) {
                const float h = weather->GetTime();
                // The start is included and the end isn't, so two commands for 6 to 12 and 12 to
                // 18 can't both match at 12.0.
                jump = m_fTimeRangeStart <= h && h < m_fTimeRangeEnd;
            }
            break;
        }
        default: break;
    }
    if (!jump) return eScriptRun_Next;
    // A jump by clock time leaves m_strScriptName_A as it was; the other types record the new
    // script name there as well.
    if (m_nType != 5) ghost->m_strScriptName_A = m_strScriptName;
    // The script is set before EnableScript is called, so that the new one is in place when
    // scripts are switched on.
    ghost->SetScript(m_strScriptName);
    ghost->EnableScript(1, 0);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_JumpToScript::Run")
}

KBasicString KScriptG_JumpToScript::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    Write(line, int32_t(m_unRandomNum));
    Write(line, m_nMarkID);
    Write(line, m_fTimeRangeStart);
    Write(line, m_fTimeRangeEnd);
    Write(line, m_strScriptName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_JumpToScript::ToScript")
}

int KScriptG_JumpToScript::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 7) return -1;
    // Six values must follow the name, even those the type doesn't use, because each is found by
    // its position.
    m_nType = ReadInt(tokens[1]);
    m_unRandomNum = uint32_t(ReadInt(tokens[2]));
    m_nMarkID = ReadInt(tokens[3]);
    m_fTimeRangeStart = ReadFloat(tokens[4]);
    m_fTimeRangeEnd = ReadFloat(tokens[5]);
    m_strScriptName = tokens[6];
    return 0;
    K_GUARD_END(u"KScriptG_JumpToScript::FromScript")
}

// ---- G_WaitEvent ----

void KScriptG_WaitEvent::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_WaitEvent, m_strScenePathName, u"路徑名稱", CLASSVAR_STRING, u"跟隨路徑");
    K_PROPERTY(KScriptG_WaitEvent, m_eEvent, u"事件類型", CLASSVAR_SELECTION, u"WaitEvent");
    GhostCmdChoices(u"KScriptG_WaitEvent", u"m_eEvent",
                    {{u"移動到達目的地", 0}, {u"播放動作結束", 1}, {u"ScenepPath曾經播放結束", 2}});
    K_PROPERTY(KScriptG_WaitEvent, m_fTimer, u"事件等待時間", CLASSVAR_FLOAT, u"Timer");
}

// Prepares the wait for another pass: an event that came earlier no longer counts and the
// countdown starts again from the full time. The remembered scene path is kept.
void KScriptG_WaitEvent::Reset() {
    m_bEventArrived = 0;
    m_fRemainTime = m_fTimer;
}

void KScriptG_WaitEvent::OnEvent(int32_t event) {
    // The number is compared with the chosen event alone. For event 2 the flag plays no part,
    // since Run looks at the path itself.
    if (event == m_eEvent) m_bEventArrived = 1;
}

// The time limit is checked before anything else, so it ends any kind of wait, even one whose path
// can't be found. With a timer of 2 and steps of 0.5, the remainder goes 1.5, 1.0, 0.5, 0 and the
// fourth run returns Next. A timer of 0 passes on the first run.
int KScriptG_WaitEvent::Run(double dt, KPawnBase*) {
    K_GUARD_BEGIN
    m_fRemainTime -= float(dt);
    if (m_fRemainTime <= 0.0f) return eScriptRun_Next;
    // Events other than 2 are reported through OnEvent; event 2 has to be polled from the scene
    // path below.
    if (m_eEvent != 2) return m_bEventArrived ? eScriptRun_Next : eScriptRun_Wait;
    KScenePath* path = m_pScenePath.Get();
    if (!path) {
        path = FindGhostScenePath(m_strScenePathName);
        if (!path) return eScriptRun_Skip;  // tried again on the next run
        // Remembered so that later runs needn't search by name. Get is asked again on each run
        // that comes this far, and a null answer brings the search back.
        m_pScenePath.Set(path);
    }
    // The flag tells that the path has finished, not when: one that finished before this wait
    // began lets it pass at once, unless something such as KScriptCamera has cleared the flag
    // since.
    return path->m_bFinished ? eScriptRun_Next : eScriptRun_Wait;
    K_GUARD_END(u"KScriptG_WaitEvent::Run")
}

KBasicString KScriptG_WaitEvent::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    // The line holds the timer first, then the event and the path name, which isn't the order in
    // which the properties are declared.
    Write(line, m_fTimer);
    Write(line, m_eEvent);
    Write(line, m_strScenePathName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_WaitEvent::ToScript")
}

int KScriptG_WaitEvent::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 1 || count > 4) return -1;
    m_fTimer = ReadFloat(tokens[1]);
    m_eEvent = ReadInt(tokens[2]);
    m_strScenePathName = tokens[3];
    // A command just read from a line must start with its full time, since Run counts down
    // m_fRemainTime and never looks at m_fTimer.
    m_fRemainTime = m_fTimer;
    return 0;
    K_GUARD_END(u"KScriptG_WaitEvent::FromScript")
}

// ---- G_SetMarkBit ----

void KScriptG_SetMarkBit::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetMarkBit, m_nMarkBit, u"Mark代碼", CLASSVAR_INT, u"SetMarkBit");
    K_PROPERTY(KScriptG_SetMarkBit, m_bTrue, u"使它TRUE", CLASSVAR_BOOL, u"SetMarkBit");
}

// An owner that isn't a ghost is passed over with Next, where G_UseStack and G_TurnTo answer Skip.
int KScriptG_SetMarkBit::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (KGhostNPC* ghost = AsGhost(owner)) ghost->SetMarkBit(m_nMarkBit, m_bTrue);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetMarkBit::Run")
}

KBasicString KScriptG_SetMarkBit::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nMarkBit);
    Write(line, m_bTrue ? 1 : 0);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetMarkBit::ToScript")
}

int KScriptG_SetMarkBit::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2 && count != 3) return -1;
    m_nMarkBit = ReadInt(tokens[1]);
    m_bTrue = ReadBool(tokens[2]);
    return 0;
    K_GUARD_END(u"KScriptG_SetMarkBit::FromScript")
}

// ---- G_UseStack ----

void KScriptG_UseStack::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_UseStack, m_nType, u"type", CLASSVAR_SELECTION, u"UseStack");
    GhostCmdChoices(u"KScriptG_UseStack", u"m_nType", {{u"清除", 0}, {u"PUSH", 1}, {u"POP", 2}});
}

// Works on two stacks kept on the ghost, one for the move speed and one for the default motion
// name. They outlive this command object, so a push by one script line can be undone by a pop in
// another. A type outside 0 to 2 changes nothing.
int KScriptG_UseStack::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = AsGhost(owner);
    if (!ghost) return eScriptRun_Skip;
    switch (m_nType) {
        case 0:
            ghost->m_vecSpeedStack.Resize(0);
            // The stack holds raw pointers to strings created by the push case, so they are
            // deleted before the array is shrunk. Taking each slot by reference lets it be nulled,
            // leaving no dangling pointer in the array.
            for (KBasicString*& name : ghost->m_vecMotionStack) {
                delete name;
                name = nullptr;
            }
            ghost->m_vecMotionStack.Resize(0);
            break;
        case 1:
            // The speed is saved by value and the motion as a new string that belongs to the
            // stack, so later changes to the ghost don't alter what was saved. Pushing to both
            // keeps the two stacks level.
            ghost->m_vecSpeedStack.PushBack(ghost->m_fMoveSpeed);
            ghost->m_vecMotionStack.PushBack(new KBasicString(ghost->m_strDefaultMotion));
            break;
        case 2:
            // Each stack is tested on its own, and an empty one leaves the ghost's current value
            // alone. With 3 pushed and the speed then changed to 8, this brings back 3.
            if (!ghost->m_vecSpeedStack.IsEmpty()) {
                const int32_t top = ghost->m_vecSpeedStack.Count() - 1;
                ghost->m_fMoveSpeed = ghost->m_vecSpeedStack[top];
                ghost->m_vecSpeedStack.EraseAt(top);
            }
            if (!ghost->m_vecMotionStack.IsEmpty()) {
                // The last entry is the newest: with three entries the index is 2.
                const int32_t top = ghost->m_vecMotionStack.Count() - 1;
                KBasicString* name = ghost->m_vecMotionStack[top];
                // The text is copied to the ghost before its string is deleted. This sets the name
                // alone; no motion is started here, unlike in G_SetDefaultMotion.
                if (name) ghost->m_strDefaultMotion = *name;
                delete name;
                ghost->m_vecMotionStack[top] = nullptr;
                ghost->m_vecMotionStack.EraseAt(top);
            }
            break;
        default:
            break;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_UseStack::Run")
}

KBasicString KScriptG_UseStack::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_UseStack::ToScript")
}

int KScriptG_UseStack::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    m_nType = ReadInt(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptG_UseStack::FromScript")
}

// ---- G_TurnTo ----

void KScriptG_TurnTo::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_TurnTo, m_nType, u"面向類型", CLASSVAR_SELECTION, u"TurnTo");
    GhostCmdChoices(u"KScriptG_TurnTo", u"m_nType",
                    {{u"面向座標", 0}, {u"面向主玩家", 1}, {u"面向特定 Actor", 2}, {u"面向特定 Actor的方向", 3},
                     {u"面向攝影機", 4}});
    K_PROPERTY(KScriptG_TurnTo, m_vTargetPos, u"座標(面向座標才有用)", CLASSVAR_VECTOR3, u"TurnTo");
    K_PROPERTY(KScriptG_TurnTo, m_strActorNameB, u"其他角色名稱", CLASSVAR_STRING, u"TurnTo");
}

// Turns the ghost by one of five methods. When the player, the named actor or the viewport is
// missing, or the type is unknown, the ghost keeps its facing and the caller isn't told.
void TurnGhost(KGhostNPC* ghost, int32_t type, const KVector3& point, const KBasicString& otherName) {
    switch (type) {
        case 0:
            ghost->SetFaceTarget(point);
            break;
        case 1:
            if (const KPlayerFace main = KPlayerFace::MainPlayer()) ghost->SetFaceTarget(main.GetPos());
            break;
        case 2:
            if (KActor* other = KGhostManager::Instance()->FindKActorByName(otherName))
                ghost->SetFaceTarget(other->m_Pos);
            break;
        case 3:
            // Copies the other actor's rotation, so both look the same way; case 2 instead makes
            // the ghost look at where that actor stands.
            if (KActor* other = KGhostManager::Instance()->FindKActorByName(otherName)) ghost->m_Rot = other->m_Rot;
            break;
        case 4:
            // The target is the viewport's position at this moment; a camera that moves afterwards
            // isn't followed by this call.
            if (g_pActiveViewport) ghost->SetFaceTarget(g_pActiveViewport->m_Pos);
            break;
        default:
            break;
    }
}

int KScriptG_TurnTo::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = AsGhost(owner);
    if (!ghost) return eScriptRun_Skip;
    // The result is Next even if no target was found, so a missing actor doesn't hold up the
    // script.
    TurnGhost(ghost, m_nType, m_vTargetPos, m_strActorNameB);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_TurnTo::Run")
}

KBasicString KScriptG_TurnTo::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    // Facing the main player needs no further data, so its line ends after two tokens.
    if (m_nType == 1) return EndScriptLine(line);
    Write(line, m_vTargetPos.x);
    Write(line, m_vTargetPos.y);
    Write(line, m_vTargetPos.z);
    // The position is written even for types that don't use it, which puts the actor name at index
    // 5. That makes five tokens for type 0 and six for types 2 to 4, the counts FromScript
    // demands.
    if (m_nType != 0) Write(line, m_strActorNameB);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_TurnTo::ToScript")
}

int KScriptG_TurnTo::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    // Held in a local until the counts have been checked, so a rejected line leaves the command's
    // members unchanged.
    const int32_t type = ReadInt(tokens[1]);
    if (type == 0 && count != 5) return -1;
    if (type >= 2 && type <= 4 && count != 6) return -1;
    m_nType = type;
    if (type == 0 || (type >= 2 && type <= 4)) {
        // For types 2 to 4 these three numbers just fill their places in the line; TurnGhost uses
        // the point for type 0 alone.
        m_vTargetPos = KVector3{ReadFloat(tokens[2]), ReadFloat(tokens[3]), ReadFloat(tokens[4])};
        if (type != 0) m_strActorNameB = tokens[5];
    }
    return 0;
    K_GUARD_END(u"KScriptG_TurnTo::FromScript")
}

// ---- G_SetCurrentSpeed, G_ByTimeSetSpeed, G_SetGravityState ----

void KScriptG_SetCurrentSpeed::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetCurrentSpeed, m_fSpeed, u"設定速度", CLASSVAR_FLOAT, u"SetCurrentSpeed");
}

int KScriptG_SetCurrentSpeed::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (KGhostNPC* ghost = AsGhost(owner)) ghost->m_fMoveSpeed = m_fSpeed;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetCurrentSpeed::Run")
}

KBasicString KScriptG_SetCurrentSpeed::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fSpeed);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetCurrentSpeed::ToScript")
}

int KScriptG_SetCurrentSpeed::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_fSpeed = ReadFloat(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptG_SetCurrentSpeed::FromScript")
}

void KScriptG_ByTimeSetSpeed::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_ByTimeSetSpeed, m_fTime, u"到達時間", CLASSVAR_FLOAT, u"ByTimeSetSpeed");
}

int KScriptG_ByTimeSetSpeed::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = AsGhost(owner);
    // Speed is length divided by time: a remaining length of 12 and a time of 4 give 3. The length
    // is read once, so the move must be set up before this command runs. A time of 0 or less keeps
    // the old speed and avoids dividing by zero.
    if (ghost && m_fTime > 0.0f) ghost->m_fMoveSpeed = ghost->GetMoveToLenght() / m_fTime;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_ByTimeSetSpeed::Run")
}

KBasicString KScriptG_ByTimeSetSpeed::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fTime);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_ByTimeSetSpeed::ToScript")
}

int KScriptG_ByTimeSetSpeed::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_fTime = ReadFloat(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptG_ByTimeSetSpeed::FromScript")
}

void KScriptG_SetGravityState::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetGravityState, m_bGravity, u"使用重力", CLASSVAR_BYTEBOOL, u"SetGravityState");
}

// Stores exactly 1 or 0 on the ghost, whatever non-zero byte the property holds.
int KScriptG_SetGravityState::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    if (KGhostNPC* ghost = AsGhost(owner)) ghost->m_bGravity = m_bGravity ? 1 : 0;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetGravityState::Run")
}

KBasicString KScriptG_SetGravityState::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_bGravity ? 1 : 0);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetGravityState::ToScript")
}

int KScriptG_SetGravityState::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_bGravity = ReadBool(tokens[1]) ? 1 : 0;
    return 0;
    K_GUARD_END(u"KScriptG_SetGravityState::FromScript")
}

// ---- motions and visibility ----

void KScriptG_SetDefMotionAndRunRate::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetDefMotionAndRunRate, m_strMotionName, u"動作名稱", CLASSVAR_STRING,
               u"SetDefMotionAndRunRate");
    K_PROPERTY(KScriptG_SetDefMotionAndRunRate, m_fSpeed, u"設定速度", CLASSVAR_FLOAT, u"SetDefMotionAndRunRate");
}

int KScriptG_SetDefMotionAndRunRate::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = nullptr;
    const int result = GhostPoseOwner(owner, ghost);
    // The ghost is tested, not the result, because Next is also the result for a pawn that isn't a
    // ghost and must be left alone.
    if (!ghost) return result;
    // Naming the base class calls its own version directly, bypassing any override in the ghost's
    // class; the same holds for the next call.
    ghost->KSkeletalMeshActor::SetPlayMotion(m_strMotionName, 0.0, 1, 0.2f);
    // Playing the motion and making it the default are separate steps: the first call starts it
    // now, the second registers the same name as the default.
    ghost->KSkeletalMeshActor::SetDefaultMotion(m_strMotionName, 0.0);
    ghost->m_fMoveSpeed = m_fSpeed;
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetDefMotionAndRunRate::Run")
}

KBasicString KScriptG_SetDefMotionAndRunRate::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_strMotionName);
    Write(line, m_fSpeed);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetDefMotionAndRunRate::ToScript")
}

int KScriptG_SetDefMotionAndRunRate::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 3) return -1;
    m_strMotionName = tokens[1];
    m_fSpeed = ReadFloat(tokens[2]);
    return 0;
    K_GUARD_END(u"KScriptG_SetDefMotionAndRunRate::FromScript")
}

void KScriptG_SetDefaultMotion::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetDefaultMotion, m_strMotionName, u"動作名稱", CLASSVAR_STRING, u"SetDefaultMotion");
}

// Does what G_SetDefMotionAndRunRate does with the motion but leaves the move speed alone, so a
// speed set earlier stays in force.
int KScriptG_SetDefaultMotion::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = nullptr;
    const int result = GhostPoseOwner(owner, ghost);
    if (!ghost) return result;
    ghost->KSkeletalMeshActor::SetPlayMotion(m_strMotionName, 0.0, 1, 0.2f);
    ghost->KSkeletalMeshActor::SetDefaultMotion(m_strMotionName, 0.0);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetDefaultMotion::Run")
}

KBasicString KScriptG_SetDefaultMotion::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_strMotionName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetDefaultMotion::ToScript")
}

int KScriptG_SetDefaultMotion::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_strMotionName = tokens[1];
    return 0;
    K_GUARD_END(u"KScriptG_SetDefaultMotion::FromScript")
}

void KScriptG_SetShowOrHide::class_PropertiesSetup() {
    K_PROPERTY(KScriptG_SetShowOrHide, m_bShow, u"顯示它", CLASSVAR_BYTEBOOL, u"SetShowOrHide");
}

int KScriptG_SetShowOrHide::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KGhostNPC* ghost = nullptr;
    const int result = GhostPoseOwner(owner, ghost);
    if (!ghost) return result;
    // The property says show while the call says hide, so the value is inverted: 1 becomes
    // SetHide(0) and 0 becomes SetHide(1).
    ghost->SetHide(m_bShow ? 0 : 1);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptG_SetShowOrHide::Run")
}

KBasicString KScriptG_SetShowOrHide::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_bShow ? 1 : 0);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptG_SetShowOrHide::ToScript")
}

int KScriptG_SetShowOrHide::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    // Reduced to 1 or 0, the same two values ToScript writes, so reading and writing a line again
    // leaves the setting unchanged.
    m_bShow = ReadBool(tokens[1]) ? 1 : 0;
    return 0;
    K_GUARD_END(u"KScriptG_SetShowOrHide::FromScript")
}
