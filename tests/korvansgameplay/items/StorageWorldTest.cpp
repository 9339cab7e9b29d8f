// The storage against the test server's own model of it (StorageWorld,
// beside its backpack model ItemWorld): the client's requests, sent by the
// storage window and the player, go to the models, their answers come back
// through the dispatcher, and after every transaction the client's storage
// and backpack and their sums are the models'.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameTestFixture.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "StorageWorld.h"
#include "WindowTestSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "ui/KMessageBox.h"
#include "ui/KWindowManager.h"

namespace {

// One id for both sides: the client's player gets it through the base class, the two models
// through SetMainId in the constructor.
constexpr uint64_t kStorageWorldPlayerId = 0x0000000300000078ull;

class StorageWorldTest : public BackpackTestBase {
protected:
    StorageWorldTest() : BackpackTestBase(kStorageWorldPlayerId, 3000), m_Storage(m_Backpack) {
        Add(2001, ESFF_Pushable, 99);
        Add(2002, ESFF_Pushable, 50);
        Add(2301, ESFF_Pushable, 20);
        for (uint32_t id : {1001u, 2101u, 2201u}) Add(id, 0, 1);
        Add(1004, ESFF_GrowWeapon, 1);
        StartMainPlayer();
        Backpack().SetMaxArea(140);
        Storage().SetMaxArea(400);
        m_Player.CreateUnfixDBData();
        m_Player.SetGameFunctionFlag(5, 4, 1);  // the mission pages are open
        m_Backpack.SetMainId(kStorageWorldPlayerId);
        m_Storage.SetMainId(kStorageWorldPlayerId);
        Bridge();
        // The backpack's pages as the world holds them.
        for (int i = 0; i < testserver::ItemWorld::kSlots; ++i)
            if (!m_Backpack.At(i).empty()) Backpack().PutItem(i, m_Backpack.At(i).ItemId(), m_Backpack.At(i).Count());
    }
    CItemAreaMain& Storage() { return *m_Player.GetStorageArea(); }

