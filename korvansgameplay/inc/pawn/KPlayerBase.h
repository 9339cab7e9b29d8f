#pragma once
// KPlayerBase: the pawn of one player character, the main player (the one
// this client plays) and every other player in view (docs/pawns.md,
// "Player pawn").
//
// The object itself (KPlayerBase.cpp: members, creation, the frame tick,
// drawing and picking, the 36/4 dispatcher, destruction) and its features
// by source group:
//   KPlayerBase_GamePlay.cpp        the login record, per-login data,
//                                   game-function flags, life skills,
//                                   script and activity marks
//   KPlayerBase_GamePlay_Model.cpp  the default model and small services
//   KPlayerBase_GamePlay_Equip.cpp  worn items on the model, glow and
//                                   enchantment effects, weapon records
//   KPlayerBase_GamePlay_State.cpp  36/2, other players' spawn records,
//                                   state changes, HP and MP, transformations
//   KPlayerBase_GamePlay_Const.cpp and the other _GamePlay_ files: the
//                                   36/4 handlers whose features come later
//                                   (each logs until it is filled)
// plus the title and mall parts (KPlayerBase_Entitle.cpp) and the deity
// keys (deity/KPlayerBase_GamePlay_Deity.cpp).
//
// Server handlers take a reader over the payload (from the 8-byte object
// id, message offset 4): a field at message offset N is at payload offset
// N - 4.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/GuildItemRecords.h"
#include "bridge/GameMessage.h"
#include "core/KVector.h"
#include "pawn/GMTextCell.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerAreaState.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/WarpMessages.h"

class CPlayerShortcut;
class CSkill;
class KControllerBase;
class KCarrierPointBase;
class KMainPlayerController;
class KPlayerController;
class KEmitterActor;
class KSkeletalMeshActor;
class KTexture;
class CPlayerHeadInfo;
struct SMapData;
struct SITEMATTR;
struct SWEAPONATTR;
struct SPCAttrData;
struct SLearnSkillInfo;
struct SMultiJobInfo;
struct STurnData;
struct SBackpackTransaction;
struct SStorageTransaction;
struct SPetAttrInfo;
struct SPetBlock;
DECLARE_PLAYER_AREA_STATE(SPlayerPetState);

// The pawn's own running state (pawn/PlayerPawnState.h).
DECLARE_PLAYER_AREA_STATE(SPlayerPawnState);

// The worn equipment's state and the careers' and life skills' state
// (pawn/PlayerEquipState.h, pawn/PlayerJobState.h).
DECLARE_PLAYER_AREA_STATE(SPlayerEquipState);
DECLARE_PLAYER_AREA_STATE(SPlayerJobState);

// The titles' state (character/PlayerEntitleState.h).
DECLARE_PLAYER_AREA_STATE(SPlayerEntitleState);

// The deity keys' state (deity/PlayerDeityState.h) and its records.
DECLARE_PLAYER_AREA_STATE(SPlayerDeityState);
struct SDeityKeyData;
struct SComposeKeyInfo;
struct SExpKeySlotData;
struct SPlayerUpdateInfoRecord;
class CDeityKeyElement;
class CDeityKeyElf;

// The guild's, stall's and trade's, battles', chat ban's and sign-in's
// states (guild/, trade/, team/, chat/, activity/Player<Area>State.h).
struct SGuildCapeData;
struct SStallItem;
struct SStallPurchase;
DECLARE_PLAYER_AREA_STATE(SPlayerGuildState);
DECLARE_PLAYER_AREA_STATE(SPlayerTradeState);
DECLARE_PLAYER_AREA_STATE(SPlayerTeamState);
DECLARE_PLAYER_AREA_STATE(SPlayerChatState);
DECLARE_PLAYER_AREA_STATE(SPlayerActivityState);

// The items' and storage's state (items/PlayerItemState.h) and the
// records the player's item methods name.
DECLARE_PLAYER_AREA_STATE(SPlayerItemState);
struct STimeLimitTicketData;
struct SPaymentUnbindData;
struct SIBShopRequest;
struct SStorageDropPending;
struct SItemResponseReport;
struct SItemSkillUse;
struct SRentServiceRaw;
struct SEquipLowerLevData;
struct SPaymentUnbindRequest;
struct SEquipIdentifyRequest;
struct SGrowWeaponUpgradeRequest;
class CCompItemData;
class CItemAreaMain;

// The skills' state (skills/PlayerSkillState.h): skill states, learned
// skills and talents, shortcut sets.
DECLARE_PLAYER_AREA_STATE(SPlayerSkillAreaState);

// The block of one login of the main player (pawn/UnfixDBData.h).
struct SUnfixDBData;

// The character record of the main player: the player block of the login
// record and the values stored beside it.
struct SPlayerCharRecord {
    static constexpr int32_t kPlayerBlockBytes = 56;
    uint8_t abyPlayerBlock[kPlayerBlockBytes] = {};  // pack size at 4, PVP at 10-11
    uint8_t byLoginValue = 0;                        // login record byte 7
    int32_t nPVPValue = 0;
    uint32_t dwBonusPoint = 0;
    uint16_t GetPackSize() const { return uint16_t(abyPlayerBlock[4] | abyPlayerBlock[5] << 8); }
};

// The concourse warp countdown of the main player.
struct SConcourseTimer {
    int32_t bActive = 0;
    double dSeconds = 0.0;
};

struct SSkillAttr;
struct SDropPlayerRecord;
struct SGMReplyRecord;
struct SPlayerGatherRecord;
struct SItemManufactRequest;
struct SPoisonManufactureRequest;
struct SLootMessage;
struct SPlayerMissionData;
struct SMissionDataExt;
struct SMissionRequireEntry;
struct SMissionRequireState;
DECLARE_PLAYER_AREA_STATE(SPlayerMissionState);
DECLARE_PLAYER_AREA_STATE(SPlayerMiniGameState);

class KPlayerBase : public KPawnBase {
    DECLARE_KRUNTIME_CLASS(KPlayerBase)
public:
    static constexpr uint32_t kPlayerActorKind = 0x11200000u;
    static constexpr int kPawnClassKind = 2;
    // The login record (the main player's spawn record after the object id).
    static constexpr int32_t kLoginRecordBytes = 872;
    static constexpr int32_t kBaseRecordBytes = 260;
    static constexpr int32_t kBaseRecordOffset = 612;
    static constexpr int32_t kLoginNameUnits = 17;  // offset 12 up to offset 46
    static constexpr int32_t kBackpackSlots = 140;
    static constexpr int32_t kBackpackPageSlots = 20;
    static constexpr int32_t kStorageSlots = 400;
    static constexpr int32_t kStoragePageSlots = 40;
    static constexpr int32_t kStoragePages = 10;
    static constexpr int32_t kDollPositions = 17;
    static constexpr int32_t kLoginDollPositions = 14;
    static constexpr uint8_t kNoEquipPos = 17;
    static constexpr int32_t kFlagGroups = 11;
    static constexpr uint8_t kGameFunctionFlagBytes[kFlagGroups] = {8, 32, 32, 32, 3, 3, 4, 32, 8, 2, 8};
    static constexpr int32_t kPVPLimit = 10000;
    static constexpr double kMultiJobTimeLimit = 10800.0;
    static constexpr int32_t kAttachFace = 8;
    static constexpr int32_t kAttachHair = 9;
    void ReleaseAttachment(int32_t slot);
    // Armour-glow places: glove left and right, armour, boot left and right.
    static constexpr int32_t kDefenseEmitters = 5;

    KPlayerBase();
    // Forgets itself as the main player.
    ~KPlayerBase() noexcept(false) override;

