// The social window with its friend and black-list pages, built from the
// children a layout would give them: the friend page's fetch cycle, its
// rows and buttons, the black list's local paging, and the checks of the
// typed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HelpWindowTestSupport.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "SocialTestSupport.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "chat/FriendsManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KBlackPage.h"
#include "chat/KFriendPage.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "chat/KOrvanSocialDlg.h"
#include "chat/KOrvanHusbandWifePage.h"
#include "base/MapRecords.h"
#include "mail/MarriageManager.h"
#include "ui/KEdit.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"

namespace {

constexpr uint8_t kSocialFriends = 25;

class SocialWindowTest : public SocialFixture {
protected:
    SocialWindowTest() : SocialFixture({4515, 4516, 14138, 14140, 16081, 16240, 5026, 5027, 50603}, {4512, 50401}) {
        m_pFriends = Singletons().Fresh<CFriendsManager>();
        OpenBridge();
        Singletons().Fresh<CIgnoreWordManager>()->AddChatIgnoreWord(u"Bad");
        m_pSocial = static_cast<KOrvanSocialDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 460, 500, 2, 0, 0));
        auto* friends = m_pSocial->AddClientWindow(u"KFriendPage", 0, 0, 450, 480, 0, 0);
        auto* black = m_pSocial->AddClientWindow(u"KBlackPage", 0, 0, 450, 480, 0, 0);
        m_pSocial->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1);
        m_pSocial->AddClientWindow(u"KOrvanHusbandWifePage", 0, 0, 450, 480, 0, 1);
        m_pSocial->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        for (int i = 0; i < 5; ++i) m_pSocial->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
        // The friend page's 19 children.
        const char16_t* friendChildren[] = {u"KOrvanPopupEdit", u"KComboBox", u"KSubFriendLine", u"KSubFriendLine",
                                            u"KSubFriendLine", u"KSubFriendLine", u"KSubFriendLine", u"KComboBox",
                                            u"KButton", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton",
                                            u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KLabel", u"KLabel"};
        int row = 0;
        for (const char16_t* name : friendChildren) {
            KWindowBase* child = friends->AddClientWindow(name, 0, 30 * row, 400, 28, 0, 1);
            if (auto* line = dynamic_cast<KSubFriendLine*>(child)) line->m_wSubID = uint16_t(row++);
        }
        // The black page's 17 children.
        for (int i = 0; i < 10; ++i)
            static_cast<KSubBlackLine*>(black->AddClientWindow(u"KSubBlackLine", 0, 30 * i, 400, 28, 0, 1))->m_wSubID =
                uint16_t(i);
        for (const char16_t* name : {u"KButton", u"KButton", u"KButton", u"KButton", u"KWindowBase", u"KButton", u"KLabel"})
            black->AddClientWindow(name, 0, 0, 40, 20, 0, 1);
        friends->InitWindow();
        black->InitWindow();
        m_pSocial->InitWindow();
    }
    KFriendPage* Page() { return m_pSocial->m_pFriendPage; }
    static SocialPayload FullRecord(uint64_t uid, const std::u16string& name, uint8_t online) {
        SocialPayload p(4 + 104);
        p.U8(0, 0).U8(1, 1).U64(4, uid).Text(12, name).U8(4 + 98, online);
        return p;
    }
    static SPopupCallbackData Typed(const std::u16string& text, int32_t result = 1) {
        SPopupCallbackData data;
        data.nResult = result;
        data.SetText(KBasicString(std::u16string_view(text)));
        return data;
    }
    CFriendsManager* m_pFriends = nullptr;
    KOrvanSocialDlg* m_pSocial = nullptr;
};

}  // namespace

TEST_F(SocialWindowTest, ShowingOpensTheFriendPageAndFetchesItsRecords) {
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(m_pSocial->m_pBlackPage, nullptr);
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(Page()->IsHidden());
    EXPECT_EQ(SentOf(kSocialFriends), (std::vector<SSentGameMessage>{{2, kSocialFriends, 3, {0, 0, 0, 0}},
                                                                {2, kSocialFriends, 20, {1, 5, 0, 0}}}));
    EXPECT_EQ(m_pSocial->m_nPressedSwitch, 0);
    // The structure, then a page naming Bob: the page asks for his record.
    EXPECT_EQ(Send(kSocialFriends, 3, SocialPayload(10).U8(7, 1)), 0);
    EXPECT_EQ(Page()->m_bAskStructure, 0);
    Sent().Clear();
    EXPECT_EQ(Send(kSocialFriends, 4, SocialPayload(16).U8(1, 5).U8(2, 0).U8(3, 1).U8(4, 1).U8(5, 1).U64(8, 0x42)), 0);
    EXPECT_EQ(Page()->m_bWaiting, 1);
    EXPECT_EQ(SentOf(kSocialFriends),
              (std::vector<SSentGameMessage>{{2, kSocialFriends, 26, {0, 1, 0, 0, 0x42, 0, 0, 0, 0, 0, 0, 0}}}));
    // His full record draws the row.
    EXPECT_EQ(Send(kSocialFriends, 26, FullRecord(0x42, u"Bob", 0)), 0);
    EXPECT_EQ(Page()->m_bWaiting, 0);
    KSubFriendLine* first = Page()->m_apRow[0];
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(std::u16string(first->m_strName.View()), u"Bob");
    EXPECT_EQ(std::u16string(first->m_strState.View()), u"<4516>");
    EXPECT_EQ(std::u16string(first->m_strPicture.View()), u"SOCIAL.SOC023");
    EXPECT_TRUE(Page()->m_apRow[1]->IsHidden());
    // Escape ends the page: the server stops sending its view.
    Sent().Clear();
    m_pSocial->OnCancel();
    EXPECT_TRUE(m_pSocial->IsHidden());
    EXPECT_EQ(SentOf(kSocialFriends), (std::vector<SSentGameMessage>{{2, kSocialFriends, 20, {0, 5, 0, 0}}}));
}

