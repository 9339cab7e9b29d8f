// The sample characters are there to be seen: every item the sample's
// characters wear (the look items of every character type, the creation
// screen's faces, hair styles and default clothes, the wanderer's garb) and
// every NPC body names meshes, motions and materials that the sample
// packages hold, under the names the client asks for each character type;
// and a player of each type built from those items draws a figure, head,
// torso and legs, on the OpenGL device.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterWriter.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "TestPaths.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/PlayerAttrManager.h"
#include "core/FrameTimer.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KResource.h"
#include "resources/ResourceManager.h"

namespace {

using Row = std::vector<std::string>;

// The rows of a sample source table (UTF-8, tab-separated, "#" comments).
std::vector<Row> SourceRows(const char* relative) {
    std::ifstream in(KorvansSourceDir() / "data" / relative);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        Row cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// An item row of the sample item table, the columns the look reads.
struct SampleItem {
    uint32_t id = 0;
    uint16_t cls = 0;
    bool keepMaterial = false;
    std::string body, bodyMaterial, animation, mesh, material;
};

std::map<uint32_t, SampleItem> SampleItems() {
    std::map<uint32_t, SampleItem> items;
    for (const Row& r : SourceRows("RiriData/Common2/Itemset.KDat")) {
        if (r.size() < 42) continue;
        SampleItem item;
        item.id = uint32_t(std::stoul(r[0]));
        item.cls = uint16_t(std::stoul(r[3]));
        std::stringstream flags(r[9]);
        for (std::string bit; std::getline(flags, bit, ',');)
            if (bit == "4") item.keepMaterial = true;
        item.body = r[35], item.bodyMaterial = r[36], item.animation = r[37];
        item.mesh = r[38], item.material = r[39];
        items[item.id] = item;
    }
    return items;
}

// The item manager holds the sample's worn items (ids below 2000), the
// columns the look reads.
// Seen from -x: world y to the right of the screen, z up, 24 units each
// way around (0, 0, 20) on a 96-pixel target: screen x = 48 + 2 wy,
// screen y = 48 - 2 (wz - 20); nearer the front, nearer the eye.
KMatrix FrontViewProjection() {
    KMatrix projection;
    projection.m[0][0] = 0.0f;
    projection.m[1][0] = 1.0f / 24.0f;
    projection.m[1][1] = 0.0f;
    projection.m[2][1] = 1.0f / 24.0f;
    projection.m[2][2] = 0.0f;
    projection.m[0][2] = 0.01f;
    projection.m[3][1] = -20.0f / 24.0f;
    projection.m[3][2] = 0.5f;
    return projection;
}

void FillSampleItems(CItemManager* items, const std::map<uint32_t, SampleItem>& sample) {
    items->m_arrpItemAttr.resize(2000);
    for (const auto& [id, item] : sample) {
        if (id >= 2000) continue;
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = item.cls;
        attr->vecstrStatMesh1PkName = {KBasicString(Wide(item.mesh))};
        attr->strStatMeshMaterial1PkName = {KBasicString(Wide(item.material))};
        attr->vecstrStatMesh2PkName = {KBasicString(u"NONE")};
        attr->vecstrStatMeshMaterial2PkName = {KBasicString(u"NONE")};
        attr->strResourceName1 = KBasicString(Wide(item.body));
        attr->strResourceName2 = KBasicString(Wide(item.bodyMaterial));
        attr->strResourceName3 = KBasicString(Wide(item.animation));
        if (item.keepMaterial) attr->dwSystemFunctionFlag = ESFF_KeepMaterialName;
        items->m_arrpItemAttr[id] = std::move(attr);
    }
}

// The sample's look records: per character type its hair, face, upper and
// lower body items (PlayerAttr.KDat: men in the even types).
struct Look {
    uint32_t hair = 0, face = 0, upper = 0, lower = 0;
    std::string motions;
};
std::vector<Look> SampleLooks() {
    std::vector<Look> looks(10);
    for (const Row& r : SourceRows("RiriData/ClientSide1/PlayerAttr.KDat")) {
        const int race = std::stoi(r[0]);
        for (int g = 0; g < 2 && race >= 0 && race < 5; ++g) {
            Look& l = looks[size_t(race * 2 + g)];
            l.motions = r[size_t(3 + g)];
            l.hair = uint32_t(std::stoul(r[size_t(5 + g)]));
            l.face = uint32_t(std::stoul(r[size_t(7 + g)]));
            l.upper = uint32_t(std::stoul(r[size_t(9 + g)]));
            l.lower = uint32_t(std::stoul(r[size_t(11 + g)]));
        }
    }
    return looks;
}

// What the sample packages hold: kind -> full object names.
std::map<uint32_t, std::set<std::u16string>> PackageObjects() {
    std::map<uint32_t, std::set<std::u16string>> out;
    for (const PackageWriter::SamplePackage& p : PackageWriter::SamplePackages())
        for (const auto& o : p.objects) out[p.kind].insert(p.name + u"." + o.name);
    return out;
}

// The character-type classes' names follow the type's letter.
bool RenamedClass(uint16_t cls) { return (cls >= 100 && cls <= 105) || cls == 109 || cls == 110 || cls == 114; }
std::u16string ForType(const std::string& name, int type, bool rename) {
    std::u16string out = Wide(name);
    if (rename && out != u"NONE" && !out.empty()) out[0] = CharacterWriter::TypeLetters()[size_t(type)];
    return out;
}

TEST(CharacterLookSampleTreeTest, EveryWornItemAndNpcBodyHasItsMeshesAndMaterialsInTheTree) {
    const auto items = SampleItems();
    const auto looks = SampleLooks();
    const auto objects = PackageObjects();
    auto has = [&](uint32_t kind, const std::u16string& name) {
        auto it = objects.find(kind);
        return it != objects.end() && it->second.count(name) > 0;
    };
    // The worn items by character type: the look, the creation screen's
    // eight faces and five hair styles, its two default clothes of the
    // race, the wanderer's garb and the glass mail.
    std::vector<std::pair<int, uint32_t>> worn;
    for (int type = 0; type < 10; ++type) {
        const Look& l = looks[size_t(type)];
        ASSERT_NE(l.face, 0u) << type;
        for (uint32_t f = 0; f < 8; ++f) worn.push_back({type, l.face + f});
        for (uint32_t h = 0; h < 5; ++h) worn.push_back({type, l.hair + h});
        for (uint32_t id : {l.upper, l.lower, 30851u + 1000u * uint32_t(type / 2), 35851u + 1000u * uint32_t(type / 2),
                            1101u, 1102u, 1103u, 1104u, 1105u})
            worn.push_back({type, id});
        EXPECT_TRUE(has(eResKind_SkeletalAnim, Wide(l.motions))) << l.motions;
    }
    for (const auto& [type, id] : worn) {
        auto it = items.find(id);
        ASSERT_NE(it, items.end()) << "item " << id << " of type " << type;
        const SampleItem& item = it->second;
        const bool rename = RenamedClass(item.cls);
        const bool renameMaterial = rename && !item.keepMaterial;
        if (item.cls == 109 || item.cls == 110) {
            EXPECT_TRUE(has(eResKind_SkeletalMesh, ForType(item.body, type, rename))) << id << " " << item.body;
            EXPECT_TRUE(has(eResKind_Material, ForType(item.bodyMaterial, type, renameMaterial))) << id;
        } else if (item.cls == 114) {
            EXPECT_TRUE(has(eResKind_SkeletalMesh, ForType(item.mesh, type, rename))) << id << " " << item.mesh;
            EXPECT_TRUE(has(eResKind_SkeletalAnim, ForType(item.animation, type, rename))) << id;
            EXPECT_TRUE(has(eResKind_Material, Wide(item.material))) << id;
        } else {
            // Head gear, face and hair: static meshes; a hair item names its
            // mesh without the "A" the client adds.
            std::u16string mesh = ForType(item.mesh, type, rename);
            if (item.cls == 601) mesh += u"A";
            EXPECT_TRUE(has(eResKind_StaticMesh, mesh)) << id << " " << item.mesh << " type " << type;
            EXPECT_TRUE(has(eResKind_Material, ForType(item.material, type, renameMaterial))) << id;
        }
    }
    // The NPC bodies: each row names its mesh, motions and material.
    std::set<std::u16string> bodies;
    for (const Row& r : SourceRows("RiriData/Common2/NPCAttr.KDat")) {
        std::vector<std::string> names;
        for (const std::string& cell : r)
            if (cell.rfind("NPCMESH.", 0) == 0) names.push_back(cell);
        ASSERT_GE(names.size(), 3u) << r[0];
        EXPECT_TRUE(has(eResKind_SkeletalMesh, Wide(names[0]))) << names[0];
        EXPECT_TRUE(has(eResKind_SkeletalAnim, Wide(names[1]))) << names[1];
        EXPECT_TRUE(has(eResKind_Material, Wide(names[2]))) << names[2];
        bodies.insert(Wide(names[0]));
    }
    // The wolf and the four kinds of people (the guides, the elder and the
    // other townsfolk with functions, the guard, the villagers of the
    // meadow) are different figures, and none is a player's body.
    const std::set<std::u16string> figures{u"NPCMESH.ELDER", u"NPCMESH.GUARD", u"NPCMESH.GUIDE",
                                           u"NPCMESH.FOLK", u"NPCMESH.WOLF"};
    EXPECT_EQ(bodies, figures);
    std::map<std::u16string, GameTreeWriter::Bytes> blocks;
    for (const PackageWriter::SamplePackage& p : PackageWriter::SamplePackages())
        if (p.kind == eResKind_SkeletalMesh)
            for (const auto& o : p.objects) blocks[p.name + u"." + o.name] = o.block;
    for (const std::u16string& a : figures) {
        ASSERT_EQ(blocks.count(a), 1u);
        EXPECT_NE(blocks[a], blocks[u"ABODY.U01"]);
        for (const std::u16string& b : figures)
            if (a < b) EXPECT_NE(blocks[a], blocks[b]);
    }
    // The guard at his post and the band of the meadow are told apart from
    // the guide and from one another.
    const std::map<std::string, std::u16string> kinds{
        {"20", u"NPCMESH.GUIDE"}, {"30", u"NPCMESH.ELDER"}, {"50001", u"NPCMESH.GUARD"}, {"50002", u"NPCMESH.FOLK"}};
    for (const Row& r : SourceRows("RiriData/Common2/NPCAttr.KDat"))
        if (auto found = kinds.find(r[0]); found != kinds.end()) EXPECT_EQ(Wide(r[70]), found->second) << r[0];
}

// Skill effects aim at "Link Hit": every NPC body and its motions carry it.
TEST(CharacterLookSampleTreeTest, NpcBodiesAndTheirMotionsCarryTheHitBone) {
    std::string name;
    for (char16_t c : std::u16string(CharacterWriter::kHitBone)) {
        name.push_back(char(c & 0xFF));
        name.push_back(char(c >> 8));
    }
    std::map<std::u16string, GameTreeWriter::Bytes> blocks;
    for (const PackageWriter::SamplePackage& p : PackageWriter::SamplePackages())
        if (p.kind == eResKind_SkeletalMesh || p.kind == eResKind_SkeletalAnim)
            for (const auto& o : p.objects) blocks[p.name + u"." + o.name] = o.block;
    for (const char16_t* object : {u"NPCMESH.WOLF", u"NPCMESH.WOLFANIM", u"NPCMESH.GUIDE", u"NPCMESH.GUIDEANIM",
                                   u"NPCMESH.ELDER", u"NPCMESH.ELDERANIM", u"NPCMESH.GUARD", u"NPCMESH.GUARDANIM",
                                   u"NPCMESH.FOLK", u"NPCMESH.FOLKANIM"}) {
        ASSERT_EQ(blocks.count(object), 1u);
        const GameTreeWriter::Bytes& block = blocks[object];
        const std::string bytes(block.begin(), block.end());
        EXPECT_NE(bytes.find(name), std::string::npos);
    }
}

// The practice monsters (the wolf's body) have the motions the combat
// lesson plays on them: the idle "W0ID01" and the fall "DOWN"; the fall is
// theirs alone.
TEST(CharacterLookSampleTreeTest, ThePracticeMonstersCanStandIdleAndFall) {
    const auto utf16 = [](std::u16string_view text) {
        std::string bytes;
        for (char16_t c : text) {
            bytes.push_back(char(c & 0xFF));
            bytes.push_back(char(c >> 8));
        }
        return bytes;
    };
    std::map<std::u16string, std::string> blocks;
    for (const PackageWriter::SamplePackage& p : PackageWriter::SamplePackages())
        if (p.kind == eResKind_SkeletalAnim)
            for (const auto& o : p.objects) blocks[p.name + u"." + o.name] = std::string(o.block.begin(), o.block.end());
    const struct {
        const char16_t* anim;
        const char16_t* motion;
        bool has;
    } cases[] = {{u"NPCMESH.WOLFANIM", u"W0ID01", true},
                 {u"NPCMESH.WOLFANIM", u"DOWN", true},
                 {u"NPCMESH.GUIDEANIM", u"DOWN", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(blocks.count(c.anim), 1u);
        EXPECT_EQ(blocks[c.anim].find(utf16(c.motion)) != std::string::npos, c.has)
            << std::string(utf16(c.anim)) << " " << std::string(utf16(c.motion));
    }
}

// Each NPC row's collision size (columns 75-78: height, y and x in
// twentieths, the lift in tenths; the box stands from the lift to the lift
// plus a tenth of the height) holds the figure its body draws and is no more
// than a unit larger on any side: a click anywhere on the drawn wolf meets
// its box, and the reach of a fight is measured from its drawn edge.
TEST(CharacterLookSampleTreeTest, EveryNpcsCollisionBoxHoldsItsFigure) {
    size_t rows = 0;
    for (const Row& r : SourceRows("RiriData/Common2/NPCAttr.KDat")) {
        ASSERT_GT(r.size(), 78u) << r[0];
        const std::string& mesh = r[70];
        ASSERT_EQ(mesh.rfind("NPCMESH.", 0), 0u) << r[0];
        CharacterWriter::SFigureExtent figure;
        ASSERT_TRUE(CharacterWriter::NpcFigureExtent(Wide(mesh.substr(8)), &figure)) << mesh;
        const float height = std::stof(r[75]) / 10.0f, halfY = std::stof(r[76]) / 20.0f,
                    halfX = std::stof(r[77]) / 20.0f, bottom = std::stof(r[78]) / 10.0f;
        const struct {
            const char* side;
            float box, drawn;
        } sides[] = {{"x", halfX, figure.halfX}, {"y", halfY, figure.halfY}, {"top", bottom + height, figure.height}};
        for (const auto& side : sides) {
            EXPECT_GE(side.box, side.drawn) << r[0] << " " << mesh << " " << side.side;
            EXPECT_LE(side.box, side.drawn + 1.0f) << r[0] << " " << mesh << " " << side.side;
        }
        EXPECT_EQ(bottom, 0.0f) << r[0] << " stands on the ground";
        ++rows;
    }
    EXPECT_GT(rows, 0u);
}

// The same for the players' depth and height: each character type's box
// (PlayerAttr.KDat columns 15 and 16, the man's and the woman's box id, into
// BoundingBox.KDat: height, width and depth in tenths, the pawn halving
// width and depth as twentieths) reaches as far forward as the person its
// plain look draws and as high, and no more than a unit farther. The
// collision radius is the half depth, and the hunt starts the blows at the
// two radii and the reach apart: a shallower box walked the player into the
// wolf. (The width stays the torso's, BoundingBox.KDat says why.)
TEST(CharacterLookSampleTreeTest, EveryPlayersCollisionBoxReachesAsFarAsItsFigure) {
    std::map<std::string, Row> boxes;
    for (const Row& r : SourceRows("RiriData/Common1/BoundingBox.KDat"))
        if (r.size() >= 7) boxes.emplace(r[0], r);
    int32_t types = 0;
    for (const Row& r : SourceRows("RiriData/ClientSide1/PlayerAttr.KDat")) {
        ASSERT_GT(r.size(), 16u) << r[0];
        const int race = std::stoi(r[0]);
        for (int gender = 0; gender < 2; ++gender) {
            const int type = race * 2 + gender;
            CharacterWriter::SFigureExtent figure;
            ASSERT_TRUE(CharacterWriter::PlayerFigureExtent(type, &figure)) << type;
            const auto box = boxes.find(r[size_t(15 + gender)]);
            ASSERT_NE(box, boxes.end()) << "type " << type << " box " << r[size_t(15 + gender)];
            const Row& b = box->second;
            const float height = std::stof(b[3]) / 10.0f, halfX = std::stof(b[5]) / 20.0f;
            const struct {
                const char* side;
                float box, drawn;
            } sides[] = {{"depth", halfX, figure.halfX}, {"top", height, figure.height}};
            for (const auto& side : sides) {
                EXPECT_GE(side.box, side.drawn) << "type " << type << " " << side.side;
                EXPECT_LE(side.box, side.drawn + 1.0f) << "type " << type << " " << side.side;
            }
            ++types;
        }
    }
    EXPECT_EQ(types, 10);
}

// A player of each character type, dressed in the sample look, seen from
// its front (-x): head, torso and legs show where a person has them, in the
// colours of the atlas, and the two types of a race differ in their shirt.
TEST(CharacterLookSampleTreeTest, APlayerOfEachTypeDrawsHeadTorsoAndLegs) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(96, 96);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    const auto sample = SampleItems();
    const auto looks = SampleLooks();
    FillSampleItems(singletons.Fresh<CItemManager>(), sample);
    CPlayerAttrManager* attrs = singletons.Fresh<CPlayerAttrManager>();

    const KMatrix projection = FrontViewProjection();
    const KMatrix identity;
    const KColor black(255, 0, 0, 0);
    std::vector<uint32_t> shirts;
    for (int type = 0; type < 10; ++type) {
        SCOPED_TRACE(type);
        const Look& l = looks[size_t(type)];
        SPCAttrData look;
        look.m_strDefaultSkelAnim = KBasicString(Wide(l.motions));
        look.m_unHairItemID = l.hair;
        look.m_unFaceItemID = l.face;
        look.m_unUpperBodyItemID = l.upper;
        look.m_unLowBodyItemID = l.lower;
        look.m_oBoxData = SBoundingBoxData{180, 60, 30, 30};
        attrs->SetSkelMeshData(type, look);

        auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        ASSERT_NE(player, nullptr);
        player->SetupProperties();
        player->InitProperties();
        player->SetCharacterType(uint8_t(type));
        ASSERT_EQ(player->InitMeshData(), 0);
        ASSERT_EQ(player->m_vecpMeshSection.Count(), 2);
        EXPECT_EQ(player->m_vecpMeshSection[0]->m_strSkelMeshResname,
                  KBasicString(std::u16string(1, CharacterWriter::TypeLetters()[size_t(type)]) + u"BODY.U01"));
        ASSERT_NE(player->m_apAttachment[KPlayerBase::kAttachFace], nullptr);
        ASSERT_NE(player->m_apAttachment[KPlayerBase::kAttachHair], nullptr);
        player->m_bLighting = 0;
        for (KActor* a : player->m_apAttachment)
            if (auto* mesh = dynamic_cast<KMeshActor*>(a)) mesh->m_bLighting = 0;
        player->DirectQueryResource();
        for (int k = 0; k < 10; ++k) {
            clock.AdvanceMs(100);
            timer->Update();
            player->Tick(0.1);
        }
        gl->Lock(gl.Record());
        gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
        gl->SetTransform(2, &identity);
        gl->SetTransform(3, &projection);
        player->Render(nullptr, nullptr, 0);
        gl->UnLock();
        const std::vector<uint32_t> px = gl.ReadBack();
        ASSERT_EQ(px.size(), 96u * 96u);
        auto covered = [&](int x0, int x1, float z0, float z1) {
            const int y0 = int(48.0f - 2.0f * (z1 - 20.0f)), y1 = int(48.0f - 2.0f * (z0 - 20.0f));
            size_t n = 0, all = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++all) n += (px[size_t(y) * 96 + size_t(x)] & 0x00FFFFFFu) ? 1 : 0;
            return double(n) / double(all);
        };
        // Head (z 30-36, |y| < 3), torso (z 19-28, |y| < 5), both legs
        // (z 4-12, y 1-4 each side), and air beside the head.
        EXPECT_GT(covered(43, 53, 30.0f, 36.0f), 0.9);
        EXPECT_GT(covered(39, 57, 19.0f, 28.0f), 0.9);
        EXPECT_GT(covered(40, 46, 4.0f, 12.0f), 0.9);
        EXPECT_GT(covered(50, 56, 4.0f, 12.0f), 0.9);
        EXPECT_LT(covered(30, 38, 31.0f, 36.0f), 0.1);
        EXPECT_LT(covered(58, 66, 31.0f, 36.0f), 0.1);
        // The shirt's colour at the chest, beside the collar.
        shirts.push_back(px[size_t(48 - 2 * (24 - 20)) * 96 + 48 + 2 * 3] & 0x00FFFFFFu);
        player->Destroy();
    }
    for (int race = 0; race < 5; ++race) EXPECT_NE(shirts[size_t(2 * race)], shirts[size_t(2 * race + 1)]) << race;
}


// A map change lets go of every device texture, skeletal buffer and unused
// resource while the main player stays (the release a level load runs before
// it reads the new map): the frames after it, each asking for what it lost,
// draw the same head, face and hair, pixel for pixel, as before.
TEST(CharacterLookSampleTreeTest, APlayerKeepsItsHeadTexturesThroughAMapLoadsRelease) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(96, 96);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    const auto sample = SampleItems();
    const auto looks = SampleLooks();
    FillSampleItems(singletons.Fresh<CItemManager>(), sample);
    CPlayerAttrManager* attrs = singletons.Fresh<CPlayerAttrManager>();
    const KMatrix projection = FrontViewProjection();
    const KMatrix identity;
    const KColor black(255, 0, 0, 0);

