// The other pages of the character window: the multi-career page (the time
// bar's states and text, ticking by the tick time, the keys, the switch
// refusals, the initial-gift window of a new key, the 36/4 sub-code 43
// request, fewer records than keys) and the life-skill page (the rows of
// each family, the experience bars, the detail lines).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "ExceptionHistoryCases.h"
#include "character/PlayerAttrManager.h"
#include "ValueScope.h"
#include "core/KException.h"
#include "CharStateTestSupport.h"
#include "HudTestSupport.h"
#include "BackPictureTestSupport.h"
#include "NumberedStringTable.h"
#include "input/InputManager.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "hud/KLivingSkillPage.h"
#include "hud/KMiscellaneousPage.h"
#include "hud/KMultiCareer.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "npc/KOrvanLnitialGiftDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerProgress.h"
#include "team/BattleGroundManager.h"
#include "team/PlayerTeamState.h"
#include "trade/PlayerTradeState.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KProgressBar.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "world/MapManager.h"
#include "pawn/PlayerJobState.h"
#include "pawn/UnfixDBData.h"

namespace {

std::string KeyWindow() {
    return R"(<Child Kind="KKeyOfSoulWindow" Width="60" Height="60"><Child Kind="KButton" Width="20" Height="20"/>)"
           R"(<Child Kind="KSimplePicture" Width="40" Height="40"/><Child Kind="KWindowBase"/>)"
           R"(<Child Kind="KLabel" Width="60" Height="14"/></Child>)";
}

std::string MultiCareerChildren(int keys = 3) {
    std::string text = R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KWindowBase"/>)"
                       R"(<Child Kind="KProgressBar" Width="200" Height="10"><Child Kind="KSimplePicture" Width="200" Height="10"/>)"
                       R"(</Child><Child Kind="KLabel" Width="200" Height="14"/>)"
                       R"(<Child Kind="KWindowBase"/><Child Kind="KRichEditor" Width="200" Height="100"/>)"
                       R"(<Child Kind="KScrollBar" Width="12" Height="100"/>)";
    for (int k = 0; k < keys; ++k) text += KeyWindow();
    return text;
}

class MultiCareerTest : public CharStateWindowTest {
protected:
    MultiCareerTest() {
        Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
        SetUIStrings({});
        m_pMaps = Singletons().Fresh<CMapManager>();
        auto* map = new SMapData;
        map->m_dwMapID = 7;
        map->m_eInstanceType = eMapInstanceType_None;
        m_pMaps->m_vecMapData.PushBack(map);
        m_pMaps->SetCurrentMapID(7);
        Player().SetPlayerLev(80);
    }
    // Career records with these states; the current one is 'current'.
    void Records(std::vector<int32_t> states, int32_t current) {
        for (size_t i = 0; i < states.size(); ++i) {
            Player().AddMultiJob(int32_t(i));
            Player().GetMultiJobInfo(int32_t(i))->nState = states[i];
        }
        Player().JobState().m_nMultiJobIndex = current;
    }
    KMultiCareer* Page(int keys = 3) {
        SCharStateLayout layout;
        layout.pageClasses = {"KRolePage", "KStatePage", "KPropertyPageBase", "KPropertyPageBase",
                              "KPropertyPageBase", "KMultiCareer"};
        layout.pageInner = {"", "", "", "", "", MultiCareerChildren(keys)};
        if (!Open(layout)) return nullptr;
        KPropertyPageBase* page = m_pDlg->GetPage(KOrvanCharStateDlg::ePage_MultiCareer);
        return page && page->IsKindOf(KRUNTIME_CLASS(KMultiCareer)) ? static_cast<KMultiCareer*>(page) : nullptr;
    }
    CMapManager* m_pMaps = nullptr;
};

TEST_F(MultiCareerTest, TheStateTextCountsDownWithoutLeadingZeros) {
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    page->m_astrText[0] = KBasicString(u"Ready");
    page->m_astrText[1] = KBasicString(u"Stopped");
    page->m_astrText[2] = KBasicString(u"Left ");
    struct Case {
        int32_t state;
        float value;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 10800.0f - 3725.0f, u"Left 1:2:5"},
        {2, 10800.0f - 59.9f, u"Left 0:1:0"},
        {0, 0.0f, u"Left 3:0:0"},
        {3, 0.0f, u"Ready"},
        {1, 100.0f, u"Stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        page->SetStateAndTimeBarCount(c.state, 1.0f);
        if (c.state != 3 && c.state != 1) page->m_fBarValue = c.value;
        EXPECT_EQ(page->GetCalculateTime().View(), c.text);
    }
    // The colours of the states.
    page->SetStateAndTimeBarCount(2, 3.0f);
    EXPECT_EQ(page->m_dwBarColour, 0xFFEA39FFu);
    EXPECT_EQ(page->m_fRate, 3.0f);
    page->SetStateAndTimeBarCount(3, 1.0f);
    EXPECT_EQ(page->m_dwBarColour, 0x00FF00FFu);
    EXPECT_EQ(page->m_fBarValue, KMultiCareer::kBarMaximum);
    page->SetStateAndTimeBarCount(9, 1.0f);
    EXPECT_EQ(page->m_nBarState, 3) << "a state outside 0-3 is ignored";
}

// The time bar's window shows the page's values: its fill is the run
// share of its 200 pixels in the state's colour, not drawn while stopped,
// and follows the ticks.
TEST_F(MultiCareerTest, TheTimeBarsWindowFillsWithTheRunTimeInTheStatesColour) {
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pTimeBar, nullptr);
    ASSERT_TRUE(page->m_pTimeBar->IsKindOf(KRUNTIME_CLASS(KProgressBar)));
    auto* bar = static_cast<KProgressBar*>(page->m_pTimeBar);
    ASSERT_NE(bar->m_pFill, nullptr);
    struct Case {
        int32_t state;
        double seconds;  // then set through SetNowTimerBarCount (-1: not)
        int32_t width;
        bool shown;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 5400.0, 100, true, KMultiCareer::kRunningColour},
        {2, 2700.0, 50, true, KMultiCareer::kFasterColour},
        {0, 54.0, 1, false, KMultiCareer::kRunningColour},  // under 3 pixels: not drawn
        {1, -1.0, 0, false, bar->m_dwColor},                 // stopped: emptied
        {0, 10800.0, 200, true, KMultiCareer::kFullColour},  // full: state 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        page->SetStateAndTimeBarCount(c.state, 2.0f);
        const uint32_t colour = c.state == 1 ? bar->m_dwColor : c.colour;
        if (c.seconds >= 0.0) page->SetNowTimerBarCount(c.seconds);
        EXPECT_EQ(bar->m_fMax, KMultiCareer::kBarMaximum);
        EXPECT_EQ(bar->m_pFill->m_nWidth, c.width);
        EXPECT_EQ(!bar->m_pFill->m_bHidden, c.shown);
        EXPECT_EQ(bar->m_dwColor, colour);
    }
    // A tick of whole seconds widens the fill.
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer);
    page->SetStateAndTimeBarCount(0, 1.0f);
    page->SetNowTimerBarCount(5400.0);
    page->m_fRate = 540.0f;
    page->TickWindow(nullptr, 1.0);
    EXPECT_EQ(bar->m_pFill->m_nWidth, 110);
}

// The run seconds come from the server: a count below 0 or not a number
// is no time run, and one past the bar, however large, fills it.
TEST_F(MultiCareerTest, RunSecondsOutsideTheBarEmptyOrFillIt) {
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    page->m_astrText[0] = KBasicString(u"Ready");
    page->m_astrText[2] = KBasicString(u"Left ");
    struct Case {
        double seconds;
        int32_t result;
        int32_t state;
        float value;
        const char16_t* text;
    };
    const Case cases[] = {
        {10799.5, 0, 0, 10799.5f, u"Left 0:0:1"},
        {1e12, 200, 3, KMultiCareer::kBarMaximum, u"Ready"},
        {std::numeric_limits<double>::infinity(), 200, 3, KMultiCareer::kBarMaximum, u"Ready"},
        {-50.0, 0, 0, 0.0f, u"Left 3:0:0"},
        {-std::numeric_limits<double>::infinity(), 0, 0, 0.0f, u"Left 3:0:0"},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0.0f, u"Left 3:0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        page->SetStateAndTimeBarCount(0, 1.0f);
        EXPECT_EQ(page->SetNowTimerBarCount(c.seconds), c.result);
        EXPECT_EQ(page->m_nBarState, c.state);
        EXPECT_EQ(page->m_fBarValue, c.value);
        EXPECT_EQ(page->GetCalculateTime().View(), c.text);
    }
}

