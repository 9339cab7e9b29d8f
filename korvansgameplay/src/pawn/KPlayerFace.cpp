/*
 * Gives other areas of the game access to a player through a small handle, so that they need
 * neither the player class nor a null test before each call. A face wraps one player pointer, or
 * none; calls go on to the player, and an empty face answers with a neutral value such as 0, null,
 * -1 or an empty string, or does nothing. The methods are const because the handle does not
 * change, yet many of them alter the player behind it. Pointers and references it returns lead to
 * live data, and a few static calls need no face at all.
 */
#include "pawn/KPlayerFace.h"

#include <iterator>

#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/PlayerJobState.h"
#include "team/PlayerTeamState.h"

namespace {
// One shared empty string for the whole program. The name getters return references, so the
// fallback must outlive the call; a temporary would leave the caller with a dangling reference.
const KBasicString& NoPlayerName() {
    static const KBasicString name;
    return name;
}
}  // namespace

// Takes the main player as it is at this moment. A stored face does not follow s_pMainPlayer when
// that changes, so ask again instead of keeping one for long.
KPlayerFace KPlayerFace::MainPlayer() { return KPlayerFace(KPlayerBase::s_pMainPlayer); }

// The class is checked before the static_cast; a null actor or one that is not a player gives an
// empty face, on which calls can still be made.
KPlayerFace KPlayerFace::Of(KActor* actor) {
    return actor && actor->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? KPlayerFace(static_cast<KPlayerBase*>(actor))
                                                                 : KPlayerFace();
}

// Compares identity with the main player pointer. The null test matters: without it a null actor
// would count as the main player whenever there is none.
int KPlayerFace::IsMainPlayer(const KActor* actor) {
    return actor && actor == KPlayerBase::s_pMainPlayer ? 1 : 0;
}
// Unlike the static overload, this asks the player's own flag and does not look at s_pMainPlayer.
int KPlayerFace::IsMainPlayer() const { return m_pPlayer && m_pPlayer->m_bMainPlayer ? 1 : 0; }
// Reads the stored field, while GetObjectID, which differs only in the last letter, calls the
// player's method. They are separate paths, so don't swap one for the other unchecked.
uint64_t KPlayerFace::GetObjectId() const { return m_pPlayer ? m_pPlayer->m_qwObjectId : 0; }
uint64_t KPlayerFace::GetObjectID() const { return m_pPlayer ? m_pPlayer->GetObjectID() : 0; }
// The reference is to the player's own string, not a copy. Copy it if it has to survive a change
// of name or the end of the player.
const KBasicString& KPlayerFace::GetName() const { return m_pPlayer ? m_pPlayer->m_strName : NoPlayerName(); }
const KBasicString& KPlayerFace::GetNickName() const {
    return m_pPlayer ? m_pPlayer->m_strNickName : NoPlayerName();
}
// For the plain getters 0 can mean either no player or a real 0, and the caller cannot tell which.
// Where that matters, test AsPawn for null first.
uint8_t KPlayerFace::GetLev() const { return m_pPlayer ? m_pPlayer->GetLev() : 0; }
uint8_t KPlayerFace::GetCharacterType() const { return m_pPlayer ? m_pPlayer->GetCharacterType() : 0; }
uint8_t KPlayerFace::GetRace() const { return m_pPlayer ? m_pPlayer->GetRace() : 0; }
uint8_t KPlayerFace::GetGender() const { return m_pPlayer ? m_pPlayer->GetGender() : 0; }
uint16_t KPlayerFace::GetCareer() const { return m_pPlayer ? m_pPlayer->GetCareer() : 0; }
int32_t KPlayerFace::GetJobLev() const { return m_pPlayer ? m_pPlayer->GetJobLev() : 0; }
// An empty face counts as not dead, so this answer alone does not prove that there is a living
// player.
int KPlayerFace::IsDead() const { return m_pPlayer ? m_pPlayer->IsDead() : 0; }
int32_t KPlayerFace::GetHP() const { return m_pPlayer ? m_pPlayer->GetHP() : 0; }
int32_t KPlayerFace::GetMP() const { return m_pPlayer ? m_pPlayer->GetMP() : 0; }
uint32_t KPlayerFace::GetCampMask() const { return m_pPlayer ? m_pPlayer->m_nCampMask : 0; }
uint64_t KPlayerFace::GetGuildID() const { return m_pPlayer ? m_pPlayer->m_qwGuildID : 0; }
// Returned by value, so it is a snapshot that does not follow the player as it moves.
KVector3 KPlayerFace::GetPos() const { return m_pPlayer ? m_pPlayer->m_Pos : KVector3{}; }
SMapData* KPlayerFace::GetNowMapData() const { return m_pPlayer ? m_pPlayer->m_pNowMapData : nullptr; }
int64_t KPlayerFace::GetGold() const { return m_pPlayer ? m_pPlayer->m_nGold : 0; }
int64_t KPlayerFace::GetSilver() const { return m_pPlayer ? m_pPlayer->m_nSilver : 0; }
// Group and bit go on as they are. GetGameFunctionFlagBytes is the call here that checks a group
// against its range.
int32_t KPlayerFace::GetGameFunctionFlag(int32_t group, int32_t bit) const {
    return m_pPlayer ? m_pPlayer->GetGameFunctionFlag(group, bit) : 0;
}
// The three controller getters differ in the type they hand back and each asks its own method of
// the player. With no player the result is null, so test it before use.
KOrvansController* KPlayerFace::GetController() const { return m_pPlayer ? m_pPlayer->GetController() : nullptr; }
KPlayerController* KPlayerFace::GetPlayerController() const {
    return m_pPlayer ? m_pPlayer->GetPlayerController() : nullptr;
}
KMainPlayerController* KPlayerFace::GetMainController() const {
    return m_pPlayer ? m_pPlayer->GetMainController() : nullptr;
}
KPawnBase* KPlayerFace::GetTargetPawn() const { return m_pPlayer ? m_pPlayer->GetTargetPawn() : nullptr; }
int32_t KPlayerFace::GetBranchNumber() const { return m_pPlayer ? m_pPlayer->m_nBranchNumber : 0; }
int KPlayerFace::CheckPlayerIsLeader() const { return m_pPlayer ? m_pPlayer->CheckPlayerIsLeader() : 0; }
// The record stays where the player keeps it; use the pointer at once rather than storing it.
const SDeityKeyData* KPlayerFace::GetDeityKeyByID(int32_t keyId) const {
    return m_pPlayer ? m_pPlayer->GetDeityKeyByID(keyId) : nullptr;
}
const SComposeKeyInfo* KPlayerFace::GetComposeKeyInfoByID(int32_t keyId) const {
    return m_pPlayer ? m_pPlayer->GetComposeKeyInfoByID(keyId) : nullptr;
}

CItemAreaMain* KPlayerFace::GetItemAreaMain() const { return m_pPlayer ? m_pPlayer->GetItemAreaMain() : nullptr; }
CItemAreaMain* KPlayerFace::GetStorageArea() const { return m_pPlayer ? m_pPlayer->GetStorageArea() : nullptr; }
// With no player the out pointer is cleared as well as -1 returned, so a caller that looks only at
// the pointer still finds null and not an uninitialised value.
int KPlayerFace::GetDollEquip(int32_t position, CCompItemData*& out) const {
    if (!m_pPlayer) {
        out = nullptr;
        return -1;
    }
    return m_pPlayer->GetDollEquip(position, out);
}
int KPlayerFace::IsMessageBoxEngaged() const { return m_pPlayer ? m_pPlayer->IsMessageBoxEngaged() : 0; }
// Allowed in a const method because const covers the face's pointer, not the player it points to.
// The same holds for the other setters here.
void KPlayerFace::SetMessageBoxPending(int32_t on) const {
    if (m_pPlayer) m_pPlayer->m_bMessageBoxPending = on;
}
// Static, since the callback brings its owner as an argument; all of it goes to the player class
// unchanged.
void KPlayerFace::MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size) {
    KPlayerBase::MessageDlgCallBack(owner, answer, functionCode, data, size);
}
void KPlayerFace::ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value) const {
    if (m_pPlayer) m_pPlayer->ToggleNpcFuncView(mode, kind, value);
}

