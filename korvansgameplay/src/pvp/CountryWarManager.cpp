/*
 * Keeps the country war's state on the client: the table of wars read from file, and the last
 * pages and castle data the server sent. Requests pack a small record and leave through SendWar.
 * Answers are read into a local record first, then stored in a member, and only then passed to a
 * window if one exists, so a short payload does not overwrite a stored page and a closed window is
 * no error. The war table must be loaded before calendar messages arrive, because they look up
 * their war by serial id.
 */
#include "pvp/CountryWarManager.h"

#include "pvp/KOrvanCountryWarPage.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "files/FileIO.h"
#include "guild/GuildManager.h"
#include "base/KPlayerFace.h"
#include "pvp/KOrvanAttackCastleDlg.h"
#include "pvp/KOrvanBidDlg.h"
#include "pvp/KOrvanRecruitListDlg.h"
#include "ui/KWindowManager.h"

#include <algorithm>

REGISTER_KSINGLETON(CCountryWarManager);

namespace {

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}
}  // namespace

// Slots and comments are emptied before the file is opened, so a failed open leaves no wars at
// all. A reload also ends the life of row and comment pointers handed out earlier.
int CCountryWarManager::LoadCountryWarList() {
    K_GUARD_BEGIN
    for (auto& slot : m_apList) slot.reset();
    m_mapComment.clear();
    CU16TableReader table(1024);
    if (table.Open(kListPath) != 0) {
        Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() cannot open %s\n", KBasicString(kListPath));
        return -1;
    }
    // Starts below the lowest valid serial id, so a first row of 0 would still pass the order
    // check.
    int64_t last = -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kListColumns];
        const int count = table.Split(cols, kListColumns);
        // The parser indexes the columns without checking, so a row must have exactly the expected
        // number.
        if (count != kListColumns) {
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() Column=%d, Correct Column=%d\n", count,
                kListColumns);
            return false;
        }
        auto row = std::make_unique<SCountryWarListData>();
        if (GetCountryWarListParserToken(*row, cols) != 0) return false;
        // The table has eight slots: a serial id outside them is a bad
        // row (logged), not a stop of the whole start-up.
        if (row->m_nSerialID < 0 || row->m_nSerialID >= kListSlots) {
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() SerialID %d outside 0-%d\n", row->m_nSerialID,
                kListSlots - 1);
            return false;
        }
        std::unique_ptr<SCountryWarListData>& slot = m_apList[size_t(row->m_nSerialID)];
        // A row that is switched off does not take a slot, so the outcome depends on order: serial
        // 3 on and then 3 off fails here, while 3 off and then 3 on passes.
        if (slot) {
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() SerialID Have Data Before! [%d]\n",
                row->m_nSerialID);
            return false;
        }
        if (row->m_dwEnabled == 0) return true;  // not held in this region
        const int32_t serial = row->m_nSerialID;
        // Serial ids rise strictly in file order: a row out of order is a
        // bad table, which fails the load with its line.
        if (int64_t(serial) <= last) {
            // Only rows in use move the last id, so the order is checked among those alone. Ids 1,
            // 3, 2 fail at 2.
            Log(LOG_ERROR, u"CCountryWarManager::LoadCountryWarList() error unSerialID=%d\n", serial);
            return false;
        }
        // The comment is read while the row is still owned here; after the move below, row is
        // null, which is why the serial id was copied out earlier.
        if (ProduceCountryWarComment(serial, row->m_strCommentKey) != 0) return false;
        slot = std::move(row);
        last = serial;
        return true;
    });
    K_GUARD_END(u"CCountryWarManager::LoadCountryWarList")
}

