#pragma once
// The entry message (1/5) a client sends the session world once its
// handshake is accepted, with the ids the world tests use: the world then
// spawns the sample player as it does for the played sessions.
#include <cstdint>

#include "TestServer.h"

inline testserver::Message SessionWorldEntryMessage() {
    testserver::Message login;
    login.bytes = {4, 0, 1, 5};
    for (uint32_t word : {0x11u, 0x22u, 0x1234u, 0x1u, 0x44u, 0x55u})
        for (int i = 0; i < 4; ++i) login.bytes.push_back(uint8_t(word >> (8 * i)));
    return login;
}
