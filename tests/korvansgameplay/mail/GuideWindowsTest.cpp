// The guide windows: the points' text, bar and bonus button, the page
// buttons and page text of the candidate list, a row's invitation, the
// invitation box's two ways to close, and the level rule of the start
// button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "mail/KOrvanGuideWindows.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"

namespace {

// Eight different bytes, so a wrong order or a cut id shows in the messages. IdBytes gives 11 10
// 0F 0E 0D 0C 0B 0A.
constexpr uint64_t kGuideInviter = 0x0A0B0C0D0E0F1011ull;

// The order of the children matters more than their places. The loop runs over the child indices 4
// to 8 with plain windows, which puts the list control last, at index 9.
std::string ListLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanInviteGuideListDlg" Width="330" Height="460">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="330" Height="30"/>)";
    t += R"(<Child Kind="KCancelButton" X="306" Y="4" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="60" Y="430" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="150" Y="430" Width="20" Height="20"/>)";
    for (int i = 4; i <= 8; ++i) t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
    t += R"(<Child Kind="KListCtrl" X="10" Y="40" Width="300" Height="380"/>)";
    return t + "</Dialog></Layout>";
}

// Five children with the bar's picture last, at index 4. Its place and width here equal those the
// bar is drawn with, so the cache test moves the picture elsewhere to tell the two apart.
std::string SystemLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanGuideSystemDlg" Width="260" Height="160">)";
    t += R"(<Child Kind="KCancelButton" X="236" Y="4" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="30" Y="120" Width="90" Height="24"/>)";
    t += R"(<Child Kind="KButton" X="140" Y="120" Width="90" Height="24"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
    t += R"(<Child Kind="KSimplePicture" X="32" Y="87" Width="180" Height="10"/>)";
    return t + "</Dialog></Layout>";
}

// The loop counters are the child indices: buttons at 1 to 3 and plain windows at 4 and 5, which
// leaves 6 for the text and 7 for the time bar.
std::string WaitingLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanInviteGuideWaitingDlg" Width="300" Height="160">)";
    t += R"(<Child Kind="KCancelButton" X="276" Y="4" Width="20" Height="20"/>)";
    for (int i = 1; i <= 3; ++i) t += R"(<Child Kind="KButton" X="30" Y="120" Width="90" Height="24"/>)";
    for (int i = 4; i <= 5; ++i) t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
    t += R"(<Child Kind="KRichEditor" X="20" Y="40" Width="260" Height="60" HeightOfRow="16" MaxShowRow="3"/>)";
    t += R"(<Child Kind="KTimeBar" X="20" Y="104" Width="260" Height="6"/>)";
    return t + "</Dialog></Layout>";
}

// Spells an id as it stands in a message, lowest byte first: 511, or 0x1FF, gives FF 01 and six
// zeros.
std::vector<uint8_t> IdBytes(uint64_t id) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(id >> (8 * i)));
    return out;
}

