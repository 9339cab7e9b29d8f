// treebuilder: writes the sample game tree from the readable sources in
// data/, and the game's binary file forms on their own.
//
//   treebuilder --out <dir> [--data <dir>] [--region N] [--inc] [--pack]
//       the whole tree: Game/ (INIDESC.INI, System, User, FunctionOption,
//       Option.ini), RiriData/ (tables, bbbClient.dat), EngineResource/Font/,
//       EngineResource/Movie/SAMPLE.avi (the test movie),
//       EngineResource/Audio/Music/ (two tracks and the scrambled T200_JP.ogg),
//       Archives/ (the sample packages, SYS.kwtx included, and the sample map
//       Scenes/S000R000.kwsc with its key file in ArchivesKeys/); --inc writes the
//       scrambled .INC forms, --pack the data pack RiriData_pak, --region N
//       the variant of data/Game/variants/RN
//   treebuilder pack --from <folder> --out <file> [--prefix <text>]
//       a data pack of every file under the folder, named prefix + path
//       (prefix default "..\RiriData\")
//   treebuilder inc --in <file> --out <file> [--utf8]
//       the scrambled single-file form of a file; with --utf8 the input is
//       UTF-8 text that is first turned into UTF-16 with its mark
//   treebuilder archive --out <file> [--version N] (NAME=<block file>)... [--list <file>]
//       an archive package of the listed objects (list lines "NAME<tab>file"),
//       version 5000 (compressed blocks) unless given
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioWriter.h"
#include "ConfigTreeWriter.h"
#include "GameTreeWriter.h"
#include "LevelWriter.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "VideoWriter.h"

namespace fs = std::filesystem;
using namespace GameTreeWriter;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: treebuilder --out <dir> [--data <dir>] [--region N] [--inc] [--pack]\n"
                 "       treebuilder pack --from <folder> --out <file> [--prefix <text>]\n"
                 "       treebuilder inc --in <file> --out <file> [--utf8]\n"
                 "       treebuilder archive --out <file> [--version N] [NAME=<file>...] [--list <file>]\n");
    return 2;
}

bool ReadBytes(const fs::path& file, Bytes& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "treebuilder: %s\n", why.c_str());
    return 1;
}

// Reads "--name value" pairs and flags; the rest are positional.
struct Args {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    std::vector<std::string> positional;
    const std::string* Get(const std::string& name) const {
        for (const auto& o : options)
            if (o.first == name) return &o.second;
        return nullptr;
    }
    bool Has(const std::string& flag) const {
        for (const auto& f : flags)
            if (f == flag) return true;
        return false;
    }
};

bool ParseArgs(int argc, char** argv, int first, const std::vector<std::string>& flagNames, Args& args) {
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            bool isFlag = false;
            for (const auto& f : flagNames) isFlag = isFlag || a == f;
            if (isFlag) {
                args.flags.push_back(a);
            } else if (i + 1 < argc) {
                args.options.emplace_back(a, argv[++i]);
            } else {
                std::fprintf(stderr, "treebuilder: %s needs a value\n", a.c_str());
                return false;
            }
        } else {
            args.positional.push_back(a);
        }
    }
    return true;
}

