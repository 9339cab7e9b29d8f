// The player and item context menus built from the pop-up tables' states:
// which entries, their commands, greyed forms, checks and parameters.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "mail/MarriageManager.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "chat/KOrvanSocialDlg.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "chat/BlacksManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KOrvanDressUpDlg.h"
#include "hud/KOrvanStateDlg.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "mail/KOrvanAddNewChatRoomDlg.h"
#include "pawn/KPlayerController.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "WindowTestSupport.h"
#include "missions/PlayerMissionState.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"

namespace {

class PopupMenuBuildTest : public GameTestFixture {
protected:
    PopupMenuBuildTest() {
        UI();
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        m_pData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
        m_Request.m_nMenuClass = 0;
        m_Request.m_nUIKind = 6;
        m_Request.m_pMenuData = m_pData;
        m_Request.m_dwTargetIdLow = 0x1234;
        m_Request.m_dwTargetIdHigh = 0x5;
        m_Request.m_strTargetName = KBasicString(u"Rook");
        m_pMain->m_qwObjectId = 77;
        m_MainScope.Set(m_pMain.get());
    }
    ~PopupMenuBuildTest() override {
        if (m_pData && !m_pData->IsDestroyed()) m_pData->Destroy();
    }
    // The top-level items: command (0 for headers and labels), enable state.
    std::map<int32_t, SMenuItem*> Commands() const {
        std::map<int32_t, SMenuItem*> out;
        const auto walk = [&out](SMenuItem* item, auto&& self) -> void {
            for (int32_t i = 0; i < item->m_vecChildren.Count(); ++i) {
                SMenuItem* child = item->m_vecChildren[i];
                if (child->m_nCmdID) out[child->m_nCmdID] = child;
                self(child, self);
            }
        };
        walk(m_pData->GetRoot(), walk);
        return out;
    }

