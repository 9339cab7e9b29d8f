#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutoPutTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "ManufactureTestTables.h"
#include "ValueScope.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "crafting/CraftingMessages.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/SiegeManufactureManager.h"
#include "pawn/UnfixDBData.h"
#include "base/StringInfoManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/PlayerItemState.h"
#include "items/KOrvanItemManufactDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerRules.h"
#include "skills/PlayerSkillState.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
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
        // Buttons carry a caption (their first text), which the window rewrites.
        const std::string title = std::string(kind) == "KButton" ? R"( Title=" ")" : "";
        text += std::string(R"(<Child Kind=")") + kind + R"(" X="0" Y="0" Width="30" Height="20")" + title + "/>";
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

// With automatic placement the window's start moves the first three
// help-path pictures (children 29-31) down to y 238 and leaves the fourth at
// its layout place, with or without the placement widget in the layout;
// without the switch none moves.
TEST_F(ItemManufactDlgTest, AutomaticPlacementMovesTheFirstThreeHelpPathPicturesDown) {
    ASSERT_NE(m_pDlg, nullptr);
    struct Case {
        int32_t autoPut;
        bool widget;
        int32_t movedY;
    };
    for (const Case c : {Case{0, false, 0}, Case{1, false, 238}, Case{1, true, 238}}) {
        SCOPED_TRACE(testing::Message() << "switch " << c.autoPut << ", widget " << c.widget);
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, c.autoPut);
        if (c.widget && !m_pDlg->m_pAutoPut) m_pDlg->AddClientWindow(u"KOrvanAutoPutItem", 0, 0, 30, 20, 0, 1);
        for (KPictureBase* picture : m_pDlg->m_apHelpPath) {
            ASSERT_NE(picture, nullptr);
            picture->MoveToY(0, 0);
        }
        m_pDlg->InitWindow();
        ASSERT_EQ(m_pDlg->m_pAutoPut != nullptr, c.widget);
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(m_pDlg->m_apHelpPath[j]->m_nY, c.movedY) << "picture " << j;
        EXPECT_EQ(m_pDlg->m_apHelpPath[3]->m_nY, 0);
    }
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

// The cached picture's texts, in font size 14 and white: the count centred
// on x 132 at y 442, the text under the product centred 16 pixels right of
// the main product's left edge and 37 below its top, and the material
// heading centred on x 281, 17 pixels above the material row (y 98). The
// product stands away from its layout place, so a text placed by the
// layout alone or by the layout plus the offset shows.
TEST_F(ItemManufactDlgTest, TheCountAndTheProductAndMaterialTextsStandAtTheirPlaces) {
    ASSERT_NE(m_pDlg, nullptr);
    Ready(1);
    m_pDlg->m_strCount = KBasicString(u"3/12");           // 28 wide at 7 a character
    m_pDlg->m_strUnderProduct = KBasicString(u"MAKE");    // 28
    m_pDlg->m_strMaterialHeading = KBasicString(u"STUFF!");  // 42
    m_pDlg->m_pMainProduct->MoveTo(250, 300, 0);
    m_pDlg->m_pMainProduct->ShowWindow(eShow_Show, 0);
    m_pDlg->m_apMaterial[0]->MoveTo(226, 140, 0);
    m_pDlg->m_apMaterial[0]->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    renderer.DrawAfresh(*m_pDlg, 7.0f);
    struct SLine {
        std::u16string text;
        double x, y;
        bool operator==(const SLine&) const = default;
    };
    std::vector<SLine> lines;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text != u"3/12" && call.text != u"MAKE" && call.text != u"STUFF!") continue;
        EXPECT_EQ(call.args[5], 14.0) << std::string(call.text.begin(), call.text.end());
        EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu);
        lines.push_back({call.text, call.args[0], call.args[1]});
    }
    EXPECT_EQ(lines, (std::vector<SLine>{{u"3/12", 132 - 14, 442}, {u"MAKE", 250 + 16 - 14, 300 + 37}, {u"STUFF!", 281 - 21, 81}}));
    // Without a formula the text under the product goes; without a shown
    // material the heading goes; the count stays.
    m_pDlg->m_nFormulaRealIndex = -1;
    for (KItemPicture* material : m_pDlg->m_apMaterial) material->ShowWindow(eShow_Hide, 0);
    m_pDlg->OnDirtyNotify();
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{}, 0);
    std::vector<std::u16string> left;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"3/12" || call.text == u"MAKE" || call.text == u"STUFF!") left.push_back(call.text);
    EXPECT_EQ(left, (std::vector<std::u16string>{u"3/12"}));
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