TEST_F(SocialWindowTest, RowsSelectAndTheButtonsFollow) {
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Send(kSocialFriends, 3, SocialPayload(10).U8(7, 2)), 0);
    EXPECT_EQ(Send(kSocialFriends, 26, FullRecord(0x42, u"Bob", 1)), 0);
    EXPECT_EQ(Send(kSocialFriends, 4, SocialPayload(16).U8(1, 5).U8(3, 1).U8(4, 2).U64(8, 0x42)), 0);
    KFriendPage* page = Page();
    EXPECT_EQ(page->m_pDelBtn->m_nButtonState, 2);
    struct SCase {
        const char* what;
        intptr_t row;
        int32_t selected;
    };
    const SCase cases[] = {{"an empty row", 1, -1}, {"a row index past the page", 7, -1}, {"Bob's row", 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        page->OnCommand((kFriendLineSelect << 16) | 1u, c.row);
        EXPECT_EQ(page->m_nSelectIndex, c.selected);
    }
    EXPECT_EQ(page->m_qwSelectUID, 0x42u);
    EXPECT_EQ(page->m_pDelBtn->m_nButtonState, 0);
    EXPECT_EQ(page->m_pWhisperBtn->m_nButtonState, 0);
    page->SetUIBlock(1);
    EXPECT_EQ(page->m_pWhisperBtn->m_nButtonState, 2);
    page->RefreshButtonState();
    EXPECT_EQ(page->m_pWhisperBtn->m_nButtonState, 2);
    // Delete asks through the player's box with the group and the id.
    page->OnDelFriend();
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(page->m_abyDelRequest[0], 5);
    EXPECT_EQ(page->m_abyDelRequest[4], 0x42);
    // The server's delete clears the selection.
    EXPECT_EQ(Send(kSocialFriends, 1, SocialPayload(12).U8(2, 5).U64(4, 0x42)), 0);
    EXPECT_EQ(page->m_nSelectIndex, -1);
    EXPECT_EQ(m_pFriends->GetFriendDataByUID(0x42), nullptr);
}

// The selection is an index within the group: paging away from it leaves no
// row marked (the row in its place shows another friend), while delete still
// names the selected friend; paging back marks his row again.
TEST_F(SocialWindowTest, TheSelectionsMarkFollowsThePages) {
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Send(kSocialFriends, 3, SocialPayload(10).U8(7, 6)), 0);
    EXPECT_EQ(Send(kSocialFriends, 26, FullRecord(0x42, u"Bob", 0)), 0);
    EXPECT_EQ(Send(kSocialFriends, 26, FullRecord(0x43, u"Eve", 0)), 0);
    // Six friends in the whole list: Bob opens page 0, Eve page 1.
    const auto page = [](uint8_t number, uint64_t uid) {
        return SocialPayload(16).U8(1, 5).U8(2, number).U8(3, 1).U8(4, 6).U64(8, uid);
    };
    KFriendPage* friends = Page();
    EXPECT_EQ(Send(kSocialFriends, 4, page(0, 0x42)), 0);
    friends->OnCommand((kFriendLineSelect << 16) | 1u, 0);
    ASSERT_EQ(friends->m_nSelectIndex, 0);
    EXPECT_EQ(friends->m_apRow[0]->m_bSelected, 1);

    friends->OnBtnNextPage();
    EXPECT_EQ(Send(kSocialFriends, 4, page(1, 0x43)), 0);
    EXPECT_EQ(friends->m_nPage, 1);
    EXPECT_EQ(std::u16string(friends->m_apRow[0]->m_strName.View()), u"Eve");
    EXPECT_EQ(friends->m_apRow[0]->m_bSelected, 0);
    EXPECT_EQ(friends->m_nSelectIndex, 0);
    EXPECT_EQ(friends->m_qwSelectUID, 0x42u);
    EXPECT_EQ(friends->m_pDelBtn->m_nButtonState, 0);

    friends->OnBtnPrevPage();
    EXPECT_EQ(Send(kSocialFriends, 4, page(0, 0x42)), 0);
    EXPECT_EQ(friends->m_nPage, 0);
    EXPECT_EQ(friends->m_apRow[0]->m_bSelected, 1);
    EXPECT_EQ(friends->m_qwSelectUID, 0x42u);
}

// A right click on a friend's row selects him and fills the page's menu
// with the friend-line entries for him and the group; a choice the row
// hands on reaches the common menu's commands with that group (deleting
// asks through the player's box, as the delete button does).
// The group and sort boxes change the view and ask the server for its
// first page; an index past a box's entries or a row past the page is
// logged with the page's texts and changes nothing.
TEST_F(SocialWindowTest, TheGroupAndSortBoxesAndTheirOutOfRangeLines) {
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Send(kSocialFriends, 3, SocialPayload(10).U8(4, 3).U8(7, 3)), 0);
    KFriendPage* page = Page();
    struct SCase {
        const char* what;
        uint32_t command;
        intptr_t param;
        std::vector<SSentGameMessage> sent;
        std::u16string logged;
    };
    const SCase cases[] = {
        {"group 2", 0x10005u, intptr_t((100u << 16) | 2u), {{2, kSocialFriends, 21, {2, 0, 0, 0}}}, u""},
        {"sort type 3", 0x10005u, intptr_t((101u << 16) | 3u), {{2, kSocialFriends, 22, {3, 0, 0, 0}}}, u""},
        {"group 6", 0x10005u, intptr_t((100u << 16) | 6u), {},
         u"KFriendPage::OnCommand() eCmd_SelChange wSubID (=6) OUT OF RANGE\n"},
        {"sort type 5", 0x10005u, intptr_t((101u << 16) | 5u), {},
         u"KFriendPage::OnCommand() eCmd_SelChange ComboSetSort wSubID (=5) OUT OF RANGE \n"},
        {"row 5", (kFriendLineSelect << 16) | 1u, 5, {},
         u"KFriendPage::OnCommand() eCmd_FriendLineSelect wSubID (=5) OUT OF RANGE\n"},
        {"row 6 by a right click", (kFriendLineSelect << 16) | 2u, 6, {},
         u"KFriendPage::OnCommand() eCmd_FriendLineSelect wSubID (=6) OUT OF RANGE\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        KLogCapture log;
        page->OnCommand(c.command, c.param);
        EXPECT_EQ(SentOf(kSocialFriends), c.sent);
        if (c.logged.empty())
            EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
        else
            EXPECT_EQ(log.Messages(), std::vector<std::u16string>{c.logged});
    }
    EXPECT_EQ(page->m_nGroup, 2);
    EXPECT_EQ(page->m_nSortType, 3);
    EXPECT_EQ(page->m_nSelectIndex, -1);
}

// Deleting a selected friend whose record went away logs the page's line.
TEST_F(SocialWindowTest, DeletingAFriendWithoutRecordLogsIt) {
    KFriendPage* page = Page();
    page->m_nSelectIndex = 3;
    page->m_qwSelectUID = 0x99;
    page->RefreshButtonState();
    Sent().Clear();
    KLogCapture log;
    page->OnDelFriend();
    EXPECT_EQ(log.Messages(),
              std::vector<std::u16string>{u"KFriendPage::OnDelFriend() pFriend 為null, nGroupID=5, nFriendID=3 \n"});
    EXPECT_TRUE(SentOf(kSocialFriends).empty());
}

