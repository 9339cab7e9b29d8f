// The chat-room windows as a player meets them: the lobby's pages, entering
// and creating rooms, the room window's lines, buttons, member list, talk
// log, indicator and grip, and the answers to an invitation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "ChatRoomTestSupport.h"
#include "EngineTestRenderer.h"
#include "BackPictureTestSupport.h"
#include "KLogCapture.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "HelpWindowTestSupport.h"
#include "PlatformClock.h"
#include "RoomWorld.h"
#include "bridge/GameMessage.h"
#include "PlatformPath.h"
#include "SocialTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/GamePlaySettings.h"
#include "base/MiniGameHooks.h"
#include "base/PopupCallbackData.h"
#include "base/PopupMenuData.h"
#include "base/PopupMenuHooks.h"
#include "base/SysFunctionManager.h"
#include "chat/ChatRoomManager.h"
#include "files/KSystemConfig.h"
#include "mail/KOrvanAddNewChatRoomDlg.h"
#include "mail/KOrvanChatRoomLobbyDlg.h"
#include "resources/KTexture.h"
#include "input/InputManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KEdit.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KRichEditorInput.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint8_t kRoomMain = 21;
constexpr const char16_t* kRoomAccount = u"..\\Game\\Account\\tester";

class ChatRoomWindowsTest : public SocialFixture {
protected:
    ChatRoomWindowsTest()
        : SocialFixture({14401, 14427, 14428, 14429, 14430, 14439, 14440, 14441, 14442, 14443, 18938}, {1248}),
          m_Folder(SGamePlaySettings::s_pfnCharacterFolder, [] { return KBasicString(kRoomAccount); }) {
        Singletons().Fresh<CChatRoomManager>();
        OpenBridge();
        m_pRoom = MakeChatRoomWindow(UI().Manager(), u"KOrvanChatRoomDlg");
    }

    // A lobby with its 15 children.
    KOrvanChatRoomLobbyVirClass* MakeLobby() {
        auto* lobby = static_cast<KOrvanChatRoomLobbyVirClass*>(
            UI().Manager()->CreateKDialog(u"KOrvanChatRoomLobbyDlg", 0, 0, 480, 400, 2, 0, 0));
        const char16_t* children[] = {u"KButton",     u"KButton",     u"KButton",     u"KButton",     u"KButton",
                                      u"KButton",     u"KWindowBase", u"KListCtrl",   u"KButton",     u"KWindowBase",
                                      u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KLabel"};
        for (const char16_t* name : children) lobby->AddClientWindow(name, 0, 0, 400, 200, 0, 1);
        lobby->InitWindow();
        return lobby;
    }
    // A room record of a lobby page.
    static void Room(SocialPayload& page, size_t i, uint16_t number, uint8_t lock, uint8_t titleKind,
                     const std::u16string& title, const std::u16string& owner) {
        const size_t at = 4 + 76 * i;
        page.U16(at, number).U8(at + 2, lock).U8(at + 3, 2).U8(at + 4, titleKind).Text(at + 8, title).Text(at + 42, owner);
    }
    static std::vector<uint8_t> Page(uint8_t page, uint8_t pages, const SocialPayload& rooms) {
        std::vector<uint8_t> bytes = rooms.Bytes();
        bytes[0] = page;
        bytes[1] = pages;
        return bytes;
    }
    std::vector<SSentGameMessage> SentRooms() const { return SentOf(kRoomMain); }

    ValueScope<KBasicString (*)()> m_Folder;
    KOrvanChatRoomVirClass* m_pRoom = nullptr;
};

}  // namespace

TEST_F(ChatRoomWindowsTest, LineColoursFollowTheTableAndAnythingPastItIsWhite) {
    struct SCase {
        uint32_t index;
        KColor colour;
    };
    const SCase cases[] = {{0, {255, 255, 255, 255}}, {1, {255, 255, 0, 0}},   {2, {255, 255, 180, 0}},
                           {3, {255, 255, 255, 0}},   {4, {255, 0, 220, 0}},   {5, {255, 0, 0, 255}},
                           {6, {255, 57, 234, 255}},  {7, {255, 255, 0, 255}}, {8, {255, 255, 255, 255}},
                           {200, {255, 255, 255, 255}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.index);
        const KColor got = KOrvanChatRoomVirClass::LineColour(c.index);
        EXPECT_EQ(got.a, c.colour.a);
        EXPECT_EQ(got.r, c.colour.r);
        EXPECT_EQ(got.g, c.colour.g);
        EXPECT_EQ(got.b, c.colour.b);
    }
    // A received line: the sender's name link first, then the text in the
    // index's colour.
    ASSERT_NE(m_pRoom, nullptr);
    m_pRoom->RecvMessage(KBasicString(u"Ann"), KBasicString(u"hi"), 7);
    const auto texts = BoardTexts(m_pRoom);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"\\NAnn\\<14427>");
    EXPECT_EQ(texts[1], u"hi");
    EXPECT_EQ(m_pRoom->m_pBoard->m_vecColors[1].g, 0);
}

TEST_F(ChatRoomWindowsTest, OnlyTheKeeperHasTheInviteKickAndPickerButtons) {
    ASSERT_NE(m_pRoom, nullptr);
    auto states = [&] {
        return std::vector<int32_t>{m_pRoom->m_pInviteBtn->m_nButtonState, m_pRoom->m_pKickBtn->m_nButtonState,
                                    m_pRoom->m_pPickerBtn->m_nButtonState};
    };
    m_pRoom->SetChatRoomData(0x55, KBasicString(u"Ann"), KBasicString(u"Tea"));
    m_pRoom->UpdateMemberData();
    EXPECT_EQ(states(), (std::vector<int32_t>{2, 2, 2}));
    // Disabled, the picker button opens nothing.
    m_pRoom->OnOpenSocialMemberList();
    m_pRoom->SetNewAdmin(kHeroId, KBasicString(u"Hero"));
    EXPECT_EQ(states(), (std::vector<int32_t>{2, 2, 2}));  // SetNewAdmin alone changes no button
    m_pRoom->UpdateMemberData();
    EXPECT_EQ(states(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(ChatRoomWindowsTest, TenMembersScrollAndRowZeroAtPositionOneKicksTheSecond) {
    ASSERT_NE(m_pRoom, nullptr);
    m_pRoom->SetChatRoomNo(8);
    KChatRoomSubWin* members = m_pRoom->GetMemberWin();
    ASSERT_NE(members, nullptr);
    for (int i = 0; i < 11; ++i)
        members->AddMember({uint64_t(0x100 + i), KBasicString(std::u16string(1, char16_t(u'A' + i)))});
    EXPECT_EQ(members->MemberCount(), 10);  // the eleventh is not kept
    m_pRoom->UpdateMemberData();
    ASSERT_NE(members->m_pScrollBar, nullptr);
    EXPECT_EQ(members->m_pScrollBar->m_nRange, 1);
    // No selection after a redraw: the kick sends nothing.
    Sent().Clear();
    m_pRoom->OnKickOutMember();
    EXPECT_TRUE(SentRooms().empty());
    members->OnScrollBarNotify(1);
    EXPECT_EQ(members->m_apRow[0]->m_strFullName, KBasicString(u"B"));
    members->OnCommand((KChatRoomSubWin::kLineSelect << 16) | 1u, 0);
    m_pRoom->OnKickOutMember();
    const auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (SSentGameMessage{2, kRoomMain, 19, {8, 0, 0, 0, 0x01, 0x01, 0, 0, 0, 0, 0, 0}}));
    // A row id past the nine is a log line and selects nobody.
    members->UpdateMemberLine();
    KLogCapture log;
    EXPECT_EQ(members->OnCommand((KChatRoomSubWin::kLineSelect << 16) | 1u, 12), 1);
    EXPECT_EQ(members->GetSelectedUID(), 0u);
    EXPECT_TRUE(log.Contains(u"OUT OF RANGE"));
    // The join and leave notices: a kick ends with 14442; an unknown id
    // leaves an empty name.
    members->RemoveMember(0x101, 1);
    members->RemoveMember(0x999, 0);
    const auto texts = BoardTexts(m_pRoom);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], u"<14439>\\NB\\<14442>");
    EXPECT_EQ(texts.back(), u"<14439>\\N\\<14441>");
}

