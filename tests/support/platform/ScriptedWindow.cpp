#include "ScriptedWindow.h"

#include "PlatformInput.h"

ScriptedWindow::ScriptedWindow() {
    Platform::WindowDesc desc;
    desc.title = u"Orvans input";
    desc.width = 320;
    desc.height = 200;
    m_pWindow = Platform::Window::Create(desc);
    Platform::ScriptedInput::Reset();
    // Typed text comes only while text input is on: on, as SDL starts the
    // video, whatever a test before turned off.
    if (m_pWindow) Platform::StartTextInput();
    Pump();
}

ScriptedWindow::~ScriptedWindow() {
    Pump();
    Platform::ScriptedInput::Reset();
    if (m_pWindow) {
        Platform::StartTextInput();
        Platform::Window::Destroy(m_pWindow);
    }
}

std::vector<Platform::WindowMessage> ScriptedWindow::Pump() {
    std::vector<Platform::WindowMessage> out;
    Platform::WindowMessage m;
    while (Platform::PeekWindowMessage(&m)) out.push_back(m);
    return out;
}
