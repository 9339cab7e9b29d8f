// The lucky-bar page and its machines, and the region mall's cart: the
// machines' places by the offered bars, expand and collapse, the play
// request and its guards, the spin's steps (hit event, fade, delivery), the
// result board's names, the region cart's room check and question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "MallTestFixture.h"
#include "RecordingRenderInterface.h"
#include "base/ItemTableHooks.h"
#include "base/SysFunctionManager.h"
#include "mall/KIBCartListPage.h"
#include "ui/KLabel.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KMessageBox.h"
#include "ui/KSimpleLabel.h"
#include "ui/KWindowManager.h"

namespace {

// Text widths of one pixel a character; drawn texts recorded.
class TextRenderer : public RecordingRenderInterface {
public:
    float CalcTextWidth(const char16_t* text, int32_t, uint32_t) override {
        return text ? float(std::u16string_view(text).size()) : 0.0f;
    }
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, int32_t, int32_t, int32_t) override {
        m_vecTexts.push_back({std::u16string(text ? text : u""), x, y});
        return 0;
    }
    void DrawTile(const KBasicString& name, float, float, float x, float y, float, float, float, float, int32_t,
                  const KColor*, int32_t, uint32_t, int32_t) override {
        m_vecTiles.push_back({std::u16string(name.c_str()), int32_t(x), int32_t(y)});
    }
    void DrawTile(KTexture* texture, float, float, float x, float y, float, float, float, float, int32_t,
                  const KColor*, int32_t, uint32_t, int32_t) override {
        m_vecTextureTiles.push_back({texture, int32_t(x), int32_t(y)});
    }
    struct SText {
        std::u16string text;
        int32_t x, y;
    };
    struct STextureTile {
        KTexture* texture;
        int32_t x, y;
    };
    std::vector<SText> m_vecTexts;
    std::vector<SText> m_vecTiles;
    std::vector<STextureTile> m_vecTextureTiles;
};

bool KnownItem(uint32_t itemId, SItemTableHooks::SItemMallLook& out) {
    if (itemId == 9999) return false;
    out.strIcon = u"ITEM.P001";
    out.strName = itemId == 7001 ? u"Lantern" : u"Silver Lantern";
    return true;
}

class FruitMachineTest : public MallTest {
protected:
    FruitMachineTest() : m_Look(SItemTableHooks::s_pfnMallLook, &KnownItem) { Sent().Clear(); }

    static void BuildMachine(KWindowBase* page, int32_t bar) {
        auto* machine = static_cast<KIBFruitMachine*>(page->AddClientWindow(u"KIBFruitMachine", 0, 40, 200, 300, 0, 0));
        machine->m_nBar = bar;
        for (int32_t i = 0; i < 3; ++i) machine->AddClientWindow(u"KButton", 10, 10 + 30 * i, 60, 20, 0, 1);
        machine->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        machine->AddClientWindow(u"KSimpleLabel", 0, 60, 100, 16, 0, 1);
        KWindowBase* board = machine->AddClientWindow(u"KIBFruitMachineItemBoard", 100, 100, 240, 90, 0, 0);
        board->AddClientWindow(u"KItemPicture", 20, 20, 32, 32, 0, 1);
        board->AddClientWindow(u"KSimpleLabel", 98, 52, 120, 16, 0, 1);
        board->InitWindow();
        machine->InitWindow();
    }
    // The base mall window with a lucky-bar page (child 9) of three
    // machines and a holding area (child 11); 'region' builds the region
    // window with its cart instead.
    KOrvanIBShopDlg* Build(bool region = false) {
        const char16_t* kind = region ? u"KOrvanIBShopDlg_CN" : u"KOrvanIBShopDlg";
        auto* shop = static_cast<KOrvanIBShopDlg*>(UI().Manager()->CreateKDialog(kind, 0, 0, 1000, 640, 2, 1, 1));
        if (!shop) return nullptr;
        for (int32_t i = 0; i < 12; ++i) {
            if (i == 9) {
                KWindowBase* page = shop->AddClientWindow(u"KIBFruitMachinePage", 230, 210, 650, 500, 0, 0);
                page->AddClientWindow(u"KWindowBase", 0, 0, 650, 30, 0, 1);
                for (int32_t bar = 1; bar <= 3; ++bar) BuildMachine(page, bar);
                page->InitWindow();
                continue;
            }
            if (i == 11) {
                KWindowBase* held = shop->AddClientWindow(u"KIBCartTempPage", 0, 0, 600, 460, 0, 0);
                held->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
                for (int32_t l = 0; l < KIBCartTempPage::kIcons; ++l)
                    held->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
                held->InitWindow();
                continue;
            }
            if (i == 10) {
                KWindowBase* cart =
                    shop->AddClientWindow(region ? u"KIBCartListPage_CN" : u"KIBCartListPage", 0, 0, 900, 500, 0, 0);
                static_cast<KButtonBase*>(cart->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1))->m_nParam =
                    KIBCartListPage::kBuyParam;
                for (int32_t l = 0; l < KIBCartListPage::kLines; ++l) {
                    KWindowBase* line = cart->AddClientWindow(u"KIBCartListLine", 0, 0, 300, 50, 0, 0);
                    line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
                    line->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
                    line->InitWindow();
                }
                cart->AddClientWindow(u"KScrollBar", 0, 0, 16, 400, 0, 1);
                cart->AddClientWindow(u"KLabel", 0, 0, 100, 16, 0, 1);
                cart->AddClientWindow(u"KLabel", 0, 20, 100, 16, 0, 1);
                cart->InitWindow();
                continue;
            }
            const char16_t* child = (i >= 2 && i <= 5) ? u"KButton" : i == 6 ? u"KSimpleLabel" : u"KWindowBase";
            shop->AddClientWindow(child, 0, 0, 100, 40, 0, 1);
        }
        shop->InitWindow();
        if (region) {
            // The region window binds no children of its own yet.
            shop->m_pLuckyBarPage = shop->m_vecChild[9];
            shop->m_pCartPage = shop->m_vecChild[10];
            shop->m_pCartTempPage = nullptr;
        }
        shop->m_bPurchasesBlocked = 0;
        m_pMall->SessionKey[0] = 0x11223344;
        m_pMall->SessionKey[1] = 0x55667788;
        return shop;
    }
    static KIBFruitMachinePage* Page(KOrvanIBShopDlg* shop) { return dynamic_cast<KIBFruitMachinePage*>(shop->m_pLuckyBarPage); }
    static KIBCartTempPage* Held(KOrvanIBShopDlg* shop) { return dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage); }
    void OfferBars(std::initializer_list<int32_t> bars) {
        for (int32_t s : {FO_ENABLEFRUITMACHINE1, FO_ENABLEFRUITMACHINE2, FO_ENABLEFRUITMACHINE3}) Switches().Set(s, 0);
        for (int32_t bar : bars) Switches().Set(FO_ENABLEFRUITMACHINE1 + bar - 1, 1);
    }
    // The base mall with bar 1 offered, its machine expanded (the tile).
    KIBFruitMachine* ExpandedFirstBar(KOrvanIBShopDlg*& shop) {
        OfferBars({1});
        shop = Build();
        if (!shop) return nullptr;
        KIBFruitMachine* machine = Page(shop)->GetFruitMachine(0);
        KIBCartTempPage::OnEnterFruitMachine(machine);
        return machine;
    }
    // The server's 28/15 for a bar.
    int LuckyResult(uint8_t bar, uint32_t itemId, uint8_t count = 2) {
        SIBLuckyBarResult result;
        result.byBar = bar;
        result.nBRXMoney = 500;
        result.prize.byCount = count;
        result.prize.unCartTempID = 41;
        result.prize.unItemID = itemId;
        CMessageWriter w;
        result.Write(w);
        return Mall(15, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
    }

    ValueScope<bool (*)(uint32_t, SItemTableHooks::SItemMallLook&)> m_Look;
};

