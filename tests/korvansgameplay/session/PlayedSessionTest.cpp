// The played sessions (tools/session/*.session) run as a player meets the
// client: the tree builder writes a fresh sample tree, the local test server
// runs with its record, and the real client plays the step list through
// the platform's scripted input (tools/session/run-session). A session
// fails on a failed step, an ERROR or FATAL line of the client's log that
// the session does not expect, or a step past its limit; the limits count
// main-loop passes, and the one wall-clock limit catches a client that
// stops passing, so nothing here depends on the machine's speed.
//
// Below them, the step list's reading, the window tree's paths, the
// record's lines and the driver's own steps, against a client of the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SessionWorldEntry.h"
#include "PlatformInput.h"
#include "PlatformWindow.h"
#include "LoginService.h"
#include "MissionWorld.h"
#include "MonsterBookWorld.h"
#include "SanitizerReports.h"
#include "ScriptedWindow.h"
#include "ProgressWorld.h"
#include "SessionWorld.h"
#include "SessionDriver.h"
#include "SessionImage.h"
#include "SessionScript.h"
#include "SessionWindowTree.h"
#include "TestPaths.h"
#include "bridge/SpawnMessages.h"
#include "login/LoginMessages.h"
#include "pawn/WarpMessages.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVANS_SESSION_SLOW_BUILD 1
#define KORVANS_SESSION_LEAK_CHECK 1
#elif defined(__SANITIZE_THREAD__)
// GCC's thread sanitizer build: as slow, and a slow pass holds less game time.
#define KORVANS_SESSION_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVANS_SESSION_SLOW_BUILD 1
#endif
#if __has_feature(address_sanitizer)
#define KORVANS_SESSION_LEAK_CHECK 1
#endif
#endif

namespace {

// ---- the step list -----------------------------------------------------------------------

TEST(PlayedSessionScript, StepsOptionsStagesAndQuotedTextsAreRead) {
    const std::string text =
        "# a comment\n"
        "server --login-refuse 4:7\n"
        "allow-log \"a text = with spaces\"\n"
        "stage login\n"
        "  wait-window KOrvanVerIDDlg timeout=90   # waits\n"
        "type \"say \\\"hi\\\"\"\n"
        "click KOrvanSelectVWDlg/\"Leave game\"\n"
        "wait-message game 35 1 match=\"03 00 23 01 ..\"\n"
        "stage walk\n"
        "key Enter Escape\n";
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript(text, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 5u);  // server, allow-log and stage are no steps
    EXPECT_EQ(steps[0].strVerb, "wait-window");
    EXPECT_EQ(steps[0].strStage, "login");
    EXPECT_EQ(steps[0].nLine, 5);
    EXPECT_DOUBLE_EQ(steps[0].dTimeoutSeconds, 90.0);
    EXPECT_EQ(steps[1].vecArgs, (std::vector<std::string>{"say \"hi\""}));
    EXPECT_EQ(steps[2].vecArgs, (std::vector<std::string>{"KOrvanSelectVWDlg/\"Leave game\""}));
    ASSERT_NE(steps[3].Option("match"), nullptr);
    EXPECT_EQ(*steps[3].Option("match"), "03 00 23 01 ..");
    EXPECT_EQ(steps[4].strStage, "walk");
    EXPECT_EQ(steps[4].vecArgs.size(), 2u);
}

TEST(PlayedSessionScript, AMisspeltOrIllFormedStepIsAnErrorNamingItsLine) {
    struct Case {
        const char* line;
        const char* says;
    } const cases[] = {
        {"wait-windw KOrvanVerIDDlg", "unknown step 'wait-windw'"},
        {"click", "'click' takes 1 to 2 arguments, not 0"},
        {"click A/B left", "click takes 'right', 'shift'"},
        {"click A/B shift until=x", "a shift click takes no until="},
        {"click-at A/B 1 2 shift", "click-at takes 'right' or nothing after the point"},
        {"assert-state play", "assert-state takes start, login, spawn, playing"},
        {"wait-window A sometimes", "shown or hidden"},
        {"assert-button A/B pressed", "enabled or disabled"},
        {"assert-button A/B", "'assert-button' takes 2 arguments"},
        {"wait-message chat 35 1", "the game or the login server"},
        {"wait-message game 300 1", "from 0 to 255"},
        {"wait-message game 35 1 match=0g", "whole bytes"},
        {"wait-message game 35 1 match=031", "whole bytes"},
        {"type \"open", "a quote is not closed"},
        {"key Enter timeout=0", "timeout needs seconds"},
        {"frames 0", "frames needs a count"},
        {"pace slow", "pace takes on or off"},
        {"pace", "'pace' takes 1 argument"},
        {"wheel A/B 0", "notches"},
        {"screenshot ../up", "letters, digits"},
        {"type hello colour=red", "takes no option 'colour'"},
        {"click-ground 1 north", "needs numbers"},
        {"key W hold=0", "hold needs a count of passes"},
        {"click A/B hold=3", "takes no option 'hold'"},
        {"assert-text A/B \"x\" part=yes", "part takes 1"},
        {"assert-no-text A/B \"x\" part=1", "takes no option 'part'"},
        {"assert-visible", "'assert-visible' takes 1 argument"},
        {"assert-visible A B", "'assert-visible' takes 1 argument"},
        {"assert-visible A share=0", "share needs a share of the pixels from 0.001 to 1"},
        {"assert-visible A share=1.5", "share needs a share"},
        {"assert-visible A tolerance=255", "tolerance needs a whole difference"},
        {"assert-visible A tolerance=2.5", "tolerance needs a whole difference"},
        {"assert-visible A mask=\"0,0,1,1\"", "takes no option 'mask'"},
        {"assert-shot ../map", "letters, digits"},
        {"assert-shot map share=-0.1", "share needs a share of the pixels from 0 to 1"},
        {"assert-shot map mask=\"0,0,10\"", "mask needs rectangles"},
        {"assert-shot map mask=\"0,0,0,10\"", "mask needs rectangles"},
        {"assert-shot map mask=\"a,0,5,10\"", "mask needs rectangles"},
        {"assert-shot map mask=", "mask needs rectangles"},
    };
    for (const Case& c : cases) {
        std::vector<SSessionStep> steps;
        std::string error;
        EXPECT_FALSE(ParseSessionScript(std::string("end\n") + c.line + "\n", &steps, &error)) << c.line;
        EXPECT_NE(error.find("line 2: "), std::string::npos) << c.line << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
    }
    std::vector<SSessionStep> steps;
    std::string error;
    EXPECT_FALSE(ParseSessionScript("# nothing\nstage a\n", &steps, &error));
    EXPECT_NE(error.find("no steps"), std::string::npos);
}

TEST(PlayedSessionScript, AnIncludeReadsTheNamedFileInItsPlaceAndRefusesAMissingFileOrALoop) {
    const std::map<std::string, std::string> files = {
        {"enter.steps", "stage enter\nserver --world-den-wolf\nclick A/B\ninclude walk.steps\nframes 2\n"},
        {"walk.steps", "# the walk\nkey S hold=3\n"},
        {"loop-a.steps", "frames 1\ninclude loop-b.steps\n"},
        {"loop-b.steps", "include loop-a.steps\n"},
        {"bad.steps", "frames 1\nfrmes 2\n"},
    };
    const SessionIncludeReader reader = [&](const std::string& name, std::string* text) {
        auto it = files.find(name);
        if (it == files.end()) return false;
        *text = it->second;
        return true;
    };
    // Nested: the included steps in place, each with its file and line; the
    // stage heading of an included file goes on below the include.
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("include enter.steps\nstage fight\nend\n", reader, &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].strVerb, "click");
    EXPECT_EQ(steps[0].Where(), "enter.steps line 3");
    EXPECT_EQ(steps[0].strStage, "enter");
    EXPECT_EQ(steps[1].strVerb, "key");
    EXPECT_EQ(steps[1].Where(), "walk.steps line 2");
    EXPECT_EQ(steps[1].strStage, "enter");
    EXPECT_EQ(steps[2].Where(), "enter.steps line 5");
    EXPECT_EQ(steps[3].Where(), "line 3");
    EXPECT_EQ(steps[3].strStage, "fight");
    struct Case {
        const char* text;
        const char* says;
    } const cases[] = {
        {"frames 1\ninclude gone.steps\n", "line 2: include: no step list gone.steps beside this one"},
        {"include loop-a.steps\n", "line 1: loop-a.steps line 2: loop-b.steps line 1: include loop-a.steps inside itself"},
        {"include bad.steps\n", "line 1: bad.steps line 2: unknown step 'frmes'"},
        {"include ../first.session\n", "line 1: include takes a file beside the step list"},
        {"include sub/walk.steps\n", "line 1: include takes a file beside the step list"},
        {"include .hidden\n", "line 1: include takes a file beside the step list"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseSessionScript(c.text, reader, &steps, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
    // A text without a folder refuses an include; the same file twice in a
    // row is no loop.
    EXPECT_FALSE(ParseSessionScript("include walk.steps\n", &steps, &error));
    EXPECT_NE(error.find("line 1: include needs the step list's file"), std::string::npos) << error;
    ASSERT_TRUE(ParseSessionScript("include walk.steps\ninclude walk.steps\n", reader, &steps, &error)) << error;
    EXPECT_EQ(steps.size(), 2u);
}

TEST(PlayedSessionScript, AStepListFileReadsItsIncludesFromItsOwnFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvans-session-include-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "main.session") << "include prelude.steps\nend\n";
    std::ofstream(folder / "prelude.steps") << "stage login\nframes 3\n";
    std::ofstream(folder / "self.session") << "frames 1\ninclude self.session\n";
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ReadSessionScriptFile((folder / "main.session").string(), &steps, &error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].Where(), "prelude.steps line 2");
    EXPECT_EQ(steps[0].strStage, "login");
    // The file itself counts as being read: including it is a loop.
    EXPECT_FALSE(ReadSessionScriptFile((folder / "self.session").string(), &steps, &error));
    EXPECT_NE(error.find("line 2: include self.session inside itself"), std::string::npos) << error;
    std::filesystem::remove(folder / "prelude.steps");
    EXPECT_FALSE(ReadSessionScriptFile((folder / "main.session").string(), &steps, &error));
    EXPECT_NE(error.find("no step list prelude.steps"), std::string::npos) << error;
    EXPECT_FALSE(ReadSessionScriptFile((folder / "none.session").string(), &steps, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(PlayedSessionScript, TheScreenChecksTakeTheirSharesTolerancesAndMasks) {
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("assert-visible KKeyPad\n"
                                   "assert-visible KOrvanSystemDlg/\"Interface\" share=0.05 tolerance=0\n"
                                   "assert-shot map-1 tolerance=254 share=0 mask=\"0,0,1024,116 400,140,224,150\"\n"
                                   "assert-shot login timeout=30\n",
                                   &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].vecArgs, (std::vector<std::string>{"KOrvanSystemDlg/\"Interface\""}));
    EXPECT_EQ(*steps[1].Option("share"), "0.05");
    std::vector<SSessionRect> mask;
    ASSERT_TRUE(ReadSessionRects(*steps[2].Option("mask"), &mask));
    ASSERT_EQ(mask.size(), 2u);
    EXPECT_EQ(mask[1].x, 400);
    EXPECT_EQ(mask[1].h, 150);
    EXPECT_DOUBLE_EQ(steps[3].dTimeoutSeconds, 30.0);
}

// ---- the pictures of the screen checks -------------------------------------------------------

SSessionImage Filled(int32_t w, int32_t h, uint32_t argb) {
    SSessionImage image;
    image.nWidth = w;
    image.nHeight = h;
    image.vecArgb.assign(size_t(w) * size_t(h), argb);
    return image;
}

TEST(PlayedSessionImage, AFrameMatchesItsReferenceWithinItsToleranceShareAndMask) {
    const SSessionImage reference = Filled(20, 10, 0xFF405060u);
    SSessionImage frame = reference;
    // 10 of 200 pixels (5%) off by 30 in green; one more off by 100 in red.
    for (int32_t x = 0; x < 10; ++x) frame.vecArgb[size_t(x)] = 0xFF407E60u;
    frame.vecArgb[199] = 0xFFA45060u;
    struct Case {
        int32_t tolerance;
        double share;
        std::vector<SSessionRect> mask;
        bool passes;
        int64_t differing;
        int64_t compared;
    } const cases[] = {
        {48, 0.01, {}, true, 1, 200},                        // only the red pixel is past the tolerance
        {29, 0.01, {}, false, 11, 200},                      // a tolerance below 30 sees the green row
        {29, 0.06, {}, true, 11, 200},                       // ... which a share of 6% allows
        {100, 0.0, {}, true, 0, 200},                        // a difference of exactly the tolerance is no difference
        {29, 0.0, {{0, 0, 10, 1}, {19, 9, 1, 1}}, true, 0, 189},  // the mask leaves both out
        {29, 0.0, {{0, 0, 5, 1}}, false, 6, 195},
    };
    for (const Case& c : cases) {
        SSessionShotCompare how;
        how.nTolerance = c.tolerance;
        how.dShare = c.share;
        how.vecMask = c.mask;
        const SSessionShotResult r = CompareSessionShot(frame, reference, how);
        EXPECT_EQ(r.bPassed, c.passes) << c.tolerance << " " << c.share << ": " << r.strWhy;
        EXPECT_EQ(r.nDiffering, c.differing) << c.tolerance << " " << c.share;
        EXPECT_EQ(r.nCompared, c.compared) << c.tolerance << " " << c.share;
        ASSERT_EQ(r.Difference.nWidth, 20);
        // Differences are red, masked pixels dark blue, the rest grey.
        if (c.differing > 0) EXPECT_EQ(r.Difference.At(19, 9) & 0x00FFFFu, 0u);
    }
    SSessionShotCompare how;
    how.nTolerance = 29;
    how.dShare = 0.01;
    const SSessionShotResult failed = CompareSessionShot(frame, reference, how);
    EXPECT_NE(failed.strWhy.find("5.50% of 200 pixels differ by more than 29 (at most 1.00% may)"), std::string::npos)
        << failed.strWhy;
}

TEST(PlayedSessionImage, ASizeMismatchOrAMissingReferenceFailsWithWhatWasFound) {
    const SSessionShotResult r = CompareSessionShot(Filled(20, 10, 0xFF000000u), Filled(10, 10, 0xFF000000u), {});
    EXPECT_FALSE(r.bPassed);
    EXPECT_TRUE(r.Difference.Empty());
    EXPECT_EQ(r.strWhy, "the frame is 20x10, the reference 10x10");
    EXPECT_FALSE(CompareSessionShot(Filled(20, 10, 0), SSessionImage{}, {}).bPassed);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvans-session-refs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    SSessionImage read;
    std::string error;
    EXPECT_FALSE(ReadSessionPng(folder / "map.png", &read, &error));
    EXPECT_NE(error.find("no reference image"), std::string::npos) << error;
    // A file that is no picture is refused with a reason, not a crash.
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "bad.png", std::ios::binary);
        out << "\x89PNG\r\n\x1a\nnot a picture";
    }
    EXPECT_FALSE(ReadSessionPng(folder / "bad.png", &read, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    // Written and read back: the same pixels (the folder is made).
    SSessionImage image = Filled(7, 3, 0xFF102030u);
    image.vecArgb[5] = 0xFFFF00FFu;
    ASSERT_TRUE(WriteSessionPng(folder / "new" / "map.png", image, &error)) << error;
    ASSERT_TRUE(ReadSessionPng(folder / "new" / "map.png", &read, &error)) << error;
    EXPECT_EQ(read.nWidth, 7);
    EXPECT_EQ(read.vecArgb, image.vecArgb);
    std::filesystem::remove_all(folder);
}

TEST(PlayedSessionImage, HalvingAveragesEachTwoByTwoAndTheShareCountsOnlyTheRectangle) {
    SSessionImage image = Filled(5, 4, 0xFF000000u);
    image.vecArgb[0] = 0xFFFF0000u;  // one of the first block's four pixels red
    const SSessionImage half = HalveSessionImage(image);
    ASSERT_EQ(half.nWidth, 2);  // the odd last column goes
    ASSERT_EQ(half.nHeight, 2);
    EXPECT_EQ(half.At(0, 0), 0xFF400000u);
    EXPECT_EQ(half.At(1, 1), 0xFF000000u);
    // The share within a window's rectangle (clipped to the frame).
    const SSessionImage without = Filled(10, 10, 0xFF000000u);
    SSessionImage with = without;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 10; ++x) with.vecArgb[size_t(y * 10 + x)] = 0xFFFFFFFFu;
    int64_t pixels = 0;
    EXPECT_DOUBLE_EQ(SessionDifferingShare(with, without, {0, 0, 10, 4}, 16, &pixels), 0.5);
    EXPECT_EQ(pixels, 40);
    EXPECT_DOUBLE_EQ(SessionDifferingShare(with, without, {5, -5, 20, 10}, 16, &pixels), 0.4);  // clipped to 5x5, two rows white
    EXPECT_EQ(pixels, 25);
    EXPECT_DOUBLE_EQ(SessionDifferingShare(with, without, {0, 2, 10, 8}, 16), 0.0);
    EXPECT_LT(SessionDifferingShare(with, without, {20, 20, 5, 5}, 16), 0.0);  // off the frame
    EXPECT_LT(SessionDifferingShare(with, Filled(5, 5, 0), {0, 0, 5, 5}, 16), 0.0);
}

TEST(PlayedSessionScript, EveryCheckedInSessionReads) {
    for (const auto& entry : std::filesystem::directory_iterator(KorvansSourceDir() / "tools" / "session")) {
        if (entry.path().extension() != ".session") continue;
        const std::string name = entry.path().filename().string();
        std::vector<SSessionStep> steps;
        std::string error;
        EXPECT_TRUE(ReadSessionScriptFile(entry.path().string(), &steps, &error)) << name << ": " << error;
        ASSERT_FALSE(steps.empty()) << name;
        EXPECT_EQ(steps.back().strVerb, "end") << name << ": a session ends with the client";
    }
}

// ---- the window tree ---------------------------------------------------------------------

constexpr char kDump[] =
    "KOrvanVerIDDlg kind=0x0007 layer=2 shown pos=362,440 size=300x160\n"
    "  KEdit shown pos=452,500 size=180x20 focus edit=\"*****\"\n"
    "  KEdit hidden pos=452,300 size=180x20 edit=\"\"\n"
    "  KEdit shown pos=452,470 size=180x20 edit=\"tester\"\n"
    "  KButton shown pos=472,560 size=85x24 disabled \"Log \\\"in\\\"\"\n"
    "KOrvanSelectVWDlg kind=0x0009 layer=0 hidden pos=312,200 size=400x360\n"
    "  KListCtrl shown pos=322,210 size=180x300\n"
    "    row 0 pos=322,210 size=84x27 \"Sample\"\n"
    "    row 1 pos=322,237 size=61x27 selected \"Duel\" \"PK\"\n";

TEST(PlayedSessionTree, PathsGoByReadingOrderShownChildrenTextsAndRows) {
    CSessionWindowTree tree;
    tree.Read(kDump);
    ASSERT_EQ(tree.TopLevel().size(), 2u);
    // KEdit#0 is the upper shown edit, whatever the children's order; the
    // hidden one does not count.
    const SSessionWindow* account = tree.Find("KOrvanVerIDDlg/KEdit#0");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->y, 470);
    EXPECT_TRUE(account->HasText("tester"));
    const SSessionWindow* password = tree.Find("KOrvanVerIDDlg/KEdit#1");
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->bFocus);
    EXPECT_EQ(tree.Find("KOrvanVerIDDlg/KEdit#2"), nullptr);
    const SSessionWindow* button = tree.Find("KOrvanVerIDDlg/\"Log \"in\"\"");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->bDisabled);
    // Rows by number and by text; a hidden dialog hides what is in it.
    const SSessionWindow* duel = tree.Find("KOrvanSelectVWDlg/KListCtrl/row\"Duel\"");
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->nRow, 1);
    EXPECT_TRUE(duel->bSelected);
    EXPECT_FALSE(duel->bVisible);
    EXPECT_EQ(tree.Find("KOrvanSelectVWDlg/KListCtrl#0/row#0")->y, 210);
    EXPECT_EQ(tree.Find("KOrvanSelectVWDlg/KListCtrl")->RowCount(), 2);
    EXPECT_TRUE(tree.Find("KOrvanSelectVWDlg")->HasTextBelow("PK"));
    // A part of a text counts only when asked for.
    EXPECT_FALSE(account->HasText("test"));
    EXPECT_TRUE(account->HasText("test", true));
    EXPECT_FALSE(account->HasText("testers", true));
    std::string why;
    EXPECT_EQ(tree.Find("KOrvanSelectVWDlg/KButton", &why), nullptr);
    EXPECT_NE(why.find("nothing matches 'KButton'"), std::string::npos) << why;
    EXPECT_EQ(tree.Find("KNoSuchDlg", &why), nullptr);
    EXPECT_NE(why.find("no dialog KNoSuchDlg"), std::string::npos) << why;
}

