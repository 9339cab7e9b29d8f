#include "LoginService.h"
#include "WorldMessages.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace testserver {

namespace {

std::vector<uint8_t> LoginDes(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size, bool encrypt) {
    size &= ~size_t(7);
    std::vector<uint8_t> out(size, 0);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return out;
    if (EVP_CipherInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, keys.data(), nullptr, encrypt ? 1 : 0) == 1) {
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int len = 0;
        if (size) EVP_CipherUpdate(ctx, out.data(), &len, data, int(size));
    }
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

std::string TextOf(const std::vector<uint8_t>& buffer) {
    std::string text;
    for (uint8_t b : buffer) {
        if (!b) break;
        text.push_back(char(b));
    }
    return text;
}

// The password as region 6's client sends it: the MD5 digest of the typed
// text in 32 lower-case hex digits.
std::string DigestText(const std::string& password) {
    uint8_t digest[EVP_MAX_MD_SIZE] = {};
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
        EVP_DigestUpdate(ctx, password.data(), password.size()) == 1)
        EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0xF]);
    }
    return text;
}

}  // namespace

std::vector<uint8_t> LoginService::Encipher(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size) {
    return LoginDes(keys, data, size, true);
}

std::vector<uint8_t> LoginService::Decipher(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size) {
    return LoginDes(keys, data, size, false);
}

LoginService::LoginService(Config config) : m_config(std::move(config)) {
    // A created character takes the next id after those the accounts
    // start with (a character given by the command line takes 100, the id
    // the first creation would have had).
    for (const LoginAccount& account : m_config.accounts)
        for (const SLoginPlayerInfo& c : account.characters)
            if (c.dwIDHigh == 0 && c.dwIDLow >= m_nNextId && c.dwIDLow < 1000) m_nNextId = c.dwIDLow + 1;
}

SLoginPlayerInfo LoginService::MakeCharacter(const std::u16string& name, uint32_t idLow, uint32_t idHigh,
                                             uint8_t charType) {
    SLoginPlayerInfo player;
    for (size_t i = 0; i < name.size() && i < kLoginNameMaxChars; ++i) player.szName[i] = name[i];
    player.dwIDLow = idLow;
    player.dwIDHigh = idHigh;
    player.byCharType = charType;
    player.byLevel = 1;
    player.byJob = 1;  // a new character's career: the sample's first (Novice)
    // The sample tree's default look of the type (its player builds): the
    // look items start at 400 + 40 a race for men, 20 more for women; the
    // hair is the first, the face the sixth. A created character's own
    // choice replaces them.
    if (charType <= 9) {
        const uint32_t base = 400u + 40u * uint32_t(charType / 2) + 20u * uint32_t(charType % 2);
        player.dwHairID = base;
        player.dwFaceID = base + 5;
    }
    return player;
}

std::array<uint32_t, 6> LoginService::SelectWords() const {
    // 127.0.0.1 in network byte order, read as a little-endian word.
    return {0x0100007Fu, m_config.gamePort, m_config.loginWords[0], m_config.loginWords[1], m_config.loginWords[2],
            m_config.loginWords[3]};
}

std::array<uint32_t, 6> LoginService::ExpectedDispatchWords(const std::array<uint32_t, 6>& select, uint32_t idLow,
                                                            uint32_t idHigh) {
    return {select[0], select[1], idLow, idHigh, select[4], select[5]};
}

std::vector<uint8_t> LoginService::Reply(int16_t result, const std::vector<uint8_t>& body) const {
    CMessageWriter message;
    SLoginReplyHeader header;
    header.sResult = result;
    header.dwLoginWordA = m_config.loginWordA;
    header.dwLoginWordB = m_config.loginWordB;
    header.Write(message);
    message.WriteBytes(body.data(), body.size());
    return message.Bytes();
}

