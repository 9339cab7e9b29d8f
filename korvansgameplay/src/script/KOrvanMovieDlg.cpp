/*
 * Runs the dialog shown during a scripted movie: speaker name, spoken line, caption, black board,
 * skip key and end script. The text setters build and measure a CHyperLinkString with its timing,
 * BeginTxt starts the clock, TickWindow stores the frame time and RenderWindow spends it by
 * drawing, then updates the finished and waiting flags. Clicks go through OnOK, first to hurry the
 * text and then to release it. OnShowWindow puts the player and screen into movie state and takes
 * them out again, and runs a pending end script on hiding unless OnCancel has already done so.
 */
#include "script/KOrvanMovieDlg.h"

#include <algorithm>
#include <string>

#include "base/OrvansDialogKinds_Script.h"
#include "bridge/GameMessage.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "render/KBoardTransition.h"
#include "render/KMovieTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "script/HyperLinkString.h"
#include "script/ScriptManager.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanMovieDlg, KDialogBase, 0)

const uint16_t KOrvanMovieDlg::kKind = eDialog_MovieDlg;

namespace {

// The English caption data starts with four characters the break-line form
// drops; at most this many characters follow.
constexpr int32_t kCaptionSkip = 4;
constexpr int32_t kCaptionMaxChars = 4096;

}  // namespace

// Destroy nulls these pointers after freeing them, so running the destructor afterwards deletes
// nothing twice.
KOrvanMovieDlg::~KOrvanMovieDlg() noexcept(false) {
    delete m_pSpeakName;
    delete m_pSpeakInfo;
    ClearTextLines();
}

void KOrvanMovieDlg::ClearTextLines() {
    K_GUARD_BEGIN
    for (CHyperLinkString* s : m_vTextLines) delete s;
    m_vTextLines = KVector<CHyperLinkString*>();
    K_GUARD_END(u"KOrvanMovieDlg::ClearTextLines")
}

void KOrvanMovieDlg::Destroy() {
    K_GUARD_BEGIN
    delete m_pSpeakName;
    m_pSpeakName = nullptr;
    delete m_pSpeakInfo;
    m_pSpeakInfo = nullptr;
    ClearTextLines();
    // The board was spawned by the transition manager, so it is handed back there and not deleted.
    // Without a manager the pointer is simply dropped.
    if (m_pBlackBoard) {
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->DestroyTransition(m_pBlackBoard);
        m_pBlackBoard = nullptr;
    }
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanMovieDlg::Destroy")
}

// Caches the first two child windows, with null for a child that does not exist.
void KOrvanMovieDlg::InitWindow() {
    K_GUARD_BEGIN
    m_pFirstChild = m_vecChild.Num() > 0 ? m_vecChild[0] : nullptr;
    m_pSecondChild = m_vecChild.Num() > 1 ? m_vecChild[1] : nullptr;
    K_GUARD_END(u"KOrvanMovieDlg::InitWindow")
}

