// The career choice of an empty soul-key slot: the boxes of the careers
// that follow the race's base career and the window's height by their
// number, one box ticked at a time, the confirm button's state, the key
// index rule, and Yes sending 36/4 action 42 (No and hiding send nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../character/CharacterTableFixture.h"
#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "GameScopes.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "base/KPlayerFace.h"
#include "character/CareerManager.h"
#include "npc/KOrvanLnitialGiftDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KMessageBox.h"
#include "ValueScope.h"

// A child whose hiding fails, for the guards of the answer's path.
class KCareerTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KCareerTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    int OnShowWindow(int32_t shown) override {
        if (!shown) throw u"hide failed";
        return 0;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KCareerTestFailingWindow, KWindowBase, 0)

namespace {

std::string CareerLine(int id, int parent) {
    WorldRow r(22, "0");
    r.Set(0, std::to_string(id)).Set(1, "c").Set(2, std::to_string(100 + id)).Set(3, std::to_string(parent));
    r.Set(6, "6").Set(9, "9").Set(7, "7").Set(8, "8").Set(10, "10").Set(11, "1.5").Set(12, "2.5").Set(16, "A").Set(18, "B");
    r.Set(19, "77");
    return r.Line();
}

class CareerChoiceWindowTest : public CharacterTableTest {
protected:
    void SetUp() override {
        // Race 0: 1 -> 2 -> 4, 6, 7; 1 -> 3 -> 5: the careers after the base are 4, 6, 7 and 5.
        Write("RiriData/Common1/Career.KDat", "# careers\n" + CareerLine(1, 0) + CareerLine(2, 1) + CareerLine(3, 1) +
                                                  CareerLine(4, 2) + CareerLine(5, 3) + CareerLine(6, 2) + CareerLine(7, 2));
        ASSERT_EQ(CCareerManager::Instance()->Init(), 0);
        Switches().Set(FO_RACEMASK, 0b11);
        Switches().Set(FO_SETCAREERLEVEL, 2);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pPlayer = m_Pawns.Player(u"Hero", 20, 1001);
        m_Main.Set(m_pPlayer);
        const std::vector<KDialogBase*> made = LoadLayoutText(
            UI().Manager(), R"(<Layout><Dialog Class="KOrvanLnitialGiftDlg" Width="300" Height="100" )"
                            R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64">)"
                            R"(<Child Kind="KWindowBase" X="0" Y="60" Width="300" Height="30"/>)"
                            R"(<Child Kind="KButton" X="100" Y="60" Width="80" Height="24" Title="OK"/>)"
                            R"(<Child Kind="KLabel" X="20" Y="40" Width="200" Height="16"/>)"
                            R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)"
                            R"(</Dialog></Layout>)");
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanLnitialGiftDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
        Bridge();
        Sent().Clear();
    }
    void Tick(size_t box) {
        m_pWindow->OnCommand(7, intptr_t(box << 16 | 1));
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    bool BoxOpen() { return Box() && !Box()->m_bHidden && Box()->m_pCallBackOwner == m_pWindow; }
    std::vector<int> Ticked() {
        std::vector<int> out;
        for (KCheckBox* box : m_pWindow->CheckBoxes()) out.push_back(box->GetCheck());
        return out;
    }

    HudPawns m_Pawns;
    KPlayerBase* m_pPlayer = nullptr;
    MainPlayerScope m_Main;
    KOrvanLnitialGiftDlg* m_pWindow = nullptr;
};

TEST_F(CareerChoiceWindowTest, TheRacesCareersMakeTheBoxesAndTheHeight) {
    const std::vector<uint16_t> careers = m_pWindow->CareerIds();
    ASSERT_EQ(careers.size(), 4u);
    ASSERT_EQ(m_pWindow->CheckBoxes().size(), 4u);
    EXPECT_EQ(m_pWindow->m_nHeight, 120 + 30 * 4);
    for (size_t k = 0; k < 4; ++k) {
        KCheckBox* box = m_pWindow->CheckBoxes()[k];
        EXPECT_EQ(box->m_nX, 20);
        EXPECT_EQ(box->m_nY, 80 + 30 * int32_t(k));
        EXPECT_EQ(box->m_wID, k);
        EXPECT_FALSE(box->m_bHidden);
        EXPECT_EQ(box->m_Caption.m_strText.View(),
                  CCareerManager::Instance()->GetCareerName(careers[k]).View());
    }
    EXPECT_EQ(m_pWindow->m_pConfirmButton->m_nY, 120 + 30 * 4 - 35);
    EXPECT_EQ(m_pWindow->m_pBottom->m_nY, 120 + 30 * 4 - 35);
    EXPECT_EQ(m_pWindow->GetKeyIndex(), 1);
}

TEST_F(CareerChoiceWindowTest, OneBoxIsTickedAndYesSendsTheChoice) {
    ASSERT_EQ(m_pWindow->SetKeyIndex(2), 201);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanLnitialGiftDlg::kKind, 0);
    EXPECT_EQ(m_pWindow->m_pConfirmButton->m_nButtonState, 2);
    m_pWindow->OnBtnConfirm();  // nothing chosen: no question
    EXPECT_FALSE(BoxOpen());
    Tick(2);
    EXPECT_EQ(Ticked(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(m_pWindow->m_pConfirmButton->m_nButtonState, 0);
    Tick(1);
    Tick(1);  // the ticked box clicked again stays ticked
    EXPECT_EQ(Ticked(), (std::vector<int>{0, 1, 0, 0}));
    const uint16_t chosen = m_pWindow->CareerIds()[1];
    EXPECT_EQ(m_pWindow->GetChosenCareer(), chosen);
    Tick(9);  // no such box
    EXPECT_EQ(m_pWindow->GetChosenCareer(), chosen);
    // No keeps the window and sends nothing.
    m_pWindow->OnBtnConfirm();
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(KPlayerFace(m_pPlayer).IsMessageBoxEngaged(), 1);
    Box()->OnNoCallBack();
    EXPECT_EQ(KPlayerFace(m_pPlayer).IsMessageBoxEngaged(), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_FALSE(m_pWindow->IsHidden());
    // Yes sends 36/4 action 42 with the key and the career, and closes.
    m_pWindow->OnBtnConfirm();
    ASSERT_TRUE(BoxOpen());
    Box()->OnYesCallBack();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 36, 4, {42, 2, uint8_t(chosen), 0}}));
    EXPECT_TRUE(m_pWindow->IsHidden());
    // Hidden: the boxes are unticked and the key forgotten; confirm does nothing.
    EXPECT_EQ(Ticked(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(m_pWindow->GetKeyIndex(), KOrvanLnitialGiftDlg::kNoKey);
    Sent().Clear();
    m_pWindow->OnBtnConfirm();
    EXPECT_FALSE(BoxOpen());
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(CareerChoiceWindowTest, ShowingPlacesTheTallerWindowByItsAlignment) {
    // Centred both ways on the 1024 x 768 screen, after the boxes made it
    // 240 high.
    m_pWindow->m_nHAlign = 4;
    m_pWindow->m_nVAlign = 4;
    m_pWindow->MoveToX(0, 0);
    m_pWindow->MoveToY(0, 0);
    ASSERT_EQ(m_pWindow->SetKeyIndex(1), 201);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanLnitialGiftDlg::kKind, 0);
    EXPECT_EQ(m_pWindow->m_nX, (1024 - 300) / 2 - m_pWindow->m_wBorderRight + m_pWindow->m_wBorderLeft);
    EXPECT_EQ(m_pWindow->m_nY, (768 - 240) / 2 - m_pWindow->m_wBorderBottom + m_pWindow->m_wBorderTop);
}

TEST_F(CareerChoiceWindowTest, KeyIndexesAboveTwoAreRefused) {
    const struct {
        int32_t key, result, stored;
    } cases[] = {{0, 201, 0}, {2, 201, 2}, {3, 200, 2}, {-1, 200, 2}, {1, 201, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_pWindow->SetKeyIndex(c.key), c.result) << c.key;
        EXPECT_EQ(m_pWindow->GetKeyIndex(), c.stored) << c.key;
    }
}

// The window draws its back picture into its cached picture at full
// opacity, before the boxes, also while the interface is translucent.
TEST_F(CareerChoiceWindowTest, TheBackPictureGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    ASSERT_EQ(m_pWindow->SetKeyIndex(0), 201);
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->m_bNeedCalculateAlpha = 1;
    EXPECT_EQ(m_pWindow->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    m_pWindow->OnDirtyNotify();
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    const auto tiles = renderer.Calls("DrawTileName");
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front().text, u"NWINDOW.UIBACK") << "the back picture first";
    EXPECT_EQ(uint32_t(tiles.front().args[9]) >> 24, 255u);
    m_pWindow->ShowWindow(eShow_Hide, 0);
}

// Each box draws its unchecked picture (cut at 87, 101) and, while ticked,
// the checked one (cut at 75, 101) over it, both 12 x 12 from NCOMPO.UIBUT.
TEST_F(CareerChoiceWindowTest, TheBoxesDrawTheirCutPicturesUncheckedAndChecked) {
    EngineTestRenderer renderer;
    ASSERT_EQ(m_pWindow->SetKeyIndex(0), 201);
    m_pWindow->ShowWindow(eShow_Show, 0);
    Tick(1);
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    const KPoint origin{m_pWindow->m_nX, m_pWindow->m_nY};
    // (box, source x, source y) of every box picture drawn, in order.
    std::vector<std::vector<int>> drawn;
    for (const auto& call : renderer.Calls("DrawTileName")) {
        if (call.text != u"NCOMPO.UIBUT") continue;
        const int y = int(call.args[3]) - origin.y;
        drawn.push_back({(y - 80) / 30, int(call.args[0]), int(call.args[1]), int(call.args[4]), int(call.args[5])});
        EXPECT_EQ(int(call.args[2]), origin.x + 20);
    }
    const std::vector<std::vector<int>> expected = {
        {0, 87, 101, 12, 12}, {1, 87, 101, 12, 12}, {1, 75, 101, 12, 12}, {2, 87, 101, 12, 12}, {3, 87, 101, 12, 12}};
    EXPECT_EQ(drawn, expected);
    m_pWindow->ShowWindow(eShow_Hide, 0);
}


// A failing step after the Yes names the answer's path in the exception
// history: the callback, the Yes and the closing.
TEST_F(CareerChoiceWindowTest, AFailingCloseAfterYesNamesTheAnswersPathInTheExceptionHistory) {
    ASSERT_EQ(m_pWindow->SetKeyIndex(2), 201);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanLnitialGiftDlg::kKind, 0);
    Tick(0);
    auto* failing = m_pWindow->AddClientWindow(u"KCareerTestFailingWindow", 0, 0, 4, 4, 0, 1);
    ASSERT_NE(failing, nullptr);
    failing->m_bHidden = 0;
    ExpectOperationRecorded({u"KOrvanLnitialGiftDlg::OnMessageBoxYes",
                             [&] { KOrvanLnitialGiftDlg::MessageBoxCallBack(m_pWindow, 8, 0, nullptr, 0); },
                             {u"KOrvanLnitialGiftDlg::MessageBoxCallBack", u"KOrvanLnitialGiftDlg::OnCancel"}},
                            u"hide failed");
    failing->m_bHidden = 1;
}

}  // namespace
