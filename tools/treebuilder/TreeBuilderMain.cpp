// treebuilder: writes the sample game tree from the readable sources in
// data/, and the game's binary file forms on their own.
//
//   treebuilder --out <dir> [--data <dir>] [--region N] [--variant V] [--inc] [--pack] [--fresh]
//               [--blank-picture P.O]
//       the whole tree: Game/ (INIDESC.INI, System, User, FunctionOption,
//       Option.ini), RiriData/ (tables, bbbClient.dat), EngineResource/Font/,
//       EngineResource/Movie/SAMPLE.avi (the test movie, with its sound track),
//       EngineResource/Audio/Music/ (two tracks and the scrambled T200_JP.ogg),
//       Archives/ (the sample packages, SYS.kwtx included, and the sample map
//       Scenes/S000R000.kwsc with its key file in ArchivesKeys/); --inc writes the
//       scrambled .INC forms, --pack the data pack RiriData_pak, --region N
//       the variant of data/Game/variants/RN, --variant V the keys of
//       data/Game/variants/V after those (e.g. newui: the extended windows).
//       The tree is written into place:
//       the client's logs, screenshots and settings files (Option.ini,
//       User.INI) stay; --fresh removes the tree first. A folder the builder
//       did not write (no .korvans-sample-tree) is refused, never changed.
//   treebuilder servers --out <dir> --login <host:port> --game <host:port> [--data <dir>] [--region N]
//       points a sample tree at servers: Game/User.INI again from the sample
//       with LOGIN=TRUE, CONNECTTOSERVER=TRUE, the login server and the game
//       server (scripts/run and the played session use it for the local
//       test server); the tree must be one the builder wrote
//   treebuilder offline --out <dir> [--data <dir>]
//       Game/User.INI again from the sample (LOGIN and CONNECTTOSERVER off):
//       the offline start of a tree that an earlier run pointed at servers
//   treebuilder pack --from <folder> --out <file> [--prefix <text>]
//       a data pack of every file under the folder, named prefix + path
//       (prefix default "..\RiriData\")
//   treebuilder inc --in <file> --out <file> [--utf8]
//       the scrambled single-file form of a file; with --utf8 the input is
//       UTF-8 text that is first turned into UTF-16 with its mark
//   treebuilder archive --out <file> [--version N] (NAME=<block file>)... [--list <file>]
//       an archive package of the listed objects (list lines "NAME<tab>file"),
//       version 5000 (compressed blocks) unless given
//
// Options are read strictly: an unknown option, a value that is not a whole
// number where one is wanted, or a stray argument prints the usage and
// exits 2; a failure to write exits 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "AudioWriter.h"
#include "ConfigTreeWriter.h"
#include "GameTreeWriter.h"
#include "LevelWriter.h"
#include "TerritoryWriter.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "TreeBuilderCommandLine.h"
#include "VideoWriter.h"

namespace fs = std::filesystem;
using namespace GameTreeWriter;

