/*
 * Drives the tutorial as a state machine: the movies, the lesson list and the eight lessons are
 * states, and SetCurrentState leaves one and enters the next. A state counts steps and sub-steps,
 * which the timers in Tick and the player's actions move on, while input is passed to the current
 * state. A finished lesson is recorded through a short delayed command, which then opens the list
 * or, with all lessons done, the finish movie. Init must fill the lesson states before a lesson
 * can be entered or recognised, and Destroy drops all pointers before it deletes the states.
 */
#include "tutorial/TutorialManager.h"

#include <cstring>
#include <string>

#include "base/GamePlaySettings.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CTutorialManager);

namespace {

constexpr uint16_t kLessonSelectDialog = 0x0900;
constexpr uint16_t kStepHelpDialog = 0x0901;
constexpr uint16_t kBackpackDialog = 0x0307;
constexpr uint16_t kNpcShopDialog = 0x0503;
constexpr float kMessageBoxDelay = 0.1f;

// A "DEBUG:" line: logged, and shown as a system line while debug texts are on.
void TutorialDebug(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Without game settings the answer is false, so Tick then does nothing at all.
bool InTutorialState() {
    const SGamePlaySettings* game = GamePlaySettings();
    return game && game->CurrentGameStateKind() == SGamePlaySettings::eGameState_Tutorial;
}

// A negative value leaves that lock as it is: (-1, 0) unlocks the keyboard and does not touch the
// mouse, while (1, 1) locks both.
void SetInputLocks(int32_t mouse, int32_t keyboard) {
    if (!CInputManager::Exists()) return;
    CInputManager* input = CInputManager::Instance();
    if (mouse >= 0) input->SetMouseLock(mouse);
    if (keyboard >= 0) input->SetKeyboardLock(keyboard);
}

// One countdown step of a repeating timer: true when it fires. A frame
// longer than the period fires once and carries the overdue time, so the
// next firing comes sooner but never twice in one frame.
bool CountDown(float& left, float period, double dt) {
    const float rest = float(double(left) - dt);
    if (rest > 0.0f) {
        left = rest;
        return false;
    }
    // With 0.25 s left, a period of 1 s and a frame of 0.5 s, rest is -0.25 and the next wait is
    // 0.75 s. After a frame several periods long the new value can itself be below zero, and then
    // the next frame fires again.
    left = rest + period;
    return true;
}

}  // namespace

// ---- CTutorialState ----------------------------------------------------------------------------

int CTutorialState::OnEnter(CTutorialManager* manager) {
    // The states are single instances that are entered again and again, so the counters of the
    // last visit must go first. EnterOperation sees step 0; NextStep then brings the state to step
    // 1, sub-step 1. Without a manager only the counters are reset.
    K_GUARD_BEGIN
    m_nStep = 0;
    m_nSubStep = 0;
    if (!manager) return 0;
    EnterOperation(manager);
    NextStep(manager);
    return 0;
    K_GUARD_END(u"CTutorialState::OnEnter")
}

void CTutorialState::OnExit(CTutorialManager* manager) {
    K_GUARD_BEGIN
    if (manager) ExitOperation(manager);
    K_GUARD_END(u"CTutorialState::OnExit")
}

// The sub-step goes to 0 and NextSubStep raises it to 1, the lowest number RunLessonSubStep
// accepts. Setting it to 1 here would make a step begin at 2.
void CTutorialState::NextStep(CTutorialManager* manager) {
    K_GUARD_BEGIN
    ++m_nStep;
    m_nSubStep = 0;
    NextSubStep(manager);
    K_GUARD_END(u"CTutorialState::NextStep")
}

// The base version just counts and has no use for the manager.
void CTutorialState::NextSubStep(CTutorialManager*) { ++m_nSubStep; }

// Goes back to step 1, sub-step 1 like OnEnter, but does not call EnterOperation, so the set-up
// made on entering is not repeated here.
void CTutorialState::RestartLesson(CTutorialManager* manager) {
    K_GUARD_BEGIN
    m_nStep = 0;
    m_nSubStep = 0;
    NextStep(manager);
    K_GUARD_END(u"CTutorialState::RestartLesson")
}

// Keeps the step: a state at step 3, sub-step 4 goes back to step 3, sub-step 1.
void CTutorialState::RestartStep(CTutorialManager* manager) {
    K_GUARD_BEGIN
    m_nSubStep = 0;
    NextSubStep(manager);
    K_GUARD_END(u"CTutorialState::RestartStep")
}

// Pointers obtained earlier from an Instance call are invalid after this, so the manager must have
// dropped its own first. A new state class needs its line here too, or its instance is left
// behind.
void CTutorialState::DeleteAll() {
    K_GUARD_BEGIN
    CTutorialNewCreateMovie::DeleteInstance();
    CTutorialBeginMovie::DeleteInstance();
    CTutorialLessonSelect::DeleteInstance();
    CTutorialLesson1::DeleteInstance();
    CTutorialLesson2::DeleteInstance();
    CTutorialLesson4::DeleteInstance();
    CTutorialLesson5::DeleteInstance();
    CTutorialLesson6::DeleteInstance();
    CTutorialLesson7::DeleteInstance();
    CTutorialLesson8::DeleteInstance();
    CTutorialLesson9::DeleteInstance();
    CTutorialFinishMovie::DeleteInstance();
    CTutorialGiveupMovie::DeleteInstance();
    K_GUARD_END(u"CTutorialState::DeleteAll")
}

// ---- the frame ---------------------------------------------------------------------------------

int CTutorialManager::Init() {
    // The order of this list defines the lesson index used by GotoLesson, the finished flags and
    // GetNowLessonID. Lesson 3 does not exist, so lesson 4 sits at 2 and lesson 9 at 7, as in
    // LessonIndexOf.
    K_GUARD_BEGIN
    m_arrpLessonStates = {CTutorialLesson1::Instance(), CTutorialLesson2::Instance(), CTutorialLesson4::Instance(),
                          CTutorialLesson5::Instance(), CTutorialLesson6::Instance(), CTutorialLesson7::Instance(),
                          CTutorialLesson8::Instance(), CTutorialLesson9::Instance()};
    m_arrbLessonFinished.fill(0);
    m_arrbMovieStarted.fill(0);
    return 0;
    K_GUARD_END(u"CTutorialManager::Init")
}

// The timed command runs before the timers, and it may change the state. m_pCurrentState is
// therefore read anew for each later use instead of being kept in a local variable.
void CTutorialManager::Tick(double dt, int32_t n) {
    K_GUARD_BEGIN
    if (!InTutorialState() || m_bPaused) return;
    if (m_nMsgBoxCmd != 0) {
        const float rest = float(double(m_fMsgBoxSeconds) - dt);
        if (rest > 0.0f) {
            m_fMsgBoxSeconds = rest;
        } else {
            m_fMsgBoxSeconds = rest;
            OnMessageBoxTimerCmd();
            // Cleared after the call and not before it, since OnMessageBoxTimerCmd reads the
            // command and its argument from these members. A command of 0 means that none is
            // waiting.
            m_nMsgBoxCmd = 0;
            m_nMsgBoxArg = 1;
        }
    }
    // CountDown stands before the state test because it also moves the timer, which thus keeps
    // time without a state. Both timers can fire in the same frame and then move two sub-steps.
    if (m_bOneSecondOn && CountDown(m_fOneSecondLeft, 1.0f, dt) && m_pCurrentState)
        m_pCurrentState->NextSubStep(this);
    if (m_bFloatTimerOn && CountDown(m_fFloatTimerLeft, m_fFloatTimerPeriod, dt) && m_pCurrentState)
        m_pCurrentState->NextSubStep(this);
    if (m_fInputLockSeconds > 0.0f) {
        const float rest = float(double(m_fInputLockSeconds) - dt);
        if (rest > 0.0f) {
            m_fInputLockSeconds = rest;
        } else {
            // This lock runs once: when its time is up it frees mouse and keyboard, sets itself to
            // 0 and, unlike the two timers above, does not move the sub-step.
            SetInputLocks(0, 0);
            m_fInputLockSeconds = 0.0f;
        }
    }
    TickDisplay(dt);  // the presentation
    if (m_pCurrentState) m_pCurrentState->OnTick(this, dt, n);
    K_GUARD_END(u"CTutorialManager::Tick")
}

int CTutorialManager::Render() {
    K_GUARD_BEGIN
    RenderPic();
    if (m_pCurrentState) m_pCurrentState->OnRender(this);
    return 0;
    K_GUARD_END(u"CTutorialManager::Render")
}

// The current state is dropped without its OnExit, so a lesson's exit actions do not run from
// here.
void CTutorialManager::Destroy() {
    K_GUARD_BEGIN
    m_pCurrentState = nullptr;
    m_arrpLessonStates.fill(nullptr);
    m_pPlayer = nullptr;
    m_arrpOfflineActors.fill(nullptr);
    m_n64PlayerID = 0;
    // Both m_pCurrentState and m_arrpLessonStates point to the objects deleted here, which is why
    // they were set to null first.
    CTutorialState::DeleteAll();
    DestroyAniPic();
    ClearTutorialEffect();
    DestroyScripts();
    // The manager's life ends here; Instance makes a new one when asked.
    DeleteSelf();
    K_GUARD_END(u"CTutorialManager::Destroy")
}

// ---- the state machine -------------------------------------------------------------------------

void CTutorialManager::SetCurrentState(CTutorialState* state) {
    K_GUARD_BEGIN
    if (!state) {
        TutorialDebug(u"DEBUG: CTutorialManager::SetCurrentState NULL");
        return;
    }
    // Asking for the running state is not a restart: its counters stay as they are. RestartLesson
    // is the way to begin again.
    if (state == m_pCurrentState) {
        TutorialDebug(u"DEBUG: CTutorialManager::SetCurrentState SameState Skip");
        return;
    }
    if (m_pCurrentState) m_pCurrentState->OnExit(this);
    // Changed between the two calls, so that exit actions still find the old state as the current
    // one and enter actions find the new one. RunLessonStep and RunLessonSubStep read the step
    // from this member.
    m_pCurrentState = state;
    state->OnEnter(this);
    K_GUARD_END(u"CTutorialManager::SetCurrentState")
}

// Takes the index from 0 to kLessonCount - 1, not the lesson's number: index 2 starts lesson 4.
// Anything outside the range leaves the current state running.
void CTutorialManager::GotoLesson(int32_t lessonIndex) {
    K_GUARD_BEGIN
    if (lessonIndex < 0 || lessonIndex >= kLessonCount) return;
    SetCurrentState(m_arrpLessonStates[size_t(lessonIndex)]);
    K_GUARD_END(u"CTutorialManager::GotoLesson")
}

CTutorialState* CTutorialManager::GetLessonState(int32_t lessonIndex) const {
    K_GUARD_BEGIN
    if (lessonIndex < 0 || lessonIndex >= kLessonCount) return nullptr;
    return m_arrpLessonStates[size_t(lessonIndex)];
    K_GUARD_END(u"CTutorialManager::GetLessonState")
}

// Finds the index by comparing the current state with the lesson states. The movies and the lesson
// list are not among them, so they give -1 just as no state does. Lesson 9 gives 7.
int32_t CTutorialManager::GetNowLessonID() const {
    K_GUARD_BEGIN
    if (!m_pCurrentState) {
        TutorialDebug(u"DEBUG: GetNowLessonID NULL");
        return -1;
    }
    for (int32_t i = 0; i < kLessonCount; ++i)
        if (m_arrpLessonStates[size_t(i)] == m_pCurrentState) return i;
    return -1;
    K_GUARD_END(u"CTutorialManager::GetNowLessonID")
}

// ---- lesson records ----------------------------------------------------------------------------

int32_t CTutorialManager::IsLessonFinished(int32_t lessonIndex) const {
    K_GUARD_BEGIN
    if (lessonIndex < 0 || lessonIndex >= kLessonCount) {
        TutorialDebug(u"DEBUG: IsLessonFinished ID Error");
        return 0;
    }
    return m_arrbLessonFinished[size_t(lessonIndex)];
    K_GUARD_END(u"CTutorialManager::IsLessonFinished")
}

int32_t CTutorialManager::IsAllLessonFinished() const {
    K_GUARD_BEGIN
    for (int32_t finished : m_arrbLessonFinished)
        if (!finished) return 0;
    return 1;
    K_GUARD_END(u"CTutorialManager::IsAllLessonFinished")
}

// Works on the current state, so it must be called before the state changes. Outside a lesson no
// flag is set, but the list is still refreshed.
void CTutorialManager::RecordNowLessonFinished() {
    K_GUARD_BEGIN
    const int32_t now = GetNowLessonID();
    if (now != -1) m_arrbLessonFinished[size_t(now)] = 1;
    RefreshLessonSelectLines();
    K_GUARD_END(u"CTutorialManager::RecordNowLessonFinished")
}

// Leaves the last lesson, index 7, unfinished. Finishing that one then leads through
// GotoSelectByLessonFinish to the finish movie.
void CTutorialManager::DebugLessonFinished() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kLessonCount - 1; ++i) m_arrbLessonFinished[size_t(i)] = 1;
    RefreshLessonSelectLines();
    K_GUARD_END(u"CTutorialManager::DebugLessonFinished")
}

