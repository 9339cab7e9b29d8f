/*
 * Fills the lookup tables for player experience, state permissions and race looks, and answers
 * questions from them. Init empties the manager, computes the experience tables for the running
 * region, then reads the state files and the race file, so a failed file leaves the computed
 * tables filled. The state files are kept in two forms: sorted keys with rows, which
 * GetStateDataPos searches, and bit masks gathered in one table indexed by state id. Race records
 * hold a male and a female look and stay with the manager until Clear. Unknown levels, builds and
 * states are answered with -1.
 */
#include "character/PlayerAttrManager.h"

#include <algorithm>
#include <cmath>

#include "base/GamePlaySettings.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CPlayerAttrManager);

namespace {

// Regions 6 (table A) and 3, 4, above 6 (table B), levels 1 to 100.
constexpr int32_t kPlayerExpTableA[100] = {
    100,      212,      373,      577,      821,      1101,     1416,     1764,      2144,      2555,
    3145,     3780,     4459,     5180,     5945,     6751,     7599,     8487,      9416,      10385,
    11662,    13165,    14730,    16359,    18049,    19801,    21615,    23491,     25427,     27425,
    32737,    41147,    46465,    51961,    57640,    66384,    72700,    79207,     85903,     92793,
    111693,   129205,   147268,   165885,   185061,   221865,   243861,   266474,    289707,    313565,
    418113,   487411,   558736,   632109,   707550,   837412,   922352,   1009556,   1099044,   1190838,
    1388193,  1759924,  2142608,  2536382,  2941387,  3638000,  4454000,  5406000,   6494000,   7718000,
    9078000,  10574000, 12206000, 13974000, 15878000, 17918000, 20094000, 22406000,  24854000,  27438000,
    31932000, 34956000, 38124000, 41436000, 44892000, 48492000, 52236000, 56124000,  60156000,  64332000,
    68652000, 73116000, 77724000, 82476000, 87372000, 92412000, 97596000, 102924000, 108396000, 114012000,
};
// Entry i belongs to level i + 1 in both tables. They agree up to level 31 and part at level 32,
// with 41147 in table A against 37407 here.
constexpr int32_t kPlayerExpTableB[100] = {
    100,      212,      373,      577,      821,      1101,     1416,      1764,      2144,      2555,
    3145,     3780,     4459,     5180,     5945,     6751,     7599,      8487,      9416,      10385,
    11662,    13165,    14730,    16359,    18049,    19801,    21615,     23491,     25427,     27425,
    32737,    37407,    42241,    47238,    52400,    57726,    63218,     68876,     74699,     80690,
    93078,    107671,   122724,   138238,   154218,   170666,   187586,    204980,    222852,    241204,
    278742,   324941,   372491,   421406,   471700,   523383,   576470,    630973,    686903,    744274,
    1561718,  1979915,  2410434,  2853430,  3309060,  3852000,  4716000,   5724000,   6876000,   8172000,
    9612000,  11196000, 12924000, 14796000, 16812000, 18972000, 21276000,  23724000,  26316000,  29052000,
    33706000, 36898000, 40242000, 43738000, 47386000, 51186000, 55138000,  59242000,  63498000,  67906000,
    76280000, 81240000, 86360000, 91640000, 97080000, 102680000, 108440000, 114360000, 120440000, 126680000,
};

// The index is the category number. The order therefore decides which key, row and mask vectors a
// file is loaded into, and a new name must go where its category stands.
constexpr const char16_t* kStateFileNames[CPlayerAttrManager::kStateCategories] = {
    u"HumanState", u"GhostState",   u"FightState", u"RideState",         u"TurnState",
    u"GuiseState", u"DefenceState", u"DragonState", u"FestivalSuitState", u"RideDragonState",
};

// Race colours of races 0 to 5 (alpha, red, green, blue in memory order).
constexpr uint32_t kRaceColours[6] = {0x0FAFFFFFu, 0x37C700FFu, 0xAA9BD7FFu, 0xD7AA64FFu, 0x0FEBE6FFu, 0xFFFFFFFFu};

float PlayerAttrFloat(const KBasicString& text) { return CharacterTables::NarrowFloat(text); }

}  // namespace

