#pragma once
// CCountryWarManager: the country war.
//
// Its Init loads the war list (CountryWarList.KDat: a row per war by serial
// id 0-7, with the description lines of each war from the multi-row texts),
// which the broadcasts, the guild calendar and the activity board look up.
// The war's messages (main type 76) come with the feature.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// A row of the war list.
struct SCountryWarListData {
    int32_t m_nSerialID = 0;
    uint32_t m_dwNameID = 0;      // the UI text of the war's name
    uint32_t m_dwAnnounceID = 0;  // the UI text of its announcement
    KBasicString m_strCommentKey;  // the name of its description entry
    uint32_t m_dwEnabled = 0;      // the region's and edition's column; 0: not used here
};

class CCountryWarManager : public CManagerBase, public KSingleton<CCountryWarManager> {
    friend class KSingleton<CCountryWarManager>;

public:
    static constexpr const char16_t* kListPath = u"..\\RiriData\\Common1\\CountryWarList.KDat";
    static constexpr int32_t kListColumns = 52;

    // Loads the war list: 0, or -1 (logged).
    int Init() override { return LoadCountryWarList(); }
    void Tick(double, int32_t) override {}

    // The country the war counts the main player to (0, 1 or 2; -1 none)
    // and the war's six leading guilds: entries [index] and [index + 3]
    // belong to that country. Filled by the war's messages when they land.
    int32_t m_nCountryIndex = -1;

    static constexpr int32_t kListSlots = 8;
    int LoadCountryWarList();
    // Fills a row from one line's columns: 0, or -1 (logged).
    int GetCountryWarListParserToken(SCountryWarListData& row, const KBasicString* cols);
    // Reads the war's description lines ("KEY_R<region>" of the multi-row
    // texts; none: an empty list) under its serial id.
    int ProduceCountryWarComment(int32_t serialId, KBasicString key);
    // 0 and the war's description lines, or -1 and null.
    int GetCountryWarComment(int32_t serialId, const std::vector<KBasicString>*& out) const;
    // Stores (or replaces) the row in its serial id's slot: 0, or -1
    // (logged) for a serial id outside 0-7.
    int SetCountryWarListData(const SCountryWarListData& row);
    // The row of a serial id, or null (negative, past the slots, or empty).
    SCountryWarListData* GetCountryWarListDataBySerialID(int32_t serialId);
    uint64_t m_aqwLeadingGuildIds[6] = {};

private:
    CCountryWarManager() = default;
    std::array<std::unique_ptr<SCountryWarListData>, kListSlots> m_apList;
    std::map<int32_t, std::vector<KBasicString>> m_mapComment;
};
