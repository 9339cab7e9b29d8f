// Replays a fuzz target's corpus in the ordinary build: every file of the
// folders (or the files) named on the command line goes once through the
// target's entry point, in name order. A finding shows as a crash, a trap
// or (in the sanitizer build) a sanitizer report, so the test that runs
// this fails and names the file last printed.
//
//   fuzz_replay TARGET FOLDER|FILE ...   replays; fails when nothing was found
//   fuzz_replay TARGET --plant FOLDER    writes the target's own seeds into an
//                                        empty folder (to refresh a corpus)
//   fuzz_replay --list                   the targets, one a line
//   fuzz_replay --help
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

#include "FuzzReplayTargets.h"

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

void PrintReplayUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: fuzz_replay TARGET FOLDER|FILE ...   every file, in name order, once through the fuzz target\n"
                 "       fuzz_replay TARGET --plant FOLDER    writes the target's own seeds into an empty folder\n"
                 "       fuzz_replay --list                   the targets\n"
                 "       fuzz_replay --help\n"
                 "The test suite replays tools/fuzz/corpus/TARGET/ (ctest -R FuzzCorpus.TARGET); a finding shows as a\n"
                 "crash or a sanitizer report after the name of the file last printed. scripts/fuzz runs\n"
                 "the target itself (built with clang and libFuzzer).\n");
}

const FuzzReplayTarget* FindTarget(const char* name) {
    for (size_t i = 0; i < kFuzzReplayTargetCount; ++i)
        if (std::strcmp(kFuzzReplayTargets[i].name, name) == 0) return &kFuzzReplayTargets[i];
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintReplayUsage(stdout);
            return 0;
        }
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (size_t i = 0; i < kFuzzReplayTargetCount; ++i) std::printf("%s\n", kFuzzReplayTargets[i].name);
        return 0;
    }
    if (argc < 3) {
        PrintReplayUsage(stderr);
        return 2;
    }
    const FuzzReplayTarget* target = FindTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "replay: no fuzz target named %s (fuzz_replay --list)\n", argv[1]);
        return 2;
    }
    // From here the target sees the arguments after its name, as its own
    // program would.
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (argc == 3 && std::strcmp(argv[1], "--plant") == 0) {
        if (!target->initialize) {
            std::fprintf(stderr, "replay: this target plants no seeds of its own\n");
            return 1;
        }
        char* plantArgs[] = {argv[0], argv[2], nullptr};
        int plantCount = 2;
        char** plantArgv = plantArgs;
        target->initialize(&plantCount, &plantArgv);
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
    if (target->initialize) {
        char* initArgs[] = {argv[0], nullptr};
        int initCount = 1;
        char** initArgv = initArgs;
        target->initialize(&initCount, &initArgv);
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
        target->testOneInput(data.get(), bytes.size());
    }
    std::printf("replay: %zu inputs, no finding\n", files.size());
    return 0;
}