// Draws the texts while the clock runs and then derives the dialog's state from them. DrawString
// advances the animation, so the text moves on by the last tick's time with each render.
void KOrvanMovieDlg::RenderWindow(const KPoint& origin, int32_t) {
    K_GUARD_BEGIN
    if (m_bTextClock) {
        int32_t w = 0, h = 0;
        CHyperLinkString::GetBackBufferSize(w, h);
        const float dt = m_fFrameTime;
        // Positions are fractions of the back buffer, cut to whole pixels: at a height of 720 the
        // name sits at 604 and the spoken line at 662.
        if (m_pSpeakName) m_pSpeakName->DrawString(dt, int32_t(float(w) * 0.1f), int32_t(float(h) * 0.84f));
        if (m_pSpeakInfo) m_pSpeakInfo->DrawString(dt, int32_t(float(w) * 0.08f), int32_t(float(h) * 0.92f));
        for (CHyperLinkString* s : m_vTextLines) {
            const int32_t x = (w - s->m_nWidth) / 2;
            // Zero selects the middle of the screen, and other values are a fraction of its
            // height. With h at 720 and a text height of 40, 0 gives 340 and 0.75 gives 520.
            const int32_t y = s->m_fVerticalPos == 0.0f ? (h - s->m_nHeight) / 2
                                                         : int32_t(float(h) * s->m_fVerticalPos - float(s->m_nHeight / 2));
            s->DrawString(dt, x, y);
        }
        // The speaker name is left out of both results, as it is set to stay for 999 seconds and
        // would hold the movie up. With no spoken line and no caption the text counts as over.
        bool over = !m_pSpeakInfo || m_pSpeakInfo->IsOver();
        bool waiting = m_pSpeakInfo && m_pSpeakInfo->IsWaitInput();
        for (CHyperLinkString* s : m_vTextLines) {
            over = over && s->IsOver();
            waiting = waiting || s->IsWaitInput();
        }
        m_bFinished = over ? 1 : 0;
        // Text that already waits has nothing left to hurry, so the next click goes straight to
        // the release.
        if (waiting) m_bReleaseOnNextClick = 1;
    }
    if (g_KRenderInterface) {
        const int32_t x = m_nX + origin.x + 10;
        const int32_t y = m_nY + origin.y + 10;
        if (m_bCanCancel) {
            KBasicString hint;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kEscapeHintText, hint);
            const KColor colour(255, 255, 255, 0);
            g_KRenderInterface->DrawText(x, y, hint.c_str(), &colour, 2, 0, 14);
        } else if (IsDebugOutputOn()) {
            const KColor colour(255, 130, 130, 140);
            g_KRenderInterface->DrawText(x, y, u"(DEBUG)Havn't Setting ESC Break!!", &colour, 2, 0, 14);
        }
    }
    K_GUARD_END(u"KOrvanMovieDlg::RenderWindow")
}

// The escape timer runs whether or not text is shown; OnCancel uses it to space out team skip
// requests.
void KOrvanMovieDlg::TickWindow(KViewport*, double elapsed) {
    K_GUARD_BEGIN
    m_fEscapeTimer += float(elapsed);
    if (m_bTextClock) m_fFrameTime = float(elapsed);
    K_GUARD_END(u"KOrvanMovieDlg::TickWindow")
}

int KOrvanMovieDlg::OnLButtonDown(const KPoint&, const KPoint& cursor) {
    K_GUARD_BEGIN
    OnOK(cursor.x, cursor.y, 0);
    return 1;
    K_GUARD_END(u"KOrvanMovieDlg::OnLButtonDown")
}

// The first click speeds up the reveal and the second releases the text. A release given before
// the text reaches its hold still counts, so it then fades without pausing.
void KOrvanMovieDlg::OnOK(int32_t, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!m_bTextClock) return;
    if (!m_bReleaseOnNextClick) {
        if (m_pSpeakInfo) m_pSpeakInfo->m_bFast = 1;
        for (CHyperLinkString* s : m_vTextLines) s->m_bFast = 1;
        m_bReleaseOnNextClick = 1;
        return;
    }
    if (m_pSpeakInfo) m_pSpeakInfo->m_bReleased = 1;
    for (CHyperLinkString* s : m_vTextLines) s->m_bReleased = 1;
    K_GUARD_END(u"KOrvanMovieDlg::OnOK")
}

// Handles a skip request in three ways: ask for a team skip, run the end script, or hide the
// window. A movie without m_bCanCancel ignores it.
void KOrvanMovieDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!m_bCanCancel) return;
    if (m_bTeamMovie && CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) {
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        // In a team only the leader's request is sent, and at most one per half second. The timer
        // is zeroed on showing, so the first half second of the movie is covered too. Nothing
        // closes locally on this path.
        if (m_fEscapeTimer > 0.5f && player && player->CheckPlayerIsLeader()) {
            m_fEscapeTimer = 0.0f;
            SendScriptReport(kTeamSkipMarker, 0);
        }
        return;
    }
    if (m_bEndScriptPending) {
        // Cleared before the script runs, so hiding the window later, or from within the script,
        // does not run it a second time.
        m_bEndScriptPending = 0;
        RunEndScript();
        return;
    }
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanMovieDlg::OnCancel")
}

