/*
 * Loads the interest, material and building tables, sends the domestic affairs and finance
 * requests, and applies the replies to the windows. Init fills the tables, which are the shared
 * state: contribution, level-up and producing replies carry only castle, building index and level,
 * and are resolved through GetBuildingData. A handler reads its record, finds its window, stores
 * the data there and then shows or refreshes it. Handlers return -1 only when a record cannot be
 * read; a window that does not exist or a building that is not in the tables gives 0.
 */
#include "pvp/DomesticAffairsManager.h"

#include "DomesticAffairsSupport.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "base/KPlayerFace.h"
#include "pvp/DomesticAffairsMessages.h"
#include "pvp/KOrvanDomesticAffairsDlg.h"
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"
#include "pvp/KOrvanDomesticAffairsDlg_Produce.h"
#include "pvp/KOrvanFinanceDlg.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CDomesticAffairsManager);


namespace {

// The single way to the log in this code, with 13 fixed as the second argument. Callers wrap raw
// strings meant for %s in KBasicString before passing them.
template <class... A>
void AffairsLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// Splits a cell at the delimiter: the part count (up to 3); the two parts
// are kept when there are exactly two.
int SplitTwo(const KBasicString& cell, char16_t delimiter, KBasicString (&parts)[2]) {
    // Room for three parts although two are wanted: "a;b;c" then counts as 3 and is refused by the
    // callers, where two slots could not tell it from "a;b".
    KBasicString found[3];
    const int count = KParseWideStringToToken(cell.c_str(), found, delimiter, 3);
    // With any other count the caller's parts stay as they were, so they may be used only after
    // the returned count has been checked.
    if (count == 2) {
        parts[0] = found[0];
        parts[1] = found[1];
    }
    return count;
}

// Does nothing when the string manager does not exist. The id is signed so that callers can pass
// sums such as 85019 + code directly.
void ShowAffairsMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(id));
}

// Reads the rows that follow a page head. A count that is too high is logged and cut down instead
// of failing the message, so the result can hold fewer rows than the head announces, or none.
template <class R>
std::vector<R> ReadAffairsRows(CMessageReader& message, int32_t count, const char16_t* what) {
    // At most five rows, and only whole ones.
    const int32_t wanted = std::clamp(count, 0, DomesticWire::kMaxRows);
    if (count > DomesticWire::kMaxRows)
        AffairsLog(LOG_ERROR, u"CDomesticAffairsManager: %s announces %d rows, a page holds %d\n", KBasicString(what), count,
            DomesticWire::kMaxRows);
    // Whole rows left in the message; the division drops a partial one. If 5 rows are announced
    // and bytes for three and a half remain, fit is 3 and three rows are read, so no Read runs
    // past the end.
    const int32_t fit = int32_t(message.Remaining() / R::kBytes);
    const int32_t take = std::min(wanted, fit);
    if (take < wanted)
        AffairsLog(LOG_ERROR, u"CDomesticAffairsManager: %s announces %d rows, %d arrived whole\n", KBasicString(what), wanted,
            take);
    std::vector<R> rows(size_t(std::max(take, 0)));
    for (R& row : rows) row.Read(message);
    return rows;
}

}  // namespace

// ---- tables -------------------------------------------------------------------------------

int CDomesticAffairsManager::Init() {
    K_GUARD_BEGIN
    if (LoadInterestRate() != 0) return -1;
    // The first failure ends the load, and tables filled before it stay filled. LoadMaterial
    // refuses ids that KnownItem cannot find, so the item data has to be loaded before Init is
    // called.
    if (LoadMaterial() != 0) return -1;
    if (LoadBuilding() != 0) return -1;
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::Init")
}

// DeleteSelf has to stay the last step, since the clearing before it works on members of this
// object. Pointers handed out by the look-ups are dead afterwards.
void CDomesticAffairsManager::Destroy() {
    K_GUARD_BEGIN
    for (auto& list : m_aBuildings) list.clear();
    for (auto& list : m_aInterest) list.clear();
    m_vecMaterialSets.clear();
    DeleteSelf();  // the next Instance() is a new, empty manager
    K_GUARD_END(u"CDomesticAffairsManager::Destroy")
}

// Picks the building table column that says whether a level is open in the running edition. From
// version 3 on, each region has its own group of three columns: version 4 in region 0 gives 18 + 4
// + 0 = 22, and in region 1 it gives 25.
int32_t CDomesticAffairsManager::OpenColumn(int32_t openVersion, int32_t region) {
    int32_t column = -1;
    // Versions 1 and 2 share column 21 in every region, the same column that version 3 uses in
    // region 0.
    if (openVersion == 1 || openVersion == 2) column = 21;
    else if (openVersion >= 3 && openVersion <= 5) column = 18 + openVersion + 3 * region;
    else if (openVersion == 6) column = 23 + 3 * region;
    // Column 21 is the first of these flags. A negative region would land on an ordinary data
    // column and a large one beyond the row, so both give -1, which LoadBuilding takes as closed.
    return column >= 21 && column < kBuildingColumns ? column : -1;
}

