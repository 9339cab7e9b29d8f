// The backpack page windows and page tabs: layout binding, captions (plain
// and guide mode), the refill with lent amounts, the sort cycle, the drop
// table, drags out of a page, forwarding of icon commands, tear-off, the
// guide button's function type and the guide pause on an injected clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BackpackTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameMessageTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "engine/KEngine.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/Font.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanBackpackSubDlgs.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/KPackSwitchButton2.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KSpellTileFun.h"

// A backpack window that records the commands its pages forward.
class KBackpackPagesTestMainDlg : public KOrvanBackpackMainDlg {
    DECLARE_KRUNTIME_CLASS(KBackpackPagesTestMainDlg)
public:
    void class_PropertiesSetup() override {}
    int OnCommand(uint32_t command, intptr_t param) override {
        m_vecCommands.push_back({command, param});
        return 1;
    }
    std::vector<std::pair<uint32_t, intptr_t>> m_vecCommands;
};
IMPLEMENT_KRUNTIME_CLASS(KBackpackPagesTestMainDlg, KOrvanBackpackMainDlg, 0)

// A stall setup window (kind 1280) that records what is dropped on it.
class KBackpackPagesTestStallDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KBackpackPagesTestStallDlg)
public:
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return 1280; }
    int OnDrop(SDragData* data) override {
        if (data) m_vecDrops.push_back(*data);
        return 1;
    }
    std::vector<SDragData> m_vecDrops;
};
IMPLEMENT_KRUNTIME_CLASS(KBackpackPagesTestStallDlg, KDialogBase, 0)

namespace {

// How often a recorded call of the name and text was drawn into a cache
// (between a render-target switch and its restore) and on the frame, and
// the numbers of its first call in each.
struct SSeen {
    int inCache = 0, onFrame = 0;
    std::vector<double> firstOnFrame, firstInCache;
};
SSeen SeenInAndOutOfCache(const RecordingRenderInterface& renderer, const std::string& name,
                          const std::u16string& text) {
    SSeen s;
    bool cache = false;
    for (const auto& c : renderer.m_vecCalls) {
        if (c.name == "SetRenderTarget") cache = true;
        if (c.name == "RestoreRenderTarget") cache = false;
        if (c.name != name || c.text != text) continue;
        std::vector<double>& first = cache ? s.firstInCache : s.firstOnFrame;
        if (first.empty()) first = c.args;
        ++(cache ? s.inCache : s.onFrame);
    }
    return s;
}


constexpr uint64_t kPagesOwner = 0x1122334455667788ull;
constexpr uint32_t kPagesOre = 7, kPagesHerb = 8, kPagesUnknown = 9;

// A page window's layout: `children` of the 26 (close, tab, drop, sort, 20
// icons, board, guide button), in that order.
std::string PageLayout(int32_t page, int32_t children = KOrvanBackpackSubDlgBase::kChildCount) {
    std::string text = "<Layout><Dialog Class=\"KOrvanBackpackSubDlg" + std::to_string(page + 1) + "\" SubID=\"" +
                       std::to_string(page) + "\" X=\"300\" Y=\"100\" Width=\"240\" Height=\"240\">";
    static const char* kKinds[] = {"KCancelButton", "KTabButton", "KButton", "KButton"};
    for (int32_t i = 0; i < children; ++i) {
        if (i < 4)
            text += std::string("<Child Kind=\"") + kKinds[i] + "\" X=\"10\" Y=\"200\" Width=\"40\" Height=\"20\"/>";
        else if (i < 24)
            text += "<Child Kind=\"KAcceleratePicture\" X=\"0\" Y=\"0\" Width=\"32\" Height=\"32\" Hidden=\"1\"/>";
        else if (i == 24)
            text += "<Child Kind=\"KSimplePicture\" X=\"0\" Y=\"0\" Width=\"240\" Height=\"240\" Hidden=\"1\" "
                    "CutPicSet=\"NPACK.BOARD\" CutPicWidth=\"64\" CutPicHeight=\"64\"/>";
        else
            text += "<Child Kind=\"KButton\" X=\"80\" Y=\"160\" Width=\"80\" Height=\"24\"/>";
    }
    return text + "</Dialog></Layout>";
}

const std::string kPagesMainLayout =
    R"(<Layout><Dialog Class="KBackpackPagesTestMainDlg" X="600" Y="100" Width="240" Height="300"></Dialog></Layout>)";

class BackpackSubDlgTest : public BackpackTestBase {
protected:
    BackpackSubDlgTest()
        : BackpackTestBase(kPagesOwner, 16), m_Tree("backpackpages"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n2233\tx\t0\t0\n2236\tx\t0\t0\n14297\tx\t0\t0\n14298\tx\t0\t0\n"
                                            "50043\tx\t0\t0\n50061\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome, "1\tone\n2233\tBuy this page\n2236\tMall\n14297\tLocked page\n14298\tAsk a "
                                            "master\n50043\tNo discard\n50061\tLocked\n");
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Add(kPagesOre, ESFF_Pushable, 20);
        Add(kPagesHerb, ESFF_Pushable, 20);
        m_pItems->m_arrpItemAttr[kPagesOre]->strIconName = u"ICONS.ORE";
        StartMainPlayer();
        Backpack().SetMaxArea(100);  // five open pages
        UI().Layouts({{8, 32, 24, 24, 16, 12, 40, 8, 16, 0}});
        m_Cursor.emplace(CInputManager::Instance()->m_ptCursor, KPoint{-1, -1});
        const std::vector<KDialogBase*> main = LoadLayoutText(UI().Manager(), kPagesMainLayout);
        m_pMain = main.size() == 1 ? dynamic_cast<KBackpackPagesTestMainDlg*>(main[0]) : nullptr;
        for (int32_t page = 0; page < KOrvanBackpackSubDlgBase::kPageCount; ++page) {
            const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PageLayout(page));
            m_pPages.push_back(made.size() == 1 ? dynamic_cast<KOrvanBackpackSubDlgBase*>(made[0]) : nullptr);
        }
    }

    KOrvanBackpackSubDlgBase* Page(int32_t page) { return m_pPages[size_t(page)]; }
    // A page as the player sees it: the backpack shown, the page separate.
    KOrvanBackpackSubDlgBase* OpenSeparate(int32_t page) {
        m_pMain->ShowWindow(eShow_Show, 0);
        m_pMain->SetInsidePage(page, 0);
        Backpack().SetLoadedPageData(page);
        KOrvanBackpackSubDlgBase* dialog = Page(page);
        dialog->ShowWindow(eShow_Show, 0);
        return dialog;
    }
    void PointAt(const KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
    }
    SDragData PackDrag(int32_t from, uint32_t id) {
        SDragData data;
        data.m_wDragType = KOrvanBackpackSubDlgBase::kDragPackItem;
        data.m_dwItemId = id;
        data.m_wSlotIndex = uint16_t(from);
        return data;
    }

    // A named picture child of the backpack window at (x, y), shown or
    // hidden; null when it could not be made.
    KWindowBase* AddPicture(int32_t x, int32_t y, int32_t w, int32_t h, const char16_t* name, bool shown) {
        KWindowBase* picture = m_pMain->AddClientWindow(u"KSimplePicture", x, y, w, h, 0, 1);
        if (!picture || !picture->m_pSpellTile) return nullptr;
        picture->m_pSpellTile->CutPicSetName(0, KBasicString(name));
        picture->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
        return picture;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    // On the input manager the window scope makes (UI()).
    std::optional<ValueScope<KPoint>> m_Cursor;
    KBackpackPagesTestMainDlg* m_pMain = nullptr;
    std::vector<KOrvanBackpackSubDlgBase*> m_pPages;
};

TEST_F(BackpackSubDlgTest, TheTwelvePagesBindTheirChildrenAndAnswerTheirKinds) {
    ASSERT_NE(m_pMain, nullptr);
    for (int32_t page = 0; page < KOrvanBackpackSubDlgBase::kPageCount; ++page) {
        KOrvanBackpackSubDlgBase* dialog = Page(page);
        ASSERT_NE(dialog, nullptr) << page;
        EXPECT_EQ(dialog->GetDialogKind(), 0x308 + page);
        EXPECT_EQ(dialog->GetSubID(), page);
        EXPECT_EQ(m_pMain->GetItemSubDlg(page), dialog);
        EXPECT_EQ(dialog->m_pCloseButton, dialog->m_vecChild[0]);
        EXPECT_EQ(dialog->m_pPageTab, dialog->m_vecChild[1]);
        EXPECT_EQ(dialog->m_pDropButton, dialog->m_vecChild[2]);
        EXPECT_EQ(dialog->m_pSortButton, dialog->m_vecChild[3]);
        EXPECT_EQ(dialog->m_pForbidBoard, dialog->m_vecChild[24]);
        ASSERT_NE(dialog->m_pIBGuideButton, nullptr);
        EXPECT_TRUE(dialog->m_pIBGuideButton->IsHidden());
    }
    // Icon r*5 + c of the grid at (26 + 39c, 46 + 39r), slot index as sub id.
    KOrvanBackpackSubDlgBase* dialog = Page(2);
    for (int32_t i : {0, 4, 7, 19}) {
        KAcceleratePicture* icon = dialog->m_pItemIcon[size_t(i)];
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon, dialog->m_vecChild[4 + i]);
        EXPECT_EQ(icon->m_nX, 26 + 39 * (i % 5)) << i;
        EXPECT_EQ(icon->m_nY, 46 + 39 * (i / 5)) << i;
        EXPECT_EQ(icon->m_bySubId, i);
    }
    EXPECT_EQ(m_pMain->GetItemSubDlg(12), nullptr);
    EXPECT_EQ(m_pMain->GetItemSubDlg(-1), nullptr);
}

