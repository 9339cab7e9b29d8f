// The NPC shop window: its list by trade mode and price rate, the page
// tabs and page requests, every buy path with its money check and boxes,
// selling by drop, and the bad input between a click and a buy.
#include <gtest/gtest.h>

#include "guild/GuildManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "ui/KButtonBase.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/PlayerDeityState.h"
#include "ui/EffectUIManager.h"
#include "ui/KDragDrop.h"
#include "ui/KFormattedTextData.h"
#include "ui/KItemPicture.h"
#include "world/NPCManager.h"
#include "base/NpcShopHooks.h"
#include "base/PopupCallbackData.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint16_t kShop = 20;
constexpr uint64_t kNpcObject = 0x1122334455667788ull;

class NPCTradeDlgTest : public GameTestFixture {
public:
    ~NPCTradeDlgTest() noexcept override {}

protected:
    NPCTradeDlgTest()
        : m_Tree("npcshop"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg), m_Main(&m_Player) {
        Region().Set(0);
        Texts(true);
        UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(1000);
        m_pTrade = Singletons().Fresh<CNpcTradeManager>();
        m_Player.InitItem();
        m_Player.GetItemAreaMain()->SetMaxArea(20);
        m_Player.m_nGold = 1000;
        m_Player.m_nSilver = 1000;
        m_pShop = static_cast<KOrvanNPCTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 400, 400, 5, 1, 1));
        // The layout's children: 0-2, ten lines, the scroll bar, five tabs, 19-23.
        auto add = [&](const char16_t* cls) {
            auto* w = static_cast<KWindowBase*>(KObject::CreateObject(cls));
            m_pShop->AttachClientWindow(w);
            return w;
        };
        add(u"KWindowBase");
        add(u"KButtonBase");
        add(u"KWindowBase");
        for (int i = 0; i < 10; ++i) {
            KWindowBase* line = add(u"KSubNPCTradeLine");
            line->InitWindow();
        }
        add(u"KScrollBarBase");
        for (int i = 0; i < 5; ++i) add(u"KButtonBase")->m_nWidth = 40;
        // The title label, the bonus child, the portrait (a picture, as the
        // layout's), the gold and silver icons.
        for (const char16_t* cls : {u"KWindowBase", u"KWindowBase", u"KSimplePicture", u"KWindowBase", u"KWindowBase"})
            add(cls);
        m_pShop->InitWindow();
        m_pShop->m_wNpcTradeID = kShop;
        m_pShop->m_qwNpcObjectID = kNpcObject;
        Sent().Clear();
    }
    // The string table; the tips' debug texts (14179, 14180) only with
    // debugTexts.
    void Texts(bool debugTexts) {
        std::vector<std::pair<int, std::string>> texts = {
            {2100, "not enough money"}, {3031, "Leader"}, {3033, "Elder"}, {6501, "pay %lld silver?"}, {16031, "Deity key goods"}, {16219, "sell it?"}, {18880, "no key shop for you"}, {19055, "binds when bought"}, {20315, "Gold"}, {20316, "Silver"}, {84702, "only for %s"}};
        if (debugTexts) texts.insert(texts.end(), {{14179, "(position %d)"}, {14180, "(line %d)"}});
        std::sort(texts.begin(), texts.end());  // the table's ids rise
        std::string base, home;
        for (const auto& [id, text] : texts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    SITEMATTR& Item(uint32_t id, int32_t price, int32_t silver = 0) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = 200;
        attr->nPrice = price;
        attr->nSilverPrice = silver;
        attr->byMaxStack = 20;
        SITEMATTR& ref = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return ref;
    }
    // Page n (from 1) of the shop with these goods.
    SNPCTRADEPAGE& Page(int n, std::vector<SNPCTRADEITEM> goods) {
        SNPCTRADEPAGELIST& list = m_pTrade->PageListFor(kShop);
        if (list.Count() < n) list.vecPages.resize(size_t(n));
        list.vecPages[size_t(n - 1)] = std::make_unique<SNPCTRADEPAGE>();
        list.vecPages[size_t(n - 1)]->vecItems = std::move(goods);
        return *list.vecPages[size_t(n - 1)];
    }
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    static SSentGameMessage Message(uint8_t main, uint8_t sub, const auto& record) {
        CMessageWriter w;
        record.Write(w);
        return {3, main, sub, w.Bytes()};
    }
    static SSentGameMessage Buy(uint8_t page, uint8_t index, uint8_t count, uint32_t id) {
        return Message(eMainFuncType_NPCTrade, 0, SNPCTRADEREQ{1, page, index, count, id, kNpcObject});
    }
    KSubNPCTradeLine* Line(int i) { return m_pShop->m_apLines[size_t(i)]; }
    // Line i as the layout makes it: its own picture (the icon frame), the
    // goods' item picture, the hover and selection frames and the disabled
    // mask, each with a picture of its own.
    KItemPicture* GiveLineItsChildren(int i) {
        KSubNPCTradeLine* line = Line(i);
        EXPECT_TRUE(GiveBackPicture(line, u"LINE.FRAME", 24, 24));
        auto* icon = static_cast<KItemPicture*>(line->AddClientWindow(u"KItemPicture", 6, 8, 32, 32, 0, 1));
        EXPECT_TRUE(GiveBackPicture(line->AddClientWindow(u"KWindowBase", 0, 0, 161, 50, 0, 1), u"LINE.HOVER", 26, 26));
        EXPECT_TRUE(GiveBackPicture(line->AddClientWindow(u"KWindowBase", 0, 0, 161, 50, 0, 1), u"LINE.SELECT", 26, 26));
        EXPECT_TRUE(GiveBackPicture(line->AddClientWindow(u"KWindowBase", 0, 5, 161, 40, 0, 1), u"LINE.MASK", 26, 26));
        line->InitWindow();
        return icon;
    }
    // The rectangle (left, top, right, bottom) the named picture's tiles cover.
    static std::vector<double> Covered(const EngineTestRenderer& renderer, const char16_t* name) {
        std::vector<double> box;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != name) continue;
            const double right = call.args[2] + call.args[4] * call.args[6];
            const double bottom = call.args[3] + call.args[5] * call.args[7];
            if (box.empty()) box = {call.args[2], call.args[3], right, bottom};
            box = {std::min(box[0], call.args[2]), std::min(box[1], call.args[3]), std::max(box[2], right),
                   std::max(box[3], bottom)};
        }
        for (double& edge : box) edge = std::round(edge * 100.0) / 100.0;  // the tiles' float sums
        return box;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    CNpcTradeManager* m_pTrade = nullptr;
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
    KOrvanNPCTradeDlg* m_pShop = nullptr;
};

