/*
 * Answers the client's deity key and DNA board messages, and plays a key smith and the key essence
 * he works with. React handles the say lines "keyring" and "deity", the set-up, use and orb moves,
 * and hands the key functions to ReactKeyFunction. ReactKeySmith and ReactKeyEssence are entry
 * points of their own that both listen for "keysmith". Key levels are not stored: answers are made
 * from constants and the request, and the set-up key is the only thing remembered in this code,
 * while the caller holds the smith's presence and the items.
 */
#include "DeityKeyWorld.h"

#include <algorithm>

#include "ItemWorld.h"
#include "MissionWorld.h"
#include "ProgressWorld.h"
#include "ShopWorld.h"
#include "WorldMessages.h"
#include "deity/DNAMessages.h"
#include "world/UpdateInfoMessages.h"

namespace testserver {

namespace {

// The zero after each letter makes the word UTF-16 little-endian, as it stands in a chat message,
// so it is found without knowing where the text starts.
bool SaysDeity(const Message& m) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    static const uint8_t kWord[] = {'d', 0, 'e', 0, 'i', 0, 't', 0, 'y', 0};
    return std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end();
}

bool SaysKeyring(const Message& m) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    static const uint8_t kWord[] = {'k', 0, 'e', 0, 'y', 0, 'r', 0, 'i', 0, 'n', 0, 'g', 0};
    return std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end();
}

// The set-up key the world last answered (the deity say line sets key 1).
uint8_t g_byWorldSetupKey = DeityKeyWorld::kKeyID;

}  // namespace

// Each key takes eight bytes: id, level, the key it is composed into, state, and a 32-bit value
// with its low byte first. The count in the second byte comes from the table itself.
std::vector<uint8_t> DeityKeyWorld::FullKeyList(uint64_t mainId) {
    std::vector<uint8_t> payload = {0, uint8_t(std::size(kFullKeys)), 0, 0};
    for (const SFullKey& k : kFullKeys) {
        payload.insert(payload.end(), {k.byKeyID, k.byKeyLev, k.byComposeTo, k.byState});
        for (int shift = 0; shift < 32; shift += 8) payload.push_back(uint8_t(k.dwValue >> shift));
    }
    return WorldMessage(32, 4, IdPayload(mainId, payload));
}

// Finds the key's level in the table and counts the keys composed into it. An unknown key gets
// level 0. Key 0 is kept out of the count, since otherwise every key with byComposeTo 0 would be
// counted as part of it.
std::vector<uint8_t> DeityKeyWorld::SetUpAnswer(const Message& m, uint64_t mainId, uint8_t previous) {
    const uint8_t key = m.bytes.size() > 4 ? m.bytes[4] : 0;
    uint8_t level = 0, composed = 0;
    for (const SFullKey& k : kFullKeys) {
        if (k.byKeyID == key) level = k.byKeyLev;
        if (key != 0 && k.byComposeTo == key) ++composed;
    }
    return WorldMessage(32, 5, IdPayload(mainId, {1, previous, 0, 0, level, composed, key, 0}));
}

// The same layout as FullKeyList with a single key, whose last six bytes are zero.
std::vector<uint8_t> DeityKeyWorld::KeyList(uint64_t mainId) {
    return WorldMessage(32, 4, IdPayload(mainId, {0, 1, 0, 0, kKeyID, kKeyLevel, 0, 0, 0, 0, 0, 0}));
}

std::vector<uint8_t> DeityKeyWorld::SetUp(uint64_t mainId) {
    return WorldMessage(32, 5, IdPayload(mainId, {1, 0, 0, 0, kKeyLevel, 0, kKeyID, 0}));
}

// The result stands at offset 9 after the id and the key at 10, as in KeyResult. The key is kKeyID
// whatever the request named.
std::vector<uint8_t> DeityKeyWorld::UseResult(uint64_t mainId, uint8_t result) {
    return WorldMessage(32, 6, IdPayload(mainId, {0, 0, 0, 0, 0, 0, 0, 0, 0, result, kKeyID}));
}

std::vector<uint8_t> DeityKeyWorld::Board(uint64_t mainId) {
    SDNAOrbsRecord board{mainId, {}};
    std::copy(std::begin(kOrbs), std::end(kOrbs), board.abyDNA);
    return RecordMessage(31, 3, board);
}

