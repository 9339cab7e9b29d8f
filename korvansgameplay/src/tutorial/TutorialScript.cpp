// The tutorial's scripts and its four movies. The manager runs one script
// controller of its own, with a stack for scripts that switch to another;
// each movie state starts its script on its first tick and hands over at
// once through OnStopScript: the question whether to play, the lesson
// selection, or the end of the tutorial with its completion message.
#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "pawn/KNPCBase.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "script/KOrvanMovieDlg.h"
#include "script/ScriptController.h"
#include "script/ScriptManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"

namespace {

// Each value indexes m_arrbMovieStarted, so every movie has its own started flag.
enum { eMovie_NewCreate = 0, eMovie_Begin = 1, eMovie_Giveup = 2, eMovie_Finish = 3 };

// Null both without a window manager and when no such dialog is found, so callers must test the
// result.
KOrvanMovieDlg* MovieWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanMovieDlg>(KOrvanMovieDlg::kKind);
}

// The pointer is taken by reference and comes back null in every case, even when the object was
// already gone. IsObjectFiled is asked before IsDestroyed, so a controller no longer on file is
// never dereferenced. Stack entries can be passed as well as the running controller.
void EndController(KScriptController*& controller) {
    if (controller && KObject::IsObjectFiled(controller) && !controller->IsDestroyed()) controller->Destroy();
    controller = nullptr;
}

void HideMovieWindow() {
    if (KOrvanMovieDlg* movie = MovieWindow()) movie->ShowWindow(eShow_Hide, 0);
}

}  // namespace

// ---- the script controller ---------------------------------------------------------------------

void CTutorialManager::SetScript(const KBasicString& name) {
    K_GUARD_BEGIN
    m_strScriptName = name;
    // The overload without arguments reads the name from m_strScriptName, so the name has to be
    // stored first.
    SetScript();
    K_GUARD_END(u"CTutorialManager::SetScript")
}

void CTutorialManager::SetScript() {
    K_GUARD_BEGIN
    EndController(m_pScriptController);
    // The previous controller has already been ended here, so an empty name works as "stop the
    // script" and leaves m_pScriptController null.
    if (m_strScriptName.IsEmpty() || !CScriptManager::Exists()) return;
    m_pScriptController = CScriptManager::Instance()->CreateScriptController(m_strScriptName);
    if (!m_pScriptController)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"CTutorialManager::SetScript no script %s\n",
                                            m_strScriptName.c_str());
    K_GUARD_END(u"CTutorialManager::SetScript")
}

void CTutorialManager::EnableScript() {
    K_GUARD_BEGIN
    if (!m_pScriptController) {
        // Without a controller the enabled flag cannot stay up; the other overload relies on this
        // when it tests the flag again.
        m_bScriptEnabled = 0;
        return;
    }
    // A disabled script keeps its position; only an enabled one is rewound.
    if (m_bScriptEnabled) m_pScriptController->Reset();
    K_GUARD_END(u"CTutorialManager::EnableScript")
}

void CTutorialManager::EnableScript(int32_t enable, int32_t startIndex) {
    K_GUARD_BEGIN
    m_bScriptEnabled = enable;
    // The flag is set beforehand because this call reads it to decide on the Reset, and may clear
    // it. The start index follows the Reset, so it is applied to a script that has just been
    // rewound.
    EnableScript();
    if (m_bScriptEnabled && m_pScriptController) m_pScriptController->SetCurrentIndex(startIndex);
    K_GUARD_END(u"CTutorialManager::EnableScript")
}