    KOrvansWindowManager* m_pWindows = nullptr;
    KMenuItemData* m_pData = nullptr;
    SPopupMenuData m_Request;
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    MainPlayerScope m_MainScope;
};

TEST_F(PopupMenuBuildTest, PlayerEntriesFollowTeamOnlineAndSwitches) {
    CTeamManager* team = CTeamManager::Instance();
    team->m_bInTeam = 1;
    team->m_bLeader = 1;
    team->SetMemberIds({1, 2, 3, 4});
    team->m_nTotalMemberCount = 5;
    team->m_byPickupType = 1;
    team->m_byDistributeType = 3;
    m_Request.m_byTargetOnline = 0;
    m_Request.m_dwFriendGroup = 2;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    auto items = Commands();

    // Switch 202 off: no entry 1; switch 7 off: no proposal.
    EXPECT_EQ(items.count(1), 0u);
    EXPECT_EQ(items.count(5), 0u);
    // Offline: entry 2 greyed, entries 8 and 9 left out.
    ASSERT_EQ(items.count(2), 1u);
    EXPECT_EQ(items[2]->m_nEnableState, 2);
    EXPECT_EQ(items[2]->m_Color, (KColor{0x54, 0xC8, 0xC8, 0xC8}));
    EXPECT_TRUE(items[2]->m_strName.IsEmpty());
    EXPECT_EQ(items.count(8), 0u);
    EXPECT_EQ(items.count(9), 0u);
    // Five members: entry 6 greyed.
    EXPECT_EQ(items[6]->m_nEnableState, 2);
    // A usable entry carries the ids and the name.
    ASSERT_EQ(items.count(3), 1u);
    EXPECT_EQ(items[3]->m_nEnableState, 1);
    EXPECT_EQ(items[3]->m_nParam1, 0x1234);
    EXPECT_EQ(items[3]->m_nParam2, intptr_t(5));
    EXPECT_EQ(std::u16string(items[3]->m_strName.View()), u"Rook");
    // Pick-up type 1 checks child 13; distribution 3 checks child 18; no
    // child 19 without switch 103.
    EXPECT_EQ(items[12]->m_nCheckState, 1);
    EXPECT_EQ(items[13]->m_nCheckState, 2);
    EXPECT_EQ(items[18]->m_nCheckState, 2);
    EXPECT_EQ(items.count(19), 0u);
    // The loot rules are the team's, not the target's: their children carry
    // no ids (the friend groups' children do), only the name.
    for (int32_t cmd : {12, 13, 14, 15, 16, 17, 18}) {
        EXPECT_EQ(items[cmd]->m_nParam1, 0) << cmd;
        EXPECT_EQ(items[cmd]->m_nParam2, intptr_t(0)) << cmd;
        EXPECT_EQ(std::u16string(items[cmd]->m_strName.View()), u"Rook") << cmd;
    }
    EXPECT_EQ(items[32]->m_nParam1, 0x1234);
    EXPECT_EQ(items[32]->m_nParam2, intptr_t(5));
    // Friend group 2 checks child 32, whose parameter word is its group.
    EXPECT_EQ(items[32]->m_nCheckState, 2);
    EXPECT_EQ(items[30]->m_nCheckState, 0);
    EXPECT_EQ(items[34]->m_nItemParam, 4);
    // No target in the world: no entry 37.
    EXPECT_EQ(items.count(37), 0u);

    // Online, switches on, a team of two: 1, 5, 8, 9 and 19 appear.
    Switches().Set(FO_ENABLESHOWOTHERINFO, 1);
    Switches().Set(FO_ENABLESWEETHEART, 1);
    Switches().Set(FO_ENABLEDICEALLOCATE, 1);
    team->SetMemberIds({1, 2});
    team->m_nTotalMemberCount = 3;
    m_Request.m_byTargetOnline = 1;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    items = Commands();
    for (int32_t cmd : {1, 2, 5, 6, 8, 9, 19}) {
        ASSERT_EQ(items.count(cmd), 1u) << cmd;
        EXPECT_EQ(items[cmd]->m_nEnableState, 1) << cmd;
    }

    // The target in the world (the open bridge's registry, outside any
    // message): entry 37 (follow) appears, and a single player's proposal
    // to a player of the same gender is greyed.
    KPlayerBase target;
    Bridge().BindKActor(0x1234, 5, &target);
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    items = Commands();
    ASSERT_EQ(items.count(37), 1u);
    EXPECT_EQ(items[37]->m_nEnableState, 1);
    ASSERT_EQ(items.count(5), 1u);
    EXPECT_EQ(items[5]->m_nEnableState, 2);
    Bridge().UnBind(0x1234, 5);
}

TEST_F(PopupMenuBuildTest, TeamSignEntriesCarryTheirSignNumber) {
    // With the feature off the menu gets no sign entries.
    CTeamSignManager::Instance()->m_bEnabled = 0;
    CTeamSignManager::Instance()->UpdatePopupMenu(m_Request);
    ASSERT_EQ(m_pData->GetRoot()->m_vecChildren.Count(), 0);
    CTeamSignManager::Instance()->m_bEnabled = 1;
    CTeamSignManager::Instance()->UpdatePopupMenu(m_Request);
    SMenuItem* root = m_pData->GetRoot();
    // The sign sub-menu, "remove the sign" (slot 10) and the 42 entry.
    ASSERT_EQ(root->m_vecChildren.Count(), 3);
    EXPECT_EQ(root->m_vecChildren[1]->m_nCmdID, 39);
    EXPECT_EQ(root->m_vecChildren[1]->m_nItemParam, CTeamSignManager::kTeamSignCount);
    EXPECT_EQ(root->m_vecChildren[2]->m_nCmdID, 42);
    SMenuItem* header = root->m_vecChildren[0];
    EXPECT_EQ(header->m_nCmdID, 0);
    ASSERT_EQ(header->m_vecChildren.Count(), CTeamSignManager::kTeamSignCount);
    for (int32_t sign = 0; sign < CTeamSignManager::kTeamSignCount; ++sign) {
        const SMenuItem* item = header->m_vecChildren[sign];
        EXPECT_EQ(item->m_nCmdID, 39);
        EXPECT_EQ(item->m_nItemParam, sign);
        EXPECT_EQ(item->m_nParam1, 0x1234);
        EXPECT_EQ(std::u16string(item->m_strCaption.View()), std::u16string(1, char16_t(u'0' + (sign + 1) % 10)));
        EXPECT_EQ(item->m_strName, CTeamSignManager::SignPicture(sign));
        EXPECT_EQ(item->m_strPicture, CTeamSignManager::SignPicture(sign));  // drawn for the digit
    }
    EXPECT_EQ(CTeamSignManager::SignPicture(0), KBasicString(u"MINIMAP02.POINT11"));
    EXPECT_EQ(CTeamSignManager::SignPicture(9), KBasicString(u"MINIMAP02.POINT10"));
    // Choosing the fourth asks the leader's toggle: outside a team it sends
    // nothing.
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_pMenuItem = header->m_vecChildren[3];
    Sent().Clear();
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());
    SPopupMenuData noMenu;
    CTeamSignManager::Instance()->UpdatePopupMenu(noMenu);  // nothing to fill
}

TEST_F(PopupMenuBuildTest, MarriageStateWithoutCaptionLeavesTheProposalOut) {
    Switches().Set(FO_ENABLESWEETHEART, 1);
    CMarriageManager* marriage = CMarriageManager::Instance();
    for (const auto& [single, state, shown] : std::vector<std::tuple<int32_t, int32_t, bool>>{
             {1, 0, true}, {0, 2, true}, {0, 3, true}, {0, 1, false}, {0, 4, false}}) {
        marriage->m_bSingle = single;
        marriage->m_nMarriageState = state;
        m_pWindows->CommonUpdatePopupMenu(m_Request);
        EXPECT_EQ(Commands().count(5), shown ? 1u : 0u) << single << " " << state;
    }
}

TEST_F(PopupMenuBuildTest, RaidMembersWhoDoNotLeadGetNoLootMenus) {
    CRAIDManager* raid = CRAIDManager::Instance();
    raid->m_bInRaid = 1;
    raid->m_bLeader = 0;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    auto items = Commands();
    for (int32_t cmd = 12; cmd <= 19; ++cmd) EXPECT_EQ(items.count(cmd), 0u) << cmd;
    raid->m_bLeader = 1;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    items = Commands();
    for (int32_t cmd = 12; cmd <= 18; ++cmd) EXPECT_EQ(items.count(cmd), 1u) << cmd;
}

