/*
 * Loads the furniture formulas from a table and answers queries on them by type, list kind and
 * index. LoadFurnitureManufactData splits the lines and gives them to
 * ProduceFurnitureManufactData, which parses, checks and stores one formula. m_vecFormulas owns
 * the formulas, while the groups, one per type, hold plain pointers in lists: list 0 takes all
 * formulas of the type and the others sort by furniture kind. The item and guild managers must be
 * filled before loading, as ids are looked up there.
 */
#include "furniture/FurnitureManufactureManager.h"

#include <algorithm>

#include "core/KBasicString.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"

REGISTER_KSINGLETON(CFurnitureManufactureManager);

namespace {

constexpr int32_t kManufactLogCategory = 13;
constexpr int32_t kMaxMainProducts = 20, kMaxExtraProducts = 10, kMaxMaterialCount = 99, kMaxProb = 1000;
constexpr int32_t kManufactLineUnits = 2048;

template <class... A>
void ManufactLog(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kManufactLogCategory, format, args...);
}

bool KnownItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    return id != 0 && CItemManager::Exists() && CItemManager::Instance()->GetItemData(id, attr) == 0 && attr;
}

// A furniture with a row whose enabled value is not 0.
bool EnabledFurniture(uint32_t id) {
    const SFurnitureData* row = nullptr;
    return CGuildManager::Exists() && CGuildManager::Instance()->GetFurnitureDataByID(id, row) == 0 && row &&
           row->dwEnabled != 0;
}

}  // namespace

// The groups go first because their lists point into the formulas that m_vecFormulas owns.
// Pointers handed out by GetManufactDataByIDIndex end here.
void CFurnitureManufactureManager::FreeAll() {
    K_GUARD_BEGIN
    m_vecGroups.clear();
    m_vecFormulas.clear();
    K_GUARD_END(u"CFurnitureManufactureManager::FreeAll")
}

void CFurnitureManufactureManager::Destroy() {
    K_GUARD_BEGIN
    FreeAll();
    DeleteSelf();
    K_GUARD_END(u"CFurnitureManufactureManager::Destroy")
}

// Fills up all groups to the type asked for: type 3 on an empty store makes groups 0 to 3. The
// getters use it too, so a query can add empty groups. Groups are held by unique_ptr, so a
// returned pointer stays valid when the vector grows.
CFurnitureManufactureManager::SGroup* CFurnitureManufactureManager::CreateManufactData(int32_t type) {
    K_GUARD_BEGIN
    if (type < 0 || type > kMaxFormulaType) return nullptr;
    while (m_vecGroups.size() < size_t(type) + 1) m_vecGroups.push_back(std::make_unique<SGroup>());
    return m_vecGroups[size_t(type)].get();
    K_GUARD_END(u"CFurnitureManufactureManager::CreateManufactData")
}

int32_t CFurnitureManufactureManager::CheckFurnitureManufactData(const SFurnitureManufactData& f) {
    K_GUARD_BEGIN
    if (f.vecMainProduct.empty()) {
        ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData MainProduct Size=0 error!\n");
        return -1;
    }
    for (const SFurnitureManufactProduct& p : f.vecMainProduct) {
        const SFurnitureData* row = nullptr;
        if (p.unFurnitureID == 0) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData unMainProductID=0 error!\n");
            return -1;
        }
        if (!CGuildManager::Exists() || CGuildManager::Instance()->GetFurnitureDataByID(p.unFurnitureID, row) != 0) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData unMainProductID=%d error!\n",
                        int32_t(p.unFurnitureID));
            return -1;
        }
        // Allowed chances run from 1 to 1000. A -5 in the table arrives here as 4,294,967,291,
        // since the value is cast to unsigned, and the upper bound refuses it.
        if (p.nSuccessProb < 1 || p.nSuccessProb > uint32_t(kMaxProb)) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData nMainSuccessProb=%d error!\n",
                        int32_t(p.nSuccessProb));
            return -1;
        }
        if (p.nDropCount != 1) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData MainProduct nDropCount=%d error!\n",
                        int32_t(p.nDropCount));
            return -1;
        }
    }
    // Must come before the loop, which uses the count as the limit for the fixed material arrays.
    if (f.nOptionCount < 1 || f.nOptionCount > uint32_t(SFurnitureManufactData::kMaxMaterials)) {
        ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData nOptionCount=%d error!\n",
                    int32_t(f.nOptionCount));
        return -1;
    }
    for (uint32_t i = 0; i < f.nOptionCount; ++i) {
        if (!KnownItem(f.zunMaterialID[i])) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData zunMaterialID[%d/%d]ItemID=%d error!\n",
                        int32_t(i), int32_t(f.nOptionCount), int32_t(f.zunMaterialID[i]));
            return -1;
        }
        if (f.zwMaterialCount[i] == 0 || f.zwMaterialCount[i] > kMaxMaterialCount) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData zunMaterialID[%d/%d]Count=%d\n",
                        int32_t(i), int32_t(f.nOptionCount), int32_t(f.zwMaterialCount[i]));
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CFurnitureManufactureManager::CheckFurnitureManufactData")
}

