// The sign-in windows (1568, 1569) built from the sample layouts over a
// sign-in table the test writes: the lines' captions and states by type,
// counters and flags, the two scrolled lists and the wheel, one request at
// a time (11102), the test server's record, sign-in and result answers, the
// 30-second refresh past a midnight on the game clock, the button's blink,
// and a short layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "ActivityWorld.h"
#include "EngineTestRenderer.h"
#include "GameTreeWriter.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanSignDlg.h"
#include "activity/PlayerActivityState.h"
#include "activity/SignManager.h"
#include "items/RentManager.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"

namespace sign_windows_test {

std::string SignSampleLayout(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

constexpr const char* kSignTable = "RiriData/Common2/MultiLangData_Common/R0/L0/SignData_R0_L0.KDat";

std::string Row(int id, int type, const std::string& value, const std::string& items = "2001,1") {
    return std::to_string(id) + "\t" + std::to_string(40020 + 2 * id) + "\t" + std::to_string(40021 + 2 * id) + "\t" +
           std::to_string(type) + "\t" + value + "\t" + items + "\tNONE\tNONE\n";
}

// The daily row 0; rows 1-6 of types 1 and 2 (thresholds 5 and 10); rows
// 7 and 8 of type 3 (threshold 3); row 9 of type 1 whose only prize names
// an item the tables lack.
std::string Table() {
    std::string t = "# sign-in\n" + Row(0, 0, "1;7");
    for (int id = 1; id <= 6; ++id) t += Row(id, id % 2 ? 1 : 2, id % 2 ? "5" : "10", "2001,1;2002," + std::to_string(id));
    t += Row(7, 3, "3") + Row(8, 3, "3", "NONE");
    t += Row(9, 1, "1", "2999,1");
    return t;
}

std::vector<int> SignTextIds() {
    std::vector<int> ids = {11102, 40001, 40002, 40003};
    for (int id = 40020; id <= 40039; ++id) ids.push_back(id);
    return ids;
}

class SignWindowsTest : public ItemOperationFixture {
protected:
    SignWindowsTest()
        : ItemOperationFixture("sign-windows", SignTextIds(), {{40000, "B %d A %d C %d"}}) {
        Switches().Set(FO_ENABLESIGN, 1);
        Item(2001, 150);
        Item(2002, 150);
        GameTreeWriter::WriteFileBytes(m_Tree.Path(kSignTable), GameTreeWriter::Utf16TextFromUtf8(Table()));
        m_pSigns = Singletons().Fresh<CSignManager>();
        EXPECT_EQ(m_pSigns->Init(), 0);
        m_pClock = Singletons().Fresh<CRentManager>();
        m_pClock->SetNowPassedMinute(kToday + 23 * 60 + 50);
        m_pWindow = Load<KOrvanSignDlg>("KOrvanSignDlg");
        m_pButton = Load<KOrvanSignButtonDlg>("KOrvanSignButtonDlg");
        // After the layouts, which install the window manager's own texts.
        SetUIStrings({{25084, u"Sign-in"}, {25088, u"Sign in"}, {25089, u"Taken"}, {25090, u"Take"},
                      {25091, u"Not yet"}, {25092, u"Claim"}});
    }

    template <class W>
    W* Load(const std::string& kind) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), SignSampleLayout(kind), "WindowState.xml");
        return made.size() == 1 ? dynamic_cast<W*>(made[0]) : nullptr;
    }
    // A whole message of the test server, dispatched.
    int Serve(const std::vector<uint8_t>& message) {
        CMessageWriter w;
        w.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], w);
    }
    // The test server's answers to what the client sent since the last call.
    void Answer() {
        std::vector<SSentGameMessage> sent = Sent().Sent();
        Sent().Clear();
        for (const SSentGameMessage& s : sent) {
            testserver::Message m;
            m.bytes = {s.route, 0, s.mainType, s.byCmdType};
            m.bytes.insert(m.bytes.end(), s.payload.begin(), s.payload.end());
            std::vector<std::vector<uint8_t>> replies;
            m_World.React(m, replies);
            for (const auto& reply : replies) Serve(reply);
        }
    }
    std::vector<std::vector<uint8_t>> SentBytes() {
        std::vector<std::vector<uint8_t>> out;
        for (const SSentGameMessage& s : Sent().Sent()) {
            std::vector<uint8_t> b = {s.route, 0, s.mainType, s.byCmdType};
            b.insert(b.end(), s.payload.begin(), s.payload.end());
            out.push_back(b);
        }
        return out;
    }
    static std::u16string Caption(KButtonBase* button) {
        return button && button->GetStaticTextCount() ? std::u16string(button->GetStaticText(0).View()) : u"";
    }
    static std::u16string LabelText(KWindowBase* label) {
        return label && label->GetStaticTextCount() ? std::u16string(label->GetStaticText(0).View()) : u"";
    }
    static std::u16string Picture(KButtonBase* button) {
        SCutPicData* pic = button ? button->GetPic(0) : nullptr;
        return pic ? std::u16string(pic->m_strPicName.View()) : u"";
    }
    void Today(int32_t minute) {
        SGameTm tm;
        ASSERT_EQ(CRentManager::TransMinuteTotm(minute, tm), 0);
        m_Main.ActivityState().m_abyLastSignDate[0] = uint8_t(tm.tm_year);
        m_Main.ActivityState().m_abyLastSignDate[1] = uint8_t(tm.tm_mon);
        m_Main.ActivityState().m_abyLastSignDate[2] = uint8_t(tm.tm_mday);
    }

    static constexpr int32_t kToday = 60 * 24 * 400;  // a midnight of the game clock
    CSignManager* m_pSigns = nullptr;
    CRentManager* m_pClock = nullptr;
    KOrvanSignDlg* m_pWindow = nullptr;
    KOrvanSignButtonDlg* m_pButton = nullptr;
    testserver::ActivityWorld m_World;
};

