// The backpack window's item actions: which window a double click hands the
// item to, use and its refusals, the use test without a window, destroy,
// split through the calculator, crystallize and the empty experience key
// boxes, the keypad request and answer, hand-overs and their log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ui/KDragDrop.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "pawn/StallItem.h"
#include "items/RentManager.h"
#include "pawn/KPlayerBase.h"
#include "pvp/PVPManager.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/PlayerTradeState.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class ActionsMainPlayer : public KPlayerBase {
public:
    ActionsMainPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    ~ActionsMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Texts shown as "s<id>"; 18934 and 19264 name the item.
const int kActionTextIds[] = {1265,  2206,  2802,  2824,  18267, 18886, 18892, 18934,
                              18938, 19202, 19264, 50043, 50045, 50061, 50082};

const std::string kActionsCalculatorLayout =
    R"(<Layout><Dialog Class="KOrvanCalculateDlg" Width="220" Height="260">)"
    R"(<Child Kind="KButton" X="190" Y="4" Width="20" Height="20"/>)" + [] {
        std::string buttons;
        for (int i = 0; i < 16; ++i) buttons += R"(<Child Kind="KButton" X="10" Y="100" Width="40" Height="24"/>)";
        return buttons;
    }() + R"(<Child Kind="KWindowBase" X="0" Y="0" Width="1" Height="1"/></Dialog></Layout>)";

constexpr uint32_t kActNoRecord = 777;
constexpr uint32_t kActPotion = 60, kActStallPotion = 61, kActSword = 62, kActFree = 63, kActStallClass = 64, kActOddClass = 65;

class BackpackActionsTest : public GameTestFixture {
public:
    ~BackpackActionsTest() noexcept override {}

protected:
    BackpackActionsTest()
        : m_Tree("backpackactions"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id : kActionTextIds) {
            // 19264 is a kept centre text by its entry: its repair line is
            // shown as a system chat line whatever the entry says.
            base += std::to_string(id) + (id == 19264 ? "\tx\t2\t0\n" : "\tx\t0\t0\n");
            home += std::to_string(id) + "\ts" + std::to_string(id) + (id == 18934 || id == 19264 ? " %s" : "") + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        // Groups by kind >> 8 large enough for every window of the table.
        UI().Layouts({{8, 24, 16, 64, 24, 16, 8, 8, 16, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pItems->m_arrpEquipmentAttr.resize(kItemIdSlots);
        Singletons().Fresh<CRentManager>();
        Singletons().Fresh<CPVPManager>();
        Singletons().Fresh<CGuildManager>();
        m_Main.SetPlayerLev(28);
        m_Main.m_byCharType = 2;
        m_Main.SetCareer(3);
        m_Main.GetItemAreaMain()->SetMaxArea(140);
        Add(kActPotion, 300);
        Add(kActStallPotion, 300);
        Add(kActSword, 5);
        Add(kActFree, 213);
        Add(kActStallClass, 503);
        Add(kActOddClass, 150);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
        Sent().Clear();  // the bridge is open from here on
    }

    SITEMATTR* Add(uint32_t id, uint16_t itemClass) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = 8;
        attr->pbCareer[0] = 1;
        attr->byMaxStack = 20;
        attr->dwSystemFunctionFlag = uint32_t(ESFF_Pushable);
        attr->strItemName = u"Thing";
        SITEMATTR* raw = attr.get();
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return raw;
    }
    CItemAreaMain& Area() { return *m_Main.GetItemAreaMain(); }
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        for (size_t i = m_nChatMark; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        return out;
    }
    // Later ChatLines start after the lines shown so far.
    void MarkChat() { m_nChatMark = KOrvansWindowManager::s_pChannelSetDlg->Lines().size(); }
    KDialogBase* Window(uint16_t kind, const char16_t* className = nullptr) {
        if (KDialogBase* dialog = UI().Manager()->GetDialog(kind)) return dialog;
        if (className) return UI().Manager()->CreateKDialog(className, 0, 0, 10, 10, 3, 1, 1);
        return UI().Dialog(kind, 0, 0, 10, 10, 3, 1);
    }
    KOrvanCalculatorBase* Calculator() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), kActionsCalculatorLayout);
        return made.size() == 1 ? dynamic_cast<KOrvanCalculatorBase*>(made[0]) : nullptr;
    }
    static SSentGameMessage UseRequest(uint8_t slot, uint32_t id) {
        return {3, eMainFuncType_Backpack, 8,
                {1, slot, 0, 17, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)}};
    }
    static SPopupCallbackData Answer(int32_t ok, int32_t number, const std::u16string& text = u"") {
        SPopupCallbackData data;
        data.nResult = ok;
        data.nNumber = number;
        data.SetText(KBasicString(text.c_str()));
        return data;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    ActionsMainPlayer m_Main;
    MainPlayerScope m_MainScope{&m_Main};
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    size_t m_nChatMark = 0;
};

