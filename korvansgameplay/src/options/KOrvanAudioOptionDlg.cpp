/*
 * Runs the sound option window: a slider and a check box each for main, music, other and
 * environment sound. A change goes to the audio manager at once, so the player hears it before
 * deciding. The kept members hold the values from InitWindow or the last OK; OK overwrites them
 * and writes the option file, Cancel puts them back into the controls and the audio manager. One
 * control number indexes the tables, the control arrays and the kept values, so their order must
 * agree.
 */
#include "options/KOrvanAudioOptionDlg.h"

#include <cmath>

#include "audio/KAudioManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KOptionConfig.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSlider.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAudioOptionDlg, KDialogBase, 0)

void KOrvanAudioOptionDlg::class_PropertiesSetup() {}

namespace {
// Child positions in the dialog's layout; the first slider is child 5 and its check box child 7.
// Reordering the layout's children means changing these tables too.
constexpr int32_t kAudioSliderPosition[4] = {5, 9, 13, 17};
constexpr int32_t kAudioSwitchPosition[4] = {7, 11, 15, 19};
constexpr const char16_t* kAudioVolumeKey[4] = {u"MAINVOLUME", u"MUSICVOLUME", u"OTHERSOUNDVOLUME",
                                                u"ENVIRONMENTSOUNDVOLUME"};
constexpr const char16_t* kAudioSwitchKey[4] = {u"MAINSWITCH", u"MUSICSWITCH", u"OTHERSOUNDSWITCH",
                                                u"ENVIRONMENTSOUNDSWITCH"};
// Slider positions, not volumes: on a range of 100, position 50 is volume 0.825 and 40 is 0.79.
constexpr int32_t kAudioDefaultPosition[4] = {50, 40, 50, 40};

// Null comes back for an index past the end, an empty slot or a child of another class; the
// IsKindOf test is what makes the static_cast valid.
template <class T>
T* AudioChild(KWindowBase* parent, int32_t index, KRuntimeClass* kind) {
    if (index >= parent->m_vecChild.Count()) return nullptr;
    KWindowBase* child = parent->m_vecChild[index];
    return child && child->IsKindOf(kind) ? static_cast<T*>(child) : nullptr;
}
}  // namespace

bool KOrvanAudioOptionDlg::AudioAvailable() {
    K_GUARD_BEGIN
    return KAudioManager::Exists() && KAudioManager::Instance()->m_bDeviceReady != 0;
    K_GUARD_END(u"KOrvanAudioOptionDlg::AudioAvailable")
}

// Spreads positions 0 to range over volumes 0.65 to 1.0, so the lowest position is not silence;
// that is left to the switches. A range of 0 gives 0.65 instead of a division by zero.
double KOrvanAudioOptionDlg::PositionToVolume(int32_t position, int32_t range) {
    K_GUARD_BEGIN
    return range > 0 ? 0.65 + 0.35 * double(position) / double(range) : 0.65;
    K_GUARD_END(u"KOrvanAudioOptionDlg::PositionToVolume")
}

// The inverse of PositionToVolume, with the fraction dropped: on a range of 100, volume 0.9 gives
// 71.4 and so 71, and 0.5 gives -42.
int32_t KOrvanAudioOptionDlg::VolumeToPosition(double volume, int32_t range) {
    K_GUARD_BEGIN
    return int32_t((volume - 0.65) / 0.35 * double(range));  // below 0.65: negative, the slider clamps it
    K_GUARD_END(u"KOrvanAudioOptionDlg::VolumeToPosition")
}

// The control number indexes a four-element array unchecked, so callers must pass 0 to 3.
int32_t KOrvanAudioOptionDlg::KeptPosition(int32_t control) const {
    K_GUARD_BEGIN
    const int32_t kept[4] = {m_nMainPos, m_nMusicPos, m_nOtherPos, m_nEnvironmentPos};
    return kept[control];
    K_GUARD_END(u"KOrvanAudioOptionDlg::KeptPosition")
}

