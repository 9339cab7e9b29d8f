// The ranking manager's answers to the ranking billboard window
// (base/BillboardHooks.h), set when the program loads.
#include "activity/RankManager.h"
#include "base/BillboardHooks.h"

#include <vector>

namespace {

int32_t BillboardRankInfo(int32_t type, int32_t kind, SBillboardHooks::SRankInfo& out) {
    // Without a manager the answer is -1, and out is not written.
    if (!CRankManager::Exists()) return -1;
    std::vector<const SRANKINFODATA*> rows;
    const int32_t result = CRankManager::Instance()->GetRankInfoData(type, kind, rows);
    // A nonzero result from the manager is passed on as it is. A result of 0 with no rows, or with
    // a null first row, becomes 1, so 0 always means that out was filled.
    if (result != 0 || rows.empty() || !rows.front()) return result != 0 ? result : 1;
    out.dwTitleID = rows.front()->m_dwTitleID;
    out.dwEntryID = rows.front()->m_dwEntryID;
    out.bEnabled = rows.front()->m_bEnabled;
    out.bAnyEnabled = 0;
    // The title, entry and bEnabled come from the first row alone, while this flag looks at all
    // rows and skips null ones. Two rows enabled 0 and 1 give bEnabled 0 and bAnyEnabled 1.
    for (const SRANKINFODATA* row : rows)
        if (row && row->m_bEnabled) out.bAnyEnabled = 1;
    return 0;
}

const bool g_bBillboardRankHooksSet = (SBillboardHooks::s_pfnRankInfo = &BillboardRankInfo,
                                       SBillboardHooks::s_pfnRankIsEnable =
                                           [](int32_t type, int32_t kind) {
                                               // The manager is looked up at each call, not when
                                               // the hook is set, so the hook can be in place
                                               // before the manager is.
                                               return CRankManager::Exists()
                                                          ? CRankManager::Instance()->GetRankIsEnable(type, kind)
                                                          : 0;
                                           },
                                       SBillboardHooks::s_pfnRequestRankPage =
                                           [](uint8_t type, uint8_t kind, uint8_t page) {
                                               if (CRankManager::Exists())
                                                   CRankManager::Instance()->C2CSReqBillboardInfo(type, kind, page);
                                           },
                                       true);

}  // namespace
