// The tutorial's attribute sheet: costs by added points from the 123 free
// points, refunds, the snapshot of confirm, the free points' colour, the
// level-1 bars; showing again; indexes out of range; no tutorial player;
// the derived rows from the preview and the equipment's bonus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "ValueScope.h"
#include "base/PvpHooks.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/KTutorialStatePage.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

class TutorialStatePageTest : public GameTestFixture {
protected:
    TutorialStatePageTest() {
        m_pPlayer->CreateUnfixDBData();
        CTutorialManager::Instance()->SetPlayer(m_pPlayer.get());
        UI();
        m_pPage = dynamic_cast<KTutorialStatePage*>(KObject::CreateObject(u"KTutorialStatePage"));
        if (m_pPage) m_pPage->InitWindow();
    }
    ~TutorialStatePageTest() override {
        if (m_pPage) m_pPage->Destroy();
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->SetPlayer(nullptr);
    }
    void Add(int32_t index, int32_t times = 1) {
        for (int32_t n = 0; n < times; ++n) m_pPage->TweakPoint(KStatePage::eSub_Plus, index);
    }
    void Remove(int32_t index) { m_pPage->TweakPoint(KStatePage::eSub_Minus, index); }
    void Confirm() { m_pPage->TweakPoint(KStatePage::eSub_Confirm, 0); }

    std::unique_ptr<KPlayerBase> m_pPlayer{new KPlayerBase()};
    KTutorialStatePage* m_pPage = nullptr;
};

TEST_F(TutorialStatePageTest, PointsCostByTheBlockOfTenAndAnAttributeTakesAtMost44) {
    ASSERT_NE(m_pPage, nullptr);
    EXPECT_EQ(m_pPage->FreePoints(), 123);
    // The free points before each of the first 50 points of one attribute.
    struct Step {
        int32_t added;      // after this many points
        int32_t free;       // the free points left
        int32_t nextCost;
    } const steps[] = {{1, 122, 1}, {10, 113, 2}, {11, 111, 2}, {20, 93, 3},
                       {30, 63, 4}, {40, 23, 5}, {44, 3, 5}};
    int32_t added = 0;
    for (const Step& s : steps) {
        Add(0, s.added - added);
        added = s.added;
        EXPECT_EQ(m_pPage->Added(0), s.added);
        EXPECT_EQ(m_pPage->FreePoints(), s.free) << s.added;
        EXPECT_EQ(m_pPage->m_anCost[0], s.nextCost);
        EXPECT_EQ(m_pPage->m_astrCost[0].View(), std::u16string_view(std::u16string(1, char16_t(u'0' + s.nextCost))));
    }
    // The 45th point costs 5 and 3 are left: refused.
    Add(0);
    EXPECT_EQ(m_pPage->Added(0), 44);
    EXPECT_EQ(m_pPage->FreePoints(), 3);
    // Three cheap points elsewhere still fit.
    Add(1, 3);
    EXPECT_EQ(m_pPage->Added(1), 3);
    EXPECT_EQ(m_pPage->FreePoints(), 0);
    // Past the table the rule goes on: 200 added points cost 21 a point.
    EXPECT_EQ(KStatePage::CostOf(199), 20);
    EXPECT_EQ(KStatePage::CostOf(200), 21);
}