// A member row draws its hover and selection marks over itself, in its
// width and 22 pixels high at its own place (the pictures' layout place
// does not matter); a row its layout caches draws only into the cache. A
// row whose tip cannot be shown says so at the error level; the list's page
// step is the member count / 10.
TEST_F(ChatRoomWindowsTest, MemberRowsDrawTheirMarksAtTheRowAndTheListPagesByTen) {
    ASSERT_NE(m_pRoom, nullptr);
    KChatRoomSubWin* members = m_pRoom->GetMemberWin();
    ASSERT_NE(members, nullptr);
    KChatRoomMemberLine* row = members->m_apRow[2];
    KWindowBase* hover = row->AddClientWindow(u"KWindowBase", 7, 5, 30, 9, 0, 0);
    KWindowBase* chosen = row->AddClientWindow(u"KWindowBase", 3, 4, 20, 8, 0, 0);
    hover->m_pSpellTile->CutPicSetName(0, KBasicString(u"NROOM.HOVER"));
    chosen->m_pSpellTile->CutPicSetName(0, KBasicString(u"NROOM.CHOSEN"));
    row->InitWindow();
    row->UpdateMemberData({0x55, KBasicString(u"Zed")});
    row->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    struct SCase {
        int32_t hovered, selected, cached, mode;
        std::vector<std::u16string> marks;
        size_t names;
    };
    const SCase cases[] = {{0, 0, 0, 0, {}, 1},
                           {1, 0, 0, 0, {u"NROOM.HOVER"}, 1},
                           {0, 1, 0, 0, {u"NROOM.CHOSEN"}, 1},
                           {1, 1, 0, 0, {u"NROOM.HOVER", u"NROOM.CHOSEN"}, 1},
                           {1, 0, 1, 0, {}, 0},
                           {1, 0, 1, 1, {u"NROOM.HOVER"}, 1}};
    const KPoint origin{300, 70};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hovered << c.selected << c.cached << c.mode);
        row->m_bHover = c.hovered;
        row->m_bSelected = c.selected;
        row->m_bCached = c.cached;
        renderer.ClearCalls();
        row->RenderWindow(origin, c.mode);
        // Each mark's pieces, joined into the box they cover.
        std::vector<std::u16string> marks;
        std::vector<std::array<double, 4>> boxes;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            const double x = call.args[2], y = call.args[3];
            const double r = x + call.args[4] * call.args[6], b = y + call.args[5] * call.args[7];
            if (marks.empty() || marks.back() != call.text) {
                marks.push_back(call.text);
                boxes.push_back({x, y, r, b});
                continue;
            }
            auto& box = boxes.back();
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], r), std::max(box[3], b)};
        }
        for (const auto& box : boxes) {
            EXPECT_EQ(box[0], origin.x + row->m_nX);
            EXPECT_EQ(box[1], origin.y + row->m_nY);
            EXPECT_NEAR(box[2] - box[0], row->m_nWidth, 0.01);
            EXPECT_NEAR(box[3] - box[1], 22, 0.01);
        }
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(renderer.Count("DrawText"), c.names);
    }
    row->m_bCached = 0;

    // No tip window to show the cut name in: an error line.
    row->m_bNameCut = 1;
    Singletons().Fresh<CTipManager>();
    {
        KLogCapture log;
        row->OnIntoWindow();
        EXPECT_EQ(log.Count(u"KChatRoomMemberLine ShowTip"), 1u) << log.Dump();
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
    }

    for (int i = 0; i < 7; ++i) members->AddMember({uint64_t(0x200 + i), KBasicString(u"M")});
    members->ChangeHeight(members->m_nHeight);
    EXPECT_EQ(members->m_pScrollBar->m_nPage, 0) << "7 / 10";
    for (int i = 0; i < 3; ++i) members->AddMember({uint64_t(0x300 + i), KBasicString(u"N")});
    members->ChangeHeight(members->m_nHeight);
    EXPECT_EQ(members->m_pScrollBar->m_nPage, 1);
}

// A member row whose name is shortened shows the whole name as a tip where
// the cursor came onto the row.
TEST_F(ChatRoomWindowsTest, AShortenedNamesTipOpensAtTheCursor) {
    ASSERT_NE(m_pRoom, nullptr);
    KChatRoomMemberLine* row = m_pRoom->GetMemberWin()->m_apRow[1];
    ASSERT_NE(row, nullptr);
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    CInputManager* input = Singletons().Fresh<CInputManager>();
    row->m_strFullName = KBasicString(u"Bartholomew the Long");
    row->m_strShownName = KBasicString(u"Bartho...");
    row->m_bNameCut = 1;
    row->ShowWindow(eShow_Show, 0);
    const KPoint row0 = row->GetWindowPos();
    const KPoint cursor{row0.x + 37, row0.y + 9};
    input->m_ptCursor = cursor;
    row->OnIntoWindow();
    EXPECT_EQ(tips->GetLastShownTip().m_pWindow, row);
    EXPECT_EQ(tips->GetLastShownTip().m_Point.x, cursor.x);
    EXPECT_EQ(tips->GetLastShownTip().m_Point.y, cursor.y);
    EXPECT_FALSE(UI().Manager()->GetTip()->IsHidden());
}

// A choice of the member list's pop-up menu whose entry names nobody is
// about the selected member: the entry takes the member's id and name
// before the choice is carried out; an entry with a name keeps it.
TEST_F(ChatRoomWindowsTest, AMenuChoiceWithoutATargetIsAboutTheSelectedMember) {
    ASSERT_NE(m_pRoom, nullptr);
    if (!KOrvansWindowManager::Exists()) Singletons().Fresh<KOrvansWindowManager>();  // the menu's carrier
    KChatRoomSubWin* members = m_pRoom->GetMemberWin();
    ASSERT_NE(members, nullptr);
    for (int i = 0; i < 3; ++i)
        members->AddMember({uint64_t(0x2000000100ull + uint64_t(i)), KBasicString(std::u16string(1, char16_t(u'A' + i)))});
    m_pRoom->UpdateMemberData();
    static std::vector<std::pair<uint64_t, std::u16string>> s_Chosen;
    s_Chosen.clear();
    ValueScope<void (*)(const SPopupMenuChoice&)> run(SPopupMenuHooks::s_pfnRunChoice, [](const SPopupMenuChoice& c) {
        const SMenuItem* item = c.m_pMenuItem;
        s_Chosen.emplace_back((uint64_t(uint32_t(item->m_nParam2)) << 32) | uint32_t(item->m_nParam1),
                              std::u16string(item->m_strName.View()));
    });
    members->OnCommand((KChatRoomSubWin::kLineSelect << 16) | 1u, 1);  // member B
    SMenuItem blank;
    EXPECT_EQ(members->OnCommand(6, reinterpret_cast<intptr_t>(&blank)), 1);
    SMenuItem named;
    named.m_nParam1 = 0x77;
    named.m_strName = u"Zed";
    EXPECT_EQ(members->OnCommand(6, reinterpret_cast<intptr_t>(&named)), 1);
    ASSERT_EQ(s_Chosen.size(), 2u);
    EXPECT_EQ(s_Chosen[0], (std::pair<uint64_t, std::u16string>{0x2000000101ull, u"B"}));
    EXPECT_EQ(s_Chosen[1], (std::pair<uint64_t, std::u16string>{0x77, u"Zed"}));
    // With nobody selected the blank entry stays blank.
    members->UpdateMemberLine();
    SMenuItem again;
    members->OnCommand(6, reinterpret_cast<intptr_t>(&again));
    ASSERT_EQ(s_Chosen.size(), 3u);
    EXPECT_EQ(s_Chosen[2], (std::pair<uint64_t, std::u16string>{0, u""}));
    // A right click on a row opens the member's menu where the cursor is.
    static std::vector<SPopupMenuData> s_Asked;
    s_Asked.clear();
    ValueScope<void (*)(SPopupMenuData&)> update(SPopupMenuHooks::s_pfnUpdateMenu,
                                                 [](SPopupMenuData& request) { s_Asked.push_back(request); });
    ValueScope<KPoint> cursor(CInputManager::Instance()->m_ptCursor, KPoint{321, 123});
    members->OnCommand((KChatRoomSubWin::kLineSelect << 16) | 2u, 2);  // member C
    ASSERT_EQ(s_Asked.size(), 1u);
    EXPECT_EQ(s_Asked[0].m_nX, 321);
    EXPECT_EQ(s_Asked[0].m_nY, 123);
    EXPECT_EQ(s_Asked[0].m_nUIKind, 7);
    EXPECT_EQ(std::u16string(s_Asked[0].m_strTargetName.View()), u"C");
}

