// The guild-house furniture data: the furniture and room tables, the pieces'
// resource files, the furniture lists the server sends and their answers,
// and the placement geometry (extents, room test, collision pairs,
// footprints).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameTestFixture.h"
#include "LevelTestSupport.h"
#include "KLogCapture.h"
#include "files/KSystemConfig.h"
#include "actors/KMeshActor.h"
#include "actors/KMobileStaticMesh.h"
#include "actors/KSkeletalMeshSection.h"
#include "furniture/KFurnitureActor.h"
#include "furniture/KFurnitureLightAttr.h"
#include "furniture/KFurniturePropString.h"
#include "furniture/KFurnitureSkeletalMeshActor.h"
#include "furniture/KFurnitureStaticMeshActor.h"
#include "particles/EmitterManager.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "scene/KFurnitureEditorPlane.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "guild/GuildManager.h"
#include "base/MainPlayerHooks.h"
#include "minigames/PlayerMiniGameState.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "GameFolderTestSupport.h"
#include "ValueScope.h"
#include "GameTreeWriter.h"

namespace {

// ---- resource files ----

struct FtBytes {
    // The bytes gather here in file order, with no padding between fields, so the order of the
    // chained calls is the file layout itself. Moving one call shifts the position of everything
    // written after it.
    std::vector<uint8_t> b;
    // Writes four bytes, lowest first, so 1000 becomes E8 03 00 00. The cast to unsigned before
    // the shift keeps negative counts well defined: -1 becomes FF FF FF FF, which one damaged-file
    // case relies on. Returning the object is what allows the chained calls.
    FtBytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Copies the float's bit pattern into an integer with memcpy, which avoids a type-punned read,
    // and then shares the byte order of I32. For example 1.0f has the pattern 3F800000 and is
    // stored as 00 00 80 3F.
    FtBytes& F32(float f) {
        int32_t v = 0;
        std::memcpy(&v, &f, 4);
        return I32(v);
    }
    FtBytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // A string is its length in UTF-16 units, not in bytes, followed by two bytes per unit, low
    // byte first, and no terminator. "A.B" therefore takes 4 + 6 = 10 bytes, and an empty string
    // is just four zero bytes.
    FtBytes& Str(const std::u16string& s) {
        I32(int32_t(s.size()));
        for (char16_t c : s) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
        return *this;
    }
    // A list is a count followed by that many strings. An empty list still writes its count of 0,
    // so it takes four bytes and the next field keeps its place.
    FtBytes& List(const std::vector<std::u16string>& names) {
        I32(int32_t(names.size()));
        for (const auto& n : names) Str(n);
        return *this;
    }
    // One light record is 37 bytes: three offset floats (12), nine colour bytes (9) and four
    // floats (16). The range is the only value a caller can change, which lets a test tell the
    // first light from the second.
    FtBytes& Light(float range) {
        F32(1.0f).F32(2.0f).F32(3.0f);
        U8(255).U8(128).U8(0);    // diffuse
        U8(10).U8(20).U8(30);     // specular
        U8(40).U8(50).U8(60);     // ambient
        return F32(range).F32(0.5f).F32(0.25f).F32(0.125f);
    }
};

// A resource of the kind with a 3 x 3 footprint, two lights and a shine.
std::vector<uint8_t> GoodFt(int32_t kind) {
    FtBytes f;
    // The header is four integers: kind, footprint side, width and height. Side, width and height
    // are 3, 2 and 1, all different, so a reader that swapped two of them would fail the field
    // checks.
    f.I32(kind).I32(3).I32(2).I32(1);
    // Side 3 means 3 x 3 = 9 cell bytes, row by row. The corners are nonzero and the zeros form a
    // cross through the middle; the spawn tests later expect blocks on that cross and untouched
    // corners.
    for (uint8_t cell : {1, 0, 1, 0, 0, 0, 1, 0, 1}) f.U8(cell);
    f.List({u"FURN.BENCH"});
    // Nothing in the file says which list comes next, so the kind alone decides. Kind 4 has this
    // extra list between the model names and the materials; writing it for kind 1 would make the
    // reader take it as the materials.
    if (kind == 4) f.List({u"FURN.BENCHSKIN"});
    f.List({u"FURNMAT.WOOD", u"FURNMAT.IRON"});
    // The two lights differ only in range, 100 and 50. Tests use this to see that both records are
    // read and that a spawned piece takes its light from the first one.
    f.I32(2).Light(100.0f).Light(50.0f);
    // The tail holds the shine flag, its mesh name, its material name and its offset. The material
    // name is left empty on purpose, which shows that an empty string is accepted here and does
    // not disturb the offset behind it.
    f.I32(1).Str(u"SYSTEM.SHINE").Str(u"").F32(0.0f).F32(0.0f).F32(9.0f);
    return f.b;
}

// Parses the same file once as kind 1 and once as kind 4. Apart from the second name list the
// expected results are equal, so a list taken by the wrong kind would show up as shifted
// materials, lights or shine.
TEST(GuildFurnitureResTest, BothKindsReadTheirListsLightsAndShine) {
    for (int32_t kind : {1, 4}) {
        SCOPED_TRACE(kind);
        const std::vector<uint8_t> bytes = GoodFt(kind);
        SFurnitureRes res;
        ASSERT_EQ(CGuildManager::ParseFurnitureRes(bytes.data(), bytes.size(), res), 0);
        EXPECT_EQ(res.nKind, kind);
        EXPECT_EQ(res.nSize, 3);
        EXPECT_EQ(res.m_nFWidth, 2);
        EXPECT_EQ(res.m_nFHeight, 1);
        EXPECT_EQ(res.vecFootprint, (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 1, 0, 1}));
        ASSERT_EQ(res.m_vecpModelName1.size(), 1u);
        EXPECT_EQ(res.m_vecpModelName1[0], KBasicString(u"FURN.BENCH"));
        // The one-list kind has no second name list: its next list is the materials.
        EXPECT_EQ(res.m_vecpModelName2.size(), kind == 4 ? 1u : 0u);
        ASSERT_EQ(res.m_vecpMaterialName.size(), 2u);
        EXPECT_EQ(res.m_vecpMaterialName[1], KBasicString(u"FURNMAT.IRON"));
        ASSERT_EQ(res.m_vecpLightAttr.size(), 2u);
        // Each check below picks a different position: the third offset float, the second diffuse
        // byte, the third specular byte, the first ambient byte. A record read one byte or one
        // field off cannot match all of them.
        const SFurnitureLightRec& light = res.m_vecpLightAttr[0];
        EXPECT_FLOAT_EQ(light.vOffset.z, 3.0f);
        EXPECT_EQ(light.abyDiffuse[1], 128);
        EXPECT_EQ(light.abySpecular[2], 30);
        EXPECT_EQ(light.abyAmbient[0], 40);
        EXPECT_FLOAT_EQ(light.fRange, 100.0f);
        EXPECT_FLOAT_EQ(light.fAttenuation2, 0.125f);
        EXPECT_FLOAT_EQ(res.m_vecpLightAttr[1].fRange, 50.0f);
        EXPECT_EQ(res.m_bShowShine, 1);
        EXPECT_EQ(res.m_strShineMeshName, KBasicString(u"SYSTEM.SHINE"));
        EXPECT_TRUE(res.m_strShineMaterialName.IsEmpty());
        EXPECT_FLOAT_EQ(res.m_vShineOffset.z, 9.0f);
    }
}

// Each case must give both the right return value and a log line naming what was wrong, with its
// number. Most cases start from a valid header and break exactly one later field, so the reader
// has to get that far before refusing.
TEST(GuildFurnitureResTest, DamagedFilesAreRefusedWithTheirLine) {
    // Builds a file from a small function that fills an empty buffer, so each table row below
    // shows just the fields that matter to it.
    auto with = [](auto change) {
        FtBytes f;
        change(f);
        return f.b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char16_t* line;
    };
    // The counts are chosen to exceed the bytes that follow. A side of 40000 would need
    // 1,600,000,000 footprint bytes and one is present; three lights would need 111 bytes and 37
    // are present. The reader has to compare a count with what remains before it takes or reserves
    // anything.
    const Case cases[] = {
        {"a short header", {1, 0, 0, 0, 3, 0}, u"a header of 6 bytes"},
        {"kind 2 has no reading", with([](FtBytes& f) { f.I32(2).I32(0).I32(1).I32(1); }), u"kind 2 has no reading"},
        {"kind 0", with([](FtBytes& f) { f.I32(0).I32(0).I32(1).I32(1); }), u"kind 0 has no reading"},
        {"a footprint past the file", with([](FtBytes& f) { f.I32(1).I32(40000).I32(1).I32(1).U8(0); }),
         u"a footprint of side 40000 past the file"},
        {"a name list past the file", with([](FtBytes& f) { f.I32(1).I32(0).I32(1).I32(1).I32(1000000); }),
         u"a list of 1000000 names"},
        {"a negative name count", with([](FtBytes& f) { f.I32(1).I32(0).I32(1).I32(1).I32(-1); }),
         u"a list of -1 names"},
        {"a name of 20 units", with([](FtBytes& f) { f.I32(1).I32(0).I32(1).I32(1).List({u"ABCDEFGHIJKLMNOPQRST"}); }),
         u"a name of 20 units"},
        {"lights past the file",
         with([](FtBytes& f) { f.I32(1).I32(0).I32(1).I32(1).List({u"A.B"}).List({}).I32(3).Light(1.0f); }),
         u"3 lights past the file"},
        {"no tail", with([](FtBytes& f) { f.I32(1).I32(0).I32(1).I32(1).List({u"A.B"}).List({}).I32(0); }),
         u"the file ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a line logged by an earlier case cannot satisfy the
        // check of a later one.
        KLogCapture log;
        SFurnitureRes res;
        // The expected answer is derived from the expected log line: a kind without a reading has
        // its own return code, kOtherFurnitureResKind, while real damage gives -1. Callers can
        // therefore tell a file of another kind from a broken one.
        const bool otherKind = std::u16string_view(c.line).find(u"has no reading") != std::u16string_view::npos;
        EXPECT_EQ(CGuildManager::ParseFurnitureRes(c.bytes.data(), c.bytes.size(), res),
                  otherKind ? CGuildManager::kOtherFurnitureResKind : -1);
        EXPECT_TRUE(log.Contains(c.line));
    }
    // A name of 19 units is the longest taken.
    const auto longest = with([](FtBytes& f) {
        // The smallest complete file with one name: side 0, so no footprint bytes, one name of 19
        // units, no materials, no lights, shine off, two empty names and an offset of zeros.
        // Together with the 20-unit case above it pins the length limit from both sides.
        f.I32(1).I32(0).I32(1).I32(1).List({u"ABCDEFGHIJKLMNOPQRS"}).List({}).I32(0).I32(0).Str(u"").Str(u"");
        f.F32(0).F32(0).F32(0);
    });
    SFurnitureRes res;
    EXPECT_EQ(CGuildManager::ParseFurnitureRes(longest.data(), longest.size(), res), 0);
    // Every cut of a good file is refused, none read past its end.
    const std::vector<uint8_t> good = GoodFt(4);
    // Captures the refusals of the cut files, so the hundreds of log lines from the loop below
    // stay with this test.
    KLogCapture quiet;
    // Kind 4 is used because it has the most fields. Its file is 275 bytes long, so the loop tries
    // lengths 0 to 274 and ends inside each field at least once. Copying the part into its own
    // buffer gives it a true end, which lets a memory checker notice a read beyond it.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<uint8_t> part(good.begin(), good.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(CGuildManager::ParseFurnitureRes(part.data(), part.size(), res), -1) << cut;
    }
}

// The arguments are furniture id, category and territory level. Category 0 adds the level to the
// name, so id 5 at level 2 reads 5_2.ft; for categories 1 to 4 the level is ignored and the name
// is 5.ft.
TEST(GuildFurnitureResTest, TheFileNameCarriesTheTerritoryLevelForWallpapersOnly) {
    EXPECT_EQ(CGuildManager::FurnitureResPath(5, 0, 2), KBasicString(u"..\\RiriData\\ClientSide1\\Furniture\\5_2.ft"));
    for (uint8_t category : {1, 2, 3, 4})
        EXPECT_EQ(CGuildManager::FurnitureResPath(5, category, 2),
                  KBasicString(u"..\\RiriData\\ClientSide1\\Furniture\\5.ft"));
}

// ---- the tables ----

std::string FurnitureRow(int id, int listKind, int category, const std::string& enabled = "") {
    // A row is 49 tab-separated columns, and anything not set below stays "0". The column
    // positions are the contract with the loader: the list kind in column 3, the category in
    // column 7 and the allowed rooms in column 21 come back as fields in the load test.
    std::vector<std::string> c(49, "0");
    c[0] = std::to_string(id);
    c[1] = "note";
    c[2] = "ICON.F" + std::to_string(id);
    c[3] = std::to_string(listKind);
    c[4] = "3";
    c[6] = "1";
    c[7] = std::to_string(category);
    c[8] = "1";
    c[11] = "400";
    c[17] = "90";
    c[21] = "1,2,3";
    // Columns 22 to 48 hold their own index. When a test reads an enabled value of 22 it knows
    // that column 22 was the one picked, without a table of separate marker values.
    for (int i = 22; i < 49; ++i) c[size_t(i)] = std::to_string(i);
    if (!enabled.empty()) c[22] = enabled;
    std::string line;
    // Tabs go between columns and not after the last one. A trailing tab would add an empty
    // fiftieth column, and the loader checks the column count.
    for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
    return line + "\n";
}

// Gives each test a scratch game tree and a new guild manager, so no table rows carry over from
// one test to the next. Open version and language are global settings; they are held at 3 and 0
// through scopes for the life of the fixture, because the expected file names and enabled column
// depend on them.
class GuildFurnitureTablesTest : public GameTestFixture {
protected:
    GuildFurnitureTablesTest()
        : m_Tree("furniture"),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        // Region 0 makes the loader look for the R0 language file, which is where WriteTables puts
        // it by default. A test that changes the region has to write the matching file or expect
        // the load to fail.
        Region().Set(0);
        m_pGuild = Singletons().Fresh<CGuildManager>();
    }
    // The tests write plain UTF-8 literals, while the tables are stored as UTF-16 text, so the
    // conversion happens here before the bytes reach the tree.
    void Write(const std::string& relative, const std::string& text) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(text));
    }
    // Writes the pair of files one load needs. The region appears twice in the language path, as
    // folder and as file name: region 1 gives R1/L0/FurnitureList_R1_L0.KDat. The language number
    // is fixed at 0, in step with the fixture's setting.
    void WriteTables(const std::string& main, const std::string& language, int region = 0) {
        Write("RiriData/Common1/FurnitureList.KDat", main);
        const std::string r = std::to_string(region);
        Write("RiriData/Common2/MultiLangData_Common/R" + r + "/L0/FurnitureList_R" + r + "_L0.KDat", language);
    }
    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<int32_t> m_Language;
    CGuildManager* m_pGuild = nullptr;
};