TEST_F(PopupMenuBuildTest, ItemEntriesAndTheShownMenu) {
    m_Request.m_nMenuClass = 1;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    auto items = Commands();
    // Entry 11 only for a class-511 item while switch 73 is on.
    for (int32_t cmd = 1; cmd <= 12; ++cmd) EXPECT_EQ(items.count(cmd), cmd == 11 ? 0u : 1u) << cmd;
    EXPECT_EQ(items[1]->m_nParam1, 0);
    EXPECT_TRUE(items[1]->m_strName.IsEmpty());
    Switches().Set(FO_ENABLEDEITYKEYELF, 1);
    auto* items511 = Singletons().Fresh<CItemManager>();
    items511->m_arrpItemAttr.resize(kItemIdSlots);
    items511->m_arrpItemAttr[600] = std::make_unique<SITEMATTR>();
    items511->m_arrpItemAttr[600]->wClassify = 511;
    m_pMain->GetItemAreaMain()->SetMaxArea(8);
    m_pMain->GetItemAreaMain()->PutItem(4, 600, 1);
    m_Request.m_nItemSlot = 4;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    EXPECT_EQ(Commands().count(11), 1u);
    m_Request.m_nItemSlot = 3;  // an empty slot: every entry, 11 left out
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    EXPECT_EQ(Commands().count(11), 0u);
    EXPECT_EQ(Commands().count(1), 1u);

    // Without the shared pop-up menu nothing is shown, nothing breaks.
    m_pWindows->CommonShowPopupMenu(m_Request);
    SPopupMenuData empty;
    m_pWindows->CommonShowPopupMenu(empty);
}

TEST_F(PopupMenuBuildTest, PlayerCommandsSendTheirBytes) {
    SMenuItem item;
    item.m_nParam1 = 0x11223344;
    item.m_nParam2 = 0x55;
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_pMenuItem = &item;
    const std::vector<uint8_t> id = {0x44, 0x33, 0x22, 0x11, 0x55, 0, 0, 0};

    // 1: only with switch 202; the 8-byte id.
    item.m_nCmdID = 1;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());
    Switches().Set(FO_ENABLESHOWOTHERINFO, 1);
    m_pWindows->CommonPopupMenuCallback(choice);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 87, 0, id}));

    // 38 in a chat room: by id 21/18, by name 21/16 with the field zero-filled.
    Switches().Set(FO_ENABLECHATROOM, 1);
    m_pMain->m_nChatRoomId = 0x0102;
    item.m_nCmdID = 38;
    m_pWindows->CommonPopupMenuCallback(choice);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    std::vector<uint8_t> byId = {0x02, 0x01, 0, 0};
    byId.insert(byId.end(), id.begin(), id.end());
    EXPECT_EQ(Sent().Sent()[1], (SSentGameMessage{2, 21, 18, byId}));

    item.m_nParam1 = 0;
    item.m_nParam2 = 0;
    item.m_strName = KBasicString(u"Ab");
    m_pWindows->CommonPopupMenuCallback(choice);
    ASSERT_EQ(Sent().Sent().size(), 3u);
    std::vector<uint8_t> byName(38, 0);
    byName[0] = 0x02, byName[1] = 0x01, byName[4] = 'A', byName[6] = 'b';
    EXPECT_EQ(Sent().Sent()[2], (SSentGameMessage{2, 21, 16, byName}));

    // A name over 16 units is refused with a log line.
    KLogCapture log;
    item.m_strName = KBasicString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(Sent().Sent().size(), 3u);
    EXPECT_TRUE(log.Contains(u"chat-room invitation refused"));

    // Out of a chat room nothing is sent; nor for commands without action.
    m_pMain->m_nChatRoomId = 0;
    m_pWindows->CommonPopupMenuCallback(choice);
    item.m_nCmdID = 42;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(Sent().Sent().size(), 3u);
}

// The bytes of one request: route, main type, sub command and payload.
std::vector<uint8_t> PopupId(uint64_t id) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(id >> (8 * i)));
    return out;
}
std::vector<uint8_t> PopupCat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
std::vector<uint8_t> PopupName17(const std::u16string& name) {
    std::vector<uint8_t> out(34, 0);
    for (size_t i = 0; i < name.size() && i < 17; ++i) out[2 * i] = uint8_t(name[i]), out[2 * i + 1] = uint8_t(name[i] >> 8);
    return out;
}

