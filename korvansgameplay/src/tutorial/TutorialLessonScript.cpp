// The lesson scripts' common frame: finding a lesson's row and running its
// actions through the seam, the flow the manager keeps itself, the lesson
// differences, and the game's seam.
#include <string>

#include "base/StringInfoManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "missions/MissionManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "tutorial/KTutorialPlayer.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanStepHelpDlg.h"
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/LessonForms.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialLessonActors.h"
#include "tutorial/TutorialManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// The lesson select and step help ids are repeated as kLessonSelectDialog and kStepHelpDialog
// beside the manager's own code, so a changed number has to be changed in both places.
constexpr uint16_t kScriptLessonSelectDialog = 0x0900;  // 2304
constexpr uint16_t kScriptStepHelpDialog = 0x0901;      // 2305
constexpr uint16_t kScriptCentreInfoDialog = 0x0801;    // 2049
constexpr int32_t kScriptQuestNpc = 52052;
// Must stay equal to the case in OnMessageBoxTimerCmd that calls GotoSelectByLessonFinish; another
// number there would leave a lesson's Finish action without effect.
constexpr int32_t kFinishCommand = 3;


// An operation no form or actor knows: the action is logged, so a run shows
// what the lesson asked for, and nothing else happens.
void UnknownOperation(const char16_t* what, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action %s (%d): unknown operation, skipped\n",
                                        what, value);
}

// A string_view need not end in a null, while the %s of the log does need one. The copy is a
// temporary, so c_str() on it holds just until the end of the calling statement.
std::u16string Str(std::u16string_view text) { return std::u16string(text); }

// A game string by id; an unknown id gives the empty text.
KBasicString LessonString(int32_t id) {
    // Zero and negative ids are stopped before the cast to uint32_t, which would turn -1 into
    // 4294967295. Without a string manager the text also stays as it was constructed.
    KBasicString text;
    if (id > 0 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

// A window the row names but this screen lacks: skipped, with a debug line.
void Skipped(const char16_t* what, int32_t kind) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action %s: window %d missing, skipped\n", what,
                                        kind);
}

// A non-null result also proves that the window manager exists. Callers rely on this and use the
// manager without a test of their own once Dialog has found a window.
KDialogBase* Dialog(int32_t kind) {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->GetDialog(uint16_t(kind));
}

// ShowDialog takes the flags first and the window second, the reverse of the order here and in the
// lesson rows. The Window action's "Hide" comes through here with flags 1.
void ShowFlags(int32_t kind, int32_t flags) {
    if (!Dialog(kind)) return;  // a missing window is skipped
    KWindowManager::Instance()->ShowDialog(flags, uint16_t(kind), 0);
}

}  // namespace

