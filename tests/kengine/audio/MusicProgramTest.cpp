// Music program tables, the track choice and the music state machine,
// against a recording sound interface.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestTree.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "PlatformClock.h"
#include "RecordingSoundInterface.h"
#include "audio/KAudioManager.h"
#include "files/KSystemConfig.h"

namespace {

// Writes small tab-separated tables to this path, loads them into the audio manager and follows a
// program from its row to the track that plays. Loading fills the nine track lists of each
// program; the region number then selects a list, and one track is picked from it.
// PlayMusicProgram and StopMusic only set up the next state, and UpdateAudio moves the machine on,
// so nothing is heard until frames are run. Time is whatever step the test passes, which lets long
// silences go by in a few hundred calls.
const char16_t* const kMusicTable = u"..\\RiriData\\ClientSide1\\MusicProgram.KDat";
// The eight region columns, all empty. With the serial, the note and the program's own column in
// front, a row has the 11 columns the loader asks for.
const char* const kNone8 = "\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE";

class MusicProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pAudio = m_Singletons.Fresh<KAudioManager>();
        // Init is not run here, so the flag is set by hand; without it, UpdateAudio and the plays
        // would answer -1.
        m_pAudio->m_bDeviceReady = 1;
        KSystemConfig::Instance()->m_nRegionNo = 0;
        // A fixed seed makes the random track choices the same in each run.
        Platform::SRand(7);
    }
    void TearDown() override {
        if (KAudioManager::Exists()) KAudioManager::Instance()->Destroy();
    }
    // Programs from an earlier Load are released first, so a test that loads several tables sees
    // only the rows of the last one.
    int Load(const std::string& text) {
        m_Tree.WriteText("RiriData/ClientSide1/MusicProgram.KDat", text);
        m_pAudio->ReleaseMusicPrograms();
        return m_pAudio->SetupMusicProgram(KBasicString(kMusicTable));
    }
    std::vector<std::u16string> List(const char16_t* program, int list) {
        std::vector<std::u16string> out;
        SMusicProgram** found = m_pAudio->m_MusicProgram.FindValue(KBasicString(program));
        if (!found) return {u"<none>"};
        for (const KBasicString& t : (*found)->m_vecTrack[list]) out.emplace_back(t.View());
        return out;
    }
    std::u16string Pick(const char16_t* program) {
        KBasicString track;
        return m_pAudio->GetPlayMusicName(KBasicString(program), track) == 0 ? std::u16string(track.View())
                                                                              : u"<none>";
    }
    // Frames(30.0) makes 60 steps of 0.5 s. The 1e-9 keeps a rounding remainder in t from adding
    // one step too many.
    void Frames(double seconds, double step = 0.5) {
        for (double t = 0; t < seconds - 1e-9; t += step) m_pAudio->UpdateAudio(step);
    }

    ConfigTestTree m_Tree;
    KSingletonScope m_Singletons;
    RecordingSoundInterface m_Sound;
    ScopedSoundInterface m_Installed{&m_Sound};
    KAudioManager* m_pAudio = nullptr;
};

TEST_F(MusicProgramTest, RowsDefineProgramsOfNineLists) {
    const std::string table = std::string("# comment\n; another comment\n") +
                              "1\tn\t town ,a, b\tR1,x\tNONE\tR3,c,d\tNONE\tNONE\tNONE\tNONE\tNONE\n"
                              "2\tn\tNONE\tR1,z\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\n"
                              "3\tn\tTOWN,other" + kNone8 + "\n"
                              "4\tn\tlong,1,2,3,4,5,6,7,8,9\tR1,1,2,3,4,5,6,7,8,9\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\n"
                              "5\tn\tnotrack" + kNone8 + "\n";
    ASSERT_EQ(Load(table), 0);
    // Row 2 has no program name, row 3 repeats TOWN under another case, and row 5 names no track,
    // so only rows 1 and 4 give programs.
    EXPECT_EQ(m_pAudio->m_MusicProgram.Count(), 2u);  // TOWN and LONG
    EXPECT_EQ(List(u"TOWN", 0), (std::vector<std::u16string>{u"A", u"B"}));  // the first row wins
    // The leading R1 is the label of the column and not a track. Unlike the names in list 0,
    // region tracks keep their case.
    EXPECT_EQ(List(u"TOWN", 1), (std::vector<std::u16string>{u"x"}));        // region columns as written
    EXPECT_EQ(List(u"TOWN", 3), (std::vector<std::u16string>{u"c", u"d"}));
    EXPECT_TRUE(List(u"TOWN", 2).empty());
    EXPECT_EQ(List(u"LONG", 0).size(), 7u);  // eight items: the name and seven tracks
    // The label takes one of the eight items here as the name does in list 0, so two of the nine
    // tracks are dropped.
    EXPECT_EQ(List(u"LONG", 1).size(), 7u);
    EXPECT_EQ(List(u"town", 0), (std::vector<std::u16string>{u"<none>"}));  // names are upper case
}

