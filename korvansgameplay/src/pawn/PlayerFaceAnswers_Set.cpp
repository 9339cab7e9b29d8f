// The pawn answers the player's reader face (base/KPlayerFace.h): each
// reading of the face reads the player's member or calls its method (or
// its area state's, or, for the main controller, the function here) of the
// same name, null-safe for an empty face. The table is set when the
// program loads.
#include "PlayerSteps.h"
#include "base/KPlayerFace.h"

#include <iterator>

#include "guild/PlayerGuildState.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerBattle.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/PlayerJobState.h"
#include "pawn/PlayerNamePlate.h"
#include "team/PlayerTeamState.h"

namespace {
// Stands in for the text of an absent player in the answers that return a const KBasicString&:
// GetName, GetNickName, GetGuildName, GetStallName and GetStallMessage. They need an object that
// outlives the call. This function must itself return a reference: if it returned a value, the two
// arms of a conditional such as player ? player->m_strName : NoPlayerName() would merge into one
// temporary copy, and the reference handed back would dangle even for a real player.
const KBasicString& NoPlayerName() {
    // Built on the first call and not at load, so the answers do not depend on the order in which
    // the program's globals are constructed. The language guarantees a single construction even
    // when two threads arrive together, and from then on the object is const and only read.
    // Without static it would be destroyed on return and the reference with it.
    static const KBasicString name;
    // The same object goes out on each call, so a reader may hold the reference for as long as
    // static objects live. An empty face and a player whose own text is empty read alike here; a
    // reader that must tell them apart has to test the face's pointer, not the string.
    return name;
}
}  // namespace

// The face repeats some of the player's constants so that its readers can use them without the
// full player class. Both sides are visible in this file, so the comparison is made here, at
// compile time and at no cost while running. A reader that bounds the type given to GetMissionData
// by the face's count would otherwise skip a list or ask for one too many when only one side is
// changed.
static_assert(KPlayerFace::kMissionListTypes == KPlayerBase::kMissionListTypes, "one count of mission lists");
// Changing the constant in KPlayerBase alone stops the build at this line instead of letting
// readers of the face go on comparing with the old value. The cure is to change both declarations
// together, not to loosen the check.
static_assert(KPlayerFace::kPawnClassKind == KPlayerBase::kPawnClassKind);
// The EPS_ values are the controller's state numbers: IsControllerInStall below compares
// GetCurrentState with one of them. The face spells this one as its own constant, so inserting a
// new state ahead of EPS_Atk in an enumeration that counts up would shift the player's number
// while the face kept the old one. This line catches that shift.
static_assert(KPlayerFace::kPlayerStateAtk == EPS_Atk);
// A command number picks both a bit of m_qwForbiddenCommands and a column of the permission row in
// KPlayerBase::CheckIsLegalCommand: command 5, for example, tests bit 5 and then column 5. If the
// face's number drifted from the player's, a reader would still get a plausible 0 or 1, but for a
// different command, so the two are held equal here.
static_assert(KPlayerFace::kLegalCommandLeave == KPlayerBase::kLegalCommandLeave);
// The three leave codes are plain numbers on both sides, so a mismatch would not show as a type
// error: the player would simply receive a code that means something else to it, or nothing. Each
// code has its own check so that a failed build names the one that moved.
static_assert(KPlayerFace::kLeaveCodeExit == KPlayerBase::kLeaveCodeExit);
static_assert(KPlayerFace::kLeaveCodeForcedExit == KPlayerBase::kLeaveCodeForcedExit);
static_assert(KPlayerFace::kLeaveCodeServerList == KPlayerBase::kLeaveCodeServerList);
// IsControllerInStall below tests EPS_Stall directly, while a reader of the face compares the
// number from GetCurrentStateID with the face's own constant. Both routes have to agree on which
// number is the stall, or the same player could be in a stall by one answer and out of it by the
// other.
static_assert(KPlayerFace::kStateStall == EPS_Stall);
// This state has a constant of its own because IsControllerInStall compares with EPS_Stall alone.
// A reader that wants to treat the state before the stall the same way has to compare the state
// number with this constant as well.
static_assert(KPlayerFace::kStatePreStall == EPS_PreStall);

