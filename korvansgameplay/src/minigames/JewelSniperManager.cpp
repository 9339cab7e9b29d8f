/*
 * Loads the score-banded settings of the minigame from a region- and language-specific table and
 * looks them up by score. LoadSniperConfigData reads one row per line, checks its numbers, and has
 * ReadKinds turn each pair of cells into a list of ball kinds with a matching list of
 * probabilities, once for the outlet and once for the cannon. Finished rows are owned by
 * m_vecConfig, which RowOfScore scans. A reload or Destroy empties that vector, so a row pointer
 * obtained earlier must not be kept across either.
 */
#include "minigames/JewelSniperManager.h"

#include <algorithm>
#include <climits>

#include "base/WorldTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "minigames/LittleGameTables.h"

REGISTER_KSINGLETON(CJewelSniperManager);

using LittleGameTables::Clamp32;
using LittleGameTables::DrawIndex;
using LittleGameTables::ReadWideInt;

namespace {
}  // namespace

// The rows are released while the object still exists; DeleteSelf comes last because no member may
// be touched after it.
void CJewelSniperManager::Destroy() {
    K_GUARD_BEGIN
    m_vecConfig.clear();
    DeleteSelf();
    K_GUARD_END(u"CJewelSniperManager::Destroy")
}

// Both ends of a band are inclusive and the first match in table order wins: with bands 0-100 and
// 100-200, a score of 100 gets the first. A score outside every band gives nullptr, so callers
// must test the result.
const SJewelSniperConfig* CJewelSniperManager::RowOfScore(int32_t score) const {
    K_GUARD_BEGIN
    for (const auto& row : m_vecConfig)
        if (row->nLowScore <= score && score <= row->nHighScore) return row.get();
    return nullptr;
    K_GUARD_END(u"CJewelSniperManager::RowOfScore")
}

// Fills two parallel lists, where probabilities[i] belongs to kinds[i]. On false, kinds may be
// partly filled and probabilities is still untouched, so neither should be used. The side letter
// only marks the log lines.
bool CJewelSniperManager::ReadKinds(const KBasicString& kindCell, const KBasicString& valueCell, char16_t side,
                                    std::vector<int32_t>& kinds, std::vector<float>& probabilities) {
    K_GUARD_BEGIN
    KBasicString parts[kMaxKinds + 1];
    // The array has one slot more than allowed, so a list that is too long shows up as a count
    // above kMaxKinds instead of being cut off unnoticed.
    const int count = KParseWideStringToToken(kindCell.c_str(), parts, u',', kMaxKinds + 1);
    if (count > kMaxKinds) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperManager::LoadSniperConfigData() more than %d ball kinds %c\n", kMaxKinds,
                         side);
        return false;
    }
    kinds.clear();
    for (int i = 0; i < count; ++i) {
        // Kept in 64 bits until the range check has passed, so the later cast to int32_t cannot
        // turn a huge number into a valid kind.
        const int64_t kind = ReadWideInt(parts[i]);
        if (kind == EJSBK_MAX) {
            WorldTables::Log(LOG_ERROR, u"寶石狙擊王 eBallKind == EJSBK_MAX %c\n", side);
            return false;
        }
        // A kind the game has no ball for would be dealt as garbage later.
        if (kind < 0 || kind > EJSBK_MAX) {
            WorldTables::Log(LOG_ERROR, u"寶石狙擊王 eBallKind=%d outside 0-%d %c\n", Clamp32(kind), EJSBK_MAX - 1, side);
            return false;
        }
        if (std::find(kinds.begin(), kinds.end(), int32_t(kind)) != kinds.end()) {
            WorldTables::Log(LOG_ERROR, u"寶石狙擊王 出球種類不能有兩個以上為一樣 %c\n", side);
            return false;
        }
        kinds.push_back(int32_t(kind));
    }
    auto has = [&](int32_t kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
    // Both of these kinds are mandatory in every list; the other special kinds are optional.
    if (!has(EJSBK_Chance) || !has(EJSBK_Destiny)) {
        WorldTables::Log(LOG_ERROR, u"寶石狙擊王 出球種類要包含命運和機會 %c\n", side);
        return false;
    }
    KBasicString values[kSpecialValues + 1];
    const int valueCount = KParseWideStringToToken(valueCell.c_str(), values, u',', kSpecialValues + 1);
    if (valueCount != kSpecialValues) {
        WorldTables::Log(LOG_ERROR, u"寶石狙擊王 特殊機率數量=%d, 正確=%d %c\n", valueCount, kSpecialValues, side);
        return false;
    }
    double special[kSpecialValues];  // destiny, chance, clear same colour, clear five, universal
    double total = 0.0;
    for (int i = 0; i < kSpecialValues; ++i) {
        // All five values must be present and non-negative, even for special kinds that the list
        // leaves out.
        special[i] = LittleGameTables::ReadWideDouble(values[i]);
        if (special[i] < 0.0) {
            WorldTables::Log(LOG_ERROR, u"寶石狙擊王 機率不能 < 0 %c\n", side);
            return false;
        }
        total += special[i];
    }
    // The sum covers all five values, listed or not. As the listed ones can't exceed it, the share
    // computed below never goes negative.
    if (total > 100.0) {
        WorldTables::Log(LOG_ERROR, u"寶石狙擊王 命運 機會 消除同色 消除5顆寶石 萬能顏色 總和機率 > 100.0f %c\n", side);
        return false;
    }
    // Must stay in the same order as the values in the cell, since special[i] is paired with
    // specialKinds[i] by index alone.
    const int32_t specialKinds[kSpecialValues] = {EJSBK_Destiny, EJSBK_Chance, EJSBK_ClearSameColor, EJSBK_ClearFive,
                                                  EJSBK_Universal};
    double taken = 0.0;
    int32_t specials = 0;
    // Only special kinds that are really in the list use up part of the 100; the rest is split
    // evenly among ordinary kinds. With destiny 5, chance 5, the other three values 10 each but
    // unlisted, and three ordinary kinds, taken is 10 and each ordinary kind gets (100 - 10) / 3 =
    // 30.
    for (int i = 0; i < kSpecialValues; ++i)
        if (has(specialKinds[i])) taken += special[i], ++specials;
    const int32_t others = int32_t(kinds.size()) - specials;
    // Only special kinds: nothing is left to share (no division by zero).
    const double share = others > 0 ? (100.0 - taken) / others : 0.0;
    probabilities.clear();
    for (int32_t kind : kinds) {
        const int32_t* at = std::find(std::begin(specialKinds), std::end(specialKinds), kind);
        probabilities.push_back(float(at != std::end(specialKinds) ? special[at - specialKinds] : share));
    }
    return true;
    K_GUARD_END(u"CJewelSniperManager::ReadKinds")
}

