#include "base/KPlayerFace.h"

#include <type_traits>

#include "core/KVector.h"

namespace {
// What a reading gives before the pawn's answers are set (only while the
// program's static objects are made): the value-initialised result, an
// empty object for a reference, nothing for a call.
template <class R>
R NoAnswer() {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_reference_v<R>) {
        static std::remove_cvref_t<R> none{};
        return none;
    } else {
        return R{};
    }
}
}  // namespace

KPlayerFace KPlayerFace::MainPlayer() {
    return s_pAnswers ? s_pAnswers->MainPlayer() : NoAnswer<KPlayerFace>();
}
KPlayerFace KPlayerFace::Of(KActor* actor) {
    return s_pAnswers ? s_pAnswers->Of(actor) : NoAnswer<KPlayerFace>();
}
int KPlayerFace::IsMainPlayer(const KActor* actor) {
    return s_pAnswers ? s_pAnswers->IsMainPlayerByKActorPtr(actor) : NoAnswer<int>();
}
int KPlayerFace::IsMainPlayer() const {
    return s_pAnswers ? s_pAnswers->IsMainPlayer(m_pPlayer) : NoAnswer<int>();
}
uint64_t KPlayerFace::GetObjectId() const {
    return s_pAnswers ? s_pAnswers->GetObjectId(m_pPlayer) : NoAnswer<uint64_t>();
}
uint64_t KPlayerFace::GetObjectID() const {
    return s_pAnswers ? s_pAnswers->GetObjectID(m_pPlayer) : NoAnswer<uint64_t>();
}
const KBasicString& KPlayerFace::GetName() const {
    return s_pAnswers ? s_pAnswers->GetName(m_pPlayer) : NoAnswer<const KBasicString&>();
}
const KBasicString& KPlayerFace::GetNickName() const {
    return s_pAnswers ? s_pAnswers->GetNickName(m_pPlayer) : NoAnswer<const KBasicString&>();
}
uint8_t KPlayerFace::GetLev() const {
    return s_pAnswers ? s_pAnswers->GetLev(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetCharacterType() const {
    return s_pAnswers ? s_pAnswers->GetCharacterType(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetRace() const {
    return s_pAnswers ? s_pAnswers->GetRace(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetGender() const {
    return s_pAnswers ? s_pAnswers->GetGender(m_pPlayer) : NoAnswer<uint8_t>();
}
uint16_t KPlayerFace::GetCareer() const {
    return s_pAnswers ? s_pAnswers->GetCareer(m_pPlayer) : NoAnswer<uint16_t>();
}
int32_t KPlayerFace::GetJobLev() const {
    return s_pAnswers ? s_pAnswers->GetJobLev(m_pPlayer) : NoAnswer<int32_t>();
}
int KPlayerFace::IsDead() const {
    return s_pAnswers ? s_pAnswers->IsDead(m_pPlayer) : NoAnswer<int>();
}
int32_t KPlayerFace::GetHP() const {
    return s_pAnswers ? s_pAnswers->GetHP(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetMP() const {
    return s_pAnswers ? s_pAnswers->GetMP(m_pPlayer) : NoAnswer<int32_t>();
}
uint32_t KPlayerFace::GetCampMask() const {
    return s_pAnswers ? s_pAnswers->GetCampMask(m_pPlayer) : NoAnswer<uint32_t>();
}
uint64_t KPlayerFace::GetGuildID() const {
    return s_pAnswers ? s_pAnswers->GetGuildID(m_pPlayer) : NoAnswer<uint64_t>();
}
KVector3 KPlayerFace::GetPos() const {
    return s_pAnswers ? s_pAnswers->GetPos(m_pPlayer) : NoAnswer<KVector3>();
}
SMapData* KPlayerFace::GetNowMapData() const {
    return s_pAnswers ? s_pAnswers->GetNowMapData(m_pPlayer) : NoAnswer<SMapData*>();
}
int64_t KPlayerFace::GetGold() const {
    return s_pAnswers ? s_pAnswers->GetGold(m_pPlayer) : NoAnswer<int64_t>();
}
int64_t KPlayerFace::GetSilver() const {
    return s_pAnswers ? s_pAnswers->GetSilver(m_pPlayer) : NoAnswer<int64_t>();
}
int32_t KPlayerFace::GetGameFunctionFlag(int32_t group, int32_t bit) const {
    return s_pAnswers ? s_pAnswers->GetGameFunctionFlag(m_pPlayer, group, bit) : NoAnswer<int32_t>();
}
KOrvansController* KPlayerFace::GetController() const {
    return s_pAnswers ? s_pAnswers->GetController(m_pPlayer) : NoAnswer<KOrvansController*>();
}
KPlayerController* KPlayerFace::GetPlayerController() const {
    return s_pAnswers ? s_pAnswers->GetPlayerController(m_pPlayer) : NoAnswer<KPlayerController*>();
}
KMainPlayerController* KPlayerFace::GetMainController() const {
    return s_pAnswers ? s_pAnswers->GetMainController(m_pPlayer) : NoAnswer<KMainPlayerController*>();
}
KPawnBase* KPlayerFace::GetTargetPawn() const {
    return s_pAnswers ? s_pAnswers->GetTargetPawn(m_pPlayer) : NoAnswer<KPawnBase*>();
}
int32_t KPlayerFace::GetBranchNumber() const {
    return s_pAnswers ? s_pAnswers->GetBranchNumber(m_pPlayer) : NoAnswer<int32_t>();
}
int KPlayerFace::CheckPlayerIsLeader() const {
    return s_pAnswers ? s_pAnswers->CheckPlayerIsLeader(m_pPlayer) : NoAnswer<int>();
}
const SDeityKeyData* KPlayerFace::GetDeityKeyByID(int32_t keyId) const {
    return s_pAnswers ? s_pAnswers->GetDeityKeyByID(m_pPlayer, keyId) : NoAnswer<const SDeityKeyData*>();
}
const SComposeKeyInfo* KPlayerFace::GetComposeKeyInfoByID(int32_t keyId) const {
    return s_pAnswers ? s_pAnswers->GetComposeKeyInfoByID(m_pPlayer, keyId) : NoAnswer<const SComposeKeyInfo*>();
}
CItemAreaMain* KPlayerFace::GetItemAreaMain() const {
    return s_pAnswers ? s_pAnswers->GetItemAreaMain(m_pPlayer) : NoAnswer<CItemAreaMain*>();
}
CItemAreaMain* KPlayerFace::GetStorageArea() const {
    return s_pAnswers ? s_pAnswers->GetStorageArea(m_pPlayer) : NoAnswer<CItemAreaMain*>();
}
int KPlayerFace::GetDollEquip(int32_t position, CCompItemData*& out) const {
    return s_pAnswers ? s_pAnswers->GetDollEquip(m_pPlayer, position, out) : NoAnswer<int>();
}
int KPlayerFace::IsMessageBoxEngaged() const {
    return s_pAnswers ? s_pAnswers->IsMessageBoxEngaged(m_pPlayer) : NoAnswer<int>();
}
void KPlayerFace::SetMessageBoxPending(int32_t on) const {
    if (s_pAnswers) s_pAnswers->SetMessageBoxPending(m_pPlayer, on);
}
void KPlayerFace::MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size) {
    if (s_pAnswers) s_pAnswers->MessageDlgCallBack(owner, answer, functionCode, data, size);
}
void KPlayerFace::ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value) const {
    if (s_pAnswers) s_pAnswers->ToggleNpcFuncView(m_pPlayer, mode, kind, value);
}
int32_t KPlayerFace::GetChatRoomId() const {
    return s_pAnswers ? s_pAnswers->GetChatRoomId(m_pPlayer) : NoAnswer<int32_t>();
}
void KPlayerFace::SetChatRoomId(int32_t room) const {
    if (s_pAnswers) s_pAnswers->SetChatRoomId(m_pPlayer, room);
}
int32_t KPlayerFace::GetPrizeSize() const {
    return s_pAnswers ? s_pAnswers->GetPrizeSize(m_pPlayer) : NoAnswer<int32_t>();
}
int KPlayerFace::C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target) const {
    return s_pAnswers ? s_pAnswers->C2SDecideNonPack(m_pPlayer, bufferType, decision, itemId, key, target) : NoAnswer<int>();
}
int32_t KPlayerFace::CheckIsLegalCommand(int32_t command) const {
    return s_pAnswers ? s_pAnswers->CheckIsLegalCommand(m_pPlayer, command) : NoAnswer<int32_t>();
}
int KPlayerFace::CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict, int32_t goldType) const {
    return s_pAnswers ? s_pAnswers->CheckSufficientGoldByGoldType(m_pPlayer, amount, outRemainder, strict, goldType) : NoAnswer<int>();
}
SPlayerGuildState* KPlayerFace::GuildState() const {
    return s_pAnswers ? s_pAnswers->GuildState(m_pPlayer) : NoAnswer<SPlayerGuildState*>();
}
KTexture* KPlayerFace::GetGuildCapeIcon() const {
    return s_pAnswers ? s_pAnswers->GetGuildCapeIcon(m_pPlayer) : NoAnswer<KTexture*>();
}
const SGuildIcon* KPlayerFace::GetGuildIconRecord() const {
    return s_pAnswers ? s_pAnswers->GetGuildIconRecord(m_pPlayer) : NoAnswer<const SGuildIcon*>();
}
uint8_t KPlayerFace::GetExploitRank() const {
    return s_pAnswers ? s_pAnswers->GetExploitRank(m_pPlayer) : NoAnswer<uint8_t>();
}
int32_t KPlayerFace::GetBonus() const {
    return s_pAnswers ? s_pAnswers->GetBonus(m_pPlayer) : NoAnswer<int32_t>();
}
int16_t KPlayerFace::GetPVPInfo() const {
    return s_pAnswers ? s_pAnswers->GetPVPInfo(m_pPlayer) : NoAnswer<int16_t>();
}
void KPlayerFace::SetPVPInfo(int32_t value) const {
    if (s_pAnswers) s_pAnswers->SetPVPInfo(m_pPlayer, value);
}
CPlayerHeadInfo* KPlayerFace::GetPlayerHeadInfo() const {
    return s_pAnswers ? s_pAnswers->GetPlayerHeadInfo(m_pPlayer) : NoAnswer<CPlayerHeadInfo*>();
}
SPlayerMissionState* KPlayerFace::MissionState() const {
    return s_pAnswers ? s_pAnswers->MissionState(m_pPlayer) : NoAnswer<SPlayerMissionState*>();
}
SMissionDataExt* KPlayerFace::GetUnfixMissionDataExt(int32_t kind) const {
    return s_pAnswers ? s_pAnswers->GetUnfixMissionDataExt(m_pPlayer, kind) : NoAnswer<SMissionDataExt*>();
}
int32_t KPlayerFace::CheckMissionID(uint16_t missionId) const {
    return s_pAnswers ? s_pAnswers->CheckMissionID(m_pPlayer, missionId) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress, SMissionRequireState& state) const {
    return s_pAnswers ? s_pAnswers->QueryMissionCompleteByQuest(m_pPlayer, questId, progress, state) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::ComposeMissionCompleteByQuest(KBasicString& text, uint16_t questId, const SMissionRequireEntry& entry, int32_t withQuestName, int32_t width) const {
    return s_pAnswers ? s_pAnswers->ComposeMissionCompleteByQuest(m_pPlayer, text, questId, entry, withQuestName, width) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetBonusRemunration(int32_t kind, int32_t value) const {
    return s_pAnswers ? s_pAnswers->GetBonusRemunration(m_pPlayer, kind, value) : NoAnswer<int32_t>();
}
uint32_t KPlayerFace::GetMissionBonus(uint32_t reward) const {
    return s_pAnswers ? s_pAnswers->GetMissionBonus(m_pPlayer, reward) : NoAnswer<uint32_t>();
}
uint8_t KPlayerFace::GetFollowMissionState(uint16_t missionId) const {
    return s_pAnswers ? s_pAnswers->GetFollowMissionState(m_pPlayer, missionId) : NoAnswer<uint8_t>();
}
int64_t KPlayerFace::GetMissionBonusInterval() const {
    return s_pAnswers ? s_pAnswers->GetMissionBonusInterval(m_pPlayer) : NoAnswer<int64_t>();
}
void KPlayerFace::GotoDestination(uint32_t mapId, int32_t x, int32_t y) const {
    if (s_pAnswers) s_pAnswers->GotoDestination(m_pPlayer, mapId, x, y);
}
void KPlayerFace::StartZoomOut(KActor* target, float blendSeconds) const {
    if (s_pAnswers) s_pAnswers->StartZoomOut(m_pPlayer, target, blendSeconds);
}
KPawnBase* KPlayerFace::AsPawn() const {
    return s_pAnswers ? s_pAnswers->AsPawn(m_pPlayer) : NoAnswer<KPawnBase*>();
}
KActor* KPlayerFace::AsActor() const {
    return s_pAnswers ? s_pAnswers->AsActor(m_pPlayer) : NoAnswer<KActor*>();
}
CPlayerShortcut* KPlayerFace::GetPlayerShortcut() const {
    return s_pAnswers ? s_pAnswers->GetPlayerShortcut(m_pPlayer) : NoAnswer<CPlayerShortcut*>();
}
int32_t KPlayerFace::GetPlayerStateId() const {
    return s_pAnswers ? s_pAnswers->GetPlayerStateId(m_pPlayer) : NoAnswer<int32_t>();
}
uint32_t KPlayerFace::GetInfluence(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetInfluence(m_pPlayer, index) : NoAnswer<uint32_t>();
}
KSkeletalMeshActor* KPlayerFace::GetSkeletalMeshActor() const {
    return s_pAnswers ? s_pAnswers->GetSkeletalMeshActor(m_pPlayer) : NoAnswer<KSkeletalMeshActor*>();
}
float KPlayerFace::GetItemCoolDown(uint32_t itemId) const {
    return s_pAnswers ? s_pAnswers->GetItemCoolDown(m_pPlayer, itemId) : NoAnswer<float>();
}
uint32_t KPlayerFace::GetExp() const {
    return s_pAnswers ? s_pAnswers->GetExp(m_pPlayer) : NoAnswer<uint32_t>();
}
int32_t KPlayerFace::GetMaxExp() const {
    return s_pAnswers ? s_pAnswers->GetMaxExp(m_pPlayer) : NoAnswer<int32_t>();
}
uint32_t KPlayerFace::GetJobExp() const {
    return s_pAnswers ? s_pAnswers->GetJobExp(m_pPlayer) : NoAnswer<uint32_t>();
}
int32_t KPlayerFace::GetMaxJobExp() const {
    return s_pAnswers ? s_pAnswers->GetMaxJobExp(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetMissionAcceptNum(int32_t type) const {
    return s_pAnswers ? s_pAnswers->GetMissionAcceptNum(m_pPlayer, type) : NoAnswer<int32_t>();
}
int KPlayerFace::C2SIBShopNewSession_NewIB(int32_t funcType) const {
    return s_pAnswers ? s_pAnswers->C2SIBShopNewSession_NewIB(m_pPlayer, funcType) : NoAnswer<int>();
}
uint16_t KPlayerFace::GetStallState() const {
    return s_pAnswers ? s_pAnswers->GetStallState(m_pPlayer) : NoAnswer<uint16_t>();
}
uint32_t KPlayerFace::GetBattleScore() const {
    return s_pAnswers ? s_pAnswers->GetBattleScore(m_pPlayer) : NoAnswer<uint32_t>();
}
uint32_t KPlayerFace::GetBonusPoint() const {
    return s_pAnswers ? s_pAnswers->GetBonusPoint(m_pPlayer) : NoAnswer<uint32_t>();
}
SPlayerSkillAreaState* KPlayerFace::SkillAreaState() const {
    return s_pAnswers ? s_pAnswers->SkillAreaState(m_pPlayer) : NoAnswer<SPlayerSkillAreaState*>();
}
SPlayerEntitleState* KPlayerFace::EntitleState() const {
    return s_pAnswers ? s_pAnswers->EntitleState(m_pPlayer) : NoAnswer<SPlayerEntitleState*>();
}
const SPaymentUnbindData* KPlayerFace::GetPaymentUnbindData(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetPaymentUnbindData(m_pPlayer, index) : NoAnswer<const SPaymentUnbindData*>();
}
const STimeLimitTicketData* KPlayerFace::GetTimeLimitTicketData(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetTimeLimitTicketData(m_pPlayer, index) : NoAnswer<const STimeLimitTicketData*>();
}
SEquipLowerLevData* KPlayerFace::GetEquipLowerLevData(int32_t kind, uint32_t index) const {
    return s_pAnswers ? s_pAnswers->GetEquipLowerLevData(m_pPlayer, kind, index) : NoAnswer<SEquipLowerLevData*>();
}
int32_t KPlayerFace::IsEnalbeIBBackpack() const {
    return s_pAnswers ? s_pAnswers->IsEnalbeIBBackpack(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetIBBackpackPageNum() const {
    return s_pAnswers ? s_pAnswers->GetIBBackpackPageNum(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetIBBackpackPageNum_Disabled() const {
    return s_pAnswers ? s_pAnswers->GetIBBackpackPageNum_Disabled(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetIBBackpackEmptyGridNum() const {
    return s_pAnswers ? s_pAnswers->GetIBBackpackEmptyGridNum(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetIBBackpackEmptyItemNum_AssignItemID(uint32_t itemId) const {
    return s_pAnswers ? s_pAnswers->GetIBBackpackEmptyItemNum_AssignItemID(m_pPlayer, itemId) : NoAnswer<int32_t>();
}
int KPlayerFace::GetGoldByGoldType(int64_t& out, int32_t goldType) const {
    return s_pAnswers ? s_pAnswers->GetGoldByGoldType(m_pPlayer, out, goldType) : NoAnswer<int>();
}
float KPlayerFace::GetPawnHeight() const {
    return s_pAnswers ? s_pAnswers->GetPawnHeight(m_pPlayer) : NoAnswer<float>();
}
KEmitterActor* KPlayerFace::SpawnEffect(const KBasicString& name, const KVector3& offset) const {
    return s_pAnswers ? s_pAnswers->SpawnEffect(m_pPlayer, name, offset) : NoAnswer<KEmitterActor*>();
}
int KPlayerFace::ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count) const {
    return s_pAnswers ? s_pAnswers->ProcDropItem(m_pPlayer, itemId, slot, count) : NoAnswer<int>();
}
int KPlayerFace::C2SMovePackItem(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count) const {
    return s_pAnswers ? s_pAnswers->C2SMovePackItem(m_pPlayer, itemId, from, to, count) : NoAnswer<int>();
}
int KPlayerFace::C2SSortPackItem(uint8_t page) const {
    return s_pAnswers ? s_pAnswers->C2SSortPackItem(m_pPlayer, page) : NoAnswer<int>();
}
void KPlayerFace::C2SUpdateBackpackPage(uint32_t page) const {
    if (s_pAnswers) s_pAnswers->C2SUpdateBackpackPage(m_pPlayer, page);
}
int KPlayerFace::C2SItemMerge(const SItemMergeRequest& request) const {
    return s_pAnswers ? s_pAnswers->C2SItemMerge(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::C2SMoveStorageItem(uint32_t itemId, uint16_t from, uint16_t to, uint8_t count) const {
    return s_pAnswers ? s_pAnswers->C2SMoveStorageItem(m_pPlayer, itemId, from, to, count) : NoAnswer<int>();
}
void KPlayerFace::ShowItemResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot) const {
    if (s_pAnswers) s_pAnswers->ShowItemResponseError(m_pPlayer, kind, code, itemId, slot);
}
SPlayerPetState* KPlayerFace::PetState() const {
    return s_pAnswers ? s_pAnswers->PetState(m_pPlayer) : NoAnswer<SPlayerPetState*>();
}
SPlayerDeityState* KPlayerFace::DeityState() const {
    return s_pAnswers ? s_pAnswers->DeityState(m_pPlayer) : NoAnswer<SPlayerDeityState*>();
}
SPlayerMiniGameState* KPlayerFace::MiniGameState() const {
    return s_pAnswers ? s_pAnswers->MiniGameState(m_pPlayer) : NoAnswer<SPlayerMiniGameState*>();
}
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetPetAttrInfoByInt32(m_pPlayer, index) : NoAnswer<SPetAttrInfo*>();
}
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->GetPetAttrInfoByUint64(m_pPlayer, petId) : NoAnswer<SPetAttrInfo*>();
}
int32_t KPlayerFace::GetPetAttrIndex(uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->GetPetAttrIndex(m_pPlayer, petId) : NoAnswer<int32_t>();
}
SPetAttrInfo* KPlayerFace::FindKeptPet(int32_t& index, uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->FindKeptPet(m_pPlayer, index, petId) : NoAnswer<SPetAttrInfo*>();
}
SPetAttrInfo* KPlayerFace::GetOnDutyPet() const {
    return s_pAnswers ? s_pAnswers->GetOnDutyPet(m_pPlayer) : NoAnswer<SPetAttrInfo*>();
}
uint64_t KPlayerFace::GetOnDutyPetActorID() const {
    return s_pAnswers ? s_pAnswers->GetOnDutyPetActorID(m_pPlayer) : NoAnswer<uint64_t>();
}
KPawnBase* KPlayerFace::GetOnDutyPetActor(uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->GetOnDutyPetActorByUint64(m_pPlayer, petId) : NoAnswer<KPawnBase*>();
}
SPetAttrInfo* KPlayerFace::GetOnDutyPetActor(SPetPawnObject pawn) const {
    return s_pAnswers ? s_pAnswers->GetOnDutyPetActorBySPetPawnObject(m_pPlayer, pawn) : NoAnswer<SPetAttrInfo*>();
}
int KPlayerFace::C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg) const {
    return s_pAnswers ? s_pAnswers->C2SPetCommand(m_pPlayer, command, id, arg) : NoAnswer<int>();
}
int KPlayerFace::C2SPetStartEvolution(const uint8_t request[20]) const {
    return s_pAnswers ? s_pAnswers->C2SPetStartEvolution(m_pPlayer, request) : NoAnswer<int>();
}
CDeityKeyElf* KPlayerFace::GetDeityKeyElementElf(int32_t keyId) const {
    return s_pAnswers ? s_pAnswers->GetDeityKeyElementElf(m_pPlayer, keyId) : NoAnswer<CDeityKeyElf*>();
}
int KPlayerFace::CheckSufficientGold(int64_t amount) const {
    return s_pAnswers ? s_pAnswers->CheckSufficientGold(m_pPlayer, amount) : NoAnswer<int>();
}
uint8_t KPlayerFace::GetGameFunctionFlagBytes(int32_t group) {
    return s_pAnswers ? s_pAnswers->GetGameFunctionFlagBytes(group) : NoAnswer<uint8_t>();
}
SPlayerMissionData* KPlayerFace::GetMissionData(int32_t type) const {
    return s_pAnswers ? s_pAnswers->GetMissionData(m_pPlayer, type) : NoAnswer<SPlayerMissionData*>();
}
int32_t KPlayerFace::QueryTimerMissionIndex(int32_t& type, int32_t& slot) const {
    return s_pAnswers ? s_pAnswers->QueryTimerMissionIndex(m_pPlayer, type, slot) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetMissionItemCount(uint32_t itemId) const {
    return s_pAnswers ? s_pAnswers->GetMissionItemCount(m_pPlayer, itemId) : NoAnswer<int32_t>();
}
int64_t KPlayerFace::GetMissionItemCountForQuest(uint32_t itemId, const SITEMATTR& item) const {
    return s_pAnswers ? s_pAnswers->GetMissionItemCountForQuest(m_pPlayer, itemId, item) : NoAnswer<int64_t>();
}
uint8_t KPlayerFace::GetQuestKillCountBySlot(uint16_t missionId, int32_t slot) const {
    return s_pAnswers ? s_pAnswers->GetQuestKillCountBySlot(m_pPlayer, missionId, slot) : NoAnswer<uint8_t>();
}
int32_t KPlayerFace::QueryMissionCompleteByMonster(int32_t monsterKey, SMissionRequireState& state) const {
    return s_pAnswers ? s_pAnswers->QueryMissionCompleteByMonster(m_pPlayer, monsterKey, state) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetMissionBGData(int64_t value, uint16_t questId, int32_t kind, int32_t out[4]) const {
    return s_pAnswers ? s_pAnswers->GetMissionBGData(m_pPlayer, value, questId, kind, out) : NoAnswer<int32_t>();
}
uint64_t KPlayerFace::GetMissionMoney(int32_t kind) const {
    return s_pAnswers ? s_pAnswers->GetMissionMoney(m_pPlayer, kind) : NoAnswer<uint64_t>();
}
int KPlayerFace::CheckSufficientSilver(int64_t amount) const {
    return s_pAnswers ? s_pAnswers->CheckSufficientSilver(m_pPlayer, amount) : NoAnswer<int>();
}
int32_t KPlayerFace::GetBonusCount() const {
    return s_pAnswers ? s_pAnswers->GetBonusCount(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetBonusRounds() const {
    return s_pAnswers ? s_pAnswers->GetBonusRounds(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::CheckMissionRandomByGroup(int32_t group) const {
    return s_pAnswers ? s_pAnswers->CheckMissionRandomByGroup(m_pPlayer, group) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::CheckMissionRandomGroupByCompGroup(int32_t group) const {
    return s_pAnswers ? s_pAnswers->CheckMissionRandomGroupByCompGroup(m_pPlayer, group) : NoAnswer<int32_t>();
}
void KPlayerFace::GetMissionRandomRecord(int32_t group, int32_t& reports, int32_t& cycle) const {
    if (s_pAnswers) s_pAnswers->GetMissionRandomRecord(m_pPlayer, group, reports, cycle);
}
uint16_t KPlayerFace::GetBattleGroundState() const {
    return s_pAnswers ? s_pAnswers->GetBattleGroundState(m_pPlayer) : NoAnswer<uint16_t>();
}
int KPlayerFace::SelectNpcFuncByTarget(int32_t function, int32_t open) const {
    return s_pAnswers ? s_pAnswers->SelectNpcFuncByTarget(m_pPlayer, function, open) : NoAnswer<int>();
}
uint8_t KPlayerFace::GetKeyChip() const {
    return s_pAnswers ? s_pAnswers->GetKeyChip(m_pPlayer) : NoAnswer<uint8_t>();
}
void KPlayerFace::SetGold(int64_t gold) const {
    if (s_pAnswers) s_pAnswers->SetGold(m_pPlayer, gold);
}
void KPlayerFace::CalcPreviewConst(const SConstPoint& trial, SConstSet& outTotal, int32_t& outMaxHp, int32_t& outMaxMp) const {
    if (s_pAnswers) s_pAnswers->CalcPreviewConst(m_pPlayer, trial, outTotal, outMaxHp, outMaxMp);
}
void KPlayerFace::CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const {
    if (s_pAnswers) s_pAnswers->CopyLookInto(m_pPlayer, doll, skippedAttachments);
}
int KPlayerFace::C2SLobbyLoginOut(uint8_t enter) const {
    return s_pAnswers ? s_pAnswers->C2SLobbyLoginOut(m_pPlayer, enter) : NoAnswer<int>();
}
int KPlayerFace::C2SExitBattleReq() const {
    return s_pAnswers ? s_pAnswers->C2SExitBattleReq(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::S2CBattleGroundResult(CMessageReader& message) const {
    return s_pAnswers ? s_pAnswers->S2CBattleGroundResult(m_pPlayer, message) : NoAnswer<int>();
}
int32_t KPlayerFace::GetMapType() const {
    return s_pAnswers ? s_pAnswers->GetMapType(m_pPlayer) : NoAnswer<int32_t>();
}
KBasicString KPlayerFace::BattleNameMarkup(const KBasicString& name) {
    return s_pAnswers ? s_pAnswers->BattleNameMarkup(name) : NoAnswer<KBasicString>();
}
int KPlayerFace::C2SBranchWarp(uint32_t first, uint32_t second, uint8_t autoFlag) const {
    return s_pAnswers ? s_pAnswers->C2SBranchWarp(m_pPlayer, first, second, autoFlag) : NoAnswer<int>();
}
uint8_t KPlayerFace::GetBranchCode() const {
    return s_pAnswers ? s_pAnswers->GetBranchCode(m_pPlayer) : NoAnswer<uint8_t>();
}
uint32_t KPlayerFace::GetTargetCarrierPointID() const {
    return s_pAnswers ? s_pAnswers->GetTargetCarrierPointID(m_pPlayer) : NoAnswer<uint32_t>();
}
int KPlayerFace::SetTargetPawnByRid(uint64_t id) const {
    return s_pAnswers ? s_pAnswers->SetTargetPawnByRid(m_pPlayer, id) : NoAnswer<int>();
}
int KPlayerFace::C2SLockAndHunt(uint8_t mode, uint32_t idLow, uint32_t idHigh) const {
    return s_pAnswers ? s_pAnswers->C2SLockAndHunt(m_pPlayer, mode, idLow, idHigh) : NoAnswer<int>();
}
void KPlayerFace::ShowItemResponseBefore(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t& before, int32_t growWeapon) const {
    if (s_pAnswers) s_pAnswers->ShowItemResponseBefore(m_pPlayer, kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot, before, growWeapon);
}
void KPlayerFace::ShowItemResponseAfter(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3, int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot, int32_t before, int32_t growWeapon) const {
    if (s_pAnswers) s_pAnswers->ShowItemResponseAfter(m_pPlayer, kind, code, itemId, word2, word3, count, partnerLow, partnerHigh, slot, before, growWeapon);
}
SPlayerItemState* KPlayerFace::ItemState() const {
    return s_pAnswers ? s_pAnswers->ItemState(m_pPlayer) : NoAnswer<SPlayerItemState*>();
}
int KPlayerFace::C2SIBUseResult(uint8_t first, uint8_t second) const {
    return s_pAnswers ? s_pAnswers->C2SIBUseResult(m_pPlayer, first, second) : NoAnswer<int>();
}
uint32_t KPlayerFace::GetStoragePageState(int32_t page) const {
    return s_pAnswers ? s_pAnswers->GetStoragePageState(m_pPlayer, page) : NoAnswer<uint32_t>();
}
int KPlayerFace::GetUnfixRaw_AccRentService(int32_t serviceType, const SRentServiceRaw*& out) const {
    return s_pAnswers ? s_pAnswers->GetUnfixRaw_AccRentService(m_pPlayer, serviceType, out) : NoAnswer<int>();
}
int KPlayerFace::C2SSortStorageItem(uint8_t page) const {
    return s_pAnswers ? s_pAnswers->C2SSortStorageItem(m_pPlayer, page) : NoAnswer<int>();
}
int KPlayerFace::C2SDropStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const {
    return s_pAnswers ? s_pAnswers->C2SDropStorageItem(m_pPlayer, itemId, slot, count) : NoAnswer<int>();
}
int KPlayerFace::C2SDepositItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const {
    return s_pAnswers ? s_pAnswers->C2SDepositItem(m_pPlayer, sourceSlot, count, itemId, targetSlot) : NoAnswer<int>();
}
int KPlayerFace::C2STakeItem(uint16_t sourceSlot, uint8_t count, uint32_t itemId, uint16_t targetSlot) const {
    return s_pAnswers ? s_pAnswers->C2STakeItem(m_pPlayer, sourceSlot, count, itemId, targetSlot) : NoAnswer<int>();
}
int KPlayerFace::C2SCutStorageItem(uint32_t itemId, uint16_t slot, uint8_t count) const {
    return s_pAnswers ? s_pAnswers->C2SCutStorageItem(m_pPlayer, itemId, slot, count) : NoAnswer<int>();
}
int KPlayerFace::S2CDepositStorage(CMessageReader& message) const {
    return s_pAnswers ? s_pAnswers->S2CDepositStorage(m_pPlayer, message) : NoAnswer<int>();
}
uint8_t KPlayerFace::GetGeneralPotentialLev() const {
    return s_pAnswers ? s_pAnswers->GetGeneralPotentialLev(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetHPPotentialLev() const {
    return s_pAnswers ? s_pAnswers->GetHPPotentialLev(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetMPPotentialLev() const {
    return s_pAnswers ? s_pAnswers->GetMPPotentialLev(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetElemAtkPotentialLev(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetElemAtkPotentialLev(m_pPlayer, index) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetElemDefPotentialLev(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetElemDefPotentialLev(m_pPlayer, index) : NoAnswer<uint8_t>();
}
const SConstPoint* KPlayerFace::GetInvestConstPoint() const {
    return s_pAnswers ? s_pAnswers->GetInvestConstPoint(m_pPlayer) : NoAnswer<const SConstPoint*>();
}
int32_t KPlayerFace::GetManufactType(int32_t& type) const {
    return s_pAnswers ? s_pAnswers->GetManufactType(m_pPlayer, type) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetLifeSkillLev(int32_t type) const {
    return s_pAnswers ? s_pAnswers->GetLifeSkillLev(m_pPlayer, type) : NoAnswer<int32_t>();
}
uint8_t KPlayerFace::GetLifeSkillLev_Highest() const {
    return s_pAnswers ? s_pAnswers->GetLifeSkillLev_Highest(m_pPlayer) : NoAnswer<uint8_t>();
}
int32_t KPlayerFace::GetLearnedProductType(int32_t kind) const {
    return s_pAnswers ? s_pAnswers->GetLearnedProductType(m_pPlayer, kind) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::TransProductType2LearnedIndex(int32_t type) const {
    return s_pAnswers ? s_pAnswers->TransProductType2LearnedIndex(m_pPlayer, type) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::TransLearnedIndex2ProductType(int32_t index) const {
    return s_pAnswers ? s_pAnswers->TransLearnedIndex2ProductType(m_pPlayer, index) : NoAnswer<int32_t>();
}
int KPlayerFace::StartLifeSkillInstanceWarp(uint8_t kind, uint32_t value) const {
    return s_pAnswers ? s_pAnswers->StartLifeSkillInstanceWarp(m_pPlayer, kind, value) : NoAnswer<int>();
}
int32_t KPlayerFace::GetPlayerGuildSkill(uint16_t skillId, int32_t checkRank) const {
    return s_pAnswers ? s_pAnswers->GetPlayerGuildSkill(m_pPlayer, skillId, checkRank) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::IsMissionFlagSet(int32_t flag) const {
    return s_pAnswers ? s_pAnswers->IsMissionFlagSet(m_pPlayer, flag) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::IsMonsterFlagSet(int32_t flag) const {
    return s_pAnswers ? s_pAnswers->IsMonsterFlagSet(m_pPlayer, flag) : NoAnswer<int32_t>();
}
const KVector<int32_t>& KPlayerFace::GetPetLevels() const {
    return s_pAnswers ? s_pAnswers->GetPetLevels(m_pPlayer) : NoAnswer<const KVector<int32_t>&>();
}
int KPlayerFace::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) {
    return s_pAnswers ? s_pAnswers->C2SSetGuideTip(byCmdType, kind, value) : NoAnswer<int>();
}
int KPlayerFace::C2SNPCFuncBegin(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1, uint8_t value2) {
    return s_pAnswers ? s_pAnswers->C2SNPCFuncBegin(npcObjectId, function, subCommand, value1, value2) : NoAnswer<int>();
}
void KPlayerFace::SetLastAnswerBoxCode(int32_t code) const {
    if (s_pAnswers) s_pAnswers->SetLastAnswerBoxCode(m_pPlayer, code);
}
int KPlayerFace::StartWarpByNpc() const {
    return s_pAnswers ? s_pAnswers->StartWarpByNpc(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::StartWarpBySelf(uint8_t mode) const {
    return s_pAnswers ? s_pAnswers->StartWarpBySelf(m_pPlayer, mode) : NoAnswer<int>();
}
int KPlayerFace::CheckPassportUsable(int32_t slot) const {
    return s_pAnswers ? s_pAnswers->CheckPassportUsable(m_pPlayer, slot) : NoAnswer<int>();
}
int KPlayerFace::C2SPassportWarp(uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed) const {
    return s_pAnswers ? s_pAnswers->C2SPassportWarp(m_pPlayer, kind, request, slot, confirmed) : NoAnswer<int>();
}
int KPlayerFace::C2SPetInstanceWarp(uint8_t tier) const {
    return s_pAnswers ? s_pAnswers->C2SPetInstanceWarp(m_pPlayer, tier) : NoAnswer<int>();
}
int KPlayerFace::C2SRevive(uint16_t choice) const {
    return s_pAnswers ? s_pAnswers->C2SRevive(m_pPlayer, choice) : NoAnswer<int>();
}
int KPlayerFace::C2SRevivePet(uint8_t kind) const {
    return s_pAnswers ? s_pAnswers->C2SRevivePet(m_pPlayer, kind) : NoAnswer<int>();
}
SPlayerTradeState* KPlayerFace::TradeState() const {
    return s_pAnswers ? s_pAnswers->TradeState(m_pPlayer) : NoAnswer<SPlayerTradeState*>();
}
int KPlayerFace::C2SNPCTradeReq(const SNPCTRADEREQ& request) const {
    return s_pAnswers ? s_pAnswers->C2SNPCTradeReq(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::S2CComposeDeityKey(CMessageReader& message) const {
    return s_pAnswers ? s_pAnswers->S2CComposeDeityKey(m_pPlayer, message) : NoAnswer<int>();
}
int KPlayerFace::C2SRepairEquip(uint8_t argument, uint8_t subCommand) const {
    return s_pAnswers ? s_pAnswers->C2SRepairEquip(m_pPlayer, argument, subCommand) : NoAnswer<int>();
}
int KPlayerFace::C2SAlchemyCrystalize(uint32_t itemId, int32_t slot, int32_t count) const {
    return s_pAnswers ? s_pAnswers->C2SAlchemyCrystalize(m_pPlayer, itemId, slot, count) : NoAnswer<int>();
}
int KPlayerFace::C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request) const {
    return s_pAnswers ? s_pAnswers->C2SEquipIdentifyCommit(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request) const {
    return s_pAnswers ? s_pAnswers->C2SGrowWeaponUpgradeCommit(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::C2SPaymentUnbindCommit(const SPaymentUnbindRequest& request) const {
    return s_pAnswers ? s_pAnswers->C2SPaymentUnbindCommit(m_pPlayer, request) : NoAnswer<int>();
}
int32_t KPlayerFace::GetTalentValuePlus20() const {
    return s_pAnswers ? s_pAnswers->GetTalentValuePlus20(m_pPlayer) : NoAnswer<int32_t>();
}
const SForgeNameData* KPlayerFace::GetForgeNameData(int32_t place, uint32_t index) const {
    return s_pAnswers ? s_pAnswers->GetForgeNameData(m_pPlayer, place, index) : NoAnswer<const SForgeNameData*>();
}
int32_t KPlayerFace::GetPackageEquipMatchCount(uint32_t itemId) const {
    return s_pAnswers ? s_pAnswers->GetPackageEquipMatchCount(m_pPlayer, itemId) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::IsEnalbeBonusIBBackpack() const {
    return s_pAnswers ? s_pAnswers->IsEnalbeBonusIBBackpack(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::IsEnalbePaymentIBBackpack() const {
    return s_pAnswers ? s_pAnswers->IsEnalbePaymentIBBackpack(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetIBBackpackGridNum() const {
    return s_pAnswers ? s_pAnswers->GetIBBackpackGridNum(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetIBBackpackUsedGridNum() const {
    return s_pAnswers ? s_pAnswers->GetIBBackpackUsedGridNum(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetBackpackGridNum_NoBattleIB() const {
    return s_pAnswers ? s_pAnswers->GetBackpackGridNum_NoBattleIB(m_pPlayer) : NoAnswer<int32_t>();
}
int KPlayerFace::C2SItemManufact(const SItemManufactRequest& request) const {
    return s_pAnswers ? s_pAnswers->C2SItemManufact(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::C2SSiegeManufact(const SItemManufactRequest& request) const {
    return s_pAnswers ? s_pAnswers->C2SSiegeManufact(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::C2SPoisonManufacture(const SPoisonManufactureRequest* request) const {
    return s_pAnswers ? s_pAnswers->C2SPoisonManufacture(m_pPlayer, request) : NoAnswer<int>();
}
int KPlayerFace::CheckItemUsable(uint32_t itemId) const {
    return s_pAnswers ? s_pAnswers->CheckItemUsable(m_pPlayer, itemId) : NoAnswer<int>();
}
uint16_t KPlayerFace::GetDefeatCount(uint16_t npcId) const {
    return s_pAnswers ? s_pAnswers->GetDefeatCount(m_pPlayer, npcId) : NoAnswer<uint16_t>();
}
int KPlayerFace::S2cUpdateDefeatData(uint16_t npcId, uint16_t count) const {
    return s_pAnswers ? s_pAnswers->S2cUpdateDefeatData(m_pPlayer, npcId, count) : NoAnswer<int>();
}
int KPlayerFace::GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const {
    return s_pAnswers ? s_pAnswers->GetEntitleFlagByType(m_pPlayer, fileIndex, flagId) : NoAnswer<int>();
}
int32_t KPlayerFace::GetMultiJobCount() const {
    return s_pAnswers ? s_pAnswers->GetMultiJobCount(m_pPlayer) : NoAnswer<int32_t>();
}
SMultiJobInfo* KPlayerFace::GetMultiJobInfo(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetMultiJobInfo(m_pPlayer, index) : NoAnswer<SMultiJobInfo*>();
}
SPlayerJobState* KPlayerFace::JobState() const {
    return s_pAnswers ? s_pAnswers->JobState(m_pPlayer) : NoAnswer<SPlayerJobState*>();
}
int KPlayerFace::C2SNewSessionGuideInfo(int32_t funcType) const {
    return s_pAnswers ? s_pAnswers->C2SNewSessionGuideInfo(m_pPlayer, funcType) : NoAnswer<int>();
}
bool KPlayerFace::QueryTimerMissionRemain(int32_t type, float& seconds, uint16_t& missionId) const {
    return s_pAnswers ? s_pAnswers->QueryTimerMissionRemain(m_pPlayer, type, seconds, missionId) : NoAnswer<bool>();
}
int KPlayerFace::C2SSetMissionTip(uint8_t operation, const std::vector<uint16_t>& missionIds) {
    return s_pAnswers ? s_pAnswers->C2SSetMissionTip(operation, missionIds) : NoAnswer<int>();
}
void KPlayerFace::StartZoomIn(KActor* target, int32_t useTargetFacing, float blendSeconds, int32_t saveCamera) const {
    if (s_pAnswers) s_pAnswers->StartZoomIn(m_pPlayer, target, useTargetFacing, blendSeconds, saveCamera);
}
int KPlayerFace::C2SUseSkill(uint16_t skillId, uint8_t level, int32_t slot) const {
    return s_pAnswers ? s_pAnswers->C2SUseSkill(m_pPlayer, skillId, level, slot) : NoAnswer<int>();
}
bool KPlayerFace::IsItemInStall(uint32_t itemId) const {
    return s_pAnswers ? s_pAnswers->IsItemInStall(m_pPlayer, itemId) : NoAnswer<bool>();
}
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route) const {
    return s_pAnswers ? s_pAnswers->C2SGMCmdByKBasicString(m_pPlayer, commandId, text, route) : NoAnswer<int>();
}
int32_t KPlayerFace::GetPause() const {
    return s_pAnswers ? s_pAnswers->GetPause(m_pPlayer) : NoAnswer<int32_t>();
}
int KPlayerFace::IsInSafeArea() const {
    return s_pAnswers ? s_pAnswers->IsInSafeArea(m_pPlayer) : NoAnswer<int>();
}
int32_t KPlayerFace::SetGameFunctionFlag(int32_t group, int32_t bit, int32_t on) const {
    return s_pAnswers ? s_pAnswers->SetGameFunctionFlag(m_pPlayer, group, bit, on) : NoAnswer<int32_t>();
}
int KPlayerFace::C2SBattleInfoReq() const {
    return s_pAnswers ? s_pAnswers->C2SBattleInfoReq(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::StartLocationSubBranchWarp() const {
    return s_pAnswers ? s_pAnswers->StartLocationSubBranchWarp(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::C2STeamMapNotify(float x, float y) const {
    return s_pAnswers ? s_pAnswers->C2STeamMapNotify(m_pPlayer, x, y) : NoAnswer<int>();
}
int KPlayerFace::IsShowCarrierPoint(uint32_t carrierPointId) const {
    return s_pAnswers ? s_pAnswers->IsShowCarrierPoint(m_pPlayer, carrierPointId) : NoAnswer<int>();
}
SLearnSkillInfo* KPlayerFace::GetLearnSkillInfo() const {
    return s_pAnswers ? s_pAnswers->GetLearnSkillInfo(m_pPlayer) : NoAnswer<SLearnSkillInfo*>();
}
int KPlayerFace::CheckSkillLimit(const SSkillAttr& skill, KPawnBase* target) const {
    return s_pAnswers ? s_pAnswers->CheckSkillLimit(m_pPlayer, skill, target) : NoAnswer<int>();
}
int KPlayerFace::C2SUpgradeSkill(const KVector<uint32_t>& entries, uint16_t value) const {
    return s_pAnswers ? s_pAnswers->C2SUpgradeSkill(m_pPlayer, entries, value) : NoAnswer<int>();
}
uint32_t KPlayerFace::GetLifeSkillExp(int32_t type) const {
    return s_pAnswers ? s_pAnswers->GetLifeSkillExp(m_pPlayer, type) : NoAnswer<uint32_t>();
}
uint32_t KPlayerFace::GetLifeSkillData(int32_t index) const {
    return s_pAnswers ? s_pAnswers->GetLifeSkillData(m_pPlayer, index) : NoAnswer<uint32_t>();
}
void KPlayerFace::CalcLifeSkillMaxExp(int32_t type) const {
    if (s_pAnswers) s_pAnswers->CalcLifeSkillMaxExp(m_pPlayer, type);
}
int32_t KPlayerFace::GetGMLevel() const {
    return s_pAnswers ? s_pAnswers->GetGMLevel(m_pPlayer) : NoAnswer<int32_t>();
}
int32_t KPlayerFace::GetLeaveBoxShown() const {
    return s_pAnswers ? s_pAnswers->GetLeaveBoxShown(m_pPlayer) : NoAnswer<int32_t>();
}
void KPlayerFace::SetLeaveBoxShown(int32_t shown) const {
    if (s_pAnswers) s_pAnswers->SetLeaveBoxShown(m_pPlayer, shown);
}
uint8_t KPlayerFace::GetMonsterBookActive() const {
    return s_pAnswers ? s_pAnswers->GetMonsterBookActive(m_pPlayer) : NoAnswer<uint8_t>();
}
int32_t KPlayerFace::AddDebugBoundingBox(int32_t index, float delta) const {
    return s_pAnswers ? s_pAnswers->AddDebugBoundingBox(m_pPlayer, index, delta) : NoAnswer<int32_t>();
}
uint8_t KPlayerFace::GetPawnFlag() const {
    return s_pAnswers ? s_pAnswers->GetPawnFlag(m_pPlayer) : NoAnswer<uint8_t>();
}
uint8_t KPlayerFace::GetFollowMission() const {
    return s_pAnswers ? s_pAnswers->GetFollowMission(m_pPlayer) : NoAnswer<uint8_t>();
}
CPlayerHeadInfo* KPlayerFace::FindPlayerHeadInfo() const {
    return s_pAnswers ? s_pAnswers->FindPlayerHeadInfo(m_pPlayer) : NoAnswer<CPlayerHeadInfo*>();
}
int KPlayerFace::C2SPlayMotion(uint8_t motionId) const {
    return s_pAnswers ? s_pAnswers->C2SPlayMotion(m_pPlayer, motionId) : NoAnswer<int>();
}
int KPlayerFace::C2SPlayMotionSymbol(uint8_t emotionId) const {
    return s_pAnswers ? s_pAnswers->C2SPlayMotionSymbol(m_pPlayer, emotionId) : NoAnswer<int>();
}
int32_t KPlayerFace::GetItemMotion(uint32_t key) const {
    return s_pAnswers ? s_pAnswers->GetItemMotion(m_pPlayer, key) : NoAnswer<int32_t>();
}
void KPlayerFace::UpdateShortcutUI() const {
    if (s_pAnswers) s_pAnswers->UpdateShortcutUI(m_pPlayer);
}
int KPlayerFace::SetTargetPawn(KActor* actor) const {
    return s_pAnswers ? s_pAnswers->SetTargetPawn(m_pPlayer, actor) : NoAnswer<int>();
}
int KPlayerFace::C2SStartAtk() const {
    return s_pAnswers ? s_pAnswers->C2SStartAtk(m_pPlayer) : NoAnswer<int>();
}
void KPlayerFace::ClearDisplayMark(KPawnBase* pawn) const {
    if (s_pAnswers) s_pAnswers->ClearDisplayMark(m_pPlayer, pawn);
}
void KPlayerFace::SetDisplayMark1(KPawnBase* pawn) const {
    if (s_pAnswers) s_pAnswers->SetDisplayMark1(m_pPlayer, pawn);
}
int KPlayerFace::CheckSkill(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target) {
    return s_pAnswers ? s_pAnswers->CheckSkill(caster, skill, target) : NoAnswer<int>();
}
void KPlayerFace::ResponseSkillError(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck) {
    if (s_pAnswers) s_pAnswers->ResponseSkillError(caster, skillId, level, code, localCheck);
}
int KPlayerFace::IsAttachShield() const {
    return s_pAnswers ? s_pAnswers->IsAttachShield(m_pPlayer) : NoAnswer<int>();
}
int32_t KPlayerFace::GetTempEquip() const {
    return s_pAnswers ? s_pAnswers->GetTempEquip(m_pPlayer) : NoAnswer<int32_t>();
}
KEmitterActor* KPlayerFace::GetTargetMark() const {
    return s_pAnswers ? s_pAnswers->GetTargetMark(m_pPlayer) : NoAnswer<KEmitterActor*>();
}
KEmitterActor* KPlayerFace::GetEnemyMark() const {
    return s_pAnswers ? s_pAnswers->GetEnemyMark(m_pPlayer) : NoAnswer<KEmitterActor*>();
}
uint64_t KPlayerFace::GetFollowMissionTarget() const {
    return s_pAnswers ? s_pAnswers->GetFollowMissionTarget(m_pPlayer) : NoAnswer<uint64_t>();
}
int KPlayerFace::execC2SInvitePCTOPCTrade(uint64_t targetId) const {
    return s_pAnswers ? s_pAnswers->execC2SInvitePCTOPCTrade(m_pPlayer, targetId) : NoAnswer<int>();
}
void KPlayerFace::IdleMotion(uint8_t play) const {
    if (s_pAnswers) s_pAnswers->IdleMotion(m_pPlayer, play);
}
const std::vector<uint32_t>* KPlayerFace::GetActivePetSoulPactTalents() const {
    return s_pAnswers ? s_pAnswers->GetActivePetSoulPactTalents(m_pPlayer) : NoAnswer<const std::vector<uint32_t>*>();
}
int KPlayerFace::C2SPetUseSkill(int32_t skillId, int32_t level, uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->C2SPetUseSkill(m_pPlayer, skillId, level, petId) : NoAnswer<int>();
}
int KPlayerFace::C2SPetFightType(int32_t fightType) const {
    return s_pAnswers ? s_pAnswers->C2SPetFightType(m_pPlayer, fightType) : NoAnswer<int>();
}
int KPlayerFace::C2SPetMoveType(int32_t moveType) const {
    return s_pAnswers ? s_pAnswers->C2SPetMoveType(m_pPlayer, moveType) : NoAnswer<int>();
}
int KPlayerFace::C2SMobControlAtkTarget() const {
    return s_pAnswers ? s_pAnswers->C2SMobControlAtkTarget(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::C2SCuddlePet() const {
    return s_pAnswers ? s_pAnswers->C2SCuddlePet(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::C2SPlayPet() const {
    return s_pAnswers ? s_pAnswers->C2SPlayPet(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::C2SChangeInCmdPet(uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->C2SChangeInCmdPet(m_pPlayer, petId) : NoAnswer<int>();
}
int KPlayerFace::C2SSetPetFuseUIData(uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->C2SSetPetFuseUIData(m_pPlayer, petId) : NoAnswer<int>();
}
int KPlayerFace::C2SHatchPet(uint32_t itemId, uint8_t slot) const {
    return s_pAnswers ? s_pAnswers->C2SHatchPet(m_pPlayer, itemId, slot) : NoAnswer<int>();
}
int KPlayerFace::C2SChangePetName(const KBasicString& name, uint64_t petId) const {
    return s_pAnswers ? s_pAnswers->C2SChangePetName(m_pPlayer, name, petId) : NoAnswer<int>();
}
int KPlayerFace::C2SSetRevivePet() const {
    return s_pAnswers ? s_pAnswers->C2SSetRevivePet(m_pPlayer) : NoAnswer<int>();
}
int KPlayerFace::C2SReleasePet(int32_t index, uint16_t kindId) const {
    return s_pAnswers ? s_pAnswers->C2SReleasePet(m_pPlayer, index, kindId) : NoAnswer<int>();
}
int KPlayerFace::execC2SPCTOPCTradeSelectItem(const SPCTOPCTRADESELECT& record) const {
    return s_pAnswers ? s_pAnswers->execC2SPCTOPCTradeSelectItem(m_pPlayer, record) : NoAnswer<int>();
}
uint8_t KPlayerFace::GetDNAKeyValue() const {
    return s_pAnswers ? s_pAnswers->GetDNAKeyValue(m_pPlayer) : NoAnswer<uint8_t>();
}
const SExpKeySlotData* KPlayerFace::GetExpKeySlot() const {
    return s_pAnswers ? s_pAnswers->GetExpKeySlot(m_pPlayer) : NoAnswer<const SExpKeySlotData*>();
}
bool KPlayerFace::IsExpKeySlotSetup() const {
    return s_pAnswers ? s_pAnswers->IsExpKeySlotSetup(m_pPlayer) : NoAnswer<bool>();
}
int KPlayerFace::C2SUseDeityKey() const {
    return s_pAnswers ? s_pAnswers->C2SUseDeityKey(m_pPlayer) : NoAnswer<int>();
}
int32_t KPlayerFace::IsMonsterZoneOpened(int32_t zone) const {
    return s_pAnswers ? s_pAnswers->IsMonsterZoneOpened(m_pPlayer, zone) : NoAnswer<int32_t>();
}
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) const {
    return s_pAnswers ? s_pAnswers->C2SGMCmdBySGMTextCells(m_pPlayer, commandId, cells, route) : NoAnswer<int>();
}
int KPlayerFace::StartDNAWarpByNpc(uint8_t index) const {
    return s_pAnswers ? s_pAnswers->StartDNAWarpByNpc(m_pPlayer, index) : NoAnswer<int>();
}
int KPlayerFace::StartMarriageWarpByNpc(uint8_t index) const {
    return s_pAnswers ? s_pAnswers->StartMarriageWarpByNpc(m_pPlayer, index) : NoAnswer<int>();
}
int KPlayerFace::IsRejectGuider(const KBasicString& name) const {
    return s_pAnswers ? s_pAnswers->IsRejectGuider(m_pPlayer, name) : NoAnswer<int>();
}
uint16_t KPlayerFace::GetGuidePoints() const {
    return s_pAnswers ? s_pAnswers->GetGuidePoints(m_pPlayer) : NoAnswer<uint16_t>();
}
bool KPlayerFace::BoxCodeAction(KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size) {
    return s_pAnswers ? s_pAnswers->BoxCodeAction(player, answer, code, data, size) : NoAnswer<bool>();
}
int KPlayerFace::C2SKeepStall(uint8_t kind) const {
    return s_pAnswers ? s_pAnswers->C2SKeepStall(m_pPlayer, kind) : NoAnswer<int>();
}
int32_t KPlayerFace::GetJobLevel() const {
    return s_pAnswers ? s_pAnswers->GetJobLevel(m_pPlayer) : NoAnswer<int32_t>();
}
SPlayerActivityState* KPlayerFace::ActivityState() const {
    return s_pAnswers ? s_pAnswers->ActivityState(m_pPlayer) : NoAnswer<SPlayerActivityState*>();
}
bool KPlayerFace::GetSignFlagUnfixDataByFlagID(int32_t flagId) const {
    return s_pAnswers ? s_pAnswers->GetSignFlagUnfixDataByFlagID(m_pPlayer, flagId) : NoAnswer<bool>();
}
