/*
 * Answers guild window and guild skill requests by filling byte payloads at fixed offsets and
 * appending the finished messages to the caller's reply list. React and ReactSkill return false
 * with that list untouched when a request is not theirs, so the message can still go to another
 * handler. Request offsets count from the start of the whole message, whose body begins at byte 4,
 * while reply offsets count from the start of the payload. The rank and the skill list are the
 * state kept between calls; other answers are fixed samples or echo the request. Both ways of
 * gaining a skill go through HoldSkill and then send the list that SkillList builds.
 */
#include "GuildSetupWorld.h"

#include <algorithm>
#include <string>

#include "ProgressWorld.h"
#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kSetupType = 26;
constexpr int32_t kOfferGold = 1000;

// The put helpers write the lowest byte first and do not grow the buffer, so the caller must size
// it beforehand.
void SetupPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void SetupPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void SetupPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (size_t i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Writes two bytes a character with no length and no terminator; the caller stores the length
// where the message needs one.
void SetupPutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) SetupPut16(b, at + 2 * i, uint16_t(text[i]));
}

// One member of a 26/51 page.
void SetupMember(std::vector<uint8_t>& p, uint64_t id, const std::u16string& name, uint8_t rank, uint8_t level) {
    const size_t at = p.size();
    // The record's size depends on the name: 19 bytes before it, two a character, 25 after it.
    // "Bob" gives 19 + 6 + 25 = 50 bytes, and the next member starts right behind.
    p.resize(at + 19 + 2 * name.size() + 25, 0);
    SetupPut64(p, at, id);
    SetupPut32(p, at + 8, 1);  // the map
    p[at + 13] = 1;            // online
    p[at + 15] = level;
    p[at + 16] = rank;
    // The length counts characters, not bytes, and has one byte to fit in.
    p[at + 18] = uint8_t(name.size());
    SetupPutText(p, at + 19, name);
    // The fields behind the name have no fixed place, so their offsets are taken from the name's
    // end.
    const size_t offers = at + 19 + 2 * name.size();
    SetupPut32(p, offers + 4, 1200);  // money offered
    p[offers + 20] = 1;
}

}  // namespace

bool GuildSetupWorld::React(const Message& m, bool inGuild, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (!inGuild || m.mainType() != kSetupType) return false;
    const std::vector<uint8_t>& b = m.bytes;
    const uint8_t sub = m.subCommand();
    // The size check covers the reads up to byte 7. The extension in byte 4 picks the answer, and
    // an unknown one falls through to the false at the block's end.
    if (sub == 62 && b.size() >= 8) {
        const uint8_t ext = b[4], flag = b[6], page = b[7];
        if (ext == 111) {
            // The rank starts at 5 and drops to 0 here, so Rank() reports the leader only after
            // the window was asked for once.
            m_nRank = 0;
            std::vector<uint8_t> state(8, 0);
            state[1] = 51;
            SetupPut32(state, 4, 0);
            replies.push_back(WorldMessage(kSetupType, 15, state));
            // 26/25: the six rank names.
            static const std::u16string kRankNames[6] = {u"Leader", u"Officer", u"Veteran", u"Member", u"Recruit", u"Novice"};
            // Each 22-byte entry is a length at 10 + 22r and the text four bytes later. That
            // leaves 18 bytes, or nine characters, before the next entry's length; a longer name
            // would run into it.
            std::vector<uint8_t> names(14 + 22 * 6, 0);  // the client reads 22 bytes a name from 14
            names[0] = 6;
            for (size_t r = 0; r < 6; ++r) {
                names[4 + r] = uint8_t(r);
                names[10 + 22 * r] = uint8_t(kRankNames[r].size());
                SetupPutText(names, 14 + 22 * r, kRankNames[r]);
            }
            replies.push_back(WorldMessage(kSetupType, 25, names));
            // The rank and the rank names go out before this record, because its first byte opens
            // the window that shows them.
            std::vector<uint8_t> own(232, 0);
            own[0] = 1;  // open the window
            SetupPutText(own, 4, u"Newbie");
            SetupPut64(own, 172, mainId);
            own[186] = 1;
            own[187] = 0;  // the leader
            own[189] = 1;
            replies.push_back(WorldMessage(kSetupType, 12, own));
            replies.push_back(ProgressWorld::Gold(mainId, 0, kOfferGold));
            return true;
        }
        if (ext == 53 && flag == 1) {
            std::vector<uint8_t> p(4, 0);
            p[0] = page;
            p[1] = 1;  // one page
            // Page 0 alone has members. Another page is still answered, with the bare four-byte
            // header and a member count of 0.
            if (page == 0) {
                p[2] = 2;
                SetupMember(p, mainId, u"Newbie", 0, 12);
                SetupMember(p, 0x0202020202020202ull, u"Bob", 1, 30);
            }
            replies.push_back(WorldMessage(kSetupType, 51, p));
            return true;
        }
        if (ext == 38 && flag == 1) {
            // A four-byte header and one 48-byte applicant, whose fields therefore start at byte
            // 4.
            std::vector<uint8_t> p(4 + 48, 0);
            p[0] = 1;
            p[1] = 1;
            p[2] = 1;
            p[4] = 12;  // level
            p[5] = 1;   // career
            p[6] = 1;   // applied
            SetupPut64(p, 8, 0x0303030303030303ull);
            SetupPutText(p, 16, u"Carol");
            replies.push_back(WorldMessage(kSetupType, 48, p));
            return true;
        }
        return false;
    }
    if (sub == 102) {
        // Two records of 12 bytes follow the four-byte header, at 4 and at 16. The second one's
        // field at 24 is left at zero.
        std::vector<uint8_t> p(4 + 24, 0);
        p[0] = 2;
        SetupPut16(p, 4, 4);
        SetupPut16(p, 8, 3);
        SetupPut16(p, 10, 2);
        SetupPut16(p, 12, 1);
        SetupPut16(p, 14, 40);
        SetupPut16(p, 16, 9);
        SetupPut16(p, 20, 5);
        SetupPut16(p, 22, 5);
        SetupPut16(p, 26, 120);
        replies.push_back(WorldMessage(kSetupType, 103, p));
        return true;
    }
    // The setup page's changes come back as stored.
    // 26/22 (notice board): 26/23 with the text the writer sent (the
    // length at 0, the writer at 4, the text at 38).
    if (sub == 22 && b.size() >= 44) {
        const uint16_t length = uint16_t(b[6] | (b[7] << 8));
        // The answer is sized by the length the request states, while both copies below stop at
        // the request's real end. A text shorter than stated is thus padded with zeros. Length 5
        // gives 48 bytes, with the text read from bytes 44 to 53.
        std::vector<uint8_t> board(38 + 2 * size_t(length), 0);
        SetupPut16(board, 0, length);
        for (size_t i = 0; i < 34 && 10 + i < b.size(); ++i) board[4 + i] = b[10 + i];
        for (size_t i = 0; i < 2 * size_t(length) && 44 + i < b.size(); ++i) board[38 + i] = b[44 + i];
        replies.push_back(WorldMessage(kSetupType, 23, board));
        return true;
    }
    // 26/40 (gold offered): 26/43 with the donor and the amount.
    if (sub == 40 && b.size() >= 12) {
        std::vector<uint8_t> offer(48, 0);
        SetupPut64(offer, 0, mainId);
        SetupPutText(offer, 10, u"Newbie");
        // The amount is copied as raw bytes, so it keeps the request's byte order without being
        // decoded.
        for (size_t i = 0; i < 4; ++i) offer[44 + i] = b[8 + i];
        replies.push_back(WorldMessage(kSetupType, 43, offer));
        return true;
    }
    // A body of at least one byte is required because the rank names' branch reads payload[0] as
    // the number of names.
    if ((sub == 17 || sub == 18 || sub == 19 || sub == 24 || sub == 26) && b.size() > 4) {
        std::vector<uint8_t> payload(b.begin() + 4, b.end());
        // 24 and 26 are answered under the next number, the others under their own. The resize for
        // 25 can only lengthen the payload: six names need 14 + 132 = 146 bytes, and a longer body
        // stays whole.
        const uint8_t answer = sub == 24 ? 25 : sub == 26 ? 27 : sub;
        // The rank names' answer holds 22 bytes a name from byte 14.
        if (answer == 25) payload.resize(std::max<size_t>(payload.size(), 14 + 22 * size_t(payload[0])), 0);
        replies.push_back(WorldMessage(kSetupType, answer, payload));
        return true;
    }
    return false;
}

