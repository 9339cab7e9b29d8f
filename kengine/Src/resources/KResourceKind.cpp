#include "resources/KResourceKind.h"

#include "files/Archive.h"
#include "resources/KRecordReader.h"

int ReadResourceRecord(uint32_t kind, CKArchive* archive, KResource** outResource) {
    const SResourceKindDescriptor* row = GetResourceKindDescriptor(kind);
    if (!row) {
        if (outResource) *outResource = nullptr;
        return -1;
    }
    return RunRecordReader(row->m_Reader, archive, outResource);
}

namespace {

// The archive layer opens a kind's packages by its archive code and finds
// their folder and extension here.
bool FindResourceKindPackages(int code, SArchivePlace& place) {
    for (const SResourceKindDescriptor& row : g_aResourceKinds) {
        if (row.m_nArchiveCode != code) continue;
        place.m_pszFolder = row.m_pszFolder;
        place.m_pszExtension = row.m_pszExtension;
        return true;
    }
    return false;
}

[[maybe_unused]] const bool s_bResourceKindPackagesLocated =
    (CArchiveManager::SetPackageLocator(&FindResourceKindPackages), true);

}  // namespace
