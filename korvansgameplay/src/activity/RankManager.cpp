#include "activity/RankManager.h"

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "team/KOrvanBillboardDlg.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CRankManager);

int32_t CRankManager::GetRankInfoData(int32_t type, int32_t kind, SRankInfoData& out) const {
    const auto found = m_mapRankInfo.find({type, kind});
    if (found == m_mapRankInfo.end()) return 1;
    out = found->second;
    return 0;
}

int CRankManager::C2CSReqBillboardInfo(uint8_t type, uint8_t kind, uint8_t page) {
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kRequestSub);
    m.WriteU8(type);
    m.WriteU8(kind);
    m.WriteU8(page);
    m.WriteZeros(1);
    return SendGameMessage(m, false);
}

int CRankManager::CS2CRespBillboardInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    KOrvanBillboardDlg* window = KOrvanBillboardDlg::Find();
    if (!window) return -1;
    window->UpdatePVPPageData(payload);
    return 0;
    K_GUARD_END(u"CRankManager::CS2CRespBillboardInfo")
}

int CRankManager::SetBillboardType(int32_t type) {
    K_GUARD_BEGIN
    KOrvanBillboardDlg* window = KOrvanBillboardDlg::Find();
    if (!window || window->SetBillBoardType(uint8_t(type)) != 0) return -1;
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KWindowManager::Instance()->ShowDialog(18, KOrvanBillboardDlg::kKind, 0);
    return 0;
    K_GUARD_END(u"CRankManager::SetBillboardType")
}
