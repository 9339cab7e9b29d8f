// The ghost manager: a map's five files, ghost-file faults, the timer
// scripts and reloads on the game clock, the count-down and title boards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GhostTestSupport.h"
#include "KLogCapture.h"
#include "NumberedStringTable.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "resources/KMaterial.h"

namespace {

// Checks the ghost manager against small ghost files and scripts that each test writes into a
// scratch game tree. A test either loads one ghost file alone with LoadFile or a whole map with
// LoadGhost, which also reads the scripts, and then compares the ghosts, the return value and the
// captured log. The timer test sets the game hour by hand and ticks the manager. The board tests
// build on the same fixture with a fresh transition manager, and run a count-down by calling the
// boards' end callbacks instead of waiting for frames.
class GhostManagerTest : public GhostTestFixture {
protected:
    void Ghosts(const std::string& name, const std::u16string& text) {
        WriteScript("RiriData/ClientSide1/GhostScript/" + name, text);
    }
    // Loads one ghost file without the map's scripts and returns LoadGhostData's result. The name
    // is widened character by character, so it has to be plain ASCII.
    int LoadFile(const std::string& name) {
        KBasicString path(KGhostManager::kGhostFolder);
        path += KBasicString(std::u16string(name.begin(), name.end()));
        return m_pGhosts->LoadGhostData(path);
    }
    // The names come in the order of m_vecGhost, so comparing them checks the load order as well
    // as the set of ghosts.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        for (KGhostNPC* ghost : m_pGhosts->m_vecGhost) names.emplace_back(ghost->m_ActorName.View());
        return names;
    }
};

TEST_F(GhostManagerTest, LoadGhostReadsTheFiveFilesInOrder) {
    Region().Set(2);
    // The first line counts the ghosts. Each ghost has a header (class, position, further numbers,
    // name), a line with its NPC number and script names, and a timer count. Main lands in
    // m_strScriptName_A and Click in m_strScriptName_C; the name between them is left empty.
    Ghosts("M01.GSD", u"1\nKGhostNPC 10 20 0 0 0 0 1 A\n50001 Main  Click 0 1 1\n0\n");
    Ghosts("M01Ext_R2.GSD", u"1\nKGhostNPC -10 20 0 0 0 0 0 B\n50001 Main   0 1 1\n0\n");
    WriteScript("RiriData/ClientSide1/ScriptList.sav", u"BEGIN_SCRIPT Main\nG_SetMarkBit 1 1\nEND_SCRIPT\n");
    WriteScript("RiriData/ClientSide1/SceneScript/M01.Scp", u"BEGIN_SCRIPT Click\nG_TurnTo 1\nEND_SCRIPT\n");
    WriteScript("RiriData/ClientSide1/SceneScript/M01Ext_R2.Scp", u"BEGIN_SCRIPT R\nG_UseStack 1\nEND_SCRIPT\n");
    KLogCapture log;
    EXPECT_EQ(m_pGhosts->LoadGhost(KBasicString(u"M01")), 0) << log.Dump();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(m_pGhosts->m_vecGhost[0]->m_strScriptName_C, u"Click");
    EXPECT_EQ(m_pGhosts->m_vecGhost[1]->m_Pos, (KVector3{-10.0f, 20.0f, 0.0f}));
    const std::string dump = log.Dump();
    // The load order is read from the log: the file whose name stands earlier in the dump was
    // loaded earlier.
    const size_t list = dump.find("ClientSide1\\ScriptList.sav");
    const size_t scene = dump.find("SceneScript\\M01.Scp");
    const size_t regional = dump.find("SceneScript\\M01Ext_R2.Scp");
    ASSERT_NE(list, std::string::npos) << dump;
    EXPECT_LT(list, scene);
    EXPECT_LT(scene, regional);
    // R exists only in M01Ext_R2.Scp, so finding it proves that the regional file was read. The
    // order checks cannot show this alone, because a name absent from the log gives npos, which is
    // larger than any position.
    EXPECT_NE(Scripts()->FindScript(KBasicString(u"R")), nullptr);
    EXPECT_EQ(m_pGhosts->m_bLoaded, 1);
    EXPECT_EQ(m_pGhosts->m_strMapName, u"M01");
    // The ghosts start their scripts on their first tick.
    KGhostNPC* a = m_pGhosts->m_vecGhost[0];
    a->Tick(0.1);
    a->Tick(0.1);
    EXPECT_EQ(a->IsMarkBit(1), 0);
    // A map name that is not a plain name loads nothing.
    log.Clear();
    EXPECT_EQ(m_pGhosts->LoadGhost(KBasicString(u"..\\M01")), -1);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
    // The refused load also leaves none of M01's ghosts behind: A and B were still there before
    // this call.
    EXPECT_TRUE(m_pGhosts->m_vecGhost.IsEmpty());
}

