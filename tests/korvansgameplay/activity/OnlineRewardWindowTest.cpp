// The online reward windows (280, 281) from the sample layout: the
// count-down texts of both layouts, the ready state on the ticks and the
// shine, the states, the pictures by stage and (special window) by state,
// the item list of a stage (three items of a record built in memory), the
// claims (67/21, 67/23) and the tips; a short layout.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "activity/ActivityManager.h"
#include "activity/KOrvanOnlineRewardDlg.h"
#include "files/KSystemConfig.h"
#include "ui/KButtonBase.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"

namespace online_reward_test {

// Drives the two online reward windows the way the server and player do: a test sends an update
// message, ticks the window or presses its button, then reads back fields, pictures, texts and
// sent messages. This function cuts one window's element out of the sample file and renames its
// tag to a dialog, so that the layout loader builds just that window; an unknown name gives an
// empty string. The fixture loads both windows once per test over one in-memory prize row. Message
// 67/20 feeds the ordinary window and 67/22 the special one, and ticks act on what the last update
// left.
std::string RewardSampleLayout(const std::string& window) {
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

// Holds a fresh activity manager and both windows for each test. A window pointer is null when its
// layout did not load, hence the null asserts at the head of several tests.
class OnlineRewardWindowTest : public ItemOperationFixture {
protected:
    OnlineRewardWindowTest()
        : ItemOperationFixture("online-reward", {41000, 41002, 41006, 41007, 41008}, {{41003, "Items: %s"}}) {
        Switches().Set(FO_ENABLEONLINEREWARD, 1);
        Switches().Set(FO_ENABLENEWONLINEREWARD, 1);
        // These names end up in the expected item lists, such as "Potion * 2". Item 2999, which
        // the last stage of the row uses, must stay uncreated here, or the missing-item case would
        // find it.
        Item(2001, 150).strItemName = KBasicString(u"Potion");
        Item(2002, 150).strItemName = KBasicString(u"Elixir");
        Item(2003, 150).strItemName = KBasicString(u"Scroll");
        m_pActivities = Singletons().Fresh<CActivityManager>();
        // Row 0: stage 0 one item, stage 1 three items (in memory: the
        // loader keeps two), stage 2 an item the tables lack before one
        // they hold.
        SOnlineTimePrize row;
        // Rows are addressed by position and not by this id: the updates and the lookup by index
        // both use 0 for the row whose id is 1.
        row.m_nID = 1;
        // The position in this vector is the stage number sent in an update, and each inner pair
        // is an item id and its count, so {2002, 5} in stage 1 reads "Elixir * 5".
        row.m_vecStages = {SOnlineTimePrizeStage{60, {{2001, 1}}},
                           SOnlineTimePrizeStage{120, {{2001, 2}, {2002, 5}, {2003, 1}}},
                           SOnlineTimePrizeStage{180, {{2999, 1}, {2001, 1}}}};
        // The same row is added under both values of the flag, so row 0 can be used for the
        // ordinary and the special window alike.
        m_pActivities->AddOnlineTimePrize(row, false);
        m_pActivities->AddOnlineTimePrize(row, true);
        m_pWindow = Load<KOrvanOnlineRewardDlg>("KOrvanOnlineRewardDlg");
        m_pSpecial = Load<KOrvanOnlineReward_SpecialIPDlg>("KOrvanOnlineReward_SpecialIPDlg");
        // Set after both layouts are loaded, because loading installs the window manager's own
        // texts and would replace these.
        SetUIStrings({{25082, u"Counting"}, {25083, u"Ready"}});
    }
    template <class W>
    W* Load(const std::string& kind) {
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), RewardSampleLayout(kind), "WindowState.xml");
        // Exactly one dialog of the asked class is accepted. An empty layout text, several dialogs
        // or another class all give null.
        return made.size() == 1 ? dynamic_cast<W*>(made[0]) : nullptr;
    }
    // Returns the picture name a button holds for one state. A missing button, tile or picture
    // gives an empty string, so a test fails on the comparison instead of crashing.
    static std::u16string Pic(KButtonBase* button, int32_t state) {
        SCutPicData* pic = button && button->m_pSpellTile ? button->m_pSpellTile->AccessCutPic(state) : nullptr;
        return pic ? std::u16string(pic->m_strPicName.View()) : u"";
    }
    static std::u16string Text(KWindowBase* label) {
        return label && label->GetStaticTextCount() ? std::u16string(label->GetStaticText(0).View()) : u"";
    }
    // 67/20 (or 67/22): row, stage, state, reserved, seconds.
    int Update(uint8_t sub, uint8_t row, uint8_t stage, uint8_t state, uint32_t seconds) {
        CMessageWriter w;
        // The seconds go out as four bytes, lowest first: 300 is 0x12C and is sent as 2C 01 00 00.
        // With the four bytes before them the payload is eight bytes long, which is the length
        // passed to WriteBytes.
        w.WriteBytes(std::vector<uint8_t>{row, stage, state, 0, uint8_t(seconds), uint8_t(seconds >> 8),
                                          uint8_t(seconds >> 16), uint8_t(seconds >> 24)}
                         .data(),
                     8);
        return Dispatch(67, sub, w);
    }