// A double click the window takes (the lucky stone taken back out) pauses
// the backpack's item-mall guide; one refused while a run goes does not.
TEST_F(ItemManufactDlgTest, ADoubleClickPausesTheBackpacksItemMallGuide) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pBackpack, nullptr);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Ready(2, 500);
    m_pBackpack->m_bSeparateIBGuide = 0;
    m_pDlg->OnCommand(3, KOrvanItemManufactDlg::kLuckyStoneSubId);
    EXPECT_EQ(m_pBackpack->m_bSeparateIBGuide, 1);
    EXPECT_EQ(m_pDlg->m_oLuckyStone.unItemID, 0u) << "the stone is taken out";
    m_pBackpack->m_bSeparateIBGuide = 0;
    m_pDlg->OnAgree();
    ASSERT_TRUE(m_pDlg->IsRunning());
    m_pDlg->OnCommand(3, KOrvanItemManufactDlg::kLuckyStoneSubId);
    EXPECT_EQ(m_pBackpack->m_bSeparateIBGuide, 0);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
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

// The guide button sends the guide command with guide kind 6; with automatic
// placement the widget's own guide takes over and the window's sends nothing.
TEST_F(ItemManufactDlgTest, TheGuideButtonSendsTheGuideCommandUnlessThePlacementWidgetGuides) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pDlg->m_pGuideButton, nullptr);
    struct Case {
        int32_t autoPut;
        uint32_t event;
    } const cases[] = {{0, 58}, {1, uint32_t(eCmd_LClick)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoPut);
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, c.autoPut);
        m_pDlg->InitWindow();
        EXPECT_TRUE(m_pDlg->m_pGuideButton->IsHidden());
        EXPECT_EQ(m_pDlg->m_pGuideButton->LClickCommandWord() & 0xFFFF, c.event);
        EXPECT_EQ(m_pDlg->m_pGuideButton->m_nParam, 6);
    }
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
}

// The life-skill icon and the guide kind by the life-skill flag.
TEST_F(ItemManufactDlgTest, TheLifeSkillIconAndGuideKindFollowTheFlag) {
    ASSERT_NE(m_pDlg, nullptr);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    struct Case {
        int32_t type, flag;
        const char16_t* icon;
        int32_t guide;
    } const cases[] = {{1, 8, u"NMANUFACT.MNF005", 6},  {2, 17, u"NMANUFACT.MNF005", 6}, {1, 9, u"NMANUFACT.MNF006", 7},
                       {2, 18, u"NMANUFACT.MNF006", 7}, {2, 19, u"NMANUFACT.MNF006", 7}, {2, 20, u"NMANUFACT.MNF006", 7},
                       {1, 10, u"NMANUFACT.MNF007", 8}, {2, 21, u"NMANUFACT.MNF007", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        m_pDlg->m_strIconName = KBasicString();
        m_pDlg->m_eManufactType = c.type;
        m_pDlg->m_eLifeSkillFlag = c.flag;
        m_pDlg->UpdateRenderString();
        EXPECT_EQ(m_pDlg->m_strIconName, c.icon);
        EXPECT_EQ(m_pDlg->m_pGuideButton->m_nParam, c.guide);
    }
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
}

namespace {

// The manufacture window over the item and formula tables: items 10 (a
// sword), 20 (a hood), 30 (a draught, stacks to 99) and 40; a main player
// whose life skill of product type 0 (flags 8 and 17) is at level 2.
class ItemManufactFormulaTest : public GameTestFixture {
protected:
    using MT = ItemTestTables;
    ItemManufactFormulaTest()
        : m_Tree("itemmanufact"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1), m_MainScope(&m_Main) {
        Region().Set(0);
        Switches().Set(FO_RACEMASK, 1);
        Switches().Set(FO_MAXPLAYERLIFESKILLLEV, 12);
        m_Main.m_bMainPlayer = 1;
        m_Main.CreateUnfixDBData();
        m_Main.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{0, 2, 0, 0});
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        toolkit->CreateKDialog(u"KOrvanBackpackMainDlg", 600, 0, 200, 300, 2, 0, 1);
        toolkit->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1);
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(toolkit, ManufactLayout());
        m_pDlg = dialogs.size() == 1 ? dynamic_cast<KOrvanItemManufactDlg*>(dialogs[0]) : nullptr;
    }
    ~ItemManufactFormulaTest() noexcept override = default;
    int Load(const std::string& rows) {
        const int loaded = LoadManufactureItemSet(Singletons(), m_Tree, m_Tables, ItemTestTables::Strings());
        if (loaded != 0) return loaded == -100 ? -100 : -101;
        GameTreeWriter::WriteFileBytes(m_Tree.Path(MT::kManufact), GameTreeWriter::Utf16TextFromUtf8("# m\n" + rows));
        if (CItemManufactureManager::Instance()->LoadItemManufactData() != 0) return -102;
        return CItemManufactureManager::Instance()->FormulaCount();
    }
    // A shown window of the type, flag and level, its list built.
    void Open(int32_t type, int32_t flag, int32_t level) {
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pDlg->SetManufactInfo(type);
        m_pDlg->UpdateLifeSkillFlag(flag);
        m_pDlg->UpdateLifeSkillLev(level);
    }
    // A formula button's caption: its first text.
    const SStaticText* Line(int32_t button) const {
        KButtonBase* b = m_pDlg->m_apFormulaButton[button];
        return b && b->m_vecStaticText.Count() > 0 ? b->m_vecStaticText[0] : nullptr;
    }
    KBasicString Caption(int32_t button) const { return Line(button) ? Line(button)->m_strOriginal : KBasicString(); }
    KColor Colour(int32_t button) const { return Line(button) ? Line(button)->m_Color : KColor{}; }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    ManufactRunPlayer m_Main;
    MainPlayerScope m_MainScope;
    KOrvanItemManufactDlg* m_pDlg = nullptr;
};

}  // namespace

