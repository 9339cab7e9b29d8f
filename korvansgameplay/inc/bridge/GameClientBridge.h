#pragma once
// GameClientBridge: the client's single road to the game servers and the
// single dispatcher of their messages.
//
// It owns one message service and the one connection of the game session,
// opened to the dispatch server after login (ConnectDispatchServer) and kept
// until logout. Features send through Send (or SendGameMessage, which
// reaches the open bridge without this header), and Send hands each message
// to the bridge's sender: its own puts it on the game connection, tests
// install a recording one. The engine flushes once per frame (FlushMessage)
// and dispatches everything received once per frame (Process), which hands
// each message by its main type to the handler that attached itself under
// the routing table's name (bridge/GameMessage.h). The bridge also keeps the
// world-object registry.
//
// The bridge's own handlers (ProcessXxxCommand, one per row of the routing
// table that names the bridge) are declared here, all of them, and defined
// in the area of the subsystem each serves, beside its registration line
// (src/<area>/GameClientBridge_<Area>.cpp). This file and the bridge's own
// sources hold only the transport, the routing and the registry.
//
// A game message is [route][server id][main type][sub command][payload].
// Main types travel mapped through a permutation of 0..255 that the dispatch
// server hands over, triple-DES enciphered, during the handshake.
//
// Main thread only; the transport's network thread only fills queues.
#include <cstdint>
#include <span>
#include <vector>

#include "bridge/GameKActorHashMap.h"
#include "bridge/GameMessage.h"
#include "bridge/PendingOperationName.h"
#include "MessageReader.h"
#include "MessageService.h"
#include "MessageWriter.h"

class KActor;
class KNPCBase;
class KPet;
class KInteractiveActor;
class KPlayerBase;
struct KVector3;
struct KRotation;

enum EConnDispResult : int32_t {
    eConnDispResult_Error = -1,
    eConnDispResult_Success = 1,
    eConnDispResult_ConnectFail = 2,
    eConnDispResult_SendFail = 3,
    eConnDispResult_Refused = 4,
};

// One row of the routing table (GameClientBridge_Routing.cpp).
struct SMainTypeRoute {
    uint8_t mainType;
    const char16_t* receiver;          // "Class::Method" of its handler
    int32_t gate = -1;                 // number of the feature switch, or -1
    int32_t pickSwitch = -1;           // a switch that, when on, picks...
    const char16_t* picked = nullptr;  // ...this handler instead
};

class GameClientBridge : public GameMessageReceivers {
public:
    GameClientBridge();
    virtual ~GameClientBridge();
    GameClientBridge(const GameClientBridge&) = delete;
    GameClientBridge& operator=(const GameClientBridge&) = delete;

    // The factory slots of spawning (main type 7); null here, filled by the
    // engine's subclass. Positions are server map coordinates (origin at
    // the map's corner); the factories convert them. 'kind' is the spawn
    // kind (ESPAWNACTORTYPE, bridge/SpawnMessages.h).
    virtual KActor* CreateKActor(uint32_t mapId, int32_t kind, const KVector3& position, const KRotation& rotation,
                                 uint8_t unused);
    virtual KNPCBase* CreateKNPCBase(int32_t kind, const KVector3& position, const KRotation& rotation,
                                     uint16_t npcId);
    virtual KPet* CreateKPet(int32_t kind, const KVector3& position, const KRotation& rotation, uint16_t npcId);
    virtual KInteractiveActor* CreateKInterActiveActor(int32_t kind, const KVector3& position,
                                                       const KRotation& rotation, uint16_t npcId,
                                                       uint8_t interactiveKind);

    // Reads one Spawn payload (object id, then the kind's record) and
    // creates, updates and registers its actor. 1 when an actor was created
    // and bound under its id, or a known one updated (*actor is it); 0 when
    // nothing was created, the id was already bound, or the payload was
    // dropped (wrong size, unknown kind: one log line each, nothing
    // applied).
    int HandleSpawnKActor(uint8_t kind, CMessageReader& message, KActor** actor);