TEST_F(MultiCareerTest, TheBarAdvancesByWholeSecondsAtItsRateOnlyWhileShown) {
    Records({0, 0}, 0);
    Player().JobState().m_dMultiJobTime = 10790.0;
    Player().JobState().m_byMultiJobRate = 3;
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer), 0);
    EXPECT_EQ(page->m_nBarState, 2);
    page->TickWindow(nullptr, 0.6);
    EXPECT_EQ(page->m_fBarValue, 10790.0f);
    page->TickWindow(nullptr, 0.6);  // 1.2 s: one whole second at rate 3
    EXPECT_EQ(page->m_fBarValue, 10793.0f);
    EXPECT_FLOAT_EQ(page->m_fAccumulator, 0.2f);
    // Hidden: no ticking.
    m_pDlg->RefreshSwitchPage(0);
    page->TickWindow(nullptr, 5.0);
    EXPECT_EQ(page->m_fBarValue, 10793.0f);
    // Full: state 3, and the other open key may be switched to.
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer);
    page->m_fBarValue = 10799.0f;
    page->m_fRate = 3.0f;
    page->TickWindow(nullptr, 1.0);
    EXPECT_EQ(page->m_nBarState, 3);
    EXPECT_EQ(page->m_apKey[0]->m_nShownState, 0);
    EXPECT_EQ(page->m_apKey[1]->m_nShownState, 1);
    EXPECT_EQ(page->m_apKey[1]->m_pSwitchBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(page->m_apKey[0]->m_pSwitchBtn->m_nButtonState, eButtonState_Disabled);
}

// Each key shows the picture of its shown state in its state picture: the
// lit one for the current career, the plain one for an open key, the dark
// one for a key not open; the initial state leaves the picture as it is.
TEST_F(MultiCareerTest, EachKeyShowsThePictureOfItsStateInItsStatePicture) {
    Records({0, 0, 2}, 1);
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer), 0);
    auto shown = [&](int32_t key) -> std::u16string {
        KWindowBase* picture = page->m_apKey[key]->m_pStatePic;
        if (!picture || !picture->m_pSpellTile || !picture->m_pSpellTile->AccessCutPic(0)) return u"";
        return std::u16string(picture->m_pSpellTile->AccessCutPic(0)->m_strPicName.View());
    };
    EXPECT_EQ(shown(0), u"NSTATE.CREA36") << "open, not yet to be switched to";
    EXPECT_EQ(shown(1), u"NSTATE.CREA37L") << "the current career";
    EXPECT_EQ(shown(2), u"NSTATE.CREA38D") << "not open";
    page->m_apKey[2]->UpdateNowState(4);
    EXPECT_EQ(shown(2), u"NSTATE.CREA38D") << "the initial state keeps the picture";
    // The picture is drawn where the state picture stands.
    KKeyOfSoulWindow* key = page->m_apKey[1];
    key->ShowWindow(eShow_Show, 0);
    HudTestRenderer renderer;
    m_pDlg->OnDirtyNotify();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    m_pDlg->RenderWindow(KPoint{0, 0}, 1);
    const KPoint at = key->m_pStatePic->GetWindowPos();
    EXPECT_TRUE(DrewTileAt(renderer, u"NSTATE.CREA37L", at.x, at.y));
}

// A switch (the player's current key changed, SetNowKeyOfSoul) makes the
// new key the current one (shown state 0) and puts the old current key back
// among the open keys that wait for the bar (state 2); the bar starts
// again from 0, running.
TEST_F(MultiCareerTest, ASwitchMakesTheNewKeyCurrentAndTheOldOneWaitsForTheBar) {
    Records({0, 0}, 0);
    Player().JobState().m_dMultiJobTime = 20000.0;  // the bar full: both may be switched
    Player().JobState().m_byMultiJobRate = 1;
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer), 0);
    ASSERT_EQ(page->m_nBarState, 3);
    EXPECT_EQ(page->m_apKey[0]->m_nShownState, 0);
    EXPECT_EQ(page->m_apKey[1]->m_nShownState, 1);
    EXPECT_EQ(page->m_nCurrentKey, 0);
    Player().JobState().m_nMultiJobIndex = 1;
    EXPECT_EQ(page->SetNowKeyOfSoul(1), 0);
    EXPECT_EQ(page->m_nCurrentKey, 1);
    EXPECT_EQ(page->m_apKey[1]->m_nShownState, 0) << "the new current key";
    EXPECT_EQ(page->m_apKey[0]->m_nShownState, 2) << "the old one waits for the bar";
    EXPECT_EQ(page->m_apKey[0]->m_pSwitchBtn->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(page->m_apKey[1]->m_pSwitchBtn->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(page->m_nBarState, 0);
    EXPECT_EQ(page->m_fBarValue, 0.0f);
}

// The time bar's tip (query -1 only): stopped, the stopped text alone;
// otherwise the share run "%s%2.2f%" (100 when full), the state text and,
// running or running faster, that state's line; all white.
TEST_F(MultiCareerTest, TheTimeBarsTipGivesTheShareTheStateTextAndTheStatesLine) {
    SetUIStrings({});
    Records({0, 0}, 0);
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    for (int32_t i = 0; i < 8; ++i) page->m_astrText[i].sprintf(u"T%d", i);
    struct Case {
        int32_t state;
        float value;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {1, 0.0f, {u"T1"}},
        {0, 2700.0f, {u"T325.00%", u"T22:15:0", u"T4"}},
        {2, 5400.0f, {u"T350.00%", u"T21:30:0", u"T5"}},
        {3, 0.0f, {u"T3100.00%", u"T0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        page->SetStateAndTimeBarCount(c.state, 2.0f);
        if (c.state != 1 && c.state != 3) page->m_fBarValue = c.value;
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 7;
        EXPECT_EQ(page->QueryTipData(page->m_pTimeBar, &data, &start, &direction, 0), 1) << "only for the query -1";
        ASSERT_EQ(page->QueryTipData(page->m_pTimeBar, &data, &start, &direction, -1), 0);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(direction, 0);
        std::vector<std::u16string> lines;
        for (const SFormattedTextItem* item : page->m_TipData.m_vecItems)
            if (!item->m_strText.IsEmpty()) {
                lines.emplace_back(item->m_strText.View());
                EXPECT_EQ(item->m_Color.ToARGB(), 0xFFFFFFFFu);
            }
        EXPECT_EQ(lines, c.lines);
    }
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(page->QueryTipData(page->m_pStateLabel, &data, nullptr, nullptr, -1), 1) << "only the time bar";
}

// A fault where the page redraws (its parent's dirty notice) leaves the
// page's operation, and the steps it went through, in the exception history.
TEST_F(MultiCareerTest, AThrowingPageOperationIsRecordedInTheExceptionHistory) {
    Records({0, 0}, 0);
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer), 0);
    SFailsWhenDirty<KWindowBase> failing;
    KWindowBase* parent = page->m_pParent;
    page->m_pParent = &failing;
    ExpectEachOperationRecorded({
        {u"KMultiCareer::SetStateAndTimeBarCount", [&] { page->SetStateAndTimeBarCount(0, 1.0f); },
         {u"KMultiCareer::RefreshStateLabel"}},
        {u"KMultiCareer::TickWindow", [&] { page->TickWindow(nullptr, 1.0); }},
        {u"KMultiCareer::SetNowKeyOfSoul", [&] { page->SetNowKeyOfSoul(1); }},
        {u"KMultiCareer::OnShowWindow", [&] { page->OnShowWindow(1); }},
    });
    page->m_pParent = parent;
}

TEST_F(MultiCareerTest, TheSwitchButtonRefusesSendsOrOpensTheGiftWindow) {
    SetUIStrings({});
    const std::vector<KDialogBase*> gift =
        LoadLayoutText(UI().Manager(), R"(<Layout><Dialog Class="KOrvanLnitialGiftDlg" Width="100" Height="100"/></Layout>)");
    ASSERT_EQ(gift.size(), 1u);
    auto* giftDlg = static_cast<KOrvanLnitialGiftDlg*>(gift[0]);
    giftDlg->ShowWindow(eShow_Hide, 0);
    Records({0, 0, 1}, 0);
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        int32_t key, playerState, instanceType;
        size_t sent;
        bool giftShown;
        int32_t fighting = 0;
    };
    const Case cases[] = {
        {"running", 1, EPS_Run, eMapInstanceType_None, 0, false},
        {"standing but fighting", 1, EPS_Stand, 3, 0, false, 1},
        {"instance 7", 1, EPS_Stand, 7, 0, false},
        {"instance 12", 1, EPS_Stand, 12, 0, false},
        {"open key", 1, EPS_Stand, 3, 1, false},
        {"new key", 2, EPS_Stand, eMapInstanceType_None, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().GetPlayerController()->SetCurrentState(uint8_t(c.playerState), 1, 0.0f);
        Player().GetPlayerController()->m_bFightState = c.fighting;
        m_pMaps->m_vecMapData[0]->m_eInstanceType = c.instanceType;
        giftDlg->ShowWindow(eShow_Hide, 0);
        Bridge();
        Sent().Clear();
        page->m_apKey[c.key]->OnBtnSwitchDlg();
        EXPECT_EQ(Sent().Sent().size(), c.sent);
        if (c.sent) EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 36, 4, {43, 1, 0, 0}}));
        EXPECT_EQ(!giftDlg->IsHidden(), c.giftShown);
        if (c.giftShown) EXPECT_EQ(giftDlg->GetKeyIndex(), 2);
    }
    EXPECT_EQ(giftDlg->SetKeyIndex(3), 200);
}