TEST_F(SignWindowsTest, TheSampleLayoutsBindTheirChildrenAndFileTheRowsByType) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pButton, nullptr);
    EXPECT_NE(m_pWindow->m_pFirstArea, nullptr);
    EXPECT_NE(m_pWindow->m_pSecondArea, nullptr);
    EXPECT_EQ(m_pWindow->m_pFirstArea->m_wSubID, 1);
    EXPECT_EQ(m_pWindow->m_pSecondArea->m_wSubID, 2);
    EXPECT_EQ(m_pWindow->m_vecDailyLine.size(), 1u);
    EXPECT_EQ(m_pWindow->m_vecFirstLines.size(), 4u);
    EXPECT_EQ(m_pWindow->m_vecSecondLines.size(), 3u);
    EXPECT_NE(m_pWindow->m_pFirstScroll, nullptr);
    EXPECT_NE(m_pWindow->m_pSecondScroll, nullptr);
    EXPECT_NE(m_pWindow->m_pCountLabel, nullptr);
    for (KSignSubLine* line : m_pWindow->m_vecFirstLines) {
        EXPECT_EQ(line->m_vecPrizeIcon.size(), 6u);
        EXPECT_NE(line->m_pLineButton, nullptr);
        EXPECT_NE(line->m_pTitleTipArea, nullptr);
        EXPECT_NE(line->m_pDescTipArea, nullptr);
    }
    EXPECT_NE(m_pButton->m_pSignButton, nullptr);
    EXPECT_FALSE(m_pButton->IsHidden()) << "the switch is on";
    // The daily row, the six rows of types 1 and 2 and row 9, the two of
    // type 3, in table order.
    ASSERT_EQ(m_pWindow->m_vecDailyRows.size(), 1u);
    std::vector<int> first, second;
    for (const SSignData* row : m_pWindow->m_vecFirstRows) first.push_back(row->wFlagID);
    for (const SSignData* row : m_pWindow->m_vecSecondRows) second.push_back(row->wFlagID);
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(second, (std::vector<int>{7, 8}));
    // The bars' range: the last first-row position of their lists.
    EXPECT_EQ(m_pWindow->m_pFirstScroll->m_nRange, 3);
    EXPECT_EQ(m_pWindow->m_pSecondScroll->m_nRange, 0);
}

