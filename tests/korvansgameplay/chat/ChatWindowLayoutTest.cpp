// The chat window of the sample main layout: its seventeen children and the
// boards' four, the option menus' defaults and the account's TalkSet.dat,
// the routing of messages and chat lines to the boards, the country-war
// set, the input line's Enter, the reply list, and the layout's docking,
// folding, height and bulletin fade lines (all times handed in).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "EngineTestRenderer.h"
#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/StringInfoManager.h"
#include "character/KOrvanDressUpDlg.h"
#include "chat/KChannelBoard.h"
#include "chat/KChannelTab.h"
#include "ui/KButtonBase.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "pawn/KPlayerController.h"
#include "PlatformPath.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KDragDrop.h"
#include "ui/KFormattedTextData.h"
#include "ui/KPopupMenu.h"
#include "ui/KLayoutReader.h"
#include "resources/KTexture.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

constexpr const char16_t* kAccount = u"..\\Game\\Account\\tester";

class ChatWindowLayoutTest : public ChatWorldFixture {
protected:
    ChatWindowLayoutTest()
        : m_Tree("chatwindow"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_Folder(SGamePlaySettings::s_pfnCharacterFolder, [] { return KBasicString(kAccount); }),
          m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        m_pMap->m_eInstanceType = 3;  // not a country-war map
        Platform::CreateGameDirectory(u"..\\Game\\Account");
        Platform::CreateGameDirectory(kAccount);
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error, nullptr))
            << error;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Sent().Clear();
    }
    ~ChatWindowLayoutTest() override {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CloseAllDialog();
    }
    // The main layout built afresh: its chat window.
    KOrvanChannelSetDlg* Window() {
        UI();
        KOrvansWindowManager* windows = Singletons().Fresh<KOrvansWindowManager>();
        EXPECT_EQ(windows->Init(eWindowState_Main), 0);
        KOrvanChannelSetDlg* window = KOrvansWindowManager::s_pChannelSetDlg;
        EXPECT_NE(window, nullptr);
        return window;
    }
    std::vector<uint8_t> TalkSet() const { return m_Tree.Read("Game/Account/tester/TalkSet.dat"); }
    void WriteTalkSet(const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_Tree.Path("Game/Account/tester/TalkSet.dat"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static int32_t Rows(KChannelBoard* board) { return board && board->m_pViewer ? board->m_pViewer->GetLineCount() : -1; }
    // The boards that hold a line, as a bit per board.
    static int BoardsWithLines(KOrvanChannelSetDlg* w) {
        int mask = 0;
        for (int i = 0; i < 5; ++i)
            if (Rows(w->Board(i)) > 0) mask |= 1 << i;
        return mask;
    }
    static void ClearBoards(KOrvanChannelSetDlg* w) {
        for (int i = 0; i < 5; ++i)
            if (w->Board(i)) w->Board(i)->ClearMessage();
    }
    // The defaults of the option menus: tabs (bit per tab) by channel.
    static int DefaultTabs(int32_t c) {
        if ((c >= 1 && c <= 8) || c == 45 || c == 46) return 0b1001;
        if (c == 23 || c == 24) return 0b1111;
        if (c >= 16 && c <= 22) return 0b0011;
        if (c == 32 || c == 33 || c == 47 || (c >= 34 && c <= 39) || (c >= 41 && c <= 44)) return 0b0100;
        return 0;
    }
    static std::vector<uint8_t> DefaultFile() {
        std::vector<uint8_t> out;
        for (int tab = 0; tab < 5; ++tab) {
            std::vector<int> channels;
            for (int c = 1; c <= 11; ++c) channels.push_back(c);
            for (int c = 16; c <= 24; ++c) channels.push_back(c);
            for (int c = 32; c <= 47; ++c) channels.push_back(c);
            for (int c : channels) {
                const bool shown = tab < 4 && (DefaultTabs(c) >> tab) & 1;
                out.insert(out.end(), {uint8_t(tab), uint8_t(c), 0, uint8_t(shown ? 1 : 0)});
            }
        }
        return out;
    }
    // The war map's switch as the chat manager makes it.
    void SetWarMap(KOrvanChannelSetDlg* w, bool on) {
        m_pMap->m_eInstanceType = on ? 12 : 3;
        w->SwitchCountryWarMode(on ? 1 : 0);
    }
    // The entry of a menu with that command id, or null.
    static SMenuItem* MenuEntry(KMenuItemData* menu, int32_t id) {
        for (int32_t i = 0; menu && i < KMenuItemData::kMaxItems; ++i)
            if (menu->m_pItems[i].m_nCmdID == id) return &menu->m_pItems[i];
        return nullptr;
    }
    // A click on an option-menu item (the menu flips it, then tells the window).
    static void ToggleMenuItem(KOrvanChannelSetDlg* w, int tab, int channel) {
        KMenuItemData* menu = w->OptionMenu(tab);
        const int32_t id = KOrvanChannelSetDlg::kMenuChannelBase + channel;
        menu->SetItemCheck(id, menu->IsItemCheck(id) ? 0 : 1);
        SMenuItem* item = nullptr;
        for (int32_t i = 0; i < KMenuItemData::kMaxItems; ++i)
            if (menu->m_pItems[i].m_nCmdID == id) item = &menu->m_pItems[i];
        ASSERT_NE(item, nullptr);
        w->OnCommand(eCmd_MenuItem, reinterpret_cast<intptr_t>(item));
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KBasicString (*)()> m_Folder;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
};

TEST_F(ChatWindowLayoutTest, TheLayoutBindsEveryChildAndAFreshAccountWritesTheDefaults) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->HasFullLayout());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(w->Board(i), nullptr);
        ASSERT_NE(w->Tab(i), nullptr);
        EXPECT_EQ(w->Tab(i)->m_pAttachWindow, w->Board(i));
        EXPECT_NE(w->Board(i)->m_pViewer, nullptr);
        EXPECT_NE(w->Board(i)->m_pScrollBar, nullptr);
        EXPECT_NE(w->Board(i)->m_pNewMessageMark, nullptr);
        EXPECT_NE(w->Board(i)->m_pScrollBottomButton, nullptr);
    }
    EXPECT_NE(w->GetInputEdit(), nullptr);
    EXPECT_NE(w->m_pChatTypeButton, nullptr);
    EXPECT_NE(w->m_pFocusModeButton, nullptr);
    // The bulletin board stands right above the window, tab 0 is current.
    EXPECT_EQ(w->Board(4)->m_nY + w->Board(4)->m_nHeight, 0);
    EXPECT_EQ(w->m_byCurrentTab, 0);
    EXPECT_FALSE(w->Board(0)->m_bHidden);
    EXPECT_TRUE(w->Board(1)->m_bHidden);

    for (int tab = 0; tab < 5; ++tab)
        for (int c = 1; c <= 47; ++c)
            EXPECT_EQ(w->IsGameMessageEnalbe(KOrvanChannelSetDlg::kMenuChannelBase + c, tab), (DefaultTabs(c) >> tab) & 1)
                << "tab " << tab << " channel " << c;
    EXPECT_EQ(TalkSet(), DefaultFile());
    EXPECT_EQ(TalkSet().size(), 720u);
}

TEST_F(ChatWindowLayoutTest, SavedRecordsApplyAsFarAsTheyReachAndBadOnesChangeNothing) {
    struct Case {
        const char* why;
        std::vector<uint8_t> file;
        int tab, channel;
        int expected;  // the item's check afterwards
    } const cases[] = {
        {"a 7-byte file applies its first record", {0, 1, 0, 0, 0, 2, 0}, 0, 1, 0},
        {"... and ignores the rest", {0, 1, 0, 0, 0, 2, 0}, 0, 2, 1},
        {"a record shows a channel", {2, 16, 0, 1}, 2, 16, 1},
        {"channel 9 has no item", {0, 9, 0, 1}, 0, 9, 0},
        {"channel 40 has no item", {2, 40, 0, 1}, 2, 40, 0},
        {"a record of tab 5 is skipped", {5, 1, 0, 0}, 0, 1, 1},
        {"a channel past the menus", {0, 0x10, 0x01, 1}, 0, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteTalkSet(c.file);
        KOrvanChannelSetDlg* w = Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->IsGameMessageEnalbe(KOrvanChannelSetDlg::kMenuChannelBase + c.channel, c.tab), c.expected);
        // The file is rewritten whole at once.
        EXPECT_EQ(TalkSet().size(), 720u);
    }
}

TEST_F(ChatWindowLayoutTest, AnyTalkSetFileLoadsWithoutHarm) {
    std::mt19937 random(109);
    for (int run = 0; run < 40; ++run) {
        std::vector<uint8_t> bytes(random() % 800);
        for (uint8_t& b : bytes) b = uint8_t(random());
        WriteTalkSet(bytes);
        KOrvanChannelSetDlg* w = Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(TalkSet().size(), 720u);
        // Channels without an item stay without one.
        for (int tab = 0; tab < 5; ++tab) {
            EXPECT_EQ(w->IsGameMessageEnalbe(KOrvanChannelSetDlg::kMenuChannelBase + 9, tab), 0);
            EXPECT_EQ(w->IsGameMessageEnalbe(KOrvanChannelSetDlg::kMenuChannelBase + 40, tab), 0);
        }
        EXPECT_EQ(w->IsGameMessageEnalbe(KOrvanChannelSetDlg::kMenuChannelBase + 1, 4), 0);
    }
}

TEST_F(ChatWindowLayoutTest, WithoutAnAccountFolderNothingIsSaved) {
    ValueScope<KBasicString (*)()> none(SGamePlaySettings::s_pfnCharacterFolder, [] { return KBasicString(); });
    KLogCapture log;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(TalkSet().empty());
    EXPECT_TRUE(log.Contains(u"TalkSet.dat not saved")) << log.Dump();
    // A folder that climbs out of the game tree is no account folder.
    ValueScope<KBasicString (*)()> outside(SGamePlaySettings::s_pfnCharacterFolder,
                                           [] { return KBasicString(u"..\\..\\..\\etc"); });
    EXPECT_TRUE(KOrvanChannelSetDlg::ChannelSettingPath().IsEmpty());
}