TEST_F(MultiCareerTest, FewerRecordsThanKeysLeaveTheOtherKeysAlone) {
    Records({0}, 0);
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    page->m_nOpenKeys = 3;  // as a server that reports more open keys than records
    EXPECT_NO_THROW(page->UpdateData());
    EXPECT_EQ(page->m_apKey[0]->m_nShownState, 0);
    EXPECT_EQ(page->m_apKey[2]->UpdateNowState(1), -1) << "no record for key 2";
    Player().JobState().m_nMultiJobIndex = 2;
    EXPECT_EQ(page->UpdateData(), -1);
    // A layout with one key only.
    KLogCapture log;
    UI().Manager()->DestroyKDialog(m_pDlg);
    KMultiCareer* short1 = Page(1);
    ASSERT_NE(short1, nullptr);
    EXPECT_TRUE(log.Contains(u"the layout gives 8 of 10 children"));
    EXPECT_NO_THROW(short1->UpdateData());
    EXPECT_EQ(short1->SetOpenKeyOfSoul(0), 201) << "hidden";
}

TEST_F(MultiCareerTest, AnOpenKeysTipNamesItsLevelExperienceAndBothCounters) {
    Records({0, 0}, 0);
    SMultiJobInfo* record = Player().GetMultiJobInfo(1);
    record->byJobLev = 70;
    record->dwJobExp = 0;
    record->wRemainConstPoint = uint16_t(int16_t(-3));  // a signed counter
    record->LearnSkillInfo.wValue = 12;
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    KKeyOfSoulWindow* key = page->m_apKey[1];
    key->SetNowMultiJobBtype(0);
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 7;
    ASSERT_EQ(key->QueryTipData(key->m_pStatePic, &data, &start, &direction, 0), 0);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(direction, 0);
    std::u16string text;
    for (const SFormattedTextItem* item : key->m_TipData.m_vecItems)
        if (!item->m_strText.IsEmpty()) text += std::u16string(item->m_strText.View()) + u"|";
    // Level, experience against the need (no experience: 0.00%), the points
    // left and the skill points, in that order.
    const size_t level = text.find(u" : 70|"), experience = text.find(u"(0.00%)|"),
                 points = text.find(u" : -3|"), skills = text.find(u" : 12|");
    ASSERT_NE(level, std::u16string::npos) << std::string(text.begin(), text.end());
    ASSERT_NE(experience, std::u16string::npos);
    ASSERT_NE(points, std::u16string::npos);
    ASSERT_NE(skills, std::u16string::npos);
    EXPECT_LT(level, experience);
    EXPECT_LT(experience, points);
    EXPECT_LT(points, skills);
    // The query for the whole window (-1) and another child give no tip.
    EXPECT_EQ(key->QueryTipData(key->m_pStatePic, &data, nullptr, nullptr, -1), 1);
    EXPECT_EQ(key->QueryTipData(key->m_pSwitchBtn, &data, nullptr, nullptr, 0), 1);
}

// A later key's experience need is the table's need raised by half (key 1)
// or three quarters (key 2), each share cut to a whole number; a need near
// the top of 32 bits and an experience past 2^31 are shown as they are.
TEST_F(MultiCareerTest, AKeysTipShowsItsRaisedNeedAndItsExperienceWhole) {
    Records({0, 0, 0}, 0);
    auto* attrs = Singletons().Fresh<CPlayerAttrManager>();
    attrs->m_anCareerExp[69] = 2000000000;  // level 70
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    struct Case {
        int32_t key;
        uint32_t exp;
        std::u16string line;
    };
    const Case cases[] = {
        {0, 1000000000u, u" : 1000000000/2000000000(50.00%)"},
        {1, 1500000000u, u" : 1500000000/3000000000(50.00%)"},
        {2, 3000000000u, u" : 3000000000/3500000000(85.71%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SMultiJobInfo* record = Player().GetMultiJobInfo(c.key);
        record->byJobLev = 70;
        record->dwJobExp = c.exp;
        KKeyOfSoulWindow* key = page->m_apKey[c.key];
        key->SetNowMultiJobBtype(0);
        KFormattedTextData* data = nullptr;
        ASSERT_EQ(key->QueryTipData(key->m_pStatePic, &data, nullptr, nullptr, 0), 0);
        bool found = false;
        for (const SFormattedTextItem* item : key->m_TipData.m_vecItems)
            found = found || std::u16string(item->m_strText.View()).ends_with(c.line);
        EXPECT_TRUE(found) << std::string(c.line.begin(), c.line.end());
    }
}

TEST_F(MultiCareerTest, TheExplanationScrollsByItsBarAndTheWheel) {
    Records({0}, 0);
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    auto* editor = static_cast<KRichEditorBase*>(page->m_pEditor);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(page->m_pScrollBar, nullptr);
    editor->m_byShowRows = 1;
    page->m_astrText[6] = KBasicString(u"one");
    page->m_astrText[7] = KBasicString(u"two");
    page->UpdateRenderString();
    const int32_t range = std::max(0, editor->GetLineCount() - 1);
    ASSERT_GT(range, 0) << "the two paragraphs give more lines than the rows shown";
    EXPECT_EQ(page->m_pScrollBar->m_nRange, range);
    EXPECT_EQ(page->m_pScrollBar->m_bReachEnd, 1);
    ASSERT_EQ(m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer), 0);
    EXPECT_EQ(page->m_pScrollBar->GetPosition(), 0) << "showing the page starts at the top";
    struct SCase {
        int32_t delta;
        int32_t position;
    };
    // Down to the end and no further, then up to the top and no further.
    std::vector<SCase> cases;
    for (int32_t i = 1; i <= range + 1; ++i) cases.push_back({-120, std::min(i, range)});
    for (int32_t i = range - 1; i >= -1; --i) cases.push_back({120, std::max(i, 0)});
    cases.push_back({0, 0});
    for (const SCase& c : cases) {
        EXPECT_EQ(page->OnMouseWheel(c.delta), 1);
        EXPECT_EQ(page->m_pScrollBar->GetPosition(), c.position) << c.delta;
    }
    page->OnScrollBarNotify(1);
    EXPECT_EQ(editor->m_wCurrentPos, 1);
    // A hidden bar does not move.
    page->m_pScrollBar->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(page->OnMouseWheel(-120), 1);
    EXPECT_EQ(page->m_pScrollBar->GetPosition(), 0);
}

// ---- life skills ----

std::string LifeSkillChildren() {
    std::string text;
    for (const char* box : {"KGatherSkillDataBox", "KManufactSkillDataBox", "KProduceSkillDataBox"}) {
        // The producing list's first column is as wide as an icon with its title.
        const std::string columns =
            std::string(box) == "KProduceSkillDataBox" ? R"( SetColumnWidthNumber="1" Column0Width="160")" : "";
        text += std::string("<Child Kind=\"") + box + R"(" Width="300" Height="40"><Child Kind="KListCtrl" X="4" Y="20" Width="290" Height="0")" +
                columns + R"(/></Child>)";
    }
    text += R"(<Child Kind="KButton" Width="20" Height="20"/>)";
    for (int i = 4; i < 13; ++i) text += R"(<Child Kind="KLabel" Width="100" Height="14"/>)";
    return text;
}

class LifeSkillPageTest : public CharStateWindowTest {
protected:
    KLivingSkillPage* Page() {
        SCharStateLayout layout;
        layout.pageClasses = {"KRolePage", "KStatePage", "KPropertyPageBase", "KLivingSkillPage",
                              "KPropertyPageBase", "KPropertyPageBase"};
        layout.pageInner = {"", "", "", LifeSkillChildren()};
        if (!Open(layout)) return nullptr;
        KPropertyPageBase* page = m_pDlg->GetPage(KOrvanCharStateDlg::ePage_LifeSkill);
        return page && page->IsKindOf(KRUNTIME_CLASS(KLivingSkillPage)) ? static_cast<KLivingSkillPage*>(page) : nullptr;
    }
    // The page, switched to (its boxes filled), or null.
    KLivingSkillPage* ShownPage() {
        KLivingSkillPage* page = Page();
        if (page) m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_LifeSkill);
        return page;
    }
    void Flags(std::initializer_list<int> bits) {
        for (int b : bits) Player().SetGameFunctionFlag(4, b, 1);
    }
    void Record(uint8_t type, uint8_t level, uint32_t exp) {
        Player().m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{type, level, 0, exp});
    }
};