// Levels 1 to 65 follow 50 * level^exponent + constant, cut down to a whole number; from 66 on the
// value grows by a rising step. Level 1 gives 50 + 50 = 100, and level 10 gives 50 * 10^1.7 + 50,
// about 2555.9, so 2555. A level outside 1 to kLevels gives -1.
int32_t CPlayerAttrManager::FormulaLevelExp(int32_t level) {
    K_GUARD_BEGIN
    if (level < 1 || level > kLevels) return -1;
    const double x = level;
    struct SBand {
        int32_t last;
        // Held as a float and widened at the pow call. The widened 1.7f is not the same number as
        // the double 1.7, so changing the type could move a truncated result by one.
        float exponent;
        double constant;
    };
    static constexpr SBand kBands[] = {{10, 1.7f, 50.0},       {20, 1.8f, -600.0},      {30, 1.9f, -4600.0},
                                       {40, 2.1f, -35000.0},   {50, 2.3f, -163000.0},   {60, 2.5f, -650000.0},
                                       {65, 2.8f, -4120000.0}};
    // The first band whose last level is not below the asked level wins, so the bands must stay in
    // rising order. Level 20 still takes exponent 1.8, level 21 takes 1.9.
    for (const SBand& band : kBands)
        if (level <= band.last) return int32_t(50.0 * std::pow(x, double(band.exponent)) + band.constant);
    // Level 66 is the start value itself. Level 67 adds 480000 to reach 2620000, and level 68 adds
    // 560000 to reach 3180000. At level 200 the sum is 779340000, which still fits the int32_t
    // returned.
    int64_t exp = 2140000;
    for (int32_t l = 67; l <= level; ++l) exp += 480000 + 80000 * int64_t(l - 67);
    return int32_t(exp);
    K_GUARD_END(u"CPlayerAttrManager::FormulaLevelExp")
}

// Clear also runs from Init and Destroy, so it has to cope with an object that is already empty.
CPlayerAttrManager::~CPlayerAttrManager() { Clear(); }

// The loaders append to these vectors, so a reload must start here: keys left from an earlier load
// would make LoadStateFile refuse the first row as out of order. The computed experience tables
// are not touched.
void CPlayerAttrManager::Clear() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecRace);
    for (int c = 0; c < kStateCategories; ++c) {
        m_vecStateKeys[c].Resize(0);
        m_vecStateRows[c].Resize(0);
        m_vecStateMask[c].clear();
    }
    m_vecPlainRideKeys.Resize(0);
    m_vecPlainRideRows.Resize(0);
    m_vecPlainRideMask.clear();
    m_vecMaskTable.clear();
    // The flag goes down together with the table it vouches for. InitPlayerAttr raises it again
    // once the table has been refilled.
    m_bPermissionTable = false;
    K_GUARD_END(u"CPlayerAttrManager::Clear")
}

void CPlayerAttrManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    // Stays last, since no member may be used once the object has deleted itself.
    DeleteSelf();
    K_GUARD_END(u"CPlayerAttrManager::Destroy")
}

// The result is that of InitPlayerAttr, the last step. The three computed tables cannot fail and
// come first, so they are filled even if a data file is refused.
int CPlayerAttrManager::Init() {
    K_GUARD_BEGIN
    Clear();
    const int32_t region = WorldTables::Region();
    if (region == 6) {
        CharacterTables::Log(LOG_ERROR,
                             u"CPlayerAttrManager::InitPlayerAttr, eOpenRegionType_Turkey error 帳密格式有誤, 請確認 "
                             u"ISENABLENEWACCOUNTPASSWORD是否開啟 ...\n");
        // In region 6 the message is logged for any version, but loading stops only from version 4
        // on. The manager is then already cleared, and the experience tables are not rebuilt.
        if (WorldTables::OpenVersion() >= 4) return -1;
    }
    InitExpTable(region);
    InitLifeSkillTable();
    InitGuardKeyTable();
    return InitPlayerAttr();
    K_GUARD_END(u"CPlayerAttrManager::Init")
}