TEST_F(ChatWindowLayoutTest, TheCountryWarSetLivesInMemoryAndLeavingRestoresTheFile) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    const int32_t base = KOrvanChannelSetDlg::kMenuChannelBase;
    // Channel 23 checked on a normal map is saved.
    ToggleMenuItem(w, 2, 23);  // tab 2 shows 23 by default: now off
    const std::vector<uint8_t> saved = TalkSet();
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 23, 2), 0);

    SetWarMap(w, true);
    // The war set: say, whisper, map and trade are disabled; tab 2 shows 32.
    KMenuItemData* menu = w->OptionMenu(0);
    for (int c : {16, 17, 18, 20}) {
        SMenuItem* item = nullptr;
        for (int32_t i = 0; i < KMenuItemData::kMaxItems; ++i)
            if (menu->m_pItems[i].m_nCmdID == base + c) item = &menu->m_pItems[i];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nEnableState, 2) << c;
    }
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 19, 0), 1);
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 16, 0), 0);
    ToggleMenuItem(w, 0, 19);
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 19, 0), 0);
    EXPECT_EQ(w->m_anWarCheck[0][19], 0);
    EXPECT_EQ(TalkSet(), saved);  // toggles on the war map leave the file

    SetWarMap(w, false);
    EXPECT_EQ(TalkSet(), saved);
    for (int tab = 0; tab < 4; ++tab) {
        EXPECT_EQ(w->IsGameMessageEnalbe(base + 23, tab), 0) << tab;
        EXPECT_EQ(w->IsGameMessageEnalbe(base + 24, tab), 0) << tab;
    }
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 16, 0), 1);  // the file's choice is back
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 19, 0), 1);
    // The war set stays for the next war map of the run.
    SetWarMap(w, true);
    EXPECT_EQ(w->IsGameMessageEnalbe(base + 19, 0), 0);
}

TEST_F(ChatWindowLayoutTest, MessagesGoToTheBoardsTheirChannelsAskFor) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* why;
        uint8_t channel;
        int32_t colour;
        int boards;
        KColor drawn;
    } const cases[] = {
        {"a system line: boards 0 and 3", 0, 0x123456, 0b01001, {255, 0x12, 0x34, 0x56}},
        {"channel 9 on board 0 only, in its yellow", 9, -1, 0b00001, {255, 255, 255, 0}},
        {"channel 10 too", 10, -1, 0b00001, {255, 255, 255, 0}},
        {"channel 11 nowhere by default", 11, -1, 0, {255, 255, 255, 255}},
        {"channel 40 has no item: on board 0, in its red", 40, -1, 0b00001, {255, 255, 0, 0}},
        {"channel 1 in its green", 1, 0x00FF00FF, 0b01001, {255, 0, 150, 0}},
        {"channel 3", 3, -1, 0b01001, {255, 150, 150, 255}},
        {"a fight line on board 2", 36, -1, 0b00100, {255, 255, 0, 0}},
        {"channel 23 on every tab but the bulletin board", 23, 0x00AA00, 0b01111, {255, 0, 0xAA, 0}},
        {"an unknown channel nowhere", 48, -1, 0, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ClearBoards(w);
        w->ShowChannelMessage(KBasicString(u"line"), c.channel, c.colour);
        EXPECT_EQ(BoardsWithLines(w), c.boards);
        for (int i = 0; i < 5; ++i)
            if (Rows(w->Board(i)) > 0) EXPECT_EQ(w->Board(i)->m_pViewer->m_vecLines[0]->m_Color, c.drawn) << i;
        EXPECT_EQ(w->Lines().back().m_byChannel, c.channel);
    }
}

TEST_F(ChatWindowLayoutTest, ChatLinesTakeTheirTypesChannelAndColour) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    struct Case {
        uint8_t type;
        int boards;
        KColor drawn;
    } const cases[] = {
        {0x10, 0b00011, {255, 255, 255, 255}}, {0x20, 0b00011, {255, 255, 204, 255}},
        {0x30, 0b00011, {255, 255, 255, 0}},   {0x40, 0b00011, {255, 255, 153, 0}},
        {0x50, 0b00011, {255, 204, 102, 255}}, {0x51, 0b00011, {255, 204, 102, 255}},
        {0x60, 0b01001, {255, 0, 255, 255}},   {0x70, 0b00011, {255, 255, 128, 255}},
        {0x80, 0b00011, {255, 0, 255, 0}},     {0x90, 0b01111, {255, 255, 255, 255}},
        {0xB0, 0b01001, {255, 255, 0, 0}},     {0xC0, 0b01001, {255, 255, 0, 0}},
        {0xE0, 0b01111, {255, 255, 204, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ClearBoards(w);
        w->ShowChannelMessage(KBasicString(u"x"), c.type);
        EXPECT_EQ(BoardsWithLines(w), c.boards);
        for (int i = 0; i < 5; ++i)
            if (Rows(w->Board(i)) > 0) EXPECT_EQ(w->Board(i)->m_pViewer->m_vecLines[0]->m_Color, c.drawn) << i;
    }
    // An unknown type: a log line, nothing shown.
    ClearBoards(w);
    KLogCapture log;
    w->ShowChannelMessage(KBasicString(u"x"), uint8_t(0x33));
    EXPECT_EQ(BoardsWithLines(w), 0);
    EXPECT_TRUE(log.Contains(u"(src\\KOrvanChannelSetDlg:")) << log.Dump();
    EXPECT_TRUE(log.Contains(u") Invalid Channel Type!")) << log.Dump();
    // On a war map a line flagged for every board shows on all five.
    m_pMap->m_eInstanceType = 12;
    m_pChat->m_bForceAllBoards = 1;
    ClearBoards(w);
    w->ShowChannelMessage(KBasicString(u"all"), uint8_t(0x10));
    EXPECT_EQ(BoardsWithLines(w), 0b11111);
    m_pChat->m_bForceAllBoards = 0;
}

// On a country-war map a received raid line whose every-board byte is set
// shows on all five boards, though only the first two show raid lines; the
// next raid line without the byte goes back to those two.
TEST_F(ChatWindowLayoutTest, AReceivedLineFlaggedForEveryBoardShowsOnAllOfThem) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    m_pMap->m_eInstanceType = 12;
    auto raidLine = [](CMessageWriter& payload, uint8_t allBoards) {
        const std::u16string name = u"Bob", text = u"pull";
        payload.WriteU8(uint8_t(text.size()));
        payload.WriteU8(0);
        payload.WriteU8(allBoards);
        payload.WriteU8(0);
        for (size_t i = 0; i < 17; ++i) payload.WriteU16(i < name.size() ? uint16_t(name[i]) : 0);
        for (char16_t c : text) payload.WriteU16(uint16_t(c));
        payload.WriteU16(0);
    };
    struct Case {
        const char* why;
        uint8_t allBoards;
        int boards;
    } const cases[] = {{"flagged", 1, 0b11111}, {"not flagged", 0, 0b00011}, {"flagged again", 7, 0b11111}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ClearBoards(w);
        CMessageWriter payload;
        raidLine(payload, c.allBoards);
        EXPECT_EQ(Dispatch(20, 0x40, payload), 0);
        EXPECT_EQ(BoardsWithLines(w), c.boards);
        EXPECT_EQ(m_pChat->m_bForceAllBoards, 0) << "the flag is the one line's";
    }
}

TEST_F(ChatWindowLayoutTest, AWhisperIsDrawnOnTheFirstBoardInItsColour) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    w->ShowChannelMessage(KBasicString(u"[Bob]: Hi! Bob here."), uint8_t(0x50));
    renderer.ClearCalls();
    w->RenderWindow(KPoint{0, 0}, 0);
    bool drawn = false;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text.find(u"Hi! Bob here.") != std::u16string::npos) {
            drawn = true;
            EXPECT_EQ(uint32_t(call.args[2]) & 0xFFFFFF, 0xCC66FFu);
            // Inside the first board's rows, drawn into the window's cache
            // (at the window's own coordinates).
            EXPECT_GE(call.args[1], w->Board(0)->m_nY);
            EXPECT_LT(call.args[1], w->Board(0)->m_nY + w->Board(0)->m_nHeight);
        }
    EXPECT_TRUE(drawn);
    // The other chat tab shows it too, but only the current board draws.
    EXPECT_EQ(Rows(w->Board(1)), 1);
    EXPECT_TRUE(w->Board(1)->m_bHidden);
}

// The guild entry of the chat-type menu needs the guild's chat authority:
// without it the chat type stays; with it the type is guild chat.
TEST_F(ChatWindowLayoutTest, TheGuildEntryNeedsTheGuildsChatAuthority) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    w->RefreshChannelTypeMenu(0, 1);
    SMenuItem* entry = MenuEntry(w->ChatTypeMenu(), 0x80);
    ASSERT_NE(entry, nullptr);
    w->SetNowChatType(0x30);
    w->OnCommand(eCmd_MenuItem, reinterpret_cast<intptr_t>(entry));
    EXPECT_EQ(w->GetNowChatType(), 0x30);
    guild->m_bHasGuild = 7;
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    guild->m_nRank = 1;
    guild->m_pGuildInfo->m_awRankRight[1] = 32;
    w->OnCommand(eCmd_MenuItem, reinterpret_cast<intptr_t>(entry));
    EXPECT_EQ(w->GetNowChatType(), 0x80);
}

