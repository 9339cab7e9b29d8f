// The manufacture tables (items/ItemManufactureManager.h,
// items/SiegeManufactureManager.h, items/PoisonManufactureManager.h):
// their loaders check every product and material against the item table,
// and their queries count materials in the backpack and read the player, so
// the managers are the item area's.
//
// Every table line is outside input: a line longer than the reader's buffer
// or a read failure fails the load with the file and line named; a group,
// level or talent id above 255, or a 257th formula in one list, fails the
// load, since the requests carry them in one byte.
#include <cstdio>
#include <memory>
#include <vector>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/ItemTableSupport.h"
#include "base/ItemRecords.h"
#include "items/PoisonManufactureManager.h"
#include "items/SiegeManufactureManager.h"
#include "base/KPlayerFace.h"

namespace {

constexpr const char16_t* kManufactPath = u"..\\RiriData\\Common1\\ItemManufact.KDat";
constexpr const char16_t* kManufactRegionFormat = u"..\\RiriData\\Common1\\ItemManufact_R%d.KDat";
constexpr const char16_t* kSiegePath = u"..\\RiriData\\Common1\\Item\\SiegeManufact.KDat";
constexpr const char16_t* kPoisonPath = u"..\\RiriData\\Common1\\PosionManufacture.KDat";
// 2,048 bytes of UTF-16 text per line.
constexpr int kLineUnits = 1024;
constexpr uint32_t kRaceItemFlag = 0x20;

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

const SITEMATTR* Item(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

// A query's diagnostic line in the chat while debug output is on.
void QueryDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// The reader's answer that is not a line: 1 the end; -1 a line that does not
// fit (or a failed read), logged with the file and the line.
int ReadFailure(const CU16TableReader& table, const char16_t* owner) {
    Log(LOG_ERROR, u"%s: %s line %d is longer than %d characters or could not be read\n", owner,
        table.GetPath().c_str(), table.LineNumber(), kLineUnits - 1);
    return -1;
}

// Rows whose items are not available here are dropped before they are
// checked: a race item of a race not released, or an item closed in the
// configured open version. Unknown ids are left to the row check.
bool ItemAvailable(uint32_t id) {
    const SITEMATTR* attr = Item(id);
    if (!attr) return true;
    if (SITEMATTR::HasItemUseFlag(attr, kRaceItemFlag)) {
        const uint32_t released = uint32_t(CSysFunctionManager::SwitchValue(FO_RACEMASK)) & 0x1Fu;
        if (attr->byRace >= 5 || !(released & (1u << attr->byRace))) return false;
    }
    return attr->bOpenInVersion != 0;
}

// The messages of one manager's product columns.
struct SProductWords {
    const char16_t* mainList;
    const char16_t* mainPair;
    const char16_t* subList;
    const char16_t* subPair;
};

// _wtol of [begin, end): leading blanks, a sign, then digits.
int32_t ToIntRange(const char16_t* begin, const char16_t* end) {
    while (begin < end && (*begin == u' ' || *begin == u'\t')) ++begin;
    bool negative = false;
    if (begin < end && (*begin == u'-' || *begin == u'+')) negative = *begin++ == u'-';
    int64_t value = 0;
    while (begin < end && *begin >= u'0' && *begin <= u'9') {
        value = value * 10 + (*begin++ - u'0');
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    return int32_t(negative ? -value : value);
}

// "id:prob,id:prob..." into products: 0, or -1 logged. At most 20 entries
// are read (the rest of the cell is passed over); each must be two parts.
// Parsed in place: a table of 20,000 rows would otherwise make a string
// per entry and part.
int ParseProducts(std::u16string_view cell, KVector<SManufactProduct>& out, bool sub, const SProductWords& words) {
    const char16_t* p = cell.data();
    const char16_t* const end = p + cell.size();
    int count = 0;
    struct SEntry {
        const char16_t *begin, *end;
    } entries[CItemManufactureManager::kMaxMainProducts];
    if (p < end) {
        const char16_t* start = p;
        for (;; ++p) {
            if (p == end || *p == u',') {
                entries[count++] = {start, p};
                if (p == end || count == CItemManufactureManager::kMaxMainProducts) break;
                start = p + 1;
            }
        }
    }
    if (sub ? count != 1 : count < 1) {
        Log(LOG_ERROR, sub ? words.subList : words.mainList, count, CItemManufactureManager::kMaxMainProducts);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const char16_t* colon = entries[i].begin;
        while (colon < entries[i].end && *colon != u':') ++colon;
        // As the token splitter counts: an empty entry is no part, a second
        // colon ends the split at two.
        const int parts = entries[i].begin == entries[i].end ? 0 : colon == entries[i].end ? 1 : 2;
        if (parts != 2) {
            Log(LOG_ERROR, sub ? words.subPair : words.mainPair, parts, 2);
            return -1;
        }
        const char16_t* probEnd = colon + 1;
        while (probEnd < entries[i].end && *probEnd != u':') ++probEnd;
        SManufactProduct product;
        product.unItemID = uint32_t(ToIntRange(entries[i].begin, colon));
        product.nProb = ToIntRange(colon + 1, probEnd);
        product.nDropCount = 1;
        out.PushBack(product);
    }
    return 0;
}

// Whether each item id is available here (ItemAvailable), worked out once
// for a table's read in one pass over the item table by rising id. The rows
// name items all over the table, and ItemAvailable reads three fields of a
// record that lie three cache lines apart: asked for row by row, those
// misses were most of a large table's load; read in the table's own order
// they stream. The pass is made when the first row asks, so a table without
// rows costs none (nothing a row's read does changes what it finds). An id
// the pass did not see (no record, or beyond the table) reads as available,
// as ItemAvailable answers for it.
class CItemAvailability {
public:
    bool Available(uint32_t id) const {
        if (!m_bMade) Make();
        return id >= m_vecClosed.size() || !m_vecClosed[id];
    }

private:
    void Make() const {
        m_bMade = true;
        if (!CItemManager::Exists()) return;
        const KItemIdTable<SITEMATTR>& items = CItemManager::Instance()->m_arrpItemAttr;
        m_vecClosed.assign(items.size(), 0);
        for (size_t id = items.NextId(1); id < items.size(); id = items.NextId(id + 1))
            m_vecClosed[id] = !ItemAvailable(uint32_t(id));
    }
    mutable std::vector<uint8_t> m_vecClosed;
    mutable bool m_bMade = false;
};

// Materials and products shared by both formula records.
template <class Record>
bool RecordAvailable(const Record& r, const CItemAvailability& items) {
    for (const SManufactProduct& p : r.vecMainProduct)
        if (p.unItemID && !items.Available(p.unItemID)) return false;
    for (const SManufactProduct& p : r.vecSubProduct)
        if (p.unItemID && !items.Available(p.unItemID)) return false;
    for (int32_t i = 0; i < r.nOptionCount && i < 5; ++i)
        if (r.zunMaterialID[i] && !items.Available(r.zunMaterialID[i])) return false;
    return true;
}

struct SCheckWords {
    const char16_t* mainSize;
    const char16_t* mainZero;
    const char16_t* mainId;
    const char16_t* mainProb;
    const char16_t* mainDrop;
    const char16_t* optionCount;
    const char16_t* materialId;
    const char16_t* materialCount;
};

int CheckProducts(const KVector<SManufactProduct>& products, const char16_t* zero, const char16_t* id,
                  const char16_t* prob, const char16_t* drop) {
    for (const SManufactProduct& p : products) {
        if (p.unItemID == 0) {
            Log(LOG_ERROR, zero);
            return -1;
        }
        if (!Item(p.unItemID)) {
            Log(LOG_ERROR, id, int32_t(p.unItemID));
            return -1;
        }
        if (p.nProb < 1 || p.nProb > 1000) {
            Log(LOG_ERROR, prob, p.nProb);
            return -1;
        }
        if (p.nDropCount != 1) {
            Log(LOG_ERROR, drop, p.nDropCount);
            return -1;
        }
    }
    return 0;
}

template <class Record>
int CheckMainAndMaterials(const Record& r, const SCheckWords& w) {
    if (r.vecMainProduct.Count() < 1) {
        Log(LOG_ERROR, w.mainSize);
        return -1;
    }
    if (CheckProducts(r.vecMainProduct, w.mainZero, w.mainId, w.mainProb, w.mainDrop) != 0) return -1;
    return 0;
}

template <class Record>
int CheckMaterials(const Record& r, const SCheckWords& w) {
    if (r.nOptionCount < 1 || r.nOptionCount > 5) {
        Log(LOG_ERROR, w.optionCount, r.nOptionCount);
        return -1;
    }
    for (int32_t i = 0; i < r.nOptionCount; ++i) {
        const uint32_t id = r.zunMaterialID[i];
        if (id == 0 || !Item(id)) {
            Log(LOG_ERROR, w.materialId, i, r.nOptionCount, int32_t(id));
            return -1;
        }
        const int32_t count = r.zwMaterialCount[i];
        if (count < 1 || count > 99) {
            Log(LOG_ERROR, w.materialCount, i, r.nOptionCount, count);
            return -1;
        }
    }
    return 0;
}

// The whole repetitions the backpack pays for (999 at most), 0 when short
// of one, -1 for a material missing from the item table.
// A formula's material that the item table lacks: the debug line naming
// the query and the item, and the query's answer.
int32_t MissingMaterial(const char16_t* query, uint32_t itemId, int32_t answer) {
    KBasicString line;
    line.sprintf(u"Debug:%s() unMaterialID=%d", query, int32_t(itemId));
    QueryDebug(line);
    return answer;
}

template <class Record>
int32_t MaxRepetitions(KPlayerBase* player, const Record& r) {
    const CItemAreaMain* area = KPlayerFace(player).GetItemAreaMain();
    int32_t best = CItemManufactureManager::kMaxProcessTimes;
    for (int32_t i = 0; i < r.nOptionCount && i < 5; ++i) {
        if (!Item(r.zunMaterialID[i])) return MissingMaterial(u"GetLifeSkillMaxExp", r.zunMaterialID[i], -1);
        const int32_t held = area ? area->GetTotalPushedByItemID(r.zunMaterialID[i]) : 0;
        const int32_t needed = r.zwMaterialCount[i];
        if (needed < 1) return -1;
        if (held < needed) return 0;
        if (held / needed < best) best = held / needed;
    }
    return best;
}

template <class Record>
int32_t PayMaterials(KPlayerBase* player, const Record& r) {
    const CItemAreaMain* area = KPlayerFace(player).GetItemAreaMain();
    for (int32_t i = 0; i < r.nOptionCount && i < 5; ++i) {
        if (!Item(r.zunMaterialID[i])) return MissingMaterial(u"CheckManufactPay_Material", r.zunMaterialID[i], 7);
        if (!area || area->GetTotalPushedByItemID(r.zunMaterialID[i]) < int32_t(r.zwMaterialCount[i])) return 4;
    }
    return 2;
}

// The byte-sized fields of a row: 0-255, else the load fails.
bool ByteField(int32_t value, const char16_t* what, const CU16TableReader& table, const char16_t* owner) {
    if (value >= 0 && value <= CItemManufactureManager::kMaxByteField) return true;
    Log(LOG_ERROR, u"%s: %s line %d: %s=%d is outside 0-255\n", owner, table.GetPath().c_str(), table.LineNumber(),
        what, value);
    return false;
}

template <class List>
bool ListHasRoom(const List& list, const CU16TableReader& table, const char16_t* owner) {
    if (int32_t(list.size()) < CItemManufactureManager::kMaxFormulasPerList) return true;
    Log(LOG_ERROR, u"%s: %s line %d: more than %d formulas in one list\n", owner, table.GetPath().c_str(),
        table.LineNumber(), CItemManufactureManager::kMaxFormulasPerList);
    return false;
}

template <class T>
T& Grow(std::vector<T>& list, int32_t index) {
    if (int32_t(list.size()) <= index) list.resize(size_t(index) + 1);
    return list[size_t(index)];
}

constexpr SProductWords kItemProductWords = {
    u"CItemManufactureManager::GetItemManufactParserToken MainProduct(;) Column=%d, Correct Column=%d\n",
    u"CItemManufactureManager::GetItemManufactParserToken MainProduct(:) token Column=%d, Correct Column=%d\n",
    u"CItemManufactureManager::GetItemManufactParserToken SubProduct(;) Column=%d, Correct Column=%d\n",
    u"CItemManufactureManager::GetItemManufactParserToken SubProduct(:) token Column=%d, Correct Column=%d\n",
};
constexpr SProductWords kSiegeProductWords = {
    u"CSiegeManufactureManager::GetItemManufactParserToken MainProduct(;) Column=%d, Correct Column=%d\n",
    u"CSiegeManufactureManager::GetItemManufactParserToken MainProduct(:) token Column=%d, Correct Column=%d\n",
    u"CSiegeManufactureManager::GetItemManufactParserToken SubProduct(;) Column=%d, Correct Column=%d\n",
    u"CSiegeManufactureManager::GetItemManufactParserToken SubProduct(:) token Column=%d, Correct Column=%d\n",
};
// The next line's columns, count of them: 1 at the table's end, 0 with the
// line read, -1 (logged: the read failure, or the column message with the
// count found and the one wanted) otherwise. The columns are views into the
// line, cut exactly where the reader's Split cuts them (up to the line's
// first terminator; at most count, the last without the cells after it):
// the rows keep only numbers, so no cell is copied into a string.
int ReadColumns(CU16TableReader& table, std::u16string_view* cols, int count, const char16_t* owner,
                const char16_t* columnMessage) {
    const int rc = table.ReadLine();
    if (rc == 1) return 1;
    if (rc != 0) return ReadFailure(table, owner);
    const int found = KSplitWideStringView(std::u16string_view(table.Line()), cols, u'\t', count);
    if (found != count) {
        Log(LOG_ERROR, columnMessage, found, count);
        return -1;
    }
    return 0;
}

// The columns both tables have from the main products on: the main
// products, the option count, five materials each with its count, and the
// sub products twelve columns on ("none" for none). False (logged by the
// parser) for a product cell that does not parse.

template <class Record>
bool ReadRecipeColumns(const std::u16string_view* cols, int first, const SProductWords& words, Record& record) {
    if (ParseProducts(cols[first], record.vecMainProduct, false, words) != 0) return false;
    record.nOptionCount = int32_t(uint8_t(ItemTable::PartInt(cols[first + 1])));
    for (int i = 0; i < 5; ++i) {
        record.zunMaterialID[i] = uint32_t(ItemTable::PartInt(cols[first + 2 + 2 * i]));
        record.zwMaterialCount[i] = uint16_t(ItemTable::PartInt(cols[first + 3 + 2 * i]));
    }
    const std::u16string_view sub = cols[first + 12];
    if (sub == u"NONE") return true;
    if (ParseProducts(sub, record.vecSubProduct, true, words) != 0) return false;
    return true;
}

constexpr SCheckWords kItemCheckWords = {
    u"CItemManufactureManager::CheckItemManufactData MainProduct Size=0 error!\n",
    u"CItemManufactureManager::CheckItemManufactData unMainProductID=0 error!\n",
    u"CItemManufactureManager::CheckItemManufactData unMainProductID=%d error!\n",
    u"CItemManufactureManager::CheckItemManufactData nMainSuccessProb=%d error!\n",
    u"CItemManufactureManager::CheckItemManufactData MainProduct nDropCount=%d error!\n",
    u"CItemManager::CheckItemManufactData nOptionCount=%d error!\n",
    u"CItemManager::CheckItemManufactData zunMaterialID[%d/%d]ItemID=%d error!\n",
    u"CItemManager::CheckItemManufactData zunMaterialID[%d/%d]Count=%d\n",
};
constexpr SCheckWords kSiegeCheckWords = {
    u"CSiegeManufactureManager::CheckItemManufactData MainProduct Size=0 error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData unMainProductID=0 error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData unMainProductID=%d error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData nMainSuccessProb=%d error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData MainProduct nDropCount=%d error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData nOptionCount=%d error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData zunMaterialID[%d/%d]ItemID=%d error!\n",
    u"CSiegeManufactureManager::CheckItemManufactData zunMaterialID[%d/%d]Count=%d\n",
};

}  // namespace

// --- item manufacture ----------------------------------------------------------------------------

void CItemManufactureManager::ClearTables() {
    K_GUARD_BEGIN
    m_vecType1.clear();
    m_vecType2.clear();
    m_vecType3.clear();
    K_GUARD_END(u"CItemManufactureManager::ClearTables")
}

void CItemManufactureManager::Destroy() {
    K_GUARD_BEGIN
    ClearTables();
    DeleteSelf();
    K_GUARD_END(u"CItemManufactureManager::Destroy")
}

int32_t CItemManufactureManager::FormulaCount() const {
    K_GUARD_BEGIN
    size_t n = 0;
    for (const auto* table : {&m_vecType1, &m_vecType2})
        for (const auto& group : *table)
            for (const auto& list : group) n += list.size();
    for (const auto& list : m_vecType3) n += list.size();
    return int32_t(n);
    K_GUARD_END(u"CItemManufactureManager::FormulaCount")
}

int32_t CItemManufactureManager::LoadItemManufactData() {
    K_GUARD_BEGIN
    ClearTables();
    CU16TableReader table(kLineUnits);
    const int32_t region = WorldTables::BaseTableRegion();
    bool opened = false;
    if (region == 0) {
        opened = table.Open(kManufactPath) == 0;
    } else {
        KBasicString regionPath;
        regionPath.sprintf(kManufactRegionFormat, region);
        opened = table.OpenFirst({regionPath.c_str(), kManufactPath}) >= 0;
    }
    if (!opened) {
        if (region == 0)
            Log(LOG_ERROR, u"CItemManufactureManager::LoadItemManufactData() Open ItemManufact.KDat error\n");
        else
            Log(LOG_ERROR, u"CItemManufactureManager::LoadItemManufactData() Open ItemManufact.KDat  Region=%d  error\n",
                region);
        return -1;
    }
    return ReadManufactTable(table);
    K_GUARD_END(u"CItemManufactureManager::LoadItemManufactData")
}

int32_t CItemManufactureManager::ReadManufactTable(CU16TableReader& table) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kOwner = u"CItemManufactureManager::LoadItemManufactData";
    std::u16string_view cols[kColumns];
    const CItemAvailability available;
    for (;;) {
        const int rc = ReadColumns(table, cols, kColumns, kOwner,
                                   u"CItemManager::LoadItemManufactData() Column=%d, Correct Column=%d\n");
        if (rc != 0) return rc == 1 ? 0 : -1;
        auto record = std::make_unique<SItemManufactData>();
        const int32_t type = ItemTable::PartInt(cols[0]);
        const int32_t group = ItemTable::PartInt(cols[2]);
        const int32_t level = ItemTable::PartInt(cols[3]);
        if (!ByteField(group, u"byLifeJobType", table, kOwner) || !ByteField(level, u"byLifeJobLev", table, kOwner))
            return -1;
        if (!ReadRecipeColumns(cols, 5, kItemProductWords, *record)) return -1;
        if (!RecordAvailable(*record, available)) continue;
        SManufactFormulaList* list = nullptr;
        if (CreateManufactData(level, group, type, list) != 0) {
            Log(LOG_ERROR, u"CItemManufactureManager::LoadItemManufactData CreateManufactData eManufactType=%d\n", type);
            return -1;
        }
        if (CheckItemManufactData(record.get(), type, group, level, list) != 0) {
            Log(LOG_ERROR, u"CItemManufactureManager::LoadItemManufactData CheckItemManufactData eManufactType=%d\n",
                type);
            return -1;
        }
        if (!ListHasRoom(*list, table, kOwner)) return -1;
        list->push_back(std::move(record));
    }
    K_GUARD_END(u"CItemManufactureManager::ReadManufactTable")
}

int32_t CItemManufactureManager::CreateManufactData(int32_t byLifeJobLev, int32_t byLifeJobType,
                                                    int32_t eManufactType, SManufactFormulaList*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (byLifeJobLev < 0 || byLifeJobLev > kMaxByteField || byLifeJobType < 0 || byLifeJobType > kMaxByteField)
        return -1;
    switch (eManufactType) {
        case kTypeSmith: out = &Grow(Grow(m_vecType1, byLifeJobType), byLifeJobLev); break;
        case kTypeLife: out = &Grow(Grow(m_vecType2, byLifeJobType), byLifeJobLev); break;
        case kTypeTalent: out = &Grow(m_vecType3, byLifeJobLev); break;
        default: return -1;
    }
    return 0;
    K_GUARD_END(u"CItemManufactureManager::CreateManufactData")
}

int32_t CItemManufactureManager::CheckItemManufactData(const SItemManufactData* record, int32_t eManufactType,
                                                       int32_t byLifeJobType, int32_t byLifeJobLev,
                                                       const SManufactFormulaList* list) {
    K_GUARD_BEGIN
    if (!record) {
        Log(LOG_ERROR, u"CItemManager::CheckItemManufactData pItemManufact=NULL error!\n");
        return -1;
    }
    if (!list) {
        Log(LOG_ERROR,
            u"CItemManager::CheckItemManufactData() pManufactLevInfo=NULL error! eManufactType=%d, byLifeJobType=%d, "
            u"byLifeJobLev=%d\n",
            eManufactType, byLifeJobType, byLifeJobLev);
        return -1;
    }
    switch (eManufactType) {
        case kTypeSmith:
            if (byLifeJobType >= 3) {
                Log(LOG_ERROR, u"CItemManager::CheckItemManufactData 1 byLifeJobType=%d error!\n", byLifeJobType);
                return -1;
            }
            break;
        case kTypeLife:
            if (byLifeJobType >= 5) {
                Log(LOG_ERROR, u"CItemManager::CheckItemManufactData 2 byLifeJobType=%d error!\n", byLifeJobType);
                return -1;
            }
            if (record->vecSubProduct.Count() > 0) {
                Log(LOG_ERROR,
                    u"CItemManager::CheckItemManufactData() Can't Set SubProduct error! eManufactType=%d, "
                    u"byLifeJobType=%d, byLifeJobLev=%d\n",
                    eManufactType, byLifeJobType, byLifeJobLev);
                return -1;
            }
            break;
        case kTypeTalent: break;
        default: Log(LOG_ERROR, u"CItemManager::CheckItemManufactData eManufactType=%d error!\n", eManufactType); return -1;
    }
    if (CheckMainAndMaterials(*record, kItemCheckWords) != 0) return -1;
    if (eManufactType == kTypeSmith &&
        CheckProducts(record->vecSubProduct, u"CItemManufactureManager::CheckItemManufactData unSubProductID=0 error!\n",
                      u"CItemManufactureManager::CheckItemManufactData unSubProductID=%d error!\n",
                      u"CItemManufactureManager::CheckItemManufactData nSubProductProb=%d error!\n",
                      u"CItemManufactureManager::CheckItemManufactData SubProduct nDropCount=%d error!\n") != 0)
        return -1;
    return CheckMaterials(*record, kItemCheckWords);
    K_GUARD_END(u"CItemManufactureManager::CheckItemManufactData")
}

int32_t CItemManufactureManager::GetManufactData(int32_t byLifeJobLev, int32_t byLifeJobType, int32_t eManufactType,
                                                 const SManufactFormulaList*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    const std::vector<std::vector<SManufactFormulaList>>* table = nullptr;
    if (eManufactType == kTypeSmith) table = &m_vecType1;
    if (eManufactType == kTypeLife) table = &m_vecType2;
    if (table && byLifeJobType >= 0 && size_t(byLifeJobType) < table->size()) {
        const auto& group = (*table)[size_t(byLifeJobType)];
        if (byLifeJobLev >= 0 && size_t(byLifeJobLev) < group.size()) out = &group[size_t(byLifeJobLev)];
    }
    if (eManufactType == kTypeTalent && byLifeJobLev >= 0 && size_t(byLifeJobLev) < m_vecType3.size())
        out = &m_vecType3[size_t(byLifeJobLev)];
    if (out) return 0;
    KBasicString line;
    line.sprintf(u"Debug:CItemManufactureManager::GetManufactData() Type=%d, JobType=%d, JobLev=%d", eManufactType,
                 byLifeJobType, byLifeJobLev);
    QueryDebug(line);
    return -1;
    K_GUARD_END(u"CItemManufactureManager::GetManufactData")
}

int32_t CItemManufactureManager::GetManufactDataByIDIndex(int32_t byLifeJobLev, int32_t byLifeJobType,
                                                          int32_t eManufactType, int32_t nFormulaIndex,
                                                          const SItemManufactData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    const SManufactFormulaList* list = nullptr;
    if (GetManufactData(byLifeJobLev, byLifeJobType, eManufactType, list) != 0) return -1;  // told there
    if (nFormulaIndex < 0 || size_t(nFormulaIndex) >= list->size()) {
        KBasicString line;
        line.sprintf(u"Debug:CItemManufactureManager::GetManufactDataByIDIndex() Type=%d, JobType=%d, JobLev=%d, Index=%d",
                     eManufactType, byLifeJobType, byLifeJobLev, nFormulaIndex);
        QueryDebug(line);
        return -1;
    }
    out = (*list)[size_t(nFormulaIndex)].get();
    return 0;
    K_GUARD_END(u"CItemManufactureManager::GetManufactDataByIDIndex")
}

int32_t CItemManufactureManager::GetManufactFormulaSize(int32_t byLifeJobLev, int32_t eLifeSkillFlag,
                                                        int32_t eManufactType) const {
    K_GUARD_BEGIN
    int32_t group = 0;
    if (TransLifeSkillType2DataType(group, eManufactType, eLifeSkillFlag) != 0) return -1;
    const SManufactFormulaList* list = nullptr;
    if (GetManufactData(byLifeJobLev, group, eManufactType, list) != 0) return -1;
    return int32_t(list->size());
    K_GUARD_END(u"CItemManufactureManager::GetManufactFormulaSize")
}

int32_t CItemManufactureManager::TransLifeSkillType2DataType(int32_t& byLifeJobType, int32_t eManufactType,
                                                             int32_t eLifeSkillFlag) {
    K_GUARD_BEGIN
    if (eManufactType == kTypeSmith && eLifeSkillFlag >= 8 && eLifeSkillFlag <= 10) {
        byLifeJobType = eLifeSkillFlag - 8;
        return 0;
    }
    if (eManufactType == kTypeLife && eLifeSkillFlag >= 17 && eLifeSkillFlag <= 21) {
        byLifeJobType = eLifeSkillFlag - 17;
        return 0;
    }
    if (eManufactType == kTypeTalent) {
        byLifeJobType = 0;
        return 0;
    }
    KBasicString line;
    line.sprintf(u"Debug:CItemManufactureManager::TransLifeSkillType2DataType() Type=%d, LifeSkillFlag=%d", eManufactType,
                 eLifeSkillFlag);
    QueryDebug(line);
    return -1;
    K_GUARD_END(u"CItemManufactureManager::TransLifeSkillType2DataType")
}

int32_t CItemManufactureManager::TransLifeSkillFlag2NpcFunc(int32_t eLifeFlag) {
    if (eLifeFlag >= 8 && eLifeFlag <= 10) return 13 + (eLifeFlag - 8);
    if (eLifeFlag >= 17 && eLifeFlag <= 21) return 16 + (eLifeFlag - 17);
    return 112;
}

int32_t CItemManufactureManager::GetManufactLifeJobString(KBasicString& out, int32_t learnedIndex) const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return -1;
    const int32_t productType = player.TransLearnedIndex2ProductType(learnedIndex);
    if (productType < 0 || productType > 4 || !CStringInfoManager::Exists()) return -1;
    CStringInfoManager::Instance()->GetStringInfoData(uint32_t(kLifeJobStringBase + productType), out);
    return 0;
    K_GUARD_END(u"CItemManufactureManager::GetManufactLifeJobString")
}

