/*
 * Talks to the login server, with a new connection for each request. A request writes its body and
 * passes it to Exchange, which connects, sends header and body and polls for a single reply. A
 * reader method then checks that reply, and ReleaseRequest gives it back and closes the
 * connection. An accepted login leaves two words and a ticket in the client, which the headers of
 * later requests carry; world selection keeps a second ticket of its own. Init must run before the
 * first request, since it starts the message service and sets the region.
 */
#include "login/LoginClient.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "login/LoginManager.h"
#include "MessageWriter.h"
#include "PlatformClock.h"
#include "TripleDES.h"

namespace {

template <class... A>
void LoginClientLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

// The system-function flag bit that makes a login model's item lose its
// merge id.
constexpr uint32_t kSystemFunctionMergeFlag = 0x2000000u;

// Counts up to the zero byte but at most limit, so a result equal to limit means that no
// terminator was found in that range.
size_t NarrowLength(const char* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

// Text into a fixed field, zero-filled first; at most field - 1 bytes, so
// the field always ends in a zero and nothing is written past it.
void PutTextField(uint8_t* field, size_t fieldBytes, const std::string& text) {
    std::memset(field, 0, fieldBytes);
    std::memcpy(field, text.data(), std::min(text.size(), fieldBytes - 1));
}

// Keeps the low byte of each UTF-16 unit: U+0041 becomes 0x41, U+4E2D becomes 0x2D. Only texts
// whose units are below 256 keep their values.
std::string NarrowText(const KBasicString& text) {
    std::string out;
    for (char16_t unit : text.View()) out.push_back(char(uint8_t(unit)));
    return out;
}

}  // namespace

// Leaves 16 zero bytes if the context cannot be made or the digest cannot start. Null data is
// hashed as empty input, whatever the length says. The input goes in by pieces of at most 16384:
// 40000 bytes make 16384, 16384 and 7232.
void ComputeMD5(const void* data, size_t length, uint8_t digest[16]) {
    std::memset(digest, 0, 16);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) return;
    if (EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        size_t left = data ? length : 0;
        while (left > 0) {
            const size_t piece = std::min<size_t>(left, 16384);
            EVP_DigestUpdate(context, bytes, piece);
            bytes += piece;
            left -= piece;
        }
        unsigned int size = 0;
        EVP_DigestFinal_ex(context, digest, &size);
    }
    EVP_MD_CTX_free(context);
}

LoginClient::LoginClient() = default;

LoginClient::~LoginClient() {
    // The login words and ticket stand for the session: not left behind.
    std::memset(m_abyLoginBody, 0, sizeof(m_abyLoginBody));
    std::memset(m_abyLoginTicket, 0, sizeof(m_abyLoginTicket));
}

// Connect needs the running service, and BuildLoginBody picks the request type, the key fields and
// the region code from m_nRegionNo, so a login before this call would use the wrong region.
int LoginClient::Init() {
    K_GUARD_BEGIN
    m_MessageService.Start();
    m_nRegionNo = KSystemConfig::Instance()->m_nRegionNo;
    return 1;
    K_GUARD_END(u"LoginClient::Init")
}

int LoginClient::Close() {
    K_GUARD_BEGIN
    if (m_pConnection) {
        m_pConnection->Close();
        m_pConnection = nullptr;
    }
    m_MessageService.Stop();
    return 1;
    K_GUARD_END(u"LoginClient::Close")
}

// Null, empty and too long addresses all fall back to kFallbackAddress. NarrowLength stops at
// kAddressBytes, so an address without a zero in that range counts as too long. The port is cut to
// 16 bits and must lie in 0 to 65535.
void LoginClient::SetLoginInfo(const char* address, int32_t port) {
    K_GUARD_BEGIN
    const size_t length = address ? NarrowLength(address, kAddressBytes) : 0;
    std::memset(m_szServerAddr, 0, sizeof(m_szServerAddr));
    if (length >= 1 && length <= kAddressBytes - 1)
        std::memcpy(m_szServerAddr, address, length);
    else
        std::memcpy(m_szServerAddr, kFallbackAddress, std::strlen(kFallbackAddress));
    m_wServerPort = uint16_t(port);
    K_GUARD_END(u"LoginClient::SetLoginInfo")
}

