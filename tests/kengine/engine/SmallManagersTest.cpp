// The small engine managers: font settings, multi-row texts, pre-drawn
// random numbers, frame statistics, the level-of-detail placeholder and the
// controller base.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "files/EngineManagers.h"
#include "input/KControllerBase.h"
#include "KByteOrder.h"
#include "KLogCapture.h"
#include "PlatformClock.h"

namespace {

using GameTreeWriter::FontInfoRow;

constexpr const char* kFontInfo = "RiriData/ClientSide1/FontInfo.KDat";
constexpr const char* kProbability = "RiriData/ClientSide1/bbbClient.dat";

// The tests share one pattern: write game files into the tree, choose a region, call a manager's
// Init(), then read back its fields, its answers or the lines a KLogCapture caught. The managers
// are singletons reached through Instance(), so a test that runs Init() more than once works on
// the same object unless it destroys the singletons in between.
class SmallManagers : public ::testing::Test {
protected:
    // Call this before a manager's Init(): the font settings pick their row by the region, and the
    // multi-row texts build their file names from region and language, such as R0 and L0.
    void SetRegion(int region, int language = 0) {
        KSystemConfig::Instance()->m_nRegionNo = region;
        KSystemConfig::Instance()->m_nNowLanguage = language;
    }
    // Builds the file image of a number table at four bytes a value, so the 100000 values of
    // InOrder() give the 400000 bytes the manager expects.
    static std::vector<uint8_t> Numbers(const std::vector<int32_t>& values) {
        std::vector<uint8_t> out;
        KByteWriter w(out);
        for (int32_t v : values) w.WriteI32(v);
        return out;
    }
    // A valid table whose answers can be worked out by hand: entry i holds i + 1. The damaged
    // tables start from it and change a single entry, so the refusal can only come from that
    // change.
    static std::vector<int32_t> InOrder() {
        std::vector<int32_t> v(CProbabilityManager::kNumberCount);
        for (size_t i = 0; i < v.size(); ++i) v[i] = int32_t(i + 1);
        return v;
    }
    // Reads one entry to its end: BeginRead selects it, then GetNextRow hands out rows until it
    // returns something other than 0.
    static std::vector<std::u16string> Rows(const char16_t* entry) {
        CMultiRowDataManager* m = CMultiRowDataManager::Instance();
        std::vector<std::u16string> rows;
        // The marker row keeps a missing entry apart from an entry that exists but has no rows,
        // which comes back as an empty vector.
        if (m->BeginRead(KBasicString(entry)) != 0) return {u"<no entry>"};
        KBasicString row;
        while (m->GetNextRow(row) == 0) rows.emplace_back(row.View());
        return rows;
    }

