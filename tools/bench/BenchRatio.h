#pragma once
// Pairs each benchmark figure with its reference, measured in the same run,
// and prints their ratio beside the target.
//
// Machines are shared and noisy, so absolute figures say little; the ratio
// of two figures taken minutes apart in one process says more. By default
// every benchmark runs five times and the ratio is taken between the
// medians (a program may set its own count; --benchmark_repetitions=N
// overrides either). The repetitions
// of all the benchmarks run in a random order, interleaved
// (--benchmark_enable_random_interleaving=false turns that off): on a
// machine whose load swings, a figure and its reference then meet the same
// swings, where one run after the other would meet different ones.
//
//     int main(int argc, char** argv) {
//         return KBenchRatioMain(argc, argv, {
//             {"Engine_Integers", "CLib_Integers", 1.0},
//         });
//     }
//
// A ratio is the figure's speed over the reference's: items per second when
// the benchmark counts items, otherwise the inverse of the time per
// iteration. Above 1 the figure is faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

struct KBenchPair {
    std::string figure;     // benchmark name as reported, e.g. "BM_Find/20000"
    std::string reference;  // the one it is measured against
    double target;          // the ratio it must reach (0: reported only)
};

class KBenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_errors[run.run_name.str()] = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            double speed = 0;
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) {
                speed = items->second.value;
            } else {
                const double t = run.GetAdjustedRealTime();
                speed = t > 0 ? 1.0 / t : 0;
            }
            m_speeds[run.run_name.str()] = speed;
        }
    }
    const std::map<std::string, double>& Speeds() const { return m_speeds; }
    // The benchmarks that ended with an error, with its message.
    const std::map<std::string, std::string>& Errors() const { return m_errors; }

private:
    std::map<std::string, double> m_speeds;
    std::map<std::string, std::string> m_errors;
};

// What --help shows of the running program (set by its main).
struct KBenchHelp {
    std::string program;
    const std::vector<KBenchPair>* pairs = nullptr;
    static KBenchHelp& Current() {
        static KBenchHelp help;
        return help;
    }
};

// The --help of every benchmark program: its own usage and figures, then
// the benchmark library's options.
inline void KBenchPrintHelp() {
    const KBenchHelp& help = KBenchHelp::Current();
    const char* name = help.program.c_str();
    std::printf("usage: %s [options]\n\n", name);
    std::printf("Runs the benchmarks of tools/bench/%s.cpp and prints each figure (docs/benchmarks.md says\n"
                "what they measure); scripts/bench %s builds and runs it.\n",
                name, name);
    if (help.pairs && !help.pairs->empty()) {
        std::printf("\nEach figure is then set against its reference, measured in the same run (medians of\n"
                    "the program's repetitions, five for most, unless --benchmark_repetitions is given);\n"
                    "ratio above 1: faster.\n\n");
        std::printf("%-56s %-48s %8s\n", "figure", "reference", "target");
        for (const KBenchPair& pair : *help.pairs) {
            if (pair.target > 0)
                std::printf("%-56s %-48s %7.2fx\n", pair.figure.c_str(), pair.reference.c_str(), pair.target);
            else
                std::printf("%-56s %-48s %8s\n", pair.figure.c_str(), pair.reference.c_str(), "-");
        }
    }
    std::printf("\nOptions of the benchmark library:\n");
    benchmark::PrintDefaultHelp();
}

inline void KBenchSetHelp(const char* argv0, const std::vector<KBenchPair>* pairs) {
    std::string name = argv0 ? argv0 : "bench";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    KBenchHelp::Current().program = name;
    KBenchHelp::Current().pairs = pairs;
}

// The main of a benchmark program without reference pairs.
inline int KBenchMain(int argc, char** argv) {
    KBenchSetHelp(argc > 0 ? argv[0] : nullptr, nullptr);
    benchmark::Initialize(&argc, argv, &KBenchPrintHelp);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the benchmarks and prints one line per pair. Returns 0 (a ratio
// below its target is reported, not failed: the figures are noisy), or 1
// when a figure or reference of a pair ended with an error, so that no
// ratio could be taken (the line says "NOT MEASURED" and why).
// defaultRepetitions is the program's own count (5 unless its figures swing more
// from one repetition to the next: the table loads take 7, so that one slow
// repetition of a figure or of its reference does not move the median).
inline int KBenchRatioMain(int argc, char** argv, const std::vector<KBenchPair>& pairs, int defaultRepetitions = 5) {
    KBenchSetHelp(argc > 0 ? argv[0] : nullptr, &pairs);
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false, interleavingGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
        if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0) interleavingGiven = true;
    }
    static char repetitions[48];
    std::snprintf(repetitions, sizeof repetitions, "--benchmark_repetitions=%d",
                  defaultRepetitions > 0 ? defaultRepetitions : 5);
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregatesOnly);
    }
    if (!interleavingGiven) args.push_back(interleaving);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data(), &KBenchPrintHelp);
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    KBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-56s %-48s %8s %8s\n", "figure", "reference", "ratio", "target");
    int result = 0;
    for (const KBenchPair& pair : pairs) {
        const std::string* error = nullptr;
        for (const std::string* name : {&pair.figure, &pair.reference}) {
            const auto failed = reporter.Errors().find(*name);
            if (!error && failed != reporter.Errors().end()) error = &failed->second;
        }
        if (error) {
            std::printf("%-56s %-48s NOT MEASURED: %s\n", pair.figure.c_str(), pair.reference.c_str(), error->c_str());
            result = 1;
            continue;
        }
        const auto figure = reporter.Speeds().find(pair.figure);
        const auto reference = reporter.Speeds().find(pair.reference);
        if (figure == reporter.Speeds().end() || reference == reporter.Speeds().end() || reference->second <= 0)
            continue;  // filtered out
        const double ratio = figure->second / reference->second;
        if (pair.target > 0)
            std::printf("%-56s %-48s %7.2fx %7.2fx %s\n", pair.figure.c_str(), pair.reference.c_str(), ratio,
                        pair.target, ratio >= pair.target ? "met" : "BELOW");
        else
            std::printf("%-56s %-48s %7.2fx %8s\n", pair.figure.c_str(), pair.reference.c_str(), ratio, "-");
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return result;
}
