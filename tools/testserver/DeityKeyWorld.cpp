#include "DeityKeyWorld.h"

#include <algorithm>

#include "WorldMessages.h"
#include "deity/DNAMessages.h"
#include "world/UpdateInfoMessages.h"

namespace testserver {

namespace {

bool SaysDeity(const Message& m) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    static const uint8_t kWord[] = {'d', 0, 'e', 0, 'i', 0, 't', 0, 'y', 0};
    return std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end();
}

}  // namespace

std::vector<uint8_t> DeityKeyWorld::KeyList(uint64_t mainId) {
    return WorldMessage(32, 4, IdPayload(mainId, {0, 1, 0, 0, kKeyID, kKeyLevel, 0, 0, 0, 0, 0, 0}));
}

std::vector<uint8_t> DeityKeyWorld::SetUp(uint64_t mainId) {
    return WorldMessage(32, 5, IdPayload(mainId, {1, 0, 0, 0, kKeyLevel, 0, kKeyID, 0}));
}

std::vector<uint8_t> DeityKeyWorld::UseResult(uint64_t mainId, uint8_t result) {
    return WorldMessage(32, 6, IdPayload(mainId, {0, 0, 0, 0, 0, 0, 0, 0, 0, result, kKeyID}));
}

bool DeityKeyWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (SaysDeity(m)) {
        replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 6, int16_t(0 | 1 << 8), 0}));
        replies.push_back(KeyList(mainId));
        replies.push_back(SetUp(mainId));
        replies.push_back(RecordMessage(32, 8, SConsciousnessRecord{mainId, kConsciousness, 1}));
        return true;
    }
    if (m.mainType() == 32 && m.subCommand() == 6) {
        replies.push_back(UseResult(mainId, 1));
        return true;
    }
    return false;
}

}  // namespace testserver