TEST_F(GhostManagerTest, AMissingSceneScriptLogsAndTheMapLoads) {
    Ghosts("M02.GSD", u"1\nKGhostNPC 0 0 0 0 0 0 0 A\n50001    0 1 1\n0\n");
    KLogCapture log;
    // The -1 reports the absent scene script, not a map that failed to load: the ghost is there
    // and m_bLoaded is 1.
    EXPECT_EQ(m_pGhosts->LoadGhost(KBasicString(u"M02")), -1);
    EXPECT_EQ(log.Count(u"KGhostManager::LoadGhost() ERROR, ..\\RiriData\\ClientSide1\\SceneScript\\M02.Scp\n"), 1u)
        << log.Dump();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A"}));
    EXPECT_EQ(m_pGhosts->m_bLoaded, 1);
}

// The common script list every map loads first: a tree without it loads
// the map all the same and names the file; an emptied or cut list is read
// as far as it goes and is not reported as missing.
TEST_F(GhostManagerTest, ACommonScriptListTheTreeLacksIsNamedAndTheMapLoads) {
    const std::u16string missingLine =
        u"KGhostManager::LoadGhost() ERROR, ..\\RiriData\\ClientSide1\\ScriptList.sav cannot be opened\n";
    struct Case {
        const char* name;
        const char16_t* list;  // the list's text, null: no file
        size_t missingLines;
        bool mainScript;       // the list's script "Main" is in the table
    };
    // Main is in the table only when its END_SCRIPT was reached, so the cut list yields no script.
    // The whole list stands last, so no earlier case can leave a Main behind that would upset a
    // later false.
    const Case cases[] = {
        {"missing", nullptr, 1, false},
        {"emptied", u"", 0, false},
        {"cut inside its script", u"BEGIN_SCRIPT Main\nG_SetMar", 0, false},
        {"whole", u"BEGIN_SCRIPT Main\nG_SetMarkBit 1 1\nEND_SCRIPT\n", 0, true},
    };
    // The scene script has to exist, or LoadGhost would return -1 as for M02 and hide what the
    // common list does to the result.
    WriteScript("RiriData/ClientSide1/SceneScript/M03.Scp", u"BEGIN_SCRIPT Click\nG_TurnTo 1\nEND_SCRIPT\n");
    Ghosts("M03.GSD", u"1\nKGhostNPC 0 0 0 0 0 0 0 A\n50001 Main  Click 0 1 1\n0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove(Tree().Path("RiriData/ClientSide1/ScriptList.sav"), ec);
        if (c.list) WriteScript("RiriData/ClientSide1/ScriptList.sav", c.list);
        KLogCapture log;
        EXPECT_EQ(m_pGhosts->LoadGhost(KBasicString(u"M03")), 0) << log.Dump();
        EXPECT_EQ(log.Count(missingLine), c.missingLines) << log.Dump();
        // One A after every pass shows that loading the same map again replaces its ghosts instead
        // of adding to them.
        EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A"}));
        EXPECT_EQ(m_pGhosts->m_bLoaded, 1);
        EXPECT_EQ(Scripts()->FindScript(KBasicString(u"Main")) != nullptr, c.mainScript);
        EXPECT_NE(Scripts()->FindScript(KBasicString(u"Click")), nullptr);
    }
}