// Fills a row from its split columns. It answers 0 for an empty row too, so the caller must look
// at the row's enabled field before keeping it.
int CCountryWarManager::GetCountryWarListParserToken(SCountryWarListData& row, const KBasicString* cols) {
    K_GUARD_BEGIN
    row.m_nSerialID = cols[0].ToInt();
    if (row.m_nSerialID == 0) return 0;  // an empty row, dropped as not used
    row.m_dwNameID = uint32_t(cols[2].ToInt());
    row.m_dwAnnounceID = uint32_t(cols[3].ToInt());
    row.m_strCommentKey = cols[4];
    // Regions 0-8 have three columns each (25-51); another region has
    // none to read.
    if (!WorldTables::RegionReleasedFlag(cols, 25, row.m_dwEnabled)) {
        // The first number logged is how many columns the region would need: region 9 gives 25 +
        // 27 + 3 = 55.
        Log(LOG_ERROR, u"CCountryWarManager::GetCountryWarListParserToken error! [%d][%d]\n",
            25 + 3 * WorldTables::Region() + 3, kListColumns);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::GetCountryWarListParserToken")
}

// The key is taken by value, so upper-casing it leaves the row's own key as it was. A key of abc
// in region 2 reads the block ABC_R2.
int CCountryWarManager::ProduceCountryWarComment(int32_t serialId, KBasicString key) {
    K_GUARD_BEGIN
    key.MakeUpper();
    KBasicString name;
    name.sprintf(u"%s_R%d", key, WorldTables::Region());
    // The entry is made even when no text is found, so a war in use has a comment list, if only an
    // empty one. Clearing it keeps a second call from doubling the lines.
    std::vector<KBasicString>& lines = m_mapComment[serialId];
    lines.clear();
    if (CMultiRowDataManager::Exists() && CMultiRowDataManager::Instance()->BeginRead(name) == 0) {
        KBasicString text;
        while (CMultiRowDataManager::Instance()->GetNextRow(text) == 0) lines.push_back(text);
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::ProduceCountryWarComment")
}

// The list belongs to the manager and stays valid until the next load clears the map. On -1 the
// output is set to null.
int CCountryWarManager::GetCountryWarComment(int32_t serialId, const std::vector<KBasicString>*& out) const {
    K_GUARD_BEGIN
    const auto it = m_mapComment.find(serialId);
    out = it == m_mapComment.end() ? nullptr : &it->second;
    return out ? 0 : -1;
    K_GUARD_END(u"CCountryWarManager::GetCountryWarComment")
}

// Replaces whatever the slot held, without the duplicate and order checks of the loader. A pointer
// to the old row is dead afterwards, and the war's comment is not touched.
int CCountryWarManager::SetCountryWarListData(const SCountryWarListData& row) {
    K_GUARD_BEGIN
    if (row.m_nSerialID < 0 || row.m_nSerialID >= kListSlots) {
        Log(LOG_ERROR, u"CCountryWarManager::SetCountryWarListData() serial id %d outside 0-%d\n", row.m_nSerialID,
            kListSlots - 1);
        return -1;
    }
    m_apList[size_t(row.m_nSerialID)] = std::make_unique<SCountryWarListData>(row);
    return 0;
    K_GUARD_END(u"CCountryWarManager::SetCountryWarListData")
}

// Null stands for an id out of range as well as for a slot that is empty or switched off. The
// manager keeps ownership of the row.
SCountryWarListData* CCountryWarManager::GetCountryWarListDataBySerialID(int32_t serialId) {
    K_GUARD_BEGIN
    if (serialId < 0 || serialId >= kListSlots) return nullptr;
    return m_apList[size_t(serialId)].get();
    K_GUARD_END(u"CCountryWarManager::GetCountryWarListDataBySerialID")
}

// ---- the war's messages -------------------------------------------------------------------

namespace {

using namespace CountryWarWire;

// Folds the send result into two values: negative becomes -1, and anything else becomes 0. The
// record type decides the body's layout, so it must match the sub type.
template <class R>
int SendWar(uint8_t sub, const R& record) {
    return SendRecord(kRoute, kMainType, sub, record) < 0 ? -1 : 0;
}

void ShowWarMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool DialogExists(uint16_t kind) {
    return KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kind) != nullptr;
}

// Asks first whether the window exists, so a result that closes it is harmless when it was not
// made.
void HideDialog(uint16_t kind) {
    if (DialogExists(kind)) KWindowManager::Instance()->ShowDialog(eShow_Hide, kind, 0);
}

// A debug line, shown only while debug lines are on.
void WarDebug(const char16_t* line) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line);
}