int32_t KOrvanAudioOptionDlg::KeptSwitch(int32_t control) const {
    K_GUARD_BEGIN
    const int32_t kept[4] = {m_bMainSwitch, m_bMusicSwitch, m_bOtherSwitch, m_bEnvironmentSwitch};
    return kept[control];
    K_GUARD_END(u"KOrvanAudioOptionDlg::KeptSwitch")
}

// A layout child that is missing leaves its pointer null and the window goes on without it, which
// is why the other methods test each control before use.
void KOrvanAudioOptionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pDefaultButton = AudioChild<KButtonBase>(this, 1, KRUNTIME_CLASS(KButtonBase));
    m_pOKButton = AudioChild<KButtonBase>(this, 2, KRUNTIME_CLASS(KButtonBase));
    m_pCancelButton = AudioChild<KButtonBase>(this, 3, KRUNTIME_CLASS(KButtonBase));
    for (int32_t i = 0; i < eControlCount; ++i) {
        m_apSlider[i] = AudioChild<KSlider>(this, kAudioSliderPosition[i], KRUNTIME_CLASS(KSlider));
        m_apSwitch[i] = AudioChild<KCheckBox>(this, kAudioSwitchPosition[i], KRUNTIME_CLASS(KCheckBox));
        if (!m_apSlider[i] || !m_apSwitch[i])
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KOrvanAudioOptionDlg::InitWindow() layout child %d or %d missing or of "
                                                u"another class\n",
                                                kAudioSliderPosition[i], kAudioSwitchPosition[i]);
    }
    // The handler captures this, so the button must not call it after the dialog is gone.
    if (m_pDefaultButton)
        m_pDefaultButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDefault(); };
    // Without a ready device the controls are only greyed out and the kept values are not filled;
    // SaveSetting makes the same test before it uses them.
    if (!AudioAvailable()) {
        for (int32_t i = 0; i < eControlCount; ++i) {
            if (m_apSlider[i]) m_apSlider[i]->SetEnable(0);
            if (m_apSwitch[i]) m_apSwitch[i]->SetEnable(0);
        }
        return;
    }
    KAudioManager* audio = KAudioManager::Instance();
    // A range of 100 stands in for a missing slider, so the kept position can still be worked out.
    auto range = [this](int32_t control) { return m_apSlider[control] ? m_apSlider[control]->m_nRange : 100; };
    m_nMainPos = VolumeToPosition(audio->m_dMainVolume, range(eMain));
    m_nMusicPos = VolumeToPosition(audio->m_dMusicVolume, range(eMusic));
    // The audio manager numbers its sound groups differently from the controls: group 1 is other
    // sound, group 0 environment sound.
    m_nOtherPos = VolumeToPosition(audio->Get3DSoundVolume(1), range(eOther));
    m_nEnvironmentPos = VolumeToPosition(audio->Get3DSoundVolume(0), range(eEnvironment));
    m_bMainSwitch = audio->m_bMainSwitch;
    m_bMusicSwitch = audio->m_bMusicSwitch;
    m_bOtherSwitch = audio->m_abSoundSwitch[1];
    m_bEnvironmentSwitch = audio->m_abSoundSwitch[0];
    // The kept values are all taken before a control moves, because moving a slider sets a volume
    // in the audio manager.
    for (int32_t i = 0; i < eControlCount; ++i) {
        if (m_apSlider[i]) m_apSlider[i]->SetPosition(KeptPosition(i));  // each applies its volume
        if (m_apSwitch[i]) m_apSwitch[i]->SetCheck(KeptSwitch(i));
    }
    K_GUARD_END(u"KOrvanAudioOptionDlg::InitWindow")
}

