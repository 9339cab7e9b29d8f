// CPetManager's evolution tables (PetEvolution, PetEvolution2), the
// fusion tables read while the pet-fuse switch is on (PetTalent, PetFuse,
// PetGroupTalent), and the sums the pet windows show: feeding caps and the
// prediction of an evolution.
//
// Every value is outside input: a wrong column count, a talent, fuse key or
// group given twice and a group naming an unknown talent log their line and
// fail Init.
#include <functional>

#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"

namespace {

constexpr int32_t kEvoColumns = 14;
constexpr int32_t kEvoAttrColumns = 14;
constexpr int32_t kTalentColumns = 3;
constexpr int32_t kFuseColumns = 12;
constexpr int32_t kGroupTalentColumns = 4;
constexpr int32_t kLongLineUnits = 4096;  // 8192 bytes
constexpr int32_t kMaxGroupTalents = 20;

using CharacterTables::Log;

// The attributes in record order.
enum EPetAttr { PA, PD, PAcc, PAvoid, MA, MD, MAcc, MAvoid, HP, MP };

// An attribute's coefficient in a level record.
float Coefficient(const SPetLevelData& level, int32_t a) {
    // The level record interleaves physical and magical values, unlike EPetAttr, so attributes
    // must be read through this switch and not by index. The default serves MP but would also take
    // a number outside 0 to 9, so callers keep within that range.
    switch (a) {
    case PA: return level.afAttr[0];
    case MA: return level.afAttr[1];
    case PD: return level.afAttr[2];
    case MD: return level.afAttr[3];
    case PAvoid: return level.afAttr[4];
    case MAvoid: return level.afAttr[5];
    case PAcc: return level.afAttr[6];
    case MAcc: return level.afAttr[7];
    case HP: return level.fHP;
    default: return level.fMP;
    }
}

// An attribute's place in growth order.
constexpr int32_t kGrowthIndex[10] = {/*PA*/ 0, /*PD*/ 1, /*PAcc*/ 3, /*PAvoid*/ 2, /*MA*/ 4,
                                      /*MD*/ 5, /*MAcc*/ 7, /*MAvoid*/ 6, /*HP*/ 8, /*MP*/ 9};
// The attribute of each prediction pair.
constexpr int32_t kPairAttr[10] = {HP, MP, PA, PD, PAvoid, PAcc, MA, MD, MAvoid, MAcc};
// An attribute's place among an evolution type's rates.
constexpr int32_t kRateIndex[10] = {/*PA*/ 2, /*PD*/ 4, /*PAcc*/ 8, /*PAvoid*/ 6, /*MA*/ 3,
                                    /*MD*/ 5, /*MAcc*/ 9, /*MAvoid*/ 7, /*HP*/ 0, /*MP*/ 1};

// Returns 0 with the table open, or -1 after logging. The base region picks the file and also how
// severe a failure is logged: an error for a regional table, fatal for the plain one. The name
// parameter serves the message alone.
int OpenFuseTable(CU16TableReader& table, const char16_t* region, const char16_t* plain, const char16_t* name) {
    const int32_t base = WorldTables::BaseTableRegion();
    if (CharacterTables::OpenRegionOrPlain(table, region, plain, base) == 0) return 0;
    if (base != 0) Log(LOG_ERROR, u"CPetManager::%s() OpenFile[%s]  Region=%d  error\n", name, plain, base);
    else Log(LOG_FATAL, u"CPetManager::%s() Error!! Can`t Find File[%s]\n", name, plain);
    return -1;
}

// The line that names an over-long line of a fusion table (91 the rates,
// 93 the other three) with its buffer's size in units.
std::function<void()> TellLongLine(int32_t tableNo, int32_t lineUnits) {
    // Captures both numbers by value, so the returned function stays usable after this call has
    // ended.
    return [tableNo, lineUnits] { Log(LOG_ERROR, u"wszBuff is too short %d, nReadLen = %d\n", tableNo, lineUnits); };
}

}  // namespace