// Regions 0, 1, 2 and 5 use the formula, the others a fixed table. The fixed tables end at level
// 100, so higher levels repeat the last entry: level 150 in region 6 gets 114012000, the same as
// level 100.
void CPlayerAttrManager::InitExpTable(int32_t region) {
    K_GUARD_BEGIN
    for (int32_t level = 1; level <= kLevels; ++level) {
        int32_t value;
        if (region == 0 || region == 1 || region == 2 || region == 5)
            value = FormulaLevelExp(level);
        else if (region == 6)
            value = kPlayerExpTableA[(level <= 100 ? level : 100) - 1];
        else
            value = kPlayerExpTableB[(level <= 100 ? level : 100) - 1];
        m_anLevelExp[level - 1] = value;
    }
    // The job curve is a copy of the level curve, so it must be taken after the loop above. The
    // literal 200 has to stay in step with kLevels, because GetJobLevExp accepts levels up to
    // kLevels.
    for (int i = 0; i < 200; ++i) m_anCareerExp[i] = m_anLevelExp[i];
    K_GUARD_END(u"CPlayerAttrManager::InitExpTable")
}

// Entry n is computed from n - 1: entry 1 is 500, entry 2 is 2000 + 500 + 500 = 3000, and entry 3
// is 16000 + 1000 + 500 = 17500. Entry 0 comes out as -2000.
void CPlayerAttrManager::InitLifeSkillTable() {
    K_GUARD_BEGIN
    for (int n = 0; n < kLifeSkillLevels; ++n) {
        const double m = n - 1;
        m_anLifeSkillExp[n] = int32_t(2000.0 * m * m * m + 500.0 * m + 500.0);
    }
    K_GUARD_END(u"CPlayerAttrManager::InitLifeSkillTable")
}

// The product is cut to a whole number before the constant is taken off. Level 1 gives (1 + 220) *
// 10 - 1500 = 710. From level 56 the exponent rises to 1.6, and the larger constant keeps the
// curve from jumping: level 55 is about 157400 and level 56 about 166500.
void CPlayerAttrManager::InitGuardKeyTable() {
    K_GUARD_BEGIN
    for (int32_t level = 1; level <= kLevels; ++level) {
        const double l = level, i = level - 1;
        const double factor = 4.5 * i + 10.0;
        m_anGuardKeyExp[level - 1] =
            level <= 55 ? int32_t((std::pow(l, 1.5) + 220.0) * factor) - 1500
                        : int32_t((std::pow(l, double(1.6f)) + 220.0) * factor) - 51500;
    }
    K_GUARD_END(u"CPlayerAttrManager::InitGuardKeyTable")
}

// Levels count from 1 while the array counts from 0. The answer -1 means a level outside 1 to
// kLevels and must not be used as an experience amount.
int32_t CPlayerAttrManager::GetLevExp(int32_t level) const {
    K_GUARD_BEGIN
    return level >= 1 && level <= kLevels ? m_anLevelExp[level - 1] : -1;
    K_GUARD_END(u"CPlayerAttrManager::GetLevExp")
}
int32_t CPlayerAttrManager::GetJobLevExp(int32_t level) const {
    K_GUARD_BEGIN
    return level >= 1 && level <= kLevels ? m_anCareerExp[level - 1] : -1;
    K_GUARD_END(u"CPlayerAttrManager::GetJobLevExp")
}
int32_t CPlayerAttrManager::GetLevConsciousness(int32_t level) const {
    K_GUARD_BEGIN
    return level >= 1 && level <= kLevels ? m_anGuardKeyExp[level - 1] : -1;
    K_GUARD_END(u"CPlayerAttrManager::GetLevConsciousness")
}
// Counts from 0, unlike the three getters above: level 0 is accepted, and the highest valid level
// is kLifeSkillLevels - 1.
int32_t CPlayerAttrManager::GetLifeSkillExp(int32_t level) const {
    K_GUARD_BEGIN
    return level >= 0 && level < kLifeSkillLevels ? m_anLifeSkillExp[level] : -1;
    K_GUARD_END(u"CPlayerAttrManager::GetLifeSkillExp")
}

