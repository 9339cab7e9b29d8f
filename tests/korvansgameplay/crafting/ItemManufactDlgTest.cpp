#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutoPutTestSupport.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "crafting/CraftingMessages.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/PlayerItemState.h"
#include "items/KOrvanItemManufactDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerRules.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KPictureBase.h"
#include "ui/KTimeBar.h"

namespace {

class ManufactRunPlayer : public KPlayerBase {
public:
    ManufactRunPlayer() { m_bDestroyed = 0; }
    ~ManufactRunPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// The manufacture window's children in their order (the auto-put widget
// left out), read from layout text.
std::string ManufactLayout() {
    std::string text = R"(<Layout><Dialog Class="KOrvanItemManufactDlg" Width="400" Height="476">)";
    auto child = [&](const char* kind) {
        text += std::string(R"(<Child Kind=")") + kind + R"(" X="0" Y="0" Width="30" Height="20"/>)";
    };
    child("KButton");
    child("KButton");
    child("KOKButton");
    child("KCancelButton");
    child("KComboBox");
    for (int j = 0; j < 12; ++j) child("KButton");
    child("KScrollBar");
    for (int j = 0; j < 5; ++j) child("KItemPicture");
    for (int j = 0; j < 5; ++j) child("KSimplePicture");
    child("KSimplePicture");
    for (int j = 0; j < 4; ++j) child("KSimplePicture");
    child("KItemPicture");
    child("KItemPicture");
    child("KRichEditor");
    child("KItemPicture");
    child("KRichEditor");
    child("KItemPicture");
    child("KSimplePicture");
    for (int j = 0; j < 3; ++j) child("KButton");
    child("KTimeBar");
    child("KSimplePicture");
    child("KSimplePicture");
    child("KWindowBase");
    child("KWindowBase");
    return text + "</Dialog></Layout>";
}

// A type-2 window (flag 17, level 1, formula 0) over a main player, beside
// the backpack window; the run's steps are driven by hand.
class ItemManufactDlgTest : public GameTestFixture {
protected:
    ItemManufactDlgTest() : m_MainScope(&m_Main) {
        m_Main.m_bMainPlayer = 1;
        m_Main.m_qwObjectId = 0x0102030405060708ull;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            toolkit->CreateKDialog(u"KOrvanBackpackMainDlg", 600, 0, 200, 300, 2, 0, 1));
        // The NPC menu (0x402), which ends the NPC function on closing.
        toolkit->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1);
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(toolkit, ManufactLayout());
        m_pDlg = dialogs.size() == 1 ? dynamic_cast<KOrvanItemManufactDlg*>(dialogs[0]) : nullptr;
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        Bridge();
    }
    ~ItemManufactDlgTest() noexcept override = default;

    // A window shown with a formula chosen and n repetitions to go.
    void Ready(int32_t times, uint32_t luckyStone = 0) {
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pDlg->SetManufactInfo(2);
        m_pDlg->m_eLifeSkillFlag = 17;
        m_pDlg->m_byLifeJobLev = 1;
        m_pDlg->m_nFormulaRealIndex = 0;
        m_pDlg->m_nScrollOffset = 0;
        m_pDlg->m_nProcessTimes = times;
        m_pDlg->m_nProcessTimesMax = times;
        m_pDlg->m_oLuckyStone = KOrvanItemManufactDlg::SLuckyStone{7, luckyStone};
        m_pDlg->m_pAgreeButton->SetButtonDefaultState(0);
    }
    // The bar runs out: the repetition's request goes.
    void BarFull() { m_pDlg->OnCommand(KTimeBar::kTimeUpEvent, 0); }
    int Answer(uint8_t outcome, uint8_t type = 2) {
        CMessageWriter w;
        SItemManufactResult{m_Main.m_qwObjectId, 0, outcome, type, 0, 0}.Write(w);
        CMessageReader r(w.Bytes().data(), w.Bytes().size());
        return m_Main.S2CItemManufact(r);
    }
    size_t Requests() const {
        size_t n = 0;
        for (const auto& sent : const_cast<ItemManufactDlgTest*>(this)->Sent().Sent())
            if (sent.mainType == 48 && sent.byCmdType == 1) ++n;
        return n;
    }