// The window's buttons and the bulletin board answer the tip of their
// string; a board with chat lines and a call for an item get none.
TEST_F(ChatWindowLayoutTest, TheButtonsAndTheBulletinBoardHaveTips) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    const struct {
        KWindowBase* window;
        uint32_t id;
    } cases[] = {{w->m_pFoldButton, 14076},      {w->Board(4), 14078},
                 {w->m_pChatTypeButton, 14063},  {w->m_pFocusModeButton, 14279},
                 {w->m_pSystemChannelButton, 14280}, {w->Board(0), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(c.window, nullptr);
        KFormattedTextData* tip = nullptr;
        int32_t mode = -1, direction = -1;
        const int answer = w->QueryTipData(c.window, &tip, &mode, &direction, -1);
        EXPECT_EQ(mode, 3);
        EXPECT_EQ(direction, 0);
        if (!c.id) {
            EXPECT_EQ(answer, 1);
            continue;
        }
        ASSERT_EQ(answer, 0);
        ASSERT_NE(tip, nullptr);
        KBasicString expected;
        ASSERT_EQ(CStringInfoManager::Instance()->GetStringInfoData(c.id, expected), 0);
        std::u16string text;
        for (int32_t i = 0; i < tip->m_vecItems.Count(); ++i)
            if (tip->m_vecItems[i]) text += tip->m_vecItems[i]->m_strText.View();
        EXPECT_EQ(text, std::u16string(expected.View()));
        EXPECT_EQ(w->QueryTipData(c.window, &tip, &mode, &direction, 0), 1);
    }
}

TEST_F(ChatWindowLayoutTest, TheChatTypeFollowsTheCountryWarMode) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* why;
        int32_t start;
        int32_t war;
        int32_t keep;
        int32_t expected;
    } const cases[] = {
        {"map chat on entering a war map", 0x20, 1, 0, 0x90},
        {"team chat stays", 0x30, 1, 0, 0x30},
        {"war command on leaving", 0xE0, 0, 0, 0x10},
        {"the chat-type button never switches", 0x20, 1, 1, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        w->m_nNowChatType = c.start;
        w->RefreshChannelTypeMenu(c.war, c.keep);
        EXPECT_EQ(w->GetNowChatType(), c.expected);
    }
    // The war command entry needs a leading guild's leader.
    w->RefreshChannelTypeMenu(1, 1);
    KMenuItemData* menu = w->ChatTypeMenu();
    SMenuItem* command = MenuEntry(menu, 0xE0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->m_nEnableState, 2);
    // The whisper entry leaves range chat and puts "/w " in the line.
    SMenuItem* whisper = nullptr;
    w->RefreshChannelTypeMenu(0, 1);
    for (int32_t i = 0; i < KMenuItemData::kMaxItems; ++i)
        if (menu->m_pItems[i].m_nCmdID == 0x50) whisper = &menu->m_pItems[i];
    ASSERT_NE(whisper, nullptr);
    w->OnCommand(eCmd_MenuItem, reinterpret_cast<intptr_t>(whisper));
    EXPECT_EQ(w->GetNowChatType(), 0x10);
    EXPECT_EQ(U(w->GetInputEdit()->GetWindowText()), u"/w ");
    // Blocked on a warp, the whisper entry is disabled.
    w->SetUIBlock(1);
    EXPECT_EQ(whisper->m_nEnableState, 2);
    w->SetUIBlock(0);
    EXPECT_EQ(whisper->m_nEnableState, 1);
}

TEST_F(ChatWindowLayoutTest, EnterSendsCommandsAndLinesAsTheyAsk) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KOrvanChannelEdit* edit = w->GetInputEdit();
    ASSERT_NE(edit, nullptr);
    const std::u16string ideographs(16, u'\x4E2D');
    struct Case {
        const char* why;
        std::u16string typed;
        int32_t chatType;
        uint8_t mainType;         // 0: nothing sent
        std::vector<uint8_t> prefix;  // the payload's first bytes
        std::u16string left;      // the line afterwards
    } const cases[] = {
        {"trimmed and sent as range chat", u"  hi  ", 0x10, 20, {2, 0, 0, 0, 'h', 0, 'i', 0}, u""},
        {"spaces only send nothing", u"   ", 0x10, 0, {}, u"   "},
        {"an unconsumed \"!\" line goes out as chat", u"!nothing", 0x10, 20, {8, 0, 0, 0, '!', 0}, u""},
        {"an unknown \"/word\" goes out whole", u"/wave all", 0x10, 20, {9, 0, 0, 0, '/', 0, 'w', 0}, u""},
        {"the short message", u"/! back soon", 0x10, 60, {9, 0, 0, 0, 'b', 0, 'a', 0}, u""},
        {"the short message alone is empty", u"/!", 0x10, 60, {0, 0, 0, 0, 0, 0}, u""},
        {"16 ideographs are too long", u"/! " + ideographs, 0x10, 0, {}, u""},
        {"16 letters fit", u"/! abcdefghijklmnop", 0x10, 60, {16, 0, 0, 0, 'a', 0}, u""},
        {"guild chat without the right", u"hello guild", 0x80, 0, {}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sent().Clear();
        m_pChat->m_nSendCount = 0;
        w->SetNowChatType(c.chatType);
        edit->SetWindowText(S(c.typed), 0);
        w->OnEditNotify(1, edit);
        if (c.mainType == 0) {
            for (const SSentGameMessage& m : Sent().Sent()) EXPECT_NE(m.mainType, 60);
            for (const SSentGameMessage& m : Sent().Sent()) EXPECT_NE(m.mainType, 20);
        } else {
            ASSERT_EQ(Sent().Sent().size(), 1u);
            const SSentGameMessage& m = Sent().Sent()[0];
            EXPECT_EQ(m.mainType, c.mainType);
            ASSERT_GE(m.payload.size(), c.prefix.size());
            EXPECT_EQ(std::vector<uint8_t>(m.payload.begin(), m.payload.begin() + c.prefix.size()), c.prefix);
            if (c.mainType == 60) {
                EXPECT_EQ(m.route, 3);
                EXPECT_EQ(m.payload.size(), 38u);  // 42 bytes with the header
                const uint8_t n = m.payload[0];
                for (size_t i = 4 + 2 * n; i < m.payload.size(); ++i) EXPECT_EQ(m.payload[i], 0) << i;
            }
        }
        if (c.typed.find_first_not_of(u' ') != std::u16string::npos) EXPECT_EQ(U(edit->GetWindowText()), c.left);
    }
}

// "/!" is refused with 4708 while the player talks to an NPC (player state
// 7), before the map is asked; on a map of instance type 1 or 12 with 4707.
TEST_F(ChatWindowLayoutTest, TheShortMessageIsRefusedWhereItCannotGo) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KPlayerController controller;
    controller.SetPawn(&m_Player);
    m_Player.SetController(&controller);
    const struct {
        int32_t instance, state;
        const char16_t* refusal;
    } cases[] = {{1, 2, u"This cannot be used on this map."},
                 {12, 2, u"This cannot be used on this map."},
                 {3, EPS_Talk, u"You cannot leave a short message while talking to someone."},
                 {12, EPS_Talk, u"You cannot leave a short message while talking to someone."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instance);
        SCOPED_TRACE(c.state);
        m_pMap->m_eInstanceType = c.instance;
        controller.SetCurrentState(c.state, 1, 0.0f);
        ASSERT_EQ(controller.GetCurrentStateID(), c.state);
        Sent().Clear();
        const size_t before = w->Lines().size();
        w->GetInputEdit()->SetWindowText(KBasicString(u"/! hi"), 0);
        w->OnEditNotify(1, w->GetInputEdit());
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_TRUE(w->GetInputEdit()->GetWindowText().IsEmpty());
        ASSERT_EQ(w->Lines().size(), before + 1);
        EXPECT_EQ(U(w->Lines().back().m_strText), c.refusal);
    }
    m_Player.SetController(nullptr);
}

TEST_F(ChatWindowLayoutTest, TheReplyListKeepsFiveNewestFirst) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    for (const char16_t* name : {u"A", u"B", u"C"}) w->AddReplyTarget(KBasicString(name));
    std::vector<std::u16string> given;
    for (int i = 0; i < 4; ++i) {
        KBasicString name;
        w->GetPrevReplyTarget(name);
        given.push_back(U(name));
    }
    EXPECT_EQ(given, (std::vector<std::u16string>{u"C", u"B", u"A", u"C"}));
    w->AddReplyTarget(KBasicString(u"A"));  // whispers again: moves to the newest end
    for (const char16_t* name : {u"D", u"E", u"F"}) w->AddReplyTarget(KBasicString(name));
    std::vector<std::u16string> kept;
    for (const KBasicString& name : w->ReplyTargets()) kept.push_back(U(name));
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"C", u"A", u"D", u"E", u"F"}));
}

