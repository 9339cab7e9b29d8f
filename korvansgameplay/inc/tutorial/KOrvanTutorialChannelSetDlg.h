#pragma once
// KOrvanTutorialChannelSetDlg: the chat window of the offline tutorial
// (dialog kind 513, the game chat window's). It shows the boards and takes
// typed lines, but a line never reaches a server or a board: a "!" line goes
// to the engine's commands, any other line only counts towards the chat
// manager's flood check and is cleared (or kept after the flood warning).
//
// Fixed for the window's life by InitWindow: no tab can be dragged off, the
// fold, input-focus and system-channel buttons are disabled, the input line
// never takes the key focus by itself, and the system channel's tab and
// board (the fifth) stay hidden. Commands of the children are dropped (no
// links, no tab menus); a press only reaches the children (the window is not
// raised and its height does not change). The tutorial's presentation is
// drawn over the window.
//
// Main thread only.
#include <cstdint>

#include "chat/KOrvanChannelSetDlg.h"

class KOrvanTutorialChannelSetDlg : public KOrvanChannelSetDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialChannelSetDlg)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    // Enter (code 1) in the input line: the trimmed copy decides; the
    // edit's own text is never trimmed. Empty: the line gives up the key
    // focus and keeps its text. "!" and taken by the engine: cleared. Any
    // other line: the flood check; refused, the line gives up the focus and
    // keeps its text, else it is cleared and keeps the focus.
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
};