int BuildTree(const Args& args) {
    const std::string* out = args.Get("--out");
    if (!out) return Usage();
    SampleTreeOptions options;
    options.outFolder = *out;
    const std::string* data = args.Get("--data");
    options.dataFolder = FindDataFolder(data ? fs::path(*data) : fs::path(), fs::current_path());
    if (options.dataFolder.empty() && !data) options.dataFolder = FindDataFolder(fs::path(), Platform::ExecutableFolder());
    if (options.dataFolder.empty()) return Fail("no data folder found (give --data <dir>)");
    if (const std::string* region = args.Get("--region")) options.region = std::atoi(region->c_str());
    options.scrambledConfig = args.Has("--inc");
    options.dataPack = args.Has("--pack");
    std::string error;
    if (!BuildSampleTree(options, &error)) return Fail(error);
    if (!PackageWriter::WriteSamplePackages(options.outFolder, options.dataFolder, &error)) return Fail(error);
    if (!AudioWriter::WriteSampleMusic(options.outFolder, &error)) return Fail(error);
    if (!VideoWriter::WriteSampleMovie(options.outFolder / VideoWriter::kSampleMoviePath, &error)) return Fail(error);
    if (!LevelWriter::WriteSampleLevel(options.outFolder, &error)) return Fail(error);
    if (!LevelWriter::WriteT001Level(options.outFolder, &error)) return Fail(error);
    if (!LevelWriter::WriteLoginLevel(options.outFolder, &error)) return Fail(error);
    std::printf("treebuilder: sample tree written to %s (data %s)\n", options.outFolder.string().c_str(),
                options.dataFolder.string().c_str());
    return 0;
}

int BuildPack(const Args& args) {
    const std::string* from = args.Get("--from");
    const std::string* out = args.Get("--out");
    if (!from || !out) return Usage();
    const std::string* prefix = args.Get("--prefix");
    const std::vector<DataPackSource> entries = CollectDataPackFolder(*from, prefix ? *prefix : "..\\RiriData\\");
    if (entries.empty()) return Fail("no files under " + *from);
    if (!WriteDataPack(*out, entries)) return Fail("cannot write " + *out + " (a name too long or too many entries?)");
    std::printf("treebuilder: %zu entries packed into %s\n", entries.size(), out->c_str());
    return 0;
}

int BuildInc(const Args& args) {
    const std::string* in = args.Get("--in");
    const std::string* out = args.Get("--out");
    if (!in || !out) return Usage();
    Bytes plain;
    if (!ReadBytes(*in, plain)) return Fail("cannot read " + *in);
    if (args.Has("--utf8")) {
        std::string text(plain.begin(), plain.end());
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        plain = Utf16TextFromUtf8(text, true);
    }
    if (!WriteFileBytes(*out, BuildScrambledFile(plain))) return Fail("cannot write " + *out);
    return 0;
}

int BuildArchive(const Args& args) {
    const std::string* out = args.Get("--out");
    if (!out) return Usage();
    const std::string* version = args.Get("--version");
    const int32_t v = version ? int32_t(std::atoi(version->c_str())) : kArchiveCompressedVersion;
    std::vector<std::pair<std::string, std::string>> list;
    for (const std::string& p : args.positional) {
        const size_t eq = p.find('=');
        if (eq == std::string::npos) return Fail("expected NAME=<file>, got " + p);
        list.emplace_back(p.substr(0, eq), p.substr(eq + 1));
    }
    if (const std::string* listFile = args.Get("--list")) {
        std::ifstream in(*listFile);
        if (!in) return Fail("cannot read " + *listFile);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            const size_t tab = line.find('\t');
            if (tab == std::string::npos) return Fail("list line without a tab: " + line);
            list.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        }
    }
    std::vector<ArchiveObject> objects;
    for (const auto& [name, file] : list) {
        ArchiveObject o;
        o.name = Platform::Utf8ToUtf16(name);
        if (!ReadBytes(file, o.block)) return Fail("cannot read " + file);
        objects.push_back(std::move(o));
    }
    const Bytes package = BuildArchivePackage(v, objects);
    if (package.empty()) return Fail("an object name is longer than 11 characters");
    if (!WriteFileBytes(*out, package)) return Fail("cannot write " + *out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Args args;
    if (command == "pack") return ParseArgs(argc, argv, 2, {}, args) ? BuildPack(args) : 2;
    if (command == "inc") return ParseArgs(argc, argv, 2, {"--utf8"}, args) ? BuildInc(args) : 2;
    if (command == "archive") return ParseArgs(argc, argv, 2, {}, args) ? BuildArchive(args) : 2;
    if (command == "--help" || command == "-h") return Usage(), 0;
    return ParseArgs(argc, argv, 1, {"--inc", "--pack"}, args) ? BuildTree(args) : 2;
}