// Rebuilds m_aBuildings from the file: castle, then building index, then level, each used directly
// as a position in its list. The old lists are cleared first, so a failed load leaves them empty
// or partly filled, never with the former contents.
int CDomesticAffairsManager::LoadBuilding() {
    K_GUARD_BEGIN
    for (auto& list : m_aBuildings) list.clear();
    CU16TableReader table(4096);
    if (table.Open(kBuildingPath) != 0) {
        AffairsLog(LOG_ERROR, u"CDomesticAffairsManager::LoadBuilding() %s openfail\n", KBasicString(kBuildingPath));
        return -1;
    }
    // Worked out once before reading, because the edition is the same for every row.
    const int32_t openColumn = OpenColumn(WorldTables::OpenVersion(), WorldTables::Region());
    const int read = WorldTables::ReadLines(table, [&] {
        if (table.LineLength() == 0) return true;  // a blank line
        // The spare cell makes a row with too many columns show up as a wrong count, rather than
        // passing with its tail cut off.
        KBasicString c[kBuildingColumns + 1];
        const int count = table.Split(c, kBuildingColumns + 1);
        if (count != kBuildingColumns) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData nIndex=%d, Correct Column=%d\n", count,
                kBuildingColumns);
            return false;
        }
        // The castle id indexes a fixed array, so it is checked before its first use.
        const int32_t castle = c[0].ToInt();
        if (castle < 0 || castle >= kSelectors) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() CastleID =%d\n", castle);
            return false;
        }
        const int32_t index = c[1].ToInt();
        // A building index is a byte on the wire; the slot limit is checked
        // after the load, this keeps a wild index from growing the list.
        if (index < 0 || index >= kTotalBuildingSlots + 1) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingIndex =%d\n", index);
            return false;
        }
        // An index equal to kTotalBuildingSlots still passes the check above, but it makes this
        // list one longer than the limit, and ValidateBuildings then refuses the whole table.
        std::vector<DomesticBuildingLevels>& buildings = m_aBuildings[castle];
        // Rows may come in any order. Indexes that are skipped become buildings with no levels,
        // which ValidateBuildings passes over and GetBuildingData reports as missing.
        if (int32_t(buildings.size()) <= index) buildings.resize(size_t(index) + 1);
        // Taken only after the resize, which may move the elements and would leave an earlier
        // reference dangling.
        DomesticBuildingLevels& levels = buildings[size_t(index)];
        // A level travels as one byte in the contribution request, and a
        // record is kept at its level's place: a wild level (a negative one
        // read as 65535) would grow the list by tens of thousands of records
        // and name a level no request can carry.
        const int32_t readLevel = c[2].ToInt();
        if (readLevel < 0 || readLevel > 255) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() Level =%d\n", readLevel);
            return false;
        }
        const uint16_t level = uint16_t(readLevel);
        // A skipped level becomes a default record and counts as a real one from here on:
        // ValidateBuildings includes it in its order checks and GetBuildingData returns it. A
        // second row for the same level writes over the first.
        if (levels.size() <= level) levels.resize(size_t(level) + 1);
        SDomesticBuildingData& r = levels[level];
        r.wCastleID = uint16_t(castle);
        r.byBuildingID = uint8_t(index);
        r.wLevel = level;
        WorldTables::GetStringText(c[4].ToInt(), r.strName);
        r.strEmptyPicture = c[5];
        r.strBuildingPicture = c[6];
        r.strUpgradePicture = c[7];
        // The file's flag decides here whether columns 9 to 11 are needed. It is not the final
        // value, since ValidateBuildings works bMaxLev out again from the open flags.
        r.bMaxLev = ParseBoolString(c[8]) ? 1 : 0;
        if (r.bMaxLev) {
            r.fUpgradeTime = 1.0f;
            r.nContributionsNeeded = 0;
            for (SDomesticMaterialNeed& need : r.aMaterialNeed) need = {0, 1, 1};
        } else {
            if (WorldTables::IsNone(c[9]) || WorldTables::IsNone(c[10]) || WorldTables::IsNone(c[11])) {
                AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData MaxLev=FALSE\n");
                return false;
            }
            r.fUpgradeTime = c[9].ToFloat();
            r.nContributionsNeeded = c[10].ToInt();
            // Column 11 is taken apart in three passes, by ';', then ',' and then ':'.
            // "3,1:5;7,2:4" becomes the needs {3, 1, 5} and {7, 2, 4}. Exactly two needs are
            // required, and a wrong count at any depth fails the load.
            KBasicString materials[2];
            int n = SplitTwo(c[11], u';', materials);
            if (n != 2) {
                AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData MaterialCount=%d, Correct Column=%d\n", n, 2);
                return false;
            }
            for (int m = 0; m < 2; ++m) {
                KBasicString type[2];
                n = SplitTwo(materials[m], u',', type);
                if (n != 2) {
                    AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData TypeCount=%d, Correct Column=%d\n", n, 2);
                    return false;
                }
                KBasicString range[2];
                n = SplitTwo(type[1], u':', range);
                if (n != 2) {
                    AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData LvRangeCount=%d, Correct Column=%d\n", n,
                        2);
                    return false;
                }
                r.aMaterialNeed[m] = {uint16_t(type[0].ToInt()), uint16_t(range[0].ToInt()), uint16_t(range[1].ToInt())};
            }
        }
        r.ProduceBuilding = ParseBoolString(c[12]) ? 1 : 0;
        // Columns 13 to 17 matter only for a producing building. For the others they are not read,
        // and the production fields of the record are left alone.
        if (r.ProduceBuilding) {
            for (int k = 13; k <= 17; ++k) {
                if (!WorldTables::IsNone(c[k])) continue;
                AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData ProduceBuilding=TRUE\n");
                return false;
            }
            r.nGuildRank = c[13].ToInt();
            // Columns 14 and 15 each hold one "id,count" pair: "4001,5" in column 14 sets the
            // first material to 4001 and its count to 5.
            for (int m = 0; m < 2; ++m) {
                KBasicString item[2];
                const int n = SplitTwo(c[14 + m], u',', item);
                if (n != 2) {
                    AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData ItemCount=%d, Correct Column=%d\n", n, 2);
                    return false;
                }
                r.adwProduceMaterialID[m] = uint32_t(item[0].ToInt());
                r.awProduceMaterialCount[m] = uint16_t(item[1].ToInt());
            }
            r.nItemID = c[16].ToInt();
            r.fProduceTime = c[17].ToFloat();
        }
        WorldTables::GetStringText(c[18].ToInt(), r.strDescription);
        // Only the low byte is kept, so 256 would be stored as 0.
        r.byColumn19 = uint8_t(c[19].ToInt() & 0xFF);
        // An edition outside 1-6 names no column: the level stays closed.
        r.bIsOpen = openColumn >= 0 && ParseBoolString(c[openColumn]) ? 1 : 0;
        return true;
    });
    // The order checks run only after a complete read, and their result becomes the result of the
    // load.
    if (read != 0) return -1;
    return ValidateBuildings();
    K_GUARD_END(u"CDomesticAffairsManager::LoadBuilding")
}