    ManufactRunPlayer m_Main;
    MainPlayerScope m_MainScope;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanItemManufactDlg* m_pDlg = nullptr;
};

TEST_F(ItemManufactDlgTest, AutomaticPlacementStopsStackSplittingWhileOpen) {
    ASSERT_NE(m_pDlg, nullptr);
    ExpectSplitStopsWhileAutoPutWindowIsOpen(Switches(), *m_pDlg, *m_pBackpack);
}

// With automatic placement a run takes the placement widget out of play
// from its start to its end.
TEST_F(ItemManufactDlgTest, ARunDisablesThePlacementWidgetUntilItEnds) {
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    KOrvanItemManufactDlg* window = m_pDlg;
    ASSERT_NE(window, nullptr);
    // The widget as child 48, bound by a second initialisation.
    window->AddClientWindow(u"KOrvanAutoPutItem", 0, 0, 30, 20, 0, 1);
    window->InitWindow();
    ASSERT_NE(window->m_pAutoPut, nullptr);
    window->ShowWindow(eShow_Show, 0);
    window->SetManufactInfo(2);
    window->m_eLifeSkillFlag = 17;
    window->m_byLifeJobLev = 1;
    window->m_nFormulaRealIndex = 0;
    window->m_nProcessTimes = window->m_nProcessTimesMax = 2;
    window->m_pAgreeButton->SetButtonDefaultState(0);
    window->OnAgree();
    ASSERT_TRUE(window->IsRunning());
    EXPECT_EQ(window->m_pAutoPut->m_bEnable, 0);
    window->ExecuteAutoProcess(0);  // the next repetition keeps it out
    ASSERT_TRUE(window->IsRunning());
    EXPECT_EQ(window->m_pAutoPut->m_bEnable, 0);
    window->ExecuteAutoProcess(1);
    EXPECT_FALSE(window->IsRunning());
    EXPECT_EQ(window->m_pAutoPut->m_bEnable, 1);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
}

// The cached picture holds, at the window's own coordinates and under the
// children: the life-skill icon at (237, 155) whatever its layout place (it
// does not show a second time there), the slot frame two pixels up and left
// of the main product, at the lucky stone with the stone's overlay (type 2,
// help path shown) and at each shown material, none at a hidden one.
TEST_F(ItemManufactDlgTest, TheIconAndTheSlotFramesAreStampedUnderTheChildren) {
    ASSERT_NE(m_pDlg, nullptr);
    Ready(1);
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pLifeSkillIcon, u"SKILL.ICON", 48, 48));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pSlotFrame, u"SLOT.FRAME", 36, 36));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pLuckyOverlay, u"LUCKY.OVERLAY", 36, 36));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pMainProduct, u"MAIN.PRODUCT", 32, 32));
    m_pDlg->m_pLifeSkillIcon->MoveTo(20, 30, 0);
    m_pDlg->m_pMainProduct->MoveTo(264, 290, 0);
    m_pDlg->m_pMainProduct->ShowWindow(eShow_Show, 0);
    m_pDlg->m_pLuckyStone->MoveTo(265, 230, 0);
    m_pDlg->m_apMaterial[0]->MoveTo(226, 98, 0);
    m_pDlg->m_apMaterial[0]->ShowWindow(eShow_Show, 0);
    m_pDlg->m_apMaterial[1]->MoveTo(302, 98, 0);
    m_pDlg->m_apMaterial[1]->ShowWindow(eShow_Show, 0);
    for (int32_t j = 2; j < KOrvanItemManufactDlg::kMaterials; ++j) {
        m_pDlg->m_apMaterial[j]->MoveTo(188, 98, 0);
        m_pDlg->m_apMaterial[j]->ShowWindow(eShow_Hide, 0);
    }
    m_pDlg->m_bHelpPathHidden = 0;
    m_pDlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    m_pDlg->RenderWindow(KPoint{}, 0);
    std::vector<std::pair<std::u16string, std::pair<double, double>>> stamps;
    size_t frameAtProduct = 0, product = 0;
    const std::vector<RecordingRenderInterface::Call> tiles = renderer.Calls("DrawTileName");
    for (size_t k = 0; k < tiles.size(); ++k) {
        const auto& call = tiles[k];
        if (call.text == u"MAIN.PRODUCT") {
            if (!product) product = k + 1;
            continue;
        }
        if (call.text == u"SLOT.FRAME" && call.args[2] == 262.0) frameAtProduct = k + 1;
        stamps.push_back({call.text, {call.args[2], call.args[3]}});
    }
    using P = std::pair<double, double>;
    const std::vector<std::pair<std::u16string, P>> expected = {
        {u"ENMIX.MANUFACT1", P{0, 0}},  // the window's own picture first
        {u"SKILL.ICON", P{237, 155}},   {u"SLOT.FRAME", P{262, 288}}, {u"SLOT.FRAME", P{265, 230}},
        {u"LUCKY.OVERLAY", P{265, 230}}, {u"SLOT.FRAME", P{226, 98}},  {u"SLOT.FRAME", P{302, 98}},
    };
    EXPECT_EQ(stamps, expected);
    ASSERT_NE(product, 0u);
    EXPECT_LT(frameAtProduct, product) << "the frame lies under the product's picture";
    // Without the help path the lucky stone has neither frame nor overlay.
    m_pDlg->m_bHelpPathHidden = 1;
    m_pDlg->OnDirtyNotify();
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{}, 0);
    for (const auto& call : renderer.Calls("DrawTileName"))
        EXPECT_NE(call.text, u"LUCKY.OVERLAY");
}

