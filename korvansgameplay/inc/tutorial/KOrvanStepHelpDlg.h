#pragma once
// KOrvanStepHelpDlg: the instruction window of the tutorial lessons (dialog
// kind 0x901).
//
// A lesson sets one sub-step's text (SetHelpText) and shows the window. The
// window takes the height the whole text needs (lines x 20 + 140) and, for
// a text of more than 90 characters, a quarter more than its layout width;
// then it reveals the text character by character over about a second
// (TickWindow, fading in; a long frame shows every character its time
// covers), holds it for 0.04 s per character and ends with
// the OK button shown. Any input flag but the left mouse button (Shift,
// Ctrl, Alt, the right or middle button) shows the whole text at once.
//
// The OK button, Enter and the keypad's Enter (OnOK) advance the lesson to
// its next sub-step; Escape (OnCancel) hides the window and asks whether to
// leave the lesson (string 17606): Yes goes back to the lesson selection,
// No shows the window again. An empty text reveals nothing: the editor
// stays empty and no timer runs.
//
// Children by position: 0 a corner picture (kept 26 pixels in from the
// right edge), 1 the text editor (font and row height 20), 2 the OK button.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Tutorial.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KRichEditorBase;

class KOrvanStepHelpDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStepHelpDlg)
public:
    static constexpr uint16_t kKind = eDialog_StepHelpDlg;
    static constexpr int32_t kWideAbove = 90;  // characters
    static constexpr int32_t kRowHeight = 20;
    static constexpr int32_t kFontSize = 20;
    static constexpr int32_t kHeightMargin = 140;
    static constexpr float kHoldPerCharacter = 0.04f;
    static constexpr uint16_t kLeaveLessonCommand = 6;
    static constexpr uint32_t kLeaveLessonText = 17606;
    // DirectInput codes of the keys the window answers.
    static constexpr uint8_t kKeyEscape = 1;
    static constexpr uint8_t kKeyEnter = 28;
    static constexpr uint8_t kKeyPadEnter = 156;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnCancel() override;

    static KOrvanStepHelpDlg* Find();

    void SetHelpText(const KBasicString& text);
    void UpdateDialogWidth(int32_t wide);
    void UpdateDialogSize();
    void SetButtonEnable(int32_t on);
    // The reveal's state: the text still to show, the characters shown, the
    // time to the next character (or the hold time left).
    const KBasicString& PendingText() const { return m_strPending; }
    uint32_t ShownCount() const { return m_dwShown; }
    float CharTimer() const { return m_fCharTimer; }
    int32_t BaseWidth() const { return m_nBaseWidth; }

    KWindowBase* m_pCorner = nullptr;
    KRichEditorBase* m_pEditor = nullptr;
    KButtonBase* m_pOKBtn = nullptr;

private:
    // Shows the first n characters of the pending text.
    void ShowFirst(uint32_t n);
    void ShowWhole(const KColor& colour);
    void SetEditorAlpha(uint8_t alpha);
    void EndStep();
    // Drops the cached picture when the window's size changed.
    void DropCachedPicture();

    KBasicString m_strPending;
    uint32_t m_dwShown = 0;
    float m_fCharTimer = 0.0f;
    int32_t m_nBaseWidth = 0;
};
