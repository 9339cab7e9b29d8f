// Every picture the sample tree's layouts, tables and effects name is in
// the tree and painted: a name the tree lacks draws the sprite's fallback
// "SYS.005" (KD3DSprite::DrawTile), and a picture left as the builder's
// generated noise looks the same to a player. Either is a fault here. An
// effect's pictures are its emitters' materials and the materials of the
// meshes its mesh emitters draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "PackageWriter.h"
#include "resources/KResource.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// A name that asks for no picture: empty, "." or the "NONE" names.
bool NamesNoPicture(const std::string& name) {
    return name.empty() || name == "." || name == "0" || Upper(name) == "NONE" || Upper(name) == "NONE.NONE";
}

// The picture names and, for each, the first source that names it.
using NamedPictures = std::map<std::string, std::string>;

void Name(NamedPictures& out, const std::string& name, const std::string& source) {
    if (NamesNoPicture(name)) return;
    out.emplace(Upper(name), source);
}

// The layouts' picture attributes: a window's "CutPicSet" (its state
// pictures are children with their own), a list's "HoverPic" and
// "SelectPic", a combo row's "Pic".
void LayoutPictures(const fs::path& data, NamedPictures& out) {
    const std::regex attribute(R"re(\b(CutPicSet|SelectPic|HoverPic|Pic)="([^"]*)")re");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(data / "RiriData")) {
        if (e.path().extension() != ".xml") continue;
        const std::string text = ReadText(e.path());
        const std::string source = fs::relative(e.path(), data).string();
        for (std::sregex_iterator m(text.begin(), text.end(), attribute), end; m != end; ++m)
            Name(out, (*m)[2].str(), source);
    }
}

// The tables' picture columns (0-based, tab-separated, "#" lines skipped).
struct PictureColumns {
    const char* table;
    std::vector<int> columns;
};
const PictureColumns kTablePictures[] = {
    {"RiriData/ClientSide1/AdvData.KDat", {2}},
    {"RiriData/ClientSide1/PlayerAttr.KDat", {13, 14}},
    {"RiriData/ClientSide1/WorldMap.KDat", {10, 11}},
    {"RiriData/Common1/BattleGround.KDat", {11}},
    {"RiriData/Common1/BattleGroundExt_R0.KDat", {11}},
    {"RiriData/Common1/DomesticAffairsBuilding.KDat", {5, 6, 7}},
    {"RiriData/Common1/FurnitureList.KDat", {2}},
    {"RiriData/Common1/KeyAttr.KDat", {14, 15}},
    {"RiriData/Common1/LittleGame/FindDifferentQuestions.KDat", {2, 4}},
    {"RiriData/Common1/MotionWord.KDat", {8}},
    {"RiriData/Common1/PVPPrestige.KDat", {5, 6}},
    {"RiriData/Common1/Pet/PetGroupTalent.KDat", {2}},
    {"RiriData/Common1/Talent.KDat", {2}},
    {"RiriData/Common2/Itemset.KDat", {31, 32, 33, 34}},
    {"RiriData/Common2/MapInfo.KDat", {49, 50, 51}},
    {"RiriData/Common2/NPCAttr.KDat", {68, 69}},
    {"RiriData/Common2/Skill.KDat", {2}},
    {"RiriData/Common2/State.KDat", {10}},
};

void TablePictures(const fs::path& data, NamedPictures& out) {
    const std::regex pictureName(R"re([A-Za-z][A-Za-z0-9_]*\.[A-Za-z0-9_]+)re");
    for (const PictureColumns& t : kTablePictures) {
        SCOPED_TRACE(t.table);
        std::istringstream lines(ReadText(data / t.table));
        ASSERT_TRUE(lines.str().size() > 0) << "no table";
        std::string line;
        int named = 0;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::stringstream row(line);
            for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
            for (int column : t.columns) {
                if (column >= int(fields.size()) || !std::regex_match(fields[size_t(column)], pictureName)) continue;
                Name(out, fields[size_t(column)], std::string(t.table) + " column " + std::to_string(column));
                ++named;
            }
        }
        // A column table that names no picture has gone stale.
        EXPECT_GT(named, 0);
    }
}

