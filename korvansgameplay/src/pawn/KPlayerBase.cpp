#include "pawn/KPlayerBase.h"

#include "ui/KItemLinkText.h"

// Constant-initialised: empty from before any start-up code runs.
constinit KVector<int32_t> KPlayerBase::s_vecEquipList;
KPlayerBase* KPlayerBase::s_pMainPlayer = nullptr;

namespace {

const char16_t* PlayerBaseForgeName(uint32_t itemKey) {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SForgeNameData* record = player ? player->GetForgeNameData(0, itemKey) : nullptr;
    return record ? record->m_szName : nullptr;
}

int32_t PlayerBaseLowerLevel(uint32_t itemKey) {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SEquipLowerLevData* record = player ? player->GetEquipLowerLevData(0, itemKey) : nullptr;
    return record ? record->m_byLowerLevel : -1;
}

}  // namespace

const SForgeNameData* KPlayerBase::GetForgeNameData(int32_t, uint32_t itemKey) const {
    for (int32_t i = 0; i < m_vecForgeNameData.Count(); ++i)
        if (m_vecForgeNameData[i].m_dwItemKey == itemKey) return &m_vecForgeNameData[i];
    return nullptr;
}

const SEquipLowerLevData* KPlayerBase::GetEquipLowerLevData(int32_t, uint32_t itemKey) const {
    for (int32_t i = 0; i < m_vecEquipLowerLevData.Count(); ++i)
        if (m_vecEquipLowerLevData[i].m_dwItemKey == itemKey) return &m_vecEquipLowerLevData[i];
    return nullptr;
}

void KPlayerBase::InstallItemLinkLookups() {
    KItemLinkText::SetPlayerLookups(&PlayerBaseForgeName, &PlayerBaseLowerLevel);
}

int KPlayerBase::S2CGMCmd(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_GMCmd, KPlayerBase, S2CGMCmd)

int KPlayerBase::S2CProcessRoleOfObservationCmd(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_RoleOfObservation, KPlayerBase, S2CProcessRoleOfObservationCmd)
