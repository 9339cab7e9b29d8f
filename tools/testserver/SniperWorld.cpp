/*
 * Answers the messages of one minigame with fixed outcomes and counts what the client reports.
 * React tests for the join first, because that arrives under the activity board's main type and
 * would fail the test for 95. The counters are public and only ever recorded here; no reply
 * depends on them.
 */
#include "SniperWorld.h"

#include "ActivityWorld.h"
#include "WorldMessages.h"
#include "minigames/MinigameMessages.h"

namespace testserver {

namespace {

bool JoinsSniper(const Message& m) { return ActivityWorld::JoinEntry(m) == ActivityWorld::kSniperEntry; }

}  // namespace

std::vector<uint8_t> SniperWorld::RankList() {
    SLittleGameRankList list;
    list.aEntry[0] = {0, 0, 5200, u"Ayla"};
    list.aEntry[1] = {0, 0, 3100, u"Bob"};
    list.aEntry[2] = {0, 0, 900, u"Finn"};
    return RecordMessage(95, 17, list);
}

bool SniperWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (JoinsSniper(m)) {
        replies.push_back(RecordMessage(95, 0, SLittleGameRequestResult{1, 0, 3}));
        replies.push_back(RankList());
        return true;
    }
    if (m.mainType() != 95) return false;
    switch (m.subCommand()) {
    // A request that is too short, or whose request and game type bytes are not 1 and 3, still
    // returns true: it is consumed without a reply or a count.
    case 0:
        // The end request: 8 bytes of id, the request, the game type.
        if (m.bytes.size() < 4 + 10 || m.bytes[4 + 8] != 1 || m.bytes[4 + 9] != 3) return true;
        ++m_nEndRequests;
        replies.push_back(RecordMessage(95, 0, SLittleGameRequestResult{1, 1, 3}));
        return true;
    case 16: {
        // 8 bytes of padding, then the item, the target and the kind.
        if (m.bytes.size() < 4 + 11) return true;
        SJewelSniperItemUseResult result;
        result.strName = u"Hero";
        // After the 4-byte header and the padding, the item is at byte 12, the target at 13 and
        // the kind at 14.
        result.byItem = m.bytes[4 + 8];
        result.byKind = m.bytes[4 + 10];
        result.byResult = 1;
        result.byTarget = m.bytes[4 + 9];
        replies.push_back(RecordMessage(95, 16, result));
        return true;
    }
    case 18: {
        SJewelSniperPlayerData data;
        CMessageReader in(m.bytes.data() + 4, m.bytes.size() - 4);
        if (m.bytes.size() >= 4 && data.Read(in)) {
            (data.byUpdateReason == 0 ? m_nFinalReports : m_nPeriodicReports) += 1;
            m_nLastClaimedScore = data.nScore;
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace testserver
