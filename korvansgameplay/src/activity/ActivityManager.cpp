/*
 * Loads the activity tables and turns them into a flat list of scheduled time slots that can be
 * asked for by index. Init empties what an earlier run left, reads the activity table, then the
 * extra conditions and the online-time prizes if their switches are on, and last builds the slot
 * list from the loaded records. A row passes through a reader that splits it into cells, a parser
 * that checks and converts them, and a test that ids rise. The list's CActivityInfo objects point
 * into the activity records instead of copying them, so records and list have to be replaced
 * together.
 */
#include "activity/ActivityManager.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CActivityManager);

namespace {

// Sizes the view arrays of the parsers below and is also the limit they hand to the splitter. The
// two must stay equal, or the splitter could write past an array.
constexpr int kMaxParts = 32;

// Fixes the second argument of LogMessage for the messages here, so that a caller gives only the
// level, the format and its values.
template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// A number as the tables write them: leading spaces, an optional minus,
// then the digits up to the first other character.
int32_t ReadNumber(const KBasicString& text) {
    // Nothing is refused: "12ab" gives 12, " -5" gives -5, and an empty text or one that starts
    // with a letter gives 0. A caller that needs a valid number has to check the range itself. The
    // loops rely on the terminator to stop.
    const char16_t* p = text.c_str();
    while (*p == u' ') ++p;
    const bool negative = *p == u'-';
    if (negative) ++p;
    int64_t value = 0;
    // Clamped after each digit, so the 64-bit product cannot overflow however long the number is:
    // "99999999999" stays at 2147483647. The negative end is therefore -2147483647.
    for (; *p >= u'0' && *p <= u'9'; ++p) value = std::min<int64_t>(value * 10 + (*p - u'0'), INT32_MAX);
    return int32_t(negative ? -value : value);
}

int Split(const KBasicString& text, KBasicString* parts, int most, char16_t delimiter) {
    return KParseWideStringToToken(text.c_str(), parts, delimiter, most);
}

// ReadNumber over a view.
int32_t ReadNumber(std::u16string_view text) {
    // A view need not end in a terminator, so each look at a character is preceded by a test of
    // the size. Apart from that the rules must match those of the overload above, since cells and
    // their parts are read by either one.
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative) ++i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
    return int32_t(negative ? -value : value);
}

}  // namespace

// Takes the first entry of the chosen schedule whose day matches. The search ends there even when
// timeIndex does not fit: with two entries for day 3 that hold two times and one time, index 2
// fails and is not carried on into the second entry. Returns -1 for null data, a day that is not
// found or an index out of range.
int CActivityInfo::Init(const SActivityData* data, int32_t serial, int32_t day, int32_t timeIndex, bool common) {
    K_GUARD_BEGIN
    m_nSerial = serial;
    // Serial and data are stored before the checks, so a failed Init leaves the object partly
    // filled. Use the object only after a result of 0.
    m_pData = data;
    if (!data) return -1;
    const std::vector<SActivityDay>& schedule = common ? data->m_vecCommonSchedule : data->m_vecSchedule;
    for (const SActivityDay& entry : schedule) {
        if (entry.m_nDay != day) continue;
        m_pDayEntry = &entry;
        m_nDay = entry.m_nDay;
        if (timeIndex < 0 || timeIndex >= int32_t(entry.m_vecTimes.size())) return -1;
        // Points into the record's own vectors. It holds as long as the record lives and its
        // schedule is neither extended nor reordered.
        m_pTime = &entry.m_vecTimes[size_t(timeIndex)];
        m_nTimeIndex = timeIndex;
        return 0;
    }
    return -1;
    K_GUARD_END(u"CActivityInfo::Init")
}

// Takes the entry itself instead of searching for its day. BuildInfoList needs this form, because
// a schedule may list one day in several entries and the search would stop at the first. The entry
// must belong to a record that outlives this object, since its address is kept.
int CActivityInfo::Init(const SActivityData* data, int32_t serial, const SActivityDay& entry, int32_t timeIndex) {
    K_GUARD_BEGIN
    m_nSerial = serial;
    m_pData = data;
    if (!data) return -1;
    m_pDayEntry = &entry;
    m_nDay = entry.m_nDay;
    if (timeIndex < 0 || timeIndex >= int32_t(entry.m_vecTimes.size())) return -1;
    m_pTime = &entry.m_vecTimes[size_t(timeIndex)];
    m_nTimeIndex = timeIndex;
    return 0;
    K_GUARD_END(u"CActivityInfo::Init")
}

// The records and the info list go together, because an info points into its record. The online
// prize lists are not touched here; Init empties them itself.
void CActivityManager::ClearTables() {
    K_GUARD_BEGIN
    for (auto& slot : m_apActivity) slot.reset();
    m_vecpExCondition.clear();
    m_vecpInfo.clear();
    K_GUARD_END(u"CActivityManager::ClearTables")
}

