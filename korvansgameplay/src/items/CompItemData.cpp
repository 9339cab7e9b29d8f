// The item record: copy and clear rules, accessors and identification.
// The wire forms are in CompItemData_Wire.cpp.
#include "items/CompItemData.h"

#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "ui/KWindowManager.h"

// ---------------------------------------------------------------- grow block

void SGROWWEAPONDATA::Reset() {
    // Empties the block in place without freeing it, so a record that is cleared and refilled
    // keeps its allocation. A field added to the block has to be added here and in operator== as
    // well.
    K_GUARD_BEGIN
    byLev = 0;
    std::memset(arrbyGrowAttr, 0, sizeof(arrbyGrowAttr));
    unExp = 0;
    wGrowAttr = 0;
    wPhyAtk1 = wMagAtk2 = wPhyAtk2 = wMagAtk1 = 0;
    wBefPhyAtk = wBefMagAtk = 0;
    vecwTalentID.Resize(0);
    vecwGrowValue1.Resize(0);
    vecoGrowPair1.Resize(0);
    vecoGrowPair2.Resize(0);
    vecwGrowValue2.Resize(0);
    vecoTalent_Rank.Resize(0);
    vecwGrowValue3.Resize(0);
    vecbyGrowValue.Resize(0);
    K_GUARD_END(u"SGROWWEAPONDATA::Reset")
}

