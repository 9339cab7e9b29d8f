// Replays a fuzz target's corpus in the ordinary build: every file of the
// folders (or the files) named on the command line goes once through the
// target's entry point, in name order. A finding shows as a crash, a trap
// or (in the sanitizer build) a sanitizer report, so the test that runs
// this fails and names the file last printed.
//
//   replay_<target> FOLDER|FILE ...   replays; fails when nothing was found
//   replay_<target> --plant FOLDER    writes the target's own seeds into an
//                                     empty folder (to refresh a corpus)
//   replay_<target> --help
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Not every target has one.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr uintmax_t kMaxInputBytes = 1 << 20;  // corpus files are small; anything larger is a mistake

bool Collect(const std::filesystem::path& path, std::vector<std::filesystem::path>* files) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        files->push_back(path);
        return true;
    }
    if (!std::filesystem::is_directory(path, ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (entry.is_regular_file(ec)) files->push_back(entry.path());
    return !ec;
}

void PrintReplayUsage(const char* program, std::FILE* out) {
    std::string name = program ? program : "replay";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::string target = name.rfind("replay_", 0) == 0 ? name.substr(7) : name;
    std::fprintf(out,
                 "usage: %s FOLDER|FILE ...   every file, in name order, once through the fuzz target %s\n"
                 "       %s --plant FOLDER    writes the target's own seeds into an empty folder\n"
                 "       %s --help\n"
                 "The test suite replays tools/fuzz/corpus/%s/ (ctest -R FuzzCorpus.%s); a finding shows as a\n"
                 "crash or a sanitizer report after the name of the file last printed. scripts/fuzz runs\n"
                 "the target itself (built with clang and libFuzzer).\n",
                 name.c_str(), target.c_str(), name.c_str(), name.c_str(), target.c_str(), target.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintReplayUsage(argv[0], stdout);
            return 0;
        }
    }
    if (argc < 2) {
        PrintReplayUsage(argv[0], stderr);
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "--plant") == 0) {
        if (!LLVMFuzzerInitialize) {
            std::fprintf(stderr, "replay: this target plants no seeds of its own\n");
            return 1;
        }
        char* plantArgs[] = {argv[0], argv[2], nullptr};
        int plantCount = 2;
        char** plantArgv = plantArgs;
        LLVMFuzzerInitialize(&plantCount, &plantArgv);
        return 0;
    }

    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!Collect(argv[i], &files)) {
            std::fprintf(stderr, "replay: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "replay: no corpus files given\n");
        return 1;
    }
    std::sort(files.begin(), files.end());

    // The target is set up as the fuzzer would, but with no folder named,
    // so it plants nothing into the checked-in corpus.
    if (LLVMFuzzerInitialize) {
        char* initArgs[] = {argv[0], nullptr};
        int initCount = 1;
        char** initArgv = initArgs;
        LLVMFuzzerInitialize(&initCount, &initArgv);
    }
    for (const auto& file : files) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec || size > kMaxInputBytes) {
            std::fprintf(stderr, "replay: %s: unreadable or larger than %ju bytes\n", file.c_str(), kMaxInputBytes);
            return 1;
        }
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
            return 1;
        }
        std::printf("replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        // An allocation of exactly the input's size, so a read past its end
        // is a read past an allocation for the sanitizer.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size() ? bytes.size() : 1]);
        if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    std::printf("replay: %zu inputs, no finding\n", files.size());
    return 0;
}