TEST_F(ChatRoomWindowsTest, TypedLinesGoOutCutAndInviteesOverSixteenAreRefused) {
    ASSERT_NE(m_pRoom, nullptr);
    m_pRoom->SetChatRoomNo(8);
    ASSERT_NE(m_pRoom->m_pInput, nullptr);
    m_pRoom->m_pInput->m_nMaxWord = 1000;  // a layout without the limit
    m_pRoom->m_pInput->OnChar(std::u16string(150, u'x').c_str());
    m_pRoom->OnEditNotify(1, m_pRoom->m_pInput);
    auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 14);
    ASSERT_EQ(sent[0].payload.size(), 294u);  // 298 bytes with the header
    EXPECT_EQ(sent[0].payload[1], 144);
    EXPECT_EQ(sent[0].payload[4 + 2 * 143], 'x');
    EXPECT_EQ(sent[0].payload[4 + 2 * 144], 0);
    KBasicString left;
    m_pRoom->m_pInput->GetPureTextContent(left);
    EXPECT_TRUE(left.IsEmpty());
    // An empty line sends nothing.
    Sent().Clear();
    m_pRoom->OnSendMsg();
    EXPECT_TRUE(SentRooms().empty());
    // Invitations by name: 16 characters go, 17 do not.
    m_pRoom->UpdateInviteeName(KBasicString(std::u16string(16, u'n')));
    m_pRoom->UpdateInviteeName(KBasicString(std::u16string(17, u'n')));
    m_pRoom->UpdateInviteeName(KBasicString());
    sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 16);
    EXPECT_EQ(sent[0].payload.size(), 38u);
}

TEST_F(ChatRoomWindowsTest, TheInvitationAnswerSendsOnlyForYesOrNoWithoutAFlag) {
    const uint8_t room[2] = {0x09, 0x00};
    struct SCase {
        int32_t answer;
        uint16_t flag;
        int sent;  // -1: nothing, else the accept byte
    };
    const SCase cases[] = {{8, 0, 1}, {16, 0, 0}, {4, 0, -1}, {8, 1, -1}, {16, 3, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer * 100 + c.flag);
        Sent().Clear();
        m_Player.m_bConfirmBoxOpen = 1;  // another confirmation box is open
        KOrvanChatRoomVirClass::MessageDlgCallBack_ChatRoom(nullptr, c.answer, c.flag, const_cast<uint8_t*>(room), 2);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1) << "the other box's flag stays";
        const auto sent = SentRooms();
        if (c.sent < 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (SSentGameMessage{2, kRoomMain, 17, {uint8_t(c.sent), 0, 0, 0, 0x09, 0x00}}));
    }
}

TEST_F(ChatRoomWindowsTest, TheTalkLogIsNamedByTheLocalTimeAndWrittenToTheAccountFolder) {
    ASSERT_NE(m_pRoom, nullptr);
    EXPECT_EQ(KOrvanChatRoomVirClass::TalkLogName(2026, 1, 5, 9, 7, 3), KBasicString(u"Talk1260105_090703.txt"));
    Platform::CreateGameDirectory(u"..\\Game\\Account");
    Platform::CreateGameDirectory(kRoomAccount);
    Platform::TestClock clock;
    clock.SetLocalTime(Platform::SystemTime{2026, 1, 1, 5, 9, 7, 3, 0});
    Platform::SetTestClock(&clock);
    m_pRoom->OnSaveSettings();  // an empty board
    m_pRoom->RecvMessage(KBasicString(u"Ann"), KBasicString(u"hi"), 0);
    clock.SetLocalTime(Platform::SystemTime{2026, 1, 1, 5, 9, 7, 4, 0});
    m_pRoom->OnSaveSettings();
    Platform::SetTestClock(nullptr);
    EXPECT_EQ(m_Tree.Read("Game/Account/tester/Talk1260105_090703.txt"), (std::vector<uint8_t>{0xFF, 0xFE, 0, 0}));
    const std::vector<uint8_t> bytes = m_Tree.Read("Game/Account/tester/Talk1260105_090704.txt");
    ASSERT_GE(bytes.size(), 6u);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
    EXPECT_EQ(text.substr(text.size() - 5), std::u16string(u"hi\r\n") + u'\0');
    EXPECT_NE(text.find(u"Ann"), std::u16string::npos);
    EXPECT_TRUE(Shown(1248, std::u16string(kRoomAccount) + u"\\Talk1260105_090704.txt"));

    // A failed write shows no 1248, only a log line.
    const size_t before = ChatLines();
    ValueScope<std::function<bool(const std::u16string&, const std::string&)>> failing(
        KOrvanChatRoomVirClass::s_fnWriteTalkLog, [](const std::u16string&, const std::string&) { return false; });
    KLogCapture log;
    m_pRoom->OnSaveSettings();
    EXPECT_EQ(ChatLines(), before);
    EXPECT_TRUE(log.Contains(u"could not be written"));
}

TEST_F(ChatRoomWindowsTest, TheIndicatorBlinksOnlyWhileUnreadLinesAreBelowTheBoard) {
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_NE(m_pRoom->m_pIndicator, nullptr);
    for (int i = 0; i < 12; ++i) m_pRoom->RecvMessage(KBasicString(u"Ann"), KBasicString(u"line"), 0);
    // At the end of the board: no blinking, the flag goes.
    m_pRoom->TickWindow(nullptr, 1.0);
    EXPECT_TRUE(m_pRoom->m_pIndicator->IsHidden());
    EXPECT_EQ(m_pRoom->m_bNewMessage, 0);
    // Scrolled up, a new line makes it blink every 0.6 s.
    m_pRoom->OnScrollBarNotify(0);
    m_pRoom->RecvMessage(KBasicString(u"Ann"), KBasicString(u"new"), 0);
    m_pRoom->m_pBoard->SetCurrentPos(0);
    const bool shown[] = {false, true, true, false};
    const double steps[] = {0.5, 0.2, 0.5, 0.2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        m_pRoom->TickWindow(nullptr, steps[i]);
        EXPECT_EQ(!m_pRoom->m_pIndicator->IsHidden(), shown[i]);
    }
    // The bottom button brings the board to its end and the mark goes.
    m_pRoom->OnScrollBottomCallBack();
    m_pRoom->TickWindow(nullptr, 0.1);
    EXPECT_TRUE(m_pRoom->m_pIndicator->IsHidden());
}