// Runs one step and returns 1 while a script is still playing, 0 when none is left. A result of 1
// from the controller asks for a switch to m_strNextScriptName, and 2 ends the running script and
// goes back down the stack.
int32_t CTutorialManager::ScriptTick(double dt) {
    K_GUARD_BEGIN
    if (!m_pScriptController) return 0;
    const int result = m_pScriptController->Tick(dt, nullptr);
    if (result == 1) {
        if (m_strNextScriptName.IsEmpty()) {
            // A switch to no script at all: the running one goes on.
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                                u"CTutorialManager::ScriptTick switch without a script ignored\n");
        } else if (m_bStartByPawn) {
            // Here the next script is passed to the script manager; the manager's own controller
            // is neither suspended nor replaced.
            if (CScriptManager::Exists()) CScriptManager::Instance()->UseScript(m_strNextScriptName, nullptr);
        } else {
            // The running controller moves to the stack and the member is cleared before
            // SetScript, which would otherwise destroy the very controller that has just been
            // suspended.
            m_vecpSuspendedScript.push_back(m_pScriptController);
            m_pScriptController = nullptr;
            SetScript(m_strNextScriptName);
            EnableScript(1, m_nNextScriptStart);
        }
        // The request is used up, so a later switch result without a new name falls into the
        // ignored case above.
        m_strNextScriptName = KBasicString();
    } else if (result == 2) {
        EndController(m_pScriptController);
        if (!m_vecpSuspendedScript.empty()) {
            // One level is the running script itself, ended above, so the loop drops one fewer.
            // With A and B suspended (B on top), a level count of 1 resumes B, 2 ends B and
            // resumes A, and 3 ends both and leaves nothing to resume.
            for (int32_t i = 0; i < m_nScriptDropLevels - 1 && !m_vecpSuspendedScript.empty(); ++i) {
                EndController(m_vecpSuspendedScript.back());
                m_vecpSuspendedScript.pop_back();
            }
            if (!m_vecpSuspendedScript.empty()) {
                m_pScriptController = m_vecpSuspendedScript.back();
                m_vecpSuspendedScript.pop_back();
            }
        }
    }
    // This also covers a controller just resumed from the stack or just created by a switch: it
    // must be playing too, or it is ended here and the tick reports 0.
    if (!m_pScriptController || !m_pScriptController->IsPlaying()) {
        EndController(m_pScriptController);
        m_bScriptEnabled = 0;
        return 0;
    }
    return 1;
    K_GUARD_END(u"CTutorialManager::ScriptTick")
}

void CTutorialManager::DestroyScripts() {
    K_GUARD_BEGIN
    EndController(m_pScriptController);
    // The loop variable is a reference to the slot, so each entry is nulled as it is ended, before
    // the stack is emptied.
    for (KScriptController*& controller : m_vecpSuspendedScript) EndController(controller);
    m_vecpSuspendedScript.clear();
    m_bScriptEnabled = 0;
    K_GUARD_END(u"CTutorialManager::DestroyScripts")
}

// ---- the movies --------------------------------------------------------------------------------

void CTutorialManager::RunMovieScript(int32_t movie, const char16_t* script) {
    K_GUARD_BEGIN
    if (m_arrbMovieStarted[size_t(movie)]) return;
    // Marked before anything runs, so further ticks of the same state return at once instead of
    // starting the script again.
    m_arrbMovieStarted[size_t(movie)] = 1;
    SetScript(KBasicString(script));
    EnableScript(1, 0);
    // Raised before the tick and read after it: if the flag is cleared during the tick,
    // OnStopScript is not called from here. A script that cannot be created leaves ScriptTick with
    // nothing to do, the flag stays up and the movie still hands over.
    m_bStopPending = 1;
    ScriptTick(0.0);
    if (m_bStopPending) {
        // Lowered first, because OnStopScript may change the state or end the tutorial.
        m_bStopPending = 0;
        OnStopScript();
    }
    K_GUARD_END(u"CTutorialManager::RunMovieScript")
}

void CTutorialManager::OnEnterNewCreateMovie() {
    K_GUARD_BEGIN
    ShowAllDialog(0);
    K_GUARD_END(u"CTutorialManager::OnEnterNewCreateMovie")
}
void CTutorialManager::OnExitNewCreateMovie() {
    K_GUARD_BEGIN
    ShowAllDialog(1);
    K_GUARD_END(u"CTutorialManager::OnExitNewCreateMovie")
}
void CTutorialManager::OnEnterBeginMovie() {
    K_GUARD_BEGIN
    ShowAllDialog(0);
    K_GUARD_END(u"CTutorialManager::OnEnterBeginMovie")
}
void CTutorialManager::OnExitBeginMovie() {
    K_GUARD_BEGIN
    ShowAllDialog(1);
    K_GUARD_END(u"CTutorialManager::OnExitBeginMovie")
}

// The zoom needs a player, but the windows are hidden with or without one; the exit handler shows
// them again.
void CTutorialManager::OnEnterFinishMovie() {
    K_GUARD_BEGIN
    if (m_pPlayer) KPlayerFace(m_pPlayer).StartZoomOut(GetOfflineActor(eOffline_Guide), 0.0f);
    ShowAllDialog(0);
    K_GUARD_END(u"CTutorialManager::OnEnterFinishMovie")
}
void CTutorialManager::OnExitFinishMovie() {
    K_GUARD_BEGIN
    ShowAllDialog(1);
    K_GUARD_END(u"CTutorialManager::OnExitFinishMovie")
}