TEST_F(GuildFurnitureTablesTest, TheTableAndItsLanguageFileLoadInLockStep) {
    // The two files are matched line by line and not searched by id, so their rows must be in the
    // same order. Each begins with a # line, which the loader passes over in both.
    WriteTables("# main\n" + FurnitureRow(301, 3, 2) + FurnitureRow(302, 0, 0),
                "# language\n301\tBench\tFor two.\n302\tOak\tWarm.\n");
    ASSERT_EQ(m_pGuild->LoadFurnitureTable(), 0);
    const SFurnitureData* row = nullptr;
    ASSERT_EQ(m_pGuild->GetFurnitureDataByID(301, row), 0);
    EXPECT_EQ(row->strName, KBasicString(u"Bench"));
    EXPECT_EQ(row->strDescription, KBasicString(u"For two."));
    EXPECT_EQ(row->strIconName, KBasicString(u"ICON.F301"));
    EXPECT_EQ(row->byKind, 3);
    EXPECT_EQ(row->byWallPaperGroup, 3);
    EXPECT_EQ(row->byUseKind, 1);
    EXPECT_EQ(row->byCategory, 2);
    EXPECT_EQ(row->byCanStand, 1);
    EXPECT_EQ(row->wValue16, 400);
    EXPECT_EQ(row->dwValue32, 90u);
    EXPECT_EQ(row->vecAllowedRooms, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(row->dwEnabled, 22u) << "open version 3, region 0: column 22";
    // Id 0 and an id without a row both answer -1. The pointer still held row 301 from the call
    // before, so finding it null shows that a failed lookup resets it and does not leave the
    // caller with the previous row.
    EXPECT_EQ(m_pGuild->GetFurnitureDataByID(0, row), -1);
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(m_pGuild->GetFurnitureDataByID(0xFFFF, row), -1);
}

// Every case has to fail the whole load with -1 and log the numbers that disagree. The cases cover
// ids out of step, a main row that is too short, a language row that is too short and a language
// file that cannot be opened.
TEST_F(GuildFurnitureTablesTest, BrokenTablesFailTheLoadWithTheirLine) {
    struct Case {
        const char* name;
        std::string main, language;
        const char16_t* line;
    };
    std::string short48 = FurnitureRow(301, 3, 2);
    // Cutting at the last tab drops column 48 and its separator, which leaves 48 columns. The
    // newline goes with it and is put back, so the line is still properly ended and only its
    // column count is wrong.
    short48 = short48.substr(0, short48.rfind('\t')) + "\n";
    const Case cases[] = {
        {"the language line names another id", FurnitureRow(5, 1, 2), "6\tx\ty\n", u"Item=5 != TransNo=6"},
        {"48 columns", short48, "301\tx\ty\n", u"Column=48, LangColumn=3"},
        {"a language line of 2 columns", FurnitureRow(301, 1, 2), "301\tx\n", u"Column=49, LangColumn=2"},
        {"no language file", FurnitureRow(301, 1, 2), "", u"does not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty language text marks the missing-file case. The tables are written for region 1
        // and the region is then set to 2, so the main table is found but no R2 language file
        // exists. The other branch sets region 0 again before it writes.
        if (c.language.empty()) {
            WriteTables(c.main, "x", 1);
            Region().Set(2);
        } else {
            Region().Set(0);
            WriteTables(c.main, c.language);
        }
        KLogCapture log;
        EXPECT_EQ(m_pGuild->LoadFurnitureTable(), -1);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(GuildFurnitureTablesTest, TheEnabledValueFollowsRegionAndOpenVersion) {
    std::vector<KBasicString> columns(49);
    // Each column holds its own index, so the value returned is the number of the column that was
    // read.
    for (int i = 0; i < 49; ++i) columns[size_t(i)].sprintf(u"%d", i);
    struct Case {
        int32_t region, version;
        uint32_t enabled;
    };
    // The cases fit one rule. Versions 1 and 2 give 1 without a column. Versions 3 to 6 read
    // column 22 + 3 x region + (version - 3), with 6 treated as 5. Region 2 at version 3 reads 28,
    // and region 8 at version 5 reads 48, the last one. Region 9 would need column 49 and gives 0,
    // as do a negative region and versions 0 and 7.
    const Case cases[] = {
        {0, 1, 1}, {5, 2, 1}, {0, 3, 22}, {0, 4, 23}, {0, 5, 24}, {0, 6, 24}, {2, 3, 28},
        {8, 5, 48}, {9, 3, 0} /* past column 48 */, {0, 7, 0}, {0, 0, 0}, {-1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGuildManager::FurnitureEnabledValue(columns.data(), 49, c.region, c.version), c.enabled)
            << c.region << "/" << c.version;
    // Open version 7 leaves every row unavailable.
    KSystemConfig::Instance()->m_nOpenVersion = 7;  // put back by the fixture
    // The row itself has nonzero values in columns 22 to 48, so the 0 found after the load comes
    // from the open version and not from the file. The load still succeeds and the row can still
    // be looked up.
    WriteTables(FurnitureRow(301, 3, 2), "301\tBench\t-\n");
    ASSERT_EQ(m_pGuild->LoadFurnitureTable(), 0);
    const SFurnitureData* row = nullptr;
    ASSERT_EQ(m_pGuild->GetFurnitureDataByID(301, row), 0);
    EXPECT_EQ(row->dwEnabled, 0u);
}

TEST_F(GuildFurnitureTablesTest, RoomsLoadByIdAndBadLinesFail) {
    // The four room numbers are stored as largest x, smallest y, smallest x, largest y. Room 2 is
    // the one checked because its four values are all different, 160, -600, -200 and -240, so a
    // swapped pair would be noticed.
    Write("RiriData/ClientSide1/GuildTerriorRoom.KDat",
          "# rooms\n1\tr\t0\t-240\t-600\t-600\t-240\n2\tr\t0\t160\t-600\t-200\t-240\n");
    ASSERT_EQ(m_pGuild->LoadGuildTerriorRoomTable(), 0);
    const SGuildTerriorRoomData* room = nullptr;
    ASSERT_EQ(m_pGuild->GetGuildTerriorRoomData(2, room), 0);
    EXPECT_EQ(room->nMaxX, 160);
    EXPECT_EQ(room->nMinY, -600);
    EXPECT_EQ(room->nMinX, -200);
    EXPECT_EQ(room->nMaxY, -240);
    // Room 3 is an id without a line in the file, while 32 lies outside the ids the table takes,
    // as the bad lines below show. Both lookups answer -1.
    EXPECT_EQ(m_pGuild->GetGuildTerriorRoomData(3, room), -1);
    EXPECT_EQ(m_pGuild->GetGuildTerriorRoomData(32, room), -1);
    // The camera looks at the room's centre (integer halves).
    const KVector3 camera = m_pGuild->GetCameraPosInEditHomeMode(2);
    EXPECT_FLOAT_EQ(camera.x, -20.0f);
    EXPECT_FLOAT_EQ(camera.y, -420.0f);
    EXPECT_FLOAT_EQ(camera.z, 1060.0f);
    // Two lines have ids outside the accepted range, 0 and 32, and the third has six columns where
    // seven are needed. One such line is enough to fail the whole load.
    for (const char* bad : {"0\tr\t0\t1\t1\t1\t1\n", "32\tr\t0\t1\t1\t1\t1\n", "3\tr\t0\t1\t1\t1\n"}) {
        SCOPED_TRACE(bad);
        Write("RiriData/ClientSide1/GuildTerriorRoom.KDat", bad);
        KLogCapture log;
        EXPECT_EQ(m_pGuild->LoadGuildTerriorRoomTable(), -1);
        EXPECT_TRUE(log.Contains(u"ProduceGuildTerriorRoomData"));
    }
}

// Two rules of the resource cache are checked here: a resource that was read successfully is
// served from its table row without touching the file again, and a refused file of another kind
// still leaves a partly filled resource behind.
TEST_F(GuildFurnitureTablesTest, AResourceIsReadOnceAndAFileOfAnotherKindKeepsItsHeader) {
    WriteTables(FurnitureRow(5, 1, 0) + FurnitureRow(6, 1, 2), "5\ta\tb\n6\tc\td\n");
    ASSERT_EQ(m_pGuild->LoadFurnitureTable(), 0);
    m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    // Row 5 is a wallpaper, so the territory level becomes part of its file name. Level 2 makes
    // the manager look for 5_2.ft, the file written below; row 6 has category 2 and is read from
    // plain 6.ft.
    m_pGuild->m_pGuildInfo->m_byTerritoryLevel = 2;
    const std::vector<uint8_t> good = GoodFt(1);
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide1/Furniture/5_2.ft"), good);
    SFurnitureRes* res = nullptr;
    ASSERT_EQ(m_pGuild->GetFurnitureRes(5, res), 0);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->nSize, 3);
    // With the file gone, a second request can succeed only from memory. The pointer comparison
    // below goes further and shows that the very same object is returned.
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide1/Furniture/5_2.ft"));
    SFurnitureRes* again = nullptr;
    EXPECT_EQ(m_pGuild->GetFurnitureRes(5, again), 0);
    EXPECT_EQ(again, res) << "kept with its row";
    // A file of another kind is refused the first time, yet its header and
    // footprint stay with the row: later requests take them as loaded,
    // without names, lights or shine, even once the file is mended.
    std::vector<uint8_t> other = good;
    // The kind is a little-endian integer at the start of the file, so changing the first byte
    // from 1 to 2 changes the kind and nothing else. The rest of the file stays valid.
    other[0] = 2;
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide1/Furniture/6.ft"), other);
    {
        KLogCapture log;
        EXPECT_EQ(m_pGuild->GetFurnitureRes(6, res), -1);
        EXPECT_EQ(res, nullptr);
    }
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide1/Furniture/6.ft"), good);
    // The file on disk is valid again, yet the answer still carries kind 2 and empty lists. The
    // request succeeds because the row already holds a resource, and that resource is not read a
    // second time.
    ASSERT_EQ(m_pGuild->GetFurnitureRes(6, res), 0);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->nKind, 2);
    EXPECT_EQ(res->nSize, 3);
    EXPECT_EQ(res->vecFootprint.size(), 9u);
    EXPECT_TRUE(res->m_vecpModelName1.empty());
    EXPECT_TRUE(res->m_vecpLightAttr.empty());
    EXPECT_EQ(m_pGuild->GetFurnitureRes(7, res), -1);
}

// ---- the furniture lists ----

struct Entry {
    // One record of the furniture list in the units of the message: id and condition take 16 bits,
    // facing, stored flag and slot 8 bits, and the grid cell 32 bits. The slot counts within the
    // category of the piece, so two entries of different categories may share a number.
    uint16_t id, condition;
    uint8_t facing, stored, slot;
    uint32_t grid;
};

// Builds the payload of sub command 72: a 16-byte header followed by 12 bytes per entry. The tests
// use mode 0 for the full list, mode 1 for changes to placed pieces and mode 2 for the storage.
// The entry count is a single byte. Serial and total, at offsets 8 and 12, matter to the storage
// list.
std::vector<uint8_t> FurnitureList(uint8_t mode, uint8_t window, const std::vector<Entry>& entries, uint8_t capacity = 40,
                                   uint8_t level = 1, uint32_t serial = 0, uint32_t total = 0) {
    std::vector<uint8_t> p(16, 0);
    p[0] = mode;
    p[1] = window;
    p[2] = uint8_t(entries.size());
    p[3] = capacity;
    p[4] = level;
    for (int i = 0; i < 4; ++i) p[size_t(8 + i)] = uint8_t(serial >> (8 * i));
    for (int i = 0; i < 4; ++i) p[size_t(12 + i)] = uint8_t(total >> (8 * i));
    for (const Entry& e : entries) {
        // Entry {301, 7, 2, 0, 5, 0x01020304} becomes 2D 01 07 00 02 00 05 00 04 03 02 01. The
        // eighth byte is a filler that puts the grid cell on a multiple of four.
        const uint8_t bytes[12] = {uint8_t(e.id),   uint8_t(e.id >> 8),   uint8_t(e.condition), uint8_t(e.condition >> 8),
                                   e.facing,        e.stored,             e.slot,               0,
                                   uint8_t(e.grid), uint8_t(e.grid >> 8), uint8_t(e.grid >> 16), uint8_t(e.grid >> 24)};
        p.insert(p.end(), bytes, bytes + 12);
    }
    return p;
}

// Drives the manager through its message entry point with a small furniture table in memory, so no
// files are needed. There is no level either; tests that need an actor create it by hand and link
// it to a record themselves.
class GuildFurnitureListTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        // The territory level from a full list is kept with the guild info, so this object has to
        // exist before the first message arrives.
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        // id, list kind, category, wallpaper group, value.
        const struct { uint16_t id; uint8_t kind, category, group; uint32_t value; } rows[] = {
            {101, 0, 0, 1, 50}, {102, 1, 0, 1, 60}, {103, 1, 0, 2, 10}, {201, 3, 1, 0, 20},
            {301, 3, 2, 0, 80}, {401, 10, 3, 0, 30}, {901, 1, 5, 0, 5},
        };
        // Rows are filed before any list is received, because category, list kind and the stand-on
        // flag of a record come from its row and not from the message. An entry without a row,
        // such as 777 in the first test, produces no record.
        for (const auto& r : rows) {
            SFurnitureData row;
            row.wFurnitureID = r.id;
            row.byKind = r.kind;
            row.byCategory = r.category;
            row.byWallPaperGroup = r.group;
            row.dwValue32 = r.value;
            row.byUseKind = 1;
            row.byCanStand = 1;
            m_pGuild->SetFurnitureData(row);
        }
    }
    // Wraps the payload in a reader and hands it to the same dispatcher the network code would
    // use. The reader works on the caller's bytes, so the payload has to live until the call
    // returns, which it does for a temporary argument.
    int Receive(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageReader reader(payload.data(), payload.size());
        return m_pGuild->ProcRecvGuildCommand(sub, reader);
    }
    // Returns the ids of one UI list in display order. The lists point to the same records as the
    // category lists, so comparing ids is enough to check content, order and repeats.
    std::vector<uint16_t> UiIds(int list) {
        std::vector<uint16_t> ids;
        for (SFurnitureInfo* r : m_pGuild->m_pFurnitureLists->ui[list]) ids.push_back(r->wFurnitureID);
        return ids;
    }
    CGuildManager* m_pGuild = nullptr;
};

// The six entries cover the ways a record can be filed. The bench has slot 5 and forces blanks in
// slots 0 to 4 of its category. Entry 901 has category 5 and 777 has no table row, and neither
// appears in the lists afterwards. Only the carpet 201 is stored, so the stored count is 1.
TEST_F(GuildFurnitureListTest, AFullListFillsItsSlotsWithBlanksBeforeThemAndBuildsTheUiLists) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 7, 2, 0, 5, 0x01020304},
                                         {101, 1, 1, 0, 0, 9},
                                         {201, 3, 1, 1, 1, 10},
                                         {401, 2, 1, 0, 0, 11},
                                         {901, 1, 1, 0, 0, 12},
                                         {777, 1, 1, 0, 0, 13}},
                                        33, 2)),
              0);
    ASSERT_NE(m_pGuild->m_pFurnitureLists, nullptr);
    EXPECT_EQ(m_pGuild->TerritoryLevel(), 2);
    EXPECT_EQ(m_pGuild->m_wFurnitureStorageCapacity, 33);
    const auto& floor = m_pGuild->m_pFurnitureLists->category[2];
    ASSERT_EQ(floor.size(), 6u);
    // Slots are positions in the vector, so a piece in slot 5 needs the five places before it to
    // exist. They hold real records with id 0 and not null pointers, which keeps a blank slot
    // apart from one whose piece was sold.
    for (size_t slot = 0; slot < 5; ++slot) {
        ASSERT_NE(floor[slot], nullptr);
        EXPECT_EQ(floor[slot]->wFurnitureID, 0) << "blank slot " << slot;
    }
    const SFurnitureInfo& bench = *floor[5];
    EXPECT_EQ(bench.wFurnitureID, 301);
    EXPECT_EQ(bench.wCondition, 7);
    EXPECT_EQ(bench.byFacing, 2);
    EXPECT_EQ(bench.dwSlotIndex, 5u);
    EXPECT_EQ(bench.dwGridIndex, 0x01020304u);
    // The entry carries no category, list kind or stand-on flag. These three values were copied
    // from table row 301 when the record was made.
    EXPECT_EQ(bench.byCategory, 2);
    EXPECT_EQ(bench.byListKind, 3);
    EXPECT_EQ(bench.byCanStand, 1);
    // List 0 holds every record, a kind-0 record twice; list kind 10 is in no list.
    EXPECT_EQ(UiIds(0), (std::vector<uint16_t>{101, 101, 201, 301}));
    // Both the carpet and the bench have list kind 3 in their rows, and the carpet's category
    // comes first, so index 1 below is the bench.
    EXPECT_EQ(UiIds(3), (std::vector<uint16_t>{201, 301}));
    EXPECT_EQ(m_pGuild->m_wStoredFurnitureCount, 1);
    SFurnitureInfo* record = nullptr;
    EXPECT_EQ(m_pGuild->GetFurnitureInfoByIdx(3, 1, record), 0);
    EXPECT_EQ(record, &bench);
    // List 3 has two records, so index 2 is one past its end; kind 10 has no list, and index -1 is
    // below the start. Each answers -1 and sets the pointer to null.
    for (auto [kind, index] : {std::pair{3u, 2}, {10u, 0}, {0u, -1}}) {
        EXPECT_EQ(m_pGuild->GetFurnitureInfoByIdx(kind, index, record), -1);
        EXPECT_EQ(record, nullptr);
    }
}