TEST_F(MusicProgramTest, DamagedTablesFailTheLoadWithALine) {
    struct Case {
        const char* name;
        std::string text;
        const char16_t* line;
        int level;             // of that line: the serial line is a debug line
        std::u16string named;  // the line naming the table and where it broke
    } const cases[] = {
        {"serials 5, 5", "5\tn\tA,a" + std::string(kNone8) + "\n5\tn\tB,b" + kNone8 + "\n",
         u"KAudioManager::SetupMusicProgram error nSerialID=5\n", LOG_DEBUG, u" line 2: serial 5 is not above 5\n"},
        {"serial 0 first", "0\tn\tA,a" + std::string(kNone8) + "\n",
         u"KAudioManager::SetupMusicProgram error nSerialID=0\n", LOG_DEBUG, u" line 1: serial 0 is not above 0\n"},
        {"serials 3, 2", "3\tn\tA,a" + std::string(kNone8) + "\n2\tn\tB,b" + kNone8 + "\n",
         u"KAudioManager::SetupMusicProgram error nSerialID=2\n", LOG_DEBUG, u" line 2: serial 2 is not above 3\n"},
        {"ten columns", "1\tn\tA,a\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\n", u"fewer than 11 columns",
         LOG_ERROR, u" line 1 has fewer than 11 columns\n"},
    };
    // Serials must rise strictly, starting above 0, but gaps are allowed: in the case 3, 2 it is
    // the second row that fails, not the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the counts of 1 cannot include lines from the case
        // before.
        KLogCapture log;
        EXPECT_EQ(Load(c.text), -1);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Dump();
        for (const KLogCaptureEntry& e : log.Entries())
            if (e.message.find(c.line) != std::u16string::npos) EXPECT_EQ(e.level, c.level) << log.Dump();
        EXPECT_EQ(log.Count(u"KAudioManager::SetupMusicProgram " + std::u16string(kMusicTable) + c.named), 1u)
            << log.Dump();
    }
    KLogCapture log;
    EXPECT_EQ(m_pAudio->SetupMusicProgram(KBasicString(u"..\\RiriData\\NoSuch.KDat")), -1);
}

TEST_F(MusicProgramTest, ATableThatGivesNoProgramSaysSoNamingTheFile) {
    // The load stands (nothing is wrong enough to stop the start) but no
    // music would ever play: one line names the table.
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        {"comments only", "; serial\tnote\tprogram\n;\n"},
        {"every program NONE", "1\tn\tNONE" + std::string(kNone8) + "\n2\tn\tnone" + kNone8 + "\n"},
        {"a program without its track list", "1\tn\tTOWN" + std::string(kNone8) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        // The load returns 0, so the log line is the only sign. The word none counts as no program
        // in lower case too.
        EXPECT_EQ(Load(c.text), 0);
        EXPECT_EQ(log.Count(u"KAudioManager::SetupMusicProgram ..\\RiriData\\ClientSide1\\MusicProgram.KDat has no "
                            u"music program rows: no music plays\n"),
                  1u)
            << log.Dump();
    }
    KLogCapture log;
    // A single program with one track is enough to keep the line away.
    ASSERT_EQ(Load("1\tn\tTOWN,a" + std::string(kNone8) + "\n"), 0);
    EXPECT_EQ(log.Count(u"no music plays"), 0u) << log.Dump();
}