// Counts as off while the function manager or its option table does not exist. The loaders below
// do not ask; GetPetFuseDataByFuseKey does.
bool CPetManager::PetFuseOn() {
    K_GUARD_BEGIN
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    return options && options->GetValue(FO_ENABLEPETFUSE) != 0;
    K_GUARD_END(u"CPetManager::PetFuseOn")
}

void CPetManager::ClearPetEvo() { K_GUARD_BEGIN m_vecPetEvo.clear();  K_GUARD_END(u"CPetManager::ClearPetEvo") }
void CPetManager::ClearPetEvoAttr() { K_GUARD_BEGIN m_vecPetEvoAttr.clear();  K_GUARD_END(u"CPetManager::ClearPetEvoAttr") }
// Group records keep plain pointers to the talents freed here, so the groups must be cleared or
// loaded again before they are next used.
void CPetManager::ClearPetTalentInfo() { K_GUARD_BEGIN m_mapPetTalent.clear();  K_GUARD_END(u"CPetManager::ClearPetTalentInfo") }
void CPetManager::ClearPetFuseInfo() { K_GUARD_BEGIN m_mapPetFuse.clear();  K_GUARD_END(u"CPetManager::ClearPetFuseInfo") }
void CPetManager::ClearPetGroupTalentInfo() { K_GUARD_BEGIN m_mapPetGroupTalent.clear();  K_GUARD_END(u"CPetManager::ClearPetGroupTalentInfo") }

// ---- evolution ------------------------------------------------------------------------

int CPetManager::LoadPetEvoData() {
    K_GUARD_BEGIN
    ClearPetEvo();
    CU16TableReader table(kLineUnits);
    if (table.Open(kPetEvoPath) != 0) {
        Log(LOG_FATAL, u"CPetManager::LoadPetEvoData() Error!! PetEvoFileName\n");
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kEvoColumns + 1];
        const int32_t n = table.Split(cols, kEvoColumns + 1);
        if (n != kEvoColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetEvoData() Error!! nTokenCount(%d), PETATTRREQPOINTCOLSIZE(%d) (line %d)\n",
                n, kEvoColumns, table.LineNumber());
            return false;
        }
        // Columns 0 to 2 are not stored, though they count towards the required 14.
        auto evo = std::make_unique<SPetEvoData>();
        evo->nPetKind = cols[3].ToInt();
        // GetPetPredictValue uses this both as the pet kind after evolving and as the key to the
        // evolution's rates.
        evo->nEvoKind = cols[4].ToInt();
        evo->nEvoItem = cols[5].ToInt();
        evo->anValue[0] = cols[6].ToInt();
        evo->anValue[1] = cols[7].ToInt();
        for (int32_t k = 0; k < 3; ++k) evo->abyValue[k] = uint8_t(cols[8 + k].ToInt());
        evo->nNeedLevel = cols[11].ToInt();
        evo->nNeedFamiliar = cols[12].ToInt();
        evo->nMoney = cols[13].ToInt();
        // Repeated pet kinds are accepted; GetPetEvoInfo then finds the one nearest the top of the
        // file.
        m_vecPetEvo.push_back(std::move(evo));
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetEvoData")
}