namespace {

// Compares position by position, so the same entries in another order count as different: {3, 5}
// does not equal {5, 3}.
template <class T>
bool SameList(const KVector<T>& a, const KVector<T>& b) {
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 0; i < a.Count(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

}  // namespace

// The plain values come first and the lists last, so most of the work is skipped as soon as one
// value differs.
bool SGROWWEAPONDATA::operator==(const SGROWWEAPONDATA& o) const {
    return byLev == o.byLev && std::memcmp(arrbyGrowAttr, o.arrbyGrowAttr, sizeof(arrbyGrowAttr)) == 0 &&
           unExp == o.unExp && wGrowAttr == o.wGrowAttr && wPhyAtk1 == o.wPhyAtk1 && wMagAtk2 == o.wMagAtk2 &&
           wPhyAtk2 == o.wPhyAtk2 && wMagAtk1 == o.wMagAtk1 && wBefPhyAtk == o.wBefPhyAtk &&
           wBefMagAtk == o.wBefMagAtk && SameList(vecwTalentID, o.vecwTalentID) &&
           SameList(vecwGrowValue1, o.vecwGrowValue1) && SameList(vecoGrowPair1, o.vecoGrowPair1) &&
           SameList(vecoGrowPair2, o.vecoGrowPair2) && SameList(vecwGrowValue2, o.vecwGrowValue2) &&
           SameList(vecoTalent_Rank, o.vecoTalent_Rank) && SameList(vecwGrowValue3, o.vecwGrowValue3) &&
           SameList(vecbyGrowValue, o.vecbyGrowValue);
}

// ---------------------------------------------------------------- life

CCompItemData::CCompItemData(const CCompItemData& other) { *this = other; }

// The record owns its five optional blocks through raw pointers; they are released here and at the
// start of an assignment.
CCompItemData::~CCompItemData() { FreeBlocks(); }

// The list holds owning pointers, so the entries must be deleted before the list is cut to zero.
// The list itself stays allocated and empty, and GetExtMergeInfo fills only a missing list, not an
// empty one.
void CCompItemData::FreeExtMergeEntries() {
    K_GUARD_BEGIN
    if (!pvecpExtMergeInfo) return;
    for (int32_t i = 0; i < pvecpExtMergeInfo->Count(); ++i) delete (*pvecpExtMergeInfo)[i];
    pvecpExtMergeInfo->Resize(0);
    K_GUARD_END(u"CCompItemData::FreeExtMergeEntries")
}

// Each pointer is set to null after its delete, so a second call does no harm and a block that is
// not built again reads as absent.
void CCompItemData::FreeBlocks() {
    K_GUARD_BEGIN
    delete pRentData;
    pRentData = nullptr;
    delete pvecwMountStone;
    pvecwMountStone = nullptr;
    delete pEquipInfo;
    pEquipInfo = nullptr;
    delete pGrowWeapon;
    pGrowWeapon = nullptr;
    FreeExtMergeEntries();
    delete pvecpExtMergeInfo;
    pvecpExtMergeInfo = nullptr;
    K_GUARD_END(u"CCompItemData::FreeBlocks")
}

// Makes a deep copy, so the two records never share a block. The self test is needed because
// FreeBlocks would otherwise delete the very data to be copied. The copy constructor also comes
// through here, so the block pointers must already be null in a new record.
CCompItemData& CCompItemData::operator=(const CCompItemData& other) {
    K_GUARD_BEGIN
    if (this == &other) return *this;
    // Every block anew: a block the source lacks is missing here too.
    FreeBlocks();
    if (other.pRentData) pRentData = new SITEMRENTDATA(*other.pRentData);
    if (other.pvecwMountStone) pvecwMountStone = new KVector<uint16_t>(*other.pvecwMountStone);
    if (other.pEquipInfo) pEquipInfo = new SEQUIPINFODATA(*other.pEquipInfo);
    if (other.pGrowWeapon) pGrowWeapon = new SGROWWEAPONDATA(*other.pGrowWeapon);
    if (other.pvecpExtMergeInfo) {
        pvecpExtMergeInfo = new KVector<SEXTMERGEINFO*>;
        for (int32_t i = 0; i < other.pvecpExtMergeInfo->Count(); ++i) {
            const SEXTMERGEINFO* entry = (*other.pvecpExtMergeInfo)[i];
            // A null entry is copied as a default one rather than skipped, because the position in
            // the list is the merge kind and later entries must not move up.
            pvecpExtMergeInfo->PushBack(new SEXTMERGEINFO(entry ? *entry : SEXTMERGEINFO{}));
        }
    }
    // The percentages of the last range calculation are not among the copied fields.
    m_sHead = other.m_sHead;
    n64BindUID = other.n64BindUID;
    std::memcpy(arrbyColor, other.arrbyColor, sizeof(arrbyColor));
    wMergeValue = other.wMergeValue;
    wMaxEndurance = other.wMaxEndurance;
    wItemStateUID = other.wItemStateUID;
    bNeedReceiveDirty = other.bNeedReceiveDirty;
    nPaymentUnbindIdx = other.nPaymentUnbindIdx;
    nTimeLimitTicketIdx = other.nTimeLimitTicketIdx;
    nSpecialListIdx = other.nSpecialListIdx;
    nForgeNameIdx = other.nForgeNameIdx;
    nLowerLevIdx = other.nLowerLevIdx;
    return *this;
    K_GUARD_END(u"CCompItemData::operator_set")
}

// Resets the head, item ID included, while ClearExtension alone leaves the item's identity in
// place.
void CCompItemData::Clear() {
    K_GUARD_BEGIN
    m_sHead = SPLAYERITEM{};
    ClearExtension();
    K_GUARD_END(u"CCompItemData::Clear")
}

// Blocks are emptied but stay allocated, so a non-null pointer does not mean that there is data;
// IsRentDataEmpty and IsEquipInfoEmpty look at the contents for that reason. wItemStateUID and the
// five table indexes such as nForgeNameIdx keep their values.
void CCompItemData::ClearExtension() {
    K_GUARD_BEGIN
    if (pRentData) *pRentData = SITEMRENTDATA{};
    if (pvecwMountStone) pvecwMountStone->Resize(0);
    if (pEquipInfo) {
        std::memset(pEquipInfo->arrwBaseValue, 0, sizeof(pEquipInfo->arrwBaseValue));
        pEquipInfo->vecAdditive.Resize(0);
    }
    if (pGrowWeapon) pGrowWeapon->Reset();
    if (pvecpExtMergeInfo)
        for (int32_t i = 0; i < pvecpExtMergeInfo->Count(); ++i)
            if (SEXTMERGEINFO* entry = (*pvecpExtMergeInfo)[i]) *entry = SEXTMERGEINFO{};
    n64BindUID = 0;
    std::memset(arrbyColor, 0, sizeof(arrbyColor));
    wMergeValue = 0;
    wMaxEndurance = 0;
    // Set to 1, not 0, unlike the other plain fields here.
    bNeedReceiveDirty = 1;
    K_GUARD_END(u"CCompItemData::Clear")
}

// ---------------------------------------------------------------- extension accessors

void CCompItemData::SetRentData(const SITEMRENTDATA& rent) {
    // The old block is deleted before the new one is copied, so rent must not refer to this
    // record's own rent block.
    K_GUARD_BEGIN
    delete pRentData;
    pRentData = new SITEMRENTDATA(rent);
    K_GUARD_END(u"CCompItemData::SetRentData")
}

// A missing block and one with neither renter nor end time both count as empty; either value alone
// makes it filled.
int32_t CCompItemData::IsRentDataEmpty() const {
    return !pRentData || (pRentData->n64RenterUID == 0 && pRentData->dwRentEnd == 0) ? 1 : 0;
}

int32_t CCompItemData::GetExtMergeInfo(int32_t kind, SEXTMERGEINFO** out) {
    // The list is created on first use with one default entry for each kind the function options
    // allow. The caller gets a pointer into the record, not a copy, so writes through it change
    // the record and it must not be deleted.
    K_GUARD_BEGIN
    if (out) *out = nullptr;
    int32_t kinds = 0;
    if (CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption)
        kinds = CSysFunctionManager::Instance()->m_pFunctionOption->m_nMAXITEMMERGEKIND;
    if (kinds < kind) return -1;
    if (!pvecpExtMergeInfo) {
        pvecpExtMergeInfo = new KVector<SEXTMERGEINFO*>;
        for (int32_t i = 0; i < kinds; ++i) pvecpExtMergeInfo->PushBack(new SEXTMERGEINFO{});
    }
    // Checked against the list itself and not against the option, since an existing list keeps the
    // length it was built or copied with. A list of 4 entries accepts kinds 0 to 3.
    if (kind < 0 || kind >= pvecpExtMergeInfo->Count()) return -1;
    if (out) *out = (*pvecpExtMergeInfo)[kind];
    return 0;
    K_GUARD_END(u"CCompItemData::GetExtMergeInfo")
}

void CCompItemData::AddMountStone_StoneID(uint16_t stone) {
    K_GUARD_BEGIN
    if (!pvecwMountStone) pvecwMountStone = new KVector<uint16_t>;
    // Stones beyond the limit are dropped without any sign to the caller.
    if (pvecwMountStone->Count() >= kMaxMountStone) return;
    pvecwMountStone->PushBack(stone);
    K_GUARD_END(u"CCompItemData::AddMountStone_StoneID")
}

// An index outside the list gives 0, the same as a stored 0, so callers that must tell them apart
// need to check the count.
uint16_t CCompItemData::GetMountStone_StoneID(int32_t index) const {
    K_GUARD_BEGIN
    if (!pvecwMountStone || index < 0 || index >= pvecwMountStone->Count()) return 0;
    return (*pvecwMountStone)[index];
    K_GUARD_END(u"CCompItemData::GetMountStone_StoneID")
}

// Returns the position of the first hole that is filled, or -1. The list is read without a null
// test of its own, so GetMountStoneCount has to give 0 while there is no list.
int32_t CCompItemData::FindFirstMountStone() const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < GetMountStoneCount(); ++i)
        if ((*pvecwMountStone)[i] != kEmptyHole) return i;
    return -1;
    K_GUARD_END(u"CCompItemData::FindFirstMountStone")
}