    // The dialogs belong to the window manager and are destroyed through it; the fixture only
    // borrows the pointers.
    CActivityManager* m_pActivities = nullptr;
    KOrvanOnlineRewardDlg* m_pWindow = nullptr;
    KOrvanOnlineReward_SpecialIPDlg* m_pSpecial = nullptr;
};

TEST_F(OnlineRewardWindowTest, CountDownTextsOfBothLayouts) {
    // The old form splits hours, minutes and seconds, the compact one lets the minutes run past
    // 59: 3725 s is 1 h 2 min 5 s, or 62 min 5 s. Numbers are not padded, fractions are cut off
    // (59.9 shows 59) and negative times show as zero.
    struct Case {
        double seconds;
        const char16_t *old, *compact;
    } const cases[] = {
        {3725.0, u"1 : 2 : 5", u"62:5"}, {0.0, u"0 : 0 : 0", u"0:0"},   {-3.0, u"0 : 0 : 0", u"0:0"},
        {59.9, u"0 : 0 : 59", u"0:59"},  {36000.0, u"10 : 0 : 0", u"600:0"}, {0.5, u"0 : 0 : 0", u"0:0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(KOrvanOnlineRewardDlg::CountDownText(c.seconds, false).View()), c.old) << c.seconds;
        EXPECT_EQ(std::u16string(KOrvanOnlineRewardDlg::CountDownText(c.seconds, true).View()), c.compact) << c.seconds;
    }
}

TEST_F(OnlineRewardWindowTest, TheCompactLayoutPlacesItsChildrenAndAShortLayoutLeavesMembersEmpty) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pSpecial, nullptr);
    EXPECT_EQ(m_pWindow->m_nWidth, 87);
    EXPECT_EQ(m_pWindow->m_nHeight, 94);
    ASSERT_NE(m_pWindow->m_pRewardButton, nullptr);
    EXPECT_EQ(m_pWindow->m_pRewardButton->m_nX, 22);
    EXPECT_EQ(m_pWindow->m_pRewardButton->m_nY, 20);
    ASSERT_NE(m_pWindow->m_pCountDownLabel, nullptr);
    EXPECT_EQ(m_pWindow->m_pCountDownLabel->m_nX, 43);
    EXPECT_EQ(m_pWindow->m_pCountDownLabel->m_nY, 67);
    EXPECT_TRUE(m_pWindow->m_pRewardLabel->IsHidden());
    EXPECT_NE(m_pWindow->m_pInfoChild1, nullptr);
    EXPECT_EQ(m_pSpecial->m_nX, 680);
    EXPECT_EQ(m_pSpecial->m_nY, 100);
    EXPECT_TRUE(m_pWindow->IsHidden()) << "inactive until the first update";
    // m_pWindow dangles from here on, so the rest of the test works through shortOne.
    UI().Manager()->DestroyKDialog(m_pWindow);
    // The children end after the two tip windows and the button, so the two label members have
    // nothing to bind to and stay null.
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(),
        "<Layout><Dialog Class=\"KOrvanOnlineRewardDlg\" X=\"0\" Y=\"0\" Width=\"90\" Height=\"90\" Hidden=\"1\">"
        "<Child Kind=\"KTriggerTipWindow\" X=\"0\" Y=\"0\" Width=\"9\" Height=\"9\" ShowIndex=\"10\"/>"
        "<Child Kind=\"KTriggerTipWindow\" X=\"0\" Y=\"0\" Width=\"9\" Height=\"9\" ShowIndex=\"11\"/>"
        "<Child Kind=\"KButton\" X=\"0\" Y=\"0\" Width=\"40\" Height=\"40\"/></Dialog></Layout>",
        "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* shortOne = dynamic_cast<KOrvanOnlineRewardDlg*>(made[0]);
    ASSERT_NE(shortOne, nullptr);
    EXPECT_NE(shortOne->m_pRewardButton, nullptr);
    EXPECT_EQ(shortOne->m_pRewardLabel, nullptr);
    EXPECT_EQ(shortOne->m_pCountDownLabel, nullptr);
    shortOne->SetRewardArgument(10, 0, 0, 1);
    // Eleven seconds outrun the ten just set, so this one tick passes through the change to ready,
    // where a window without labels has no text to update.
    shortOne->TickWindow(nullptr, 11.0);
    EXPECT_EQ(shortOne->m_bRewardReady, 1) << "works without its labels";
}