// The rows a page announces, at most 'most' and only whole ones (each cut
// logged); the rows read.
template <class R>
std::vector<R> ReadWarRows(CMessageReader& message, int32_t count, int32_t most, const char16_t* what) {
    int32_t wanted = count;
    // A count above the page's limit is cut, not refused: with 12 announced, a limit of 10 and
    // data for 7, the result is 7 rows and two log lines.
    if (wanted > most) {
        Log(LOG_ERROR, u"CCountryWarManager: %s announces %d rows, a page holds %d\n", KBasicString(what), count, most);
        wanted = most;
    }
    // Integer division drops a partial last row: 50 bytes left with 20-byte rows make 2.
    const int32_t fit = int32_t(message.Remaining() / R::kBytes);
    if (fit < wanted) {
        Log(LOG_ERROR, u"CCountryWarManager: %s announces %d rows, %d arrived whole\n", KBasicString(what), wanted,
            fit);
        wanted = fit;
    }
    // A negative count would turn into a huge size when converted, so it is raised to 0 first.
    std::vector<R> rows(size_t(std::max(wanted, 0)));
    for (R& row : rows) row.Read(message);
    return rows;
}

// Gives empty text when the string manager does not exist, so callers can join the result without
// a check.
KBasicString StringText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KBasicString Number(int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    return text;
}

}  // namespace

int CCountryWarManager::C2CSRequestJoinAtkDefSide(uint8_t side, uint8_t serialId) {
    K_GUARD_BEGIN
    return SendWar(eRequest_JoinAtkDefSide, SCountryWarJoinSide{side, serialId});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestJoinAtkDefSide")
}

int CCountryWarManager::C2CSRequestBid(uint32_t amount, uint8_t serialId, uint8_t confirmed) {
    K_GUARD_BEGIN
    return SendWar(eRequest_Bid, SCountryWarBid{amount, serialId, confirmed});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestBid")
}

// Without an argument the first page is asked for.
int CCountryWarManager::C2CSRequestUpdateActivityBoardDlg() {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateActivityBoardDlg, SCountryWarShortRequest{1, 0});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateActivityBoardDlg")
}

int CCountryWarManager::C2CSRequestUpdateActivityBoardDlg(uint8_t page) {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateActivityBoardDlg, SCountryWarShortRequest{page, 0});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateActivityBoardDlg")
}

// The badge fields tell the server what the client already holds: 0 with a version when it has the
// badge, 1 with version 0 when it needs it.
int CCountryWarManager::C2CSRequestUpdateAttackCastleDlg(uint8_t serialId, uint8_t badgeWanted, uint16_t badgeVersion) {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateAttackCastleDlg, SCountryWarCastleRequest{serialId, badgeWanted, badgeVersion});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateAttackCastleDlg")
}

int CCountryWarManager::C2CSRequestUpdateRecruitList(uint8_t filter, uint8_t page, uint8_t serialId) {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateRecruitList, SCountryWarListRequest{filter, page, serialId});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateRecruitList")
}

int CCountryWarManager::C2CSRequestUpdateParticipationList(uint8_t filter, uint8_t page, uint8_t serialId) {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateParticipationList, SCountryWarListRequest{filter, page, serialId});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateParticipationList")
}

int CCountryWarManager::C2CSRequestUpdateSinglePlayerInfo(uint64_t playerUID, uint8_t serialId, uint8_t chosen) {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateSinglePlayerInfo, SCountryWarChoosePlayer{playerUID, serialId, chosen});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateSinglePlayerInfo")
}

int CCountryWarManager::C2CSRequestUpdateBidDlg(uint8_t serialId) {
    K_GUARD_BEGIN
    return SendWar(eRequest_UpdateBidDlg, SCountryWarShortRequest{serialId, 0});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestUpdateBidDlg")
}

int CCountryWarManager::C2CSRequestEnterScene(uint8_t serialId) {
    K_GUARD_BEGIN
    return SendWar(eRequest_EnterScene, SCountryWarShortRequest{serialId, 0});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestEnterScene")
}

int CCountryWarManager::C2CSRequestClearViewRecruitPagePlayerUID() {
    K_GUARD_BEGIN
    return SendWar(eRequest_ClearViewRecruitPagePlayerUID, SCountryWarShortRequest{0, 0});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestClearViewRecruitPagePlayerUID")
}

int CCountryWarManager::C2CSRequestDefOpenRecruit(uint8_t serialId, uint8_t step) {
    K_GUARD_BEGIN
    return SendWar(eRequest_DefOpenRecruit, SCountryWarShortRequest{serialId, step});
    K_GUARD_END(u"CCountryWarManager::C2CSRequestDefOpenRecruit")
}

