/*
 * Builds the server's progression messages and reads the client's progression requests back out of
 * a list of received ones. The 36/4 builders start from Update, which lays down the object id and
 * type, then chain At calls for their own fields and finish in Message36. The other builders fill
 * a PayloadBytes directly and name their own main type and sub command. Nothing is remembered
 * between calls, so levels, totals and counts are whatever the caller passes in.
 */
#include "ProgressWorld.h"

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kUpdateMain = 36, kUpdateSub = 4;

// A zero-filled payload written by offset, so the gaps between fields go out as zeros. Offsets
// count from the payload's start, four bytes after the message's: payload 12 is message 16.
struct PayloadBytes {
    std::vector<uint8_t> v;
    explicit PayloadBytes(size_t size) : v(size, 0) {}
    // Writes the low width bytes of value, lowest first, and grows the buffer with zeros when the
    // field runs past its end. At(16, 120, 4) gives 78 00 00 00 at 16 to 19. Returning *this
    // allows chaining; on a temporary, the reference is good only until the full expression ends.
    PayloadBytes& At(size_t at, uint64_t value, int width) {
        if (v.size() < at + size_t(width)) v.resize(at + size_t(width), 0);
        for (int i = 0; i < width; ++i) v[at + size_t(i)] = uint8_t(value >> (8 * i));
        return *this;
    }
};

// A 36/4 update: the payload from the object id (message offset 4), the
// type at payload 8 (message 12), at least 24 bytes.
PayloadBytes Update(uint64_t id, uint8_t type, size_t size = 24) {
    PayloadBytes b(size);
    b.At(0, id, 8).At(8, type, 1);
    return b;
}

std::vector<uint8_t> Message36(const PayloadBytes& b) { return WorldMessage(kUpdateMain, kUpdateSub, b.v); }

}  // namespace

std::vector<uint8_t> ProgressWorld::Exp(uint64_t id, uint8_t level, int32_t change, uint32_t exp) {
    // A negative change keeps its two's complement bits: -1 goes out as FF FF FF FF.
    return Message36(Update(id, 0).At(9, level, 1).At(12, uint32_t(change), 4).At(16, exp, 4));
}
std::vector<uint8_t> ProgressWorld::Gold(uint64_t id, uint8_t goldType, int32_t amount) {
    return Message36(Update(id, 1).At(9, goldType, 1).At(12, uint32_t(amount), 4));
}
std::vector<uint8_t> ProgressWorld::Points(uint64_t id, const int16_t invested[5], uint16_t remain) {
    PayloadBytes b = Update(id, 2);
    // The five values take payload 10, 12, 14, 16 and 18, two bytes each, which leaves 20 for the
    // remainder.
    for (int i = 0; i < 5; ++i) b.At(size_t(10 + 2 * i), uint16_t(invested[i]), 2);
    return Message36(b.At(20, remain, 2));
}
std::vector<uint8_t> ProgressWorld::JobExp(uint64_t id, uint8_t jobLevel, int32_t change, uint32_t exp) {
    return Message36(Update(id, 11).At(9, jobLevel, 1).At(12, uint32_t(change), 4).At(16, exp, 4));
}
std::vector<uint8_t> ProgressWorld::ChangeCareer(uint64_t id, uint8_t career, uint8_t noticeKind) {
    return Message36(Update(id, 13).At(9, career, 1).At(10, noticeKind, 1));
}
std::vector<uint8_t> ProgressWorld::Potential(uint64_t id, uint8_t level, uint8_t kind, uint8_t element) {
    return Message36(Update(id, 29).At(9, level, 1).At(10, kind, 1).At(11, element, 1));
}
std::vector<uint8_t> ProgressWorld::ChatBan(uint64_t id, uint8_t state, uint32_t seconds) {
    return Message36(Update(id, 41).At(9, state, 1).At(12, seconds, 4));
}
std::vector<uint8_t> ProgressWorld::AddCareerSlot(uint64_t id, uint8_t index, uint8_t career) {
    return Message36(Update(id, 42).At(9, index, 1).At(10, career, 1));
}
std::vector<uint8_t> ProgressWorld::SetCareerSlot(uint64_t id, uint8_t index, uint8_t career, uint8_t kind) {
    return Message36(Update(id, 43).At(9, index, 1).At(10, career, 1).At(11, kind, 1));
}
std::vector<uint8_t> ProgressWorld::SetupCareerSlots(uint64_t id, uint8_t count, uint8_t timerState, uint8_t timerCount,
                                                     double timerSeconds, const std::vector<SlotEntry>& entries) {
    // Starts at 20 bytes instead of 24 because the header ends exactly there, after the eight
    // timer bytes at 12; the entries then extend it.
    PayloadBytes b = Update(id, 44, 20);
    uint64_t time = 0;
    static_assert(sizeof(time) == sizeof(timerSeconds));
    // Copies the double's bit pattern; a plain conversion would send a whole number instead. 1.0
    // becomes 0x3FF0000000000000 and leaves with F0 3F as its last two bytes.
    __builtin_memcpy(&time, &timerSeconds, sizeof(time));
    b.At(9, count, 1).At(10, timerState, 1).At(11, timerCount, 1).At(12, time, 8);
    for (size_t i = 0; i < entries.size(); ++i) {
        const SlotEntry& e = entries[i];
        // Entries are 24 bytes apart: the first starts at 20, the second at 44, and two of them
        // make a payload of 68 bytes.
        const size_t at = 20 + 24 * i;
        b.At(at, e.career, 1).At(at + 1, e.jobLevel, 1).At(at + 2, e.remain, 2).At(at + 4, e.state, 1);
        b.At(at + 8, e.jobExp, 4);
        for (int k = 0; k < 5; ++k) b.At(at + 12 + size_t(2 * k), uint16_t(e.invested[k]), 2);
        // These zeros also set the length: the points end at offset 22 of the entry, so without
        // this write the last entry would be two bytes short.
        b.At(at + 22, 0, 2);
    }
    return Message36(b);
}
std::vector<uint8_t> ProgressWorld::CareerNotice(uint64_t id, uint8_t kind, uint32_t itemId) {
    return Message36(Update(id, 45).At(9, kind, 1).At(12, itemId, 4));
}

