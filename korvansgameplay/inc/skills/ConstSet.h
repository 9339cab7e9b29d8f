#pragma once
// The additive-attribute numbering that items, states and talents share.
//
// SConstSet: an attribute set, a plain record. Six 32-bit values for the
// types 0-5, then one 16-bit value for each type 11-92, in type order.
// Types 6-10 and those above 92 hold nothing: they read 0 and adding to
// them does nothing. A 16-bit value reads sign-extended (0xFFFF is -1).
#include <climits>
#include <cstdint>
#include <utility>

struct SConstSet {
    static constexpr int32_t kWideTypes = 6;
    static constexpr int32_t kFirstNarrowType = 11;
    static constexpr int32_t kLastNarrowType = 92;

    int32_t m_nValue[kWideTypes] = {};
    int16_t m_sValue[kLastNarrowType - kFirstNarrowType + 1] = {};

    static void Clear(SConstSet& set) { set = SConstSet{}; }
    static int32_t HeldTo32(int64_t value) {
        return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
    }
    int32_t GetValue(int32_t type) const {
        if (type >= 0 && type < kWideTypes) return m_nValue[type];
        if (type >= kFirstNarrowType && type <= kLastNarrowType) return m_sValue[type - kFirstNarrowType];
        return 0;
    }
    // The status resistances, types 61-82 (a rate and a power for each of
    // the eleven effects): set to 0, and the other set's values added type
    // by type (16-bit sums).
    static constexpr int32_t kFirstResistType = 61;
    static constexpr int32_t kLastResistType = 82;
    static void ClearResistTypes(SConstSet& set) {
        for (int32_t t = kFirstResistType; t <= kLastResistType; ++t) set.m_sValue[t - kFirstNarrowType] = 0;
    }
    static void AddResistTypes(SConstSet& set, const SConstSet& other) {
        for (int32_t t = kFirstResistType; t <= kLastResistType; ++t)
            set.m_sValue[t - kFirstNarrowType] =
                int16_t(set.m_sValue[t - kFirstNarrowType] + other.m_sValue[t - kFirstNarrowType]);
    }
    // Adds (type, value) pairs. A 32-bit sum (types 0-5) is taken in 64 bits
    // and held to the 32-bit range: the values come partly from the server
    // (an item's additive entries), and a wrapped sum would show a huge
    // bonus as a negative one.
    static void AddAdditiveList(SConstSet& set, const std::pair<int32_t, int32_t>* pairs, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t type = pairs[i].first;
            if (type >= 0 && type < kWideTypes)
                set.m_nValue[type] = HeldTo32(int64_t(set.m_nValue[type]) + pairs[i].second);
            else if (type >= kFirstNarrowType && type <= kLastNarrowType)
                set.m_sValue[type - kFirstNarrowType] = int16_t(set.m_sValue[type - kFirstNarrowType] + pairs[i].second);
        }
    }
};

// Invested attribute points (and the five base attributes of a career
// plus them), in the order STR, INT, CON, AGI, SPR.
struct SConstPoint {
    int16_t STR = 0;
    int16_t INT = 0;
    int16_t CON = 0;
    int16_t AGI = 0;
    int16_t SPR = 0;

    // The points one value costs: the k-th block of ten (k from 0) costs
    // k + 1 a point; after twenty blocks (200 points, 2100) the rest is
    // free. A negative value costs nothing.
    static int32_t GetUsedPoint(int32_t value);
    // The cost of all five values.
    int32_t GetUsedPoint() const;
    bool operator==(const SConstPoint&) const = default;
};

// The additive numbers the statistics name.
enum EAdditiveType : int32_t {
    EAT_HP = 0, EAT_MP = 1, EAT_PHYATKVAL = 2, EAT_PHYDEFVAL = 3, EAT_MAGATKVAL = 4, EAT_MAGDEFVAL = 5,
    EAT_STR = 11, EAT_CON = 12, EAT_AGI = 13, EAT_INT = 14, EAT_SPR = 15,
    EAT_PHYATK = 16, EAT_PHYDEF = 17, EAT_PHYACC = 18, EAT_PHYAVO = 19, EAT_CRITRATE = 20,
    EAT_CRITINCRMULTI = 21, EAT_MAGATK = 22, EAT_MAGDEF = 23, EAT_MAGACC = 24, EAT_MAGAVO = 25,
    EAT_MAGCRITRATE = 26, EAT_MAGCRITIMULTI = 27, EAT_MATATKEARTH = 28, EAT_MATATKPHY = 35,
    EAT_MATDEFEARTH = 36, EAT_MATDEFPHY = 43, EAT_RUNRATE = 44, EAT_ATKRATE = 45, EAT_BLOCKRATE = 46,
    EAT_PHYDAMRANGE = 47, EAT_MAGDAMRANGE = 48, EAT_DECPHYCRITRATE = 57, EAT_DECMAGCRITRATE = 58,
    EAT_ACCMAXHPRATE = 59, EAT_ACCMAXMPRATE = 60, EAT_FIRSTSTATUSRES = SConstSet::kFirstResistType, EAT_LASTSTATUSRES = SConstSet::kLastResistType,
    EAT_PHYACCRATEFINCALVAL = 89, EAT_PHYAVORATEFINCALVAL = 90, EAT_MAGACCRATEFINCALVAL = 91,
    EAT_MAGAVORATEFINCALVAL = 92,
};

// Writable access to one value of a set (for the sums that store rather
// than add). Types 6-10 and those above 92 are ignored.
inline void SetConstValue(SConstSet& set, int32_t type, int32_t value) {
    if (type >= 0 && type < SConstSet::kWideTypes)
        set.m_nValue[type] = value;
    else if (type >= SConstSet::kFirstNarrowType && type <= SConstSet::kLastNarrowType)
        set.m_sValue[type - SConstSet::kFirstNarrowType] = int16_t(value);
}
inline void AddConstValue(SConstSet& set, int32_t type, int32_t value) {
    SetConstValue(set, type, set.GetValue(type) + value);
}

// The display kind of a merge attribute: 2 (tenths of a percent, "%1.1f%%")
// for the numbers 0-23, 1 (whole percents) for 24 and 25; 0. Any other
// number gives the kind 4 and -1.
int GetMergeAttrKind(uint32_t mergeAttr, int32_t& kind);