TEST_F(NPCTradeDlgTest, TheListShowsPricesAtTheRateAndScrollsByRows) {
    Item(100, 15);
    std::vector<SNPCTRADEITEM> goods;
    for (int i = 0; i < 11; ++i) goods.emplace_back(100, 15, 0, 0, 1);
    Page(1, goods);
    struct Case {
        int32_t rate, goods;
        const char16_t* price;
        int32_t range;
    } const cases[] = {{90, 11, u"13", 1}, {100, 10, u"15", 0}, {150, 1, u"22", 0}, {100, 12, u"15", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems.resize(size_t(c.goods), SNPCTRADEITEM(100, 15, 0, 0, 1));
        m_pShop->m_nPriceRate = c.rate;
        m_pShop->UpdateSaleList();
        EXPECT_EQ(Line(0)->m_strPrice, KBasicString(c.price));
        EXPECT_EQ(m_pShop->m_pScrollBar->m_nRange, c.range);
        EXPECT_FALSE(Line(std::min(c.goods, 10) - 1)->IsHidden());
        if (c.goods < 10) EXPECT_TRUE(Line(c.goods)->IsHidden());
    }
}

TEST_F(NPCTradeDlgTest, APageOfMoreThan255RowsScrollsToItsLastRows) {
    Item(100, 15);
    std::vector<SNPCTRADEITEM> goods(600, SNPCTRADEITEM(100, 15, 0, 0, 1));
    goods[560].unPrice = 77;
    goods[20].unPrice = 33;
    Page(1, goods);
    m_pShop->UpdateSaleList();
    EXPECT_EQ(m_pShop->m_pScrollBar->m_nRange, 295);
    // Row 280 shows goods 560 on the first line, not row 255's (or row 10's).
    m_pShop->OnScrollBarNotify(280);
    EXPECT_EQ(Line(0)->m_strPrice, KBasicString(u"77"));
    m_pShop->OnScrollBarNotify(-3);
    EXPECT_EQ(Line(0)->m_strPrice, KBasicString(u"15"));
    m_pShop->OnScrollBarNotify(10);
    EXPECT_EQ(Line(0)->m_strPrice, KBasicString(u"33"));
}

TEST_F(NPCTradeDlgTest, AKeyShopFollowsTheFirstGoodsOfItsPage) {
    Page(1, {SNPCTRADEITEM(3, 5, 0, 2, 1)});  // a key elf first
    Page(2, {SNPCTRADEITEM(4, 5, 0, 7, 2)});  // a deity key first
    m_pShop->SwitchBonusMode(eNPCTradeMode_DeityKey);
    EXPECT_EQ(m_pShop->m_nLinesPerPage, 8);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    EXPECT_EQ(m_pShop->m_nTradeMode, eNPCTradeMode_KeyElf);
    EXPECT_EQ(Line(0)->m_nTradeMode, eNPCTradeMode_KeyElf);
    m_pShop->m_byCurrentPage = 1;
    m_pShop->UpdateSaleList();
    EXPECT_EQ(m_pShop->m_nTradeMode, eNPCTradeMode_DeityKey);
    EXPECT_EQ(Line(0)->m_nOverlayHeight, 63);
}

// A line's double click buys unless a modifier key (Alt, Ctrl, Shift) is
// held; the mouse buttons' bits of the same input state, set while the
// click itself is under way, do not stop it.
TEST_F(NPCTradeDlgTest, ALineDoubleClickWithAModifierHeldBuysNothing) {
    ASSERT_TRUE(CInputManager::Exists());
    Item(100, 100);
    Page(1, {SNPCTRADEITEM(100, 100, 0, 0, 1)});
    m_pShop->UpdateSaleList();
    struct Case {
        const char* name;
        uint8_t state;
        bool buys;
    };
    const Case cases[] = {
        {"nothing held", 0x00, true},  {"left button down", 0x01, true}, {"right button down", 0x02, true},
        {"middle button down", 0x04, true}, {"Alt", 0x10, false},        {"Ctrl", 0x20, false},
        {"Shift", 0x40, false},        {"Alt and the left button", 0x11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        ValueScope<uint8_t> held(CInputManager::Instance()->m_byInputState, c.state);
        EXPECT_EQ(Line(0)->OnLButtonDBClick(KPoint{}, KPoint{}), 1);
        EXPECT_EQ(Line(0)->m_bSelected, 1);
        if (c.buys)
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, 0, 1, 100)}));
        else
            EXPECT_TRUE(Sent().Sent().empty());
    }
}

TEST_F(NPCTradeDlgTest, ADoubleClickBuysTheLineOnceTheMoneySuffices) {
    Item(100, 100);
    Item(101, 300);
    Page(1, {SNPCTRADEITEM(100, 100, 0, 0, 1), SNPCTRADEITEM(101, 300, 0, 0, 1)});
    m_pShop->UpdateSaleList();
    m_Player.m_nGold = 300;
    // Line 0 bought by a double click: the exact 55/0, sent at once.
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdDoubleClick, 0), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, 0, 1, 100)}));
    Sent().Clear();
    // Three of line 0 cost 300: enough, an amount equal to the gold. The
    // price rate changes the listed price only: at 120 three still cost 300,
    // at 50 six still cost 600. The double click, the buy button and the
    // calculator check the item's table price; the drag and the menu the
    // goods entry's price (line 1's entry asks 50, its item 300).
    m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems[1].unPrice = 50;
    enum Path { kButton, kDrag };
    struct Case {
        Path path;
        uint32_t item;
        int32_t index, rate, count;
        bool sent;
    } const cases[] = {
        {kDrag, 100, 0, 100, 3, true},   {kDrag, 100, 0, 120, 3, true},   {kDrag, 100, 0, 50, 6, false},
        {kDrag, 100, 0, 100, 4, false},  {kButton, 100, 0, 120, 3, true}, {kButton, 100, 0, 50, 6, false},
        {kButton, 101, 1, 100, 1, true}, {kButton, 101, 1, 100, 2, false}, {kDrag, 101, 1, 100, 6, true},
        {kDrag, 101, 1, 100, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.path == kDrag ? "drag " : "button ") << c.item << " rate " << c.rate
                                        << " x" << c.count);
        Sent().Clear();
        const size_t lines = Lines().size();
        m_pShop->m_nPriceRate = c.rate;
        m_pShop->UpdateSaleList();
        if (c.path == kDrag) {
            m_pShop->BuyItem4NpcOnReal(c.item, c.index, c.count);
        } else {
            m_pShop->SetItemSelect(c.index);
            m_pShop->m_byBuyCount = uint8_t(c.count);
            m_pShop->BuyItemOnReal(c.index);
        }
        if (c.sent)
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, uint8_t(c.index), uint8_t(c.count), c.item)}));
        else
            EXPECT_TRUE(Sent().Sent().empty());
        if (!c.sent) {
            ASSERT_EQ(Lines().size(), lines + 1);
            EXPECT_EQ(Lines().back(), u"not enough money");
        }
    }
    // A huge price in 64 bits: 255 x 4,000,000,000 is not enough for a
    // player with 2^31 gold.
    m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems[1].unPrice = 4000000000u;
    m_Player.m_nGold = int64_t(1) << 31;
    Sent().Clear();
    m_pShop->m_nPriceRate = 100;
    m_pShop->BuyItem4NpcOnReal(101, 1, 255);
    EXPECT_TRUE(Sent().Sent().empty());
}

// The shop's answer to a purchase or a sale (55/0 kinds 1 and 2) shows the
// money the player has now and leaves the lines and their selection, so
// the selected goods can be bought again at once.
TEST_F(NPCTradeDlgTest, APurchaseOrSaleAnswerRefreshesTheMoneyAndKeepsTheSelection) {
    Item(100, 100);
    Page(1, {SNPCTRADEITEM(100, 100, 0, 0, 1), SNPCTRADEITEM(100, 100, 0, 0, 1)});
    m_pShop->UpdateSaleList();
    for (uint8_t kind : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(kind));
        m_pShop->SetItemSelect(1);
        m_Player.m_nGold = 700 + kind;
        std::vector<uint8_t> answer(24, 0);
        answer[5] = kind;
        CMessageReader reader(answer.data(), answer.size());
        EXPECT_EQ(m_Player.S2CTradeResponse(reader), 0);
        EXPECT_EQ(m_pShop->m_strMoney, kind == 1 ? KBasicString(u"701") : KBasicString(u"702"));
        EXPECT_EQ(m_pShop->m_nSelectedIndex, 1);
    }
}