int32_t CItemManufactureManager::GetLifeSkillMaxExp(KPlayerBase* player, int32_t eManufactType, int32_t byLifeJobType,
                                                    int32_t byLifeJobLev, int32_t nFormulaIndex) const {
    K_GUARD_BEGIN
    const SItemManufactData* record = nullptr;
    if (!player) {
        QueryDebug(KBasicString(u"Debug:CItemManufactureManager::GetLifeSkillMaxExp() Player=Null"));
        return -1;
    }
    if (GetManufactDataByIDIndex(byLifeJobLev, byLifeJobType, eManufactType, nFormulaIndex, record) != 0) return -1;
    return MaxRepetitions(player, *record);
    K_GUARD_END(u"CItemManufactureManager::GetLifeSkillMaxExp")
}

int32_t CItemManufactureManager::CheckManufactPay_Material(KPlayerBase* player, int32_t eManufactType,
                                                           int32_t byLifeJobType, int32_t byLifeJobLev,
                                                           int32_t nFormulaIndex) const {
    K_GUARD_BEGIN
    const SItemManufactData* record = nullptr;
    if (!player) {
        QueryDebug(KBasicString(u"Debug:CItemManufactureManager::CheckManufactPay_Material() Player=Null"));
        return 7;
    }
    if (GetManufactDataByIDIndex(byLifeJobLev, byLifeJobType, eManufactType, nFormulaIndex, record) != 0) return 7;
    return PayMaterials(player, *record);
    K_GUARD_END(u"CItemManufactureManager::CheckManufactPay_Material")
}

