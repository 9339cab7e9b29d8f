/*
 * Allocates the byte blocks that carry messages and passes them between threads in a locked
 * first-in, first-out queue. Whoever holds a block owns it: Push hands it to the queue, Pop hands
 * it to the caller, and its life ends with Release, which Clear calls for the blocks still queued.
 */
#include "MessageBlockQueue.h"

#include <cstring>
#include <new>

CMessageBlock* CMessageBlock::Create(uint32_t capacity) {
    CMessageBlock* block = new (std::nothrow) CMessageBlock();
    if (!block) return nullptr;
    if (capacity) {
        block->m_pData = new (std::nothrow) uint8_t[capacity];
        if (!block->m_pData) {
            delete block;
            return nullptr;
        }
    }
    block->m_nCapacity = capacity;
    return block;
}

CMessageBlock::~CMessageBlock() { delete[] m_pData; }

void CMessageBlock::Release() { delete this; }

bool CMessageBlock::Append(const void* data, uint32_t size) {
    if (size > space()) return false;
    if (size) std::memcpy(m_pData + m_nWrite, data, size);
    m_nWrite += size;
    return true;
}

CMessageBlockQueue::~CMessageBlockQueue() { Clear(); }

// The byte total adds m_nWrite here and Pop takes the same field off again, so a block must not be
// appended to while it is queued. A null block is ignored.
void CMessageBlockQueue::Push(CMessageBlock* block) {
    if (!block) return;
    Platform::ScopedLock lock(m_Lock);
    m_Blocks.push_back(block);
    m_nBytes += int32_t(block->m_nWrite);
}

CMessageBlock* CMessageBlockQueue::Pop() {
    Platform::ScopedLock lock(m_Lock);
    if (m_Blocks.empty()) return nullptr;
    CMessageBlock* block = m_Blocks.front();
    m_Blocks.pop_front();
    m_nBytes -= int32_t(block->m_nWrite);
    return block;
}

int32_t CMessageBlockQueue::Count() {
    Platform::ScopedLock lock(m_Lock);
    return int32_t(m_Blocks.size());
}

int32_t CMessageBlockQueue::Bytes() {
    Platform::ScopedLock lock(m_Lock);
    return m_nBytes;
}

int64_t CMessageBlockQueue::Clear() {
    Platform::ScopedLock lock(m_Lock);
    int64_t bytes = 0;
    for (CMessageBlock* block : m_Blocks) {
        bytes += block->m_nWrite;
        block->Release();
    }
    m_Blocks.clear();
    m_nBytes = 0;
    return bytes;
}
