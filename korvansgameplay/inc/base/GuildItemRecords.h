#pragma once
// The small records the server sends about items: which guild a guild cape
// carries the emblem of, and the maker's name of a crafted item. Each item
// instance holds the index of its record in the list of its place; a
// deleted record leaves a null entry, so the other items' indexes stay
// valid. Only a message that replaces a whole list shrinks it.
#include <cstdint>
#include <memory>
#include <vector>

// A guild cape record: place 0 backpack, 1 worn, 2 storage.
struct SGuildCapeData {
    uint8_t byPlace = 0;
    uint16_t wSlot = 0;
    uint64_t qwGuildID = 0;
};

// A forge-name record: place 0 backpack, 1 storage, 2 guild storage, 3-8
// worn equipment slots 6, 4, 7, 8, 9, 10; the name 1-16 characters,
// zero-filled.
struct SForgeNameData {
    uint8_t byPlace = 0;
    uint8_t byLength = 0;
    uint16_t wSlot = 0;
    char16_t m_szName[17] = {};
};

template <class T>
using CHoledRecordList = std::vector<std::unique_ptr<T>>;

// The record at an index, or null (a negative index, past the list, a hole).
template <class T>
T* HoledRecordAt(const CHoledRecordList<T>& list, int64_t index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}
