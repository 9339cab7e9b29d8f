#pragma once
// The one way game messages are read: a bounded little-endian reader over
// the bytes that were received. Every read checks the remaining length
// first; a read that does not fit reads nothing, writes zero to its output,
// returns false and marks the reader failed, so a handler can read a whole
// record and test Ok() once.
//
//     CMessageReader r(pmb);             // the payload after the header
//     uint64_t id; uint8_t kind;
//     r.ReadU64(id); r.ReadU8(kind);
//     if (!r.Ok()) return DropShortPayload(...);
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "MessageBlock.h"

class CMessageReader {
public:
    CMessageReader(const uint8_t* data, size_t size) : m_pData(data), m_nSize(data ? size : 0) {}
    // The unread part of a received block (from m_nRead to m_nWrite).
    explicit CMessageReader(const CMessageBlock* block)
        : m_pData(block ? block->rd_ptr() : nullptr), m_nSize(block ? block->length() : 0) {}

    size_t Size() const { return m_nSize; }
    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    bool Has(size_t n) const { return n <= Remaining(); }
    // No read has failed so far.
    bool Ok() const { return !m_bFailed; }
    const uint8_t* Data() const { return m_pData; }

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

    bool ReadU8(uint8_t& v) { return ReadLE(v); }
    bool ReadI8(int8_t& v) { return ReadLE(v); }
    bool ReadU16(uint16_t& v) { return ReadLE(v); }
    bool ReadI16(int16_t& v) { return ReadLE(v); }
    bool ReadU32(uint32_t& v) { return ReadLE(v); }
    bool ReadI32(int32_t& v) { return ReadLE(v); }
    bool ReadU64(uint64_t& v) { return ReadLE(v); }
    bool ReadI64(int64_t& v) { return ReadLE(v); }
    bool ReadF32(float& v) {
        uint32_t bits = 0;
        const bool ok = ReadLE(bits);
        std::memcpy(&v, &bits, 4);
        return ok;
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
            const char16_t c = char16_t(m_pData[m_nPos + 2 * i] | m_pData[m_nPos + 2 * i + 1] << 8);
            if (c == 0) break;
            text.push_back(c);
        }
        m_nPos += 2 * units;
        return true;
    }

    // Reads at a fixed offset from the start without moving the position.
    template <class T>
    bool ReadAt(size_t offset, T& v) const {
        static_assert(std::is_integral_v<T>, "integers only");
        v = T();
        if (offset > m_nSize || sizeof(T) > m_nSize - offset) return false;
        v = LoadLE<T>(m_pData + offset);
        return true;
    }

private:
    template <class T>
    static T LoadLE(const uint8_t* p) {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u |= U(p[i]) << (8 * i);
        return T(u);
    }
    template <class T>
    bool ReadLE(T& v) {
        static_assert(std::is_integral_v<T>, "integers only; floats go through their bits");
        v = T();
        if (!Has(sizeof(T))) return Fail();
        v = LoadLE<T>(m_pData + m_nPos);
        m_nPos += sizeof(T);
        return true;
    }
    bool Fail() {
        m_bFailed = true;
        return false;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bFailed = false;
};
