// The item manager's messages: the item extension (50/14) with its checks
// against the message, the held-back responses, the forbidden pages (46/16),
// the non-state item block (48/3) and the account's names (50/18).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "BackpackTestSupport.h"
#include "ChatWindowLines.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/PlayerWindowHooks.h"
#include "base/StringInfoManager.h"
#include "character/ModifyManager.h"
#include "guild/GuildManager.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "pawn/StallItem.h"
#include "trade/PlayerTradeState.h"
#include "ui/KOrvansWindowManager.h"
#include "trade/KOrvanP2PTradeDlg.h"
#include "trade/KOrvanStallBuyDlg.h"
#include "trade/TradeMessages.h"
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/KOrvanItemManufactDlg.h"
#include "items/KOrvanItemMountDlg.h"
#include "skills/KOrvanShortcutDlg.h"
#include "ui/KTip.h"
#include "WindowTestSupport.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr uint64_t kExtensionOwnerId = 0x0000000500000021ull;

class ItemManagerMessagesTest : public BackpackTestBase {
protected:
    ItemManagerMessagesTest() : BackpackTestBase(kExtensionOwnerId, 100) {
        for (uint32_t id : {10u, 11u}) Add(id, 0, 1);
        StartMainPlayer();
        Bridge();
    }
    // A 50/14 answer: the head, then the data (whose length the head
    // claims, unless 'claimed' says otherwise).
    static std::vector<uint8_t> Extension(uint8_t area, uint8_t page, uint8_t count, const std::vector<uint8_t>& data,
                                          int claimed = -1, uint64_t target = kExtensionOwnerId, uint8_t reShow = 0) {
        CMessageWriter w;
        SItemExtensionAnswerHead head;
        head.byAreaType = area;
        head.byPageID = page;
        head.wDataLen = uint16_t(claimed < 0 ? data.size() : size_t(claimed));
        head.byItemCount = count;
        head.qwTargetID = target;
        head.byReShow = reShow;
        head.Write(w);
        w.WriteBytes(data.data(), data.size());
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }

};

