#include "pawn/KPlayerFace.h"

#include "pawn/KPlayerBase.h"
#include "pawn/PlayerJobState.h"
#include "team/PlayerTeamState.h"

namespace {
const KBasicString& NoPlayerName() {
    static const KBasicString name;
    return name;
}
}  // namespace

KPlayerFace KPlayerFace::MainPlayer() { return KPlayerFace(KPlayerBase::s_pMainPlayer); }

KPlayerFace KPlayerFace::Of(KActor* actor) {
    return actor && actor->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? KPlayerFace(static_cast<KPlayerBase*>(actor))
                                                                 : KPlayerFace();
}

int KPlayerFace::IsMainPlayer(const KActor* actor) {
    return actor && actor == KPlayerBase::s_pMainPlayer ? 1 : 0;
}
int KPlayerFace::IsMainPlayer() const { return m_pPlayer && m_pPlayer->m_bMainPlayer ? 1 : 0; }
uint64_t KPlayerFace::GetObjectId() const { return m_pPlayer ? m_pPlayer->m_qwObjectId : 0; }
uint64_t KPlayerFace::GetObjectID() const { return m_pPlayer ? m_pPlayer->GetObjectID() : 0; }
const KBasicString& KPlayerFace::GetName() const { return m_pPlayer ? m_pPlayer->m_strName : NoPlayerName(); }
const KBasicString& KPlayerFace::GetNickName() const {
    return m_pPlayer ? m_pPlayer->m_strNickName : NoPlayerName();
}
uint8_t KPlayerFace::GetLev() const { return m_pPlayer ? m_pPlayer->GetLev() : 0; }
uint8_t KPlayerFace::GetCharacterType() const { return m_pPlayer ? m_pPlayer->GetCharacterType() : 0; }
uint8_t KPlayerFace::GetRace() const { return m_pPlayer ? m_pPlayer->GetRace() : 0; }
uint8_t KPlayerFace::GetGender() const { return m_pPlayer ? m_pPlayer->GetGender() : 0; }
uint16_t KPlayerFace::GetCareer() const { return m_pPlayer ? m_pPlayer->GetCareer() : 0; }
int32_t KPlayerFace::GetJobLev() const { return m_pPlayer ? m_pPlayer->GetJobLev() : 0; }
int KPlayerFace::IsDead() const { return m_pPlayer ? m_pPlayer->IsDead() : 0; }
int32_t KPlayerFace::GetHP() const { return m_pPlayer ? m_pPlayer->GetHP() : 0; }
int32_t KPlayerFace::GetMP() const { return m_pPlayer ? m_pPlayer->GetMP() : 0; }
uint32_t KPlayerFace::GetCampMask() const { return m_pPlayer ? m_pPlayer->m_nCampMask : 0; }
uint64_t KPlayerFace::GetGuildID() const { return m_pPlayer ? m_pPlayer->m_qwGuildID : 0; }
KVector3 KPlayerFace::GetPos() const { return m_pPlayer ? m_pPlayer->m_Pos : KVector3{}; }
SMapData* KPlayerFace::GetNowMapData() const { return m_pPlayer ? m_pPlayer->m_pNowMapData : nullptr; }
int64_t KPlayerFace::GetGold() const { return m_pPlayer ? m_pPlayer->m_nGold : 0; }
int64_t KPlayerFace::GetSilver() const { return m_pPlayer ? m_pPlayer->m_nSilver : 0; }
int32_t KPlayerFace::GetGameFunctionFlag(int32_t group, int32_t bit) const {
    return m_pPlayer ? m_pPlayer->GetGameFunctionFlag(group, bit) : 0;
}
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
const SDeityKeyData* KPlayerFace::GetDeityKeyByID(int32_t keyId) const {
    return m_pPlayer ? m_pPlayer->GetDeityKeyByID(keyId) : nullptr;
}
const SComposeKeyInfo* KPlayerFace::GetComposeKeyInfoByID(int32_t keyId) const {
    return m_pPlayer ? m_pPlayer->GetComposeKeyInfoByID(keyId) : nullptr;
}