int CPetManager::LoadPetEvoAttrData() {
    K_GUARD_BEGIN
    ClearPetEvoAttr();
    const int32_t base = WorldTables::BaseTableRegion();
    CU16TableReader table(kLineUnits);
    if (CharacterTables::OpenRegionOrPlain(table, kPetEvoAttrRegion, kPetEvoAttrPath, base) != 0) {
        if (base != 0)
            Log(LOG_ERROR, u"CPetManager::LoadPetEvoAttrData() Open PetEvolution2.KDat  Region=%d  error\n", base);
        else
            Log(LOG_FATAL, u"CPetManager::LoadPetEvoAttrData() Error!! PetEvoAttrRateFileName\n");
        return -1;
    }
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kEvoAttrColumns + 1];
        const int32_t n = table.Split(cols, kEvoAttrColumns + 1);
        if (n != kEvoAttrColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetEvoAttrData() Error!! nTokenCount(%d), PETEVOATTRRATESIZE(%d) (line %d)\n",
                n, kEvoAttrColumns, table.LineNumber());
            return false;
        }
        // Columns 0 and 2 are not stored. A row is found again by the pair of evolution kind and
        // type, and repeats of that pair are not refused.
        auto rates = std::make_unique<SPetEvoAttrData>();
        rates->nEvoKind = cols[1].ToInt();
        rates->nEvoType = cols[3].ToInt();
        // The rates stand in the order HP, MP, PA, MA, PD, MD, PAvoid, MAvoid, PAcc, MAcc, so
        // column 6 holds the PA rate. kRateIndex depends on this order and must change with it.
        for (int32_t k = 0; k < 10; ++k) rates->afRate[k] = cols[4 + k].ToFloat();
        m_vecPetEvoAttr.push_back(std::move(rates));
        return true;
    }, TellLongLine(91, kLineUnits));
    K_GUARD_END(u"CPetManager::LoadPetEvoAttrData")
}

// ---- talents and fusion ---------------------------------------------------------------

int CPetManager::LoadPetTalentData() {
    K_GUARD_BEGIN
    ClearPetTalentInfo();
    CU16TableReader table(kLineUnits);
    if (OpenFuseTable(table, kPetTalentRegion, kPetTalentPath, u"LoadPetTalentData") != 0) return -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kTalentColumns + 1];
        const int32_t n = table.Split(cols, kTalentColumns + 1);
        if (n != kTalentColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetTalentData() Error!! 程式需求欄位[%d] != 表格欄位(%d) (line %d)\n",
                kTalentColumns, n, table.LineNumber());
            return false;
        }
        auto talent = std::make_unique<SPetTalentData>();
        talent->byTalentID = uint8_t(cols[0].ToInt());  // the low byte is the id
        const int32_t id = talent->byTalentID;
        // A bonus of zero or less is not stored, so an empty list means the talent has no bonus of
        // that sort. The entry carries the talent's own id beside the value.
        if (const int32_t v2 = cols[2].ToInt(); v2 > 0) talent->vecBonus2.push_back({id, v2});
        if (const int32_t v1 = cols[1].ToInt(); v1 > 0) talent->vecBonus1.push_back({id, v1});
        // Tested after the cut to a byte, so ids 1 and 257 in the file clash and fail the load.
        // Without the test emplace would silently keep the first row.
        if (m_mapPetTalent.count(uint32_t(id))) {
            Log(LOG_FATAL, u"CPetManager::LoadPetTalentData() 有重複TalentID[%d]!! (line %d)\n", id,
                table.LineNumber());
            return false;
        }
        m_mapPetTalent.emplace(uint32_t(id), std::move(talent));
        return true;
    }, TellLongLine(93, kLineUnits));
    K_GUARD_END(u"CPetManager::LoadPetTalentData")
}

