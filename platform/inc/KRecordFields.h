#pragma once
// One field list per record, for reading and for writing. A record of a
// file or a message names its fields once, in their order on the wire:
//
//     struct SWarpArrivalRecord {
//         uint8_t byReserved = 0;
//         uint8_t byOtherMap = 0;
//         uint16_t wReserved = 0;
//         uint32_t dwMapID = 0;
//
//         template <class F>
//         void Fields(F& f) { f(byReserved, byOtherMap, wReserved, dwMapID); }
//     };
//
// and ReadFields / WriteFields walk that list with a KFieldReader over a
// KByteReader or a KFieldWriter over a KByteWriter, so the two directions
// cannot drift apart. (The writer calls Fields on the record it was given
// as const: it only reads the fields.)
//
// What a list may hold, besides the record's own fields:
//   - integers of any width (char and char16_t too), float, double, enums:
//     little-endian, their own width;
//   - C arrays and std::array of those, element by element (bytes at once);
//   - records that have a Fields of their own, and arrays of them;
//   - KPad{n}: n bytes that belong to nobody: skipped when read, zeros when
//     written;
//   - KAt{offset}: pads up to an offset counted from the record's start, for
//     records of a fixed layout whose fields sit at given offsets (an offset
//     behind the position is a wrong list: the reader or writer fails);
//   - KNeeds{n}: the record takes n bytes: when fewer are left the reader
//     fails before it reads any field (nothing for the writer);
//   - KWideField{units, text}: a text in a field of a fixed number of UTF-16
//     units (cut and zero-filled when written, ends at the first zero unit
//     when read);
//   - KZeroEndedText{text}: UTF-16 units up to a zero unit that ends the
//     text (a text that runs to the end of a message);
//   - KCounted<Count>(items): a count of type Count, then that many items
//     (a count over what is left, or a list longer than Count holds,
//     fails);
//   - KCountedBy(count, items): that many items, whose count is a field of
//     the record listed before them (a head's count with other fields
//     between): read, a count over what is left fails; written, a count
//     that is not the list's size fails (the record states its count once,
//     the writer checks it).
//   - KBitsBy(count, items): that many items, whose count is a field listed
//     before them, packed bit after bit with nothing between them (least
//     significant bit first), the block ending at a whole byte: an item
//     names its bit fields once, with BitFields(F& f) calling f(value,
//     width) for each. Read, a block over what is left fails; written, a
//     count that is not the list's size, or a value wider than its field,
//     fails.
//   - KSizedBy(size, field): a field (a KCountedBy list, say) that takes
//     'size' bytes, a field of the record listed before it: read, a size
//     over what is left, or a field that does not take exactly that many,
//     fails; written, a size that is not the field's bytes fails.
//     KSizeOfField(field) answers those bytes, for whoever sets the size.
//   - KSizedList<Size>(items, own): a size of type Size counting bytes (the
//     size's own 'own' bytes included), then the items of one fixed size
//     that fit in it; bytes of a last item that does not fit whole are left
//     unread. Read, a size under 'own' or items past what is left fail;
//     written, the size is the items' bytes and 'own'.
//
// The reader keeps the byte reader's sticky failure: once a field does not
// fit, the reader is failed for good and every later field reads as zero
// (empty), so a caller reads the whole record and tests Ok() once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "KByteOrder.h"

struct KPad {
    size_t bytes;
};
struct KAt {
    size_t offset;
};
struct KNeeds {
    size_t bytes;
};
struct KWideField {
    size_t units;
    std::u16string& text;
};
struct KZeroEndedText {
    std::u16string& text;
};
template <class Count, class Item>
struct KCountedList {
    std::vector<Item>& items;
};
template <class Count, class Item>
KCountedList<Count, Item> KCounted(std::vector<Item>& items) {
    static_assert(std::is_integral_v<Count>, "a list's count is an integer");
    return {items};
}
template <class Count, class Item>
struct KCountedByList {
    Count& count;
    std::vector<Item>& items;
};
template <class Count, class Item>
KCountedByList<Count, Item> KCountedBy(Count& count, std::vector<Item>& items) {
    static_assert(std::is_integral_v<Count>, "a list's count is an integer");
    return {count, items};
}

template <class Count, class Item>
struct KBitsByList {
    Count& count;
    std::vector<Item>& items;
};
template <class Count, class Item>
KBitsByList<Count, Item> KBitsBy(Count& count, std::vector<Item>& items) {
    static_assert(std::is_integral_v<Count>, "a list's count is an integer");
    return {count, items};
}
template <class Size, class Field>
struct KSizedByField {
    Size& size;
    Field field;
};
template <class Size, class Field>
KSizedByField<Size, Field> KSizedBy(Size& size, Field field) {
    static_assert(std::is_integral_v<Size>, "a size is an integer");
    return {size, field};
}
template <class Size, class Item>
struct KSizedListOf {
    std::vector<Item>& items;
    size_t own;
};
template <class Size, class Item>
KSizedListOf<Size, Item> KSizedList(std::vector<Item>& items, size_t own) {
    static_assert(std::is_integral_v<Size>, "a size is an integer");
    return {items, own};
}