// An item link ("T") clicked: its tip carries the maker's name, its length
// and the lowered level the link brought; with Ctrl the dress-up window
// tries the item on (with the merge id of the unpacked record) instead.
TEST_F(ChatWindowLayoutTest, AnItemLinksTipCarriesItsMakerAndCtrlTriesItOn) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    CCompItemData sword;
    sword.SetItemID(1201);
    sword.Head().m_abyHead[6] = 7;  // merge id 7
    SHyperLinkData link;
    link.m_wKind = 27;
    uint8_t packed[CCompItemData::kChatLinkSize + 2] = {};  // the form and its zero unit
    ASSERT_GT(sword.PackInChat_New(packed, CCompItemData::kChatLinkSize), 0);
    std::memcpy(link.m_abyItemPack.data(), packed, link.m_abyItemPack.size());
    link.m_dwItemId = 1201;
    link.m_strForgeName = u"Smith";
    link.m_nLowerLevel = 4;
    KPlayerBase main;
    main.m_nObjectID = int64_t(0x2000000000000042ull);
    ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, &main);
    const SItemTipArgument arg = KOrvanTipReferenceData::LinkItemTipArgument(link, &sword);
    EXPECT_EQ(arg.unTargetItemID, 1201u);
    EXPECT_EQ(arg.unOwnerID, 0x42u);
    EXPECT_EQ(arg.pItem, &sword);
    EXPECT_EQ(U(arg.strForgeName), u"Smith");
    EXPECT_EQ(arg.nForgeNameFlag, 5);
    EXPECT_EQ(arg.nLowerLev, 4);
    EXPECT_EQ(arg.nDataSource, 19) << "no maker list to search: the link's own name";

    // The sample layout holds the dress-up window; without it one is made.
    auto* dressUp = UI().Manager()->FindDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind);
    if (!dressUp)
        dressUp = dynamic_cast<KOrvanDressUpDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 200, 300, 2, 0, 1));
    ASSERT_NE(dressUp, nullptr);
    dressUp->m_vecTries.clear();
    const uint32_t click = (27u << 16) | uint32_t(KOrvanRichEditor::kEventLClick);
    CInputManager* input = CInputManager::Instance();
    ValueScope<uint8_t> state(input->m_byInputState, uint8_t(input->m_byInputState | 0x20));
    w->OnCommand(click, reinterpret_cast<intptr_t>(&link));
    ASSERT_EQ(dressUp->m_vecTries.size(), 1u);
    EXPECT_EQ(dressUp->m_vecTries[0], (KOrvanDressUpDlg::STry{1201, w, 7}));
    EXPECT_EQ(KOrvanTipReferenceData::LinkedItemMergeID(link), 7);
    // A pack of another item than the link names: tried on without a merge id.
    link.m_dwItemId = 1202;
    w->OnCommand(click, reinterpret_cast<intptr_t>(&link));
    ASSERT_EQ(dressUp->m_vecTries.size(), 2u);
    EXPECT_EQ(dressUp->m_vecTries[1], (KOrvanDressUpDlg::STry{1202, w, 0}));
    // A link of an item by its id ("\I") is tried on too, without a merge
    // id; without Ctrl it only shows its tip.
    SHyperLinkData byId;
    byId.m_wKind = 10;
    byId.m_nValue = 1201;
    const uint32_t idClick = (10u << 16) | uint32_t(KOrvanRichEditor::kEventLClick);
    w->OnCommand(idClick, reinterpret_cast<intptr_t>(&byId));
    ASSERT_EQ(dressUp->m_vecTries.size(), 3u);
    EXPECT_EQ(dressUp->m_vecTries[2], (KOrvanDressUpDlg::STry{1201, w, 0}));
    input->m_byInputState = uint8_t(input->m_byInputState & ~0x20);
    w->OnCommand(idClick, reinterpret_cast<intptr_t>(&byId));
    EXPECT_EQ(dressUp->m_vecTries.size(), 3u);
}

// Left clicks on a board's links: a name whispers to the name between the
// brackets (chat type 0x50) with the input line focused, a name of two
// characters or fewer does nothing, a map tag turns to map chat (0x20);
// with Shift a name or an item by id goes into the focused edit line.
TEST_F(ChatWindowLayoutTest, LeftClicksOnNameAndMapLinksWhisperOrInsert) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KOrvanChannelEdit* edit = w->GetInputEdit();
    ASSERT_NE(edit, nullptr);
    CInputManager* input = CInputManager::Instance();
    struct SCase {
        const char* why;
        uint32_t sub;
        std::u16string text;
        int32_t value;
        uint16_t count;
        bool shift;
        int32_t chatType;         // afterwards
        std::u16string target;    // the whisper target afterwards
        bool focused;             // the input line holds the key focus
        std::u16string line;      // the input line afterwards
    } const cases[] = {
        {"a name whispers", 11, u"[Bob]", 0, 0, false, 0x50, u"Bob", true, u""},
        {"an empty name does nothing", 11, u"[]", 0, 0, false, 0x10, u"", false, u""},
        {"a map tag turns to map chat", 12, u"[Kora]", 0, 0, false, 0x20, u"", true, u""},
        {"Shift puts the name in the line", 11, u"[Bob]", 0, 0, true, 0x10, u"", true, u"Bob"},
        {"Shift puts an item by id in the line", 10, u"[Sword]", 1201, 3, true, 0x10, u"", true,
         u"\\I1201C3\\"},
        {"without a count no C", 10, u"[Sword]", 1201, 0, true, 0x10, u"", true, u"\\I1201\\"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        w->SetNowChatType(0x10);
        w->SetWhisperTarget(KBasicString());
        edit->SetWindowText(KBasicString(), 0);
        if (c.shift)
            UI().Manager()->SetFocus(edit);
        else
            edit->ReleaseFocus();
        ASSERT_EQ(KWindowManager::GetFocus() == edit, c.shift);
        ValueScope<uint8_t> state(input->m_byInputState,
                                  uint8_t(c.shift ? input->m_byInputState | 0x40 : input->m_byInputState & ~0x40));
        SHyperLinkData link;
        link.m_wKind = uint16_t(c.sub);
        link.m_strText = KBasicString(c.text);
        link.m_nValue = c.value;
        link.m_wCount = c.count;
        EXPECT_EQ(w->OnCommand((c.sub << 16) | uint32_t(KOrvanRichEditor::kEventLClick),
                               reinterpret_cast<intptr_t>(&link)),
                  1);
        EXPECT_EQ(w->GetNowChatType(), c.chatType);
        EXPECT_EQ(U(w->GetWhisperTarget()), c.target);
        EXPECT_EQ(KWindowManager::GetFocus() == edit, c.focused);
        EXPECT_EQ(U(edit->GetWindowText()), c.line);
    }
}

// Giving the input line the key focus drops the window's cache (the line
// is drawn into it); asking again while the line holds the focus keeps it.
TEST_F(ChatWindowLayoutTest, FocusingTheInputLineDropsTheWindowsCacheOnce) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KOrvanChannelEdit* edit = w->GetInputEdit();
    ASSERT_NE(edit, nullptr);
    edit->ReleaseFocus();
    w->m_bCacheValid = 1;
    w->SetFocusMessageInputBar();
    EXPECT_EQ(KWindowManager::GetFocus(), edit);
    EXPECT_EQ(w->m_bCacheValid, 0);
    w->m_bCacheValid = 1;
    w->SetFocusMessageInputBar();
    EXPECT_EQ(w->m_bCacheValid, 1);
}

// A right click on a name link of a board keeps the link's text as the
// name last clicked; a right click on another link or a left click on the
// name keeps the name before.
TEST_F(ChatWindowLayoutTest, ARightClickOnANameLinkKeepsItsName) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    SHyperLinkData name;
    name.m_wKind = 11;
    name.m_strText = u"[Bob]";
    SHyperLinkData item;
    item.m_wKind = 10;
    item.m_nValue = 1201;
    item.m_strText = u"[Sword]";
    const auto click = [](uint32_t sub, uint32_t event) { return (sub << 16) | event; };
    EXPECT_EQ(w->OnCommand(click(11, KOrvanRichEditor::kEventRClick), reinterpret_cast<intptr_t>(&name)), 1);
    EXPECT_EQ(U(w->GetClickedName()), u"[Bob]");
    w->OnCommand(click(10, KOrvanRichEditor::kEventRClick), reinterpret_cast<intptr_t>(&item));
    EXPECT_EQ(U(w->GetClickedName()), u"[Bob]") << "only a name link is kept";
    name.m_strText = u"[Ann]";
    w->OnCommand(click(11, KOrvanRichEditor::kEventLClick), reinterpret_cast<intptr_t>(&name));
    EXPECT_EQ(U(w->GetClickedName()), u"[Bob]") << "a left click whispers, it keeps no name";
    w->OnCommand(click(11, KOrvanRichEditor::kEventRClick), reinterpret_cast<intptr_t>(&name));
    EXPECT_EQ(U(w->GetClickedName()), u"[Ann]");
}

// The name's pop-up menu opens at the cursor that clicked the name.
TEST_F(ChatWindowLayoutTest, ARightClickOnANameLinkOpensItsMenuAtTheCursor) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    auto* menu = UI().Manager()->FindDialog<KPopupMenu>(KPopupMenu::kKind);
    ASSERT_NE(menu, nullptr);
    menu->ShowWindow(eShow_Hide, 0);
    CInputManager* input = CInputManager::Instance();
    ValueScope<int32_t> x(input->m_ptCursor.x, 317);
    ValueScope<int32_t> y(input->m_ptCursor.y, 241);
    SHyperLinkData name;
    name.m_wKind = 11;
    name.m_strText = u"[Bob]";
    w->OnCommand((11u << 16) | uint32_t(KOrvanRichEditor::kEventRClick), reinterpret_cast<intptr_t>(&name));
    ASSERT_FALSE(menu->IsHidden()) << "the name's pop-up menu";
    EXPECT_EQ(menu->m_nDockX, 317);
    EXPECT_EQ(menu->m_nDockY, 241);
}

TEST_F(ChatWindowLayoutTest, APressOnATabSelectsIt) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    for (int tab : {2, 0, 3, 1}) {
        SCOPED_TRACE(tab);
        const KPoint at = w->Tab(tab)->GetWindowPos();
        const KPoint centre{at.x + w->Tab(tab)->m_nWidth / 2, at.y + w->Tab(tab)->m_nHeight / 2};
        w->OnLButtonDown(KPoint{0, 0}, centre);
        w->OnLButtonUp(KPoint{0, 0}, centre);
        EXPECT_EQ(w->m_byCurrentTab, tab);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w->Board(i)->m_bHidden == 0, i == tab) << i;
    }
}

TEST_F(ChatWindowLayoutTest, TabsDragDockAndFoldByTheirRules) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    SDragData data;
    EXPECT_EQ(w->AskDragData(4, &data), 0);  // the bulletin tab never drags
    // The current tab dragged out: the first docked one left becomes current.
    EXPECT_EQ(w->AskDragData(0, &data), 1);
    EXPECT_EQ(data.m_wDragType, KOrvanChannelSetDlg::kDragTypeChannel);
    EXPECT_TRUE(w->Tab(0)->m_bFloating);
    EXPECT_EQ(w->m_byCurrentTab, 1);
    EXPECT_FALSE(w->Board(1)->m_bHidden);
    EXPECT_EQ(w->Tab(1)->m_nX, KOrvanChannelSetDlg::kTabStripX);
    EXPECT_EQ(w->AskDragData(2, &data), 1);
    EXPECT_EQ(w->AskDragData(3, &data), 1);
    EXPECT_EQ(w->GetDockedTabCount(), 1);
    EXPECT_EQ(w->AskDragData(1, &data), 0);  // the last docked tab stays
    // Folded, a tab dropped on the window stays out.
    w->OnFoldingCallBack();
    EXPECT_TRUE(w->Tab(1)->m_bHidden);
    EXPECT_FALSE(w->Tab(0)->m_bHidden);  // floating pairs stay
    EXPECT_EQ(w->CheckBoardReturn(w->Tab(0), 0), 0);
    w->OnFoldingCallBack();
    EXPECT_FALSE(w->Tab(1)->m_bHidden);
    // Unfolded, it docks again and becomes current.
    w->Tab(0)->SetRelativePos(40, 4);
    EXPECT_EQ(w->CheckBoardReturn(w->Tab(0), 0), 1);
    EXPECT_FALSE(w->Tab(0)->m_bFloating);
    EXPECT_EQ(w->m_byCurrentTab, 0);
    EXPECT_EQ(w->Board(0)->m_nY, KOrvanChannelSetDlg::kDockedBoardY);
}

