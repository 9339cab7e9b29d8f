// The terrain's walkability inputs and the files around them are outside
// input: the carrier-point table, the scene-path record, height-map bitmaps
// and positions that reach the walk tests and the path finder from the
// server. Any bytes must be read or refused (a code and a log line), never
// fatal, and never with an out-of-bounds access.
//
// Input: one control byte, then the data. Control (byte & 3):
//   0  the data is "CarrierPointInfo.dat" (bits 2-3 pick the region), read
//      into a table that is then written back and read again;
//   1  the data is a scene-path record after the actor's position, read
//      by KScenePath::LoadActorProperties; a loaded path is run and sampled;
//   2  the data is a height-map bitmap handed to a new terrain;
//   3  the first 256 bytes are the walkable grid of a 64 x 64 terrain, the
//      rest floats taken in pairs of positions for the walk queries.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FileFuzzSupport.h"
#include "GameTreeWriter.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "files/Archive.h"
#include "files/KSystemConfig.h"
#include "scene/KCarrierPoint.h"
#include "scene/KScenePath.h"
#include "scene/KTerrain.h"

namespace {

std::filesystem::path WalkFuzzRoot() { return FileFuzz::ScratchRoot("walkability"); }

void WalkFuzzCarrier(uint8_t control, const uint8_t* data, size_t size) {
    const std::filesystem::path file = WalkFuzzRoot() / "RiriData" / "Common1" / "CarrierPointInfo.dat";
    FileFuzz::WriteFile(file, data, size);
    KSystemConfig::Instance()->m_nRegionNo = (control >> 2) & 3;
    int32_t count = 0;
    {
        CCarrierPoint table;
        if (table.LoadCarrierPointInfo(nullptr) != 0) return;
        for (int32_t k = 0; k < table.m_vecRecords.Count(); ++k)
            if (!table.GetCarrierPointInfo(table.m_vecRecords[k]->m_dwPointId)) __builtin_trap();
        if (table.SaveCarrierPointInfo(nullptr) != 0) return;
        count = int32_t(table.m_Table.Count());
    }
    CCarrierPoint again;
    if (again.LoadCarrierPointInfo(nullptr) != 0) __builtin_trap();
    // Every written point reads back (the region rule may drop 6400 and 6401 only).
    if (again.m_vecRecords.Count() > count) __builtin_trap();
}

void WalkFuzzPath(const uint8_t* data, size_t size) {
    auto* path = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    if (!path) __builtin_trap();
    CKArchive archive;
    archive.AttachLoadedCopy(u"FUZZ.PATH", data, size);
    if (path->LoadActorProperties(&archive) == 0) {
        path->m_bRunning = 1;
        for (int k = 0; k < 8; ++k) path->Tick(0.7);
        path->CalculateLength();
        KVector3 p;
        path->GetPos(path->m_dTotalLength * 0.5, p);
        path->GetNetToPos(p, 0.3f);
        path->GetNetToPos(p, 1u, 2u, 3u, 4u);
        KVector<KVector3> samples;
        path->GetTimeToPos(p, 0.5f, 3.0f, 6, &samples);
    }
    path->Destroy();
}

void WalkFuzzHeightMap(const uint8_t* data, size_t size) {
    FileFuzz::WriteFile(WalkFuzzRoot() / "Game" / "fuzz.bmp", data, size);
    auto* terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
    terrain->CreateTerrainDataFromHeightMap(nullptr, KBasicString(u"fuzz.bmp"), 16, 0.0f, 1.0f,
                                            KBasicString(u"Grass"), 0);
    terrain->Destroy();
}

void WalkFuzzQueries(const uint8_t* data, size_t size) {
    static KTerrain* terrain = nullptr;
    if (!terrain) {
        terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        terrain->SetTerrainSize(64, 64, 8);
        terrain->m_vecWalkableGrid.Resize(256);
        terrain->m_vecSafeGrid.Resize(256);
    }
    const size_t cells = size < 256 ? size : 256;
    for (size_t k = 0; k < 256; ++k) {
        terrain->m_vecWalkableGrid[int32_t(k)] = k < cells ? data[k] : 2;
        terrain->m_vecSafeGrid[int32_t(k)] = k < cells ? uint8_t(data[k] >> 7) : 0;
    }
    terrain->GenerateRoughTerrainWalkableGrid();
    std::vector<float> v;
    for (size_t at = cells; at + 4 <= size && v.size() < 64; at += 4) {
        float f;
        std::memcpy(&f, data + at, 4);
        v.push_back(f);
    }
    for (size_t k = 0; k + 4 <= v.size(); k += 4) {
        const KVector3 a(v[k], v[k + 1], 0.0f), b(v[k + 2], v[k + 3], 0.0f);
        const uint8_t level = uint8_t(k & 3);
        const uint32_t mask = uint32_t(v.size() & 0xF0);
        terrain->CheckLineTouchForbidGrid(a, b, level, mask);
        terrain->CheckLineTouchForbidRoughGrid(a, b, level, mask);
        terrain->GetFarestWalkablePosOnLine(a, b, level, mask, 0);
        KVector3 p = a;
        terrain->GetNearestWalkablePos(p, level, mask);
        terrain->CheckWalkable(b);
        terrain->GetWalkableGridAttr(b);
        KVector<int32_t> path;
        if (terrain->GetPathNode(a, b, path, level, mask))
            for (int32_t index : path)
                if (index < 0 || index >= 256) __builtin_trap();
        terrain->GetRoughPathNode(a, b, path, level, mask);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace GameTreeWriter;
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    std::error_code ec;
    std::filesystem::create_directories(WalkFuzzRoot() / "RiriData" / "Common1", ec);

    std::vector<Bytes> seeds;
    const std::u16string carrier =
        u"\xFEFF" u"6400,S064R000,1.5,2.5,3.5,10,12,0,0,16384,6401,NONE,0\r\n"
        u"1601,S016R000,7,8,9,20,20,1,2,3,6400,WARP.A,1\r\n1602,S016R000,1\r\n";
    Bytes carrierBytes;
    for (char16_t c : carrier) {
        carrierBytes.push_back(uint8_t(c));
        carrierBytes.push_back(uint8_t(c >> 8));
    }
    seeds.push_back(FileFuzz::Prefixed(0, carrierBytes));
    seeds.push_back(FileFuzz::Prefixed(4 * 3, carrierBytes));

    auto* path = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    for (int k = 0; k < 5; ++k) {
        auto* node = static_cast<KScenePathControlNode*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePathControlNode)));
        node->m_Pos = KVector3(100.0f * float(k), 10.0f * float(k), 0.0f);
        node->m_fTime = k == 2 ? 0.0f : 1.0f;
        node->m_bTriggerScript = k == 1;
        node->m_strScript = u"Intro";
        path->m_vecControlNode.PushBack(node);
    }
    const Bytes record = CKArchive::SaveToBytes([&](CKArchive* a) { path->SaveActorProperties(a); });
    path->Destroy();
    seeds.push_back(FileFuzz::Prefixed(1, Bytes(record.begin() + 25, record.end())));
    seeds.push_back(FileFuzz::Prefixed(1, Bytes(record.begin() + 25, record.begin() + long(record.size() / 2))));

    Bytes bmp(54 + 28 * 9, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[10] = 54;
    bmp[18] = 9;
    bmp[22] = 9;
    bmp[28] = 24;
    for (size_t k = 54; k < bmp.size(); ++k) bmp[k] = uint8_t(k * 7);
    seeds.push_back(FileFuzz::Prefixed(2, bmp));

    Bytes grid(256, 2);
    for (int k = 0; k < 16; ++k) grid[size_t(16 * 8 + k)] = k == 5 ? 2 : 0;
    for (float f : {-20.0f, -20.0f, 20.0f, 20.0f, -30.0f, 5.0f, 30.0f, -5.0f, 1e30f, -1e30f, 0.0f, 0.0f})
        for (int b = 0; b < 4; ++b) {
            uint8_t bytes[4];
            std::memcpy(bytes, &f, 4);
            grid.push_back(bytes[b]);
        }
    seeds.push_back(FileFuzz::Prefixed(3, grid));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        switch (data[0] & 3) {
            case 0: WalkFuzzCarrier(data[0], data + 1, size - 1); break;
            case 1: WalkFuzzPath(data + 1, size - 1); break;
            case 2: WalkFuzzHeightMap(data + 1, size - 1); break;
            default: WalkFuzzQueries(data + 1, size - 1); break;
        }
    } catch (const char16_t*) {
        __builtin_trap();  // damaged data must be refused, not fatal
    }
    KObject::RoutineWork(11.0);
    return 0;
}
