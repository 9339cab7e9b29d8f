// The file layer's throughput:
//   - opening data-pack entries (read, descramble, Lzma86 decode) against
//     liblzma decoding the same raw LZMA streams straight from memory, so the
//     pack's own overhead shows;
//   - table lines per second through the UTF-16 line reader (two bytes per
//     source call) from a plain file and from the pack;
//   - the scrambled single-file source.
// The tables are generated: text-like UTF-16 rows of a dozen columns.
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "files/FileIO.h"
#include "GameTreeWriter.h"
#include "files/KSystemConfig.h"
#include "files/Lzma86.h"
#include "PlatformPath.h"
#include "files/RiriDataPackManager.h"

namespace {

namespace fs = std::filesystem;
using GameTreeWriter::Bytes;

// Measures several ways of reading the same generated tables. The first call of Tree() writes a
// temporary game tree and keeps it until the program ends, so building it falls outside the timed
// loops. The tables exist as plain files, as a data pack and as raw LZMA streams in memory, and
// the first one also as a scrambled file. The pack and liblzma benchmarks report the same decoded
// byte count per pass, which makes their rates directly comparable.
constexpr int kTables = 8;
constexpr int kRowsPerTable = 4000;

// The values come from a fixed integer sequence that wraps at 32 bits, so each run reads identical
// data. Table 0 starts with s = 12345, which gives the row 0, Item_621, 45, 6, 771, 3.5 and so on.
// Ids stay distinct between tables while a table has at most 100,000 rows. Each row has the
// header's twelve columns, the number TableLines passes to Split.
std::u16string MakeTable(int seed) {
    std::u16string text = u"#id\tname\tlevel\tkind\tprice\tweight\tdesc\ta\tb\tc\td\te\r\n";
    uint32_t s = uint32_t(seed) * 2654435761u;
    for (int row = 0; row < kRowsPerTable; ++row) {
        s = s * 1103515245u + 12345u;
        std::string line = std::to_string(seed * 100000 + row) + "\tItem_" + std::to_string(s % 977) + "\t" +
                           std::to_string(s % 60) + "\t" + std::to_string((s >> 8) % 7) + "\t" +
                           std::to_string((s >> 4) % 100000) + "\t" + std::to_string((s >> 12) % 50) +
                           ".5\tA plain description of the thing\t0\t1\t0\t" + std::to_string(row % 3) + "\t-1\r\n";
        text += std::u16string(line.begin(), line.end());
    }
    return text;
}

// The index becomes a single character, so this works for 0 to 9 only. The path is relative to the
// Game folder, where ".." climbs to the tree's root. BenchTree names its pack entries with the
// same text, and the two must stay alike for the lookup to match.
std::u16string TablePath(int i) { return u"..\\RiriData\\Common1\\Table" + std::u16string(1, char16_t(u'0' + i)) + u".KDat"; }

// A game tree with the tables as plain files, as a pack and one scrambled copy.
struct BenchTree {
    BenchTree() {
        root = fs::temp_directory_path() / ("korvans_bench_files_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Game");
        Platform::SetGameFolder(root / "Game");
        std::vector<GameTreeWriter::DataPackSource> sources;
        for (int i = 0; i < kTables; ++i) {
            const Bytes bytes = GameTreeWriter::Utf16Text(MakeTable(i));
            const std::string name = "Table" + std::to_string(i) + ".KDat";
            GameTreeWriter::WriteFileBytes(root / "RiriData" / "Common1" / name, bytes);
            sources.push_back({"..\\RiriData\\Common1\\" + name, bytes});
            unpackedBytes += bytes.size();
            // The raw LZMA stream of the same encoding, for the liblzma baseline.
            const Bytes lzma86 = Lzma86_EncodeToVector(bytes.data(), bytes.size());
            // Lzma86 puts a header before the stream: its bytes 1 to 5 are the LZMA properties,
            // and the compressed data begins after LZMA86_HEADER_SIZE bytes. liblzma needs the two
            // parts separately.
            rawStreams.emplace_back(lzma86.begin() + LZMA86_HEADER_SIZE, lzma86.end());
            rawProps.emplace_back(lzma86.begin() + 1, lzma86.begin() + 6);
            rawSizes.push_back(bytes.size());
            if (i == 0) GameTreeWriter::WriteFileBytes(root / "Game" / "Table0.inc", GameTreeWriter::BuildScrambledFile(bytes));
        }
        GameTreeWriter::WriteDataPack(root / "RiriData_pak", sources);
        // The pack has to be on disk before the manager starts.
        CRiriDataPackManager::Instance()->Init();
    }
    ~BenchTree() {
        CRiriDataPackManager::Instance()->Destroy();
        fs::remove_all(root);
    }
    fs::path root;
    size_t unpackedBytes = 0;
    std::vector<Bytes> rawStreams, rawProps;
    std::vector<size_t> rawSizes;
};

BenchTree& Tree() {
    static BenchTree tree;
    return tree;
}

void BM_PackOpenDecode(benchmark::State& state) {
    BenchTree& tree = Tree();
    for (auto _ : state) {
        for (int i = 0; i < kTables; ++i) {
            auto entry = CRiriDataPackManager::Instance()->GetEncryFileSetFP(TablePath(i).c_str());
            if (!entry) state.SkipWithError("entry did not open");
            benchmark::DoNotOptimize(entry);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tree.unpackedBytes));
}
BENCHMARK(BM_PackOpenDecode)->Unit(benchmark::kMillisecond);

void BM_LiblzmaRawDecode(benchmark::State& state) {
    BenchTree& tree = Tree();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        for (size_t i = 0; i < tree.rawStreams.size(); ++i) {
            lzma_options_lzma opt{};
            const uint8_t* p = tree.rawProps[i].data();
            // The first property byte packs three settings as (pb * 5 + lp) * 9 + lc. A byte of 93
            // gives lc = 93 % 9 = 3 and leaves 10, so lp = 10 % 5 = 0 and pb = 10 / 5 = 2. The
            // next four bytes are the dictionary size, low byte first, so the plain copy relies on
            // a little-endian machine.
            uint8_t d = p[0];
            opt.lc = d % 9;
            d /= 9;
            opt.lp = d % 5;
            opt.pb = d / 5;
            std::memcpy(&opt.dict_size, p + 1, 4);
            // A raw stream does not carry its unpacked size, so the decoder is told it here; the
            // flag also lets the stream close with an end marker.
            opt.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
            opt.ext_size_low = uint32_t(tree.rawSizes[i]);
            opt.ext_size_high = 0;
            lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
            out.resize(tree.rawSizes[i]);
            size_t inPos = 0, outPos = 0;
            if (lzma_raw_buffer_decode(filters, nullptr, tree.rawStreams[i].data(), &inPos, tree.rawStreams[i].size(),
                                       out.data(), &outPos, out.size()) != LZMA_OK)
                state.SkipWithError("liblzma failed");
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tree.unpackedBytes));
}
BENCHMARK(BM_LiblzmaRawDecode)->Unit(benchmark::kMillisecond);