TEST_F(GhostManagerTest, BadGhostFilesLogOnceAndKeepWhatWasRead) {
    const std::u16string ghostA = u"KGhostNPC 0 0 0 0 0 0 0 A\n50001    0 1 1\n0\n";
    const std::u16string ghostB = u"KGhostNPC 0 0 0 0 0 0 0 B\n50001    0 1 1\n0\n";
    struct Case {
        const char* file;
        std::u16string text;
        std::vector<std::u16string> names;
        size_t errors;
    };
    // In Timers.GSD ghost A announces three timers but has two. The third read meets B's header,
    // logs one error and leaves that line to be read as the next ghost, so B loads. Count.GSD and
    // Group.GSD recover in the same way, whereas an unknown or wrong class ends the file and loses
    // the B behind it.
    const Case cases[] = {
        // More ghosts counted than headers.
        {"Short.GSD", u"3\n" + ghostA + ghostB, {u"A", u"B"}, 1},
        // An unknown class stops the file.
        {"Unknown.GSD", u"3\n" + ghostA + u"KWhatever 0 0 0 0 0 0 0 X\n1 2 3\n" + ghostB, {u"A"}, 1},
        // A class that is not a ghost stops it too.
        {"Actor.GSD", u"2\nKActor 0 0 0 0 0 0 0 X\n" + ghostB, {}, 1},
        // A timer list shorter than its count: the next header stays a header.
        {"Timers.GSD", u"2\nKGhostNPC 0 0 0 0 0 0 0 A\n50001    0 1 1\n3\n6 0 Dawn\n7 0 Day\n" + ghostB,
         {u"A", u"B"}, 1},
        // A word where the timer count belongs.
        {"Count.GSD", u"2\nKGhostNPC 0 0 0 0 0 0 0 A\n50001    0 1 1\n" + ghostB, {u"A", u"B"}, 1},
        // A line of 512 characters.
        {"Long.GSD", u"2\n" + ghostA + std::u16string(512, u'x') + u"\n" + ghostB, {u"A"}, 2},
        // A member line that does not fit ends the group's block.
        {"Group.GSD",
         u"2\nKGroupGhostNPC 0 0 0 0 0 0 0 G\n50002    0 1 1\n0\n2\n1 2 3 0 0 0 50003\n" + ghostB,
         {u"G", u"member", u"B"}, 1},
        // An empty file and a file without ghosts.
        {"Empty.GSD", u"", {}, 0},
        {"None.GSD", u"0\n" + ghostA, {}, 0},
    };
    for (const Case& c : cases) {
        // LoadFile is called once per case on the same manager, so the ghosts of the case before
        // have to go first.
        m_pGhosts->RemoveAllGhost();
        Ghosts(c.file, c.text);
        KLogCapture log;
        LoadFile(c.file);
        std::vector<std::u16string> names = Names();
        // The member line holds no name, so a fixed word stands in for it. With any other number
        // of ghosts the names stay as they are and the comparison below shows them.
        if (std::string(c.file) == "Group.GSD" && names.size() == 3) names[1] = u"member";  // its default name
        EXPECT_EQ(names, c.names) << c.file << "\n" << log.Dump();
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), c.errors) << c.file << "\n" << log.Dump();
    }
    // The timers read before the short list ended stay.
    m_pGhosts->RemoveAllGhost();
    LoadFile("Timers.GSD");
    ASSERT_EQ(m_pGhosts->m_vecGhost.Count(), 2);
    EXPECT_EQ(m_pGhosts->m_vecGhost[0]->m_vecTimerScript.Count(), 2);
    // Only ghosts with timers enter m_vecTimerGhost: A has two, B's count is 0.
    EXPECT_EQ(m_pGhosts->m_vecTimerGhost.Count(), 1);
    // A missing file: silently nothing.
    KLogCapture log;
    EXPECT_EQ(LoadFile("Missing.GSD"), -1);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
}

