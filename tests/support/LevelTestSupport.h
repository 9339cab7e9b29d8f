#pragma once
// Map files for level tests. A map is built with the engine's own level and
// written by its map saver into the current game folder (a ScratchGameTree):
//
//     ScratchGameTree tree("level");
//     LevelTestMaps::AddGrassCodeBook();                    // the terrain's element
//     ASSERT_EQ(LevelTestMaps::WriteMap(u"S000R000", true), 0);  // the sample contents
//
// The active level is put back afterwards; the level that wrote the map is
// destroyed (the sweep frees it).
#include "LevelWriter.h"
#include "core/KObject.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"

namespace LevelTestMaps {

// The code book of the current CTerrainMaterialRiri gets a single-element
// book "Grass" when it has none.
inline void AddGrassCodeBook() {
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    if (book->GetElementIndexID(KBasicString(u"Grass")) != CTerrainMaterialRiri::kNoElement) return;
    KMatCodeBook* grass = new KMatCodeBook;
    grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
    grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
    grass->A.Element = u"Grass";
    grass->A.Group = u"Ground";
    book->AddTexture(grass);
}

// A terrain of the given size and step whose sections are painted "Grass"
// (the code book gets it first), or nullptr when the terrain refuses the
// size or the paint.
inline KTerrain* MakeGrassTerrain(int32_t width, int32_t height, int32_t step) {
    AddGrassCodeBook();
    auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
    if (!terrain || terrain->SetTerrainSize(width, height, step) != 0 ||
        terrain->InitSections(KBasicString(u"Grass")) != 0)
        return nullptr;
    return terrain;
}

// Writes a map: the sample level's contents, or a bare 256 x 256 flat
// terrain. SaveMap's answer (-1 when the terrain could not be made).
inline int WriteMap(const KBasicString& name, bool sampleContents, int32_t buildCollisionMap = 1) {
    KLevel* previous = g_pActiveLevel;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    if (!level) return -1;
    g_pActiveLevel = level;
    int result = -1;
    if (sampleContents ? LevelWriter::FillSampleLevel(level) == 0
                       : level->NewTerrain(name, 16, 256, 256, KBasicString(u"Grass")) == 0 && level->m_pTerrain)
        result = level->SaveMap(name, buildCollisionMap);
    level->Destroy();
    g_pActiveLevel = previous;
    return result;
}

}  // namespace LevelTestMaps