TEST_F(ItemManufactDlgTest, EachRepetitionSendsOneRequestAfterItsBar) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pDlg->m_pTimeBar, nullptr);
    Ready(3, 500);
    m_pDlg->OnAgree();
    EXPECT_TRUE(m_pDlg->IsRunning());
    EXPECT_EQ(m_pDlg->m_pTimeBar->GetTimeMax(), 1.0f);
    EXPECT_EQ(Requests(), 0u);  // nothing before the bar is full
    // A second start while running does nothing.
    m_pDlg->OnAgree();
    BarFull();
    ASSERT_EQ(Requests(), 1u);
    // Type 2, group 0, level 1, index 0; a hand-placed stone with the
    // first request only; unset bytes zero.
    EXPECT_EQ(Sent().Sent().back().payload,
              (std::vector<uint8_t>{0, 2, 0, 1, 0, 7, 0, 0, 0xF4, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Answer(2), 0);
    EXPECT_TRUE(m_pDlg->IsRunning());
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 2);
    BarFull();
    ASSERT_EQ(Requests(), 2u);
    EXPECT_EQ(Sent().Sent().back().payload, (std::vector<uint8_t>{0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A failure (6) goes on, a missing material (4) stops the run.
    EXPECT_EQ(Answer(6), 0);
    EXPECT_TRUE(m_pDlg->IsRunning());
    BarFull();
    EXPECT_EQ(Requests(), 3u);
    EXPECT_EQ(Answer(4), 0);
    EXPECT_FALSE(m_pDlg->IsRunning());
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 1);
}

// Without a lucky stone in view the guide button stands on every type,
// also where the guide is turned off (its click and tip then do nothing).
TEST_F(ItemManufactDlgTest, TheGuideButtonStandsWhereNoLuckyStoneShows) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pDlg->m_pGuideButton, nullptr);
    for (int32_t type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pDlg->SetManufactInfo(type);
        m_pDlg->m_bGuideOff = type != 2;
        m_pDlg->m_pGuideButton->ShowWindow(eShow_Hide, 0);
        m_pDlg->UpdatePicLuckyStone();
        EXPECT_TRUE(m_pDlg->m_pLuckyStone->IsHidden());
        EXPECT_FALSE(m_pDlg->m_pGuideButton->IsHidden());
    }
}