// The title lies in the window's cache, in its own coordinates (right
// aligned on x 160, or at x 114 in the English regions; y 50), over the back
// picture and under the children; a frame that keeps the cache draws it no
// more, and a new room redraws it.
TEST_F(ChatRoomWindowsTest, TheTitleLiesInTheCacheUnderTheChildren) {
    ASSERT_NE(m_pRoom, nullptr);
    EngineTestRenderer renderer;
    m_pRoom->SetRelativePos(30, 40);
    m_pRoom->ShowWindow(eShow_Show, 0);
    for (const int32_t region : {0, 3}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        m_pRoom->SetChatRoomNo(uint16_t(12 + region));
        m_pRoom->SetChatRoomData(0x77, KBasicString(u"Ann"), KBasicString(u"Welcome"));
        const std::u16string title(m_pRoom->m_strTitle.View());
        ASSERT_FALSE(title.empty());
        renderer.ClearCalls();
        m_pRoom->RenderWindow(KPoint{0, 0}, 0);
        const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
        const int64_t cacheStart = CallIndex(renderer, "SetRenderTarget");
        const int64_t cacheEnd = CallIndex(renderer, "RestoreRenderTarget");
        const int64_t at = CallIndex(renderer, "DrawText", title), info = CallIndex(renderer, "DrawText", u"Welcome");
        ASSERT_GE(cacheStart, 0);
        ASSERT_GE(at, 0);
        EXPECT_GT(at, cacheStart) << "into the cache";
        EXPECT_LT(at, cacheEnd) << "into the cache";
        ASSERT_GE(info, 0) << "the information label";
        EXPECT_LT(at, info) << "under the children";
        const double x = region == 3 ? 114.0 : double(160 - int32_t(renderer.CalcTextWidth(title.c_str(), 14, 0)));
        EXPECT_EQ(calls[size_t(at)].args[0], x) << "the window's own coordinates";
        EXPECT_EQ(calls[size_t(at)].args[1], 50.0);
        EXPECT_EQ(calls[size_t(at)].args[5], 14.0);
        renderer.ClearCalls();
        m_pRoom->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_LT(CallIndex(renderer, "DrawText", title), 0) << "the cache is kept";
    }
    Region().Set(0);
}

// The back picture goes into the cache in opaque white while the interface
// is translucent; the title over it takes the window's alpha.
TEST_F(ChatRoomWindowsTest, TheBackPictureGoesIntoTheCacheOpaqueAndTheTitleAtTheWindowsAlpha) {
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_TRUE(GiveBackPicture(m_pRoom, u"CHATROOM.BACK"));
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pRoom->ShowWindow(eShow_Show, 0);
    m_pRoom->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pRoom->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    m_pRoom->SetChatRoomNo(uint16_t(7));
    m_pRoom->SetChatRoomData(0x77, KBasicString(u"Ann"), KBasicString(u"Welcome"));
    const std::u16string title(m_pRoom->m_strTitle.View());
    ASSERT_FALSE(title.empty());
    EngineTestRenderer renderer;
    m_pRoom->OnDirtyNotify();
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : renderer.Calls("DrawTileName"))
        if (draw.text == u"CHATROOM.BACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    const int64_t at = CallIndex(renderer, "DrawText", title);
    ASSERT_GE(at, 0);
    EXPECT_EQ(uint32_t(renderer.m_vecCalls[size_t(at)].args[2]) >> 24, 128u) << "the title at the window's alpha";
}

// The blinking indicator is drawn outside the cache, over the cached picture
// at the window's place, and its blinking never rebuilds the cache.
TEST_F(ChatRoomWindowsTest, TheIndicatorIsDrawnOutsideTheCache) {
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_NE(m_pRoom->m_pIndicator, nullptr);
    EngineTestRenderer renderer;
    m_pRoom->m_pIndicator->SetStatePics(KBasicString(u"ROOM.NEW"));
    m_pRoom->ShowWindow(eShow_Show, 0);
    m_pRoom->m_pIndicator->ShowWindow(eShow_Show, 0);
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
    auto count = [&](const std::u16string& text) {
        size_t n = 0;
        for (const auto& call : calls) n += call.name == "DrawTileName" && call.text == text;
        return n;
    };
    const int64_t cacheEnd = CallIndex(renderer, "RestoreRenderTarget");
    ASSERT_GE(cacheEnd, 0);
    ASSERT_EQ(count(u"ROOM.NEW"), 1u) << "drawn once";
    EXPECT_GT(CallIndex(renderer, "DrawTileName", u"ROOM.NEW"), cacheEnd) << "outside the cache";
    EXPECT_FALSE(m_pRoom->m_pIndicator->IsHidden());
    // Blinking off and on keeps the cache.
    m_pRoom->m_pIndicator->ToggleShow();
    renderer.ClearCalls();
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_LT(CallIndex(renderer, "SetRenderTarget"), 0);
    EXPECT_EQ(count(u"ROOM.NEW"), 0u);
    m_pRoom->m_pIndicator->ToggleShow();
    renderer.ClearCalls();
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_LT(CallIndex(renderer, "SetRenderTarget"), 0);
    EXPECT_EQ(count(u"ROOM.NEW"), 1u);
}

// The board's bar pages by a twentieth of the lines after a new line (0
// below twenty lines) and by a tenth after a resize.
TEST_F(ChatRoomWindowsTest, TheBoardsBarPagesByTheLineCount) {
    ASSERT_NE(m_pRoom, nullptr);
    for (int i = 0; i < 5; ++i) m_pRoom->RecvMessage(KBasicString(u"Ann"), KBasicString(u"line"), 0);
    EXPECT_EQ(m_pRoom->m_pBoardBar->m_nPage, 0) << "10 lines / 20";
    for (int i = 0; i < 10; ++i) m_pRoom->RecvMessage(KBasicString(u"Ann"), KBasicString(u"line"), 0);
    EXPECT_EQ(m_pRoom->m_pBoardBar->m_nPage, 1) << "30 lines / 20";
    m_pRoom->LoadDefaultSize();
    EXPECT_EQ(m_pRoom->m_pBoardBar->m_nPage, 3) << "30 lines / 10";
}