// What one action did, in a few words: the requests sent, the chat lines,
// the seams reached, the shop's sale slot.
std::string Outcome(const std::vector<SSentGameMessage>& sent, const std::vector<std::u16string>& chat,
                    const KLogCapture& log, const KOrvanNPCTradeDlg* shop) {
    std::string out;
    for (const SSentGameMessage& m : sent)
        out += "sent " + std::to_string(m.mainType) + "/" + std::to_string(m.byCmdType) + ";";
    for (const std::u16string& line : chat) out += std::string(line.begin(), line.end()) + ";";
    for (const std::u16string& line : log.Messages()) {
        const size_t at = line.find(u" not built yet");
        if (at != std::u16string::npos) out += "seam " + std::string(line.begin(), line.begin() + ptrdiff_t(at)) + ";";
    }
    if (shop && shop->m_unSaleItemID) out += "sell " + std::to_string(shop->m_bySaleSlot) + ";";
    return out;
}

TEST_F(BackpackActionsTest, ADoubleClickGoesToTheFirstShownItemWindowElseTheItemIsUsed) {
    ASSERT_NE(m_pBackpack, nullptr);
    Area().PutItem(2, kActPotion, 3);
    Area().PutItem(25, kActStallPotion, 1);
    auto* shop = dynamic_cast<KOrvanNPCTradeDlg*>(Window(KOrvanNPCTradeDlg::kKind, u"KOrvanNPCTradeDlg"));
    ASSERT_NE(shop, nullptr);
    Window(KOrvanStorageMainDlg::kKind, u"KOrvanStorageMainDlg");
    m_Main.CreateStallItemList();
    m_Main.TradeState().m_byStallSize = 5;
    SStallItem stalled;
    stalled.sItem.SetItemID(kActStallPotion);
    m_Main.S2CStallUpdateOne(0, stalled);
    struct Row {
        std::vector<uint16_t> shown;
        int32_t state;
        int32_t slot;
        std::string outcome;
    } rows[] = {
        {{}, 0, 2, "sent 46/8;"},
        {{1033, 1283}, 0, 2, ""},  // the storage first (it has no owner here: takes nothing), not the shop
        {{1283, 770}, 0, 2, "sell 2;"},
        {{770, 769}, 0, 2, ""},  // the repair window first (a plain window here: takes nothing)
        {{769, 801}, 0, 2, ""},  // the merge window first (a plain window here: takes nothing)
        {{801, 800}, 0, 2, ""},  // the punch window first (a plain window here: takes nothing)
        {{800, 803}, 0, 2, ""},  // the mount window before the dismount window
        {{803, 773}, 0, 2, ""},  // the dismount window before the manufacture window
        {{773}, 0, 2, ""},  // the manufacture window takes it (none of that class here)
        {{804}, 0, 2, ""},  // identify takes items only with auto-put on
        {{808}, 0, 2, ""},  // the siege window (a plain window here: takes nothing)
        {{1280}, 11, 25, "s2824;"},       // stalling: the item is up for sale
        {{1280}, 11, 2, "sent 46/8;"},    // stalling: another item is used
        {{1280}, 11, 7, ""},              // stalling: an empty slot
        {{1280, 774}, 0, 2, ""},          // not stalling: a drop onto the stall (no page window here)
        {{1290, 774}, 0, 2, ""},
        {{774}, 0, 2, ""},  // the decompose window (a plain window here: takes nothing)
        {{1282, 806}, 0, 2, ""},          // a trade between players takes nothing
        {{266}, 0, 2, "sent 46/8;"},  // a plain window: the feed window declines, the item goes on
        {{272}, 0, 25, "sent 46/8;"},     // page 1 is not the page inside: falls through
        {{806}, 0, 2, ""},  // the lowering window takes it (a plain window here: takes nothing)
        {{807}, 0, 2, ""},  // the grow windows take it (none of that class here)
        {{812}, 0, 2, ""},
    };
    for (const Row& row : rows) {
        std::vector<KDialogBase*> opened;
        for (uint16_t kind : row.shown) {
            KDialogBase* w = Window(kind);
            ASSERT_NE(w, nullptr) << kind;
            w->ShowWindow(1 << 4, 0);
            w->m_bHidden = 0;
            opened.push_back(w);
        }
        m_Main.m_nPlayerStateId = row.state;
        m_Main.m_bConfirmBoxOpen = 0;
        shop->m_unSaleItemID = 0;
        Sent().Clear();
        MarkChat();
        KLogCapture log;
        m_pBackpack->OnDBClickItem4Real(row.slot);
        std::vector<SSentGameMessage> sent;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType != eMainFuncType_NPCTrade) sent.push_back(m);
        EXPECT_EQ(Outcome(sent, ChatLines(), log, shop), row.outcome) << row.shown.front() << " slot " << row.slot;
        for (KDialogBase* w : opened) w->m_bHidden = 1;
    }
}

