// The skill tree window: submit (42/7, parents first), the refused request
// that keeps its points, reset, Escape, point reduction (42/11, the item of
// function type 70, message 8081, the choices), the familiarity label, the
// shade's fade and where it is drawn, the cache pass's order (back pictures,
// the tree's texts and their colours, the other children), the link use and
// the guide tips on show, a layout short of children and the server's update
// (38/0) that rebuilds the tree.
#include <gtest/gtest.h>

#include <set>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "PostUIEffectTestSupport.h"
#include "KLogCapture.h"
#include "SkillTreeTestSupport.h"
#include "SkillWorld.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/PlayerItemState.h"
#include "mail/MarriageManager.h"
#include "pawn/KPlayerController.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ValueScope.h"
#include "PackageWriter.h"
#include "ResourceTestSupport.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "resources/KResourceKind.h"
#include "ui/KGameButtons.h"

namespace {

class SkillTreeDlgTest : public SkillTreeWindowTest {
protected:
    // Talent 1 (root, 3 levels), 2 needs 1 at level 1 (2 levels).
    KOrvanSkillTreeDlg* TwoTalents(uint16_t points, std::vector<uint16_t> learned = {}) {
        Square(0, 0, 0, Talent(1, 3));
        Square(2, 0, 0, Talent(2, 2, {0x10}));
        Learned(points, learned);
        return Open();
    }
    static std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
        std::vector<uint8_t> out;
        for (int v : values) out.push_back(uint8_t(v));
        return out;
    }
};

TEST_F(SkillTreeDlgTest, SubmitSendsTheAddedLevelsParentFirstAndResets) {
    ASSERT_NE(TwoTalents(5), nullptr);
    EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nButtonState, eButtonState_Disabled) << "nothing added yet";
    EXPECT_EQ(m_pDlg->m_pResetBtn->m_nButtonState, eButtonState_Disabled);
    Click(Cell(1), 1);
    EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(m_pDlg->m_pResetBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(m_pDlg->m_strNowRemainPoint.View(), u"4");
    Click(Cell(1), 1);
    Click(Cell(2), 1);
    Bridge();
    m_pDlg->OnCommand(eCmd_LClick, 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& m = Sent().Sent()[0];
    EXPECT_EQ(m.route, 3);
    EXPECT_EQ(m.mainType, 42);
    EXPECT_EQ(m.byCmdType, 7);
    // Two unset bytes, the points left (2), the count (2), one unset byte,
    // then {key, count} per entry: talent 1 to level 2 (0x11, 2), talent 2
    // to level 1 (0x20, 1).
    EXPECT_EQ(m.payload, Bytes({0, 0, 2, 0, 2, 0, 0x11, 0, 2, 0, 0x20, 0, 1, 0}));
    EXPECT_EQ(Cell(1)->m_byAddLv, 0) << "the old levels show until the server answers";
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 5);
    EXPECT_TRUE(Cell(2)->IsLocked());
}

TEST_F(SkillTreeDlgTest, SubmitWithNothingAddedSendsNothing) {
    ASSERT_NE(TwoTalents(5), nullptr);
    Bridge();
    // The submit still ends in a reset, which reads the player's points.
    Learned(7, {});
    m_pDlg->SubmitAddPoint();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pDlg->m_wRemainPoint, 7);
    EXPECT_EQ(m_pDlg->m_strNowRemainPoint.View(), u"7");
    EXPECT_TRUE(m_pDlg->m_vecAddPointEffect.IsEmpty());
}

TEST_F(SkillTreeDlgTest, ARefusedRequestKeepsTheAddedPointsAndSpawnsNoEffect) {
    for (uint16_t base = 1; base <= 33; ++base) Square(uint8_t(base % 10), uint8_t(base / 10), 0, Talent(base, 1));
    Learned(40, {});
    ASSERT_NE(Open(), nullptr);
    for (uint16_t base = 1; base <= 33; ++base) Click(Cell(base), 1);
    Bridge();
    KLogCapture log;
    m_pDlg->SubmitAddPoint();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(log.Contains(u"33 entries refused"));
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 7) << "the points stay added";
    EXPECT_EQ(Cell(33)->m_byAddLv, 1);
    EXPECT_TRUE(m_pDlg->m_vecAddPointEffect.IsEmpty());
}