// --- siege manufacture ---------------------------------------------------------------------------

void CSiegeManufactureManager::ClearTables() {
    K_GUARD_BEGIN
    m_vecTable.clear();
    m_vecKindSkillID.Resize(0);
    m_vecKindStringID.Resize(0);
    K_GUARD_END(u"CSiegeManufactureManager::ClearTables")
}

void CSiegeManufactureManager::Destroy() {
    K_GUARD_BEGIN
    ClearTables();
    DeleteSelf();
    K_GUARD_END(u"CSiegeManufactureManager::Destroy")
}

int32_t CSiegeManufactureManager::FormulaCount() const {
    K_GUARD_BEGIN
    size_t n = 0;
    for (const auto& group : m_vecTable)
        for (const auto& list : group) n += list.size();
    return int32_t(n);
    K_GUARD_END(u"CSiegeManufactureManager::FormulaCount")
}

int32_t CSiegeManufactureManager::LoadItemManufactData() {
    K_GUARD_BEGIN
    ClearTables();
    CU16TableReader table(kLineUnits);
    if (table.Open(kSiegePath) != 0) {
        Log(LOG_ERROR, u"CSiegeManufactureManager::LoadItemManufactData() SiegeManufactFileName openfail\n");
        return -1;
    }
    return ReadSiegeTable(table);
    K_GUARD_END(u"CSiegeManufactureManager::LoadItemManufactData")
}