// The grip is pressed as a player presses it (the cursor over it, the left
// button down on it): it shows pressed, and dragging stretches the window
// downwards instead of moving it.
TEST_F(ChatRoomWindowsTest, TheGripKeepsTheWindowAtLeast360HighAndOnTheScreen) {
    ASSERT_NE(m_pRoom, nullptr);
    ValueScope<int32_t> screen(UI().Manager()->m_nScreenHeight, 600);
    m_pRoom->SetRelativePos(0, 100);
    const int32_t height = m_pRoom->m_nHeight;
    const int32_t sendY = m_pRoom->m_pSendBtn->m_nY;
    const KPoint origin{0, 0};
    const int32_t bottom = 100 + height;
    // The grip alone at the window's lower right corner.
    m_pRoom->m_pGripBtn->MoveTo(370, height - 20, 0);
    m_pRoom->m_pGripBtn->m_nWidth = m_pRoom->m_pGripBtn->m_nHeight = 20;
    const KPoint grip{380, bottom - 5};
    CInputManager* input = Singletons().Fresh<CInputManager>();
    // The mouse as the window manager and the input see it (a hover
    // refresh during the drag moves the window's mouse there again).
    auto move = [&](const KPoint& cursor) {
        input->m_ptCursor = cursor;
        UI().Manager()->m_ptCursor = cursor;
        m_pRoom->OnMouseMove(origin, cursor, 0, 0);
    };
    input->m_byInputState = 0;
    move(grip);
    ASSERT_TRUE(m_pRoom->m_pGripBtn->m_bHovered);
    input->m_byInputState = 0x01;
    EXPECT_EQ(m_pRoom->OnLButtonDown(origin, grip), 1);
    EXPECT_EQ(m_pRoom->m_bMoving, 1);
    EXPECT_EQ(m_pRoom->m_pGripBtn->m_nButtonState, 0) << "its default state stays normal";
    // Without the left button held nothing starts.
    input->m_byInputState = 0;
    move(grip);
    EXPECT_EQ(m_pRoom->m_bResizing, 0);
    input->m_byInputState = 0x01;
    move(grip);  // the drag starts 5 above the edge
    ASSERT_EQ(m_pRoom->m_bResizing, 1);
    struct SCase {
        int32_t cursorY;
        int32_t height;
    };
    const SCase cases[] = {{bottom + 45, height + 50}, {120, 360}, {700, 360}, {bottom - 5, height}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.cursorY);
        move(KPoint{10, c.cursorY});
        EXPECT_EQ(m_pRoom->m_nHeight, c.height);
    }
    EXPECT_EQ(m_pRoom->m_pSendBtn->m_nY, sendY);
    EXPECT_EQ(m_pRoom->m_nY, 100) << "stretched, not moved";
    m_pRoom->OnLButtonUp(origin, KPoint{10, 10});
    EXPECT_EQ(m_pRoom->m_bResizing, 0);
    // Back to the laid-out size after a leave.
    m_pRoom->m_bMoving = 1;
    m_pRoom->ChangeHeight(100 + 500);
    m_pRoom->m_bMoving = 0;
    EXPECT_EQ(m_pRoom->m_nHeight, 500);
    m_pRoom->LoadDefaultSize();
    EXPECT_EQ(m_pRoom->m_nHeight, height);
    EXPECT_EQ(m_pRoom->m_pSendBtn->m_nY, sendY);
}

// A new height drops the cached picture: the next drawing makes it in the
// window's new size (and so does going back to the laid-out size).
TEST_F(ChatRoomWindowsTest, ANewHeightRemakesTheCacheInTheNewSize) {
    ASSERT_NE(m_pRoom, nullptr);
    EngineTestRenderer renderer;
    ValueScope<int32_t> screen(UI().Manager()->m_nScreenHeight, 900);
    m_pRoom->SetRelativePos(0, 100);
    m_pRoom->ShowWindow(eShow_Show, 0);
    const int32_t height = m_pRoom->m_nHeight;
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pRoom->m_pCacheTexture, nullptr);
    EXPECT_EQ(m_pRoom->m_pCacheTexture->m_nHeight, height);
    m_pRoom->m_bMoving = 1;
    m_pRoom->ChangeHeight(100 + height + 80);
    m_pRoom->m_bMoving = 0;
    ASSERT_EQ(m_pRoom->m_nHeight, height + 80);
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pRoom->m_pCacheTexture, nullptr);
    EXPECT_EQ(m_pRoom->m_pCacheTexture->m_nHeight, height + 80);
    m_pRoom->LoadDefaultSize();
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pRoom->m_pCacheTexture, nullptr);
    EXPECT_EQ(m_pRoom->m_pCacheTexture->m_nHeight, height);
}

TEST_F(ChatRoomWindowsTest, LobbyPagesSetTheButtonsTitlesAndLocksAndClearTheSelection) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->m_pRoomList, nullptr);
    SocialPayload rooms(4 + 3 * 76);
    rooms.U8(2, 3);
    Room(rooms, 0, 7, 1, 0, u"Den", u"Bob");
    Room(rooms, 1, 8, 2, 1, u"unused", u"Ann");
    Room(rooms, 2, 9, 0, 5, u"unused", u"Cat");
    struct SCase {
        uint8_t page, pages;
        int32_t prev, next;
    };
    const SCase cases[] = {{0, 1, 2, 2}, {0, 3, 2, 0}, {1, 3, 0, 0}, {2, 3, 0, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.page * 10 + c.pages);
        const auto page = Page(c.page, c.pages, rooms);
        lobby->SetLobbyPageData(page.data(), int32_t(page.size()));
        EXPECT_EQ(lobby->m_pPrevBtn->m_nButtonState, c.prev);
        EXPECT_EQ(lobby->m_pNextBtn->m_nButtonState, c.next);
    }
    ASSERT_EQ(lobby->RoomCount(), 3);
    EXPECT_EQ(lobby->m_vecRooms[0].strTitle, KBasicString(u"Den"));
    EXPECT_EQ(lobby->m_vecRooms[1].strTitle, KBasicString(u"Ann<14443>"));
    EXPECT_TRUE(lobby->m_vecRooms[2].strTitle.IsEmpty());
    EXPECT_EQ(lobby->m_pRoomList->GetItemCount(), 3);
    EXPECT_EQ(lobby->m_vecRooms[1].bLocked, 0);  // lock byte 2 is an open room

    // The row click runs the lobby's own callback: the row selected, the room chosen.
    using Click = void (*)(KListCtrl*, int32_t);
    const Click* bound = lobby->m_pRoomList->m_pfnItemClick.target<Click>();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(*bound, &KOrvanChatRoomLobbyDlg::ListCtrl_ItemClickCallback);

    // Lock byte 2 enters at once, with an empty password field.
    Sent().Clear();
    lobby->m_pRoomList->m_pfnItemClick(lobby->m_pRoomList, 1);
    ASSERT_EQ(lobby->m_pRoomList->m_vecSelectedItems.Count(), 1);
    EXPECT_EQ(lobby->m_pRoomList->m_vecSelectedItems[0], 1);
    lobby->OnEnterRoom();
    auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 9);
    ASSERT_EQ(sent[0].payload.size(), 38u);
    EXPECT_EQ(sent[0].payload[0], 8);
    EXPECT_EQ(std::vector<uint8_t>(sent[0].payload.begin() + 4, sent[0].payload.end()), std::vector<uint8_t>(34, 0));

    // A new page forgets the selection: entering sends nothing.
    const auto again = Page(0, 1, rooms);
    lobby->SetLobbyPageData(again.data(), int32_t(again.size()));
    Sent().Clear();
    lobby->OnEnterRoom();
    EXPECT_TRUE(SentRooms().empty());
    // A page whose size is not 4 + 76 n changes nothing.
    KLogCapture log;
    std::vector<uint8_t> cut = again;
    cut.resize(cut.size() - 1);
    lobby->SetLobbyPageData(cut.data(), int32_t(cut.size()));
    EXPECT_EQ(lobby->RoomCount(), 3);
    EXPECT_TRUE(log.Contains(u"rooms in"));
    // A selection past the rooms is refused.
    lobby->SetSelectChatRoom(3);
    EXPECT_EQ(lobby->m_nSelectIndex, -1);
    EXPECT_TRUE(log.Contains(u"::SetSelectChatRoom() ERROR： nIndex 3 size 3")) << log.Dump();
}

