#pragma once
// KOrvanAudioOptionDlg: the audio options (dialog kind 523): four volume
// sliders (main, music, other sounds = 3-D group 1, environment = group 0)
// and their four switches. Moves and switches are heard at once; OK keeps
// them and writes section AUDIOOPTIONSAVE of "../Game/Option.ini"
// (volumes "%1.3f", switches "ON"/"OFF"); Cancel returns to the values kept.
//
// A slider position p of range r is the volume 0.65 + 0.35 p / r, so no
// slider silences a sound: the switches do.
//
// A notice from an unknown sender or slider, or a check-box value of
// 0x40000 or more, is logged and ignored.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Options.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KSlider;

class KOrvanAudioOptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAudioOptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_AudioOptionDlg;
    static constexpr int32_t kChildCount = 20;
    static constexpr const char16_t* kSection = u"AUDIOOPTIONSAVE";
    enum EAudioControl { eMain = 0, eMusic = 1, eOther = 2, eEnvironment = 3, eControlCount = 4 };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnCancel() override;

    void OnDefault();
    // The main slider and the main, other and environment switches from the
    // audio manager (after the sound keys changed them).
    void RefreshUI();
    // 1: keep and save the controls' values; 0: make the kept values current.
    void SaveSetting(int32_t apply);

    static double PositionToVolume(int32_t position, int32_t range);
    static int32_t VolumeToPosition(double volume, int32_t range);
    static bool AudioAvailable();

    KButtonBase* m_pDefaultButton = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KSlider* m_apSlider[eControlCount] = {};   // main, music, other, environment
    KCheckBox* m_apSwitch[eControlCount] = {};  // IDs 0, 1, 2, 3

    // The kept values: main, music, environment, other positions; main,
    // music, other, environment switches.
    int32_t m_nMainPos = 0;
    int32_t m_nMusicPos = 0;
    int32_t m_nEnvironmentPos = 0;
    int32_t m_nOtherPos = 0;
    int32_t m_bMainSwitch = 1;
    int32_t m_bMusicSwitch = 1;
    int32_t m_bOtherSwitch = 1;
    int32_t m_bEnvironmentSwitch = 1;

private:
    void ApplyVolume(int32_t control, int32_t position);
    void ApplySwitch(int32_t control, int32_t on);
    int32_t KeptPosition(int32_t control) const;
    int32_t KeptSwitch(int32_t control) const;
};
