#pragma once
// KHashMap: the engine's chained hash table.
//
// One singly linked chain per bucket, the bucket heads held in a KVector.
// A new table has 193 buckets; tables grow only through Rehash /
// InsertUniqueResize, to the next entry of a table of 28 primes, and never
// shrink. New nodes go to the head of their chain.
//
// Bucket of a key: integers (and pointers) by unsigned remainder; wide
// strings by the sum of their UTF-16 units. That string hash is the
// engine's own and is kept: the buckets, the chains and so the iteration
// order (which the configuration writer, property lists and key bindings
// depend on) follow it. Names of one pattern ("SYS.001", "SYS.002", ...)
// sum to a narrow band of buckets, though, so a string-keyed table also
// keeps a side index: an open-addressed table from a full hash of the text
// to the node. Lookups go through the index; the chains stay exactly as the
// unit sum lays them out. Keys must not change while in the table (the
// bucket rule already needs that).
//
// No locking: a table shared between threads needs its owner's lock.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/KVector.h"

constexpr int kHashPrimeCount = 28;
inline constexpr uint32_t kHashPrimes[kHashPrimeCount] = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,      199613u,     393241u,
    786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
    100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u};

// The first prime strictly greater than n; the last prime when none is.
constexpr uint32_t NextHashPrime(uint32_t n) {
    for (uint32_t p : kHashPrimes)
        if (p > n) return p;
    return kHashPrimes[kHashPrimeCount - 1];
}

// The sum of the UTF-16 units of a wide text (the terminator adds nothing).
inline uint32_t KHashWideSum(std::u16string_view text) {
    uint32_t sum = 0;
    for (char16_t c : text) sum += c;
    return sum;
}

// A full 64-bit hash of a wide text for the side index: four units a step,
// each mixed by a multiply and a shift.
inline uint64_t KHashWideFull(std::u16string_view text) {
    const char16_t* p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t(n) * 0xFF51AFD7ED558CCDull);
    while (n >= 4) {
        uint64_t w;
        std::memcpy(&w, p, sizeof(w));
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        p += 4;
        n -= 4;
    }
    // The last one to three units, as the memory of a 64-bit load holds them
    // (the first unit lowest), without a call for the short copy.
    uint64_t w = 0;
    switch (n) {
        case 3: w |= uint64_t(p[2]) << 32; [[fallthrough]];
        case 2: w |= uint64_t(p[1]) << 16; [[fallthrough]];
        case 1: w |= uint64_t(p[0]); break;
        default: break;
    }
    h = (h ^ w) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

// How a key type finds its bucket and compares. A traits type that also
// has FullHash gets the side index. Integers, enumerations,
// pointers and anything that converts to std::u16string_view are covered
// here; other key types (the engine string) specialise it beside their
// definition.
template <class K, class Enable = void>
struct KHashKeyTraits;

template <class K>
struct KHashKeyTraits<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
    static uint32_t Bucket(const K& key, uint32_t bucketCount) {
        using Raw = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>::type;
        using U = std::make_unsigned_t<Raw>;
        if constexpr (sizeof(U) > 4)
            return uint32_t(uint64_t(U(key)) % uint64_t(bucketCount));
        else
            return uint32_t(U(key)) % bucketCount;
    }
    static bool Equal(const K& a, const K& b) { return a == b; }
};

template <class K>
struct KHashKeyTraits<K, std::enable_if_t<std::is_pointer_v<K>>> {
    static uint32_t Bucket(K key, uint32_t bucketCount) {
        return uint32_t(uint64_t(reinterpret_cast<uintptr_t>(key)) % uint64_t(bucketCount));
    }
    static bool Equal(K a, K b) { return a == b; }
};

template <class K>
struct KHashKeyTraits<K, std::enable_if_t<!std::is_pointer_v<K> && std::is_convertible_v<const K&, std::u16string_view>>> {
    static uint32_t Bucket(const K& key, uint32_t bucketCount) {
        return KHashWideSum(std::u16string_view(key)) % bucketCount;
    }
    // Equality only, so the units are compared as bytes (the character
    // traits' compare orders them unit by unit).
    static bool Equal(const K& a, const K& b) {
        const std::u16string_view x(a), y(b);
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(char16_t)) == 0);
    }
    static uint64_t FullHash(const K& key) { return KHashWideFull(std::u16string_view(key)); }
};