// A fault in a child the page shows leaves the life-skill page's operation
// in the exception history on its way out.
TEST_F(LifeSkillPageTest, AThrowingPageOperationIsRecordedInTheExceptionHistory) {
    KLivingSkillPage* page = Page();
    ASSERT_NE(page, nullptr);
    struct SThrowingChild : KWindowBase {
        int OnShowWindow(int32_t) override { throw u"show failed"; }
    };
    SThrowingChild child;
    page->m_vecChild.PushBack(&child);
    ExpectOperationRecorded({u"KLivingSkillPage::OnShowWindow", [&] { page->OnShowWindow(1); }});
    page->m_vecChild.Resize(page->m_vecChild.Count() - 1);
}

// A fault where a data box redraws (its parent's dirty notice) leaves the
// box's operation, and the steps it went through, in the exception history.
TEST_F(LifeSkillPageTest, AThrowingDataBoxOperationIsRecordedInTheExceptionHistory) {
    Flags({8});
    Record(0, 3, 10);
    KLivingSkillPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_vecBoxes.size(), 3u);
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_LifeSkill);
    KLivingSkillDataBox* box = page->m_vecBoxes[1];
    ASSERT_EQ(box->m_vecRows.size(), 1u);
    SFailsWhenDirty<KWindowBase> failing;
    KWindowBase* parent = box->m_pParent;
    box->m_pParent = &failing;
    ExpectEachOperationRecorded({
        {u"KLivingSkillDataBox::OnCommand", [&] { box->OnCommand(eCmd_LClick, 0); },
         {u"KLivingSkillDataBox::ClickLivingSkillIcon"}},
        {u"KLivingSkillDataBox::OnUpdate", [&] { box->OnUpdate(); },
         {u"KManufactSkillDataBox::UpdateListCtralData", u"KLivingSkillDataBox::ClearData"}},
    });
    box->m_pParent = parent;
}

TEST_F(LifeSkillPageTest, EachFamilyShowsItsLearnedRowsInBitOrder) {
    Flags({0, 1, 2, 8, 17, 18});
    Record(0, 3, 10);
    Record(4, 2, 0);
    KLivingSkillPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_vecBoxes.size(), 3u);
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_LifeSkill);
    KLivingSkillDataBox* gather = page->m_vecBoxes[0];
    KLivingSkillDataBox* manufact = page->m_vecBoxes[1];
    KLivingSkillDataBox* produce = page->m_vecBoxes[2];
    // Two of three gathering rows, in bit order, with their icons.
    ASSERT_EQ(gather->m_vecRows.size(), 2u);
    EXPECT_EQ(gather->m_vecRows[0].strIcon.View(), u"LSICON.002");
    EXPECT_EQ(gather->m_vecRows[1].strIcon.View(), u"LSICON.001");
    EXPECT_EQ(gather->m_nHeight, 20 + 2 * KLivingSkillDataBox::kRowHeight);
    // Manufacturing kind 0 with its product type 0 record (level 3).
    ASSERT_EQ(manufact->m_vecRows.size(), 1u);
    EXPECT_EQ(manufact->m_vecRows[0].nLevel, 3);
    EXPECT_EQ(manufact->m_vecRows[0].pIcon->m_bShowMouseHover, 1);
    // Producing needs bit 16.
    EXPECT_TRUE(produce->m_vecRows.empty());
    EXPECT_EQ(produce->m_nHeight, 20) << "the list's top offset";
    Flags({16});
    page->OnUpdate();
    ASSERT_EQ(produce->m_vecRows.size(), 2u);
    EXPECT_EQ(produce->m_vecRows[0].strIcon.View(), u"LSICON.007");
    EXPECT_EQ(produce->m_vecRows[1].strIcon.View(), u"LSICON.011");
    // A gathering click changes nothing.
    EXPECT_NO_THROW(gather->OnCommand(eCmd_LClick, 0));
    EXPECT_EQ(gather->m_vecRows[0].pIcon->m_bSelected, 0);
}

TEST_F(LifeSkillPageTest, TheExperienceBarIsSixtyAtOrPastTheMaximum) {
    const struct {
        uint32_t exp, maximum;
        int32_t width;
    } table[] = {{0, 100, 0}, {50, 100, 30}, {99, 100, 59}, {100, 100, 60}, {150, 100, 60}, {7, 0xFFFFFFFFu, 60}};
    for (const auto& c : table)
        EXPECT_EQ(KLivingSkillDataBox::BarWidth(c.exp, c.maximum), c.width) << c.exp << " / " << c.maximum;
}

TEST_F(LifeSkillPageTest, ManufacturingRowsDrawTheirBarTintedAtTheirWidthAndGatheringRowsNone) {
    Flags({0, 8, 9});
    Record(0, 3, 10);
    Record(1, 2, 0);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    HudTestRenderer renderer;
    KLivingSkillDataBox* gather = page->m_vecBoxes[0];
    ASSERT_FALSE(gather->m_vecRows.empty());
    gather->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_TRUE(TilePlaces(renderer, u"NCOMPO.UIBUT").empty()) << "gathering rows have no bar";
    // The bar keeps the cut's 8-pixel ends (source x 71 and 87) at the bar's
    // two ends and repeats its 8-pixel middle between them; a bar too short
    // for both ends is the whole cut, scaled. Width 0 draws nothing.
    KLivingSkillDataBox* box = page->m_vecBoxes[1];
    ASSERT_EQ(box->m_vecRows.size(), 2u);
    struct Piece {
        double srcX, x, width, scale;
        bool operator==(const Piece&) const = default;
    };
    const struct {
        int32_t width;
        bool ends;
    } cases[] = {{60, true}, {30, true}, {20, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_NE(box->m_vecRows[0].pBar, nullptr);
        box->m_vecRows[0].pBar->m_nWidth = c.width;
        box->m_vecRows[1].pBar->m_nWidth = 0;
        renderer.ClearCalls();
        box->RenderWindow(KPoint{0, 0}, 1);
        std::vector<Piece> pieces;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != u"NCOMPO.UIBUT") continue;
            pieces.push_back(Piece{call.args[0], call.args[2], call.args[4], call.args[6]});
            // The tint word 0x76DAFFFF in the tips' order (blue, green, red,
            // alpha): red 255, green 218, blue 118.
            EXPECT_EQ(uint32_t(call.args[9]), 0xFFFFDA76u);
            EXPECT_EQ(call.args[1], 52.0);
            EXPECT_EQ(call.args[5] * call.args[7], 8.0) << "8 high";
        }
        if (c.width == 0) {
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        ASSERT_FALSE(pieces.empty());
        const double x = pieces.front().x;
        EXPECT_NEAR(TileExtent(renderer, u"NCOMPO.UIBUT").right, x + c.width, 1e-4) << "across the bar's width";
        if (c.ends) {
            ASSERT_GE(pieces.size(), 3u);
            EXPECT_EQ(pieces.front(), (Piece{71, x, 8, 1})) << "the left end, unstretched";
            EXPECT_EQ(pieces.back(), (Piece{87, x + c.width - 8, 8, 1})) << "the right end, unstretched";
            for (size_t i = 1; i + 1 < pieces.size(); ++i) {
                EXPECT_EQ(pieces[i].srcX, 79.0) << "the middle";
                EXPECT_EQ(pieces[i].width, 8.0);
            }
        } else {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0].srcX, 71.0);
            EXPECT_EQ(pieces[0].width, 24.0);
            EXPECT_NEAR(pieces[0].scale, c.width / 24.0, 1e-6);
        }
    }
}

// The rows' caption, level and level word are drawn in the interface's
// 14-point text.
TEST_F(LifeSkillPageTest, TheRowsTextsAreDrawnInFourteenPoint) {
    NumberedStringTable strings(Singletons(), {6402, 6554, 6563});
    ASSERT_EQ(strings.InitResult(), 0);
    Flags({0, 8});
    Record(0, 3, 10);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    for (size_t b : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(b);
        KLivingSkillDataBox* box = page->m_vecBoxes[b];
        ASSERT_FALSE(box->m_vecRows.empty());
        HudTestRenderer renderer;
        box->RenderWindow(KPoint{0, 0}, 1);
        std::vector<double> sizes;
        for (const auto& call : renderer.Calls("DrawText")) sizes.push_back(call.args[5]);
        EXPECT_EQ(sizes.size(), b == 0 ? 1u : 3u) << "the caption; with the level and its word";
        for (double size : sizes) EXPECT_EQ(size, 14.0);
    }
}