void CTutorialManager::GotoSelectByLessonFinish() {
    K_GUARD_BEGIN
    RecordNowLessonFinished();
    // The flag of the lesson just ended has to be set before this test, or the last lesson would
    // lead back to the list instead of the finish movie.
    if (IsAllLessonFinished())
        SetCurrentState(CTutorialFinishMovie::Instance());
    else
        SetCurrentState(CTutorialLessonSelect::Instance());
    K_GUARD_END(u"CTutorialManager::GotoSelectByLessonFinish")
}

void CTutorialManager::OnEnterLessonSelect() {
    K_GUARD_BEGIN
    InitAllActor();
    // A lesson may have left the windows' own functions on (the minimap's
    // buttons, the function bar): the list is chosen with them off.
    EnalbedAllDialogFunction(0);
    KNPCBase* guide = GetOfflineActor(eOffline_Guide);
    // Without the player or the guide the function stops before the window is shown, and
    // OnExitLessonSelect makes the same test before it hides the window.
    if (!m_pPlayer || !guide) {
        TutorialDebug(u"DEBUG: OnEnterLessonSelect NULL");
        return;
    }
    ShowLessonSelectActors();
    PlaceLessonSelectView();
    DescribeGuideInLessonSelect();
    // The others sink once the guide is described, then the close-up on him.
    UpdateAllActorHidden();
    KPlayerFace(m_pPlayer).StartZoomIn(guide, 1, 1.0f, 1);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, kLessonSelectDialog, 0);
    if (KPlayerController* controller = KPlayerFace(m_pPlayer).GetPlayerController())
        controller->SetCurrentState(EPS_Talk, 1, 0.0f);
    K_GUARD_END(u"CTutorialManager::OnEnterLessonSelect")
}