TEST_F(BackpackSubDlgTest, PageCaptionsHaveFourSpacesAndThreeFromPageTen) {
    const char16_t* expected[] = {u"    1", u"    2", u"    3", u"    4", u"    5",  u"    6",
                                  u"    7", u"    8", u"    9", u"   10", u"   11", u"   12"};
    for (int32_t page = 0; page < KOrvanBackpackSubDlgBase::kPageCount; ++page) {
        EXPECT_EQ(KOrvanBackpackSubDlgBase::PageCaption(page), KBasicString(expected[page])) << page;
        KOrvanBackpackSubDlgBase* dialog = Page(page);
        dialog->UpdateRenderString();
        EXPECT_EQ(dialog->m_pPageTab->GetStaticText(0), KBasicString(expected[page])) << page;
        EXPECT_EQ(dialog->m_pPageTab->m_nY, 15);
        ASSERT_NE(dialog->m_pPageTab->m_pSpellTile, nullptr);
        const SCutPicData* pressed = dialog->m_pPageTab->m_pSpellTile->AccessCutPic(1);
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->m_strPicName, KBasicString(u"NPACK.PACK020P"));
        EXPECT_EQ(pressed->m_fSrcWidth, 49.0f);
        EXPECT_EQ(pressed->m_fSrcHeight, 21.0f);
    }
    // The count under the grid: used slots of the page / usable slots.
    Backpack().PutItem(41, kPagesOre, 3);
    Page(2)->UpdateRenderString();
    EXPECT_EQ(Page(2)->m_strCount, KBasicString(u"1/20"));
}

TEST_F(BackpackSubDlgTest, TheLastPaidPageShowsTheMallTabWithoutCaption) {
    EXPECT_EQ(m_Player.CreateUnfixDBData(), 0);
    EXPECT_EQ(m_Player.SetGameFunctionFlag(5, 18, 1), 0);
    Page(4)->UpdateRenderString();  // page 5 of 5
    EXPECT_EQ(Page(4)->m_pPageTab->GetStaticText(0), KBasicString());
    EXPECT_EQ(Page(4)->m_pPageTab->m_pSpellTile->AccessCutPic(0)->m_strPicName, KBasicString(u"NPACK.PACK021"));
    Page(3)->UpdateRenderString();
    EXPECT_EQ(Page(3)->m_pPageTab->GetStaticText(0), KBasicString(u"    4"));
}

struct SGuideCaptionCase {
    int32_t page;
    int32_t region;
    bool paid;
    const char16_t* caption;
    const char16_t* picture;
    bool red;
};

TEST_F(BackpackSubDlgTest, GuideModeCaptionsAndColours) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    EXPECT_EQ(m_Player.CreateUnfixDBData(), 0);
    const SGuideCaptionCase cases[] = {
        {0, 0, false, u"    1", u"NPACK.PACK020", false},    // open page, four spaces
        {4, 0, false, u"    5", u"NPACK.PACK020", false},    // the last open page
        {5, 0, false, u"    6", u"NPACK.PACK020", true},     // not open: red
        {9, 0, false, u"   10", u"NPACK.PACK020", true},     // two digits: one space fewer
        {4, 0, true, u"Mall", u"NPACK.PACK021CN", false},    // the paid page
        {2, 6, false, u"      3", u"NPACK.PACK020", false},  // English regions: six spaces
        {9, 6, false, u"     10", u"NPACK.PACK020", true},   // and five for two digits
        {5, 0, true, u"    5", u"NPACK.PACK020", true},      // after the paid page: one less
        {6, 0, false, u"Mall", u"NPACK.PACK021CN", true},    // before it, tab 6 offers it
    };
    for (const SGuideCaptionCase& c : cases) {
        Region().Set(c.region);
        EXPECT_EQ(m_Player.SetGameFunctionFlag(5, 18, c.paid ? 1 : 0), 0);
        KOrvanBackpackSubDlgBase* dialog = Page(c.page);
        dialog->UpdateRenderString();
        EXPECT_EQ(dialog->m_pPageTab->GetStaticText(0), KBasicString(c.caption)) << c.page;
        EXPECT_EQ(dialog->m_pPageTab->m_pSpellTile->AccessCutPic(0)->m_strPicName, KBasicString(c.picture)) << c.page;
        const KColor colour = dialog->m_pPageTab->m_vecStaticText[0]->m_Color;
        EXPECT_EQ(colour == KColor(255, 255, 0, 0), c.red) << c.page;
        EXPECT_EQ(colour == KColor(255, 255, 255, 255), !c.red) << c.page;
        // The guide button stands on a page that is not open.
        EXPECT_EQ(dialog->m_pIBGuideButton->IsHidden(), c.page < 5) << c.page;
    }
    // "!ItemInfo" shows the plain page number instead.
    KEngine engine;
    ValueScope<KEngine*> current{g_pKEngine, &engine};
    engine.m_nDebugMode = 7;
    Region().Set(0);
    Page(9)->UpdateRenderString();
    EXPECT_EQ(Page(9)->m_pPageTab->GetStaticText(0), KBasicString(u"10"));
}

// The use answer plays the item's effect on its slot while the backpack
// shows, on a separate page's icon too; a hidden backpack plays none.
struct SUseEffectsSeen {
    static inline std::vector<std::pair<std::u16string, KPoint>> s_vecSeen;
    static void Record(const KBasicString& package, float x, float y) {
        s_vecSeen.emplace_back(std::u16string(package.View()), KPoint{int32_t(x), int32_t(y)});
    }
};

TEST_F(BackpackSubDlgTest, AUsedItemsEffectPlaysOnItsSlotWhileTheBackpackShows) {
    ValueScope<KOrvanBackpackMainDlg::UseEffectSpawner> spawner(KOrvanBackpackMainDlg::s_pfnSpawnUseEffect,
                                                              &SUseEffectsSeen::Record);
    SUseEffectsSeen::s_vecSeen.clear();
    m_pItems->m_arrpItemAttr[kPagesHerb]->wClassify = 210;
    KOrvanBackpackSubDlgBase* page = OpenSeparate(1);
    // The backpack and the separate page stand apart, so that the slot's
    // place is the page's icon on the screen, whatever the backpack's.
    m_pMain->MoveTo(37, 53, 0);
    page->MoveTo(300, 211, 0);
    Backpack().SetLoadedPageData(1);
    Backpack().PutItem(23, kPagesHerb, 5);
    SUseItemAnswer answer;
    answer.byType = 0;
    answer.bySlot = 23;
    answer.dwItemID = kPagesHerb;
    Dispatch(46, 11, answer);
    ASSERT_EQ(SUseEffectsSeen::s_vecSeen.size(), 1u);
    EXPECT_EQ(SUseEffectsSeen::s_vecSeen[0].first, u"UIEM01.009");
    const KPoint icon = page->m_pItemIcon[3]->GetWindowPos();
    EXPECT_EQ(SUseEffectsSeen::s_vecSeen[0].second.x, icon.x + 16);
    EXPECT_EQ(SUseEffectsSeen::s_vecSeen[0].second.y, icon.y + 16);
    EXPECT_EQ(icon.x, 300 + page->m_pItemIcon[3]->m_nX);
    EXPECT_EQ(icon.y, 211 + page->m_pItemIcon[3]->m_nY);
    // The effect by the item's class, outside a safe area (no level here).
    const struct {
        uint16_t itemClass;
        const char16_t* effect;  // null: none
    } classes[] = {{200, u"UIEM01.010"}, {201, u"UIEM01.008"}, {210, u"UIEM01.009"}, {509, u"OWN.USE"}, {100, nullptr}};
    m_pItems->m_arrpItemAttr[kPagesHerb]->strResourceName1 = u"OWN.USE";
    for (const auto& c : classes) {
        SCOPED_TRACE(c.itemClass);
        m_pItems->m_arrpItemAttr[kPagesHerb]->wClassify = c.itemClass;
        SUseEffectsSeen::s_vecSeen.clear();
        m_pMain->OnSpawnEffect(kPagesHerb, 23);
        ASSERT_EQ(SUseEffectsSeen::s_vecSeen.size(), c.effect ? 1u : 0u);
        if (c.effect) EXPECT_EQ(SUseEffectsSeen::s_vecSeen[0].first, c.effect);
    }
    // A skill item's answer (type 1) plays the effect too once its skill
    // went out.
    SITEMATTR* herb = m_pItems->m_arrpItemAttr[kPagesHerb].get();
    herb->wClassify = 210;
    herb->byFunction = 1;
    herb->pnArgument = {700, 3};
    herb->nArgumentCount = 2;
    SUseEffectsSeen::s_vecSeen.clear();
    answer.byType = 1;
    Dispatch(46, 11, answer);
    ASSERT_EQ(SUseEffectsSeen::s_vecSeen.size(), 1u);
    EXPECT_EQ(SUseEffectsSeen::s_vecSeen[0].first, u"UIEM01.009");
    EXPECT_EQ(SUseEffectsSeen::s_vecSeen[0].second.x, icon.x + 16);
    answer.byType = 0;
    herb->byFunction = 8;
    m_pItems->m_arrpItemAttr[kPagesHerb]->wClassify = 210;
    SUseEffectsSeen::s_vecSeen.clear();
    m_pMain->ShowWindow(eShow_Hide, 0);
    Dispatch(46, 11, answer);
    EXPECT_TRUE(SUseEffectsSeen::s_vecSeen.empty());
}