TEST_F(NPCTradeDlgTest, GoodsLimitedToAGuildRankAreBoughtOnlyFromThatRankUp) {
    Switches().Set(FO_ENABLENPCLIMITTRADE, 1);
    auto* guild = Singletons().Fresh<CGuildManager>();
    Item(100, 10);
    Item(101, 10);
    SNPCTRADEITEM limited(100, 10, 0, 0, 1);
    limited.bLimit = 1;
    limited.nLimitParam = 2;  // rank 2 or better
    limited.wRemainCount = 5;
    SNPCTRADEITEM free(101, 10, 0, 0, 1);
    free.bLimit = 1;  // limited by count only
    free.wRemainCount = 5;
    Page(1, {limited, free});
    m_pShop->UpdateSaleList();
    // A guild that names its ranks: rank 2 is its "Captain".
    static const char16_t kNamed[6][9] = {u"Chief", u"Second", u"Captain", u"", u"", u""};
    struct Case {
        const char* name;
        uint32_t guildWord;
        int32_t rank;
        uint32_t item;
        bool sent;
        bool namedRanks;         // the guild's rank names have arrived
        const char16_t* shown;   // the refusal's text
    } const cases[] = {
        {"no guild", 0, 6, 100, false, false, u"only for Elder"},
        {"rank 3", 1, 3, 100, false, false, u"only for Elder"},
        {"rank 2", 1, 2, 100, true, false, nullptr},
        {"the leader", 1, 0, 100, true, false, nullptr},
        {"no rank asked", 0, 6, 101, true, false, nullptr},
        {"rank 3 of a guild that names its ranks", 1, 3, 100, false, true, u"only for Captain"},
    };
    for (const Case& c : cases) {
        if (c.namedRanks) guild->InitGuildRankName(kNamed);
        guild->m_bHasGuild = c.guildWord;
        guild->m_nRank = c.rank;
        Sent().Clear();
        const size_t lines = Lines().size();
        EXPECT_EQ(m_Player.C2SNPCTradeReq(SNPCTRADEREQ{1, 0, 0, 1, c.item, kNpcObject}), c.sent ? 0 : -1) << c.name;
        EXPECT_EQ(Sent().Sent().size(), c.sent ? 1u : 0u) << c.name;
        if (!c.sent) {
            ASSERT_EQ(Lines().size(), lines + 1) << c.name;
            EXPECT_EQ(Lines().back(), c.shown) << c.name;
        }
    }
    // A shop without the page it shows cannot tell the goods' rank: the
    // request is refused without a word and nothing goes out.
    const auto shownPage = m_pShop->m_byCurrentPage;
    m_pShop->m_byCurrentPage = 9;
    guild->m_bHasGuild = 1;
    guild->m_nRank = 0;
    Sent().Clear();
    const size_t before = Lines().size();
    EXPECT_EQ(m_Player.C2SNPCTradeReq(SNPCTRADEREQ{1, 0, 0, 1, 101, kNpcObject}), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(Lines().size(), before);
    m_pShop->m_byCurrentPage = shownPage;
    // With the switch off the rank is not asked.
    Switches().Set(FO_ENABLENPCLIMITTRADE, 0);
    guild->m_bHasGuild = 0;
    Sent().Clear();
    EXPECT_EQ(m_Player.C2SNPCTradeReq(SNPCTRADEREQ{1, 0, 0, 1, 100, kNpcObject}), 0);
}

// A sale names a backpack slot: nothing is sent unless the slot holds the
// item and the item's locks allow an NPC sale.
TEST_F(NPCTradeDlgTest, ASaleIsRefusedForAnItemNotHeldOrLocked) {
    Item(100, 10);
    Item(101, 10);
    CItemAreaMain* backpack = m_Player.GetItemAreaMain();
    ASSERT_EQ(backpack->PutItem(3, 100, 1), 0);
    ASSERT_EQ(backpack->PutItem(4, 101, 1), 0);
    CCompItemData* locked = nullptr;
    ASSERT_EQ(backpack->GetItemByIDIndex(101, 4, locked), 0);
    ASSERT_NE(locked, nullptr);
    CItemManager::SetPlayerItem_DynamicFlag(locked, 6, 1);  // locked: only kept
    struct Case {
        const char* name;
        uint8_t slot;
        uint32_t item;
        bool sent;
    } const cases[] = {
        {"a held, free item", 3, 100, true},
        {"another item than the slot holds", 3, 101, false},
        {"an empty slot", 5, 100, false},
        {"a locked item", 4, 101, false},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        const SNPCTRADEREQ sale{2, 0xFF, c.slot, 1, c.item, kNpcObject};
        EXPECT_EQ(m_Player.C2SNPCTradeReq(sale), c.sent ? 0 : -1) << c.name;
        if (c.sent)
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Message(eMainFuncType_NPCTrade, 0, sale)})) << c.name;
        else
            EXPECT_TRUE(Sent().Sent().empty()) << c.name;
    }
}

TEST_F(NPCTradeDlgTest, TheLineMenuBuysTheSelectedGoodsAndLinesGiveTheirItemsTip) {
    Singletons().Fresh<KOrvansWindowManager>();
    Item(100, 10);
    Item(101, 10);
    Page(1, {SNPCTRADEITEM(100, 10, 0, 0, 1), SNPCTRADEITEM(101, 10, 0, 0, 1)});
    m_pShop->UpdateSaleList();
    ASSERT_NE(m_pShop->m_pMenuData, nullptr);
    SMenuItem buy;
    buy.m_nCmdID = 9;  // the goods menu's buy entry
    // Nothing selected: the pick does nothing.
    m_pShop->m_nSelectedIndex = -1;
    m_pShop->OnCommand(KOrvanNPCTradeDlg::kCmdMenuPicked, reinterpret_cast<intptr_t>(&buy));
    EXPECT_TRUE(Sent().Sent().empty());
    // A right click on line 1 selects it; the picked entry buys one of it.
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdRButtonClick, 1), 1);
    EXPECT_EQ(m_pShop->m_nSelectedIndex, 1);
    m_pShop->OnCommand(KOrvanNPCTradeDlg::kCmdMenuPicked, reinterpret_cast<intptr_t>(&buy));
    EXPECT_EQ(buy.m_nItemParam, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, 1, 1, 101)}));
    // A right click past the lines is refused with a log line.
    KLogCapture log;
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdRButtonClick, 12), 0);
    EXPECT_TRUE(log.Contains(u"byIndex (=12) OUT OF RANGE"));

    // The selected line drags its goods out as shop goods (source kind 14,
    // what the backpack takes as a purchase).
    SDragData drag;
    EXPECT_EQ(m_pShop->AskDragData(1, &drag), 1);
    EXPECT_EQ(drag.m_wSourceKind, 14);
    EXPECT_EQ(drag.m_dwItemId, 101u);
    EXPECT_EQ(drag.m_wSlotIndex, 1);

    // Tips: a line with goods gives its item's tip, an empty one none.
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 0);
    EXPECT_NE(tip, nullptr);
    tip = nullptr;
    EXPECT_EQ(Line(5)->QueryTipData(Line(5), &tip, nullptr, nullptr, 0), 1);
    EXPECT_EQ(tip, nullptr);
    // The second tip is the worn equipment's: none for goods that are no
    // equipment, nor for equipment where nothing is worn.
    auto* tips = Singletons().Fresh<CTipManager>();
    tips->m_bQueryingTip2 = 1;
    EXPECT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 1);
    EXPECT_EQ(tip, nullptr);
    Item(100, 10).wClassify = 1;
    EXPECT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 1);
    EXPECT_EQ(tip, nullptr);
    tips->m_bQueryingTip2 = 0;
}

// The goods' tips are the shop's (0x503): goods that bind when bought from
// an NPC say so (19055), goods that bind on any other take do not.
TEST_F(NPCTradeDlgTest, GoodsTipsNameTheShopForTheirBindLine) {
    Page(1, {SNPCTRADEITEM(100, 10, 0, 0, 1)});
    auto* tips = Singletons().Fresh<CTipManager>();
    struct Case {
        const char* name;
        uint32_t bindByNpc;
        uint32_t systemFlags;
        bool bindLine;
    } const cases[] = {
        {"bound when bought", 1, 0, true},
        {"bound on another take", 0, 0x40000, false},
        {"not bound", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SITEMATTR& goods = Item(100, 10);
        goods.bBind4TakeNpc = c.bindByNpc;
        goods.dwSystemFunctionFlag = c.systemFlags;
        m_pShop->UpdateSaleList();
        tips->m_nTipDialogKind = 0xFFFF;
        KFormattedTextData* tip = nullptr;
        ASSERT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 0);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tips->m_nTipDialogKind, 0x503u);
        bool found = false;
        for (const SFormattedTextItem* run : tip->m_vecItems)
            if (run && run->m_strText == KBasicString(u"binds when bought")) found = true;
        EXPECT_EQ(found, c.bindLine);
    }
}