int CPetManager::LoadPetFuseData() {
    K_GUARD_BEGIN
    ClearPetFuseInfo();
    // The buffer size must match the one given to TellLongLine below, which reports it in the log.
    CU16TableReader table(kLongLineUnits);
    if (OpenFuseTable(table, kPetFuseRegion, kPetFusePath, u"LoadPetFuseData") != 0) return -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kFuseColumns + 1];
        const int32_t n = table.Split(cols, kFuseColumns + 1);
        if (n != kFuseColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetFuseData() Error!! 程式需求欄位[%d] != 表格欄位(%d) (line %d)\n",
                kFuseColumns, n, table.LineNumber());
            return false;
        }
        auto fuse = std::make_unique<SPetFuseData>();
        fuse->nNeedLevel = cols[0].ToInt();
        // Columns 1 to 3 go into the vector in file order. Column 11 is required by the count but
        // not stored.
        for (int32_t k = 1; k <= 3; ++k) fuse->vecValue.push_back(cols[k].ToInt());
        fuse->nCol5 = cols[5].ToInt();
        fuse->nCol4 = cols[4].ToInt();
        fuse->nNeedItemID = cols[6].ToInt();
        fuse->nCol7 = cols[7].ToInt();
        fuse->nFuseKey = cols[8].ToInt();
        fuse->nCol9 = cols[9].ToInt();
        fuse->nCol10 = cols[10].ToInt();
        // The fuse key from column 8 must be unique, not the level from column 0; several rows may
        // share a level.
        if (m_mapPetFuse.count(fuse->nFuseKey)) {
            Log(LOG_FATAL, u"CPetManager::LoadPetFuseData() 有重複等級融合資料[%d]!! (line %d)\n", fuse->nNeedLevel,
                table.LineNumber());
            return false;
        }
        // Copied out first, so that the key does not depend on the record while its ownership
        // passes to the map.
        const int32_t key = fuse->nFuseKey;
        m_mapPetFuse.emplace(key, std::move(fuse));
        return true;
    }, TellLongLine(93, kLongLineUnits));
    K_GUARD_END(u"CPetManager::LoadPetFuseData")
}

int CPetManager::LoadPetGroupTalentData() {
    // Needs LoadPetTalentData to have run, since the ids in each row are resolved to its records;
    // with no talents loaded, a row that names one fails.
    K_GUARD_BEGIN
    ClearPetGroupTalentInfo();
    CU16TableReader table(kLongLineUnits);
    if (OpenFuseTable(table, kPetGroupTalentRegion, kPetGroupTalentPath, u"LoadPetGroupTalentData") != 0) return -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[kGroupTalentColumns + 1];
        const int32_t n = table.Split(cols, kGroupTalentColumns + 1);
        if (n != kGroupTalentColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetGroupTalentData() Error!! 程式需求欄位[%d] != 表格欄位(%d) (line %d)\n",
                kGroupTalentColumns, n, table.LineNumber());
            return false;
        }
        auto group = std::make_unique<SPetGroupTalentData>();
        group->nGroupID = cols[0].ToInt();
        std::vector<int32_t> ids;
        const std::u16string_view list = cols[1].View();
        // Splits the list at commas: "3,7," gives 3 and 7, as a trailing comma adds nothing, while
        // an empty piece between two commas is still converted and looked up. Ids after the
        // twentieth are dropped without a message, and an empty list makes a group without
        // talents.
        for (size_t start = 0; start < list.size() && int32_t(ids.size()) < kMaxGroupTalents;) {
            size_t end = list.find(u',', start);
            if (end == std::u16string_view::npos) end = list.size();
            ids.push_back(KBasicString(list.substr(start, end - start)).ToInt());
            start = end + 1;
        }
        for (int32_t talentId : ids) {
            // The id is not cut to a byte as in the talent loader, so 257 here does not find
            // talent 1.
            auto it = m_mapPetTalent.find(uint32_t(talentId));
            if (it == m_mapPetTalent.end()) {
                Log(LOG_FATAL, u"CPetManager::GetPetGrouoTalentParserToken() 無法識別的寵物Talent群組[%d] ID!!\n",
                    group->nGroupID);
                Log(LOG_FATAL, u"CPetManager::LoadPetGroupTalentData() GetPetTalentParserToken() Error!! (line %d)\n",
                    table.LineNumber());
                return false;
            }
            // The group does not own the talent. An id listed twice is added twice.
            group->vecTalent.push_back(it->second.get());
        }
        group->strText = cols[2];
        group->nGroupKind = cols[3].ToInt();
        // Groups are keyed by the unsigned form of the id, so -1 is stored under 4294967295.
        const uint32_t id = uint32_t(group->nGroupID);
        if (m_mapPetGroupTalent.count(id)) {
            Log(LOG_FATAL, u"CPetManager::LoadPetGroupTalentData() 有重複ID 寵物轉盤群組資料[%d]!! (line %d)\n",
                group->nGroupID, table.LineNumber());
            return false;
        }
        m_mapPetGroupTalent.emplace(id, std::move(group));
        return true;
    }, TellLongLine(93, kLongLineUnits));
    K_GUARD_END(u"CPetManager::LoadPetGroupTalentData")
}