TEST_F(LifeSkillPageTest, BarTipsShowTheExperienceAgainstItsMaximumAndIconTipsNone) {
    Flags({0, 8, 9, 16, 17});
    Record(0, 3, 10);
    Record(1, 2, 0);
    Record(2, 1, 7);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    KLivingSkillDataBox* gather = page->m_vecBoxes[0];
    KLivingSkillDataBox* manufact = page->m_vecBoxes[1];
    KLivingSkillDataBox* produce = page->m_vecBoxes[2];
    ASSERT_EQ(manufact->m_vecRows.size(), 2u);
    ASSERT_EQ(produce->m_vecRows.size(), 1u);
    ASSERT_EQ(gather->m_vecRows.size(), 1u);
    EXPECT_EQ(gather->m_vecRows[0].pBarTip, nullptr) << "gathering rows have no bar";
    auto amounts = [](KLivingSkillDataBox* box, KWindowBase* hovered) {
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        const int rc = box->QueryTipData(hovered, &data, &start, &direction, -1);
        std::vector<std::u16string> out;
        if (rc == 0 && data)
            for (SFormattedTextItem* item : data->m_vecItems)
                if (item->m_nType == SFormattedTextItem::eText && item->m_strText.View().find(u" / ") != std::u16string_view::npos)
                    out.push_back(std::u16string(item->m_strText.View()));
        return std::make_pair(rc, out);
    };
    auto expected = [this](int32_t type) {
        Player().CalcLifeSkillMaxExp(type);
        KBasicString text;
        text.sprintf(u"%u / %d", Player().GetLifeSkillExp(type), int32_t(Player().GetLifeSkillData(type)));
        return std::vector<std::u16string>{std::u16string(text.View())};
    };
    const struct {
        const char* name;
        KLivingSkillDataBox* box;
        KWindowBase* hovered;
        int rc;
        std::vector<std::u16string> texts;
    } cases[] = {
        {"first manufacturing bar", manufact, manufact->m_vecRows[0].pBarTip, 0, expected(0)},
        {"second manufacturing bar", manufact, manufact->m_vecRows[1].pBarTip, 0, expected(1)},
        {"producing bar", produce, produce->m_vecRows[0].pBarTip, 0, expected(produce->m_vecRows[0].nProductType)},
        {"manufacturing icon", manufact, manufact->m_vecRows[0].pIcon, 0, {}},
        {"another box's bar", produce, manufact->m_vecRows[0].pBarTip, 0, {}},
        {"gathering icon", gather, gather->m_vecRows[0].pIcon, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.hovered, nullptr);
        const auto got = amounts(c.box, c.hovered);
        EXPECT_EQ(got.first, c.rc);
        EXPECT_EQ(got.second, c.texts);
    }
    // The list's drawing (into the window's cache, whose origin is the
    // window's corner) puts each bar tip over its bar, one row apart.
    HudTestRenderer renderer;
    KWindowBase* root = manufact->GetRootParentDialog();
    ASSERT_NE(root, nullptr);
    const KPoint rootPos = root->GetWindowPos(), parentPos = manufact->m_pParent->GetWindowPos();
    manufact->RenderWindow(KPoint{parentPos.x - rootPos.x, parentPos.y - rootPos.y}, 1);
    KWindowBase* first = manufact->m_vecRows[0].pBarTip;
    KWindowBase* second = manufact->m_vecRows[1].pBarTip;
    EXPECT_EQ(first->m_nWidth, KLivingSkillDataBox::kBarWidth);
    EXPECT_EQ(second->m_nY - first->m_nY, KLivingSkillDataBox::kRowHeight);
    std::vector<double> barX;  // where each bar's left end is drawn
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NCOMPO.UIBUT" && call.args[0] == 71.0) barX.push_back(call.args[2]);
    ASSERT_EQ(barX.size(), 2u);
    EXPECT_EQ(double(first->GetWindowPos().x - rootPos.x), barX.back()) << "the first row's bar is drawn last";
    EXPECT_EQ(double(second->GetWindowPos().x - rootPos.x), barX.front());
    // A new update rebuilds the rows with fresh bar tips, the old ones gone.
    const int32_t children = manufact->m_pListCtrl->m_vecChild.Count();
    page->OnUpdate();
    EXPECT_EQ(manufact->m_pListCtrl->m_vecChild.Count(), children);
}

// The rows are rows of the box's list control, one cell per column: the
// icon (a window of the list), the caption and, for manufacturing, the
// level, its word, the bar and the bar's tip window; laid out one row
// height apart. A clear resets the list: rows and their windows go.
TEST_F(LifeSkillPageTest, TheRowsAreRowsOfTheBoxsListControlAndAClearEmptiesIt) {
    Flags({0, 8, 9});
    Record(0, 3, 10);
    Record(1, 2, 0);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    KLivingSkillDataBox* gather = page->m_vecBoxes[0];
    KLivingSkillDataBox* manufact = page->m_vecBoxes[1];
    ASSERT_NE(gather->m_pListCtrl, nullptr);
    KListCtrl* list = manufact->m_pListCtrl;
    ASSERT_NE(list, nullptr);
    const struct {
        const char* name;
        KLivingSkillDataBox* box;
        int32_t rows, cells;
    } cases[] = {{"gathering: icon and caption", gather, 1, 2}, {"manufacturing: six cells", manufact, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KListCtrl* control = c.box->m_pListCtrl;
        ASSERT_EQ(control->GetItemCount(), c.rows);
        ASSERT_EQ(c.box->m_vecRows.size(), size_t(c.rows));
        for (int32_t i = 0; i < c.rows; ++i) {
            EXPECT_EQ(control->GetListItem(i)->GetContentCount(), c.cells);
            EXPECT_EQ(control->GetListItem(i)->m_nY, i * KLivingSkillDataBox::kRowHeight);
            EXPECT_EQ(c.box->m_vecRows[size_t(i)].pIcon->m_pParent, control) << "the icon is a window of the list";
        }
        EXPECT_EQ(control->m_nHeight, c.rows * KLivingSkillDataBox::kRowHeight);
        EXPECT_EQ(c.box->m_nHeight, control->m_nY + control->m_nHeight);
    }
    KListItem* row = list->GetListItem(0);
    EXPECT_EQ(static_cast<KListItemInteger*>(row->GetContent(2))->m_nValue, 3) << "the level cell";
    EXPECT_EQ(static_cast<KListItemWinObject*>(row->GetContent(5))->m_pWindow, manufact->m_vecRows[0].pBarTip);
    manufact->ClearData();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->m_vecChild.Count(), 0) << "the icons and bar tips go with their rows";
    EXPECT_TRUE(manufact->m_vecRows.empty());
    EXPECT_EQ(manufact->m_nHeight, list->m_nY);
}

// A box whose first layout child is no list control says so and shows no
// rows: its rows have nowhere to go.
TEST_F(LifeSkillPageTest, ABoxWithoutAListControlLogsItAndShowsNoRows) {
    Flags({8});
    Record(0, 3, 10);
    KLivingSkillPage* page = Page();
    ASSERT_NE(page, nullptr);
    auto* box = dynamic_cast<KLivingSkillDataBox*>(page->AddClientWindow(u"KManufactSkillDataBox", 0, 0, 300, 40, 0, 1));
    ASSERT_NE(box, nullptr);
    box->AddClientWindow(u"KWindowBase", 4, 20, 290, 0, 0, 1);
    KLogCapture log;
    box->InitWindow();
    EXPECT_TRUE(log.Contains(u"KLivingSkillDataBox::InitWindow() child 0 is no list control")) << log.Dump();
    EXPECT_EQ(box->m_pListCtrl, nullptr);
    box->OnUpdate();
    EXPECT_TRUE(box->m_vecRows.empty());
    EXPECT_EQ(box->m_nHeight, 0);
}

TEST_F(LifeSkillPageTest, TheDetailLinesStayEmptyWithoutABattleScore) {
    KLivingSkillPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pScoreLabel, nullptr);
    Player().m_byExploitRank = 4;
    Player().m_CharRecord.dwBonusPoint = 12;
    page->UpdateSubDetailData();
    EXPECT_EQ(page->m_pExploitLabel->GetStaticText(0).View(), u"");
    EXPECT_EQ(page->m_pScoreLabel->GetStaticText(0).View(), u"");
    EXPECT_EQ(page->m_pBonusLabel->GetStaticText(0).View(), u"12");
    // A score with a rank id that has no record: the rank stays empty.
    Player().TeamState().m_dwBattleScore = 345;
    page->UpdateSubDetailData();
    EXPECT_EQ(page->m_pExploitLabel->GetStaticText(0).View(), u"");
    EXPECT_EQ(page->m_pScoreLabel->GetStaticText(0).View(), u"345");
}