// Checks each building's levels from lowest to highest, then replaces the file's bMaxLev with one
// that fits the levels open in this edition. It has to run after all rows are in, as they may
// arrive in any order.
int CDomesticAffairsManager::ValidateBuildings() {
    K_GUARD_BEGIN
    for (auto& buildings : m_aBuildings) {
        for (DomesticBuildingLevels& levels : buildings) {
            if (levels.empty()) continue;
            // Starting from 0 lets the first level be either kind. Once a level is marked as the
            // top one, a later unmarked level is an error: 0,0,1,1 passes and 0,1,0 fails.
            int32_t previous = 0;
            for (const SDomesticBuildingData& r : levels) {
                if (r.bMaxLev != previous && previous) {
                    AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() bMaxLev 連續設定錯誤,不可TRUE之後接FALSE\n");
                    return -1;
                }
                previous = r.bMaxLev;
            }
            // The same walk with the opposite sense: open levels must form one block at the start,
            // so 1,1,0 passes and 1,0,1 fails. Starting from 1 allows a first level that is
            // closed.
            previous = 1;
            // Holds if no closed level turns up: the highest level is then the last open one.
            size_t lastOpen = levels.size() - 1;
            bool closedSeen = false;
            for (size_t k = 0; k < levels.size(); ++k) {
                if (levels[k].bIsOpen != previous && !previous) {
                    AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() bIsOpen 連續設定錯誤,不可FALSE之後接TRUE\n");
                    return -1;
                }
                // Only the first closed level counts. If it is level 0 there is no open level
                // before it, and 0 is kept so that the index stays within the list.
                if (!levels[k].bIsOpen && !closedSeen) {
                    closedSeen = true;
                    lastOpen = k == 0 ? 0 : k - 1;
                }
                previous = levels[k].bIsOpen;
            }
            // Closed levels are all marked as top levels, and the last open one joins them below.
            // With five levels open as 1,1,1,0,0, lastOpen is 2 and bMaxLev ends as 0,0,1,1,1.
            // Upgrade costs already read for level 2 stay in its record, so bMaxLev has to be
            // tested before they are used.
            for (SDomesticBuildingData& r : levels) r.bMaxLev = r.bIsOpen ? 0 : 1;
            levels[lastOpen].bMaxLev = 1;
        }
    }
    // The limit is for all castles together, and gaps count too: a castle whose only building has
    // index 4 takes five slots.
    int32_t total = 0;
    for (const auto& buildings : m_aBuildings) total += int32_t(buildings.size());
    if (total > kTotalBuildingSlots) {
        AffairsLog(LOG_ERROR, u"nBuildingTotalSize[%d] > SBUILDING_BRIEF_DATA_TOTAL_SIZE[%d]\n", total, kTotalBuildingSlots);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::ValidateBuildings")
}

// Fills the sets of item ids, by set and then by level. It depends on the item data, as a row
// naming an unknown item fails the whole load.
int CDomesticAffairsManager::LoadMaterial() {
    K_GUARD_BEGIN
    m_vecMaterialSets.clear();
    CU16TableReader table(1024);
    if (table.Open(kMaterialPath) != 0) {
        AffairsLog(LOG_ERROR, u"CDomesticAffairsManager::LoadMaterial() %s openfail\n", KBasicString(kMaterialPath));
        return -1;
    }
    return WorldTables::ReadLines(table, [&] {
        if (table.LineLength() == 0) return true;  // a blank line
        KBasicString c[kMaterialColumns + 1];
        const int count = table.Split(c, kMaterialColumns + 1);
        if (count != kMaterialColumns) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() BuildingData nIndex=%d, Correct Column=%d\n", count,
                kMaterialColumns);
            return false;
        }
        const uint16_t setId = uint16_t(c[0].ToInt());
        // The set id is also the position in the list, so ids that are skipped leave default sets
        // in between. Levels are placed in the same way.
        if (m_vecMaterialSets.size() <= setId) m_vecMaterialSets.resize(size_t(setId) + 1);
        SDomesticMaterialSet& set = m_vecMaterialSets[setId];
        set.wSetID = setId;
        const uint16_t level = uint16_t(c[1].ToInt());
        if (set.vecLevels.size() <= level) set.vecLevels.resize(size_t(level) + 1);
        const int32_t itemId = c[2].ToInt();
        const SITEMATTR* item = domestic_ui::KnownItem(uint32_t(itemId));
        if (!item) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() NO ITEMSET ID DATA, ID=%d\n", itemId);
            return false;
        }
        // An item not open in this version is left out without an error. Its set and level were
        // already created above, so a level may exist with an empty item list.
        if (item->bOpenInVersion) set.vecLevels[level].push_back(uint32_t(itemId));
        return true;
    });
    K_GUARD_END(u"CDomesticAffairsManager::LoadMaterial")
}

