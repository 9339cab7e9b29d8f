#include "SessionWorld.h"

#include "WorldMessages.h"
#include "bridge/ConnectionMessages.h"

namespace testserver {

namespace {
// Where the spawn record's game-function flags of group 0 start, and the
// byte and bit of flag 63 (the entering movie was seen).
constexpr size_t kFlagGroup0 = 52;
constexpr size_t kRecordStart = 4 + 8;  // header, id
}  // namespace

uint64_t SessionWorld::LoginCharacterId(const Message& login) {
    if (login.bytes.size() < 4 + 24) return 0;
    CMessageReader reader(login.bytes.data() + 4, login.bytes.size() - 4);
    SDispatchLoginRecord record;
    if (!record.Read(reader)) return 0;
    return uint64_t(uint32_t(record.anValue[2])) | (uint64_t(uint32_t(record.anValue[3])) << 32);
}

std::vector<uint8_t> SessionWorld::SampleSpawn(uint64_t id) {
    SSPAWNLOGINPLAYERINFO record;
    record.dwMapID = 0;
    record.fX = 106.0f;
    record.fY = 106.0f;
    std::vector<uint8_t> message = SpawnLoginPlayer(id, record);
    message[kRecordStart + kFlagGroup0 + 63 / 8] |= uint8_t(1u << (63 % 8));
    return message;
}

Reaction SessionWorld::React(const Message& m, bool handshake) {
    Reaction reaction;
    if (handshake) {
        if (m_options.spawnSample) {
            const uint64_t id = LoginCharacterId(m);
            reaction.replies.push_back(SampleSpawn(id));
            // Its running speed (36/5: 40.0 units a second): the spawn record
            // carries none, and a player without one cannot walk.
            reaction.replies.push_back(UpdateInfo(id, 5, {0, 0, 0, 0, 0x00, 0x00, 0x20, 0x42}));
        }
        return reaction;
    }
    if (m_options.closeMain >= 0 && m.mainType() == m_options.closeMain && m.subCommand() == m_options.closeSub &&
        ++m_nCloseSeen == m_options.closeAfter)
        reaction.close = true;
    return reaction;
}

}  // namespace testserver