template <class K, class V, class Traits = KHashKeyTraits<K>>
class KHashMap {
public:
    struct Node {
        Node* pNext;
        K key;
        V value;
    };

    // {node, table}; the end iterator has a null node.
    class Iterator {
    public:
        Iterator() = default;
        Iterator(Node* node, KHashMap* table) : m_pNode(node), m_pTable(table) {}
        Node* GetNode() const { return m_pNode; }
        bool IsEnd() const { return m_pNode == nullptr; }
        K& Key() const { return m_pNode->key; }
        V& Value() const { return m_pNode->value; }
        Node& operator*() const { return *m_pNode; }
        Node* operator->() const { return m_pNode; }
        // The next node of the chain, else the first node of the next
        // non-empty bucket, else end.
        Iterator& Next() {
            if (!m_pNode) return *this;
            Node* next = m_pNode->pNext;
            if (!next) {
                const int32_t count = m_pTable->m_Buckets.Count();
                for (int32_t b = int32_t(m_pTable->BucketOf(m_pNode->key)) + 1; b < count && !next; ++b)
                    next = m_pTable->m_Buckets[b];
            }
            m_pNode = next;
            return *this;
        }
        Iterator& operator++() { return Next(); }
        bool operator==(const Iterator& o) const { return m_pNode == o.m_pNode; }
        bool operator!=(const Iterator& o) const { return m_pNode != o.m_pNode; }

    private:
        Node* m_pNode = nullptr;
        KHashMap* m_pTable = nullptr;
    };

    // {node, table, inserted flag}.
    struct InsertResult {
        Iterator it;
        bool inserted;
    };

    // Whether this table keeps the side index (string keys).
    static constexpr bool kIndexed = requires(const K& k) {
        { Traits::FullHash(k) } -> std::convertible_to<uint64_t>;
    };

    KHashMap() { InitBuckets(100); }
    KHashMap(const KHashMap&) = delete;
    KHashMap& operator=(const KHashMap&) = delete;
    ~KHashMap() {
        Clear();
        m_Buckets.Resize(0);
        FreeIndex();
    }

    // Reserves and appends NextHashPrime(n) null buckets; element count 0.
    // Meant for an empty table (the constructor and after RemoveAll).
    void InitBuckets(uint32_t n) {
        const uint32_t count = NextHashPrime(n);
        m_Buckets.Resize(int32_t(count > uint32_t(INT32_MAX) ? INT32_MAX : count));
        for (Node*& head : m_Buckets) head = nullptr;
        m_nElementCount = 0;
        ClearIndex();
    }

    Iterator Find(const K& key) {
        if (m_Buckets.Count() == 0) return End();
        if constexpr (kIndexed) {
            return Iterator(IndexFind(key, Traits::FullHash(key)), this);
        } else {
            for (Node* n = m_Buckets[int32_t(BucketOf(key))]; n; n = n->pNext)
                if (Traits::Equal(n->key, key)) return Iterator(n, this);
            return End();
        }
    }
    // The value of a key, or null when absent.
    V* FindValue(const K& key) {
        Iterator it = Find(key);
        return it.IsEnd() ? nullptr : &it.Value();
    }
    bool Contains(const K& key) { return !Find(key).IsEnd(); }

    // Inserts unless present; the bucket array is not grown. A present key
    // keeps its value and is returned with the flag false (an owning value
    // that was not taken is dropped with the argument).
    InsertResult InsertUnique(const K& key, V value) {
        if (m_Buckets.Count() == 0) InitBuckets(100);
        const uint32_t b = BucketOf(key);
        if constexpr (kIndexed) {
            const uint64_t hash = Traits::FullHash(key);
            if (Node* n = IndexFind(key, hash)) return {Iterator(n, this), false};
            IndexReserve(m_nIndexCount + 1);
            Node* node = new Node{m_Buckets[int32_t(b)], key, std::move(value)};
            m_Buckets[int32_t(b)] = node;
            ++m_nElementCount;
            IndexAdd(node, hash);
            return {Iterator(node, this), true};
        } else {
            for (Node* n = m_Buckets[int32_t(b)]; n; n = n->pNext)
                if (Traits::Equal(n->key, key)) return {Iterator(n, this), false};
            Node* node = new Node{m_Buckets[int32_t(b)], key, std::move(value)};
            m_Buckets[int32_t(b)] = node;
            ++m_nElementCount;
            return {Iterator(node, this), true};
        }
    }
    // Grows the table for one more element first, then InsertUnique.
    InsertResult InsertUniqueResize(const K& key, V value) {
        Rehash(m_nElementCount + 1);
        return InsertUnique(key, std::move(value));
    }
    // The key's node, inserted with a value-initialised value when absent.
    Node& operator[](const K& key) {
        Iterator it = Find(key);
        if (!it.IsEnd()) return *it;
        return *InsertUnique(key, V()).it;
    }