int32_t CSiegeManufactureManager::ReadSiegeTable(CU16TableReader& table) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kOwner = u"CSiegeManufactureManager::LoadItemManufactData";
    std::u16string_view cols[kColumns];
    const CItemAvailability available;
    for (;;) {
        const int rc = ReadColumns(table, cols, kColumns, kOwner,
                                   u"CSiegeManufactureManager::LoadItemManufactData() Column=%d, Correct Column=%d\n");
        if (rc != 0) return rc == 1 ? 0 : -1;
        auto record = std::make_unique<SSiegeManufactData>();
        const int32_t type = ItemTable::PartInt(cols[0]);
        const int32_t group = ItemTable::PartInt(cols[2]);
        const int32_t kind = ItemTable::PartInt(cols[3]);
        record->byReqGuildSkillLev = uint8_t(ItemTable::PartInt(cols[4]));
        if (!ByteField(group, u"group", table, kOwner)) return -1;
        // Kinds are numbered 1, 2, ... in the order the table first names
        // them; 0 or a jump past the next number is a broken table.
        const int32_t known = m_vecKindSkillID.Count();
        if (kind < 1 || kind > known + 1 || kind > CItemManufactureManager::kMaxByteField) {
            Log(LOG_ERROR, u"%s: %s line %d: siege kind %d, expected 1 to %d\n", kOwner, table.GetPath().c_str(),
                table.LineNumber(), kind, known + 1);
            return -1;
        }
        const uint16_t skillId = uint16_t(ItemTable::PartInt(cols[5]));
        const int32_t stringId = ItemTable::PartInt(cols[6]);
        if (kind > known) {
            m_vecKindSkillID.PushBack(skillId);
            m_vecKindStringID.PushBack(stringId);
        } else {
            if (m_vecKindSkillID[kind - 1] != skillId) {
                Log(LOG_ERROR, u"SiegeManufact.KDat 學會某技能ID才會知道該配方值錯誤 該SkillID(%d)必須為(%d)\n",
                    int32_t(skillId), int32_t(m_vecKindSkillID[kind - 1]));
                return -1;
            }
            if (m_vecKindStringID[kind - 1] != stringId) {
                Log(LOG_ERROR, u"SiegeManufact.KDat 該類型ComboBox顯示的字串值錯誤 該StrID(%d)必須為(%d)\n", stringId,
                    m_vecKindStringID[kind - 1]);
                return -1;
            }
        }
        if (!ReadRecipeColumns(cols, 8, kSiegeProductWords, *record)) return -1;
        if (!RecordAvailable(*record, available)) continue;
        SSiegeFormulaList* list = nullptr;
        if (CreateManufactData(kind, group, type, list) != 0) {
            Log(LOG_ERROR, u"CSiegeManufactureManager::LoadItemManufactData CreateManufactData eManufactType=%d\n", type);
            return -1;
        }
        if (CheckItemManufactData(record.get(), type, 0, 0, list) != 0) {
            Log(LOG_ERROR, u"CSiegeManufactureManager::LoadItemManufactData CheckItemManufactData eManufactType=%d\n",
                type);
            return -1;
        }
        if (!ListHasRoom(*list, table, kOwner)) return -1;
        list->push_back(std::move(record));
    }
    K_GUARD_END(u"CSiegeManufactureManager::ReadSiegeTable")
}

