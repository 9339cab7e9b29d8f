#pragma once
// KVector: the engine's growable array.
//
// Storage grows in steps of 16 elements (appends past 1,024 elements reserve
// half as much again, see Grow) and every newly allocated slot is
// zero-filled: element types are plain records, numbers, pointers and
// KBasicString, whose all-zero state is a valid empty string. Elements are
// moved as raw bytes; element types must therefore be valid when zero-filled
// and relocatable by memcpy (true of every engine record and of KBasicString).
//
// Element access is checked against the allocated size (mArraySize), not the
// count, as the engine has always done: an index at or above the count but
// below mArraySize reaches a zero-filled or no longer used slot. Callers keep
// their indices below Count().
//
// No locking: a vector shared between threads needs its owner's lock.
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "core/KException.h"

template <class T>
class KVector {
public:
    KVector() = default;
    KVector(const KVector& other) { *this = other; }
    KVector(KVector&& other) noexcept { Swap(other); }
    ~KVector() { FreeStorage(); }

    KVector& operator=(const KVector& other) {
        if (this == &other) return *this;
        Resize(other.mCount);
        for (int32_t i = 0; i < other.mCount; ++i) mData[i] = other.mData[i];
        return *this;
    }
    KVector& operator=(KVector&& other) noexcept {
        if (this != &other) {
            FreeStorage();
            Swap(other);
        }
        return *this;
    }

    // The storage routine. n >= 1: the allocation becomes n rounded up to a
    // multiple of 16 (reallocated only when that differs), slots from the old
    // allocation to the new one are zero-filled, count = n. n <= 0 frees the
    // buffer; count and mArraySize become 0.
    void Resize(int32_t n) {
        if (n <= 0) {
            FreeStorage();
            return;
        }
        const int64_t wanted = ((int64_t(n) + 15) / 16) * 16;
        if (wanted > INT32_MAX) throw std::bad_alloc();
        const int32_t newSize = int32_t(wanted);
        if (newSize != mArraySize) {
            T* newData = static_cast<T*>(::operator new(sizeof(T) * size_t(newSize)));
            const int32_t keep = newSize < mArraySize ? newSize : mArraySize;
            if (keep > 0) std::memcpy(static_cast<void*>(newData), static_cast<const void*>(mData), sizeof(T) * size_t(keep));
            if (newSize > mArraySize)
                std::memset(static_cast<void*>(newData + mArraySize), 0, sizeof(T) * size_t(newSize - mArraySize));
            // Slots cut off by a shrink may still own something.
            for (int32_t i = keep; i < mArraySize; ++i) DestroySlot(i);
            ::operator delete(static_cast<void*>(mData));
            mData = newData;
            mArraySize = newSize;
        }
        mCount = n;
    }

    // Checked against mArraySize (see above); a bad index raises
    // "KVector Error!! mArraySize=%d <= %d".
    T& operator[](int32_t index) {
        if (uint32_t(index) >= uint32_t(mArraySize)) ThrowKVectorIndexError(mArraySize, index);
        return mData[index];
    }
    const T& operator[](int32_t index) const {
        if (uint32_t(index) >= uint32_t(mArraySize)) ThrowKVectorIndexError(mArraySize, index);
        return mData[index];
    }

    // Appends a copy; returns the new slot.
    T* PushBack(const T& element) {
        // The element may live in this vector's own buffer, which may move.
        if (mData && &element >= mData && &element < mData + mArraySize) {
            T copy(element);
            return PushBack(copy);
        }
        Grow();
        T* slot = mData + (mCount - 1);
        *slot = element;
        return slot;
    }
    // Appends a slot and returns it (zero-filled when newly allocated).
    T* PushBackEmpty() {
        Grow();
        return mData + (mCount - 1);
    }
    // Opens a slot at the front; the caller writes the new element.
    T* PushFront() { return InsertAt(0); }
    // Opens a slot at index (0..Count()) by moving the elements from index
    // onward one place up; the caller writes the new element. An index
    // outside 0..Count() changes nothing and returns null.
    T* InsertAt(int32_t index) {
        if (index < 0 || index > mCount) return nullptr;
        Grow();
        // The slot about to be overwritten by the move may hold a stale object.
        if (mCount - 1 > index) {
            DestroySlot(mCount - 1);
            std::memmove(static_cast<void*>(mData + index + 1), static_cast<const void*>(mData + index),
                         sizeof(T) * size_t(mCount - 1 - index));
            // The opened slot is now a byte copy of its neighbour: make it a
            // fresh empty object so the two never share ownership.
            if constexpr (!std::is_trivially_destructible_v<T>) std::memset(static_cast<void*>(mData + index), 0, sizeof(T));
        }
        return mData + index;
    }
    // Remove the element at index: the later elements move one place down,
    // count drops by one, nothing is freed and mArraySize stays. An index
    // outside 0..Count()-1 changes nothing and returns false.
    bool EraseAt(int32_t index) {
        if (index < 0 || index >= mCount) return false;
        DestroySlot(index);
        std::memmove(static_cast<void*>(mData + index), static_cast<const void*>(mData + index + 1),
                     sizeof(T) * size_t(mCount - 1 - index));
        if constexpr (!std::is_trivially_destructible_v<T>)
            std::memset(static_cast<void*>(mData + mCount - 1), 0, sizeof(T));
        --mCount;
        return true;
    }
    bool RemoveAt(int32_t index) { return EraseAt(index); }
    bool PopFront() { return EraseAt(0); }