// ---- read by the mail, chat, activity and furniture areas ----
int32_t KPlayerFace::GetChatRoomId() const { return m_pPlayer ? m_pPlayer->m_nChatRoomId : 0; }
// With no player the value is dropped without a sign, and GetChatRoomId goes on giving 0.
void KPlayerFace::SetChatRoomId(int32_t room) const {
    if (m_pPlayer) m_pPlayer->m_nChatRoomId = room;
}
int32_t KPlayerFace::GetPrizeSize() const { return m_pPlayer ? m_pPlayer->m_nPrizeSize : 0; }
// With no player nothing is asked for and 0 comes back. The same holds for the other request calls
// that fall back to 0, so that value alone does not show that a request went out.
int KPlayerFace::C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key,
                                  uint64_t target) const {
    return m_pPlayer ? m_pPlayer->C2SDecideNonPack(bufferType, decision, itemId, key, target) : 0;
}
// The pointer goes to the static check even when it is null, so the player class decides what is
// legal without a player. Whatever counts as true is then reduced to exactly 1.
int32_t KPlayerFace::CheckIsLegalCommand(int32_t command) const {
    return KPlayerBase::CheckIsLegalCommand(m_pPlayer, command) ? 1 : 0;
}
// On an empty face outRemainder is not written, so the caller should give it a starting value; the
// 0 returned then reads as not enough.
int KPlayerFace::CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict,
                                               int32_t goldType) const {
    return m_pPlayer ? m_pPlayer->CheckSufficientGoldByGoldType(amount, outRemainder, strict, goldType) : 0;
}
// The player hands out a reference, which cannot express absence, so the face turns it into a
// pointer: null means no player, and otherwise writes through it change the player's own state.
// The other state accessors work in the same way.
SPlayerGuildState* KPlayerFace::GuildState() const { return m_pPlayer ? &m_pPlayer->GuildState() : nullptr; }
KTexture* KPlayerFace::GetGuildCapeIcon() const { return m_pPlayer ? m_pPlayer->GetGuildCapeIcon() : nullptr; }
const SGuildIcon* KPlayerFace::GetGuildIconRecord() const {
    return m_pPlayer ? m_pPlayer->m_pGuildIconRecord : nullptr;
}
// Read straight from the player's field, as are the bonus below and the guild icon record above;
// no player method runs.
uint8_t KPlayerFace::GetExploitRank() const { return m_pPlayer ? m_pPlayer->m_byExploitRank : 0; }
int32_t KPlayerFace::GetBonus() const { return m_pPlayer ? m_pPlayer->m_nBonus : 0; }
int16_t KPlayerFace::GetPVPInfo() const { return m_pPlayer ? m_pPlayer->GetPVPInfo() : 0; }
void KPlayerFace::SetPVPInfo(int32_t value) const {
    if (m_pPlayer) m_pPlayer->SetPVPInfo(value);
}
CPlayerHeadInfo* KPlayerFace::GetPlayerHeadInfo() const { return m_pPlayer ? m_pPlayer->GetPlayerHeadInfo() : nullptr; }
// ---- read by the missions and the tutorial ----
SPlayerMissionState* KPlayerFace::MissionState() const { return m_pPlayer ? &m_pPlayer->MissionState() : nullptr; }
SMissionDataExt* KPlayerFace::GetUnfixMissionDataExt(int32_t kind) const {
    return m_pPlayer ? m_pPlayer->GetUnfixMissionDataExt(kind) : nullptr;
}
int32_t KPlayerFace::CheckMissionID(uint16_t missionId) const {
    return m_pPlayer ? m_pPlayer->CheckMissionID(missionId) : 0;
}
// The fallback is -1, not 0, and the state argument is left as the caller passed it. Test the
// result before reading the state.
int32_t KPlayerFace::QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress,
                                                 SMissionRequireState& state) const {
    return m_pPlayer ? m_pPlayer->QueryMissionCompleteByQuest(questId, progress, state) : -1;
}
// On -1 the text has not been touched, so whatever it held before the call is still there.
int32_t KPlayerFace::ComposeMissionCompleteByQuest(KBasicString& text, uint16_t questId,
                                                   const SMissionRequireEntry& entry, int32_t withQuestName,
                                                   int32_t width) const {
    return m_pPlayer ? m_pPlayer->ComposeMissionCompleteByQuest(text, questId, entry, withQuestName, width) : -1;
}
int32_t KPlayerFace::GetBonusRemunration(int32_t kind, int32_t value) const {
    return m_pPlayer ? m_pPlayer->GetBonusRemunration(kind, value) : 0;
}
uint32_t KPlayerFace::GetMissionBonus(uint32_t reward) const { return m_pPlayer ? m_pPlayer->GetMissionBonus(reward) : 0; }
uint8_t KPlayerFace::GetFollowMissionState(uint16_t missionId) const {
    return m_pPlayer ? m_pPlayer->GetFollowMissionState(missionId) : 0;
}
int64_t KPlayerFace::GetMissionBonusInterval() const { return m_pPlayer ? m_pPlayer->GetMissionBonusInterval() : 0; }
// The void calls give no sign when there is no player: nothing starts and nothing is reported.
void KPlayerFace::GotoDestination(uint32_t mapId, int32_t x, int32_t y) const {
    if (m_pPlayer) m_pPlayer->GotoDestination(mapId, x, y);
}
void KPlayerFace::StartZoomOut(KActor* target, float blendSeconds) const {
    if (m_pPlayer) m_pPlayer->StartZoomOut(target, blendSeconds);
}
// Leaves the face and hands out the bare player as its base class. Converting a null pointer to a
// base keeps it null, so an empty face gives null here and in AsActor.
KPawnBase* KPlayerFace::AsPawn() const { return m_pPlayer; }
KActor* KPlayerFace::AsActor() const { return m_pPlayer; }
CPlayerShortcut* KPlayerFace::GetPlayerShortcut() const {
    return m_pPlayer ? m_pPlayer->GetPlayerShortcut() : nullptr;
}