// A list that is refused must leave the old one alone. A first valid list puts condition 7 into
// slot 0, and after each refusal that value must still be there, which shows that size and count
// are checked before anything is cleared.
TEST_F(GuildFurnitureListTest, ShortListsAndCountsOf150AreRefusedBeforeAnythingChanges) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{301, 7, 1, 0, 0, 1}})), 0);
    std::vector<uint8_t> full = FurnitureList(0, 0, std::vector<Entry>(150, Entry{301, 1, 1, 0, 1, 2}));
    std::vector<uint8_t> shortList = FurnitureList(0, 0, {{301, 1, 1, 0, 1, 2}, {301, 1, 1, 0, 2, 2}});
    // Two entries need 16 + 24 = 40 bytes; removing one leaves 39. The log line names both the
    // claimed count and the size received.
    shortList.resize(shortList.size() - 1);
    std::vector<uint8_t> claimsMore = FurnitureList(0, 0, {{301, 1, 1, 0, 1, 2}});
    // The header now claims 200 entries while one follows, 28 bytes in all. This breaks the size
    // rule and the limit below 150 at once, so the logged line tells which check runs first.
    claimsMore[2] = 200;
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        const char16_t* line;
    };
    const Case cases[] = {
        {"150 entries", full, u"150 entries refused"},
        {"one byte short", shortList, u"2 entries in 39 bytes"},
        {"the size is checked before the cap", claimsMore, u"200 entries in 28 bytes"},
        {"a header of 15 bytes", std::vector<uint8_t>(15, 0), u"S2CUpdateFurnitureInfo: 15 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Receive(72, c.payload), -1);
        EXPECT_TRUE(log.Contains(c.line));
        ASSERT_EQ(m_pGuild->m_pFurnitureLists->category[2].size(), 1u) << "the list stays as it was";
        EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[2][0]->wCondition, 7);
    }
    // 149 entries are taken.
    EXPECT_EQ(Receive(72, FurnitureList(0, 0, std::vector<Entry>(149, Entry{301, 1, 1, 0, 1, 2}))), 0);
}

// Follows one record set through all three modes. Mode 1 may change placed records but creates
// none. Mode 2 replaces the stored records when its serial is new and adds to them when the serial
// is the one already held. Mode 0 starts over.
TEST_F(GuildFurnitureListTest, UpdatesAndStorageListsFollowTheirSerial) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{301, 7, 1, 0, 0, 1}, {201, 3, 1, 1, 0, 2}})), 0);
    // Mode 1 changes placed records of the same id only; nothing is created.
    ASSERT_EQ(Receive(72, FurnitureList(1, 0, {{301, 9, 3, 0, 0, 44}, {201, 8, 2, 1, 0, 45}, {301, 1, 1, 0, 4, 1}})),
              0);
    const SFurnitureInfo& bench = *m_pGuild->m_pFurnitureLists->category[2][0];
    EXPECT_EQ(bench.wCondition, 9);
    EXPECT_EQ(bench.byFacing, 3);
    EXPECT_EQ(bench.dwGridIndex, 44u);
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[1][0]->wCondition, 3) << "a stored record is not updated";
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[2].size(), 1u);
    // Mode 2 with a newer serial blanks the stored records and takes the total.
    ASSERT_EQ(Receive(72, FurnitureList(2, 1, {{102, 1, 1, 1, 0, 0}}, 40, 1, 5, 700)), 0);
    // The manager's serial was 0 after the full list, so 5 counts as new. The stored carpet is
    // blanked, piece 102 takes its place in the storage, and the total of 700 is kept.
    EXPECT_EQ(m_pGuild->m_dwFurnitureStorageSerial, 5u);
    EXPECT_EQ(m_pGuild->m_nFurnitureValueTotal, 700);
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[1][0]->wFurnitureID, 0) << "the stored carpet became blank";
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[0][0]->wFurnitureID, 102);
    // The same serial adds without clearing.
    ASSERT_EQ(Receive(72, FurnitureList(2, 1, {{201, 2, 1, 1, 3, 0}}, 40, 1, 5, 1)), 0);
    // The second storage message carries a total of 1, but the serial is unchanged, so it counts
    // as a continuation and the earlier 700 stands. This is how a storage too long for one message
    // can arrive in parts.
    EXPECT_EQ(m_pGuild->m_nFurnitureValueTotal, 700);
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[0][0]->wFurnitureID, 102);
    // Both stored pieces are counted, 102 from the first part and 201 from the second. The blanks
    // in front of slot 3 are not.
    EXPECT_EQ(m_pGuild->m_wStoredFurnitureCount, 2);
    // A full list starts the serial again.
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {})), 0);
    EXPECT_EQ(m_pGuild->m_dwFurnitureStorageSerial, 0u);
    EXPECT_EQ(m_pGuild->m_wStoredFurnitureCount, 0);
}

// Checks the single-piece answers. Each names a furniture id and a slot, and the record is touched
// only when both agree with what is held. An answer that fits nothing still returns 0, while one
// that is too short returns -1.
TEST_F(GuildFurnitureListTest, StorageSaleDeletionAndWallpaperAnswersNeedTheirRecord) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 7, 1, 0, 0, 1},
                                         {101, 1, 1, 0, 0, 0},
                                         {102, 1, 1, 1, 1, 0},
                                         {103, 1, 1, 1, 2, 0}})),
              0);
    // Eight bytes: id, slot, a filler and a 32-bit amount. The amount matters to the sale only, so
    // the other callers leave it at 0.
    auto answer = [](uint16_t id, uint8_t slot, uint32_t amount = 0) {
        std::vector<uint8_t> p = {uint8_t(id), uint8_t(id >> 8), slot, 0};
        for (int i = 0; i < 4; ++i) p.push_back(uint8_t(amount >> (8 * i)));
        return p;
    };
    // Remembers the starting count, 2 from wallpapers 102 and 103, so the checks below compare
    // against it and do not depend on the setup list.
    const uint16_t stored = m_pGuild->m_wStoredFurnitureCount;
    // 77 and 79 move the record in and out of the storage; another id is ignored.
    EXPECT_EQ(Receive(77, answer(301, 0)), 0);
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[2][0]->byStored, 1);
    EXPECT_EQ(m_pGuild->m_wStoredFurnitureCount, stored + 1);
    EXPECT_EQ(Receive(77, answer(201, 0)), 0);
    EXPECT_EQ(Receive(79, answer(301, 0)), 0);
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[2][0]->byStored, 0);
    EXPECT_EQ(m_pGuild->m_wStoredFurnitureCount, stored);
    // 94: the chosen wallpaper goes up, the rest of its group into the storage.
    EXPECT_EQ(Receive(94, answer(102, 1)), 0);
    // Wallpapers 101 and 102 share group 1 and 103 is alone in group 2. Putting up 102 therefore
    // stores 101, since one paper per group can be on the wall, while 103 stays in the storage
    // untouched.
    const auto& papers = m_pGuild->m_pFurnitureLists->category[0];
    EXPECT_EQ(papers[0]->byStored, 1);
    EXPECT_EQ(papers[1]->byStored, 0);
    EXPECT_EQ(papers[2]->byStored, 1) << "another group stays as it was";
    // 75: a sale worth more than the total leaves it at 0.
    m_pGuild->m_nFurnitureValueTotal = 30;
    // The total is 30, and both the table value of the piece, 80, and the amount in the answer,
    // 1234, are larger. The result must stop at 0 and not go negative.
    EXPECT_EQ(Receive(75, answer(301, 0, 1234)), 0);
    // The slot becomes a null pointer and the vector keeps its length, so later slots keep their
    // numbers. Code that walks a category list has to expect null entries as well as blanks with
    // id 0.
    EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[2][0], nullptr);
    EXPECT_EQ(m_pGuild->m_nFurnitureValueTotal, 0);
    EXPECT_EQ(Receive(75, answer(301, 0, 1)), 0) << "an emptied slot answers nothing";
    // 105 frees the record; 100 takes a condition.
    std::vector<uint8_t> condition = {2, 0, 0, 0, 103, 0, 55, 0};
    // This message is laid out differently from the others: slot 2 first, then id 103 at offset 4
    // and condition 55 at offset 6.
    EXPECT_EQ(Receive(100, condition), 0);
    EXPECT_EQ(papers[2]->wCondition, 55);
    EXPECT_EQ(Receive(105, answer(103, 2)), 0);
    EXPECT_EQ(papers[2], nullptr);
    // Two bytes are too few to hold the id and slot, and this is the one answer here that is
    // refused with -1.
    EXPECT_EQ(Receive(105, std::vector<uint8_t>{1, 0}), -1);
}

// The head bar shows the condition as a percentage of the row's wValue16, here 200. A condition of
// 80 reads 40% and 150 reads 75%. The answer may refresh a bar that is on screen but must not
// switch one on.
TEST_F(GuildFurnitureListTest, AConditionAnswerRenewsTheBarOfTheHoveredPieceOnlyWhileItShows) {
    SFurnitureData bench;
    bench.wFurnitureID = 302;
    bench.byKind = 3;
    bench.byCategory = 2;
    bench.byUseKind = 1;
    // The upper end of the bar. 200 keeps both percentages whole, so the text comparison does not
    // depend on rounding.
    bench.wValue16 = 200;
    m_pGuild->SetFurnitureData(bench);
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{302, 80, 1, 1, 0, 1}})), 0);
    auto* mesh = static_cast<KFurnitureSkeletalMeshActor*>(
        KObject::CreateObject(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor)));
    auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(piece, nullptr);
    // The three links the spawn would make are set by hand: the piece to its mesh, the piece to
    // the record held by the manager, and the manager to the hovered piece. The condition answer
    // needs all of them to get from the record to the bar.
    piece->m_pVisionActor = mesh;
    piece->m_pFurnitureInfo = m_pGuild->m_pFurnitureLists->category[2][0].get();
    m_pGuild->m_pHoverFurniture = piece;
    // 100: slot 0, furniture 302, condition.
    auto condition = [](uint16_t value) {
        // The bytes 46 and 1 are 302 in little-endian order (1 x 256 + 46). The four bytes in
        // front are the slot, 0.
        return std::vector<uint8_t>{0, 0, 0, 0, 46, 1, uint8_t(value), uint8_t(value >> 8)};
    };
    // The bar is not shown: the answer takes the condition and shows nothing.
    EXPECT_EQ(Receive(100, condition(150)), 0);
    EXPECT_EQ(piece->m_pFurnitureInfo->wCondition, 150);
    // The condition was stored although nothing is shown, so record and bar are updated
    // independently of each other.
    EXPECT_EQ(mesh->m_bShowHeadInfo, 0) << "an answer never turns the bar on";
    // The hover shows the bar with the condition held, then the answer comes.
    piece->m_pFurnitureInfo->wCondition = 80;
    piece->SetShowHeadInfo(1);
    ASSERT_EQ(mesh->m_strHeadInfoPercent, KBasicString(u"40%"));
    EXPECT_EQ(Receive(100, condition(150)), 0);
    EXPECT_EQ(mesh->m_strHeadInfoPercent, KBasicString(u"75%")) << "the bar reads the condition received";
    EXPECT_EQ(mesh->m_bShowHeadInfo, 1);
    // An answer for another piece changes neither record nor bar.
    EXPECT_EQ(Receive(100, std::vector<uint8_t>{1, 0, 0, 0, 46, 1, 20, 0}), 0);
    // That answer named slot 1, where there is no record. The hovered piece has the same id, so
    // this shows that the slot has to match as well.
    EXPECT_EQ(mesh->m_strHeadInfoPercent, KBasicString(u"75%"));
    // The links are undone before the objects go, so neither the manager nor the piece points to a
    // destroyed actor when the fixture is taken down.
    m_pGuild->m_pHoverFurniture = nullptr;
    piece->m_pVisionActor = nullptr;
    piece->Destroy();
    mesh->Destroy();
}

// Clearing frees the records, and actors hold raw pointers to them, so the actors have to be dealt
// with first. The test also puts an actor into the list that the object registry does not know,
// which the manager must skip.
TEST_F(GuildFurnitureListTest, ClearingDestroysTheSpawnedPiecesBeforeTheirRecords) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{301, 7, 1, 0, 0, 1}})), 0);
    auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
    ASSERT_NE(piece, nullptr);
    piece->m_pFurnitureInfo = m_pGuild->m_pFurnitureLists->category[2][0].get();
    KFurnitureActor gone;  // not in the object registry: a piece its level took away
    // The unregistered actor is placed first on purpose: lookup and clearing both have to get past
    // it to reach the real piece.
    m_pGuild->m_FurnitureActors = {&gone, piece};
    m_pGuild->m_pSelectedFurniture = piece;
    EXPECT_EQ(m_pGuild->GetFurnitureActor(301, 0), piece);
    EXPECT_EQ(m_pGuild->GetFurnitureActor(301, 1), nullptr);
    EXPECT_EQ(m_pGuild->GetFurnitureActor(999, 0), nullptr);
    // Given the record only now, after the lookups. If clearing handled this actor like the others
    // the pointer would be set to null, so finding it unchanged shows the actor was passed over.
    gone.m_pFurnitureInfo = piece->m_pFurnitureInfo;
    m_pGuild->ClearAllFurnitureInfo();
    EXPECT_EQ(piece->m_pFurnitureInfo, nullptr) << "no actor keeps a freed record";
    EXPECT_NE(gone.m_pFurnitureInfo, nullptr) << "a piece no longer filed is not touched";
    EXPECT_TRUE(m_pGuild->m_FurnitureActors.empty());
    EXPECT_EQ(m_pGuild->m_pSelectedFurniture, nullptr);
    EXPECT_EQ(m_pGuild->m_pFurnitureLists, nullptr);
    piece->Destroy();
}



// Sub commands 75 (sale) and 105 (deletion) both free a record that other objects may still point
// to. The test sets up two such pointers, the piece's own and the pending take-out, and expects
// both to be null afterwards.
TEST_F(GuildFurnitureListTest, ASaleOrDeletionOfASpawnedPieceLeavesNoActorOnTheFreedRecord) {
    auto answer = [](uint16_t id, uint8_t slot) { return std::vector<uint8_t>{uint8_t(id), uint8_t(id >> 8), slot, 0, 0, 0, 0, 0}; };
    for (uint8_t sub : {uint8_t(75), uint8_t(105)}) {
        // Each round begins with a full list, because the round before emptied slot 0. The list
        // creates a new record for the piece to point to.
        ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{301, 7, 1, 0, 0, 1}})), 0);
        auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
        ASSERT_NE(piece, nullptr);
        SFurnitureInfo* record = m_pGuild->m_pFurnitureLists->category[2][0].get();
        piece->m_pFurnitureInfo = record;
        m_pGuild->m_FurnitureActors = {piece};
        m_pGuild->m_pTakeOutRecord = record;
        EXPECT_EQ(Receive(sub, answer(301, 0)), 0);
        EXPECT_EQ(m_pGuild->m_pFurnitureLists->category[2][0], nullptr) << "sub " << int(sub);
        EXPECT_EQ(piece->m_pFurnitureInfo, nullptr) << "sub " << int(sub) << ": the piece keeps no freed record";
        EXPECT_EQ(m_pGuild->m_pTakeOutRecord, nullptr) << "sub " << int(sub);
        // Takes the piece out of the manager's list before it is destroyed, so the next round's
        // full list does not come across it.
        m_pGuild->m_FurnitureActors.clear();
        piece->Destroy();
    }
}

// Getting up is a request to the server and not a local change. The call may send its message, but
// the flag has to stay set; clearing it early would put client and server out of step if the
// server refused.
TEST_F(GuildFurnitureListTest, GettingUpFromAPieceKeepsTheUseUntilTheServerAnswers) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{301, 7, 1, 0, 0, 1}})), 0);
    auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
    ASSERT_NE(piece, nullptr);
    piece->m_pFurnitureInfo = m_pGuild->m_pFurnitureLists->category[2][0].get();
    m_pGuild->m_FurnitureActors = {piece};
    m_pGuild->m_pSelectedFurniture = piece;
    m_pGuild->m_bUseFurniture = 1;
    m_pGuild->C2SNotUseFurniture();
    EXPECT_EQ(m_pGuild->m_bUseFurniture, 1) << "only the answer (26/90), notice 91 or sub 98 clear the use";
    m_pGuild->m_pSelectedFurniture = nullptr;
    m_pGuild->m_FurnitureActors.clear();
    piece->Destroy();
}