void CTutorialManager::OnExitLessonSelect() {
    K_GUARD_BEGIN
    if (m_pPlayer && GetOfflineActor(eOffline_Guide) && KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(1, kLessonSelectDialog, 0);
    K_GUARD_END(u"CTutorialManager::OnExitLessonSelect")
}

// ---- the completion message --------------------------------------------------------------------

int CTutorialManager::C2SCompleteTutorial(uint32_t idLow, uint32_t idHigh) {
    // The message is 16 bytes: a head of four, the two halves of the id at 4 and 8, and at 12 a 1
    // if all lessons are finished, else 0. memcpy writes the numbers in the machine's own byte
    // order. A return of 0 means the message was queued, not that it arrived.
    K_GUARD_BEGIN
    uint8_t message[16] = {};
    message[0] = 3;  // the game server
    message[2] = 7;
    message[3] = 4;
    const uint32_t all = uint32_t(IsAllLessonFinished());
    std::memcpy(message + 4, &idLow, 4);
    std::memcpy(message + 8, &idHigh, 4);
    std::memcpy(message + 12, &all, 4);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!bridge) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CTutorialManager::C2SCompleteTutorial without a game bridge\n");
        return -1;
    }
    // Queued, not flushed: it leaves with the connection's next block, once
    // the spawn of the main player has the network running again.
    const int sent = bridge->Send(message, int32_t(sizeof(message)), false);
    if (sent != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CTutorialManager::C2SCompleteTutorial not sent (%d)\n", sent);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CTutorialManager::C2SCompleteTutorial")
}

