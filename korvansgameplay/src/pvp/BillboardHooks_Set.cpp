// The PvP manager's answers to the ranking billboard window
// (base/BillboardHooks.h), set when the program loads.
#include <algorithm>

#include "base/BillboardHooks.h"
#include "pvp/PVPManager.h"

namespace {

// False means no manager or no such page, and leaves both outputs untouched. Rows are appended to
// the list, so the caller must pass an empty one to get this page alone.
bool PvpBillboardPage(int32_t page, int32_t listA, int32_t& pageCount, std::vector<SBillboardHooks::SPvpRow>& out) {
    if (!CPVPManager::Exists()) return false;
    const CPVPManager* pvp = CPVPManager::Instance();
    const CPVPManager::Page* rows = pvp->GetBillboardPage(page, listA);
    if (!rows) return false;
    // An empty billboard still reports one page.
    pageCount = std::max<int32_t>(1, int32_t(pvp->m_dwBillboardPageCount));
    // Null and nameless rows are skipped. Stored positions count from 0, so position 0 goes out as
    // rank 1.
    for (const SPVPBillboardRow* row : *rows)
        if (row && !row->m_strName.IsEmpty())
            out.push_back({row->m_byListPos + 1, row->m_strName, row->m_byValue, row->m_nValue});
    return true;
}

const bool g_bBillboardHooksSet = (SBillboardHooks::s_pfnPvpPage = &PvpBillboardPage,
                                   SBillboardHooks::s_pfnRequestPvpPage =
                                       [](uint8_t page, uint8_t listA) {
                                           // Without the manager the request is dropped and the
                                           // caller is not told.
                                           if (CPVPManager::Exists())
                                               CPVPManager::Instance()->C2CSPVPBillboardData(page, listA);
                                       },
                                   true);

}  // namespace