// Outgoing messages are compared byte by byte. A sale is built from the record, while a
// manufacture order is passed on exactly as the caller laid it out.
TEST_F(GuildFurnitureListTest, SalesAndOrdersGoOutAsTheyAre) {
    SFurnitureInfo record;
    record.wFurnitureID = 301;
    record.wCondition = 0x0102;
    record.dwSlotIndex = 6;
    record.byStored = 0;
    Sent().Clear();
    // The stored flag is checked on the client before anything is built, so a placed piece gives
    // -1 and leaves the sent list empty.
    EXPECT_EQ(m_pGuild->OnSellFurniture(record), -1) << "a placed piece is not sold";
    EXPECT_TRUE(Sent().Sent().empty());
    record.byStored = 1;
    ASSERT_EQ(m_pGuild->OnSellFurniture(record), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const std::vector<uint8_t>& sale = Sent().Sent()[0].payload;
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 74);
    ASSERT_EQ(sale.size(), 16u);
    // The last eight of the 16 bytes describe the piece: 301 as 45 1, the condition 0x0102 as 2 1,
    // and slot 6 in four bytes. The first eight are left out of the comparison.
    EXPECT_EQ(std::vector<uint8_t>(sale.begin() + 8, sale.end()), (std::vector<uint8_t>{45, 1, 2, 1, 6, 0, 0, 0}));
    const uint8_t order[16] = {2, 3, 1, 0, 9, 0, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(m_pGuild->C2SFurnitureManufact(order), 0);
    EXPECT_EQ(Sent().Sent()[1].byCmdType, 0x51);
    EXPECT_EQ(Sent().Sent()[1].payload, std::vector<uint8_t>(order, order + 16));
    // Tries result codes 0 to 6 and 200. All are handled without an error, so a code the client
    // has no special text for does not fail the message.
    for (uint8_t result : {0, 1, 2, 3, 4, 5, 6, 200}) EXPECT_EQ(Receive(82, {result}), 0) << int(result);
}

// ---- territory invitations ----

bool BlacklistsMallory(const KBasicString& name) { return name == KBasicString(u"Mallory"); }

// An invitation is answered at once when the player cannot or will not decide, and otherwise waits
// for the confirm box. The steps set one blocking condition at a time and reset it afterwards, so
// each answer has a single cause.
TEST_F(GuildFurnitureListTest, TerritoryInvitationsAreAnsweredByStateListAndBox) {
    KPlayerBase main;
    // The handler looks up the player through a global pointer. The scope points it to the local
    // object and puts the earlier value back when the test ends, before the next test can see it.
    ValueScope<KPlayerBase*> mainScope(KPlayerBase::s_pMainPlayer, &main);
    ValueScope<bool (*)(const KBasicString&)> blackScope(SMainPlayerHooks::s_pfnBlackListedName, &BlacklistsMallory);
    // The payload is 84 bytes: 8 for the host, 8 for the key, then two texts of 17 UTF-16 units,
    // 34 bytes each. The first text starts at 16 and the second at 50. Filling all 17 units of the
    // second leaves it without a terminator, so the reader must stop at the field's end.
    auto invitation = [](const std::u16string& inviter) {
        std::vector<uint8_t> p(84, 0);
        for (int i = 0; i < 8; ++i) p[size_t(i)] = uint8_t(0x11 * (i + 1));            // host
        for (int i = 0; i < 8; ++i) p[size_t(8 + i)] = uint8_t(0xA0 + i);               // key
        for (size_t i = 0; i < inviter.size(); ++i) {                                   // the inviter's name
            p[16 + 2 * i] = uint8_t(inviter[i]);
            p[17 + 2 * i] = uint8_t(inviter[i] >> 8);
        }
        for (size_t i = 0; i < 17; ++i) p[50 + 2 * i] = 'Z';                            // a second text without its end
        return p;
    };
    // Returns the answer byte of the last message sent, or -1 when nothing was sent. On the way it
    // checks that the key from the invitation came back at offsets 4 to 11; those bytes are how
    // the server matches answer and invitation.
    auto lastAnswer = [&]() -> int {
        if (Sent().Sent().empty()) return -1;
        const SSentGameMessage& m = Sent().Sent().back();
        EXPECT_EQ(m.byCmdType, 97);
        EXPECT_EQ(m.payload.size(), 12u);
        EXPECT_EQ(m.payload[4], 0xA0) << "the invitation's key";
        EXPECT_EQ(m.payload[11], 0xA7);
        return m.payload[1];
    };
    // A forbidden state refuses (2), a blacklisted inviter declines (1) without a box,
    // an open box refuses (2).
    main.m_qwForbiddenCommands = 1u << 3;
    Sent().Clear();
    EXPECT_EQ(Receive(96, invitation(u"Ayla")), 0);
    EXPECT_EQ(lastAnswer(), 2);
    main.m_qwForbiddenCommands = 0;
    EXPECT_EQ(Receive(96, invitation(u"Mallory")), 0);
    EXPECT_EQ(lastAnswer(), 1);
    // A player busy in a mini-game refuses (2) without a box.
    main.MiniGameState().m_bLittleGameBusy = 1;
    EXPECT_EQ(Receive(96, invitation(u"Ayla")), 0);
    EXPECT_EQ(lastAnswer(), 2);
    EXPECT_EQ(main.m_bConfirmBoxOpen, 0) << "no box is opened";
    main.MiniGameState().m_bLittleGameBusy = 0;
    // A dead player is busy as well, as for a guild invitation: 2, no box.
    {
        // The controller lives only in this block, while the player object outlives it. Both
        // directions have to be linked, pawn in controller and controller in pawn, before the
        // death state reaches IsDead.
        KPlayerController controller;
        controller.SetPawn(&main);
        main.SetController(&controller);
        controller.SetCurrentState(EPS_Die, 0, 0.0f);
        ASSERT_EQ(main.IsDead(), 1);
        EXPECT_EQ(Receive(96, invitation(u"Ayla")), 0);
        EXPECT_EQ(lastAnswer(), 2);
        EXPECT_EQ(main.m_bConfirmBoxOpen, 0) << "no box is opened for a dead player";
        // Removes the pointer before the controller goes out of scope. The later steps use the
        // same player, and would otherwise ask a controller that no longer exists.
        main.SetController(nullptr);
    }
    main.m_bConfirmBoxOpen = 1;
    EXPECT_EQ(Receive(96, invitation(u"Ayla")), 0);
    EXPECT_EQ(lastAnswer(), 2);
    // 83 and 85 bytes are dropped by the dispatcher.
    Sent().Clear();
    // The dispatcher wants exactly 84 bytes, so one fewer and one more are both refused. The sent
    // list was emptied just before, which shows that a malformed invitation is not answered at
    // all.
    for (size_t bytes : {83u, 85u}) {
        std::vector<uint8_t> p = invitation(u"Ayla");
        p.resize(bytes, 0);
        KLogCapture log;
        EXPECT_EQ(Receive(96, p), -1);
    }
    EXPECT_TRUE(Sent().Sent().empty());
    // The box's answers: Yes takes the inviter as the host and accepts.
    const std::vector<uint8_t> box = invitation(u"Ayla");
    // The box hands back the whole invitation it was opened with, so the key for the answer is
    // taken from there and not from a member. Answering No sends 1 and leaves the host as it was.
    m_pGuild->GuildTerriorInviteAnswer(false, box.data(), int32_t(box.size()));
    EXPECT_EQ(lastAnswer(), 1);
    EXPECT_EQ(m_pGuild->m_dwHostIdLow, 0u);
    m_pGuild->GuildTerriorInviteAnswer(true, box.data(), int32_t(box.size()));
    EXPECT_EQ(lastAnswer(), 0);
    // The host bytes were 11, 22 and so on up to 88. Read with the lowest byte first they give
    // 0x8877665544332211.
    EXPECT_EQ(m_pGuild->HostId(), 0x8877665544332211ull);
    Sent().Clear();
    KLogCapture log;
    // Only 40 of the 84 bytes are offered. Even a Yes must then be dropped with a log line, since
    // neither host nor key can be relied on.
    m_pGuild->GuildTerriorInviteAnswer(true, box.data(), 40);
    EXPECT_TRUE(log.Contains(u"40 bytes of box data"));
    EXPECT_TRUE(Sent().Sent().empty());
}

// ---- placement geometry ----

TEST(GuildFurnitureGeometryTest, CategoryPairsCollideByTheirRulesAndTheStandOnFlag) {
    struct Case {
        // The test calls the rule with s as the category laid over o. The order matters: a floor
        // cover (1) over floor furniture (2) is allowed, while the reverse collides unless the
        // cover may be stood on.
        uint8_t s, o;
        bool otherCanStand, collides;
    };
    // The stand-on flag helps only across certain pairs. It lets floor furniture stand on a cover
    // and a top item stand on furniture, but two pieces of floor furniture collide even with it
    // (2, 2, true). Wall items collide only with each other, and category 0 collides in both of
    // its cases whatever the flag says.
    const Case cases[] = {
        {1, 2, false, false},  // a floor cover under floor furniture
        {2, 1, false, true},   // floor furniture over a cover
        {2, 1, true, false},   // ...unless the cover may be stood on
        {3, 2, true, false},   // a top item on stand-on furniture
        {3, 2, false, true},
        {3, 3, false, true},   // two top items
        {4, 1, false, false}, {4, 2, true, false}, {4, 3, false, false},  // wall items ignore floor pieces
        {4, 4, false, true},
        {1, 1, false, true},   {1, 3, false, false}, {1, 4, false, false},
        {2, 2, true, true},    {2, 3, false, true},  {2, 4, false, false},
        {0, 1, true, true},    {0, 4, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGuildManager::FurnitureCategoriesCollide(c.s, c.o, c.otherCanStand), c.collides)
            << int(c.s) << " over " << int(c.o) << (c.otherCanStand ? " (stand-on)" : "");
}

// Covers the three steps of a placement check: half extents from the footprint and facing, the
// test against the room's edges, and the overlap of two pieces. Edges count differently in the
// last two: touching the room is fine, touching another piece is a collision.
TEST(GuildFurnitureGeometryTest, ExtentsFollowTheFacingAndRoomEdgesMayBeTouched) {
    SFurnitureRes res;
    res.m_nFWidth = 3;
    res.m_nFHeight = 5;
    int32_t hx = 0, hy = 0;
    // Grid cells are 4 units wide, so a half extent is twice the cell count. For facings 1 and 3
    // the height of 5 runs along x, giving 10, and the width of 3 along y, giving 6. Facings 2 and
    // 4 swap the two.
    for (uint8_t facing : {1, 3}) {
        CGuildManager::FurnitureHalfExtents(res, facing, hx, hy);
        EXPECT_EQ(hx, 10);
        EXPECT_EQ(hy, 6);
    }
    for (uint8_t facing : {2, 4}) {
        CGuildManager::FurnitureHalfExtents(res, facing, hx, hy);
        EXPECT_EQ(hx, 6);
        EXPECT_EQ(hy, 10);
    }
    // The fields after the id are smallest x, largest x, smallest y and largest y, which is not
    // the order of the columns in the room file.
    const SGuildTerriorRoomData room{1, -100, 100, -50, 50, {}};
    struct Case {
        float x, y;
        bool fits;
    };
    // The piece has half extents 10 and 6. At x = 90 its edge is at 100, exactly on the room's
    // edge, and it fits; at 91 it does not. In y the limit is 44, since 44 + 6 = 50.
    const Case cases[] = {
        {90.0f, 0.0f, true},  {91.0f, 0.0f, false}, {-90.0f, 0.0f, true}, {-91.0f, 0.0f, false},
        {0.0f, 44.0f, true},  {0.0f, 45.0f, false}, {0.0f, -44.0f, true}, {0.0f, -45.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGuildManager::FurnitureFitsRoom(room, KVector3{c.x, c.y, 0.0f}, 10, 6), c.fits) << c.x << "," << c.y;
    // Closed rectangles: touching edges meet.
    EXPECT_TRUE(CGuildManager::FurnitureRectsOverlap(KVector3{0, 0, 0}, 10, 6, KVector3{20, 0, 0}, 10, 6));
    // At a distance of 20 the half extents 10 + 10 just meet and count as overlap; at 21 there is
    // a gap. One separated axis is enough: with equal x and 13 units in y, more than 6 + 6, the
    // pieces are apart.
    EXPECT_FALSE(CGuildManager::FurnitureRectsOverlap(KVector3{0, 0, 0}, 10, 6, KVector3{21, 0, 0}, 10, 6));
    EXPECT_FALSE(CGuildManager::FurnitureRectsOverlap(KVector3{0, 0, 0}, 10, 6, KVector3{0, 13, 0}, 10, 6));
}

// Follows a footprint from its centre cell to the list of blocked grid cells. The start index is
// the top-left cell, the bytes are turned by the facing, and the zero bytes then name the blocked
// cells.
TEST(GuildFurnitureGeometryTest, FootprintsTurnAndStartAboveAndLeftOfTheirCentre) {
    // N 3 on a grid 1024 units wide (256 cells a row): centre - 1 x 257.
    EXPECT_EQ(CGuildManager::GetFootprintStartIndex(1000, 3, 1024), 1000 - 257);
    // Each step towards the start goes up a row of 256 cells and left by one, 257 in all. The
    // number of steps is side / 2 in integers, so side 3 takes one and side 4 takes two; an even
    // footprint reaches further up and left than down and right.
    EXPECT_EQ(CGuildManager::GetFootprintStartIndex(1000, 4, 1024), 1000 - 2 * 257);
    // 100 - 257 is negative, so the footprint would begin above the grid. The answer is -1 and not
    // a wrapped index.
    EXPECT_EQ(CGuildManager::GetFootprintStartIndex(100, 3, 1024), -1);
    // Nine different values, so each expected result shows where every cell went.
    const std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        uint8_t facing;
        std::vector<uint8_t> out;
    };
    // Facing 2 is a quarter turn clockwise: the new first row 7 4 1 is the old left column read
    // from the bottom. Facing 3 reverses the order, and facing 4 turns the other way. An unknown
    // facing such as 5 gives a footprint of the same size filled with zeros.
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, {7, 4, 1, 8, 5, 2, 9, 6, 3}},
        {3, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {4, {3, 6, 9, 2, 5, 8, 1, 4, 7}},
        {5, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        CGuildManager::TransFurnitureWalkableInfo(c.facing, src, out);
        EXPECT_EQ(out, c.out) << int(c.facing);
    }
    // The blocked cells: three rows of three from the start.
    SFurnitureRes res;
    res.nSize = 3;
    // Zero means blocked, so this pattern blocks the four corners and the middle. From start 743
    // the rows begin at 743, 999 and 1255, which gives 743, 745, 1000, 1255 and 1257.
    res.vecFootprint = {0, 1, 0, 1, 0, 1, 0, 1, 0};
    const std::vector<int32_t> blocked = CGuildManager::FurnitureBlockedCells(1000, 1, res, 1024, 256 * 256);
    EXPECT_EQ(blocked, (std::vector<int32_t>{743, 745, 1000, 1255, 1257}));
    // Off the row's end the cells are skipped, not wrapped onto the next row.
    const std::vector<int32_t> edge = CGuildManager::FurnitureBlockedCells(256 + 255, 1, res, 1024, 256 * 256);
    EXPECT_EQ(edge, (std::vector<int32_t>{254, 511, 766}));
    // Off the grid's end as well.
    EXPECT_EQ(CGuildManager::FurnitureBlockedCells(256 * 255 + 10, 1, res, 1024, 256 * 256),
              (std::vector<int32_t>{256 * 254 + 9, 256 * 254 + 11, 256 * 255 + 10}));
}

}  // namespace

// ---- spawned pieces ----

namespace {

// Adds a real level, terrain and resource files to the list tests, so that a received list spawns
// actors. The level is made the active one because the spawn code has to find it from inside the
// message handler. Resource files are written for every row, since a piece cannot be built without
// one.
class GuildFurnitureSpawnTest : public GameTestFixture {
protected:
    GuildFurnitureSpawnTest() : m_Tree("furnspawn") {}
    void SetUp() override {
        GameTestFixture::SetUp();
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"HOUSE"), 16, 512, 512, KBasicString(u"Grass")), 0);
        KTerrain* terrain = m_pLevel->m_pTerrain;
        // The terrain is 512 units wide and a walkable cell is 4, so the grid has 128 x 128 cells.
        // The index of a cell is row x 128 + column, the form the tests use throughout. Every cell
        // starts at 2, which makes a changed cell easy to spot.
        terrain->m_vecWalkableGrid.Resize(128 * 128);
        for (uint8_t& cell : terrain->m_vecWalkableGrid) cell = 2;
        // The house stands on a flat collision map (a height per 4 x 4 cell).
        m_pLevel->m_vecnCollisionHeight.Resize(128 * 128);
        // Height 0 everywhere. The map must be present for skeletal pieces, which are skipped
        // where it has no cell; one test empties it to show this.
        for (int32_t& height : m_pLevel->m_vecnCollisionHeight) height = 0;
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        // 301 a table (static, no light), 302 a seat (skeletal), 303 a lamp
        // (static, lit twice: only the first light counts).
        const struct { uint16_t id; uint8_t category; int32_t kind; } rows[] = {
            {301, 2, 1}, {302, 2, 4}, {303, 2, 1}, {304, 2, 1}, {101, 0, 1}, {102, 0, 1},
            {305, 4, 1}, {306, 1, 1}, {307, 3, 1}};
        for (const auto& r : rows) {
            SFurnitureData row;
            row.wFurnitureID = r.id;
            row.byKind = 3;
            row.byCategory = r.category;
            row.byCanStand = r.id == 301;
            row.byWallPaperGroup = r.category == 0 ? 1 : 0;
            // Room 1 is the only one a stored piece may be taken out into. The tests that do so
            // therefore add a room with that id.
            row.vecAllowedRooms = {1};
            m_pGuild->SetFurnitureData(row);
            std::vector<uint8_t> bytes = GoodFt(r.kind);
            if (r.id == 301) {
                // No lights: the light count is 0.
                FtBytes f;
                f.I32(1).I32(3).I32(2).I32(1);
                for (uint8_t cell : {1, 0, 1, 0, 0, 0, 1, 0, 1}) f.U8(cell);
                f.List({u"FURN.TABLE"}).List({}).I32(0).I32(0).Str(u"").Str(u"").F32(0).F32(0).F32(0);
                bytes = f.b;
            }
            // Wallpaper files carry the territory level, and FurnitureList sends level 1 unless
            // told otherwise, so the names are 101_1.ft and 102_1.ft. The other pieces use the
            // plain id.
            const std::string name = std::to_string(r.id) + (r.category == 0 ? "_1.ft" : ".ft");
            GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide1/Furniture/" + name), bytes);
        }
    }
    // The order matters. The pieces are cleared while their level still exists and is active, then
    // the active-level scope ends, and the level goes last. Destroying the level first would leave
    // the manager holding actors of a level that is gone.
    void TearDown() override {
        m_pGuild->ClearAllFurnitureInfo();
        m_pActive.reset();
        if (m_pLevel) {
            m_pLevel->Destroy();
            // After Destroy the level is deleted here only if the object registry no longer lists
            // it; a level that is still filed is left to the registry, so it is not deleted twice.
            if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
        }
        m_pLevel = nullptr;
    }
    // The table (301) placed on the room cell, the lamp (303) on the far
    // cell, room 1 from `low` to 100 past the room cell's middle, the edit
    // mode on; false when a piece is missing.
    bool TableAndLampInRoom(const KVector3& low, const KVector3& middle, int32_t roomCell, int32_t farCell,
                            KFurnitureActor*& table, KFurnitureActor*& lamp) {
        if (Receive(72, FurnitureList(0, 0,
                                      {{301, 1, 1, 0, 0, uint32_t(roomCell)}, {303, 1, 1, 0, 2, uint32_t(farCell)}})) != 0)
            return false;
        // The room's low corner is chosen by the caller, because one test needs a room that
        // reaches beyond the terrain. The upper corner is fixed at 100 units past the middle,
        // which leaves space to move the lamp aside by 60.
        m_pGuild->m_Rooms.push_back(SGuildTerriorRoomData{1, int32_t(low.x), int32_t(middle.x) + 100, int32_t(low.y),
                                                          int32_t(middle.y) + 100, {}});
        m_pGuild->m_wCurrentRoom = 1;
        m_pGuild->m_bEditHome = 1;
        table = m_pGuild->GetFurnitureActor(301, 0);
        lamp = m_pGuild->GetFurnitureActor(303, 2);
        return table && lamp;
    }
    int Receive(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageReader reader(payload.data(), payload.size());
        return m_pGuild->ProcRecvGuildCommand(sub, reader);
    }
    ScratchGameTree m_Tree;
    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    CGuildManager* m_pGuild = nullptr;
};

