// The guide results (75/0) in a scratch string table, each text shown as
// "<id>": every code of the table shows its string, 22 and 31 set the guide
// system window's relation flag, 43 hides the waiting window, and a code
// outside the table shows nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "mail/KOrvanGuideWindows.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Each string id named in the result cases has to stand here too, since the scratch table holds
// only what the constructor writes. Codes may share one: 70 and 71 both show 17520.
constexpr int32_t kGuideTexts[] = {17502, 17503, 17504, 17505, 17508, 17509, 17510, 17511, 17512, 17515, 17516,
                                   17517, 17520, 17521, 17522, 17525, 17526, 17527, 17528, 17530, 17531, 17532,
                                   17535, 51014};

class PlayerGuideResultTest : public BackpackTestBase {
protected:
    // The order matters: the strings are written to the scratch tree before the string manager's
    // Init reads them, and the layouts are in place before the dialogs are created from them.
    PlayerGuideResultTest()
        : BackpackTestBase(0x0000000D00000061ull, 10), m_Tree("guideresults"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0), m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        StartMainPlayer();
        Switches().Set(FO_ENABLEGUIDE, 1);
        Region().Set(0);
        // Ids rising, as the tables want them; each text is "<id>", the
        // guide points' two take the change.
        std::map<int32_t, std::string> texts;
        // The map sorts by id, so 17536 comes out ahead of 51014 although it is added after it.
        for (int32_t id : kGuideTexts) texts[id] = "<" + std::to_string(id) + ">";
        texts[17536] = "<17536>";
        texts[59007] = "<59007:%d>";
        texts[59008] = "<59008:%d>";
        m_Tables.SetStrings(texts);
        m_Tables.Write(m_Tree);
        // An EXPECT, because gtest's fatal assertions cannot be used in a constructor.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 16, 24, 16, 16, 8, 40, 8, 8, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pSystem = static_cast<KOrvanGuideSystemDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGuideSystemDlg", 0, 0, 200, 200, 2, 1, 1));
        m_pWaiting = static_cast<KOrvanInviteGuideWaitingDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanInviteGuideWaitingDlg", 0, 0, 200, 200, 2, 1, 1));
    }
    // The texts added since the caller noted the line count. This holds as long as the chat only
    // appends in between; with nothing added the result is empty.
    std::vector<std::u16string> NewLines(size_t before) const {
        std::vector<std::u16string> out;
        const auto& lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        for (size_t i = before; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        return out;
    }
    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    // Both dialogs stay null when their creation fails, so the result test asserts them before
    // use.
    KOrvanGuideSystemDlg* m_pSystem = nullptr;
    KOrvanInviteGuideWaitingDlg* m_pWaiting = nullptr;
};

TEST_F(PlayerGuideResultTest, EachResultCodeShowsItsStringAndSetsItsWindows) {
    ASSERT_NE(m_pSystem, nullptr);
    ASSERT_NE(m_pWaiting, nullptr);
    struct SCase {
        uint8_t code;
        int32_t text;      // 0: nothing shown
        int32_t relation;  // the guide system window's relation flag after
        bool waitingHidden;
    };
    // The order of the cases counts, because the relation flag is not reset between them. Code 22
    // sets it to 1 and 23 to 25 merely keep it; 31 sets it to 0 and the later codes leave it
    // there.
    const SCase cases[] = {
        {22, 17502, 1, false}, {23, 17503, 1, false}, {24, 17505, 1, false}, {25, 17504, 1, false},
        {31, 17508, 0, false}, {32, 17509, 0, false}, {33, 17535, 0, false}, {40, 17526, 0, false},
        {41, 17511, 0, false}, {42, 17516, 0, false}, {43, 17525, 0, true},  {44, 17510, 0, false},
        {45, 17512, 0, false}, {46, 17515, 0, false}, {47, 17517, 0, false}, {56, 17527, 0, false},
        {57, 17528, 0, false}, {58, 51014, 0, false}, {70, 17520, 0, false}, {71, 17520, 0, false},
        {72, 17521, 0, false}, {73, 17522, 0, false}, {80, 17530, 0, false}, {81, 17530, 0, false},
        {82, 17531, 0, false}, {83, 17532, 0, false}, {99, 0, 0, false},     {21, 0, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "75/0 code " << int(c.code));
        // Shown again each time, or the hiding by code 43 would carry over into the cases after
        // it.
        m_pWaiting->ShowWindow(eShow_Display, 0);
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->Lines().size();
        CMessageWriter result;
        result.WriteU64(0);
        result.WriteU8(c.code);
        EXPECT_EQ(Dispatch(75, 0, result), 0);
        const std::vector<std::u16string> shown = NewLines(before);
        // Codes 99 and 21 still return 0 from Dispatch, so the missing line is the only sign that
        // they are unknown.
        if (c.text == 0) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            const std::string digits = "<" + std::to_string(c.text) + ">";
            // Searched for and not compared whole, so the line may carry more than the string; the
            // angle brackets keep the id from matching inside a longer number.
            EXPECT_NE(shown[0].find(std::u16string(digits.begin(), digits.end())), std::u16string::npos)
                << std::string(shown[0].begin(), shown[0].end());
        }
        EXPECT_EQ(m_pSystem->GetRelationFlag(), c.relation);
        EXPECT_EQ(m_pWaiting->IsHidden(), c.waitingHidden);
    }
}

// 36/4 type 35: the change is told (59007 a gain, 59008 a loss, as a
// positive number) only with the show flag; the points are kept either
// way, and 33000 or more points tell 17536.
TEST_F(PlayerGuideResultTest, TheGuidePointsAreKeptAndTheirChangeToldOnlyWhenAsked) {
    struct SCase {
        uint8_t show;
        int32_t change;
        uint16_t points;
        std::vector<std::u16string> lines;
    };
    // The points are given outright and not summed up from the changes. 33000 lies above 32767, so
    // the count has to stay unsigned on its way to the pawn. The fourth case tells 17536 although
    // the show flag is 0.
    const SCase cases[] = {
        {1, 25, 100, {u"<59007:25>"}},
        {1, -7, 93, {u"<59008:7>"}},
        {0, 5, 98, {}},
        {0, 40, 33000, {u"<17536>"}},
        {1, 1, 33001, {u"<59007:1>", u"<17536>"}},
    };
    // The update finds its pawn by the id.
    Bridge().BindKActor(uint32_t(m_qwOwnerId), uint32_t(m_qwOwnerId >> 32), &m_Player);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "change " << c.change << " points " << c.points);
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->Lines().size();
        CMessageWriter update;
        update.WriteU64(m_qwOwnerId);
        update.WriteU8(35);
        update.WriteU8(c.show);
        update.WriteZeros(2);
        // A loss travels as its unsigned bit pattern, -7 as 0xFFFFFFF9, and has to be read back as
        // signed before it is told as 7.
        update.WriteU32(uint32_t(c.change));
        update.WriteU16(c.points);
        update.WriteZeros(2);
        EXPECT_EQ(Dispatch(36, 4, update), 0);
        EXPECT_EQ(m_Player.m_wGuidePoints, c.points);
        const std::vector<std::u16string> shown = NewLines(before);
        ASSERT_EQ(shown.size(), c.lines.size());
        // Compared by position, so the line about the change has to come before the 17536 line.
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NE(shown[i].find(c.lines[i]), std::u16string::npos) << i;
    }
    Bridge().UnBind(uint32_t(m_qwOwnerId), uint32_t(m_qwOwnerId >> 32));
}

}  // namespace
