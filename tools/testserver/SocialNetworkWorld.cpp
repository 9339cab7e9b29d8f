/*
 * Holds one player's linked session and sends it back in the client's fixed-width layout. A save
 * request or the say line fills the session and marks it stored; only after that are publication
 * results accepted, and these change its published and linked flags. React logs the requests it
 * accepts, while ReactSay does not log.
 */
#include "SocialNetworkWorld.h"

#include <algorithm>

#include "WorldMessages.h"

namespace testserver {

namespace {

// The secret's field is 33 bytes in the save request but 35 in the stored session, so reading and
// writing need their own widths.
constexpr size_t kSocialKeyField = 37, kSocialSaveSecretField = 33, kSocialStoredSecretField = 35;

// The text of a field: up to its first zero, never past the field.
std::string SocialFieldText(const std::vector<uint8_t>& bytes, size_t at, size_t field) {
    std::string out;
    for (size_t i = at; i < at + field && i < bytes.size() && bytes[i]; ++i) out += char(bytes[i]);
    return out;
}

void PutSocialField(std::vector<uint8_t>& bytes, size_t at, size_t field, const std::string& text) {
    // Stops one byte short of the field and leaves the rest alone, so the closing zero comes from
    // the zeroed payload: a 37-byte field takes at most 36 characters.
    for (size_t i = 0; i + 1 < field && i < text.size(); ++i) bytes[at + i] = uint8_t(text[i]);
}

}  // namespace

std::vector<uint8_t> SocialNetworkWorld::StoredSession(const Session& session) {
    std::vector<uint8_t> payload(kStoredBytes, 0);
    PutU64(payload, 0, session.userId);
    PutSocialField(payload, 8, kSocialKeyField, session.keyPart);
    PutSocialField(payload, 8 + kSocialKeyField, kSocialStoredSecretField, session.secret);
    // The flags follow the texts directly: 8 + 37 + 35 = 80.
    payload[80] = session.linked;
    payload[81] = session.published;
    payload[82] = session.told;
    return WorldMessage(kMainType, eSub_StoredSession, payload);
}

std::vector<uint8_t> SocialNetworkWorld::LinkStatus(uint8_t status, uint8_t detail) {
    // Only status 2 carries the detail; for any other the payload is one byte and the detail is
    // dropped.
    if (status == 2) return WorldMessage(kMainType, eSub_LinkStatus, {status, detail});
    return WorldMessage(kMainType, eSub_LinkStatus, {status});
}

bool SocialNetworkWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != kMainType) return false;
    const std::vector<uint8_t> payload = m.payload();
    switch (m.subCommand()) {
    case eSub_SaveSession: {
        if (payload.size() < kSaveBytes) return false;
        m_Requests.push_back(m.bytes);
        uint64_t uid = 0;
        // Reads the id low byte first by starting from the last byte: 2, 0, 0, 0, 1, 0, 0, 0
        // becomes 0x0000000100000002.
        for (int i = 7; i >= 0; --i) uid = uid << 8 | payload[size_t(i)];
        m_Session.userId = uid;
        m_Session.keyPart = SocialFieldText(payload, 8, kSocialKeyField);
        m_Session.secret = SocialFieldText(payload, 8 + kSocialKeyField, kSocialSaveSecretField);
        // The published flag is not reset, so it keeps its value across a new save.
        m_Session.linked = 1;
        m_Session.told = 0;
        m_bStored = true;
        replies.push_back(StoredSession(m_Session));
        return true;
    }
    case eSub_PublishResult: {
        if (payload.empty() || !m_bStored) return false;
        m_Requests.push_back(m.bytes);
        const uint8_t code = payload[0];
        if (code == 0) m_Session.published = 1;
        // Only the link flag falls; the session stays stored, so later results are still answered.
        // Codes not named here change no flag but get the same reply.
        if (code == 3 || code == 5 || code == 6) m_Session.linked = 0;
        replies.push_back(LinkStatus(2, code));
        return true;
    }
    default: return false;
    }
}

bool SocialNetworkWorld::ReactSay(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 20 || (m.subCommand() != 0x10 && m.subCommand() != 0x50)) return false;
    // The word as two-byte characters, low byte first. It is searched for anywhere in the message,
    // so a longer line containing it matches too, but only in lower case.
    static const uint8_t kWord[] = {'p', 0, 'u', 0, 'b', 0, 'l', 0, 'i', 0, 's', 0, 'h', 0};
    if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) == m.bytes.end()) return false;
    m_Session.userId = kSayUserId;
    m_Session.keyPart = "abc123";
    m_Session.secret = "s3cr3t";
    m_Session.linked = 1;
    m_Session.told = 0;
    m_bStored = true;
    replies.push_back(StoredSession(m_Session));
    return true;
}

}  // namespace testserver
