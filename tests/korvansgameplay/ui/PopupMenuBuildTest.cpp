// The player and item context menus built from the pop-up tables' states:
// which entries, their commands, greyed forms, checks and parameters.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "engine/SysFunctionManager.h"
#include "mail/MarriageManager.h"
#include "pawn/KPlayerBase.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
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
    team->m_vecMemberIds = {1, 2, 3, 4, 5};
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
    team->m_vecMemberIds = {1, 2};
    m_Request.m_byTargetOnline = 1;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    items = Commands();
    for (int32_t cmd : {1, 2, 5, 6, 8, 9, 19}) {
        ASSERT_EQ(items.count(cmd), 1u) << cmd;
        EXPECT_EQ(items[cmd]->m_nEnableState, 1) << cmd;
    }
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
    m_pWindows->m_pfnBackpackItemClass = [](int32_t slot) { return slot == 4 ? 511 : 3; };
    m_Request.m_nItemSlot = 4;
    m_pWindows->CommonUpdatePopupMenu(m_Request);
    EXPECT_EQ(Commands().count(11), 1u);
    m_pWindows->m_pfnBackpackItemClass = nullptr;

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

}  // namespace
