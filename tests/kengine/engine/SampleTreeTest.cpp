// The sample game tree: everything the configuration, the engine tables and
// the effect manager read loads from it without an error, in each of its
// forms. (Its switches file is the game's: the game's suite loads it, in
// tests/korvansgameplay/base/FunctionOptionTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <set>
#include <string>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "files/EngineManagers.h"
#include "KLogCapture.h"
#include "PackageWriter.h"
#include "SkinWriter.h"
#include "resources/KResource.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"
#include "GfxEffect.h"
#include "render/KD3DEffect.h"
#include "scene/KCarrierPoint.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "TerrainWriter.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "TestPaths.h"

namespace {

struct TreeForm {
    const char* name;
    int region;
    bool scrambled;
    bool pack;
};

class SampleTree : public ::testing::TestWithParam<TreeForm> {
protected:
    ConfigTestTree tree;
};

TEST_P(SampleTree, ConfigurationAndTablesLoad) {
    const TreeForm form = GetParam();
    tree.BuildSample(form.region, form.scrambled, form.pack);

    EXPECT_TRUE(tree.Exists("Game/INIDESC.INI"));
    const std::string ext = form.scrambled ? ".INC" : ".INI";
    for (const char* name : {"System", "User", "FunctionOption"}) EXPECT_TRUE(tree.Exists("Game/" + (name + ext))) << name;
    EXPECT_TRUE(tree.Exists("Game/Option.ini"));
    EXPECT_TRUE(tree.Exists("EngineResource/Font/DejaVuSans.ttf"));
    EXPECT_TRUE(tree.Exists("EngineResource/Font/wqy-microhei.ttc"));
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("Archives")));
    EXPECT_EQ(tree.Exists("RiriData_pak"), form.pack);
    // The effect folder: every program of the game's effect table.
    const char* const effectFiles[] = {
        "Shadowmap.fx",          "Projector.fx",          "PP_ColorToneMap.fx",     "PP_ColorInverse.fx",
        "PP_ColorMonochrome.fx", "PP_ColorSaturation.fx", "Scene.fx",               "PP_ColorDownFilter2.fx",
        "PP_ColorUpFilter2.fx",  "PP_ColorCombine4.fx",   "PP_ColorBrightPass.fx",  "PP_ColorGBlurH.fx",
        "PP_ColorGBlurV.fx",     "PP_ColorBloomH.fx",     "PP_ColorBloomV.fx",      "PP_ColorCombine.fx",
        "PP_ColorEdgeDetect.fx", "Depth.fx",              "PP_DOFPreCombine.fx",    "PP_DOFPostCombine.fx",
        "Water.fx",              "Bump.fx"};
    for (const char* file : effectFiles)
        EXPECT_TRUE(tree.Exists(std::string("RiriData/ClientSide1/HLSL/") + file)) << file;
    if (form.pack) {
        // Everything below must come from the pack.
        std::filesystem::remove_all(tree.Path("RiriData"));
    }

    KLogCapture log;
    KSystemConfig* config = KSystemConfig::Instance();
    ASSERT_EQ(config->Init(), 0) << log.Dump();
    EXPECT_EQ(config->m_nRegionNo, form.region);
    EXPECT_EQ(config->m_bIniEncrypted, form.scrambled ? 1 : 0);
    EXPECT_EQ(config->m_bDataEncrypted, form.pack ? 1 : 0);
    EXPECT_EQ(config->ApplyArchivePath(), 0);
    if (config->m_bDataEncrypted) {
        ASSERT_EQ(CRiriDataPackManager::Instance()->Init(), 0) << log.Dump();
    }
    ASSERT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"Loading FILE Option.ini...SUCCESS\n"));
    ASSERT_EQ(CSystemManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_NE(CSystemManager::Instance()->GetFontInfo(), nullptr);
    EXPECT_EQ(CSystemManager::Instance()->GetFontInfo()->m_nPixelSize, form.region == 3 ? 16 : 12);
    ASSERT_EQ(CMultiRowDataManager::Instance()->Init(), 0) << log.Dump();
    KBasicString notice;
    notice.sprintf(u"LOGINNOTICE_R%d", form.region);
    EXPECT_EQ(CMultiRowDataManager::Instance()->BeginRead(notice), 0);
    ASSERT_EQ(CProbabilityManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CLODProcessor::Instance()->Init(), 0);
    // The carrier-point table, with the two points only regions 0 to 2 know.
    CCarrierPoint carriers;
    ASSERT_EQ(carriers.LoadCarrierPointInfo(nullptr), 0);
    EXPECT_EQ(carriers.m_vecRecords.Count(), form.region <= 2 ? 12 : 10);
    EXPECT_NE(carriers.GetCarrierPointInfo(2), nullptr);
    // The effect files read through the same file layer (the pack in its forms).
    for (const char* file : effectFiles) {
        Platform::GfxEffectDesc desc;
        std::string why;
        const std::string path = std::string("..\\RiriData\\ClientSide1\\HLSL\\") + file;
        EXPECT_TRUE(KD3DEffect::LoadEffectProgram(KBasicString(std::u16string(path.begin(), path.end()).c_str()), &desc,
                                                  &why))
            << file << ": " << why;
        EXPECT_FALSE(desc.parameters.empty()) << file;
    }

    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR) + log.CountAtLevel(LOG_WARNING), 0u)
        << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Forms, SampleTree,
                         ::testing::Values(TreeForm{"Plain", 0, false, false}, TreeForm{"Region1", 1, false, false},
                                           TreeForm{"Region3Scrambled", 3, true, false},
                                           TreeForm{"DataPack", 0, false, true}, TreeForm{"Region3Pack", 3, true, true}),
                         [](const ::testing::TestParamInfo<TreeForm>& info) { return std::string(info.param.name); });