// ---- timers and timed commands -----------------------------------------------------------------

void CTutorialManager::SetMessageBoxTimerCmd(int32_t command, int32_t argument) {
    // There is room for one command. A new one replaces a command still waiting and starts the 0.1
    // s again.
    K_GUARD_BEGIN
    m_nMsgBoxCmd = command;
    m_nMsgBoxArg = argument;
    m_fMsgBoxSeconds = kMessageBoxDelay;
    K_GUARD_END(u"CTutorialManager::SetMessageBoxTimerCmd")
}

void CTutorialManager::OnMessageBoxTimerCmd() {
    K_GUARD_BEGIN
    switch (m_nMsgBoxCmd) {
    case 3: GotoSelectByLessonFinish(); break;
    // Argument 8 starts the lesson chosen in the list; with any other argument nothing happens.
    case 4:
        if (m_nMsgBoxArg == 8) GotoSelectedLesson();
        break;
    // Argument 8 leads back to the lesson list. Any other argument brings the step help window up
    // again and leaves the state as it is.
    case 6:
        SetTutorialPause(0);
        if (m_nMsgBoxArg == 8)
            SetCurrentState(CTutorialLessonSelect::Instance());
        else if (KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(0x32, kStepHelpDialog, 0);
        break;
    default: break;
    }
    K_GUARD_END(u"CTutorialManager::OnMessageBoxTimerCmd")
}

void CTutorialManager::EnableOneSecondSubStep(int32_t on) {
    K_GUARD_BEGIN
    m_bOneSecondOn = on ? 1 : 0;
    // Turning the timer on while it runs starts a full second again, so the sub-step comes later
    // than it would have.
    if (on) m_fOneSecondLeft = 1.0f;
    K_GUARD_END(u"CTutorialManager::EnableOneSecondSubStep")
}

void CTutorialManager::EnableFloatTimerSubStep(int32_t on, float period, int32_t lockKeyboard) {
    K_GUARD_BEGIN
    if (!on) {
        m_bFloatTimerOn = 0;
        SetInputLocks(-1, 0);
        return;
    }
    CheckDoubleNextSubStepError();
    m_fFloatTimerLeft = period;
    m_bFloatTimerOn = 1;
    m_fFloatTimerPeriod = period;
    if (lockKeyboard) SetInputLocks(-1, 1);
    K_GUARD_END(u"CTutorialManager::EnableFloatTimerSubStep")
}

void CTutorialManager::EnableFloatTimerAutoLockAndUnlock(float seconds) {
    // Written as a negated comparison so that a value that is not a number is refused together
    // with zero and negative ones. Such a call leaves a lock already running unchanged.
    K_GUARD_BEGIN
    if (!(seconds > 0.0f)) return;
    CheckDoubleNextSubStepError();
    m_fInputLockSeconds = seconds;
    SetInputLocks(1, 1);
    K_GUARD_END(u"CTutorialManager::EnableFloatTimerAutoLockAndUnlock")
}

// Remembers the sub-step in which a timer was last started and logs when the next start finds the
// same number. It is a debug aid only: both callers start their timer whatever it finds.
void CTutorialManager::CheckDoubleNextSubStepError() {
    K_GUARD_BEGIN
    if (!m_pCurrentState) return;
    const int32_t subStep = m_pCurrentState->GetSubStep();
    if (subStep == m_nLastArmedSubStep) {
        TutorialDebug(u"DEBUG: CTutorialManager::CheckDoubleNextSubStepError");
        return;
    }
    m_nLastArmedSubStep = subStep;
    K_GUARD_END(u"CTutorialManager::CheckDoubleNextSubStepError")
}

// ---- input -------------------------------------------------------------------------------------

int CTutorialManager::OnKeyUp(int32_t key) {
    // Just the low eight bits of the key reach the state: 0x141 arrives as 0x41. With no current
    // state this handler and the ones below return 0.
    K_GUARD_BEGIN
    return m_pCurrentState ? m_pCurrentState->OnKeyUp(this, key & 0xFF) : 0;
    K_GUARD_END(u"CTutorialManager::OnKeyUp")
}
int CTutorialManager::OnKeyDown(int32_t key) {
    K_GUARD_BEGIN
    return m_pCurrentState ? m_pCurrentState->OnKeyDown(this, key & 0xFF) : 0;
    K_GUARD_END(u"CTutorialManager::OnKeyDown")
}
int CTutorialManager::OnLButtonDown(const SClientPoint& point) {
    K_GUARD_BEGIN
    return m_pCurrentState ? m_pCurrentState->OnLButtonDown(this, point) : 0;
    K_GUARD_END(u"CTutorialManager::OnLButtonDown")
}
int CTutorialManager::OnLButtonUp(const SClientPoint& point) {
    K_GUARD_BEGIN
    return m_pCurrentState ? m_pCurrentState->OnLButtonUp(this, point) : 0;
    K_GUARD_END(u"CTutorialManager::OnLButtonUp")
}
int CTutorialManager::OnMouseMove(int32_t x, int32_t y, int32_t flags) {
    K_GUARD_BEGIN
    return m_pCurrentState ? m_pCurrentState->OnMouseMove(this, x, y, flags) : 0;
    K_GUARD_END(u"CTutorialManager::OnMouseMove")
}
int CTutorialManager::OnMouseWheel(int32_t delta, int32_t flags) {
    K_GUARD_BEGIN
    return m_pCurrentState ? m_pCurrentState->OnMouseWheel(this, delta, flags) : 0;
    K_GUARD_END(u"CTutorialManager::OnMouseWheel")
}

// ---- the offline world's player events ---------------------------------------------------------

namespace {

// Removes the first entry equal to the value, keeping the others' order.
template <class T>
bool RemoveFirst(std::vector<T>& list, T value) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == value) {
            // erase makes the iterator invalid, so the loop must end right here. Only one of
            // several equal entries goes: removing 5 from 5, 7, 5 leaves 7, 5.
            list.erase(it);
            return true;
        }
    return false;
}

}  // namespace