TEST_F(PopupMenuBuildTest, EachPlayerCommandSendsItsRequest) {
    const uint64_t target = 0x0000000511223344ull;
    SMenuItem item;
    item.m_nParam1 = 0x11223344;
    item.m_nParam2 = 0x5;
    item.m_strName = KBasicString(u"Ab");
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_pMenuItem = &item;
    choice.m_nParam = 2;  // the friend list's group
    Switches().Set(FO_ENABLEGUILD, 1);
    Switches().Set(FO_ENABLEP2PTRADE, 1);
    m_pMain->m_nPlayerStateId = 2;
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    CRAIDManager* raid = Singletons().Fresh<CRAIDManager>();
    const std::vector<uint8_t> id = PopupId(target), zero3 = {0, 0, 0};
    struct Case {
        const char* what;
        int32_t command;
        int32_t itemParam;
        std::function<void()> setup;
        SSentGameMessage expected;
    };
    const auto inRaid = [raid, target] {
        raid->m_bInRaid = 1;
        raid->m_bLeader = 1;
        raid->m_vecMembers = {SRAIDMember{target, 0, 4}};
    };
    const Case cases[] = {
        {"3 add friend", 3, 0, {}, {2, 25, 0, PopupCat({{0, 0, 2, 0}, PopupName17(u"Ab")})}},
        {"6 team invitation", 6, 0, {}, {2, 22, 0, PopupCat({id, {0}, zero3})}},
        {"9 team invitation kind 1", 9, 0, {}, {2, 22, 0, PopupCat({id, {1}, zero3})}},
        {"7 raid invitation", 7, 0, {}, {2, 23, 40, PopupCat({id, {0}, zero3})}},
        {"10 raid invitation kind 1", 10, 0, {}, {2, 23, 40, PopupCat({id, {1}, zero3})}},
        {"8 guild invitation", 8, 0, {}, {2, 26, 2, PopupCat({{2, 0}, PopupName17(u"Ab")})}},
        {"11 trade", 11, 0, {}, {3, 41, 0, id}},
        {"23 raid-team leader", 23, 0, {}, {2, 23, 2, PopupCat({{1}, zero3, id})}},
        {"24 raid-team leader kind 2", 24, 0, {}, {2, 23, 2, PopupCat({{2}, zero3, id})}},
        {"25 team leader", 25, 0, {}, {2, 22, 30, id}},
        {"26 leave the team", 26, 0, [team] { team->m_bInTeam = 1; }, {2, 22, 10, {0}}},
        {"26 leave the raid", 26, 0, inRaid, {2, 23, 9, PopupCat({{4}, zero3, id})}},
        {"27 kick from the raid", 27, 0, inRaid, {2, 23, 4, PopupCat({{4}, zero3, id})}},
        {"28 kick from the team", 28, 0, {}, {2, 22, 11, id}},
        {"32 move the friend to group 2", 32, 2, {}, {2, 25, 6, PopupCat({{0, 2, 2, 0}, id})}},
        {"40 territory invitation", 40, 0, {}, {2, 26, 96, PopupCat({{2, 0}, PopupName17(u"Ab")})}},
        {"41 territory expulsion", 41, 0, {}, {2, 26, 98, id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team->m_bInTeam = 0;
        raid->m_bInRaid = raid->m_bLeader = 0;
        raid->m_vecMembers.clear();
        if (c.setup) c.setup();
        Sent().Clear();
        item.m_nCmdID = c.command;
        item.m_nItemParam = c.itemParam;
        m_pWindows->CommonPopupMenuCallback(choice);
        ASSERT_EQ(Sent().Sent().size(), 1u);
        EXPECT_EQ(Sent().Sent()[0], c.expected);
    }

    // 26 with a follow-mission target adds the notice: 18 bytes, byte 1 = 7.
    Sent().Clear();
    team->m_bInTeam = 1;
    m_pMain->MissionState().m_qwFollowMissionTarget = 9;
    item.m_nCmdID = 26;
    m_pWindows->CommonPopupMenuCallback(choice);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    std::vector<uint8_t> notice(18, 0);
    notice[1] = 7;
    EXPECT_EQ(Sent().Sent()[1], (SSentGameMessage{3, 56, 2, notice}));
    // ... but in a raid whose team of the target is unknown nothing at all.
    Sent().Clear();
    team->m_bInTeam = 0;
    raid->m_bInRaid = 1;
    raid->m_vecMembers.clear();
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());
    // A forbidden event state (command 19) stops invitations and leaving.
    raid->m_bInRaid = 0;
    m_pMain->m_qwForbiddenCommands = 1ull << 19;
    for (int32_t command : {6, 7, 26}) {
        item.m_nCmdID = command;
        m_pWindows->CommonPopupMenuCallback(choice);
    }
    EXPECT_TRUE(Sent().Sent().empty());
    m_pMain->m_qwForbiddenCommands = 0;

    // 6 on a member of the own team reports result 6 instead of inviting
    // (the target must be found in the world; without a world, nothing).
    team->m_bInTeam = 1;
    team->SetMemberIds({target});
    item.m_nCmdID = 6;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(team->m_vecResults.empty());
    // Found in the world (the open bridge's registry: the click comes outside
    // any message), the member is reported by its name.
    KPlayerBase member;
    member.m_strName = KBasicString(u"Ab");
    Bridge().BindKActor(uint32_t(target), uint32_t(target >> 32), &member);
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());
    ASSERT_EQ(team->m_vecResults.size(), 1u);
    EXPECT_EQ(team->m_vecResults[0].byResult, 6);
    EXPECT_EQ(team->m_vecResults[0].strName, KBasicString(u"Ab"));
    Bridge().UnBind(uint32_t(target), uint32_t(target >> 32));
    // In a team of kind 3, invitations show 51023 instead.
    team->m_nTeamKind = 3;
    item.m_nCmdID = 9;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(PopupMenuBuildTest, GuildExpulsionAndMemberViewAskTheGuildPage) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    const uint64_t target = 0x0000000511223344ull;
    SMenuItem item;
    item.m_nParam1 = 0x11223344;
    item.m_nParam2 = 0x5;
    item.m_strName = KBasicString(u"Ab");
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_pMenuItem = &item;
    // Without the social window: nothing.
    for (int32_t command : {35, 36}) {
        item.m_nCmdID = command;
        m_pWindows->CommonPopupMenuCallback(choice);
    }
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);

    auto* social = static_cast<KOrvanSocialDlg*>(UI().Manager()->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 300, 400, 2, 0, 0));
    ASSERT_NE(social, nullptr);
    auto* page = static_cast<KGuildPage*>(social->AddClientWindow(u"KGuildPage", 0, 0, 300, 380, 0, 1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(social->GetGuildPage(), page);
    auto* view = static_cast<KOrvanGuildMemberStateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuildMemberStateDlg", 0, 0, 200, 200, 2, 0, 0));
    ASSERT_NE(view, nullptr);
    SGuildMemberInfo other, ab;
    other.m_qwMemberId = 0x77;
    other.m_strName = KBasicString(u"Other");
    other.m_nRank = 1;
    ab.m_qwMemberId = target;
    ab.m_strName = KBasicString(u"Ab");
    ab.m_nRank = 4;
    // The page reads the guild manager's member table.
    CGuildManager* guild = CGuildManager::Instance();
    guild->m_bHasGuild = 1;
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    guild->m_pGuildInfo->m_wMemberCount = 2;
    guild->m_pGuildInfo->m_apMembers[0] = std::make_unique<SGuildMemberInfo>(other);
    guild->m_pGuildInfo->m_apMembers[1] = std::make_unique<SGuildMemberInfo>(ab);

    // 36: the member's record in the member window, shown as the lock dialog.
    item.m_nCmdID = 36;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(view->m_Member.m_qwMemberId, target);
    EXPECT_EQ(view->m_Member.m_nRank, 4);
    EXPECT_EQ(UI().Manager()->IsLockedDialog(KOrvanGuildMemberStateDlg::kKind), 1);

    // 35: only with authority 16 over the member's rank, once while pending.
    for (uint16_t& right : guild->m_pGuildInfo->m_awRankRight) right = 16;
    guild->m_nRank = 4;  // not above the member
    item.m_nCmdID = 35;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    guild->m_nRank = 2;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    // A member not in the page: nothing.
    m_pMain->m_bConfirmBoxOpen = 0;
    item.m_nParam1 = 0x99;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
}

TEST_F(PopupMenuBuildTest, EquipmentSlotsTakeOffAndTryOnThroughTheRolePage) {
    UI().Layouts({{8, 32, 24, 16, 16, 8, 8, 8, 8, 0}});
    auto* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(400);
    auto attr = std::make_unique<SITEMATTR>();
    attr->wClassify = 102;  // worn at position 2
    items->m_arrpItemAttr[300] = std::move(attr);
    const uint8_t worn[16] = {0x2C, 0x01, 0, 1, 0, 0, 0x34, 0x12};  // item 300, merge id 0x1234
    m_pMain->CreateUnfixDBData_NonLogin();  // the doll's positions
    ASSERT_EQ(m_pMain->SetDollEquip(2, worn, 0), 0);
    auto* dressUp = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 200, 300, 2, 0, 0));
    ASSERT_NE(dressUp, nullptr);

    SMenuItem item;
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 1;
    choice.m_dwSource = 5;
    choice.m_pMenuItem = &item;
    item.m_nItemParam = 8;  // shown slot 8: position 2
    item.m_nCmdID = 10;
    m_pWindows->CommonPopupMenuCallback(choice);  // no character window: nothing
    EXPECT_TRUE(dressUp->m_vecTries.empty());

    auto* character = static_cast<KOrvanCharStateDlg*>(UI().Manager()->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 300, 400, 2, 0, 0));
    ASSERT_NE(character, nullptr);
    auto* page = static_cast<KRolePage*>(character->AddClientWindow(u"KRolePage", 0, 0, 300, 380, 0, 1));
    ASSERT_NE(page, nullptr);
    Sent().Clear();
    for (int32_t command : {3, 10}) {
        item.m_nCmdID = command;
        m_pWindows->CommonPopupMenuCallback(choice);
    }
    const SSentGameMessage takeOff{3, eMainFuncType_Backpack, 8, {0, 2, 0, 17, 0x2C, 0x01, 0, 0}};
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{takeOff});
    EXPECT_EQ(dressUp->m_vecTries, (std::vector<KOrvanDressUpDlg::STry>{{300, character, 0x1234}}));
    // An empty slot tries nothing; the extended window is the one asked while
    // its switch is on, and it has no role page here.
    item.m_nItemParam = 5;
    m_pWindows->CommonPopupMenuCallback(choice);
    Switches().Set(FO_ENABLEEXTNEWGAMEUI, 1);
    item.m_nItemParam = 8;
    item.m_nCmdID = 3;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(dressUp->m_vecTries.size(), 1u);
    EXPECT_EQ(Sent().Sent().size(), 1u);

    // The page's own menu: a right click on shown slot 8 fills the page's
    // menu data with the equipment entries; the chosen take-off entry
    // (event 6, the entry as the parameter) reaches the slot clicked.
    Switches().Set(FO_ENABLEEXTNEWGAMEUI, 0);
    ASSERT_NE(page->m_pMenuData, nullptr);
    Sent().Clear();
    EXPECT_EQ(page->OnCommand(6, 0), 1) << "no slot right-clicked yet: nothing";
    EXPECT_EQ(page->OnCommand((7u << 16) | 2u, 8), 1);
    EXPECT_EQ(page->m_nMenuSlot, 8);
    std::map<int32_t, SMenuItem*> entries;
    const auto walk = [&entries](SMenuItem* node, auto&& self) -> void {
        for (int32_t i = 0; i < node->m_vecChildren.Count(); ++i) {
            SMenuItem* child = node->m_vecChildren[i];
            if (child->m_nCmdID) entries[child->m_nCmdID] = child;
            self(child, self);
        }
    };
    walk(page->m_pMenuData->GetRoot(), walk);
    ASSERT_EQ(entries.count(3), 1u) << "take off";
    EXPECT_EQ(page->OnCommand(6, reinterpret_cast<intptr_t>(entries[3])), 1);
    EXPECT_EQ(entries[3]->m_nItemParam, 8);
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{takeOff});
    // Shown slots 14-16 stand for their own positions (the rings beyond the
    // pictures); a slot past 16 opens nothing.
    EXPECT_EQ(page->OnCommand((7u << 16) | 2u, 14), 1);
    EXPECT_EQ(page->m_nMenuSlot, 14);
    EXPECT_EQ(page->OnCommand((7u << 16) | 2u, 17), 1);
    EXPECT_EQ(page->m_nMenuSlot, 14);
}

