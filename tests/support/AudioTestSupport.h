#pragma once
// Support for the tests that play through the platform's OpenAL layer: the
// silent "null" driver (unless ALSOFT_DRIVERS names another) and a scratch
// tree with music tracks written by the tree writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AudioWriter.h"
#include "GameFolderTestSupport.h"
#include "GameTreeWriter.h"
#include "PlatformAudio.h"
#include "audio/KAudioManager.h"

// Makes OpenAL Soft open its silent null driver (before its first use in
// the process) and opens the default device through the platform layer.
inline std::unique_ptr<Platform::AudioDevice> OpenTestAudioDevice() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Platform::SetAudioDeviceName("");
    return Platform::AudioDevice::Open();
}

// What the audio manager's Init does once its device opened: mono 8-bit
// 22,050 Hz channels, ready to play.
inline void ReadyTestAudioChannels(KAudioManager* audio) {
    audio->m_bDeviceReady = 1;
    audio->m_ChannelFormat = MakePcmWaveFormat(1, 22050, 8);
    audio->InitSoundChannels();
}

// A game tree whose game folder is Game/; tracks go below EngineResource.
class MusicTestTree : public ScratchGameTree {
public:
    MusicTestTree() : ScratchGameTree("music") { setenv("ALSOFT_DRIVERS", "null", 0); }

    // Writes a tone track at "EngineResource/Audio/Music/<name>"; the game
    // path to it.
    std::u16string WriteTrack(const std::string& name, double seconds, uint32_t rate = 8000, int channels = 1,
                              bool scrambled = false, const std::string& folder = "EngineResource/Audio/Music") {
        AudioWriter::Bytes ogg = AudioWriter::EncodeOggTone(seconds, rate, channels, 440.0);
        EXPECT_FALSE(ogg.empty());
        if (scrambled) ogg = AudioWriter::ScrambleTrack(std::move(ogg));
        EXPECT_TRUE(GameTreeWriter::WriteFileBytes(Path(folder + "/" + name), ogg));
        std::u16string path = u"..\\";
        for (char c : folder) path += c == '/' ? u'\\' : char16_t(c);
        path += u'\\';
        for (char c : name) path += char16_t(c);
        return path;
    }
    void WriteBytes(const std::string& relative, const AudioWriter::Bytes& bytes) {
        EXPECT_TRUE(GameTreeWriter::WriteFileBytes(Path(relative), bytes));
    }
};