// Four materials take the outer places (264 stays empty) and the path
// pictures of four, "NSKILL.SKI023" in the middle; none held shows "0/0"
// and leaves the manufacture button disabled.
TEST_F(ItemManufactFormulaTest, FourMaterialsLeaveTheMiddleEmptyAndNoneHeldOffersNoRun) {
    ASSERT_EQ(Load(MT::ManufactRow(2, 0, 1,
                                   {{6, "4"}, {7, "30"}, {8, "1"}, {9, "20"}, {10, "1"}, {11, "30"}, {12, "2"}, {13, "20"}, {14, "2"}})),
              1);
    ASSERT_NE(m_pDlg, nullptr);
    Open(2, 17, 1);
    m_pDlg->ChooseFormulaBtn(0);
    ASSERT_EQ(m_pDlg->m_nFormulaRealIndex, 0);
    const int32_t xs[] = {188, 226, 302, 340};
    for (int32_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const KItemPicture* material = m_pDlg->m_apMaterial[j];
        EXPECT_FALSE(material->IsHidden());
        EXPECT_EQ(material->m_nX, xs[j]);
        EXPECT_EQ(material->m_nY, 98);
        EXPECT_EQ(material->m_nIconState, KItemPicture::eIcon_Forbid) << "none held";
        EXPECT_EQ(material->m_wCount, 0);
        EXPECT_EQ(material->m_wMax, j < 2 ? 1 : 2);
    }
    EXPECT_TRUE(m_pDlg->m_apMaterial[4]->IsHidden());
    const std::pair<const char16_t*, int32_t> paths[] = {
        {u"NSKILL.SKI013", 201}, {u"NSKILL.SKI024", 233}, {u"NSKILL.SKI023", 265}, {u"NSKILL.SKI024", 297}, {u"NSKILL.SKI012", 329}};
    for (int32_t j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const KPictureBase* path = m_pDlg->m_apFlowPath[j];
        EXPECT_FALSE(path->IsHidden());
        ASSERT_NE(path->m_pSpellTile, nullptr);
        const SCutPicData* cut = path->m_pSpellTile->AccessCutPic();
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->m_strPicName, paths[j].first);
        EXPECT_EQ(path->m_nX, paths[j].second);
        EXPECT_EQ(path->m_nY, 134);
    }
    EXPECT_FALSE(m_pDlg->m_pArrow->IsHidden());
    EXPECT_EQ(m_pDlg->CountText(), u"0/0");
    EXPECT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, 2);
}

