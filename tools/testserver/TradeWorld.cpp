/*
 * Answers stall, trade, NPC exchange and portable sale requests with scripted messages appended to
 * the caller's reply list. React picks out the message types it owns, keeps a copy of each, and
 * answers by sub-command once the payload is long enough. The builders turn fixed constants into
 * messages, while the flags and Trader's stock carry state from one request to the next. SetMainId
 * has to come before React, because many replies copy the player's id, which is 0 until then.
 */
#include "TradeWorld.h"

#include <string>

#include "ProgressWorld.h"
#include "WorldMessages.h"
#include "trade/NpcTradeMessages.h"
#include "trade/TradeMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kTradeMain = 41;
constexpr uint8_t kStallMain = 47;
constexpr uint8_t kNpcTradeMain = 55;
constexpr size_t kTradePayload = 4;  // where a message's payload starts
const std::u16string kTraderName = u"Trader";

// Reads eight bytes, lowest first: D1 7A 00 00 00 00 00 20 gives 0x2000000000007AD1, Trader's id.
// Nothing here checks bounds, so callers test the payload length first. The cast has to precede
// the shift, as a byte promoted to a 32-bit int cannot be shifted by 32 or more.
uint64_t TradeWorldU64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) v |= uint64_t(b[at + i]) << (8 * i);
    return v;
}

// 50/8: an item function's result (the portable sale's close, code 66).
std::vector<uint8_t> TradeWorldItemUse(uint64_t id, uint8_t kind) {
    // The id fills bytes 0 to 7 and the kind byte 8; the other seven stay zero.
    std::vector<uint8_t> payload(16, 0);
    for (size_t i = 0; i < 8; ++i) payload[i] = uint8_t(id >> (8 * i));
    payload[8] = kind;
    return WorldMessage(50, 8, payload);
}

}  // namespace

std::vector<uint8_t> TradeWorld::TraderSpawn() {
    SSPAWNOTHERPAWNINFO trader;
    trader.wX = uint16_t(kTraderServerX);
    trader.wY = uint16_t(kTraderServerY);
    trader.byLevel = 12;
    trader.strName = kTraderName;
    return SpawnOtherPawn(kTraderId, trader);
}

