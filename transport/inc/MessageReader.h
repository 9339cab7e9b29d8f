#pragma once
// The one way game messages are read: the platform's bounded little-endian
// reader over the bytes that were received. Every read checks the remaining
// length first; a read that does not fit reads nothing, writes zero to its
// output, returns false and marks the reader failed, so a handler can read a
// whole record and test Ok() once.
//
//     CMessageReader r(pmb);             // the payload after the header
//     uint64_t id; uint8_t kind;
//     r.ReadU64(id); r.ReadU8(kind);
//     if (!r.Ok()) return DropShortPayload(...);
#include <cstddef>
#include <cstdint>

#include "KByteOrder.h"
#include "MessageBlock.h"

class CMessageReader : public KByteReader {
public:
    CMessageReader(const uint8_t* data, size_t size) : KByteReader(data, size) {}
    // The unread part of a received block (from m_nRead to m_nWrite).
    explicit CMessageReader(const CMessageBlock* block)
        : KByteReader(block ? block->rd_ptr() : nullptr, block ? block->length() : 0) {}
};