TEST_F(SocialWindowTest, ARowsRightClickMenuNamesTheFriendAndItsChoiceActs) {
    if (!KOrvansWindowManager::Exists()) Singletons().Fresh<KOrvansWindowManager>();
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Send(kSocialFriends, 3, SocialPayload(10).U8(7, 2)), 0);
    EXPECT_EQ(Send(kSocialFriends, 26, FullRecord(0x42, u"Bob", 1)), 0);
    EXPECT_EQ(Send(kSocialFriends, 4, SocialPayload(16).U8(1, 5).U8(3, 1).U8(4, 2).U64(8, 0x42)), 0);
    KFriendPage* page = Page();
    ASSERT_NE(page->m_pMenuData, nullptr);
    KSubFriendLine* row = page->m_apRow[0];
    row->OnRButtonUp(KPoint{0, 0}, KPoint{50, 10});
    EXPECT_EQ(page->m_nSelectIndex, 0);
    const SPopupMenuData request = page->MenuRequest();
    EXPECT_EQ(request.m_nMenuClass, 0);
    EXPECT_EQ(request.m_nUIKind, KFriendPage::kFriendMenuEntrySet);
    EXPECT_EQ(request.m_dwFriendGroup, 5u);
    EXPECT_EQ(request.TargetId(), 0x42u);
    EXPECT_EQ(request.m_byTargetOnline, 1);
    EXPECT_EQ(std::u16string(request.m_strTargetName.View()), u"Bob");
    SMenuItem* remove = nullptr;
    for (int32_t i = 0; i < KMenuItemData::kMaxItems; ++i)
        if (page->m_pMenuData->m_pItems[i].m_nCmdID == 4) remove = &page->m_pMenuData->m_pItems[i];
    ASSERT_NE(remove, nullptr) << "the friend line's menu offers the delete entry";
    EXPECT_EQ(std::u16string(remove->m_strName.View()), u"Bob");
    // A choice of nothing does nothing; the delete entry asks.
    EXPECT_EQ(row->OnCommand(eCmd_MenuItem, 0), 1);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(row->OnCommand(eCmd_MenuItem, reinterpret_cast<intptr_t>(remove)), 1);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    // Other commands of the row are not taken.
    EXPECT_EQ(row->OnCommand(eCmd_LClick, 0), 0);
    // On another page (the selection kept as an index of page 0), the menu
    // still names the selected friend, as delete and whisper do.
    EXPECT_EQ(Send(kSocialFriends, 26, FullRecord(0x43, u"Ann", 1)), 0);
    page->m_nPage = 1;
    row->m_qwFriendUID = 0x43;
    const SPopupMenuData elsewhere = page->MenuRequest();
    EXPECT_EQ(elsewhere.TargetId(), 0x42u);
    EXPECT_EQ(std::u16string(elsewhere.m_strTargetName.View()), u"Bob");
}

TEST_F(SocialWindowTest, TypedNamesAreCheckedBeforeThePageGetsThem) {
    m_pSocial->ShowWindow(eShow_Show, 0);
    struct SCase {
        const char* what;
        std::u16string text;
        int32_t result;
        bool sent;
        int shown;
    };
    const SCase cases[] = {
        {"cancelled", u"Ann", 0, false, 0},
        {"a forbidden word", u"Badguy", 1, false, 5027},
        {"a name", u"Ann", 1, true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        const SPopupCallbackData typed = Typed(c.text, c.result);
        KOrvanSocialDlg::UpdateFriendPage_AddFriend(m_pSocial, &typed, int32_t(sizeof(typed)));
        EXPECT_EQ(SentOf(kSocialFriends).size(), c.sent ? 1u : 0u);
        if (c.shown) EXPECT_TRUE(Shown(c.shown));
    }
    // An empty black-list name shows 50603.
    const SPopupCallbackData empty = Typed(u"");
    KOrvanSocialDlg::UpdateBlackPage_AddMember(m_pSocial, &empty, int32_t(sizeof(empty)));
    EXPECT_TRUE(Shown(50603));
}

TEST_F(SocialWindowTest, ALongGuildRenameSendsNothingButEndsTheFunction) {
    auto* menu = UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 200, 2, 1, 1);
    ASSERT_NE(menu, nullptr);
    struct SCase {
        std::u16string name;
        bool sent;
    };
    const SCase cases[] = {{std::u16string(17, u'G'), false}, {std::u16string(16, u'G'), true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name.size());
        Sent().Clear();
        m_Player.m_vecNpcFuncViewRequest.Resize(0);
        const SPopupCallbackData typed = Typed(c.name);
        KOrvanSocialDlg::UpdateGuildPage_ChangeGuildName(m_pSocial, &typed, int32_t(sizeof(typed)));
        const auto sent = SentOf(26);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].byCmdType, 73);
            EXPECT_EQ(sent[0].payload.size(), 36u);
            EXPECT_EQ(sent[0].payload[0], 16);
        }
        ASSERT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), 1);
        EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{2, 48, 0}));
    }
}