// An out-of-range number stores nothing but still leaves the block allocated, and
// SetupEquipmentDefaultValue refuses a record that has one.
void CCompItemData::SetEquipInfo_AdditiveValue(int32_t number, uint16_t value) {
    K_GUARD_BEGIN
    if (!pEquipInfo) pEquipInfo = new SEQUIPINFODATA;
    if (number >= 0 && number < 5) pEquipInfo->arrwBaseValue[number] = value;
    K_GUARD_END(u"CCompItemData::SetEquipInfo_AdditiveValue")
}

void CCompItemData::AddEquipInfo_AdditiveData(const SEQUIPADDITIVE& entry) {
    K_GUARD_BEGIN
    if (!pEquipInfo) pEquipInfo = new SEQUIPINFODATA;
    // Entries beyond the limit are dropped silently.
    if (pEquipInfo->vecAdditive.Count() >= kMaxAdditive) return;
    pEquipInfo->vecAdditive.PushBack(entry);
    K_GUARD_END(u"CCompItemData::AddEquipInfo_AdditiveData")
}

uint16_t CCompItemData::GetEquipInfo_AdditiveValue(int32_t number) const {
    K_GUARD_BEGIN
    if (!pEquipInfo || number < 0 || number >= 5) return 0;
    return pEquipInfo->arrwBaseValue[number];
    K_GUARD_END(u"CCompItemData::GetEquipInfo_AdditiveValue")
}

