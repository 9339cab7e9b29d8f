#pragma once
// KOrvanChannelEdit: the edit of the chat window's input bar (layout class
// "KOrvanChannelEdit"), a game edit that handles typed characters itself
// (input types 0 any, 1 digits, 2 ASCII letters and digits), passes Enter
// and Delete to the chat window, and turns text input (the input method)
// off when the line loses the focus or Escape is pressed and on again when
// it gets the focus back, so the game's letter keys work outside the line.
//
// KOrvanBattleGroundEdit: a plain toolkit edit whose Backspace keeps the
// backslash-code guard (layout class "KOrvanBattleGroundEdit").
//
// An input type outside 0..2 in a layout is logged and 0 is used.
//
// Main thread only.
#include <cstdint>

#include "chat/KOrvanEdit.h"

class KOrvanChannelEdit : public KOrvanEdit {
    DECLARE_KRUNTIME_CLASS(KOrvanChannelEdit)
public:
    void class_PropertiesSetup() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnChar(const char16_t* text) override;
    int OnKey(uint8_t key) override;
    void OnObtainFocus() override;
    void OnLoseFocus() override;
    void OnEsc() override;
    int XMLSetProperties(TiXmlElement* element) override;

    // Set while this edit turned text input off.
    int32_t m_bTurnedIMEOff = 0;

private:
    void TurnIMEOffIfOn();
};

class KOrvanBattleGroundEdit : public KEdit {
    DECLARE_KRUNTIME_CLASS(KOrvanBattleGroundEdit)
public:
    void class_PropertiesSetup() override;
    int OnBackspace() override;
};
