/*
 * Plays the gift keeper and its gift codes: React takes the raw client message, changes the
 * world's state and appends the answers to replies. A say line containing the word brings the
 * keeper in once, after which m_bKeeper shuts that branch. Redeemed codes collect in m_Redeemed,
 * which is what the first history page is later built from, while each well-sized redeem request
 * is also kept byte for byte. Offsets read from a request count its four header bytes; offsets
 * written into a payload do not.
 */
#include "GiftCodeWorld.h"

#include <algorithm>

#include "MissionWorld.h"
#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kSerialMain = 59;
constexpr size_t kRedeemSize = 30;
constexpr size_t kPageSize = 492;

// Writes the id low byte first into bytes 0-7, so the buffer must already hold at least eight
// bytes.
void PutId(std::vector<uint8_t>& b, uint64_t id) {
    for (int k = 0; k < 8; ++k) b[size_t(k)] = uint8_t(id >> (8 * k));
}

}  // namespace

std::vector<uint8_t> GiftCodeWorld::HistoryPage(uint64_t mainId, uint8_t page, bool more,
                                                const std::vector<std::string>& codes) {
    std::vector<uint8_t> p(kPageSize, 0);
    PutId(p, mainId);
    p[8] = more ? 1 : 0;
    // The page has a 12-byte head and room for eight 60-byte entries (12 + 60 * 8 = 492), so this
    // clamp keeps the writes below inside the buffer.
    const size_t count = std::min<size_t>(codes.size(), 8);
    p[9] = uint8_t(count);
    p[10] = page;
    static const char16_t kText[] = u"Event gift";
    for (size_t i = 0; i < count; ++i) {
        uint8_t* e = p.data() + 12 + 60 * i;
        e[0] = uint8_t(2026 & 0xFF);
        e[1] = uint8_t(2026 >> 8);
        e[2] = 12;
        e[3] = 30;
        // The code takes bytes 4-24 of the entry, at most 21 characters; a shorter one is ended by
        // the zeros the page was filled with.
        for (size_t k = 0; k < codes[i].size() && k < 21; ++k) e[4 + k] = uint8_t(codes[i][k]);
        for (size_t k = 0; kText[k] && k < 16; ++k) {
            e[26 + 2 * k] = uint8_t(kText[k]);
            e[27 + 2 * k] = uint8_t(kText[k] >> 8);
        }
    }
    return WorldMessage(kSerialMain, 12, p);
}

bool GiftCodeWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == 20 && m.subCommand() == 0x10 && !m_bKeeper) {
        static const uint8_t kWord[] = {'g', 0, 'i', 0, 'f', 0, 't', 0, 's', 0};
        // The word is compared as UTF-16 little-endian bytes anywhere in the message, so "my
        // gifts" matches too, but "Gifts" does not.
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        m_bKeeper = true;
        SSPAWNKNPCMONSTERINFO keeper;
        keeper.fX = kKeeperServerX;
        keeper.fY = kKeeperServerY;
        keeper.wNPCID = kKeeperNpcId;
        replies.push_back(SpawnNPC(kKeeperId, keeper));
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kKeeperId));
        return true;
    }
    if (m.mainType() != kSerialMain) return false;
    if (m.subCommand() == 22 && b.size() == kRedeemSize) {
        m_Requests.push_back(b);
        // The code field is bytes 8-28 and ends at its first zero; a field with no zero gives all
        // 21 characters. The size check above must come first, as these iterators rely on it.
        const std::string code(b.begin() + 8, std::find(b.begin() + 8, b.begin() + 29, uint8_t(0)));
        if (code == kUsedCode) {
            std::vector<uint8_t> p(10, 0);
            PutId(p, mainId);
            p[8] = 1;   // used already (19452)
            p[9] = 31;  // the input window's box
            replies.push_back(WorldMessage(kSerialMain, 16, p));
            return true;
        }
        // Added without a search for duplicates: the same code sent twice is answered as redeemed
        // twice and listed twice.
        m_Redeemed.push_back(code);
        std::vector<uint8_t> p(9, 0);
        PutId(p, mainId);
        p[8] = 1;  // redeemed (19451)
        replies.push_back(WorldMessage(kSerialMain, 22, p));
        return true;
    }
    if (m.subCommand() == 11 && b.size() == 8) {
        const uint8_t page = b[4];
        replies.push_back(HistoryPage(mainId, page, false, page == 0 ? m_Redeemed : std::vector<std::string>{}));
        return true;
    }
    return false;
}

}  // namespace testserver