// Stops at the first table that fails and returns -1, with the tables read up to then still in
// place. The order matters at the end: the info list can be built only from activity records
// already loaded.
int CActivityManager::Init() {
    K_GUARD_BEGIN
    ClearTables();
    // Emptied whether or not the reward switch is on, so that a second Init with the switch off
    // leaves no prizes from the first.
    m_vecpOnlinePrize.clear();
    m_vecpOnlinePrizeSpecial.clear();
    if (LoadActivity() != 0) {
        Log(LOG_ERROR, u"CActivityManager::Init error - 1\n");
        return -1;
    }
    // The switch is tested first, so with it off the condition table is not even opened and its
    // absence is no error.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR) && LoadActivityExCondition() != 0) {
        Log(LOG_ERROR, u"CActivityManager::Init error - 2\n");
        return -1;
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEONLINEREWARD)) {
        if (LoadActivity_OnlineTimePrize() != 0) {
            Log(LOG_ERROR, u"CActivityManager::Init LoadActivity_OnlineTimePrize error\n");
            return -1;
        }
        if (LoadActivity_OnlineTimePrize_SpecialIP() != 0) {
            Log(LOG_ERROR, u"CActivityManager::Init LoadActivity_OnlineTimePrize_SpecialIP error\n");
            return -1;
        }
    }
    return BuildInfoList();
    K_GUARD_END(u"CActivityManager::Init")
}

// Makes one info for each time slot that is open in this region, in rising order of activity id,
// with an activity's own schedule before its common one. It appends without clearing, so the list
// has to be empty on entry, as ClearTables leaves it.
int CActivityManager::BuildInfoList() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::Region();
    // An upper bound for the reserve: slots of unreleased activities and slots closed to this
    // region are counted too, though they add no info.
    size_t slots = 0;
    for (const auto& data : m_apActivity)
        if (data)
            for (const auto* schedule : {&data->m_vecSchedule, &data->m_vecCommonSchedule})
                for (const SActivityDay& day : *schedule) slots += day.m_vecTimes.size();
    m_vecpInfo.reserve(slots);
    for (int32_t id = 0; id < kMaxActivities; ++id) {
        const SActivityData* data = m_apActivity[size_t(id)].get();
        // An activity skipped here stays in the table and GetActivityDataByID still finds it; it
        // merely has no entry in the info list.
        if (!data || !data->m_bReleased || data->m_bNoSchedule) continue;
        for (const SActivityDay& day : data->m_vecSchedule) {
            // Stays null when the release column has no entry for this day, and then each slot of
            // the day is open in every region. The first entry for the day decides; a later one
            // for the same day is not looked at.
            const SActivityReleaseDay* release = nullptr;
            for (const SActivityReleaseDay& r : data->m_vecReleaseRegions)
                if (r.m_nDay == day.m_nDay) {
                    release = &r;
                    break;
                }
            for (int32_t j = 0; j < int32_t(day.m_vecTimes.size()); ++j) {
                if (release) {
                    bool held = false;
                    // Release slots are numbered from 1 while j counts from 0, so slot number 1
                    // governs the day's first time. If the entry names only slot 1 for region 2,
                    // region 2 gets the first time and loses the others, and region 3 gets none of
                    // them.
                    for (const SActivityReleaseSlot& slot : release->m_vecSlots)
                        if (slot.m_nSlotNo == j + 1)
                            for (int32_t r : slot.m_vecRegions) held = held || r == region;
                    if (!held) continue;
                }
                auto info = std::make_unique<CActivityInfo>();
                // The serial is the list's size before the push, which makes it equal to the
                // info's index. Slots passed over above use up no serial, so
                // GetActivityInfo(serial) finds the same object.
                if (info->Init(data, int32_t(m_vecpInfo.size()), day, j) != 0) {
                    Log(LOG_ERROR, u"CActivityManager::Init error - 4\n");
                    return -1;
                }
                m_vecpInfo.push_back(std::move(info));
            }
        }
        // The common schedule is added without the release test: its slots are open in each
        // region.
        for (const SActivityDay& day : data->m_vecCommonSchedule)
            for (int32_t j = 0; j < int32_t(day.m_vecTimes.size()); ++j) {
                auto info = std::make_unique<CActivityInfo>();
                if (info->Init(data, int32_t(m_vecpInfo.size()), day, j) != 0) {
                    Log(LOG_ERROR, u"CActivityManager::Init error - 5\n");
                    return -1;
                }
                m_vecpInfo.push_back(std::move(info));
            }
    }
    return 0;
    K_GUARD_END(u"CActivityManager::BuildInfoList")
}

