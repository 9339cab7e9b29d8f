/*
 * Forwards calls on a KPlayerFace to a table of function pointers, so that holders of a face can
 * reach the player behind it without calling the pawn's class directly. Each method names one slot
 * of SPlayerFaceAnswers and gives it to Ask, which reads the shared pointer s_pAnswers, calls the
 * slot with the same arguments in the same order and returns its result. Methods about the face's
 * own player put m_pPlayer first; the others pass just their own arguments. Nothing is cached or
 * checked on the way, so a null m_pPlayer or an odd index reaches the slot as it is.
 */
#include "base/KPlayerFace.h"

#include <type_traits>
#include <utility>

#include "core/KVector.h"

namespace {

// Gives the return type of a table slot from the type of the pointer to that slot. The general
// form has no body on purpose: a Slot that is not a pointer to a function-pointer member of
// SPlayerFaceAnswers stops the build here instead of giving some wrong type.
template <class Slot>
struct SAnswerOf;
// Matches a slot by taking its type apart. For a slot of type int32_t (*)(T*), R becomes int32_t
// and P becomes T*, and just R is kept. A slot whose function type is marked noexcept is a
// different type in C++17 and would not match this form.
template <class R, class... P>
struct SAnswerOf<R (*SPlayerFaceAnswers::*)(P...)> {
    using Result = R;
};

// Asks the pawn's table for a reading's answer. Before the table is set
// (only while the program's static objects are made) the reading answers as
// value-initialised: an empty object for a reference, nothing for a call.
template <auto Slot, class... A>
typename SAnswerOf<decltype(Slot)>::Result Ask(A&&... args) {
    using R = typename SAnswerOf<decltype(Slot)>::Result;
    // The pointer is copied to a local once, so the test and the call use the same table. The
    // brackets around answers->*Slot are needed because a call binds tighter than ->*. Forwarding
    // keeps lvalues as lvalues, which lets a slot with a reference parameter write straight into
    // the caller's variable. The slot itself is not tested, so a table must have every slot that
    // gets called filled in before s_pAnswers points to it. When R is void, this return is still
    // valid C++.
    if (const SPlayerFaceAnswers* answers = KPlayerFace::s_pAnswers) return (answers->*Slot)(std::forward<A>(args)...);
    // The choice has to be made at compile time. R() does not compile when R is a reference, and a
    // static object cannot be made when R is void, so each instantiation may contain just the
    // branch that fits its R.
    if constexpr (std::is_reference_v<R>) {
        // A reference needs an object that outlives the call, hence the static. Its type is R
        // without const and the reference, so const KBasicString& gives a plain KBasicString.
        // There is one such object per instantiation of Ask, made on the first call that gets
        // here, and later calls of the same reading share it.
        static std::remove_cvref_t<R> none{};
        return none;
    } else {
        // Value-initialising gives 0 for numbers, false for bool, nullptr for pointers and an
        // empty std::optional; for void it does nothing. A caller can't tell such a 0 from a 0
        // that a slot really returned, and out parameters are left exactly as they came in.
        return R();
    }
}

}  // namespace