TEST_F(PopupMenuBuildTest, ConfirmationsSignsBlackListAndWindows) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
    Sent().Clear();  // the bridge is open from here on
    const uint64_t target = 0x0000000511223344ull;
    SMenuItem item;
    item.m_nParam1 = 0x11223344;
    item.m_nParam2 = 0x5;
    item.m_strName = KBasicString(u"Ab");
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_pMenuItem = &item;
    choice.m_nParam = 3;

    // 4: the confirmation box once; confirmed, the friend is deleted
    // (group = the choice's word, the id).
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    item.m_nCmdID = 4;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    m_pWindows->CommonPopupMenuCallback(choice);  // a second one while pending: nothing
    const uint32_t data[3] = {3, 0x11223344, 5};
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 12, const_cast<uint32_t*>(data), 12);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{2, 25, 1, PopupCat({{0, 3, 0, 0}, PopupId(target)})}));
    // An empty name asks nothing.
    item.m_strName = KBasicString();
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    item.m_strName = KBasicString(u"Ab");

    // 9 (guild expulsion by the box): the 8-byte id.
    Sent().Clear();
    const uint32_t guildData[2] = {0x11223344, 5};
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 9, const_cast<uint32_t*>(guildData), 8);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{2, 26, 8, PopupCat({PopupId(target), std::vector<uint8_t>(8, 0)})}));
    // Refused or short user data: nothing.
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 4, 9, const_cast<uint32_t*>(guildData), 8);
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 12, const_cast<uint32_t*>(data), 4);
    EXPECT_EQ(Sent().Sent().size(), 1u);

    // 39 team sign, 29 black list, 37 follow.
    item.m_nCmdID = 39;
    item.m_nItemParam = 4;
    Sent().Clear();
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_TRUE(Sent().Sent().empty());  // no team: the toggle sends nothing
    item.m_nCmdID = 29;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(CBlacksManager::Instance()->GetPendingName(), KBasicString(u"Ab"));  // its Yes/No box asks
    auto* controller = new KMainPlayerController();
    m_pMain->SetController(controller);
    item.m_nCmdID = 37;
    m_pWindows->CommonPopupMenuCallback(choice);
    // The entry reaches StartFollow; no pawn of that id is in view, so no follow starts.
    EXPECT_EQ(controller->GetFollowTargetUID(), 0u);

    // Loot rules through the state window: team requests while in a team.
    auto* state = static_cast<KOrvanStateDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 10, 10, 2, 1, 1));
    ASSERT_NE(state, nullptr);
    CTeamManager::Instance()->m_bInTeam = 1;
    Sent().Clear();
    item.m_nCmdID = 13;
    m_pWindows->CommonPopupMenuCallback(choice);
    item.m_nCmdID = 17;
    m_pWindows->CommonPopupMenuCallback(choice);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{2, 22, 60, PopupCat({{1, 0, 0, 0}, PopupId(77)})}));
    EXPECT_EQ(Sent().Sent()[1], (SSentGameMessage{2, 22, 61, PopupCat({{2, 0, 0, 0}, PopupId(77)})}));

    // 38 outside a chat room: the new-room window gets the target.
    Switches().Set(FO_ENABLECHATROOM, 1);
    auto* room = static_cast<KOrvanAddNewChatRoomDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAddNewChatRoomDlg", 0, 0, 10, 10, 8, 1, 1));
    ASSERT_NE(room, nullptr);
    item.m_nCmdID = 38;
    m_pWindows->CommonPopupMenuCallback(choice);
    EXPECT_EQ(room->m_qwTargetId, target);
    EXPECT_TRUE(room->m_strTargetName.IsEmpty());
}