TEST_F(TutorialStatePageTest, TakingBackGivesBackWhatThePointCost) {
    struct Case {
        int32_t added;     // points added first
        int32_t refund;    // what the last one gives back
    } const cases[] = {{1, 1}, {10, 1}, {11, 2}, {21, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        m_pPage->OnShowWindow(0);
        m_pPage->UpdateRenderString(1);  // back to the snapshot: nothing added
        ASSERT_EQ(m_pPage->Added(2), 0);
        const int32_t before = m_pPage->FreePoints();
        Add(2, c.added);
        const int32_t spent = before - m_pPage->FreePoints();
        Remove(2);
        EXPECT_EQ(m_pPage->Added(2), c.added - 1);
        EXPECT_EQ(before - m_pPage->FreePoints(), spent - c.refund);
        // Adding it again costs what it gave back: no point is made.
        Add(2);
        EXPECT_EQ(before - m_pPage->FreePoints(), spent);
    }
    // Nothing to take back, or no such attribute: nothing changes.
    m_pPage->UpdateRenderString(1);
    const int32_t free = m_pPage->FreePoints();
    for (int32_t index : {3, -1, 5, 99}) Remove(index);
    for (int32_t index : {-1, 5, 1 << 20}) Add(index);
    EXPECT_EQ(m_pPage->FreePoints(), free);
    EXPECT_EQ(m_pPage->OnCommand((KStatePage::eSub_Plus << 16) | 3u, 0), 0);  // not a left click
    EXPECT_EQ(m_pPage->Added(0), 0);
}

TEST_F(TutorialStatePageTest, ConfirmTakesASnapshotAndTheColoursFollowIt) {
    const uint32_t green = KStatePage::kLightGreen, modified = m_pPage->m_dwModifyColour;
    EXPECT_EQ(m_pPage->m_aShown[0].colour, green);
    Add(1, 3);
    EXPECT_EQ(m_pPage->m_aShown[0].colour, modified);
    EXPECT_EQ(m_pPage->m_aShown[0].text.View(), u"120");
    Confirm();
    EXPECT_EQ(m_pPage->m_aShown[0].colour, green);
    EXPECT_EQ(m_pPage->m_wSavedFree, 120);
    EXPECT_EQ(m_pPage->m_anSaved[1], 3);
    // Reset goes back to the snapshot, not to nothing.
    Add(1, 2);
    m_pPage->UpdateRenderString(1);
    EXPECT_EQ(m_pPage->FreePoints(), 120);
    EXPECT_EQ(m_pPage->Added(1), 0);
    // Showing the page gives back the free points, keeps the added ones.
    Add(4, 4);
    m_pPage->OnShowWindow(0);
    m_pPage->OnShowWindow(1);
    EXPECT_EQ(m_pPage->FreePoints(), 123);
    EXPECT_EQ(m_pPage->Added(4), 4);
    EXPECT_EQ(m_pPage->m_aShown[0].colour, green);
}

TEST_F(TutorialStatePageTest, BarsAreALevelOneCharactersAndTheExperienceIsFixed) {
    // No career rows: the attributes are only the added points.
    struct Case {
        int32_t con, spr;
        int32_t maxHp, maxMp;
    } const cases[] = {{0, 0, -70, 15}, {3, 2, 140, 85}, {10, 10, 630, 365}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.con);
        m_pPage->UpdateRenderString(1);
        m_pPage->m_wSavedFree = KTutorialStatePage::kFreePoints;
        m_pPage->UpdateRenderString(1);
        Add(1, c.con);
        Add(2, c.spr);
        EXPECT_EQ(m_pPage->m_anGauge[4], c.maxHp);
        EXPECT_EQ(m_pPage->m_anGauge[5], c.maxMp);
    }
    EXPECT_EQ(m_pPage->m_astrGauge[2].View(), u"600");
    EXPECT_EQ(m_pPage->m_astrGauge[6].View(), u"1000");
    EXPECT_EQ(m_pPage->m_astrPercent[0].View(), u"60.00%");
    EXPECT_EQ(m_pPage->m_astrPercent[1].View(), u"50.00%");
    // Without a tutorial player the sheet still counts and draws nothing of one.
    CTutorialManager::Instance()->SetPlayer(nullptr);
    m_pPage->UpdateRenderString(1);
    Add(0);
    EXPECT_EQ(m_pPage->m_anGauge[0], 0);
    EXPECT_EQ(m_pPage->Added(0), 1);
}

