/*
 * Handles the player's titles and career slots. AfterSpawn describes the slots from
 * m_abySlotState, and React changes that array when the player switches career, so a later
 * AfterSpawn shows the switch. Title requests are answered from titleBits or echoed back. A 20/16
 * message containing a certain word prepares the player for a career choice, and the 36/4 messages
 * then carry the choice or the switch.
 */
#include "CareerWorld.h"

#include <algorithm>

#include "ItemWireSupport.h"
#include "character/EntitleMessages.h"
#include "world/UpdateInfoMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kEntitleMain = 63;
constexpr uint8_t kCareerKeyCode = 43;
constexpr uint8_t kCareerChoiceCode = 42;
constexpr uint8_t kCareerSwitched = 0;

}  // namespace

CareerWorld::CareerWorld() {
    for (uint8_t file = 0; file < kTitleFiles; ++file) {
        std::array<uint8_t, 256> bits{};
        // Sets the two lowest bits of the first byte in each title file; the other flags stay
        // clear.
        bits[0] = 0x03;
        titleBits[file] = bits;
    }
}

std::vector<uint8_t> CareerWorld::TitleFlags(uint64_t id, uint8_t fileIndex, const std::array<uint8_t, 256>& bits) {
    SEntitleFlagRecord record;
    record.qwObjectId = id;
    record.byFileIndex = fileIndex;
    std::copy(bits.begin(), bits.end(), record.abyFlag);
    return RecordMessage(kEntitleMain, 6, record);
}

std::vector<uint8_t> CareerWorld::ShownTitle(uint64_t id, uint16_t adjFlag, uint16_t adjType, uint16_t nounFlag,
                                             uint16_t nounType) {
    return RecordMessage(kEntitleMain, 4, SEntitleShownRecord{id, adjFlag, adjType, nounFlag, nounType});
}

// The first slot gets job level 1 and the caller's points, the other two get level 60 and no
// points set here. The invested array must hold five values.
std::vector<uint8_t> CareerWorld::AfterSpawn(const int16_t invested[5], uint16_t remain) const {
    std::vector<ProgressWorld::SlotEntry> slots(3);
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].career = kCareers[i];
        slots[i].jobLevel = i == 0 ? 1 : 60;
        slots[i].state = m_abySlotState[i];
    }
    slots[0].remain = remain;
    for (int k = 0; k < 5; ++k) slots[0].invested[k] = invested[k];
    return ProgressWorld::SetupCareerSlots(m_qwMainId, uint8_t(slots.size()), 0, 1, kCareerTimerSeconds, slots);
}

bool CareerWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType(), sub = m.subCommand();
    if (main == kEntitleMain && sub == 6) {
        CMessageReader in(m.bytes.data(), m.bytes.size());
        uint16_t file = 0;
        if (!in.Seek(16) || !in.ReadU16(file)) return false;
        m_requests.Note(m.bytes);
        auto found = titleBits.find(uint8_t(file));
        // A file without an entry is answered with 256 zero bytes, so the request still gets a
        // reply. Using find keeps the lookup from adding an entry to the map.
        replies.push_back(TitleFlags(m_qwMainId, uint8_t(file),
                                     found == titleBits.end() ? std::array<uint8_t, 256>{} : found->second));
        return true;
    }
    if (main == kEntitleMain && sub == 4) {
        SEntitleShownRecord shown;
        if (!ReadItemRequest(m, shown)) return false;
        m_requests.Note(m.bytes);
        replies.push_back(ShownTitle(m_qwMainId, shown.wAdjFlagID, shown.wAdjType, shown.wNounFlagID, shown.wNounType));
        return true;
    }
    if (main == 20 && sub == 0x10) {
        // The word "career" in UTF-16 little-endian, without a terminator. It is matched byte by
        // byte anywhere in the message, in lower case only.
        static const uint8_t kWord[] = {'c', 0, 'a', 0, 'r', 0, 'e', 0, 'e', 0, 'r', 0};
        if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
            replies.push_back(ProgressWorld::Exp(m_qwMainId, kCareerChoiceLevel, 0, 0));
            // The career timer full (a list of no slots changes none).
            replies.push_back(ProgressWorld::SetupCareerSlots(m_qwMainId, 0, 0, 1, kCareerTimerFull, {}));
            // A switch asks for a player at rest: the world stands the
            // player (state 2; the guild house's bench leaves it seated).
            constexpr uint32_t kStandState = 2;
            replies.push_back(RecordMessage(36, 4, SChangeStateRecord{m_qwMainId, 5, 0, 0, kStandState}));
        }
        // Returns false even when replies were added, so here false does not mean that nothing was
        // pushed.
        return false;
    }
    // Notes 36/4 messages before their code is examined, so those that end in false below are in
    // the log as well.
    if (main == 36 && sub == 4 && m.bytes.size() >= 5) m_requests.Note(m.bytes);
    if (main == 36 && sub == 4 && m.bytes.size() >= 7 && m.bytes[4] == kCareerChoiceCode) {
        const uint8_t key = m.bytes[5];
        // A key beyond the slots is taken as handled without a reply. The choice leaves
        // m_abySlotState as it is; the career byte goes straight into the answer.
        if (key < m_abySlotState.size()) {
            replies.push_back(ProgressWorld::SetCareerSlot(m_qwMainId, key, m.bytes[6], kCareerSwitched));
            replies.push_back(ProgressWorld::Exp(m_qwMainId, levelAfterChoice, 0, 0));
        }
        return true;
    }
    if (main == 36 && sub == 4 && m.bytes.size() >= 6 && m.bytes[4] == kCareerKeyCode) {
        const uint8_t key = m.bytes[5];
        if (key < m_abySlotState.size() && m_abySlotState[key] == kSlotOpen) {
            // The old current slot must be reopened before the new one is marked, or this loop
            // would reopen the new one too. With the states current, open, open and key 2, the
            // result is open, open, current. A key naming a slot that isn't open changes nothing
            // and gets no reply.
            for (uint8_t& state : m_abySlotState)
                if (state == kSlotCurrent) state = kSlotOpen;
            m_abySlotState[key] = kSlotCurrent;
            replies.push_back(ProgressWorld::SetCareerSlot(m_qwMainId, key, kCareers[key], kCareerSwitched));
        }
        return true;
    }
    return false;
}

}  // namespace testserver
