#pragma once
// Game messages as the game's code sees them, apart from the bridge that
// carries them: the header, the main types, the one form every receiver of
// the server's messages takes, how a receiver attaches itself to its main
// type, and the road out for what the client sends.
//
// A game message is [route][server id][main type][sub command][payload].
//
// Receiving. A receiver takes the sub command and a bounded reader over the
// payload (the bytes after the 4-byte header):
//
//     int Receiver(uint8_t byCmdType, CMessageReader& message);
//
// and returns 0 when it applied the message, -1 when it dropped it. It does
// not keep the reader past its return. It attaches itself to its main type
// from its manager's own source file, under the name the routing table gives
// it (GameClientBridge_Routing.cpp):
//
//     const CGameMessageRegistrar s_ChatReceiver(
//         eMainFuncType_Chat, u"CChatManager::CS2CProcRecvChatCommand",
//         [](uint8_t sub, CMessageReader& msg) { return CChatManager::Instance()->CS2CProcRecvChatCommand(sub, msg); });
//
// An operation that wants the raw payload is handed msg.Current() and
// msg.Remaining() by its registration's lambda. The routing table decides
// whether a message reaches the receiver at all (gates, the item-mall
// switch); a row whose receiver has not attached drops its messages with a
// log line.
//
// Sending. Build the message with CMessageWriter (WriteProtoHeader first) and
// hand it to SendGameMessage; the bridge applies its rules (restricted mode,
// the main-type mapping) and sends it through its IGameMessageSender.
//
// Main thread only: receivers run inside GameClientBridge::Process.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "MessageReader.h"
#include "MessageWriter.h"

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

// The one form of a receiver of server messages (see the top of this file).
using GameMessageReceiverFn = int (*)(uint8_t byCmdType, CMessageReader& message);

// The receivers that have attached themselves, and the handling every
// receiver shares. GameClientBridge derives from it, so these are also
// reached as GameClientBridge::ReportUnknownSubCommand and so on.
class GameMessageReceivers {
public:
    struct SAttached {
        uint8_t mainType;
        const char16_t* receiver;  // the name the routing table gives it
        GameMessageReceiverFn call;
    };

    // Attaches 'call' as the receiver named 'receiver' of a main type and
    // returns the one it replaces (null when none); a null 'call' detaches.
    // Names are compared as text, so the table and the receiver may each
    // spell their own literal.
    static GameMessageReceiverFn Attach(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call);
    // The receiver of that name attached to a main type, or null.
    static GameMessageReceiverFn Find(uint8_t mainType, const char16_t* receiver);
    // Every attached receiver, in the order they attached.
    static const std::vector<SAttached>& Attached();

    // The common handling of a sub command a handler does not know. The
    // text is shown (debug line) or logged (log line) with the sub command
    // appended in decimal when 'appendSubCommand' is set. Returns -1.
    static int ReportUnknownSubCommand(EUnknownSubCommand kind, const char16_t* text, uint8_t byCmdType,
                                       bool appendSubCommand = true, int logLevel = 1, int line = 0);
    // A payload shorter than its record: dropped with a log line naming the
    // receiver. Returns -1.
    static int DropShortPayload(const char16_t* receiver, uint8_t byCmdType, int32_t length, int32_t needed);
    // A receiver whose feature is not built yet: dropped with a log line.
    // Returns -1.
    static int DropUnbuiltReceiver(const char16_t* receiver, uint8_t mainType, uint8_t byCmdType, int32_t length);

private:
    static std::vector<SAttached>& List();
};

// Attaches a receiver when the program starts: one static object beside the
// receiver's manager. (The libraries are object libraries, so no such object
// is dropped by the linker.) Several main types may share one receiver.
class CGameMessageRegistrar {
public:
    CGameMessageRegistrar(uint8_t mainType, const char16_t* receiver, GameMessageReceiverFn call) {
        GameMessageReceivers::Attach(mainType, receiver, call);
    }
    CGameMessageRegistrar(std::initializer_list<uint8_t> mainTypes, const char16_t* receiver, GameMessageReceiverFn call) {
        for (uint8_t mainType : mainTypes) GameMessageReceivers::Attach(mainType, receiver, call);
    }
};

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