// Materials for 150 runs offer 1 of 99; a formula above the player's level
// is grey, has no count text and keeps every count button and the
// manufacture button disabled although its materials are held.
TEST_F(ItemManufactFormulaTest, TheCountIsCappedAndAFormulaAboveTheLevelOffersNothing) {
    ASSERT_EQ(Load(MT::ManufactRow(2, 0, 1) + MT::ManufactRow(2, 0, 3)), 2);
    ASSERT_NE(m_pDlg, nullptr);
    m_Main.GetItemAreaMain()->PutItem(0, 30, 99);
    m_Main.GetItemAreaMain()->PutItem(1, 30, 51);
    Open(2, 17, 1);
    EXPECT_EQ(Colour(0), (KColor{255, 255, 255, 255}));
    m_pDlg->ChooseFormulaBtn(0);
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 1);
    EXPECT_EQ(m_pDlg->m_nProcessTimesMax, 99);
    EXPECT_EQ(m_pDlg->CountText(), u"1/99");
    EXPECT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, 0);
    EXPECT_EQ(m_pDlg->m_pPlusButton->m_nButtonState, 0);
    EXPECT_EQ(m_pDlg->m_pMinusButton->m_nButtonState, 2);
    EXPECT_EQ(m_pDlg->m_pMaxButton->m_nButtonState, 0);
    // Level 3, above the player's 2.
    m_pDlg->UpdateLifeSkillLev(3);
    EXPECT_EQ(Colour(0), (KColor{255, 200, 200, 200}));
    m_pDlg->ChooseFormulaBtn(0);
    ASSERT_EQ(m_pDlg->m_nFormulaRealIndex, 0);
    EXPECT_EQ(m_pDlg->CountText(), u"");
    for (const KButtonBase* button : {m_pDlg->m_pAgreeButton, m_pDlg->m_pPlusButton, m_pDlg->m_pMinusButton, m_pDlg->m_pMaxButton})
        EXPECT_EQ(button->m_nButtonState, 2);
}

// The combo offers the levels up to MAXPLAYERLIFESKILLLEV, and only those
// can be chosen.
TEST_F(ItemManufactFormulaTest, TheLevelsGoUpToTheSwitchsHighest) {
    ASSERT_EQ(Load(MT::ManufactRow(2, 0, 1) + MT::ManufactRow(2, 0, 12)), 2);
    ASSERT_NE(m_pDlg, nullptr);
    Open(2, 17, 12);
    EXPECT_EQ(m_pDlg->m_byLifeJobLev, 12);
    EXPECT_FALSE(m_pDlg->m_apFormulaButton[0]->IsHidden());
    m_pDlg->UpdateLifeSkillLev(13);
    EXPECT_EQ(m_pDlg->m_byLifeJobLev, 12) << "past the switch's highest level";
}

// A wheel turn toward the user shows the list one row further, at most to
// the scroll range; a turn away one row back, not before the first.
TEST_F(ItemManufactFormulaTest, TheWheelScrollsTheFormulasOneRow) {
    std::string rows = MT::ManufactRow(2, 0, 1);
    for (int j = 0; j < 12; ++j) rows += MT::ManufactRow(2, 0, 1, {{5, "20:500"}});
    ASSERT_EQ(Load(rows), 13);
    ASSERT_NE(m_pDlg, nullptr);
    Open(2, 17, 1);  // 13 formulas, 12 rows: a range of 1
    ASSERT_EQ(m_pDlg->m_pScrollBar->m_nRange, 1);
    EXPECT_EQ(Caption(0), u"Item 10");
    m_pDlg->OnMouseWheel(-120);
    EXPECT_EQ(m_pDlg->m_nScrollOffset, 1);
    EXPECT_EQ(Caption(0), u"Item 20");
    m_pDlg->OnMouseWheel(-120);
    EXPECT_EQ(m_pDlg->m_nScrollOffset, 1) << "held to the range";
    m_pDlg->OnMouseWheel(120);
    EXPECT_EQ(m_pDlg->m_nScrollOffset, 0);
    EXPECT_EQ(Caption(0), u"Item 10");
    m_pDlg->OnMouseWheel(120);
    EXPECT_EQ(m_pDlg->m_nScrollOffset, 0);
}

