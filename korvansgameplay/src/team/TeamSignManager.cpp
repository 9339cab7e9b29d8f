#include "team/TeamSignManager.h"

#include "actors/KActor.h"
#include "input/KControllerBase.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KColor.h"
#include "render/KRenderInterface.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/HeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPlayerBase.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

REGISTER_KSINGLETON(CTeamSignManager);

STeamSignSlot::STeamSignSlot() : m_qwActorId(CTeamSignManager::kEmptyActorId) {}

STeamSignSlot::~STeamSignSlot() {
    delete m_pPicture;
    m_pPicture = nullptr;
}

STeamSignSlot CTeamSignManager::s_aTeamSignSlots[CTeamSignManager::kTeamSignCount];

namespace {

constexpr int32_t kSignSignLogCategory = 13;
constexpr uint8_t kSignSignRoute = 2, kSignSignMainType = 62;

uint64_t SignU64At(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

KActor* SignFindActor(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
}

void SignShowLine(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool SignIsLeader() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    return main && main->CheckPlayerIsLeader();
}

int SignSend(const CMessageWriter& message) { return SendGameMessage(message, false) < 0 ? -1 : 0; }

int SignDropSlot(const char16_t* text, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kSignSignLogCategory, text, value);
    return -1;
}

}  // namespace

int CTeamSignManager::Init() {
    m_bEnabled = CSysFunctionManager::IsSwitchOn(FO_ENABLETEAMSIGN) ? 1 : 0;
    m_bySequence = 0;
    m_bSequenceKnown = 0;
    if (!m_bEnabled) return 0;
    ClearAllTeamSigns();
    for (int32_t slot = 0; slot < kTeamSignCount; ++slot) {
        delete s_aTeamSignSlots[slot].m_pPicture;
        s_aTeamSignSlots[slot].m_pPicture = new KBasicString(SignPicture(slot));
    }
    return 0;
}

KBasicString CTeamSignManager::SignPicture(int32_t slot) {
    KBasicString name;
    name.sprintf(u"MINIMAP02.POINT1%d", (slot + 1) % kTeamSignCount);
    return name;
}

int CTeamSignManager::ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_bEnabled || message.Remaining() < 1) return -1;
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    switch (byCmdType) {
    case 0:
        if (size != 12) return -1;
        if (p[8] >= kTeamSignCount) return SignDropSlot(u"CTeamSignManager 62/0: slot %d; dropped\n", p[8]);
        if (CheckSequenceNumber(p[9])) RegisterTeamSign(SignU64At(p), p[8]);
        return 0;
    case 1:
        if (size != 4) return -1;
        if (p[0] >= kTeamSignCount) return SignDropSlot(u"CTeamSignManager 62/1: slot %d; dropped\n", p[0]);
        if (CheckSequenceNumber(p[1])) UnRegisterTeamSign(p[0]);
        return 0;
    case 3: {
        const size_t n = p[0];
        if (n > size_t(kTeamSignCount) || size < 4 + 12 * n)
            return SignDropSlot(u"CTeamSignManager 62/3: %d signs past the payload (10 at most); dropped\n", int32_t(n));
        ClearAllTeamSigns();
        for (size_t i = 0; i < n; ++i) RegisterTeamSign(SignU64At(p + 4 + 12 * i), p[4 + 12 * i + 8]);
        m_bySequence = p[1];
        m_bSequenceKnown = 1;
        return 0;
    }
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine, u"CTeamSignManager eCommand=", byCmdType);
    }
    K_GUARD_END(u"CTeamSignManager::ProcRecvTeamSignCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_TeamSign, CTeamSignManager, ProcRecvTeamSignCommand);

int32_t CTeamSignManager::CheckSequenceNumber(uint8_t sequence) {
    if (m_bSequenceKnown && sequence == uint8_t(m_bySequence + 1)) {
        m_bySequence = sequence;
        return 1;
    }
    m_bSequenceKnown = 0;
    C2STeamSignData();
    return 0;
}

int32_t CTeamSignManager::FindTeamSignIndex(uint64_t id) const {
    if (!m_bEnabled) return kTeamSignCount;
    for (int32_t slot = 0; slot < kTeamSignCount; ++slot)
        if (s_aTeamSignSlots[slot].m_qwActorId == id) return slot;
    return kTeamSignCount;
}

int32_t CTeamSignManager::CheckTargetSignable(const KActor* actor) {
    if (!actor) return 0;
    const uint32_t kind = const_cast<KActor*>(actor)->GetActorKind();
    return kind == KPawnBase::kPlayerActorKind || KPawnBase::IsNPCKind(kind) ? 1 : 0;
}

int32_t CTeamSignManager::IsTheSameTeamOrRaid(uint64_t id) {
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) return CRAIDManager::Instance()->IsSameRAID(id);
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) return CTeamManager::Instance()->IsTeamMember(id);
    return 0;
}

