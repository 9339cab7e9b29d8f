#pragma once
// The resource kinds: one descriptor row per kind, the one place that says
// what a kind is. The resource manager, its loaders, the archive layer (which
// finds a kind's package files through the rows), the sample tree's package
// writer, the record fuzz targets and the tests all read these rows; nothing
// else keeps a table indexed by resource kind.
//
// A row gives the kind's number, the archive code its package files are
// opened by (with the folder below "..\Archives" and the extension of those
// files), the runtime class of the objects its records hold, its record
// reader (a static ReadRecord of the class, run by the despatch step on each
// block) and whether its objects are size-accounted (counted against the
// per-resource and per-kind limits and kept on the kind's zero-reference
// list).
//
// docs/architecture.md ("Add a resource kind") says how to add a row.
#include <cstdint>
#include <memory>

#include "resources/KResource.h"

class CKArchive;
class KRecordReader;
struct KRuntimeClass;

// A record function: reads the record the reader is positioned on, sets
// 'created' as soon as it has an object, and answers the finished resource
// or null (refused; RunRecordReader destroys what 'created' names).
using RecordReadFunction = KResource* (*)(KRecordReader& reader, KObject*& created);

// What a kind's prepare function works out from a block on the loader
// thread that read it, handed with the block to the record function
// (KRecordReader::TakePrepared); destroyed with the block when nobody takes it.
struct KRecordPrepared {
    virtual ~KRecordPrepared() = default;
};
// A prepare function: runs on a loader thread over a block just read (the
// bytes the record function will read, from the record's start), before
// the despatch step builds it on the main thread. It answers what it worked
// out, or null; it reads only the block (no log lines, no objects, nothing
// shared), and the record function still checks everything it reads.
using RecordPrepareFunction = std::unique_ptr<KRecordPrepared> (*)(const uint8_t* block, uint32_t size);
// A record function with the name its log lines and exception history give,
// and the kind's prepare function (null for most kinds).
struct SRecordReader {
    RecordReadFunction m_pfnRead = nullptr;
    const char16_t* m_pszName = nullptr;
    RecordPrepareFunction m_pfnPrepare = nullptr;
};
// The reader of a row: KRECORD_READER(KAudio::ReadRecord) names the function
// and gives it its own name for the log; KRECORD_READER_PREPARED adds the
// prepare function the loaders run.
#define KRECORD_READER(function) SRecordReader{&function, u"" #function, nullptr}
#define KRECORD_READER_PREPARED(function, prepare) SRecordReader{&function, u"" #function, &prepare}
// A kind's row names its reader as the resource manager's open callback of
// the kind ("CResourceManager::OpenMaterialCallBackForResourceRiri"): the
// name the exception history and the refusal lines give.
#define KRECORD_READER_AS(function, name) SRecordReader{&function, name, nullptr}
#define KRECORD_READER_PREPARED_AS(function, prepare, name) SRecordReader{&function, name, &prepare}

struct SResourceKindDescriptor {
    uint32_t m_nKind;                // EResourceKind; also the row's index
    const char16_t* m_pszName;       // "material", for log lines and test names
    int m_nArchiveCode;              // EArchiveCode of CArchiveManager::GetFileHandle
    const char16_t* m_pszFolder;     // the packages' folder below "..\Archives\"
    const char16_t* m_pszExtension;  // the packages' extension (".kwtx")
    KRuntimeClass* m_pClass;         // every object a record yields is of this class
    SRecordReader m_Reader;          // the record reader, beside its class
    bool m_bSizeAccounted;           // size limits and the zero-reference list apply
};

// Every kind, in kind order (row i describes kind i); put together above the
// areas of the kinds' classes, in engine/ResourceKindTable.cpp.
extern const SResourceKindDescriptor g_aResourceKinds[kResourceKindCount];

// The row of a kind; null for eResKind_None and above.
inline const SResourceKindDescriptor* GetResourceKindDescriptor(uint32_t kind) {
    return kind < kResourceKindCount ? &g_aResourceKinds[kind] : nullptr;
}

// Runs the record reader of a kind's row over the block the archive is
// positioned on, as the despatch step does: 0 and the object in out, or -1
// with out null (a refused record, or no such kind).
int ReadResourceRecord(uint32_t kind, CKArchive* archive, KResource** outResource);
