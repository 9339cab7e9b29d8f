#pragma once
// Game messages as the game's code sees them, apart from the bridge that
// carries them: the header, the main types, the one form every handler of
// the server's messages takes, how a handler attaches itself to its main
// type, the records a message carries, and the road out for what the client
// sends.
//
// A game message is [route][server id][main type][sub command][payload].
//
// Handlers. A handler is a method of the class of the subsystem it serves
// (a manager, the bridge, the main player) that takes the sub command and a
// bounded reader over the payload (the bytes after the 4-byte header):
//
//     int CTeamManager::ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message);
//
// and returns 0 when it applied the message, -1 when it dropped it. It does
// not keep the reader past its return. One line beside its definition
// attaches it to its main type under the name the routing table gives it
// (GameClientBridge_Routing.cpp), "Class::Method":
//
//     GAME_MESSAGE_HANDLER(eMainFuncType_Team, CTeamManager, ProcRecvTeamCommand);
//     GAME_MESSAGE_HANDLERS((90, 92, 94, 95, 96), GameClientBridge, ProcessActivityLittleGameCommand);
//
// The handler is called on SGameMessageTarget<Class>::Get(): a manager's
// instance (Class::Instance()) unless the class names another object beside
// its own declaration (the bridge that dispatches, the main player). The
// routing table decides whether a message reaches the handler at all (gates,
// the item-mall switch); the bridge checks when it opens that every row has
// its handler and every handler its row.
//
// Records. Each record a handler reads (and each one the client sends) is a
// struct of its fields that lists them once, in wire order, for both
// directions (KRecordFields.h: padding, fixed offsets, fixed-width and
// zero-ended texts, counted lists), with Read and Write taken from that list.
// GAME_RECORD writes the members every such record shares, from the record's
// name and its list:
//
//     struct SRecord {
//         uint64_t qwObjectId = 0;
//         uint16_t wCount = 0;
//         GAME_RECORD(SRecord, qwObjectId, KPad{2}, wCount)
//     };
//
// that is Fields (the list), Read (false when short), Write (tests, the test
// server, senders) and == (field by field). A record that checks what it
// read writes its own Read beside GAME_RECORD_FIELDS(list), with Write and ==.
// A GAME_MESSAGE_RECORD(SRecord) line after the struct lists it for the
// test that checks every record's round trip. A handler reads its record
// with ReadRecord (a short payload is dropped with a log line) and answers
// with SendRecord; nobody counts payload bytes by hand.
//
// Sending. SendRecord, or a CMessageWriter (WriteProtoHeader first) handed to
// SendGameMessage; the bridge applies its rules (restricted mode, the
// main-type mapping) and sends it through its IGameMessageSender.
//
// Main thread only: handlers run inside GameClientBridge::Process.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "KRecordFields.h"
#include "MessageReader.h"
#include "MessageWriter.h"

// The members of a record with a field list (see "Records" above).
#define GAME_RECORD_FIELDS(...) \
    template <class F>          \
    void Fields(F& f) {         \
        f(__VA_ARGS__);         \
    }
#define GAME_RECORD_BODY(Record)                                                \
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }  \
    void Write(CMessageWriter& message) const { WriteFields(message, *this); } \
    bool operator==(const Record&) const = default;
#define GAME_RECORD(Record, ...)       \
    GAME_RECORD_FIELDS(__VA_ARGS__)    \
    GAME_RECORD_BODY(Record)

enum EDestServerType : uint8_t {
    eDestServerType_Center = 2,
    eDestServerType_Game = 3,
    eDestServerType_Dispatch = 4,
    eDestServerType_Client = 9,
};