int CActivityManager::LoadActivity() {
    K_GUARD_BEGIN
    for (auto& slot : m_apActivity) slot.reset();
    // The schedule and release columns are picked by region: a region past
    // the table's nine would read other columns.
    const int32_t region = WorldTables::Region();
    if (region < 0 || region > 8) {
        Log(LOG_ERROR, u"CActivityManager::LoadActivity() REGIONNO %d outside 0-8\n", region);
        return -1;
    }
    // 8192 bytes of line: 4096 units, the terminator among them.
    CU16TableReader table(4096);
    if (table.Open(kActivityPath) != 0) {
        Log(LOG_ERROR, u"CActivityManager::LoadActivity error - 1\n");
        return -1;
    }
    // One below the lowest id the parser accepts, so that a first row with id 0 passes the test
    // for rising ids.
    int64_t last = -1;
    // The cells' strings serve every row: a row is taken only when all its
    // cells were split, so none keeps a value of the row before.
    KBasicString cols[kActivityColumns];
    // The first function handles one split line and returns false to refuse it; the second reports
    // a line that is longer than the reader's buffer.
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kActivityColumns);
        if (count != kActivityColumns) {
            Log(LOG_ERROR, u"CActivityManager::Init() nTokenCount=%d, MAX=%d!!!\n", count, kActivityColumns);
            return false;
        }
        auto data = std::make_unique<SActivityData>();
        if (GetParserToken(*data, cols) != 0) {
            Log(LOG_ERROR, u"CActivityManager::LoadActivity error - 2\n");
            return false;
        }
        const int32_t id = int32_t(data->m_wActivityID);
        // A table whose ids do not rise is a bad table: the load fails with
        // its line (the start-up stops on the failed Init).
        if (int64_t(id) <= last) {
            Log(LOG_ERROR, u"CActivityManager::Init() error nActivityID=%d\n", id);
            return false;
        }
        last = id;
        // Stored only after the id test. As ids must rise strictly, a slot is filled at most once
        // per load: with 3, 7, 7 the second 7 is refused before it could replace the first.
        m_apActivity[size_t(id)] = std::move(data);
        return true;
    }, [&] {
        Log(LOG_ERROR, u"CActivityManager::LoadActivity() file[%s], wszBuff is too short, nReadLen = %d\n", kActivityPath,
            4096);
    });
    K_GUARD_END(u"CActivityManager::LoadActivity")
}