// ---- look-ups -------------------------------------------------------------------------

const SPetEvoData* CPetManager::GetPetEvoInfo(int32_t petKind) const {
    K_GUARD_BEGIN
    for (const std::unique_ptr<SPetEvoData>& evo : m_vecPetEvo)
        if (evo->nPetKind == petKind) return evo.get();
    return nullptr;
    K_GUARD_END(u"CPetManager::GetPetEvoInfo")
}

const SPetEvoAttrData* CPetManager::GetPetEvoAttrInfo(int32_t evoKind, int32_t evoType) const {
    K_GUARD_BEGIN
    for (const std::unique_ptr<SPetEvoAttrData>& rates : m_vecPetEvoAttr)
        if (rates->nEvoKind == evoKind && rates->nEvoType == evoType) return rates.get();
    return nullptr;
    K_GUARD_END(u"CPetManager::GetPetEvoAttrInfo")
}

int32_t CPetManager::GetPetFuseDataByFuseKey(uint32_t fuseKey, const SPetFuseData*& out) const {
    K_GUARD_BEGIN
    if (!PetFuseOn()) return -1;
    out = nullptr;
    auto it = m_mapPetFuse.find(int32_t(fuseKey));
    if (it == m_mapPetFuse.end()) return -1;
    out = it->second.get();
    return 0;
    K_GUARD_END(u"CPetManager::GetPetFuseDataByFuseKey")
}

// ---- the sums -------------------------------------------------------------------------

int32_t CPetManager::GetMaxFeedAttFoodValue(const SPetAttrInfo* pet, float out[10]) const {
    // Adds up what the pet's kind gains from its lowest to its highest rank level and returns a
    // tenth of it, in EPetAttr order. The result is zeroed first, so it holds zeros whenever -1 is
    // returned.
    K_GUARD_BEGIN
    for (int32_t a = 0; a < 10; ++a) out[a] = 0.0f;
    if (!pet) return -1;
    const int32_t maxLevel = GetMaxRankLevByPetID(pet->wKindID);
    const int32_t minLevel = GetMinRankLevByPetID(pet->wKindID);
    if (maxLevel == -1 || minLevel == -1) return -1;
    const SPetLevelData* first = GetPetInfoByPetID(pet->wKindID, minLevel);
    if (!first) return -1;
    float sum[10];
    // The lowest level enters unscaled; the levels after it are multiplied by the pet's growth
    // factor and quality. With PA 20 at the lowest level, two more levels of 10, growth 1.2 and
    // quality 1, the sum is 20 + 12 + 12 = 44 and the result 4.4.
    for (int32_t a = 0; a < 10; ++a) sum[a] = Coefficient(*first, a);
    for (int32_t level = minLevel + 1; level <= maxLevel; ++level) {
        const SPetLevelData* row = GetPetInfoByPetID(pet->wKindID, level);
        // The levels must have no gap: one missing row gives up the whole sum instead of returning
        // a partial one.
        if (!row) return -1;
        for (int32_t a = 0; a < 10; ++a)
            sum[a] += Coefficient(*row, a) * pet->afGrowthFactor[kGrowthIndex[a]] * pet->fQuality;
    }
    for (int32_t a = 0; a < 10; ++a) out[a] = sum[a] / 10.0f;
    return 0;
    K_GUARD_END(u"CPetManager::GetMaxFeedAttFoodValue")
}

