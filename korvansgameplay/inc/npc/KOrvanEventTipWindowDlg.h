#pragma once
// KOrvanEventTipWindowDlg: the event-tip window (dialog kind 0x81F). It
// shows one notice received from the event-tip bar: its subject centred at
// the top, its text laid out by the help-script viewer, and an OK button
// that hides it. Escape does nothing.
//
// The notice belongs to CEventTipManager; ForgetEventTips drops the
// pointer before the manager frees its records.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "base/OrvansDialogKinds_Npc_EventTipWindow.h"

struct SEventTipData;
class KButtonBase;
class KOrvanTextImageViewer;

class KOrvanEventTipWindowDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEventTipWindowDlg)
public:
    static constexpr uint16_t kKind = eDialog_EventTipWindowDlg;
    static constexpr int32_t kTitleCentreX = 252;
    static constexpr int32_t kTitleY = 24;
    static constexpr int32_t kTitleFontSize = 18;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The tip's subject, every frame over the cached picture and under the
    // children: 18-pixel white text centred on x 252, 24 pixels down.
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;

    static KOrvanEventTipWindowDlg* Find();

    void SetEventTipData(const SEventTipData* tip);
    void UpdateEventTipContent();
    void ForgetEventTips() { SetEventTipData(nullptr); }
    // Where the subject starts for a text of this width: 252 less half of
    // it (an arithmetic shift), from the window's left edge.
    static int32_t TitleLeft(int32_t textWidth) { return kTitleCentreX - (textWidth >> 1); }

    KOrvanTextImageViewer* m_pViewer = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    const SEventTipData* m_pEventTip = nullptr;
};
