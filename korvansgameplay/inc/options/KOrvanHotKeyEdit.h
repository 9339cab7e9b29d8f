#pragma once
// KOrvanHotKeyEdit: a key field of the hot-key options window
// (KOrvanHotKeyOptionDlg, dialog kind 526): one line showing a command's
// key text ("CTRL+F1"). A click asks the window to wait for a new key and
// the field shows the prompt (string 16221) in yellow until the window has
// the key. It does no text editing of its own.
//
// The horizontal alignment is the edit's m_eAlign (0 left + 5 px, 1 right
// - 5 px, 2 centred); the layout reader refuses other values, and one set
// from code is logged at the next drawing and taken as left.
//
// Main thread only.
#include <cstdint>

#include "ui/KEdit.h"

class KOrvanHotKeyEdit : public KEdit {
    DECLARE_KRUNTIME_CLASS(KOrvanHotKeyEdit)
public:
    static constexpr uint32_t kPromptText = 16221;
    static constexpr int32_t kFontSize = 14;
    static constexpr int32_t kMargin = 5;
    static constexpr int32_t kTextTop = 4;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Used and nothing else: no focus, no cursor.
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    // In the hot-key options window, when it waits for no key: the window
    // waits for this field's command. 1 always.
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;

    // The x offset of a text of that width by the alignment.
    int32_t TextOffset(int32_t textWidth) const;

    uint16_t m_wCommandID = 0;
    int32_t m_bWaiting = 0;
};