// The sub product's name shows as the type's presentation leaves it: a
// smithing window opened after a life-skill one (which hid the name) keeps
// it hidden, its text written; the sub product's picture shows.
TEST_F(ItemManufactFormulaTest, ASmithingWindowAfterALifeSkillOneKeepsTheSubProductNameHidden) {
    ASSERT_EQ(Load(MT::ManufactRow(1, 0, 1, {{17, "20:100"}})), 1);
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->m_pSubName->ShowWindow(eShow_Show, 0);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->SetManufactInfo(2);
    ASSERT_TRUE(m_pDlg->m_pSubName->IsHidden());
    m_pDlg->ShowWindow(eShow_Hide, 0);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->SetManufactInfo(1);
    m_pDlg->m_eLifeSkillFlag = 8;
    m_pDlg->m_eProductType = 0;
    m_pDlg->UpdateLifeSkillLev(1);
    m_pDlg->ChooseFormulaBtn(0);
    ASSERT_EQ(m_pDlg->m_nFormulaRealIndex, 0);
    EXPECT_EQ(m_pDlg->m_unSubProductID, 20u);
    EXPECT_FALSE(m_pDlg->m_pSubProduct->IsHidden());
    EXPECT_TRUE(m_pDlg->m_pSubName->IsHidden());
    KBasicString name;
    m_pDlg->m_pSubName->DebugGetVecSeparateText(name);
    EXPECT_NE(std::u16string(name.View()).find(u"Item 20"), std::u16string::npos);
}

// With automatic placement and nothing stored, a ticked check box keeps the
// player's choice (no first item is put, the box stays ticked); with a
// stone stored the box is ticked again after the stone is selected anew.
TEST_F(ItemManufactDlgTest, ThePlacementWidgetKeepsATickedBoxAndTicksAStoredStone) {
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    KOrvanItemManufactDlg* window = m_pDlg;
    ASSERT_NE(window, nullptr);
    // The widget as child 48 with its five children, bound by a second
    // initialisation.
    KWindowBase* widget = window->AddClientWindow(u"KOrvanAutoPutItem", 0, 0, 120, 40, 0, 0);
    ASSERT_NE(widget, nullptr);
    for (const char16_t* kind : {u"KWindowBase", u"KWindowBase", u"KItemPicture", u"KCheckBox", u"KWindowBase"})
        widget->AddClientWindow(kind, 0, 0, 16, 16, 0, 1);
    widget->InitWindow();
    window->InitWindow();
    ASSERT_NE(window->m_pAutoPut, nullptr);
    KCheckBox* box = window->m_pAutoPut->m_pCheckBox;
    ASSERT_NE(box, nullptr);
    Ready(1);
    window->m_oLuckyStone = KOrvanItemManufactDlg::SLuckyStone{};
    window->m_bHelpPathHidden = 0;
    window->m_pAutoPut->EnableCheckBox(1);
    box->SetCheck(1);
    window->UpdateAutoPutItem();
    EXPECT_FALSE(window->m_pAutoPut->IsHidden());
    EXPECT_EQ(box->GetCheck(), 1) << "a ticked box is left as the player set it";
    // A stone stored: selected again and the box ticked.
    box->SetCheck(0);
    window->m_oLuckyStone = KOrvanItemManufactDlg::SLuckyStone{7, 500};
    window->UpdateAutoPutItem();
    EXPECT_EQ(box->GetCheck(), 1);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
}

// A player whose level in the skill is 0 gets the level choice's
// diagnostic (shown while debug texts are on); the level stays at 1.
TEST_F(ItemManufactFormulaTest, ALevelOfZeroIsRefusedWithADiagnostic) {
    ASSERT_EQ(Load(MT::ManufactRow(2, 0, 1)), 1);
    ASSERT_NE(m_pDlg, nullptr);
    m_Main.m_pUnfixDBData->vecLifeSkill[0].byLev = 0;
    DebugLevel().Show(true);
    KLogCapture log;
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->SetManufactInfo(2);
    m_pDlg->UpdateLifeSkillFlag(17);
    m_pDlg->UpdateManufactUI();
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug：UpdateLifeSkillLev() nLifeSkillLev=0")) << log.Dump();
    EXPECT_EQ(m_pDlg->m_byLifeJobLev, 1);
    // Level 2: no diagnostic.
    m_Main.m_pUnfixDBData->vecLifeSkill[0].byLev = 2;
    log.Clear();
    m_pDlg->UpdateManufactUI();
    EXPECT_FALSE(log.Contains(u"UpdateLifeSkillLev()")) << log.Dump();
    EXPECT_EQ(m_pDlg->m_byLifeJobLev, 2);
    DebugLevel().Show(false);
}

