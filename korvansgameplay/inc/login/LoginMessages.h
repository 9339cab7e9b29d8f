#pragma once
// The records of the login-server protocol. Login messages carry no game
// message header: a request is one transport message of the 32-byte request
// header and a body, a reply one message of the 12-byte reply header and a
// reply body. All integers little-endian.
//
// The client (LoginClient) writes requests and reads replies with these
// records; the local test server does the opposite with the same records
// (this header needs no library, only the readers and writers).
//
// Request types (header word 0):
//   0 login, 1 character list, 2 choose a character, 3 delete, 4 create,
//   5 choose a world, 6 cancel a deletion, 7 name check, 8 key pad digits,
//   9 logout, 10 rename, 11 launcher login, 12 enter with the second password
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"

enum ELoginRequestType : uint32_t {
    eLoginReq_GameLogin = 0,
    eLoginReq_GetGamePlayerList = 1,
    eLoginReq_SelectGamePlayer = 2,
    eLoginReq_DeleteGamePlayer = 3,
    eLoginReq_CreateGamePlayer = 4,
    eLoginReq_SelectGameWorld = 5,
    eLoginReq_UnDeleteGamePlayer = 6,
    eLoginReq_CheckCharName = 7,
    eLoginReq_GetKeyPadNum = 8,
    eLoginReq_GameLogout = 9,
    eLoginReq_PlayerReName = 10,
    eLoginReq_LauncherLogin = 11,
    eLoginReq_LoginGameByEnterPassWord = 12,
    eLoginReq_Count = 13,
};

constexpr size_t kLoginRequestHeaderBytes = 32;
constexpr size_t kLoginReplyHeaderBytes = 12;
constexpr size_t kLoginBodyBytes = 320;
constexpr size_t kLoginTicketBytes = 16;
constexpr size_t kWorldTicketBytes = 12;
constexpr size_t kLoginAccountInfoBytes = 20;
constexpr size_t kLoginWorldEntryBytes = 8;
constexpr size_t kLoginPlayerInfoBytes = 240;
constexpr size_t kCreateGamePlayerInfoBytes = 68;
constexpr size_t kLoginNameRecordBytes = 36;
constexpr size_t kLoginReNameRecordBytes = 44;
constexpr size_t kLoginPasswordRecordBytes = 28;
constexpr size_t kSelectPlayerReplyBytes = 24;
constexpr size_t kKeyPadReplyBytes = 12;
// Name fields hold 16 UTF-16 units and a terminator; key-pad passwords 16
// characters and a zero.
constexpr size_t kLoginNameUnits = 17;
constexpr size_t kLoginNameMaxChars = 16;
constexpr size_t kLoginPasswordBytes = 17;
// The account name the login server's record holds.
constexpr size_t kLoginAccountMaxChars = 12;
constexpr size_t kLoginPasswordMaxChars = 16;

// Offsets of the login body (types 0 and 11).
enum ELoginBodyOffset : size_t {
    eLoginBody_LauncherValue1 = 0,
    eLoginBody_LauncherValue2 = 4,
    eLoginBody_Account = 8,
    eLoginBody_AccountLength = 40,
    eLoginBody_Password = 42,
    eLoginBody_PasswordLength = 74,
    eLoginBody_RegionCode = 76,
    eLoginBody_AccountFlag13 = 77,
    eLoginBody_AccountWord18 = 78,
    eLoginBody_KeyJP = 80,
    eLoginBody_KeyCN = 113,
    eLoginBody_LauncherValue3 = 314,
    eLoginBody_AccountFlag14 = 315,
};
constexpr size_t kLoginBodyKeyJPBytes = 33;
constexpr size_t kLoginBodyKeyCNBytes = 201;
constexpr size_t kLoginCipherBytes = 32;  // account and password: four 8-byte blocks each

// The request header, every request.
struct SLoginRequestHeader {
    uint32_t dwType = 0;
    uint32_t dwReserved = 0;
    uint32_t dwLoginWordA = 0;
    uint32_t dwLoginWordB = 0;
    uint8_t abyTicket[kLoginTicketBytes] = {};
    GAME_RECORD(SLoginRequestHeader, dwType, dwReserved, dwLoginWordA, dwLoginWordB, abyTicket)
};
GAME_MESSAGE_RECORD(SLoginRequestHeader);

// The reply header, every reply; result 1 is success. (The key-pad reply
// carries the digit order in these 12 bytes instead.)
struct SLoginReplyHeader {
    int16_t sResult = 0;
    uint8_t abyUnused[2] = {};
    uint32_t dwLoginWordA = 0;
    uint32_t dwLoginWordB = 0;
    GAME_RECORD(SLoginReplyHeader, sResult, abyUnused, dwLoginWordA, dwLoginWordB)
};
GAME_MESSAGE_RECORD(SLoginReplyHeader);

