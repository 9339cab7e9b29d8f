#pragma once
// The least records of messages about one object: its 64-bit id alone,
// and the id with one byte. Many main types carry no more (the object
// goes, a player walks or runs, a shortcut action, a DNA orb or result).
// Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 8/0 (the object goes), and any message that names only its object.
struct SObjectIdRecord {
    uint64_t qwObjectID = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SObjectIdRecord&) const = default;
};
GAME_MESSAGE_RECORD(SObjectIdRecord);

// The id and one byte: 35/2 the walk flag, 51/0 the shortcut action, 31/4,
// 31/11 and 31/16 a DNA orb, key or result.
struct SObjectByteRecord {
    uint64_t qwObjectID = 0;
    uint8_t byValue = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byValue);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SObjectByteRecord&) const = default;
};
GAME_MESSAGE_RECORD(SObjectByteRecord);