// One bar at 213; bars 1 and 3 at 80 and 340 (2 not offered); all three at
// 3, 213 and 423. The machine's collapsed place is kept for a collapse.
TEST_F(FruitMachineTest, MachinesSitByTheOfferedBars) {
    struct SCase {
        std::vector<int32_t> bars;
        int32_t x[3];  // -1: not offered
    };
    const SCase cases[] = {{{2}, {-1, 213, -1}}, {{1, 3}, {80, -1, 340}}, {{1, 2, 3}, {3, 213, 423}}};
    for (const SCase& c : cases) {
        for (int32_t s : {FO_ENABLEFRUITMACHINE1, FO_ENABLEFRUITMACHINE2, FO_ENABLEFRUITMACHINE3}) Switches().Set(s, 0);
        for (int32_t bar : c.bars) Switches().Set(FO_ENABLEFRUITMACHINE1 + bar - 1, 1);
        KOrvanIBShopDlg* shop = Build();
        ASSERT_NE(shop, nullptr);
        KIBFruitMachinePage* page = Page(shop);
        ASSERT_NE(page, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            KIBFruitMachine* machine = page->GetFruitMachine(i);
            ASSERT_NE(machine, nullptr);
            EXPECT_EQ(machine->m_bOffered, c.x[i] >= 0 ? 1 : 0) << i;
            if (c.x[i] >= 0) {
                EXPECT_EQ(machine->m_nX, c.x[i]) << i;
                EXPECT_EQ(machine->m_nSavedX, c.x[i]) << i;
            }
        }
        EXPECT_EQ(page->GetFruitMachine(3), nullptr);
        UI().Manager()->DestroyKDialog(shop);
    }
}

