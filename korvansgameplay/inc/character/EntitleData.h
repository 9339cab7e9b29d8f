#pragma once
// The title record and the title row format shared by the nine title tables
// under "..\RiriData\Common1\Entitle" (one of boss titles, eight of other
// titles), and the base of their managers (18 type lists).
//
// A row has 45 tab-separated columns (see EntitleRowReader in
// EntitleData.cpp); the enable switches of columns 18 to 44 (three per
// region 0 to 8) switch a row off by region and language.
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CU16TableReader;

struct SEntitleData {
    int32_t bAdjective = 0;  // 1 shown first, 0 a noun title
    uint16_t wType = 0;
    uint16_t wGroup = 0;
    int32_t nFlagID = 0;
    uint16_t wExtra = 0;
    KBasicString strTitle;
    int32_t nListTextID = 0;
    uint16_t wLevel = 0;
    KBasicString strDescription;
    KVector<uint16_t> vecMember;
    int32_t nKillCount = 0;
    KBasicString strAbilityPicture;
    uint16_t wAreaID = 0;
    uint16_t wInstanceID = 0;
    KVector<int32_t> vecAddValueState;
    int32_t bEnabled = 1;
    int32_t bUseAllowed = 0;
    uint8_t abyColour[4] = {255, 0, 0, 0};  // alpha, red, green, blue
};

// The lines a table's reader logs, which differ between the boss table
// and the other tables.
struct SEntitleRowTexts {
    const char16_t* columnLine;       // %s file (other tables only), %d found, %d expected
    bool columnLineNamesFile;
    const char16_t* titleTextLine;    // column 6 text missing
    const char16_t* descriptionLine;  // column 8 text missing (%d id where the text has it)
    bool descriptionLineHasId;
    const char16_t* addValueLine;     // add-value states refused
    const char16_t* unknownStateLine;  // %d
    const char16_t* tooManyStatesText; // the fatal text; %d parts where it has it
    bool tooManyStatesHasCount;
    const char16_t* fatalSource;
    int tooManyStatesLine;
    bool boss;  // list-text id from column 8
    const char16_t* addValueOperation;  // the add-value parse's name in the exception history
};

namespace EntitleRows {

constexpr int kColumns = 45;
constexpr int kTypes = 18;
// The enable column of a row for a language and region, or -1 when every
// row is enabled (other languages, and regions the columns do not cover).
int EnableColumn(int32_t language, int32_t region);
// An integer column: leading blanks, an optional "+" or "-" and the leading
// decimal digits (no digits read 0), wrapping as 32-bit arithmetic does.
int32_t ReadInteger(const KBasicString& text);
// The add-value parse of the manager whose table is read: (column 14's text,
// record) -> 0, or -1 for an unknown state id.
using AddValueParse = std::function<int(const KBasicString& text, SEntitleData& record)>;
// Builds a record from the current line, handing column 14 to the manager's
// add-value parse. 0 with the record; 1 the row is dropped silently (no
// members); -1 the load fails (logged).
int ParseRow(const CU16TableReader& table, const SEntitleRowTexts& texts, const AddValueParse& addValue,
             SEntitleData*& out);
// The add-value states of column 14: 0, or -1 for an unknown state id
// (logged). More than 10 states is a fatal error.
int ParseAddValueToken(const KBasicString& text, SEntitleData& record, const SEntitleRowTexts& texts);
// Opens the table: the region form with the base-table region, then the
// plain file. 0 or -1.
int OpenTable(CU16TableReader& table, const char16_t* plainPath, const char16_t* regionFormat, int32_t region);

}  // namespace EntitleRows

class CEntitleMangerBase : public CManagerBase {
public:
    ~CEntitleMangerBase() override;
    int Init() override { return 0; }
    void Destroy() override {}
    void Tick(double, int32_t) override {}
    virtual int IsOtherTitleManager() { return 1; }

    // All 18 lists (empty before loading).
    KVector<SEntitleData*>* TypeList(int32_t type);
    int32_t RecordCount() const;

protected:
    void MakeTypeLists();
    void FreeRecords();
    KVector<KVector<SEntitleData*>*> m_vecTypeList;
};