// Reads one state file into keys and rows that share an index, then derives a mask for each id
// below kStateIndexLimit. A bad row ends the load with -1 and leaves what was read so far in the
// vectors, which Clear empties before the next attempt.
int CPlayerAttrManager::LoadStateFile(CU16TableReader& table, KVector<int32_t>& keys, KVector<SStateRow>& rows,
                                      std::vector<uint32_t>& masks) {
    K_GUARD_BEGIN
    const int rc = CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kStateColumns + 1];
        // Room for one column more than a row should have, so that a row that is too long shows up
        // as a wrong count.
        if (table.Split(cols, kStateColumns + 1) != kStateColumns) return false;
        const int32_t id = cols[0].ToInt();
        // The questions search the keys by halves: a file out of order
        // would answer for the wrong states, so it fails here.
        if (!keys.IsEmpty() && id <= keys[keys.Count() - 1]) {
            CharacterTables::Log(LOG_ERROR, u"CPlayerAttrManager::InitPlayerAttr, %s state id %d not above %d\n",
                                 table.GetPath(), id, keys[keys.Count() - 1]);
            return false;
        }
        // The key and its row are pushed in the same step. GetStateDataPos returns a position in
        // the keys, and that position has to name the same state in the rows.
        keys.PushBack(id);
        SStateRow row{};
        // Events start at column 2. Column 0 is the id, and column 1 is not read.
        for (int e = 0; e < kEvents; ++e) row[size_t(e)] = ParseBoolString(cols[2 + e]) ? 1 : 0;
        rows.PushBack(row);
        return true;
    });
    if (rc != 0) return -1;
    // The masks answer what the binary search over the keys answers: the
    // row of the key found (the first of equal ids in a sound table).
    masks.assign(kStateIndexLimit, 0u);
    // Ids that are negative or not below kStateIndexLimit keep their key and row but get no mask,
    // so they can be found through GetStateDataPos alone.
    for (int32_t id = 0; id < kStateIndexLimit && !keys.IsEmpty(); ++id) {
        const int32_t* it = std::lower_bound(keys.begin(), keys.end(), id);
        if (it == keys.end() || *it != id) continue;
        const SStateRow& row = rows[int32_t(it - keys.begin())];
        uint32_t mask = 0;
        // Event e becomes bit e, so a row allowing events 0 and 3 is stored as 0x80000009. A row
        // that refuses every event is 0x80000000, which differs from the 0 of a state without a
        // row. This needs kEvents to stay at 31 or below.
        for (int e = 0; e < kEvents; ++e) mask |= uint32_t(row[size_t(e)] != 0) << e;
        masks[size_t(id)] = mask | 0x80000000u;  // bit 31: the state has a row
    }
    return 0;
    K_GUARD_END(u"CPlayerAttrManager::LoadStateFile")
}

