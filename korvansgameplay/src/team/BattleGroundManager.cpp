/*
 * Loads battlegrounds, their comment lines and the exploit ranks, and serves them by id next to a
 * small set of score values. Init reads the battleground table first, then the region's extension
 * rows over it, and last the ranks. Each battleground row also triggers the loading of its comment
 * text through the key it names. Three maps own the records and lists, so the pointers the
 * look-ups hand out live until ClearBattleGround.
 */
#include "team/BattleGroundManager.h"

#include <cmath>
#include <string_view>

#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CBattleGroundManager);

namespace {

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// Just these four spellings count; other text, such as "yes" or an empty column, is false.
bool IsTrueText(const KBasicString& text) {
    const std::u16string_view v = text.View();
    return v == u"1" || v == u"TRUE" || v == u"true" || v == u"True";
}

// An award column that lists nothing: empty, "0" or "NONE".
bool IsNoAward(const KBasicString& text) {
    const std::u16string_view v = text.View();
    return v.empty() || v == u"0" || v == u"NONE";
}

}  // namespace

CBattleGroundManager::~CBattleGroundManager() { ClearBattleGround(); }

// The loaders do not empty the maps, and an id already present is refused, so loading again needs
// ClearBattleGround first.
int CBattleGroundManager::Init() {
    K_GUARD_BEGIN
    if (LoadBattleGround() != 0) return -1;
    if (LoadBattleExploit() != 0) return -1;
    return 0;
    K_GUARD_END(u"CBattleGroundManager::Init")
}

void CBattleGroundManager::Destroy() {
    // The tables are released before the base class ends the manager.
    K_GUARD_BEGIN
    ClearBattleGround();
    CManagerBase::Destroy();
    K_GUARD_END(u"CBattleGroundManager::Destroy")
}

