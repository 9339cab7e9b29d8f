#pragma once
// KDeque: the engine's queue of pointers.
//
// Elements live in fixed nodes of 128 slots reached through a map of node
// pointers; elements never move, only node pointers do when the map is
// reorganised. The engine's node was 512 bytes, 128 pointers of 32 bits:
// here a node keeps the 128 slots (so the node boundaries stay where the
// engine had them) and is 1024 bytes with 64-bit pointers.
//
// The deque does not own what its pointers point at. No locking: the log
// queue, the one deque shared between threads, is guarded by its owner.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

constexpr int kDequeNodeSlots = 128;
constexpr int kDequeMinMapSize = 8;

template <class T>
class KDeque {
public:
    using Slot = T*;

    KDeque() { InitializeMap(0); }
    KDeque(const KDeque&) = delete;
    KDeque& operator=(const KDeque&) = delete;
    ~KDeque() {
        for (Slot** n = m_Start.node; n <= m_Finish.node; ++n) FreeNode(*n);
        ::operator delete(static_cast<void*>(m_pMap));
    }

    void PushBack(T* p) {
        if (m_Finish.cur != m_Finish.last - 1) {
            *m_Finish.cur = p;
            ++m_Finish.cur;
            return;
        }
        // Slow path: the finish node is full after this slot.
        if (m_nMapSize - size_t(m_Finish.node - m_pMap) < 2) ReallocateMap();
        *(m_Finish.node + 1) = AllocateNode();
        *m_Finish.cur = p;
        m_Finish.SetNode(m_Finish.node + 1);
        m_Finish.cur = m_Finish.first;
    }

    // Takes the front pointer; frees the front node when its last slot is
    // consumed. An empty deque gives null and stays as it is.
    T* PopFront() {
        if (IsEmpty()) return nullptr;
        T* p = *m_Start.cur;
        if (m_Start.cur != m_Start.last - 1) {
            ++m_Start.cur;
        } else {
            FreeNode(*m_Start.node);
            *m_Start.node = nullptr;
            m_Start.SetNode(m_Start.node + 1);
            m_Start.cur = m_Start.first;
        }
        return p;
    }

    T* Front() const { return IsEmpty() ? nullptr : *m_Start.cur; }
    bool IsEmpty() const { return m_Start.cur == m_Finish.cur; }
    size_t Size() const {
        return size_t(m_Finish.node - m_Start.node) * kDequeNodeSlots - size_t(m_Start.cur - m_Start.first) +
               size_t(m_Finish.cur - m_Finish.first);
    }
    // Nodes allocated (from the start node to the finish node).
    size_t GetNodeCount() const { return size_t(m_Finish.node - m_Start.node) + 1; }
    size_t GetMapSize() const { return m_nMapSize; }
    // Map positions of the start and finish nodes (for tests of the layout).
    size_t GetStartNodeIndex() const { return size_t(m_Start.node - m_pMap); }
    size_t GetFinishNodeIndex() const { return size_t(m_Finish.node - m_pMap); }

private:
    struct Position {
        Slot* cur = nullptr;    // current slot
        Slot* first = nullptr;  // first slot of its node
        Slot* last = nullptr;   // end of its node
        Slot** node = nullptr;  // map position of its node
        void SetNode(Slot** n) {
            node = n;
            first = *n;
            last = first + kDequeNodeSlots;
        }
    };

    static Slot* AllocateNode() { return static_cast<Slot*>(::operator new(sizeof(Slot) * kDequeNodeSlots)); }
    static void FreeNode(Slot* node) { ::operator delete(static_cast<void*>(node)); }

    // A map of max(8, nodes + 2) entries with the nodes centred in it.
    void InitializeMap(size_t elements) {
        const size_t nodes = elements / kDequeNodeSlots + 1;
        m_nMapSize = nodes + 2 > size_t(kDequeMinMapSize) ? nodes + 2 : size_t(kDequeMinMapSize);
        m_pMap = static_cast<Slot**>(::operator new(sizeof(Slot*) * m_nMapSize));
        std::memset(static_cast<void*>(m_pMap), 0, sizeof(Slot*) * m_nMapSize);
        Slot** nstart = m_pMap + (m_nMapSize - nodes) / 2;
        Slot** nfinish = nstart + nodes - 1;
        for (Slot** n = nstart; n <= nfinish; ++n) *n = AllocateNode();
        m_Start.SetNode(nstart);
        m_Finish.SetNode(nfinish);
        m_Start.cur = m_Start.first;
        m_Finish.cur = m_Finish.first + elements % kDequeNodeSlots;
    }

    // Room for one more node behind the finish node: re-centre the node
    // pointers in the same map when it is more than twice as large as the
    // nodes need, else move them to the centre of a larger map.
    void ReallocateMap() {
        const size_t oldNodes = size_t(m_Finish.node - m_Start.node) + 1;
        const size_t newNodes = oldNodes + 1;
        Slot** nstart;
        if (m_nMapSize > 2 * newNodes) {
            nstart = m_pMap + (m_nMapSize - newNodes) / 2;
            std::memmove(static_cast<void*>(nstart), static_cast<const void*>(m_Start.node), sizeof(Slot*) * oldNodes);
            // Clear the entries the move left behind, so no stale pointers remain.
            for (Slot** n = m_pMap; n < m_pMap + m_nMapSize; ++n)
                if (n < nstart || n >= nstart + oldNodes) *n = nullptr;
        } else {
            const size_t newMapSize = m_nMapSize + (m_nMapSize > 1 ? m_nMapSize : 1) + 2;
            Slot** newMap = static_cast<Slot**>(::operator new(sizeof(Slot*) * newMapSize));
            std::memset(static_cast<void*>(newMap), 0, sizeof(Slot*) * newMapSize);
            nstart = newMap + (newMapSize - newNodes) / 2;
            std::memcpy(static_cast<void*>(nstart), static_cast<const void*>(m_Start.node), sizeof(Slot*) * oldNodes);
            ::operator delete(static_cast<void*>(m_pMap));
            m_pMap = newMap;
            m_nMapSize = newMapSize;
        }
        Slot* startCur = m_Start.cur;
        Slot* finishCur = m_Finish.cur;
        m_Start.SetNode(nstart);
        m_Finish.SetNode(nstart + oldNodes - 1);
        m_Start.cur = startCur;
        m_Finish.cur = finishCur;
    }

    Slot** m_pMap = nullptr;
    Position m_Start;
    Position m_Finish;
    size_t m_nMapSize = 0;
};