// The pictures a help page or tip text shows ("<IMG_SRC=PKG.OBJ_WIDTH=...>").
void TextPictures(const fs::path& data, NamedPictures& out) {
    const std::regex image(R"re(<IMG_SRC=([A-Za-z0-9]+\.[A-Za-z0-9]+))re");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(data / "RiriData")) {
        if (!e.is_regular_file() || e.path().extension() == ".xml") continue;
        const std::string text = ReadText(e.path());
        const std::string source = fs::relative(e.path(), data).string();
        for (std::sregex_iterator m(text.begin(), text.end(), image), end; m != end; ++m)
            Name(out, (*m)[1].str(), source);
    }
}

// The particle packages' pictures: each emitter's "m_strMaterialRes", or
// the particles' default material "SYS.009" for an emitter that names
// none; and each mesh emitter's mesh ("m_strStaticMeshResName", else the
// default "SYSTEM.TEAPOT"), whose own materials are what its particles
// show (meshes, below). A source's "{version}" stands for each of the
// archive versions its "versions" line lists.
void EffectPictures(const fs::path& data, NamedPictures& out, NamedPictures& meshes) {
    const std::regex material(R"re(^\s*m_strMaterialRes\s*=\s*(\S+))re");
    const std::regex mesh(R"re(^\s*m_strStaticMeshResName\s*=\s*(\S+))re");
    const std::regex versionsLine(R"re(^versions\s+(.*)$)re");
    for (const fs::directory_entry& e : fs::directory_iterator(data / "Archives" / "Emitter")) {
        const std::string text = ReadText(e.path());
        const std::string source = fs::relative(e.path(), data).string();
        std::vector<std::string> versions;
        {
            std::istringstream lines(text);
            std::smatch m;
            for (std::string line; std::getline(lines, line);)
                if (std::regex_search(line, m, versionsLine)) {
                    std::istringstream list(m[1].str());
                    for (std::string v; list >> v;) versions.push_back(v);
                }
        }
        if (versions.empty()) versions.push_back("5000");
        auto each = [&](NamedPictures& into, const std::string& name, const std::string& from) {
            const std::string mark = "{version}";
            const size_t at = name.find(mark);
            if (at == std::string::npos) return Name(into, name, from);
            for (const std::string& v : versions) Name(into, std::string(name).replace(at, mark.size(), v), from);
        };
        std::istringstream lines(text);
        bool inEmitter = false, named = false, meshEmitter = false, meshNamed = false;
        auto endEmitter = [&]() {
            if (inEmitter && !named) Name(out, "SYS.009", source + " (an emitter without a material)");
            if (meshEmitter && !meshNamed) Name(meshes, "SYSTEM.TEAPOT", source + " (a mesh emitter without a mesh)");
            inEmitter = named = meshEmitter = meshNamed = false;
        };
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (line.rfind("emitter ", 0) == 0 || line.rfind("particle ", 0) == 0) {
                endEmitter();
                inEmitter = line.rfind("emitter ", 0) == 0;
                meshEmitter = line.rfind("emitter mesh", 0) == 0;
            } else if (std::regex_search(line, m, material)) {
                each(out, m[1].str(), source);
                named = true;
            } else if (std::regex_search(line, m, mesh)) {
                each(meshes, m[1].str(), source);
                meshNamed = true;
            }
        }
        endEmitter();
    }
}

// The pictures the client names itself (the loading board's corner
// picture, a count-down's title): each wide literal "PKG.OBJ" of the
// engine's and the game's sources whose package is one of the tree's
// material packages. A literal of another package (an emitter, a sound, a
// file) asks for no picture. Of these only the ones the tree holds are
// checked here: a feature's picture the sample does not have yet is logged
// as missing when asked for (the played sessions' list of missing names),
// and "SYS.005", the fallback itself, is the noise on purpose.
void CodePictures(const fs::path& source, const std::set<std::string>& materialPackages, NamedPictures& out) {
    const std::regex literal(R"re(u"([A-Z][A-Z0-9_]*)\.([A-Z0-9_]+)")re");
    for (const char* folder : {"kengine/Src", "kengine/inc", "korvansgameplay/src", "korvansgameplay/inc"}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(source / folder)) {
            const fs::path ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = ReadText(e.path());
            const std::string where = fs::relative(e.path(), source).string();
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                if (materialPackages.count((*m)[1].str()) && (*m)[0].str() != "u\"SYS.005\"")
                    Name(out, (*m)[1].str() + "." + (*m)[2].str(), where);
        }
    }
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

