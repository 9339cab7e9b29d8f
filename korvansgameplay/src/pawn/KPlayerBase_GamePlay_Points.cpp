// KPlayerBase: attribute points (the multi-career accessors,
// 36/4 type 2 and the take-back request) and potentials (36/4 type 29,
// their setters, the aura and the stir request).
#include <algorithm>

#include "items/KOrvanElemAtkPotentialDlg.h"
#include "items/KOrvanHpMpPotentialDlg.h"
#include "items/KOrvanStirPotentialDlg.h"
#include "pawn/PlayerPawnState.h"
#include "ui/KWindowManager.h"
#include "MessageReader.h"
#include "PlayerProgressText.h"
#include "particles/KEmitterActor.h"
#include "bridge/GameMessage.h"
#include "character/ItemFunctionManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PlayerJobState.h"

// ---------------------------------------------------------------- multi-career accessors

namespace {

SMultiJobInfo* CurrentSlot(const KPlayerBase& player) {
    if (!PlayerProgress::MultiJobOn()) return nullptr;
    const SPlayerJobState& job = player.JobState();
    if (job.m_nMultiJobIndex < 0 || job.m_nMultiJobIndex >= player.GetMultiJobCount()) return nullptr;
    return job.m_vecpMultiJob[size_t(job.m_nMultiJobIndex)].get();
}

// The attribute answers (36/4 type 2) and the element potentials end in the
// character window: the plain form shows the result (ShowConstResult, which
// also ends a point reduction and reopens on the state page); the extended
// form has no such step and only refreshes its shown page, so a reduction
// running there goes on.
void CharacterWindowConstResult() {
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    if (!character) return;
    if (character->GetDialogKind() == KOrvanCharStateDlg::kKind) character->ShowConstResult();
    else character->RefreshShownPage(1);
}

}  // namespace

const SConstPoint& KPlayerBase::GetInvestConstPoint() const {
    K_GUARD_BEGIN
    const SMultiJobInfo* slot = CurrentSlot(*this);
    return slot ? slot->InvestConstPoint : JobState().m_InvestConstPoint;
    K_GUARD_END(u"KPlayerBase::GetInvestConstPoint")
}
void KPlayerBase::SetInvestConstPoint(const SConstPoint& points) {
    K_GUARD_BEGIN
    if (SMultiJobInfo* slot = CurrentSlot(*this)) slot->InvestConstPoint = points;
    else JobState().m_InvestConstPoint = points;
    K_GUARD_END(u"KPlayerBase::SetInvestConstPoint")
}
// The learned-skill record in use: with multi-career on, the current
// career slot's (the one the login record's learned-skill value went
// to), else the pawn's own, like the other multi-career accessors.
SLearnSkillInfo& KPlayerBase::GetLearnSkillInfo() {
    K_GUARD_BEGIN
    SMultiJobInfo* slot = CurrentSlot(*this);
    return slot ? slot->LearnSkillInfo : JobState().m_LearnSkillInfo;
    K_GUARD_END(u"KPlayerBase::GetLearnSkillInfo")
}
uint16_t KPlayerBase::GetRemainConstPoint() const {
    K_GUARD_BEGIN
    const SMultiJobInfo* slot = CurrentSlot(*this);
    return slot ? slot->wRemainConstPoint : JobState().m_wRemainConstPoint;
    K_GUARD_END(u"KPlayerBase::GetRemainConstPoint")
}
void KPlayerBase::SetRemainConstPoint(uint16_t points) {
    K_GUARD_BEGIN
    if (SMultiJobInfo* slot = CurrentSlot(*this)) slot->wRemainConstPoint = points;
    else JobState().m_wRemainConstPoint = points;
    K_GUARD_END(u"KPlayerBase::SetRemainConstPoint")
}
uint16_t KPlayerBase::GetCareer() const {
    K_GUARD_BEGIN
    const SMultiJobInfo* slot = CurrentSlot(*this);
    return slot ? slot->byCareer : m_wCareer;
    K_GUARD_END(u"KPlayerBase::GetCareer")
}
void KPlayerBase::SetCareer(uint16_t career) {
    K_GUARD_BEGIN
    if (SMultiJobInfo* slot = CurrentSlot(*this)) slot->byCareer = uint8_t(career);
    else m_wCareer = career;
    K_GUARD_END(u"KPlayerBase::SetCareer")
}
int32_t KPlayerBase::GetJobLev() const {
    K_GUARD_BEGIN
    const SMultiJobInfo* slot = CurrentSlot(*this);
    return slot ? slot->byJobLev : m_nJobLevel;
    K_GUARD_END(u"KPlayerBase::GetJobLev")
}
void KPlayerBase::SetPlayerJobLev(int32_t level) {
    K_GUARD_BEGIN
    if (SMultiJobInfo* slot = CurrentSlot(*this)) slot->byJobLev = uint8_t(level);
    else m_nJobLevel = level;
    K_GUARD_END(u"KPlayerBase::SetPlayerJobLev")
}
uint32_t KPlayerBase::GetJobExp() const {
    K_GUARD_BEGIN
    const SMultiJobInfo* slot = CurrentSlot(*this);
    return slot ? slot->dwJobExp : JobState().m_dwJobExp;
    K_GUARD_END(u"KPlayerBase::GetJobExp")
}
void KPlayerBase::SetPlayerJobExp(uint32_t exp) {
    K_GUARD_BEGIN
    if (SMultiJobInfo* slot = CurrentSlot(*this)) slot->dwJobExp = exp;
    else JobState().m_dwJobExp = exp;
    K_GUARD_END(u"KPlayerBase::SetPlayerJobExp")
}