// The region mall offers bars by the session's mask: none offered hides
// every machine and shows only child 0.
TEST_F(FruitMachineTest, ARegionMaskOfNoBarsShowsOnlyTheHeader) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    KOrvanIBShopDlg* shop = Build(true);
    ASSERT_NE(shop, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    m_pBars->SetOfferedBars(0);
    page->InitFruitMachineLayout();
    TextRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    page->RenderWindow(KPoint{0, 0}, 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(page->GetFruitMachine(i)->IsHidden()) << i;
    EXPECT_FALSE(page->m_pChild0->IsHidden());
    m_pBars->SetOfferedBars(0x5);
    page->InitFruitMachineLayout();
    EXPECT_EQ(page->GetFruitMachine(0)->m_nX, 80);
    EXPECT_EQ(page->GetFruitMachine(2)->m_nX, 340);
    UI().Manager()->DestroyKDialog(shop);
}

// Expanding machine 2 fills the page, hides the others and child 0, shows
// start and back and the cost; collapsing it returns it to its place and
// size with its title centred; the back button leaves it.
TEST_F(FruitMachineTest, ExpandingAMachineFillsThePageAndBackCollapsesIt) {
    OfferBars({1, 2, 3});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    KIBFruitMachine* machine = page->GetFruitMachine(1);
    TextRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    page->RefreshShowPage();
    // At one pixel a character: half of 200, plus 10, less half the title.
    EXPECT_EQ(machine->m_nTitleX, 110 - int32_t(machine->m_strTitle.View().size()) / 2);
    machine->m_pTileBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(page->m_pCurrent, machine);
    EXPECT_EQ(machine->m_bExpanded, 1);
    EXPECT_EQ(machine->m_nX, 0);
    EXPECT_EQ(machine->m_nWidth, page->m_nWidth);
    EXPECT_EQ(machine->m_nHeight, page->m_nHeight);
    EXPECT_TRUE(machine->m_pTileBtn->IsHidden());
    EXPECT_FALSE(machine->m_pStartBtn->IsHidden());
    EXPECT_FALSE(machine->m_pBackBtn->IsHidden());
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(page->GetFruitMachine(0)->IsHidden());
    EXPECT_TRUE(page->GetFruitMachine(2)->IsHidden());
    EXPECT_FALSE(machine->IsHidden());
    EXPECT_TRUE(page->m_pChild0->IsHidden());
    EXPECT_FALSE(machine->m_pCostLabel->IsHidden());
    machine->m_pBackBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(machine->m_bExpanded, 0);
    EXPECT_EQ(machine->m_nX, 213);
    EXPECT_EQ(machine->m_nWidth, 200);
    EXPECT_EQ(machine->m_strCost, KBasicString());
    page->RenderWindow(KPoint{0, 0}, 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(page->GetFruitMachine(i)->IsHidden()) << i;
    EXPECT_FALSE(page->m_pChild0->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
}

// Start sends 28/14 byte-exact (24 bytes with its header) and clears the
// ready flag; a second Start before the delivery sends nothing; blocked
// purchases and a machine without a bar send nothing.
TEST_F(FruitMachineTest, StartSendsOnePlayUntilTheDelivery) {
    OfferBars({1, 2, 3});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    KIBFruitMachine* machine = page->GetFruitMachine(2);
    KIBCartTempPage::OnEnterFruitMachine(machine);
    m_pBars->m_aqwNewCheckSum[2] = 0x0102030405060708ull;
    shop->m_bPurchasesBlocked = 1;
    machine->m_pStartBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "purchases blocked: 18046";
    shop->m_bPurchasesBlocked = 0;
    machine->m_pStartBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    const std::vector<uint8_t> payload{3, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55,
                                       8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 14, payload}}));
    EXPECT_EQ(payload.size() + 4, 24u);
    EXPECT_EQ(page->m_bReady, 0);
    EXPECT_EQ(shop->LuckyBarReady(), 0);
    machine->m_pStartBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    machine->OnStartPlay();
    EXPECT_EQ(Sent().Sent().size(), 1u) << "a second start before the delivery";
    // The delivery (end of W0ID03) sets the flag again.
    ASSERT_EQ(LuckyResult(3, 7001), 0);
    machine->m_pDoll->PlayMotionEndingFun(7, KBasicString(u"W0ID03"));
    EXPECT_EQ(page->m_bReady, 1);
    Sent().Clear();
    machine->OnStartPlay();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    // A machine without "Type" never plays.
    page->m_bReady = 1;
    machine->m_nBar = 0;
    Sent().Clear();
    machine->OnStartPlay();
    EXPECT_TRUE(Sent().Sent().empty());
    UI().Manager()->DestroyKDialog(shop);
}

// A stop ends the spin's one-shot motion without its end notice and takes
// the spin's effects off the doll (the page's stop, run by the mall's data
// refresh); the base mall's start does not stop the doll.
TEST_F(FruitMachineTest, AStopErasesTheSpinsEffects) {
    KOrvanIBShopDlg* shop = nullptr;
    KIBFruitMachine* machine = ExpandedFirstBar(shop);
    ASSERT_NE(machine, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    ASSERT_NE(machine->m_pDoll, nullptr);
    auto spark = [&] {
        auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
        ASSERT_NE(record, nullptr);
        machine->m_pDoll->m_vecpAttachEmitter.PushBack(record);
    };
    spark();
    ASSERT_EQ(LuckyResult(1, 7001), 0);
    page->StopFruitMachine();
    EXPECT_TRUE(machine->m_pDoll->m_vecpAttachEmitter.IsEmpty());
    EXPECT_EQ(machine->m_pDoll->m_nMotionState, 0) << "the spin's motion ends with the stop";
    machine->m_pDoll->PlayMotionEndingFun(7, KBasicString(u"W0ID03"));
    spark();
    machine->OnStartPlay();
    EXPECT_EQ(machine->m_pDoll->m_vecpAttachEmitter.Count(), 1) << "the base mall's start does not stop the doll";
    page->StopFruitMachine();
    UI().Manager()->DestroyKDialog(shop);
}

// 28/15 plays W0ID02; its hit event (index 0 or 1) fades the board in over
// 85 frames and out over 85, then hides it; a hit index above 1 is logged
// and ignored; W0ID02's end plays W0ID03, whose end puts the prize into the
// holding area and returns the doll to W0ID01.
TEST_F(FruitMachineTest, TheSpinRevealsTheBoardAndDeliversThePrize) {
    KOrvanIBShopDlg* shop = nullptr;
    KIBFruitMachine* machine = ExpandedFirstBar(shop);
    ASSERT_NE(machine, nullptr);
    machine->OnStartPlay();
    ASSERT_EQ(LuckyResult(1, 7001, 3), 0);
    EXPECT_EQ(m_pMall->bNoLuckyPrize, 0);
    KFruitMachineMeshActor* doll = machine->m_pDoll;
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->m_strPlayMotion, KBasicString(u"W0ID02"));
    KIBFruitMachineItemBoard* board = machine->m_pBoard;
    EXPECT_TRUE(board->IsHidden()) << "hidden until the hit event";
    EXPECT_EQ(board->m_strItemName, KBasicString(u"Lantern"));
    {
        KLogCapture log;
        doll->PHitEventFun(KBasicString(u"W0ID02"), 2, 0);
        EXPECT_TRUE(log.Contains(u"hit event of index 2")) << log.Dump();
        EXPECT_TRUE(board->IsHidden());
    }
    doll->PHitEventFun(KBasicString(u"W0ID02"), 1, 0);
    EXPECT_FALSE(board->IsHidden());
    EXPECT_EQ(board->m_bFadeIn, 1);
    int32_t frames = 0;
    while (board->m_bFadeIn && frames < 1000) board->TickWindow(nullptr, 0.5), ++frames;
    EXPECT_EQ(frames, 85);
    EXPECT_EQ(board->m_nAlpha, 255);
    frames = 0;
    while (board->m_bFadeOut && frames < 1000) board->TickWindow(nullptr, 0.001), ++frames;
    EXPECT_EQ(frames, 85);
    EXPECT_TRUE(board->IsHidden());
    EXPECT_TRUE(Held(shop)->m_vecHeld.empty());
    doll->PlayMotionEndingFun(7, KBasicString(u"W0ID02"));
    EXPECT_EQ(doll->m_strPlayMotion, KBasicString(u"W0ID03"));
    doll->PlayMotionEndingFun(7, KBasicString(u"W0ID03"));
    ASSERT_EQ(Held(shop)->m_vecHeld.size(), 1u);
    EXPECT_EQ(Held(shop)->m_vecHeld[0].unItemID, 7001u);
    EXPECT_EQ(Held(shop)->m_vecHeld[0].byCount, 3);
    EXPECT_EQ(m_pMall->bNoLuckyPrize, 1);
    EXPECT_EQ(doll->m_strDefaultMotion, KBasicString(u"W0ID01"));
    // A second end delivers nothing more.
    doll->PlayMotionEndingFun(7, KBasicString(u"W0ID03"));
    EXPECT_EQ(Held(shop)->m_vecHeld.size(), 1u);
    UI().Manager()->DestroyKDialog(shop);
}