void CTutorialManager::OnEnterGiveupMovie() {
    K_GUARD_BEGIN
    if (m_pPlayer) KPlayerFace(m_pPlayer).StartZoomOut(GetOfflineActor(eOffline_Guide), 0.0f);
    ShowAllDialog(0);
    K_GUARD_END(u"CTutorialManager::OnEnterGiveupMovie")
}
void CTutorialManager::OnExitGiveupMovie() {
    K_GUARD_BEGIN
    ShowAllDialog(1);
    K_GUARD_END(u"CTutorialManager::OnExitGiveupMovie")
}

void CTutorialManager::OnTickNewCreateMovie(double, int32_t) {
    K_GUARD_BEGIN
    RunMovieScript(eMovie_NewCreate, u"NewCreateMovie");
    K_GUARD_END(u"CTutorialManager::OnTickNewCreateMovie")
}

void CTutorialManager::OnTickFinishMovie(double, int32_t) {
    K_GUARD_BEGIN
    RunMovieScript(eMovie_Finish, u"FinishTutorialMovie");
    K_GUARD_END(u"CTutorialManager::OnTickFinishMovie")
}

void CTutorialManager::OnTickGiveupMovie(double, int32_t) {
    K_GUARD_BEGIN
    RunMovieScript(eMovie_Giveup, u"GiveupTutorialMovie");
    K_GUARD_END(u"CTutorialManager::OnTickGiveupMovie")
}

// This movie runs no script. It keeps the same once-only flag as RunMovieScript and goes straight
// to OnStopScript, which selects the lesson state.
void CTutorialManager::OnTickBeginMovie(double, int32_t) {
    K_GUARD_BEGIN
    if (m_arrbMovieStarted[eMovie_Begin]) return;
    m_arrbMovieStarted[eMovie_Begin] = 1;
    OnStopScript();
    K_GUARD_END(u"CTutorialManager::OnTickBeginMovie")
}

// The current state alone decides what follows, compared by address with the state singletons. In
// any other state, or with none, the call does nothing.
void CTutorialManager::OnStopScript() {
    K_GUARD_BEGIN
    CTutorialState* state = m_pCurrentState;
    if (!state) return;
    if (state == CTutorialNewCreateMovie::Instance()) {
        HideMovieWindow();
        // The screen turns black behind the question: the entering board
        // is made afresh (without the loading tip) and drawn under the
        // windows, so the question stands on it; the loading icon goes.
        if (CTransitionManager::Exists()) {
            CTransitionManager* transitions = CTransitionManager::Instance();
            if (KBoardTransition* board = transitions->GetDefaultBoardTransition(1, 0)) {
                transitions->MoveToTopLevel(board, 0);
                board->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
                board->ShowIn(1.0f, 2, 0);
            }
            if (KBoardTransition* icon = transitions->GetDefaultBoardTransition(0, 1))
                icon->ShowOut(1.0f, KBoardTransition::BOARD_EFFECT_FADE, 1);
        }
        if (KOrvanCommonOptionDlg* options = KOrvanCommonOptionDlg::Find()) {
            // The question is chosen before the window is shown. The return then leaves the
            // current state unchanged while the question is open.
            options->SetOptionFunc(KOrvanCommonOptionDlg::eOption_NewChar);
            KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanCommonOptionDlg::kKind, 0);
            return;
        }
        // Nobody could answer the question on the black screen: the
        // tutorial is left as if declined.
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CTutorialManager::OnStopScript the layout has no option window (0x106): "
                                            u"the tutorial is left\n");
        EndTutorial();
        return;
    }
    if (state == CTutorialBeginMovie::Instance()) {
        HideMovieWindow();
        // Set ahead of the state change, so the flag is already in place when the lesson selection
        // takes over.
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->m_bFadeOutDefaultBoards = 1;
        SetCurrentState(CTutorialLessonSelect::Instance());
        return;
    }
    if (state == CTutorialFinishMovie::Instance() || state == CTutorialGiveupMovie::Instance()) {
        // The tutorial ends whether the layout has the movie window or not:
        // back to spawning the main player, then the report.
        HideMovieWindow();
        EndTutorial();
    }
    K_GUARD_END(u"CTutorialManager::OnStopScript")
}

// Reached by a finished or abandoned tutorial and by a missing option window. The completion
// message goes out even when there are no game settings to ask for the spawn.
void CTutorialManager::EndTutorial() {
    K_GUARD_BEGIN
    if (SGamePlaySettings* game = GamePlaySettings()) game->RequestSpawnMainPlayer();
    // The 64-bit ID travels as two halves, low one first: 0x0000000500000007 is sent as 7, then 5.
    C2SCompleteTutorial(uint32_t(m_n64PlayerID), uint32_t(m_n64PlayerID >> 32));
    K_GUARD_END(u"CTutorialManager::EndTutorial")
}