void LoginClient::SetWorldTicket(const uint8_t ticket[kWorldTicketBytes]) {
    K_GUARD_BEGIN
    if (ticket) std::memcpy(m_abyWorldTicket, ticket, kWorldTicketBytes);
    K_GUARD_END(u"LoginClient::SetWorldTicket")
}

// The two words and the ticket come from the login reply and tie a request to its session. Login
// requests leave the ticket out, because it only arrives with their reply.
void LoginClient::FillHeader(uint32_t type, bool withTicket) {
    K_GUARD_BEGIN
    m_RequestHeader.dwType = type;
    m_RequestHeader.dwReserved = 0;
    m_RequestHeader.dwLoginWordA = m_dwLoginWordA;
    m_RequestHeader.dwLoginWordB = m_dwLoginWordB;
    if (withTicket) std::memcpy(m_RequestHeader.abyTicket, m_abyLoginTicket, kLoginTicketBytes);
    K_GUARD_END(u"LoginClient::FillHeader")
}

// Ends an exchange: gives the reply block back and closes the connection. Paths that have no reply
// pass null. Reading from the block must be finished by then.
void LoginClient::ReleaseRequest(CMessageBlock* reply) {
    K_GUARD_BEGIN
    if (reply) reply->Release();
    if (m_pConnection) {
        m_pConnection->Close();
        m_pConnection = nullptr;
    }
    K_GUARD_END(u"LoginClient::ReleaseRequest")
}

// Runs one request up to its reply. On eLoginClientRes_OK the caller holds *reply and must call
// ReleaseRequest after reading it; on other results *reply is null and no connection is left open
// for the caller to close. noMessageResult is returned when one reply was counted but cannot be
// taken out.
int LoginClient::Exchange(uint32_t type, const void* body, size_t bodySize, int32_t waitLimitMs,
                          const SRequestTexts& texts, int32_t noMessageResult, CMessageBlock** reply) {
    K_GUARD_BEGIN
    *reply = nullptr;
    m_pConnection = nullptr;
    const int connected = m_MessageService.Connect(m_szServerAddr, m_wServerPort, &m_pConnection, kConnectSteps);
    if (connected != 1) {
        m_pConnection = nullptr;
        LoginClientLog(LOG_ERROR, u"%s\n", texts.connectError);
        return eLoginClientRes_ConnectError;
    }
    if (!m_pConnection) {
        // Covers a Connect that reports success without giving a connection. Requests with no text
        // for this case get eLoginClientRes_Failed, the others a log line and
        // eLoginClientRes_ConnectError.
        if (!texts.noConnection) return eLoginClientRes_Failed;
        LoginClientLog(LOG_ERROR, u"%s\n", texts.noConnection);
        return eLoginClientRes_ConnectError;
    }
    FillHeader(type, type != eLoginReq_GameLogin && type != eLoginReq_LauncherLogin);
    CMessageWriter head;
    m_RequestHeader.Write(head);
    m_pConnection->PutMessage(head.Data(), head.Length(), body, int32_t(bodySize));
    m_pConnection->Flush();

    int32_t count = 0;
    // Elapsed time is counted in sleeps, not read from a clock, so time spent in m_WaitHook comes
    // on top. A waitLimitMs of 0 skips the loop and ends as a timeout.
    for (int32_t elapsed = 0; elapsed < waitLimitMs; elapsed += int32_t(kPollMs)) {
        count = m_pConnection->GetRecvCount();
        if (count != 0) break;
        Platform::SleepMs(kPollMs);
        if (m_WaitHook) m_WaitHook();
    }
    if (count < 0) {
        // The server went away without a reply: said at once, not waited out.
        LoginClientLog(LOG_ERROR, u"%s (the login server closed the connection)\n", texts.connectError);
        ReleaseRequest(nullptr);
        return eLoginClientRes_ConnectError;
    }
    if (count == 0) {
        LoginClientLog(LOG_ERROR, u"%s\n", texts.timeout);
        ReleaseRequest(nullptr);
        return eLoginClientRes_Timeout;
    }
    // One request has one answer; with two or more it is unclear which belongs to it, so none is
    // read.
    if (count > 1) {
        ReleaseRequest(nullptr);
        return eLoginClientRes_ExtraReply;
    }
    CMessageBlock* message = nullptr;
    if (m_pConnection->PopRecv(&message) != 1 || !message) {
        ReleaseRequest(nullptr);
        return noMessageResult;
    }
    *reply = message;
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::Exchange")
}