TEST_F(NPCTradeDlgTest, BadIndexesCountsAndIdsBuyNothing) {
    Item(100, 1);
    Page(1, {SNPCTRADEITEM(100, 1, 0, 0, 1)});
    m_pShop->UpdateSaleList();
    KLogCapture log(LOG_ERROR);
    struct Case {
        const char* name;
        uint32_t id;
        int32_t index, count;
        const char16_t* line;
    } const cases[] = {
        {"count 0", 100, 0, 0, u"KOrvanNPCTradeDlg::BuyItem4NpcOnReal() byCount = 0\n"},
        {"index past the page", 100, 1, 1, u"byRealIndex (=1) OUT OF RANGE"},
        {"negative index", 100, -1, 1, u"byRealIndex (=-1) OUT OF RANGE"},
        {"another id at the index", 101, 0, 1, u"unItemID (=101) Not the same"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pShop->BuyItem4NpcOnReal(c.id, c.index, c.count);
        EXPECT_TRUE(log.Contains(c.line));
    }
    // The buy button without a selection, and a page that went away: the
    // lines carry the shop's own texts.
    m_pShop->m_byBuyCount = 0;
    m_pShop->BuyItemOnReal(0);
    EXPECT_EQ(log.Messages().back(), u"KOrvanNPCTradeDlg::BuyItemOnReal() m_byBuyCount = 0\n");
    m_pShop->m_byBuyCount = 1;
    m_pShop->m_byCurrentPage = 2;
    m_pShop->BuyItemOnReal(0);
    EXPECT_EQ(log.Messages().back(), u"ERROR\n");
    m_pShop->m_byCurrentPage = 0;
    m_pShop->BuyItemOnReal(4);
    const std::vector<std::u16string> past = log.Messages();
    ASSERT_GE(past.size(), 2u);
    EXPECT_EQ(past[past.size() - 2], u"KOrvanNPCTradeDlg::BuyItemOnReal() byRealIndex (=4) OUT OF RANGE\n");
    EXPECT_EQ(past.back(), u"ERROR\n");
    m_pShop->m_byCurrentPage = 2;
    EXPECT_EQ(m_pShop->GetItemByIdx(0), 0u);
    EXPECT_EQ(log.Messages().back(), u"ERROR\n");
    m_pShop->m_byCurrentPage = 0;
    EXPECT_EQ(m_pShop->GetItemByIdx(0), 100u);
    EXPECT_EQ(m_pShop->GetItemByIdx(3), 0u);
    // A line's press, release or double click past the lines per page is
    // logged and changes nothing: no selection, no purchase.
    m_pShop->SetItemSelect(0);
    for (const uint32_t command :
         {KSubNPCTradeLine::kCmdLButtonDown, KSubNPCTradeLine::kCmdLButtonUp, KSubNPCTradeLine::kCmdDoubleClick}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(m_pShop->OnCommand(command, 10), 0);
        EXPECT_EQ(log.Messages().back(), u"KOrvanNPCTradeDlg::OnCommand() byIndex (=10) OUT OF RANGE\n");
        EXPECT_EQ(m_pShop->m_nSelectedIndex, 0);
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(NPCTradeDlgTest, SilverPurchasesAskFirstAndOkSendsThem) {
    Switches().Set(FO_SETGENERALNPCGOLDTYPE, 1);
    Item(100, 0, 40);
    Page(1, {SNPCTRADEITEM(100, 0, 0, 0, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Silver);
    // The list shows the item's silver price as the table has it, whatever
    // the price rate.
    for (int32_t rate : {100, 50, 150}) {
        m_pShop->m_nPriceRate = rate;
        m_pShop->UpdateSaleList();
        EXPECT_EQ(Line(0)->m_strPrice, KBasicString(u"40")) << rate;
    }
    // Two of them by the calculator's count at rate 50: 80 silver asked
    // (the rate is not applied), not sent.
    m_pShop->SetItemSelect(0);
    m_pShop->m_byBuyCount = 2;
    m_pShop->BuyItemOnReal(0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(m_pShop->m_PendingReq, (SNPCTRADEREQ{1, 0, 0, 2, 100, kNpcObject}));
    // A second purchase while the box is open does nothing.
    m_pShop->m_byBuyCount = 1;
    m_pShop->BuyItemOnReal(0);
    EXPECT_EQ(m_pShop->m_PendingReq.byCount, 2);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 42, nullptr, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, 0, 2, 100)}));
    // Not enough silver: refused before any box (2 x 40 = 80 at any rate).
    Sent().Clear();
    m_Player.m_nSilver = 79;
    m_pShop->m_byBuyCount = 2;
    m_pShop->BuyItemOnReal(0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(Lines().back(), u"not enough money");
    // Dragged into the backpack: the goods entry's price against the gold,
    // no box; the silver does not count.
    m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems[0].unPrice = 30;
    m_Player.m_nSilver = 0;
    m_Player.m_nGold = 60;
    m_pShop->BuyItem4NpcOnReal(100, 0, 2);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, 0, 2, 100)}));
    Sent().Clear();
    m_Player.m_nGold = 59;
    m_pShop->BuyItem4NpcOnReal(100, 0, 2);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(Lines().back(), u"not enough money");
}

TEST_F(NPCTradeDlgTest, KeyShopsSendTheirOwnMessagesAndRefuseWideElfIds) {
    Page(1, {SNPCTRADEITEM(4, 5, 0, 7, 1), SNPCTRADEITEM(300, 5, 0, 2, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_DeityKey);
    m_pShop->m_byBuyCount = 1;
    m_pShop->BuyItemOnReal(0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Message(eMainFuncType_DeityKey, 0,
                                                                    SNpcKeyTradeRequest{0, 0, 4, kNpcObject})}));
    Sent().Clear();
    KLogCapture log(LOG_ERROR);
    m_pShop->m_nTradeMode = eNPCTradeMode_KeyElf;
    m_pShop->m_byBuyCount = 1;
    m_pShop->BuyItemOnReal(1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(log.Contains(u"key elf id (=300) above 255"));
    m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems[1].unTradeItemID = 9;
    m_pShop->BuyItemOnReal(1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Message(eMainFuncType_DeityKey, 14,
                                                                    SNpcKeyElfTradeRequest{0, 1, 9, kNpcObject})}));
}

TEST_F(NPCTradeDlgTest, TabsPagesAndPageRequests) {
    Item(100, 1);
    Page(1, {SNPCTRADEITEM(100, 1, 0, 0, 1)});
    Page(3, {SNPCTRADEITEM(100, 1, 0, 0, 3), SNPCTRADEITEM(100, 1, 0, 0, 3)});
    Page(7, {SNPCTRADEITEM(100, 1, 0, 0, 7)});  // past the five tabs
    m_pTrade->GetNpcTradePageList(kShop)->Page(0)->strTitle = KBasicString(u"Arms");
    m_pTrade->GetNpcTradePageList(kShop)->Page(2)->strTitle = KBasicString(u"Potions");
    for (KButtonBase* tab : m_pShop->m_apTabs)
        tab->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    m_pShop->RefreshPageBtn();
    m_pShop->ShowWindow(eShow_Display, 0);
    EXPECT_FALSE(m_pShop->m_apTabs[0]->IsHidden());
    EXPECT_TRUE(m_pShop->m_apTabs[1]->IsHidden());  // a null page gets no tab
    EXPECT_FALSE(m_pShop->m_apTabs[2]->IsHidden());
    // Each shown tab carries its page's title, the next one 2 past its end.
    EXPECT_EQ(std::u16string(m_pShop->m_apTabs[0]->GetStaticText(0).View()), u"Arms");
    EXPECT_EQ(std::u16string(m_pShop->m_apTabs[2]->GetStaticText(0).View()), u"Potions");
    EXPECT_EQ(m_pShop->m_apTabs[2]->m_nX, m_pShop->m_apTabs[0]->m_nX + m_pShop->m_apTabs[0]->m_nWidth + 2);
    EXPECT_TRUE(Sent().Sent().empty());  // the first page is the shown one
    Switches().Set(FO_ENABLENPCLIMITTRADE, 1);
    // A click on a tab runs its handler (OnSwitchPage1 for the first).
    auto click = [this](size_t tab) {
        ASSERT_TRUE(m_pShop->m_apTabs[tab]->m_pfnClickHandler);
        m_pShop->m_apTabs[tab]->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    };
    // The shown page again: no request, the list rebuilt.
    click(0);
    EXPECT_TRUE(Sent().Sent().empty());
    // Page 3's tab: one request, the list waits for the answer.
    click(2);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Message(eMainFuncType_NPCTrade, 3,
                                                                    SNpcTradePageRequest{kShop, 2})}));
    EXPECT_EQ(m_pShop->m_byCurrentPage, 2);
    EXPECT_TRUE(Line(1)->IsHidden());
    // The answer fills it.
    std::vector<uint8_t> answer = {1, 0, uint8_t(kShop), 0, 100, 0, 0, 0, 3, 0, 5, 0};
    CMessageWriter payload;
    payload.WriteBytes(answer.data(), answer.size());
    EXPECT_EQ(Dispatch(eMainFuncType_NPCTrade, 3, payload), 0);
    EXPECT_FALSE(Line(1)->IsHidden());
    // A page above 4 is refused with a line.
    KLogCapture log(LOG_ERROR);
    m_pShop->RefreshSwitchPage(5);
    EXPECT_TRUE(log.Contains(u"byPageNow=5 OUT OF RANGE"));
    EXPECT_EQ(m_pShop->m_byCurrentPage, 2);
    EXPECT_EQ(m_pShop->m_apTabs[2]->m_nButtonState, 1) << "the shown page keeps its pressed tab";
    // The first page with goods for the player among pages 0 to 4.
    EXPECT_EQ(m_pShop->AutoGenerateSwitchPage(), 0);
    m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems.clear();
    m_pTrade->GetNpcTradePageList(kShop)->vecPages[2].reset();
    EXPECT_EQ(m_pShop->AutoGenerateSwitchPage(), -1);
}

