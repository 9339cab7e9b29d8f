#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "guild/GuildManager.h"
#include "items/CompItemData.h"
#include "mail/MarriageManager.h"
#include "pawn/KPlayerBase.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"
#include "WindowTestSupport.h"

namespace {

const char* const kPopupPlayerFiles[5] = {"TeamPopMenu.KDat", "GuildPopMenu.KDat", "BlackPopMenu.KDat",
                                          "InfluencePopMenu.KDat", "PlayerUIPopMenu.KDat"};
const char* const kPopupItemFiles[2] = {"ItemPopMenu.KDat", "ItemUIPopMenu.KDat"};

// A player row: id, note, 32 states (all `fill`, with the changes given).
std::string PopupPlayerRow(int32_t id, int32_t fill, std::vector<std::pair<int, int>> changes = {}) {
    std::array<int, 32> states;
    states.fill(fill);
    for (auto [position, value] : changes) states[size_t(position)] = value;
    std::string row = std::to_string(id) + "\tnote";
    for (int s : states) row += "\t" + std::to_string(s);
    return row + "\n";
}

class PopupMenuTableTest : public GameTestFixture {
protected:
    PopupMenuTableTest() : m_Tree("popup") {
        for (const char* file : kPopupPlayerFiles) m_Files[std::string("RiriData/ClientSide1/PopupMenu/") + file] = "";
        for (const char* file : kPopupItemFiles) m_Files[std::string("RiriData/ClientSide1/PopupMenu/") + file] = "";
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
    }
    void Set(const char* file, const std::string& text) { m_Files[std::string("RiriData/ClientSide1/PopupMenu/") + file] = text; }
    int Load() {
        for (const auto& [path, text] : m_Files)
            GameTreeWriter::WriteFileBytes(m_Tree.Path(path), text.empty() ? GameTreeWriter::Bytes{}  // a file without bytes
                                                                           : GameTreeWriter::Utf16TextFromUtf8(text));
        const int player = m_pWindows->InitPlayerPopupMenuTable();
        const int item = m_pWindows->InitItemPopupMenuTable();
        return player != 0 ? player : item;
    }