namespace record_fields_detail {
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsCounted : std::false_type {};
template <class C, class I>
struct IsCounted<KCountedList<C, I>> : std::true_type {};
template <class C>
constexpr bool NegativeCount(C count) {
    if constexpr (std::is_signed_v<C>) return count < 0;
    else return false;
}
template <class T>
struct IsCountedBy : std::false_type {};
template <class C, class I>
struct IsCountedBy<KCountedByList<C, I>> : std::true_type {};
template <class T>
struct IsBitsBy : std::false_type {};
template <class C, class I>
struct IsBitsBy<KBitsByList<C, I>> : std::true_type {};
template <class T>
struct IsSizedBy : std::false_type {};
template <class S, class F>
struct IsSizedBy<KSizedByField<S, F>> : std::true_type {};
template <class T>
struct IsSizedList : std::false_type {};
template <class S, class I>
struct IsSizedList<KSizedListOf<S, I>> : std::true_type {};

// The bits of one item of a KBitsBy list.
struct BitWidths {
    size_t bits = 0;
    template <class T>
    void operator()(T&, int width) {
        bits += size_t(width);
    }
};
template <class Item>
size_t ItemBits() {
    Item item{};
    BitWidths widths;
    item.BitFields(widths);
    return widths.bits;
}
struct BitGetter {
    const uint8_t* data;
    size_t at = 0;
    template <class T>
    void operator()(T& v, int width) {
        uint64_t x = 0;
        for (int b = 0; b < width; ++b, ++at) x |= uint64_t((data[at / 8] >> (at % 8)) & 1u) << b;
        v = T(x);
    }
};
struct BitPutter {
    uint8_t* data;
    size_t at = 0;
    bool fits = true;
    template <class T>
    void operator()(const T& v, int width) {
        const uint64_t x = uint64_t(v);
        if (width < 64 && (x >> width) != 0) fits = false;
        for (int b = 0; b < width; ++b, ++at)
            if ((x >> b) & 1u) data[at / 8] |= uint8_t(1u << (at % 8));
    }
};
}  // namespace record_fields_detail

class KFieldWriter;
// The bytes a field takes when written (a KCountedBy list, say): what a
// KSizedBy size holds.
template <class Field>
size_t KSizeOfField(const Field& field);
namespace record_fields_detail {
// The bytes of a default item of a KSizedList.
template <class Item>
size_t FixedBytes() {
    return KSizeOfField(Item{});
}
}  // namespace record_fields_detail

class KFieldReader {
public:
    explicit KFieldReader(KByteReader& in) : m_In(in), m_nBase(in.Position()) {}

