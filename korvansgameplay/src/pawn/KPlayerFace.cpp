#include "pawn/KPlayerFace.h"

#include "pawn/KPlayerBase.h"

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

// ---- the engine, options, login, bridge, ui and pawn readers ----
KPawnBase* KPlayerFace::AsPawn() const { return m_pPlayer; }
KActor* KPlayerFace::AsActor() const { return m_pPlayer; }
int32_t KPlayerFace::GetChatRoomId() const { return m_pPlayer ? m_pPlayer->m_nChatRoomId : -1; }
int32_t KPlayerFace::GetPlayerStateId() const { return m_pPlayer ? m_pPlayer->m_nPlayerStateId : 0; }
uint32_t KPlayerFace::GetInfluence(int32_t index) const {
    return m_pPlayer && index >= 0 && index < 2 ? m_pPlayer->m_adwInfluence[index] : 0;
}
KSkeletalMeshActor* KPlayerFace::GetSkeletalMeshActor() const {
    return m_pPlayer ? m_pPlayer->m_pSkeletalMeshActor : nullptr;
}
CPlayerShortcut* KPlayerFace::GetPlayerShortcut() const { return m_pPlayer ? m_pPlayer->GetPlayerShortcut() : nullptr; }