    // Checks the handlers against the routing table (CheckRoutes), opens the
    // registry and starts the network thread: 1. 0 when a handler and the
    // table do not match (each fault has its ERROR line; the game then
    // starts no session), or when the registry or the thread cannot start.
    int Open();
    // Stops the service (which deletes its connections): its result.
    int Close();
    // Closes and forgets the game connection, if any. Called by a handler
    // (the logout's end), the handler's message stays readable until it
    // returns; Process releases it then.
    void CloseConnection();
    // Connects to the dispatch server and runs the handshake.
    EConnDispResult ConnectDispatchServer(const char* ip, int port, int32_t value1, int32_t value2, int32_t value3,
                                          int32_t value4, int32_t value5, int32_t value6);

    // Sends one game message (header first) through the sender. -1 without
    // a connection (the sender is not open), for a null message, a length
    // under the 4-byte header, or when the sender refuses it; kSendHeldBack
    // (-2, with a log line) for a message held back in restricted mode; 0
    // otherwise, also for one the transport rejects as too long. The main type is mapped on the way out; the
    // caller's buffer is left as it was.
    int Send(const void* message, int32_t length, bool flush);
    // The same for a built message; -1 (with a log line) when it did not fit
    // its writer.
    int Send(const CMessageWriter& message, bool flush);
    // Flushes the sender (the pending block of the connection): 1.
    int FlushMessage();
    // The sender every message goes out through; null restores the
    // bridge's own, which puts messages on the game connection. The bridge
    // does not own it.
    void SetSender(IGameMessageSender* sender) { m_pSender = sender ? sender : &m_TransportSender; }
    IGameMessageSender* GetSender() const { return m_pSender; }
    // Dispatches every message received so far: 1 when all were handled or
    // restricted mode is on, 0 after an error that closed the connection.
    int Process();
    // Ends the running Process after the message being handled: the rest
    // wait for the next Process, under the rules of the game state that
    // runs it (a state that dispatches nothing leaves them unread). The
    // engine calls it at every change of game state.
    void EndDispatch() { m_bDispatchEnded = true; }

    // Waits for the main player's own Spawn (main type 7, kind 0 or 4)
    // before the normal dispatch starts and spawns it (HandleSpawnKActor):
    // its result, with the pawn in *mainPlayer; 0 after a receive error, a
    // closed connection or no Spawn within kSpawnWaitMs (logged); -1
    // without a game connection. Other messages before the Spawn are logged
    // and dropped, and the wait goes on. Between polls it yields the thread
    // for 1 ms.
    int ProcessSpawnKPlayer(KPlayerBase** mainPlayer);
    static constexpr uint32_t kSpawnWaitMs = 30000;
    // While nothing is dispatched (the offline tutorial) arriving messages
    // wait on the connection; past the cap the oldest are dropped, with one
    // log line per call that dropped any. The number dropped.
    int32_t DropHeldMessagesOver(int32_t cap);
    static constexpr int32_t kHeldMessageCap = 1024;

    // The permutation and its inverse at a value; -1 above 255.
    int EncodeMainType(int value) const;
    int DecodeMainType(int value) const;

    // Restricted mode (a scripted scene in a temporary level): nothing is
    // dispatched and only 1/41 is sent.
    void SetRestrictedMode(bool on) { m_bRestricted = on; }
    // The bridge SendGameMessage sends through (the one opened last), or null.
    static GameClientBridge* OpenBridge();
    bool IsRestrictedMode() const { return m_bRestricted; }

    // The world-object registry.
    int BindKActor(uint32_t idLow, uint32_t idHigh, KActor* actor);
    int BindKActor(const KBasicString& name, KActor* actor);
    int FindKActor(uint32_t idLow, uint32_t idHigh, KActor** actor);
    int FindKActor(const KBasicString& name, KActor** actor);
    // The object id of the actor bound under a name: 1 with the id, else 0.
    int FindObjectIdByName(const KBasicString& name, uint64_t* id);
    int UnBind(uint32_t idLow, uint32_t idHigh);
    int UnBind(const KBasicString& name);
    void UnBindAllKActor();