namespace {

// Designated initializers must follow the order in which SPlayerFaceAnswers declares its members,
// so a new entry goes at the matching place, not at the end. The lambdas capture nothing: whatever
// an answer needs comes through its arguments or static members. Methods overloaded in KPlayerBase
// get one entry per overload, named by argument type, as GetPetAttrInfoByInt32 and
// GetPetAttrInfoByUint64 do, since struct members cannot share a name. The answer for no player
// varies: 0, null or an empty value in many entries, -1 in others such as GetPetAttrIndex, where 0
// would read as an index.
const SPlayerFaceAnswers kPlayerFaceAnswers = {
    .MainPlayer = []() -> KPlayerFace { return KPlayerFace(KPlayerBase::s_pMainPlayer); },
    .Of = [](KActor* actor) -> KPlayerFace {
        // The runtime class test must come before the cast, because static_cast checks nothing:
        // another kind of actor would be read as a player through members it does not have. Null
        // is tested first, as IsKindOf is called on the actor. A null pointer or an actor of
        // another class gives an empty face, whose readings then take their no-player values, for
        // example 0 from GetGuildID and -1 from GetPetAttrIndex. IsMainPlayerByKActorPtr needs no
        // such test, since it compares addresses and never casts down.
        return actor && actor->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? KPlayerFace(static_cast<KPlayerBase*>(actor))
                                                                     : KPlayerFace();
    },
    .IsMainPlayerByKActorPtr = [](const KActor* actor) -> int { return actor && actor == KPlayerBase::s_pMainPlayer ? 1 : 0; },
    .IsMainPlayer = [](KPlayerBase* player) -> int { return player && player->m_bMainPlayer ? 1 : 0; },
    .GetObjectId = [](KPlayerBase* player) -> uint64_t { return player ? player->m_qwObjectId : 0; },
    .GetObjectID = [](KPlayerBase* player) -> uint64_t { return player ? player->GetObjectID() : 0; },
    .GetName = [](KPlayerBase* player) -> const KBasicString& { return player ? player->m_strName : NoPlayerName(); },
    .GetNickName = [](KPlayerBase* player) -> const KBasicString& { return player ? player->m_strNickName : NoPlayerName(); },
    .GetLev = [](KPlayerBase* player) -> uint8_t { return player ? player->GetLev() : 0; },
    .GetCharacterType = [](KPlayerBase* player) -> uint8_t { return player ? player->GetCharacterType() : 0; },
    .GetRace = [](KPlayerBase* player) -> uint8_t { return player ? player->GetRace() : 0; },
    .GetGender = [](KPlayerBase* player) -> uint8_t { return player ? player->GetGender() : 0; },
    .GetCareer = [](KPlayerBase* player) -> uint16_t { return player ? player->GetCareer() : 0; },
    .GetJobLev = [](KPlayerBase* player) -> int32_t { return player ? player->GetJobLev() : 0; },
    .IsDead = [](KPlayerBase* player) -> int { return player ? player->IsDead() : 0; },
    .GetHP = [](KPlayerBase* player) -> int32_t { return player ? player->GetHP() : 0; },
    .GetMP = [](KPlayerBase* player) -> int32_t { return player ? player->GetMP() : 0; },
    .GetCampMask = [](KPlayerBase* player) -> uint32_t { return player ? player->m_nCampMask : 0; },
    .GetGuildID = [](KPlayerBase* player) -> uint64_t { return player ? player->m_qwGuildID : 0; },
    .GetPos = [](KPlayerBase* player) -> KVector3 { return player ? player->m_Pos : KVector3{}; },
    .GetNowMapData = [](KPlayerBase* player) -> SMapData* { return player ? player->m_pNowMapData : nullptr; },
    .GetGold = [](KPlayerBase* player) -> int64_t { return player ? player->m_nGold : 0; },
    .GetSilver = [](KPlayerBase* player) -> int64_t { return player ? player->m_nSilver : 0; },
    .GetGameFunctionFlag = [](KPlayerBase* player, int32_t group, int32_t bit) -> int32_t { return player ? player->GetGameFunctionFlag(group, bit) : 0; },
    .GetController = [](KPlayerBase* player) -> KOrvansController* { return player ? player->GetController() : nullptr; },
    .GetPlayerController = [](KPlayerBase* player) -> KPlayerController* { return player ? player->GetPlayerController() : nullptr; },
    .GetMainController = [](KPlayerBase* player) -> KMainPlayerController* {
        // MainControllerOf takes the player by reference, so null has to be ruled out before the
        // dereference. A real player does not promise a controller: the entries further down that
        // use the same function, such as ClientEvent_ClickPlayer and GetSkipCursorUpdate, test its
        // result again before using it, and callers of this entry must do the same.
        return player ? MainControllerOf(*player) : nullptr;
    },
    .GetTargetPawn = [](KPlayerBase* player) -> KPawnBase* { return player ? player->GetTargetPawn() : nullptr; },
    .SkillAimFor = [](KPlayerBase* player, const SSkillAttr& skill) -> KPawnBase* {
        // The aim is worked out from the target the player has at the moment of the call, so the
        // answer can change between two calls with the same skill. Whatever GetTargetPawn returns,
        // null included, is passed on without a test here. Note the argument order: the face takes
        // the player first, SkillAimFor takes the skill first.
        return player ? UseSkillCmd::SkillAimFor(skill, player, player->GetTargetPawn()) : nullptr;
    },
    .GetBranchNumber = [](KPlayerBase* player) -> int32_t { return player ? player->m_nBranchNumber : 0; },
    .CheckPlayerIsLeader = [](KPlayerBase* player) -> int { return player ? player->CheckPlayerIsLeader() : 0; },
    .GetDeityKeyByID = [](KPlayerBase* player, int32_t keyId) -> const SDeityKeyData* { return player ? player->GetDeityKeyByID(keyId) : nullptr; },
    .GetComposeKeyInfoByID = [](KPlayerBase* player, int32_t keyId) -> const SComposeKeyInfo* { return player ? player->GetComposeKeyInfoByID(keyId) : nullptr; },
    .GetItemAreaMain = [](KPlayerBase* player) -> CItemAreaMain* { return player ? player->GetItemAreaMain() : nullptr; },
    .GetStorageArea = [](KPlayerBase* player) -> CItemAreaMain* { return player ? player->GetStorageArea() : nullptr; },
    .GetDollEquip = [](KPlayerBase* player, int32_t position, CCompItemData*& out) -> int {
        // This entry cannot be a single conditional like its neighbours, because it answers in two
        // places: the return value and the caller's pointer, which out refers to. Both have to be
        // settled when there is no player.
        if (!player) {
            // Clears the caller's pointer, which may be uninitialized or may still point at an
            // item from an earlier call. A caller that looks only at out, and not at the result,
            // then finds null instead of a stale item.
            out = nullptr;
            // Here -1 is the failure value, where the int entries that send a request answer 0 for
            // no player. Code that tests this result for being nonzero would take the failure for
            // a success, so the sign is what matters.
            return -1;
        }
        // With a player, both the result and out come from the player's own method. The position
        // is not checked on the way, and out is not cleared first, so what a refused position
        // leaves in out is decided by that method.
        return player->GetDollEquip(position, out);
    },
    .IsMessageBoxEngaged = [](KPlayerBase* player) -> int { return player ? player->IsMessageBoxEngaged() : 0; },
    .SetMessageBoxPending = [](KPlayerBase* player, int32_t on) -> void { if (player) player->m_bConfirmBoxOpen = on; },
    .MessageDlgCallBack = [](void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size) -> void { KPlayerBase::MessageDlgCallBack(owner, answer, functionCode, data, size); },
    .ToggleNpcFuncView = [](KPlayerBase* player, int32_t mode, int32_t kind, int32_t value) -> void { if (player) player->ToggleNpcFuncView(mode, kind, value); },
    // ---- read by the mail, chat, activity and furniture areas ----
    .GetChatRoomId = [](KPlayerBase* player) -> int32_t { return player ? player->m_nChatRoomId : 0; },
    .SetChatRoomId = [](KPlayerBase* player, int32_t room) -> void { if (player) player->m_nChatRoomId = room; },
    .GetPrizeSize = [](KPlayerBase* player) -> int32_t { return player ? player->m_nPrizeSize : 0; },
    .C2SDecideNonPack = [](KPlayerBase* player, int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target) -> int { return player ? player->C2SDecideNonPack(bufferType, decision, itemId, key, target) : 0; },
    .CheckIsLegalCommand = [](KPlayerBase* player, int32_t command) -> int32_t { return KPlayerBase::CheckIsLegalCommand(player, command) ? 1 : 0; },
    .CheckSufficientGoldByGoldType = [](KPlayerBase* player, int64_t amount, int64_t* outRemainder, int32_t strict, int32_t goldType) -> int { return player ? player->CheckSufficientGoldByGoldType(amount, outRemainder, strict, goldType) : 0; },
    .GuildState = [](KPlayerBase* player) -> SPlayerGuildState* { return player ? &player->GuildState() : nullptr; },
    .GetGuildCapeIcon = [](KPlayerBase* player) -> KTexture* { return player ? player->GetGuildCapeIcon() : nullptr; },
    .GetGuildIconRecord = [](KPlayerBase* player) -> const SGuildIcon* { return player ? player->m_pGuildIconRecord : nullptr; },
    .GetExploitRank = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byExploitRank : 0; },
    .GetBonus = [](KPlayerBase* player) -> int32_t { return player ? player->m_nBonus : 0; },
    .GetPVPInfo = [](KPlayerBase* player) -> int16_t { return player ? player->GetPVPInfo() : 0; },
    .SetPVPInfo = [](KPlayerBase* player, int32_t value) -> void { if (player) player->SetPVPInfo(value); },
    .GetPlayerHeadInfo = [](KPlayerBase* player) -> CPlayerHeadInfo* { return player ? GetPlayerHeadInfo(*player) : nullptr; },
    // ---- read by the missions and the tutorial ----
    .MissionState = [](KPlayerBase* player) -> SPlayerMissionState* { return player ? &player->MissionState() : nullptr; },
    .GetUnfixMissionDataExt = [](KPlayerBase* player, int32_t kind) -> SMissionDataExt* { return player ? player->GetUnfixMissionDataExt(kind) : nullptr; },
    .AddUnfixMissionData = [](KPlayerBase* player, int32_t kind) { if (player) player->AddUnfixMissionData(kind); },
    .CheckMissionID = [](KPlayerBase* player, uint16_t missionId) -> int32_t { return player ? player->CheckMissionID(missionId) : 0; },
    .QueryMissionCompleteByQuest = [](KPlayerBase* player, uint16_t questId, const uint8_t* progress, SMissionRequireState& state) -> int32_t { return player ? player->QueryMissionCompleteByQuest(questId, progress, state) : -1; },
    .ComposeMissionCompleteByQuest = [](KPlayerBase* player, KBasicString& text, uint16_t questId, const SMissionRequireEntry& entry, int32_t withQuestName, int32_t width) -> int32_t { return player ? player->ComposeMissionCompleteByQuest(text, questId, entry, withQuestName, width) : -1; },
    .GetBonusRemunration = [](KPlayerBase* player, int32_t kind, int32_t value) -> int32_t { return player ? player->GetBonusRemunration(kind, value) : 0; },
    .GetMissionBonus = [](KPlayerBase* player, uint32_t reward) -> uint32_t { return player ? player->GetMissionBonus(reward) : 0; },
    .GetFollowMissionState = [](KPlayerBase* player, uint16_t missionId) -> uint8_t { return player ? player->GetFollowMissionState(missionId) : 0; },
    .GetMissionBonusInterval = [](KPlayerBase* player) -> int64_t { return player ? player->GetMissionBonusInterval() : 0; },
    .GotoDestination = [](KPlayerBase* player, uint32_t mapId, int32_t x, int32_t y) -> void { if (player) player->GotoDestination(mapId, x, y); },
    .StartZoomOut = [](KPlayerBase* player, KActor* target, float blendSeconds) -> void { if (player) player->StartZoomOut(target, blendSeconds); },
    .AsPawn = [](KPlayerBase* player) -> KPawnBase* { return player; },
    .AsActor = [](KPlayerBase* player) -> KActor* { return player; },
    .GetPlayerShortcut = [](KPlayerBase* player) -> CPlayerShortcut* { return player ? player->GetPlayerShortcut() : nullptr; },
    // ---- read by the engine, the options, the login and the pawns ----
    .GetPlayerStateId = [](KPlayerBase* player) -> int32_t { return player ? player->m_nPlayerStateId : 0; },
    .GetInfluence = [](KPlayerBase* player, int32_t index) -> uint32_t { return player && index >= 0 && index < 2 ? player->m_adwInfluence[index] : 0; },
    .GetSkeletalMeshActor = [](KPlayerBase* player) -> KSkeletalMeshActor* { return player ? player->m_pSkeletalMeshActor : nullptr; },
    .GetItemCoolDown = [](KPlayerBase* player, uint32_t itemId) -> float { return player ? player->GetItemCoolDown(itemId) : 0.0f; },
    .GetExp = [](KPlayerBase* player) -> uint32_t { return player ? player->m_dwExp : 0; },
    .GetMaxExp = [](KPlayerBase* player) -> int32_t { return player ? player->m_nMaxExp : 0; },
    .GetJobExp = [](KPlayerBase* player) -> uint32_t { return player ? player->GetJobExp() : 0; },
    .GetMaxJobExp = [](KPlayerBase* player) -> int32_t { return player ? player->JobState().m_nMaxJobExp : 0; },
    .GetMissionAcceptNum = [](KPlayerBase* player, int32_t type) -> int32_t { return player ? player->GetMissionAcceptNum(type) : 0; },
    .C2SIBShopNewSession_NewIB = [](KPlayerBase* player, int32_t funcType) -> int { return player ? player->C2SIBShopNewSession_NewIB(funcType) : 0; },
    .GetStallState = [](KPlayerBase* player) -> uint16_t { return player ? player->GetStallState() : 0; },
    .GetBattleScore = [](KPlayerBase* player) -> uint32_t { return player ? player->TeamState().m_dwBattleScore : 0; },
    .GetBonusPoint = [](KPlayerBase* player) -> uint32_t { return player ? player->m_CharRecord.dwBonusPoint : 0; },
    .GetTeamID = [](KPlayerBase* player) -> uint32_t { return player ? player->TeamState().m_dwTeamID : 0; },
    .SkillAreaState = [](KPlayerBase* player) -> SPlayerSkillAreaState* { return player ? &player->SkillAreaState() : nullptr; },
    .EntitleState = [](KPlayerBase* player) -> SPlayerEntitleState* { return player ? &player->EntitleState() : nullptr; },
    // ---- read by the items area ----
    .GetPaymentUnbindData = [](KPlayerBase* player, int32_t index) -> const SPaymentUnbindData* { return player ? player->GetPaymentUnbindData(index) : nullptr; },
    .GetTimeLimitTicketData = [](KPlayerBase* player, int32_t index) -> const STimeLimitTicketData* { return player ? player->GetTimeLimitTicketData(index) : nullptr; },
    .GetEquipLowerLevData = [](KPlayerBase* player, int32_t kind, uint32_t index) -> SEquipLowerLevData* { return player ? player->GetEquipLowerLevData(kind, index) : nullptr; },
    .IsEnalbeIBBackpack = [](KPlayerBase* player) -> int32_t { return player ? player->IsEnalbeIBBackpack() : 0; },
    .GetIBBackpackPageNum = [](KPlayerBase* player) -> int32_t { return player ? player->GetIBBackpackPageNum() : 0; },
    .GetIBBackpackPageNum_Disabled = [](KPlayerBase* player) -> int32_t { return player ? player->GetIBBackpackPageNum_Disabled() : 0; },
    .GetIBBackpackEmptyGridNum = [](KPlayerBase* player) -> int32_t { return player ? player->GetIBBackpackEmptyGridNum() : 0; },
    .GetIBBackpackEmptyItemNum_AssignItemID = [](KPlayerBase* player, uint32_t itemId) -> int32_t { return player ? player->GetIBBackpackEmptyItemNum_AssignItemID(itemId) : 0; },
    .GetGoldByGoldType = [](KPlayerBase* player, int64_t& out, int32_t goldType) -> int { return player ? player->GetGoldByGoldType(out, goldType) : 0; },
    .GetPawnHeight = [](KPlayerBase* player) -> float { return player ? player->GetPawnHeight() : 0.0f; },
    .SpawnEffect = [](KPlayerBase* player, const KBasicString& name, const KVector3& offset) -> KEmitterActor* { return player ? player->SpawnEffect(name, offset) : nullptr; },
    .ProcDropItem = [](KPlayerBase* player, uint32_t itemId, uint16_t slot, uint16_t count) -> int { return player ? player->ProcDropItem(itemId, slot, count) : 0; },
    .C2SMovePackItem = [](KPlayerBase* player, uint32_t itemId, uint8_t from, uint8_t to, uint8_t count) -> int { return player ? player->C2SMovePackItem(itemId, from, to, count) : 0; },
    .C2SSortPackItem = [](KPlayerBase* player, uint8_t page) -> int { return player ? player->C2SSortPackItem(page) : 0; },
    .C2SUpdateBackpackPage = [](KPlayerBase* player, uint32_t page) -> void { if (player) player->C2SUpdateBackpackPage(page); },
    .C2SItemMerge = [](KPlayerBase* player, const SItemMergeRequest& request) -> int { return player ? player->C2SItemMerge(request) : 0; },
    .C2SMoveStorageItem = [](KPlayerBase* player, uint32_t itemId, uint16_t from, uint16_t to, uint8_t count) -> int { return player ? player->C2SMoveStorageItem(itemId, from, to, count) : 0; },
    .ShowItemResponseError = [](KPlayerBase* player, int32_t kind, int32_t code, uint32_t itemId, int32_t slot) -> void { if (player) player->ShowItemResponseError(kind, code, itemId, slot); },
    // ---- read by the pets, the deity keys and the mini-games ----
    .PetState = [](KPlayerBase* player) -> SPlayerPetState* { return player ? &player->PetState() : nullptr; },
    .DeityState = [](KPlayerBase* player) -> SPlayerDeityState* { return player ? &player->DeityState() : nullptr; },
    .MiniGameState = [](KPlayerBase* player) -> SPlayerMiniGameState* { return player ? &player->MiniGameState() : nullptr; },
    .GetPetAttrInfoByInt32 = [](KPlayerBase* player, int32_t index) -> SPetAttrInfo* { return player ? player->GetPetAttrInfo(index) : nullptr; },
    .GetPetAttrInfoByUint64 = [](KPlayerBase* player, uint64_t petId) -> SPetAttrInfo* { return player ? player->GetPetAttrInfo(petId) : nullptr; },
    .GetPetAttrIndex = [](KPlayerBase* player, uint64_t petId) -> int32_t { return player ? player->GetPetAttrIndex(petId) : -1; },
    .FindKeptPet = [](KPlayerBase* player, int32_t& index, uint64_t petId) -> SPetAttrInfo* { return player ? player->FindKeptPet(index, petId) : nullptr; },
    .GetOnDutyPet = [](KPlayerBase* player) -> SPetAttrInfo* { return player ? player->GetOnDutyPet() : nullptr; },
    .GetOnDutyPetActorID = [](KPlayerBase* player) -> uint64_t { return player ? player->GetOnDutyPetActorID() : 0; },
    .GetOnDutyPetActorByUint64 = [](KPlayerBase* player, uint64_t petId) -> KPawnBase* { return player ? player->GetOnDutyPetActor(petId) : nullptr; },
    .GetOnDutyPetActorBySPetPawnObject = [](KPlayerBase* player, KPlayerFace::SPetPawnObject pawn) -> SPetAttrInfo* { return player ? player->GetOnDutyPetActor(KPlayerBase::SPetPawnObject{pawn.qwObjectID}) : nullptr; },
    .C2SPetCommand = [](KPlayerBase* player, uint8_t command, uint64_t id, uint8_t arg) -> int { return player ? player->C2SPetCommand(command, id, arg) : 0; },
    .C2SPetStartEvolution = [](KPlayerBase* player, const uint8_t request[20]) -> int { return player ? player->C2SPetStartEvolution(request) : 0; },
    .GetDeityKeyElementElf = [](KPlayerBase* player, int32_t keyId) -> CDeityKeyElf* { return player ? player->GetDeityKeyElementElf(keyId) : nullptr; },
    .CheckSufficientGold = [](KPlayerBase* player, int64_t amount) -> int { return player ? player->CheckSufficientGold(amount) : 0; },
    // ---- read by the missions and the tutorial: the mission lists, the mission
    // queries and the bonus rounds, the NPC functions, the tutorial's money ----
    .GetGameFunctionFlagBytes = [](int32_t group) -> uint8_t { return group >= 0 && group < KPlayerBase::kFlagGroups ? KPlayerBase::kGameFunctionFlagBytes[group] : 0; },
    .GetMissionData = [](KPlayerBase* player, int32_t type) -> SPlayerMissionData* { return player ? player->GetMissionData(type) : nullptr; },
    .QueryTimerMissionIndex = [](KPlayerBase* player, int32_t& type, int32_t& slot) -> int32_t { return player ? player->QueryTimerMissionIndex(type, slot) : -1; },
    .GetMissionItemCount = [](KPlayerBase* player, uint32_t itemId) -> int32_t { return player ? player->GetMissionItemCount(itemId) : 0; },
    .GetMissionItemCountForQuest = [](KPlayerBase* player, uint32_t itemId, const SITEMATTR& item) -> int64_t { return player ? player->GetMissionItemCountForQuest(itemId, item) : 0; },
    .GetQuestKillCountBySlot = [](KPlayerBase* player, uint16_t missionId, int32_t slot) -> uint8_t { return player ? player->GetQuestKillCountBySlot(missionId, slot) : 0; },
    .QueryMissionCompleteByMonster = [](KPlayerBase* player, int32_t monsterKey, SMissionRequireState& state) -> int32_t { return player ? player->QueryMissionCompleteByMonster(monsterKey, state) : -1; },
    .GetMissionBGData = [](KPlayerBase* player, int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) -> int32_t { return player ? player->GetMissionBGData(value, questId, kind, out) : -1; },
    .GetMissionMoney = [](KPlayerBase* player, int32_t kind) -> uint64_t { return player ? player->GetMissionMoney(kind) : 0; },
    .CheckSufficientSilver = [](KPlayerBase* player, int64_t amount) -> int { return player ? player->CheckSufficientSilver(amount) : 0; },
    .GetBonusCount = [](KPlayerBase* player) -> int32_t { return player ? player->GetBonusCount() : 0; },
    .GetBonusRounds = [](KPlayerBase* player) -> int32_t { return player ? player->GetBonusRounds() : 0; },
    .CheckMissionRandomByGroup = [](KPlayerBase* player, int32_t group) -> int32_t { return player ? player->CheckMissionRandomByGroup(group) : 0; },
    .CheckMissionRandomGroupByCompGroup = [](KPlayerBase* player, int32_t group) -> int32_t { return player ? player->CheckMissionRandomGroupByCompGroup(group) : 0; },
    .GetMissionRandomRecord = [](KPlayerBase* player, int32_t group, int32_t& reports, int32_t& cycle) -> void { if (player) player->GetMissionRandomRecord(group, reports, cycle); },
    .GetBattleGroundState = [](KPlayerBase* player) -> uint16_t { return player ? player->GetBattleGroundState() : 0; },
    .SelectNpcFuncByTarget = [](KPlayerBase* player, int32_t function, int32_t open) -> int { return player ? player->SelectNpcFuncByTarget(function, open) : 0; },
    .GetKeyChip = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byKeyChip : 0; },
    .SetGold = [](KPlayerBase* player, int64_t gold) -> void { if (player) player->m_nGold = gold; },
    .CalcPreviewConst = [](KPlayerBase* player, const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp, int32_t& outMaxMp) -> void { if (player) player->CalcPreviewConst(trial, outTotal, outMaxHp, outMaxMp); },
    .CopyLookInto = [](KPlayerBase* player, KSkeletalMeshActor* doll, uint32_t skippedAttachments) -> void { if (player) player->CopyLookInto(doll, skippedAttachments); },
    // ---- read by the team, guild, NPC and trade areas: their requests, checks and flags ----
    .C2SLobbyLoginOut = [](KPlayerBase* player, uint8_t enter) -> int { return player ? player->C2SLobbyLoginOut(enter) : 0; },
    .C2SExitBattleReq = [](KPlayerBase* player) -> int { return player ? player->C2SExitBattleReq() : 0; },
    .S2CBattleGroundResult = [](KPlayerBase* player, CMessageReader& message) -> int { return player ? player->S2CBattleGroundResult(message) : 0; },
    .GetMapType = [](KPlayerBase* player) -> int32_t { return player ? player->GetMapType() : 0; },
    .BattleNameMarkup = [](const KBasicString& name) -> KBasicString { return BattleNameMarkup(name); },
    .C2SBranchWarp = [](KPlayerBase* player, uint32_t first, uint32_t second, uint8_t autoFlag) -> int { return player ? player->C2SBranchWarp(first, second, autoFlag) : 0; },
    .GetBranchCode = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byBranchCode : 0; },
    .GetTargetCarrierPointID = [](KPlayerBase* player) -> uint32_t { return player ? player->m_dwTargetCarrierPointID : 0; },
    .SetTargetPawnByRid = [](KPlayerBase* player, uint64_t id) -> int { return player ? player->SetTargetPawnByRid(id) : -1; },
    .C2SLockAndHunt = [](KPlayerBase* player, uint8_t mode, uint32_t idLow, uint32_t idHigh) -> int { return player ? player->C2SLockAndHunt(mode, idLow, idHigh) : 0; },
    .ShowItemResponseBefore = [](KPlayerBase* player, int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t& before, int32_t growWeapon) -> void {
        // First half of a pair. The count named before is a reference here and a plain value in
        // ShowItemResponseAfter, so the caller owns the variable and carries it from this call to
        // the next. With no player nothing is written to it, so the caller should give it a value
        // beforehand. Several neighbouring arguments share the type uint32_t (itemId, word2,
        // word3, then partnerLow and partnerHigh), and the compiler will not notice two of them
        // swapped; keep this list in step with the method's.
        if (player)
            player->ShowItemResponseBefore(kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot,
                                              before, growWeapon);
    },
    .ShowItemResponseAfter = [](KPlayerBase* player, int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t before, int32_t growWeapon) -> void {
        // Second half of the pair: it takes the count that the first half was given to fill, by
        // value, and so cannot change it for the caller. It has to run after
        // ShowItemResponseBefore and with the same variable. The other arguments stand in the same
        // order in both halves, which lets a caller pass one list twice. With no player both
        // halves do nothing, so the pair stays balanced.
        if (player)
            player->ShowItemResponseAfter(kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot, before,
                                             growWeapon);
    },
    // ---- read by the items area: the storage pages, the potentials, the life
    // skills and crafts, the repair, the item works and the tips ----
    .ItemState = [](KPlayerBase* player) -> SPlayerItemState* { return player ? &player->ItemState() : nullptr; },
    .C2SIBUseResult = [](KPlayerBase* player, uint8_t first, uint8_t second) -> int { return player ? player->C2SIBUseResult(first, second) : 0; },
    .GetStoragePageState = [](KPlayerBase* player, int32_t page) -> uint32_t { return player ? player->GetStoragePageState(page) : 0; },
    .GetUnfixRaw_AccRentService = [](KPlayerBase* player, int32_t serviceType, const SRentServiceRaw*& out) -> int { return player ? player->GetUnfixRaw_AccRentService(serviceType, out) : -1; },
    .C2SSortStorageItem = [](KPlayerBase* player, uint8_t page) -> int { return player ? player->C2SSortStorageItem(page) : 0; },
    .C2SDropStorageItem = [](KPlayerBase* player, uint32_t itemId, uint16_t slot, uint8_t count) -> int { return player ? player->C2SDropStorageItem(itemId, slot, count) : 0; },
    .C2SDepositItem = [](KPlayerBase* player, uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) -> int { return player ? player->C2SDepositItem(sourceSlot, count, itemId, targetSlot) : 0; },
    .C2STakeItem = [](KPlayerBase* player, uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) -> int { return player ? player->C2STakeItem(sourceSlot, count, itemId, targetSlot) : 0; },
    .C2SCutStorageItem = [](KPlayerBase* player, uint32_t itemId, uint16_t slot, uint8_t count) -> int { return player ? player->C2SCutStorageItem(itemId, slot, count) : 0; },
    .S2CDepositStorage = [](KPlayerBase* player, CMessageReader& message) -> int { return player ? player->S2CDepositStorage(message) : 0; },
    .GetGeneralPotentialLev = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byGeneralPotentialLev : 0; },
    .GetHPPotentialLev = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byHPPotentialLev : 0; },
    .GetMPPotentialLev = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byMPPotentialLev : 0; },
    .GetElemAtkPotentialLev = [](KPlayerBase* player, int32_t index) -> uint8_t { return player ? player->GetElemAtkPotentialLev(index) : 0; },
    .GetElemDefPotentialLev = [](KPlayerBase* player, int32_t index) -> uint8_t { return player ? player->GetElemDefPotentialLev(index) : 0; },
    .GetInvestConstPoint = [](KPlayerBase* player) -> const SConstPoint* { return player ? &player->GetInvestConstPoint() : nullptr; },
    .GetManufactType = [](KPlayerBase* player, int32_t& type) -> int32_t { return player ? player->GetManufactType(type) : -1; },
    .GetLifeSkillLev = [](KPlayerBase* player, int32_t type) -> int32_t { return player ? player->GetLifeSkillLev(type) : 0; },
    .GetLifeSkillLev_Highest = [](KPlayerBase* player) -> uint8_t { return player ? player->GetLifeSkillLev_Highest() : 0; },
    .GetLearnedProductType = [](KPlayerBase* player, int32_t kind) -> int32_t { return player ? player->GetLearnedProductType(kind) : 0; },
    .TransProductType2LearnedIndex = [](KPlayerBase* player, int32_t type) -> int32_t { return player ? player->TransProductType2LearnedIndex(type) : 0; },
    .TransLearnedIndex2ProductType = [](KPlayerBase* player, int32_t index) -> int32_t { return player ? player->TransLearnedIndex2ProductType(index) : 0; },
    .StartLifeSkillInstanceWarp = [](KPlayerBase* player, uint8_t kind, uint32_t value) -> int { return player ? player->StartLifeSkillInstanceWarp(kind, value) : 0; },
    .GetPlayerGuildSkill = [](KPlayerBase* player, uint16_t skillId, int32_t checkRank) -> int32_t { return player ? player->GetPlayerGuildSkill(skillId, checkRank) : 0; },
    .IsMissionFlagSet = [](KPlayerBase* player, int32_t flag) -> int32_t { return player ? player->IsMissionFlagSet(flag) : 0; },
    .IsMonsterFlagSet = [](KPlayerBase* player, int32_t flag) -> int32_t { return player ? player->IsMonsterFlagSet(flag) : 0; },
    .GetPetLevels = [](KPlayerBase* player) -> KVector<int32_t> { return player ? player->GetPetLevels() : KVector<int32_t>(); },
    .C2SSetGuideTip = [](uint8_t byCmdType, int32_t kind, int32_t value) -> int { return KPlayerBase::C2SSetGuideTip(byCmdType, kind, value); },
    .C2SNPCFuncBegin = [](uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1, uint8_t value2) -> int { return KPlayerBase::C2SNPCFuncBegin(npcObjectId, function, subCommand, value1, value2); },
    .SetLastAnswerBoxCode = [](KPlayerBase* player, int32_t code) -> void { if (player) player->m_nLastAnswerBoxCode = code; },
    .StartWarpByNpc = [](KPlayerBase* player) -> int { return player ? player->StartWarpByNpc() : 0; },
    .StartWarpBySelf = [](KPlayerBase* player, uint8_t mode) -> int { return player ? player->StartWarpBySelf(mode) : 0; },
    .CheckPassportUsable = [](KPlayerBase* player, int32_t slot) -> int { return player ? player->CheckPassportUsable(slot) : -1; },
    .C2SPassportWarp = [](KPlayerBase* player, uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed) -> int { return player ? player->C2SPassportWarp(kind, request, slot, confirmed) : 0; },
    .C2SPetInstanceWarp = [](KPlayerBase* player, uint8_t tier) -> int { return player ? player->C2SPetInstanceWarp(tier) : 0; },
    .C2SRevive = [](KPlayerBase* player, uint16_t choice) -> int { return player ? player->C2SRevive(choice) : 0; },
    .C2SRevivePet = [](KPlayerBase* player, uint8_t kind) -> int { return player ? player->C2SRevivePet(kind) : 0; },
    .TradeState = [](KPlayerBase* player) -> SPlayerTradeState* { return player ? &player->TradeState() : nullptr; },
    .C2SNPCTradeReq = [](KPlayerBase* player, const SNPCTRADEREQ& request) -> int { return player ? player->C2SNPCTradeReq(request) : 0; },
    .S2CComposeDeityKey = [](KPlayerBase* player, CMessageReader& message) -> int { return player ? player->S2CComposeDeityKey(message) : 0; },
    .C2SRepairEquip = [](KPlayerBase* player, uint8_t argument, uint8_t subCommand) -> int { return player ? player->C2SRepairEquip(argument, subCommand) : 0; },
    .C2SAlchemyCrystalize = [](KPlayerBase* player, uint32_t itemId, int32_t slot, int32_t count) -> int { return player ? player->C2SAlchemyCrystalize(itemId, slot, count) : 0; },
    .C2SEquipIdentifyCommit = [](KPlayerBase* player, const SEquipIdentifyRequest& request) -> int { return player ? player->C2SEquipIdentifyCommit(request) : 0; },
    .C2SGrowWeaponUpgradeCommit = [](KPlayerBase* player, const SGrowWeaponUpgradeRequest& request) -> int { return player ? player->C2SGrowWeaponUpgradeCommit(request) : 0; },
    .C2SPaymentUnbindCommit = [](KPlayerBase* player, const SPaymentUnbindRequest& request) -> int { return player ? player->C2SPaymentUnbindCommit(request) : 0; },
    .GetTalentValuePlus20 = [](KPlayerBase* player) -> int32_t { return player ? player->GetTalentValuePlus20() : 0; },
    .GetForgeNameData = [](KPlayerBase* player, int32_t place, uint32_t index) -> const SForgeNameData* { return player ? player->GetForgeNameData(place, index) : nullptr; },
    .GetPackageEquipMatchCount = [](KPlayerBase* player, uint32_t itemId) -> int32_t { return player ? player->GetPackageEquipMatchCount(itemId) : 0; },
    .IsEnalbeBonusIBBackpack = [](KPlayerBase* player) -> int32_t { return player ? player->IsEnalbeBonusIBBackpack() : 0; },
    .IsEnalbePaymentIBBackpack = [](KPlayerBase* player) -> int32_t { return player ? player->IsEnalbePaymentIBBackpack() : 0; },
    .GetIBBackpackGridNum = [](KPlayerBase* player) -> int32_t { return player ? player->GetIBBackpackGridNum() : 0; },
    .GetIBBackpackUsedGridNum = [](KPlayerBase* player) -> int32_t { return player ? player->GetIBBackpackUsedGridNum() : 0; },
    .GetBackpackGridNum_NoBattleIB = [](KPlayerBase* player) -> int32_t { return player ? player->GetBackpackGridNum_NoBattleIB() : 0; },
    .C2SItemManufact = [](KPlayerBase* player, const SItemManufactRequest& request) -> int { return player ? player->C2SItemManufact(request) : 0; },
    .C2SSiegeManufact = [](KPlayerBase* player, const SItemManufactRequest& request) -> int { return player ? player->C2SSiegeManufact(request) : 0; },
    .C2SPoisonManufacture = [](KPlayerBase* player, const SPoisonManufactureRequest* request) -> int { return player ? player->C2SPoisonManufacture(request) : 0; },
    // ---- read by the head-up bars, the character pages, the skills, the world
    // and the scripts (their second readers) ----
    .CheckItemUsable = [](KPlayerBase* player, uint32_t itemId) -> int { return player ? player->CheckItemUsable(itemId) : -1; },
    .GetDefeatCount = [](KPlayerBase* player, uint16_t npcId) -> uint16_t { return player ? player->GetDefeatCount(npcId) : 0; },
    .S2cUpdateDefeatData = [](KPlayerBase* player, uint16_t npcId, uint16_t count) -> int { return player ? player->S2cUpdateDefeatData(npcId, count) : 0; },
    .GetEntitleFlagByType = [](KPlayerBase* player, int32_t fileIndex, int32_t flagId) -> int { return player ? player->GetEntitleFlagByType(fileIndex, flagId) : 0; },
    .GetMultiJobCount = [](KPlayerBase* player) -> int32_t { return player ? player->GetMultiJobCount() : 0; },
    .GetMultiJobInfo = [](KPlayerBase* player, int32_t index) -> SMultiJobInfo* { return player ? player->GetMultiJobInfo(index) : nullptr; },
    .JobState = [](KPlayerBase* player) -> SPlayerJobState* { return player ? &player->JobState() : nullptr; },
    .C2SNewSessionGuideInfo = [](KPlayerBase* player, int32_t funcType) -> int { return player ? player->C2SNewSessionGuideInfo(funcType) : 0; },
    .QueryTimerMissionRemain = [](KPlayerBase* player, int32_t type, float& seconds, uint16_t& missionId) -> bool { return player && player->QueryTimerMissionRemain(type, seconds, missionId); },
    .C2SSetMissionTip = [](uint8_t operation, const std::vector<uint16_t>& missionIds) -> int { return KPlayerBase::C2SSetMissionTip(operation, missionIds); },
    .StartZoomIn = [](KPlayerBase* player, KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) -> void { if (player) player->StartZoomIn(target, useTargetFacing, blendSeconds, saveCamera); },
    .C2SUseSkill = [](KPlayerBase* player, uint16_t skillId, uint8_t level, int32_t slot) -> int { return player ? player->C2SUseSkill(skillId, level, slot) : 0; },
    .IsItemInStall = [](KPlayerBase* player, uint32_t itemId) -> bool { return player && player->IsItemInStall(itemId); },
    .C2SGMCmdByKBasicString = [](KPlayerBase* player, uint16_t commandId, const KBasicString& text, uint8_t route) -> int { return player ? player->C2SGMCmd(commandId, text, route) : 0; },
    .GetPause = [](KPlayerBase* player) -> int32_t { return player ? player->m_bPause : 0; },
    .IsInSafeArea = [](KPlayerBase* player) -> int { return player ? player->IsInSafeArea() : 0; },
    .SetGameFunctionFlag = [](KPlayerBase* player, int32_t group, int32_t bit, int32_t on) -> int32_t { return player ? player->SetGameFunctionFlag(group, bit, on) : 0; },
    .C2SBattleInfoReq = [](KPlayerBase* player) -> int { return player ? player->C2SBattleInfoReq() : 0; },
    .StartLocationSubBranchWarp = [](KPlayerBase* player) -> int { return player ? player->StartLocationSubBranchWarp() : 0; },
    .C2STeamMapNotify = [](KPlayerBase* player, float x, float y) -> int { return player ? player->C2STeamMapNotify(x, y) : 0; },
    .IsShowCarrierPoint = [](KPlayerBase* player, uint32_t carrierPointId) -> int { return player ? player->IsShowCarrierPoint(carrierPointId) : 0; },
    .GetLearnSkillInfo = [](KPlayerBase* player) -> SLearnSkillInfo* { return player ? &player->GetLearnSkillInfo() : nullptr; },
    .CheckSkillLimit = [](KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target) -> int { return player ? player->CheckSkillLimit(skill, target) : 0; },
    .C2SUpgradeSkill = [](KPlayerBase* player, const KVector<uint32_t>& entries, uint16_t value) -> int { return player ? player->C2SUpgradeSkill(entries, value) : 0; },
    .GetLifeSkillExp = [](KPlayerBase* player, int32_t type) -> uint32_t { return player ? player->GetLifeSkillExp(type) : 0; },
    .GetLifeSkillData = [](KPlayerBase* player, int32_t index) -> uint32_t { return player ? player->GetLifeSkillData(index) : 0; },
    .CalcLifeSkillMaxExp = [](KPlayerBase* player, int32_t type) -> void { if (player) player->CalcLifeSkillMaxExp(type); },
    // ---- read by the engine, the options, the pawns and the session tool ----
    .GetGMLevel = [](KPlayerBase* player) -> int32_t { return player ? player->m_nGMLevel : 0; },
    .GetLeaveBoxShown = [](KPlayerBase* player) -> int32_t { return player ? player->m_bLeaveBoxShown : 0; },
    .SetLeaveBoxShown = [](KPlayerBase* player, int32_t shown) -> void { if (player) player->m_bLeaveBoxShown = shown; },
    .GetMonsterBookActive = [](KPlayerBase* player) -> uint8_t { return player ? player->GetMonsterBookActive() : 0; },
    .AddDebugBoundingBox = [](KPlayerBase* player, int32_t index, float delta) -> int32_t {
        // The upper bound is taken from the member array itself, so resizing m_afDebugBoundingBox
        // moves the limit without an edit here. std::size is unsigned; the cast keeps the
        // comparison signed, in the type of the index. For an array of n entries, 0 to n - 1 pass,
        // while -1 and n are refused. The player test stands first because the later terms and the
        // write below go through the pointer.
        if (!player || index < 0 || index >= int32_t(std::size(player->m_afDebugBoundingBox))) return 0;
        // The delta is added to what is stored, it does not replace it: an entry at 1.0 given 0.5
        // twice ends at 2.0, and a negative delta brings it down again. To reach a given value, a
        // caller must know the present one and pass the difference.
        player->m_afDebugBoundingBox[index] += delta;
        // Reports that an entry was accepted and updated, also when delta was 0. The 0 above
        // covers both a missing player and an index out of range, and in either case no entry has
        // changed.
        return 1;
    },
    .GetPawnFlag = [](KPlayerBase* player) -> uint8_t { return player ? player->m_bPawnFlag : 0; },
    .GetFollowMission = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byFollowMission : 0; },
    .FindPlayerHeadInfo = [](KPlayerBase* player) -> CPlayerHeadInfo* { return player ? player->m_pPlayerHeadInfo : nullptr; },
    .C2SPlayMotion = [](KPlayerBase* player, uint8_t motionId) -> int { return player ? player->C2SPlayMotion(motionId) : 0; },
    .C2SPlayMotionSymbol = [](KPlayerBase* player, uint8_t emotionId) -> int { return player ? player->C2SPlayMotionSymbol(emotionId) : 0; },
    .GetItemMotion = [](KPlayerBase* player, uint32_t key) -> int32_t { return player ? player->GetItemMotion(key) : 0; },
    .UpdateShortcutUI = [](KPlayerBase* player) -> void { if (player) player->UpdateShortcutUI(); },
    .SetTargetPawn = [](KPlayerBase* player, KActor* actor) -> int { return player ? player->SetTargetPawn(actor) : 0; },
    .C2SStartAtk = [](KPlayerBase* player) -> int { return player ? player->C2SStartAtk() : 0; },
    .ClearDisplayMark = [](KPlayerBase* player, KPawnBase* pawn) -> void { if (player) player->ClearDisplayMark(pawn); },
    .SetDisplayMark1 = [](KPlayerBase* player, KPawnBase* pawn) -> void { if (player) player->SetDisplayMark1(pawn); },
    .CheckSkill = [](KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target) -> int { return KPlayerBase::CheckSkill(caster, skill, target); },
    .ResponseSkillError = [](KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck) -> void { KPlayerBase::ResponseSkillError(caster, skillId, level, code, localCheck); },
    .IsAttachShield = [](KPlayerBase* player) -> int { return player ? player->IsAttachShield() : 0; },
    .GetTempEquip = [](KPlayerBase* player) -> int32_t { return player ? player->EquipState().m_bTempEquip : 0; },
    .GetTargetMark = [](KPlayerBase* player) -> KEmitterActor* { return player ? player->m_pTargetMark : nullptr; },
    .GetEnemyMark = [](KPlayerBase* player) -> KEmitterActor* { return player ? player->m_pEnemyMark : nullptr; },
    .GetFollowMissionTarget = [](KPlayerBase* player) -> uint64_t { return player ? player->GetFollowMissionTarget() : 0; },
    .execC2SInvitePCTOPCTrade = [](KPlayerBase* player, uint64_t targetId) -> int { return player ? player->execC2SInvitePCTOPCTrade(targetId) : 0; },
    .IdleMotion = [](KPlayerBase* player, uint8_t play) -> void { if (player) player->IdleMotion(play); },
    // ---- read by the pets, deity, mini-games, mail, chat and activity windows ----
    .GetActivePetSoulPactTalents = [](KPlayerBase* player) -> std::optional<std::vector<uint32_t>> { return player ? player->GetActivePetSoulPactTalents() : std::nullopt; },
    .C2SPetUseSkill = [](KPlayerBase* player, int32_t skillId, int32_t level, uint64_t petId) -> int { return player ? player->C2SPetUseSkill(skillId, level, petId) : 0; },
    .C2SPetFightType = [](KPlayerBase* player, int32_t fightType) -> int { return player ? player->C2SPetFightType(fightType) : 0; },
    .C2SPetMoveType = [](KPlayerBase* player, int32_t moveType) -> int { return player ? player->C2SPetMoveType(moveType) : 0; },
    .C2SMobControlAtkTarget = [](KPlayerBase* player) -> int { return player ? player->C2SMobControlAtkTarget() : 0; },
    .C2SCuddlePet = [](KPlayerBase* player) -> int { return player ? player->C2SCuddlePet() : 0; },
    .C2SPlayPet = [](KPlayerBase* player) -> int { return player ? player->C2SPlayPet() : 0; },
    .C2SChangeInCmdPet = [](KPlayerBase* player, uint64_t petId) -> int { return player ? player->C2SChangeInCmdPet(petId) : 0; },
    .C2SSetPetFuseUIData = [](KPlayerBase* player, uint64_t petId) -> int { return player ? player->C2SSetPetFuseUIData(petId) : 0; },
    .C2SHatchPet = [](KPlayerBase* player, uint32_t itemId, uint8_t slot) -> int { return player ? player->C2SHatchPet(itemId, slot) : 0; },
    .C2SChangePetName = [](KPlayerBase* player, const KBasicString& name, uint64_t petId) -> int { return player ? player->C2SChangePetName(name, petId) : 0; },
    .C2SSetRevivePet = [](KPlayerBase* player) -> int { return player ? player->C2SSetRevivePet() : 0; },
    .C2SReleasePet = [](KPlayerBase* player, int32_t index, uint16_t kindId) -> int { return player ? player->C2SReleasePet(index, kindId) : 0; },
    .execC2SPCTOPCTradeSelectItem = [](KPlayerBase* player, const SPCTOPCTRADESELECT& record) -> int { return player ? player->execC2SPCTOPCTradeSelectItem(record) : 0; },
    .GetDNAKeyValue = [](KPlayerBase* player) -> uint8_t { return player ? player->GetDNAKeyValue() : 0; },
    .GetExpKeySlot = [](KPlayerBase* player) -> const SExpKeySlotData* { return player ? player->GetExpKeySlot() : nullptr; },
    .HasExpKeySlot = [](KPlayerBase* player) -> bool { return player && player->HasExpKeySlot(); },
    .C2SUseDeityKey = [](KPlayerBase* player) -> int { return player ? player->C2SUseDeityKey() : 0; },
    .IsMonsterZoneOpened = [](KPlayerBase* player, int32_t zone) -> int32_t { return player ? player->IsMonsterZoneOpened(zone) : 0; },
    .C2SGMCmdBySGMTextCells = [](KPlayerBase* player, uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) -> int { return player ? player->C2SGMCmd(commandId, cells, route) : 0; },
    .StartDNAWarpByNpc = [](KPlayerBase* player, uint8_t index) -> int { return player ? player->StartDNAWarpByNpc(index) : 0; },
    .StartMarriageWarpByNpc = [](KPlayerBase* player, uint8_t index) -> int { return player ? player->StartMarriageWarpByNpc(index) : 0; },
    .IsRejectGuider = [](KPlayerBase* player, const KBasicString& name) -> int { return player ? player->IsRejectGuider(name) : 0; },
    .GetGuidePoints = [](KPlayerBase* player) -> uint16_t { return player ? player->m_wGuidePoints : 0; },
    .BoxCodeAction = [](KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size) -> bool { return BoxCodeAction(player.Get(), answer, code, data, size); },
    .C2SKeepStall = [](KPlayerBase* player, uint8_t kind) -> int { return player ? player->C2SKeepStall(kind) : 0; },
    .GetJobLevel = [](KPlayerBase* player) -> int32_t { return player ? player->m_nJobLevel : 0; },
    .ActivityState = [](KPlayerBase* player) -> SPlayerActivityState* { return player ? &player->ActivityState() : nullptr; },
    .GetSignFlagUnfixDataByFlagID = [](KPlayerBase* player, int32_t flagId) -> bool { return player && player->GetSignFlagUnfixDataByFlagID(flagId); },
    .GetGatherActorID = [](KPlayerBase* player) -> uint64_t {
        // The gather actor's id is kept on the player's controller, not on the player, so there
        // are two links to follow and each can be missing. The conditional folds both cases into
        // one null pointer, leaving a single test for the line below. The pointer is to const
        // because this entry only reads.
        const KPlayerController* controller = player ? player->GetPlayerController() : nullptr;
        // A result of 0 has more than one meaning: no player, no controller, or a controller whose
        // stored id is 0. Readers should take 0 as nothing being gathered, not as proof that the
        // controller exists.
        return controller ? controller->m_qwGatherActorID : 0;
    },
    .SetGatherActorID = [](KPlayerBase* player, uint64_t actorId) {
        // The controller is looked up and tested in one step, and its name is limited to this
        // statement. When the player or the controller is missing the id is dropped without a
        // sign, as the entry returns nothing. A caller that depends on it can read it back through
        // GetGatherActorID: after storing 42 it gets 42 if the controller was there and 0 if not.
        if (KPlayerController* controller = player ? player->GetPlayerController() : nullptr)
            controller->m_qwGatherActorID = actorId;
    },
    .SetCurrentState = [](KPlayerBase* player, int32_t id, int32_t interrupt, float param) -> int {
        // The state change is made by the KPlayerController, not by the player, so a player
        // without one cannot change state through the face. A missing player and a missing
        // controller end in the same null pointer.
        KPlayerController* controller = player ? player->GetPlayerController() : nullptr;
        // The id, the interrupt value and the parameter go through unchanged, and the controller's
        // own result comes back as it is. The -1 says that there was no controller to ask;
        // GetCurrentStateID below uses the same value for the same case, so a reader must not take
        // -1 for a state number.
        return controller ? controller->SetCurrentState(id, interrupt, param) : -1;
    },
    .GetCurrentStateID = [](KPlayerBase* player) -> int32_t { const KPlayerController* controller = player ? player->GetPlayerController() : nullptr; return controller ? controller->GetCurrentStateID() : -1; },
    .ClearPressKeyBoard = [](KPlayerBase* player) -> void { if (KMainPlayerController* controller = player ? MainControllerOf(*player) : nullptr) controller->ClearPressKeyBoard(); },
    .ClientEvent_ClickPlayer = [](KPlayerBase* player, KPawnBase* pawn, int32_t follow) -> int { KMainPlayerController* controller = player ? MainControllerOf(*player) : nullptr; return controller ? controller->ClientEvent_ClickPlayer(pawn, follow) : 0; },
    .GetGuildName = [](KPlayerBase* player) -> const KBasicString& {
        // Both arms have to be references to objects that live on after the call, as the result is
        // a reference too. The name belongs to the player's guild state, so a reader that wants to
        // keep it beyond the player's life should copy it.
        return player ? player->GuildState().GetGuildName() : NoPlayerName();
    },
    .GetGuildLevel = [](KPlayerBase* player) -> int32_t { return player ? player->GuildState().GetGuildLevel() : 0; },
    .GetGuildCapeID = [](KPlayerBase* player) -> uint16_t {
        // GuildState returns a reference (the GuildState entry above takes its address), so once
        // the player is known to exist there is no second pointer to test. This is why the guild
        // and team entries need one check, while those that go through a controller need two. A
        // missing player reads as cape 0.
        return player ? player->GuildState().GetGuildCapeID() : 0;
    },
    .GetShowSlogan = [](KPlayerBase* player) -> int32_t { return player ? player->GuildState().GetShowSlogan() : 0; },
    .GetArmyRank = [](KPlayerBase* player) -> uint8_t { return player ? player->TeamState().GetArmyRank() : 0; },
    .GetCharRecordPVPValue = [](KPlayerBase* player) -> int32_t { return player ? player->m_CharRecord.nPVPValue : 0; },
    .GetStallName = [](KPlayerBase* player) -> const KBasicString& { return player ? player->GetStallName() : NoPlayerName(); },
    .GetStallMessage = [](KPlayerBase* player) -> const KBasicString& { return player ? player->GetStallMessage() : NoPlayerName(); },
    .GetBoneIndexByName = [](KPlayerBase* player, const KBasicString& name, uint16_t& index) -> int { return player ? player->GetBoneIndexByName(name, index) : 0; },
    .GetBonePosition = [](KPlayerBase* player, uint16_t bone) -> KVector3 { return player ? player->GetBonePosition(bone) : KVector3{}; },
    .IsControllerInStall = [](KPlayerBase* player) -> int {
        // This takes the controller from GetController, the general KOrvansController, whereas the
        // state entries above ask GetPlayerController for the KPlayerController. The question is
        // the controller's current state; it is not the same as GetStallState, which asks the
        // player.
        KOrvansController* controller = player ? player->GetController() : nullptr;
        // The conditional applies to the whole test, since && binds tighter than ?:, so the result
        // is 1 only when a controller exists and its state is EPS_Stall. No controller gives 0,
        // the same as a controller in another state. The left side of && protects the call on the
        // right.
        return controller && controller->GetCurrentState() == EPS_Stall ? 1 : 0;
    },
    .GetLearnSkillValue = [](KPlayerBase* player) -> uint16_t { return player ? player->GetLearnSkillInfo().wValue : 0; },
    .GetLearnSkillTalentCount = [](KPlayerBase* player) -> int32_t { return player ? player->GetLearnSkillInfo().vecTalent.Count() : 0; },
    .GetLearnSkillTalent = [](KPlayerBase* player, int32_t index) -> uint16_t {
        // The index is checked against the talent list's size in the same expression that reads
        // it. With three talents, indexes 0, 1 and 2 are read, while -1 and 3 give 0. As 0 is also
        // what an absent player gives, a loop should run up to GetLearnSkillTalentCount and not
        // stop at the first 0. That count is 0 for an empty face, so such a loop does not start.
        return player && index >= 0 && index < player->GetLearnSkillInfo().vecTalent.Count()
                   ? player->GetLearnSkillInfo().vecTalent[index]
                   : 0;
    },
    .GetSkipCursorUpdate = [](KPlayerBase* player) -> int32_t {
        // The flag is a member of the main controller's class, so it is reached through
        // MainControllerOf and not through GetController, whose type does not offer it here. The
        // dereference is made only when there is a player, and the controller that comes back is
        // still open to being null.
        const KMainPlayerController* controller = player ? MainControllerOf(*player) : nullptr;
        // Without a main controller the answer is 0, which means that nothing asks for the cursor
        // update to be skipped. The absent case thus falls on the side of normal updating.
        return controller ? controller->m_bSkipCursorUpdate : 0;
    },
    .CheckSkillRequest = [](KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target) -> int { return player ? player->CheckSkillRequest(skill, target) : 0; },
    .CheckSkillStatus = [](KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target) -> int { return player ? player->CheckSkillStatus(skill, target) : 0; },
    .CheckSkillState = [](KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target) -> int { return player ? player->CheckSkillState(skill, target) : 0; },
    .CheckSkillTarget = [](KPlayerBase* player, const SSkillAttr& skill, KPawnBase* target) -> int { return player ? player->CheckSkillTarget(skill, target) : 0; },
    .GetTalentValuePlus60 = [](KPlayerBase* player) -> int32_t { return player ? player->GetTalentValuePlus60() : 0; },
    .GetTalentFlag = [](KPlayerBase* player, int32_t index) -> int32_t { return player ? player->GetTalentFlag(index) : 0; },
    .IsTurnModel = [](KPlayerBase* player) -> int { return player ? player->IsTurnModel() : 0; },
    .GetNowTurnAttr = [](KPlayerBase* player) -> STurnData* { return player ? player->m_pNowTurnAttr : nullptr; },
    .IsTurnWithoutHeadAnchor = [](KPlayerBase* player) -> int { return player ? player->IsTurnWithoutHeadAnchor() : 0; },
    .IsRiding = [](KPlayerBase* player) -> int { return player ? player->IsRiding() : 0; },
    .GetRideItemID = [](KPlayerBase* player) -> int32_t { return player ? player->m_nRideItemID : 0; },
    .GetUnscaledCollisionTop = [](KPlayerBase* player) -> float { return player ? player->GetUnscaledCollisionTop() : 0.0f; },
    .GetRidingCameraPosData = [](KPlayerBase* player, float out[3], int32_t riding, int32_t mountIndex) -> int {
        // A parameter written as float out[3] is only a pointer to the compiler: the 3 tells the
        // caller how much room to provide and is not enforced. The array must hold three floats.
        // With no player the result is -1 and the array is left as it was, so a caller must look
        // at the result before it uses the numbers.
        return player ? player->GetRidingCameraPosData(out, riding, mountIndex) : -1;
    },
    .GetResourceState = [](KPlayerBase* player) -> CMeshActorState* { return player ? player->m_pResourceState : nullptr; },
    .GetCurKeyFrame = [](KPlayerBase* player) -> float { return player ? player->m_fCurKeyFrame : 0.0f; },
    .GetAttachment = [](KPlayerBase* player, int32_t slot) -> KActor* {
        // The limit is the constant of KSkeletalMeshActor, because that class sets the number of
        // attachment slots; valid slots run from 0 to kAttachSlots - 1. The test is needed because
        // m_apAttachment is indexed directly. Null can mean a slot out of range, no player, or a
        // slot whose stored pointer is null, and the reader cannot tell which.
        return player && slot >= 0 && slot < KSkeletalMeshActor::kAttachSlots ? player->m_apAttachment[slot] : nullptr;
    },
    .DressDollFromWorn = [](KPlayerBase* player, KSkeletalMeshActor* doll, const KPlayerBase* look,
                            KSkeletalMeshActor* mountDoll, KEmitterActor* glows[KPlayerFace::kDefenseEmitters]) -> int {
        // Two players may be involved: the one that does the dressing, tested here, and look,
        // which is passed on untested along with the doll, the mount doll and the glows. The glows
        // array is a plain pointer once inside the call, so its length rests on kDefenseEmitters
        // being equal on both sides, which the last check in this file ensures. With no player the
        // result is 0 and neither the dolls nor the glows are touched.
        return player ? player->DressDollFromWorn(doll, look, mountDoll, glows) : 0;
    },
    .CopyDollLook = [](KPlayerBase* player, KSkeletalMeshActor* doll, bool full) -> void { if (player) player->CopyDollLook(doll, full); },
    .DollIdleMotion = [](KPlayerBase* player, KBasicString& name) -> int { return player ? player->DollIdleMotion(*player, name) : 0; },
    .SetUseEquipPackage = [](KPlayerBase* player, int32_t slot, int32_t position) -> int { return player ? player->SetUseEquipPackage(slot, position) : -1; },
    .SetUnuseEquipPackage = [](KPlayerBase* player, int32_t position) -> int { return player ? player->SetUnuseEquipPackage(position) : -1; },
    .GetAssignTurnState = [](KPlayerBase* player) -> SStateData* { return player ? player->m_pAssignTurnState : nullptr; },
    .GetPrepTurnEquipGroup = [](KPlayerBase* player) -> uint8_t { return player ? player->EquipState().GetPrepTurnEquipGroup() : 0; },
    .GetNowTurnStateAttrSize = [](KPlayerBase* player) -> int32_t { return player ? player->GetNowTurnStateAttrSize() : 0; },
    .GetNowTurnStateAttr = [](KPlayerBase* player, int32_t index, SStateData*& out) -> int {
        // The same two-part answer as in GetDollEquip: the caller's pointer and the return value
        // both have to be set for an absent player, which a single conditional would not do.
        if (!player) {
            // The caller's variable is overwritten before the return, so a pointer left from an
            // earlier index cannot be mistaken for this one's state data.
            out = nullptr;
            // A loop bounded by GetNowTurnStateAttrSize does not come here with an empty face,
            // because that entry answers 0 and the loop body never runs. The -1 is for callers
            // that ask for an index directly.
            return -1;
        }
        // The index is handed over as it came, and the method decides what to return and what to
        // put in out. The object behind out is reached by pointer and not copied here, so changes
        // made through it are made to that object.
        return player->GetNowTurnStateAttr(index, out);
    },
    .GetBaseConstValue = [](KPlayerBase* player, int32_t type) -> int32_t { return player ? player->m_BaseConst.GetValue(type) : 0; },
    .GetTotalConstValue = [](KPlayerBase* player, int32_t type) -> int32_t { return player ? player->m_TotalConst.GetValue(type) : 0; },
    .GetHairColor = [](KPlayerBase* player) -> const uint8_t* { return player ? player->GetHairColor() : nullptr; },
    .GetAlphaLevel = [](KPlayerBase* player) -> uint8_t { return player ? player->m_byAlphaLevel : 0; },
    .GetDefaultBoundingBoxData = [](KPlayerBase* player, uint32_t out[2], int32_t riding, int32_t mountIndex) -> int {
        // The caller provides room for two uint32_t values; as with the camera reading above, the
        // length in the brackets is not checked. The riding and mountIndex arguments are passed on
        // as given, not read from the player here, so a caller can ask about a case other than the
        // player's present one. On -1 for an absent player the two values are not written.
        return player ? player->GetDefaultBoundingBoxData(out, riding, mountIndex) : -1;
    },
};

// The bool exists for its initializer, which runs while globals are constructed: the comma
// expression stores the table's address and then yields true. The parentheses are needed, as a
// bare comma would start a second declarator. The table stands above it and has static storage, so
// the stored pointer stays good for the whole run. The order between source files is not fixed, so
// a global constructor elsewhere must not count on the answers being set. If this object file goes
// into a static library, something must still pull it into the link, or the assignment goes with
// it.
const bool g_bPlayerFaceAnswersSet = (KPlayerFace::s_pAnswers = &kPlayerFaceAnswers, true);

}  // namespace

// The role page's constants are the player's.
static_assert(KPlayerFace::kNoEquipPos == KPlayerBase::kNoEquipPos);
// This count is the array bound in the DressDollFromWorn entry, where the compiler sees only a
// pointer and would accept any length. If the face said 2 while the player filled 3, the third
// emitter pointer would be written past the end of the caller's array; the build stops here
// instead.
static_assert(KPlayerFace::kDefenseEmitters == KPlayerBase::kDefenseEmitters);