// Loads the state categories, the plain riding copy and the race rows in that order, with the
// combined mask table built in between. The first failure returns -1 and keeps what was already
// loaded.
int CPlayerAttrManager::InitPlayerAttr() {
    K_GUARD_BEGIN
    const int32_t baseRegion = WorldTables::BaseTableRegion();
    for (int c = 0; c < kStateCategories; ++c) {
        KBasicString plain, regional;
        plain.sprintf(u"..\\RiriData\\Common1\\StateEvent\\%s.KDat", kStateFileNames[c]);
        CU16TableReader table(4096);
        if (baseRegion == 0) {
            if (table.Open(plain.c_str()) != 0) {
                CharacterTables::Log(LOG_ERROR, u"CPlayerAttrManager::InitPlayerAttr, Open  %s error ...\n", plain);
                return -1;
            }
        } else {
            regional.sprintf(u"..\\RiriData\\Common1\\StateEvent_R%d\\%s_R%d.KDat", baseRegion, kStateFileNames[c],
                             baseRegion);
            // The regional file is tried first and the plain one stands in for it. For base region
            // 3 that is StateEvent_R3\HumanState_R3.KDat, then StateEvent\HumanState.KDat.
            if (table.OpenFirst({regional.c_str(), plain.c_str()}) < 0) {
                CharacterTables::Log(LOG_ERROR, u"CPlayerAttrManager::InitPlayerAttr, Open  %s  Region=%d error ...\n",
                                     plain, baseRegion);
                return -1;
            }
        }
        if (LoadStateFile(table, m_vecStateKeys[c], m_vecStateRows[c], m_vecStateMask[c]) != 0) return -1;
    }
    // A second set of riding rows, read from the plain file even where the category itself came
    // from a regional one. UsesPlainRide chooses between the two sets at each question.
    if (WorldTables::Region() > 2) {
        CU16TableReader table(4096);
        if (table.Open(u"..\\RiriData\\Common1\\StateEvent\\RideState.KDat") != 0) {
            CharacterTables::Log(LOG_ERROR, u"CPlayerAttrManager::InitPlayerAttr, Open  StateEvent error ...\n");
            return -1;
        }
        if (LoadStateFile(table, m_vecPlainRideKeys, m_vecPlainRideRows, m_vecPlainRideMask) != 0) return -1;
    }

    static_assert(kStateCategories + 1 <= int(kMaskRow), "a state's masks fit its row");
    m_vecMaskTable.assign(kMaskRow * kStateIndexLimit, 0u);
    // Runs one pass beyond the categories, and the extra column holds the plain riding masks. It
    // stays zero in regions up to 2, where that vector is empty. The masks of one state lie side
    // by side: category 3 of state 20 is at 20 * kMaskRow + 3.
    for (int c = 0; c <= kStateCategories; ++c) {
        const std::vector<uint32_t>& masks = c < kStateCategories ? m_vecStateMask[c] : m_vecPlainRideMask;
        for (size_t i = 0; i < masks.size() && i < size_t(kStateIndexLimit); ++i)
            m_vecMaskTable[i * kMaskRow + size_t(c)] = masks[i];
    }
    // Raised before the race file is read, so the permission table stays in force even if that
    // file fails.
    m_bPermissionTable = true;

    CU16TableReader table(4096);
    if (table.Open(kPlayerAttrPath) != 0) return -1;
    // ParsePlayerAttrRow indexes these slots directly and reads a null as a race not met yet, so
    // they must exist before the first row.
    for (int r = 0; r < 5; ++r) m_vecRace.PushBack(nullptr);
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kAttrColumns + 1];
        const int count = CharacterTables::ColumnCount(table.Line(), table.Split(cols, kAttrColumns + 1), kAttrColumns);
        if (count != kAttrColumns) {
            CharacterTables::Log(LOG_ERROR, u"PlayerAttr.dat : token counts != %d/%d\n", count, kAttrColumns);
            return false;
        }
        return ParsePlayerAttrRow(cols) == 0;
    });
    K_GUARD_END(u"CPlayerAttrManager::InitPlayerAttr")
}

// An entry reads "box;x,z": "12;3.5,-8" fetches box 12 and puts the camera at (3.5, 0, -8). The
// last parameter serves the log message alone, for an entry whose own box id could not be split
// off.
int CPlayerAttrManager::ParseRideEntry(const KBasicString& text, SBoundingBoxData& box, SRideCameraPos& camera,
                                       int32_t lastBoxId) {
    K_GUARD_BEGIN
    KBasicString halves[3];
    if (KParseWideStringToToken(text.c_str(), halves, u';', 3) != 2) {
        CharacterTables::Log(LOG_ERROR, u"PlayerAttr.KDat 玩家設定Box或攝影機位置有問題 BoxID[%d]!\n", lastBoxId);
        return -1;
    }
    const int32_t boxId = halves[0].ToInt();
    KBasicString xz[3];
    if (KParseWideStringToToken(halves[1].c_str(), xz, u',', 3) != 2) {
        CharacterTables::Log(LOG_ERROR, u"PlayerAttr.KDat 玩家設定攝影機位置有問題 BoxID[%d]!\n", boxId);
        return -1;
    }
    // The id is narrowed to 16 bits, so box ids in the file must stay below 65536.
    CBoundingBoxManager::Instance()->GetBox(uint16_t(boxId), box);
    camera.x = PlayerAttrFloat(xz[0]);
    camera.y = 0.0f;
    camera.z = PlayerAttrFloat(xz[1]);
    return 0;
    K_GUARD_END(u"CPlayerAttrManager::ParseRideEntry")
}

