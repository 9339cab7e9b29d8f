// The NPC record window: the list of a warp NPC's records (four of six, the
// scroll range and the wheel), captions padded by region, the needs-flag,
// the choice by function (at once, or through the answer box of code 13),
// the revive-point box (code 5), Escape's one end request, item mode and
// an NPC that went away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../npc/NpcWindowsTestSupport.h"
#include "../pawn/WalkFixture.h"
#include "BackPictureTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "ui/KSpellTileFun.h"
#include "world/WarpRecordManager.h"

// A child whose drawing or showing fails, for the guards of the window's
// drawing and showing.
class KRecordTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRecordTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    void RenderWindow(const KPoint&, int32_t) override { throw u"child failed"; }
    int OnShowWindow(int32_t shown) override {
        if (shown) throw u"child failed";
        return 0;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KRecordTestFailingWindow, KWindowBase, 0)

namespace {

constexpr uint64_t ReckNpcId = 0x0807060504030201ull;
const std::vector<uint8_t> ReckNpcIdBytes = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int32_t ReckAnswerYes = 8;
constexpr int32_t ReckAnswerNo = 16;

bool RecNpcInView(uint32_t low, uint32_t high, CWarpRecordManager::SNPCView& out) {
    if ((uint64_t(high) << 32 | low) != ReckNpcId) return false;
    out.bIsNPC = 1;
    out.bIsFunctionNPC = 1;
    out.nNpcID = 20;
    return true;
}

class NpcRecordWindowTest : public WalkFixture {
public:
    ~NpcRecordWindowTest() noexcept override {}

protected:
    void SetUp() override {
        WalkFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pMaps = Singletons().Fresh<CMapManager>();
        const char16_t* names[] = {u"Ash", u"Stone Pass", u"Reed", u"Mire", u"Dune", u"Frost"};
        for (uint32_t k = 0; k < 6; ++k) {
            auto* map = new SMapData;
            map->m_dwMapID = (k + 1) * 10000;
            map->m_strMapName = names[k];
            map->m_bOnShelf = 1;
            m_pMaps->m_vecMapData.PushBack(map);
        }
        m_pRecords = Singletons().Fresh<CWarpRecordManager>();
        auto add = [this](uint16_t npc, std::vector<SWarpRecordEntry> entries) {
            auto* record = new SWARPRECORDDATA;
            record->wNpcID = npc;
            for (const SWarpRecordEntry& e : entries) record->vecEntry.PushBack(new SWarpRecordEntry(e));
            m_pRecords->m_vecWarpRecord.PushBack(record);
        };
        add(0, {{101, 10, 0}, {201, 20, 1}, {301, 30, 0}});
        add(20, {{101, 100, 0}, {201, 0, 1}, {301, 300, 0}, {401, 400, 0}, {501, 500, 0}, {601, 600, 0}});
        m_Find = CWarpRecordManager::s_pfnFindNPC;
        CWarpRecordManager::s_pfnFindNPC = &RecNpcInView;
        m_pMenu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 1, 1));
        ASSERT_NE(m_pMenu, nullptr);
        m_pNpc = new KNPCBase;
        m_pNpc->m_bDestroyed = 0;
        m_pNpc->SetupProperties();
        m_pNpc->m_nObjectID = int64_t(ReckNpcId);
        m_pNpc->m_nNPCID = 20;
        Bridge().BindKActor(uint32_t(ReckNpcId), uint32_t(ReckNpcId >> 32), m_pNpc);
        m_pMenu->SetTalkNpcID(ReckNpcId);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), RecordWindowLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanNPCRecordDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->ShowWindow(eShow_Hide, 0);
        m_pMain->m_nGold = 1000;
        Sent().Clear();
    }
    void TearDown() override {
        CWarpRecordManager::s_pfnFindNPC = m_Find;
        CInputManager::Instance()->LockSwitch(0);
        Bridge().UnBind(uint32_t(ReckNpcId), uint32_t(ReckNpcId >> 32));
        m_pNpc->Destroy();
        delete m_pNpc;
        WalkFixture::TearDown();
    }
    void Open(int32_t function) {
        m_pWindow->SetNpcFunction(function);
        m_pWindow->ShowWindow(eShow_Show, 0);
    }
    std::vector<int32_t> Listed() const {
        std::vector<int32_t> out;
        for (KTextButton* button : m_pWindow->m_pRecordButton)
            if (button && !button->IsHidden()) out.push_back(button->m_nParam);
        return out;
    }
    std::vector<SSentGameMessage> Of(uint8_t main, uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    static std::vector<uint8_t> WarpBytes(uint32_t record) {
        std::vector<uint8_t> out{0, 0, 0, 0, uint8_t(record), uint8_t(record >> 8), uint8_t(record >> 16),
                                 uint8_t(record >> 24)};
        out.insert(out.end(), ReckNpcIdBytes.begin(), ReckNpcIdBytes.end());
        return out;
    }

    CMapManager* m_pMaps = nullptr;
    CWarpRecordManager* m_pRecords = nullptr;
    CWarpRecordManager::FFindNPC m_Find = nullptr;
    KOrvanNpcMenuDlg* m_pMenu = nullptr;
    KNPCBase* m_pNpc = nullptr;
    KOrvanNPCRecordDlg* m_pWindow = nullptr;
};

