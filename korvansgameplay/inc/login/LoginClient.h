#pragma once
// LoginClient: the client's road to the login server.
//
// Every request opens a fresh connection through the client's own transport
// (a CMessageService of its own, with its own network thread, separate from
// the game-client bridge), sends one request (login/LoginMessages.h), waits
// for one reply while blocking the caller, copies what it needs out of the
// reply, releases the connection and answers a result code
// (ELoginClientResult). The login manager and the character dialogs decide
// what to show for each result (CLoginManager::HandleLoginClientRetError).
//
// Account and password of a login travel enciphered with the login
// triple-DES context (GetLoginDESContext: DES-EDE3, ECB, four independent
// 8-byte blocks each); the key triple is the setting [NETWORK] LOGINDESKEY,
// never in the source and never logged. The key-pad passwords of delete,
// create and enter-with-password travel as narrow text: that is the login
// server's protocol.
//
// The wait polls the connection every 100 ms through Platform::SleepMs (the
// engine's injectable sleep) and calls the wait hook between polls (the
// program keeps its window serviced there). A connection the server closed
// ends the wait at the next poll.
//
// The engine holds one instance (KGamePlayEngine::m_LoginClient). Main
// thread only; requests never overlap.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "login/LoginMessages.h"
#include "MessageReader.h"
#include "MessageService.h"

enum ELoginClientResult : int32_t {
    eLoginClientRes_Failed = -1,
    eLoginClientRes_OK = 1,
    eLoginClientRes_Timeout = 2,
    eLoginClientRes_ExtraReply = 3,
    eLoginClientRes_ShortReply = 4,
    eLoginClientRes_BadBody = 5,
    eLoginClientRes_ConnectError = 6,
    eLoginClientRes_NoMessage = 7,
    eLoginClientRes_Refused = 8,
};

// The world state list of a login reply: the raw size the server gave
// (bytes, its own 4 included) and the entries.
struct SLoginWorldStateList {
    uint32_t dwRawSize = 0;
    KVector<SLoginWorldEntry> vecEntry;
};

class LoginClient {
public:
    // The built-in fallback address of SetLoginInfo (a private-network
    // address): what an address that cannot be stored is replaced with.
    static constexpr const char* kFallbackAddress = "10.0.0.100";
    static constexpr uint32_t kPollMs = 100;
    static constexpr int kConnectSteps = 10000;  // x 10 ms for the session setup
    static constexpr size_t kAddressBytes = 16;

    LoginClient();
    ~LoginClient();
    LoginClient(const LoginClient&) = delete;
    LoginClient& operator=(const LoginClient&) = delete;

    // Starts the transport and copies the region number. 1.
    int Init();
    // Stops the transport. 1.
    int Close();
    // The login server: an address of 1 to 15 characters is stored, any other
    // gives the fallback address; the port is stored as 16 bits.
    void SetLoginInfo(const char* address, int32_t port);

    // Types 0 and 11. account and password are narrow buffers of at least 32
    // bytes, zero-filled behind the text. The world list text (UTF-16 bytes)
    // goes to textBuffer (textLimit bytes at most); the world states to
    // states; the account record is sent in part and replaced.
    int GameLogin(const char* account, const char* password, int32_t timeout, SLoginReplyHeader* header,
                  uint8_t* textBuffer, int32_t textLimit, SLoginWorldStateList* states, SLoginAccountInfo* accountInfo,
                  uint32_t launcherValue1, uint32_t launcherValue2, uint8_t launcherValue3);
    int GetGamePlayerList(int32_t timeout, SLoginReplyHeader* header, KVector<SLoginPlayerInfo>* players);
    // address receives reply word 0 (IPv4, network byte order), port word 1,
    // values all six words.
    int SelectGamePlayer(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header,
                         uint32_t* address, int32_t* port, uint32_t values[6]);
    // Type 3 (with the key-pad password) and type 6 (cancels a pending
    // deletion).
    int DeleteGamePlayer(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header,
                         const KBasicString& password);
    int DeleteGamePlayer(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header);
    int LoginGameByEnterPassWord(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header,
                                 const KBasicString& password);
    int CreateGamePlayer(const SCreateGamePlayerInfo& info, SLoginPlayerInfo* player, int32_t timeout,
                         SLoginReplyHeader* header);
    int SelectGameWorld(uint32_t world, uint32_t branch, int32_t timeout, SLoginReplyHeader* header);
    int CheckCharName(const SLoginNameRecord& name, int32_t timeout, SLoginReplyHeader* header);
    int PlayerReName(const SLoginReNameRecord& record, int32_t timeout, SLoginReplyHeader* header);
    // The 12 bytes of the reply, any 12 bytes: digits 0-9 in button order.
    int GetKeyPadNum(uint8_t keyPad[kKeyPadReplyBytes], int32_t timeout);
    int GameLogout(int32_t timeout, SLoginReplyHeader* header);