// ---------------------------------------------------------------- points messages

// 36/4 type 2: payload 10 the five invested values, 20 the remaining points.
int KPlayerBase::S2CSetConst(CMessageReader& payload) {
    K_GUARD_BEGIN
    SConstPoint points;
    uint16_t remain = 0;
    bool ok = payload.ReadAt(20, remain);
    for (int i = 0; i < 5 && ok; ++i) ok = payload.ReadAt(size_t(10 + 2 * i), ConstPointValue(points, i));
    if (!ok) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetConst: short update (%d bytes) dropped\n",
                                            int32_t(payload.Size()));
        return -1;
    }
    SetInvestConstPoint(points);
    SetRemainConstPoint(remain);
    PlayerProgress::RecalcStats(*this);
    // The character window shows the applied values (and drops its preview).
    if (this == s_pMainPlayer) CharacterWindowConstResult();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetConst")
}

// The take-back request (36/4 sub-code 27, 18 bytes) when the backpack
// holds a reduction item (item function 71): 0, or -1 after message 8081.
int KPlayerBase::C2SReductionConst(const SConstPoint& points, uint16_t value) {
    K_GUARD_BEGIN
    constexpr int32_t kReductionFuncType = 71;
    uint32_t itemId = 0;
    CItemAreaMain* backpack = GetItemAreaMain();
    if (CItemFunctionManager::Exists()) {
        CItemFunctionManager* functions = CItemFunctionManager::Instance();
        itemId = functions->GetItemIDByFunType(kReductionFuncType);
        SITEMFUNATTR* record = nullptr;
        // Several reduction items: the first the backpack holds.
        if (functions->GetItemFunAttrByFunType(kReductionFuncType, record) == 100 && record && backpack) {
            for (uint32_t id : record->vecItemID)
                if (backpack->GetTotalPushedByItemID(id) > 0) {
                    itemId = id;
                    break;
                }
        }
    }
    if (itemId == 0 || !backpack || backpack->GetTotalPushedByItemID(itemId) <= 0) {
        PlayerProgress::Show(*this, 8081);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 36, 4);
    message.WriteU8(27);
    message.WriteU8(0);
    for (int32_t i = 0; i < 5; ++i) message.WriteI16(ConstPointValue(points, i));
    message.WriteU16(value);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::C2SReductionConst")
}

// ---------------------------------------------------------------- potentials