TEST_F(NpcRecordWindowTest, SixRecordsListFourAndTheWheelStopsAtTheRange) {
    Open(10);
    EXPECT_EQ(m_pWindow->m_nMode, 1);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{101, 201, 301, 401}));
    EXPECT_EQ(m_pWindow->m_pScrollBar->m_nRange, 2);
    const struct {
        int32_t delta;
        std::vector<int32_t> listed;
    } steps[] = {{-120, {201, 301, 401, 501}}, {-120, {301, 401, 501, 601}}, {-120, {301, 401, 501, 601}},
                 {120, {201, 301, 401, 501}},  {120, {101, 201, 301, 401}}, {120, {101, 201, 301, 401}}};
    for (const auto& s : steps) {
        EXPECT_EQ(m_pWindow->OnMouseWheel(s.delta), 1);
        EXPECT_EQ(Listed(), s.listed);
    }
    // The record that needs a game-function flag the player lacks.
    EXPECT_EQ(m_pWindow->m_pRecordButton[1]->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(m_pWindow->m_pRecordButton[0]->m_nButtonState, 0);
}

TEST_F(NpcRecordWindowTest, CaptionsArePaddedByRegionWithIdeographicSpaces) {
    const std::u16string sp(1, KOrvanNPCRecordDlg::kIdeographicSpace);
    auto times = [&](int n) {
        std::u16string s;
        for (int i = 0; i < n; ++i) s += sp;
        return s;
    };
    const struct {
        const char16_t* name;
        int left;
        int right;
    } npc[] = {{u"Ash", 4, 2}, {u"Reed", 3, 2}, {u"ABCDEFGHI", 1, 0}, {u"ABCDEFGHIJ", 0, 0}};
    for (const auto& c : npc) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        const KBasicString caption = KOrvanNPCRecordDlg::PaddedNpcCaption(KBasicString(c.name), 100, KBasicString(u"|"));
        EXPECT_EQ(std::u16string(caption.View()), times(c.left) + c.name + times(c.right) + u"$100     |");
    }
    EXPECT_EQ(std::u16string(KOrvanNPCRecordDlg::PaddedNpcCaption(KBasicString(u"Ash"), 0, KBasicString()).View()),
              times(4) + u"Ash" + times(2) + u"   $0   ");
    const struct {
        const char16_t* name;
        int left;
        int right;
    } item[] = {{u"Ash", 3, 2}, {u"ABCDEFGH", 1, 0}, {u"ABCDEFGHI", 0, 0}};
    const KBasicString fill(times(8));
    for (const auto& c : item)
        EXPECT_EQ(std::u16string(KOrvanNPCRecordDlg::PaddedItemName(KBasicString(c.name), fill).View()),
                  times(c.left) + c.name + times(c.right));
    // The English form: no padding at all.
    EXPECT_EQ(std::u16string(KOrvanNPCRecordDlg::PaddedItemName(KBasicString(u"Ash"), KBasicString()).View()), u"Ash");
}

