#pragma once
// KOrvanTimeBarDlg: the bar of a running cast, launch or gather (dialog
// kind 0x204). BeginBar opens it with a kind, a style and the bar's length
// in seconds; SetPassTime moves it (the states give the time to show: the
// elapsed cast time, the launch time still to run); CloseBar hides it.
//
// Least form: the bar keeps what it was told and shows or hides itself; its
// picture and styles come with the character windows.
#include <cstdint>

#include "base/OrvansDialogKinds_Character.h"
#include "ui/KDialogBase.h"

class KOrvanTimeBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTimeBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TimeBarDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // Shows the bar: kind (0 cast, 1 launch, 2 gather, 3 launch with bar
    // style), style, length in seconds, flag.
    void BeginBar(int32_t kind, int32_t style, float length, int32_t flag);
    void SetPassTime(float seconds) { m_fPassTime = seconds; }
    // Hides the bar (flag: broken off rather than finished).
    void CloseBar(int32_t flag);
    float GetPassTime() const { return m_fPassTime; }
    float GetBarLength() const { return m_fLength; }
    // The dialog 0x204 of the window manager, or null.
    static KOrvanTimeBarDlg* Find();

    int32_t m_nKind = 0;
    int32_t m_nStyle = 0;
    int32_t m_nFlag = 0;
    float m_fLength = 0.0f;
    float m_fPassTime = 0.0f;
    int32_t m_nCloseFlag = -1;  // the flag of the last CloseBar, -1 before any
};