// Showing and hiding mirror each other: movie bars, interface fade, and bit 0 of the player's
// script state. Each step tolerates a missing transition manager or player.
int KOrvanMovieDlg::OnShowWindow(int32_t shown) {
    int result = 0;
    K_GUARD_BEGIN
    result = KDialogBase::OnShowWindow(shown);
    KMovieTransition* bars =
        CTransitionManager::Exists() ? CTransitionManager::Instance()->GetDefaultMovieTransition() : nullptr;
    if (bars) bars->m_bFadeWindows = 0;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (shown) {
        KWindowManager::NotifyGameUIEvent(0);
        m_fEscapeTimer = 0.0f;
        if (bars) {
            CTransitionManager::Instance()->MoveToTopLevel(bars, 0);
            bars->m_fBottomBarMax = 0.15f;
            bars->MovieIn(1.2f, 0);
        }
        KWindowManager::StartUIFade(2, 0.0f, 255);
        if (player) {
            // A controller of another type, or none, yields null from the cast and the key reset
            // is skipped.
            if (auto* controller = dynamic_cast<KMainPlayerController*>(player->GetController()))
                controller->ClearPressKeyBoard();
            // Bit 0 marks the movie, and the other bits are kept: a state of 4 becomes 5 here and
            // goes back to 4 on hiding.
            player->SetPlayerScriptState(uint8_t(player->m_byScriptState | 1u), 1);
            player->m_fVisableDist = kMovieVisibleDistance;
            player->m_bEnableVisableDist = 1;
            SendScriptReport(kScriptStateMarker, player->m_byScriptState);
        }
        return result;
    }
    KWindowManager::NotifyGameUIEvent(1);
    if (player) {
        player->m_bEnableVisableDist = 1;
        if (player->m_byScriptState & 1u) player->SetPlayerScriptState(uint8_t(player->m_byScriptState & ~1u), 1);
        player->m_fVisableDist = kMovieVisibleDistance;
        SendScriptReport(kScriptStateMarker, player->m_byScriptState);
    }
    if (bars) {
        CTransitionManager::Instance()->MoveToTopLevel(bars, 1);
        KWindowManager::StartUIFade(1, 0.0f, 255);
        bars->m_fBottomBarMax = 0.1f;
        bars->MovieOut(1.2f, 1);
    } else {
        KWindowManager::StartUIFade(1, 0.0f, 255);
    }
    // Covers a movie that ended without a skip. After a skip through OnCancel the flag is already
    // clear.
    if (m_bEndScriptPending) {
        m_bEndScriptPending = 0;
        RunEndScript();
    }
    // The per-movie settings end with the window, so RegMovieEndScript and BeginTxt have to be
    // called again for the next movie.
    m_bTextClock = 0;
    m_fEscapeTimer = 0.0f;
    m_bTeamMovie = 0;
    m_bCanCancel = 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->TrunMode();
    KWindowManager::NotifyGameUIEvent(1);
    K_GUARD_END(u"KOrvanMovieDlg::OnShowWindow")
    return result;
}

void KOrvanMovieDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    m_nWidth = screenWidth;
    m_nHeight = screenHeight;
}