// A shop of one page shows no tab, also when its one page is not the
// first the table could name.
TEST_F(NPCTradeDlgTest, AShopOfOnePageShowsNoTab) {
    Item(100, 1);
    for (KButtonBase* tab : m_pShop->m_apTabs)
        tab->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        m_pTrade->PageListFor(kShop).vecPages.clear();
        Page(page, {SNPCTRADEITEM(100, 1, 0, 0, uint8_t(page))});
        for (KButtonBase* tab : m_pShop->m_apTabs) tab->ShowWindow(eShow_Hide, 0);
        m_pShop->RefreshPageBtn();
        for (KButtonBase* tab : m_pShop->m_apTabs) EXPECT_TRUE(tab->IsHidden());
    }
}

// Opening the shop captions the buy button (18811) and centres its
// caption on the button.
TEST_F(NPCTradeDlgTest, OpeningTheShopCentresTheBuyButtonsCaption) {
    ASSERT_NE(m_pShop->m_pBuyButton, nullptr);
    m_pShop->m_pBuyButton->m_nWidth = 60;
    const KColor white{255, 255, 255, 255};
    m_pShop->m_pBuyButton->AddStaticText(KBasicString(u"old"), 0, 0, white, white);
    ASSERT_EQ(m_pShop->m_pBuyButton->GetStaticTextCount(), 1);
    m_pShop->ShowWindow(eShow_Display, 0);
    const SStaticText& caption = *m_pShop->m_pBuyButton->m_vecStaticText[0];
    const float width = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(caption.m_strText.c_str(),
                                                                               m_pShop->m_pBuyButton->m_nHeight - 2 * caption.m_nY, 0)
                                           : 0.0f;
    EXPECT_EQ(caption.m_nX, int32_t((60.0f - width) * 0.5f));
}

// A shop that opens on another page than the one it last showed asks the
// server for its first page too (with limited goods on).
TEST_F(NPCTradeDlgTest, OpeningOnAnotherPageThanTheLastAsksForIt) {
    Item(100, 1);
    Page(1, {SNPCTRADEITEM(100, 1, 0, 0, 1)});
    Page(2, {SNPCTRADEITEM(100, 1, 0, 0, 2)});
    Switches().Set(FO_ENABLENPCLIMITTRADE, 1);
    m_pShop->m_byCurrentPage = 1;
    m_pShop->RefreshPageBtn();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Message(eMainFuncType_NPCTrade, 3,
                                                                    SNpcTradePageRequest{kShop, 0})}));
    EXPECT_EQ(m_pShop->m_byCurrentPage, 0);
    Sent().Clear();
    m_pShop->RefreshPageBtn();
    EXPECT_TRUE(Sent().Sent().empty()) << "the shown page is not asked again";
}

// Showing the shop tells the item tips that a shop is open, and hiding it
// takes that back; the deity-key shop (mode 2) opens only for a player with
// its game function (6, 0), else it closes again with the compose answer's
// refusal (string 18880).
TEST_F(NPCTradeDlgTest, ShowingMarksTheShopOpenForTipsAndTheKeyShopNeedsItsFunction) {
    Singletons().Fresh<CTipManager>();
    // The shop's cancel tells the NPC menu (which a talk always has).
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 1, 1), nullptr);
    m_Player.CreateUnfixDBData();
    struct SCase {
        int32_t mode;
        bool function;
        bool staysOpen;
    };
    for (const SCase& c : {SCase{eNPCTradeMode_Gold, false, true}, SCase{eNPCTradeMode_Silver, false, true},
                           SCase{eNPCTradeMode_DeityKey, true, true}, SCase{eNPCTradeMode_DeityKey, false, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " function " << c.function);
        m_Player.SetGameFunctionFlag(6, 0, c.function ? 1 : 0);
        m_pShop->m_nTradeMode = c.mode;
        const std::vector<std::u16string> before = Lines();
        const auto refusals = [](const std::vector<std::u16string>& lines) {
            return std::count(lines.begin(), lines.end(), u"no key shop for you");
        };
        m_pShop->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(!m_pShop->IsHidden(), c.staysOpen);
        EXPECT_EQ(CTipManager::Instance()->m_bNpcShopOpen, c.staysOpen ? 1 : 0);
        EXPECT_EQ(refusals(Lines()) - refusals(before), c.staysOpen ? 0 : 1);
        m_pShop->ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(CTipManager::Instance()->m_bNpcShopOpen, 0);
    }
}

// NPC function 57 opens the shop window through its hook: deity-key goods
// (mode 4, ten lines a page), page 3 with its tabs hidden, the heading of
// string 16031; a window that showed before is shown again on top.
TEST_F(NPCTradeDlgTest, TheDeityKeyGoodsHookShowsModeFourOnPageThree) {
    Item(100, 1);
    Page(4, {SNPCTRADEITEM(100, 1, 0, 0, 4)});
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        m_pShop->m_nTradeMode = eNPCTradeMode_Gold;
        m_pShop->m_byCurrentPage = 0;
        m_pShop->m_strTitle = KBasicString(u"old");
        m_pShop->ShowWindow(shownBefore ? eShow_Display : 1, 0);
        EXPECT_TRUE(SNpcShopHooks::OpenDeityKeyGoods());
        EXPECT_FALSE(m_pShop->IsHidden());
        EXPECT_EQ(m_pShop->m_nTradeMode, eNPCTradeMode_DeityKeyMisc);
        EXPECT_EQ(m_pShop->m_nLinesPerPage, 10);
        EXPECT_EQ(m_pShop->m_byCurrentPage, 3);
        EXPECT_EQ(std::u16string(m_pShop->m_strTitle.View()), u"Deity key goods");
        for (KButtonBase* tab : m_pShop->m_apTabs) EXPECT_TRUE(tab->IsHidden());
        EXPECT_FALSE(Line(0)->IsHidden()) << "page 3's goods";
    }
}

// A silver purchase that waits for its box does not take over the trading
// state: the calculator's answer for a sale under way still sells.
TEST_F(NPCTradeDlgTest, ASilverPurchaseWaitingForItsBoxLeavesTheSaleUnderWay) {
    Switches().Set(FO_SETGENERALNPCGOLDTYPE, 1);
    Item(100, 0, 40);
    Item(500, 10).byRareLevel = 0;
    m_Player.GetItemAreaMain()->PutItem(4, 500, 3);
    Page(1, {SNPCTRADEITEM(100, 0, 0, 0, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Silver);
    m_pShop->UpdateSaleList();
    m_pShop->m_unSaleItemID = 500;
    m_pShop->m_bySaleSlot = 4;
    m_pShop->m_bySaleCount = 3;
    m_pShop->m_eTradingState = KOrvanNPCTradeDlg::kStateSelling;
    m_pShop->SetItemSelect(0);
    m_pShop->m_byBuyCount = 1;
    m_pShop->BuyItemOnReal(0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(m_pShop->m_eTradingState, KOrvanNPCTradeDlg::kStateSelling);
    SPopupCallbackData answer;
    answer.nResult = 1;
    answer.nNumber = 2;
    KOrvanNPCTradeDlg::OnCalcOK_Count(m_pShop, &answer, int32_t(sizeof(answer)));
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 Message(eMainFuncType_NPCTrade, 0, SNPCTRADEREQ{2, 0xFF, 4, 2, 500, kNpcObject})}));
}

