#pragma once
// Little-endian fields of files and messages, read and written so that
// neither the host's byte order nor alignment matters: on a little-endian
// host one unaligned memcpy per field, elsewhere a byte loop.
//
// LoadLe*/StoreLe* work on a pointer whose bytes the caller has checked.
// Everything that reads outside input (a file, a record, a message) goes
// through KByteReader, which knows the length it was given: a read that does
// not fit reads nothing, writes zero to its output, returns false and marks
// the reader failed for good, so a caller can read a whole record and test
// Ok() once. KByteWriter is its mirror: a write that does not fit writes
// nothing and marks the writer failed.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A little-endian integer of any width at p (the caller checked the bytes).
// On a little-endian host the bytes are the value: one unaligned load or
// store (the byte loop is not merged into one by the compiler for 4 and 8
// bytes, and every field of every message goes through here).
template <class T>
inline T LoadLe(const uint8_t* p) {
    static_assert(std::is_integral_v<T>, "integers only");
    using U = std::make_unsigned_t<T>;
    U u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, p, sizeof(U));
    } else {
        for (size_t i = 0; i < sizeof(T); ++i) u |= U(U(p[i]) << (8 * i));
    }
    return T(u);
}

template <class T>
inline void StoreLe(uint8_t* p, T v) {
    static_assert(std::is_integral_v<T>, "integers only");
    using U = std::make_unsigned_t<T>;
    const U u = U(v);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &u, sizeof(U));
    } else {
        for (size_t i = 0; i < sizeof(T); ++i) p[i] = uint8_t(u >> (8 * i));
    }
}

// The fixed widths (StoreLe16 keeps the low 16 bits of its argument).
inline uint16_t LoadLe16(const uint8_t* p) { return LoadLe<uint16_t>(p); }
inline uint32_t LoadLe32(const uint8_t* p) { return LoadLe<uint32_t>(p); }
inline uint64_t LoadLe64(const uint8_t* p) { return LoadLe<uint64_t>(p); }
inline void StoreLe16(uint8_t* p, uint32_t v) { StoreLe<uint16_t>(p, uint16_t(v)); }
inline void StoreLe32(uint8_t* p, uint32_t v) { StoreLe<uint32_t>(p, v); }
inline void StoreLe64(uint8_t* p, uint64_t v) { StoreLe<uint64_t>(p, v); }

class KByteReader {
public:
    KByteReader() : m_pData(nullptr), m_nSize(0) {}
    KByteReader(const void* data, size_t size)
        : m_pData(static_cast<const uint8_t*>(data)), m_nSize(data ? size : 0) {}
    explicit KByteReader(const std::vector<uint8_t>& bytes) : KByteReader(bytes.data(), bytes.size()) {}

    size_t Size() const { return m_nSize; }
    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    bool Has(size_t n) const { return n <= Remaining(); }
    // No read has failed so far.
    bool Ok() const { return !m_bFailed; }
    const uint8_t* Data() const { return m_pData; }
    // The unread bytes (valid while Has(n) for the n the caller uses).
    const uint8_t* Current() const { return m_pData + m_nPos; }

    bool Skip(size_t n) {
        if (!Has(n)) return Fail();
        m_nPos += n;
        return true;
    }
    bool Seek(size_t offset) {
        if (offset > m_nSize) return Fail();
        m_nPos = offset;
        return true;
    }

    bool ReadU8(uint8_t& v) { return ReadLe(v); }
    bool ReadI8(int8_t& v) { return ReadLe(v); }
    bool ReadU16(uint16_t& v) { return ReadLe(v); }
    bool ReadI16(int16_t& v) { return ReadLe(v); }
    bool ReadU32(uint32_t& v) { return ReadLe(v); }
    bool ReadI32(int32_t& v) { return ReadLe(v); }
    bool ReadU64(uint64_t& v) { return ReadLe(v); }
    bool ReadI64(int64_t& v) { return ReadLe(v); }
    bool ReadF32(float& v) {
        uint32_t bits = 0;
        const bool ok = ReadLe(bits);
        std::memcpy(&v, &bits, 4);
        return ok;
    }
    bool ReadF64(double& v) {
        uint64_t bits = 0;
        const bool ok = ReadLe(bits);
        std::memcpy(&v, &bits, 8);
        return ok;
    }
    // Value-returning forms for records read field by field; 0 on failure.
    uint8_t U8() { return Value<uint8_t>(); }
    uint16_t U16() { return Value<uint16_t>(); }
    uint32_t U32() { return Value<uint32_t>(); }
    uint64_t U64() { return Value<uint64_t>(); }
    int8_t I8() { return Value<int8_t>(); }
    int16_t I16() { return Value<int16_t>(); }
    int32_t I32() { return Value<int32_t>(); }
    int64_t I64() { return Value<int64_t>(); }
    float F32() {
        float v = 0;
        ReadF32(v);
        return v;
    }