// The server's stall size (47/12) refreshes the detail lines of the shown
// character window, which show the player's stall places.
TEST_F(LifeSkillPageTest, AStallSizeAnswerRefreshesTheShownDetailLines) {
    KLivingSkillPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pBonusLabel, nullptr);
    ASSERT_FALSE(m_pDlg->IsHidden());
    Player().m_CharRecord.dwBonusPoint = 12;
    ASSERT_NE(page->m_pBonusLabel->GetStaticText(0).View(), u"12");
    CMessageWriter w;
    w.WriteU8(1);
    w.WriteU8(3);
    w.WriteU16(0);
    CMessageReader size(w.Data(), size_t(w.Length()));
    EXPECT_EQ(Player().S2CSetStallSize(size), 0);
    EXPECT_EQ(Player().TradeState().m_byStallSize, 3);
    EXPECT_EQ(page->m_pBonusLabel->GetStaticText(0).View(), u"12");
}

// The life-skill experience reports (38/2, 38/4) refresh the page of the
// character window themselves, also where no mission record or NPC talk
// window would pass the refresh of update type 28 on.
TEST_F(LifeSkillPageTest, TheExperienceReportsRefreshThePageWithoutTheRecordWindows) {
    Flags({8});
    Record(0, 3, 10);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_vecBoxes.size(), 3u);
    const struct {
        const char* what;
        std::vector<uint8_t> message;  // from the sub command's payload
        bool all;                      // 38/4, else 38/2
        int32_t level;
    } cases[] = {
        {"38/2 a level drop", {0, 2, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, false, 2},
        {"38/2 the same level", {0, 3, 0, 0, 4, 0, 0, 0, 14, 0, 0, 0}, false, 3},
        {"38/4 the whole list", {1, 0, 0, 0, 0, 7, 0, 0, 20, 0, 0, 0}, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player().m_pUnfixDBData->vecLifeSkill[0] = SLifeSkillEntry{0, 3, 0, 10};
        page->OnUpdate();
        KLivingSkillDataBox* manufact = page->m_vecBoxes[1];
        ASSERT_EQ(manufact->m_vecRows.size(), 1u);
        // A row of another level, so the report's refresh shows.
        manufact->m_vecRows[0].nLevel = 99;
        CMessageReader reader(c.message.data(), c.message.size());
        ASSERT_EQ(c.all ? Player().S2CInitLifeSkillExp(reader) : Player().S2CSetLifeSkillExp(reader), 0);
        ASSERT_EQ(manufact->m_vecRows.size(), 1u);
        EXPECT_EQ(manufact->m_vecRows[0].nLevel, c.level);
    }
}

}  // namespace

// ---- the miscellaneous page ----

namespace {

std::string MiscChildren() {
    std::string line = R"(<Child Kind="KMiscSubLine" Width="250" Height="40"><Child Kind="KItemPicture" Width="32" Height="32"/></Child>)";
    std::string help = R"(<Child Kind="KButton" Width="16" Height="16"/>)";
    return line + help + line + help + line + help + line + R"(<Child Kind="KScrollBar" Width="12" Height="160"/>)" +
           R"(<Child Kind="KMiscDetailText" Width="250" Height="120"><Child Kind="KRichEditor" Width="230" Height="120"/>)"
           R"(<Child Kind="KScrollBar" Width="12" Height="120"/></Child><Child Kind="KWindowBase"/><Child Kind="KWindowBase"/>)";
}

class MiscPageTest : public CharStateWindowTest {
protected:
    KMiscellaneousPage* Page() {
        SCharStateLayout layout;
        layout.pageClasses = {"KRolePage", "KStatePage", "KPropertyPageBase", "KPropertyPageBase",
                              "KPropertyPageBase", "KMiscellaneousPage"};
        layout.pageInner = {"", "", "", "", "", MiscChildren()};
        if (!Open(layout)) return nullptr;
        KPropertyPageBase* page = m_pDlg->GetPage(5);
        return page && page->IsKindOf(KRUNTIME_CLASS(KMiscellaneousPage)) ? static_cast<KMiscellaneousPage*>(page) : nullptr;
    }
};

// A selected entry of a skill type the page does not know clears the
// details and names the selection in a debug line.
TEST_F(MiscPageTest, AnUnknownSkillTypeLeavesTheDetailsEmptyWithItsDebugLine) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    page->m_vecEntries.push_back(KMiscellaneousPage::SEntry{7, 0, KBasicString(u"odd")});
    page->m_nSelected = int32_t(page->m_vecEntries.size()) - 1;
    DebugLevel().Show(true);
    KLogCapture log;
    page->UpdateSubDetailData();
    KBasicString expected;
    expected.sprintf(u"ShowGameMessage Debug：KMiscellaneousPage::UpdateSubDetailData() m_nSelectRealIndex=%d",
                     page->m_nSelected);
    EXPECT_TRUE(log.Contains(expected.c_str())) << log.Dump();
}

TEST_F(MiscPageTest, TheStallLineFollowsTheStallLook) {
    // Without stall items every other look is unknown: the refresh stops there.
    struct Case {
        uint16_t look;
        int32_t picture;
        bool shown;
    };
    const Case cases[] = {{29076, 3, true}, {30002, 0, false}, {29076, 3, true}};
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        Player().TradeState().m_wStallState = c.look;
        page->UpdateSubLineData();
        EXPECT_FALSE(page->m_apLine[0]->IsHidden());
        EXPECT_EQ(!page->m_apLine[1]->IsHidden(), c.shown);
        EXPECT_EQ(!page->m_apLine[2]->IsHidden(), c.shown);
        if (c.shown) EXPECT_EQ(page->m_apLine[1]->m_nPicture, c.picture);
    }
    EXPECT_EQ(page->TransStallState2IBFunc(30002), KMiscellaneousPage::kNoKind);
}

TEST_F(MiscPageTest, AStallLookOfTheStallItemsShowsItsKindsPicture) {
    // The stall items of kinds 9, 10 and 11 give each race its look (the
    // item's argument of the race); the line shows picture kind - 5.
    CItemFunctionManager* functions = Singletons().Fresh<CItemFunctionManager>();
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(1000);
    const struct {
        int32_t kind;
        uint32_t item;
        const char16_t* looks;  // race 0, 1, ...
    } stalls[] = {{9, 901, u"30001,30011"}, {10, 902, u"30002,30012"}, {11, 903, u"30003,30013"}};
    for (const auto& stall : stalls) {
        auto* record = new SITEMFUNATTR;
        record->wItemFuncID = uint16_t(stall.kind);
        record->vecItemID.PushBack(stall.item);
        ASSERT_TRUE(functions->TakeFunctionRecord(record));
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = stall.item;
        attr->byFunction = 2;  // a kind of eight arguments, one a race
        attr->ParseStringData_pArgument(KBasicString(stall.looks));
        items->m_arrpItemAttr[stall.item] = std::move(attr);
    }
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    const struct {
        uint8_t characterType;  // race = type >> 1
        uint16_t look;
        int32_t kind, picture;
    } cases[] = {{0, 30002, 10, 5}, {0, 30001, 9, 4}, {1, 30003, 11, 6}, {2, 30012, 10, 5},
                 {2, 30002, KMiscellaneousPage::kNoKind, -1}, {0, 29076, -1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        Player().m_byCharType = c.characterType;
        if (c.kind >= 0) EXPECT_EQ(page->TransStallState2IBFunc(c.look), c.kind);
        Player().TradeState().m_wStallState = c.look;
        page->UpdateSubLineData();
        EXPECT_EQ(!page->m_apLine[1]->IsHidden(), c.picture >= 0);
        if (c.picture >= 0) EXPECT_EQ(page->m_apLine[1]->m_nPicture, c.picture);
    }
}

TEST_F(MiscPageTest, PageAndLinesDrawTheirPicturesNamesAndMarksAtTheirPlaces) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    page->ShowWindow(eShow_Show, 0);
    ASSERT_TRUE(GiveBackPicture(page, u"MISC.BACK", 64.0f, 64.0f));
    ASSERT_TRUE(GiveBackPicture(page->m_pHoverPic, u"MISC.HOVER"));
    ASSERT_TRUE(GiveBackPicture(page->m_pSelectPic, u"MISC.SELECT"));
    for (KWindowBase* mark : {page->m_pHoverPic, page->m_pSelectPic}) {
        mark->m_nWidth = 250;
        mark->m_nHeight = 40;
    }
    EXPECT_TRUE(page->m_pHoverPic->IsHidden()) << "drawn by the lines, not at the layout's place";
    EXPECT_TRUE(page->m_pSelectPic->IsHidden());
    Player().TradeState().m_wStallState = 29076;
    page->UpdateSubLineData();
    // The icons take their picture from the page's set.
    ASSERT_NE(page->m_apLine[0]->m_pIcon, nullptr);
    const SCutPicData* icon = page->m_apLine[0]->m_pIcon->m_pSpellTile->AccessCutPic(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_strPicName.View(), u"SKILL01.SK029");
    KMiscSubLine* line = page->m_apLine[1];  // the stall line, not learned: grey
    line->m_nX = 20;
    line->m_nY = 30;
    HudTestRenderer renderer;
    const KPoint origin{100, 200};
    // A translucent interface: the names keep their own opaque colours, the
    // frame picture takes the line's alpha.
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    for (KWindowBase* window : std::initializer_list<KWindowBase*>{m_pDlg, page, line}) window->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(line->GetAlphaLevel(0), 128);
    // Picture 0 over the parent's area: from the origin (the window's
    // place), the window's width and height.
    page->m_nX = 7;
    page->m_nY = 9;
    ASSERT_NE(m_pDlg->m_nWidth, page->m_nWidth) << "the window is wider than its pages";
    page->RenderWindow(origin, 1);
    const int32_t x = origin.x + page->m_nX + 20, y = origin.y + page->m_nY + 30;
    EXPECT_TRUE(DrewTileAt(renderer, u"MISC.BACK", origin.x, origin.y));
    const STileExtent back = TileExtent(renderer, u"MISC.BACK");
    EXPECT_DOUBLE_EQ(back.right, double(origin.x + m_pDlg->m_nWidth));
    EXPECT_DOUBLE_EQ(back.bottom, double(origin.y + m_pDlg->m_nHeight));
    bool name = false;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == line->m_strName.View() && call.args[0] == x + 8 && call.args[1] == y + 10) {
            name = true;
            EXPECT_EQ(uint32_t(call.args[2]), 0xFF82828Cu) << "opaque grey 0x8C8282FF";
        }
    EXPECT_TRUE(name) << "the name at (x + 8, y + 10)";
    std::vector<std::pair<double, double>> frames = TilePlaces(renderer, u"NALLIANCE.ALS028");
    EXPECT_NE(std::find(frames.begin(), frames.end(), std::make_pair(double(x + 218), double(y + 8))), frames.end());
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NALLIANCE.ALS028") EXPECT_EQ(uint32_t(call.args[9]) >> 24, 128u) << "at the line's alpha";
    // The live pass: the hover and selection marks over the line.
    renderer.ClearCalls();
    line->m_bHovered = 1;
    line->m_bSelected = 1;
    page->RenderWindow(origin, 0);
    for (const char16_t* mark : {u"MISC.HOVER", u"MISC.SELECT"}) {
        const std::vector<std::pair<double, double>> places = TilePlaces(renderer, mark);
        EXPECT_NE(std::find(places.begin(), places.end(), std::make_pair(double(x), double(y))), places.end());
    }
}

