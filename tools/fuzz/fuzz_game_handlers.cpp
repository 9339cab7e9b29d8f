// The bridge's handlers of world objects, actors, items, trade, missions,
// DNA, deity keys, the monster book, mob control, PvP, guides, system and
// game-master messages take any payload: each answers with a result, never
// reads past what it was given and never ends the program.
//
// Input: one byte choosing the main type (modulo the list below), one sub
// command byte, one byte whose low two bits name the payload's object (1
// the main player, 2 another player, 3 an NPC; 0 leaves the id as it is),
// then the payload.
#include <cstdint>
#include <vector>

#include "bridge/GameClientBridge.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"

namespace {

constexpr uint8_t kMainTypes[] = {3,  7,  8,  9,  31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48,
                                  49, 50, 51, 52, 53, 54, 55, 56, 59, 60, 61, 63, 65, 68, 70, 73, 74, 75, 81, 93};

class NullSender : public IGameMessageSender {
public:
    bool IsOpen() const override { return true; }
    int Put(const uint8_t*, int32_t) override { return 0; }
    void Flush() override {}
};

// A player pawn outside the object system that counts as live.
class FuzzPlayer : public KPlayerBase {
public:
    explicit FuzzPlayer(bool main) {
        m_bDestroyed = 0;
        m_bMainPlayer = main ? 1 : 0;
    }
};

// An NPC pawn outside the object system that counts as live.
class FuzzNPC : public KNPCBase {
public:
    FuzzNPC() { m_bDestroyed = 0; }
};

struct SHandlerWorld {
    SHandlerWorld() {
        bridge.Open();
        bridge.SetSender(&sender);
        KPlayerBase::s_pMainPlayer = &main;
        bridge.BindKActor(1, 0, &main);
        bridge.BindKActor(2, 0, &other);
        bridge.BindKActor(3, 0, &npc);
    }
    NullSender sender;
    GameClientBridge bridge;
    FuzzPlayer main{true};
    FuzzPlayer other{false};
    FuzzNPC npc;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static SHandlerWorld* world = new SHandlerWorld();
    const uint8_t mainType = kMainTypes[data[0] % sizeof(kMainTypes)];
    const uint8_t sub = data[1];
    std::vector<uint8_t> payload(data + 3, data + size);
    if ((data[2] & 3) && payload.size() >= 8) {
        payload[0] = uint8_t(data[2] & 3);
        for (int i = 1; i < 8; ++i) payload[size_t(i)] = 0;
    }
    CMessageReader reader(payload.data(), payload.size());
    world->bridge.DispatchMessage(mainType, sub, reader);
    return 0;
}