// Leaving an expanded machine with a prize still undelivered puts it into
// the holding area at once; an unknown prize plays nothing and frees the
// machine; a bar outside 1-3 in 28/15 is dropped.
TEST_F(FruitMachineTest, BackDeliversAWaitingPrizeAndAnUnknownPrizeFreesTheMachine) {
    OfferBars({1, 2});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    KIBFruitMachine* machine = page->GetFruitMachine(1);
    KIBCartTempPage::OnEnterFruitMachine(machine);
    machine->OnStartPlay();
    ASSERT_EQ(LuckyResult(2, 7002), 0);
    KIBCartTempPage::OnEnterFruitMachine(machine);
    EXPECT_EQ(machine->m_bExpanded, 0);
    ASSERT_EQ(Held(shop)->m_vecHeld.size(), 1u);
    EXPECT_EQ(Held(shop)->m_vecHeld[0].unItemID, 7002u);
    EXPECT_EQ(page->m_bReady, 1);
    EXPECT_TRUE(machine->m_pBoard->IsHidden());

    KIBCartTempPage::OnEnterFruitMachine(machine);
    machine->OnStartPlay();
    {
        KLogCapture log;
        ASSERT_EQ(LuckyResult(2, 9999), 0);
        EXPECT_TRUE(log.Contains(u"item tables lack")) << log.Dump();
    }
    EXPECT_EQ(m_pMall->bNoLuckyPrize, 1);
    EXPECT_EQ(page->m_bReady, 1);
    EXPECT_NE(machine->m_pDoll->m_strPlayMotion, KBasicString(u"W0ID02"));
    {
        KLogCapture log;
        EXPECT_EQ(LuckyResult(4, 7001), -1);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// In the base mall, Back while a play still waits for the server's answer
// (no prize waiting) leaves the ready flag clear, so Start sends no second
// play; the answer's delivery opens it again.
TEST_F(FruitMachineTest, BackWhileAPlayWaitsKeepsStartClosed) {
    KOrvanIBShopDlg* shop = nullptr;
    KIBFruitMachine* machine = ExpandedFirstBar(shop);
    ASSERT_NE(machine, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    ASSERT_EQ(m_pMall->bNoLuckyPrize, 1);
    machine->OnStartPlay();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    KIBCartTempPage::OnEnterFruitMachine(machine);
    EXPECT_EQ(machine->m_bExpanded, 0);
    EXPECT_EQ(page->m_bReady, 0) << "Back with no prize waiting";
    EXPECT_TRUE(machine->m_pBoard->IsHidden());
    KIBCartTempPage::OnEnterFruitMachine(machine);
    ASSERT_EQ(machine->m_bExpanded, 1);
    Sent().Clear();
    machine->OnStartPlay();
    EXPECT_TRUE(Sent().Sent().empty()) << "the first play's answer has not come";
    ASSERT_EQ(LuckyResult(1, 7001), 0);
    machine->m_pDoll->PlayMotionEndingFun(7, KBasicString(u"W0ID03"));
    EXPECT_EQ(page->m_bReady, 1);
    machine->OnStartPlay();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    UI().Manager()->DestroyKDialog(shop);
}

// The lucky-bar page's own picture sits at the page's corner (not its place
// counted twice) and goes into the window's cache: the live pass over the
// cache does not draw it again over the machines.
TEST_F(FruitMachineTest, ThePagesOwnPictureSitsAtItsCornerInTheCache) {
    OfferBars({1});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    ASSERT_TRUE(GiveBackPicture(page, u"T.LUCKYPAGE", 650.0f, 500.0f));
    {
        EngineTestRenderer renderer;
        page->RenderWindow(KPoint{5, 6}, 1);
        EXPECT_TRUE(DrewTileAt(renderer, u"T.LUCKYPAGE", 5.0 + 230.0, 6.0 + 210.0));
    }
    page->m_bCached = 1;
    {
        EngineTestRenderer renderer;
        page->RenderWindow(KPoint{5, 6}, 0);
        EXPECT_TRUE(TilePlaces(renderer, u"T.LUCKYPAGE").empty()) << "the live pass over the cache";
    }
    UI().Manager()->DestroyKDialog(shop);
}

// Names of 7 characters on one line at y + 42; of 8, the first 7 at y + 32
// and the rest in the overflow label; the children show from alpha 30.
TEST_F(FruitMachineTest, TheBoardSplitsNamesPastSevenCharacters) {
    OfferBars({1});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachineItemBoard* board = Page(shop)->GetFruitMachine(0)->m_pBoard;
    TextRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    board->ShowWindow(eShow_Show, 0);
    struct SCase {
        const char16_t* name;
        const char16_t* first;
        int32_t dy;
        bool overflow;
    };
    for (const SCase& c : {SCase{u"Lantern", u"Lantern", 42, false}, SCase{u"Lanterns", u"Lantern", 32, true}}) {
        board->m_strItemName = c.name;
        board->m_nAlpha = 200;
        renderer.m_vecTexts.clear();
        renderer.m_vecTiles.clear();
        board->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_FALSE(renderer.m_vecTexts.empty());
        EXPECT_EQ(renderer.m_vecTexts[0].text, std::u16string(c.first));
        EXPECT_EQ(renderer.m_vecTexts[0].x, board->m_nX + 98);
        EXPECT_EQ(renderer.m_vecTexts[0].y, board->m_nY + c.dy);
        EXPECT_EQ(board->m_pOverflow->IsHidden(), !c.overflow);
        if (c.overflow) EXPECT_EQ(board->m_pOverflow->m_pText->m_strOriginal, KBasicString(u"s"));
        ASSERT_FALSE(renderer.m_vecTiles.empty());
        EXPECT_EQ(renderer.m_vecTiles.back().text, std::u16string(u"SHOPBALL.MAL044"));
    }
    // Below alpha 30 the picture and the label are not drawn.
    board->m_nAlpha = 29;
    renderer.m_vecTexts.clear();
    board->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.m_vecTexts.size(), 1u);
    board->m_nAlpha = 30;
    renderer.m_vecTexts.clear();
    board->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.m_vecTexts.size(), 2u) << "the overflow label draws its text";
    UI().Manager()->DestroyKDialog(shop);
}

// The result board fades a step every frame without a dirty notice, so it
// is drawn live only, never into the dialog's cache; the expanded machine's
// cost label and the board's overflow label take their texts once, so a
// frame that changes nothing leaves the dialog's cache valid.
TEST_F(FruitMachineTest, TheBoardIsDrawnLiveAndStillFramesKeepTheCache) {
    KOrvanIBShopDlg* shop = nullptr;
    KIBFruitMachine* machine = ExpandedFirstBar(shop);
    ASSERT_NE(machine, nullptr);
    KIBFruitMachineItemBoard* board = machine->m_pBoard;
    ASSERT_NE(board, nullptr);
    TextRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    board->ShowWindow(eShow_Show, 0);
    board->m_strItemName = u"Lanterns";
    board->m_nAlpha = 200;
    for (int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        renderer.m_vecTiles.clear();
        renderer.m_vecTexts.clear();
        board->RenderWindow(KPoint{0, 0}, mode);
        EXPECT_EQ(!renderer.m_vecTiles.empty(), mode == 0);
        EXPECT_EQ(!renderer.m_vecTexts.empty(), mode == 0);
    }
    machine->m_strCost = KBasicString(u"Costs 10");
    machine->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(machine->m_pCostLabel->m_pText->m_strOriginal, KBasicString(u"Costs 10"));
    shop->m_bCacheValid = 1;
    board->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(shop->m_bCacheValid, 1) << "the board's overflow text set again";
    machine->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(shop->m_bCacheValid, 1) << "the cost label's text set again";
    UI().Manager()->DestroyKDialog(shop);
}

// The expanded machine draws its doll's texture at +12, +17, 625 x 450,
// and its title at +119, +24; collapsed, neither the doll nor the texture.
TEST_F(FruitMachineTest, TheExpandedMachineDrawsItsDollTexture) {
    OfferBars({1});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachine* machine = Page(shop)->GetFruitMachine(0);
    TextRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    machine->RenderWindow(KPoint{50, 60}, 0);
    EXPECT_TRUE(renderer.m_vecTextureTiles.empty()) << "collapsed";
    KIBCartTempPage::OnEnterFruitMachine(machine);
    renderer.m_vecTexts.clear();
    machine->RenderWindow(KPoint{50, 60}, 0);
    ASSERT_EQ(renderer.m_vecTextureTiles.size(), 1u);
    EXPECT_EQ(renderer.m_vecTextureTiles[0].texture, static_cast<KTexture*>(machine->m_pRenderTexture));
    EXPECT_EQ(renderer.m_vecTextureTiles[0].x, 50 + machine->m_nX + 12);
    EXPECT_EQ(renderer.m_vecTextureTiles[0].y, 60 + machine->m_nY + 17);
    EXPECT_TRUE(machine->m_bProjectionBuilt);
    UI().Manager()->DestroyKDialog(shop);
}

// A collapsed machine's title: white, size 18, at its title left and +20;
// expanded: size 20 at +119, +24 in (255, 222, 161), with the cost label
// shown; the titles of the base mall are strings 18030-18032 by bar and
// the cost texts 18033-18035.
TEST_F(FruitMachineTest, TheMachinesTitlesSitByTheirState) {
    {
        GameTextTables tables;
        for (int32_t id : {18030, 18031, 18032, 18033, 18034, 18035}) {
            tables.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            tables.m_Files[GameTextTables::kHome] += std::to_string(id) + "\tS" + std::to_string(id) + "\n";
        }
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    OfferBars({1, 2, 3});
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBFruitMachine* machine = Page(shop)->GetFruitMachine(1);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 14.0f;  // 18 pixels a character at size 18
    machine->RefreshShowPage(0);
    EXPECT_EQ(machine->m_strTitle, KBasicString(u"S18031"));
    EXPECT_EQ(machine->m_nTitleX, 200 / 2 + 10 - 6 * 18 / 2);
    // A width with a fraction is halved as measured: 60.5 pixels give
    // 110 - 30.25, cut to 79 (its whole 60 halved first would give 80).
    renderer.m_fCharWidth = 60.5f / 6.0f * 14.0f / 18.0f;
    machine->RefreshShowPage(0);
    EXPECT_EQ(machine->m_nTitleX, 79);
    renderer.m_fCharWidth = 14.0f;
    machine->RefreshShowPage(0);
    machine->RenderWindow(KPoint{5, 6}, 0);
    const auto title = [&](std::u16string_view t) { return DrawnText(renderer, t); };
    const auto* collapsed = title(u"S18031");
    ASSERT_NE(collapsed, nullptr);
    EXPECT_EQ(collapsed->args[0], double(5 + machine->m_nX + machine->m_nTitleX));
    EXPECT_EQ(collapsed->args[1], double(6 + machine->m_nY + 20));
    EXPECT_EQ(collapsed->args[2], double(KColor{255, 255, 255, 255}.ToARGB()));
    EXPECT_EQ(collapsed->args[5], 18.0);
    EXPECT_TRUE(machine->m_pCostLabel->IsHidden());
    machine->RefreshShowPage(1);
    EXPECT_EQ(machine->m_strCost, KBasicString(u"S18034"));
    renderer.m_vecCalls.clear();
    machine->RenderWindow(KPoint{5, 6}, 0);
    const auto* expanded = title(u"S18031");
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(expanded->args[0], double(5 + 119));
    EXPECT_EQ(expanded->args[1], double(6 + 24));
    EXPECT_EQ(expanded->args[2], double(KColor{255, 255, 222, 161}.ToARGB()));
    EXPECT_EQ(expanded->args[5], 20.0);
    EXPECT_FALSE(machine->m_pCostLabel->IsHidden());
    machine->RefreshShowPage(0);
    UI().Manager()->DestroyKDialog(shop);
}

// The doll's sounds: "NONE" plays nothing; a name splits at its first dot.
TEST_F(FruitMachineTest, TheDollPlaysItsFrameSoundsFlat) {
    static std::vector<std::u16string> played;
    played.clear();
    ValueScope sound(KFruitMachineMeshActor::s_pfnPlay2DSound, +[](const KBasicString& p, const KBasicString& o) {
        played.push_back(std::u16string(p.c_str()) + u"|" + o.c_str());
        return 0;
    });
    auto* doll = static_cast<KFruitMachineMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFruitMachineMeshActor)));
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->PlaySound(KBasicString(u"NONE")), -1);
    EXPECT_EQ(doll->PlaySound(KBasicString(u"MSYS.SPIN.A")), 0);
    EXPECT_EQ(played, (std::vector<std::u16string>{u"MSYS|SPIN.A"}));
    {
        KLogCapture log;
        doll->PHitEventFun(KBasicString(u"W0ID02"), 7, 0);
        EXPECT_TRUE(log.Contains(u"index 7")) << log.Dump();
    }
    doll->Destroy();
}