// Fills one list of rates per castle, cleared first so that a reload does not mix old and new
// rows.
int CDomesticAffairsManager::LoadInterestRate() {
    K_GUARD_BEGIN
    for (auto& list : m_aInterest) list.clear();
    CU16TableReader table(1024);
    if (table.Open(kInterestPath) != 0) {
        AffairsLog(LOG_ERROR, u"CDomesticAffairsManager::LoadInterestRate() DAInterestRateDataFileName openfail\n");
        return -1;
    }
    return WorldTables::ReadLines(table, [&] {
        if (table.LineLength() == 0) return true;  // a blank line
        KBasicString c[kInterestColumns + 1];
        const int count = table.Split(c, kInterestColumns + 1);
        if (count != kInterestColumns) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() InterestRateData nIndex=%d, Correct Column=%d\n", count,
                kInterestColumns);
            return false;
        }
        const int32_t castle = c[0].ToInt();
        if (castle < 0 || castle >= kSelectors) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() Interest Rate CastleID =%d\n", castle);
            return false;
        }
        const int32_t index = c[1].ToInt();
        if (index < 0 || index > 0xFFFF) {
            AffairsLog(LOG_ERROR, u"DomesticAffairsManager::Init() Interest Rate Index =%d\n", index);
            return false;
        }
        std::vector<SDomesticInterestRate>& rates = m_aInterest[castle];
        // Rates sit at their index, whatever the row order. If index 2 is the only row of a
        // castle, the list has three entries and the first two are defaults.
        if (int32_t(rates.size()) <= index) rates.resize(size_t(index) + 1);
        // Only columns 3 and 4 go into the record; column 2 is not read.
        rates[size_t(index)] = {int64_t(c[3].ToInt()), c[4].ToFloat()};
        return true;
    });
    K_GUARD_END(u"CDomesticAffairsManager::LoadInterestRate")
}

// ---- look-ups -----------------------------------------------------------------------------

