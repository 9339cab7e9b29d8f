#pragma once
// CCountryWarManager: the country war.
//
// Its Init loads the war list (CountryWarList.KDat: a row per war by serial
// id 0-7, with the description lines of each war from the multi-row texts),
// which the broadcasts, the guild calendar and the activity board look up.
// It builds the war's requests (main type 76, route 2) and applies the
// server's replies: result codes as game messages, the brief data of the
// castles' guilds, the guild calendar's entries, and the pages of the
// country-war windows, which it keeps for them (the latest of each, read
// within the payload) until the windows take them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "pvp/CountryWarMessages.h"

class CMessageReader;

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
    // Frees the rows and the description lists with the manager itself.
    void Destroy() override { DeleteSelf(); }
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

    // ---- the war's messages ----
    static constexpr uint16_t kActivityBoardDlg = 1549;
    static constexpr uint16_t kRecruitListDlg = 1560;
    static constexpr uint16_t kBidDlg = 1561;
    static constexpr uint16_t kAttackCastleDlg = 2072;
    static constexpr int32_t kLastResultCode = 59;

    // Requests (76/x, route 2): 0, or -1 when the message could not go.
    int C2CSRequestJoinAtkDefSide(uint8_t side, uint8_t serialId);
    int C2CSRequestBid(uint32_t amount, uint8_t serialId, uint8_t confirmed);
    int C2CSRequestUpdateActivityBoardDlg();
    // The schedule page of that number (counted from 1).
    int C2CSRequestUpdateActivityBoardDlg(uint8_t page);
    int C2CSRequestUpdateAttackCastleDlg(uint8_t serialId, uint8_t badgeWanted, uint16_t badgeVersion);
    int C2CSRequestUpdateRecruitList(uint8_t filter, uint8_t page, uint8_t serialId);
    int C2CSRequestUpdateParticipationList(uint8_t filter, uint8_t page, uint8_t serialId);
    int C2CSRequestUpdateSinglePlayerInfo(uint64_t playerUID, uint8_t serialId, uint8_t chosen);
    int C2CSRequestUpdateBidDlg(uint8_t serialId);
    int C2CSRequestEnterScene(uint8_t serialId);
    int C2CSRequestClearViewRecruitPagePlayerUID();
    int C2CSRequestDefOpenRecruit(uint8_t serialId, uint8_t step);

    // Replies (the payload after the 4-byte header): 0 applied, -1 dropped
    // (a short payload or a value outside its range, with a log line).
    int CS2CCommonResult(CMessageReader& payload);
    int CS2CResultBid(CMessageReader& payload);
    int CS2CResultUpdateActivityBoardDlg(CMessageReader& payload);
    int CS2CResultUpdateAttackCastleDlg(CMessageReader& payload);
    int CS2CResultUpdateGuildCalender(CMessageReader& payload);
    int CS2CResultUpdateRecruitList(CMessageReader& payload);
    int CS2CResultUpdateParticipationList(CMessageReader& payload);
    int CS2CResultUpdateBidDlg(CMessageReader& payload);
    int GS2CResultSendAttackCastleInfo(CMessageReader& payload);
    int CS2CResultDefOpenRecruit(CMessageReader& payload);
    int CS2CResultUpdateBriefData(CMessageReader& payload);

    // What a result code shows: the string id (0 none) and whether the
    // argument is its printf argument.
    struct SResultText {
        uint32_t dwStringID = 0;
        bool bArgument = false;
    };
    static SResultText ResultText(uint8_t code);
    // "%d/%02d/%02d  %02d:%02d" of a time: year + 1900, the month plus
    // monthOffset (1 for a month counted from 0, 0 for one sent as shown).
    static KBasicString FormatWarTime(uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                                      int32_t monthOffset);
    // The castle level as stars: levels above five draw five.
    static int32_t CastleStars(uint8_t level) { return level > CountryWarWire::kMaxStars ? CountryWarWire::kMaxStars : level; }

    // The latest page of each window, as read (rows within the payload).
    struct SActivityBoardPage {
        SCountryWarBoardHead head;
        std::vector<SCountryWarActivityEntry> entries;
    };
    struct SRecruitPage {
        SCountryWarRecruitHead head;
        std::vector<SCountryWarPlayerEntry> rows;
    };
    struct SParticipationPage {
        SCountryWarParticipationHead head;
        std::vector<SCountryWarPlayerEntry> rows;
    };
    SActivityBoardPage m_ActivityBoard;
    SCountryWarCastleInfo m_CastleInfo;  // the castle window's latest data (serial 1-3)
    int32_t m_nCastleIndex = -1;         // 0-2 by the castle data's serial id
    SRecruitPage m_RecruitPage;
    SParticipationPage m_ParticipationPage;
    SCountryWarBidWindow m_BidWindow;
    KBasicString m_strBidCloseTime;  // the bid window's closing time as shown
    int32_t m_nLastBidAmount = -1;   // the last 76/2 amount, -1 none yet

private:
    CCountryWarManager() = default;
    std::array<std::unique_ptr<SCountryWarListData>, kListSlots> m_apList;
    std::map<int32_t, std::vector<KBasicString>> m_mapComment;
};