// The sample map written into a built tree: its scene, key and grid files
// are there, and the map loads with its safe grid and the carrier-point
// table from where the client reads them (the pack in the packed form).
TEST(SampleTreeLevel, TheSampleMapAndItsGridFilesLoadFromThePlainAndThePackedTree) {
    for (bool pack : {false, true}) {
        ConfigTestTree tree;
        KObjectSystemScope objects{true};
        KSingletonScope singletons;
        singletons.Fresh<CTerrainMaterialRiri>();
        tree.BuildSample(0, false, pack);
        std::string error;
        ASSERT_TRUE(LevelWriter::WriteSampleLevel(tree.Root(), &error)) << error;
        for (const char* file : {"Archives/Scenes/S000R000.kwsc", "ArchivesKeys/Scenes/S000R000.key",
                                 "ServerData/Walkable/S000R000-map.dat",
                                 "RiriData/Common1/SafeGrid/S000R000-SafeGrid.dat",
                                 "RiriData/Common1/CarrierPointInfo.dat"})
            EXPECT_TRUE(tree.Exists(file)) << file << (pack ? " (pack)" : "");
        if (pack) std::filesystem::remove_all(tree.Path("RiriData"));

        KLogCapture log;
        ASSERT_EQ(KSystemConfig::Instance()->Init(), 0) << log.Dump();
        if (KSystemConfig::Instance()->m_bDataEncrypted) {
            ASSERT_EQ(CRiriDataPackManager::Instance()->Init(), 0) << log.Dump();
        }
        CCarrierPoint carriers;
        ASSERT_EQ(carriers.LoadCarrierPointInfo(nullptr), 0);
        EXPECT_EQ(carriers.m_vecRecords.Count(), 12);  // the map saver wrote the table back whole
        KLevel* previous = g_pActiveLevel;
        auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        EXPECT_EQ(level->LoadMap(KBasicString(LevelWriter::kSampleLevelName)), 0) << log.Dump();
        ASSERT_NE(level->m_pTerrain, nullptr);
        const KVector<uint8_t>& safe = level->m_pTerrain->m_vecSafeGrid;
        EXPECT_EQ(GameTreeWriter::Bytes(safe.GetData(), safe.GetData() + safe.Count()),
                  GameTreeWriter::SampleSafeGrid())
            << (pack ? "pack" : "plain");
        EXPECT_TRUE(log.Contains(u"KLevelBase::LoadMap S000R000"));
        level->Destroy();
        g_pActiveLevel = previous;
    }
}