// The main types that have a receiver (the gaps have none).
enum EMainFuncType : uint8_t {
    eMainFuncType_Connection = 1,
    eMainFuncType_Logout = 3,
    eMainFuncType_Spawn = 7,
    eMainFuncType_DestroyKActor = 8,
    eMainFuncType_GameInfo = 9,
    eMainFuncType_Chat = 20,
    eMainFuncType_ChatRoom = 21,
    eMainFuncType_Team = 22,
    eMainFuncType_RAID = 23,
    eMainFuncType_Mail = 24,
    eMainFuncType_Friends = 25,
    eMainFuncType_Guild = 26,
    eMainFuncType_Blacks = 27,
    eMainFuncType_IBShop = 28,
    eMainFuncType_BattleGround = 29,
    eMainFuncType_Bulletin = 30,
    eMainFuncType_DNA = 31,
    eMainFuncType_DeityKey = 32,
    eMainFuncType_MonsterCollect = 33,
    eMainFuncType_Warp = 34,
    eMainFuncType_Move = 35,
    eMainFuncType_UpdateInfo = 36,
    eMainFuncType_Instance = 37,
    eMainFuncType_LifeSkill = 38,
    eMainFuncType_Gather = 39,
    eMainFuncType_P2PTrade = 41,
    eMainFuncType_Skill = 42,
    eMainFuncType_Skill2 = 43,
    eMainFuncType_Storage = 44,
    eMainFuncType_NonPack = 45,
    eMainFuncType_Backpack = 46,
    eMainFuncType_StallItem = 47,
    eMainFuncType_LifeSkillItem = 48,
    eMainFuncType_RepairEquip = 49,
    eMainFuncType_ItemFunction = 50,
    eMainFuncType_UI = 51,
    eMainFuncType_RentService = 52,
    eMainFuncType_SocialMotion = 53,
    eMainFuncType_NPCTalk = 54,
    eMainFuncType_NPCTrade = 55,
    eMainFuncType_Mission = 56,
    eMainFuncType_AuctionHouse = 58,
    eMainFuncType_SerialItem = 59,
    eMainFuncType_ShowSlogan = 60,
    eMainFuncType_PVP = 61,
    eMainFuncType_TeamSign = 62,
    eMainFuncType_Entitle = 63,
    eMainFuncType_Broadcast = 64,
    eMainFuncType_MobControl = 65,
    eMainFuncType_SearchTeam = 66,
    eMainFuncType_Activity = 67,
    eMainFuncType_GameTimeLimit = 68,
    eMainFuncType_GuildContest = 69,
    eMainFuncType_GMCmd = 70,
    eMainFuncType_System = 73,
    eMainFuncType_RankGame = 74,
    eMainFuncType_Guide = 75,
    eMainFuncType_CountryWar = 76,
    eMainFuncType_DomesticAffairs = 77,
    eMainFuncType_FootholdWar = 78,
    eMainFuncType_Sign = 79,
    eMainFuncType_SocialNetwork = 81,
    eMainFuncType_Pet = 82,
    eMainFuncType_GuildSkill = 83,
    eMainFuncType_EveryDayActivity = 85,
    eMainFuncType_Marriage = 86,
    eMainFuncType_RoleOfObservation = 87,
    eMainFuncType_ActivityLittleGame = 90,
    eMainFuncType_DicePickItem = 93,
};

// The 4-byte game-message header.
struct SProtoHeader {
    uint8_t byDestServerType;  // EDestServerType
    uint8_t ServerID;          // left as the sender's buffer holds it
    uint8_t yMainFuncType;     // EMainFuncType, mapped on the wire
    uint8_t byCmdType;         // sub command
};
static_assert(sizeof(SProtoHeader) == 4, "the game-message header is 4 bytes");
constexpr int32_t kProtoHeaderBytes = 4;

// What to do with a sub command a handler does not know.
enum EUnknownSubCommand : int32_t {
    eUnknownSub_DebugLine,    // a chat line, only while debug texts are on
    eUnknownSub_LogLine,      // a log line (ERROR or DEBUG) with the sub command
    eUnknownSub_Silent,       // nothing
    eUnknownSub_FatalReport,  // reported and dropped; the client goes on
};


// The 4-byte header at the start of a message being built.
inline bool WriteProtoHeader(KByteWriter& message, uint8_t route, uint8_t mainType, uint8_t byCmdType) {
    message.WriteU8(route);
    message.WriteU8(0);  // ServerID: the servers fill it in
    message.WriteU8(mainType);
    return message.WriteU8(byCmdType);
}

