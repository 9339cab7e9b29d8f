/*
 * Implements four script commands for waiting and sound, and the region suffix table that other
 * commands use for localized names. FromScript reads each command's members, Run acts on them and
 * ToScript writes them back in the same order. The timer is the one that holds the script up; the
 * audio commands change the shared KAudioManager and let the script go on at once. That shared
 * state links them: the sound block and the saved music volume outlast the command that set them.
 */
#include "script/ScriptEngineCmds.h"

#include "core/KException.h"

#include "audio/KAudioManager.h"
#include "core/ClassPropertiesRiri.h"
#include "files/KSystemConfig.h"

IMPLEMENT_KRUNTIME_CLASS(KScriptTimer, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptAudio, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMotionAudio, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptAudioVolumn, KScriptCmd, 0)

const char16_t* ScriptRegionSuffix(int32_t region) {
    // Indexed by region number: 2 gives "_JP", 3 gives "_EN", and the other entries are empty.
    // KScriptBoard::FromScript drops the underscore before using the suffix.
    static const char16_t* const kSuffix[8] = {u"", u"", u"_JP", u"_EN", u"", u"", u"", u""};
    // Numbers outside the table give an empty string, not null, so callers may read the first
    // character without a test.
    return region >= 0 && region < 8 ? kSuffix[region] : u"";
}

// ---- Timer ----

void KScriptTimer::class_PropertiesSetup() {
    K_PROPERTY(KScriptTimer, m_fTimer, u"時間(秒)", CLASSVAR_FLOAT, u"Timer");
}

// Counts down by the tick's time and holds the script while time is left. With 1.0 second and
// ticks of 0.4 the rest goes 0.6, 0.2, -0.2, so the third tick moves on. The overshoot of 0.2 is
// not carried over to the next command.
int KScriptTimer::Run(double dt, KPawnBase*) {
    m_fRemainTime -= static_cast<float>(dt);
    return m_fRemainTime > 0.0f ? eScriptRun_Wait : eScriptRun_Next;
}

KBasicString KScriptTimer::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    // Writes the full time, not what is left of it, so a timer saved while running keeps its
    // length.
    Write(line, m_fTimer);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptTimer::ToScript")
}

int KScriptTimer::FromScript(int32_t count, const KBasicString* tokens) {
    // The line must be the name and one number. Anything else gives -1 and leaves both times
    // untouched.
    K_GUARD_BEGIN
    if (count != 2) return -1;
    m_fTimer = ReadFloat(tokens[1]);
    // Run counts this copy down, which leaves m_fTimer intact for ToScript.
    m_fRemainTime = m_fTimer;
    return 0;
    K_GUARD_END(u"KScriptTimer::FromScript")
}

// ---- Audio ----

void KScriptAudio::class_PropertiesSetup() {
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KScriptAudio, m_nType, u"類型", CLASSVAR_SELECTION, u"Audio");
    // Run acts on 0 (play) and 1 (stop); any other type does nothing.
    props->AddSelEnumName(u"KScriptAudio", u"m_nType", u"播放音樂", 0);
    props->AddSelEnumName(u"KScriptAudio", u"m_nType", u"停止音樂", 1);
    K_PROPERTY(KScriptAudio, m_nChannel, u"頻道", CLASSVAR_INT, u"Audio");
    K_PROPERTY(KScriptAudio, m_strResourceName, u"音樂名稱", CLASSVAR_STRING, u"Audio");
    K_PROPERTY(KScriptAudio, m_fFadeInTime, u"淡入時間", CLASSVAR_FLOAT, u"Audio");
    K_PROPERTY(KScriptAudio, m_fFadeOutTime, u"淡出時間", CLASSVAR_FLOAT, u"Audio");
    K_PROPERTY(KScriptAudio, m_bRepeat, u"重複播放", CLASSVAR_BOOL, u"Audio");
    K_PROPERTY(KScriptAudio, m_bStopEnvironmentSound, u"停止環境音", CLASSVAR_BOOL, u"Audio");
}

int KScriptAudio::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KAudioManager* audio = KAudioManager::Instance();
    if (m_nType == 0) {
        // Channel 0 takes over the whole sound stage: the music program is switched off, playing
        // sounds are stopped and new ones blocked. Music on other channels starts without touching
        // any of that.
        if (m_nChannel == 0) {
            audio->EnableMusicProgram(0);
            if (m_bStopEnvironmentSound) audio->SetSoundSwitch(0, 0, 0);
            audio->StopAllPlayingSound(0);
            audio->StopAllPlayingSound(1);
            audio->m_bSoundsBlocked = 1;
        }
        // The channel's old music is cut without a fade before the new piece starts; the fade
        // times go with the new piece.
        audio->StopMusic(m_nChannel, 0.0f);
        audio->PlayMusic(m_strResourceName, m_nChannel, m_fFadeInTime, m_fFadeOutTime, m_bRepeat);
    } else if (m_nType == 1) {
        audio->StopMusic(m_nChannel, m_fFadeOutTime);
        audio->EnableMusicProgram(1);
        if (m_nChannel == 0) {
            audio->m_bSoundsBlocked = 0;
            // Passes the value held in m_abSoundSwitch[0] instead of a fixed 1, so the environment
            // sound goes by that setting and is not simply forced on.
            if (m_bStopEnvironmentSound) audio->SetSoundSwitch(0, audio->m_abSoundSwitch[0], 0);
        }
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptAudio::Run")
}

