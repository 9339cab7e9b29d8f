/*
 * Plays the steward of castle 0 with canned answers: no request changes a building, a production
 * or a deposit. React looks first for the chat word, then for the finance function of the steward,
 * then for domestic requests by sub command. The page and finance builders fill wire records,
 * which DomesticRecords joins into one message. The only state is m_bStewardCame, which prevents a
 * second spawn.
 */
#include "StewardWorld.h"

#include <algorithm>
#include <iterator>

#include "GuildHouseWorld.h"
#include "MissionWorld.h"
#include "WorldMessages.h"
#include "pvp/DomesticAffairsMessages.h"

namespace testserver {

namespace {

// Turns the ASCII word into two-byte units, low byte first, and searches the whole message for
// them, so the word may stand inside a longer line.
bool StewardSays(const Message& m, const char* word) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    std::vector<uint8_t> units;
    for (const char* c = word; *c; ++c) units.insert(units.end(), {uint8_t(*c), 0});
    return std::search(m.bytes.begin(), m.bytes.end(), units.begin(), units.end()) != m.bytes.end();
}

// Writes the records in argument order, so a page head must come first. The bytes are copied out
// because the writer ends with this call.
template <class... R>
std::vector<uint8_t> DomesticRecords(uint8_t sub, const R&... records) {
    CMessageWriter w;
    (records.Write(w), ...);
    return WorldMessage(DomesticWire::kMainType, sub, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

SDomesticBuildRow BuildRow(uint8_t building, uint8_t level, int32_t contributions, uint32_t secondsLeft, uint32_t first,
                      uint32_t second) {
    SDomesticBuildRow row;
    row.byBuildingIndex = building;
    row.byLevel = level;
    row.nContributions = contributions;
    row.dwSecondsLeft = secondsLeft;
    row.adwMaterial[0] = first;
    row.adwMaterial[1] = second;
    return row;
}

// Gives 0 when fewer than four bytes remain at the offset.
uint32_t StewardU32(const std::vector<uint8_t>& b, size_t at) {
    return b.size() >= at + 4 ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}

}  // namespace

std::vector<uint8_t> StewardWorld::BuildPage(uint8_t page) {
    // Any page but 2 gets page 1. The last number of the head is the row count and must match the
    // rows that follow it.
    if (page == 2) return DomesticRecords(2, SDomesticPageHead{2, 2, 1}, BuildRow(0, 2, 12, 0, 2701, 0));
    return DomesticRecords(2, SDomesticPageHead{2, 1, 2}, BuildRow(0, 1, 4, 0, 2701, 2702), BuildRow(1, 2, 15, 3725, 0, 0));
}

std::vector<uint8_t> StewardWorld::ProducePage() {
    // The keys are castle, building and level, and agree with page 1 of the building list:
    // building 1 at level 2, building 0 at level 1.
    return DomesticRecords(5, SDomesticPageHead{1, 1, 2}, SDomesticProducing{}, SDomesticBuildingKey{0, 1, 2},
                   SDomesticBuildingKey{0, 0, 1});
}

std::vector<uint8_t> StewardWorld::Finance() {
    SDomesticFinanceRecord r;
    r.bDataEnable = 1;
    r.wDays = 3;
    r.fInterestRate = 0.0005f;
    r.dwInterestStartMinute = 9000000;
    r.dwMaxPrincipal = 500000;
    return DomesticRecords(11, r);
}

bool StewardWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (StewardSays(m, "steward")) {
        // The spawn happens once, but the menu answer below is sent every time the word is said.
        if (!m_bStewardCame) {
            m_bStewardCame = true;
            SSPAWNKNPCMONSTERINFO steward;
            steward.fX = GuildHouseWorld::kKeeperX + 60.0f + GuildHouseWorld::kServerShift;
            steward.fY = GuildHouseWorld::kKeeperY + GuildHouseWorld::kServerShift;
            steward.wNPCID = kStewardNpcId;
            replies.push_back(SpawnNPC(kStewardId, steward));
        }
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kStewardId));
        return true;
    }
    // The 64-bit id is compared in halves, 0x86 at byte 8 and 0x30000000 at byte 12. The finance
    // record is sent even if the steward was never called.
    if (m.mainType() == 54 && m.subCommand() == 1 && b.size() >= 16 && b[4] == 62 && StewardU32(b, 8) == uint32_t(kStewardId) &&
        StewardU32(b, 12) == uint32_t(kStewardId >> 32)) {
        replies.push_back(Finance());
        return false;  // the function's own answer (54/1) comes as for any NPC
    }
    // Eight bytes cover the reads of b[4] to b[6] below; case 7 reads further and checks again.
    if (m.mainType() != DomesticWire::kMainType || b.size() < 8) return false;
    switch (m.subCommand()) {
    case 2:
        // Another castle's request is accepted without a reply.
        if (b[4] == 0) replies.push_back(BuildPage(b[5]));
        return true;
    case 3: replies.push_back(DomesticRecords(0, SDomesticResult{0, 0})); return true;
    case 5:
        if (b[4] == 0) replies.push_back(ProducePage());
        return true;
    case 6: {
        SDomesticProduceResult r;
        r.dwItemID = 2773;
        r.dwSecondsLeft = 5400;
        // Building and level are echoed from the request, while item, time and result are fixed.
        r.byBuildingIndex = b[5];
        r.byLevel = b[6];
        r.byResult = 2;
        replies.push_back(DomesticRecords(6, r));
        return true;
    }
    case 7:
        if (b.size() >= 12) replies.push_back(DomesticRecords(7, SDomesticDeductResult{b[8], b[9], b[10], 5, 60}));
        return true;
    case 8: replies.push_back(DomesticRecords(8, SDomesticRetrieveResult{7})); return true;
    case 12: replies.push_back(DomesticRecords(15, SDomesticFinanceResult{0})); return true;
    default: return false;
    }
}

}  // namespace testserver