TEST_F(ChatRoomWindowsTest, TheNewRoomRequestCarriesTheTargetAndNeverAStalePassword) {
    Switches().Set(FO_ENABLECHATROOM, 1);
    auto* create = static_cast<KOrvanAddNewChatRoomDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAddNewChatRoomDlg", 0, 0, 300, 220, 2, 0, 0));
    ASSERT_NE(create, nullptr);
    const char16_t* children[] = {u"KButton",     u"KButton", u"KEdit",  u"KEdit", u"KCheckBox",
                                  u"KCheckBox",   u"KWindowBase", u"KLabel", u"KLabel", u"KLabel"};
    for (const char16_t* name : children) create->AddClientWindow(name, 0, 0, 100, 20, 0, 1);
    create->InitWindow();
    ASSERT_NE(create->m_pLockedBox, nullptr);
    create->m_pLockedBox->m_wID = 1;
    create->ShowWindow(eShow_Show, 0);
    // The locked box, a password, then the open box again: the password
    // typed before stays in the edit but is not sent.
    create->OnCommand(7, intptr_t(1 << 16));
    create->m_pPasswordEdit->SetWindowText(KBasicString(u"abc"), 0);
    create->OnCommand(7, intptr_t(0));
    EXPECT_EQ(create->m_pOpenBox->GetCheck(), 1);
    EXPECT_EQ(create->m_pLockedBox->GetCheck(), 0);
    create->m_pNameEdit->SetWindowText(KBasicString(std::u16string(20, u'r')), 0);
    create->m_qwTargetId = 0x0102030405060708ull;
    create->SetTargetName(KBasicString(u"Bob"));
    Sent().Clear();
    create->OnCreate();
    auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& p = sent[0].payload;
    ASSERT_EQ(p.size(), 120u);  // 124 with the header
    EXPECT_EQ(p[0], 0);      // open
    EXPECT_EQ(p[1], 1);      // target kind 1: the id
    EXPECT_EQ(p[2], 3);      // the name's length all the same
    EXPECT_EQ(p[3], 16);     // the room name cut to 16
    EXPECT_EQ(p[4], 0);      // no password
    EXPECT_EQ(p[8], 0x08);
    EXPECT_EQ(p[16], 0);     // no target name for kind 1
    EXPECT_EQ(p[50 + 30], 'r');
    EXPECT_EQ(p[50 + 32], 0);
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 84, p.end()), std::vector<uint8_t>(36, 0));
    EXPECT_TRUE(create->IsHidden());
    // Locked without a password: the box 14432 and nothing sent.
    create->ShowWindow(eShow_Show, 0);
    create->OnCommand(7, intptr_t(1 << 16));
    create->m_pNameEdit->SetWindowText(KBasicString(u"Den"), 0);
    Sent().Clear();
    create->OnCreate();
    EXPECT_TRUE(SentRooms().empty());
}

// The new-room window as the room key opens it (a lock dialog whose name
// box takes the key focus): its two room-type boxes carry their texts; the
// room key types into the name box (no window key reaches the game while
// the window is open); Escape leaves the box, and then the room key closes
// the window.
TEST_F(ChatRoomWindowsTest, TheNewRoomWindowNamesItsBoxesAndTheRoomKeyClosesItOutsideTheNameBox) {
    auto* create = static_cast<KOrvanAddNewChatRoomDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAddNewChatRoomDlg", 0, 0, 300, 220, 2, 1, 0));
    ASSERT_NE(create, nullptr);
    const char16_t* children[] = {u"KButton",   u"KButton",     u"KEdit",  u"KEdit",  u"KCheckBox",
                                  u"KCheckBox", u"KWindowBase", u"KLabel", u"KLabel", u"KLabel"};
    for (const char16_t* name : children) create->AddClientWindow(name, 0, 0, 100, 20, 0, 1);
    create->InitWindow();
    ASSERT_NE(create->m_pOpenBox, nullptr);
    ASSERT_NE(create->m_pLockedBox, nullptr);
    EXPECT_EQ(std::u16string(create->m_pOpenBox->m_Caption.m_strText.View()), u"<14429>");
    EXPECT_EQ(std::u16string(create->m_pLockedBox->m_Caption.m_strText.View()), u"<14428>");

    KWindowManager* windows = UI().Manager();
    ASSERT_NE(windows->LockDialog(KOrvanAddNewChatRoomDlg::kKind, 0, 1, 0), nullptr);
    ASSERT_FALSE(create->IsHidden());
    EXPECT_TRUE(create->m_pNameEdit->HasFocus());
    constexpr uint8_t kRoomKey = 19, kEscape = 1, kSystemKey = 24;
    EXPECT_EQ(windows->OnKeyDown(kRoomKey), 1);  // the name box's letter
    EXPECT_EQ(windows->OnKeyDown(kSystemKey), 1);  // used up under the lock
    EXPECT_FALSE(create->IsHidden());
    EXPECT_EQ(windows->OnKeyDown(kEscape), 1);
    EXPECT_FALSE(create->m_pNameEdit->HasFocus());
    EXPECT_FALSE(create->IsHidden());
    EXPECT_EQ(windows->OnKeyDown(kRoomKey), 1);
    EXPECT_TRUE(create->IsHidden());
    EXPECT_FALSE(windows->IsLockActive(0));
}

TEST_F(ChatRoomWindowsTest, EnglishRegionsFindTheExtendWindows) {
    KOrvanChatRoomVirClass* extend = MakeChatRoomWindow(UI().Manager(), u"KOrvanChatRoomExtendDlg");
    ASSERT_NE(extend, nullptr);
    EXPECT_EQ(m_pRoom->GetDialogKind(), 2052);
    EXPECT_EQ(extend->GetDialogKind(), 2087);
    struct SCase {
        int32_t region;
        bool english;
    };
    for (const SCase c : {SCase{0, false}, SCase{3, true}, SCase{6, true}, SCase{7, true}, SCase{2, false}}) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        EXPECT_EQ(KOrvanChatRoomVirClass::Find(), c.english ? extend : m_pRoom);
    }
    Region().Set(0);
}

TEST_F(ChatRoomWindowsTest, AScreenLowerThanTheWindowMovesItUpAndShrinksIt) {
    ASSERT_NE(m_pRoom, nullptr);
    m_pRoom->SetRelativePos(20, 200);
    m_pRoom->OnAdjustLayout(800, 380);
    EXPECT_EQ(m_pRoom->m_nY, 0);
    EXPECT_EQ(m_pRoom->m_nHeight, 380);
    EXPECT_EQ(m_pRoom->m_bMoving, 0);
    // A window that fits but reaches below the screen moves to the top.
    m_pRoom->SetRelativePos(20, 300);
    m_pRoom->OnAdjustLayout(800, 600);
    EXPECT_EQ(m_pRoom->m_nY, 0);
    EXPECT_EQ(m_pRoom->m_nHeight, 380);
}

TEST_F(ChatRoomWindowsTest, AnInvitationDuringAMiniGameIsRefusedAtOnce) {
    ValueScope<bool (*)()> playing(SMiniGameHooks::s_pfnPlayingMiniGame, [] { return true; });
    const SocialPayload invitation = SocialPayload(72).U16(0, 0x0009).Text(4, u"Bob").Text(38, u"Den");
    EXPECT_EQ(Send(kRoomMain, 16, invitation), 0);
    const auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (SSentGameMessage{2, kRoomMain, 17, {2, 0, 0, 0, 0x09, 0x00}}));
}

TEST_F(ChatRoomWindowsTest, APasswordAskedForARoomByNumberEntersThatRoom) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    UI().Manager()->CreateKDialog(u"KOrvanPopupInputDlg", 0, 0, 282, 161, 2, 0, 1);
    EXPECT_EQ(Send(kRoomMain, 13, SocialPayload(4).U16(0, 7)), 0);
    EXPECT_EQ(lobby->GetPendingRoomID(), 7);
    SPopupCallbackData typed{};
    typed.nResult = 1;
    const std::u16string password = u"1234";
    for (size_t i = 0; i < password.size(); ++i) typed.szText[i] = password[i];
    Sent().Clear();
    KOrvanChatRoomLobbyVirClass::EnterRoomByIDInputPasswdsCallBack(lobby, &typed, int32_t(sizeof(typed)));
    auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].payload.size(), 38u);
    EXPECT_EQ(sent[0].payload[0], 7);
    EXPECT_EQ(sent[0].payload[4], '1');
    EXPECT_EQ(sent[0].payload[10], '4');
    // An empty password sends nothing (the box 18938).
    SPopupCallbackData empty{};
    empty.nResult = 1;
    Sent().Clear();
    KOrvanChatRoomLobbyVirClass::EnterRoomByIDInputPasswdsCallBack(lobby, &empty, int32_t(sizeof(empty)));
    EXPECT_TRUE(SentRooms().empty());
}