// ---- read by the engine, the options, the login and the pawns ----
int32_t KPlayerFace::GetPlayerStateId() const { return m_pPlayer ? m_pPlayer->m_nPlayerStateId : 0; }
// Only 0 and 1 are valid. An index of -1 or 2 gives 0 and does not read beyond the array.
uint32_t KPlayerFace::GetInfluence(int32_t index) const {
    return m_pPlayer && index >= 0 && index < 2 ? m_pPlayer->m_adwInfluence[index] : 0;
}
KSkeletalMeshActor* KPlayerFace::GetSkeletalMeshActor() const {
    return m_pPlayer ? m_pPlayer->m_pSkeletalMeshActor : nullptr;
}
// An empty face gives 0.0, which a caller will read as no cool-down left.
float KPlayerFace::GetItemCoolDown(uint32_t itemId) const {
    return m_pPlayer ? m_pPlayer->GetItemCoolDown(itemId) : 0.0f;
}
uint32_t KPlayerFace::GetExp() const { return m_pPlayer ? m_pPlayer->m_dwExp : 0; }
int32_t KPlayerFace::GetMaxExp() const { return m_pPlayer ? m_pPlayer->m_nMaxExp : 0; }
uint32_t KPlayerFace::GetJobExp() const { return m_pPlayer ? m_pPlayer->GetJobExp() : 0; }
// Goes through the player's job state object, which is why this needs the full type from
// PlayerJobState.h; a forward declaration would not do. GetBattleScore depends on
// PlayerTeamState.h in the same way.
int32_t KPlayerFace::GetMaxJobExp() const { return m_pPlayer ? m_pPlayer->JobState().m_nMaxJobExp : 0; }
int32_t KPlayerFace::GetMissionAcceptNum(int32_t type) const {
    return m_pPlayer ? m_pPlayer->GetMissionAcceptNum(type) : 0;
}
int KPlayerFace::C2SIBShopNewSession_NewIB(int32_t funcType) const {
    return m_pPlayer ? m_pPlayer->C2SIBShopNewSession_NewIB(funcType) : 0;
}
uint16_t KPlayerFace::GetStallState() const { return m_pPlayer ? m_pPlayer->GetStallState() : 0; }
uint32_t KPlayerFace::GetBattleScore() const { return m_pPlayer ? m_pPlayer->TeamState().m_dwBattleScore : 0; }
// Comes from the character record inside the player, not from a field of the player itself.
uint32_t KPlayerFace::GetBonusPoint() const { return m_pPlayer ? m_pPlayer->m_CharRecord.dwBonusPoint : 0; }
SPlayerSkillAreaState* KPlayerFace::SkillAreaState() const { return m_pPlayer ? &m_pPlayer->SkillAreaState() : nullptr; }
SPlayerEntitleState* KPlayerFace::EntitleState() const { return m_pPlayer ? &m_pPlayer->EntitleState() : nullptr; }

// ---- read by the items area ----
const SPaymentUnbindData* KPlayerFace::GetPaymentUnbindData(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetPaymentUnbindData(index) : nullptr;
}
const STimeLimitTicketData* KPlayerFace::GetTimeLimitTicketData(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetTimeLimitTicketData(index) : nullptr;
}
SEquipLowerLevData* KPlayerFace::GetEquipLowerLevData(int32_t kind, uint32_t index) const {
    return m_pPlayer ? m_pPlayer->GetEquipLowerLevData(kind, index) : nullptr;
}
int32_t KPlayerFace::IsEnalbeIBBackpack() const { return m_pPlayer ? m_pPlayer->IsEnalbeIBBackpack() : 0; }
int32_t KPlayerFace::GetIBBackpackPageNum() const { return m_pPlayer ? m_pPlayer->GetIBBackpackPageNum() : 0; }
int32_t KPlayerFace::GetIBBackpackPageNum_Disabled() const {
    return m_pPlayer ? m_pPlayer->GetIBBackpackPageNum_Disabled() : 0;
}
int32_t KPlayerFace::GetIBBackpackEmptyGridNum() const {
    return m_pPlayer ? m_pPlayer->GetIBBackpackEmptyGridNum() : 0;
}
int32_t KPlayerFace::GetIBBackpackEmptyItemNum_AssignItemID(uint32_t itemId) const {
    return m_pPlayer ? m_pPlayer->GetIBBackpackEmptyItemNum_AssignItemID(itemId) : 0;
}
// Two results: the amount goes to out and the return value tells whether it can be used. An empty
// face returns 0 and leaves out alone, so don't read the amount without looking at the result.
int KPlayerFace::GetGoldByGoldType(int64_t& out, int32_t goldType) const {
    return m_pPlayer ? m_pPlayer->GetGoldByGoldType(out, goldType) : 0;
}
float KPlayerFace::GetPawnHeight() const { return m_pPlayer ? m_pPlayer->GetPawnHeight() : 0.0f; }
// The emitter can be null, at the least when there is no player, so test it before attaching or
// moving it.
KEmitterActor* KPlayerFace::SpawnEffect(const KBasicString& name, const KVector3& offset) const {
    return m_pPlayer ? m_pPlayer->SpawnEffect(name, offset) : nullptr;
}
int KPlayerFace::ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count) const {
    return m_pPlayer ? m_pPlayer->ProcDropItem(itemId, slot, count) : 0;
}
// The slots here are 8 bits wide, while C2SMoveStorageItem takes 16-bit ones. A storage slot such
// as 300 would be cut to 44 if it were passed to this call.
int KPlayerFace::C2SMovePackItem(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count) const {
    return m_pPlayer ? m_pPlayer->C2SMovePackItem(itemId, from, to, count) : 0;
}
int KPlayerFace::C2SSortPackItem(uint8_t page) const { return m_pPlayer ? m_pPlayer->C2SSortPackItem(page) : 0; }
void KPlayerFace::C2SUpdateBackpackPage(uint32_t page) const {
    if (m_pPlayer) m_pPlayer->C2SUpdateBackpackPage(page);
}
int KPlayerFace::C2SItemMerge(const SItemMergeRequest& request) const {
    return m_pPlayer ? m_pPlayer->C2SItemMerge(request) : 0;
}
int KPlayerFace::C2SMoveStorageItem(uint32_t itemId, uint16_t from, uint16_t to, uint8_t count) const {
    return m_pPlayer ? m_pPlayer->C2SMoveStorageItem(itemId, from, to, count) : 0;
}
void KPlayerFace::ShowItemResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot) const {
    if (m_pPlayer) m_pPlayer->ShowItemResponseError(kind, code, itemId, slot);
}

// ---- read by the pets, the deity keys and the mini-games ----
SPlayerPetState* KPlayerFace::PetState() const { return m_pPlayer ? &m_pPlayer->PetState() : nullptr; }
// A live pointer into the player, like the pet state above and the mini-game state below. Don't
// keep it beyond the life of the player.
SPlayerDeityState* KPlayerFace::DeityState() const { return m_pPlayer ? &m_pPlayer->DeityState() : nullptr; }
SPlayerMiniGameState* KPlayerFace::MiniGameState() const {
    return m_pPlayer ? &m_pPlayer->MiniGameState() : nullptr;
}
// The argument type alone chooses between this and the overload below: int32_t is an index,
// uint64_t a pet id. A uint32_t converts equally well to both and does not compile, so cast it to
// the one meant.
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetPetAttrInfo(index) : nullptr;
}
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->GetPetAttrInfo(petId) : nullptr;
}
// Gives -1 rather than 0 for an empty face, so that the answer is not mistaken for the first
// index.
int32_t KPlayerFace::GetPetAttrIndex(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->GetPetAttrIndex(petId) : -1;
}
// Test the returned pointer before using index: with no player the index keeps the value the
// caller gave it.
SPetAttrInfo* KPlayerFace::FindKeptPet(int32_t& index, uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->FindKeptPet(index, petId) : nullptr;
}
SPetAttrInfo* KPlayerFace::GetOnDutyPet() const { return m_pPlayer ? m_pPlayer->GetOnDutyPet() : nullptr; }
uint64_t KPlayerFace::GetOnDutyPetActorID() const { return m_pPlayer ? m_pPlayer->GetOnDutyPetActorID() : 0; }
// By id this returns the pet's pawn; the overload below takes a small struct and returns the pet's
// attributes instead. The wrapper type is what keeps the two calls apart.
KPawnBase* KPlayerFace::GetOnDutyPetActor(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->GetOnDutyPetActor(petId) : nullptr;
}
SPetAttrInfo* KPlayerFace::GetOnDutyPetActor(SPetPawnObject pawn) const {
    // The face and the player class each have their own SPetPawnObject, so a new one is built from
    // the object id. A field added to the struct would have to be copied here too, or it would be
    // lost.
    return m_pPlayer ? m_pPlayer->GetOnDutyPetActor(KPlayerBase::SPetPawnObject{pawn.qwObjectID}) : nullptr;
}
int KPlayerFace::C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg) const {
    return m_pPlayer ? m_pPlayer->C2SPetCommand(command, id, arg) : 0;
}
// The 20 in the parameter is no check: an array parameter is just a pointer, so the compiler
// accepts a shorter buffer. The caller must supply all 20 bytes.
int KPlayerFace::C2SPetStartEvolution(const uint8_t request[20]) const {
    return m_pPlayer ? m_pPlayer->C2SPetStartEvolution(request) : 0;
}
CDeityKeyElf* KPlayerFace::GetDeityKeyElementElf(int32_t keyId) const {
    return m_pPlayer ? m_pPlayer->GetDeityKeyElementElf(keyId) : nullptr;
}
int KPlayerFace::CheckSufficientGold(int64_t amount) const {
    return m_pPlayer ? m_pPlayer->CheckSufficientGold(amount) : 0;
}