// Maps a result code to its string id and says whether that text takes the number sent along. The
// tests run in rising order and each relies on the ones before it, so a new code must go in at its
// place. Code 14, for example, falls in the group up to 15 and gives 84050 + 1 = 84051.
CCountryWarManager::SResultText CCountryWarManager::ResultText(uint8_t code) {
    if (code <= 1) return {84013u + code, false};
    if (code <= 3) return {84045u + (code - 2), false};
    if (code <= 5) return {84009u + (code - 4), false};
    if (code <= 7) return {84011u + (code - 6), false};
    if (code == 8) return {84068, true};
    if (code == 9) return {84047, false};
    if (code == 10) return {84048, false};
    if (code == 11) return {84066, false};
    if (code == 12) return {84049, false};
    if (code <= 15) return {84050u + (code - 13), false};
    if (code == 16) return {84053, true};
    // Codes 17 to 28 land here and give 84054 to 84065.
    if (code <= 28) return {84037u + code, false};
    if (code == 29) return {84069, false};
    if (code == 30) return {84092, false};
    if (code == 31) return {84067, true};
    if (code <= 33) return {84373u + (code - 32), false};
    if (code == 34) return {84375, true};
    if (code == 35) return {84376, false};
    if (code == 36) return {84080, true};
    if (code <= 38) return {84081u + (code - 37), false};
    if (code == 39) return {84084, true};
    if (code <= 45) return {84086u + (code - 40), false};
    if (code == 46) return {84102, false};
    if (code <= 55) return {84093u + (code - 47), false};
    // Code 56 has no text because the caller handles it before asking for one.
    if (code == 56) return {0, false};
    if (code == 57 || code == 59) return {84103, false};
    if (code == 58) return {84104, false};
    return {0, false};
}

// Codes 56, 31 and 39 are answered early and show no message here. The others show their text and
// may then change castle state or close a window.
int CCountryWarManager::CS2CCommonResult(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarResult result;
    if (!ReadRecord(payload, result)) return -1;
    const uint8_t code = result.byResult;
    if (code > kLastResultCode) {
        Log(LOG_WARNING, u"CCountryWarManager::CS2CCommonResult() result code %d has no text\n", int32_t(code));
        return -1;
    }
    if (code == 56) {
        // 0-2 name a castle of the brief data; anything else: none.
        m_nCountryIndex = result.dwArgument <= 2 ? int32_t(result.dwArgument) : -1;
        return 0;
    }
    // The two questions are boxes of their windows; without the window
    // there is nobody to answer them.
    if (code == 31) {
        if (KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find()) castle->AskDefOpenRecruit(result.dwArgument);
        return 0;
    }
    if (code == 39) {
        if (KOrvanBidDlg* bid = KOrvanBidDlg::Find()) bid->AskBidMoney(result.dwArgument);
        return 0;
    }
    const SResultText text = ResultText(code);
    // Only the message depends on the string manager; the state changes below it still take place
    // without one.
    if (CStringInfoManager::Exists()) {
        CStringInfoManager* strings = CStringInfoManager::Instance();
        // The argument of code 34 is a side, shown by name instead of as a number: side 2 becomes
        // text 84028. A side outside 1 to 3 leaves the name empty.
        if (code == 34) {
            const uint32_t side = result.dwArgument;
            const KBasicString sideText = side >= 1 && side <= 3 ? StringText(84026u + side) : KBasicString();
            strings->ShowGameMessage(text.dwStringID, sideText);
        } else if (text.bArgument) {
            strings->ShowGameMessage(text.dwStringID, int32_t(result.dwArgument));
        } else {
            strings->ShowGameMessage(text.dwStringID);
        }
    }
    // Joined a side: the castle window's apply buttons turn off.
    if (code == 4 || code == 5) {
        // The flag is stored before the window is looked for, so the joined side is remembered
        // even when the window is missing.
        m_CastleInfo.byJoinedSide = 1;
        if (KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find(); castle && castle->m_pCastlePage)
            castle->m_pCastlePage->UpdateButtonByJoinAtkDefSide(1);
    }
    // These four results close the bid window; other refusals leave it open.
    if (code >= 9 && code <= 12) HideDialog(kBidDlg);
    if (code == 30) HideDialog(kRecruitListDlg);
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CCommonResult")
}