// Expects the lesson index, as given by GetNowLessonID, and not the lesson's number. Without a
// current state the answer is false.
bool CTutorialManager::IsAt(int32_t lessonIndex, int32_t step, int32_t subStep) const {
    K_GUARD_BEGIN
    return m_pCurrentState && GetNowLessonID() == lessonIndex && m_pCurrentState->GetStep() == step &&
           m_pCurrentState->GetSubStep() == subStep;
    K_GUARD_END(u"CTutorialManager::IsAt")
}

void CTutorialManager::Advance() {
    K_GUARD_BEGIN
    if (m_pCurrentState) m_pCurrentState->NextSubStep(this);
    K_GUARD_END(u"CTutorialManager::Advance")
}

KNPCBase* CTutorialManager::GetOfflineActor(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= kOfflineActorCount) return nullptr;
    return m_arrpOfflineActors[size_t(index)];
    K_GUARD_END(u"CTutorialManager::GetOfflineActor")
}

// The manager only keeps the pointer: Destroy sets the slots to null and does not delete the
// actors. Passing null empties a slot.
void CTutorialManager::SetOfflineActor(int32_t index, KNPCBase* actor) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kOfflineActorCount) return;
    m_arrpOfflineActors[size_t(index)] = actor;
    K_GUARD_END(u"CTutorialManager::SetOfflineActor")
}