TEST(SampleTreePictures, NoNamedPictureFallsBackToTheNoise) {
    const fs::path data = ConfigTestTree::DataFolder();
    std::vector<PackageWriter::SamplePackage> packages;
    std::string error;
    ASSERT_TRUE(PackageWriter::SamplePackages(data, packages, &error)) << error;
    std::map<std::string, const GameTreeWriter::Bytes*> materials;
    std::set<std::string> materialPackages;
    for (const PackageWriter::SamplePackage& p : packages) {
        if (p.kind != uint32_t(eResKind_Material)) continue;
        materialPackages.insert(Upper(Narrow(p.name)));
        for (const GameTreeWriter::ArchiveObject& o : p.objects)
            materials.emplace(Upper(Narrow(p.name) + "." + Narrow(o.name)), &o.block);
    }
    ASSERT_NE(materials.find("SYS.005"), materials.end());
    // The fallback itself is the noise (so that the check below knows it).
    ASSERT_TRUE(PackageWriter::IsGeneratedNoise(*materials["SYS.005"]));

    std::map<std::string, const GameTreeWriter::Bytes*> staticMeshes;
    for (const PackageWriter::SamplePackage& p : packages)
        if (p.kind == uint32_t(eResKind_StaticMesh))
            for (const GameTreeWriter::ArchiveObject& o : p.objects)
                staticMeshes.emplace(Upper(Narrow(p.name) + "." + Narrow(o.name)), &o.block);

    NamedPictures named, meshes;
    LayoutPictures(data, named);
    TablePictures(data, named);
    TextPictures(data, named);
    EffectPictures(data, named, meshes);
    // An effect's mesh shows its own materials: a mesh emitter over a mesh
    // painted with the noise draws noise boxes round whoever plays it.
    ASSERT_FALSE(meshes.empty());
    for (const auto& [mesh, source] : meshes) {
        const auto found = staticMeshes.find(mesh);
        if (found == staticMeshes.end()) {
            ADD_FAILURE() << mesh << " (the mesh of " << source << ") is not in the tree";
            continue;
        }
        std::vector<std::u16string> materialNames;
        ASSERT_TRUE(PackageWriter::MeshMaterialNames(*found->second, materialNames)) << mesh;
        EXPECT_FALSE(materialNames.empty()) << mesh;
        for (const std::u16string& m : materialNames)
            Name(named, Narrow(m), mesh + " (the mesh of " + source + ")");
    }
    NamedPictures inCode;
    CodePictures(data.parent_path(), materialPackages, inCode);
    ASSERT_FALSE(named.empty());
    ASSERT_FALSE(inCode.empty());
    for (const auto& [name, source] : inCode)
        if (materials.count(name)) named.emplace(name, source);
    for (const auto& [name, source] : named) {
        const auto found = materials.find(name);
        if (found == materials.end()) {
            ADD_FAILURE() << name << " (named by " << source << ") is not in the tree: it draws SYS.005";
            continue;
        }
        EXPECT_FALSE(PackageWriter::IsGeneratedNoise(*found->second))
            << name << " (named by " << source << ") is painted with the generated noise";
    }
}

// The key pad's back-space key (49 by 24) takes its state pictures from the
// effect-UI table's kind 6 (entries 1 to 3: normal, disabled, pressed; 4,
// hover, may be "NONE"): they are the key's own pictures, whose "<-" the
// player reads, not pictures of another size or use (the table once gave
// it the name board's "SYS.042", which drew as a dark round spot).
TEST(SampleTreePictures, TheKeyPadsBackSpaceKeyGetsItsOwnPictures) {
    std::istringstream lines(ReadText(ConfigTestTree::DataFolder() / "RiriData/ClientSide1/EffectUI.KDat"));
    const std::set<std::string> own = {"NCREATE.CRE051", "NCREATE.CRE051P"};
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("6\t", 0) != 0) continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
        ASSERT_EQ(fields.size(), 12u) << line;
        ++rows;
        for (size_t column = 3; column < fields.size(); ++column) {
            const std::string& name = fields[column];
            if (fields[1] == "4" && name == "NONE") continue;
            EXPECT_TRUE(own.count(Upper(name))) << "entry " << fields[1] << " column " << column << ": " << name;
        }
    }
    EXPECT_EQ(rows, 4);
}

}  // namespace
