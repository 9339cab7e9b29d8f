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

// A new single-element code book: the texture `resName` for the element
// `element` of `group` (no group where null). The caller hands it to
// CTerrainMaterialRiri::AddTexture, which owns it from there.
inline KMatCodeBook* SingleCodeBook(const char16_t* resName, const char16_t* element,
                                    const char16_t* group = u"Ground") {
    auto* book = new KMatCodeBook;
    book->m_ResName.SetResName(KBasicString(resName));
    book->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
    book->A.Element = element;
    if (group) book->A.Group = group;
    return book;
}

// The code book of the current CTerrainMaterialRiri gets a single-element
// book "Grass" when it has none.
inline void AddGrassCodeBook() {
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    if (book->GetElementIndexID(KBasicString(u"Grass")) != CTerrainMaterialRiri::kNoElement) return;
    book->AddTexture(SingleCodeBook(u"TERRAIN.GRASS", u"Grass"));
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
