/*
 * Loads one of eight general title tables, chosen by index and region, and hands out its records
 * by type. InitByFileNameIndex opens the file and passes each row to the shared EntitleRows
 * parser, then files the record under its type; until that has run there are no records to query.
 * Unlike the boss titles, these rows are not linked to one another or checked for order. The
 * switch is read at each query instead of being stored at load time.
 */
#include "character/EntitleManager_TheOther.h"

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"

namespace {

// region is a format string that takes the region number twice, once for the folder and once for
// the file name.
struct SOtherTitleFile {
    const char16_t* plain;
    const char16_t* region;
};

// The position is the file index callers pass in, so entries must not be reordered. Slot 0 is
// empty because indexes start at 1. Index 3 with region 2 stands for Entitle_R2 and
// Entitle_TheExplore_R2.KDat.
constexpr SOtherTitleFile kOtherTitleFiles[9] = {
    {nullptr, nullptr},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheBase.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheBase_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheItem.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheItem_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheExplore.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheExplore_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheRank.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheRank_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheLife.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheLife_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheActivity.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheActivity_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheMission.KDat", u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheMission_R%d.KDat"},
    {u"..\\RiriData\\Common1\\Entitle\\Entitle_TheMonsterBook.KDat",
     u"..\\RiriData\\Common1\\Entitle_R%d\\Entitle_TheMonsterBook_R%d.KDat"},
};

// Filled by position. Each of the first three flags is true here because the text before it takes
// an extra argument, such as the file name or the token count; the boss table's texts lack these
// and have false. Text and flag must be changed together.
const SEntitleRowTexts kOtherTitleTexts{
    u"CEntitleManger_TheOther::Init() FileName=%s Column=%d, Correct Column=%d\n",
    true,
    u"CEntitleManger_TheOther::Init A1\n",
    u"CEntitleManger_TheOther::Init A2 Find String[%d] Error\n",
    true,
    u"CEntitleManger_TheOther::Init A3\n",
    u"CEntitleManger_TheOther::ParseAddValueToken Unknow State ID[%d]\n",
    u"CEntitleManger_TheBoss::ParseAddValueToken Add Value Error nTokens[%d]!!",
    true,
    u"src\\EntitleManager_TheOther",
    600,
    false,
    u"EntitleRows::ParseAddValueToken",  // the member below adds its own name
};

}  // namespace

CEntitleManger_TheOther::~CEntitleManger_TheOther() = default;

void CEntitleManger_TheOther::Destroy() {
    K_GUARD_BEGIN
    FreeRecords();
    K_GUARD_END(u"CEntitleManger_TheOther::Destroy")
}

// Null marks an index outside 1 to 8, which InitByFileNameIndex uses as its range check. Slot 0
// would give null as well.
const char16_t* CEntitleManger_TheOther::PlainPath(int32_t fileIndex) {
    K_GUARD_BEGIN
    return fileIndex >= 1 && fileIndex <= 8 ? kOtherTitleFiles[fileIndex].plain : nullptr;
    K_GUARD_END(u"CEntitleManger_TheOther::PlainPath")
}

// Accepts the same range as PlainPath, so an index that passes there has a region format too.
const char16_t* CEntitleManger_TheOther::RegionFormat(int32_t fileIndex) {
    K_GUARD_BEGIN
    return fileIndex >= 1 && fileIndex <= 8 ? kOtherTitleFiles[fileIndex].region : nullptr;
    K_GUARD_END(u"CEntitleManger_TheOther::RegionFormat")
}

// Returns -1 for a bad index or a file that cannot be opened, and otherwise whatever ReadRows
// reports. The type lists are made before either test, since the row callback pushes into them.
int CEntitleManger_TheOther::InitByFileNameIndex(int32_t fileIndex) {
    K_GUARD_BEGIN
    MakeTypeLists();
    if (!PlainPath(fileIndex)) return -1;
    CU16TableReader table(1024);
    const int32_t region = WorldTables::BaseTableRegion();
    if (EntitleRows::OpenTable(table, PlainPath(fileIndex), RegionFormat(fileIndex), region) != 0) {
        if (region != 0)
            CharacterTables::Log(LOG_ERROR, u"CEntitleManger_TheOther::InitByFileNameIndex() Open %s  Region=%d  error\n",
                                 PlainPath(fileIndex), region);
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        SEntitleData* record = nullptr;
        const int rc = EntitleRows::ParseRow(
            table, kOtherTitleTexts,
            [this](const KBasicString& text, SEntitleData& row) { return ParseAddValueToken(text, row); }, record);
        // 1 skips the row and any other nonzero result stops the reading; record is used only
        // after 0.
        if (rc == 1) return true;
        if (rc != 0) return false;
        if (record->wType >= EntitleRows::kTypes) {
            CharacterTables::Log(LOG_ERROR, u"一般稱號找到未設定的Entitle 主類型[%d] >= 程式設定最大類型[%d] 如要新增請洽程式\n",
                                 int32_t(record->wType), EntitleRows::kTypes);
            // Not yet in a list, the record would be lost if it were not deleted here. The type
            // test has to precede the push, which indexes by it.
            delete record;
            return false;
        }
        m_vecTypeList[record->wType]->PushBack(record);
        return true;
    });
    K_GUARD_END(u"CEntitleManger_TheOther::InitByFileNameIndex")
}

// The shared column-14 reader, with this table's lines.
int CEntitleManger_TheOther::ParseAddValueToken(const KBasicString& text, SEntitleData& record) {
    K_GUARD_BEGIN
    return EntitleRows::ParseAddValueToken(text, record, kOtherTitleTexts);
    K_GUARD_END(u"CEntitleManger_TheOther::ParseAddValueToken")
}

// Returns the manager's own list, which callers must not delete, or null when the switch is off or
// the type is out of range. Disabled records are not filtered out.
KVector<SEntitleData*>* CEntitleManger_TheOther::GetEntitleTypeData(int32_t type) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLENEWENTITLE)) return nullptr;
    if (type == 65535 || type < 0 || type >= EntitleRows::kTypes) return nullptr;
    return TypeList(type);
    K_GUARD_END(u"CEntitleManger_TheOther::GetEntitleTypeData")
}