// Column 0 is the race and column 2 the text id of its name. From column 3 on the columns come in
// pairs, male then female, with the 26 riding entries in columns 17 to 42.
int CPlayerAttrManager::ParsePlayerAttrRow(const KBasicString* cols) {
    K_GUARD_BEGIN
    const int32_t race = cols[0].ToInt();
    // A race that appears in a second row is refused too, under the same message.
    if (race < 0 || race >= 5 || m_vecRace[race]) {
        CharacterTables::Log(LOG_ERROR, u"PlayerAttr.dat : RaceID OUT OF RANGE\n");
        return -1;
    }
    auto* record = new SRaceAttrData;
    // Stored before the rest is parsed, so that an early return leaves the half-filled record with
    // the manager and does not leak it.
    m_vecRace[race] = record;
    if (WorldTables::GetStringText(cols[2].ToInt(), record->strRaceName) != 0) {
        CharacterTables::Log(LOG_ERROR, u"CPlayerAttrManager::InitPlayerAttr A1\n");
        return -1;
    }
    SPCAttrData* looks[2] = {&record->male, &record->female};
    CBoundingBoxManager* boxes = CBoundingBoxManager::Instance();
    // Kept for error messages. After the loop it holds the female's box id, and later the id of
    // the riding entry read before the current one.
    int32_t lastBoxId = 0;
    for (int g = 0; g < 2; ++g) {
        SPCAttrData& look = *looks[g];
        look.m_strDefaultSkelAnim = cols[3 + g];
        look.m_unHairItemID = uint32_t(cols[5 + g].ToInt());
        look.m_unFaceItemID = uint32_t(cols[7 + g].ToInt());
        look.m_unUpperBodyItemID = uint32_t(cols[9 + g].ToInt());
        look.m_unLowBodyItemID = uint32_t(cols[11 + g].ToInt());
        look.m_strIconName_Big = cols[13 + g];
        lastBoxId = cols[15 + g].ToInt();
        boxes->GetBox(uint16_t(lastBoxId), look.m_oBoxData);
    }
    for (int k = 0; k < 13; ++k)
        for (int g = 0; g < 2; ++g) {
            // For riding set 4 and the female look this is column 17 + 8 + 1 = 26.
            const KBasicString& entry = cols[17 + 2 * k + g];
            if (ParseRideEntry(entry, looks[g]->m_aRideBox[k], looks[g]->m_aRideCamera[k], lastBoxId) != 0) return -1;
            lastBoxId = entry.ToInt();
        }
    return 0;
    K_GUARD_END(u"CPlayerAttrManager::ParsePlayerAttrRow")
}

// Accepts races 0 to 5, one more than the five that have a record. On failure the caller's colour
// is left as it was.
int CPlayerAttrManager::GetRaceColor(int32_t race, uint32_t& colour) {
    K_GUARD_BEGIN
    if (race < 0 || race > 5) {
        CharacterTables::ShowDebugText(u"Debug: CPlayerAttrManager::GetRaceColor() eRace");
        return -1;
    }
    colour = kRaceColours[race];
    return 0;
    K_GUARD_END(u"CPlayerAttrManager::GetRaceColor")
}

// Takes the low byte of the race, so -1 becomes 255 and is logged. The reference points into the
// manager's own record and must not be kept across Clear or a new Init.
const KBasicString& CPlayerAttrManager::GetStrRace(int32_t race) {
    K_GUARD_BEGIN
    const int32_t r = race & 0xFF;
    // A race past the five comes from a spawn record, the character list or
    // the item table's race column: logged, and the empty name.
    if (r >= 5) {
        CharacterTables::Log(LOG_ERROR, u"CPlayerAttrManager::GetStrRace race %d outside 0-4\n", r);
        return m_strNoRace;
    }
    if (r >= m_vecRace.Count() || !m_vecRace[r]) return m_strNoRace;  // a race without a row
    return m_vecRace[r]->strRaceName;
    K_GUARD_END(u"CPlayerAttrManager::GetStrRace")
}

