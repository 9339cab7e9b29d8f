// KPet: the pet pawn's set-up and its own server messages.
#include "pawn/KPet.h"

#include <algorithm>
#include <vector>

#include "base/PlayerPetHooks.h"
#include "base/SysFunctionManager.h"
#include "character/HeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/FightMessages.h"
#include "pawn/KAIController.h"
#include "base/PetAttrInfo.h"
#include "pets/PetMessages.h"
#include "skills/SkillManager.h"
#include "team/TeamSignManager.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"
#include "world/UpdateInfoMessages.h"

IMPLEMENT_KRUNTIME_CLASS(KPet, KNPCBase, 0)

namespace {
constexpr int32_t kPetLogCategory = 13;
constexpr uint32_t kSitDownAction = 17;
constexpr int32_t kSitDownState = 5;

bool PetRankOn() {
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    return options && options->GetValue(FO_ENABLEPETRANK) != 0;
}

}  // namespace

namespace {
// A pet record with every field zero, none of the record's defaults: the
// pet's level, hunger, familiarity and state are 0 until the server's first
// update names them.
std::unique_ptr<SPetAttrInfo> ZeroedPetRecord() {
    auto pet = std::make_unique<SPetAttrInfo>();
    pet->byLevel = 0;
    pet->wHunger = 0;
    pet->wFamiliar = 0;
    pet->nState = 0;
    for (float& v : pet->afAttrValue) v = 0.0f;
    for (float& v : pet->afGrowthFactor) v = 0.0f;
    for (float& v : pet->afAttrFurther) v = 0.0f;
    return pet;
}
}  // namespace

KPet::KPet() {
    for (SConstSet& set : m_aConstSet) SConstSet::Clear(set);
}
KPet::~KPet() noexcept(false) = default;

void KPet::class_PropertiesSetup() {}

void KPet::InitProperties() {
    K_GUARD_BEGIN
    if (!m_pAIController) m_pAIController = new KPetAIController();
    KNPCBase::InitProperties();
    // The pet's own values of its record, taken only from a record found
    // now: its name (an empty one too), its size and its attack interval
    // (hundredths of a second in the table).
    SNPCData* data = nullptr;
    if (m_bInitialised && m_nNPCID >= 0 && CNPCManager::Instance()->GetNPCData(m_nNPCID, data) == 0 && data) {
        SetNickName(data->m_strName);
        if (data->m_fScale != 1.0f && data->m_fScale > 0.0f) m_fSizeRate = data->m_fScale;
        m_fAtkInterval = float(data->m_wJ) / 100.0f;
    }
    // Every pet pawn holds its own record, also one refused by its NPC
    // record: the pet messages fill it whatever the NPC table holds.
    m_pPetAttr = ZeroedPetRecord();
    m_pPetAttr->wKindID = uint16_t(m_nNPCID);
    K_GUARD_END(u"KPet::InitProperties")
}

void KPet::Destroy() {
    K_GUARD_BEGIN
    m_pPetAttr.reset();
    KNPCBase::Destroy();
    K_GUARD_END(u"KPet::Destroy")
}

void KPet::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_bPause) return;
    KPawnBase::Tick(dt);
    K_GUARD_END(u"KPet::Tick")
}

int KPet::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (IsReallyHide()) return 0;
    return KNPCBase::Render(viewport, lights, pass);
    K_GUARD_END(u"KPet::Render")
}

uint32_t KPet::PlateNameColour(float quality, bool petRank) {
    if (quality < 1.0f) return 0xFFFFFFFFu;
    if (quality < 1.1f) return 0x00FF00FFu;
    if (quality < 1.15f) return petRank ? 0xFF9696FFu : 0xFF0000FFu;
    return petRank ? 0xC000C0FFu : 0xFF00FFFFu;
}