// Layouts without the children: a log line each, and every step still safe.
TEST_F(FruitMachineTest, LayoutsWithoutChildrenAreLoggedNotFatal) {
    OfferBars({1, 2, 3});
    auto* shop = static_cast<KOrvanIBShopDlg*>(UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 1000, 640, 2, 1, 1));
    ASSERT_NE(shop, nullptr);
    for (int32_t i = 0; i < 9; ++i) shop->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    KWindowBase* page = shop->AddClientWindow(u"KIBFruitMachinePage", 0, 0, 650, 460, 0, 0);
    auto* machine = static_cast<KIBFruitMachine*>(page->AddClientWindow(u"KIBFruitMachine", 0, 0, 200, 300, 0, 0));
    machine->m_nBar = 1;
    KLogCapture log;
    machine->InitWindow();
    page->InitWindow();
    shop->InitWindow();
    shop->m_bPurchasesBlocked = 0;
    EXPECT_TRUE(log.Contains(u"lacks children")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"machines of 3")) << log.Dump();
    TextRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    KIBCartTempPage::OnEnterFruitMachine(machine);
    machine->RenderWindow(KPoint{0, 0}, 0);
    page->RenderWindow(KPoint{0, 0}, 0);
    machine->OnStartPlay();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(LuckyResult(1, 7001), 0);
    machine->m_pDoll->PHitEventFun(KBasicString(u"W0ID02"), 0, 0);
    machine->m_pDoll->PlayMotionEndingFun(7, KBasicString(u"W0ID03"));
    EXPECT_EQ(m_pMall->bNoLuckyPrize, 1) << "delivered, though no holding area holds it";
    EXPECT_EQ(LuckyResult(2, 7001), 0) << "no machine for bar 2: nothing happens";
    UI().Manager()->DestroyKDialog(shop);
}

