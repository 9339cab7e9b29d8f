#pragma once
// The test server's shortcut links (main type 51, sub command 0), whole game
// messages (header, then payload): the sixty links it sends after the spawn
// and its answers to the client's add, delete and swap requests. The result
// byte of the answers is settable, so a test can have the server refuse.
#include <array>
#include <cstdint>
#include <vector>

#include "skills/ShortcutMessages.h"

namespace testserver {

class ShortcutWorld {
public:
    explicit ShortcutWorld(uint64_t playerId) : m_qwPlayerID(playerId) {}

    // The result byte of the answers from now on (non-zero: apply).
    void SetResult(uint8_t result) { m_byResult = result; }
    // The server's own copy of the links (slot order).
    std::array<SShortcutData, 60>& Links() { return m_aLinks; }
    const std::array<SShortcutData, 60>& Links() const { return m_aLinks; }

    // 51/0 action 0: all sixty links.
    std::vector<uint8_t> Update() const;
    // The answer to a request message (header and payload, as the client
    // sent it): the request echoed with the result set, applied to the
    // server's copy when the result is non-zero. Empty for anything else (a
    // short request, another message, a slot past the sixty).
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& request);

private:
    uint64_t m_qwPlayerID = 0;
    uint8_t m_byResult = 1;
    std::array<SShortcutData, 60> m_aLinks{};
};

}  // namespace testserver
