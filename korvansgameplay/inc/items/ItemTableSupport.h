#pragma once
// Small helpers shared by the item table loaders (CItemManager,
// CWeaponManager, CDefenseManager): the conversions of a cell and scratch
// arrays for splitting a cell into parts. Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KWideChar.h"

namespace ItemTable {

// The source name the fatal reports of the item tables carry.
inline constexpr const char16_t* kSource = u"src\\ItemManager";

// The C library's wide conversion to long, 32 bits (the caller cuts it to its field).
inline int32_t Int(const KBasicString& cell) { return KWtol(cell.c_str()); }
inline float Float(const KBasicString& cell) { return float(KWtof(cell.c_str())); }
// True exactly for "1", "TRUE", "true" and "True".
inline uint32_t Bool(const KBasicString& cell) { return ParseBoolString(cell) ? 1u : 0u; }

// One of three scratch arrays of parts (a cell is split into slot 0, a part
// of it into slot 1 or 2), so that splitting a row allocates nothing new once
// the strings have grown.
class Parts {
public:
    static constexpr int32_t kMax = 100;
    explicit Parts(int slot) : m_pParts(Storage(slot).data()) {}
    // KParseWideStringToToken: at most maxParts parts (0 for an empty cell).
    int32_t Split(const KBasicString& cell, char16_t delimiter, int32_t maxParts) {
        return KParseWideStringToToken(cell.c_str(), m_pParts, delimiter, maxParts < kMax ? maxParts : kMax);
    }
    const KBasicString& operator[](int32_t i) const { return m_pParts[i]; }
    KBasicString& operator[](int32_t i) { return m_pParts[i]; }

private:
    static std::array<KBasicString, kMax>& Storage(int slot) {
        static std::array<std::array<KBasicString, kMax>, 3> storage;
        return storage[size_t(slot)];
    }
    KBasicString* m_pParts;
};

}  // namespace ItemTable
