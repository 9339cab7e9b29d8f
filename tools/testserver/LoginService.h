#pragma once
// The local test server's login service: the server side of the
// login-server protocol (korvansgameplay/inc/login/LoginMessages.h), written
// from the protocol like the rest of the server. It runs in a Server of its
// own (Config::requestHandler): every connection carries one request and
// gets its reply.
//
// The character requests change the logged-in account: create (4) adds the
// character of the request with its chosen face, hair and hair colour (the
// 240-byte record answers), check name (7)
// refuses a name in use (result 7), delete (3) and entry with password (12)
// refuse a second password that differs from the account's (result 12),
// delete marks the character for deletion, undelete (6) clears the mark,
// rename (10) renames and clears the rename flag, a taken name refused with
// result 7. The key pad (8) answers its 12 digits.
//
// It holds accounts with their passwords and characters, the world list
// text and world states of the login reply, the dispatch address, port and
// login words of the character-selection reply (the game server's port and
// the six words its handshake expects: Config::expectedLoginValues), and
// scripted answers: a refusal per request type, raw replies per type (cut,
// doubled, anything), or no reply at all. It deciphers the account and
// password of a login with the login key triple ([NETWORK] LOGINDESKEY),
// and keeps a record of the newest requests with the texts it deciphered.
//
// Many clients use one service at once. A login that succeeds hands its
// client a ticket of its own (the login reply's 16 bytes, which the client
// sends back with every later request), and every later request acts for
// the account its ticket names: one client's failed login, or its
// characters, change nothing for another. A request with the zero ticket
// (a caller that carries no ticket, such as a test's own request) acts for
// the newest login; a ticket the service never handed out, or one it has
// forgotten, is refused with result 3. What the service keeps is bounded:
// the newest requests (Config::recordRequests, recordBytes), the newest
// logins (Config::maxLogins), and at most kMaxCharacters characters an
// account, the most one character-list reply carries (a creation beyond
// them is refused with result kRefusedListFull: "The character list is
// full.").
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "login/LoginMessages.h"

namespace testserver {

struct LoginAccount {
    std::string name;
    std::string password;  // as the client sends it (region 6: the digest text)
    std::vector<SLoginPlayerInfo> characters;
    // The second password of deletion (3) and entry (12); empty: any text.
    std::string secondPassword;
};

// One request as the service received it.
struct LoginRequest {
    std::vector<uint8_t> bytes;  // the whole message, header first
    uint32_t type = 0;
    SLoginRequestHeader header;
    std::vector<uint8_t> body;
    // Logins: the deciphered account and password buffers (32 bytes each,
    // zero fill included) and the lengths sent.
    std::string account;
    std::string password;
    uint16_t accountLength = 0;
    uint16_t passwordLength = 0;
};

class LoginService {
public:
    struct Config {
        std::array<uint8_t, 24> loginKeys{};
        std::vector<LoginAccount> accounts;
        std::u16string worldText = u"Sample,0,0,0,Line1";
        std::vector<SLoginWorldEntry> worldStates;
        // The character-selection reply: word 0 the dispatch address
        // (127.0.0.1), word 1 the game server's port, then four login words.
        uint16_t gamePort = 0;
        std::array<uint32_t, 4> loginWords = {0x1111, 0x2222, 0x4444, 0x5555};
        uint32_t loginWordA = 0xA0A0A0A0u;
        uint32_t loginWordB = 0x0B0B0B0Bu;
        // Scripted answers by request type.
        std::map<uint32_t, int16_t> refusals;                            // result field of a refusal
        // Which of the ten digit orders the first key pad shows (KeyPadOrder).
        uint32_t keyPadFirst = 0;
        // The count of pads shown so far, shared with the world's
        // change-password pads (SessionWorld::Options::keyPadCount) so that
        // the pad after the entry's shows another order; unset, the service
        // counts its own.
        std::atomic<uint32_t>* keyPadCount = nullptr;
        std::map<uint32_t, std::vector<std::vector<uint8_t>>> rawReplies;  // sent instead of the reply
        std::map<uint32_t, bool> silent;                                  // no reply at all
        // Refuse the first N world selections (result field 8), then accept.
        int refuseWorldSelections = 0;
        // The record keeps the newest requests, at most this many and about
        // this many bytes; RequestCount counts them all.
        size_t recordRequests = 1024;
        size_t recordBytes = size_t(1) << 20;
        // The logins remembered at once; a new one past them makes the one
        // used least recently forget its ticket.
        size_t maxLogins = 4096;
    };

