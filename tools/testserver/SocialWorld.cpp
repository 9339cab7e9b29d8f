/*
 * Answers friends and mail requests from fixed data plus one piece of state, the list of names
 * added so far. React picks a branch by main type and sub command, checks the payload length,
 * reads fields at fixed offsets and appends finished messages to replies. The added names only
 * raise the friend counts; Bob is the only friend whose id or record is sent. Some requests are
 * accepted with true and no reply, while false leaves the message to the caller.
 */
#include "SocialWorld.h"

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kFriends = 25, kMail = 24;

// Writes the low byte first and grows the buffer when the field runs past its end; bytes skipped
// by the growth are zero.
void SocialPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void SocialPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    if (b.size() < at + 8) b.resize(at + 8, 0);
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void SocialPutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) SocialPut16(b, at + 2 * i, uint16_t(text[i]));
}
// Bytes past the end count as zero, so a short buffer is never overrun. Callers that need a whole
// id check the length themselves.
uint64_t Get64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8 && at + size_t(i) < b.size(); ++i) v |= uint64_t(b[at + size_t(i)]) << (8 * i);
    return v;
}
// A name of the payload (units to a zero unit, at most 16).
std::u16string GetText(const std::vector<uint8_t>& b, size_t at) {
    std::u16string text;
    // The bound asks for both bytes of a unit, so an odd last byte is dropped.
    for (size_t i = 0; i < 16 && at + 2 * i + 1 < b.size(); ++i) {
        const char16_t c = char16_t(b[at + 2 * i] | (b[at + 2 * i + 1] << 8));
        if (!c) break;
        text.push_back(c);
    }
    return text;
}

}  // namespace

std::vector<uint8_t> SocialWorld::MailList(uint8_t list, uint8_t page) {
    std::vector<uint8_t> p(8, 0);
    p[0] = list;
    p[1] = page;
    if (list == 0 && page == 0) {
        p[2] = 1;  // one received mail
        p[4] = 1;  // one entry on this page
        // The entry takes 244 bytes after the 8-byte head. The sender at 174 has 34 bytes before
        // the next name at 208, enough for 16 units and a closing zero.
        p.resize(8 + 244, 0);
        SocialPut64(p, 8, kBobMailId);
        p[8 + 8] = 1;   // its number
        p[8 + 9] = 2;   // a player's mail, not read
        p[8 + 10] = 1;  // it holds an attachment
        SocialPutText(p, 8 + 12, u"Hello");
        SocialPutText(p, 8 + 174, u"Bob");
        SocialPutText(p, 8 + 208, u"Newbie");
    }
    return WorldMessage(kMail, 1, p);
}

std::vector<uint8_t> SocialWorld::BobMailDetail() {
    const std::u16string sender = u"Bob", title = u"Hello", text = u"A gift for the road.";
    // The text has 20 units, so the buffer is 210 + 2 * 21 = 252 bytes. The extra unit stays zero
    // and ends the text, and the attachment starts at 252.
    std::vector<uint8_t> p(210 + 2 * (text.size() + 1), 0);
    p[0] = 0;  // the received list
    p[1] = 2;  // a player's mail
    p[2] = 0;  // its row
    p[3] = uint8_t(title.size());
    p[4] = uint8_t(sender.size());
    p[5] = 1;  // one attachment
    p[8] = kBobMailGold;
    SocialPut16(p, 12, uint16_t(text.size()));
    SocialPutText(p, 14, sender);
    SocialPutText(p, 48, title);
    SocialPutText(p, 210, text);
    // The attachment: the item's head (id, count 1) and no tagged fields.
    const size_t at = p.size();
    p.resize(at + 278, 0);
    SocialPut16(p, at + 2, 17);
    // 1001 is 0x03E9, so the bytes are E9 and 03. Only the low 16 bits of the id are written.
    p[at + 4] = uint8_t(kBobMailItem);
    p[at + 5] = uint8_t(kBobMailItem >> 8);
    p[at + 7] = 1;
    return WorldMessage(kMail, 2, p);
}