// With the stall setup window shown while the player is not stalling, a
// double click drops the item onto it as a drag from its page would: from
// a separate page's window the record is that window's; an icon that gives
// no drag record drops nothing and says so.
TEST_F(BackpackSubDlgTest, ADoubleClickDropsTheItemOntoTheStallSetupAsADragWould) {
    auto* stall = static_cast<KBackpackPagesTestStallDlg*>(
        UI().Manager()->CreateKDialog(u"KBackpackPagesTestStallDlg", 0, 0, 200, 200, 3, 1, 1));
    ASSERT_NE(stall, nullptr);
    stall->ShowWindow(eShow_Show, 0);
    KOrvanBackpackSubDlgBase* page = OpenSeparate(1);
    Backpack().PutItem(23, kPagesOre, 4);
    page->UpdateBackPackBtn();
    m_Player.m_nPlayerStateId = 0;
    m_pMain->OnDBClickItem4Real(23);
    ASSERT_EQ(stall->m_vecDrops.size(), 1u);
    SDragData dragged;
    ASSERT_EQ(page->AskDragData(3, &dragged), 1);
    const SDragData& dropped = stall->m_vecDrops[0];
    EXPECT_EQ(dropped.m_wDragType, dragged.m_wDragType);
    EXPECT_EQ(dropped.m_dwItemId, kPagesOre);
    EXPECT_EQ(dropped.m_wSlotIndex, 23);
    EXPECT_EQ(dropped.m_pSourceWindow, page);
    EXPECT_EQ(dropped.m_strPicName, KBasicString(u"ICONS.ORE"));
    // An empty slot of that page: no record, nothing dropped, the debug line.
    DebugLevel().Show(true);
    KLogCapture log;
    m_pMain->OnDBClickItem4Real(24);
    EXPECT_EQ(stall->m_vecDrops.size(), 1u);
    EXPECT_TRUE(log.Contains(u"KOrvanBackpackMainDlg::OnStallDBClick4Real() AskDragData")) << log.Dump();
}

TEST_F(BackpackSubDlgTest, TheDragTargetHighlightsTheTabOfItsPageWindow) {
    EngineTestRenderer renderer;
    auto highlighted = [&](KWindowBase* window) {
        renderer.ClearCalls();
        if (auto* page = dynamic_cast<KOrvanBackpackSubDlgBase*>(window))
            page->RenderDragTargetPage(KPoint{0, 0});
        else
            m_pMain->RenderDragTargetPage(KPoint{0, 0});
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"UIEM01.025") return true;
        return false;
    };
    // Page 8 is kept: the main window has no tab for it, its page window draws it.
    m_pMain->SetDragTargetPage(1, 8);
    EXPECT_EQ(m_pMain->GetDragTargetPage(), 8);
    EXPECT_FALSE(highlighted(m_pMain));
    EXPECT_TRUE(highlighted(Page(8)));
    EXPECT_FALSE(highlighted(Page(7)));
    m_pMain->SetDragTargetPage(0, 8);
    EXPECT_EQ(m_pMain->GetDragTargetPage(), -1);
    EXPECT_FALSE(highlighted(Page(8)));
    // A drag over no slot leaves the highlight as it was.
    m_pMain->SetDragTargetPage(1, 3);
    SDragData drag = PackDrag(0, kPagesOre);
    CInputManager::Instance()->m_ptCursor = {-100, -100};
    Page(3)->UpdateDragTargetPage(&drag);
    EXPECT_EQ(m_pMain->GetDragTargetPage(), 3);
}

TEST_F(BackpackSubDlgTest, TheMainWindowsGuideTabsFollowThePageAndOfferThePurchase) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Region().Set(4);  // the guide tabs serve regions above 2
    EXPECT_EQ(m_Player.CreateUnfixDBData(), 0);
    std::vector<KButtonBase*> tabs;
    for (int32_t k = 0; k < KOrvanBackpackMainDlg::kTabCount; ++k) {
        tabs.push_back(static_cast<KButtonBase*>(m_pMain->AddClientWindow(u"KPackSwitchButton2", 0, 0, 49, 21, 0, 1)));
        ASSERT_NE(tabs.back(), nullptr);
        m_pMain->m_pSwitchBtn[k] = tabs.back();
    }
    m_pMain->RefreshSwitchPage(5);
    // Page 5's row (tabs 4-7) is the front row at y 86, its tab one lower.
    const int32_t x[] = {27, 79, 131, 183, 27, 79, 131, 183};
    const int32_t y[] = {62, 62, 62, 62, 86, 87, 86, 86};
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(tabs[size_t(k)]->m_nX, x[k]) << k;
        EXPECT_EQ(tabs[size_t(k)]->m_nY, y[k]) << k;
    }
    EXPECT_EQ(m_pMain->GetCurrentPage(), 5);
    EXPECT_EQ(tabs[5]->m_nButtonState, eButtonState_Pressed);
    EXPECT_TRUE(tabs[7]->IsHidden());  // tab 7 never shows in guide mode
    EXPECT_EQ(tabs[7]->m_nButtonState, eButtonState_Disabled);
    // Without the upgrade and the paid page, tab 6 offers the seventh page.
    EXPECT_EQ(tabs[6]->GetStaticText(0), KBasicString(u"Mall"));
    EXPECT_EQ(tabs[6]->m_vecStaticText[0]->m_Color, KColor(255, 255, 0, 0));
    EXPECT_EQ(tabs[2]->GetStaticText(0), KBasicString(u"    3"));
    EXPECT_EQ(tabs[2]->m_vecStaticText[0]->m_Color, KColor(255, 255, 255, 255));
    EXPECT_EQ(tabs[5]->m_vecStaticText[0]->m_Color, KColor(255, 255, 0, 0));
    EXPECT_EQ(tabs[6]->GetStaticTextPos(0).x, 5);  // an item-mall caption outside English regions
    EXPECT_EQ(tabs[6]->GetStaticTextPos(0).y, 5);
    // "!ItemInfo" numbers every tab, each caption where it stands.
    {
        KEngine engine;
        ValueScope<KEngine*> current{g_pKEngine, &engine};
        engine.m_nDebugMode = 7;
        m_pMain->RefreshSwitchPage(5);
        EXPECT_EQ(tabs[6]->GetStaticText(0), KBasicString(u"7"));
        EXPECT_EQ(tabs[6]->GetStaticTextPos(0).x, 5);
        EXPECT_EQ(tabs[6]->GetStaticTextPos(0).y, 5);
        EXPECT_EQ(tabs[6]->m_vecStaticText[0]->m_Color, KColor(255, 255, 0, 0));
        EXPECT_EQ(tabs[2]->GetStaticText(0), KBasicString(u"3"));
        EXPECT_EQ(tabs[2]->GetStaticTextPos(0).x, 6);
        EXPECT_EQ(tabs[2]->GetStaticTextPos(0).y, 4);
    }
    m_pMain->RefreshSwitchPage(5);
    // Page 7 and separate pages change nothing.
    m_pMain->RefreshSwitchPage(7);
    m_pMain->SetInsidePage(2, 0);
    m_pMain->RefreshSwitchPage(2);
    EXPECT_EQ(m_pMain->GetCurrentPage(), 5);
    // A separate page's tab keeps its place in its row, but from page 4 on
    // the rows change places for every tab.
    tabs[2]->SetRelativePos(300, 10);
    m_pMain->RefreshSwitchPage(4);
    EXPECT_EQ(tabs[2]->m_nX, 300);
    EXPECT_EQ(tabs[2]->m_nY, 62);
    EXPECT_EQ(tabs[4]->m_nY, 87);
}

TEST_F(BackpackSubDlgTest, GuideModeDrawsTheBoardOverAPageNotOpenOnly) {
    EngineTestRenderer renderer;
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    auto boardDrawn = [&](int32_t page) {
        KOrvanBackpackSubDlgBase* dialog = OpenSeparate(page);
        dialog->UpdateRenderString();
        renderer.ClearCalls();
        dialog->OnDirtyNotify();
        dialog->RenderWindow(KPoint{0, 0}, 0);
        bool picture = false, text = false;
        for (const auto& call : renderer.Calls("DrawTileName")) picture = picture || call.text == u"NPACK.BOARD";
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"Buy this page") {
                text = true;
                EXPECT_EQ(call.args.back(), 22.0);  // font size
            }
        EXPECT_EQ(picture, text) << page;
        return picture && text;
    };
    EXPECT_FALSE(boardDrawn(2));
    EXPECT_FALSE(boardDrawn(4));
    EXPECT_TRUE(boardDrawn(5));
    EXPECT_TRUE(boardDrawn(6));
    // Without guide mode a page that is not open shows no board.
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
    EXPECT_FALSE(boardDrawn(6));
}

