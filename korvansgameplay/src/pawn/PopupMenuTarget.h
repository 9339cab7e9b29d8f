#pragma once
// The target of a player menu as the world knows it: the actor the open
// bridge's registry holds under the target id, or null. A menu opens and
// its entries run from a click, outside any message, so the dispatching
// bridge is not there to ask.
#include <cstdint>

#include "actors/KActor.h"
#include "bridge/GameClientBridge.h"

inline KActor* PopupTargetInWorld(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || id == 0 || !bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor)) return nullptr;
    return actor;
}
