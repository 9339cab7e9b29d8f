// Fuzz target: the package catalogue reader of the resource manager (the
// 104-byte header with the entry count at offset 100, then 32-byte entries
// whose UTF-16 names live in 24 bytes). Whatever the bytes, the reader must
// not read out of bounds, must refuse counts the file cannot hold and must
// end every name inside its field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/Archive.h"
#include "core/KBasicString.h"
#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    const KBasicString wanted(u"OBJ");
    SResourceObjectInfo found;
    bool wasFound = false;
    // The reader closes the file.
    CObjectCatalog* catalog = CResourceManager::ReadObjectCatalog(file, &wanted, &found, &wasFound);
    if (!catalog) return 0;

    const uint64_t records = catalog->GetObjectCount();
    if (size < uint64_t(ARCHIVE_CATALOG_HEADER_SIZE) + records * ARCHIVE_CATALOG_RECORD_SIZE) std::abort();
    KVector<KBasicString> names;
    catalog->GetObjNameListByPkgName(names);
    if (uint64_t(names.Count()) != records) std::abort();
    for (int32_t i = 0; i < names.Count(); ++i) {
        if (names[i].Length() >= ARCHIVE_CATALOG_NAME_UNITS) std::abort();
        if (!catalog->FindResourceObjectInfo(names[i])) std::abort();
    }
    if (wasFound && !(found.m_strObjName == wanted)) std::abort();
    if (wasFound != (catalog->FindResourceObjectInfo(wanted) != nullptr)) std::abort();
    // Entries can be removed one by one and a second removal fails.
    if (names.Count() > 0) {
        if (catalog->DelObjectInfo(names[0]) != 0) std::abort();
        if (catalog->DelObjectInfo(names[0]) != -1) std::abort();
    }
    delete catalog;
    return 0;
}