TEST_F(PopupMenuBuildTest, ItemCommandsBySource) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
    Sent().Clear();  // the bridge is open from here on
    auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
    auto* storage = static_cast<KOrvanStorageMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
    auto* shop = static_cast<KOrvanNPCTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 10, 10, 5, 1, 1));
    auto* dressUp = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 10, 10, 1, 1, 1));
    ASSERT_TRUE(backpack && storage && shop && dressUp);
    // The shop of NPC 7 sells 700 and 701 on its first page.
    SNPCTRADEPAGELIST& pages = Singletons().Fresh<CNpcTradeManager>()->PageListFor(7);
    pages.vecPages.push_back(std::make_unique<SNPCTRADEPAGE>());
    pages.vecPages[0]->vecItems = {SNPCTRADEITEM(700, 0, 0, 0, 1), SNPCTRADEITEM(701, 0, 0, 0, 1)};
    shop->m_wNpcTradeID = 7;
    auto* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(902);
    for (uint32_t id : {700u, 701u, 900u}) {
        items->m_arrpItemAttr[id] = std::make_unique<SITEMATTR>();
        items->m_arrpItemAttr[id]->unItemID = id;
    }
    // 900 is a usable item (class 300, every career).
    items->m_arrpItemAttr[900]->wClassify = 300;
    items->m_arrpItemAttr[900]->byFunction = 8;
    items->m_arrpItemAttr[900]->pbCareer[0] = 1;
    shop->m_qwNpcObjectID = 0x55;
    m_pMain->GetItemAreaMain()->SetMaxArea(10);
    m_pMain->GetItemAreaMain()->PutItem(2, 900, 3, 44);
    m_pMain->GetStorageArea()->SetMaxArea(10);
    m_pMain->GetStorageArea()->PutItem(1, 901, 1, 45);

    SMenuItem item;
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 1;
    choice.m_pMenuItem = &item;
    using B = KOrvanBackpackMainDlg;
    struct Case {
        uint32_t source;
        int32_t command;
        int32_t slot;
    };
    const Case cases[] = {{0, 1, 2}, {0, 2, 2}, {0, 4, 2}, {0, 5, 2}, {0, 6, 2}, {0, 7, 2}, {0, 11, 2},
                          {2, 8, 2}, {1, 8, 2}, {0, 3, 2}, {3, 9, 1},  {4, 4, 1},  {4, 5, 1}, {0, 10, 2},
                          {1, 10, 2}, {3, 10, 0}, {4, 10, 1}, {0, 10, 5}, {5, 3, 0}};
    for (const Case& c : cases) {
        choice.m_dwSource = c.source;
        item.m_nCmdID = c.command;
        item.m_nItemParam = c.slot;
        m_pWindows->CommonPopupMenuCallback(choice);
    }
    // The backpack's entries acted on slot 2: the two uses, the destroy
    // box, the keypad request; the empty experience key found the box open.
    std::vector<SSentGameMessage> backpackRequests;
    for (const SSentGameMessage& m : Sent().Sent())
        if (m.mainType == eMainFuncType_Backpack || m.mainType == 50) backpackRequests.push_back(m);
    const SSentGameMessage use{3, eMainFuncType_Backpack, 8, {1, 2, 0, 17, 0x84, 3, 0, 0}};
    EXPECT_EQ(backpackRequests, (std::vector<SSentGameMessage>{use, use, {3, 50, 15, {0, 0, 0, 0}}}));
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    EXPECT_EQ(backpack->GetConfirmItemInfo(), (B::SConfirmItemInfo{2, 3, 0, 900}));
    // The shop's sell entry put slot 2 up for sale.
    EXPECT_EQ(shop->m_unSaleItemID, 900u);
    EXPECT_EQ(shop->m_bySaleSlot, 2);
    // The shop's sell entry sold the stack of slot 2, its buy entry one of line 1.
    CMessageWriter buy, sell;
    SNPCTRADEREQ{1, 0, 1, 1, 701, 0x55}.Write(buy);
    SNPCTRADEREQ{2, 0xFF, 2, 3, 900, 0x55}.Write(sell);
    std::vector<SSentGameMessage> shopRequests;
    for (const SSentGameMessage& m : Sent().Sent())
        if (m.mainType == eMainFuncType_NPCTrade) shopRequests.push_back(m);
    EXPECT_EQ(shopRequests, (std::vector<SSentGameMessage>{{3, eMainFuncType_NPCTrade, 0, sell.Bytes()},
                                                           {3, eMainFuncType_NPCTrade, 0, buy.Bytes()}}));
    EXPECT_EQ(storage->m_vecActions, (std::vector<KOrvanStorageMainDlg::SAction>{
                                         {KOrvanStorageMainDlg::eAction_Drop, 1}, {KOrvanStorageMainDlg::eAction_Cut, 1}}));
    // Try-on from the backpack (twice), the shop and the storage; an empty
    // slot tries nothing.
    EXPECT_EQ(dressUp->m_vecTries, (std::vector<KOrvanDressUpDlg::STry>{
                                       {900, backpack, 44}, {900, backpack, 44}, {700, shop, 0}, {901, storage, 45}}));

    // Preparing a stall (state 16): use (1) does nothing, 2 uses anyway.
    m_pMain->m_bConfirmBoxOpen = 0;
    m_pMain->m_nPlayerStateId = 16;
    choice.m_dwSource = 0;
    item.m_nItemParam = 2;
    for (int32_t command : {1, 2}) {
        Sent().Clear();
        item.m_nCmdID = command;
        m_pWindows->CommonPopupMenuCallback(choice);
        EXPECT_EQ(Sent().Sent(), command == 1 ? std::vector<SSentGameMessage>{} : std::vector<SSentGameMessage>{use})
            << command;
    }
}

}  // namespace