// Returns 0 on success and -1 on the first failure. A table without rows also succeeds and leaves
// the vector empty.
int CJewelSniperManager::LoadSniperConfigData() {
    K_GUARD_BEGIN
    m_vecConfig.clear();
    const int32_t region = WorldTables::Region(), language = WorldTables::Language();
    KBasicString path;
    path.sprintf(kPathFormat, region, language, region, language);
    CU16TableReader table(kLineUnits);
    if (table.Open(path.c_str()) != 0) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperManager::LoadSniperConfigData() file[%s] cannot be opened\n", path);
        return -1;
    }
    int rc;
    // Zero means a line was read, a negative value is an error, and anything else ends the loop
    // normally; the two endings are told apart after it.
    while ((rc = table.ReadLine()) == 0) {
        // At most nine columns: a tab after the ninth (a trailing one, or
        // columns past it) ends the row there.
        KBasicString cols[kColumns];
        const int count = table.Split(cols, kColumns);
        if (count != kColumns) {
            WorldTables::Log(LOG_ERROR, u"CJewelSniperManager::LoadSniperConfigData() Column=%d, Correct Column=%d\n", count,
                             kColumns);
            return -1;
        }
        // Built apart from the vector and moved in only once every column has passed, so
        // RowOfScore never meets a half-read row.
        auto row = std::make_unique<SJewelSniperConfig>();
        row->nLowScore = cols[0].ToInt();
        row->nHighScore = cols[1].ToInt();
        // Checked in 64 bits before narrowing to uint8_t: 300 is refused here, where a direct cast
        // would have stored 44.
        const int64_t chain = ReadWideInt(cols[2]);
        if (chain < 0 || chain >= 100) {
            WorldTables::Log(LOG_ERROR, u"寶石狙擊王 連珠率 不能 >= 100 或 < 0\n");
            return -1;
        }
        row->byChainRate = uint8_t(chain);
        const int64_t ballSpeed = ReadWideInt(cols[3]), cannonSpeed = ReadWideInt(cols[4]);
        if (ballSpeed < 0 || cannonSpeed < 0) {
            WorldTables::Log(LOG_ERROR, u"寶石狙擊王 出球速率或砲臺射出速度不能 < 0\n");
            return -1;
        }
        row->nBallSpeed = Clamp32(ballSpeed);
        row->nCannonSpeed = Clamp32(cannonSpeed);
        if (!ReadKinds(cols[5], cols[6], u'A', row->vecOutletKind, row->vecOutletProbability)) return -1;
        if (!ReadKinds(cols[7], cols[8], u'B', row->vecCannonKind, row->vecCannonProbability)) return -1;
        m_vecConfig.push_back(std::move(row));
    }
    if (rc < 0) {
        // A line longer than the buffer is damage, not the end of the table.
        WorldTables::Log(LOG_ERROR,
                         u"CJewelSniperManager::LoadSniperConfigData() file[%s], wszBuff is too short, nReadLen = %d\n", path,
                         table.LineLength());
        return -1;
    }
    return 0;
    K_GUARD_END(u"CJewelSniperManager::LoadSniperConfigData")
}