// In guide mode a forbidden page shows the plain board: its picture from
// the window's corner (the board's own place on top), drawn into the cache
// and on every frame, and its two texts at (80, 120) and (70, 150), red,
// size 26; a page not open shows the guide board, its picture and text in
// the cache only.
TEST_F(BackpackSubDlgTest, GuideModeBoardsLieFromTheWindowsCornerAndTheirTextsAtTheirPlaces) {
    EngineTestRenderer renderer;
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    auto render = [&](int32_t page) {
        KOrvanBackpackSubDlgBase* dialog = OpenSeparate(page);
        dialog->UpdateRenderString();
        dialog->m_pForbidBoard->MoveTo(12, 16, 0);
        renderer.ClearCalls();
        dialog->OnDirtyNotify();
        dialog->RenderWindow(KPoint{0, 0}, 0);
        return dialog;
    };
    auto seen = [&](const std::string& name, const std::u16string& text) { return SeenInAndOutOfCache(renderer, name, text); };
    m_pItems->m_arrbPackForbid[2] = 1;
    KOrvanBackpackSubDlgBase* dialog = render(2);
    const double x = dialog->m_nX, y = dialog->m_nY;
    const SSeen board = seen("DrawTileName", u"NPACK.BOARD");
    ASSERT_GT(board.inCache, 0);
    ASSERT_GT(board.onFrame, 0) << "the plain board is drawn on every call";
    EXPECT_EQ(board.firstInCache[2], 12.0);
    EXPECT_EQ(board.firstInCache[3], 16.0);
    EXPECT_EQ(board.firstOnFrame[2], x + 12.0);
    EXPECT_EQ(board.firstOnFrame[3], y + 16.0);
    const double red = 0xFFFF0000u;
    for (const auto& [text, dx, dy] : {std::tuple<std::u16string, double, double>{u"Locked page", 80, 120},
                                       {u"Ask a master", 70, 150}}) {
        const SSeen drawn = seen("DrawText", text);
        ASSERT_EQ(drawn.onFrame, 1) << std::string(text.begin(), text.end());
        EXPECT_EQ(drawn.firstOnFrame[0], x + dx);
        EXPECT_EQ(drawn.firstOnFrame[1], y + dy);
        EXPECT_EQ(drawn.firstOnFrame[2], red);
        EXPECT_EQ(drawn.firstOnFrame[3], double(eTextEffect_Outline));
        EXPECT_EQ(drawn.firstOnFrame[5], 26.0);
    }
    m_pItems->m_arrbPackForbid[2] = 0;
    // Page 6 is not open: the guide board, into the cache only.
    render(6);
    const SSeen guide = seen("DrawTileName", u"NPACK.BOARD");
    ASSERT_GT(guide.inCache, 0);
    EXPECT_EQ(guide.onFrame, 0);
    EXPECT_EQ(guide.firstInCache[2], 12.0);
    EXPECT_EQ(guide.firstInCache[3], 16.0);
    EXPECT_EQ(seen("DrawText", u"Buy this page").inCache, 1);
    EXPECT_EQ(seen("DrawText", u"Buy this page").firstInCache[3], double(eTextEffect_Outline));
    EXPECT_EQ(seen("DrawText", u"Buy this page").onFrame, 0);
}

// The red texts of a board as the renderer saw them: each one's draw call
// (position, colour, effect, size) and whether the outline colour was set to
// black right before the first and again right after the last.
struct SBoardTexts {
    std::vector<std::vector<double>> draws;
    bool blackBefore = false, blackAfter = false;
};

SBoardTexts BoardTexts(const EngineTestRenderer& renderer, const std::vector<std::u16string>& texts) {
    SBoardTexts seen;
    const double black = 0xFF000000u;
    const auto& calls = renderer.m_vecCalls;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "DrawText" || calls[i].text != texts[0]) continue;
        if (i + texts.size() >= calls.size()) break;
        seen = SBoardTexts{};
        seen.blackBefore = i > 0 && calls[i - 1].name == "SetTextColorOutline" && calls[i - 1].args[0] == black;
        for (size_t k = 0; k < texts.size(); ++k)
            if (calls[i + k].name == "DrawText" && calls[i + k].text == texts[k]) seen.draws.push_back(calls[i + k].args);
        const auto& after = calls[i + texts.size()];
        seen.blackAfter = after.name == "SetTextColorOutline" && after.args[0] == black;
    }
    return seen;
}

void ExpectOutlinedRedTexts(const SBoardTexts& seen, const std::vector<std::pair<double, double>>& at, double size) {
    ASSERT_EQ(seen.draws.size(), at.size());
    EXPECT_TRUE(seen.blackBefore) << "the outline colour is set to black first";
    EXPECT_TRUE(seen.blackAfter) << "and to black again afterwards";
    for (size_t k = 0; k < at.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen.draws[k][0], at[k].first);
        EXPECT_EQ(seen.draws[k][1], at[k].second);
        EXPECT_EQ(seen.draws[k][2], double(0xFFFF0000u)) << "red";
        EXPECT_EQ(seen.draws[k][3], double(eTextEffect_Outline)) << "outlined";
        EXPECT_EQ(seen.draws[k][5], size);
    }
}

// Without guide mode a forbidden page window draws the plain board: the
// board child's picture from the window's corner (its own place on top),
// then 14297 at (67, 88) and 14298 at (57, 118), red, outlined in black,
// size 26, into the cache and again on every frame.
// A page window draws its count ("used/usable") centred on x 147 at y 215,
// size 14, white in the window's alpha, into its cache and again on every
// frame; its icons only once the page's data has come from the server
// (until then only its four buttons).
TEST_F(BackpackSubDlgTest, APageWindowDrawsItsCountUnderTheGridAndItsItemsOnlyOnceThePageHasCome) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    Backpack().PutItem(21, kPagesOre, 2);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    dialog->UpdateBackPackBtn();
    dialog->UpdateRenderString();
    ASSERT_EQ(std::u16string(dialog->m_strCount.View()), u"1/20");
    auto draw = [&]() {
        renderer.ClearCalls();
        dialog->OnDirtyNotify();
        dialog->RenderWindow(KPoint{0, 0}, 0);
    };
    auto oreDrawn = [&]() {
        for (const auto& call : renderer.m_vecCalls)
            if (call.text == u"ICONS.ORE") return true;
        return false;
    };
    draw();
    std::vector<std::vector<double>> counts;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"1/20") counts.push_back(call.args);
    ASSERT_EQ(counts.size(), 2u) << "into the cache and on the frame";
    const double w = 4 * 7.0;  // four characters of 7 pixels at size 14
    const double x = dialog->m_nX, y = dialog->m_nY;
    EXPECT_EQ(counts[0][0], 147 - w / 2);
    EXPECT_EQ(counts[0][1], 215);
    EXPECT_EQ(counts[1][0], x + 147 - w / 2);
    EXPECT_EQ(counts[1][1], y + 215);
    for (const auto& args : counts) {
        EXPECT_EQ(args[2], double(0xFFFFFFFFu)) << "white in the window's alpha";
        EXPECT_EQ(args[5], 14);
    }
    EXPECT_TRUE(oreDrawn()) << "the page has come: its items show";
    Backpack().ClearLoadedPageData();
    draw();
    EXPECT_FALSE(oreDrawn()) << "until the page comes only the buttons are drawn";
    Backpack().SetLoadedPageData(1);
    draw();
    EXPECT_TRUE(oreDrawn());
}

TEST_F(BackpackSubDlgTest, APlainForbiddenPageWindowDrawsItsRedTextsOutlinedInBlack) {
    EngineTestRenderer renderer;
    m_pItems->m_arrbPackForbid[2] = 1;
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(2);
    dialog->m_pForbidBoard->MoveTo(12, 16, 0);
    dialog->OnDirtyNotify();
    dialog->RenderWindow(KPoint{0, 0}, 0);
    const double x = dialog->m_nX, y = dialog->m_nY;
    // The frame's pass comes last: the window's screen place.
    ExpectOutlinedRedTexts(BoardTexts(renderer, {u"Locked page", u"Ask a master"}), {{x + 67, y + 88}, {x + 57, y + 118}},
                           26.0);
    // The board's picture (tiled over the board) and texts, in the cache
    // from the window's corner and on the frame from its screen place.
    std::vector<std::vector<double>> pictures[2];
    int texts[2] = {0, 0};
    bool cache = false;
    for (const auto& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") cache = true;
        if (call.name == "RestoreRenderTarget") cache = false;
        if (call.name == "DrawTileName" && call.text == u"NPACK.BOARD") pictures[cache].push_back(call.args);
        if (call.name == "DrawText" && call.text == u"Locked page") ++texts[cache];
    }
    ASSERT_FALSE(pictures[1].empty());
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_EQ(pictures[1][0][2], 12.0);
    EXPECT_EQ(pictures[1][0][3], 16.0);
    EXPECT_EQ(pictures[0][0][2], x + 12.0);
    EXPECT_EQ(pictures[0][0][3], y + 16.0);
    EXPECT_EQ(texts[1], 1);
    EXPECT_EQ(texts[0], 1);
    m_pItems->m_arrbPackForbid[2] = 0;
}

// The backpack window's boards: a forbidden shown page gets 14297 at
// (80, 120) and 14298 at (70, 150), red, outlined in black, size 26, in
// either mode; in guide mode a page not open gets 2233 centred, size 22,
// red and outlined as well.
TEST_F(BackpackSubDlgTest, TheBackpackWindowsBoardsDrawTheirRedTextsOutlinedInBlack) {
    EngineTestRenderer renderer;
    m_pMain->ShowWindow(eShow_Show, 0);
    KWindowBase* board = AddPicture(12, 16, 64, 64, u"MAIN.BOARD", false);
    ASSERT_NE(board, nullptr);
    m_pMain->m_pForbidBoard = board;
    const double x = m_pMain->m_nX, y = m_pMain->m_nY;
    auto frame = [&](bool boardOnFrame) {
        renderer.ClearCalls();
        m_pMain->OnDirtyNotify();
        m_pMain->RenderWindow(KPoint{0, 0}, 0);
        if (!boardOnFrame) return;
        // The board's picture from the window's corner, its own place on top
        // (the frame's pass, after the cache).
        bool cache = false;
        std::vector<double> first;
        for (const auto& call : renderer.m_vecCalls) {
            if (call.name == "SetRenderTarget") cache = true;
            if (call.name == "RestoreRenderTarget") cache = false;
            if (!cache && first.empty() && call.name == "DrawTileName" && call.text == u"MAIN.BOARD") first = call.args;
        }
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first[2], x + 12.0);
        EXPECT_EQ(first[3], y + 16.0);
    };
    m_pItems->m_arrbPackForbid[0] = 1;
    for (int32_t guide : {0, 1}) {
        SCOPED_TRACE(guide);
        Switches().Set(FO_ENABLEIBITEMGUIDEINFO, guide);
        frame(true);
        ExpectOutlinedRedTexts(BoardTexts(renderer, {u"Locked page", u"Ask a master"}),
                               {{x + 80, y + 120}, {x + 70, y + 150}}, 26.0);
    }
    m_pItems->m_arrbPackForbid[0] = 0;
    m_pMain->m_nSwitchPage = 6;  // five pages are open
    frame(false);
    // The guide board lies in the cache only: its text is centred on the
    // window from the cache's origin.
    const double width = renderer.CalcTextWidth(u"Buy this page", 22, 0);
    ExpectOutlinedRedTexts(BoardTexts(renderer, {u"Buy this page"}),
                           {{double((m_pMain->m_nWidth - int32_t(width)) / 2), double((m_pMain->m_nHeight - 22) / 2)}},
                           22.0);
}