void CBattleGroundManager::ClearBattleGround() {
    // Records, comment lists and ranks are held by pointer and deleted one by one; the id list
    // holds plain numbers.
    K_GUARD_BEGIN
    for (auto it = m_mapBattleGround.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapBattleGround.Clear();
    for (auto it = m_mapComment.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapComment.Clear();
    for (auto it = m_mapExploitRank.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapExploitRank.Clear();
    m_vecBattleGroundID.Resize(0);
    K_GUARD_END(u"CBattleGroundManager::ClearBattleGround")
}

// The position in the array is the index callers use: 0 is m_dwSideValue1, 4 is m_dwSideValueMax1,
// 10 is m_dwPercent4. SetScoreValue must list the fields in the same order. An index out of range
// gives 0.
uint32_t CBattleGroundManager::ScoreValue(int32_t index) const {
    K_GUARD_BEGIN
    const uint32_t values[kScoreValues] = {m_dwSideValue1,    m_dwSideValue2,    m_dwSidePoint1, m_dwSidePoint2,
                                           m_dwSideValueMax1, m_dwSideValueMax2, m_dwSidePointMax, m_dwPercent1,
                                           m_dwPercent2,      m_dwPercent3,      m_dwPercent4};
    return index >= 0 && index < kScoreValues ? values[index] : 0;
    K_GUARD_END(u"CBattleGroundManager::ScoreValue")
}

void CBattleGroundManager::SetScoreValue(int32_t index, uint32_t value) {
    K_GUARD_BEGIN
    uint32_t* values[kScoreValues] = {&m_dwSideValue1,    &m_dwSideValue2,    &m_dwSidePoint1, &m_dwSidePoint2,
                                      &m_dwSideValueMax1, &m_dwSideValueMax2, &m_dwSidePointMax, &m_dwPercent1,
                                      &m_dwPercent2,      &m_dwPercent3,      &m_dwPercent4};
    // An index out of range is ignored without a log line.
    if (index >= 0 && index < kScoreValues) *values[index] = value;
    K_GUARD_END(u"CBattleGroundManager::SetScoreValue")
}

// ---------------------------------------------------------------- the battleground table

int32_t CBattleGroundManager::LoadBattleGround() {
    K_GUARD_BEGIN
    m_vecBattleGroundID.Resize(0);
    CU16TableReader table(1024);
    const int32_t region = WorldTables::BaseTableRegion();
    if (region != 0) {
        KBasicString regional;
        regional.sprintf(kBattleGroundRegionPath, region);
        // The regional file is tried first and the common one is the fallback, so this fails only
        // when neither opens.
        if (table.Open(regional.c_str()) != 0 && table.Open(kBattleGroundPath) != 0) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGround() open file %s  Region=%d error...\n", regional,
                region);
            return -1;
        }
    } else if (table.Open(kBattleGroundPath) != 0) {
        Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGround BattleGround.KDat error \n");
        return -1;
    }
    // The base rows must be in the map before the extension, which can only change records that
    // exist.
    if (ReadBattleGroundRows(table) != 0) return -1;
    return LoadBattleGroundExtendData();
    K_GUARD_END(u"CBattleGroundManager::LoadBattleGround")
}

// Reads rows until one fails, and turns a nonzero result of the reader into -1. Rows stored before
// the failure remain in the map.
int32_t CBattleGroundManager::ReadBattleGroundRows(CU16TableReader& table) {
    K_GUARD_BEGIN
    int64_t last = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        // One slot more than the table has columns, so that a row with an extra column is counted
        // as too long rather than cut to fit.
        KBasicString cols[kBattleGroundColumns + 1];
        const int count = table.Split(cols, kBattleGroundColumns + 1);
        if (count != kBattleGroundColumns) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGround() line %d Column=%d, Correct Column=%d\n",
                table.LineNumber(), count, kBattleGroundColumns);
            return false;
        }
        // Until the insert below the record belongs to this callback, so each early exit has to
        // delete it.
        auto* record = new SBattleGroundData;
        if (GetParserToken(*record, cols, 0) != 0) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGround error GetParserToken\n");
            delete record;
            return false;
        }
        const uint32_t id = record->wBattleGroundID;
        // Ids must strictly rise, and since last starts at 0 the first must be at least 1. The
        // 64-bit comparison avoids mixing signed and unsigned values.
        if (int64_t(id) <= last) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGround error wBattleGroundID=%d\n", int32_t(id));
            delete record;
            return false;
        }
        // The order check already catches repeats within one file; this one catches an id left in
        // the map by an earlier load.
        if (m_mapBattleGround.Contains(id)) {
            Log(LOG_ERROR, u"CBattleGroundManager::ProduceBattleGround() wBattleGroundID Repetition =%d\n",
                int32_t(id));
            delete record;
            return false;
        }
        if (ProduceBattleGroundComment(id, record->strCommentKey, 0) != 0) {
            delete record;
            return false;
        }
        m_mapBattleGround.InsertUnique(id, record);
        // Filled next to the map, so the ids stay in file order, which is ascending.
        m_vecBattleGroundID.PushBack(id);
        last = id;
        return true;
    });
    return rc == 0 ? 0 : -1;
    K_GUARD_END(u"CBattleGroundManager::ReadBattleGroundRows")
}

// Fills a record from one row. For an extension row the ids must match and the record keeps its
// own. A failure can leave the record partly filled, so callers discard it or pass a copy.
int32_t CBattleGroundManager::GetParserToken(SBattleGroundData& record, const KBasicString* cols, int32_t extension) {
    K_GUARD_BEGIN
    const int32_t id = cols[0].ToInt();
    if (extension) {
        if (id != int32_t(record.wBattleGroundID)) {
            Log(LOG_ERROR, u"CBattleGroundManager::GetParserToken BattleGroundExt wBattleGroundID=%d\n", id);
            return -1;
        }
    } else {
        record.wBattleGroundID = uint16_t(id);
    }
    // The name column holds a string number, not text; a number without text fails the row.
    const int32_t nameId = cols[2].ToInt();
    if (WorldTables::GetStringText(nameId, record.strName) != 0) {
        Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGround 1 nIndex=%d\n", nameId);
        return -1;
    }
    record.byType = uint8_t(cols[3].ToInt());
    record.bAllLevel = IsTrueText(cols[4]) ? 1 : 0;
    record.byMinLevel = uint8_t(cols[6].ToInt());
    record.byMemberCount = uint8_t(cols[7].ToInt());
    record.wCarrierID = uint16_t(cols[8].ToInt());
    // The caller hands this key to ProduceBattleGroundComment, so the comment lines can be loaded
    // only after parsing.
    record.strCommentKey = cols[10];
    record.strMapName = cols[11];
    return 0;
    K_GUARD_END(u"CBattleGroundManager::GetParserToken")
}