    // ---- the object's slots ----
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kPlayerActorKind; }
    int GetClassKind() override { return kPawnClassKind; }
    void Destroy() override;
    // The frame tick in thirteen steps (docs/pawns.md, "Player pawn").
    void Tick(double dt) override;
    void InitProperties() override;
    // The animation resource was (re)initialised: with the resource flag
    // kResourceAnimationInit, the worn weapon goes to the after-image and
    // the controller's current state plays its motion again.
    void OnInitAnimation() override;
    void SetupProperties() override;
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int PostRender(KViewport* viewport, void* lights) override;
    void SetPosition(const KVector3& position) override;
    void SetRotation(const KRotation& rotation) override;
    // The struck player's reaction: injure recoil and hit flash.
    void Event_PlayMotion(int32_t motion) override {
        (void)motion;
        StartInjureRecoil();
        StartHitFlash();
    }
    // Hidden pawns and the main player are never hit; other players once
    // their resources are ready.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    int IsReallyHide() override;
    void ReSpawnEffect() override;
    void OnUpdateBuildInfo(double dt) override { KPawnBase::OnUpdateBuildInfo(dt); }
    void OnUpdateReleaseResource(double dt) override;
    // The routine work of the resource life cycle is the skeletal actor's
    // own (animation, attachments, after-image), nothing more.
    void OnUpdateRoutineWork(double dt) override { KPawnBase::OnUpdateRoutineWork(dt); }

    // ---- the pawn's slots ----
    KOrvansController* GetController() override;
    void SetController(KControllerBase* controller) override;
    KPlayerController* GetPlayerController() const { return m_pController; }
    void SetHP(int32_t hp) override;
    int32_t GetHP() override;
    void SetMP(int32_t mp) override;
    int32_t GetMP() override;
    // The 36/4 dispatcher: the update type at message offset 12 selects the
    // handler; 0 (also for a type without handler, which is logged).
    int UpdatePawnInfo(CMessageReader& payload) override;
    uint8_t GetWalkLevel() const { return m_byWalkLevel; }
    uint8_t GetLev() const { return m_abyBaseRecord[6]; }
    // ================= KPlayerBase_GamePlay_Level.cpp =================
    void SetLev_Prompt(int32_t withEffect);
    int IsDead() override;
    // A skill state forbids attacking / moving: the attack / run state ends
    // in the stand state (the attack ban also drops the enemy).
    void OnBanAtk() override;
    void OnBanMove() override;

    // ---- creation helpers ----
    // The character type (race x 2 + gender, 0-9 for players).
    void SetCharacterType(uint8_t type);
    uint8_t GetCharacterType() const { return m_byCharType; }
    uint8_t GetRace() const { return uint8_t(m_byCharType / 2); }
    uint8_t GetGender() const { return uint8_t(m_byCharType & 1); }

    // ================= KPlayerBase_GamePlay.cpp =================
    // Applies the login record and its tail (everything after the 872
    // bytes): 0, or -1 when the version check, the per-login data or the
    // character look fails. A null record only builds the item areas and
    // refreshes the head info.
    int InitMainPlayerData(const uint8_t* data, int32_t length);
    int CreateUnfixDBData();
    int CreateUnfixDBData_NonLogin();
    void DestroyUnfixDBData();
    void InitUnfixDB_LifeSkill();
    void RefreshLifeSkillData();
    // One bit of a game-function flag group (0 for a group above 10, a bit
    // beyond its group or before the per-login data exists).
    int32_t GetGameFunctionFlag(int32_t group, int32_t bit) const;
    int32_t SetGameFunctionFlag(int32_t group, int32_t bit, int32_t on);
    int32_t GetManufactType(int32_t& type) const;
    int S2CSetGameFuncFlag(CMessageReader& payload);
    void SetPlayerScriptState(uint8_t state, uint8_t apply);
    void SetPlayerJoinActivityState(int32_t join);
    void SetNeedRefrshNPCMenuByServer(int32_t value);
    void SetPlayerPrizeSizeByServer(int32_t value, int32_t set);
    int S2CDNAInsInfo(CMessageReader& payload);
    // The item areas (the backpack's usable size); least form.
    int InitItem();
    void DestroyItem();

    // ================= KPlayerBase_GamePlay_Model.cpp =================
    int BuildDefaultSkelMesh();
    void ReSetBuildByPlayerID();
    int InitMeshData();
    void SetWeaponToRemainImage();
    void SetPlayerLev(uint8_t level) { m_abyBaseRecord[6] = level; }
    void SetPlayerExp(uint32_t exp) { m_dwExp = exp; }
    uint8_t GetElemAtkPotentialLev(int32_t index) const;
    uint8_t GetElemDefPotentialLev(int32_t index) const;
    uint32_t GetLifeSkillData(int32_t index) const;
    uint32_t GetStoragePageState(int32_t page) const;
    int32_t SetStoragePageState(int32_t page, uint32_t state);
    // The account's rent services (a storage page's rent is the service of
    // the page's number): the 16-bit service type, then the end of the rent
    // in passed hours (items/RentService.h). The rent messages (52/2, 52/3)
    // fill the list.
    using SAccRentService = SRentServiceRaw;
    int GetUnfixRaw_AccRentService(int32_t serviceType, const SAccRentService*& out) const;
    // The account list's other operations and the character's list
    // (52/0, 52/1) with its four (pawn/KPlayerBase_GamePlay_Rent.cpp).
    int GetUnfixRaw_AccRentServiceMark(int32_t& index, SRentServiceRaw*& out);
    int SetUnfixRaw_AccRentService(const SRentServiceRaw& record, int32_t& index);
    int MarkUnfixRaw_AccRentService(int32_t serviceType);
    int GetUnfixRaw_RentService(int32_t serviceType, const SRentServiceRaw*& out) const;
    int GetUnfixRaw_RentServiceMark(int32_t& index, SRentServiceRaw*& out);
    int SetUnfixRaw_RentService(const SRentServiceRaw& record, int32_t& index);
    int MarkUnfixRaw_RentService(int32_t serviceType);
    // Rate value A and run rate from a spawn record (offsets 240 and 244 of
    // the login record's layout); the record must hold 248 bytes.
    void SetRateValues(const uint8_t* record, int32_t length);
    int S2CSetBattleGroundState(CMessageReader& payload);
    uint16_t GetBattleGroundState() const;
    int S2CBattleSetVision(CMessageReader& payload);
    int32_t GetSkillStateEventFlag(int32_t kind) const;
    int32_t SetSkillStateEventState(int32_t kind, int32_t on);

    // ================= KPlayerBase_GamePlay_Equip.cpp =================
    int AttachEquip(uint32_t itemId, int32_t position);
    int DeteachEquip(uint32_t itemId, int32_t position);
    int DeteachEquip4Type(int32_t itemClass, int32_t position);
    int DeteachAllEquipAttachment();
    int SetupBody(uint32_t itemId);
    int SetupFace(uint32_t itemId);
    int SetupHair(uint32_t itemId);
    void PlayCurrentMotionAgain();
    // The attachment slot a doll position's model hangs on (0-2 head
    // pieces, 7 main hand, 6 off hand, 3 cloak); -1 for the positions
    // without one (body parts and the rest).
    static int32_t AttachmentOfDollPosition(int32_t position);
    int SetHairColor(uint32_t colour);
    const uint8_t* GetHairColor() const { return m_abyHairColor; }
    int IsAttachWeapon() const;
    int IsAttachShield() const;
    int GetDollEquip(int32_t position, CCompItemData*& out);
    // The worn pieces of the set an item belongs to (by the player's race):
    // doll positions whose item is one of the set's pieces; 0 without a set.
    int32_t GetPackageEquipMatchCount(uint32_t itemId);
    int GetDollEquip_Login(int32_t position, const uint8_t*& out) const;
    int SetDollEquip(int32_t position, const CCompItemData* record, int32_t check);
    int SetDollEquip(int32_t position, const uint8_t compact[16], int32_t check);
    void UpdateTempEquipState(int32_t position, uint32_t itemId, int32_t check);
    int SetWeaponAttr(uint32_t itemId);
    const SWEAPONATTR* GetWeaponAttr() const;
    // The weapon's motion set (one-hand 1, two-hand 2, none 0).
    // The weapon motion kind of an item by its class (0 for an unknown item).
    int32_t GetItemMotion(uint32_t key);
    int AttachGatherEquip(uint32_t itemId);
    int DeteachGatherEquip(uint32_t itemId);
    int IsAttachGatherEquip(uint32_t itemId) const;
    void PlayAttachEquipSound(uint32_t itemId);
    void PlayDeteachEquipSound(int32_t itemClass);
    // 0 when the player may use the item now, else the result code of the
    // first rule it fails (KPlayerBase_GamePlay_ItemUse.cpp). The id form
    // looks the item up (an unknown item: 0, nothing to refuse).
    int CheckItemUsable(uint32_t itemId) const;
    int CheckItemUsable(const SITEMATTR* attr, const CCompItemData* item) const;
    void RefreshHairType(int32_t usableOnly, uint16_t hiddenMask);
    uint8_t ComputeHairType(int32_t usableOnly, uint16_t hiddenMask);
    void SetHairType(uint8_t type);
    // Glow and enchantment.
    int CreateDefenseItemEmitter(int32_t position, int32_t force);
    int CreateDefenseItemEmitter(int32_t position, uint32_t itemId, uint16_t mergeId, int32_t force);
    void DeteachDefenseItemEmitter(int32_t position);
    void ClearDefenseItemEmitter();
    void ReSpawnAllDefenseItemEmitter();
    void CreateEquipEnchant(int32_t position, int32_t attachment, const SITEMATTR* attr);
    // The armour glow of an item on an interface doll (a skeletal actor of
    // no pawn): the glow of the item and merge id at the equipment
    // position's places, kept in glows (one per place). 1 when it was made;
    // 0, with the position's glows erased, for a merge level under 4, a
    // growing weapon, an unknown item or a missing effect row or emitter.
    static int SpawnDollDefenseEmitter(KSkeletalMeshActor* doll, uint8_t characterType, int32_t position,
                                       uint32_t itemId, uint16_t mergeId, KEmitterActor* glows[kDefenseEmitters]);
    static void EraseDollDefenseEmitter(KSkeletalMeshActor* doll, int32_t position,
                                        KEmitterActor* glows[kDefenseEmitters]);

    void CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const;
    int DressDollFromWorn(KSkeletalMeshActor* doll, const KPlayerBase* look, KSkeletalMeshActor* mountDoll,
                          KEmitterActor* glows[kDefenseEmitters] = nullptr);
    static int SpawnDollWeaponEffect(KActor* attachment, uint32_t itemId, uint16_t mergeId);
    // The role page doll's copy of this player's look. Full: the body and
    // skeleton by name, the section colours (copies of its own), the 11
    // attachments mirrored (MirrorDollAttachment)
    // and the hair (attachment 9, when both have it) tinted with the hair
    // colour in mode 8. Short (a transformation that does not keep the
    // body): the attachments mirrored and, while a cloak is worn at 12 and
    // both have a cloak, the doll cloak dyed with the worn cloak's colour.
    void CopyDollLook(KSkeletalMeshActor* doll, bool full);
    // One doll attachment brought to this player's: kept while the player's
    // has the same mesh and first material, made again when they differ,
    // dropped when the player has none, made when only the player has one;
    // a kept or made one loses its attached emitters and carries the
    // emitter set the player's mesh names (none for "NONE.NONE").
    void MirrorDollAttachment(KSkeletalMeshActor* doll, int32_t slot) const;
    // The idle a doll of this player stands in, its items read from worn
    // (the player itself, or the record an observed player's doll wears):
    // not transformed, or transformed keeping the body (the turn record's
    // column 20), this player's motion 105; a transformation showing its own
    // model (column 19), the idle of the character type's unarmed set (the
    // doll's own motion 105); any other transformation, the idle (entry 5)
    // of this player's set for the weapon worn at 6 (or at 8 when its class
    // is 15 or less; set 0 otherwise, while disarmed, or for a weapon row of
    // kind 0). 1 and the name, or 0 (the doll's motion stays) when the
    // weapon row or the set is missing.
    int DollIdleMotion(KPlayerBase& worn, KBasicString& name);
    static constexpr int32_t kDollIdleMotion = 105;
    static constexpr int32_t kDollIdleEntry = 5;

    // ================= KPlayerBase_GamePlay_EquipMessages.cpp =================
    int C2SUseEquip(uint8_t slot, uint32_t itemId, int32_t confirmed, int32_t position, int32_t noLimit);
    int SetUseEquipPackage(int32_t slot, int32_t position);
    int C2SUnuseEquip(int32_t position);
    // The take-off; without a server connection applied at once.
    int SetUnuseEquipPackage(int32_t position);
    int C2SEquipDisabledReq(uint32_t objectLow, uint32_t objectHigh);
    // 46/29 with the index (0 none, 1-3 a group), kept as the stored choice.
    int C2SAssignTurnModelReq(uint8_t index);
    void StartAssignTurnTimer();
    int C2SRepairEquip(uint8_t argument, uint8_t subCommand);
    int C2SManualRepairEquip(uint8_t source, uint8_t slot);
    // 49/8: repair the backpack item at the target slot with the backpack
    // window's pending repair item; -1 (nothing sent) without a target item.
    int C2SManualRepairEquip(uint8_t targetSlot);
    int C2SIdentifyUndoEquip(uint8_t source, uint8_t slot);
    // 82/17: the pending pet hatching tool used on the backpack item at the slot.
    int C2SPetHatchTool(uint8_t slot);
    void ClearRegionItemID_Client();
    void ClearRegionItemMergeID_Client();
    // The answers applied (the message forms read them and call these).
    int S2CUseEquip_Pure(const struct SUseEquipAnswer& answer);
    int S2CUnuseEquip_Pure(const struct SUnuseEquipAnswer& answer);
    // After a weapon changed: the current player state plays its motion
    // again (the new weapon's motion set) and the after-image takes the
    // weapon.
    void RefreshWeaponState();
    static constexpr uint16_t kUseEquipAskBox2 = 36;
    static constexpr uint16_t kUseEquipAskBox3 = 35;
    // The main player's equipment-hiding record.
    struct SEquipHideRecord {
        uint32_t dwObjectLow;
        uint32_t dwObjectHigh;
        uint16_t wMask;
        uint8_t byOwnChange;
    };
    static inline SEquipHideRecord s_EquipHide{0, 0, 0, 0};

    // ================= KPlayerBase_GamePlay_State.cpp =================
    int S2CUpdateInfo(CMessageReader& payload) override;
    // Another player's spawn record (SSPAWNOTHERPAWNINFO, read from the
    // reader's position) and the skill-state list after it as {u16 count,
    // entries} (null: none); isNewPawn 0 for a pawn that existed.
    int UpdateOtherPlayerData(CMessageReader& record, CMessageReader* skillStates, int32_t isNewPawn);
    int S2CChangeState(CMessageReader& payload);
    void UpdateTargetBloodUI();
    void UpdateShortcutUI();
    // Transformations.
    // The player's transformation is the pawn's one record
    // (m_pNowTurnAttr), whoever set it: a server state's turn, the turn key,
    // the fitting room's dress-up. Its model switches add the player's
    // weapons, head parts and attachments around the pawn's.
    int TurnSkelModel() override;
    int TurnRestoreSkelModel() override;
    int TurnMeshModel() override;
    int TurnRestoreMeshModel() override;
    int TurnEquipment() override;
    int TurnRestoreEquipment(int32_t index) override;
    // The record of the turn key for the player's race and gender: 0, or
    // -1 (logged, no record) for a key without one.
    int SetNowTurnAttr(uint32_t turnKey);
    // A state's turn, by the state's turn key (as above).
    void SetNowTurnAttr(SStateData* state) override;
    // The fitting room's try-on of a transformation item (class 209, 210).
    int DressUpTurnEquipment(uint32_t itemId);
    void UnDressUpTurnEquipment();
    int TargetDollTurnEquipment(SStateData* state, int32_t apply);
    void ClearTurnState();

    // ================= 36/4 handlers of later features (log until filled) =================
    int S2CSetExp(CMessageReader& payload);
    int S2CSetGold(CMessageReader& payload);
    int S2CSetConst(CMessageReader& payload);
    int S2CUpdateGatherInfo(CMessageReader& payload);
    int S2CUpdateStallInfo(CMessageReader& payload);
    int S2CSetJobExp(CMessageReader& payload);
    int S2CChangeCareer(CMessageReader& payload);
    int S2CDeadTime(CMessageReader& payload);
    int S2CGhostNPCTalk(CMessageReader& payload);
    int S2CUpdateFollowMissionTarget(CMessageReader& payload);
    // The cloak colour (type 28) and the potentials (type 29): virtual, a
    // player kind may answer them its own way.
    virtual int S2CUpdateColorInfo(CMessageReader& payload);
    virtual int S2CUpdatePotentialInfo(CMessageReader& payload);
    int S2CGetChangePassWordKeyPadNum(CMessageReader& payload);
    int S2CVerifyChangePassWord(CMessageReader& payload);
    int S2CSetActorMask(CMessageReader& payload);
    int S2CSetGuideExp(CMessageReader& payload);
    int S2CSetGWExp(CMessageReader& payload);
    int S2CSetChatBan(CMessageReader& payload);
    int S2CAddMultiCareerInfo(CMessageReader& payload);
    int S2CSetMultiCareerInfo(CMessageReader& payload);
    int S2CSetupMultiCareerInfo(CMessageReader& payload);
    int SS2CShowMultiCareerMsg(CMessageReader& payload);
    int S2CSetMarriageExp(CMessageReader& payload);
    int S2CUpdateRidingInfo(CMessageReader& payload);
    void ShowLayerCarrierPoint();
    virtual void StartCoolDown(uint16_t groupId, float seconds);
    // The state check without a target (14 without a skill).
    int CheckSkillState(const SSkillAttr* skill) { return skill ? CheckSkillState(*skill, nullptr) : 14; }

    // ---- the frame tick's steps of later features ----
    void Tick_ItemCoolDown(double dt);
    void SetAroundPlayerTransparent();
    void TickMissionTimer(double dt);
    void TickAssignTurnEquip(double dt);
    // The backpack is asked for again 5 s after a warp ends (main player).
    static constexpr double kReloadBackpackDelay = 5.0;
    void StartReloadBackpack();
    void TickReloadBackpack(double dt);
    void TickServerCloseTime(double dt);
    void TickDeityKey(double dt);

    // ================= shared state =================
    // Shared by every player: filled by the equipment handling when
    // equipment is used or disabled, read when equipment values are
    // recomputed. Empty (no storage) before the program entry.
    static KVector<int32_t> s_vecEquipList;
    // The player the client plays (set when it is spawned), or null.
    static KPlayerBase* s_pMainPlayer;

    const SForgeNameData* GetForgeNameData(int32_t place, uint32_t index) const;
    int AddForgeNameData(int32_t place, int32_t slot, const char16_t* name, int32_t length);
    // Frees the record at the index (its entry stays, null): 0, or -1.
    int DelForgeNameData(int32_t place, int32_t index);
    int AddGuildCapeData(int32_t place, int32_t slot, uint32_t uidLow, uint32_t uidHigh);
    int DelGuildCapeData(int32_t index);
    // ---- lowered-level records (KPlayerBase_GamePlay_LowerLev.cpp) ----
    SEquipLowerLevData* GetEquipLowerLevData(int32_t kind, uint32_t index) const;
    int AddEquipLowerLevData(int32_t kind, int32_t slot, int32_t levels);
    int DelEquipLowerLevData(int32_t kind, int32_t index);
    static void InstallItemLinkLookups();

    // Handlers of the main player (the routing table calls them on it; a
    // message without a main player is dropped): 0 when applied, -1 when
    // dropped. Game-master commands (main type 70) and the view of another
    // player (main type 87).
    int S2CGMCmd(uint8_t byCmdType, CMessageReader& message);
    int S2CProcessRoleOfObservationCmd(uint8_t byCmdType, CMessageReader& message);

    // ---- members (declaration order of the groups) ----
    // 1: tutorial state (login byte 211).
    int32_t m_nTutorialState = 0;
    // 6, 7: target and selection marks.
    KPawnBase* m_pTargetPawn = nullptr;
    uint64_t m_qwTargetID = 0;
    KEmitterActor* m_pTargetMark = nullptr;
    KEmitterActor* m_pEnemyMark = nullptr;
    // 9: character record; 10: per-login data.
    SPlayerCharRecord m_CharRecord;
    SUnfixDBData* m_pUnfixDBData = nullptr;  // owned
    // 11: base record (byte 1 character type, bytes 3-5 hair colour, 6 level).
    uint8_t m_abyBaseRecord[kBaseRecordBytes] = {};
    // 13: experience.
    uint32_t m_dwExp = 0;
    // 15: walk level (35/2).
    uint8_t m_byWalkLevel = 0;
    // 16: potential levels.
    uint8_t m_byGeneralPotentialLev = 0;
    uint8_t m_byHPPotentialLev = 0;
    uint8_t m_byMPPotentialLev = 0;
    // Money and scores of the login record.
    int64_t m_nGold = 0;
    int64_t m_nSilver = 0;
    // The item-mall pages at the end of the backpack (pages of 20 slots):
    // game-function flag 5/18 opens the paid page, 5/21 the three bonus
    // pages (KPlayerBase_GamePlay_ItemPages.cpp).
    static constexpr int32_t kIBPageSlots = 20;
    static constexpr int32_t kIBBackpackSlots = 140;
    int32_t IsEnalbeIBBackpack() const { return IsEnalbePaymentIBBackpack() || IsEnalbeBonusIBBackpack() ? 1 : 0; }
    int32_t IsEnalbeBonusIBBackpack() const { return GetGameFunctionFlag(5, 21) ? 1 : 0; }
    int32_t IsEnalbePaymentIBBackpack() const { return GetGameFunctionFlag(5, 18) ? 1 : 0; }
    // Open mall pages: 1 for the paid page plus 3 for the bonus pages.
    int32_t GetIBBackpackPageNum() const {
        return (IsEnalbePaymentIBBackpack() ? 1 : 0) + (IsEnalbeBonusIBBackpack() ? 3 : 0);
    }
    // The mall pages not yet open.
    int32_t GetIBBackpackPageNum_Disabled() const {
        return (IsEnalbePaymentIBBackpack() ? 0 : 1) + (IsEnalbeBonusIBBackpack() ? 0 : 3);
    }
    int32_t GetIBBackpackGridNum() const { return GetIBBackpackPageNum() * kIBPageSlots; }
    // Used slots on the last N pages of the backpack (N the open mall pages).
    int32_t GetIBBackpackUsedGridNum() const;
    int32_t GetIBBackpackEmptyGridNum() const { return GetIBBackpackGridNum() - GetIBBackpackUsedGridNum(); }
    int32_t GetIBBackpackEmptyItemNum_AssignItemID(uint32_t itemId = 0) const;
    // Free slots of the enabled pages, less the mall pages' free slots
    // unless some backpack page is forbidden.
    int32_t GetBackpackEmptyGridNum_NoIB() const;
    int32_t GetBackpackGridNum_NoBattleIB() const;
    // The battle score and state, battle information, army rank (team/PlayerTeamState.h).
    KPlayerAreaState<SPlayerTeamState> m_TeamState;
    SPlayerTeamState& TeamState() { return *m_TeamState; }
    const SPlayerTeamState& TeamState() const { return *m_TeamState; }
    int32_t m_nBranchNumber = 0;
    uint8_t m_byFollowMission = 0;
    // 25: item lists: ItemState() (items/PlayerItemState.h).
    // 28: look colours.
    uint8_t m_byCharType = 0;  // bit 0 gender, race above it
    uint8_t m_abyHairColor[4] = {255, 127, 127, 127};
    // 31: controller (owned).
    KPlayerController* m_pController = nullptr;
    // 32: script and activity state.
    uint8_t m_byScriptState = 0;
    // 33: NPC-menu refresh, prize count.
    int32_t m_bNeedRefreshNPCMenu = 0;
    int32_t m_nPrizeSize = 0;
    // Concourse warp countdown (main player, made by the tick).
    SConcourseTimer* m_pConcourseTimer = nullptr;
    // Rate value A (36/4 type 12, spawn records).
    float m_fRateValueA = 0.0f;
    // The stall's look, name and message, for the areas below trade (trade/KPlayerBase_GamePlay_Stall.cpp).
    uint16_t GetStallState() const;
    void SetStallState(uint16_t state);
    const KBasicString& GetStallName() const;
    const KBasicString& GetStallMessage() const;
    uint8_t m_bPawnFlag = 0;
    // 36/2: the server state.
    uint8_t m_byServerState = 0;

    // ---- equipment (KPlayerBase_GamePlay_Equip*.cpp) ----
    // The worn items, the login doll, what the model carries, the
    // transformation's pieces, the put-on limiter and the turn-model choice
    // (pawn/PlayerEquipState.h).
    KPlayerAreaState<SPlayerEquipState> m_EquipState;
    // The pawn's own running state (pawn/PlayerPawnState.h).
    KPlayerAreaState<SPlayerPawnState> m_PawnState;
    SPlayerPawnState& PawnState() { return *m_PawnState; }
    const SPlayerPawnState& PawnState() const { return *m_PawnState; }
    SPlayerEquipState& EquipState() { return *m_EquipState; }
    const SPlayerEquipState& EquipState() const { return *m_EquipState; }

    // ---- what the rest of the client reads ----
    uint64_t m_qwObjectId = 0;     // server object id
    uint32_t m_adwInfluence[2] = {};  // the two influence words
    int32_t m_nPlayerStateId = 0;  // the controller's current player state
    int32_t m_nChatRoomId = -1;    // below 1: in no chat room (-1 when none was entered or it was left)
    KBasicString m_strName;        // the character name
    SMapData* m_pNowMapData = nullptr;  // the current map's record (not owned; null before the first map)

    uint8_t m_bFightState = 0;  // the controller is in its fight state

    // ---- titles (CEntitleManager) ----
    KPlayerAreaState<SPlayerEntitleState> m_EntitleState;
    SPlayerEntitleState& EntitleState() { return *m_EntitleState; }
    const SPlayerEntitleState& EntitleState() const { return *m_EntitleState; }
    int GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const;
    uint16_t GetDefeatCount(uint16_t npcId) const;
    int S2cUpdateDefeatData(uint16_t npcId, uint16_t count);

    // The name plate over the pawn (made by InitProperties or on first use,
    // GetPlayerHeadInfo: pawn/PlayerNamePlate.h), owned.
    CPlayerHeadInfo* m_pPlayerHeadInfo = nullptr;
    // The actor effects attach to: the pawn itself.
    KSkeletalMeshActor* m_pSkeletalMeshActor = nullptr;

    // ---- deity keys ----
    KPlayerAreaState<SPlayerDeityState> m_DeityState;
    SPlayerDeityState& DeityState() { return *m_DeityState; }
    const SPlayerDeityState& DeityState() const { return *m_DeityState; }
    uint8_t GetSetupDeityKeyID() const;
    uint8_t GetDNAKeyValue() const;
    void SetUpdateInfoDeityKeys(const SPlayerUpdateInfoRecord& info);
    std::vector<uint8_t> DeityKeyChipLevels(uint8_t kind) const;
    const SDeityKeyData* GetDeityKeyByID(int32_t keyId) const;
    // ---- the rest of the deity keys (deity/KPlayerBase_GamePlay_Deity.cpp) ----
    // The set-up key's compose info and the keys composed into each key.
    const SComposeKeyInfo* GetComposeKeyInfoByID(int32_t keyId) const;
    void SetComposeKeyInfo(int32_t keyId);
    void CreateNewElementDeityKey(int32_t keyId);
    CDeityKeyElement* GetDeityKeyElement(int32_t keyId) const;
    CDeityKeyElf* GetDeityKeyElementElf(int32_t keyId) const;
    void SetSetupDeityKeyID(int32_t keyId);
    void SetupElementDeityKey(int32_t keyId);
    void RefreshKeyElfUI();
    void ResetDeityKeyEffect(const uint8_t (&record)[4], bool force);
    // The aura of the set-up key again, from the key list and its compose
    // info; nothing without a set-up key the list holds.
    void ResetSetupDeityKeyEffect(bool force);
    void CleanDeityKeyEffect();
    void HideDeityKeyEffect();
    void ShowDeityKeyEffect();
    void SetEffectForLogin(int32_t keyId, int32_t level, int32_t composed);
    // Use of the set-up key: a refusal is shown as the server's answer would
    // be; otherwise 32/6 goes out. The result shown or sent.
    int C2SUseDeityKey();
    void DestroyDeityKey();

    // ---- what the guide and event tips ask ----
    // The pawn's own job level (the current career slot's with ENABLEMULTIPLEJOB).
    int32_t m_nJobLevel = 0;
    // The levels of the pets in the player's pet list, in its order.
    KVector<int32_t> GetPetLevels() const;
    // The group-talent ids held by the contract stones of the first pet in
    // the pet list whose soul pact is in force, in stone order; nothing
    // when no pet has one.
    std::optional<std::vector<uint32_t>> GetActivePetSoulPactTalents() const;
    // ---- the player's mission state (KPlayerBase_GamePlay_Mission.cpp) ----
    // Mission flags 1-2304 and monster flags 1-1024 (flag n is bit (n - 1)
    // mod 8 of byte (n - 1) / 8) and event-mission bits 0-1023, in the
    // per-login buffers of 288, 128 and 128 bytes; 0 for a number out of
    // range or before the login data exists.
    static constexpr int32_t kMissionFlagBytes = 288;
    static constexpr int32_t kMonsterFlagBytes = 128;
    static constexpr int32_t kEvenMissionFlagBytes = 128;
    static constexpr int32_t kMissionFlagCount = kMissionFlagBytes * 8;
    static constexpr int32_t kMonsterFlagCount = kMonsterFlagBytes * 8;
    int32_t IsMissionFlagSet(int32_t flag) const;
    int32_t IsMonsterFlagSet(int32_t flag) const;
    int32_t IsEvenMissionFlagSet(int32_t bit) const;

    // ---- the mission lists and item notices ----
    // List types: 0 and 1 the fixed lists (1 for monster collection), 2 the
    // unfixed list of kind 0. GetMissionData gives null for another type;
    // the unfixed look-ups take the last record of the kind (null unless
    // kind is 0 or while none exists); AddUnfixMissionData appends a zeroed
    // record when none exists.
    static constexpr int32_t kMissionListTypes = 3;
    SPlayerMissionData* GetMissionData(int32_t type);
    SPlayerMissionData* GetUnfixMissionData(int32_t kind);
    SMissionDataExt* GetUnfixMissionDataExt(int32_t kind);
    const SMissionDataExt* GetUnfixMissionDataExt(int32_t kind) const;
    SPlayerMissionData* AddUnfixMissionData(int32_t kind);
    int32_t QueryMissionIndex(uint16_t missionId, int32_t& type, int32_t& slot);
    int32_t QueryTimerMissionIndex(int32_t& type, int32_t& slot);
    int32_t GetMissionAcceptNum(int32_t type);
    int32_t CheckEmptyMission(uint16_t missionId);
    void ClearFollowMissionList();
    int32_t GetMissionItemCount(uint32_t itemId);
    void QueryMissionCompleteByItem(uint32_t itemId, std::vector<SMissionRequireState>& out);
    int32_t QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress, SMissionRequireState& state);
    static int C2SSetMission(uint16_t missionId);
    // The other mission requests: the NPC talk request (56/1, 32 bytes) and
    // the mission tips (56/22: 1 to 127 ids, else -1 and a line).
    // SendRecord's result.
    static int SendNPCTalk(const struct SNpcTalkRequest& request);
    static int C2SSetMissionTip(uint8_t operation, const std::vector<uint16_t>& missionIds);
    // An NPC function request (54/0-4, 16 bytes): SendRecord's result; 0
    // without sending when the main player's state refuses command 16; -1
    // and a line for a sub command above 4.
    static int C2SNPCFuncBegin(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1,
                               uint8_t value2);
    static constexpr int32_t kLegalCommandNpcFunc = 16;
    // The NPC functions: a click on an NPC begins the talk (54/0 with the
    // talk function 112); the talking NPC's function f opens (54/1) or
    // closes (54/2) by the menu's choice.
    static constexpr uint8_t kNpcTalkFunction = 112;
    virtual int NpcFuncForClickEvent(KPawnBase* npc);
    int SelectNpcFuncByTarget(int32_t function, int32_t open);
    void StopClientNpcTalk(int32_t value);
    int32_t ComposeMissionCompleteByQuest(KBasicString& text, uint16_t questId, const SMissionRequireEntry& entry,
                                          int32_t withQuestName, int32_t width);
    void UpdateMissionItemState(const SBackpackTransaction& t, int32_t commands);
    void UpdateMissionGoldState();
    // The mission lists, timers, the current quest and the rest of the
    // player's mission data (missions/PlayerMissionState.h).
    KPlayerAreaState<SPlayerMissionState> m_MissionState;
    SPlayerMissionState& MissionState() { return *m_MissionState; }
    const SPlayerMissionState& MissionState() const { return *m_MissionState; }
    // ---- what the mission conditions ask (KPlayerBase_GamePlay_Mission.cpp) ----
    // 1 when the race (below 5) is the player's; 5 or more is logged, 0.
    int32_t CheckRace(int32_t race) const;
    int32_t CheckClass(int32_t career) const;       // the career's 8 bits equal
    int32_t CheckLevel(int32_t level) const;        // at least the level
    int32_t CheckJobLevel(int32_t level) const;     // at least the job level
    int32_t CheckMissionID(uint16_t missionId);
    uint8_t GetFollowMissionState(uint16_t missionId) const;
    // ---- timers and bonus rounds (KPlayerBase_GamePlay_MissionTimer.cpp) ----
    // The queries work on the current quest's list: the fixed lists'
    // extension for acceptance types 0 and 1, else the unfixed record's.
    int32_t GetBonusCount();
    int32_t GetBonusRounds();
    int32_t GetBonusRemunration(int32_t kind, int32_t value);
    int64_t GetMissionBonusInterval();
    uint32_t GetMissionBonus(uint32_t reward);
    int32_t CheckTimer();
    int32_t CheckEmptyTime();
    // The refresh count-down of the talk dialog's timer text (one second,
    // shared by every timer).
    static double s_dRefreshMissionUICountdown;
    void TickRefreshMissionUI(double dt);
    // The kill count of an accepted mission's slot 0-9 (its progress byte;
    // 0 when not accepted, a debug line for a slot of 10 or more).
    uint8_t GetQuestKillCountBySlot(uint16_t missionId, int32_t slot);
    static constexpr int32_t kEventFlagCount = kEvenMissionFlagBytes * 8;
    // ---- requirement evaluation (KPlayerBase_GamePlay_MissionRequire.cpp) ----
    int32_t QueryMissionCompleteByGold(SMissionRequireState& state);
    int32_t QueryMissionCompleteByMonster(int32_t monsterKey, SMissionRequireState& state);
    uint64_t GetMissionMoney(int32_t kind) const;
    int64_t GetMissionItemCountForQuest(uint32_t itemId, const SITEMATTR& item);
    bool QueryTimerMissionRemain(int32_t type, float& seconds, uint16_t& missionId);
    int32_t CheckMissionRandomByGroup(int32_t group);
    int32_t CheckMissionRandomGroupByCompGroup(int32_t group) const;
    void GetMissionRandomRecord(int32_t group, int32_t& reports, int32_t& cycle) const;
    // A battleground key split into kind, band, required count, and the
    // player's count (limited); 1 for another kind.
    int32_t GetMissionBGData(int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) const;
    int32_t GetPlayerMissionBGData(uint16_t questId, int32_t bgKind, int32_t band, int32_t result) const;
    int32_t CheckBattleGroundCondition(uint16_t questId, int32_t result, int64_t value) const;
    int32_t CheckLifeMaster(int32_t master) const;
    // The mini-games' and the monster book's data: a mini-game window holds
    // the player, the book's open zones, level and activation byte
    // (minigames/PlayerMiniGameState.h).
    KPlayerAreaState<SPlayerMiniGameState> m_MiniGameState;
    SPlayerMiniGameState& MiniGameState() { return *m_MiniGameState; }
    const SPlayerMiniGameState& MiniGameState() const { return *m_MiniGameState; }
    int32_t IsMonsterZoneOpened(int32_t zone) const;
    static int C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value);

    // ---- item-mall requests ----
    // The mall's open requests by item-function type (the new mall's session
    // and the old mall's guide). Each goes out through the item mall's open
    // request and is recorded here as well, which the tests read.
    using SIBShopRequest = ::SIBShopRequest;
    // ---- game-master rights and requests ----
    // The GM level (pawn information kind 22); 0 for ordinary players. It
    // opens the game-master command gate in the editions that keep one.
    int32_t m_nGMLevel = 0;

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
    static bool IsLeaveBoxCode(uint16_t tag) {
        return tag == kLeaveCodeExit || tag == kLeaveCodeForcedExit || tag == kLeaveCodeServerList;
    }
    static constexpr uint16_t kLeaveCodeExit = 18;
    static constexpr uint16_t kLeaveCodeForcedExit = 20;
    static constexpr uint16_t kLeaveCodeServerList = 21;
    int C2SSetConst(const uint16_t values[5], int32_t workingPoints);

    // ---- what the debug commands and the overlay read ----
    // The DNA record is m_abyDNAData (main type 31). The pawn the player
    // has targeted (m_pTargetPawn), or null; an actor that is no pawn is
    // no target (KPlayerBase_GamePlay_Target.cpp). For the main player a
    // new target shows the target window (259) with the target's state
    // icons, plays system sound 21 and refreshes the shortcut bar (update
    // type 7); losing the target hides the window and plays sound 22.
    // 0 when a new target was set, -1 otherwise (null, or the same pawn).
    // The target marks and the NPC guide tips come with the targeting work.
    int SetTargetPawn(KActor* actor);
    void ForgetPawn(KPawnBase* gone) override;
    KPawnBase* GetTargetPawn() const { return m_pTargetPawn; }
    // "!ShowCircle": a circle of the radius is drawn around the player.
    int32_t m_bShowCircle = 0;
    float m_fCircleRadius = 0.0f;
    void ShowGMGoundingSphere(KActor* actor);

    int C2SIBShopNewSession_NewIB(int32_t funcType);
    int C2SNewSessionGuideInfo(int32_t funcType);

    // ---- the camera's close-up of a pawn (KPlayerBase_Zoom.cpp) ----
    void StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera);
    // Players shown again; the camera returns to the kept eye and rotation:
    // blended, back in chase mode, or at once (OnEndZoomOut). A camera whose
    // chased actor is gone comes back at once and stays free.
    void StartZoomOut(KActor* target, float blendSeconds);
    void OnEndZoomOut();

    static bool LookupItem(uint32_t itemId, const SITEMATTR*& attr);

    // ================= warps (KPlayerBase_GamePlay_Warp.cpp, docs/warps.md) =================
    // The board finish callbacks take the player as their user value; each
    // acts only while that player is still the main player.
    static int OnSameMapWarpCallBack(uintptr_t player);
    static int OnOtherMapWarpCallBack(uintptr_t player);
    static int OnWarpEndCallBack(uintptr_t player);
    static void OnWarpPathCallBack(KPlayerBase* player);
    void OnSameMapWarp();
    void OnWarpPath();
    // The map change: 0, or -1 when the target map or its level is missing
    // (checked before anything is torn down: 8000 shown, input unlocked).
    int OnOtherMapWarp();
    void OnWarpEnd();
    void OnWarpUICallBack();
    void Hide3DSceneOtherMapCarrierPoint();
    int IsOtherMapCarrierPoint(KCarrierPointBase* actor);
    // Carrier-point travel: the point of the player's own warp request, the
    // branch code of 34/45, the automatic travel and its route.
    uint32_t m_dwTargetCarrierPointID = 0;
    uint8_t m_byBranchCode = 0;
    int32_t m_bAutoTravel = 0;
    // The string id the player's warp, revive and logout handlers showed
    // last (0 none); tests and the debug overlay read it.
    uint32_t m_dwLastShownText = 0;

    // ================= warp requests and results (KPlayerBase_GamePlay_WarpRequest.cpp) =================
    // 34/0 for the target carrier point: the Send result, 0 (nothing sent)
    // for a closed map, the path answer while the travel should walk.
    int StartWarpBySelf(uint8_t mode);
    int StartLocationSubBranchWarp();
    // The battleground requests of the minimap (KPlayerBase_GamePlay_Battle.cpp):
    // the score information (29/7) and entering (1) or leaving the lobby
    // (29/75); the Send result.
    int C2SBattleInfoReq();
    int C2SLobbyLoginOut(uint8_t enter);
    int C2STeamMapNotify(float x, float y);
    int S2CTeamMapNotify(CMessageReader& message);
    int S2CBattleFlagInfo(CMessageReader& message);
    // A battleground result (29/8: the code at payload offset 9, its u16
    // value at 10). Code 52 starts the minimap's survival count-down with
    // the value in seconds; the other codes are dropped with the "not built
    // yet" line of their feature.
    int S2CBattleGroundResult(CMessageReader& message);
    static constexpr uint8_t kSurvivalCountDownResult = 52;
    int S2CBattleInfoRes(CMessageReader& message);
    int S2CBattleCentralServerResult(CMessageReader& message);
    // ---- the battleground's team phase and battle (KPlayerBase_GamePlay_BattleGround.cpp) ----
    // Each checks its message's fixed length (a log line and -1 otherwise);
    // the steps of the battleground window (1546) and its team and lobby
    // pages wait for those windows and run only while the window exists.
    // 29/101: the main player's own team (leader when member 0 is the main
    // player); 29/102 another player joined (game message 9055 with the
    // name); 29/103 a player left; 29/104 a member's ready state; 29/105 the
    // lobby list; 29/106 the battle is ready; 29/107 a team formed by the
    // matching. Member counts above 40 are logged and capped; only whole
    // member records received are read.
    int S2CBattleJoinTeamRes_MainPlayer(CMessageReader& message);
    int S2CBattleJoinTeamRes_OtherPlayer(CMessageReader& message);
    int S2CBattleLeaveTeam(CMessageReader& message);
    int S2CBattleeReadyToGo(CMessageReader& message);
    int S2CBattleeUpdateLobbyInfo(CMessageReader& message);
    int S2CBattleReadyToFight(CMessageReader& message);
    int S2CBattleUpdateTeamInfo(CMessageReader& message);
    static constexpr int32_t kBattleTeamMembersMax = 40;
    int S2CBattleGrabResource(CMessageReader& message);
    int S2CUseBombBoss(CMessageReader& message);
    int S2CBattleScore(CMessageReader& message);
    int S2CShowBattleInfo(CMessageReader& message);
    // Requests: 29/51 leaves the battle, 29/5 uses the boss bomb.
    int C2SExitBattleReq();
    int C2SUseBombBossReq(uint32_t value);
    // The battle's key counters (head info): the shown count and the
    // target; the text shows the count in decimal.
    void SetDisplayKeyNum(int32_t count);
    void ToAddKeyNum(int32_t amount);
    // The key track effect's finish callback: the player (the effect's hit
    // object) adds the keys that arrived (argument) to its shown count.
    static void FeedbackAddKeyNum(KObject* object, int32_t amount);
    // The closing title's music of an outcome (29/7 mode 1, 29/8 result 46;
    // its picture: pawn/PlayerBattle.h).
    static const char16_t* BattleTitleMusic(uint8_t outcome) { return outcome ? u"S011" : u"S012"; }
    int C2SPetInstanceWarp(uint8_t tier);
    int C2SBranchWarp(uint32_t first, uint32_t second, uint8_t autoFlag);
    void UnLockInputDeviceForWarp();
    void ShowGameInfoByWarpEvent(uint8_t event);
    // The warps through the NPC the player talks to (34/2, 34/3, 34/14,
    // 34/9; KPlayerBase_GamePlay_WarpNpc.cpp): the Send result. Without the
    // NPC menu window (or, for 34/2, the NPC record window) or a talking NPC
    // (34/3, 34/14, 34/9) a line is logged, 8000 shown, nothing sent and
    // the input left unlocked: -1.
    int StartWarpByNpc();
    int StartDNAWarpByNpc(uint8_t index);
    int StartMarriageWarpByNpc(uint8_t index);
    int StartLifeSkillInstanceWarp(uint8_t kind, uint32_t value);
    int CheckPassportUsable(int32_t slot);
    // 34/7 (kind 0 last use, 1 last death) or 34/10 (kind 2: the passport
    // window's chosen saved slot): request 1 warp, 2 refuse an offer;
    // confirmed 1 answers the offer of 34/8 with Yes. 0 sent (or not the
    // main player), -1 refused.
    int C2SPassportWarp(uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed);
    static constexpr uint16_t kPassportOfferBox = 45;
    // The input window of 50/4 (a player's name to warp to).
    static constexpr int32_t kWarpToActorNameUnits = 16;
    void OnTouch(KActor* other) override;
    // Travel to a point of a map: the travelling flag.
    int GotoDestination(const KBasicString& sceneName, const KVector3& point);
    // The mission-target form: map id, x, y.
    void GotoDestination(uint32_t mapId, int32_t x, int32_t y);
    // Forgets a travel under way (its route and its flag): a warp no
    // longer walks on toward the old destination.
    void CancelGotoDestination();

    // ================= revival and the camera (KPlayerBase_GamePlay_Revive.cpp) =================
    int C2SSetRevive(const uint8_t record[12]);
    int C2SRevive(uint16_t choice);
    int C2SRevivePet(uint8_t kind);
    int S2CSetRevivePet(CMessageReader& message);
    // Another pawn died: its ground mark goes, the pawn base drops its
    // links to it; when it was the target, the target clears (no request,
    // no sound: the target window hides at its next frame) and the
    // shortcut bar is refreshed (update 7).
    void RelevantNotify_Death(KPawnBase* pawn) override;
    virtual void CameraChasingMe();
    void UpdatePlayerListener();
    // The revive offer of 34/41: the common option window's content, its
    // buttons (ids and string ids), the map's key value (kind 256) and the
    // seconds the choice stays open.
    struct SReviveOffer {
        int32_t nContent = -1;
        KVector<uint16_t> vecButton;
        KVector<uint32_t> vecButtonText;
        uint16_t wKeyValue = 0;
        float fSeconds = 0.0f;
    };
    SReviveOffer m_ReviveOffer;

    // ================= logout and server close (KPlayerBase_GamePlay_Logout.cpp) =================
    void StartServerCloseTime();
    // 36/4 kind 17 with the facing over 256; 78/1.
    int C2SSetPlayerYaw();
    int C2GSUpdateFootholdInfo();
    void ShowCommonLegalCommandMsg(uint32_t commandTextId);

    // ---- the server's messages (the bridge's handlers call these) ----
    // Each takes a reader over the whole payload (the object id first, where
    // the message has one) and reads its records from it; bodies that index
    // the payload take message.Data() and message.Size(), the whole payload.
    // logout, warps and revival (3, 34)
    int S2CLogoutRes(CMessageReader& message);
    int S2CWarpPassportConfirm(CMessageReader& message);
    int S2CBranchWarp(CMessageReader& message);
    int S2CWarpResult(CMessageReader& message);
    int S2CWarpPassportInfo(CMessageReader& message);
    int S2CSetupPassportRes(CMessageReader& message);
    int S2CPassportWarpRes(CMessageReader& message);
    int S2CConcourseWarpInfoRes(CMessageReader& message);
    int S2CSameMapWarp(CMessageReader& message);
    int S2COtherMapWarp(CMessageReader& message);
    int S2CReviverRes(CMessageReader& message);
    int S2CReviverInvi(CMessageReader& message);
    int S2CSetRevive(CMessageReader& message);
    int S2CSetPos(CMessageReader& message);
    int S2CommonInsWarpRes(CMessageReader& message);
    // information, instances, gathering, skills, motions (9, 36, 37, 39, 42, 53)
    int S2CEnableWarp(CMessageReader& message);
    int S2CGather(const SPlayerGatherRecord& gather);
    int S2CReviveSkillConfirm(CMessageReader& message);
    int S2CUseSkill(CMessageReader& message) override;
    int S2CPoisonManufacture(CMessageReader& message);
    int UpdateGWSkillShortCut(CMessageReader& message);
    int S2CPlayMotion(CMessageReader& message) override;
    int S2CPlayEmotionSymbol(CMessageReader& message) override;
    // mob control and the play-time limit (65, 68)
    int S2CMobControlSetMoveType(CMessageReader& message);
    int S2CMobControlSetAtkType(CMessageReader& message);
    int S2CMobControlSetUIInfo(CMessageReader& message);
    int S2CMobControlAtkTarget(CMessageReader& message);
    int S2CMobControlUseSkill(CMessageReader& message);
    int S2CMobControlSummonMob(CMessageReader& message);
    int S2CMobControlPetSetUIInfo(CMessageReader& message);
    int S2CGameTimeLimitNotify(CMessageReader& message);
    // life skills and trade between players (38, 41)
    int S2CUpdateLearnSkill(CMessageReader& message);
    int S2CLearnLifeSkill(CMessageReader& message);
    int S2CSetLifeSkillExp(CMessageReader& message);
    int S2CLearnMiscSkill(CMessageReader& message);
    int S2CInitLifeSkillExp(CMessageReader& message);
    // ---- trade between players (trade/KPlayerBase_GamePlay_P2PTrade.cpp; docs/trade.md) ----
    // Both sides' steps (EPCTOPCTRADE_STEP, 100 idle .. 103 committed), kept
    // on the local player.
    int32_t GetMyPCTOPCTradeStep() const;
    int32_t GetOtherPCTOPCTradeStep() const;
    void SetLittleGameBusy(int32_t busy);
    uint8_t GetMonsterBookActive() const;
    int execC2SInvitePCTOPCTradeResp2(uint64_t inviterId, uint8_t answer);
    // 41/10: a change of the own offer (refused silently for an item with
    // user-function flag 8).
    int execC2SPCTOPCTradeSelectItem(const struct SPCTOPCTRADESELECT& record);
    int execC2SPCTOPCTradeItemInfo();
    int execC2SPCTOPCTradePrev();
    int execC2SPCTOPCTradeCancel();
    int execC2SPCTOPCTradeCommit(const struct SPCTOPCTradeCommitRecord& list);
    // The invitation box's answer (tag 1; data: the inviter's 8-byte id).
    static void MessageDlgCallBack_PCTOPCTrade(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    int execS2CInvitePCTOPCTrade(CMessageReader& message);
    int execS2CPCTOPCTradeResult(CMessageReader& message);
    int execS2CPCTOPCTradeSelectItem(CMessageReader& message);
    int execS2CPCTOPCTradeItemInfo(CMessageReader& message);
    int execS2CPCTOPCTradePrev(CMessageReader& message);
    int execS2CPCTOPCTradeCommit(CMessageReader& message);
    int execS2CPVPTrade(CMessageReader& message);
    // storage (44)
    int S2CCheckStorageRent(CMessageReader& message);
    int S2CQueryOpenStorage(CMessageReader& message);
    int S2COpenStorage(CMessageReader& message);
    int S2CDepositStorage(CMessageReader& message);
    int S2CTakeStorage(CMessageReader& message);
    int S2CMoveStorageItem(CMessageReader& message);
    int S2CSortStorageItem(CMessageReader& message);
    int S2CDropStorageItem(CMessageReader& message);
    int S2CCutStorageItem(CMessageReader& message);
    int S2CBuyStorageRent(CMessageReader& message);
    int S2CRecvItemCmd_Storage(CMessageReader& message);
    // The storage's requests (44/2, 44/4-9): 0 sent, -1 refused here. The
    // client's storage changes only with the server's transaction (44/11).
    int C2SAnswerOpenStorage(int32_t yes);
    int C2SDepositItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot);
    int C2STakeItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot);
    int C2SMoveStorageItem(uint32_t itemId, uint16_t from, uint16_t to, uint8_t count);
    int C2SSortStorageItem(uint8_t page);
    // Asks with the destroy box (2205); the box's Yes sends 44/8 from the
    // pending record.
    int C2SDropStorageItem(uint32_t itemId, uint16_t slot, uint8_t count);
    int C2SCutStorageItem(uint32_t itemId, uint16_t slot, uint8_t count);
    int ProcTransaction_Storage(SStorageTransaction& transaction);
    // The storage item the destroy box asks about (its own record: a storage
    // slot needs 16 bits).
    using SStorageDropPending = ::SStorageDropPending;
    // Function codes of the storage boxes (MessageDlgCallBack).
    static constexpr uint16_t kStorageDropBox = 14;
    static constexpr uint16_t kStorageOpenBox = 24;
    // items outside the pack and the backpack (45, 46)
    int S2CNonPackMessage(CMessageReader& message);
    int S2CNotifyNonPack(CMessageReader& message);
    int S2CNotifyNonPackAll(CMessageReader& message);
    int C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target);
    // The loot messages' texts for the own buffer, the team's and the
    // raid's: 0 after a text or a case that shows none, -1 after a debug
    // text (or a raid player who is not in the raid).
    int NonPickMessage_Self(const SLootMessage& message);
    int NonPickMessage_Team(const SLootMessage& message);
    int NonPickMessage_Raid(const SLootMessage& message);
    int S2CSortPackItem(CMessageReader& message);
    int S2CDropItem(CMessageReader& message);
    int S2CSetPackSize(CMessageReader& message);
    int S2CModifyAllItem(CMessageReader& message);
    int S2CModifyAllEquip(CMessageReader& message);
    int S2CUseEquip(CMessageReader& message);
    int S2CUnuseEquip(CMessageReader& message);
    int S2CUseItem(CMessageReader& message);
    int S2CRecvItemCmd_Backpack(CMessageReader& message);
    int S2CUpdateBckpackItemCount(CMessageReader& message);
    // ---- backpack requests and transactions (KPlayerBase_GamePlay_Item.cpp) ----
    // 46/0, 46/4, 46/1: 0 when sent, -1 when refused (nothing sent).
    int C2SMovePackItem(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count);
    int C2SCutPackItem(uint32_t itemId, uint8_t slot, uint8_t count);
    int C2SSortPackItem(uint8_t page);
    void C2SUpdateBackpackPage(uint32_t page);
    int ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count);
    int ProcTransaction_Backpack(SBackpackTransaction& transaction);
    int ProcTransaction_Backpack_PVPDropEquip(SBackpackTransaction& transaction);
    // The page all commands lie on, or -1.
    int GetUpdateBackpackPageID(const SBackpackTransaction& transaction) const;
    int S2CEquipDisabledRes(CMessageReader& message);
    int S2CUpdatePaymentUnbind(CMessageReader& message);
    int S2CUpdateAllPaymentUnbind(CMessageReader& message);
    int S2CPaymentUnbindResult(CMessageReader& message);
    int S2CUpdateTimeLimitTicket(CMessageReader& message);
    // The time-limit ticket list: the entry at an index (null outside the
    // list); an added entry's backpack item takes its index (0, or -1 when
    // the entry is null or its slot holds no item).
    const STimeLimitTicketData* GetTimeLimitTicketData(int32_t index) const;
    int AddTimeLimitTicketData(const STimeLimitTicketData* entry);
    int S2CUpdateAllTimeLimitTicket(CMessageReader& message);
    // ---- the payment-unbind list and the list invariants (KPlayerBase_GamePlay_ItemUse.cpp) ----
    // For every entry i whose slot holds an item, that item's index field is
    // i; the item of a removed entry gets -1.
    const SPaymentUnbindData* GetPaymentUnbindData(int32_t index) const;
    int AddPaymentUnbindData(const SPaymentUnbindData* entry);
    int DelPaymentUnbindData(int32_t index);
    int DelTimeLimitTicketData(int32_t index);
    void RefreshPaymentUnbindDataByBackpack();
    // Items take their entries' indexes.
    void RefreshPaymentUnbindDataByUnfix();
    void RefreshTimeLimitTicketData();
    // The service requests, built from their windows' records (no checks
    // here: the windows check their items first).
    int C2SPaymentUnbindCommit(const SPaymentUnbindRequest& request);
    int C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request);
    int C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request);
    static constexpr uint16_t kPaymentUnbindDialogKind = 0x322;
    static constexpr uint16_t kEquipIdentifyDialogKind = 0x324;
    // The exploit rank and the 64-bit guild id (least forms until their
    // messages come).
    uint8_t m_byExploitRank = 0;
    uint64_t m_qwGuildID = 0;
    // ---- item use (KPlayerBase_GamePlay_ItemUse.cpp) ----
    // The use record: the use part of the backpack window's pending record.
    struct SUseItemInfo {
        uint8_t bySlot = 0;
        uint8_t byCount = 1;
        uint8_t byThird = 0;
        uint32_t dwItemID = 0;
        bool operator==(const SUseItemInfo&) const = default;
    };
    int ProcUseItem_Check(const SUseItemInfo& use, int32_t confirmed);
    int ProcUseItem_CheckFunction(uint32_t itemId);
    int ProcUseItem_DoFunction(const SUseItemInfo& use);
    int ProcUseItem_Do(const SUseItemInfo& use, int32_t confirmed);
    int C2SUseItem(const SUseItemInfo& use, int32_t confirmed);
    int SetUseItemPackage(int32_t slot);
    void ShowItemResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot);
    // The last report ShowItemResponseError was given (kind, code, item,
    // slot), for the windows' tests.
    using SItemResponseReport = ::SItemResponseReport;
    // The texts of one command of a backpack transaction, before and after
    // it is applied: a refusal's text (before), the item's link in the
    // kind's string. before carries the picked-up item's landing slot from
    // the before-text to the after-text; growWeapon is set when any command
    // moves a grow weapon. After-texts of gains wait in the item manager
    // until the item's extension data has arrived.
    void ShowItemResponseBefore(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                                int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot,
                                int32_t& before, int32_t growWeapon);
    void ShowItemResponseAfter(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                               int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t before,
                               int32_t growWeapon);
    // Function codes of the use boxes (MessageDlgCallBack).
    static constexpr uint16_t kUseAskBox = 28;
    static constexpr uint16_t kUseServerAskBox3 = 33;
    static constexpr uint16_t kUseServerAskBox2 = 34;
    static constexpr uint16_t kUseReplaceStateBox = 47;
    // A skill use asked by a shortcut, the skill tree or an item: the main
    // player's controller queues it (its answer). The asks are kept in
    // order (ItemState().m_vecItemSkillUse). On another player: logged, -1.
    virtual int C2SUseSkill(uint16_t skillId, uint8_t level, int32_t slot);
    using SItemSkillUse = ::SItemSkillUse;
    int32_t CheckUIUsable(uint32_t itemId) const;
    const SGuildCapeData* GetGuildCapeData(int32_t index) const;
    // The shortcut set in use (its cool-down timers and item links): with
    // ENABLEMULTIPLEJOB, the current career slot's own set (slot 0 is the
    // player's first set); otherwise the player's one set.
    CPlayerShortcut* GetPlayerShortcut();
    const CPlayerShortcut* GetPlayerShortcut() const;
    // The skills' state: the skill states and their counters, the learned
    // skills and talents, the shortcut sets, the extra skills and the last
    // skill error (skills/PlayerSkillState.h).
    KPlayerAreaState<SPlayerSkillAreaState> m_SkillAreaState;
    SPlayerSkillAreaState& SkillAreaState() { return *m_SkillAreaState; }
    const SPlayerSkillAreaState& SkillAreaState() const { return *m_SkillAreaState; }
    int S2CUpdateGuildCapeData(CMessageReader& message);
    int S2CUpdateAllGuildCapeData(CMessageReader& message);
    int S2CUpdateAssignTurnModelRes(CMessageReader& message);
    int S2CEquipIdentifyResult(CMessageReader& message);
    int S2CUpdateForgeNameData(CMessageReader& message);
    int S2CUpdateAllForgeNameData(CMessageReader& message);
    int S2CUpdateAllStorageForgeNameData(CMessageReader& message);
    int S2CUpdateAllGuildStorageForgeNameData(CMessageReader& message);
    int S2CUpdateEquipLowerLevData(CMessageReader& message);
    int S2CUpdateAllEquipLowerLevData(CMessageReader& message);
    int S2CUpdateAllStorageEquipLowerLevData(CMessageReader& message);
    int S2CUpdateAllGuildStorageEquipLowerLevData(CMessageReader& message);
    int S2CGrowWeaponUpgradeResult(CMessageReader& message);
    int S2CDeleteEquip(CMessageReader& message);
    int S2CItemMessageRes(CMessageReader& message);
    int S2CUnuseEquip_Pure_ForPVP(CMessageReader& message);
    int S2CPVPDropItemRes(CMessageReader& message);
    // stalls, crafting, repair (47, 48, 49)
    int S2CKeepStall(CMessageReader& message);
    int S2CStallItem(CMessageReader& message);
    int S2CUpdateStall(CMessageReader& message);
    int S2CStopUpdateStall(CMessageReader& message);
    int S2CStallErrorResult(CMessageReader& message);
    int S2CStallUpdateAll(CMessageReader& message);
    int S2CStallUpdateOne(CMessageReader& message);
    int S2CSetStallSize(CMessageReader& message);
    // 48/0 (KPlayerBase_GamePlay_Merge.cpp): the merge window's request,
    // and its answer (the window's reset, messages and effects for the main
    // player; the worn item's new merge value for every player).
    int C2SItemMerge(const struct SItemMergeRequest& request);
    int S2CItemMerge(CMessageReader& message);
    int S2CItemManufact(CMessageReader& message);
    int S2CAlchemyCrystalize(CMessageReader& message);
    int S2CSiegeManufact(CMessageReader& message);
    // ---- crafting requests (KPlayerBase_GamePlay_Crafting.cpp) ----
    // 48/1 and 48/7 from the window's record (unset bytes zero): Send's result.
    int C2SItemManufact(const SItemManufactRequest& request);
    int C2SSiegeManufact(const SItemManufactRequest& request);
    int C2SPoisonManufacture(const SPoisonManufactureRequest* request);
    int C2SAlchemyCrystalize(uint32_t itemId, int32_t slot, int32_t count);
    int32_t GetTalentValuePlus20() const;
    int32_t GetTalentValuePlus60() const;
    int32_t GetTalentFlag(int32_t index) const;
    void SpawnCraftingEffect(KPawnBase* on, int32_t family, int32_t outcome);
    // The last result effect's name: ItemState().m_strLastCraftingEffect.
    int S2CRepairEquip(CMessageReader& message);
    int S2CManualRepairEquip(CMessageReader& message);
    int S2CIdentifyUndoEquip(CMessageReader& message);
    // item functions, rent services, dice, NPC trade (50, 52, 55, 93)
    // ---- appearance items (KPlayerBase_GamePlay_ItemFunction.cpp) ----
    // The palette's callbacks (owner the pawn; null: the palette lost it).
    static void OnPreviewHorseColor_CallBack(void* owner, uint32_t colour);
    static void OnPreviewHairColor_CallBack(void* owner, uint32_t colour);
    static void OnPreviewGuildCloakColor_CallBack(void* owner, uint32_t colour);
    static void OnDecideHorseColor_CallBack(void* owner, uint32_t colour);
    static void OnDecideHairColor_CallBack(void* owner, uint32_t colour);
    static void OnDecideGuildCloakColor_CallBack(void* owner, uint32_t colour);
    static void OnCancelHorseColor_CallBack(void* owner);
    static void OnCancelHairColor_CallBack(void* owner);
    static void OnCancelGuildCloakColor_CallBack(void* owner);
    // 50/0, 50/1, 50/24 to the server: the chosen red, green, blue with the
    // dye the opening remembered.
    int C2SSetHorseColor(uint32_t colour);
    int C2SSetHairColor(uint32_t colour);
    int C2SSetGuildCloakColor(uint32_t colour);
    void SetCloakColor(uint32_t colour);
    static void DyeCloak(KActor* cloak, uint32_t colour);
    // The colour word of an item record's three dyes: alpha 255, then the
    // dyes 1, 2 and 3.
    static uint32_t DyeColourOf(const CCompItemData& record);
    uint32_t GetCloakColor() const { return m_dwCloakColor; }
    // The hair and face items the model wears (SetupHair, SetupFace).
    uint32_t m_unHairItemID = 0;
    uint32_t m_unFaceItemID = 0;
    int S2CSelectHorseColor(CMessageReader& message);
    int S2CSetHorseColor(CMessageReader& message);
    int S2CSelectHairColor(CMessageReader& message);
    int S2CSetHairColor(CMessageReader& message);
    int S2CCutCoiffure(CMessageReader& message);
    int S2CSetCoiffure(CMessageReader& message);
    int S2CCartTemp(CMessageReader& message);
    int S2CWarpToActor(CMessageReader& message);
    int S2CIBUseResult(CMessageReader& message);
    // 50/8 to the server: the item-mall service kind and its argument, sent
    // when a service window closes or its mode ends.
    int C2SIBUseResult(uint8_t first, uint8_t second);
    int S2CSetMotionRes(CMessageReader& message);
    int S2CUpdateRentItem(CMessageReader& message);
    int S2CGetKeyPadNum(CMessageReader& message);
    int S2CBeginSexTransform(CMessageReader& message);
    int S2CSetSexTransform(CMessageReader& message);
    int S2CSelectGuildCloakColor(CMessageReader& message);
    int S2CSetGuildCloakColor(CMessageReader& message);
    int S2CUpdateRentService(CMessageReader& message);
    int S2CUpdateAllRentService(CMessageReader& message);
    int S2CUpdateAccRentService(CMessageReader& message);
    int S2CUpdateAllAccRentService(CMessageReader& message);
    int DicePickItem(CMessageReader& message);
    int S2CDicePickItemRes(CMessageReader& message);
    int S2CTradeResponse(CMessageReader& message);
    int C2SNPCTradeReq(const struct SNPCTRADEREQ& request);
    // NPC talk, missions, guides (54, 56, 75)
    int S2CNpcTalk_BeginMain(CMessageReader& message);
    int S2CNpcTalk_BeginFunc(CMessageReader& message);
    int S2CNpcTalk_EndFunc(CMessageReader& message);
    int S2CNpcTalk_EndMain(CMessageReader& message);
    int S2CNpcTalk_Error(CMessageReader& message);
    int S2CSetMission(CMessageReader& message);
    int S2CInitFixMissionState(CMessageReader& message);
    int S2CInitUnfixMissionState(CMessageReader& message);
    int S2CTalkResponse(CMessageReader& message);
    int S2CSetDueDate(CMessageReader& message);
    int S2CSetFlag(CMessageReader& message);
    int S2CSetAllFlag(CMessageReader& message);
    int S2CSetMonsterFlag(CMessageReader& message);
    int S2CSetAllMonsterFlag(CMessageReader& message);
    int S2CSetBonusCount(CMessageReader& message);
    int S2CSetBonusQuestID(CMessageReader& message);
    int S2CSetFailTimerMission(CMessageReader& message);
    int S2CShowMissionMessage(CMessageReader& message);
    int S2CSSetupGameCountDown(CMessageReader& message);
    int S2CSetFailFollowMission(CMessageReader& message);
    int S2CSetFollowMissionState(CMessageReader& message);
    int S2CSetMissionTip(CMessageReader& message);
    // 56/23 (all 128 bytes) and 56/24 (one bit).
    int S2CUpdateEvenMissionFlag(CMessageReader& message);
    int S2CUpdateEvenMissionFlag(const struct SEvenMissionFlagsRecord& record);
    int S2CUpdateEvenMissionFlag(const struct SEvenMissionFlagRecord& record);
    int S2CUpdateMissionRankDataAll(CMessageReader& message);
    int S2CUpdateMissionRankDataGroup(CMessageReader& message);
    int S2CUpdateMissionBGData(CMessageReader& message);
    int S2CUpdateRepeatMissionData(CMessageReader& message);
    // ---- guides (mail/KPlayerBase_GamePlay_Guide.cpp), main player only ----
    int S2CGuideCommonRes(CMessageReader& message);
    int S2CGuideCommonRes2(CMessageReader& message);
    int S2CTeacherInfoBDL(CMessageReader& message);
    int IsRejectGuider(const KBasicString& name) const;
    // The guides that refused the player, oldest first: at most 21.
    std::vector<KBasicString> m_vecRejectGuider;
    static constexpr int32_t kRejectGuiderKeep = 20;  // more than this: the oldest goes before an append
    uint16_t m_wGuidePoints = 0;
    // deity keys and the monster book (32, 33)
    int S2CKeyTrade(CMessageReader& message);
    int S2CFeedExpKey(CMessageReader& message);
    int S2CComposeDeityKey(CMessageReader& message);
    // A compose answer built here (the player's own id, no key) and handed
    // to S2CComposeDeityKey, for a refusal the client decides itself.
    int AnswerComposeDeityKeyLocally(uint8_t result);
    int S2CDiscomposeDeityKey(CMessageReader& message);
    int S2CUpdateDeityKey(CMessageReader& message);
    int S2CSetupDeityKey(CMessageReader& message);
    int S2CUseDeityKey(CMessageReader& message);
    int S2CRepairDeityKey(CMessageReader& message);
    int S2CSetKeyChip(CMessageReader& message);
    int S2CSetupExpKeySlot(CMessageReader& message);
    int S2CSetKeySlotExp(CMessageReader& message);
    int S2CKeyElfTrade(CMessageReader& message);
    int S2CUpdateDeityKeyElf(CMessageReader& message);
    int S2CSetTargetStateElf(CMessageReader& message);
    int S2CViewMonsterPage(CMessageReader& message);
    int S2CViewMonsterData(CMessageReader& message);
    int S2CUpdateMonsterKey(CMessageReader& message);
    int S2CShowMobCollectMessage(CMessageReader& message);
    int S2CActivateMonsterCollection(CMessageReader& message);
    int S2CUpdateMCollectFlagAndKey(CMessageReader& message);
    int S2COpenNewZone(CMessageReader& message);
    int S2CUpdateMobCollectionBookLev(CMessageReader& message);

    // The warp to another map that 34/33 and a login spawn on another map start.
    int S2COtherMapWarp(uint32_t mapId, float x, float y, int32_t yaw, uint8_t warpByte);
    int SetTargetPawnByRid(uint64_t id);
    int StartItemCoolDown(uint32_t itemId);
    int CheckItemCoolDown(uint32_t itemId, int32_t show);
    // Seconds the item's cool-down has left, 0 when none.
    float GetItemCoolDown(uint32_t itemId) const;
    void DelItemCoolDown(uint32_t itemId);

    void SetShowSlogan(int32_t show);
    void SetSloganText(const KBasicString& text);
    void SetConsciousness(int32_t value);
    int32_t GetConsciousness() const;
    const SExpKeySlotData* GetExpKeySlot() const;
    // Whether a key sits in the experience key slot.
    bool HasExpKeySlot() const;
    uint16_t m_wPVPInfo = 0;  // the PVP value's 16 bits (-10000..10000)
    // The pawn of the controlled mob (65/2; null none; ForgetPawn drops it,
    // and so does the server's destroy order of its id).
    KPawnBase* GetMobControlPawn() const;
    void SetMobControlPawn(KPawnBase* pawn);
    uint64_t GetMobControlPawnID() const;
    // Mob control (65): the commands of the bar; each answers the send's
    // result (-1 when nothing went out).
    int C2SMobControlSetMoveType(uint8_t moveType);
    int C2SMobControlSetAtkType(uint8_t atkType);
    // The commanded pet's forms (65/9, 65/10): the pet's mode is its own
    // type, so a plain number always picks the handed-over mob's form. Move
    // type 1 goes out in regions 0-2 only on a map of kind 11 or 13, attack
    // type 0 in region 2 only on kind 13; elsewhere game message 13800 shows
    // and nothing is sent. Both carry the commanded pet's id (the pet on
    // duty, GetSummonPetID, 0 without one).
    enum class EPetMoveType : uint8_t {};
    enum class EPetFightType : uint8_t {};
    int C2SMobControlSetMoveType(EPetMoveType moveType);
    int C2SMobControlSetAtkType(EPetFightType fightType);
    // The handed-over mob's attack order (65/3) and, with the pet form's
    // tag, the commanded pet's (65/11); both 8 bytes, [4] 1.
    enum class EPetAttackOrder : uint8_t {};
    int C2SMobControlAtkTarget();
    int C2SMobControlAtkTarget(EPetAttackOrder);
    // Refused with ResponseSkillError while the skill's cool-down runs (10)
    // or the bar's check fails; nothing without the skill, the bar or the
    // commanded pet's pawn that casts it (GetOnDutyPetActorID, a pet in
    // view).
    int C2SMobControlUseSkill(uint16_t skillId, uint8_t level, uint64_t targetId, float value1, float value2,
                              int32_t extra);
    int C2SMobControlSummonMob(uint8_t first, uint8_t second);
    // The commanded pet's skill (65/12; its other forms, 65/9-65/11, are the
    // EPet* overloads above) goes out with its record, the pet-bot window and
    // the commanded pet's record (GetOnDutyPet).
    int C2SMobControlPetUseSkill(uint16_t skillId, uint8_t level, uint64_t objectId, uint64_t targetId, float value1,
                                 float value2, int32_t extra);
    int32_t m_nLastAnswerBoxCode = 0;       // the callback code of the last answer box (m_bConfirmBoxOpen)

    // ---- system and game-master messages (KPlayerBase_GamePlay_System.cpp) ----
    int C2SSystemCmd(uint8_t byCmdType);
    // 70: a game-master command with a text (at most kGMTextUnits units) or
    // with formatted cells (at most kGMCells): 0 when sent; -1 (logged,
    // nothing sent) for a longer text or list.
    int C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route);
    int C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route);
    static constexpr int32_t kGMTextUnits = 3109;
    static constexpr int32_t kGMCells = 513;
    // 73/0, 73/2, 73/3.
    int S2CCheckLevelVersion(CMessageReader& message);
    int S2CCheckVersion(int32_t version);
    int S2CDropPlayer(const SDropPlayerRecord& drop);

    // ---- confirmations, commands and requests of the context menus ----
    // Set before a confirmation box is opened, cleared by its callback.
    int32_t m_bConfirmBoxOpen = 0;
    int32_t IsMessageBoxEngaged() const { return m_bConfirmBoxOpen; }
    uint64_t GetFollowMissionTarget() const;
    // Commands refused besides the permission table (command n is bit n):
    // the tests that stand a player in a refusing state set them.
    uint64_t m_qwForbiddenCommands = 0;
    // 1 when the player's current event state allows the command: the
    // permission table's answer (CPlayerAttrManager::GetEvent2State), every
    // command allowed until the table is loaded (pawn/PlayerEventStates.cpp).
    int32_t CheckIsLegalCommand(int32_t command) const;
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size);
    // The name field of the friend answer 25/31 (16 units and the end).
    static constexpr int32_t kFriendNameUnits = 17;
    int execC2SInvitePCTOPCTrade(uint64_t targetId);
    // An NPC function view opens or closes (eFlag 2: function eNpcFunc, 54/1
    // when bRequest else 54/2), or the talk ends (3 and 4: 54/3, 54/4).
    // Without the NPC menu window (0x402), or with another flag, a fatal
    // error: the callers are the program's own. The last
    // kKeptNpcFuncViewRequests calls are also kept in m_vecNpcFuncViewRequest,
    // in order, for the windows that ask whether they closed their view.
    struct SNpcFuncViewRequest {
        int32_t nMode = 0;
        int32_t nKind = 0;
        int32_t nValue = 0;
        bool operator==(const SNpcFuncViewRequest&) const = default;
    };
    void ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value);
    static constexpr int32_t kKeptNpcFuncViewRequests = 64;
    KVector<SNpcFuncViewRequest> m_vecNpcFuncViewRequest;
    // The backpack and storage item areas (made on first use, owned).
    CItemAreaMain* GetItemAreaMain();
    CItemAreaMain* GetStorageArea();
    // The items' and storage's state: the item areas, their lists and what
    // the item requests kept (items/PlayerItemState.h).
    KPlayerAreaState<SPlayerItemState> m_ItemState;
    SPlayerItemState& ItemState() { return *m_ItemState; }
    const SPlayerItemState& ItemState() const { return *m_ItemState; }
    int CheckPlayerIsLeader() const;

    CHeadInfo* GetHeadInfo() override;
    // The guild line and emblem of the name plate, the guild storage's
    // counters, the slogan, the guild capes and guild skills
    // (guild/PlayerGuildState.h).
    KPlayerAreaState<SPlayerGuildState> m_GuildState;
    SPlayerGuildState& GuildState() { return *m_GuildState; }
    const SPlayerGuildState& GuildState() const { return *m_GuildState; }
    KTexture* GetGuildCapeIcon() const;
    // ---- guild records (KPlayerBase_GamePlay_Guild.cpp) ----
    const struct SGuildIcon* m_pGuildIconRecord = nullptr;  // the guild manager's badge (not owned)
    void SetGuildName(const KBasicString& name);
    void SetGuildCapeIcon(const struct SGuildIcon* icon);
    // A player's guild data (26/14 payload): 0, or -1 for a short payload.
    int S2CUpdateGuildName(const uint8_t* payload, size_t size);
    int32_t m_bExtraGauge = 0;
    int32_t m_nExtraGauge = 0;
    int32_t m_nExtraGaugeMax = 0;
    // The four debug bounding-box values that the "!SetBBPos" mode's keys
    // change by 0.5 (KInputCommandTargets::AdjustBoundingBox).
    float m_afDebugBoundingBox[4] = {};

    int IsShowCarrierPoint(uint32_t carrierPointId);
    int C2SLockAndHunt(uint8_t mode, uint32_t idLow, uint32_t idHigh);
    int C2SStartAtk();
    // ---- skill use (KPlayerBase_GamePlay_Skill.cpp, docs/skill-play.md) ----
    // The skill checks: each answers a result code, 1 when the skill may be
    // used now (the codes and their messages: ResponseSkillError).
    int CheckSkill(const SSkillAttr& skill, KPawnBase* target);
    int CheckSkillLearn(const SSkillAttr& skill, KPawnBase* target);
    int CheckSkillStatus(const SSkillAttr& skill, KPawnBase* target);
    int CheckSkillState(const SSkillAttr& skill, KPawnBase* target);
    int CheckSkillLimit(const SSkillAttr& skill, KPawnBase* target);
    int CheckCoolDown(const SSkillAttr& skill, KPawnBase* target);
    int CheckSkillRequest(const SSkillAttr& skill, KPawnBase* target);
    int CheckSkillTarget(const SSkillAttr& skill, KPawnBase* target);
    // The controller's form: the caster's checks (0 without a player caster
    // or skill).
    static int CheckSkill(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target);
    // Shows the message of a result code; a local check (the player's own
    // test before sending) keeps quiet about a skill in progress.
    void ResponseSkillError(uint16_t skillId, uint8_t level, int code, int32_t localCheck);
    static void ResponseSkillError(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck);
    // The player's cast time (the states' ratio applied), cool-down and
    // range of a skill: a learned skill's own values, else the table's.
    float CalculateCastTime(const SSkillAttr* skill) override;
    float CalculateCoolDownTime(const SSkillAttr* skill) override;
    uint16_t CalculateSkillDistance(const SSkillAttr* skill) override;
    // Starts the cool-down of a skill's group on the shortcut timers.
    void StartCoolDown(uint16_t skillId, uint8_t level, float seconds);
    float GetChargeStopDistance() override;
    // Extra skills granted and withdrawn by skill states
    // (SkillAreaState().m_vecExtraSkill); each change asks the skill tree
    // for a redraw.
    void RegisterExtraSkill(uint16_t skillId, uint8_t level);
    void UnregisterExtraSkill(uint16_t skillId, uint8_t level);

    // Guild skills (nothing, or 0, while ENABLEGUILDSKILL is off): the
    // guild's skills the player knows of and its own, each (id, level), in
    // GuildState().
    // A new level of a guild skill: the entry of the id (the guild's list,
    // then the player's own) gets it, else the row's kind files a new one.
    // 0, or the row's kind - 1 for a kind that files nowhere.
    int AddAndUpdateNewGuildSkill(uint16_t skillId, uint8_t level);
    void DeleteGuildSkill(uint16_t skillId);
    void ClearGuildSkill();
    int32_t GetPlayerGuildSkill(uint16_t skillId, int32_t checkRank);
    int32_t IsAlreadyLearnedGuildSkill(uint16_t skillId, uint8_t level);

    // ---- the player's pet records and main type 82 ----
    // The pet list, the pet on duty, the summoned pets and the rest of the
    // pets' state: pets/PlayerPetState.h.
    KPlayerAreaState<SPlayerPetState> m_PetState;
    SPlayerPetState& PetState() { return *m_PetState; }
    const SPlayerPetState& PetState() const { return *m_PetState; }
    // A pawn object id, for the lookup of a record by its pawn.
    struct SPetPawnObject {
        uint64_t qwObjectID = 0;
    };
    // The pet on duty's pet id and its pawn's object id, 0 without one.
    uint64_t GetSummonPetID() const;
    uint64_t GetOnDutyPetActorID() const;

    // Lookups (none changes anything).
    SPetAttrInfo* GetPetAttrInfo(int32_t index);
    SPetAttrInfo* GetPetAttrInfo(uint64_t petId);
    int32_t GetPetAttrIndex(uint64_t petId) const;
    // A pet a window keeps by its place and id: the pet at the kept place
    // while its id matches, else the pet of that id (the place follows it);
    // null, with the place -1, once the pet is gone or for id 0.
    SPetAttrInfo* FindKeptPet(int32_t& index, uint64_t petId);
    SPetAttrInfo* GetPetAttrInfoByPetID(int32_t index, uint16_t kindId);
    // The pawn of a pet on duty by its pet id (a pet pawn the summoned-pet
    // map names), or null.
    KPawnBase* GetOnDutyPetActor(uint64_t petId);
    // The record of the pet whose pawn has this object id, or null.
    SPetAttrInfo* GetOnDutyPetActor(SPetPawnObject pawn);
    SPetAttrInfo* GetOnDutyPet();

    // Record building (the pet block of 82/2 and 82/3).
    int AddPetAttrInfo(const SPetBlock& block);
    int UpdatePetAttrInfo(const SPetBlock& block);
    void SetPetAttrInfoValue(SPetAttrInfo& pet, const SPetBlock& block);
    void RemovePetAttrInfo(uint64_t petId);

    // Frame work on the records.
    void TickPetCD(double dt);
    void TickOnDutyPetTimers(double dt);
    void UpdatePetHungerMsg(double dt);
    void UpdatePetFamiliarMsg(double dt);
    void ServeOpenPetBotRequest();

    // Requests (main type 82, route 3; 65 for the skill and the forms).
    int C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg = 0);
    int C2SSetRevivePet();
    int C2SPlayPet();
    int C2SCuddlePet();
    int C2SHatchPet(uint32_t itemId, uint8_t slot);
    // The pet information page's selected pet, else the pet id the window
    // kept: a name of 1-16 units goes as 82/7, any other length is logged.
    int C2SChangePetName(const KBasicString& name, uint64_t petId = 0);
    int C2SReleasePet(int32_t index, uint16_t kindId);
    int C2SPetUseSkill(int32_t skillId, int32_t level, uint64_t petId);
    int C2SPetStartEvolution(const uint8_t request[20]);
    int C2SSetPetFuseUIData(uint64_t petId);
    int C2SChangeInCmdPet(uint64_t petId);
    int C2SPetMoveType(int32_t moveType);
    int C2SPetFightType(int32_t fightType);

    // Handlers of main type 82 (payload after the header).
    int S2CUpdatePetAttrInfo2(CMessageReader& message);
    int S2CReleasePet(CMessageReader& message);
    int S2CUpdatePetAttrInfo(CMessageReader& message);
    int S2CUpdateAllPetAttrInfo(CMessageReader& message);
    int S2CRevivePet(CMessageReader& message);
    int S2CFeedPet(CMessageReader& message);
    int S2CChangePetName(CMessageReader& message);
    int S2CChangeInCmdPet(CMessageReader& message);
    // Function codes 0 to 2 of the skill reply (a server message, though the
    // name begins with C2S): the pet's skill list, then the skill window and
    // the pet information page.
    int C2SPetUpdateSkill(CMessageReader& message);
    int S2CUpdatePetContractStoneInfo(CMessageReader& message);
    int S2CUpdatePetFuseInfo(CMessageReader& message);
    int ShowPetGameMessage(CMessageReader& message);
    int S2CPetEndEvolution(CMessageReader& message);
    int S2CPetHatchTool(CMessageReader& message);

    // ---- what the fight and the player states read (least forms) ----
    // The player-killing value: -10 or lower makes the player attackable.
    // ---- stalls and portable trade (trade/KPlayerBase_GamePlay_Stall.cpp; docs/trade.md) ----
    // The stall, its lists and places, the trade steps (trade/PlayerTradeState.h).
    KPlayerAreaState<SPlayerTradeState> m_TradeState;
    SPlayerTradeState& TradeState() { return *m_TradeState; }
    const SPlayerTradeState& TradeState() const { return *m_TradeState; }
    static constexpr int32_t kStallListSize = 20, kPortableTradeSize = 10;
    // The stall-kind codes of ShowItemResponseError.
    static constexpr int32_t kStallBuyErrorKind = 22, kStallErrorKind = 23, kPortableTradeErrorKind = 88;
    void CreateStallItemList();
    void DestroyStallItemList();
    void ClearStallItemList();
    void ClearStallItemListTemp();
    void BackupStallItemTemp();
    void RestoreStallItemTemp();
    int GetStallListItem(int32_t index, SStallItem** out) const;
    int32_t IsStallListEmpty() const;
    int32_t GetStallFirstEmptyIndex() const;
    int32_t GetStallItemCount() const;
    // The stall place forms of S2CStallUpdateOne: copies an entry over a
    // place (-1 outside the list), or takes a count from an occupied place
    // (nothing left empties it; -1 when GetStallListItem refuses the place).
    int S2CStallUpdateOne(int32_t index, const SStallItem& entry);
    int S2CStallUpdateOne(int32_t index, int32_t count);
    void TrimStallItem();
    // The item id stands in a usable stall place.
    bool IsItemInStall(uint32_t itemId) const;
    int CheckStallCollision();
    void CreatePortableTradeList();
    void DestroyPortableTradeList();
    void ClearPortableTradeList();
    int GetPortableTradeItem(int32_t index, SStallItem** out) const;
    int DelPortableTradeItem(int32_t index, int32_t count);
    int ModifyPortableTradeItem(int32_t index, const SStallItem& entry);
    int32_t GetPortableTradeListFirstEmptyIndex() const;
    void TrimPortableTradeList();
    int C2SKeepStall(uint8_t kind);
    int C2SStallItem(const KBasicString& name, const KBasicString& message);
    // 47/4: buys from a stall (SStallPurchase, trade/PlayerTradeState.h).
    static constexpr int64_t kStallTradeLimit = 2140000000;
    int C2SStallTrade(const SStallPurchase& purchase, uint64_t ownerId);
    int C2SStopUpdateStall(uint64_t ownerId);
    int C2SSellPortableTradeItem();
    void UndressGatherItem();
    // Plays motion 9; the local player's time bar opens (6 s).
    void SetGatherMotion();
    // The gathering motion of a kind: 0 plays 7, 1 plays 6, 2 plays 8, 3 is
    // SetGatherMotion(), any other kind 105.
    void SetGatherMotion(int32_t kind);
    static constexpr uint16_t kReviveOfferBox = 46;
    int IsLevelRestriction(KPawnBase* other) const;
    virtual void IdleMotion(uint8_t play);

    // ---- motions, emotions and hit presentation (KPlayerBase_GamePlay_Motion.cpp) ----
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;
    // 53/1 and 53/2 to the server (8 bytes, the id at offset 7).
    virtual int C2SPlayMotion(uint8_t motionId);
    virtual int C2SPlayMotionSymbol(uint8_t emotionId);
    // Hit frames of the attack motion: index 0 the final hit, 1 a partial
    // hit (effects only), 2-4 the main player's camera shake presets 0-2;
    // an index above 4 is logged and ignored.
    void PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override;
    void DHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override;
    void DamageEvent(uint8_t partial);
    void LaunchTrackBallHit(KPawnBase* target);
    // Who sees a hit's combat line: the main player attacked, the main
    // player was struck, or a team member of the main player attacked.
    enum EHitRole : int32_t { eHitRole_Attacker = 0, eHitRole_Struck = 1, eHitRole_TeamMember = 2 };
    static constexpr uint32_t kTrackBallSkill = 29232;

    // ---- targeting marks and stealth visibility (KPlayerBase_GamePlay_Target.cpp) ----
    int SetEnemyPawn(KPawnBase* pawn) override;
    // The target mark "FFX001.010" (under the target) and the enemy mark
    // "FFX001.011" (under the enemy), made on first use and sized
    // (collision x + collision y) / 6 of the marked pawn.
    void SetDisplayMark1(KPawnBase* pawn);
    void SetDisplayMark2(KPawnBase* pawn);
    void ClearDisplayMark(KPawnBase* pawn);
    void EraseEmitter(KActor* emitter) override;
    uint16_t GetAtkRange() override;
    bool IsEquipRequireWeapon(int32_t weaponClass);
    void AdjustCastTimeRatio(float ratio) override;
    int C2SUpdateStall(uint64_t playerId);
    int C2SGrabResourceReq(uint64_t crystalId);

    // ================= progression: points, levels, careers, life skills, money =================
    // (KPlayerBase_GamePlay_Points.cpp, _Level.cpp, _Job.cpp, _LifeSkill.cpp, _Money.cpp; docs/progression.md)
    // -- attribute points and potentials --
    // The multi-career accessors: the current career slot's field while
    // ENABLEMULTIPLEJOB is on and the slot index is below the slot count,
    // else the pawn's own.
    const SConstPoint& GetInvestConstPoint() const;
    void SetInvestConstPoint(const SConstPoint& points);
    uint16_t GetRemainConstPoint() const;
    void SetRemainConstPoint(uint16_t points);
    uint16_t GetCareer() const;
    void SetCareer(uint16_t career);
    int32_t GetJobLev() const;
    void SetPlayerJobLev(int32_t level);
    uint32_t GetJobExp() const;
    void SetPlayerJobExp(uint32_t exp);
    int C2SReductionConst(const SConstPoint& points, uint16_t value);
    // Potentials: the setters store the level, renew the aura and, for the
    // main player, recompute and report (silent 1: no sound). The element
    // setters ignore an index of 7 or more (0) and answer 1 for the main player.
    void SetPotentialLev(uint8_t level, int32_t silent = 0);
    void SetHPPotentialLev(uint8_t level, int32_t silent = 0);
    void SetMPPotentialLev(uint8_t level, int32_t silent = 0);
    int SetEleAtkPotentialLev(uint8_t element, uint8_t level);
    int SetEleDefPotentialLev(uint8_t element, uint8_t level);
    uint8_t GetHighestPotentialLev() const;
    void ReSpawnPotentialLevEffect();
    // -- levels and experience --
    void SetLev();
    void SetDownLev();
    void CalcMaxExp();
    void SetLev_GuildTip();
    int32_t m_nMaxExp = -1;
    // -- careers and job levels --
    void AddMultiJob(int32_t index);
    SMultiJobInfo* GetMultiJobInfo(int32_t index) const;
    int32_t GetMultiJobCount() const;
    void SetMultiJob(int32_t index);
    void CalcJobMaxExp();
    void SetJobLev();
    void SetDownJobLev();
    void SetJobLev_GuildTip();
    // The career slots and the current one, the switch's timer, the pawn's
    // own job experience, points and learned-skill record, the life skills'
    // experience limits (pawn/PlayerJobState.h).
    KPlayerAreaState<SPlayerJobState> m_JobState;
    SPlayerJobState& JobState() { return *m_JobState; }
    const SPlayerJobState& JobState() const { return *m_JobState; }
    // -- life skills --
    int32_t GetLifeSkillCount() const;  // learned entries
    int32_t TransProductType2LearnedIndex(int32_t type) const;
    int32_t TransLearnedIndex2ProductType(int32_t index) const;
    int32_t GetLifeSkillLev(int32_t type) const;
    uint32_t GetLifeSkillExp(int32_t type) const;
    uint8_t GetLifeSkillLev_Highest() const;
    int32_t GetLearnedProductType(int32_t kind) const;
    void CalcLifeSkillMaxExp(int32_t type);
    void SetLifeSkillLev(int32_t type);
    void SetDownLifeSkillLev(int32_t type);
    // -- money, scores and small states --
    int CheckSufficientGold(int64_t amount, int64_t* outRemainder = nullptr, int64_t* outSilver = nullptr) const;
    int CheckSufficientSilver(int64_t amount) const;
    int CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict, int32_t goldType) const;
    int CanAddGold(int64_t amount) const;
    int CanAddSilver(int64_t amount) const;
    int GetGoldByGoldType(int64_t& out, int32_t goldType) const;
    static constexpr int64_t kMoneyCap = 2140000000;
    int S2CSetBattleScore(CMessageReader& message);
    int S2CSetBonus(CMessageReader& message);
    int S2CBattleGroundMessageNotify(CMessageReader& message);
    // The PVP value held to +-10,000 (the evil-title tint follows it).
    void SetPVPInfo(int32_t value);
    int16_t GetPVPInfo() const { return int16_t(m_wPVPInfo); }
    // The chat ban of 36/4 type 41, a timed one counted down (chat/ChatManager_Send.cpp).
    void SetChatBan(uint8_t state, double seconds);
    void TickChatBanTime(double dt);
    // Sign-in flags of the main player's block (ENABLESIGN; activity/SignManager.cpp).
    void SetSignFlagUnfixDataByFlagID(int32_t flagId, bool on);
    bool GetSignFlagUnfixDataByFlagID(int32_t flagId) const;
    // The look record's boxes: 0, or -1 with zeros and a log line when the
    // character type has no look record.
    int GetDefaultBoundingBoxData(uint32_t out[2], int32_t riding, int32_t mountIndex);
    // The pawn's box as the four 16-bit values the collision takes (riding,
    // dismounting, a transformation's end): the look record's, or the
    // pawn's default box when the look record is missing.
    void GetDefaultBoundingBoxData(uint16_t out[4], int32_t riding, int32_t mountIndex) override;
    int GetRidingCameraPosData(float out[3], int32_t riding, int32_t mountIndex);
    uint8_t m_byKeyChip = 0;
    int32_t m_nBonus = 0;
    // The chat ban's state and time left (chat/PlayerChatState.h).
    KPlayerAreaState<SPlayerChatState> m_ChatState;
    SPlayerChatState& ChatState() { return *m_ChatState; }
    const SPlayerChatState& ChatState() const { return *m_ChatState; }
    // The main player's sign-in flags, date and counters (activity/PlayerActivityState.h).
    KPlayerAreaState<SPlayerActivityState> m_ActivityState;
    SPlayerActivityState& ActivityState() { return *m_ActivityState; }
    const SPlayerActivityState& ActivityState() const { return *m_ActivityState; }

    // ================= KPlayerBase_Const.cpp: attribute sets and statistics =================
    // The class talent sets: one per item class 0-116.
    static constexpr int32_t kClassTalentSets = 117;
    void CalcBaseConst();
    // The derived statistics in their seven steps (total attributes,
    // accuracy, dodge, critical hits, attack and defence, maximum HP and MP).
    void CalcPlayerConst();
    void CalcTotalConst();
    void CalcAcu();
    void CalcDodge();
    void CalcCritHitData();
    void CalcDD();
    // One attribute-scaled bonus onto a statistics set: source 1-5 (STR,
    // CON, AGI, INT, SPR of the set), target 1 the physical, 2 the magic
    // attack value; the target gains truncate(attribute x factor x 0.01).
    // -1 for a null bonus or a source outside 1-5; another target changes
    // nothing (0).
    int AddAttribPercentBonus(SConstSet& stats, const SAttrScale* bonus);
    void CalcMaxHp();
    void CalcMaxMp();
    // The potential bonuses (the truncated product modulo 65536).
    uint16_t GetHPPotential();
    uint16_t GetMPPotential();
    void CalcPreviewConst(const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp, int32_t& outMaxMp);
    void CalcAttr_StateChange() override;
    // The sums of the worn equipment (E and X), the active states (S) and the
    // learned talents (A, P, C).
    void CalcEquipConst();
    void CalcStateConst();
    void ResetTalentData();
    void CalcTalentConst();
    int C2SUpgradeSkill(const KVector<uint32_t>& entries, uint16_t value);
    // The skill list (ascending ids): a known skill takes the new level, a
    // new one is inserted in order.
    CSkill* AddSkill(uint16_t skillId, uint8_t level, uint8_t grantFlag);
    CSkill* GetSkill(uint16_t skillId) const;
    void ClearSkill();
    void SetPlayerTalent(uint16_t talentId);
    void PostSetTalent();
    void OnSkillIconChanged(uint16_t oldSkill, uint8_t oldLevel, uint16_t newSkill, uint8_t newLevel);
    SLearnSkillInfo& GetLearnSkillInfo();
    // The derived-statistics inputs and results.
    SConstPoint m_BaseAttr;               // STR, INT, CON, AGI, SPR
    SConstSet m_EquipConst;               // E
    SConstSet m_EquipBaseConst;           // X
    SConstSet m_StateConst;               // S
    float m_fStateMultiplier = 1.0f;
    SConstSet m_TalentConst;              // A
    SConstSet m_PairedTalentConst;        // P: counts while positions 4 and 7 both hold an item
    SConstSet m_ClassTalentConst[kClassTalentSets];  // C
    uint16_t m_wCareer = 0;          // the pawn's own career
    // The equipment factor of a talent of kind 10 with selector -3
    // (wSkillEffectValue / 1000): the off hand's share of the base attack.
    float m_fTalentEquipFactor = 0.0f;
    // The spell-attrition rate: what a hit takes off the player's running
    // cast or launch (KMainPlayerController::SpellAttrit). 0.2 after the
    // talents were reset; a talent of kind 11 sets it to wCol9 x 0.2 / 100.
    float m_fSpellAttritRate = 0.0f;

private:
    // Writes an item's body-part names into body part 0 or 1 of the mesh.
    int WriteBodyPart(const SITEMATTR* attr, int32_t part);
};

// The player's handlers in the routing table act on the main player.
template <>
struct SGameMessageTarget<KPlayerBase> {
    static KPlayerBase* Get() { return KPlayerBase::s_pMainPlayer; }
};
