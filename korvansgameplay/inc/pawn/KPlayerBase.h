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

// One character of a formatted game-master text (12 bytes on the wire):
// attribute (0 plain), the UTF-16 character, its width in pixels, its colour.
struct SGMTextCell {
    uint8_t byAttribute = 0;
    uint8_t byReserved = 0;
    uint16_t wChar = 0;
    float fWidth = 0.0f;
    uint32_t dwColor = 0x000000FFu;  // bytes FF 00 00 00, lowest first

    bool Read(CMessageReader& message) {
        message.ReadU8(byAttribute);
        message.ReadU8(byReserved);
        message.ReadU16(wChar);
        message.ReadF32(fWidth);
        message.ReadU32(dwColor);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        message.WriteU8(byAttribute);
        message.WriteU8(byReserved);
        message.WriteU16(wChar);
        message.WriteF32(fWidth);
        message.WriteU32(dwColor);
    }
    bool operator==(const SGMTextCell&) const = default;
};
GAME_MESSAGE_RECORD(SGMTextCell);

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
    int C2SIBShopNewSession_NewIB(int32_t funcType);
    int C2SNewSessionGuideInfo(int32_t funcType);
    KVector<SIBShopRequest> m_vecIBShopRequest;

    // ---- the server's messages (the bridge's handlers call these) ----
    // Operations whose features are not built yet log "KPlayerBase::<name>
    // not built yet: <n> bytes" and answer 0 until their features fill them
    // (KPlayerBase_GamePlay_Bridge.cpp). Each takes the whole payload (the
    // object id first, where the message has one).
    // logout, warps and revival (3, 34)
    int S2CLogoutRes(const uint8_t* payload, int32_t length);
    int S2CWarpPassportConfirm(const uint8_t* payload, int32_t length);
    int S2CBranchWarp(const uint8_t* payload, int32_t length);
    int S2CWarpResult(const uint8_t* payload, int32_t length);
    int S2CWarpPassportInfo(const uint8_t* payload, int32_t length);
    int S2CSetupPassportRes(const uint8_t* payload, int32_t length);
    int S2CPassportWarpRes(const uint8_t* payload, int32_t length);
    int S2CConcourseWarpInfoRes(const uint8_t* payload, int32_t length);
    int S2CSameMapWarp(const uint8_t* payload, int32_t length);
    int S2COtherMapWarp(const uint8_t* payload, int32_t length);
    int S2CReviverRes(const uint8_t* payload, int32_t length);
    int S2CReviverInvi(const uint8_t* payload, int32_t length);
    int S2CSetRevive(const uint8_t* payload, int32_t length);
    int S2CSetPos(const uint8_t* payload, int32_t length);
    int S2CommonInsWarpRes(const uint8_t* payload, int32_t length);
    // information, instances, gathering, skills, motions (9, 36, 37, 39, 42, 53)
    int S2CUpdateInfo(const uint8_t* payload, int32_t length);
    int UpdatePawnInfo(const uint8_t* payload, int32_t length);
    int S2CEnableWarp(const uint8_t* payload, int32_t length);
    int S2CDNAInsInfo(const uint8_t* payload, int32_t length);
    int S2CGather(const uint8_t* payload, int32_t length);
    int S2CReviveSkillConfirm(const uint8_t* payload, int32_t length);
    int S2CUseSkill(const uint8_t* payload, int32_t length);
    int S2CPoisonManufacture(const uint8_t* payload, int32_t length);
    int UpdateGWSkillShortCut(const uint8_t* payload, int32_t length);
    int S2CPlayMotion(const uint8_t* payload, int32_t length);
    int S2CPlayEmotionSymbol(const uint8_t* payload, int32_t length);
    // mob control and the play-time limit (65, 68)
    int S2CMobControlSetMoveType(const uint8_t* payload, int32_t length);
    int S2CMobControlSetAtkType(const uint8_t* payload, int32_t length);
    int S2CMobControlSetUIInfo(const uint8_t* payload, int32_t length);
    int S2CMobControlAtkTarget(const uint8_t* payload, int32_t length);
    int S2CMobControlUseSkill(const uint8_t* payload, int32_t length);
    int S2CMobControlSummonMob(const uint8_t* payload, int32_t length);
    int S2CMobControlPetSetUIInfo(const uint8_t* payload, int32_t length);
    int S2CGameTimeLimitNotify(const uint8_t* payload, int32_t length);
    // life skills and trade between players (38, 41)
    int S2CUpdateLearnSkill(const uint8_t* payload, int32_t length);
    int S2CLearnLifeSkill(const uint8_t* payload, int32_t length);
    int S2CSetLifeSkillExp(const uint8_t* payload, int32_t length);
    int S2CLearnMiscSkill(const uint8_t* payload, int32_t length);
    int S2CInitLifeSkillExp(const uint8_t* payload, int32_t length);
    int execS2CInvitePCTOPCTrade(const uint8_t* payload, int32_t length);
    int execS2CPCTOPCTradeResult(const uint8_t* payload, int32_t length);
    int execS2CPCTOPCTradeSelectItem(const uint8_t* payload, int32_t length);
    int execS2CPCTOPCTradeItemInfo(const uint8_t* payload, int32_t length);
    int execS2CPCTOPCTradePrev(const uint8_t* payload, int32_t length);
    int execS2CPCTOPCTradeCommit(const uint8_t* payload, int32_t length);
    int execS2CPVPTrade(const uint8_t* payload, int32_t length);
    // storage (44)
    int S2CCheckStorageRent(const uint8_t* payload, int32_t length);
    int S2CQueryOpenStorage(const uint8_t* payload, int32_t length);
    int S2COpenStorage(const uint8_t* payload, int32_t length);
    int S2CDepositStorage(const uint8_t* payload, int32_t length);
    int S2CTakeStorage(const uint8_t* payload, int32_t length);
    int S2CMoveStorageItem(const uint8_t* payload, int32_t length);
    int S2CSortStorageItem(const uint8_t* payload, int32_t length);
    int S2CDropStorageItem(const uint8_t* payload, int32_t length);
    int S2CCutStorageItem(const uint8_t* payload, int32_t length);
    int S2CBuyStorageRent(const uint8_t* payload, int32_t length);
    int S2CRecvItemCmd_Storage(const uint8_t* payload, int32_t length);
    // items outside the pack and the backpack (45, 46)
    int S2CNonPackMessage(const uint8_t* payload, int32_t length);
    int S2CNotifyNonPack(const uint8_t* payload, int32_t length);
    int S2CNotifyNonPackAll(const uint8_t* payload, int32_t length);
    int S2CSortPackItem(const uint8_t* payload, int32_t length);
    int S2CDropItem(const uint8_t* payload, int32_t length);
    int S2CSetPackSize(const uint8_t* payload, int32_t length);
    int S2CModifyAllItem(const uint8_t* payload, int32_t length);
    int S2CModifyAllEquip(const uint8_t* payload, int32_t length);
    int S2CUseEquip(const uint8_t* payload, int32_t length);
    int S2CUnuseEquip(const uint8_t* payload, int32_t length);
    int S2CUseItem(const uint8_t* payload, int32_t length);
    int S2CRecvItemCmd_Backpack(const uint8_t* payload, int32_t length);
    int S2CUpdateBckpackItemCount(const uint8_t* payload, int32_t length);
    int S2CEquipDisabledRes(const uint8_t* payload, int32_t length);
    int S2CUpdatePaymentUnbind(const uint8_t* payload, int32_t length);
    int S2CUpdateAllPaymentUnbind(const uint8_t* payload, int32_t length);
    int S2CPaymentUnbindResult(const uint8_t* payload, int32_t length);
    int S2CUpdateTimeLimitTicket(const uint8_t* payload, int32_t length);
    int S2CUpdateAllTimeLimitTicket(const uint8_t* payload, int32_t length);
    int S2CUpdateGuildCapeData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllGuildCapeData(const uint8_t* payload, int32_t length);
    int S2CUpdateAssignTurnModelRes(const uint8_t* payload, int32_t length);
    int S2CEquipIdentifyResult(const uint8_t* payload, int32_t length);
    int S2CUpdateForgeNameData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllForgeNameData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllStorageForgeNameData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllGuildStorageForgeNameData(const uint8_t* payload, int32_t length);
    int S2CUpdateEquipLowerLevData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllEquipLowerLevData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllStorageEquipLowerLevData(const uint8_t* payload, int32_t length);
    int S2CUpdateAllGuildStorageEquipLowerLevData(const uint8_t* payload, int32_t length);
    int S2CGrowWeaponUpgradeResult(const uint8_t* payload, int32_t length);
    int S2CDeleteEquip(const uint8_t* payload, int32_t length);
    int S2CItemMessageRes(const uint8_t* payload, int32_t length);
    int S2CUnuseEquip_Pure_ForPVP(const uint8_t* payload, int32_t length);
    int S2CPVPDropItemRes(const uint8_t* payload, int32_t length);
    // stalls, crafting, repair (47, 48, 49)
    int S2CKeepStall(const uint8_t* payload, int32_t length);
    int S2CStallItem(const uint8_t* payload, int32_t length);
    int S2CUpdateStall(const uint8_t* payload, int32_t length);
    int S2CStopUpdateStall(const uint8_t* payload, int32_t length);
    int S2CStallErrorResult(const uint8_t* payload, int32_t length);
    int S2CStallUpdateAll(const uint8_t* payload, int32_t length);
    int S2CStallUpdateOne(const uint8_t* payload, int32_t length);
    int S2CSetStallSize(const uint8_t* payload, int32_t length);
    int S2CItemMerge(const uint8_t* payload, int32_t length);
    int S2CItemManufact(const uint8_t* payload, int32_t length);
    int S2CAlchemyCrystalize(const uint8_t* payload, int32_t length);
    int S2CSiegeManufact(const uint8_t* payload, int32_t length);
    int S2CRepairEquip(const uint8_t* payload, int32_t length);
    int S2CManualRepairEquip(const uint8_t* payload, int32_t length);
    int S2CIdentifyUndoEquip(const uint8_t* payload, int32_t length);
    // item functions, rent services, dice, NPC trade (50, 52, 55, 93)
    int S2CSelectHorseColor(const uint8_t* payload, int32_t length);
    int S2CSetHorseColor(const uint8_t* payload, int32_t length);
    int S2CSelectHairColor(const uint8_t* payload, int32_t length);
    int S2CSetHairColor(const uint8_t* payload, int32_t length);
    int S2CCutCoiffure(const uint8_t* payload, int32_t length);
    int S2CSetCoiffure(const uint8_t* payload, int32_t length);
    int S2CCartTemp(const uint8_t* payload, int32_t length);
    int S2CWarpToActor(const uint8_t* payload, int32_t length);
    int S2CIBUseResult(const uint8_t* payload, int32_t length);
    int S2CSetMotionRes(const uint8_t* payload, int32_t length);
    int S2CUpdateRentItem(const uint8_t* payload, int32_t length);
    int S2CGetKeyPadNum(const uint8_t* payload, int32_t length);
    int S2CBeginSexTransform(const uint8_t* payload, int32_t length);
    int S2CSetSexTransform(const uint8_t* payload, int32_t length);
    int S2CSelectGuildCloakColor(const uint8_t* payload, int32_t length);
    int S2CSetGuildCloakColor(const uint8_t* payload, int32_t length);
    int S2CUpdateRentService(const uint8_t* payload, int32_t length);
    int S2CUpdateAllRentService(const uint8_t* payload, int32_t length);
    int S2CUpdateAccRentService(const uint8_t* payload, int32_t length);
    int S2CUpdateAllAccRentService(const uint8_t* payload, int32_t length);
    int DicePickItem(const uint8_t* payload, int32_t length);
    int S2CDicePickItemRes(const uint8_t* payload, int32_t length);
    int S2CTradeResponse(const uint8_t* payload, int32_t length);
    // NPC talk, missions, guides (54, 56, 75)
    int S2CNpcTalk_BeginMain(const uint8_t* payload, int32_t length);
    int S2CNpcTalk_BeginFunc(const uint8_t* payload, int32_t length);
    int S2CNpcTalk_EndFunc(const uint8_t* payload, int32_t length);
    int S2CNpcTalk_EndMain(const uint8_t* payload, int32_t length);
    int S2CSetMission(const uint8_t* payload, int32_t length);
    int S2CInitFixMissionState(const uint8_t* payload, int32_t length);
    int S2CInitUnfixMissionState(const uint8_t* payload, int32_t length);
    int S2CTalkResponse(const uint8_t* payload, int32_t length);
    int S2CSetDueDate(const uint8_t* payload, int32_t length);
    int S2CSetFlag(const uint8_t* payload, int32_t length);
    int S2CSetAllFlag(const uint8_t* payload, int32_t length);
    int S2CSetMonsterFlag(const uint8_t* payload, int32_t length);
    int S2CSetAllMonsterFlag(const uint8_t* payload, int32_t length);
    int S2CSetBonusCount(const uint8_t* payload, int32_t length);
    int S2CSetBonusQuestID(const uint8_t* payload, int32_t length);
    int S2CSetFailTimerMission(const uint8_t* payload, int32_t length);
    int S2CShowMissionMessage(const uint8_t* payload, int32_t length);
    int S2CSSetupGameCountDown(const uint8_t* payload, int32_t length);
    int S2CSetFailFollowMission(const uint8_t* payload, int32_t length);
    int S2CSetFollowMissionState(const uint8_t* payload, int32_t length);
    int S2CSetMissionTip(const uint8_t* payload, int32_t length);
    int S2CUpdateEvenMissionFlag(const uint8_t* payload, int32_t length);
    int S2CUpdateMissionRankDataAll(const uint8_t* payload, int32_t length);
    int S2CUpdateMissionRankDataGroup(const uint8_t* payload, int32_t length);
    int S2CUpdateMissionBGData(const uint8_t* payload, int32_t length);
    int S2CUpdateRepeatMissionData(const uint8_t* payload, int32_t length);
    int S2CGuideCommonRes(const uint8_t* payload, int32_t length);
    int S2CGuideCommonRes2(const uint8_t* payload, int32_t length);
    int S2CTeacherInfoBDL(const uint8_t* payload, int32_t length);
    // deity keys and the monster book (32, 33)
    int S2CKeyTrade(const uint8_t* payload, int32_t length);
    int S2CFeedExpKey(const uint8_t* payload, int32_t length);
    int S2CComposeDeityKey(const uint8_t* payload, int32_t length);
    int S2CDiscomposeDeityKey(const uint8_t* payload, int32_t length);
    int S2CUpdateDeityKey(const uint8_t* payload, int32_t length);
    int S2CSetupDeityKey(const uint8_t* payload, int32_t length);
    int S2CUseDeityKey(const uint8_t* payload, int32_t length);
    int S2CRepairDeityKey(const uint8_t* payload, int32_t length);
    int S2CSetKeyChip(const uint8_t* payload, int32_t length);
    int S2CSetupExpKeySlot(const uint8_t* payload, int32_t length);
    int S2CSetKeySlotExp(const uint8_t* payload, int32_t length);
    int S2CKeyElfTrade(const uint8_t* payload, int32_t length);
    int S2CUpdateDeityKeyElf(const uint8_t* payload, int32_t length);
    int S2CSetTargetStateElf(const uint8_t* payload, int32_t length);
    int S2CViewMonsterPage(const uint8_t* payload, int32_t length);
    int S2CViewMonsterData(const uint8_t* payload, int32_t length);
    int S2CUpdateMonsterKey(const uint8_t* payload, int32_t length);
    int S2CShowMobCollectMessage(const uint8_t* payload, int32_t length);
    int S2CActivateMonsterCollection(const uint8_t* payload, int32_t length);
    int S2CUpdateMCollectFlagAndKey(const uint8_t* payload, int32_t length);
    int S2COpenNewZone(const uint8_t* payload, int32_t length);
    int S2CUpdateMobCollectionBookLev(const uint8_t* payload, int32_t length);

    // The spawn of this player as another one (7/1): the record and its
    // further data; 'created' is 1 for a new pawn.
    int UpdateOtherPlayerData(const uint8_t* record, int32_t length, int32_t created);
    // The warp to another map that 34/33 and a login spawn on another map start.
    int S2COtherMapWarp(uint32_t mapId, float x, float y, int32_t yaw, uint8_t warpByte);
    void SetPlayerScriptState(uint8_t state, uint8_t value);
    // The potentials a spawn names (with their success effects).
    void SetPotentialLev(uint8_t level);
    void SetEleAtkPotentialLev(uint8_t element, uint8_t level);
    void SetEleDefPotentialLev(uint8_t element, uint8_t level);
    void SetHPPotentialLev(uint8_t level);
    void SetMPPotentialLev(uint8_t level);
    void SetTargetPawnByRid(uint64_t id);
    void StartItemCoolDown(uint32_t value);
    void DelItemCoolDown(uint32_t value);

    // Kept here for the messages that set them.
    void SetShowSlogan(int32_t show) { m_bShowSlogan = show; }
    void SetSloganText(const KBasicString& text) { m_strSloganText = text; }
    void SetPVPInfo(uint16_t info) { m_wPVPInfo = info; }
    void SetConsciousness(int32_t value) { m_nConsciousness = value; }
    void SetNeedRefrshNPCMenuByServer(uint8_t value) { m_byNeedRefreshNPCMenu = value; }
    // Storage pages 0-9: 1 and 2 mark pages not open yet; 0 for others.
    int32_t GetStoragePageState(int32_t page) const {
        return page >= 0 && page < kStoragePages ? m_anStoragePageState[page] : 0;
    }
    void SetStoragePageState(int32_t page, int32_t state) {
        if (page >= 0 && page < kStoragePages) m_anStoragePageState[page] = state;
    }
    static constexpr int32_t kStoragePages = 10;
    int32_t m_anStoragePageState[kStoragePages] = {};
    uint32_t m_adwGuildStorageValue[3] = {};  // 44/29: payload offsets 16, 4, 8
    int32_t m_bShowSlogan = 0;
    KBasicString m_strSloganText;
    uint16_t m_wPVPInfo = 0;
    int32_t m_nConsciousness = 0;
    uint8_t m_byNeedRefreshNPCMenu = 0;
    uint8_t m_byWalkFlag = 0;               // extra walkability bits (35/2)
    uint64_t m_qwControlledMobID = 0;       // the mob the main player controls (65/2), 0 none
    uint32_t m_adwLoginSpawnValue[2] = {};  // login spawn record, offsets 240 and 244
    int32_t m_bWaitMsgBoxAnswer = 0;        // a message box the player must answer is open
    int32_t m_nLastAnswerBoxCode = 0;       // its callback code
    // The server-close count-down (73/5): on, and its two time accumulators.
    int32_t m_bServerCloseCountDown = 0;
    double m_adServerCloseTime[2] = {};
    // The DNA record (main type 31): byte 0 the key sign, 1-6 the orbs
    // (bit 7 activated), 7-9 further bytes, 10 the moves left.
    static constexpr int32_t kDNADataBytes = 11;
    uint8_t m_abyDNAData[kDNADataBytes] = {};
    KBasicString m_strDNABuffMsg;  // the last DNA buff message (31/17)

    // ---- system and game-master messages (KPlayerBase_GamePlay_System.cpp) ----
    // 73/x: the 6-byte system request: 0.
    int C2SSystemCmd(uint8_t byCmdType);
    // 70: a game-master command with a text (at most kGMTextUnits units) or
    // with formatted cells (at most kGMCells): 0 when sent; -1 (logged,
    // nothing sent) for a longer text or list.
    int C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route);
    int C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route);
    static constexpr int32_t kGMTextUnits = 3109;
    static constexpr int32_t kGMCells = 513;
    // 73/0, 73/2, 73/3.
    int S2CCheckLevelVersion(const uint8_t* payload, int32_t length);
    int S2CCheckVersion(int32_t version);
    int S2CDropPlayer(const uint8_t* payload, int32_t length);
    // The local patch version S2CCheckVersion loaded, -1 before.
    int32_t m_nLocalPatchVersion = -1;
    // The last broadcast's cells, and the last drop's box text and function
    // code (23, or 3 for cause 2).
    KVector<SGMTextCell> m_vecLastBroadcast;
    KBasicString m_strLastDropText;
    int32_t m_nLastDropFunctionCode = 0;
    // The answer routine of the message boxes the player opens.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    // 70/x with command 3: the broadcast of a GM reply (whole payload).
    int S2CGMBroadcast(const uint8_t* payload, int32_t length);
};

// The player's handlers in the routing table act on the main player.
template <>
struct SGameMessageTarget<KPlayerBase> {
    static KPlayerBase* Get() { return KPlayerBase::s_pMainPlayer; }
};