int CDomesticAffairsManager::GetBuildingData(int32_t buildingIndex, int32_t castleId,
                                             const DomesticBuildingLevels*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    // All levels of one building. An index inside the list but without levels is a gap in the
    // table and counts as missing, so a caller that gets 0 can rely on at least one record.
    if (castleId < 0 || castleId >= kSelectors || buildingIndex < 0) return -1;
    const std::vector<DomesticBuildingLevels>& buildings = m_aBuildings[castleId];
    if (size_t(buildingIndex) >= buildings.size() || buildings[size_t(buildingIndex)].empty()) return -1;
    out = &buildings[size_t(buildingIndex)];
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::GetBuildingData")
}

// One level's record. As with the other overload, out is null on failure and otherwise points into
// m_aBuildings, so it must not be kept across LoadBuilding, SetBuildingData or Destroy. Note the
// argument order: the castle comes last.
int CDomesticAffairsManager::GetBuildingData(int32_t buildingIndex, int32_t level, int32_t castleId,
                                             const SDomesticBuildingData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    if (castleId < 0 || castleId >= kSelectors || buildingIndex < 0 || level < 0) return -1;
    const std::vector<DomesticBuildingLevels>& buildings = m_aBuildings[castleId];
    if (size_t(buildingIndex) >= buildings.size()) return -1;
    const DomesticBuildingLevels& levels = buildings[size_t(buildingIndex)];
    // This also covers a building without levels, since its size is 0.
    if (size_t(level) >= levels.size()) return -1;
    out = &levels[size_t(level)];
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::GetBuildingData")
}

// Replaces all levels of one building, taking over the list passed in. Neither the level order nor
// the total slot limit is checked here, and bMaxLev is kept as given, unlike in a load from the
// file.
void CDomesticAffairsManager::SetBuildingData(int32_t selector, uint8_t buildingId, DomesticBuildingLevels levels) {
    K_GUARD_BEGIN
    if (selector < 0 || selector >= kSelectors) {
        AffairsLog(LOG_ERROR, u"CDomesticAffairsManager::SetBuildingData() selector (=%d) OUT OF RANGE\n", selector);
        return;
    }
    std::vector<DomesticBuildingLevels>& buildings = m_aBuildings[selector];
    if (buildings.size() <= buildingId) buildings.resize(size_t(buildingId) + 1);
    buildings[buildingId] = std::move(levels);
    K_GUARD_END(u"CDomesticAffairsManager::SetBuildingData")
}

// The length of the castle's list, gaps included, so it is an upper bound for indexes and not a
// count of buildings with data. GetBuildingData can still fail below it.
int32_t CDomesticAffairsManager::GetBuildingCount(int32_t castleId) const {
    K_GUARD_BEGIN
    return castleId >= 0 && castleId < kSelectors ? int32_t(m_aBuildings[castleId].size()) : 0;
    K_GUARD_END(u"CDomesticAffairsManager::GetBuildingCount")
}

// Null means a castle id out of range; a castle without rates gives an empty list. The pointer
// follows the member list, so a reload changes what it shows.
const std::vector<SDomesticInterestRate>* CDomesticAffairsManager::InterestRates(int32_t castleId) const {
    K_GUARD_BEGIN
    return castleId >= 0 && castleId < kSelectors ? &m_aInterest[castleId] : nullptr;
    K_GUARD_END(u"CDomesticAffairsManager::InterestRates")
}

// ---- requests -----------------------------------------------------------------------------