// A submit's effect ("UIEM01.006", from the sample tree's packages) stands
// on its cell's screen point + (25, 25), on that pixel's row, not on the
// screen's top row; moving the window takes it along by its stored offset.
TEST_F(SkillTreeDlgTest, TheSubmitEffectsStandOnTheirCellsAndFollowTheWindow) {
    ASSERT_NE(TwoTalents(5), nullptr);
    ResourceTestEnvironment resources(false);
    ASSERT_TRUE(PostUIEffectTest::LoadSamplePackages(resources));
    CEmitterManager* emitters = Singletons().Fresh<CEmitterManager>();
    ASSERT_NE(g_pActiveViewport, nullptr);
    auto pixel = [emitters](int32_t x, int32_t y) { return PostUIEffectTest::Pixel(emitters, x, y); };
    auto expectAt = PostUIEffectTest::ExpectAt;
    m_pDlg->SetRelativePos(100, 150);
    Click(Cell(1), 1);
    Bridge();
    const KPoint cell = Cell(1)->GetWindowPos();
    const uint32_t id = emitters->m_dwNextEmitterID;
    m_pDlg->SubmitAddPoint();
    KEmitterActor* effect = emitters->GetEmitterActor(id, false);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_strPackageName, KBasicString(u"UIEM01.006"));
    ASSERT_TRUE(pixel(cell.x + 25, cell.y + 25).NotEqual(pixel(cell.x + 25, 0)));
    expectAt(effect->m_Pos, pixel(cell.x + 25, cell.y + 25), "spawned over the cell");
    m_pDlg->SetRelativePos(300, 40);
    m_pDlg->OnMoved(300, 40);
    expectAt(effect->m_Pos, pixel(cell.x + 25 + 200, cell.y + 25 - 110), "moved with the window");
    // The effects hold the environment's resources: they end first.
    m_pDlg->DestroyAddPointEffects();
}

TEST_F(SkillTreeDlgTest, ResetAndEscapeGiveTheLevelsBackAndEscapeNeedsAnEnabledClose) {
    ASSERT_NE(TwoTalents(3), nullptr);
    struct Case {
        const char* name;
        int32_t closeState;
        bool viaEscape;
        bool hidden;
    };
    const Case cases[] = {
        {"reset button", eButtonState_Normal, false, false},
        {"Escape", eButtonState_Normal, true, true},
        {"Escape, close disabled", eButtonState_Disabled, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDlg->ShowWindow(eShow_Show, 0);
        Click(Cell(1), 1);
        ASSERT_EQ(m_pDlg->m_wNowRemainPoint, 2);
        m_pDlg->m_pCloseBtn->ForceButtonState(c.closeState);
        if (c.viaEscape) m_pDlg->OnCancel();
        else m_pDlg->OnCommand(eCmd_LClick, 2);
        EXPECT_EQ(m_pDlg->IsHidden(), c.hidden);
        const bool reset = c.hidden || !c.viaEscape;
        EXPECT_EQ(m_pDlg->m_wNowRemainPoint, reset ? 3 : 2);
        EXPECT_EQ(Cell(1)->m_byAddLv, reset ? 0 : 1);
        m_pDlg->ResetAddPoint(false);
    }
}

TEST_F(SkillTreeDlgTest, TheLearnedTalentUpdateRebuildsTheTree) {
    ASSERT_NE(TwoTalents(4), nullptr);
    Click(Cell(1), 1);
    // 38/0: a value byte, the points (payload 1), the count (2), then keys.
    CMessageWriter update;
    update.WriteU8(0);
    update.WriteU8(3);
    update.WriteU8(2);
    update.WriteU8(0);
    update.WriteU16(0x11);
    update.WriteU16(0x20);
    EXPECT_EQ(Dispatch(38, 0, update), 0);
    EXPECT_EQ(Cell(1)->GetLv(), 2);
    EXPECT_EQ(Cell(2)->GetLv(), 1);
    EXPECT_FALSE(Cell(2)->IsLocked());
    EXPECT_EQ(Cell(1)->m_byAddLv, 0);
    EXPECT_EQ(m_pDlg->m_wRemainPoint, 3);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 3);
}

// The test server keeps the learned talents: the submitted request comes
// back as the update, which the window shows.
TEST_F(SkillTreeDlgTest, TheServersAnswerToTheRequestRaisesTheTalents) {
    ASSERT_NE(TwoTalents(4), nullptr);
    testserver::SLearnedTalents server;
    server.byPoints = 4;
    const struct {
        std::vector<std::pair<uint16_t, int>> clicks;  // talent, plus clicks
        std::vector<uint16_t> keys;                    // learned after the answer
        uint8_t points;
    } rounds[] = {{{{1, 1}}, {0x10}, 3}, {{{1, 1}, {2, 2}}, {0x11, 0x21}, 0}};
    for (const auto& round : rounds) {
        for (const auto& [base, n] : round.clicks)
            for (int i = 0; i < n; ++i) Click(Cell(base), 1);
        Sent().Clear();
        m_pDlg->SubmitAddPoint();
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& m = Sent().Sent()[0];
        std::vector<uint8_t> request{m.route, 0, m.mainType, m.byCmdType};
        request.insert(request.end(), m.payload.begin(), m.payload.end());
        const std::vector<uint8_t> answer = testserver::SkillUpgradeAnswer(request, server);
        ASSERT_GE(answer.size(), 4u);
        EXPECT_EQ(answer[2], 38);
        EXPECT_EQ(answer[3], 0);
        EXPECT_EQ(server.keys, round.keys);
        EXPECT_EQ(server.byPoints, round.points);
        CMessageWriter payload;
        for (size_t i = 4; i < answer.size(); ++i) payload.WriteU8(answer[i]);
        EXPECT_EQ(Dispatch(38, 0, payload), 0);
        EXPECT_EQ(m_pDlg->m_wRemainPoint, round.points);
    }
    EXPECT_EQ(Cell(1)->GetLv(), 2);
    EXPECT_EQ(Cell(2)->GetLv(), 2);
    // A request cut short gets no answer.
    testserver::SLearnedTalents before = server;
    EXPECT_TRUE(testserver::SkillUpgradeAnswer({3, 0, 42, 7, 0, 0, 1, 0, 2, 0, 0x10}, server).empty());
    EXPECT_EQ(server.keys, before.keys);
}