// Checks and converts one row. On -1 the record is only partly filled, and LoadActivity drops it
// without storing it.
int CActivityManager::GetParserToken(SActivityData& data, const KBasicString* cols) {
    K_GUARD_BEGIN
    const int32_t id = ReadNumber(cols[0]);
    // The table has 256 slots: an id outside them is a bad row, not a
    // write past the table.
    if (id < 0 || id >= kMaxActivities) {
        Log(LOG_ERROR, u"CActivityManager::GetParserToken, ActivityID[%d] outside 0-%d\n", id, kMaxActivities - 1);
        return -1;
    }
    data.m_wActivityID = uint16_t(id);
    data.m_dwNameStringID = uint32_t(ReadNumber(cols[2]));
    data.m_dwDescStringID = uint32_t(ReadNumber(cols[3]));
    KBasicString text;
    // Only the existence of both strings matters; the text fetched is thrown away and the ids are
    // kept. The string table must therefore be ready before this load, or the row fails.
    for (uint32_t stringId : {data.m_dwNameStringID, data.m_dwDescStringID}) {
        if (WorldTables::GetStringText(int32_t(stringId), text) != 0) {
            Log(LOG_DEBUG, u"CActivityManager::GetParserToken, ActivityID[%d] StringInfoID[%d] not found...\n", id,
                int32_t(stringId));
            return -1;
        }
    }
    data.m_nType = ReadNumber(cols[4]);
    if (data.m_nType < 0 || data.m_nType >= kMaxType) {
        Log(LOG_DEBUG, u"CActivityBaseManager::GetParserToken error 活動類型[%d] > 系統最大值[%d]\n", data.m_nType, kMaxType);
        return -1;
    }
    std::u16string_view parts[kMaxParts], pair[3];
    // The cell lists one to four kinds, each a single bit out of 1, 2, 4 and 8. "1,4" gives the
    // mask 5.
    const int kinds = KSplitWideStringView(cols[5].View(), parts, u',', kMaxParts);
    if (kinds <= 0 || kinds > 4) {
        Log(LOG_DEBUG, u"錯誤!! ActivityID[%d] 設定錯誤 Count[%d]\n", id, kinds);
        return -1;
    }
    int32_t sum = 0;
    for (int i = 0; i < kinds; ++i) {
        const int32_t kind = int32_t(uint16_t(ReadNumber(parts[i])));
        if (kind != 1 && kind != 2 && kind != 4 && kind != 8) {
            Log(LOG_ERROR, u"錯誤!! ActivityID[%d] AllowType 設定錯誤[%d]\n", id, kind);
            return -1;
        }
        // Refuses a repeated kind. Without this test "1,1" would add up to 2 and pass for a
        // different kind; with it the sum is the same as an OR of the bits.
        if (sum & kind) {
            Log(LOG_ERROR, u"錯誤!! wActivityID[%d] AllowType 設定錯誤[%d]\n", id, kind);
            return -1;
        }
        sum += kind;
    }
    data.m_nAllowType = sum;
    data.m_byMinLevel = uint8_t(ReadNumber(cols[6]));
    data.m_byMaxLevel = uint8_t(ReadNumber(cols[7]));
    data.m_nShowAllowType = int32_t(uint8_t(ReadNumber(cols[8])));
    if (!WorldTables::IsNone(cols[9])) {
        const int n = KSplitWideStringView(cols[9].View(), parts, u';', kMaxParts);
        for (int i = 0; i < n; ++i) {
            // Map types run from 0 to 15. One bad entry refuses the row instead of being skipped.
            const int32_t type = ReadNumber(parts[i]);
            if (type < 0 || type >= 16) {
                Log(LOG_ERROR, u"CActivityManager::GetParserToken error - 1, ActivityID[%d]\n", id);
                return -1;
            }
            data.m_vecMapTypes.push_back(type);
        }
    }
    data.m_bNeedMapFlag = ParseBoolString(cols[10]) ? 1 : 0;
    data.m_bNoSchedule = ParseBoolString(cols[11]) ? 1 : 0;
    for (int column : {14, 15}) {
        if (WorldTables::IsNone(cols[column])) continue;
        // Columns 14 and 15 share one format, pairs split by semicolons: "1001,2;1002,5" adds two
        // pairs. They go to separate lists.
        std::vector<SActivityItemPair>& items = column == 14 ? data.m_vecTicketItems : data.m_vecTicketItems2;
        const int n = KSplitWideStringView(cols[column].View(), parts, u';', kMaxParts);
        for (int i = 0; i < n; ++i) {
            // The array has room for three parts although two are wanted, so that a surplus value
            // shows in the count and the row is refused.
            const int found = KSplitWideStringView(parts[i], pair, u',', 3);
            if (found != 2) {
                Log(LOG_ERROR, u"CActivityBaseManager::GetParserToken wActivityID=%d 錯誤...1 nParser2Count[%d]\n", id,
                    found);
                return -1;
            }
            items.push_back(SActivityItemPair{ReadNumber(pair[0]), ReadNumber(pair[1])});
        }
    }
    data.m_nRequireDonate = ReadNumber(cols[16]);
    data.m_nBusyRefuse = ReadNumber(cols[17]);
    const int32_t region = WorldTables::Region();
    // Regions 0-8 have a schedule column each (18-26); another region
    // reads none.
    if (region >= 0 && region <= 8 && ParserDate(data, cols[18 + region], 0) != 0) {
        Log(LOG_ERROR, u"CActivityManager::GetParserToken error - 2, ActivityID[%d]\n", id);
        return -1;
    }
    // The common schedule is read in each region, in addition to the region's own column. It has a
    // list of its own because BuildInfoList treats the two differently.
    if (ParserDate(data, cols[27], 1) != 0) {
        Log(LOG_ERROR, u"CActivityManager::GetParserToken error - 3, ActivityID[%d]\n", id);
        return -1;
    }
    if (ParserReleaseRegion(data, cols[28]) != 0) {
        Log(LOG_ERROR, u"CActivityManager::GetParserToken error - 4, ActivityID[%d]\n", id);
        return -1;
    }
    // With the switch off these columns are not read, and the notify fields keep the values they
    // were constructed with.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLESHRINKACTIVITYBTN)) {
        data.m_bNotifyEnabled = ParseBoolString(cols[30]) ? 1 : 0;
        data.m_nNotifyMinutes = ReadNumber(cols[31]);
    }
    const int32_t edition = WorldTables::OpenVersion();
    // Editions 1 and 2 release each activity whatever its row says. An edition outside 1 to 6 sets
    // nothing, so m_bReleased keeps its initial value.
    if (edition == 1 || edition == 2) {
        data.m_bReleased = 1;
    } else if (edition >= 3 && edition <= 6 && region >= 0 && region <= 8) {
        // Three columns per region, starting at 32: the first for edition 3, the second for 4, the
        // third shared by 5 and 6. Region 2 in edition 4 reads 32 + 6 + 1 = 39; region 8 ends at
        // column 58.
        const int32_t column = 32 + 3 * region + (edition == 3 ? 0 : edition == 4 ? 1 : 2);
        data.m_bReleased = ParseBoolString(cols[column]) ? 1 : 0;
    }
    return 0;
    K_GUARD_END(u"CActivityManager::GetParserToken")
}