// One message covers the whole spawn: position, yaw, mesh type, light and walkable grid. Five
// entries are sent and three pieces appear, because the fourth has a facing of 5 and the fifth is
// in the storage.
TEST_F(GuildFurnitureSpawnTest, AFullListSpawnsThePlacedPiecesWithTheFirstLightAndMarksTheirFootprints) {
    KTerrain* terrain = m_pLevel->m_pTerrain;
    // The three cells lie on the diagonal, twenty rows and columns apart, so their 3 x 3
    // footprints cannot touch and each marked cell belongs to one piece. The table's cell is 40 x
    // 128 + 40 = 5160.
    const int32_t tableCell = 40 * 128 + 40, seatCell = 60 * 128 + 60, lampCell = 80 * 128 + 80;
    terrain->m_vecWalkableGrid[tableCell - 129] = 0x20;  // the table's first corner is floor
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(tableCell)},
                                         {302, 3, 2, 0, 1, uint32_t(seatCell)},
                                         {303, 1, 3, 0, 2, uint32_t(lampCell)},
                                         {303, 1, 5, 0, 3, uint32_t(lampCell)} /* no such facing */,
                                         {301, 1, 1, 1, 4, 0} /* stored */})),
              0);
    ASSERT_EQ(m_pGuild->m_FurnitureActors.size(), 3u);
    EXPECT_EQ(m_pGuild->m_nLitFurnitureCount, 2) << "the seat and the lamp, one light each";
    KFurnitureActor* table = m_pGuild->GetFurnitureActor(301, 0);
    KFurnitureActor* seat = m_pGuild->GetFurnitureActor(302, 1);
    KFurnitureActor* lamp = m_pGuild->GetFurnitureActor(303, 2);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(m_pGuild->GetFurnitureActor(303, 3), nullptr);
    // Each stands on its cell's centre, turned by its facing.
    const KVector3 centre = terrain->GetWalkableGridPos(seatCell, 0.0f);
    EXPECT_FLOAT_EQ(seat->m_Pos.x, centre.x);
    EXPECT_FLOAT_EQ(seat->m_Pos.y, centre.y);
    // A full turn is 65536, and each facing after the first adds a quarter: facing 2 gives 16384
    // and facing 3 gives 32768.
    EXPECT_EQ(seat->m_Rot.yaw, 16384);
    EXPECT_EQ(lamp->m_Rot.yaw, 32768);
    EXPECT_EQ(table->m_bCanbeStand, 1);
    EXPECT_EQ(seat->m_bCanbeStand, 0);
    EXPECT_TRUE(seat->IsSkeletalFurniture());
    ASSERT_NE(table->m_pVisionActor, nullptr);
    EXPECT_TRUE(table->m_pVisionActor->IsKindOf(KRUNTIME_CLASS(KFurnitureStaticMeshActor)));
    EXPECT_EQ(table->m_pDLightActor, nullptr);
    // The lamp's light: its first record, attenuations 10 / range and a hundredth of that.
    KDynamicLight* light = lamp->m_pDLightActor;
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->m_Pos.x, lamp->m_pVisionActor->m_Pos.x + 1.0f);
    EXPECT_FLOAT_EQ(light->m_Pos.z, lamp->m_pVisionActor->m_Pos.z + 3.0f);
    EXPECT_FLOAT_EQ(light->m_fRange, 100.0f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation0, 0.5f);
    // With range 100 the first factor is 10 / 100 = 0.1 and the second 0.1 / 100 = 0.001. The
    // resource's own values of 0.25 and 0.125 are not used; only the constant term 0.5 comes from
    // the file.
    EXPECT_FLOAT_EQ(light->m_fAttenuation1, 0.1f);
    EXPECT_FLOAT_EQ(light->m_fAttenuation2, 0.001f);
    // The file's diffuse bytes 255, 128 and 0 follow a leading 255. The same colour is also kept
    // as floats, where green is 128 / 255.
    EXPECT_EQ(light->m_oDColor, (KColor{255, 255, 128, 0}));
    EXPECT_NEAR(light->m_oDiffuse.m_G, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(light->m_bEnable, 1);
    // The light's update ran: its current colours are the ones set.
    EXPECT_NEAR(light->m_oCurDiffuse.m_G, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(light->m_oCurSpecular.m_B, 30.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(light->m_oCurAmbient.m_R, 40.0f / 255.0f, 1e-6f);
    // The footprints' zero cells are territory blocks, a floor cell stays.
    EXPECT_EQ(terrain->m_vecWalkableGrid[tableCell], 0x10);
    // One row up from the centre is the second footprint byte, a zero on the cross, so the cell is
    // blocked. One row up and one to the right is the third byte, a nonzero corner, and keeps its
    // 2.
    EXPECT_EQ(terrain->m_vecWalkableGrid[tableCell - 128], 0x10);
    EXPECT_EQ(terrain->m_vecWalkableGrid[tableCell - 129], 0x20);
    EXPECT_EQ(terrain->m_vecWalkableGrid[tableCell - 127], 2) << "a nonzero footprint byte leaves its cell";
    EXPECT_EQ(terrain->m_vecWalkableGrid[tableCell + 129], 2);
    // Reset: the blocks are cleared and marked again.
    terrain->m_vecWalkableGrid[10] = 0x10;
    m_pGuild->ResetAllFurnitureWalkableInfo();
    EXPECT_EQ(terrain->m_vecWalkableGrid[10], 2);
    EXPECT_EQ(terrain->m_vecWalkableGrid[tableCell], 0x10);
    // Clearing takes the pieces and the light out of the level first.
    m_pGuild->ClearAllFurnitureInfo();
    // Destroyed actors are only marked at this point and can still be asked about their state,
    // which is why the pointers from before the clearing may be read.
    EXPECT_TRUE(lamp->IsDestroyed());
    EXPECT_TRUE(light->IsDestroyed());
    EXPECT_TRUE(m_pGuild->m_FurnitureActors.empty());
}


TEST_F(GuildFurnitureSpawnTest, AnEmptyFullListTakesTheLightsAndTheirCountAway) {
    const int32_t seatCell = 60 * 128 + 60, lampCell = 80 * 128 + 80;
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{302, 3, 2, 0, 1, uint32_t(seatCell)}, {303, 1, 3, 0, 2, uint32_t(lampCell)}})),
              0);
    ASSERT_EQ(m_pGuild->m_nLitFurnitureCount, 2);
    KFurnitureActor* lamp = m_pGuild->GetFurnitureActor(303, 2);
    ASSERT_NE(lamp, nullptr);
    KDynamicLight* light = lamp->m_pDLightActor;
    ASSERT_NE(light, nullptr);
    // A full list of no pieces spawns nothing: the lights the old pieces
    // carried are gone, and so is their count, so that a lit piece can be
    // taken out of the storage again.
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {})), 0);
    EXPECT_TRUE(light->IsDestroyed());
    EXPECT_TRUE(m_pGuild->m_FurnitureActors.empty());
    EXPECT_EQ(m_pGuild->m_nLitFurnitureCount, 0);
}

// Walks one piece through the whole edit cycle: taken out, moved, turned, tested for collision and
// stored again. The wallpaper change and the sending of pending edits follow. The steps build on
// each other, as selection, counts and records carry over from one to the next.
TEST_F(GuildFurnitureSpawnTest, AStoredPieceIsTakenOutMovedTurnedAndStoredAgain) {
    KTerrain* terrain = m_pLevel->m_pTerrain;
    const int32_t tableCell = 40 * 128 + 40, roomCell = 50 * 128 + 50;
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(tableCell)},
                                         {304, 9, 1, 1, 1, 0},
                                         {101, 1, 1, 0, 0, 0},
                                         {102, 1, 1, 1, 1, 0}})),
              0);
    ASSERT_EQ(m_pGuild->m_FurnitureActors.size(), 2u) << "the table and the first wallpaper";
    const KVector3 middle = terrain->GetWalkableGridPos(roomCell, 0.0f);
    m_pGuild->m_Rooms.push_back(SGuildTerriorRoomData{1, int32_t(middle.x) - 100, int32_t(middle.x) + 100,
                                                      int32_t(middle.y) - 100, int32_t(middle.y) + 100, {}});
    m_pGuild->m_wCurrentRoom = 1;
    // The arguments are category 2 and slot 1, which is record 304. It is the only stored piece of
    // floor furniture in the list.
    SFurnitureInfo* lamp = m_pGuild->FindFurnitureInfo(2, 1);
    ASSERT_NE(lamp, nullptr);
    Sent().Clear();
    // Refused: seven lit pieces, a point outside every allowed room, a placed record.
    m_pGuild->m_nLitFurnitureCount = 7;
    EXPECT_EQ(m_pGuild->OnTakeFurnitureOutOfStorage(lamp, middle), -1);
    m_pGuild->m_nLitFurnitureCount = 6;
    // The room reaches 100 units from its middle, so 300 to the side is outside. No other room
    // exists that could take the piece.
    EXPECT_EQ(m_pGuild->OnTakeFurnitureOutOfStorage(lamp, middle + KVector3{300.0f, 0.0f, 0.0f}), -1);
    EXPECT_EQ(m_pGuild->OnTakeFurnitureOutOfStorage(m_pGuild->FindFurnitureInfo(2, 0), middle), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    // Taken out: placed, chosen and moving, the seventh lit piece, 26/78 sent.
    ASSERT_EQ(m_pGuild->OnTakeFurnitureOutOfStorage(lamp, middle), 0);
    EXPECT_EQ(lamp->byStored, 0);
    EXPECT_EQ(m_pGuild->m_nLitFurnitureCount, 7);
    KFurnitureActor* piece = m_pGuild->m_pSelectedFurniture;
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_pFurnitureInfo, lamp);
    EXPECT_EQ(m_pGuild->m_bMovingFurniture, 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& out = Sent().Sent()[0];
    EXPECT_EQ(out.byCmdType, 78);
    ASSERT_EQ(out.payload.size(), 20u);
    // The fields after the first eight bytes are checked one by one: the id 304, the condition 9
    // from the list, and the grid cell in the last four bytes. The cell is worked out from the
    // point the piece was placed at, so it must come back as roomCell.
    EXPECT_EQ(out.payload[8] | (out.payload[9] << 8), 304);
    EXPECT_EQ(out.payload[10] | (out.payload[11] << 8), 9);
    EXPECT_EQ(out.payload[12], 1);
    EXPECT_EQ(uint32_t(out.payload[16] | (out.payload[17] << 8) | (out.payload[18] << 16) | (out.payload[19] << 24)),
              uint32_t(roomCell));
    // Moving: inside the room it follows (touching the edge), one unit past it stays.
    int32_t hx = 0, hy = 0;
    CGuildManager::FurnitureHalfExtents(*piece->m_pFurnitureRes, lamp->byFacing, hx, hy);
    // The resource is 2 wide and 1 high, so at facing 1 the half extent in x is 2 and the furthest
    // allowed centre is 98 units from the middle. One more unit puts the edge outside, and the
    // move is ignored.
    const KVector3 edge = middle + KVector3{100.0f - float(hx), 0.0f, 0.0f};
    m_pGuild->OnMoveSelectFurniture(edge);
    EXPECT_FLOAT_EQ(piece->m_Pos.x, edge.x);
    m_pGuild->OnMoveSelectFurniture(edge + KVector3{1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(piece->m_Pos.x, edge.x);
    EXPECT_EQ(m_pGuild->CheckSelectedFurnitureCollision(), 0);
    // Onto the table: two floor pieces collide.
    piece->m_Pos = m_pGuild->GetFurnitureActor(301, 0)->m_Pos;
    EXPECT_EQ(m_pGuild->CheckSelectedFurnitureCollision(), 1);
    piece->m_Pos = middle;
    // A quarter turn: facing and yaw.
    m_pGuild->OnRotateSelectFurniture(1);
    EXPECT_EQ(lamp->byFacing, 2);
    EXPECT_EQ(piece->m_Rot.yaw, 16384);
    // The mesh is drawn turned at once (its world matrix), and the boxes
    // the cursor's ray meets turn with the piece, before any move.
    ASSERT_NE(piece->m_pVisionActor, nullptr);
    {
        // The matrix a yaw of 16384 should give. The checks compare it with the rotation and world
        // matrices of both piece and mesh, since changing the yaw alone would leave the drawn mesh
        // and the hit boxes at the old angle until something else refreshed them.
        const KRotationMatrix turned{KRotation{0, 0, 16384}};
        for (KActor* part : {static_cast<KActor*>(piece), piece->m_pVisionActor}) {
            EXPECT_EQ(part->m_Rot.yaw, 16384);
            const KMatrix world = part->m_matScale * turned;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(part->m_matRotation.m[r][c], turned.m[r][c], 1e-5f) << r << c;
                    EXPECT_NEAR(part->m_matWorld.m[r][c], world.m[r][c], 1e-4f) << r << c;
                }
        }
    }
    // Stored again: 26/76 with its condition, the actor gone, one lit piece fewer.
    Sent().Clear();
    ASSERT_EQ(m_pGuild->OnPutFurnitureIntoStorage(), 0);
    EXPECT_TRUE(piece->IsDestroyed());
    // The count returns from 7 to 6 and so makes room under the limit again. The table and the
    // first wallpaper are the two actors that remain.
    EXPECT_EQ(m_pGuild->m_nLitFurnitureCount, 6);
    EXPECT_EQ(m_pGuild->m_pSelectedFurniture, nullptr);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 76);
    EXPECT_EQ(Sent().Sent()[0].payload[10], 9);
    EXPECT_EQ(m_pGuild->m_FurnitureActors.size(), 2u);
    // The second wallpaper replaces the first of its group (26/93).
    KFurnitureActor* oldPaper = m_pGuild->GetFurnitureActor(101, 0);
    ASSERT_NE(oldPaper, nullptr);
    Sent().Clear();
    // A change of wallpaper is a swap: the actor of 101 is destroyed and one for 102 spawned,
    // because both are in group 1. The number of wallpapers on the wall stays at one.
    ASSERT_EQ(m_pGuild->OnChangeWallPaper(m_pGuild->FindFurnitureInfo(0, 1)), 0);
    EXPECT_TRUE(oldPaper->IsDestroyed());
    EXPECT_NE(m_pGuild->GetFurnitureActor(102, 1), nullptr);
    EXPECT_EQ(m_pGuild->GetFurnitureActor(101, 0), nullptr);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 93);
    // The first eight expected bytes are copied from the message itself, so only the size and the
    // last four bytes are really tested: id 102 and slot 1, each in two bytes.
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{Sent().Sent()[0].payload[0], Sent().Sent()[0].payload[1],
                                                                Sent().Sent()[0].payload[2], Sent().Sent()[0].payload[3],
                                                                Sent().Sent()[0].payload[4], Sent().Sent()[0].payload[5],
                                                                Sent().Sent()[0].payload[6], Sent().Sent()[0].payload[7],
                                                                102, 0, 1, 0}));
    EXPECT_EQ(m_pGuild->OnChangeWallPaper(lamp), -1) << "not a wallpaper";
    // The pending edits go out as one 26/71 and the list empties.
    SFurnitureInfo moved;
    // An edit names its piece by id and slot. This record is a local one and not the manager's, so
    // the edit list must keep its own values and cannot depend on the object staying alive.
    moved.wFurnitureID = 301;
    moved.byFacing = 3;
    moved.dwSlotIndex = 0;
    moved.dwGridIndex = 77;
    m_pGuild->OnEditFurnitureInfo(moved);
    Sent().Clear();
    ASSERT_EQ(m_pGuild->C2SUpdateFurnitureInfo(), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 71);
    // Twelve header bytes come first, then one entry in the same layout the server uses for its
    // lists: id 301, condition 0, facing 3, stored flag, slot and filler 0, and cell 77.
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 1, 0, 0, 3, 0, 0, 0, 77, 0, 0, 0}));
    EXPECT_TRUE(m_pGuild->m_PendingEdits.empty());
}