class GuideWindowsTest : public WalkFixture {
public:
    ~GuideWindowsTest() noexcept override {}

protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Switched on before the guide windows are loaded, so they find the guide function enabled
        // from the start.
        Switches().Set(FO_ENABLEGUIDE, 1);
        UI().Layouts({{8, 16, 16, 16, 8, 0, 40, 8, 8, 0}});
        ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 200, 2, 1, 1), nullptr);
        m_pList = Load<KOrvanInviteGuideListDlg>(ListLayout());
        m_pSystem = Load<KOrvanGuideSystemDlg>(SystemLayout());
        m_pWaiting = Load<KOrvanInviteGuideWaitingDlg>(WaitingLayout());
        ASSERT_TRUE(m_pList && m_pSystem && m_pWaiting);
        // Drops whatever was sent while the windows were made, so the exact comparisons in the
        // tests start from an empty log.
        Sent().Clear();
    }
    template <class T>
    T* Load(const std::string& layout) {
        // Null stands for a layout that made more or fewer than one dialog, or one of another
        // class; SetUp asserts on it, so the tests can use the pointers directly.
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        if (made.size() != 1) return nullptr;
        made[0]->ShowWindow(eShow_Hide, 0);
        return dynamic_cast<T*>(made[0]);
    }
    // Selects by main and sub type in the order of sending. Everything since the last Clear is
    // included, so a test clears the log between its steps.
    std::vector<SSentGameMessage> Of(uint8_t main, uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    static std::string Narrow(const KBasicString& text) {
        std::string out;
        for (const char16_t* p = text.c_str(); *p; ++p) out.push_back(char(*p));
        return out;
    }
    // A page of 'count' candidates, ids 500 + row.
    void Page(uint8_t page, uint8_t pages, int count) {
        // Only the first character of each name is written below, so the names end properly only
        // because the record starts out zeroed.
        auto record = std::make_unique<SGuideListRecord>();
        record->byHeader0 = page;
        record->byHeader1 = pages;
        record->byCount = uint8_t(count);
        // The row can be read from each value: row 1 has id 501, value 61 and the name "B". The
        // count must not exceed the room in aEntries.
        for (int i = 0; i < count; ++i) {
            record->aEntries[i].qwPlayerID = 500 + uint64_t(i);
            record->aEntries[i].byValueA = uint8_t(60 + i);
            record->aEntries[i].szName[0] = char16_t(u'A' + i);
        }
        // The record now belongs to the window and must not be used here any more.
        m_pList->UpdateGuideList(std::move(record));
    }
    // Looks only at requests with nMode 2 and returns their kinds in order, so a test sees both
    // which function was ended and how often.
    std::vector<int> Closed() const {
        std::vector<int> out;
        for (const auto& r : m_pMain->m_vecNpcFuncViewRequest)
            if (r.nMode == 2) out.push_back(r.nKind);
        return out;
    }

    KOrvanInviteGuideListDlg* m_pList = nullptr;
    KOrvanGuideSystemDlg* m_pSystem = nullptr;
    KOrvanInviteGuideWaitingDlg* m_pWaiting = nullptr;
};

TEST_F(GuideWindowsTest, ThePointsAreCutToTwoDecimalsAndOnlyFullPointsGiveTheBonus) {
    const struct {
        uint16_t points;
        const char* text;
        int bar;
        int bonusState;
    } cases[] = {
        {33000, "100.00%", 180, eButtonState_Normal},
        {32999, "99.99%", 178, eButtonState_Disabled},
        {16500, "50.00%", 90, eButtonState_Disabled},
        {0, "0.00%", 0, eButtonState_Disabled},
    };
    // 33000 points are full. 32999 is 99.997 percent, which rounding would show as 100.00, so
    // "99.99%" proves the cut. The bar of 178 agrees with 99 whole percent of its 180 pixels,
    // 178.2 cut down.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        m_pMain->m_wGuidePoints = c.points;
        // New points show in the text, the bar and the button only after this call.
        m_pSystem->UpdateRenderString();
        EXPECT_EQ(Narrow(m_pSystem->m_strPercent), c.text);
        EXPECT_EQ(m_pSystem->BarWidth(), c.bar);
        EXPECT_EQ(m_pSystem->m_pBonusBtn->m_nButtonState, c.bonusState);
    }
    // The bonus: 75/9 to the game server, the window closed.
    m_pSystem->ShowWindow(eShow_Show, 0);
    m_pSystem->OnBtnGetBonus();
    EXPECT_EQ(Of(75, 9), (std::vector<SSentGameMessage>{{3, 75, 9, {0, 0, 0, 0}}}));
    EXPECT_TRUE(m_pSystem->IsHidden());
}

TEST_F(GuideWindowsTest, ThePointsTextWrapsWithinTheWindow) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 10.0f;  // every character 10 pixels at size 14
    SetUIStrings({{6708, u"Guide points gathered so far: "}});
    m_pMain->m_wGuidePoints = 16500;
    m_pSystem->UpdateRenderString();
    // 30 + 6 characters: 360 pixels; no line reaches 197.
    const std::u16string text(m_pSystem->m_strPoints.c_str());
    ASSERT_NE(text.find(u'\n'), std::u16string::npos) << Narrow(m_pSystem->m_strPoints);
    size_t start = 0;
    // Takes the text line by line. The last line has no break behind it, so it is measured too
    // before the loop is left; allowing start to equal the size covers a text that ends in a
    // break.
    for (size_t end = text.find(u'\n'); start <= text.size(); end = text.find(u'\n', start)) {
        const std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        // The width has to stay below the limit, not reach it: at 10 pixels a character, 19
        // characters fit in 197 and 20 do not.
        EXPECT_LT(int32_t(line.size()) * 10, KOrvanGuideSystemDlg::kPointsTextWidth) << Narrow(KBasicString(line.c_str()));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    // The percentage must stay whole; a break inside it would make this search fail.
    EXPECT_NE(text.find(u"50.00%"), std::u16string::npos);
}