int CDomesticAffairsManager::C2CSRequestContributeItemBuildPage(const SContributeItemRecord& record) {
    K_GUARD_BEGIN
    CMessageWriter m;
    // Written field by field, and the order is the wire format: three 32-bit ids, then five single
    // bytes.
    WriteProtoHeader(m, kRoute, kMainType, kContributeSub);
    m.WriteU32(record.dwSpeedUpItemID);
    m.WriteU32(record.adwItemID[0]);
    m.WriteU32(record.adwItemID[1]);
    m.WriteU8(record.abyCount[0]);
    m.WriteU8(record.abyCount[1]);
    m.WriteU8(record.byListSelector);
    m.WriteU8(record.byBuildingID);
    m.WriteU8(record.byBuildingLevel);
    // Fills the body up to 20 bytes: 12 for the ids, 5 for the single bytes and 3 zeros.
    m.WriteZeros(3);
    // As with the other requests, 0 says only that sending did not fail. The outcome arrives later
    // as a message of its own.
    return SendGameMessage(m, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSRequestContributeItemBuildPage")
}

int CDomesticAffairsManager::C2CSRequestUpdateBuildPage(uint8_t selector, uint8_t page) {
    K_GUARD_BEGIN
    return SendRecord(kRoute, kMainType, kUpdateBuildPageSub, SDomesticPageRequest{selector, page}) < 0 ? -1 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSRequestUpdateBuildPage")
}

int CDomesticAffairsManager::C2CSRequestUpdateProducePage(uint8_t castleId, uint8_t page) {
    K_GUARD_BEGIN
    return SendRecord(kRoute, kMainType, kUpdateProducePageSub, SDomesticPageRequest{castleId, page}) < 0 ? -1 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSRequestUpdateProducePage")
}

int CDomesticAffairsManager::C2CSRequestProduceItem(uint8_t castleId, uint8_t buildingIndex, uint8_t level) {
    K_GUARD_BEGIN
    return SendRecord(kRoute, kMainType, kProduceSub, SDomesticBuildingKey{castleId, buildingIndex, level}) < 0 ? -1 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSRequestProduceItem")
}

// The item id goes ahead of the same castle, building and level key that the produce and retrieve
// requests send alone.
int CDomesticAffairsManager::C2CSRequestDeductProduceTime(uint32_t itemId, uint8_t castleId, uint8_t buildingIndex,
                                                          uint8_t level) {
    K_GUARD_BEGIN
    const SDomesticDeductRequest request{itemId, {castleId, buildingIndex, level}};
    return SendRecord(kRoute, kMainType, kDeductSub, request) < 0 ? -1 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSRequestDeductProduceTime")
}

int CDomesticAffairsManager::C2CSRequestRetrieveProduceItem(uint8_t castleId, uint8_t buildingIndex, uint8_t level) {
    K_GUARD_BEGIN
    return SendRecord(kRoute, kMainType, kRetrieveSub, SDomesticBuildingKey{castleId, buildingIndex, level}) < 0 ? -1
                                                                                                                 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSRequestRetrieveProduceItem")
}

int CDomesticAffairsManager::C2CSFinanceSavePrincipalReq(uint8_t operation, uint32_t amount) {
    K_GUARD_BEGIN
    return SendRecord(kRoute, kMainType, kFinanceSub, SDomesticFinanceRequest{operation, amount}) < 0 ? -1 : 0;
    K_GUARD_END(u"CDomesticAffairsManager::C2CSFinanceSavePrincipalReq")
}

// ---- replies ------------------------------------------------------------------------------

void CDomesticAffairsManager::EndNpcFunction(int32_t function) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Without a main player or an NPC menu there is no function view to switch, so the call ends
    // early. Only the missing menu is logged.
    if (!main) return;
    if (!KOrvanNpcMenuDlg::Find()) {
        AffairsLog(LOG_WARNING, u"CDomesticAffairsManager: NPC function %d ends without the NPC menu\n", function);
        return;
    }
    main.ToggleNpcFuncView(2, function, 0);
    K_GUARD_END(u"CDomesticAffairsManager::EndNpcFunction")
}

int CDomesticAffairsManager::CS2CCommonResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticResult result;
    if (!ReadRecord(message, result)) return -1;
    ShowCommonResult(result.byResult, result.dwArgument);
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CCommonResult")
}

// Turns a result code into a message, and for 12 and 20 also ends the NPC function. The tests run
// in rising order and each relies on the ones before it, so moving one changes which codes it
// catches. Codes 0 and 1 show nothing.
void CDomesticAffairsManager::ShowCommonResult(uint8_t code, uint32_t argument) {
    K_GUARD_BEGIN
    if (code <= 1) return;
    // Codes 2 to 8 give messages 85021 to 85027. The produce, deduct and retrieve handlers use the
    // same numbering for their results, so a change here concerns them too.
    if (code <= 8) return ShowAffairsMessage(85019 + code);
    // The only code whose argument is an item id. If the item is unknown there is no name to put
    // into the text, and nothing is shown.
    if (code == 9) {
        const SITEMATTR* item = domestic_ui::KnownItem(argument);
        if (item && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(85028u, item->strItemName);
        return;
    }
    if (code == 10 || code == 11) return ShowAffairsMessage(85000 + code);
    if (code == 12) {
        ShowAffairsMessage(85012);
        // Argument 1 hides the window and ends function 61, argument 0 only ends the function, and
        // any other value leaves it at the message.
        if (argument == 1 && KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanDomesticAffairsDlg::kKind, 0);
        if (argument == 0 || argument == 1) EndNpcFunction(61);
        return;
    }
    // Reached only by 13 to 18, giving 85013 to 85018. Code 19 breaks the pattern with 85029,
    // because 85019 + code and 85000 + code do not lead there.
    if (code <= 18) return ShowAffairsMessage(85000 + code);
    if (code == 19) return ShowAffairsMessage(85029);
    if (code == 20) {
        ShowAffairsMessage(85012);
        EndNpcFunction(62);
        return;
    }
    // Any code above 20 ends here and is reported only while debug output is on.
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"ERROR: CDomesticAffairsManager::CS2CCommonResult byResult");
    K_GUARD_END(u"CDomesticAffairsManager::ShowCommonResult")
}