namespace {

// The potential windows an answer refreshes (null while not made).
template <class T>
T* PotentialWindow() {
    return KWindowManager::Find<T>(T::kKind);
}

void ElementWindowAnswered() {
    if (auto* window = PotentialWindow<KOrvanElemAtkPotentialDlg>()) {
        window->OnUpdate();
        window->m_bSkipConfirm = 1;
    }
}

void PotentialResult(KPlayerBase& player, bool raised, uint32_t raisedText, uint32_t sameText, bool sound) {
    if (raised && player.m_pSkeletalMeshActor)
        player.m_pSkeletalMeshActor->SpawnEffectAttachment(KBasicString(u"APOST01.000"), KBasicString(u"NONE"),
                                                           KVector3{0.0f, 0.0f, 0.0f}, 1);
    if (sound) PlayerProgress::Sound(player, u"MAGHIT", raised ? u"014" : u"FAILURE");
    PlayerProgress::Show(player, raised ? raisedText : sameText);
}

// The aura's effect name for a highest potential level ("" below 4).
const char16_t* PotentialAuraName(int32_t highest) {
    if (highest >= 10) return u"APOST01.004";
    if (highest >= 8) return u"APOST01.003";
    if (highest >= 6) return u"APOST01.002";
    if (highest >= 4) return u"APOST01.001";
    return u"";
}

}  // namespace

uint8_t KPlayerBase::GetHighestPotentialLev() const {
    K_GUARD_BEGIN
    uint8_t h = std::max({m_byGeneralPotentialLev, m_byHPPotentialLev, m_byMPPotentialLev});
    for (int i = 1; i < 7; ++i) h = std::max({h, PawnState().m_abyElemAtkPotentialLev[i], PawnState().m_abyElemDefPotentialLev[i]});
    return h;
    K_GUARD_END(u"KPlayerBase::GetHighestPotentialLev")
}

void KPlayerBase::ReSpawnPotentialLevEffect() {
    K_GUARD_BEGIN
    PawnState().m_pPotentialAura = nullptr;
    PawnState().m_strPotentialAura = KBasicString();
    const char16_t* aura = PotentialAuraName(GetHighestPotentialLev());
    if (!aura[0]) return;
    KBasicString name(aura);
    // The first letter names the character type (0-9); a server's other
    // type gets no aura instead of the renamer's fatal error.
    if (m_byCharType > 9) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::ReSpawnPotentialLevEffect: character type %d has no aura\n",
                                            int32_t(m_byCharType));
        return;
    }
    CItemManager::AutoRenameItemResource(name, m_byCharType);
    PawnState().m_strPotentialAura = name;
    if (m_pSkeletalMeshActor)
        PawnState().m_pPotentialAura = m_pSkeletalMeshActor->SpawnEffectAttachment(name, KBasicString(u"Bip01"),
                                                                       KVector3{0.0f, 0.0f, 0.0f}, 1);
    K_GUARD_END(u"KPlayerBase::ReSpawnPotentialLevEffect")
}

namespace {

// Steps shared by every setter: the old aura goes and the new one comes.
// The old aura is destroyed only while the model still lists it among its
// effects: an erase of all the model's effects at once (a new look) ends it
// without telling the player, and its handle must not be followed then.
void RenewAura(KPlayerBase& player) {
    KEmitterActor* aura = player.PawnState().m_pPotentialAura;
    if (aura && player.m_pSkeletalMeshActor) {
        for (KEffectAttachment* record : player.m_pSkeletalMeshActor->m_vecpAttachEmitter) {
            if (!record || record->m_pEmitter != aura || record->IsDestroyed()) continue;
            if (!aura->m_bDestroyed) aura->Destroy();
            break;
        }
    }
    player.PawnState().m_pPotentialAura = nullptr;
    player.ReSpawnPotentialLevEffect();
}

// The general, HP and MP potentials (kind 0, 1, 2): the values, the
// stir-potential window and the character window's pages.
void MainPlayerRefresh(KPlayerBase& player, int32_t kind) {
    if (kind == 1) player.CalcMaxHp();
    else if (kind == 2) player.CalcMaxMp();
    else player.CalcPlayerConst();
    if (auto* window = PotentialWindow<KOrvanStirPotentialDlg>()) {
        window->OnUpdate();
        window->m_bSkipConfirm = 1;
    }
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateCharStateUI(&player, 1);
}

// The element potentials: the values, the element window and the
// character window's result.
void ElementRefresh(KPlayerBase& player) {
    player.CalcPlayerConst();
    ElementWindowAnswered();
    CharacterWindowConstResult();
}

}  // namespace

