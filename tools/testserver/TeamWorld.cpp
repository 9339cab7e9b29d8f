/*
 * Answers the client's team, team search and allotment messages with fixed data about Bob's team.
 * React picks a branch by main type and sub command, checks the length that branch needs and
 * appends finished messages to the caller's list; the static builders fill each payload by byte
 * offset, with numbers low byte first. Two flags link the requests: an accepted invitation sets
 * both, passing the pelt clears the second, and leaving the team clears both. A request that does
 * not fit the current flags gets no answer.
 */
#include "TeamWorld.h"

#include "ChatWorld.h"
#include "MapWorld.h"
#include "WorldMessages.h"
#include "team/LootMessages.h"

#include <iterator>

namespace testserver {

std::vector<uint8_t> TeamWorld::SignState(uint8_t sequence) {
    std::vector<uint8_t> payload(4, 0);
    payload[1] = sequence;
    return WorldMessage(62, 3, payload);
}

std::vector<uint8_t> TeamWorld::SearchNotice(uint8_t notice, uint8_t state) {
    return WorldMessage(66, 0, {notice, state});
}

// A head of 4 bytes and one row of 160. Bytes not set here stay 0, so the name that starts at byte
// 24 of the row needs no end mark of its own.
std::vector<uint8_t> TeamWorld::SearchPage() {
    std::vector<uint8_t> payload = {0, 1, 1, 0};
    std::vector<uint8_t> row(160, 0);
    row[0] = 1;  // shown as two
    row[1] = 0;  // kind 0
    row[2] = 1;  // joinable
    for (int i = 0; i < 8; ++i) row[size_t(12 + i)] = uint8_t(ChatWorld::kBobId >> (8 * i));
    // Only the low byte is written, which is enough for 7; an id above 255 would need the bytes
    // after it as well.
    row[20] = uint8_t(kBobTeamId);
    const std::u16string name = u"Bob";
    // Each character takes two bytes and only the low one is written, so the name must stay in the
    // Latin-1 range. "Bob" fills bytes 24, 26 and 28.
    for (size_t i = 0; i < name.size(); ++i) row[24 + 2 * i] = uint8_t(name[i]);
    row[58] = 2;
    payload.insert(payload.end(), row.begin(), row.end());
    return WorldMessage(66, 4, payload);
}

std::vector<uint8_t> TeamWorld::SearchTeamInfo() {
    struct Member {
        uint16_t career;
        uint8_t leading, level;
        std::u16string name;
    } const members[] = {{4, 1, 12, u"Bob"}, {9, 0, 10, u"Dana"}};
    // A head of 100 bytes, then 40 for each member: two members make 180 bytes, with Dana's entry
    // at byte 140. The note's 14 characters take bytes 2 to 29 of the head.
    std::vector<uint8_t> payload(100 + 40 * std::size(members), 0);
    payload[0] = uint8_t(std::size(members));
    const std::u16string note = u"Wolves at dusk";
    for (size_t i = 0; i < note.size(); ++i) payload[2 + 2 * i] = uint8_t(note[i]);
    for (size_t m = 0; m < std::size(members); ++m) {
        uint8_t* p = payload.data() + 100 + 40 * m;
        p[0] = uint8_t(members[m].career);
        p[2] = members[m].leading;
        p[3] = members[m].level;
        for (size_t i = 0; i < members[m].name.size(); ++i) p[6 + 2 * i] = uint8_t(members[m].name[i]);
    }
    return WorldMessage(66, 10, payload);
}

std::vector<uint8_t> TeamWorld::AllotNotice(bool added) {
    SItemBufferNotify notice;
    notice.byFlags = 0x10;  // the allocation window
    if (added) {
        notice.byChange = SItemBufferNotify::kAdded;
        notice.byPicture = 1;
        notice.byKeyNew = kAllotKey;
        notice.dwItemID = kAllotItemId;
    } else {
        notice.byChange = SItemBufferNotify::kRemoved;
        notice.byKeyDel = kAllotKey;
    }
    return RecordMessage(45, 0, notice);
}

void TeamWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    const uint8_t main = m.mainType(), sub = m.subCommand();
    if (main == 62 && sub == 2) {
        replies.push_back(SignState(0));
        return;
    }
    // 66/1: a requirement record of 16 bytes after the header, its note
    // after them.
    if (main == 66 && sub == 1 && b.size() >= 20) {
        replies.push_back(SearchNotice(4, 1));
        return;
    }
    if (main == 66 && sub == 10 && b.size() >= 16) {
        uint64_t leader = 0;
        // The leader's id is bytes 4 to 11, low byte first. A request for another leader's team is
        // dropped without an answer.
        for (int i = 0; i < 8; ++i) leader |= uint64_t(b[size_t(4 + i)]) << (8 * i);
        if (leader == ChatWorld::kBobId) replies.push_back(SearchTeamInfo());
        return;
    }
    if (main == 66 && sub == 0 && b.size() >= 5) {
        if (b[4] == 0) {
            replies.push_back(SearchNotice(1, 0));
            replies.push_back(SearchPage());
        } else if (b[4] == 2) {
            replies.push_back(SearchNotice(3, 0));
        }
        return;
    }
    // 45/0 from the allocation buffer (flag 0x10, decision kind 1): passing
    // the pelt (decision 1) takes it out of the buffer.
    if (main == 45 && sub == 0 && m_bAllotHeld && b.size() >= 20) {
        CMessageReader reader(b.data() + 4, b.size() - 4);
        SDecideNonPackRecord record;
        // Flags, decision, key and item must all match the pelt that was offered. On a mismatch
        // nothing is sent and the pelt stays held, so a later correct message still works.
        if (record.Read(reader) && record.byFlags == (0x10 | SDecideNonPackRecord::kDecisionKind) &&
            record.byDecision == 1 && record.byKey == kAllotKey && record.dwItemID == kAllotItemId) {
            m_bAllotHeld = false;
            replies.push_back(AllotNotice(false));
        }
        return;
    }
    if (main != 22) return;
    if (sub == 0 && b.size() >= 13) {
        uint64_t target = 0;
        for (int i = 0; i < 8; ++i) target |= uint64_t(b[size_t(4 + i)]) << (8 * i);
        // An invitation to somebody else, or a second one while the team stands, changes nothing.
        if (target != ChatWorld::kBobId || m_bInTeam) return;
        m_bInTeam = true;
        std::vector<MapWorld::SMember> team = {
            {m_strName, 0, mainId, 0x80, 256.0f, 256.0f, 0},
            {u"Bob", 0, ChatWorld::kBobId, 0x80, ChatWorld::kBobServerX, ChatWorld::kBobServerY, 0}};
        replies.push_back(MapWorld::TeamResult(0, 0, u""));
        replies.push_back(MapWorld::TeamInfo(0, team));
        std::vector<uint8_t> states = MapWorld::TeamStates(team);
        // Bob stands at half his HP (50 of 100).
        constexpr size_t kBobHP = 4 + 8 + 20;
        // The HP is at byte 32 of the whole message, low byte first. The size check keeps the
        // patch inside the message.
        if (states.size() > kBobHP + 1) {
            states[kBobHP] = 50;
            states[kBobHP + 1] = 0;
        }
        replies.push_back(states);
        // A pelt of the team's last kill waits for the leader's allotment.
        m_bAllotHeld = true;
        replies.push_back(AllotNotice(true));
        return;
    }
    // Leaving also drops a pelt not yet allotted, so a 45/0 that comes afterwards finds nothing
    // held and is ignored.
    if (sub == 10 && m_bInTeam) {
        m_bInTeam = false;
        m_bAllotHeld = false;
        replies.push_back(MapWorld::TeamResult(0, 10, m_strName));
    }
}

}  // namespace testserver