TEST_F(SkillTreeDlgTest, ALayoutShortOfChildrenLogsAndSkipsTheAbsentOnes) {
    Square(0, 0, 0, Talent(1, 3));
    Learned(2, {});
    KLogCapture log;
    KOrvanSkillTreeDlg* dlg = Open(20);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(log.Contains(u"the layout gives 20 of 23 children"));
    EXPECT_EQ(dlg->m_pMarryFamiliarLabel, nullptr);
    EXPECT_EQ(dlg->m_pHelpBtn, nullptr);
    EXPECT_NO_THROW(dlg->SetNowMarryFamiliar(10));
    EXPECT_NO_THROW(dlg->OnSwitchHusbandWifeSkill());
    EXPECT_NO_THROW(dlg->RenderWindow(KPoint{0, 0}, 0));
    Click(Cell(1), 1);
    EXPECT_EQ(dlg->m_wNowRemainPoint, 1);
}

TEST_F(SkillTreeDlgTest, AChildOfAnotherClassIsLoggedAndLeftUnbound) {
    std::string layout = SkillTreeLayout();
    const std::string page = "Kind=\"KSkillTreePage\"";
    layout.replace(layout.find(page), page.size(), "Kind=\"KWindowBase\"");
    KLogCapture log;
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* dlg = static_cast<KOrvanSkillTreeDlg*>(dialogs[0]);
    EXPECT_EQ(dlg->m_pSkillTreePage, nullptr);
    EXPECT_TRUE(log.Contains(u"child 10 is of another class"));
    EXPECT_NO_THROW(dlg->RefreshInfo());
}

