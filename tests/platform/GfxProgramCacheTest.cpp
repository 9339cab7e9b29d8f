// The on-disk program cache: its files keep a binary for exactly one driver
// and one set of sources and refuse anything else or anything damaged
// (removing the file), and the OpenGL device takes a kept program back
// instead of compiling it, and compiles again when the driver refuses one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "GfxDevice.h"
#include "GfxEffect.h"
#include "GfxGLDeviceFixture.h"
#include "GfxProgramCache.h"

using namespace Platform;

namespace {

// The process id in the name keeps two runs at the same time apart, and remove_all clears what an
// earlier process with the same id left behind. The folder is returned without being created, so
// each test also relies on the cache making it when it first saves.
std::filesystem::path ProgramCacheTestFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvans_programcache_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::filesystem::path& file, const std::string& data) {
    // Binary mode and trunc matter here: the damaged data may be shorter than the file it
    // replaces, and no old tail may remain.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
}

const std::string kDriver = "Vendor\nRenderer 1\n4.5 Core 22.3\n";
// The zero byte between the two shader sources is appended as a char, because a zero inside a
// literal would end the string there. The tests find it again to cut off the fragment source.
const std::string kSources = std::string("bindings 1\nvoid main() {}\n") + '\0' + "void main() { fragColor = vec4(1); }\n";

// The bytes wrap at 256: i = 36 gives 253, i = 37 gives 4, and i = 73 gives 0. So the data holds a
// zero byte in its middle, and its 300 bytes do not fit a one-byte length.
SGfxProgramBinary SampleBinary() {
    SGfxProgramBinary b;
    b.format = 0x8A39;
    for (int i = 0; i < 300; ++i) b.bytes.push_back(uint8_t(i * 7 + 1));
    return b;
}

class GfxProgramStoreTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = ProgramCacheTestFolder("store"); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

TEST_F(GfxProgramStoreTest, AKeptBinaryComesBackForItsDriverAndSourcesOnly) {
    const CGfxProgramBinaryStore store(m_folder);
    ASSERT_TRUE(store.Save(kDriver, kSources, SampleBinary()));
    SGfxProgramBinary back;
    ASSERT_TRUE(store.Load(kDriver, kSources, &back));
    EXPECT_EQ(back.format, SampleBinary().format);
    EXPECT_EQ(back.bytes, SampleBinary().bytes);

    struct Case {
        const char* what;
        std::string driver, sources;
    };
    // Each row differs from the saved pair in the driver text or in the sources, never in both, so
    // a Load that ignored either one would fail here.
    const Case others[] = {
        {"another driver version", "Vendor\nRenderer 1\n4.5 Core 22.4\n", kSources},
        {"another renderer", "Vendor\nRenderer 2\n4.5 Core 22.3\n", kSources},
        {"one character of the fragment source", kDriver, kSources.substr(0, kSources.size() - 3) + "0);\n"},
        {"the vertex source without its fragment source", kDriver, kSources.substr(0, kSources.find('\0'))},
        {"no sources", kDriver, ""},
    };
    for (const Case& c : others) {
        // A new binary for each case, so that bytes found in it can only come from this Load and
        // not from an earlier success.
        SGfxProgramBinary none;
        EXPECT_FALSE(store.Load(c.driver, c.sources, &none)) << c.what;
        EXPECT_TRUE(none.bytes.empty()) << c.what;
    }
    // The matching file is still there for its own driver and sources.
    EXPECT_TRUE(store.Load(kDriver, kSources, &back));
}