TEST_F(ItemManagerMessagesTest, TheExtensionOfAPageIsCheckedAgainstTheMessageBeforeAnyItemChanges) {
    Backpack().PutItem(21, 10, 1);
    Backpack().PutItem(22, 11, 1);
    // Two items of page 1, each a link and a form of no fields; the second
    // of the bad one carries an unknown tag.
    const std::vector<uint8_t> two = {21, 0, 0, 22, 0, 0};
    const std::vector<uint8_t> secondBad = {21, 0, 0, 22, 0, 1, 0xEE};
    struct SCase {
        const char* name;
        std::vector<uint8_t> message;
        bool loaded;
        int result;
        uint32_t needFirst;   // the need-extension flag of slot 21 after
        uint32_t needSecond;  // of slot 22
        const char16_t* line = nullptr;  // the refusal's line, when the case names it
    };
    // A pet is an actor the client knows, but it has no items.
    constexpr uint64_t kPetId = 0x0000000600000042ull;
    KPet* pet = new KPet;
    pet->m_bDestroyed = 0;
    pet->m_nObjectID = int64_t(kPetId);
    Bridge().BindKActor(uint32_t(kPetId), uint32_t(kPetId >> 32), pet);
    const SCase cases[] = {
        {"before the page's items arrived", Extension(0, 1, 2, two), false, -1, 1, 1},
        {"data past the message", Extension(0, 1, 2, two, 7), true, -1, 1, 1},
        {"more items than the data holds", Extension(0, 1, 3, two), true, -1, 0, 0},
        {"more items than the backpack holds", Extension(0, 1, 141, two), true, -1, 1, 1},
        {"a link outside the backpack", Extension(0, 1, 1, {140, 0, 0}), true, -1, 1, 1},
        {"a link to an empty slot", Extension(0, 1, 1, {23, 0, 0}), true, -1, 1, 1},
        {"the second does not unpack", Extension(0, 1, 2, secondBad), true, -1, 0, 1},
        {"an unknown owner", Extension(0, 1, 2, two, -1, 99), true, -1, 1, 1, u"S2CGetItemExtension FindKActor"},
        {"an owner that is not a player", Extension(0, 1, 2, two, -1, kPetId), true, -1, 1, 1,
         u"ERROR: S2CGetItemExtension pTarget NULL"},
        {"an unknown area", Extension(6, 1, 2, two), true, -1, 1, 1, u"pGetExtRes->byAreaType=6"},
        {"an unknown area of an unknown owner", Extension(6, 1, 2, two, -1, 99), true, -1, 1, 1,
         u"S2CGetItemExtension FindKActor"},
        {"a short head", std::vector<uint8_t>(15, 0), true, -1, 1, 1},
        {"both items", Extension(0, 1, 2, two), true, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        Item(21)->SetNeedExtension(1);
        Item(22)->SetNeedExtension(1);
        if (c.loaded) Backpack().SetLoadedPageData(1);
        KLogCapture log;
        EXPECT_EQ(Send(50, 14, c.message), c.result) << c.name;
        EXPECT_EQ(Item(21)->IsNeedReceiveDirty(), c.needFirst) << c.name;
        EXPECT_EQ(Item(22)->IsNeedReceiveDirty(), c.needSecond) << c.name;
        if (c.result != 0) EXPECT_GT(log.CountAtLevel(LOG_ERROR), 0u) << c.name << "\n" << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.name << "\n" << log.Dump();
    }
    Bridge().UnBind(uint32_t(kPetId), uint32_t(kPetId >> 32));
    pet->m_bDestroyed = 1;
    delete pet;
    // The doll takes at most 17 items.
    KLogCapture log;
    EXPECT_EQ(Send(50, 14, Extension(1, 0, 18, std::vector<uint8_t>(54, 0))), -1);
    EXPECT_TRUE(log.Contains(u"EIRA_Equip pGetExtRes->byItemCount=18")) << log.Dump();
}

// A 16-byte item head of the stall and trade forms: the item id and the
// count, then no tagged field.
std::vector<uint8_t> WithHead(uint16_t link, uint32_t id, uint8_t count) {
    std::vector<uint8_t> bytes = {uint8_t(link), uint8_t(link >> 8)};
    std::vector<uint8_t> head(16, 0);
    head[0] = uint8_t(id);
    head[1] = uint8_t(id >> 8);
    head[3] = count;
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.push_back(0);
    return bytes;
}

// Another player's stall item (area 3) and the trade partner's item (4)
// take the answer's whole record, head included, through their windows;
// the guild storage (5) takes its page's items and refreshes its window,
// the storage (2) refreshes its window too. Without the window, with more
// than one stall or trade item or with a guild page past the page count
// nothing changes.
TEST_F(ItemManagerMessagesTest, TheStallTradeAndGuildStorageAnswersReachTheirItems) {
    UI().Layouts({{16, 16, 16, 16, 16, 16, 16, 16, 16, 16}});
    BackpackTestPlayer seller;
    seller.m_nObjectID = 0x0000000700000031ll;
    Bridge().BindKActor(0x31, 7, &seller);
    ValueScope<GameClientBridge*> bridge(KOrvansController::s_pBridge, &Bridge());  // the stall window's look-up
    auto* entry = new SStallItem;
    entry->bySlot = 4;
    entry->sItem.SetItemID(10);
    entry->sItem.SetCount(1);
    seller.TradeState().m_vecStallItem.PushBack(entry);
    auto* guild = Singletons().Fresh<CGuildManager>();
    guild->m_upGuildStorageArea = std::make_unique<CItemAreaMain>(320, 80);
    guild->m_pGuildStorageArea = guild->m_upGuildStorageArea.get();
    guild->m_pGuildStorageArea->PutItem(85, 10, 1);
    CCompItemData* guildItem = nullptr;
    ASSERT_EQ(guild->m_pGuildStorageArea->GetItemByIdx(85, guildItem), 0);
    m_Player.GetStorageArea()->SetMaxArea(400);
    m_Player.GetStorageArea()->PutItem(3, 10, 1);

    KWindowManager* windows = UI().Manager();
    auto* stall = static_cast<KOrvanStallBuyDlg*>(windows->CreateKDialog(u"KOrvanStallBuyDlg", 0, 0, 100, 100, 5, 1, 1));
    auto* trade = static_cast<KOrvanP2PTradeDlg*>(windows->CreateKDialog(u"KOrvanP2PTradeDlg", 0, 0, 100, 100, 6, 1, 1));
    auto* storage = static_cast<KOrvanStorageMainDlg*>(windows->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
    auto* guildWindow =
        static_cast<KOrvanGuildStorageMainDlg*>(windows->CreateKDialog(u"KOrvanGuildStorageMainDlg", 0, 0, 10, 10, 7, 1, 1));
    ASSERT_TRUE(stall && trade && storage && guildWindow);
    stall->m_qwHolderID = 0x0000000700000031ull;
    SPCTOPCTRADEITEM offered;
    offered.bySlot = 6;
    trade->m_vecOtherItems.push_back(offered);
    trade->m_vecOtherRecords.emplace_back();
    trade->m_vecOtherRecords.back().SetItemID(10);

    // The stall: one item with its head (item 11, 3 of them).
    EXPECT_EQ(Send(50, 14, Extension(3, 0, 2, WithHead(4, 11, 3))), -1) << "two stall items";
    EXPECT_EQ(entry->sItem.GetItemID(), 10u);
    EXPECT_EQ(Send(50, 14, Extension(3, 0, 1, WithHead(5, 11, 3))), -1) << "no stall item at 5";
    EXPECT_EQ(Send(50, 14, Extension(3, 0, 1, WithHead(4, 11, 3))), 0);
    EXPECT_EQ(entry->sItem.GetItemID(), 11u);
    EXPECT_EQ(entry->sItem.GetCount(), 3);
    // The trade partner's item.
    EXPECT_EQ(Send(50, 14, Extension(4, 0, 1, WithHead(6, 11, 2))), 0);
    EXPECT_EQ(trade->m_vecOtherRecords[0].GetItemID(), 11u);
    windows->DestroyKDialog(trade);
    EXPECT_EQ(Send(50, 14, Extension(4, 0, 1, WithHead(6, 10, 2))), -1) << "no trade window";

    // The storage and the guild storage refresh their windows.
    const int32_t storageUpdates = storage->m_nStorageUpdates;
    EXPECT_EQ(Send(50, 14, Extension(2, 0, 1, {3, 0, 0})), 0);
    EXPECT_EQ(storage->m_nStorageUpdates, storageUpdates + 1);
    guildItem->SetNeedExtension(1);
    EXPECT_EQ(Send(50, 14, Extension(5, 4, 1, {85, 0, 0})), -1) << "page 4 of 4";
    EXPECT_EQ(guildItem->IsNeedReceiveDirty(), 1u);
    const int32_t guildUpdates = guildWindow->m_nStorageUpdates;
    EXPECT_EQ(Send(50, 14, Extension(5, 1, 1, {85, 0, 0})), 0);
    EXPECT_EQ(guildItem->IsNeedReceiveDirty(), 0u);
    EXPECT_EQ(guildWindow->m_nStorageUpdates, guildUpdates + 1);
    Bridge().UnBindAllKActor();
}

// The doll's answer recomputes the main player's values and refreshes the
// character-state window; every applied answer refreshes the hair type.
TEST_F(ItemManagerMessagesTest, TheEquipmentAnswerRecomputesTheValuesAndEveryAnswerTheHair) {
    static int s_nCharStateRefreshes = 0;
    s_nCharStateRefreshes = 0;
    Singletons().Fresh<KOrvansWindowManager>();
    ValueScope<void (*)(KPlayerBase*, int32_t)> hook(SPlayerWindowHooks::s_pfnUpdateCharState,
                                                     [](KPlayerBase*, int32_t) { ++s_nCharStateRefreshes; });
    m_Player.CreateUnfixDBData();
    m_Player.CreateUnfixDBData_NonLogin();  // the doll's 17 positions
    CCompItemData worn;
    worn.SetItemID(10);
    worn.SetCount(1);
    ASSERT_EQ(m_Player.SetDollEquip(6, &worn, 0), 0);
    m_Player.m_EquipConst.m_sValue[0] = 77;
    const int32_t hair = m_Player.EquipState().m_nHairRefreshCount;
    EXPECT_EQ(Send(50, 14, Extension(1, 0, 1, {6, 0, 0})), 0);
    EXPECT_EQ(m_Player.m_EquipConst.m_sValue[0], 0) << "the equipment values recomputed";
    EXPECT_EQ(s_nCharStateRefreshes, 1);
    EXPECT_EQ(m_Player.EquipState().m_nHairRefreshCount, hair + 1);
    EXPECT_EQ(Send(50, 14, Extension(1, 0, 1, {9, 0, 0})), -1) << "nothing worn at 9";
    EXPECT_EQ(m_Player.EquipState().m_nHairRefreshCount, hair + 1) << "no refresh after a refused answer";
}

// Each applied answer refreshes the main player's windows of its area: the
// backpack's and the storage's refresh the backpack, the doll's the doll,
// the character state and the equipment; a refused answer refreshes none.
TEST_F(ItemManagerMessagesTest, EachAppliedAnswerRefreshesTheWindowsOfItsArea) {
    static std::array<int, 4> s_nRefreshes{};  // backpack, doll, character state, equipment
    s_nRefreshes = {};
    Singletons().Fresh<KOrvansWindowManager>();
    ValueScope<void (*)(KPlayerBase*)> backpack(SPlayerWindowHooks::s_pfnUpdateBackpack,
                                               [](KPlayerBase*) { ++s_nRefreshes[0]; });
    ValueScope<void (*)(KPlayerBase*)> doll(SPlayerWindowHooks::s_pfnUpdatePlayerDoll,
                                           [](KPlayerBase*) { ++s_nRefreshes[1]; });
    ValueScope<void (*)(KPlayerBase*, int32_t)> state(SPlayerWindowHooks::s_pfnUpdateCharState,
                                                     [](KPlayerBase*, int32_t) { ++s_nRefreshes[2]; });
    ValueScope<void (*)(KPlayerBase*)> equipment(SPlayerWindowHooks::s_pfnUpdateEquipment,
                                                [](KPlayerBase*) { ++s_nRefreshes[3]; });
    Backpack().PutItem(21, 10, 1);
    Backpack().SetLoadedPageData(1);
    m_Player.GetStorageArea()->SetMaxArea(400);
    m_Player.GetStorageArea()->PutItem(3, 10, 1);
    m_Player.CreateUnfixDBData();
    m_Player.CreateUnfixDBData_NonLogin();
    CCompItemData worn;
    worn.SetItemID(10);
    worn.SetCount(1);
    ASSERT_EQ(m_Player.SetDollEquip(6, &worn, 0), 0);
    struct SCase {
        const char* name;
        std::vector<uint8_t> message;
        int result;
        std::array<int, 4> refreshes;
        std::vector<int32_t> updates;  // the update types the main player's values were told
    };
    const SCase cases[] = {
        {"a backpack page", Extension(0, 1, 1, {21, 0, 0}), 0, {1, 0, 0, 0}, {2}},
        {"a refused backpack page", Extension(0, 1, 1, {23, 0, 0}), -1, {0, 0, 0, 0}, {}},
        {"the storage", Extension(2, 0, 1, {3, 0, 0}), 0, {1, 0, 0, 0}, {}},
        {"a refused storage slot", Extension(2, 0, 1, {4, 0, 0}), -1, {0, 0, 0, 0}, {}},
        {"the doll", Extension(1, 0, 1, {6, 0, 0}), 0, {0, 1, 1, 1}, {3}},
        {"a refused doll position", Extension(1, 0, 1, {9, 0, 0}), -1, {0, 0, 0, 0}, {}},
    };
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    for (const SCase& c : cases) {
        s_nRefreshes = {};
        modify->m_vecUpdates.clear();
        EXPECT_EQ(Send(50, 14, c.message), c.result) << c.name;
        EXPECT_EQ(s_nRefreshes, c.refreshes) << c.name;
        std::vector<int32_t> updates;
        for (const auto& [pawn, type] : modify->m_vecUpdates)
            if (pawn == &m_Player) updates.push_back(type);
        EXPECT_EQ(updates, c.updates) << c.name;
    }
}

// A backpack answer redraws the texts of the punch-hole window while it is
// shown (an item's sockets may have changed); a hidden one, or a refused
// answer, leaves them.
TEST_F(ItemManagerMessagesTest, ABackpackAnswerRedrawsTheShownPunchHoleWindow) {
    UI().Layouts({{64, 64, 64, 64, 64, 64, 64, 64, 64, 64}});  // slot 0x21 of group 3
    auto* punch = dynamic_cast<KOrvanItemPunchHoleDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemPunchHoleDlg", 0, 0, 300, 300, 2, 1, 0));
    ASSERT_NE(punch, nullptr);
    Backpack().PutItem(21, 10, 1);
    Backpack().SetLoadedPageData(1);
    struct SCase {
        const char* name;
        bool shown;
        std::vector<uint8_t> data;
        bool redrawn;
    };
    const SCase cases[] = {
        {"shown", true, {21, 0, 0}, true},
        {"hidden", false, {21, 0, 0}, false},
        {"shown, the answer refused", true, {23, 0, 0}, false},
    };
    for (const SCase& c : cases) {
        punch->ShowWindow(c.shown ? eShow_Show : eShow_Hide, 0);
        punch->m_strCost = u"unchanged";
        Send(50, 14, Extension(0, 1, 1, c.data));
        EXPECT_EQ(punch->m_strCost != u"unchanged", c.redrawn) << c.name;
    }
}

// An answer with the re-show flag asks the open tip again, so it shows the
// new data; without the flag, or with no tip open, the tip is left alone.
TEST_F(ItemManagerMessagesTest, AnAnswerWithTheReShowFlagRefreshesTheOpenTip) {
    UI().Layouts({{2, 0, 8}});
    UI().Manager()->InitTip(WindowTestLayouts());
    KTestDialog* dialog = UI().Dialog(0x0200, 100, 100, 200, 100, 2);
    ASSERT_NE(dialog, nullptr);
    KTestWindow* icon = dialog->AddChild("I", 10, 10, 20, 20);
    dialog->m_bAnswerTip = 1;
    dialog->m_Tip.AddString(KBasicString(u"tip"), 0, 0, KColor(255, 255, 255, 255), 0, 0);
    ASSERT_EQ(CTipManager::Instance()->ShowTip(KPoint{300, 300}, icon, 0, 20, 20), 0);
    Backpack().PutItem(21, 10, 1);
    Backpack().SetLoadedPageData(1);
    struct SCase {
        const char* name;
        uint8_t reShow;
        bool open;
        int asked;  // the tip queries the answer adds
    } const cases[] = {
        {"no flag", 0, true, 0},
        {"the flag with the tip open", 1, true, 1},
        {"the flag with no tip", 1, false, 0},
    };
    for (const SCase& c : cases) {
        if (!c.open) CTipManager::Instance()->HideTip(nullptr);
        const int32_t before = dialog->m_nTipQueries;
        EXPECT_EQ(Send(50, 14, Extension(0, 1, 1, {21, 0, 0}, -1, kExtensionOwnerId, c.reShow)), 0) << c.name;
        EXPECT_EQ(dialog->m_nTipQueries - before, c.asked) << c.name;
    }
}

// A move or swap whose item is not where the transaction says keeps
// nothing and puts nothing back; the debug line names the pair of the area
// (backpack, storage, guild storage) that looked for it.
TEST_F(ItemManagerMessagesTest, KeptExtensionDataNamesItsAreaWhenTheItemIsMissing) {
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    auto swapOfEmptySlots = [](uint8_t kind) {
        auto t = std::make_unique<SBackpackTransaction>();
        t->byProcType = kind;
        t->byCmdCount = 2;
        t->arrCmd[0] = SItemTransCmd{0xFF, 30, 1, SPLAYERITEM{}};
        t->arrCmd[0].sItem.SetItemID(10);
        t->arrCmd[1] = SItemTransCmd{0xFF, 31, 1, SPLAYERITEM{}};
        t->arrCmd[1].sItem.SetItemID(11);
        return t;
    };
    const auto pack = swapOfEmptySlots(EIPT_PackMoveSwap);
    const auto storage = swapOfEmptySlots(EIPT_StorageMoveSwap);
    CItemAreaMain* guildArea = m_Player.GetStorageArea();
    struct SCase {
        const char* name;
        std::function<void()> call;
        const char16_t* line;
    };
    const SCase cases[] = {
        {"backpack reserve", [&] { m_pItems->ReserveBackpackExtData(pack.get()); },
         u"Debug: ReserveBackpackExtData() NotFound"},
        {"backpack restore", [&] { m_pItems->RestoreBackpackExtData(pack.get()); },
         u"Debug: RestoreBackpackExtData() NotFound"},
        {"storage reserve", [&] { m_pItems->ReserveSotrageExtData(storage.get()); },
         u"Debug: ReserveSotrageExtData() NotFound"},
        {"storage restore", [&] { m_pItems->RestoreSotrageExtData(storage.get()); },
         u"Debug: RestoreSotrageExtData() NotFound"},
        {"guild storage reserve", [&] { m_pItems->ReserveGuildSotrageExtData(storage.get(), guildArea); },
         u"Debug: ReserveGuildSotrageExtData() NotFound"},
        {"guild storage restore", [&] { m_pItems->RestoreGuildSotrageExtData(storage.get(), guildArea); },
         u"Debug: RestoreGuildSotrageExtData() NotFound"},
    };
    for (const SCase& c : cases) {
        c.call();
        EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{c.line})) << c.name;
    }
}