// Changes battlegrounds that exist already; an id that is not in the map stops the load.
int32_t CBattleGroundManager::LoadBattleGroundExtendData() {
    K_GUARD_BEGIN
    KBasicString path;
    path.sprintf(kBattleGroundExtPath, WorldTables::Region());
    CU16TableReader table(1024);
    if (table.Open(path.c_str()) != 0) {  // a region without extension rows
        Log(LOG_DEBUG, u"CBattleGroundManager::LoadBattleGroundExtendData %s cannot be opened: no extension rows\n", path);
        return 0;
    }
    int64_t last = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        KBasicString cols[kBattleGroundColumns + 1];
        const int count = table.Split(cols, kBattleGroundColumns + 1);
        if (count != kBattleGroundColumns) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGroundExtendData() line %d Column=%d, Correct Column=%d\n",
                table.LineNumber(), count, kBattleGroundColumns);
            return false;
        }
        const int32_t id = cols[0].ToInt();
        SBattleGroundData* record = nullptr;
        // The sign is tested first, because a negative id cast to unsigned would become a large,
        // unrelated key.
        if (id < 0 || GetBattleGroundData(uint32_t(id), record) != 0) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGroundExtendData error GetBattleGroundData()\n");
            return false;
        }
        // Parsed into a copy, so a failing row leaves the base record whole.
        SBattleGroundData changed = *record;
        if (GetParserToken(changed, cols, 1) != 0) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGroundExtendData error GetParserToken()\n");
            return false;
        }
        // Checked while the changes are still in the copy, so a row out of order alters nothing.
        if (int64_t(id) <= last) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleGroundExtendData error wBattleGroundID=%d\n", id);
            return false;
        }
        *record = changed;
        // The copy was written back into the same object, so pointers given out by
        // GetBattleGroundData stay valid and see the new values.
        last = id;
        // The row may name another comment key, so the lines are read again under it.
        if (ProduceBattleGroundComment(uint32_t(id), record->strCommentKey, 1) != 0) {
            Log(LOG_ERROR,
                u"CBattleGroundManager::LoadBattleGroundExtendData error ProduceBattleGroundComment()  "
                u"wBattleGroundID=%d\n",
                id);
            return false;
        }
        return true;
    });
    return rc == 0 ? 0 : -1;
    K_GUARD_END(u"CBattleGroundManager::LoadBattleGroundExtendData")
}

// Fills the comment lines of one battleground. A nonzero append does not add to the old lines: it
// empties the existing list and refills it, keeping the list object. Zero puts a new list in the
// map and deletes a previous one.
int32_t CBattleGroundManager::ProduceBattleGroundComment(uint32_t id, const KBasicString& commentKey, int32_t append) {
    K_GUARD_BEGIN
    KBasicString key = commentKey.Mid(0, 8);
    key.MakeUpper();
    KBasicString name;
    name.sprintf(u"%s_R%d", key, WorldTables::Region());
    KVector<KBasicString>* lines = nullptr;
    if (append) {
        KVector<KBasicString>** found = m_mapComment.FindValue(id);
        // Refilling needs the list that the base row created; without it the row fails.
        if (!found || !*found) return -1;
        lines = *found;
        lines->Resize(0);
    } else {
        lines = new KVector<KBasicString>;
        if (KVector<KBasicString>** old = m_mapComment.FindValue(id)) {
            delete *old;
            *old = lines;
        } else {
            m_mapComment.InsertUnique(id, lines);
        }
    }
    // No manager or no block of that name leaves the list empty and still counts as success, so a
    // missing comment does not stop the load.
    if (CMultiRowDataManager::Exists() && CMultiRowDataManager::Instance()->BeginRead(name) == 0) {
        KBasicString text;
        while (CMultiRowDataManager::Instance()->GetNextRow(text) == 0) lines->PushBack(text);
    }
    return 0;
    K_GUARD_END(u"CBattleGroundManager::ProduceBattleGroundComment")
}