// The talent combo is asked for as many rows as the player has talents,
// none for a player without talents (the box holds that to one row).
TEST_F(ItemManufactFormulaTest, TheTalentComboShowsAsManyRowsAsTalents) {
    ASSERT_EQ(Load(MT::ManufactRow(3, 0, 11)), 1);
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->SetManufactInfo(3);
    m_pDlg->UpdateLifeSkillFlag(22);
    {
        KLogCapture log;
        m_pDlg->UpdateCombo(1);
        EXPECT_TRUE(log.Contains(u"KComboBox: list of 0 entries taken as 1")) << log.Dump();
        EXPECT_EQ(m_pDlg->m_pCombo->GetCount(), 0);
    }
    for (uint32_t id : {11u, 12u}) {
        auto* note = new SPlayerSkillAreaState::STalentNote;
        note->strText = u"Talent";
        note->dwValue = (1u << 16) | id;
        m_Main.SkillAreaState().m_vecTalentNamedValue.PushBack(note);
    }
    KLogCapture log;
    m_pDlg->UpdateCombo(1);
    EXPECT_EQ(m_pDlg->m_pCombo->m_nMaxShowList, 2);
    EXPECT_FALSE(log.Contains(u"KComboBox: list of")) << log.Dump();
}

// A formula index beyond the list changes nothing: the formula chosen
// before stays chosen with its counts; the diagnostic names the index.
TEST_F(ItemManufactFormulaTest, AnIndexBeyondTheListKeepsTheChosenFormula) {
    ASSERT_EQ(Load(MT::ManufactRow(2, 0, 1)), 1);
    ASSERT_NE(m_pDlg, nullptr);
    m_Main.GetItemAreaMain()->PutItem(0, 30, 5);
    Open(2, 17, 1);
    m_pDlg->ChooseFormulaBtn(0);
    ASSERT_EQ(m_pDlg->m_nFormulaRealIndex, 0);
    ASSERT_EQ(m_pDlg->m_nProcessTimesMax, 5);
    DebugLevel().Show(true);
    KLogCapture log;
    m_pDlg->ChooseFormulaBtn(3);
    EXPECT_TRUE(log.Contains(u"Debug：ChooseFormulaBtn() m_nFormulaRealIndex=3")) << log.Dump();
    EXPECT_EQ(m_pDlg->m_nFormulaRealIndex, 0);
    EXPECT_EQ(m_pDlg->m_nProcessTimes, 1);
    EXPECT_EQ(m_pDlg->m_nProcessTimesMax, 5);
    EXPECT_EQ(m_pDlg->m_unMainProductID, 10u);
    DebugLevel().Show(false);
}

// A talent is found again by its whole id: a talent of id 300 lists its own
// value of formulas at the formula level of its low byte (44), and never
// takes the count of the talent whose id is 44.
TEST_F(ItemManufactFormulaTest, ATalentAbove255ListsItsOwnFormulas) {
    ASSERT_EQ(Load(MT::ManufactRow(3, 0, 44) + MT::ManufactRow(3, 0, 44) + MT::ManufactRow(3, 0, 44)), 3);
    ASSERT_NE(m_pDlg, nullptr);
    const std::pair<uint32_t, uint32_t> talents[] = {{44, 1}, {300, 2}};
    for (const auto& [id, value] : talents) {
        auto* note = new SPlayerSkillAreaState::STalentNote;
        note->strText = u"Talent";
        note->dwValue = (value << 16) | id;
        m_Main.SkillAreaState().m_vecTalentNamedValue.PushBack(note);
    }
    auto shown = [&] {
        int32_t n = 0;
        for (const KButtonBase* button : m_pDlg->m_apFormulaButton)
            if (button && !button->IsHidden()) ++n;
        return n;
    };
    Open(3, 22, 2);
    EXPECT_EQ(m_pDlg->m_byLifeJobLev, 44);
    EXPECT_EQ(m_pDlg->FormulaCount(), 2);
    EXPECT_EQ(shown(), 2);
    // Talent 44 keeps its own value.
    m_pDlg->UpdateLifeSkillLev(1);
    EXPECT_EQ(m_pDlg->m_byLifeJobLev, 44);
    EXPECT_EQ(m_pDlg->FormulaCount(), 1);
    EXPECT_EQ(shown(), 1);
}