// A move or swap that carries fewer entries than its kind reads names no item
// in the entries it lacks: the reserve or restore shows its NotFound line, as
// for any item it does not find.
TEST_F(ItemManagerMessagesTest, AMoveOrSwapShortOfEntriesShowsItsNotFoundLine) {
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    Backpack().PutItem(0, 10, 1);
    auto transaction = [](uint8_t kind, uint8_t count) {
        auto t = std::make_unique<SBackpackTransaction>();
        t->byProcType = kind;
        t->byCmdCount = count;
        t->arrCmd[0] = SItemTransCmd{0xFF, 0, -1, SPLAYERITEM{}};
        t->arrCmd[0].sItem.SetItemID(10);
        return t;
    };
    struct SCase {
        const char* name;
        std::unique_ptr<SBackpackTransaction> t;
        bool restore;  // the reserve finds its item; the restore lacks entry 1
        const char16_t* line;
    };
    SCase cases[] = {
        {"a move without entries", transaction(EIPT_PackMoveEmpty, 0), false,
         u"Debug: ReserveBackpackExtData() NotFound"},
        {"a swap of one entry", transaction(EIPT_PackMoveSwap, 1), false,
         u"Debug: ReserveBackpackExtData() NotFound"},
        {"a move of one entry", transaction(EIPT_PackMoveEmpty, 1), true,
         u"Debug: RestoreBackpackExtData() NotFound"},
    };
    for (SCase& c : cases) {
        m_pItems->ReserveBackpackExtData(c.t.get());
        if (c.restore) {
            EXPECT_TRUE(chat.Take().empty()) << c.name;
            m_pItems->RestoreBackpackExtData(c.t.get());
        }
        EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{c.line})) << c.name;
    }
}

