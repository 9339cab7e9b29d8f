// The poison making window (805) as a player meets it: the process times
// from the materials, the material layouts with their connectors, the run
// of one 42/12 per attempt driven by the answers, the failure and unknown
// answers that end it, cancel as a stop request, and a hide that ends a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "ItemOperationTestSupport.h"
#include "ItemTestTables.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "items/KOrvanPoisonMakeDlg.h"
#include "items/PlayerItemState.h"
#include "ui/KSpellTileFun.h"
#include "items/PoisonManufactureManager.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KPictureBase.h"
#include "ui/KTimeBar.h"

namespace {

class PoisonMakeDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kHerb = 3001, kVenom = 3002, kPoison = 3100, kStrong = 3101 };
    PoisonMakeDlgTest() : ItemOperationFixture("poison", {15964, 15965, 15966, 18008, 18900}) {
        Item(kHerb, 300).byMaxStack = 99;
        Item(kVenom, 300).byMaxStack = 99;
        Item(kPoison, 300);
        Item(kStrong, 300);
        using T = ItemTestTables;
        const std::string rows = "# poison\n" +
                                 T::PoisonRow(1, 1, {{7, "2"}, {8, "3001,5:3002,1"}, {9, std::to_string(kPoison)}}) +
                                 T::PoisonRow(1, 2, {{7, "1"}, {8, "3001,1"}, {9, std::to_string(kStrong)}});
        EXPECT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(T::kPoisonManufact), GameTreeWriter::Utf16TextFromUtf8(rows, true)));
        EXPECT_EQ(Singletons().Fresh<CPoisonManufactureManager>()->LoadPosionManufactureData(), 0);
    }
    KOrvanPoisonMakeDlg* Load() {
        std::string t = R"(<Layout><Dialog Class="KOrvanPoisonMakeDlg" X="100" Y="40" Width="400" Height="480">)";
        for (int k = 0; k < 45; ++k) {
            const char* kind = "KWindowBase";
            if (k <= 2 || (k >= 4 && k <= 15) || (k >= 39 && k <= 41)) kind = "KButton";
            if (k == 3) kind = "KComboBox";
            if (k == 16) kind = "KScrollBar";
            if ((k >= 17 && k <= 21) || k == 32 || k == 33) kind = "KItemPicture";
            if (k >= 22 && k <= 26) kind = "KSimplePicture";
            if (k == 34) kind = "KRichEditor";
            if (k == 42) kind = "KTimeBar";
            t += std::string(R"(<Child Kind=")") + kind + R"(" X="10" Y="10" Width="32" Height="20"/>)";
        }
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        auto* dlg = made.size() == 1 ? dynamic_cast<KOrvanPoisonMakeDlg*>(made[0]) : nullptr;
        if (dlg) {
            dlg->ShowWindow(eShow_Hide, 0);
            dlg->SetPoisonType(1);
            dlg->ShowWindow(eShow_Show, 0);
        }
        return dlg;
    }
    int Answer(std::vector<uint8_t> bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Main.S2CPoisonManufacture(reader);
    }
    std::vector<uint8_t> Result(uint8_t code) const {
        std::vector<uint8_t> a(9, 0);
        for (int k = 0; k < 8; ++k) a[size_t(k)] = uint8_t(m_Main.m_qwObjectId >> (8 * k));
        a[8] = code;
        return a;
    }
    // The bar fills: the window sends its request.
    void BarFull(KOrvanPoisonMakeDlg* dlg) { dlg->OnCommand(KTimeBar::kTimeUpEvent, 0); }
};