TEST_F(SkillTreeDlgTest, TheFamiliarityLabelTakesValuesUpToAThousand) {
    ASSERT_NE(TwoTalents(0), nullptr);
    SetUIStrings({{13092, u"Familiarity"}});
    auto* label = static_cast<KWindowBase*>(m_pDlg->m_pMarryFamiliarLabel);
    const struct {
        uint16_t value;
        const char16_t* text;
    } cases[] = {{1000, u"Familiarity : 1000/1000"}, {1001, u"Familiarity : 1000/1000"}, {0, u"Familiarity : 0/1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_pDlg->SetNowMarryFamiliar(c.value);
        EXPECT_EQ(label->GetStaticText(0).View(), c.text);
    }
    EXPECT_EQ(m_pDlg->m_wMarryFamiliar, 0);
}

TEST_F(SkillTreeDlgTest, TheShadeFadesByTheTickTimeAndOvershootsForOneFrame) {
    ASSERT_NE(TwoTalents(0), nullptr);
    m_pDlg->m_byShadeFade = 1;
    const struct {
        double dt;
        int32_t alpha;
        uint8_t fade;
    } in[] = {{0.1, 76, 1}, {0.2, 229, 1}, {0.1, 305, 1}, {0.1, 255, 0}};
    for (const auto& s : in) {
        m_pDlg->TickWindow(nullptr, s.dt);
        EXPECT_EQ(m_pDlg->m_nShadeAlpha, s.alpha);
        EXPECT_EQ(m_pDlg->m_byShadeFade, s.fade);
    }
    m_pDlg->m_byShadeFade = 2;
    m_pDlg->TickWindow(nullptr, 0.5);
    EXPECT_EQ(m_pDlg->m_nShadeAlpha, -127);
    m_pDlg->TickWindow(nullptr, 0.5);
    EXPECT_EQ(m_pDlg->m_nShadeAlpha, 0);
    EXPECT_EQ(m_pDlg->m_byShadeFade, 0);
}

TEST_F(SkillTreeDlgTest, TabsSwitchPagesAndTheirDecorations) {
    ASSERT_NE(TwoTalents(0), nullptr);
    EXPECT_EQ(m_pDlg->m_pSkillTreeTab->m_nButtonState, eButtonState_Pressed);
    m_pDlg->OnSwitchExtraSkillPage();
    EXPECT_EQ(m_pDlg->m_PageManager.GetCurrentPage(), m_pDlg->m_pExtraSkillPage);
    EXPECT_EQ(m_pDlg->m_pExtraSkillTab->m_nButtonState, eButtonState_Pressed);
    EXPECT_EQ(m_pDlg->m_pSkillTreeTab->m_nButtonState, eButtonState_Normal);
    EXPECT_TRUE(m_pDlg->m_pSubmitBtn->IsHidden());
    ASSERT_NE(m_pDlg->m_pTreeBackPic, nullptr);
    EXPECT_TRUE(m_pDlg->m_pTreeBackPic->IsHidden()) << "the extra page has no tree background";
    m_pDlg->OnSwitchHusbandWifeSkill();
    EXPECT_FALSE(m_pDlg->m_pMarryFamiliarLabel->IsHidden());
    EXPECT_FALSE(m_pDlg->m_pTreeBackPic->IsHidden());
    m_pDlg->OnSwitchExtraSkillPage();
    m_pDlg->OnSwitchSkillTreePage();
    EXPECT_FALSE(m_pDlg->m_pSubmitBtn->IsHidden());
    EXPECT_FALSE(m_pDlg->m_pTreeBackPic->IsHidden());
    EXPECT_TRUE(m_pDlg->m_pMarryFamiliarLabel->IsHidden());
}

// Into the cache, in this order: the title, body and tree back pictures,
// then (tree page) the career's name, centred at y 69 in size 16, and the
// remaining points at (width - 62, 71) in size 14, then the other children
// over them. The husband-and-wife page draws the tree back picture without
// the texts; the extra page neither.
TEST_F(SkillTreeDlgTest, TheCachePassDrawsTheBackPicturesThenTheTreeTextsThenTheOtherChildren) {
    ASSERT_NE(TwoTalents(3), nullptr);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pTitleBackPic, u"SKILL.TITLE"));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pBodyBackPic, u"SKILL.BODY"));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pTreeBackPic, u"SKILL.TREE"));
    ASSERT_NE(m_pDlg->m_pResetBtn, nullptr);
    m_pDlg->m_pResetBtn->AddStaticText(KBasicString(u"Reset"), 0, 0, KColor{255, 255, 255, 255},
                                       KColor{255, 255, 255, 255});
    m_pDlg->ShowWindow(eShow_Show, 0);
    struct Case {
        const char* name;
        void (KOrvanSkillTreeDlg::*open)();
        bool tree;   // the tree back picture
        bool texts;  // the career's name and the points
    };
    const Case cases[] = {
        {"the extra page", &KOrvanSkillTreeDlg::OnSwitchExtraSkillPage, false, false},
        {"the husband-and-wife page", &KOrvanSkillTreeDlg::OnSwitchHusbandWifeSkill, true, false},
        {"the tree page", &KOrvanSkillTreeDlg::OnSwitchSkillTreePage, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KOrvanSkillTreeDlg* dlg = m_pDlg;
        (dlg->*c.open)();
        m_pDlg->OnDirtyNotify();
        renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        const int64_t start = CallIndex(renderer, "SetRenderTarget"), end = CallIndex(renderer, "RestoreRenderTarget");
        const int64_t title = CallIndex(renderer, "DrawTileName", u"SKILL.TITLE");
        const int64_t body = CallIndex(renderer, "DrawTileName", u"SKILL.BODY");
        const int64_t tree = CallIndex(renderer, "DrawTileName", u"SKILL.TREE");
        const int64_t name = CallIndex(renderer, "DrawText", u"Swordsman");
        const int64_t points = CallIndex(renderer, "DrawText", u"3");
        const int64_t reset = CallIndex(renderer, "DrawText", u"Reset");
        ASSERT_GE(start, 0);
        EXPECT_GT(title, start);
        EXPECT_GT(body, title);
        EXPECT_LT(body, end);
        if (!c.tree) EXPECT_LT(tree, 0);
        if (!c.texts) {
            EXPECT_LT(name, 0);
            EXPECT_LT(points, 0);
        }
        if (c.tree) EXPECT_GT(tree, body);
        if (!c.texts) continue;
        ASSERT_GE(reset, 0) << "the reset button is a child of the tree page's";
        EXPECT_GT(name, tree) << "over the back pictures";
        EXPECT_GT(points, name);
        EXPECT_GT(reset, points) << "under the other children";
        EXPECT_LT(reset, end);
        const RecordingRenderInterface::Call& at = renderer.m_vecCalls[size_t(name)];
        const double width = double(int32_t(renderer.CalcTextWidth(u"Swordsman", 16, 0)));
        EXPECT_EQ(at.args[0], double(m_pDlg->m_nWidth / 2 - int32_t(width) / 2));
        EXPECT_EQ(at.args[1], 69.0);
        EXPECT_EQ(at.args[3], 2.0);
        EXPECT_EQ(at.args[5], 16.0);
        const RecordingRenderInterface::Call& left = renderer.m_vecCalls[size_t(points)];
        EXPECT_EQ(left.args[0], double(m_pDlg->m_nWidth - 62));
        EXPECT_EQ(left.args[1], 71.0);
        EXPECT_EQ(left.args[5], 14.0);
    }
}