int CCountryWarManager::CS2CResultBid(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarBidResult bid;
    if (!ReadRecord(payload, bid)) return -1;
    // The amount is unsigned on the wire but kept signed, so it is capped first: 3000000000 is
    // stored as 2147483647, not as a negative number.
    m_nLastBidAmount = int32_t(std::min<uint32_t>(bid.dwAmount, 0x7FFFFFFF));
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(84054u, int32_t(bid.dwAmount));
    HideDialog(kBidDlg);
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultBid")
}

int CCountryWarManager::CS2CResultUpdateActivityBoardDlg(CMessageReader& payload) {
    K_GUARD_BEGIN
    SActivityBoardPage page;
    // The head comes first because it holds the number of rows, and the rows are read from where
    // it ends.
    if (!ReadRecord(payload, page.head)) return -1;
    page.entries = ReadWarRows<SCountryWarActivityEntry>(payload, page.head.byEntryCount, kBoardEntries, u"76/3");
    // The page is replaced as a whole. It is empty after the move, so the window is given the
    // member.
    m_ActivityBoard = std::move(page);
    if (KOrvanCountryWarPage* shown = KOrvanCountryWarPage::FindOnBoard()) shown->UpdatePageData(m_ActivityBoard);
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateActivityBoardDlg")
}

// The year byte counts from 1900, and monthOffset adapts to how the sender counts months: 1 for
// months from 0, 0 for months from 1. Bytes 124, 5, 9, 20, 0 with offset 1 give 2024/06/09  20:00.
KBasicString CCountryWarManager::FormatWarTime(uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                                               int32_t monthOffset) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%d/%02d/%02d  %02d:%02d", int32_t(year) + 1900, int32_t(month) + monthOffset, int32_t(day),
                 int32_t(hour), int32_t(minute));
    return text;
    K_GUARD_END(u"CCountryWarManager::FormatWarTime")
}

int CCountryWarManager::CS2CResultUpdateAttackCastleDlg(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarCastleInfo info;
    // Checked ahead of the read so that a short payload is logged with both sizes.
    if (payload.Size() < SCountryWarCastleInfo::kBytes) {
        Log(LOG_ERROR, u"CCountryWarManager::CS2CResultUpdateAttackCastleDlg() payload of %d bytes, %d needed\n",
            int32_t(payload.Size()), int32_t(SCountryWarCastleInfo::kBytes));
        return -1;
    }
    if (!ReadRecord(payload, info)) return -1;
    // A level above the star limit is only logged; the value is stored as sent.
    if (info.byCastleLevel > kMaxStars)
        Log(LOG_WARNING, u"CCountryWarManager::CS2CResultUpdateAttackCastleDlg() castle level %d, drawn as %d stars\n",
            int32_t(info.byCastleLevel), kMaxStars);
    // The level is taken over before the serial id is checked, so an answer with a bad id still
    // updates it here and in the window, while the other castle fields stay as they were.
    m_CastleInfo.byCastleLevel = info.byCastleLevel;
    KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find();
    if (info.bySerialID < 1 || info.bySerialID > 3) {
        if (castle && castle->m_pCastlePage) castle->m_pCastlePage->m_byCastleLevel = info.byCastleLevel;
        Log(LOG_ERROR, u"CCountryWarManager::CS2CResultUpdateAttackCastleDlg() war serial id %d outside 1-3\n",
            int32_t(info.bySerialID));
        return -1;
    }
    // War serials 1 to 3 become castle indexes 0 to 2.
    m_nCastleIndex = int32_t(info.bySerialID) - 1;
    // This also overwrites the joined-side and open-recruit flags that other answers set, so the
    // server's latest full record wins.
    m_CastleInfo = info;
    if (castle) castle->ApplyCastleInfo(m_CastleInfo);
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateAttackCastleDlg")
}