// A reserve that misses one of its items keeps nothing: the restore of that
// transaction leaves the items alone instead of putting the records of an
// earlier move onto them (a whole record, item id and all).
TEST_F(ItemManagerMessagesTest, ARestoreAfterAFailedReservePutsNoEarlierRecordBack) {
    Backpack().PutItem(0, 10, 1);
    Backpack().PutItem(5, 11, 1);
    Backpack().PutItem(6, 10, 1);
    auto at = [&](int slot) {
        CCompItemData* r = nullptr;
        return Backpack().GetItemByIdx(slot, r) == 0 ? r : nullptr;
    };
    at(0)->n64BindUID = 100;
    at(5)->n64BindUID = 500;
    at(6)->n64BindUID = 600;
    auto transaction = [](uint8_t kind, std::vector<std::pair<int32_t, uint32_t>> entries) {
        auto t = std::make_unique<SBackpackTransaction>();
        t->byProcType = kind;
        t->byCmdCount = uint8_t(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            t->arrCmd[i] = SItemTransCmd{0xFF, entries[i].first, 1, SPLAYERITEM{}};
            t->arrCmd[i].sItem.SetItemID(entries[i].second);
        }
        return t;
    };
    struct SCase {
        const char* name;
        std::unique_ptr<SBackpackTransaction> t;  // its first entry names no item
    };
    SCase cases[] = {
        {"a move", transaction(EIPT_PackMoveEmpty, {{3, 11}, {5, 11}})},
        {"a swap", transaction(EIPT_PackMoveSwap, {{5, 11}, {4, 10}})},
    };
    for (SCase& c : cases) {
        // A reserve that found its item: item 10 of slot 0 is kept.
        const auto earlier = transaction(EIPT_PackMoveSwap, {{0, 10}, {6, 10}});
        m_pItems->ReserveBackpackExtData(earlier.get());
        m_pItems->ReserveBackpackExtData(c.t.get());
        m_pItems->RestoreBackpackExtData(c.t.get());
        EXPECT_EQ(at(5)->GetItemID(), 11u) << c.name;
        EXPECT_EQ(at(5)->GetUID(), 500u) << c.name;
    }
}