// The doll's resources by bar and region.
TEST_F(FruitMachineTest, TheDollTakesItsBarsResources) {
    struct SCase {
        int32_t bar, region;
        const char16_t *animation, *material;
    };
    for (const SCase& c : {SCase{1, 0, u"SYSTEM01.UIA001", u"SYSTEM01.UIT002"},
                           SCase{3, 2, u"SYSTEM01.UIA003", u"SYSTEM01.UIT004"},
                           SCase{3, 6, u"SYSTEM03.UIA006", u"SYSTEM03.UIT004TK"}}) {
        KBasicString animation, material;
        ASSERT_TRUE(KIBFruitMachine::DollResources(c.bar, c.region, animation, material));
        EXPECT_EQ(animation, KBasicString(c.animation));
        EXPECT_EQ(material, KBasicString(c.material));
    }
    KBasicString a, m;
    EXPECT_FALSE(KIBFruitMachine::DollResources(0, 0, a, m));
}

// ---- the region cart ----------------------------------------------------------------------------

class RegionCartTest : public FruitMachineTest {
protected:
    RegionCartTest() { Switches().Set(FO_ENABLENEWIBSHOPUI, 1); }
    static SIBStuffData Goods(int32_t count, uint32_t item = 7001, uint8_t bundle = 10, uint8_t kind = 0) {
        SIBStuffData r;
        r.strName = u"Goods";
        r.strPrice = u"100";
        r.unStuffID = 77;
        r.unItemID = item;
        r.nBuyCount = count;
        r.byBundleCount = bundle;
        r.byMaxBuyCount = 24;
        r.byMoneyKind = kind;
        r.wShelfID = 0x0203;
        return r;
    }
};