// On success out points into the record's own list, so it is valid only until that list changes or
// the block is freed.
int32_t CCompItemData::GetEquipInfo_AdditiveData(int32_t index, const SEQUIPADDITIVE** out) const {
    K_GUARD_BEGIN
    if (out) *out = nullptr;
    if (!pEquipInfo || index < 0 || index >= pEquipInfo->vecAdditive.Count()) return -1;
    if (out) *out = &pEquipInfo->vecAdditive[index];
    return 0;
    K_GUARD_END(u"CCompItemData::GetEquipInfo_AdditiveData")
}

// A block with five zero values and no additive entries counts as empty, the same as no block at
// all, which is the state ClearExtension leaves behind.
int32_t CCompItemData::IsEquipInfoEmpty() const {
    K_GUARD_BEGIN
    if (!pEquipInfo) return 1;
    for (uint16_t v : pEquipInfo->arrwBaseValue)
        if (v) return 0;
    return pEquipInfo->vecAdditive.Count() == 0 ? 1 : 0;
    K_GUARD_END(u"CCompItemData::IsEquipInfoEmpty")
}

// Creates the block on first request. The record keeps ownership, so the caller must not delete
// the result.
SGROWWEAPONDATA* CCompItemData::EnsureGrowWeapon() {
    if (!pGrowWeapon) pGrowWeapon = new SGROWWEAPONDATA;
    return pGrowWeapon;
}

// ---------------------------------------------------------------- identification

namespace {

// Put together, the tests accept classes 0 to 15, 100 to 105, 107 to 114 and 116; 106 and 115 are
// left out.
bool IsEquipmentClass(uint16_t c) {
    return (c >= 109 && c <= 113) || c < 16 || (c >= 100 && c <= 105) || c == 107 || c == 108 || c == 114 ||
           c == 116;
}

// A fraction added to the ranges below, so 0.05 shifts them by five percentage points. It is 0
// while the function options are missing.
float AssurePlus() {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0.0f;
    return CSysFunctionManager::Instance()->m_pFunctionOption->m_fIDENTIFYASSUREPLUS;
}

// Selects between the two range forms: with the switch on, ranges are built by Additive; with it
// off, mostly by Symmetric.
bool ChinaRules() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEIDENTIFYEQUIPMENTCHINAONLY); }

// nearest(x): x stored as a single-precision number, then floor(x + 0.5).
int32_t Nearest(double x) { return int32_t(std::floor(double(float(x)) + 0.5)); }

// The two forms of a range; g, lo and hi are single-precision numbers whose
// sums and products are formed in double precision.
struct SRange {
    // minimum and maximum are finished attribute values, while lo and hi are the matching whole
    // percentages relative to the starting value.
    int32_t minimum, maximum, lo, hi;
};