TEST_F(NpcRecordWindowTest, AChoiceWarpsAtOnceOrThroughTheAnswerBox) {
    // The warp NPC (29) sends 34/2 at once.
    Open(29);
    m_pWindow->OnCommand(KOrvanNPCRecordDlg::kChooseCommand, 301);
    EXPECT_EQ(Of(34, 2), (std::vector<SSentGameMessage>{{3, 34, 2, WarpBytes(301)}}));
    EXPECT_FALSE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pWindow->GetChosenRecord(), 0u);
    // The record NPC (10) asks first: No brings the list back, Yes warps.
    CInputManager::Instance()->LockSwitch(0);
    Sent().Clear();
    Open(10);
    m_pWindow->OnCommand(KOrvanNPCRecordDlg::kChooseCommand, 401);
    EXPECT_TRUE(Of(34, 2).empty());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    KPlayerBase::MessageDlgCallBack(m_pMain, ReckAnswerNo, KOrvanNPCRecordDlg::kChooseRecordBox, nullptr, 0);
    EXPECT_TRUE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    m_pWindow->OnCommand(KOrvanNPCRecordDlg::kChooseCommand, 401);
    KPlayerBase::MessageDlgCallBack(m_pMain, ReckAnswerYes, KOrvanNPCRecordDlg::kChooseRecordBox, nullptr, 0);
    EXPECT_EQ(Of(34, 2), (std::vector<SSentGameMessage>{{3, 34, 2, WarpBytes(401)}}));
    // Not enough gold: the list stays, nothing asked.
    CInputManager::Instance()->LockSwitch(0);
    Sent().Clear();
    m_pMain->m_nGold = 50;
    Open(29);
    m_pWindow->OnCommand(KOrvanNPCRecordDlg::kChooseCommand, 601);
    EXPECT_TRUE(Of(34, 2).empty());
    EXPECT_TRUE(m_pWindow->IsVisible());
}

TEST_F(NpcRecordWindowTest, TheRecordButtonAsksAndYesSetsTheRevivePoint) {
    Open(9);
    EXPECT_EQ(m_pWindow->m_nMode, 0);
    EXPECT_FALSE(m_pWindow->m_pRecordBtn->IsHidden());
    m_pWindow->OnButtonRecord();
    EXPECT_FALSE(m_pWindow->IsVisible());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    // A second press while the box waits only shows the window again.
    m_pWindow->OnButtonRecord();
    EXPECT_TRUE(m_pWindow->IsVisible());
    uint8_t data[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    KPlayerBase::MessageDlgCallBack(m_pMain, ReckAnswerYes, KOrvanNPCRecordDlg::kSetReviveBox, data, 12);
    std::vector<uint8_t> payload{0, 0, 0, 0};
    payload.insert(payload.end(), ReckNpcIdBytes.begin(), ReckNpcIdBytes.end());
    EXPECT_EQ(Of(34, 42), (std::vector<SSentGameMessage>{{3, 34, 42, payload}}));
    EXPECT_TRUE(m_pWindow->IsVisible());
    // The warp button lists the records.
    m_pWindow->OnButtonWarp();
    EXPECT_EQ(m_pWindow->m_nMode, 1);
    EXPECT_EQ(Listed().size(), 4u);
}

TEST_F(NpcRecordWindowTest, EscapeEndsTheFunctionOnce) {
    Open(29);
    ASSERT_TRUE(m_pWindow->IsVisible());
    Main()->SetCurrentState(7, 1, 0.0);  // talking
    m_pWindow->OnCancel();
    EXPECT_FALSE(m_pWindow->IsVisible());
    const auto ends = Of(54, 2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].payload[0], 29);
    EXPECT_EQ(ends[0].payload[1], 0);
}

TEST_F(NpcRecordWindowTest, AnNpcThatWentAwaySendsNothing) {
    Open(29);
    CWarpRecordManager::s_pfnFindNPC = nullptr;  // out of view
    KLogCapture log;
    m_pWindow->ChooseWarpRecord(301);
    EXPECT_TRUE(log.Contains(u"Not the Record Point NPC"));
    EXPECT_TRUE(Of(34, 2).empty());
    EXPECT_EQ(m_pWindow->OnCommand(KOrvanNPCRecordDlg::kChooseCommand, 301), 0);
    EXPECT_TRUE(Of(34, 2).empty());
}