// The texts a window paints itself follow the word "drawn": a window with
// them alone keeps its place and shown state, and its texts are found.
TEST(PlayedSessionTree, TextsAfterDrawnAreTheWindowsTexts) {
    struct SCase {
        const char* line;
        std::vector<std::string> texts;
    };
    const SCase cases[] = {
        {"KOrvanStateDlg kind=0x0102 layer=2 shown pos=4,5 size=300x120 drawn \"Hero\" \"1\"\n", {"Hero", "1"}},
        {"KOrvanStateDlg kind=0x0102 layer=2 shown pos=4,5 size=300x120 \"x\" drawn \"Lv \\\"1\\\"\"\n", {"x", "Lv \"1\""}},
        {"KOrvanStateDlg kind=0x0102 layer=2 shown pos=4,5 size=300x120\n", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line);
        CSessionWindowTree tree;
        tree.Read(c.line);
        const SSessionWindow* state = tree.Find("KOrvanStateDlg");
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->bShown);
        EXPECT_EQ(state->x, 4);
        EXPECT_EQ(state->h, 120);
        EXPECT_EQ(state->vecTexts, c.texts);
    }
}

// A rich editor's lines, as it broke its paragraph at its width, also read
// together as one text: the step help's text is found whole however the
// editor broke it. One line adds nothing; the words "lines" and "drawn"
// inside a text change nothing.
TEST(PlayedSessionTree, AnEditorsLinesReadTogether) {
    struct SCase {
        const char* line;
        std::vector<std::string> texts;
    };
    const SCase cases[] = {
        {"KRichEditor shown pos=1,2 size=30x40 lines \"Walk to the \" \"marked spot.\"\n",
         {"Walk to the ", "marked spot.", "Walk to the marked spot."}},
        {"KRichEditor shown pos=1,2 size=30x40 \"Yes?\" lines \"Yes?\"\n", {"Yes?", "Yes?"}},
        {"KRichEditor shown pos=1,2 size=30x40 \"a \" \"b\" lines \"a \" \"b\" drawn \"c\"\n",
         {"a ", "b", "a ", "b", "c", "a b"}},
        {"KRichEditor shown pos=1,2 size=30x40 \"two lines \" \"drawn \"\n", {"two lines ", "drawn "}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line);
        CSessionWindowTree tree;
        tree.Read(c.line);
        const SSessionWindow* editor = tree.Find("KRichEditor");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->vecTexts, c.texts);
    }
}

// ---- the record and the keys ---------------------------------------------------------------

TEST(PlayedSessionRecord, LinesPatternsAndKeyNames) {
    CSessionDriver::SRecordLine line;
    ASSERT_TRUE(CSessionDriver::ReadRecordLine("game 3 35 1 03002301", &line));
    EXPECT_EQ(line.strServer, "game");
    EXPECT_EQ(line.nMain, 35u);
    EXPECT_EQ(line.vecBytes, (std::vector<uint8_t>{3, 0, 0x23, 1}));
    ASSERT_TRUE(CSessionDriver::ReadRecordLine("login 1 4 0 -", &line));
    EXPECT_TRUE(line.vecBytes.empty());
    for (const char* bad : {"chat 1 2 3 00", "game 1 35 1 0", "game 1 35 1 zz", "game x"})
        EXPECT_FALSE(CSessionDriver::ReadRecordLine(bad, &line)) << bad;
    const std::vector<uint8_t> bytes = {3, 0, 0x23, 1, 1, 9};
    EXPECT_TRUE(CSessionDriver::MatchBytes("03 00 23 01", bytes));
    EXPECT_TRUE(CSessionDriver::MatchBytes("03 .. 23 01 01 09", bytes));
    EXPECT_FALSE(CSessionDriver::MatchBytes("03 00 23 01 03", bytes));
    EXPECT_FALSE(CSessionDriver::MatchBytes("03 00 23 01 01 09 00", bytes));  // longer than the message
    EXPECT_EQ(CSessionDriver::KeyScancode("Enter"), 40u);
    EXPECT_EQ(CSessionDriver::KeyScancode("A"), 4u);
    EXPECT_EQ(CSessionDriver::KeyScancode("0"), 39u);
    EXPECT_EQ(CSessionDriver::KeyScancode("F12"), 69u);
    EXPECT_EQ(CSessionDriver::KeyScancode("F13"), 0u);
    EXPECT_EQ(CSessionDriver::KeyScancode("enter"), 0u);
}

// ---- the driver ----------------------------------------------------------------------------

// A client of the test's: a hidden window, a tree the test sets, no camera.
class FakeSessionClient : public ISessionClient {
public:
    explicit FakeSessionClient(Platform::Window* window) : m_pWindow(window) {}
    Platform::Window* Window() override { return m_pWindow; }
    std::string WindowTree() override { return m_strTree; }
    bool WorldToScreen(float, float, float, bool, int32_t*, int32_t*) override { return false; }
    bool ScreenShot(const std::string& fileName) override {
        m_vecShots.push_back(fileName);
        return true;
    }
    Platform::Window* m_pWindow;
    std::string m_strTree;
    std::vector<std::string> m_vecShots;
};

TEST(PlayedSessionDriver, ClicksGoThroughTheScriptedInputAndWaitsTakeTheRecordInOrder) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() / ("korvans-session-record-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(record);
        out << "game 1 35 1 0300230101\n";
    }
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("click KOrvanVerIDDlg/KEdit#0\n"
                                   "type \"ab\"\n"
                                   "wait-message game 35 1 match=\"03 00 23 01 03\"\n"
                                   "screenshot map\n"
                                   "assert-text KOrvanVerIDDlg/KEdit#0 \"tester\"\n"
                                   "end\n",
                                   &steps, &error))
        << error;
    FakeSessionClient client(window.Get());
    client.m_strTree = kDump;
    SSessionOptions options;
    options.strRecordFile = record.string();
    CSessionDriver driver(steps, options, &client);
    std::vector<Platform::WindowMessage> seen;
    for (int pass = 0; pass < 7; ++pass) {
        driver.BeforePass();
        driver.AfterRender();
        for (const Platform::WindowMessage& m : window.Pump()) seen.push_back(m);
    }
    // The focus as a new window gets it, then the click at the edit's
    // centre (one message a pass), then the text as a person types it: each
    // letter's key down with the letter, and up on the next pass.
    std::vector<uint32_t> kinds;
    for (const auto& m : seen) kinds.push_back(m.message);
    using namespace Platform::WindowMsg;
    EXPECT_EQ(kinds, (std::vector<uint32_t>{FocusGained, MouseMove, ButtonDown, ButtonUp, KeyDown, Char, KeyUp,
                                            KeyDown, Char, KeyUp}));
    std::vector<uint64_t> typed;
    for (const auto& m : seen)
        if (m.message == KeyDown || m.message == Char || m.message == KeyUp) typed.push_back(m.wParam);
    EXPECT_EQ(typed, (std::vector<uint64_t>{4, 'a', 4, 5, 'b', 5}));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1].x, 452 + 90);
    EXPECT_EQ(seen[1].y, 470 + 10);
    // The stop (kind 3) is not there yet: the first leg does not match it.
    EXPECT_EQ(driver.Reports()[2].eResult, ESessionStepResult::Pending);
    {
        std::ofstream out(record, std::ios::app);
        out << "game 1 35 1 0300230103\n";
    }
    for (int pass = 0; pass < 4; ++pass) {
        driver.BeforePass();
        driver.AfterRender();
    }
    EXPECT_EQ(driver.Reports()[2].eResult, ESessionStepResult::Passed);
    EXPECT_EQ(driver.Reports()[2].strDetail, "5 bytes, after 1 other");
    ASSERT_EQ(client.m_vecShots.size(), 1u);
    EXPECT_EQ(client.m_vecShots[0], "../Game/Screenshots/session-04-map.jpg");
    EXPECT_EQ(driver.Reports()[4].eResult, ESessionStepResult::Passed);
    EXPECT_FALSE(driver.Done());  // "end" waits for the client to end
    driver.Finish(true);
    EXPECT_TRUE(driver.Passed());
    std::filesystem::remove(record);
}

// A held key (hold=N) stays down over N passes, then goes up: the movement
// keys are polled once a frame and a key down for one pass only may never
// be seen down.
TEST(PlayedSessionDriver, AHeldKeyStaysDownForItsPassesThenGoesUp) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("key W Enter hold=3\nend\n", &steps, &error)) << error;
    FakeSessionClient client(window.Get());
    client.m_strTree = kDump;
    CSessionDriver driver(steps, SSessionOptions{}, &client);
    std::vector<std::pair<int, uint32_t>> keys;  // pass, message
    for (int pass = 0; pass < 10; ++pass) {
        driver.BeforePass();
        driver.AfterRender();
        for (const Platform::WindowMessage& m : window.Pump())
            if (m.message == Platform::WindowMsg::KeyDown || m.message == Platform::WindowMsg::KeyUp)
                keys.emplace_back(pass, m.message);
    }
    using namespace Platform::WindowMsg;
    EXPECT_EQ(keys, (std::vector<std::pair<int, uint32_t>>{{0, KeyDown}, {3, KeyUp}, {4, KeyDown}, {7, KeyUp}}));
    EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Passed);
}

