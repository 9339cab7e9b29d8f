#pragma once
// KPlayerFace: what a reader asks of a player pawn (its ids, name, level,
// race and career, life, camp, guild, place and map, money, the main-player
// check, its game-function flags, its controller, its target, its branch,
// whether it leads its team and its deity keys, its item areas, its worn
// items, the confirmation-box flag and its callback, the NPC function views),
// without KPlayerBase.h. The player's header is large and changes often; a
// window or a manager that only reads these values includes this one, so an
// edit of the player does not recompile it (docs/architecture.md, "The
// player's reader face").
//
// A face is a pointer to the player: copy it freely, keep it no longer than
// the player. Each reading has the name of the member it reads; an empty face
// (no player, no main player) answers 0, an empty name and the origin.
// GetObjectId is the player's server id (m_qwObjectId), GetObjectID the
// pawn's (KPawnBase::GetObjectID).
//
// The face stands in base, below every area that reads the player: its
// readings are answered by the pawn area through a table of functions
// (SPlayerFaceAnswers, at the end of this header) that
// pawn/PlayerFaceAnswers_Set.cpp fills when the program loads, so a reader
// includes no pawn header and calls nothing the pawn area alone defines
// (docs/architecture.md, "The player's reader face").
#include <cstdint>
#include <optional>
#include <vector>

#include "core/KBasicString.h"
#include "core/KMath.h"

class KActor;
class KEmitterActor;
class CCompItemData;
class CItemAreaMain;
class CPlayerHeadInfo;
class KMainPlayerController;
class KOrvansController;
class CPlayerShortcut;
class KPawnBase;
class KPlayerBase;
class KPlayerController;
class KSkeletalMeshActor;
struct SComposeKeyInfo;
struct SDeityKeyData;
struct SGuildIcon;
struct SEquipLowerLevData;
struct SItemMergeRequest;
struct SPaymentUnbindData;
struct STimeLimitTicketData;
struct SMapData;
struct SPlayerGuildState;
class KTexture;
struct SMissionDataExt;
struct SMissionRequireEntry;
struct SMissionRequireState;
struct SPlayerMissionState;
struct SPlayerMissionData;
struct SITEMATTR;
struct SConstPoint;
struct SConstSet;
struct SPlayerEntitleState;
struct SPlayerJobState;
struct SMultiJobInfo;
struct SLearnSkillInfo;
struct SSkillAttr;
struct SPlayerSkillAreaState;
struct SPetAttrInfo;
struct SPlayerDeityState;
struct SPlayerMiniGameState;
struct SPlayerPetState;
class CDeityKeyElf;
struct SPlayerActivityState;
struct SPCTOPCTRADESELECT;
struct SGMTextCell;
struct SExpKeySlotData;
class CMessageReader;
struct SNPCTRADEREQ;
struct SPlayerTradeState;
template <class T>
class KVector;
// Returned or taken by the items area's second block.
struct SEquipIdentifyRequest;
struct SForgeNameData;
struct SGrowWeaponUpgradeRequest;
struct SItemManufactRequest;
struct SPaymentUnbindRequest;
struct SPlayerItemState;
struct SPoisonManufactureRequest;
struct SRentServiceRaw;
// Returned by the character area's role page block.
class CMeshActorState;
struct SStateData;
struct STurnData;

struct SPlayerFaceAnswers;

class KPlayerFace {
public:
    KPlayerFace() = default;
    KPlayerFace(KPlayerBase* player) : m_pPlayer(player) {}
    // The player the client plays (KPlayerBase::s_pMainPlayer), or an empty face.
    static KPlayerFace MainPlayer();

    // The face of the actor when it is a player (a KPlayerBase, by its
    // runtime class), else an empty face.
    static KPlayerFace Of(KActor* actor);

    explicit operator bool() const { return m_pPlayer != nullptr; }
    KPlayerBase* Get() const { return m_pPlayer; }
    bool operator==(const KPlayerFace&) const = default;

    // 1 for the main player (the pawn's m_bMainPlayer).
    int IsMainPlayer() const;
    // 1 when the actor is the main player (KPlayerBase::s_pMainPlayer).
    static int IsMainPlayer(const KActor* actor);
    uint64_t GetObjectId() const;
    uint64_t GetObjectID() const;
    const KBasicString& GetName() const;
    // The name shown over the pawn (KPawnBase::m_strNickName).
    const KBasicString& GetNickName() const;
    uint8_t GetLev() const;
    uint8_t GetCharacterType() const;
    uint8_t GetRace() const;
    uint8_t GetGender() const;
    uint16_t GetCareer() const;
    int32_t GetJobLev() const;
    int IsDead() const;
    int32_t GetHP() const;
    int32_t GetMP() const;
    uint32_t GetCampMask() const;
    uint64_t GetGuildID() const;
    KVector3 GetPos() const;
    // The current map's record (not owned), or null before the first map.
    SMapData* GetNowMapData() const;
    int64_t GetGold() const;
    int64_t GetSilver() const;
    // One bit of the game-function flags (KPlayerBase::GetGameFunctionFlag).
    int32_t GetGameFunctionFlag(int32_t group, int32_t bit) const;
    // The pawn's controller (KPlayerBase::GetController, m_pController).
    KOrvansController* GetController() const;
    KPlayerController* GetPlayerController() const;
    // The controller when it is the main player's, else null.
    KMainPlayerController* GetMainController() const;
    // The pawn the player has targeted (m_pTargetPawn), or null.
    KPawnBase* GetTargetPawn() const;
    // Whom the skill would aim at now: the target, or the player where a
    // friendly skill may not aim at it (UseSkillCmd::SkillAimFor).
    KPawnBase* SkillAimFor(const SSkillAttr& skill) const;
    // The server branch the player is on (m_nBranchNumber).
    int32_t GetBranchNumber() const;
    // 1 when this is the main player and it leads its raid or team
    // (KPlayerBase::CheckPlayerIsLeader).
    int CheckPlayerIsLeader() const;
    // The player's deity key of the id and that key's compose info, or null
    // (KPlayerBase::GetDeityKeyByID, GetComposeKeyInfoByID).
    const SDeityKeyData* GetDeityKeyByID(int32_t keyId) const;
    const SComposeKeyInfo* GetComposeKeyInfoByID(int32_t keyId) const;