    // ---- reply readers: the bytes of one reply message (header included).
    // Each answers the request's result; what it takes out lands in the
    // client or the caller's outputs as the request describes. The fuzz
    // target and the tests feed them directly. ----
    int ReadLoginReply(CMessageReader& reply, SLoginReplyHeader* header, uint8_t* textBuffer, int32_t textLimit,
                       SLoginWorldStateList* states, SLoginAccountInfo* accountInfo);
    static int ReadPlayerListReply(CMessageReader& reply, SLoginReplyHeader* header,
                                   KVector<SLoginPlayerInfo>* players);
    static int ReadSelectPlayerReply(CMessageReader& reply, SLoginReplyHeader* header, uint32_t values[6]);
    static int ReadCreateReply(CMessageReader& reply, SLoginReplyHeader* header, SLoginPlayerInfo* player);
    int ReadSelectWorldReply(CMessageReader& reply, SLoginReplyHeader* header);
    static int ReadPlainReply(CMessageReader& reply, SLoginReplyHeader* header);
    static int ReadKeyPadReply(CMessageReader& reply, uint8_t keyPad[kKeyPadReplyBytes]);
    // A player record as it is kept: terminator forced, a character type
    // above 9 refused (false, with a log line), system-function items of
    // the checked heads lose their merge id.
    static bool AcceptPlayerRecord(SLoginPlayerInfo& player);

    // The login body as the next login leaves it (tests).
    const uint8_t* GetLoginBody() const { return m_abyLoginBody; }
    // Builds the login body and the request type of a login; 4 when the
    // account is over 12 or the password over 16 characters (nothing to
    // send), 1 otherwise.
    int BuildLoginBody(const char* account, const char* password, const SLoginAccountInfo& accountInfo,
                       uint32_t launcherValue1, uint32_t launcherValue2, uint8_t launcherValue3, uint32_t* type);

    // Called between the polls of a wait (the program services its window).
    void SetWaitHook(std::function<void()> hook) { m_WaitHook = std::move(hook); }

    // The world ticket: the next world selection sends it. The login manager
    // sets it from the launcher token or the publisher module, the item mall
    // from its message 28/23.
    void SetWorldTicket(const uint8_t ticket[kWorldTicketBytes]);

    // ---- members ----
    char m_szServerAddr[kAddressBytes] = {};
    uint16_t m_wServerPort = 0;
    SLoginRequestHeader m_RequestHeader;
    uint8_t m_abyLoginBody[kLoginBodyBytes] = {};
    CMessageService m_MessageService;
    CMessageConnection* m_pConnection = nullptr;
    uint8_t m_abyLoginTicket[kLoginTicketBytes] = {};
    uint32_t m_dwLoginWordA = 0;
    uint32_t m_dwLoginWordB = 0;
    int32_t m_nRegionNo = 0;
    uint8_t m_abyWorldTicket[kWorldTicketBytes] = {};

private:
    struct SRequestTexts {
        const char16_t* timeout;
        const char16_t* connectError;
        const char16_t* noConnection;  // null: no connection object gives -1 without a line
    };
    // Connects, sends header and body, waits: 1 with the reply in *reply
    // (the caller releases it with ReleaseRequest), or the request's result.
    int Exchange(uint32_t type, const void* body, size_t bodySize, int32_t waitLimitMs, const SRequestTexts& texts,
                 int32_t noMessageResult, CMessageBlock** reply);
    void ReleaseRequest(CMessageBlock* reply);
    // A request whose reply header decides alone.
    int PlainRequest(uint32_t type, const void* body, size_t bodySize, int32_t timeout, SLoginReplyHeader* header,
                     const SRequestTexts& texts);
    void FillHeader(uint32_t type, bool withTicket);

    std::function<void()> m_WaitHook;
};

// The 16-byte MD5 digest of a byte buffer (OpenSSL), fed in pieces of at
// most 16384 bytes.
void ComputeMD5(const void* data, size_t length, uint8_t digest[16]);