// The guild page's two inputs: a checked guild name founds the guild
// (26/0), a checked player name invites him (26/2); names the window
// refuses, and names a guild cannot take, send nothing.
TEST_F(SocialWindowTest, TheGuildPagesInputsFoundTheGuildAndInviteThePlayer) {
    Switches().Set(FO_ENABLEGUILD, 1);
    auto field = [](const std::u16string& name) {
        std::vector<uint8_t> out = {uint8_t(name.size()), 0};
        for (size_t i = 0; i < 17; ++i) {
            const char16_t c = i < name.size() ? name[i] : 0;
            out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        }
        return out;
    };
    using Callback = void (*)(void*, const void*, int32_t);
    struct SCase {
        const char* what;
        Callback input;
        std::u16string typed;
        std::vector<SSentGameMessage> sent;
    };
    const SCase cases[] = {
        {"a guild's name", &KOrvanSocialDlg::UpdateGuildPage_InputGuildName, u"Harbour", {{2, 26, 0, field(u"Harbour")}}},
        {"a player to invite", &KOrvanSocialDlg::UpdateGuildPage_AddMember, u"Ann", {{2, 26, 2, field(u"Ann")}}},
        {"a forbidden word", &KOrvanSocialDlg::UpdateGuildPage_InputGuildName, u"BadGuild", {}},
        {"an empty name", &KOrvanSocialDlg::UpdateGuildPage_AddMember, u"", {}},
        {"a guild's name of 17 characters", &KOrvanSocialDlg::UpdateGuildPage_InputGuildName, std::u16string(17, u'G'), {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        const SPopupCallbackData typed = Typed(c.typed);
        c.input(m_pSocial, &typed, int32_t(sizeof(typed)));
        EXPECT_EQ(SentOf(26), c.sent);
    }
}

// The window draws through its cache; before the cache is drawn again its
// pages move to the front of its children (under the other children), and
// not while the cache holds.
TEST_F(SocialWindowTest, ThePagesGoUnderTheOtherChildrenWhenTheCacheIsDrawn) {
    m_pSocial->ShowWindow(eShow_Show, 0);
    KVector<KWindowBase*>& children = m_pSocial->m_vecChild;
    auto moveToEnd = [&](KWindowBase* page) {
        for (int32_t i = 0; i < children.Count(); ++i)
            if (children[i] == page) {
                children.EraseAt(i);
                break;
            }
        children.PushBack(page);
    };
    moveToEnd(Page());
    m_pSocial->m_bCacheValid = 1;
    m_pSocial->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(children[children.Count() - 1], Page()) << "a valid cache leaves the order";
    m_pSocial->m_bCacheValid = 0;
    m_pSocial->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(children[0], Page());
    EXPECT_EQ(children[1], m_pSocial->m_pBlackPage);
    EXPECT_EQ(m_pSocial->m_bCacheValid, 1);
}

TEST_F(SocialWindowTest, TheBlackListPagesTenNamesAtATime) {
    KBlackPage* page = m_pSocial->m_pBlackPage;
    ASSERT_NE(page, nullptr);
    CBlacksManager* blacks = CBlacksManager::Instance();
    struct SCase {
        int names;
        int32_t pages;
        const char16_t* label;
    };
    const SCase cases[] = {{0, 0, u"<16081>1 / 1"}, {10, 1, u"<16081>1 / 1"}, {11, 2, u"<16081>1 / 2"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.names);
        while (blacks->GetBlackListCount() > 0) {
            SBlackData* entry = nullptr;
            ASSERT_EQ(blacks->GetBlack(0, &entry), 0);
            const KBasicString name = entry->m_strName;
            blacks->DelBlack(name);
        }
        for (int i = 0; i < c.names; ++i)
            blacks->AddBlack(uint64_t(i + 1), KBasicString(std::u16string_view(u"N" + SocialU16(std::to_string(i)))));
        page->m_nPage = 0;
        page->UpdateMemberData();
        EXPECT_EQ(KBlackPage::PageCount(c.names), c.pages);
        EXPECT_EQ(page->m_strPageText, c.label);
        EXPECT_EQ(page->m_apRow[0]->IsHidden(), c.names == 0);
        EXPECT_EQ(page->m_pNextBtn->m_nButtonState, c.pages > 1 ? 0 : 2);
    }
    // Row 3 on page 0, then page 1: the selection stays as an index, unhighlighted.
    page->OnCommand(29u, 3);
    EXPECT_EQ(page->m_nSelectIndex, 3);
    page->OnBtnNextPage();
    EXPECT_EQ(page->m_nPage, 1);
    EXPECT_EQ(page->m_nSelectIndex, 3);
    EXPECT_EQ(page->m_pDelBtn->m_nButtonState, 0);
    EXPECT_FALSE(page->m_apRow[0]->IsHidden());
    EXPECT_TRUE(page->m_apRow[1]->IsHidden());
    // A row index past ten is a log line.
    page->OnCommand(29u, 12);
    EXPECT_EQ(page->m_nSelectIndex, 3);
}

namespace {

// The texts a page draws, with their place and colour (A8R8G8B8).
struct SDrawnText {
    std::u16string text;
    int32_t x, y;
    uint32_t colour;
};
std::vector<SDrawnText> DrawnTexts(HudTestRenderer& renderer, KWindowBase* page) {
    renderer.ClearCalls();
    page->RenderWindow(KPoint{0, 0}, 0);
    std::vector<SDrawnText> out;
    for (const auto& call : renderer.Calls("DrawText"))
        out.push_back({call.text, int32_t(call.args[0]), int32_t(call.args[1]), uint32_t(call.args[2])});
    return out;
}
std::vector<SDrawnText> DebugLines(const std::vector<SDrawnText>& drawn) {
    std::vector<SDrawnText> out;
    for (const SDrawnText& t : drawn)
        if (t.text.rfind(u"(Debug)", 0) == 0) out.push_back(t);
    return out;
}

// While debug output is on the friend pages list each group's count and
// the black page its size and readable records, beside the page in the
// debug colour; otherwise nothing of that is drawn.
TEST_F(SocialWindowTest, DebugLinesBesideTheFriendAndBlackPages) {
    HudTestRenderer renderer;
    // A page of the whole list (group 5): twelve friends, three online.
    ASSERT_EQ(Send(kSocialFriends, 4, SocialPayload(16).U8(1, 5).U8(2, 0).U8(3, 1).U8(4, 12).U8(5, 3).U64(8, 7)), 0);
    KFriendPage* page = Page();
    page->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(DebugLines(DrawnTexts(renderer, page)).empty());
    DebugLevel().Show(true);
    const std::vector<SDrawnText> lines = DebugLines(DrawnTexts(renderer, page));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, u"(Debug)Group:0 TotalNum:0");
    EXPECT_EQ(lines[5].text, u"(Debug)Group:5 TotalNum:12");
    EXPECT_EQ(lines[5].y - lines[0].y, 90) << "18 pixels apart";
    EXPECT_EQ(lines[0].x, page->m_nX + page->m_nWidth) << "to the right of the page";
    EXPECT_EQ(lines[0].colour, 0xFF82828Cu) << "alpha 255, red and green 130, blue 140";

    KBlackPage* black = m_pSocial->m_pBlackPage;
    black->ShowWindow(eShow_Show, 0);
    CBlacksManager::Instance()->AddBlack(1, KBasicString(u"Rude"));
    CBlacksManager::Instance()->AddBlack(2, KBasicString(u"Loud"));
    const std::vector<SDrawnText> blackLines = DebugLines(DrawnTexts(renderer, black));
    ASSERT_EQ(blackLines.size(), 1u);
    EXPECT_EQ(blackLines[0].text, u"(Debug)人數:2, 已讀取:2");
    EXPECT_EQ(blackLines[0].y, black->m_nY);
    DebugLevel().Show(false);
    EXPECT_TRUE(DebugLines(DrawnTexts(renderer, black)).empty());
}

// The pieces of each picture drawn, joined: its name and the box they cover.
struct STileBox {
    std::u16string name;
    double left, top, right, bottom;
};
std::vector<STileBox> TileBoxes(const HudTestRenderer& renderer) {
    std::vector<STileBox> out;
    for (const auto& call : renderer.Calls("DrawTileName")) {
        const double x = call.args[2], y = call.args[3];
        const double r = x + call.args[4] * call.args[6], b = y + call.args[5] * call.args[7];
        if (out.empty() || out.back().name != call.text) {
            out.push_back({call.text, x, y, r, b});
            continue;
        }
        STileBox& box = out.back();
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, r);
        box.bottom = std::max(box.bottom, b);
    }
    return out;
}

// The social background picture ("NSOC.BACK") as a page draws it at
// 'origin' in 'mode' (1: into its window's cache, 0: on screen).
std::vector<STileBox> SocialBackgrounds(HudTestRenderer& renderer, KWindowBase* page, const KPoint& origin,
                                        int32_t mode) {
    renderer.ClearCalls();
    page->RenderWindow(origin, mode);
    std::vector<STileBox> out;
    for (const STileBox& box : TileBoxes(renderer))
        if (box.name == u"NSOC.BACK") out.push_back(box);
    return out;
}

// A black-list row draws its hover and selection marks itself, sized to
// 445 x 36 at the row's place whatever the pictures' own place and size,
// under the name at (20, 11); the page draws its background picture into
// the social window's cache (mode 1) over the social window's size while it
// has no focus.
TEST_F(SocialWindowTest, TheBlackListRowsMarksAndThePagesBackground) {
    HudTestRenderer renderer;
    KBlackPage* page = m_pSocial->m_pBlackPage;
    KSubBlackLine* row = page->m_apRow[3];
    KWindowBase* hover = row->AddClientWindow(u"KWindowBase", 5, 7, 100, 20, 0, 0);
    KWindowBase* chosen = row->AddClientWindow(u"KWindowBase", 6, 8, 90, 10, 0, 0);
    hover->m_pSpellTile->CutPicSetName(0, KBasicString(u"NSOC.HOVER"));
    chosen->m_pSpellTile->CutPicSetName(0, KBasicString(u"NSOC.CHOSEN"));
    row->InitWindow();
    row->UpdateMemberData(KBasicString(u"Rude"));
    row->ShowWindow(eShow_Show, 0);
    struct SCase {
        int32_t hovered, selected;
        std::vector<std::u16string> marks;
    };
    const SCase cases[] = {{0, 0, {}},
                           {1, 0, {u"NSOC.HOVER"}},
                           {0, 1, {u"NSOC.CHOSEN"}},
                           {1, 1, {u"NSOC.HOVER", u"NSOC.CHOSEN"}}};
    const KPoint origin{100, 200};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.marks.size());
        row->m_bHover = c.hovered;
        row->m_bSelected = c.selected;
        renderer.ClearCalls();
        row->RenderWindow(origin, 0);
        const std::vector<STileBox> boxes = TileBoxes(renderer);
        std::vector<std::u16string> marks;
        for (const STileBox& box : boxes) {
            marks.push_back(box.name);
            EXPECT_EQ(box.left, origin.x + row->m_nX) << "at the row's place";
            EXPECT_EQ(box.top, origin.y + row->m_nY);
            EXPECT_NEAR(box.right - box.left, 445, 0.01);
            EXPECT_NEAR(box.bottom - box.top, 36, 0.01);
        }
        EXPECT_EQ(marks, c.marks);
        ASSERT_EQ(renderer.Count("DrawText"), 1u);
        EXPECT_EQ(renderer.Last("DrawText").text, u"Rude");
        EXPECT_EQ(renderer.Last("DrawText").args[0], origin.x + row->m_nX + 20);
        EXPECT_EQ(renderer.Last("DrawText").args[1], origin.y + row->m_nY + 11);
    }
    // The name stays opaque white in a faded window.
    row->m_byAlphaMode = 2;
    row->m_byAlphaLevel = 100;
    row->m_bNeedCalculateAlpha = 1;
    renderer.ClearCalls();
    row->RenderWindow(origin, 0);
    ASSERT_EQ(renderer.Count("DrawText"), 1u);
    EXPECT_EQ(uint32_t(renderer.Last("DrawText").args[2]), 0xFFFFFFFFu);

    for (KSubBlackLine* line : page->m_apRow) line->ShowWindow(eShow_Hide, 0);
    page->m_pSpellTile->CutPicSetName(0, KBasicString(u"NSOC.BACK"));
    page->m_pSpellTile->CutPicWidth(0, float(m_pSocial->m_nWidth));
    page->m_pSpellTile->CutPicHeight(0, float(m_pSocial->m_nHeight));
    page->m_nX = 10;
    page->m_nY = 80;
    page->ShowWindow(eShow_Show, 0);
    UI().Manager()->SetFocus(nullptr);
    auto backs = [&](int32_t mode) { return SocialBackgrounds(renderer, page, KPoint{0, 0}, mode); };
    const auto cached = backs(1);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].left, 10);
    EXPECT_EQ(cached[0].top, 80);
    EXPECT_NEAR(cached[0].right - cached[0].left, m_pSocial->m_nWidth, 0.01) << "over the social window's size";
    EXPECT_NEAR(cached[0].bottom - cached[0].top, m_pSocial->m_nHeight, 0.01);
    EXPECT_TRUE(backs(0).empty()) << "only into the cache";
    UI().Manager()->SetFocus(page);
    EXPECT_TRUE(backs(1).empty()) << "not while the page holds the focus";
}