int KPet::S2CUpdateInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t n = int32_t(message.Size());
    SPetUpdateInfoRecord info;
    if (!info.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPet::S2CUpdateInfo", 6, n,
                                                      LeastRecordBytes<SPetUpdateInfoRecord>());
    const int32_t count = info.byStates;
    const int32_t kEntry = LeastRecordBytes<SNPCStateEntry>();
    const int32_t needed = SPetUpdateInfoRecord::kStatesAt + count * kEntry;
    if (n < needed) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPetLogCategory,
                                            u"KPet::S2CUpdateInfo() %d states need %d bytes, %d came\n", count,
                                            needed, n);
        return -1;
    }
    if (info.byNameLen > SPetAttrInfo::kNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPetLogCategory,
                                            u"KPet::S2CUpdateInfo() name length %d over %d\n",
                                            int32_t(info.byNameLen), SPetAttrInfo::kNameUnits);
        return -1;
    }
    m_fAtkInterval = info.fAtkInterval;
    m_fMoveSpeed = info.fMoveSpeed;
    if (info.byKeepHead == 0) ApplyHeadNumber(info.byHeadNumber);
    std::vector<SNPCStateEntry> entries(static_cast<size_t>(count));
    for (SNPCStateEntry& entry : entries) entry.Read(message);  // the length is checked above
    MergeStateEntries(entries);
    // The team sign the leader put on this pet shows over it (none while
    // the signs are off).
    if (CTeamSignManager::Exists()) {
        const int32_t sign = CTeamSignManager::Instance()->FindTeamSignIndex(GetObjectID());
        if (sign >= 0 && sign < CTeamSignManager::kTeamSignCount)
            if (CHeadInfo* head = GetHeadInfo()) head->SetTeamSign(sign);
    }
    if (m_pPetAttr) {
        SPetAttrInfo& pet = *m_pPetAttr;
        pet.byLevel = info.byLevel;
        pet.byNameLen = info.byNameLen;
        for (char16_t& unit : pet.szName) unit = 0;
        const size_t units = std::min(info.strName.size(), size_t(SPetAttrInfo::kNameUnits));
        for (size_t i = 0; i < units; ++i) pet.szName[i] = info.strName[i];
        pet.fQuality = info.fQuality;
        UpdateNPCName(pet.Name());
        UpdateNPCName(PlateNameColour(pet.fQuality, PetRankOn()));
    }
    CalcAttr_StateChange();
    if (info.dwAction == kSitDownAction && m_pAIController) m_pAIController->SetCurrentState(kSitDownState, 1, 0.0);
    return 0;
    K_GUARD_END(u"KPet::S2CUpdateInfo")
}

int KPet::S2CUseSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    CMessageReader peek(message);
    SPlayerSkillUseRecord use;
    const bool whole = use.Read(peek);
    const int result = KNPCBase::S2CUseSkill(message);
    if (result != 0 || !whole || use.head.byResult == 1 || !m_bSkillProcessFinished) return result;
    // A skill that ended with its process phase: its cool-down starts on the
    // pet-bot window that shows this pet (a skill ended at once starts none).
    if (!m_pPetAttr || !KWindowManager::Exists() || !CSkillManager::Exists()) return result;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(use.wSkillID, use.byLevel);
    SPlayerPetHooks::StartBotCoolDown(m_pPetAttr->qwPetID, skill, float(use.wTime) / 10.0f);
    return result;
    K_GUARD_END(u"KPet::S2CUseSkill")
}

int KPet::UpdatePawnInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SUpdatePawnInfoRecord info;
    CMessageReader head(message);
    if (info.Read(head) && (info.byType == 33 || info.byType == 36)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPetLogCategory, u"byGamePlay_ConstType = %d\n",
                                            int32_t(info.byType));
        return -1;
    }
    return KNPCBase::UpdatePawnInfo(message);
    K_GUARD_END(u"KPet::UpdatePawnInfo")
}

int KPet::CheckSkill(const SSkillAttr& skill, uint8_t level) {
    K_GUARD_BEGIN
    (void)level;
    if (m_bSkillInProgress) return 16;
    if (skill.byUseFlag & m_byBanState) return 6;
    return NeededSkillStatesMet(skill) == 1 ? 1 : 14;
    K_GUARD_END(u"KPet::CheckSkill")
}

uint8_t KPet::GetLev() const { return m_pPetAttr ? m_pPetAttr->byLevel : 1; }