int CDomesticAffairsManager::CS2CResultUpdateBuildPage(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticPageHead head;
    if (!ReadRecord(message, head)) return -1;
    const std::vector<SDomesticBuildRow> rows = ReadAffairsRows<SDomesticBuildRow>(message, head.byRowCount, u"77/2");
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    // The castle is taken from the first row, so a reply without rows cannot be applied and leaves
    // the window as it is.
    if (!dlg || rows.empty()) return 0;
    dlg->m_byListSelector = rows[0].byCastleID;
    if (dlg->m_pBuildPage) dlg->m_pBuildPage->UpdateBuildingData(head, rows);
    // Shown first: showing the window brings its building page, so the
    // page the reply is for is chosen after.
    dlg->ShowWindow(eShow_Show, 0);
    dlg->SetShowBuildPageProp();
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultUpdateBuildPage")
}

KBasicString CDomesticAffairsManager::ContributionText(const KBasicString& contributor, const uint32_t itemIds[2],
                                                       const uint8_t counts[2], int32_t castleId, int32_t buildingIndex,
                                                       int32_t level) const {
    K_GUARD_BEGIN
    const SDomesticBuildingData* record = nullptr;
    // An empty text tells the caller that the building or level is not in the tables, and no
    // message is shown then.
    if (GetBuildingData(buildingIndex, level, castleId, record) != 0 || !record) return KBasicString();
    KBasicString text, part;
    part.sprintf(domestic_text::GameText(kContributorText).c_str(), contributor);
    text += part;
    for (int k = 0; k < 2; ++k) {
        // Each item slot may be unused. With ids {100, 0} and counts {3, 0} only the first adds
        // its text; an unknown item is skipped in the same way.
        const SITEMATTR* item = itemIds[k] > 0 && counts[k] > 0 ? domestic_ui::KnownItem(itemIds[k]) : nullptr;
        if (!item) continue;
        part.sprintf(domestic_text::GameText(kContributedItemText).c_str(), item->strItemName, int32_t(counts[k]));
        text += part;
        // Follows every item, the last one included, so it also separates the items from the
        // building part.
        text += KBasicString(u"，");
    }
    part.sprintf(domestic_text::GameText(kToBuildingText).c_str(), record->strName);
    text += part;
    return text;
    K_GUARD_END(u"CDomesticAffairsManager::ContributionText")
}

int CDomesticAffairsManager::CS2CResultContributeItemUseItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticContribution c;
    if (!ReadRecord(message, c)) return -1;
    const KBasicString text =
        ContributionText(KBasicString(c.strName.c_str()), c.adwItemID, c.abyCount, c.byCastleID, c.byBuildingIndex, c.byLevel);
    if (text.IsEmpty() || !CStringInfoManager::Exists()) return 0;
    CStringInfoManager::Instance()->ShowGameMessage(uint32_t(kLineMessage), text);
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultContributeItemUseItem")
}

int CDomesticAffairsManager::CS2CResultLevelUp(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticLevelUp up;
    if (!ReadRecord(message, up)) return -1;
    const SDomesticBuildingData* record = nullptr;
    // A building missing from the tables has no name to announce, so the message is dropped and
    // still counts as handled.
    if (GetBuildingData(up.byBuildingIndex, up.byLevel, up.byCastleID, record) != 0 || !record) return 0;
    KBasicString text;
    text.sprintf(domestic_text::GameText(kLevelUpText).c_str(), record->strName);
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(kLineMessage), text);
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultLevelUp")
}

int CDomesticAffairsManager::CS2CResultUpdateProducePage(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticPageHead head;
    SDomesticProducing producing;
    // The running production sits between the head and the rows, so it has to be read before
    // ReadAffairsRows measures what remains.
    if (!ReadRecord(message, head) || !ReadRecord(message, producing)) return -1;
    const std::vector<SDomesticBuildingKey> rows = ReadAffairsRows<SDomesticBuildingKey>(message, head.byRowCount, u"77/5");
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg) return 0;
    // Unlike the building page, an empty list still updates and opens the window; it just keeps
    // the castle chosen before.
    if (!rows.empty()) dlg->m_byListSelector = rows[0].byCastleID;
    if (dlg->m_pProducePage) dlg->m_pProducePage->UpdateBuildingData(head, rows);
    dlg->ShowWindow(eShow_Show, 0);
    dlg->SetShowProducePageProp();
    // The producing panel needs a known item and a building level found in the tables. If either
    // is missing, the panel is hidden.
    const SDomesticBuildingData* record = nullptr;
    if (domestic_ui::KnownItem(producing.dwItemID) && dlg->m_pProducePage &&
        GetBuildingData(producing.byBuildingIndex, producing.byLevel, producing.byCastleID, record) == 0 && record)
        dlg->m_pProducePage->ShowProducingPage(record, float(producing.dwSecondsLeft));
    else if (dlg->m_pProducePage)
        dlg->m_pProducePage->HideProducingPage();  // nothing runs: no panel of an earlier reply stays
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultUpdateProducePage")
}