// A page of the social window or the member picker draws its own
// background picture into its window's cache (mode 1) at the page's place
// over the window's whole size while it has no focus; never on screen.
TEST_F(SocialWindowTest, TheFriendPagesDrawTheirBackgroundIntoTheCache) {
    HudTestRenderer renderer;
    auto* picker = static_cast<KWindowBase*>(
        UI().Manager()->CreateKDialog(u"KOrvanSocialMemberSelectDlg", 0, 0, 320, 360, 2, 0, 0));
    ASSERT_NE(picker, nullptr);
    KWindowBase* selectPage = picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 340, 0, 1);
    ASSERT_NE(dynamic_cast<KFriendSelectPage*>(selectPage), nullptr);
    struct SCase {
        const char* what;
        KWindowBase* page;
        KWindowBase* holder;
    };
    const SCase cases[] = {{"the friend page", Page(), m_pSocial},
                           {"the black-list page", m_pSocial->m_pBlackPage, m_pSocial},
                           {"the picker's friend page", selectPage, picker}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (KWindowBase* child : c.page->m_vecChild) child->ShowWindow(eShow_Hide, 0);
        c.page->m_pSpellTile->CutPicSetName(0, KBasicString(u"NSOC.BACK"));
        c.page->m_pSpellTile->CutPicWidth(0, 64.0f);
        c.page->m_pSpellTile->CutPicHeight(0, 64.0f);
        c.page->m_nX = 12;
        c.page->m_nY = 70;
        c.page->m_bHidden = 0;
        UI().Manager()->SetFocus(nullptr);
        auto backs = [&](int32_t mode) { return SocialBackgrounds(renderer, c.page, KPoint{100, 50}, mode); };
        const auto cached = backs(1);
        ASSERT_EQ(cached.size(), 1u);
        EXPECT_EQ(cached[0].left, 112) << "at the page's place";
        EXPECT_EQ(cached[0].top, 120);
        EXPECT_NEAR(cached[0].right - cached[0].left, c.holder->m_nWidth, 0.01) << "over the window's width";
        EXPECT_NEAR(cached[0].bottom - cached[0].top, c.holder->m_nHeight, 0.01);
        EXPECT_TRUE(backs(0).empty()) << "only into the cache";
        UI().Manager()->SetFocus(c.page);
        EXPECT_TRUE(backs(1).empty()) << "not while the page holds the focus";
        UI().Manager()->SetFocus(nullptr);
    }
}