CItemAreaMain* KPlayerFace::GetItemAreaMain() const { return m_pPlayer ? m_pPlayer->GetItemAreaMain() : nullptr; }
CItemAreaMain* KPlayerFace::GetStorageArea() const { return m_pPlayer ? m_pPlayer->GetStorageArea() : nullptr; }
int KPlayerFace::GetDollEquip(int32_t position, CCompItemData*& out) const {
    if (!m_pPlayer) {
        out = nullptr;
        return -1;
    }
    return m_pPlayer->GetDollEquip(position, out);
}
int KPlayerFace::IsMessageBoxEngaged() const { return m_pPlayer ? m_pPlayer->IsMessageBoxEngaged() : 0; }
void KPlayerFace::SetMessageBoxPending(int32_t on) const {
    if (m_pPlayer) m_pPlayer->m_bMessageBoxPending = on;
}
void KPlayerFace::MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size) {
    KPlayerBase::MessageDlgCallBack(owner, answer, functionCode, data, size);
}
void KPlayerFace::ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value) const {
    if (m_pPlayer) m_pPlayer->ToggleNpcFuncView(mode, kind, value);
}

// ---- read by the mail, chat, activity and furniture areas ----
int32_t KPlayerFace::GetChatRoomId() const { return m_pPlayer ? m_pPlayer->m_nChatRoomId : 0; }
void KPlayerFace::SetChatRoomId(int32_t room) const {
    if (m_pPlayer) m_pPlayer->m_nChatRoomId = room;
}
int32_t KPlayerFace::GetPrizeSize() const { return m_pPlayer ? m_pPlayer->m_nPrizeSize : 0; }
int KPlayerFace::C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key,
                                  uint64_t target) const {
    return m_pPlayer ? m_pPlayer->C2SDecideNonPack(bufferType, decision, itemId, key, target) : 0;
}
int32_t KPlayerFace::CheckIsLegalCommand(int32_t command) const {
    return KPlayerBase::CheckIsLegalCommand(m_pPlayer, command) ? 1 : 0;
}
int KPlayerFace::CheckSufficientGoldByGoldType(int64_t amount, int64_t* outRemainder, int32_t strict,
                                               int32_t goldType) const {
    return m_pPlayer ? m_pPlayer->CheckSufficientGoldByGoldType(amount, outRemainder, strict, goldType) : 0;
}
SPlayerGuildState* KPlayerFace::GuildState() const { return m_pPlayer ? &m_pPlayer->GuildState() : nullptr; }
KTexture* KPlayerFace::GetGuildCapeIcon() const { return m_pPlayer ? m_pPlayer->GetGuildCapeIcon() : nullptr; }
const SGuildIcon* KPlayerFace::GetGuildIconRecord() const {
    return m_pPlayer ? m_pPlayer->m_pGuildIconRecord : nullptr;
}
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
int32_t KPlayerFace::QueryMissionCompleteByQuest(uint16_t questId, const uint8_t* progress,
                                                 SMissionRequireState& state) const {
    return m_pPlayer ? m_pPlayer->QueryMissionCompleteByQuest(questId, progress, state) : -1;
}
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
void KPlayerFace::GotoDestination(uint32_t mapId, int32_t x, int32_t y) const {
    if (m_pPlayer) m_pPlayer->GotoDestination(mapId, x, y);
}
void KPlayerFace::StartZoomOut(KActor* target, float blendSeconds) const {
    if (m_pPlayer) m_pPlayer->StartZoomOut(target, blendSeconds);
}
KPawnBase* KPlayerFace::AsPawn() const { return m_pPlayer; }
KActor* KPlayerFace::AsActor() const { return m_pPlayer; }
CPlayerShortcut* KPlayerFace::GetPlayerShortcut() const {
    return m_pPlayer ? m_pPlayer->GetPlayerShortcut() : nullptr;
}