// `type` types as a person's keys do: each character's key (Shift held
// for a capital or a shifted sign) goes down with its text and up on the
// next pass; a character without a key comes as its text alone; and the
// text comes only while the platform's text input is on, the keys either
// way.
TEST(PlayedSessionDriver, TypedTextGoesKeyByKeyAndItsTextOnlyWhileTextInputIsOn) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    constexpr uint64_t kShift = 225;
    const struct {
        const char* script;
        bool textInput;
        std::vector<std::pair<uint32_t, uint64_t>> messages;  // message, scancode or character
    } cases[] = {
        {"type \"Hi!\"\nend\n", true,
         {{Platform::WindowMsg::KeyDown, kShift}, {Platform::WindowMsg::KeyDown, 11}, {Platform::WindowMsg::Char, 'H'},
          {Platform::WindowMsg::KeyUp, 11}, {Platform::WindowMsg::KeyUp, kShift},
          {Platform::WindowMsg::KeyDown, 12}, {Platform::WindowMsg::Char, 'i'}, {Platform::WindowMsg::KeyUp, 12},
          {Platform::WindowMsg::KeyDown, kShift}, {Platform::WindowMsg::KeyDown, 30}, {Platform::WindowMsg::Char, '!'},
          {Platform::WindowMsg::KeyUp, 30}, {Platform::WindowMsg::KeyUp, kShift}}},
        {"type \"/\xC3\xA9\"\nend\n", true,
         {{Platform::WindowMsg::KeyDown, 56}, {Platform::WindowMsg::Char, '/'}, {Platform::WindowMsg::KeyUp, 56},
          {Platform::WindowMsg::Char, 0xE9}}},
        {"type \"ab\"\nend\n", false,
         {{Platform::WindowMsg::KeyDown, 4}, {Platform::WindowMsg::KeyUp, 4}, {Platform::WindowMsg::KeyDown, 5},
          {Platform::WindowMsg::KeyUp, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<SSessionStep> steps;
        std::string error;
        ASSERT_TRUE(ParseSessionScript(c.script, &steps, &error)) << error;
        FakeSessionClient client(window.Get());
        client.m_strTree = kDump;
        CSessionDriver driver(steps, SSessionOptions{}, &client);
        if (c.textInput)
            Platform::StartTextInput();
        else
            Platform::StopTextInput();
        std::vector<std::pair<uint32_t, uint64_t>> seen;
        for (int pass = 0; pass < 8; ++pass) {
            driver.BeforePass();
            driver.AfterRender();
            for (const Platform::WindowMessage& m : window.Pump())
                if (m.message == Platform::WindowMsg::KeyDown || m.message == Platform::WindowMsg::KeyUp ||
                    m.message == Platform::WindowMsg::Char)
                    seen.emplace_back(m.message, m.wParam);
        }
        EXPECT_EQ(seen, c.messages);
        EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Passed);
    }
    Platform::StartTextInput();
    Platform::ScriptedInput::Reset();
}

// Each step's start goes out as one progress line, with its stage and
// where it was read (an included file's step by its file), as it begins:
// what a stopped session leaves behind (the runner and the ctest wrapper
// print the last one).
TEST(PlayedSessionDriver, TheProgressLineNamesTheStepBegunWithItsStageAndFile) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    const std::map<std::string, std::string> files = {{"walk.steps", "stage walk\nkey W hold=3\n"}};
    const SessionIncludeReader reader = [&](const std::string& name, std::string* text) {
        auto it = files.find(name);
        if (it == files.end()) return false;
        *text = it->second;
        return true;
    };
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("stage fight\nframes 2\ninclude walk.steps\nend\n", reader, &steps, &error)) << error;
    FakeSessionClient client(window.Get());
    client.m_strTree = kDump;
    char lines[4096] = {};
    std::FILE* progressOut = fmemopen(lines, sizeof lines - 1, "w");
    ASSERT_NE(progressOut, nullptr);
    SSessionOptions options;
    options.pProgress = progressOut;
    CSessionDriver driver(steps, options, &client);
    auto last = [&] {
        std::fflush(progressOut);
        std::string text(lines);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    };
    driver.BeforePass();
    EXPECT_EQ(last(), "session: step 1 of 3, stage fight, line 2: frames 2");
    for (int pass = 0; pass < 4; ++pass) {
        driver.AfterRender();
        window.Pump();
        driver.BeforePass();
    }
    EXPECT_EQ(last(), "session: step 2 of 3, stage walk, walk.steps line 2: key W hold=3");
    std::fclose(progressOut);
}

// hover PATH: the mouse just outside the control's corner, then onto its
// centre (a pass each: the control sees the mouse come in), and the step
// waits until a tip window is shown.
TEST(PlayedSessionDriver, AHoverComesIntoTheControlAndWaitsForAShownTip) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("hover KOrvanVerIDDlg/KEdit#0\nassert-text KTip \"Traveller's Sword\"\nend\n",
                                   &steps, &error))
        << error;
    FakeSessionClient client(window.Get());
    client.m_strTree = kDump;
    CSessionDriver driver(steps, SSessionOptions{}, &client);
    std::vector<std::pair<int32_t, int32_t>> moves;
    auto passes = [&](int n) {
        for (int pass = 0; pass < n; ++pass) {
            driver.BeforePass();
            driver.AfterRender();
            for (const Platform::WindowMessage& m : window.Pump())
                if (m.message == Platform::WindowMsg::MouseMove) moves.emplace_back(m.x, m.y);
        }
    };
    passes(5);
    // KEdit#0 stands at (452, 470), 180 x 20.
    EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{450, 468}, {452 + 90, 470 + 10}}));
    EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Pending);
    EXPECT_NE(driver.Reports()[0].strDetail.find("no tip shown over KOrvanVerIDDlg/KEdit#0"), std::string::npos)
        << driver.Reports()[0].strDetail;
    // A hidden tip window is no tip; a shown one ends the wait, and its
    // lines are texts below it.
    struct Case {
        const char* tip;
        ESessionStepResult hover;
    };
    const Case cases[] = {
        {"KTip kind=0x0000 layer=15 hidden pos=0,0 size=1x1\n", ESessionStepResult::Pending},
        {"KTip kind=0x0000 layer=15 shown pos=600,300 size=230x129\n"
         "  KTipContentViewer shown pos=605,305 size=224x123\n"
         "    KViewerLine shown pos=605,305 size=224x18\n"
         "      KSimpleLabel shown pos=605,305 size=153x18 \"Traveller's Sword\"\n",
         ESessionStepResult::Passed},
    };
    for (const Case& c : cases) {
        client.m_strTree = std::string(kDump) + c.tip;
        passes(3);
        EXPECT_EQ(driver.Reports()[0].eResult, c.hover) << c.tip;
    }
    EXPECT_EQ(driver.Reports()[0].strDetail, "KTip at 600,300");
    EXPECT_EQ(driver.Reports()[1].eResult, ESessionStepResult::Passed);
    EXPECT_EQ(moves.size(), 2u) << "no move while it waits";
}

// A waiting step's limit counts the passes it has waited (its timeout=S in
// game time, S / 33 ms passes), never the wall clock: a machine so slow
// that a pass takes a thousand seconds waits as many passes as a fast one.
// `frames N` has no limit. Each step's start goes out as a progress line.
TEST(PlayedSessionDriver, AWaitsLimitCountsPassesAndAFramesStepHasNone) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() / ("korvans-session-limit-" + std::to_string(::getpid()) + ".txt");
    struct Case {
        const char* script;
        double secondsAPass;     // the wall clock between two passes
        int32_t messageAtPass;   // the record gets the awaited line then (-1 never)
        int32_t passes;          // passes run
        ESessionStepResult first;
        int32_t passesBeforeFailing;  // -1: does not fail
        const char* detail;      // part of the first step's detail
    };
    const Case cases[] = {
        {"wait-window KOrvanSelectVWDlg timeout=1\nend\n", 1000.0, -1, 40, ESessionStepResult::Failed, 32,
         "time-out after 31 passes (1.0 s of game time): KOrvanSelectVWDlg is hidden"},
        {"frames 3000\nend\n", 100.0, -1, 3001, ESessionStepResult::Passed, -1, ""},
        {"wait-message game 35 1\nend\n", 10.0, 1500, 1502, ESessionStepResult::Passed, -1, "5 bytes"},
        {"wait-message game 35 1 timeout=2\nend\n", 0.001, -1, 70, ESessionStepResult::Failed, 62,
         "time-out after 61 passes (2.0 s of game time): not received"},
    };
    for (const Case& c : cases) {
        { std::ofstream out(record, std::ios::trunc); }
        std::vector<SSessionStep> steps;
        std::string error;
        ASSERT_TRUE(ParseSessionScript(c.script, &steps, &error)) << error;
        FakeSessionClient client(window.Get());
        client.m_strTree = kDump;  // the world dialog stays hidden
        double now = 0.0;
        char progress[8192] = {};
        std::FILE* progressOut = fmemopen(progress, sizeof progress - 1, "w");
        ASSERT_NE(progressOut, nullptr);
        SSessionOptions options;
        options.strRecordFile = record.string();
        options.fnClock = [&now] { return now; };
        options.dNoFrameSeconds = 0.0;  // no watch: the passes here are as slow as the case says
        options.pProgress = progressOut;
        CSessionDriver driver(steps, options, &client);
        int32_t failedAt = -1;
        for (int32_t pass = 0; pass < c.passes && !driver.Done(); ++pass) {
            if (pass == c.messageAtPass) std::ofstream(record, std::ios::app) << "game 1 35 1 0300230103\n";
            driver.BeforePass();
            driver.AfterRender();
            if (driver.Reports()[0].eResult == ESessionStepResult::Failed && failedAt < 0) failedAt = pass + 1;
            now += c.secondsAPass;
        }
        window.Pump();
        std::fclose(progressOut);
        EXPECT_EQ(driver.Reports()[0].eResult, c.first) << c.script;
        EXPECT_EQ(failedAt, c.passesBeforeFailing) << c.script;
        EXPECT_NE(driver.Reports()[0].strDetail.find(c.detail), std::string::npos)
            << c.script << driver.Reports()[0].strDetail;
        EXPECT_NE(std::string(progress).find("session: step 1 of 2, line 1: "), std::string::npos) << progress;
        if (c.first == ESessionStepResult::Passed) {
            EXPECT_NE(std::string(progress).find("session: step 2 of 2, line 2: end"), std::string::npos) << progress;
            continue;
        }
        EXPECT_EQ(driver.Reports()[1].eResult, ESessionStepResult::NotRun);
        // The summary names the step, its line and why.
        char buffer[8192] = {};
        std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
        ASSERT_NE(out, nullptr);
        driver.PrintSummary(out);
        std::fclose(out);
        const std::string summary(buffer);
        EXPECT_NE(summary.find("(line 1: time-out after"), std::string::npos) << summary;
        EXPECT_NE(summary.find("not run"), std::string::npos) << summary;
        EXPECT_NE(summary.find("0 of 2 steps passed: FAILED"), std::string::npos) << summary;
    }
    std::filesystem::remove(record);
}

// The one wall-clock limit: no main-loop pass for the watch's limit is a
// stuck client, named with the step it stood at, once; passes, however
// slow, keep it quiet.
TEST(PlayedSessionDriver, TheNoFrameWatchCatchesOnlyAClientThatStopsPassing) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("frames 2\nwait-window KOrvanSelectVWDlg\nend\n", &steps, &error)) << error;
    FakeSessionClient client(window.Get());
    client.m_strTree = kDump;
    double now = 100.0;
    std::vector<std::string> stuck;
    SSessionOptions options;
    options.fnClock = [&now] { return now; };
    options.fnStuck = [&stuck](const std::string& why) { stuck.push_back(why); };
    CSessionDriver driver(steps, options, &client);
    std::string why;
    struct Step {
        double advance;  // seconds on the clock, then
        bool pass;       // a pass, or a check of the watch
        bool stuck;      // what the check finds
    };
    const Step script[] = {
        {59.0, false, false},  // the first pass may be a while coming
        {0.0, true, false},   {59.0, true, false}, {59.0, true, false},  // slow passes
        {59.5, false, false}, {0.5, false, true}, {10.0, false, true},
    };
    for (const Step& s : script) {
        now += s.advance;
        if (s.pass) {
            driver.BeforePass();
            driver.AfterRender();
        } else {
            EXPECT_EQ(driver.CheckWatch(&why), s.stuck) << "at " << now;
        }
    }
    window.Pump();
    ASSERT_EQ(stuck.size(), 1u) << "told once";
    EXPECT_EQ(stuck[0], why);
    EXPECT_EQ(why, "no main-loop pass for 60 s (the client is stuck) at step 2 of 3, line 2: wait-window KOrvanSelectVWDlg");
}

// Only the frames a step looks at are drawn: the screenshot's, the screen
// checks' (each frame they look at again), the ground click's cover check;
// a wait, a key or `frames N` looks at none.
TEST(PlayedSessionDriver, OnlyTheFramesAStepLooksAtAreWanted) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("frames 2\nscreenshot map\nkey A\n"
                                   "assert-visible KOrvanVerIDDlg/KEdit#0\nwait-window KOrvanVerIDDlg\nend\n",
                                   &steps, &error))
        << error;
    FakeSessionClient client(window.Get());
    client.m_strTree = kDump;
    CSessionDriver driver(steps, SSessionOptions{}, &client);
    std::vector<bool> wanted;
    for (int pass = 0; pass < 10; ++pass) {
        driver.BeforePass();
        wanted.push_back(driver.WantsFrame());
        driver.AfterRender();
    }
    window.Pump();
    // frames 2 (two passes), the screenshot's frame, the key (down, up, and
    // the pass that ends it), then assert-visible's frame; the fake cannot
    // draw without the edit, so it looks again at every second frame.
    EXPECT_EQ(wanted, (std::vector<bool>{false, false, true, false, false, false, true, false, true, false}));
    EXPECT_EQ(driver.Reports()[1].eResult, ESessionStepResult::Passed);
}

// A client whose loaders are busy for the first few Settled calls.
class LoadingSessionClient : public FakeSessionClient {
public:
    using FakeSessionClient::FakeSessionClient;
    bool Settled(std::string* why) override {
        if (m_nBusyCalls <= 0) return true;
        --m_nBusyCalls;
        *why = "1 loaders busy";
        return false;
    }
    int32_t m_nBusyCalls = 2;
};

// `pace off` lets the passes after it run unpaced until `pace on`; a step
// that looks at a frame there first waits, on paced passes, for the
// loaders, and only then is its frame drawn.
TEST(PlayedSessionDriver, AnUnpacedStretchPacesOnlyTheWaitForTheLoadersBeforeALook) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    struct Case {
        const char* script;
        std::vector<bool> paced, drawn;
    } const cases[] = {
        // Unpaced frames; the screenshot waits two paced passes for the
        // loaders, its frame unpaced; after `pace on` every pass is paced.
        {"pace off\nframes 2\nscreenshot map\npace on\nframes 1\nend\n",
         {false, false, true, true, false, true},
         {false, false, false, false, true, false}},
        // Paced, the screenshot does not wait for the loaders (assert-shot
        // has its own wait for a settled screen).
        {"frames 2\nscreenshot map\nend\n", {true, true, true, true}, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        std::vector<SSessionStep> steps;
        std::string error;
        ASSERT_TRUE(ParseSessionScript(c.script, &steps, &error)) << error;
        LoadingSessionClient client(window.Get());
        client.m_strTree = kDump;
        CSessionDriver driver(steps, SSessionOptions{}, &client);
        std::vector<bool> paced, drawn;
        for (size_t pass = 0; pass < c.paced.size(); ++pass) {
            driver.BeforePass();
            paced.push_back(driver.WantsPace());
            drawn.push_back(driver.WantsFrame());
            driver.AfterRender();
        }
        window.Pump();
        EXPECT_EQ(paced, c.paced) << c.script;
        EXPECT_EQ(drawn, c.drawn) << c.script;
        EXPECT_EQ(client.m_vecShots.size(), 1u) << c.script;
    }
}

// assert-visible on a tutorial pointing effect or a mark the main player
// puts in the scene (the click marker, the target and enemy marks) compares
// the effect's square on the frame with and without it; an effect the
// client does not show fails with the client's why.
class EffectSessionClient : public FakeSessionClient {
public:
    using FakeSessionClient::FakeSessionClient;
    bool DrawWithoutTutorialEffect(int32_t index, SSessionRect* rect, SSessionImage* with, SSessionImage* without,
                                   std::string* why) override {
        m_vecAsked.push_back(std::to_string(index));
        if (index != 0) {
            *why = "the tutorial shows no effect " + std::to_string(index);
            return false;
        }
        Draw(rect, with, without);
        return true;
    }
    bool DrawWithoutSceneMark(const std::string& name, SSessionRect* rect, SSessionImage* with,
                              SSessionImage* without, std::string* why) override {
        m_vecAsked.push_back(name);
        if (name != "click-marker") {
            *why = "the main player shows no " + name;
            return false;
        }
        Draw(rect, with, without);
        return true;
    }
    std::vector<std::string> m_vecAsked;

private:
    static void Draw(SSessionRect* rect, SSessionImage* with, SSessionImage* without) {
        *rect = SSessionRect{100, 100, 48, 48};
        for (SSessionImage* image : {with, without}) {
            image->nWidth = 320;
            image->nHeight = 240;
            image->vecArgb.assign(size_t(320 * 240), 0xFF000000u);
        }
        // The effect lights a 20 x 20 square of its 48 x 48 (17%).
        for (int32_t y = 114; y < 134; ++y)
            for (int32_t x = 114; x < 134; ++x) with->vecArgb[size_t(y * 320 + x)] = 0xFFFFFFFFu;
    }
};