// The cursor coming onto a row of a social page, or leaving it, makes the
// holding window (the social window, the member picker) draw its cached
// picture again, so the row's hover picture appears and goes with the
// cursor instead of staying in the cache.
TEST_F(SocialWindowTest, ARowsHoverRedrawsItsWindowsCache) {
    auto* picker = static_cast<KDialogBase*>(
        UI().Manager()->CreateKDialog(u"KOrvanSocialMemberSelectDlg", 0, 0, 320, 360, 2, 0, 0));
    ASSERT_NE(picker, nullptr);
    auto* page = static_cast<KFriendSelectPage*>(picker->AddClientWindow(u"KFriendSelectPage", 0, 0, 300, 340, 0, 1));
    ASSERT_NE(page, nullptr);
    auto* pickerRow =
        dynamic_cast<KSocialRowBase*>(page->AddClientWindow(u"KSubFriendSelectLine", 0, 20, 280, 18, 0, 1));
    ASSERT_NE(pickerRow, nullptr);
    ASSERT_NE(m_pSocial->m_pBlackPage, nullptr);
    ASSERT_NE(m_pSocial->m_pBlackPage->m_apRow[0], nullptr);
    ASSERT_NE(Page()->m_apRow[0], nullptr);
    struct SCase {
        const char* what;
        KSocialRowBase* row;
        KDialogBase* holder;
    };
    const SCase cases[] = {{"a row of the picker's friend page", pickerRow, picker},
                           {"a row of the black-list page", m_pSocial->m_pBlackPage->m_apRow[0], m_pSocial},
                           {"a row of the friend page", Page()->m_apRow[0], m_pSocial}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.holder->m_bCacheValid = 1;
        c.row->OnIntoWindow();
        EXPECT_EQ(c.row->m_bHover, 1);
        EXPECT_EQ(c.holder->m_bCacheValid, 0) << "onto the row";
        c.holder->m_bCacheValid = 1;
        c.row->OnLeaveWindow();
        EXPECT_EQ(c.row->m_bHover, 0);
        EXPECT_EQ(c.holder->m_bCacheValid, 0) << "off the row";
    }
}

// A friend row: its online mark at (4, 13), 15 x 15; the name and the
// message at (20, 5); level, career, place and career level at (20, 22);
// the state and the line below them (or at (20, 22) when there is no second
// line), all size 14, white when online and grey when not; then the hover
// and selection pictures at the row's place over the texts.
TEST_F(SocialWindowTest, AFriendRowDrawsItsMarkItsThreeLinesAndItsPictures) {
    HudTestRenderer renderer;
    KSubFriendLine* row = Page()->m_apRow[2];
    KWindowBase* hover = row->AddClientWindow(u"KWindowBase", 5, 7, 100, 20, 0, 0);
    KWindowBase* chosen = row->AddClientWindow(u"KWindowBase", 6, 8, 90, 10, 0, 0);
    hover->m_pSpellTile->CutPicSetName(0, KBasicString(u"NSOC.HOVER"));
    chosen->m_pSpellTile->CutPicSetName(0, KBasicString(u"NSOC.CHOSEN"));
    row->InitWindow();
    row->ShowWindow(eShow_Show, 0);
    struct SLine {
        std::u16string text;
        int32_t x, y;
        uint32_t colour;
        bool operator==(const SLine&) const = default;
    };
    struct SCase {
        const char* what;
        uint8_t online;
        std::vector<SLine> lines;
        std::u16string mark;
        uint8_t alpha = 255;  // the row's own alpha level
    };
    const KPoint origin{100, 200};
    const int32_t x = origin.x + row->m_nX, y = origin.y + row->m_nY;
    const SCase cases[] = {
        {"online", 1,
         {{u"Bob Hi", x + 20, y + 5, 0xFFFFFFFFu},
          {u"[L7][....][........][J2]", x + 20, y + 22, 0xFFFFFFFFu},
          {u"On[Line 4]", x + 20, y + 39, 0xFFFFFFFFu}},
         u"NSOCIAL.SOC017"},
        {"offline", 0,
         {{u"Bob ", x + 20, y + 5, 0xFF82828Cu}, {u"Off", x + 20, y + 22, 0xFF82828Cu}},
         u"SOCIAL.SOC023"},
        // The texts keep their own opaque colours in a faded window.
        {"online, the window at half alpha", 1,
         {{u"Bob Hi", x + 20, y + 5, 0xFFFFFFFFu},
          {u"[L7][....][........][J2]", x + 20, y + 22, 0xFFFFFFFFu},
          {u"On[Line 4]", x + 20, y + 39, 0xFFFFFFFFu}},
         u"NSOCIAL.SOC017", 128},
        {"offline, the window at half alpha", 0,
         {{u"Bob ", x + 20, y + 5, 0xFF82828Cu}, {u"Off", x + 20, y + 22, 0xFF82828Cu}},
         u"SOCIAL.SOC023", 128},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        row->m_byAlphaMode = 2;
        row->m_byAlphaLevel = c.alpha;
        row->m_bNeedCalculateAlpha = 1;
        row->m_byOnline = c.online;
        row->m_strPicture = KBasicString(std::u16string_view(c.mark));
        row->m_strName = KBasicString(u"Bob");
        row->m_strMessage = KBasicString(c.online ? u"Hi" : u"");
        row->m_strLevel = KBasicString(c.online ? u"[L7]" : u"");
        row->m_strCareer = KBasicString(c.online ? u"[....]" : u"");
        row->m_strLocation = KBasicString(c.online ? u"[........]" : u"");
        row->m_strCareerLevel = KBasicString(c.online ? u"[J2]" : u"");
        row->m_strState = KBasicString(c.online ? u"On" : u"Off");
        row->m_strLine = KBasicString(c.online ? u"[Line 4]" : u"");
        row->m_bHover = 1;
        row->m_bSelected = 1;
        renderer.ClearCalls();
        row->RenderWindow(origin, 0);
        std::vector<SLine> lines;
        for (const auto& call : renderer.Calls("DrawText")) {
            EXPECT_EQ(call.args[5], 14) << "size 14";
            lines.push_back({call.text, int32_t(call.args[0]), int32_t(call.args[1]), uint32_t(call.args[2])});
        }
        EXPECT_EQ(lines, c.lines);
        const std::vector<STileBox> boxes = TileBoxes(renderer);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0].name, c.mark);
        EXPECT_EQ(boxes[0].left, x + 4);
        EXPECT_EQ(boxes[0].top, y + 13);
        EXPECT_NEAR(boxes[0].right - boxes[0].left, 15, 0.01);
        EXPECT_NEAR(boxes[0].bottom - boxes[0].top, 15, 0.01);
        EXPECT_EQ(boxes[1].name, u"NSOC.HOVER");
        EXPECT_EQ(boxes[2].name, u"NSOC.CHOSEN");
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(boxes[i].left, x) << "at the row's place";
            EXPECT_EQ(boxes[i].top, y);
        }
        // Over the texts: the pictures come after the last line.
        const std::vector<std::string> order = renderer.Sequence();
        const auto last = [&](const char* name) { return std::find(order.rbegin(), order.rend(), name) - order.rbegin(); };
        EXPECT_LT(last("DrawTileName"), last("DrawText")) << "the pictures after the last line";
    }
}