TEST_F(NPCTradeDlgTest, DroppedBackpackItemsAreSoldRareOnesAfterAsking) {
    Item(500, 10).byRareLevel = 0;
    Item(501, 10).byRareLevel = 2;
    m_Player.GetItemAreaMain()->PutItem(4, 500, 3);
    m_Player.GetItemAreaMain()->PutItem(5, 501, 1);
    SDragData drag;
    drag.m_wSourceKind = 7;  // from the storage
    drag.m_dwItemId = 500;
    drag.m_wSlotIndex = 4;
    EXPECT_EQ(m_pShop->OnDrop(&drag), 0);
    drag.m_wSourceKind = 1;  // from the backpack, as its drag record says
    EXPECT_EQ(m_pShop->OnDrop(&drag), 1);
    // A detached backpack page names it in the drag type.
    SDragData page;
    page.m_wDragType = 1;
    page.m_dwItemId = 500;
    page.m_wSlotIndex = 4;
    EXPECT_EQ(m_pShop->OnDrop(&page), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 Message(eMainFuncType_NPCTrade, 0, SNPCTRADEREQ{2, 0xFF, 4, 3, 500, kNpcObject}),
                                 Message(eMainFuncType_NPCTrade, 0, SNPCTRADEREQ{2, 0xFF, 4, 3, 500, kNpcObject})}));
    Sent().Clear();
    // A drag that set its flag byte (dragged from a shortcut icon) is taken
    // and sells nothing.
    drag.m_byShortcut = 1;
    EXPECT_EQ(m_pShop->OnDrop(&drag), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    drag.m_byShortcut = 0;
    // Rare level 2 asks; a second sale while the box is open does nothing.
    drag.m_dwItemId = 501;
    drag.m_wSlotIndex = 5;
    EXPECT_EQ(m_pShop->OnDrop(&drag), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    const SNPCTRADEREQ asked{2, 0xFF, 5, 1, 501, kNpcObject};
    KOrvanNPCTradeDlg::OnConfirm(&m_Player, 8, 43, const_cast<SNPCTRADEREQ*>(&asked), int32_t(sizeof(asked)));
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Message(eMainFuncType_NPCTrade, 0, asked)}));
    // An item that is not in the named slot is not sold.
    Sent().Clear();
    drag.m_wSlotIndex = 6;
    EXPECT_EQ(m_pShop->OnDrop(&drag), 1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(NPCTradeDlgTest, TheCalculatorStopsAtTheStockLeftAndBuysItsCount) {
    auto* calculator = static_cast<KOrvanCalculatorBase*>(
        UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 200, 200, 2, 1, 1));
    ASSERT_NE(calculator, nullptr);
    Item(100, 1);
    SNPCTRADEITEM limited(100, 1, 0, 0, 1);
    limited.bLimit = 1;
    Page(1, {limited});
    struct Case {
        uint16_t left;
        bool limitSwitch;
        int32_t maximum;
    } const cases[] = {{150, true, 99}, {7, true, 7}, {7, false, 99}, {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Switches().Set(FO_ENABLENPCLIMITTRADE, c.limitSwitch ? 1 : 0);
        m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems[0].wRemainCount = c.left;
        m_pShop->UpdateSaleList();
        m_pShop->OnCommand(KSubNPCTradeLine::kCmdLButtonDown, 0);
        m_pShop->OnCommand(KSubNPCTradeLine::kCmdLButtonUp, 0);
        m_pShop->UsingCalc_Count2Buy();
        EXPECT_EQ(calculator->m_nMaxValue, c.maximum);
    }
    // OK with 3: three bought; 0 buys nothing.
    Sent().Clear();
    SPopupCallbackData answer;
    answer.nResult = 1;
    answer.nNumber = 0;
    KOrvanNPCTradeDlg::OnCalcOK_Count(m_pShop, &answer, int32_t(sizeof(answer)));
    EXPECT_TRUE(Sent().Sent().empty());
    answer.nNumber = 3;
    KOrvanNPCTradeDlg::OnCalcOK_Count(m_pShop, &answer, int32_t(sizeof(answer)));
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Buy(0, 0, 3, 100)}));
}

}  // namespace

// A goods line shows its goods' picture on its item icon (child 0) with no
// count, or with the stock left in red (also 0) for limited goods; it draws
// its own picture as the icon frame at (4, 6) in 36 x 36, its hover and
// selection frames over the line at its height and its disabled mask 5
// pixels in.
TEST_F(NPCTradeDlgTest, AGoodsLineShowsItsIconInItsFrameAndItsFramesAtItsHeight) {
    KItemPicture* icon = GiveLineItsChildren(0);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(Line(0)->m_pIcon, icon);
    Item(100, 15).strIconName = KBasicString(u"ITEMICON.POTION");
    SNPCTRADEITEM limited(100, 15, 0, 0, 1);
    limited.bLimit = 1;
    Page(1, {limited});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Gold);
    m_pShop->m_byCurrentPage = 0;
    struct Case {
        int32_t limitSwitch;
        uint16_t remain;
        int32_t style;
        KColor colour;
        const char16_t* count;
    } const cases[] = {
        {0, 7, 0, KColor{255, 255, 255, 255}, u""},
        {1, 7, 1, KColor{255, 255, 0, 0}, u"7"},
        {1, 0, 1, KColor{255, 255, 0, 0}, u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitSwitch * 100 + c.remain);
        Switches().Set(FO_ENABLENPCLIMITTRADE, c.limitSwitch);
        m_pTrade->GetNpcTradePageList(kShop)->Page(0)->vecItems[0].wRemainCount = c.remain;
        m_pShop->UpdateSaleList();
        ASSERT_NE(icon->m_pSpellTile->AccessCutPic(), nullptr);
        EXPECT_EQ(icon->m_pSpellTile->AccessCutPic()->m_strPicName, KBasicString(u"ITEMICON.POTION"));
        EXPECT_EQ(icon->m_dwItemId, 100u);
        EXPECT_EQ(icon->m_nCountStyle, c.style);
        EXPECT_EQ(icon->m_CountColor, c.colour);
        EXPECT_EQ(KItemPicture::CountText(icon->m_nCountStyle, icon->m_wCount, icon->m_wMax, icon->m_bShowZeroCount),
                  KBasicString(c.count));
    }
    Switches().Set(FO_ENABLENPCLIMITTRADE, 0);

    // Drawn at the shop's top left (0, 0): line 0 stands at (33, 108).
    EngineTestRenderer renderer;
    Line(0)->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(Covered(renderer, u"LINE.FRAME"), (std::vector<double>{37, 114, 73, 150}));
    EXPECT_EQ(Covered(renderer, u"ITEMICON.POTION"), (std::vector<double>{39, 116, 71, 148}));
    EXPECT_TRUE(Covered(renderer, u"LINE.HOVER").empty());
    EXPECT_TRUE(Covered(renderer, u"LINE.SELECT").empty());
    EXPECT_TRUE(Covered(renderer, u"LINE.MASK").empty());
    // Selected, hovered and disabled in a tall mode (line height 63).
    Line(0)->SwitchTradeMode(eNPCTradeMode_Bonus, 0, nullptr);
    Line(0)->SetSelected(1);
    Line(0)->OnIntoWindow();
    Line(0)->SetDisable(1);
    renderer.ClearCalls();
    Line(0)->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(Covered(renderer, u"LINE.HOVER"), (std::vector<double>{33, 108, 194, 171}));
    EXPECT_EQ(Covered(renderer, u"LINE.SELECT"), (std::vector<double>{33, 108, 194, 171}));
    EXPECT_EQ(Covered(renderer, u"LINE.MASK"), (std::vector<double>{33, 113, 194, 166}));
    // The frames stay hidden children: the line draws them, and the goods'
    // icon under the cursor keeps its tip and its hover.
    EXPECT_TRUE(Line(0)->m_pHoverFrame->IsHidden());
    EXPECT_TRUE(Line(0)->m_pSelectFrame->IsHidden());
    // Once drawn into the shop's cache, the pass over the cache draws no
    // frame over the icon there.
    Line(0)->m_bCached = 1;
    icon->m_bCached = 1;
    renderer.ClearCalls();
    Line(0)->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(Covered(renderer, u"LINE.FRAME").empty());
    EXPECT_TRUE(Covered(renderer, u"LINE.SELECT").empty());
}

// Opening the shop for an NPC gives the portrait child the NPC's portrait
// picture; the shop draws it at (10, 10) in 42 x 42, wherever the layout
// put the child. A key-elf line is disabled when the player owns that elf.
TEST_F(NPCTradeDlgTest, TheShopShowsTheNpcsPortraitAtItsPlace) {
    ASSERT_NE(m_pShop->m_pPortrait, nullptr);
    m_pShop->m_pPortrait->SetRelativePos(100, 200);
    m_pShop->m_pPortrait->m_nWidth = 64;
    m_pShop->m_pPortrait->m_nHeight = 64;
    SNPCData data;
    data.wNpcID = 20;
    data.m_strName = KBasicString(u"Road guide");
    data.m_strName69 = KBasicString(u"NPCHEAD.GUIDE");
    auto npc = std::make_unique<KNPCBase>();
    npc->m_nNPCID = kShop;
    npc->m_nObjectID = int64_t(kNpcObject);
    npc->m_pNPCData = &data;
    struct Case {
        int32_t functionType;  // 0: SetSeller
        int32_t opened;
    } const cases[] = {{0, 1}, {KOrvanNPCTradeDlg::kFuncTrade, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functionType);
        m_pShop->SetPortrait(KBasicString(u"NONE"));
        EXPECT_TRUE(m_pShop->m_pPortrait->m_pSpellTile->AccessCutPic()->m_strPicName.IsEmpty());
        EXPECT_EQ(c.functionType ? m_pShop->SetSeller1(npc.get(), c.functionType) : m_pShop->SetSeller(npc.get()), c.opened);
        ASSERT_NE(m_pShop->m_pPortrait->m_pSpellTile->AccessCutPic(), nullptr);
        EXPECT_EQ(m_pShop->m_pPortrait->m_pSpellTile->AccessCutPic()->m_strPicName, KBasicString(u"NPCHEAD.GUIDE"));
    }
    ASSERT_TRUE(GiveBackPicture(m_pShop->m_pPortrait, u"NPCHEAD.GUIDE", 42, 42));
    m_pShop->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    m_pShop->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(Covered(renderer, u"NPCHEAD.GUIDE"), (std::vector<double>{10, 10, 52, 52}));
    npc->m_pNPCData = nullptr;
}