    CMessageConnection* GetConnection() const { return m_pConnection; }
    CMessageService& GetMessageService() { return m_MessageService; }
    GameKActorHashMap& GetKActorHashMap() { return m_KActorHashMap; }

    // Hands one message's payload to the receiver of its main type, as
    // Process does after the header: the routing table's gate, item-mall
    // switch and close rule apply. The receiver's result, 0 for a gated
    // message whose switch is off, or kNoReceiver when the table has no
    // receiver for the main type (Process then closes the connection).
    int DispatchMessage(uint8_t mainType, uint8_t byCmdType, CMessageReader& message);
    // True when the routing table names 'receiver' for the main type (as its
    // receiver or as the one its switch picks).
    static bool RoutesTo(uint8_t mainType, const char16_t* receiver);
    // The bridge whose DispatchMessage is running, null outside one. The
    // bridge's own handlers attach like every handler and are called on it.
    static GameClientBridge* Dispatching();
    // The routing table's rows, in main-type order.
    static std::span<const SMainTypeRoute> Routes();
    // Checks registrations against the routing table: a main type and name
    // registered twice, a registration whose main type has no row or whose
    // name is not its row's, and a row name without its registration are
    // each logged (ERROR, "GameClientBridge::CheckRoutes ...") and counted.
    // The number of faults; Open refuses to open with any.
    static int CheckRoutes(const std::vector<SAttached>& registered);

    // ---- steps the handlers share (GameClientBridge_Handlers.cpp) ----------------
    // The actor bound to the 64-bit id at 'offset' of the payload, or null:
    // unbound (silently) or a payload that does not reach the id (dropped
    // with DropShortPayload's line).
    KActor* FindPayloadActor(const CMessageReader& message, size_t offset = 0);
    // The main player, or null.
    static KPlayerBase* MainPlayer();
    // The actor as a player pawn (kind code 0x11200000), or null.
    static KPlayerBase* AsPlayer(KActor* actor);
    // The actor as the main player, or null.
    static KPlayerBase* AsMainPlayer(KActor* actor);
    // True when the payload holds 'needed' bytes; otherwise the message is
    // dropped with DropShortPayload's line naming the handler.
    static bool PayloadHolds(const CMessageReader& message, int32_t needed);
    // A stand-in for the step "Class::Method": a NOTICE line with the name,
    // and 0. No game code calls it: PendingOperationSeamTest fails on any
    // call (docs/architecture.md, "Seams").
    static int PendingOperation(CPendingOperationName name, int32_t length);
    static int PendingOperation(CPendingOperationName name, const CMessageReader& message) {
        return PendingOperation(name, int32_t(message.Size()));
    }