    const Look& l = looks[0];
    SPCAttrData look;
    look.m_strDefaultSkelAnim = KBasicString(Wide(l.motions));
    look.m_unHairItemID = l.hair;
    look.m_unFaceItemID = l.face;
    look.m_unUpperBodyItemID = l.upper;
    look.m_unLowBodyItemID = l.lower;
    look.m_oBoxData = SBoundingBoxData{180, 60, 30, 30};
    attrs->SetSkelMeshData(0, look);
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(0);
    ASSERT_EQ(player->InitMeshData(), 0);
    player->m_bLighting = 0;
    for (KActor* a : player->m_apAttachment)
        if (auto* mesh = dynamic_cast<KMeshActor*>(a)) mesh->m_bLighting = 0;
    player->DirectQueryResource();
    auto draw = [&] {
        gl->Lock(gl.Record());
        gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
        gl->SetTransform(2, &identity);
        gl->SetTransform(3, &projection);
        player->Render(nullptr, nullptr, 0);
        gl->UnLock();
        return gl.ReadBack();
    };
    auto settle = [&] {
        // The frames of a running game: each draws, and the loads its drawing
        // asked for come in before the next.
        for (int k = 0; k < 10; ++k) {
            clock.AdvanceMs(100);
            timer->Update();
            player->Tick(0.1);
            for (KActor* a : player->m_apAttachment)
                if (a) a->Tick(0.1);
            draw();
            ASSERT_EQ(CResourceManager::Instance()->FlushPendingLoads(), 0);
        }
    };
    // The head, z 30-36 and |y| < 3: screen rows 16-28, columns 43-53.
    auto head = [](const std::vector<uint32_t>& px) {
        std::vector<uint32_t> out;
        for (int y = 16; y < 28; ++y)
            for (int x = 43; x < 53; ++x) out.push_back(px[size_t(y) * 96 + size_t(x)] & 0x00FFFFFFu);
        return out;
    };
    settle();
    const std::vector<uint32_t> before = head(draw());
    ASSERT_EQ(before.size(), 120u);

    // What a level load does before it reads the new map.
    g_KRenderInterface->ReleaseAllTextureResource();
    g_KRenderInterface->ReleaseAllSkelBufferResource();
    for (uint32_t kind : {0u, 3u, 4u, 6u, 1u, 2u}) CResourceManager::Instance()->DigestResource(kind);
    KObject::RoutineWork(60.0);
    settle();
    const std::vector<uint32_t> after = head(draw());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "head pixels changed by the release; first after " << std::hex
                             << (after.empty() ? 0u : after[0]) << " before " << before[0];
    player->Destroy();
}

}  // namespace