// The placement type of a mesh follows from the category: 1 for a cover, 2 for floor furniture and
// wall items, 3 for top items. A wallpaper has no such type and gets a box of fixed size in place
// of one from its footprint.
TEST_F(GuildFurnitureSpawnTest, PiecesTakeTheirCategorysMeshTypeAndWallpapersTheRoomsBox) {
    const int32_t cells[] = {30 * 128 + 30, 40 * 128 + 40, 50 * 128 + 50, 60 * 128 + 60};
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(cells[0])},
                                         {305, 1, 1, 0, 0, uint32_t(cells[1])},
                                         {306, 1, 1, 0, 0, uint32_t(cells[2])},
                                         {307, 1, 1, 0, 0, uint32_t(cells[3])},
                                         {101, 1, 1, 0, 0, 0}})),
              0);
    // id, slot, the mesh's placement type.
    const struct { uint16_t id; uint8_t slot; int32_t type; } cases[] = {
        {301, 0, 2} /* floor furniture */, {305, 0, 2} /* wall item */, {306, 0, 1} /* floor cover */,
        {307, 0, 3} /* top item */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        KFurnitureActor* piece = m_pGuild->GetFurnitureActor(c.id, c.slot);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->m_pVisionActor, nullptr);
        ASSERT_TRUE(piece->m_pVisionActor->IsKindOf(KRUNTIME_CLASS(KMeshActor)));
        EXPECT_EQ(static_cast<KMeshActor*>(piece->m_pVisionActor)->m_nFurnitureType, c.type);
    }
    KFurnitureActor* paper = m_pGuild->GetFurnitureActor(101, 0);
    ASSERT_NE(paper, nullptr);
    // The half side is a constant of the manager. The footprint in the resource has side 3, and a
    // box made from that would not span the room.
    EXPECT_FLOAT_EQ(paper->m_OBB.m_vExtent.x, CGuildManager::kWallPaperHalfSide);
    EXPECT_FLOAT_EQ(paper->m_OBB.m_vExtent.y, CGuildManager::kWallPaperHalfSide);
    EXPECT_EQ(CGuildManager::FurnitureMeshType(eFurnitureCategory_WallPaper), 0);
    // Category 9 does not exist and answers 0, the same as a wallpaper. Since a mesh refuses type
    // 0, as shown below, such a value cannot replace a valid type.
    EXPECT_EQ(CGuildManager::FurnitureMeshType(9), 0);
    // A mesh takes only the three placement types.
    KMeshActor* mesh = static_cast<KMeshActor*>(m_pGuild->GetFurnitureActor(301, 0)->m_pVisionActor);
    // A refused value returns false and leaves the type at 2, so a caller does not have to save
    // the old one first.
    for (int32_t refused : {0, 4, -1}) {
        EXPECT_FALSE(mesh->SetFurnitureType(refused)) << refused;
        EXPECT_EQ(mesh->m_nFurnitureType, 2);
    }
}

TEST_F(GuildFurnitureSpawnTest, PiecesSettleOnTheGroundButTheChosenPieceWallItemsAndPiecesOutOfReachStay) {
    const int32_t cells[] = {30 * 128 + 30, 40 * 128 + 40, 50 * 128 + 50, 60 * 128 + 60};
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(cells[0])},
                                         {305, 1, 1, 0, 0, uint32_t(cells[1])},
                                         {306, 1, 1, 0, 0, uint32_t(cells[2])},
                                         {307, 1, 1, 0, 0, uint32_t(cells[3])}})),
              0);
    // The first pass puts every piece at its settled height. The table's height is then taken as
    // the ground, so the test does not need to know the number.
    m_pGuild->UpdateAllFurnitureActorZValue();
    KFurnitureActor* table = m_pGuild->GetFurnitureActor(301, 0);
    ASSERT_NE(table, nullptr);
    const float ground = table->m_Pos.z;
    // The chosen piece is left out of the settling because the player is placing it. The top item
    // gets this role here and would otherwise settle like the table and the cover.
    m_pGuild->m_pSelectedFurniture = m_pGuild->GetFurnitureActor(307, 0);
    // id, height before, height after.
    const struct { uint16_t id; float before, after; } cases[] = {
        {301, ground + 50.0f, ground},            // settles on the ground
        {306, ground + 900.0f, ground},           // within reach of the probe
        {307, ground + 50.0f, ground + 50.0f},    // the chosen piece stays
        {305, ground + 50.0f, ground + 50.0f},    // a wall item hangs where it is
    };
    for (const auto& c : cases) {
        KFurnitureActor* piece = m_pGuild->GetFurnitureActor(c.id, 0);
        ASSERT_NE(piece, nullptr);
        // Lifts the pieces through MoveFurniture and not by setting the height, so the mesh goes
        // up with the piece. The check on the mesh afterwards then shows that settling moved both.
        piece->MoveFurniture(KVector3{piece->m_Pos.x, piece->m_Pos.y, c.before});
    }
    m_pGuild->UpdateAllFurnitureActorZValue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        KFurnitureActor* piece = m_pGuild->GetFurnitureActor(c.id, 0);
        EXPECT_FLOAT_EQ(piece->m_Pos.z, c.after);
        EXPECT_FLOAT_EQ(piece->m_pVisionActor->m_Pos.z, c.after) << "the mesh moves with its piece";
    }
    // Past the probe's reach nothing is below: the piece stays.
    m_pGuild->m_pSelectedFurniture = nullptr;
    KFurnitureActor* cover = m_pGuild->GetFurnitureActor(306, 0);
    // 900 units above the ground was still within reach, and 1500 is not. With no selection set,
    // the distance is the only reason left for the cover to stay.
    cover->MoveFurniture(KVector3{cover->m_Pos.x, cover->m_Pos.y, ground + 1500.0f});
    m_pGuild->UpdateAllFurnitureActorZValue();
    EXPECT_FLOAT_EQ(cover->m_Pos.z, ground + 1500.0f);
}

// A seat needs the collision map for its height, and the table does not. The list holds both, with
// the seat first, to show that one piece failing to build does not stop the rest of the list.
TEST_F(GuildFurnitureSpawnTest, ASkeletalPieceOffTheCollisionMapIsSkippedAndLogged) {
    const int32_t seatCell = 60 * 128 + 60, tableCell = 40 * 128 + 40;
    // With no heights left, every cell counts as off the map. The terrain and its walkable grid
    // stay, so the static piece can still be placed.
    m_pLevel->m_vecnCollisionHeight.Resize(0);
    KLogCapture log;
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{302, 3, 2, 0, 1, uint32_t(seatCell)},
                                         {301, 1, 1, 0, 0, uint32_t(tableCell)}})),
              0);
    EXPECT_EQ(m_pGuild->GetFurnitureActor(302, 1), nullptr);
    EXPECT_NE(m_pGuild->GetFurnitureActor(301, 0), nullptr) << "a static piece does not need the map";
    ASSERT_EQ(m_pGuild->m_FurnitureActors.size(), 1u);
    EXPECT_EQ(log.Count(u"is off the collision map, skipped"), 1u);
    EXPECT_EQ(m_pGuild->m_nLitFurnitureCount, 0) << "the skipped seat lights nothing";
    EXPECT_EQ(m_pLevel->m_pTerrain->m_vecWalkableGrid[seatCell], 2) << "nor marks its footprint";
}

TEST_F(GuildFurnitureSpawnTest, AnotherPawnsSeatMoveNeedsItsBytesAndItsPawn) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{302, 3, 2, 0, 1, uint32_t(60 * 128 + 60)}})), 0);
    KFurnitureActor* seat = m_pGuild->GetFurnitureActor(302, 1);
    ASSERT_NE(seat, nullptr);
    const KVector3 before = seat->m_Pos;
    // object id, seat point, slot, furniture id.
    std::vector<uint8_t> move = {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 1, 46, 1};
    // One byte is held back, so 11 of 12 arrive and the message is refused. The complete message
    // is accepted with 0 although its pawn is unknown, because the other player may simply not be
    // present here.
    EXPECT_EQ(m_pGuild->ProcRecvFurnitureCommand(101, move.data(), move.size() - 1), -1) << "short of its 12 bytes";
    EXPECT_EQ(m_pGuild->ProcRecvFurnitureCommand(101, move.data(), move.size()), 0) << "no such pawn: nothing moves";
    EXPECT_FLOAT_EQ(seat->m_Pos.x, before.x);
    EXPECT_EQ(m_pGuild->ProcRecvFurnitureCommand(101, nullptr, 0), -1);
}

// Rooms repeat in threes, each 1000 units above the one before: rooms 1 and 4 are at 0, 2 and 5 at
// 1000, 3 and 6 at 2000. Other numbers give -1, which means no fixed floor and is not a height.
TEST(GuildFurnitureRoomFloorTest, RoomsOneToSixHaveTheirFloorsAndOthersNone) {
    const struct { int32_t room; float floor; } cases[] = {{1, 0.0f},    {2, 1000.0f}, {3, 2000.0f}, {4, 0.0f}, {5, 1000.0f},
                                                           {6, 2000.0f}, {0, -1.0f},   {7, -1.0f},   {9, -1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CGuildManager::RoomFloorHeight(c.room), c.floor) << c.room;
}

// Where a moved piece ends up depends on its category. Floor furniture lands on what the level
// finds below, a wall item takes the height of the collision map, and a cover takes the floor of
// the current room. All three are moved to the same point, so only the category differs.
TEST_F(GuildFurnitureSpawnTest, AMovedPieceStandsOnWhatIsBelowAWallItemOnTheMapAndACoverOnItsFloor) {
    KTerrain* terrain = m_pLevel->m_pTerrain;
    const int32_t roomCell = 50 * 128 + 50;
    const KVector3 middle = terrain->GetWalkableGridPos(roomCell, 0.0f);
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(roomCell)},
                                         {305, 1, 1, 0, 0, uint32_t(roomCell)},
                                         {306, 1, 1, 0, 0, uint32_t(roomCell)}})),
              0);
    m_pGuild->m_Rooms.push_back(SGuildTerriorRoomData{2, int32_t(middle.x) - 100, int32_t(middle.x) + 100,
                                                      int32_t(middle.y) - 100, int32_t(middle.y) + 100, {}});
    m_pGuild->m_wCurrentRoom = 2;
    // The standing point the level finds for a piece below a point 1000
    // above the collision map.
    auto standingZ = [&](KFurnitureActor* piece, const KVector3& at) {
        KVector3 landing;
        float distance = 0.0f;
        EXPECT_TRUE(m_pLevel->m_Octree.GetPawnNewPosition(piece, at + KVector3{0.0f, 0.0f, 1000.0f}, landing, distance,
                                                          1000.0f, 0));
        return landing.z;
    };
    const KVector3 aside = middle + KVector3{8.0f, 4.0f, 0.0f};
    // id, where it ends (z).
    const struct { uint16_t id; float z; } cases[] = {
        {301, standingZ(m_pGuild->GetFurnitureActor(301, 0), aside)},  // floor furniture: the standing point
        {305, 0.0f},                                                   // a wall item: the collision map's height
        {306, 1000.0f},                                                // a floor cover: room 2's floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        KFurnitureActor* piece = m_pGuild->GetFurnitureActor(c.id, 0);
        ASSERT_NE(piece, nullptr);
        // Starts each piece at height 50, which is none of the expected results that are fixed
        // numbers. A move that changed only x and y would then be noticed.
        piece->MoveFurniture(KVector3{piece->m_Pos.x, piece->m_Pos.y, 50.0f});
        m_pGuild->m_pSelectedFurniture = piece;
        m_pGuild->OnMoveSelectFurniture(aside);
        EXPECT_FLOAT_EQ(piece->m_Pos.x, aside.x);
        EXPECT_FLOAT_EQ(piece->m_Pos.z, c.z);
    }
    // Room 7 has no fixed floor: the cover stands where the octree puts it.
    m_pGuild->m_Rooms.back().wRoomID = 7;
    m_pGuild->m_wCurrentRoom = 7;
    KFurnitureActor* cover = m_pGuild->GetFurnitureActor(306, 0);
    m_pGuild->m_pSelectedFurniture = cover;
    const float expected = standingZ(cover, middle);
    m_pGuild->OnMoveSelectFurniture(middle);
    EXPECT_FLOAT_EQ(cover->m_Pos.z, expected);
    EXPECT_LT(expected, 1000.0f) << "below the probe, not a room's floor";
}

