#pragma once
// The player pawn.
//
// Built so far: the shared equipment list, the main player's forge-name
// and lowered-level lists that item links read (the toolkit reaches them
// through the lookups InstallItemLinkLookups gives it at start-up), and the
// main player's handlers of server messages that the routing table names
// directly (their features are not built yet).
#include <cstdint>

#include "actors/KActor.h"
#include "bridge/GameMessage.h"
#include "core/KVector.h"

class KControllerBase;
class KSkeletalMeshActor;
class CPlayerHeadInfo;
struct SMapData;

// A forge-name record: the forger of an item, by one of the ids at the end
// of its item record.
struct SForgeNameData {
    uint32_t m_dwItemKey = 0;
    char16_t m_szName[17] = {};  // up to 16 units, zero-terminated
};

// A lowered-level record of an equipment item: its second byte is the level.
struct SEquipLowerLevData {
    uint8_t m_byKind = 0;
    uint8_t m_byLowerLevel = 0;
    uint16_t m_wReserved = 0;
    uint32_t m_dwItemKey = 0;
};

// The player's shown title (63/4): types 255 and flag ids 65535 mean none.
struct SShownEntitle {
    uint16_t wAdjType = 255;
    uint16_t wNounType = 255;
    uint16_t wAdjFlagID = 65535;
    uint16_t wNounFlagID = 65535;
    bool operator==(const SShownEntitle&) const = default;
};

// The player's shown boss title (63/0, 63/1): (65535, 65535, 0) when none.
struct SShownBossEntitle {
    uint16_t wType = 65535;
    uint16_t wGroup = 65535;
    uint16_t wLevel = 0;
    bool operator==(const SShownBossEntitle&) const = default;
};

// One deity key the player holds: the key id, then its level.
struct SDeityKeyData {
    uint8_t byKeyID = 0;
    uint8_t byKeyLev = 0;
    uint16_t wReserved = 0;
};