// ---------------------------------------------------------------- the exploit ranks

uint32_t CBattleGroundManager::ExploitRankPay(uint16_t rankId, uint32_t value) {
    // A tenth of the value times a factor for the rank, rounded up. For a value of 105, rank 17
    // gets 10.5 and so 11, rank 18 gets 15.75 and so 16, and other ranks get 8.4 and so 9.
    K_GUARD_BEGIN
    const float factor = rankId == 17 ? 1.0f : rankId == 18 ? 1.5f : 0.8f;
    const float pay = float(value) / 10.0f * factor;
    return uint32_t(std::ceil(pay));
    K_GUARD_END(u"CBattleGroundManager::ExploitRankPay")
}

int32_t CBattleGroundManager::LoadBattleExploit() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kExploitRankPath) != 0) {
        Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleExploit() open file %s error\n", KBasicString(kExploitRankPath));
        return -1;
    }
    // Starting from -1 allows rank 0, unlike the battleground ids, which begin at 1.
    int64_t last = -1;
    const int rc = WorldTables::ReadLines(table, [&] {
        KBasicString cols[kExploitColumns + 1];
        const int count = table.Split(cols, kExploitColumns + 1);
        if (count != kExploitColumns) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleExploit() line %d Column=%d, Correct Column=%d\n",
                table.LineNumber(), count, kExploitColumns);
            return false;
        }
        const int32_t id = cols[0].ToInt();
        // The upper limit keeps the cast to 16 bits below from changing the id.
        if (int64_t(id) <= last || id > 0xFFFF) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleExploit() error wRankID=%d\n", id);
            return false;
        }
        // Held by a smart pointer, so the failing returns below need no delete. SetExploitRank
        // stores a copy, and this one is freed when the callback ends.
        auto record = std::make_unique<SExploitRankData>();
        record->wRankID = uint16_t(id);
        const int32_t nameId = cols[2].ToInt();
        // A name number of -1 stands for a rank without a name, and the look-up is skipped.
        if (nameId != -1 && WorldTables::GetStringText(nameId, record->strName) != 0) {
            Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleExploit 1 nIndex=%d\n", nameId);
            return false;
        }
        record->dwValue = uint32_t(cols[3].ToInt());
        // Worked out once at load, so the stored pay must be set again if dwValue is changed
        // later.
        record->dwPay = ExploitRankPay(record->wRankID, record->dwValue);
        if (!IsNoAward(cols[4])) {
            KBasicString parts[kMaxAwardParts];
            const int n = KParseWideStringToToken(cols[4].c_str(), parts, u',', kMaxAwardParts);
            // Awards are written as item and count in turn, so an odd number of parts means one is
            // missing. The column "5001,2,5002,1" has four parts and gives two awards.
            if (n % 2 != 0) {
                Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleExploit() wRankID=%d award parts=%d, not pairs\n", id,
                    n);
                return false;
            }
            for (int i = 0; i + 1 < n; i += 2) {
                SExploitAward award;
                award.dwItemID = uint32_t(parts[i].ToInt());
                award.byCount = uint8_t(parts[i + 1].ToInt());
                // The item check is a hook that may be unset, and then item ids are accepted as
                // they are. Once set, one unknown item fails the whole table.
                if (s_pfnItemKnown && !s_pfnItemKnown(award.dwItemID)) {
                    Log(LOG_ERROR, u"CBattleGroundManager::LoadBattleExploit() oBattleAward.unItemID =%d error\n",
                        int32_t(award.dwItemID));
                    return false;
                }
                record->vecAward.PushBack(award);
            }
        }
        last = id;
        SetExploitRank(*record);
        return true;
    });
    return rc == 0 ? 0 : -1;
    K_GUARD_END(u"CBattleGroundManager::LoadBattleExploit")
}

