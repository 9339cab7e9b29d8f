#pragma once
// Byte buffers of the transport: one per outgoing block and one per
// received message. The locked queue that carries them between the owner's
// thread and the network thread is MessageBlockQueue.h: a reader of
// messages needs the block alone, not the thread headers.
#include <cstdint>

class CMessageBlock {
public:
    // A block with a fixed capacity; null when the memory is not there.
    static CMessageBlock* Create(uint32_t capacity);
    // Frees the block and its data (the owner's last act with it).
    void Release();

    uint32_t length() const { return m_nWrite - m_nRead; }
    uint8_t* rd_ptr() const { return m_pData + m_nRead; }
    uint8_t* wr_ptr() const { return m_pData + m_nWrite; }
    uint32_t space() const { return m_nCapacity - m_nWrite; }
    // Copies the bytes at the write offset when they all fit; never grows.
    bool Append(const void* data, uint32_t size);

    uint32_t m_nRead = 0;      // read offset; the owner advances it past a header
    uint32_t m_nWrite = 0;     // end of the content
    uint32_t m_nCapacity = 0;  // size of the data buffer
    uint8_t* m_pData = nullptr;

private:
    CMessageBlock() = default;
    ~CMessageBlock();
    CMessageBlock(const CMessageBlock&) = delete;
    CMessageBlock& operator=(const CMessageBlock&) = delete;
};