// The disabled mask takes the effect-UI picture of kind 1283, entry 1, and
// a disabled line draws it 5 pixels in from its top and bottom; a key-elf
// line is disabled (and so masked) while the player owns that elf, a
// deity-key line while the player owns the key.
TEST_F(NPCTradeDlgTest, ADisabledLineIsMaskedByTheEffectPictureAndKeyElvesOwnedAreDisabled) {
    auto* effects = Singletons().Fresh<CEffectUIManager>();
    auto kind = std::make_unique<SEffectUIKindData>();
    kind->m_unKind = KSubNPCTradeLine::kDisableMaskEffectKind;
    auto entry = std::make_unique<SEffectUIData>();
    entry->m_nKind = int32_t(KSubNPCTradeLine::kDisableMaskEffectKind);
    entry->m_byID = 1;
    entry->m_strResourceName = KBasicString(u"EFFECT.LINEMASK");
    kind->m_vecData.push_back(std::move(entry));
    effects->m_vecKindData.push_back(std::move(kind));
    GiveLineItsChildren(0);
    GiveLineItsChildren(1);
    ASSERT_NE(Line(0)->m_pDisableMask->m_pSpellTile->AccessCutPic(), nullptr);
    EXPECT_EQ(Line(0)->m_pDisableMask->m_pSpellTile->AccessCutPic()->m_strPicName, KBasicString(u"EFFECT.LINEMASK"));

    // A key-elf shop (its page starts with key elves 3 and 4); the player
    // owns elf 3.
    Page(1, {SNPCTRADEITEM(3, 5, 0, 2, 1), SNPCTRADEITEM(4, 5, 0, 2, 1)});
    auto* element = new CDeityKeyElement;
    element->m_pElf = new CDeityKeyElf;
    m_Player.DeityState().m_apElementDeityKey[2] = element;
    m_pShop->SwitchBonusMode(eNPCTradeMode_KeyElf);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    EXPECT_EQ(m_pShop->m_nTradeMode, eNPCTradeMode_KeyElf);
    EXPECT_EQ(Line(0)->m_bDisabled, 1);
    EXPECT_EQ(Line(1)->m_bDisabled, 0);
    // Line 0 stands at (33, 108), 63 high in this mode: the mask covers
    // (33, 113) to (194, 166); line 1 draws none.
    EngineTestRenderer renderer;
    Line(0)->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(Covered(renderer, u"EFFECT.LINEMASK"), (std::vector<double>{33, 113, 194, 166}));
    renderer.ClearCalls();
    Line(1)->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(Covered(renderer, u"EFFECT.LINEMASK").empty());
    // The next fill clears the flag once the elf is gone.
    m_Player.DestroyDeityKey();
    m_pShop->UpdateSaleList();
    EXPECT_EQ(Line(0)->m_bDisabled, 0);
}