    ScratchGameTree m_Tree;
    std::map<std::string, std::string> m_Files;
    KOrvansWindowManager* m_pWindows = nullptr;
};

TEST_F(PopupMenuTableTest, MergeRulesHiddenWinsGreyStaysGrey) {
    struct Case {
        int32_t current, row, result;
    };
    for (const Case& c : std::vector<Case>{{-1, 1, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {2, 1, 2}, {2, 0, 0},
                                           {1, 2, 2}, {1, 0, 0}, {2, 2, 2}}) {
        int32_t state = c.current;
        KOrvansWindowManager::MergePopMenuRow(&state, &c.row, 1);
        EXPECT_EQ(state, c.result) << c.current << " + " << c.row;
        state = c.current;
        KOrvansWindowManager::SetPopMenuState(&state, 0, c.row);
        EXPECT_EQ(state, c.result) << c.current << " set " << c.row;
    }
    int32_t state = -1;
    KOrvansWindowManager::SetPopMenuState(&state, 0, 3);  // above 2: ignored
    EXPECT_EQ(state, -1);
    KOrvansWindowManager::MergePopMenuRow(&state, nullptr, 1);
    EXPECT_EQ(state, -1);
}

TEST_F(PopupMenuTableTest, EmptyFilesShowEverything) {
    ASSERT_EQ(Load(), 0);
    std::array<int32_t, 32> player;
    player.fill(-1);
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 6;
    m_pWindows->CheckPlayerPopMenuShow(request, player.data());
    for (int i = 0; i < 32; ++i)
        if (i != 27 && i != 29 && i != 30) EXPECT_EQ(player[size_t(i)], -1) << i;  // the set positions follow their rules
    std::array<int32_t, 12> item;
    item.fill(-1);
    m_pWindows->CheckItemPopMenuShow(SPopupMenuData{}, item.data());
    for (int32_t s : item) EXPECT_EQ(s, -1);
}

TEST_F(PopupMenuTableTest, RowsArePickedByTheSituation) {
    KPlayerBase main;
    main.m_qwObjectId = 77;
    MainPlayerScope mainScope;
    mainScope.Set(&main);
    // Team rows 0 (self, alone) hide position 3; row 1 (another player) greys 4.
    Set("TeamPopMenu.KDat", PopupPlayerRow(0, 1, {{3, 0}}) + PopupPlayerRow(1, 1, {{4, 2}}));
    // The black-list row 1 hides position 5; the place row 6 says 1 everywhere.
    Set("BlackPopMenu.KDat", PopupPlayerRow(0, 1) + PopupPlayerRow(1, 1, {{5, 0}}));
    Set("PlayerUIPopMenu.KDat", PopupPlayerRow(2, 0) + PopupPlayerRow(6, 1));
    ASSERT_EQ(Load(), 0);

    std::array<int32_t, 32> states;
    states.fill(-1);
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 6;  // own name in a chat line
    request.m_dwTargetIdLow = 77;
    m_pWindows->CheckPlayerPopMenuShow(request, states.data());
    EXPECT_EQ(states[3], 0);
    EXPECT_EQ(states[4], 1);
    EXPECT_EQ(states[27], 0);  // no chat-room invitation for oneself

    CBlacksManager::Instance()->AddBlack(99, KBasicString(u"Listed"));
    states.fill(-1);
    request.m_dwTargetIdLow = 99;
    m_pWindows->CheckPlayerPopMenuShow(request, states.data());
    EXPECT_EQ(states[3], 1);
    EXPECT_EQ(states[4], 2);  // greyed, and the later "1" rows keep it grey
    EXPECT_EQ(states[5], 0);
    EXPECT_EQ(states[27], 1);
}

TEST_F(PopupMenuTableTest, BrokenTables) {
    // Rows out of order stop the start; the error names the file and the line.
    struct OrderCase {
        const char* file;
        std::string text;
        std::u16string table;
        std::u16string named;
    };
    const std::vector<OrderCase> orderCases = {
        {"GuildPopMenu.KDat", PopupPlayerRow(1, 1) + PopupPlayerRow(1, 1),
         u"KOrvansWindowManager::InitPlayerPopupMenuTable() error Table[1] nIndexID=1",
         u"..\\RiriData\\ClientSide1\\PopupMenu\\GuildPopMenu.KDat line 2: row id 1 does not follow row id 1\n"},
        {"TeamPopMenu.KDat", PopupPlayerRow(1, 1) + PopupPlayerRow(4, 2) + PopupPlayerRow(2, 1),
         u"KOrvansWindowManager::InitPlayerPopupMenuTable() error Table[0] nIndexID=2",
         u"..\\RiriData\\ClientSide1\\PopupMenu\\TeamPopMenu.KDat line 3: row id 2 does not follow row id 4\n"},
    };
    for (const OrderCase& c : orderCases) {
        SCOPED_TRACE(c.file);
        for (auto& [path, text] : m_Files) text.clear();
        Set(c.file, c.text);
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        KLogCapture log;
        EXPECT_THROW(Load(), const char16_t*);
        EXPECT_TRUE(log.Contains(c.table)) << log.Dump();
        EXPECT_EQ(log.Count(c.named), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(u"(src\\KOrvansWindowManager:382) Fatal error!!")) << log.Dump();
    }
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::u16string line;
    };
    const std::vector<Case> cases = {
        {"too few columns", "TeamPopMenu.KDat", "1\tnote\t1\t1\n", u""},
        {"over-long line", "BlackPopMenu.KDat", PopupPlayerRow(1, 1) + "2\t" + std::string(1100, 'x') + "\n",
         u"line 2 is longer than 1023 characters"},
        {"item columns", "ItemUIPopMenu.KDat", PopupPlayerRow(1, 1), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [path, text] : m_Files) text.clear();
        Set(c.file, c.text);
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        KLogCapture log;
        EXPECT_EQ(Load(), -1);
        if (!c.line.empty()) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    m_Files.erase("RiriData/ClientSide1/PopupMenu/InfluencePopMenu.KDat");
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide1/PopupMenu/InfluencePopMenu.KDat"));
    for (auto& [path, text] : m_Files) text.clear();
    m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
    EXPECT_EQ(Load(), -1);  // a missing file
}

TEST_F(PopupMenuTableTest, RowsAreFoundByIdAndItemMenusByType) {
    Set("ItemUIPopMenu.KDat", "3\tshop\t1\t1\t0\t1\t1\t1\t1\t1\t1\t1\t2\t1\n");
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(m_pWindows->GetPlayerPopMenuShow(5, 0), nullptr);
    EXPECT_EQ(m_pWindows->GetItemPopMenuShow(2, 3), nullptr);
    ASSERT_NE(m_pWindows->GetItemPopMenuShow(1, 3), nullptr);
    std::array<int32_t, 12> states;
    states.fill(-1);
    SPopupMenuData request;
    request.m_dwItemMenuType = 3;
    m_pWindows->CheckItemPopMenuShow(request, states.data());
    EXPECT_EQ(states[2], 0);
    EXPECT_EQ(states[10], 2);
    EXPECT_EQ(states[0], 1);
}

// The steps that read the target in the world: a player of the main
// player's guild is a guild mate outside the guild list too, another
// influence picks its row, a target of the same gender greys the proposal;
// the chat-room invitation follows the room's administrator and the map's
// instance type, the territory entry the territory map.
TEST_F(PopupMenuTableTest, TheTargetInTheWorldDecidesGuildInfluenceAndProposal) {
    KPlayerBase main, target;
    main.m_qwObjectId = 77;
    main.m_qwGuildID = 500;
    main.m_adwInfluence[0] = 1;
    main.m_byCharType = 2;  // gender bit 0
    target.m_qwObjectId = 88;
    target.m_qwGuildID = 500;
    target.m_adwInfluence[0] = 2;
    target.m_byCharType = 4;
    MainPlayerScope mainScope;
    mainScope.Set(&main);
    SMapData map;
    main.m_pNowMapData = &map;
    CGuildManager* guild = CGuildManager::Instance();
    guild->m_bHasGuild = 1;
    guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    guild->m_pGuildInfo->m_byLevel = 3;
    Switches().Set(FO_ENABLESWEETHEART, 1);
    CMarriageManager::Instance()->m_bSingle = 1;
    // Guild rows 4 (mate) hides 6, 5 (no mate) hides 7; influence rows 1
    // (another) hides 9, 0 (the same) hides 10.
    Set("GuildPopMenu.KDat", PopupPlayerRow(4, -1, {{6, 0}}) + PopupPlayerRow(5, -1, {{7, 0}}));
    Set("InfluencePopMenu.KDat", PopupPlayerRow(0, -1, {{10, 0}}) + PopupPlayerRow(1, -1, {{9, 0}}));
    ASSERT_EQ(Load(), 0);
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 1;  // the world
    request.m_dwTargetIdLow = 88;
    auto check = [&] {
        std::array<int32_t, 32> states;
        states.fill(-1);
        m_pWindows->CheckPlayerPopMenuShow(request, states.data());
        return states;
    };

    // Not in the world: no guild mate, no influence row, no proposal step.
    auto states = check();
    EXPECT_EQ(states[6], -1);
    EXPECT_EQ(states[7], 0);
    EXPECT_EQ(states[9], -1);
    EXPECT_EQ(states[10], -1);
    EXPECT_EQ(states[4], -1);
    EXPECT_EQ(states[30], 2);

    Bridge().BindKActor(88, 0, &target);
    states = check();
    EXPECT_EQ(states[6], 0);
    EXPECT_EQ(states[7], -1);
    EXPECT_EQ(states[9], 0);
    EXPECT_EQ(states[10], -1);
    EXPECT_EQ(states[4], 2) << "single, the same gender";
    target.m_qwGuildID = 501;
    target.m_adwInfluence[0] = 1;
    target.m_byCharType = 5;
    states = check();
    EXPECT_EQ(states[7], 0);
    EXPECT_EQ(states[10], 0);
    EXPECT_EQ(states[4], -1);
    main.m_adwInfluence[1] = 4;  // a second influence word: no influence row
    states = check();
    EXPECT_EQ(states[10], -1);

    // Married (state 3): a proposal to another than the partner is greyed;
    // another marriage state hides it.
    CMarriageManager::Instance()->m_bSingle = 0;
    CMarriageManager::Instance()->m_nMarriageState = 3;
    CMarriageManager::Instance()->m_qwPartnerId = 88;
    EXPECT_EQ(check()[4], -1);
    CMarriageManager::Instance()->m_qwPartnerId = 90;
    EXPECT_EQ(check()[4], 2);
    CMarriageManager::Instance()->m_nMarriageState = 1;
    EXPECT_EQ(check()[4], 0);
    Bridge().UnBind(88, 0);

    // The chat room: usable for its administrator, greyed for a member, and
    // greyed on maps of instance type 1 or 12; the territory entry usable on
    // a map of type 9.
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* room = static_cast<KOrvanChatRoomVirClass*>(
        UI().Manager()->CreateKDialog(u"KOrvanChatRoomDlg", 0, 0, 300, 300, 2, 0, 0));
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(KOrvanChatRoomVirClass::Find(), room);
    main.m_nChatRoomId = 3;
    room->SetNewAdmin(77, KBasicString(u"Me"));
    EXPECT_EQ(check()[27], 1);
    room->SetNewAdmin(12, KBasicString(u"Other"));
    EXPECT_EQ(check()[27], 2);
    room->SetNewAdmin(77, KBasicString(u"Me"));
    for (int32_t type : {1, 12}) {
        map.m_eInstanceType = type;
        EXPECT_EQ(check()[27], 2) << type;
    }
    map.m_eInstanceType = 9;
    states = check();
    EXPECT_EQ(states[27], 1);
    EXPECT_EQ(states[30], 1);
    guild->m_pGuildInfo.reset();
}

// An equipment slot's menu (type 5) needs an item in the slot: an empty
// slot merges nothing, a worn item gets the rows of its menu type.
TEST_F(PopupMenuTableTest, TheEquipmentSlotMenuNeedsAWornItem) {
    Set("ItemUIPopMenu.KDat", "5\tequip\t1\t1\t0\t1\t1\t1\t1\t1\t1\t1\t1\t1\n");
    ASSERT_EQ(Load(), 0);
    KPlayerBase main;
    main.CreateUnfixDBData_NonLogin();
    MainPlayerScope mainScope;
    mainScope.Set(&main);
    SPopupMenuData request;
    request.m_dwItemMenuType = 5;
    request.m_nItemSlot = 6;
    std::array<int32_t, 12> states;
    states.fill(-1);
    m_pWindows->CheckItemPopMenuShow(request, states.data());
    EXPECT_EQ(states[2], -1) << "an empty slot";
    CCompItemData sword;
    sword.SetItemID(10);
    ASSERT_EQ(main.SetDollEquip(6, &sword, 0), 0);
    m_pWindows->CheckItemPopMenuShow(request, states.data());
    EXPECT_EQ(states[2], 0);
    EXPECT_EQ(states[0], 1);
    request.m_nItemSlot = 40;  // no such slot
    states.fill(-1);
    m_pWindows->CheckItemPopMenuShow(request, states.data());
    EXPECT_EQ(states[2], -1);
}

}  // namespace
