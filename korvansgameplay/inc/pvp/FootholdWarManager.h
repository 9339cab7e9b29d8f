#pragma once
// CFootholdWarManager: the foothold war. It keeps which guild holds the
// foothold of each map, as the game server tells it (78/1: 48-byte
// records, the same layout as SFootholdData), and shows the result codes
// of 78/0. The warp's title board and the world map's tip ask it whether a
// map's foothold is held and by whom. Its Init loads the foothold-war list
// (FootholdWarList.KDat: a row per foothold war by serial id, with its
// description lines from the multi-row texts).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CMessageReader;

// One foothold as 78/1 carries it (48 bytes).
struct SFootholdData {
    static constexpr int32_t kNameUnits = 17;
    uint64_t qwGuildUID = 0;             // +0: the holding guild (0: none)
    uint32_t dwMapID = 0;                // +8
    uint16_t awName[kNameUnits] = {};    // +12: the holder's name, zero-terminated
    uint16_t wBadgeVersion = 0;          // +46
    // The holder's name, cut at its field's end when it is not terminated.
    KBasicString OwnerName() const;
};
static_assert(sizeof(SFootholdData) == 48);

// A row of the foothold-war list.
struct SFootholdWarListData {
    int32_t m_nSerialID = 0;
    KBasicString m_strName;        // the text of the name's string id
    KBasicString m_strCommentKey;  // the name of its description entry
    KBasicString m_strText;
    std::vector<KBasicString> m_vecComment;  // the description lines
    uint32_t m_dwEnabled = 0;  // the region's and edition's column; 0: not used here
};

class CFootholdWarManager : public CManagerBase, public KSingleton<CFootholdWarManager> {
    friend class KSingleton<CFootholdWarManager>;

public:
    static constexpr int32_t kRecordBytes = 48;

    static constexpr const char16_t* kListPath = u"..\\RiriData\\Common1\\FootholdWarList.KDat";
    static constexpr int32_t kListColumns = 32;
    static constexpr int32_t kInitialSlots = 11;
    // A serial id past this is a bad row, not a table of that many slots.
    static constexpr int32_t kMaxSerialID = 4095;

    // Loads the foothold-war list: 0, or -1 (logged).
    int Init() override { return LoadFootholdWarList(); }
    void Tick(double, int32_t) override {}

    // The foothold of a map, or null.
    SFootholdData* GetFootholdDataByMapID(uint32_t mapId);
    // Stores a map's record (a map's record is overwritten, never removed):
    // 1, or 0 for map id 0.
    int32_t SetFootholdData(const SFootholdData& data);
    // Held: a holder UID other than 0 and a name whose first four bytes are
    // not all zero.
    static int32_t IsFootholdOwned(const SFootholdData* data);
    void ClearFootholdData() {
        m_mapFoothold.clear();
        m_vecList.clear();
    }
    size_t FootholdCount() const { return m_mapFoothold.size(); }

    // 78/0: code 2 shows the game message of string 4083 (the string
    // tables' entry decides where); every other code shows nothing.
    static constexpr uint32_t kResultText = 4083;
    int CS2CCommonResult(CMessageReader& payload);
    // 78/1: the records the payload holds whole (with the switch on).
    int GS2CUpdateFootholdData(CMessageReader& payload);

    int LoadFootholdWarList();
    // Fills a row from one line's columns: 0, or -1 (logged).
    int GetFootholdWarListParserToken(SFootholdWarListData& row, const KBasicString* cols);
    // Reads the row's description lines ("key_R<region>", the key as
    // written; none: an empty list). 0.
    int ProduceFootholdWarComment(SFootholdWarListData& row);
    // The row of a serial id, or null.
    const SFootholdWarListData* GetFootholdWarListData(int32_t serialId) const;
    size_t FootholdWarListSlots() const { return m_vecList.size(); }

private:
    CFootholdWarManager() = default;
    std::vector<std::unique_ptr<SFootholdWarListData>> m_vecList;
    std::unordered_map<uint32_t, std::unique_ptr<SFootholdData>> m_mapFoothold;
};