// The account as the server knows it: sent in part with every login and
// replaced by the login reply.
struct SLoginAccountInfo {
    char szAccount[13] = {};
    uint8_t byFlag13 = 0;   // sent back at login body byte 77
    uint8_t byFlag14 = 0;   // sent back at login body byte 315
    uint8_t byUnused15 = 0;
    uint16_t wAccountLength = 0;
    uint16_t wWord18 = 0;   // sent back at login body byte 78
    GAME_RECORD(SLoginAccountInfo, szAccount, byFlag13, byFlag14, byUnused15, wAccountLength, wWord18)
};
GAME_MESSAGE_RECORD(SLoginAccountInfo);

// One entry of the login reply's world state list.
struct SLoginWorldEntry {
    uint8_t byWorld = 0;
    uint8_t byBranch = 0;
    uint8_t byWorldStatus = 0;
    uint8_t byBranchState = 0;  // 3: the branch refuses entry
    uint8_t byBranchPKType = 0;
    uint8_t abyUnused[3] = {};
    GAME_RECORD(SLoginWorldEntry, byWorld, byBranch, byWorldStatus, byBranchState, byBranchPKType, abyUnused)
};
GAME_MESSAGE_RECORD(SLoginWorldEntry);

// The login reply's world state list: a u32 size in bytes (its own 4
// included), then the entries that fit in it, 8 bytes each.
struct SLoginWorldStates {
    std::vector<SLoginWorldEntry> vecEntry;
    GAME_RECORD(SLoginWorldStates, KSizedList<uint32_t>(vecEntry, 4))
    // Two entries (a size read from a pattern would be larger than any
    // message).
    static SLoginWorldStates Sample() { return SLoginWorldStates{{{1, 0, 1, 0, 0, {}}, {1, 1, 1, 3, 2, {}}}}; }
};
GAME_MESSAGE_RECORD(SLoginWorldStates);

// The first 16 bytes of an item record, as the login model wears it.
struct SLoginItemHead {
    uint8_t abyData[16] = {};

    // The 18-bit item id: bits 0-16 of the first word, bit 17 from bit 6 of
    // byte 5.
    uint32_t ItemID() const {
        const uint32_t word = uint32_t(abyData[0]) | uint32_t(abyData[1]) << 8 | uint32_t(abyData[2]) << 16 |
                              uint32_t(abyData[3]) << 24;
        return (word & 0x1FFFFu) | (((abyData[5] >> 6) & 1u) << 17);
    }
    uint16_t MergeID() const { return uint16_t(abyData[6] | abyData[7] << 8); }
    GAME_RECORD_FIELDS(abyData)
    void SetMergeID(uint16_t id) {
        abyData[6] = uint8_t(id);
        abyData[7] = uint8_t(id >> 8);
    }
    bool operator==(const SLoginItemHead&) const = default;
};

// One character of the account (240 bytes).
struct SLoginPlayerInfo {
    static constexpr int kItemHeads = 10;
    // Record offsets of the two heads whose merge id a system-function item
    // loses, in the order they are checked.
    static constexpr int kCheckedHeadOffsets[2] = {176, 160};

    uint8_t byDeleteRestrict = 0;
    uint8_t byUnused1 = 0;
    uint8_t byWaitDelete = 0;
    uint8_t byLevel = 0;
    uint8_t byJob = 0;
    uint8_t byCharType = 0;  // race x 2 + gender
    uint8_t abyHairColor[3] = {};
    uint8_t byDeleteDays = 0;
    uint8_t byDeleteHours = 0;
    uint8_t byDeleteCounter = 0;
    uint8_t abyDeityKey[3] = {};
    uint8_t byReName = 0;
    char16_t szName[kLoginNameUnits] = {};
    uint8_t abyUnused50[10] = {};
    uint32_t dwIDLow = 0;
    uint32_t dwIDHigh = 0;
    uint32_t dwFaceID = 0;
    uint32_t dwHairID = 0;
    uint32_t dwMapNo = 0;
    SLoginItemHead aItemHead[kItemHeads] = {};

    // The head at a record offset (80, 96, ..., 224), or null.
    SLoginItemHead* HeadAt(int offset) {
        const int index = (offset - 80) / 16;
        return offset >= 80 && (offset - 80) % 16 == 0 && index < kItemHeads ? &aItemHead[index] : nullptr;
    }
    // The name up to its terminator (at most 16 units; the record's last
    // unit is always a terminator once read).
    std::u16string Name() const {
        size_t n = 0;
        while (n < kLoginNameMaxChars && szName[n]) ++n;
        return std::u16string(szName, n);
    }
    GAME_RECORD(SLoginPlayerInfo, byDeleteRestrict, byUnused1, byWaitDelete, byLevel, byJob, byCharType, abyHairColor,
        byDeleteDays, byDeleteHours, byDeleteCounter, abyDeityKey, byReName, szName, abyUnused50, dwIDLow, dwIDHigh,
        dwFaceID, dwHairID, dwMapNo, aItemHead)
};
GAME_MESSAGE_RECORD(SLoginPlayerInfo);