TEST(PlayedSessionDriver, AnAssertOnASceneEffectLooksAtTheEffectsSquare) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    struct Case {
        const char* step;
        ESessionStepResult result;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"assert-visible tutorial-effect#0 share=0.1", ESessionStepResult::Passed, "differs from the frame without it"},
        {"assert-visible tutorial-effect#0 share=0.3 timeout=1", ESessionStepResult::Failed, "needs 30.0%"},
        {"assert-visible tutorial-effect#2 timeout=1", ESessionStepResult::Failed, "shows no effect 2"},
        {"assert-visible click-marker share=0.1", ESessionStepResult::Passed, "click-marker at (124, 124) differs"},
        {"assert-visible click-marker share=0.3 timeout=1", ESessionStepResult::Failed, "needs 30.0%"},
        {"assert-visible target-mark timeout=1", ESessionStepResult::Failed, "shows no target-mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<SSessionStep> steps;
        std::string error;
        ASSERT_TRUE(ParseSessionScript(std::string(c.step) + "\nend\n", &steps, &error)) << error;
        EffectSessionClient client(window.Get());
        client.m_strTree = kDump;
        CSessionDriver driver(steps, SSessionOptions{}, &client);
        for (int32_t pass = 0; pass < 200 && driver.Reports()[0].eResult == ESessionStepResult::Pending; ++pass) {
            driver.BeforePass();
            driver.AfterRender();
        }
        window.Pump();
        EXPECT_EQ(driver.Reports()[0].eResult, c.result);
        EXPECT_NE(driver.Reports()[0].strDetail.find(c.detail), std::string::npos) << driver.Reports()[0].strDetail;
        EXPECT_FALSE(client.m_vecAsked.empty());
    }
}

// wait-player holds the session until the client finds the player among
// the say recipients, its failure telling why; a wait for a message that
// only came in another form names the bytes that came.
class HearerSessionClient : public FakeSessionClient {
public:
    using FakeSessionClient::FakeSessionClient;
    bool PlayerInSayRange(const std::string& name, std::string* why) override {
        m_vecAsked.push_back(name);
        if (!m_bHeard) *why = "no player " + name + " in the main player's level";
        return m_bHeard;
    }
    bool m_bHeard = false;
    std::vector<std::string> m_vecAsked;
};

TEST(PlayedSessionDriver, APlayerWaitHoldsUntilTheSayRangeHoldsHimAndAMissedMessageNamesWhatCame) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() / ("korvans-session-hearer-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(record);
        out << "game 1 20 16 030014100501\n";
    }
    std::vector<SSessionStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSessionScript("wait-player Bob\nwait-message game 20 16 match=\"03 00 14 10 05 02\" timeout=0.1\nend\n",
                                   &steps, &error))
        << error;
    HearerSessionClient client(window.Get());
    client.m_strTree = kDump;
    SSessionOptions options;
    options.strRecordFile = record.string();
    CSessionDriver driver(steps, options, &client);
    for (int pass = 0; pass < 3; ++pass) driver.BeforePass();
    EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Pending);
    EXPECT_EQ(driver.Reports()[0].strDetail, "no player Bob in the main player's level");
    client.m_bHeard = true;
    for (int pass = 0; pass < 2000 && !driver.Done(); ++pass) {
        driver.BeforePass();
        ::usleep(1000);
    }
    EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Passed);
    ASSERT_FALSE(client.m_vecAsked.empty());
    EXPECT_EQ(client.m_vecAsked.front(), "Bob");
    EXPECT_EQ(driver.Reports()[1].eResult, ESessionStepResult::Failed);
    EXPECT_NE(driver.Reports()[1].strDetail.find("1 others did not match; the last began \"03 00 14 10 05 01\""),
              std::string::npos)
        << driver.Reports()[1].strDetail;
    std::filesystem::remove(record);
}

// A client whose camera shows the world point at (100, 80) and whose main
// player's figure is drawn over the pixels of a rectangle of the screen.
class FigureSessionClient : public FakeSessionClient {
public:
    using FakeSessionClient::FakeSessionClient;
    bool WorldToScreen(float, float, float, bool, int32_t* sx, int32_t* sy) override {
        *sx = 100;
        *sy = 80;
        return true;
    }
    bool DrawWithoutPlayer(SSessionImage* with, SSessionImage* without) override {
        if (!m_bDraws) return false;
        *without = SSessionImage{200, 160, std::vector<uint32_t>(200 * 160, 0xFF206020u)};
        *with = *without;
        for (int32_t y = m_Figure.y; y < m_Figure.y + m_Figure.h; ++y)
            for (int32_t x = m_Figure.x; x < m_Figure.x + m_Figure.w; ++x)
                with->vecArgb[size_t(y) * 200 + size_t(x)] = 0xFF2040C0u;
        return true;
    }
    bool m_bDraws = true;
    SSessionRect m_Figure;
};

// click-ground clicks only a point that the main player's own figure does
// not cover on the screen (a person there would click the player): a
// covered point waits, and fails at the step's time-out saying so; a figure
// beside the point, or no frame to look at, lets the click go.
TEST(PlayedSessionDriver, AGroundClickWaitsWhileThePlayersFigureCoversThePoint) {
    ScriptedWindow window;
    if (!window.Get()) GTEST_SKIP() << "no video";
    struct Case {
        const char* name;
        bool draws;
        SSessionRect figure;
        bool clicked;
    } const cases[] = {
        {"the figure over the point", true, {90, 60, 20, 40}, false},
        {"the figure's edge a pixel beside the point", true, {101, 60, 20, 40}, false},
        {"the figure well beside the point", true, {120, 60, 20, 40}, true},
        {"no frame to look at", false, {90, 60, 20, 40}, true},
    };
    for (const Case& c : cases) {
        std::vector<SSessionStep> steps;
        std::string error;
        ASSERT_TRUE(ParseSessionScript("click-ground -100 -150 15 timeout=0.1\nend\n", &steps, &error)) << error;
        FigureSessionClient client(window.Get());
        client.m_strTree = kDump;
        client.m_bDraws = c.draws;
        client.m_Figure = c.figure;
        CSessionDriver driver(steps, SSessionOptions(), &client);
        window.Pump();
        std::vector<uint32_t> kinds;
        for (int pass = 0; pass < 2000 && driver.Reports()[0].eResult == ESessionStepResult::Pending; ++pass) {
            driver.BeforePass();
            driver.AfterRender();
            for (const Platform::WindowMessage& m : window.Pump())
                if (m.message != Platform::WindowMsg::FocusGained && m.message != Platform::WindowMsg::Quit)
                    kinds.push_back(m.message);
            ::usleep(1000);
        }
        using namespace Platform::WindowMsg;
        if (c.clicked) {
            EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Passed) << c.name << ": " << driver.Reports()[0].strDetail;
            EXPECT_EQ(kinds, (std::vector<uint32_t>{MouseMove, ButtonDown, ButtonUp})) << c.name;
        } else {
            EXPECT_EQ(driver.Reports()[0].eResult, ESessionStepResult::Failed) << c.name;
            EXPECT_NE(driver.Reports()[0].strDetail.find("the main player's figure covers the point at 100,80"),
                      std::string::npos)
                << c.name << ": " << driver.Reports()[0].strDetail;
            EXPECT_TRUE(kinds.empty()) << c.name;
        }
    }
}

// ---- the test server's side ---------------------------------------------------------------

