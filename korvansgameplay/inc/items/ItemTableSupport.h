#pragma once
// Small helpers shared by the item table loaders (CItemManager,
// CWeaponManager, CDefenseManager): the conversions of a cell and scratch
// arrays for splitting a cell into parts. Main thread only.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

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

// The parts of a cell as views into it, cut exactly where Parts::Split
// cuts them (KSplitWideStringView over the cell up to its first
// terminator; at most maxParts parts, capped at Parts::kMax; none for an
// empty cell), handed to `onPart` in order. Nothing is copied: for the
// cells whose parts are only read as numbers, compared or copied once.
// `onPart` returns false to stop early. Returns the number of parts handed
// over.
template <class F>
int32_t ForEachPart(std::u16string_view cell, char16_t delimiter, int32_t maxParts, F&& onPart) {
    std::array<std::u16string_view, Parts::kMax> parts;
    const int32_t count =
        KSplitWideStringView(cell, parts.data(), delimiter, maxParts < Parts::kMax ? maxParts : Parts::kMax);
    for (int32_t i = 0; i < count; ++i)
        if (!onPart(parts[size_t(i)])) return i + 1;
    return count;
}
// A string cell: its parts up to its first terminator, as above.
template <class F>
int32_t ForEachPart(const KBasicString& cell, char16_t delimiter, int32_t maxParts, F&& onPart) {
    return ForEachPart(std::u16string_view(cell.c_str()), delimiter, maxParts, std::forward<F>(onPart));
}

// The number of parts Parts::Split would find.
inline int32_t PartCount(const KBasicString& cell, char16_t delimiter, int32_t maxParts) {
    return ForEachPart(cell, delimiter, maxParts, [](std::u16string_view) { return true; });
}

// Int of a part (or of a cell read as a view into its line) as a string of
// its own would give it. One to nine plain digits are read straight off;
// anything else (a sign, blanks, more digits, other units) goes through
// the C library's conversion of a terminated copy.
inline int32_t PartInt(std::u16string_view part) {
    if (!part.empty() && part.size() <= 9) {
        int32_t value = 0;
        size_t i = 0;
        for (; i < part.size() && KIsWDigit(part[i]); ++i) value = value * 10 + int32_t(part[i] - u'0');
        if (i == part.size()) return value;
    }
    constexpr size_t kShort = 64;
    if (part.size() >= kShort) return Int(KBasicString(part));
    char16_t text[kShort];
    part.copy(text, part.size());
    text[part.size()] = 0;
    return KWtol(text);
}
// Float of a part as a string of its own would give it.
inline float PartFloat(std::u16string_view part) {
    constexpr size_t kShort = 64;
    if (part.size() >= kShort) return Float(KBasicString(part));
    char16_t text[kShort];
    part.copy(text, part.size());
    text[part.size()] = 0;
    return float(KWtof(text));
}
// Bool of a part: true exactly for "1", "TRUE", "true" and "True".
inline uint32_t PartBool(std::u16string_view part) {
    return part == u"1" || part == u"TRUE" || part == u"true" || part == u"True" ? 1u : 0u;
}

}  // namespace ItemTable