TEST_F(ChatRoomWindowsTest, TheTestServersRoomsCanBeEnteredTalkedInAndLeft) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    testserver::RoomWorld world;
    world.SetPlayerName(u"Hero");
    // Hands what the client sent to the server and its answers back.
    auto roundTrip = [&] {
        const std::vector<SSentGameMessage> sent = Sent().Sent();
        Sent().Clear();
        for (const SSentGameMessage& out : sent) {
            testserver::Message m;
            m.bytes = {out.route, 0, out.mainType, out.byCmdType};
            m.bytes.insert(m.bytes.end(), out.payload.begin(), out.payload.end());
            std::vector<std::vector<uint8_t>> replies;
            world.React(m, kHeroId, replies);
            for (const auto& reply : replies) {
                SocialPayload payload;
                for (size_t i = 4; i < reply.size(); ++i) payload.U8(i - 4, reply[i]);
                EXPECT_EQ(Send(reply[2], reply[3], payload), 0);
            }
        }
    };
    CMessageWriter ask;
    WriteProtoHeader(ask, eDestServerType_Center, eMainFuncType_ChatRoom, 0);
    ask.WriteZeros(4);
    SendGameMessage(ask, false);
    roundTrip();
    EXPECT_FALSE(lobby->IsHidden());
    ASSERT_EQ(lobby->RoomCount(), 2);
    EXPECT_EQ(lobby->m_vecRooms[0].bLocked, 1);
    // Room 8 is open: in at once, with Ann, the player and Bob.
    lobby->SetSelectChatRoom(1);
    lobby->OnEnterRoom();
    roundTrip();
    EXPECT_EQ(m_Player.m_nChatRoomId, 8);
    EXPECT_TRUE(lobby->IsHidden());
    EXPECT_FALSE(m_pRoom->IsHidden());
    EXPECT_EQ(m_pRoom->GetMemberWin()->MemberCount(), 3);
    m_pRoom->m_pInput->OnChar(u"hi");
    m_pRoom->OnSendMsg();
    roundTrip();
    EXPECT_EQ(BoardTexts(m_pRoom).back(), u"hi");
    m_pRoom->OnLeaveRoomMsgDlgCallBack();
    roundTrip();
    EXPECT_EQ(m_Player.m_nChatRoomId, -1);
    EXPECT_TRUE(m_pRoom->IsHidden());
    EXPECT_TRUE(BoardTexts(m_pRoom).empty());
    // Bob's room wants "1234": another password is refused (21/21 code 1).
    testserver::Message wrong;
    wrong.bytes = {2, 0, 21, 9, 7, 0, 0, 0, 'x', 0};
    wrong.bytes.resize(42, 0);
    std::vector<std::vector<uint8_t>> replies;
    world.React(wrong, kHeroId, replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][3], 21);
    EXPECT_EQ(replies[0][4], 1);
}

// The lobby's help button opens the lobby page in the region's help window:
// 2055, or 2085 in the English regions, shown with focus either way.
TEST_F(ChatRoomWindowsTest, TheLobbysHelpButtonOpensItsPageInTheRegionsHelpWindow) {
    KOrvanChatRoomLobbyVirClass* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    RegionHelpWindows help(UI().Manager());
    ASSERT_TRUE(help.Made());
    EXPECT_EQ(help.CheckEveryRegion([&](int32_t region) { Region().Set(region); }, [&] { lobby->OnOpenHelpDlg(); }, "page 6001"), "");
}

// The page buttons: each asks for its neighbour page (21/2 with the page)
// and stays disabled until the next page arrives; the previous-page button
// asks nothing on the first page.
TEST_F(ChatRoomWindowsTest, ThePageButtonsAskForTheNeighbourPageAndWaitForIt) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->m_pPrevBtn, nullptr);
    ASSERT_NE(lobby->m_pNextBtn, nullptr);
    SocialPayload rooms(4 + 76);
    rooms.U8(2, 1);
    Room(rooms, 0, 7, 0, 0, u"Den", u"Bob");
    struct SCase {
        const char* name;
        uint8_t page;
        void (KOrvanChatRoomLobbyVirClass::*press)();
        int32_t asked;  // -1: nothing sent
        int32_t prev, next;
    };
    const SCase cases[] = {
        {"next from the middle", 1, &KOrvanChatRoomLobbyVirClass::OnNextPage, 2, 0, 2},
        {"back from the middle", 1, &KOrvanChatRoomLobbyVirClass::OnPrevPage, 0, 2, 0},
        {"back from the first", 0, &KOrvanChatRoomLobbyVirClass::OnPrevPage, -1, 2, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = Page(c.page, 3, rooms);
        lobby->SetLobbyPageData(page.data(), int32_t(page.size()));
        Sent().Clear();
        (lobby->*c.press)();
        const auto sent = SentRooms();
        if (c.asked < 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].byCmdType, 2);
            ASSERT_EQ(sent[0].payload.size(), 4u);
            EXPECT_EQ(sent[0].payload[0], c.asked);
        }
        EXPECT_EQ(lobby->m_pPrevBtn->m_nButtonState, c.prev);
        EXPECT_EQ(lobby->m_pNextBtn->m_nButtonState, c.next);
    }
    // Hiding the lobby forgets the page it showed.
    lobby->ShowWindow(eShow_Show, 0);
    lobby->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(lobby->m_nCurPage, 0);
    EXPECT_EQ(lobby->m_nPageCount, 0);
}

// The help button is there only in the open versions 1 and 2.
TEST_F(ChatRoomWindowsTest, TheLobbysHelpButtonShowsOnlyInOpenVersionsOneAndTwo) {
    ValueScope<int32_t> open(KSystemConfig::Instance()->m_nOpenVersion);
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->m_pHelpBtn, nullptr);
    for (const auto& [version, shown] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}}) {
        SCOPED_TRACE(version);
        KSystemConfig::Instance()->m_nOpenVersion = version;
        lobby->InitWindow();
        EXPECT_EQ(!lobby->m_pHelpBtn->IsHidden(), shown);
    }
}

// A room entered by its number: the typed digits go out as the number of
// 21/12; an empty number sends nothing.
TEST_F(ChatRoomWindowsTest, ARoomNumberTypedGoesOutAsTheRoomToEnter) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    SPopupCallbackData typed{};
    typed.nResult = 1;
    const std::u16string number = u"4321";
    for (size_t i = 0; i < number.size(); ++i) typed.szText[i] = number[i];
    Sent().Clear();
    KOrvanChatRoomLobbyVirClass::EnterRoomByIDCallBack(lobby, &typed, int32_t(sizeof(typed)));
    auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 12);
    ASSERT_EQ(sent[0].payload.size(), 4u);
    EXPECT_EQ(sent[0].payload[0] | sent[0].payload[1] << 8, 4321);
    SPopupCallbackData empty{};
    empty.nResult = 1;
    Sent().Clear();
    KOrvanChatRoomLobbyVirClass::EnterRoomByIDCallBack(lobby, &empty, int32_t(sizeof(empty)));
    EXPECT_TRUE(SentRooms().empty());
}