// The life-skill input window's step asks the grid with the icon index as
// the click carried it: an item on another page than the one inside is
// outside 0-19 there by design, so its refusal is no layout fault and writes
// no WARNING; the double click goes on and uses the item.
TEST_F(BackpackActionsTest, ADetachedPagesItemPassesTheLifeSkillWindowWithoutALogLine) {
    Area().PutItem(25, kActStallPotion, 1);
    KDialogBase* input = Window(272);
    ASSERT_NE(input, nullptr);
    input->m_bHidden = 0;
    Sent().Clear();
    KLogCapture log;
    m_pBackpack->OnDBClickItem4Real(25);
    EXPECT_FALSE(log.Contains(u"AskDragData() icon index"));
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 46);
    input->m_bHidden = 1;
    // A drag asked of the grid outside that step still names the fault.
    SDragData refused;
    EXPECT_EQ(m_pBackpack->AskDragData(25, &refused), 0);
    EXPECT_TRUE(log.Contains(u"AskDragData() icon index"));
}

TEST_F(BackpackActionsTest, UseRefusesBadSlotsStatesAndForbiddenPagesAndEquipsEquipment) {
    Area().PutItem(2, kActPotion, 3);
    Area().PutItem(3, kActSword, 1);
    Area().PutItem(4, kActFree, 1);
    Area().PutItem(5, kActNoRecord, 1);
    Area().PutItem(21, kActPotion, 1);
    struct Case {
        const char* name;
        int32_t slot;
        uint64_t forbidden;  // command bits the state forbids
        int32_t forbidPage;  // -1 none
        std::string outcome;
    } cases[] = {
        {"an item", 2, 0, -1, "sent 46/8;"},
        {"past the backpack", 140, 0, -1, ""},
        {"an empty slot", 7, 0, -1, ""},
        {"no record", 5, 0, -1, ""},
        {"the state refuses", 2, 1u << 8, -1, "s18267;"},
        {"class 213 skips the state", 4, 1u << 8, -1, "sent 46/8;"},
        {"a forbidden page", 21, 0, 1, "s50061;"},
        {"equipment", 3, 0, -1, "sent 46/8;"},
    };
    for (const Case& c : cases) {
        m_Main.m_qwForbiddenCommands = c.forbidden;
        for (auto& page : m_pItems->m_arrbPackForbid) page = 0;
        if (c.forbidPage >= 0) m_pItems->m_arrbPackForbid[size_t(c.forbidPage)] = 1;
        m_Main.m_bConfirmBoxOpen = 0;
        Sent().Clear();
        MarkChat();
        KLogCapture log;
        m_pBackpack->m_nSelectRealIndex = c.slot;
        m_pBackpack->OnUsingItem4Real(c.slot);
        EXPECT_EQ(Outcome(Sent().Sent(), ChatLines(), log, nullptr), c.outcome) << c.name;
        if (c.outcome.rfind("sent", 0) == 0) EXPECT_EQ(m_pBackpack->m_nSelectRealIndex, -1) << c.name;
    }
    // With a mouse item-select mode on, nothing happens at all.
    m_Main.m_qwForbiddenCommands = 0;
    KOrvansWindowManager::Instance()->m_bManualRepairSelectMode = 1;
    Sent().Clear();
    m_pBackpack->OnUsingItem4Real(2);
    EXPECT_TRUE(Sent().Sent().empty());
    KOrvansWindowManager::Instance()->m_bManualRepairSelectMode = 0;
}