TEST_F(GuideWindowsTest, OnlyPlayersAboveLevelSeventyStartOrStopGuiding) {
    // 70 is the last level refused and 71 the first allowed. The message holds the player's id and
    // four bytes with the state asked for, the opposite of the current one: 1 when not guiding, 0
    // when guiding. The lambdas are called on the spot, because the payload has to be put together
    // from two parts.
    const struct {
        uint8_t level;
        int32_t guiding;
        std::vector<SSentGameMessage> sent;
    } cases[] = {
        {70, 0, {}},
        {71, 0, {{2, 75, 5, [] { auto b = IdBytes(WalkFixture::kMainId); b.insert(b.end(), {1, 0, 0, 0}); return b; }()}}},
        {90, 1, {{2, 75, 5, [] { auto b = IdBytes(WalkFixture::kMainId); b.insert(b.end(), {0, 0, 0, 0}); return b; }()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.level));
        Sent().Clear();
        m_pMain->SetPlayerLev(c.level);
        m_pSystem->SetRelationFlag(c.guiding);
        m_pSystem->ShowWindow(eShow_Show, 0);
        m_pSystem->OnBtnActiveGuide();
        // The window closes even at level 70, where nothing is sent.
        EXPECT_TRUE(m_pSystem->IsHidden());
        EXPECT_EQ(Of(75, 5), c.sent);
    }
}

// Pages count from 0 in the record and from 1 in the text, so page 1 of 3 reads "2/3". A count of
// 0 is shown as one page with both buttons disabled.
TEST_F(GuideWindowsTest, PageButtonsFollowThePageAndItsCount) {
    const struct {
        uint8_t page, pages;
        int prev, next;
        const char* text;
    } cases[] = {
        {0, 0, eButtonState_Disabled, eButtonState_Disabled, "1/1"},
        {0, 1, eButtonState_Disabled, eButtonState_Disabled, "1/1"},
        {0, 3, eButtonState_Disabled, eButtonState_Normal, "1/3"},
        {1, 3, eButtonState_Normal, eButtonState_Normal, "2/3"},
        {2, 3, eButtonState_Normal, eButtonState_Disabled, "3/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.page) << "/" << int(c.pages));
        Page(c.page, c.pages, 2);
        EXPECT_EQ(m_pList->m_pPrevBtn->m_nButtonState, c.prev);
        EXPECT_EQ(m_pList->m_pNextBtn->m_nButtonState, c.next);
        EXPECT_EQ(Narrow(m_pList->m_strPage), c.text);
    }
    // Page 2 of 3: next does nothing, previous asks for page 1.
    Sent().Clear();
    // The last case left the list on its final page. Both calls run before the check, so the
    // single message found is the one from going up.
    m_pList->OnBtnPageDown();
    m_pList->OnBtnPageUp();
    auto expected = IdBytes(WalkFixture::kMainId);
    expected.insert(expected.end(), {1, 0, 0, 0});
    EXPECT_EQ(Of(75, 2), (std::vector<SSentGameMessage>{{2, 75, 2, expected}}));
    // Showing asks for page 0.
    Sent().Clear();
    // The list still holds page 2 here, so asking for 0 shows that opening starts over and does
    // not return to the last page.
    m_pList->ShowWindow(eShow_Show, 0);
    expected = IdBytes(WalkFixture::kMainId);
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(Of(75, 2), (std::vector<SSentGameMessage>{{2, 75, 2, expected}}));
}

TEST_F(GuideWindowsTest, TwelveRowsInviteTheirCandidatesUnlessRefused) {
    Page(0, 1, 12);
    ASSERT_EQ(m_pList->m_vecRowButtons.size(), 12u);
    EXPECT_EQ(m_pList->m_pList->GetItemCount(), 12);
    // The twelfth row's button reaches the window through the list.
    KButtonBase* last = m_pList->m_vecRowButtons[11];
    // Its four state pictures: 24 x 19 cuts of one picture, 8 x 8 corners.
    const float cuts[4][2] = {{166, 0}, {166, 19}, {190, 0}, {214, 0}};
    for (int32_t state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        // The state number is the index of the picture, so the order of the rows in 'cuts'
        // matters.
        const SCutPicData& cut = *last->m_pSpellTile->AccessCutPic(state);
        EXPECT_EQ(cut.m_strPicName, KBasicString(u"NCOMPO.UIBUT"));
        EXPECT_EQ(cut.m_fSrcX, cuts[state][0]);
        EXPECT_EQ(cut.m_fSrcY, cuts[state][1]);
        EXPECT_EQ(cut.m_fSrcWidth, 24.0f);
        EXPECT_EQ(cut.m_fSrcHeight, 19.0f);
        EXPECT_EQ(cut.m_fBorderX, 8.0f);
        EXPECT_EQ(cut.m_fBorderY, 8.0f);
    }
    // Sends the click command to the button's parent, the way a real click arrives, rather than
    // calling OnInvite. This also tests that the list passes it on and that m_nParam holds the
    // right row.
    last->m_pParent->OnCommand(last->LClickCommandWord(), last->m_nParam);
    // Ids start at 500, so row 11 is candidate 511.
    auto expected = IdBytes(511);
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(Of(75, 3), (std::vector<SSentGameMessage>{{2, 75, 3, expected}}));
    // A row past the candidates and a refused name send nothing.
    Sent().Clear();
    Page(0, 1, 3);
    // Three candidates fill the rows 0 to 2, so 3 is the first row without one.
    m_pList->OnInvite(3);
    m_pMain->m_vecRejectGuider.push_back(KBasicString(u"B"));
    // Row 1 carries the name "B", which was just refused. Row 2 is invited right after to show
    // that only the refused name is held back.
    m_pList->OnInvite(1);
    EXPECT_TRUE(Of(75, 3).empty());
    m_pList->OnInvite(2);
    EXPECT_EQ(Of(75, 3).size(), 1u);
    // Closing the list ends the mentor function.
    m_pList->ShowWindow(eShow_Show, 0);
    m_pList->OnCancel();
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_EQ(Closed(), (std::vector<int>{59}));
}

TEST_F(GuideWindowsTest, TheBoxClosedWithdrawsOrRefusesByItsMode) {
    // Mode 0: the own invitation is withdrawn (75/4) and the talk ends.
    m_pWaiting->SetName(KBasicString(u"Mira"));
    m_pWaiting->SetMode(KOrvanInviteGuideWaitingDlg::kModeOwn);
    m_pWaiting->SetPlayerID(WalkFixture::kMainId);
    // Mode and id are set before the window is shown; the visible buttons and the message sent on
    // closing depend on them.
    m_pWaiting->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(m_pWaiting->m_pWaitBtn->IsVisible());
    EXPECT_FALSE(m_pWaiting->m_pAcceptBtn->IsVisible());
    EXPECT_EQ(m_pWaiting->m_pTimeBar->GetTimeMax(), 10.0f);
    m_pWaiting->OnCancel();
    auto own = IdBytes(WalkFixture::kMainId);
    own.insert(own.end(), {0, 0, 0, 0});
    EXPECT_EQ(Of(75, 4), (std::vector<SSentGameMessage>{{2, 75, 4, own}}));
    EXPECT_EQ(Closed(), (std::vector<int>{59}));
    // Mode 1: refused (75/6 with the inviter), the talk left alone.
    Sent().Clear();
    m_pWaiting->SetMode(KOrvanInviteGuideWaitingDlg::kModeInvited);
    m_pWaiting->SetPlayerID(kGuideInviter);
    m_pWaiting->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(m_pWaiting->m_pAcceptBtn->IsVisible());
    EXPECT_FALSE(m_pWaiting->m_pWaitBtn->IsVisible());
    m_pWaiting->OnCancel();
    // The payload is the inviter's id alone, eight bytes, without the four zeros that follow the
    // id in the withdrawal.
    EXPECT_EQ(Of(75, 6), (std::vector<SSentGameMessage>{{2, 75, 6, IdBytes(kGuideInviter)}}));
    EXPECT_TRUE(Of(75, 4).empty());
    // Accept: 75/7 with the inviter.
    m_pWaiting->ShowWindow(eShow_Show, 0);
    m_pWaiting->OnAcceptInvite();
    EXPECT_EQ(Of(75, 7), (std::vector<SSentGameMessage>{{2, 75, 7, IdBytes(kGuideInviter)}}));
    EXPECT_TRUE(m_pWaiting->IsHidden());
}

// The list's page text and the guide window's points text and bar lie in
// the window's cached picture, in the window's own coordinates, under the
// children; the bar is drawn at (32, 87) in its green whatever place the
// layout gives the picture, and not again as a child.
TEST_F(GuideWindowsTest, ThePageTextThePointsTextAndTheBarLieInTheCache) {
    EngineTestRenderer renderer;
    // Finds the first call with this name and, unless the text is empty, this text. It gives -1
    // when there is none, which the checks below use as "not drawn".
    const auto index = [&renderer](const char* name, const std::u16string& text) {
        const auto& calls = renderer.m_vecCalls;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name && (text.empty() || calls[i].text == text)) return int64_t(i);
        return int64_t(-1);
    };
    // Inside the cache means strictly between the first change of render target and the first
    // return from it. A missing call has the index -1 and fails the test on its own.
    const auto inCache = [&](int64_t at) {
        const int64_t start = index("SetRenderTarget", u""), end = index("RestoreRenderTarget", u"");
        return start >= 0 && at > start && at < end;
    };
    m_pList->SetRelativePos(100, 50);
    m_pList->ShowWindow(eShow_Show, 0);
    // The page arrives after the window is shown, so the text has to reach the cache in the very
    // next frame.
    Page(1, 3, 2);
    renderer.ClearCalls();
    m_pList->RenderWindow(KPoint{0, 0}, 0);
    const int64_t page = index("DrawText", u"2/3");
    ASSERT_GE(page, 0);
    EXPECT_TRUE(inCache(page)) << "the page text is drawn into the cache";
    const auto& pageCall = renderer.m_vecCalls[size_t(page)];
    // The window stands at (100, 50), but the text is expected at (105, 437) without that offset,
    // since the cache has its own origin.
    EXPECT_EQ(pageCall.args[0], 105);
    EXPECT_EQ(pageCall.args[1], 437);
    // The mask leaves the alpha byte out and compares the colour alone.
    EXPECT_EQ(uint32_t(pageCall.args[2]) & 0x00FFFFFFu, 0x00D5BEB3u);
    // A frame over the cache draws it no more.
    renderer.ClearCalls();
    m_pList->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_LT(index("DrawText", u"2/3"), 0);

    SetUIStrings({{6708, u"Points "}});
    m_pMain->m_wGuidePoints = 16500;
    auto* bar = dynamic_cast<KPictureBase*>(m_pSystem->m_pBar);
    ASSERT_NE(bar, nullptr);
    bar->SetPic(KBasicString(u"NCOMPO.GUIDEBAR"), 0, 0, 10, 10, 0, 0);  // tiles of 10 x 10
    bar->SetRelativePos(5, 9);  // the layout's place is not the bar's
    m_pSystem->SetRelativePos(200, 100);
    m_pSystem->ShowWindow(eShow_Show, 0);
    renderer.ClearCalls();
    m_pSystem->RenderWindow(KPoint{0, 0}, 0);
    const int64_t text = index("DrawText", std::u16string(m_pSystem->m_strPoints.c_str()));
    ASSERT_GE(text, 0);
    EXPECT_TRUE(inCache(text));
    EXPECT_EQ(renderer.m_vecCalls[size_t(text)].args[0], 32);
    EXPECT_EQ(renderer.m_vecCalls[size_t(text)].args[1], 64);
    // Half the points: the bar spans 90 of its 180 pixels from (32, 87).
    double left = 1e9, right = -1e9;
    // The bar is made of several tiles. Their outermost edges are collected in left and right,
    // which start at opposite extremes so that the first piece sets both.
    int pieces = 0;
    for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i) {
        const auto& call = renderer.m_vecCalls[i];
        // rfind with position 0 tests for a prefix, so each kind of tile call counts.
        if (call.name.rfind("DrawTile", 0) != 0 || call.text != u"NCOMPO.GUIDEBAR") continue;
        ++pieces;
        EXPECT_TRUE(inCache(int64_t(i))) << "the bar is drawn into the cache only";
        EXPECT_EQ(call.args[3], 87);
        EXPECT_EQ(uint32_t(call.args[9]) & 0x00FFFFFFu, 0x006CC700u);
        left = std::min(left, call.args[2]);
        right = std::max(right, call.args[2] + call.args[4] * call.args[6]);
    }
    ASSERT_GT(pieces, 0);
    EXPECT_EQ(left, 32);
    // 16500 of 33000 points is half, and half of 180 is 90, so the right edge lies at 122.
    EXPECT_EQ(right, 32 + 90);
    EXPECT_FALSE(m_pSystem->m_pBar->m_bHidden) << "the picture stays shown";
}

}  // namespace
