#pragma once
// The engine's own script commands besides Board: Timer waits, Audio plays
// or stops script music, MotionAudio silences or releases the sound
// effects, AudioVolumn lowers or restores the music volume
// (docs/scripts.md has their lines).
#include <cstdint>

#include "script/ScriptCmd.h"

// "Timer seconds": waits that long.
class KScriptTimer : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptTimer)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    void Reset() override { m_fRemainTime = m_fTimer; }
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"Timer"); }
    KBasicString ToScript(int32_t useStringIds) override;
    // Exactly 2 tokens.
    int FromScript(int32_t count, const KBasicString* tokens) override;

    float m_fTimer = 1.0f;
    float m_fRemainTime = 1.0f;
};

// "Audio type channel [name] [fade-in fade-out repeat [stop-environment]]":
// type 0 plays script music (channel 0 replaces the music program and
// mutes the sound effects), type 1 stops it.
class KScriptAudio : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptAudio)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"Audio"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_nType = 0;  // 0 play, 1 stop
    int32_t m_nChannel = 0;
    float m_fFadeInTime = 2.0f;
    float m_fFadeOutTime = 3.0f;
    int32_t m_bRepeat = 1;
    int32_t m_bStopEnvironmentSound = 0;
    KBasicString m_strResourceName;
};

// "MotionAudio flag": 1 lets sound effects play again, 0 stops and mutes them.
class KScriptMotionAudio : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptMotionAudio)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"MotionAudio"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_bEnableMotionSound = 0;
};

// "AudioVolumn flag factor": 1 lowers the music volume by the factor, 0
// restores the player's setting.
class KScriptAudioVolumn : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptAudioVolumn)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"AudioVolumn"); }
    KBasicString ToScript(int32_t useStringIds) override;
    int FromScript(int32_t count, const KBasicString* tokens) override;

    int32_t m_bEnableAudioVolumn = 0;
    float m_fVolumeFactor = 0.85f;
};

// The region suffix of music names and board pictures ("_JP" region 2,
// "_EN" region 3, none for the others).
const char16_t* ScriptRegionSuffix(int32_t region);