    ConfigTestTree tree;
};

// --- font settings -----------------------------------------------------------

TEST_F(SmallManagers, FontSettingsOfTheRegion) {
    tree.BuildSample();
    struct Case {
        int region;
        bool found;
        int pixelSize;
        int asciiShift;
    };
    for (const Case& c : {Case{0, true, 12, 6}, Case{3, true, 16, 6}, Case{5, false, 0, 0}}) {
        SCOPED_TRACE(c.region);
        // Starting over for each region keeps the row of the previous one from being found again.
        // The region is set after this and before Init(), which needs it to choose the row.
        ConfigTestTree::DestroySingletons();
        SetRegion(c.region);
        KLogCapture log;
        ASSERT_EQ(CSystemManager::Instance()->Init(), 0);
        const SFontInfo* info = CSystemManager::Instance()->GetFontInfo();
        // Init() returned 0 with or without a row, so the pointer is what tells the cases apart.
        // The check has to be fatal, because the lines below read through info.
        ASSERT_EQ(info != nullptr, c.found);
        EXPECT_EQ(CSystemManager::Instance()->HasFontInfo(), c.found);
        if (!c.found) {
            // No row is no failure here; the line names the region for the font's refusal.
            EXPECT_TRUE(log.Contains(u"FontInfo.KDat has no row for region 5")) << log.Dump();
            continue;
        }
        EXPECT_EQ(info->m_strLatinFontFile, "DejaVuSans.ttf");
        EXPECT_EQ(info->m_strCjkFontFile, "wqy-microhei.ttc");
        EXPECT_DOUBLE_EQ(info->m_dScale, 1.0);
        EXPECT_EQ(info->m_nPixelSize, c.pixelSize);
        EXPECT_EQ(info->m_nAsciiAdvanceShift, c.asciiShift);
        EXPECT_FLOAT_EQ(info->m_fAdvanceFactor, 1.0f);
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
    }
}

TEST_F(SmallManagers, FontSettingsRows) {
    SetRegion(6);
    // Comments of any width are skipped; text after the ninth column is
    // ignored; a later row of the region replaces an earlier one; region 6
    // is English, so 12 becomes 16.
    tree.Write(kFontInfo, GameTreeWriter::BuildTable(
                              {{"6", "first.ttf", "first.ttc", "2", "12", "1", "2", "3", "0.5"},
                               {"7", "other.ttf", "other.ttc", "1", "12", "0", "0", "7", "1"},
                               {"6", "Latin Face.ttf", "字体.ttc", "1.5", "12", "-2", "3", "5", "0.75", "extra", "more"}},
                              {"a\tcomment", "x"}));
    ASSERT_EQ(CSystemManager::Instance()->Init(), 0);
    const SFontInfo* info = CSystemManager::Instance()->GetFontInfo();
    ASSERT_NE(info, nullptr);
    // The two rows of region 6 differ in each column but the size, so a value left over from the
    // first would show: scale 2 against 1.5, offsets 1 and 2 against -2 and 3, shift 3 against 5,
    // factor 0.5 against 0.75. The space inside the name does not end the column.
    EXPECT_EQ(info->m_strLatinFontFile, "Latin Face.ttf");
    EXPECT_EQ(info->m_strCjkFontFile, "字体.ttc");
    EXPECT_DOUBLE_EQ(info->m_dScale, 1.5);
    EXPECT_EQ(info->m_nPixelSize, 16);
    EXPECT_EQ(info->m_nBaselineOffset, -2);
    EXPECT_EQ(info->m_nVerticalOffset, 3);
    EXPECT_EQ(info->m_nAsciiAdvanceShift, 5);
    EXPECT_FLOAT_EQ(info->m_fAdvanceFactor, 0.75f);
}

TEST_F(SmallManagers, DamagedFontSettingsAreRefused) {
    SetRegion(0);
    {
        KLogCapture log;
        EXPECT_EQ(CSystemManager::Instance()->Init(), -1);  // no file: no message of its own
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
        // The path in the message is the one the manager opens, relative and with backslashes,
        // while the tests name the same file with forward slashes below the tree.
        EXPECT_EQ(CSystemManager::Instance()->GetLoadError(),
                  u"..\\RiriData\\ClientSide1\\FontInfo.KDat cannot be opened");
    }
    // Each refusal leaves a line naming the file, and the same words for the
    // start-up's message to the player.
    struct Case {
        const char* name;
        GameTreeWriter::Bytes table;
        // Null where the refusal logs only the line built from GetLoadError(). The row with eight
        // columns logs two lines, the token count and that one.
        const char16_t* line;     // besides the reader's own
        const char16_t* why;      // GetLoadError
    } const cases[] = {
        {"eight columns", GameTreeWriter::BuildTable({{"0", "a.ttf", "b.ttc", "1", "12", "0", "0", "7"}}),
         u"CSystemManager::Init() nTokenCount=8, MAX=9!!!\n",
         u"..\\RiriData\\ClientSide1\\FontInfo.KDat line 1 has 8 columns, 9 wanted"},
        {"a line too long",
         GameTreeWriter::BuildTable({{"0", std::string(5000, 'x'), "b", "1", "12", "0", "0", "7", "1"}}), nullptr,
         u"..\\RiriData\\ClientSide1\\FontInfo.KDat line 1 is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases overwrite one file and reuse one manager, so each also shows that Init()
        // replaces the error text of the refusal before it.
        tree.Write(kFontInfo, c.table);
        KLogCapture log;
        EXPECT_EQ(CSystemManager::Instance()->Init(), -1);
        // A refused file leaves no settings behind, so a caller that ignores the -1 still gets
        // null here.
        EXPECT_EQ(CSystemManager::Instance()->GetFontInfo(), nullptr);
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1u) << log.Dump();
        }
        // The logged line is the text of GetLoadError() with the method's name in front and a line
        // break after it; a change to the wording has to keep both in step.
        EXPECT_EQ(log.Count(u"CSystemManager::Init() " + std::u16string(c.why) + u"\n"), 1u) << log.Dump();
        EXPECT_EQ(CSystemManager::Instance()->GetLoadError(), c.why);
    }
    // A row for another region only: not a failure here, but the error names
    // the file for the font's refusal.
    tree.Write(kFontInfo, GameTreeWriter::BuildTable({{"7", "a.ttf", "b.ttc", "1", "12", "0", "0", "7", "1"}}));
    // The return value alone does not tell that the region has a font: 0 comes with a null
    // GetFontInfo() when the row is missing, and the reason is in GetLoadError().
    EXPECT_EQ(CSystemManager::Instance()->Init(), 0);
    EXPECT_EQ(CSystemManager::Instance()->GetLoadError(),
              u"..\\RiriData\\ClientSide1\\FontInfo.KDat has no row for region 0");
    tree.Write(kFontInfo, GameTreeWriter::BuildTable({{"0", "a.ttf", "b.ttc", "1", "12", "0", "0", "7", "1"}}));
    // The same manager now finds its row, and the error left by the Init() before it must be gone.
    EXPECT_EQ(CSystemManager::Instance()->Init(), 0);
    EXPECT_TRUE(CSystemManager::Instance()->GetLoadError().IsEmpty());
}

