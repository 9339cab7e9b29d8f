#include "audio/KAudioManager.h"

#include "core/KEngine.h"
#include "core/KException.h"

void KAudioManager::Destroy() {
    for (KBasicString& music : m_astrMusic) music.Empty();
}

void KAudioManager::UpdateAudio(double frameSeconds, int32_t) {
    m_dPlayTime += frameSeconds;
    ++m_nUpdateCount;
}

int KAudioManager::PlayMusic(const KBasicString& name, int32_t channel, float, float, int32_t) {
    K_GUARD_BEGIN
    if (!m_bSoundEnabled || !m_bMusicEnabled) return -1;
    if (channel < 0 || channel >= kMusicChannelCount) return 0;
    m_astrMusic[channel] = KBasicString(u"..\\EngineResource\\Audio\\Music\\");
    m_astrMusic[channel] += name;
    m_astrMusic[channel] += u".ogg";
    return 0;
    K_GUARD_END(u"KAudioManager::PlayMusic")
}

void KAudioManager::StopMusic(int32_t channel, float) {
    if (channel >= 0 && channel < kMusicChannelCount) m_astrMusic[channel].Empty();
}

void KAudioManager::SetupMusicProgram(char16_t* text) { UpperCaseWideString(text); }