    bool ReadBytes(void* out, size_t n) {
        if (!Has(n)) {
            if (out && n) std::memset(out, 0, n);
            return Fail();
        }
        if (n) std::memcpy(out, m_pData + m_nPos, n);
        m_nPos += n;
        return true;
    }
    // A fixed field of 'units' UTF-16 code units; the text ends at the first
    // zero unit inside the field (or at the field's end).
    bool ReadWideField(size_t units, std::u16string& text) {
        text.clear();
        if (units > Remaining() / 2) return Fail();
        for (size_t i = 0; i < units; ++i) {
            const char16_t c = char16_t(LoadLe16(m_pData + m_nPos + 2 * i));
            if (c == 0) break;
            text.push_back(c);
        }
        m_nPos += 2 * units;
        return true;
    }

    // Reads at a fixed offset from the start without moving the position or
    // marking the reader failed.
    template <class T>
    bool ReadAt(size_t offset, T& v) const {
        static_assert(std::is_integral_v<T>, "integers only");
        v = T();
        if (offset > m_nSize || sizeof(T) > m_nSize - offset) return false;
        v = LoadLe<T>(m_pData + offset);
        return true;
    }

    template <class T>
    bool ReadLe(T& v) {
        static_assert(std::is_integral_v<T>, "integers only; floats go through their bits");
        v = T();
        if (!Has(sizeof(T))) return Fail();
        v = LoadLe<T>(m_pData + m_nPos);
        m_nPos += sizeof(T);
        return true;
    }

    // Marks the reader failed for good (a reader of a record whose bytes
    // make no sense: a count over what is left, a field behind its offset).
    bool Fail() {
        m_bFailed = true;
        return false;
    }

private:
    template <class T>
    T Value() {
        T v{};
        ReadLe(v);
        return v;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bFailed = false;
};

class KByteWriter {
public:
    // Writes into a fixed buffer of 'capacity' bytes.
    KByteWriter(void* data, size_t capacity) : m_pFixed(static_cast<uint8_t*>(data)), m_nLimit(data ? capacity : 0) {}
    // Appends to 'out', which may grow to at most 'limit' bytes in all.
    explicit KByteWriter(std::vector<uint8_t>& out, size_t limit = std::numeric_limits<size_t>::max())
        : m_pGrow(&out), m_nLimit(limit), m_nPos(out.size()) {}

    // Bytes written so far (for an appending writer: the vector's size).
    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nPos <= m_nLimit ? m_nLimit - m_nPos : 0; }
    bool Ok() const { return !m_bFailed; }
    // The bytes written so far.
    const uint8_t* Data() const { return m_pGrow ? m_pGrow->data() : m_pFixed; }

    bool WriteU8(uint8_t v) { return WriteLe(v); }
    bool WriteI8(int8_t v) { return WriteLe(v); }
    bool WriteU16(uint16_t v) { return WriteLe(v); }
    bool WriteI16(int16_t v) { return WriteLe(v); }
    bool WriteU32(uint32_t v) { return WriteLe(v); }
    bool WriteI32(int32_t v) { return WriteLe(v); }
    bool WriteU64(uint64_t v) { return WriteLe(v); }
    bool WriteI64(int64_t v) { return WriteLe(v); }
    bool WriteF32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return WriteLe(bits);
    }
    bool WriteF64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return WriteLe(bits);
    }
    bool WriteBytes(const void* data, size_t n) {
        uint8_t* p = Reserve(n);
        if (!p) return false;
        if (n) std::memcpy(p, data, n);
        return true;
    }
    bool WriteZeros(size_t n) {
        uint8_t* p = Reserve(n);
        if (!p) return false;
        if (n) std::memset(p, 0, n);
        return true;
    }
    // A fixed field of 'units' UTF-16 code units: the text, cut to the
    // field, then zero units to its end.
    bool WriteWideField(size_t units, std::u16string_view text) {
        if (units > std::numeric_limits<size_t>::max() / 2) return Fail();
        uint8_t* p = Reserve(2 * units);
        if (!p) return false;
        for (size_t i = 0; i < units; ++i) StoreLe16(p + 2 * i, i < text.size() ? text[i] : 0);
        return true;
    }
    template <class T>
    bool WriteLe(T v) {
        uint8_t* p = Reserve(sizeof(T));
        if (!p) return false;
        StoreLe<T>(p, v);
        return true;
    }
    // Rewrites an integer already written at 'offset' (a length or count
    // known only later); fails without writing when it lies past the end.
    template <class T>
    bool PatchLe(size_t offset, T v) {
        if (offset > m_nPos || sizeof(T) > m_nPos - offset) return Fail();
        StoreLe<T>((m_pGrow ? m_pGrow->data() : m_pFixed) + offset, v);
        return true;
    }
    // Marks the writer failed for good (a list longer than its count holds).
    bool Fail() {
        m_bFailed = true;
        return false;
    }

private:
    uint8_t* Reserve(size_t n) {
        if (m_bFailed || n > Remaining()) {
            Fail();
            return nullptr;
        }
        uint8_t* p;
        if (m_pGrow) {
            m_pGrow->resize(m_nPos + n);
            p = m_pGrow->data() + m_nPos;
        } else {
            p = m_pFixed + m_nPos;
        }
        m_nPos += n;
        return p;
    }

    uint8_t* m_pFixed = nullptr;
    std::vector<uint8_t>* m_pGrow = nullptr;
    size_t m_nLimit;
    size_t m_nPos = 0;
    bool m_bFailed = false;
};
