/*
 * Builds the monster book's messages for one player and answers the client's page and detail
 * requests through React. Nothing is remembered between calls, so the answers depend only on the
 * request and the player's id.
 */
#include "MonsterBookWorld.h"

#include "WorldMessages.h"

namespace testserver {

std::vector<uint8_t> MonsterBookWorld::Activate(uint64_t mainId, uint8_t opened) {
    return WorldMessage(33, 8, IdPayload(mainId, {opened}));
}

std::vector<uint8_t> MonsterBookWorld::Page(uint64_t mainId, uint8_t zone, uint8_t show,
                                            const std::vector<uint8_t>& bitmap) {
    std::vector<uint8_t> body = {zone, show, 0, 0};
    body.insert(body.end(), bitmap.begin(), bitmap.end());
    return WorldMessage(33, 2, IdPayload(mainId, body));
}

std::vector<uint8_t> MonsterBookWorld::MonsterData(uint64_t mainId, uint8_t zone, uint8_t detail, uint8_t keys) {
    return WorldMessage(33, 4, IdPayload(mainId, {zone, detail, keys}));
}

std::vector<uint8_t> MonsterBookWorld::TitleFunction(uint64_t mainId) {
    // The shift binds before the or, so the value is 0x0105 (261): 5 in the low byte, 1 in the
    // high byte.
    return RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 5, int16_t(5 | 1 << 8), 0});
}

bool MonsterBookWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 33 || m.bytes.size() < 8) return false;
    const uint8_t zone = m.bytes[4];
    if (zone >= 30) return false;
    switch (m.subCommand()) {
    case 1:
        // The title function unlocked first (36/4 type 9, group 5 bit 5),
        // so the book shows its title tab; then monster 0 collected (both
        // bits), monster 1 seen (its low bit).
        replies.push_back(TitleFunction(mainId));
        // 0x07 sets bits 0 and 1 for monster 0 and bit 2 for monster 1. At two bits each, the
        // three bytes cover twelve monsters.
        replies.push_back(Page(mainId, zone, 1, {0x07, 0x00, 0x00}));
        return true;
    case 3:
        // The monster asked for is not read: each one gets the same details.
        replies.push_back(MonsterData(mainId, zone, 1, kMonsterKeys));
        return true;
    default:
        return false;
    }
}

}  // namespace testserver