// In guide mode the backpack window's guide board over a page that is not
// open (its picture and 2233) is drawn into the window's cache only; every
// frame draws only the guide button over the cached picture, at its place.
TEST_F(BackpackSubDlgTest, TheMainWindowsGuideBoardLiesInItsCacheAndItsGuideButtonIsDrawnOnEveryFrame) {
    EngineTestRenderer renderer;
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    m_pMain->ShowWindow(eShow_Show, 0);
    KWindowBase* board = AddPicture(12, 16, 64, 64, u"MAIN.BOARD", false);
    ASSERT_NE(board, nullptr);
    m_pMain->m_pForbidBoard = board;
    KWindowBase* button = AddPicture(40, 200, 80, 24, u"MAIN.GUIDE", true);
    ASSERT_NE(button, nullptr);
    m_pMain->m_pLinkIBShopBtn = button;
    m_pMain->m_nSwitchPage = 6;  // five pages are open
    const double x = m_pMain->m_nX, y = m_pMain->m_nY;
    auto seen = [&](const std::string& name, const std::u16string& text) { return SeenInAndOutOfCache(renderer, name, text); };
    renderer.ClearCalls();
    m_pMain->OnDirtyNotify();
    m_pMain->RenderWindow(KPoint{0, 0}, 0);
    const SSeen picture = seen("DrawTileName", u"MAIN.BOARD");
    EXPECT_GT(picture.inCache, 0) << "the guide board goes into the cache";
    EXPECT_EQ(picture.onFrame, 0) << "the frame does not draw the guide board again";
    EXPECT_EQ(seen("DrawText", u"Buy this page").inCache, 1);
    EXPECT_EQ(seen("DrawText", u"Buy this page").onFrame, 0);
    const SSeen guide = seen("DrawTileName", u"MAIN.GUIDE");
    ASSERT_GT(guide.onFrame, 0) << "the guide button is drawn over the cache";
    EXPECT_EQ(guide.firstOnFrame[2], x + 40.0);
    EXPECT_EQ(guide.firstOnFrame[3], y + 200.0);
    // A frame from the valid cache: the button alone.
    renderer.ClearCalls();
    m_pMain->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(seen("DrawTileName", u"MAIN.BOARD").onFrame + seen("DrawTileName", u"MAIN.BOARD").inCache, 0);
    EXPECT_EQ(seen("DrawText", u"Buy this page").onFrame, 0);
    EXPECT_GT(seen("DrawTileName", u"MAIN.GUIDE").onFrame, 0);
}

// The backpack window's cache holds its children and the board of a
// forbidden page, whose board every frame draws again over the picture; the
// money texts keep their amount's colour whole and the debug lines their
// opaque dark grey while the window is half transparent; only the count text
// takes the window's alpha.
TEST_F(BackpackSubDlgTest, TheBackpackWindowsCacheHoldsItsChildrenAndBoardAndItsOwnColoursKeepTheirAlpha) {
    EngineTestRenderer renderer;
    ValueScope<int32_t> debug(DebugMessageLevel, kDebugMessageLevelOn);
    m_pMain->ShowWindow(eShow_Show, 0);
    KWindowBase* knob = AddPicture(20, 30, 32, 32, u"MAIN.KNOB", true);
    ASSERT_NE(knob, nullptr);
    KWindowBase* board = AddPicture(12, 16, 64, 64, u"MAIN.BOARD", false);
    ASSERT_NE(board, nullptr);
    m_pMain->m_pForbidBoard = board;
    m_pItems->m_arrbPackForbid[0] = 1;
    Backpack().SetLoadedPageData(0);
    m_Player.m_nGold = 12345;  // five digits: green (30, 255, 0)
    m_Player.m_nSilver = 7;    // white
    m_pMain->UpdateRenderString();
    m_pMain->m_byAlphaMode = 2;
    m_pMain->m_byAlphaLevel = 128;
    m_pMain->m_bNeedCalculateAlpha = 1;
    renderer.ClearCalls();
    m_pMain->OnDirtyNotify();
    m_pMain->RenderWindow(KPoint{0, 0}, 0);
    auto seen = [&](const std::string& name, const std::u16string& text) { return SeenInAndOutOfCache(renderer, name, text); };
    const double x = m_pMain->m_nX, y = m_pMain->m_nY;
    // A static child is drawn into the cache at its place in the window (the
    // cached picture stands for it on the frame).
    const SSeen child = seen("DrawTileName", u"MAIN.KNOB");
    ASSERT_GT(child.inCache, 0) << "the children go into the cache";
    EXPECT_EQ(child.firstInCache[2], 20.0);
    EXPECT_EQ(child.firstInCache[3], 30.0);
    const SSeen picture = seen("DrawTileName", u"MAIN.BOARD");
    ASSERT_GT(picture.inCache, 0) << "the board goes into the cache";
    ASSERT_GT(picture.onFrame, 0);
    EXPECT_EQ(picture.firstInCache[2], 12.0);
    EXPECT_EQ(picture.firstInCache[3], 16.0);
    EXPECT_EQ(picture.firstOnFrame[3], y + 16.0);
    for (const std::u16string text : {u"Locked page", u"Ask a master"}) {
        const SSeen drawn = seen("DrawText", text);
        EXPECT_EQ(drawn.inCache, 1) << std::string(text.begin(), text.end());
        EXPECT_EQ(drawn.onFrame, 1) << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(seen("DrawText", u"Locked page").firstInCache[0], 80.0);
    const SSeen gold = seen("DrawText", u"12345"), silver = seen("DrawText", u"7");
    ASSERT_EQ(gold.inCache, 1);
    ASSERT_EQ(silver.inCache, 1);
    EXPECT_EQ(gold.firstInCache[2], double(0xFF1EFF00u)) << "the five-digit green, opaque";
    EXPECT_EQ(silver.firstInCache[2], double(0xFFFFFFFFu)) << "white, opaque";
    const SSeen count = seen("DrawText", u"0/20");
    ASSERT_EQ(count.inCache, 1);
    EXPECT_EQ(count.firstInCache[2], double(0x80FFFFFFu)) << "the count text in the window's alpha";
    const SSeen line = seen("DrawText", u"[DEBUG]Page=0");
    ASSERT_EQ(line.onFrame, 1);
    EXPECT_EQ(line.firstOnFrame[0], x + m_pMain->m_nWidth);
    EXPECT_EQ(line.firstOnFrame[2], double(0xFF82828Cu)) << "dark grey, opaque";
    m_pItems->m_arrbPackForbid[0] = 0;
}

// The money texts stand right-aligned on x = 178 (gold on y = 312, silver
// on y = 285) and the page's count text is centred on x = 209, y = 285,
// each measured at font size 14 and drawn into the window's cache.
TEST_F(BackpackSubDlgTest, TheBackpackWindowsMoneyIsRightAlignedAndItsCountCentred) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // 7 pixels a character at size 14
    m_pMain->ShowWindow(eShow_Show, 0);
    Backpack().SetLoadedPageData(0);
    m_Player.m_nGold = 1234567;
    m_Player.m_nSilver = 89;
    m_pMain->UpdateRenderString();
    renderer.ClearCalls();
    m_pMain->OnDirtyNotify();
    m_pMain->RenderWindow(KPoint{0, 0}, 0);
    const struct {
        std::u16string text;
        double x, y;
    } rows[] = {
        {u"1234567", 178.0 - 49.0, 312.0},
        {u"89", 178.0 - 14.0, 285.0},
        {u"0/20", 209.0 - 28.0 / 2, 285.0},
    };
    for (const auto& row : rows) {
        const std::string name(row.text.begin(), row.text.end());
        const SSeen drawn = SeenInAndOutOfCache(renderer, "DrawText", row.text);
        ASSERT_EQ(drawn.inCache, 1) << name;
        EXPECT_EQ(drawn.firstInCache[0], row.x) << name;
        EXPECT_EQ(drawn.firstInCache[1], row.y) << name;
    }
}

TEST_F(BackpackSubDlgTest, GuideModeDocksByTheInsideFlagsAndCountsAllEightPages) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    m_pMain->ShowWindow(eShow_Show, 0);
    Page(1)->ShowWindow(eShow_Show, 0);
    m_pMain->SetInsidePage(2, 0);
    m_pMain->SetInsidePage(6, 0);  // a page that is not open counts too
    m_pMain->RefreshDockPage();
    for (int32_t page = 0; page < 8; ++page)
        EXPECT_EQ(Page(page)->IsHidden(), page != 2 && page != 6) << page;
    EXPECT_EQ(m_pMain->GetInsideBoardCount(), 6);
    // A missing page window ends the refresh with a note.
    KLogCapture log;
    UI().Manager()->DestroyKDialog(Page(4));
    m_pMain->RefreshDockPage();
    EXPECT_TRUE(log.Contains(u"KOrvanBackpackMainDlg::RefreshDockPage() pPage"));
}