TEST_F(SignWindowsTest, AShortLayoutLeavesTheLaterMembersEmpty) {
    const std::string text =
        "<Layout><Dialog Class=\"KOrvanSignDlg\" X=\"0\" Y=\"0\" Width=\"300\" Height=\"200\" Hidden=\"1\">"
        "<Child Kind=\"KSignArea\" SubID=\"1\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\"/>"
        "<Child Kind=\"KSignArea\" SubID=\"2\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\"/>"
        "<Child Kind=\"KWindowBase\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\"/>"
        "<Child Kind=\"KSignSubLine\" X=\"0\" Y=\"0\" Width=\"100\" Height=\"40\">"
        "<Child Kind=\"KSimpleLabel\" X=\"0\" Y=\"0\" Width=\"50\" Height=\"16\"/></Child>"
        "</Dialog></Layout>";
    UI().Manager()->DestroyKDialog(m_pWindow);
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), text, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* window = dynamic_cast<KOrvanSignDlg*>(made[0]);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->m_vecDailyLine.size(), 1u);
    EXPECT_TRUE(window->m_vecFirstLines.empty());
    EXPECT_EQ(window->m_pFirstScroll, nullptr);
    EXPECT_EQ(window->m_pCountLabel, nullptr);
    KSignSubLine* line = window->m_vecDailyLine[0];
    EXPECT_NE(line->m_pTitleLabel, nullptr);
    EXPECT_EQ(line->m_pDescLabel, nullptr);
    EXPECT_TRUE(line->m_vecPrizeIcon.empty());
    EXPECT_EQ(line->m_pLineButton, nullptr);
    EXPECT_EQ(window->UpdateUI(), 0) << "a short layout still refreshes";
}

// A line's own picture is drawn at the line's place, stretched to the
// window's width and height with the window's alpha, into the window's
// cache and under the line's children (the sample's lines have none).
TEST_F(SignWindowsTest, ALineDrawsItsOwnPictureOverItsWindowsSize) {
    std::string text = SignSampleLayout("KOrvanSignDlg");
    const std::string daily = "<Child Kind=\"KSignSubLine\" X=\"10\" Y=\"40\" Width=\"520\" Height=\"44\"";
    const size_t at = text.find(daily);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + daily.size(), " CutPicSet=\"SIGNIN.LINEBACK\" CutPicWidth=\"64\" CutPicHeight=\"44\"");
    UI().Manager()->DestroyKDialog(m_pWindow);
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), text, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* window = dynamic_cast<KOrvanSignDlg*>(made[0]);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->m_vecDailyLine.size(), 1u);
    window->ShowWindow(eShow_Show, 0);
    window->UpdateUI();
    EngineTestRenderer renderer;
    renderer.DrawAfresh(*window, 7.0f);
    std::vector<RecordingRenderInterface::Call> backs;
    size_t back = 0, firstChild = 0;
    const auto sequence = renderer.m_vecCalls;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i].name != "DrawTileName") continue;
        if (sequence[i].text == u"SIGNIN.LINEBACK") {
            backs.push_back(sequence[i]);
            back = i;
        } else if (sequence[i].text == u"NCOMPO.UIBUT" && firstChild == 0) {
            firstChild = i;
        }
    }
    ASSERT_FALSE(backs.empty()) << "drawn into the cache";
    // The picture's tiles cover the line's place over the window's size.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& call : backs) {
        left = std::min(left, call.args[2]);
        top = std::min(top, call.args[3]);
        right = std::max(right, call.args[2] + call.args[4]);
        bottom = std::max(bottom, call.args[3] + call.args[5]);
        EXPECT_EQ(uint32_t(call.args[9]) >> 24, uint32_t(window->m_vecDailyLine[0]->GetAlphaLevel(0)));
    }
    EXPECT_EQ(left, 10) << "the line's place in the window";
    EXPECT_EQ(top, 40);
    // 64 x 44 tiles over the window's 560 x 520 (not the line's 520 x 44).
    EXPECT_EQ(backs.size(), 9u * 12u);
    EXPECT_EQ(right - left, 9 * 64);
    EXPECT_EQ(bottom - top, 12 * 44);
    if (firstChild) EXPECT_LT(back, firstChild) << "under the line's button";
    // Over the cached picture the line draws nothing of its own again.
    renderer.ClearCalls();
    window->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.text, u"SIGNIN.LINEBACK");
}