// Reads the common header and leaves the reader right after it, so other readers call it first and
// go on with their own fields. The header is handed out on a refusal too, so the caller can look
// at sResult; a short reply leaves it untouched.
int LoginClient::ReadPlainReply(CMessageReader& reply, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    SLoginReplyHeader read;
    if (!read.Read(reply)) return eLoginClientRes_ShortReply;
    if (header) *header = read;
    return read.sResult == 1 ? eLoginClientRes_OK : eLoginClientRes_Refused;
    K_GUARD_END(u"LoginClient::ReadPlainReply")
}

// Serves requests whose reply is read no further than the header. The wait is three times the
// timeout: 5000 waits for about 15 seconds.
int LoginClient::PlainRequest(uint32_t type, const void* body, size_t bodySize, int32_t timeout,
                              SLoginReplyHeader* header, const SRequestTexts& texts) {
    K_GUARD_BEGIN
    CMessageBlock* reply = nullptr;
    const int exchanged = Exchange(type, body, bodySize, timeout * 3, texts, eLoginClientRes_NoMessage, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    const int result = ReadPlainReply(reader, header);
    ReleaseRequest(reply);
    return result;
    K_GUARD_END(u"LoginClient::PlainRequest")
}

// ---- login --------------------------------------------------------------------------------------

int LoginClient::BuildLoginBody(const char* account, const char* password, const SLoginAccountInfo& accountInfo,
                                uint32_t launcherValue1, uint32_t launcherValue2, uint8_t launcherValue3,
                                uint32_t* type) {
    // Fills m_abyLoginBody and picks the request type. account and password must each point to at
    // least kLoginCipherBytes readable bytes, because the whole field is copied and not just the
    // text. Too long texts give eLoginClientRes_ShortReply before anything is written to the body.
    K_GUARD_BEGIN
    const CLoginManager* manager = CLoginManager::Exists() ? CLoginManager::Instance() : nullptr;
    const bool launcher = manager && manager->m_bLauncherLogin;
    const bool keyUsed = manager && manager->m_bAuthKeyUsed;
    // In regions 2 and 4 a launcher start alone is not enough: region 2 without a used key sends
    // eLoginReq_GameLogin, with one eLoginReq_LauncherLogin. Region 0 needs only the launcher
    // flag.
    const bool keyRegion = m_nRegionNo == 2 || m_nRegionNo == 4;
    *type = (launcher && (!keyRegion || keyUsed)) ? eLoginReq_LauncherLogin : eLoginReq_GameLogin;

    const size_t accountLength = NarrowLength(account, kLoginCipherBytes);
    size_t passwordLength = NarrowLength(password, kLoginCipherBytes);
    // The region 6 dialog takes up to 20 password characters, so a length above the maximum is
    // capped here; in other regions the next check refuses it.
    if (m_nRegionNo == 6 && passwordLength > kLoginPasswordMaxChars) passwordLength = kLoginPasswordMaxChars;
    if (accountLength > kLoginAccountMaxChars || passwordLength > kLoginPasswordMaxChars)
        return eLoginClientRes_ShortReply;

    uint8_t* body = m_abyLoginBody;
    KByteWriter values(body, kLoginBodyBytes);
    values.WriteU32(launcherValue1);
    values.WriteU32(launcherValue2);

    TripleDESContext* context = GetLoginDESContext();
    uint8_t plain[kLoginCipherBytes];
    std::memcpy(plain, account, kLoginCipherBytes);
    // Each 8-byte block is encrypted on its own into the same place of the body field. A block
    // that fails, or a missing key, leaves zeros there instead of plain text, and the body is
    // still completed.
    for (size_t block = 0; block < kLoginCipherBytes / kDESBlockBytes; ++block)
        if (!context || !TripleDESEncryptBlock(context, plain + 8 * block, body + eLoginBody_Account + 8 * block))
            std::memset(body + eLoginBody_Account + 8 * block, 0, 8);
    std::memcpy(plain, password, kLoginCipherBytes);
    for (size_t block = 0; block < kLoginCipherBytes / kDESBlockBytes; ++block)
        if (!context || !TripleDESEncryptBlock(context, plain + 8 * block, body + eLoginBody_Password + 8 * block))
            std::memset(body + eLoginBody_Password + 8 * block, 0, 8);
    std::memset(plain, 0, sizeof(plain));
    if (!context) LoginClientLog(LOG_ERROR, u"LoginClient::GameLogin no login key set ([NETWORK] LOGINDESKEY)\n");

    body[eLoginBody_AccountLength] = uint8_t(accountLength);
    body[eLoginBody_AccountLength + 1] = 0;
    body[eLoginBody_PasswordLength] = uint8_t(passwordLength);
    body[eLoginBody_PasswordLength + 1] = 0;
    // Region 0 sends 0xA8, region 6 sends 0xAE.
    body[eLoginBody_RegionCode] = uint8_t(0xA8 + m_nRegionNo);
    body[eLoginBody_AccountFlag13] = accountInfo.byFlag13;
    // Sent only when region 2 or 4 logs in from the launcher with a used key, otherwise 0. Low
    // byte first: 0x1234 is stored as 0x34, 0x12.
    const uint16_t word18 = (keyRegion && launcher && keyUsed) ? accountInfo.wWord18 : 0;
    body[eLoginBody_AccountWord18] = uint8_t(word18);
    body[eLoginBody_AccountWord18 + 1] = uint8_t(word18 >> 8);
    if (m_nRegionNo == 2 && manager)
        PutTextField(body + eLoginBody_KeyJP, kLoginBodyKeyJPBytes, NarrowText(manager->m_strAuthKey));
    if (m_nRegionNo == 4 && manager)
        PutTextField(body + eLoginBody_KeyCN, kLoginBodyKeyCNBytes, NarrowText(manager->m_strAuthKey));
    body[eLoginBody_LauncherValue3] = launcherValue3;
    body[eLoginBody_AccountFlag14] = accountInfo.byFlag14;
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::BuildLoginBody")
}

int LoginClient::ReadLoginReply(CMessageReader& reply, SLoginReplyHeader* header, uint8_t* textBuffer,
                                int32_t textLimit, SLoginWorldStateList* states, SLoginAccountInfo* accountInfo) {
    // Reads the reply in its order: header, ticket, account record, world list, then the text that
    // fills the rest. Session words and ticket go straight into the client once sResult is 1.
    // textLimit bounds the list and text together, so 0 or a negative limit ends in
    // eLoginClientRes_BadBody. A textBuffer must hold textLimit bytes and gets no ending zero.
    K_GUARD_BEGIN
    SLoginReplyHeader read;
    if (!read.Read(reply)) return eLoginClientRes_ShortReply;
    if (header) *header = read;
    if (read.sResult != 1) return eLoginClientRes_Refused;
    m_dwLoginWordA = read.dwLoginWordA;
    m_dwLoginWordB = read.dwLoginWordB;
    if (!reply.ReadBytes(m_abyLoginTicket, kLoginTicketBytes)) return eLoginClientRes_BadBody;
    SLoginAccountInfo account;
    if (!account.Read(reply)) return eLoginClientRes_BadBody;
    account.szAccount[sizeof(account.szAccount) - 1] = 0;
    if (account.wAccountLength > kLoginAccountMaxChars) {
        LoginClientLog(LOG_ERROR, u"LoginClient: the login reply names an account of %d characters: 12 are taken\n",
                       int32_t(account.wAccountLength));
        account.wAccountLength = uint16_t(kLoginAccountMaxChars);
    }
    if (accountInfo) *accountInfo = account;
    const size_t limit = textLimit > 0 ? size_t(textLimit) : 0;
    if (reply.Remaining() == 0 || reply.Remaining() > limit) return eLoginClientRes_BadBody;
    // The list's size as the server gave it (a last entry that does not fit
    // whole is left to the text).
    const uint32_t rawSize = reply.Has(4) ? LoadLe32(reply.Current()) : 0;
    // rawSize was only peeked at: the reader still stands at the list's first byte, where
    // worlds.Read has to begin.
    SLoginWorldStates worlds;
    if (!worlds.Read(reply)) return eLoginClientRes_BadBody;
    if (states) {
        states->dwRawSize = rawSize;
        states->vecEntry.Resize(0);
        for (const SLoginWorldEntry& entry : worlds.vecEntry) states->vecEntry.PushBack(entry);
    }
    const size_t text = reply.Remaining();
    if (text == 0 || text > limit) return eLoginClientRes_BadBody;
    if (textBuffer) reply.ReadBytes(textBuffer, text);
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::ReadLoginReply")
}

int LoginClient::GameLogin(const char* account, const char* password, int32_t timeout, SLoginReplyHeader* header,
                           uint8_t* textBuffer, int32_t textLimit, SLoginWorldStateList* states,
                           SLoginAccountInfo* accountInfo, uint32_t launcherValue1, uint32_t launcherValue2,
                           uint8_t launcherValue3) {
    // accountInfo goes both ways: its flags and wWord18 feed the body, and the record from the
    // reply overwrites it. That is why null is refused here, while header, textBuffer and states
    // may be null.
    K_GUARD_BEGIN
    if (!account || !password || !accountInfo) return eLoginClientRes_Failed;
    uint32_t type = eLoginReq_GameLogin;
    const int built =
        BuildLoginBody(account, password, *accountInfo, launcherValue1, launcherValue2, launcherValue3, &type);
    if (built != eLoginClientRes_OK) return built;
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 1", u"eLoginClientRes_ConnectError - 2",
                                          u"eLoginClientRes_ConnectError - 1"};
    CMessageBlock* reply = nullptr;
    const int exchanged =
        Exchange(type, m_abyLoginBody, kLoginBodyBytes, timeout * 3, kTexts, eLoginClientRes_NoMessage, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    const int result = ReadLoginReply(reader, header, textBuffer, textLimit, states, accountInfo);
    ReleaseRequest(reply);
    return result;
    K_GUARD_END(u"LoginClient::GameLogin")
}

// ---- characters ---------------------------------------------------------------------------------

bool LoginClient::AcceptPlayerRecord(SLoginPlayerInfo& player) {
    // Corrects and checks one character record, for the list and for the creation reply. It ends
    // the name with a zero, refuses a character type above 9 (9 passes, 10 does not), and clears
    // the merge id of the checked items that carry the flag. Without an item manager the merge ids
    // stay as they came.
    K_GUARD_BEGIN
    player.szName[kLoginNameUnits - 1] = 0;
    if (player.byCharType > 9) {
        LoginClientLog(LOG_ERROR, u"LoginClient: character %u:%u has the character type %d, above 9: refused\n",
                       player.dwIDHigh, player.dwIDLow, int32_t(player.byCharType));
        return false;
    }
    for (int offset : SLoginPlayerInfo::kCheckedHeadOffsets) {
        SLoginItemHead* head = player.HeadAt(offset);
        if (head && head->ItemID() != 0 && CItemManager::Exists() &&
            CItemManager::Instance()->CheckSystemFunctionFlag(head->ItemID(), kSystemFunctionMergeFlag))
            head->SetMergeID(0);
    }
    return true;
    K_GUARD_END(u"LoginClient::AcceptPlayerRecord")
}

int LoginClient::ReadPlayerListReply(CMessageReader& reply, SLoginReplyHeader* header,
                                     KVector<SLoginPlayerInfo>* players) {
    // Gives the characters in the order of the reply. *players can end up shorter than the count
    // sent, since refused records are left out; with null players only the size is checked.
    K_GUARD_BEGIN
    SLoginReplyHeader read;
    if (!read.Read(reply)) return eLoginClientRes_ShortReply;
    if (header) *header = read;
    if (read.sResult != 1) return eLoginClientRes_Refused;
    int32_t count = 0;
    // The rest must be exactly count whole records: a count of 3 needs three records and no odd
    // bytes, a count of 0 needs nothing after it. Dividing the size, instead of multiplying the
    // count, means that a huge count cannot overflow.
    if (!reply.ReadI32(count) || count < 0 || reply.Remaining() / kLoginPlayerInfoBytes != size_t(count) ||
        reply.Remaining() % kLoginPlayerInfoBytes != 0)
        return eLoginClientRes_ShortReply;
    if (!players) return eLoginClientRes_OK;
    players->Resize(0);
    for (int32_t i = 0; i < count; ++i) {
        SLoginPlayerInfo player;
        player.Read(reply);
        if (AcceptPlayerRecord(player)) players->PushBack(player);
    }
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::ReadPlayerListReply")
}

int LoginClient::GetGamePlayerList(int32_t timeout, SLoginReplyHeader* header, KVector<SLoginPlayerInfo>* players) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 2", u"eLoginClientRes_ConnectError - 3", nullptr};
    CMessageBlock* reply = nullptr;
    const int exchanged =
        Exchange(eLoginReq_GetGamePlayerList, nullptr, 0, timeout * 3, kTexts, eLoginClientRes_NoMessage, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    const int result = ReadPlayerListReply(reader, header, players);
    ReleaseRequest(reply);
    return result;
    K_GUARD_END(u"LoginClient::GetGamePlayerList")
}

int LoginClient::ReadSelectPlayerReply(CMessageReader& reply, SLoginReplyHeader* header, uint32_t values[6]) {
    // values is written only after the whole reply has been read, so a failure leaves the caller's
    // array as it was. Bytes beyond kSelectPlayerReplyBytes do not make the reply fail.
    K_GUARD_BEGIN
    const int plain = ReadPlainReply(reply, header);
    if (plain != eLoginClientRes_OK) return plain;
    SLoginSelectPlayerReply read;
    if (reply.Remaining() < kSelectPlayerReplyBytes || !read.Read(reply)) return eLoginClientRes_ShortReply;
    if (values) std::memcpy(values, read.adwValue, sizeof(read.adwValue));
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::ReadSelectPlayerReply")
}

int LoginClient::SelectGamePlayer(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header,
                                  uint32_t* address, int32_t* port, uint32_t values[6]) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 3", u"eLoginClientRes_ConnectError - 4", nullptr};
    CMessageWriter body;
    SLoginCharIDRecord{idLow, idHigh}.Write(body);
    CMessageBlock* reply = nullptr;
    const int exchanged = Exchange(eLoginReq_SelectGamePlayer, body.Data(), size_t(body.Length()), timeout * 3,
                                   kTexts, eLoginClientRes_Failed, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    uint32_t words[6] = {};
    const int result = ReadSelectPlayerReply(reader, header, words);
    ReleaseRequest(reply);
    // The first two words are also handed out as address and port; these outputs stay untouched on
    // failure.
    if (result == eLoginClientRes_OK) {
        if (values) std::memcpy(values, words, sizeof(words));
        if (address) *address = words[0];
        if (port) *port = int32_t(words[1]);
    }
    return result;
    K_GUARD_END(u"LoginClient::SelectGamePlayer")
}

namespace {

// Shared by deletion and by entering with a password. A password over kLoginPasswordMaxChars is
// cut, and byPasswordLength gives the cut length, so text and length agree.
SLoginPasswordRecord PasswordRecord(uint32_t idLow, uint32_t idHigh, const KBasicString& password) {
    SLoginPasswordRecord record;
    record.dwIDLow = idLow;
    record.dwIDHigh = idHigh;
    const std::string narrow = NarrowText(password);
    const size_t n = std::min(narrow.size(), kLoginPasswordMaxChars);
    std::memcpy(record.szPassword, narrow.data(), n);
    record.byPasswordLength = uint8_t(n);
    return record;
}

}  // namespace

int LoginClient::DeleteGamePlayer(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header,
                                  const KBasicString& password) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 4", u"eLoginClientRes_ConnectError - 5",
                                          u"eLoginClientRes_ConnectError - 6"};
    CMessageWriter body;
    SLoginPasswordRecord record = PasswordRecord(idLow, idHigh, password);
    record.Write(body);
    // The record's copy may be cleared only after Write has put it into the body, which is what
    // gets sent.
    std::memset(record.szPassword, 0, sizeof(record.szPassword));
    return PlainRequest(eLoginReq_DeleteGamePlayer, body.Data(), size_t(body.Length()), timeout, header, kTexts);
    K_GUARD_END(u"LoginClient::DeleteGamePlayer")
}

