#include "npc/KOrvanAppearanceDlgs.h"

#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCoiffureDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSexTransformDlg, KDialogBase, 0)

void KOrvanCoiffureDlg::class_PropertiesSetup() {}
void KOrvanSexTransformDlg::class_PropertiesSetup() {}

KOrvanCoiffureDlg* KOrvanCoiffureDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCoiffureDlg>(kKind) : nullptr;
}

KOrvanSexTransformDlg* KOrvanSexTransformDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanSexTransformDlg>(kKind) : nullptr;
}

namespace {

constexpr uint8_t kAppearanceMainType = 50;
constexpr uint8_t kCoiffureCommand = 2;

const SITEMATTR* AppearanceItemRow(uint32_t itemId) {
    const SITEMATTR* row = nullptr;
    if (!itemId || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0) return nullptr;
    return row;
}

}  // namespace

void KOrvanCoiffureDlg::LoadOffer() {
    m_pItemAttr = nullptr;
    m_nStyleCount = 0;
    m_nStyleIndex = 0;
    const SITEMATTR* row = AppearanceItemRow(m_unItemID);
    if (!row) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanCoiffureDlg: unknown hair-style item %d\n",
                                            int32_t(m_unItemID));
        return;
    }
    m_pItemAttr = row;
    const int32_t count = row->GetArgument(0);
    // The styles are arguments 1 to count: a count the row cannot hold is
    // cut to what it has.
    const int32_t held = int32_t(row->pnArgument.size()) - 1;
    m_nStyleCount = count < 0 ? 0 : (count > held ? (held > 0 ? held : 0) : count);
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!player) return;
    const uint32_t base = uint32_t(player->GetCharacterType()) * 100u;
    for (int32_t i = 0; i < m_nStyleCount; ++i) {
        if (base + uint32_t(row->GetArgument(i + 1)) == player->m_unHairItemID) {
            if (AppearanceItemRow(player->m_unHairItemID)) m_nStyleIndex = i;
            break;
        }
    }
}

uint32_t KOrvanCoiffureDlg::CurrentHairItemID() const {
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!HasOffer() || !player) return 0;
    return uint32_t(player->GetCharacterType()) * 100u + uint32_t(m_pItemAttr->GetArgument(m_nStyleIndex + 1));
}

void KOrvanCoiffureDlg::OnChooseHairStyleL() {
    if (!HasOffer()) return;
    m_nStyleIndex = m_nStyleIndex == 0 ? m_nStyleCount - 1 : m_nStyleIndex - 1;
}

void KOrvanCoiffureDlg::OnChooseHairStyleR() {
    if (!HasOffer()) return;
    m_nStyleIndex = m_nStyleIndex >= m_nStyleCount - 1 ? 0 : m_nStyleIndex + 1;
}

void KOrvanCoiffureDlg::OnOK() {
    if (!HasOffer()) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kAppearanceMainType, kCoiffureCommand);
    message.WriteZeros(2);
    message.WriteU8(m_byItemIndex);
    message.WriteU8(uint8_t(m_nStyleIndex + 1));
    message.WriteU32(m_unItemID);
    SendGameMessage(message, false);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
}

bool KOrvanCoiffureDlg::PortraitEye(int32_t characterType, float& eyeX, float& eyeY, float& eyeHeight) {
    struct SEye {
        float x, y, height;
    };
    static constexpr SEye kEyes[6] = {{-8.8f, 2.0f, 14.2f}, {-8.965f, 3.1f, 13.5f}, {-10.1f, 2.5f, 19.0f},
                                      {-9.0f, 2.25f, 16.0f}, {-8.25f, 2.25f, 4.5f}, {-8.25f, 2.25f, 4.005f}};
    if (characterType < 0 || characterType > 5) return false;
    eyeX = kEyes[characterType].x;
    eyeY = kEyes[characterType].y;
    eyeHeight = kEyes[characterType].height;
    return true;
}