    template <class... T>
    void operator()(T&&... fields) {
        (Next(fields), ...);
    }
    bool Ok() const { return m_In.Ok(); }

private:
    // A plain integer is read in the record's own reader, not through a
    // call per field: most records of the messages are a few of them.
    template <class T>
    [[gnu::always_inline]] inline void Next(T& v) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (m_In.Ok()) m_In.ReadLe(v);
            else v = T();
        } else {
            Field(v);
        }
    }
    template <class T>
    void Field(T& v) {
        using namespace record_fields_detail;
        if constexpr (std::is_same_v<T, KPad>) {
            if (m_In.Ok()) m_In.Skip(v.bytes);
        } else if constexpr (std::is_same_v<T, KAt>) {
            if (!m_In.Ok()) return;
            const size_t at = m_nBase + v.offset;
            if (at < m_In.Position()) m_In.Fail();
            else m_In.Skip(at - m_In.Position());
        } else if constexpr (std::is_same_v<T, KNeeds>) {
            if (m_In.Ok() && !m_In.Has(v.bytes)) m_In.Fail();
        } else if constexpr (std::is_same_v<T, KWideField>) {
            if (m_In.Ok()) m_In.ReadWideField(v.units, v.text);
            else v.text.clear();
        } else if constexpr (std::is_same_v<T, KZeroEndedText>) {
            v.text.clear();
            uint16_t unit = 0;
            while (m_In.Ok() && m_In.ReadU16(unit) && unit != 0) v.text.push_back(char16_t(unit));
        } else if constexpr (IsCounted<T>::value) {
            v.items.clear();
            std::remove_const_t<decltype(CountOf(v))> count = 0;
            Field(count);
            if (!m_In.Ok()) return;
            // Every item takes at least one byte: a count over what is left
            // cannot be right, and is refused before anything is made.
            if (uint64_t(count) > m_In.Remaining()) {
                m_In.Fail();
                return;
            }
            for (uint64_t i = 0; i < uint64_t(count) && m_In.Ok(); ++i) Field(v.items.emplace_back());
        } else if constexpr (IsCountedBy<T>::value) {
            v.items.clear();
            if (!m_In.Ok()) return;
            if (NegativeCount(v.count) || uint64_t(v.count) > m_In.Remaining()) {
                m_In.Fail();
                return;
            }
            for (uint64_t i = 0; i < uint64_t(v.count) && m_In.Ok(); ++i) Field(v.items.emplace_back());
        } else if constexpr (IsBitsBy<T>::value) {
            using Item = typename std::remove_cvref_t<decltype(v.items)>::value_type;
            v.items.clear();
            if (!m_In.Ok()) return;
            if (NegativeCount(v.count) || uint64_t(v.count) > m_In.Remaining()) {
                m_In.Fail();
                return;
            }
            const size_t bytes = (size_t(v.count) * ItemBits<Item>() + 7) / 8;
            std::vector<uint8_t> block(bytes);
            if (!m_In.ReadBytes(block.data(), bytes)) return;
            BitGetter get{block.data()};
            for (uint64_t i = 0; i < uint64_t(v.count); ++i) v.items.emplace_back().BitFields(get);
        } else if constexpr (IsSizedBy<T>::value) {
            if (!m_In.Ok()) return;
            if (NegativeCount(v.size) || uint64_t(v.size) > m_In.Remaining()) {
                m_In.Fail();
                Field(v.field);  // leaves the field empty
                return;
            }
            const size_t start = m_In.Position();
            Field(v.field);
            if (m_In.Ok() && m_In.Position() - start != size_t(v.size)) m_In.Fail();
        } else if constexpr (IsSizedList<T>::value) {
            using Item = typename std::remove_cvref_t<decltype(v.items)>::value_type;
            v.items.clear();
            std::remove_const_t<decltype(SizeOf(v))> size = 0;
            Field(size);
            if (!m_In.Ok()) return;
            const size_t itemBytes = FixedBytes<Item>();
            if (NegativeCount(size) || uint64_t(size) < v.own || itemBytes == 0) {
                m_In.Fail();
                return;
            }
            const uint64_t count = (uint64_t(size) - v.own) / itemBytes;
            if (count * itemBytes > m_In.Remaining()) {
                m_In.Fail();
                return;
            }
            for (uint64_t i = 0; i < count && m_In.Ok(); ++i) Field(v.items.emplace_back());
        } else if constexpr (std::is_array_v<T> || IsStdArray<T>::value) {
            using E = std::remove_cvref_t<decltype(v[0])>;
            if constexpr (std::is_integral_v<E> && sizeof(E) == 1) {
                if (m_In.Ok()) m_In.ReadBytes(std::data(v), std::size(v));
                else std::fill(std::begin(v), std::end(v), E());
            } else {
                for (E& e : v) Field(e);
            }
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> u{};
            Field(u);
            v = T(u);
        } else if constexpr (std::is_same_v<T, float>) {
            if (m_In.Ok()) m_In.ReadF32(v);
            else v = 0.0f;
        } else if constexpr (std::is_same_v<T, double>) {
            if (m_In.Ok()) m_In.ReadF64(v);
            else v = 0.0;
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(!std::is_same_v<T, bool>, "a flag on the wire has a width: use an integer");
            if (m_In.Ok()) m_In.ReadLe(v);
            else v = T();
        } else {
            static_assert(requires(KFieldReader& f) { v.Fields(f); }, "a field is a number, an array or a record");
            const size_t base = m_nBase;
            m_nBase = m_In.Position();
            v.Fields(*this);
            m_nBase = base;
        }
    }
    template <class C, class I>
    static C CountOf(const KCountedList<C, I>&);
    template <class S, class I>
    static S SizeOf(const KSizedListOf<S, I>&);

    KByteReader& m_In;
    size_t m_nBase;  // where the record being read starts (KAt)
};

class KFieldWriter {
public:
    explicit KFieldWriter(KByteWriter& out) : m_Out(out), m_nBase(out.Position()) {}

