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
// engine's own and is kept: names that differ only in the order of their
// characters collide, which the users accept for tables filled at load time.
//
// No locking: a table shared between threads needs its owner's lock.
#include <cstddef>
#include <cstdint>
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

// How a key type finds its bucket and compares. Integers, enumerations,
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
    static bool Equal(const K& a, const K& b) { return std::u16string_view(a) == std::u16string_view(b); }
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

    KHashMap() { InitBuckets(100); }
    KHashMap(const KHashMap&) = delete;
    KHashMap& operator=(const KHashMap&) = delete;
    ~KHashMap() {
        Clear();
        m_Buckets.Resize(0);
    }

    // Reserves and appends NextHashPrime(n) null buckets; element count 0.
    // Meant for an empty table (the constructor and after RemoveAll).
    void InitBuckets(uint32_t n) {
        const uint32_t count = NextHashPrime(n);
        m_Buckets.Resize(int32_t(count > uint32_t(INT32_MAX) ? INT32_MAX : count));
        for (Node*& head : m_Buckets) head = nullptr;
        m_nElementCount = 0;
    }

    Iterator Find(const K& key) {
        if (m_Buckets.Count() == 0) return End();
        for (Node* n = m_Buckets[int32_t(BucketOf(key))]; n; n = n->pNext)
            if (Traits::Equal(n->key, key)) return Iterator(n, this);
        return End();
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
        for (Node* n = m_Buckets[int32_t(b)]; n; n = n->pNext)
            if (Traits::Equal(n->key, key)) return {Iterator(n, this), false};
        Node* node = new Node{m_Buckets[int32_t(b)], key, std::move(value)};
        m_Buckets[int32_t(b)] = node;
        ++m_nElementCount;
        return {Iterator(node, this), true};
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
    // head) to the head of its bucket in the new vector.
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
    }
    // Frees every node and the bucket vector.
    void RemoveAll() {
        Clear();
        m_Buckets.Resize(0);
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

private:
    KVector<Node*> m_Buckets;
    uint32_t m_nElementCount = 0;
};