// A build is race * 2, plus 1 for the female look, so build 7 is the female of race 3. The look is
// copied out, and on failure the caller's copy is unchanged.
int CPlayerAttrManager::GetSkelMeshData(int32_t build, SPCAttrData& out) {
    K_GUARD_BEGIN
    const int32_t race = build / 2;
    // The sign is tested on the build itself, because -1 / 2 is 0 and would pass as race 0.
    if (build < 0 || build > 9 || race >= m_vecRace.Count() || !m_vecRace[race]) {
        CharacterTables::ShowDebugText(u"Debug: CPlayerAttrManager::GetSkelMeshData() nPlayerBuild");
        return -1;
    }
    out = build % 2 == 0 ? m_vecRace[race]->male : m_vecRace[race]->female;
    return 0;
    K_GUARD_END(u"CPlayerAttrManager::GetSkelMeshData")
}

int CPlayerAttrManager::SetSkelMeshData(int32_t build, const SPCAttrData& look) {
    K_GUARD_BEGIN
    if (build < 0 || build > 9) return -1;
    const int32_t race = build / 2;
    while (m_vecRace.Count() <= race) m_vecRace.PushBack(nullptr);
    // A look may be set for a race that had no row. The new record has no race name, and its other
    // look keeps its start values.
    if (!m_vecRace[race]) m_vecRace[race] = new SRaceAttrData;
    (build % 2 == 0 ? m_vecRace[race]->male : m_vecRace[race]->female) = look;
    return 0;
    K_GUARD_END(u"CPlayerAttrManager::SetSkelMeshData")
}

// True only for the riding category, with the switch on, the plain copy loaded and the player's
// option off.
bool CPlayerAttrManager::UsesPlainRide(int32_t category) const {
    K_GUARD_BEGIN
    if (category != eState_Ride || !CSysFunctionManager::SwitchValue(FO_ENABLEAUTOREMOVERIDE)) return false;
    // The plain copy is loaded only in regions above 2; without it the
    // riding rows stay those of the category (an empty table would refuse
    // a rider every event).
    if (m_vecPlainRideKeys.IsEmpty()) return false;
    // The interface option AUTOREMOVERIDE, as the option window keeps it on
    // the game engine (off while no game engine runs).
    const SGamePlaySettings* game = GamePlaySettings();
    // Without game settings the option counts as off, so the plain rows are used.
    return !(game && game->GetInterfaceOption(SGamePlaySettings::eIO_AutoRemoveRide));
    K_GUARD_END(u"CPlayerAttrManager::UsesPlainRide")
}

// The position counts in whichever riding set UsesPlainRide picks at that moment, so a caller has
// to read the row from the same set and should not store the position. An unknown category, an
// unknown state and an empty table all give -1.
int CPlayerAttrManager::GetStateDataPos(int32_t category, int32_t stateId) {
    K_GUARD_BEGIN
    if (category < 0 || category >= kStateCategories) return -1;
    const KVector<int32_t>& keys = UsesPlainRide(category) ? m_vecPlainRideKeys : m_vecStateKeys[category];
    int32_t low = 0, high = keys.Count() - 1;
    while (low <= high) {
        // With keys 2, 5, 9, 14 and state 9, the first middle is 1 (key 5, too small), low moves
        // to 2, and the next middle is 2, the answer.
        const int32_t middle = (low + high) / 2;
        if (keys[middle] == stateId) return middle;
        if (keys[middle] < stateId)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
    K_GUARD_END(u"CPlayerAttrManager::GetStateDataPos")
}

// GetEvent2State and its two slower answers read the pawns and stand beside
// them (pawn/PlayerEventStates.cpp).