// Timings 1 and 2 write a memo into the guild calendar; 3 and 4 only show a coloured message. A
// timing outside 1 to 4 answers -1, but a war not in the table answers 0, since a war switched off
// for this region has no row.
int CCountryWarManager::CS2CResultUpdateGuildCalender(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarCalendar entry;
    if (!ReadRecord(payload, entry)) return -1;
    const char16_t* missing[] = {u"Debug: CS2CResultUpdateGuildCalender NULL 1", u"Debug: CS2CResultUpdateGuildCalender NULL 2",
                                 u"Debug: CS2CResultUpdateGuildCalender NULL 4", u"Debug: CS2CResultUpdateGuildCalender NULL 3"};
    // This must come before the lookup below, because the timing less one is used as an index into
    // the four debug texts.
    if (entry.byTiming < 1 || entry.byTiming > 4) {
        WarDebug(u"Debug: CS2CResultUpdateGuildCalender byUpdateTiming");
        return -1;
    }
    const SCountryWarListData* war = GetCountryWarListDataBySerialID(entry.bySerialID);
    if (!war) {
        WarDebug(missing[entry.byTiming - 1]);
        return 0;
    }
    const KBasicString name = StringText(war->m_dwNameID);
    const int32_t year = int32_t(entry.byYear) + 1900;
    if (entry.byTiming == 1 || entry.byTiming == 2) {
        KBasicString memo;
        // The memo is pieced together from fixed texts and numbers, so word order lies in this
        // code as well as in the string table. Timing 1 names the guild and the amount; timing 2
        // gives the date alone.
        if (entry.byTiming == 1) {
            memo = KBasicString(entry.strGuild.c_str());
            memo += StringText(84351);
            memo += Number(year);
            memo += StringText(84352);
            memo += Number(entry.byMonth);
            memo += StringText(84353);
            memo += Number(entry.byDay);
            memo += StringText(84354);
            // Capped for the same reason as the bid amount, since Number takes a signed value.
            memo += Number(int32_t(std::min<uint32_t>(entry.dwAmount, 0x7FFFFFFF)));
            memo += StringText(84355);
        } else {
            memo = StringText(84357);
            memo += Number(year);
            memo += StringText(84358);
            memo += Number(entry.byMonth);
            memo += StringText(84359);
            memo += Number(entry.byDay);
            memo += StringText(84360);
        }
        const KBasicString title = StringText(entry.byTiming == 1 ? 84350 : 84356);
        // The date goes along as numbers besides standing in the text, with the year already
        // raised by 1900. Without the guild manager the memo is dropped and the answer is still 0.
        if (CGuildManager::Exists())
            CGuildManager::Instance()->C2CSAddMemoByManager(memo, name, title, uint16_t(year), entry.byMonth, entry.byDay,
                                                            entry.byHour, entry.byMinute, 16);
        return 0;
    }
    if (!CStringInfoManager::Exists()) return 0;
    // The text for timing 3 takes no war name; the one for timing 4 does.
    if (entry.byTiming == 3) CStringInfoManager::Instance()->ShowColorGameMessage(int32_t(0xFF9696FF), 84376u);
    else CStringInfoManager::Instance()->ShowColorGameMessage(int32_t(0xFF9696FF), 84085u, name);
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateGuildCalender")
}

