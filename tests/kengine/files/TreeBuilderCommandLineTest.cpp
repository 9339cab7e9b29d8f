// The tree builder's command line is read strictly, and its output folder
// is written into place: a tree it wrote keeps what the client wrote there,
// --fresh starts over, and a folder it did not write is never changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "SanitizerReports.h"
#include "TreeBuilderCommandLine.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using namespace GameTreeWriter;

namespace {

// Tests the tree builder at three levels: its argument parser called directly, the built program
// started through a shell, and the functions that sort, prepare and fill an output folder. The
// parser tests compare the result and the exact error text, the program tests the exit code and
// output. The folder tests work on real files and turn on one marker file, whose presence makes a
// folder count as the builder's own. A build is PrepareTreeFolder followed by BuildSampleTree, and
// the second only runs once the first has accepted the folder.
const TreeBuilderOptionSpec kTreeOptions[] = {{"--out", TreeBuilderOptionKind::Text},
                                              {"--region", TreeBuilderOptionKind::Number},
                                              {"--inc", TreeBuilderOptionKind::Flag}};

TEST(TreeBuilderCommandLine, OptionsAreReadStrictly) {
    struct Case {
        std::vector<std::string> arguments;
        // Whether bare arguments are accepted. With false, "extra" is an error; with true,
        // NAME=file passes, and so does --odd=name, because it stands after the "--" that ends the
        // options.
        bool positional;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--out", "tree", "--region", "3", "--inc"}, false, ""},
        {{"--region", "-2", "--out", "t"}, false, ""},
        {{"--regoin", "3"}, false, "unknown option '--regoin'"},
        {{"--region", "abc"}, false, "--region needs a whole number, not 'abc'"},
        {{"--region", "3x"}, false, "--region needs a whole number, not '3x'"},
        {{"--region", ""}, false, "--region needs a whole number, not ''"},
        {{"--region", "99999999999"}, false, "--region needs a whole number, not '99999999999'"},
        {{"--out"}, false, "--out needs a value"},
        {{"--out", "a", "--out", "b"}, false, "--out is given twice"},
        {{"--out", "a", "extra"}, false, "unexpected argument 'extra'"},
        {{"--inc=1"}, false, "unknown option '--inc=1'"},
        {{"NAME=file", "--out", "a", "--", "--odd=name"}, true, ""},
    };
    // Among the rows, -2 is taken as the value of --region despite its dash, 3x is refused because
    // the whole text has to be a number, and 99999999999 because it does not fit in 32 bits.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) joined += a + " ";
        SCOPED_TRACE(joined);
        TreeBuilderArgs args;
        std::string error;
        // An empty error text in the row stands for acceptance, so one field gives both the
        // expected result and the expected message. The next check also makes sure that success
        // leaves the error empty.
        EXPECT_EQ(ParseTreeBuilderArgs(c.arguments, kTreeOptions, c.positional, &args, &error), c.error[0] == 0);
        EXPECT_EQ(error, c.error);
    }
    TreeBuilderArgs args;
    std::string error;
    const std::vector<std::string> good = {"--out", "tree", "--region", "-2", "--inc"};
    // ASSERT rather than EXPECT, since the next line dereferences the pointer Get returns.
    ASSERT_TRUE(ParseTreeBuilderArgs(good, kTreeOptions, false, &args, &error));
    EXPECT_EQ(*args.Get("--out"), "tree");
    EXPECT_EQ(args.GetNumber("--region"), -2);
    EXPECT_TRUE(args.Has("--inc"));
    // An option that was not given yields a null pointer, which callers have to test for before
    // reading the value.
    EXPECT_EQ(args.Get("--data"), nullptr);
}

// The program itself: the exit code and the usage.
TEST(TreeBuilderCommandLine, TheProgramRefusesAMisspeltOptionWithItsUsage) {
    struct Case {
        const char* arguments;
        int code;
        const char* shown;
    } cases[] = {
        {"--regoin 3 --out x", 2, "unknown option '--regoin'"},
        {"--out x --region abc", 2, "--region needs a whole number, not 'abc'"},
        {"archive --out x --version 5k", 2, "--version needs a whole number"},
        {"--help", 0, "usage: treebuilder --out <dir>"},
        {"servers --out x --login 1.2.3:5 --game 127.0.0.1:6", 2, "--login needs host:port, not '1.2.3:5'"},
        {"servers --out x --login 127.0.0.1:6 --game 127.0.0.1:70000", 2, "--game needs host:port"},
        {"servers --out x --login 127.0.0.1:6", 2, "servers needs --out, --login and --game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The program path is quoted in case it holds spaces, while the arguments are left for the
        // shell to split. popen reads standard output only, so standard error is joined to it to
        // catch the messages.
        const std::string command =
            SanitizerProgramEnvironment() + "'" + (KorvansBinaryDir() / "tools" / "treebuilder").string() + "' " +
            c.arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
        // Called once the output has been read to its end; it waits for the program and returns
        // its status. The exit code in that status is valid only if WIFEXITED holds, hence the
        // check before it is used.
        const int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code) << output;
        EXPECT_NE(output.find(c.shown), std::string::npos) << output;
        // The usage is expected in every case, after an error (code 2) as well as for --help (code
        // 0).
        EXPECT_NE(output.find("usage: treebuilder"), std::string::npos) << output;
    }
}

