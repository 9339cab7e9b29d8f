/*
 * Answers a client message by appending finished messages to the caller's list; the return value
 * only says whether the message was taken, so true can come with nothing appended.
 */
#include "QuizWorld.h"


#include "ActivityWorld.h"
#include "WorldMessages.h"
#include "minigames/MinigameMessages.h"

namespace testserver {

namespace {

bool JoinsQuiz(const Message& m) { return ActivityWorld::JoinEntry(m) == ActivityWorld::kQuizEntry; }

}  // namespace

std::vector<uint8_t> QuizWorld::RankList() {
    SLittleGameRankList list;
    list.aEntry[0] = {0, 0, 420, u"Ayla"};
    list.aEntry[1] = {0, 0, 310, u"Bob"};
    list.aEntry[2] = {0, 0, 150, u"Finn"};
    return RecordMessage(96, 21, list);
}

bool QuizWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (JoinsQuiz(m)) {
        replies.push_back(RecordMessage(96, 0, SLittleGameRequestResult{1, 0, 4}));
        replies.push_back(RankList());
        return true;
    }
    // The 12 bytes are the 4-byte message head and 8 of payload, so reading starts at offset 4.
    // Another length falls through to false, while a report with a nonzero update reason is taken
    // but not counted.
    if (m.mainType() == 96 && m.subCommand() == 20 && m.bytes.size() == 12) {
        SQuickQAPlayerData data;
        CMessageReader in(m.bytes.data() + 4, m.bytes.size() - 4);
        if (data.Read(in) && data.byUpdateReason == 0) {
            ++m_nFinalReports;
            m_nLastClaimedScore = data.nScore;
        }
        return true;
    }
    if (m.mainType() == 96 && m.subCommand() == 22) {
        replies.push_back(RankList());
        return true;
    }
    return false;
}

}  // namespace testserver
