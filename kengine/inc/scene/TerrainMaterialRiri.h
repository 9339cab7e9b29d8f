#pragma once
// CTerrainMaterialRiri: the terrain material manager (code books, elements,
// paint materials, footsteps).
//
// Only what the archive layer needs is here so far: the singleton and the
// code-book file version, which CArchiveManager stores when it opens the
// code book and advances when it saves one. The loading of the code books
// comes with the terrain.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CTerrainMaterialRiri : public CManagerBase, public KSingleton<CTerrainMaterialRiri> {
    friend class KSingleton<CTerrainMaterialRiri>;

public:
    // Releases the content, deletes the singleton and clears the pointer.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The version word of the code-book file's header.
    int32_t m_nCodeBookFileVersion = 0;

private:
    CTerrainMaterialRiri() = default;
    ~CTerrainMaterialRiri() override = default;
};