TEST_F(NpcRecordWindowTest, ItemModeListsTheUnlockedRecordsOfNpcZero) {
    m_pMenu->SetTalkNpcID(0);
    Open(29);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{101, 301})) << "201 needs a flag the player lacks";
    EXPECT_EQ(m_pWindow->m_pScrollBar->m_nRange, 0);
}

TEST_F(NpcRecordWindowTest, ThePortraitShowsTheTalkingNpcsPictureOrTheItemsOne) {
    SNPCData data;
    m_pNpc->m_pNPCData = &data;
    auto portrait = [this]() -> std::u16string {
        KSpellTileFun* tile = m_pWindow->m_pPortrait ? m_pWindow->m_pPortrait->m_pSpellTile : nullptr;
        const SCutPicData* pic = tile && tile->Count() > 0 ? tile->AccessCutPic() : nullptr;
        return pic ? std::u16string(pic->m_strPicName.View()) : std::u16string();
    };
    ASSERT_NE(m_pWindow->m_pPortrait, nullptr);
    const struct {
        const char16_t* record;  // the NPC record's picture; null: item mode
        const char16_t* shown;
    } cases[] = {
        {u"NPCHEAD.GUIDE", u"NPCHEAD.GUIDE"},
        {u"NONE", u""},
        {nullptr, u"TRADE.TRA015"},
        {u"0", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record ? std::string(c.record, c.record + std::char_traits<char16_t>::length(c.record)) : "item mode");
        m_pWindow->ShowWindow(eShow_Hide, 0);
        if (c.record) {
            data.m_strName69 = c.record;
            m_pMenu->SetTalkNpcID(ReckNpcId);
        } else {
            m_pMenu->SetTalkNpcID(0);
        }
        Open(29);
        EXPECT_EQ(portrait(), c.shown);
        if (*c.shown) {
            EXPECT_EQ(m_pWindow->m_pPortrait->m_nWidth, 42);
            EXPECT_EQ(m_pWindow->m_pPortrait->m_nHeight, 42);
        }
    }
    m_pNpc->m_pNPCData = nullptr;
}