    // Hands the world's messages to the client and the client's requests to
    // the world until both are quiet; every answer must be taken (0).
    void Feed(std::vector<std::vector<uint8_t>> queue) {
        // A round dispatches the whole queue and then collects what the client sent meanwhile. The
        // limit of 20 ends a client and a model that keep answering each other; the check after
        // the loop then reports the queue that is still not empty.
        for (int round = 0; round < 20 && !queue.empty(); ++round) {
            for (const std::vector<uint8_t>& m : queue) {
                // Bytes 2 and 3 are the main type and the command, and the payload starts at byte
                // 4, so a shorter message cannot be dispatched. A failed ASSERT leaves only Feed;
                // the calling test goes on.
                ASSERT_GE(m.size(), 4u);
                CMessageWriter payload;
                payload.WriteBytes(m.data() + 4, m.size() - 4);
                KLogCapture log;
                // The one exception to 0 is a 44/11 answer whose byte 44 (payload byte 40) has its
                // lowest bit set: there -1 is expected. The && chain reads byte 44 for 44/11
                // alone, since other messages may be shorter.
                EXPECT_EQ(Dispatch(m[2], m[3], payload), m[2] == 44 && m[3] == 11 && m[44] & 0x01 ? -1 : 0)
                    << int(m[2]) << "/" << int(m[3]) << "\n"
                    << log.Dump();
                // The models have carried out all requests of an exchange before its first answer
                // is dispatched here. Two transactions in one exchange could therefore show a
                // client one step behind the model, which is why the tests feed after each
                // request.
                if (m[2] == 44 && m[3] == 11) ExpectTheStorage();
                if (m[2] == 46 && m[3] == 12) ExpectTheBackpack();
            }
            queue = Exchange();
        }
        EXPECT_TRUE(queue.empty());
    }
    // Takes the requests recorded so far and empties the record, so that a test which looks at
    // Sent() afterwards finds only newer ones. Each request gets back the 4-byte head that Feed
    // strips from the answers.
    std::vector<std::vector<uint8_t>> Exchange() {
        std::vector<std::vector<uint8_t>> replies;
        std::vector<SSentGameMessage> sent = Sent().Sent();
        Sent().Clear();
        for (const SSentGameMessage& s : sent) {
            testserver::Message request;
            request.bytes = {s.route, 0, s.mainType, s.byCmdType};
            request.bytes.insert(request.bytes.end(), s.payload.begin(), s.payload.end());
            m_vecRequests.push_back(s);
            // The storage model is asked first, and a request it does not take goes to the
            // backpack model. Both append to the same list, so the answers keep the order of the
            // requests.
            if (!m_Storage.React(request, replies)) m_Backpack.React(request, replies);
        }
        return replies;
    }
    void ExpectTheStorage() {
        // An empty slot of the model must be id 0 and count 0 in the client. The first slot that
        // differs ends the comparison.
        for (int i = 0; i < testserver::StorageWorld::kSlots; ++i) {
            const testserver::StorageWorld::SSlot& s = m_Storage.At(i);
            ASSERT_EQ(Storage().GetItemIDByIndex(i), s.empty() ? 0u : s.ItemId()) << "storage slot " << i;
            ASSERT_EQ(Storage().GetItemCountByIndex(i), s.empty() ? 0 : s.Count()) << "storage slot " << i;
        }
        // Ten pages over the 400 slots opened in the constructor make 40 slots a page: slot 41 is
        // the second of page 1, and slot 200 the first of page 5.
        for (int b = 0; b < 10; ++b) EXPECT_EQ(Storage().GenerateCheckSum(b), m_Storage.CheckSum(b)) << "page sum " << b;
    }
    // Unlike the storage check, this one compares only the counts slot by slot, not the item ids.
    void ExpectTheBackpack() {
        for (int i = 0; i < testserver::ItemWorld::kSlots; ++i)
            ASSERT_EQ(Backpack().GetItemCountByIndex(i), m_Backpack.At(i).empty() ? 0 : m_Backpack.At(i).Count())
                << "backpack slot " << i;
        for (int b = 0; b < 8; ++b) EXPECT_EQ(Backpack().GenerateCheckSum(b), m_Backpack.CheckSum(b)) << "block " << b;
    }
    KOrvanStorageMainDlg* Window() {
        // The dialog is created on the first call and kept for later ones. The layouts go in
        // before it because it is built from them. A failed creation gives null, so the tests
        // assert the pointer.
        if (!m_pWindow) UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
        if (!m_pWindow)
            m_pWindow = static_cast<KOrvanStorageMainDlg*>(
                UI().Manager()->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
        return m_pWindow;
    }
    // Has to run before a storage request: the constructor fills only the client's backpack, and
    // the storage gets its contents from these messages.
    void Start() {
        Feed(m_Storage.AfterSpawn());
        ASSERT_EQ(m_Player.GetStoragePageState(0), 2u);
        ASSERT_EQ(m_Player.GetStoragePageState(2), 1u);
    }

    // Declared before m_Storage, whose constructor takes it: members are built in the order of
    // their declaration.
    testserver::ItemWorld m_Backpack;
    testserver::StorageWorld m_Storage;
    // The requests of the whole test in order. Exchange clears the client's own record each time,
    // so the full sequence is kept only here.
    std::vector<SSentGameMessage> m_vecRequests;
    KOrvanStorageMainDlg* m_pWindow = nullptr;
};

TEST_F(StorageWorldTest, TheLoadAfterTheSpawnIsTheModel) {
    Start();
    // Fixed values beside the comparison with the model: two storages that were both empty would
    // agree as well.
    EXPECT_EQ(Storage().GetItemIDByIndex(0), 2001u);
    EXPECT_EQ(Storage().GetItemCountByIndex(41), 8);
}

TEST_F(StorageWorldTest, OpeningAsksAndYesLoadsTheWindow) {
    Start();
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    KOrvanStorageMainDlg* window = Window();
    ASSERT_NE(window, nullptr);
    UI().Manager()->ShowDialog(1, KOrvanStorageMainDlg::kKind, 0);  // the layout makes it hidden
    ASSERT_FALSE(window->IsVisible());
    Feed(testserver::StorageWorld::OpenQuery());
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kStorageOpenBox);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kStorageOpenBox, nullptr, 0);
    ASSERT_FALSE(Sent().Sent().empty());
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 44, 2, {5, 0, 0, 0}}));
    // Exchange is called by hand instead of through Feed, so that the raw answer can be checked
    // before the client acts on it: 44/3 with the single payload byte 9.
    const auto replies = Exchange();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (std::vector<uint8_t>{9, 0, 44, 3, 9}));
    Feed(replies);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->m_bySwitchPage, 0);  // the first mission page
}