// The fold button shows CHB20 unfolded (at y = 2) and CHB21 folded (on the
// input line); the bulletin button ALS051 while the board is off, ALS050
// on. While folded only the fold button and what lies outside the hidden
// docked pairs count as the window in the hit test (a hidden docked board
// still covers its place).
TEST_F(ChatWindowLayoutTest, TheFoldAndBulletinButtonsShowTheirStatesAndFoldedPairsDoNotHit) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    auto* fold = dynamic_cast<KButtonBase*>(w->m_pFoldButton);
    auto* bulletin = dynamic_cast<KButtonBase*>(w->m_pSystemChannelButton);
    ASSERT_NE(fold, nullptr);
    ASSERT_NE(bulletin, nullptr);
    auto picture = [](KButtonBase* button) {
        SCutPicData* pic = button->GetPic(0);
        return pic ? std::u16string(pic->m_strPicName.View()) : std::u16string();
    };
    w->OnFoldingCallBack();
    ASSERT_TRUE(w->m_bFolded);
    EXPECT_EQ(picture(fold), u"NCHAT.CHB21");
    EXPECT_EQ(fold->m_nY, w->m_pInputFrame->m_nY - fold->m_nHeight);
    // Folded: over the hidden docked tab 1 no hit, over the fold button and
    // elsewhere inside the window a hit.
    const KPoint at = w->GetWindowPos();
    const KPoint parent = w->GetParentPos();
    auto hits = [&](int32_t x, int32_t y) { return w->MouseCursorInWindow(parent.x, parent.y, x, y); };
    KChannelTab* tab = w->Tab(1);
    EXPECT_EQ(hits(at.x + tab->m_nX + 2, at.y + tab->m_nY + 2), 0);
    EXPECT_EQ(hits(at.x + fold->m_nX + 1, at.y + fold->m_nY + 1), 1);
    const KChannelBoard* board = w->Board(1);
    ASSERT_LT(board->m_nY + board->m_nHeight, w->m_nHeight);
    EXPECT_EQ(hits(at.x + w->m_nWidth - 1, at.y + board->m_nY + 2), 0);
    EXPECT_EQ(hits(at.x + w->m_nWidth - 1, at.y + w->m_nHeight - 1), 1);
    w->OnFoldingCallBack();
    ASSERT_FALSE(w->m_bFolded);
    EXPECT_EQ(picture(fold), u"NCHAT.CHB20");
    EXPECT_EQ(fold->m_nY, 2);
    EXPECT_EQ(hits(at.x + tab->m_nX + 2, at.y + tab->m_nY + 2), 1);
    EXPECT_EQ(hits(at.x + w->m_nWidth - 1, at.y + board->m_nY + 2), 1);

    w->OnToggleSystemChannel();  // off
    EXPECT_EQ(picture(bulletin), u"NALLIANCE.ALS051");
    w->OnToggleSystemChannel();  // on
    EXPECT_EQ(picture(bulletin), u"NALLIANCE.ALS050");
}

// A drag of one of the window's tabs over the window hides the docked tabs
// and the current board (a floating board takes the window's height); when
// it leaves they show again. Another window's drag changes nothing.
TEST_F(ChatWindowLayoutTest, ADockingDragHidesTheDockedPairsUntilItLeaves) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    SDragData data;
    ASSERT_EQ(w->AskDragData(2, &data), 1);  // tab 2 floats
    const int32_t current = w->m_byCurrentTab;
    ASSERT_NE(current, 2);
    SDragData other;
    other.m_pSourceWindow = w->Board(3);
    w->OnDock(&other, 1);
    EXPECT_FALSE(w->Tab(0)->m_bHidden);
    EXPECT_FALSE(w->Board(current)->m_bHidden);
    w->OnDock(&data, 1);
    for (int i : {0, 1, 3}) EXPECT_TRUE(w->Tab(i)->m_bHidden) << i;
    EXPECT_TRUE(w->Board(current)->m_bHidden);
    EXPECT_FALSE(w->Tab(2)->m_bHidden);
    EXPECT_EQ(w->Board(2)->m_nHeight, w->m_nHeight - 38);
    w->OnDock(&data, 0);
    for (int i : {0, 1, 3}) EXPECT_FALSE(w->Tab(i)->m_bHidden) << i;
    EXPECT_FALSE(w->Board(current)->m_bHidden);
}

// The fold button is the height handle: a press released without a move
// up or down folds (and unfolds) the window; a drag's first move only
// starts it, each later move within tab 4 + board 4 + 5 .. H - F - 113 sets
// the height with the window's bottom kept on the function bar, and its
// release folds nothing. Every other move (sideways, outside the range, or
// while folded) goes to the children: the window itself never moves.
TEST_F(ChatWindowLayoutTest, TheFoldButtonFoldsOnAClickAndDragsOnlyTheHeight) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KWindowBase* fold = w->m_pFoldButton;
    ASSERT_NE(fold, nullptr);
    ASSERT_FALSE(w->m_bFolded);
    CInputManager* input = CInputManager::Instance();
    ValueScope<uint8_t> state(input->m_byInputState, uint8_t(input->m_byInputState | 0x01));
    ValueScope<KPoint> cursor(input->m_ptCursor, input->m_ptCursor);
    const KPoint origin{0, 0};
    KPoint last{};
    auto press = [&](const KPoint& at) {
        input->m_ptCursor = last = at;
        fold->m_bHovered = 1;  // the cursor stands over it
        w->OnLButtonDown(origin, at);
    };
    auto move = [&](const KPoint& to) {
        input->m_ptCursor = to;
        const int r = w->OnMouseMove(origin, to, to.x - last.x, to.y - last.y);
        last = to;
        return r;
    };
    auto foldCentre = [&] {
        const KPoint at = fold->GetWindowPos();
        return KPoint{at.x + fold->m_nWidth / 2, at.y + fold->m_nHeight / 2};
    };
    const KPoint place = w->GetWindowPos();
    for (int32_t folded : {1, 0}) {
        SCOPED_TRACE(folded);
        const KPoint at = foldCentre();
        press(at);
        move(KPoint{at.x + 3, at.y});  // sideways only
        move(at);
        w->OnLButtonUp(origin, at);
        EXPECT_EQ(w->m_bFolded, folded);
        EXPECT_EQ(w->GetWindowPos().x, place.x);
        EXPECT_EQ(w->GetWindowPos().y, place.y);
    }
    int32_t sw = 0, sh = 0;
    KWindowBase::GetScreenSize(sw, sh);
    const int32_t bar = KOrvanChannelSetDlg::FunctionBarHeight();
    const int32_t height = w->m_nHeight;
    const KPoint at = foldCentre();
    press(at);
    EXPECT_EQ(move(KPoint{at.x, at.y - 10}), 1);
    EXPECT_EQ(w->m_nHeight, height) << "the first move only starts the drag";
    const int32_t low = w->Tab(4)->m_nHeight + w->Board(4)->m_nHeight + 5;
    const int32_t high = sh - bar - 113;
    struct SMove {
        int32_t d;  // cursor y - grab offset
        bool taken;
    } const moves[] = {{high, true}, {high + 7, false}, {low, true}, {low - 9, false}, {(low + high) / 2, true}};
    int32_t expected = height;
    for (const SMove& m : moves) {
        SCOPED_TRACE(m.d);
        move(KPoint{at.x + 5, m.d + w->m_nGrabOffset});
        if (m.taken) expected = sh - bar - m.d;
        EXPECT_EQ(w->m_nHeight, expected);
        EXPECT_EQ(w->GetWindowPos().y, sh - bar - w->m_nHeight + 2);
        EXPECT_EQ(w->GetWindowPos().x, place.x);
    }
    w->OnLButtonUp(origin, last);
    EXPECT_FALSE(w->m_bFolded) << "a drag's release folds nothing";
    EXPECT_EQ(w->m_bResizing, 0);
    EXPECT_EQ(w->m_bMoving, 0);

    // Folded, a drag on the button moves nothing.
    w->OnFoldingCallBack();
    ASSERT_TRUE(w->m_bFolded);
    const KPoint still = w->GetWindowPos();
    const KPoint on = foldCentre();
    press(on);
    move(KPoint{on.x + 20, on.y - 40});
    move(KPoint{on.x + 30, on.y - 80});
    EXPECT_EQ(w->GetWindowPos().x, still.x);
    EXPECT_EQ(w->GetWindowPos().y, still.y);
    w->OnLButtonUp(origin, last);
}

TEST_F(ChatWindowLayoutTest, TheHeightAndScreenSizeKeepTheirBounds) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    int32_t sw = 0, sh = 0;
    KWindowBase::GetScreenSize(sw, sh);
    const int32_t bar = KOrvanChannelSetDlg::FunctionBarHeight();
    w->m_bMoving = 1;
    w->ChangeHeight(400);
    EXPECT_EQ(w->m_nHeight, sh - bar - 400);
    EXPECT_EQ(w->Board(0)->m_nHeight, sh - bar - 400 - 38);
    const int32_t c = w->Board(0)->m_nY + w->Board(0)->m_nHeight;
    EXPECT_EQ(w->GetInputEdit()->m_nY, c);
    EXPECT_EQ(w->m_pInputFrame->m_nY, c - 3);
    w->m_bMoving = 0;
    // Outside the moving state nothing changes.
    w->ChangeHeight(300);
    EXPECT_EQ(w->m_nHeight, sh - bar - 400);
    // The screen size: the first call lays out, the second changes nothing.
    w->OnAdjustLayout(1280, 800);
    EXPECT_EQ(w->m_nWidth, 1280 * 380 / 1024 - 5);
    EXPECT_EQ(w->Board(0)->m_nWidth, 1280 * 380 / 1024);
    w->m_pFocusModeButton->SetRelativePos(1, 1);
    w->OnAdjustLayout(1280, 800);
    EXPECT_EQ(w->m_pFocusModeButton->m_nX, 1);
}