// The member picker's friend page writes its page text and the friends
// online after drawing its rows, and draws the page text itself.
TEST_F(SocialWindowTest, ThePickersFriendPageShowsItsPageAndWhoIsOnline) {
    HudTestRenderer renderer;
    auto* page = static_cast<KFriendSelectPage*>(KObject::CreateObject(u"KFriendSelectPage"));
    ASSERT_NE(page, nullptr);
    page->AddClientWindow(u"KComboBox", 0, 0, 100, 20, 0, 1);
    for (int i = 0; i < 15; ++i)
        static_cast<KSubFriendSelectLine*>(page->AddClientWindow(u"KSubFriendSelectLine", 0, 20 * i, 280, 18, 0, 1))
            ->m_wSubID = uint16_t(i);
    for (int i = 0; i < 4; ++i) page->AddClientWindow(u"KButton", 0, 0, 40, 20, 0, 1);
    KWindowBase* online = page->AddClientWindow(u"KLabel", 0, 0, 100, 20, 0, 1);
    page->InitWindow();
    ASSERT_EQ(page->m_pOnlineLabel, online);
    ASSERT_EQ(Send(kSocialFriends, 4, SocialPayload(16).U8(1, 5).U8(2, 0).U8(3, 1).U8(4, 12).U8(5, 3).U64(8, 7)), 0);
    page->UpdateMemberData();
    EXPECT_EQ(page->m_strPageText, u"<16081>1 / 1");
    EXPECT_EQ(page->m_strOnlineText, u"<16240>3");
    page->ShowWindow(eShow_Show, 0);
    bool drawn = false;
    for (const SDrawnText& t : DrawnTexts(renderer, page))
        drawn = drawn || (t.text == u"<16081>1 / 1" && t.x == 11 && t.y == 308 && t.colour == 0xFFFFFFFFu);
    EXPECT_TRUE(drawn);
    // The page text and the rows' texts stay opaque white in a faded window.
    page->m_byAlphaMode = 2;
    page->m_byAlphaLevel = 90;
    page->m_bNeedCalculateAlpha = 1;
    KSubFriendSelectLine* row = page->m_apRow[0];
    row->m_strName = KBasicString(u"Bob");
    row->m_strState = KBasicString(u"On");
    row->ShowWindow(eShow_Show, 0);
    bool pageText = false, rowText = false;
    for (const SDrawnText& t : DrawnTexts(renderer, page)) {
        if (t.text == u"<16081>1 / 1") pageText = t.colour == 0xFFFFFFFFu;
        if (t.text == u"Bob On") rowText = t.colour == 0xFFFFFFFFu;
    }
    EXPECT_TRUE(pageText) << "the page text, opaque white";
    EXPECT_TRUE(rowText) << "a row's name and state, opaque white";
    // A row or group-box index out of range is ignored with its debug
    // message only: no log line.
    {
        KLogCapture log;
        EXPECT_EQ(page->OnCommand(29u << 16 | 1u, 15), 0);
        EXPECT_EQ(page->OnCommand(0x10005u, intptr_t(100u << 16 | 9u)), 0);
        EXPECT_TRUE(log.Messages().empty()) << log.Dump();
    }
    page->Destroy();
}

}  // namespace

