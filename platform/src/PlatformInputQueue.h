#pragma once
// Between the window message queue and the scripted input source (inside
// the platform layer only).
#include "PlatformWindow.h"

namespace Platform {

// Queues a whole message behind the SDL events already queued; it is taken
// through PeekWindowMessage like a translated SDL event. Any thread.
bool QueueScriptedWindowMessage(WindowMessage message);
// Called by the queue, on the main thread, as a scripted message is taken:
// scripted keys and focus take effect here.
void ApplyScriptedWindowMessage(const WindowMessage& message);
// A key press (real or scripted, not a repeat) is kept until the keyboard's
// next read, so that a press and release between two reads is not lost.
void NoteKeyMessage(const WindowMessage& message);
// A destroyed window's scripted focus is forgotten.
void ForgetScriptedWindow(const Window* window);

}  // namespace Platform