TEST_F(ChatWindowLayoutTest, DeleteClearsTheBoardUnderTheCursor) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    SDragData data;
    ASSERT_EQ(w->AskDragData(2, &data), 1);  // board 2 floats
    w->Board(2)->SetRelativePos(0, -300);
    w->Board(2)->m_bHidden = 0;
    for (int i = 0; i < 4; ++i) w->Board(i)->AddMessage(KBasicString(u"x"), KColor{255, 255, 255, 255});
    const KPoint at = w->GetWindowPos();
    CInputManager::Instance()->m_ptCursor = KPoint{at.x + 50, at.y - 300 + 20};
    w->ClearHoverBoardMessage();
    EXPECT_EQ(Rows(w->Board(2)), 0);
    EXPECT_EQ(Rows(w->Board(0)), 1);
    // Over a docked board the current board is cleared.
    w->OnTabClick(1);
    CInputManager::Instance()->m_ptCursor = KPoint{at.x + 50, at.y + 40};
    w->ClearHoverBoardMessage();
    EXPECT_EQ(Rows(w->Board(1)), 0);
    EXPECT_EQ(Rows(w->Board(0)), 1);
}

TEST_F(ChatWindowLayoutTest, BulletinLinesFadeForFiveSecondsEachWhileTheBoardIsOff) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    w->ShowMessageOnlyBulletinChannel(KBasicString(u"shown"), 0xFFFFFF);
    EXPECT_TRUE(w->FadeLines().empty());  // the board is on: no fade line
    w->OnToggleSystemChannel();
    ASSERT_TRUE(w->Board(4)->m_bHidden);
    for (const char16_t* text : {u"one", u"two", u"three"})
        w->ShowMessageOnlyBulletinChannel(KBasicString(text), 0xFFFFFF);
    ASSERT_EQ(w->FadeLines().size(), 3u);
    struct Step {
        double at;           // seconds since the lines came
        size_t left;         // queued lines
        int alphaAtLeast;
        int alphaAtMost;
    } const steps[] = {
        {0.5, 3, 120, 135}, {2.0, 3, 255, 255}, {4.5, 3, 120, 135}, {5.1, 2, 0, 30},
        {10.1, 1, 0, 30},   {14.0, 1, 255, 255}, {15.2, 0, 0, 0},
    };
    double now = 0.0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        while (now + 0.05 <= s.at + 1e-9) {
            w->TickWindow(nullptr, 0.05);
            now += 0.05;
        }
        EXPECT_EQ(w->FadeLines().size(), s.left);
        EXPECT_GE(int(w->FadeAlpha()), s.alphaAtLeast);
        EXPECT_LE(int(w->FadeAlpha()), s.alphaAtMost);
    }
    // Switching the board on empties the queue.
    w->ShowMessageOnlyBulletinChannel(KBasicString(u"four"), 0xFFFFFF);
    w->OnToggleSystemChannel();
    EXPECT_TRUE(w->FadeLines().empty());
}

TEST_F(ChatWindowLayoutTest, ABoardScrolledUpStaysWhereItIsAndItsMarkBlinks) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KChannelBoard* board = w->Board(0);
    for (int i = 0; i < 20; ++i) board->AddMessage(KBasicString(u"line"), KColor{255, 255, 255, 255});
    const int32_t bottom = board->m_pViewer->m_wCurrentPos;
    EXPECT_GT(bottom, 0);
    board->TickWindow(nullptr, 0.7);
    EXPECT_TRUE(board->m_pNewMessageMark->m_bHidden);  // at the bottom: no mark
    EXPECT_EQ(board->OnMouseWheel(120), 1);
    EXPECT_EQ(board->m_pViewer->m_wCurrentPos, bottom - 1);
    board->AddMessage(KBasicString(u"new"), KColor{255, 255, 255, 255});
    EXPECT_EQ(board->m_pViewer->m_wCurrentPos, bottom - 1);  // the view stays
    board->TickWindow(nullptr, 0.7);
    EXPECT_FALSE(board->m_pNewMessageMark->m_bHidden);
    board->TickWindow(nullptr, 0.7);
    EXPECT_TRUE(board->m_pNewMessageMark->m_bHidden);
    board->OnScrollBottomCallBack();
    board->TickWindow(nullptr, 0.7);
    EXPECT_TRUE(board->m_pNewMessageMark->m_bHidden);
    EXPECT_EQ(board->m_pViewer->m_wCurrentPos, bottom + 1);
    // The wheel at the bottom stays there.
    board->OnMouseWheel(-120);
    EXPECT_EQ(board->m_pViewer->m_wCurrentPos, bottom + 1);
}

TEST_F(ChatWindowLayoutTest, BadSettingsAndLayoutsAreLoggedAndLeaveDefaults) {
    // The input-focus mode "x": a log line, the feature switch's default.
    struct Settings : KConfigTokenBase {
        Settings() { AddSection(KBasicString(u"UIOPTIONSAVE")); }
    } config;
    config.SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"INPUTFOCUSMODE"), KBasicString(u"x"));
    static KConfigTokenBase* s_pConfig = nullptr;
    s_pConfig = &config;
    ValueScope<KConfigTokenBase* (*)()> settings(SGamePlaySettings::s_pfnInterfaceSettings, [] { return s_pConfig; });
    ValueScope<int32_t (*)()> save(SGamePlaySettings::s_pfnSaveInterfaceSettings, [] { return int32_t(0); });
    KLogCapture log;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(log.Contains(u"INPUTFOCUSMODE")) << log.Dump();
    EXPECT_EQ(w->GetInputFocusMode(), 1);  // stored 0: the line keeps the focus
    s_pConfig = nullptr;
}

TEST_F(ChatWindowLayoutTest, ALayoutMissingChildrenIsLoggedAndStaysInert) {
    // A layout that stops after three children: a log line, no crash.
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KLogCapture faults;
    auto* cut = static_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 375, 160, 2, 0, 1));
    ASSERT_NE(cut, nullptr);
    KOrvansWindowManager::s_pChannelSetDlg = cut;
    cut->AddClientWindow(u"KButton", 4, 2, 16, 16, 0, 1);
    auto* board = cut->AddClientWindow(u"KChannelBoard", 0, 19, 380, 122, 0, 1);
    board->AddClientWindow(u"KOrvanRichEditor", 22, 2, 340, 117, 0, 1);
    cut->AddClientWindow(u"KChannelTab", 28, 1, 75, 18, 0, 1);
    cut->InitWindow();
    EXPECT_TRUE(faults.Contains(u"the layout gives")) << faults.Dump();
    EXPECT_FALSE(cut->HasFullLayout());
    cut->ShowChannelMessage(KBasicString(u"still kept"), 0, -1);
    cut->ShowChannelMessage(KBasicString(u"a chat line"), uint8_t(0x10));
    cut->OnAdjustLayout(1024, 768);
    cut->OnFoldingCallBack();
    cut->ClearHoverBoardMessage();
    cut->TickWindow(nullptr, 0.1);
    EXPECT_EQ(cut->LineCount(), 2);
}

// The new-message mark blinks through its own show and hide: shown under
// the cursor it is hovered, hidden it is left again.
TEST_F(ChatWindowLayoutTest, TheBlinkingMarkKeepsItsHoverWithTheCursorOverIt) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KChannelBoard* board = w->Board(0);
    for (int i = 0; i < 20; ++i) board->AddMessage(KBasicString(u"line"), KColor{255, 255, 255, 255});
    EXPECT_EQ(board->OnMouseWheel(120), 1);  // scrolled up
    board->AddMessage(KBasicString(u"new"), KColor{255, 255, 255, 255});
    KWindowBase* mark = board->m_pNewMessageMark;
    ASSERT_NE(mark, nullptr);
    const KPoint at = mark->GetWindowPos();
    ValueScope<KPoint> cursor(CInputManager::Instance()->m_ptCursor,
                              KPoint{at.x + mark->m_nWidth / 2, at.y + mark->m_nHeight / 2});
    const struct {
        double dt;
        bool hidden;
    } ticks[] = {{0.5, true}, {0.2, false}, {0.3, false}, {0.4, true}, {0.7, false}};
    for (const auto& tick : ticks) {
        board->TickWindow(nullptr, tick.dt);
        EXPECT_EQ(mark->m_bHidden != 0, tick.hidden);
        EXPECT_EQ(mark->m_bHovered != 0, !tick.hidden);
    }
    // At the bottom again the mark goes, and with it the hover.
    board->OnScrollBottomCallBack();
    board->TickWindow(nullptr, 0.1);
    EXPECT_TRUE(mark->m_bHidden);
    EXPECT_FALSE(mark->m_bHovered);
}

