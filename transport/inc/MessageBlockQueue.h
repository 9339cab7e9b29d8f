#pragma once
// The locked first-in first-out queue of message blocks between the owner's
// thread and the network thread.
#include <cstdint>
#include <deque>

#include "MessageBlock.h"
#include "PlatformThread.h"

class CMessageBlockQueue {
public:
    CMessageBlockQueue() = default;
    ~CMessageBlockQueue();  // frees the blocks still queued
    CMessageBlockQueue(const CMessageBlockQueue&) = delete;
    CMessageBlockQueue& operator=(const CMessageBlockQueue&) = delete;

    void Push(CMessageBlock* block);
    // The oldest block, or null.
    CMessageBlock* Pop();
    int32_t Count();
    // Sum of m_nWrite of the queued blocks.
    int32_t Bytes();
    // Frees every queued block; returns the bytes they held.
    int64_t Clear();

private:
    std::deque<CMessageBlock*> m_Blocks;
    int32_t m_nBytes = 0;
    Platform::CriticalSection m_Lock;
};