// Echoes the orb pairs of the request and tells how many steps are left.
std::vector<uint8_t> DeityKeyWorld::MoveAnswer(const Message& m, uint64_t mainId) {
    // 31/12 from byte 4: steps used, the pair count, two bytes, the pairs.
    const std::vector<uint8_t>& b = m.bytes;
    const uint8_t used = b.size() > 4 ? b[4] : 0;
    uint8_t pairs = b.size() > 5 ? b[5] : 0;
    const size_t room = b.size() > 8 ? (b.size() - 8) / 2 : 0;
    // The claimed count is cut to the pairs that arrived: a message of 14 bytes has room for (14 -
    // 8) / 2 = 3, so a claim of 5 becomes 3.
    if (pairs > room) pairs = uint8_t(room);
    // Using more steps than kSteps gives 0 left; the bare subtraction would wrap round in a byte.
    std::vector<uint8_t> payload = {uint8_t(used <= kSteps ? kSteps - used : 0), pairs, 0, 0};
    payload.insert(payload.end(), b.begin() + 8, b.begin() + 8 + 2 * std::ptrdiff_t(pairs));
    return WorldMessage(31, 13, IdPayload(mainId, payload));
}

std::vector<uint8_t> DeityKeyWorld::KeyResult(uint8_t sub, uint64_t mainId, uint8_t result, uint8_t keyId) {
    return WorldMessage(32, sub, IdPayload(mainId, {0, 0, 0, 0, 0, 0, 0, 0, 0, result, keyId}));
}

// A key list of one entry, with 2 in the third byte where the full lists have 0.
std::vector<uint8_t> DeityKeyWorld::KeyUpdate(uint64_t mainId, uint8_t keyId, uint8_t level, uint8_t into,
                                              uint8_t state) {
    return WorldMessage(32, 4, IdPayload(mainId, {0, 1, 2, 0, keyId, level, into, state, 0, 0, 0, 0}));
}

// Takes sub-codes 1, 2, 3 and 7 and leaves 5 and 6 to React. Every request long enough succeeds,
// with the changed key sent ahead of the result; a shorter one gets result 0 for key 0.
bool DeityKeyWorld::ReactKeyFunction(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 32) return false;
    const uint8_t sub = m.subCommand();
    if (sub != 1 && sub != 2 && sub != 3 && sub != 7) return false;
    const std::vector<uint8_t>& b = m.bytes;
    // Sub-code 1 also carries a four-byte item id from byte 8, hence 12 bytes; the others end
    // within the first 8.
    const size_t need = sub == 1 ? 12 : 8;
    if (b.size() < need) {
        replies.push_back(KeyResult(sub, mainId, 0, 0));
        return true;
    }
    // Ids from 32 up are function keys. The level depends on the id alone, so raising the same key
    // twice answers the same level both times.
    auto level = [](uint8_t id) { return id >= 32 ? kFunctionKeyLevel : kKeyLevel; };
    switch (sub) {
    case 1:  // the key in byte 4, the item from byte 8
        replies.push_back(KeyUpdate(mainId, b[4], uint8_t(level(b[4]) + 1), 0, 0));
        replies.push_back(KeyResult(1, mainId, 1, b[4]));
        break;
    case 2:  // the element key in byte 6, the function key in byte 7
        // The function key is the one updated, with the element key as what it is composed into;
        // sub-code 3 sends 0 there to part them.
        replies.push_back(KeyUpdate(mainId, b[7], kFunctionKeyLevel, b[6], 0));
        replies.push_back(KeyResult(2, mainId, 1, b[7]));
        break;
    case 3:  // the element key in byte 4, the function key in byte 5
        replies.push_back(KeyUpdate(mainId, b[5], kFunctionKeyLevel, 0, 0));
        replies.push_back(KeyResult(3, mainId, 1, b[5]));
        break;
    default:  // 7: the key in byte 4
        replies.push_back(KeyUpdate(mainId, b[4], level(b[4]), 0, 0));
        replies.push_back(KeyResult(7, mainId, 1, b[4]));
        break;
    }
    return true;
}