int32_t CSiegeManufactureManager::CreateManufactData(int32_t kind, int32_t group, int32_t eManufactType,
                                                     SSiegeFormulaList*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (eManufactType != 0 || kind < 0 || kind > CItemManufactureManager::kMaxByteField || group < 0 ||
        group > CItemManufactureManager::kMaxByteField)
        return -1;
    out = &Grow(Grow(m_vecTable, group), kind);
    return 0;
    K_GUARD_END(u"CSiegeManufactureManager::CreateManufactData")
}

int32_t CSiegeManufactureManager::CheckItemManufactData(const SSiegeManufactData* record, int32_t eManufactType,
                                                        int32_t group, int32_t kind, const SSiegeFormulaList* list) {
    K_GUARD_BEGIN
    if (!record) {
        Log(LOG_ERROR, u"CSiegeManufactureManager::CheckItemManufactData pItemManufact=NULL error!\n");
        return -1;
    }
    if (!list) {
        Log(LOG_ERROR,
            u"CSiegeManufactureManager::CheckItemManufactData() pManufactLevInfo=NULL error! eManufactType=%d, "
            u"byLifeJobType=%d, byLifeJobLev=%d\n",
            eManufactType, group, kind);
        return -1;
    }
    if (CheckMainAndMaterials(*record, kSiegeCheckWords) != 0) return -1;
    return CheckMaterials(*record, kSiegeCheckWords);
    K_GUARD_END(u"CSiegeManufactureManager::CheckItemManufactData")
}

