/*
 * Checks that the audio options window and the audio manager stay in step, using a window built
 * from layout text and an option file read from the test's own folder. Loading the window shows
 * the manager's volumes and switches in its controls, and a moved slider or a clicked box acts on
 * the manager straight away. OK then writes the AUDIOOPTIONSAVE section, while Cancel puts back
 * what held before and writes no section. The manager has to be set up before Load, because the
 * controls take their values there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/InputCommandTargets.h"
#include "GameTestFixture.h"
#include "GameFolderTestSupport.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "WindowTestSupport.h"
#include "audio/KAudioManager.h"
#include "files/KOptionConfig.h"
#include "options/KOrvanAudioOptionDlg.h"
#include "ui/KCheckBox.h"
#include "ui/KSlider.h"

namespace {

// Builds 20 children in a fixed order. The sliders carry no ID, so their place is what tells them
// apart, and plain KWindowBase children fill the places between the controls.
std::string AudioOptionLayout() {
    std::string layout = R"(<Layout><Dialog Class="KOrvanAudioOptionDlg" Width="300" Height="260">)";
    for (int i = 0; i < 20; ++i) {
        std::string kind = "KWindowBase";
        std::string extra;
        if (i == 1) kind = "KButton";
        if (i == 2) kind = "KOKButton";
        if (i == 3) kind = "KCancelButton";
        if (i == 5 || i == 9 || i == 13 || i == 17) kind = "KSlider";
        if (i == 7 || i == 11 || i == 15 || i == 19) {
            kind = "KCheckBox";
            // The boxes at 7, 11, 15 and 19 get IDs 0 to 3, for example (15 - 7) / 4 = 2.
            extra = " ID=\"" + std::to_string((i - 7) / 4) + "\"";
        }
        layout += "<Child Kind=\"" + kind + "\" X=\"10\" Y=\"" + std::to_string(10 * i) +
                  "\" Width=\"142\" Height=\"12\"" + extra + "/>";
    }
    return layout + "</Dialog></Layout>";
}

class AudioOptionDlgTest : public GameTestFixture {
protected:
    // m_Tree is built before this body runs, so the folder stands ready when the config's Init is
    // called. EXPECT is used because ASSERT contains a return that does not compile in a
    // constructor.
    AudioOptionDlgTest() : m_Tree("audiooptions") {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        EXPECT_EQ(Singletons().Fresh<KOptionConfig>()->Init(), 0);
        m_pAudio = Singletons().Fresh<KAudioManager>();
        // Without a device the window's boxes are disabled, so this is set before a test calls
        // Load.
        m_pAudio->m_bDeviceReady = 1;
    }
    KOrvanAudioOptionDlg* Load() {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), AudioOptionLayout());
        // The class is checked before the cast. A layout that does not give exactly one window of
        // this class yields null, and the caller's ASSERT ends the test.
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(KRUNTIME_CLASS(KOrvanAudioOptionDlg))) return nullptr;
        return static_cast<KOrvanAudioOptionDlg*>(dialogs[0]);
    }
    std::string OptionFile() const {
        const std::vector<uint8_t> bytes = m_Tree.Read("Game/Option.ini");
        std::u16string text;
        // Starts at 2 to skip the byte-order mark, then joins pairs low byte first: 0x41, 0x00
        // becomes U+0041. Empty input gives an empty string, and an odd last byte is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | (bytes[i + 1] << 8));
        return Platform::Utf16ToUtf8(text);
    }

    ScratchGameTree m_Tree;
    KAudioManager* m_pAudio = nullptr;
};

TEST_F(AudioOptionDlgTest, SlidersShowTheVolumesAndOKWritesThemInOrder) {
    // Positions 0 to 100 span the volumes 0.65 to 1.0. For 0.8 that is 0.15 / 0.35 = 42.86
    // percent, cut to 42, and 0.65 + 42 * 0.0035 = 0.797 goes back to the manager.
    m_pAudio->m_dMainVolume = 0.8;
    m_pAudio->m_adSoundVolume[0] = 0.5;  // below 0.65: the slider's start
    KOrvanAudioOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_apSlider[KOrvanAudioOptionDlg::eEnvironment], nullptr);
    // 0.800 shows at position 42 and then plays at 0.797.
    EXPECT_EQ(dialog->m_apSlider[KOrvanAudioOptionDlg::eMain]->GetValue(), 42);
    EXPECT_NEAR(m_pAudio->m_dMainVolume, 0.797, 1e-9);
    EXPECT_EQ(dialog->m_apSlider[KOrvanAudioOptionDlg::eEnvironment]->GetValue(), 0);
    EXPECT_NEAR(m_pAudio->m_adSoundVolume[0], 0.65, 1e-9);
    EXPECT_EQ(dialog->m_apSlider[KOrvanAudioOptionDlg::eMusic]->GetValue(), 100);

    // Default: 50, 40, 50, 40, heard at once; OK writes them.
    dialog->OnDefault();
    // 0.65 + 50 * 0.0035 = 0.825, and 0.65 + 40 * 0.0035 = 0.79.
    EXPECT_NEAR(m_pAudio->m_dMainVolume, 0.825, 1e-9);
    EXPECT_NEAR(m_pAudio->m_dMusicVolume, 0.79, 1e-9);
    dialog->m_apSwitch[KOrvanAudioOptionDlg::eMusic]->SetCheck(0);
    dialog->OnOK();
    EXPECT_EQ(m_pAudio->m_bMusicSwitch, 0);
    const std::string file = OptionFile();
    // The key search below starts at this header, and its leading newline ties a match to the
    // start of a line.
    const size_t at = file.find("[AUDIOOPTIONSAVE]");
    ASSERT_NE(at, std::string::npos) << file;
    // Volumes "%1.3f", switches "ON"/"OFF" (the file keeps the table's own order).
    for (const char* line : {"MAINVOLUME=0.825", "MUSICVOLUME=0.790", "OTHERSOUNDVOLUME=0.825",
                             "ENVIRONMENTSOUNDVOLUME=0.790", "MAINSWITCH=ON", "MUSICSWITCH=OFF", "OTHERSOUNDSWITCH=ON",
                             "ENVIRONMENTSOUNDSWITCH=ON"})
        EXPECT_NE(file.find(std::string("\n") + line, at), std::string::npos) << line << "\n" << file;
}

TEST_F(AudioOptionDlgTest, CancelMakesTheKeptValuesCurrentAndStrangeNoticesAreIgnored) {
    KOrvanAudioOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // A switch clicked off is heard at once; Cancel turns it back on.
    dialog->OnCommand(7, intptr_t((2 << 16) | 0));
    // The notice held the box ID in the high 16 bits and the check state in the low ones: box 2,
    // state 0. Box 2 drives m_abSoundSwitch[1].
    EXPECT_EQ(m_pAudio->m_abSoundSwitch[1], 0);
    dialog->m_apSlider[KOrvanAudioOptionDlg::eMain]->SetPosition(0);
    EXPECT_NEAR(m_pAudio->m_dMainVolume, 0.65, 1e-9);
    dialog->OnCancel();
    EXPECT_EQ(m_pAudio->m_abSoundSwitch[1], 1);
    EXPECT_NEAR(m_pAudio->m_dMainVolume, 1.0, 1e-9);
    EXPECT_EQ(OptionFile().find("AUDIOOPTIONSAVE"), std::string::npos);

    // 0x40000 is 4 << 16, which names box 4 where the IDs end at 3. The two scroll notices come
    // from a check box and from the dialog itself, neither of them a slider.
    KLogCapture log;
    dialog->OnCommand(7, intptr_t(0x40000));
    dialog->OnScrollBarNotify(3, dialog->m_apSwitch[0]);
    dialog->OnScrollBarNotify(3, UI().Manager()->GetDialog(KOrvanAudioOptionDlg::kKind));
    EXPECT_TRUE(log.Contains(u"KOrvanAudioOptionDlg::OnCommand() check box value 262144 out of range")) << log.Dump();
    EXPECT_TRUE(log.Contains(u" KOrvanAudioOptionDlg::OnScrollBarNotify() Kind Not Found!! pSender->GetWindowKind() = "))
        << log.Dump();
    // Had position 3 been applied to the main volume, it would now be 0.6605.
    EXPECT_NEAR(m_pAudio->m_dMainVolume, 1.0, 1e-9);
}

// The SOUND and MUSIC keys switch the sound in the manager; the default
// command targets then show the switches again in the open window.
TEST_F(AudioOptionDlgTest, TheDefaultCommandTargetsShowTheSwitchesAgain) {
    KOrvanAudioOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    m_pAudio->m_bMainSwitch = 0;
    // Writing the manager's field does not tell the window, so the box keeps its old state until
    // the refresh.
    EXPECT_NE(dialog->m_apSwitch[KOrvanAudioOptionDlg::eMain]->GetCheck(), 0);
    EXPECT_TRUE(KInputCommandTargets::Get()->AudioOptionsRefreshUI());
    EXPECT_EQ(dialog->m_apSwitch[KOrvanAudioOptionDlg::eMain]->GetCheck(), 0);
    // Without a sound device the disabled boxes still follow the manager.
    m_pAudio->m_bDeviceReady = 0;
    m_pAudio->m_bMainSwitch = 1;
    EXPECT_TRUE(KInputCommandTargets::Get()->AudioOptionsRefreshUI());
    EXPECT_NE(dialog->m_apSwitch[KOrvanAudioOptionDlg::eMain]->GetCheck(), 0);
    UI().Manager()->DestroyKDialog(dialog);
    // With the window destroyed there is nothing to refresh, which the call reports as false. The
    // dialog pointer must not be used from here on.
    EXPECT_FALSE(KInputCommandTargets::Get()->AudioOptionsRefreshUI());
}

}  // namespace