TEST_F(SignWindowsTest, ButtonCaptionsAndStatesFollowTypeCountersAndFlags) {
    struct Case {
        const char* what;
        int type;
        uint16_t threshold, countA, countB, countC;
        bool flagged;
        int signedToday;
        int caption, state;
    } const cases[] = {
        {"daily, not signed", 0, 1, 0, 0, 0, false, 0, 25088, eButtonState_Normal},
        {"daily, signed today", 0, 1, 0, 0, 0, false, 1, 25088, eButtonState_Disabled},
        {"type 1 at its threshold", 1, 5, 0, 5, 0, false, 0, 25090, eButtonState_Normal},
        {"type 1 one below", 1, 5, 9, 4, 0, false, 0, 25091, eButtonState_Disabled},
        {"type 1 taken though high enough", 1, 5, 0, 50, 0, true, 0, 25089, eButtonState_Disabled},
        {"type 2 reads counter A", 2, 10, 10, 0, 0, false, 0, 25090, eButtonState_Normal},
        {"type 2 below on A", 2, 10, 9, 99, 0, false, 0, 25091, eButtonState_Disabled},
        {"type 3 below", 3, 3, 0, 0, 2, false, 0, 25092, eButtonState_Disabled},
        {"type 3 reached, no flag check", 3, 3, 0, 0, 3, true, 0, 25092, eButtonState_Normal},
    };
    for (const Case& c : cases) {
        SSignData row;
        row.wFlagID = 40;
        row.nType = c.type;
        row.wSPValue = c.threshold;
        m_Main.ActivityState().m_wSignCountA = c.countA;
        m_Main.ActivityState().m_wSignCountB = c.countB;
        m_Main.ActivityState().m_wSignCountC = c.countC;
        m_Main.SetSignFlagUnfixDataByFlagID(40, c.flagged);
        int caption = 0, state = -1;
        ASSERT_TRUE(KSignSubLine::ButtonFor(row, c.signedToday, caption, state)) << c.what;
        EXPECT_EQ(caption, c.caption) << c.what;
        EXPECT_EQ(state, c.state) << c.what;
    }
    SSignData other;
    other.nType = 4;
    int caption = 0, state = 0;
    EXPECT_FALSE(KSignSubLine::ButtonFor(other, 0, caption, state)) << "type 4 shows no button";
}

