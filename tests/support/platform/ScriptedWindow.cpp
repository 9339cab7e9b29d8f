#include "ScriptedWindow.h"

#include "PlatformInput.h"

ScriptedWindow::ScriptedWindow() {
    Platform::WindowDesc desc;
    desc.title = u"Orvans input";
    desc.width = 320;
    desc.height = 200;
    m_pWindow = Platform::Window::Create(desc);
    Platform::ScriptedInput::Reset();
    Pump();
}

ScriptedWindow::~ScriptedWindow() {
    Pump();
    Platform::ScriptedInput::Reset();
    if (m_pWindow) Platform::Window::Destroy(m_pWindow);
}

std::vector<Platform::WindowMessage> ScriptedWindow::Pump() {
    std::vector<Platform::WindowMessage> out;
    Platform::WindowMessage m;
    while (Platform::PeekWindowMessage(&m)) out.push_back(m);
    return out;
}
