/*
 * Writes small QuestMsg.xml files, loads them through CQuestMsgManager and checks what the manager
 * stores, logs, returns or throws. Load puts the file on disk, takes a fresh manager and runs
 * Init, whose result stays in m_nInit while the manager is returned for the look-ups. A msg
 * element holds a key, which the mission string table turns into a text and a colour, so the
 * fixture loads that table before Init can run. The last two tests call the static
 * ReplaceMsgKeyWord, which needs no loaded file.
 */
#include <gtest/gtest.h>

#include "ChatWindowLines.h"
#include "MissionTestSupport.h"
#include "PlatformText.h"

namespace {

class QuestMsgTest : public MissionFilesTest {
protected:
    QuestMsgTest() { LoadMissionStrings(); }
    CQuestMsgManager* Load(const std::string& msgs, int version = kVersion) {
        WriteQuestMsg(msgs, version);
        CQuestMsgManager* messages = Singletons().Fresh<CQuestMsgManager>();
        m_nInit = messages->Init();
        return messages;
    }
    int m_nInit = 0;
};

TEST_F(QuestMsgTest, TextsAndColoursComeFromTheMissionStringTable) {
    // Q1 stands for "Find the key" and Q2 for "Go home". The extra attribute x does not stop
    // message 7 from loading, and the element named other is passed over although it has an id and
    // a known key.
    CQuestMsgManager* messages = Load("<msg id=\"5\">Q1</msg><other id=\"6\">Q2</other><msg id=\"7\" x=\"1\">Q2</msg>");
    ASSERT_EQ(m_nInit, 0);
    EXPECT_EQ(messages->GetVersion(), kVersion);
    EXPECT_EQ(messages->CheckVersion(kVersion), 0);
    EXPECT_EQ(messages->CheckVersion(kVersion + 1), -1);
    KBasicString text;
    uint32_t colour = 0;
    ASSERT_EQ(messages->GetMsg(5, text), 0);
    EXPECT_EQ(text, KBasicString(u"Find the key"));
    ASSERT_EQ(messages->GetMsgColor(5, colour), 0);
    EXPECT_EQ(colour, 0x1E140AFFu) << "alpha, red, green, blue";
    ASSERT_EQ(messages->GetMsg(7, text), 0);
    EXPECT_EQ(text, KBasicString(u"Go home"));
    // A marker value: the failed colour look-up below must leave the caller's variable as it was.
    colour = 42;
    EXPECT_EQ(messages->GetMsg(6, text), -1) << "other elements are ignored";
    EXPECT_EQ(messages->GetMsgColor(6, colour), -1);
    EXPECT_EQ(colour, 42u);
    messages->ClearMagTable();
    EXPECT_EQ(messages->GetMsg(5, text), -1);
    EXPECT_EQ(messages->GetMsgColor(5, colour), -1);
}

// Leading blanks and a sign are accepted in an id, and reading stops at the first character that
// is no digit. So "9 9" is message 9, "abc" is message 0, and "-3" wraps to 4294967293 in the
// unsigned number.
TEST_F(QuestMsgTest, MessageIdsReadAsLeadingNumbers) {
    const struct {
        const char* id;
        uint32_t number;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"  34", 34}, {"-3", uint32_t(-3)}, {"+8", 8}, {"9 9", 9}};
    for (const auto& c : cases) {
        CQuestMsgManager* messages = Load(std::string("<msg id=\"") + c.id + "\">Q1</msg>");
        ASSERT_EQ(m_nInit, 0) << c.id;
        KBasicString text;
        EXPECT_EQ(messages->GetMsg(c.number, text), 0) << c.id;
    }
}

// Both cases make Init log a line and return -1 instead of throwing. "01" reads as the number 1
// and so collides with the first entry, while the log shows the attribute as written and the text
// already looked up.
TEST_F(QuestMsgTest, BadFilesEndTheLoadWithTheirLine) {
    const struct {
        const char* name;
        const char* msgs;
        const char16_t* line;
    } cases[] = {
        {"key missing from the string table", "<msg id=\"1\">Q1</msg><msg id=\"2\">NOPE</msg>",
         u"QuestMsg.xml ERROR!! msg NonFound. Key=[NOPE]\n"},
        {"repeated id", "<msg id=\"1\">Q1</msg><msg id=\"01\">Q2</msg>",
         u"CQuestMsgManager::SetMsg() msg is repetition. strMsgId=01, strData=Go home\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        CQuestMsgManager* messages = Load(c.msgs);
        EXPECT_EQ(m_nInit, -1);
        EXPECT_TRUE(log.Contains(c.line));
        KBasicString text;
        EXPECT_EQ(messages->GetMsg(1, text), 0) << "entries already stored stay";
    }
}

TEST_F(QuestMsgTest, AMissingFileIsNamed) {
    // This test writes no file. Region 4 is added to the logged line, yet the path named there is
    // still the one without a region suffix.
    for (int region : {0, 4}) {
        Switches().Set(FO_BASETABLEREGION, region);
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CQuestMsgManager>()->Init(), -1);
        EXPECT_TRUE(log.Contains(region ? u"CQuestMsgManager::Init() open file ..\\RiriData\\ClientSide2\\Mission\\QuestMsg.xml  Region=4 error...\n"
                                        : u"CQuestMsgManager::Init() open file ..\\RiriData\\ClientSide2\\Mission\\QuestMsg.xml error...\n"));
    }
}

