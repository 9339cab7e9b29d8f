#include "pawn/KPlayerBase.h"

#include "character/PlayerHeadInfo.h"
#include "engine/GameStates.h"

#include "core/ClassPropertiesRiri.h"
#include "input/InputManager.h"
#include "input/KControllerBase.h"
#include "ui/KItemLinkText.h"

IMPLEMENT_KRUNTIME_CLASS(KPlayerBase, KActor, 0)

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

KPlayerBase::~KPlayerBase() noexcept(false) {
    if (s_pMainPlayer == this) s_pMainPlayer = nullptr;
    if (m_pController && CInputManager::Exists() && CInputManager::Instance()->m_pController == m_pController)
        CInputManager::Instance()->m_pController = nullptr;
    delete m_pController;
    m_pController = nullptr;
    delete m_pPlayerHeadInfo;
    m_pPlayerHeadInfo = nullptr;
}

void KPlayerBase::class_PropertiesSetup() {}

int KPlayerBase::InitMeshData() { return 0; }

int KPlayerBase::InitMainPlayerData(const uint8_t* data, int32_t length) {
    // The first word of the main player's data is the server's program
    // version; a mismatch (with the check on) ends the game.
    if (data && length >= 4) {
        const uint32_t version = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
        if (GameState_Login::CheckServerProgramVersion(version) != 0) return -1;
    }
    m_bMainPlayerDataReady = 1;
    return 0;
}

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

int KPlayerBase::S2CProcessRoleOfObservationCmd(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_RoleOfObservation, KPlayerBase, S2CProcessRoleOfObservationCmd)
