// The activity, online-time prize, sign-in and every-day tables are outside
// input: any bytes in any one of them must load or be refused with a line,
// never read or write out of bounds, and the look-ups after a load must
// stay inside their tables.
//
// Input: one control byte (which file, modulo their count), then the file.
// The other files hold a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "activity/ActivityManager.h"
#include "activity/EveryDayActivityManager.h"
#include "activity/SignManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"

namespace {

// Appends count copies of value to first, putting a tab before each copy, and ends the row with a
// newline. The value may hold a tab itself: Regions("0", "20\t2001", 9) gives one cell and then
// nine pairs, 19 cells in all.
std::string Regions(const std::string& first, const std::string& value, int count) {
    std::string s = first;
    for (int i = 0; i < count; ++i) s += "\t" + value;
    return s + "\n";
}

// The order of the entries is part of the input format. The control byte indexes this list, and
// LLVMFuzzerTestOneInput picks the manager by position: 0 to 3 go to the activity manager, 4 to
// the sign-in manager, the rest to the every-day manager. An entry inserted in the middle needs
// those bounds moved and changes what existing inputs mean.
std::vector<std::pair<std::string, std::string>> ValidTables() {
    return {
        {"RiriData/Common2/ActivitiesList_GameDesign.KDat",
         "4\t-\t7131\t7132\t3\t1,2\t10\t60\t1\tNONE\t0\t0\t-\t-\tNONE\tNONE\t0\t1\t1!19,0,20,30:21,0,0,0;5!20,0,21,0\t6!12,0,13,0\t6!12,0,13,0\t6!12,0,13,0\tNONE\tNONE\t6!12,0,13,0\tNONE\tNONE\tNONE\t1!1#0,1,2,3,6:2#0\t-\tTRUE\t10\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n"
         "9\t-\t7133\t7132\t5\t4\t20\t120\t4\t0;2\t1\t1\t-\t-\t101,1;102,2\t103,1\t5000\t0\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\t-\t0\t0\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n"
         "12\t-\t7136\t7137\t25\t1\t1\t120\t1\tNONE\t0\t0\t-\t-\tNONE\tNONE\t0\t0\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\t0!8,0,23,0;1!8,0,23,0;2!8,0,23,0;3!8,0,23,0;4!8,0,23,0;5!8,0,23,0;6!8,0,23,0\tNONE\t-\t0\t0\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n"},
        {"RiriData/Common2/ActivitiesList_ExCondition.Kdat", "9\t-\t0\t10\t0\t16\tNONE\t2026,1,1,6,12,0,0\t15\t0\t30\t-\t-\n"},
        {"RiriData/Common1/OnlineTimePrize.KDat",
         Regions("1\t-\t1,60", "30!2001,1:2002,5;60!2001,2", 9) + Regions("2\t-\t61,120", "45!2002,1", 9)},
        {"RiriData/Common1/OnlineTimePrize_SpecialIP.KDat", Regions("1\t-\t1,120", "10!2001,1", 9)},
        {"RiriData/Common2/MultiLangData_Common/R0/L0/SignData_R0_L0.KDat",
         "0\t40020\t40021\t0\t1;7\t2001,1\tNONE\tNONE\n1\t40022\t40023\t1\t5\t2001,2;2002,1\tNONE\tNONE\n"
         "2\t40024\t40025\t2\t10\t2002,5\tNONE\tNONE\n3\t40026\t40027\t3\t3\tNONE\tNONE\tNONE\n"},
        {"RiriData/Common1/EveryDayActivity.KDat",
         Regions("0\tdaily\t18301\t0\t10\t5\t1", "1", 27) + Regions("1\thunt\t18302\t1\t20,30\t10\t0", "1", 27)},
        {"RiriData/Common1/EveryDayActivity_Item.KDat",
         Regions("0", "20\t2001", 9) + Regions("1", "50\t2002", 9) + Regions("2", "80\t2001", 9)},
    };
}

// Built on the first call and kept for the whole process, so every caller sees the same paths at
// the same indexes.
const std::vector<std::pair<std::string, std::string>>& Tables() {
    static const std::vector<std::pair<std::string, std::string>> tables = ValidTables();
    return tables;
}

void WriteValid(const std::filesystem::path& root, size_t index) { FileFuzz::WriteTable(root, Tables(), index); }

// Has static storage because CSysFunctionManager is given its address and reads it in every later
// run.
CFunctionOption s_Options{};

// Answers every positive id with the same text and fails for zero and negative ids, so both
// outcomes of a string look-up can be reached without a string table. The out text is set even on
// failure.
int KnownString(int32_t id, KBasicString& out) {
    out = KBasicString(u"x");
    return id > 0 ? 0 : -1;
}

// Runs only after Init has returned 0 and before Destroy. A look-up may fail for any id or index;
// what traps is a success that hands out a null or mismatched record.
void CheckLoaded() {
    CActivityManager* activities = CActivityManager::Instance();
    // 4, 9 and 12 are the ids in the valid activity list; the others probe zero and the limits of
    // 8 and 16 bits.
    for (uint32_t id : {0u, 4u, 9u, 12u, 255u, 256u, 65535u}) {
        SActivityData* data = nullptr;
        if (activities->GetActivityDataByID(id, data) == 0 && (!data || data->m_wActivityID != id)) __builtin_trap();
        SActivityExCondition* condition = nullptr;
        if (activities->GetActivityExCon(int32_t(id), condition) == 0 && (!condition || condition->m_nActivityID != int32_t(id)))
            __builtin_trap();
    }
    // Starts one below the first index and ends one past the last: with a count of 5 it asks for
    // -1 to 5, so both ends of the range check are exercised.
    for (int32_t i = -1; i <= activities->GetActivityInfoCount(); ++i) {
        CActivityInfo* info = nullptr;
        if (activities->GetActivityInfo(i, info) != 0) continue;
        if (!info || !info->m_pData || !info->m_pDayEntry || !info->m_pTime || info->m_nSerial != i) __builtin_trap();
        // The time entry is held by address inside its day's list, so pointer and index must
        // agree. A list whose elements had moved since the pointer was taken would trap here.
        if (info->m_pTime != &info->m_pDayEntry->m_vecTimes[size_t(info->m_nTimeIndex)]) __builtin_trap();
        // An end hour of 24 is accepted, while 0 and 25 trap.
        if (info->m_pTime->m_nEndHour < 1 || info->m_pTime->m_nEndHour > 24) __builtin_trap();
    }
    for (bool special : {false, true})
        for (int32_t i = -1; i <= activities->GetOnlineTimePrizeCount(special); ++i) {
            const SOnlineTimePrize* row = special ? activities->GetOnlineTimePrizeInfoByIndex_SpecialIP(i)
                                                  : activities->GetOnlineTimePrizeInfoByIndex(i);
            // Null is the expected answer for the indexes just outside the table.
            if (!row) continue;
            if (row->m_vecStages.size() > size_t(CActivityManager::kMaxOnlinePrizeStages)) __builtin_trap();
            for (const SOnlineTimePrizeStage& stage : row->m_vecStages)
                if (stage.m_vecItems.size() > size_t(CActivityManager::kMaxOnlinePrizeItems)) __builtin_trap();
        }
    activities->CheckActivityInfoSendNotify();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(Tables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("activitytables");
    // Every table is planted up front, because a run replaces only one file and loads it beside
    // the others.
    for (size_t i = 0; i < Tables().size(); ++i) WriteValid(root, i);
    KObject::SystemStaticInit();
    // Region 0 and language 0 agree with the R0 and L0 in the path of the sign-in table above.
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nNowLanguage = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 3;
    s_Options.m_bENABLEFOOTHOLDWAR = 1;
    s_Options.m_bENABLEONLINEREWARD = 1;
    s_Options.m_bENABLESHRINKACTIVITYBTN = 1;
    s_Options.m_bENABLESIGN = 1;
    s_Options.m_bENABLEGAMEACTIVESYSTEM = 1;
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_Options;
    WorldTables::SetStringLookup(&KnownString);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("activitytables");
    // With seven tables, a control byte of 9 gives 9 % 7 = 2, the online-time prize table. A
    // one-byte input is valid and writes an empty file.
    const size_t index = data[0] % Tables().size();
    FileFuzz::WriteFile(root / Tables()[index].first, data + 1, size - 1);
    try {
        if (index <= 3) {
            if (CActivityManager::Instance()->Init() == 0) CheckLoaded();
            // Also runs after a refused Init, since the manager is a singleton and would carry a
            // partial load into the next input.
            CActivityManager::Instance()->Destroy();
        } else if (index == 4) {
            CSignManager::Instance()->Init();
            CSignManager::Instance()->Destroy();
        } else {
            CEveryDayActivityManager::Instance()->Init();
            CEveryDayActivityManager::Instance()->Destroy();
        }
    } catch (const char16_t*) {
        ResetExceptionHistory();
    }
    KObject::RoutineWork(1.0);
    // Puts the valid text back once the managers are done with the file; otherwise the next input
    // would be loaded beside this one's bytes and could not be reproduced alone.
    WriteValid(root, index);
    return 0;
}