int CCountryWarManager::CS2CResultUpdateRecruitList(CMessageReader& payload) {
    K_GUARD_BEGIN
    SRecruitPage page;
    if (!ReadRecord(payload, page.head)) return -1;
    page.rows = ReadWarRows<SCountryWarPlayerEntry>(payload, page.head.byRowCount, kListRows, u"76/6");
    // Stored before the window is filled, because the call below passes a pointer to the member's
    // rows. The page is kept even if there is no window to show it.
    m_RecruitPage = std::move(page);
    if (KOrvanRecruitListDlg* list = KOrvanRecruitListDlg::Find()) {
        // The window gets its data and its tab before it is shown, so it does not open on the
        // previous page.
        list->UpdateCountryWarPageInfo(m_RecruitPage.head, m_RecruitPage.rows.data(), int32_t(m_RecruitPage.rows.size()));
        list->SwitchToRecruitPage();
        KWindowManager::Instance()->ShowDialog(eShow_Show, kRecruitListDlg, 0);
        if (list->m_pRecruitPage) {
            // Marked as viewed before the refresh, so the redraw already sees the flag.
            list->m_pRecruitPage->m_bViewed = 1;
            list->m_pRecruitPage->RefreshUI();
        }
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateRecruitList")
}

// Goes the same way as the recruit list and shares its window, but fills the other tab and sets no
// viewed flag.
int CCountryWarManager::CS2CResultUpdateParticipationList(CMessageReader& payload) {
    K_GUARD_BEGIN
    SParticipationPage page;
    if (!ReadRecord(payload, page.head)) return -1;
    page.rows = ReadWarRows<SCountryWarPlayerEntry>(payload, page.head.byRowCount, kListRows, u"76/7");
    m_ParticipationPage = std::move(page);
    if (KOrvanRecruitListDlg* list = KOrvanRecruitListDlg::Find()) {
        list->UpdateCountryWarPageInfo(m_ParticipationPage.head, m_ParticipationPage.rows.data(),
                                       int32_t(m_ParticipationPage.rows.size()));
        list->SwitchToParticipationPage();
        KWindowManager::Instance()->ShowDialog(eShow_Show, kRecruitListDlg, 0);
        if (list->m_pParticipationPage) list->m_pParticipationPage->RefreshUI();
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateParticipationList")
}

int CCountryWarManager::CS2CResultUpdateBidDlg(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarBidWindow bid;
    if (!ReadRecord(payload, bid)) return -1;
    // The data and the formatted closing time are both kept whether or not the bid window exists.
    m_BidWindow = bid;
    // The bid window shows the month byte as it comes.
    m_strBidCloseTime = FormatWarTime(bid.byYear, bid.byMonth, bid.byDay, bid.byHour, bid.byMinute, 0);
    if (KOrvanBidDlg* window = KOrvanBidDlg::Find()) {
        window->SetBidWindow(bid.bySerialID, bid.dwValue, m_strBidCloseTime);
        KWindowManager::Instance()->ShowDialog(eShow_Show, kBidDlg, 0);
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateBidDlg")
}

// The notice does not carry the castle window's data; it leads to a second request for it, whose
// send result is returned. CS2CResultUpdateAttackCastleDlg takes the answer.
int CCountryWarManager::GS2CResultSendAttackCastleInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarCastleNotice notice;
    if (!ReadRecord(payload, notice)) return -1;
    // With no guild holding the castle there is nothing to ask for, so the player gets a message
    // and the NPC view is toggled instead.
    if (notice.qwCastleGuildUID == 0) {
        ShowWarMessage(84098);
        KPlayerFace::MainPlayer().ToggleNpcFuncView(2, 0x40, 0);
        return 0;
    }
    const SGuildIcon* badge =
        CGuildManager::Exists() ? CGuildManager::Instance()->GetGuildIcon(notice.qwCastleGuildUID) : nullptr;
    // A badge held in version 7 sends 0 and 7; a missing one sends 1 and 0.
    return C2CSRequestUpdateAttackCastleDlg(notice.bySerialID, badge ? 0 : 1, badge ? badge->wVersion : 0);
    K_GUARD_END(u"CCountryWarManager::GS2CResultSendAttackCastleInfo")
}

int CCountryWarManager::CS2CResultDefOpenRecruit(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarDefOpen answer;
    if (!ReadRecord(payload, answer)) return -1;
    // Any other result changes nothing here and still answers 0, as the payload itself was
    // readable.
    if (answer.byResult == 0) {
        m_CastleInfo.byDefRecruitOpened = 1;
        if (KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find(); castle && castle->m_pCastlePage)
            castle->m_pCastlePage->UpdateButtonByDefSide(1);
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultDefOpenRecruit")
}

int CCountryWarManager::CS2CResultUpdateBriefData(CMessageReader& payload) {
    K_GUARD_BEGIN
    SCountryWarBrief brief;
    if (!ReadRecord(payload, brief)) return -1;
    // The switch is checked after the read, so a short payload fails even with the war off. A
    // readable one then leaves the stored guild ids as they are.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECOUNTRYWAR)) return 0;
    // The two groups of three lie one after the other: the first fills places 0 to 2 and the
    // second 3 to 5, so the second group's entry 1 lands at 4.
    for (int32_t i = 0; i < 3; ++i) {
        m_aqwLeadingGuildIds[i] = brief.aqwFirst[i];
        m_aqwLeadingGuildIds[i + 3] = brief.aqwSecond[i];
    }
    return 0;
    K_GUARD_END(u"CCountryWarManager::CS2CResultUpdateBriefData")
}