int32_t CSiegeManufactureManager::GetManufactData(int32_t kind, int32_t group, int32_t eManufactType,
                                                  const SSiegeFormulaList*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    if (eManufactType == 0 && group >= 0 && size_t(group) < m_vecTable.size()) {
        const auto& kinds = m_vecTable[size_t(group)];
        if (kind >= 0 && size_t(kind) < kinds.size()) out = &kinds[size_t(kind)];
    }
    if (out) return 0;
    KBasicString line;
    line.sprintf(u"Debug:CSiegeManufactureManager::GetManufactData() Type=%d, Group=%d, Kind=%d", eManufactType, group,
                 kind);
    QueryDebug(line);
    return -1;
    K_GUARD_END(u"CSiegeManufactureManager::GetManufactData")
}

int32_t CSiegeManufactureManager::GetManufactDataByIDIndex(int32_t kind, int32_t group, int32_t eManufactType,
                                                           int32_t nFormulaIndex, const SSiegeManufactData*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    const SSiegeFormulaList* list = nullptr;
    if (GetManufactData(kind, group, eManufactType, list) != 0) return -1;  // told there
    if (nFormulaIndex < 0 || size_t(nFormulaIndex) >= list->size()) {
        KBasicString line;
        line.sprintf(u"Debug:CSiegeManufactureManager::GetManufactDataByIDIndex() Type=%d, Group=%d, Kind=%d, Index=%d",
                     eManufactType, group, kind, nFormulaIndex);
        QueryDebug(line);
        return -1;
    }
    out = (*list)[size_t(nFormulaIndex)].get();
    return 0;
    K_GUARD_END(u"CSiegeManufactureManager::GetManufactDataByIDIndex")
}