void CTutorialManager::OnPlayerClickNpc(int32_t npcId) {
    K_GUARD_BEGIN
    const int32_t lesson = GetNowLessonID();
    // Lesson 4 returns in any case, so that a click there never gets to the shop handling. Only
    // the quest NPC moves it on, and only at step 4, sub-step 1.
    if (lesson == kLessonIndex4) {
        const KNPCBase* quest = GetOfflineActor(eOffline_Quest);
        if (IsAt(kLessonIndex4, 4, 1) && quest && quest->m_nNPCID == npcId) Advance();
        return;
    }
    if (lesson != kLessonIndex7) {
        TutorialDebug(u"DEBUG: OnPlayerClickNpc Unknown Lesson");
        return;
    }
    const KNPCBase* shop = GetOfflineActor(eOffline_Shop);
    if (IsAt(kLessonIndex7, 9, 1) && shop && shop->m_nNPCID == npcId) Advance();
    // While the practice buys or sells, a click on any NPC shows the
    // backpack and the shop again: a shop the player closed (Escape) opens
    // again, an open one takes the focus back. Without it a closed shop
    // would leave the practice with no way to go on.
    if ((IsAt(kLessonIndex7, 9, 3) || IsAt(kLessonIndex7, 9, 4)) && KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        // The shop window must exist, or neither window is shown. It is asked for after the
        // backpack, so the shop's request is the last one.
        if (windows->GetDialog(kNpcShopDialog)) {
            windows->ShowDialog(0x12, kBackpackDialog, 0);
            windows->ShowDialog(0x12, kNpcShopDialog, 0);
        }
    }
    K_GUARD_END(u"CTutorialManager::OnPlayerClickNpc")
}