// The creation record (request type 4).
struct SCreateGamePlayerInfo {
    char16_t szName[kLoginNameUnits] = {};
    char szPassword[kLoginPasswordBytes] = {};
    uint8_t byNameLength = 0;
    uint8_t byPasswordLength = 0;
    uint8_t byCharType = 0;
    uint8_t abyUnused54[2] = {};
    uint32_t dwFaceID = 0;
    uint32_t dwHairID = 0;
    uint8_t abyHairColor[3] = {};
    uint8_t byUnused67 = 0;
    GAME_RECORD(SCreateGamePlayerInfo, szName, szPassword, byNameLength, byPasswordLength, byCharType, abyUnused54,
        dwFaceID, dwHairID, abyHairColor, byUnused67)
};
GAME_MESSAGE_RECORD(SCreateGamePlayerInfo);

// The name record of a name check (type 7); the tail of a rename (type 10).
struct SLoginNameRecord {
    char16_t szName[kLoginNameUnits] = {};
    uint8_t byNameLength = 0;
    uint8_t byUnused = 0;

    // The name's units (at most 16) and its length; the rest zero.
    static SLoginNameRecord From(std::u16string_view name) {
        SLoginNameRecord record;
        const size_t n = name.size() < kLoginNameMaxChars ? name.size() : kLoginNameMaxChars;
        for (size_t i = 0; i < n; ++i) record.szName[i] = name[i];
        record.byNameLength = uint8_t(n);
        return record;
    }
    GAME_RECORD(SLoginNameRecord, szName, byNameLength, byUnused)
};
GAME_MESSAGE_RECORD(SLoginNameRecord);

// The rename record (type 10).
struct SLoginReNameRecord {
    uint32_t dwIDLow = 0;
    uint32_t dwIDHigh = 0;
    SLoginNameRecord Name;
    GAME_RECORD(SLoginReNameRecord, dwIDLow, dwIDHigh, Name)
};
GAME_MESSAGE_RECORD(SLoginReNameRecord);

// Delete (type 3) and enter with the second password (type 12). The
// key-pad password travels as narrow text: the login server's protocol.
struct SLoginPasswordRecord {
    uint32_t dwIDLow = 0;
    uint32_t dwIDHigh = 0;
    char szPassword[kLoginPasswordBytes] = {};
    uint8_t byPasswordLength = 0;
    uint8_t abyUnused[2] = {};
    GAME_RECORD(SLoginPasswordRecord, dwIDLow, dwIDHigh, szPassword, byPasswordLength, abyUnused)
};
GAME_MESSAGE_RECORD(SLoginPasswordRecord);

// Choose a world (type 5).
struct SLoginSelectWorldRecord {
    uint32_t dwWorld = 0;
    uint32_t dwBranch = 0;
    uint8_t abyWorldTicket[kWorldTicketBytes] = {};
    GAME_RECORD(SLoginSelectWorldRecord, dwWorld, dwBranch, abyWorldTicket)
};
GAME_MESSAGE_RECORD(SLoginSelectWorldRecord);

// Character id (types 2 and 6).
struct SLoginCharIDRecord {
    uint32_t dwIDLow = 0;
    uint32_t dwIDHigh = 0;
    GAME_RECORD(SLoginCharIDRecord, dwIDLow, dwIDHigh)
};
GAME_MESSAGE_RECORD(SLoginCharIDRecord);

// The reply to choosing a character (type 2): the dispatch server's IPv4
// address (network byte order) and port, then four more login words; all
// six are the login values.
struct SLoginSelectPlayerReply {
    uint32_t adwValue[6] = {};
    GAME_RECORD(SLoginSelectPlayerReply, adwValue)
};
GAME_MESSAGE_RECORD(SLoginSelectPlayerReply);

static_assert(sizeof(SLoginItemHead) == 16);

// The character list's body (after the reply header): an i32 count and that
// many characters.
struct SLoginPlayerList {
    std::vector<SLoginPlayerInfo> vecPlayer;
    GAME_RECORD(SLoginPlayerList, KCounted<int32_t>(vecPlayer))
    // A sample of two characters (a count read from a pattern would be
    // larger than any message).
    static SLoginPlayerList Sample() {
        SLoginPlayerList list;
        for (uint32_t i = 0; i < 2; ++i) {
            SLoginPlayerInfo& p = list.vecPlayer.emplace_back();
            p.dwIDLow = 10 + i;
            p.dwIDHigh = 20 + i;
            p.szName[0] = char16_t(u'A' + i);
        }
        return list;
    }
};
GAME_MESSAGE_RECORD(SLoginPlayerList);

// The key pad's reply: its twelve digits, without a reply header.
struct SLoginKeyPadReply {
    uint8_t abyDigit[kKeyPadReplyBytes] = {};
    GAME_RECORD(SLoginKeyPadReply, abyDigit)
};
GAME_MESSAGE_RECORD(SLoginKeyPadReply);