int32_t CSiegeManufactureManager::CountFormulasUpToLevel(int32_t kind, int32_t guildSkillLev) const {
    K_GUARD_BEGIN
    const SSiegeFormulaList* list = nullptr;
    if (GetManufactData(kind, 0, 0, list) != 0) return -1;
    int32_t count = 0;
    for (const auto& formula : *list) count += int32_t(formula->byReqGuildSkillLev) <= guildSkillLev;
    return count;
    K_GUARD_END(u"CSiegeManufactureManager::CountFormulasUpToLevel")
}

int32_t CSiegeManufactureManager::GetManufactFormulaSize2(int32_t kind, int32_t, int32_t eManufactType,
                                                          uint16_t guildSkillId) const {
    K_GUARD_BEGIN
    if (eManufactType != 0) return -1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t level = player ? player.GetPlayerGuildSkill(guildSkillId, 0) : 0;
    return CountFormulasUpToLevel(kind, level);
    K_GUARD_END(u"CSiegeManufactureManager::GetManufactFormulaSize2")
}

int32_t CSiegeManufactureManager::GetLifeSkillMaxExp(KPlayerBase* player, int32_t eManufactType, int32_t group,
                                                     int32_t kind, int32_t nFormulaIndex) const {
    K_GUARD_BEGIN
    const SSiegeManufactData* record = nullptr;
    if (!player) {
        QueryDebug(KBasicString(u"Debug:CSiegeManufactureManager::GetLifeSkillMaxExp() Player=Null"));
        return -1;
    }
    if (GetManufactDataByIDIndex(kind, group, eManufactType, nFormulaIndex, record) != 0) return -1;
    return MaxRepetitions(player, *record);
    K_GUARD_END(u"CSiegeManufactureManager::GetLifeSkillMaxExp")
}

int32_t CSiegeManufactureManager::CheckManufactPay_Material(KPlayerBase* player, int32_t eManufactType, int32_t group,
                                                            int32_t kind, int32_t nFormulaIndex) const {
    K_GUARD_BEGIN
    const SSiegeManufactData* record = nullptr;
    if (!player) {
        QueryDebug(KBasicString(u"Debug:CSiegeManufactureManager::CheckManufactPay_Material() Player=Null"));
        return 7;
    }
    if (GetManufactDataByIDIndex(kind, group, eManufactType, nFormulaIndex, record) != 0) return 7;
    return PayMaterials(player, *record);
    K_GUARD_END(u"CSiegeManufactureManager::CheckManufactPay_Material")
}

// --- poison manufacture --------------------------------------------------------------------------

CPoisonManufactureManager::~CPoisonManufactureManager() { ClearTables(); }

