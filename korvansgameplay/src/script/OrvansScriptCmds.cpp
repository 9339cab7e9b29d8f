// The flow commands of script/OrvansScriptCmds.h: RestartScript,
// JumpToScript, Return, WaitEvent and TempScene (its camera, pawn and login
// commands: OrvansScriptCmds_Camera.cpp, _Pawn.cpp, _Login.cpp).
#include "PlatformPath.h"

#include "core/KException.h"
#include "core/ClassPropertiesRiri.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "base/GamePlaySettings.h"
#include "pawn/KPawnBase.h"
#include "scene/KLevel.h"
#include "scene/KWeatherController.h"
#include "script/OrvansScriptCmds.h"

// Turns parsed script lines into steps that tell the caller how to go on: restart, jump, return,
// wait or move to the next line. FromScript fills a command's members from tokens, Run acts on
// them and answers with an eScriptRun code, and ToScript writes the members back in the order
// FromScript reads them. A code carries no details, so the jump target and the return depth are
// stored on the owner pawn before the code is returned. The wait command depends on a separate
// call, OnEvent, to let it finish.
IMPLEMENT_KRUNTIME_CLASS(KScriptRestartScript, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptJumpToScript, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptReturn, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptWaitEvent, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptTempScene, KScriptCmd, 0)

namespace {

// The class and member arrive as text, so the compiler can't catch a mismatch: renaming either one
// means changing these strings too.
void FlowChoice(const char16_t* cls, const char16_t* member, const char16_t* label, int32_t value) {
    CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

}  // namespace

// ---- RestartScript ----

void KScriptRestartScript::class_PropertiesSetup() {}

int KScriptRestartScript::Run(double, KPawnBase*) { return eScriptRun_Restart; }

KBasicString KScriptRestartScript::ToScript(int32_t) { K_GUARD_BEGIN return GetName();  K_GUARD_END(u"KScriptRestartScript::ToScript") }

// One token is the bare command name; a line with any argument is rejected with -1.
int KScriptRestartScript::FromScript(int32_t count, const KBasicString*) { return count == 1 ? 0 : -1; }

// ---- JumpToScript ----

void KScriptJumpToScript::class_PropertiesSetup() {
    K_PROPERTY(KScriptJumpToScript, m_nType, u"JumpBy", CLASSVAR_SELECTION, u"Type");
    FlowChoice(u"KScriptJumpToScript", u"m_nType", u"機率", 0);
    FlowChoice(u"KScriptJumpToScript", u"m_nType", u"時鐘時間", 1);
    K_PROPERTY(KScriptJumpToScript, m_unRandomNum, u"機率(0~100)", CLASSVAR_UINT, u"Type");
    K_PROPERTY(KScriptJumpToScript, m_fTimeRangeStart, u"開始時間", CLASSVAR_FLOAT, u"Type");
    K_PROPERTY(KScriptJumpToScript, m_fTimeRangeEnd, u"結束時間", CLASSVAR_FLOAT, u"Type");
    K_PROPERTY(KScriptJumpToScript, m_strScriptName, u"Script", CLASSVAR_STRING, u"Script");
    K_PROPERTY(KScriptJumpToScript, m_nLine, u"行", CLASSVAR_INT, u"Script");
    K_PROPERTY(KScriptJumpToScript, m_nIsRunByManager, u"是否由Manager跑", CLASSVAR_INT, u"Script");
}

// Tests the one condition chosen by m_nType and jumps if it holds. An owner that isn't a pawn
// gives Skip, while a failed condition, a missing weather controller or an unknown type gives
// Next.
int KScriptJumpToScript::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    if (m_nType == 0) {
        // The clamp is written back to the member, so a later ToScript saves 100 rather than, say,
        // 250. It also keeps the cast in the comparison below within int32_t.
        if (m_unRandomNum > 100) m_unRandomNum = 100;
        const int32_t r = CProbabilityManager::Instance()->GetRandomNumber(0, 99);
        // With a chance of 30, draws of 0 to 29 jump and 30 to 99 go on to the next line. A chance
        // of 0 therefore rejects the whole range and 100 accepts it.
        if (r >= static_cast<int32_t>(m_unRandomNum)) return eScriptRun_Next;
    } else if (m_nType == 1) {
        KWeatherController* weather = g_pActiveLevel ? g_pActiveLevel->m_pWeatherController : nullptr;
        if (!weather) return eScriptRun_Next;
        const float hour = weather->GetTime();
        // The range includes its start and excludes its end: with 6 to 18, a time of 6.0 jumps and
        // 18.0 doesn't. A range whose start isn't below its end, such as 22 to 6, matches no time.
        if (!(hour >= m_fTimeRangeStart && hour < m_fTimeRangeEnd)) return eScriptRun_Next;
    } else {
        return eScriptRun_Next;
    }
    // The target has to be on the pawn before eScriptRun_Jump is returned, since the code alone
    // doesn't say which script or line is meant.
    pawn->SetJumpScript(m_strScriptName, m_nLine, m_nIsRunByManager);
    return eScriptRun_Jump;
    K_GUARD_END(u"KScriptJumpToScript::Run")
}