// A derived row: the preview's value in its scale, the base under it the
// preview less the bonus, the bonus text with its sign (and "%" for the
// percent rows); rows 10 and 15 stay empty.
TEST_F(TutorialStatePageTest, DerivedRowsShowThePreviewItsBaseAndTheEquipmentBonus) {
    ASSERT_NE(m_pPage, nullptr);
    enum Scale { kOne, kEight, kTenth, kDivTen };
    struct Row {
        int32_t row, type;
        Scale scale;
        int32_t bonus;
        const char16_t* bonusText;  // null: the row stays empty
        uint32_t shownColour;       // 0: not checked
    } const rows[] = {
        {6, 2, kOne, 5, u"+5", KStatePage::kGreen},      {7, 3, kEight, -2, u"-16", KStatePage::kRed},
        {8, 18, kTenth, 13, u"+1.3", 0},                 {9, 19, kTenth, 0, u"", 0},
        {10, 57, kTenth, 40, nullptr, 0},                {11, 4, kOne, 0, u"", KStatePage::kYellow},
        {15, 58, kTenth, 40, nullptr, 0},                {16, 46, kTenth, 20, u"+2.0%", 0},
        {17, 20, kDivTen, 30, u"+3%", 0},                {22, 39, kDivTen, -20, u"-2", 0},
        {32, 41, kDivTen, -10, u"-1", 0},
    };
    m_pPlayer->m_BaseConst = SConstSet{};
    m_pPlayer->m_TotalConst = SConstSet{};
    for (const Row& r : rows) {
        if (r.type < SConstSet::kWideTypes) m_pPlayer->m_TotalConst.m_nValue[r.type] = r.bonus;
        else m_pPlayer->m_TotalConst.m_sValue[r.type - SConstSet::kFirstNarrowType] = int16_t(r.bonus);
    }
    m_pPage->UpdateRenderString(1);
    // The preview the page asks for: no career rows and nothing added.
    SConstSet preview;
    int32_t maxHp = 0, maxMp = 0;
    m_pPlayer->CalcPreviewConst(SConstPoint{}, preview, maxHp, maxMp);
    auto text = [](Scale scale, int32_t v) {
        KBasicString t;
        switch (scale) {
            case kOne: t.sprintf(u"%d", v); break;
            case kEight: t.sprintf(u"%d", v * 8); break;
            case kTenth: t.sprintf(u"%1.1f", double(float(v) * 0.1f)); break;
            case kDivTen: t.sprintf(u"%d", v / 10); break;
        }
        return std::u16string(t.View());
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        const KStatePage::SText& shown = m_pPage->m_aShown[r.row];
        if (!r.bonusText) {
            EXPECT_TRUE(shown.text.IsEmpty());
            EXPECT_TRUE(m_pPage->m_aBase[r.row].text.IsEmpty());
            EXPECT_TRUE(m_pPage->m_aBonus[r.row].text.IsEmpty());
            continue;
        }
        const int32_t p = preview.GetValue(r.type);
        EXPECT_EQ(std::u16string(shown.text.View()), text(r.scale, p));
        EXPECT_EQ(std::u16string(m_pPage->m_aBase[r.row].text.View()), text(r.scale, p - r.bonus));
        EXPECT_EQ(std::u16string(m_pPage->m_aBonus[r.row].text.View()), std::u16string(r.bonusText));
        EXPECT_EQ(m_pPage->m_aBase[r.row].colour, KStatePage::kYellow);
        if (r.shownColour) EXPECT_EQ(shown.colour, r.shownColour);
    }
    // Without a tutorial player the rows stay empty.
    CTutorialManager::Instance()->SetPlayer(nullptr);
    m_pPage->UpdateRenderString(0);
    for (const Row& r : rows) EXPECT_TRUE(m_pPage->m_aShown[r.row].text.IsEmpty()) << r.row;
}

}  // namespace

#include "tutorial/KTutorialMiscellaneousPage.h"