    // When n exceeds the bucket count, rebuilds with NextHashPrime(n)
    // buckets: every node moves (old buckets in order, each chain from its
    // head) to the head of its bucket in the new vector. Nodes keep their
    // addresses, so the side index stays as it is.
    void Rehash(uint32_t n) {
        const uint32_t oldCount = uint32_t(m_Buckets.Count());
        if (n <= oldCount) return;
        const uint32_t newCount = NextHashPrime(n);
        if (newCount <= oldCount) return;
        KVector<Node*> fresh;
        fresh.Resize(int32_t(newCount > uint32_t(INT32_MAX) ? INT32_MAX : newCount));
        for (Node*& head : fresh) head = nullptr;
        for (uint32_t b = 0; b < oldCount; ++b) {
            Node* n = m_Buckets[int32_t(b)];
            while (n) {
                Node* next = n->pNext;
                const int32_t nb = int32_t(Traits::Bucket(n->key, uint32_t(fresh.Count())));
                n->pNext = fresh[nb];
                fresh[nb] = n;
                n = next;
            }
            m_Buckets[int32_t(b)] = nullptr;
        }
        m_Buckets.Swap(fresh);
    }

    // Removes every node with the key; returns how many went.
    uint32_t Erase(const K& key) {
        if (m_Buckets.Count() == 0) return 0;
        Node** link = &m_Buckets[int32_t(BucketOf(key))];
        uint32_t removed = 0;
        while (*link) {
            Node* n = *link;
            if (Traits::Equal(n->key, key)) {
                *link = n->pNext;
                IndexRemove(n);
                delete n;
                ++removed;
                --m_nElementCount;
            } else {
                link = &n->pNext;
            }
        }
        return removed;
    }
    // Unlinks and frees one node; false (nothing done) when the node is
    // not in its bucket.
    bool EraseNode(Node* node) {
        if (!node || m_Buckets.Count() == 0) return false;
        for (Node** link = &m_Buckets[int32_t(BucketOf(node->key))]; *link; link = &(*link)->pNext) {
            if (*link == node) {
                *link = node->pNext;
                IndexRemove(node);
                delete node;
                --m_nElementCount;
                return true;
            }
        }
        return false;
    }
    bool Erase(const Iterator& it) { return EraseNode(it.GetNode()); }

    Iterator Begin() {
        for (Node* head : m_Buckets)
            if (head) return Iterator(head, this);
        return End();
    }
    Iterator End() { return Iterator(nullptr, this); }
    // Range-for support.
    Iterator begin() { return Begin(); }
    Iterator end() { return End(); }

    // Frees every node; the buckets stay.
    void Clear() {
        for (Node*& head : m_Buckets) {
            Node* n = head;
            while (n) {
                Node* next = n->pNext;
                delete n;
                n = next;
            }
            head = nullptr;
        }
        m_nElementCount = 0;
        ClearIndex();
    }
    // Frees every node and the bucket vector.
    void RemoveAll() {
        Clear();
        m_Buckets.Resize(0);
        FreeIndex();
    }

    uint32_t Count() const { return m_nElementCount; }
    uint32_t GetElementCount() const { return m_nElementCount; }
    uint32_t GetBucketCount() const { return uint32_t(m_Buckets.Count()); }
    // Nodes in one bucket's chain (for statistics and tests).
    uint32_t GetChainLength(uint32_t bucket) const {
        if (bucket >= uint32_t(m_Buckets.Count())) return 0;
        uint32_t len = 0;
        for (const Node* n = m_Buckets[int32_t(bucket)]; n; n = n->pNext) ++len;
        return len;
    }
    uint32_t BucketOf(const K& key) const {
        return m_Buckets.Count() == 0 ? 0 : Traits::Bucket(key, uint32_t(m_Buckets.Count()));
    }