// Creating a room hands the room window its keeper (the main player) and
// the room's name before the request goes out; a refused creation (no
// name) leaves the room window alone.
TEST_F(ChatRoomWindowsTest, CreatingARoomMakesTheMainPlayerTheRoomWindowsKeeper) {
    Switches().Set(FO_ENABLECHATROOM, 1);
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_NE(m_pRoom->m_pAdminLabel, nullptr);
    ASSERT_NE(m_pRoom->m_pInfoLabel, nullptr);
    auto* create = static_cast<KOrvanAddNewChatRoomDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAddNewChatRoomDlg", 0, 0, 300, 220, 2, 0, 0));
    ASSERT_NE(create, nullptr);
    const char16_t* children[] = {u"KButton",   u"KButton",     u"KEdit",  u"KEdit",  u"KCheckBox",
                                  u"KCheckBox", u"KWindowBase", u"KLabel", u"KLabel", u"KLabel"};
    for (const char16_t* name : children) create->AddClientWindow(name, 0, 0, 100, 20, 0, 1);
    create->InitWindow();
    create->ShowWindow(eShow_Show, 0);
    m_pRoom->m_qwAdminUID = 0;
    create->OnCreate();
    EXPECT_EQ(m_pRoom->m_qwAdminUID, 0u) << "no name: nothing handed over";
    create->m_pNameEdit->SetWindowText(KBasicString(u"Den"), 0);
    Sent().Clear();
    create->OnCreate();
    EXPECT_EQ(m_pRoom->m_qwAdminUID, kHeroId);
    ASSERT_EQ(m_pRoom->m_pAdminLabel->GetLines().size(), 1u);
    EXPECT_EQ(m_pRoom->m_pAdminLabel->GetLines()[0], u"Hero");
    ASSERT_EQ(m_pRoom->m_pInfoLabel->GetLines().size(), 1u);
    EXPECT_EQ(m_pRoom->m_pInfoLabel->GetLines()[0], u"Den");
    EXPECT_EQ(SentRooms().size(), 1u);
}

// The new game look (ENABLEEXTNEWGAMEUI) narrows the open box to 80 and
// moves the locked box 31 to the right; without it the layout stands.
TEST_F(ChatRoomWindowsTest, TheNewGameLookNarrowsTheOpenBoxAndMovesTheLockedOne) {
    for (const int32_t look : {0, 1}) {
        SCOPED_TRACE(look);
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, look);
        auto* create = static_cast<KOrvanAddNewChatRoomDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanAddNewChatRoomDlg", 0, 0, 300, 220, 2, 0, 0));
        ASSERT_NE(create, nullptr);
        const char16_t* children[] = {u"KButton",   u"KButton",     u"KEdit",  u"KEdit",  u"KCheckBox",
                                      u"KCheckBox", u"KWindowBase", u"KLabel", u"KLabel", u"KLabel"};
        for (const char16_t* name : children) create->AddClientWindow(name, 10, 0, 100, 20, 0, 1);
        const int32_t lockedX = create->m_vecChild[5]->m_nX;
        create->InitWindow();
        ASSERT_NE(create->m_pOpenBox, nullptr);
        ASSERT_NE(create->m_pLockedBox, nullptr);
        EXPECT_EQ(create->m_pOpenBox->m_nWidth, look ? 80 : 100);
        EXPECT_EQ(create->m_pLockedBox->m_nX, lockedX + (look ? 31 : 0));
        UI().Manager()->DestroyKDialog(create);
    }
}

// The page text: string 14401, the page counted from 1, " / ", the count.
TEST_F(ChatRoomWindowsTest, ThePageTextCountsThePagesFromOne) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->m_pPageLabel, nullptr);
    SocialPayload rooms(4);
    const auto page = Page(0, 3, rooms);
    lobby->SetLobbyPageData(page.data(), int32_t(page.size()));
    ASSERT_EQ(lobby->m_pPageLabel->GetLines().size(), 1u);
    EXPECT_EQ(lobby->m_pPageLabel->GetLines()[0], u"<14401>1 / 3");
}

// The lobby's new-room button: in a room already, nothing; otherwise the
// new-room window opens without a target.
TEST_F(ChatRoomWindowsTest, TheLobbysNewRoomButtonOpensTheWindowWithoutATarget) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    auto* create = static_cast<KOrvanAddNewChatRoomDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAddNewChatRoomDlg", 0, 0, 300, 220, 2, 1, 0));
    ASSERT_NE(create, nullptr);
    const char16_t* children[] = {u"KButton",   u"KButton",     u"KEdit",  u"KEdit",  u"KCheckBox",
                                  u"KCheckBox", u"KWindowBase", u"KLabel", u"KLabel", u"KLabel"};
    for (const char16_t* name : children) create->AddClientWindow(name, 0, 0, 100, 20, 0, 1);
    create->InitWindow();
    create->ShowWindow(eShow_Hide, 0);
    create->m_qwTargetId = 0x55;
    create->SetTargetName(KBasicString(u"Bob"));
    ValueScope<int32_t> room(m_Player.m_nChatRoomId, 4);
    lobby->OnAddNewRoom();
    EXPECT_TRUE(create->IsHidden()) << "in a room already";
    EXPECT_EQ(create->m_qwTargetId, 0x55u);
    m_Player.m_nChatRoomId = -1;
    lobby->OnAddNewRoom();
    EXPECT_FALSE(create->IsHidden());
    EXPECT_EQ(create->m_qwTargetId, 0u);
    EXPECT_TRUE(create->m_strTargetName.IsEmpty());
    EXPECT_TRUE(UI().Manager()->IsLockActive(0));
}

// A locked room asks its password in the pop-up input (a lock dialog in
// password mode); the confirmed password enters the selected room, a
// cancelled input sends nothing.
TEST_F(ChatRoomWindowsTest, ALockedRoomAsksItsPasswordAndEntersWithIt) {
    auto* lobby = MakeLobby();
    ASSERT_NE(lobby, nullptr);
    auto* input = static_cast<KOrvanPopupInputDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanPopupInputDlg", 0, 0, 282, 161, 2, 0, 1));
    ASSERT_NE(input, nullptr);
    input->ShowWindow(eShow_Hide, 0);
    SocialPayload rooms(4 + 76);
    rooms.U8(2, 1);
    Room(rooms, 0, 7, 1, 0, u"Den", u"Bob");
    const auto page = Page(0, 1, rooms);
    lobby->SetLobbyPageData(page.data(), int32_t(page.size()));
    lobby->SetSelectChatRoom(0);
    Sent().Clear();
    lobby->OnEnterRoom();
    EXPECT_TRUE(SentRooms().empty()) << "the password first";
    EXPECT_FALSE(input->IsHidden());
    EXPECT_EQ(input->m_bPasswordMode, 1);
    EXPECT_EQ(input->m_pCallbackOwner, lobby);
    EXPECT_TRUE(UI().Manager()->IsLockActive(0));

    SPopupCallbackData cancelled{};
    cancelled.nResult = 0;
    cancelled.szText[0] = u'x';
    KOrvanChatRoomLobbyVirClass::EnterRoomCallBack(lobby, &cancelled, int32_t(sizeof(cancelled)));
    EXPECT_TRUE(SentRooms().empty());
    SPopupCallbackData typed{};
    typed.nResult = 1;
    typed.szText[0] = u'a';
    typed.szText[1] = u'b';
    KOrvanChatRoomLobbyVirClass::EnterRoomCallBack(lobby, &typed, int32_t(sizeof(typed)));
    const auto sent = SentRooms();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 9);
    ASSERT_EQ(sent[0].payload.size(), 38u);
    EXPECT_EQ(sent[0].payload[0], 7);
    EXPECT_EQ(sent[0].payload[4], 'a');
    EXPECT_EQ(sent[0].payload[6], 'b');
    EXPECT_EQ(sent[0].payload[8], 0);
}