namespace {

// Item rows by class, usability and flags: row r of item table 0 greys
// position r % 12 and leaves the rest usable, so the greyed positions tell
// which rows were merged.
TEST_F(PopupMenuBuildTest, ItemRowsByClassUsabilityAndFlags) {
    for (int32_t r = 0; r < 22; ++r) {
        SItemPopMenuRow row;
        for (int32_t& state : row.m_anState) state = 1;
        row.m_anState[r % 12] = 2;
        m_pWindows->m_avecItemPopMenu[0].PushBack(row);
        m_pWindows->m_avecItemPopMenuID[0].PushBack(r);
    }
    auto* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(kItemIdSlots);
    const auto item = [items](uint32_t id, uint16_t itemClass, uint8_t function, uint32_t useFlag, uint32_t systemFlag) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->wClassify = itemClass;
        attr->byFunction = function;
        attr->dwItemUseFlag = useFlag;
        attr->dwSystemFunctionFlag = systemFlag;
        attr->byRace = 3;
        items->m_arrpItemAttr[id] = std::move(attr);
    };
    item(700, 300, 5, 0, 8);        // a usable, pushable consumable
    item(701, 300, 5, 0x20, 0x200); // race-limited (the player is race 0), bindable
    item(702, 10, 0, 0, 0);         // a weapon
    CItemAreaMain* backpack = m_pMain->GetItemAreaMain();
    backpack->SetMaxArea(8);
    backpack->PutItem(0, 700, 3);
    backpack->PutItem(1, 701, 1);
    backpack->PutItem(2, 702, 1);
    struct Case {
        const char* what;
        int32_t slot;
        bool holdsKey;
        std::vector<int32_t> greyed;
    };
    const Case cases[] = {
        {"consumable: rows 0, 2, 4, 7, 10", 0, false, {0, 2, 4, 7, 10}},
        {"race-limited, bindable, no key: rows 1, 2, 5, 7, 10", 1, false, {1, 2, 5, 7, 10}},
        {"... with item 100009: row 6 for 7", 1, true, {1, 2, 5, 6, 10}},
        {"weapon: rows 12, 14, 17, 20", 2, false, {0, 2, 5, 8}},
        {"empty slot: nothing merged", 5, false, {}},
    };
    m_Request.m_nMenuClass = 1;
    m_Request.m_dwItemMenuType = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backpack->PutItem(7, c.holdsKey ? 100009 : 0, 1);
        m_Request.m_nItemSlot = c.slot;
        int32_t states[KOrvansWindowManager::kItemPopMenuSize];
        for (int32_t& s : states) s = -1;
        m_pWindows->CheckItemPopMenuShow(m_Request, states);
        std::vector<int32_t> greyed;
        for (int32_t i = 0; i < KOrvansWindowManager::kItemPopMenuSize; ++i)
            if (states[i] == 2) greyed.push_back(i);
        EXPECT_EQ(greyed, c.greyed);
    }
}