    // The backpack's and the storage's item areas (KPlayerBase::GetItemAreaMain,
    // GetStorageArea: made on first use), or null for an empty face.
    CItemAreaMain* GetItemAreaMain() const;
    CItemAreaMain* GetStorageArea() const;
    // The worn item of a doll position (KPlayerBase::GetDollEquip): 100 with
    // the record, 101 when empty, -1 for a position past the doll or an
    // empty face (out is left null).
    int GetDollEquip(int32_t position, CCompItemData*& out) const;
    // The confirmation-box flag (m_bConfirmBoxOpen): set before a box the
    // player must answer opens, cleared by its callback. Setting it on an
    // empty face does nothing.
    int IsMessageBoxEngaged() const;
    void SetMessageBoxPending(int32_t on) const;
    // The player's common box callback (KPlayerBase::MessageDlgCallBack), for
    // the boxes a window opens with the player as their owner.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size);
    // An NPC function view opens or closes, or the talk ends
    // (KPlayerBase::ToggleNpcFuncView); nothing for an empty face.
    void ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value) const;

    // ---- read by the mail, chat, activity and furniture areas ----
    // The chat room the player is in (m_nChatRoomId: below 1 in none, -1
    // once it left one); 0 for an empty face. Setting it on an empty face
    // does nothing.
    int32_t GetChatRoomId() const;
    void SetChatRoomId(int32_t room) const;
    // The activity prizes waiting for the player (m_nPrizeSize), 0 for an
    // empty face.
    int32_t GetPrizeSize() const;
    // ---- read by the team, guild, NPC, country-war and trade windows ----
    // The loot decision on an item of a pick-up box (KPlayerBase::C2SDecideNonPack):
    // the player's result; 0, and nothing sent, for an empty face.
    int C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target) const;
    // 1 when the player's state allows the command (the static
    // KPlayerBase::CheckIsLegalCommand(player, command)); 0 for an empty face.
    int32_t CheckIsLegalCommand(int32_t command) const;
    // 1 when the player holds the amount of the gold kind
    // (KPlayerBase::CheckSufficientGoldByGoldType); 0 for an empty face.
    int CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict, int32_t goldType) const;
    // The player's guild state (KPlayerBase::GuildState()), or null.
    SPlayerGuildState* GuildState() const;
    // The guild badge on the player's cape (KPlayerBase::GetGuildCapeIcon)
    // and the guild manager's badge record it names (m_pGuildIconRecord), or null.
    KTexture* GetGuildCapeIcon() const;
    const SGuildIcon* GetGuildIconRecord() const;
    // The player's battleground exploit rank (m_byExploitRank).
    uint8_t GetExploitRank() const;
    // The player's bonus points (m_nBonus).
    int32_t GetBonus() const;
    // The player's PvP value (KPlayerBase::GetPVPInfo) and its change, held
    // to +-10,000 (SetPVPInfo; nothing for an empty face).
    int16_t GetPVPInfo() const;
    void SetPVPInfo(int32_t value) const;
    // The name plate over the player (GetPlayerHeadInfo, pawn/PlayerNamePlate.h), or null.
    CPlayerHeadInfo* GetPlayerHeadInfo() const;
    // ---- read by the missions and the tutorial ----
    // The player's mission state (KPlayerBase::MissionState()), or null.
    SPlayerMissionState* MissionState() const;
    // The extension of an unfixed mission list's kind
    // (KPlayerBase::GetUnfixMissionDataExt), or null.
    SMissionDataExt* GetUnfixMissionDataExt(int32_t kind) const;
    // Makes sure the unfixed mission list of the kind exists
    // (KPlayerBase::AddUnfixMissionData; only kind 0, the guild's missions,
    // has one); nothing for an empty face.
    void AddUnfixMissionData(int32_t kind) const;
    // 1 when one of the player's mission lists holds the mission
    // (KPlayerBase::CheckMissionID); 0 for an empty face.
    int32_t CheckMissionID(uint16_t missionId) const;
    // The quest's requirements against the player's progress
    // (KPlayerBase::QueryMissionCompleteByQuest): 0 with the state filled;
    // -1, the state untouched, for an empty face.
    int32_t QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress, SMissionRequireState& state) const;
    // The objective line of an evaluated requirement
    // (KPlayerBase::ComposeMissionCompleteByQuest): 0 with the line; -1, the
    // text untouched, when none can be built or for an empty face.
    int32_t ComposeMissionCompleteByQuest(KBasicString& text, uint16_t questId, const SMissionRequireEntry& entry,
                                          int32_t withQuestName, int32_t width) const;
    // Whether the timed bonus raises a reward of the kind
    // (KPlayerBase::GetBonusRemunration), and the raised reward
    // (KPlayerBase::GetMissionBonus); 0 for an empty face.
    int32_t GetBonusRemunration(int32_t kind, int32_t value) const;
    uint32_t GetMissionBonus(uint32_t reward) const;
    // The escort mission's state byte (KPlayerBase::GetFollowMissionState),
    // 0 when absent or for an empty face.
    uint8_t GetFollowMissionState(uint16_t missionId) const;
    // The mission bonus's interval (KPlayerBase::GetMissionBonusInterval), 0
    // for an empty face.
    int64_t GetMissionBonusInterval() const;
    // The player walks to a point of a map (KPlayerBase::GotoDestination), and
    // the camera blends back from an actor (KPlayerBase::StartZoomOut);
    // nothing for an empty face.
    void GotoDestination(uint32_t mapId, int32_t x, int32_t y) const;
    void StartZoomOut(KActor* target, float blendSeconds) const;
    // The player as the pawn and the actor it is (its KPawnBase and KActor
    // bases), for the calls and comparisons that take a pawn or an actor;
    // null for an empty face.
    KPawnBase* AsPawn() const;
    KActor* AsActor() const;
    // The shortcut bar's data (KPlayerBase::GetPlayerShortcut), or null.
    CPlayerShortcut* GetPlayerShortcut() const;

    // ---- read by the engine, the options, the login and the pawns ----
    // The controller's current player state (m_nPlayerStateId, EPS_...).
    int32_t GetPlayerStateId() const;
    // One of the two influence words (m_adwInfluence[index]); 0 for an index
    // past them.
    uint32_t GetInfluence(int32_t index) const;
    // The actor its effects attach to (m_pSkeletalMeshActor), or null.
    KSkeletalMeshActor* GetSkeletalMeshActor() const;
    // ---- read by the head-up bars, the character pages, the skills, the
    // world and the scripts ----
    // The cool-down left on an item (KPlayerBase::GetItemCoolDown), 0 for
    // an empty face.
    float GetItemCoolDown(uint32_t itemId) const;
    // The experience and the job experience, each with the amount the next
    // level needs (m_dwExp, m_nMaxExp, KPlayerBase::GetJobExp, JobState().m_nMaxJobExp).
    uint32_t GetExp() const;
    int32_t GetMaxExp() const;
    uint32_t GetJobExp() const;
    int32_t GetMaxJobExp() const;
    // The count of accepted missions of a kind
    // (KPlayerBase::GetMissionAcceptNum), 0 for an empty face.
    int32_t GetMissionAcceptNum(int32_t type) const;
    // Asks the server for the item mall's session of a function
    // (KPlayerBase::C2SIBShopNewSession_NewIB); nothing and 0 for an empty face.
    int C2SIBShopNewSession_NewIB(int32_t funcType) const;
    // The look of the player's stall (KPlayerBase::GetStallState), 0 for an
    // empty face.
    uint16_t GetStallState() const;
    // The battleground score and the bonus points of the character record
    // (TeamState().m_dwBattleScore, m_CharRecord.dwBonusPoint).
    uint32_t GetBattleScore() const;
    uint32_t GetBonusPoint() const;
    // The player's team id (TeamState().m_dwTeamID), which the team checks'
    // lines name; 0 for an empty face.
    uint32_t GetTeamID() const;
    // The skill area's state (KPlayerBase::SkillAreaState(): the skill
    // states on the player, its extra skills, ...) and the titles' state
    // (KPlayerBase::EntitleState(): the shown title, the earned flags), or null.
    SPlayerSkillAreaState* SkillAreaState() const;
    SPlayerEntitleState* EntitleState() const;

    // ---- read by the items area ----
    // The backpack's, the storage's and the item windows' readings and
    // calls. An empty face answers 0 or null and sends nothing.
    // The payment-unbind and the time-limit-ticket record of an index, or
    // null (KPlayerBase::GetPaymentUnbindData, GetTimeLimitTicketData).
    const SPaymentUnbindData* GetPaymentUnbindData(int32_t index) const;
    const STimeLimitTicketData* GetTimeLimitTicketData(int32_t index) const;
    // The lowered-level record of a place and index, or null
    // (KPlayerBase::GetEquipLowerLevData).
    SEquipLowerLevData* GetEquipLowerLevData(int32_t kind, uint32_t index) const;
    // The mall backpack pages (KPlayerBase::IsEnalbeIBBackpack,
    // GetIBBackpackPageNum, GetIBBackpackPageNum_Disabled,
    // GetIBBackpackEmptyGridNum, GetIBBackpackEmptyItemNum_AssignItemID).
    int32_t IsEnalbeIBBackpack() const;
    int32_t GetIBBackpackPageNum() const;
    int32_t GetIBBackpackPageNum_Disabled() const;
    int32_t GetIBBackpackEmptyGridNum() const;
    int32_t GetIBBackpackEmptyItemNum_AssignItemID(uint32_t itemId = 0) const;
    // The gold of a gold type (KPlayerBase::GetGoldByGoldType); out is left
    // as it is for an empty face.
    int GetGoldByGoldType(int64_t& out, int32_t goldType) const;
    // The pawn's height (KPawnBase::GetPawnHeight) and an effect spawned on
    // it (KSkeletalMeshActor::SpawnEffect), null for an empty face.
    float GetPawnHeight() const;
    KEmitterActor* SpawnEffect(const KBasicString& name, const KVector3& offset) const;
    // The item messages the player sends (KPlayerBase::ProcDropItem,
    // C2SMovePackItem, C2SSortPackItem, C2SUpdateBackpackPage,
    // C2SItemMerge, C2SMoveStorageItem); 0 for an empty face.
    int ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count) const;
    int C2SMovePackItem(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count) const;
    int C2SSortPackItem(uint8_t page) const;
    void C2SUpdateBackpackPage(uint32_t page) const;
    int C2SItemMerge(const SItemMergeRequest& request) const;
    int C2SMoveStorageItem(uint32_t itemId, uint16_t from, uint16_t to, uint8_t count) const;
    // The item error report (KPlayerBase::ShowItemResponseError).
    void ShowItemResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot) const;
    // ---- read by the pets, the deity keys and the mini-games ----
    // The player's area states (KPlayerBase::PetState, DeityState,
    // MiniGameState), or null for an empty face.
    SPlayerPetState* PetState() const;
    SPlayerDeityState* DeityState() const;
    SPlayerMiniGameState* MiniGameState() const;
    // The pet of a list index or a pet id, the list index of a pet id (-1
    // none), the kept pet (KPlayerBase::FindKeptPet: the index is mended
    // when the list moved) and the pet on duty; null (-1) for an empty face.
    SPetAttrInfo* GetPetAttrInfo(int32_t index) const;
    SPetAttrInfo* GetPetAttrInfo(uint64_t petId) const;
    int32_t GetPetAttrIndex(uint64_t petId) const;
    SPetAttrInfo* FindKeptPet(int32_t& index, uint64_t petId) const;
    SPetAttrInfo* GetOnDutyPet() const;
    // The pet on duty's pawn object id (0 none), the pawn of a pet on duty
    // by its pet id, and the record of the pet whose pawn has the object id
    // (KPlayerBase::GetOnDutyPetActorID, GetOnDutyPetActor); 0 and null for
    // an empty face.
    struct SPetPawnObject {
        uint64_t qwObjectID = 0;
    };
    uint64_t GetOnDutyPetActorID() const;
    KPawnBase* GetOnDutyPetActor(uint64_t petId) const;
    SPetAttrInfo* GetOnDutyPetActor(SPetPawnObject pawn) const;
    // The pet requests (KPlayerBase::C2SPetCommand, C2SPetStartEvolution);
    // nothing is sent for an empty face (0).
    int C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg = 0) const;
    int C2SPetStartEvolution(const uint8_t request[20]) const;
    // The elf of an element key (KPlayerBase::GetDeityKeyElementElf), or null.
    CDeityKeyElf* GetDeityKeyElementElf(int32_t keyId) const;
    // 1 when the player has the gold (KPlayerBase::CheckSufficientGold); 0
    // for an empty face.
    int CheckSufficientGold(int64_t amount) const;

    // ---- read by the missions and the tutorial: the mission lists, the
    // mission queries and the bonus rounds, the NPC functions, the tutorial's
    // money ----
    // The mission list types (KPlayerBase::kMissionListTypes: the fixed lists
    // 0 and 1, the unfixed list 2) and the bytes of a game-function flag
    // group (KPlayerBase::kGameFunctionFlagBytes; 0 for a group past them).
    static constexpr int32_t kMissionListTypes = 3;
    static uint8_t GetGameFunctionFlagBytes(int32_t group);
    // The mission list of a type (KPlayerBase::GetMissionData), null for
    // another type or an empty face.
    SPlayerMissionData* GetMissionData(int32_t type) const;
    // The list type and slot of the first timed mission
    // (KPlayerBase::QueryTimerMissionIndex): 0, or -1 (type and slot left as
    // they are for an empty face).
    int32_t QueryTimerMissionIndex(int32_t& type, int32_t& slot) const;
    // How many of an item the backpack holds for a mission
    // (KPlayerBase::GetMissionItemCount), and an item requirement's count
    // (KPlayerBase::GetMissionItemCountForQuest); 0 for an empty face.
    int32_t GetMissionItemCount(uint32_t itemId) const;
    int64_t GetMissionItemCountForQuest(uint32_t itemId, const SITEMATTR& item) const;
    // The kill count of an accepted mission's slot
    // (KPlayerBase::GetQuestKillCountBySlot), 0 for an empty face.
    uint8_t GetQuestKillCountBySlot(uint16_t missionId, int32_t slot) const;
    // The first monster-key requirement of a key
    // (KPlayerBase::QueryMissionCompleteByMonster): 0 with the state filled;
    // -1, the state untouched, for an empty face.
    int32_t QueryMissionCompleteByMonster(int32_t monsterKey, SMissionRequireState& state) const;
    // A battleground key split with the player's count
    // (KPlayerBase::GetMissionBGData); -1, out untouched, for an empty face.
    int32_t GetMissionBGData(int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) const;
    // The money of a kind as an unsigned amount (KPlayerBase::GetMissionMoney)
    // and whether the player has the silver (KPlayerBase::CheckSufficientSilver);
    // 0 for an empty face.
    uint64_t GetMissionMoney(int32_t kind) const;
    int CheckSufficientSilver(int64_t amount) const;
    // The current quest's bonus count and rounds (KPlayerBase::GetBonusCount,
    // GetBonusRounds), 0 for an empty face.
    int32_t GetBonusCount() const;
    int32_t GetBonusRounds() const;
    // The random mission groups (KPlayerBase::CheckMissionRandomByGroup,
    // CheckMissionRandomGroupByCompGroup: 0 for an empty face;
    // GetMissionRandomRecord: reports and cycle left as they are).
    int32_t CheckMissionRandomByGroup(int32_t group) const;
    int32_t CheckMissionRandomGroupByCompGroup(int32_t group) const;
    void GetMissionRandomRecord(int32_t group, int32_t& reports, int32_t& cycle) const;
    // The player's battleground state (KPlayerBase::GetBattleGroundState), 0
    // for an empty face.
    uint16_t GetBattleGroundState() const;
    // The talking NPC's function opens or closes
    // (KPlayerBase::SelectNpcFuncByTarget); 0, nothing sent, for an empty face.
    int SelectNpcFuncByTarget(int32_t function, int32_t open) const;
    // The deity key chips (m_byKeyChip), and the gold set by the tutorial's
    // own trades (m_nGold; nothing for an empty face).
    uint8_t GetKeyChip() const;
    void SetGold(int64_t gold) const;
    // The tutorial's character pages: the totals a trial point set would
    // give (KPlayerBase::CalcPreviewConst; outputs left as they are for an
    // empty face) and the player's look copied onto a doll
    // (KPlayerBase::CopyLookInto; nothing for an empty face).
    void CalcPreviewConst(const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp, int32_t& outMaxMp) const;
    void CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const;
    // ---- read by the team, guild, NPC and trade areas: their requests,
    // checks and flags ----
    // The battleground requests and answer (KPlayerBase::C2SLobbyLoginOut,
    // C2SExitBattleReq, S2CBattleGroundResult), the player's battleground
    // state (GetBattleGroundState) and the map's kind (KPawnBase::GetMapType);
    // 0, and nothing sent or shown, for an empty face.
    int C2SLobbyLoginOut(uint8_t enter) const;
    int C2SExitBattleReq() const;
    int S2CBattleGroundResult(CMessageReader& message) const;
    int32_t GetMapType() const;
    // A name marked up for the battleground lines (BattleNameMarkup,
    // pawn/PlayerBattle.h).
    static KBasicString BattleNameMarkup(const KBasicString& name);
    // The branch warp (KPlayerBase::C2SBranchWarp) and the branch code and
    // carrier point it names (m_byBranchCode, m_dwTargetCarrierPointID).
    int C2SBranchWarp(uint32_t first, uint32_t second, uint8_t autoFlag) const;
    uint8_t GetBranchCode() const;
    uint32_t GetTargetCarrierPointID() const;
    // Targets the pawn of a server id (KPlayerBase::SetTargetPawnByRid: 0
    // when it did, -1 for an empty face) and locks on it (C2SLockAndHunt).
    int SetTargetPawnByRid(uint64_t id) const;
    int C2SLockAndHunt(uint8_t mode, uint32_t idLow, uint32_t idHigh) const;
    // The item lines before and after an item transaction
    // (KPlayerBase::ShowItemResponseBefore, ShowItemResponseAfter); before
    // is left as it is for an empty face.
    void ShowItemResponseBefore(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                                int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot,
                                int32_t& before, int32_t growWeapon) const;
    void ShowItemResponseAfter(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                               int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t before,
                               int32_t growWeapon) const;
    // The level of a guild skill the player may use
    // (KPlayerBase::GetPlayerGuildSkill), 0 for an empty face.
    int32_t GetPlayerGuildSkill(uint16_t skillId, int32_t checkRank) const;
    // One mission or monster flag (KPlayerBase::IsMissionFlagSet,
    // IsMonsterFlagSet, the flags count from 1) and the pets' levels
    // (KPlayerBase::GetPetLevels); 0 and no levels for an empty face.
    int32_t IsMissionFlagSet(int32_t flag) const;
    int32_t IsMonsterFlagSet(int32_t flag) const;
    KVector<int32_t> GetPetLevels() const;
    // The guide-tip and NPC-function requests (the static
    // KPlayerBase::C2SSetGuideTip, C2SNPCFuncBegin) and the menu's choice of
    // the talking NPC's function (SelectNpcFuncByTarget, above).
    static int C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value);
    static int C2SNPCFuncBegin(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1,
                               uint8_t value2);
    // The callback code of the answer box about to open (m_nLastAnswerBoxCode);
    // nothing for an empty face.
    void SetLastAnswerBoxCode(int32_t code) const;
    // The warps and revivals the NPC windows ask for (KPlayerBase::StartWarpByNpc,
    // StartWarpBySelf, C2SPassportWarp, C2SPetInstanceWarp, C2SRevive,
    // C2SRevivePet), the passport check (CheckPassportUsable: 0 when usable,
    // -1 for an empty face) and the mall service's end (C2SIBUseResult); 0,
    // and nothing sent, for an empty face.
    int StartWarpByNpc() const;
    int StartWarpBySelf(uint8_t mode) const;
    int CheckPassportUsable(int32_t slot) const;
    int C2SPassportWarp(uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed) const;
    int C2SPetInstanceWarp(uint8_t tier) const;
    int C2SRevive(uint16_t choice) const;
    int C2SRevivePet(uint8_t kind) const;
    int C2SIBUseResult(uint8_t first, uint8_t second) const;
    // The player's trade state (KPlayerBase::TradeState()), or null.
    SPlayerTradeState* TradeState() const;
    // The NPC shop's trade request (KPlayerBase::C2SNPCTradeReq) and the
    // deity-key compose answer (S2CComposeDeityKey); 0, nothing sent or
    // shown, for an empty face.
    int C2SNPCTradeReq(const SNPCTRADEREQ& request) const;
    int S2CComposeDeityKey(CMessageReader& message) const;
    // ---- read by the items area: the storage pages, the potentials, the life
    // skills and crafts, the repair, the item works and the tips ----
    // An empty face answers 0 or null and sends nothing.
    // The player's item state (KPlayerBase::ItemState(): the rent services,
    // the tickets, ...), or null.
    SPlayerItemState* ItemState() const;
    // The item-mall service's end (KPlayerBase::C2SIBUseResult).
    // The storage page's state (KPlayerBase::GetStoragePageState), the
    // account rent service of a type (KPlayerBase::GetUnfixRaw_AccRentService:
    // out is left as it is for an empty face, which answers -1) and the
    // storage requests (KPlayerBase::C2SSortStorageItem, C2SDropStorageItem).
    uint32_t GetStoragePageState(int32_t page) const;
    int GetUnfixRaw_AccRentService(int32_t serviceType, const SRentServiceRaw*& out) const;
    int C2SSortStorageItem(uint8_t page) const;
    int C2SDropStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const;
    // The storage window's requests (KPlayerBase::C2SDepositItem,
    // C2STakeItem, C2SCutStorageItem) and the deposit's answer it gives
    // the player itself when the item may not go in
    // (KPlayerBase::S2CDepositStorage).
    int C2SDepositItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const;
    int C2STakeItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const;
    int C2SCutStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const;
    int S2CDepositStorage(CMessageReader& message) const;
    // The potential levels (m_byGeneralPotentialLev, m_byHPPotentialLev,
    // m_byMPPotentialLev, KPlayerBase::GetElemAtkPotentialLev,
    // GetElemDefPotentialLev) and the invested constitution points
    // (KPlayerBase::GetInvestConstPoint; null for an empty face).
    uint8_t GetGeneralPotentialLev() const;
    uint8_t GetHPPotentialLev() const;
    uint8_t GetMPPotentialLev() const;
    uint8_t GetElemAtkPotentialLev(int32_t index) const;
    uint8_t GetElemDefPotentialLev(int32_t index) const;
    const SConstPoint* GetInvestConstPoint() const;
    // The life skills (KPlayerBase::GetManufactType: type is left as it is
    // for an empty face, which answers -1; GetLifeSkillLev,
    // GetLifeSkillLev_Highest, GetLearnedProductType,
    // TransProductType2LearnedIndex, TransLearnedIndex2ProductType), the
    // warp of a life-skill instance ticket (StartLifeSkillInstanceWarp) and
    // the guild skill's level (GetPlayerGuildSkill).
    int32_t GetManufactType(int32_t& type) const;
    int32_t GetLifeSkillLev(int32_t type) const;
    uint8_t GetLifeSkillLev_Highest() const;
    int32_t GetLearnedProductType(int32_t kind) const;
    int32_t TransProductType2LearnedIndex(int32_t type) const;
    int32_t TransLearnedIndex2ProductType(int32_t index) const;
    int StartLifeSkillInstanceWarp(uint8_t kind, uint32_t value) const;
    // The item works' requests (KPlayerBase::C2SRepairEquip,
    // C2SAlchemyCrystalize, C2SEquipIdentifyCommit,
    // C2SGrowWeaponUpgradeCommit, C2SPaymentUnbindCommit) and the talent
    // bound of the crystallizing (GetTalentValuePlus20).
    int C2SRepairEquip(uint8_t argument, uint8_t subCommand) const;
    int C2SAlchemyCrystalize(uint32_t itemId, int32_t slot, int32_t count) const;
    int C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request) const;
    int C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request) const;
    int C2SPaymentUnbindCommit(const SPaymentUnbindRequest& request) const;
    int32_t GetTalentValuePlus20() const;
    // The crafting windows' requests (KPlayerBase::C2SItemManufact,
    // C2SSiegeManufact, C2SPoisonManufacture).
    int C2SItemManufact(const SItemManufactRequest& request) const;
    int C2SSiegeManufact(const SItemManufactRequest& request) const;
    int C2SPoisonManufacture(const SPoisonManufactureRequest* request) const;
    // The tips' readings: the forge-name record of a place and index
    // (KPlayerBase::GetForgeNameData), or null, and the count of a
    // package's pieces the player wears (GetPackageEquipMatchCount).
    const SForgeNameData* GetForgeNameData(int32_t place, uint32_t index) const;
    int32_t GetPackageEquipMatchCount(uint32_t itemId) const;
    // The backpack's mall pages its debug line shows
    // (KPlayerBase::IsEnalbeBonusIBBackpack, IsEnalbePaymentIBBackpack,
    // GetIBBackpackGridNum, GetIBBackpackUsedGridNum,
    // GetBackpackGridNum_NoBattleIB).
    int32_t IsEnalbeBonusIBBackpack() const;
    int32_t IsEnalbePaymentIBBackpack() const;
    int32_t GetIBBackpackGridNum() const;
    int32_t GetIBBackpackUsedGridNum() const;
    int32_t GetBackpackGridNum_NoBattleIB() const;
    // ---- read by the head-up bars, the character pages, the skills, the
    // world and the scripts (their second readers) ----
    // Whether the player may use the item (KPlayerBase::CheckItemUsable: 0
    // when it may); -1 for an empty face.
    int CheckItemUsable(uint32_t itemId) const;
    // The boss kills of an NPC and their update from the server
    // (KPlayerBase::GetDefeatCount, S2cUpdateDefeatData: 1 when it changed);
    // 0 for an empty face.
    uint16_t GetDefeatCount(uint16_t npcId) const;
    int S2cUpdateDefeatData(uint16_t npcId, uint16_t count) const;
    // One earned-title flag (KPlayerBase::GetEntitleFlagByType), 0 for an
    // empty face.
    int GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const;
    // The second careers (KPlayerBase::GetMultiJobCount, GetMultiJobInfo)
    // and the job state (KPlayerBase::JobState()); 0 or null for an empty face.
    int32_t GetMultiJobCount() const;
    SMultiJobInfo* GetMultiJobInfo(int32_t index) const;
    SPlayerJobState* JobState() const;
    // Asks for the guide's mall session of a function
    // (KPlayerBase::C2SNewSessionGuideInfo); nothing and 0 for an empty face.
    int C2SNewSessionGuideInfo(int32_t funcType) const;
    // The timed mission of a type with the seconds left
    // (KPlayerBase::QueryTimerMissionRemain); false, both left as they are,
    // for an empty face.
    bool QueryTimerMissionRemain(int32_t type, float& seconds, uint16_t& missionId) const;
    // The mission tips the server keeps (the static
    // KPlayerBase::C2SSetMissionTip).
    static int C2SSetMissionTip(uint8_t operation, const std::vector<uint16_t>& missionIds);
    // The camera closes on an actor (KPlayerBase::StartZoomIn); nothing for
    // an empty face.
    void StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) const;
    // The skill request (KPlayerBase::C2SUseSkill), whether an item is on
    // the player's stall (KPlayerBase::IsItemInStall) and a game-master
    // command (KPlayerBase::C2SGMCmd, its text form); 0 (false), and nothing
    // sent, for an empty face.
    int C2SUseSkill(uint16_t skillId, uint8_t level, int32_t slot) const;
    bool IsItemInStall(uint32_t itemId) const;
    int C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route) const;
    // Whether the pawn is paused (KPawnBase::m_bPause) and whether it stands
    // in a safe area (KPawnBase::IsInSafeArea); 0 for an empty face.
    int32_t GetPause() const;
    int IsInSafeArea() const;
    // The map windows' and the zone map's requests and readings: a game-function
    // flag set (KPlayerBase::SetGameFunctionFlag), the battle-info request
    // (C2SBattleInfoReq), the branch warp
    // (StartLocationSubBranchWarp), the team map sign (C2STeamMapNotify) and
    // whether a carrier point shows (IsShowCarrierPoint); 0, and nothing sent,
    // for an empty face.
    int32_t SetGameFunctionFlag(int32_t group, int32_t bit, int32_t on) const;
    int C2SBattleInfoReq() const;
    int StartLocationSubBranchWarp() const;
    int C2STeamMapNotify(float x, float y) const;
    int IsShowCarrierPoint(uint32_t carrierPointId) const;
    // The class kind a level's octree files the players under
    // (KPlayerBase::kPawnClassKind).
    static constexpr int kPawnClassKind = 2;
    // The skill tree's readings and requests: the learnt skills and talents
    // (KPlayerBase::GetLearnSkillInfo, null for an empty face), a skill's
    // limits on a target (CheckSkillLimit: 1 when it may be used), the
    // upgrade request (C2SUpgradeSkill); 0, and nothing sent, for an empty
    // face.
    SLearnSkillInfo* GetLearnSkillInfo() const;
    int CheckSkillLimit(const SSkillAttr& skill, KPawnBase* target) const;
    int C2SUpgradeSkill(const KVector<uint32_t>& entries, uint16_t value) const;
    // The life-skill page's bars: a life skill's experience and the amount
    // its level holds (KPlayerBase::GetLifeSkillExp, GetLifeSkillData), and
    // the amount's reckoning (CalcLifeSkillMaxExp); 0, and nothing
    // reckoned, for an empty face.
    uint32_t GetLifeSkillExp(int32_t type) const;
    uint32_t GetLifeSkillData(int32_t index) const;
    void CalcLifeSkillMaxExp(int32_t type) const;
    // ---- read by the engine, the options, the pawns and the session tool ----
    // The game-master level (m_nGMLevel) and a game-master command sent to a
    // route (KPlayerBase::C2SGMCmd); 0, and nothing sent, for an empty face.
    int32_t GetGMLevel() const;
    // The move to another branch of the map (KPlayerBase::StartLocationSubBranchWarp);
    // nothing and 0 for an empty face.
    // The leave-game box flag (m_bLeaveBoxShown), the command number the
    // leave is checked with and the leave boxes' function codes (the
    // player's kLegalCommandLeave and kLeaveCode...: the same values).
    int32_t GetLeaveBoxShown() const;
    void SetLeaveBoxShown(int32_t shown) const;
    static constexpr int32_t kLegalCommandLeave = 2;
    static constexpr uint16_t kLeaveCodeExit = 18;
    static constexpr uint16_t kLeaveCodeForcedExit = 20;
    static constexpr uint16_t kLeaveCodeServerList = 21;
    // Whether the monster book is active (KPlayerBase::GetMonsterBookActive),
    // and the battleground information request (KPlayerBase::C2SBattleInfoReq);
    // 0, nothing sent, for an empty face.
    uint8_t GetMonsterBookActive() const;
    // Adds to one of the debug bounding box's four values
    // (m_afDebugBoundingBox[index]): 1 when done, 0 for an index past them
    // or an empty face.
    int32_t AddDebugBoundingBox(int32_t index, float delta) const;
    // The pawn flag (m_bPawnFlag) and the follow-mission byte (m_byFollowMission).
    uint8_t GetPawnFlag() const;
    uint8_t GetFollowMission() const;
    // The name plate when one is made (m_pPlayerHeadInfo: GetPlayerHeadInfo
    // makes one), or null.
    CPlayerHeadInfo* FindPlayerHeadInfo() const;
    // The motion and symbol requests (KPlayerBase::C2SPlayMotion,
    // C2SPlayMotionSymbol); 0, nothing sent, for an empty face.
    int C2SPlayMotion(uint8_t motionId) const;
    int C2SPlayMotionSymbol(uint8_t emotionId) const;
    // The weapon set of the motions of an item (KPlayerBase::GetItemMotion),
    // 0 for an empty face; the shortcut bar follows the player
    // (KPlayerBase::UpdateShortcutUI; nothing for an empty face).
    int32_t GetItemMotion(uint32_t key) const;
    void UpdateShortcutUI() const;
    // The target (KPlayerBase::SetTargetPawn), the attack start
    // (C2SStartAtk) and the target's and the enemy's marks
    // (ClearDisplayMark, SetDisplayMark1); 0, and nothing sent or set, for an
    // empty face. The lock and hunt request is C2SLockAndHunt above.
    int SetTargetPawn(KActor* actor) const;
    int C2SStartAtk() const;
    void ClearDisplayMark(KPawnBase* pawn) const;
    void SetDisplayMark1(KPawnBase* pawn) const;
    // The skill check of a caster and its error report (the static
    // KPlayerBase::CheckSkill and ResponseSkillError, which take any pawn).
    static int CheckSkill(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target);
    static void ResponseSkillError(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck);
    // Whether a shield is worn (KPlayerBase::IsAttachShield) and the
    // temporary-equipment flag (EquipState().m_bTempEquip); 0 for an empty face.
    int IsAttachShield() const;
    int32_t GetTempEquip() const;
    // The target's and the enemy's scene marks (m_pTargetMark, m_pEnemyMark), or null.
    KEmitterActor* GetTargetMark() const;
    KEmitterActor* GetEnemyMark() const;
    // The follow-mission target (KPlayerBase::GetFollowMissionTarget: 0 none)
    // and the trade invitation (KPlayerBase::execC2SInvitePCTOPCTrade); 0,
    // nothing sent, for an empty face.
    uint64_t GetFollowMissionTarget() const;
    int execC2SInvitePCTOPCTrade(uint64_t targetId) const;
    // The idle motion (KPlayerBase::IdleMotion, the player's own virtual);
    // nothing for an empty face.
    void IdleMotion(uint8_t play) const;

    // ---- read by the pets, deity, mini-games, mail, chat and activity windows ----
    // Each reads or calls the player's member or method of its name; an
    // empty face answers 0, null or false and sends nothing.
    // The soul-pact talents of the first pet whose pact is in force
    // (KPlayerBase::GetActivePetSoulPactTalents), or nothing.
    std::optional<std::vector<uint32_t>> GetActivePetSoulPactTalents() const;
    // The pet requests (KPlayerBase::C2SPetUseSkill, C2SPetFightType,
    // C2SPetMoveType, C2SMobControlAtkTarget, C2SCuddlePet, C2SPlayPet,
    // C2SChangeInCmdPet, C2SSetPetFuseUIData, C2SHatchPet, C2SChangePetName,
    // C2SSetRevivePet, C2SReleasePet) and the pet offered in a trade
    // (KPlayerBase::execC2SPCTOPCTradeSelectItem).
    int C2SPetUseSkill(int32_t skillId, int32_t level, uint64_t petId) const;
    int C2SPetFightType(int32_t fightType) const;
    int C2SPetMoveType(int32_t moveType) const;
    int C2SMobControlAtkTarget() const;
    int C2SCuddlePet() const;
    int C2SPlayPet() const;
    int C2SChangeInCmdPet(uint64_t petId) const;
    int C2SSetPetFuseUIData(uint64_t petId) const;
    int C2SHatchPet(uint32_t itemId, uint8_t slot) const;
    int C2SChangePetName(const KBasicString& name, uint64_t petId) const;
    int C2SSetRevivePet() const;
    int C2SReleasePet(int32_t index, uint16_t kindId) const;
    int execC2SPCTOPCTradeSelectItem(const SPCTOPCTRADESELECT& record) const;
    // The DNA key's value (KPlayerBase::GetDNAKeyValue), the experience
    // key's slot and whether it is set up (GetExpKeySlot, HasExpKeySlot),
    // and the request that uses the set-up key (C2SUseDeityKey).
    uint8_t GetDNAKeyValue() const;
    const SExpKeySlotData* GetExpKeySlot() const;
    bool HasExpKeySlot() const;
    int C2SUseDeityKey() const;
    // The game-master level (m_nGMLevel) and the monster book's open zone
    // (KPlayerBase::IsMonsterZoneOpened).
    int32_t IsMonsterZoneOpened(int32_t zone) const;
    // The game-master command of the text cells (KPlayerBase::C2SGMCmd).
    int C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) const;
    // The warps an NPC's DNA and marriage menus start
    // (KPlayerBase::StartDNAWarpByNpc, StartMarriageWarpByNpc).
    int StartDNAWarpByNpc(uint8_t index) const;
    int StartMarriageWarpByNpc(uint8_t index) const;
    // Whether the player refuses the guide of the name
    // (KPlayerBase::IsRejectGuider) and its guide points (m_wGuidePoints).
    int IsRejectGuider(const KBasicString& name) const;
    uint16_t GetGuidePoints() const;
    // The box answers' requests (BoxCodeAction of pawn/PlayerBoxAnswers.h,
    // with the face's player, null for an empty face).
    static bool BoxCodeAction(KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size);
    // The stall kept open (KPlayerBase::C2SKeepStall).
    int C2SKeepStall(uint8_t kind) const;
    // The job level of the character record (m_nJobLevel; GetJobLev reads
    // the current job slot's first).
    int32_t GetJobLevel() const;
    // The activity state (KPlayerBase::ActivityState()), or null, and one
    // sign-in flag (KPlayerBase::GetSignFlagUnfixDataByFlagID).
    SPlayerActivityState* ActivityState() const;
    bool GetSignFlagUnfixDataByFlagID(int32_t flagId) const;
    // ---- read by the team area (the battleground team page, the branch
    // instance window and the team member bars) ----
    // The state of the player's controller (KPlayerController::GetCurrentStateID,
    // EPS_...; kPlayerStateAtk is EPS_Atk), -1 without a controller or for
    // an empty face.
    static constexpr int32_t kPlayerStateAtk = 1;
    int32_t GetCurrentStateID() const;
    // The main controller lets go of the held keys
    // (KMainPlayerController::ClearPressKeyBoard); nothing without a main
    // controller or for an empty face.
    void ClearPressKeyBoard() const;
    // The main controller's click on a player pawn
    // (KMainPlayerController::ClientEvent_ClickPlayer); 0 without a main
    // controller or for an empty face.
    int ClientEvent_ClickPlayer(KPawnBase* pawn, int32_t follow) const;

    // ---- read by the world (the interactive actors: a gather stopped when its actor goes) ----
    // The actor the player's controller gathers from
    // (KPlayerController::m_qwGatherActorID), 0 without a controller, and
    // its write (nothing without a controller).
    uint64_t GetGatherActorID() const;
    void SetGatherActorID(uint64_t actorId) const;
    // The player's controller's state change (KPlayerController::SetCurrentState),
    // -1 without a controller.
    int SetCurrentState(int32_t id, int32_t interrupt, float param) const;

    // ---- read by the skills (the skill tree's points and learned talents) ----
    // The learned-skill record (KPlayerBase::GetLearnSkillInfo): its points
    // left (wValue), the count of its talent keys (vecTalent) and the key at
    // an index (0 outside 0..count-1); 0 for an empty face.
    uint16_t GetLearnSkillValue() const;
    int32_t GetLearnSkillTalentCount() const;
    uint16_t GetLearnSkillTalent(int32_t index) const;
    // The two controller states (GetCurrentStateID, the team area's block)
    // the shortcut bar's backpack places test: the controller's EPS_Stall
    // and EPS_PreStall, checked where the face is defined.
    static constexpr int32_t kStateStall = 11;
    static constexpr int32_t kStatePreStall = 16;

    // ---- read by the character area (the role page's debug line) ----
    // The main controller's skip of its own cursor updates
    // (KMainPlayerController::m_bSkipCursorUpdate), 0 when the player's
    // controller is none or no main controller.
    int32_t GetSkipCursorUpdate() const;

    // ---- read by the skills (the shortcut bar's skill and talent-macro states) ----
    // The player's checks of a skill on a target (KPlayerBase::CheckSkillRequest,
    // CheckSkillStatus, CheckSkillState, CheckSkillTarget: 1 when it may be
    // used, else the refusal's code) and the talent value the first talent
    // macro waits for (KPlayerBase::GetTalentValuePlus60) and the talent
    // flag 0-4 of the poison macros (KPlayerBase::GetTalentFlag); 0 for an
    // empty face.
    int CheckSkillRequest(const SSkillAttr& skill, KPawnBase* target) const;
    int CheckSkillStatus(const SSkillAttr& skill, KPawnBase* target) const;
    int CheckSkillState(const SSkillAttr& skill, KPawnBase* target) const;
    int CheckSkillTarget(const SSkillAttr& skill, KPawnBase* target) const;
    int32_t GetTalentValuePlus60() const;
    int32_t GetTalentFlag(int32_t index) const;

    // The pawn's answers to the readings above, set once when the program
    // loads (pawn/PlayerFaceAnswers_Set.cpp); before that (only while static
    // objects are made) every reading answers as value-initialised.
    static inline const SPlayerFaceAnswers* s_pAnswers = nullptr;

    // ---- read by the character area (the player's name plate) ----
    // The guild's name, level and cape and the slogan switch (the guild
    // state's GetGuildName, GetGuildLevel, GetGuildCapeID, GetShowSlogan),
    // the army rank (TeamState().GetArmyRank()), the record's PvP value
    // (m_CharRecord.nPVPValue), the stall's name and message (GetStallName,
    // GetStallMessage): an empty name and 0 for an empty face.
    const KBasicString& GetGuildName() const;
    int32_t GetGuildLevel() const;
    uint16_t GetGuildCapeID() const;
    int32_t GetShowSlogan() const;
    uint8_t GetArmyRank() const;
    int32_t GetCharRecordPVPValue() const;
    const KBasicString& GetStallName() const;
    const KBasicString& GetStallMessage() const;
    // A bone of the player's skeleton by name (GetBoneIndexByName: 1 when
    // found) and a bone's place (GetBonePosition); 0 and the origin for an
    // empty face.
    int GetBoneIndexByName(const KBasicString& name, uint16_t& index) const;
    KVector3 GetBonePosition(uint16_t bone) const;
    // 1 while the player's controller is in its stall state
    // (GetController()->GetCurrentState() is EPS_Stall); 0 without one.
    int IsControllerInStall() const;

    // ---- read by the character area's role page ----
    // The transformation worn (KPawnBase::IsTurnModel, m_pNowTurnAttr), the
    // mount ridden (IsRiding, m_nRideItemID), the top of the collision box
    // over the foot point unscaled (GetUnscaledCollisionTop) and the look
    // table's riding camera (KPlayerBase::GetRidingCameraPosData: 0 when
    // found); 0, null, 0 and -1 (out left as it is) for an empty face.
    int IsTurnModel() const;
    STurnData* GetNowTurnAttr() const;
    // KPawnBase::IsTurnWithoutHeadAnchor; 0 for an empty face.
    int IsTurnWithoutHeadAnchor() const;
    int IsRiding() const;
    int32_t GetRideItemID() const;
    float GetUnscaledCollisionTop() const;
    int GetRidingCameraPosData(float out[3], int32_t riding, int32_t mountIndex) const;
    // The model's load state (m_pResourceState), its motion's
    // key frame (m_fCurKeyFrame) and an attachment (m_apAttachment[slot],
    // null outside 0..KSkeletalMeshActor::kAttachSlots - 1); null and 0 for
    // an empty face.
    CMeshActorState* GetResourceState() const;
    float GetCurKeyFrame() const;
    KActor* GetAttachment(int32_t slot) const;
    // The worn records put on a doll that holds a copy of look's model
    // (KPlayerBase::DressDollFromWorn, with its kDefenseEmitters glows): the
    // count of weapon effects spawned, 0 for an empty face.
    static constexpr int32_t kDefenseEmitters = 5;
    int DressDollFromWorn(KSkeletalMeshActor* doll, const KPlayerBase* look, KSkeletalMeshActor* mountDoll,
                          KEmitterActor* glows[kDefenseEmitters]) const;
    // The role page doll's full or short copy of the player's look
    // (KPlayerBase::CopyDollLook) and the idle it stands in, the player's
    // own items deciding (KPlayerBase::DollIdleMotion: 1 and the name, or 0);
    // nothing and 0 for an empty face.
    void CopyDollLook(KSkeletalMeshActor* doll, bool full) const;
    int DollIdleMotion(KBasicString& name) const;
    // Putting on the item of a backpack slot at a position, kNoEquipPos
    // letting the item manager choose (KPlayerBase::SetUseEquipPackage), and
    // taking off what a position holds (SetUnuseEquipPackage); -1 for an
    // empty face. kNoEquipPos is the player's, checked where the face is
    // defined.
    static constexpr uint8_t kNoEquipPos = 17;
    int SetUseEquipPackage(int32_t slot, int32_t position) const;
    int SetUnuseEquipPackage(int32_t position) const;
    // The turn-equipment states of the debug lines: the assigned state
    // (KPawnBase::m_pAssignTurnState), the group of the last turn-model
    // request (SPlayerEquipState::GetPrepTurnEquipGroup), the count of the current
    // turn states and one of them (GetNowTurnStateAttrSize,
    // GetNowTurnStateAttr: 0 when found); null, 0, 0 and -1 (out null) for
    // an empty face.
    SStateData* GetAssignTurnState() const;
    uint8_t GetPrepTurnEquipGroup() const;
    int32_t GetNowTurnStateAttrSize() const;
    int GetNowTurnStateAttr(int32_t index, SStateData*& out) const;
    // One additive type of the base and the total attribute sets
    // (m_BaseConst.GetValue, m_TotalConst.GetValue); 0 for an empty face.
    int32_t GetBaseConstValue(int32_t type) const;
    int32_t GetTotalConstValue(int32_t type) const;
    // ---- read by the character area (the dress-up window) ----
    // Beside the role page's model state, key frame and riding camera: the
    // hair colour's four bytes (KPlayerBase::GetHairColor) and the fade
    // (m_byAlphaLevel); null and 0 for an empty face. The look record's
    // collision box (KPlayerBase::GetDefaultBoundingBoxData): 0 with out
    // filled; -1, out untouched, for an empty face.
    const uint8_t* GetHairColor() const;
    uint8_t GetAlphaLevel() const;
    int GetDefaultBoundingBoxData(uint32_t out[2], int32_t riding, int32_t mountIndex) const;