TEST_F(QuestMsgTest, TheRegionFolderIsReadFirst) {
    // Both files exist with different ids. Finding 2 but not 1 shows that the region's file takes
    // the place of the common one and that the two are not merged.
    WriteQuestMsg("<msg id=\"1\">Q1</msg>");
    WriteBytes("RiriData/ClientSide2/Mission_R3/QuestMsg.xml",
               "<Quest><ExportVersion>55</ExportVersion><msg id=\"2\">Q2</msg></Quest>");
    Switches().Set(FO_BASETABLEREGION, 3);
    CQuestMsgManager* messages = Singletons().Fresh<CQuestMsgManager>();
    ASSERT_EQ(messages->Init(), 0);
    EXPECT_EQ(messages->GetVersion(), 55);
    KBasicString text;
    EXPECT_EQ(messages->GetMsg(2, text), 0);
    EXPECT_EQ(messages->GetMsg(1, text), -1);
}

// Unlike an unknown key or a repeated id, these cases leave Init by an exception, after the line
// was logged. A document cut off inside ExportVersion counts as having no version, although its
// digits were already there.
TEST_F(QuestMsgTest, AMissingVersionIdOrTextIsFatal) {
    const struct {
        const char* name;
        std::string xml;
        const char16_t* line;
    } cases[] = {
        {"no version", "<Quest><msg id=\"1\">Q1</msg></Quest>",
         u"CQuestMsgManager::Init() Project Setting ERROR!! Mission File Version No Match!!\n"},
        {"empty version", "<Quest><ExportVersion></ExportVersion></Quest>",
         u"CQuestMsgManager::Init() Project Setting ERROR!! Mission File Version No Match!!\n"},
        {"not XML", "<Quest><ExportVersion>1207", u"Mission File Version No Match!!\n"},
        {"no id", "<Quest><ExportVersion>1207</ExportVersion><msg>Q1</msg></Quest>",
         u"QuestMsg.xml ERROR!! Quest lost msg id data. strMsgID=\n"},
        {"no text", "<Quest><ExportVersion>1207</ExportVersion><msg id=\"4\"></msg></Quest>",
         u"QuestMsg.xml ERROR!! msg is NULL. strMsgID=4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(kQuestMsgPath, c.xml);
        KLogCapture log;
        EXPECT_THROW(Singletons().Fresh<CQuestMsgManager>()->Init(), const char16_t*);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

// The result is -1 both for an empty text and for one with a key word, and 0 when no key word is
// found. The closing dollar sign is required: "$item" alone gives 0.
TEST_F(QuestMsgTest, KeyWordCheckStopsAtTheFirstPassThatFinds) {
    DebugLevel().Show(true);
    const struct {
        const char16_t* text;
        int32_t result;
    } cases[] = {
        {u"", -1},
        {u"Bring $item_100$ to $name$", -1},
        {u"Talk to $npc_30$, $name$", -1},
        {u"Hello $name$", -1},
        {u"A $race$ like you", -1},
        {u"It costs $5 and $$", 0},
        {u"$item", 0},
        {u"plain", 0},
    };
    for (const auto& c : cases) {
        KBasicString text(c.text);
        EXPECT_EQ(CQuestMsgManager::ReplaceMsgKeyWord(text), c.result) << Platform::Utf16ToUtf8(c.text);
        EXPECT_EQ(text, KBasicString(c.text)) << "never replaced";
    }
}

// The pass that finds its key word names it in a debug line of the chat
// window; with the debug texts off the check answers alike and shows nothing.
TEST_F(QuestMsgTest, ThePassThatFindsNamesItsKeyWordInADebugLine) {
    ChatWindowLines chat(UI());
    // The rows with two key words fix the order of the passes: item before npc, npc before name,
    // name before race. Just the first hit is reported, so such a row expects a single line.
    const struct {
        const char16_t* text;
        const char16_t* notice;  // null: none
    } cases[] = {
        {u"Bring $item_100$ to $npc_7$", u"Debug\uFF1ACQuestMsgManager::ReplaceMsgKeyWord() $item_xxxxx$"},
        {u"Talk to $npc_30$, $name$", u"Debug\uFF1ACQuestMsgManager::ReplaceMsgKeyWord() $npc_xxxxx$"},
        {u"Hello $name$ the $race$", u"Debug\uFF1ACQuestMsgManager::ReplaceMsgKeyWord() $name$"},
        {u"A $race$ like you", u"Debug\uFF1ACQuestMsgManager::ReplaceMsgKeyWord() $race$"},
        {u"It costs $5, $npc and $item", nullptr},
        {u"", nullptr},
    };
    for (bool shown : {true, false}) {
        DebugLevel().Show(shown);
        for (const auto& c : cases) {
            SCOPED_TRACE(Platform::Utf16ToUtf8(c.text));
            KBasicString text(c.text);
            // The || binds tighter than ?:, so a notice or an empty text gives -1. The empty text
            // is the one row that answers -1 without a notice.
            const int32_t expected = c.notice || text.IsEmpty() ? -1 : 0;
            EXPECT_EQ(CQuestMsgManager::ReplaceMsgKeyWord(text), expected);
            const std::vector<std::u16string> lines = chat.Take();
            if (shown && c.notice)
                EXPECT_EQ(lines, std::vector<std::u16string>{c.notice});
            else
                EXPECT_TRUE(lines.empty()) << "debug texts " << (shown ? "on" : "off");
        }
    }
}

}  // namespace