TEST_F(SignWindowsTest, TheListsScrollByBarAndWheelAndEmptyTheLinesPastTheEnd) {
    ASSERT_NE(m_pWindow, nullptr);
    m_Main.ActivityState().m_wSignCountB = 7;
    m_Main.ActivityState().m_wSignCountC = 3;
    ASSERT_EQ(m_pWindow->UpdateUI(), 0);
    EXPECT_EQ(LabelText(m_pWindow->m_pCountLabel), u"B 7 A 0 C 3");
    KSignSubLine* daily = m_pWindow->m_vecDailyLine[0];
    EXPECT_EQ(LabelText(daily->m_pTitleLabel), u"s40020");
    EXPECT_EQ(LabelText(daily->m_pDescLabel), u"s40021");
    auto shown = [&](int32_t list) {
        std::vector<int> ids;
        for (KSignSubLine* line : list == 1 ? m_pWindow->m_vecFirstLines : m_pWindow->m_vecSecondLines)
            ids.push_back(line->m_pSignData ? line->m_pSignData->wFlagID : -1);
        return ids;
    };
    EXPECT_EQ(shown(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(shown(2), (std::vector<int>{7, 8, -1}));
    // Row 1 (type 1, five on B, two items) shows its two icons and Take.
    KSignSubLine* line = m_pWindow->m_vecFirstLines[0];
    EXPECT_FALSE(line->m_vecPrizeIcon[0]->IsHidden());
    EXPECT_EQ(line->m_vecPrizeIcon[0]->m_dwItemId, 2001u);
    EXPECT_EQ(line->m_vecPrizeIcon[1]->m_dwItemId, 2002u);
    EXPECT_EQ(line->m_vecPrizeIcon[1]->m_wCount, 1);
    EXPECT_TRUE(line->m_vecPrizeIcon[2]->IsHidden());
    EXPECT_EQ(line->m_vecPrizeKind, (std::vector<int32_t>{0, 0, 3, 3, 3, 3}));
    EXPECT_EQ(Caption(line->m_pLineButton), u"Take");
    // Row 8 has no prize: its texts, no icon, no button.
    KSignSubLine* bare = m_pWindow->m_vecSecondLines[1];
    EXPECT_EQ(LabelText(bare->m_pTitleLabel), u"s40036");
    EXPECT_TRUE(bare->m_vecPrizeIcon[0]->IsHidden());
    EXPECT_TRUE(bare->m_pLineButton->IsHidden());
    // The empty third line of the second list: no texts, no button.
    EXPECT_TRUE(m_pWindow->m_vecSecondLines[2]->m_pLineButton->IsHidden());
    EXPECT_EQ(LabelText(m_pWindow->m_vecSecondLines[2]->m_pTitleLabel), u"");

    // The wheel over a list: a negative delta one row further, never past
    // the bar's end; a positive delta at 0 stays at 0; another command or
    // list scrolls nothing.
    struct Wheel {
        uint32_t command;
        int32_t delta;
        std::vector<int> first;
    } const wheels[] = {
        {(1u << 16) + 13, +120, {1, 2, 3, 4}},   {(1u << 16) + 13, -120, {2, 3, 4, 5}},
        {(1u << 16) + 13, -120, {3, 4, 5, 6}},   {(1u << 16) + 13, -120, {4, 5, 6, 9}},
        {(1u << 16) + 13, -120, {4, 5, 6, 9}},   {(3u << 16) + 13, -120, {4, 5, 6, 9}},
        {(1u << 16) + 14, +120, {4, 5, 6, 9}},   {(2u << 16) + 13, -120, {4, 5, 6, 9}},
    };
    for (const Wheel& w : wheels) {
        m_pWindow->OnCommand(w.command, intptr_t(w.delta));
        EXPECT_EQ(shown(1), w.first) << std::hex << w.command << " " << std::dec << w.delta;
    }
    EXPECT_EQ(shown(2), (std::vector<int>{7, 8, -1})) << "nothing to scroll in the second list";
    // The bar moved back to 0; the area sends its parent the wheel
    // command with its sub id.
    m_pWindow->m_pFirstScroll->SetPosition(0);
    EXPECT_EQ(shown(1), (std::vector<int>{1, 2, 3, 4}));
    m_pWindow->m_pFirstArea->OnMouseWheel(-120);
    EXPECT_EQ(shown(1), (std::vector<int>{2, 3, 4, 5}));
    // Row 9's prize names an item the tables lack: no icon, no button.
    m_pWindow->m_pFirstScroll->SetPosition(3);
    KSignSubLine* last = m_pWindow->m_vecFirstLines[3];
    ASSERT_NE(last->m_pSignData, nullptr);
    EXPECT_EQ(last->m_pSignData->wFlagID, 9);
    EXPECT_TRUE(last->m_pLineButton->IsHidden());
    EXPECT_EQ(last->UpdateByFlagID(77), -1) << "no such row";
    EXPECT_EQ(last->m_pSignData, nullptr);
}

TEST_F(SignWindowsTest, OneRequestAtATimeAndTheServersAnswersOpenAndRefreshTheWindow) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_TRUE(m_pWindow->IsHidden());
    // The record a login brings is kept on the player; nobody asked, so
    // the window stays hidden.
    Serve(testserver::ActivityWorld::SignRecord());
    EXPECT_TRUE(m_pWindow->IsHidden());
    EXPECT_EQ(m_Main.ActivityState().m_wSignCountB, 4);
    Sent().Clear();
    // The button while the window is hidden: one record request; pressed
    // again before the answer, message 11102 and nothing sent.
    const size_t lines = ChatLines().size();
    m_pButton->OnPressCallBack();
    m_pButton->OnPressCallBack();
    EXPECT_EQ(SentBytes(), (std::vector<std::vector<uint8_t>>{{3, 0, 79, 2, 0, 0, 0, 0}}));
    EXPECT_EQ(NewLines(lines), (std::vector<std::u16string>{u"s11102"}));
    // The world's record opens the window and answers the button.
    Answer();
    EXPECT_FALSE(m_pWindow->IsHidden());
    EXPECT_EQ(m_pButton->m_bWaiting, 0);
    EXPECT_EQ(m_pWindow->m_bSignedToday, 0);
    KSignSubLine* daily = m_pWindow->m_vecDailyLine[0];
    EXPECT_EQ(Caption(daily->m_pLineButton), u"Sign in");
    EXPECT_EQ(daily->m_pLineButton->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(Caption(m_pWindow->m_vecFirstLines[0]->m_pLineButton), u"Taken") << "the world's flag 1";
    // The button while the window shows sends nothing.
    m_pButton->OnPressCallBack();
    EXPECT_TRUE(Sent().Sent().empty());
    // The daily button: one sign-in (79/4, flag 0); a second press before
    // the answer shows 11102 and sends nothing.
    const size_t before = ChatLines().size();
    daily->OnPressButton();
    daily->OnPressButton();
    EXPECT_EQ(SentBytes(), (std::vector<std::vector<uint8_t>>{{3, 0, 79, 4, 0, 0, 0, 0}}));
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"s11102"}));
    // The result (40001) clears the wait; the changed record disables the
    // daily button and counts one more on B.
    Answer();
    EXPECT_EQ(m_pWindow->m_bWaiting, 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"s11102", u"s40001"}));
    EXPECT_EQ(m_pWindow->m_bSignedToday, 1);
    EXPECT_EQ(daily->m_pLineButton->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(m_Main.ActivityState().m_wSignCountB, 5);
    EXPECT_EQ(LabelText(m_pWindow->m_pCountLabel), u"B 5 A 2 C 1");
    // A claim (79/3) of row 3 (type 1, B now 5): sent with its flag id; the
    // world's answer takes it and the line shows Taken.
    KSignSubLine* third = m_pWindow->m_vecFirstLines[2];
    ASSERT_EQ(third->m_pSignData->wFlagID, 3);
    m_Main.SetSignFlagUnfixDataByFlagID(3, false);
    m_pWindow->UpdateUI();
    EXPECT_EQ(Caption(third->m_pLineButton), u"Take");
    third->OnPressButton();
    EXPECT_EQ(SentBytes(), (std::vector<std::vector<uint8_t>>{{3, 0, 79, 3, 3, 0, 0, 0}}));
    Answer();
    EXPECT_EQ(Caption(third->m_pLineButton), u"Taken");
    // Escape hides the window; the button asks again.
    m_pWindow->OnCancel();
    EXPECT_TRUE(m_pWindow->IsHidden());
    m_pButton->OnPressCallBack();
    EXPECT_EQ(SentBytes(), (std::vector<std::vector<uint8_t>>{{3, 0, 79, 2, 0, 0, 0, 0}}));
}

