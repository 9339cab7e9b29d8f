#pragma once
// KRecordReader: reads one object record of a resource package, the block
// the despatch step hands a kind's record reader, field by field.
//
// A block is outside input. The reader is a thin layer over the platform's
// bounded KByteReader, positioned on the archive's loaded block: it adds the
// package texts (a u32 byte count, then UTF-16 units ending in a zero unit,
// at most the archive's 2048 bytes), element counts checked against the bytes
// left, and one ERROR line when the record is refused:
// "<reader>: <object> refused: <reason>". After the first failure every
// read answers false, so a reader can chain its fields with && and stop.
//
// RunRecordReader runs a record function (a kind's reader, resources/
// KResourceKind.h), destroys whatever object a refused record leaves behind
// and answers 0 with the object or -1; an exception passing through gets the
// reader's name in the exception history.
//
// Main thread only (inside the despatch step).
#include <cstdint>
#include <memory>

#include "KByteOrder.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "files/KBlockPtr.h"
#include "resources/KResourceKind.h"

class CKArchive;
class KMaterialProperity;
class KObject;
class KResource;

// The smallest stored text: the byte count and a terminator.
constexpr int64_t kMinRecordStringBytes = 6;
// The archive's limit of one stored text, in bytes with its terminator.
constexpr uint32_t kMaxRecordStringBytes = 2048;

class KRecordReader {
public:
    // Reads from the archive's loaded block, from its current position;
    // readerName heads the refusal line.
    KRecordReader(CKArchive* archive, const char16_t* readerName);
    // Moves the archive's position past what was read.
    ~KRecordReader();
    KRecordReader(const KRecordReader&) = delete;
    KRecordReader& operator=(const KRecordReader&) = delete;

    bool Failed() const { return m_bFailed; }
    // Bytes left in the block.
    int64_t Remaining() const { return int64_t(m_Reader.Remaining()); }

    bool Bytes(void* out, int64_t n);
    // Takes the archive's whole block over, for a record that keeps n bytes
    // of it in place: *bytes points at the n bytes at the current position
    // inside the returned block, and the reader moves past them. Null (the
    // record refused, *bytes untouched) when fewer than n remain; the reader
    // can go on reading the rest of the block, which the caller now owns.
    // A block that lies in its package's mapping keeps the mapping alive.
    KBlockPtr TakeBlock(int64_t n, uint8_t** bytes);
    bool U8(uint8_t& v) { return !m_bFailed && (m_Reader.ReadU8(v) || Short()); }
    bool U16(uint16_t& v) { return !m_bFailed && (m_Reader.ReadU16(v) || Short()); }
    bool U32(uint32_t& v) { return !m_bFailed && (m_Reader.ReadU32(v) || Short()); }
    bool I32(int32_t& v) { return !m_bFailed && (m_Reader.ReadI32(v) || Short()); }
    bool F32(float& v) { return !m_bFailed && (m_Reader.ReadF32(v) || Short()); }
    bool F64(double& v) { return !m_bFailed && (m_Reader.ReadF64(v) || Short()); }
    bool Vec3(KVector3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    // Colour bytes in memory order (alpha, red, green, blue).
    bool Color(KColor& c) { return U8(c.a) && U8(c.r) && U8(c.g) && U8(c.b); }

    // A stored text. A byte count past the archive's limit or the bytes left,
    // an odd or zero count, or a text without its terminator refuses the
    // record; 'what' names the field in the log line.
    bool String(KBasicString& text, const char16_t* what);
    // A resource name handed to a material reference (which may be null:
    // the name is read and dropped).
    bool MaterialName(KMaterialProperity* property, const char16_t* what);
    // The head of most records: package name, object name and the size the
    // manager accounts (stored as the resource's size).
    bool Head(KResource* resource);

    // An element count (0 or less: none), refused when that many elements
    // of at least minBytes each cannot be in the bytes left.
    bool Count(int32_t& count, int64_t minBytes, const char16_t* what);
    // A count and that many elements read in place by readOne(element).
    template <class T, class ReadOne>
    bool List(KVector<T>& list, int64_t elementBytes, const char16_t* what, ReadOne readOne) {
        int32_t count = 0;
        if (!Count(count, elementBytes, what)) return false;
        list.Resize(count);
        for (int32_t i = 0; i < count; ++i)
            if (!readOne(list[i])) return false;
        return true;
    }

    // What the kind's prepare function worked out from this block on the
    // loader thread that read it, taken over by the caller; null when none
    // ran (a synchronous load, a kind without one) or it found nothing.
    std::unique_ptr<KRecordPrepared> TakePrepared() { return std::move(m_pPrepared); }
    void SetPrepared(std::unique_ptr<KRecordPrepared> prepared) { m_pPrepared = std::move(prepared); }

    // Refuses the record (logged once). Always false.
    bool Fail(const char16_t* reason);
    bool Fail(const KBasicString& reason) { return Fail(reason.c_str()); }

private:
    bool Short() { return Fail(u"the record ends inside a field"); }

    CKArchive* m_pArchive;
    const char16_t* m_pszReaderName;
    KByteReader m_Reader;
    bool m_bFailed = false;
    KBasicString m_strDetail;
    std::unique_ptr<KRecordPrepared> m_pPrepared;
};

// Runs a record function over the archive's block (see above). 0 and the
// object in out, or -1 with out null (also for a reader without a function).
// 'prepared' is what the kind's prepare function made of the block, handed
// to the record function (KRecordReader::TakePrepared).
int RunRecordReader(const SRecordReader& reader, CKArchive* archive, KResource** outResource,
                    std::unique_ptr<KRecordPrepared> prepared = nullptr);

// Destroys an object a refused record leaves behind (a child not yet handed
// to its owner).
void DiscardRecordObject(KObject* object);

// Creates an object of T through its runtime class.
template <class T>
T* CreateRecordObject() {
    return static_cast<T*>(T::CreateObject());
}
// The same, remembered as the record's object (destroyed when refused).
template <class T>
T* CreateRecordObject(KObject*& created) {
    T* object = CreateRecordObject<T>();
    created = object;
    return object;
}