void CTeamSignManager::SetHeadInfoTeamSign(uint64_t id, int32_t sign) {
    KActor* actor = SignFindActor(id);
    KPawnBase* pawn = actor && KPawnBase::IsPawnKind(actor->GetActorKind()) ? dynamic_cast<KPawnBase*>(actor) : nullptr;
    if (!pawn) {
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        KPawnBase* target = main ? main->GetTargetPawn() : nullptr;
        if (target && uint64_t(target->GetObjectID()) == id) pawn = target;
    }
    if (!pawn) return;
    if (CHeadInfo* head = pawn->GetHeadInfo()) head->SetTeamSign(sign);
}

int32_t CTeamSignManager::CheckRegisteredTeamSign(KActor* pawn) {
    auto* owner = dynamic_cast<KPawnBase*>(pawn);
    CHeadInfo* head = owner ? owner->GetHeadInfo() : nullptr;
    if (!head) return 0;
    const int32_t sign = head->m_nTeamSign;
    if (sign >= 0 && sign < kTeamSignCount && s_aTeamSignSlots[sign].m_qwActorId == uint64_t(owner->GetObjectID()))
        return 1;
    head->m_nTeamSign = CHeadInfo::kNoTeamSign;
    return 0;
}

void CTeamSignManager::ClearMapRenderData() {
    for (STeamSignSlot& slot : s_aTeamSignSlots) slot.m_nMiniMapReady = slot.m_nLargeMapReady = slot.m_nRaidMapReady = 0;
    for (int32_t& placed : m_aSignPlaced) placed = 0;
}

void CTeamSignManager::ClearAllTeamSigns() {
    for (STeamSignSlot& slot : s_aTeamSignSlots) {
        if (slot.m_qwActorId != kEmptyActorId) SetHeadInfoTeamSign(slot.m_qwActorId, CHeadInfo::kNoTeamSign);
        slot.m_qwActorId = kEmptyActorId;
    }
    ClearMapRenderData();
}

void CTeamSignManager::UnRegisterTeamSign(int32_t slot) {
    if (slot < 0 || slot >= kTeamSignCount) return;
    STeamSignSlot& s = s_aTeamSignSlots[slot];
    if (s.m_qwActorId != kEmptyActorId) SetHeadInfoTeamSign(s.m_qwActorId, CHeadInfo::kNoTeamSign);
    s.m_qwActorId = kEmptyActorId;
    s.m_nMiniMapReady = s.m_nLargeMapReady = s.m_nRaidMapReady = 0;
    m_aSignPlaced[slot] = 0;
}

void CTeamSignManager::RegisterTeamSign(uint64_t id, int32_t slot) {
    if (slot < 0 || slot >= kTeamSignCount) return;
    if (s_aTeamSignSlots[slot].m_qwActorId == id) {
        UnRegisterTeamSign(slot);
        return;
    }
    for (int32_t other = 0; other < kTeamSignCount; ++other)
        if (other != slot && s_aTeamSignSlots[other].m_qwActorId == id) UnRegisterTeamSign(other);
    if (s_aTeamSignSlots[slot].m_qwActorId != kEmptyActorId) UnRegisterTeamSign(slot);
    SetHeadInfoTeamSign(id, slot);
    s_aTeamSignSlots[slot].m_qwActorId = id;
    if (KActor* actor = SignFindActor(id)) UpdateMap_PawnPos(actor);
}

int CTeamSignManager::C2SRegisterTeamSign(uint64_t id, int32_t slot) {
    if (!m_bEnabled || !SignIsLeader()) return -1;
    if (!m_bSequenceKnown) return C2STeamSignData();
    CMessageWriter message;
    WriteProtoHeader(message, kSignSignRoute, kSignSignMainType, 0);
    message.WriteU64(id);
    message.WriteU8(uint8_t(slot));
    message.WriteU8(m_bySequence);
    message.WriteZeros(2);
    return SignSend(message);
}

int CTeamSignManager::C2SUnRegisterTeamSign(int32_t slot) {
    if (!m_bEnabled || !SignIsLeader()) return -1;
    if (!m_bSequenceKnown) return C2STeamSignData();
    CMessageWriter message;
    WriteProtoHeader(message, kSignSignRoute, kSignSignMainType, 1);
    message.WriteU8(uint8_t(slot));
    message.WriteU8(m_bySequence);
    message.WriteZeros(2);
    return SignSend(message);
}

int CTeamSignManager::C2STeamSignData() {
    if (!m_bEnabled) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, kSignSignRoute, kSignSignMainType, 2);
    message.WriteZeros(124);
    return SignSend(message);
}

