#pragma once
// ScriptedWindow: a hidden window of the platform layer for the scripted
// input source (Get() is null when there is no display; the tests skip
// then), with the scripted keys and focus reset and the text input on
// before and after. Pump()
// takes every queued message, as the game's message loop does.
//
//     ScriptedWindow window;
//     Platform::ScriptedInput::Key(window.Get(), 4, true);   // A down
//     window.Pump();                                          // now it counts as held
#include <vector>

#include "PlatformWindow.h"

class ScriptedWindow {
public:
    ScriptedWindow();
    ~ScriptedWindow();
    ScriptedWindow(const ScriptedWindow&) = delete;
    ScriptedWindow& operator=(const ScriptedWindow&) = delete;

    Platform::Window* Get() const { return m_pWindow; }
    // Takes every queued message; returns them in order.
    std::vector<Platform::WindowMessage> Pump();

private:
    Platform::Window* m_pWindow = nullptr;
};