TEST_F(ItemManagerMessagesTest, HeldBackResponsesWaitForTheirItemsExtension) {
    for (int i = 0; i < 25; ++i) m_pItems->AddItemMsgTempData(3, 10, i, 0, 0, 21);
    EXPECT_EQ(m_pItems->GetItemMsgTempCount(), CItemManager::kMaxItemMsgTemp);
    // Replayed one per answer, oldest first, only for the same item and slot.
    Backpack().PutItem(21, 10, 1);
    Backpack().SetLoadedPageData(1);
    m_pItems->ShowItemMsgTempData(10, 22);
    m_pItems->ShowItemMsgTempData(11, 21);
    EXPECT_EQ(m_pItems->GetItemMsgTempCount(), 21);
    EXPECT_EQ(Send(50, 14, Extension(0, 1, 1, {21, 0, 0})), 0);
    EXPECT_EQ(m_pItems->GetItemMsgTempCount(), 20);
    EXPECT_EQ(m_pItems->GetItemMsgTemp(0)->nValue1, 1);
    EXPECT_EQ(m_pItems->m_bShowItemMsgTemp, 0);

    // A full backpack holds nothing back.
    m_pItems->m_vecpItemMsgTemp.clear();
    for (int i = 0; i < 140; ++i) Backpack().PutItem(i, 10, 1);
    KLogCapture log;
    m_pItems->AddItemMsgTempData(3, 10, 0, 0, 0, 5);
    EXPECT_EQ(m_pItems->GetItemMsgTempCount(), 0);
}