std::vector<std::vector<uint8_t>> LoginService::Handle(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nRequests;
    LoginRequest request;
    request.bytes.assign(data, data + size);
    CMessageReader reader(data, size);
    if (!request.header.Read(reader)) {
        RecordLocked(std::move(request));
        return {};
    }
    request.type = request.header.dwType;
    request.body.assign(data + kLoginRequestHeaderBytes, data + size);
    const uint32_t type = request.type;
    std::vector<std::vector<uint8_t>> replies;
    if (m_config.silent.count(type) && m_config.silent[type]) {
        // nothing
    } else if (m_config.rawReplies.count(type)) {
        replies = m_config.rawReplies[type];
    } else if (m_config.refusals.count(type)) {
        replies.push_back(Reply(m_config.refusals[type]));
    } else {
        replies.push_back(Answer(request));
    }
    if ((type == eLoginReq_GameLogin || type == eLoginReq_LauncherLogin) && request.body.size() >= kLoginBodyBytes) {
        const std::vector<uint8_t> account =
            Decipher(m_config.loginKeys, request.body.data() + eLoginBody_Account, kLoginCipherBytes);
        const std::vector<uint8_t> password =
            Decipher(m_config.loginKeys, request.body.data() + eLoginBody_Password, kLoginCipherBytes);
        request.account.assign(account.begin(), account.end());
        request.password.assign(password.begin(), password.end());
        request.accountLength = uint16_t(request.body[eLoginBody_AccountLength] | request.body[eLoginBody_AccountLength + 1] << 8);
        request.passwordLength =
            uint16_t(request.body[eLoginBody_PasswordLength] | request.body[eLoginBody_PasswordLength + 1] << 8);
    }
    RecordLocked(std::move(request));
    return replies;
}

void LoginService::RecordLocked(LoginRequest request) {
    auto bytesOf = [](const LoginRequest& r) {
        return sizeof(LoginRequest) + r.bytes.size() + r.body.size() + r.account.size() + r.password.size();
    };
    m_nRecordBytes += bytesOf(request);
    m_requests.push_back(std::move(request));
    // The oldest leave first; the newest one always stays.
    const size_t most = std::max<size_t>(m_config.recordRequests, 1);
    while (m_requests.size() > 1 && (m_requests.size() > most || m_nRecordBytes > m_config.recordBytes)) {
        m_nRecordBytes -= bytesOf(m_requests.front());
        m_requests.pop_front();
    }
}

LoginAccount* LoginService::LoggedIn(const SLoginRequestHeader& header) {
    Ticket ticket;
    std::copy(std::begin(header.abyTicket), std::end(header.abyTicket), ticket.begin());
    if (ticket == Ticket{}) return m_pNewest;
    const auto found = m_logins.find(ticket);
    if (found == m_logins.end()) return nullptr;
    found->second.lastUse = m_nRequests;
    return found->second.account;
}