// ---- read by the missions and the tutorial: the mission lists, the mission
// queries and the bonus rounds, the NPC functions, the tutorial's money ----
static_assert(KPlayerFace::kMissionListTypes == KPlayerBase::kMissionListTypes, "one count of mission lists");
// Static, as the table belongs to the class and not to one player. A group below 0 or from
// kFlagGroups upward gives 0 and the table is not read.
uint8_t KPlayerFace::GetGameFunctionFlagBytes(int32_t group) {
    return group >= 0 && group < KPlayerBase::kFlagGroups ? KPlayerBase::kGameFunctionFlagBytes[group] : 0;
}
// The type goes on unchecked. kMissionListTypes, held equal in both classes by the assertion
// above, is the count a loop over the lists should use.
SPlayerMissionData* KPlayerFace::GetMissionData(int32_t type) const {
    return m_pPlayer ? m_pPlayer->GetMissionData(type) : nullptr;
}
// Type and slot are outputs with meaning only after a result other than -1; an empty face leaves
// both as they were.
int32_t KPlayerFace::QueryTimerMissionIndex(int32_t& type, int32_t& slot) const {
    return m_pPlayer ? m_pPlayer->QueryTimerMissionIndex(type, slot) : -1;
}
int32_t KPlayerFace::GetMissionItemCount(uint32_t itemId) const {
    return m_pPlayer ? m_pPlayer->GetMissionItemCount(itemId) : 0;
}
int64_t KPlayerFace::GetMissionItemCountForQuest(uint32_t itemId, const SITEMATTR& item) const {
    return m_pPlayer ? m_pPlayer->GetMissionItemCountForQuest(itemId, item) : 0;
}
uint8_t KPlayerFace::GetQuestKillCountBySlot(uint16_t missionId, int32_t slot) const {
    return m_pPlayer ? m_pPlayer->GetQuestKillCountBySlot(missionId, slot) : 0;
}
// Follows the same convention as QueryMissionCompleteByQuest: -1 with no player, and the state is
// not written.
int32_t KPlayerFace::QueryMissionCompleteByMonster(int32_t monsterKey, SMissionRequireState& state) const {
    return m_pPlayer ? m_pPlayer->QueryMissionCompleteByMonster(monsterKey, state) : -1;
}
// Like the pet request, the out parameter is a plain pointer whatever its size says, so room for
// four values is up to the caller. With -1 from an empty face none of them is filled.
int32_t KPlayerFace::GetMissionBGData(int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) const {
    return m_pPlayer ? m_pPlayer->GetMissionBGData(value, questId, kind, out) : -1;
}
uint64_t KPlayerFace::GetMissionMoney(int32_t kind) const { return m_pPlayer ? m_pPlayer->GetMissionMoney(kind) : 0; }
// With no player the answer is 0 for any amount, even an amount of 0, so a purchase guarded by
// this call does not go ahead.
int KPlayerFace::CheckSufficientSilver(int64_t amount) const {
    return m_pPlayer ? m_pPlayer->CheckSufficientSilver(amount) : 0;
}
int32_t KPlayerFace::GetBonusCount() const { return m_pPlayer ? m_pPlayer->GetBonusCount() : 0; }
int32_t KPlayerFace::GetBonusRounds() const { return m_pPlayer ? m_pPlayer->GetBonusRounds() : 0; }
int32_t KPlayerFace::CheckMissionRandomByGroup(int32_t group) const {
    return m_pPlayer ? m_pPlayer->CheckMissionRandomByGroup(group) : 0;
}
int32_t KPlayerFace::CheckMissionRandomGroupByCompGroup(int32_t group) const {
    return m_pPlayer ? m_pPlayer->CheckMissionRandomGroupByCompGroup(group) : 0;
}
// There is no return value to show that nothing was found. Set reports and cycle before the call,
// because an empty face leaves both unwritten.
void KPlayerFace::GetMissionRandomRecord(int32_t group, int32_t& reports, int32_t& cycle) const {
    if (m_pPlayer) m_pPlayer->GetMissionRandomRecord(group, reports, cycle);
}
uint16_t KPlayerFace::GetBattleGroundState() const { return m_pPlayer ? m_pPlayer->GetBattleGroundState() : 0; }
int KPlayerFace::SelectNpcFuncByTarget(int32_t function, int32_t open) const {
    return m_pPlayer ? m_pPlayer->SelectNpcFuncByTarget(function, open) : 0;
}
uint8_t KPlayerFace::GetKeyChip() const { return m_pPlayer ? m_pPlayer->m_byKeyChip : 0; }
// Sets the field and nothing more: no range check is made and no window is told, so a caller that
// needs a refreshed display has to see to it.
void KPlayerFace::SetGold(int64_t gold) const {
    if (m_pPlayer) m_pPlayer->m_nGold = gold;
}
// The three totals are outputs. With no player they keep their old contents, so preset them if
// they will be shown in any case.
void KPlayerFace::CalcPreviewConst(const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp,
                                   int32_t& outMaxMp) const {
    if (m_pPlayer) m_pPlayer->CalcPreviewConst(trial, outTotal, outMaxHp, outMaxMp);
}
// With no player the doll keeps the look it already has; it is not cleared.
void KPlayerFace::CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const {
    if (m_pPlayer) m_pPlayer->CopyLookInto(doll, skippedAttachments);
}
// ---- read by the team, guild, NPC and trade areas: their requests, checks and flags ----
int KPlayerFace::C2SLobbyLoginOut(uint8_t enter) const { return m_pPlayer ? m_pPlayer->C2SLobbyLoginOut(enter) : 0; }
int KPlayerFace::C2SExitBattleReq() const { return m_pPlayer ? m_pPlayer->C2SExitBattleReq() : 0; }
// An empty face does not read the message, so the reader stays where it was. A caller that goes on
// reading from it must not assume the record has been consumed.
int KPlayerFace::S2CBattleGroundResult(CMessageReader& message) const {
    return m_pPlayer ? m_pPlayer->S2CBattleGroundResult(message) : 0;
}
int32_t KPlayerFace::GetMapType() const { return m_pPlayer ? m_pPlayer->GetMapType() : 0; }
// Static because only the name passed in is needed; it can be used when no player exists.
KBasicString KPlayerFace::BattleNameMarkup(const KBasicString& name) { return KPlayerBase::BattleNameMarkup(name); }
int KPlayerFace::C2SBranchWarp(uint32_t first, uint32_t second, uint8_t autoFlag) const {
    return m_pPlayer ? m_pPlayer->C2SBranchWarp(first, second, autoFlag) : 0;
}
uint8_t KPlayerFace::GetBranchCode() const { return m_pPlayer ? m_pPlayer->m_byBranchCode : 0; }
uint32_t KPlayerFace::GetTargetCarrierPointID() const { return m_pPlayer ? m_pPlayer->m_dwTargetCarrierPointID : 0; }
// An empty face gives -1 here but 0 from SetTargetPawn, so the two results should not be tested by
// one rule.
int KPlayerFace::SetTargetPawnByRid(uint64_t id) const { return m_pPlayer ? m_pPlayer->SetTargetPawnByRid(id) : -1; }
// The id is split into halves, low before high, just as KPlayerController::HuntAfterSkill sends
// it. Both are uint32_t, so the compiler will not notice if they are swapped.
int KPlayerFace::C2SLockAndHunt(uint8_t mode, uint32_t idLow, uint32_t idHigh) const {
    return m_pPlayer ? m_pPlayer->C2SLockAndHunt(mode, idLow, idHigh) : 0;
}
// First half of a pair around an item change. The before value is filled in here by reference; the
// caller keeps it and passes it by value to ShowItemResponseAfter. Preset it, because an empty
// face does not write it.
void KPlayerFace::ShowItemResponseBefore(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                                         int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot,
                                         int32_t& before, int32_t growWeapon) const {
    if (m_pPlayer)
        m_pPlayer->ShowItemResponseBefore(kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot,
                                          before, growWeapon);
}
// Second half of the pair: the arguments match those of ShowItemResponseBefore, except that before
// is now an input. Call it once the change has been made, with the value the first call gave.
void KPlayerFace::ShowItemResponseAfter(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                                        int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot,
                                        int32_t before, int32_t growWeapon) const {
    if (m_pPlayer)
        m_pPlayer->ShowItemResponseAfter(kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot, before,
                                         growWeapon);
}
// ---- read by the items area: the storage pages, the potentials, the life
// skills and crafts, the repair, the item works and the tips ----
SPlayerItemState* KPlayerFace::ItemState() const { return m_pPlayer ? &m_pPlayer->ItemState() : nullptr; }
// Both bytes are passed on in the order given; they share a type, so a swap would go unnoticed by
// the compiler.
int KPlayerFace::C2SIBUseResult(uint8_t first, uint8_t second) const {
    return m_pPlayer ? m_pPlayer->C2SIBUseResult(first, second) : 0;
}
uint32_t KPlayerFace::GetStoragePageState(int32_t page) const {
    return m_pPlayer ? m_pPlayer->GetStoragePageState(page) : 0;
}
// Unlike GetDollEquip, an empty face does not clear the out pointer. Start it at null or look at
// the -1 first, or an old pointer may be used.
int KPlayerFace::GetUnfixRaw_AccRentService(int32_t serviceType, const SRentServiceRaw*& out) const {
    return m_pPlayer ? m_pPlayer->GetUnfixRaw_AccRentService(serviceType, out) : -1;
}
int KPlayerFace::C2SSortStorageItem(uint8_t page) const { return m_pPlayer ? m_pPlayer->C2SSortStorageItem(page) : 0; }
int KPlayerFace::C2SDropStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const {
    return m_pPlayer ? m_pPlayer->C2SDropStorageItem(itemId, slot, count) : 0;
}
// Deposit and take have the same parameter order, source slot first and target slot last. The
// storage move above puts the item id first, so copying arguments from one to the other needs
// care.
int KPlayerFace::C2SDepositItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const {
    return m_pPlayer ? m_pPlayer->C2SDepositItem(sourceSlot, count, itemId, targetSlot) : 0;
}
int KPlayerFace::C2STakeItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const {
    return m_pPlayer ? m_pPlayer->C2STakeItem(sourceSlot, count, itemId, targetSlot) : 0;
}
int KPlayerFace::C2SCutStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const {
    return m_pPlayer ? m_pPlayer->C2SCutStorageItem(itemId, slot, count) : 0;
}
int KPlayerFace::S2CDepositStorage(CMessageReader& message) const {
    return m_pPlayer ? m_pPlayer->S2CDepositStorage(message) : 0;
}
// The general, HP and MP levels are fields read directly; the element levels below go through
// player methods because they take an index.
uint8_t KPlayerFace::GetGeneralPotentialLev() const { return m_pPlayer ? m_pPlayer->m_byGeneralPotentialLev : 0; }
uint8_t KPlayerFace::GetHPPotentialLev() const { return m_pPlayer ? m_pPlayer->m_byHPPotentialLev : 0; }
uint8_t KPlayerFace::GetMPPotentialLev() const { return m_pPlayer ? m_pPlayer->m_byMPPotentialLev : 0; }
uint8_t KPlayerFace::GetElemAtkPotentialLev(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetElemAtkPotentialLev(index) : 0;
}
uint8_t KPlayerFace::GetElemDefPotentialLev(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetElemDefPotentialLev(index) : 0;
}
// The player returns a reference and the face its address. The pointer shows later changes to the
// points, but being const it cannot be used to make them.
const SConstPoint* KPlayerFace::GetInvestConstPoint() const {
    return m_pPlayer ? &m_pPlayer->GetInvestConstPoint() : nullptr;
}
// The level or status is the return value and the type comes back through the reference; on -1
// from an empty face the type has not been set.
int32_t KPlayerFace::GetManufactType(int32_t& type) const { return m_pPlayer ? m_pPlayer->GetManufactType(type) : -1; }
int32_t KPlayerFace::GetLifeSkillLev(int32_t type) const { return m_pPlayer ? m_pPlayer->GetLifeSkillLev(type) : 0; }
uint8_t KPlayerFace::GetLifeSkillLev_Highest() const { return m_pPlayer ? m_pPlayer->GetLifeSkillLev_Highest() : 0; }
int32_t KPlayerFace::GetLearnedProductType(int32_t kind) const {
    return m_pPlayer ? m_pPlayer->GetLearnedProductType(kind) : 0;
}
// An empty face gives 0 in both directions, which cannot be told from a real mapping to 0. Make
// sure there is a player before using the result as an index.
int32_t KPlayerFace::TransProductType2LearnedIndex(int32_t type) const {
    return m_pPlayer ? m_pPlayer->TransProductType2LearnedIndex(type) : 0;
}
int32_t KPlayerFace::TransLearnedIndex2ProductType(int32_t index) const {
    return m_pPlayer ? m_pPlayer->TransLearnedIndex2ProductType(index) : 0;
}
int KPlayerFace::StartLifeSkillInstanceWarp(uint8_t kind, uint32_t value) const {
    return m_pPlayer ? m_pPlayer->StartLifeSkillInstanceWarp(kind, value) : 0;
}
int32_t KPlayerFace::GetPlayerGuildSkill(uint16_t skillId, int32_t checkRank) const {
    return m_pPlayer ? m_pPlayer->GetPlayerGuildSkill(skillId, checkRank) : 0;
}
int32_t KPlayerFace::IsMissionFlagSet(int32_t flag) const { return m_pPlayer ? m_pPlayer->IsMissionFlagSet(flag) : 0; }
int32_t KPlayerFace::IsMonsterFlagSet(int32_t flag) const { return m_pPlayer ? m_pPlayer->IsMonsterFlagSet(flag) : 0; }
// The fallback list is static for the same reason as the empty name: a reference is returned, so
// the list must outlive the call. It is const and shared by all empty faces.
const KVector<int32_t>& KPlayerFace::GetPetLevels() const {
    static const KVector<int32_t> none;
    return m_pPlayer ? m_pPlayer->GetPetLevels() : none;
}
// Static, so it goes to the player class without any test for a player; this also holds for
// C2SNPCFuncBegin below, which gets the NPC by id.
int KPlayerFace::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) {
    return KPlayerBase::C2SSetGuideTip(byCmdType, kind, value);
}
int KPlayerFace::C2SNPCFuncBegin(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1,
                                 uint8_t value2) {
    return KPlayerBase::C2SNPCFuncBegin(npcObjectId, function, subCommand, value1, value2);
}
void KPlayerFace::SetLastAnswerBoxCode(int32_t code) const {
    if (m_pPlayer) m_pPlayer->m_nLastAnswerBoxCode = code;
}
int KPlayerFace::StartWarpByNpc() const { return m_pPlayer ? m_pPlayer->StartWarpByNpc() : 0; }
int KPlayerFace::StartWarpBySelf(uint8_t mode) const { return m_pPlayer ? m_pPlayer->StartWarpBySelf(mode) : 0; }
// Gives -1 without a player, as CheckItemUsable does, while CheckSkillLimit gives 0. Look at the
// fallback of the call in question before writing a test for failure.
int KPlayerFace::CheckPassportUsable(int32_t slot) const {
    return m_pPlayer ? m_pPlayer->CheckPassportUsable(slot) : -1;
}
int KPlayerFace::C2SPassportWarp(uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed) const {
    return m_pPlayer ? m_pPlayer->C2SPassportWarp(kind, request, slot, confirmed) : 0;
}
int KPlayerFace::C2SPetInstanceWarp(uint8_t tier) const { return m_pPlayer ? m_pPlayer->C2SPetInstanceWarp(tier) : 0; }
int KPlayerFace::C2SRevive(uint16_t choice) const { return m_pPlayer ? m_pPlayer->C2SRevive(choice) : 0; }
int KPlayerFace::C2SRevivePet(uint8_t kind) const { return m_pPlayer ? m_pPlayer->C2SRevivePet(kind) : 0; }
SPlayerTradeState* KPlayerFace::TradeState() const { return m_pPlayer ? &m_pPlayer->TradeState() : nullptr; }
int KPlayerFace::C2SNPCTradeReq(const SNPCTRADEREQ& request) const {
    return m_pPlayer ? m_pPlayer->C2SNPCTradeReq(request) : 0;
}
// As with the other message calls, an empty face returns 0 without reading anything from the
// message.
int KPlayerFace::S2CComposeDeityKey(CMessageReader& message) const {
    return m_pPlayer ? m_pPlayer->S2CComposeDeityKey(message) : 0;
}
// The parameter order is argument first, then subCommand. Both are bytes, so swapped values still
// compile.
int KPlayerFace::C2SRepairEquip(uint8_t argument, uint8_t subCommand) const {
    return m_pPlayer ? m_pPlayer->C2SRepairEquip(argument, subCommand) : 0;
}
int KPlayerFace::C2SAlchemyCrystalize(uint32_t itemId, int32_t slot, int32_t count) const {
    return m_pPlayer ? m_pPlayer->C2SAlchemyCrystalize(itemId, slot, count) : 0;
}
int KPlayerFace::C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request) const {
    return m_pPlayer ? m_pPlayer->C2SEquipIdentifyCommit(request) : 0;
}
int KPlayerFace::C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request) const {
    return m_pPlayer ? m_pPlayer->C2SGrowWeaponUpgradeCommit(request) : 0;
}
int KPlayerFace::C2SPaymentUnbindCommit(const SPaymentUnbindRequest& request) const {
    return m_pPlayer ? m_pPlayer->C2SPaymentUnbindCommit(request) : 0;
}
int32_t KPlayerFace::GetTalentValuePlus20() const { return m_pPlayer ? m_pPlayer->GetTalentValuePlus20() : 0; }
const SForgeNameData* KPlayerFace::GetForgeNameData(int32_t place, uint32_t index) const {
    return m_pPlayer ? m_pPlayer->GetForgeNameData(place, index) : nullptr;
}
int32_t KPlayerFace::GetPackageEquipMatchCount(uint32_t itemId) const {
    return m_pPlayer ? m_pPlayer->GetPackageEquipMatchCount(itemId) : 0;
}
int32_t KPlayerFace::IsEnalbeBonusIBBackpack() const { return m_pPlayer ? m_pPlayer->IsEnalbeBonusIBBackpack() : 0; }
int32_t KPlayerFace::IsEnalbePaymentIBBackpack() const {
    return m_pPlayer ? m_pPlayer->IsEnalbePaymentIBBackpack() : 0;
}
int32_t KPlayerFace::GetIBBackpackGridNum() const { return m_pPlayer ? m_pPlayer->GetIBBackpackGridNum() : 0; }
int32_t KPlayerFace::GetIBBackpackUsedGridNum() const { return m_pPlayer ? m_pPlayer->GetIBBackpackUsedGridNum() : 0; }
int32_t KPlayerFace::GetBackpackGridNum_NoBattleIB() const {
    return m_pPlayer ? m_pPlayer->GetBackpackGridNum_NoBattleIB() : 0;
}
int KPlayerFace::C2SItemManufact(const SItemManufactRequest& request) const {
    return m_pPlayer ? m_pPlayer->C2SItemManufact(request) : 0;
}
int KPlayerFace::C2SSiegeManufact(const SItemManufactRequest& request) const {
    return m_pPlayer ? m_pPlayer->C2SSiegeManufact(request) : 0;
}
// This request is a pointer while the neighbouring calls take references. It is passed on without
// a null test; only the player is tested here.
int KPlayerFace::C2SPoisonManufacture(const SPoisonManufactureRequest* request) const {
    return m_pPlayer ? m_pPlayer->C2SPoisonManufacture(request) : 0;
}
// ---- read by the head-up bars, the character pages, the skills, the world
// and the scripts (their second readers) ----
int KPlayerFace::CheckItemUsable(uint32_t itemId) const {
    return m_pPlayer ? m_pPlayer->CheckItemUsable(itemId) : -1;
}
uint16_t KPlayerFace::GetDefeatCount(uint16_t npcId) const { return m_pPlayer ? m_pPlayer->GetDefeatCount(npcId) : 0; }
int KPlayerFace::S2cUpdateDefeatData(uint16_t npcId, uint16_t count) const {
    return m_pPlayer ? m_pPlayer->S2cUpdateDefeatData(npcId, count) : 0;
}
int KPlayerFace::GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const {
    return m_pPlayer ? m_pPlayer->GetEntitleFlagByType(fileIndex, flagId) : 0;
}
int32_t KPlayerFace::GetMultiJobCount() const { return m_pPlayer ? m_pPlayer->GetMultiJobCount() : 0; }
// The pointer allows writing to the player's own entry. Keep the index below GetMultiJobCount,
// since it is not checked here.
SMultiJobInfo* KPlayerFace::GetMultiJobInfo(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetMultiJobInfo(index) : nullptr;
}
SPlayerJobState* KPlayerFace::JobState() const { return m_pPlayer ? &m_pPlayer->JobState() : nullptr; }
int KPlayerFace::C2SNewSessionGuideInfo(int32_t funcType) const {
    return m_pPlayer ? m_pPlayer->C2SNewSessionGuideInfo(funcType) : 0;
}
// The && stops before the call when there is no player, so seconds and missionId keep their old
// contents and false comes back. Read them only after true.
bool KPlayerFace::QueryTimerMissionRemain(int32_t type, float& seconds, uint16_t& missionId) const {
    return m_pPlayer && m_pPlayer->QueryTimerMissionRemain(type, seconds, missionId);
}
int KPlayerFace::C2SSetMissionTip(uint8_t operation, const std::vector<uint16_t>& missionIds) {
    return KPlayerBase::C2SSetMissionTip(operation, missionIds);
}
void KPlayerFace::StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) const {
    if (m_pPlayer) m_pPlayer->StartZoomIn(target, useTargetFacing, blendSeconds, saveCamera);
}
// The request for a skill. The matching server message arrives in KPlayerController::UseSkill,
// where the state changes, so a result from this call does not mean that the skill has begun.
int KPlayerFace::C2SUseSkill(uint16_t skillId, uint8_t level, int32_t slot) const {
    return m_pPlayer ? m_pPlayer->C2SUseSkill(skillId, level, slot) : 0;
}
bool KPlayerFace::IsItemInStall(uint32_t itemId) const { return m_pPlayer && m_pPlayer->IsItemInStall(itemId); }
// One of two overloads: this one sends a text, the other, further down, a list of text cells. The
// type of the second argument decides which is used.
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route) const {
    return m_pPlayer ? m_pPlayer->C2SGMCmd(commandId, text, route) : 0;
}
int32_t KPlayerFace::GetPause() const { return m_pPlayer ? m_pPlayer->m_bPause : 0; }
int KPlayerFace::IsInSafeArea() const { return m_pPlayer ? m_pPlayer->IsInSafeArea() : 0; }
// Returns 0 with no player, where nothing has been set. The getter then gives 0 as well, so
// reading the flag back will not reveal the difference.
int32_t KPlayerFace::SetGameFunctionFlag(int32_t group, int32_t bit, int32_t on) const {
    return m_pPlayer ? m_pPlayer->SetGameFunctionFlag(group, bit, on) : 0;
}
int KPlayerFace::C2SBattleInfoReq() const { return m_pPlayer ? m_pPlayer->C2SBattleInfoReq() : 0; }
int KPlayerFace::StartLocationSubBranchWarp() const { return m_pPlayer ? m_pPlayer->StartLocationSubBranchWarp() : 0; }
int KPlayerFace::C2STeamMapNotify(float x, float y) const { return m_pPlayer ? m_pPlayer->C2STeamMapNotify(x, y) : 0; }
int KPlayerFace::IsShowCarrierPoint(uint32_t carrierPointId) const {
    return m_pPlayer ? m_pPlayer->IsShowCarrierPoint(carrierPointId) : 0;
}
// The face has its own copy of the constant so that its users do not need the player class. This
// check stops the build if only one of the copies is changed.
static_assert(KPlayerFace::kPawnClassKind == KPlayerBase::kPawnClassKind);
SLearnSkillInfo* KPlayerFace::GetLearnSkillInfo() const {
    return m_pPlayer ? &m_pPlayer->GetLearnSkillInfo() : nullptr;
}
// With no player the answer is 0 and neither the skill nor the target has been looked at.
int KPlayerFace::CheckSkillLimit(const SSkillAttr& skill, KPawnBase* target) const {
    return m_pPlayer ? m_pPlayer->CheckSkillLimit(skill, target) : 0;
}
int KPlayerFace::C2SUpgradeSkill(const KVector<uint32_t>& entries, uint16_t value) const {
    return m_pPlayer ? m_pPlayer->C2SUpgradeSkill(entries, value) : 0;
}
uint32_t KPlayerFace::GetLifeSkillExp(int32_t type) const { return m_pPlayer ? m_pPlayer->GetLifeSkillExp(type) : 0; }
uint32_t KPlayerFace::GetLifeSkillData(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetLifeSkillData(index) : 0;
}
// Returns nothing: the new maximum is worked out inside the player and has to be read from there
// afterwards.
void KPlayerFace::CalcLifeSkillMaxExp(int32_t type) const {
    if (m_pPlayer) m_pPlayer->CalcLifeSkillMaxExp(type);
}

