#pragma once
// CSignManager: the daily sign-in (ENABLESIGN; ticked every 30 s, its tick
// does nothing).
//
// Loads the sign-in table of the configured region and language (the lines
// the sign-in window shows: texts, kind, threshold and at most six prizes),
// applies the server's sign-in messages (79) to the main player's sign-in
// record, turns result codes into game messages and builds the requests.
//
// The record is stored whatever windows exist, so the sign-in window reads
// it whenever it opens; a record that arrives refreshes the sign-in window
// (KOrvanSignDlg) and answers the button's request, which opens the window
// when hidden (a record nobody asked for opens nothing); a notice-only
// record makes the button blink.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

struct SSignItemPrize {
    int32_t nItemID = 0;
    uint8_t byCount = 0;  // at most 99
};

struct SSignEntitlePrize {
    uint16_t wEntitleType = 0;
    uint16_t wEntitleFlagID = 0;
};

// One line of the sign-in table. nType: 0 the daily sign-in line, 1 and 2
// prizes unlocked by counter B and A, 3 by counter C; other types are kept
// but never shown. wSPValue: the counter value from which the prize can be
// taken.
struct SSignData {
    uint16_t wFlagID = 0;
    int32_t nTitleStringID = 0;
    int32_t nDescStringID = 0;
    int32_t nType = 0;
    uint16_t wSPValue = 0;
    std::vector<SSignItemPrize> vecItemPrize;
    std::vector<uint16_t> vecStatePrize;
    std::vector<SSignEntitlePrize> vecEntitlePrize;
};

class CSignManager : public CManagerBase, public KSingleton<CSignManager> {
    friend class KSingleton<CSignManager>;

public:
    static constexpr int32_t SIGNDATAMAXSIZE = 1024;
    static constexpr int32_t kColumns = 8, kMaxListParts = 10, kMaxPrizes = 6, kMaxCount = 99;
    static constexpr int32_t kRecordHead = 20, kFlagBytes = SIGNDATAMAXSIZE / 8;
    static constexpr uint8_t kRoute = 3, kMainType = 79;
    static constexpr int32_t kSignWindowKind = 1568, kSignButtonKind = 1569;
    static constexpr const char16_t* kSignPathFormat =
        u"..\\RiriData\\Common2\\MultiLangData_Common\\R%d\\L%d\\SignData_R%d_L%d.KDat";
    enum ESignCommand : uint8_t {
        eSign_Command_Result = 0,
        eSign_Command_UpdateSignData = 1,
        eSign_Command_UpdateAllSignData = 2,
        eSign_Command_GetSignPrize = 3,
        eSign_Command_ProcSign = 4,
    };

    // Sizes the table to 1024 empty entries and loads it: 0, or -1.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}
    int LoadSignData();

    // The row of a flag id, or null (an empty entry, an id of 1024 or more).
    const SSignData* GetSignDataDataByFlagID(uint16_t flagId) const;
    size_t RowCount() const;
    // The two numbers of the daily row's threshold column.
    uint16_t DailyValue() const { return m_wDailyValue; }
    int32_t DailyValue2() const { return m_nDailyValue2; }

    // ---- server messages (the payload after the header) ----
    int GS2CCommonResult(CMessageReader& payload);
    int GS2CUpdateSignDataRes(CMessageReader& payload);
    int GS2CUpdateAllSignDataRes(CMessageReader& payload);
    int GS2CGetSignPrizeRes(CMessageReader& payload);
    int GS2CProcSignRes(CMessageReader& payload);
    // The game message of a result code (40001-40013): 0, or -1 for a code
    // above 12 (nothing shown).
    int ProcCommonResult(uint8_t code);
    // The message of a result code, 0 for none.
    static int32_t ResultMessage(uint8_t code);

    // ---- requests (8 bytes each) ----
    int C2GSUpdateAllSignData();
    int C2GSGetSignPrize(uint16_t flagId);
    int C2GSProcSign(uint16_t flagId);

private:
    CSignManager() = default;
    void Clear();
    // Reads the 20-byte head into the main player; false when there is none.
    bool StoreHead(CMessageReader& payload, uint16_t& entries, uint8_t& signedToday, uint8_t& noticeOnly);

    std::vector<std::unique_ptr<SSignData>> m_vecSignData;  // SIGNDATAMAXSIZE entries by flag id
    uint16_t m_wDailyValue = 0;
    int32_t m_nDailyValue2 = 0;
};
