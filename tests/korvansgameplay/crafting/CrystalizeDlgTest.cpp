// The decompose window (774) as a player meets it: a stack of 20 asks its
// amount in the calculator (no cancel, 20 at most) and goes into the slot
// only once the amount is confirmed; agree asks, Yes sends the exact 48/2;
// the answer plays the work pose and resets the window; closing unblocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallDialogLayouts.h"
#include "ItemOperationTestSupport.h"
#include "MessageReader.h"
#include "items/KOrvanCrystalizeDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerStateIds.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanCalculateDlg.h"

namespace {

std::vector<int> CrystalizeTextIds() { return {15963, 2805, 15952, 15953, 15950, 15951, 18956, 18008, 15960}; }

class CrystalizeDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kHerb = 600, kSealed = 601, kRare = 602 };
    CrystalizeDlgTest() : ItemOperationFixture("crystalize", CrystalizeTextIds()) {
        Item(kHerb, 200);
        Item(kSealed, 200).dwSystemFunctionFlag = KOrvanCrystalizeDlg::kNoDecomposeFlag;
        Item(kRare, 200, {}, 30);
        Put(4, kHerb, 20);
        Put(5, kSealed, 3);
        Put(6, kRare, 2);
        Put(7, kHerb, 4);
        m_pCalculator = static_cast<KOrvanCalculatorBase*>(
            UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 200, 200, 2, 1, 1));
    }
    KOrvanCrystalizeDlg* Load() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), DecomposeDlgLayout());
        auto* dlg = made.size() == 1 ? dynamic_cast<KOrvanCrystalizeDlg*>(made[0]) : nullptr;
        if (dlg) dlg->ShowWindow(eShow_Show, 0);
        return dlg;
    }
    SDragData Drag(uint32_t id, uint16_t index) {
        SDragData d;
        d.m_wSourceKind = 1;
        d.m_dwItemId = id;
        d.m_wSlotIndex = index;
        return d;
    }
    void Decide(int32_t number) {
        m_pCalculator->SetScreenNumber(number);
        m_pCalculator->OnOK();
    }
    int Answer(uint8_t result, size_t size = 10) {
        std::vector<uint8_t> a(10, 0);
        for (int k = 0; k < 8; ++k) a[size_t(k)] = uint8_t(m_Main.m_qwObjectId >> (8 * k));
        a[9] = result;
        a.resize(size);
        CMessageReader reader(a.data(), a.size());
        return m_Main.S2CAlchemyCrystalize(reader);
    }
    KOrvanCalculatorBase* m_pCalculator = nullptr;
};

TEST_F(CrystalizeDlgTest, AStackOfTwentyAsksFiveAndYesSendsTheExactRequest) {
    ASSERT_NE(m_pCalculator, nullptr);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    SDragData herb = Drag(kHerb, 4);
    EXPECT_EQ(dlg->OnDrop(&herb), 1);
    EXPECT_FALSE(m_pCalculator->IsHidden());
    EXPECT_EQ(m_pCalculator->m_nMaxValue, 20);
    EXPECT_EQ(m_pCalculator->GetValue(), 1);
    EXPECT_EQ(m_pCalculator->m_bCanCancel, 0);
    EXPECT_TRUE(dlg->m_oItem.IsEmpty()) << "not in the slot before the amount is confirmed";
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 0);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    Decide(5);
    EXPECT_EQ(m_pCalculator->m_bCanCancel, 1);
    EXPECT_EQ(dlg->m_oItem.unItemID, kHerb);
    EXPECT_EQ(dlg->m_nAmount, 5);
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 5) << "the backpack shows 15";
    EXPECT_EQ(dlg->m_pItemIcon->m_wCount, 5);
    EXPECT_FALSE(dlg->m_pItemIcon->IsHidden());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    Sent().Clear();
    ASSERT_TRUE(dlg->m_pAgreeButton->m_pfnClickHandler);
    dlg->m_pAgreeButton->m_pfnClickHandler(KPoint{}, KPoint{}, 1);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1) << "the player asks first";
    EXPECT_TRUE(Sent().Sent().empty());
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, 29, box->m_pData, box->m_nDataSize);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 48, 2, {0, 0, 0, 0, 4, 5, 0, 0, 0x58, 0x02, 0, 0}}));
    // The answer: the mark goes, the effect plays, the window is empty.
    const size_t before = ChatLines().size();
    EXPECT_EQ(Answer(0), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(15950)});
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 0);
    EXPECT_EQ(std::u16string(dlg->m_oCycle.LastEffectName().View()), u"UIEM01.006");
    EXPECT_TRUE(dlg->m_oItem.IsEmpty());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    // Closing unblocks the items (48/3 kind 1 off).
    Sent().Clear();
    dlg->OnCancel();
    EXPECT_TRUE(dlg->IsHidden());
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 48);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 3);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 1, 0, 0}));
}