// ---- read by the engine, the options, the login and the pawns ----
int32_t KPlayerFace::GetPlayerStateId() const { return m_pPlayer ? m_pPlayer->m_nPlayerStateId : 0; }
uint32_t KPlayerFace::GetInfluence(int32_t index) const {
    return m_pPlayer && index >= 0 && index < 2 ? m_pPlayer->m_adwInfluence[index] : 0;
}
KSkeletalMeshActor* KPlayerFace::GetSkeletalMeshActor() const {
    return m_pPlayer ? m_pPlayer->m_pSkeletalMeshActor : nullptr;
}
float KPlayerFace::GetItemCoolDown(uint32_t itemId) const {
    return m_pPlayer ? m_pPlayer->GetItemCoolDown(itemId) : 0.0f;
}
uint32_t KPlayerFace::GetExp() const { return m_pPlayer ? m_pPlayer->m_dwExp : 0; }
int32_t KPlayerFace::GetMaxExp() const { return m_pPlayer ? m_pPlayer->m_nMaxExp : 0; }
uint32_t KPlayerFace::GetJobExp() const { return m_pPlayer ? m_pPlayer->GetJobExp() : 0; }
int32_t KPlayerFace::GetMaxJobExp() const { return m_pPlayer ? m_pPlayer->JobState().m_nMaxJobExp : 0; }
int32_t KPlayerFace::GetMissionAcceptNum(int32_t type) const {
    return m_pPlayer ? m_pPlayer->GetMissionAcceptNum(type) : 0;
}
int KPlayerFace::C2SIBShopNewSession_NewIB(int32_t funcType) const {
    return m_pPlayer ? m_pPlayer->C2SIBShopNewSession_NewIB(funcType) : 0;
}
uint16_t KPlayerFace::GetStallState() const { return m_pPlayer ? m_pPlayer->GetStallState() : 0; }
uint32_t KPlayerFace::GetBattleScore() const { return m_pPlayer ? m_pPlayer->TeamState().m_dwBattleScore : 0; }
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
int KPlayerFace::GetGoldByGoldType(int64_t& out, int32_t goldType) const {
    return m_pPlayer ? m_pPlayer->GetGoldByGoldType(out, goldType) : 0;
}
float KPlayerFace::GetPawnHeight() const { return m_pPlayer ? m_pPlayer->GetPawnHeight() : 0.0f; }
KEmitterActor* KPlayerFace::SpawnEffect(const KBasicString& name, const KVector3& offset) const {
    return m_pPlayer ? m_pPlayer->SpawnEffect(name, offset) : nullptr;
}
int KPlayerFace::ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count) const {
    return m_pPlayer ? m_pPlayer->ProcDropItem(itemId, slot, count) : 0;
}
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
SPlayerDeityState* KPlayerFace::DeityState() const { return m_pPlayer ? &m_pPlayer->DeityState() : nullptr; }
SPlayerMiniGameState* KPlayerFace::MiniGameState() const {
    return m_pPlayer ? &m_pPlayer->MiniGameState() : nullptr;
}
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(int32_t index) const {
    return m_pPlayer ? m_pPlayer->GetPetAttrInfo(index) : nullptr;
}
SPetAttrInfo* KPlayerFace::GetPetAttrInfo(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->GetPetAttrInfo(petId) : nullptr;
}
int32_t KPlayerFace::GetPetAttrIndex(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->GetPetAttrIndex(petId) : -1;
}
SPetAttrInfo* KPlayerFace::FindKeptPet(int32_t& index, uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->FindKeptPet(index, petId) : nullptr;
}
SPetAttrInfo* KPlayerFace::GetOnDutyPet() const { return m_pPlayer ? m_pPlayer->GetOnDutyPet() : nullptr; }
uint64_t KPlayerFace::GetOnDutyPetActorID() const { return m_pPlayer ? m_pPlayer->GetOnDutyPetActorID() : 0; }
KPawnBase* KPlayerFace::GetOnDutyPetActor(uint64_t petId) const {
    return m_pPlayer ? m_pPlayer->GetOnDutyPetActor(petId) : nullptr;
}
SPetAttrInfo* KPlayerFace::GetOnDutyPetActor(SPetPawnObject pawn) const {
    return m_pPlayer ? m_pPlayer->GetOnDutyPetActor(KPlayerBase::SPetPawnObject{pawn.qwObjectID}) : nullptr;
}
int KPlayerFace::C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg) const {
    return m_pPlayer ? m_pPlayer->C2SPetCommand(command, id, arg) : 0;
}
int KPlayerFace::C2SPetStartEvolution(const uint8_t request[20]) const {
    return m_pPlayer ? m_pPlayer->C2SPetStartEvolution(request) : 0;
}
CDeityKeyElf* KPlayerFace::GetDeityKeyElementElf(int32_t keyId) const {
    return m_pPlayer ? m_pPlayer->GetDeityKeyElementElf(keyId) : nullptr;
}
int KPlayerFace::CheckSufficientGold(int64_t amount) const {
    return m_pPlayer ? m_pPlayer->CheckSufficientGold(amount) : 0;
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
int KPlayerFace::C2SReleasePet(int32_t index, uint16_t kindId) const {
    return m_pPlayer ? m_pPlayer->C2SReleasePet(index, kindId) : 0;
}
int KPlayerFace::execC2SPCTOPCTradeSelectItem(const SPCTOPCTRADESELECT& record) const {
    return m_pPlayer ? m_pPlayer->execC2SPCTOPCTradeSelectItem(record) : 0;
}
uint8_t KPlayerFace::GetKeyChip() const { return m_pPlayer ? m_pPlayer->m_byKeyChip : 0; }
uint8_t KPlayerFace::GetDNAKeyValue() const { return m_pPlayer ? m_pPlayer->GetDNAKeyValue() : 0; }
const SExpKeySlotData* KPlayerFace::GetExpKeySlot() const { return m_pPlayer ? m_pPlayer->GetExpKeySlot() : nullptr; }
bool KPlayerFace::IsExpKeySlotSetup() const { return m_pPlayer && m_pPlayer->IsExpKeySlotSetup(); }
int KPlayerFace::C2SUseDeityKey() const { return m_pPlayer ? m_pPlayer->C2SUseDeityKey() : 0; }
int32_t KPlayerFace::GetGMLevel() const { return m_pPlayer ? m_pPlayer->m_nGMLevel : 0; }
int32_t KPlayerFace::IsMonsterZoneOpened(int32_t zone) const {
    return m_pPlayer ? m_pPlayer->IsMonsterZoneOpened(zone) : 0;
}
int KPlayerFace::C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) const {
    return m_pPlayer ? m_pPlayer->C2SGMCmd(commandId, cells, route) : 0;
}
int32_t KPlayerFace::GetBackpackGridNum_NoBattleIB() const {
    return m_pPlayer ? m_pPlayer->GetBackpackGridNum_NoBattleIB() : 0;
}
int KPlayerFace::StartDNAWarpByNpc(uint8_t index) const { return m_pPlayer ? m_pPlayer->StartDNAWarpByNpc(index) : 0; }
int KPlayerFace::StartMarriageWarpByNpc(uint8_t index) const {
    return m_pPlayer ? m_pPlayer->StartMarriageWarpByNpc(index) : 0;
}
int KPlayerFace::IsRejectGuider(const KBasicString& name) const {
    return m_pPlayer ? m_pPlayer->IsRejectGuider(name) : 0;
}
uint16_t KPlayerFace::GetGuidePoints() const { return m_pPlayer ? m_pPlayer->m_wGuidePoints : 0; }
bool KPlayerFace::BoxCodeAction(KPlayerFace player, int32_t answer, uint16_t code, const void* data, int32_t size) {
    return KPlayerBase::BoxCodeAction(player.m_pPlayer, answer, code, data, size);
}
int KPlayerFace::C2SKeepStall(uint8_t kind) const { return m_pPlayer ? m_pPlayer->C2SKeepStall(kind) : 0; }
int32_t KPlayerFace::GetJobLevel() const { return m_pPlayer ? m_pPlayer->m_nJobLevel : 0; }
SPlayerActivityState* KPlayerFace::ActivityState() const { return m_pPlayer ? &m_pPlayer->ActivityState() : nullptr; }
bool KPlayerFace::GetSignFlagUnfixDataByFlagID(int32_t flagId) const {
    return m_pPlayer && m_pPlayer->GetSignFlagUnfixDataByFlagID(flagId);
}
int KPlayerFace::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) {
    return KPlayerBase::C2SSetGuideTip(byCmdType, kind, value);
}