// The plane shows the player whether the chosen piece may be set down. It lives as long as the
// selection: created by choosing with the flag, moved and coloured with each move, and removed
// when another piece is chosen, when the piece is let go or when it is destroyed.
TEST_F(GuildFurnitureSpawnTest, TheChosenPieceHasItsPlaneWhichFollowsItAndShowsCollisions) {
    KTerrain* terrain = m_pLevel->m_pTerrain;
    const int32_t roomCell = 50 * 128 + 50, farCell = 20 * 128 + 20;
    const KVector3 middle = terrain->GetWalkableGridPos(roomCell, 0.0f);
    KFurnitureActor *table = nullptr, *lamp = nullptr;
    ASSERT_TRUE(TableAndLampInRoom(middle - KVector3{100.0f, 100.0f, 0.0f}, middle, roomCell, farCell, table, lamp));
    // Chosen with the plane flag: a plane as wide as the 3 x 3 footprint, nothing in the way.
    m_pGuild->SetSelectFurniture(lamp, 1);
    KFurnitureEditorPlane* plane = lamp->m_pEditorPlane;
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->Columns(), 3);
    EXPECT_EQ(plane->Rows(), 3);
    EXPECT_EQ(plane->m_bCollided, 0);
    EXPECT_EQ(m_pGuild->m_bMovingFurniture, 1);
    // Moved onto the table: the plane follows and shows the collision; beside it, none.
    m_pGuild->OnMoveSelectFurniture(middle);
    EXPECT_FLOAT_EQ(plane->m_Pos.x, lamp->m_pVisionActor->m_Pos.x);
    EXPECT_FLOAT_EQ(plane->m_Pos.y, middle.y);
    EXPECT_EQ(plane->m_bCollided, 1);
    const KVector3 beside = middle + KVector3{60.0f, 0.0f, 0.0f};
    m_pGuild->OnMoveSelectFurniture(beside);
    EXPECT_FLOAT_EQ(plane->m_Pos.x, beside.x);
    EXPECT_EQ(plane->m_bCollided, 0);
    // Choosing another piece takes the plane away; without the flag it gets none.
    m_pGuild->SetSelectFurniture(table, 0);
    EXPECT_EQ(lamp->m_pEditorPlane, nullptr);
    EXPECT_EQ(table->m_pEditorPlane, nullptr);
    EXPECT_EQ(m_pGuild->m_pSelectedFurniture, table);
    // The chosen piece chosen again is let go.
    m_pGuild->SetSelectFurniture(table, 1);
    // Choosing the chosen piece again works as a switch. The flag was set in that call too, yet no
    // plane appears, because letting go comes before any new selection.
    EXPECT_EQ(m_pGuild->m_pSelectedFurniture, nullptr);
    EXPECT_EQ(table->m_pEditorPlane, nullptr);
    EXPECT_EQ(m_pGuild->m_bMovingFurniture, 0);
    // A destroyed piece takes its plane with it.
    m_pGuild->SetSelectFurniture(lamp, 1);
    ASSERT_NE(lamp->m_pEditorPlane, nullptr);
    // The selection is dropped by hand first, without SetSelectFurniture, so the plane is still
    // there. Its removal in the next call must then come from the piece's destruction.
    m_pGuild->m_pSelectedFurniture = nullptr;
    m_pGuild->ClearAllFurnitureInfo();
    EXPECT_EQ(lamp->m_pEditorPlane, nullptr);
}

// Moving the chosen piece and putting it into the storage change the light
// around it: every actor of the level's current list works out its lights
// again. A move the room refuses changes nothing.
TEST_F(GuildFurnitureSpawnTest, AMovedOrStoredPieceMakesEveryActorOfTheLevelRelight) {
    KTerrain* terrain = m_pLevel->m_pTerrain;
    const int32_t roomCell = 50 * 128 + 50, farCell = 20 * 128 + 20;
    const KVector3 middle = terrain->GetWalkableGridPos(roomCell, 0.0f);
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(roomCell)},
                                         {303, 1, 1, 0, 2, uint32_t(farCell)}})),
              0);
    m_pGuild->m_Rooms.push_back(SGuildTerriorRoomData{1, int32_t(middle.x) - 100, int32_t(middle.x) + 100,
                                                      int32_t(middle.y) - 100, int32_t(middle.y) + 100, {}});
    m_pGuild->m_wCurrentRoom = 1;
    m_pGuild->m_bEditHome = 1;
    KFurnitureActor* lamp = m_pGuild->GetFurnitureActor(303, 2);
    ASSERT_NE(lamp, nullptr);
    m_pGuild->SetSelectFurniture(lamp, 1);
    // An actor that has nothing to do with furniture. If it is marked too, the relight covers the
    // whole level and not just the moved piece and its neighbours.
    KActor bystander;
    m_pLevel->AddKActor(&bystander);
    Sent().Clear();
    // A reference to the list in use, so Count is read afresh at each check. After the piece has
    // been stored, the number compared with is that of the actors still there.
    const KVector<KActor*>& actors = m_pLevel->m_vecpKActor[m_pLevel->m_nActiveActorList];
    ASSERT_GE(actors.Count(), 3);
    // Clears all marks before each step, so a mark found afterwards was made by that step. The
    // list may hold empty places, hence the test for null.
    auto settle = [&] {
        for (KActor* a : actors)
            if (a) a->m_bLightDirty = 0;
    };
    auto relit = [&] {
        int32_t n = 0;
        // An empty place adds 0, so the count equals the length of the list only if every place
        // holds an actor and each one is marked.
        for (KActor* a : actors) n += a && a->m_bLightDirty ? 1 : 0;
        return n;
    };
    settle();
    m_pGuild->OnMoveSelectFurniture(middle + KVector3{60.0f, 0.0f, 0.0f});
    EXPECT_EQ(relit(), actors.Count()) << "a move relights the level";
    settle();
    // 300 units to the side is past the room's edge at 100. The refusal comes before the piece is
    // touched, so the costly relight is not started for a cursor outside the room.
    m_pGuild->OnMoveSelectFurniture(middle + KVector3{300.0f, 0.0f, 0.0f});
    EXPECT_EQ(relit(), 0) << "a move the room refuses changes nothing";
    settle();
    ASSERT_EQ(m_pGuild->OnPutFurnitureIntoStorage(), 0);
    EXPECT_EQ(relit(), actors.Count()) << "storing relights the level";
    // The bystander is a local object, so the level must let go of it before the test returns; the
    // level itself lives on until TearDown.
    m_pLevel->RemoveKActor(&bystander);
}

// With nothing below the point the piece stays where it is, and its plane
// still tells whether it may be set down there.
TEST_F(GuildFurnitureSpawnTest, APieceWithNothingBelowStaysAndItsPlaneIsToldAgain) {
    KTerrain* terrain = m_pLevel->m_pTerrain;
    const int32_t roomCell = 50 * 128 + 50, farCell = 20 * 128 + 20;
    const KVector3 middle = terrain->GetWalkableGridPos(roomCell, 0.0f);
    const KVector3 corner = terrain->GetWalkableGridPos(0, 0.0f);
    // The room reaches past the terrain's corner, where the level finds nothing.
    KFurnitureActor *table = nullptr, *lamp = nullptr;
    // The room begins 400 units before the terrain's corner. The point used later, 200 before the
    // corner, is therefore inside the room, and the missing ground is the only thing that can hold
    // the piece back.
    ASSERT_TRUE(TableAndLampInRoom(corner - KVector3{400.0f, 400.0f, 0.0f}, middle, roomCell, farCell, table, lamp));
    m_pGuild->SetSelectFurniture(lamp, 1);
    KFurnitureEditorPlane* plane = lamp->m_pEditorPlane;
    ASSERT_NE(plane, nullptr);
    m_pGuild->OnMoveSelectFurniture(middle);
    ASSERT_EQ(plane->m_bCollided, 1) << "over the table";
    const KVector3 over = lamp->m_Pos;
    // Moves the table away behind the manager's back. The lamp's plane still says collided, and
    // nothing has told it otherwise, which is the stale state the next move has to put right.
    table->MoveFurniture(terrain->GetWalkableGridPos(farCell, 0.0f) + KVector3{200.0f, 200.0f, 0.0f});
    const KVector3 nowhere = corner - KVector3{200.0f, 200.0f, 0.0f};
    KVector3 landing;
    float distance = 0.0f;
    // Confirms the premise with the same probe the move uses. If the level did find ground here,
    // the checks below would pass or fail for the wrong reason.
    ASSERT_FALSE(m_pLevel->m_Octree.GetPawnNewPosition(lamp, nowhere + KVector3{0.0f, 0.0f, 1000.0f}, landing, distance,
                                                       1000.0f, 0))
        << "nothing below that point";
    m_pGuild->OnMoveSelectFurniture(nowhere);
    EXPECT_FLOAT_EQ(lamp->m_Pos.x, over.x) << "the piece stays";
    EXPECT_FLOAT_EQ(lamp->m_Pos.y, over.y);
    // The piece did not move, but the collision was worked out again at its old place, where the
    // table no longer is. Returning early without this would leave the plane showing a collision
    // that is over.
    EXPECT_EQ(plane->m_bCollided, 0) << "the table went away: the plane shows it";
}

// Letting go of a piece drops its mesh to the ground for floor furniture and top items, while
// covers and wall items stay at their height. The piece's own position is kept in every case, so
// mesh and piece may differ in height afterwards.
TEST_F(GuildFurnitureSpawnTest, LetGoFloorFurnitureAndTopItemsDropTheirMeshOthersKeepIt) {
    const int32_t cells[] = {30 * 128 + 30, 40 * 128 + 40, 50 * 128 + 50, 60 * 128 + 60};
    ASSERT_EQ(Receive(72, FurnitureList(0, 0,
                                        {{301, 1, 1, 0, 0, uint32_t(cells[0])},
                                         {305, 1, 1, 0, 0, uint32_t(cells[1])},
                                         {306, 1, 1, 0, 0, uint32_t(cells[2])},
                                         {307, 1, 1, 0, 0, uint32_t(cells[3])}})),
              0);
    m_pGuild->UpdateAllFurnitureActorZValue();
    const float ground = m_pGuild->GetFurnitureActor(301, 0)->m_Pos.z;
    // id, whether its mesh drops.
    const struct { uint16_t id; bool drops; } cases[] = {
        {301, true} /* floor furniture */, {307, true} /* top item */, {306, false} /* floor cover */,
        {305, false} /* wall item */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        KFurnitureActor* piece = m_pGuild->GetFurnitureActor(c.id, 0);
        ASSERT_NE(piece, nullptr);
        m_pGuild->SetSelectFurniture(piece, 0);
        EXPECT_EQ(piece->m_bSelected, 1);
        piece->MoveFurniture(KVector3{piece->m_Pos.x, piece->m_Pos.y, ground + 50.0f});
        // Choosing null lets the current piece go. The selection mark is cleared and the drop, if
        // the category has one, happens in this call.
        m_pGuild->SetSelectFurniture(nullptr, 0);
        EXPECT_EQ(piece->m_bSelected, 0);
        EXPECT_FLOAT_EQ(piece->m_pVisionActor->m_Pos.z, c.drops ? ground : ground + 50.0f);
        EXPECT_FLOAT_EQ(piece->m_Pos.z, ground + 50.0f) << "the piece itself stays";
    }
}

// ---- the vision actor by kind ----

// A piece spawned in the house's level with its record and resource, as
// the manager's spawn leaves it before the build.
KFurnitureActor* SpawnBarePiece(KLevel* level, SFurnitureRes& res, SFurnitureInfo& info, const KVector3& at) {
    auto* piece =
        static_cast<KFurnitureActor*>(level->SpawnKActor(KRUNTIME_CLASS(KFurnitureActor), at, KRotation{0, 0, 16384}, 1, 0, 0));
    if (!piece) return nullptr;
    // The piece keeps plain pointers to the caller's record and resource. Both have to outlive it,
    // so the tests below destroy each piece before the locals it points to go out of scope.
    piece->m_pFurnitureInfo = &info;
    piece->m_pFurnitureRes = &res;
    return piece;
}

// Keeps the order of the names, which matters: a wallpaper builds one mesh per name, and a
// skeletal section takes its materials in this order.
std::vector<KBasicString> Names(std::initializer_list<const char16_t*> names) {
    std::vector<KBasicString> out;
    for (const char16_t* n : names) out.emplace_back(n);
    return out;
}