// Both ends are measured upwards from v. The magnitude of v is used, so a negative value also
// moves up. With v = 100, g = 0, lo = 0.02f and hi = 0.1f the range is 101 to 110: 0.02f lies just
// below 0.02, and 1.9999999 is cut to 1, while the percentage still rounds to 2. Using double
// constants would change such results.
SRange Additive(int32_t v, float g, float lo, float hi) {
    const double m = double(std::fabs(float(v)));
    return {v + int32_t(std::trunc(m * (double(g) + double(lo)))), v + int32_t(std::trunc(m * (double(g) + double(hi)))),
            Nearest((double(g) + double(lo)) * 100.0), Nearest((double(g) + double(hi)) * 100.0)};
}

// The range reaches below and above v, and g lifts both ends. With v = 200, g = 0.05 and lo = hi =
// 0.1 the minimum is 200 - 10 = 190 and the maximum 200 + 30 = 230, with percentages -5 and 15. If
// g is larger than lo, the minimum lies above v.
SRange Symmetric(int32_t v, float g, float lo, float hi) {
    const double m = double(std::fabs(float(v)));
    return {v - int32_t(std::trunc(m * (double(lo) - double(g)))), v + int32_t(std::trunc(m * (double(hi) + double(g)))),
            Nearest((double(g) - double(lo)) * 100.0), Nearest((double(g) + double(hi)) * 100.0)};
}

// These types get the wider ranges in each of the calculations below.
bool IsGrowAttr(uint32_t t) { return t >= 11 && t <= 15; }
// These types never receive the plus. Under the additive rules their range shrinks to v itself;
// under the other rules they are treated like ordinary types with g = 0.
bool IsFixedAttr(uint32_t t) { return t == 47 || t == 48; }

}  // namespace

// Fills the equipment block from the item tables, and only for a record without one, so existing
// values are never overwritten. Both lookups come before the allocation, so a failure returns -1
// with the record unchanged.
int32_t CCompItemData::SetupEquipmentDefaultValue() {
    K_GUARD_BEGIN
    if (pEquipInfo || !CItemManager::Exists()) return -1;
    const SITEMATTR* attr = nullptr;
    if (CItemManager::Instance()->GetItemData(GetItemID(), attr) != 0 || !attr || !IsEquipmentClass(attr->wClassify))
        return -1;
    const SEQUIPMENTATTR* equipment = nullptr;
    if (CItemManager::Instance()->GetEquipmentData(GetItemID(), equipment) != 0 || !equipment) return -1;
    pEquipInfo = new SEQUIPINFODATA;
    // The slot order is fixed: two attacks, two defences, then the hole count. The table values
    // are cut to 16 bits.
    pEquipInfo->arrwBaseValue[0] = uint16_t(equipment->nAttack1);
    pEquipInfo->arrwBaseValue[1] = uint16_t(equipment->nAttack2);
    pEquipInfo->arrwBaseValue[2] = uint16_t(equipment->nDefence1);
    pEquipInfo->arrwBaseValue[3] = uint16_t(equipment->nDefence2);
    pEquipInfo->arrwBaseValue[4] = uint16_t(equipment->nMaxHole);
    // Pushes directly, so the limit in AddEquipInfo_AdditiveData does not apply. A negative table
    // value is stored as its unsigned equivalent: -5 becomes 4294967291.
    for (const SADDONDATA& addOn : equipment->vecAddOn)
        pEquipInfo->vecAdditive.PushBack(SEQUIPADDITIVE{addOn.unType, uint32_t(addOn.nValue)});
    return 0;
    K_GUARD_END(u"CCompItemData::SetupEquipmentDefaultValue")
}

