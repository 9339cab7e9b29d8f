// The tree writer's kept encodings (tools/treebuilder/writer/EncodingCache.h):
// an encoding is done once per key, read back afterwards, never taken from
// a kept file that was cut or changed, and the blocks a tree is written
// with are the same whether they were kept or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "EncodingCache.h"
#include "GameFolderTestSupport.h"
#include "GameTreeWriter.h"

namespace fs = std::filesystem;
using GameTreeWriter::Bytes;
using GameTreeWriter::EncodingCache;

namespace {

// KORVANS_TREE_CACHE for the test's lifetime (unset with an empty value);
// the previous value is back at its end.
class TreeCacheVariable {
public:
    explicit TreeCacheVariable(const std::string& folder) {
        if (const char* old = std::getenv("KORVANS_TREE_CACHE")) m_Old = old;
        if (folder.empty())
            unsetenv("KORVANS_TREE_CACHE");
        else
            setenv("KORVANS_TREE_CACHE", folder.c_str(), 1);
    }
    ~TreeCacheVariable() {
        if (m_Old)
            setenv("KORVANS_TREE_CACHE", m_Old->c_str(), 1);
        else
            unsetenv("KORVANS_TREE_CACHE");
    }

private:
    std::optional<std::string> m_Old;
};

size_t KeptFiles(const fs::path& folder) {
    size_t n = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) ++n;
    return n;
}

// A scratch folder that KORVANS_TREE_CACHE names for the scope's lifetime.
struct KeptFolder {
    ScratchGameTree tree{"encoding-cache"};
    fs::path folder = tree.Path("kept");
    TreeCacheVariable variable{folder.string()};
};

fs::path OnlyKeptFile(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) return entry.path();
    return {};
}

}  // namespace

TEST(EncodingCache, AnEncodingIsDoneOncePerKeyAndReadBackInAnotherCall) {
    KeptFolder kept;
    const fs::path& folder = kept.folder;
    int encodes = 0;
    auto encode = [&] {
        ++encodes;
        return Bytes{1, 2, 3, uint8_t(encodes)};
    };
    const uint8_t ab[] = {'a', 'b'};
    EncodingCache::Key key("test");
    key.Add(ab, 2);
    EXPECT_EQ(EncodingCache::Encoded(key, encode), (Bytes{1, 2, 3, 1}));
    EXPECT_EQ(EncodingCache::Encoded(key, encode), (Bytes{1, 2, 3, 1})) << "read back, not encoded again";
    EXPECT_EQ(encodes, 1);
    EXPECT_EQ(KeptFiles(folder), 1u);

    // The same bytes split otherwise, another encoder's name, another
    // setting: each is a key of its own.
    EncodingCache::Key split("test");
    split.Add(ab, 1).Add(ab + 1, 1);
    EncodingCache::Key other("other");
    other.Add(ab, 2);
    EncodingCache::Key setting("test");
    setting.Value(int32_t(5)).Add(ab, 2);
    for (const EncodingCache::Key* k : {&split, &other, &setting}) EncodingCache::Encoded(*k, encode);
    EXPECT_EQ(encodes, 4);
    EXPECT_EQ(KeptFiles(folder), 4u);

    // An empty result is a failure: not kept, asked again next time.
    EncodingCache::Key failing("failing");
    auto fail = [&] {
        ++encodes;
        return Bytes{};
    };
    EXPECT_TRUE(EncodingCache::Encoded(failing, fail).empty());
    EXPECT_TRUE(EncodingCache::Encoded(failing, fail).empty());
    EXPECT_EQ(encodes, 6);
    EXPECT_EQ(KeptFiles(folder), 4u);
}

TEST(EncodingCache, AKeptFileThatWasCutOrChangedIsEncodedAgainAndRewritten) {
    struct Damage {
        const char* name;
        void (*apply)(const fs::path&);
    };
    const Damage damages[] = {
        {"cut in half",
         [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"one byte of the encoding changed",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(17);
             f.put('X');
         }},
        {"emptied", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
        {"a longer length than the file holds",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(8);
             f.put(char(0x7F));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        KeptFolder kept;
        const fs::path& folder = kept.folder;
        int encodes = 0;
        auto encode = [&] {
            ++encodes;
            return Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1};
        };
        EncodingCache::Key key("damaged");
        key.Value(uint32_t(42));
        EncodingCache::Encoded(key, encode);
        damage.apply(OnlyKeptFile(folder));
        EXPECT_EQ(EncodingCache::Encoded(key, encode), (Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_EQ(encodes, 2) << "the damaged file is not used";
        EXPECT_EQ(EncodingCache::Encoded(key, encode), (Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_EQ(encodes, 2) << "the file was written anew";
        EXPECT_EQ(KeptFiles(folder), 1u) << "no temporary file is left";
    }
}

TEST(EncodingCache, WithoutTheFolderNothingIsKept) {
    TreeCacheVariable variable("");
    int encodes = 0;
    auto encode = [&] {
        ++encodes;
        return Bytes{1};
    };
    EncodingCache::Key key("unkept");
    EncodingCache::Encoded(key, encode);
    EncodingCache::Encoded(key, encode);
    EXPECT_EQ(encodes, 2);
    EXPECT_EQ(EncodingCache::Folder(), "");
}

// The archive blocks and data packs a tree is written with are the same
// bytes whether their encodings were kept, read back, or not kept at all.
TEST(EncodingCache, KeptBlocksAreTheBytesTheWriterEncodes) {
    Bytes plain;
    for (int i = 0; i < 20000; ++i) plain.push_back(uint8_t((i * 7) % 251));
    const std::vector<GameTreeWriter::DataPackSource> entries = {{"A.TXT", plain}, {"B.TXT", Bytes(300, 'b')}};
    Bytes unkeptBlock, unkeptPack;
    {
        TreeCacheVariable variable("");
        unkeptBlock = GameTreeWriter::EncodeArchiveBlock(GameTreeWriter::kArchiveCompressedVersion, plain);
        unkeptPack = GameTreeWriter::BuildDataPack(entries);
    }
    ASSERT_FALSE(unkeptBlock.empty());
    ASSERT_FALSE(unkeptPack.empty());
    ScratchGameTree tree("encoding-cache");
    TreeCacheVariable variable(tree.Path("kept").string());
    for (const char* pass : {"kept", "read back"}) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(GameTreeWriter::EncodeArchiveBlock(GameTreeWriter::kArchiveCompressedVersion, plain), unkeptBlock);
        EXPECT_EQ(GameTreeWriter::BuildDataPack(entries), unkeptPack);
    }
}