TEST_F(MusicProgramTest, AnOverLongLineIsPassedOverAndTheRestLoads) {
    KLogCapture log;
    const std::string longLine = "1\tn\tLONG," + std::string(1100, 'x') + kNone8 + "\n";
    // The long row is dropped whole and does not fail the load. If its tail were read as a row of
    // its own, the table would break on the column count.
    ASSERT_EQ(Load(longLine + "2\tn\tTOWN,a" + kNone8 + "\n"), 0);
    EXPECT_EQ(List(u"TOWN", 0), (std::vector<std::u16string>{u"A"}));
    EXPECT_EQ(List(u"LONG", 0), (std::vector<std::u16string>{u"<none>"}));
    EXPECT_EQ(log.Count(u"is longer than"), 1u) << log.Dump();
}

TEST_F(MusicProgramTest, TheRegionPicksItsListAndUnknownMapsTakeTheFirstDefaultTrack) {
    ASSERT_EQ(Load("1\tn\tDEFAULT,first,second" + std::string(kNone8) +
                   "\n2\tn\tTOWN,a,b\tNONE\tNONE\tR3,c\tNONE\tNONE\tNONE\tNONE\tNONE\n"),
              0);
    struct Case {
        int32_t region;
        const char16_t* program;
        std::vector<std::u16string> allowed;
    } const cases[] = {
        {0, u"TOWN", {u"A", u"B"}}, {3, u"TOWN", {u"c"}},       {2, u"TOWN", {u"A", u"B"}},
        {12, u"TOWN", {u"A", u"B"}}, {-1, u"TOWN", {u"A", u"B"}}, {0, u"S999R999", {u"FIRST"}},
        {0, u"town", {u"FIRST"}},
    };
    for (const Case& c : cases) {
        // Region 3 has its own list and gets c. Region 2 has an empty list, and 12 and -1 have
        // none, so they fall back to list 0. An unknown map gets FIRST, never SECOND.
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        // The choice is random, so one pick could be right by luck; twenty make a wrong list or a
        // second default track likely to show.
        for (int i = 0; i < 20; ++i) {
            const std::u16string picked = Pick(c.program);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), picked), c.allowed.end())
                << c.region << " " << std::string(picked.begin(), picked.end());
        }
    }
    // This table has no DEFAULT program to fall back on, so an unknown name fails, and
    // PlayMusicProgram passes that on as -1.
    ASSERT_EQ(Load("1\tn\tTOWN,a" + std::string(kNone8) + "\n"), 0);
    EXPECT_EQ(Pick(u"NOWHERE"), u"<none>");
    EXPECT_EQ(m_pAudio->PlayMusicProgram(KBasicString(u"NOWHERE")), -1);
}

TEST_F(MusicProgramTest, TracksFollowEachOtherWithAMinuteOfSilence) {
    ASSERT_EQ(Load("1\tn\tTOWN,a,b" + std::string(kNone8) + "\n"), 0);
    // Fades out whatever plays now and queues the new track. The track itself is started by the
    // frame steps that follow, not by this call.
    ASSERT_EQ(m_pAudio->PlayMusicProgram(KBasicString(u"TOWN")), 0);
    EXPECT_EQ(m_Sound.Last("StopMusic").fadeOut, 0.5f);
    EXPECT_EQ(m_pAudio->m_nMusicState, KAudioManager::eMusicPausing);
    m_pAudio->UpdateAudio(0.1);  // pausing with a queued track: start it
    m_pAudio->UpdateAudio(0.1);
    ASSERT_EQ(m_Sound.Count("PlayMusic"), 1u);
    const auto play = m_Sound.Last("PlayMusic");
    EXPECT_TRUE(play.path == u"..\\EngineResource\\Audio\\Music\\A.ogg" ||
                play.path == u"..\\EngineResource\\Audio\\Music\\B.ogg");
    EXPECT_EQ(play.fadeIn, 0.5f);
    EXPECT_EQ(play.loop, 0);
    EXPECT_EQ(m_pAudio->m_nMusicState, KAudioManager::eMusicPlaying);
    // The recording interface does not change this by itself. The test sets it to tell the manager
    // that the track is still running, and sets it back to 0 to end it.
    m_Sound.m_nMusicPlaying = 1;
    Frames(30.0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 1u);
    m_Sound.m_nMusicPlaying = 0;  // the track ended
    // A full minute of frames after the end still brings no new play. The 2 s that follow cover
    // the steps that notice the end of the pause, pick a track and start it.
    Frames(60.0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 1u);
    Frames(2.0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 2u);
}