void CPoisonManufactureManager::ClearTables() {
    K_GUARD_BEGIN
    for (auto& map : m_mapFormula) {
        for (auto it = map.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
        map.Clear();
    }
    K_GUARD_END(u"CPoisonManufactureManager::ClearTables")
}

void CPoisonManufactureManager::Destroy() {
    K_GUARD_BEGIN
    ClearTables();
    DeleteSelf();
    K_GUARD_END(u"CPoisonManufactureManager::Destroy")
}

int32_t CPoisonManufactureManager::FormulaCount() const {
    K_GUARD_BEGIN
    uint32_t n = 0;
    for (const auto& map : m_mapFormula) n += map.Count();
    return int32_t(n);
    K_GUARD_END(u"CPoisonManufactureManager::FormulaCount")
}

int32_t CPoisonManufactureManager::LoadPosionManufactureData() {
    K_GUARD_BEGIN
    ClearTables();
    CU16TableReader table(kLineUnits);
    if (table.Open(kPoisonPath) != 0) return -1;
    return ReadPoisonTable(table);
    K_GUARD_END(u"CPoisonManufactureManager::LoadPosionManufactureData")
}

int32_t CPoisonManufactureManager::ReadPoisonTable(CU16TableReader& table) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kOwner = u"CPoisonManufactureManager::LoadPosionManufactureData";
    KBasicString cols[kColumns];
    for (;;) {
        const int rc = table.ReadLine();
        if (rc == 1) return 0;
        if (rc != 0) return ReadFailure(table, kOwner);
        const int count = table.Split(cols, kColumns);
        if (count != kColumns) {
            Log(LOG_DEBUG, u"%s: %s line %d: %d columns, %d expected\n", kOwner, table.GetPath().c_str(),
                table.LineNumber(), count, kColumns);
            return -1;
        }
        // The whole row is checked before it is stored.
        auto record = std::make_unique<SPoisonManufactData>();
        const int32_t type = cols[2].ToInt();
        if (type < 0 || type >= kTypes) {
            Log(LOG_DEBUG, u"CPoisonManufactureManager::LoadPosionManufactureData error EPOISONType=%d\n", type);
            return -1;
        }
        if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(cols[3].ToInt()), record->strName);
        record->nPosionLev = cols[4].ToInt();
        if (record->nPosionLev < 1 || record->nPosionLev > kMaxLevel) {
            Log(LOG_DEBUG, u"CPoisonManufactureManager::LoadPosionManufactureData error nPosionLev=%d MaxPosionLev=%d\n",
                record->nPosionLev, kMaxLevel);
            return -1;
        }
        record->nValue = cols[6].ToInt();
        record->nReqItemTypeCount = cols[7].ToInt();
        if (ParsorToKenReqItem(cols[8], record->vecpPosionRequire) != 0) return -1;
        if (record->vecpPosionRequire.Count() < 1) {
            Log(LOG_DEBUG, u"%s: %s line %d: no required item\n", kOwner, table.GetPath().c_str(), table.LineNumber());
            return -1;
        }
        if (record->nReqItemTypeCount != record->vecpPosionRequire.Count()) {
            Log(LOG_DEBUG,
                u"CPoisonManufactureManager::LoadPosionManufactureData error nReqItemTypeCount[%d] != "
                u"vecpPosionRequire[%d]\n",
                record->nReqItemTypeCount, record->vecpPosionRequire.Count());
            return -1;
        }
        record->unProductItemID = uint32_t(cols[9].ToInt());
        record->nProductCount = cols[10].ToInt();
        const SITEMATTR* product = Item(record->unProductItemID);
        if (!product) {
            Log(LOG_DEBUG, u"CPoisonManufactureManager::LoadPosionManufactureData Main Manufacture ITEMID[%d] UnKnown\n",
                int32_t(record->unProductItemID));
            return -1;
        }
        record->strProductName = product->strItemName;
        if (record->nProductCount < 1 || record->nProductCount > int32_t(product->byMaxStack)) {
            Log(LOG_DEBUG,
                u"CPoisonManufactureManager::LoadPosionManufactureData Main Manufacture ITEMID[%d] Stack[%d] > "
                u"MaxStack[%d]\n",
                int32_t(record->unProductItemID), record->nProductCount, int32_t(product->byMaxStack));
            return -1;
        }
        // A second row of a type and level is passed over; the first stays.
        auto& map = m_mapFormula[type];
        if (map.FindValue(record->nPosionLev)) continue;
        SPoisonManufactData* raw = record.release();
        if (!map.InsertUniqueResize(raw->nPosionLev, raw).inserted) delete raw;
    }
    K_GUARD_END(u"CPoisonManufactureManager::ReadPoisonTable")
}

int32_t CPoisonManufactureManager::ParsorToKenReqItem(const KBasicString& text, KVector<SPoisonRequireItem>& out) {
    K_GUARD_BEGIN
    out.Resize(0);
    KBasicString entries[5];
    const int count = KParseWideStringToToken(text.c_str(), entries, u':', 5);
    for (int i = 0; i < count; ++i) {
        KBasicString pair[2];
        const int parts = KParseWideStringToToken(entries[i].c_str(), pair, u',', 3);
        if (parts != 2) {
            Log(LOG_DEBUG, u"CPoisonManufactureManager::ParsorToKenReqItem error nTokenCount2[%d]\n", parts);
            out.Resize(0);
            return 1;
        }
        SPoisonRequireItem item;
        item.unItemID = uint32_t(pair[0].ToInt());
        item.nCount = pair[1].ToInt();
        const SITEMATTR* attr = Item(item.unItemID);
        if (!attr) {
            Log(LOG_DEBUG, u"CPoisonManufactureManager::ParsorToKenReqItem error UnKnowItemID[%d]\n",
                int32_t(item.unItemID));
            out.Resize(0);
            return 1;
        }
        // The poison window divides the held count by the required one.
        if (item.nCount < 1 || item.nCount > int32_t(attr->byMaxStack)) {
            Log(LOG_DEBUG, u"CPoisonManufactureManager::ParsorToKenReqItem error ItemID[%d] Req Stack[%d] > MaxStack[%d]\n",
                int32_t(item.unItemID), item.nCount, int32_t(attr->byMaxStack));
            out.Resize(0);
            return 1;
        }
        out.PushBack(item);
    }
    return 0;
    K_GUARD_END(u"CPoisonManufactureManager::ParsorToKenReqItem")
}

int32_t CPoisonManufactureManager::GetPosionManuFactureData(int32_t level, int32_t type,
                                                            const SPoisonManufactData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (uint32_t(level) > uint32_t(kMaxLevel) || uint32_t(type) >= uint32_t(kTypes)) return 1;
    SPoisonManufactData** found = m_mapFormula[type].FindValue(level);
    if (!found) return 1;
    out = *found;
    return 0;
    K_GUARD_END(u"CPoisonManufactureManager::GetPosionManuFactureData")
}