// Reads entries of the form day!slot:slot, where a slot is start hour, start minute, end hour, end
// minute. "1!20,0,22,30:23,0,0,30" is day 1 with 20:00 to 22:30 and 23:00 to 24:30. Entries are
// appended to the list that which selects, 0 for the region's schedule and any other value for the
// common one. A cell marked as none is no error and adds nothing.
int CActivityManager::ParserDate(SActivityData& data, const KBasicString& text, int32_t which) {
    K_GUARD_BEGIN
    if (WorldTables::IsNone(text)) return 0;
    const int32_t id = int32_t(data.m_wActivityID);
    std::vector<SActivityDay>& schedule = which == 0 ? data.m_vecSchedule : data.m_vecCommonSchedule;
    // The text is read through views: the table's splitting rules, without
    // a string made for each of its numbers.
    const std::u16string_view whole = text.View();
    std::u16string_view entries[kMaxParts], halves[2], slots[kMaxParts], numbers[5];
    const int n = KSplitWideStringView(whole, entries, u';', kMaxParts);
    schedule.reserve(schedule.size() + size_t(n));
    for (int e = 0; e < n; ++e) {
        // The views point into the caller's text and own nothing, so the cell has to stay
        // unchanged until the parse is over. Only the numbers read from them are kept.
        const int found = KSplitWideStringView(entries[e], halves, u'!', 2);
        if (found != 2) {
            Log(LOG_ERROR, u"CActivityBaseManager::ParserDate 錯誤!! 限時時間設定錯誤 nActivityID[%d] nSparCount[%d]\n", id,
                found);
            return -1;
        }
        SActivityDay day;
        day.m_nDay = ReadNumber(halves[0]);
        if (day.m_nDay < 0 || day.m_nDay > 6) {
            Log(LOG_ERROR, u"錯誤!! ActivitiesID[%d] 限時時間 Day設定錯誤(Day 0~6)\n", id);
            return -1;
        }
        const int m = KSplitWideStringView(halves[1], slots, u':', kMaxParts);
        day.m_vecTimes.reserve(size_t(m));
        for (int s = 0; s < m; ++s) {
            // A fifth place lets a slot with too many numbers be told from a correct one by its
            // count.
            const int four = KSplitWideStringView(slots[s], numbers, u',', 5);
            if (four != 4) {
                Log(LOG_ERROR, u"錯誤!! 限時時間設定錯誤 nReleaseTokenCount[%d]\n", four);
                return -1;
            }
            SActivityTime time{ReadNumber(numbers[0]), ReadNumber(numbers[1]), ReadNumber(numbers[2]),
                               ReadNumber(numbers[3])};
            // Checked in the order start hour, start minute, end hour, end
            // minute: the first bad one names the message.
            const int32_t values[4] = {time.m_nStartHour, time.m_nStartMinute, time.m_nEndHour, time.m_nEndMinute};
            // Even places are hours, up to 23, and odd ones minutes, up to 59. An end hour written
            // as 24 is refused here, so midnight has to be written as 0.
            for (int k = 0; k < 4; ++k) {
                const bool hour = k % 2 == 0;
                if (values[k] >= 0 && values[k] <= (hour ? 23 : 59)) continue;
                Log(LOG_ERROR, hour ? u"錯誤!! ActivitiesID[%d] 限時時間 Hour設定錯誤(Hour 0~23)\n"
                                    : u"錯誤!! ActivitiesID[%d] 限時時間 Min設定錯誤(Hour 0~59)\n",
                    id);
                return -1;
            }
            // Must follow the range check, which would refuse 24. It puts an end at midnight after
            // the start on the same day: 22:00 to 0:00 becomes minute 1320 to 1440 instead of 1320
            // to 0.
            if (time.m_nEndHour == 0) time.m_nEndHour = 24;
            day.m_vecTimes.push_back(time);
        }
        schedule.push_back(std::move(day));
    }
    return 0;
    K_GUARD_END(u"CActivityManager::ParserDate")
}