// Returns 0 both for a stored formula and for one dropped quietly, and -1 for a damaged row. The
// column count is tested first, as the code below reads columns by fixed index without further
// tests.
int CFurnitureManufactureManager::ProduceFurnitureManufactData(const KBasicString* columns, int32_t count) {
    K_GUARD_BEGIN
    if (count != kColumns) {
        ManufactLog(u"CFurnitureManufactureManager::LoadFurnitureManufactData() Column=%d, Correct Column=%d\n", count,
                    kColumns);
        return -1;
    }
    const int64_t type = KWtoi64(columns[0].c_str());
    // The type indexes the groups: outside 0-255 it would size them.
    if (type < 0 || type > kMaxFormulaType) {
        ManufactLog(u"CFurnitureManufactureManager::LoadFurnitureManufactData() type=%d is outside 0-255\n",
                    int32_t(type));
        return -1;
    }
    auto formula = std::make_unique<SFurnitureManufactData>();
    KBasicString parts[kMaxMainProducts];
    const int32_t partCount = KParseWideStringToToken(columns[3].c_str(), parts, u',', kMaxMainProducts);
    if (partCount < 1) {
        ManufactLog(u"CItemManufactureManager::GetItemManufactParserToken MainProduct(;) Column=%d, Correct Column=%d\n",
                    partCount, kMaxMainProducts);
        return -1;
    }
    // Products are written as id:chance pairs parted by commas: "101:500,102:1000" gives two main
    // products with chances 500 and 1000, and a drop count of 1 for both.
    for (int32_t i = 0; i < partCount; ++i) {
        KBasicString pair[3];
        const int32_t n = KParseWideStringToToken(parts[i].c_str(), pair, u':', 3);
        if (n != 2) {
            ManufactLog(
                u"CItemManufactureManager::GetItemManufactParserToken MainProduct(:) token Column=%d, Correct Column=%d\n",
                n, 2);
            return -1;
        }
        formula->vecMainProduct.push_back(
            {uint32_t(KWtoi64(pair[0].c_str())), uint32_t(KWtoi64(pair[1].c_str())), 1});
    }
    // The counts are checked at their full value: narrowed first, a material
    // count of 257 would read 1 and 65,537 of a material 1, and a damaged row
    // would load as a cheap formula.
    const int64_t materials = KWtoi64(columns[4].c_str());
    // Clamping comes before the cast to 32 bits: 4,294,967,298 would turn into a plausible 2, but
    // becomes 2,147,483,647 and fails the later range check. A negative count becomes 0 and fails
    // it as well.
    formula->nOptionCount = uint32_t(std::clamp<int64_t>(materials, 0, INT32_MAX));
    for (int32_t i = 0; i < SFurnitureManufactData::kMaxMaterials; ++i) {
        // Id and count alternate from column 5: material 0 reads columns 5 and 6, material 1 reads
        // 7 and 8. Unused slots are filled too, but later loops stop at nOptionCount.
        formula->zunMaterialID[i] = uint32_t(KWtoi64(columns[5 + 2 * i].c_str()));
        const int64_t amount = KWtoi64(columns[6 + 2 * i].c_str());
        // Only the used materials are read; the other columns may hold anything.
        if (uint32_t(i) < formula->nOptionCount && (amount < 0 || amount > 65535)) {
            ManufactLog(u"CFurnitureManufactureManager::CheckFurnitureManufactData zunMaterialID[%d/%d]Count=%d\n",
                        i, int32_t(formula->nOptionCount), int32_t(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
            return -1;
        }
        formula->zwMaterialCount[i] = uint16_t(amount);
    }
    KBasicString extras[kMaxExtraProducts];
    const int32_t extraCount = KParseWideStringToToken(columns[15].c_str(), extras, u',', kMaxExtraProducts);
    for (int32_t i = 0; i < extraCount; ++i) {
        const uint16_t id = uint16_t(KWtol(extras[i].c_str()));
        // An entry of 0 adds nothing, so a row can hold 0 where it has no extra product.
        if (id != 0) formula->vecExtraProduct.push_back(id);
    }
    // A product without an enabled row drops the formula, quietly.
    for (uint16_t id : formula->vecExtraProduct)
        if (!EnabledFurniture(id)) return 0;
    // Returning 0 lets the load go on with the next row. This runs before
    // CheckFurnitureManufactData, so a row with such a product is dropped even if its material ids
    // are unknown, and the load does not fail over it.
    for (const SFurnitureManufactProduct& p : formula->vecMainProduct)
        if (!EnabledFurniture(p.unFurnitureID)) return 0;
    SGroup* group = CreateManufactData(int32_t(type));
    if (CheckFurnitureManufactData(*formula) != 0) return -1;
    const SFurnitureData* last = nullptr;
    // The guild manager is known to exist here, since EnabledFurniture has found a row for the
    // main products. The last main product decides the kind list.
    CGuildManager::Instance()->GetFurnitureDataByID(formula->vecMainProduct.back().unFurnitureID, last);
    group->lists[0].push_back(formula.get());
    if (last && last->byKind < kListKinds) group->lists[last->byKind].push_back(formula.get());
    // Moving the unique_ptr leaves the object where it is, so the pointers just put in the lists
    // stay valid.
    m_vecFormulas.push_back(std::move(formula));
    return 0;
    K_GUARD_END(u"CFurnitureManufactureManager::ProduceFurnitureManufactData")
}

// Clears the old formulas before the file is opened, so a failed open leaves the store empty. A
// damaged row ends the load with -1, and the formulas before it stay stored.
int CFurnitureManufactureManager::LoadFurnitureManufactData() {
    K_GUARD_BEGIN
    FreeAll();
    CU16TableReader table(kManufactLineUnits);
    if (table.Open(u"..\\RiriData\\Common1\\FurnitureManufact.KDat") != 0) {
        ManufactLog(u"CFurnitureManufactureManager::LoadFurnitureManufactData() FurnitureManufact.KDat does not open\n");
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine(true);
        if (rc == 1) return 0;
        if (rc < 0) return -1;
        KBasicString columns[kColumns + 1];
        // The split stops one past the columns a formula takes: a longer
        // line is counted by its tabs, so that its log line says how many
        // columns it has.
        int32_t count = table.Split(columns, kColumns + 1);
        // One more than the tabs, so 20 tabs are logged as 21 columns.
        if (count > kColumns) count = 1 + int32_t(std::count(table.Line(), table.Line() + table.LineLength(), u'\t'));
        if (ProduceFurnitureManufactData(columns, count) != 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kManufactLogCategory, u"%s line %d: a damaged formula\n",
                                                table.GetPath(), table.LineNumber());
            return -1;
        }
    }
    K_GUARD_END(u"CFurnitureManufactureManager::LoadFurnitureManufactData")
}

// Gives 0 for a valid type without formulas and -1 for a type or list kind out of range.
int32_t CFurnitureManufactureManager::GetManufactFormulaSize(int32_t type, int32_t listKind) {
    K_GUARD_BEGIN
    if (listKind < 0 || listKind >= kListKinds) return -1;
    SGroup* group = CreateManufactData(type);
    return group ? int32_t(group->lists[listKind].size()) : -1;
    K_GUARD_END(u"CFurnitureManufactureManager::GetManufactFormulaSize")
}

// The formula stays owned by the manager, so out must not be deleted or kept across a reload. On
// failure out is null.
int32_t CFurnitureManufactureManager::GetManufactDataByIDIndex(int32_t type, int32_t listKind, int32_t index,
                                                               const SFurnitureManufactData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (index < 0 || listKind < 0 || listKind >= kListKinds) return -1;
    SGroup* group = CreateManufactData(type);
    if (!group || size_t(index) >= group->lists[listKind].size()) return -1;
    out = group->lists[listKind][size_t(index)];
    return 0;
    K_GUARD_END(u"CFurnitureManufactureManager::GetManufactDataByIDIndex")
}

// Searches list 0 from the front and compares just the first main product, so the index found
// belongs with list kind 0, and the earliest of several matches wins.
int32_t CFurnitureManufactureManager::GetFirmulaRealIndex(int32_t type, uint32_t furnitureId, int32_t& out) {
    K_GUARD_BEGIN
    out = -1;
    SGroup* group = CreateManufactData(type);
    if (!group) return -1;
    const FormulaList& all = group->lists[0];
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i]->vecMainProduct.empty() && all[i]->vecMainProduct.front().unFurnitureID == furnitureId) {
            out = int32_t(i);
            return 0;
        }
    return -1;
    K_GUARD_END(u"CFurnitureManufactureManager::GetFirmulaRealIndex")
}

// Tests the stock and takes nothing. With needs of 10 and 5, a player holding 10 and 4 gets -1. A
// null player, a missing item area or an unknown material also gives -1.
int32_t CFurnitureManufactureManager::CheckManufactPay_Material(KPlayerBase* player, int32_t type, int32_t listKind,
                                                                int32_t index) {
    K_GUARD_BEGIN
    const SFurnitureManufactData* formula = nullptr;
    if (!player || GetManufactDataByIDIndex(type, listKind, index, formula) != 0) return -1;
    const CItemAreaMain* area = KPlayerFace(player).GetItemAreaMain();
    for (uint32_t i = 0; i < formula->nOptionCount && i < uint32_t(SFurnitureManufactData::kMaxMaterials); ++i) {
        if (!KnownItem(formula->zunMaterialID[i])) return -1;
        if (!area || area->GetTotalPushedByItemID(formula->zunMaterialID[i]) < int32_t(formula->zwMaterialCount[i]))
            return -1;
    }
    return 0;
    K_GUARD_END(u"CFurnitureManufactureManager::CheckManufactPay_Material")
}