TEST_F(GfxProgramStoreTest, ADamagedOrForeignFileIsRefusedAndRemoved) {
    const CGfxProgramBinaryStore store(m_folder);
    ASSERT_TRUE(store.Save(kDriver, kSources, SampleBinary()));
    // The damaged data is written under the name Load looks up for this pair. Under another name
    // Load would find no file, and the checks of the contents would not run.
    const std::filesystem::path file = store.FileFor(kDriver, kSources);
    const std::string good = ReadWhole(file);
    ASSERT_GT(good.size(), 300u);
    // Three fields of four bytes each come first, so the driver's text starts at 12. The cases
    // below poke at fixed offsets and must follow any change of the layout.
    const size_t driverAt = 12;  // magic, version, the driver's length

    struct Case {
        const char* what;
        // The string is taken by value, so each case damages its own copy and the good contents
        // stay whole for the next one.
        std::function<std::string(std::string)> damage;
    };
    // The cut at 20 falls eight bytes into the driver's text. Numbers are stored low byte first:
    // s[4] is the low byte of the version, and s[11] is the high byte of the driver's length, so
    // 0x7f there makes it larger than the file.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut inside the header", [](std::string s) { return s.substr(0, 20); }},
        {"one byte of the binary missing", [](std::string s) { s.pop_back(); return s; }},
        {"a byte more than the binary", [](std::string s) { return s + 'x'; }},
        {"another magic", [](std::string s) { s[0] = 'X'; return s; }},
        {"another layout version", [](std::string s) { s[4] = 2; return s; }},
        {"the driver's length past the file", [](std::string s) { s[11] = char(0x7f); return s; }},
        {"another driver under this name", [=](std::string s) { s[driverAt] = 'W'; return s; }},
        {"a source hash that differs", [=](std::string s) { s[driverAt + kDriver.size() + 4] ^= 1; return s; }},
        {"a binary length of zero",
         [=](std::string s) {
             // kDriver has 32 characters, so the length field is at 12 + 32 + 4 + 16 + 4 = 68 and
             // the binary begins at 72. The file is cut right there, so the zero length agrees
             // with what follows it and must be refused for itself.
             const size_t at = driverAt + kDriver.size() + 4 + 16 + 4;
             for (size_t i = 0; i < 4; ++i) s[at + i] = 0;
             return s.substr(0, at + 4);
         }},
        {"a binary length past the largest kept",
         [=](std::string s) {
             const size_t at = driverAt + kDriver.size() + 4 + 16 + 4;
             // The high byte turns the length 300 into 0x7F00012C, about two billion. The file
             // keeps its real size.
             s[at + 3] = char(0x7f);
             return s;
         }},
    };
    for (const Case& c : cases) {
        // Written anew for every case, because the refused Load before it has removed the file.
        WriteWhole(file, c.damage(good));
        SGfxProgramBinary back;
        EXPECT_FALSE(store.Load(kDriver, kSources, &back)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
    }
}

TEST_F(GfxProgramStoreTest, NoFolderKeepsNothingAndWritingLeavesNoTemporaryFile) {
    // Braces are needed: with round brackets this line would declare a function instead of a
    // store.
    const CGfxProgramBinaryStore none{std::filesystem::path()};
    SGfxProgramBinary back;
    EXPECT_FALSE(none.Save(kDriver, kSources, SampleBinary()));
    EXPECT_FALSE(none.Load(kDriver, kSources, &back));

    // Neither of these two folders exists yet, so the Save below also has to create the whole
    // path.
    const CGfxProgramBinaryStore store(m_folder / "deeper" / "folder");
    EXPECT_FALSE(store.Save(kDriver, kSources, SGfxProgramBinary{})) << "an empty binary is not kept";
    ASSERT_TRUE(store.Save(kDriver, kSources, SampleBinary()));
    ASSERT_TRUE(store.Save(kDriver, kSources, SampleBinary())) << "written again over itself";
    // Everything in the folder is listed, not only the expected name, so a temporary file left by
    // either Save would make the count two.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "deeper" / "folder"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], store.FileFor(kDriver, kSources));
    store.Forget(kDriver, kSources);
    EXPECT_FALSE(store.Load(kDriver, kSources, &back));
}

