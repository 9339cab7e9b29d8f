#pragma once
// The one way game messages are built: the platform's bounded little-endian
// writer over a buffer that holds at most the largest message the transport
// carries (kNetMaxMessageBytes). A write that does not fit writes nothing and
// marks the writer failed for good, so a sender builds the whole message and
// tests Ok() once (the bridge refuses a failed message).
//
//     CMessageWriter msg;
//     msg.WriteU8(route); msg.WriteU8(0); msg.WriteU8(mainType); msg.WriteU8(sub);
//     msg.WriteU64(id);
//     if (msg.Ok()) send(msg.Data(), msg.Length());
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KByteOrder.h"
#include "MessageWire.h"

namespace transport_detail {
// Holds the bytes ahead of the writer that appends to them (a base is
// built before the members, so the buffer has to be a base too).
struct SMessageBytes {
    std::vector<uint8_t> m_Bytes;
};
}  // namespace transport_detail

class CMessageWriter : private transport_detail::SMessageBytes, public KByteWriter {
public:
    CMessageWriter() : KByteWriter(m_Bytes, kNetMaxMessageBytes) {}
    // The writer points into its own bytes: it is neither copied nor moved.
    CMessageWriter(const CMessageWriter&) = delete;
    CMessageWriter& operator=(const CMessageWriter&) = delete;

    // The message so far.
    int32_t Length() const { return int32_t(Position()); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
};
