#pragma once
// The movie dialog (dialog kind 512): the full-screen window of in-game
// movies. Shown by a movie script (MovieMode), it fades the other windows
// out, brings in the letterbox bars, marks the main player as being in a
// script state and tells the server. It shows three typed texts, each a
// CHyperLinkString: the speaker's name and the speech line in the bottom
// bar, and a caption in the middle of the screen; they are drawn and timed
// only while the text clock runs (BeginTxt / EndTxt). A click speeds the
// typing up, the next releases text waiting for input; Escape runs the
// movie's end script (or, in a team movie, lets the leader ask the server
// to skip). SetBlack fades a full-screen black board in or out.
//
// The end-script owner is held weakly: a pawn destroyed while the movie
// runs is not touched; the end script then runs nowhere (a log line).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KDialogBase.h"

class KActor;
class KBoardTransition;
class KWindowBase;
class CHyperLinkString;

class KOrvanMovieDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMovieDlg)
public:
    static const uint16_t kKind;  // eDialog_MovieDlg, defined in its source
    // The Escape hint's UI string.
    static constexpr uint32_t kEscapeHintText = 16734;
    // Sub-kind byte and markers of the 36/4 messages this dialog sends.
    static constexpr uint8_t kScriptReportKind = 0x12;
    static constexpr uint8_t kScriptStateMarker = 0xBB;
    static constexpr uint8_t kTeamSkipMarker = 0xAA;
    // The main player's view distance while a movie runs and after it.
    static constexpr float kMovieVisibleDistance = 6144.0f;

    ~KOrvanMovieDlg() noexcept(false) override;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    void OnCancel() override;

    // On: the black board ("SYS.007") fades in over 0.1 s and stays (made
    // once; again restarts its fade-in). Off: a board fades out over 1.2 s
    // and the transition manager destroys it; the dialog forgets it.
    void SetBlack(int32_t on);

    // Escape runs `name` (the owner pawn's script, or the script manager's
    // own one without owner) while canCancel; a team movie lets only the
    // leader of a team ask the server to skip.
    void RegMovieEndScript(KActor* owner, const KBasicString& name, int32_t team, int32_t canCancel);
    void SetSpeakName(const KBasicString& text);
    // The text is wrapped on a copy (ENABLEENGLISHBREAKLINE); the caller's
    // string is left as it is, so a script run again shows the same line.
    void SetSpeakInfo(const KBasicString& text, int32_t waitInput, float keepTime);
    void AddTxt(const KBasicString& text, float showWordTime, float hideWordTime, float fadeInTime, float keepTime,
                float fadeOutTime, int32_t rowHeight, int32_t align, float startX, float startY, int32_t waitInput);
    void BeginTxt();
    void EndTxt();
    void SetShowWordTime(float seconds) { m_fSpeakShowWordTime = seconds; }
    int IsTxtFinished() const { return m_bTextClock ? m_bFinished : 1; }
    // A click (the arguments are not used): the first speeds the typing up
    // five times, the next releases text that waits for input.
    void OnOK(int32_t x, int32_t y, int32_t flags);

    // The pawn whose script the end script replaces, while it lives.
    KActor* GetEndScriptOwner() const;

    KWindowBase* m_pFirstChild = nullptr;
    KWindowBase* m_pSecondChild = nullptr;
    KBoardTransition* m_pBlackBoard = nullptr;
    float m_fEscapeTimer = 0.0f;
    int32_t m_bTextClock = 0;
    int32_t m_bFinished = 0;
    int32_t m_bReleaseOnNextClick = 0;
    float m_fSpeakShowWordTime = 0.2f;
    float m_fSpeakFadeInTime = 0.5f;
    float m_fFrameTime = 0.0f;
    CHyperLinkString* m_pSpeakName = nullptr;
    CHyperLinkString* m_pSpeakInfo = nullptr;
    KVector<CHyperLinkString*> m_vTextLines;
    KActor* m_pEndScriptOwner = nullptr;
    uint32_t m_nEndScriptOwnerSweep = 0;  // the object sweep count when the owner was seen alive
    KBasicString m_strEndScript;
    int32_t m_bTeamMovie = 0;
    int32_t m_bCanCancel = 0;
    int32_t m_bEndScriptPending = 0;

private:
    void ClearTextLines();
    void RunEndScript();
    // The 36/4 report of the main player's script-state byte (0xBB) or the
    // team skip request (0xAA).
    static void SendScriptReport(uint8_t marker, uint16_t value);
};