// The money icon beside a price is the shop's gold or silver icon, drawn
// after the unit text 2 pixels above the texts' line (y 25), at its own size.
TEST_F(NPCTradeDlgTest, TheMoneyIconStandsAfterTheUnitTextTwoPixelsHigher) {
    GiveLineItsChildren(0);
    ASSERT_NE(m_pShop->m_pGoldIcon, nullptr);
    ASSERT_TRUE(GiveBackPicture(m_pShop->m_pGoldIcon, u"ICON.GOLD", 12, 12));
    m_pShop->m_pGoldIcon->m_nWidth = 12;
    m_pShop->m_pGoldIcon->m_nHeight = 12;
    Item(100, 15);
    Page(1, {SNPCTRADEITEM(100, 15, 0, 0, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Gold);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    ASSERT_EQ(Line(0)->m_pMoneyIcon, m_pShop->m_pGoldIcon);
    ASSERT_FALSE(m_pShop->m_pGoldIcon->IsHidden());
    EngineTestRenderer renderer;
    Line(0)->RenderWindow(KPoint{0, 0}, 0);
    // Line 0 at (33, 108): its unit text (none in this table) starts at x 75.
    const double unitWidth = renderer.CalcTextWidth(Line(0)->m_strUnit.c_str(), 14, 0);
    EXPECT_EQ(Covered(renderer, u"ICON.GOLD"), (std::vector<double>{75 + unitWidth, 131, 87 + unitWidth, 143}));
}

// With debug output on the shop lists its shown goods right of the window:
// "(line)[goods index/goods count]item id, price" in white, two columns 200
// pixels apart, 16 pixels a row; with it off nothing of it is drawn.
TEST_F(NPCTradeDlgTest, DebugOutputListsTheShownGoodsRightOfTheWindow) {
    Item(100, 15);
    Item(101, 20);
    Item(102, 30);
    Page(1, {SNPCTRADEITEM(100, 15, 0, 0, 1), SNPCTRADEITEM(101, 20, 0, 0, 1), SNPCTRADEITEM(102, 30, 0, 0, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Gold);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    m_pShop->ShowWindow(eShow_Show, 0);
    m_pShop->SetRelativePos(10, 20);
    auto listed = [](const EngineTestRenderer& renderer) {
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (!call.text.empty() && call.text[0] == u'(')
                out.push_back({double(call.text == u"(0)[0/3]100, 15" ? 0 : call.text == u"(1)[1/3]101, 20" ? 1
                                      : call.text == u"(2)[2/3]102, 30"                            ? 2
                                                                                                    : -1),
                               call.args[0], call.args[1], call.args[2]});
        return out;
    };
    {
        DebugMessageLevelScope debug(kDebugMessageLevelOff);
        EngineTestRenderer renderer;
        m_pShop->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(listed(renderer).empty());
    }
    DebugMessageLevelScope debug(kDebugMessageLevelOn);
    EngineTestRenderer renderer;
    m_pShop->RenderWindow(KPoint{0, 0}, 0);
    const double white = double(0xFFFFFFFFu);
    EXPECT_EQ(listed(renderer), (std::vector<std::vector<double>>{
                                    {0, 410, 20, white}, {1, 610, 20, white}, {2, 410, 36, white}}));
}

// The currency line under the goods stands at y 371 from the window's top:
// the money label ends at the money icon's left edge and the amount at x
// 372 (both right-aligned), the bonus shop adds its bonus amount ending at
// x 191, the deity-key shop draws its key-chip label at x 204 and the chip
// count ending at x 372, and the key-elf shop draws no currency line.
TEST_F(NPCTradeDlgTest, TheCurrencyLineStandsUnderTheGoodsByTradeMode) {
    ASSERT_NE(m_pShop->m_pGoldIcon, nullptr);
    m_pShop->SwitchBonusMode(eNPCTradeMode_Gold);
    m_pShop->ShowWindow(eShow_Show, 0);
    m_pShop->SetRelativePos(10, 20);
    m_pShop->m_pGoldIcon->SetRelativePos(250, 365);
    auto drawn = [this](int32_t mode) {
        m_pShop->SwitchBonusMode(mode);
        m_pShop->m_strMoneyLabel = u"Gold:";
        m_pShop->m_strMoney = u"1234";
        m_pShop->m_strBonus = u"56";
        m_pShop->m_strKeyChipLabel = u"Chips:";
        m_pShop->m_strKeyChip = u"789";
        EngineTestRenderer renderer;
        m_pShop->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawText")) {
            const std::u16string& t = call.text;
            if (t != u"Gold:" && t != u"1234" && t != u"56" && t != u"Chips:" && t != u"789") continue;
            const double w = renderer.CalcTextWidth(KBasicString(t.c_str()).c_str(), 14, 0);
            // The text's right edge for the right-aligned ones, its left
            // edge for the key-chip label.
            out.push_back({t == u"Chips:" ? call.args[0] : call.args[0] + w, call.args[1]});
        }
        return out;
    };
    EXPECT_EQ(drawn(eNPCTradeMode_Bonus), (std::vector<std::vector<double>>{{260, 391}, {382, 391}, {201, 391}}));
    EXPECT_EQ(drawn(eNPCTradeMode_Gold), (std::vector<std::vector<double>>{{260, 391}, {382, 391}}));
    EXPECT_EQ(drawn(eNPCTradeMode_DeityKey), (std::vector<std::vector<double>>{{214, 391}, {382, 391}}));
    EXPECT_TRUE(drawn(eNPCTradeMode_KeyElf).empty());
}

// A deity key's or key elf's tip, like an item's, ends with the line's
// index (string 14180) while debug output is on.
TEST_F(NPCTradeDlgTest, KeyTipsEndWithTheLineIndexWhileDebugOutputIsOn) {
    auto* keys = Singletons().Fresh<CDeityKeyManager>();
    SDeityKeyAttr key;
    key.nKeyID = 4;
    key.strName = u"K4";
    key.strText = u"about";
    keys->PutKeyAttr(key);
    Page(1, {SNPCTRADEITEM(4, 5, 0, 7, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_DeityKey);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    ASSERT_EQ(Line(0)->m_nTradeMode, eNPCTradeMode_DeityKey);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        DebugMessageLevelScope debug(on ? kDebugMessageLevelOn : kDebugMessageLevelOff);
        KFormattedTextData* tip = nullptr;
        ASSERT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 0);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->m_vecItems.Count(), on ? 2 : 1);
    }
    // The second tip compares worn equipment: a key is none, so the key's
    // line answers no second tip (not its own tip a second time).
    auto* tips = Singletons().Fresh<CTipManager>();
    tips->m_bQueryingTip2 = 1;
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 1);
    EXPECT_EQ(tip, nullptr);
    tips->m_bQueryingTip2 = 0;
}

// A goods tip's debug lines are texts by id: the line index (14180) after
// the goods' tip, the worn position (14179) after the worn equipment's
// second tip, while debug output is on and the table has the text; a table
// without the text adds nothing, as every text by id.
TEST_F(NPCTradeDlgTest, TipDebugLinesAreTextsByIdAndNothingWithoutText) {
    Item(100, 10).wClassify = 1;
    Item(200, 10).wClassify = 1;
    m_pItems->m_arrpEquipmentAttr.resize(1000);
    m_pItems->m_arrpEquipmentAttr[100] = std::make_unique<SEQUIPMENTATTR>();
    m_pItems->m_arrpEquipmentAttr[200] = std::make_unique<SEQUIPMENTATTR>();
    CCompItemData worn;
    worn.SetItemID(200);
    worn.SetCount(1);
    const int32_t position = CItemManager::TransEquipClassify2Index(1);
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
    ASSERT_EQ(m_Player.SetDollEquip(position, &worn, 0), 0);
    Page(1, {SNPCTRADEITEM(100, 10, 0, 0, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Gold);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    auto* tips = Singletons().Fresh<CTipManager>();
    DebugMessageLevelScope debug(kDebugMessageLevelOn);
    struct Case {
        bool second;
        const char16_t* line;  // the debug line the text gives
    } const cases[] = {
        {false, u"(line 0)"},
        {true, u"(position 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        tips->m_bQueryingTip2 = c.second ? 1 : 0;
        int32_t counts[2] = {};
        for (const bool text : {true, false}) {
            Texts(text);
            KFormattedTextData* tip = nullptr;
            ASSERT_EQ(Line(0)->QueryTipData(Line(0), &tip, nullptr, nullptr, 0), 0);
            ASSERT_NE(tip, nullptr);
            counts[text] = tip->m_vecItems.Count();
            ASSERT_GT(counts[text], 0);
            const SFormattedTextItem* last = tip->m_vecItems[counts[text] - 1];
            ASSERT_NE(last, nullptr);
            if (text) EXPECT_EQ(last->m_strText, KBasicString(c.line));
        }
        // Without the text the tip is the same, less its debug line.
        EXPECT_EQ(counts[false], counts[true] - 1);
    }
    tips->m_bQueryingTip2 = 0;
}

// Opening the shop redraws it, also for an NPC without data or settings.
TEST_F(NPCTradeDlgTest, OpeningTheShopRedrawsIt) {
    auto npc = std::make_unique<KNPCBase>();
    npc->m_nNPCID = kShop;
    npc->m_nObjectID = int64_t(kNpcObject);
    struct Case {
        int32_t functionType;  // 0: SetSeller
    } const cases[] = {{0}, {KOrvanNPCTradeDlg::kFuncTrade}, {KOrvanNPCTradeDlg::kFuncKeyTrade}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functionType);
        m_pShop->m_bCacheValid = 1;
        EXPECT_EQ(c.functionType ? m_pShop->SetSeller1(npc.get(), c.functionType) : m_pShop->SetSeller(npc.get()), 1);
        EXPECT_EQ(m_pShop->m_bCacheValid, 0);
    }
    // A function type that is no shop opens nothing and redraws nothing.
    m_pShop->m_bCacheValid = 1;
    EXPECT_EQ(m_pShop->SetSeller1(npc.get(), 99), 0);
    EXPECT_EQ(m_pShop->m_bCacheValid, 1);
}

// A goods name is cut to 125 pixels by width units: two for ideographs,
// full-width forms and CJK punctuation (in region 2 also kana), one for
// every other character, Hangul and kana elsewhere included.
TEST_F(NPCTradeDlgTest, AGoodsNameIsCutByTheFontsWidthUnits) {
    struct Case {
        int32_t region;
        std::u16string name;
        int32_t pixelWidth;
        std::u16string shown;
    } const cases[] = {
        {0, u"abcdefghij", 250, u"ab..."},                      // 10 units, limit 5
        {0, u"abcdefghij", 120, u"abcdefghij"},                 // fits
        {0, u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D", 250,
         u"\u4E2D\u4E2D\u4E2D..."},                             // 20 units, limit 10, 7 left
        {0, u"\uAC00\uAC00\uAC00\uAC00\uAC00\uAC00\uAC00\uAC00\uAC00\uAC00", 250,
         u"\uAC00\uAC00..."},                                   // Hangul: 10 units, limit 5
        {0, u"\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042", 250,
         u"\u3042\u3042..."},                                   // kana outside region 2: one each
        {2, u"\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042", 250,
         u"\u3042\u3042\u3042..."},                             // kana in region 2: two each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.region) + " " + std::to_string(c.name.size()) + " " + std::to_string(c.pixelWidth));
        Region().Set(c.region);
        const KBasicString shown = KSubNPCTradeLine::CutName(KBasicString(c.name.c_str()), c.pixelWidth);
        EXPECT_EQ(std::u16string(shown.View()), c.shown);
    }
}

// A goods line's texts are white as they are while the shop fades: the
// name, the unit text and the second text stay opaque, as the price does.
TEST_F(NPCTradeDlgTest, AGoodsLinesTextsStayOpaqueWhileTheShopFades) {
    SITEMATTR& goods = Item(100, 15);
    goods.strItemName = u"Tonic";
    Page(1, {SNPCTRADEITEM(100, 15, 4, 0, 1)});
    m_pShop->SwitchBonusMode(eNPCTradeMode_Bonus);
    m_pShop->m_byCurrentPage = 0;
    m_pShop->UpdateSaleList();
    ASSERT_FALSE(Line(0)->IsHidden());
    m_pShop->m_byAlphaLevel = 128;
    m_pShop->m_bNeedCalculateAlpha = 1;
    Line(0)->m_bNeedCalculateAlpha = 1;
    ASSERT_LT(Line(0)->GetAlphaLevel(0), 255);
    Line(0)->m_bNeedCalculateAlpha = 1;
    EngineTestRenderer renderer;
    Line(0)->RenderWindow(KPoint{0, 0}, 0);
    // The name, the unit text, the price (two digits: white) and the
    // second text.
    const auto texts = renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, u"Tonic");
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(uint32_t(texts[i].args[2]), 0xFFFFFFFFu) << "text " << i;
}

// Leaving a goods line hides the shop's tip, also when the cursor left from
// the line and not from the goods' icon; another window's tip stays.
TEST_F(NPCTradeDlgTest, LeavingAGoodsLineHidesTheShopsTip) {
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    CTipManager* tips = CTipManager::Instance();
    UI().Manager()->ShowTip(KPoint{5, 5}, KBasicString(u"goods"));
    ASSERT_EQ(KWindowManager::IsTipShown(), 1);
    tips->m_pTipOwner = KOrvansWindowManager::s_pChannelSetDlg;
    Line(0)->OnLeaveWindow();
    EXPECT_EQ(KWindowManager::IsTipShown(), 1) << "another window's tip";
    tips->m_pTipOwner = m_pShop;
    Line(0)->OnLeaveWindow();
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);
}
