#pragma once
// Shared by the record-reader fuzz targets: the object system the readers
// create their objects in, seeds from the sample tree's packages, and one
// run of a record reader over a block held in memory, as the resource
// manager's despatch step does.
//
// A target names its resource kind; the reader it runs and the class its
// objects must be come from the kind's row (resources/KResourceKind.h).
//
// What a run must hold: the reader either refuses (-1, no object handed
// out) or hands out one live object of its kind and class; it never throws (damaged
// data is refused with a log line, never a fatal error), and never reads
// or writes out of bounds (the block is an exact-size allocation, so ASan
// sees a read past it).
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "actors/KMesh.h"
#include "core/KObject.h"
#include "PackageWriter.h"
#include "resources/KResourceKind.h"
#include "resources/ResourceManager.h"

namespace RecordFuzz {

// Brings the object system up once and plants the sample blocks of a kind,
// together with a few shortened copies, as seeds.
inline void Initialize(int* argc, char*** argv, uint32_t kind) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    std::vector<GameTreeWriter::Bytes> seeds;
    for (const PackageWriter::SamplePackage& package : PackageWriter::SamplePackages()) {
        if (package.kind != kind) continue;
        for (const GameTreeWriter::ArchiveObject& object : package.objects) {
            seeds.push_back(object.block);
            if (object.block.size() > 8)
                seeds.emplace_back(object.block.begin(), object.block.begin() + long(object.block.size() / 2));
        }
    }
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
}

// Runs the reader over a copy of the data; inspect (when given) looks at a
// finished object before it is destroyed.
template <class Inspect>
inline void Run(uint32_t kind, const uint8_t* data, size_t size, Inspect inspect) {
    const SResourceKindDescriptor* row = GetResourceKindDescriptor(kind);
    if (!row) __builtin_trap();
    KResource* out = nullptr;
    int result = -1;
    {
        CKArchive archive;
        archive.AttachLoadedCopy(u"FUZZ.RECORD", data, size);
        try {
            result = ReadResourceRecord(kind, &archive, &out);
        } catch (const char16_t*) {
            __builtin_trap();  // damaged data must be refused, not fatal
        }
    }
    if (result == 0) {
        if (!out || out->IsDestroyed() || out->GetResourceKind() != kind || !out->IsKindOf(row->m_pClass))
            __builtin_trap();
        inspect(out);
        out->Destroy();
    } else if (out != nullptr) {
        __builtin_trap();
    }
    // Destroyed objects are freed by the routine sweep; run it every time.
    KObject::RoutineWork(11.0);
}

inline void Run(uint32_t kind, const uint8_t* data, size_t size) {
    Run(kind, data, size, [](KResource*) {});
}

// What a handed-out mesh (static or animated) must hold: its checks pass,
// it has a box tree, and every index of its streams names a wedge; a
// rebuild (as a change of vertex format does) must then run cleanly.
inline void InspectMesh(KResource* resource) {
    auto* mesh = static_cast<KMesh*>(resource);
    if (!mesh->CheckData() || !mesh->CheckMaterialIndices() || !mesh->m_pOBBTree) __builtin_trap();
    const uint32_t indices = mesh->m_StreamBuffer.m_dwIndexDataSize / 2;
    for (uint32_t i = 0; i < indices; ++i)
        if (mesh->m_StreamBuffer.m_pIndexData[i] >= uint32_t(mesh->m_vecWedge.Count())) __builtin_trap();
    mesh->BuildMesh();
}

}  // namespace RecordFuzz
