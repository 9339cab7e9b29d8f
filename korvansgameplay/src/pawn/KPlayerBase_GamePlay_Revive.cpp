// KPlayerBase: revival (the revive point, the revive offer and the server's
// answers), death notices between pawns and the camera behind the player
// (docs/warps.md, "Revival and the camera").
#include "pawn/KPlayerBase.h"

#include <cmath>

#include "npc/KOrvanCommonOptionDlg.h"
#include "pawn/PlayerPawnState.h"
#include "ui/KWindowManager.h"

#include "character/ModifyManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerWarp.h"
#include "pawn/WarpMessages.h"
#include "scene/KViewport.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

namespace {

constexpr uint8_t kReviveMainType = 34;
constexpr uint8_t kSkillMainType = 42;

// The revive offer of a 34/41 kind: the common option window's content
// and its buttons (ids and string ids); kind 256 keeps the map's key value.
void BuildReviveOffer(uint16_t kind, uint16_t keyValue, KPlayerBase::SReviveOffer& offer) {
    offer = KPlayerBase::SReviveOffer();
    auto add = [&](uint16_t id, uint32_t text) {
        offer.vecButton.PushBack(id);
        offer.vecButtonText.PushBack(text);
    };
    switch (kind) {
    case 64: offer.nContent = 32; break;
    case 256:
        offer.nContent = 33;
        offer.wKeyValue = keyValue;
        break;
    case 512:
        offer.nContent = 80;
        add(81, 12016);
        add(82, 12017);
        break;
    case 1024:
        offer.nContent = 96;
        add(97, 12019);
        break;
    case 2048:
        offer.nContent = 112;
        add(113, 12017);
        break;
    default:
        offer.nContent = 0;
        if (kind & 1) add(1, 12004);
        if (kind & 2) add(2, 12005);
        if (kind & 4) add(3, 12006);
        break;
    }
}

}  // namespace

int KPlayerBase::C2SSetRevive(const uint8_t record[12]) {
    K_GUARD_BEGIN
    if (!record) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kReviveMainType, 42);
    message.WriteZeros(4);
    message.WriteBytes(record + 4, 8);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SSetRevive")
}

int KPlayerBase::C2SRevive(uint16_t choice) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kReviveMainType, 41);
    message.WriteZeros(9);
    message.WriteU8(1);
    message.WriteU16(choice);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SRevive")
}

int KPlayerBase::S2CSetRevive(CMessageReader& message) {
    K_GUARD_BEGIN
    SWarpAnswerRecord answer;
    if (!answer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetRevive", 42, int32_t(message.Size()),
                                                      LeastRecordBytes<SWarpAnswerRecord>());
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    switch (answer.byResult) {
    case 0: ShowPlayerText(*this, 8053); break;
    case 2: ShowPlayerText(*this, 8052); break;
    case 1:
    case 3: {
        if (!m_pNowMapData) break;
        const uint32_t text = answer.byResult == 1 ? 1209 : 1206;
        m_dwLastShownText = text;
        // Through the checked formatter: the table's text names one string.
        if (strings) strings->ShowGameMessage(text, m_pNowMapData->m_strMapName);
        break;
    }
    default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetRevive")
}

int KPlayerBase::S2CReviverRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SWarpAnswerRecord answer;
    if (!answer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CReviverRes", 40, int32_t(message.Size()),
                                                      LeastRecordBytes<SWarpAnswerRecord>());
    switch (answer.byResult) {
    case 0: ShowPlayerText(*this, 12003); break;
    case 1: ShowPlayerText(*this, 12007); break;
    case 2: ShowPlayerText(*this, 12013); break;
    case 3:
        // Refused only while no revive offer waits for the player's answer
        // (that answer sends its own 42/9).
        if (PawnState().m_bReviveAsked == 0) {
            CMessageWriter refuse;
            WriteProtoHeader(refuse, eDestServerType_Game, kSkillMainType, 9);
            refuse.WriteU8(0);
            refuse.WriteZeros(3);
            SendGameMessage(refuse, false);
        }
        break;
    default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CReviverRes")
}

int KPlayerBase::S2CReviverInvi(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return -1;
    SReviveOfferRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CReviverInvi", 41, int32_t(message.Size()),
                                                      LeastRecordBytes<SReviveOfferRecord>());
    const uint16_t keyValue = m_pNowMapData ? uint16_t(m_pNowMapData->GetKeyValue(1)) : 0;
    BuildReviveOffer(record.wKind, keyValue, m_ReviveOffer);
    m_ReviveOffer.fSeconds = record.fSeconds;
    auto* window = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCommonOptionDlg>(
                                                  KOrvanCommonOptionDlg::kKind)
                                            : nullptr;
    if (!window) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KPlayerBase::S2CReviverInvi() no option window: kind %d\n",
                                            int32_t(record.wKind));
        return 0;
    }
    window->SetOptionFunc(m_ReviveOffer.nContent);
    window->ClearOptionButton();
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    for (int32_t k = 0; k < m_ReviveOffer.vecButton.Count() && k < m_ReviveOffer.vecButtonText.Count(); ++k) {
        KBasicString label;
        if (strings) strings->GetStringInfoData(m_ReviveOffer.vecButtonText[k], label);
        window->AddData(m_ReviveOffer.vecButton[k], label);
    }
    window->SetTimer(std::isfinite(record.fSeconds) ? record.fSeconds : 0.0f);
    // The angel-only countdown line is the map's own text where it names
    // one, else the content's own: an offer on a map without a text never
    // shows the text of the map an earlier offer came on.
    if (m_ReviveOffer.nContent == KOrvanCommonOptionDlg::eOption_AngelOnlyRevive)
        if (OptionContent* content = window->GetCurrentContent())
            content->SetTimerTextInfo(keyValue != 0 ? keyValue : KOrvanCommonOptionDlg::kAngelOnlyReviveLine);
    KWindowManager* windows = KWindowManager::Instance();
    windows->HideAllExclusiveDialog(0);
    if (m_ReviveOffer.nContent != KOrvanCommonOptionDlg::eOption_BattleRevive) windows->HideAllLockedDialog();
    window->ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CReviverInvi")
}

void KPlayerBase::RelevantNotify_Death(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return;
    // The player's own target and enemy marks under the dead pawn go too.
    ClearDisplayMark(pawn);
    KPawnBase::RelevantNotify_Death(pawn);
    if (pawn == m_pTargetPawn) {
        m_pTargetPawn = nullptr;
        m_qwTargetID = 0;
        if (CModifyManager::Exists()) CModifyManager::Instance()->UpdateUI(this, 7);
    }
    K_GUARD_END(u"KPlayerBase::RelevantNotify_Death")
}

void KPlayerBase::CameraChasingMe() {
    K_GUARD_BEGIN
    KViewport* view = g_pActiveViewport;
    if (!view) return;
    KRotation rotation;
    rotation.pitch = -3900;
    // Behind the player: half a turn on, wrapping (the facing may come
    // from the wire as any 32-bit value).
    rotation.yaw = int32_t(uint32_t(m_Rot.yaw) + 0x8000u);
    view->Chasing(this, rotation, 90.0f, PawnState().m_vCameraOffset, -1);
    if (m_bMainPlayer) UpdatePlayerListener();
    K_GUARD_END(u"KPlayerBase::CameraChasingMe")
}