TEST_F(GhostManagerTest, AGhostOfAnEditionThatLacksItIsRemoved) {
    // 50001 is A's NPC number, while B uses 50002. The value is set before loading because A is
    // already gone when LoadFile returns, without any tick.
    m_pNPCs->m_vecNPCData[50001]->m_nAvailability = 0;
    Ghosts("Off.GSD", u"2\nKGhostNPC 0 0 0 0 0 0 0 A\n50001    0 1 1\n0\nKGhostNPC 0 0 0 0 0 0 0 B\n50002    0 1 1\n0\n");
    EXPECT_EQ(LoadFile("Off.GSD"), 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B"}));
}

TEST_F(GhostManagerTest, TimersFireOnceAndAClockJumpReloads) {
    // A timer line gives hour, minute and script, so Dawn is due at 6.0 and Morning at 6.5 on the
    // clock.
    Ghosts("T.GSD", u"1\nKGhostNPC 0 0 0 0 0 0 0 A\n50001 Main   0 1 1\n2\n6 0 Dawn\n6 30 Morning\n");
    WriteScript("RiriData/ClientSide1/SceneScript/T.Scp", u"");
    ASSERT_EQ(m_pGhosts->LoadGhost(KBasicString(u"T")), 0);
    KGhostNPC* ghost = m_pGhosts->m_vecGhost[0];
    ASSERT_EQ(m_pGhosts->m_vecTimerGhost.Count(), 1);
    // No weather: nothing.
    m_pGhosts->Tick(0.5, 0);
    // -1 stands for no hour seen yet; a tick without weather leaves it so.
    EXPECT_EQ(m_pGhosts->m_fLastHour, -1.0f);
    std::vector<std::u16string> seen;
    float hour = 5.95f;
    Weather(hour);
    m_pGhosts->Tick(0.5, 0);  // the first tick only starts the window
    EXPECT_EQ(ghost->m_strScriptName_A, u"Main");
    for (int i = 0; i < 20; ++i) {
        // Steps of 0.05 h stay under the 0.08 h that counts as a jump. Twenty of them lead from
        // 5.95 to about 6.95, across both 6.0 and 6.5.
        hour += 0.05f;
        Weather(hour);
        // Putting Main back before each tick makes any other name afterwards a timer that fired in
        // this very tick. Without it Dawn would be noted again on every following pass.
        ghost->m_strScriptName_A = u"Main";
        m_pGhosts->Tick(0.5, 0);
        if (!(ghost->m_strScriptName_A == u"Main")) seen.emplace_back(ghost->m_strScriptName_A.View());
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Dawn", u"Morning"}));
    // The game time from the server moves the window: nothing between fires.
    Weather(5.0f);
    m_pGhosts->GetNowTime();
    // The clock has gone back from about 6.95 to 5.0. With the previous tick's hour moved along,
    // the next tick sees a step of only 0.05 h, and the ghost stays the same object.
    m_pGhosts->m_fPrevTickHour = 5.0f;
    Weather(5.05f);
    m_pGhosts->Tick(0.5, 0);
    EXPECT_EQ(m_pGhosts->m_vecGhost[0], ghost);
    // A jump of more than 0.08 h (forward, or backward past midnight) reloads.
    Weather(5.2f);
    // From 5.05 to 5.2 is 0.15 h, over the limit, so the map is loaded anew with a new ghost
    // object.
    m_pGhosts->Tick(0.5, 0);
    ASSERT_EQ(m_pGhosts->m_vecGhost.Count(), 1);
    EXPECT_NE(m_pGhosts->m_vecGhost[0], ghost);
    // The old pointer is used after the reload, so this relies on the destroyed ghost still being
    // in memory.
    EXPECT_TRUE(ghost->IsDestroyed());
    KGhostNPC* second = m_pGhosts->m_vecGhost[0];
    Weather(5.27f);
    m_pGhosts->Tick(0.5, 0);
    // The step is 0.07 h when measured from 5.2, so the reload has also moved the window; measured
    // from 5.05 it would be 0.22 h and reload again.
    EXPECT_EQ(m_pGhosts->m_vecGhost[0], second);
}

class GhostBoardTest : public GhostManagerTest {
protected:
    GhostBoardTest() { m_pTransitions = Singletons().Fresh<CTransitionManager>(); }
    // The boards shown so far: picture and length.
    std::vector<std::pair<std::u16string, float>> Boards() {
        std::vector<std::pair<std::u16string, float>> out;
        for (KTransition* t : m_pTransitions->m_vecTopLevel) {
            auto* board = static_cast<KBoardTransition*>(t);
            out.emplace_back(std::u16string(board->m_pMaterialProp->GetFullName().View()),
                             board->m_fInTime + board->m_fHoldTime + board->m_fOutTime);
        }
        return out;
    }
    // Ends every count-down board shown so far, as their fading out would.
    void EndBoards() {
        // Each callback may append the next board, so the last one is looked up anew on every
        // pass. The loop ends at a board without a callback, such as the title, and 64 passes
        // bound a chain that never ends. At least one board must be shown before the call.
        for (size_t guard = 0; guard < 64; ++guard) {
            const int32_t before = m_pTransitions->m_vecTopLevel.Count();
            auto* last = static_cast<KBoardTransition*>(m_pTransitions->m_vecTopLevel[before - 1]);
            if (!last->m_pfnEndCallBack) return;
            auto callback = last->m_pfnEndCallBack;
            // The callback is cleared before it runs, so no board can fire twice.
            last->m_pfnEndCallBack = nullptr;
            callback(last->m_pEndCallBackData);
        }
    }
    CTransitionManager* m_pTransitions = nullptr;
};

TEST_F(GhostBoardTest, ACountDownThenTheTitle) {
    // The call itself shows only the first digit; the later boards come from the end callbacks, so
    // EndBoards has to run before the list is compared.
    EXPECT_EQ(m_pGhosts->ShowCounterTitleTransitionBoard(KBasicString(u"NUM.D"), 3, KBasicString(u"TITLE.WIN")), 0);
    EndBoards();
    using Shown = std::vector<std::pair<std::u16string, float>>;
    const Shown expected{{u"NUM.D3", 1.0f}, {u"NUM.D2", 1.0f}, {u"NUM.D1", 1.0f}, {u"TITLE.WIN", 7.7f}};
    const Shown shown = Boards();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, expected[i].first);
        EXPECT_FLOAT_EQ(shown[i].second, expected[i].second);
    }
    auto* digit = static_cast<KBoardTransition*>(m_pTransitions->m_vecTopLevel[0]);
    EXPECT_EQ(digit->m_rcBoard.nWidth, 64);
    EXPECT_EQ(digit->m_rcBoard.nHeight, 128);
}