// Changes the audio manager only, not the kept position, so Cancel can still go back. The slider
// is needed for its range, so without one nothing is applied.
void KOrvanAudioOptionDlg::ApplyVolume(int32_t control, int32_t position) {
    K_GUARD_BEGIN
    if (!AudioAvailable() || !m_apSlider[control]) return;
    KAudioManager* audio = KAudioManager::Instance();
    const double volume = PositionToVolume(position, m_apSlider[control]->m_nRange);
    switch (control) {
    case eMain: audio->SetMainVolume(volume); break;
    case eMusic: audio->SetMusicVolume(volume, 1); break;
    case eOther: audio->Set3DSoundVolume(1, volume, 1); break;
    case eEnvironment: audio->Set3DSoundVolume(0, volume, 1); break;
    default: break;
    }
    K_GUARD_END(u"KOrvanAudioOptionDlg::ApplyVolume")
}

// Works without the check box itself, since the state comes in as an argument.
void KOrvanAudioOptionDlg::ApplySwitch(int32_t control, int32_t on) {
    K_GUARD_BEGIN
    if (!AudioAvailable()) return;
    KAudioManager* audio = KAudioManager::Instance();
    switch (control) {
    case eMain: audio->SetMainSwitch(on); break;
    case eMusic: audio->SetMusicSwitch(on, 1); break;
    case eOther: audio->SetSoundSwitch(1, on, 1); break;
    case eEnvironment: audio->SetSoundSwitch(0, on, 1); break;
    default: break;
    }
    K_GUARD_END(u"KOrvanAudioOptionDlg::ApplySwitch")
}

// The sender is matched by pointer to find its control number. A null sender is logged as kind -1.
void KOrvanAudioOptionDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (!sender || sender->GetWindowKind() != eWindowKind_Slider) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kLogCategory, u" KOrvanAudioOptionDlg::OnScrollBarNotify() Kind Not Found!! pSender->GetWindowKind() = %d\n",
            sender ? sender->GetWindowKind() : -1);
        return;
    }
    for (int32_t i = 0; i < eControlCount; ++i)
        if (sender == m_apSlider[i]) {
            ApplyVolume(i, position);
            return;
        }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"KOrvanAudioOptionDlg::OnScrollBarNotify() Slider Not Found!! pSender = %x\n",
                                        uint32_t(reinterpret_cast<uintptr_t>(sender)));
    K_GUARD_END(u"KOrvanAudioOptionDlg::OnScrollBarNotify")
}

// Command 7 packs a check box change into param: the control number above bit 15, the state in the
// low 16 bits. 0x20001 turns control 2 on, 0x20000 turns it off. Other commands go to the base.
int KOrvanAudioOptionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != 7) return KDialogBase::OnCommand(command, param);
    // 0x40000 is 4 << 16, so this bound admits control numbers 0 to 3 only.
    if (param < 0 || param >= 0x40000) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanAudioOptionDlg::OnCommand() check box value %d out of range\n",
                                            int32_t(param));
        return 0;
    }
    ApplySwitch(int32_t(param >> 16), (param & 0xFFFF) != 0 ? 1 : 0);
    return 1;
    K_GUARD_END(u"KOrvanAudioOptionDlg::OnCommand")
}

// Moves the controls but leaves the kept values and the option file alone, so Cancel still undoes
// it and OK is needed to store it.
void KOrvanAudioOptionDlg::OnDefault() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < eControlCount; ++i) {
        if (m_apSwitch[i]) m_apSwitch[i]->SetCheck(1);
        if (m_apSlider[i]) m_apSlider[i]->SetPosition(kAudioDefaultPosition[i]);
    }
    K_GUARD_END(u"KOrvanAudioOptionDlg::OnDefault")
}

// The kept values are not touched, so a later Cancel returns to those of InitWindow or the last
// OK, not to what is shown here.
void KOrvanAudioOptionDlg::RefreshUI() {
    K_GUARD_BEGIN
    // Also without a sound device: the disabled controls still show what the
    // audio manager holds.
    if (!KAudioManager::Exists()) return;
    KAudioManager* audio = KAudioManager::Instance();
    if (m_apSlider[eMain]) m_apSlider[eMain]->SetPosition(VolumeToPosition(audio->m_dMainVolume, m_apSlider[eMain]->m_nRange));
    if (m_apSwitch[eMain]) m_apSwitch[eMain]->SetCheck(audio->m_bMainSwitch);
    if (m_apSwitch[eOther]) m_apSwitch[eOther]->SetCheck(audio->m_abSoundSwitch[1]);
    if (m_apSwitch[eEnvironment]) m_apSwitch[eEnvironment]->SetCheck(audio->m_abSoundSwitch[0]);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAudioOptionDlg::RefreshUI")
}