// The face comes back by value and is looked up again on every call. A caller that stores it keeps
// the player it was given then, even if the slot's answer changes later.
KPlayerFace KPlayerFace::MainPlayer() { return Ask<&SPlayerFaceAnswers::MainPlayer>(); }
// The actor is handed on untested, null included. Deciding whether it is a player, and what face
// to give when it is not, is up to the slot.
KPlayerFace KPlayerFace::Of(KActor* actor) { return Ask<&SPlayerFaceAnswers::Of>(actor); }
// A struct can't hold two data members of one name, so the two IsMainPlayer overloads need two
// slots. This one judges the actor passed in and goes to the slot with the ByKActorPtr ending; the
// overload without arguments judges m_pPlayer.
int KPlayerFace::IsMainPlayer(const KActor* actor) { return Ask<&SPlayerFaceAnswers::IsMainPlayerByKActorPtr>(actor); }
int KPlayerFace::IsMainPlayer() const { return Ask<&SPlayerFaceAnswers::IsMainPlayer>(m_pPlayer); }
// GetObjectId and GetObjectID differ just in the case of the last letter but ask two separate
// slots. Both return uint64_t, so taking one for the other compiles without a warning; check the
// spelling when copying a line.
uint64_t KPlayerFace::GetObjectId() const { return Ask<&SPlayerFaceAnswers::GetObjectId>(m_pPlayer); }
uint64_t KPlayerFace::GetObjectID() const { return Ask<&SPlayerFaceAnswers::GetObjectID>(m_pPlayer); }
// The slot must return a reference too. If it returned a string by value, this method would hand
// out a reference to a temporary that dies at the return. The same goes for the other readings
// here that return const KBasicString&. Callers who need the text for longer than the player's own
// string is sure to live should copy it.
const KBasicString& KPlayerFace::GetName() const { return Ask<&SPlayerFaceAnswers::GetName>(m_pPlayer); }
const KBasicString& KPlayerFace::GetNickName() const { return Ask<&SPlayerFaceAnswers::GetNickName>(m_pPlayer); }
uint8_t KPlayerFace::GetLev() const { return Ask<&SPlayerFaceAnswers::GetLev>(m_pPlayer); }
uint8_t KPlayerFace::GetCharacterType() const { return Ask<&SPlayerFaceAnswers::GetCharacterType>(m_pPlayer); }
uint8_t KPlayerFace::GetRace() const { return Ask<&SPlayerFaceAnswers::GetRace>(m_pPlayer); }
uint8_t KPlayerFace::GetGender() const { return Ask<&SPlayerFaceAnswers::GetGender>(m_pPlayer); }
uint16_t KPlayerFace::GetCareer() const { return Ask<&SPlayerFaceAnswers::GetCareer>(m_pPlayer); }
// GetJobLev and GetJobLevel are two methods with two slots, both returning int32_t. Nothing here
// makes their answers agree, so don't swap one for the other.
int32_t KPlayerFace::GetJobLev() const { return Ask<&SPlayerFaceAnswers::GetJobLev>(m_pPlayer); }
int KPlayerFace::IsDead() const { return Ask<&SPlayerFaceAnswers::IsDead>(m_pPlayer); }
// Each reading is its own call into the table. GetHP followed by GetMP is therefore two separate
// questions and not one snapshot; code that needs values from the same moment must make sure
// nothing changes the player between the calls.
int32_t KPlayerFace::GetHP() const { return Ask<&SPlayerFaceAnswers::GetHP>(m_pPlayer); }
int32_t KPlayerFace::GetMP() const { return Ask<&SPlayerFaceAnswers::GetMP>(m_pPlayer); }
uint32_t KPlayerFace::GetCampMask() const { return Ask<&SPlayerFaceAnswers::GetCampMask>(m_pPlayer); }
uint64_t KPlayerFace::GetGuildID() const { return Ask<&SPlayerFaceAnswers::GetGuildID>(m_pPlayer); }
// Returned by value, so the caller holds a copy that does not follow the player when it moves. Ask
// again to get a newer position.
KVector3 KPlayerFace::GetPos() const { return Ask<&SPlayerFaceAnswers::GetPos>(m_pPlayer); }
// As with every pointer reading here, the pointer is passed through without being stored, counted
// or freed, and it can be null at least while no table is set. Test it before use.
SMapData* KPlayerFace::GetNowMapData() const { return Ask<&SPlayerFaceAnswers::GetNowMapData>(m_pPlayer); }
int64_t KPlayerFace::GetGold() const { return Ask<&SPlayerFaceAnswers::GetGold>(m_pPlayer); }
int64_t KPlayerFace::GetSilver() const { return Ask<&SPlayerFaceAnswers::GetSilver>(m_pPlayer); }
// group and bit have the same type, so swapping them compiles. Neither is checked against a range
// before it reaches the slot. SetGameFunctionFlag takes the two in the same order and adds the new
// value at the end.
int32_t KPlayerFace::GetGameFunctionFlag(int32_t group, int32_t bit) const { return Ask<&SPlayerFaceAnswers::GetGameFunctionFlag>(m_pPlayer, group, bit); }
// The three controller getters return three pointer types from three slots, and no cast links them
// here. A non-null result from one does not prove that the others are non-null.
KOrvansController* KPlayerFace::GetController() const { return Ask<&SPlayerFaceAnswers::GetController>(m_pPlayer); }
KPlayerController* KPlayerFace::GetPlayerController() const { return Ask<&SPlayerFaceAnswers::GetPlayerController>(m_pPlayer); }
KMainPlayerController* KPlayerFace::GetMainController() const { return Ask<&SPlayerFaceAnswers::GetMainController>(m_pPlayer); }
KPawnBase* KPlayerFace::GetTargetPawn() const { return Ask<&SPlayerFaceAnswers::GetTargetPawn>(m_pPlayer); }
// skill travels by reference the whole way through Ask, so the slot sees the caller's own object
// and no copy is made by the forwarding.
KPawnBase* KPlayerFace::SkillAimFor(const SSkillAttr& skill) const {
    return Ask<&SPlayerFaceAnswers::SkillAimFor>(m_pPlayer, skill);
}
int32_t KPlayerFace::GetBranchNumber() const { return Ask<&SPlayerFaceAnswers::GetBranchNumber>(m_pPlayer); }
int KPlayerFace::CheckPlayerIsLeader() const { return Ask<&SPlayerFaceAnswers::CheckPlayerIsLeader>(m_pPlayer); }
// The returned data is const, so it can be read through this pointer but not changed. keyId is not
// checked here; an unknown id is for the slot to answer.
const SDeityKeyData* KPlayerFace::GetDeityKeyByID(int32_t keyId) const { return Ask<&SPlayerFaceAnswers::GetDeityKeyByID>(m_pPlayer, keyId); }
const SComposeKeyInfo* KPlayerFace::GetComposeKeyInfoByID(int32_t keyId) const { return Ask<&SPlayerFaceAnswers::GetComposeKeyInfoByID>(m_pPlayer, keyId); }
CItemAreaMain* KPlayerFace::GetItemAreaMain() const { return Ask<&SPlayerFaceAnswers::GetItemAreaMain>(m_pPlayer); }
CItemAreaMain* KPlayerFace::GetStorageArea() const { return Ask<&SPlayerFaceAnswers::GetStorageArea>(m_pPlayer); }
// out is a reference to a pointer, so the slot can point the caller's variable at an item. While
// no table is set the result is 0 and out keeps its old value, so start it as nullptr instead of
// leaving it uninitialised.
int KPlayerFace::GetDollEquip(int32_t position, CCompItemData*& out) const { return Ask<&SPlayerFaceAnswers::GetDollEquip>(m_pPlayer, position, out); }
int KPlayerFace::IsMessageBoxEngaged() const { return Ask<&SPlayerFaceAnswers::IsMessageBoxEngaged>(m_pPlayer); }
// Setters can be const because the face itself does not change: just the pointer it holds is
// passed on, and any write happens on the player behind it. With no table set, the call does
// nothing and, returning void, gives no sign that the value was lost.
void KPlayerFace::SetMessageBoxPending(int32_t on) const { Ask<&SPlayerFaceAnswers::SetMessageBoxPending>(m_pPlayer, on); }
// m_pPlayer is not passed, so whatever the slot needs to know about the player must come through
// owner. Both owner and data are untyped and size is a separate argument; nothing here checks that
// they belong together, so the caller must pass what the slot expects.
void KPlayerFace::MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size) { Ask<&SPlayerFaceAnswers::MessageDlgCallBack>(owner, answer, functionCode, data, size); }
void KPlayerFace::ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value) const { Ask<&SPlayerFaceAnswers::ToggleNpcFuncView>(m_pPlayer, mode, kind, value); }
int32_t KPlayerFace::GetChatRoomId() const { return Ask<&SPlayerFaceAnswers::GetChatRoomId>(m_pPlayer); }
void KPlayerFace::SetChatRoomId(int32_t room) const { Ask<&SPlayerFaceAnswers::SetChatRoomId>(m_pPlayer, room); }
int32_t KPlayerFace::GetPrizeSize() const { return Ask<&SPlayerFaceAnswers::GetPrizeSize>(m_pPlayer); }
// The narrow parameters cut wider values before the table is reached. A decision of 257 arrives as
// 1, because uint8_t keeps just the low eight bits, while itemId and target keep their 32 and 64
// bits.
int KPlayerFace::C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target) const { return Ask<&SPlayerFaceAnswers::C2SDecideNonPack>(m_pPlayer, bufferType, decision, itemId, key, target); }
int32_t KPlayerFace::CheckIsLegalCommand(int32_t command) const { return Ask<&SPlayerFaceAnswers::CheckIsLegalCommand>(m_pPlayer, command); }
// outRemainder is a plain pointer and is passed on even when it is null. If no table is set,
// nothing is written through it and the result is 0, so give the variable a value first. Note that
// strict comes before goldType and both are int32_t, so a swap would not be caught by the
// compiler.
int KPlayerFace::CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict, int32_t goldType) const { return Ask<&SPlayerFaceAnswers::CheckSufficientGoldByGoldType>(m_pPlayer, amount, outRemainder, strict, goldType); }
// A const method that returns a pointer to non-const state: holders of a const face can still
// change the state through the pointer. The other methods here whose names end in State and that
// return a pointer work the same way, and each can return nullptr.
SPlayerGuildState* KPlayerFace::GuildState() const { return Ask<&SPlayerFaceAnswers::GuildState>(m_pPlayer); }
KTexture* KPlayerFace::GetGuildCapeIcon() const { return Ask<&SPlayerFaceAnswers::GetGuildCapeIcon>(m_pPlayer); }
const SGuildIcon* KPlayerFace::GetGuildIconRecord() const { return Ask<&SPlayerFaceAnswers::GetGuildIconRecord>(m_pPlayer); }
uint8_t KPlayerFace::GetExploitRank() const { return Ask<&SPlayerFaceAnswers::GetExploitRank>(m_pPlayer); }
int32_t KPlayerFace::GetBonus() const { return Ask<&SPlayerFaceAnswers::GetBonus>(m_pPlayer); }
// The reading is 16 bits wide, but SetPVPInfo accepts 32. A value such as 40000 can be passed to
// the setter but can never come back through here, since int16_t ends at 32767.
int16_t KPlayerFace::GetPVPInfo() const { return Ask<&SPlayerFaceAnswers::GetPVPInfo>(m_pPlayer); }
void KPlayerFace::SetPVPInfo(int32_t value) const { Ask<&SPlayerFaceAnswers::SetPVPInfo>(m_pPlayer, value); }
CPlayerHeadInfo* KPlayerFace::GetPlayerHeadInfo() const { return Ask<&SPlayerFaceAnswers::GetPlayerHeadInfo>(m_pPlayer); }
SPlayerMissionState* KPlayerFace::MissionState() const { return Ask<&SPlayerFaceAnswers::MissionState>(m_pPlayer); }
SMissionDataExt* KPlayerFace::GetUnfixMissionDataExt(int32_t kind) const { return Ask<&SPlayerFaceAnswers::GetUnfixMissionDataExt>(m_pPlayer, kind); }
void KPlayerFace::AddUnfixMissionData(int32_t kind) const { Ask<&SPlayerFaceAnswers::AddUnfixMissionData>(m_pPlayer, kind); }
// missionId is 16 bits wide, so an id held in a wider variable is cut on the way in: 65537 would
// be looked up as 1. The other methods that take mission or quest ids as uint16_t share this
// limit.
int32_t KPlayerFace::CheckMissionID(uint16_t missionId) const { return Ask<&SPlayerFaceAnswers::CheckMissionID>(m_pPlayer, missionId); }
// progress is a bare pointer with no length beside it, so the caller must supply at least as many
// bytes as the slot reads. state is the caller's own object and can be filled in by the slot; with
// no table set it stays as it was and the result is 0.
int32_t KPlayerFace::QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress, SMissionRequireState& state) const { return Ask<&SPlayerFaceAnswers::QueryMissionCompleteByQuest>(m_pPlayer, questId, progress, state); }
// text is an output although it stands first in the list, right after the player in the slot's own
// order. The slot gets the caller's string itself, so old contents are still in it when the slot
// starts.
int32_t KPlayerFace::ComposeMissionCompleteByQuest(KBasicString& text, uint16_t questId, const SMissionRequireEntry& entry, int32_t withQuestName, int32_t width) const { return Ask<&SPlayerFaceAnswers::ComposeMissionCompleteByQuest>(m_pPlayer, text, questId, entry, withQuestName, width); }
int32_t KPlayerFace::GetBonusRemunration(int32_t kind, int32_t value) const { return Ask<&SPlayerFaceAnswers::GetBonusRemunration>(m_pPlayer, kind, value); }
uint32_t KPlayerFace::GetMissionBonus(uint32_t reward) const { return Ask<&SPlayerFaceAnswers::GetMissionBonus>(m_pPlayer, reward); }
// One byte holds the answer, and 0 is also what comes back while no table is set, so a 0 alone
// does not prove that the mission was looked up.
uint8_t KPlayerFace::GetFollowMissionState(uint16_t missionId) const { return Ask<&SPlayerFaceAnswers::GetFollowMissionState>(m_pPlayer, missionId); }
int64_t KPlayerFace::GetMissionBonusInterval() const { return Ask<&SPlayerFaceAnswers::GetMissionBonusInterval>(m_pPlayer); }
void KPlayerFace::GotoDestination(uint32_t mapId, int32_t x, int32_t y) const { Ask<&SPlayerFaceAnswers::GotoDestination>(m_pPlayer, mapId, x, y); }
void KPlayerFace::StartZoomOut(KActor* target, float blendSeconds) const { Ask<&SPlayerFaceAnswers::StartZoomOut>(m_pPlayer, target, blendSeconds); }
// Turning the player into a KPawnBase is left to a slot, as is the step to KActor in AsActor. This
// code therefore needs no knowledge of how the player class derives from them; replacing the call
// with a cast here would need the full class definitions to be correct.
KPawnBase* KPlayerFace::AsPawn() const { return Ask<&SPlayerFaceAnswers::AsPawn>(m_pPlayer); }
KActor* KPlayerFace::AsActor() const { return Ask<&SPlayerFaceAnswers::AsActor>(m_pPlayer); }
CPlayerShortcut* KPlayerFace::GetPlayerShortcut() const { return Ask<&SPlayerFaceAnswers::GetPlayerShortcut>(m_pPlayer); }
int32_t KPlayerFace::GetPlayerStateId() const { return Ask<&SPlayerFaceAnswers::GetPlayerStateId>(m_pPlayer); }
uint32_t KPlayerFace::GetInfluence(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetInfluence>(m_pPlayer, index); }
KSkeletalMeshActor* KPlayerFace::GetSkeletalMeshActor() const { return Ask<&SPlayerFaceAnswers::GetSkeletalMeshActor>(m_pPlayer); }
float KPlayerFace::GetItemCoolDown(uint32_t itemId) const { return Ask<&SPlayerFaceAnswers::GetItemCoolDown>(m_pPlayer, itemId); }
// The current value is unsigned but GetMaxExp is signed, and the job pair below has the same
// split. In a direct comparison the signed side is converted, so a maximum of -1 would count as
// 4294967295. Convert both to a wider signed type, such as int64_t, before comparing or
// subtracting.
uint32_t KPlayerFace::GetExp() const { return Ask<&SPlayerFaceAnswers::GetExp>(m_pPlayer); }
int32_t KPlayerFace::GetMaxExp() const { return Ask<&SPlayerFaceAnswers::GetMaxExp>(m_pPlayer); }
uint32_t KPlayerFace::GetJobExp() const { return Ask<&SPlayerFaceAnswers::GetJobExp>(m_pPlayer); }
int32_t KPlayerFace::GetMaxJobExp() const { return Ask<&SPlayerFaceAnswers::GetMaxJobExp>(m_pPlayer); }
int32_t KPlayerFace::GetMissionAcceptNum(int32_t type) const { return Ask<&SPlayerFaceAnswers::GetMissionAcceptNum>(m_pPlayer, type); }
int KPlayerFace::C2SIBShopNewSession_NewIB(int32_t funcType) const { return Ask<&SPlayerFaceAnswers::C2SIBShopNewSession_NewIB>(m_pPlayer, funcType); }
uint16_t KPlayerFace::GetStallState() const { return Ask<&SPlayerFaceAnswers::GetStallState>(m_pPlayer); }
uint32_t KPlayerFace::GetBattleScore() const { return Ask<&SPlayerFaceAnswers::GetBattleScore>(m_pPlayer); }
uint32_t KPlayerFace::GetTeamID() const { return Ask<&SPlayerFaceAnswers::GetTeamID>(m_pPlayer); }
uint32_t KPlayerFace::GetBonusPoint() const { return Ask<&SPlayerFaceAnswers::GetBonusPoint>(m_pPlayer); }
SPlayerSkillAreaState* KPlayerFace::SkillAreaState() const { return Ask<&SPlayerFaceAnswers::SkillAreaState>(m_pPlayer); }
SPlayerEntitleState* KPlayerFace::EntitleState() const { return Ask<&SPlayerFaceAnswers::EntitleState>(m_pPlayer); }
const SPaymentUnbindData* KPlayerFace::GetPaymentUnbindData(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetPaymentUnbindData>(m_pPlayer, index); }
const STimeLimitTicketData* KPlayerFace::GetTimeLimitTicketData(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetTimeLimitTicketData>(m_pPlayer, index); }
SEquipLowerLevData* KPlayerFace::GetEquipLowerLevData(int32_t kind, uint32_t index) const { return Ask<&SPlayerFaceAnswers::GetEquipLowerLevData>(m_pPlayer, kind, index); }
int32_t KPlayerFace::IsEnalbeIBBackpack() const { return Ask<&SPlayerFaceAnswers::IsEnalbeIBBackpack>(m_pPlayer); }
// This count and the one in GetIBBackpackPageNum_Disabled come from separate slots. No sum or
// difference is worked out here, so whether one includes the other depends on the slots.
int32_t KPlayerFace::GetIBBackpackPageNum() const { return Ask<&SPlayerFaceAnswers::GetIBBackpackPageNum>(m_pPlayer); }
int32_t KPlayerFace::GetIBBackpackPageNum_Disabled() const { return Ask<&SPlayerFaceAnswers::GetIBBackpackPageNum_Disabled>(m_pPlayer); }
int32_t KPlayerFace::GetIBBackpackEmptyGridNum() const { return Ask<&SPlayerFaceAnswers::GetIBBackpackEmptyGridNum>(m_pPlayer); }
int32_t KPlayerFace::GetIBBackpackEmptyItemNum_AssignItemID(uint32_t itemId) const { return Ask<&SPlayerFaceAnswers::GetIBBackpackEmptyItemNum_AssignItemID>(m_pPlayer, itemId); }
// out is bound to the caller's variable through Ask, so the slot writes the amount there and the
// return value is a separate answer. If out holds 5 while no table is set, the call returns 0 and
// out is still 5.
int KPlayerFace::GetGoldByGoldType(int64_t& out, int32_t goldType) const { return Ask<&SPlayerFaceAnswers::GetGoldByGoldType>(m_pPlayer, out, goldType); }
float KPlayerFace::GetPawnHeight() const { return Ask<&SPlayerFaceAnswers::GetPawnHeight>(m_pPlayer); }
KEmitterActor* KPlayerFace::SpawnEffect(const KBasicString& name, const KVector3& offset) const { return Ask<&SPlayerFaceAnswers::SpawnEffect>(m_pPlayer, name, offset); }
// count is 16 bits here but 8 bits in C2SMovePackItem. A count of 300 passes through this method
// whole, while the move method would send 44, which is 300 minus 256.
int KPlayerFace::ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count) const { return Ask<&SPlayerFaceAnswers::ProcDropItem>(m_pPlayer, itemId, slot, count); }
int KPlayerFace::C2SMovePackItem(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count) const { return Ask<&SPlayerFaceAnswers::C2SMovePackItem>(m_pPlayer, itemId, from, to, count); }
int KPlayerFace::C2SSortPackItem(uint8_t page) const { return Ask<&SPlayerFaceAnswers::C2SSortPackItem>(m_pPlayer, page); }
void KPlayerFace::C2SUpdateBackpackPage(uint32_t page) const { Ask<&SPlayerFaceAnswers::C2SUpdateBackpackPage>(m_pPlayer, page); }
// The request goes to the slot by const reference, as with the other request structs, so it has to
// be filled in completely before the call. Nothing here fills in defaults or checks the fields.
int KPlayerFace::C2SItemMerge(const SItemMergeRequest& request) const { return Ask<&SPlayerFaceAnswers::C2SItemMerge>(m_pPlayer, request); }
int KPlayerFace::C2SMoveStorageItem(uint32_t itemId, uint16_t from, uint16_t to, uint8_t count) const { return Ask<&SPlayerFaceAnswers::C2SMoveStorageItem>(m_pPlayer, itemId, from, to, count); }
void KPlayerFace::ShowItemResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot) const { Ask<&SPlayerFaceAnswers::ShowItemResponseError>(m_pPlayer, kind, code, itemId, slot); }
SPlayerPetState* KPlayerFace::PetState() const { return Ask<&SPlayerFaceAnswers::PetState>(m_pPlayer); }
SPlayerDeityState* KPlayerFace::DeityState() const { return Ask<&SPlayerFaceAnswers::DeityState>(m_pPlayer); }
SPlayerMiniGameState* KPlayerFace::MiniGameState() const { return Ask<&SPlayerFaceAnswers::MiniGameState>(m_pPlayer); }
// The argument's type picks the overload: a signed 32-bit index comes here, a uint64_t pet id goes
// to the next one. A plain literal such as 5 is an int and is taken as an index. A uint32_t fits
// both equally badly and makes the call ambiguous, so convert it to the meaning you want.
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetPetAttrInfoByInt32>(m_pPlayer, index); }
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(uint64_t petId) const { return Ask<&SPlayerFaceAnswers::GetPetAttrInfoByUint64>(m_pPlayer, petId); }
// While no table is set this gives 0, which looks just like the first index. GetPetAttrInfo with
// the same id returns a pointer, where null is easier to tell apart.
int32_t KPlayerFace::GetPetAttrIndex(uint64_t petId) const { return Ask<&SPlayerFaceAnswers::GetPetAttrIndex>(m_pPlayer, petId); }
// There are two results: the pet as the return value and its index through the reference. Test the
// pointer before trusting index, since index may still hold whatever the caller put in it.
SPetAttrInfo* KPlayerFace::FindKeptPet(int32_t& index, uint64_t petId) const { return Ask<&SPlayerFaceAnswers::FindKeptPet>(m_pPlayer, index, petId); }
SPetAttrInfo* KPlayerFace::GetOnDutyPet() const { return Ask<&SPlayerFaceAnswers::GetOnDutyPet>(m_pPlayer); }
uint64_t KPlayerFace::GetOnDutyPetActorID() const { return Ask<&SPlayerFaceAnswers::GetOnDutyPetActorID>(m_pPlayer); }
// The two GetOnDutyPetActor overloads return different types. A pet id gives a KPawnBase*, while
// an SPetPawnObject gives an SPetAttrInfo*. Using auto for the result hides which of the two was
// chosen.
KPawnBase* KPlayerFace::GetOnDutyPetActor(uint64_t petId) const { return Ask<&SPlayerFaceAnswers::GetOnDutyPetActorByUint64>(m_pPlayer, petId); }
SPetAttrInfo* KPlayerFace::GetOnDutyPetActor(SPetPawnObject pawn) const { return Ask<&SPlayerFaceAnswers::GetOnDutyPetActorBySPetPawnObject>(m_pPlayer, pawn); }
int KPlayerFace::C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg) const { return Ask<&SPlayerFaceAnswers::C2SPetCommand>(m_pPlayer, command, id, arg); }
// The 20 in the parameter has no force in C++: request is just a pointer, and a shorter array is
// accepted by the compiler. The caller has to provide the full 20 bytes.
int KPlayerFace::C2SPetStartEvolution(const uint8_t request[20]) const { return Ask<&SPlayerFaceAnswers::C2SPetStartEvolution>(m_pPlayer, request); }
CDeityKeyElf* KPlayerFace::GetDeityKeyElementElf(int32_t keyId) const { return Ask<&SPlayerFaceAnswers::GetDeityKeyElementElf>(m_pPlayer, keyId); }
int KPlayerFace::CheckSufficientGold(int64_t amount) const { return Ask<&SPlayerFaceAnswers::CheckSufficientGold>(m_pPlayer, amount); }
// No player is passed, so the answer can't depend on which face was used to call it.
// GetGameFunctionFlag, by contrast, passes m_pPlayer and a single bit number.
uint8_t KPlayerFace::GetGameFunctionFlagBytes(int32_t group) { return Ask<&SPlayerFaceAnswers::GetGameFunctionFlagBytes>(group); }
SPlayerMissionData* KPlayerFace::GetMissionData(int32_t type) const { return Ask<&SPlayerFaceAnswers::GetMissionData>(m_pPlayer, type); }
// type and slot are both outputs bound to the caller's variables. Give them values beforehand,
// because they are left alone when no table is set and the return value is then 0.
int32_t KPlayerFace::QueryTimerMissionIndex(int32_t& type, int32_t& slot) const { return Ask<&SPlayerFaceAnswers::QueryTimerMissionIndex>(m_pPlayer, type, slot); }
int32_t KPlayerFace::GetMissionItemCount(uint32_t itemId) const { return Ask<&SPlayerFaceAnswers::GetMissionItemCount>(m_pPlayer, itemId); }
// This count is 64 bits wide while GetMissionItemCount returns 32, so storing the result in an
// int32_t can lose the upper part.
int64_t KPlayerFace::GetMissionItemCountForQuest(uint32_t itemId, const SITEMATTR& item) const { return Ask<&SPlayerFaceAnswers::GetMissionItemCountForQuest>(m_pPlayer, itemId, item); }
uint8_t KPlayerFace::GetQuestKillCountBySlot(uint16_t missionId, int32_t slot) const { return Ask<&SPlayerFaceAnswers::GetQuestKillCountBySlot>(m_pPlayer, missionId, slot); }
int32_t KPlayerFace::QueryMissionCompleteByMonster(int32_t monsterKey, SMissionRequireState& state) const { return Ask<&SPlayerFaceAnswers::QueryMissionCompleteByMonster>(m_pPlayer, monsterKey, state); }
// out decays to a pointer, so the size of four is a promise by the caller that the compiler does
// not check. The elements keep their old contents while no table is set.
int32_t KPlayerFace::GetMissionBGData(int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) const { return Ask<&SPlayerFaceAnswers::GetMissionBGData>(m_pPlayer, value, questId, kind, out); }
uint64_t KPlayerFace::GetMissionMoney(int32_t kind) const { return Ask<&SPlayerFaceAnswers::GetMissionMoney>(m_pPlayer, kind); }
int KPlayerFace::CheckSufficientSilver(int64_t amount) const { return Ask<&SPlayerFaceAnswers::CheckSufficientSilver>(m_pPlayer, amount); }
int32_t KPlayerFace::GetBonusCount() const { return Ask<&SPlayerFaceAnswers::GetBonusCount>(m_pPlayer); }
int32_t KPlayerFace::GetBonusRounds() const { return Ask<&SPlayerFaceAnswers::GetBonusRounds>(m_pPlayer); }
int32_t KPlayerFace::CheckMissionRandomByGroup(int32_t group) const { return Ask<&SPlayerFaceAnswers::CheckMissionRandomByGroup>(m_pPlayer, group); }
int32_t KPlayerFace::CheckMissionRandomGroupByCompGroup(int32_t group) const { return Ask<&SPlayerFaceAnswers::CheckMissionRandomGroupByCompGroup>(m_pPlayer, group); }
// There is no return value to show whether the two outputs were written. Set reports and cycle to
// known values before calling.
void KPlayerFace::GetMissionRandomRecord(int32_t group, int32_t& reports, int32_t& cycle) const { Ask<&SPlayerFaceAnswers::GetMissionRandomRecord>(m_pPlayer, group, reports, cycle); }
uint16_t KPlayerFace::GetBattleGroundState() const { return Ask<&SPlayerFaceAnswers::GetBattleGroundState>(m_pPlayer); }
int KPlayerFace::SelectNpcFuncByTarget(int32_t function, int32_t open) const { return Ask<&SPlayerFaceAnswers::SelectNpcFuncByTarget>(m_pPlayer, function, open); }
uint8_t KPlayerFace::GetKeyChip() const { return Ask<&SPlayerFaceAnswers::GetKeyChip>(m_pPlayer); }
// The amount is passed on whole, with no lower or upper limit applied here; a negative one reaches
// the slot as it is.
void KPlayerFace::SetGold(int64_t gold) const { Ask<&SPlayerFaceAnswers::SetGold>(m_pPlayer, gold); }
// trial is read and the last three arguments are outputs. All three are the caller's own
// variables, so they must exist before the call, and they stay unchanged while no table is set.
void KPlayerFace::CalcPreviewConst(const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp, int32_t& outMaxMp) const { Ask<&SPlayerFaceAnswers::CalcPreviewConst>(m_pPlayer, trial, outTotal, outMaxHp, outMaxMp); }
void KPlayerFace::CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const { Ask<&SPlayerFaceAnswers::CopyLookInto>(m_pPlayer, doll, skippedAttachments); }
int KPlayerFace::C2SLobbyLoginOut(uint8_t enter) const { return Ask<&SPlayerFaceAnswers::C2SLobbyLoginOut>(m_pPlayer, enter); }
int KPlayerFace::C2SExitBattleReq() const { return Ask<&SPlayerFaceAnswers::C2SExitBattleReq>(m_pPlayer); }
// The slot works on the caller's reader itself and not on a copy, so any reading it does moves
// that reader on. Don't pass a reader that other code still expects to find at its old place.
int KPlayerFace::S2CBattleGroundResult(CMessageReader& message) const { return Ask<&SPlayerFaceAnswers::S2CBattleGroundResult>(m_pPlayer, message); }
int32_t KPlayerFace::GetMapType() const { return Ask<&SPlayerFaceAnswers::GetMapType>(m_pPlayer); }
// The text comes back as a new string by value, so the caller owns it and name may go away after
// the call. No player is passed, so the result can't depend on m_pPlayer.
KBasicString KPlayerFace::BattleNameMarkup(const KBasicString& name) { return Ask<&SPlayerFaceAnswers::BattleNameMarkup>(name); }
int KPlayerFace::C2SBranchWarp(uint32_t first, uint32_t second, uint8_t autoFlag) const { return Ask<&SPlayerFaceAnswers::C2SBranchWarp>(m_pPlayer, first, second, autoFlag); }
uint8_t KPlayerFace::GetBranchCode() const { return Ask<&SPlayerFaceAnswers::GetBranchCode>(m_pPlayer); }
uint32_t KPlayerFace::GetTargetCarrierPointID() const { return Ask<&SPlayerFaceAnswers::GetTargetCarrierPointID>(m_pPlayer); }
// Picks the target by id, while SetTargetPawn takes the actor itself. The two use separate slots,
// and neither goes through the other here.
int KPlayerFace::SetTargetPawnByRid(uint64_t id) const { return Ask<&SPlayerFaceAnswers::SetTargetPawnByRid>(m_pPlayer, id); }
// The id comes as two 32-bit words, low one first. Both are uint32_t, so swapping them compiles;
// for a 64-bit id of 0x100000002 the right call passes 2 and then 1.
int KPlayerFace::C2SLockAndHunt(uint8_t mode, uint32_t idLow, uint32_t idHigh) const { return Ask<&SPlayerFaceAnswers::C2SLockAndHunt>(m_pPlayer, mode, idLow, idHigh); }
// before is a reference here but a plain value in ShowItemResponseAfter, so a number the slot
// stores in this call can be carried by the caller into the later one. Give before a starting
// value, since it is not written while no table is set. Most of the other arguments are plain
// integers of similar types, so the compiler won't catch two that trade places.
void KPlayerFace::ShowItemResponseBefore(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t& before, int32_t growWeapon) const { Ask<&SPlayerFaceAnswers::ShowItemResponseBefore>(m_pPlayer, kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot, before, growWeapon); }
void KPlayerFace::ShowItemResponseAfter(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t before, int32_t growWeapon) const { Ask<&SPlayerFaceAnswers::ShowItemResponseAfter>(m_pPlayer, kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot, before, growWeapon); }
SPlayerItemState* KPlayerFace::ItemState() const { return Ask<&SPlayerFaceAnswers::ItemState>(m_pPlayer); }
int KPlayerFace::C2SIBUseResult(uint8_t first, uint8_t second) const { return Ask<&SPlayerFaceAnswers::C2SIBUseResult>(m_pPlayer, first, second); }
uint32_t KPlayerFace::GetStoragePageState(int32_t page) const { return Ask<&SPlayerFaceAnswers::GetStoragePageState>(m_pPlayer, page); }
// out can be pointed at a record by the slot, and that record is const for the caller. Begin with
// out as nullptr and test it as well as the result before reading from it.
int KPlayerFace::GetUnfixRaw_AccRentService(int32_t serviceType, const SRentServiceRaw*& out) const { return Ask<&SPlayerFaceAnswers::GetUnfixRaw_AccRentService>(m_pPlayer, serviceType, out); }
int KPlayerFace::C2SSortStorageItem(uint8_t page) const { return Ask<&SPlayerFaceAnswers::C2SSortStorageItem>(m_pPlayer, page); }
int KPlayerFace::C2SDropStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const { return Ask<&SPlayerFaceAnswers::C2SDropStorageItem>(m_pPlayer, itemId, slot, count); }
// The order differs from C2SMoveStorageItem and C2SDropStorageItem, which put itemId first. Here,
// and in C2STakeItem, the source slot and count come before it. An item id of 70000 passed first
// by mistake would be cut to slot 4464, which is 70000 minus 65536.
int KPlayerFace::C2SDepositItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const { return Ask<&SPlayerFaceAnswers::C2SDepositItem>(m_pPlayer, sourceSlot, count, itemId, targetSlot); }
int KPlayerFace::C2STakeItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const { return Ask<&SPlayerFaceAnswers::C2STakeItem>(m_pPlayer, sourceSlot, count, itemId, targetSlot); }
int KPlayerFace::C2SCutStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const { return Ask<&SPlayerFaceAnswers::C2SCutStorageItem>(m_pPlayer, itemId, slot, count); }
int KPlayerFace::S2CDepositStorage(CMessageReader& message) const { return Ask<&SPlayerFaceAnswers::S2CDepositStorage>(m_pPlayer, message); }
uint8_t KPlayerFace::GetGeneralPotentialLev() const { return Ask<&SPlayerFaceAnswers::GetGeneralPotentialLev>(m_pPlayer); }
uint8_t KPlayerFace::GetHPPotentialLev() const { return Ask<&SPlayerFaceAnswers::GetHPPotentialLev>(m_pPlayer); }
uint8_t KPlayerFace::GetMPPotentialLev() const { return Ask<&SPlayerFaceAnswers::GetMPPotentialLev>(m_pPlayer); }
// index is signed and goes to the slot without a range check, and the same holds for
// GetElemDefPotentialLev. Keep it within the range the slot accepts.
uint8_t KPlayerFace::GetElemAtkPotentialLev(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetElemAtkPotentialLev>(m_pPlayer, index); }
uint8_t KPlayerFace::GetElemDefPotentialLev(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetElemDefPotentialLev>(m_pPlayer, index); }
const SConstPoint* KPlayerFace::GetInvestConstPoint() const { return Ask<&SPlayerFaceAnswers::GetInvestConstPoint>(m_pPlayer); }
// type is an output and the return value is a second, separate answer, so both have to be kept.
// type is not touched while no table is set.
int32_t KPlayerFace::GetManufactType(int32_t& type) const { return Ask<&SPlayerFaceAnswers::GetManufactType>(m_pPlayer, type); }
int32_t KPlayerFace::GetLifeSkillLev(int32_t type) const { return Ask<&SPlayerFaceAnswers::GetLifeSkillLev>(m_pPlayer, type); }
uint8_t KPlayerFace::GetLifeSkillLev_Highest() const { return Ask<&SPlayerFaceAnswers::GetLifeSkillLev_Highest>(m_pPlayer); }
int32_t KPlayerFace::GetLearnedProductType(int32_t kind) const { return Ask<&SPlayerFaceAnswers::GetLearnedProductType>(m_pPlayer, kind); }
// This and TransLearnedIndex2ProductType ask two separate slots, and nothing here makes one undo
// the other. A change to the mapping behind one slot has to be matched in the other. While no
// table is set, both give 0 for any input.
int32_t KPlayerFace::TransProductType2LearnedIndex(int32_t type) const { return Ask<&SPlayerFaceAnswers::TransProductType2LearnedIndex>(m_pPlayer, type); }
int32_t KPlayerFace::TransLearnedIndex2ProductType(int32_t index) const { return Ask<&SPlayerFaceAnswers::TransLearnedIndex2ProductType>(m_pPlayer, index); }
int KPlayerFace::StartLifeSkillInstanceWarp(uint8_t kind, uint32_t value) const { return Ask<&SPlayerFaceAnswers::StartLifeSkillInstanceWarp>(m_pPlayer, kind, value); }
int32_t KPlayerFace::GetPlayerGuildSkill(uint16_t skillId, int32_t checkRank) const { return Ask<&SPlayerFaceAnswers::GetPlayerGuildSkill>(m_pPlayer, skillId, checkRank); }
int32_t KPlayerFace::IsMissionFlagSet(int32_t flag) const { return Ask<&SPlayerFaceAnswers::IsMissionFlagSet>(m_pPlayer, flag); }
int32_t KPlayerFace::IsMonsterFlagSet(int32_t flag) const { return Ask<&SPlayerFaceAnswers::IsMonsterFlagSet>(m_pPlayer, flag); }
// The list is returned by value, so changing it does not change the pets. Returning it, and making
// the empty one in Ask, need the full definition of KVector.
KVector<int32_t> KPlayerFace::GetPetLevels() const { return Ask<&SPlayerFaceAnswers::GetPetLevels>(m_pPlayer); }
int KPlayerFace::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) { return Ask<&SPlayerFaceAnswers::C2SSetGuideTip>(byCmdType, kind, value); }
// The target is named by npcObjectId and m_pPlayer is left out, so the call does not say which
// face it came from. The last four arguments are each one byte, so values above 255 lose their
// upper bits.
int KPlayerFace::C2SNPCFuncBegin(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1, uint8_t value2) { return Ask<&SPlayerFaceAnswers::C2SNPCFuncBegin>(npcObjectId, function, subCommand, value1, value2); }
void KPlayerFace::SetLastAnswerBoxCode(int32_t code) const { Ask<&SPlayerFaceAnswers::SetLastAnswerBoxCode>(m_pPlayer, code); }
int KPlayerFace::StartWarpByNpc() const { return Ask<&SPlayerFaceAnswers::StartWarpByNpc>(m_pPlayer); }
int KPlayerFace::StartWarpBySelf(uint8_t mode) const { return Ask<&SPlayerFaceAnswers::StartWarpBySelf>(m_pPlayer, mode); }
int KPlayerFace::CheckPassportUsable(int32_t slot) const { return Ask<&SPlayerFaceAnswers::CheckPassportUsable>(m_pPlayer, slot); }
// slot is the one 32-bit number among single bytes, and it stands before confirmed. If the two are
// swapped the call still compiles, with the slot cut to eight bits.
int KPlayerFace::C2SPassportWarp(uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed) const { return Ask<&SPlayerFaceAnswers::C2SPassportWarp>(m_pPlayer, kind, request, slot, confirmed); }
int KPlayerFace::C2SPetInstanceWarp(uint8_t tier) const { return Ask<&SPlayerFaceAnswers::C2SPetInstanceWarp>(m_pPlayer, tier); }
int KPlayerFace::C2SRevive(uint16_t choice) const { return Ask<&SPlayerFaceAnswers::C2SRevive>(m_pPlayer, choice); }
int KPlayerFace::C2SRevivePet(uint8_t kind) const { return Ask<&SPlayerFaceAnswers::C2SRevivePet>(m_pPlayer, kind); }
SPlayerTradeState* KPlayerFace::TradeState() const { return Ask<&SPlayerFaceAnswers::TradeState>(m_pPlayer); }
int KPlayerFace::C2SNPCTradeReq(const SNPCTRADEREQ& request) const { return Ask<&SPlayerFaceAnswers::C2SNPCTradeReq>(m_pPlayer, request); }
int KPlayerFace::S2CComposeDeityKey(CMessageReader& message) const { return Ask<&SPlayerFaceAnswers::S2CComposeDeityKey>(m_pPlayer, message); }
int KPlayerFace::C2SRepairEquip(uint8_t argument, uint8_t subCommand) const { return Ask<&SPlayerFaceAnswers::C2SRepairEquip>(m_pPlayer, argument, subCommand); }
// slot and count are both int32_t, so a swap goes unnoticed by the compiler, and negative values
// are passed on as they are.
int KPlayerFace::C2SAlchemyCrystalize(uint32_t itemId, int32_t slot, int32_t count) const { return Ask<&SPlayerFaceAnswers::C2SAlchemyCrystalize>(m_pPlayer, itemId, slot, count); }
int KPlayerFace::C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request) const { return Ask<&SPlayerFaceAnswers::C2SEquipIdentifyCommit>(m_pPlayer, request); }
int KPlayerFace::C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request) const { return Ask<&SPlayerFaceAnswers::C2SGrowWeaponUpgradeCommit>(m_pPlayer, request); }
int KPlayerFace::C2SPaymentUnbindCommit(const SPaymentUnbindRequest& request) const { return Ask<&SPlayerFaceAnswers::C2SPaymentUnbindCommit>(m_pPlayer, request); }
int32_t KPlayerFace::GetTalentValuePlus20() const { return Ask<&SPlayerFaceAnswers::GetTalentValuePlus20>(m_pPlayer); }
const SForgeNameData* KPlayerFace::GetForgeNameData(int32_t place, uint32_t index) const { return Ask<&SPlayerFaceAnswers::GetForgeNameData>(m_pPlayer, place, index); }
int32_t KPlayerFace::GetPackageEquipMatchCount(uint32_t itemId) const { return Ask<&SPlayerFaceAnswers::GetPackageEquipMatchCount>(m_pPlayer, itemId); }
int32_t KPlayerFace::IsEnalbeBonusIBBackpack() const { return Ask<&SPlayerFaceAnswers::IsEnalbeBonusIBBackpack>(m_pPlayer); }
int32_t KPlayerFace::IsEnalbePaymentIBBackpack() const { return Ask<&SPlayerFaceAnswers::IsEnalbePaymentIBBackpack>(m_pPlayer); }
int32_t KPlayerFace::GetIBBackpackGridNum() const { return Ask<&SPlayerFaceAnswers::GetIBBackpackGridNum>(m_pPlayer); }
int32_t KPlayerFace::GetIBBackpackUsedGridNum() const { return Ask<&SPlayerFaceAnswers::GetIBBackpackUsedGridNum>(m_pPlayer); }
int32_t KPlayerFace::GetBackpackGridNum_NoBattleIB() const { return Ask<&SPlayerFaceAnswers::GetBackpackGridNum_NoBattleIB>(m_pPlayer); }
int KPlayerFace::C2SItemManufact(const SItemManufactRequest& request) const { return Ask<&SPlayerFaceAnswers::C2SItemManufact>(m_pPlayer, request); }
// Takes the same request type as C2SItemManufact; just the slot tells them apart. A request built
// for one is accepted by the other, so the caller must choose the right method.
int KPlayerFace::C2SSiegeManufact(const SItemManufactRequest& request) const { return Ask<&SPlayerFaceAnswers::C2SSiegeManufact>(m_pPlayer, request); }
// Unlike the manufacture calls above it, this one takes a pointer, so null is possible and is
// passed on without a test.
int KPlayerFace::C2SPoisonManufacture(const SPoisonManufactureRequest* request) const { return Ask<&SPlayerFaceAnswers::C2SPoisonManufacture>(m_pPlayer, request); }
int KPlayerFace::CheckItemUsable(uint32_t itemId) const { return Ask<&SPlayerFaceAnswers::CheckItemUsable>(m_pPlayer, itemId); }
uint16_t KPlayerFace::GetDefeatCount(uint16_t npcId) const { return Ask<&SPlayerFaceAnswers::GetDefeatCount>(m_pPlayer, npcId); }
// count is 16 bits wide, matching what GetDefeatCount returns. A wider total is cut before it gets
// here: 65536 would arrive as 0.
int KPlayerFace::S2cUpdateDefeatData(uint16_t npcId, uint16_t count) const { return Ask<&SPlayerFaceAnswers::S2cUpdateDefeatData>(m_pPlayer, npcId, count); }
int KPlayerFace::GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const { return Ask<&SPlayerFaceAnswers::GetEntitleFlagByType>(m_pPlayer, fileIndex, flagId); }
int32_t KPlayerFace::GetMultiJobCount() const { return Ask<&SPlayerFaceAnswers::GetMultiJobCount>(m_pPlayer); }
// index is not compared with GetMultiJobCount here. A loop should stop at that count and still
// test each pointer, because the count and the entries come from separate calls.
SMultiJobInfo* KPlayerFace::GetMultiJobInfo(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetMultiJobInfo>(m_pPlayer, index); }
SPlayerJobState* KPlayerFace::JobState() const { return Ask<&SPlayerFaceAnswers::JobState>(m_pPlayer); }
int KPlayerFace::C2SNewSessionGuideInfo(int32_t funcType) const { return Ask<&SPlayerFaceAnswers::C2SNewSessionGuideInfo>(m_pPlayer, funcType); }
// A false result can leave seconds and missionId unwritten, as it does while no table is set, so
// use them just after a true one.
bool KPlayerFace::QueryTimerMissionRemain(int32_t type, float& seconds, uint16_t& missionId) const { return Ask<&SPlayerFaceAnswers::QueryTimerMissionRemain>(m_pPlayer, type, seconds, missionId); }
// The whole list goes on by reference, an empty one included, and no player is passed. Duplicates
// are not removed here.
int KPlayerFace::C2SSetMissionTip(uint8_t operation, const std::vector<uint16_t>& missionIds) { return Ask<&SPlayerFaceAnswers::C2SSetMissionTip>(operation, missionIds); }
// blendSeconds is the third argument here but the second in StartZoomOut, with an int32_t in
// between. Passing 0.5f as the second argument compiles and is cut to 0, and the next number is
// then taken as the seconds.
void KPlayerFace::StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) const { Ask<&SPlayerFaceAnswers::StartZoomIn>(m_pPlayer, target, useTargetFacing, blendSeconds, saveCamera); }
int KPlayerFace::C2SUseSkill(uint16_t skillId, uint8_t level, int32_t slot) const { return Ask<&SPlayerFaceAnswers::C2SUseSkill>(m_pPlayer, skillId, level, slot); }
bool KPlayerFace::IsItemInStall(uint32_t itemId) const { return Ask<&SPlayerFaceAnswers::IsItemInStall>(m_pPlayer, itemId); }
// The two C2SGMCmd overloads differ in the type of the text and go to differently named slots,
// this one for a KBasicString and the later one for a KVector of SGMTextCell. Adding a third form
// needs another slot as well as another overload.
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route) const { return Ask<&SPlayerFaceAnswers::C2SGMCmdByKBasicString>(m_pPlayer, commandId, text, route); }
int32_t KPlayerFace::GetPause() const { return Ask<&SPlayerFaceAnswers::GetPause>(m_pPlayer); }
int KPlayerFace::IsInSafeArea() const { return Ask<&SPlayerFaceAnswers::IsInSafeArea>(m_pPlayer); }
int32_t KPlayerFace::SetGameFunctionFlag(int32_t group, int32_t bit, int32_t on) const { return Ask<&SPlayerFaceAnswers::SetGameFunctionFlag>(m_pPlayer, group, bit, on); }
int KPlayerFace::C2SBattleInfoReq() const { return Ask<&SPlayerFaceAnswers::C2SBattleInfoReq>(m_pPlayer); }
int KPlayerFace::StartLocationSubBranchWarp() const { return Ask<&SPlayerFaceAnswers::StartLocationSubBranchWarp>(m_pPlayer); }
int KPlayerFace::C2STeamMapNotify(float x, float y) const { return Ask<&SPlayerFaceAnswers::C2STeamMapNotify>(m_pPlayer, x, y); }
int KPlayerFace::IsShowCarrierPoint(uint32_t carrierPointId) const { return Ask<&SPlayerFaceAnswers::IsShowCarrierPoint>(m_pPlayer, carrierPointId); }
SLearnSkillInfo* KPlayerFace::GetLearnSkillInfo() const { return Ask<&SPlayerFaceAnswers::GetLearnSkillInfo>(m_pPlayer); }
int KPlayerFace::CheckSkillLimit(const SSkillAttr& skill, KPawnBase* target) const { return Ask<&SPlayerFaceAnswers::CheckSkillLimit>(m_pPlayer, skill, target); }
int KPlayerFace::C2SUpgradeSkill(const KVector<uint32_t>& entries, uint16_t value) const { return Ask<&SPlayerFaceAnswers::C2SUpgradeSkill>(m_pPlayer, entries, value); }
uint32_t KPlayerFace::GetLifeSkillExp(int32_t type) const { return Ask<&SPlayerFaceAnswers::GetLifeSkillExp>(m_pPlayer, type); }
uint32_t KPlayerFace::GetLifeSkillData(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetLifeSkillData>(m_pPlayer, index); }
// Nothing is returned and there is no output argument, so any result has to be kept by the slot on
// the player's side. Callers must read it back through another call.
void KPlayerFace::CalcLifeSkillMaxExp(int32_t type) const { Ask<&SPlayerFaceAnswers::CalcLifeSkillMaxExp>(m_pPlayer, type); }
int32_t KPlayerFace::GetGMLevel() const { return Ask<&SPlayerFaceAnswers::GetGMLevel>(m_pPlayer); }
int32_t KPlayerFace::GetLeaveBoxShown() const { return Ask<&SPlayerFaceAnswers::GetLeaveBoxShown>(m_pPlayer); }
void KPlayerFace::SetLeaveBoxShown(int32_t shown) const { Ask<&SPlayerFaceAnswers::SetLeaveBoxShown>(m_pPlayer, shown); }
uint8_t KPlayerFace::GetMonsterBookActive() const { return Ask<&SPlayerFaceAnswers::GetMonsterBookActive>(m_pPlayer); }
int32_t KPlayerFace::AddDebugBoundingBox(int32_t index, float delta) const { return Ask<&SPlayerFaceAnswers::AddDebugBoundingBox>(m_pPlayer, index, delta); }
uint8_t KPlayerFace::GetPawnFlag() const { return Ask<&SPlayerFaceAnswers::GetPawnFlag>(m_pPlayer); }
uint8_t KPlayerFace::GetFollowMission() const { return Ask<&SPlayerFaceAnswers::GetFollowMission>(m_pPlayer); }
// A separate slot from GetPlayerHeadInfo, though both return the same pointer type. Don't treat
// them as interchangeable, and test the result for null.
CPlayerHeadInfo* KPlayerFace::FindPlayerHeadInfo() const { return Ask<&SPlayerFaceAnswers::FindPlayerHeadInfo>(m_pPlayer); }
int KPlayerFace::C2SPlayMotion(uint8_t motionId) const { return Ask<&SPlayerFaceAnswers::C2SPlayMotion>(m_pPlayer, motionId); }
int KPlayerFace::C2SPlayMotionSymbol(uint8_t emotionId) const { return Ask<&SPlayerFaceAnswers::C2SPlayMotionSymbol>(m_pPlayer, emotionId); }
int32_t KPlayerFace::GetItemMotion(uint32_t key) const { return Ask<&SPlayerFaceAnswers::GetItemMotion>(m_pPlayer, key); }
void KPlayerFace::UpdateShortcutUI() const { Ask<&SPlayerFaceAnswers::UpdateShortcutUI>(m_pPlayer); }
int KPlayerFace::SetTargetPawn(KActor* actor) const { return Ask<&SPlayerFaceAnswers::SetTargetPawn>(m_pPlayer, actor); }
int KPlayerFace::C2SStartAtk() const { return Ask<&SPlayerFaceAnswers::C2SStartAtk>(m_pPlayer); }
void KPlayerFace::ClearDisplayMark(KPawnBase* pawn) const { Ask<&SPlayerFaceAnswers::ClearDisplayMark>(m_pPlayer, pawn); }
void KPlayerFace::SetDisplayMark1(KPawnBase* pawn) const { Ask<&SPlayerFaceAnswers::SetDisplayMark1>(m_pPlayer, pawn); }
// The caster is passed in, so any pawn can be checked, not just the face's player. skill is a
// pointer here and may be null, while CheckSkillLimit and the other checks that are tied to the
// face take it by reference.
int KPlayerFace::CheckSkill(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target) { return Ask<&SPlayerFaceAnswers::CheckSkill>(caster, skill, target); }
void KPlayerFace::ResponseSkillError(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck) { Ask<&SPlayerFaceAnswers::ResponseSkillError>(caster, skillId, level, code, localCheck); }
int KPlayerFace::IsAttachShield() const { return Ask<&SPlayerFaceAnswers::IsAttachShield>(m_pPlayer); }
int32_t KPlayerFace::GetTempEquip() const { return Ask<&SPlayerFaceAnswers::GetTempEquip>(m_pPlayer); }
KEmitterActor* KPlayerFace::GetTargetMark() const { return Ask<&SPlayerFaceAnswers::GetTargetMark>(m_pPlayer); }
KEmitterActor* KPlayerFace::GetEnemyMark() const { return Ask<&SPlayerFaceAnswers::GetEnemyMark>(m_pPlayer); }
uint64_t KPlayerFace::GetFollowMissionTarget() const { return Ask<&SPlayerFaceAnswers::GetFollowMissionTarget>(m_pPlayer); }
int KPlayerFace::execC2SInvitePCTOPCTrade(uint64_t targetId) const { return Ask<&SPlayerFaceAnswers::execC2SInvitePCTOPCTrade>(m_pPlayer, targetId); }
void KPlayerFace::IdleMotion(uint8_t play) const { Ask<&SPlayerFaceAnswers::IdleMotion>(m_pPlayer, play); }
// Two kinds of nothing are possible: no value at all, or a value holding an empty vector. Before a
// table is set it is the first. Test the optional before looking at the vector, and don't treat
// the two as the same.
std::optional<std::vector<uint32_t>> KPlayerFace::GetActivePetSoulPactTalents() const { return Ask<&SPlayerFaceAnswers::GetActivePetSoulPactTalents>(m_pPlayer); }
// skillId and level are 32 bits here but 16 and 8 bits in C2SUseSkill. A level of 256 passes
// through this method unchanged, but would become 0 in the player's version.
int KPlayerFace::C2SPetUseSkill(int32_t skillId, int32_t level, uint64_t petId) const { return Ask<&SPlayerFaceAnswers::C2SPetUseSkill>(m_pPlayer, skillId, level, petId); }
int KPlayerFace::C2SPetFightType(int32_t fightType) const { return Ask<&SPlayerFaceAnswers::C2SPetFightType>(m_pPlayer, fightType); }
int KPlayerFace::C2SPetMoveType(int32_t moveType) const { return Ask<&SPlayerFaceAnswers::C2SPetMoveType>(m_pPlayer, moveType); }
int KPlayerFace::C2SMobControlAtkTarget() const { return Ask<&SPlayerFaceAnswers::C2SMobControlAtkTarget>(m_pPlayer); }
int KPlayerFace::C2SCuddlePet() const { return Ask<&SPlayerFaceAnswers::C2SCuddlePet>(m_pPlayer); }
int KPlayerFace::C2SPlayPet() const { return Ask<&SPlayerFaceAnswers::C2SPlayPet>(m_pPlayer); }
int KPlayerFace::C2SChangeInCmdPet(uint64_t petId) const { return Ask<&SPlayerFaceAnswers::C2SChangeInCmdPet>(m_pPlayer, petId); }
int KPlayerFace::C2SSetPetFuseUIData(uint64_t petId) const { return Ask<&SPlayerFaceAnswers::C2SSetPetFuseUIData>(m_pPlayer, petId); }
int KPlayerFace::C2SHatchPet(uint32_t itemId, uint8_t slot) const { return Ask<&SPlayerFaceAnswers::C2SHatchPet>(m_pPlayer, itemId, slot); }
int KPlayerFace::C2SChangePetName(const KBasicString& name, uint64_t petId) const { return Ask<&SPlayerFaceAnswers::C2SChangePetName>(m_pPlayer, name, petId); }
int KPlayerFace::C2SSetRevivePet() const { return Ask<&SPlayerFaceAnswers::C2SSetRevivePet>(m_pPlayer); }
int KPlayerFace::C2SReleasePet(int32_t index, uint16_t kindId) const { return Ask<&SPlayerFaceAnswers::C2SReleasePet>(m_pPlayer, index, kindId); }
int KPlayerFace::execC2SPCTOPCTradeSelectItem(const SPCTOPCTRADESELECT& record) const { return Ask<&SPlayerFaceAnswers::execC2SPCTOPCTradeSelectItem>(m_pPlayer, record); }
uint8_t KPlayerFace::GetDNAKeyValue() const { return Ask<&SPlayerFaceAnswers::GetDNAKeyValue>(m_pPlayer); }
// The pointer and HasExpKeySlot come from separate slots. They agree while no table is set, giving
// null and false, but after that it is still safest to test the pointer that is about to be used.
const SExpKeySlotData* KPlayerFace::GetExpKeySlot() const { return Ask<&SPlayerFaceAnswers::GetExpKeySlot>(m_pPlayer); }
bool KPlayerFace::HasExpKeySlot() const { return Ask<&SPlayerFaceAnswers::HasExpKeySlot>(m_pPlayer); }
int KPlayerFace::C2SUseDeityKey() const { return Ask<&SPlayerFaceAnswers::C2SUseDeityKey>(m_pPlayer); }
int32_t KPlayerFace::IsMonsterZoneOpened(int32_t zone) const { return Ask<&SPlayerFaceAnswers::IsMonsterZoneOpened>(m_pPlayer, zone); }
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) const { return Ask<&SPlayerFaceAnswers::C2SGMCmdBySGMTextCells>(m_pPlayer, commandId, cells, route); }
int KPlayerFace::StartDNAWarpByNpc(uint8_t index) const { return Ask<&SPlayerFaceAnswers::StartDNAWarpByNpc>(m_pPlayer, index); }
int KPlayerFace::StartMarriageWarpByNpc(uint8_t index) const { return Ask<&SPlayerFaceAnswers::StartMarriageWarpByNpc>(m_pPlayer, index); }
int KPlayerFace::IsRejectGuider(const KBasicString& name) const { return Ask<&SPlayerFaceAnswers::IsRejectGuider>(m_pPlayer, name); }
uint16_t KPlayerFace::GetGuidePoints() const { return Ask<&SPlayerFaceAnswers::GetGuidePoints>(m_pPlayer); }
// The player comes as a face by value rather than from m_pPlayer, so the caller's own face is not
// changed by anything done to the parameter. data is untyped and its size is passed beside it
// without a check.
bool KPlayerFace::BoxCodeAction(KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size) { return Ask<&SPlayerFaceAnswers::BoxCodeAction>(player, answer, code, data, size); }
int KPlayerFace::C2SKeepStall(uint8_t kind) const { return Ask<&SPlayerFaceAnswers::C2SKeepStall>(m_pPlayer, kind); }
int32_t KPlayerFace::GetJobLevel() const { return Ask<&SPlayerFaceAnswers::GetJobLevel>(m_pPlayer); }
SPlayerActivityState* KPlayerFace::ActivityState() const { return Ask<&SPlayerFaceAnswers::ActivityState>(m_pPlayer); }
bool KPlayerFace::GetSignFlagUnfixDataByFlagID(int32_t flagId) const { return Ask<&SPlayerFaceAnswers::GetSignFlagUnfixDataByFlagID>(m_pPlayer, flagId); }
uint64_t KPlayerFace::GetGatherActorID() const { return Ask<&SPlayerFaceAnswers::GetGatherActorID>(m_pPlayer); }
// The id is stored and read back at the same 64-bit width, so nothing is lost between this and
// GetGatherActorID. The method does not check that an actor with this id exists.
void KPlayerFace::SetGatherActorID(uint64_t actorId) const { Ask<&SPlayerFaceAnswers::SetGatherActorID>(m_pPlayer, actorId); }
int KPlayerFace::SetCurrentState(int32_t id, int32_t interrupt, float param) const { return Ask<&SPlayerFaceAnswers::SetCurrentState>(m_pPlayer, id, interrupt, param); }
int32_t KPlayerFace::GetCurrentStateID() const { return Ask<&SPlayerFaceAnswers::GetCurrentStateID>(m_pPlayer); }
void KPlayerFace::ClearPressKeyBoard() const { Ask<&SPlayerFaceAnswers::ClearPressKeyBoard>(m_pPlayer); }
int KPlayerFace::ClientEvent_ClickPlayer(KPawnBase* pawn, int32_t follow) const { return Ask<&SPlayerFaceAnswers::ClientEvent_ClickPlayer>(m_pPlayer, pawn, follow); }
const KBasicString& KPlayerFace::GetGuildName() const { return Ask<&SPlayerFaceAnswers::GetGuildName>(m_pPlayer); }
int32_t KPlayerFace::GetGuildLevel() const { return Ask<&SPlayerFaceAnswers::GetGuildLevel>(m_pPlayer); }
uint16_t KPlayerFace::GetGuildCapeID() const { return Ask<&SPlayerFaceAnswers::GetGuildCapeID>(m_pPlayer); }
int32_t KPlayerFace::GetShowSlogan() const { return Ask<&SPlayerFaceAnswers::GetShowSlogan>(m_pPlayer); }
uint8_t KPlayerFace::GetArmyRank() const { return Ask<&SPlayerFaceAnswers::GetArmyRank>(m_pPlayer); }
int32_t KPlayerFace::GetCharRecordPVPValue() const { return Ask<&SPlayerFaceAnswers::GetCharRecordPVPValue>(m_pPlayer); }
const KBasicString& KPlayerFace::GetStallName() const { return Ask<&SPlayerFaceAnswers::GetStallName>(m_pPlayer); }
const KBasicString& KPlayerFace::GetStallMessage() const { return Ask<&SPlayerFaceAnswers::GetStallMessage>(m_pPlayer); }
// The bone index comes back through index, which GetBonePosition then takes. Look at the result
// first: if index was not written, the position would be asked for whatever bone number the
// caller's variable held.
int KPlayerFace::GetBoneIndexByName(const KBasicString& name, uint16_t& index) const { return Ask<&SPlayerFaceAnswers::GetBoneIndexByName>(m_pPlayer, name, index); }
KVector3 KPlayerFace::GetBonePosition(uint16_t bone) const { return Ask<&SPlayerFaceAnswers::GetBonePosition>(m_pPlayer, bone); }
int KPlayerFace::IsControllerInStall() const { return Ask<&SPlayerFaceAnswers::IsControllerInStall>(m_pPlayer); }
uint16_t KPlayerFace::GetLearnSkillValue() const { return Ask<&SPlayerFaceAnswers::GetLearnSkillValue>(m_pPlayer); }
int32_t KPlayerFace::GetLearnSkillTalentCount() const { return Ask<&SPlayerFaceAnswers::GetLearnSkillTalentCount>(m_pPlayer); }
// index should stay below GetLearnSkillTalentCount, as it is not checked here. While no table is
// set the count is 0, so a loop over it makes no calls at all.
uint16_t KPlayerFace::GetLearnSkillTalent(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetLearnSkillTalent>(m_pPlayer, index); }
int32_t KPlayerFace::GetSkipCursorUpdate() const { return Ask<&SPlayerFaceAnswers::GetSkipCursorUpdate>(m_pPlayer); }
int KPlayerFace::CheckSkillRequest(const SSkillAttr& skill, KPawnBase* target) const { return Ask<&SPlayerFaceAnswers::CheckSkillRequest>(m_pPlayer, skill, target); }
int KPlayerFace::CheckSkillStatus(const SSkillAttr& skill, KPawnBase* target) const { return Ask<&SPlayerFaceAnswers::CheckSkillStatus>(m_pPlayer, skill, target); }
int KPlayerFace::CheckSkillState(const SSkillAttr& skill, KPawnBase* target) const { return Ask<&SPlayerFaceAnswers::CheckSkillState>(m_pPlayer, skill, target); }
int KPlayerFace::CheckSkillTarget(const SSkillAttr& skill, KPawnBase* target) const { return Ask<&SPlayerFaceAnswers::CheckSkillTarget>(m_pPlayer, skill, target); }
int32_t KPlayerFace::GetTalentValuePlus60() const { return Ask<&SPlayerFaceAnswers::GetTalentValuePlus60>(m_pPlayer); }
int32_t KPlayerFace::GetTalentFlag(int32_t index) const { return Ask<&SPlayerFaceAnswers::GetTalentFlag>(m_pPlayer, index); }
int KPlayerFace::IsTurnModel() const { return Ask<&SPlayerFaceAnswers::IsTurnModel>(m_pPlayer); }
STurnData* KPlayerFace::GetNowTurnAttr() const { return Ask<&SPlayerFaceAnswers::GetNowTurnAttr>(m_pPlayer); }
int KPlayerFace::IsTurnWithoutHeadAnchor() const {
    return Ask<&SPlayerFaceAnswers::IsTurnWithoutHeadAnchor>(m_pPlayer);
}
int KPlayerFace::IsRiding() const { return Ask<&SPlayerFaceAnswers::IsRiding>(m_pPlayer); }
int32_t KPlayerFace::GetRideItemID() const { return Ask<&SPlayerFaceAnswers::GetRideItemID>(m_pPlayer); }
float KPlayerFace::GetUnscaledCollisionTop() const { return Ask<&SPlayerFaceAnswers::GetUnscaledCollisionTop>(m_pPlayer); }
// out is in fact a pointer to float, so the caller must make sure there is room for three values.
// Clear them first if the result is not going to be tested.
int KPlayerFace::GetRidingCameraPosData(float out[3], int32_t riding, int32_t mountIndex) const { return Ask<&SPlayerFaceAnswers::GetRidingCameraPosData>(m_pPlayer, out, riding, mountIndex); }
CMeshActorState* KPlayerFace::GetResourceState() const { return Ask<&SPlayerFaceAnswers::GetResourceState>(m_pPlayer); }
float KPlayerFace::GetCurKeyFrame() const { return Ask<&SPlayerFaceAnswers::GetCurKeyFrame>(m_pPlayer); }
KActor* KPlayerFace::GetAttachment(int32_t slot) const { return Ask<&SPlayerFaceAnswers::GetAttachment>(m_pPlayer, slot); }
// glows decays to a pointer to the first KEmitterActor*, so its stated length is not enforced and
// the caller must supply kDefenseEmitters entries. The slot can replace the pointers in that
// array. doll, look and mountDoll are passed on without a null test.
int KPlayerFace::DressDollFromWorn(KSkeletalMeshActor* doll, const KPlayerBase* look, KSkeletalMeshActor* mountDoll, KEmitterActor* glows[kDefenseEmitters]) const { return Ask<&SPlayerFaceAnswers::DressDollFromWorn>(m_pPlayer, doll, look, mountDoll, glows); }
void KPlayerFace::CopyDollLook(KSkeletalMeshActor* doll, bool full) const { Ask<&SPlayerFaceAnswers::CopyDollLook>(m_pPlayer, doll, full); }
int KPlayerFace::DollIdleMotion(KBasicString& name) const { return Ask<&SPlayerFaceAnswers::DollIdleMotion>(m_pPlayer, name); }
// The package slot comes first and the worn position second, both int32_t. SetUnuseEquipPackage
// takes the position alone, so don't hand it the slot number used here.
int KPlayerFace::SetUseEquipPackage(int32_t slot, int32_t position) const { return Ask<&SPlayerFaceAnswers::SetUseEquipPackage>(m_pPlayer, slot, position); }
int KPlayerFace::SetUnuseEquipPackage(int32_t position) const { return Ask<&SPlayerFaceAnswers::SetUnuseEquipPackage>(m_pPlayer, position); }
SStateData* KPlayerFace::GetAssignTurnState() const { return Ask<&SPlayerFaceAnswers::GetAssignTurnState>(m_pPlayer); }
uint8_t KPlayerFace::GetPrepTurnEquipGroup() const { return Ask<&SPlayerFaceAnswers::GetPrepTurnEquipGroup>(m_pPlayer); }
int32_t KPlayerFace::GetNowTurnStateAttrSize() const { return Ask<&SPlayerFaceAnswers::GetNowTurnStateAttrSize>(m_pPlayer); }
// Meant to be used with GetNowTurnStateAttrSize, which gives the number of entries; index is not
// checked against it here. out is a reference to the caller's pointer, so start it as nullptr and
// test it after the call.
int KPlayerFace::GetNowTurnStateAttr(int32_t index, SStateData*& out) const { return Ask<&SPlayerFaceAnswers::GetNowTurnStateAttr>(m_pPlayer, index, out); }
int32_t KPlayerFace::GetBaseConstValue(int32_t type) const { return Ask<&SPlayerFaceAnswers::GetBaseConstValue>(m_pPlayer, type); }
int32_t KPlayerFace::GetTotalConstValue(int32_t type) const { return Ask<&SPlayerFaceAnswers::GetTotalConstValue>(m_pPlayer, type); }
// A bare pointer to bytes with no length. The caller has to know how many bytes may be read and
// must not write through it or free it.
const uint8_t* KPlayerFace::GetHairColor() const { return Ask<&SPlayerFaceAnswers::GetHairColor>(m_pPlayer); }
uint8_t KPlayerFace::GetAlphaLevel() const { return Ask<&SPlayerFaceAnswers::GetAlphaLevel>(m_pPlayer); }
// As with GetRidingCameraPosData, the array size is not enforced: out is a pointer and needs room
// for two uint32_t values. Both stay unwritten while no table is set.
int KPlayerFace::GetDefaultBoundingBoxData(uint32_t out[2], int32_t riding, int32_t mountIndex) const { return Ask<&SPlayerFaceAnswers::GetDefaultBoundingBoxData>(m_pPlayer, out, riding, mountIndex); }