// ---- read by the engine, the options, the pawns and the session tool ----
static_assert(KPlayerFace::kLegalCommandLeave == KPlayerBase::kLegalCommandLeave);
// These codes are held as separate copies in both classes too. A mismatch would make a leave
// request mean different things on either side, so it is caught while building.
static_assert(KPlayerFace::kLeaveCodeExit == KPlayerBase::kLeaveCodeExit);
static_assert(KPlayerFace::kLeaveCodeForcedExit == KPlayerBase::kLeaveCodeForcedExit);
static_assert(KPlayerFace::kLeaveCodeServerList == KPlayerBase::kLeaveCodeServerList);
int32_t KPlayerFace::GetGMLevel() const { return m_pPlayer ? m_pPlayer->m_nGMLevel : 0; }
int32_t KPlayerFace::GetLeaveBoxShown() const { return m_pPlayer ? m_pPlayer->m_bLeaveBoxShown : 0; }
// Sets the flag that GetLeaveBoxShown reads. It opens and closes no box itself, so the caller that
// shows one must also set this.
void KPlayerFace::SetLeaveBoxShown(int32_t shown) const {
    if (m_pPlayer) m_pPlayer->m_bLeaveBoxShown = shown;
}
uint8_t KPlayerFace::GetMonsterBookActive() const { return m_pPlayer ? m_pPlayer->GetMonsterBookActive() : 0; }
// Adds to the entry rather than setting it: two calls with 0.5 raise it by 1.0. The limit comes
// from the array itself, so it follows a change of size. Returns 1 when a value was changed, 0 for
// no player or an index outside the array.
int32_t KPlayerFace::AddDebugBoundingBox(int32_t index, float delta) const {
    if (!m_pPlayer || index < 0 || index >= int32_t(std::size(m_pPlayer->m_afDebugBoundingBox))) return 0;
    m_pPlayer->m_afDebugBoundingBox[index] += delta;
    return 1;
}
uint8_t KPlayerFace::GetPawnFlag() const { return m_pPlayer ? m_pPlayer->m_bPawnFlag : 0; }
uint8_t KPlayerFace::GetFollowMission() const { return m_pPlayer ? m_pPlayer->m_byFollowMission : 0; }
// Returns the stored pointer as it is, while GetPlayerHeadInfo asks the player's method. Use this
// one to see whether the field is set without running any player code.
CPlayerHeadInfo* KPlayerFace::FindPlayerHeadInfo() const { return m_pPlayer ? m_pPlayer->m_pPlayerHeadInfo : nullptr; }
int KPlayerFace::C2SPlayMotion(uint8_t motionId) const { return m_pPlayer ? m_pPlayer->C2SPlayMotion(motionId) : 0; }
int KPlayerFace::C2SPlayMotionSymbol(uint8_t emotionId) const {
    return m_pPlayer ? m_pPlayer->C2SPlayMotionSymbol(emotionId) : 0;
}
int32_t KPlayerFace::GetItemMotion(uint32_t key) const { return m_pPlayer ? m_pPlayer->GetItemMotion(key) : 0; }
void KPlayerFace::UpdateShortcutUI() const {
    if (m_pPlayer) m_pPlayer->UpdateShortcutUI();
}
// An actor of any kind, null included, is passed on as it is; choosing what counts as a target is
// left to the player.
int KPlayerFace::SetTargetPawn(KActor* actor) const { return m_pPlayer ? m_pPlayer->SetTargetPawn(actor) : 0; }
int KPlayerFace::C2SStartAtk() const { return m_pPlayer ? m_pPlayer->C2SStartAtk() : 0; }
void KPlayerFace::ClearDisplayMark(KPawnBase* pawn) const {
    if (m_pPlayer) m_pPlayer->ClearDisplayMark(pawn);
}
void KPlayerFace::SetDisplayMark1(KPawnBase* pawn) const {
    if (m_pPlayer) m_pPlayer->SetDisplayMark1(pawn);
}
// Static because the caster is an argument, which may be a pawn other than the main player.
// ResponseSkillError takes its caster the same way, with the code to be reported.
int KPlayerFace::CheckSkill(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target) {
    return KPlayerBase::CheckSkill(caster, skill, target);
}
void KPlayerFace::ResponseSkillError(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck) {
    KPlayerBase::ResponseSkillError(caster, skillId, level, code, localCheck);
}
int KPlayerFace::IsAttachShield() const { return m_pPlayer ? m_pPlayer->IsAttachShield() : 0; }
// Read through the equipment state, which is why PlayerEquipState.h is included.
int32_t KPlayerFace::GetTempEquip() const { return m_pPlayer ? m_pPlayer->EquipState().m_bTempEquip : 0; }
// Both marks belong to the player's side; the face only shows the pointer, so do not destroy the
// emitter through it. Null is possible and must be tested.
KEmitterActor* KPlayerFace::GetTargetMark() const { return m_pPlayer ? m_pPlayer->m_pTargetMark : nullptr; }
KEmitterActor* KPlayerFace::GetEnemyMark() const { return m_pPlayer ? m_pPlayer->m_pEnemyMark : nullptr; }
uint64_t KPlayerFace::GetFollowMissionTarget() const { return m_pPlayer ? m_pPlayer->GetFollowMissionTarget() : 0; }
int KPlayerFace::execC2SInvitePCTOPCTrade(uint64_t targetId) const {
    return m_pPlayer ? m_pPlayer->execC2SInvitePCTOPCTrade(targetId) : 0;
}
void KPlayerFace::IdleMotion(uint8_t play) const {
    if (m_pPlayer) m_pPlayer->IdleMotion(play);
}