// Turning black on again reuses the board already held, so repeated calls do not stack boards.
void KOrvanMovieDlg::SetBlack(int32_t on) {
    K_GUARD_BEGIN
    if (on) {
        if (!m_pBlackBoard) {
            if (!CTransitionManager::Exists()) return;
            m_pBlackBoard = static_cast<KBoardTransition*>(
                CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
            if (!m_pBlackBoard) return;
            m_pBlackBoard->SetMaterial(0, 0, KBasicString(u"SYS.007"));
        }
        m_pBlackBoard->ShowIn(0.1f, 1, 0);
        return;
    }
    if (!m_pBlackBoard) return;
    m_pBlackBoard->ShowOut(1.2f, 2, 1);
    // The board is let go as soon as it starts to fade out. Destroy then leaves it alone, and a
    // later SetBlack(1) spawns a new one.
    m_pBlackBoard = nullptr;
    K_GUARD_END(u"KOrvanMovieDlg::SetBlack")
}

// Holds one end script at a time; a new registration replaces the last. The sweep count is stored
// with the owner so GetEndScriptOwner can tell later whether the pointer may still be read.
void KOrvanMovieDlg::RegMovieEndScript(KActor* owner, const KBasicString& name, int32_t team, int32_t canCancel) {
    K_GUARD_BEGIN
    m_pEndScriptOwner = owner;
    m_nEndScriptOwnerSweep = KObject::GetSweepCount();
    m_strEndScript = name;
    m_bTeamMovie = team;
    m_bCanCancel = canCancel;
    // The script becomes pending only for a movie that can be cancelled. With canCancel at 0,
    // hiding the window does not run it.
    m_bEndScriptPending = canCancel;
    K_GUARD_END(u"KOrvanMovieDlg::RegMovieEndScript")
}

// Returns the registered owner if it is still alive, otherwise null. The table check must come
// before IsDestroyed, because that call reads the object itself.
KActor* KOrvanMovieDlg::GetEndScriptOwner() const {
    K_GUARD_BEGIN
    if (!m_pEndScriptOwner) return nullptr;
    // Destroyed objects stay allocated until the next sweep; after one, only
    // an object still in the live table may be looked at.
    if (m_nEndScriptOwnerSweep != KObject::GetSweepCount() && !KObject::IsObjectFiled(m_pEndScriptOwner))
        return nullptr;
    return m_pEndScriptOwner->IsDestroyed() ? nullptr : m_pEndScriptOwner;
    K_GUARD_END(u"KOrvanMovieDlg::GetEndScriptOwner")
}

void KOrvanMovieDlg::RunEndScript() {
    K_GUARD_BEGIN
    if (!m_pEndScriptOwner) {
        if (CScriptManager::Exists()) CScriptManager::Instance()->UseScript(m_strEndScript, nullptr);
        return;
    }
    KActor* owner = GetEndScriptOwner();
    m_pEndScriptOwner = nullptr;
    if (!owner) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanMovieDlg end script %s: its pawn is gone, nothing runs\n",
                                            m_strEndScript);
        return;
    }
    // The kind check makes the downcast valid; an owner that is not a pawn runs nothing.
    if (KPawnBase::IsPawnKind(owner->GetActorKind())) static_cast<KPawnBase*>(owner)->SetScript(m_strEndScript);
    K_GUARD_END(u"KOrvanMovieDlg::RunEndScript")
}

void KOrvanMovieDlg::SendScriptReport(uint8_t marker, uint16_t value) {
    K_GUARD_BEGIN
    CMessageWriter message;
    // The 4 equals the bytes written below: 1 for the kind, 1 for the marker and 2 for the value.
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_UpdateInfo, 4);
    message.WriteU8(kScriptReportKind);
    message.WriteU8(marker);
    message.WriteU16(value);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanMovieDlg::SendScriptReport")
}

// With no reveal interval and no fade-in the name appears whole on its first draw. A line height
// of 0 lets the font alone decide it.
void KOrvanMovieDlg::SetSpeakName(const KBasicString& text) {
    K_GUARD_BEGIN
    delete m_pSpeakName;
    auto* s = new CHyperLinkString;
    s->m_fShowInterval = 0.0f;
    s->m_fHideStagger = 0.0f;
    s->m_fFadeInTime = 0.0f;
    s->m_fKeepTime = 999.0f;
    s->m_fFadeOutTime = 0.0f;
    s->m_nLineHeight = 0;
    s->m_nAlignment = 0;
    s->SetString(text);
    // The size has to be set before CalcStringWidth, because parsing copies it into each
    // character.
    s->m_nFontSize = 20;
    s->CalcStringWidth();
    m_pSpeakName = s;
    m_bReleaseOnNextClick = 0;
    K_GUARD_END(u"KOrvanMovieDlg::SetSpeakName")
}