TEST_F(OnlineRewardWindowTest, TheCountDownTurnsReadyOnTheFourthHalfSecondAndThenShines) {
    ASSERT_NE(m_pWindow, nullptr);
    // Stage 2 selects the REWARD04 pictures and state 1 starts a two-second count-down.
    ASSERT_EQ(Update(20, 0, 2, 1, 2), 0);
    EXPECT_FALSE(m_pWindow->IsHidden());
    EXPECT_EQ(m_pWindow->m_bCountDown, 1);
    EXPECT_EQ(Text(m_pWindow->m_pCountDownLabel), u"0:2");
    KButtonBase* button = m_pWindow->m_pRewardButton;
    // Half-second ticks leave 1.5, 1.0, 0.5 and 0 seconds, shown cut down as 1, 1, 0 and 0. The
    // tick that reaches zero also takes its 0.5 s off the shine's 0.7 s. When that time runs out,
    // the picture flips and a full 0.7 s starts again without carrying the overshoot: tick 5
    // flips, tick 6 leaves 0.2 s, tick 7 flips back.
    const struct {
        int ready;
        const char16_t* normal;
        const char16_t* count;
    } ticks[] = {
        {0, u"REWARD.REWARD04", u"0:1"}, {0, u"REWARD.REWARD04", u"0:1"}, {0, u"REWARD.REWARD04", u"0:0"},
        {1, u"REWARD.REWARD04S", u"0:0"},  // the fourth: ready, shining, 0.2 s of its 0.7 left
        {1, u"REWARD.REWARD04", u"0:0"},   // its time out: the first flip shows the plain picture
        {1, u"REWARD.REWARD04", u"0:0"},   // 0.2 s left
        {1, u"REWARD.REWARD04S", u"0:0"},  // and back to shining
        {1, u"REWARD.REWARD04S", u"0:0"},
    };
    for (size_t i = 0; i < std::size(ticks); ++i) {
        m_pWindow->TickWindow(nullptr, 0.5);
        EXPECT_EQ(m_pWindow->m_bRewardReady, ticks[i].ready) << "tick " << i + 1;
        EXPECT_EQ(Pic(button, 0), ticks[i].normal) << "tick " << i + 1;
        EXPECT_EQ(Text(m_pWindow->m_pCountDownLabel), ticks[i].count) << "tick " << i + 1;
    }
    EXPECT_EQ(m_pWindow->m_bCountDown, 0);
}

