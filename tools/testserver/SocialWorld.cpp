#include "SocialWorld.h"

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kFriends = 25, kMail = 24;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    if (b.size() < at + 8) b.resize(at + 8, 0);
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) Put16(b, at + 2 * i, uint16_t(text[i]));
}
uint64_t Get64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8 && at + size_t(i) < b.size(); ++i) v |= uint64_t(b[at + size_t(i)]) << (8 * i);
    return v;
}
// A name of the payload (units to a zero unit, at most 16).
std::u16string GetText(const std::vector<uint8_t>& b, size_t at) {
    std::u16string text;
    for (size_t i = 0; i < 16 && at + 2 * i + 1 < b.size(); ++i) {
        const char16_t c = char16_t(b[at + 2 * i] | (b[at + 2 * i + 1] << 8));
        if (!c) break;
        text.push_back(c);
    }
    return text;
}

}  // namespace

bool SocialWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t> payload = m.payload();
    const uint8_t sub = m.subCommand();
    if (m.mainType() == kFriends) {
        if (sub == 3) {
            std::vector<uint8_t> p(8 + 50, 0);
            p[2] = uint8_t(1 + m_vecAdded.size());  // group 0
            p[7] = uint8_t(1 + m_vecAdded.size());  // group 5, all
            replies.push_back(WorldMessage(kFriends, 3, p));
            return true;
        }
        if (sub == 20 && !payload.empty() && payload[0] == 1) {
            std::vector<uint8_t> p(16, 0);
            p[1] = 5;  // group
            p[2] = 0;  // page
            p[3] = 1;  // ids
            p[4] = uint8_t(1 + m_vecAdded.size());
            p[5] = 1;  // online
            Put64(p, 8, kBobId);
            replies.push_back(WorldMessage(kFriends, 4, p));
            return true;
        }
        if (sub == 20) return true;
        if (sub == 26 && payload.size() >= 4) {
            const uint8_t type = payload[0];
            std::vector<uint64_t> known;
            for (size_t i = 0; i < payload[1] && 4 + 8 * i + 8 <= payload.size(); ++i)
                if (Get64(payload, 4 + 8 * i) == kBobId) known.push_back(kBobId);
            std::vector<uint8_t> p(4, 0);
            p[0] = type;
            p[1] = uint8_t(known.size());
            p[2] = 1;  // the online mask of basic records
            for (uint64_t id : known) {
                const size_t at = p.size();
                if (type == 0) {
                    p.resize(at + 104, 0);
                    Put64(p, at, id);
                    PutText(p, at + 8, u"Bob");
                    PutText(p, at + 42, u"Hello there");
                    p[at + 96] = kBobLevel;
                    p[at + 98] = 1;  // online
                } else if (type == 1) {
                    p.resize(at + 44, 0);
                    Put64(p, at, id);
                    PutText(p, at + 8, u"Bob");
                } else {
                    p.resize(at + 68, 0);
                    Put64(p, at, id);
                    p[at + 12] = 1;
                    p[at + 13] = kBobLevel;
                }
            }
            replies.push_back(WorldMessage(kFriends, 26, p));
            return true;
        }
        if (sub == 0 && payload.size() >= 6) {
            const std::u16string name = GetText(payload, 4);
            std::vector<uint8_t> p(38, 0);
            if (name == u"Nobody") {
                p[2] = 9;
            } else {
                m_vecAdded.push_back(name);
                p[1] = 0;  // group 0
                p[2] = 0;  // result: added
                p[3] = uint8_t(1 + m_vecAdded.size());
            }
            PutText(p, 4, name);
            replies.push_back(WorldMessage(kFriends, 0, p));
            return true;
        }
        return false;
    }
    if (m.mainType() == kMail) {
        if (sub == 1 && payload.size() >= 3) {
            std::vector<uint8_t> p(8, 0);
            p[0] = payload[2];  // the list
            p[1] = payload[1];  // the page
            replies.push_back(WorldMessage(kMail, 1, p));
            return true;
        }
        if (sub == 0) {
            replies.push_back(WorldMessage(kMail, 6, {0, 0, 0, 0}));
            return true;
        }
        return false;
    }
    // 86/6 (the marriage instance list) is the DNA world's (DnaWorld.h).
    return false;
}

}  // namespace testserver