// True means the message was answered here and false leaves it to others. "keyring" is tested
// before "deity", so a line with both brings only the key list.
bool DeityKeyWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (SaysKeyring(m)) {
        replies.push_back(FullKeyList(mainId));
        return true;
    }
    if (m.mainType() == 32 && m.subCommand() == 5) {
        // The answer names the previous key, so it must be built before the new one is stored.
        // After "deity", a request for key 2 reports kKeyID as previous, and the request after
        // that reports 2.
        replies.push_back(SetUpAnswer(m, mainId, g_byWorldSetupKey));
        g_byWorldSetupKey = m.bytes.size() > 4 ? m.bytes[4] : 0;
        replies.push_back(FullKeyList(mainId));
        return true;
    }
    if (ReactKeyFunction(m, mainId, replies)) return true;
    if (SaysDeity(m)) {
        // Brings the remembered key in line with the SetUp answer sent below, or the next set-up
        // would report an older key as previous.
        g_byWorldSetupKey = kKeyID;
        // The shift binds first, so the value is 0x0100: bit 0 in the low byte and 1 in the high
        // byte. The board's flag below is 0x0101, bit 1.
        replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 6, int16_t(0 | 1 << 8), 0}));
        replies.push_back(KeyList(mainId));
        replies.push_back(SetUp(mainId));
        replies.push_back(RecordMessage(32, 8, SConsciousnessRecord{mainId, kConsciousness, 1}));
        // The DNA board: its flag (group 6 bit 1), the orbs, the steps.
        replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 6, int16_t(1 | 1 << 8), 0}));
        replies.push_back(Board(mainId));
        replies.push_back(RecordMessage(31, 20, SDNAKeyLevelRecord{mainId, kSteps, 5}));
        return true;
    }
    if (m.mainType() == 31 && m.subCommand() == 12) {
        replies.push_back(MoveAnswer(m, mainId));
        return true;
    }
    if (m.mainType() == 32 && m.subCommand() == 6) {
        replies.push_back(UseResult(mainId, 1));
        return true;
    }
    return false;
}

// The caller keeps the flag between calls. While he stands here the word is no longer taken, and
// the method returns false for it.
bool DeityKeyWorld::ReactKeySmith(const Message& m, uint64_t mainId, bool& here,
                                  std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !here) {
        static const uint8_t kWord[] = {'k', 0, 'e', 0, 'y', 0, 's', 0, 'm', 0, 'i', 0, 't', 0, 'h', 0};
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        here = true;
        SSPAWNKNPCMONSTERINFO smith;
        smith.fX = kKeySmithServerX;
        smith.fY = kKeySmithServerY;
        smith.wNPCID = kKeySmithNpcId;
        replies.push_back(SpawnNPC(kKeySmithId, smith));
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kKeySmithId));
        replies.push_back(ProgressWorld::Gold(mainId, 0, kKeySmithGold));
        return true;
    }
    if (m.mainType() == 54 && m.subCommand() == 3 && here && b.size() >= 16) {
        uint64_t npc = 0;
        // Each byte is widened before the shift, because shifts of up to 56 do not fit an int.
        for (int i = 0; i < 8; ++i) npc |= uint64_t(b[size_t(8 + i)]) << (8 * i);
        if (npc != kKeySmithId) return false;
        // Clearing the flag lets the word bring him again. The message still ends in false, so
        // other handlers see it too.
        here = false;
        replies.push_back(DestroyActor(kKeySmithId));
    }
    return false;
}

// Gives one essence for the word "keysmith" and takes it back when a 32/1 request spends it.
// ReactKeyFunction answers the same request for the key and does not look at the item.
bool DeityKeyWorld::ReactKeyEssence(const Message& m, ItemWorld& items, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50)) {
        static const uint8_t kWord[] = {'k', 0, 'e', 0, 'y', 0, 's', 0, 'm', 0, 'i', 0, 't', 0, 'h', 0};
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        // A filled slot is left alone, so saying the word again neither stacks nor replaces the
        // item.
        if (!items.At(kEssenceSlot).empty()) return false;
        // The item must be in the slot first, since the transaction reads its head and the check
        // sums from the changed inventory.
        items.Put(kEssenceSlot, kEssenceItemId, 1);
        replies.push_back(ItemWorld::Transaction(ShopWorld::kBuyKind, {{kEssenceSlot, 1, items.At(kEssenceSlot).head}},
                                                 items.CheckSums()));
        return true;
    }
    // 32/1: the key at 4, the item's id from 8.
    if (m.mainType() != 32 || m.subCommand() != 1 || b.size() < 12) return false;
    const uint32_t itemId = uint32_t(b[8]) | uint32_t(b[9]) << 8 | uint32_t(b[10]) << 16 | uint32_t(b[11]) << 24;
    // Both tests are needed: the request must name the essence, and the slot must still hold one
    // to use up.
    if (itemId != kEssenceItemId || !items.Holds(kEssenceSlot, itemId)) return false;
    replies.push_back(items.UseOne(kEssenceSlot, itemId));
    return true;
}

}  // namespace testserver