TEST_F(StorageWorldTest, DepositTakeMoveSplitSortAndDestroyKeepTheModels) {
    Start();
    KOrvanStorageMainDlg* window = Window();
    ASSERT_NE(window, nullptr);
    // A backpack item dropped on page 1 (automatic): it stacks onto the 8 of
    // 2002 there; the exact 44/4.
    const int32_t target = window->DecideAutoTargetSlot(1, 2002, 0);
    EXPECT_EQ(target, 41);
    {
        KLogCapture log;
        EXPECT_EQ(window->SavePackItem2Storage(2002, 20, uint16_t(target)), 0) << log.Dump();
    }
    ASSERT_EQ(Sent().Sent().size(), 1u);
    // The payload in little-endian order: storage slot 41, backpack slot 20, count 10 and item
    // 0x07D2 = 2002. The 10 join the 8 already in slot 41, which gives the 18 checked below.
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 44, 4, {41, 0, 0, 0, 20, 0, 10, 0, 0xD2, 0x07, 0, 0}}));
    Feed(Exchange());
    EXPECT_EQ(Storage().GetItemCountByIndex(41), 18);
    EXPECT_EQ(Backpack().GetItemCountByIndex(20), 0);
    // Take-out into a chosen backpack slot.
    EXPECT_EQ(window->LoadStorageItem2Pack(2101, 30, 3), 0);
    Feed(Exchange());
    EXPECT_EQ(Backpack().GetItemIDByIndex(30), 2101u);
    // Move, split and sort within the storage.
    EXPECT_EQ(m_Player.C2SMoveStorageItem(2001, 0, 44, 30), 0);
    Feed(Exchange());
    EXPECT_EQ(m_Player.C2SCutStorageItem(2001, 44, 7), 0);
    Feed(Exchange());
    // OnSortItem works on the page shown, so page 1 is chosen first; its first slot is 40, where
    // 2001 ends up.
    window->m_bySwitchPage = 1;
    EXPECT_EQ(window->OnSortItem(), 1);
    Feed(Exchange());
    EXPECT_EQ(Storage().GetItemIDByIndex(40), 2001u);
    // A closed page refuses: the refusal form and result 16 change nothing.
    EXPECT_EQ(m_Player.C2SMoveStorageItem(2002, 41, 200, 18), 0);
    Feed(Exchange());
    // Destroy: released outside, the box, Yes.
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    window->ReleasedOutside(2002, 41);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, KPlayerBase::kStorageDropBox, nullptr, 0);
    Feed(Exchange());
    EXPECT_EQ(Storage().GetItemIDByIndex(41), 0u);
    std::vector<std::pair<uint8_t, uint8_t>> asked;
    for (const SSentGameMessage& s : m_vecRequests) asked.emplace_back(s.mainType, s.byCmdType);
    // In order: deposit 44/4, take-out 44/5, move 44/6, split 44/9, sort 44/7, the refused move
    // 44/6 again, and destroy 44/8. The client itself sent nothing else, not even a request about
    // the backpack.
    EXPECT_EQ(asked, (std::vector<std::pair<uint8_t, uint8_t>>{{44, 4}, {44, 5}, {44, 6}, {44, 9}, {44, 7}, {44, 6}, {44, 8}}));
}

}  // namespace