TEST_F(SignWindowsTest, TheRefreshPastMidnightEnablesTheDailyButtonAndEndsTheWait) {
    ASSERT_NE(m_pWindow, nullptr);
    // Signed in on the game clock's day; the record said so.
    Today(kToday);
    testserver::ActivityWorld::SSignState signedIn;
    signedIn.signedToday = 1;
    Serve(testserver::ActivityWorld::SignRecordOf(signedIn));
    Today(kToday);
    KButtonBase* daily = m_pWindow->m_vecDailyLine[0]->m_pLineButton;
    ASSERT_EQ(daily->m_nButtonState, eButtonState_Disabled);
    m_pWindow->m_bWaiting = 1;
    struct Step {
        int32_t minute;
        double seconds;
        int waiting, signedToday, state;
    } const steps[] = {
        {kToday + 23 * 60 + 50, 29.5, 1, 1, eButtonState_Disabled},  // below 30 s: nothing yet
        {kToday + 23 * 60 + 50, 0.5, 0, 1, eButtonState_Disabled},   // 30 s, the same day
        {kToday + 24 * 60 + 1, 15.0, 0, 1, eButtonState_Disabled},   // past midnight, not yet refreshed
        {kToday + 24 * 60 + 1, 15.0, 0, 0, eButtonState_Normal},     // the refresh: a new day
    };
    for (const Step& s : steps) {
        m_pClock->SetNowPassedMinute(uint32_t(s.minute));
        m_pWindow->TickWindow(nullptr, s.seconds);
        EXPECT_EQ(m_pWindow->m_bWaiting, s.waiting) << s.minute << " +" << s.seconds;
        EXPECT_EQ(m_pWindow->m_bSignedToday, s.signedToday) << s.minute << " +" << s.seconds;
        EXPECT_EQ(daily->m_nButtonState, s.state) << s.minute << " +" << s.seconds;
    }
    // Each date byte counts: another month or year is another day.
    SGameTm today;
    ASSERT_EQ(m_pClock->GetNowTimeTm(today), 0);
    Today(kToday + 24 * 60 + 1);
    EXPECT_EQ(KOrvanSignDlg::SignedOn(today), 1);
    for (int b = 0; b < 3; ++b) {
        Today(kToday + 24 * 60 + 1);
        ++m_Main.ActivityState().m_abyLastSignDate[b];
        EXPECT_EQ(KOrvanSignDlg::SignedOn(today), 0) << b;
    }
}