// The window built again at another size (a career change, a learned-talent
// update) renders the back picture it renders only once ("BeCached") anew,
// at the new size, instead of stretching the picture of the old size.
TEST_F(SkillTreeDlgTest, ARebuiltTreeRendersItsOnceRenderedBackPictureAtTheNewSize) {
    ASSERT_NE(TwoTalents(3), nullptr);
    EngineTestRenderer renderer;
    ASSERT_TRUE(GiveBackPicture(m_pDlg, u"SKILL.BACK"));
    m_pDlg->m_bCached = 1;
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pDlg->m_pBackPicTexture, nullptr);
    EXPECT_EQ(TileExtent(renderer, u"SKILL.BACK").right, double(m_pDlg->m_nWidth));
    const int32_t oldWidth = m_pDlg->m_nWidth;
    Tree(14, 12);  // four columns more
    m_pDlg->ConstructTree();
    ASSERT_GT(m_pDlg->m_nWidth, oldWidth);
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const STileExtent extent = TileExtent(renderer, u"SKILL.BACK");
    EXPECT_EQ(extent.right, double(m_pDlg->m_nWidth));
    EXPECT_EQ(extent.bottom, double(m_pDlg->m_nHeight));
}

// The title and body back pictures are drawn into the cache in the window's
// alpha, not in an alpha of their own from the layout (one below the
// window's, one that ignores the window).
TEST_F(SkillTreeDlgTest, TheTitleAndBodyBackPicturesTakeTheWindowsAlpha) {
    ASSERT_NE(TwoTalents(3), nullptr);
    EngineTestRenderer renderer;
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pTitleBackPic, u"SKILL.TITLE"));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pBodyBackPic, u"SKILL.BODY"));
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->m_byAlphaMode = 2;
    m_pDlg->m_byAlphaLevel = 180;
    m_pDlg->m_bNeedCalculateAlpha = 1;
    m_pDlg->m_pTitleBackPic->m_byAlphaLevel = 100;
    m_pDlg->m_pBodyBackPic->m_byAlphaMode = 1;
    m_pDlg->OnDirtyNotify();
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    for (const char16_t* name : {u"SKILL.TITLE", u"SKILL.BODY"}) {
        const int64_t at = CallIndex(renderer, "DrawTileName", name);
        ASSERT_GE(at, 0);
        EXPECT_EQ(uint32_t(renderer.m_vecCalls[size_t(at)].args[9]) >> 24, 180u);
    }
}

