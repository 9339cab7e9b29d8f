// The forbidden-word filter: matching (longest first, a-z upper-cased,
// anywhere in the text), masking left to right, and the loading of the two
// word files with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/SysFunctionManager.h"
#include "chat/IgnoreWordManager.h"
#include "files/KSystemConfig.h"

namespace {

// Gives the tests a scratch game tree and a new word manager. Language 1 and region 3 are held for
// the life of the test because the file names written by WriteFiles contain R3 and L1; change one
// and the other must follow.
class IgnoreWordTest : public GameTestFixture {
protected:
    IgnoreWordTest()
        : m_Tree("ignorewords"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 1),
          m_Region(KSystemConfig::Instance()->m_nRegionNo, 3) {
        m_pWords = Singletons().Fresh<CIgnoreWordManager>();
    }
    static KBasicString S(const std::u16string& text) { return KBasicString(std::u16string_view(text)); }
    // Drops the returned result and gives back just the masked text; the input is untouched, as
    // the result goes into a second string.
    std::u16string Masked(const std::u16string& text) {
        KBasicString out;
        m_pWords->ReplaceChatIgnoreWord(S(text), out);
        return std::u16string(out.View());
    }
    // An empty argument writes no file at all, which is how the tests get a missing file. The text
    // is given as UTF-8 and stored as UTF-16.
    void WriteFiles(const std::string& create, const std::string& chat) {
        const std::string dir = "RiriData/Common2/MultiLangData_Common/R3/L1/";
        if (!create.empty())
            GameTreeWriter::WriteFileBytes(m_Tree.Path(dir + "CreateIgnoreWord_R3_L1.KDat"),
                                           GameTreeWriter::Utf16TextFromUtf8(create));
        if (!chat.empty())
            GameTreeWriter::WriteFileBytes(m_Tree.Path(dir + "ChatIgnoreWord_R3_L1.KDat"),
                                           GameTreeWriter::Utf16TextFromUtf8(chat));
    }
    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_Region;
    CIgnoreWordManager* m_pWords = nullptr;
};

TEST_F(IgnoreWordTest, WordsAreFoundAnywhereAndMaskedLeftToRightLongestFirst) {
    // The found value is a yes or no, not a count: "abcdab" holds two matches and still gives 1.
    // There ABCD takes four stars and AB two; trying AB first would leave "**cd**". In "abcde" the
    // word ABC uses up the c, so CDE no longer fits and "de" stays.
    struct Case {
        const char* why;
        std::vector<std::u16string> words;
        std::u16string text;
        int found;
        std::u16string masked;
    } const cases[] = {
        {"inside a word", {u"ABC"}, u"xabcx", 1, u"x***x"},
        {"not all of it", {u"ABC"}, u"ABX", 0, u"ABX"},
        {"two words, longest first", {u"AB", u"ABCD"}, u"abcdab", 1, u"******"},
        {"a lower-case word matches both cases", {u"abc"}, u"xAbCx", 1, u"x***x"},
        {"a letter outside a-z matches only itself", {u"\u00e9t\u00e9"}, u"\u00c9T\u00c9 \u00e9t\u00e9", 1,
         u"\u00c9T\u00c9 ***"},
        {"a text shorter than every word", {u"ABCD"}, u"abc", 0, u"abc"},
        {"an empty text", {u"AB"}, u"", 0, u""},
        {"overlapping words, left first", {u"ABC", u"CDE"}, u"abcde", 1, u"***de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one manager, so words of the case before must go first.
        m_pWords->ClearWords();
        // Both tables get the same words to show that the two checks agree.
        for (const auto& word : c.words) {
            m_pWords->AddChatIgnoreWord(word);
            m_pWords->AddCreateIgnoreWord(word);
        }
        EXPECT_EQ(m_pWords->CheckChatIgnoreWord(S(c.text)), c.found);
        EXPECT_EQ(m_pWords->CheckCreateIgnoreWord(S(c.text)), c.found);
        KBasicString out;
        EXPECT_EQ(m_pWords->ReplaceChatIgnoreWord(S(c.text), out), c.found);
        EXPECT_EQ(std::u16string(out.View()), c.masked);
    }
}

TEST_F(IgnoreWordTest, EqualLengthsKeepTheirFileOrder) {
    // Both start with A and are three long: the first one read wins.
    m_pWords->AddChatIgnoreWord(u"ABC");
    m_pWords->AddChatIgnoreWord(u"ABD");
    m_pWords->AddChatIgnoreWord(u"A");
    // The stars also show that the three-letter words are tried before "A"; the other way round
    // the text would become "*bd *bc *".
    EXPECT_EQ(Masked(u"abd abc a"), u"*** *** *");
}

TEST_F(IgnoreWordTest, BothFilesLoadIntoTheirTables) {
    // The "#" line adds no word, and serials may leave gaps: 1 and 5 give two names. The chat
    // words stand shortest first in the file, yet the last check shows ABCD masked as a whole, so
    // the order comes from the manager and not from the file.
    WriteFiles("# names\n1\tn\tGM\n5\tn\tadmin\n", "1\tc\tAB\n2\tc\tABC\n3\tc\tABCD\n");
    Switches().Set(FO_ENABLEIGNOREWORD, 1);
    ASSERT_EQ(m_pWords->Init(), 0);
    EXPECT_EQ(m_pWords->CreateWordCount(), 2u);
    EXPECT_EQ(m_pWords->ChatWordCount(), 3u);
    EXPECT_EQ(m_pWords->CheckCreateIgnoreWord(KBasicString(u"TheAdmin")), 1);
    // The same text passes the chat check, since "admin" is in the name table alone.
    EXPECT_EQ(m_pWords->CheckChatIgnoreWord(KBasicString(u"TheAdmin")), 0);
    EXPECT_EQ(Masked(u"abcdab"), u"******");
}

TEST_F(IgnoreWordTest, WithTheSwitchOffNothingIsReadOrMasked) {
    WriteFiles("1\tn\tGM\n", "1\tc\tAB\n");
    Switches().Set(FO_ENABLEIGNOREWORD, 0);
    // A switched-off filter counts as a successful start, even with both files in place.
    ASSERT_EQ(m_pWords->Init(), 0);
    EXPECT_EQ(m_pWords->ChatWordCount(), 0u);
    EXPECT_EQ(Masked(u"ab"), u"ab");
}

TEST_F(IgnoreWordTest, AMalformedFileFailsTheLoad) {
    // The number logged for an empty word counts the different first letters read so far, not the
    // rows: AB, AC and CD give 2, although the empty word is in the fourth row. An empty `logged`
    // means that the result alone is checked.
    struct Case {
        const char* why;
        std::string create, chat;
        std::u16string logged;
    } const cases[] = {
        {"no name file", "", "1\tc\tAB\n", u"create open fail"},
        {"no chat file", "1\tn\tGM\n", "", u"chat open fail"},
        {"two columns", "1\tGM\n", "1\tc\tAB\n", u"create size=2, MAX=3"},
        {"four columns in the chat file", "1\tn\tGM\n", "1\tc\tAB\tx\n", u"chat size=4, MAX=3"},
        {"an empty word", "1\tn\t\n", "1\tc\tAB\n", u"create line=0, empty string"},
        {"an empty word after two first letters in the chat file", "1\tn\tGM\n", "1\tc\tAB\n2\tc\tAC\n3\tc\tCD\n4\tc\t\n",
         u"chat line=2, empty string"},
        {"a line over 511 characters", "1\tn\t" + std::string(520, 'x') + "\n", "1\tc\tAB\n", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // WriteFiles skips empty arguments, so without this the file of an earlier case would
        // stand in for the missing one.
        std::filesystem::remove_all(m_Tree.Path("RiriData/Common2"));
        WriteFiles(c.create, c.chat);
        KLogCapture log;
        EXPECT_EQ(m_pWords->LoadIgnoreWordList(), -1);
        if (!c.logged.empty()) EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
    }
}

TEST_F(IgnoreWordTest, ASerialOutOfOrderIsTheFatalError) {
    // The serial that did not rise is logged at debug level before the stop.
    struct Case {
        // Serials must rise strictly within a file: a repeat (1, 1) and a step back (4, 2) are
        // both refused, and the log names the serial that broke the order.
        std::string create, chat;
        std::u16string logged;
    } const cases[] = {
        {"1\tn\tGM\n1\tn\tOP\n", "1\tc\tAB\n", u"CIgnoreWordManager::LoadIgnoreWordList error nSerialID1=1\n"},
        {"1\tn\tGM\n", "4\tc\tAB\n2\tc\tCD\n", u"CIgnoreWordManager::LoadIgnoreWordList error nSerialID2=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chat);
        std::filesystem::remove_all(m_Tree.Path("RiriData/Common2"));
        WriteFiles(c.create, c.chat);
        KLogCapture log;
        // The thrown type is a pointer to UTF-16 text, not a std::exception, so a handler for
        // std::exception would not catch it.
        EXPECT_THROW(m_pWords->LoadIgnoreWordList(), const char16_t*);
        bool found = false;
        // The whole message is compared, with its closing line break, and so is the level, which a
        // plain search of the log would not show.
        for (const KLogCaptureEntry& entry : log.Entries())
            if (entry.message == c.logged) {
                found = true;
                EXPECT_EQ(entry.level, LOG_DEBUG);
            }
        EXPECT_TRUE(found) << log.Dump();
    }
}

}  // namespace