TEST_F(SignWindowsTest, TheButtonBlinksEverySevenTenthsWhenTheServerAsks) {
    ASSERT_NE(m_pButton, nullptr);
    // A notice-only 79/1 with signed-today 0 starts the blinking; with
    // signed-today 1 it does nothing.
    std::vector<uint8_t> notice(20, 0);
    notice[16] = 1, notice[17] = 1;
    CMessageWriter signedIn;
    signedIn.WriteBytes(notice.data(), notice.size());
    Dispatch(79, 1, signedIn);
    EXPECT_EQ(m_pButton->m_bBlink, 0);
    notice[16] = 0;
    CMessageWriter ask;
    ask.WriteBytes(notice.data(), notice.size());
    Dispatch(79, 1, ask);
    ASSERT_EQ(m_pButton->m_bBlink, 1);
    KButtonBase* button = m_pButton->m_pSignButton;
    EXPECT_EQ(Picture(button), u"SIGNIN.SIGN03");
    const struct {
        double seconds;
        const char16_t* picture;
    } ticks[] = {{0.5, u"SIGNIN.SIGN03"}, {0.3, u"SIGNIN.SIGN02"}, {0.6, u"SIGNIN.SIGN02"},
                 {0.25, u"SIGNIN.SIGN03"}, {0.7, u"SIGNIN.SIGN02"}};
    for (const auto& t : ticks) {
        m_pButton->TickWindow(nullptr, t.seconds);
        EXPECT_EQ(Picture(button), t.picture) << t.seconds;
    }
    // A press stops it (and asks for the record).
    Sent().Clear();
    m_pButton->OnPressCallBack();
    EXPECT_EQ(m_pButton->m_bBlink, 0);
    EXPECT_EQ(Picture(button), u"SIGNIN.SIGN02");
    m_pButton->TickWindow(nullptr, 2.0);
    EXPECT_EQ(Picture(button), u"SIGNIN.SIGN02");
    EXPECT_EQ(Sent().Sent().size(), 1u);
    // Its tip is UI string 25084.
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(m_pButton->QueryTipData(button, &tip, nullptr, nullptr, -1), 0);
    EXPECT_NE(tip, nullptr);
}

}  // namespace sign_windows_test