// Reads entries of the form day!slot#regions:slot#regions. "3!1#0,2:2#5" opens the first time of
// day 3 in regions 0 and 2 and the second in region 5. A cell marked as none leaves the list
// empty, which BuildInfoList takes as no limit at all.
int CActivityManager::ParserReleaseRegion(SActivityData& data, const KBasicString& text) {
    K_GUARD_BEGIN
    if (WorldTables::IsNone(text)) return 0;
    const int32_t id = int32_t(data.m_wActivityID);
    // Read through views, as the schedule is: no string for each part.
    std::u16string_view entries[kMaxParts], halves[3], slots[kMaxParts], pair[3], regions[kMaxParts];
    const int n = KSplitWideStringView(text.View(), entries, u';', kMaxParts);
    data.m_vecReleaseRegions.reserve(data.m_vecReleaseRegions.size() + size_t(n));
    for (int e = 0; e < n; ++e) {
        const int found = KSplitWideStringView(entries[e], halves, u'!', 3);
        if (found != 2) {
            Log(LOG_ERROR, u"CActivityBaseManager::ParserReleaseRegion, 錯誤!! 國別限定 設定錯誤 nActivityID[%d] nSparCount[%d]\n",
                id, found);
            return -1;
        }
        SActivityReleaseDay day;
        day.m_nDay = ReadNumber(halves[0]);
        if (day.m_nDay < 0 || day.m_nDay > 6) {
            Log(LOG_ERROR, u"CActivityBaseManager::ParserReleaseRegion, 錯誤!! ActivitiesID[%d] 國別限定 Day設定錯誤(Day 0~6)\n", id);
            return -1;
        }
        const int m = KSplitWideStringView(halves[1], slots, u':', kMaxParts);
        day.m_vecSlots.reserve(size_t(m));
        for (int s = 0; s < m; ++s) {
            const int two = KSplitWideStringView(slots[s], pair, u'#', 3);
            if (two != 2) {
                Log(LOG_ERROR, u"CActivityBaseManager::ParserReleaseRegion, 錯誤!! 國別限定 設定錯誤 nActivityID[%d] nSparCount[%d]\n",
                    id, two);
                return -1;
            }
            SActivityReleaseSlot slot;
            // Neither the slot number nor the regions are compared with the schedule here. A
            // number that fits no slot simply matches nothing when the info list is built.
            slot.m_nSlotNo = ReadNumber(pair[0]);
            const int r = KSplitWideStringView(pair[1], regions, u',', kMaxParts);
            slot.m_vecRegions.reserve(size_t(r));
            for (int i = 0; i < r; ++i) slot.m_vecRegions.push_back(ReadNumber(regions[i]));
            day.m_vecSlots.push_back(std::move(slot));
        }
        data.m_vecReleaseRegions.push_back(std::move(day));
    }
    return 0;
    K_GUARD_END(u"CActivityManager::ParserReleaseRegion")
}

int CActivityManager::LoadActivityExCondition() {
    K_GUARD_BEGIN
    m_vecpExCondition.clear();
    // 4096 bytes of line: 2048 units.
    CU16TableReader table(2048);
    if (table.Open(kExConditionPath) != 0) {
        Log(LOG_ERROR, u"CActivityManager::LoadActivityExCondition\n");
        return -1;
    }
    // Ids have no range check in this table's parser, so the start value also refuses a first row
    // with a negative id.
    int64_t last = -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kExConditionColumns];
        const int count = table.Split(cols, kExConditionColumns);
        if (count != kExConditionColumns) {
            Log(LOG_ERROR, u"CActivityManager::LoadActivityExCondition() nTokenCount=%d, MAX=%d!!!\n", count,
                kExConditionColumns);
            return false;
        }
        auto row = std::make_unique<SActivityExCondition>();
        if (GetParserToken(*row, cols) != 0) {
            Log(LOG_ERROR, u"CActivityManager::LoadActivityExCondition - 1\n");
            return false;
        }
        // Read before the push, because the move leaves row empty.
        const int32_t id = row->m_nActivityID;
        m_vecpExCondition.push_back(std::move(row));
        if (int64_t(id) <= last) {
            Log(LOG_ERROR, u"CActivityManager::LoadActivityExCondition() error nActivityID=%d\n", id);
            return false;
        }
        last = id;
        return true;
    }, [&] {
        Log(LOG_ERROR, u"CActivityManager::LoadActivityExCondition() file[%s], wszBuff is too short, nReadLen = %d\n",
            kExConditionPath, 2048);
    });
    K_GUARD_END(u"CActivityManager::LoadActivityExCondition")
}

// Converts one condition row; column 1 is not read. The only format check is the number of parts
// in the date cell, and the other cells are taken as ReadNumber gives them.
int CActivityManager::GetParserToken(SActivityExCondition& row, const KBasicString* cols) {
    K_GUARD_BEGIN
    row.m_nActivityID = ReadNumber(cols[0]);
    row.m_nValue2 = ReadNumber(cols[2]);
    row.m_nMemberLimit = ReadNumber(cols[3]);
    row.m_nValue4 = ReadNumber(cols[4]);
    row.m_nEntryLimit = ReadNumber(cols[5]);
    // A cell marked as none stands for rank 6; without this case ReadNumber would turn the word
    // into 0.
    row.m_nGuildRank = WorldTables::IsNone(cols[6]) ? 6 : ReadNumber(cols[6]);
    KBasicString date[100];
    const int n = Split(cols[7], date, 100, u',');
    if (n != 7) {
        Log(LOG_DEBUG, u"CActivityManager::Init() [%s] 時間格式有誤(年,月,日,周,時,分,秒[%s])\n",
            KBasicString(kExConditionPath), cols[7]);
        return -1;
    }
    // The order has to follow the cell, where the week stands between the day and the hour.
    // Swapping two addresses would misread the date without an error.
    int32_t* fields[7] = {&row.m_nYear, &row.m_nMonth, &row.m_nDay, &row.m_nWeek,
                          &row.m_nHour, &row.m_nMinute, &row.m_nSecond};
    for (int i = 0; i < 7; ++i) *fields[i] = ReadNumber(date[i]);
    row.m_nStartMinutes = ReadNumber(cols[8]);
    row.m_nValue9 = ReadNumber(cols[9]);
    row.m_nLastMinutes = ReadNumber(cols[10]);
    return 0;
    K_GUARD_END(u"CActivityManager::GetParserToken")
}