// --- multi-row texts ---------------------------------------------------------

TEST_F(SmallManagers, MultiRowSampleTexts) {
    tree.BuildSample(3);
    SetRegion(3, 1);
    ASSERT_EQ(CMultiRowDataManager::Instance()->Init(), 0);
    // The second row is blank in the file and is kept as an empty string, so a notice keeps its
    // spacing.
    EXPECT_EQ(Rows(u"LOGINNOTICE_R3"), (std::vector<std::u16string>{
                                           u"Welcome to the sample world of Korvans.", u"",
                                           u"This server runs on your own machine; nothing you do here leaves it.",
                                           u"Press Enter to continue."}));
    for (int level = 1; level <= 5; ++level) {
        KBasicString name;
        name.sprintf(u"GUILDLEV%d_R3", level);
        EXPECT_EQ(Rows(name.c_str()).size(), 2u) << level;
    }
    EXPECT_EQ(Rows(u"BGDESC01_R3").size(), 2u);
    EXPECT_EQ(Rows(u"CWDESC01_R3").size(), 2u);
    EXPECT_EQ(Rows(u"FHDESC01_R3").size(), 1u);
}

TEST_F(SmallManagers, MultiRowFileRules) {
    SetRegion(0, 0);
    // Init() fails when one of the files is missing, so all of them are written empty first; the
    // first is then replaced by the text under test.
    for (int i = 0; i < GameTreeWriter::kMultiRowFileCount; ++i)
        tree.Write(GameTreeWriter::MultiRowFilePath(i, 0, 0), GameTreeWriter::BuildMultiRowFile({}));
    // Text counts only between an entry's start and end marks, so the lines before [//start] are
    // dropped. Outer spaces are trimmed, a leading tab stays, and a blank line is a row. A line
    // beginning with a bracket is raised to upper case: [notice] is therefore found as NOTICE and
    // [//start] works in lower case, but [inner] line, though only text, comes back changed too.
    tree.WriteText(GameTreeWriter::MultiRowFilePath(0, 0, 0),
                   "ignored before any entry\n"
                   "  [notice]  \n"
                   "ignored before the start\n"
                   "[//start]\n"
                   "   first row   \n"
                   "\n"
                   "\tkeeps its tab\n"
                   "[inner] line\n"
                   "[//END]\n"
                   "[NOSTART]\n"
                   "text\n"
                   "[//END]\n");
    ASSERT_EQ(CMultiRowDataManager::Instance()->Init(), 0);
    EXPECT_EQ(Rows(u"NOTICE"),
              (std::vector<std::u16string>{u"first row", u"", u"\tkeeps its tab", u"[INNER] LINE"}));
    // The entry is known but never started, so it gives no rows instead of the missing-entry
    // marker.
    EXPECT_EQ(Rows(u"NOSTART"), std::vector<std::u16string>{});
    // Names are raised when the file is loaded, not when they are looked up, so callers must ask
    // in upper case.
    EXPECT_EQ(Rows(u"notice"), std::vector<std::u16string>{u"<no entry>"});

    CMultiRowDataManager* m = CMultiRowDataManager::Instance();
    KBasicString row(u"keep");
    // A good selection comes first on purpose: without it, the -1 from GetNextRow below would not
    // show that the failed BeginRead dropped anything.
    ASSERT_EQ(m->BeginRead(KBasicString(u"NOTICE")), 0);
    EXPECT_EQ(m->BeginRead(KBasicString(u"MISSING")), -1);  // clears the selection
    EXPECT_EQ(m->GetNextRow(row), -1);
    // A failed GetNextRow leaves the caller's string as it was, so the return value has to be
    // checked before the row is used.
    EXPECT_EQ(row, u"keep");
}