    // The largest message of the transport, and so the most characters a
    // character-list reply (the reply header, a count, 240 bytes each)
    // holds: 34.
    static constexpr size_t kMaxMessageBytes = 8192;
    static constexpr size_t kMaxCharacters =
        (kMaxMessageBytes - kLoginReplyHeaderBytes - 4) / kLoginPlayerInfoBytes;
    // The result field of a creation the character list has no room for.
    static constexpr int16_t kRefusedListFull = 10;
    // The result field of a request that names no login.
    static constexpr int16_t kRefusedNoLogin = 3;

    explicit LoginService(Config config);

    // The replies to one request message (usually one).
    std::vector<std::vector<uint8_t>> Handle(const uint8_t* data, size_t size);

    // The record of the character with this id (low word, then high) in any
    // account, as the character list shows it; false when there is none.
    // Safe from another thread (the game server's, for the spawn's look).
    bool CharacterById(uint64_t id, SLoginPlayerInfo& out);

    // The newest requests (oldest first), and how many were received in all.
    std::vector<LoginRequest> Requests();
    uint64_t RequestCount();
    void ClearRequests();
    // Bytes the request record holds now, and the logins remembered.
    size_t RecordBytes();
    size_t LoginCount();
    // The six words the character-selection reply names (and the game
    // server's handshake expects with words 2 and 3 replaced by the
    // character's id).
    std::array<uint32_t, 6> SelectWords() const;
    static std::array<uint32_t, 6> ExpectedDispatchWords(const std::array<uint32_t, 6>& select, uint32_t idLow,
                                                         uint32_t idHigh);

    // The sample login of the executable: a world text with every branch
    // status (world 2 not listed, a world without branches) and states to
    // match, and characters with a pending deletion, deletion restrictions
    // and the rename flag.
    static std::u16string SampleWorldText();
    static std::vector<SLoginWorldEntry> SampleWorldStates();
    static std::vector<SLoginPlayerInfo> SampleCharacters();
    // A character record with a name, an id and a character type.
    static SLoginPlayerInfo MakeCharacter(const std::u16string& name, uint32_t idLow, uint32_t idHigh,
                                          uint8_t charType = 0);
    // Triple DES (EDE3, ECB) over whole 8-byte blocks.
    static std::vector<uint8_t> Encipher(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size);
    static std::vector<uint8_t> Decipher(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size);

private:
    using Ticket = std::array<uint8_t, kLoginTicketBytes>;
    struct Login {
        LoginAccount* account = nullptr;
        uint64_t lastUse = 0;  // the request count when it was last used
    };

    std::vector<uint8_t> Reply(int16_t result, const std::vector<uint8_t>& body = {}) const;
    std::vector<uint8_t> Answer(LoginRequest& request);
    // The account the request's ticket names (nullptr: none).
    LoginAccount* LoggedIn(const SLoginRequestHeader& header);
    Ticket AddLogin(LoginAccount* account);
    void RecordLocked(LoginRequest request);
    static SLoginPlayerInfo* FindCharacter(LoginAccount* account, uint32_t idLow, uint32_t idHigh);
    bool NameTaken(const std::u16string& name) const;

    Config m_config;
    std::mutex m_mutex;
    std::deque<LoginRequest> m_requests;  // the record, oldest first
    size_t m_nRecordBytes = 0;
    uint64_t m_nRequests = 0;
    std::map<Ticket, Login> m_logins;
    uint64_t m_nLogins = 0;  // logins handed a ticket so far
    LoginAccount* m_pNewest = nullptr;  // the newest login's (the zero ticket's)
    uint8_t m_abyWorldTicket[kWorldTicketBytes] = {};
    int m_nWorldRefusals = 0;
    uint32_t m_nNextId = 100;
    uint32_t m_nKeyPadOrders = 0;  // key-pad orders handed out so far
};

}  // namespace testserver