namespace {

constexpr const char* kUsage =
    "usage: treebuilder --out <dir> [--data <dir>] [--region N] [--variant V] [--inc] [--pack] [--fresh]\n"
    "                   [--blank-picture P.O]\n"
    "       treebuilder servers --out <dir> --login <host:port> --game <host:port> [--data <dir>] [--region N]\n"
    "       treebuilder offline --out <dir> [--data <dir>]\n"
    "       treebuilder pack --from <folder> --out <file> [--prefix <text>]\n"
    "       treebuilder inc --in <file> --out <file> [--utf8]\n"
    "       treebuilder archive --out <file> [--version N] [NAME=<file>...] [--list <file>]\n"
    "       treebuilder --help\n"
    "\n"
    "  --out <dir>     the game tree to write (into place: the client's logs, screenshots\n"
    "                  and settings files stay); a folder the builder did not write is refused\n"
    "  --data <dir>    the readable sources (default: the data/ folder found above the\n"
    "                  current folder or the program, or the installed one)\n"
    "  --region N      the variant of data/Game/variants/RN (1, 2, 3 or 6; default 0)\n"
    "  --variant V     the keys of data/Game/variants/V applied after the region's (e.g. newui)\n"
    "  --inc           scrambled .INC configuration files\n"
    "  --pack          the data pack RiriData_pak\n"
    "  --fresh         remove the tree first and start over\n"
    "  --blank-picture PACKAGE.OBJECT[,PACKAGE.OBJECT...]\n"
    "                  write those pictures fully transparent (a tree whose window draws\n"
    "                  nothing, for the played sessions' checks)\n";

int Usage(const std::string& error = std::string()) {
    if (!error.empty()) std::fprintf(stderr, "treebuilder: %s\n", error.c_str());
    std::fputs(kUsage, stderr);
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

using Args = TreeBuilderArgs;
using Kind = TreeBuilderOptionKind;

// The installed sources: <prefix>/share/korvans/data beside <prefix>/bin.
fs::path InstalledDataFolder() { return Platform::ExecutableFolder().parent_path() / "share" / "korvans"; }

// "host:port" of a server on this machine's network: a dotted IPv4 address
// and a port from 1 to 65535 (the value reaches the configuration as it is).
bool ReadServerAddress(const std::string& text, std::string* host, std::string* port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    *host = text.substr(0, colon);
    *port = text.substr(colon + 1);
    int dots = 0;
    for (char c : *host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    if (dots != 3 || port->empty() || port->size() > 5) return false;
    for (char c : *port)
        if (c < '0' || c > '9') return false;
    const long value = std::strtol(port->c_str(), nullptr, 10);
    return value >= 1 && value <= 65535;
}

// Game/User.INI of a sample tree written again from the sample's, changed by
// the command; whole to a temporary name first, so a failed write leaves the
// old file. (A tree of scrambled .INC files is not pointed anywhere.)
// The --variant option: a folder of the data's Game/variants that exists.
bool ReadVariant(const Args& args, const fs::path& dataFolder, std::string* variant) {
    const std::string* name = args.Get("--variant");
    if (!name) return true;
    if (!IsVariantName(*name)) {
        Usage("--variant takes letters, digits and dashes (not a region folder), not '" + *name + "'");
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(dataFolder / "Game" / "variants" / *name, ec)) {
        Fail("no variant '" + *name + "' in " + (dataFolder / "Game" / "variants").string());
        return false;
    }
    *variant = *name;
    return true;
}

int RewriteUserIni(const Args& args, const std::function<void(ConfigFile&)>& change, const char* what) {
    const std::string* out = args.Get("--out");
    if (ClassifyTreeFolder(*out) != TreeFolderKind::SampleTree)
        return Fail("'" + *out + "' is not a tree the builder wrote (no " + kSampleTreeMarker + "): left alone");
    const std::string* data = args.Get("--data");
    fs::path dataFolder = FindDataFolder(data ? fs::path(*data) : fs::path(), fs::current_path());
    if (dataFolder.empty() && !data) dataFolder = FindDataFolder(fs::path(), Platform::ExecutableFolder());
    if (dataFolder.empty() && !data) dataFolder = FindDataFolder(fs::path(), InstalledDataFolder());
    if (dataFolder.empty()) return Fail("no data folder found (give --data <dir>)");
    // The region's variant of the sample's User.ini, as the tree was written.
    const int region = int(args.GetNumber("--region").value_or(0));
    std::string variant;
    if (!ReadVariant(args, dataFolder, &variant)) return 1;
    std::optional<ConfigFile> user = LoadSampleConfig(dataFolder, "User.ini", region, variant);
    if (!user) return Fail("cannot read the sample User.ini in " + dataFolder.string());
    change(*user);
    const fs::path target = fs::path(*out) / "Game" / "User.INI";
    const fs::path temporary = fs::path(*out) / "Game" / "User.INI.new";
    if (!WriteFileBytes(temporary, user->Ini())) return Fail("cannot write " + temporary.string());
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) return Fail("cannot write " + target.string() + ": " + ec.message());
    std::printf("treebuilder: %s %s\n", target.string().c_str(), what);
    return 0;
}

int PointAtServers(const Args& args) {
    const std::string* out = args.Get("--out");
    const std::string* login = args.Get("--login");
    const std::string* game = args.Get("--game");
    if (!out || !login || !game) return Usage("servers needs --out, --login and --game");
    std::string loginHost, loginPort, gameHost, gamePort;
    if (!ReadServerAddress(*login, &loginHost, &loginPort)) return Usage("--login needs host:port, not '" + *login + "'");
    if (!ReadServerAddress(*game, &gameHost, &gamePort)) return Usage("--game needs host:port, not '" + *game + "'");
    const std::string what = "points at the login server " + *login + " and the game server " + *game;
    return RewriteUserIni(
        args,
        [&](ConfigFile& user) {
            user.Set("SYSTEMOPTION", "LOGIN", "TRUE");
            user.Set("SYSTEMOPTION", "CONNECTTOSERVER", "TRUE");
            user.Set("SYSTEMOPTION", "GAMESERVERIP", gameHost);
            user.Set("SYSTEMOPTION", "GAMESERVERPORT", gamePort);
            user.Set("IDSCSERVERINFO", "NUMIDSCSERVER", "1");
            user.Set("IDSCSERVERINFO", "IDSCSERVER0", *login);
        },
        what.c_str());
}

// The offline start: the sample's own User.INI (no login, no server), so a
// tree that an earlier run pointed at servers starts offline again.
int PointOffline(const Args& args) {
    if (!args.Get("--out")) return Usage("offline needs --out");
    return RewriteUserIni(args, [](ConfigFile&) {}, "is the sample's again: no login, no server");
}

int BuildTree(const Args& args) {
    const std::string* out = args.Get("--out");
    if (!out) return Usage();
    SampleTreeOptions options;
    options.outFolder = *out;
    const std::string* data = args.Get("--data");
    options.dataFolder = FindDataFolder(data ? fs::path(*data) : fs::path(), fs::current_path());
    if (options.dataFolder.empty() && !data) options.dataFolder = FindDataFolder(fs::path(), Platform::ExecutableFolder());
    if (options.dataFolder.empty() && !data) options.dataFolder = FindDataFolder(fs::path(), InstalledDataFolder());
    if (options.dataFolder.empty()) return Fail("no data folder found (give --data <dir>)");
    options.region = args.GetNumber("--region").value_or(0);
    if (!ReadVariant(args, options.dataFolder, &options.variant)) return 1;
    options.scrambledConfig = args.Has("--inc");
    options.dataPack = args.Has("--pack");
    options.keepPlayerSettings = true;
    if (const std::string* blank = args.Get("--blank-picture")) {
        // One name, or several joined by commas.
        std::vector<std::u16string> names;
        size_t from = 0;
        while (from <= blank->size()) {
            const size_t comma = std::min(blank->find(',', from), blank->size());
            if (comma > from) names.push_back(Platform::Utf8ToUtf16(blank->substr(from, comma - from)));
            from = comma + 1;
        }
        PackageWriter::SetBlankPictures(std::move(names));
    }
    std::string error;
    if (!PrepareTreeFolder(options.outFolder, args.Has("--fresh"), &error)) return Fail(error);
    if (!BuildSampleTree(options, &error)) return Fail(error);
    if (!PackageWriter::WriteSamplePackages(options.outFolder, options.dataFolder, &error)) return Fail(error);
    if (!AudioWriter::WriteSampleMusic(options.outFolder, &error)) return Fail(error);
    if (!VideoWriter::WriteSampleMovie(options.outFolder / VideoWriter::kSampleMoviePath, &error)) return Fail(error);
    if (!LevelWriter::WriteSampleLevel(options.outFolder, &error)) return Fail(error);
    if (!LevelWriter::WriteT001Level(options.outFolder, &error)) return Fail(error);
    if (!LevelWriter::WriteLoginLevel(options.outFolder, &error)) return Fail(error);
    if (!LevelWriter::WriteLargeLevel(options.outFolder, &error)) return Fail(error);
    if (!LevelWriter::WriteTutorialLevel(options.outFolder, &error)) return Fail(error);
    if (!TerritoryWriter::WriteFurnitureFiles(options.outFolder, &error)) return Fail(error);
    if (!TerritoryWriter::WriteTerritoryLevel(options.outFolder, &error)) return Fail(error);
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
    const int32_t v = args.GetNumber("--version").value_or(kArchiveCompressedVersion);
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

// Reads the command's options strictly and runs it.
int RunCommand(const std::vector<std::string>& arguments, std::span<const TreeBuilderOptionSpec> spec,
               bool positional, int (*command)(const Args&)) {
    for (const std::string& a : arguments)
        if (a == "--help" || a == "-h") return std::fputs(kUsage, stdout), 0;
    Args args;
    std::string error;
    if (!ParseTreeBuilderArgs(arguments, spec, positional, &args, &error)) return Usage(error);
    return command(args);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    static const TreeBuilderOptionSpec kTree[] = {{"--out", Kind::Text},     {"--data", Kind::Text},
                                                  {"--region", Kind::Number}, {"--inc", Kind::Flag},
                                                  {"--pack", Kind::Flag},     {"--fresh", Kind::Flag},
                                                  {"--blank-picture", Kind::Text}, {"--variant", Kind::Text}};
    static const TreeBuilderOptionSpec kPack[] = {{"--from", Kind::Text}, {"--out", Kind::Text}, {"--prefix", Kind::Text}};
    static const TreeBuilderOptionSpec kInc[] = {{"--in", Kind::Text}, {"--out", Kind::Text}, {"--utf8", Kind::Flag}};
    static const TreeBuilderOptionSpec kArchive[] = {
        {"--out", Kind::Text}, {"--version", Kind::Number}, {"--list", Kind::Text}};
    static const TreeBuilderOptionSpec kServers[] = {
        {"--out", Kind::Text}, {"--login", Kind::Text}, {"--game", Kind::Text}, {"--data", Kind::Text},
        {"--region", Kind::Number}, {"--variant", Kind::Text}};
    static const TreeBuilderOptionSpec kOffline[] = {
        {"--out", Kind::Text}, {"--data", Kind::Text}, {"--region", Kind::Number}, {"--variant", Kind::Text}};
    if (command == "servers") return RunCommand({argv + 2, argv + argc}, kServers, false, &PointAtServers);
    if (command == "offline") return RunCommand({argv + 2, argv + argc}, kOffline, false, &PointOffline);
    if (command == "pack") return RunCommand({argv + 2, argv + argc}, kPack, false, &BuildPack);
    if (command == "inc") return RunCommand({argv + 2, argv + argc}, kInc, false, &BuildInc);
    if (command == "archive") return RunCommand({argv + 2, argv + argc}, kArchive, true, &BuildArchive);
    return RunCommand({argv + 1, argv + argc}, kTree, false, &BuildTree);
}