int CDomesticAffairsManager::CS2CResultProduceItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticProduceResult r;
    if (!ReadRecord(message, r)) return -1;
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg) return 0;
    // Only 2 to 4 have a message here, 85021 to 85023. The window check comes first, so without
    // the window even the message is left out.
    if (r.byResult >= 2 && r.byResult <= 4) ShowAffairsMessage(85019 + r.byResult);
    const SDomesticBuildingData* record = nullptr;
    // The panel depends on the item and the time left, not on byResult. With 0 seconds left, or an
    // unknown item, it stays as it was and is not hidden.
    if (domestic_ui::KnownItem(r.dwItemID) && r.dwSecondsLeft > 0 && dlg->m_pProducePage &&
        GetBuildingData(r.byBuildingIndex, r.byLevel, r.byCastleID, record) == 0 && record)
        dlg->m_pProducePage->ShowProducingPage(record, float(r.dwSecondsLeft));
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultProduceItem")
}

int CDomesticAffairsManager::CS2CResultDeductProduceTime(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticDeductResult r;
    if (!ReadRecord(message, r)) return -1;
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg) return 0;
    // On 5 the panel is shown again with the time left from the reply, which replaces the earlier
    // countdown. On 6 there is only the message, and other codes change nothing.
    if (r.byResult == 5) {
        ShowAffairsMessage(85024);
        const SDomesticBuildingData* record = nullptr;
        if (dlg->m_pProducePage && GetBuildingData(r.byBuildingIndex, r.byLevel, r.byCastleID, record) == 0 && record)
            dlg->m_pProducePage->ShowProducingPage(record, float(r.dwSecondsLeft));
    } else if (r.byResult == 6) {
        ShowAffairsMessage(85025);
    }
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultDeductProduceTime")
}

int CDomesticAffairsManager::CS2CResultRetrieveProduceItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticRetrieveResult r;
    if (!ReadRecord(message, r)) return -1;
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg) return 0;
    // On 7 the panel is hidden and the building line refreshed, as the production is over. On 8
    // the panel stays, with only a message.
    if (r.byResult == 7) {
        ShowAffairsMessage(85026);
        if (dlg->m_pProducePage) {
            dlg->m_pProducePage->HideProducingPage();
            dlg->m_pProducePage->RefreshProduceBuildingLine();
        }
    } else if (r.byResult == 8) {
        ShowAffairsMessage(85027);
    }
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CResultRetrieveProduceItem")
}

int CDomesticAffairsManager::CS2CFinanceOpenUIRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticFinanceRecord r;
    if (!ReadRecord(message, r)) return -1;
    KOrvanFinanceDlg* dlg = KOrvanFinanceDlg::Find();
    // A status other than 0 leaves the finance window untouched, with its old values and
    // visibility.
    if (r.byStatus != 0 || !dlg) return 0;
    dlg->m_nRecordByte5 = r.byValue5;
    dlg->m_bDataEnable = r.bDataEnable;
    dlg->m_nPeriod = r.wPeriod;
    dlg->m_wDays = r.wDays;
    dlg->m_wPrincipalDays = r.wPrincipalDays;
    dlg->m_i64Principal = int64_t(r.dwPrincipal);
    dlg->m_i64Interest = int64_t(r.dwInterest);
    dlg->m_fInterestRate = r.fInterestRate;
    dlg->m_unInterestStartMinute_From20080101 = r.dwInterestStartMinute;
    dlg->m_unPrincipalStartMinute_From20080101 = r.dwPrincipalStartMinute;
    dlg->m_i64MaxPrincipal = int64_t(r.dwMaxPrincipal);
    // Called once every field has been stored and before the window is shown, so no mix of old and
    // new values appears.
    dlg->RefreshUI();
    dlg->ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CFinanceOpenUIRes")
}

int CDomesticAffairsManager::CS2CFinanceSavePrincipalRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SDomesticFinanceResult r;
    if (!ReadRecord(message, r)) return -1;
    KOrvanFinanceDlg* dlg = KOrvanFinanceDlg::Find();
    if (r.byStatus != 0 || !dlg) return 0;
    // Only status 0 closes the window and then ends NPC function 5. Any other status leaves it
    // open and shows no message from here.
    dlg->ShowWindow(eShow_Hide, 0);
    EndNpcFunction(5);
    return 0;
    K_GUARD_END(u"CDomesticAffairsManager::CS2CFinanceSavePrincipalRes")
}