TEST_F(PoisonMakeDlgTest, ProcessTimesFollowTheMaterials) {
    struct Case {
        int32_t checked, times, current, maximum;
    } cases[] = {{0, 150, 1, 99}, {0, 100, 1, 99}, {0, 12, 1, 12}, {0, 1, 1, 1}, {0, 0, 0, 0}, {-1, 7, 0, 0}};
    for (const Case& c : cases) {
        int32_t current = -5, maximum = -5;
        KOrvanPoisonMakeDlg::ProcessTimes(c.checked, c.times, current, maximum);
        EXPECT_EQ(current, c.current) << c.times;
        EXPECT_EQ(maximum, c.maximum) << c.times;
    }
    Put(0, kHerb, 3);
    Put(1, kVenom, 1);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    // Row 0 chosen: 3 of 5 herbs: the picture shows 3 over 5, forbidden.
    EXPECT_EQ(dlg->m_nFormula, 0);
    EXPECT_EQ(dlg->m_nProcessTimes, 0);
    EXPECT_EQ(dlg->m_nProcessTimesMax, 0);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    EXPECT_EQ(dlg->m_apMaterial[0]->m_wCount, 3);
    EXPECT_EQ(dlg->m_apMaterial[0]->m_wMax, 5);
    EXPECT_EQ(dlg->m_apMaterial[0]->m_nIconState, 3);
    // Two materials at 226 and 302, three connectors.
    EXPECT_EQ(dlg->m_apMaterial[0]->m_nX, 226);
    EXPECT_EQ(dlg->m_apMaterial[1]->m_nX, 302);
    EXPECT_EQ(dlg->m_apMaterial[1]->m_nY, 98);
    EXPECT_TRUE(dlg->m_apMaterial[2]->IsHidden());
    EXPECT_FALSE(dlg->m_apConnector[2]->IsHidden());
    EXPECT_TRUE(dlg->m_apConnector[3]->IsHidden());
    EXPECT_EQ(dlg->m_apConnector[0]->m_nX, 233);
    EXPECT_EQ(dlg->m_apConnector[0]->m_nY, 134);
    // The second formula needs one herb: three makes.
    dlg->OnCommand((1u << 16) | KOrvanPoisonMakeDlg::kFormulaEvent, 0);
    EXPECT_EQ(dlg->m_nFormula, 1);
    EXPECT_EQ(dlg->m_nProcessTimes, 1);
    EXPECT_EQ(dlg->m_nProcessTimesMax, 3);
    EXPECT_EQ(std::u16string(dlg->m_strTimes.View()), u"1/3");
    EXPECT_EQ(dlg->m_apMaterial[0]->m_nX, 264);
    EXPECT_EQ(dlg->m_apMaterial[0]->m_nIconState, 0);
    dlg->OnProcessTimesMaxCallBack();
    EXPECT_EQ(dlg->m_nProcessTimes, 3);
    EXPECT_EQ(dlg->m_pPlusButton->m_nButtonState, 2);
    EXPECT_EQ(dlg->m_pMinusButton->m_nButtonState, 0);
}

// Opening displays the backpack beside the window without handing it the
// key focus: the window the player just opened keeps it.
TEST_F(PoisonMakeDlgTest, OpeningShowsTheBackpackAndKeepsTheKeyFocus) {
    m_pBackpack->ShowWindow(eShow_Hide, 0);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->m_bNeedKeyFocus);
    ASSERT_TRUE(m_pBackpack->m_bNeedKeyFocus);
    EXPECT_FALSE(m_pBackpack->IsHidden());
    EXPECT_EQ(KWindowManager::GetFocus(), dlg);
}

TEST_F(PoisonMakeDlgTest, ThreeAttemptsSendThreeRequestsAndEndIdle) {
    Put(0, kHerb, 9);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    // The window's own back picture set, whatever the layout gave it.
    ASSERT_NE(dlg->m_pSpellTile, nullptr);
    ASSERT_NE(dlg->m_pSpellTile->AccessCutPic(), nullptr);
    EXPECT_EQ(dlg->m_pSpellTile->AccessCutPic()->m_strPicName, u"NMANUFACT.MNF001");
    dlg->ChooseFormulaBtn(1);
    dlg->OnProcessTimesPlusCallBack();
    dlg->OnProcessTimesPlusCallBack();
    ASSERT_EQ(dlg->m_nProcessTimes, 3);
    Sent().Clear();
    dlg->OnAgree();
    EXPECT_TRUE(dlg->IsBusy());
    dlg->OnProcessTimesMinusCallBack();  // busy: nothing changes
    EXPECT_EQ(dlg->m_nProcessTimes, 3);
    for (int attempt = 0; attempt < 3; ++attempt) {
        BarFull(dlg);
        EXPECT_EQ(Answer(Result(1)), 0);
    }
    ASSERT_EQ(Sent().Sent().size(), 3u);
    for (const SSentGameMessage& s : Sent().Sent()) {
        EXPECT_EQ(s.mainType, 42);
        EXPECT_EQ(s.byCmdType, 12);
        EXPECT_EQ(s.payload, (std::vector<uint8_t>{1, 2, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}));
    }
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->m_nProcessTimes, 1);
}

TEST_F(PoisonMakeDlgTest, FailureZeroAndUnknownResultsEndTheRun) {
    Put(0, kHerb, 9);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    for (uint8_t code : {2, 0, 9}) {
        SCOPED_TRACE(int(code));
        dlg->ChooseFormulaBtn(1);
        dlg->OnProcessTimesMaxCallBack();
        dlg->OnAgree();
        BarFull(dlg);
        EXPECT_EQ(Answer(Result(1)), 0);
        ASSERT_TRUE(dlg->IsBusy());
        BarFull(dlg);
        KLogCapture log;
        EXPECT_EQ(Answer(Result(code)), 0);
        EXPECT_FALSE(dlg->IsBusy());
        EXPECT_EQ(dlg->m_nProcessTimes, 1);
        if (code == 9) EXPECT_TRUE(log.Contains(u"S2CPoisonManufacture() result 9 unknown"));
    }
    EXPECT_EQ(m_Main.ItemState().m_strLastCraftingEffect, KBasicString(u"SYSTEM.FAILURE"));
    // A short answer ends a run as well.
    dlg->OnAgree();
    BarFull(dlg);
    EXPECT_EQ(Answer(std::vector<uint8_t>(4, 0)), 1);
    EXPECT_FALSE(dlg->IsBusy());
}