int CTeamSignManager::LeaderRegisterTeamSign(int32_t slot, uint64_t targetId, int32_t /*spare*/) {
    K_GUARD_BEGIN
    if (!m_bEnabled) return -1;
    if (!CTeamManager::Exists() || !CTeamManager::Instance()->IsInTeam()) {
        SignShowLine(50300);
        return -1;
    }
    KActor* target = nullptr;
    if (targetId == kEmptyActorId) {
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        target = main ? main->GetTargetPawn() : nullptr;
        if (!target) {
            SignShowLine(50301);
            return -1;
        }
        if (!SignIsLeader()) {
            SignShowLine(50302);
            return -1;
        }
        targetId = uint64_t(target->m_nObjectID);
        if (slot >= kTeamSignCount || slot < 0) slot = FindTeamSignIndex(targetId);
        if (slot >= kTeamSignCount) return -1;
        if (!CheckTargetSignable(target)) return -1;
    } else {
        if (!SignIsLeader()) {
            SignShowLine(50302);
            return -1;
        }
        if (slot >= kTeamSignCount || slot < 0) slot = FindTeamSignIndex(targetId);
        if (slot >= kTeamSignCount) return -1;
        target = SignFindActor(targetId);
        if (!target || !target->PossessResource() || !KPawnBase::IsPawnKind(target->GetActorKind()) ||
            !CheckTargetSignable(target))
            return -1;
    }
    if (s_aTeamSignSlots[slot].m_qwActorId == targetId) return C2SUnRegisterTeamSign(slot);
    return C2SRegisterTeamSign(targetId, slot);
    K_GUARD_END(u"CTeamSignManager::LeaderRegisterTeamSign")
}

void CTeamSignManager::TeamSignProcessWhenPawnBaseDestroy(KActor* pawn) {
    if (!pawn || pawn->m_nObjectID == -1) return;
    const uint64_t id = uint64_t(pawn->m_nObjectID);
    for (int32_t i = 0; i < kTeamSignCount; ++i) {
        STeamSignSlot& slot = s_aTeamSignSlots[i];
        if (slot.m_qwActorId != id) continue;
        slot.m_nMiniMapReady = slot.m_nLargeMapReady = slot.m_nRaidMapReady = 0;
        m_aSignPlaced[i] = 0;
    }
}

void CTeamSignManager::UpdateMap_PawnPos(KActor* pawn) {
    if (!m_bEnabled || !pawn || pawn->m_nObjectID == -1) return;
    const uint64_t id = uint64_t(pawn->m_nObjectID);
    for (int32_t i = 0; i < kTeamSignCount; ++i) {
        if (s_aTeamSignSlots[i].m_qwActorId != id) continue;
        m_aSignWorldPos[i][0] = pawn->m_Pos.x;
        m_aSignWorldPos[i][1] = pawn->m_Pos.y;
        m_aSignPlaced[i] = 1;
        return;
    }
}

int32_t CTeamSignManager::UpdateMap_TeamMemberPos() {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    int32_t placed = 0;
    for (int32_t i = 0; i < kTeamSignCount; ++i) {
        const STeamSignSlot& slot = s_aTeamSignSlots[i];
        if (slot.m_qwActorId == kEmptyActorId) {
            m_aSignPlaced[i] = 0;
            continue;
        }
        KActor* actor = nullptr;
        if (bridge && bridge->FindKActor(uint32_t(slot.m_qwActorId), uint32_t(slot.m_qwActorId >> 32), &actor) == 1 &&
            actor) {
            m_aSignWorldPos[i][0] = actor->m_Pos.x;
            m_aSignWorldPos[i][1] = actor->m_Pos.y;
            m_aSignPlaced[i] = 1;
        }
        placed += m_aSignPlaced[i];
    }
    return placed;
}

namespace {

// Draws the placed signs through a map's view; the slot's ready flag and
// map position of that map are kept for the map's own use.
void RenderSigns(CTeamSignManager& signs, const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha,
                 int32_t STeamSignSlot::*ready, int32_t (STeamSignSlot::*pos)[2]) {
    const KColor white(alpha, 255, 255, 255);
    for (int32_t i = 0; i < CTeamSignManager::kTeamSignCount; ++i) {
        STeamSignSlot& slot = CTeamSignManager::s_aTeamSignSlots[i];
        slot.*ready = 0;
        if (!signs.m_aSignPlaced[i] || slot.m_qwActorId == CTeamSignManager::kEmptyActorId) continue;
        int32_t x = 0, y = 0;
        if (!view.TeamSignWindowPos(signs.m_aSignWorldPos[i][0], signs.m_aSignWorldPos[i][1], x, y)) continue;
        (slot.*pos)[0] = x;
        (slot.*pos)[1] = y;
        slot.*ready = 1;
        if (g_KRenderInterface && slot.m_pPicture && !slot.m_pPicture->IsEmpty())
            g_KRenderInterface->DrawTile(*slot.m_pPicture, 0.0f, 0.0f, float(origin.x + x - 8), float(origin.y + y - 8),
                                         16.0f, 16.0f, 1.0f, 1.0f, 0, &white, 0, 0, 1);
    }
}

}  // namespace

void CTeamSignManager::RenderMiniMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha) {
    RenderSigns(*this, view, origin, alpha, &STeamSignSlot::m_nMiniMapReady, &STeamSignSlot::m_aMiniMapPos);
}

void CTeamSignManager::RenderLargeMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha) {
    RenderSigns(*this, view, origin, alpha, &STeamSignSlot::m_nLargeMapReady, &STeamSignSlot::m_aLargeMapPos);
}

void CTeamSignManager::RenderRaidMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha) {
    RenderSigns(*this, view, origin, alpha, &STeamSignSlot::m_nRaidMapReady, &STeamSignSlot::m_aRaidMapPos);
}
