#pragma once
// The additive-attribute numbering that items, states and talents share.
//
// SConstSet: an attribute set, a plain record. Six 32-bit values for the
// types 0-5, then one 16-bit value for each type 11-92, in type order.
// Types 6-10 and those above 92 hold nothing: they read 0 and adding to
// them does nothing. A 16-bit value reads sign-extended (0xFFFF is -1).
#include <cstdint>
#include <utility>

struct SConstSet {
    static constexpr int32_t kWideTypes = 6;
    static constexpr int32_t kFirstNarrowType = 11;
    static constexpr int32_t kLastNarrowType = 92;

    int32_t m_nValue[kWideTypes] = {};
    int16_t m_sValue[kLastNarrowType - kFirstNarrowType + 1] = {};

    static void Clear(SConstSet& set) { set = SConstSet{}; }
    int32_t GetValue(int32_t type) const {
        if (type >= 0 && type < kWideTypes) return m_nValue[type];
        if (type >= kFirstNarrowType && type <= kLastNarrowType) return m_sValue[type - kFirstNarrowType];
        return 0;
    }
    // Adds (type, value) pairs.
    static void AddAdditiveList(SConstSet& set, const std::pair<int32_t, int32_t>* pairs, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t type = pairs[i].first;
            if (type >= 0 && type < kWideTypes)
                set.m_nValue[type] += pairs[i].second;
            else if (type >= kFirstNarrowType && type <= kLastNarrowType)
                set.m_sValue[type - kFirstNarrowType] = int16_t(set.m_sValue[type - kFirstNarrowType] + pairs[i].second);
        }
    }
};

// The display kind of a merge attribute: 2 (tenths of a percent, "%1.1f%%")
// for the numbers 0-23, 1 (whole percents) for 24 and 25; 0. Any other
// number gives the kind 4 and -1.
int GetMergeAttrKind(uint32_t mergeAttr, int32_t& kind);