// The room check groups by item: 3 entries of bundle 10 of an item stacking
// to 20 need 2 slots; an item outside the tables ends the buy silently.
TEST_F(RegionCartTest, TheRoomCheckCountsStacksByItemGroup) {
    KOrvanIBShopDlg* shop = Build(true);
    ASSERT_NE(shop, nullptr);
    auto* cart = dynamic_cast<KIBCartListPage_CN*>(shop->m_pCartPage);
    ASSERT_NE(cart, nullptr);
    ValueScope stack(KIBCartTempPage::s_pfnStackOf, +[](uint32_t item, int32_t& max) {
        max = 20;
        return item == 7001;
    });
    static int32_t free = 0;
    ValueScope slots(KIBCartListPage_CN::s_pfnFreeBackpackSlots, +[]() { return free; });
    cart->AddToCart(Goods(3));
    EXPECT_EQ(cart->Entry(0).wShelfID, 0x0203);
    struct SCase {
        int32_t free;
        int room;
    };
    bool unknown = false;
    for (const SCase& c : {SCase{1, 0}, SCase{2, 1}}) {
        free = c.free;
        EXPECT_EQ(cart->RoomForEntries(unknown), c.room) << c.free;
        EXPECT_FALSE(unknown);
    }
    // Another item, not stackable: 2 entries of 5 need 10 more slots.
    cart->AddToCart(Goods(2, 7002, 5));
    free = 11;
    EXPECT_EQ(cart->RoomForEntries(unknown), 0);
    free = 12;
    EXPECT_EQ(cart->RoomForEntries(unknown), 1);
    cart->AddToCart(Goods(1, 9999, 1));
    EXPECT_EQ(cart->RoomForEntries(unknown), 0);
    EXPECT_TRUE(unknown);
    UI().Manager()->DestroyKDialog(shop);
}