TEST_F(BackpackSubDlgTest, TheGuideButtonOpensTheGoodsOfThePage) {
    struct SCase {
        int32_t page, maxPage, ib, type;
    } cases[] = {
        {5, 5, 1, 17},  // IB 1 with five pages: k = 4, 2 <= 4 < 5
        {6, 6, 0, 21},  // 6 is not below 6 - IB
        {2, 5, 0, 15},
        {5, 7, 0, 18},
        {1, 5, 0, 21},
        {4, 4, 3, 21},  // k = 1
        {6, 4, 3, 21},  // k = 3, not below 3
        {3, 6, 2, 16},  // two mall pages, six pages: 3 is below 6 - 2
        {4, 6, 2, 21},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(KOrvanBackpackMainDlg::IBShopFuncType(c.page, c.maxPage, c.ib), c.type)
            << c.page << " " << c.maxPage << " " << c.ib;
}

TEST_F(BackpackSubDlgTest, AClickOnThePagesGuideButtonOpensTheGuideAndStartsThePause) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Switches().Set(FO_ENABLEIBSHOP, 1);
    Singletons().Fresh<CItemFunctionManager>();
    DebugLevel().Show(true);
    m_pMain->ShowWindow(eShow_Show, 0);
    KOrvanBackpackSubDlgBase* dialog = Page(5);
    ASSERT_NE(dialog->m_pIBGuideButton->m_pfnClickHandler, nullptr);
    KLogCapture log;
    dialog->m_pIBGuideButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    // The guide was asked (no guide record here) and the pause runs.
    EXPECT_TRUE(log.Contains(u"TriggerIBItemGuide GetIBItemGuideInfo notfound")) << log.Dump();
    EXPECT_EQ(m_pMain->m_bSeparateIBGuide, 1);
    log.Clear();
    dialog->m_pIBGuideButton->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_TRUE(log.Contains(u"TriggerIBItemGuide TIME Forbid"));
}

TEST_F(BackpackSubDlgTest, ButtonTipsAndTheItemTip) {
    m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n14069\tx\t0\t0\n14070\tx\t0\t0\n19201\tx\t0\t0\n");
    m_Tables.Set(GameTextTables::kHome, "1\tone\n14069\tSort\n14070\tDrop\n19201\tDock\n");
    m_Tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    Backpack().PutItem(60, kPagesOre, 2);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(3);
    KFormattedTextData* tip = nullptr;
    int32_t start = 0, direction = 9;
    for (KWindowBase* button : {static_cast<KWindowBase*>(dialog->m_pCloseButton),
                                static_cast<KWindowBase*>(dialog->m_pSortButton),
                                static_cast<KWindowBase*>(dialog->m_pDropButton)}) {
        tip = nullptr;
        EXPECT_EQ(dialog->QueryTipData(button, &tip, &start, &direction, -1), 0);
        EXPECT_EQ(tip, &dialog->m_TipData);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(direction, 0);
        EXPECT_FALSE(dialog->m_TipData.IsEmpty());
    }
    // The backpack window's own sort and drop buttons name their texts too
    // (this layout gives the window none: two are added).
    for (KButtonBase** member : {&m_pMain->m_pSortBtn, &m_pMain->m_pDropBtn})
        if (!*member) *member = static_cast<KButtonBase*>(m_pMain->AddClientWindow(u"KButtonBase", 0, 0, 20, 20, 0, 1));
    for (KWindowBase* button :
         {static_cast<KWindowBase*>(m_pMain->m_pSortBtn), static_cast<KWindowBase*>(m_pMain->m_pDropBtn)}) {
        ASSERT_NE(button, nullptr);
        tip = nullptr;
        EXPECT_EQ(m_pMain->QueryTipData(button, &tip, &start, &direction, -1), 0);
        EXPECT_EQ(tip, &m_pMain->m_TipData);
        EXPECT_FALSE(m_pMain->m_TipData.IsEmpty());
    }
    // The board and the guide button without a guide record give none.
    EXPECT_EQ(dialog->QueryTipData(dialog->m_pForbidBoard, &tip, &start, &direction, -1), 1);
    EXPECT_EQ(dialog->QueryTipData(dialog->m_pIBGuideButton, &tip, &start, &direction, -1), 1);
    EXPECT_EQ(tips->m_bTip2AfterQuery, 0);  // the buttons' tips have no comparison
    // An icon over a filled slot gives the item's tip and asks for the
    // worn item's comparison after it (the shown page uses the second
    // tip); an empty one gives none.
    tip = nullptr;
    EXPECT_EQ(dialog->QueryTipData(dialog->m_pItemIcon[0], &tip, &start, &direction, 0), 0);
    EXPECT_EQ(tip, &dialog->m_TipData);
    EXPECT_EQ(tips->m_bTip2AfterQuery, 1);
    tips->m_bTip2AfterQuery = 0;
    EXPECT_EQ(dialog->QueryTipData(dialog->m_pItemIcon[1], &tip, &start, &direction, 1), 1);
    EXPECT_EQ(tips->m_bTip2AfterQuery, 0);
}

TEST_F(BackpackSubDlgTest, TheDropTableByDragType) {
    using A = KOrvanBackpackSubDlgBase;
    std::vector<A::EDropAction> expected(32, A::eDrop_Unknown);
    expected[1] = A::eDrop_MovePackItem;
    expected[7] = A::eDrop_StorageToPack;
    expected[14] = A::eDrop_BuyFromNpc;
    expected[23] = A::eDrop_GuildStorageToPack;
    for (int t : {2, 10, 11, 13, 17, 19, 29}) expected[size_t(t)] = A::eDrop_Refused;
    for (int t : {3, 4, 5, 6, 8, 9, 12, 15, 16, 18, 21, 22}) expected[size_t(t)] = A::eDrop_Ignored;
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    for (uint16_t type = 0; type < 32; ++type) {
        EXPECT_EQ(A::DropActionOf(type), expected[type]) << type;
        if (expected[type] == A::eDrop_MovePackItem || expected[type] == A::eDrop_BuyFromNpc) continue;
        KLogCapture log;
        SDragData data;
        data.m_wDragType = type;
        EXPECT_EQ(dialog->OnDrop(&data), expected[type] == A::eDrop_Refused ? 0 : 1) << type;
        EXPECT_EQ(log.Contains(u"KOrvanBackpackSubDlgBase::OnDrop() m_wType"), expected[type] == A::eDrop_Unknown)
            << type;
    }
    EXPECT_EQ(A::DropActionOf(0xFFFF), A::eDrop_Unknown);
}

TEST_F(BackpackSubDlgTest, AnIconDroppedOnASlotAsksTheMoveAndOnItsOwnSlotNothing) {
    Backpack().PutItem(20, kPagesOre, 4);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    SDragData data = PackDrag(20, kPagesOre);
    PointAt(dialog->m_pItemIcon[5]);
    Sent().Clear();
    EXPECT_EQ(dialog->OnDrop(&data), 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 46);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{20, 0, 25, 0, 4, 0, 0, 0, 7, 0, 0, 0}));
    // Onto its own slot, with a dialog attached, or from the shortcut bar:
    // nothing is asked.
    Sent().Clear();
    PointAt(dialog->m_pItemIcon[0]);
    EXPECT_EQ(dialog->OnDrop(&data), 1);
    PointAt(dialog->m_pItemIcon[5]);
    data.m_byShortcut = 1;
    EXPECT_EQ(dialog->OnDrop(&data), 1);
    data.m_byShortcut = 0;
    m_pMain->SetAttachDialog(1);
    EXPECT_EQ(dialog->OnDrop(&data), 1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// An item dragged out of the backpack window (its record names a backpack
// item in the source kind) docks on a page's window and is moved into the
// slot under the cursor.
TEST_F(BackpackSubDlgTest, AnItemDraggedOutOfTheBackpackWindowIsMovedOntoAPage) {
    // The backpack window with its children: close, 8 tabs, 4 upgrade
    // buttons, drop, sort, 20 icons, the board, help, the mall link.
    UI().Manager()->DestroyKDialog(m_pMain);
    const std::vector<KDialogBase*> main = LoadLayoutText(UI().Manager(), BackpackWindowLayout("KBackpackPagesTestMainDlg"));
    ASSERT_EQ(main.size(), 1u);
    m_pMain = dynamic_cast<KBackpackPagesTestMainDlg*>(main[0]);
    ASSERT_NE(m_pMain, nullptr);
    Backpack().SetLoadedPageData(0);
    Backpack().PutItem(3, kPagesOre, 4);
    KOrvanBackpackSubDlgBase* page = OpenSeparate(1);
    m_pMain->UpdateBackPackBtn();
    SDragData data;
    ASSERT_EQ(m_pMain->AskDragData(3, &data), 1);
    PointAt(page->m_pItemIcon[5]);
    KPoint dock{};
    EXPECT_EQ(page->AskDragDock(&data, &dock), 1);
    EXPECT_EQ(dock.x, page->m_pItemIcon[5]->GetWindowPos().x);
    Sent().Clear();
    EXPECT_EQ(page->OnDrop(&data), 1);
    // The move from slot 3 to slot 25 (page 1's icon 5).
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 46);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{3, 0, 25, 0, 4, 0, 0, 0, 7, 0, 0, 0}));
}