TEST_F(MusicProgramTest, StopMusicSilencesForAnHourAndAHalfUnlessAProgramIsChosen) {
    ASSERT_EQ(Load("1\tn\tTOWN,a" + std::string(kNone8) + "\n"), 0);
    // Set directly, because PlayMusicProgram would queue a track and so end the silence under
    // test. The machine needs a current program to pick from when the pause is over.
    m_pAudio->m_strCurrentProgram = u"TOWN";
    EXPECT_EQ(m_pAudio->StopMusic(0, 1.0f), 0);
    EXPECT_EQ(m_Sound.Last("StopMusic").fadeOut, 1.0f);
    // 599 steps of 10 s pass in silence and the next three bring the track, so the pause ends
    // between 5990 and 6020 s.
    Frames(5990.0, 10.0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 0u);
    Frames(30.0, 10.0);  // the pause ends, a track is picked, then started
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 1u);
    // A program chosen during the silence starts at once.
    m_pAudio->StopMusic(0, 1.0f);
    // The queued track replaces the long pause: two steps of 0.5 s are enough to start it.
    ASSERT_EQ(m_pAudio->PlayMusicProgram(KBasicString(u"TOWN")), 0);
    Frames(1.0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 2u);
    // Music off: the machine cycles without a sound reaching the device.
    m_pAudio->SetMusicSwitch(0, 1);
    EXPECT_EQ(m_pAudio->m_nMusicState, KAudioManager::eMusicPausing);
    ASSERT_EQ(m_pAudio->PlayMusicProgram(KBasicString(u"TOWN")), 0);
    // Long enough for a track to have started and for the minute of silence to pass, yet the count
    // stays at 2. The switch holds back the device call, not the state machine.
    Frames(200.0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 2u);
    EXPECT_EQ(m_pAudio->PlayMusic(KBasicString(u"a"), 0, 0.5f, 0.5f, 0), 0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 2u);
    // Names that would leave the music folder never reach the device.
    m_pAudio->SetMusicSwitch(1, 1);
    KLogCapture log;
    // The refusal returns 0 like a normal play; the log line is what tells them apart.
    EXPECT_EQ(m_pAudio->PlayMusic(KBasicString(u"..\\System"), 0, 0.5f, 0.5f, 0), 0);
    EXPECT_EQ(m_Sound.Count("PlayMusic"), 2u);
    EXPECT_EQ(log.Count(u"refused"), 1u);
}

TEST_F(MusicProgramTest, TheFileListHoldsTrackNamesBeforeTheirFirstDot) {
    // Three bytes are no Ogg stream, so the list is made from the file names alone, without
    // opening the files.
    for (const char* name : {"Town01.ogg", "a.b.ogg", "readme.txt"})
        m_Tree.Write(std::string("EngineResource/Audio/Music/") + name, {1, 2, 3});
    EXPECT_EQ(m_pAudio->LoadOggFileList(), 0);
    // The lookup ignores case, since the file on disk is Town01. For a.b.ogg the name ends at the
    // first dot, so it is found as a and not as a.b.
    EXPECT_EQ(m_pAudio->IsExistFile(KBasicString(u"TOWN01")), 1);
    EXPECT_EQ(m_pAudio->IsExistFile(KBasicString(u"Town01")), 1);
    EXPECT_EQ(m_pAudio->IsExistFile(KBasicString(u"a")), 1);
    EXPECT_EQ(m_pAudio->IsExistFile(KBasicString(u"readme")), 0);
    EXPECT_EQ(m_pAudio->IsExistFile(KBasicString(u"a.b")), 0);
}

}  // namespace