private:
    KPlayerBase* m_pPlayer = nullptr;
};

// The pawn's answers to the face's readings: one function per reading, in
// the order the face declares them (an overload's entry has a By... suffix),
// each taking the player (null for an empty face) and the reading's
// arguments. The pawn area fills the table when the program loads
// (pawn/PlayerFaceAnswers_Set.cpp); the face's readings call through it.
struct SPlayerFaceAnswers {
    KPlayerFace (*MainPlayer)();
    KPlayerFace (*Of)(KActor* actor);
    int (*IsMainPlayerByKActorPtr)(const KActor* actor);
    int (*IsMainPlayer)(KPlayerBase* player);
    uint64_t (*GetObjectId)(KPlayerBase* player);
    uint64_t (*GetObjectID)(KPlayerBase* player);
    const KBasicString& (*GetName)(KPlayerBase* player);
    const KBasicString& (*GetNickName)(KPlayerBase* player);
    uint8_t (*GetLev)(KPlayerBase* player);
    uint8_t (*GetCharacterType)(KPlayerBase* player);
    uint8_t (*GetRace)(KPlayerBase* player);
    uint8_t (*GetGender)(KPlayerBase* player);
    uint16_t (*GetCareer)(KPlayerBase* player);
    int32_t (*GetJobLev)(KPlayerBase* player);
    int (*IsDead)(KPlayerBase* player);
    int32_t (*GetHP)(KPlayerBase* player);
    int32_t (*GetMP)(KPlayerBase* player);
    uint32_t (*GetCampMask)(KPlayerBase* player);
    uint64_t (*GetGuildID)(KPlayerBase* player);
    KVector3 (*GetPos)(KPlayerBase* player);
    SMapData* (*GetNowMapData)(KPlayerBase* player);
    int64_t (*GetGold)(KPlayerBase* player);
    int64_t (*GetSilver)(KPlayerBase* player);
    int32_t (*GetGameFunctionFlag)(KPlayerBase* player, int32_t group, int32_t bit);
    KOrvansController* (*GetController)(KPlayerBase* player);
    KPlayerController* (*GetPlayerController)(KPlayerBase* player);
    KMainPlayerController* (*GetMainController)(KPlayerBase* player);
    KPawnBase* (*GetTargetPawn)(KPlayerBase* player);
    KPawnBase* (*SkillAimFor)(KPlayerBase* player, const SSkillAttr& skill);
    int32_t (*GetBranchNumber)(KPlayerBase* player);
    int (*CheckPlayerIsLeader)(KPlayerBase* player);
    const SDeityKeyData* (*GetDeityKeyByID)(KPlayerBase* player, int32_t keyId);
    const SComposeKeyInfo* (*GetComposeKeyInfoByID)(KPlayerBase* player, int32_t keyId);
    CItemAreaMain* (*GetItemAreaMain)(KPlayerBase* player);
    CItemAreaMain* (*GetStorageArea)(KPlayerBase* player);
    int (*GetDollEquip)(KPlayerBase* player, int32_t position, CCompItemData*& out);
    int (*IsMessageBoxEngaged)(KPlayerBase* player);
    void (*SetMessageBoxPending)(KPlayerBase* player, int32_t on);
    void (*MessageDlgCallBack)(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size);
    void (*ToggleNpcFuncView)(KPlayerBase* player, int32_t mode, int32_t kind, int32_t value);
    int32_t (*GetChatRoomId)(KPlayerBase* player);
    void (*SetChatRoomId)(KPlayerBase* player, int32_t room);
    int32_t (*GetPrizeSize)(KPlayerBase* player);
    int (*C2SDecideNonPack)(KPlayerBase* player, int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target);
    int32_t (*CheckIsLegalCommand)(KPlayerBase* player, int32_t command);
    int (*CheckSufficientGoldByGoldType)(KPlayerBase* player, int64_t amount, int64_t* outRemainder, int32_t strict, int32_t goldType);
    SPlayerGuildState* (*GuildState)(KPlayerBase* player);
    KTexture* (*GetGuildCapeIcon)(KPlayerBase* player);
    const SGuildIcon* (*GetGuildIconRecord)(KPlayerBase* player);
    uint8_t (*GetExploitRank)(KPlayerBase* player);
    int32_t (*GetBonus)(KPlayerBase* player);
    int16_t (*GetPVPInfo)(KPlayerBase* player);
    void (*SetPVPInfo)(KPlayerBase* player, int32_t value);
    CPlayerHeadInfo* (*GetPlayerHeadInfo)(KPlayerBase* player);
    SPlayerMissionState* (*MissionState)(KPlayerBase* player);
    SMissionDataExt* (*GetUnfixMissionDataExt)(KPlayerBase* player, int32_t kind);
    void (*AddUnfixMissionData)(KPlayerBase* player, int32_t kind);
    int32_t (*CheckMissionID)(KPlayerBase* player, uint16_t missionId);
    int32_t (*QueryMissionCompleteByQuest)(KPlayerBase* player, uint16_t questId, const uint8_t* progress, SMissionRequireState& state);
    int32_t (*ComposeMissionCompleteByQuest)(KPlayerBase* player, KBasicString& text, uint16_t questId, const SMissionRequireEntry& entry, int32_t withQuestName, int32_t width);
    int32_t (*GetBonusRemunration)(KPlayerBase* player, int32_t kind, int32_t value);
    uint32_t (*GetMissionBonus)(KPlayerBase* player, uint32_t reward);
    uint8_t (*GetFollowMissionState)(KPlayerBase* player, uint16_t missionId);
    int64_t (*GetMissionBonusInterval)(KPlayerBase* player);
    void (*GotoDestination)(KPlayerBase* player, uint32_t mapId, int32_t x, int32_t y);
    void (*StartZoomOut)(KPlayerBase* player, KActor* target, float blendSeconds);
    KPawnBase* (*AsPawn)(KPlayerBase* player);
    KActor* (*AsActor)(KPlayerBase* player);
    CPlayerShortcut* (*GetPlayerShortcut)(KPlayerBase* player);
    int32_t (*GetPlayerStateId)(KPlayerBase* player);
    uint32_t (*GetInfluence)(KPlayerBase* player, int32_t index);
    KSkeletalMeshActor* (*GetSkeletalMeshActor)(KPlayerBase* player);
    float (*GetItemCoolDown)(KPlayerBase* player, uint32_t itemId);
    uint32_t (*GetExp)(KPlayerBase* player);
    int32_t (*GetMaxExp)(KPlayerBase* player);
    uint32_t (*GetJobExp)(KPlayerBase* player);
    int32_t (*GetMaxJobExp)(KPlayerBase* player);
    int32_t (*GetMissionAcceptNum)(KPlayerBase* player, int32_t type);
    int (*C2SIBShopNewSession_NewIB)(KPlayerBase* player, int32_t funcType);
    uint16_t (*GetStallState)(KPlayerBase* player);
    uint32_t (*GetBattleScore)(KPlayerBase* player);
    uint32_t (*GetBonusPoint)(KPlayerBase* player);
    uint32_t (*GetTeamID)(KPlayerBase* player);
    SPlayerSkillAreaState* (*SkillAreaState)(KPlayerBase* player);
    SPlayerEntitleState* (*EntitleState)(KPlayerBase* player);
    const SPaymentUnbindData* (*GetPaymentUnbindData)(KPlayerBase* player, int32_t index);
    const STimeLimitTicketData* (*GetTimeLimitTicketData)(KPlayerBase* player, int32_t index);
    SEquipLowerLevData* (*GetEquipLowerLevData)(KPlayerBase* player, int32_t kind, uint32_t index);
    int32_t (*IsEnalbeIBBackpack)(KPlayerBase* player);
    int32_t (*GetIBBackpackPageNum)(KPlayerBase* player);
    int32_t (*GetIBBackpackPageNum_Disabled)(KPlayerBase* player);
    int32_t (*GetIBBackpackEmptyGridNum)(KPlayerBase* player);
    int32_t (*GetIBBackpackEmptyItemNum_AssignItemID)(KPlayerBase* player, uint32_t itemId);
    int (*GetGoldByGoldType)(KPlayerBase* player, int64_t& out, int32_t goldType);
    float (*GetPawnHeight)(KPlayerBase* player);
    KEmitterActor* (*SpawnEffect)(KPlayerBase* player, const KBasicString& name, const KVector3& offset);
    int (*ProcDropItem)(KPlayerBase* player, uint32_t itemId, uint16_t slot, uint16_t count);
    int (*C2SMovePackItem)(KPlayerBase* player, uint32_t itemId, uint8_t from, uint8_t to, uint8_t count);
    int (*C2SSortPackItem)(KPlayerBase* player, uint8_t page);
    void (*C2SUpdateBackpackPage)(KPlayerBase* player, uint32_t page);
    int (*C2SItemMerge)(KPlayerBase* player, const SItemMergeRequest& request);
    int (*C2SMoveStorageItem)(KPlayerBase* player, uint32_t itemId, uint16_t from, uint16_t to, uint8_t count);
    void (*ShowItemResponseError)(KPlayerBase* player, int32_t kind, int32_t code, uint32_t itemId, int32_t slot);
    SPlayerPetState* (*PetState)(KPlayerBase* player);
    SPlayerDeityState* (*DeityState)(KPlayerBase* player);
    SPlayerMiniGameState* (*MiniGameState)(KPlayerBase* player);
    SPetAttrInfo* (*GetPetAttrInfoByInt32)(KPlayerBase* player, int32_t index);
    SPetAttrInfo* (*GetPetAttrInfoByUint64)(KPlayerBase* player, uint64_t petId);
    int32_t (*GetPetAttrIndex)(KPlayerBase* player, uint64_t petId);
    SPetAttrInfo* (*FindKeptPet)(KPlayerBase* player, int32_t& index, uint64_t petId);
    SPetAttrInfo* (*GetOnDutyPet)(KPlayerBase* player);
    uint64_t (*GetOnDutyPetActorID)(KPlayerBase* player);
    KPawnBase* (*GetOnDutyPetActorByUint64)(KPlayerBase* player, uint64_t petId);
    SPetAttrInfo* (*GetOnDutyPetActorBySPetPawnObject)(KPlayerBase* player, KPlayerFace::SPetPawnObject pawn);
    int (*C2SPetCommand)(KPlayerBase* player, uint8_t command, uint64_t id, uint8_t arg);
    int (*C2SPetStartEvolution)(KPlayerBase* player, const uint8_t request[20]);
    CDeityKeyElf* (*GetDeityKeyElementElf)(KPlayerBase* player, int32_t keyId);
    int (*CheckSufficientGold)(KPlayerBase* player, int64_t amount);
    uint8_t (*GetGameFunctionFlagBytes)(int32_t group);
    SPlayerMissionData* (*GetMissionData)(KPlayerBase* player, int32_t type);
    int32_t (*QueryTimerMissionIndex)(KPlayerBase* player, int32_t& type, int32_t& slot);
    int32_t (*GetMissionItemCount)(KPlayerBase* player, uint32_t itemId);
    int64_t (*GetMissionItemCountForQuest)(KPlayerBase* player, uint32_t itemId, const SITEMATTR& item);
    uint8_t (*GetQuestKillCountBySlot)(KPlayerBase* player, uint16_t missionId, int32_t slot);
    int32_t (*QueryMissionCompleteByMonster)(KPlayerBase* player, int32_t monsterKey, SMissionRequireState& state);
    int32_t (*GetMissionBGData)(KPlayerBase* player, int64_t value, uint16_t questId, int32_t kind, int32_t out[4]);
    uint64_t (*GetMissionMoney)(KPlayerBase* player, int32_t kind);
    int (*CheckSufficientSilver)(KPlayerBase* player, int64_t amount);
    int32_t (*GetBonusCount)(KPlayerBase* player);
    int32_t (*GetBonusRounds)(KPlayerBase* player);
    int32_t (*CheckMissionRandomByGroup)(KPlayerBase* player, int32_t group);
    int32_t (*CheckMissionRandomGroupByCompGroup)(KPlayerBase* player, int32_t group);
    void (*GetMissionRandomRecord)(KPlayerBase* player, int32_t group, int32_t& reports, int32_t& cycle);
    uint16_t (*GetBattleGroundState)(KPlayerBase* player);
    int (*SelectNpcFuncByTarget)(KPlayerBase* player, int32_t function, int32_t open);
    uint8_t (*GetKeyChip)(KPlayerBase* player);
    void (*SetGold)(KPlayerBase* player, int64_t gold);
    void (*CalcPreviewConst)(KPlayerBase* player, const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp, int32_t& outMaxMp);
    void (*CopyLookInto)(KPlayerBase* player, KSkeletalMeshActor* doll, uint32_t skippedAttachments);
    int (*C2SLobbyLoginOut)(KPlayerBase* player, uint8_t enter);
    int (*C2SExitBattleReq)(KPlayerBase* player);
    int (*S2CBattleGroundResult)(KPlayerBase* player, CMessageReader& message);
    int32_t (*GetMapType)(KPlayerBase* player);
    KBasicString (*BattleNameMarkup)(const KBasicString& name);
    int (*C2SBranchWarp)(KPlayerBase* player, uint32_t first, uint32_t second, uint8_t autoFlag);
    uint8_t (*GetBranchCode)(KPlayerBase* player);
    uint32_t (*GetTargetCarrierPointID)(KPlayerBase* player);
    int (*SetTargetPawnByRid)(KPlayerBase* player, uint64_t id);
    int (*C2SLockAndHunt)(KPlayerBase* player, uint8_t mode, uint32_t idLow, uint32_t idHigh);
    void (*ShowItemResponseBefore)(KPlayerBase* player, int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t& before, int32_t growWeapon);
    void (*ShowItemResponseAfter)(KPlayerBase* player, int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t before, int32_t growWeapon);
    SPlayerItemState* (*ItemState)(KPlayerBase* player);
    int (*C2SIBUseResult)(KPlayerBase* player, uint8_t first, uint8_t second);
    uint32_t (*GetStoragePageState)(KPlayerBase* player, int32_t page);
    int (*GetUnfixRaw_AccRentService)(KPlayerBase* player, int32_t serviceType, const SRentServiceRaw*& out);
    int (*C2SSortStorageItem)(KPlayerBase* player, uint8_t page);
    int (*C2SDropStorageItem)(KPlayerBase* player, uint32_t itemId, uint16_t slot, uint8_t count);
    int (*C2SDepositItem)(KPlayerBase* player, uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot);
    int (*C2STakeItem)(KPlayerBase* player, uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot);
    int (*C2SCutStorageItem)(KPlayerBase* player, uint32_t itemId, uint16_t slot, uint8_t count);
    int (*S2CDepositStorage)(KPlayerBase* player, CMessageReader& message);
    uint8_t (*GetGeneralPotentialLev)(KPlayerBase* player);
    uint8_t (*GetHPPotentialLev)(KPlayerBase* player);
    uint8_t (*GetMPPotentialLev)(KPlayerBase* player);
    uint8_t (*GetElemAtkPotentialLev)(KPlayerBase* player, int32_t index);
    uint8_t (*GetElemDefPotentialLev)(KPlayerBase* player, int32_t index);
    const SConstPoint* (*GetInvestConstPoint)(KPlayerBase* player);
    int32_t (*GetManufactType)(KPlayerBase* player, int32_t& type);
    int32_t (*GetLifeSkillLev)(KPlayerBase* player, int32_t type);
    uint8_t (*GetLifeSkillLev_Highest)(KPlayerBase* player);
    int32_t (*GetLearnedProductType)(KPlayerBase* player, int32_t kind);
    int32_t (*TransProductType2LearnedIndex)(KPlayerBase* player, int32_t type);
    int32_t (*TransLearnedIndex2ProductType)(KPlayerBase* player, int32_t index);
    int (*StartLifeSkillInstanceWarp)(KPlayerBase* player, uint8_t kind, uint32_t value);
    int32_t (*GetPlayerGuildSkill)(KPlayerBase* player, uint16_t skillId, int32_t checkRank);
    int32_t (*IsMissionFlagSet)(KPlayerBase* player, int32_t flag);
    int32_t (*IsMonsterFlagSet)(KPlayerBase* player, int32_t flag);
    KVector<int32_t> (*GetPetLevels)(KPlayerBase* player);
    int (*C2SSetGuideTip)(uint8_t byCmdType, int32_t kind, int32_t value);
    int (*C2SNPCFuncBegin)(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1, uint8_t value2);
    void (*SetLastAnswerBoxCode)(KPlayerBase* player, int32_t code);
    int (*StartWarpByNpc)(KPlayerBase* player);
    int (*StartWarpBySelf)(KPlayerBase* player, uint8_t mode);
    int (*CheckPassportUsable)(KPlayerBase* player, int32_t slot);
    int (*C2SPassportWarp)(KPlayerBase* player, uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed);
    int (*C2SPetInstanceWarp)(KPlayerBase* player, uint8_t tier);
    int (*C2SRevive)(KPlayerBase* player, uint16_t choice);
    int (*C2SRevivePet)(KPlayerBase* player, uint8_t kind);
    SPlayerTradeState* (*TradeState)(KPlayerBase* player);
    int (*C2SNPCTradeReq)(KPlayerBase* player, const SNPCTRADEREQ& request);
    int (*S2CComposeDeityKey)(KPlayerBase* player, CMessageReader& message);
    int (*C2SRepairEquip)(KPlayerBase* player, uint8_t argument, uint8_t subCommand);
    int (*C2SAlchemyCrystalize)(KPlayerBase* player, uint32_t itemId, int32_t slot, int32_t count);
    int (*C2SEquipIdentifyCommit)(KPlayerBase* player, const SEquipIdentifyRequest& request);
    int (*C2SGrowWeaponUpgradeCommit)(KPlayerBase* player, const SGrowWeaponUpgradeRequest& request);
    int (*C2SPaymentUnbindCommit)(KPlayerBase* player, const SPaymentUnbindRequest& request);
    int32_t (*GetTalentValuePlus20)(KPlayerBase* player);
    const SForgeNameData* (*GetForgeNameData)(KPlayerBase* player, int32_t place, uint32_t index);
    int32_t (*GetPackageEquipMatchCount)(KPlayerBase* player, uint32_t itemId);
    int32_t (*IsEnalbeBonusIBBackpack)(KPlayerBase* player);
    int32_t (*IsEnalbePaymentIBBackpack)(KPlayerBase* player);
    int32_t (*GetIBBackpackGridNum)(KPlayerBase* player);
    int32_t (*GetIBBackpackUsedGridNum)(KPlayerBase* player);
    int32_t (*GetBackpackGridNum_NoBattleIB)(KPlayerBase* player);
    int (*C2SItemManufact)(KPlayerBase* player, const SItemManufactRequest& request);
    int (*C2SSiegeManufact)(KPlayerBase* player, const SItemManufactRequest& request);
    int (*C2SPoisonManufacture)(KPlayerBase* player, const SPoisonManufactureRequest* request);
    int (*CheckItemUsable)(KPlayerBase* player, uint32_t itemId);
    uint16_t (*GetDefeatCount)(KPlayerBase* player, uint16_t npcId);
    int (*S2cUpdateDefeatData)(KPlayerBase* player, uint16_t npcId, uint16_t count);
    int (*GetEntitleFlagByType)(KPlayerBase* player, int32_t fileIndex, int32_t flagId);
    int32_t (*GetMultiJobCount)(KPlayerBase* player);
    SMultiJobInfo* (*GetMultiJobInfo)(KPlayerBase* player, int32_t index);
    SPlayerJobState* (*JobState)(KPlayerBase* player);
    int (*C2SNewSessionGuideInfo)(KPlayerBase* player, int32_t funcType);
    bool (*QueryTimerMissionRemain)(KPlayerBase* player, int32_t type, float& seconds, uint16_t& missionId);
    int (*C2SSetMissionTip)(uint8_t operation, const std::vector<uint16_t>& missionIds);
    void (*StartZoomIn)(KPlayerBase* player, KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera);
    int (*C2SUseSkill)(KPlayerBase* player, uint16_t skillId, uint8_t level, int32_t slot);
    bool (*IsItemInStall)(KPlayerBase* player, uint32_t itemId);
    int (*C2SGMCmdByKBasicString)(KPlayerBase* player, uint16_t commandId, const KBasicString& text, uint8_t route);
    int32_t (*GetPause)(KPlayerBase* player);
    int (*IsInSafeArea)(KPlayerBase* player);
    int32_t (*SetGameFunctionFlag)(KPlayerBase* player, int32_t group, int32_t bit, int32_t on);
    int (*C2SBattleInfoReq)(KPlayerBase* player);
    int (*StartLocationSubBranchWarp)(KPlayerBase* player);
    int (*C2STeamMapNotify)(KPlayerBase* player, float x, float y);
    int (*IsShowCarrierPoint)(KPlayerBase* player, uint32_t carrierPointId);
    SLearnSkillInfo* (*GetLearnSkillInfo)(KPlayerBase* player);
    int (*CheckSkillLimit)(KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target);
    int (*C2SUpgradeSkill)(KPlayerBase* player, const KVector<uint32_t>& entries, uint16_t value);
    uint32_t (*GetLifeSkillExp)(KPlayerBase* player, int32_t type);
    uint32_t (*GetLifeSkillData)(KPlayerBase* player, int32_t index);
    void (*CalcLifeSkillMaxExp)(KPlayerBase* player, int32_t type);
    int32_t (*GetGMLevel)(KPlayerBase* player);
    int32_t (*GetLeaveBoxShown)(KPlayerBase* player);
    void (*SetLeaveBoxShown)(KPlayerBase* player, int32_t shown);
    uint8_t (*GetMonsterBookActive)(KPlayerBase* player);
    int32_t (*AddDebugBoundingBox)(KPlayerBase* player, int32_t index, float delta);
    uint8_t (*GetPawnFlag)(KPlayerBase* player);
    uint8_t (*GetFollowMission)(KPlayerBase* player);
    CPlayerHeadInfo* (*FindPlayerHeadInfo)(KPlayerBase* player);
    int (*C2SPlayMotion)(KPlayerBase* player, uint8_t motionId);
    int (*C2SPlayMotionSymbol)(KPlayerBase* player, uint8_t emotionId);
    int32_t (*GetItemMotion)(KPlayerBase* player, uint32_t key);
    void (*UpdateShortcutUI)(KPlayerBase* player);
    int (*SetTargetPawn)(KPlayerBase* player, KActor* actor);
    int (*C2SStartAtk)(KPlayerBase* player);
    void (*ClearDisplayMark)(KPlayerBase* player, KPawnBase* pawn);
    void (*SetDisplayMark1)(KPlayerBase* player, KPawnBase* pawn);
    int (*CheckSkill)(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target);
    void (*ResponseSkillError)(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck);
    int (*IsAttachShield)(KPlayerBase* player);
    int32_t (*GetTempEquip)(KPlayerBase* player);
    KEmitterActor* (*GetTargetMark)(KPlayerBase* player);
    KEmitterActor* (*GetEnemyMark)(KPlayerBase* player);
    uint64_t (*GetFollowMissionTarget)(KPlayerBase* player);
    int (*execC2SInvitePCTOPCTrade)(KPlayerBase* player, uint64_t targetId);
    void (*IdleMotion)(KPlayerBase* player, uint8_t play);
    std::optional<std::vector<uint32_t>> (*GetActivePetSoulPactTalents)(KPlayerBase* player);
    int (*C2SPetUseSkill)(KPlayerBase* player, int32_t skillId, int32_t level, uint64_t petId);
    int (*C2SPetFightType)(KPlayerBase* player, int32_t fightType);
    int (*C2SPetMoveType)(KPlayerBase* player, int32_t moveType);
    int (*C2SMobControlAtkTarget)(KPlayerBase* player);
    int (*C2SCuddlePet)(KPlayerBase* player);
    int (*C2SPlayPet)(KPlayerBase* player);
    int (*C2SChangeInCmdPet)(KPlayerBase* player, uint64_t petId);
    int (*C2SSetPetFuseUIData)(KPlayerBase* player, uint64_t petId);
    int (*C2SHatchPet)(KPlayerBase* player, uint32_t itemId, uint8_t slot);
    int (*C2SChangePetName)(KPlayerBase* player, const KBasicString& name, uint64_t petId);
    int (*C2SSetRevivePet)(KPlayerBase* player);
    int (*C2SReleasePet)(KPlayerBase* player, int32_t index, uint16_t kindId);
    int (*execC2SPCTOPCTradeSelectItem)(KPlayerBase* player, const SPCTOPCTRADESELECT& record);
    uint8_t (*GetDNAKeyValue)(KPlayerBase* player);
    const SExpKeySlotData* (*GetExpKeySlot)(KPlayerBase* player);
    bool (*HasExpKeySlot)(KPlayerBase* player);
    int (*C2SUseDeityKey)(KPlayerBase* player);
    int32_t (*IsMonsterZoneOpened)(KPlayerBase* player, int32_t zone);
    int (*C2SGMCmdBySGMTextCells)(KPlayerBase* player, uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route);
    int (*StartDNAWarpByNpc)(KPlayerBase* player, uint8_t index);
    int (*StartMarriageWarpByNpc)(KPlayerBase* player, uint8_t index);
    int (*IsRejectGuider)(KPlayerBase* player, const KBasicString& name);
    uint16_t (*GetGuidePoints)(KPlayerBase* player);
    bool (*BoxCodeAction)(KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size);
    int (*C2SKeepStall)(KPlayerBase* player, uint8_t kind);
    int32_t (*GetJobLevel)(KPlayerBase* player);
    SPlayerActivityState* (*ActivityState)(KPlayerBase* player);
    bool (*GetSignFlagUnfixDataByFlagID)(KPlayerBase* player, int32_t flagId);
    uint64_t (*GetGatherActorID)(KPlayerBase* player);
    void (*SetGatherActorID)(KPlayerBase* player, uint64_t actorId);
    int (*SetCurrentState)(KPlayerBase* player, int32_t id, int32_t interrupt, float param);
    int32_t (*GetCurrentStateID)(KPlayerBase* player);
    void (*ClearPressKeyBoard)(KPlayerBase* player);
    int (*ClientEvent_ClickPlayer)(KPlayerBase* player, KPawnBase* pawn, int32_t follow);
    const KBasicString& (*GetGuildName)(KPlayerBase* player);
    int32_t (*GetGuildLevel)(KPlayerBase* player);
    uint16_t (*GetGuildCapeID)(KPlayerBase* player);
    int32_t (*GetShowSlogan)(KPlayerBase* player);
    uint8_t (*GetArmyRank)(KPlayerBase* player);
    int32_t (*GetCharRecordPVPValue)(KPlayerBase* player);
    const KBasicString& (*GetStallName)(KPlayerBase* player);
    const KBasicString& (*GetStallMessage)(KPlayerBase* player);
    int (*GetBoneIndexByName)(KPlayerBase* player, const KBasicString& name, uint16_t& index);
    KVector3 (*GetBonePosition)(KPlayerBase* player, uint16_t bone);
    int (*IsControllerInStall)(KPlayerBase* player);
    uint16_t (*GetLearnSkillValue)(KPlayerBase* player);
    int32_t (*GetLearnSkillTalentCount)(KPlayerBase* player);
    uint16_t (*GetLearnSkillTalent)(KPlayerBase* player, int32_t index);
    int32_t (*GetSkipCursorUpdate)(KPlayerBase* player);
    int (*CheckSkillRequest)(KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target);
    int (*CheckSkillStatus)(KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target);
    int (*CheckSkillState)(KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target);
    int (*CheckSkillTarget)(KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target);
    int32_t (*GetTalentValuePlus60)(KPlayerBase* player);
    int32_t (*GetTalentFlag)(KPlayerBase* player, int32_t index);
    int (*IsTurnModel)(KPlayerBase* player);
    STurnData* (*GetNowTurnAttr)(KPlayerBase* player);
    int (*IsTurnWithoutHeadAnchor)(KPlayerBase* player);
    int (*IsRiding)(KPlayerBase* player);
    int32_t (*GetRideItemID)(KPlayerBase* player);
    float (*GetUnscaledCollisionTop)(KPlayerBase* player);
    int (*GetRidingCameraPosData)(KPlayerBase* player, float out[3], int32_t riding, int32_t mountIndex);
    CMeshActorState* (*GetResourceState)(KPlayerBase* player);
    float (*GetCurKeyFrame)(KPlayerBase* player);
    KActor* (*GetAttachment)(KPlayerBase* player, int32_t slot);
    int (*DressDollFromWorn)(KPlayerBase* player, KSkeletalMeshActor* doll, const KPlayerBase* look, KSkeletalMeshActor* mountDoll, KEmitterActor* glows[KPlayerFace::kDefenseEmitters]);
    void (*CopyDollLook)(KPlayerBase* player, KSkeletalMeshActor* doll, bool full);
    int (*DollIdleMotion)(KPlayerBase* player, KBasicString& name);
    int (*SetUseEquipPackage)(KPlayerBase* player, int32_t slot, int32_t position);
    int (*SetUnuseEquipPackage)(KPlayerBase* player, int32_t position);
    SStateData* (*GetAssignTurnState)(KPlayerBase* player);
    uint8_t (*GetPrepTurnEquipGroup)(KPlayerBase* player);
    int32_t (*GetNowTurnStateAttrSize)(KPlayerBase* player);
    int (*GetNowTurnStateAttr)(KPlayerBase* player, int32_t index, SStateData*& out);
    int32_t (*GetBaseConstValue)(KPlayerBase* player, int32_t type);
    int32_t (*GetTotalConstValue)(KPlayerBase* player, int32_t type);
    const uint8_t* (*GetHairColor)(KPlayerBase* player);
    uint8_t (*GetAlphaLevel)(KPlayerBase* player);
    int (*GetDefaultBoundingBoxData)(KPlayerBase* player, uint32_t out[2], int32_t riding, int32_t mountIndex);
};