    // ---- the bridge's own handlers, by main type -------------------------------
    // Each takes the sub command and a reader over the payload and returns 0
    // when it applied the message, -1 when it dropped it.
    // connection (the bridge's own): main type 1, no action
    int ProcessConnectionCommand(uint8_t byCmdType, CMessageReader& message);
    // world: spawning, destruction, game info, information updates, instances
    int ProcessSpawnCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessDestroyKActorCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessGameInfoCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessUpdateInfoCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessInstanceCommand(uint8_t byCmdType, CMessageReader& message);
    // pawn: the player character's messages
    int ProcessLogoutCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessWarpCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessMoveCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessLifeSkillCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessGatherCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSocialMotionCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessShowSloganCommand(uint8_t byCmdType, CMessageReader& message);
    // character: titles
    int ProcessEntitleCommand(uint8_t byCmdType, CMessageReader& message);
    // pawn (continued)
    int ProcessGameTimeLimitCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSystemCommand(uint8_t byCmdType, CMessageReader& message);
    // skills: skills and the shortcut bar
    int ProcessSkillCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSkill2Command(uint8_t byCmdType, CMessageReader& message);
    int ProcessUICommand(uint8_t byCmdType, CMessageReader& message);
    // items: item areas, storage and item functions
    int ProcessStorageCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessNonPackCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessBackpackCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessLifeSkillItemCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessItemFunctionCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessRentServiceCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSerialItemCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessDicePickItemCommand(uint8_t byCmdType, CMessageReader& message);
    // crafting: repair
    int ProcessRepairEquipCommand(uint8_t byCmdType, CMessageReader& message);
    // trade: trade between players, stalls, NPC trade
    int ProcessP2PTradeCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessStallItemCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessNPCTradeCommand(uint8_t byCmdType, CMessageReader& message);
    // missions: NPC talk and missions
    int ProcessNPCTalkCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessMissionCommand(uint8_t byCmdType, CMessageReader& message);
    // deity: DNA and deity keys
    int ProcessDNACommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessDeityKeyCommand(uint8_t byCmdType, CMessageReader& message);
    // minigames: the monster book and the little games (main types 90, 92, 94, 95, 96)
    int ProcessMonsterCollectCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessActivityLittleGameCommand(uint8_t byCmdType, CMessageReader& message);
    // pets: pets and mob control
    int ProcessMobControlCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessPetCommand(uint8_t byCmdType, CMessageReader& message);
    // team: battlegrounds and team search
    int ProcessBattleGroundCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSearchTeamCommand(uint8_t byCmdType, CMessageReader& message);
    // pvp: play versus play, country war, domestic affairs, foothold war
    int ProcessPVPCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessCountryWarCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessDomesticAffairsCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessFootholdWarCommand(uint8_t byCmdType, CMessageReader& message);
    // guild: guild skills
    int ProcessGuildSkillCommand(uint8_t byCmdType, CMessageReader& message);
    // activity: ranking, sign-in, social-network publishing
    int ProcessRankGameCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSignCommand(uint8_t byCmdType, CMessageReader& message);
    int ProcessSocialNetworkCommand(uint8_t byCmdType, CMessageReader& message);
    // mail: bulletins
    int ProcessBulletinCommand(uint8_t byCmdType, CMessageReader& message);
    // chat: guides (teachers and pupils)
    int ProcessGuideCommand(uint8_t byCmdType, CMessageReader& message);
    // npc: the game-master broadcast
    int ProcessBroadcastCommand(uint8_t byCmdType, CMessageReader& message);

protected:
    GameKActorHashMap m_KActorHashMap;
    CMessageService m_MessageService;
    CMessageConnection* m_pConnection = nullptr;
    uint8_t m_DispatchHeader[4] = {};
    CMessageBlock* m_pmbRecv = nullptr;
    bool m_bRestricted = false;
    bool m_bDispatchEnded = false;
    uint8_t m_MainTypeMap[256];
    uint8_t m_MainTypeUnmap[256];

private:
    class CDispatchingScope;

    // The bridge's own sender: the game connection, main types mapped.
    class CTransportSender : public IGameMessageSender {
    public:
        explicit CTransportSender(GameClientBridge& bridge) : m_Bridge(bridge) {}
        bool IsOpen() const override { return m_Bridge.m_pConnection != nullptr; }
        int Put(const uint8_t* message, int32_t length) override;
        void Flush() override;

    private:
        GameClientBridge& m_Bridge;
    };

    // Reads, deciphers and checks a received permutation (the payload of
    // 1/21); false (nothing changed) when it is not exactly one record, cannot
    // be deciphered or repeats an entry.
    bool AcceptMainTypePermutation(CMessageReader& payload);
    void ReleaseRecv();

    CTransportSender m_TransportSender{*this};
    IGameMessageSender* m_pSender = &m_TransportSender;
};

// The result of Send for a message held back in restricted mode.
constexpr int kSendHeldBack = -2;

// The result of DispatchMessage for a main type without a receiver.
constexpr int kNoReceiver = -1000;

// The bridge's handlers are called on the bridge that dispatches.
template <>
struct SGameMessageTarget<GameClientBridge> {
    static GameClientBridge* Get() { return GameClientBridge::Dispatching(); }
};