KBasicString KScriptJumpToScript::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    // All seven values are written whatever m_nType is, because FromScript finds each one by its
    // position.
    Write(line, m_nType);
    Write(line, static_cast<int32_t>(m_unRandomNum));
    Write(line, m_fTimeRangeStart);
    Write(line, m_fTimeRangeEnd);
    Write(line, m_strScriptName);
    Write(line, m_nLine);
    Write(line, m_nIsRunByManager);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptJumpToScript::ToScript")
}

int KScriptJumpToScript::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 6) return -1;
    m_nType = ReadInt(tokens[1]);
    m_unRandomNum = static_cast<uint32_t>(ReadInt(tokens[2]));
    m_fTimeRangeStart = ReadFloat(tokens[3]);
    m_fTimeRangeEnd = ReadFloat(tokens[4]);
    m_strScriptName = tokens[5];
    // The line number and the manager flag are optional: a line of six tokens ends at the script
    // name and leaves both members as they were.
    if (count > 6) m_nLine = ReadInt(tokens[6]);
    if (count > 7) m_nIsRunByManager = ReadInt(tokens[7]);
    return 0;
    K_GUARD_END(u"KScriptJumpToScript::FromScript")
}

// ---- Return ----

void KScriptReturn::class_PropertiesSetup() {
    K_PROPERTY(KScriptReturn, m_nReturnTimes, u"返回層數", CLASSVAR_INT, u"Return");
}

int KScriptReturn::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    // Zero or less counts as one: 0 and -2 both set 1, while 3 sets 3. The member keeps its own
    // value, so ToScript writes back what was read.
    pawn->SetReturnTimes(m_nReturnTimes > 0 ? m_nReturnTimes : 1);
    return eScriptRun_Return;
    K_GUARD_END(u"KScriptReturn::Run")
}

KBasicString KScriptReturn::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nReturnTimes);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptReturn::ToScript")
}

int KScriptReturn::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_nReturnTimes = ReadInt(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptReturn::FromScript")
}

// ---- WaitEvent ----

void KScriptWaitEvent::class_PropertiesSetup() {
    K_PROPERTY(KScriptWaitEvent, m_eEvent, u"事件", CLASSVAR_SELECTION, u"WaitEvent");
    FlowChoice(u"KScriptWaitEvent", u"m_eEvent", u"移動到達目的地", eScriptEvent_MoveArrived);
    FlowChoice(u"KScriptWaitEvent", u"m_eEvent", u"播放動作結束", eScriptEvent_MotionEnd);
    FlowChoice(u"KScriptWaitEvent", u"m_eEvent", u"Manager跑Script結束", eScriptEvent_ManagerScriptEnd);
}

// Polls the flag that OnEvent sets. The elapsed time is ignored, so there is no timeout here:
// until the matching event comes, the answer stays Wait.
int KScriptWaitEvent::Run(double, KPawnBase*) { return m_bEventArrived ? eScriptRun_Done : eScriptRun_Wait; }

void KScriptWaitEvent::OnEvent(int32_t event) {
    // Other events are dropped, not remembered, and a repeat of the matching one changes nothing.
    if (event == m_eEvent) m_bEventArrived = 1;
}

KBasicString KScriptWaitEvent::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_eEvent);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptWaitEvent::ToScript")
}

int KScriptWaitEvent::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    m_eEvent = ReadInt(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptWaitEvent::FromScript")
}

// ---- TempScene ----

void KScriptTempScene::class_PropertiesSetup() {
    K_PROPERTY(KScriptTempScene, m_nAction, u"動作", CLASSVAR_SELECTION, u"TempScene");
    FlowChoice(u"KScriptTempScene", u"m_nAction", u"開啟暫時場景", 0);
    FlowChoice(u"KScriptTempScene", u"m_nAction", u"關閉暫時場景", 1);
    K_PROPERTY(KScriptTempScene, m_strSceneName, u"場景名稱", CLASSVAR_STRING, u"TempScene");
}

int KScriptTempScene::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    SGamePlaySettings* engine = GamePlaySettings();
    if (!engine) return eScriptRun_Next;
    if (m_nAction == 0) {
        // The name becomes the level's and the ghost files' path component.
        if (!Platform::IsSafePathComponent(m_strSceneName.View())) {
            // A refused name doesn't stop the script: the error is logged, no level change is
            // requested and the script goes on with the next line.
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KScriptTempScene::Run scene name %s is not a plain name, ignored\n",
                                                m_strSceneName);
            return eScriptRun_Next;
        }
        engine->GoToTempLevel(m_strSceneName);
    } else {
        // Any action other than 0 ends up here, and the scene name is then not looked at.
        engine->BackFromTempLevel();
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptTempScene::Run")
}

KBasicString KScriptTempScene::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nAction);
    Write(line, m_strSceneName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptTempScene::ToScript")
}

int KScriptTempScene::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 3) return -1;
    // Closing needs all three tokens as well, although Run uses the scene name just for opening.
    // Tokens after the third are ignored.
    m_nAction = tokens[1].ToInt();
    m_strSceneName = tokens[2];
    return 0;
    K_GUARD_END(u"KScriptTempScene::FromScript")
}