// Stores a copy of the record. A rank that exists is overwritten in place, so pointers from
// GetExploitRank stay valid and show the new values.
void CBattleGroundManager::SetExploitRank(const SExploitRankData& record) {
    K_GUARD_BEGIN
    if (SExploitRankData** old = m_mapExploitRank.FindValue(record.wRankID)) {
        **old = record;
        return;
    }
    m_mapExploitRank.InsertUnique(record.wRankID, new SExploitRankData(record));
    K_GUARD_END(u"CBattleGroundManager::SetExploitRank")
}

// ---------------------------------------------------------------- look-ups

int32_t CBattleGroundManager::GetBattleGroundData(uint32_t id, SBattleGroundData*& out) const {
    // The look-ups share one contract: 0 with a pointer the manager keeps owning, or -1 with out
    // set to null.
    K_GUARD_BEGIN
    SBattleGroundData** found = m_mapBattleGround.FindValue(id);
    out = found ? *found : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CBattleGroundManager::GetBattleGroundData")
}

int32_t CBattleGroundManager::GetBattleGroundComment(uint32_t id, KVector<KBasicString>*& out) const {
    K_GUARD_BEGIN
    KVector<KBasicString>** found = m_mapComment.FindValue(id);
    out = found ? *found : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CBattleGroundManager::GetBattleGroundComment")
}

int32_t CBattleGroundManager::GetExploitRank(uint32_t rankId, SExploitRankData*& out) const {
    K_GUARD_BEGIN
    SExploitRankData** found = m_mapExploitRank.FindValue(rankId);
    out = found ? *found : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CBattleGroundManager::GetExploitRank")
}

// Several types share one text: 0, 6 and 10 give 9090. Types 5, 9 and those above 14 have none and
// give -1.
int32_t CBattleGroundManager::TypeStringId(uint8_t type) {
    switch (type) {
    case 0: case 6: case 10: return 9090;
    case 1: case 7: case 11: return 9091;
    case 2: case 12: return 9092;
    case 3: case 8: case 13: return 9093;
    case 4: case 14: return 9094;
    default: return -1;
    }
}

int32_t CBattleGroundManager::GetBattleGroundTypeString(uint8_t type, KBasicString& out) {
    K_GUARD_BEGIN
    const int32_t id = TypeStringId(type);
    if (id < 0) return -1;
    // The result is not passed on, so 0 tells only that the type has a string number.
    WorldTables::GetStringText(id, out);
    return 0;
    K_GUARD_END(u"CBattleGroundManager::GetBattleGroundTypeString")
}

// Writes the level range a player of this level would fight in. Returns -1 for a missing record or
// a level below 1, and leaves out unchanged then.
int32_t CBattleGroundManager::GetLevBoundString(const SBattleGroundData* record, int32_t level, KBasicString& out) {
    K_GUARD_BEGIN
    if (!record || level <= 0) return -1;
    const int32_t cap = CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV);
    const int32_t low = CSysFunctionManager::SwitchValue(FO_BGFIGHTLEV);
    int32_t from = 0, to = 0;
    if (record->bAllLevel) {
        from = low;
        to = cap;
    } else {
        // Rounds up to the end of the ten-level band: 31 to 40 give 40, and 41 gives 50.
        const int32_t a = (level + 9) / 10 * 10;
        if (a > cap) {
            // The last band is cut off by the level cap, so it is joined to the one before. With a
            // cap of 45, level 43 has a = 50 and gets 31 to 45.
            from = a - 19;
            to = cap;
        } else {
            // The band below has to agree with that. With the same cap, level 34 has a = 40, and
            // as 50 is past the cap it also gets 31 to 45. With a cap of 100 it gets 31 to 40.
            from = a - 9;
            to = a + 10 > cap ? cap : a;
        }
    }
    out.sprintf(u"%d - %d", from, to);
    return 0;
    K_GUARD_END(u"CBattleGroundManager::GetLevBoundString")
}