TEST_F(BackpackActionsTest, UseWhileStallingLetsClass503SkipTheStateCheck) {
    Area().PutItem(2, kActStallClass, 1);
    m_Main.m_qwForbiddenCommands = 1u << 8;
    MarkChat();
    m_pBackpack->OnUsingItem4Real(2);
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"s18267"});
    MarkChat();
    m_pBackpack->OnUsingItemInStall4Real(2);
    EXPECT_TRUE(ChatLines().empty());
    // Stalling, the page test comes before the slot test.
    m_pItems->m_arrbPackForbid[0] = 1;
    MarkChat();
    m_pBackpack->OnUsingItemInStall4Real(7);
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"s50061"});
    MarkChat();
    m_pBackpack->OnUsingItem4Real(7);
    EXPECT_TRUE(ChatLines().empty());
}

// The use's index note is for an index past the backpack only; a negative
// index, like an empty slot, ends at the slot step with its own note, in
// either form of the use.
TEST_F(BackpackActionsTest, OnlyAnIndexPastTheBackpackGetsTheIndexNote) {
    DebugLevel().Show(true);
    struct Case {
        int32_t slot;
        std::u16string note;
    } const cases[] = {
        {140, u"Debug: OnUsingItem4Real() nRealIndex ERROR"},
        {7, u"Debug: OnUsingItem4Real() NotFound ERROR"},
        {-1, u"Debug: OnUsingItem4Real() NotFound ERROR"},
        {-45, u"Debug: OnUsingItem4Real() NotFound ERROR"},
    };
    for (bool stalling : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stalling ? "stalling, slot " : "slot ") + std::to_string(c.slot));
            Sent().Clear();
            MarkChat();
            if (stalling) m_pBackpack->OnUsingItemInStall4Real(c.slot);
            else m_pBackpack->OnUsingItem4Real(c.slot);
            EXPECT_EQ(ChatLines(), std::vector<std::u16string>{c.note});
            EXPECT_TRUE(Sent().Sent().empty());
        }
}

// A double click turned into a drop onto the stall setup or portable trade
// window: an index that names no icon of the page shown inside (here a
// negative one) is refused by the icon ask, with the handler's note.
TEST_F(BackpackActionsTest, ADropByDoubleClickNamingNoIconEndsWithItsNote) {
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanBackpackSubDlg1", 0, 0, 10, 10, 3, 1, 1), nullptr);
    DebugLevel().Show(true);
    struct Case {
        uint16_t kind;
        std::u16string note;
    } const cases[] = {
        {1280, u"KOrvanBackpackMainDlg::OnStallDBClick4Real()1 AskDragData"},
        {1290, u"KOrvanBackpackMainDlg::OnPortableTradeDBClick4Real()1 AskDragData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(Window(c.kind), nullptr);
        MarkChat();
        KLogCapture log;
        if (c.kind == 1280) m_pBackpack->OnStallDBClick4Real(-1);
        else m_pBackpack->OnPortableTradeDBClick4Real(-1);
        const std::vector<std::u16string> lines = ChatLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.note), lines.end());
        EXPECT_TRUE(log.Contains(u"KOrvanBackpackMainDlg::AskDragData() icon index")) << log.Dump();
    }
}