TEST_F(OnlineRewardWindowTest, StatesShowHideAndKeepTheirFlags) {
    ASSERT_NE(m_pWindow, nullptr);
    struct Case {
        uint8_t state;
        int countDown, ready, active;
        bool hidden;
    } const cases[] = {
        {2, 0, 1, 1, false},  // ready at once
        {0, 0, 1, 0, true},   // another state: hidden, flags kept
        {1, 1, 0, 1, false},
        {7, 1, 0, 0, true},
        {3, 0, 0, 0, true},   // finished: cleared
    };
    // The rows run on one window and build on each other: state 0 still shows the ready flag set
    // by state 2, and state 7 the count-down flag set by state 1. Reordering them changes the
    // expected flags.
    for (const Case& c : cases) {
        ASSERT_EQ(Update(20, 0, 1, c.state, 30), 0);
        EXPECT_EQ(m_pWindow->m_bCountDown, c.countDown) << int(c.state);
        EXPECT_EQ(m_pWindow->m_bRewardReady, c.ready) << int(c.state);
        EXPECT_EQ(m_pWindow->m_bActive, c.active) << int(c.state);
        EXPECT_EQ(m_pWindow->IsHidden(), c.hidden) << int(c.state);
    }
    // State 2 shines at once.
    Update(20, 0, 1, 2, 0);
    EXPECT_EQ(Pic(m_pWindow->m_pRewardButton, 0), u"REWARD.REWARD03S");
    // An inactive window does not tick.
    Update(20, 0, 1, 3, 0);
    // State 3 has just cleared the flags; state 0 then stores the five seconds but leaves the
    // window inactive. The nine-second tick would use them up if it counted, so an unchanged 5.0
    // shows that it did not.
    Update(20, 0, 1, 0, 5);
    m_pWindow->TickWindow(nullptr, 9.0);
    EXPECT_EQ(m_pWindow->m_dRemainTime, 5.0);
    // Showing it from outside keeps it hidden while inactive.
    m_pWindow->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(m_pWindow->IsHidden());
}

TEST_F(OnlineRewardWindowTest, PicturesByStageAndBySpecialState) {
    // Stages 1 to 3 have their own pictures; other numbers, here 0 and 7, fall back to REWARD02.
    struct Stage {
        int32_t stage;
        const char16_t* base;
    } const stages[] = {{1, u"REWARD.REWARD03"}, {2, u"REWARD.REWARD04"}, {3, u"REWARD.REWARD05"},
                        {0, u"REWARD.REWARD02"}, {7, u"REWARD.REWARD02"}};
    for (const Stage& s : stages) {
        m_pWindow->UpdateBtnRewardIcon(s.stage);
        const std::u16string base = s.base;
        EXPECT_EQ(std::u16string(m_pWindow->m_strButtonPicture.View()), base) << s.stage;
        // One letter added to the base name picks the variant: S for the shine, then P, L and D
        // for the pressed, hover and disabled buttons.
        EXPECT_EQ(std::u16string(m_pWindow->m_strShinePicture.View()), base + u"S") << s.stage;
        KButtonBase* b = m_pWindow->m_pRewardButton;
        EXPECT_EQ(Pic(b, eButtonState_Normal), base);
        EXPECT_EQ(Pic(b, eButtonState_Pressed), base + u"P");
        EXPECT_EQ(Pic(b, eButtonState_Hover), base + u"L");
        EXPECT_EQ(Pic(b, eButtonState_Disabled), base + u"D");
    }
    // The special window picks its pictures by state, not by stage, and its variant letter stands
    // before the INA ending: REWD06INA shines as REWD06SINA. State 1 must stay the last row, as it
    // leaves the 30-second count-down that the tick after the loop runs out.
    struct State {
        uint8_t state;
        const char16_t *normal, *shine, *pressed;
    } const states[] = {
        {2, u"REWARD.REWD06INA", u"REWARD.REWD06SINA", u"REWARD.REWD06PINA"},
        {1, u"REWARD.REWD07INA", u"REWARD.REWD07SINA", u"REWARD.REWD07PINA"},
    };
    for (const State& s : states) {
        ASSERT_EQ(Update(22, 0, 1, s.state, 30), 0);
        EXPECT_EQ(std::u16string(m_pSpecial->m_strButtonPicture.View()), s.normal) << int(s.state);
        EXPECT_EQ(std::u16string(m_pSpecial->m_strShinePicture.View()), s.shine) << int(s.state);
        EXPECT_EQ(Pic(m_pSpecial->m_pRewardButton, eButtonState_Pressed), s.pressed) << int(s.state);
    }
    // The count-down's end turns the special button to the ready pictures.
    m_pSpecial->TickWindow(nullptr, 31.0);
    EXPECT_EQ(m_pSpecial->m_bRewardReady, 1);
    EXPECT_EQ(std::u16string(m_pSpecial->m_strButtonPicture.View()), u"REWARD.REWD06INA");
    EXPECT_EQ(std::u16string(m_pSpecial->m_strShinePicture.View()), u"REWARD.REWD06SINA");
}