TEST_F(BackpackSubDlgTest, AStorageStackDroppedOnAPageIsTakenOutIntoTheSlotUnderTheCursor) {
    auto* storage = static_cast<KOrvanStorageMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
    ASSERT_NE(storage, nullptr);
    // A rented storage page holding the dragged stack.
    m_Player.SetStoragePageState(0, KOrvanStorageMainDlg::kPageRent);
    storage->SetPageRentState(0, KOrvanStorageMainDlg::kRentRunning);
    m_Player.GetStorageArea()->PutItem(0, kPagesOre, 2);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    SDragData data;
    data.m_wDragType = KOrvanBackpackSubDlgBase::kDragStorageItem;
    data.m_dwItemId = kPagesOre;
    data.m_wSlotIndex = 0;
    // Over icon 5 of page 1: the take-out into backpack slot 25.
    PointAt(dialog->m_pItemIcon[5]);
    Sent().Clear();
    EXPECT_EQ(dialog->OnDrop(&data), 1);
    // Off the icons: the page's first slot with room, here its first (20).
    CInputManager::Instance()->m_ptCursor = {-50, -50};
    EXPECT_EQ(dialog->OnDrop(&data), 1);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    for (const auto& sent : Sent().Sent()) {
        EXPECT_EQ(sent.mainType, 44);
        EXPECT_EQ(sent.byCmdType, 5);
    }
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{25, 0, 0, 0, 0, 0, 2, 0, 7, 0, 0, 0}));
    EXPECT_EQ(Sent().Sent()[1].payload, (std::vector<uint8_t>{20, 0, 0, 0, 0, 0, 2, 0, 7, 0, 0, 0}));
}

TEST_F(BackpackSubDlgTest, TheRefillShowsWhatIsNotLentAndSkipsBadSlots) {
    Backpack().PutItem(40, kPagesOre, 5);
    Backpack().PutItem(41, kPagesUnknown, 1);  // no table record
    Backpack().PutItem(42, kPagesHerb, 2);     // lent beyond its stack
    Backpack().PutItem(43, kPagesOre, 3);      // wholly lent
    Backpack().PutItem(44, kPagesHerb, 6);     // partly lent
    m_pMain->SetDragCount(kPagesHerb, 42, 3);
    m_pMain->SetDragCount(kPagesOre, 43, 3);
    m_pMain->SetDragCount(kPagesHerb, 44, 2);
    KLogCapture log;
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(2);
    dialog->UpdateBackPackBtn();
    auto& icons = dialog->m_pItemIcon;
    EXPECT_FALSE(icons[0]->IsHidden());
    EXPECT_EQ(icons[0]->m_dwRealId, kPagesOre);
    EXPECT_EQ(icons[0]->m_wShowCount, 5);
    EXPECT_EQ(icons[0]->m_byIndex, 40);
    EXPECT_TRUE(icons[1]->IsHidden());
    EXPECT_TRUE(icons[2]->IsHidden());
    EXPECT_TRUE(icons[3]->IsHidden());
    // The refill goes on past the bad slots.
    EXPECT_FALSE(icons[4]->IsHidden());
    EXPECT_EQ(icons[4]->m_wShowCount, 4);
    EXPECT_TRUE(log.Contains(u"UpdateBackPackBtn() Pre-Decrease Counting Error"));
    // ... and the sort button is recomputed.
    EXPECT_EQ(dialog->m_pSortButton->m_nButtonState, eButtonState_Normal);
}

TEST_F(BackpackSubDlgTest, OneSortIsAskedPerRefreshCycle) {
    Backpack().PutItem(3, kPagesOre, 1);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(0);
    dialog->RefreshSortBtn();
    Sent().Clear();
    dialog->OnSortItem();
    dialog->OnSortItem();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 46);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 1);
    EXPECT_EQ(dialog->m_pSortButton->m_nButtonState, eButtonState_Disabled);
    dialog->UpdateBackPackBtn();  // only ends the pending sort
    EXPECT_EQ(dialog->m_pSortButton->m_nButtonState, eButtonState_Disabled);
    dialog->UpdateBackPackBtn();
    EXPECT_EQ(dialog->m_pSortButton->m_nButtonState, eButtonState_Normal);
    dialog->OnSortItem();
    EXPECT_EQ(Sent().Sent().size(), 2u);
}

// A refused sort or drop of a page window is a note for the debug output
// alone, as on the backpack window: an ordinary refusal writes no warning
// into the log, and with debug output off nothing at all.
TEST_F(BackpackSubDlgTest, RefusedSortsAndDropsAreDebugNotesOnly) {
    Backpack().PutItem(3, kPagesOre, 1);
    struct Case {
        const char* name;
        std::function<void(KOrvanBackpackSubDlgBase&)> arrange;
        bool sort;
        const char16_t* note;
    };
    const std::vector<Case> cases = {
        {"sort button disabled",
         [](KOrvanBackpackSubDlgBase& d) { d.m_pSortButton->ForceButtonState(eButtonState_Disabled); }, true,
         u"Debug: OnSortItem() SKIP Sorting. Button Disabled"},
        {"another window attached",
         [this](KOrvanBackpackSubDlgBase& d) {
             m_pMain->m_bNoAttachDialog = 0;
             d.m_pSortButton->ForceButtonState(eButtonState_Normal);
         },
         true, u"Debug: OnSortItem() SKIP Sorting. System Forbidden"},
        {"sort already asked", [](KOrvanBackpackSubDlgBase& d) { d.m_bCanSort = 0; }, true,
         u"Debug: OnSortItem() SKIP Sorting. Needn't Sort"},
        {"non-state items blocked (sort)", [this](KOrvanBackpackSubDlgBase&) { m_pItems->SetBlockNonStateItem(1); },
         true, u"Debug: OnSortItem() SKIP Sorting. NonStateBlock"},
        {"non-state items blocked (drop)",
         [this](KOrvanBackpackSubDlgBase& d) {
             m_pItems->SetBlockNonStateItem(1);
             d.m_pDropButton->ForceButtonState(eButtonState_Normal);
         },
         false, u"Debug: OnDropItem() NonStateBlock"},
    };
    for (const bool debug : {false, true}) {
        for (const Case& c : cases) {
            KOrvanBackpackSubDlgBase* dialog = OpenSeparate(0);
            dialog->RefreshSortBtn();
            dialog->RefreshSortBtn();
            m_pMain->m_bNoAttachDialog = 1;
            m_pItems->SetBlockNonStateItem(0);
            c.arrange(*dialog);
            DebugLevel().Show(debug);
            Sent().Clear();
            KLogCapture log;
            if (c.sort) dialog->OnSortItem();
            else dialog->OnDropItem();
            EXPECT_TRUE(Sent().Sent().empty()) << c.name;
            EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << c.name << " debug " << debug << "\n" << log.Dump();
            // The note reaches the chat (the log holds it while no chat
            // window exists) only with debug output on.
            EXPECT_EQ(log.Contains(c.note), debug) << c.name << "\n" << log.Dump();
            m_pItems->SetBlockNonStateItem(0);
            m_pMain->m_bNoAttachDialog = 1;
            DebugLevel().Show(false);
        }
    }
}

TEST_F(BackpackSubDlgTest, IconCommandsReachTheMainWindowWithTheGlobalSlot) {
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(3);
    m_pMain->m_nSwitchPage = 1;
    for (uint32_t event : {1u, 2u, 3u}) dialog->OnCommand((7u << 16) | event, 4);
    dialog->OnCommand((7u << 16) | 4u, 4);   // right double click: not forwarded
    dialog->OnCommand((8u << 16) | 1u, 4);   // another sub-command
    ASSERT_EQ(m_pMain->m_vecCommands.size(), 3u);
    // 4 + 20*3 - 20*1: the main window adds its page back.
    for (const auto& [command, param] : m_pMain->m_vecCommands) EXPECT_EQ(param, 44);
}

TEST_F(BackpackSubDlgTest, ADragOutOfAPageFillsTheRecordOrRefuses) {
    Backpack().PutItem(22, kPagesOre, 2);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    SDragData data;
    EXPECT_EQ(dialog->AskDragData(2, &data), 1);
    // A backpack item, as the backpack window's own drags name it.
    EXPECT_EQ(data.m_wSourceKind, 1);
    EXPECT_EQ(data.m_wDragType, 0);
    EXPECT_EQ(data.m_dwItemId, kPagesOre);
    EXPECT_EQ(data.m_wSlotIndex, 22);
    EXPECT_EQ(data.m_pSourceWindow, dialog);
    EXPECT_EQ(data.m_strPicName, KBasicString(u"ICONS.ORE"));
    // A number past the page's icons gives no drag and shows no note (the
    // page's drag notes are a missing icon's and an empty slot's).
    DebugLevel().Show(true);
    KLogCapture log;
    for (int32_t element : {20, 25, -1}) EXPECT_EQ(dialog->AskDragData(element, &data), 0) << element;
    EXPECT_FALSE(log.Contains(u"AskDragData()")) << log.Dump();
    EXPECT_EQ(dialog->AskDragData(3, &data), 0) << "a hidden icon";
    EXPECT_EQ(dialog->AskDragData(2, nullptr), 0);
    // A shown icon over an empty slot: no drag, and its note is a chat line
    // only, no WARNING of the log (as the backpack window's own drag).
    dialog->m_pItemIcon[3]->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(dialog->AskDragData(3, &data), 0) << "an empty slot";
    EXPECT_TRUE(log.Contains(u"KOrvanBackpackSubDlgBase::AskDragData() ItemID=0")) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();
}

TEST_F(BackpackSubDlgTest, WithoutTheBackpackWindowAPageStartsNoDrag) {
    Backpack().PutItem(22, kPagesOre, 2);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    SDragData data;
    ASSERT_EQ(dialog->AskDragData(2, &data), 1);
    UI().Manager()->DestroyKDialog(m_pMain);
    m_pMain = nullptr;
    SDragData none;
    EXPECT_EQ(dialog->AskDragData(2, &none), 0);
    EXPECT_EQ(none.m_dwItemId, 0u);
    EXPECT_EQ(none.m_pSourceWindow, nullptr);
    // A drop is taken and does nothing.
    SDragData drop = PackDrag(22, kPagesOre);
    EXPECT_EQ(dialog->OnDrop(&drop), 1);
}