// Writes one pair of out: the pet's present value plus the level's coefficient times quality and
// the factor from first or second. Both factor arrays are in growth order. A null pet, a pair
// outside 0 to 9 or a missing level row leaves the two slots as they were.
void CPetManager::CalcAttrAddValue(const SPetAttrInfo* pet, int32_t level, const float first[10],
                                   const float second[10], int32_t pair, double out[20]) const {
    K_GUARD_BEGIN
    if (!pet || pair < 0 || pair > 9) return;
    const SPetLevelData* row = GetPetInfoByPetID(pet->wKindID, level);
    if (!row) return;
    const int32_t a = kPairAttr[pair];
    // Three orders meet here. Pair 4 is attribute PAvoid, number 3 in EPetAttr, whose factor is in
    // growth slot 2, and its results go to out[8] and out[9].
    const int32_t g = kGrowthIndex[a];
    const float coefficient = Coefficient(*row, a);
    const float low = first[g] * coefficient * pet->fQuality;
    const float high = second[g] * coefficient * pet->fQuality;
    out[2 * pair] = double(low) + double(pet->afAttrValue[a]);
    out[2 * pair + 1] = double(high) + double(pet->afAttrValue[a]);
    K_GUARD_END(u"CPetManager::CalcAttrAddValue")
}

// Predicts a pair of values per attribute for the pet after evolving, in the pair order of
// kPairAttr. Returns -1 before touching out if the pet is null or its kind has no evolution or no
// rates for evoType.
int32_t CPetManager::GetPetPredictValue(int32_t evoType, int32_t itemBonus, const SPetAttrInfo* pet,
                                        double out[20]) const {
    K_GUARD_BEGIN
    if (!pet) return -1;
    const SPetEvoData* evo = GetPetEvoInfo(pet->wKindID);
    if (!evo) return -1;
    const SPetEvoAttrData* rates = GetPetEvoAttrInfo(evo->nEvoKind, evoType);
    if (!rates) return -1;
    // Works on a copy, because the kind is replaced below and the caller's pet must stay
    // unchanged.
    SPetAttrInfo evolved = *pet;
    float first[10], second[10];
    for (int32_t a = 0; a < 10; ++a) {
        const float rate = rates->afRate[kRateIndex[a]];
        // The first factor is fixed at 1.2 times the rate, while the second grows with itemBonus.
        // For a rate of 1.5 and a bonus of 600 they are 1.8 and 2.1; at a bonus of 400 they are
        // equal.
        first[kGrowthIndex[a]] = rate * 1200.0f / 1000.0f;
        second[kGrowthIndex[a]] = rate * float(itemBonus + 800) / 1000.0f;
    }
    const int32_t startLevel = GetMinRankLevByPetID(uint16_t(evo->nEvoKind));
    float feed[10];
    // Must run before the kind is replaced, because the feeding caps are those of the pet's
    // present kind. A failure here does not fail the prediction; it goes on without a feeding
    // share.
    if (GetMaxFeedAttFoodValue(&evolved, feed) != 0)
        for (float& f : feed) f = 0.0f;
    evolved.wKindID = uint16_t(evo->nEvoKind);
    // Has to precede the next loop, since this call assigns the pairs and the loop adds to them.
    // If the evolved kind has no row for startLevel the slots keep what the caller put in, so out
    // should be initialised beforehand.
    for (int32_t pair = 0; pair < 10; ++pair) CalcAttrAddValue(&evolved, startLevel, first, second, pair, out);
    for (int32_t pair = 0; pair < 10; ++pair) {
        const int32_t a = kPairAttr[pair];
        // HP and MP keep the plain result and get neither the potential nor the feeding share.
        if (a == HP || a == MP) continue;
        // Each potential level adds 2% of the present value: 500 at potential level 3 gives 500 *
        // 3 / 10 * 0.2 = 30.
        const double step = double(pet->afAttrValue[a]) * double(pet->byPotentialLev) / 10.0 * 0.2;
        // The feeding bonus counts twice.
        const double fed = double(feed[a]) * double(pet->awFeedLev[a]) / 100.0;
        // A cap of 4.4 at feed level 50 gives 2.2, so 4.4 is added in all. Both slots get the same
        // sum, which leaves the distance between them unchanged.
        out[2 * pair] += step + fed + fed;
        out[2 * pair + 1] += step + fed + fed;
    }
    return 0;
    K_GUARD_END(u"CPetManager::GetPetPredictValue")
}