KBasicString KScriptAudio::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    Write(line, m_nChannel);
    // A stop line carries no name, so its later fields stand one token earlier; FromScript allows
    // for this through next.
    if (m_nType == 0) Write(line, m_strResourceName);
    Write(line, m_fFadeInTime);
    Write(line, m_fFadeOutTime);
    Write(line, m_bRepeat);
    Write(line, m_bStopEnvironmentSound);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptAudio::ToScript")
}

int KScriptAudio::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    m_nType = ReadInt(tokens[1]);
    m_nChannel = ReadInt(tokens[2]);
    int32_t next = 3;
    if (m_nType == 0) {
        m_strResourceName = tokens[3];
        const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
        // Tries the regional recording first: with region 2, "Theme" becomes "Theme_JP" if that
        // file exists. Otherwise the plain name stays.
        if (region > 0 && !m_strResourceName.IsEmpty()) {
            KBasicString regional = m_strResourceName;
            regional += ScriptRegionSuffix(region);
            // For regions with an empty suffix both names are equal, and the file lookup is
            // spared.
            if (regional != m_strResourceName && KAudioManager::Instance()->IsExistFile(regional))
                m_strResourceName = regional;
        }
        next = 4;
    }
    if (count >= next + 3) {
        m_fFadeInTime = ReadFloat(tokens[next]);
        m_fFadeOutTime = ReadFloat(tokens[next + 1]);
        m_bRepeat = ReadInt(tokens[next + 2]);
        m_bStopEnvironmentSound = ReadInt(tokens[next + 3]);
    }
    return 0;
    K_GUARD_END(u"KScriptAudio::FromScript")
}

// ---- MotionAudio ----

void KScriptMotionAudio::class_PropertiesSetup() {
    K_PROPERTY(KScriptMotionAudio, m_bEnableMotionSound, u"開啟音效", CLASSVAR_BOOL, u"MotionAudio");
}

// Uses the same m_bSoundsBlocked flag as KScriptAudio on channel 0, so whichever command ran last
// decides. Turning sound off also stops what is already playing; turning it on does not bring
// those sounds back.
int KScriptMotionAudio::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KAudioManager* audio = KAudioManager::Instance();
    if (m_bEnableMotionSound) {
        audio->m_bSoundsBlocked = 0;
    } else {
        audio->StopAllPlayingSound(0);
        audio->StopAllPlayingSound(1);
        audio->m_bSoundsBlocked = 1;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMotionAudio::Run")
}

KBasicString KScriptMotionAudio::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_bEnableMotionSound);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMotionAudio::ToScript")
}

int KScriptMotionAudio::FromScript(int32_t, const KBasicString* tokens) {
    K_GUARD_BEGIN
    m_bEnableMotionSound = ReadInt(tokens[1]);
    return 0;
    K_GUARD_END(u"KScriptMotionAudio::FromScript")
}

// ---- AudioVolumn ----

void KScriptAudioVolumn::class_PropertiesSetup() {
    K_PROPERTY(KScriptAudioVolumn, m_bEnableAudioVolumn, u"降低音量", CLASSVAR_BOOL, u"AudioVolumn");
    K_PROPERTY(KScriptAudioVolumn, m_fVolumeFactor, u"音量比例", CLASSVAR_FLOAT, u"AudioVolumn");
}

// Lowers the music volume or restores it. A saved volume of 0.0 stands for nothing saved, so a
// restore without an earlier lowering changes nothing. From 0.8, a factor of 0.5 gives 0.4, a
// following 0.25 gives 0.2 and not 0.1, and the restore goes back to 0.8.
int KScriptAudioVolumn::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KAudioManager* audio = KAudioManager::Instance();
    if (m_bEnableAudioVolumn) {
        // The player's own setting is kept once: a second lowering before a
        // restore lowers from it again instead of remembering the lowered
        // volume as the one to restore.
        if (audio->m_fSavedMusicVolume == 0.0) audio->m_fSavedMusicVolume = audio->m_dMusicVolume;
        // A factor outside 0 to 1 leaves the volume as it is, though the player's setting has been
        // saved by then.
        if (m_fVolumeFactor >= 0.0f && m_fVolumeFactor <= 1.0f)
            audio->SetMusicVolume(m_fVolumeFactor * audio->m_fSavedMusicVolume, 1);
    } else if (audio->m_fSavedMusicVolume != 0.0) {
        audio->SetMusicVolume(audio->m_fSavedMusicVolume, 1);
        // Cleared after the restore, so the next lowering saves the volume the player has at that
        // time.
        audio->m_fSavedMusicVolume = 0.0;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptAudioVolumn::Run")
}

KBasicString KScriptAudioVolumn::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_bEnableAudioVolumn);
    Write(line, m_fVolumeFactor);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptAudioVolumn::ToScript")
}

int KScriptAudioVolumn::FromScript(int32_t, const KBasicString* tokens) {
    K_GUARD_BEGIN
    m_bEnableAudioVolumn = tokens[1].ToInt();
    m_fVolumeFactor = tokens[2].ToFloat();
    return 0;
    K_GUARD_END(u"KScriptAudioVolumn::FromScript")
}