void CTutorialManager::OnPlayerUseItem(uint32_t itemId) {
    K_GUARD_BEGIN
    const bool first = IsAt(kLessonIndex6, 10, 1);
    if (!first && !IsAt(kLessonIndex6, 10, 4)) return;
    // Any item used at one of these two points clears effect 0, also one that is not on the list.
    ClearTutorialEffectByIndex(0);
    // An item not on the list removes nothing. At sub-step 1 the size then stays at 2 instead of
    // 1, and the lesson goes on waiting.
    RemoveFirst(m_vecUseItems, itemId);
    // The first use (of two listed items) leaves one; the second leaves none.
    if (m_vecUseItems.size() == (first ? 1u : 0u)) Advance();
    K_GUARD_END(u"CTutorialManager::OnPlayerUseItem")
}

void CTutorialManager::OnPlayerBuyNpcItem(uint32_t itemId) {
    K_GUARD_BEGIN
    if (GetNowLessonID() != kLessonIndex7) {
        TutorialDebug(u"DEBUG: OnPlayerBuyNpcItem Unknown Lesson");
        return;
    }
    if (!IsAt(kLessonIndex7, 9, 3)) return;
    // One purchase takes out one entry. With items A and B listed, buying A twice still leaves B,
    // and the practice waits for it.
    RemoveFirst(m_vecBuyItems, itemId);
    if (m_vecBuyItems.empty()) Advance();
    K_GUARD_END(u"CTutorialManager::OnPlayerBuyNpcItem")
}

void CTutorialManager::OnPlayerSellItem2Npc(uint32_t itemId) {
    K_GUARD_BEGIN
    if (GetNowLessonID() != kLessonIndex7) {
        TutorialDebug(u"DEBUG: OnPlayerSellItem2Npc Unknown Lesson");
        return;
    }
    // Same scheme as for buying, one sub-step later and with its own list; a sale at any other
    // point is ignored.
    if (!IsAt(kLessonIndex7, 9, 4)) return;
    RemoveFirst(m_vecSellItems, itemId);
    if (m_vecSellItems.empty()) Advance();
    K_GUARD_END(u"CTutorialManager::OnPlayerSellItem2Npc")
}

void CTutorialManager::OnPlayerAttackMob(uint64_t objectId) {
    K_GUARD_BEGIN
    if (GetNowLessonID() != kLessonIndex9) {
        TutorialDebug(u"DEBUG: OnPlayerAttackMob Unknown Lesson");
        return;
    }
    // Hits outside the practice must not use up entries, as TickCheckL9Practice counts an empty
    // list as the practice done.
    if (!IsAt(kLessonIndex9, 4, 1)) return;
    RemoveFirst(m_vecAttackIds, objectId);
    // The lesson's own tick advances once the list is empty.
    if (!IsDebugOutputOn()) return;
    std::u16string line = u"DEBUG: Tick L9 Prac AtkUID=";
    // The shortened ids have no leading zeros: an id of 120045 shows as 45.
    for (uint64_t id : m_vecAttackIds) {
        line += u' ';
        // Whole ids are long: the line shows each one's last four digits.
        for (char c : std::to_string(id % 10000)) line += char16_t(c);
    }
    TutorialDebug(line.c_str());
    K_GUARD_END(u"CTutorialManager::OnPlayerAttackMob")
}