// Lists both places even when one is sold out, then with a count of 0: the head announces two
// entries, so the loop must write exactly two. The arrays run parallel, indexed by place.
std::vector<uint8_t> TradeWorld::TraderStallAll() const {
    SStallUpdateAllHead head{kTraderId, 2};
    CMessageWriter w;
    head.Write(w);
    const uint32_t ids[2] = {kTraderItemA, kTraderItemB};
    const uint32_t prices[2] = {kTraderPriceA, kTraderPriceB};
    const std::u16string texts[2] = {u"Sharp and cheap", u"Sturdy"};
    for (uint8_t place = 0; place < 2; ++place) {
        SStallWireEntry entry;
        entry.byPlace = place;
        // Place 0 gets slot 10 and place 1 slot 11. The 47/11 answer to a purchase repeats this
        // sum, so the two must change together.
        entry.bySlot = uint8_t(10 + place);
        entry.byCount = m_aTraderCount[place];
        entry.wEndurance = 100;
        entry.unItemID = ids[place];
        entry.unPrice = prices[place];
        entry.strText = texts[place];
        // Counted in UTF-16 units, not bytes: "Sturdy" gives 6.
        entry.unTextLength = uint32_t(texts[place].size());
        entry.Write(w);
    }
    return WorldMessage(kStallMain, 10, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

bool TradeWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType();
    // Of the NPC trade messages only 55/1 and 55/2 are claimed; the others return false before
    // they are recorded.
    if (main != kTradeMain && main != kStallMain && !(main == kNpcTradeMain && (m.subCommand() == 1 || m.subCommand() == 2)))
        return false;
    const std::vector<uint8_t>& b = m.bytes;
    // Kept ahead of the length checks, so tests also find requests that were too short to get an
    // answer.
    m_vecRequests.push_back(b);
    // Sizes are unsigned, so a plain subtraction would wrap to a huge length for a message shorter
    // than its header.
    const size_t payload = b.size() > kTradePayload ? b.size() - kTradePayload : 0;
    if (main == kStallMain) {
        switch (m.subCommand()) {
        case 0: {
            if (payload < 4) return true;
            const uint8_t kind = b[kTradePayload];
            // Each first-time message has its own flag and nothing resets them, so preparing a
            // stall again brings only the 47/1 answer.
            if (kind == 0 && !m_bStallSizeGiven) {
                m_bStallSizeGiven = true;
                replies.push_back(RecordMessage(kStallMain, 12, SStallSizeRecord{1, kPlayerStallSize, 0}));
            }
            if (kind == 0 && !m_bTraderShown) {
                m_bTraderShown = true;
                replies.push_back(TraderSpawn());
                replies.push_back(RecordMessage(kStallMain, 3,
                                                SStallOpenedRecord{kTraderId, kTraderId, u"Trader's Goods", u"Fair prices"}));
            }
            if (kind == 0 && !m_bGoldGiven) {
                m_bGoldGiven = true;
                replies.push_back(ProgressWorld::Gold(m_qwMainId, 0, kTraderGold));
            }
            replies.push_back(RecordMessage(kStallMain, 1, SKeepStallAnswer{m_qwMainId, kind, 0}));
            return true;
        }
        case 2: {
            if (payload < 104) return true;
            SStallOpenHead head;
            CMessageReader r(b.data() + kTradePayload, payload);
            if (!head.Read(r)) return true;
            replies.push_back(RecordMessage(kStallMain, 3, SStallOpenedRecord{m_qwMainId, m_qwMainId, head.strName, head.strMessage}));
            return true;
        }
        case 4: {
            if (payload < 20) return true;
            const uint8_t place = b[kTradePayload + 12];
            const uint8_t count = b[kTradePayload + 13];
            if (TradeWorldU64(b, kTradePayload) != kTraderId || place >= 2) return true;
            // Stops at 0 instead of wrapping: from a count of 3, buying 2 leaves 1 and buying 5
            // leaves 0. The new count is stored, so a later 47/5 lists it too.
            m_aTraderCount[place] = uint8_t(count >= m_aTraderCount[place] ? 0 : m_aTraderCount[place] - count);
            replies.push_back(RecordMessage(
                kStallMain, 11, SStallUpdateOneRecord{place, uint8_t(10 + place), m_aTraderCount[place], 1, kTraderId}));
            return true;
        }
        case 5: {
            // The length test must stand first, since reading the id needs all eight bytes.
            if (payload < 8 || TradeWorldU64(b, kTradePayload) != kTraderId) return true;
            replies.push_back(TraderStallAll());
            replies.push_back(RecordMessage(kStallMain, 6, SStallViewAnswer{m_qwMainId, 0, kTraderId}));
            return true;
        }
        case 7: {
            if (payload < 8) return true;
            // No flag guards this pair, so each 47/7 that is long enough brings another
            // invitation.
            replies.push_back(RecordMessage(kStallMain, 8, SStallStopAnswer{m_qwMainId, 0}));
            // Trader, done selling, asks the player to trade.
            replies.push_back(RecordMessage(kTradeMain, 1, SPCTOPCTradeInviteRecord{m_qwMainId, kTraderId, kTraderName}));
            return true;
        }
        default: return true;
        }
    }
    if (main == kTradeMain) {
        switch (m.subCommand()) {
        case 2: {
            // Byte 8 is the player's answer; any value but 0 gets no reply, though the message
            // still counts as handled.
            if (payload < 9 || TradeWorldU64(b, kTradePayload) != kTraderId || b[kTradePayload + 8] != 0) return true;
            replies.push_back(RecordMessage(kTradeMain, 3, SPCTOPCTradeResultRecord{m_qwMainId, kTraderId, 0, 1, kTraderName}));
            return true;
        }
        case 10: {
            SPCTOPCTRADESELECT select;
            CMessageReader r(b.data() + kTradePayload, payload);
            if (payload < 148 || !select.Read(r)) return true;
            // Only these three fields are overwritten; the rest of the offer goes back as it was
            // read.
            select.qwObjectID = m_qwMainId;
            select.byIsOwn = 1;
            select.byResult = 0;
            replies.push_back(RecordMessage(kTradeMain, 10, select));
            return true;
        }
        case 11:
            replies.push_back(RecordMessage(kTradeMain, 11, SPCTOPCTradeIdRecord{m_qwMainId}));
            return true;
        case 30:
            replies.push_back(RecordMessage(kTradeMain, 3, SPCTOPCTradeResultRecord{m_qwMainId, kTraderId, 6, 1, kTraderName}));
            return true;
        default: return true;
        }
    }
    // Stall and trade messages have all returned by now, so this is 55/1, and what passes it is
    // 55/2.
    if (m.subCommand() == 1) {
        if (payload < 92) return true;
        replies.push_back(RecordMessage(kNpcTradeMain, 1, SNpcExchangeResultRecord{1}));
        return true;
    }
    if (payload < 4) return true;
    replies.push_back(TradeWorldItemUse(m_qwMainId, 66));
    return true;
}

}  // namespace testserver