// Sets environment values for one test and puts the old ones back.
class ProgramCacheEnvironment {
public:
    // A null value removes the variable, while an empty string sets it to empty; the folder cases
    // below tell the two apart. The old value is copied before the change, since setenv may
    // invalidate the pointer getenv returned.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ProgramCacheEnvironment() {
        // Backwards, so that a name set twice ends at its first value: the second entry restores
        // what the first Set wrote, then the first entry restores the original.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(GfxProgramCacheFolderTest, TheFolderFollowsTheEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The cache's own variable wins over the others, and "off" or an empty value turns the cache
    // off instead of falling through to them. A relative XDG_CACHE_HOME is passed over in favour
    // of HOME, and with nothing set the folder is empty.
    const Case cases[] = {
        {"/tmp/own", "/x", "/h", "/tmp/own"},
        {"off", "/x", "/h", ""},
        {"", "/x", "/h", ""},
        {nullptr, "/x", "/h", "/x/korvans/gl-programs"},
        {nullptr, "relative", "/h", "/h/.cache/korvans/gl-programs"},
        {nullptr, nullptr, "/h", "/h/.cache/korvans/gl-programs"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so the real environment is back before the next case starts.
        ProgramCacheEnvironment env;
        env.Set("KORVANS_PROGRAM_CACHE", c.own);
        env.Set("XDG_CACHE_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultGfxProgramCacheFolder(), std::filesystem::path(c.expected))
            << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

// The device's side: one effect built on two devices in turn.
struct PTProgramVertex {
    // Four floats in the order that GfxFvf::XYZRHW describes; the draw call passes the size of
    // this struct as its stride.
    float x, y, z, rhw;
};

GfxEffectDesc ProgramCacheEffect(const char* name) {
    GfxEffectDesc d;
    d.name = name;
    GfxEffectParamDesc color;
    color.name = "vColor";
    color.type = GfxEffectParamType::Vector;
    d.parameters = {color};
    GfxEffectPassDesc p;
    p.vertexShader = "void main() { gl_Position = gfxPretransformed(aPosition); }\n";
    // The name goes into the shader text as a comment. It changes nothing in the picture but makes
    // the sources differ, so each test gets a cache entry of its own.
    p.fragmentShader = std::string("uniform vec4 vColor;\n// ") + name + "\nvoid main() { gfxOutput(vColor); }\n";
    d.techniques = {{"Only", {p}}};
    return d;
}

// Builds the effect on a fresh device and draws one pixel with it; the
// pixel, or 0 when it could not be drawn (*why says why).
uint32_t DrawWithFreshDevice(const GfxEffectDesc& desc, std::string* why) {
    GfxGLDeviceOptions options;
    options.width = 8;
    options.height = 8;
    options.title = u"GfxProgramCacheTest";
    // The holder lives until this function returns, so two calls never share a device and the
    // second can only reuse what is on disk.
    GfxGLDeviceHolder gl(options);
    if (!gl.Ready()) {
        *why = gl.why;
        return 0;
    }
    // Only the colour target is cleared below, so the depth test is off to keep the buffer's
    // contents from hiding the quad.
    gl.device->SetRenderState(GfxRenderState::ZEnable, 0);
    GfxEffect* effect = nullptr;
    if (gl.device->CreateEffect(desc, &effect) != GfxResult::Ok || !effect) {
        *why = "the effect was not built: " + GfxLastError();
        return 0;
    }
    // Opaque black is not 0, so a quad that failed to appear is told apart from a device that
    // failed.
    gl.device->Clear(0, nullptr, GfxClear::Target, 0xFF000000u, 1.0f, 0);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    effect->SetVector("vColor", green);
    uint32_t passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    // The corners lie half a pixel outside the pixel centres, from -0.5 to 7.5, which covers the
    // whole 8 by 8 target as a strip of two triangles.
    PTProgramVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1}, {7.5f, -0.5f, 0.5f, 1}, {-0.5f, 7.5f, 0.5f, 1}, {7.5f, 7.5f, 0.5f, 1}};
    gl.device->SetFVF(GfxFvf::XYZRHW);
    gl.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(PTProgramVertex));
    effect->EndPass();
    effect->End();
    effect->Release();
    const std::vector<uint32_t> px = gl.ReadBack();
    // Index 27 is column 3 of row 3, well inside the quad. A read-back of any other size than 8 *
    // 8 counts as a failure.
    return px.size() == 64 ? px[3 * 8 + 3] : 0;
}

class GfxProgramCacheGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = ProgramCacheTestFolder("device");
        SetGfxProgramCacheFolder(m_folder);
    }
    void TearDown() override {
        // The setting holds for the process, so it is changed before the folder is deleted;
        // otherwise later devices would still be pointed at it.
        SetGfxProgramCacheFolder({});
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};

