// The unbind window (802) as a player meets it: the server's 46/23 result 1
// opens it on the scroll, the texts follow the scroll's arguments, a bound
// sword dropped in enables agree, the bar's full tick sends the exact 46/24,
// the answers' messages, the final answer closes, and the window never
// stays locked once an answer has come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemOperationTestSupport.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "items/KOrvanPaymentUnbindDlg.h"
#include "items/PlayerItemState.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KTimeBar.h"

namespace {

std::vector<int> UnbindTextIds() {
    return {18956, 19068, 19069, 19070, 19071, 19072, 19073, 19075, 19078, 19081, 19082, 19083, 19085, 19086};
}

class PaymentUnbindDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kSword = 30, kScroll = 700, kInstant = 701, kRideScroll = 702 };
    PaymentUnbindDlgTest()
        : ItemOperationFixture("unbind", UnbindTextIds(), {{19076, "Up to level %d"}, {19077, "Unbound %s"}, {19079, "Freed %s"}}) {
        Item(kSword, 3, {}, 40);
        Item(kScroll, 300, {5, 0, 48}).byFunction = 42;
        Item(kInstant, 300, {9, 0, -1}).byFunction = 42;
        Item(kRideScroll, 300, {9, 1, 0}).byFunction = 42;
        CCompItemData* sword = Put(2, kSword);
        sword->m_sHead.SetDynamicFlag(3, 1);  // bound
        Put(8, kScroll);
        Put(9, kInstant);
    }
    KOrvanPaymentUnbindDlg* Load() {
        std::string t = R"(<Layout><Dialog Class="KOrvanPaymentUnbindDlg" X="100" Y="40" Width="300" Height="400">)";
        for (int k = 0; k < 36; ++k) {
            const char* kind = k <= 2 ? "KButton" : k == 19 ? "KItemPicture" : k == 22 ? "KTimeBar" : (k >= 30 && k <= 32) ? "KRichEditor" : "KWindowBase";
            t += std::string(R"(<Child Kind=")") + kind + R"(" X="10" Y="10" Width="40" Height="40"/>)";
        }
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        return made.size() == 1 ? dynamic_cast<KOrvanPaymentUnbindDlg*>(made[0]) : nullptr;
    }
    int Answer(uint8_t result, uint32_t scroll = 0, uint16_t index = 0, size_t size = 16) {
        std::vector<uint8_t> a(16, 0);
        for (int k = 0; k < 8; ++k) a[size_t(k)] = uint8_t(m_Main.m_qwObjectId >> (8 * k));
        a[8] = result;
        a[9] = 5;
        a[10] = uint8_t(index);
        for (int k = 0; k < 4; ++k) a[size_t(12 + k)] = uint8_t(scroll >> (8 * k));
        a.resize(size);
        CMessageReader reader(a.data(), a.size());
        return m_Main.S2CPaymentUnbindResult(reader);
    }
    SDragData Drag(uint32_t id, uint16_t index) {
        SDragData d;
        d.m_wSourceKind = 1;
        d.m_dwItemId = id;
        d.m_wSlotIndex = index;
        return d;
    }
    static std::u16string U(const KBasicString& s) { return std::u16string(s.View()); }
};

TEST_F(PaymentUnbindDlgTest, TextsFollowTheScroll) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    (void)dlg;
    auto plain = KOrvanPaymentUnbindDlg::TextsFor(5, 0, false);
    EXPECT_EQ(U(plain.lines[0][0]), S(19075));
    EXPECT_EQ(U(plain.lines[1][0]), u"Up to level 50");
    ASSERT_EQ(plain.lines[2].size(), 3u);
    EXPECT_EQ(U(plain.lines[2][2]), S(19073));
    EXPECT_TRUE(plain.abMarker[0] && plain.abMarker[1] && plain.abMarker[2]);
    auto instant = KOrvanPaymentUnbindDlg::TextsFor(9, 0, true);
    ASSERT_EQ(instant.lines[2].size(), 1u);
    EXPECT_EQ(U(instant.lines[2][0]), S(19078));
    EXPECT_TRUE(instant.abMarker[0]);
    EXPECT_FALSE(instant.abMarker[1] || instant.abMarker[2]);
    auto ride = KOrvanPaymentUnbindDlg::TextsFor(9, 1, false);
    EXPECT_EQ(U(ride.lines[0][0]), S(19085));
    EXPECT_EQ(U(ride.lines[1][0]), S(19086));
    EXPECT_EQ(U(ride.lines[2][0]), S(19081));
}

