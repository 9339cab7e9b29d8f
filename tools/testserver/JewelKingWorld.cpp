#include "JewelKingWorld.h"

#include <algorithm>

#include "WorldMessages.h"
#include "minigames/MinigameMessages.h"

namespace testserver {

namespace {

bool SaysJewelKing(const Message& m) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    static const uint8_t kWord[] = {'j', 0, 'e', 0, 'w', 0, 'e', 0, 'l', 0, 'k', 0, 'i', 0, 'n', 0, 'g', 0};
    return std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end();
}

std::vector<uint8_t> JewelKingRankList() {
    SLittleGameRankList list;
    list.aEntry[0] = {0, 0, 5200, u"Ayla"};
    list.aEntry[1] = {0, 0, 3100, u"Bob"};
    return RecordMessage(92, 10, list);
}

}  // namespace

bool JewelKingWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (SaysJewelKing(m)) {
        replies.push_back(RecordMessage(92, 0, SLittleGameRequestResult{1, 0, 1}));
        replies.push_back(JewelKingRankList());
        return true;
    }
    if (m.mainType() != 92) return false;
    switch (m.subCommand()) {
    case 0:
        // The end request: 8 bytes of id, the request, the game type.
        if (m.bytes.size() < 4 + 10 || m.bytes[4 + 8] != 1 || m.bytes[4 + 9] != 1) return true;
        replies.push_back(RecordMessage(92, 0, SLittleGameRequestResult{1, 1, 1}));
        return true;
    case 11: {
        SJewelKingPlayerData data;
        CMessageReader in(m.bytes.data() + 4, m.bytes.size() - 4);
        if (m.bytes.size() >= 4 && data.Read(in) && data.byUpdateReason == 0) {
            ++m_nFinalReports;
            m_nLastClaimedScore = data.nScore;
            m_nLastClaimedLevel = data.byLevel;
        }
        return true;
    }
    case 12: replies.push_back(JewelKingRankList()); return true;
    default: return false;
    }
}

}  // namespace testserver