TEST_F(PoisonMakeDlgTest, CancelStopsAtTheNextAnswerAndAHideEndsTheRun) {
    Put(0, kHerb, 9);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    dlg->ChooseFormulaBtn(1);
    dlg->OnProcessTimesMaxCallBack();
    dlg->OnAgree();
    dlg->OnCancel();
    EXPECT_FALSE(dlg->IsHidden());
    BarFull(dlg);
    EXPECT_EQ(Answer(Result(1)), 0);
    EXPECT_FALSE(dlg->IsBusy()) << "the stop request ends the run at the answer";
    EXPECT_FALSE(dlg->IsHidden());
    dlg->OnCancel();
    EXPECT_TRUE(dlg->IsHidden());
    // Reopened, a new run is not cut short by the old cancel.
    dlg->ShowWindow(eShow_Show, 0);
    dlg->ChooseFormulaBtn(1);
    dlg->OnProcessTimesMaxCallBack();
    dlg->OnAgree();
    BarFull(dlg);
    EXPECT_EQ(Answer(Result(1)), 0);
    EXPECT_TRUE(dlg->IsBusy());
    // Hidden during the run: the run ends at once.
    dlg->ShowWindow(eShow_Hide, 0);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->m_nProcessTimes, 1);
}

TEST_F(PoisonMakeDlgTest, AMaterialCountBelowOneIsPassedOverWithALine) {
    Put(0, kHerb, 9);
    Put(1, kVenom, 4);
    const SPoisonManufactData* formula = nullptr;
    ASSERT_EQ(CPoisonManufactureManager::Instance()->GetPosionManuFactureData(1, 1, formula), 0);
    const_cast<SPoisonManufactData*>(formula)->vecpPosionRequire[1].nCount = 0;
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    KLogCapture log;
    int32_t times = 0;
    EXPECT_EQ(dlg->CheckReqItem(1, 1, times), 0);
    EXPECT_EQ(times, 1);  // nine herbs of five; the venom is passed over
    EXPECT_TRUE(log.Contains(u"material 3002 needs 0, passed over"));
}

// The cached picture holds, at the window's own coordinates and under the
// children: the window's picture, child 43's picture at (237, 155) whatever
// its layout place (it does not show a second time there), the frame two
// pixels up and left of the main product and of each shown material, none
// at a hidden one; the title and the process-times line are in the cache
// too, not drawn over the children each frame.
TEST_F(PoisonMakeDlgTest, PicturesAndFramesAreStampedIntoTheCache) {
    Put(0, kHerb, 9);
    Put(1, kVenom, 4);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->m_nFormula, 0);  // two materials at 226 and 302
    ASSERT_TRUE(GiveBackPicture(dlg->m_pPicture43, u"POISON.ICON", 48, 48));
    ASSERT_TRUE(GiveBackPicture(dlg->m_pFrame, u"SLOT.FRAME", 36, 36));
    ASSERT_TRUE(GiveBackPicture(dlg->m_pMainProduct, u"MAIN.PRODUCT", 32, 32));
    EXPECT_TRUE(dlg->m_pPicture43->IsHidden());
    EXPECT_TRUE(dlg->m_pFrame->IsHidden());
    dlg->m_pPicture43->MoveTo(20, 30, 0);
    dlg->m_pFrame->MoveTo(50, 60, 0);
    dlg->m_pMainProduct->MoveTo(264, 290, 0);
    dlg->m_strTitle = KBasicString(u"TITLE");
    dlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    dlg->RenderWindow(KPoint{}, 0);
    using P = std::pair<double, double>;
    std::vector<std::pair<std::u16string, P>> stamps;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"POISON.ICON" || call.text == u"SLOT.FRAME") stamps.push_back({call.text, {call.args[2], call.args[3]}});
    const std::vector<std::pair<std::u16string, P>> expected = {
        {u"POISON.ICON", P{237, 155}}, {u"SLOT.FRAME", P{262, 288}},
        {u"SLOT.FRAME", P{224, 96}},   {u"SLOT.FRAME", P{300, 96}},
    };
    EXPECT_EQ(stamps, expected);
    // The title lies in the cache: drawn before the cached picture is put
    // on the screen, at the window's own coordinates.
    size_t title = 0, lastRestore = 0;
    for (size_t k = 0; k < renderer.m_vecCalls.size(); ++k) {
        const auto& call = renderer.m_vecCalls[k];
        if (call.name == "DrawText" && call.text == u"TITLE") {
            title = k + 1;
            EXPECT_EQ(call.args[1], 45.0);
        }
        if (call.name == "RestoreRenderTarget") lastRestore = k + 1;
    }
    ASSERT_NE(title, 0u);
    EXPECT_LT(title, lastRestore) << "the title is drawn into the cache";
    // Drawn again from a valid cache, nothing of it is drawn live.
    renderer.ClearCalls();
    dlg->RenderWindow(KPoint{}, 0);
    for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, u"TITLE");
}

}  // namespace
