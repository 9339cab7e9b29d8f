// The ranking manager's answers to the ranking billboard window
// (base/BillboardHooks.h), set when the program loads.
#include "activity/RankManager.h"
#include "base/BillboardHooks.h"

namespace {

int32_t BillboardRankInfo(int32_t type, int32_t kind, SBillboardHooks::SRankInfo& out) {
    if (!CRankManager::Exists()) return -1;
    SRankInfoData info;
    const int32_t result = CRankManager::Instance()->GetRankInfoData(type, kind, info);
    if (result != 0) return result;
    out.dwTitleID = info.m_dwTitleID;
    out.dwEntryID = info.m_dwEntryID;
    out.bEnabled = info.m_bEnabled;
    return 0;
}

const bool g_bBillboardRankHooksSet = (SBillboardHooks::s_pfnRankInfo = &BillboardRankInfo,
                                       SBillboardHooks::s_pfnRequestRankPage =
                                           [](uint8_t type, uint8_t kind, uint8_t page) {
                                               if (CRankManager::Exists())
                                                   CRankManager::Instance()->C2CSReqBillboardInfo(type, kind, page);
                                           },
                                       true);

}  // namespace