// A slot left behind by a stone taken out travels only with a stone.
TEST_F(ItemManufactDlgTest, TheStoneSlotByteIsZeroWithoutAStone) {
    ASSERT_NE(m_pDlg, nullptr);
    Ready(1);  // slot 7 left over, no stone
    m_pDlg->OnAgree();
    BarFull();
    ASSERT_EQ(Requests(), 1u);
    EXPECT_EQ(Sent().Sent().back().payload, (std::vector<uint8_t>{0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Answer(2), 0);
    // A stone held goes with its slot.
    Ready(1, 500);
    m_pDlg->OnAgree();
    BarFull();
    ASSERT_EQ(Requests(), 2u);
    EXPECT_EQ(Sent().Sent().back().payload,
              (std::vector<uint8_t>{0, 2, 0, 1, 0, 7, 0, 0, 0xF4, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ItemManufactDlgTest, OutcomesByCodeAndType) {
    ASSERT_NE(m_pDlg, nullptr);
    struct Row {
        uint8_t outcome, type;
        int result;
        bool running;  // after the answer, for a run of 3 waiting
        const char16_t* effect;
    } rows[] = {
        {2, 2, 0, true, u"SYSTEM.SUCCESS"}, {3, 1, 0, true, u"SYSTEM.SUCCESS"}, {6, 2, 0, true, u"SYSTEM.FAILURE"},
        {2, 3, 0, true, u""},  // type 3 plays no effect
        {4, 2, 0, false, u""},  {5, 2, 0, false, u""},  {7, 2, -1, false, u""},
        {0, 2, 0, false, u""},  // a refusal ends the run as an interrupt would
        {9, 2, -1, false, u""}, // an unknown outcome
        {2, 4, -1, false, u""}, // an unknown type
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.outcome) * 10 + row.type);
        Ready(3);
        m_pDlg->OnAgree();
        BarFull();
        m_Main.ItemState().m_strLastCraftingEffect = KBasicString();
        EXPECT_EQ(Answer(row.outcome, row.type), row.result);
        EXPECT_EQ(m_pDlg->IsRunning(), row.running);
        EXPECT_EQ(std::u16string(m_Main.ItemState().m_strLastCraftingEffect.c_str()), std::u16string(row.effect));
        m_pDlg->ExecuteAutoProcess(1);
    }
}

TEST_F(ItemManufactDlgTest, EscapeWhileFillingSendsNoFurtherRequestAndALateAnswerOnlyRefreshes) {
    ASSERT_NE(m_pDlg, nullptr);
    Ready(3);
    m_pDlg->OnAgree();
    BarFull();
    EXPECT_EQ(Answer(2), 0);
    ASSERT_TRUE(m_pDlg->IsRunning());
    m_pDlg->OnCancel();  // Escape mid fill
    EXPECT_FALSE(m_pDlg->IsRunning());
    EXPECT_TRUE(m_pDlg->IsVisible());
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 1);
    EXPECT_EQ(Requests(), 1u);
    // The answer to a request sent before the interrupt.
    EXPECT_EQ(Answer(2), 0);
    EXPECT_FALSE(m_pDlg->IsRunning());
    EXPECT_EQ(Requests(), 1u);
    // Idle, Escape closes the window.
    m_pDlg->OnCancel();
    EXPECT_FALSE(m_pDlg->IsVisible());
}

TEST_F(ItemManufactDlgTest, ShortPayloadsAndOtherPlayersLeaveTheRunAlone) {
    ASSERT_NE(m_pDlg, nullptr);
    Ready(3);
    m_pDlg->OnAgree();
    BarFull();
    // A payload cut before the product id is dropped.
    CMessageWriter w;
    SItemManufactResult{m_Main.m_qwObjectId, 0, 4, 2, 0, 0}.Write(w);
    CMessageReader shortened(w.Bytes().data(), w.Bytes().size() - 1);
    EXPECT_EQ(m_Main.S2CItemManufact(shortened), -1);
    EXPECT_TRUE(m_pDlg->IsRunning());
    // Another player's answer does not reach the main player's window.
    ManufactRunPlayer other;
    other.m_qwObjectId = 0x0A0B0C0D0E0F0001ull;
    CMessageReader whole(w.Bytes().data(), w.Bytes().size());
    EXPECT_EQ(other.S2CItemManufact(whole), -1);
    EXPECT_TRUE(m_pDlg->IsRunning());
    // The siege and poison results without their windows.
    CMessageReader siege(w.Bytes().data(), w.Bytes().size());
    EXPECT_EQ(m_Main.S2CSiegeManufact(siege), -1);
    CMessageWriter poison;
    SPoisonManufactureResult{m_Main.m_qwObjectId, 1}.Write(poison);
    CMessageReader poisonReader(poison.Bytes().data(), poison.Bytes().size());
    EXPECT_EQ(m_Main.S2CPoisonManufacture(poisonReader), 1);
    // No record: the poison request sends nothing.
    EXPECT_EQ(m_Main.C2SPoisonManufacture(nullptr), 1);
    SPoisonManufactureRequest request{3, 4, 0};
    m_Main.C2SPoisonManufacture(&request);
    ASSERT_FALSE(Sent().Sent().empty());
    EXPECT_EQ(Sent().Sent().back().mainType, 42);
    EXPECT_EQ(Sent().Sent().back().payload, (std::vector<uint8_t>{3, 4, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(CraftingEffectNameTest, FamiliesByRegion) {
    EXPECT_EQ(std::u16string(PlayerRules::CraftingEffectName(1, 0, 4).c_str()), u"SYSTEM.SUCCESSBCN");
    EXPECT_EQ(std::u16string(PlayerRules::CraftingEffectName(1, 1, 6).c_str()), u"SYSTEM.USUCCESSTR");
    EXPECT_EQ(std::u16string(PlayerRules::CraftingEffectName(1, 1, 4).c_str()), u"SYSTEM.USUCACN");
    EXPECT_EQ(std::u16string(PlayerRules::CraftingEffectName(1, 2, 0).c_str()), u"SYSTEM.FAILURE");
    EXPECT_EQ(std::u16string(PlayerRules::CraftingEffectName(0, 2, 4).c_str()), u"SYSTEM.FAILUREECN");
    EXPECT_EQ(std::u16string(PlayerRules::CraftingEffectName(2, 1, 0).c_str()), u"SYSTEM.SUCCESS");
    EXPECT_TRUE(PlayerRules::CraftingEffectName(3, 0, 0).IsEmpty());
}

}  // namespace