TEST_F(SmallManagers, MultiRowMissingOrDamagedFile) {
    SetRegion(0, 0);
    // File 3 is left out, and the logged path below names exactly that one.
    for (int i = 0; i < GameTreeWriter::kMultiRowFileCount; ++i)
        if (i != 3) tree.Write(GameTreeWriter::MultiRowFilePath(i, 0, 0), GameTreeWriter::BuildMultiRowFile({}));
    KLogCapture log;
    EXPECT_EQ(CMultiRowDataManager::Instance()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CMultiRowDataManager::Init() OpenResultName = "
                             u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R0\\L0\\CountryWarDes_R0_L0.dat\n"))
        << log.Dump();

    // File 3 now exists, so this second failure comes from its row of 5000 characters and not from
    // a missing file.
    tree.Write(GameTreeWriter::MultiRowFilePath(3, 0, 0),
               GameTreeWriter::BuildMultiRowFile({{"LONG", {std::string(5000, 'y')}}}));
    EXPECT_EQ(CMultiRowDataManager::Instance()->Init(), -1);
}

// --- pre-drawn random numbers --------------------------------------------------

TEST_F(SmallManagers, ProbabilityTable) {
    tree.Write(kProbability, Numbers(InOrder()));
    // A fixed seed before Init() makes draws from the platform's generator repeat from run to run.
    Platform::SRand(7);
    CProbabilityManager* p = CProbabilityManager::Instance();
    ASSERT_EQ(p->Init(), 0);
    EXPECT_GE(p->m_nNumberCursor, 0);
    EXPECT_LE(p->m_nNumberCursor, Platform::kRandMax);
    // The fractions lie above 0 and up to 1 inclusive, so code that divides by one or takes its
    // logarithm does not meet zero.
    for (float f : p->m_aFractions) {
        ASSERT_GT(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }

    // The table holds 1..100000 in order here, so each answer is known.
    p->m_nNumberCursor = 0;
    // The cursor moves before the entry is read, so entry 0 is skipped from a cursor of 0. The
    // range 0 to 9 has ten values: 0 + 2 % 10 = 2.
    EXPECT_EQ(p->GetRandomNumber(0, 9), 2);    // entry 1 holds 2
    // The bounds may come in either order; 10 and 1 mean 1 to 10.
    EXPECT_EQ(p->GetRandomNumber(10, 1), 4);   // entry 2 holds 3: 1 + 3 % 10
    EXPECT_EQ(p->GetRandomNumber(5, 5), 5);    // the cursor still moves
    EXPECT_EQ(p->m_nNumberCursor, 3);
    // 99999 is the last index. The next step wraps to 0, and 0 + 1 % 1001 = 1.
    p->m_nNumberCursor = 99999;
    EXPECT_EQ(p->GetRandomNumber(0, 1000), 1);  // wraps to entry 0, which holds 1
    // The cursor is now at entry 1, which holds 2. This range has 2^32 values, one more than 32
    // bits can hold, so its width has to be computed in a wider type; otherwise it would become 0
    // and the remainder would be undefined.
    EXPECT_EQ(p->GetRandomNumber(INT32_MIN, INT32_MAX), INT32_MIN + 2);

    // The fraction cursor also moves first: from the last index it wraps to 0 and returns the
    // fraction there.
    p->m_nFractionCursor = CProbabilityManager::kFractionCount - 1;
    EXPECT_EQ(p->GetNextFraction(), p->m_aFractions[0]);
    EXPECT_EQ(p->m_nFractionCursor, 0);
}

TEST_F(SmallManagers, ProbabilitySampleTableIsAPermutation) {
    const std::vector<uint8_t> bytes = GameTreeWriter::BuildProbabilityTable();
    ASSERT_EQ(bytes.size(), 400000u);
    tree.Write(kProbability, bytes);
    // Init() does the permutation check itself, as it refuses repeated and out-of-range values.
    // The loop below only confirms that the answers stay within the bounds.
    ASSERT_EQ(CProbabilityManager::Instance()->Init(), 0);
    CProbabilityManager* p = CProbabilityManager::Instance();
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = p->GetRandomNumber(10, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
    }
}

TEST_F(SmallManagers, DamagedProbabilityTables) {
    std::vector<int32_t> twice = InOrder();
    twice[100] = 7;  // 7 twice, 101 missing
    std::vector<int32_t> zero = InOrder();
    zero[5] = 0;
    std::vector<int32_t> large = InOrder();
    large[5] = 100001;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Separates a file that is absent (message 2) from one that is there but empty (message
        // 3). The short table is one byte under 400000 and full of repeats, yet it also gives
        // message 3, so the size is checked before the values.
        bool write;
        const char16_t* message;
    };
    const Case cases[] = {
        {"missing", {}, false, u"CProbabilityManager::Init() 2 ERROR!!!ERROR!!!ERROR!!!\n"},
        {"short", std::vector<uint8_t>(399999, 1), true, u"CProbabilityManager::Init() 3 ERROR!!!ERROR!!!ERROR!!!\n"},
        {"empty", {}, true, u"CProbabilityManager::Init() 3 ERROR!!!ERROR!!!ERROR!!!\n"},
        {"repeated", Numbers(twice), true, u"CProbabilityManager::Init() 4 ERROR!!!ERROR!!!ERROR!!!\n"},
        {"zero", Numbers(zero), true, u"CProbabilityManager::Init() 4 ERROR!!!ERROR!!!ERROR!!!\n"},
        {"too large", Numbers(large), true, u"CProbabilityManager::Init() 4 ERROR!!!ERROR!!!ERROR!!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the table of the case before, so that a case which writes nothing finds no file
        // whatever its place in the list.
        std::filesystem::remove(tree.Path(kProbability));
        if (c.write) tree.Write(kProbability, c.bytes);
        KLogCapture log;
        EXPECT_EQ(CProbabilityManager::Instance()->Init(), -1);
        // Comparing the whole list also proves that a failure logs one message and nothing else.
        EXPECT_EQ(log.Messages(), std::vector<std::u16string>{c.message});
    }
    // A manager without a table still answers within its range.
    CProbabilityManager* p = CProbabilityManager::Instance();
    p->m_vecNumbers.Resize(0);
    // With no entries to draw from, the answer is the lower bound.
    EXPECT_EQ(p->GetRandomNumber(3, 8), 3);
}

// --- statistics, placeholder, controller -------------------------------------

TEST_F(SmallManagers, FrameStatisticsStartOfPass) {
    // s refers to the global that the static ProcessStart() works on, so values set through it are
    // the ones the call sees.
    CEngineStats& s = g_EngineStats;
    s.m_dKeyboardProcessTime = 1.0;
    s.m_dMouseProcessTime = 1.0;
    s.m_nStaticMeshActorCount = s.m_nStaticMeshTriangleCount = 3;
    s.m_nAnimMeshActorCount = s.m_nAnimMeshTriangleCount = 3;
    s.m_nSkeletalActorCount = s.m_nSkeletalTriangleCount = 3;
    s.m_nTerrainTriangleCount = 3;
    s.m_nEmitterActorCount = 3;
    s.m_nTotalActorCount = 9;
    s.m_dRenderTime = 0.5;
    s.m_nFrameRate = 60;
    CEngineStats::ProcessStart();
    EXPECT_EQ(s.m_dKeyboardProcessTime, 0.0);
    EXPECT_EQ(s.m_dMouseProcessTime, 0.0);
    // Each of these counters was set to 3 above, so one left uncleared would make the sum 3 or
    // more.
    EXPECT_EQ(s.m_nStaticMeshActorCount + s.m_nStaticMeshTriangleCount + s.m_nAnimMeshActorCount +
                  s.m_nAnimMeshTriangleCount + s.m_nSkeletalActorCount + s.m_nSkeletalTriangleCount +
                  s.m_nTerrainTriangleCount + s.m_nEmitterActorCount,
              0);
    // Timings and totals are overwritten by their writers, not cleared here.
    EXPECT_EQ(s.m_nTotalActorCount, 9);
    EXPECT_EQ(s.m_dRenderTime, 0.5);
    EXPECT_EQ(s.m_nFrameRate, 60);
    // Assigning through the reference resets the global itself, so later tests do not inherit
    // these numbers.
    s = CEngineStats();
    EXPECT_EQ(s.m_nFrameRate, 0);
    EXPECT_EQ(s.m_dwTextureVideoMemory, 0u);
}

// The debug overlay's "FPS = N": each full second of frames sets it, from
// the frames' own lengths (the frame timer's clock, not the wall's).
TEST_F(SmallManagers, TheFrameRateIsCountedOverEachSecondOfFrames) {
    CEngineStats& s = g_EngineStats;
    struct Case {
        double frameSeconds;
        int frames;
        int32_t rate;  // after those frames (-1: not set yet, still the old one)
    } const cases[] = {
        {1.0 / 60.0, 61, 60},  // one over: sums of sixtieths may fall just short of 1
        {1.0 / 7.0, 8, 7},
        {0.25, 3, -1},      // three quarters of a second: not yet
        {0.25, 4, 4},       // the fourth makes the second
        {0.375, 3, 3},      // 1.125 s for three frames: 2.67, rounded
        {2.0, 1, 1},        // one long frame: below 1 rounds to 1 (0.5)
        {-1.0, 5, -1},      // lengths that count as 0: frames without time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        // Drops the time and frames still pending from the last case. Three frames of 0.25 leave
        // 0.75 s, and with that carried over the next case would complete its second on its first
        // frame.
        s = CEngineStats();
        // No counted rate is negative, so -1 still standing afterwards means that no second was
        // completed.
        s.m_nFrameRate = -1;
        for (int i = 0; i < c.frames; ++i) CEngineStats::CountFrame(c.frameSeconds);
        EXPECT_EQ(s.m_nFrameRate, c.rate);
    }
    s = CEngineStats();
    // Neither length may count as time. An infinite one would complete a second at once, and a NaN
    // added to the running sum would make each later comparison with it false, stopping the count
    // for good.
    CEngineStats::CountFrame(std::numeric_limits<double>::infinity());
    CEngineStats::CountFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.m_nFrameRate, 0);
    s = CEngineStats();
}

TEST_F(SmallManagers, LevelOfDetailPlaceholder) {
    CLODProcessor* lod = CLODProcessor::Instance();
    EXPECT_EQ(lod->Init(), 0);
    for (int32_t w : lod->m_aWords) EXPECT_EQ(w, 0);
    for (const auto& list : lod->m_vecLists) EXPECT_EQ(list.Count(), 0);
    lod->Destroy();
    // Destroy() ends the singleton itself, so lod must not be used past this point.
    EXPECT_FALSE(CLODProcessor::Exists());
}

TEST_F(SmallManagers, ControllerBaseTakesNothing) {
    // Overrides one handler only. The calls go through a base pointer, so they show both that the
    // override is reached and that the other handlers fall back to the base's 0, meaning the input
    // was not taken.
    struct KeyController : KControllerBase {
        int OnKeyDown(int32_t key) override { return key == 0x1C ? 1 : 0; }
    };
    KeyController controller;
    KControllerBase* base = &controller;
    SClientPoint point{10, 20};
    EXPECT_EQ(base->Init(), 0);
    EXPECT_EQ(base->OnKeyDown(0x1C), 1);
    EXPECT_EQ(base->OnKeyDown(0x01), 0);
    // The key taken on its way down is not taken on its way up: the two handlers are independent.
    EXPECT_EQ(base->OnKeyUp(0x1C), 0);
    EXPECT_EQ(base->OnLButtonDown(&point), 0);
    EXPECT_EQ(base->OnRButtonDBClick(&point), 0);
    EXPECT_EQ(base->OnMouseMove(&point, 1, -1), 0);
    EXPECT_EQ(base->OnMouseWheel(&point, 120), 0);
    EXPECT_EQ(base->OnCommand(1, 2), 0);
    // These four calls return nothing to compare; it is enough that the base provides them and
    // that they come back.
    base->Tick(0.016);
    base->UpdateCursorState(&point);
    base->OnInputLock();
    base->Destroy();
    // The handlers were given a pointer to the caller's point, and the base leaves its x as it
    // was.
    EXPECT_EQ(point.x, 10);
}

}  // namespace
