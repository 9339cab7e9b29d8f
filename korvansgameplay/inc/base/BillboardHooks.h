#pragma once
// What the ranking billboard window reads of the managers above it without
// including them: the PvP prestige pages of the PvP manager
// (CPVPManager::GetBillboardPage, m_dwBillboardPageCount and its 61/2
// request) and the rankings of the ranking manager
// (CRankManager::GetRankInfoData and its 74/1 request). The PvP area's
// source (pvp/BillboardHooks_Set.cpp) and the ranking manager's
// (activity/BillboardRankHooks_Set.cpp) set the hooks when the program
// loads; without them there is no page, no ranking and no request.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

struct SBillboardHooks {
    // A named row of a PvP page.
    struct SPvpRow {
        int32_t nNumber = 0;  // the list position + 1
        KBasicString strName;
        int32_t nValue = 0;     // the row's byte value
        int32_t nPrestige = 0;  // the row's 16-bit value
    };
    // The ranking record the window's kind combo reads: the texts and flag
    // of the kind's first row, and whether any of its rows is enabled (a
    // kind may have several rows).
    struct SRankInfo {
        uint32_t dwTitleID = 0;
        uint32_t dwEntryID = 0;
        int32_t bEnabled = 0;
        int32_t bAnyEnabled = 0;
    };

    // The named rows of a PvP page (list A or B) and the page count (at
    // least 1); false when there is no PvP manager or no such page.
    static bool PvpPage(int32_t page, int32_t listA, int32_t& pageCount, std::vector<SPvpRow>& rows) {
        rows.clear();
        return s_pfnPvpPage && s_pfnPvpPage(page, listA, pageCount, rows);
    }
    static void RequestPvpPage(uint8_t page, uint8_t listA) {
        if (s_pfnRequestPvpPage) s_pfnRequestPvpPage(page, listA);
    }
    // 0 with the record of a ranking type and kind, not 0 without one (no
    // ranking manager: -1).
    static int32_t RankInfo(int32_t type, int32_t kind, SRankInfo& out) {
        return s_pfnRankInfo ? s_pfnRankInfo(type, kind, out) : -1;
    }
    // Whether the ranking of a type and kind is enabled
    // (CRankManager::GetRankIsEnable); 0 without a ranking manager.
    static int32_t RankIsEnable(int32_t type, int32_t kind) { return s_pfnRankIsEnable ? s_pfnRankIsEnable(type, kind) : 0; }
    static void RequestRankPage(uint8_t type, uint8_t kind, uint8_t page) {
        if (s_pfnRequestRankPage) s_pfnRequestRankPage(type, kind, page);
    }

    static inline bool (*s_pfnPvpPage)(int32_t page, int32_t listA, int32_t& pageCount,
                                       std::vector<SPvpRow>& rows) = nullptr;
    static inline void (*s_pfnRequestPvpPage)(uint8_t page, uint8_t listA) = nullptr;
    static inline int32_t (*s_pfnRankInfo)(int32_t type, int32_t kind, SRankInfo& out) = nullptr;
    static inline void (*s_pfnRequestRankPage)(uint8_t type, uint8_t kind, uint8_t page) = nullptr;
    static inline int32_t (*s_pfnRankIsEnable)(int32_t type, int32_t kind) = nullptr;
};