TEST_F(BackpackSubDlgTest, ReleasedOverNoWindowOffersDestructionOnlyForTheSameItem) {
    Backpack().PutItem(21, kPagesOre, 2);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    SDragData data = PackDrag(21, kPagesOre);
    Sent().Clear();
    // A transaction moved another item into the slot during the drag.
    Backpack().PutItem(21, kPagesHerb, 1);
    KLogCapture log;
    dialog->OnDropped(&data, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(m_pMain->GetConfirmItemInfo().dwUseItemID, 0u);
    EXPECT_TRUE(log.Contains(u"OnDropped() GetItemByIdx"));
    // Inside the page, cancelled or taken: nothing either.
    Backpack().PutItem(21, kPagesOre, 2);
    const KPoint inside = dialog->GetWindowPos();
    dialog->OnDropped(&data, KPoint{inside.x + 3, inside.y + 3}, 0, 0);
    dialog->OnDropped(&data, KPoint{5, 5}, 0, 1);
    dialog->OnDropped(&data, KPoint{5, 5}, 1, 0);
    EXPECT_EQ(m_pMain->GetConfirmItemInfo().dwUseItemID, 0u);
    // Still the dragged item: the discard is offered for its stack.
    dialog->OnDropped(&data, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(m_pMain->GetConfirmItemInfo().dwUseItemID, kPagesOre);
    EXPECT_EQ(m_pMain->GetConfirmItemInfo().byUseSlot, 21);
    EXPECT_EQ(m_pMain->GetConfirmItemInfo().byUseCount, 2);
}

TEST_F(BackpackSubDlgTest, BadInputLeavesANoteAndNoCrash) {
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(0);
    dialog->RefreshSelectIcon();
    EXPECT_EQ(dialog->m_pDropButton->m_nButtonState, eButtonState_Disabled);
    dialog->m_pDropButton->ForceButtonState(eButtonState_Normal);
    for (int32_t selected : {-2, 100, 140}) {
        KLogCapture log;
        m_pMain->m_nSelectRealIndex = selected;
        dialog->RefreshSelectIcon();
        EXPECT_TRUE(log.Contains(u"RefreshSelectIcon() GetSelectRealIndex")) << selected;
        EXPECT_EQ(dialog->m_pDropButton->m_nButtonState, eButtonState_Normal) << selected;
    }
    // A page window with only three of its children.
    {
        KLogCapture log;
        UI().Manager()->DestroyKDialog(Page(8));
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PageLayout(8, 3));
        ASSERT_EQ(made.size(), 1u);
        auto* thin = dynamic_cast<KOrvanBackpackSubDlgBase*>(made[0]);
        ASSERT_NE(thin, nullptr);
        EXPECT_TRUE(log.Contains(u"has 3 of its 26 layout children"));
        EXPECT_EQ(thin->m_pSortButton, nullptr);
        EXPECT_EQ(thin->m_pItemIcon[0], nullptr);
        thin->ShowWindow(eShow_Show, 0);
        thin->UpdateBackPackBtn();
        thin->RefreshSelectIcon();
        thin->RefreshSortBtn();
        thin->UpdateRenderString();
        thin->OnSortItem();
        thin->OnDropItem();
        SDragData data = PackDrag(0, kPagesOre);
        EXPECT_EQ(thin->AskDragData(0, &data), 0);
        KPoint dock{0, 0};
        EXPECT_EQ(thin->AskDragDock(&data, &dock), 0);
        EXPECT_TRUE(log.Contains(u"AskDragDock() m_pItemIcon"));
        thin->RenderWindow(KPoint{0, 0}, 0);
    }
    // A SubID that is no page is logged and leaves page 0.
    KLogCapture log;
    UI().Manager()->DestroyKDialog(Page(9));
    std::string bad = PageLayout(9);
    bad.replace(bad.find("SubID=\"9\""), 9, "SubID=\"40\"");
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), bad);
    EXPECT_TRUE(log.Contains(u"SubID 40 is not a page"));
}

TEST_F(BackpackSubDlgTest, ATabTearsItsPageOutButNeverTheLastInsidePage) {
    auto* tab = static_cast<KPackSwitchButton2*>(m_pMain->AddClientWindow(u"KPackSwitchButton2", 0, 0, 49, 21, 0, 1));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetWindowKind(), 9);
    tab->m_nParam = 3;
    m_pMain->ShowWindow(eShow_Show, 0);
    ValueScope<uint8_t> pressed(CInputManager::Instance()->m_byPressButton, 1);
    KOrvanBackpackSubDlgBase* page = Page(3);
    const KPoint at = tab->GetWindowPos();
    const KPoint away{at.x - 400, at.y + 100};
    // A left click already let go (the last press was the left button, but
    // no button is held): moving out of the tab tears nothing out.
    {
        ValueScope<uint8_t> released(CInputManager::Instance()->m_byInputState, uint8_t(0));
        tab->OnMouseMove(KPoint{0, 0}, away, 1, 0);
        EXPECT_TRUE(page->IsHidden());
        EXPECT_EQ(page->m_bMoving, 0);
    }
    ValueScope<uint8_t> held(CInputManager::Instance()->m_byInputState, uint8_t(0x01));
    // Within the tab nothing tears out.
    tab->OnMouseMove(KPoint{0, 0}, KPoint{at.x + 5, at.y + 5}, 1, 0);
    EXPECT_TRUE(page->IsHidden());
    // Out of it the page window appears under the cursor and moves.
    tab->OnMouseMove(KPoint{0, 0}, away, 1, 0);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_EQ(page->m_bMoving, 1);
    EXPECT_EQ(page->GetWindowPos().x, away.x - 28);
    EXPECT_EQ(page->GetWindowPos().y, away.y - 24);
    // Released away from the backpack: the page is separate.
    page->OnLButtonUp(KPoint{0, 0}, away);
    EXPECT_EQ(m_pMain->IsInsidePage(3), 0);
    EXPECT_FALSE(page->IsHidden());
    // Moved over the backpack and released, it docks.
    page->m_bMoving = 1;
    page->MoveTo(at.x + 20, at.y + 20, 0);
    page->OnLButtonUp(KPoint{0, 0}, KPoint{at.x + 30, at.y + 30});
    EXPECT_EQ(m_pMain->IsInsidePage(3), 1);
    EXPECT_TRUE(page->IsHidden());
    m_pMain->SetInsidePage(3, 0);
    page->ShowWindow(eShow_Show, 0);
    // Escape docks it again.
    page->OnCancel();
    EXPECT_EQ(m_pMain->IsInsidePage(3), 1);
    // The only page left inside stays.
    for (int32_t p = 0; p < 8; ++p) m_pMain->SetInsidePage(p, p == 3 ? 1 : 0);
    page->ShowWindow(eShow_Hide, 0);
    tab->OnMouseMove(KPoint{0, 0}, away, 1, 0);
    EXPECT_TRUE(page->IsHidden());
}

TEST_F(BackpackSubDlgTest, TheGuidePauseLastsFiveSecondsOfFrameTime) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    m_pMain->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(CItemFunctionManager::s_pfnBackpackGuideLock, &KOrvanBackpackMainDlg::BackpackGuideLock);
    EXPECT_EQ(KOrvanBackpackMainDlg::BackpackGuideLock(), 0);  // free, and the pause starts
    EXPECT_EQ(m_pMain->m_bSeparateIBGuide, 1);
    struct SStep {
        double elapsed;
        int32_t paused;
    } steps[] = {{2.0, 1}, {2.5, 1}, {-3.0, 1}, {0.49, 1}, {0.01, 0}};
    for (const SStep& step : steps) {
        EXPECT_EQ(KOrvanBackpackMainDlg::BackpackGuideLock(), 1);
        m_pMain->TickWindow(nullptr, step.elapsed);
        EXPECT_EQ(m_pMain->m_bSeparateIBGuide, step.paused) << step.elapsed;
    }
    EXPECT_EQ(m_pMain->m_dIBGuideTime, 0.0);
    EXPECT_EQ(KOrvanBackpackMainDlg::BackpackGuideLock(), 0);
    // A hidden window's pause does not run.
    m_pMain->ShowWindow(eShow_Hide, 0);
    m_pMain->TickWindow(nullptr, 9.0);
    EXPECT_EQ(m_pMain->m_bSeparateIBGuide, 1);
    // Without guide mode nothing starts.
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
    m_pMain->m_bSeparateIBGuide = 0;
    m_pMain->EnableSeparateIBGuideTime();
    EXPECT_EQ(m_pMain->m_bSeparateIBGuide, 0);
}

}  // namespace

TEST_F(BackpackSubDlgTest, ASortThePlayersStateRefusesChangesNothing) {
    Backpack().PutItem(20, kPagesOre, 4);
    KOrvanBackpackSubDlgBase* dialog = OpenSeparate(1);
    dialog->UpdateBackPackBtn();
    ASSERT_EQ(dialog->m_pSortButton->m_nButtonState, 0);
    m_Player.m_qwForbiddenCommands = uint64_t(1) << 7;
    Sent().Clear();
    dialog->OnSortItem();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(dialog->m_pSortButton->m_nButtonState, 0);
    EXPECT_EQ(dialog->m_bCanSort, 1);
    EXPECT_EQ(dialog->m_bSortPending, 0);
    m_Player.m_qwForbiddenCommands = 0;
    dialog->OnSortItem();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(dialog->m_pSortButton->m_nButtonState, 2);
    EXPECT_EQ(dialog->m_bSortPending, 1);
}