// The tree page's two texts in the cache: the remaining points white while
// nothing is added and red (the window's alpha kept) once a point is; the
// career's name at x 40 in the English regions (3, 6, 7), centred elsewhere.
TEST_F(SkillTreeDlgTest, TheRemainingPointsTurnRedWhenAddedAndTheNameStartsAtFortyInEnglishRegions) {
    ASSERT_NE(TwoTalents(3), nullptr);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    m_pDlg->ShowWindow(eShow_Show, 0);
    const int32_t savedRegion = KSystemConfig::Instance()->m_nRegionNo;
    const struct {
        const char* name;
        int32_t region;
        int32_t added;
        bool red;
        bool left;
    } cases[] = {
        {"region 0, nothing added", 0, 0, false, false}, {"region 0, one added", 0, 1, true, false},
        {"region 2, two added", 2, 2, true, false},      {"region 3", 3, 0, false, true},
        {"region 6", 6, 1, true, true},                  {"region 7", 7, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        m_pDlg->ResetAddPoint(false);
        for (int32_t i = 0; i < c.added; ++i) Click(Cell(1), 1);
        m_pDlg->OnDirtyNotify();
        renderer.ClearCalls();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        const uint8_t alpha = m_pDlg->GetAlphaLevel(0);
        KBasicString shown;
        shown.sprintf(u"%d", 3 - c.added);
        const int64_t points = CallIndex(renderer, "DrawText", std::u16string(shown.View()));
        ASSERT_GE(points, 0);
        const KColor expected = c.red ? KColor(alpha, 255, 0, 0) : KColor(alpha, 255, 255, 255);
        EXPECT_EQ(renderer.m_vecCalls[size_t(points)].args[2], double(expected.ToARGB()));
        const int64_t name = CallIndex(renderer, "DrawText", u"Swordsman");
        ASSERT_GE(name, 0);
        const double width = double(int32_t(renderer.CalcTextWidth(u"Swordsman", 16, 0)));
        EXPECT_EQ(renderer.m_vecCalls[size_t(name)].args[0],
                  c.left ? 40.0 : double(m_pDlg->m_nWidth / 2 - int32_t(width) / 2));
        EXPECT_EQ(renderer.m_vecCalls[size_t(name)].args[2], double(KColor(alpha, 255, 255, 255).ToARGB()));
    }
    KSystemConfig::Instance()->m_nRegionNo = savedRegion;
    m_pDlg->ResetAddPoint(false);
}

// The shade over the window: drawn live after the cache picture at (x + 10,
// y + 10), 20 pixels smaller than the window, with the alpha nearest to the
// fade value / 255 x 80; without the level selector only while the fade
// value is above 0; with the selector open also before the fade has begun
// (a tile of alpha 0 leaves no draw), and the selector drawn after it, on
// top.
TEST_F(SkillTreeDlgTest, TheShadeLiesOverTheWindowAndUnderAnOpenLevelSelector) {
    ASSERT_NE(TwoTalents(3), nullptr);
    ASSERT_NE(m_pDlg->m_pShadePic, nullptr);
    ASSERT_NE(m_pDlg->m_pSkillLvSelector, nullptr);
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pShadePic, u"SKILL.SHADE"));
    ASSERT_TRUE(GiveBackPicture(m_pDlg->m_pSkillLvSelector, u"SEL.BACK", 64, 46));
    m_pDlg->ShowWindow(eShow_Show, 0);
    const KPoint origin{100, 200};
    const struct {
        const char* name;
        int32_t fade;
        bool selector;
        bool shade;
        int32_t alpha;
    } cases[] = {
        {"no fade, no selector", 0, false, false, 0},  {"full fade", 255, false, true, 80},
        {"half fade", 128, false, true, 40},           {"overshoot", 305, false, true, 80},
        {"selector open, no fade yet", 0, true, false, 0}, {"selector open, fading", 64, true, true, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDlg->m_nShadeAlpha = c.fade;
        m_pDlg->m_pSkillLvSelector->ShowWindow(c.selector ? eShow_Show : eShow_Hide, 0);
        EngineTestRenderer renderer;
        m_pDlg->RenderWindow(origin, 0);
        const double x = origin.x + m_pDlg->m_nX, y = origin.y + m_pDlg->m_nY;
        const int64_t cache = CallIndex(renderer, "DrawTileTexture");
        const int64_t shade = CallIndex(renderer, "DrawTileName", u"SKILL.SHADE");
        const int64_t back = CallIndex(renderer, "DrawTileName", u"SEL.BACK");
        ASSERT_GE(cache, 0);
        EXPECT_EQ(back >= 0, c.selector);
        if (!c.shade) {
            EXPECT_LT(shade, 0);
            continue;
        }
        ASSERT_GE(shade, 0);
        EXPECT_GT(shade, cache) << "over the window";
        if (c.selector) EXPECT_GT(back, shade) << "the selector on top";
        EXPECT_TRUE(DrewTileAt(renderer, u"SKILL.SHADE", x + 10, y + 10));
        const STileExtent extent = TileExtent(renderer, u"SKILL.SHADE");
        EXPECT_DOUBLE_EQ(extent.right, x + 10 + m_pDlg->m_nWidth - 20);
        EXPECT_DOUBLE_EQ(extent.bottom, y + 10 + m_pDlg->m_nHeight - 20);
        const double colour = renderer.m_vecCalls[size_t(shade)].args[9];
        EXPECT_EQ(uint32_t(colour) >> 24, uint32_t(c.alpha));
    }
    m_pDlg->m_pSkillLvSelector->ShowWindow(eShow_Hide, 0);
    m_pDlg->m_nShadeAlpha = 0;
}