// A "DEBUG:" line: logged, and shown as a system line while debug texts are on.
void LessonDebugLine(std::u16string_view text) {
    // Both the log's %s and ShowGameMessage get a plain pointer with no length, so the view is
    // first copied into a string that ends in a null.
    const std::u16string line(text);
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"%s\n", line.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// Turns an actor code from a lesson row into the live actor. The result is null for an unknown
// code and for an actor the manager does not hold at the moment, so each caller has to test it.
KActor* LessonActorOf(const CTutorialManager& manager, int32_t actor) {
    switch (actor) {
        case eLessonActor_Player: return manager.GetPlayer();
        case eLessonActor_Guide: return manager.GetOfflineActor(CTutorialManager::eOffline_Guide);
        case eLessonActor_Quest: return manager.GetOfflineActor(CTutorialManager::eOffline_Quest);
        case eLessonActor_Shop: return manager.GetOfflineActor(CTutorialManager::eOffline_Shop);
        // The slot is worked out from the code, so the four enumerators must stay consecutive and
        // in this order: Monster11030 gives slot 3, Monster11032 gives 3 + 2 = 5 and Monster11033
        // gives 6.
        case eLessonActor_Monster11030:
        case eLessonActor_Monster11031:
        case eLessonActor_Monster11032:
        case eLessonActor_Monster11033:
            // The practice monsters follow the three NPCs in the offline list.
            return manager.GetOfflineActor(3 + actor - eLessonActor_Monster11030);
        default: return nullptr;
    }
}

// ---- the tables --------------------------------------------------------------------------------

const SLessonStepRange* SLessonScript::FindStep(int32_t step) const {
    // A plain scan in table order. The result points into vecSteps, so it must not be kept across
    // a change to that vector; the same holds for the two searches below and their vectors.
    K_GUARD_BEGIN
    for (const SLessonStepRange& range : vecSteps)
        if (range.nStep == step) return &range;
    return nullptr;
    K_GUARD_END(u"SLessonScript::FindStep")
}

// The first matching row wins, so a second row with the same step and sub-step would never run.
// Null is an ordinary answer here: RunLessonSubStep passes over a sub-step that lies in the step's
// range but has no row.
const SLessonRow* SLessonScript::FindRow(int32_t step, int32_t subStep) const {
    K_GUARD_BEGIN
    for (const SLessonRow& row : vecRows)
        if (row.nStep == step && row.nSubStep == subStep) return &row;
    return nullptr;
    K_GUARD_END(u"SLessonScript::FindRow")
}

// Searches vecStepRows, the table of actions run when a step begins, and matches on the step
// alone; a sub-step number written in such a row is not looked at.
const SLessonRow* SLessonScript::FindStepRow(int32_t step) const {
    K_GUARD_BEGIN
    for (const SLessonRow& row : vecStepRows)
        if (row.nStep == step) return &row;
    return nullptr;
    K_GUARD_END(u"SLessonScript::FindStepRow")
}

// Takes the lesson's number, not its index. There is no lesson 3, so 3 gives null like any number
// outside 1 to 9, and the Run methods below then do nothing.
const SLessonScript* GetLessonScript(int32_t lessonNumber) {
    switch (lessonNumber) {
        case 1: return &Lesson1Script();
        case 2: return &Lesson2Script();
        case 4: return &Lesson4Script();
        case 5: return &Lesson5Script();
        case 6: return &Lesson6Script();
        case 7: return &Lesson7Script();
        case 8: return &Lesson8Script();
        case 9: return &Lesson9Script();
        default: return nullptr;
    }
}

// Closes the gap left by the missing lesson 3: 1 and 2 become 0 and 1, while 4 to 9 become 2 to 7.
// The result has to match the order in which CTutorialManager::Init fills m_arrpLessonStates.
int32_t LessonIndexOf(int32_t lessonNumber) {
    if (lessonNumber == 1 || lessonNumber == 2) return lessonNumber - 1;
    if (lessonNumber >= 4 && lessonNumber <= 9) return lessonNumber - 2;
    return -1;
}

// The titles lie one after another in index order: lesson 1 has 17946, lesson 4 has 17946 + 2 =
// 17948 and lesson 9 has 17953. An unknown lesson gives 0, which LessonString turns into the empty
// text.
int32_t LessonTitleId(int32_t lessonNumber) {
    const int32_t index = LessonIndexOf(lessonNumber);
    return index < 0 ? 0 : 17946 + index;
}

// ---- the manager's runner ----------------------------------------------------------------------

ILessonActions* CTutorialManager::GetLessonActions() {
    K_GUARD_BEGIN
    static CLessonActions s_GameActions;
    // An object set in m_pLessonActions takes over all lesson actions. Otherwise one shared
    // CLessonActions serves, made on the first call and kept until the program ends, so the result
    // is never null.
    return m_pLessonActions ? m_pLessonActions : &s_GameActions;
    K_GUARD_END(u"CTutorialManager::GetLessonActions")
}

namespace {

// Runs the list strictly in order. Pass and NextStep move the state at once, so actions listed
// after them already find another step or sub-step; a row that moves on should therefore do so
// last.
void RunActions(CTutorialManager& manager, const std::vector<SLessonAction>& actions) {
    ILessonActions* seam = manager.GetLessonActions();
    for (const SLessonAction& action : actions) seam->Do(manager, action);
}

}  // namespace

// Expects the lesson's number. The actions go through the same seam as the rows, so a replaced
// seam sees the common set-up as well.
void CTutorialManager::RunLessonEnter(int32_t lessonNumber) {
    K_GUARD_BEGIN
    const SLessonScript* script = GetLessonScript(lessonNumber);
    if (!script) return;
    // The common set-up: the presentation, then the guide and the player.
    RunActions(*this, {lesson::Presentation(u"InitAllPresentation"), lesson::Show(eLessonActor_Guide),
                       lesson::Show(eLessonActor_Player)});
    // The lesson's own entries come after the common ones and can therefore change them, for
    // example by hiding the guide that was just shown.
    RunActions(*this, script->vecEnter);
    K_GUARD_END(u"CTutorialManager::RunLessonEnter")
}

// MouseUnlock does more than free the mouse: RunLessonFlow also stops the sub-step timer and
// unlocks the keyboard for it. A timer left running would move on whichever state comes next. The
// lesson's own exit actions run last.
void CTutorialManager::RunLessonExit(int32_t lessonNumber) {
    K_GUARD_BEGIN
    const SLessonScript* script = GetLessonScript(lessonNumber);
    if (!script) return;
    // The common clean-up; a lesson never leaves the mouse grabbed.
    RunActions(*this, {lesson::Presentation(u"ClearAllPresentation"), lesson::MouseUnlock()});
    RunActions(*this, script->vecExit);
    K_GUARD_END(u"CTutorialManager::RunLessonExit")
}

// Runs the actions that belong to the start of a step, apart from those of its sub-steps. The step
// is read from the current state, so SetCurrentState must have set that state already.
void CTutorialManager::RunLessonStep(int32_t lessonNumber) {
    K_GUARD_BEGIN
    const SLessonScript* script = GetLessonScript(lessonNumber);
    if (!script || !m_pCurrentState) return;
    const SLessonRow* row = script->FindStepRow(m_pCurrentState->GetStep());
    // A step without a row is no failure: the lesson's debug text, if it has one, is logged, and
    // the state stays where it is.
    if (!row) {
        if (!script->strUnknownBegin.empty()) GetLessonActions()->Do(*this, lesson::Debug(script->strUnknownBegin));
        return;
    }
    RunActions(*this, row->vecActions);
    K_GUARD_END(u"CTutorialManager::RunLessonStep")
}

// Decides in a fixed order: an unknown step logs and stops, a sub-step outside the step's range
// logs and waits, a known row runs, and a gap inside the range is passed.
void CTutorialManager::RunLessonSubStep(int32_t lessonNumber) {
    K_GUARD_BEGIN
    const SLessonScript* script = GetLessonScript(lessonNumber);
    if (!script || !m_pCurrentState) return;
    // The object has a name so that it lives until the function returns. An unnamed temporary
    // would be destroyed at the end of this line, before the row's actions run.
    const CLessonHelpPlaceScope helpPlace(*this);
    // Both counters are copied before any action runs, because an action may move the state on
    // while the row is still being worked through.
    const int32_t step = m_pCurrentState->GetStep();
    const int32_t subStep = m_pCurrentState->GetSubStep();
    if (script->bLogEachSubStep && IsDebugOutputOn())
        CLogManager::Instance()->LogMessage(3, kLogCategory, u"CTutorialManager::OnNextSubStepLesson%d nStep=%d, nSubStep=%d\n",
                                            lessonNumber, step, subStep);
    const SLessonStepRange* range = script->FindStep(step);
    if (!range) {
        if (!script->strUnknownStep.empty()) GetLessonActions()->Do(*this, lesson::Debug(script->strUnknownStep));
        return;
    }
    // Sub-steps count from 1, as NextStep raises the counter from 0 before it is used. With
    // nHighest = 5, sub-steps 1 to 5 go on to the rows, while 6 stays here without a pass.
    if (subStep < 1 || subStep > range->nHighest) {
        // Past the highest the lesson waits for the player to leave it.
        if (!range->strUnknownSub.empty()) GetLessonActions()->Do(*this, lesson::Debug(range->strUnknownSub));
        return;
    }
    if (const SLessonRow* row = script->FindRow(step, subStep)) {
        RunActions(*this, row->vecActions);
        return;
    }
    // With nHighest = 4 and no row for sub-step 3, the state moves straight on from 3 to 4.
    // Without this pass such a gap would hold the lesson up.
    GetLessonActions()->Do(*this, lesson::Pass());
    K_GUARD_END(u"CTutorialManager::RunLessonSubStep")
}

// Carries out the acts that change the manager's own state and timers. CLessonActions::Do hands
// exactly these five over; any other act falls to the default and does nothing.
void CTutorialManager::RunLessonFlow(const SLessonAction& action) {
    K_GUARD_BEGIN
    switch (action.eAct) {
        case ELessonAct::Pass:
            if (m_pCurrentState) m_pCurrentState->NextSubStep(this);
            break;
        case ELessonAct::NextStep:
            if (m_pCurrentState) m_pCurrentState->NextStep(this);
            break;
        // x is the period in seconds, and the keyboard is locked while the timer is on. The timer
        // repeats: with x = 2.5 it asks for the next sub-step every 2.5 seconds until it is turned
        // off. Zero or less turns it off and unlocks the keyboard.
        case ELessonAct::Timer:
            if (action.x > 0.0f)
                EnableFloatTimerSubStep(1, action.x, 1);
            else
                EnableFloatTimerSubStep(0, 0.0f, 0);
            break;
        // The lesson does not end inside this call. The command waits in the manager until a later
        // Tick runs it, so the rest of the row still runs in this lesson.
        case ELessonAct::Finish: SetMessageBoxTimerCmd(kFinishCommand, 1); break;
        // The timer goes off first, which also unlocks the keyboard; ReleaseLessonLocks itself
        // deals with the mouse alone.
        case ELessonAct::MouseUnlock:
            EnableFloatTimerSubStep(0, 0.0f, 0);
            ReleaseLessonLocks();
            break;
        default: break;
    }
    K_GUARD_END(u"CTutorialManager::RunLessonFlow")
}

// Ends the attack practice: OnPlayerAttackMob takes ids out of the list, and this check moves on
// when none is left. After the lesson test m_pCurrentState cannot be null, because GetNowLessonID
// answers -1 without a state.
void CTutorialManager::TickCheckL9Practice() {
    K_GUARD_BEGIN
    if (GetNowLessonID() != LessonIndexOf(9)) {
        if (IsDebugOutputOn()) LessonDebugLine(u"DEBUG: TickCheckL9Practice Unknown Lesson");
        return;
    }
    // The frame's whole work: one list-size test.
    if (!m_vecAttackIds.empty() || m_pCurrentState->GetStep() != 4 || m_pCurrentState->GetSubStep() != 1) return;
    if (IsDebugOutputOn()) LessonDebugLine(u"DEBUG: TickCheckL9Practice Finish");
    // This takes the state off sub-step 1, so the test above fails on the following frames and the
    // practice is finished once, although the list stays empty.
    m_pCurrentState->NextSubStep(this);
    K_GUARD_END(u"CTutorialManager::TickCheckL9Practice")
}

// Undoes the MouseLock action. That action sets two separate locks, one on the input manager and
// one on its mouse receiver, and both have to be released here.
void CTutorialManager::ReleaseLessonLocks() {
    K_GUARD_BEGIN
    if (!CInputManager::Exists()) return;
    CInputManager* input = CInputManager::Instance();
    input->SetMouseLock(0);
    input->m_MouseReceiver.UnLockMouse();
    K_GUARD_END(u"CTutorialManager::ReleaseLessonLocks")
}

// ---- the game's seam ---------------------------------------------------------------------------

void CLessonActions::Do(CTutorialManager& manager, const SLessonAction& action) {
    // The window manager, the input manager and the player may each be missing. A case tests the
    // pointer it needs, or uses windows only after Dialog has found a window, which proves the
    // manager is there.
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    CInputManager* input = CInputManager::Exists() ? CInputManager::Instance() : nullptr;
    KPlayerBase* player = manager.GetPlayer();
    switch (action.eAct) {
        case ELessonAct::Pass:
        case ELessonAct::NextStep:
        case ELessonAct::Timer:
        case ELessonAct::Finish:
        case ELessonAct::MouseUnlock: manager.RunLessonFlow(action); break;
        // a is the string id and b the show flags. dynamic_cast gives null for a null pointer too,
        // so a missing window and one of another class take the same way out.
        case ELessonAct::Text:
            if (auto* help = dynamic_cast<KOrvanStepHelpDlg*>(Dialog(kScriptStepHelpDialog))) {
                help->SetHelpText(LessonString(action.a));
            } else {
                Skipped(u"KOrvanStepHelpDlg::SetHelpText", kScriptStepHelpDialog);
                break;
            }
            // Flags of 0 mean that the window is locked instead of shown. The text has been set by
            // then, so the window does not come up with the previous one.
            if (action.b == 0)
                windows->LockDialog(kScriptStepHelpDialog, 0, 1, 0);
            else
                windows->ShowDialog(action.b, kScriptStepHelpDialog, 0);
            break;
        case ELessonAct::OkButton:
            if (auto* help = dynamic_cast<KOrvanStepHelpDlg*>(Dialog(kScriptStepHelpDialog)))
                help->SetButtonEnable(action.a ? 1 : 0);
            else
                Skipped(u"KOrvanStepHelpDlg::SetButtonEnable", kScriptStepHelpDialog);
            break;
        // A missing window is passed over here without a log line, unlike in the two cases above.
        case ELessonAct::HelpMoved:
            if (KDialogBase* help = Dialog(kScriptStepHelpDialog)) help->MoveToDelta(action.a, action.b);
            break;
        case ELessonAct::HelpPlaced:
            // Placed from where the window stood when the sub-step began.
            PlaceLessonHelp(manager, action.a, action.b);
            break;
        case ELessonAct::Question:
        {
            auto* select = dynamic_cast<KOrvanLessonSelectDlg*>(Dialog(kScriptLessonSelectDialog));
            if (!select) {
                Skipped(u"KOrvanLessonSelectDlg::SwitchMode", kScriptLessonSelectDialog);
                break;
            }
            // The question is answered on the list: the step help's last
            // text goes, so its OK cannot pass the question unanswered.
            if (Dialog(kScriptStepHelpDialog)) windows->ShowDialog(1, kScriptStepHelpDialog, 0);
            // b chooses the order of the three calls. With 1 the mode changes after the text and
            // the window are in place; with any other value it changes first. Keep the two
            // branches apart, as the rows ask for one or the other.
            if (action.b == 1) {
                // The text, the window shown, then the question mode.
                select->SetDescript(LessonString(action.a));
                windows->ShowDialog(0x12, kScriptLessonSelectDialog, 0);
                select->SwitchMode(KOrvanLessonSelectDlg::eMode_Question);
            } else {
                select->SwitchMode(KOrvanLessonSelectDlg::eMode_Question);
                select->SetDescript(LessonString(action.a));
                windows->ShowDialog(0x12, kScriptLessonSelectDialog, 0);
            }
            break;
        }
        case ELessonAct::Title: manager.ShowBoardTransitionTitleTxt(LessonString(action.a)); break;
        // A negative number means no effect. It has to be caught before the cast, which would make
        // a very large index of it.
        case ELessonAct::Effect:
            if (action.a >= 0) manager.ShowTutorialEffect(uint32_t(action.a));
            break;
        // b and c are the screen position, measured from the left and top edges unless x is 1. On
        // a screen of 1024 by 768, b = 200 and c = 100 with x = 1 give 824 and 668.
        case ELessonAct::EffectAt: {
            if (action.a < 0) break;
            float x = float(action.b), y = float(action.c);
            if (action.x == 1.0f) {
                // From the screen's right and bottom edges.
                x = (windows ? float(windows->m_nScreenWidth) : 0.0f) - x;
                y = (windows ? float(windows->m_nScreenHeight) : 0.0f) - y;
            }
            // The screen's y goes into the third coordinate; the second one is fixed at 0.
            manager.ShowTutorialEffect(uint32_t(action.a), x, 0.0f, y, 0.0f, 0);
            break;
        }
        case ELessonAct::ClearEffects: manager.ClearTutorialEffect(); break;
        case ELessonAct::ClearEffect: manager.ClearTutorialEffectByIndex(action.a); break;
        // Two locks are set, the receiver's own and the input manager's flag. ReleaseLessonLocks
        // must clear whatever is set here, so a change to one needs the same change to the other.
        case ELessonAct::MouseLock:
            if (!input) break;
            input->m_MouseReceiver.LockMouse();
            input->SetMouseLock(1);
            break;
        case ELessonAct::KeysOnly:
            if (!input) break;
            // The lock clears the keys of an earlier row: only this row's stay usable.
            input->SetKeyboardLock(1);
            // Each character of the text is taken as one key code: the text WS leaves the codes 87
            // and 83 usable. An empty text therefore locks all keys.
            for (char16_t key : action.text) input->AddUnlockKey(int32_t(key));
            break;
        case ELessonAct::KeysUnlock:
            if (input) input->SetKeyboardLock(0);
            break;
        case ELessonAct::PlayerState:
            if (player && player->GetPlayerController())
                player->GetPlayerController()->SetCurrentState(action.a, 1, 0.0f);
            break;
        case ELessonAct::ZoomIn:
            if (KActor* target = LessonActorOf(manager, action.a); player && target)
                player->StartZoomIn(target, 1, 1.0f, 1);
            break;
        case ELessonAct::ZoomOut:
            if (KActor* target = LessonActorOf(manager, action.a); player && target) player->StartZoomOut(target, action.x);
            break;
        case ELessonAct::CameraChase:
            if (player) player->CameraChasingMe();
            break;
        // x, y, z fill the first vector and u, v, w the second; the third is fixed at the z axis,
        // so a row cannot change it.
        case ELessonAct::Camera:
            if (g_pActiveViewport)
                g_pActiveViewport->SetCamera(KVector3{action.x, action.y, action.z}, KVector3{action.u, action.v, action.w},
                                             KVector3{0.0f, 0.0f, 1.0f});
            break;
        case ELessonAct::ViewTurn:
            if (g_pActiveViewport) {
                KRotation rotation;
                // (a, b, c) in the rotation's own order: roll, pitch, yaw.
                rotation.roll = action.a;
                rotation.pitch = action.b;
                rotation.yaw = action.c;
                g_pActiveViewport->SetRotation(rotation);
            }
            break;
        case ELessonAct::ViewMode:
            // The chase mode needs the actor the camera chases: with it gone
            // the row is skipped and the camera stays as it is.
            if (g_pActiveViewport && action.a == 1 && !g_pActiveViewport->HasChaseTarget())
                CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                    u"Lesson view mode 1: the camera's chased actor is gone: the camera "
                                                    u"stays\n");
            else if (g_pActiveViewport)
                g_pActiveViewport->SetMode(action.a);
            break;
        case ELessonAct::PlaceActor:
            if (KActor* actor = LessonActorOf(manager, action.a)) {
                const KVector3 point{action.x, action.y, action.z};
                // An actor that belongs to a level is moved through that level. The position is
                // written directly only when there is no level to ask.
                if (actor->m_pLevel)
                    actor->m_pLevel->MoveKActorPos(actor, point);
                else
                    actor->m_Pos = point;
                // c = 0 also turns the actor to the yaw in b; any other c keeps the way it faces.
                // Roll and pitch are left at KRotation's defaults.
                if (action.c == 0) {
                    KRotation rotation;
                    rotation.yaw = action.b;
                    actor->SetRotation(rotation);
                }
            }
            break;
        case ELessonAct::ShowActor:
        case ELessonAct::HideActor:
            if (KActor* actor = LessonActorOf(manager, action.a))
                actor->SetHide(action.eAct == ELessonAct::HideActor ? 1 : 0);
            break;
        // The status is cut to eight bits, so just 0 to 255 arrive unchanged; 256 would arrive as
        // 0.
        case ELessonAct::QuestMark:
            if (CMissionManager::Exists())
                CMissionManager::Instance()->TempQuestStatus(kScriptQuestNpc, uint8_t(action.a));
            break;
        case ELessonAct::CentreText: {
            auto* centre = dynamic_cast<KOrvanCenterInfoDlg*>(Dialog(kScriptCentreInfoDialog));
            if (!centre) {
                Skipped(u"ShowCenterKeepInfo", kScriptCentreInfoDialog);
                break;
            }
            // The colour is set before the text is handed over, and only the tutorial's own window
            // class has it. A plain centre window still shows the text, in whatever colour it
            // uses.
            if (auto* tutorial = dynamic_cast<KOrvanTutorialCenterInfoDlg*>(centre))
                tutorial->SetKeepInfoColor(KOrvanTutorialCenterInfoDlg::kRed);
            centre->ShowCenterKeepInfo(action.a != 0 ? LessonString(action.a) : KBasicString());
            break;
        }
        case ELessonAct::Debug: LessonDebugLine(action.text); break;
        // a is the window, text names the operation, and b and c are its arguments. The names are
        // compared letter for letter, so the spelling here has to stay the same as in the lesson
        // rows.
        case ELessonAct::Window:
            if (!Dialog(action.a)) {
                Skipped(Str(action.text).c_str(), action.a);
                break;
            }
            if (action.text == u"Show")
                ShowFlags(action.a, action.b);
            else if (action.text == u"Hide")
                ShowFlags(action.a, 1);
            else if (action.text == u"SetShowDemoPic") {
                if (auto* map = dynamic_cast<KOrvanTutorialMapDlg*>(Dialog(action.a)))
                    map->SetShowDemoPic(action.b, action.c);
                else
                    Skipped(u"SetShowDemoPic", action.a);
            } else if (action.text == u"EnalbedDialogFunction") {
                // Three places are tried in turn: the function window, the map, and then the
                // manager, which knows the state window and the top panel. The action counts as
                // skipped when none of them takes it.
                if (auto* functions = dynamic_cast<KOrvanTutorialFunctionDlg*>(Dialog(action.a)))
                    functions->EnalbedDialogFunction(action.b);
                else if (auto* map = dynamic_cast<KOrvanTutorialMapDlg*>(Dialog(action.a)))
                    map->EnalbedDialogFunction(action.b);
                else if (!manager.EnableTutorialFormFunction(uint16_t(action.a), action.b))
                    Skipped(u"EnalbedDialogFunction", action.a);
            } else if (!DoLessonFormOperation(manager, action))
                UnknownOperation(Str(action.text).c_str(), action.a);
            break;
        // The result is ignored, so an operation that could not be done leaves no log line from
        // here.
        case ELessonAct::Marker:
        case ELessonAct::WalkQuestNpc: DoLessonActorOperation(manager, action); break;
        case ELessonAct::Presentation:
            if (action.text == u"AutoLock") {
                // a is a whole number of seconds. Mouse and keyboard are both locked for that
                // time, and the manager's Tick releases them without moving the sub-step.
                manager.EnableFloatTimerAutoLockAndUnlock(float(action.a));
            } else if (action.text == u"EnableOneSecondSubStep") {
                manager.EnableOneSecondSubStep(action.a);
            } else if (action.text == u"ClearPressKeyBoard") {
                if (auto* main = player ? dynamic_cast<KMainPlayerController*>(player->GetPlayerController()) : nullptr)
                    main->ClearPressKeyBoard();
            } else if (action.text == u"ClearPlayerCmd") {
                if (player && player->GetPlayerController()) player->GetPlayerController()->ClearCmd();
            } else if (action.text == u"StartCoolDown by race") {
                // Character types outside 0-9 get no cool-down; the lesson goes on.
                const int32_t skill = player ? LessonCoolDownSkill(player->GetCharacterType()) : 0;
                // Skill 0 stands for no cool-down. A player that is not a KTutorialPlayer is
                // passed over as well.
                if (auto* tutorial = dynamic_cast<KTutorialPlayer*>(player); tutorial && skill)
                    tutorial->StartCoolDown(uint16_t(skill), 1, 1.0f);
            } else if (action.text == u"MouseMove") {
                manager.MouseMove(action.a, action.b, 0.0f);
            } else if (action.text == u"EndDisplayProcess") {
                manager.EndDisplayProcess();
            } else if (action.text == u"PreDisplayProcess") {
                manager.PreDisplayProcess();
            } else if (action.text == u"InitAllPresentation") {
                manager.InitAllPresentation();
            } else if (action.text == u"ClearAllPresentation") {
                manager.ClearAllPresentation();
            } else if (action.text == u"HideAllEmitter") {
                manager.HideAllEmitter();
            } else if (action.text == u"HideAllDialog") {
                manager.HideAllDialog();
            } else if (action.text == u"EnalbedAllDialogFunction") {
                manager.EnalbedAllDialogFunction(action.a);
            } else if (action.text == u"SetEnableRenderAniPic") {
                manager.SetEnableRenderAniPic(action.a);
            } else if (action.text == u"HideAllExclusiveDialog") {
                if (windows) windows->HideAllExclusiveDialog(0);
            } else if (action.text == u"TurnPlayer") {
                // Only the character types the game knows turn.
                if (player && player->GetCharacterType() <= 9) {
                    KRotation rotation;
                    rotation.yaw = action.a;
                    player->SetRotation(rotation);
                }
            } else if (action.text == u"ClearBuyItems") {
                // OnPlayerBuyNpcItem ends the buying practice when this list is empty, so items
                // left from an earlier run would otherwise still have to be bought.
                manager.m_vecBuyItems.clear();
            } else if (action.text == u"ClearSellItems") {
                manager.m_vecSellItems.clear();
            } else if (action.text == u"FillAttackList") {
                // b hits on the monster's whole object id; no monster, no hits
                // to land (the practice ends on the next frame).
                manager.m_vecAttackIds.clear();
                // With b = 3 the list holds the same id three times, and each hit takes one out,
                // so three hits empty it. A negative b counts as 0, because the cast to size_t
                // would make a huge count of it.
                if (auto* monster = dynamic_cast<KNPCBase*>(LessonActorOf(manager, action.a)))
                    manager.m_vecAttackIds.assign(size_t(action.b > 0 ? action.b : 0), monster->GetObjectID());
            } else if (action.text == u"ClearUseItems") {
                manager.m_vecUseItems.clear();
            } else if (action.text == u"SpawnInterActiveNPC") {
                // Without the NPC the practice cannot end by the trigger;
                // Escape still leaves.
                DoLessonActorOperation(manager, action);
            } else if (!DoLessonActorOperation(manager, action)) {
                // Reached when neither a name above nor DoLessonActorOperation accepts the text;
                // the lesson goes on after the log line.
                UnknownOperation(Str(action.text).c_str(), action.a);
            }
            break;
    }
    K_GUARD_END(u"CLessonActions::Do")
}