TEST_F(ItemManagerMessagesTest, ForbiddenPagesAndTheNonStateItemBlock) {
    struct SCase {
        const char* name;
        SForbidPackAnswer answer;
        int result;
        std::array<int32_t, 8> forbidden;
    };
    const SCase cases[] = {
        {"pages from 3", {1, 3, 0}, 0, {0, 0, 0, 1, 1, 1, 1, 1}},
        {"a refused answer changes nothing", {0, 0, 4}, 0, {0, 0, 0, 1, 1, 1, 1, 1}},
        {"page 8", {1, 8, 0}, -1, {0, 0, 0, 1, 1, 1, 1, 1}},
        {"all allowed", {0, 5, 0}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"from page 0", {1, 0, 0}, 0, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"a flag other than 1 allows every page", {2, 3, 0}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Dispatch(46, 16, c.answer), c.result) << c.name;
        for (int p = 0; p < 8; ++p) EXPECT_EQ(m_pItems->m_arrbPackForbid[size_t(p)] != 0, c.forbidden[size_t(p)] != 0) << c.name << p;
    }
    EXPECT_EQ(m_pItems->C2SForbidPack(&m_Player, 3, 1), 0);

    // 48/3 answers name a player the client knows.
    Bridge().BindKActor(uint32_t(kExtensionOwnerId), uint32_t(kExtensionOwnerId >> 32), &m_Player);
    EXPECT_EQ(Dispatch(48, 3, SBlockNonStateItemAnswer{kExtensionOwnerId, 1, 1, 0}), 0);
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 1);
    EXPECT_EQ(Dispatch(48, 3, SBlockNonStateItemAnswer{kExtensionOwnerId, 0, 1, 3}), 0);  // refused: kept
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 1);
    EXPECT_EQ(Dispatch(48, 3, SBlockNonStateItemAnswer{kExtensionOwnerId, 0, 1, 0}), 0);
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 0);
    EXPECT_EQ(Dispatch(48, 3, SBlockNonStateItemAnswer{kExtensionOwnerId, 1, 7, 0}), 0);  // unknown kind
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 0);
    EXPECT_EQ(Dispatch(48, 3, SBlockNonStateItemAnswer{kExtensionOwnerId, 2, 1, 0}), 0);  // any non-zero flag blocks
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 1);
    // A block for manufacture needs command 21; payment unbind and unblocks go always.
    m_Player.m_qwForbiddenCommands = 1ull << 21;
    m_pItems->C2SBlockNonStateItem(&m_Player, 0, 1);
    m_pItems->C2SBlockNonStateItem(&m_Player, 1, 2);  // any non-zero flag is a block: checked too
    m_pItems->C2SBlockNonStateItem(&m_Player, 2, 1);
    m_pItems->C2SBlockNonStateItem(&m_Player, 0, 0);
    Bridge().UnBindAllKActor();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 46, 15, {1, 3, 0, 0}},
                                                             {3, 48, 3, {1, 2, 0, 0}},
                                                             {3, 48, 3, {0, 0, 0, 0}}}));
}