LoginService::Ticket LoginService::AddLogin(LoginAccount* account) {
    // Eight bytes of the service's mark, then the login's number: never the
    // zero ticket, never one handed out before.
    Ticket ticket;
    for (size_t i = 0; i < 8; ++i) ticket[i] = uint8_t(0x30 + i);
    const uint64_t number = ++m_nLogins;
    for (size_t i = 0; i < 8; ++i) ticket[8 + i] = uint8_t(number >> (8 * i));
    if (m_logins.size() >= std::max<size_t>(m_config.maxLogins, 1)) {
        auto oldest = m_logins.begin();
        for (auto it = m_logins.begin(); it != m_logins.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        m_logins.erase(oldest);
    }
    m_logins[ticket] = Login{account, m_nRequests};
    m_pNewest = account;
    return ticket;
}

std::vector<uint8_t> LoginService::Answer(LoginRequest& request) {
    CMessageReader body(request.body.data(), request.body.size());
    LoginAccount* const loggedIn =
        request.type == eLoginReq_GameLogin || request.type == eLoginReq_LauncherLogin ? nullptr : LoggedIn(request.header);
    switch (request.type) {
    case eLoginReq_GameLogin:
    case eLoginReq_LauncherLogin: {
        if (request.body.size() < kLoginBodyBytes) return Reply(0);
        const std::vector<uint8_t> account =
            Decipher(m_config.loginKeys, request.body.data() + eLoginBody_Account, kLoginCipherBytes);
        const std::vector<uint8_t> password =
            Decipher(m_config.loginKeys, request.body.data() + eLoginBody_Password, kLoginCipherBytes);
        // A wrong account or password changes no one's login.
        LoginAccount* found = nullptr;
        for (LoginAccount& a : m_config.accounts)
            if (a.name == TextOf(account) &&
                (a.password == TextOf(password) || DigestText(a.password) == TextOf(password)))
                found = &a;
        if (!found) return Reply(2);
        CMessageWriter out;
        const Ticket ticket = AddLogin(found);
        out.WriteBytes(ticket.data(), ticket.size());
        SLoginAccountInfo info;
        std::strncpy(info.szAccount, found->name.c_str(), 12);
        info.wAccountLength = uint16_t(std::min<size_t>(found->name.size(), 12));
        info.Write(out);
        SLoginWorldStates{m_config.worldStates}.Write(out);
        for (char16_t unit : m_config.worldText) out.WriteU16(uint16_t(unit));
        out.WriteU16(0);
        return Reply(1, out.Bytes());
    }
    case eLoginReq_GetGamePlayerList: {
        if (!loggedIn) return Reply(kRefusedNoLogin);
        SLoginPlayerList list;
        list.vecPlayer.assign(loggedIn->characters.begin(), loggedIn->characters.end());
        CMessageWriter out;
        list.Write(out);
        return Reply(1, out.Bytes());
    }
    case eLoginReq_SelectGamePlayer: {
        SLoginCharIDRecord id;
        if (!loggedIn || !id.Read(body)) return Reply(kRefusedNoLogin);
        SLoginSelectPlayerReply reply;
        const std::array<uint32_t, 6> words = SelectWords();
        std::copy(words.begin(), words.end(), reply.adwValue);
        CMessageWriter out;
        reply.Write(out);
        return Reply(1, out.Bytes());
    }
    case eLoginReq_SelectGameWorld: {
        SLoginSelectWorldRecord world;
        if (!loggedIn || !world.Read(body)) return Reply(kRefusedNoLogin);
        if (m_nWorldRefusals < m_config.refuseWorldSelections) {
            ++m_nWorldRefusals;
            return Reply(8);
        }
        for (size_t i = 0; i < kWorldTicketBytes; ++i) m_abyWorldTicket[i] = uint8_t(0x60 + world.dwWorld + i);
        return Reply(1, std::vector<uint8_t>(m_abyWorldTicket, m_abyWorldTicket + kWorldTicketBytes));
    }
    case eLoginReq_CreateGamePlayer: {
        SCreateGamePlayerInfo info;
        if (!loggedIn || !info.Read(body)) return Reply(kRefusedNoLogin);
        // The character list answers in one message: a creation it would
        // not hold is refused, and the list stays as it was.
        if (loggedIn->characters.size() >= kMaxCharacters) return Reply(kRefusedListFull);
        std::u16string name(info.szName, std::min<size_t>(info.byNameLength, kLoginNameMaxChars));
        SLoginPlayerInfo player = MakeCharacter(name, m_nNextId++, 0, info.byCharType);
        // The look chosen on the creation screen stays the character's: the
        // character list and the spawn show the same head.
        player.dwFaceID = info.dwFaceID;
        player.dwHairID = info.dwHairID;
        std::copy(std::begin(info.abyHairColor), std::end(info.abyHairColor), player.abyHairColor);
        loggedIn->characters.push_back(player);
        CMessageWriter out;
        player.Write(out);
        return Reply(1, out.Bytes());
    }
    case eLoginReq_CheckCharName: {
        SLoginNameRecord name;
        if (!loggedIn || !name.Read(body)) return Reply(kRefusedNoLogin);
        return Reply(NameTaken(std::u16string(name.szName, std::min<size_t>(name.byNameLength, kLoginNameMaxChars)))
                         ? 7
                         : 1);
    }
    case eLoginReq_DeleteGamePlayer:
    case eLoginReq_LoginGameByEnterPassWord: {
        SLoginPasswordRecord record;
        if (!loggedIn || !record.Read(body)) return Reply(kRefusedNoLogin);
        SLoginPlayerInfo* player = FindCharacter(loggedIn, record.dwIDLow, record.dwIDHigh);
        if (!player) return Reply(kRefusedNoLogin);
        const std::string typed(record.szPassword,
                                std::min<size_t>(record.byPasswordLength, sizeof(record.szPassword)));
        if (!loggedIn->secondPassword.empty() && typed != loggedIn->secondPassword) return Reply(12);
        if (request.type == eLoginReq_DeleteGamePlayer) {
            if (player->byDeleteRestrict) return Reply(11);
            player->byWaitDelete = 1;
            player->byDeleteDays = 7;
        }
        return Reply(1);
    }
    case eLoginReq_UnDeleteGamePlayer: {
        SLoginCharIDRecord id;
        if (!loggedIn || !id.Read(body)) return Reply(kRefusedNoLogin);
        SLoginPlayerInfo* player = FindCharacter(loggedIn, id.dwIDLow, id.dwIDHigh);
        if (!player) return Reply(kRefusedNoLogin);
        player->byWaitDelete = 0;
        player->byDeleteDays = player->byDeleteHours = 0;
        return Reply(1);
    }
    case eLoginReq_PlayerReName: {
        SLoginReNameRecord record;
        if (!loggedIn || !record.Read(body)) return Reply(kRefusedNoLogin);
        SLoginPlayerInfo* player = FindCharacter(loggedIn, record.dwIDLow, record.dwIDHigh);
        if (!player) return Reply(kRefusedNoLogin);
        const std::u16string name(record.Name.szName, std::min<size_t>(record.Name.byNameLength, kLoginNameMaxChars));
        if (name.empty() || NameTaken(name)) return Reply(7);
        std::fill(std::begin(player->szName), std::end(player->szName), char16_t(0));
        std::copy(name.begin(), name.end(), player->szName);
        player->byReName = 0;
        return Reply(1);
    }
    case eLoginReq_GetKeyPadNum: {
        // A new order of the digits for every pad the client opens, from
        // the configured first one on, so that no two pads in a row look
        // alike.
        SLoginKeyPadReply digits{};
        const uint32_t shown = m_config.keyPadCount ? m_config.keyPadCount->fetch_add(1) : m_nKeyPadOrders++;
        const std::vector<uint8_t> order = KeyPadOrder(m_config.keyPadFirst + shown);
        for (uint32_t i = 0; i < 10; ++i) digits.abyDigit[i] = order[i];
        CMessageWriter out;
        digits.Write(out);
        return out.Bytes();
    }
    default:
        return Reply(loggedIn ? 1 : kRefusedNoLogin);
    }
}

bool LoginService::CharacterById(uint64_t id, SLoginPlayerInfo& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const LoginAccount& account : m_config.accounts)
        for (const SLoginPlayerInfo& player : account.characters)
            if ((uint64_t(player.dwIDHigh) << 32 | player.dwIDLow) == id) {
                out = player;
                return true;
            }
    return false;
}

