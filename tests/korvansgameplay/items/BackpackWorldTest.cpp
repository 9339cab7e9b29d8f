// The backpack against the test server's own model of it (ItemWorld): the
// client's requests go to the model, its answers come back through the
// dispatcher, and after every answer the client's backpack and block sums
// are the model's.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameTestFixture.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "base/StringInfoManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "items/PlayerItemState.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "skills/PlayerShortcut.h"
#include "ui/KMessageBox.h"
#include "WindowTestSupport.h"
#include "pawn/PlayerBoxAnswers.h"

namespace {

constexpr uint64_t kWorldPlayerId = 0x0000000300000077ull;

class BackpackWorldTest : public BackpackTestBase {
protected:
    BackpackWorldTest() : BackpackTestBase(kWorldPlayerId, 3000) {
        // The sample items the model holds.
        Add(2001, ESFF_Pushable, 99);
        Add(2002, ESFF_Pushable, 50);
        Add(2301, ESFF_Pushable, 20);
        for (uint32_t id : {1001u, 2101u, 2201u}) Add(id, 0, 1);
        Add(1004, ESFF_GrowWeapon, 1);
        // Each is used up with no local action.
        for (uint32_t id : {2001u, 2002u, 2301u, 1001u, 2101u, 2201u, 1004u}) m_pItems->m_arrpItemAttr[id]->byFunction = 8;
        StartMainPlayer();
        m_World.SetMainId(kWorldPlayerId);
        Bridge();
    }

    // Hands the world's messages to the client and the client's requests to
    // the world until both are quiet; every answer must be taken (0).
    void Feed(const std::vector<std::vector<uint8_t>>& messages) {
        std::vector<std::vector<uint8_t>> queue = messages;
        if (queue.empty()) queue = Exchange();
        for (int round = 0; round < 20 && !queue.empty(); ++round) {
            for (const std::vector<uint8_t>& m : queue) {
                ASSERT_GE(m.size(), 4u);
                CMessageWriter payload;
                payload.WriteBytes(m.data() + 4, m.size() - 4);
                KLogCapture log;
                EXPECT_EQ(Dispatch(m[2], m[3], payload), 0) << int(m[2]) << "/" << int(m[3]) << "\n" << log.Dump();
                if (m[2] == 46 && m[3] == 12) ExpectTheModel();
            }
            queue = Exchange();
        }
        EXPECT_TRUE(queue.empty());
    }
    // The world's answers to what the client sent since the last call.
    std::vector<std::vector<uint8_t>> Exchange() {
        std::vector<std::vector<uint8_t>> replies;
        std::vector<SSentGameMessage> sent = Sent().Sent();
        Sent().Clear();
        for (const SSentGameMessage& s : sent) {
            testserver::Message request;
            request.bytes = {s.route, 0, s.mainType, s.byCmdType};
            request.bytes.insert(request.bytes.end(), s.payload.begin(), s.payload.end());
            m_vecRequests.push_back({s.mainType, s.byCmdType});
            m_World.React(request, replies);
        }
        return replies;
    }
    void ExpectTheModel() {
        for (int i = 0; i < testserver::ItemWorld::kSlots; ++i) {
            const testserver::ItemWorld::SSlot& s = m_World.At(i);
            EXPECT_EQ(Backpack().GetItemIDByIndex(i), s.empty() ? 0u : s.ItemId()) << "slot " << i;
            EXPECT_EQ(Backpack().GetItemCountByIndex(i), s.empty() ? 0 : s.Count()) << "slot " << i;
        }
        for (int b = 0; b < 8; ++b) EXPECT_EQ(Backpack().GenerateCheckSum(b), m_World.CheckSum(b)) << "block " << b;
    }
    int Asked(uint8_t main, uint8_t sub) const {
        int n = 0;
        for (const auto& [m, s] : m_vecRequests) n += m == main && s == sub;
        return n;
    }