// A player pawn in a level: the main player (spawned by the spawn state or
// the server's spawn message) or another player. An actor of the object
// system, spawned by its class through the level.
class KPlayerBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KPlayerBase)
public:
    static constexpr uint32_t kPlayerActorKind = 0x11200000u;
    static constexpr int kPawnClassKind = 2;

    KPlayerBase() = default;
    // Forgets itself as the main player.
    ~KPlayerBase() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kPlayerActorKind; }
    int GetClassKind() override { return kPawnClassKind; }

    // The character type (SYSTEMOPTION/MAINPLAYER of a test start).
    void SetCharacterType(int32_t type) { m_nCharacterType = type; }
    int32_t GetCharacterType() const { return m_nCharacterType; }
    // Builds the pawn's meshes for its character type (the skeletal meshes
    // come with the player's appearance): 0.
    int InitMeshData();
    // Fills the main player's data from the spawn record and its further
    // data (a test start passes none): 0.
    int InitMainPlayerData(const uint8_t* record, int32_t length);
    void SetController(KControllerBase* controller) { m_pController = controller; }
    KControllerBase* GetController() const { return m_pController; }

    // Set on the player the client plays.
    uint8_t m_bMainPlayer = 0;
    int32_t m_nCharacterType = 0;
    KControllerBase* m_pController = nullptr;  // owned
    int32_t m_bMainPlayerDataReady = 0;

    // Shared by every player: filled by the equipment handling when
    // equipment is used or disabled, read when equipment values are
    // recomputed. Empty (no storage) before the program entry.
    static KVector<int32_t> s_vecEquipList;
    // The player the client plays (set when it is spawned), or null.
    static KPlayerBase* s_pMainPlayer;

    // One bit of the player's game-function flags (groups of 64 bits, from
    // the login data); 0 for a group or bit out of range.
    int32_t GetGameFunctionFlag(int32_t group, int32_t bit) const {
        if (group < 0 || group >= kGameFunctionFlagGroups || bit < 0 || bit > 63) return 0;
        return int32_t((m_qwGameFunctionFlag[group] >> bit) & 1u);
    }
    static constexpr int32_t kGameFunctionFlagGroups = 4;
    uint64_t m_qwGameFunctionFlag[kGameFunctionFlagGroups] = {};

    // The player's forge-name record of an item, or null ("no record").
    const SForgeNameData* GetForgeNameData(int32_t kind, uint32_t itemKey) const;
    // The player's lowered-level record of an item, or null.
    const SEquipLowerLevData* GetEquipLowerLevData(int32_t kind, uint32_t itemKey) const;
    // Gives the toolkit's item links the main player's records; called once
    // at start-up. Without a main player every item has no record.
    static void InstallItemLinkLookups();

    // Handlers of the main player (the routing table calls them on it; a
    // message without a main player is dropped): 0 when applied, -1 when
    // dropped. Game-master commands (main type 70) and the view of another
    // player (main type 87).
    int S2CGMCmd(uint8_t byCmdType, CMessageReader& message);
    int S2CProcessRoleOfObservationCmd(uint8_t byCmdType, CMessageReader& message);

    // The player's own facts the game windows read (filled by the player's
    // messages once they are applied).
    uint64_t m_qwObjectId = 0;     // server object id
    uint8_t m_byCharType = 0;      // bit 0 gender, race above it
    int32_t m_nLevel = 0;
    uint32_t m_adwInfluence[2] = {};  // the two influence words
    int32_t m_nPlayerStateId = 0;  // the controller's current player state
    int32_t m_nChatRoomId = 0;     // below 1: in no chat room
    KBasicString m_strName;        // the character name
    SMapData* m_pNowMapData = nullptr;  // the current map's record (not owned; null before the first map)

    KVector<SForgeNameData> m_vecForgeNameData;
    KVector<SEquipLowerLevData> m_vecEquipLowerLevData;

    // ---- states the permission table asks (CPlayerAttrManager::GetEvent2State) ----
    // m_nPlayerStateId below 0: the controller has no current state.
    // Counts of the skill states of state categories 3 to 9 (riding,
    // turning, guise, defence, dragon, festival suit, riding dragon), counted
    // up and down as skill states come and go; a category applies while its
    // count is above 0.
    int32_t m_anStateCategoryCount[10] = {};
    uint8_t m_bFightState = 0;  // the controller is in its fight state

    // ---- titles (CEntitleManager) ----
    SShownEntitle m_ShownEntitle;
    SShownBossEntitle m_ShownBossEntitle;
    // Nine bit sets of 256 bytes, one per title file index: bit b of set f
    // is 1 when the player owns the title with flag id b of that file.
    uint8_t m_abyEntitleFlag[9][256] = {};
    // 1 when the bit is set; 0 while ENABLENEWENTITLE is off, for a file
    // index outside 0 to 8 and for a flag id outside 0 to 2047.
    int GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const;
    // Kill counts of bosses by NPC id (at most 60000 each).
    uint16_t GetDefeatCount(uint16_t npcId) const;
    // 0 when stored; -1 for NPC id 65535 or a count above 60000.
    int S2cUpdateDefeatData(uint16_t npcId, uint16_t count);
    KVector<uint32_t> m_vecDefeatData;  // npc id << 16 | count, one per NPC

    // The name plate over the pawn, made on first use, owned.
    CPlayerHeadInfo* GetPlayerHeadInfo();
    CPlayerHeadInfo* m_pPlayerHeadInfo = nullptr;
    // The pawn's skeletal actor (effects attach to it), not owned; null
    // while the pawn has no meshes.
    KSkeletalMeshActor* m_pSkeletalMeshActor = nullptr;

    // ---- deity keys ----
    KVector<SDeityKeyData> m_vecDeityKey;
    // The player's key of the id, or null.
    const SDeityKeyData* GetDeityKeyByID(int32_t keyId) const;

    // ---- item-mall requests ----
    // The mall's open requests by item-function type (the new mall's session
    // and the old mall's guide). The item mall is not built yet: each
    // request is recorded here (and logged) until it sends its message.
    struct SIBShopRequest {
        int32_t nKind = 0;  // 0 the new mall's session, 1 the old mall's guide
        int32_t nFuncType = 0;
        bool operator==(const SIBShopRequest&) const = default;
    };
    // ---- game-master rights and requests ----
    // The GM level (pawn information kind 22); 0 for ordinary players. It
    // opens the game-master command gate in the editions that keep one.
    int32_t m_nGMLevel = 0;
    // A game-master command with its argument text (main type 70, no sub
    // command) to the route: 16 + 2 x (length + 1) bytes. 0 when queued;
    // -1 when the text does not fit the message (more than 3109 units,
    // logged) or the bridge refused it.
    int C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route);

    // ---- leaving the game and the change of password ----
    // Set while a leave-game confirmation is open.
    int32_t m_bLeaveBoxShown = 0;
    // Command numbers of CheckIsLegalCommand.
    static constexpr int32_t kLegalCommandLeave = 2;
    // Whether the player's current state allows the command. Until the
    // player states have their table, every command is allowed.
    static bool CheckIsLegalCommand(KPlayerBase* player, int32_t command);
    // The logout request (3/0, route 3, the reason as 32 bits). Unless the
    // skip-test flag is set, a leave the state refuses shows string 11010
    // and sends nothing (-1). 0 when sent.
    int C2SLogoutReq(int32_t skipTest, int32_t reason);
    // The player's confirmation boxes (the tag is the function code): 18
    // and 21 clear the leave-box flag and on Yes (8) log out with reason 0
    // or 4; 20 clears it and on Yes shuts down at once.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static constexpr uint16_t kLeaveCodeExit = 18;
    static constexpr uint16_t kLeaveCodeForcedExit = 20;
    static constexpr uint16_t kLeaveCodeServerList = 21;
    // The server's answer to the change-password request (36/4): the key
    // pad gets the number sequence of the payload and the password input
    // window (kind 517) opens in password mode, at most 16 characters,
    // with KOrvanSystemDlg::OnCallBackChangePassWord as its callback.
    int S2CGetChangePassWordKeyPadNum(CMessageReader& message);
    // The attribute points (36/4 sub-code 2, 18 bytes): the five values in
    // const-index order, then the working points.
    int C2SSetConst(const uint16_t values[5], int32_t workingPoints);

    // ---- what the debug commands and the overlay read ----
    // The DNA record (11 bytes; byte 0 the first DNA orb value), kept by
    // the DNA messages of main type 31.
    uint8_t m_abyDNAData[11] = {};
    // The pawn the player has targeted, or null (not owned).
    KActor* m_pTargetPawn = nullptr;
    void SetTargetPawn(KActor* pawn) { m_pTargetPawn = pawn; }
    KActor* GetTargetPawn() const { return m_pTargetPawn; }
    // "!ShowCircle": a circle of the radius is drawn around the player.
    int32_t m_bShowCircle = 0;
    float m_fCircleRadius = 0.0f;
    // The battle-information value ("!BattleInfo").
    int32_t m_nBattleInfo = 0;

    int C2SIBShopNewSession_NewIB(int32_t funcType);
    int C2SNewSessionGuideInfo(int32_t funcType);
    KVector<SIBShopRequest> m_vecIBShopRequest;
};

// The player's handlers in the routing table act on the main player.
template <>
struct SGameMessageTarget<KPlayerBase> {
    static KPlayerBase* Get() { return KPlayerBase::s_pMainPlayer; }
};