// A tab finds its board from its own layout element: a board made from an
// "AttachWindow" element, a sibling by position, or none.
TEST_F(ChatWindowLayoutTest, ATabTakesItsBoardFromItsLayoutElement) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KDialogBase* parent = UI().Manager()->CreateKDialog(u"KChannelBoard", 0, 0, 375, 160, 2, 0, 0);
    ASSERT_NE(parent, nullptr);
    KWindowBase* first = parent->AddClientWindow(u"KButton", 0, 0, 10, 10, 0, 1);
    KWindowBase* second = parent->AddClientWindow(u"KButton", 20, 0, 10, 10, 0, 1);
    ASSERT_NE(second, nullptr);
    struct Case {
        const char* element;
        int attached;  // -1 none, 0 or 1 the sibling at that place, 2 a board made for the tab
    };
    const Case cases[] = {
        {"<Child Kind=\"KChannelTab\"/>", -1},
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"0\" AttachIndex=\"1\"/>", 1},
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"0\" AttachIndex=\"0\"/>", 0},
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"0\" AttachIndex=\"9\"/>", -1},  // beyond the children
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"0\" AttachIndex=\"-1\"/>", -1},
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"0\"/>", -1},
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"1\">"
         "<AttachWindow Kind=\"KChannelBoard\" Width=\"120\"/></Child>",
         2},
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"1\"/>", -1},  // no element: logged
        {"<Child Kind=\"KChannelTab\" SelfAttach=\"1\"><AttachWindow Kind=\"NoSuchBoard\"/></Child>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        auto* tab = static_cast<KChannelTab*>(parent->AddClientWindow(u"KChannelTab", 40, 0, 75, 18, 0, 1));
        ASSERT_NE(tab, nullptr);
        const int32_t children = parent->m_vecChild.Count();
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, c.element, u"tab"));
        KLogCapture log;
        tab->XMLSetProperties(document.RootElement());
        switch (c.attached) {
        case -1:
            EXPECT_EQ(tab->m_pAttachWindow, nullptr);
            EXPECT_EQ(parent->m_vecChild.Count(), children);
            break;
        case 0:
            EXPECT_EQ(tab->m_pAttachWindow, first);
            break;
        case 1:
            EXPECT_EQ(tab->m_pAttachWindow, second);
            break;
        default:
            // A new sibling of the tab that read its keys from the element.
            ASSERT_NE(tab->m_pAttachWindow, nullptr);
            EXPECT_TRUE(tab->m_pAttachWindow->IsKindOf(KRUNTIME_CLASS(KChannelBoard)));
            EXPECT_EQ(tab->m_pAttachWindow->m_pParent, parent);
            EXPECT_EQ(tab->m_pAttachWindow->m_nWidth, 120);
            EXPECT_EQ(parent->m_vecChild.Count(), children + 1);
            break;
        }
        if (std::string(c.element).find("SelfAttach=\"1\"") != std::string::npos && c.attached == -1)
            EXPECT_TRUE(log.Contains(u"KChannelTab")) << log.Dump();
    }
}

// A floating tab dropped anywhere, even past the screen's edges, keeps its
// board 28 to its left and 18 below it, and both stay on the screen.
TEST_F(ChatWindowLayoutTest, ADroppedTabAndItsBoardStayOnTheScreenTogether) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    int32_t sw = 0, sh = 0;
    KWindowBase::GetScreenSize(sw, sh);
    const KPoint drops[] = {{-50, -50}, {sw + 40, -10}, {sw + 40, sh + 40}, {sw - 3, sh / 3}, {5, 5}};
    for (const KPoint& drop : drops) {
        SCOPED_TRACE(testing::Message() << drop.x << "," << drop.y);
        KChannelTab* tab = w->Tab(2);
        KChannelBoard* board = w->Board(2);
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->m_pAttachWindow, board);
        SDragData data;
        ASSERT_EQ(w->AskDragData(2, &data), 1);
        board->m_bDragged = 1;
        board->FadeIn();
        tab->OnDropped(&data, drop, 0, 0);
        EXPECT_EQ(tab->m_nDropX, drop.x);
        EXPECT_EQ(tab->m_nDropY, drop.y);
        EXPECT_EQ(board->m_nX, tab->m_nX + KChannelTab::kBoardOffsetX);
        EXPECT_EQ(board->m_nY, tab->m_nY + KChannelTab::kBoardOffsetY);
        for (KWindowBase* window : {static_cast<KWindowBase*>(tab), static_cast<KWindowBase*>(board)}) {
            const KPoint at = window->GetWindowPos();
            EXPECT_GE(at.x, 0);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.x + window->m_nWidth, sw);
            EXPECT_LE(at.y + window->m_nHeight, sh);
        }
        EXPECT_TRUE(tab->m_bFloating);
        EXPECT_EQ(board->m_bDragged, 0);
        EXPECT_EQ(board->m_nAlphaStep, 0);  // faded out: the level still rests at 220
        EXPECT_EQ(tab->m_nButtonState, eButtonState_Normal);
        // Drawn last, hit first: the pair is on top of the window's children.
        ASSERT_GE(w->m_vecChild.Count(), 2);
        EXPECT_EQ(w->m_vecChild[w->m_vecChild.Count() - 1], board);
        EXPECT_EQ(w->m_vecChild[w->m_vecChild.Count() - 2], tab);
    }
}

// The board's fade level steps once per drawn frame (never in the cache
// pass): up by 8 to 255, down by 2 to 220, and stops at either end.
TEST_F(ChatWindowLayoutTest, ABoardFadesPerDrawnFrameBetweenRestAndFullAlpha) {
    EngineTestRenderer renderer;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KChannelBoard* board = w->Board(0);
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->m_bHidden);
    EXPECT_EQ(board->m_dwBoardColor.a, KChannelBoard::kRestAlpha);
    board->FadeOut();
    EXPECT_EQ(board->m_nAlphaStep, 0);  // already resting
    board->FadeIn();
    EXPECT_EQ(board->m_nAlphaStep, KChannelBoard::kFadeInStep);
    struct Step {
        int32_t pass;
        int level;
    };
    const Step up[] = {{1, 220}, {0, 228}, {2, 236}, {0, 244}, {1, 244}, {0, 252}, {0, 255}, {0, 255}};
    for (const Step& s : up) {
        board->RenderWindow(w->GetWindowPos(), s.pass);
        EXPECT_EQ(int(board->m_dwBoardColor.a), s.level) << "pass " << s.pass;
    }
    EXPECT_EQ(board->m_nAlphaStep, 0);
    board->FadeIn();
    EXPECT_EQ(board->m_nAlphaStep, 0);  // already full
    board->FadeOut();
    EXPECT_EQ(board->m_nAlphaStep, KChannelBoard::kFadeOutStep);
    for (int frame = 1; frame <= 17; ++frame) {
        board->RenderWindow(w->GetWindowPos(), 0);
        EXPECT_EQ(int(board->m_dwBoardColor.a), 255 - 2 * frame);
    }
    board->RenderWindow(w->GetWindowPos(), 0);  // 221 - 2 stops at the resting level
    EXPECT_EQ(int(board->m_dwBoardColor.a), 220);
    EXPECT_EQ(board->m_nAlphaStep, 0);
    // The cursor over the board raises it; leaving lowers it again.
    board->OnIntoWindow();
    EXPECT_EQ(board->m_nAlphaStep, KChannelBoard::kFadeInStep);
    board->OnLeaveWindow();
    EXPECT_EQ(board->m_nAlphaStep, 0);
}

// The input-focus button's disabled picture is the top-left 18 x 18 of its
// set in either mode, whatever cut the layout gives the other pictures.
TEST_F(ChatWindowLayoutTest, TheFocusButtonsDisabledPictureIsCutTo18By18) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_pFocusModeButton, nullptr);
    KSpellTileFun* tile = w->m_pFocusModeButton->m_pSpellTile;
    ASSERT_NE(tile, nullptr);
    for (int toggle = 0; toggle < 2; ++toggle) {
        SCOPED_TRACE(toggle);
        // A layout cut of its own on the pictures the set copies from.
        for (int32_t pic = 0; pic < 4; ++pic) {
            tile->CutPicX(pic, 5.0f);
            tile->CutPicY(pic, 7.0f);
            tile->CutPicWidth(pic, 30.0f);
            tile->CutPicHeight(pic, 24.0f);
        }
        w->ToggleInputFocusMode();
        EXPECT_EQ(tile->CutPicX(2, -1.0f), 0.0f);
        EXPECT_EQ(tile->CutPicY(2, -1.0f), 0.0f);
        EXPECT_EQ(tile->CutPicWidth(2, -1.0f), 18.0f);
        EXPECT_EQ(tile->CutPicHeight(2, -1.0f), 18.0f);
        // The normal, pressed and lit pictures keep the layout's cut.
        for (int32_t pic : {0, 1, 3}) {
            EXPECT_EQ(tile->CutPicX(pic, -1.0f), 5.0f) << pic;
            EXPECT_EQ(tile->CutPicWidth(pic, -1.0f), 30.0f) << pic;
        }
    }
}

// An input line that holds an item link refuses a second one before the
// item is packed: the refusal names the second link, not the packing.
TEST_F(ChatWindowLayoutTest, ASecondItemLinkIsRefusedBeforeItsItemIsPacked) {
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    KOrvanChannelEdit* edit = w->GetInputEdit();
    ASSERT_NE(edit, nullptr);
    KWindowManager::Instance()->SetFocus(edit);
    ASSERT_EQ(KWindowManager::GetFocus(), edit);
    DebugLevel().Show(true);
    SHyperLinkData unpacked;  // a packing that fails: its first unit is 0
    auto lastLine = [w] {
        const auto lines = w->Lines();
        return lines.empty() ? std::u16string() : std::u16string(lines.back().m_strText.View());
    };
    edit->SetWindowText(KBasicString(u"look \\Tabc\\"), 0);
    EXPECT_EQ(w->InsertHyperLink(unpacked), 0);
    EXPECT_EQ(lastLine(), u"Debug: KOrvanChannelSetDlg::InsertHyperLink() Link>1");
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), u"look \\Tabc\\");
    edit->SetWindowText(KBasicString(u"look"), 0);
    EXPECT_EQ(w->InsertHyperLink(unpacked), 0);
    EXPECT_EQ(lastLine(), u"Debug: KOrvanChannelSetDlg::InsertHyperLink() Pack");
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), u"look");
    DebugLevel().Show(false);
}