// A blocked use shows the same debug text whichever form the use took.
TEST_F(BackpackActionsTest, ABlockedUseShowsTheSameDebugTextStallingOrNot) {
    Area().PutItem(2, kActStallClass, 1);
    m_pItems->SetBlockNonStateItem(1);
    DebugLevel().Show(true);
    for (bool stalling : {false, true}) {
        SCOPED_TRACE(stalling ? "stalling" : "plain");
        Sent().Clear();
        MarkChat();
        if (stalling) m_pBackpack->OnUsingItemInStall4Real(2);
        else m_pBackpack->OnUsingItem4Real(2);
        EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"Debug: OnUsingItem4Real() NonStateBlock"});
        EXPECT_TRUE(Sent().Sent().empty());
    }
    m_pItems->SetBlockNonStateItem(0);
}

TEST_F(BackpackActionsTest, TheUseTestAnswersWithoutAWindow) {
    Area().PutItem(2, kActPotion, 1);
    Area().PutItem(4, kActFree, 1);
    Area().PutItem(21, kActPotion, 1);
    struct Case {
        int32_t slot;
        uint64_t forbidden;
        int32_t forbidPage;
        int32_t block;
        int32_t expected;
    } cases[] = {
        {2, 0, -1, 0, 0},       {-1, 0, -1, 0, -1},     {140, 0, -1, 0, -1}, {7, 0, -1, 0, -1},
        {2, 1u << 8, -1, 0, -1}, {4, 1u << 8, -1, 0, 0}, {2, 0, -1, 1, -1},   {21, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        m_Main.m_qwForbiddenCommands = c.forbidden;
        for (auto& page : m_pItems->m_arrbPackForbid) page = 0;
        if (c.forbidPage >= 0) m_pItems->m_arrbPackForbid[size_t(c.forbidPage)] = 1;
        m_pItems->m_bBlockNonStateItem = c.block;
        EXPECT_EQ(KOrvanBackpackMainDlg::CheckUsingItem4Real(c.slot), c.expected) << c.slot << " " << c.forbidden;
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(BackpackActionsTest, DestroyAsksThePlayersConfirmationUnlessRefused) {
    Area().PutItem(2, kActPotion, 3);
    struct Case {
        const char* name;
        int32_t slot;
        uint64_t forbidden;
        int32_t attached;
        std::string chat;
        bool box;
    } cases[] = {
        {"destroying forbidden", 2, 1u << 6, 0, "s50043;", false},
        {"another window attached", 2, 0, 1, "", false},
        {"an empty slot", 9, 0, 0, "", false},
        {"an item", 2, 0, 0, "", true},
    };
    for (const Case& c : cases) {
        m_Main.m_qwForbiddenCommands = c.forbidden;
        m_Main.m_bConfirmBoxOpen = 0;
        m_pBackpack->SetAttachDialog(c.attached);
        MarkChat();
        KLogCapture log;
        m_pBackpack->OnDropItem4Real(c.slot);
        EXPECT_EQ(Outcome({}, ChatLines(), log, nullptr), c.chat) << c.name;
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, c.box ? 1 : 0) << c.name;
        if (c.slot == 9) EXPECT_TRUE(log.Contains(u"OnDropItem4Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9"));
    }
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo(), (KOrvanBackpackMainDlg::SConfirmItemInfo{2, 3, 0, kActPotion}));
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(BackpackActionsTest, SplitOffersOneLessThanTheStackAndSendsTheAnswerForTheSelectedSlot) {
    KOrvanCalculatorBase* calculator = Calculator();
    ASSERT_NE(calculator, nullptr);
    Area().PutItem(2, kActPotion, 2);
    Area().PutItem(3, kActPotion, 9);
    m_pBackpack->m_nSelectRealIndex = 2;
    m_pBackpack->OnCutItem4Real(2);
    EXPECT_EQ(calculator->m_nMaxValue, 1);
    EXPECT_EQ(calculator->m_pCallbackOwner, m_pBackpack);
    EXPECT_EQ(m_pBackpack->m_strCalculatorPrompt.View(), u"s19202");
    EXPECT_FALSE(calculator->IsHidden());

    struct Case {
        const char* name;
        int32_t selected;
        int32_t ok;
        int32_t number;
        std::vector<SSentGameMessage> sent;
        const char16_t* box;  // the plain box's text, or null
    } cases[] = {
        {"cancelled", 3, 0, 4, {}, nullptr},
        {"zero", 3, 1, 0, {}, u"s2802"},
        {"no selection", -1, 1, 4, {}, nullptr},
        {"the whole stack", 3, 1, 9, {}, nullptr},
        {"a negative count", 3, 1, -3, {}, nullptr},
        {"four of nine", 3, 1, 4, {{3, eMainFuncType_Backpack, 4, {3, 4, 0, 0, kActPotion, 0, 0, 0}}}, nullptr},
    };
    for (const Case& c : cases) {
        UI().Manager()->CloseMsgBox();
        Sent().Clear();
        m_pBackpack->m_nSelectRealIndex = c.selected;
        const SPopupCallbackData answer = Answer(c.ok, c.number);
        KOrvanBackpackMainDlg::OnCutCalculatorCallBack(m_pBackpack, &answer, int32_t(sizeof(answer)));
        std::vector<SSentGameMessage> sent;
        for (const SSentGameMessage& m : Sent().Sent()) sent.push_back(m);
        if (c.sent.empty()) EXPECT_TRUE(sent.empty()) << c.name;
        else {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0].mainType, eMainFuncType_Backpack) << c.name;
        }
        KMessageBox* box = Box();
        const bool shown = box && !box->IsHidden();
        EXPECT_EQ(shown, c.box != nullptr) << c.name;
    }
    // With splitting switched off nothing opens.
    calculator->m_bHidden = 1;
    m_pBackpack->m_bCanCut = 0;
    m_pBackpack->OnCutItem4Real(3);
    EXPECT_TRUE(calculator->IsHidden());
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"s50082"});
}

