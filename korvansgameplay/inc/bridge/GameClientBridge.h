#pragma once
// GameClientBridge: the client's single road to the game servers and the
// single dispatcher of their messages.
//
// It owns one message service and the one connection of the game session,
// opened to the dispatch server after login (ConnectDispatchServer) and kept
// until logout. Features send through Send; the engine flushes once per frame
// (FlushMessage) and dispatches everything received once per frame
// (Process), which hands each message by its main type to its receiver. The
// bridge also keeps the world-object registry.
//
// A game message is [route][server id][main type][sub command][payload].
// Main types travel mapped through a permutation of 0..255 that the dispatch
// server hands over, triple-DES enciphered, during the handshake.
//
// Main thread only; the transport's network thread only fills queues.
#include <cstdint>

#include "bridge/GameKActorHashMap.h"
#include "MessageReader.h"
#include "MessageService.h"

class KActor;
class KNPCBase;
class KPet;
class KInterActiveActor;

enum EDestServerType : uint8_t {
    eDestServerType_Center = 2,
    eDestServerType_Game = 3,
    eDestServerType_Dispatch = 4,
    eDestServerType_Client = 9,
};

enum EConnDispResult : int32_t {
    eConnDispResult_Error = -1,
    eConnDispResult_Success = 1,
    eConnDispResult_ConnectFail = 2,
    eConnDispResult_SendFail = 3,
    eConnDispResult_Refused = 4,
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

class GameClientBridge {
public:
    GameClientBridge();
    virtual ~GameClientBridge();
    GameClientBridge(const GameClientBridge&) = delete;
    GameClientBridge& operator=(const GameClientBridge&) = delete;

    // The factory slots of spawning; null here, filled by the engine's
    // subclass.
    virtual KActor* CreateKActor() { return nullptr; }
    virtual KNPCBase* CreateKNPCBase() { return nullptr; }
    virtual KPet* CreateKPet() { return nullptr; }
    virtual KInterActiveActor* CreateKInterActiveActor() { return nullptr; }

    // Opens the registry and starts the network thread: 1 (0 when the
    // registry cannot open).
    int Open();
    // Stops the service (which deletes its connections): its result.
    int Close();
    // Closes and forgets the game connection, if any.
    void CloseConnection();
    // Connects to the dispatch server and runs the handshake.
    EConnDispResult ConnectDispatchServer(const char* ip, int port, int32_t value1, int32_t value2, int32_t value3,
                                          int32_t value4, int32_t value5, int32_t value6);

    // Sends one game message (header first). -1 without a connection, for a
    // null message, a length under the 4-byte header, or when the transport
    // refuses it; 0 otherwise, also for a message held back in restricted
    // mode and one the transport rejects as too long. The main type is
    // mapped on the way out; the caller's buffer is left as it was.
    int Send(const void* message, int32_t length, bool flush);
    // Flushes the pending block of the connection: 1.
    int FlushMessage();
    // Dispatches every message received so far: 1 when all were handled or
    // restricted mode is on, 0 after an error that closed the connection.
    int Process();

    // The permutation and its inverse at a value; -1 above 255.
    int EncodeMainType(int value) const;
    int DecodeMainType(int value) const;

    // Restricted mode (a scripted scene in a temporary level): nothing is
    // dispatched and only 1/41 is sent.
    void SetRestrictedMode(bool on) { m_bRestricted = on; }
    bool IsRestrictedMode() const { return m_bRestricted; }

    // The world-object registry.
    int BindKActor(uint32_t idLow, uint32_t idHigh, KActor* actor);
    int BindKActor(const KBasicString& name, KActor* actor);
    int FindKActor(uint32_t idLow, uint32_t idHigh, KActor** actor);
    int FindKActor(const KBasicString& name, KActor** actor);
    int UnBind(uint32_t idLow, uint32_t idHigh);
    int UnBind(const KBasicString& name);
    void UnBindAllKActor();

    CMessageConnection* GetConnection() const { return m_pConnection; }
    CMessageService& GetMessageService() { return m_MessageService; }
    GameKActorHashMap& GetKActorHashMap() { return m_KActorHashMap; }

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

protected:
    GameKActorHashMap m_KActorHashMap;
    CMessageService m_MessageService;
    CMessageConnection* m_pConnection = nullptr;
    uint8_t m_DispatchHeader[4] = {};
    CMessageBlock* m_pmbRecv = nullptr;
    bool m_bRestricted = false;
    uint8_t m_MainTypeMap[256];
    uint8_t m_MainTypeUnmap[256];

private:
    // Deciphers and checks a received permutation; false (nothing changed)
    // when it cannot be deciphered or repeats an entry.
    bool AcceptMainTypePermutation(const uint8_t* payload, int32_t length);
    // Calls the receiver of a main type. Returns the receiver's result, or
    // kNoReceiver when the table has no receiver for it.
    int DispatchMessage(uint8_t mainType, uint8_t byCmdType, CMessageBlock* block);
    void ReleaseRecv();
};

// The result of DispatchMessage for a main type without a receiver.
constexpr int kNoReceiver = -1000;