// The header at the reader's position; false (header zeroed, reader failed)
// when fewer than 4 bytes are left.
inline bool ReadProtoHeader(KByteReader& message, SProtoHeader& header) {
    message.ReadU8(header.byDestServerType);
    message.ReadU8(header.ServerID);
    message.ReadU8(header.yMainFuncType);
    return message.ReadU8(header.byCmdType);
}

// The one form of a handler of server messages (see the top of this file),
// as the dispatcher calls it.
using GameMessageReceiverFn = int (*)(uint8_t byCmdType, CMessageReader& message);

// The message a handler runs for: set by the dispatcher for the length of
// one handler's call.
struct SGameMessageDispatch {
    uint8_t mainType = 0;
    uint8_t byCmdType = 0;
    const char16_t* receiver = u"";  // the routing table's name of the handler
};

// The handlers that have attached themselves, and the handling every handler
// shares. GameClientBridge derives from it, so these are also reached as
// GameClientBridge::ReportUnknownSubCommand and so on.
class GameMessageReceivers {
public:
    struct SAttached {
        uint8_t mainType;
        const char16_t* receiver;  // the name the routing table gives it
        GameMessageReceiverFn call;
    };

    // Files a handler's registration (what GAME_MESSAGE_HANDLER does at
    // start-up) and attaches it. Every registration is kept, twice-made ones
    // too, for the bridge's start-up check.
    static void Register(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call);
    // Every registration made, in order (a main type of a list is one each).
    static const std::vector<SAttached>& Registered();
    // Takes back one registration of that main type and name (tests that
    // file a stand-in registration); the attached handler stays.
    static void Withdraw(uint8_t mainType, const char16_t* receiver);

    // Attaches 'call' as the handler named 'receiver' of a main type and
    // returns the one it replaces (null when none); a null 'call' detaches.
    // Registrations are not changed (tests put stand-ins in this way).
    // Names are compared as text.
    static GameMessageReceiverFn Attach(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call);
    // The handler of that name attached to a main type, or null.
    static GameMessageReceiverFn Find(uint8_t mainType, const char16_t* receiver);
    // Moves on whenever the attached handlers change (Attach), so a caller
    // may keep what Find answered while it stays the same.
    static uint64_t AttachedGeneration();
    // Every attached handler, in the order they attached.
    static const std::vector<SAttached>& Attached();

    // The message being dispatched, or null outside a handler's call.
    static const SGameMessageDispatch* CurrentDispatch();

    // The common handling of a sub command a handler does not know. The
    // text is shown (debug line) or logged (log line) with the sub command
    // appended in decimal when 'appendSubCommand' is set. Returns -1.
    static int ReportUnknownSubCommand(EUnknownSubCommand kind, const char16_t* text, uint8_t byCmdType,
                                       bool appendSubCommand = true, int logLevel = 1, int line = 0);
    // A payload shorter than its record: dropped with a log line naming the
    // handler. Returns -1.
    static int DropShortPayload(const char16_t* receiver, uint8_t byCmdType, int32_t length, int32_t needed);
    // A message whose row's handler is detached (only tests detach one, or
    // stand in with this): dropped with a NOTICE line naming the handler,
    // the main type, the sub command and the size. Returns -1.
    static int DropUnbuiltReceiver(const char16_t* receiver, uint8_t mainType, uint8_t byCmdType, int32_t length);
    // The same for the message being dispatched: the least form of a
    // handler's body, which names neither itself nor its main type.
    static int DropUnbuiltReceiver(uint8_t byCmdType, const CMessageReader& message);

protected:
    // Makes 'dispatch' the current one and returns the one it replaces.
    static const SGameMessageDispatch* EnterDispatch(const SGameMessageDispatch* dispatch);

private:
    static std::vector<SAttached>& List();
    static std::vector<SAttached>& Registrations();
};