    // Side index statistics (tests): entries and slots; both 0 for tables
    // without an index.
    uint32_t GetIndexCount() const { return m_nIndexCount; }
    uint32_t GetIndexCapacity() const { return m_pIndex ? m_nIndexMask + 1 : 0; }

private:
    // One slot of the side index: a node and the low 32 bits of its key's
    // full hash (compared before the key). Linear probing, at most half full,
    // deletion by shifting the following entries back (no tombstones).
    struct IndexSlot {
        Node* pNode;
        uint32_t nHash;
    };

    static uint32_t Fold(uint64_t hash) { return uint32_t(hash ^ (hash >> 32)); }

    Node* IndexFind(const K& key, uint64_t hash) const {
        if (!m_pIndex) return nullptr;
        const uint32_t h = Fold(hash);
        for (uint32_t i = h & m_nIndexMask;; i = (i + 1) & m_nIndexMask) {
            const IndexSlot& slot = m_pIndex[i];
            if (!slot.pNode) return nullptr;
            if (slot.nHash == h && Traits::Equal(slot.pNode->key, key)) return slot.pNode;
        }
    }
    void IndexReserve(uint32_t entries) {
        if (m_pIndex && uint64_t(entries) * 2 <= uint64_t(m_nIndexMask) + 1) return;
        uint32_t capacity = m_pIndex ? (m_nIndexMask + 1) * 2 : 64;
        while (uint64_t(capacity) < uint64_t(entries) * 2) capacity *= 2;
        IndexSlot* old = m_pIndex;
        const uint32_t oldCapacity = old ? m_nIndexMask + 1 : 0;
        m_pIndex = new IndexSlot[capacity]();
        m_nIndexMask = capacity - 1;
        for (uint32_t i = 0; i < oldCapacity; ++i)
            if (old[i].pNode) Place(old[i]);
        delete[] old;
    }
    void Place(const IndexSlot& entry) {
        uint32_t i = entry.nHash & m_nIndexMask;
        while (m_pIndex[i].pNode) i = (i + 1) & m_nIndexMask;
        m_pIndex[i] = entry;
    }
    void IndexAdd(Node* node, uint64_t hash) {
        Place(IndexSlot{node, Fold(hash)});
        ++m_nIndexCount;
    }
    void IndexRemove(Node* node) {
        if constexpr (kIndexed) {
            if (!m_pIndex) return;
            const uint32_t h = Fold(Traits::FullHash(node->key));
            uint32_t i = h & m_nIndexMask;
            while (m_pIndex[i].pNode && m_pIndex[i].pNode != node) i = (i + 1) & m_nIndexMask;
            if (!m_pIndex[i].pNode) return;
            // Shift back every following entry of the run that may move
            // towards its home slot.
            for (uint32_t j = (i + 1) & m_nIndexMask; m_pIndex[j].pNode; j = (j + 1) & m_nIndexMask) {
                const uint32_t home = m_pIndex[j].nHash & m_nIndexMask;
                const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
                if (stays) continue;
                m_pIndex[i] = m_pIndex[j];
                i = j;
            }
            m_pIndex[i] = IndexSlot{nullptr, 0};
            --m_nIndexCount;
        } else {
            (void)node;
        }
    }
    void ClearIndex() {
        if (m_pIndex) std::memset(static_cast<void*>(m_pIndex), 0, sizeof(IndexSlot) * (size_t(m_nIndexMask) + 1));
        m_nIndexCount = 0;
    }
    void FreeIndex() {
        delete[] m_pIndex;
        m_pIndex = nullptr;
        m_nIndexMask = 0;
        m_nIndexCount = 0;
    }

    KVector<Node*> m_Buckets;
    uint32_t m_nElementCount = 0;
    IndexSlot* m_pIndex = nullptr;
    uint32_t m_nIndexMask = 0;
    uint32_t m_nIndexCount = 0;
};
