/*
 * Answers DNA and marriage instance requests with fixed sample data and plays the visit of one
 * extra NPC. React picks a builder by main type, sub command and the byte at 4, then appends the
 * result to the caller's replies. ReactKeyElder works apart from it and keeps its state in the
 * caller's `here`, which has to survive between calls. The builders index from the payload's
 * start, four less than the message offsets given in the header.
 */
#include "DnaWorld.h"

#include <algorithm>

#include "MissionWorld.h"
#include "WorldMessages.h"

namespace testserver {

std::vector<uint8_t> DnaWorld::InstanceAnswer(uint64_t mainId, uint8_t kind) {
    std::vector<uint8_t> payload(20, 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(mainId >> (8 * i));
    payload[8] = 0x2C;  // fee 300
    payload[9] = 0x01;
    payload[10] = 1;  // instance 1
    payload[12] = kind;
    payload[13] = 30;  // the two numbers
    payload[14] = 10;
    // Kind 1 alone carries a list: the count at 15 has to match the bytes appended from 20 on,
    // here 3 and 5. Kinds 0 and 2 end after the 20 fixed bytes.
    if (kind == 1) {
        payload[15] = 2;  // two list bytes
        payload[16] = 1;  // with information
        payload.insert(payload.end(), {3, 5});
    }
    return WorldMessage(37, 22, payload);
}

std::vector<uint8_t> DnaWorld::MarriageInstance(const std::u16string& name) {
    // The result at payload byte 12 stays 0 from this fill. The name follows at 20, two bytes a
    // character, so "Ann" gives 20 + 6 + 2 = 28 bytes.
    std::vector<uint8_t> payload(20, 0);
    for (char16_t c : name) payload.insert(payload.end(), {uint8_t(c), uint8_t(c >> 8)});
    payload.insert(payload.end(), {0, 0});
    return WorldMessage(86, 6, payload);
}

std::vector<uint8_t> DnaWorld::PageAnswer(uint64_t mainId, uint8_t code) {
    std::vector<uint8_t> payload(8, 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(mainId >> (8 * i));
    switch (code) {
    case 2:
        for (uint8_t buff = 1; buff <= 16; ++buff) payload.insert(payload.end(), {buff, 0});
        return WorldMessage(31, 15, payload);
    case 3:
        payload.insert(payload.end(), {3, 1, 4, 1, 5, 0, 3, 0});
        return WorldMessage(31, 27, payload);
    case 4:
        payload.insert(payload.end(), {4, 8, 15, 16, 23, 42, 7, 0});
        return WorldMessage(31, 34, payload);
    case 5:
        payload.insert(payload.end(), {2, 4, 6, 8, 10, 0, 0, 0});
        return WorldMessage(31, 35, payload);
    case 6:
        payload.insert(payload.end(), {3, 0, 0, 0});
        return WorldMessage(31, 36, payload);
    case 7:
        payload.insert(payload.end(), {5, 0, 0, 0});
        return WorldMessage(31, 37, payload);
    default: return {};
    }
}

bool DnaWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (m.bytes.size() < 5) return false;
    const uint8_t main = m.mainType(), sub = m.subCommand(), code = m.bytes[4];
    if (main == 37 && sub == 22) {
        replies.push_back(InstanceAnswer(mainId, code == 0 ? 2 : code == 1 ? 1 : 0));
        return true;
    }
    if (main == 86 && sub == 6) {
        replies.push_back(MarriageInstance(u"Ann"));
        return true;
    }
    if (main == 31 && sub == 28) {
        std::vector<uint8_t> page = PageAnswer(mainId, code);
        // An empty page means an unlisted code: the request still counts as handled, but no empty
        // message may be queued.
        if (!page.empty()) replies.push_back(std::move(page));
        return true;
    }
    return false;
}

bool DnaWorld::ReactKeyElder(const Message& m, bool& here, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !here) {
        static const uint8_t kWord[] = {'d', 0, 'n', 0, 'a', 0, 'k', 0, 'e', 0, 'y', 0};
        // Matches the UTF-16 bytes anywhere in the message, so the word may stand inside a longer
        // line.
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        here = true;
        SSPAWNKNPCMONSTERINFO elder;
        elder.fX = kKeyElderServerX;
        elder.fY = kKeyElderServerY;
        elder.wNPCID = kKeyElderNpcId;
        replies.push_back(SpawnNPC(kKeyElderId, elder));
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kKeyElderId));
        return true;
    }
    if (m.mainType() == 54 && m.subCommand() == 3 && here && b.size() >= 16) {
        uint64_t npc = 0;
        for (int i = 0; i < 8; ++i) npc |= uint64_t(b[size_t(8 + i)]) << (8 * i);
        if (npc != kKeyElderId) return false;
        // Clearing the flag lets the say line call him again. The function still returns false
        // after queuing his removal, so a caller can't take false to mean that replies is
        // unchanged.
        here = false;
        replies.push_back(DestroyActor(kKeyElderId));
    }
    return false;
}

}  // namespace testserver