// Creates missing parent folders and replaces an existing file. The unnamed stream is closed at
// the end of its statement, so the text is on disk when the function returns.
void WriteTreeTestFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as an empty string, not as an error. Checks that need the file to exist
// therefore have to say so separately.
std::string ReadTreeTestFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "servers" points a tree the builder wrote at servers (User.INI again from
// the sample, with the login and the servers' addresses) and leaves any
// other folder alone; "offline" sets such a tree back to the sample's
// offline start (no login, no server).
TEST(TreeBuilderFolder, ServersPointOnlyABuilderTreeAtTheServersAndOfflineSetsItBack) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path root = fs::temp_directory_path() / ("korvans-servers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Returns the program's exit code, or -1 if it did not end normally, which matches neither the
    // 0 nor the 1 expected below. Its output is discarded, as only the code and the files count
    // here.
    auto runCommand = [](const std::string& verb, const fs::path& out, const std::string& extra) {
        const std::string command = "'" + (KorvansBinaryDir() / "tools" / "treebuilder").string() + "' " + verb +
                                    " --out '" + out.string() + "' --data '" + (KorvansSourceDir() / "data").string() +
                                    "'" + extra + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto run = [&](const fs::path& out) {
        return runCommand("servers", out, " --login 127.0.0.1:6200 --game 127.0.0.1:6210");
    };
    auto asciiOf = [](const std::string& written) {
        std::string ascii;  // the UTF-16 file's ASCII
        // Skips the two-byte mark and keeps the low byte of each unit whose high byte is 0: FF FE
        // 4C 00 4F 00 gives "LO". The bound i + 1 stops before an odd last byte and copes with an
        // empty file.
        for (size_t i = 2; i + 1 < written.size(); i += 2)
            if (written[i + 1] == 0) ascii.push_back(written[i]);
        return ascii;
    };
    const fs::path foreign = root / "foreign";
    WriteTreeTestFile(foreign / "Game" / "User.INI", "mine");
    // This folder has a User.INI but no marker, so the command has to end with 1 and leave the
    // file's text alone.
    EXPECT_EQ(run(foreign), 1);
    EXPECT_EQ(ReadTreeTestFile(foreign / "Game" / "User.INI"), "mine");
    const fs::path tree = root / "tree";
    // The marker alone makes this an accepted tree; the old User.INI is there to be replaced.
    WriteTreeTestFile(tree / kSampleTreeMarker, "");
    WriteTreeTestFile(tree / "Game" / "User.INI", "old");
    ASSERT_EQ(run(tree), 0);
    const std::string written = ReadTreeTestFile(tree / "Game" / "User.INI");
    std::string ascii;  // the UTF-16 file's ASCII
    for (size_t i = 2; i + 1 < written.size(); i += 2)
        if (written[i + 1] == 0) ascii.push_back(written[i]);
    // 6200 and 6210 are the ports passed by run above, so these lines show that the command line
    // reached the file.
    for (const char* line : {"LOGIN=TRUE", "CONNECTTOSERVER=TRUE", "IDSCSERVER0=127.0.0.1:6200", "GAMESERVERPORT=6210",
                             "DISPATCHDESKEY="})
        EXPECT_NE(ascii.find(line), std::string::npos) << line << "\n" << ascii;
    // No half-finished file may be left beside the new User.INI.
    EXPECT_FALSE(fs::exists(tree / "Game" / "User.INI.new"));

    EXPECT_EQ(runCommand("offline", foreign, ""), 1);
    EXPECT_EQ(ReadTreeTestFile(foreign / "Game" / "User.INI"), "mine");
    // Works on the tree that "servers" has just changed, so LOGIN and CONNECTTOSERVER really have
    // to go from TRUE back to FALSE.
    ASSERT_EQ(runCommand("offline", tree, ""), 0);
    const std::string offline = asciiOf(ReadTreeTestFile(tree / "Game" / "User.INI"));
    for (const char* line : {"LOGIN=FALSE", "CONNECTTOSERVER=FALSE"})
        EXPECT_NE(offline.find(line), std::string::npos) << line << "\n" << offline;
    EXPECT_FALSE(fs::exists(tree / "Game" / "User.INI.new"));
    fs::remove_all(root);
}

TEST(TreeBuilderFolder, AFolderTheBuilderDidNotWriteIsNeverChanged) {
    ScratchGameTree scratch("treefolder");
    struct Case {
        const char* what;
        // Creates the case's content below the given root and returns the path to classify.
        std::function<fs::path(const fs::path&)> make;
    } cases[] = {
        {"a folder with a file", [](const fs::path& root) {
             WriteTreeTestFile(root / "home" / "notes.txt", "mine");
             return root / "home";
         }},
        {"a file", [](const fs::path& root) {
             WriteTreeTestFile(root / "file", "mine");
             return root / "file";
         }},
        {"a folder with an empty folder", [](const fs::path& root) {
             fs::create_directories(root / "other" / "empty");
             return root / "other";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = c.make(scratch.Root());
        EXPECT_EQ(ClassifyTreeFolder(folder), TreeFolderKind::Foreign);
        // Starting fresh is tried as well, because it clears a builder tree and must not do the
        // same to a folder that is someone else's.
        for (bool fresh : {false, true}) {
            std::string error;
            EXPECT_FALSE(PrepareTreeFolder(folder, fresh, &error));
            EXPECT_NE(error.find("is not a game tree this builder wrote"), std::string::npos) << error;
            EXPECT_TRUE(fs::exists(folder));
            // A marker left behind by the refused call would make the next run take the folder for
            // the builder's own.
            EXPECT_FALSE(fs::exists(folder / kSampleTreeMarker));
        }
    }
    EXPECT_EQ(ReadTreeTestFile(scratch.Root() / "home" / "notes.txt"), "mine");
    EXPECT_EQ(ReadTreeTestFile(scratch.Root() / "file"), "mine");
}

TEST(TreeBuilderFolder, ATreeIsWrittenIntoPlaceKeepingTheClientsFilesAndFreshStartsOver) {
    ScratchGameTree scratch("treeplace");
    const fs::path tree = scratch.Root() / "gametree";
    SampleTreeOptions options;
    options.dataFolder = ConfigTestTree::DataFolder();
    options.outFolder = tree;
    // Stays on for all three builds. In the last one it has nothing to keep, because the fresh
    // preparation has already cleared the tree.
    options.keepPlayerSettings = true;
    std::string error;

    EXPECT_EQ(ClassifyTreeFolder(tree), TreeFolderKind::Free);
    ASSERT_TRUE(PrepareTreeFolder(tree, false, &error)) << error;
    ASSERT_TRUE(BuildSampleTree(options, &error)) << error;
    EXPECT_EQ(ClassifyTreeFolder(tree), TreeFolderKind::SampleTree);
    const std::string sampleOptions = ReadTreeTestFile(tree / "Game" / "Option.ini");
    // Guards the comparison at the end: a missing file also reads as empty, and two empty texts
    // would match.
    ASSERT_FALSE(sampleOptions.empty());

    // What a run of the client leaves behind.
    const std::vector<std::pair<std::string, std::string>> clientFiles = {
        {"Game/log/2026_1_2_3_4_5.log", "log"},
        {"Game/Screenshots/shot1260102_030405.jpg", "jpeg"},
        {"Game/OPTION.INI", "[GRAPHICOPTIONSAVE]\nSHADER=0\n"},
        {"Game/User.INI", "[SYSTEMOPTION]\nREGIONNO=3\n"},
        {"Game/account01/Macro.dat", "macro"},
    };
    // Where file names are case-sensitive, Option.ini and OPTION.INI would otherwise both exist,
    // and the check below could not tell whether the builder added its own again.
    fs::remove(tree / "Game" / "Option.ini");  // the client wrote its own, in its own letter case
    for (const auto& [file, text] : clientFiles) WriteTreeTestFile(tree / file, text);
    const std::string damaged = "damaged";
    WriteTreeTestFile(tree / "Game" / "INIDESC.INI", damaged);  // the builder's own file

    // The second build over the same tree: the marker lets it in, the client's files keep their
    // text, and the damaged INIDESC.INI is written anew.
    ASSERT_TRUE(PrepareTreeFolder(tree, false, &error)) << error;
    ASSERT_TRUE(BuildSampleTree(options, &error)) << error;
    for (const auto& [file, text] : clientFiles) EXPECT_EQ(ReadTreeTestFile(tree / file), text) << file;
    EXPECT_FALSE(fs::exists(tree / "Game" / "Option.ini"));  // none beside the client's OPTION.INI
    EXPECT_NE(ReadTreeTestFile(tree / "Game" / "INIDESC.INI"), damaged);

    ASSERT_TRUE(PrepareTreeFolder(tree, true, &error)) << error;
    ASSERT_TRUE(BuildSampleTree(options, &error)) << error;
    // Holds both for a file that is gone, which reads as empty, and for one replaced by the
    // sample's. User.INI is therefore also checked for existence below.
    for (const auto& [file, text] : clientFiles) EXPECT_NE(ReadTreeTestFile(tree / file), text) << file;
    EXPECT_EQ(ReadTreeTestFile(tree / "Game" / "Option.ini"), sampleOptions);
    EXPECT_TRUE(fs::exists(tree / "Game" / "User.INI"));
    EXPECT_EQ(ClassifyTreeFolder(tree), TreeFolderKind::SampleTree);
}

}  // namespace
