#include "JewelRoundWorld.h"

#include "ActivityWorld.h"
#include "WorldMessages.h"
#include "minigames/MinigameMessages.h"

namespace testserver {

namespace {

bool JoinsJewelRound(const Message& m) { return ActivityWorld::JoinEntry(m) == ActivityWorld::kJewelRoundEntry; }

std::vector<uint8_t> JewelRankList() {
    SLittleGameRankList list;
    list.aEntry[0] = {0, 0, 2400, u"Ayla"};
    list.aEntry[1] = {0, 0, 1310, u"Bob"};
    return RecordMessage(90, 6, list);
}

}  // namespace

bool JewelRoundWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (JoinsJewelRound(m)) {
        replies.push_back(RecordMessage(90, 0, SLittleGameRequestResult{1, 0, 0}));
        return true;
    }
    if (m.mainType() != 90) return false;
    switch (m.subCommand()) {
    case 0: {
        // The end request: 8 bytes of id, the request, the game type.
        if (m.bytes.size() < 4 + 10 || m.bytes[4 + 8] != 1) return true;
        replies.push_back(RecordMessage(90, 0, SLittleGameRequestResult{1, 1, 0}));
        return true;
    }
    case 1: replies.push_back(RecordMessage(90, 1, SLittleGameCountDownResult{1, 3, 0})); return true;
    case 2:
        // The board, then the rank list for the window it shows.
        replies.push_back(RecordMessage(90, 2, SJewelRoundQuestionColNumResult{0, 1}));
        replies.push_back(JewelRankList());
        return true;
    case 3:
        ++m_nLevelsCleared;
        replies.push_back(RecordMessage(90, 3, SJewelRoundClearLevelResult{1, 3, 3}));
        return true;
    case 7: {
        SJewelRoundPlayerData data;
        CMessageReader in(m.bytes.data() + 4, m.bytes.size() - 4);
        if (m.bytes.size() >= 4 && data.Read(in) && data.byUpdateReason == 0) {
            ++m_nFinalReports;
            m_nLastClaimedScore = data.nScore;
        }
        return true;
    }
    case 8: replies.push_back(JewelRankList()); return true;
    default: return false;
    }
}

}  // namespace testserver