// One table covers every resource kind with good and missing input. The return value and the actor
// are checked apart, because 0 does not mean that something was built: a moving mesh without a
// name returns 0 and has no actor.
TEST_F(GuildFurnitureSpawnTest, EachResourceKindBuildsItsOwnVisionActorOrNothing) {
    Singletons().Fresh<CEmitterManager>();
    const KVector3 onMap = m_pLevel->m_pTerrain->GetWalkableGridPos(50 * 128 + 50, 0.0f);
    const KVector3 offMap{100000.0f, 100000.0f, 0.0f};
    // The result a case expects in m_pVisionActor. An emitter that works is not among them, since
    // it needs real packages and has its own test.
    enum Vision { kNone, kStatic, kMobile, kSkeletal };
    struct Case {
        const char* name;
        int32_t kind;
        uint8_t category;
        std::initializer_list<const char16_t*> list1, list2, materials;
        bool off;
        int answer;
        Vision vision;
        int32_t meshes;
        bool distanceSet;
    };
    // Known kinds set the view distance even when the build fails or makes nothing. Kinds 0 and 6
    // leave it unset, and they answer differently, -1 and 5. Off the collision map, both the
    // skeletal piece and the emitter fail with -1 and mark the piece.
    const Case cases[] = {
        {"a static piece", 1, 2, {u"FURN.TABLE"}, {}, {u"FURN.WOOD"}, false, 0, kStatic, 0, true},
        {"a wallpaper: one mesh per model name", 1, 0, {u"W.A", u"W.B", u"W.C"}, {}, {}, false, 0, kNone, 3, true},
        {"a static piece without a model name", 1, 2, {}, {}, {}, false, -1, kNone, 0, true},
        {"a moving mesh", 2, 2, {u"FURN.FAN"}, {}, {}, false, 0, kMobile, 0, true},
        {"a moving mesh without a name", 2, 2, {}, {}, {}, false, 0, kNone, 0, true},
        {"kind 3 builds nothing", 3, 2, {u"FURN.X"}, {}, {}, false, 0, kNone, 0, true},
        {"a skeletal piece", 4, 2, {u"FURN.SEATANIM"}, {u"FURN.SEAT"}, {u"FURN.M1", u"FURN.M2"}, false, 0, kSkeletal, 0, true},
        {"a skeletal piece without its mesh list", 4, 2, {u"FURN.SEATANIM"}, {}, {}, false, 0, kNone, 0, true},
        {"a skeletal piece off the collision map", 4, 2, {u"A.A"}, {u"B.B"}, {}, true, -1, kNone, 0, true},
        {"an emitter off the collision map", 5, 2, {u"FX.FIRE"}, {}, {}, true, -1, kNone, 0, true},
        {"an emitter whose package is missing", 5, 2, {u"EMITTER5000.NOSUCH"}, {}, {}, false, 0, kNone, 0, true},
        {"an unknown kind", 6, 2, {u"FURN.X"}, {}, {}, false, 5, kNone, 0, false},
        {"kind 0", 0, 2, {u"FURN.X"}, {}, {}, false, -1, kNone, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SFurnitureRes res;
        res.nKind = c.kind;
        // Side 2 gives the wallpaper's meshes a half extent of 2 x 4 = 8 in y, which is checked
        // further down.
        res.nSize = 2;
        res.m_vecpModelName1 = Names(c.list1);
        res.m_vecpModelName2 = Names(c.list2);
        res.m_vecpMaterialName = Names(c.materials);
        SFurnitureInfo info;
        info.wFurnitureID = 301;
        info.byCategory = c.category;
        KFurnitureActor* piece = SpawnBarePiece(m_pLevel, res, info, c.off ? offMap : onMap);
        ASSERT_NE(piece, nullptr);
        KLogCapture log;
        EXPECT_EQ(piece->BuildVisionActor(), c.answer);
        KActor* vision = piece->m_pVisionActor;
        switch (c.vision) {
        case kNone: EXPECT_EQ(vision, nullptr); break;
        case kStatic: ASSERT_TRUE(vision && vision->IsKindOf(KRUNTIME_CLASS(KFurnitureStaticMeshActor))); break;
        case kMobile: ASSERT_TRUE(vision && vision->IsKindOf(KRUNTIME_CLASS(KMobileStaticMesh))); break;
        case kSkeletal: ASSERT_TRUE(vision && vision->IsKindOf(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor))); break;
        }
        EXPECT_EQ(piece->m_vecpMeshActor.Count(), c.meshes);
        // The distance of 800 goes together with its enable flag. A case that sets neither must
        // show 0 for both, so a half-set pair would be caught.
        EXPECT_EQ(piece->m_bEnableVisableDist, c.distanceSet ? 1 : 0);
        EXPECT_FLOAT_EQ(piece->m_fVisableDist, c.distanceSet ? 800.0f : 0.0f);
        EXPECT_EQ(piece->m_bOffCollisionMap, c.off ? 1 : 0);
        if (c.off) EXPECT_EQ(log.Count(u"is off the collision map, skipped"), 1u);
        if (vision) {
            EXPECT_EQ(vision->m_Rot.yaw, 16384) << "turned as its piece";
            EXPECT_FLOAT_EQ(vision->m_Pos.x, piece->m_Pos.x);
        }
        if (c.vision == kSkeletal) {
            auto* seat = static_cast<KFurnitureSkeletalMeshActor*>(vision);
            ASSERT_NE(seat->m_pAnimResName, nullptr);
            // For a skeletal piece the two name lists have different jobs: the first names the
            // animation and the second the mesh. Swapping them would still build an actor, so both
            // names are checked.
            EXPECT_EQ(seat->m_pAnimResName->GetFullName(), KBasicString(u"FURN.SEATANIM"));
            ASSERT_EQ(seat->m_vecpMeshSection.Count(), 1);
            KSkeletalMeshSection* section = seat->m_vecpMeshSection[0];
            EXPECT_EQ(section->m_strSkelMeshResname, KBasicString(u"FURN.SEAT"));
            // One mesh name makes one section, and both materials belong to that section. The
            // second is compared by name to make sure the order was kept.
            ASSERT_EQ(section->m_vecpSectionMaterialProp.Count(), 2);
            EXPECT_EQ(section->m_vecpSectionMaterialProp[1]->GetFullName(), KBasicString(u"FURN.M2"));
            EXPECT_NE(seat->m_pTurnSkel, nullptr);
            EXPECT_FLOAT_EQ(seat->m_OBB.m_vExtent.z, KFurnitureActor::kSkeletalHalfHeight);
        }
        if (c.meshes > 0) {
            // A wallpaper's meshes stand where it stands; it has no plane,
            // no bar, and nothing to hit.
            for (KFurnitureStaticMeshActor* mesh : piece->m_vecpMeshActor) {
                EXPECT_FLOAT_EQ(mesh->m_Pos.x, piece->m_Pos.x);
                EXPECT_EQ(mesh->m_Rot.yaw, 16384);
                EXPECT_FLOAT_EQ(mesh->m_OBB.m_vExtent.y, 8.0f) << "footprint side 2 x 4";
            }
            // Wallpapers keep their meshes in a list and have no single vision actor, so they get
            // no editor plane. They are still offered for projection, all three of them.
            EXPECT_EQ(piece->CreateFurniturePlane(), -1);
            EXPECT_EQ(piece->IsShowHeadInfo(), 1);
            KVector<KMeshActor*> projected;
            piece->GetProjectMeshes(projected);
            EXPECT_EQ(projected.Count(), 3);
        }
        if (!vision) {
            KVector3 point, normal;
            float distance = 0.0f;
            // The ray starts 50 units above the piece and points straight down through it, the
            // surest way to hit. With no vision actor there is nothing to meet, and the call must
            // get by without one.
            EXPECT_EQ(piece->CheckIntersect(piece->m_Pos + KVector3{0.0f, 0.0f, 50.0f}, KVector3{0.0f, 0.0f, -1.0f},
                                            distance, point, 1000.0f, 0, normal),
                      0);
            EXPECT_EQ(piece->PossessResource(), 1);
            EXPECT_EQ(piece->IsShowHeadInfo(), 1);
        }
        // The end takes what the piece built with it.
        std::vector<KActor*> built(piece->m_vecpMeshActor.begin(), piece->m_vecpMeshActor.end());
        if (vision) built.push_back(vision);
        // Destroyed inside the loop, since the piece points to the record and resource of this
        // round, which end with it.
        m_pLevel->DestroyKActor(piece);
        for (KActor* a : built) EXPECT_TRUE(a->IsDestroyed());
        EXPECT_EQ(piece->m_pVisionActor, nullptr);
        EXPECT_EQ(piece->m_vecpMeshActor.Count(), 0);
    }
}

// A wall piece puts its mesh on the floor of its storey and not on the ground below, while the
// other categories use the level's probe. Eight heights and categories go through the same build.
TEST_F(GuildFurnitureSpawnTest, AStaticPieceStandsOnTheGroundAndAWallPieceOnItsFloorLevel) {
    const KVector3 onMap = m_pLevel->m_pTerrain->GetWalkableGridPos(50 * 128 + 50, 0.0f);
    // category, height of the piece, height of its mesh (-1: the ground below).
    const struct { uint8_t category; float z, mesh; } cases[] = {
        {4, 1500.0f, 1000.0f}, {4, 2000.5f, 2000.0f}, {4, 1000.0f, 0.0f}, {4, 2000.0f, 1000.0f}, {4, 0.0f, 0.0f},
        {2, 15.0f, -1.0f}, {3, 15.0f, -1.0f}, {1, 15.0f, -1.0f},
    };
    SFurnitureRes res;
    res.nKind = eFurnitureRes_StaticMesh;
    res.nSize = 1;
    res.m_vecpModelName1 = Names({u"FURN.SHELF"});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.category) << " at " << c.z);
        SFurnitureInfo info;
        info.byCategory = c.category;
        KFurnitureActor* piece = SpawnBarePiece(m_pLevel, res, info, onMap + KVector3{0.0f, 0.0f, c.z});
        ASSERT_NE(piece, nullptr);
        // Sets the height once more after the spawn, so the build starts from the exact number in
        // the table whatever the spawn did with it.
        piece->m_Pos.z = c.z;
        ASSERT_EQ(piece->BuildVisionActor(), 0);
        ASSERT_NE(piece->m_pVisionActor, nullptr);
        float expected = c.mesh;
        if (expected < 0.0f) {
            KVector3 landing = piece->m_Pos;
            float distance = 0.0f;
            // The probe starts 20 units above the piece, enough to find ground just under it. It
            // repeats the level's own calculation, so only the rule and not a fixed height is
            // tested.
            ASSERT_TRUE(m_pLevel->m_Octree.GetPawnNewPosition(piece, piece->m_Pos + KVector3{0.0f, 0.0f, 20.0f}, landing,
                                                              distance, 1000.0f, 0));
            expected = landing.z;
            EXPECT_LT(expected, c.z) << "below the piece";
        }
        EXPECT_FLOAT_EQ(piece->m_pVisionActor->m_Pos.z, expected);
        EXPECT_EQ(piece->m_pVisionActor->m_bLighting, 1);
        m_pLevel->DestroyKActor(piece);
    }
    // The smallest step above 1000 already belongs to the storey at 1000. The boundary is a strict
    // comparison without a tolerance.
    EXPECT_FLOAT_EQ(KFurnitureActor::WallFloorZ(1000.0001f), 1000.0f);
}

// A piece is several actors that know nothing of each other: mesh, light and editor plane.
// MoveFurniture has to move each of them and also file the piece again in the octree, or hits and
// drawing would still use the old place.
TEST_F(GuildFurnitureSpawnTest, AMovedPieceTakesItsMeshItsLightAndItsPlaneAlong) {
    ASSERT_EQ(Receive(72, FurnitureList(0, 0, {{303, 1, 1, 0, 2, uint32_t(80 * 128 + 80)}})), 0);
    KFurnitureActor* lamp = m_pGuild->GetFurnitureActor(303, 2);
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->m_pDLightActor, nullptr);
    ASSERT_EQ(lamp->CreateFurniturePlane(), 0);
    const KVector3 to = lamp->m_Pos + KVector3{-212.0f, -108.0f, 0.0f};
    KOctreeNode* before = lamp->m_pOctreeCell;
    // Confirms that the target lies in another octree cell. A shorter move could stay in the same
    // cell, and the check below would then pass without any new filing.
    ASSERT_NE(m_pLevel->m_Octree.QueryLocate(lamp, to), before) << "the move crosses cells";
    lamp->MoveFurniture(to);
    ASSERT_EQ(lamp->m_bInOctree, 1);
    EXPECT_EQ(m_pLevel->m_Octree.QueryLocate(lamp, to), lamp->m_pOctreeCell) << "filed where it now stands";
    EXPECT_FLOAT_EQ(lamp->m_Pos.x, to.x);
    EXPECT_FLOAT_EQ(lamp->m_pVisionActor->m_Pos.x, to.x);
    EXPECT_FLOAT_EQ(lamp->m_pVisionActor->m_Pos.y, to.y);
    // The light keeps its offset from the resource, 1 in x and 3 in z, measured from the mesh.
    // Only the first of the two light records is used.
    EXPECT_FLOAT_EQ(lamp->m_pDLightActor->m_Pos.x, to.x + 1.0f) << "the first light's offset";
    EXPECT_FLOAT_EQ(lamp->m_pDLightActor->m_Pos.z, lamp->m_pVisionActor->m_Pos.z + 3.0f);
    EXPECT_FLOAT_EQ(lamp->m_pEditorPlane->m_Pos.x, to.x);
    // The piece copied the resource's shine; a lit static piece is no bar piece.
    EXPECT_EQ(lamp->IsShowHeadInfo(), 1);
    lamp->SetShowHeadInfo(0);
    EXPECT_EQ(lamp->IsShowHeadInfo(), 1);
    lamp->DestroyFurniturePlane();
}

TEST(GuildFurnitureEmitterTest, AnEmitterPieceLeavesItsEffectToTheLevelAndEndsItWithThePiece) {
    // This test does not use the fixture above, because the emitter needs the sample packages on
    // disk. It therefore builds and takes down its own level in the same order the fixture does.
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    KSingletonScope singletons;
    singletons.Fresh<CEmitterManager>();
    singletons.Fresh<CTerrainMaterialRiri>();
    LevelTestMaps::AddGrassCodeBook();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    {
        // The inner block ends the active-level scope before the level is destroyed below, so the
        // active level never points to an object that is gone.
        ActiveLevelScope active(level);
        ASSERT_EQ(level->NewTerrain(KBasicString(u"HOUSE"), 16, 512, 512, KBasicString(u"Grass")), 0);
        level->m_vecnCollisionHeight.Resize(128 * 128);
        // The map lies at 40 and the piece is spawned at 70. The two numbers differ so that the
        // piece must visibly settle; the effect is then placed at the settled height.
        for (int32_t& height : level->m_vecnCollisionHeight) height = 40;
        SFurnitureRes res;
        res.nKind = eFurnitureRes_Emitter;
        res.nSize = 1;
        res.m_vecpModelName1 = Names({u"EMITTER5000.FOUNTAIN"});
        SFurnitureInfo info;
        info.wFurnitureID = 308;
        info.byCategory = eFurnitureCategory_Floor;
        KFurnitureActor* piece = SpawnBarePiece(level, res, info, KVector3{10.0f, 20.0f, 70.0f});
        ASSERT_NE(piece, nullptr);
        KLogCapture log;
        ASSERT_EQ(piece->BuildVisionActor(), 0);
        ASSERT_NE(piece->m_pVisionActor, nullptr) << log.Dump();
        ASSERT_TRUE(piece->m_pVisionActor->IsKindOf(KRUNTIME_CLASS(KEmitterActor)));
        auto* effect = static_cast<KEmitterActor*>(piece->m_pVisionActor);
        // The handle is taken while the effect lives. After the piece's end the raw pointer may no
        // longer be read, whereas the handle can still be asked and answers null.
        const SEmitterInfo handle(effect);
        EXPECT_EQ(effect->m_pLevel, level) << "spawned in the piece's level, which ticks and draws it";
        EXPECT_EQ(effect->m_strPackageName, KBasicString(u"EMITTER5000.FOUNTAIN"));
        EXPECT_FLOAT_EQ(piece->m_Pos.z, 40.0f) << "settled on the collision map";
        EXPECT_FLOAT_EQ(effect->m_Pos.z, 40.0f);
        // The piece neither ticks nor draws it a second time.
        const uint8_t started = effect->m_bStarted;
        const float delay = effect->m_fRemainDelay;
        // The level already ticks the effect. If the piece passed its tick on as it does for other
        // vision actors, the effect would run at double speed, so its state must be the same
        // before and after.
        piece->Tick(0.5);
        EXPECT_EQ(effect->m_bStarted, started);
        EXPECT_FLOAT_EQ(effect->m_fRemainDelay, delay);
        EXPECT_EQ(piece->Render(nullptr, nullptr, 0), 0);
        // The piece's end ends its effect.
        level->DestroyKActor(piece);
        EXPECT_EQ(handle.GetEmitterActor(), nullptr);
        EXPECT_EQ(piece->m_pVisionActor, nullptr);
        // A piece whose effect ended first finds none and builds again.
        KFurnitureActor* second = SpawnBarePiece(level, res, info, KVector3{10.0f, 20.0f, 0.0f});
        ASSERT_EQ(second->BuildVisionActor(), 0);
        ASSERT_NE(second->m_pVisionActor, nullptr);
        // Ends the effect from outside, as happens when an effect runs out by itself. The piece is
        // not told, so each of the calls below has to notice that its effect no longer lives
        // before using it.
        static_cast<KEmitterActor*>(second->m_pVisionActor)->DestroyEmitter(true);
        EXPECT_EQ(second->IsShowHeadInfo(), 1);
        second->Tick(0.1);
        EXPECT_EQ(second->CreateFurniturePlane(), -1) << "no live vision actor";
        level->DestroyKActor(second);
        // The end of the piece must cope with an effect that went first, without ending it a
        // second time.
        EXPECT_EQ(second->m_pVisionActor, nullptr);
    }
    level->Destroy();
    if (!KObject::IsObjectFiled(level)) delete level;
}

// A vision actor that counts its ticks.
class CountingActor : public KActor {
public:
    // Adds up the time it is given and does nothing else, so the sum shows both how often and with
    // what step the piece passed its tick on.
    void Tick(double dt) override { m_dTicked += dt; }
    double m_dTicked = 0.0;
};

TEST_F(GuildFurnitureSpawnTest, APieceTicksItsVisionActorAndStaysOnTheLevelsTickList) {
    auto* piece = static_cast<KFurnitureActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureActor)));
    ASSERT_NE(piece, nullptr);
    piece->Tick(0.5);
    // An actor with this flag set would be dropped from the level's tick list. The piece must
    // leave it at 0 even when it has nothing to pass on, because a vision actor may be attached
    // later.
    EXPECT_EQ(piece->m_bNoOwnTick, 0) << "without a vision actor it still has work";
    CountingActor counter;
    // Attached by hand and not built by the piece. That difference is what the last step is about.
    piece->m_pVisionActor = &counter;
    piece->m_bDrawBoundingBox = 1;
    piece->Tick(0.25);
    piece->Tick(0.25);
    EXPECT_DOUBLE_EQ(counter.m_dTicked, 0.5);
    EXPECT_EQ(piece->m_bNoOwnTick, 0) << "the level keeps ticking the piece";
    // The flag for the bounding box is copied from the piece to its vision actor during the tick.
    // It goes one way only: switching it off on the piece leaves the actor's flag set.
    EXPECT_EQ(counter.m_bDrawBoundingBox, 1);
    piece->m_bDrawBoundingBox = 0;
    piece->Tick(0.0);
    EXPECT_EQ(counter.m_bDrawBoundingBox, 1) << "never cleared here";
    // A piece that did not build its vision actor leaves it alone at its end.
    piece->Destroy();
    EXPECT_EQ(piece->m_pVisionActor, &counter);
    // The counter is a local object, so the destroyed piece must not keep pointing to it once the
    // test returns.
    piece->m_pVisionActor = nullptr;
}

}  // namespace

