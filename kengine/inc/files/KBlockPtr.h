#pragma once
// KBlockPtr: the one owner of a loaded block of an archive (a resource's
// bytes), whoever holds it (the archive, a loader's result, a sound that
// keeps its samples in place).
//
// A block is either memory of its own (freed with delete[]) or a part of a
// private mapping of its package file; a mapped block holds the mapping
// alive, so a kept block stays valid after its file is closed and the
// archive manager is gone. A holder may change its block's bytes: a mapped
// page is copied on the first write, so the file never changes (a later
// load of the same object through the same mapping sees the change; no
// record reader writes into its block).
//
// Give a KBlockPtr a new block only by assigning a whole KBlockPtr
// (KBlockPtr::reset with a pointer keeps the old kind of block).
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform {
class FileMapping;
}

struct KBlockDeleter {
    // Set for a block inside a mapping; null for an allocated block.
    std::shared_ptr<Platform::FileMapping> m_pMapping;

    void operator()(uint8_t* block) {
        if (m_pMapping) m_pMapping.reset();
        else delete[] block;
    }
};

using KBlockPtr = std::unique_ptr<uint8_t[], KBlockDeleter>;

// A block of its own of size bytes (at least one), or null when the memory
// is not there.
KBlockPtr AllocateBlockBytes(size_t size);
// The block at data inside mapping (which data points into).
inline KBlockPtr MappedBlock(uint8_t* data, std::shared_ptr<Platform::FileMapping> mapping) {
    return KBlockPtr(data, KBlockDeleter{std::move(mapping)});
}
// Whether the block lies inside a mapping.
inline bool IsMappedBlock(const KBlockPtr& block) { return block && block.get_deleter().m_pMapping != nullptr; }