TEST_F(GfxProgramCacheGLTest, ALinkedProgramIsKeptAndTakenBackByTheNextDevice) {
    // A name of its own, so that no other build of the process shares it.
    const GfxEffectDesc desc = ProgramCacheEffect("kept program");
    // The counts run on through the whole process, so the test keeps copies and compares
    // differences, never absolute values.
    const GfxProgramCacheCounts before = GfxProgramCacheCountsSlot();
    std::string why;
    const uint32_t first = DrawWithFreshDevice(desc, &why);
    if (!first) GTEST_SKIP() << why;
    const GfxProgramCacheCounts afterFirst = GfxProgramCacheCountsSlot();
    if (afterFirst.saved == before.saved) GTEST_SKIP() << "the driver offers no program binaries";
    // The folder started empty, so the first device had nothing to load.
    EXPECT_EQ(afterFirst.loaded, before.loaded);
    EXPECT_EQ(first, 0xFF00FF00u);

    const uint32_t second = DrawWithFreshDevice(desc, &why);
    const GfxProgramCacheCounts afterSecond = GfxProgramCacheCountsSlot();
    EXPECT_EQ(afterSecond.loaded, afterFirst.loaded + 1);
    EXPECT_EQ(afterSecond.saved, afterFirst.saved) << "taken back, not compiled and written again";
    EXPECT_EQ(second, first);
}

TEST_F(GfxProgramCacheGLTest, ABinaryTheDriverRefusesIsCompiledAgainAndReplaced) {
    const GfxEffectDesc desc = ProgramCacheEffect("refused program");
    const GfxProgramCacheCounts before = GfxProgramCacheCountsSlot();
    std::string why;
    if (!DrawWithFreshDevice(desc, &why)) GTEST_SKIP() << why;
    if (GfxProgramCacheCountsSlot().saved == before.saved) GTEST_SKIP() << "the driver offers no program binaries";
    // The header still matches; the driver's own bytes are scrambled.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) files.push_back(entry.path());
    // One effect with a single pass makes one program and so one file.
    ASSERT_EQ(files.size(), 1u);
    std::string data = ReadWhole(files[0]);
    // Inverting changes every one of the last 64 bytes, where 1000 bytes would be touched from 936
    // on. The size is checked first because the subtraction is unsigned and would wrap for a
    // shorter file.
    for (size_t i = data.size() > 64 ? data.size() - 64 : 0; i < data.size(); ++i) data[i] = char(~data[i]);
    WriteWhole(files[0], data);

    // A new starting point, since the first draw has already raised the saved count.
    const GfxProgramCacheCounts scrambled = GfxProgramCacheCountsSlot();
    EXPECT_EQ(DrawWithFreshDevice(desc, &why), 0xFF00FF00u) << why;
    const GfxProgramCacheCounts after = GfxProgramCacheCountsSlot();
    EXPECT_EQ(after.refused, scrambled.refused + 1);
    EXPECT_EQ(after.loaded, scrambled.loaded);
    EXPECT_EQ(after.saved, scrambled.saved + 1) << "compiled and kept again";
    // The path is the same as before, so different contents show that the scrambled file was
    // overwritten.
    EXPECT_NE(ReadWhole(files[0]), data);
}

}  // namespace