// An applied forbid answer redraws the shortcut bar's pictures (a shortcut
// of an item on a page that is now forbidden shows it); a refused one, or
// one naming page 8, leaves the bar alone.
TEST_F(ItemManagerMessagesTest, AnAppliedForbidAnswerRedrawsTheShortcutBar) {
    static int s_nBarRedraws = 0;
    s_nBarRedraws = 0;
    ValueScope<void (*)()> redraws(KOrvanShortcutDlg::s_pfnRefreshPetBotPics, [] { ++s_nBarRedraws; });
    UI().Layouts({{16, 16, 16, 16, 16, 16, 16, 16, 16, 16}});
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanShortcutDlg", 0, 0, 400, 40, 2, 0, 1), nullptr);
    ASSERT_NE(KWindowManager::Find<KOrvanShortcutDlg>(KOrvanShortcutDlg::kKind), nullptr);
    struct SCase {
        const char* name;
        SForbidPackAnswer answer;
        int redraws;
    };
    const SCase cases[] = {
        {"pages from 3", {1, 3, 0}, 1},
        {"all allowed", {0, 0, 0}, 1},
        {"refused", {1, 3, 4}, 0},
        {"page 8", {1, 8, 0}, 0},
    };
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    for (const SCase& c : cases) {
        s_nBarRedraws = 0;
        modify->m_vecUpdates.clear();
        Dispatch(46, 16, c.answer);
        EXPECT_EQ(s_nBarRedraws, c.redraws) << c.name;
        // The main player's values hear of the new pages (update type 43) with the bar.
        const bool told = modify->m_vecUpdates.size() == 1 && modify->m_vecUpdates[0].first == &m_Player &&
                          modify->m_vecUpdates[0].second == 43;
        EXPECT_EQ(told, c.redraws == 1) << c.name;
    }
}

