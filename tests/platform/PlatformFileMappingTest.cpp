/*
 * Checks the two ways to get a file mapping: a private one taken from an open stream, and a shared
 * one made by path and size. The first two tests feed streams to Map, one with known contents and
 * then several it must turn down with a null result. The last test carries one file through a
 * chain of steps, in which bytes written early are looked for later, so its order matters. A
 * mapping lives as long as its shared_ptr, and resetting that pointer is how the test lets go of
 * the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "PlatformFileMapping.h"

namespace {

TEST(PlatformFileMapping, MapsTheWholeFileAndKeepsWritesPrivate) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string text(10000, 'x');
    // A repeating alphabet makes a shifted or cut mapping show up: offset 4999 holds 'h' (4999 %
    // 26 = 7) and 5000 holds 'i'. The '!' written later is no letter, so it can't match by chance.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    // The bytes must leave the stdio buffer first, since a mapping sees the file and not what the
    // stream still holds.
    ASSERT_EQ(std::fflush(file), 0);
    std::string error;
    std::shared_ptr<Platform::FileMapping> mapping = Platform::FileMapping::Map(file, &error);
    ASSERT_NE(mapping, nullptr) << error;
    ASSERT_EQ(mapping->Size(), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapping->Data()), mapping->Size()), text);
    // The stream may go; the mapping stays, and a write changes only it.
    std::fclose(file);
    mapping->Data()[5000] = '!';
    EXPECT_EQ(mapping->Data()[5000], '!');
    EXPECT_EQ(mapping->Data()[4999], uint8_t(text[4999]));
}

TEST(PlatformFileMapping, RefusesWhatCannotBeMapped) {
    std::string error;
    EXPECT_EQ(Platform::FileMapping::Map(nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());

    std::FILE* empty = std::tmpfile();
    ASSERT_NE(empty, nullptr);
    // Cleared so that a reason left by the call before can't pass for this one's.
    error.clear();
    EXPECT_EQ(Platform::FileMapping::Map(empty, &error), nullptr);
    EXPECT_EQ(error, "an empty file");
    std::fclose(empty);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The stream takes over the read end, so fclose closes it and only the write end is closed by
    // hand.
    std::FILE* pipe = ::fdopen(fds[0], "rb");
    ASSERT_NE(pipe, nullptr);
    error.clear();
    EXPECT_EQ(Platform::FileMapping::Map(pipe, &error), nullptr);
    EXPECT_EQ(error, "not a plain file");
    std::fclose(pipe);
    ::close(fds[1]);

    char bytes[4] = {1, 2, 3, 4};
    // A memory stream has no file descriptor behind it. The null error pointer also checks that a
    // refusal works when no reason is asked for.
    std::FILE* memory = ::fmemopen(bytes, sizeof(bytes), "rb");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(Platform::FileMapping::Map(memory, nullptr), nullptr);
    std::fclose(memory);
}

TEST(PlatformFileMapping, ASharedMappingIsSeenByEveryMappingOfTheFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvans-shared-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "page").string();
    std::string error;
    // Made at the size asked for, zeroed.
    std::shared_ptr<Platform::FileMapping> one = Platform::FileMapping::MapShared(path, 4096, &error);
    ASSERT_NE(one, nullptr) << error;
    ASSERT_EQ(one->Size(), 4096u);
    EXPECT_EQ(one->Data()[0], 0);
    EXPECT_EQ(one->Data()[4095], 0);
    // A second mapping of the same file sees the first one's writes, and
    // the other way round.
    std::shared_ptr<Platform::FileMapping> two = Platform::FileMapping::MapShared(path, 4096, &error);
    ASSERT_NE(two, nullptr) << error;
    one->Data()[100] = 7;
    EXPECT_EQ(two->Data()[100], 7);
    two->Data()[4000] = 9;
    EXPECT_EQ(one->Data()[4000], 9);
    // Refused: no size, a folder, a folder that does not exist.
    EXPECT_EQ(Platform::FileMapping::MapShared(path, 0, &error), nullptr);
    error.clear();
    EXPECT_EQ(Platform::FileMapping::MapShared(folder.string(), 4096, &error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(Platform::FileMapping::MapShared((folder / "none" / "page").string(), 4096, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Both mappings go before the file is mapped again, so the 7 and 9 read next must come from
    // the file.
    one.reset();
    two.reset();
    // Mapped again, the file keeps what was written; asked zeroed (the
    // page's maker), it starts empty though it already has the size.
    std::shared_ptr<Platform::FileMapping> kept = Platform::FileMapping::MapShared(path, 4096, &error);
    ASSERT_NE(kept, nullptr) << error;
    EXPECT_EQ(kept->Data()[100], 7);
    EXPECT_EQ(kept->Data()[4000], 9);
    kept.reset();
    std::shared_ptr<Platform::FileMapping> fresh = Platform::FileMapping::MapShared(path, 4096, &error, true);
    ASSERT_NE(fresh, nullptr) << error;
    ASSERT_EQ(fresh->Size(), 4096u);
    EXPECT_EQ(fresh->Data()[100], 0);
    EXPECT_EQ(fresh->Data()[4000], 0);
    fresh.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