TEST_F(MiscPageTest, TheWheelScrollsTheDetailsUnderTheMouseAndTheListElsewhere) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pDetail, nullptr);
    for (int i = 0; i < 12; ++i) page->m_pDetail->AddMessage(KBasicString(u"line"), 0xFFFFFFFF);
    KScrollBarBase* detailBar = page->m_pDetail->m_pScrollBar;
    ASSERT_NE(detailBar, nullptr);
    ASSERT_GT(detailBar->m_nRange, 0);
    // Five entries: the list scrolls by one, up to a range of 1.
    page->m_vecEntries.push_back(KMiscellaneousPage::SEntry{0, 2, KBasicString(u"a")});
    page->m_vecEntries.push_back(KMiscellaneousPage::SEntry{0, 2, KBasicString(u"b")});
    Player().TradeState().m_wStallState = 29076;  // the stall line does not stop the refresh
    page->UpdateSubLineData();
    auto* listBar = static_cast<KScrollBarBase*>(page->m_pScrollBar);
    ASSERT_TRUE(CInputManager::Exists());
    const KPoint at = page->m_pDetail->GetWindowPos();
    CInputManager::Instance()->m_ptCursor = SClientPoint{at.x + 5, at.y + 5};
    EXPECT_EQ(page->OnMouseWheel(-120), 1);
    EXPECT_EQ(detailBar->GetPosition(), 1);
    EXPECT_EQ(page->m_nFirstVisible, 0);
    CInputManager::Instance()->m_ptCursor = SClientPoint{-50, -50};
    EXPECT_EQ(page->OnMouseWheel(-120), 1);
    EXPECT_EQ(detailBar->GetPosition(), 1);
    EXPECT_EQ(listBar->GetPosition(), 1);
    EXPECT_EQ(page->m_nFirstVisible, 1);
    EXPECT_EQ(page->OnMouseWheel(-120), 1);
    EXPECT_EQ(page->m_nFirstVisible, 1) << "at most the range";
    EXPECT_EQ(page->OnMouseWheel(120), 1);
    EXPECT_EQ(page->m_nFirstVisible, 0);
}

TEST_F(MiscPageTest, AnUnlearnedStallSkillIsGreyAndHasNoDetails) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    Player().TradeState().m_wStallState = 29076;
    page->UpdateSubLineData();
    EXPECT_EQ(page->m_apLine[1]->m_bEnable, 0);
    EXPECT_TRUE(page->m_apLine[1]->m_pIcon->IsHidden());
    page->OnCommand(32, 1);
    EXPECT_TRUE(page->m_pDetail->m_vecLines.empty());
    Player().SetGameFunctionFlag(5, 0, 1);
    page->UpdateSubLineData();
    EXPECT_EQ(page->m_apLine[1]->m_bEnable, 1);
    EXPECT_EQ(page->m_pDetail->m_vecLines.size(), 2u);
    // The battle record: three labels without values at score 0.
    page->OnCommand(32, 0);
    EXPECT_EQ(page->m_pDetail->m_vecLines.size(), 4u);
}

// A line hands out no drag as the page fills it; once dragging is permitted
// it hands out itself, the stored kind and the stored value.
TEST_F(MiscPageTest, ALineHandsOutItsDragOnlyWhilePermitted) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    KMiscSubLine* line = page->m_apLine[0];
    ASSERT_NE(line, nullptr);
    SDragData drag;
    EXPECT_EQ(line->AskDragData(0, &drag), 0);
    EXPECT_EQ(drag.m_pSourceWindow, nullptr);
    line->SetIconCanDrag(1, 9, 4321);
    ASSERT_EQ(line->AskDragData(0, &drag), 1);
    EXPECT_EQ(drag.m_pSourceWindow, line);
    EXPECT_EQ(drag.m_wSourceKind, 9);
    EXPECT_EQ(drag.m_dwItemId, 4321u);
    // The page's refresh takes the permission back.
    page->UpdateSubLineData();
    SDragData again;
    EXPECT_EQ(line->AskDragData(0, &again), 0);
}

// With a battle score the rank's name follows its label; a rank id without
// a record leaves the label alone and says so in the missing-text line
// (besides the lines of the texts the table lacks).
TEST_F(MiscPageTest, ARankWithoutItsNameGivesTheMissingTextLine) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    DebugLevel().Show(true);
    constexpr std::u16string_view kMissing = u"ShowGameMessage Debug：KMiscellaneousPage::CreateSubData() NotFoundString";
    Player().m_byExploitRank = 4;
    auto missingLines = [&]() {
        KLogCapture log;
        page->OnCommand(32, 0);
        return log.Count(kMissing);
    };
    Player().TeamState().m_dwBattleScore = 0;
    const size_t withoutScore = missingLines();
    Player().TeamState().m_dwBattleScore = 345;
    EXPECT_EQ(missingLines(), withoutScore + 1);
    ASSERT_EQ(page->m_pDetail->m_vecLines.size(), 4u);
    EXPECT_EQ(page->m_pDetail->m_vecLines[2].View().find(u"345") != std::u16string_view::npos, true);
}

// Each entry's name is a UI text: a string table without the three names
// gives the missing-text line once for each of them when the entries are
// built (the string manager still answers with its error text), and none
// while debug output is off.
TEST_F(MiscPageTest, NamesWithoutTextGiveTheMissingTextLine) {
    KMiscellaneousPage* page = Page();
    ASSERT_NE(page, nullptr);
    Singletons().Fresh<CStringInfoManager>();
    constexpr std::u16string_view kMissing = u"ShowGameMessage Debug：KMiscellaneousPage::CreateSubData() NotFoundString";
    DebugLevel().Show(true);
    {
        KLogCapture log;
        page->CreateSubData();
        EXPECT_EQ(log.Count(kMissing), 3u) << log.Dump();
    }
    ASSERT_EQ(page->m_vecEntries.size(), 3u);
    DebugLevel().Show(false);
    KLogCapture quiet;
    page->CreateSubData();
    EXPECT_EQ(quiet.Count(kMissing), 0u);
}

}  // namespace