// Files a handler when the program starts: one static object beside the
// handler's definition, made by the GAME_MESSAGE_HANDLER lines below. (The
// libraries are object libraries, so no such object is dropped by the
// linker.) Several main types may share one handler.
class CGameMessageRegistrar {
public:
    CGameMessageRegistrar(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call) {
        GameMessageReceivers::Register(mainType, receiver, call);
    }
    CGameMessageRegistrar(std::initializer_list<uint8_t> mainTypes, const char16_t* receiver, GameMessageReceiverFn call) {
        for (uint8_t mainType : mainTypes) GameMessageReceivers::Register(mainType, receiver, call);
    }
};

// The object a class's handlers are called on: a manager's instance. A class
// whose handlers act on another object specializes this beside its own
// declaration (GameClientBridge: the bridge that dispatches; KPlayerBase: the
// main player). A null target drops the message without a word (-1).
template <class T>
struct SGameMessageTarget {
    static T* Get() { return T::Instance(); }
};

// Attaches Class::Method, an int (uint8_t byCmdType, CMessageReader&) member,
// as the handler of a main type, under the name "Class::Method". Written
// once, at file scope, beside the method's definition, and ended with a
// ';' like the declaration it is (so tags and definition finders see it):
//
//     GAME_MESSAGE_HANDLER(eMainFuncType_Team, CTeamManager, ProcRecvTeamCommand);
#define GAME_MESSAGE_HANDLER(mainType, Class, Method)                                     \
    [[maybe_unused]] static const CGameMessageRegistrar s_GameMessageHandler_##Class##_##Method( \
        uint8_t(mainType), u"" #Class "::" #Method, GAME_MESSAGE_HANDLER_CALL(Class, Method))
// The same for several main types, given as a parenthesized list:
// GAME_MESSAGE_HANDLERS((90, 92, 94), GameClientBridge, ProcessActivityLittleGameCommand);
#define GAME_MESSAGE_HANDLERS(mainTypes, Class, Method)                                   \
    [[maybe_unused]] static const CGameMessageRegistrar s_GameMessageHandler_##Class##_##Method( \
        GAME_MESSAGE_MAIN_TYPE_LIST mainTypes, u"" #Class "::" #Method,                   \
        GAME_MESSAGE_HANDLER_CALL(Class, Method))
// (Parts of the two above.)
#define GAME_MESSAGE_MAIN_TYPE_LIST(...) {__VA_ARGS__}
#define GAME_MESSAGE_HANDLER_CALL(Class, Method)                 \
    [](uint8_t byCmdType, CMessageReader& message) -> int {      \
        Class* target = SGameMessageTarget<Class>::Get();        \
        return target ? target->Method(byCmdType, message) : -1; \
    }

// ---- records ---------------------------------------------------------------------

// What a record struct offers (see the top of this file): its one field
// list, and Read and Write made from it.
template <class R>
concept GameMessageRecord = std::default_initializable<R> && std::equality_comparable<R> && KFieldRecord<R> &&
                            requires(R& record, const R& written, CMessageReader& in, CMessageWriter& out) {
                                { record.Read(in) } -> std::same_as<bool>;
                                written.Write(out);
                            };

// The bytes a record holds when every text and list in it is empty: the
// least payload that can carry it.
template <GameMessageRecord R>
int32_t LeastRecordBytes() {
    CMessageWriter written;
    R{}.Write(written);
    return written.Length();
}

// Reads a record of the message being handled, at the reader's position.
// false when the payload is too short: the message is then dropped with a
// log line naming the handler (the bytes needed count from the payload's
// start, so a record read after others names the payload's least length),
// and the handler returns -1.
template <GameMessageRecord R>
bool ReadRecord(CMessageReader& message, R& record) {
    const size_t start = message.Position();
    if (record.Read(message)) return true;
    const SGameMessageDispatch* dispatch = GameMessageReceivers::CurrentDispatch();
    GameMessageReceivers::DropShortPayload(dispatch ? dispatch->receiver : u"", dispatch ? dispatch->byCmdType : 0,
                                           int32_t(message.Size()), int32_t(start) + LeastRecordBytes<R>());
    return false;
}