std::vector<uint8_t> ProgressWorld::LearnLifeSkill(uint8_t detail, uint8_t result) {
    // Byte 0 stays zero; the two values sit at 1 and 2.
    return WorldMessage(38, 1, PayloadBytes(4).At(1, detail, 1).At(2, result, 1).v);
}
std::vector<uint8_t> ProgressWorld::LifeSkillExp(uint8_t productType, uint8_t level, int32_t change, uint32_t exp) {
    return WorldMessage(38, 2, PayloadBytes(12).At(0, productType, 1).At(1, level, 1).At(4, uint32_t(change), 4).At(8, exp, 4).v);
}
std::vector<uint8_t> ProgressWorld::LearnMiscSkill(uint8_t type, uint8_t flag) {
    return WorldMessage(38, 3, PayloadBytes(4).At(1, type, 1).At(2, flag, 1).v);
}
std::vector<uint8_t> ProgressWorld::AllLifeSkillExp(uint8_t count, const std::vector<LifeSkillEntry>& entries) {
    // Begins with the four header bytes alone and grows by eight per entry. The second entry
    // starts at payload 12, with its experience at 16. An empty list still sends the count.
    PayloadBytes b(4);
    b.At(0, count, 1);
    for (size_t i = 0; i < entries.size(); ++i)
        b.At(4 + 8 * i, entries[i].productType, 1).At(5 + 8 * i, entries[i].level, 1).At(6 + 8 * i, 0, 2).At(
            8 + 8 * i, entries[i].exp, 4);
    return WorldMessage(38, 4, b.v);
}

std::vector<uint8_t> ProgressWorld::KeyChips(uint64_t id, uint8_t count) {
    return WorldMessage(32, 9, PayloadBytes(12).At(0, id, 8).At(8, count, 1).v);
}
std::vector<uint8_t> ProgressWorld::Bonus(uint64_t id, int32_t bonus) {
    return WorldMessage(29, 71, PayloadBytes(12).At(0, id, 8).At(8, uint32_t(bonus), 4).v);
}
std::vector<uint8_t> ProgressWorld::BattleScore(uint64_t id, uint32_t score) {
    return WorldMessage(29, 72, PayloadBytes(12).At(0, id, 8).At(8, score, 4).v);
}
std::vector<uint8_t> ProgressWorld::BattleNotice(uint64_t id, uint16_t kind, uint64_t actorId) {
    return WorldMessage(29, 68, PayloadBytes(20).At(0, id, 8).At(10, kind, 2).At(12, actorId, 8).v);
}

std::vector<std::vector<uint8_t>> ProgressWorld::WolfReward(uint64_t mainId, uint8_t levelAfter) {
    // The change and the total are the same constant, so the message reports 120 whatever
    // experience came before; repeated calls give the same pair.
    return {Exp(mainId, levelAfter, kWolfExp, uint32_t(kWolfExp)), Gold(mainId, 0, kWolfGold)};
}

std::vector<ProgressWorld::Request> ProgressWorld::Requests(const std::vector<Message>& received) {
    std::vector<Request> out;
    for (const Message& m : received) {
        const std::vector<uint8_t>& b = m.bytes;
        // Unchecked little-endian read: each use relies on the size test in its branch's
        // condition.
        auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
        // The size test must stand before b[4] is read. In a request the sub-code is at message
        // offset 4, not at 12 as in the updates built above. Five points at 6 to 15 and the value
        // at 16 make the 18 bytes; a shorter message is dropped.
        if (m.mainType() == kUpdateMain && m.subCommand() == kUpdateSub && b.size() >= 18 && (b[4] == 2 || b[4] == 27)) {
            Request r;
            r.mainType = kUpdateMain;
            r.sub = kUpdateSub;
            r.code = b[4];
            // Read back as signed, so FF FF becomes -1.
            for (int i = 0; i < 5; ++i) r.points[i] = int16_t(u16(6 + 2 * size_t(i)));
            r.value = u16(16);
            out.push_back(r);
        } else if (m.mainType() == 50 && m.subCommand() >= 25 && m.subCommand() <= 31 && b.size() >= 10) {
            Request r;
            r.mainType = 50;
            r.sub = m.subCommand();
            r.itemId = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
            r.code = b[8];
            r.element = b[9];
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace testserver
