// The system sound table, its words and its plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConfigTestTree.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RecordingSoundInterface.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"

namespace {

// Keeps one manager per test over a private file tree. The members are built in the order they are
// declared, so m_Singletons must stay above m_pSounds, whose initialiser uses it.
class SystemSoundTest : public ::testing::Test {
protected:
    // Replaces the whole table and runs Init on the same manager again. A test that calls it
    // several times thus also checks that a reload works after a failed one.
    int Load(const std::string& text) {
        m_Tree.WriteText("RiriData/ClientSide1/SystemSound.KDat", text);
        return m_pSounds->Init();
    }
    // Turns a failed lookup into a text that no row in these tests uses, so one comparison covers
    // both the answer and the name.
    KBasicString Name(int32_t slot) {
        KBasicString name;
        return m_pSounds->GetSystemSoundData(slot, name) == 0 ? name : KBasicString(u"<none>");
    }

    ConfigTestTree m_Tree;
    KSingletonScope m_Singletons;
    CSystemSoundManager* m_pSounds = m_Singletons.Fresh<CSystemSoundManager>();
};

TEST_F(SystemSoundTest, SlotsMapToFullNamesAndShortLinesAreSkipped) {
    ASSERT_EQ(Load("# slot\tnote\n"
                   "1\tcharacter\tUI.OPEN\textra column\n"
                   "2\tonly two columns\n"
                   "54\tok\tSYS.CLICK.WAV\n"),
              0);
    // The slot list has a fixed size, 0 to 184, however few rows the table has.
    EXPECT_EQ(m_pSounds->m_vecpSound.size(), 185u);
    EXPECT_EQ(Name(1), u"UI.OPEN");
    EXPECT_EQ(Name(2), u"<none>");
    ASSERT_NE(m_pSounds->GetSlot(54), nullptr);
    EXPECT_EQ(m_pSounds->GetSlot(54)->strPackageName, u"SYS");
    EXPECT_EQ(m_pSounds->GetSlot(54)->strObjectName, u"CLICK.WAV");  // split at the first dot
    // Slot 0 exists in the list but can't hold a sound, as rows must start above 0. 185 is the
    // first index past the end.
    for (int32_t bad : {-1, 0, 185, 1000}) EXPECT_EQ(Name(bad), u"<none>") << bad;
    EXPECT_EQ(m_pSounds->PlaySystemSound(185), -1);
}

// Slots must rise strictly from row to row, starting above 0 and staying below 185. A row that
// breaks this stops the load with -1. A row out of order gives two lines, one at debug level with
// the number and one at error level with the table and row, and the cases check them separately.
TEST_F(SystemSoundTest, BadTablesFailWithALineAndKeepTheSlotsBeforeIt) {
    struct Case {
        const char* name;
        std::string text;
        const char16_t* line;
        int level;
    } const cases[] = {
        {"slot 185", "3\ta\tA.B\n185\tb\tC.D\n", u"slot 185 is out of range", LOG_ERROR},
        {"negative slot", "-4\ta\tA.B\n", u"slot -4 is out of range", LOG_ERROR},
        {"slot 0 first", "0\ta\tA.B\n", u"nSoundNum=0", LOG_DEBUG},
        {"repeated slot", "3\ta\tA.B\n3\tb\tC.D\n", u"nSoundNum=3", LOG_DEBUG},
        {"out of order", "9\ta\tA.B\n4\tb\tC.D\n", u"nSoundNum=4", LOG_DEBUG},
        // and the error line naming the table and the row
        {"slot 0 first, named", "0\ta\tA.B\n",
         u"..\\RiriData\\ClientSide1\\SystemSound.KDat line 1: slot 0 is not above 0", LOG_ERROR},
        {"out of order, named", "9\ta\tA.B\n4\tb\tC.D\n",
         u"..\\RiriData\\ClientSide1\\SystemSound.KDat line 2: slot 4 is not above 9", LOG_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Load(c.text), -1);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Dump();
        // Finds the matching line again to check its level, which the count alone does not show.
        for (const KLogCaptureEntry& e : log.Entries())
            if (e.message.find(c.line) != std::u16string::npos) {
                EXPECT_EQ(e.level, c.level);
            }
    }
    // The load stops at the row for 185, but slot 3 was filled before it and stays.
    Load("3\ta\tA.B\n185\tb\tC.D\n");
    EXPECT_EQ(Name(3), u"A.B");
    // An over-long line is passed over with a line; the rest loads.
    KLogCapture log;
    // Unlike a bad slot number, an over-long row costs nothing but itself: Init answers 0, slot 4
    // stays empty and slot 5 is filled.
    EXPECT_EQ(Load("3\ta\tA.B\n4\t" + std::string(1100, 'x') + "\tC.D\n5\tc\tE.F\n"), 0);
    EXPECT_EQ(Name(4), u"<none>");
    EXPECT_EQ(Name(5), u"E.F");
    EXPECT_EQ(log.Count(u"is longer than"), 1u) << log.Dump();
    // A table that isn't there fails with -1, while the test below shows that an empty one loads
    // with 0.
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide1/SystemSound.KDat"));
    EXPECT_EQ(m_pSounds->Init(), -1);
}

TEST_F(SystemSoundTest, ATableThatGivesNoRowSaysSoNamingTheFile) {
    // Every system sound would be silent: the load stands, with one line.
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        {"empty", ""},
        {"header only", "# slot\tnote\tsound\n"},
        {"rows of two columns", "1\tUI.OPEN\n2\tUI.CLOSE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Load(c.text), 0);
        EXPECT_EQ(log.Count(u"CSystemSoundManager::Init ..\\RiriData\\ClientSide1\\SystemSound.KDat has no rows: no "
                            u"system sound plays\n"),
                  1u)
            << log.Dump();
    }
    KLogCapture log;
    // One usable row is enough to keep the line away.
    ASSERT_EQ(Load("54\tok\tSYS.CLICK.WAV\n"), 0);
    EXPECT_EQ(log.Count(u"has no rows"), 0u) << log.Dump();
}

// The match is exact, including case: "BuyItem" gives 111 and "buyitem" does not match. An unknown
// word gives 185, one past the last slot, which PlaySystemSound refuses. Slot 131 answers to
// "BattleEnemyOccupyFla" without the final g, so the full word is unknown.
TEST(SystemSoundWords, WordsGiveTheirSlotsExactly) {
    struct Case {
        const char16_t* word;
        int32_t slot;
    } const cases[] = {
        {u"CharacterUI", 1},           {u"NPCTalkUI", 14},          {u"ButtonOK", 54},
        {u"TabPage", 58},              {u"TakeOffWeapon", 81},      {u"BuyItem", 111},
        {u"BattleEnemyOccupyFla", 131}, {u"BattleEnemyOccupyFlag", 185}, {u"buyitem", 185},
        {u"BattleEnemyDefenseSucceed", 132}, {u"", 185},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSystemSoundTypeEnum(KBasicString(c.word)), c.slot);
}

TEST(SystemSoundPlay, ASlotPlaysAsATwoDimensionalSoundOfTheOtherGroup) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    KSingletonScope singletons;
    RecordingSoundInterface sound;
    ScopedSoundInterface installed(&sound);
    KAudioManager* audio = singletons.Fresh<KAudioManager>();
    // Init of the audio manager is not run here. The ready flag and the channel format are set by
    // hand, before the channels are made.
    audio->m_bDeviceReady = 1;
    audio->m_ChannelFormat = MakePcmWaveFormat(1, 22050, 8);
    audio->InitSoundChannels();
    CSystemSoundManager* sounds = singletons.Fresh<CSystemSoundManager>();
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(env.Tree().Path("RiriData/ClientSide1/SystemSound.KDat"),
                                               GameTreeWriter::Utf16TextFromUtf8("54\tok\tSYSSOUND.CLICK\n")));
    ASSERT_EQ(sounds->Init(), 0);
    EXPECT_EQ(sounds->PlaySystemSound(54), 0);
    ASSERT_EQ(sound.Count("Play2DSound"), 1u);
    // The system sound lands on 2-D channel 7, and its play record carries group 1, the same index
    // that is switched off below.
    EXPECT_EQ(audio->m_vecp2DPlayRecord[7]->nGroup, 1);
    // A slot without a row answers -1, whereas a sound held back by its group's switch answers 0.
    // A caller sees the second as a success, so the play count is what shows that nothing was
    // started.
    EXPECT_EQ(sounds->PlaySystemSound(55), -1);
    audio->m_abSoundSwitch[1] = 0;
    EXPECT_EQ(sounds->PlaySystemSound(54), 0);  // refused by the switch: nothing plays
    EXPECT_EQ(sound.Count("Play2DSound"), 1u);
    audio->Destroy();
}

}  // namespace