int SendGameMessage(const CMessageWriter& message, bool flush);

// Sends one record as a message of the route, main type and sub command, with
// SendGameMessage's rules and result.
template <GameMessageRecord R>
int SendRecord(uint8_t route, uint8_t mainType, uint8_t byCmdType, const R& record, bool flush = false) {
    CMessageWriter message;
    WriteProtoHeader(message, route, mainType, byCmdType);
    record.Write(message);
    return SendGameMessage(message, flush);
}

// Every record struct listed with GAME_MESSAGE_RECORD, for the test that
// checks each one's round trip without a list of its own.
class GameMessageRecords {
public:
    struct SType {
        const char* name;
        // Writes a record with every field set: R::Sample() when the record
        // has one (a record whose counts must stay small), otherwise the
        // record read from bytes 1, 2, 3, ... False when none could be made.
        bool (*writeSample)(CMessageWriter& out);
        // Reads one record and tells whether it equals that sample.
        bool (*readsAsSample)(CMessageReader& in);
        // Reads one record: Read's result.
        bool (*reads)(CMessageReader& in);
    };
    static const std::vector<SType>& Types() { return List(); }
    // Used by GAME_MESSAGE_RECORD; returns true. (Header-only, so that the
    // local test server can write the records without the game library.)
    static bool Add(const SType& type) {
        List().push_back(type);
        return true;
    }

private:
    static std::vector<SType>& List() {
        static std::vector<SType> list;
        return list;
    }
};

namespace game_message_detail {
template <class R>
R SampleRecord(bool& made) {
    R record{};
    if constexpr (requires { { R::Sample() } -> std::same_as<R>; }) {
        record = R::Sample();
        made = true;
    } else {
        std::vector<uint8_t> pattern(kNetMaxMessageBytes);
        for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i % 251 + 1);
        CMessageReader in(pattern.data(), pattern.size());
        made = record.Read(in);
    }
    return record;
}
template <class R>
bool WriteSample(CMessageWriter& out) {
    bool made = false;
    const R record = SampleRecord<R>(made);
    if (made) record.Write(out);
    return made && out.Ok();
}
template <class R>
bool ReadsAsSample(CMessageReader& in) {
    bool made = false;
    const R sample = SampleRecord<R>(made);
    R record{};
    return made && record.Read(in) && record == sample;
}
template <class R>
bool Reads(CMessageReader& in) {
    R record{};
    return record.Read(in);
}
}  // namespace game_message_detail

// Lists a record struct for the round-trip test; written once, after the
// struct, at namespace scope (a header may hold it).
#define GAME_MESSAGE_RECORD(Record)                                                                      \
    static_assert(GameMessageRecord<Record>,                                                             \
                  #Record " needs its Fields, bool Read(CMessageReader&), void Write(CMessageWriter&) const and =="); \
    inline const bool kGameMessageRecordListed_##Record =                                                \
        GameMessageRecords::Add({#Record, &game_message_detail::WriteSample<Record>,                     \
                                 &game_message_detail::ReadsAsSample<Record>, &game_message_detail::Reads<Record>})

// The road out of the bridge. The bridge sends every message through one of
// these: its own puts them on the game connection; tests install a
// recording one (GameClientBridge::SetSender).
class IGameMessageSender {
public:
    virtual ~IGameMessageSender() = default;
    // Whether a message can go now (for the transport: there is a game
    // connection).
    virtual bool IsOpen() const = 0;
    // Queues one whole message, header first, its main type as the game
    // names it (any mapping for the wire is the sender's). -1 when it is
    // refused, 0 otherwise.
    virtual int Put(const uint8_t* message, int32_t length) = 0;
    // Sends what was queued.
    virtual void Flush() = 0;
};

// Sends a message through the game's bridge (the one opened last) with
// GameClientBridge::Send's rules and result; -1 when no bridge is open or
// the message did not fit its writer.
int SendGameMessage(const CMessageWriter& message, bool flush);