// The labels follow the cart's money kind; a purchase pending refuses
// (18014); yes sends 28/107 with both pending flags (64 bytes for two
// entries) and the cart keeps its entries; a cart changed while the
// question was open sends nothing; an odd answer is taken as no.
TEST_F(RegionCartTest, BuyAsksAndSendsTheEntriesItWasAskedFor) {
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    static int32_t s_nPending = 0;
    s_nPending = 0;
    ValueScope hookGet(SMainPlayerHooks::s_pfnMessageBoxPending, +[] { return s_nPending != 0; });
    ValueScope hookSet(SMainPlayerHooks::s_pfnSetMessageBoxPending, +[](int32_t on) { s_nPending = on; });
    KOrvanIBShopDlg* shop = Build(true);
    ASSERT_NE(shop, nullptr);
    auto* cart = dynamic_cast<KIBCartListPage_CN*>(shop->m_pCartPage);
    ASSERT_NE(cart, nullptr);
    ValueScope slots(KIBCartListPage_CN::s_pfnFreeBackpackSlots, +[]() { return 50; });
    KDialogBase* backpack = UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1);
    ASSERT_NE(backpack, nullptr);
    cart->AddToCart(Goods(2, 7001, 1, 1));
    // Each label: its text (18055, 18056 for money kind 1), then the figure.
    const auto endsWith = [](const KBasicString& text, std::u16string_view tail) {
        return text.View().size() >= tail.size() && text.View().substr(text.View().size() - tail.size()) == tail;
    };
    EXPECT_TRUE(endsWith(cart->m_pCountLabel->m_pText->m_strOriginal, u"2"));
    EXPECT_TRUE(endsWith(cart->m_pSumLabel->m_pText->m_strOriginal, u"200"));
    // The labels draw the lines their SetText laid out.
    ASSERT_EQ(cart->m_pCountLabel->GetLines().size(), 1u);
    EXPECT_TRUE(endsWith(cart->m_pCountLabel->GetLines()[0], u"2"));
    ASSERT_EQ(cart->m_pSumLabel->GetLines().size(), 1u);
    EXPECT_TRUE(endsWith(cart->m_pSumLabel->GetLines()[0], u"200"));
    EXPECT_EQ(cart->m_anTotal[2], 2) << "the kind-1 pair";
    EXPECT_EQ(static_cast<KOrvanIBShopDlg_CN*>(shop)->m_bBlinkOn, 1);
    m_pMall->bBuyPending = 1;
    cart->OnCommand(eCmd_LClick, KIBCartListPage::kBuyParam);
    EXPECT_EQ(s_nPending, 0) << "18014, no question";
    m_pMall->bBuyPending = 0;
    m_pMall->m_qwShowcaseDataVersion = 0x0A0B0C0D01020304ull;
    const auto ask = [&] {
        cart->OnCommand(eCmd_LClick, KIBCartListPage::kBuyParam);
        EXPECT_EQ(s_nPending, 1);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        EXPECT_NE(box, nullptr);
        return box ? std::vector<uint8_t>(box->m_pData, box->m_pData + box->m_nDataSize) : std::vector<uint8_t>{};
    };
    std::vector<uint8_t> data = ask();
    {
        KLogCapture log;
        KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow(cart, 4, 811, data.data(), int32_t(data.size()));
        EXPECT_TRUE(log.Contains(u"answered 4")) << log.Dump();
    }
    EXPECT_EQ(s_nPending, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    // The cart changes while the question is open: nothing is bought.
    data = ask();
    cart->RemoveStuffFromCart(1);
    {
        KLogCapture log;
        KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow(cart, 8, 811, data.data(), int32_t(data.size()));
        EXPECT_TRUE(log.Contains(u"cart changed")) << log.Dump();
    }
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pMall->bBuyPending, 0);
    cart->AddToCart(Goods(1, 7002, 3, 1));
    data = ask();
    KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow(cart, 8, 811, data.data(), int32_t(data.size()));
    const std::vector<uint8_t> payload{2, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55,
                                       0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A,
                                       1, 1, 0x03, 0x02, 77, 0, 0, 0, 0x59, 0x1B, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0,
                                       1, 3, 0x03, 0x02, 77, 0, 0, 0, 0x5A, 0x1B, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 107, payload}}));
    EXPECT_EQ(payload.size() + 4, 64u);
    EXPECT_EQ(m_pMall->bBuyPending, 1);
    EXPECT_EQ(m_pMall->bCartBuyPending, 1);
    EXPECT_EQ(cart->EntryCount(), 2) << "kept until the manager clears it";
    // An answer twice sends nothing more.
    KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow(cart, 8, 811, data.data(), int32_t(data.size()));
    EXPECT_EQ(Sent().Sent().size(), 1u);
    UI().Manager()->DestroyKDialog(backpack);
    UI().Manager()->DestroyKDialog(shop);
}

// The region tree's lucky-bar node refreshes the page (every machine
// folds up, showing its result board) before its click readies the
// machines, which hides the current machine's board again; the lucky-bar
// command readies them first, so the refresh leaves every board shown.
// Either way the page is ready and the start buttons wait folded up.
TEST_F(FruitMachineTest, TheRegionLuckyBarNodeHidesTheCurrentMachinesBoardAfterTheRefresh) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    OfferBars({1, 2, 3});
    KOrvanIBShopDlg* shop = Build(true);
    ASSERT_NE(dynamic_cast<KOrvanIBShopDlg_CN*>(shop), nullptr);
    auto* tree = static_cast<KIBItemKindTreeCtrl_CN*>(
        shop->AddClientWindow(u"KIBItemKindTreeCtrl_CN", 0, 0, 200, 380, 0, 1));
    ASSERT_NE(tree, nullptr);
    auto* lucky = new CIBItemKindTreeNode_CN;
    lucky->m_nType = 3;
    lucky->m_bTopLevel = 1;
    const KColor black{255, 0, 0, 0};
    CTreeNode* node = tree->AddNode(lucky, nullptr, KBasicString(u"Lucky bar"), 16, &black, eTreeAdd_LastChild);
    ASSERT_NE(node, nullptr);
    KIBFruitMachinePage* page = Page(shop);
    KIBFruitMachine* current = page->GetFruitMachine(0);
    KIBFruitMachine* other = page->GetFruitMachine(1);
    const struct {
        const char* name;
        bool fromTree;
        bool currentBoardShown;
    } cases[] = {{"the tree's node", true, false}, {"the lucky-bar command", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A play sent and not yet answered on the expanded machine.
        KIBCartTempPage::OnEnterFruitMachine(current);
        ASSERT_EQ(page->m_pCurrent, current);
        page->m_bReady = 0;
        current->RefreshButtonState(0);
        if (c.fromTree)
            tree->OnClickNode(node, KPoint{0, 0});
        else
            shop->OnCommand(0x00000001u, KOrvanIBShopDlg::kLuckyBarCategory);
        EXPECT_EQ(page->m_bReady, 1);
        EXPECT_EQ(current->m_bExpanded, 0);
        EXPECT_EQ(current->m_pBoard->IsHidden(), !c.currentBoardShown);
        EXPECT_FALSE(other->m_pBoard->IsHidden());
        EXPECT_EQ(current->m_pStartBtn->m_nButtonState, int32_t(eButtonState_Disabled));
        EXPECT_FALSE(page->IsHidden());
    }
    UI().Manager()->DestroyKDialog(shop);
}

}  // namespace