// A confirmed block opens the window of its function: manufacture (kind 0)
// as the talent's own manufacture (type 3, flag 22, its guide off), the
// crystallize window (kind 1); a refused or unknown block opens none.
TEST_F(ItemManagerMessagesTest, AConfirmedBlockOpensTheWindowOfItsFunction) {
    UI().Layouts({{16, 16, 16, 16, 16, 16, 16, 16, 16, 16}});
    auto* manufacture = dynamic_cast<KOrvanItemManufactDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemManufactDlg", 0, 0, 300, 300, 2, 1, 0));
    ASSERT_NE(manufacture, nullptr);
    ValueScope<uint16_t> kind(KTestDialog::s_wNextKind, 0x306);
    KDialogBase* crystallize = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 100, 2, 1, 0);
    ASSERT_NE(crystallize, nullptr);
    Bridge().BindKActor(uint32_t(kExtensionOwnerId), uint32_t(kExtensionOwnerId >> 32), &m_Player);
    struct SCase {
        const char* name;
        SBlockNonStateItemAnswer answer;
        bool manufactureShown;
        bool crystallizeShown;
    };
    const SCase cases[] = {
        {"manufacture", {kExtensionOwnerId, 1, 0, 0}, true, false},
        {"crystallize", {kExtensionOwnerId, 1, 1, 0}, false, true},
        {"refused", {kExtensionOwnerId, 1, 0, 2}, false, false},
        {"an unknown kind", {kExtensionOwnerId, 1, 5, 0}, false, false},
        {"an unblock", {kExtensionOwnerId, 0, 0, 0}, false, false},
    };
    for (const SCase& c : cases) {
        manufacture->ShowWindow(eShow_Hide, 0);
        crystallize->ShowWindow(eShow_Hide, 0);
        manufacture->m_eManufactType = 1;
        manufacture->m_eLifeSkillFlag = 8;
        manufacture->m_bGuideOff = 0;
        EXPECT_EQ(Dispatch(48, 3, c.answer), 0) << c.name;
        EXPECT_EQ(!manufacture->IsHidden(), c.manufactureShown) << c.name;
        EXPECT_EQ(!crystallize->IsHidden(), c.crystallizeShown) << c.name;
        if (c.manufactureShown) {
            EXPECT_EQ(manufacture->m_eManufactType, 3) << c.name;
            EXPECT_EQ(manufacture->m_eLifeSkillFlag, 22) << c.name;
            EXPECT_EQ(manufacture->m_bGuideOff, 1) << c.name;
        }
    }
    Bridge().UnBindAllKActor();
}

TEST_F(ItemManagerMessagesTest, AccountNamesAreReplacedWholeOrNotAtAll) {
    auto names = [](int count, int records, size_t units = 3) {
        CMessageWriter w;
        SAccountPlayerNameHead{uint8_t(count)}.Write(w);
        for (int i = 0; i < records; ++i) {
            w.WriteU64(uint64_t(100 + i));
            for (size_t u = 0; u < 18; ++u) w.WriteU16(u < units ? uint16_t(u'a' + i) : 0);
        }
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    };
    EXPECT_EQ(Send(50, 18, names(5, 5)), 0);
    EXPECT_EQ(m_pItems->GetAccountPlayerNameCount(), 5);
    struct SCase {
        const char* name;
        std::vector<uint8_t> message;
    };
    const SCase bad[] = {
        {"six records", names(6, 6)},
        {"none", names(0, 0)},
        {"a count past the message", names(3, 2)},
        {"one byte short", [&] {
             auto m = names(2, 2);
             m.pop_back();
             return m;
         }()},
    };
    for (const SCase& c : bad) {
        EXPECT_EQ(Send(50, 18, c.message), -1) << c.name;
        EXPECT_EQ(m_pItems->GetAccountPlayerNameCount(), 5) << c.name;
    }
    // Two replace five; an unterminated name keeps 17 units and its end.
    EXPECT_EQ(Send(50, 18, names(2, 2, 18)), 0);
    EXPECT_EQ(m_pItems->GetAccountPlayerNameCount(), 2);
    const CItemManager::SACCOUNTPLAYERNAME* found = nullptr;
    ASSERT_EQ(m_pItems->GetAccountPlayerNameByUID(101, 0, found), 0);
    EXPECT_EQ(std::u16string(found->szName), std::u16string(17, u'b'));
    EXPECT_EQ(m_pItems->GetAccountPlayerNameByUID(104, 0, found), -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(m_pItems->GetAccountPlayerNameByUID(0, 0, found), -1);
}

}  // namespace