// The cached picture holds the portrait at (10, 10) in 42 x 42 wherever
// the layout put its child, the title at (61, 22) and, in region 2, the
// cost column beside the listed records; the next frame draws the cache.
TEST_F(NpcRecordWindowTest, ThePortraitTitleAndCostsGoIntoTheCachedPicture) {
    Region().Set(2);
    SNPCData data;
    data.m_strName69 = u"NPCHEAD.GUIDE";
    m_pNpc->m_pNPCData = &data;
    ASSERT_NE(m_pWindow->m_pPortrait, nullptr);
    m_pWindow->m_pPortrait->SetRelativePos(100, 200);
    m_pWindow->m_pPortrait->m_nWidth = 64;
    m_pWindow->m_pPortrait->m_nHeight = 64;
    Open(10);
    ASSERT_EQ(m_pWindow->m_nMode, 1);
    ASSERT_EQ(Listed(), (std::vector<int32_t>{101, 201, 301, 401}));
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pPortrait, u"NPCHEAD.GUIDE", 64, 64));
    m_pWindow->m_strTitle = u"Road guide";
    m_pWindow->SetRelativePos(40, 30);
    m_pWindow->OnDirtyNotify();
    EngineTestRenderer renderer;
    const double dollar = renderer.CalcTextWidth(u"$", 14, 0);
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    // The portrait: into the cache, at the window's (10, 10), 42 x 42.
    std::vector<double> box;
    bool portraitInCache = true;
    bool inCache = false;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") inCache = true;
        if (call.name == "RestoreRenderTarget") inCache = false;
        if (call.name != "DrawTileName" || call.text != u"NPCHEAD.GUIDE") continue;
        portraitInCache = portraitInCache && inCache;
        const double right = call.args[2] + call.args[4] * call.args[6];
        const double bottom = call.args[3] + call.args[5] * call.args[7];
        box = box.empty() ? std::vector<double>{call.args[2], call.args[3], right, bottom}
                          : std::vector<double>{std::min(box[0], call.args[2]), std::min(box[1], call.args[3]),
                                                std::max(box[2], right), std::max(box[3], bottom)};
    }
    for (double& edge : box) edge = std::round(edge * 100.0) / 100.0;
    EXPECT_EQ(box, (std::vector<double>{10, 10, 52, 52}));
    EXPECT_TRUE(portraitInCache);
    // The title: once, into the cache, at (61, 22), A 255 R 213 G 190 B 179, size 14.
    const std::vector<SNpcDrawnText> title = NpcDrawnTexts(renderer, u"Road guide");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_TRUE(title[0].inCache);
    EXPECT_EQ(title[0].x, 61);
    EXPECT_EQ(title[0].y, 22);
    EXPECT_EQ(uint32_t(title[0].argb), 0xFFD5BEB3u);
    EXPECT_EQ(title[0].size, 14);
    // The cost column: a yellow "$" at x 240 by each listed row, 3 below its
    // top, and the row's cost after it.
    const std::vector<SNpcDrawnText> signs = NpcDrawnTexts(renderer, u"$");
    ASSERT_EQ(signs.size(), 4u);
    for (size_t j = 0; j < signs.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(signs[j].inCache);
        EXPECT_EQ(signs[j].x, 240);
        EXPECT_EQ(signs[j].y, m_pWindow->m_pRecordButton[j]->m_nY + 3);
        EXPECT_EQ(uint32_t(signs[j].argb), 0xFFFFFF00u);
    }
    const std::vector<SNpcDrawnText> cost = NpcDrawnTexts(renderer, u"300");
    ASSERT_EQ(cost.size(), 1u);
    EXPECT_TRUE(cost[0].inCache);
    EXPECT_EQ(cost[0].x, 240 + int32_t(dollar));
    EXPECT_EQ(cost[0].y, m_pWindow->m_pRecordButton[2]->m_nY + 3);
    // The next frame draws the cached picture only.
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(NpcDrawnTexts(renderer, u"Road guide").empty());
    EXPECT_TRUE(NpcDrawnTexts(renderer, u"$").empty());
    m_pNpc->m_pNPCData = nullptr;
}

// The cost column's "$" stands only beside a cost: a talking NPC's
// function 29 list names its scenes alone, and outside English regions the
// item list's captions carry their costs themselves, so their rows show no
// lone "$"; the English item list shows one by each row with its cost.
TEST_F(NpcRecordWindowTest, OnlyRowsWithACostShowTheDollarSign) {
    const struct {
        int32_t region;
        uint64_t npc;
        size_t signs;
    } cases[] = {{2, ReckNpcId, 0}, {3, ReckNpcId, 0}, {2, 0, 0}, {3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.region) + (c.npc ? " talking NPC" : " item mode"));
        Region().Set(c.region);
        m_pWindow->ShowWindow(eShow_Hide, 0);
        m_pMenu->SetTalkNpcID(c.npc);
        Open(29);
        ASSERT_FALSE(Listed().empty());
        m_pWindow->OnDirtyNotify();
        EngineTestRenderer renderer;
        renderer.ClearCalls();
        m_pWindow->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(NpcDrawnTexts(renderer, u"$").size(), c.signs);
    }
    Region().Set(0);
}


// A failing child names the window's drawing and showing in the exception
// history.
TEST_F(NpcRecordWindowTest, AFailingChildNamesTheWindowsDrawingAndShowingInTheExceptionHistory) {
    Open(10);
    ASSERT_TRUE(m_pWindow->IsVisible());
    auto* failing = m_pWindow->AddClientWindow(u"KRecordTestFailingWindow", 0, 0, 4, 4, 0, 1);
    ASSERT_NE(failing, nullptr);
    failing->m_bHidden = 0;
    m_pWindow->OnDirtyNotify();
    ExpectEachOperationRecorded({
        {u"KOrvanNPCRecordDlg::RenderWindow", [&] { m_pWindow->RenderWindow(KPoint{0, 0}, 0); }},
        {u"KOrvanNPCRecordDlg::OnShowWindow", [&] { m_pWindow->OnShowWindow(1); }},
    }, u"child failed");
    failing->m_bHidden = 1;
}

}  // namespace
