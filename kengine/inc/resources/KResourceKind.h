#pragma once
// The resource kinds: one descriptor row per kind, the one place that says
// what a kind is. The resource manager, its loaders, the sample tree's
// package writer, the record fuzz targets and the tests all read these rows;
// nothing else keeps a table indexed by resource kind.
//
// A row gives the kind's number, the archive code its package files are
// opened by (with the folder below "..\Archives" and the extension that code
// stands for), the runtime class of the objects its records hold, its record
// reader (the open callback the despatch step runs on each block) and
// whether its objects are size-accounted (counted against the per-resource
// and per-kind limits and kept on the kind's zero-reference list).
//
// docs/architecture.md ("Add a resource kind") says how to add a row.
#include <cstdint>

#include "resources/KResource.h"

class CKArchive;
struct KRuntimeClass;

// The record reader of a kind: turns the block the archive is positioned on
// into a new resource object (out). 0 on success; -1 (out null) when the
// record is refused.
using ResourceOpenCallBack = int (*)(CKArchive* archive, KResource** outResource);

struct SResourceKindDescriptor {
    uint32_t m_nKind;                      // EResourceKind; also the row's index
    const char16_t* m_pszName;             // "material", for log lines and test names
    int m_nArchiveCode;                    // EArchiveCode of CArchiveManager::GetFileHandle
    const char16_t* m_pszFolder;           // the packages' folder below "..\Archives\"
    const char16_t* m_pszExtension;        // the packages' extension (".kwtx")
    KRuntimeClass* m_pClass;               // every object a record yields is of this class
    ResourceOpenCallBack m_pfnReadRecord;  // the record reader, beside its class
    bool m_bSizeAccounted;                 // size limits and the zero-reference list apply
};

// Every kind, in kind order (row i describes kind i).
extern const SResourceKindDescriptor g_aResourceKinds[kResourceKindCount];

// The row of a kind; null for eResKind_None and above.
inline const SResourceKindDescriptor* GetResourceKindDescriptor(uint32_t kind) {
    return kind < kResourceKindCount ? &g_aResourceKinds[kind] : nullptr;
}