// The life-skill and multi-career pages paint their own picture into the
// dialog's cache over their parent's area (the window's, from the cache
// origin); the key windows over their own rectangle.
TEST_F(LifeSkillPageTest, ThePagePaintsItsOwnPictureOverTheDialogIntoTheCache) {
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsHidden());
    ASSERT_TRUE(GiveBackPicture(page, u"PAGE.LIFE"));
    page->MoveTo(7, 9, 0);
    ASSERT_NE(m_pDlg->m_nWidth, page->m_nWidth) << "the window is wider than its pages";
    HudTestRenderer renderer;
    m_pDlg->OnDirtyNotify();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"PAGE.LIFE", 0, 0));
    const STileExtent extent = TileExtent(renderer, u"PAGE.LIFE");
    EXPECT_EQ(extent.right, double(m_pDlg->m_nWidth));
    EXPECT_EQ(extent.bottom, double(m_pDlg->m_nHeight));
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(TilePlaces(renderer, u"PAGE.LIFE").empty()) << "drawn from the cache";
}

// The rows are static content: drawn once into the character window's
// cached picture, and not again over it while the cache holds.
TEST_F(LifeSkillPageTest, TheRowsGoIntoTheCachedPictureOnceAndAreNotDrawnAgainLive) {
    NumberedStringTable strings(Singletons(), {6402, 6554, 6563});
    ASSERT_EQ(strings.InitResult(), 0);
    Flags({0, 8});
    Record(0, 3, 10);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->m_vecBoxes[1]->m_vecRows.empty());
    ASSERT_GT(page->m_vecBoxes[1]->m_vecRows[0].nBarWidth, 0);
    HudTestRenderer renderer;
    auto texts = [&renderer](const char16_t* text) {
        size_t n = 0;
        for (const auto& call : renderer.Calls("DrawText")) n += call.text == text ? 1 : 0;
        return n;
    };
    m_pDlg->OnDirtyNotify();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(texts(u"T6554"), 1u) << "the gathering caption, into the cache";
    EXPECT_EQ(texts(u"T6563"), 1u) << "the level word, into the cache";
    EXPECT_FALSE(TilePlaces(renderer, u"NCOMPO.UIBUT").empty()) << "the bar, into the cache";
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(texts(u"T6554"), 0u) << "drawn from the cache";
    EXPECT_EQ(texts(u"T6563"), 0u) << "drawn from the cache";
    EXPECT_TRUE(TilePlaces(renderer, u"NCOMPO.UIBUT").empty()) << "drawn from the cache";
}

// A manufacturing kind without a life-skill record ends its row after the
// caption, without the row's height: the list, which draws the rows its
// height holds, does not show it. The list places a row's cells round its
// middle: a text 8 pixels below its middle place (the 14-high number at
// row top + 14 + 8), the 8-high bar 5 pixels below its own (17 + 5).
TEST_F(LifeSkillPageTest, AManufacturingRowWithoutARecordIsNotShown) {
    NumberedStringTable strings(Singletons(), {6402, 6554, 6563});
    ASSERT_EQ(strings.InitResult(), 0);
    Flags({8, 9});
    Record(0, 3, 10);
    HudTestRenderer renderer;  // the texts are measured as the rows are made
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    KLivingSkillDataBox* box = page->m_vecBoxes[1];
    ASSERT_EQ(box->m_vecRows.size(), 2u) << "the second kind's icon and caption are made before its record is sought";
    EXPECT_EQ(box->m_pListCtrl->GetItemCount(), 2);
    EXPECT_EQ(box->m_pListCtrl->m_nHeight, KLivingSkillDataBox::kRowHeight) << "the first row's height only";
    renderer.ClearCalls();
    box->RenderWindow(KPoint{0, 0}, 1);
    std::vector<std::pair<std::u16string, double>> drawn;
    for (const auto& call : renderer.Calls("DrawText")) drawn.emplace_back(call.text, call.args[1]);
    const double top0 = box->m_nY + box->m_pListCtrl->m_nY;
    // A text cell is as high as the font's line (the number cell 14).
    const double line = double(int32_t(renderer.GetFontHeight(14, 0)));
    const double text = top0 + std::floor((KLivingSkillDataBox::kRowHeight - line) / 2) + 8;
    const std::vector<std::pair<std::u16string, double>> wanted = {
        {u"T6402 ", text}, {u"3", top0 + 22}, {u"T6563", text}};
    EXPECT_EQ(drawn, wanted) << "the first row's texts only";
    const auto bars = TilePlaces(renderer, u"NCOMPO.UIBUT");
    ASSERT_FALSE(bars.empty());
    for (const auto& place : bars) EXPECT_EQ(place.second, top0 + 22) << "the first row's bar only";
    EXPECT_TRUE(box->m_vecRows[1].pIcon->IsHidden()) << "nor the second row's icon";
}

// A producing row's title is the level's name (2380 + level - 1) before the
// job's name up to level 4 and after it from level 5; it stands on the
// icon at (37, 0). A level past 9 gives no title.
TEST_F(LifeSkillPageTest, AProducingTitleJoinsTheLevelsNameAndTheJobsByLevel) {
    NumberedStringTable strings(Singletons(), {2324, 2328, 2381, 2385, 6402});
    ASSERT_EQ(strings.InitResult(), 0);
    Singletons().Fresh<CItemManufactureManager>();
    Flags({16, 17, 21});
    Record(0, 2, 0);
    Record(4, 6, 0);
    KLivingSkillPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    auto* produce = static_cast<KProduceSkillDataBox*>(page->m_vecBoxes[2]);
    ASSERT_EQ(produce->m_vecRows.size(), 2u);
    EXPECT_EQ(produce->m_vecRows[0].strTitle.View(), u"T2381T2324") << "level 2: the level first";
    EXPECT_EQ(produce->m_vecRows[1].strTitle.View(), u"T2328T2385") << "level 6: the job first";
    KItemPicture* icon = produce->m_vecRows[1].pIcon;
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->GetStaticTextCount(), 1);
    EXPECT_EQ(icon->GetStaticText(0).View(), u"T2328T2385");
    EXPECT_EQ(icon->GetStaticTextPos(0).x, KLivingSkillDataBox::kTitleX);
    EXPECT_EQ(icon->GetStaticTextPos(0).y, 0);
    // The caption follows the icon's column, 3 pixels right; the layout
    // widens that column to 160 on the producing list, so the caption does
    // not write over the title (10 characters, 7 pixels each).
    {
        HudTestRenderer renderer;
        produce->RenderWindow(KPoint{0, 0}, 1);
        const int32_t listX = produce->m_nX + produce->m_pListCtrl->m_nX;
        std::vector<double> captions;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"T6402 ") captions.push_back(call.args[0]);
        ASSERT_EQ(captions.size(), 2u);
        for (double x : captions) {
            EXPECT_EQ(x, listX + 160 + 3);
            EXPECT_GT(x, listX + KLivingSkillDataBox::kTitleX + 70);
        }
    }
    Player().m_pUnfixDBData->vecLifeSkill[1].byLev = 10;
    KBasicString title;
    EXPECT_EQ(produce->GetLivingSkillTitle(1, title), -1) << "no name for level 10";
}

TEST_F(MultiCareerTest, ThePageAndItsKeysPaintTheirOwnPicturesIntoTheCache) {
    KMultiCareer* page = Page();
    ASSERT_NE(page, nullptr);
    m_pDlg->RefreshSwitchPage(KOrvanCharStateDlg::ePage_MultiCareer);
    ASSERT_FALSE(page->IsHidden());
    ASSERT_NE(page->m_apKey[0], nullptr);
    KKeyOfSoulWindow* key = page->m_apKey[0];
    key->MoveTo(30, 40, 0);
    key->ShowWindow(eShow_Show, 0);
    ASSERT_TRUE(GiveBackPicture(page, u"PAGE.CAREER"));
    ASSERT_TRUE(GiveBackPicture(key, u"KEY.ZERO"));
    HudTestRenderer renderer;
    m_pDlg->OnDirtyNotify();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pDlg->m_nWidth, page->m_nWidth) << "the window is wider than its pages";
    EXPECT_TRUE(DrewTileAt(renderer, u"PAGE.CAREER", 0, 0)) << "over the window's area";
    EXPECT_EQ(TileExtent(renderer, u"PAGE.CAREER").right, double(m_pDlg->m_nWidth));
    EXPECT_EQ(TileExtent(renderer, u"PAGE.CAREER").bottom, double(m_pDlg->m_nHeight));
    EXPECT_TRUE(DrewTileAt(renderer, u"KEY.ZERO", page->m_nX + 30, page->m_nY + 40));
    EXPECT_EQ(TileExtent(renderer, u"KEY.ZERO").right, double(page->m_nX + 30 + key->m_nWidth));
}