    testserver::ItemWorld m_World;
    std::vector<std::pair<uint8_t, uint8_t>> m_vecRequests;
};

TEST_F(BackpackWorldTest, TheWorldFillsTheBackpackAndEveryAnswerKeepsItEqualToTheModel) {
    Feed(m_World.AfterSpawn());
    ExpectTheModel();
    // Each filled page was loaded and its extension asked and taken.
    EXPECT_EQ(Asked(50, 14), 2);
    for (int p : {0, 1}) EXPECT_EQ(Backpack().IsLoadedPageData(p), 1);
    for (int slot : {0, 1, 2, 3, 4, 20, 25}) {
        ASSERT_NE(Item(slot), nullptr) << slot;
        EXPECT_EQ(Item(slot)->IsNeedReceiveDirty(), 0u) << slot;
    }
    EXPECT_EQ(Item(4)->Head().GetKey64(), 0x0102030405060708ll);

    // The windows ask for every page; each goes out once.
    for (int twice = 0; twice < 2; ++twice) {
        for (uint32_t p = 0; p < 7; ++p) m_Player.C2SUpdateBackpackPage(p);
        Feed({});
    }
    EXPECT_EQ(Asked(46, 14), 7);

    // Moves and swaps keep the items' extension data.
    Item(1)->n64BindUID = 11;
    Item(2)->n64BindUID = 22;
    Item(3)->n64BindUID = 33;
    EXPECT_EQ(m_Player.C2SMovePackItem(1001, 1, 10, 1), 0);
    Feed({});
    ASSERT_NE(Item(10), nullptr);
    EXPECT_EQ(Item(10)->GetUID(), 11u);
    EXPECT_EQ(m_Player.C2SMovePackItem(2101, 2, 3, 1), 0);
    Feed({});
    EXPECT_EQ(Item(3)->GetItemID(), 2101u);
    EXPECT_EQ(Item(3)->GetUID(), 22u);
    EXPECT_EQ(Item(2)->GetUID(), 33u);

    // A split, a drop (as the confirmed box sends it), a part of a stack
    // moved onto its like.
    EXPECT_EQ(m_Player.C2SCutPackItem(2001, 0, 5), 0);
    Feed({});
    EXPECT_EQ(Backpack().GetItemCountByIndex(0), 15);
    EXPECT_EQ(Backpack().GetItemCountByIndex(1), 5);
    EXPECT_EQ(C2SDropItem(25, 2, 0, 2301), 0);
    Feed({});
    EXPECT_EQ(Backpack().GetItemCountByIndex(25), 3);
    EXPECT_EQ(m_Player.C2SMovePackItem(2001, 1, 0, 5), 0);
    Feed({});
    EXPECT_EQ(Backpack().GetItemCountByIndex(0), 20);
    EXPECT_EQ(Backpack().IsEmpty(1), 1);

    // A copy that drifted from the model: the move does not simulate, the
    // page that differs is asked for again, and its answer makes the copy
    // the model's once more.
    EXPECT_EQ(m_Player.C2SMovePackItem(1001, 10, 11, 1), 0);
    Item(10)->SetItemID(2201);
    std::vector<std::vector<uint8_t>> answer = Exchange();
    ASSERT_EQ(answer.size(), 1u);
    CMessageWriter move;
    move.WriteBytes(answer[0].data() + 4, answer[0].size() - 4);
    EXPECT_EQ(Dispatch(46, 12, move), -1);
    const int asked = Asked(46, 14);
    Feed({});
    EXPECT_EQ(Asked(46, 14), asked + 1);
    ExpectTheModel();

    // A sort: the client sorts as the model did, and the sums agree.
    KLogCapture log;
    EXPECT_EQ(m_Player.C2SSortPackItem(0), 0);
    Feed({});
    ExpectTheModel();
    EXPECT_TRUE(log.Contains(u"DebugMessage：S2CSortPackItem() Back Sort CheckSum OK") || !IsDebugOutputOn());
    EXPECT_EQ(m_World.Handled().back(), (std::pair<uint8_t, uint8_t>{46, 1}));
}

// A use from the backpack: the request goes out as the backpack window
// sends it, the world uses up one of the slot's stack and answers with its
// sums, and the client's own one-command transaction leaves the copy equal
// to the model. A use the model cannot apply is refused with code 11.
TEST_F(BackpackWorldTest, AUseTakesOneOfTheStackOnBothSides) {
    Feed(m_World.AfterSpawn());
    struct Case {
        const char* what;
        int32_t slot;
        uint32_t item;
        int leftInModel;  // 0: the slot is empty afterwards
    } const cases[] = {
        {"one of a stack of 20", 0, 2001, 19},
        {"one of a stack of 5 on page 1", 25, 2301, 4},
        {"a single item", 3, 2201, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        ASSERT_EQ(m_Player.SetUseItemPackage(c.slot), 0);
        const std::vector<SSentGameMessage> sent = Sent().Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (SSentGameMessage{3, 46, 8,
                                             {1, uint8_t(c.slot), 0, 17, uint8_t(c.item), uint8_t(c.item >> 8),
                                              uint8_t(c.item >> 16), uint8_t(c.item >> 24)}}));
        Feed({});
        EXPECT_EQ(m_World.Handled().back(), (std::pair<uint8_t, uint8_t>{46, 8}));
        EXPECT_EQ(m_World.At(c.slot).empty() ? 0 : m_World.At(c.slot).Count(), c.leftInModel);
        ExpectTheModel();
    }
    // The slot no longer holds the item, or the fixed bytes are wrong.
    struct Refused {
        const char* what;
        std::vector<uint8_t> request;
        bool handled;
    } const refused[] = {
        {"another item in the slot", {1, 0, 0, 17, 0x35, 0x08, 0, 0}, true},
        {"an empty slot", {1, 3, 0, 17, 0x99, 0x08, 0, 0}, true},
        {"a slot outside the backpack", {1, 200, 0, 17, 0xD1, 0x07, 0, 0}, true},
        {"byte 0 not 1", {0, 0, 0, 17, 0xD1, 0x07, 0, 0}, false},
        {"byte 3 not 17", {1, 0, 0, 16, 0xD1, 0x07, 0, 0}, false},
        {"short", {1, 0, 0, 17, 0xD1, 0x07}, false},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        testserver::Message request;
        request.bytes = {3, 0, 46, 8};
        request.bytes.insert(request.bytes.end(), r.request.begin(), r.request.end());
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(m_World.React(request, replies), r.handled);
        if (!r.handled) {
            EXPECT_TRUE(replies.empty());
            continue;
        }
        ASSERT_EQ(replies.size(), 1u);
        ASSERT_GE(replies[0].size(), 4u);
        EXPECT_EQ(replies[0][2], 46);
        EXPECT_EQ(replies[0][3], 11);
        CMessageReader reader(replies[0].data() + 4, replies[0].size() - 4);
        SUseItemAnswer answer;
        ASSERT_TRUE(answer.Read(reader));
        EXPECT_EQ(answer.byType, 11);
        for (int b = 0; b < 8; ++b) EXPECT_EQ(answer.arrdwCheckSum[b], m_World.CheckSum(b));
        // The client shows the refusal and keeps its copy.
        CMessageWriter payload;
        payload.WriteBytes(replies[0].data() + 4, replies[0].size() - 4);
        EXPECT_EQ(Dispatch(46, 11, payload), -1);
        ExpectTheModel();
    }
}

// The server's question before a use: the model asks (46/11 type 2), the
// box opens once, its OK sends the request again with byte 2 set, and the
// model then uses the item.
TEST_F(BackpackWorldTest, TheServersQuestionAndTheConfirmedResend) {
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1), nullptr);
    Feed(m_World.AfterSpawn());
    m_World.AskBeforeUse(2001);
    Sent().Clear();
    ASSERT_EQ(m_Player.SetUseItemPackage(0), 0);
    Feed({});
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseServerAskBox2);
    EXPECT_EQ(m_World.At(0).Count(), 20) << "nothing used before the OK";
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kUseServerAskBox2, nullptr, 0);
    const std::vector<SSentGameMessage> resent = Sent().Sent();
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0], (SSentGameMessage{3, 46, 8, {1, 0, 1, 17, 0xD1, 0x07, 0, 0}}));
    Feed({});
    EXPECT_EQ(m_World.At(0).Count(), 19);
    EXPECT_EQ(Asked(46, 8), 2);
    ExpectTheModel();
}