// Replaces the spoken line and starts its reveal from the beginning. The text is copied first
// because BreakLine edits its argument in place.
void KOrvanMovieDlg::SetSpeakInfo(const KBasicString& text, int32_t waitInput, float keepTime) {
    K_GUARD_BEGIN
    KBasicString line = text;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEENGLISHBREAKLINE)) {
        int32_t w = 0, h = 0;
        CHyperLinkString::GetBackBufferSize(w, h);
        KWindowManager::BreakLine(line, w - 105, 5, 20);
    }
    delete m_pSpeakInfo;
    auto* s = new CHyperLinkString;
    s->m_fShowInterval = m_fSpeakShowWordTime;
    s->m_fHideStagger = 0.0f;
    s->m_fFadeInTime = m_fSpeakFadeInTime;
    s->m_fKeepTime = keepTime;
    s->m_fFadeOutTime = 1.0f;
    s->m_nLineHeight = 20;
    s->m_nAlignment = 0;
    s->SetString(line);
    s->m_nFontSize = 18;
    s->m_bWaitInput = waitInput;
    s->CalcStringWidth();
    m_pSpeakInfo = s;
    // A new line starts the two-step click again, so a click meant for the previous line does not
    // release this one.
    m_bReleaseOnNextClick = 0;
    m_bFinished = 0;
    K_GUARD_END(u"KOrvanMovieDlg::SetSpeakInfo")
}

// Shows one caption at a time, dropping the previous one. The unnamed float is accepted but has no
// effect.
void KOrvanMovieDlg::AddTxt(const KBasicString& text, float showWordTime, float hideWordTime, float fadeInTime,
                            float keepTime, float fadeOutTime, int32_t rowHeight, int32_t align, float,
                            float startY, int32_t waitInput) {
    K_GUARD_BEGIN
    KBasicString caption = text;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEENGLISHBREAKLINE)) {
        const int32_t length = text.Length();
        // A text of 10 characters keeps the 6 from index 4 on, and one of 4 or fewer becomes an
        // empty caption. Long texts are cut to 4096 characters after the skip.
        caption = length > kCaptionSkip
                      ? text.Mid(kCaptionSkip, std::min(length - kCaptionSkip, kCaptionMaxChars))
                      : KBasicString();
        int32_t w = 0, h = 0;
        CHyperLinkString::GetBackBufferSize(w, h);
        KWindowManager::BreakLine(caption, w - 192, 6, 20);
    }
    ClearTextLines();
    auto* s = new CHyperLinkString;
    s->m_fShowInterval = showWordTime;
    s->m_fHideStagger = hideWordTime;
    s->m_fFadeInTime = fadeInTime;
    s->m_fKeepTime = keepTime;
    s->m_fFadeOutTime = fadeOutTime;
    s->m_nLineHeight = rowHeight;
    s->m_nAlignment = align;
    s->SetString(caption);
    s->m_nFontSize = 20;
    s->m_fVerticalPos = startY;
    s->m_bWaitInput = waitInput;
    s->CalcStringWidth();
    m_vTextLines.PushBack(s);
    m_bReleaseOnNextClick = 0;
    m_bFinished = 0;
    K_GUARD_END(u"KOrvanMovieDlg::AddTxt")
}

// The clock gates drawing, ageing and clicks together. Texts may be set before it starts, since
// they do not age until they are drawn.
void KOrvanMovieDlg::BeginTxt() {
    m_bTextClock = 1;
    m_bFinished = 0;
    m_bReleaseOnNextClick = 0;
}

// Stops the clock but keeps the strings; they are hidden, not freed, until a setter replaces them
// or the dialog is destroyed.
void KOrvanMovieDlg::EndTxt() {
    m_bTextClock = 0;
    m_bFinished = 0;
    m_bReleaseOnNextClick = 0;
}