bool SocialWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t> payload = m.payload();
    const uint8_t sub = m.subCommand();
    if (m.mainType() == kFriends) {
        if (sub == 3) {
            std::vector<uint8_t> p(8 + 50, 0);
            // Bob is not in m_vecAdded, hence the 1: after two additions both counts are 3.
            p[2] = uint8_t(1 + m_vecAdded.size());  // group 0
            p[7] = uint8_t(1 + m_vecAdded.size());  // group 5, all
            replies.push_back(WorldMessage(kFriends, 3, p));
            return true;
        }
        if (sub == 20 && !payload.empty() && payload[0] == 1) {
            std::vector<uint8_t> p(16, 0);
            p[1] = 5;  // group
            p[2] = 0;  // page
            p[3] = 1;  // ids
            p[4] = uint8_t(1 + m_vecAdded.size());
            p[5] = 1;  // online
            SocialPut64(p, 8, kBobId);
            replies.push_back(WorldMessage(kFriends, 4, p));
            return true;
        }
        // Other forms of the page request are accepted without a reply.
        if (sub == 20) return true;
        if (sub == 26 && payload.size() >= 4) {
            const uint8_t type = payload[0];
            std::vector<uint64_t> known;
            // Stops at the client's count or at the last whole id that fits: a count of 3 in a
            // 20-byte payload reads two ids, as 4 + 16 = 20. Unknown ids are skipped, and a
            // repeated Bob gets a record each time.
            for (size_t i = 0; i < payload[1] && 4 + 8 * i + 8 <= payload.size(); ++i)
                if (Get64(payload, 4 + 8 * i) == kBobId) known.push_back(kBobId);
            std::vector<uint8_t> p(4, 0);
            p[0] = type;
            p[1] = uint8_t(known.size());
            p[2] = 1;  // the online mask of basic records
            for (uint64_t id : known) {
                // The record starts at the current end of the buffer. Its size follows the type,
                // and any type but 0 and 1 takes the 68-byte form.
                const size_t at = p.size();
                if (type == 0) {
                    p.resize(at + 104, 0);
                    SocialPut64(p, at, id);
                    SocialPutText(p, at + 8, u"Bob");
                    SocialPutText(p, at + 42, u"Hello there");
                    p[at + 96] = kBobLevel;
                    p[at + 98] = 1;  // online
                } else if (type == 1) {
                    p.resize(at + 44, 0);
                    SocialPut64(p, at, id);
                    SocialPutText(p, at + 8, u"Bob");
                } else {
                    p.resize(at + 68, 0);
                    SocialPut64(p, at, id);
                    p[at + 12] = 1;
                    p[at + 13] = kBobLevel;
                }
            }
            replies.push_back(WorldMessage(kFriends, 26, p));
            return true;
        }
        if (sub == 0 && payload.size() >= 6) {
            const std::u16string name = GetText(payload, 4);
            std::vector<uint8_t> p(38, 0);
            if (name == u"Nobody") {
                p[2] = 9;
            } else {
                // The name goes in before the count is taken, so the first addition reports 2. A
                // repeated name is added and counted again.
                m_vecAdded.push_back(name);
                p[1] = 0;  // group 0
                p[2] = 0;  // result: added
                p[3] = uint8_t(1 + m_vecAdded.size());
            }
            // GetText returns at most 16 units, so the name ends by byte 36 and the 38-byte answer
            // keeps a closing zero.
            SocialPutText(p, 4, name);
            replies.push_back(WorldMessage(kFriends, 0, p));
            return true;
        }
        return false;
    }
    if (m.mainType() == kMail) {
        if (sub == 1 && payload.size() >= 3) {
            // The request carries the page before the list, the reverse of MailList's parameters.
            replies.push_back(MailList(payload[2], payload[1]));
            return true;
        }
        if (sub == 2 && payload.size() >= 12 && payload[1] == 0 && Get64(payload, 4) == kBobMailId) {
            replies.push_back(BobMailDetail());
            return true;
        }
        if (sub == 3 && payload.size() >= 2) {
            // The result goes out before the list. MailList reads no state, so list 0 still shows
            // Bob's mail after a deletion.
            replies.push_back(WorldMessage(kMail, 6, {3, 0, 0, 0}));
            replies.push_back(MailList(payload[1], 0));
            return true;
        }
        if (sub == 0 || sub == 4 || sub == 5) {
            replies.push_back(WorldMessage(kMail, 6, {sub, 0, 0, 0}));
            return true;
        }
        return false;
    }
    // 86/6 (the marriage instance list) is the DNA world's (DnaWorld.h).
    return false;
}

}  // namespace testserver