TEST_F(PaymentUnbindDlgTest, ResultOneOpensAgreeSendsAfterTheBarAndTheLastAnswerCloses) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_pTimeBar->m_fTailTime, 2.0f);
    EXPECT_EQ(Answer(1, kScroll, 8), 0);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_FALSE(m_pBackpack->IsHidden());
    EXPECT_EQ(dlg->m_oScroll.unItemID, kScroll);
    EXPECT_EQ(dlg->m_oScroll.byIndex, 8);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    SDragData sword = Drag(kSword, 2);
    EXPECT_EQ(dlg->OnDrop(&sword), 1);
    EXPECT_EQ(dlg->m_oEquip.unItemID, kSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 2), 1);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    Sent().Clear();
    dlg->OnAgree();
    EXPECT_EQ(std::u16string(dlg->m_oCycle.LastEffectName().View()), u"UIEM03.029");
    EXPECT_TRUE(dlg->m_oCycle.IsBusy());
    EXPECT_TRUE(Sent().Sent().empty()) << "the request waits for the bar";
    dlg->OnCancel();
    EXPECT_FALSE(dlg->IsHidden()) << "busy: Escape is refused";
    EXPECT_EQ(dlg->OnDrop(&sword), 0) << "busy: a drop is ignored";
    dlg->OnCommand(9, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0],
              (SSentGameMessage{3, 46, 24, {2, 0, 0, 0, uint8_t(kSword), 0, 0, 0, 8, 0, 0, 0, uint8_t(kScroll & 0xFF), uint8_t(kScroll >> 8), 0, 0}}));
    // Result 0: the window stays busy and asks for the block (48/3 kind 2 on).
    Sent().Clear();
    EXPECT_EQ(Answer(0), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 48);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{1, 2, 0, 0}));
    EXPECT_TRUE(dlg->m_oCycle.IsBusy());
    // Result 2: the message with the sword's name, then the window closes:
    // 48/3 kind 2 off and 50/8 with 20, 36.
    Sent().Clear();
    const size_t before = ChatLines().size();
    EXPECT_EQ(Answer(2), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"Unbound Piece"});
    EXPECT_TRUE(dlg->IsHidden());
    std::vector<std::pair<int, int>> kinds;
    for (const SSentGameMessage& s : Sent().Sent()) kinds.emplace_back(s.mainType, s.byCmdType);
    EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{48, 3}, {50, 8}}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 2), 0);
}

// Once the server blocks the non-state items for the unbind (48/3 kind 2),
// the answer the window kept goes back to the player's handler as result 1:
// the window opens again on the kept answer's scroll.
TEST_F(PaymentUnbindDlgTest, TheBlockAnswerReplaysTheKeptAnswerAsResultOne) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Answer(1, kScroll, 8), 0);
    EXPECT_EQ(Answer(0, kInstant, 9), 0);
    CMessageWriter block;
    SBlockNonStateItemAnswer{m_Main.m_qwObjectId, 1, 2, 0}.Write(block);
    CMessageReader reader(block.Data(), block.Length());
    EXPECT_EQ(CItemManager::Instance()->S2CBlockNonStateItem(reader), 0);
    EXPECT_EQ(m_Main.ItemState().m_oLastPaymentUnbindResult.byResult, 1);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_EQ(dlg->m_oScroll.unItemID, kInstant);
    EXPECT_EQ(dlg->m_oScroll.byIndex, 9);
}

TEST_F(PaymentUnbindDlgTest, RefusalsAnswersAndBadInput) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Answer(1, kScroll, 8), 0);
    // A scroll too weak for the sword's level: 19070, the slot unchanged.
    m_pItems->m_arrpItemAttr[kScroll]->pnArgument[0] = 3;
    m_pItems->m_arrpItemAttr[kSword]->dwItemUseFlag = 0xFFFFFFFFu;
    SDragData sword = Drag(kSword, 2);
    size_t before = ChatLines().size();
    dlg->OnDrop(&sword);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19070)});
    EXPECT_TRUE(dlg->m_oEquip.IsEmpty());
    m_pItems->m_arrpItemAttr[kScroll]->pnArgument[0] = 5;
    m_pItems->m_arrpItemAttr[kSword]->dwItemUseFlag = 0;
    // An unbound sword: 19068.
    m_Main.GetItemAreaMain()->PutItem(3, kSword, 1, 0);
    SDragData loose = Drag(kSword, 3);
    before = ChatLines().size();
    dlg->OnDrop(&loose);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19068)});
    ASSERT_EQ(dlg->OnDrop(&sword), 1);
    dlg->OnAgree();
    // The answers 3, 4, 5 only show their messages and are refused as
    // results (-1); after one of them the window may be closed although the
    // bar still shows.
    const std::pair<uint8_t, int> answers[] = {{3, 19068}, {4, 19070}, {5, 19069}};
    for (const auto& [result, message] : answers) {
        before = ChatLines().size();
        EXPECT_EQ(Answer(result), -1);
        EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(message)});
    }
    EXPECT_FALSE(dlg->IsHidden());
    Sent().Clear();
    dlg->OnCancel();
    EXPECT_TRUE(dlg->IsHidden()) << "never locked once an answer came";
    ASSERT_FALSE(Sent().Sent().empty());
    EXPECT_EQ(Sent().Sent().back(), (SSentGameMessage{3, 50, 8, {0, 0, 20, 36}}));
    // Short and unknown answers never crash.
    EXPECT_EQ(Answer(1, kScroll, 8, 9), -1);
    EXPECT_EQ(Answer(1, kScroll, 8, 0), -1);
    EXPECT_EQ(Answer(99), -1);
    // A drag type other than a backpack item is not taken.
    EXPECT_EQ(Answer(1, kScroll, 8), 0);
    SDragData odd = Drag(kSword, 2);
    odd.m_wSourceKind = 9;
    dlg->OnDrop(&odd);
    EXPECT_TRUE(dlg->m_oEquip.IsEmpty());
}

}  // namespace