TEST_F(OnlineRewardWindowTest, AStagesItemsJoinByRegionAndEndAtAMissingItem) {
    const SOnlineTimePrize* row = m_pActivities->GetOnlineTimePrizeInfoByIndex(0);
    ASSERT_NE(row, nullptr);
    struct Case {
        int32_t stage;
        bool english;
        const char16_t* text;
    } const cases[] = {
        {1, true, u"Potion * 2 Elixir * 5 Scroll * 1"},
        {1, false, u"Potion * 2、Elixir * 5、Scroll * 1"},
        {0, false, u"Potion * 1"},
        {2, true, u""},  // the first item is unknown: the list ends there
        {3, true, u""},  // no such stage
        {-1, true, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(KOrvanOnlineRewardDlg::JoinItemNames(*row, c.stage, c.english).View()), c.text)
            << c.stage << " " << c.english;
    // The window's list follows the update; a stage or row that does not
    // exist leaves it as it was.
    Update(20, 0, 0, 1, 30);
    EXPECT_EQ(std::u16string(m_pWindow->m_strRewardItemNames.View()), u"Potion * 1");
    Update(20, 0, 9, 1, 30);
    EXPECT_EQ(std::u16string(m_pWindow->m_strRewardItemNames.View()), u"Potion * 1");
    Update(20, 4, 0, 1, 30);
    EXPECT_EQ(std::u16string(m_pWindow->m_strRewardItemNames.View()), u"Potion * 1");
}

TEST_F(OnlineRewardWindowTest, TheButtonClaimsOnlyWhenReadyAndTheTipsByIndex) {
    ASSERT_NE(m_pWindow, nullptr);
    // State 1 with 30 seconds left is not ready, so the press below must yield chat message 41000
    // and send nothing.
    Update(20, 0, 1, 1, 30);
    Sent().Clear();
    const size_t lines = ChatLines().size();
    m_pWindow->OnGetReward();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(NewLines(lines), (std::vector<std::u16string>{u"s41000"}));
    Update(20, 0, 1, 2, 0);
    m_pWindow->OnGetReward();
    Update(22, 0, 2, 2, 0);
    m_pSpecial->OnGetReward();
    ASSERT_EQ(Sent().Sent().size(), 2u);
    // Both claims open with the number 0x0102030405060708, lowest byte first. The row, the stage
    // and two zero bytes follow, making twelve bytes; the stages differ (1 and 2) so that a claim
    // built from the other window's values would show.
    const std::vector<uint8_t> id = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    std::vector<uint8_t> ordinary = id, special = id;
    ordinary.insert(ordinary.end(), {0, 1, 0, 0});
    special.insert(special.end(), {0, 2, 0, 0});
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 67, 21, ordinary}));
    EXPECT_EQ(Sent().Sent()[1], (SSentGameMessage{3, 67, 23, special}));
    EXPECT_EQ(m_pWindow->m_bRewardReady, 1) << "a claim changes nothing until the next update";

    // Tips: the button's two lines, the info children's texts.
    struct Tip {
        KOrvanOnlineRewardDlg* window;
        KWindowBase* hovered;
        int32_t index;
        int result;
    } const tips[] = {
        {m_pWindow, m_pWindow->m_pRewardButton, -1, 0}, {m_pWindow, m_pWindow, -1, 1},
        {m_pWindow, m_pWindow->m_pInfoChild1, 10, 0},  {m_pWindow, m_pWindow->m_pInfoChild2, 11, 0},
        {m_pWindow, m_pWindow->m_pInfoChild2, 12, 1},  {m_pSpecial, m_pSpecial->m_pInfoChild1, 10, 0},
    };
    for (const Tip& t : tips) {
        // Reset for each row, so a pointer left by the row before cannot pass for a new tip.
        KFormattedTextData* data = nullptr;
        EXPECT_EQ(t.window->QueryTipData(t.hovered, &data, nullptr, nullptr, t.index), t.result) << t.index;
        EXPECT_EQ(data != nullptr, t.result == 0) << t.index;
    }
}

}  // namespace online_reward_test