TEST(PlayedSessionWorld, TheAcceptedHandshakeEntersTheCharacterAndTheChosenMessageCloses) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    options.closeMain = 35;
    options.closeSub = 1;
    options.closeAfter = 2;
    testserver::SessionWorld world(options);
    // The dispatch login: words 2 and 3 are the character's id.
    testserver::Message login = SessionWorldEntryMessage();
    EXPECT_EQ(testserver::SessionWorld::LoginCharacterId(login), 0x0000000100001234ull);
    const testserver::Reaction entered = world.React(login, true);
    ASSERT_EQ(entered.replies.size(), 30u);
    // Then the player's two pets (82/3: the count at payload 8, then two
    // 336-byte blocks from 12).
    EXPECT_EQ(entered.replies[28], testserver::SessionWorld::OwnPets());
    ASSERT_EQ(entered.replies[28].size(), 4u + 12u + 2u * 336u);
    EXPECT_EQ(entered.replies[28][4 + 8], 2);
    // Last, the sign-in record (79/2: a 20-byte head, 128 flag bytes).
    EXPECT_EQ(entered.replies[29], testserver::ActivityWorld::SignRecord());
    ASSERT_EQ(entered.replies[29].size(), 4u + 20u + 128u);
    EXPECT_EQ((std::vector<uint8_t>(entered.replies[29].begin(), entered.replies[29].begin() + 4)),
              (std::vector<uint8_t>{9, 0, 79, 2}));
    EXPECT_EQ(entered.replies[29][4 + 20], 0x0A);
    const std::vector<uint8_t>& spawn = entered.replies[0];
    ASSERT_EQ(spawn.size(), 4u + 8u + SSPAWNLOGINPLAYERINFO::kBytes);
    EXPECT_EQ((std::vector<uint8_t>(spawn.begin(), spawn.begin() + 4)), (std::vector<uint8_t>{9, 0, 7, 0}));
    EXPECT_EQ(spawn[4], 0x34);
    EXPECT_EQ(spawn[8], 0x01);
    EXPECT_EQ(spawn[4 + 8 + 52 + 7] & 0x80, 0x80);  // flag 63 of group 0: the entering movie was seen
    // A level-1 character (618) in career slot 0 (280) with its learned-skill
    // value 1 (282): the client's statistics follow the slot's career.
    EXPECT_EQ(spawn[4 + 8 + 618], testserver::SessionWorld::kSampleLevel);
    EXPECT_EQ(spawn[4 + 8 + 280], 0);
    EXPECT_EQ(spawn[4 + 8 + 282] | spawn[4 + 8 + 283] << 8, 1);
    EXPECT_EQ(entered.replies[1][2], 36);           // the running speed
    EXPECT_EQ(entered.replies[1][3], 5);
    // Its life and mana: 36/4 types 3 and 4.
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ((std::vector<uint8_t>(entered.replies[i].begin(), entered.replies[i].begin() + 4)),
                  (std::vector<uint8_t>{9, 0, 36, 4}));
        EXPECT_EQ(entered.replies[i][12], i == 2 ? 3 : 4);
    }
    // Full life and mana.
    EXPECT_EQ(entered.replies[2][16] | entered.replies[2][17] << 8, testserver::SessionWorld::kSampleHP);
    EXPECT_EQ(entered.replies[3][16] | entered.replies[3][17] << 8, testserver::SessionWorld::kSampleMP);
    EXPECT_EQ((std::vector<uint8_t>(entered.replies[4].begin(), entered.replies[4].begin() + 4)),
              (std::vector<uint8_t>{9, 0, 7, eSpawnActor_NPCMonster}));  // the wolf
    // The game clock: 73/4 with the minute at payload offset 4.
    EXPECT_EQ(entered.replies[5], (std::vector<uint8_t>{9, 0, 73, 4, 0, 0, 0, 0, 0x40, 0x54, 0x89, 0x00}));
    EXPECT_EQ(testserver::SessionWorld::kSampleGameMinute, 0x00895440u);
    // The backpack: its size (46/5, all 140 slots) and its stacks (46/13).
    EXPECT_EQ(entered.replies[6], (std::vector<uint8_t>{9, 0, 46, 5, 140}));
    EXPECT_EQ(entered.replies[7], world.Items().CountList());
    // Then its two pages that hold items (46/12 kind 63).
    EXPECT_EQ(entered.replies[8], world.Items().PageTransaction(0));
    EXPECT_EQ(entered.replies[9], world.Items().PageTransaction(1));
    // And its payment-unbind and ticket lists (46/22, 46/26).
    EXPECT_EQ(entered.replies[10], world.Items().UnbindList());
    EXPECT_EQ(entered.replies[11], world.Items().TicketList());
    // The storage: its ten page states (44/34) and its whole content (44/11
    // kind 64).
    EXPECT_EQ(entered.replies[12], (std::vector<uint8_t>{9, 0, 44, 34, 10, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(entered.replies[13], world.Storage().LoadTransaction());
    // Then the shortcut links: the 51/0 update of all sixty, for the player.
    const std::vector<uint8_t>& links = entered.replies[14];
    ASSERT_EQ(links.size(), 4u + 492u);
    EXPECT_EQ((std::vector<uint8_t>(links.begin(), links.begin() + 4)), (std::vector<uint8_t>{9, 0, 51, 0}));
    EXPECT_EQ(links[4], 0x34);
    EXPECT_EQ(links[4 + 8], 0);  // the update action
    // Slot 0 (the main bar's F1) links the player's own skill 103 at level 1.
    EXPECT_EQ((std::vector<uint8_t>(links.begin() + 16, links.begin() + 24)),
              (std::vector<uint8_t>{3, 1, 0, 0, 103, 0, 0, 0}));
    // The mission lists: the fixed lists (56/3, action 4, one entry in list
    // 0: slot 0, the wolf hunt 105, nothing killed), the unfixed list (56/4)
    // empty.
    EXPECT_EQ(entered.replies[15], (std::vector<uint8_t>{9, 0, 56, 3, 0, 4, 1, 0, 0, 0, 105, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                          0, 0}));
    EXPECT_EQ(entered.replies[16], (std::vector<uint8_t>{9, 0, 56, 4, 0, 0, 0, 0}));
    // The career slots (36/4 type 44: three slots), then the attribute
    // points (36/4 type 2): nothing invested, a level's five left.
    const int16_t none[5] = {};
    EXPECT_EQ(entered.replies[17], world.Careers().AfterSpawn(none, 5));
    EXPECT_EQ(entered.replies[17][12], 44);
    EXPECT_EQ(entered.replies[17][13], 3);
    EXPECT_EQ(entered.replies[18], testserver::ProgressWorld::Points(0x0000000100001234ull, none, 5));
    // The battleground clock, none running (29/23: remaining at payload 10,
    // total at 12), and the saved mission tips (56/22: the wolf hunt).
    EXPECT_EQ(entered.replies[19], (std::vector<uint8_t>{9, 0, 29, 23, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(entered.replies[20], (std::vector<uint8_t>{9, 0, 56, 22, 1, 0, 105, 0}));
    // Bob beside the spawn point (7/1) and the black list (27/2).
    EXPECT_EQ(entered.replies[21], testserver::ChatWorld::BobSpawn());
    EXPECT_EQ(entered.replies[22], testserver::ChatWorld::BlackList());
    // Then the monster book activated with its three zones open (33/8).
    EXPECT_EQ(entered.replies[25], (std::vector<uint8_t>{9, 0, 33, 8, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 3}));
    // Then the battle record: the score (29/72) and the bonus (29/71).
    EXPECT_EQ(entered.replies[26],
              testserver::ProgressWorld::BattleScore(0x0000000100001234ull, testserver::SessionWorld::kSampleBattleScore));
    EXPECT_EQ(entered.replies[27],
              testserver::ProgressWorld::Bonus(0x0000000100001234ull, testserver::SessionWorld::kSampleBonus));
    EXPECT_EQ((std::vector<uint8_t>(entered.replies[26].begin(), entered.replies[26].begin() + 4)),
              (std::vector<uint8_t>{9, 0, 29, 72}));
    EXPECT_FALSE(entered.close);
    // The function bar's requests are kept whole and in order; others not.
    const std::vector<std::vector<uint8_t>> hud = {{2, 0, 26, 62, 111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                   {3, 0, 28, 1, 1, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1},
                                                   {3, 0, 56, 22, 2, 1, 0x69, 0},
                                                   {3, 0, 28, 3, 0x44, 0x33, 0x22, 0x11, 9, 0, 0, 0}};
    for (const std::vector<uint8_t>& bytes : hud) {
        testserver::Message request;
        request.bytes = bytes;
        world.React(request, false);
        testserver::Message unrelated;
        unrelated.bytes = {3, 0, 28, 2};
        world.React(unrelated, false);
    }
    EXPECT_EQ(world.HudRequests(), hud);
    testserver::Message leg;
    leg.bytes = {3, 0, 35, 1, 1};
    EXPECT_FALSE(world.React(leg, false).close);
    testserver::Message other;
    other.bytes = {3, 0, 35, 2};
    EXPECT_FALSE(world.React(other, false).close);
    EXPECT_TRUE(world.React(leg, false).close);  // the second 35/1
    EXPECT_FALSE(world.React(leg, false).close);
    // A login too short for its words enters no one in particular.
    testserver::Message shortLogin;
    shortLogin.bytes = {4, 0, 1, 5, 1};
    EXPECT_EQ(testserver::SessionWorld::LoginCharacterId(shortLogin), 0u);
}

// The look chosen on the creation screen goes with the character: the login
// service keeps the request's face, hair and hair colour (the character list
// shows them), and the spawn of the entered character carries its type,
// hair colour, face and hair at the record's offsets the main player's pawn
// reads (613, 615-617, 624, 628). A spawn that names no face shows a figure
// without a head.
// The monster book's requests: 33/1 brings the title function and the
// zone's page shown (monster 0 collected, monster 1 seen), 33/3 the monster's details; a zone past
// the book's thirty or another sub command brings nothing.
TEST(PlayedSessionWorld, TheTutorialSpawnComesFirstAndOnlyTheCompletionReportBringsTheWorld) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    options.tutorialSpawn = true;
    // The entered character's look, as the login service keeps it.
    options.character = [](uint64_t, SLoginPlayerInfo& out) {
        out = SLoginPlayerInfo{};
        out.byCharType = 3;
        out.abyHairColor[0] = 10;
        out.abyHairColor[1] = 20;
        out.abyHairColor[2] = 30;
        out.dwFaceID = 0x0102;
        out.dwHairID = 0x0304;
        return true;
    };
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    const testserver::Reaction first = world.React(7, login, true);
    // The tutorial player's spawn alone: 7/4, the id, the 276-byte record
    // with the look in its appearance bytes (from record byte 16).
    ASSERT_EQ(first.replies.size(), 1u);
    const std::vector<uint8_t>& tutorial = first.replies[0];
    ASSERT_EQ(tutorial.size(), 4u + 8u + SSPAWNTUTORIALPLAYERINFO::kBytes);
    EXPECT_EQ((std::vector<uint8_t>(tutorial.begin(), tutorial.begin() + 4)),
              (std::vector<uint8_t>{9, 0, 7, eSpawnActor_TutorialPlayer}));
    EXPECT_EQ(tutorial[4], 0x34);
    EXPECT_EQ(tutorial[8], 0x01);
    const size_t look = 4 + 8 + SSPAWNTUTORIALPLAYERINFO::kAppearanceOffset;
    EXPECT_EQ(tutorial[look + 1], 3);
    EXPECT_EQ((std::vector<uint8_t>(tutorial.begin() + std::ptrdiff_t(look + 3), tutorial.begin() + std::ptrdiff_t(look + 6))),
              (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ(tutorial[look + 12] | tutorial[look + 13] << 8, 0x0102);
    EXPECT_EQ(tutorial[look + 16] | tutorial[look + 17] << 8, 0x0304);
    // While the tutorial runs, nothing but its report is answered: a say
    // line, a walk and another completion sub command bring nothing.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{3, 0, 20, 0x10, 1, 0, 0, 0, 'x', 0},
                                       std::vector<uint8_t>{3, 0, 35, 1, 0, 0, 0, 0},
                                       std::vector<uint8_t>{3, 0, 7, 5, 0, 0, 0, 0}}) {
        testserver::Message m;
        m.bytes = bytes;
        const testserver::Reaction quiet = world.React(7, m, false);
        EXPECT_TRUE(quiet.replies.empty()) << int(bytes[2]) << "/" << int(bytes[3]);
        EXPECT_FALSE(quiet.close);
    }
    // The report (7/4) enters the world as the handshake would have: the
    // world's spawn (7/0) and what follows it.
    testserver::Message report;
    report.bytes = {3, 0, 7, 4, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    const testserver::Reaction entered = world.React(7, report, false);
    ASSERT_EQ(entered.replies.size(), 30u);
    EXPECT_EQ((std::vector<uint8_t>(entered.replies[0].begin(), entered.replies[0].begin() + 4)),
              (std::vector<uint8_t>{9, 0, 7, eSpawnActor_LoginPlayer}));
    EXPECT_EQ(entered.replies[0][4], 0x34);
    // A second report is an ordinary message of the world: no second spawn.
    const testserver::Reaction again = world.React(7, report, false);
    for (const auto& reply : again.replies) EXPECT_FALSE(reply.size() > 3 && reply[2] == 7 && reply[3] == 0);
    // Another session of the same world plays the tutorial again.
    const testserver::Reaction other = world.React(8, login, true);
    ASSERT_EQ(other.replies.size(), 1u);
    EXPECT_EQ(other.replies[0][3], eSpawnActor_TutorialPlayer);
}

TEST(PlayedSessionWorld, TheMonsterBookAnswersItsPageAndMonsterRequests) {
    constexpr uint64_t kId = 0x0000000100001234ull;
    // 36/4 type 9 first: group 5, bit 5 on (the title function), so the
    // book that the page opens shows its title tab.
    const std::vector<uint8_t> kTitles = {9, 0, 36, 4, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 9, 5, 5, 1, 0, 0, 0, 0};
    struct SCase {
        std::vector<uint8_t> request;
        std::vector<std::vector<uint8_t>> replies;
    };
    const SCase cases[] = {
        {{3, 0, 33, 1, 0, 0, 0, 0}, {kTitles, {9, 0, 33, 2, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0x07, 0, 0}}},
        {{3, 0, 33, 1, 2, 0, 0, 0}, {kTitles, {9, 0, 33, 2, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 2, 1, 0, 0, 0x07, 0, 0}}},
        {{3, 0, 33, 3, 0, 1, 0, 0}, {{9, 0, 33, 4, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 0, 1, 2}}},
        {{3, 0, 33, 3, 30, 1, 0, 0}, {}},
        {{3, 0, 33, 5, 0, 1, 2, 0}, {}},
        {{3, 0, 33, 1}, {}},
    };
    for (const SCase& c : cases) {
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(testserver::MonsterBookWorld::React(m, kId, replies), !c.replies.empty());
        EXPECT_EQ(replies, c.replies) << int(c.request[3]);
    }
}

TEST(PlayedSessionWorld, TheEnteredCharactersLookFromItsCreationGoesIntoTheSpawn) {
    testserver::LoginService::Config config;
    for (size_t i = 0; i < config.loginKeys.size(); ++i) config.loginKeys[i] = uint8_t(0x11 * (i % 7) + i);
    config.accounts.push_back(
        {"tester", "secret", {testserver::LoginService::MakeCharacter(u"Hero", 1001, 0, 2)}, std::string()});
    testserver::LoginService service(config);
    constexpr size_t kReplyHeader = 12;  // result, two bytes, the two login words
    // One request; its one reply's result must be success (1).
    auto ask = [&](uint32_t type, const std::vector<uint8_t>& body, std::vector<uint8_t>& reply) {
        CMessageWriter message;
        SLoginRequestHeader header;
        header.dwType = type;
        header.Write(message);
        message.WriteBytes(body.data(), body.size());
        const std::vector<std::vector<uint8_t>> replies = service.Handle(message.Bytes().data(), message.Bytes().size());
        ASSERT_EQ(replies.size(), 1u) << type;
        reply = replies[0];
        CMessageReader reader(reply.data(), reply.size());
        SLoginReplyHeader answer;
        ASSERT_TRUE(answer.Read(reader));
        ASSERT_EQ(answer.sResult, 1) << type;
    };
    std::vector<uint8_t> bytes;
    auto cipher = [&](const std::string& text) {
        std::vector<uint8_t> plain(kLoginCipherBytes, 0);
        std::copy(text.begin(), text.end(), plain.begin());
        return testserver::LoginService::Encipher(config.loginKeys, plain.data(), plain.size());
    };
    std::vector<uint8_t> loginBody(kLoginBodyBytes, 0);
    const std::vector<uint8_t> account = cipher("tester"), password = cipher("secret");
    std::copy(account.begin(), account.end(), loginBody.begin() + eLoginBody_Account);
    std::copy(password.begin(), password.end(), loginBody.begin() + eLoginBody_Password);
    loginBody[eLoginBody_AccountLength] = 6;
    loginBody[eLoginBody_PasswordLength] = 6;
    ASSERT_NO_FATAL_FAILURE(ask(eLoginReq_GameLogin, loginBody, bytes));

    SCreateGamePlayerInfo create;
    const std::u16string name = u"Newbie";
    std::copy(name.begin(), name.end(), create.szName);
    create.byNameLength = uint8_t(name.size());
    create.byCharType = 3;
    create.dwFaceID = 0x00061A81u;
    create.dwHairID = 0x00072B92u;
    create.abyHairColor[0] = 0xC1;
    create.abyHairColor[1] = 0x52;
    create.abyHairColor[2] = 0x23;
    CMessageWriter createBody;
    create.Write(createBody);
    ASSERT_NO_FATAL_FAILURE(ask(eLoginReq_CreateGamePlayer, createBody.Bytes(), bytes));
    CMessageReader createReply(bytes.data() + kReplyHeader, bytes.size() - kReplyHeader);
    SLoginPlayerInfo created;
    ASSERT_TRUE(created.Read(createReply));
    EXPECT_EQ(created.Name(), name);
    const uint64_t newbie = uint64_t(created.dwIDHigh) << 32 | created.dwIDLow;

    ASSERT_NO_FATAL_FAILURE(ask(eLoginReq_GetGamePlayerList, {}, bytes));
    CMessageReader list(bytes.data() + kReplyHeader, bytes.size() - kReplyHeader);
    int32_t count = 0;
    ASSERT_TRUE(list.ReadI32(count));
    ASSERT_EQ(count, 2);
    SLoginPlayerInfo listed[2];
    ASSERT_TRUE(listed[0].Read(list) && listed[1].Read(list));
    for (const SLoginPlayerInfo& player : {created, listed[1]}) {
        EXPECT_EQ(player.Name(), name);
        EXPECT_EQ(player.byCharType, 3);
        EXPECT_EQ(player.dwFaceID, create.dwFaceID);
        EXPECT_EQ(player.dwHairID, create.dwHairID);
        EXPECT_EQ((std::vector<uint8_t>(player.abyHairColor, player.abyHairColor + 3)),
                  (std::vector<uint8_t>{0xC1, 0x52, 0x23}));
    }

    struct Case {
        const char* name;
        uint64_t id;
        bool lookup;
        uint8_t type;
        std::vector<uint8_t> colour;
        uint32_t face, hair;
        std::u16string spawnName;
    };
    const Case cases[] = {
        {"the created character", newbie, true, 3, {0xC1, 0x52, 0x23}, 0x00061A81u, 0x00072B92u, name},
        // Hero, a type 2 (race 1, a man) the server made: the sample's
        // default hair and face of the type (440 and 445).
        {"a character without a chosen look", 1001, true, 2, {0, 0, 0}, 445, 440, u"Hero"},
        {"an id no account holds", 0x0000000100001234ull, true, 0, {0, 0, 0}, 0, 0, u""},
        {"no login service", newbie, false, 0, {0, 0, 0}, 0, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::SessionWorld::Options options;
        options.spawnSample = true;
        if (c.lookup)
            options.character = [&](uint64_t id, SLoginPlayerInfo& out) { return service.CharacterById(id, out); };
        testserver::SessionWorld world(options);
        testserver::Message login;
        login.bytes = {4, 0, 1, 5};
        for (uint32_t word : {0x11u, 0x22u, uint32_t(c.id), uint32_t(c.id >> 32), 0x44u, 0x55u})
            for (int i = 0; i < 4; ++i) login.bytes.push_back(uint8_t(word >> (8 * i)));
        const testserver::Reaction entered = world.React(login, true);
        ASSERT_FALSE(entered.replies.empty());
        const std::vector<uint8_t>& spawn = entered.replies[0];
        ASSERT_EQ(spawn.size(), 4u + 8u + SSPAWNLOGINPLAYERINFO::kBytes);
        const uint8_t* record = spawn.data() + 4 + 8;
        auto le32 = [&](size_t at) {
            return uint32_t(record[at]) | uint32_t(record[at + 1]) << 8 | uint32_t(record[at + 2]) << 16 |
                   uint32_t(record[at + 3]) << 24;
        };
        EXPECT_EQ(record[613], c.type);
        EXPECT_EQ((std::vector<uint8_t>(record + 615, record + 618)), c.colour);
        EXPECT_EQ(le32(624), c.face);
        EXPECT_EQ(le32(628), c.hair);
        EXPECT_EQ(record[612], 0);
        EXPECT_EQ(record[614], 0);
        // The character's name (12: 17 units, zero-ended), which the state
        // window shows on every entry.
        std::u16string spawned;
        for (size_t i = 0; i < SSPAWNLOGINPLAYERINFO::kNameUnits && (record[12 + 2 * i] | record[13 + 2 * i]); ++i)
            spawned.push_back(char16_t(record[12 + 2 * i] | record[13 + 2 * i] << 8));
        EXPECT_EQ(spawned, c.spawnName);
    }
}

// scripts/run makes the sample player a game master (--world-gm-level), so
// that the chat line's game-master commands act for a person; the played
// sessions stay ordinary players.
TEST(PlayedSessionWorld, AGameMastersLevelFollowsTheSpawnOnlyWhenAskedFor) {
    testserver::Message login = SessionWorldEntryMessage();
    for (int level : {0, 1, 255}) {
        SCOPED_TRACE(level);
        testserver::SessionWorld::Options options;
        options.spawnSample = true;
        options.gmLevel = level;
        testserver::SessionWorld world(options);
        const testserver::Reaction entered = world.React(login, true);
        std::vector<std::vector<uint8_t>> gm;
        for (const std::vector<uint8_t>& reply : entered.replies)
            if (reply.size() >= 14 && reply[2] == 36 && reply[3] == 4 && reply[12] == 22) gm.push_back(reply);
        if (level == 0) {
            EXPECT_TRUE(gm.empty());
            continue;
        }
        ASSERT_EQ(gm.size(), 1u);
        EXPECT_EQ(gm[0][4], 0x34);  // the main player's id
        EXPECT_EQ(gm[0][13], level);
        EXPECT_EQ(entered.replies[0][2], 7) << "after the spawn";
    }
}

TEST(PlayedSessionWorld, TheWolfIsHuntedThenFoughtToDeathOnceFromThePlayersPlaceAndLogoutsAreAnswered) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    options.logoutCountDownMs = 1234;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    const uint64_t wolf = testserver::SessionWorld::kWolfId;
    auto withTarget = [](std::vector<uint8_t> bytes, uint64_t target) {
        testserver::Message m;
        m.bytes = std::move(bytes);
        for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(target >> (8 * i)));
        return m;
    };
    auto lock = [&](uint8_t mode, uint64_t target) { return withTarget({3, 0, 43, 0, mode, 0, 0, 0}, target); };
    // The player's blow from server (300, 260) in map units.
    auto blow = [&](uint64_t target) { return withTarget({3, 0, 43, 1, 0x2c, 0x01, 0x04, 0x01}, target); };
    // A blow before the attack order, locking (mode 2), another target or a
    // short message start no fight.
    EXPECT_TRUE(world.React(blow(wolf), false).replies.empty());
    EXPECT_TRUE(world.React(lock(2, wolf), false).replies.empty());
    EXPECT_TRUE(world.React(lock(3, wolf + 1), false).replies.empty());
    testserver::Message shortLock;
    shortLock.bytes = {3, 0, 43, 0, 3};
    EXPECT_TRUE(world.React(shortLock, false).replies.empty());
    // The order: the hunt, for the main player, with the wolf's HP.
    const testserver::Reaction hunt = world.React(lock(3, wolf), false);
    ASSERT_EQ(hunt.replies.size(), 1u);
    EXPECT_EQ((std::vector<uint8_t>(hunt.replies[0].begin(), hunt.replies[0].begin() + 5)),
              (std::vector<uint8_t>{9, 0, 43, 0, 0x34}));
    EXPECT_EQ(hunt.replies[0][4 + 8], 3);
    EXPECT_TRUE(world.React(blow(wolf + 1), false).replies.empty());
    // The first blow in reach: first the wolf's track ball on the player
    // (42/1 cast, launch, result, end on slot 0, the player's id as the
    // target and in the result's one record, 5 HP of skill damage), then
    // three blows from the player's place, each with the wolf's HP after
    // it, then its death.
    const testserver::Reaction answer = world.React(blow(wolf), false);
    ASSERT_EQ(answer.replies.size(), 16u);
    const uint64_t mainId = 0x0000000100001234ull;
    auto u64At = [](const std::vector<uint8_t>& m, size_t at) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(m[at + size_t(i)]) << (8 * i);
        return v;
    };
    const uint8_t phases[] = {0, 16, 32, 17};
    for (size_t i = 0; i < 4; ++i) {
        const std::vector<uint8_t>& use = answer.replies[i];
        SCOPED_TRACE(int(phases[i]));
        ASSERT_EQ(use.size(), 4u + 36u + (phases[i] == 32 ? 28u : 0u));
        EXPECT_EQ(use[2], 42);
        EXPECT_EQ(use[3], 1);
        EXPECT_EQ(u64At(use, 4), wolf);
        EXPECT_EQ(use[4 + 9], 1) << "the use runs";
        EXPECT_EQ(use[4 + 10], 0) << "slot";
        EXPECT_EQ(use[4 + 11], 1) << "level";
        EXPECT_EQ(use[4 + 12], phases[i]);
        EXPECT_EQ(use[4 + 14] | (use[4 + 15] << 8), testserver::SessionWorld::kWolfSkillId);
        EXPECT_EQ(u64At(use, 4 + 20), mainId) << "the target";
        if (phases[i] != 32) continue;
        EXPECT_EQ(use[4 + 13], 1) << "one record";
        EXPECT_EQ(u64At(use, 4 + 36), mainId);
        EXPECT_EQ(int32_t(uint32_t(u64At(use, 4 + 44))), -testserver::SessionWorld::kWolfSkillDamage);
        EXPECT_EQ(use[4 + 52], 2) << "skill damage";
    }
    testserver::Reaction fight;
    fight.replies.assign(answer.replies.begin() + 4, answer.replies.end());
    ASSERT_EQ(fight.replies.size(), 12u);
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t>& attack = fight.replies[size_t(2 * i)];
        ASSERT_EQ(attack.size(), 4u + 8u + 16u);
        EXPECT_EQ((std::vector<uint8_t>(attack.begin(), attack.begin() + 5)), (std::vector<uint8_t>{9, 0, 43, 1, 0x34}));
        EXPECT_EQ((std::vector<uint8_t>(attack.begin() + 16, attack.begin() + 20)),
                  (std::vector<uint8_t>{0x2c, 0x01, 0x04, 0x01}));
        EXPECT_EQ(attack[20], 0x03);  // the wolf's id
        EXPECT_EQ(attack[27], 0x30);
        const std::vector<uint8_t>& hp = fight.replies[size_t(2 * i + 1)];
        EXPECT_EQ((std::vector<uint8_t>(hp.begin(), hp.begin() + 5)), (std::vector<uint8_t>{9, 0, 36, 4, 0x03}));
        EXPECT_EQ(hp[4 + 8], 3);
        EXPECT_EQ(hp[4 + 12], 20 - 10 * i);
    }
    const std::vector<uint8_t>& death = fight.replies[6];
    EXPECT_EQ((std::vector<uint8_t>(death.begin(), death.begin() + 5)), (std::vector<uint8_t>{9, 0, 36, 4, 0x03}));
    EXPECT_EQ(death[4 + 8], 14);
    // Then the loot's notice: 46/47 kind 0, count 1, the head of item 1001
    // (count 1) and no fields.
    const std::vector<uint8_t>& loot = fight.replies[7];
    ASSERT_EQ(loot.size(), 4u + 33u);
    EXPECT_EQ((std::vector<uint8_t>(loot.begin(), loot.begin() + 4)), (std::vector<uint8_t>{9, 0, 46, 47}));
    EXPECT_EQ(loot[4 + 4], 0);
    EXPECT_EQ(loot[4 + 12], 1);
    EXPECT_EQ((std::vector<uint8_t>(loot.begin() + 4 + 16, loot.begin() + 4 + 20)), (std::vector<uint8_t>{0xE9, 0x03, 0, 1}));
    EXPECT_EQ(loot[4 + 32], 0);
    // Last, the wolf's worth for the main player (id 0x1234 in words 2
    // and 3): a level's experience (36/4 type 0: level at 13, change at 16,
    // experience at 20) and its gold (type 1: gold type at 13, amount at 16).
    const std::vector<uint8_t>& exp = fight.replies[8];
    const std::vector<uint8_t>& gold = fight.replies[9];
    ASSERT_GE(exp.size(), 24u);
    ASSERT_GE(gold.size(), 20u);
    EXPECT_EQ((std::vector<uint8_t>(exp.begin(), exp.begin() + 6)), (std::vector<uint8_t>{9, 0, 36, 4, 0x34, 0x12}));
    EXPECT_EQ(exp[12], 0);
    EXPECT_EQ(exp[13], testserver::SessionWorld::kSampleLevelAfterWolf);
    EXPECT_EQ(exp[16], testserver::ProgressWorld::kWolfExp);
    EXPECT_EQ(exp[20], testserver::ProgressWorld::kWolfExp);
    EXPECT_EQ(gold[12], 1);
    EXPECT_EQ(gold[13], 0);
    EXPECT_EQ(gold[16], testserver::ProgressWorld::kWolfGold);
    // And the wolf hunt's progress: 56/2 action 1, slot 0, mission 105, one
    // kill in kill slot 0.
    EXPECT_EQ(fight.replies[10], (std::vector<uint8_t>{9, 0, 56, 2, 0, 1, 0, 0, 0, 0, 105, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0}));
    // The wolf's pelt in the player's own loot buffer: 45 kind 0, added,
    // picture 1, key 1, item 2002. A decision on another key or item is not
    // answered; taking it (45/0) removes it, once.
    EXPECT_EQ(fight.replies[11], (std::vector<uint8_t>{9, 0, 45, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0xD2, 0x07, 0, 0}));
    auto decide = [](uint8_t key, uint32_t item) {
        testserver::Message m;
        m.bytes = {3, 0, 45, 0, 0x01, 0, key, 0, uint8_t(item), uint8_t(item >> 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return m;
    };
    EXPECT_TRUE(world.React(decide(2, 2002), false).replies.empty());
    EXPECT_TRUE(world.React(decide(1, 2001), false).replies.empty());
    const testserver::Reaction taken = world.React(decide(1, 2002), false);
    ASSERT_EQ(taken.replies.size(), 1u);
    EXPECT_EQ(taken.replies[0], (std::vector<uint8_t>{9, 0, 45, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(world.React(decide(1, 2002), false).replies.empty()) << "taken once";
    // A dead wolf is hunted and fought no more.
    EXPECT_TRUE(world.React(lock(3, wolf), false).replies.empty());
    EXPECT_TRUE(world.React(blow(wolf), false).replies.empty());
    // Each logout reason (byte 5): the answers at once, and those that wait
    // out the count-down; an unknown reason is refused.
    struct SLogoutCase {
        uint8_t reason;
        uint8_t accepted;
        std::vector<uint8_t> now;
        std::vector<uint8_t> later;
    };
    const SLogoutCase cases[] = {
        {0, 1, {1}, {2}}, {4, 1, {5}, {6}}, {3, 1, {3}, {}}, {7, 1, {7}, {}}, {9, 0, {0}, {}}};
    for (const SLogoutCase& c : cases) {
        testserver::Message logout;
        logout.bytes = {3, 0, 3, 0, 0, c.reason, 0, 0};
        const testserver::Reaction answer = world.React(logout, false);
        ASSERT_EQ(answer.replies.size(), c.now.size()) << int(c.reason);
        for (size_t i = 0; i < c.now.size(); ++i)
            EXPECT_EQ(answer.replies[i], (std::vector<uint8_t>{9, 0, 3, 0, 0, c.accepted, c.now[i]})) << int(c.reason);
        ASSERT_EQ(answer.later.size(), c.later.size()) << int(c.reason);
        for (size_t i = 0; i < c.later.size(); ++i)
            EXPECT_EQ(answer.later[i], (std::vector<uint8_t>{9, 0, 3, 0, 0, 1, c.later[i]})) << int(c.reason);
        if (!c.later.empty()) EXPECT_EQ(answer.laterMs, 1234) << int(c.reason);
    }
}

TEST(PlayedSessionWorld, AWolfFallenWorldEntersAsAfterTheFightAndTheNextEntryBringsTheElder) {
    struct Case {
        bool wolfFallen;
        bool hunts;  // the attack order on the wolf is answered by the hunt
    } const cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wolfFallen);
        testserver::SessionWorld::Options options;
        options.spawnSample = true;
        options.wolfFallen = c.wolfFallen;
        testserver::SessionWorld world(options);
        testserver::Message login = SessionWorldEntryMessage();
        const std::vector<uint8_t> elder = testserver::MissionWorld::ElderSpawn();
        auto bringsTheElder = [&](const testserver::Reaction& r) {
            return std::find(r.later.begin(), r.later.end(), elder) != r.later.end();
        };
        // The first entry: no elder yet, whatever the wolf's state.
        EXPECT_FALSE(bringsTheElder(world.React(login, true)));
        testserver::Message order;
        order.bytes = {3, 0, 43, 0, 3, 0, 0, 0};
        for (int i = 0; i < 8; ++i) order.bytes.push_back(uint8_t(testserver::SessionWorld::kWolfId >> (8 * i)));
        EXPECT_EQ(world.React(order, false).replies.size(), c.hunts ? 1u : 0u);
        // Entered again: the elder by the spawn point once the wolf has
        // fallen, in its fight or before the first entry.
        EXPECT_EQ(bringsTheElder(world.React(login, true)), c.wolfFallen);
    }
}

TEST(PlayedSessionWorld, TouchingTheSampleWarpPointChangesTheMapOtherPointsAndModesDoNot) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    auto ask = [&](uint8_t mode, uint32_t point) {
        testserver::Message m;
        m.bytes = {3, 0, 34, 0, mode, 0, 0, 1};
        for (int i = 0; i < 4; ++i) m.bytes.push_back(uint8_t(point >> (8 * i)));
        return world.React(m, false);
    };
    // (Point 101 is the route's: MapWorldTest.)
    EXPECT_TRUE(ask(0, 202).replies.empty());
    EXPECT_TRUE(ask(1, testserver::SessionWorld::kWarpPointId).replies.empty());
    testserver::Message shortAsk;
    shortAsk.bytes = {3, 0, 34, 0, 0, 0, 0, 1, 3};
    EXPECT_TRUE(world.React(shortAsk, false).replies.empty());
    const testserver::Reaction warp = ask(0, testserver::SessionWorld::kWarpPointId);
    ASSERT_EQ(warp.replies.size(), 1u);
    const std::vector<uint8_t>& order = warp.replies[0];
    ASSERT_GE(order.size(), 4u + 20u);
    EXPECT_EQ((std::vector<uint8_t>(order.begin(), order.begin() + 4)), (std::vector<uint8_t>{9, 0, 34, 33}));
    CMessageReader reader(order.data() + 4, order.size() - 4);
    SOtherMapWarpInfo info;
    ASSERT_TRUE(info.Read(reader));
    EXPECT_EQ(info.qwObjectID, 0x0000000100001234ull);  // the entered character
    EXPECT_EQ(info.dwMapID, 20000u);
    EXPECT_EQ(info.fX, -200.0f);
    EXPECT_EQ(info.fY, 100.0f);
}

TEST(PlayedSessionWorld, TheEldersEndBringsTheFerryGuideOnceAndARecordWarpIsRefused) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    auto talk = [&](uint8_t sub, uint64_t npc) {
        testserver::Message m;
        m.bytes = {3, 0, 54, sub, 112, 0, 0, 0};
        for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(npc >> (8 * i)));
        return world.React(m, false);
    };
    auto spawns = [](const testserver::Reaction& r) {
        int n = 0;
        for (const auto& reply : r.replies)
            if (reply.size() >= 4 && reply[2] == 7) ++n;
        return n;
    };
    EXPECT_EQ(spawns(talk(3, testserver::SessionWorld::kFerryGuideId)), 0) << "only the elder's end";
    EXPECT_EQ(spawns(talk(3, testserver::MissionWorld::kElderId)), 1);
    EXPECT_EQ(spawns(talk(3, testserver::MissionWorld::kElderId)), 0) << "once";
    // The guide's function begins are answered like every NPC's.
    const testserver::Reaction begun = talk(1, testserver::SessionWorld::kFerryGuideId);
    ASSERT_EQ(begun.replies.size(), 1u);
    EXPECT_EQ(begun.replies[0][2], 54);
    // A record warp (34/2) is answered 34/0 code 0; a short one not at all.
    testserver::Message warp;
    warp.bytes = {3, 0, 34, 2, 0, 0, 0, 0, 201, 0, 0, 0};
    for (int i = 0; i < 8; ++i) warp.bytes.push_back(uint8_t(testserver::SessionWorld::kFerryGuideId >> (8 * i)));
    const testserver::Reaction refused = world.React(warp, false);
    ASSERT_EQ(refused.replies.size(), 1u);
    EXPECT_EQ((std::vector<uint8_t>(refused.replies[0].begin(), refused.replies[0].begin() + 4)),
              (std::vector<uint8_t>{9, 0, 34, 0}));
    EXPECT_EQ(refused.replies[0][12], 0) << "code 0";
    warp.bytes.resize(12);
    EXPECT_TRUE(world.React(warp, false).replies.empty());
}

TEST(PlayedSessionWorld, TheMergerComesOnceAndEachLoweringAddsALevelToTheSwordsRecord) {
    using testserver::SessionWorld;
    SessionWorld::Options options;
    options.spawnSample = true;
    SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    auto say = [&](const std::string& text) {
        testserver::Message m;
        m.bytes = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
        for (char c : text) m.bytes.insert(m.bytes.end(), {uint8_t(c), 0});
        return world.React(m, false);
    };
    auto count = [](const testserver::Reaction& r, uint8_t main, uint8_t sub) {
        int n = 0;
        for (const auto& reply : r.replies)
            if (reply.size() >= 4 && reply[2] == main && (sub == 0xFF || reply[3] == sub)) ++n;
        return n;
    };
    const testserver::Reaction called = say("merger");
    EXPECT_EQ(count(called, 7, 0xFF), 1);  // the merger comes
    EXPECT_EQ(count(called, 54, 0), 1);  // and begins his talk
    const testserver::Reaction again = say("merger");
    EXPECT_EQ(count(again, 7, 0xFF), 0) << "once";
    EXPECT_EQ(count(again, 54, 0), 1);
    auto lower = [&](uint8_t slot, uint32_t itemId, size_t size = 16) {
        testserver::Message m;
        m.bytes = {3, 0, 46, 43, slot, 42, 0, 0};
        for (uint32_t word : {itemId, SessionWorld::kMergerPliersId})
            for (int i = 0; i < 4; ++i) m.bytes.push_back(uint8_t(word >> (8 * i)));
        m.bytes.resize(size);
        return world.React(m, false);
    };
    const uint8_t slot = uint8_t(SessionWorld::kMergerFirstSlot);
    for (uint8_t levels = 1; levels <= 11; ++levels) {
        const testserver::Reaction r = lower(slot, SessionWorld::kMergerSwordId);
        ASSERT_EQ(count(r, 46, 39), 1) << int(levels);
        for (const auto& reply : r.replies) {
            if (reply[2] != 46) continue;
            ASSERT_EQ(reply.size(), 4u + 24u);
            const uint8_t* p = reply.data() + 4;
            EXPECT_EQ(p[8], levels == 1 ? 0 : 2) << "added, then updated";
            EXPECT_EQ(p[10], slot);
            EXPECT_EQ(p[12], std::min<int>(levels, 10)) << "at most 10";
            EXPECT_EQ(p[14], slot);
            EXPECT_EQ(uint32_t(p[20] | p[21] << 8 | p[22] << 16 | p[23] << 24), SessionWorld::kMergerSwordId);
        }
    }
    // Another item in that slot, or a short request: no answer.
    EXPECT_EQ(count(lower(slot, 999), 46, 39), 0);
    EXPECT_EQ(count(lower(slot, SessionWorld::kMergerSwordId, 12), 46, 39), 0);
}

TEST(PlayedSessionWorld, TheDenWolfStrikesThePlayerDownOnceAndARevivalStandsItUpAgain) {
    using testserver::SessionWorld;
    auto play = [](bool denWolf) {
        SessionWorld::Options options;
        options.spawnSample = true;
        options.denWolf = denWolf;
        return std::make_unique<SessionWorld>(options);
    };
    auto message = [](std::vector<uint8_t> head, uint64_t id, size_t size) {
        testserver::Message m;
        m.bytes = std::move(head);
        for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(id >> (8 * i)));
        m.bytes.resize(size, 0);
        return m;
    };
    // The instance declined: 34/0 kind 2 on the instance's point.
    testserver::Message decline;
    decline.bytes = {3, 0, 34, 0, 0, 0, 2, 1, uint8_t(testserver::OptionWorld::kInstancePointId), 0, 0, 0};
    const testserver::Message attack = message({3, 0, 43, 0, 3, 0, 0, 0}, SessionWorld::kDenWolfId, 16);
    const testserver::Message lock = message({3, 0, 43, 0, 2, 0, 0, 0}, SessionWorld::kDenWolfId, 16);
    testserver::Message revive;
    revive.bytes = {3, 0, 34, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    auto spawnsDenWolf = [](const testserver::Reaction& r) {
        for (const auto& reply : r.replies)
            if (reply == SessionWorld::DenWolf()) return true;
        return false;
    };
    // Without the option the decline brings no den wolf and an attack on
    // its id is not answered.
    {
        auto world = play(false);
        EXPECT_FALSE(spawnsDenWolf(world->React(decline, false)));
        EXPECT_TRUE(world->React(attack, false).replies.empty());
    }
    auto world = play(true);
    const uint64_t mainId = 0;  // a session that sent no handshake plays character 0
    EXPECT_TRUE(world->React(attack, false).replies.empty()) << "before the den wolf came";
    EXPECT_TRUE(world->React(revive, false).replies.empty()) << "nobody fell";
    EXPECT_TRUE(spawnsDenWolf(world->React(decline, false)));
    EXPECT_FALSE(spawnsDenWolf(world->React(decline, false))) << "once";
    EXPECT_TRUE(world->React(lock, false).replies.empty()) << "a lock alone";
    // The attack order: life 0, death, the revive offer (0x7, 300 s); once.
    EXPECT_EQ(world->React(attack, false).replies, SessionWorld::FallAnswer(mainId));
    EXPECT_TRUE(world->React(attack, false).replies.empty()) << "fallen already";
    const std::vector<std::vector<uint8_t>> fall = SessionWorld::FallAnswer(mainId);
    ASSERT_EQ(fall.size(), 3u);
    EXPECT_EQ(fall[1], testserver::UpdatePawnInfo(mainId, 14, 0));
    EXPECT_EQ(fall[2], testserver::OptionWorld::ReviveOffer(mainId, 0x7, 300.0f));
    // Any choice revives where the player fell: full life, the standing
    // state (36/4 type 5, state word 2), and the den wolf leaves (8/0); a
    // second request finds nobody.
    const testserver::Reaction revived = world->React(revive, false);
    EXPECT_EQ(revived.replies, SessionWorld::ReviveAnswer(mainId));
    ASSERT_EQ(revived.replies.size(), 3u);
    EXPECT_EQ(revived.replies[2], testserver::DestroyActor(SessionWorld::kDenWolfId));
    EXPECT_EQ(revived.replies[0], testserver::UpdatePawnInfo(mainId, 3, SessionWorld::kSampleHP));
    EXPECT_EQ(revived.replies[1],
              testserver::RecordMessage(36, 4, SChangeStateRecord{mainId, 5, 0, 0, 2}));
    EXPECT_TRUE(world->React(revive, false).replies.empty());
    // Gone, the den wolf strikes no more, and a second decline brings it
    // no more.
    EXPECT_TRUE(world->React(attack, false).replies.empty());
    EXPECT_FALSE(spawnsDenWolf(world->React(decline, false)));
}

TEST(PlayedSessionWorld, TheReductionScrollStaysUntilTheTakeBackIsApplied) {
    using testserver::SessionWorld;
    SessionWorld::Options options;
    options.spawnSample = true;
    options.lookItems = true;
    SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    const uint64_t mainId = 0x0000000100001234ull;
    const int slot = SessionWorld::kLookItemSlot + 3;
    ASSERT_TRUE(world.Items().Holds(slot, SessionWorld::kReductionScrollId));
    auto send = [&](std::vector<uint8_t> bytes) {
        testserver::Message m;
        m.bytes = std::move(bytes);
        return world.React(m, false).replies;
    };
    auto usedUp = [](const std::vector<std::vector<uint8_t>>& replies) {
        int n = 0;
        for (const auto& r : replies)
            if (r.size() >= 4 && r[2] == 46 && r[3] == 11) ++n;
        return n;
    };
    // Strength raised once (36/4 sub-code 2: 1, the other four 0, four left).
    send({3, 0, 36, 4, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0});
    // The use starts the reduction and leaves the scroll where it is.
    const auto used = send({3, 0, 46, 8, 1, uint8_t(slot), 0, 0x11, 0x1f, 0x0c, 0, 0});
    EXPECT_EQ(used, (std::vector<std::vector<uint8_t>>{
                        SessionWorld::ItemUseResult(mainId, 40, 0, SessionWorld::kReductionScrollId)}));
    EXPECT_TRUE(world.Items().Holds(slot, SessionWorld::kReductionScrollId));
    // A take-back that does not add up is refused and keeps the scroll.
    EXPECT_EQ(usedUp(send({3, 0, 36, 4, 27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0})), 0);
    EXPECT_TRUE(world.Items().Holds(slot, SessionWorld::kReductionScrollId));
    // The applied take-back (strength 0, five left) uses it up, once.
    EXPECT_EQ(usedUp(send({3, 0, 36, 4, 27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0})), 1);
    EXPECT_FALSE(world.Items().Holds(slot, SessionWorld::kReductionScrollId));
}

TEST(PlayedSessionWorld, TheInstanceRecordAsksTheInstancesQuestionTheOthersAreClosed) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    auto warp = [&](uint32_t record) {
        testserver::Message m;
        m.bytes = {3, 0, 34, 2, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) m.bytes.push_back(uint8_t(record >> (8 * i)));
        for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(testserver::SessionWorld::kFerryGuideId >> (8 * i)));
        return world.React(m, false).replies;
    };
    const auto instance = warp(testserver::SessionWorld::kInstanceRecordId);
    ASSERT_EQ(instance.size(), 1u);
    EXPECT_EQ(instance[0], testserver::OptionWorld::InstanceOffer(0, testserver::OptionWorld::kInstancePointId,
                                                                  testserver::OptionWorld::kInstanceId));
    for (uint32_t record : {201u, 203u, 301u}) {
        SCOPED_TRACE(record);
        const auto closed = warp(record);
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0], testserver::RecordMessage(34, 0, SWarpResultRecord{0, 0, 0, 0}));
    }
}