// Puts a copy into the slot of its id, replacing a record already there, and does not keep the
// caller's object. The info list is not rebuilt by this call.
int CActivityManager::SetActivityData(const SActivityData& data) {
    K_GUARD_BEGIN
    if (data.m_wActivityID >= kMaxActivities) {
        Log(LOG_ERROR, u"CActivityManager::SetActivityData() id %d past %d\n", int32_t(data.m_wActivityID),
            kMaxActivities - 1);
        return -1;
    }
    m_apActivity[data.m_wActivityID] = std::make_unique<SActivityData>(data);
    return 0;
    K_GUARD_END(u"CActivityManager::SetActivityData")
}

// The id is unsigned, so a negative number passed in turns into a large one and is refused by the
// same test. An empty slot also gives -1, but without a log line. The record stays owned by the
// manager.
int CActivityManager::GetActivityDataByID(uint32_t id, SActivityData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (id >= uint32_t(kMaxActivities)) {
        Log(LOG_ERROR, u"CActivityManager::GetActivityDataByID() id %d past %d\n", int32_t(id), kMaxActivities - 1);
        return -1;
    }
    out = m_apActivity[id].get();
    return out ? 0 : -1;
    K_GUARD_END(u"CActivityManager::GetActivityDataByID")
}

// The index runs over the time slots of all listed activities, not over activity ids: an activity
// with three open slots takes three places. out is null whenever the result is -1.
int CActivityManager::GetActivityInfo(int32_t index, CActivityInfo*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (index < 0 || index >= int32_t(m_vecpInfo.size())) return -1;
    out = m_vecpInfo[size_t(index)].get();
    return 0;
    K_GUARD_END(u"CActivityManager::GetActivityInfo")
}

// A plain search from the front. The load accepts only rising ids, so there is at most one match.
// An activity without a row gives -1 and null, as does each id when the table was not loaded.
int CActivityManager::GetActivityExCon(int32_t activityId, SActivityExCondition*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    for (const auto& row : m_vecpExCondition)
        if (row->m_nActivityID == activityId) {
            out = row.get();
            return 0;
        }
    return -1;
    K_GUARD_END(u"CActivityManager::GetActivityExCon")
}

// ---------------------------------------------------------------- online-time prizes

int CActivityManager::LoadActivity_OnlineTimePrize() { K_GUARD_BEGIN return LoadOnlinePrizeTable(false);  K_GUARD_END(u"CActivityManager::LoadActivity_OnlineTimePrize") }

int CActivityManager::LoadActivity_OnlineTimePrize_SpecialIP() { K_GUARD_BEGIN return LoadOnlinePrizeTable(true);  K_GUARD_END(u"CActivityManager::LoadActivity_OnlineTimePrize_SpecialIP") }

// One reader serves both prize sets, which share a row format; special picks the list, the path
// and the messages. The list is emptied first, so pointers handed out from it end with a new load.
int CActivityManager::LoadOnlinePrizeTable(bool special) {
    K_GUARD_BEGIN
    std::vector<std::unique_ptr<SOnlineTimePrize>>& list = special ? m_vecpOnlinePrizeSpecial : m_vecpOnlinePrize;
    list.clear();
    const int32_t region = WorldTables::Region();
    if (region < 0 || region > 8) {
        Log(LOG_ERROR, u"CActivityManager::LoadActivity_OnlineTimePrize() REGIONNO %d outside 0-8\n", region);
        return -1;
    }
    // 2048 bytes of line: 1024 units.
    CU16TableReader table(1024);
    if (table.Open(special ? kOnlinePrizeSpecialPath : kOnlinePrizePath) != 0) {
        Log(LOG_ERROR, special ? u"CActivityManager::LoadActivity_OnlineTimePrize_SpecialIP - 1\n"
                               : u"CActivityManager::LoadActivity_OnlineTimePrize - 1\n");
        return -1;
    }
    // The special set names its parse and order failures alike.
    const char16_t* rowError = special ? u"CActivityManager::LoadActivity_OnlineTimePrize_SpecialIP() error nActivityID=%d\n"
                                       : u"CActivityManager::GetParserToken_OnlinePrize() error nActivityID=%d\n";
    const char16_t* orderError = special ? rowError : u"CActivityManager::LoadActivity_OnlineTimePrize() error nActivityID=%d\n";
    // Prize ids are not range checked, so the start value lies below each 32-bit number and the
    // first row passes whatever its id is.
    int64_t last = INT64_MIN;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kOnlinePrizeColumns];
        const int count = table.Split(cols, kOnlinePrizeColumns);
        if (count != kOnlinePrizeColumns) {
            Log(LOG_ERROR,
                special ? u"CActivityManager::LoadActivity_OnlineTimePrize_SpecialIP() nTokenCount=%d, MAX=%d!!!\n"
                        : u"CActivityManager::LoadActivity_OnlineTimePrize() nTokenCount=%d, MAX=%d!!!\n",
                count, kOnlinePrizeColumns);
            return false;
        }
        auto row = std::make_unique<SOnlineTimePrize>();
        if (GetParserToken_OnlinePrize(*row, cols) != 0) {
            // The id can be named even though the parse failed, because the parser sets it before
            // its first check.
            Log(LOG_ERROR, rowError, row->m_nID);
            return false;
        }
        const int32_t id = row->m_nID;
        // The row joins the list before its id is compared, so a row refused for its order is
        // still in the list when the load fails.
        list.push_back(std::move(row));
        if (int64_t(id) <= last) {
            Log(LOG_ERROR, orderError, id);
            return false;
        }
        last = id;
        return true;
    });
    K_GUARD_END(u"CActivityManager::LoadOnlinePrizeTable")
}