namespace {

// The sheet's own values are the tutorial player's, at the tutorial
// sheet's places: its MP potential level right-aligned to x 163 at y 136 in
// light green, and while PvP is on its PvP value right-aligned to x 277 at
// y 39 (green from 0, red below) with the marker moved by the value. The
// main player's values and the game sheet's places are not drawn.
TEST_F(TutorialStatePageTest, DrawsTheTutorialPlayersLevelAndPvpValueAtItsPlaces) {
    ASSERT_NE(m_pPage, nullptr);
    KPlayerBase main;
    main.m_byHPPotentialLev = 91;
    main.m_byMPPotentialLev = 92;
    main.m_byGeneralPotentialLev = 93;
    main.m_wPVPInfo = uint16_t(int16_t(4444));
    ValueScope<KPlayerBase*> mainPlayer(KPlayerBase::s_pMainPlayer, &main);
    m_pPlayer->m_byMPPotentialLev = 7;
    KWindowBase* marker = m_pPage->AddClientWindow(u"KWindowBase", 0, 0, 4, 4, 0, 1);
    ASSERT_NE(marker, nullptr);
    m_pPage->m_pPrestigeMarker = marker;
    m_pPage->MoveTo(20, 30, 0);
    EngineTestRenderer renderer;
    auto texts = [&renderer]() {
        std::vector<RecordingRenderInterface::Call> out;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawText"))
            if (!call.text.empty() && call.text != u"/") out.push_back(call);
        return out;
    };
    auto find = [](const std::vector<RecordingRenderInterface::Call>& calls, const std::u16string& text) {
        for (const RecordingRenderInterface::Call& call : calls)
            if (call.text == text) return call;
        return RecordingRenderInterface::Call{};
    };
    const uint8_t alpha = m_pPage->GetAlphaLevel(0);
    const struct {
        int16_t value;
        bool pvp;
        uint32_t colour;
        int32_t markerX;
    } cases[] = {{-300, true, KStatePage::kRed, (-300 + 10000) * 82 / 20000 + 170},
                 {250, true, KStatePage::kGreen, (250 + 10000) * 82 / 20000 + 170},
                 {250, false, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_pPlayer->m_wPVPInfo = uint16_t(c.value);
        marker->MoveToX(0, 0);
        ValueScope<bool (*)()> pvp(SPvpHooks::s_pfnPvpSwitchOn,
                                   c.pvp ? +[]() { return true; } : +[]() { return false; });
        renderer.ClearCalls();
        m_pPage->RenderWindow(KPoint{0, 0}, 1);
        const std::vector<RecordingRenderInterface::Call> drawn = texts();
        const RecordingRenderInterface::Call level = find(drawn, u"7");
        ASSERT_EQ(level.args.size(), 6u);
        EXPECT_EQ(level.args[0], 20 + 163);
        EXPECT_EQ(level.args[1], 30 + 136);
        EXPECT_EQ(level.args[2], double(TipColor(KStatePage::kLightGreen).ToARGB()));
        for (const char16_t* foreign : {u"91", u"92", u"93", u"4444"}) EXPECT_TRUE(find(drawn, foreign).name.empty());
        KBasicString number;
        number.sprintf(u"%d", int32_t(c.value));
        const RecordingRenderInterface::Call value = find(drawn, std::u16string(number.c_str()));
        if (!c.pvp) {
            EXPECT_TRUE(value.name.empty());
            EXPECT_EQ(marker->m_nX, 0);
            continue;
        }
        ASSERT_EQ(value.args.size(), 6u);
        EXPECT_EQ(value.args[0], 20 + 277);
        EXPECT_EQ(value.args[1], 30 + 39);
        KColor colour = TipColor(c.colour);
        colour.a = alpha;
        EXPECT_EQ(value.args[2], double(colour.ToARGB()));
        EXPECT_EQ(marker->m_nX, c.markerX);
    }
}

TEST_F(TutorialStatePageTest, MiscellaneousPageListsWithoutTheStallEntryAndSelectsNothing) {
    auto* page = dynamic_cast<KTutorialMiscellaneousPage*>(KObject::CreateObject(u"KTutorialMiscellaneousPage"));
    ASSERT_NE(page, nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        KWindowBase* line = page->AddClientWindow(u"KMiscSubLine", 0, 20 * i, 200, 18, 0, 1);
        line->AddClientWindow(u"KItemPicture", 0, 0, 16, 16, 0, 1);
        line->InitWindow();
        page->m_apLine[i] = dynamic_cast<KMiscSubLine*>(line);
        ASSERT_NE(page->m_apLine[i], nullptr);
    }
    page->m_vecEntries = {{0, 1, KBasicString(u"Record")}, {1, 3, KBasicString(u"Stall")},
                          {2, 0, KBasicString(u"Later")}, {0, 2, KBasicString(u"More")}};
    struct Case {
        int32_t first;
        std::vector<int32_t> shownLines;  // line indexes shown
    } const cases[] = {{0, {0, 2, 3}}, {1, {1, 2}}, {3, {0}}, {4, {}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        page->OnScrollBarNotify(c.first);
        EXPECT_EQ(page->m_nFirstVisible, c.first);
        page->UpdateSubLineData();
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < 4; ++i)
            if (!page->m_apLine[i]->IsHidden()) shown.push_back(i);
        EXPECT_EQ(shown, c.shownLines);
    }
    // Nothing can be selected, and showing refreshes nothing.
    page->m_nSelected = -1;
    EXPECT_EQ(page->OnCommand(32, 1), 0);
    EXPECT_EQ(page->m_nSelected, -1);
    page->m_vecEntries.push_back({7, 0, KBasicString(u"odd")});
    page->OnScrollBarNotify(4);
    page->UpdateSubLineData();  // an unknown type ends the list
    EXPECT_TRUE(page->m_apLine[0]->IsHidden());
    page->Destroy();
}

}  // namespace