// ---- the sessions, played ------------------------------------------------------------------

struct SPlayedCase {
    const char* session;
    const char* proves;
    // A negative session's failing step as the summary shows it ("" for a
    // session that passes).
    const char* failsAt = "";
    // The session plays the offline tutorial: the client sends no game
    // message between its entry (1/5) and the tutorial's end (7/4).
    bool offlineTutorial = false;
    // The tutorial's end report (7/4) that must follow the entry: its
    // all-lessons word (1 all eight finished, 0 skipped or given up).
    int64_t tutorialEnd = -1;
};

// The game messages of a server record (lines "game SESSION MAIN SUB HEX")
// after the entry (1/5) and before the tutorial's end (7/4), as "MAIN/SUB".
std::vector<std::string> GameMessagesDuringTheTutorial(std::istream& record) {
    std::vector<std::string> out;
    bool entered = false;
    std::string line;
    while (std::getline(record, line)) {
        std::istringstream words(line);
        std::string server, session, main, sub;
        if (!(words >> server >> session >> main >> sub) || server != "game") continue;
        if (!entered) {
            entered = main == "1" && sub == "5";
            continue;
        }
        if (main == "7" && sub == "4") break;
        out.push_back(main + "/" + sub);
    }
    return out;
}

// The all-lessons word (bytes 12-15, little-endian) of the first tutorial
// end report (game 7/4) after the entry (1/5); -1 when the record holds none
// or its bytes are short.
int64_t TutorialEndReport(std::istream& record) {
    bool entered = false;
    std::string line;
    while (std::getline(record, line)) {
        std::istringstream words(line);
        std::string server, session, main, sub, hex;
        if (!(words >> server >> session >> main >> sub) || server != "game") continue;
        if (!entered) {
            entered = main == "1" && sub == "5";
            continue;
        }
        if (main != "7" || sub != "4") continue;
        if (!(words >> hex) || hex.size() < 32) return -1;
        uint32_t word = 0;
        for (int i = 3; i >= 0; --i) {
            const std::string byte = hex.substr(size_t(24 + 2 * i), 2);
            if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return -1;
            word = word << 8 | uint32_t(std::stoul(byte, nullptr, 16));
        }
        return int64_t(word);
    }
    return -1;
}