TEST_F(PopupMenuBuildTest, TheStateWindowsSelfMenuShowsTheTeamsRulesAndItsChoiceChangesThem) {
    Sent();  // the bridge opens before anything is sent
    m_pMain->m_strName = KBasicString(u"Hero");
    CTeamManager* team = CTeamManager::Instance();
    team->m_bInTeam = 1;
    team->m_bLeader = 1;
    team->SetMemberIds({77, 2});
    team->m_byPickupType = 1;
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
    UI().Manager()->InitPopupMenu();
    auto* state = static_cast<KOrvanStateDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 300, 120, 2, 0, 1));
    ASSERT_NE(state, nullptr);
    state->InitWindow();
    auto* menu = static_cast<KMenuItemData*>(state->m_pMenuData);
    ASSERT_NE(menu, nullptr);
    std::map<int32_t, SMenuItem*> items;
    const auto walk = [&items](SMenuItem* item, auto&& self) -> void {
        for (int32_t i = 0; i < item->m_vecChildren.Count(); ++i) {
            if (item->m_vecChildren[i]->m_nCmdID) items[item->m_vecChildren[i]->m_nCmdID] = item->m_vecChildren[i];
            self(item->m_vecChildren[i], self);
        }
    };
    walk(menu->GetRoot(), walk);
    // The team's pick-up rule 1 is checked, the entries name the player.
    ASSERT_EQ(items.count(13), 1u);
    EXPECT_EQ(items[13]->m_nCheckState, 2);
    ASSERT_EQ(items.count(14), 1u);
    EXPECT_EQ(std::u16string(items[14]->m_strName.View()), u"Hero");

    // The right click in a team opens it at the mouse, owned by the window.
    KPopupMenu* popup = UI().Manager()->m_pPopupMenu;
    ASSERT_NE(popup, nullptr);
    state->OnRButtonUp(KPoint{0, 0}, KPoint{40, 30});
    EXPECT_FALSE(popup->IsHidden());
    EXPECT_EQ(popup->m_pOwner, static_cast<void*>(state));

    // Choosing pick-up rule 2 asks the team for it (22/60); other commands
    // of the window are not menu choices.
    Sent().Clear();
    EXPECT_EQ(state->OnCommand(eCmd_MenuItem, reinterpret_cast<intptr_t>(items[14])), 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 22);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 60);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 2);
    EXPECT_EQ(state->OnCommand(eCmd_MenuItem, 0), 0);
    EXPECT_EQ(state->OnCommand(eCmd_LClick, reinterpret_cast<intptr_t>(items[14])), 0);
    UI().Manager()->DestroyKDialog(state);
    team->m_bInTeam = 0;
    team->m_bLeader = 0;
    team->SetMemberIds({});
}

}  // namespace