// Reads the level range and the prize stages of the running region. A stage is
// minutes!item,count:item,count and stages are split by semicolons: "30!1001,2:1002,1" is one
// stage at 1800 seconds with two items.
int CActivityManager::GetParserToken_OnlinePrize(SOnlineTimePrize& row, const KBasicString* cols) {
    K_GUARD_BEGIN
    row.m_nID = ReadNumber(cols[0]);
    KBasicString levels[3];
    if (Split(cols[2], levels, 3, u',') != 2) {
        Log(LOG_ERROR, u"CActivityManager::GetParserToken_OnlinePrize() 等級設定錯誤\n");
        return -1;
    }
    row.m_byMinLevel = uint8_t(ReadNumber(levels[0]));
    row.m_byMaxLevel = uint8_t(ReadNumber(levels[1]));
    const int32_t region = WorldTables::Region();
    if (region < 0 || region > 8) return -1;
    // A row without prizes for this region is still a good row and is stored with no stages. It
    // keeps its place in the list, so callers have to expect an empty m_vecStages.
    if (WorldTables::IsNone(cols[3 + region])) return 0;
    KBasicString stages[kMaxOnlinePrizeStages];
    const int n = Split(cols[3 + region], stages, kMaxOnlinePrizeStages, u';');
    for (int i = 0; i < n; ++i) {
        KBasicString halves[3];
        if (Split(stages[i], halves, 3, u'!') != 2) {
            Log(LOG_ERROR, u"CActivityManager::GetParserToken_OnlinePrize() 設定錯誤 - 1\n");
            return -1;
        }
        SOnlineTimePrizeStage stage;
        // Minutes as written; a time past what 32 bits hold in seconds is
        // kept at the most they hold.
        stage.m_nSeconds = int32_t(std::min<int64_t>(int64_t(ReadNumber(halves[0])) * 60, INT32_MAX));
        KBasicString items[kMaxOnlinePrizeItems];
        const int m = Split(halves[1], items, kMaxOnlinePrizeItems, u':');
        for (int k = 0; k < m; ++k) {
            KBasicString pair[3];
            if (Split(items[k], pair, 3, u',') != 2) {
                Log(LOG_ERROR, u"CActivityManager::GetParserToken_OnlinePrize() 設定錯誤 - 3\n");
                return -1;
            }
            const SOnlineTimePrizeItem item{ReadNumber(pair[0]), ReadNumber(pair[1])};
            stage.m_vecItems.push_back(item);
            // The item lookup has to be usable before this load, since one unknown item refuses
            // the row and with it the table. The pair was already added, but the caller drops the
            // whole row on -1.
            if (!CharacterTables::ItemExists(item.m_nItemID)) {
                Log(LOG_ERROR, u"CActivityManager::GetParserToken_OnlinePrize() ItemID[%d]設定錯誤\n", item.m_nItemID);
                return -1;
            }
        }
        row.m_vecStages.push_back(std::move(stage));
    }
    return 0;
    K_GUARD_END(u"CActivityManager::GetParserToken_OnlinePrize")
}

// The index is the row's place in the table, counted from 0, not its m_nID. Null past the end lets
// a caller walk up from 0 until it gets null; with the reward switch off the first call already
// gives it.
const SOnlineTimePrize* CActivityManager::GetOnlineTimePrizeInfoByIndex(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecpOnlinePrize.size())) return nullptr;
    return m_vecpOnlinePrize[size_t(index)].get();
    K_GUARD_END(u"CActivityManager::GetOnlineTimePrizeInfoByIndex")
}

// The same lookup over the special set. The two lists are filled from separate tables, so an index
// from one says nothing about the other.
const SOnlineTimePrize* CActivityManager::GetOnlineTimePrizeInfoByIndex_SpecialIP(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecpOnlinePrizeSpecial.size())) return nullptr;
    return m_vecpOnlinePrizeSpecial[size_t(index)].get();
    K_GUARD_END(u"CActivityManager::GetOnlineTimePrizeInfoByIndex_SpecialIP")
}