SLoginPlayerInfo* LoginService::FindCharacter(LoginAccount* account, uint32_t idLow, uint32_t idHigh) {
    if (!account) return nullptr;
    for (SLoginPlayerInfo& player : account->characters)
        if (player.dwIDLow == idLow && player.dwIDHigh == idHigh) return &player;
    return nullptr;
}

bool LoginService::NameTaken(const std::u16string& name) const {
    for (const LoginAccount& account : m_config.accounts)
        for (const SLoginPlayerInfo& player : account.characters)
            if (player.Name() == name) return true;
    return false;
}

std::u16string LoginService::SampleWorldText() {
    return u"Sample(New),0,1,1,Line1,Line2,Line3,Line4,Line5;Duel,1,2,2,Arena1,Arena2;Hidden,0,3,3,Gone1;"
           u"Quiet,0,4,0,Still1";
}

std::vector<SLoginWorldEntry> LoginService::SampleWorldStates() {
    // One entry per branch in list order: world, branch, world status,
    // branch status, PK type. Line1-Line5: statuses 1, 0, 3, 4, 6; Duel:
    // 2 and a PK branch; Hidden: world status 2 (not listed); Quiet: world
    // status 0 (listed without branches).
    return {{0, 0, 1, 1, 0}, {0, 1, 1, 0, 0}, {0, 2, 1, 3, 0}, {0, 3, 1, 4, 0}, {0, 4, 1, 6, 0},
            {1, 0, 1, 2, 1}, {1, 1, 1, 5, 1}, {2, 0, 2, 0, 0}, {3, 0, 0, 0, 0}};
}

std::vector<SLoginPlayerInfo> LoginService::SampleCharacters() {
    std::vector<SLoginPlayerInfo> characters;
    characters.push_back(MakeCharacter(u"Hero", 1001, 0, 2));
    SLoginPlayerInfo pending = MakeCharacter(u"Leaving", 1002, 0, 5);
    pending.byWaitDelete = 1;
    pending.byDeleteDays = 3;
    characters.push_back(pending);
    SLoginPlayerInfo guarded = MakeCharacter(u"Guarded", 1003, 0, 1);
    guarded.byDeleteRestrict = 2;
    characters.push_back(guarded);
    SLoginPlayerInfo renamed = MakeCharacter(u"Clash", 1004, 0, 8);
    renamed.byReName = 1;
    characters.push_back(renamed);
    return characters;
}

std::vector<LoginRequest> LoginService::Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<LoginRequest>(m_requests.begin(), m_requests.end());
}

uint64_t LoginService::RequestCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nRequests;
}

void LoginService::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_nRecordBytes = 0;
}

size_t LoginService::RecordBytes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nRecordBytes;
}

size_t LoginService::LoginCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins.size();
}

}  // namespace testserver