// Same name, other request: without a password this sends eLoginReq_UnDeleteGamePlayer, not the
// delete request. The argument list alone chooses between the two.
int LoginClient::DeleteGamePlayer(uint32_t idLow, uint32_t idHigh, int32_t timeout, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 6", u"eLoginClientRes_ConnectError - 9", nullptr};
    CMessageWriter body;
    SLoginCharIDRecord{idLow, idHigh}.Write(body);
    return PlainRequest(eLoginReq_UnDeleteGamePlayer, body.Data(), size_t(body.Length()), timeout, header, kTexts);
    K_GUARD_END(u"LoginClient::DeleteGamePlayer")
}

int LoginClient::LoginGameByEnterPassWord(uint32_t idLow, uint32_t idHigh, int32_t timeout,
                                          SLoginReplyHeader* header, const KBasicString& password) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 5", u"eLoginClientRes_ConnectError - 7",
                                          u"eLoginClientRes_ConnectError - 8"};
    CMessageWriter body;
    SLoginPasswordRecord record = PasswordRecord(idLow, idHigh, password);
    record.Write(body);
    std::memset(record.szPassword, 0, sizeof(record.szPassword));
    return PlainRequest(eLoginReq_LoginGameByEnterPassWord, body.Data(), size_t(body.Length()), timeout, header,
                        kTexts);
    K_GUARD_END(u"LoginClient::LoginGameByEnterPassWord")
}