    template <class... T>
    void operator()(T&&... fields) {
        (Field(fields), ...);
    }
    bool Ok() const { return m_Out.Ok(); }

private:
    template <class T>
    void Field(const T& v) {
        using namespace record_fields_detail;
        if constexpr (std::is_same_v<T, KPad>) {
            m_Out.WriteZeros(v.bytes);
        } else if constexpr (std::is_same_v<T, KAt>) {
            const size_t at = m_nBase + v.offset;
            if (at < m_Out.Position()) m_Out.Fail();
            else m_Out.WriteZeros(at - m_Out.Position());
        } else if constexpr (std::is_same_v<T, KNeeds>) {
        } else if constexpr (std::is_same_v<T, KWideField>) {
            m_Out.WriteWideField(v.units, v.text);
        } else if constexpr (std::is_same_v<T, KZeroEndedText>) {
            for (char16_t c : v.text) m_Out.WriteU16(uint16_t(c));
            m_Out.WriteU16(0);
        } else if constexpr (IsCounted<T>::value) {
            using C = decltype(CountOf(v));
            if (uint64_t(v.items.size()) > uint64_t(std::numeric_limits<C>::max())) {
                m_Out.Fail();
                return;
            }
            Field(C(v.items.size()));
            for (const auto& item : v.items) Field(item);
        } else if constexpr (IsCountedBy<T>::value) {
            if (NegativeCount(v.count) || uint64_t(v.count) != uint64_t(v.items.size())) {
                m_Out.Fail();
                return;
            }
            for (const auto& item : v.items) Field(item);
        } else if constexpr (IsBitsBy<T>::value) {
            using Item = typename std::remove_cvref_t<decltype(v.items)>::value_type;
            if (NegativeCount(v.count) || uint64_t(v.count) != uint64_t(v.items.size())) {
                m_Out.Fail();
                return;
            }
            std::vector<uint8_t> block((v.items.size() * ItemBits<Item>() + 7) / 8, 0);
            BitPutter put{block.data()};
            for (const Item& item : v.items) const_cast<Item&>(item).BitFields(put);
            if (!put.fits) {
                m_Out.Fail();
                return;
            }
            m_Out.WriteBytes(block.data(), block.size());
        } else if constexpr (IsSizedBy<T>::value) {
            if (NegativeCount(v.size) || uint64_t(v.size) != uint64_t(KSizeOfField(v.field))) {
                m_Out.Fail();
                return;
            }
            Field(v.field);
        } else if constexpr (IsSizedList<T>::value) {
            using S = decltype(SizeOf(v));
            using Item = typename std::remove_cvref_t<decltype(v.items)>::value_type;
            const size_t itemBytes = FixedBytes<Item>();
            const uint64_t size = uint64_t(v.own) + uint64_t(itemBytes) * v.items.size();
            if (size > uint64_t(std::numeric_limits<S>::max())) {
                m_Out.Fail();
                return;
            }
            Field(S(size));
            for (const Item& item : v.items) {
                const size_t before = m_Out.Position();
                Field(item);
                if (m_Out.Ok() && m_Out.Position() - before != itemBytes) m_Out.Fail();
            }
        } else if constexpr (std::is_array_v<T> || IsStdArray<T>::value) {
            using E = std::remove_cvref_t<decltype(v[0])>;
            if constexpr (std::is_integral_v<E> && sizeof(E) == 1) {
                m_Out.WriteBytes(std::data(v), std::size(v));
            } else {
                for (const E& e : v) Field(e);
            }
        } else if constexpr (std::is_enum_v<T>) {
            Field(std::underlying_type_t<T>(v));
        } else if constexpr (std::is_same_v<T, float>) {
            m_Out.WriteF32(v);
        } else if constexpr (std::is_same_v<T, double>) {
            m_Out.WriteF64(v);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(!std::is_same_v<T, bool>, "a flag on the wire has a width: use an integer");
            m_Out.WriteLe(v);
        } else {
            static_assert(requires(T& r, KFieldWriter& f) { r.Fields(f); }, "a field is a number, an array or a record");
            const size_t base = m_nBase;
            m_nBase = m_Out.Position();
            // The list is the record's one Fields; writing only reads it.
            const_cast<T&>(v).Fields(*this);
            m_nBase = base;
        }
    }
    template <class C, class I>
    static C CountOf(const KCountedList<C, I>&);
    template <class S, class I>
    static S SizeOf(const KSizedListOf<S, I>&);

    KByteWriter& m_Out;
    size_t m_nBase;  // where the record being written starts (KAt)
};

template <class Field>
size_t KSizeOfField(const Field& field) {
    std::vector<uint8_t> scratch;
    KByteWriter out(scratch);
    KFieldWriter fields(out);
    fields(field);
    return scratch.size();
}

// A record that lists its fields with Fields (see the top of this file).
template <class R>
concept KFieldRecord = requires(R& record, KFieldReader& reader, KFieldWriter& writer) {
    record.Fields(reader);
    record.Fields(writer);
};

// Reads a record's fields in their order: false (the reader failed for good)
// when they do not fit.
template <KFieldRecord R>
bool ReadFields(KByteReader& in, R& record) {
    KFieldReader fields(in);
    fields(record);
    return in.Ok();
}

// Writes a record's fields in their order: false (the writer failed for
// good) when they do not fit.
template <KFieldRecord R>
bool WriteFields(KByteWriter& out, const R& record) {
    KFieldWriter fields(out);
    fields(record);
    return out.Ok();
}
