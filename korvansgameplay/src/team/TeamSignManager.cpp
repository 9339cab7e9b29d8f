#include "team/TeamSignManager.h"

#include "actors/KActor.h"
#include "input/KControllerBase.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KColor.h"
#include "render/KRenderInterface.h"

REGISTER_KSINGLETON(CTeamSignManager);

STeamSignSlot::STeamSignSlot() : m_qwActorId(CTeamSignManager::kEmptyActorId) {}

STeamSignSlot::~STeamSignSlot() {
    delete m_pPicture;
    m_pPicture = nullptr;
}

STeamSignSlot CTeamSignManager::s_aTeamSignSlots[CTeamSignManager::kTeamSignCount];

int CTeamSignManager::ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_TeamSign, CTeamSignManager, ProcRecvTeamSignCommand);

void CTeamSignManager::TeamSignProcessWhenPawnBaseDestroy(KActor* pawn) {
    if (!pawn || pawn->m_nObjectID == -1) return;
    const uint64_t id = uint64_t(pawn->m_nObjectID);
    for (STeamSignSlot& slot : s_aTeamSignSlots) {
        if (slot.m_qwActorId != id) continue;
        slot.m_qwActorId = kEmptyActorId;
        slot.m_nMiniMapReady = slot.m_nLargeMapReady = slot.m_nRaidMapReady = 0;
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