TEST_F(CrystalizeDlgTest, RefusalsZeroAmountsAndTheAnswers) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    size_t before = ChatLines().size();
    SDragData sealed = Drag(kSealed, 5), rare = Drag(kRare, 6), wrong = Drag(kHerb, 5), herb = Drag(kHerb, 4);
    dlg->OnDrop(&sealed);
    dlg->OnDrop(&rare);
    dlg->OnDrop(&wrong);  // no longer at that index: silent
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(15953), S(15952)}));
    EXPECT_TRUE(m_pCalculator->IsHidden());
    // An amount of 0: box 2805; the slot stays empty and agree off.
    dlg->OnDrop(&herb);
    Decide(0);
    EXPECT_EQ(m_pCalculator->m_bCanCancel, 1) << "the shared calculator offers cancel again";
    EXPECT_TRUE(dlg->m_oItem.IsEmpty());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 0);
    // A second item gives the first one's whole amount back.
    dlg->OnDrop(&herb);
    Decide(3);
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 3);
    dlg->OnCrystalizeByItemDlg(kHerb, 7);
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 0);
    EXPECT_EQ(m_pCalculator->m_nMaxValue, 4);
    Decide(4);
    EXPECT_EQ(dlg->m_oItem.byIndex, 7);
    // Without the calculator the item is not taken.
    UI().Manager()->DestroyKDialog(m_pCalculator);
    m_pCalculator = nullptr;
    dlg->OnDrop(&herb);
    EXPECT_TRUE(dlg->m_oItem.IsEmpty());
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 7), 0);
    // The answers' messages; a refusal hides the icon and keeps the id.
    const struct {
        uint8_t result;
        int message;
    } answers[] = {{0, 15950}, {1, 15951}, {2, 15952}, {3, 15953}, {4, 18956}, {5, 18008}, {6, 15951}, {77, 15951}};
    for (const auto& a : answers) {
        before = ChatLines().size();
        EXPECT_EQ(Answer(a.result), 0);
        EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(a.message)}) << int(a.result);
    }
    // Short answers never crash.
    EXPECT_EQ(Answer(0, 9), -1);
    EXPECT_EQ(Answer(0, 0), -1);
}

// Opening shows the backpack beside the window without handing it the key
// focus: the window the player just opened keeps it.
TEST_F(CrystalizeDlgTest, OpeningShowsTheBackpackAndKeepsTheKeyFocus) {
    m_pBackpack->ShowWindow(eShow_Hide, 0);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->m_bNeedKeyFocus);
    ASSERT_TRUE(m_pBackpack->m_bNeedKeyFocus);
    EXPECT_FALSE(m_pBackpack->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), dlg);
}

// Every answer, shown window or not, freezes the character in the work
// motion 159 for one second; then he stands again.
TEST_F(CrystalizeDlgTest, TheAnswerHoldsTheWorkMotionForOneSecond) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    KPlayerController* old = m_Main.GetPlayerController();
    auto* controller = new KPlayerController;  // its tick runs the state alone
    controller->SetPawn(&m_Main);
    m_Main.SetController(controller);
    controller->Init();
    for (const uint8_t result : {uint8_t(0), uint8_t(3)}) {
        controller->SetCurrentState(EPS_Stand, 1, 0.0f);
        controller->m_FreezeState.m_nFreezeMotion = PlayerState_Freeze::kNoMotion;
        EXPECT_EQ(Answer(result), 0);
        EXPECT_EQ(controller->GetCurrentState(), EPS_Freeze) << int(result);
        EXPECT_EQ(controller->m_FreezeState.m_nFreezeMotion, 159) << "the motion the freeze plays";
        for (int frame = 0; frame < 45; ++frame) controller->Tick(0.02);  // 0.9 s
        EXPECT_EQ(controller->GetCurrentState(), EPS_Freeze) << "still at work after 0.9 s";
        for (int frame = 0; frame < 10; ++frame) controller->Tick(0.02);  // 1.1 s
        EXPECT_EQ(controller->GetCurrentState(), EPS_Stand) << "standing after the second";
    }
    m_Main.SetController(old);
    controller->Destroy();
    delete controller;
}

}  // namespace