TEST(PlayedSessionRecord, TheTutorialsEndReportIsReadAfterTheEntry) {
    struct SCase {
        const char* record;
        int64_t report;
    };
    const SCase cases[] = {
        // Every lesson finished, then the world's answer.
        {"game 1 1 5 00\ngame 1 7 4 03000704010000000500000001000000\ngame 1 73 1 00\n", 1},
        {"game 1 1 5 00\ngame 1 7 4 03000704010000000500000000000000\n", 0},
        // A report before the entry does not count; none after it: -1.
        {"game 1 7 4 03000704010000000500000001000000\ngame 1 1 5 00\n", -1},
        {"game 1 1 5 00\nlogin 1 3 0 -\n", -1},
        // Short or broken bytes are no report.
        {"game 1 1 5 00\ngame 1 7 4 0300070401000000\n", -1},
        {"game 1 1 5 00\ngame 1 7 4 030007040100000005000000zz000000\n", -1},
    };
    for (const SCase& c : cases) {
        std::istringstream record(c.record);
        EXPECT_EQ(TutorialEndReport(record), c.report) << c.record;
    }
}

TEST(PlayedSessionRecord, TheTutorialsQuietStretchRunsFromTheEntryToItsEnd) {
    struct SCase {
        const char* record;
        std::vector<std::string> during;
    };
    const SCase cases[] = {
        // Quiet: the entry, then the end of the tutorial, then the world.
        {"login 1 1 0 -\ngame 1 1 5 00\ngame 1 7 4 00\ngame 1 73 1 00\n", {}},
        // Before the entry nothing counts; a message in the tutorial does.
        {"game 1 9 9 00\ngame 1 1 5 00\ngame 1 35 1 00\ngame 1 7 4 00\n", {"35/1"}},
        // A tutorial left without its end: everything after the entry.
        {"game 1 1 5 00\ngame 1 20 16 00\nlogin 1 3 0 -\n", {"20/16"}},
    };
    for (const SCase& c : cases) {
        std::istringstream record(c.record);
        EXPECT_EQ(GameMessagesDuringTheTutorial(record), c.during) << c.record;
    }
}

// "picture NLOGIN.LOGOR00" from run-session's line
// "missing: picture NLOGIN.LOGOR00 (asked by KOrvanVerIDDlg)", one per name.
std::set<std::string> MissingNamesOfTheRun(const std::string& output) {
    std::set<std::string> names;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("missing: ", 0) != 0) continue;
        line.erase(0, 9);
        const size_t asker = line.find(" (asked by ");
        names.insert(asker == std::string::npos ? line : line.substr(0, asker));
    }
    return names;
}

// The names the sample tree still lacks, one a line ("#" starts a comment),
// each with the session that meets it: the one of the "[SESSION]" heading
// above it. The list only shrinks as the sample is completed.
std::map<std::string, std::string> MissingSampleNames() {
    std::ifstream file(KorvansSourceDir() / "tests" / "korvansgameplay" / "session" / "MissingSampleNames.txt");
    std::map<std::string, std::string> names;
    std::string line, session;
    while (std::getline(file, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']')
            session = line.substr(1, line.size() - 2);
        else
            names[line] = session;
    }
    return names;
}

TEST(PlayedSessionMissingNames, TheRunnersLinesGiveKindAndNameWithoutTheAsker) {
    const std::string output =
        "log: x.log (0 unexpected ERROR or FATAL lines)\n"
        "missing: picture NLOGIN.LOGOR00 (asked by KOrvanVerIDDlg)\n"
        "missing: text id 16045 (asked by KOrvanStateDlg in WindowState.xml)\n"
        "missing: mesh A.B\n"
        "log: 3 missing-name WARNING lines\n";
    EXPECT_EQ(MissingNamesOfTheRun(output),
              (std::set<std::string>{"picture NLOGIN.LOGOR00", "text id 16045", "mesh A.B"}));
    // Every line of the list is a kind and a name, as the runner prints them.
    for (const auto& [name, session] : MissingSampleNames()) {
        EXPECT_TRUE(std::filesystem::exists(KorvansSourceDir() / "tools" / "session" / (session + ".session")))
            << name << ": no session '" << session << "' meets it (a [SESSION] heading names the one that does)";
        bool known = false;
        for (const char* kind : {"picture ", "mesh ", "sound ", "resource ", "UI text id ", "text id "})
            known = known || (name.rfind(kind, 0) == 0 && name.size() > std::strlen(kind));
        EXPECT_TRUE(known) << name;
    }
}

