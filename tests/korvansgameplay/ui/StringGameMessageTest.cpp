/*
 * Drives the game's string manager end to end: the fixture writes small text tables into a scratch
 * tree, lets a fresh manager load them, and caches a real chat window and centre-text window in
 * the static pointers. The cases then show messages by id or as ready text and read the result
 * back from the chat lines, the centre window, the message box or the log. Two further cases spawn
 * a board transition and check the tip and pictures laid on it. The tables have to be on disk
 * before Init, so cases needing other rows rewrite them and take a fresh singleton.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "EngineTestRenderer.h"
#include "PlatformClock.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "ui/AdvManager.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

// A string table with the texts of the routing cases; the chat window and
// the centre text made and cached as Init caches them.
class StringGameMessageTest : public GameTestFixture {
protected:
    // The scopes bind the language, the open version and both static window pointers here, before
    // the body overwrites those pointers with windows of its own.
    StringGameMessageTest()
        : m_Tree("messages"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg),
          m_Center(KOrvansWindowManager::s_pCenterInfoDlg) {
        Region().Set(0);
        // Columns are id, text and message type. Type 0 goes to chat, 1 to centre and chat, 2 to
        // the kept centre text, 3 to the box and chat.
        const std::string rows[][3] = {{"100", "%s got %d", "0"},       {"101", "Centre %d", "1"},
                                       {"102", "Kept %s", "2"},         {"103", "Box %s", "3"},
                                       {"104", "%s %d", "0"},           {"105", "%n", "0"},
                                       {"106", "lone % here", "0"},     {"107", "up %d%%-", "0"},
                                       {"31000", "coloured", "0"},      {"47500", "range 11", "0"},
                                       {"48500", "no channel", "0"},    {"50400", "channel three", "0"},
                                       {"53100", "c16a", "0"},          {"53300", "c16b", "0"},
                                       {"53400", "c17", "0"}};
        std::string base, texts;
        for (const auto& row : rows) {
            base += row[0] + "\tx\t" + row[2] + "\t4\n";
            texts += row[0] + "\t" + row[1] + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Set(GameTextTables::kBRX, "1\t100\tnote\n");
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is recorded here and the test body still runs.
        EXPECT_EQ(m_pStrings->Init(), 0);

        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        toolkit->InitMessageBox(WindowTestLayouts());
        // The dialog is made from its class name and the cast is unchecked. A null result stays
        // null, which is why the first test asserts the pointer before using it.
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        m_pCenterDlg = static_cast<KOrvanCenterInfoDlg*>(
            toolkit->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 300, 60, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        KOrvansWindowManager::s_pCenterInfoDlg = m_pCenterDlg;
    }

    // Copies the texts of one channel into plain strings, in chat order, so a test can compare the
    // whole list at once and the result does not change with later messages.
    std::vector<std::u16string> Lines(uint8_t channel) {
        std::vector<std::u16string> out;
        for (const KBasicString& line : m_pChat->LinesOfChannel(channel)) out.emplace_back(line.View());
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    ValueScope<KOrvanCenterInfoDlg*> m_Center;
    // Plain pointers which the fixture does not delete. They are filled in the constructor body,
    // after the scopes above are in place.
    CStringInfoManager* m_pStrings = nullptr;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    KOrvanCenterInfoDlg* m_pCenterDlg = nullptr;
};

TEST_F(StringGameMessageTest, IdsGoToTheChannelsOfTheirRanges) {
    ASSERT_NE(m_pChat, nullptr);
    // 53100 and 53300 share channel 16, so their lines must appear in call order; 48500 falls
    // through to channel 0.
    for (uint32_t id : {50400u, 53100u, 53300u, 53400u, 47500u, 48500u}) m_pStrings->ShowGameMessage(id);
    EXPECT_EQ(Lines(3), std::vector<std::u16string>{u"channel three"});
    EXPECT_EQ(Lines(16), (std::vector<std::u16string>{u"c16a", u"c16b"}));
    EXPECT_EQ(Lines(17), std::vector<std::u16string>{u"c17"});
    EXPECT_EQ(Lines(11), std::vector<std::u16string>{u"range 11"});
    EXPECT_EQ(Lines(0), std::vector<std::u16string>{u"no channel"});

    // The id's range wins over the caller's colour: 31000 lands in channel 11 with colour -1,
    // while 100 stays in channel 0 and keeps 0x11223344.
    m_pStrings->ShowColorGameMessage(0x11223344, 31000);
    m_pStrings->ShowColorGameMessage(0x11223344, 100, u"Ann", 3);
    const auto& lines = m_pChat->Lines();
    // Stops the test before size() - 2, which is unsigned and would wrap round to a huge index
    // with fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].m_byChannel, 11);
    EXPECT_EQ(lines[lines.size() - 2].m_nColor, -1);
    EXPECT_EQ(lines.back().m_byChannel, 0);
    EXPECT_EQ(lines.back().m_nColor, 0x11223344);
    EXPECT_EQ(lines.back().m_strText, u"Ann got 3");
}

TEST_F(StringGameMessageTest, MessageTypesReachChatCentreKeptCentreAndBox) {
    m_pStrings->ShowGameMessage(100, u"Bo", 2);
    m_pStrings->ShowGameMessage(101, 7);
    m_pStrings->ShowGameMessage(102, u"note");
    m_pStrings->ShowGameMessage(103, u"text");
    // The dump is taken before id 777 is shown, because that call replaces the kept centre text
    // "Kept note".
    const std::string dump = UI().Manager()->DumpWindowTree();
    EXPECT_NE(dump.find("KOrvanChannelSetDlg kind=0x0201"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Bo got 2\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Centre 7\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Kept note\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("KMessageBox kind=0x0002"), std::string::npos) << dump;
    EXPECT_EQ(m_pCenterDlg->m_byCenterType, 4);
    // Type 1 and 3 also write a chat line; type 2 does not.
    EXPECT_EQ(Lines(0), (std::vector<std::u16string>{u"Bo got 2", u"Centre 7", u"Box text"}));
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_bHidden);
    EXPECT_EQ(box->m_wMsgType, 2);

    // An id without text under open version 3: a kept centre text, no chat line.
    m_pStrings->ShowGameMessage(777);
    EXPECT_EQ(m_pCenterDlg->KeepText(), u"[ERRORSTRING=777]");
    // Still the three lines from above: the error text went to the centre only.
    EXPECT_EQ(Lines(0).size(), 3u);
}

// The queue is a counter, not a flag. Two Begins raise it to 2, the first End leaves 1 and
// releases nothing, and the second reaches 0 and shows the held message.
TEST_F(StringGameMessageTest, QueueDepthTwoNeedsTwoEnds) {
    CStringInfoManager::BeginQueueGameMessage();
    CStringInfoManager::BeginQueueGameMessage();
    m_pStrings->ShowGameMessage(50400);
    // With this flag set a message passes the open queue, so 53400 appears at once while 50400
    // goes on waiting.
    m_pStrings->m_bShowAtOnce = 1;
    m_pStrings->ShowGameMessage(53400);
    m_pStrings->m_bShowAtOnce = 0;
    EXPECT_TRUE(Lines(3).empty());
    EXPECT_EQ(Lines(17).size(), 1u);
    CStringInfoManager::EndQueueGameMessage();
    EXPECT_TRUE(Lines(3).empty());
    EXPECT_EQ(m_pStrings->QueuedCount(), 1);
    CStringInfoManager::EndQueueGameMessage();
    EXPECT_EQ(Lines(3).size(), 1u);
    EXPECT_EQ(m_pStrings->QueuedCount(), 0);
    // One End too many must leave the depth at 0 rather than -1, or the next Begin would not open
    // the queue.
    CStringInfoManager::EndQueueGameMessage();
    EXPECT_EQ(m_pStrings->QueueDepth(), 0);
}

TEST_F(StringGameMessageTest, RegionSixTurnsPercentMinus) {
    m_pStrings->ShowGameMessage(107, 5);
    // The region is changed between two identical calls without a new Init, so it has to be read
    // when the message is formatted. "up %d%%-" with 5 gives "up 5%-" first and "up 5-%" in region
    // 6.
    Region().Set(6);
    m_pStrings->ShowGameMessage(107, 5);
    EXPECT_EQ(Lines(0), (std::vector<std::u16string>{u"up 5%-", u"up 5-%"}));
}

// Formats from data and texts from outside never read an argument that was
// not passed (the sanitizer build checks the reads).
TEST_F(StringGameMessageTest, UntrustedFormatsAndTextsAreShownWithoutStrayReads) {
    m_pStrings->ShowGameMessage(104, 42);          // "%s %d" with one integer
    m_pStrings->ShowGameMessage(105);              // "%n"
    m_pStrings->ShowGameMessage(106);              // a lone "%"
    // This overload takes the text itself instead of an id, so its percent signs are content and
    // must come out unchanged.
    m_pStrings->ShowGameMessage(u"50%s off %n %d");  // a ready text from outside
    const std::vector<std::u16string> lines = Lines(0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"%s %d");  // the integer fits no conversion in order: both stay text
    EXPECT_EQ(lines[1], u"%n");
    EXPECT_EQ(lines[2], u"lone % here");
    EXPECT_EQ(lines[3], u"50%s off %n %d");
}

// Pins the limit from both sides: 1024 characters are logged and dropped, 1023 are shown. With the
// terminating null, 1023 characters fill exactly 1024 units.
TEST_F(StringGameMessageTest, OverLongTextsAreLoggedAndDropped) {
    KLogCapture log;
    const std::u16string longText(1024, u'x');
    m_pStrings->ShowGameMessage(longText.c_str());
    m_pStrings->ShowColorGameMessage(5, longText.c_str());
    EXPECT_TRUE(log.Contains(u"CStringInfoManager::ShowGameMessage out of range 3 strFormat=["));
    EXPECT_TRUE(log.Contains(u"CStringInfoManager::ShowColorGameMessage out of range 1 rstrMsg=["));
    EXPECT_TRUE(Lines(0).empty());
    // The temporary string lives until the end of the full statement, so the pointer stays valid
    // throughout the call.
    m_pStrings->ShowGameMessage(std::u16string(1023, u'y').c_str());
    EXPECT_EQ(Lines(0).size(), 1u);
}

TEST_F(StringGameMessageTest, TheLoadingTipSitsInTheTopLeftCorner) {
    m_Tables.Set(GameTextTables::kBase, "16231\tx\t0\t0\n65000\tx\t0\t0\n65007\tx\t0\t0\n");
    m_Tables.Set(GameTextTables::kHome, "16231\tTip\n65000\tFirst tip\n65007\tEighth tip\n");
    m_Tables.Set(GameTextTables::kBRX, "1\t16231\tnote\n");
    m_Tables.Write(m_Tree);
    // A new instance loads the rewritten tables. The fixture's m_pStrings is not updated, so the
    // rest of this test works through the local pointer.
    CStringInfoManager* strings = Singletons().Fresh<CStringInfoManager>();
    ASSERT_EQ(strings->Init(), 0);
    EngineTestRenderer renderer;
    auto* board =
        static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    ASSERT_NE(board, nullptr);
    strings->AddLoadingTipToBoard(nullptr);  // nothing
    // Seeding, drawing once and seeding again with the same value lets the test foretell the draw
    // made for the board. The pick lies in 0 to 200, so the ids run from 65000 to 65200.
    Platform::SRand(1);
    const int32_t pick = Platform::Rand() % 201;
    Platform::SRand(1);
    strings->AddLoadingTipToBoard(board);
    ASSERT_EQ(board->m_vecText.Count(), 2);
    // On 1024 x 768 the row stands at (20, 36): 2 % of the width, 4.7 % of
    // the height.
    EXPECT_EQ(board->m_vecText[0]->m_nX, 20);
    // 4.7 % of 768 is 36.096, kept as 36; both texts share this row.
    EXPECT_EQ(board->m_vecText[0]->m_nY, 36);
    EXPECT_EQ(board->m_vecText[1]->m_nY, 36);
    EXPECT_EQ(board->m_vecText[0]->m_strText, u"Tip");
    const std::u16string tip(board->m_vecText[1]->m_strText.View());
    // Only picks 0 and 7 have a text in the table; a pick of 12 would show [ERRORSTRING=65012].
    // The empty std::u16string turns the first + into string concatenation.
    EXPECT_EQ(tip, pick == 0 ? u"First tip" : pick == 7 ? u"Eighth tip" : u"[ERRORSTRING=" + std::u16string() +
                                                                              WideFormat(u"%d", 65000 + pick) + u"]");
    ASSERT_EQ(board->m_vecPicture.Count(), 1);
    EXPECT_EQ(board->m_vecPicture[0]->m_CutPic.m_strPicName, u"BGLOGO.FRAME");
    // The logo frame starts 7 pixels left of and above the first text at (20, 36).
    EXPECT_EQ(board->m_vecPicture[0]->m_nX, 13);
    EXPECT_EQ(board->m_vecPicture[0]->m_nY, 29);
    CTransitionManager::Instance()->Destroy();
}

// The advertisements of the group chosen for the showing follow the tip,
// last first, only those marked shown, each at its 1024 x 768 place moved
// by the screen's growth.
TEST_F(StringGameMessageTest, TheLoadingBoardTakesTheShownAdvertisementsOfTheChosenGroup) {
    // Builds one table row. The first eight columns, 0 to 7, are written out, so the filler starts
    // at 8 and runs up to kColumns.
    auto row = [](const char* picture, int x, int y) {
        std::string text = std::string("0\tnote\t") + picture + "\t256\t128\t" + std::to_string(x) + "\t" +
                           std::to_string(y) + "\t10";
        for (int i = 8; i < CAdvManager::kColumns; ++i) text += "\t-";
        return text + "\n";
    };
    m_Tables.Set("RiriData/ClientSide1/AdvData.KDat",
                 row("SHOP.ADV1", 300, 200) + row("SHOP.ADV2", 500, 600) + row("SHOP.ADV3", 10, 20));
    m_Tables.Write(m_Tree);
    CAdvManager* adv = Singletons().Fresh<CAdvManager>();
    ASSERT_EQ(adv->Init(), 0);
    auto& pics = adv->Groups()[0]->vecPics;
    ASSERT_EQ(pics.size(), 3u);
    // The shown flags are set by hand before MakeAdvDataOnShelf runs; SHOP.ADV3 is left without
    // one and must not reach the board.
    pics[0]->bShow = 1;
    pics[1]->bShow = 1;  // the third stays hidden
    adv->MakeAdvDataOnShelf();
    // A fixed 3 replaces the random source, so the choice of group does not vary between runs. The
    // lambda captures nothing and therefore converts to the plain function pointer.
    ValueScope<int (*)()> chance(CAdvManager::s_pfnRand, [] { return 3; });
    // The growth over 1024 x 768 is 1280 - 1024 = 256 across and 1024 - 768 = 256 down, so an
    // advertisement at (500, 600) moves to (756, 856).
    ValueScope<int32_t> width(UI().Manager()->m_nScreenWidth, 1280);
    ValueScope<int32_t> height(UI().Manager()->m_nScreenHeight, 1024);
    EngineTestRenderer renderer;
    auto* board =
        static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    ASSERT_NE(board, nullptr);
    m_pStrings->AddLoadingTipToBoard(board);
    // The logo comes first, then the two shown advertisements in reverse table order: SHOP.ADV2
    // before SHOP.ADV1.
    ASSERT_EQ(board->m_vecPicture.Count(), 3);
    EXPECT_EQ(board->m_vecPicture[0]->m_CutPic.m_strPicName, u"BGLOGO.FRAME");
    EXPECT_EQ(board->m_vecPicture[1]->m_CutPic.m_strPicName, u"SHOP.ADV2");
    EXPECT_EQ(board->m_vecPicture[1]->m_nX, 500 + 256);
    EXPECT_EQ(board->m_vecPicture[1]->m_nY, 600 + 256);
    EXPECT_EQ(board->m_vecPicture[2]->m_CutPic.m_strPicName, u"SHOP.ADV1");
    EXPECT_EQ(board->m_vecPicture[2]->m_nX, 300 + 256);
    CTransitionManager::Instance()->Destroy();
}

}  // namespace