// The tutorial's map loads open to walk: the tutorial player walks from its
// places to the guide, the NPCs and the practice monsters, and the combat
// practice's chase from its start to monster 11031 meets no closed cell.
TEST(SampleTreeLevel, TheTutorialMapIsOpenGroundBetweenTheLessonsPlaces) {
    ConfigTestTree tree;
    KObjectSystemScope objects{true};
    KSingletonScope singletons;
    singletons.Fresh<CTerrainMaterialRiri>();
    tree.BuildSample(0, false, false);
    std::string error;
    ASSERT_TRUE(LevelWriter::WriteTutorialLevel(tree.Root(), &error)) << error;
    KLogCapture log;
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0) << log.Dump();
    KLevel* previous = g_pActiveLevel;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    g_pActiveLevel = level;
    EXPECT_EQ(level->LoadMap(KBasicString(LevelWriter::kTutorialLevelName)), 0) << log.Dump();
    ASSERT_NE(level->m_pTerrain, nullptr);
    const KTerrain& terrain = *level->m_pTerrain;
    // A pawn's walk level 1 and mask 16.
    struct SPlace {
        const char* what;
        float x, y;
    };
    const SPlace places[] = {
        {"the guide", -219.0f, 98.0f},         {"NPC 52052", -189.0f, 145.0f},
        {"the shop NPC", -140.0f, -130.0f},   {"monster 11030", 92.0f, -128.0f},
        {"monster 11031", 128.0f, -128.0f},   {"monster 11032", 156.0f, -101.0f},
        {"monster 11033", 162.0f, -61.0f},    {"the practice's start", 84.0f, -49.0f},
    };
    for (const SPlace& p : places)
        EXPECT_EQ(terrain.CheckWalkableGrid(terrain.GetWalkableGridIndex(KVector3{p.x, p.y, 0.0f}), 1, 16), 1) << p.what;
    EXPECT_EQ(terrain.CheckLineTouchForbidGrid(KVector3{84.0f, -49.0f, 0.0f}, KVector3{128.0f, -128.0f, 0.0f}, 1, 16), 0);
    EXPECT_EQ(terrain.CheckLineTouchForbidGrid(KVector3{-219.0f, 98.0f, 0.0f}, KVector3{162.0f, -61.0f, 0.0f}, 1, 16), 0);
    level->Destroy();
    g_pActiveLevel = previous;
}

TEST(SampleTreeBuilder, RefusesMissingSources) {
    ConfigTestTree tree;
    GameTreeWriter::SampleTreeOptions options;
    options.dataFolder = tree.Path("NoData");
    options.outFolder = tree.Path("Out");
    std::string error;
    EXPECT_FALSE(GameTreeWriter::BuildSampleTree(options, &error));
    EXPECT_NE(error.find("INIDESC"), std::string::npos) << error;

    options.dataFolder = ConfigTestTree::DataFolder();
    options.fontFolders = {tree.Path("NoFonts")};
    EXPECT_FALSE(GameTreeWriter::BuildSampleTree(options, &error));
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;

    EXPECT_EQ(GameTreeWriter::FindDataFolder({}, tree.Root()), std::filesystem::path());
    EXPECT_EQ(GameTreeWriter::FindDataFolder({}, KorvansSourceDir() / "tools"),
              KorvansSourceDir() / "data");
}

}  // namespace

TEST(SampleTreePictures, TheButtonPictureKeepsItsCutsAndTheSliderPicturesTheirSizes) {
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    auto find = [&](const std::u16string& name) -> const PackageWriter::SamplePackage* {
        for (const PackageWriter::SamplePackage& p : packages)
            if (p.name == name) return &p;
        return nullptr;
    };
    const PackageWriter::SamplePackage* compo = find(u"NCOMPO");
    ASSERT_NE(compo, nullptr);
    // The button sheet, the composite sheet with the auction pages' coin and
    // the screen tour's strip.
    ASSERT_EQ(compo->objects.size(), 3u);
    EXPECT_EQ(compo->objects[0].name, u"UIBUT");
    EXPECT_EQ(compo->objects[1].name, u"UICOMB");
    EXPECT_EQ(compo->objects[2].name, u"EFFECT");
    const PackageWriter::SamplePackage* create = find(u"NCREATE");
    ASSERT_NE(create, nullptr);
    // The slider's and the key pads' pictures, and the two second-password
    // boxes' backs.
    EXPECT_EQ(create->objects.size(), 4u + 88u + 2u);

    // Every cut lies inside the picture, opaque, its middle (the part a
    // stretched button repeats) of the cut's colour from the skin's table and
    // its corner of its role's outline colour.
    const GameTreeWriter::Bytes texels = PackageWriter::UiButtonTexels();
    ASSERT_EQ(texels.size(), size_t(PackageWriter::kUiButtonPictureWidth) * PackageWriter::kUiButtonPictureHeight * 4);
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* t = &texels[(size_t(y) * PackageWriter::kUiButtonPictureWidth + size_t(x)) * 4];
        return KColor{t[3], t[2], t[1], t[0]};
    };
    for (int32_t i = 0; i < PackageWriter::kUiButtonCutCount; ++i) {
        const PackageWriter::UiButtonCutRect cut = PackageWriter::UiButtonCut(i);
        ASSERT_LE(cut.x + cut.width, PackageWriter::kUiButtonPictureWidth) << i;
        ASSERT_LE(cut.y + cut.height, PackageWriter::kUiButtonPictureHeight) << i;
        // The middle third (the 8-pixel middle of a 24-pixel state, the
        // 4-pixel middle of a 12-pixel mark).
        for (int32_t y = cut.y + cut.height / 3; y < cut.y + cut.height - cut.height / 3; ++y)
            for (int32_t x = cut.x + cut.width / 3; x < cut.x + cut.width - cut.width / 3; ++x)
                ASSERT_EQ(at(x, y), cut.color) << "cut " << i << " at " << x << "," << y;
        if (i < 5) EXPECT_EQ(at(cut.x, cut.y), SkinWriter::SkinStyle(PackageWriter::UiButtonCutRole(i)).border) << i;
        for (int32_t y = cut.y; y < cut.y + cut.height; ++y)
            for (int32_t x = cut.x; x < cut.x + cut.width; ++x) ASSERT_EQ(at(x, y).a, 255) << i;
    }
}