int32_t CCompItemData::IsItemEverIdentified() const {
    // Builds a second record with the same item ID, fills it with the table defaults and compares.
    // The result is 0 only when the five values and the additive list, order included, match. An
    // item without defaults, or a record without an equipment block, also gives 1.
    K_GUARD_BEGIN
    CCompItemData defaults;
    defaults.SetItemID(GetItemID());
    if (defaults.SetupEquipmentDefaultValue() != 0 || !pEquipInfo) return 1;
    const SEQUIPINFODATA& a = *pEquipInfo;
    const SEQUIPINFODATA& b = *defaults.pEquipInfo;
    for (int i = 0; i < 5; ++i)
        if (a.arrwBaseValue[i] != b.arrwBaseValue[i]) return 1;
    return SameList(a.vecAdditive, b.vecAdditive) ? 0 : 1;
    K_GUARD_END(u"CCompItemData::IsItemEverIdentified")
}

namespace {
// The range operations hand their percentages to the identify window when
// it exists; its after-identification text reads them after each call.
void TellIdentifyWindow(int32_t low, int32_t high) {
    // Without the window nothing is passed on, but the callers have already stored the same
    // percentages in the record.
    if (!KWindowManager::Exists()) return;
    if (auto* dialog = KWindowManager::Instance()->FindDialog<KOrvanEquipIdentifyDlg>(KOrvanEquipIdentifyDlg::kKind))
        dialog->SetCapRangePercent(low, high);
}
}  // namespace

int32_t CCompItemData::GetEquipCapRangeValue(uint32_t t, int32_t v, int32_t& minimum, int32_t& maximum) const {
    // Works out how far identification can move value v of attribute type t. The type picks the
    // width, the switch picks the form, and the result is always 0.
    K_GUARD_BEGIN
    const float g = IsFixedAttr(t) ? 0.0f : AssurePlus();
    SRange r{};
    if (ChinaRules()) {
        if (IsGrowAttr(t))
            r = Additive(v, g, 0.02f, 0.3f);
        else if (IsFixedAttr(t))
            r = Additive(v, g, 0.0f, 0.0f);
        else
            r = Additive(v, g, 0.02f, 0.1f);
    } else {
        if (IsGrowAttr(t))
            r = Symmetric(v, g, 0.4f, 0.4f);
        else
            r = Symmetric(v, g, 0.1f, 0.1f);
    }
    minimum = r.minimum;
    maximum = r.maximum;
    // Kept even though the method is const. Each call overwrites the pair, so a reader has to take
    // it before asking about the next attribute.
    m_nLastRangePercentLo = r.lo;
    m_nLastRangePercentHi = r.hi;
    TellIdentifyWindow(r.lo, r.hi);
    return 0;
    K_GUARD_END(u"CCompItemData::GetEquipCapRangeValue")
}

int32_t CCompItemData::GetEquipCapRangeValueByIdentifyQualityCard(uint32_t t, int32_t v, int32_t& minimum,
                                                                  int32_t& maximum, int32_t card) const {
    // The switch is tested before the card, so under the additive rules even an invalid card goes
    // to the Ver2 method, which then falls back to the plain range just as this one does.
    K_GUARD_BEGIN
    if (ChinaRules()) return GetEquipCapRangeValueByIdentifyQualityCard_Ver2(t, v, minimum, maximum, card);
    if (card < 1 || card > 3) return GetEquipCapRangeValue(t, v, minimum, maximum);
    const float g = IsFixedAttr(t) ? 0.0f : AssurePlus();
    SRange r{};
    // Cards 1 and 2 widen the range around v, while card 3 changes to the additive form, so with g
    // = 0 a positive value cannot drop. For a growth type with v = 100 and g = 0, card 2 gives 70
    // to 150 and card 3 gives 100 to 160.
    if (IsGrowAttr(t)) {
        r = card == 1 ? Symmetric(v, g, 0.35f, 0.45f) : card == 2 ? Symmetric(v, g, 0.3f, 0.5f) : Additive(v, g, 0.0f, 0.6f);
    } else {
        r = card == 1 ? Symmetric(v, g, 0.09f, 0.11f)
                      : card == 2 ? Symmetric(v, g, 0.07f, 0.13f) : Additive(v, g, 0.0f, 0.15f);
    }
    minimum = r.minimum;
    maximum = r.maximum;
    m_nLastRangePercentLo = r.lo;
    m_nLastRangePercentHi = r.hi;
    TellIdentifyWindow(r.lo, r.hi);
    return 0;
    K_GUARD_END(u"CCompItemData::GetEquipCapRangeValueByIdentifyQualityCard")
}