    // Exchanges the contents of two vectors.
    void Swap(KVector& other) noexcept {
        std::swap(mCount, other.mCount);
        std::swap(mArraySize, other.mArraySize);
        std::swap(mData, other.mData);
    }

    int32_t Count() const { return mCount; }
    int32_t Num() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    int32_t GetArraySize() const { return mArraySize; }
    T* GetData() { return mData; }
    const T* GetData() const { return mData; }

    // Range-for over the elements in use.
    T* begin() { return mData; }
    T* end() { return mData + mCount; }
    const T* begin() const { return mData; }
    const T* end() const { return mData + mCount; }

protected:
    // Appends one slot. Up to kGeometricFrom elements the storage grows 16
    // at a time; past it an append that needs room reserves half as much
    // again, so a long run of appends (a layout of 50,000 pictures) copies
    // each element a bounded number of times instead of once per 16 new ones.
    void Grow() {
        const int32_t n = mCount + 1;
        if (mArraySize >= n) {
            mCount = n;
            return;
        }
        if (mArraySize < kGeometricFrom) {
            Resize(n);
            return;
        }
        const int64_t reserved = int64_t(mArraySize) + mArraySize / 2;
        Resize(reserved > INT32_MAX - 16 ? n : int32_t(reserved));
        mCount = n;
    }
    static constexpr int32_t kGeometricFrom = 1024;
    void DestroySlot(int32_t i) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            mData[i].~T();
            std::memset(static_cast<void*>(mData + i), 0, sizeof(T));
        }
    }
    void FreeStorage() {
        for (int32_t i = 0; i < mArraySize; ++i) DestroySlot(i);
        ::operator delete(static_cast<void*>(mData));
        mData = nullptr;
        mCount = 0;
        mArraySize = 0;
    }

    int32_t mCount = 0;
    int32_t mArraySize = 0;  // elements allocated: 0 or a multiple of 16
    T* mData = nullptr;
};

// A vector of pointers that owns what they point at (the engine's vectors of
// string pointers). Appending copies the object into a new allocation;
// erasing frees it; the destructor frees every object still in use.
template <class T>
class KOwnedPtrVector : public KVector<T*> {
    using Base = KVector<T*>;

public:
    KOwnedPtrVector() = default;
    KOwnedPtrVector(const KOwnedPtrVector& other) : Base() { *this = other; }
    KOwnedPtrVector& operator=(const KOwnedPtrVector& other) {
        if (this == &other) return *this;
        DeleteAll();
        for (int32_t i = 0; i < other.mCount; ++i) PushBack(other.mData[i] ? *other.mData[i] : T());
        return *this;
    }
    ~KOwnedPtrVector() { DeleteAll(); }

    // Allocates a copy of the object and appends its pointer.
    T** PushBack(const T& object) {
        T* p = new T(object);
        return Base::PushBack(p);
    }
    bool EraseAt(int32_t index) {
        if (index < 0 || index >= this->mCount) return false;
        delete this->mData[index];
        this->mData[index] = nullptr;
        return Base::EraseAt(index);
    }
    bool RemoveAt(int32_t index) { return EraseAt(index); }
    bool PopFront() { return EraseAt(0); }
    // Frees every pointed object; count becomes 0, the buffer stays.
    void DeleteAll() {
        for (int32_t i = 0; i < this->mCount; ++i) {
            delete this->mData[i];
            this->mData[i] = nullptr;
        }
        this->mCount = 0;
    }

private:
    // Growing or shrinking through Resize would orphan or alias owned objects.
    using Base::Resize;
};
