#pragma once
// The worlds the pawn benchmarks stand in: a flat level painted with the
// "Grass" terrain texture (registered once per process), and the tables an
// NPC is built from.
//
//     KLevel* level = BenchGrassLevel(u"FLAT", 1024, 1024);
//     AddBenchNpcRecords();  // before the first NPC's InitProperties
#include <cstdint>
#include <memory>

#include "items/WeaponManager.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "world/NPCManager.h"

// The "Grass" terrain texture in the terrain book (added on first use).
inline void AddBenchGrassTexture() {
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    if (book->GetElementIndexID(KBasicString(u"Grass")) == CTerrainMaterialRiri::kNoElement) {
        auto* grass = new KMatCodeBook;
        grass->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        grass->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        grass->A.Element = u"Grass";
        grass->A.Group = u"Ground";
        book->AddTexture(grass);
    }
}

// A new level whose terrain `name` (width x height units, in tiles of 16)
// is all "Grass".
inline KLevel* BenchGrassLevel(const char16_t* name, int32_t width, int32_t height) {
    AddBenchGrassTexture();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    level->NewTerrain(KBasicString(name), 16, width, height, KBasicString(u"Grass"));
    return level;
}

// NPC id 0's record (speed 40, collision 20) and the default weapon effect
// (63000) the pawns are built from: a pawn without them is refused and has
// no controller.
inline void AddBenchNpcRecords() {
    auto* record = new SNPCData;
    record->m_wSpeed1 = 40;
    record->m_wSpeed2 = 40;
    record->m_wCollision[0] = record->m_wCollision[1] = record->m_wCollision[2] = 20;
    CNPCManager::Instance()->m_vecNPCData.PushBack(record);
    CWeaponManager::Instance()->m_arrpWeaponAttr.resize(70000);
    CWeaponManager::Instance()->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
}