int32_t CCompItemData::GetEquipCapRangeValueByIdentifyQualityCard_Ver2(uint32_t t, int32_t v, int32_t& minimum,
                                                                       int32_t& maximum, int32_t card) const {
    K_GUARD_BEGIN
    if (card < 1 || card > 3) return GetEquipCapRangeValue(t, v, minimum, maximum);
    const float g = IsFixedAttr(t) ? 0.0f : AssurePlus();
    // The row is the card less one, the columns are the low and high fractions; the check above
    // keeps the row within 0 to 2. Card 2 reads {0.2, 0.5} for a growth type, so v = 100 with g =
    // 0 gives 120 to 150.
    static const float kGrow[3][2] = {{0.1f, 0.4f}, {0.2f, 0.5f}, {0.3f, 0.6f}};
    static const float kOther[3][2] = {{0.05f, 0.13f}, {0.08f, 0.16f}, {0.12f, 0.2f}};
    SRange r{};
    if (IsGrowAttr(t))
        r = Additive(v, g, kGrow[card - 1][0], kGrow[card - 1][1]);
    else if (IsFixedAttr(t))
        r = Additive(v, g, 0.0f, 0.0f);
    else
        r = Additive(v, g, kOther[card - 1][0], kOther[card - 1][1]);
    minimum = r.minimum;
    maximum = r.maximum;
    m_nLastRangePercentLo = r.lo;
    m_nLastRangePercentHi = r.hi;
    TellIdentifyWindow(r.lo, r.hi);
    return 0;
    K_GUARD_END(u"CCompItemData::GetEquipCapRangeValueByIdentifyQualityCard_Ver2")
}

// Finds the range for the hole count from the equipment rank. At rank 3 the tables hold 1 and 4,
// so v = 0 gives 1 to 4 and v = 3 gives 3 to 4. Unlike the other range methods it neither stores
// percentages nor tells the identify window.
int32_t CCompItemData::GetEquipCapRangeValue_CanPunchHold(int32_t v, int32_t& minimum, int32_t& maximum) const {
    K_GUARD_BEGIN
    static const int32_t kMinHole[10] = {0, 0, 1, 1, 1, 0, 1, 1, 0, 0};
    static const int32_t kMaxHole[10] = {0, 1, 2, 4, 5, 0, 4, 5, 0, 0};
    // Set before the first return, so each failure leaves both outputs at 0.
    minimum = maximum = 0;
    if (!CItemManager::Exists()) return -1;
    const SITEMATTR* attr = nullptr;
    const SEQUIPMENTATTR* equipment = nullptr;
    if (CItemManager::Instance()->GetItemData(GetItemID(), attr) != 0 || !attr) return -1;
    if (CItemManager::Instance()->GetEquipmentData(GetItemID(), equipment) != 0 || !equipment) return -1;
    const uint8_t rank = equipment->byEquipRank;
    // The rank indexes two tables of ten entries; being unsigned, it needs only the upper test.
    if (rank > 9) return -1;
    // Other classes keep the range 0 to 0 and still return 0, so success alone does not mean that
    // the item can have holes.
    if (attr->wClassify < 16 || attr->wClassify == 109 || attr->wClassify == 110) {
        minimum = v > kMinHole[rank] ? v : kMinHole[rank];
        maximum = kMaxHole[rank];
    }
    return 0;
    K_GUARD_END(u"CCompItemData::GetEquipCapRangeValue_CanPunchHold")
}
