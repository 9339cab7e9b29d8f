#include "team/TeamSignManager.h"

STeamSignSlot::STeamSignSlot() : m_qwActorId(CTeamSignManager::kEmptyActorId) {}

STeamSignSlot::~STeamSignSlot() {
    delete m_pPicture;
    m_pPicture = nullptr;
}

STeamSignSlot CTeamSignManager::s_aTeamSignSlots[CTeamSignManager::kTeamSignCount];
