#pragma once
// The movie commands of scripts: MovieMode (open or close the movie dialog,
// arm its end script), MovieSpeak (speaker's name or speech line), MovieTxt
// (a caption), Speak (a speech bubble over the running pawn), MovieFunction
// (the dialog's text clock and typing speed) and MovieWait (hold until the
// dialog's text is over); and the guide-tip commands GuideTip and
// JumpByGuideTip. Every movie command finds the dialog by its kind; without
// one it does nothing and lets the script go on.
#include <cstdint>

#include "core/KBasicString.h"
#include "script/ScriptCmd.h"

class KOrvanMovieDlg;

// "MovieMode type [endScript team canCancel]": 0 closes the dialog, 1 opens
// it, 2 opens it with an end script (Escape may cancel, team movie).
class KScriptMovieMode : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMovieMode)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"MovieMode"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 1;
    KBasicString m_strEndScriptName;
    uint8_t m_bIsAboutTeam = 0;
    uint8_t m_bIsCanBeCancel = 0;
};

// "MovieSpeak 0 keep name..." sets the speaker's name; "MovieSpeak 1 wait
// keep text..." (any other type without the wait token) the speech line.
class KScriptMovieSpeak : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMovieSpeak)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override;
    KBasicString GetName() override { return KBasicString(u"MovieSpeak"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 0;
    int32_t m_nMsgID = 0;
    KBasicString m_strMsg;
    int32_t m_bWaitInput = 0;
    float m_fMsgKeepTime = 1.0f;
};

// "MovieTxt show hide fadeIn keep fadeOut rowHeight align startX startY
// wait text...": the caption in the middle of the screen.
class KScriptMovieTxt : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMovieTxt)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override;
    KBasicString GetName() override { return KBasicString(u"MovieTxt"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    float m_fShowWordTime = 0.0f;
    float m_fHideWordTime = 0.0f;
    float m_fFadeWordInTime = 0.0f;
    float m_fFadeWordKeepTime = 0.0f;
    float m_fFadeWordOutTime = 0.0f;
    int32_t m_nRowHeight = 20;
    int32_t m_nAlignType = 0;
    float m_fStartX = 0.0f;  // read and written; captions are always centred
    float m_fStartY = 0.0f;
    int32_t m_nMsgID = 0;
    KBasicString m_strMsg;
    int32_t m_bWaitInput = 0;
};

// "Speak text...": the text in the running pawn's speech bubble (5 s).
class KScriptSpeak : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptSpeak)
public:
    void class_PropertiesSetup() override;
    // A made command holds no script-string id until its line is read.
    void Init() override { m_nMsgID = 0; }
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override;
    KBasicString GetName() override { return KBasicString(u"Speak"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nMsgID = 0;
    KBasicString m_strMsg;
};

// "MovieFunction type seconds a r g b shift": 0 starts the dialog's text
// clock, 1 stops it, 2 sets the seconds per character of later speech
// lines; 3 (a text colour) is kept but applies nothing.
class KScriptMovieFunction : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMovieFunction)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"MovieFunction"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 1;
    float m_fShowWordTime = 0.3f;
    uint8_t m_A = 250;
    uint8_t m_R = 250;
    uint8_t m_G = 250;
    uint8_t m_B = 250;
    uint8_t m_AColorShift = 10;
};

// "MovieWait": waits while the dialog's text clock runs and its text is
// not over.
class KScriptMovieWait : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMovieWait)
public:
    void class_PropertiesSetup() override {}
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"MovieWait"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;
};

// "GuideTip check type info show title": shows a guide tip the player has
// not had (0 a key icon, 1 the tip itself, 2 nothing but recorded); a tip
// had before ends the script when check is non-zero.
class KScriptGuideTip : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptGuideTip)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override;
    KBasicString GetName() override { return KBasicString(u"GuideTip"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nCheckType = 1;
    int32_t m_nType = 0;
    int32_t m_nInfo = 0;
    int32_t m_nTitleID = 0;
    KBasicString m_strTitle;
    int32_t m_nShowType = 1;
};

// "JumpByGuideTip check type script": the owner pawn jumps to the script
// while the player has not had the tip (check is kept, not consulted).
class KScriptJumpByGuideTip : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptJumpByGuideTip)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"JumpByGuideTip"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nCheckType = 1;
    int32_t m_nType = 0;
    KBasicString m_strScriptName;
};

// The movie dialog of the current layout, when it is one.
KOrvanMovieDlg* FindMovieDialog();