// ---- read by the pets, deity, mini-games, mail, chat and activity windows ----
const std::vector<uint32_t>* KPlayerFace::GetActivePetSoulPactTalents() const {
    return m_pPlayer ? m_pPlayer->GetActivePetSoulPactTalents() : nullptr;
}
int KPlayerFace::C2SPetUseSkill(int32_t skillId, int32_t level, uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->C2SPetUseSkill(skillId, level, petId) : 0;
}
int KPlayerFace::C2SPetFightType(int32_t fightType) const {
    return m_pPlayer ? m_pPlayer->C2SPetFightType(fightType) : 0;
}
int KPlayerFace::C2SPetMoveType(int32_t moveType) const { return m_pPlayer ? m_pPlayer->C2SPetMoveType(moveType) : 0; }
int KPlayerFace::C2SMobControlAtkTarget() const { return m_pPlayer ? m_pPlayer->C2SMobControlAtkTarget() : 0; }
int KPlayerFace::C2SCuddlePet() const { return m_pPlayer ? m_pPlayer->C2SCuddlePet() : 0; }
int KPlayerFace::C2SPlayPet() const { return m_pPlayer ? m_pPlayer->C2SPlayPet() : 0; }
int KPlayerFace::C2SChangeInCmdPet(uint64_t petId) const { return m_pPlayer ? m_pPlayer->C2SChangeInCmdPet(petId) : 0; }
int KPlayerFace::C2SSetPetFuseUIData(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->C2SSetPetFuseUIData(petId) : 0;
}
int KPlayerFace::C2SHatchPet(uint32_t itemId, uint8_t slot) const {
    return m_pPlayer ? m_pPlayer->C2SHatchPet(itemId, slot) : 0;
}
int KPlayerFace::C2SChangePetName(const KBasicString& name, uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->C2SChangePetName(name, petId) : 0;
}
int KPlayerFace::C2SSetRevivePet() const { return m_pPlayer ? m_pPlayer->C2SSetRevivePet() : 0; }
// Takes an index together with a kind id, both from the caller; neither is compared with the pet
// lists here.
int KPlayerFace::C2SReleasePet(int32_t index, uint16_t kindId) const {
    return m_pPlayer ? m_pPlayer->C2SReleasePet(index, kindId) : 0;
}
int KPlayerFace::execC2SPCTOPCTradeSelectItem(const SPCTOPCTRADESELECT& record) const {
    return m_pPlayer ? m_pPlayer->execC2SPCTOPCTradeSelectItem(record) : 0;
}
uint8_t KPlayerFace::GetDNAKeyValue() const { return m_pPlayer ? m_pPlayer->GetDNAKeyValue() : 0; }
// Null with no player, while IsExpKeySlotSetup gives false in that case; ask that one first if
// only the yes or no is wanted.
const SExpKeySlotData* KPlayerFace::GetExpKeySlot() const { return m_pPlayer ? m_pPlayer->GetExpKeySlot() : nullptr; }
bool KPlayerFace::IsExpKeySlotSetup() const { return m_pPlayer && m_pPlayer->IsExpKeySlotSetup(); }
int KPlayerFace::C2SUseDeityKey() const { return m_pPlayer ? m_pPlayer->C2SUseDeityKey() : 0; }
int32_t KPlayerFace::IsMonsterZoneOpened(int32_t zone) const {
    return m_pPlayer ? m_pPlayer->IsMonsterZoneOpened(zone) : 0;
}
// Here too an empty face returns 0 and the cells are not looked at.
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) const {
    return m_pPlayer ? m_pPlayer->C2SGMCmd(commandId, cells, route) : 0;
}
int KPlayerFace::StartDNAWarpByNpc(uint8_t index) const { return m_pPlayer ? m_pPlayer->StartDNAWarpByNpc(index) : 0; }
int KPlayerFace::StartMarriageWarpByNpc(uint8_t index) const {
    return m_pPlayer ? m_pPlayer->StartMarriageWarpByNpc(index) : 0;
}
int KPlayerFace::IsRejectGuider(const KBasicString& name) const {
    return m_pPlayer ? m_pPlayer->IsRejectGuider(name) : 0;
}
uint16_t KPlayerFace::GetGuidePoints() const { return m_pPlayer ? m_pPlayer->m_wGuidePoints : 0; }
// Takes the face by value and unwraps it. A null player is passed on rather than stopped here, so
// a box code that needs no player can still be handled by the player class.
bool KPlayerFace::BoxCodeAction(KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size) {
    return KPlayerBase::BoxCodeAction(player.m_pPlayer, answer, code, data, size);
}
int KPlayerFace::C2SKeepStall(uint8_t kind) const { return m_pPlayer ? m_pPlayer->C2SKeepStall(kind) : 0; }
// A field of its own, separate from GetJobLev, which calls a player method. The names are close,
// so check which of the two is meant.
int32_t KPlayerFace::GetJobLevel() const { return m_pPlayer ? m_pPlayer->m_nJobLevel : 0; }
SPlayerActivityState* KPlayerFace::ActivityState() const { return m_pPlayer ? &m_pPlayer->ActivityState() : nullptr; }
bool KPlayerFace::GetSignFlagUnfixDataByFlagID(int32_t flagId) const {
    return m_pPlayer && m_pPlayer->GetSignFlagUnfixDataByFlagID(flagId);
}
// This getter and the two below read single values out of the learning data, so that a caller does
// not need the full type of SLearnSkillInfo.
uint16_t KPlayerFace::GetLearnSkillValue() const { return m_pPlayer ? m_pPlayer->GetLearnSkillInfo().wValue : 0; }
int32_t KPlayerFace::GetLearnSkillTalentCount() const {
    return m_pPlayer ? m_pPlayer->GetLearnSkillInfo().vecTalent.Count() : 0;
}
// The index is checked against the current count: with three talents 0 to 2 are read, while -1 and
// 3 give 0. Loop up to GetLearnSkillTalentCount rather than until a 0 appears.
uint16_t KPlayerFace::GetLearnSkillTalent(int32_t index) const {
    return m_pPlayer && index >= 0 && index < m_pPlayer->GetLearnSkillInfo().vecTalent.Count()
               ? m_pPlayer->GetLearnSkillInfo().vecTalent[index]
               : 0;
}
// Asks the controller for the state instead of reading the player's copy. Both the player and its
// controller may be null, and -1 covers either case; KPlayerController::FindPlayerState has no
// state with that id, whereas 0 is a real one.
int32_t KPlayerFace::GetCurrentStateID() const {
    const KPlayerController* controller = m_pPlayer ? m_pPlayer->GetPlayerController() : nullptr;
    return controller ? controller->GetCurrentStateID() : -1;
}
// Lets code compare GetCurrentStateID with the face's own constants. If the state ids are
// renumbered, the build stops here instead of stall checks silently testing for another state.
static_assert(KPlayerFace::kStateStall == EPS_Stall);
static_assert(KPlayerFace::kStatePreStall == EPS_PreStall);