TEST_F(BackpackActionsTest, CrystallizeAndTheEmptyExperienceKeyOpenOneConfirmationAtATime) {
    Area().PutItem(2, kActPotion, 1);
    m_pBackpack->OnCrystalize4Real(2);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->m_wCallBackTag, KOrvanBackpackMainDlg::kBoxCrystalize);
    ASSERT_EQ(Box()->m_nDataSize, 4);
    EXPECT_EQ(Box()->m_pData[0], 2);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    // A second request while the box is open does nothing; the key says so.
    m_pBackpack->OnCrystalize4Real(2);
    m_pBackpack->OnUseEmptyExpKey4Real(2);
    EXPECT_EQ(Box()->m_wCallBackTag, KOrvanBackpackMainDlg::kBoxCrystalize);
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"s18886"});
    m_Main.m_bConfirmBoxOpen = 0;
    m_pBackpack->OnUseEmptyExpKey4Real(2);
    EXPECT_EQ(Box()->m_wCallBackTag, KOrvanBackpackMainDlg::kBoxUseEmptyExpKey);
    ASSERT_EQ(Box()->m_nDataSize, 8);
    EXPECT_EQ(std::vector<uint8_t>(Box()->m_pData, Box()->m_pData + 8),
              (std::vector<uint8_t>{2, 1, 0, 0, uint8_t(kActPotion), 0, 0, 0}));
    EXPECT_EQ(m_pItems->GetItemFunctionUseItemIndex(), 2);
    EXPECT_EQ(m_pItems->GetItemFunctionUseItemID(), int32_t(kActPotion));
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(BackpackActionsTest, TheKeypadCodeGoesOnlyWithTheRememberedItemAndInPrintableAscii) {
    Area().PutItem(2, kActPotion, 1);
    Area().PutItem(3, kActFree, 1);
    m_pBackpack->OnItemKeyPadFunc4Real(2);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 15, {0, 0, 0, 0}}}));
    std::vector<uint8_t> expected = {0, 0, 2, 0, uint8_t(kActPotion), 0, 0, 0};
    const std::string first17 = "ABCDEFGHIJKLMNOPQ";
    for (char ch : first17) expected.push_back(uint8_t(ch));
    expected.insert(expected.end(), 3, 0);
    struct Case {
        const char* name;
        std::u16string text;
        uint32_t slotItem;  // what slot 2 holds when the answer comes (0 empty)
        bool sent;
        bool box;
    } cases[] = {
        {"twenty characters: the first 17", u"ABCDEFGHIJKLMNOPQRST", kActPotion, true, false},
        {"empty", u"", kActPotion, false, true},
        {"a control character", u"AB\tC", kActPotion, false, true},
        {"above ASCII", u"AB\u00e9C", kActPotion, false, true},
        {"the slot emptied", u"1234", 0, false, false},
        {"another item in the slot", u"1234", kActFree, false, false},
    };
    for (const Case& c : cases) {
        Area().EraseAll();
        if (c.slotItem) Area().PutItem(2, c.slotItem, 1);
        UI().Manager()->CloseMsgBox();
        Sent().Clear();
        KLogCapture log;
        const SPopupCallbackData answer = Answer(1, 0, c.text);
        KOrvanBackpackMainDlg::OnItemKeyPadCallBack(nullptr, &answer, int32_t(sizeof(answer)));
        if (c.sent) EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 6, expected}})) << c.name;
        else EXPECT_TRUE(Sent().Sent().empty()) << c.name;
        const bool shown = Box() && !Box()->IsHidden();
        EXPECT_EQ(shown, c.box) << c.name;
    }
}