// The reply must hold exactly one character record after the header. A wrong size or a record
// refused by AcceptPlayerRecord gives eLoginClientRes_Failed, and *player then stays as it was.
int LoginClient::ReadCreateReply(CMessageReader& reply, SLoginReplyHeader* header, SLoginPlayerInfo* player) {
    K_GUARD_BEGIN
    const int plain = ReadPlainReply(reply, header);
    if (plain != eLoginClientRes_OK) return plain;
    if (reply.Remaining() != kLoginPlayerInfoBytes) return eLoginClientRes_Failed;
    SLoginPlayerInfo read;
    read.Read(reply);
    if (!AcceptPlayerRecord(read)) return eLoginClientRes_Failed;
    if (player) *player = read;
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::ReadCreateReply")
}

int LoginClient::CreateGamePlayer(const SCreateGamePlayerInfo& info, SLoginPlayerInfo* player, int32_t timeout,
                                  SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 10", u"eLoginClientRes_ConnectError - 13", nullptr};
    CMessageWriter body;
    info.Write(body);
    CMessageBlock* reply = nullptr;
    const int exchanged = Exchange(eLoginReq_CreateGamePlayer, body.Data(), size_t(body.Length()), timeout * 3,
                                   kTexts, eLoginClientRes_NoMessage, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    const int result = ReadCreateReply(reader, header, player);
    ReleaseRequest(reply);
    return result;
    K_GUARD_END(u"LoginClient::CreateGamePlayer")
}

// Stores the new world ticket for the next SelectGameWorld. The bytes go through a local array, so
// a reply cut short leaves the old ticket in place.
int LoginClient::ReadSelectWorldReply(CMessageReader& reply, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    const int plain = ReadPlainReply(reply, header);
    if (plain != eLoginClientRes_OK) return plain;
    uint8_t ticket[kWorldTicketBytes];
    if (!reply.ReadBytes(ticket, sizeof(ticket))) return eLoginClientRes_BadBody;
    std::memcpy(m_abyWorldTicket, ticket, sizeof(ticket));
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::ReadSelectWorldReply")
}

// Sends the world ticket now held, from SetWorldTicket or from the last accepted selection. A
// success replaces it, so a second call goes out with the ticket the first one brought back.
int LoginClient::SelectGameWorld(uint32_t world, uint32_t branch, int32_t timeout, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 11", u"eLoginClientRes_ConnectError - 14", nullptr};
    SLoginSelectWorldRecord record;
    record.dwWorld = world;
    record.dwBranch = branch;
    std::memcpy(record.abyWorldTicket, m_abyWorldTicket, kWorldTicketBytes);
    CMessageWriter body;
    record.Write(body);
    CMessageBlock* reply = nullptr;
    const int exchanged = Exchange(eLoginReq_SelectGameWorld, body.Data(), size_t(body.Length()), timeout * 3,
                                   kTexts, eLoginClientRes_NoMessage, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    const int result = ReadSelectWorldReply(reader, header);
    ReleaseRequest(reply);
    return result;
    K_GUARD_END(u"LoginClient::SelectGameWorld")
}

// The answer lies in the header alone: sResult 1 comes back as eLoginClientRes_OK, another value
// as eLoginClientRes_Refused.
int LoginClient::CheckCharName(const SLoginNameRecord& name, int32_t timeout, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 9", u"eLoginClientRes_ConnectError - 12", nullptr};
    CMessageWriter body;
    name.Write(body);
    return PlainRequest(eLoginReq_CheckCharName, body.Data(), size_t(body.Length()), timeout, header, kTexts);
    K_GUARD_END(u"LoginClient::CheckCharName")
}

int LoginClient::PlayerReName(const SLoginReNameRecord& record, int32_t timeout, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 8", u"eLoginClientRes_ConnectError - 11", nullptr};
    CMessageWriter body;
    record.Write(body);
    return PlainRequest(eLoginReq_PlayerReName, body.Data(), size_t(body.Length()), timeout, header, kTexts);
    K_GUARD_END(u"LoginClient::PlayerReName")
}

// Unlike the other replies this one is read without a header, so there is no refusal to report: at
// least kKeyPadReplyBytes bytes are a success, fewer are eLoginClientRes_ShortReply.
int LoginClient::ReadKeyPadReply(CMessageReader& reply, uint8_t keyPad[kKeyPadReplyBytes]) {
    K_GUARD_BEGIN
    uint8_t read[kKeyPadReplyBytes];
    if (reply.Remaining() < kKeyPadReplyBytes || !reply.ReadBytes(read, sizeof(read)))
        return eLoginClientRes_ShortReply;
    if (keyPad) std::memcpy(keyPad, read, sizeof(read));
    return eLoginClientRes_OK;
    K_GUARD_END(u"LoginClient::ReadKeyPadReply")
}

int LoginClient::GetKeyPadNum(uint8_t keyPad[kKeyPadReplyBytes], int32_t timeout) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 12", u"eLoginClientRes_ConnectError - 15", nullptr};
    CMessageBlock* reply = nullptr;
    // Waits longer than the other requests: a timeout of 1000 allows 5000 ms here and 3000
    // elsewhere.
    const int exchanged =
        Exchange(eLoginReq_GetKeyPadNum, nullptr, 0, timeout * 5, kTexts, eLoginClientRes_NoMessage, &reply);
    if (exchanged != eLoginClientRes_OK) return exchanged;
    CMessageReader reader(reply);
    const int result = ReadKeyPadReply(reader, keyPad);
    ReleaseRequest(reply);
    return result;
    K_GUARD_END(u"LoginClient::GetKeyPadNum")
}

// Sends no body, since the header names the session to end. The login ticket stays in the client
// afterwards, until another login replaces it or the destructor clears it.
int LoginClient::GameLogout(int32_t timeout, SLoginReplyHeader* header) {
    K_GUARD_BEGIN
    static constexpr SRequestTexts kTexts{u"LoginTimeout - 7", u"eLoginClientRes_ConnectError - 10", nullptr};
    return PlainRequest(eLoginReq_GameLogout, nullptr, 0, timeout, header, kTexts);
    K_GUARD_END(u"LoginClient::GameLogout")
}