// A sort moves the grow weapon; the shortcut that shows it follows it.
TEST_F(BackpackWorldTest, ASortKeepsTheGrowWeaponsShortcut) {
    Feed(m_World.AfterSpawn());
    m_Player.GetPlayerShortcut()->AddLinkData(0, 0, CPlayerShortcut::kPlaceBackpack, 1004, 4);
    m_Player.GetPlayerShortcut()->AddLinkData(0, 1, CPlayerShortcut::kPlaceBackpack, 1001, 1);
    ASSERT_EQ(m_Player.C2SSortPackItem(0), 0);
    Feed({});
    ExpectTheModel();
    int grown = -1;
    for (int i = 0; i < 20; ++i)
        if (m_World.At(i).ItemId() == 1004) grown = i;
    ASSERT_GE(grown, 0);
    ASSERT_NE(grown, 4) << "the sort moved the weapon";
    EXPECT_EQ(m_Player.GetPlayerShortcut()->Entry(0),
              (SShortcutData{CPlayerShortcut::kPlaceBackpack, uint8_t(grown), {}, 1004}));
}

// The messages a script sends: each reaches its handler and changes what it
// names, and the requests with an answer get it from the model.
TEST_F(BackpackWorldTest, ScriptedMessagesReachTheirHandlers) {
    m_World.m_vecUnbind = {{3, 5000}};
    m_World.m_vecTicket = {{2, 70}, {20, 90}};
    Feed(m_World.AfterSpawn());
    ASSERT_EQ(m_Player.ItemState().m_vecPaymentUnbind.Count(), 1);
    EXPECT_EQ(m_Player.GetPaymentUnbindData(0)->dwEndHour, 5000u);
    EXPECT_EQ(Item(3)->nPaymentUnbindIdx, 0);
    ASSERT_EQ(m_Player.ItemState().m_vecTimeLimitTicket.Count(), 2);
    EXPECT_EQ(Item(20)->nTimeLimitTicketIdx, 1);

    // One entry added, then the first deleted: the rest renumber.
    Feed({testserver::ItemWorld::ListUpdate(21, 0, 4, 6000)});
    ASSERT_EQ(m_Player.ItemState().m_vecPaymentUnbind.Count(), 2);
    EXPECT_EQ(Item(4)->nPaymentUnbindIdx, 1);
    Feed({testserver::ItemWorld::ListUpdate(25, 1, 0, 0)});
    ASSERT_EQ(m_Player.ItemState().m_vecTimeLimitTicket.Count(), 1);
    EXPECT_EQ(Item(20)->nTimeLimitTicketIdx, 0);
    EXPECT_EQ(Item(2)->nTimeLimitTicketIdx, -1);

    // Forbidden pages both ways: the script's and the answer to the request.
    Feed({testserver::ItemWorld::ForbidPages(1, 5)});
    EXPECT_EQ(m_pItems->IsPackForbid(4), 0);
    EXPECT_EQ(m_pItems->IsPackForbid(5), 1);
    EXPECT_EQ(m_pItems->IsPackForbid(6), 1);
    EXPECT_EQ(m_pItems->C2SForbidPack(&m_Player, 0, 0), 0);
    Feed({});
    EXPECT_EQ(m_pItems->IsAnyPackForbid(), 0);
    EXPECT_EQ(m_World.Handled().back(), (std::pair<uint8_t, uint8_t>{46, 15}));

    // The non-state items blocked, then free again (the answers name the
    // player).
    Bridge().BindKActor(uint32_t(kWorldPlayerId), uint32_t(kWorldPlayerId >> 32), &m_Player);
    Feed({m_World.BlockNonStateItems(1, 0)});
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 1);
    EXPECT_EQ(m_pItems->C2SBlockNonStateItem(&m_Player, 0, 0), 0);
    Feed({});
    EXPECT_EQ(m_pItems->IsBlockNonStateItem(), 0);
    Bridge().UnBindAllKActor();

    // The account's characters, a name longer than the field kept short.
    Feed({testserver::ItemWorld::AccountNames({{0x11, u"Aria"}, {0x22, u"Bartholomew-Longname"}})});
    const CItemManager::SACCOUNTPLAYERNAME* name = nullptr;
    ASSERT_EQ(m_pItems->GetAccountPlayerNameByUID(0x22, 0, name), 0);
    EXPECT_EQ(std::u16string(name->szName), u"Bartholomew-Longn");

    // A modify answer: the identify flag of slot 1's item.
    Feed({testserver::ItemWorld::Modify(2, 0, {{1, 1}})});
    EXPECT_EQ(Item(1)->GetSPlayerItemIdentifyFlag(), 1);
    ExpectTheModel();

    // The grow-weapon answer without its windows, a restore done.
    Feed({testserver::ItemWorld::GrowWeaponResult(0, 0)});
}

