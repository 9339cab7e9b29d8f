// Terrain section records and the material code book are outside input:
// any bytes must be read or refused (a code and a log line), never fatal,
// and never with an out-of-bounds access.
//
// Input: one control byte, then the data. Control bit 0 clear: the data is
// one terrain section record, read by KTerrainSection::LoadSectionData;
// when it loads, its queries run and it is saved and read back, which must
// give the same bytes. Bit 0 set: the data is a "TERRAIN.sav" file read
// through the code-book archive.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FileFuzzSupport.h"
#include "TerrainWriter.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "files/Archive.h"
#include "files/KSystemConfig.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

void TerrainFuzzLoadBlock(CKArchive& archive, const uint8_t* data, size_t size) {
    archive.AttachLoadedCopy(u"FUZZ.SECTION", data, size);
}

std::vector<uint8_t> TerrainFuzzSave(KTerrainSection& section) {
    return CKArchive::SaveToBytes([&](CKArchive* a) { section.SaveSectionData(a); });
}

void TerrainFuzzSection(const uint8_t* data, size_t size) {
    KTerrainSection section;
    int result = -1;
    {
        CKArchive archive;
        TerrainFuzzLoadBlock(archive, data, size);
        result = section.LoadSectionData(&archive);
    }
    if (result == 0) {
        // Every stored index was checked: the queries may walk all of them
        // (a section answers them only while it stands in a terrain).
        static KTerrain* const owner = new KTerrain;
        section.m_pTerrain = owner;
        float t = 0;
        KVector3 point, normal;
        section.CheckIntersectBoundingBox(KVector3{0, 0, 100}, KVector3{0.1f, 0.2f, -1});
        KVector<KVector2> square;
        for (KVector2 p : {KVector2{-50, -50}, KVector2{50, -50}, KVector2{50, 50}, KVector2{-50, 50}}) square.PushBack(p);
        KVector<float> triangles;
        section.GetTriangleList(triangles, square, 0);
        for (int32_t v = 0; v < section.m_vecVertex.Count() && v < 64; ++v) section.ComputeVertexNormal(v);
        (void)t;
        (void)point;
        (void)normal;
        const std::vector<uint8_t> saved = TerrainFuzzSave(section);
        KTerrainSection again;
        CKArchive archive;
        TerrainFuzzLoadBlock(archive, saved.data(), saved.size());
        if (again.LoadSectionData(&archive) != 0) __builtin_trap();
        if (TerrainFuzzSave(again) != saved) __builtin_trap();
    } else if (section.m_vecVertex.Count() != 0 || section.m_vecpSlotMaterial.Count() != 0) {
        __builtin_trap();
    }
}

void TerrainFuzzCodeBook(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = FileFuzz::ScratchRoot("terrain") / "RiriData" / "ClientSide1" / "MatCodeBook";
    FileFuzz::WriteFile(folder / "TERRAIN.sav", data, size);
    CTerrainMaterialRiri::DestroyInstance();
    CTerrainMaterialRiri* book = CTerrainMaterialRiri::Instance();
    const int result = book->OpenMaterialCodeBook(KBasicString(u"TERRAIN"));
    if (result != 0 && result != -1) __builtin_trap();
    // The lists that share an index stay aligned, and every code's element
    // indices were in range.
    const int32_t books = book->m_vecpCodeBook.Count();
    if (book->m_vecstrPaintMaterialPkgName.Count() != books || book->m_vecoBlendElement.Count() != books ||
        book->m_vecnCodeBookType.Count() != books || book->m_vecpPaintMaterial.Count() != books)
        __builtin_trap();
    if (book->m_vecoElementTexRect.Count() != book->m_vecstrElementName.Count()) __builtin_trap();
    CTerrainMaterialRiri::DestroyInstance();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace GameTreeWriter;
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    const std::filesystem::path root = FileFuzz::ScratchRoot("terrain");
    std::error_code ec;
    std::filesystem::create_directories(root / "RiriData" / "ClientSide1" / "MatCodeBook", ec);
    KSystemConfig::Instance()->m_pszMatCodeBookPath = u"..\\RiriData\\ClientSide1\\MatCodeBook\\";
    CArchiveManager::Instance()->Init();

    std::vector<Bytes> seeds;
    const Bytes body = CodeBookBody(SampleCodeBooks());
    seeds.push_back(FileFuzz::Prefixed(1, BuildCodeBookFile(4999, body)));
    seeds.push_back(FileFuzz::Prefixed(1, BuildCodeBookFile(5000, body)));
    // A 2 x 2 section record, field by field.
    ArchiveBlock s;
    s.String(u"NONE.NONE").I32(0).I32(0).I32(64).I32(64);
    for (float f : {-1.0f, -1.0f, 0.0f, 65.0f, 65.0f, 0.0f, 0.0f, 0.0f}) s.F32(f);
    s.I32(4);
    for (float f : {-1.0f, -1.0f, 65.0f, -1.0f, 65.0f, 65.0f, -1.0f, 65.0f}) s.F32(f);
    s.I32(0).I32(0).I32(32).I32(9);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) s.F32(32.0f * float(i)).F32(32.0f * float(j)).F32(float(i * j)).F32(0).F32(0).F32(1).U32(0xFF7F7F7F);
    s.I32(24);
    for (int k = 0; k < 4; ++k) {
        const int p = (k / 2) * 3 + k % 2, q = p + 3;
        for (int v : {p, p + 1, q + 1, q + 1, q, p}) s.I32(v).F32(0.1f).F32(0.2f).F32(0).F32(0);
    }
    s.I32(8);
    for (int f = 0; f < 8; ++f) s.I32(3 * f).I32(3 * f + 1).I32(3 * f + 2).F32(0).F32(0).F32(1);
    s.I32(4);
    for (int k = 0; k < 4; ++k) s.I32(2 * k).I32(2 * k + 1).I32(0).U8(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0);
    s.I32(4);
    for (int k = 0; k < 4; ++k) s.I32(k).I32(0);
    s.I32(1).U16(0);
    seeds.push_back(FileFuzz::Prefixed(0, s.bytes()));
    seeds.push_back(FileFuzz::Prefixed(0, Bytes(s.bytes().begin(), s.bytes().begin() + 200)));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        if (data[0] & 1)
            TerrainFuzzCodeBook(data + 1, size - 1);
        else
            TerrainFuzzSection(data + 1, size - 1);
    } catch (const char16_t*) {
        __builtin_trap();  // damaged data must be refused, not fatal
    }
    // Destroyed slot materials are freed by the routine sweep.
    KObject::RoutineWork(11.0);
    return 0;
}