// Digits stop at 9, so the counts 12, 11, 10 and 9 all show D9. D8 to D1 and the title follow,
// thirteen boards in all.
TEST_F(GhostBoardTest, TwelveShowsNineFourTimesAndAnEmptyPrefixNothing) {
    m_pGhosts->ShowCounterTitleTransitionBoard(KBasicString(u"NUM.D"), 12, KBasicString(u"TITLE.WIN"));
    EndBoards();
    std::vector<std::u16string> names;
    for (const auto& [name, length] : Boards()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"NUM.D9", u"NUM.D9", u"NUM.D9", u"NUM.D9", u"NUM.D8", u"NUM.D7",
                                                  u"NUM.D6", u"NUM.D5", u"NUM.D4", u"NUM.D3", u"NUM.D2", u"NUM.D1",
                                                  u"TITLE.WIN"}));
    // Emptying the list lets the check below show that neither refused call added a board.
    m_pTransitions->m_vecTopLevel.Resize(0);
    EXPECT_EQ(m_pGhosts->ShowCounterTitleTransitionBoard(KBasicString(), 5, KBasicString(u"TITLE.WIN")), -1);
    // The count is stored even though the call fails on the empty prefix.
    EXPECT_EQ(m_pGhosts->m_nCounter, 5);
    EXPECT_EQ(m_pGhosts->ShowGhostTransitionBoard(KBasicString(), 1, 1, 1), -1);
    EXPECT_TRUE(Boards().empty());
    // Count 0: the title at once.
    m_pGhosts->ShowCounterTitleTransitionBoard(KBasicString(u"NUM.D"), 0, KBasicString(u"TITLE.WIN"));
    ASSERT_EQ(Boards().size(), 1u);
    EXPECT_EQ(Boards()[0].first, u"TITLE.WIN");
}

TEST_F(GhostBoardTest, OnlyTheBattleStartTitleCarriesItsLine) {
    NumberedStringTable strings(Singletons(), {14293});
    ASSERT_EQ(strings.InitResult(), 0);
    // The line depends on both region and title: region 2 gets it for the battle start but not for
    // TITLE.WIN, and region 6 gets another picture and no line.
    const struct {
        int region;
        std::u16string title;
        int32_t lines;
    } cases[] = {{2, u"TITLE.BTLST00", 1}, {6, u"TITLE.BTLST00TK", 0}, {2, u"TITLE.WIN", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        m_pTransitions->m_vecTopLevel.Resize(0);
        // The caller passes the plain title in every region; the manager itself turns it into
        // TITLE.BTLST00TK for region 6.
        const KBasicString final(c.title == u"TITLE.WIN" ? u"TITLE.WIN" : u"TITLE.BTLST00");
        m_pGhosts->ShowCounterTitleTransitionBoard(KBasicString(u"NUM.D"), 1, final);
        EndBoards();
        // A count of 1 gives D1 and then the title, so the title is at index 1. The assertion
        // guards the indexing that follows.
        ASSERT_EQ(Boards().size(), 2u);
        EXPECT_EQ(Boards()[1].first, c.title);
        auto* title = static_cast<KBoardTransition*>(m_pTransitions->m_vecTopLevel[1]);
        EXPECT_EQ(title->m_vecText.Count(), c.lines);
    }
}

}  // namespace