TEST_F(BackpackActionsTest, HandOversOfAMissingSlotLogTheirLineAtTheirLevel) {
    struct Case {
        void (KOrvanBackpackMainDlg::*handler)(int32_t);
        const char16_t* line;
        int level;
    } cases[] = {
        {&KOrvanBackpackMainDlg::OnItemPunch4Real, u"OnItemPunch4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n",
         LOG_NOTICE},
        {&KOrvanBackpackMainDlg::OnItemMount4Real, u"OnItemMount4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n",
         LOG_NOTICE},
        {&KOrvanBackpackMainDlg::OnSiegeItemManufact4Real,
         u"OnSiegeItemManufact4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n", LOG_ERROR},
        {&KOrvanBackpackMainDlg::OnSelectGWUpgradeItem,
         u"OnSelectGWUpgradeItem()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n", LOG_ERROR},
        {&KOrvanBackpackMainDlg::OnRepairEquip4Real,
         u"OnRepairEquip4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n", LOG_NOTICE},
        {&KOrvanBackpackMainDlg::OnCutItem4Real, u"OnCutItem4Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n",
         LOG_NOTICE},
        {&KOrvanBackpackMainDlg::OnGuildTip44Real,
         u"OnGuildTip44Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=9\n", LOG_NOTICE},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        // The window from a local: a call through a member function pointer
        // whose object is read from a member in place is miscompiled by the
        // undefined-behaviour sanitizer of g++ 12 (docs/build.md, "The
        // sanitizer build").
        KOrvanBackpackMainDlg* backpack = m_pBackpack;
        (backpack->*c.handler)(9);
        bool found = false;
        for (const KLogCaptureEntry& e : log.Entries())
            if (std::u16string_view(e.message) == c.line) {
                found = true;
                EXPECT_EQ(e.level, c.level);
            }
        EXPECT_TRUE(found) << std::string(c.line, c.line + 20);
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(BackpackActionsTest, RepairOfAnEquipmentThatNeedsNoneSaysSoAndAMissingRecordLogs) {
    Area().PutItem(2, kActNoRecord, 1);
    KLogCapture log;
    m_pBackpack->OnRepairEquip4Real(2);
    EXPECT_TRUE(log.Contains(u"OnRepairEquip4Real() GetItemData Fail!! ID=" + std::u16string(u"777")));
    // An equipment that wears nothing: string 19264 with its name, as a
    // system chat line (its entry would make the id's message a centre text).
    auto equip = std::make_unique<SEQUIPMENTATTR>();
    equip->unItemID = kActSword;
    equip->bNoConsume2 = 1;
    m_pItems->m_arrpEquipmentAttr[kActSword] = std::move(equip);
    Area().PutItem(3, kActSword, 1);
    m_pBackpack->OnRepairEquip4Real(3);
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"s19264 Thing"});
}

TEST_F(BackpackActionsTest, AClickReportsOnlyAnUnknownClass) {
    Area().PutItem(2, kActOddClass, 1);
    Area().PutItem(3, kActPotion, 1);
    DebugLevel().Show(true);
    m_pBackpack->OnGuildTip44Real(3);
    EXPECT_TRUE(ChatLines().empty());
    m_pBackpack->OnGuildTip44Real(2);
    EXPECT_EQ(ChatLines(), std::vector<std::u16string>{u"OnGuildTip44Real() wClassify=150"});
}

}  // namespace