// Non-zero apply takes the controls' values over and stores them; zero restores the kept ones.
void KOrvanAudioOptionDlg::SaveSetting(int32_t apply) {
    K_GUARD_BEGIN
    if (!AudioAvailable()) return;
    if (apply) {
        // Pointers to the members, so that the loops below update the kept values themselves.
        int32_t* kept[4] = {&m_nMainPos, &m_nMusicPos, &m_nOtherPos, &m_nEnvironmentPos};
        int32_t* switches[4] = {&m_bMainSwitch, &m_bMusicSwitch, &m_bOtherSwitch, &m_bEnvironmentSwitch};
        KOptionConfig* options = KOptionConfig::Instance();
        for (int32_t i = 0; i < eControlCount; ++i) {
            // A missing slider leaves both its kept position and its stored volume as they were.
            if (!m_apSlider[i]) continue;
            *kept[i] = m_apSlider[i]->GetValue();
            ApplyVolume(i, *kept[i]);
            KBasicString value;
            // The volume is stored, not the position: 50 of 100 is written as "0.825", so the
            // stored value does not depend on the slider's range.
            value.sprintf(u"%1.3f", PositionToVolume(*kept[i], m_apSlider[i]->m_nRange));
            options->SetVarValue(KBasicString(kSection), KBasicString(kAudioVolumeKey[i]), value);
        }
        for (int32_t i = 0; i < eControlCount; ++i) {
            if (!m_apSwitch[i]) continue;
            *switches[i] = m_apSwitch[i]->GetCheck() ? 1 : 0;
            ApplySwitch(i, *switches[i]);
        }
        // Each switch key is written, even for a missing check box, which then stores its kept
        // value.
        for (int32_t i = 0; i < eControlCount; ++i)
            options->SetVarValue(KBasicString(kSection), KBasicString(kAudioSwitchKey[i]),
                                 KBasicString(*switches[i] ? u"ON" : u"OFF"));
        // Saved once, after the volumes and switches are all set.
        options->SaveOptionFile();
        return;
    }
    for (int32_t i = 0; i < eControlCount; ++i)
        if (m_apSlider[i]) m_apSlider[i]->SetPosition(KeptPosition(i));
    // Applied directly as well, so the restored sound does not hang on the sliders' notifications.
    for (int32_t i = 0; i < eControlCount; ++i) ApplyVolume(i, KeptPosition(i));
    for (int32_t i = 0; i < eControlCount; ++i)
        if (m_apSwitch[i]) m_apSwitch[i]->SetCheck(KeptSwitch(i));
    // This also restores a switch whose check box is missing.
    for (int32_t i = 0; i < eControlCount; ++i) ApplySwitch(i, KeptSwitch(i));
    K_GUARD_END(u"KOrvanAudioOptionDlg::SaveSetting")
}

// The window is hidden first, and SaveSetting then reads the controls, so hiding must leave the
// dialog and its children alive.
void KOrvanAudioOptionDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    SaveSetting(1);
    K_GUARD_END(u"KOrvanAudioOptionDlg::OnOK")
}

// Same order as OnOK, but the kept values go back and the option file is not written.
void KOrvanAudioOptionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCancelButton) m_pCancelButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    SaveSetting(0);
    K_GUARD_END(u"KOrvanAudioOptionDlg::OnCancel")
}

// The sound plays on showing only, after the base has handled the change; the base's result is
// passed on.
int KOrvanAudioOptionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanAudioOptionDlg::OnShowWindow")
}

void KOrvanAudioOptionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);  // the dialog cache: back picture, children, texts
    K_GUARD_END(u"KOrvanAudioOptionDlg::RenderWindow")
}