// Two packages of one kind and name would be written to one file, the
// second silently replacing the first.
TEST(SampleTreePictures, EveryPackageIsWrittenOnce) {
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    std::set<std::pair<uint32_t, std::u16string>> seen;
    for (const PackageWriter::SamplePackage& p : packages)
        EXPECT_TRUE(seen.insert({p.kind, p.name}).second)
            << "kind " << p.kind << " package " << std::string(p.name.begin(), p.name.end()) << " twice";
}

// Pictures the widgets name by text: the grid's hover bar (a package of its
// own), the combo box's list thumb, the state windows' bar and the name
// plate's two bubbles (cut from a 256-square picture and from the top left
// 294 by 140 of the loudspeaker's).
TEST(SampleTreePictures, TheWidgetsNamedPicturesAreInTheTree) {
    const std::vector<PackageWriter::SamplePackage> packages = PackageWriter::SamplePackages();
    struct Case {
        const char16_t* package;
        const char16_t* object;
        size_t minBytes;
    } const cases[] = {
        {u"NCHAT", u"CHB06", size_t(PackageWriter::kGridHoverBarWidth) * PackageWriter::kGridHoverBarHeight * 4},
        {u"NALLIANCE", u"ALS016", size_t(16) * 32 * 4},
        {u"NUSERINFO", u"BAR", size_t(PackageWriter::kStateBarWidth) * PackageWriter::kStateBarHeight * 4},
        {u"SYS", u"BUBBLE", size_t(256) * 256 * 4},
        {u"NBIGVOICE", u"BGV015", size_t(294) * 140 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object, c.object + std::char_traits<char16_t>::length(c.object)));
        const PackageWriter::SamplePackage* found = nullptr;
        for (const PackageWriter::SamplePackage& p : packages)
            if (p.name == c.package && p.kind == uint32_t(eResKind_Material)) found = &p;
        ASSERT_NE(found, nullptr);
        const auto* object = [&]() -> const decltype(found->objects)::value_type* {
            for (const auto& o : found->objects)
                if (o.name == c.object) return &o;
            return nullptr;
        }();
        ASSERT_NE(object, nullptr);
        EXPECT_GE(object->block.size(), c.minBytes);
    }
    for (const PackageWriter::SamplePackage& p : packages) {
        if (p.name != u"NCHAT") continue;
        // The grid's hover bar, the mission tip panel's back and the chat
        // window's pictures: the fold button in both states with their
        // pressed, disabled and lit forms, the boards' back, mark and button.
        std::vector<std::u16string> names;
        for (const auto& o : p.objects) names.push_back(o.name);
        for (const char16_t* want : {u"CHS01", u"CHB06", u"CHB20", u"CHB20P", u"CHB20D", u"CHB20L", u"CHB21",
                                     u"CHB21P", u"CHB21D", u"CHB21L", u"CHB22", u"CHB23", u"CHS02"})
            EXPECT_NE(std::find(names.begin(), names.end(), std::u16string(want)), names.end())
                << std::string(want, want + std::char_traits<char16_t>::length(want));
    }
}