// A level icon used from the window (command 8, skill id << 16 | level)
// asks the player for that skill's use when the skill's limits allow it:
// no use for a right click, an unknown skill or a skill refused by its
// limits (one that needs the fight state outside a fight).
TEST_F(SkillTreeDlgTest, AUsedLinkAsksForTheSkillOnlyWhenItsLimitsAllowIt) {
    ASSERT_NE(TwoTalents(0), nullptr);
    auto skill = [&](uint16_t id, uint8_t level, uint16_t costFlag, uint8_t restrict) {
        auto* s = new SSkillAttr;
        s->wSkillID = id;
        s->byLev = level;
        s->wCostFlag = costFlag;
        s->byRestrictKind = restrict;
        m_pSkills->m_mapSkill.InsertUniqueResize(s->GetKey(), s);
    };
    skill(300, 2, 0, 0);
    skill(301, 1, 0x20, 1);  // only while fighting
    const struct {
        const char* name;
        uint32_t event;
        uint16_t id;
        uint8_t level;
        bool used;
    } cases[] = {
        {"a usable skill", eCmd_LClick, 300, 2, true},
        {"a right click", eCmd_RClick, 300, 2, false},
        {"a level without record", eCmd_LClick, 300, 3, false},
        {"refused by its limits", eCmd_LClick, 301, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVector<SItemSkillUse>& uses = m_Player.ItemState().m_vecItemSkillUse;
        uses.Resize(0);
        m_pDlg->OnCommand((8u << 16) | c.event, intptr_t((uint32_t(c.id) << 16) | c.level));
        if (!c.used) {
            EXPECT_TRUE(uses.IsEmpty());
            continue;
        }
        ASSERT_EQ(uses.Count(), 1);
        EXPECT_EQ(uses[0], (SItemSkillUse{c.id, c.level, -1}));
    }
    m_Player.ItemState().m_vecItemSkillUse.Resize(0);
}

// Shown outside point reduction, the window pops the guide tips of the two
// game-function flags the player has not yet set: flag 35 (tip key 65030)
// and flag 36 (tip key 65031).
TEST_F(SkillTreeDlgTest, ShowingTheWindowPopsTheGuideTipsOfTheFlagsNotYetSet) {
    ASSERT_EQ(m_Player.CreateUnfixDBData(), 0);  // with the game-function flags
    ASSERT_NE(TwoTalents(0), nullptr);
    const std::string guideLayout =
        R"(<Layout><Dialog Class="KOrvanGuideTipDlg" Width="1024" Height="768">)"
        R"(<Child Kind="KTipInfo" X="681" Y="260" Width="330" Height="240" Hidden="1">)"
        R"(<Child Kind="KButton" X="304" Y="6" Width="20" Height="20"/>)"
        R"(<Child Kind="KButton" X="230" Y="208" Width="88" Height="24"/>)"
        R"(<Child Kind="KOrvanTextImageViewer" X="10" Y="34" Width="310" Height="168"/>)"
        R"(</Child></Dialog></Layout>)";
    const struct {
        const char* name;
        bool flag35, flag36;
        std::set<int32_t> tips;
    } cases[] = {
        {"neither flag", false, false, {65030, 65031}},
        {"flag 35 set", true, false, {65031}},
        {"flag 36 set", false, true, {65030}},
        {"both set", true, true, {}},
    };
    const std::vector<KDialogBase*> loaded = LoadLayoutText(UI().Manager(), guideLayout);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_TRUE(loaded[0]->IsKindOf(KRUNTIME_CLASS(KOrvanGuideTipDlg)));
    auto* guide = static_cast<KOrvanGuideTipDlg*>(loaded[0]);
    ValueScope<KOrvanGuideTipDlg*> scope(KOrvansWindowManager::s_pGuideTipDlg, guide);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& tip : guide->m_vecTipButtons) guide->DelClientWindow(tip.m_pButton);
        guide->m_vecTipButtons.clear();
        ASSERT_EQ(m_Player.SetGameFunctionFlag(0, 35, c.flag35 ? 1 : 0), 0);
        ASSERT_EQ(m_Player.SetGameFunctionFlag(0, 36, c.flag36 ? 1 : 0), 0);
        m_pDlg->ShowWindow(eShow_Hide, 0);
        m_pDlg->ShowWindow(eShow_Show, 0);
        std::set<int32_t> tips;
        for (const auto& tip : guide->m_vecTipButtons) tips.insert(tip.m_pData->m_nHelpStringID);
        EXPECT_EQ(tips, c.tips);
    }
    m_pDlg->ShowWindow(eShow_Hide, 0);
}

TEST_F(SkillTreeDlgTest, AnUnmarriedPlayerDoesNotSeeTheHusbandWifeTab) {
    Switches().Set(FO_ENABLESWEETHEART, 1);
    CMarriageManager* marriage = Singletons().Fresh<CMarriageManager>();
    ASSERT_NE(TwoTalents(0), nullptr);
    m_pDlg->OnSwitchHusbandWifeSkill();
    m_pDlg->ShowWindow(eShow_Hide, 0);
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(m_pDlg->m_pHusbandWifeTab->IsHidden());
    EXPECT_EQ(m_pDlg->m_PageManager.GetCurrentPage(), m_pDlg->m_pSkillTreePage);
    marriage->m_nMarriageState = 3;
    m_pDlg->ShowWindow(eShow_Hide, 0);
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(m_pDlg->m_pHusbandWifeTab->IsHidden());
}

// ---- point reduction ----

class PointReductionTest : public SkillTreeDlgTest {
protected:
    static constexpr uint32_t kItem = 5001;
    PointReductionTest() {
        CItemFunctionManager* functions = Singletons().Fresh<CItemFunctionManager>();
        auto* record = new SITEMFUNATTR;
        record->wItemFuncID = KOrvanSkillTreeDlg::kReductionFuncType;
        record->vecItemID.PushBack(5000);
        record->vecItemID.PushBack(kItem);
        EXPECT_TRUE(functions->TakeFunctionRecord(record));
    }
};