void TableLines(benchmark::State& state, bool fromPack) {
    Tree();
    // The same paths are opened in both modes, and this setting alone tells them apart. It is
    // global, so it goes back to 0 after the loop for the benchmarks that run later.
    KSystemConfig::Instance()->m_bDataEncrypted = fromPack ? 1 : 0;
    int64_t lines = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTables; ++i) {
            CU16TableReader table;
            if (table.Open(TablePath(i).c_str()) != 0) state.SkipWithError("table did not open");
            KBasicString cols[12];
            while (table.ReadLine() == 0) {
                benchmark::DoNotOptimize(table.Split(cols, 12));
                ++lines;
            }
        }
    }
    KSystemConfig::Instance()->m_bDataEncrypted = 0;
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
void BM_TableLinesPlain(benchmark::State& state) { TableLines(state, false); }
void BM_TableLinesPack(benchmark::State& state) { TableLines(state, true); }
BENCHMARK(BM_TableLinesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLinesPack)->Unit(benchmark::kMillisecond);

void BM_ScrambledRead(benchmark::State& state) {
    Tree();
    // Each pass opens the file anew and reads until Read returns zero or less. Comparing 2-byte
    // with 4,096-byte chunks shows how much of the time goes to the calls themselves.
    const int chunk = int(state.range(0));
    std::vector<uint8_t> buf(static_cast<size_t>(chunk));
    int64_t bytes = 0;
    for (auto _ : state) {
        CEncryedIO io;
        if (io.Open(u"Table0.inc", u"rb") != 0) state.SkipWithError("scrambled file did not open");
        int n;
        while ((n = io.Read(buf.data(), chunk)) > 0) bytes += n;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ScrambledRead)->Arg(2)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return KBenchMain(argc, argv); }