bool GuildSetupWorld::ReactSkill(const Message& m, bool inGuild, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (!inGuild || m.mainType() != 83 || m.subCommand() != 0 || b.size() < 10) return false;
    const uint32_t id = uint32_t(b[4]) | (uint32_t(b[5]) << 8) | (uint32_t(b[6]) << 16) | (uint32_t(b[7]) << 24);
    const uint8_t level = b[8];
    // The level asked for replaces the held one even if it is lower. This must come before
    // SkillList, so that the list sent shows the new level.
    HoldSkill(id, level, false);
    // 83/6: the result code at byte 8 (0: learned).
    replies.push_back(WorldMessage(83, 6, std::vector<uint8_t>(9, 0)));
    replies.push_back(SkillList());
    return true;
}

// Both skills are stored before the single list goes out, so one message carries the two changes.
void GuildSetupWorld::GrantSiegeSkills(bool inGuild, std::vector<std::vector<uint8_t>>& replies) {
    if (!inGuild) return;
    HoldSkill(kRamSkill, kRamSkillLevel, true);
    HoldSkill(kBallistaSkill, kBallistaSkillLevel, true);
    replies.push_back(SkillList());
}

// A skill already held is updated even when the list is full; a new one beyond 20 is dropped
// without notice. The limit also protects SkillList, whose layout has room for exactly 20 entries.
void GuildSetupWorld::HoldSkill(uint32_t id, uint8_t level, bool keepHigher) {
    for (auto& [skill, held] : m_vecSkills)
        if (skill == id) {
            held = keepHigher ? std::max(held, level) : level;
            return;
        }
    if (m_vecSkills.size() < 20) m_vecSkills.push_back({id, level});
}

std::vector<uint8_t> GuildSetupWorld::SkillList() const {
    // Twenty level bytes fill 20 to 39 and twenty four-byte ids fill 40 to 119, which makes 120
    // bytes. The second skill has its level at 21 and its id at 44. Raising the limit in HoldSkill
    // means moving the ids and enlarging this buffer.
    std::vector<uint8_t> list(120, 0);
    list[16] = uint8_t(m_vecSkills.size());
    for (size_t k = 0; k < m_vecSkills.size(); ++k) {
        list[20 + k] = m_vecSkills[k].second;
        SetupPut32(list, 40 + 4 * k, m_vecSkills[k].first);
    }
    return WorldMessage(83, 5, list);
}

}  // namespace testserver