TEST_F(PointReductionTest, OneLearnedLevelIsChosenAndSentWhenTheItemIsHeld) {
    // Talent 1 at level 2, talent 2 (needs 1 at 1) at level 1.
    ASSERT_NE(TwoTalents(0, {0x11, 0x20}), nullptr);
    SetUIStrings({{2333, u"Give back"}});
    m_pDlg->m_pResetBtn->AddStaticText(KBasicString(u"Reset"), 0, 0, KColor(255, 255, 255, 255), KColor(255, 255, 255, 255));
    m_Player.GetItemAreaMain()->PutItem(3, kItem, 1);
    m_pDlg->ShowPointReductionUI();
    EXPECT_EQ(m_pDlg->m_bPointReduction, 1);
    EXPECT_EQ(m_pDlg->m_pResetBtn->GetStaticText(0).View(), u"Give back");
    // Talent 1 may give a level back (its child needs only level 1 of 2);
    // talent 2 has no child.
    EXPECT_EQ(Cell(1)->m_pSubBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(Cell(2)->m_pSubBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(Cell(1)->m_pAddBtn->m_nButtonState, eButtonState_Disabled);
    Click(Cell(1), 0);
    EXPECT_EQ(m_pDlg->m_wReductionKey, 0x11);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 1);
    EXPECT_EQ(Cell(2)->m_pSubBtn->m_nButtonState, eButtonState_Disabled) << "one level only";
    Bridge();
    m_pDlg->OnCommand(eCmd_LClick, 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& m = Sent().Sent()[0];
    EXPECT_EQ(m.route, 3);
    EXPECT_EQ(m.mainType, 42);
    EXPECT_EQ(m.byCmdType, 11);
    EXPECT_EQ(m.payload, Bytes({0x11, 0, 0, 0}));
    // Hiding ends the mode, restores the caption and tells the server the
    // service is over (50/8 with 21 and 39: the player is alive).
    Sent().Clear();
    m_pDlg->ClosePointReductionUI();
    EXPECT_EQ(m_pDlg->m_bPointReduction, 0);
    EXPECT_EQ(m_pDlg->m_pResetBtn->GetStaticText(0).View(), u"Reset");
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 8, {0, 0, 21, 39}}}));
    // A second close outside the mode sends nothing.
    Sent().Clear();
    m_pDlg->ClosePointReductionUI();
    EXPECT_TRUE(Sent().Sent().empty());
}

// The server opens point reduction with item-mall result 38 and ends it
// with 39.
TEST_F(PointReductionTest, TheServiceResultsOpenAndCloseIt) {
    ASSERT_NE(TwoTalents(0, {0x11}), nullptr);
    auto result = [&](uint8_t kind) {
        std::vector<uint8_t> bytes(16, 0);
        bytes[8] = kind;
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Player.S2CIBUseResult(reader);
    };
    ASSERT_EQ(KOrvanSkillTreeDlg::Find(), m_pDlg);
    EXPECT_EQ(result(38), 0);
    EXPECT_EQ(m_pDlg->m_bPointReduction, 1);
    Bridge();
    Sent().Clear();
    EXPECT_EQ(result(39), 0);
    EXPECT_EQ(m_pDlg->m_bPointReduction, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 8, {0, 0, 21, 39}}}));
}

TEST_F(PointReductionTest, WithoutTheItemTheGameMessageShowsAndNothingIsSent) {
    ASSERT_NE(TwoTalents(0, {0x11}), nullptr);
    m_pDlg->ShowPointReductionUI();
    Click(Cell(1), 0);
    Bridge();
    m_pDlg->SubmitAddPoint();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nButtonState, eButtonState_Disabled);
}

// A dead player's submit does nothing in point reduction as in the normal
// mode: no request, the buttons as they were.
TEST_F(PointReductionTest, ADeadPlayersSubmitSendsNothing) {
    ASSERT_NE(TwoTalents(0, {0x11}), nullptr);
    m_Player.GetItemAreaMain()->PutItem(3, kItem, 1);
    auto* controller = new KPlayerController;
    controller->SetPawn(&m_Player);
    m_Player.SetController(controller);
    m_pDlg->ShowPointReductionUI();
    Click(Cell(1), 0);
    ASSERT_EQ(m_pDlg->m_wReductionKey, 0x11);
    controller->SetCurrentState(EPS_Die, 0, 0.0f);
    ASSERT_EQ(m_Player.IsDead(), 1);
    Bridge();
    m_pDlg->SubmitAddPoint();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nButtonState, eButtonState_Normal);
    controller->SetCurrentState(EPS_Stand, 0, 0.0f);
    m_pDlg->SubmitAddPoint();
    ASSERT_EQ(Sent().Sent().size(), 1u) << "alive again, the choice is sent";
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 11);
}

TEST_F(PointReductionTest, AMinusIsOfferedOnlyWhereNoLearnedChildNeedsTheLevel) {
    struct Case {
        const char* name;
        std::vector<uint16_t> learned;
        bool rootMay;
    };
    // Talent 2 needs talent 1 at level 1.
    const Case cases[] = {
        {"child needs less", {0x11, 0x20}, true},
        {"child needs the level", {0x10, 0x20}, false},
        {"child not learned", {0x10}, true},
        {"root not learned", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_pTree) m_pTree->vecCell.Resize(0);
        Singletons().Fresh<CTalentManager>();
        m_pTalents = CTalentManager::Instance();
        ASSERT_NE(TwoTalents(0, c.learned), nullptr);
        m_pDlg->ShowPointReductionUI();
        EXPECT_EQ(Cell(1)->m_pSubBtn->m_nButtonState == eButtonState_Normal, c.rootMay);
        m_pDlg->ClosePointReductionUI();
        UI().Manager()->DestroyKDialog(m_pDlg);
        m_pDlg = nullptr;
    }
}

}  // namespace
