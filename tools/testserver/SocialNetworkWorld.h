#pragma once
// The test server's social-network link (main type 81): it keeps the
// player's stored session and answers the publishing window's requests as
// the client reads them.
//
//   81/0 the session to store     -> 81/4: the stored session (83 bytes:
//        (route 3: the user id,      the user id, the key part in 37 bytes,
//        the key part before "-"     the secret in 35, then the linked,
//        in 37 bytes, the secret     published and told flags), now linked;
//        in 33, 6 zero bytes)        a request under 78 bytes is dropped
//   81/2 a publication's result   -> 81/3 status 2 with the result as its
//        (route 3: the code, 3       detail: 0 published (the flag is set),
//        zero bytes)                 3, 5 and 6 the link lost (unlinked);
//                                    nothing while no session is stored
//   the say line "publish"        -> 81/4: a session stored as a browser
//                                    login would have it (kSayUserId, the
//                                    key part "abc123", the secret
//                                    "s3cr3t"), now linked; the publishing
//                                    session plays a publication with it
//
// The requests are kept whole (Requests()). Written from the protocol.
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class SocialNetworkWorld {
public:
    static constexpr uint8_t kMainType = 81;
    enum : uint8_t { eSub_SaveSession = 0, eSub_PublishResult = 2, eSub_LinkStatus = 3, eSub_StoredSession = 4 };
    // The fields of 81/0 the world reads (the user id, the key part and
    // the secret) and the stored session of 81/4.
    static constexpr size_t kSaveBytes = 8 + 37 + 33;
    static constexpr size_t kStoredBytes = 83;

    struct Session {
        uint64_t userId = 0;
        std::string keyPart;  // at most 36 bytes (37 with its zero)
        std::string secret;   // at most 34 bytes (35 with its zero)
        uint8_t linked = 0, published = 0, told = 0;
        bool operator==(const Session&) const = default;
    };

    // 81/4 of the session (texts cut to their fields, always zero-ended).
    static std::vector<uint8_t> StoredSession(const Session& session);
    // 81/3: the status, and the detail after status 2.
    static std::vector<uint8_t> LinkStatus(uint8_t status, uint8_t detail = 0);

    // Answers a request above; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The say line "publish"; false for any other message.
    static constexpr uint64_t kSayUserId = 0x0000000100000002ull;
    bool ReactSay(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    const Session& Stored() const { return m_Session; }
    bool HasSession() const { return m_bStored; }
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }

private:
    Session m_Session;
    bool m_bStored = false;
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