// The service requests get the model's scripted results; an unbind done
// also deletes the item's unbind entry.
TEST_F(BackpackWorldTest, ServiceRequestsGetTheirScriptedAnswers) {
    m_World.m_vecUnbind = {{3, 5000}};
    m_World.m_byIdentifyResult = 4;
    m_World.m_byGrowResult = 2;
    auto request = [](uint8_t sub, const std::vector<uint8_t>& payload) {
        testserver::Message m;
        m.bytes = {3, 0, 46, sub};
        m.bytes.insert(m.bytes.end(), payload.begin(), payload.end());
        return m;
    };
    struct Case {
        const char* what;
        testserver::Message message;
        std::vector<std::pair<uint8_t, uint8_t>> answers;  // (sub command, result byte)
        size_t resultAt;                                    // payload offset of the result
    } const cases[] = {
        {"unbind of the item in slot 3", request(24, {3, 0, 0, 0, 0x99, 0x08, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0}),
         {{23, 0}, {21, 1}}, 8},
        {"identify", request(32, std::vector<uint8_t>(24, 0)), {{33, 4}}, 0},
        {"grow weapon", request(45, std::vector<uint8_t>(20, 0)), {{44, 2}}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(m_World.React(c.message, replies));
        ASSERT_EQ(replies.size(), c.answers.size());
        for (size_t i = 0; i < replies.size(); ++i) {
            ASSERT_GT(replies[i].size(), 4 + c.resultAt);
            EXPECT_EQ(replies[i][3], c.answers[i].first);
            if (i == 0) EXPECT_EQ(replies[i][4 + c.resultAt], c.answers[i].second);
        }
    }
    EXPECT_TRUE(m_World.m_vecUnbind.empty());
    // An unbind of a slot that does not hold the item is no request.
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_FALSE(m_World.React(request(24, {4, 0, 0, 0, 0x99, 0x08, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0}), replies));
}

}  // namespace