void PrintTo(const SPlayedCase& c, std::ostream* os) { *os << c.session; }

class PlayedSessionTest : public ::testing::TestWithParam<SPlayedCase> {};

TEST_P(PlayedSessionTest, ThePlayedSessionPasses) {
    const SPlayedCase& c = GetParam();
    const std::filesystem::path tree = KorvansBinaryDir() / "session-trees" / c.session;
    std::error_code ec;
    std::filesystem::remove_all(tree, ec);
    std::filesystem::create_directories(tree.parent_path(), ec);
    std::string scale;
#ifdef KORVANS_SESSION_SLOW_BUILD
    scale = "KORVANS_SESSION_TIMEOUT_SCALE=4 ";
#endif
#ifdef KORVANS_SESSION_LEAK_CHECK
    // The client, the tree builder and the test server end with a leak
    // check; a sanitizer's finding is read from their output, and only a
    // leak with a frame of ours counts.
    scale += std::string(kSanitizerLeakCheckEnvironment) + " ";
#endif
    // The thread sanitizer build's programs read the test binaries'
    // suppressions.
    scale += SanitizerProgramEnvironment();
    const std::string command = scale + "'" + (KorvansSourceDir() / "tools" / "session" / "run-session").string() +
                                "' --build '" + KorvansBinaryDir().string() + "' --tree '" + tree.string() + "' '" +
                                (KorvansSourceDir() / "tools" / "session" / (std::string(c.session) + ".session")).string() +
                                "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
        // The client's progress lines go on at once: a run stopped by the
        // test's time limit still shows the step it reached.
        if (std::strncmp(buffer, "session: step ", 14) == 0) {
            std::fputs(buffer, stderr);
            std::fflush(stderr);
        }
    }
    const int status = ::pclose(pipe);
    if (*c.failsAt) {
        // It fails, at that step and for what the screen shows.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.proves << "\n" << output;
        EXPECT_NE(output.find(c.failsAt), std::string::npos) << c.proves << "\n" << output;
        EXPECT_NE(output.find("run-session: FAILED"), std::string::npos) << output;
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.proves << "\n" << output;
        EXPECT_NE(output.find("run-session: PASSED"), std::string::npos) << output;
    }
    EXPECT_NE(output.find("(0 unexpected ERROR or FATAL lines)"), std::string::npos) << output;
    EXPECT_EQ(SanitizerErrors(output), "") << output;
    EXPECT_EQ(LeakRecordsOfOurs(output), "");
    // Names the sample tree lacks: none beyond the list; the names listed
    // under this session's heading are all still missing in its run, so the
    // list is emptied as the sample is completed.
    ASSERT_NE(output.find("missing-name WARNING lines"), std::string::npos) << output;
    const std::set<std::string> missing = MissingNamesOfTheRun(output);
    const std::map<std::string, std::string> listed = MissingSampleNames();
    for (const std::string& name : missing)
        EXPECT_TRUE(listed.count(name)) << "the sample tree lacks " << name
                                        << " (not in tests/korvansgameplay/session/MissingSampleNames.txt)";
    for (const auto& [name, session] : listed)
        if (session == c.session)
            EXPECT_TRUE(missing.count(name)) << name << " is no longer missing: take it off MissingSampleNames.txt";
    if (c.offlineTutorial) {
        std::ifstream record(tree / "session-record.txt");
        ASSERT_TRUE(record) << "no session-record.txt in " << tree;
        EXPECT_EQ(GameMessagesDuringTheTutorial(record), std::vector<std::string>{})
            << "the client sent game messages while the tutorial ran";
        if (c.tutorialEnd >= 0) {
            record.clear();
            record.seekg(0);
            EXPECT_EQ(TutorialEndReport(record), c.tutorialEnd) << "the tutorial's end report (7/4) after the entry";
        }
    }
    if (!HasFailure()) std::filesystem::remove_all(tree, ec);
}

// Every step list in tools/session/ and what it proves: each its own test,
// so that they run side by side and a failure names its feature.
const SPlayedCase kPlayedSessions[] = {
    SPlayedCase{"login", "launcher line, login, world, characters, the creation of Newbie, the entry, the server "
                         "list, the close"},
    SPlayedCase{"main-road", "the way in, a walk around the wall and back, the fight with the wolf to its death, "
                             "the server list, the close"},
    SPlayedCase{"elite", "the way in with the alpha wolf beside the grey wolf: the elite locked, its target "
                         "window with the elite wings, the logout"},
    SPlayedCase{"chat-and-team", "range chat, the GM help window, a whisper, the chat tabs and fold, Bob invited "
                                 "into a team, the leader passing a pelt in the allocation window, the team "
                                 "left, "
                                 "team search, its requirements and a team's information, the logout"},
    SPlayedCase{"pets", "the mob control bar, a pet summoned by a say line, the pet page's summon and put-away, "
                        "the pet keeper's skill teaching, the pet-bot windows' modes, the logout"},
    SPlayedCase{"shop-and-storage", "as after the fight: the road guide's shop, storage and auction house with its "
                                    "set-up window, the item mall, the logout"},
    SPlayedCase{"elder", "entered again after the fight: the elder's mission, mail and DNA functions, the ferry "
                         "guide's warps, the den wolf's blow and the revive, the storekeeper, the smith's "
                         "identification, the logout"},
    SPlayedCase{"maps-and-character", "the battleground's score, the zone map, the warp onto the river crossing, "
                                      "the skill tree, the attribute points, the worn sword, the quest log, the "
                                      "function bar, the backpack's items and an item link, the logout"},
    SPlayedCase{"social", "on the river crossing: the friend page, a chat room, the emotions, the guild joined and "
                          "its cape put on, the option windows, the logout"},
    SPlayedCase{"crafting", "on the river crossing: the crafter's manufacture, the stall and the trade with "
                            "Trader, the merge and level lowering, sockets, the repairer, the grower, the logout"},
    SPlayedCase{"guild", "Bob's guild joined, its members, the guild master, the setup's ranks and battles, the "
                         "notice board, the offering and skills, the guild storage, the calendar, the siege workshop's "
                         "ballista, the logout"},
    SPlayedCase{"guild-house", "the guild joined, the battleground lobby, the guild base's bench and furniture, "
                               "the championship, the monster book, the battle record, the logout"},
    SPlayedCase{"deity", "in the guild's territory: the steward's domestic affairs and finance office, the PvP "
                         "billboard and branches, the deity keys, the DNA key change, the key smith, the logout"},
    SPlayedCase{"activities", "in the guild's territory: the fitting room, a gift code, the map position, the pet "
                              "evolution, the top panel, the quiz, the castle war, the logout"},
    SPlayedCase{"mini-games", "in the guild's territory: the gender change, the activity board's race, guild "
                              "battles and prizes, the jewel sniper, the jewel round, the jewel king, the logout"},
    SPlayedCase{"rewards", "in the guild's territory: the soul pact, the sign-in, a broadcast, the passport, the "
                           "survival ticket, the pet hatching, the online reward, the every-day chests, the "
                           "text-and-image tip, the career choice, the logout"},
    SPlayedCase{"wrong-password", "the refusal's text, back to the account dialog"},
    SPlayedCase{"refused-name", "the refusal's text, nothing created"},
    SPlayedCase{"lost-link", "the server closes during the walk: the lost-link box, the client ends"},
    SPlayedCase{"invisible-account", "a shown account dialog that draws nothing fails its assert-visible step",
                "FAIL    assert-visible KOrvanVerIDDlg timeout=2"},
    SPlayedCase{"region-mall", "the region-6 tree: the region mall's goods, pages, sorts, a purchase at once, "
                               "the close, the logout"},
    SPlayedCase{"dice", "the region-6 tree with the world's dice round: the wolf's fight, the dice window's "
                        "offer in its lower place, the first roll button's answer and the row gone, the logout"},
    SPlayedCase{"battlefield", "the newui tree: the extended character window's war page with the battle "
                               "record, the logout"},
    SPlayedCase{"equip-bars", "the turn-equipment bar opened from the role page, its tip 0, the backpack's turn "
                              "item dropped on it and used, the logout"},
    SPlayedCase{"lowering", "the merger's level lowering window: the sword put in by a double click in the "
                            "backpack, lowered by one level, the logout"},
    SPlayedCase{"bulletin-time", "a game master's \"!SetBulletinTime 10 12\": the command to the centre server and "
                                 "its answer, the top panel, the logout"},
    SPlayedCase{"window-keys", "the walk back and forward with the player's face the way he walks, every window "
                               "key's window opened, looked at and closed, the fight, the logout"},
    SPlayedCase{"tutorial", "the tutorial spawn: the question over the black board, play, the lesson "
                            "selection, every lesson played to its end, the finish movie: the completion "
                            "report with all lessons finished, the main layout, the close",
                "", true, 1},
    SPlayedCase{"tutorial-skip", "the tutorial spawn: the question, skip: the completion report and the "
                             "world's spawn, the main layout, the logout",
                "", true, 0},
    SPlayedCase{"tutorial-give-up", "the tutorial spawn: play, Escape at the lesson list, the give-up "
                                "question's Yes: the completion report, the main layout, the logout",
                "", true, 0},
    SPlayedCase{"publish", "the publish tree with the stand-in helper: the publishing window, a stored "
                           "session's publication through the helper and its result, the logout"}};

INSTANTIATE_TEST_SUITE_P(
    Sessions, PlayedSessionTest, ::testing::ValuesIn(kPlayedSessions),
    [](const ::testing::TestParamInfo<SPlayedCase>& info) {
        std::string name;
        for (const char* p = info.param.session; *p; ++p) name += *p == '-' ? '_' : *p;
        return name;
    });

TEST(PlayedSessionScript, EveryStepListIsPlayedByATestOfItsOwn) {
    std::set<std::string> played;
    for (const SPlayedCase& c : kPlayedSessions) played.insert(c.session);
    for (const auto& entry : std::filesystem::directory_iterator(KorvansSourceDir() / "tools" / "session"))
        if (entry.path().extension() == ".session")
            EXPECT_TRUE(played.count(entry.path().stem().string()))
                << entry.path().filename() << " is in no row of kPlayedSessions";
}

}  // namespace

// "!SetBulletinTime a b" goes to the centre server as 70/0 command 3043 with
// the text b; the world answers with b as the reply's second value (the
// bulletin's show time). Another command gets no answer.
TEST(PlayedSessionWorld, TheBulletinTimeCommandIsAnsweredWithItsShowTime) {
    using testserver::SessionWorld;
    SessionWorld::Options options;
    options.spawnSample = true;
    SessionWorld world(options);
    auto command = [&](uint16_t id, const std::string& text) {
        testserver::Message m;
        m.bytes = {2, 0, 70, 0, 0, 0, 0, uint8_t(text.size()), uint8_t(id), uint8_t(id >> 8), 0, 0, 0, 0, 0, 0};
        for (char c : text) m.bytes.insert(m.bytes.end(), {uint8_t(c), 0});
        m.bytes.insert(m.bytes.end(), {0, 0});
        return world.React(m, false);
    };
    const testserver::Reaction answer = command(3043, "12.5");
    std::vector<std::vector<uint8_t>> replies;
    for (const auto& reply : answer.replies)
        if (reply.size() >= 4 && reply[2] == 70) replies.push_back(reply);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 4u + 16u);
    EXPECT_EQ(replies[0][3], 0);
    EXPECT_EQ(replies[0][4 + 4] | replies[0][4 + 5] << 8, 3043);
    float second = 0.0f;
    std::memcpy(&second, &replies[0][4 + 12], 4);
    EXPECT_FLOAT_EQ(second, 12.5f);
    for (const auto& reply : command(3042, "12").replies) EXPECT_NE(reply.size() >= 4 ? reply[2] : 0, 70);
}

TEST(PlayedSessionWorld, ThePetsLineSummonsTheFirstPetAndPutsItAwayAgain) {
    using testserver::SessionWorld;
    SessionWorld::Options options;
    options.spawnSample = true;
    SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    auto say = [&](const std::string& text) {
        testserver::Message m;
        m.bytes = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
        for (char c : text) m.bytes.insert(m.bytes.end(), {uint8_t(c), 0});
        return world.React(m, false);
    };
    auto heads = [](const testserver::Reaction& r) {
        std::vector<std::pair<int, int>> out;
        for (const auto& reply : r.replies)
            if (reply.size() >= 4 && (reply[2] == 82 || reply[2] == 7 || reply[2] == 8)) out.emplace_back(reply[2], reply[3]);
        return out;
    };
    using Heads = std::vector<std::pair<int, int>>;
    // Out: state 0, the pawn's spawn (kind 5), the commanded pet.
    // Then the pet's learned skills (82/11 code 6) and its pet-bot
    // shortcuts (code 9: Frost howl first, fight mode 0).
    const testserver::Reaction out = say("pets");
    EXPECT_EQ(heads(out), (Heads{{82, 0}, {7, 5}, {82, 36}, {82, 11}, {82, 11}}));
    for (const auto& reply : out.replies)
        if (reply[2] == 82 && reply[3] == 11) {
            ASSERT_EQ(reply.size(), 4u + 132u);
            EXPECT_TRUE(reply[4 + 8] == 6 || reply[4 + 8] == 9);
            EXPECT_EQ(reply[4 + 52], 108);
            EXPECT_EQ(reply[4 + 12], 0) << "fight mode 0";
        }
    for (const auto& reply : out.replies)
        if (reply[2] == 82 && reply[3] == 0) EXPECT_EQ(reply[4 + 18], 0) << "state 0";
    // Back: state 1 and the pawn gone.
    const testserver::Reaction back = say("pets");
    EXPECT_EQ(heads(back), (Heads{{82, 0}, {8, 0}}));
    for (const auto& reply : back.replies)
        if (reply[2] == 82) EXPECT_EQ(reply[4 + 18], 1) << "state 1";
    // The summon request (82/0 command 1) of the first pet is answered the
    // same way; another pet's is not.
    auto command = [&](uint64_t pet, uint8_t cmd) {
        testserver::Message m;
        m.bytes = {3, 0, 82, 0};
        for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(pet >> (8 * i)));
        m.bytes.insert(m.bytes.end(), {cmd, 0, 0, 0});
        return world.React(m, false);
    };
    EXPECT_TRUE(heads(command(SessionWorld::kOwnPetSecondId, 1)).empty());
    EXPECT_EQ(heads(command(SessionWorld::kOwnPetId, 1)), (Heads{{82, 0}, {7, 5}, {82, 36}, {82, 11}, {82, 11}}));
    // While she is out: the pet-bot window's sit with her pawn (82/20), and
    // her fight and move modes taken (65/10, 65/9 with result 2).
    EXPECT_EQ(heads(command(SessionWorld::kOwnPetPawnId, 10)), (Heads{{82, 20}}));
    for (uint8_t sub : {uint8_t(9), uint8_t(10)}) {
        testserver::Message m;
        m.bytes = {3, 0, 65, sub, 1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0};
        const testserver::Reaction r = world.React(m, false);
        ASSERT_EQ(r.replies.size(), 1u);
        EXPECT_EQ(r.replies[0][2], 65);
        EXPECT_EQ(r.replies[0][3], sub);
        EXPECT_EQ(r.replies[0][4 + 8], 1) << "the mode";
        EXPECT_EQ(r.replies[0][4 + 9], 2) << "taken";
    }
    EXPECT_EQ(heads(command(SessionWorld::kOwnPetId, 2)), (Heads{{82, 0}, {8, 0}}));
}