void KPlayerBase::SetPotentialLev(uint8_t level, int32_t silent) {
    K_GUARD_BEGIN
    const uint8_t old = m_byGeneralPotentialLev;
    m_byGeneralPotentialLev = level;
    RenewAura(*this);
    if (!m_bMainPlayer) return;
    MainPlayerRefresh(*this, 0);
    PotentialResult(*this, level > old, 50067, 50068, silent == 0);
    K_GUARD_END(u"KPlayerBase::SetPotentialLev")
}

void KPlayerBase::SetHPPotentialLev(uint8_t level, int32_t silent) {
    K_GUARD_BEGIN
    const uint8_t old = m_byHPPotentialLev;
    m_byHPPotentialLev = level;
    RenewAura(*this);
    if (!m_bMainPlayer) return;
    MainPlayerRefresh(*this, 1);
    PotentialResult(*this, level > old, 50067, 50068, silent == 0);
    K_GUARD_END(u"KPlayerBase::SetHPPotentialLev")
}

void KPlayerBase::SetMPPotentialLev(uint8_t level, int32_t silent) {
    K_GUARD_BEGIN
    const uint8_t old = m_byMPPotentialLev;
    m_byMPPotentialLev = level;
    RenewAura(*this);
    if (!m_bMainPlayer) return;
    MainPlayerRefresh(*this, 2);
    PotentialResult(*this, level > old, 50067, 50068, silent == 0);
    K_GUARD_END(u"KPlayerBase::SetMPPotentialLev")
}

int KPlayerBase::SetEleAtkPotentialLev(uint8_t element, uint8_t level) {
    K_GUARD_BEGIN
    if (element >= 7) return 0;
    const uint8_t old = PawnState().m_abyElemAtkPotentialLev[element];
    PawnState().m_abyElemAtkPotentialLev[element] = level;
    RenewAura(*this);
    if (!m_bMainPlayer) return 0;
    ElementRefresh(*this);
    PotentialResult(*this, level > old, 50069, 50070, true);
    return 1;
    K_GUARD_END(u"KPlayerBase::SetEleAtkPotentialLev")
}

int KPlayerBase::SetEleDefPotentialLev(uint8_t element, uint8_t level) {
    K_GUARD_BEGIN
    if (element >= 7) return 0;
    const uint8_t old = PawnState().m_abyElemDefPotentialLev[element];
    PawnState().m_abyElemDefPotentialLev[element] = level;
    RenewAura(*this);
    if (!m_bMainPlayer) return 0;
    ElementRefresh(*this);
    PotentialResult(*this, level > old, 50071, 50072, true);
    return 1;
    K_GUARD_END(u"KPlayerBase::SetEleDefPotentialLev")
}

// 36/4 type 29: payload 9 the level, 10 the kind, 11 the element index.
int KPlayerBase::S2CUpdatePotentialInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t level = 0, kind = 0, element = 0;
    if (!payload.ReadAt(9, level) || !payload.ReadAt(10, kind) || !payload.ReadAt(11, element)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CUpdatePotentialInfo: short update dropped\n");
        return -1;
    }
    switch (kind) {
        case 25: SetPotentialLev(level, 0); break;
        case 26: SetEleAtkPotentialLev(element, level); break;
        case 27: SetEleDefPotentialLev(element, level); break;
        case 30: SetHPPotentialLev(level, 0); break;
        case 31: SetMPPotentialLev(level, 0); break;
        default: break;
    }
    if ((kind == 30 || kind == 31) && m_bMainPlayer)
        if (auto* window = PotentialWindow<KOrvanHpMpPotentialDlg>()) {
            window->m_bSkipConfirm = 1;
            window->OnUpdate();
        }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdatePotentialInfo")
}