// What the window draws over its cached picture: the cache at the window's
// place, the input method's indicator at the right of the input frame, and
// the front bulletin fade line above the window while the bulletin board is
// off.
TEST_F(ChatWindowLayoutTest, TheWindowDrawsItsCacheIndicatorAndFadeLineInTheirPlaces) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    renderer.m_fFontHeight = 16.0f;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->HasFullLayout());
    CInputManager::Instance()->m_strIMEName = KBasicString(u"En");
    w->OnToggleSystemChannel();  // the bulletin board off
    ASSERT_TRUE(w->Board(4)->m_bHidden);
    const KBasicString line(u"a bulletin line");
    w->ShowFadeInOutMessageToBulletinBoard(4, line, 0x00FF00);
    w->TickWindow(nullptr, 0.5);
    const KPoint at = w->GetWindowPos();
    auto find = [&](const std::u16string& text) -> const RecordingRenderInterface::Call* {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) return &call;
        return nullptr;
    };
    // The input frame draws no picture of its own: the window puts it into
    // its cache, at the frame's place inside the window, in the window's
    // alpha.
    ASSERT_NE(w->m_pInputFrame->m_pSpellTile, nullptr);
    w->m_pInputFrame->m_pSpellTile->CutPicSetName(0, KBasicString(u"NCHAT.TESTFRAME"));
    w->m_pInputFrame->SetRelativePos(w->m_pInputFrame->m_nX + 3, w->m_pInputFrame->m_nY);
    w->m_bCacheValid = 0;
    for (int frame = 0; frame < 2; ++frame) {  // building the cache, then drawing it
        SCOPED_TRACE(frame);
        renderer.ClearCalls();
        w->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> frames;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NCHAT.TESTFRAME") frames.push_back(call);
        if (frame == 0) {
            ASSERT_FALSE(frames.empty());
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
            for (const auto& call : frames) {
                left = std::min(left, call.args[2]);
                top = std::min(top, call.args[3]);
                right = std::max(right, call.args[2] + call.args[4] * call.args[6]);
                bottom = std::max(bottom, call.args[3] + call.args[5] * call.args[7]);
                EXPECT_EQ(uint32_t(call.args[9]) >> 24, uint32_t(w->GetAlphaLevel(0)));
            }
            EXPECT_EQ(left, double(w->m_pInputFrame->m_nX));
            EXPECT_EQ(top, double(w->m_pInputFrame->m_nY));
            EXPECT_NEAR(right - left, double(w->m_pInputFrame->m_nWidth), 0.01);
            EXPECT_NEAR(bottom - top, double(w->m_pInputFrame->m_nHeight), 0.01);
        } else {
            EXPECT_TRUE(frames.empty());  // it lives in the cache
        }
        const auto* ime = find(u"En");
        ASSERT_NE(ime, nullptr);
        EXPECT_EQ(ime->args[0], double(at.x + w->m_nWidth - 58));
        EXPECT_EQ(ime->args[1], double(at.y + w->m_pInputFrame->m_nY + 3));
        EXPECT_EQ(ime->args[5], 14.0);
        const auto* fade = find(std::u16string(line.View()));
        ASSERT_NE(fade, nullptr);
        const float width = 7.0f * float(line.Length());
        const float rows = width / float(w->m_nWidth) + 1.0f;
        EXPECT_EQ(fade->args[0], double(at.x + w->Tab(4)->m_nX));
        EXPECT_EQ(fade->args[1], double(int32_t(float(at.y - w->Tab(4)->m_nHeight) - rows * (16.0f + 6.0f))));
        EXPECT_EQ(fade->args[5], 14.0);
        EXPECT_EQ(uint32_t(fade->args[2]) & 0xFFFFFF, 0x00FF00u);
        if (frame == 1) {
            bool cache = false;
            ASSERT_NE(w->m_pCacheTexture, nullptr);
            for (const auto& call : renderer.Calls("DrawTileTexture"))
                if (call.object == static_cast<const void*>(static_cast<KTexture*>(w->m_pCacheTexture)) && call.args[2] == double(at.x) && call.args[3] == double(at.y) &&
                    call.args[4] == double(w->m_nWidth) && call.args[5] == double(w->m_nHeight))
                    cache = true;
            EXPECT_TRUE(cache);
        }
    }
    // The board on again: no fade line.
    w->OnToggleSystemChannel();
    renderer.ClearCalls();
    w->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(find(std::u16string(line.View())), nullptr);
}

// The board's back picture is drawn inset from the board (20 right, 2 up,
// 25 narrower, 2 lower) at the board's fade level; the blinking mark over
// it at its own place in the board; and a tab dragged in the drag pass
// draws its board 28 to its left and 18 below it.
TEST_F(ChatWindowLayoutTest, ABoardsPicturesAndADraggedTabsBoardDrawInTheirPlaces) {
    EngineTestRenderer renderer;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->HasFullLayout());
    KChannelBoard* board = w->Board(0);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_pSpellTile, nullptr);
    ASSERT_NE(board->m_pNewMessageMark, nullptr);
    ASSERT_NE(board->m_pNewMessageMark->m_pSpellTile, nullptr);
    // The rectangle a tiled picture covers: its first piece's corner and
    // the far edges of its far jambs (the middle tiles are drawn whole and
    // may reach past them).
    struct Box {
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        double farSrcX = -1, farSrcY = -1;
        uint32_t alpha = 0;
        int pieces = 0;
    };
    auto box = [&](const std::u16string& picture) {
        Box b;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text.rfind(picture, 0) != 0) continue;
            b.left = std::min(b.left, call.args[2]);
            b.top = std::min(b.top, call.args[3]);
            if (call.args[0] > b.farSrcX) b.farSrcX = call.args[0], b.right = -1e9;
            if (call.args[0] == b.farSrcX) b.right = std::max(b.right, call.args[2] + call.args[4]);
            if (call.args[1] > b.farSrcY) b.farSrcY = call.args[1], b.bottom = -1e9;
            if (call.args[1] == b.farSrcY) b.bottom = std::max(b.bottom, call.args[3] + call.args[5]);
            b.alpha = uint32_t(call.args[9]) >> 24;
            ++b.pieces;
        }
        return b;
    };
    const std::u16string back = u"NCHAT.CHS02";
    const std::u16string mark = u"NCHAT.CHB22";

    // The board in its window, its mark shown.
    board->m_pNewMessageMark->m_bHidden = 0;
    const KPoint origin = w->GetWindowPos();
    const KPoint at{origin.x + board->m_nX, origin.y + board->m_nY};
    renderer.ClearCalls();
    board->RenderWindow(origin, 2);
    const Box drawn = box(back);
    ASSERT_GT(drawn.pieces, 0);
    EXPECT_EQ(drawn.left, double(at.x + 20));
    EXPECT_EQ(drawn.top, double(at.y - 2));
    EXPECT_EQ(drawn.right, double(at.x + 20 + board->m_nWidth - 25));
    EXPECT_EQ(drawn.bottom, double(at.y - 2 + board->m_nHeight - 2));
    EXPECT_EQ(drawn.alpha, uint32_t(board->GetAlphaLevel(0)) * KChannelBoard::kRestAlpha / 255);
    const Box shownMark = box(mark);
    ASSERT_GT(shownMark.pieces, 0);
    EXPECT_EQ(shownMark.left, double(at.x + board->m_pNewMessageMark->m_nX));
    EXPECT_EQ(shownMark.top, double(at.y + board->m_pNewMessageMark->m_nY));
    EXPECT_FALSE(board->m_pNewMessageMark->m_bHidden) << "the mark is shown again after the drawing";
    const auto& calls = renderer.m_vecCalls;
    size_t lastBack = 0, firstMark = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "DrawTileName") continue;
        if (calls[i].text.rfind(back, 0) == 0) lastBack = i;
        if (calls[i].text.rfind(mark, 0) == 0 && firstMark == calls.size()) firstMark = i;
    }
    EXPECT_LT(lastBack, firstMark) << "the mark is drawn over the board";
    board->m_pNewMessageMark->m_bHidden = 1;

    // A tab in the drag pass: alpha 200 as the current tab, 100 otherwise,
    // and its board travels with it.
    KChannelTab* tab = w->Tab(0);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->m_pAttachWindow, board);
    tab->ForceButtonState(eButtonState_Pressed);
    renderer.ClearCalls();
    tab->RenderWindow(origin, 2);
    EXPECT_EQ(tab->m_byAlphaLevel, KChannelTab::kCurrentAlpha);
    const KPoint tabAt{origin.x + tab->m_nX, origin.y + tab->m_nY};
    const Box carried = box(back);
    ASSERT_GT(carried.pieces, 0);
    EXPECT_EQ(carried.left, double(tabAt.x + KChannelTab::kBoardOffsetX + 20));
    EXPECT_EQ(carried.top, double(tabAt.y + KChannelTab::kBoardOffsetY - 2));
    EXPECT_EQ(KChannelTab::kBoardOffsetX, -28);
    EXPECT_EQ(KChannelTab::kBoardOffsetY, 18);
    // Outside the drag pass the tab draws no board.
    renderer.ClearCalls();
    tab->RenderWindow(origin, 0);
    EXPECT_EQ(box(back).pieces, 0);
    tab->ForceButtonState(eButtonState_Normal);
    tab->RenderWindow(origin, 0);
    EXPECT_EQ(tab->m_byAlphaLevel, KChannelTab::kOtherAlpha);
}

// Regions 3, 6 and 7 type without an input method: no indicator beside the
// input line, and the line leaves 58 pixels of its frame instead of 82.
TEST_F(ChatWindowLayoutTest, TheInputMethodIndicatorAndTheLinesWidthFollowTheRegion) {
    EngineTestRenderer renderer;
    KOrvanChannelSetDlg* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->HasFullLayout());
    CInputManager::Instance()->m_strIMEName = KBasicString(u"IME");
    int32_t screen = 1000;
    for (int32_t region : {3, 0, 6, 2, 7}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        const bool english = region == 3 || region == 6 || region == 7;
        screen += 64;  // a new width lays the line out again
        w->OnAdjustLayout(screen, 800);
        EXPECT_EQ(w->GetInputEdit()->m_nWidth, w->m_pInputFrame->m_nWidth - (english ? 58 : 82));
        renderer.ClearCalls();
        w->RenderWindow(KPoint{0, 0}, 0);
        size_t drawn = 0;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"IME") ++drawn;
        EXPECT_EQ(drawn, english ? 0u : 1u);
    }
}

}  // namespace