namespace {

// A warp into a map of type 1 or 12 blocks the whisper of the social
// window's friend and guild pages with the chat's; any other map frees it.
TEST_F(SocialWindowTest, AWarpsMapTypeBlocksTheFriendAndGuildPagesWhispers) {
    SMapData map;
    m_Player.m_pNowMapData = &map;
    KGuildPage* guild = m_pSocial->GetGuildPage();
    ASSERT_NE(guild, nullptr);
    const struct {
        int32_t type;
        int32_t block;
    } cases[] = {{1, 1}, {2, 0}, {12, 1}, {7, 0}};
    for (const auto& c : cases) {
        map.m_eInstanceType = c.type;
        m_Player.OnWarpUICallBack();
        EXPECT_EQ(Page()->m_bUIBlock, c.block) << c.type;
        EXPECT_EQ(guild->m_bUIBlock, c.block) << c.type;
    }
    m_Player.m_pNowMapData = nullptr;
}

// The help button opens the social page in the region's help window: 2055,
// or 2085 in the English regions, shown with focus either way.
TEST_F(SocialWindowTest, TheHelpButtonOpensTheSocialPageInTheRegionsHelpWindow) {
    RegionHelpWindows help(UI().Manager());
    ASSERT_TRUE(help.Made());
    EXPECT_EQ(help.CheckEveryRegion([&](int32_t region) { Region().Set(region); }, [&] { m_pSocial->OnOpenHelpDlg(); }, "page 1004"), "");
}

// The switches: the current page's pressed, the guild switch disabled
// without the guild switch or a guild, the husband-and-wife switch shown
// only for a married player with ENABLESWEETHEART on; opening always lands
// on the friend page.
TEST_F(SocialWindowTest, TheSwitchesFollowTheGuildAndTheMarriage) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    Singletons().Fresh<CMarriageManager>();
    KButtonBase** switches = m_pSocial->m_apSwitchBtn;
    for (int i = 0; i < 4; ++i) ASSERT_NE(switches[i], nullptr) << i;
    Switches().Set(FO_ENABLEGUILD, 1);
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(switches[0]->m_nButtonState, 1);
    EXPECT_EQ(switches[2]->m_nButtonState, 2);
    m_pSocial->OnSwitchPage3();
    EXPECT_TRUE(m_pSocial->m_pGuildPage->IsHidden());
    EXPECT_FALSE(Page()->IsHidden());
    // The black-list page, then the window again: the friend page.
    m_pSocial->OnSwitchPage2();
    EXPECT_EQ(switches[1]->m_nButtonState, 1);
    EXPECT_EQ(switches[0]->m_nButtonState, 0);
    m_pSocial->ShowWindow(eShow_Hide, 0);
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(Page()->IsHidden());
    EXPECT_TRUE(m_pSocial->m_pBlackPage->IsHidden());
    EXPECT_EQ(switches[0]->m_nButtonState, 1);
    EXPECT_EQ(switches[1]->m_nButtonState, 0);
    // After joining a guild the next switch enables the guild switch.
    guild->m_bHasGuild = 1;
    m_pSocial->OnSwitchPage1();
    EXPECT_EQ(switches[2]->m_nButtonState, 0);
    m_pSocial->OnSwitchPage3();
    EXPECT_FALSE(m_pSocial->m_pGuildPage->IsHidden());
    EXPECT_EQ(switches[2]->m_nButtonState, 1);
    // Without the guild switch the guild switch is disabled again.
    Switches().Set(FO_ENABLEGUILD, 0);
    m_pSocial->OnSwitchPage1();
    EXPECT_EQ(switches[2]->m_nButtonState, 2);
    // A married player (86/3 with a state other than 0 and both partners).
    Switches().Set(FO_ENABLESWEETHEART, 1);
    EXPECT_EQ(Send(86, 3, SocialPayload(152).U8(0, 1).U64(24, 0x77).U64(32, kHeroId)), 0);
    m_pSocial->OnSwitchPage1();
    EXPECT_FALSE(switches[3]->IsHidden());
    // With ENABLESWEETHEART off the switch is hidden and does nothing.
    Switches().Set(FO_ENABLESWEETHEART, 0);
    m_pSocial->OnSwitchPage1();
    EXPECT_TRUE(switches[3]->IsHidden());
    m_pSocial->OnSwitchPage4();
    EXPECT_TRUE(m_pSocial->m_pHusbandWifePage->IsHidden());
    EXPECT_FALSE(Page()->IsHidden());
}

// Only what is shown ticks: the friend page's children stand still behind
// the black-list page, and the window's children while it is hidden (the
// person-message edit's caret is the witness).
TEST_F(SocialWindowTest, AHiddenPageAndAHiddenWindowStandStill) {
    m_pSocial->ShowWindow(eShow_Show, 0);
    KEdit* edit = Page()->m_pAdviseEdit;
    ASSERT_NE(edit, nullptr);
    int32_t phase = edit->m_bCursorPhase;
    m_pSocial->TickWindow(nullptr, 0.2);
    EXPECT_NE(edit->m_bCursorPhase, phase);
    m_pSocial->OnSwitchPage2();
    ASSERT_TRUE(Page()->IsHidden());
    phase = edit->m_bCursorPhase;
    m_pSocial->TickWindow(nullptr, 0.2);
    EXPECT_EQ(edit->m_bCursorPhase, phase);
    auto* own = dynamic_cast<KEdit*>(m_pSocial->AddClientWindow(u"KEdit", 0, 0, 40, 20, 0, 1));
    ASSERT_NE(own, nullptr);
    m_pSocial->TickWindow(nullptr, 0.2);
    phase = own->m_bCursorPhase;
    m_pSocial->ShowWindow(eShow_Hide, 0);
    m_pSocial->TickWindow(nullptr, 0.2);
    EXPECT_EQ(own->m_bCursorPhase, phase);
}

// Opening the window pops the two guide tips of the social window unless
// the player has learned them: both hang on bit 26 of the first group of
// game-function flags, whatever bit 27 holds.
TEST_F(SocialWindowTest, OpeningPopsBothGuideTipsUntilBit26IsLearned) {
    auto* tips = static_cast<KOrvanGuideTipDlg*>(UI().Manager()->CreateKDialog(u"KOrvanGuideTipDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(tips, nullptr);
    ValueScope<KOrvanGuideTipDlg*> tipScope(KOrvansWindowManager::s_pGuideTipDlg, tips);
    m_Player.CreateUnfixDBData();  // the flag groups
    ASSERT_EQ(m_Player.SetGameFunctionFlag(0, 26, 1), 0);
    m_pSocial->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(tips->m_vecTipButtons.empty());
    m_pSocial->ShowWindow(eShow_Hide, 0);
    m_Player.SetGameFunctionFlag(0, 26, 0);
    m_Player.SetGameFunctionFlag(0, 27, 1);
    m_pSocial->ShowWindow(eShow_Show, 0);
    std::vector<std::pair<int32_t, std::u16string>> popped;
    for (const auto& tip : tips->m_vecTipButtons)
        popped.push_back({tip.m_pData->m_nHelpStringID, std::u16string(tip.m_pData->m_strText.View())});
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ(popped, (std::vector<std::pair<int32_t, std::u16string>>{{0xFE01, u"<14138>"}, {0xFE02, u"<14140>"}}));
}

}  // namespace
