#pragma once
// The state the dispatcher (GameClientBridge_Routing.cpp) and the handlers'
// registry (GameMessage.cpp) share, defined in GameMessage.cpp. The
// dispatcher reads and sets it directly for every message: the registry's
// functions that answer it (AttachedGeneration, CurrentDispatch,
// EnterDispatch, for everyone else) stay calls in the library's
// position-independent build, and would be three calls a message.
#include <cstdint>

#include "bridge/GameMessage.h"

namespace game_message_dispatch {

// The message whose handler is running, null outside a handler's call.
extern const SGameMessageDispatch* g_pCurrent;
// Counts the changes of the attached handlers, from 1.
extern uint64_t g_uAttachedGeneration;

}  // namespace game_message_dispatch
