#pragma once
// KOrvanCenterInfoDlg: the texts in the middle of the screen (dialog kind
// 0x801). ShowCenterInfo shows a passing text of a centre-message type;
// ShowCenterKeepInfo a text that stays until it is replaced.
//
// So far each text is its static text (0 the passing one, 1 the kept one),
// shown as given; the fading and the types' styles come with the chat
// subsystem.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Chat_CenterInfo.h"
#include "ui/KDialogBase.h"

class KOrvanCenterInfoDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCenterInfoDlg)
public:
    static constexpr uint16_t kKind = eDialog_CenterInfoDlg;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The lines lie over the screen's middle band, over windows and the
    // map: the mouse reaches whatever is under them (a click on a window
    // below, or on the ground, is not lost on the lines).
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void ShowCenterInfo(const KBasicString& text, uint8_t centerType);
    void ShowCenterKeepInfo(const KBasicString& text);
    // A passing text in a colour word (0x00BBGGRR); the colour is kept for
    // the text's drawing.
    void ShowColorCenterInfo(const KBasicString& text, int32_t color) {
        ShowCenterInfo(text, 0);
        m_nCenterColor = color;
    }
    int32_t m_nCenterColor = -1;
    // An event tip's subject, shown as a passing text (its own style comes
    // with the chat subsystem).
    void ShowEventTip(const KBasicString& subject) { ShowCenterInfo(subject, 0); }

    const KBasicString& CenterText() { return GetStaticText(0); }
    const KBasicString& KeepText() { return GetStaticText(1); }
    uint8_t m_byCenterType = 0;
};
